/*
 * Measures arc length along 2- to 4-node line elements, locates the point halfway along one, and
 * samples cubic Hermite curves with their curvature vectors. The midpoint search calls the length
 * integral repeatedly and uses the tangent length as its derivative. The normal-based curve entry
 * turns end normals into end tangents, then hands over to the tangent-based one. No state is kept
 * between calls; results go to caller-supplied arrays, which stay unwritten when the input is
 * rejected.
 */
#include "vis_arclength.h"

#include "vis_intrule.h"
#include "vis_shapefunc.h"

#include <cmath>

namespace vis_arclength
{
/* the line shape functions stop at 4 nodes */
const int maxNodes = 4;

// A count of 0 stands for the plain 2-node line; other values pass through, so callers still have
// to range-check the result.
int nodeCount(int n)
{
    return n == 0 ? 2 : n;
}

// Length of dx/dr at r, the factor that turns a parameter step into a distance. The caller must
// keep m within maxNodes, since the local arrays are that size.
double tangentLength(int m, const double x[][3], double r)
{
    double v[maxNodes], d[maxNodes] = {0, 0, 0, 0};
    vis_LineShapeFuncOrder(2, m, v, d, r);
    double t[3] = {0, 0, 0};
    for (int k = 0; k < m; k++)
        for (int c = 0; c < 3; c++)
            t[c] += d[k] * x[k][c];
    return std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
}

double len3(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}
} // namespace vis_arclength

// Integrates tangent length from -1 to r, so r = 1 gives the whole line and r = -1 gives 0. An
// unsupported node count yields 0. The length pointer is written unconditionally and must not be
// null.
double vis_LineArcLength(int n, const double x[][3], double* length, double r)
{
    int m = vis_arclength::nodeCount(n);
    double s = (r + 1.0) / 2.0;
    double sum = 0.0;
    if (m >= 2 && m <= vis_arclength::maxNodes)
    {
        int g = m - 1;
        for (int i = 0; i < g; i++)
        {
            double xi = 0.0, w = 0.0;
            vis_GaussPoint(1, i, g, &xi, &w);
            // Maps the Gauss point from [-1, 1] onto [-1, r]; with r = 0, s is 0.5 and xi = 1
            // lands on 0. The matching Jacobian s is applied once, after the loop.
            double rho = (xi + 1.0) * s - 1.0;
            sum += w * vis_arclength::tangentLength(m, x, rho);
        }
    }
    double L = s * sum;
    *length = L;
    return L;
}

void vis_LineArcMidpoint(int n, const double x[][3], double point[3])
{
    int m = vis_arclength::nodeCount(n);
    /* no line to walk along */
    if (m < 2 || m > vis_arclength::maxNodes)
        return;
    double L = 0.0, l = 0.0;
    vis_LineArcLength(n, x, &L, 1.0);
    double target = L / 2.0, r = 0.0;
    // Newton iteration on l(r) = L / 2, starting at the parametric centre. A zero tangent ends it
    // before the division.
    for (int step = 0; step < 20; step++)
    {
        vis_LineArcLength(n, x, &l, r);
        double t = vis_arclength::tangentLength(m, x, r);
        if (t == 0.0)
            break;
        double h = (target - l) / t;
        if (std::fabs(h) < 1e-5)
            break;
        r += h;
        // Leaving the middle half of the parameter range ends the search at the nearer bound.
        if (r < -0.5 || r > 0.5)
        {
            r = r < -0.5 ? -0.5 : 0.5;
            break;
        }
    }
    double v[vis_arclength::maxNodes] = {0, 0, 0, 0}, dv[vis_arclength::maxNodes];
    vis_LineShapeFuncOrder(1, m, v, dv, r);
    for (int c = 0; c < 3; c++)
    {
        double sum = 0.0;
        for (int k = 0; k < m; k++)
            sum += v[k] * x[k][c];
        point[c] = sum;
    }
}

