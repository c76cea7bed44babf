/* vis_closest.cpp - closest approach of segments, lines and surfaces. */
#include "vis_closest.h"

#include "vis_pointinv.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_solve.h"

#include <math.h>

namespace vis_closest
{
// Limits the rounds for one starting point. The size of a step is tested at the head of the next
// round, so a step taken in the twentieth is never confirmed.
const int maxSteps = 20;
// These size the stack arrays below, so each solver compares its node counts with them before
// evaluating anything.
const int lineCap = 4, surfCap = 1024;

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <typename T> double dist3(const T* a, const T* b)
{
    double s = 0;
    // Widening before the subtraction keeps the difference of two close float points from being
    // rounded to float.
    for (int c = 0; c < 3; c++)
        s += ((double)a[c] - b[c]) * ((double)a[c] - b[c]);
    return sqrt(s);
}

// The two overloads choose the projection routine by argument type, so endSearch can be written
// once for both precisions.
inline void project(int n, const double* x, const double* p, double* r, double* rc, double* foot, int* st)
{
    vis_LineProject(n, x, p, r, rc, foot, st);
}
inline void project(int n, const float* x, const float* p, float* r, float* rc, float* foot, int* st)
{
    vis_LineProjectf(n, x, p, r, rc, foot, st);
}

/* Position and tangent of a line element at r, summed in double. */
template <typename T> void lineEval(int n, const T* x, double r, double* P, double* Tg)
{
    double N[lineCap] = {0, 0, 0, 0}, dN[lineCap] = {0, 0, 0, 0};
    vis_LineShapeFunc(0, n, N, dN, r);
    for (int c = 0; c < 3; c++)
    {
        P[c] = Tg[c] = 0;
        for (int i = 0; i < n; i++)
        {
            P[c] += N[i] * x[3 * i + c];
            Tg[c] += dN[i] * x[3 * i + c];
        }
    }
}

/* End nodes of `from` projected onto `onto`: keeps the nearest pair. */
template <typename T>
void endSearch(int nFrom, const T* from, int nOnto, const T* onto, T* rOnto, T* rcOnto, T* Pfrom, T* Ponto,
               bool setParam, bool* found, double* best)
{
    // Takes the first node, then the last. found and best belong to the caller, so a second call
    // for the other line competes with the result of the first.
    for (int k = 0; k < 2; k++)
    {
        const T* E = from + 3 * (k ? nFrom - 1 : 0);
        T rho, foot[3];
        int st = 1;
        project(nOnto, onto, E, &rho, rcOnto, foot, &st);
        if (st == 1)
            continue;
        const double d = dist3(E, foot);
        // A tie keeps the earlier pair. Written as a negated less-than, the test also turns away a
        // NaN distance once a pair is held.
        if (*found && !(d < *best))
            continue;
        *found = true;
        *best = d;
        for (int c = 0; c < 3; c++)
        {
            Pfrom[c] = E[c];
            Ponto[c] = foot[c];
        }
        // Left out when Newton converged, so that the unclamped parameter it found remains in the
        // output.
        if (setParam)
            *rOnto = rho;
    }
}

template <typename T>
void lineLine(int na, const T* xa, int nb, const T* xb, T* raOut, T* rac, T* rbOut, T* rbc, T* Pa, T* Pb,
              int* status)
{
    *status = 1;
    const int na2 = na > 2 ? na : 2, nb2 = nb > 2 ? nb : 2;
    if (na2 > lineCap || nb2 > lineCap)
        return;
    double ra = 0, rb = 0, pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0};
    // Newton can fail from one start and succeed from another, so each node parameter of line b is
    // tried (-1, 0, 1 for three nodes) with ra at the middle. The first start that converges ends
    // the search; later ones are not compared with it.
    for (int i = 0; i < nb2 && *status == 1; i++)
    {
        ra = 0;
        rb = -1.0 + 2.0 * i / (nb2 - 1);
        // Values above the tolerance, so the first round cannot pass the test below before a step
        // has been taken.
        double prev[2] = {2, 2};
        for (int it = 0; it < maxSteps; it++)
        {
            double ta[3], tb[3];
            lineEval(na2, xa, ra, pa, ta);
            lineEval(nb2, xb, rb, pb, tb);
            // Tested after the evaluation, so on success pa and pb belong to the final ra and rb.
            if (fabs(prev[0]) <= 1e-8 && fabs(prev[1]) <= 1e-8)
            {
                *status = 0;
                break;
            }
            const double d[3] = {pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
            // Gradient and Gauss-Newton matrix of half the squared distance, with curvature terms
            // left out, so two straight lines need one step. For pa = (ra, 0, 0) and pb = (0.5,
            // rb, 1) from ra = 0, rb = -1, d is (-0.5, 1, -1), rhs is (-0.5, -1), and the step
            // lands on ra = 0.5, rb = 0.
            double rhs[2] = {dot3(d, ta), -dot3(d, tb)};
            double a[3] = {dot3(ta, ta), -dot3(ta, tb), dot3(tb, tb)};
            int singular = 0;
            vut_factorSymPacked(a, 2, &singular);
            // Parallel tangents or a vanishing one make the matrix singular. This start is given
            // up and the next node of b is tried.
            if (singular)
                break;
            vut_solveSymPacked(a, rhs, 2);
            ra -= rhs[0];
            rb -= rhs[1];
            prev[0] = -rhs[0];
            prev[1] = -rhs[1];
        }
    }
    *raOut = *rac = (T)ra;
    *rbOut = *rbc = (T)rb;
    for (int c = 0; c < 3; c++)
    {
        Pa[c] = (T)pa[c];
        Pb[c] = (T)pb[c];
    }
    // A converged answer counts as inside with both ends included. Otherwise the end nodes of
    // whichever line ran out of range are projected onto the other; without convergence both
    // lines' ends are tried.
    const bool aOut = ra < -1 || ra > 1, bOut = rb < -1 || rb > 1;
    bool searchA = false, searchB = false;
    if (*status == 0)
    {
        if (!aOut && !bOut)
            return;
        *status = -1;
        searchA = aOut;
        searchB = bOut;
    }
    else
        searchA = searchB = true;
    const bool setParam = *status == 1;
    bool found = false;
    double best = 0;
    if (searchA)
        endSearch(na2, xa, nb, xb, rbOut, rbc, Pa, Pb, setParam, &found, &best);
    // The point arguments swap places because b now supplies the end nodes, so Pa still receives
    // the point on a.
    if (searchB)
        endSearch(nb2, xb, na, xa, raOut, rac, Pb, Pa, setParam, &found, &best);
    // Turns a failed Newton search into a boundary answer; if no end node could be projected
    // either, status stays 1.
    if (found)
        *status = -1;
}

inline void lineLineT(int na, const double* xa, int nb, const double* xb, double* ra, double* rac, double* rb,
                      double* rbc, double* Pa, double* Pb, int* st)
{
    vis_LineLineClosest(na, xa, nb, xb, ra, rac, rb, rbc, Pa, Pb, st);
}
inline void lineLineT(int na, const float* xa, int nb, const float* xb, float* ra, float* rac, float* rb,
                      float* rbc, float* Pa, float* Pb, int* st)
{
    vis_LineLineClosestf(na, xa, nb, xb, ra, rac, rb, rbc, Pa, Pb, st);
}

const double third = 1.0 / 3.0;
/* start points of the surface shapes, as the Newton inversions */
void surfStart(int shape, double* rs)
{
    // The centroid for a triangle, whose coordinates run 0 to 1, and the middle of the -1 to 1
    // square for the rest.
    rs[0] = rs[1] = (shape == SYS_SHAPE_TRIANGLE) ? third : 0.0;
}

template <typename T>
void surfLine(int shape, int maxi, int maxj, int ns, const T* xs, int nl, const T* xl, T* rsOut, T* rsb,
              T* tOut, T* tb, T* Ps, T* Pl, int* status)
{
    *status = 1;
    const int nl2 = nl > 2 ? nl : 2;
    // ns must be the node count that shape, maxi and maxj imply: the shape routine is given no
    // array size, and the sums below run over ns entries.
    if (nl2 > lineCap || ns < 1 || ns > surfCap)
        return;
    double rs[2] = {0, 0}, t = 0, S[3] = {0, 0, 0}, L[3] = {0, 0, 0};
    double N[surfCap], dN[2 * surfCap];
    // Same scheme as lineLine with three unknowns: the surface restarts from its middle while t
    // steps through the line's node parameters until one start converges.
    for (int k = 0; k < nl2 && *status == 1; k++)
    {
        surfStart(shape, rs);
        t = -1.0 + 2.0 * k / (nl2 - 1);
        double prev[3] = {1, 1, 2};
        for (int it = 0; it < maxSteps; it++)
        {
            vis_ElemShapeFunc2D(0, shape, maxi, maxj, rs, N, dN);
            double Sr[3], Ss[3], Lt[3];
            for (int c = 0; c < 3; c++)
            {
                S[c] = Sr[c] = Ss[c] = 0;
                for (int i = 0; i < ns; i++)
                {
                    S[c] += N[i] * xs[3 * i + c];
                    Sr[c] += dN[2 * i] * xs[3 * i + c];
                    Ss[c] += dN[2 * i + 1] * xs[3 * i + c];
                }
            }
            lineEval(nl2, xl, t, L, Lt);
            if (fabs(prev[0]) <= 1e-8 && fabs(prev[1]) <= 1e-8 && fabs(prev[2]) <= 1e-8)
            {
                *status = 0;
                break;
            }
            const double d[3] = {S[0] - L[0], S[1] - L[1], S[2] - L[2]};
            double rhs[3] = {dot3(d, Sr), dot3(d, Ss), -dot3(d, Lt)};
            // Packed upper triangle, column by column: rr, rs, ss, rt, st, tt. The line enters the
            // distance with a minus sign, hence the negative mixed terms and third right-hand
            // side.
            double a[6] = {dot3(Sr, Sr), dot3(Sr, Ss), dot3(Ss, Ss), -dot3(Sr, Lt), -dot3(Ss, Lt), dot3(Lt, Lt)};
            int singular = 0;
            vut_factorSymPacked(a, 3, &singular);
            if (singular)
                break;
            vut_solveSymPacked(a, rhs, 3);
            rs[0] -= rhs[0];
            rs[1] -= rhs[1];
            t -= rhs[2];
            for (int c = 0; c < 3; c++)
                prev[c] = -rhs[c];
        }
    }
    for (int c = 0; c < 3; c++)
    {
        Ps[c] = (T)S[c];
        Pl[c] = (T)L[c];
    }
    rsOut[0] = rsb[0] = (T)rs[0];
    rsOut[1] = rsb[1] = (T)rs[1];
    *tOut = *tb = (T)t;
    if (*status == 0)
    {
        bool inside = t >= -1 && t <= 1;
        if (shape == SYS_SHAPE_TRIANGLE)
        {
            // The third area coordinate; testing it as well rejects points such as (0.7, 0.7) that
            // lie beyond the slanted edge.
            const double w = 1 - rs[0] - rs[1];
            inside = inside && rs[0] >= 0 && rs[0] <= 1 && rs[1] >= 0 && rs[1] <= 1 && w >= 0 && w <= 1;
        }
        else if (shape == SYS_SHAPE_QUADRILATERAL)
            inside = inside && rs[0] >= -1 && rs[0] <= 1 && rs[1] >= -1 && rs[1] <= 1;
        if (inside)
            return;
        *status = -1;
    }
    // Reached when Newton failed or left a domain. Each edge is then treated as a line element
    // against the line; shapes other than the two named have no edges to try, so status keeps the
    // value it has here.
    const int edges = shape == SYS_SHAPE_TRIANGLE ? 3 : shape == SYS_SHAPE_QUADRILATERAL ? 4 : 0;
    bool found = false;
    double best = 0;
    for (int e = 0; e < edges; e++)
    {
        int num = 0;
        vis_ElemEdgeNodeNum(shape, maxi, maxj, 0, e, &num);
        // Must precede the node lookup, because ix has room for lineCap entries.
        if (num < 2 || num > lineCap)
            continue;
        int ix[lineCap];
        vis_ElemEdgeNodes(shape, maxi, maxj, 0, e, &num, ix);
        T xe[3 * lineCap];
        bool ok = num >= 2 && num <= lineCap;
        for (int i = 0; ok && i < num; i++)
        {
            // An edge with an index outside the surface's nodes is dropped whole, before its
            // coordinates are read.
            ok = ix[i] >= 0 && ix[i] < ns;
            for (int c = 0; ok && c < 3; c++)
                xe[3 * i + c] = xs[3 * ix[i] + c];
        }
        if (!ok)
            continue;
        T ra, rac, rb, rbc, Pe[3], Pline[3];
        int st = 1;
        lineLineT(num, xe, nl, xl, &ra, &rac, &rb, &rbc, Pe, Pline, &st);
        if (st == 1)
            continue;
        const double d = dist3(Pe, Pline);
        if (found && !(d < best))
            continue;
        found = true;
        best = d;
        for (int c = 0; c < 3; c++)
        {
            Ps[c] = Pe[c];
            Pl[c] = Pline[c];
        }
    }
    // An edge answer replaces the two points and marks the result as a boundary one, even where
    // Newton had found nothing.
    if (found)
        *status = -1;
}
} // namespace vis_closest

