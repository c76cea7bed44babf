/*
 * Builds planes from points, a normal or a polygon, and answers distance, projection,
 * transformation and intersection queries on them. A plane is held as four coefficients, with a
 * point P on it when (a, b, c) . P + d is 0. The normal may have any length, so most queries
 * normalise a copy or divide by the length. A zero normal marks a degenerate plane, and the
 * queries test for it in their own ways. Vector and point projection share one helper, and points
 * are first taken relative to the plane's foot point.
 */
#include "XJOPlane.h"

#include "XJOVectorArrays.h"

#include <cmath>

namespace XJGeoPlaneImpl
{
// V with its component along n removed and rescaled as (V . W^) W^; false
// when V is parallel to n.
bool PerpendicularPart(const XJVector& n, const XJVector& V, XJVector& out)
{
    // For n = (0, 0, 1) and V = (3, 4, 5) W is (3, 4, 0), its unit vector (0.6, 0.8, 0) and the
    // dot product 5, giving (3, 4, 0). V may be the same object as out, which is written last.
    const XJVector W = n.Cross(V).Cross(n);
    const float len = W.GetLength();
    if (XJIsZero(len))
        return false;
    const XJVector unit = W / len;
    out = unit * V.Dot(unit);
    return true;
}
} // namespace XJGeoPlaneImpl

void XJPlane::SetFromPoints(const XJVector& P0, const XJVector& P1, const XJVector& P2)
{
    // The normal keeps its length, twice the triangle's area, and swapping P1 and P2 flips it.
    // Collinear points leave a zero normal without any report.
    const XJVector n = (P1 - P0).Cross(P2 - P0);
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.Dot(P0);
}

bool XJPlane::SetFromPointAndNormal(const XJVector& P, const XJVector& N)
{
    XJVector n = N;
    const bool ok = n.Normalize();
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.Dot(P);
    return ok;
}

bool XJPlane::SetFromPolygon(const XJVectorArray& points)
{
    return SetFromPolygon(points.GetData(), points.GetNumItems());
}

// Sums over the edges, so concave or slightly bent polygons work too; d uses the average of the
// points. A unit square at z = 2, counter-clockwise from above, gives nz = 2, L = 2, c = 1 and d =
// -2. One or two points cancel out and fail, leaving the plane zero.
bool XJPlane::SetFromPolygon(const XJVector* points, int count)
{
    Set(0.0f, 0.0f, 0.0f, 0.0f);
    if (!points || count < 1)
        return false;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f, sx = 0.0f, sy = 0.0f, sz = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const XJVector& p = points[i];
        const XJVector& q = points[(i + 1) % count];
        nx += (p.y - q.y) * (p.z + q.z);
        ny += (p.z - q.z) * (p.x + q.x);
        nz += (p.x - q.x) * (p.y + q.y);
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    const float L = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(L > 0.0f))
        return false;
    a = nx / L;
    b = ny / L;
    c = nz / L;
    d = -(nx * sx + ny * sy + nz * sz) / (float(count) * L);
    return true;
}

float XJPlane::Normalize()
{
    const float L = std::sqrt(a * a + b * b + c * c);
    if (L > 0.0f)
    {
        a /= L;
        b /= L;
        c /= L;
        // d is scaled along with the normal, otherwise the plane would move.
        d /= L;
    }
    return L;
}

bool XJPlane::IsEqual(const XJPlane& other) const
{
    // Normalised copies make multiples of one plane equal, while the same plane facing the other
    // way is different.
    XJPlane p = *this, q = other;
    p.Normalize();
    q.Normalize();
    return XJFloatEqual(p.a, q.a) && XJFloatEqual(p.b, q.b) && XJFloatEqual(p.c, q.c) &&
           XJFloatEqual(p.d, q.d);
}

float XJPlane::GetDistance(const XJVector& P) const
{
    const float L = std::sqrt(a * a + b * b + c * c);
    if (!(L > 0.0f))
        return FLT_MAX;
    return Evaluate(P) / L;
}

float XJPlane::GetFootFactor() const
{
    const float s = a * a + b * b + c * c;
    if (!(s > 0.0f))
        return FLT_MAX;
    // This factor times the normal is the plane's point nearest the origin: for (0, 0, 2, -6) it
    // is 6 / 4 = 1.5, and the point is (0, 0, 3).
    return -d / s;
}

void XJPlane::GetPoint(XJVector& P) const
{
    if (!(a * a + b * b + c * c > 0.0f))
    {
        P.Set(0.0f, 0.0f, 0.0f);
        return;
    }
    const float k = GetFootFactor();
    P.Set(k * a, k * b, k * c);
}

bool XJPlane::ProjectVector(const XJVector& V, XJVector& out) const
{
    XJVector n(a, b, c);
    n.Normalize();
    return XJGeoPlaneImpl::PerpendicularPart(n, V, out);
}

void XJPlane::ProjectPoint(const XJVector& P, XJVector& out) const
{
    XJVector P0;
    GetPoint(P0);
    XJVector projected;
    if (ProjectVector(P - P0, projected))
        out = projected + P0;
    else
        out = P0;
}

bool XJPlane::GetInPlaneVector(XJVector& out) const
{
    // The x axis has no part in a plane whose normal runs along x, so the y axis is used there.
    if (XJIsZero(b) && XJIsZero(c))
    {
        out.Set(0.0f, 1.0f, 0.0f);
        return true;
    }
    return ProjectVector(XJVector(1.0f, 0.0f, 0.0f), out);
}

void XJPlane::Transform(const XJMatrix4& M)
{
    // d cannot be transformed by itself, so a normal and a point are moved and d is rebuilt from
    // them.
    XJVector n(a, b, c);
    n.Normalize();
    XJVector P;
    GetPoint(P);
    n.TransformVector(M);
    P.TransformPoint(M);
    SetFromPointAndNormal(P, n);
}

bool XJPlane::Intersect(const XJPlane& other, XJVector& point, XJVector* direction) const
{
    XJVector N1(a, b, c), N2(other.a, other.b, other.c);
    N1.Normalize();
    N2.Normalize();
    const XJVector K = N1.Cross(N2);
    const float cx2 = K.x * K.x, cy2 = K.y * K.y, cz2 = K.z * K.z;
    const float a1 = a, b1 = b, c1 = c, d1 = d;
    const float a2 = other.a, b2 = other.b, c2 = other.c, d2 = other.d;
    // The largest component of K picks the coordinate set to zero, which keeps the divisor away
    // from zero. The unit planes x = 1 and y = 2 give K = (0, 0, 1) and the point (1, 2, 0).
    if (cz2 > cy2 && cz2 > cx2 && !XJIsZero(cz2))
        point.Set((b1 * d2 - b2 * d1) / K.z, (d1 * a2 - d2 * a1) / K.z, 0.0f);
    else if (cx2 < cy2 && !XJIsZero(cy2))
        point.Set((c2 * d1 - c1 * d2) / K.y, 0.0f, (d2 * a1 - d1 * a2) / K.y);
    else if (!XJIsZero(cx2))
        point.Set(0.0f, (c1 * d2 - c2 * d1) / K.x, (d1 * b2 - d2 * b1) / K.x);
    else
        return false;
    if (direction)
        *direction = K.GetNormalized();
    return true;
}

// Works in place; N need not be a unit vector. When false, the vector is unchanged.
bool XJVector::ProjectToPlane(const XJVector& N)
{
    return XJGeoPlaneImpl::PerpendicularPart(N, *this, *this);
}
