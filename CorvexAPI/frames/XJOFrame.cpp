/*
 * Keeps one frame of a frame set: its owned parts in numbered slots, its data state, a cached
 * bounding box and lists of derived display objects. A slot may be null, so the loops over the
 * parts test for that. Changing the slots draws a new stamp, which lets a holder of the old stamp
 * notice the change. Box queries merge the boxes of the parts or answer from the cache, which
 * UpdateBoundingBox refills. A clone gets its own copies of the parts but is given the same data
 * state and frame-set pointers.
 */
#include "XJOFrame.h"

#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOError.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOMirrorHandler.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOString.h"

#include <atomic>
#include <cstdarg>
#include <new>

namespace XJFrameImpl
{
// Frees the objects before emptying the list, because the list holds plain pointers. Pointers a
// caller took from the list earlier are invalid afterwards.
template <class T> void DeleteAll(XJOArray<T*>& list)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        delete list[i];
        list[i] = nullptr;
    }
    list.SetSize(0);
}

// Stamps of the frames' parts, counted for the whole process so that a
// frame made where a freed one lay never shows the freed one's stamp.
uint64_t NextPartsStamp()
{
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: the atomic add alone gives each caller a different number, and no
    // other data is published through the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void SetObjectFlag(XJRefCountClass* object, bool flag)
{
    // Null is accepted so that SetPartDataFlags can pass on data a part does not have.
    if (object)
        object->SetFlag(flag);
}
} // namespace XJFrameImpl

XJFrame::XJFrame()
    : XJObject("XJFrame"), m_iFrameID(-1), m_iFrameType(kStateFrame),
      m_uPartsStamp(XJFrameImpl::NextPartsStamp()), m_pFrameSet(nullptr),
      m_bFringeVisibilityDirty(false)
{
    // Its parts reach this frame and its frame set through the host; no
    // part has a frame before one is made.
    InstallPartHost();
    m_boundingBox.SetZero();
    // The zero box is only a placeholder; the dirty mark keeps GetBoundingBox from returning it as
    // a cached result.
    m_boundingBox.SetDirty(1);
}

XJFrame::~XJFrame()
{
    XJFrameImpl::DeleteAll(m_parts);
    m_pDataState.Reset();
    ClearDisplayCutPlanes();
    ClearDisplayCutSurfaces();
    ClearDisplayIsoSurfaces();
    ClearDisplayIsoVolumes();
    ClearDisplayParticleTraces();
}

