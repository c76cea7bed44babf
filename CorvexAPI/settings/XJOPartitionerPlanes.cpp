/*
 * Holds a list of planes and decides whether points, polygons, segments and boxes lie in the
 * region they bound. Each plane classes an item by the sign of its plane equation and accepts it
 * when the class meets its side mask; Combine then joins these answers with the required flags and
 * the minimum count. SetFrustum fills the list for a view volume. IsInside and AcceptsBox follow a
 * simpler rule: they take the positive side as inside and look at neither masks nor the minimum.
 */
#include "XJOPartitionerPlanes.h"

#include "XJOBoundingBox.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include <cmath>
#include <new>

// The plane z = 0 facing up. The side mask of 0 shares no bit with any class, so the plane accepts
// nothing until a mask is set.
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

// The near distance is tested before the old planes are dropped, because SetFrustum would refuse
// it only after the list was already empty.
bool XJPartitionerPlanes::SetFromFrustum(const XJRectF& extents, const XJMatrix4& modelview,
                                         float nearDist, float farDist)
{
    if (nearDist == 0.0f)
        return false;
    RemoveAllPlanes();
    return SetFrustum(extents.x1, extents.y1, extents.x2, extents.y2, modelview, nearDist, farDist);
}

bool XJPartitionerPlanes::SetFrustum(float x0, float y0, float x1, float y1,
                                     const XJMatrix4& modelview, float nearDist, float farDist)
{
    if (nearDist == 0.0f)
        return false;
    // The far window is the near one enlarged by similar triangles: near 1 and far 10 turn an edge
    // at 0.5 into one at 5. The eye looks along negative z, hence the minus signs at the
    // distances.
    const float k = farDist / nearDist;
    const XJVector n00(x0, y0, -nearDist), n10(x1, y0, -nearDist), n11(x1, y1, -nearDist),
        n01(x0, y1, -nearDist);
    const XJVector f00(k * x0, k * y0, -farDist), f10(k * x1, k * y0, -farDist),
        f11(k * x1, k * y1, -farDist), f01(k * x0, k * y1, -farDist);
    // Left, right, bottom, top, near, far.
    const XJVector* corners[6][3] = {{&n00, &n01, &f00}, {&n10, &f10, &n11}, {&n00, &f00, &n10},
                                     {&n01, &n11, &f01}, {&n00, &n10, &n01}, {&f00, &f01, &f10}};
    // Two opposite corners of the near window and the same two of the far one average to a point
    // between the windows, which tells the inside of each plane.
    XJVector centre = (n00 + n11 + f00 + f11) * 0.25f;
    XJMatrix4 inverse;
    const bool invertible = modelview.GetInverse(inverse);
    const int first = m_planes.GetNumItems();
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
        // The corners are in eye space, and the inverse modelview takes the planes to model space.
        // With a singular matrix they stay in eye space.
        if (invertible)
            p.TransformPlane(inverse);
        if (AddPlane(p) < 0)
        {
            // Takes back the planes added so far, so that planes held before the call remain as
            // they were.
            m_planes.SetSize(first);
            return false;
        }
    }
    // Every plane of a frustum has to accept. Planes that were in the list before the call count
    // towards this number too.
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
// The plane equation need not be normalized, since only the sign matters. The bound is so small
// that in practice just a value of zero counts as on the plane.
int PointClass(const XJPlane& plane, const XJVector& p)
{
    const float v = plane.Evaluate(p);
    if (std::fabs(v) < 1e-30f)
        return XJPartitionPlane::kOnPlane;
    return v > 0.0f ? XJPartitionPlane::kPositiveSide : XJPartitionPlane::kNegativeSide;
}

// A set of points: on the plane when any point is on it or points lie on
// both sides, else the side they share; an empty set is negative.
template <class PointAt> int SetClass(const XJPlane& plane, int count, PointAt pointAt)
{
    int seen = 0;
    for (int k = 0; k < count; ++k)
    {
        const int c = PointClass(plane, pointAt(k));
        if (c == XJPartitionPlane::kOnPlane)
            return XJPartitionPlane::kOnPlane;
        seen |= c;
    }
    if ((seen & XJPartitionPlane::kPositiveSide) && (seen & XJPartitionPlane::kNegativeSide))
        return XJPartitionPlane::kOnPlane;
    return (seen & XJPartitionPlane::kPositiveSide) ? XJPartitionPlane::kPositiveSide
                                                    : XJPartitionPlane::kNegativeSide;
}

