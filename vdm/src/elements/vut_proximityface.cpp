/* vut_proximityface.cpp - closest points on triangles and flat faces. */
#include "vut_proximityface.h"

#include "vis_shapefunc.h"
#include "vut_nearbase.h"
#include "vut_proximity.h"
#include "vut_solve.h"

#include <math.h>

namespace vut_proxface_detail
{
template <typename T> T dot3(const T* a, const T* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Each component of c is written while a and b are still being read, so c must not share storage
// with either input.
template <typename T> void cross3(const T* a, const T* b, T* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// Left squared so that callers can compare it with tol * tol and take a root only when they need
// the length itself.
template <typename T> T distSq3(const T* a, const T* b)
{
    const T d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot3(d, d);
}

template <typename T> void copy3(const T* a, T* b)
{
    b[0] = a[0];
    b[1] = a[1];
    b[2] = a[2];
}

/* Divides by the length when it is not 0; returns the length. */
template <typename T> T unit3(T* v)
{
    // A zero vector comes back unchanged with length 0, so a degenerate face or edge leads to zero
    // dot products further on instead of a division by zero.
    const T len = (T)sqrt(dot3(v, v));
    if (len != (T)0)
        for (int c = 0; c < 3; c++)
            v[c] /= len;
    return len;
}

/* Newell's rule: the sum of P_i x P_(i+1) around the face. */
void newell(int n, const float* p, float N[3])
{
    // For a closed face the sum is normal to it and as long as twice its area, wherever the origin
    // lies. The unit square (0,0) (1,0) (1,1) (0,1) adds 0 + 1 + 1 + 0 and gives (0, 0, 2).
    N[0] = N[1] = N[2] = 0.0f;
    for (int i = 0; i < n; i++)
    {
        float c[3];
        // The modulo closes the face: the last point is crossed with the first.
        cross3(p + 3 * i, p + 3 * ((i + 1) % n), c);
        for (int k = 0; k < 3; k++)
            N[k] += c[k];
    }
}

// Any n other than 3 is passed on as a four-node face, so n must be 3 or 4. k is a position on the
// face, and nat receives its natural coordinates.
void faceNat(int n, const float* p, const float* k, float nat[2])
{
    float pos[3];
    int flag = 0;
    vis_ElemFaceNatCoordsf(n == 3 ? 2 : 3, 2, 0, n == 3 ? 3 : 4, p, k, nullptr, nat, pos, &flag);
}

/* Vertex, edge and face levels of a point against a linear (quad false)
   or six-node triangle. */
void pointNear(bool quad, const double* x, const double* q, double tol, int* kind, int* num, double* k,
               int* fail)
{
    *kind = 0;
    *num = 0;
    *fail = 0;
    // tol2 shrinks to the squared distance of each accepted candidate, so a later one must be at
    // least as close. The tests use <=, so a point exactly at tol counts and a tie goes to the
    // later candidate.
    double tol2 = tol * tol;
    for (int i = 0; i < 3; i++)
    {
        const double d2 = distSq3(x + 3 * i, q);
        if (d2 <= tol2)
        {
            *kind = 3;
            *num = i;
            copy3(x + 3 * i, k);
            tol2 = d2;
        }
    }
    // A vertex within tolerance ends the search even if an edge passes closer, so a point near a
    // corner is reported as the node and not as one of the two edges meeting there.
    if (*kind)
        return;
    for (int i = 0; i < 3; i++)
    {
        const int j = (i + 1) % 3;
        double e[9], r = 0.0, P[3];
        copy3(x + 3 * i, e);
        if (quad)
        {
            // Midside node i + 3 belongs between corners i and i + 1: 3 between 0 and 1, 4 between
            // 1 and 2, 5 between 2 and 0. The edge is packed in the start, middle, end order of a
            // three-node curve.
            copy3(x + 3 * (i + 3), e + 3);
            copy3(x + 3 * j, e + 6);
            vut_projectCurveNat(e, q, &r, P, fail);
        }
        else
        {
            copy3(x + 3 * j, e + 3);
            vut_projectLineNat(e, q, &r, P, fail);
        }
        // The projection works on the unbounded line or curve. A coordinate outside -1 to +1 is
        // replaced by the corner at that end, so r = 1.4 yields corner j.
        if (r < -1.0)
            copy3(x + 3 * i, P);
        else if (r > 1.0)
            copy3(x + 3 * j, P);
        const double d2 = distSq3(P, q);
        if (d2 <= tol2)
        {
            *kind = 2;
            *num = i;
            copy3(P, k);
            tol2 = d2;
        }
    }
    if (*kind)
        return;
    double rs[2] = {0, 0};
    if (quad)
        vut_tri6NatCoordsd(x, q, rs, k, fail);
    else
        vut_triNatCoordsd(x, q, rs, k, fail);
    // m becomes the smallest of the three triangle coordinates r, s and 1 - r - s, and the point
    // is inside when none is negative. (0.2, 0.3) gives m = 0.2, inside; (0.7, 0.5) gives m =
    // -0.2, outside.
    double m = rs[0] < rs[1] ? rs[0] : rs[1];
    if (1.0 - rs[0] - rs[1] < m)
        m = 1.0 - rs[0] - rs[1];
    // k has already been overwritten by the projection at this point, so it means something to the
    // caller only when kind is not 0. For a face hit num stays 0.
    if (!*fail && m >= 0.0 && distSq3(k, q) <= tol2)
        *kind = 1;
}
} // namespace vut_proxface_detail

// First looks for a crossing of the segment with the triangle, which gives distance 0 and ends the
// search. Otherwise the three edges are compared with the segment, and k is then the point on the
// segment, not on the triangle. The parallel flag refers to the plane of the triangle; the edges
// are still searched when it is set.
void vut_segTriDistd(const double tri[9], const double seg[6], int* parallel, double* dist, double k[3])
{
    using vut_proxface_detail::dot3;
    using vut_proxface_detail::cross3;
    using vut_proxface_detail::distSq3;
    using vut_proxface_detail::copy3;
    using vut_proxface_detail::unit3;
    double e1[3], e2[3], n[3], ds[3];
    for (int c = 0; c < 3; c++)
    {
        e1[c] = tri[3 + c] - tri[c];
        e2[c] = tri[6 + c] - tri[c];
        ds[c] = seg[3 + c] - seg[c];
    }
    cross3(e1, e2, n);
    unit3(n);
    const double w = dot3(n, ds);
    // The test is exact. A nearly parallel segment takes this branch too and usually gets a
    // parameter far outside 0 to 1, which sends it on to the edges. A triangle without area has a
    // zero normal and counts as parallel.
    if (w != 0.0)
    {
        *parallel = 0;
        const double h[3] = {tri[0] - seg[0], tri[1] - seg[1], tri[2] - seg[2]};
        // Parameter where the segment meets the plane. For a triangle in z = 0 and a segment from
        // z = 2 to z = -2, the normal (0, 0, 1) gives w = -4 and a = -2 / -4 = 0.5.
        const double a = dot3(n, h) / w;
        if (a >= 0.0 && a <= 1.0)
        {
            const double X[3] = {seg[0] + a * ds[0], seg[1] + a * ds[1], seg[2] + a * ds[2]};
            double rs[2], P[3];
            int flag = 0;
            vut_triNatCoordsd(tri, X, rs, P, &flag);
            if (!flag && rs[0] >= 0.0 && rs[1] >= 0.0 && 1.0 - rs[0] - rs[1] >= 0.0)
            {
                *dist = 0.0;
                copy3(P, k);
                return;
            }
        }
    }
    else
        *parallel = 1;
    bool have = false;
    double best = 0.0;
    for (int i = 0; i < 3; i++)
    {
        double edge[6], ts, te, KS[3], KE[3];
        int par = 0;
        copy3(tri + 3 * i, edge);
        copy3(tri + 3 * ((i + 1) % 3), edge + 3);
        // For a parallel pair this call writes only the flag, so KS and KE hold nothing usable and
        // the edge has to be skipped.
        vut_segSegDistd(seg, edge, &ts, &te, KS, KE, &par);
        if (par)
            continue;
        const double d = sqrt(distSq3(KS, KE));
        if (!have || d < best)
        {
            have = true;
            best = d;
            *dist = d;
            copy3(KS, k);
        }
    }
}

void vut_rayCrossEdge2d(const double q[2], const double e[4], int* cross)
{
    *cross = 0;
    const double x0 = e[0], y0 = e[1], x1 = e[2], y1 = e[3];
    // Each edge owns its lower end but not its upper one, so a ray through a vertex joining a
    // rising pair of edges is counted once. Horizontal edges match neither half, which also keeps
    // y1 - y0 from being 0 in the division.
    if ((y0 <= q[1] && q[1] < y1) || (y1 <= q[1] && q[1] < y0))
        if (q[0] < x0 + (x1 - x0) * (q[1] - y0) / (y1 - y0))
            *cross = 1;
}

void vut_rayCrossTrid(const double q[3], const double tri[9], int* cross)
{
    *cross = 0;
    // The ray runs along +x, so only the y and z ranges can rule a triangle out. The loop
    // therefore starts at component 1, and entry 0 of both arrays is not used.
    double lo[3] = {tri[0], tri[1], tri[2]}, hi[3] = {tri[0], tri[1], tri[2]};
    for (int i = 1; i < 3; i++)
        for (int c = 1; c < 3; c++)
        {
            lo[c] = tri[3 * i + c] < lo[c] ? tri[3 * i + c] : lo[c];
            hi[c] = tri[3 * i + c] > hi[c] ? tri[3 * i + c] : hi[c];
        }
    if (q[1] < lo[1] || q[1] > hi[1] || q[2] < lo[2] || q[2] > hi[2])
        return;
    double rs[2], P[3];
    int flag = 0;
    vut_triNatCoordsd(tri, q, rs, P, &flag);
    if (flag)
        return;
    if (rs[0] >= 0.0 && rs[1] >= 0.0 && 1.0 - rs[0] - rs[1] >= 0.0 && P[0] > q[0])
        *cross = 1;
}

// The line satisfies ca * x + cb * y + cc = 0. Points (1, 0) and (0, 1) give 1, 1, -1, that is x +
// y - 1 = 0. The coefficients are not normalised, and two equal points make all three 0.
void vut_lineCoef2f(const float a[2], const float b[2], float* ca, float* cb, float* cc)
{
    *ca = b[1] - a[1];
    *cb = a[0] - b[0];
    *cc = a[0] * (a[1] - b[1]) + a[1] * (b[0] - a[0]);
}

// Tries three levels: the segment piercing the face, a segment end above the inside of the face,
// and the face's edges. k lies on the face and v runs from k to the segment. status is 1 for a
// piercing and 0 otherwise; -1 is used only inside the function to remember a parallel segment.
void vut_segFaceDistf(int n, const float p[], const float seg[6], float nat[2], float k[3], float v[3],
                      float* dist, int* status)
{
    using vut_proxface_detail::dot3;
    using vut_proxface_detail::cross3;
    using vut_proxface_detail::copy3;
    using vut_proxface_detail::unit3;
    using vut_proxface_detail::newell;
    using vut_proxface_detail::faceNat;
    *status = 0;
    k[0] = k[1] = k[2] = 0.0f;
    float nrm[3], ds[3], G[3] = {0, 0, 0};
    for (int c = 0; c < 3; c++)
        ds[c] = seg[3 + c] - seg[c];
    if (n == 3)
    {
        const float e1[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
        const float e2[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
        cross3(e1, e2, nrm);
    }
    else
    {
        // The cross product of the diagonals equals the Newell sum for four points, even when they
        // are not in one plane. The order of the points decides the side it points to.
        const float d1[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
        const float d2[3] = {p[9] - p[3], p[10] - p[4], p[11] - p[5]};
        cross3(d1, d2, nrm);
    }
    unit3(nrm);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            G[c] += p[3 * i + c];
    for (int c = 0; c < 3; c++)
        G[c] /= (float)n;
    // Change in height over the face plane from one segment end to the other. It is 0 as well when
    // the face has no area, because the normal is then zero.
    const float d = dot3(nrm, ds);
    float best = 0.0f;
    bool taken = false;
    if (fabsf(d) < 1e-12f)
        *status = -1;
    else
    {
        // The plane is laid through the mean of the corners, so no single corner of a warped
        // four-point face decides its height.
        const float h[3] = {G[0] - seg[0], G[1] - seg[1], G[2] - seg[2]};
        const float a = dot3(nrm, h) / d;
        if (a >= 0.0f && a <= 1.0f)
        {
            const float X[3] = {seg[0] + a * ds[0], seg[1] + a * ds[1], seg[2] + a * ds[2]};
            int in = 0;
            vut_pointInFacef(n, p, nrm, X, &in);
            if (in)
            {
                *status = 1;
                copy3(X, k);
                v[0] = v[1] = v[2] = 0.0f;
                faceNat(n, p, k, nat);
                *dist = 0.0f;
                return;
            }
        }
    }
    float N[3];
    newell(n, p, N);
    float nN[3] = {N[0], N[1], N[2]};
    const float lenN = unit3(nN);
    // Drops each segment end onto the plane. The second end is tested only when it is nearer to
    // the plane than an accepted first one.
    for (int e = 0; e < 2; e++)
    {
        const float* Se = seg + 3 * e;
        const float g[3] = {Se[0] - G[0], Se[1] - G[1], Se[2] - G[2]};
        const float h = dot3(nN, g);
        if (taken && !(fabsf(h) < best))
            continue;
        const float P[3] = {Se[0] - nN[0] * h, Se[1] - nN[1] * h, Se[2] - nN[2] * h};
        int in = 0;
        vut_pointInFacef(n, p, nrm, P, &in);
        if (in)
        {
            taken = true;
            copy3(P, k);
            for (int c = 0; c < 3; c++)
                v[c] = Se[c] - P[c];
            best = fabsf(h);
        }
    }
    // Along a parallel segment the height is constant, so once an end projects inside the face no
    // edge can be closer and the edge search is skipped. A sloping segment may still come closer
    // to an edge than its end is to the face.
    if (*status == -1 && taken)
        *status = 0;
    else
    {
        // lenN is twice the face area, so a unit square gives 10 * 2 * 2e-7 = 4e-6. An edge closer
        // than this is taken even if an earlier candidate was closer still, so among such edges
        // the last one wins.
        const float slack = 10.0f * lenN * 2e-7f;
        for (int i = 0; i < n; i++)
        {
            float edge[6], ra, KA[3], V[3], de;
            copy3(p + 3 * i, edge);
            copy3(p + 3 * ((i + 1) % n), edge + 3);
            // The edge goes in first so that KA lies on the face and V points from the face to the
            // segment, the same direction as in the levels above.
            vut_segSegDistf(edge, seg, &ra, KA, V, &de);
            if (!taken || de < best || de < slack)
            {
                taken = true;
                best = de;
                copy3(KA, k);
                copy3(V, v);
            }
        }
        /* the edges found a closest point: no longer merely parallel */
        *status = 0;
    }
    faceNat(n, p, k, nat);
    *dist = best;
}

// Uses the foot of the perpendicular when it falls inside the face, and otherwise the closest
// point on the boundary edges. k lies on the corner-mean plane or on an edge, and v runs from k to
// q.
void vut_pointFaceDistf(int n, const float p[], const float q[3], float nat[2], float k[3], float v[3],
                        float* dist)
{
    using vut_proxface_detail::dot3;
    using vut_proxface_detail::distSq3;
    using vut_proxface_detail::copy3;
    using vut_proxface_detail::unit3;
    using vut_proxface_detail::newell;
    using vut_proxface_detail::faceNat;
    float nN[3], G[3] = {0, 0, 0};
    newell(n, p, nN);
    unit3(nN);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            G[c] += p[3 * i + c];
    for (int c = 0; c < 3; c++)
        G[c] /= (float)n;
    const float g[3] = {q[0] - G[0], q[1] - G[1], q[2] - G[2]};
    const float h = dot3(nN, g);
    const float X[3] = {q[0] - nN[0] * h, q[1] - nN[1] * h, q[2] - nN[2] * h};
    int in = 0;
    vut_pointInFacef(n, p, nN, X, &in);
    if (in)
    {
        *dist = fabsf(h);
        copy3(X, k);
    }
    else
    {
        for (int i = 0; i < n; i++)
        {
            const float* A = p + 3 * i;
            const float* B = p + 3 * ((i + 1) % n);
            float u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
            const float L = unit3(u);
            const float w[3] = {q[0] - A[0], q[1] - A[1], q[2] - A[2]};
            // u has unit length, so U is a distance along the edge, limited to 0 to L. With A =
            // (0,0,0), B = (2,0,0) and q = (3,1,0), U = 3 exceeds L = 2, so k is B and d is
            // sqrt(2). An edge of zero length gives U = 0 and measures to A.
            float U = dot3(w, u), d;
            if (U < 0.0f)
            {
                d = sqrtf(dot3(w, w));
                U = 0.0f;
            }
            else if (U > L)
            {
                d = sqrtf(distSq3(q, B));
                U = L;
            }
            else
            {
                // Pythagoras for the distance to the line. Rounding can push the difference
                // slightly below 0 when q lies on the edge, hence the guard before the root.
                const float r2 = dot3(w, w) - U * U;
                d = sqrtf(r2 > 0.0f ? r2 : 0.0f);
            }
            // The first edge is accepted unconditionally because *dist holds no value of this
            // function yet.
            if (i == 0 || d < *dist)
            {
                *dist = d;
                for (int c = 0; c < 3; c++)
                    k[c] = A[c] + u[c] * U;
            }
        }
    }
    for (int c = 0; c < 3; c++)
        v[c] = q[c] - k[c];
    faceNat(n, p, k, nat);
}

// num is the 0-based node for kind 3 and the 0-based edge, starting at the node of the same
// number, for kind 2. Kind 1 means the inside of the face.
void vut_pointNearTrid(const double tri[9], const double q[3], double tol, int* kind, int* num, double k[3],
                       int* fail)
{
    vut_proxface_detail::pointNear(false, tri, q, tol, kind, num, k, fail);
}

void vut_pointNearTri6d(const double tri[18], const double q[3], double tol, int* kind, int* num, double k[3],
                        int* fail)
{
    vut_proxface_detail::pointNear(true, tri, q, tol, kind, num, k, fail);
}

// Reduces the segment to one point and classifies it like a single point when the segment is not
// parallel to the triangle. Parallel segments report only near (-1) or not (0): num is not written
// for them, and k is either untouched or taken from a tilted copy of the triangle.
void vut_segNearTrid(const double tri[9], const double seg[6], double tol, double k[3], int* kind, int* num,
                     int* fail)
{
    using vut_proxface_detail::dot3;
    using vut_proxface_detail::cross3;
    using vut_proxface_detail::distSq3;
    using vut_proxface_detail::unit3;
    *kind = 0;
    double e1[3], e2[3], n[3], ds[3];
    for (int c = 0; c < 3; c++)
    {
        e1[c] = tri[3 + c] - tri[c];
        e2[c] = tri[6 + c] - tri[c];
        ds[c] = seg[3 + c] - seg[c];
    }
    cross3(e1, e2, n);
    unit3(n);
    const double w = dot3(n, ds);
    const double h0[3] = {tri[0] - seg[0], tri[1] - seg[1], tri[2] - seg[2]};
    if (w != 0.0)
    {
        double a = dot3(n, h0) / w;
        // A plane crossing beyond an end is moved back to that end, the segment point nearest to
        // the plane: a = 1.5 tests the second end.
        a = a < 0.0 ? 0.0 : (a > 1.0 ? 1.0 : a);
        const double X[3] = {seg[0] + a * ds[0], seg[1] + a * ds[1], seg[2] + a * ds[2]};
        vut_pointNearTrid(tri, X, tol, kind, num, k, fail);
        return;
    }
    // a parallel segment beyond the tolerance on either side of the plane misses
    if (fabs(dot3(n, h0)) > tol)
        return;
    const double tol2 = tol * tol;
    for (int e = 0; e < 2; e++)
        for (int i = 0; i < 3; i++)
            if (distSq3(seg + 3 * e, tri + 3 * i) < tol2)
            {
                *kind = -1;
                return;
            }
    // Raises one vertex at a time by the unit normal so that the segment is no longer parallel and
    // the ordinary branch can judge it. For corners (0,0) (1,0) (0,1) and a segment along x,
    // raising vertex 1 gives the normal (-1, 0, 1), which works, while raising vertex 2 gives (0,
    // -1, 1), which is still parallel.
    for (int t = 0; t < 3; t++)
    {
        double tilted[9];
        for (int c = 0; c < 9; c++)
            tilted[c] = tri[c];
        for (int c = 0; c < 3; c++)
            tilted[3 * t + c] += n[c];
        double f1[3], f2[3], tn[3];
        for (int c = 0; c < 3; c++)
        {
            f1[c] = tilted[3 + c] - tilted[c];
            f2[c] = tilted[6 + c] - tilted[c];
        }
        cross3(f1, f2, tn);
        // A copy that is still parallel would come back to this branch in the recursive call and
        // be tilted again, so it is skipped.
        if (dot3(tn, ds) == 0.0)
            continue;
        int tkind = 0, tnum = 0;
        vut_segNearTrid(tilted, seg, tol, k, &tkind, &tnum, fail);
        if (tkind != 0)
        {
            *kind = -1;
            return;
        }
    }
}

// Finds where the curve and the triangle surface come closest by Newton's method on half the
// squared distance, with unknowns r, s and t. The curve point found is then classified by
// vut_pointNearTri6d, which applies the tolerance and the triangle's limits. Kind 0 also results
// when no start converges.
void vut_curveNearTri6d(const double tri[18], const double curve[9], double tol, double k[3], int* kind,
                        int* num, int* fail)
{
    using vut_proxface_detail::dot3;
    using vut_proxface_detail::copy3;
    // constant second derivatives (rr, ss, rs) of the six-node triangle
    static const double d2T[6][3] = {{4, 4, 4}, {4, 0, 0}, {0, 4, 0}, {-8, 0, -4}, {0, 0, 4}, {0, -8, -4}};
    *kind = 0;
    *num = 0;
    *fail = 0;
    double Trr[3] = {0, 0, 0}, Tss[3] = {0, 0, 0}, Trs[3] = {0, 0, 0}, Ctt[3];
    for (int i = 0; i < 6; i++)
        for (int c = 0; c < 3; c++)
        {
            Trr[c] += d2T[i][0] * tri[3 * i + c];
            Tss[c] += d2T[i][1] * tri[3 * i + c];
            Trs[c] += d2T[i][2] * tri[3 * i + c];
        }
    // Second derivative of the three-node curve, constant along it. Nodes at x = 0, 1, 4 give 0 -
    // 2 + 4 = 2.
    for (int c = 0; c < 3; c++)
        Ctt[c] = curve[c] - 2.0 * curve[3 + c] + curve[6 + c];
    // Newton finds only a stationary point near its start, so it is begun from t = -1, 0 and +1 in
    // turn. The first start that yields a hit ends the search.
    for (int start = 0; start < 3; start++)
    {
        double rs[2] = {0.3333, 0.3333}, t = start - 1.0;
        // Holds the last step taken. The values only need to be larger than the threshold, so that
        // the first pass cannot look converged.
        double last[3] = {1, 1, 2};
        for (int it = 0; it < 20; it++)
        {
            // t has run far out of -1 to +1. This ends the whole search with fail set, and the
            // remaining starts are not tried.
            if (fabs(t) > 1000.0)
            {
                *fail = 1;
                return;
            }
            double N[6], dN[12], Nc[3], dNc[3];
            vis_ElemShapeFunc2D(0, 2, 3, 0, rs, N, dN);
            vis_LineShapeFunc(0, 3, Nc, dNc, t);
            double XT[3] = {0, 0, 0}, Tr[3] = {0, 0, 0}, Ts[3] = {0, 0, 0}, XC[3] = {0, 0, 0}, Ct[3] = {0, 0, 0};
            for (int c = 0; c < 3; c++)
            {
                for (int i = 0; i < 6; i++)
                {
                    XT[c] += N[i] * tri[3 * i + c];
                    Tr[c] += dN[2 * i] * tri[3 * i + c];
                    Ts[c] += dN[2 * i + 1] * tri[3 * i + c];
                }
                for (int i = 0; i < 3; i++)
                {
                    XC[c] += Nc[i] * curve[3 * i + c];
                    Ct[c] += dNc[i] * curve[3 * i + c];
                }
            }
            const double tiny = 9.99999993922529e-9;
            // Checked after the shapes are evaluated, so XC already belongs to the updated t. The
            // step is measured in natural coordinates, which makes the threshold independent of
            // the size of the element.
            if (fabs(last[0]) <= tiny && fabs(last[1]) <= tiny && fabs(last[2]) <= tiny)
            {
                // The iteration does not limit t. Beyond an end of the curve the end node is
                // tested instead, so t = 1.2 uses the third node.
                const double* P = t < -1.0 ? curve : (t > 1.0 ? curve + 6 : XC);
                vut_pointNearTri6d(tri, P, tol, kind, num, k, fail);
                if (*kind != 0 || start == 2)
                    return;
                break;
            }
            const double D[3] = {XT[0] - XC[0], XT[1] - XC[1], XT[2] - XC[2]};
            // Gradient of half the squared length of D. The t entry is negative because D is
            // surface minus curve.
            double g[3] = {dot3(D, Tr), dot3(D, Ts), -dot3(D, Ct)};
            // packed by columns: (1,1) (1,2) (2,2) (1,3) (2,3) (3,3)
            double H[6] = {dot3(Tr, Tr) + dot3(D, Trr), dot3(Tr, Ts) + dot3(D, Trs), dot3(Ts, Ts) + dot3(D, Tss),
                           -dot3(Tr, Ct),               -dot3(Ts, Ct),               dot3(Ct, Ct) - dot3(D, Ctt)};
            int singular = 0;
            vut_factorSymPacked(H, 3, &singular);
            // no step to solve for: this start is over
            if (singular)
                break;
            // The solution replaces g, which is the Newton step from here on and no longer the
            // gradient.
            vut_solveSymPacked(H, g, 3);
            rs[0] -= g[0];
            rs[1] -= g[1];
            t -= g[2];
            copy3(g, last);
        }
    }
}
