/*
 * Answers geometric queries on rays, lines, polygons, spheres and cylinders, along with normals,
 * areas, volumes and nearest-element searches. Polygon hits are built in layers: a fan of
 * triangles, a line-plane intersection for each, then a crossing test in two dimensions. The
 * cylinder test first finds the range of ray parameters inside the infinite cylinder, then narrows
 * it with the two cap planes. Ray parameters count multiples of the direction as passed, which
 * need not be of unit length. Results go to caller-supplied pointers, and the functions differ in
 * which of these may be null and what is written on failure.
 */
#include "XJORayTests.h"

#include "XJOCurves.h"
#include "XJOPlane.h"
#include "XJOVectorArrays.h"

#include <cmath>

namespace XJRayTestsImpl
{
inline float Component(const XJVector& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Crossing-number test in the plane of the two axes that follow the
// normal's dominant one. Fetch(i) gives vertex i.
template <class Fetch>
bool CrossingTest(const XJVector& normal, int count, const XJVector& point, Fetch fetch)
{
    if (count < 1)
        return false;
    // Dropping the dominant axis gives the projection with the largest area, so the polygon does
    // not collapse to a line. The sign of the normal and the winding do not affect the result.
    const int k = normal.GetMaxAbsComponentIndex();
    const int X = (k + 1) % 3;
    const int Y = (k + 2) % 3;
    const float px = Component(point, X);
    const float py = Component(point, Y);

    // Starting from the last vertex makes the first pass handle the closing edge.
    const XJVector last = fetch(count - 1);
    float ax = Component(last, X);
    float ay = Component(last, Y);
    bool inside = false;
    for (int i = 0; i < count; ++i)
    {
        const XJVector b = fetch(i);
        const float bx = Component(b, X);
        const float by = Component(b, Y);
        // The half-open test counts a vertex exactly at the point's height on one side only, so a
        // ray through a shared vertex is not counted twice by a passing outline.
        const bool aAbove = ay >= py;
        const bool bAbove = by >= py;
        if (aAbove != bAbove)
        {
            const bool aRight = ax >= px;
            const bool bRight = bx >= px;
            // When both ends lie on the same side no division is needed. For the square (0,0),
            // (2,0), (2,2), (0,2) and the point (1,1), the left edge is skipped and the right edge
            // toggles once, so the point is inside.
            if (aRight == bRight)
            {
                if (aRight)
                    inside = !inside;
            }
            // ay != by here, since exactly one of them is >= py.
            else if (bx - (by - py) * (ax - bx) / (ay - by) >= px)
                inside = !inside;
        }
        ax = bx;
        ay = by;
    }
    return inside;
}

inline double Dot(double ax, double ay, double az, double bx, double by, double bz)
{
    return ax * bx + ay * by + az * bz;
}
} // namespace XJRayTestsImpl

// ---------------------------------------------------------------------------

bool XJIntersectLinePlane(const XJVector& normal, const XJVector& planePoint,
                          const XJVector& origin, const XJVector& dir, XJVector* hit, float* t)
{
    // The normal need not be of unit length, as its scale cancels in the quotient. Normal (0,0,2),
    // plane height 3, origin height 1 and direction (0,0,1) give (6 - 2) / 2 = 2. Negative
    // parameters are accepted, so callers that want a ray test the sign themselves.
    const float g = normal.Dot(dir);
    // g is a float, whose smallest non-zero size is about 1.4e-45, so this rejects just an exact
    // zero.
    if (std::fabs(double(g)) < 1e-60)
        return false;
    const double tt = (double(normal.Dot(planePoint)) - double(normal.Dot(origin))) / double(g);
    if (hit)
        hit->Set(float(origin.x + dir.x * tt), float(origin.y + dir.y * tt),
                 float(origin.z + dir.z * tt));
    if (t)
        *t = float(tt);
    return true;
}

bool XJIsSamePlane(const XJVector& pointA, const XJVector& normalA, const XJVector& pointB,
                   const XJVector& normalB)
{
    // The offset is not divided by the length of normalB, so the tolerance on the distance scales
    // with that length.
    return XJIsZero(normalB.Dot(pointA - pointB)) && normalA.IsParallel(normalB);
}

bool XJPickPolygonEdge(const XJVector& origin, const XJVector& dir, const XJVector& viewDir,
                       const int* indices, int count, const XJVector* points,
                       XJVector* edgePoint, int* from, int* to)
{
    if (count <= 0 || !indices || !points || !edgePoint || !from || !to)
        return false;
    // Of the edges that qualify, the one with the largest t wins. The outputs are written only
    // when an edge is accepted.
    float best = -1.0f;
    bool found = false;
    for (int k = 0; k < count; ++k)
    {
        const int kn = (k + 1 == count) ? 0 : k + 1;
        const XJVector& p = points[indices[k]];
        const XJVector& q = points[indices[kn]];
        const XJVector e = q - p;
        // A zero edge gives a zero normal, which the plane test rejects.
        XJVector n = e.Cross(viewDir);
        n.Normalize();
        XJVector h;
        float t;
        if (!XJIntersectLinePlane(n, p, origin, dir, &h, &t))
            continue;
        const float along = (h - p).Dot(e);
        // The two products place the foot of h between p and q, ends included, without a division.
        if (along >= 0.0f && (h - q).Dot(p - q) >= 0.0f && t > 0.0f && t > best)
        {
            best = t;
            // Dividing by the squared length drops h onto the edge. With e = (4,0,0) and h - p =
            // (2,0,5), along is 8 and ee is 16, so the point is p + (2,0,0). The from and to
            // outputs are positions in indices, not point numbers.
            const float ee = e.Dot(e);
            *edgePoint = ee > 0.0f ? p + e * (along / ee) : p;
            *from = k;
            *to = kn;
            found = true;
        }
    }
    return found;
}

bool XJPointInPolygon(const XJVector& normal, const float* coords, int count,
                      const XJVector& point)
{
    if (!coords)
        return false;
    return XJRayTestsImpl::CrossingTest(normal, count, point, [coords](int i) {
        return XJVector(coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]);
    });
}

