/*
 * Manages the vertex buffer sets of each part in a frame set: adding, drawing, resizing and
 * freeing. GL buffers are freed through Release with a render context, while destroying a part
 * makes no GL calls, so sets must be released before their objects are removed.
 */
#include "XJOPartCtxObj.h"

#include "XJORenderContext.h"

#include <new>

XJPartCtxObj::XJPartCtxObj() : m_mode(kRebuild) {}
XJPartCtxObj::~XJPartCtxObj() = default;

bool XJPartCtxObj::AddVBOSet(XJVBOSet* set)
{
    return set && m_sets.Add(set) >= 0;
}

// With five sets, (1, -1) clamps last to 4 and removes 4, 3, 2, 1, keeping set 0. Going downward,
// a removal never shifts an index still to be visited. With no sets, last becomes -1 and the loop
// does not run.
void XJPartCtxObj::DeleteVBOSets(XJRenderContext* rc, int first, int last)
{
    const int n = m_sets.GetNumItems();
    if (last < 0 || last >= n)
        last = n - 1;
    if (first < 0)
        first = 0;
    for (int i = last; i >= first; --i)
    {
        if (m_sets[i])
            m_sets[i]->Release(rc);
        m_sets.RemoveAt(i);
    }
}

void XJPartCtxObj::DrawVBOSets(XJRenderContext* rc)
{
    for (int i = 0; i < m_sets.GetNumItems(); ++i)
    {
        if (m_sets[i])
            m_sets[i]->Draw(rc);
    }
}

// ---------------------------------------------------------------------------

XJFrameSetCtxObj::XJFrameSetCtxObj(int frameSetID)
    : m_frameSetID(frameSetID), m_iUseVBOs(0), m_builtFrameIndex(-1), m_builtStamp(-1)
{
}

XJFrameSetCtxObj::~XJFrameSetCtxObj() = default;

bool XJFrameSetCtxObj::SetNumParts(XJRenderContext* rc, int n)
{
    if (n < 0)
        return false;
    const int count = m_parts.GetNumItems();
    if (n == count)
        return true;
    // An unchanged count has already returned, so the context matters only when parts are added or
    // removed.
    if (!rc || !rc->IsCurrent())
        return false;
    if (n < count)
    {
        for (int i = n; i < count; ++i)
        {
            if (m_parts[i] && m_parts[i]->GetNumVBOSets() > 0)
                m_parts[i]->DeleteAllVBOSets(rc);
        }
        m_parts.RemoveFrom(n);
        return true;
    }
    while (m_parts.GetNumItems() < n)
    {
        XJPartCtxObj* part = new (std::nothrow) XJPartCtxObj;
        if (!part || m_parts.Add(part) < 0)
        {
            // Covers both failures, as deleting null does nothing. Parts added earlier in the loop
            // remain.
            delete part;
            return false;
        }
    }
    return true;
}

void XJFrameSetCtxObj::SetAllPartsMode(int mode)
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        if (m_parts[i])
            m_parts[i]->SetMode(mode);
    }
}

// The part objects and their modes stay; only their buffer sets go.
void XJFrameSetCtxObj::DeleteAllVBOs(XJRenderContext* rc)
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        if (m_parts[i] && m_parts[i]->GetNumVBOSets() > 0)
            m_parts[i]->DeleteAllVBOSets(rc);
    }
}

void XJFrameSetCtxObj::ReleaseAll(XJRenderContext* rc)
{
    DeleteAllVBOs(rc);
    m_parts.RemoveFrom(0);
}
