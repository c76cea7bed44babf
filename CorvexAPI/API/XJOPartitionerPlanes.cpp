/*
 * Tests points, polygons and boxes against a list of planes, each with a mask of the sides it
 * accepts. SetFromFrustum fills the list with six planes that face inwards and moves them by the
 * inverse of the modelview matrix. Points and polygons are reduced to one side class per plane and
 * share the counting in Combine, while AcceptsBox reads the plane equations alone.
 */
#include "XJOPartitionerPlanes.h"

#include "XJOBoundingBox.h"
#include "XJOValueTypes.h"

#include <cmath>
#include <new>

// The mask starts at 0, which matches no side class, so a plane accepts nothing until SetSideMask
// is called.
XJPartitionPlane::XJPartitionPlane()
    : XJObject("XJPartitionPlane"), m_id(-1), m_plane(0.0f, 0.0f, 1.0f, 0.0f), m_sideMask(0),
      m_bRequired(false)
{
}

XJPartitionPlane::XJPartitionPlane(const XJPartitionPlane& other)
    : XJObject("XJPartitionPlane"), m_id(other.m_id), m_plane(other.m_plane),
      m_sideMask(other.m_sideMask), m_bRequired(other.m_bRequired)
{
}

XJPartitionPlane& XJPartitionPlane::operator=(const XJPartitionPlane& other)
{
    m_id = other.m_id;
    m_plane = other.m_plane;
    m_sideMask = other.m_sideMask;
    m_bRequired = other.m_bRequired;
    return *this;
}

XJPartitioner::XJPartitioner() : XJObject("XJPartitioner") {}
XJPartitioner::~XJPartitioner() = default;

XJPartitionerPlanes::XJPartitionerPlanes() : m_minAccepted(-1)
{
    SetClassName("XJPartitionerPlanes");
}

XJPartitionerPlanes::~XJPartitionerPlanes() = default;

int XJPartitionerPlanes::AddPlane(const XJPartitionPlane& plane)
{
    const int index = m_planes.GetNumItems();
    if (!m_planes.SetSize(index + 1))
        return -1;
    m_planes[index] = plane;
    return index;
}

bool XJPartitionerPlanes::SetFromFrustum(const XJRectF& extents, const XJMatrix4& modelview,
                                         float nearDist, float farDist)
{
    if (nearDist == 0.0f)
        return false;
    // Scales the near window to the far plane: with near 1 and far 100, k is 100 and a left edge
    // at -0.5 lands at -50.
    const float k = farDist / nearDist;
    const XJVector n00(extents.x1, extents.y1, -nearDist), n10(extents.x2, extents.y1, -nearDist),
        n11(extents.x2, extents.y2, -nearDist), n01(extents.x1, extents.y2, -nearDist);
    const XJVector f00(k * extents.x1, k * extents.y1, -farDist),
        f10(k * extents.x2, k * extents.y1, -farDist), f11(k * extents.x2, k * extents.y2, -farDist),
        f01(k * extents.x1, k * extents.y2, -farDist);
    // Left, right, bottom, top, near, far.
    const XJVector* corners[6][3] = {{&n00, &n01, &f00}, {&n10, &f10, &n11}, {&n00, &f00, &n10},
                                     {&n01, &n11, &f01}, {&n00, &n10, &n01}, {&f00, &f01, &f10}};
    // The mean of two opposite corners of each end lies inside the frustum, so its sign tells
    // which way a plane faces.
    XJVector centre = (n00 + n11 + f00 + f11) * 0.25f;
    RemoveAllPlanes();
    for (auto& c : corners)
    {
        XJPlane plane;
        plane.SetFromPoints(*c[0], *c[1], *c[2]);
        // Whatever the winding of the window, inside is the positive side.
        if (plane.Evaluate(centre) < 0.0f)
            plane.Flip();
        XJPartitionPlane p;
        p.SetPlane(plane);
        p.SetSideMask(XJPartitionPlane::kPositiveSide);
        p.SetRequired(true);
        if (AddPlane(p) < 0)
            return false;
    }
    // The planes were built in eye space; the inverse takes them to model space.
    XJMatrix4 inverse;
    if (modelview.GetInverse(inverse))
        Transform(inverse);
    m_minAccepted = 6;
    return true;
}