bool XJPointInPolygon(const XJVector& normal, const XJVector* vertices, int count,
                      const XJVector& point)
{
    if (!vertices)
        return false;
    return XJRayTestsImpl::CrossingTest(normal, count, point,
                                        [vertices](int i) { return vertices[i]; });
}

bool XJPointInIndexedPolygon(const XJVector& normal, const XJVector* points, const int* indices,
                             int count, const XJVector& point)
{
    if (!points || !indices)
        return false;
    return XJRayTestsImpl::CrossingTest(normal, count, point,
                                        [points, indices](int i) { return points[indices[i]]; });
}

bool XJIsPointOnSegment(const XJVector& p0, const XJVector& p1, const XJVector& q)
{
    // The ends are checked first because the interior test below excludes them, and because a
    // segment of zero length can match only here.
    if (q.IsEqual(p0) || q.IsEqual(p1))
        return true;
    const XJVector d = p1 - p0;
    if (d.IsZero(true))
        return false;
    const XJVector w = q - p0;
    if (!w.IsParallel(d))
        return false;
    // w is parallel to d, so one component is enough for the ratio; a near-zero one is passed over
    // to avoid dividing by it. From (0,0,0) to (0,4,0), the point (0,1,0) skips x and gets r =
    // 1/4.
    float r;
    if (!XJIsZero(d.x))
        r = w.x / d.x;
    else if (!XJIsZero(d.y))
        r = w.y / d.y;
    else if (!XJIsZero(d.z))
        r = w.z / d.z;
    else
        return false;
    return r > 0.0f && r < 1.0f;
}

bool XJIntersectRayTriangle(const XJVector tri[3], const XJVector& normal, const XJVector& origin,
                            const XJVector& dir, XJVector* hit, float* t)
{
    if (!tri || !hit || !t)
        return false;
    XJVector h;
    float tt;
    if (!XJIntersectLinePlane(normal, tri[0], origin, dir, &h, &tt))
        return false;
    // Hits behind the origin are dropped, while an origin lying on the plane counts with t = 0.
    // The outputs are written only after both tests pass.
    if (tt < 0.0f || !XJPointInPolygon(normal, tri, 3, h))
        return false;
    *hit = h;
    *t = tt;
    return true;
}

