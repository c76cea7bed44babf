// The view's side of a particle-trace box: the box a trace hands it and the
// seed points it turns that box into.
#include "NGView.h"

void NGView::SetParticleTraceBox(const NGParticleTraceBoxParams& params)
{
    SetSeedBoxParams(params, false);
    if (IsSeedPointsDirty())
        ComputeSeedPoints();
}

const XJVectorArray* NGView::GetParticleTraceSeedPoints()
{
    const XJVectorArray& points = GetSeedPoints();
    if (IsSeedPointsDirty() || points.GetNumItems() == 0)
        return nullptr;
    return &points;
}