// Returns a new frame that the caller owns, or null when memory runs out. Deleting a half-filled
// copy also frees the parts cloned so far.
XJFrame* XJFrame::Clone()
{
    XJFrame* copy = new (std::nothrow) XJFrame;
    if (!copy)
    {
        XJAllocationError("XJFrame::Clone()", "XJOFrame", __LINE__);
        return nullptr;
    }
    if (!copy->CopyMembers(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Fills a newly made frame. The derived display lists are not copied, so a clone starts without
// cut planes, iso-surfaces or traces.
bool XJFrame::CopyMembers(const XJFrame& source)
{
    m_iFrameID = source.m_iFrameID;
    m_iFrameType = source.m_iFrameType;
    m_boundingBox = source.m_boundingBox;
    // The pointer is copied, but the frame set does not list the clone yet, so GetIndexInFrameSet
    // gives -1 for it until it is added.
    m_pFrameSet = source.m_pFrameSet;
    SetDataState(source.m_pDataState.Get());
    const int n = source.m_parts.GetNumItems();
    if (n == 0)
        return true;
    if (!SetNumParts(n))
        return XJAllocationError("XJFrame::CopyMembers()", "XJOFrame", __LINE__);
    for (int i = 0; i < n; ++i)
    {
        const XJPart* part = source.m_parts[i];
        // An empty slot stays empty in the copy, so that parts keep the same index in both frames.
        if (!part)
            continue;
        XJPart* copy = part->Clone();
        if (!copy)
            return XJAllocationError("XJFrame::CopyMembers()", "XJOFrame", __LINE__);
        SetPart(i, copy);
    }
    return true;
}

// ------------------------------------------------------------------ identity

int XJFrame::GetFrameID() const
{
    // Mode shape frames add their position in the frame set to the stored ID: with a stored 5, the
    // frame at index 2 reports 7. One that is not in a frame set reports the stored 5.
    if (m_iFrameType != kModeShapeFrame)
        return m_iFrameID;
    const int index = GetIndexInFrameSet();
    return index < 0 ? m_iFrameID : m_iFrameID + index;
}

int XJFrame::GetIndexInFrameSet() const
{
    if (!m_pFrameSet)
        return -1;
    for (int i = 0; i < m_pFrameSet->GetNumFrames(); ++i)
        if (m_pFrameSet->GetFrame(i) == this)
            return i;
    return -1;
}

void XJFrame::SetDataState(XJDataState* state) { m_pDataState.Reset(state); }

float XJFrame::GetTime() const
{
    const XJDataStateInfo* info = m_pDataState ? m_pDataState->GetStateInfo() : nullptr;
    // The largest float stands for "no time". It is returned without state info, and also when the
    // reference value is of another kind than refType 0; GetReferenceValue returns the value
    // whatever its kind.
    if (!info || info->m_refType != 0)
        return 3.4028235e38f;
    return info->m_fReferenceValue;
}

float XJFrame::GetReferenceValue() const
{
    const XJDataStateInfo* info = m_pDataState ? m_pDataState->GetStateInfo() : nullptr;
    return info ? info->m_fReferenceValue : 3.4028235e38f;
}

// --------------------------------------------------------------------- parts

bool XJFrame::SetNumParts(int n)
{
    if (n < 0)
        return false;
    // Drawn only after the check, so a rejected negative count leaves the stamp as it was.
    m_uPartsStamp = XJFrameImpl::NextPartsStamp();
    // Parts beyond the new end are freed before the array shrinks, or their pointers would be
    // lost: going from 5 to 3 deletes slots 3 and 4.
    for (int i = n; i < m_parts.GetNumItems(); ++i)
    {
        delete m_parts[i];
        m_parts[i] = nullptr;
    }
    return m_parts.SetSize(n);
}

// Appends the part and returns its slot, or -1 on failure, in which case the frame has not stored
// the part and the caller still owns it. A null part appends an empty slot.
int XJFrame::AddPart(XJPart* part)
{
    if (part)
    {
        part->SetFrame(this);
        // A part whose identity matches one already held is refused before the stamp or the array
        // changes.
        if (FindPart(part->GetPartIdentity()))
            return -1;
    }
    m_uPartsStamp = XJFrameImpl::NextPartsStamp();
    const int n = m_parts.GetNumItems();
    const int slot = m_parts.SetSize(n + 1) ? n : -1;
    if (slot >= 0)
        m_parts[slot] = part;
    if (part)
        part->SetID(slot);
    return slot;
}

// Takes ownership of the part and frees the one in the slot. The index must already exist, as this
// does not grow the array; null just empties the slot.
void XJFrame::SetPart(int i, XJPart* part)
{
    m_uPartsStamp = XJFrameImpl::NextPartsStamp();
    delete m_parts[i];
    m_parts[i] = nullptr;
    if (!part)
        return;
    part->SetFrame(this);
    part->SetID(i);
    m_parts[i] = part;
}

// Hands the part to the caller, who must now delete it. The slot stays as null, so the other parts
// keep their indices.
XJPart* XJFrame::DetachPart(int i)
{
    m_uPartsStamp = XJFrameImpl::NextPartsStamp();
    XJPart* part = m_parts[i];
    m_parts[i] = nullptr;
    return part;
}

const XJPart* XJFrame::FindPart(const XJIdQuad& identity) const
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        const XJPart* part = m_parts[i];
        if (part && part->GetPartIdentity().MatchesAll(identity, true, false, true))
            return part;
    }
    return nullptr;
}

XJPart* XJFrame::FindPart(const XJIdQuad& identity)
{
    // Shares the const search; the cast is sound because this overload is only called on a
    // non-const frame.
    return const_cast<XJPart*>(static_cast<const XJFrame*>(this)->FindPart(identity));
}

bool XJFrame::GetPartIdentities(int first, int last, XJFramePartIdentities& out) const
{
    XJIntArray* lists[4] = {out.stateIDs, out.modelIDs, out.geometryIDs, out.partIDs};
    for (XJIntArray* list : lists)
        list->Remove(0, -1);
    const int n = m_parts.GetNumItems();
    if (n == 0)
        return false;
    // A negative bound means the end of the range on its side: with 5 parts, 2 and -1 select slots
    // 2 to 4. A last index of 5 is not clamped but makes the call fail.
    if (first < 0)
        first = 0;
    if (last < 0)
        last = n - 1;
    if (first >= n || last >= n || first > last)
        return false;
    for (XJIntArray* list : lists)
        if (!list->SetSize(last - first + 1, -1, false))
            return false;
    for (int i = first; i <= last; ++i)
    {
        // An empty slot contributes a default identity instead of being skipped.
        XJIdQuad id;
        if (m_parts[i])
            id = m_parts[i]->GetPartIdentity();
        out.stateIDs->Add(id.stateID);
        out.modelIDs->Add(id.modelID);
        out.geometryIDs->Add(id.geometryID);
        out.partIDs->Add(id.partID);
    }
    return true;
}

// -------------------------------------------------------------- bounding box

bool XJFrame::GetBoundingBox(XJBoundingBox& box, int nodeSelection, bool untransformed,
                             bool cachedPartBoxes, bool mirror) const
{
    if (mirror)
    {
        // The plain box is computed first by the same method with mirroring off; without one there
        // is nothing to mirror.
        XJBoundingBox plain;
        if (!GetBoundingBox(plain, nodeSelection, untransformed, cachedPartBoxes, false))
            return false;
        const XJMirrorHandler* mirrors = m_pFrameSet ? m_pFrameSet->GetMirrorHandler() : nullptr;
        const bool enabled = mirrors && mirrors->IsEnabled();
        const int copies = enabled ? mirrors->GetNumPasses() + 1 : 1;
        XJMatrix4 master;
        const int reflections = enabled && mirrors->GetMasterPlaneMatrix(master) ? 2 : 1;
        box = plain;
        for (int r = 0; r < reflections; ++r)
        {
            // Starts at 1 in the first round because the plain box is already in the result. With
            // 2 passes and a master plane, copies is 3 and reflections 2, so 2 + 3 = 5 more boxes
            // are included.
            for (int c = r == 0 ? 1 : 0; c < copies; ++c)
            {
                XJBoundingBox copy = plain;
                // The master reflection comes before the pass matrix; the order matters, since
                // transforms do not commute in general.
                if (r == 1)
                    copy.Transform(master);
                XJMatrix4 pass;
                if (c > 0 && mirrors->GetPassMatrix(c - 1, pass))
                    copy.Transform(pass);
                box.Include(copy);
            }
        }
        return true;
    }

    // The cache answers only the one kind of query that UpdateBoundingBox fills it with; any other
    // combination is computed from the parts.
    if (nodeSelection == 0 && !untransformed && cachedPartBoxes && !m_boundingBox.IsDirty())
    {
        box = m_boundingBox;
        return true;
    }
    bool any = false;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        const XJPart* part = m_parts[i];
        XJBoundingBox partBox;
        if (!part ||
            !part->GetTransformedBoundingBox(partBox, nodeSelection, untransformed, cachedPartBoxes))
            continue;
        // Reset waits for the first part that has a box, so the caller's box is left untouched
        // when the result is false.
        if (!any)
            box.Reset();
        box.Include(partBox);
        any = true;
    }
    return any;
}