bool XJIntersectRayIndexedTriangle(const XJVector* points, const int idx[3],
                                   const XJVector& normal, const XJVector& origin,
                                   const XJVector& dir, XJVector* hit, float* t)
{
    if (!points || !idx || !hit || !t)
        return false;
    XJVector h;
    float tt;
    if (!XJIntersectLinePlane(normal, points[idx[0]], origin, dir, &h, &tt))
        return false;
    if (tt < 0.0f || !XJPointInIndexedPolygon(normal, points, idx, 3, h))
        return false;
    *hit = h;
    *t = tt;
    return true;
}

bool XJIntersectRayPolygon(const XJVector* points, int count, const XJVector& origin,
                           const XJVector& dir, XJVector* hit, float* t)
{
    if (!points || count < 3)
        return false;
    XJVector h;
    float tt;
    // The fan shares points[0]: five points give (0,1,2), (0,2,3) and (0,3,4). The first triangle
    // hit ends the search, so for a polygon that is not flat this need not be the nearest hit.
    for (int i = 1; i + 1 < count; ++i)
    {
        XJVector n;
        // Triangles without area are skipped. The normal stays unnormalised because neither the
        // plane test nor the crossing test needs unit length.
        if (!XJTriangleNormal(points[0], points[i], points[i + 1], &n, false))
            continue;
        const XJVector tri[3] = {points[0], points[i], points[i + 1]};
        if (XJIntersectRayTriangle(tri, n, origin, dir, &h, &tt))
        {
            if (hit)
                *hit = h;
            if (t)
                *t = tt;
            return true;
        }
    }
    return false;
}

bool XJIntersectRayIndexedPolygon(const XJVector* points, const int* indices, int count,
                                  const XJVector& origin, const XJVector& dir, XJVector* hit,
                                  float* t)
{
    if (!points || !indices || count < 3)
        return false;
    XJVector h;
    float tt;
    for (int i = 1; i + 1 < count; ++i)
    {
        // The fan is formed from point numbers, so the triangle test reads the shared point array
        // directly.
        const int idx[3] = {indices[0], indices[i], indices[i + 1]};
        XJVector n;
        if (!XJTriangleNormal(idx, points, &n, false))
            continue;
        if (XJIntersectRayIndexedTriangle(points, idx, n, origin, dir, &h, &tt))
        {
            if (hit)
                *hit = h;
            if (t)
                *t = tt;
            return true;
        }
    }
    return false;
}

bool XJIntersectRayDisc(const XJVector& centre, const XJVector& normal, const XJVector& origin,
                        const XJVector& dir, XJVector* hit, float* t, float radius)
{
    XJVector h;
    float tt;
    if (!XJIntersectLinePlane(normal, centre, origin, dir, &h, &tt))
        return false;
    // t is written as soon as the plane is met, even if the disc is then missed; hit is written
    // only on success.
    if (t)
        *t = tt;
    // Comparing squares avoids a root, and a point on the rim counts as a hit.
    if (XJVector::DistanceSquared(h, centre) > radius * radius)
        return false;
    if (hit)
        *hit = h;
    return true;
}

bool XJIntersectRaySphere(const XJVector& centre, const XJVector& origin, const XJVector& dir,
                          XJVector* hit, float* t, float radius, float radiusGrowth)
{
    XJVector n = dir;
    n.Normalize();
    const XJVector D = centre - origin;
    const float f = D.GetLengthSquared();
    float r = radius;
    // The growth widens the sphere in proportion to the distance from the origin to its centre.
    if (radiusGrowth > 0.0f)
        r = radius + radiusGrowth * std::sqrt(f);
    // o is the distance along the ray to the point closest to the centre, and f - o² is the
    // squared distance between centre and line, so disc is the squared half chord. Centre
    // (0,0,10), radius 3 and direction (0,0,2) from zero give o = 10 and disc = 9.
    const float o = D.Dot(n);
    const float disc = r * r - (f - o * o);
    if (disc < 0.0f)
        return false;
    if (hit || t)
    {
        // This is the entry point, in length units. In the example above s is 7, and dividing by
        // the direction's length 2 gives t = 3.5. It is negative when the origin is inside the
        // sphere.
        const float s = o - std::sqrt(disc);
        if (hit)
            *hit = origin + n * s;
        if (t)
        {
            const float len = dir.GetLength();
            *t = len != 0.0f ? s / len : s;
        }
    }
    return true;
}

