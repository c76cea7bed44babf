/*
 * Measures, grows and tests an axis-aligned box by comparing plain floats one axis at a time.
 * Growing uses strict comparisons, so a NaN coordinate moves no bound and a point already on a
 * bound counts as no change. Transforming the box or ranging it against a plane goes through the
 * hexahedron corner list, the nearest corner search through the face order list, while the ray,
 * distance and plane list tests read min and max directly. The queries are const and hand results
 * back through optional pointers, which may be null.
 */
#include "XJOBoundingBox.h"

#include "XJOArray.h"
#include "XJOConstants.h"
#include "XJOPlane.h"
#include "XJOVectorArrays.h"

#include <cmath>

namespace XJBoundingBoxImpl
{
// Face order corner lists; faces 0..5 face -y, +y, +z, -z, -x, +x.
const int kFaceCorners[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                              3, 7, 6, 2, 0, 4, 7, 3, 1, 2, 6, 5};

// One point into the bounds; the min and max tests are separate so that a
// single point can move both, as on an empty box.
inline bool IncludePoint(XJVector& mn, XJVector& mx, const XJVector& p)
{
    bool changed = false;
    if (p.x < mn.x)
    {
        mn.x = p.x;
        changed = true;
    }
    if (p.x > mx.x)
    {
        mx.x = p.x;
        changed = true;
    }
    if (p.y < mn.y)
    {
        mn.y = p.y;
        changed = true;
    }
    if (p.y > mx.y)
    {
        mx.y = p.y;
        changed = true;
    }
    if (p.z < mn.z)
    {
        mn.z = p.z;
        changed = true;
    }
    if (p.z > mx.z)
    {
        mx.z = p.z;
        changed = true;
    }
    return changed;
}
} // namespace XJBoundingBoxImpl

int XJBoundingBox::GetLongestAxis() const
{
    const XJVector e = GetExtent();
    if (e.x > e.y && e.x > e.z)
        return 0;
    // The >= lets y win over an equal x: extents (2, 2, 1) give 1, while (2, 1, 2) and (1, 1, 1)
    // fall through to 2.
    if (e.y >= e.x && e.y > e.z)
        return 1;
    return 2;
}

float XJBoundingBox::GetRadius() const
{
    // Squaring drops the sign of the extent, so an inverted box also yields a positive radius;
    // test IsValid first where that matters.
    const XJVector e = GetExtent();
    return 0.5f * std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
}

void XJBoundingBox::GetCorners(XJVector out[8]) const
{
    out[0].Set(min.x, min.y, min.z);
    out[1].Set(max.x, min.y, min.z);
    out[2].Set(max.x, max.y, min.z);
    out[3].Set(min.x, max.y, min.z);
    out[4].Set(min.x, min.y, max.z);
    out[5].Set(max.x, min.y, max.z);
    out[6].Set(max.x, max.y, max.z);
    out[7].Set(min.x, max.y, max.z);
}

void XJBoundingBox::GetCornersAndFaces(XJVector out[8], int* faces, XJVector* normals) const
{
    out[0].Set(min.x, min.y, max.z);
    out[1].Set(max.x, min.y, max.z);
    out[2].Set(max.x, min.y, min.z);
    out[3].Set(min.x, min.y, min.z);
    out[4].Set(min.x, max.y, max.z);
    out[5].Set(max.x, max.y, max.z);
    out[6].Set(max.x, max.y, min.z);
    out[7].Set(min.x, max.y, min.z);
    if (faces)
    {
        // Every face lists its corners counter-clockwise as seen from outside, in keeping with the
        // outward normals. The indices fit the corner order filled in above and not the one from
        // GetCorners.
        for (int i = 0; i < 24; ++i)
            faces[i] = XJBoundingBoxImpl::kFaceCorners[i];
    }
    if (normals)
    {
        // Same face order as kFaceCorners, so normals[f] belongs to faces[4 * f] up to faces[4 * f
        // + 3].
        normals[0] = XJ_VECTOR_NEG_Y_AXIS;
        normals[1] = XJ_VECTOR_Y_AXIS;
        normals[2] = XJ_VECTOR_Z_AXIS;
        normals[3] = XJ_VECTOR_NEG_Z_AXIS;
        normals[4] = XJ_VECTOR_NEG_X_AXIS;
        normals[5] = XJ_VECTOR_X_AXIS;
    }
}

float XJBoundingBox::GetNearestCorner(const XJVector& p, XJVector* corner) const
{
    XJVector c[8];
    GetCornersAndFaces(c, nullptr, nullptr);
    int best = 0;
    float bestD = XJVector::DistanceSquared(p, c[0]);
    for (int i = 1; i < 8; ++i)
    {
        const float d = XJVector::DistanceSquared(p, c[i]);
        if (d < bestD)
        {
            bestD = d;
            best = i;
        }
    }
    if (corner)
        *corner = c[best];
    return bestD;
}

