/*
 * Turns a rule of integration points into nodal weights by a least-squares solve on the corners,
 * and applies those weights as a plain matrix product. Each public builder fixes a separate point
 * count for the mass matrix, wraps its rule in a Rule and hands over to build, which writes the
 * corner rows of E and then has the other rows interpolated from them. The Apply functions share
 * one loop and differ in row length. Nothing is kept between calls, so the caller holds E from one
 * stage to the next.
 */
#include "vis_extrap.h"

#include "vis_intrule.h"
#include "vis_midside.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_array.h"
#include "vut_solve.h"

#include <cmath>

namespace vis_extrap_detail
{
/* The largest linear element is the hexahedron. */
const int MAXC = 8;

/* Where a point routine does not know a count it leaves its outputs alone:
   a NaN left in a coordinate or the first factor shows that. */
struct Point
{
    double x[3];
    double w[3];
    void clear()
    {
        for (int d = 0; d < 3; d++)
        {
            x[d] = std::nan("");
            w[d] = std::nan("");
        }
    }
    // Looks at the first dim coordinates only, so a NaN left in an unused one does not reject the
    // point.
    bool known(int dim) const
    {
        for (int d = 0; d < dim; d++)
            if (std::isnan(x[d]))
                return false;
        return !std::isnan(w[0]);
    }
    double weight(int dim) const
    {
        double p = 1.0;
        for (int d = 0; d < dim; d++)
            p *= w[d];
        return p;
    }
};

/* Fetches point i of a rule of the given dimension; family is the
   line kind, the surface kind or ignored for solids. */
struct Rule
{
    int dim, kind, shape;
    void point(int i, int n, Point& p) const
    {
        p.clear();
        if (dim == 1)
            vis_GaussPoint(kind, i, n, &p.x[0], &p.w[0]);
        else if (dim == 2)
        {
            vis_SurfGaussPoint(kind, shape, i, n, p.x, p.w);
            p.x[2] = 0.0;
        }
        else
            vis_SolidGaussPoint(shape, i, n, p.x, p.w);
    }
    void linear(const Point& p, double N[MAXC]) const
    {
        if (dim == 1)
            vis_LineShapeFunc(1, 2, N, nullptr, p.x[0]);
        else if (dim == 2)
            vis_ElemShapeFunc2D(1, shape, 2, 0, p.x, N, nullptr);
        else
            vis_ElemShapeFunc3D(1, shape, 2, 0, 0, p.x, N, nullptr);
    }
};

// Solves M b = w N for each of the npts points and stores b as one column of E. M sums w N N^T
// over its own rule of nmass points, because too few points make it singular: a single point gives
// rank one. For a line with one Gauss point at 0 of weight 2, w N is (1, 1) and M is (2/3 1/3; 1/3
// 2/3), so b is (1, 1) and both ends take the point's value.
void build(const Rule& r, int nmass, int npts, int rowlen, int shape, int maxi, int maxj,
           int maxk, double* E, int* err)
{
    *err = 0;
    /* The row length bounds the points a row can weigh. */
    if (npts > rowlen || npts < 0)
    {
        *err = 1;
        return;
    }
    int nc = 2;
    if (r.dim > 1)
    {
        nc = 0;
        vis_ElemNodeNum(shape, 2, 0, 0, &nc);
    }
    if (nc < 2 || nc > MAXC)
    {
        *err = 1;
        return;
    }

    double M[MAXC * (MAXC + 1) / 2];
    vut_zeroDouble(M, nc * (nc + 1) / 2);
    double N[MAXC];
    Point p;
    for (int i = 0; i < nmass; i++)
    {
        r.point(i, nmass, p);
        if (!p.known(r.dim))
            continue;
        r.linear(p, N);
        double w = p.weight(r.dim);
        // Only the upper triangle is stored, column by column: entry (a, b) with a <= b sits at
        // b(b+1)/2 + a, so (1, 2) is at 4.
        for (int b = 0; b < nc; b++)
            for (int a = 0; a <= b; a++)
                M[b * (b + 1) / 2 + a] += N[a] * N[b] * w;
    }
    int singular = 0;
    vut_factorSymPacked(M, nc, &singular);
    if (singular)
    {
        *err = singular;
        return;
    }

    /* Every point is solved before E is touched, so a refusal leaves it whole. */
    double B[64][MAXC];
    // npts is at most rowlen, and the callers pass 3, 16 or 64, so B has a row for every point.
    for (int i = 0; i < npts; i++)
    {
        r.point(i, npts, p);
        if (!p.known(r.dim))
        {
            *err = 1;
            return;
        }
        r.linear(p, B[i]);
        double w = p.weight(r.dim);
        for (int a = 0; a < nc; a++)
            B[i][a] *= w;
        vut_solveSymPacked(M, B[i], nc);
    }

    int corners[MAXC];
    vis_ElemCornerNodes(shape, maxi, maxj, maxk, corners);
    for (int a = 0; a < nc; a++)
    {
        double* row = E + (long)corners[a] * rowlen;
        // Clearing the full row leaves zeros in the columns from npts up to rowlen.
        vut_zeroDouble(row, rowlen);
        for (int i = 0; i < npts; i++)
            row[i] = B[i][a];
    }
    // Has to come after the corner rows are complete, since the remaining rows are derived from
    // them as if each row were rowlen values at a node.
    vis_ElemInterpMidside(shape, maxi, maxj, maxk, rowlen, E);
}

// The sign of m is dropped. With m = -4 and nv = 3, four points are summed and value j of point 2
// is read from pt[6 + j]; m = 0 sets nd to zeros. nd must not overlap pt, which is read again for
// every node.
void apply(int m, int nodes, int nv, int rowlen, const double* E, const double* pt, double* nd)
{
    long am = m < 0 ? -(long)m : (long)m;
    /* Only the row length of weights exists in each row. */
    if (am > rowlen)
        return;
    for (int i = 0; i < nodes; i++)
    {
        const double* row = E + (long)i * rowlen;
        for (int j = 0; j < nv; j++)
        {
            double s = 0.0;
            for (long k = 0; k < am; k++)
                s += row[k] * pt[k * nv + j];
            nd[(long)i * nv + j] = s;
        }
    }
}
} // namespace vis_extrap_detail