int XJIntersectLineSphere(const XJVector& p0, const XJVector& p1, const XJVector& centre,
                          XJVectorArray* points, float radius)
{
    if (!points)
        return 0;
    points->Remove(0, -1);
    const XJVector d = p1 - p0;
    const float a = XJSignedSquare(false, d.x) + XJSignedSquare(false, d.y) +
                    XJSignedSquare(false, d.z);
    // Coincident end points define no line.
    if (a == 0.0f)
        return 0;
    // Substituting p0 + mu d into the sphere equation gives a mu² + b mu + c = 0. From (-2,0,0) to
    // (2,0,0) with a unit sphere at zero, a = 16, b = -16, c = 3 and disc = 64, so mu is 0.75 and
    // 0.25.
    const float b = 2.0f * d.Dot(p0 - centre);
    const float c = XJSignedSquare(false, centre.x) + XJSignedSquare(false, centre.y) +
                    XJSignedSquare(false, centre.z) + XJSignedSquare(false, p0.x) +
                    XJSignedSquare(false, p0.y) + XJSignedSquare(false, p0.z) -
                    2.0f * centre.Dot(p0) - XJSignedSquare(false, radius);
    const float disc = XJSignedSquare(false, b) - 4.0f * a * c;
    if (disc < 0.0f)
        return 0;
    // A tangent line adds one point, so the return value matches the number of points stored.
    if (disc == 0.0f)
    {
        const float mu = -b / (2.0f * a);
        points->SetGrow(points->GetNumItems(), p0 + d * mu);
        return 1;
    }
    const double root = std::sqrt(double(disc));
    const float mu1 = float((-double(b) + root) / (2.0 * double(a)));
    const float mu2 = float((-double(b) - root) / (2.0 * double(a)));
    // The larger parameter is stored first when a is positive. Neither is limited to 0..1, so
    // points beyond p0 and p1 are kept.
    points->SetGrow(points->GetNumItems(), p0 + d * mu1);
    points->SetGrow(points->GetNumItems(), p0 + d * mu2);
    return 2;
}

bool XJClosestPointsOfLines(const XJVector& p1, const XJVector& p2, const XJVector& q,
                            const XJVector& qDir, XJVector* c1, XJVector* c2, float* s,
                            float* u)
{
    using XJRayTestsImpl::Dot;
    if (!c1 || !c2)
        return false;
    const XJVector d1 = p2 - p1;
    const float tiny = 1e-30f;
    // Components are compared instead of a squared length, which could underflow to zero in float
    // for a short but usable direction.
    if (std::fabs(qDir.x) < tiny && std::fabs(qDir.y) < tiny && std::fabs(qDir.z) < tiny)
        return false;
    if (std::fabs(d1.x) < tiny && std::fabs(d1.y) < tiny && std::fabs(d1.z) < tiny)
        return false;

    const double dx = d1.x, dy = d1.y, dz = d1.z;
    const double qx = qDir.x, qy = qDir.y, qz = qDir.z;
    const double m = Dot(qx, qy, qz, qx, qy, qz);
    const double o = Dot(dx, dy, dz, qx, qy, qz);
    // This equals the squared lengths multiplied together and by the squared sine of the angle
    // between the lines, so it vanishes for parallel ones. The threshold is absolute and thus
    // depends on the lengths passed in.
    const double den = Dot(dx, dy, dz, dx, dy, dz) * m - o * o;
    if (std::fabs(den) < double(tiny))
        return false;
    const double wx = double(p1.x) - q.x, wy = double(p1.y) - q.y, wz = double(p1.z) - q.z;
    const double qw = Dot(qx, qy, qz, wx, wy, wz);
    const double dw = Dot(dx, dy, dz, wx, wy, wz);
    // The connecting segment has to be perpendicular to both lines; solving that gives ss, and uu
    // is then the foot of c1 on the second line. For (0,0,0) to (2,0,0) against q = (1,1,-5) along
    // z, ss is 0.5 and uu is 5.
    const double ss = (qw * o - dw * m) / den;
    const double uu = (o * ss + qw) / m;
    c1->Set(float(p1.x + dx * ss), float(p1.y + dy * ss), float(p1.z + dz * ss));
    c2->Set(float(q.x + qx * uu), float(q.y + qy * uu), float(q.z + qz * uu));
    if (s)
        *s = float(ss);
    if (u)
        *u = float(uu);
    return true;
}

