/*
 * Classes points against a cone as inside, on its surface or outside, and accepts an item when
 * that class shares a bit with the side mask. SetCone and Transform rebuild the base plane from
 * apex and axis; the point-list and polygon tests measure with that plane and the cached tangent.
 * AcceptsPoint works from the axis and the angle directly and is the test that honours the length.
 * With the initial side mask of 0 nothing is accepted.
 */
#include "XJOPartitionerPlanes.h"

#include "XJOTolerance.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include <cfloat>
#include <cmath>
#include <new>

XJPartitionerCone::XJPartitionerCone()
    : m_id(-1), m_apex(FLT_MAX, FLT_MAX, FLT_MAX), m_axis(FLT_MAX, FLT_MAX, FLT_MAX),
      m_length(-1.0f), m_halfAngle(FLT_MAX), m_tangent(0.0f), m_basePlane(0.0f, 0.0f, 0.0f, 0.0f),
      m_sideMask(0)
{
    SetClassName("XJPartitionerCone");
}

XJPartitionerCone::XJPartitionerCone(const XJPartitionerCone& other) : XJPartitionerCone()
{
    *this = other;
}

XJPartitionerCone& XJPartitionerCone::operator=(const XJPartitionerCone& other)
{
    m_id = other.m_id;
    m_apex = other.m_apex;
    m_axis = other.m_axis;
    m_length = other.m_length;
    m_halfAngle = other.m_halfAngle;
    m_tangent = other.m_tangent;
    m_basePlane = other.m_basePlane;
    m_sideMask = other.m_sideMask;
    return *this;
}

XJPartitionerCone::~XJPartitionerCone() = default;

// Puts the plane through the apex across the axis, with a unit normal, so that evaluating a point
// gives its distance along the axis. With apex (0,0,5) and axis (0,0,2) the plane is (0,0,1,-5),
// and the point (0,0,8) evaluates to 3. It must run again after each change of apex or axis.
void XJPartitionerCone::BuildBasePlane()
{
    XJVector n = m_axis;
    n.Normalize();
    m_basePlane.Set(n.x, n.y, n.z, -n.Dot(m_apex));
}

void XJPartitionerCone::SetCone(const XJVector& apex, const XJVector& axis, float halfAngle,
                                float length)
{
    m_apex = apex;
    m_axis = axis;
    m_halfAngle = halfAngle;
    m_length = length;
    BuildBasePlane();
    // The angle is in degrees, hence the conversion. The tangent is the cone's radius per unit of
    // height: 45 degrees gives 1.
    m_tangent = std::tan(halfAngle * 3.1415927f / 180.0f);
}

void XJPartitionerCone::GetCone(XJVector* apex, XJVector* axis, float* halfAngle,
                                float* length) const
{
    if (apex)
        *apex = m_apex;
    if (axis)
        *axis = m_axis;
    if (halfAngle)
        *halfAngle = m_halfAngle;
    if (length)
        *length = m_length;
}

// The axis is kept as it was given, at whatever length, so it is normalized here; the result is
// negative behind the apex.
float XJPartitionerCone::DistanceAlongAxis(const XJVector& point) const
{
    XJVector n = m_axis;
    n.Normalize();
    return n.Dot(point - m_apex);
}

XJPartitioner* XJPartitionerCone::Clone() const
{
    return new (std::nothrow) XJPartitionerCone(*this);
}

void XJPartitionerCone::Transform(const XJMatrix4& M)
{
    m_apex.TransformPoint(M);
    m_axis.TransformVector(M);
    BuildBasePlane();
}

namespace XJPartitionerConeImpl
{
// Pythagoras on the vector from the apex: with v = (3,0,4) and the z axis it is 25 - 16 = 9. The
// axis must have unit length. Rounding can leave a result slightly below zero, which is why
// AcceptsPoint clamps it before taking the root.
float AxisDistanceSquared(const XJVector& point, const XJVector& apex, const XJVector& unitAxis)
{
    const XJVector v = point - apex;
    const float along = v.Dot(unitAxis);
    return v.GetLengthSquared() - along * along;
}
} // namespace XJPartitionerConeImpl

bool XJPartitionerCone::AcceptsPoint(const XJVector& point) const
{
    const float h = DistanceAlongAxis(point);
    int axial;
    if (std::fabs(h) < 1e-30f)
        axial = point == m_apex ? 2 : 4;
    else if (h < 0.0f || (m_length != -1.0f && h > m_length))
        axial = 4;
    else
        axial = 1;
    if ((axial & m_sideMask) == 0)
        return false;
    XJVector n = m_axis;
    n.Normalize();
    const float distance =
        std::sqrt(std::fmax(0.0f, XJPartitionerConeImpl::AxisDistanceSquared(point, m_apex, n)));
    const float allowed = h * std::tan(m_halfAngle * 3.1415927f / 180.0f);
    if (XJFloatEqual(distance, allowed))
        return (m_sideMask & 2) != 0;
    return (m_sideMask & (distance > allowed ? 4 : 1)) != 0;
}

// Compares squares and so needs no root. At 45 degrees and height 2 the squared radius is 4: a
// squared axis distance of 1 is inside, 9 is outside. In the plane of the apex only the apex
// itself is on the surface.
int XJPartitionerCone::PointClass(const XJVector& point) const
{
    const float h = m_basePlane.Evaluate(point);
    if (h == 0.0f)
        return point == m_apex ? 2 : 4;
    if (h < 0.0f)
        return 4;
    const XJVector n(m_basePlane.a, m_basePlane.b, m_basePlane.c);
    const float d2 = XJPartitionerConeImpl::AxisDistanceSquared(point, m_apex, n);
    const float r = h * m_tangent;
    if (XJFloatEqual(d2, r * r))
        return 2;
    return d2 > r * r ? 4 : 1;
}

namespace XJPartitionerConeImpl
{
// Joins the classes of several points into one. A point on the surface settles it at once, and a
// mix such as 1 and 4 means the set crosses the surface, so it is 2 as well. An empty set leaves
// no bit and comes out as 4.
template <class ClassAt> int SetClass(int count, ClassAt classAt)
{
    int seen = 0;
    for (int k = 0; k < count; ++k)
    {
        const int c = classAt(k);
        if (c == 2)
            return 2;
        seen |= c;
    }
    if ((seen & 1) && (seen & 4))
        return 2;
    return (seen & 1) ? 1 : 4;
}
} // namespace XJPartitionerConeImpl

bool XJPartitionerCone::AcceptsPoints(const XJVectorArray& points) const
{
    return (XJPartitionerConeImpl::SetClass(points.GetNumItems(),
                                            [&](int k) { return PointClass(points[k]); }) &
            m_sideMask) != 0;
}

bool XJPartitionerCone::AcceptsPolygon(const XJVector* positions, const int* nodeIndices,
                                       int count) const
{
    return (XJPartitionerConeImpl::SetClass(
                count, [&](int k) { return PointClass(positions[nodeIndices[k]]); }) &
            m_sideMask) != 0;
}