void vut_segmentProject(const double seg[6], const double p[3], double* t, double foot[3])
{
    const double E[3] = {seg[3] - seg[0], seg[4] - seg[1], seg[5] - seg[2]};
    const double w[3] = {p[0] - seg[0], p[1] - seg[1], p[2] - seg[2]};
    const double L = sqrt(vis_closest::dot3(E, E));
    double e[3] = {0, 0, 0};
    if (L != 0)
        for (int c = 0; c < 3; c++)
            e[c] = E[c] / L;
    // Signed distance along the unit direction, so t can leave 0 to 1. For a segment from the
    // origin to (4, 0, 0) and p = (6, 3, 0), d = 6, t = 1.5 and the foot is (6, 0, 0).
    const double d = vis_closest::dot3(w, e);
    // a zero-length segment has no direction: its start answers
    *t = L != 0 ? d / L : 0.0;
    for (int c = 0; c < 3; c++)
        foot[c] = seg[c] + d * e[c];
}

void vut_segmentRayParam(const double seg[6], const double p[3], const double d[3], double* t, double q[3],
                         int* flag)
{
    using vis_closest::dot3;
    *flag = 0;
    const double E[3] = {seg[3] - seg[0], seg[4] - seg[1], seg[5] - seg[2]};
    const double w[3] = {p[0] - seg[0], p[1] - seg[1], p[2] - seg[2]};
    // Unit normal of the plane through the segment and p. If p lies on the segment's line it stays
    // zero, and the direction below is then used unprojected.
    double m[3] = {E[1] * w[2] - E[2] * w[1], E[2] * w[0] - E[0] * w[2], E[0] * w[1] - E[1] * w[0]};
    const double ml = sqrt(dot3(m, m));
    if (ml != 0)
        for (int c = 0; c < 3; c++)
            m[c] /= ml;
    const double EE = dot3(E, E);
    if (EE == 0)
        return;
    const double dm = dot3(d, m);
    // Dropping the part of d along m puts both lines in one plane, where they meet unless
    // parallel. A d perpendicular to that plane leaves nothing and ends with flag 0.
    const double D[3] = {d[0] - dm * m[0], d[1] - dm * m[1], d[2] - dm * m[2]};
    const double DD = dot3(D, D);
    if (DD == 0)
        return;
    const double a = -dot3(E, D);
    const double g = DD * EE - a * a;
    // The ratio is the squared sine of the angle between the lines, so angles under about 1e-6
    // radians count as parallel.
    if (g / (DD * EE) < 1e-12)
        return;
    *flag = 1;
    // Eliminates the distance along D from the two normal equations; that distance may be
    // negative, so the line extends both ways from p. Segment (0,0,0) to (4,0,0), p = (1,2,0), d =
    // (1,-1,0): EE = 16, a = -4, g = 16, c = 4, so t = (4 + 8) / 16 = 0.75 and q = (3, 0, 0).
    const double c = dot3(E, w);
    *t = (c + a * (dot3(D, w) * EE + a * c) / g) / EE;
    for (int k = 0; k < 3; k++)
        q[k] = seg[k] + *t * E[k];
}