bool XJClosestPointsOfLinesThroughPoints(const XJVector& p1, const XJVector& p2,
                                         const XJVector& q1, const XJVector& q2, XJVector* c1,
                                         XJVector* c2, float* s, float* u)
{
    return XJClosestPointsOfLines(p1, p2, q1, q2 - q1, c1, c2, s, u);
}

bool XJPickSegment(const XJVector& a, const XJVector& b, const XJVector& origin,
                   const XJVector& dir, XJVector* hit, float* t, float tolerance,
                   float toleranceGrowth)
{
    if (!t)
        return false;
    XJVector c1, c2;
    float s, u;
    if (!XJClosestPointsOfLines(a, b, origin, dir, &c1, &c2, &s, &u))
        return false;
    // The closest points belong to infinite lines, so a nearest spot beyond either end is refused
    // instead of being moved to that end.
    if (s < 0.0f || s > 1.0f)
        return false;
    // In double: a direction accepted above may still square to 0 in float.
    const double len = std::sqrt(XJRayTestsImpl::Dot(dir.x, dir.y, dir.z, dir.x, dir.y, dir.z));
    float tol = tolerance;
    // len * u is the distance travelled along the ray: tolerance 0.1 with growth 0.01 at distance
    // 50 allows 0.6.
    if (toleranceGrowth > 0.0f)
        tol = tolerance + float(len) * u * toleranceGrowth;
    // Written as a negation so that a NaN distance or tolerance is refused.
    if (!(XJVector::Distance(c1, c2) < tol))
        return false;
    // hit stays on the segment, while t is brought forward by the tolerance. With tol = 0.6 and a
    // direction of length 2, t is 0.3 below u, so origin + dir * t is not the hit point.
    if (hit)
        *hit = c1;
    *t = float(u - tol / len);
    return true;
}

bool XJIntersectRayInfiniteCylinder(const XJVector& origin, const XJVector& dir,
                                    const XJVector& axisPoint, const XJVector& axisDir,
                                    float* tIn, float* tOut, float radius)
{
    const XJVector RC = origin - axisPoint;
    XJVector n = dir.Cross(axisDir);
    const float ln = n.GetLength();
    // A ray parallel to the axis is inside for its whole length or not at all, so the range is
    // made practically endless and left for the caps to cut. Removing the axial part of RC this
    // way needs a unit axisDir.
    if (ln == 0.0f)
    {
        const XJVector D = RC - axisDir * RC.Dot(axisDir);
        if (tIn)
            *tIn = -1e30f;
        if (tOut)
            *tOut = 1e30f;
        return D.GetLength() <= radius;
    }
    n /= ln;
    // n is perpendicular to both lines, so this is the shortest distance between ray and axis.
    const float d = std::fabs(RC.Dot(n));
    if (d > radius)
        return false;
    // The parameter of closest approach; the entry and exit lie symmetrically around it. From
    // (-5,0,0) along x towards a z axis of radius 2, t is 5 and s is 2, so the range is 3 to 7.
    const float t = -RC.Cross(axisDir).Dot(n) / ln;
    XJVector O = n.Cross(axisDir);
    O.Normalize();
    // Zero only for a degenerate axis.
    const float dO = dir.Dot(O);
    if (dO == 0.0f)
        return false;
    // The check of d against radius above keeps the root's argument from going negative. Dividing
    // by dO turns the half chord into ray parameters.
    const float s =
        std::fabs(float(std::sqrt(double(radius) * radius - double(d) * d)) / dO);
    if (tIn)
        *tIn = t - s;
    if (tOut)
        *tOut = t + s;
    return true;
}

