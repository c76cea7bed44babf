// The clip planes' GL side: how many the context offers, setting them up
// in a draw context, and where they cut a pick ray. The planes themselves
// and their list are settings' (XJOClipPlanes.cpp).
#include "XJOClipPlanes.h"

#include "XJODrawContext.h"
#include "XJOIFS.h"
#include "XJOPlane.h"

#include <cmath>

int XJClipPlaneManager::GetMaxClipPlanes()
{
    return XJDrawContext::GetMaxClipPlanes();
}

// Disabled planes count as used here, although the setup methods give them no slot. The result
// goes negative when the list is longer than the limit.
int XJClipPlaneManager::GetNumFreeClipPlanes() const
{
    return GetMaxClipPlanes() - m_planes.GetNumItems();
}

// Packs the enabled planes into consecutive slots from 0: with the second of three disabled, the
// others get 0 and 1. Switching off repeats the walk with null planes, so the enabled flags must
// be unchanged since switching on, or other slots are reached. True means at least one slot was
// addressed, in either direction.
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
    // Must count as SetupClipPlanes does, enabled planes only, so that an id reaches the same slot
    // in both. A disabled plane is never matched and gives false.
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
    // The limits are read before they are written: a nonzero value on entry asks for that limit,
    // while zero or a null pointer leaves it out. A requested limit that no plane sets keeps the
    // huge value.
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
        // Solves n·(p + t·v) = n·q for t, in multiples of rayVector. For the plane z = 0 with
        // normal +z, a ray from z = 10 with z step -2 gives (0 - 10) / -2 = 5, a far limit as nv
        // is negative.
        const float t = float((nq - np) / nv);
        // The first hit replaces the huge start value, which fmax would otherwise keep for the
        // near end. After that the tightest plane wins: near hits at 2 and 7 leave 7, far hits
        // leave the smaller.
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
