// A particle's passage through one part: the method steps it, the part
// looks after its own placement and collects the points.
#include "XJOPart.h"

#include "XJODisplayGeometry.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJONumericArrays.h"
#include "XJOParticleTrace.h"
#include "XJOVectorArrays.h"

#include <vector>

namespace XJPartParticleTraceImpl
{
// What one passage collects before it is handed to the caller, so that a
// failed step leaves the caller's arrays as they were.
struct Collected
{
    // Positions gain one entry per accepted point. The other arrays stay empty unless asked for,
    // so each is either as long as positions or has no entries.
    std::vector<XJVector> positions;
    std::vector<float> times;
    std::vector<float> scalars;
    std::vector<XJVector> vectors;
    std::vector<XJVector> velocities;

    // The caller passes its output pointers as the flags, so a null array also saves evaluating
    // that value.
    void Add(const XJParticleTraceMethod& method, const XJParticlePartData& data,
             const XJParticleState& state, bool withTimes, bool withScalars, bool withVectors,
             bool withVelocities)
    {
        positions.push_back(state.position);
        if (withTimes)
            times.push_back(state.time);
        if (withScalars)
            scalars.push_back(method.GetMappedScalar(data, state));
        if (withVectors)
            vectors.push_back(method.GetMappedVector(data, state));
        if (withVelocities)
            velocities.push_back(method.GetVelocity(data, state));
    }
};
void Append(XJFloatArray& to, const std::vector<float>& values)
{
    for (float v : values)
        to.SetGrow(to.GetNumItems(), v);
}
} // namespace XJPartParticleTraceImpl

// Returns the number of points recorded, the start included, or -1 when there is no method or it
// refuses the part or a step. The -1 paths leave end untouched as well.
int XJPart::TraceParticle(const XJParticleTraceMethod* method, int maxPoints, bool backward,
                          const XJParticleState& start, XJParticleState& end, float timeLimit,
                          XJVectorArray& positions, XJFloatArray* times, XJFloatArray* scalars,
                          XJVectorArray* vectors, XJVectorArray* velocities, int* exitElement) const
{
    using XJPartParticleTraceImpl::Collected;
    if (!method)
        return -1;
    XJParticlePartData data;
    if (!method->BeginPart(this, start, data))
        return -1;
    XJParticleState state = start;
    Collected out;
    // The start is recorded even when maxPoints is 0 or less, so there is room for at least one
    // point.
    const size_t reserve = maxPoints > 0 ? size_t(maxPoints) : 1;
    out.positions.reserve(reserve);

    XJMatrix4 toModel, toLocal;
    // Both matrices are needed: a part whose transformation cannot be inverted is traced as if it
    // had none.
    const bool transformed =
        GetEffectiveTransformationMatrix(toModel) && HasInvertibleTransformation(toLocal);
    std::vector<XJVector> localField;
    if (transformed)
    {
        state.position.TransformPoint(toLocal);
        const XJFrameSet* frameSet = GetFrameSet();
        XJResultID traceID = start.traceVectorID;
        const XJVectorSettings* settings =
            frameSet ? frameSet->GetVectorSettings(traceID) : nullptr;
        // Global vectors are turned into the part's frame for the passage.
        if ((!settings || !settings->GetLocalCoords()) && data.traceVectors)
        {
            // The turning is done on a copy, so the part's stored field keeps its values.
            // localField is declared outside this block because data points into it until the last
            // step.
            localField.assign(data.traceVectors, data.traceVectors + data.numNodes);
            for (XJVector& v : localField)
                v.TransformVector(toLocal);
            data.traceVectors = localField.data();
        }
    }

    out.Add(*method, data, state, times, scalars, vectors, velocities);
    int count = 1;
    if (maxPoints >= 2)
    {
        for (;;)
        {
            if (state.status != XJParticleState::kMoving)
                break;
            // The start counts as the first point, so maxPoints of 3 allows two steps at most.
            if (count >= maxPoints)
                break;
            XJParticleState from = state;
            from.status = XJParticleState::kMoving;
            // Written before the step, so it names the element the last attempted step started
            // from, even if that step fails.
            if (exitElement)
                *exitElement = from.elementIndex;
            if (!method->Step(data, backward, from, state))
                return -1;
            // A limit above 2.99e38 counts as none. A step past the limit adds no point but still
            // reaches end: limit 5 with times 4 and 6 leaves the last point at 4 and end.time at
            // 6.
            if (timeLimit <= 2.99e38f && state.time > timeLimit)
                break;
            // Without this test a particle at rest could fill the arrays with one repeated point.
            if (state.position == from.position)
            {
                state.status = XJParticleState::kStopped;
                break;
            }
            out.Add(*method, data, state, times, scalars, vectors, velocities);
            ++count;
        }
    }

    if (transformed)
    {
        for (XJVector& p : out.positions)
            p.TransformPoint(toModel);
        // The final state is held apart from the recorded points, so it needs its own way back to
        // model coordinates.
        state.position.TransformPoint(toModel);
    }
    positions.AddGrow(out.positions.data(), int(out.positions.size()));
    if (times)
        XJPartParticleTraceImpl::Append(*times, out.times);
    if (scalars)
        XJPartParticleTraceImpl::Append(*scalars, out.scalars);
    if (vectors)
        vectors->AddGrow(out.vectors.data(), int(out.vectors.size()));
    if (velocities)
        velocities->AddGrow(out.velocities.data(), int(out.velocities.size()));
    end = state;
    return count;
}