bool XJClipRayByCaps(const XJVector& origin, const XJVector& dir, const XJPlane& bottom,
                     const XJPlane& top, float* tIn, float* tOut, float in, float out,
                     int* surfIn, int* surfOut)
{
    // Zero means the range still ends on the curved side; 1 stands for the bottom cap and 2 for
    // the top.
    int sIn = 0, sOut = 0;
    for (int cap = 1; cap <= 2; ++cap)
    {
        const XJPlane& P = cap == 1 ? bottom : top;
        // The cap normals have to point outwards, so a positive dc means the ray is leaving
        // through this cap and a negative one that it is entering.
        const float dc = P.a * dir.x + P.b * dir.y + P.c * dir.z;
        const float dw = P.Evaluate(origin);
        if (dc == 0.0f)
        {
            // Parallel to the cap: outside it means no hit at all.
            if (dw >= 0.0f)
                return false;
            continue;
        }
        const float t = -dw / dc;
        if (dc >= 0.0f)
        {
            // An exit cap can only lower out. If it is passed before in, the rest of the range
            // lies outside and there is no hit.
            if (in < t && t < out)
            {
                out = t;
                sOut = cap;
            }
            if (t < in)
                return false;
        }
        else
        {
            // An entry cap can only raise in. The range narrowed by the bottom cap carries over to
            // the top one.
            if (in < t && t < out)
            {
                in = t;
                sIn = cap;
            }
            if (t > out)
                return false;
        }
    }
    // The early returns above leave these outputs untouched.
    if (tIn)
        *tIn = in;
    if (tOut)
        *tOut = out;
    if (surfIn)
        *surfIn = sIn;
    if (surfOut)
        *surfOut = sOut;
    return in < out;
}

bool XJIntersectRayCylinder(const XJVector& base, const XJVector& top, const XJVector& origin,
                            const XJVector& dir, XJVector* hit, float* t, float radius)
{
    XJVector axis = top - base;
    axis.Normalize();
    float in = 1e30f, out = 1e30f;
    if (!XJIntersectRayInfiniteCylinder(origin, dir, base, axis, &in, &out, radius))
        return false;
    // Each plane evaluates negative between the caps. For base (0,0,0), top (0,0,10) and a ray
    // from (0,0,20) along -z, the bottom cap sets the exit to 20 and the top cap the entry to 10,
    // so the hit is at height 10.
    const XJPlane bottomCap(-axis.x, -axis.y, -axis.z, axis.Dot(base));
    const XJPlane topCap(axis.x, axis.y, axis.z, -axis.Dot(top));
    float tIn = in, tOut = out;
    if (!XJClipRayByCaps(origin, dir, bottomCap, topCap, &tIn, &tOut, in, out, nullptr, nullptr))
        return false;
    // This is the entry parameter, which is negative when the origin is inside the cylinder.
    if (t)
        *t = tIn;
    if (hit)
        *hit = origin + dir * tIn;
    return true;
}

float XJPolygonArea(const int* indices, int count, const XJVector* points,
                    const XJVector& unitNormal)
{
    if (!indices || !points || count < 1)
        return 0.0f;
    // The cross products of successive corners add up to twice the area vector, wherever the
    // coordinate origin lies. A square of side 2 with a corner at zero gives 0 + 4 + 4 + 0 = 8,
    // hence 4.
    XJVector S(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const XJVector& a = points[indices[i]];
        const XJVector& b = points[indices[i + 1 == count ? 0 : i + 1]];
        S += a.Cross(b);
    }
    // The absolute value removes the effect of winding; a normal that is not of unit length would
    // scale the area.
    return std::fabs(S.Dot(unitNormal)) * 0.5f;
}

float XJHexahedronVolume(const XJVector& p0, const XJVector& p1, const XJVector& p2,
                         const XJVector& p3, const XJVector& p4, const XJVector& p5,
                         const XJVector& p6, const XJVector& p7)
{
    // The corners p0 to p3 go round one face and p4 to p7 lie opposite them in the same order,
    // which makes these the four space diagonals.
    const XJVector D1 = p6 - p0;
    const XJVector D2 = p5 - p3;
    const XJVector D3 = p7 - p1;
    const XJVector D4 = p4 - p2;
    // S, T and U are each four times a mean edge vector, which is why the product is divided by
    // 64. A unit cube gives (0,0,4), (4,0,0) and (0,4,0), so 64 / 64 = 1. The result is exact for
    // parallelepipeds and an estimate for warped shapes.
    const XJVector S = D1 + D2 + D3 + D4;
    const XJVector T = D1 + D2 - D3 - D4;
    const XJVector U = D1 - D2 + D3 - D4;
    return std::fabs(U.Dot(S.Cross(T))) / 64.0f;
}