void XJFrame::UpdateBoundingBox(bool force)
{
    if (!force && !m_boundingBox.IsDirty())
        return;
    // Marked dirty first, because a forced update would otherwise get the old cached box back from
    // GetBoundingBox. If no part has a box, the mark stays and the next update tries again.
    m_boundingBox.SetDirty(1);
    XJBoundingBox box;
    if (GetBoundingBox(box, 0, false, true, false))
    {
        m_boundingBox = box;
        m_boundingBox.SetDirty(0);
    }
}

// -------------------------------------------------------------------- counts

int XJFrame::GetNumPolygons() const
{
    // Summed afresh on each call, as are the other counts below, so no total has to be kept in
    // step with the parts.
    int sum = 0;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            sum += m_parts[i]->GetNumPolygons();
    return sum;
}

int XJFrame::GetNumNodes() const
{
    int sum = 0;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            sum += m_parts[i]->GetNumNodes();
    return sum;
}

int XJFrame::GetNumPolygonNodes() const
{
    int sum = 0;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            sum += m_parts[i]->GetNumPolygonNodes();
    return sum;
}

int XJFrame::GetNumElements() const
{
    int sum = 0;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            sum += m_parts[i]->GetNumElements();
    return sum;
}

// -------------------------------------------------------------- data queries

