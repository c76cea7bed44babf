#include "XJOClipPlanes.h"

#include "XJODrawContext.h"
#include "XJOIFS.h"
#include "XJOPlane.h"

#include <GL/gl.h>
#include <cmath>
#include <new>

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
    for (int id = 0; id < n; ++id)
        if (FindIndex(id) < 0)
            return id;
    return n;
}

int XJClipPlaneManager::CreateClipPlane(int id)
{
    if (id < 0)
        id = GetNextFreeID();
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

int XJClipPlaneManager::GetMaxClipPlanes()
{
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    return n;
}

int XJClipPlaneManager::GetNumFreeClipPlanes() const
{
    return GetMaxClipPlanes() - m_planes.GetNumItems();
}

bool XJClipPlaneManager::SetupClipPlanes(XJDrawContext* drawContext, bool enable)
{
    if (!drawContext || m_planes.GetNumItems() == 0)
        return false;
    int number = 0;
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
    {
        const XJClipPlane* plane = m_planes[i];
        if (!plane->IsEnabled())
            continue;
        drawContext->SetClipPlane(number, enable ? plane->GetPlane() : nullptr);
        ++number;
        if (number >= GetMaxClipPlanes())
            break;
    }
    return number > 0;
}

bool XJClipPlaneManager::SetupClipPlane(XJDrawContext* drawContext, int id, bool enable)
{
    if (!drawContext)
        return false;
    int number = 0;
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
    {
        const XJClipPlane* plane = m_planes[i];
        if (!plane->IsEnabled())
            continue;
        if (number >= GetMaxClipPlanes())
            break;
        if (plane->GetID() == id)
        {
            drawContext->SetClipPlane(number, enable ? plane->GetPlane() : nullptr);
            return true;
        }
        ++number;
    }
    return false;
}

bool XJClipPlaneManager::GetRayLimits(const XJIFSPickRay& ray, float* farLimit,
                                      float* nearLimit) const
{
    const float undefined = 3.4028235e38f;
    const bool wantFar = farLimit && *farLimit != 0.0f;
    const bool wantNear = nearLimit && *nearLimit != 0.0f;
    if (wantFar)
        *farLimit = undefined;
    if (wantNear)
        *nearLimit = undefined;
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
    {
        const XJClipPlane* clip = m_planes[i];
        if (!clip->IsEnabled())
            continue;
        const float* e = clip->GetPlane();
        const XJPlane plane(e[0], e[1], e[2], e[3]);
        XJVector n;
        if (!plane.GetNormal(n))
            continue;
        XJVector q;
        plane.GetPoint(q);
        const double nv = double(n.x) * ray.rayVector.x + double(n.y) * ray.rayVector.y +
                          double(n.z) * ray.rayVector.z;
        if (std::fabs(nv) < 1e-60)
            continue;
        const double nq = double(n.x) * q.x + double(n.y) * q.y + double(n.z) * q.z;
        const double np = double(n.x) * ray.rayPoint.x + double(n.y) * ray.rayPoint.y +
                          double(n.z) * ray.rayPoint.z;
        const float t = float((nq - np) / nv);
        if (nv < 0.0)
        {
            // From the kept side into the cut side: the far end moves in.
            if (wantFar)
                *farLimit = *farLimit > 2.99e38f ? t : std::fmin(*farLimit, t);
        }
        else if (wantNear)
            *nearLimit = *nearLimit > 2.99e38f ? t : std::fmax(*nearLimit, t);
    }
    return true;
}