bool XJBoundingBox::IsPointOnSurface(const XJVector& p) const
{
    // This test is exact, so the tolerance below works inwards only: a point a hair outside a
    // bound is already rejected here.
    if (!IsPointInside(p))
        return false;
    return XJFloatEqual(p.x, min.x) || XJFloatEqual(p.x, max.x) || XJFloatEqual(p.y, min.y) ||
           XJFloatEqual(p.y, max.y) || XJFloatEqual(p.z, min.z) || XJFloatEqual(p.z, max.z);
}

float XJBoundingBox::GetDistanceSquared(const XJVector& p, XJVector* closest) const
{
    const float pc[3] = {p.x, p.y, p.z};
    const float mn[3] = {min.x, min.y, min.z};
    const float mx[3] = {max.x, max.y, max.z};
    float q[3];
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Works from the middle c and half width h of the axis. For bounds 2 and 6 and a
        // coordinate of 9, c = 4, h = 2 and m = 5, so the excess of 3 adds 9 to the sum and q
        // becomes 6. A coordinate between the bounds adds nothing and is its own nearest value.
        const float c = mn[i] + (mx[i] - mn[i]) * 0.5f;
        const float h = (mx[i] - mn[i]) * 0.5f;
        const float m = pc[i] - c;
        if (m < -h)
        {
            sum += (m + h) * (m + h);
            q[i] = c - h;
        }
        else if (m > h)
        {
            sum += (m - h) * (m - h);
            q[i] = c + h;
        }
        else
            q[i] = pc[i];
    }
    if (closest)
        closest->Set(q[0], q[1], q[2]);
    return sum;
}

float XJBoundingBox::GetDistance(const XJVector& p, XJVector* closest) const
{
    return std::sqrt(GetDistanceSquared(p, closest));
}

bool XJBoundingBox::Include(const XJBoundingBox& box)
{
    bool changed = false;
    if (box.min.x < min.x)
    {
        min.x = box.min.x;
        changed = true;
    }
    if (box.min.y < min.y)
    {
        min.y = box.min.y;
        changed = true;
    }
    if (box.min.z < min.z)
    {
        min.z = box.min.z;
        changed = true;
    }
    if (box.max.x > max.x)
    {
        max.x = box.max.x;
        changed = true;
    }
    if (box.max.y > max.y)
    {
        max.y = box.max.y;
        changed = true;
    }
    if (box.max.z > max.z)
    {
        max.z = box.max.z;
        changed = true;
    }
    return changed;
}

bool XJBoundingBox::IncludePoints(const XJVectorArray& points)
{
    return IncludePoints(points.GetData(), points.GetNumItems());
}

bool XJBoundingBox::IncludePoints(const XJVector* points, int count)
{
    if (!points)
        return false;
    // Bounds in locals, each taken as "p < bound ? p : bound", which is the
    // point-by-point test without its branches (NaN and signed zeros leave a
    // bound as that test does). A bound only ever moves strictly outwards, so
    // the box changed exactly when a bound ends beyond where it began.
    float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
    for (int i = 0; i < count; ++i)
    {
        const XJVector& p = points[i];
        x0 = p.x < x0 ? p.x : x0;
        x1 = p.x > x1 ? p.x : x1;
        y0 = p.y < y0 ? p.y : y0;
        y1 = p.y > y1 ? p.y : y1;
        z0 = p.z < z0 ? p.z : z0;
        z1 = p.z > z1 ? p.z : z1;
    }
    // Has to come before the two Set calls, which overwrite the bounds it compares with. A count
    // of zero or less skips the loop, so the old values are written back and the result is false.
    const bool changed =
        x0 < min.x || y0 < min.y || z0 < min.z || x1 > max.x || y1 > max.y || z1 > max.z;
    min.Set(x0, y0, z0);
    max.Set(x1, y1, z1);
    return changed;
}

bool XJBoundingBox::IncludeIndexedPoints(const XJVectorArray& points, const XJIntArray& indices)
{
    const XJVector* p = points.GetData();
    const int* idx = indices.GetData();
    const int n = points.GetNumItems();
    const int count = indices.GetNumItems();
    if (!p || !idx)
        return false;
    // The |= below evaluates its right side each time, so later points still grow the box once
    // changed is true; a short-circuiting || would skip them.
    bool changed = false;
    for (int i = 0; i < count; ++i)
    {
        const int k = idx[i];
        if (k >= 0 && k < n)
            changed |= XJBoundingBoxImpl::IncludePoint(min, max, p[k]);
    }
    return changed;
}

bool XJBoundingBox::IncludeIndexedPoints(const XJVector* points, const int* indices, int count)
{
    if (!points || !indices)
        return false;
    bool changed = false;
    for (int i = 0; i < count; ++i)
        changed |= XJBoundingBoxImpl::IncludePoint(min, max, points[indices[i]]);
    return changed;
}

void XJBoundingBox::Scale(float fx, float fy, float fz)
{
    // The extent is read once, before either bound moves, so both sides grow equally about the
    // centre. An extent of 4 with a factor of 0.25 grows by 1 on each side to 6; a factor of -0.5
    // shrinks the axis to its middle.
    const XJVector e = GetExtent();
    const XJVector g(fx * e.x, fy * e.y, fz * e.z);
    min -= g;
    max += g;
}