// Mode 0 fills both arrays, 1 only pos, 2 only curv. Coincident end points leave both untouched.
void vut_hermiteCurve(const double p[2][3], const double t[2][3], int mode, int count, double pos[][3],
                      double curv[][3])
{
    if (mode < 0 || mode > 2 || count < 1)
        return;
    double d[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    double c = vis_arclength::len3(d);
    if (c == 0.0)
        return;
    double m[2][3];
    for (int e = 0; e < 2; e++)
    {
        double len = vis_arclength::len3(t[e]);
        // Only tangent direction matters: each is rescaled to the chord length, while a zero
        // tangent stays zero.
        double f = len != 0.0 ? c / len : 1.0;
        for (int k = 0; k < 3; k++)
            m[e][k] = t[e][k] * f;
    }
    for (int i = 0; i < count; i++)
    {
        // A single sample sits at the middle, avoiding 0 / 0; a count of 5 gives 0, 0.25, 0.5,
        // 0.75, 1.
        double u = count == 1 ? 0.5 : (double)i / (count - 1);
        double a[3], b[3];
        for (int k = 0; k < 3; k++)
        {
            double P0 = p[0][k], P1 = p[1][k], m0 = m[0][k], m1 = m[1][k];
            if (mode != 2)
                pos[i][k] = (1 - u) * (1 - u) * (2 * u + 1) * P0 + u * (1 - u) * (1 - u) * m0 +
                            (3 - 2 * u) * u * u * P1 - (1 - u) * u * u * m1;
            a[k] = 6 * u * (u - 1) * P0 + (1 - 4 * u + 3 * u * u) * m0 + 6 * u * (1 - u) * P1 -
                   (2 - 3 * u) * u * m1;
            b[k] = (12 * u - 6) * P0 + (6 * u - 4) * m0 + (6 - 12 * u) * P1 + (6 * u - 2) * m1;
        }
        if (mode == 1)
            continue;
        double la = vis_arclength::len3(a);
        if (la == 0.0)
        {
            /* no tangent, no defined curvature: write a zero vector */
            curv[i][0] = curv[i][1] = curv[i][2] = 0.0;
            continue;
        }
        double e[3] = {a[0] / la, a[1] / la, a[2] / la};
        double eb = e[0] * b[0] + e[1] * b[1] + e[2] * b[2];
        // Removing the part of the second derivative along the tangent leaves the direction the
        // curve bends towards.
        double nv[3] = {b[0] - eb * e[0], b[1] - eb * e[1], b[2] - eb * e[2]};
        double ln = vis_arclength::len3(nv);
        if (ln != 0.0)
            for (int k = 0; k < 3; k++)
                nv[k] /= ln;
        double ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        double lb = vis_arclength::len3(b);
        // Equals |a x b| squared; rounding can push it slightly below zero on nearly straight
        // curves, hence the clamp before the root.
        double q = lb * lb * la * la - ab * ab;
        double kappa = std::sqrt((q > 0.0 ? q : 0.0) / (la * la * la * la * la * la));
        for (int k = 0; k < 3; k++)
            curv[i][k] = kappa * nv[k];
    }
}

void vut_hermiteCurveNormals(const double p[2][3], const double nrm[2][3], int mode, int count, double pos[][3],
                             double curv[][3])
{
    double d[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    if (vis_arclength::len3(d) == 0.0)
        return;
    double t[2][3];
    for (int e = 0; e < 2; e++)
    {
        const double* N = nrm[e];
        // N x (d x N) projects the chord onto the plane normal to N: d = (1, 0, 1) with N = (0, 0,
        // 1) gives (1, 0, 0). N needn't be unit length, as the tangent is rescaled later.
        double dn[3] = {d[1] * N[2] - d[2] * N[1], d[2] * N[0] - d[0] * N[2], d[0] * N[1] - d[1] * N[0]};
        t[e][0] = N[1] * dn[2] - N[2] * dn[1];
        t[e][1] = N[2] * dn[0] - N[0] * dn[2];
        t[e][2] = N[0] * dn[1] - N[1] * dn[0];
    }
    vut_hermiteCurve(p, t, mode, count, pos, curv);
}
