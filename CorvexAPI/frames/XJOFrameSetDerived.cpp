// The frame set's forwarders to its frames for derived objects and the
// fringe filter, and the automatic vector and displacement scales taken
// over all frames.
#include "XJOFrameSet.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetSettings.h"
#include "XJOTolerance.h"

namespace XJFrameSetDerivedImpl
{
// The frame the position names, or every frame; false when a position
// names no frame or there are none.
template <class Visit>
bool ForFrames(const XJOArray<XJFrame*>& frames, const XJFramePosition* position, Visit visit)
{
    // The count is read once, so a visitor must not shorten the frame list while the loop below
    // runs.
    const int n = frames.GetNumItems();
    if (n == 0)
        return false;
    // With a position, the visitor's own answer for that one frame is returned. An index of -1,
    // one past the end or an empty slot gives false without a visit.
    if (position)
    {
        const int i = position->frameIndex;
        if (i < 0 || i >= n || !frames[i])
            return false;
        return visit(frames[i]);
    }
    // The loop does not stop at the first true, because each visit does work that the later frames
    // need too. Answers of false, true, false still visit all three frames and give true.
    bool any = false;
    for (int i = 0; i < n; ++i)
        if (frames[i] && visit(frames[i]))
            any = true;
    return any;
}
} // namespace XJFrameSetDerivedImpl

bool XJFrameSet::UpdateCutPlanes(const XJFramePosition* position, bool force, XJProgress* progress)
{
    // The record list is bound once by reference and handed to each visited frame. The lambda can
    // capture by reference because ForFrames calls it before returning and does not keep it.
    const XJDerivedObjectList& records = m_pCutPlaneManager->GetList();
    return XJFrameSetDerivedImpl::ForFrames(
        m_frames, position,
        [&](XJFrame* frame) { return frame->UpdateCutPlanes(records, force, progress); });
}

bool XJFrameSet::UpdateCutSurfaces(const XJFramePosition* position, bool force,
                                   XJProgress* progress)
{
    const XJDerivedObjectList& records = m_pCutSurfaceManager->GetList();
    return XJFrameSetDerivedImpl::ForFrames(
        m_frames, position,
        [&](XJFrame* frame) { return frame->UpdateCutSurfaces(records, force, progress); });
}

bool XJFrameSet::UpdateIsoSurfaces(const XJFramePosition* position, bool force,
                                   XJProgress* progress)
{
    const XJDerivedObjectList& records = m_pIsoSurfaceManager->GetList();
    return XJFrameSetDerivedImpl::ForFrames(
        m_frames, position,
        [&](XJFrame* frame) { return frame->UpdateIsoSurfaces(records, force, progress); });
}

bool XJFrameSet::UpdateIsoVolumes(const XJFramePosition* position, bool force, XJProgress* progress)
{
    const XJDerivedObjectList& records = m_pIsoVolumeManager->GetList();
    return XJFrameSetDerivedImpl::ForFrames(
        m_frames, position,
        [&](XJFrame* frame) { return frame->UpdateIsoVolumes(records, force, progress); });
}

void XJFrameSet::UpdateFringeFilter(const XJFramePosition* position)
{
    // A local copy is needed because GetScalarSettings takes its ID by non-const reference and may
    // replace it.
    XJResultID fringe = m_pFrameGenerator->GetFringeResultID();
    const XJScalarSettings* settings = GetScalarSettings(fringe);
    if (!settings || !settings->GetFilter())
        return;
    // The visitor's true only satisfies ForFrames; the combined answer is dropped here.
    XJFrameSetDerivedImpl::ForFrames(m_frames, position,
                                     [](XJFrame* frame)
                                     {
                                         frame->UpdateFringeVisibility(false);
                                         return true;
                                     });
}

void XJFrameSet::UpdateFringeVisibility(bool force)
{
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        if (m_frames[i])
            m_frames[i]->UpdateFringeVisibility(force);
    // The revision goes up even when the list is empty or force is false, unlike in
    // UpdateFringeFilter, which leaves it alone.
    IncrementDrawRevision();
}

bool XJFrameSet::GetVectorRange(XJFloatRange& range, const XJResultID& id) const
{
    // Resetting first keeps whatever the caller's range held out of the union. Frames that report
    // no range add nothing.
    range = XJFloatRange();
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        XJFloatRange frameRange;
        if (m_frames[i] && m_frames[i]->GetVectorRange(id, frameRange))
            range.Extend(frameRange);
    }
    return range.IsValid();
}

bool XJFrameSet::GetDisplacementRange(XJFloatRange& range) const
{
    range = XJFloatRange();
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        XJFloatRange frameRange;
        if (m_frames[i] && m_frames[i]->GetDisplacementRange(frameRange))
            range.Extend(frameRange);
    }
    return range.IsValid();
}

bool XJFrameSet::ComputeAutoDisplacementScale(float fraction, float& scale) const
{
    XJFloatRange range;
    XJBoundingBox box;
    // The zero test guards the division below. On each failure path scale keeps the caller's
    // value.
    if (!GetDisplacementRange(range) || !GetBoundingBox(box, 1, false, true, false) ||
        XJIsZero(range.max))
        return false;
    // With fraction 0.1, a largest extent of 200 and a largest displacement of 4, the scale is 0.1
    // * 200 / 4 = 5, so that displacement is drawn 20 long, a tenth of the model.
    scale = fraction * box.GetMaxExtent() / range.max;
    return true;
}

bool XJFrameSet::UpdateVectorAutoScale(const XJResultID& id)
{
    if (m_vectorSettings.GetNumItems() == 0)
        return false;
    XJBoundingBox box;
    // Without a model box a unit cube stands in, so the factor is still computed against a box of
    // nonzero size. The box is the untransformed one, whereas the displacement scale uses the
    // transformed one.
    if (!GetBoundingBox(box, 1, true, true, false))
        box.Set(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    const bool all = id == XJResultID();
    for (int i = 0; i < m_vectorSettings.GetNumItems(); ++i)
    {
        XJVectorSettings* settings = m_vectorSettings[i];
        if (!settings || (!all && !(settings->GetResultID() == id)))
            continue;
        // The range comes from each settings object's own result, also when all are updated, so
        // vectors of different magnitude get separate factors. Without a range the object is left
        // as it was.
        XJFloatRange range;
        if (GetVectorRange(range, settings->GetResultID()))
            settings->ComputeAutoScaleFactor(range.max, box);
    }
    // True means only that the list was not empty, even if no entry matched the ID.
    return true;
}
