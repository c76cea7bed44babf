// Picking through a frame set, and the parts a selected item refers to.
#include "XJOFrameSet.h"

#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"

// Fills the result for one frame and returns whether something was hit. The result is cleared
// before the index is checked, so a bad index or an empty frame slot leaves no data of an earlier
// pick behind.
bool XJFrameSet::PickFrame(const XJRaySpecification& ray, int frameIndex, XJPickResult& result)
{
    result.Clear();
    if (frameIndex < 0 || frameIndex >= GetNumFrames())
        return false;
    XJFrame* frame = GetFrame(frameIndex);
    if (!frame)
        return false;
    const bool hit = frame->Pick(ray, result);
    // Set after the frame's own pick and also on a miss, so the result names the frame that was
    // asked either way.
    result.SetFrameIndex(frameIndex);
    return hit;
}

// A caller that only wants the selection changed may pass a null result; a local one then carries
// the hit to the selection manager.
bool XJFrameSet::Pick(const XJRaySpecification& ray, int frameIndex, XJPickResult* result,
                      bool select)
{
    XJPickResult local;
    XJPickResult& target = result ? *result : local;
    const bool hit = PickFrame(ray, frameIndex, target);
    // Runs for a miss too: the selection manager is handed the result whatever PickFrame returned.
    if (select && m_pSelectionManager)
        m_pSelectionManager->SelectFromPickResult(target);
    return hit;
}

// Gathers the matching parts over all frames. An index of 0 or more takes that part of each frame;
// a negative one searches by identity, or takes every part when partID is negative as well. A
// geometryID other than -1 narrows all three ways.
int XJFrameSet::CollectParts(int partIndex, const XJIdQuad& identity,
                             XJOArray<XJPart*>& parts) const
{
    parts.SetSize(0);
    // Only the upper bound is tested, because a negative index means a search by identity.
    if (partIndex >= GetNumPartAttributes())
        return 0;
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        XJFrame* frame = GetFrame(f);
        if (!frame)
            continue;
        auto take = [&parts, &identity](XJPart* part)
        {
            if (!part)
                return;
            if (identity.geometryID != -1 && part->GetDataPartGeometryID() != identity.geometryID)
                return;
            const int n = parts.GetNumItems();
            // A part is stored only once the array has grown, so a failed resize leaves no gap.
            if (parts.SetSize(n + 1))
                parts[n] = part;
        };
        if (partIndex >= 0)
        {
            if (partIndex < frame->GetNumParts())
                take(frame->GetPart(partIndex));
        }
        else if (identity.partID >= 0)
            take(frame->FindPart(identity));
        else
            for (int i = 0; i < frame->GetNumParts(); ++i)
                take(frame->GetPart(i));
    }
    return parts.GetNumItems();
}