// A plane without a normal has no direction and evaluates to d at any point; TransformPlane leaves
// such a plane alone.
bool HasNormal(const XJPlane& p)
{
    return p.a != 0.0f || p.b != 0.0f || p.c != 0.0f;
}
} // namespace XJPartitionerPlanesImpl

void XJPartitionPlane::TransformPlane(const XJMatrix4& M)
{
    if (XJPartitionerPlanesImpl::HasNormal(m_plane))
        m_plane.Transform(M);
}

bool XJPartitionPlane::AcceptsPoint(const XJVector& point) const
{
    return (XJPartitionerPlanesImpl::PointClass(m_plane, point) & m_sideMask) != 0;
}

bool XJPartitionPlane::AcceptsPoints(const XJVectorArray& points) const
{
    return (XJPartitionerPlanesImpl::SetClass(m_plane, points.GetNumItems(),
                                              [&](int k) -> const XJVector& { return points[k]; }) &
            m_sideMask) != 0;
}

bool XJPartitionPlane::AcceptsPolygon(const XJVector* positions, const int* nodeIndices,
                                      int count) const
{
    // Without this test an empty polygon would get the negative class and pass a mask that
    // includes the negative side.
    if (count < 1)
        return false;
    return (XJPartitionerPlanesImpl::SetClass(
                m_plane, count,
                [&](int k) -> const XJVector& { return positions[nodeIndices[k]]; }) &
            m_sideMask) != 0;
}

// An index out of range is ignored. The later planes are copied down one place each, so their
// indices drop by one and the order is kept.
void XJPartitionPlaneArray::RemoveAt(int i)
{
    const int n = GetNumItems();
    if (i < 0 || i >= n)
        return;
    for (int k = i; k + 1 < n; ++k)
        (*this)[k] = (*this)[k + 1];
    SetSize(n - 1);
}

// Counts the accepting planes up to the minimum, or up to all of them when it is negative. A
// required plane that refuses ends the search. A list without planes accepts nothing, and neither
// does one whose minimum exceeds the number of planes: with 6 needed and 5 present, the count
// cannot get there.
template <class ClassOf> bool XJPartitionerPlanes::Combine(ClassOf classOf) const
{
    const int n = m_planes.GetNumItems();
    const int needed = m_minAccepted < 0 ? n : m_minAccepted;
    int accepted = 0;
    for (int i = 0; i < n; ++i)
    {
        const XJPartitionPlane& plane = m_planes[i];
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

// Starts from an empty partitioner, because CopyFrom appends to whatever is there.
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

bool XJPartitionerPlanes::AcceptsPoints(const XJVectorArray& points) const
{
    return Combine([&](const XJPlane& plane) {
        return XJPartitionerPlanesImpl::SetClass(
            plane, points.GetNumItems(), [&](int k) -> const XJVector& { return points[k]; });
    });
}

bool XJPartitionerPlanes::AcceptsPolygon(const XJVector* positions, const int* nodeIndices,
                                         int count) const
{
    if (count < 1)
        return false;
    return Combine([&](const XJPlane& plane) {
        return XJPartitionerPlanesImpl::SetClass(
            plane, count, [&](int k) -> const XJVector& { return positions[nodeIndices[k]]; });
    });
}

// Applies the same rule as Combine to the whole polygon, as a cheaper first test, and only then
// asks whether one of its edges runs through the region. A polygon that surrounds the region
// without an edge entering it passes the first part and fails the second.
bool XJPartitionerPlanes::AcceptsPolygonEdges(const XJVector* positions, const int* nodeIndices,
                                              int count) const
{
    if (count < 1)
        return false;
    const int n = m_planes.GetNumItems();
    const int needed = m_minAccepted < 0 ? n : m_minAccepted;
    int accepted = 0;
    for (int i = 0; i < n; ++i)
    {
        const XJPartitionPlane& plane = m_planes[i];
        if (!plane.AcceptsPolygon(positions, nodeIndices, count))
        {
            if (plane.IsRequired())
                return false;
            continue;
        }
        if (++accepted >= needed)
        {
            // The modulo closes the outline: with 4 nodes the last edge runs from node 3 back to
            // node 0.
            for (int k = 0; k < count; ++k)
                if (AcceptsSegment(positions[nodeIndices[k]], positions[nodeIndices[(k + 1) % count]]))
                    return true;
            return false;
        }
    }
    return false;
}

// Collects points of the segment that lie in the region and stops at the second. The outputs are
// written only on success, in the order found and not along the segment: when only p2 is inside,
// q1 is p2 and q2 a crossing.
bool XJPartitionerPlanes::AcceptsSegment(const XJVector& p1, const XJVector& p2, XJVector* q1,
                                         XJVector* q2) const
{
    XJVector found[2];
    int numFound = 0;
    auto take = [&](const XJVector& p) {
        found[numFound++] = p;
        if (numFound < 2)
            return false;
        if (q1)
            *q1 = found[0];
        if (q2)
            *q2 = found[1];
        return true;
    };
    // The ends first: either one in the region is a point found.
    if (AcceptsPoint(p1))
        found[numFound++] = p1;
    if (AcceptsPoint(p2) && take(p2))
        return true;
    const int n = m_planes.GetNumItems();
    if (n == 0)
        return false;
    const int needed = m_minAccepted < 0 ? n : m_minAccepted;
    const XJVector d = p2 - p1;
    for (int i = 0; i < n; ++i)
    {
        const XJPlane& plane = m_planes[i].GetPlane();
        const float denominator = plane.a * d.x + plane.b * d.y + plane.c * d.z;
        // The segment runs parallel to the plane, or has no length, so there is no single
        // crossing.
        if (denominator == 0.0f)
            continue;
        // For the plane x = 2 and a segment from x = 0 to x = 4 the value at p1 is -2 and the
        // denominator 4, so t is 0.5 and the crossing is at x = 2.
        const float t = -plane.Evaluate(p1) / denominator;
        // Written as a negation so that a t that is not a number is skipped as well.
        if (!(t >= 0.0f && t <= 1.0f))
            continue;
        const XJVector x = p1 + d * t;
        // The crossing lies on plane i: that plane counts as accepting.
        int accepted = 0;
        bool rejected = false;
        for (int j = 0; j < n && !rejected && accepted < needed; ++j)
        {
            if (j == i || m_planes[j].AcceptsPoint(x))
                ++accepted;
            else if (m_planes[j].IsRequired())
                rejected = true;
        }
        if (!rejected && accepted >= needed && take(x))
            return true;
    }
    return false;
}

// The value is divided by the length of the normal, which makes the tolerance a true distance. For
// the plane (0,0,2,0) a point at z = -3 gives -6 / 2, so it is 3 away. Without planes the answer
// is true.
bool XJPartitionerPlanes::IsInside(const XJVector& point, float tolerance) const
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
    {
        const XJPlane& p = m_planes[i].GetPlane();
        const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (length == 0.0f)
            continue;
        const float v = p.Evaluate(point);
        if (v < 0.0f && std::fabs(v) / length > tolerance)
            return false;
    }
    return true;
}

int XJPartitionerPlanes::FindPlane(int id) const
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
        if (m_planes[i].GetID() == id)
            return i;
    return -1;
}