void XJPartitionerPlanes::Transform(const XJMatrix4& M)
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
        m_planes[i].TransformPlane(M);
}

namespace XJPartitionerPlanesImpl
{
int PointClass(const XJPlane& plane, const XJVector& p)
{
    const float v = plane.Evaluate(p);
    if (std::fabs(v) < 1e-30f)
        return XJPartitionPlane::kOnPlane;
    return v > 0.0f ? XJPartitionPlane::kPositiveSide : XJPartitionPlane::kNegativeSide;
}
} // namespace XJPartitionerPlanesImpl

template <class ClassOf> bool XJPartitionerPlanes::Combine(ClassOf classOf) const
{
    const int n = m_planes.GetNumItems();
    // A negative minimum asks for all n planes. An empty list accepts nothing, as the loop never
    // runs. With the frustum's 6 planes and a minimum of 6, one refusal rejects the item.
    const int needed = m_minAccepted < 0 ? n : m_minAccepted;
    int accepted = 0;
    for (int i = 0; i < n; ++i)
    {
        const XJPartitionPlane& plane = m_planes[i];
        // The class is a single bit, so a point on the plane fails a mask of kPositiveSide alone:
        // 2 & 1 is 0.
        if ((classOf(plane.GetPlane()) & plane.GetSideMask()) == 0)
        {
            if (plane.IsRequired())
                return false;
            continue;
        }
        if (++accepted >= needed)
            return true;
    }
    return false;
}

XJPartitioner* XJPartitionerPlanes::Clone() const
{
    XJPartitionerPlanes* copy = new (std::nothrow) XJPartitionerPlanes;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void XJPartitionerPlanes::CopyFrom(const XJPartitionerPlanes& other)
{
    m_minAccepted = other.m_minAccepted;
    for (int i = 0; i < other.m_planes.GetNumItems(); ++i)
        AddPlane(other.m_planes[i]);
}

bool XJPartitionerPlanes::AcceptsPoint(const XJVector& point) const
{
    return Combine(
        [&](const XJPlane& plane) { return XJPartitionerPlanesImpl::PointClass(plane, point); });
}

bool XJPartitionerPlanes::AcceptsPolygon(const XJVector* positions, const int* nodeIndices,
                                         int count) const
{
    if (count < 1)
        return false;
    return Combine([&](const XJPlane& plane) {
        int seen = 0;
        for (int k = 0; k < count; ++k)
        {
            const int c = XJPartitionerPlanesImpl::PointClass(plane, positions[nodeIndices[k]]);
            // One node on the plane settles the class, just as nodes on both sides do; with a mask
            // of kPositiveSide a polygon therefore passes only when all its nodes are strictly
            // inside.
            if (c == XJPartitionPlane::kOnPlane)
                return int(XJPartitionPlane::kOnPlane);
            seen |= c;
        }
        if ((seen & XJPartitionPlane::kPositiveSide) && (seen & XJPartitionPlane::kNegativeSide))
            return int(XJPartitionPlane::kOnPlane);
        return (seen & XJPartitionPlane::kPositiveSide) ? int(XJPartitionPlane::kPositiveSide)
                                                        : int(XJPartitionPlane::kNegativeSide);
    });
}

bool XJPartitionerPlanes::AcceptsBox(const XJBoundingBox& box) const
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
    {
        const XJPlane& p = m_planes[i].GetPlane();
        // Picks the corner farthest along the plane's normal; if even that one is negative, the
        // whole box is outside. For the normal (1, 0, 0) it is max.x that counts. Masks and the
        // minimum play no part, and an empty list accepts any box.
        const XJVector corner(p.a > 0.0f ? box.max.x : box.min.x, p.b > 0.0f ? box.max.y : box.min.y,
                              p.c > 0.0f ? box.max.z : box.min.z);
        if (p.Evaluate(corner) < 0.0f)
            return false;
    }
    return true;
}