void XJCentroidOfIndexedPoints(const int* indices, int count, const XJVector* points,
                               XJVector* centroid, const int* map)
{
    if (!indices || !points || !centroid || count < 1)
        return;
    // This is the mean of the listed points, so an index that appears twice counts twice. With a
    // map, each index is translated through it before the point is read.
    XJVector sum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
        sum += map ? points[map[indices[i]]] : points[indices[i]];
    *centroid = sum / float(count);
}

bool XJGetBoundingSphere(const XJVectorArray& points, XJVector* centre, float* radius)
{
    if (centre)
        centre->Set(0.0f, 0.0f, 0.0f);
    if (radius)
        *radius = 0.0f;
    const int n = points.GetNumItems();
    const XJVector* p = points.GetData();
    if (n < 1 || !p)
        return false;

    // The compared component starts beyond ordinary coordinates, so the first point replaces all
    // six extremes.
    XJVector xMin(1e30f, 0.0f, 0.0f), xMax(-1e30f, 0.0f, 0.0f);
    XJVector yMin(0.0f, 1e30f, 0.0f), yMax(0.0f, -1e30f, 0.0f);
    XJVector zMin(0.0f, 0.0f, 1e30f), zMax(0.0f, 0.0f, -1e30f);
    for (int i = 0; i < n; ++i)
    {
        const XJVector& q = p[i];
        if (q.x < xMin.x)
            xMin = q;
        if (q.x > xMax.x)
            xMax = q;
        if (q.y < yMin.y)
            yMin = q;
        if (q.y > yMax.y)
            yMax = q;
        if (q.z < zMin.z)
            zMin = q;
        if (q.z > zMax.z)
            zMax = q;
    }
    // The starting sphere has the farthest apart of the three extreme pairs as its diameter, which
    // leaves less growing for the pass below.
    const XJVector* a = &xMin;
    const XJVector* b = &xMax;
    float span = XJVector::DistanceSquared(xMin, xMax);
    const float ySpan = XJVector::DistanceSquared(yMin, yMax);
    if (ySpan > span)
    {
        span = ySpan;
        a = &yMin;
        b = &yMax;
    }
    if (XJVector::DistanceSquared(zMin, zMax) > span)
    {
        a = &zMin;
        b = &zMax;
    }

    double cx = (double(a->x) + b->x) * 0.5;
    double cy = (double(a->y) + b->y) * 0.5;
    double cz = (double(a->z) + b->z) * 0.5;
    const double ex = double(b->x) - a->x, ey = double(b->y) - a->y, ez = double(b->z) - a->z;
    double r = std::sqrt(ex * ex + ey * ey + ez * ez) * 0.5;

    // Each point outside enlarges the sphere just enough to take it in while keeping the old
    // sphere inside. The result depends on the point order and need not be the smallest sphere.
    for (int i = 0; i < n; ++i)
    {
        const double px = p[i].x, py = p[i].y, pz = p[i].z;
        const double dx = px - cx, dy = py - cy, dz = pz - cz;
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 > r * r)
        {
            const double L = std::sqrt(d2);
            // r has to be updated before k, so that r + k = L and the weights below sum to 1. With
            // centre 0, r = 2 and a point at 4, r becomes 3, k is 1 and the centre moves to 1,
            // covering -2 to 4.
            r = (r + L) * 0.5;
            const double k = L - r;
            cx = (cx * r + px * k) / L;
            cy = (cy * r + py * k) / L;
            cz = (cz * r + pz * k) / L;
        }
    }
    if (centre)
        centre->Set(float(cx), float(cy), float(cz));
    if (radius)
        *radius = float(r);
    return true;
}