// The pointer leads into the list itself. Removing an earlier plane moves the others down, and the
// pointer then shows a different plane.
const XJPartitionPlane* XJPartitionerPlanes::GetPlaneByID(int id) const
{
    const int i = FindPlane(id);
    return i < 0 ? nullptr : &m_planes[i];
}

void XJPartitionerPlanes::RemovePlaneAt(int index)
{
    m_planes.RemoveAt(index);
}

// Only the first plane with the ID goes; the minimum count stays as it was.
bool XJPartitionerPlanes::RemovePlane(int id)
{
    const int i = FindPlane(id);
    if (i < 0)
        return false;
    m_planes.RemoveAt(i);
    return true;
}

// The plane (0,0,2,-4) has z >= 2 on its positive side. A distance of 1 adds 1 x 2 to d, which
// gives -2 and so z >= 1.
void XJPartitionerPlanes::OffsetPlanes(float distance)
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
    {
        XJPlane p = m_planes[i].GetPlane();
        const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (length == 0.0f)
            continue;
        // Moving the plane by -distance along its unit normal adds
        // distance x |n| to d.
        p.d += distance * length;
        m_planes[i].SetPlane(p);
    }
}

// Tests for each plane just the corner farthest along its normal: for the normal (1,-1,0) that is
// max x and min y. If even that corner is negative, the whole box is. True means only that no
// single plane excludes the box; one beyond an edge where two planes meet can still pass.
bool XJPartitionerPlanes::AcceptsBox(const XJBoundingBox& box) const
{
    for (int i = 0; i < m_planes.GetNumItems(); ++i)
    {
        const XJPlane& p = m_planes[i].GetPlane();
        const XJVector corner(p.a > 0.0f ? box.max.x : box.min.x, p.b > 0.0f ? box.max.y : box.min.y,
                              p.c > 0.0f ? box.max.z : box.min.z);
        if (p.Evaluate(corner) < 0.0f)
            return false;
    }
    return true;
}