void vis_LineGaussExtrap(int kind, int npts, int maxi, double* E, int* err)
{
    vis_extrap_detail::Rule r{1, kind, SYS_SHAPE_LINE};
    vis_extrap_detail::build(r, 3, npts, 3, SYS_SHAPE_LINE, maxi, 0, 0, E, err);
}

void vis_SurfGaussExtrap(int kind, int npts, int shape, int maxi, int maxj, double* E, int* err)
{
    int nmass = 0;
    vis_SurfRuleNum(kind, 3, shape, &nmass);
    vis_extrap_detail::Rule r{2, kind, shape};
    vis_extrap_detail::build(r, nmass, npts, 16, shape, maxi, maxj, 0, E, err);
}

void vis_SolidGaussExtrap(int npts, int shape, int maxi, int maxj, int maxk, double* E, int* err)
{
    int nmass = 0;
    vis_SolidRuleNum(4, shape, &nmass);
    vis_extrap_detail::Rule r{3, 0, shape};
    vis_extrap_detail::build(r, nmass, npts, 64, shape, maxi, maxj, maxk, E, err);
}

void vis_LineGaussExtrapApply(int m, int nodes, int nv, const double (*E)[3], const double* pt,
                              double* nd)
{
    vis_extrap_detail::apply(m, nodes, nv, 3, &E[0][0], pt, nd);
}

void vis_SurfGaussExtrapApply(int m, int nodes, int nv, const double (*E)[16], const double* pt,
                              double* nd)
{
    vis_extrap_detail::apply(m, nodes, nv, 16, &E[0][0], pt, nd);
}

void vis_SolidGaussExtrapApply(int m, int nodes, int nv, const double (*E)[64], const double* pt,
                               double* nd)
{
    vis_extrap_detail::apply(m, nodes, nv, 64, &E[0][0], pt, nd);
}