void vis_LineLineClosest(int na, const double xa[], int nb, const double xb[], double* ra, double* rac,
                         double* rb, double* rbc, double Pa[3], double Pb[3], int* status)
{
    vis_closest::lineLine(na, xa, nb, xb, ra, rac, rb, rbc, Pa, Pb, status);
}

void vis_LineLineClosestf(int na, const float xa[], int nb, const float xb[], float* ra, float* rac,
                          float* rb, float* rbc, float Pa[3], float Pb[3], int* status)
{
    vis_closest::lineLine(na, xa, nb, xb, ra, rac, rb, rbc, Pa, Pb, status);
}

void vis_SurfLineClosest(int shape, int maxi, int maxj, int ns, const double xs[], int nl, const double xl[],
                         double rs[2], double rsb[2], double* t, double* tb, double Ps[3], double Pl[3],
                         int* status)
{
    vis_closest::surfLine(shape, maxi, maxj, ns, xs, nl, xl, rs, rsb, t, tb, Ps, Pl, status);
}

void vis_SurfLineClosestf(int shape, int maxi, int maxj, int ns, const float xs[], int nl, const float xl[],
                          float rs[2], float rsb[2], float* t, float* tb, float Ps[3], float Pl[3],
                          int* status)
{
    vis_closest::surfLine(shape, maxi, maxj, ns, xs, nl, xl, rs, rsb, t, tb, Ps, Pl, status);
}
