/* vut_proximity.cpp - closest points of points, segments, polylines and
 * quadratic curves. */
#include "vut_proximity.h"

#include "vis_shapefunc.h"
#include "vut_nearbase.h"
#include "vut_solve.h"

#include <math.h>

namespace vut_proximity_detail
{
template <typename T> T dot3(const T* a, const T* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <typename T> T dist3(const T* a, const T* b)
{
    const T d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return (T)sqrt(dot3(d, d));
}

// Left squared so that pointNear can compare it with a squared tolerance without taking a root.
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

/* Curve position and first derivative at natural coordinate r. */
void curveAt(const double* c, double r, double x[3], double dx[3])
{
    double N[3], dN[3];
    vis_LineShapeFunc(0, 3, N, dN, r);
    for (int k = 0; k < 3; k++)
    {
        // Component k of node j sits at c[3 * j + k], and the shape functions are taken in the
        // same node order.
        x[k] = N[0] * c[k] + N[1] * c[3 + k] + N[2] * c[6 + k];
        dx[k] = dN[0] * c[k] + dN[1] * c[3 + k] + dN[2] * c[6 + k];
    }
}

/* Kinds 3 and 2 of a point against a two-node line (curve false) or a
   three-node curve. */
void pointNear(bool curve, const double* x, const double* q, double tol, int* kind, int* node, double* k,
               int* fail)
{
    *kind = 0;
    *node = 0;
    *fail = 0;
    // The bound shrinks with each hit, so the nearest node wins and a tie keeps the earlier one.
    // With tol 0.1 and nodes at 0.08 and 0.05, the first lowers the bound to 0.0064 and the second
    // still passes with 0.0025. A distance equal to tol does not count.
    double tol2 = tol * tol;
    const int nn = curve ? 3 : 2;
    for (int i = 0; i < nn; i++)
    {
        const double d2 = distSq3(x + 3 * i, q);
        if (d2 < tol2)
        {
            *kind = 3;
            *node = i;
            copy3(x + 3 * i, k);
            tol2 = d2;
        }
    }
    // A node within tolerance takes precedence over the foot on the line or curve, even if that
    // foot is nearer.
    if (*kind)
        return;
    double r = 0.0;
    if (curve)
        vut_projectCurveNat(x, q, &r, k, fail);
    else
        vut_projectLineNat(x, q, &r, k, fail);
    // The foot counts only between the end nodes. When it is rejected kind stays 0, though k may
    // already have been overwritten.
    if (!*fail && r >= -1.0 && r <= 1.0 && distSq3(k, q) < tol2)
        *kind = 2;
}
} // namespace vut_proximity_detail

void vut_pointSegDistf(const float seg[6], const float q[3], float* r, float k[3], float v[3], float* dist)
{
    float d[3] = {seg[3] - seg[0], seg[4] - seg[1], seg[5] - seg[2]};
    const float L = sqrtf(vut_proximity_detail::dot3(d, d));
    // A segment of zero length keeps d at zero, so w becomes 0 and the first branch below returns
    // the start point with r -1, without dividing by L.
    if (L != 0.0f)
        for (float& c : d)
            c /= L;
    const float e[3] = {q[0] - seg[0], q[1] - seg[1], q[2] - seg[2]};
    float w = vut_proximity_detail::dot3(e, d);
    // w is a length along the segment and is clamped together with r, so one formula for k serves
    // all three cases. With L = 4, w = 3 gives r = 0.5, and w = 5 gives r = 1 and the far end.
    if (w <= 0.0f)
    {
        *r = -1.0f;
        w = 0.0f;
    }
    else if (w >= L)
    {
        *r = 1.0f;
        w = L;
    }
    else
        *r = 2.0f * w / L - 1.0f;
    for (int c = 0; c < 3; c++)
    {
        k[c] = seg[c] + d[c] * w;
        v[c] = q[c] - k[c];
    }
    *dist = sqrtf(vut_proximity_detail::dot3(v, v));
}

void vut_pointPolylinef(int n, const float pts[], const float q[3], float tol, float* coord, float k[3],
                        float v[3], int* found)
{
    *found = 0;
    float best = 0.0f;
    for (int i = 0; i + 1 < n; i++)
    {
        float r, K[3], V[3], d;
        vut_pointSegDistf(pts + 3 * i, q, &r, K, V, &d);
        // The tolerance is inclusive here, and the strict comparison keeps the earlier segment on
        // a tie. Without a hit coord, k and v are left alone.
        if (d <= tol && (!*found || d < best))
        {
            *found = 1;
            best = d;
            vut_proximity_detail::copy3(K, k);
            vut_proximity_detail::copy3(V, v);
            // r runs from -1 to 1 within segment i only; the conversion turns it into a coordinate
            // of the whole polyline.
            vut_polylineNatCoord(0, n, i, &r, coord);
        }
    }
}

void vut_pointsNearSegf(int n, const float pts[], const float seg[6], float tol, int* index, float pt[3],
                        float v[3], int* found)
{
    *found = 0;
    float best = 0.0f;
    // Counting starts at 1 because j is handed back as *index.
    for (int j = 1; j <= n; j++)
    {
        const float* P = pts + 3 * (j - 1);
        float r, K[3], V[3], d;
        vut_pointSegDistf(seg, P, &r, K, V, &d);
        if (d <= tol && (!*found || d < best))
        {
            *found = 1;
            best = d;
            *index = j;
            vut_proximity_detail::copy3(P, pt);
            // vut_pointSegDistf points from the segment to the point; the sign is turned so that v
            // leads from the point to the segment.
            for (int c = 0; c < 3; c++)
                v[c] = -V[c];
        }
    }
}

void vut_segSegDistf(const float a[6], const float b[6], float* ra, float ka[3], float v[3], float* dist)
{
    using vut_proximity_detail::copy3;
    using vut_proximity_detail::dot3;
    const float dA[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
    const float dB[3] = {b[3] - b[0], b[4] - b[1], b[5] - b[2]};
    const float aa = dot3(dA, dA), bb = dot3(dB, dB), cc = dot3(dA, dB);
    // den is zero when the segments are parallel or one has no length. The interior solution is
    // then skipped and the end tests below supply the answer.
    const float den = cc * cc - aa * bb;
    bool have = false;
    float KA[3], KB[3], best = 0.0f;
    if (den != 0.0f)
    {
        const float w[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        const float aw = dot3(dA, w), bw = dot3(dB, w);
        // s runs along b and t along a, from setting both derivatives of the squared distance to
        // zero. For a from (0, 0, 0) to (2, 0, 0) and b from (1, -1, 1) to (1, 1, 1): den = -16,
        // aw = -2, bw = 2, so s = t = 0.5 and the distance is 1.
        const float s = (cc * aw - aa * bw) / den;
        const float t = (bb * aw - cc * bw) / den;
        if (s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)
        {
            for (int c = 0; c < 3; c++)
            {
                KA[c] = a[c] + t * dA[c];
                KB[c] = b[c] + s * dB[c];
            }
            best = vut_proximity_detail::dist3(KA, KB);
            have = true;
        }
    }
    // The ends are measured even after an interior solution and replace it only when strictly
    // nearer. If there was none, the first end of b is taken unconditionally, so best is set
    // before the second loop compares with it.
    for (int e = 0; e < 2; e++)
    {
        float r, K[3], V[3], d;
        vut_pointSegDistf(a, b + 3 * e, &r, K, V, &d);
        if (!have || d < best)
        {
            have = true;
            best = d;
            copy3(K, KA);
            copy3(b + 3 * e, KB);
        }
    }
    for (int e = 0; e < 2; e++)
    {
        float r, K[3], V[3], d;
        vut_pointSegDistf(b, a + 3 * e, &r, K, V, &d);
        if (d < best)
        {
            best = d;
            copy3(a + 3 * e, KA);
            copy3(K, KB);
        }
    }
    copy3(KA, ka);
    for (int c = 0; c < 3; c++)
        v[c] = KB[c] - KA[c];
    *dist = best;
    // KA lies on segment a, so its distance from the start over the length gives the fraction that
    // is mapped to -1..1. A segment a without length gives 0 here, not the -1 of
    // vut_pointSegDistf.
    const float la = sqrtf(aa);
    *ra = la != 0.0f ? 2.0f * vut_proximity_detail::dist3(KA, a) / la - 1.0f : 0.0f;
}

void vut_segPolylinef(int n, const float pts[], const float s[6], float tol, float* coord, float k[3],
                      float v[3], int* found)
{
    *found = 0;
    float best = 0.0f;
    for (int i = 0; i + 1 < n; i++)
    {
        float r, K[3], V[3], d;
        // The polyline's segment goes in first because r and K describe the first argument, and v
        // then leads from the polyline to s.
        vut_segSegDistf(pts + 3 * i, s, &r, K, V, &d);
        if (d <= tol && (!*found || d < best))
        {
            *found = 1;
            best = d;
            vut_proximity_detail::copy3(K, k);
            vut_proximity_detail::copy3(V, v);
            vut_polylineNatCoord(0, n, i, &r, coord);
        }
    }
}

void vut_pointSegDist2d(const double seg[4], const double q[2], double k[2], double* dist)
{
    double d[2] = {seg[2] - seg[0], seg[3] - seg[1]};
    const double L = sqrt(d[0] * d[0] + d[1] * d[1]);
    // Without length d stays zero, w is 0 and the start point is returned.
    if (L != 0.0)
    {
        d[0] /= L;
        d[1] /= L;
    }
    double w = (q[0] - seg[0]) * d[0] + (q[1] - seg[1]) * d[1];
    if (w < 0.0)
        w = 0.0;
    else if (w > L)
        w = L;
    k[0] = seg[0] + d[0] * w;
    k[1] = seg[1] + d[1] * w;
    *dist = sqrt((q[0] - k[0]) * (q[0] - k[0]) + (q[1] - k[1]) * (q[1] - k[1]));
}

void vut_segSegDist2d(const double a[4], const double b[4], int* parallel, double* dist, double x[2])
{
    const double dA[2] = {a[2] - a[0], a[3] - a[1]};
    const double dB[2] = {b[2] - b[0], b[3] - b[1]};
    // A segment of zero length also gives cr = 0 and is reported as parallel, so the division by
    // dA's squared length below is reached only with a nonzero dA. x is not written in that case.
    const double cr = dA[1] * dB[0] - dA[0] * dB[1];
    *parallel = cr == 0.0;
    if (!*parallel)
    {
        const double e[2] = {a[0] - b[0], a[1] - b[1]};
        // s follows from the cross product with dA, and t from projecting the crossing onto a. For
        // a from (0, 0) to (2, 0) and b from (1, -1) to (1, 3): cr = -8, s = 0.25, t = 0.5 and x =
        // (1, 0). x is the crossing of the full lines and is set even when it lies outside the
        // segments.
        const double s = (e[0] * dA[1] - e[1] * dA[0]) / cr;
        const double P[2] = {b[0] + s * dB[0], b[1] + s * dB[1]};
        const double t = ((P[0] - a[0]) * dA[0] + (P[1] - a[1]) * dA[1]) / (dA[0] * dA[0] + dA[1] * dA[1]);
        x[0] = a[0] + t * dA[0];
        x[1] = a[1] + t * dA[1];
        if (t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0)
        {
            *dist = 0.0;
            return;
        }
    }
    // In the plane, segments that do not cross are nearest at an end of one of them, so four end
    // distances are enough. This covers parallel and overlapping segments as well.
    double k[2], d;
    vut_pointSegDist2d(a, b, k, &d);
    double best = d;
    vut_pointSegDist2d(a, b + 2, k, &d);
    best = d < best ? d : best;
    vut_pointSegDist2d(b, a, k, &d);
    best = d < best ? d : best;
    vut_pointSegDist2d(b, a + 2, k, &d);
    best = d < best ? d : best;
    *dist = best;
}

void vut_pointSegDistd(const double seg[6], const double q[3], double k[3], double* t, double* dist)
{
    const double d[3] = {seg[3] - seg[0], seg[4] - seg[1], seg[5] - seg[2]};
    const double L = sqrt(vut_proximity_detail::dot3(d, d));
    // The division by L below needs a real length; a degenerate segment is treated as its start
    // point with t = 0.
    if (L == 0.0)
    {
        *t = 0.0;
        vut_proximity_detail::copy3(seg, k);
        *dist = vut_proximity_detail::dist3(q, seg);
        return;
    }
    const double e[3] = {q[0] - seg[0], q[1] - seg[1], q[2] - seg[2]};
    // d keeps its full length here, so w / L scales it. t runs from 0 to 1, unlike the -1 to 1 of
    // the float routine.
    double w = vut_proximity_detail::dot3(e, d) / L;
    if (w < 0.0)
        w = 0.0;
    else if (w > L)
        w = L;
    for (int c = 0; c < 3; c++)
        k[c] = seg[c] + d[c] * w / L;
    *t = w / L;
    *dist = vut_proximity_detail::dist3(q, k);
}

void vut_segSegDistd(const double a[6], const double b[6], double* ta, double* tb, double ka[3], double kb[3],
                     int* parallel)
{
    using vut_proximity_detail::dot3;
    *parallel = 0;
    const double dA[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
    const double dB[3] = {b[3] - b[0], b[4] - b[1], b[5] - b[2]};
    const double aa = dot3(dA, dA), bb = dot3(dB, dB);
    double d;
    // A segment without length is a point, and its first three values are passed as such. If both
    // have none, this branch takes them and vut_pointSegDistd sets *tb to 0. *parallel stays 0 in
    // these cases.
    if (aa == 0.0)
    {
        *ta = 0.0;
        vut_pointSegDistd(b, a, kb, tb, &d);
        vut_proximity_detail::copy3(a, ka);
        return;
    }
    if (bb == 0.0)
    {
        *tb = 0.0;
        vut_pointSegDistd(a, b, ka, ta, &d);
        vut_proximity_detail::copy3(b, kb);
        return;
    }
    const double u = -dot3(dA, dB);
    const double v = aa * bb - u * u;
    // The quotient is the squared sine of the angle between the segments, so directions within
    // about 1e-6 radians count as parallel. Neither the parameters nor the points are written
    // then, and the caller must look at *parallel first.
    if (v / (aa * bb) < 1e-12)
    {
        *parallel = 1;
        return;
    }
    const double D[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double w = dot3(dA, D);
    // Both derivatives of the squared distance set to zero give aa.sA + u.sB = w and u.sA + bb.sB
    // = -D.dB; sB comes from eliminating sA, which is then found from the first equation.
    double sB = -(dot3(D, dB) * aa + u * w) / v;
    double sA = (w - u * sB) / aa;
    if (sA >= 0.0 && sA <= 1.0 && sB >= 0.0 && sB <= 1.0)
    {
        for (int c = 0; c < 3; c++)
        {
            ka[c] = a[c] + sA * dA[c];
            kb[c] = b[c] + sB * dB[c];
        }
    }
    else
    {
        /* The lines' closest pair lies outside a segment, so the closest pair
           of the segments lies on an edge of the parameter square: an end of
           one segment against the other. A single clamp and projection can
           land on the wrong end, so all four are measured; B's ends against
           A come first and a tie keeps the earlier. */
        double best = -1.0;
        for (int e = 0; e < 4; e++)
        {
            const bool endOfB = e < 2;
            const double* end = endOfB ? b + 3 * e : a + 3 * (e - 2);
            double k[3], t;
            vut_pointSegDistd(endOfB ? a : b, end, k, &t, &d);
            // A negative best means that nothing has been measured yet, so the first end is always
            // accepted.
            if (best >= 0.0 && !(d < best))
                continue;
            best = d;
            // e 0 and 2 are the start of a segment with parameter 0, e 1 and 3 its end with
            // parameter 1.
            const double te = endOfB ? e : e - 2;
            sA = endOfB ? t : te;
            sB = endOfB ? te : t;
            vut_proximity_detail::copy3(endOfB ? k : end, ka);
            vut_proximity_detail::copy3(endOfB ? end : k, kb);
        }
    }
    *ta = sA;
    *tb = sB;
}

void vut_pointCurveDistd(const double c[9], const double q[3], double* t, double k[3], double* dist)
{
    double r = 0.0, P[3];
    int fail = 0;
    vut_projectCurveNat(c, q, &r, P, &fail);
    // A failed projection also yields the first node, so k and dist are defined in every case but
    // need not be the nearest then.
    if (fail || r < -1.0)
    {
        vut_proximity_detail::copy3(c, k);
        *t = 0.0;
    }
    else if (r > 1.0)
    {
        vut_proximity_detail::copy3(c + 6, k);
        *t = 1.0;
    }
    else
    {
        // r from -1 to 1 is mapped to t from 0 to 1; r = -0.5 gives t = 0.25.
        vut_proximity_detail::copy3(P, k);
        *t = (1.0 + r) * 0.5;
    }
    *dist = vut_proximity_detail::dist3(k, q);
}

void vut_curveCurveDistd(const double a[9], const double b[9], double* ta, double* tb, double ka[3],
                         double kb[3], int* status)
{
    using vut_proximity_detail::copy3;
    using vut_proximity_detail::dot3;
    *status = -1;
    *ta = 0.0;
    *tb = 0.0;
    bool have = false;
    double best2 = 0.0;
    double aS[3], bS[3]; // constant second derivatives
    for (int c = 0; c < 3; c++)
    {
        // The curves are quadratic with nodes at -1, 0 and 1, so the second derivative is the same
        // at each r. Node values 0, 1, 4 belong to 1 + 2r + r^2 and give 0 - 2 + 4 = 2.
        aS[c] = a[c] - 2.0 * a[3 + c] + a[6 + c];
        bS[c] = b[c] - 2.0 * b[3 + c] + b[6 + c];
    }
    // Newton finds only a stationary point near its start, so it runs from the nine pairs of nodes
    // while the best pair found is shared between the runs.
    for (int ia = -1; ia <= 1; ia++)
        for (int ib = -1; ib <= 1; ib++)
        {
            double rA = ia, rB = ib, first2 = -1.0;
            bool fixA = false, fixB = false, converged = false;
            for (int it = 0; it < 20; it++)
            {
                double XA[3], dXA[3], XB[3], dXB[3], D[3];
                vut_proximity_detail::curveAt(a, rA, XA, dXA);
                vut_proximity_detail::curveAt(b, rB, XB, dXB);
                for (int c = 0; c < 3; c++)
                    D[c] = XA[c] - XB[c];
                const double d2 = dot3(D, D);
                // Each position visited is a candidate, so a run that later diverges or meets a
                // singular matrix still contributes its best point.
                if (!have || d2 < best2)
                {
                    have = true;
                    best2 = d2;
                    *ta = (1.0 + rA) * 0.5;
                    *tb = (1.0 + rB) * 0.5;
                    copy3(XA, ka);
                    copy3(XB, kb);
                }
                // This test follows the comparison above so that the position reached by the last
                // small step is still measured.
                if (converged)
                    break;
                // Gradient and packed second derivatives (00, 01, 11) of half the squared
                // distance. The minus signs come from D = XA - XB.
                double step[2] = {dot3(D, dXA), -dot3(D, dXB)};
                double H[3] = {dot3(D, aS) + dot3(dXA, dXA), -dot3(dXA, dXB), dot3(dXB, dXB) - dot3(D, bS)};
                int singular = 0;
                vut_factorSymPacked(H, 2, &singular);
                // One regular factorisation in any run settles the status at 0; it is 1 only while
                // all of them have been singular.
                if (!singular)
                    *status = 0;
                else if (*status == -1)
                    *status = 1;
                // Touching curves cannot be improved on. The return comes after the status is set,
                // so that it does not leave -1 behind.
                if (best2 == 0.0)
                    return;
                // a singular factor has no step to solve for
                if (singular)
                    break;
                // The solve replaces the gradient in step by the Newton step, which is subtracted
                // below.
                vut_solveSymPacked(H, step, 2);
                // A parameter already held at an end must not move again. Clearing its step before
                // s2 is formed also keeps it out of the convergence test.
                if (fixA)
                    step[0] = 0.0;
                if (fixB)
                    step[1] = 0.0;
                const double s2 = step[0] * step[0] + step[1] * step[1];
                // A step longer than the first one ends the run as diverging. The factor applies
                // to squares, so convergence means a step about 1e-4 of the first in length.
                if (first2 < 0.0)
                    first2 = s2;
                else if (s2 > first2)
                    break;
                if (s2 < 9.99999993922529e-9 * first2)
                    converged = true;
                rA -= step[0];
                rB -= step[1];
                // A has run past an end: it is held there and that end node is projected on the
                // other curve. The foot is compared with the best pair and becomes the new rB,
                // which is again within -1..1, so the block for B is not entered in the same pass.
                if (rA < -1.0 || rA > 1.0)
                {
                    rA = rA < -1.0 ? -1.0 : 1.0;
                    fixA = true;
                    const double* E = rA < 0.0 ? a : a + 6;
                    double t, K[3], d;
                    vut_pointCurveDistd(b, E, &t, K, &d);
                    if (!have || d * d < best2)
                    {
                        have = true;
                        best2 = d * d;
                        *ta = rA < 0.0 ? 0.0 : 1.0;
                        *tb = t;
                        copy3(E, ka);
                        copy3(K, kb);
                    }
                    rB = 2.0 * t - 1.0;
                }
                if (rB < -1.0 || rB > 1.0)
                {
                    rB = rB < -1.0 ? -1.0 : 1.0;
                    fixB = true;
                    const double* E = rB < 0.0 ? b : b + 6;
                    double t, K[3], d;
                    vut_pointCurveDistd(a, E, &t, K, &d);
                    if (!have || d * d < best2)
                    {
                        have = true;
                        best2 = d * d;
                        *ta = t;
                        *tb = rB < 0.0 ? 0.0 : 1.0;
                        copy3(K, ka);
                        copy3(E, kb);
                    }
                    rA = 2.0 * t - 1.0;
                }
                // With both parameters held no step is left, and the end pairs have been measured
                // above.
                if (fixA && fixB)
                    break;
            }
        }
}

void vut_pointNearLined(const double x[6], const double q[3], double tol, int* kind, int* node, double k[3],
                        int* fail)
{
    vut_proximity_detail::pointNear(false, x, q, tol, kind, node, k, fail);
}

void vut_pointNearCurved(const double x[9], const double q[3], double tol, int* kind, int* node, double k[3],
                         int* fail)
{
    vut_proximity_detail::pointNear(true, x, q, tol, kind, node, k, fail);
}

void vut_projectLined(const double x[6], const double q[3], double k[3], double* t)
{
    const double d[3] = {x[3] - x[0], x[4] - x[1], x[5] - x[2]};
    const double L = sqrt(vut_proximity_detail::dot3(d, d));
    // The two nodes must be distinct, since u and t divide by L. The line is taken as unbounded
    // and t is not clamped: with nodes at 0 and 4 on an axis, a point at 6 gives w = 6, t = 1.5
    // and k at 6.
    const double u[3] = {d[0] / L, d[1] / L, d[2] / L};
    const double e[3] = {q[0] - x[0], q[1] - x[1], q[2] - x[2]};
    const double w = vut_proximity_detail::dot3(e, u);
    for (int c = 0; c < 3; c++)
        k[c] = x[c] + u[c] * w;
    *t = w / L;
}
