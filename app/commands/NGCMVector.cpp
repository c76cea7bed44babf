#include "NGCMVector.h"

#include "NGCommandIds.h"
#include "NGViewCase.h"

#include "XJOFrameSetPartAttributes.h"

NGCMVector::NGCMVector()
{
    SetClassName("NGCMVector");
    // Its commands act on the objects of kind 2 (vectors).
    m_iObjectClassType = 2;
}

NGCMVector::~NGCMVector() = default;

unsigned int NGCMVector::Nodeaverage(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdVectorNodeaverage);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kStatusNotStarted;
    // Without a value the first part decides, so one toggle brings all
    // parts into line.
    bool decided = on == 0 || on == 1;
    bool value = on == 1;
    for (int i = 0; i < viewCase->GetNumPartAttributes(); ++i)
    {
        XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
        if (!record)
            continue;
        if (!decided)
        {
            value = !record->m_vectors.m_bVectorsNodeAverage;
            decided = true;
        }
        record->m_vectors.SetVectorsNodeAverage(value);
    }
    if (!decided)
        value = true;
    RedrawViewsOfActiveCase(false);
    LogCommandOnOff(value);
    return PrintInfo("Node average %s for vector results", value ? "enabled" : "disabled");
}