void XJBoundingBox::Transform(const XJMatrix4& m)
{
    if (!IsValid())
        return;
    // All eight corners are needed, since a rotation can make any of them the extreme one. The new
    // box encloses the turned one loosely: a unit square turned by 45 degrees gets sides of about
    // 1.414, so boxes transformed step by step can grow more than with one combined matrix.
    XJVector c[8];
    GetCorners(c);
    XJVector mn(1e30f, 1e30f, 1e30f);
    XJVector mx(-1e30f, -1e30f, -1e30f);
    for (XJVector& p : c)
    {
        p.TransformPoint(m);
        XJBoundingBoxImpl::IncludePoint(mn, mx, p);
    }
    min = mn;
    max = mx;
    dirty = 1;
}

// For an origin outside, finds the one face plane through which the ray could enter and checks
// that the point there lies within the other two axes. The outputs are written only on a hit. With
// bounds 0 to 1, origin (-1, 0.5, 0.5) and direction (2, 0, 0), the x plane gives t = 0.5 and the
// hit (0, 0.5, 0.5).
bool XJBoundingBox::IntersectRay(const XJVector& origin, const XJVector& dir, float* t,
                                 XJVector* hit) const
{
    enum
    {
        kLeft,
        kRight,
        kMiddle
    };
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float mn[3] = {min.x, min.y, min.z};
    const float mx[3] = {max.x, max.y, max.z};
    int side[3];
    float candidate[3] = {0.0f, 0.0f, 0.0f};
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        if (o[i] < mn[i])
        {
            side[i] = kLeft;
            candidate[i] = mn[i];
            inside = false;
        }
        else if (o[i] > mx[i])
        {
            side[i] = kRight;
            candidate[i] = mx[i];
            inside = false;
        }
        else
            side[i] = kMiddle;
    }
    if (inside)
    {
        if (hit)
            *hit = origin;
        if (t)
            *t = 0.0f;
        return true;
    }

    float tt[3];
    // -1 marks an axis without a usable plane: the origin lies between its bounds, or the ray runs
    // parallel to it. A plane behind the origin comes out negative as well.
    for (int i = 0; i < 3; ++i)
        tt[i] = (side[i] != kMiddle && d[i] != 0.0f) ? (candidate[i] - o[i]) / d[i] : -1.0f;

    // The ray is within all three slabs only after crossing the last of its entry planes, so the
    // largest value decides. If even that is negative, nothing lies ahead.
    int plane = 0;
    if (tt[1] > tt[plane])
        plane = 1;
    if (tt[2] > tt[plane])
        plane = 2;
    const float tw = tt[plane];
    if (tw < 0.0f)
        return false;

    float h[3];
    for (int i = 0; i < 3; ++i)
    {
        // The plane's own coordinate is copied rather than computed, so rounding cannot push the
        // hit off the face.
        if (i == plane)
            h[i] = candidate[i];
        else
        {
            // This also rejects an axis on which the origin is outside and the ray runs parallel
            // or away, because the point then stays beyond the bound.
            h[i] = o[i] + tw * d[i];
            if (h[i] < mn[i] || h[i] > mx[i])
                return false;
        }
    }
    if (hit)
        hit->Set(h[0], h[1], h[2]);
    if (t)
        *t = tw;
    return true;
}

int XJBoundingBox::TestPlanes(const float planes[][4], int n, bool countCut) const
{
    if (!planes)
        return 1;
    bool cut = false;
    for (int i = n - 1; i >= 0; --i)
    {
        const float* p = planes[i];
        // Picks the corner farthest along the normal; if that one is negative, so are the other
        // seven. A corner exactly on the plane does not count as negative.
        const float px = p[0] > 0.0f ? max.x : min.x;
        const float py = p[1] > 0.0f ? max.y : min.y;
        const float pz = p[2] > 0.0f ? max.z : min.z;
        if (p[0] * px + p[1] * py + p[2] * pz - p[3] < 0.0f)
            return -1;
        if (countCut)
        {
            // The opposite corner, farthest against the normal. For bounds 0 to 1 and the plane
            // (1, 0, 0, 0.5) the far corner gives 0.5 and this one -0.5, so the plane cuts the
            // box.
            const float nx = p[0] > 0.0f ? min.x : max.x;
            const float ny = p[1] > 0.0f ? min.y : max.y;
            const float nz = p[2] > 0.0f ? min.z : max.z;
            if (p[0] * nx + p[1] * ny + p[2] * nz - p[3] < 0.0f)
                cut = true;
        }
    }
    // A cut found earlier does not stop the loop, since a later plane may still return -1. Planes
    // are judged singly, so a box outside their common region but not wholly behind one plane is
    // not reported as -1.
    return cut ? 0 : 1;
}

XJFloatRange XJBoundingBox::GetPlaneDistanceRange(const XJPlane& plane) const
{
    XJFloatRange range;
    if (!IsValid())
        return range;
    // Distance to a plane is linear in position, so its extremes over the box fall on corners.
    XJVector c[8];
    GetCorners(c);
    for (const XJVector& p : c)
        range.Add(plane.GetDistance(p));
    return range;
}