void XJFaceNormal(const int* nodes, int nodeCount, const XJVector* points, XJVector* normal)
{
    if (!normal)
        return;
    if (nodeCount <= 2 || !points)
    {
        normal->Set(0.0f, 0.0f, 1.0f);
        return;
    }
    // Faces of six or eight nodes use every second node: 0, 2, 4 or 0, 2, 4, 6.
    const int step = (nodeCount == 6 || nodeCount == 8) ? 2 : 1;
    auto node = [nodes, points](int k) -> const XJVector& {
        return nodes ? points[nodes[k]] : points[k];
    };
    const XJVector& a = node(0);
    XJVector best(0.0f, 0.0f, 0.0f);
    double bestLen2 = -1.0;
    // Of the fan triangles around node 0 the one with the largest area supplies the normal, so a
    // few coincident or collinear nodes do no harm.
    for (int i = step; i + step < nodeCount; i += step)
    {
        const XJVector c = (node(i) - a).Cross(node(i + step) - a);
        const double len2 = XJRayTestsImpl::Dot(c.x, c.y, c.z, c.x, c.y, c.z);
        if (len2 > bestLen2)
        {
            bestLen2 = len2;
            best = c;
        }
    }
    // Lengths are squared in double, so tiny faces still pass; a face with no area falls back to
    // +z.
    if (bestLen2 > 1e-80)
    {
        const double inv = 1.0 / std::sqrt(bestLen2);
        normal->Set(float(best.x * inv), float(best.y * inv), float(best.z * inv));
    }
    else
        normal->Set(0.0f, 0.0f, 1.0f);
}

// Unnormalised, the result's length is twice the triangle's area. A squared length up to 1e-25
// counts as degenerate: the normal becomes +z and the result is false.
bool XJTriangleNormal(const XJVector& p0, const XJVector& p1, const XJVector& p2,
                      XJVector* normal, bool normalise)
{
    const XJVector n = (p1 - p0).Cross(p2 - p0);
    const double len2 = XJRayTestsImpl::Dot(n.x, n.y, n.z, n.x, n.y, n.z);
    if (len2 > 1e-25)
    {
        if (normal)
        {
            if (normalise)
            {
                const double inv = 1.0 / std::sqrt(len2);
                normal->Set(float(n.x * inv), float(n.y * inv), float(n.z * inv));
            }
            else
                *normal = n;
        }
        return true;
    }
    if (normal)
        normal->Set(0.0f, 0.0f, 1.0f);
    return false;
}

bool XJTriangleNormal(const int idx[3], const XJVector* points, XJVector* normal, bool normalise)
{
    // Unlike a degenerate triangle, a null argument leaves normal unwritten.
    if (!idx || !points)
        return false;
    return XJTriangleNormal(points[idx[0]], points[idx[1]], points[idx[2]], normal, normalise);
}

int XJFindNearestPoint(const XJVector* points, int count, const XJVector& p)
{
    if (!points)
        return -1;
    int best = -1;
    float bestD = 1e30f;
    for (int i = 0; i < count; ++i)
    {
        const float d = XJVector::DistanceSquared(points[i], p);
        // The strict comparison keeps the first of equally near points. The result stays -1 for an
        // empty list or when no squared distance is below 1e30.
        if (d < bestD)
        {
            bestD = d;
            best = i;
        }
    }
    return best;
}

int XJFindNearestIndexedPoint(const int* indices, int count, const XJVector* points,
                              const XJVector& p)
{
    if (!indices || !points)
        return -1;
    int best = -1;
    float bestD = 1e30f;
    for (int i = 0; i < count; ++i)
    {
        const float d = XJVector::DistanceSquared(points[indices[i]], p);
        if (d < bestD)
        {
            bestD = d;
            // Returns the point number, not its position in indices.
            best = indices[i];
        }
    }
    return best;
}

int XJFindNearestPolygonEdge(const int* indices, int count, const XJVector* points,
                             const XJVector& p)
{
    if (!indices || !points || count < 1)
        return -1;
    // Edge i runs from position i to i + 1, and the closing edge is number count - 1. It is
    // measured first, so it wins a tie with a later edge.
    int best = count - 1;
    float bestD = XJPointLineDistanceSquared(points[indices[count - 1]], points[indices[0]], p);
    for (int i = 0; i + 1 < count; ++i)
    {
        const float d = XJPointLineDistanceSquared(points[indices[i]], points[indices[i + 1]], p);
        if (d < bestD)
        {
            bestD = d;
            best = i;
        }
    }
    return best;
}
