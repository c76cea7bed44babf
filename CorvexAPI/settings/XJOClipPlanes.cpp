/*
 * Keeps a list of clip planes, each with an id, four coefficients and a switch, and moves their
 * settings in and out of property groups. The manager owns the planes it stores: adding hands a
 * plane over, removing it or destroying the manager deletes it, so pointers from a lookup hold
 * only until then. Ids name planes to the outside, while indices are list places that shift on
 * removal, so the calls by id search the list first.
 */
#include "XJOClipPlanes.h"

#include "XJOPropertyGroupAPI.h"

#include <new>

XJClipPlane::XJClipPlane(int id) : XJObject("XJClipPlane"), m_iID(id), m_bEnabled(true)
{
    SetPlane(0.0f, 0.0f, 0.0f, 0.0f);
}

XJClipPlane::~XJClipPlane() {}

void XJClipPlane::SetPlane(float a, float b, float c, float d)
{
    m_afPlane[0] = a;
    m_afPlane[1] = b;
    m_afPlane[2] = c;
    m_afPlane[3] = d;
}

bool XJClipPlane::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // The loop counts on the ids of A to D being consecutive, 10001 to 10004. A coefficient absent
    // from the group keeps its present value, given as the default.
    for (int i = 0; i < 4; ++i)
        m_afPlane[i] = group.GetFloat(XJ_PF_CS_PLANE_A + i, m_afPlane[i]);
    // The last switch of the group is the one that holds.
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (value->GetId() == XJ_PB_CS_ENABLE_PLANE)
            m_bEnabled = value->GetBool() != 0;
    }
    return true;
}

bool XJClipPlane::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(112);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, m_iID);
    for (int i = 0; i < 4; ++i)
        group.SetFloat(XJ_PF_CS_PLANE_A + i, m_afPlane[i], true);
    group.SetBool(XJ_PB_CS_ENABLE_PLANE, m_bEnabled, true);
    return true;
}

XJClipPlaneManager::XJClipPlaneManager() : XJObject("XJClipPlaneManager") {}

XJClipPlaneManager::~XJClipPlaneManager()
{
    RemoveAll();
}

XJClipPlane* XJClipPlaneManager::FindClipPlane(int id) const
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
        if (m_planes[i]->GetID() == id)
            return m_planes[i];
    return nullptr;
}

bool XJClipPlaneManager::AddClipPlane(XJClipPlane* plane)
{
    const int n = m_planes.GetNumItems();
    if (!plane || !m_planes.SetSize(n + 1))
    {
        delete plane;
        return false;
    }
    m_planes[n] = plane;
    return true;
}

void XJClipPlaneManager::RemoveAll()
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
        delete m_planes[i];
    m_planes.SetSize(0);
}

int XJClipPlaneManager::FindIndex(int id) const
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
        if (m_planes[i]->GetID() == id)
            return i;
    return -1;
}

int XJClipPlaneManager::GetNextFreeID() const
{
    // At most n ids are taken, so one of 0..n is free.
    const int n = m_planes.GetNumItems();
    // With ids 0, 1 and 3 taken the search gives 2.
    for (int id = 0; id < n; ++id)
        if (FindIndex(id) < 0)
            return id;
    return n;
}

int XJClipPlaneManager::CreateClipPlane(int id)
{
    if (id < 0)
        id = GetNextFreeID();
    // AddClipPlane deletes the plane when it cannot store it, so the failure path must not delete
    // it again.
    XJClipPlane* plane = new (std::nothrow) XJClipPlane(id);
    if (!plane || !AddClipPlane(plane))
        return -1;
    return m_planes.GetNumItems() - 1;
}

void XJClipPlaneManager::RemoveClipPlane(int index)
{
    const int n = m_planes.GetNumItems();
    if (index < 0 || index >= n)
        return;
    delete m_planes[index];
    // Moves the later planes down one place, which keeps the list order; the last slot then holds
    // a duplicate pointer that the shorter size drops.
    for (int i = index + 1; i < n; ++i)
        m_planes[i - 1] = m_planes[i];
    m_planes.SetSize(n - 1);
}

bool XJClipPlaneManager::RemoveClipPlaneByID(int id)
{
    const int index = FindIndex(id);
    if (index < 0)
        return false;
    RemoveClipPlane(index);
    return true;
}
