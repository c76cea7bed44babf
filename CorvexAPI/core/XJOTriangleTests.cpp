// Triangle overlap and intersection tests. This file is compiled on its own
// with -ffp-contract=off: a fused multiply-add would skip a rounding and
// turn an exact 0 into a tiny sign, or the reverse, and the touching cases
// depend on those zeros.
#include "XJOTriangleTests.h"

namespace XJOTriangleTestsDetail
{

// ---------------------------------------------------------------------------
// 2D predicates.

// Positive when a, b, c turn counter-clockwise.
inline float Orient2D(const float* a, const float* b, const float* c)
{
    return (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
}

// p1 lies outside triangle 2 beyond the vertex p2 (or in its corner region).
int VertexTest(const float* p1, const float* q1, const float* r1, const float* p2,
               const float* q2, const float* r2)
{
    if (Orient2D(r2, p2, q1) >= 0.0f)
    {
        if (Orient2D(r2, q2, q1) <= 0.0f)
        {
            if (Orient2D(p1, p2, q1) > 0.0f)
                return Orient2D(p1, q2, q1) <= 0.0f ? 1 : 0;
            return (Orient2D(p1, p2, r1) >= 0.0f && Orient2D(q1, r1, p2) >= 0.0f) ? 1 : 0;
        }
        return (Orient2D(p1, q2, q1) <= 0.0f && Orient2D(r2, q2, r1) <= 0.0f &&
                Orient2D(q1, r1, q2) >= 0.0f)
                   ? 1
                   : 0;
    }
    if (Orient2D(r2, p2, r1) >= 0.0f)
    {
        if (Orient2D(q1, r1, r2) >= 0.0f)
            return Orient2D(p1, p2, r1) >= 0.0f ? 1 : 0;
        return (Orient2D(q1, r1, q2) >= 0.0f && Orient2D(r2, r1, q2) >= 0.0f) ? 1 : 0;
    }
    return 0;
}

// p1 lies outside triangle 2 across the edge from r2 to p2 only.
int EdgeTest(const float* p1, const float* q1, const float* r1, const float* p2, const float* q2,
             const float* r2)
{
    (void)q2;
    if (Orient2D(r2, p2, q1) >= 0.0f)
    {
        if (Orient2D(p1, p2, q1) >= 0.0f)
            return Orient2D(p1, q1, r2) >= 0.0f ? 1 : 0;
        return (Orient2D(q1, r1, p2) >= 0.0f && Orient2D(r1, p1, p2) >= 0.0f) ? 1 : 0;
    }
    if (Orient2D(r2, p2, r1) >= 0.0f && Orient2D(p1, p2, r1) >= 0.0f)
        return (Orient2D(p1, r1, r2) >= 0.0f || Orient2D(q1, r1, r2) >= 0.0f) ? 1 : 0;
    return 0;
}

// ---------------------------------------------------------------------------
// 3D arithmetic in the fixed forms and order the answers depend on.

inline void Sub(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline void Cross(float* out, const float* a, const float* b)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

inline float Dot(const float* a, const float* b)
{
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

// (x - o) . n
inline float PlaneDistance(const float* x, const float* o, const float* n)
{
    float d[3];
    Sub(d, x, o);
    return Dot(d, n);
}

// Side of a triangle's three vertices against the other's plane: which
// vertex is alone on its side, and whether it lies on the negative side.
struct SideClass
{
    bool coplanar;
    int lone; // 0, 1, 2
    bool negative;
};

SideClass ClassifySides(float d1, float d2, float d3)
{
    if (d1 > 0.0f)
    {
        if (d2 > 0.0f)
            return {false, 2, true};
        if (d3 > 0.0f)
            return {false, 1, true};
        return {false, 0, false};
    }
    if (d1 < 0.0f)
    {
        if (d2 < 0.0f)
            return {false, 2, false};
        if (d3 < 0.0f)
            return {false, 1, false};
        return {false, 0, true};
    }
    // d1 is 0 (or NaN): the other two decide.
    if (d2 < 0.0f)
    {
        if (d3 >= 0.0f)
            return {false, 1, true};
        return {false, 0, false};
    }
    if (d2 > 0.0f)
    {
        if (d3 > 0.0f)
            return {false, 0, true};
        return {false, 1, false};
    }
    if (d3 > 0.0f)
        return {false, 2, false};
    if (d3 < 0.0f)
        return {false, 2, true};
    return {true, 0, false};
}

// Outcome of the shared first steps of both 3D tests.
struct Canonical
{
    enum Route
    {
        Rejected,
        Coplanar,
        Crossing
    } route;
    // Crossing: the permuted triangles (P1, Q1, R1) and (P2, Q2, R2), the first
    // one's lone vertex on the positive side of the second's plane and the
    // second's lone vertex likewise. Coplanar: the six points to hand on.
    const float* t1[3];
    const float* t2[3];
    float n1[3];
    float n2[3];
};

void Canonicalise(const float* p1, const float* q1, const float* r1, const float* p2,
                  const float* q2, const float* r2, Canonical& c)
{
    float a[3], b[3];

    // Plane of the second triangle.
    Sub(a, p2, r2);
    Sub(b, q2, r2);
    Cross(c.n2, a, b);
    const float dp1 = PlaneDistance(p1, r2, c.n2);
    const float dq1 = PlaneDistance(q1, r2, c.n2);
    const float dr1 = PlaneDistance(r1, r2, c.n2);
    // The products themselves, not the signs: products that underflow to 0
    // do not reject.
    if (dp1 * dq1 > 0.0f && dp1 * dr1 > 0.0f)
    {
        c.route = Canonical::Rejected;
        return;
    }

    // Plane of the first triangle.
    Sub(a, q1, p1);
    Sub(b, r1, p1);
    Cross(c.n1, a, b);
    const float dp2 = PlaneDistance(p2, r1, c.n1);
    const float dq2 = PlaneDistance(q2, r1, c.n1);
    const float dr2 = PlaneDistance(r2, r1, c.n1);
    if (dp2 * dq2 > 0.0f && dp2 * dr2 > 0.0f)
    {
        c.route = Canonical::Rejected;
        return;
    }

    // First triangle: its lone vertex first; a lone vertex on the negative
    // side reverses the second triangle instead.
    const SideClass s1 = ClassifySides(dp1, dq1, dr1);
    if (s1.coplanar)
    {
        c.route = Canonical::Coplanar;
        c.t1[0] = p1;
        c.t1[1] = q1;
        c.t1[2] = r1;
        c.t2[0] = p2;
        c.t2[1] = q2;
        c.t2[2] = r2;
        return;
    }
    const float* first[3] = {p1, q1, r1};
    const float* abc[3] = {first[s1.lone], first[(s1.lone + 1) % 3], first[(s1.lone + 2) % 3]};
    const float* uvw[3] = {p2, q2, r2};
    float du[3] = {dp2, dq2, dr2};
    if (s1.negative)
    {
        uvw[1] = r2;
        uvw[2] = q2;
        du[1] = dr2;
        du[2] = dq2;
    }

    // Second triangle likewise; its negative lone vertex reverses the first.
    const SideClass s2 = ClassifySides(du[0], du[1], du[2]);
    c.route = s2.coplanar ? Canonical::Coplanar : Canonical::Crossing;
    if (s2.coplanar)
    {
        for (int i = 0; i < 3; ++i)
        {
            c.t1[i] = abc[i];
            c.t2[i] = uvw[i];
        }
        return;
    }
    for (int i = 0; i < 3; ++i)
        c.t2[i] = uvw[(s2.lone + i) % 3];
    c.t1[0] = abc[0];
    c.t1[1] = s2.negative ? abc[2] : abc[1];
    c.t1[2] = s2.negative ? abc[1] : abc[2];
}

// (a - o) . ((b - o) x (c - o)), differences first, then the cross product.
inline float TripleProduct(const float* o, const float* a, const float* b, const float* c)
{
    float u[3], v[3], n[3], w[3];
    Sub(u, b, o);
    Sub(v, c, o);
    Cross(n, u, v);
    Sub(w, a, o);
    return Dot(w, n);
}

// Where the edge from `from` to `to` meets the plane through `onPlane` with
// normal n. The division is not guarded: an edge parallel to the plane gives
// non-finite coordinates.
inline void EdgePlanePoint(const float* from, const float* to, const float* onPlane,
                           const float* n, float* out)
{
    float k[3], m[3];
    Sub(k, from, onPlane);
    Sub(m, from, to);
    const float t = Dot(k, n) / Dot(m, n);
    out[0] = from[0] - t * m[0];
    out[1] = from[1] - t * m[1];
    out[2] = from[2] - t * m[2];
}

// The answer of the steps both 3D tests share, or -1 when the pair crosses
// both planes and the caller's closing steps decide. *coplanar, when given,
// is raised on the coplanar route.
int SharedSteps(const float* p1, const float* q1, const float* r1, const float* p2,
                const float* q2, const float* r2, int* coplanar, Canonical& c)
{
    Canonicalise(p1, q1, r1, p2, q2, r2, c);
    if (c.route == Canonical::Rejected)
        return 0;
    if (c.route == Canonical::Coplanar)
    {
        if (coplanar)
            *coplanar = 1;
        return XJCoplanarTriangleOverlap(c.t1[0], c.t1[1], c.t1[2], c.t2[0], c.t2[1], c.t2[2],
                                         c.n1);
    }
    return -1;
}

} // namespace XJOTriangleTestsDetail

using namespace XJOTriangleTestsDetail;

// ---------------------------------------------------------------------------

int XJTriTriOverlap2DCCW(const float* p1, const float* q1, const float* r1, const float* p2,
                         const float* q2, const float* r2)
{
    if (Orient2D(p2, q2, p1) >= 0.0f)
    {
        if (Orient2D(q2, r2, p1) >= 0.0f)
        {
            if (Orient2D(r2, p2, p1) >= 0.0f)
                return 1;
            return EdgeTest(p1, q1, r1, p2, q2, r2);
        }
        if (Orient2D(r2, p2, p1) >= 0.0f)
            return EdgeTest(p1, q1, r1, r2, p2, q2);
        return VertexTest(p1, q1, r1, p2, q2, r2);
    }
    if (Orient2D(q2, r2, p1) >= 0.0f)
    {
        if (Orient2D(r2, p2, p1) >= 0.0f)
            return EdgeTest(p1, q1, r1, q2, r2, p2);
        return VertexTest(p1, q1, r1, q2, r2, p2);
    }
    return VertexTest(p1, q1, r1, r2, p2, q2);
}

int XJTriTriOverlap2D(const float* p1, const float* q1, const float* r1, const float* p2,
                      const float* q2, const float* r2)
{
    if (Orient2D(p1, q1, r1) < 0.0f)
    {
        const float* t = q1;
        q1 = r1;
        r1 = t;
    }
    if (Orient2D(p2, q2, r2) < 0.0f)
    {
        const float* t = q2;
        q2 = r2;
        r2 = t;
    }
    return XJTriTriOverlap2DCCW(p1, q1, r1, p2, q2, r2);
}

// ---------------------------------------------------------------------------

int XJPlaneBoxOverlap(const float* normal, const float* halfSize, float d)
{
    float nearCorner[3], farCorner[3];
    for (int i = 0; i < 3; ++i)
    {
        if (normal[i] > 0.0f)
        {
            nearCorner[i] = -halfSize[i];
            farCorner[i] = halfSize[i];
        }
        else
        {
            nearCorner[i] = halfSize[i];
            farCorner[i] = -halfSize[i];
        }
    }
    if (Dot(normal, nearCorner) + d > 0.0f)
        return 0;
    if (Dot(normal, farCorner) + d >= 0.0f)
        return 1;
    return 0;
}

namespace XJOTriangleTestsDetail
{
inline float Min3(float a, float b, float c)
{
    float m = a < b ? a : b;
    return m < c ? m : c;
}
inline float Max3(float a, float b, float c)
{
    float m = a > b ? a : b;
    return m > c ? m : c;
}

// True when the projections s and t of two vertices onto an axis lie wholly
// beyond the box's radius on that axis.
inline bool Separated(float s, float t, float radius)
{
    const float lo = s < t ? s : t;
    const float hi = s < t ? t : s;
    return lo > radius || hi < -radius;
}

inline float Abs(float v)
{
    return v < 0.0f ? -v : v;
}

// Axis X x e = (0, -e.z, e.y), projecting a and b.
inline bool SeparatedX(const float* e, const float* a, const float* b, const float* h)
{
    const float sa = e[1] * a[2] - e[2] * a[1];
    const float sb = e[1] * b[2] - e[2] * b[1];
    return Separated(sa, sb, Abs(e[2]) * h[1] + Abs(e[1]) * h[2]);
}
// Axis Y x e = (e.z, 0, -e.x).
inline bool SeparatedY(const float* e, const float* a, const float* b, const float* h)
{
    const float sa = e[2] * a[0] - e[0] * a[2];
    const float sb = e[2] * b[0] - e[0] * b[2];
    return Separated(sa, sb, Abs(e[2]) * h[0] + Abs(e[0]) * h[2]);
}
// Axis Z x e = (-e.y, e.x, 0).
inline bool SeparatedZ(const float* e, const float* a, const float* b, const float* h)
{
    const float sa = e[0] * a[1] - e[1] * a[0];
    const float sb = e[0] * b[1] - e[1] * b[0];
    return Separated(sa, sb, Abs(e[1]) * h[0] + Abs(e[0]) * h[1]);
}
} // namespace XJOTriangleTestsDetail

int XJTriBoxOverlap(const float* centre, const float* halfSize, const float* p, const float* q,
                    const float* r)
{
    float v0[3], v1[3], v2[3];
    Sub(v0, p, centre);
    Sub(v1, q, centre);
    Sub(v2, r, centre);
    float e0[3], e1[3], e2[3];
    Sub(e0, v1, v0);
    Sub(e1, v2, v1);
    Sub(e2, v0, v2);
    const float* h = halfSize;

    // Along each edge only two vertices need projecting: the edge's own two
    // project to the same value.
    if (SeparatedX(e0, v0, v2, h) || SeparatedY(e0, v0, v2, h) || SeparatedZ(e0, v1, v2, h))
        return 0;
    if (SeparatedX(e1, v0, v2, h) || SeparatedY(e1, v0, v2, h) || SeparatedZ(e1, v0, v1, h))
        return 0;
    if (SeparatedX(e2, v0, v1, h) || SeparatedY(e2, v0, v1, h) || SeparatedZ(e2, v1, v2, h))
        return 0;

    for (int i = 0; i < 3; ++i)
    {
        if (Min3(v0[i], v1[i], v2[i]) > h[i] || Max3(v0[i], v1[i], v2[i]) < -h[i])
            return 0;
    }

    float normal[3];
    Cross(normal, e0, e1);
    const float d = -Dot(normal, v0);
    return XJPlaneBoxOverlap(normal, h, d);
}

bool XJTriBoxOverlapTest(const XJVector& centre, const XJVector& halfSize, const XJVector& p,
                         const XJVector& q, const XJVector& r)
{
    return XJTriBoxOverlap(&centre.x, &halfSize.x, &p.x, &q.x, &r.x) == 1;
}

// ---------------------------------------------------------------------------

int XJCoplanarTriangleOverlap(const float* p1, const float* q1, const float* r1, const float* p2,
                              const float* q2, const float* r2, const float* normal)
{
    const float a = normal[0] < 0.0f ? -normal[0] : normal[0];
    const float b = normal[1] < 0.0f ? -normal[1] : normal[1];
    const float c = normal[2] < 0.0f ? -normal[2] : normal[2];

    // Coordinates kept by the projection; when x or y is dropped the first two
    // vertices of each triangle trade places.
    int u = 0, v = 1;
    bool exchange = false;
    if (a > c && a >= b)
    {
        u = 2;
        v = 1;
        exchange = true;
    }
    else if (b > c && b >= a)
    {
        u = 0;
        v = 2;
        exchange = true;
    }
    const float* in[6] = {p1, q1, r1, p2, q2, r2};
    if (exchange)
    {
        in[0] = q1;
        in[1] = p1;
        in[3] = q2;
        in[4] = p2;
    }
    float pt[6][2];
    for (int i = 0; i < 6; ++i)
    {
        pt[i][0] = in[i][u];
        pt[i][1] = in[i][v];
    }
    return XJTriTriOverlap2D(pt[0], pt[1], pt[2], pt[3], pt[4], pt[5]);
}

int XJTriangleTriangleOverlap(const float* p1, const float* q1, const float* r1, const float* p2,
                              const float* q2, const float* r2)
{
    Canonical c;
    const int early = SharedSteps(p1, q1, r1, p2, q2, r2, nullptr, c);
    if (early >= 0)
        return early;

    // Compare the ends of the stretches the two triangles cut from the line
    // common to both planes; 0 counts as touching.
    const float *P1 = c.t1[0], *Q1 = c.t1[1], *R1 = c.t1[2];
    const float *P2 = c.t2[0], *Q2 = c.t2[1], *R2 = c.t2[2];
    if (TripleProduct(Q1, Q2, P2, P1) > 0.0f)
        return 0;
    if (TripleProduct(P1, R2, P2, R1) > 0.0f)
        return 0;
    return 1;
}

int XJTriangleTriangleIntersection(const float* p1, const float* q1, const float* r1,
                                   const float* p2, const float* q2, const float* r2,
                                   int* coplanar, float* start, float* end)
{
    Canonical c;
    const int early = SharedSteps(p1, q1, r1, p2, q2, r2, coplanar, c);
    if (early >= 0)
        return early;

    const float *P1 = c.t1[0], *Q1 = c.t1[1], *R1 = c.t1[2];
    const float *P2 = c.t2[0], *Q2 = c.t2[1], *R2 = c.t2[2];
    auto orient = [&](const float* X, const float* Y) { return TripleProduct(P1, P2, X, Y); };
    // Ends on the first triangle's edges from P1 meet the second's plane, and
    // the reverse; the orientations pick which ends bound the common part.
    if (orient(Q1, R2) > 0.0f)
    {
        if (!(orient(R1, R2) <= 0.0f))
            return 0;
        if (orient(R1, Q2) > 0.0f)
            EdgePlanePoint(P1, R1, P2, c.n2, start);
        else
            EdgePlanePoint(P2, Q2, P1, c.n1, start);
        EdgePlanePoint(P2, R2, P1, c.n1, end);
        return 1;
    }
    if (orient(Q1, Q2) < 0.0f)
        return 0;
    if (orient(R1, Q2) >= 0.0f)
        EdgePlanePoint(P1, R1, P2, c.n2, start);
    else
        EdgePlanePoint(P2, Q2, P1, c.n1, start);
    EdgePlanePoint(P1, Q1, P2, c.n2, end);
    return 1;
}

// ---------------------------------------------------------------------------

bool XJTrianglesOverlap(const XJVector& p1, const XJVector& q1, const XJVector& r1,
                        const XJVector& p2, const XJVector& q2, const XJVector& r2)
{
    return XJTriangleTriangleOverlap(&p1.x, &q1.x, &r1.x, &p2.x, &q2.x, &r2.x) == 1;
}

bool XJIndexedTrianglesOverlap(const XJVector* points1, const int triangle1[3],
                               const XJVector* points2, const int triangle2[3])
{
    return XJTrianglesOverlap(points1[triangle1[0]], points1[triangle1[1]], points1[triangle1[2]],
                              points2[triangle2[0]], points2[triangle2[1]], points2[triangle2[2]]);
}

bool XJTrianglesIntersect(const XJVector& p1, const XJVector& q1, const XJVector& r1,
                          const XJVector& p2, const XJVector& q2, const XJVector& r2,
                          XJVector& start, XJVector& end)
{
    int coplanar = 0;
    const int result = XJTriangleTriangleIntersection(&p1.x, &q1.x, &r1.x, &p2.x, &q2.x, &r2.x,
                                                      &coplanar, &start.x, &end.x);
    return result != 0 && coplanar == 0;
}