XJDataPartScalarResult* XJFrame::GetDataPartScalarResult(const XJIdQuad& identity,
                                                         const XJResultID& id) const
{
    return m_pDataState ? m_pDataState->GetPartScalarResult(identity, id) : nullptr;
}

XJDataPartVectorResult* XJFrame::GetDataPartVectorResult(const XJIdQuad& identity,
                                                         const XJResultID& id) const
{
    return m_pDataState ? m_pDataState->GetPartVectorResult(identity, id) : nullptr;
}

// ------------------------------------------------------------------- refresh

void XJFrame::SetPartDataFlags(bool flag)
{
    using XJFrameImpl::SetObjectFlag;
    // Sets the flag on the data objects hanging from each part, not on the part itself.
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        XJPart* part = m_parts[i];
        if (!part)
            continue;
        SetObjectFlag(part->GetPartIFS(), flag);
        SetObjectFlag(part->GetDisplayNodes(), flag);
        SetObjectFlag(part->GetDisplacements(), flag);
        SetObjectFlag(part->GetScalarResult(), flag);
        SetObjectFlag(part->GetContourLines(), flag);
        for (int k = 0; k < part->GetNumVectorResults(); ++k)
            SetObjectFlag(part->GetVectorResult(k), flag);
        for (int k = 0; k < part->GetNumElementResults(); ++k)
            SetObjectFlag(part->GetElementResult(k), flag);
    }
}

// ----------------------------------------------------- derived display objects

void XJFrame::ClearDisplayCutPlanes()
{
    XJFrameImpl::DeleteAll(m_displayCutPlanes);
}

int XJFrame::FindDisplayCutPlane(int id) const
{
    return m_displayCutPlanes.FindByID(id);
}

void XJFrame::ClearDisplayCutSurfaces()
{
    XJFrameImpl::DeleteAll(m_displayCutSurfaces);
}

int XJFrame::FindDisplayCutSurface(int id) const
{
    return m_displayCutSurfaces.FindByID(id);
}

void XJFrame::ClearDisplayIsoSurfaces()
{
    XJFrameImpl::DeleteAll(m_displayIsoSurfaces);
}

int XJFrame::FindDisplayIsoSurface(int id) const
{
    return m_displayIsoSurfaces.FindByID(id);
}

void XJFrame::ClearDisplayIsoVolumes()
{
    XJFrameImpl::DeleteAll(m_displayIsoVolumes);
}

int XJFrame::FindDisplayIsoVolume(int id) const
{
    return m_displayIsoVolumes.FindByID(id);
}

void XJFrame::ClearDisplayParticleTraces()
{
    XJFrameImpl::DeleteAll(m_displayParticleTraces);
}

int XJFrame::FindDisplayParticleTrace(int id) const
{
    return m_displayParticleTraces.FindByID(id);
}

// ------------------------------------------------------------------ messages

void XJFrame::PostInfo(const char* format, ...) const
{
    XJInfoHandler* handler = m_pFrameSet ? m_pFrameSet->GetInfoHandler() : nullptr;
    // Tested before formatting, so a message nobody receives costs no string work.
    if (!handler || !handler->IsEnabled())
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJInfoHandler::PostDebugInfo(handler, text);
}
