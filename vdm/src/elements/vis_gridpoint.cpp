/* vis_gridpoint.cpp - element points, tangents, normals and centre values. */
#include "vis_gridpoint.h"

#include "vis_cellinterp.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_subcell.h"
#include "vut_matrix.h"

#include <cmath>

namespace vis_gridpoint
{
/* Largest node count the shape-function branches evaluate. */
const int pointMaxNodes = 512;

/* A polygon's or polyhedron's maxi counts its nodes; it is never a grid.
   The high bits of maxj flag absent nodes of a low-order form, no size. */
bool gp_isGrid(int shape, int maxi, int maxj, int maxk)
{
    if (shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON)
        return false;
    // More than 4 nodes in a direction switches the element to its linear sub-cells. Only the low
    // 16 bits of maxj are compared, so a maxj of 0x10003 counts as 3 and stays with the shape
    // functions.
    return maxi > 4 || (maxj & 0xFFFF) > 4 || maxk > 4;
}

/* Whether the cell routines' node numbers lie within the element's nodes:
   a line of any count is its own grid, a face or solid only in its
   full-grid form (a serendipity, apex or layered form of those sizes holds
   fewer nodes and has no shape functions either, so it gets no answer). */
bool gp_cellsFit(int shape, int maxi, int maxj, int maxk)
{
    return shape == SYS_SHAPE_LINE || vis_ElemCellGridFits(shape, maxi, maxj, maxk) != 0;
}

// Codes not listed fall into the default and count as solids, so a new flat shape needs its own
// case here or it would be sent to the 3D shape functions.
int gp_shapeDim(int shape)
{
    switch (shape)
    {
    case SYS_SHAPE_POINT: return 0;
    case SYS_SHAPE_LINE: return 1;
    case SYS_SHAPE_TRIANGLE:
    case SYS_SHAPE_QUADRILATERAL:
    case SYS_SHAPE_POLYGON: return 2;
    default: return 3;
    }
}

/* Scales v to unit length (length in double) unless it is exactly 0. */
void gp_unitf(float v[3])
{
    // Squares of floats neither overflow nor vanish in double, so l is 0 only when all three
    // components are 0. A vector as short as 1e-30 still gets unit length.
    double l = std::sqrt((double)v[0] * v[0] + (double)v[1] * v[1] + (double)v[2] * v[2]);
    if (l != 0.0)
        for (int d = 0; d < 3; d++)
            v[d] = (float)(v[d] / l);
}

/* A direction perpendicular to a (or to b when a is zero). */
void gp_perpVector(const float a[3], const float b[3], double out[3])
{
    // The fallback runs from a to b to the x axis, so out is never the zero vector for finite
    // input. It is not of unit length; gp_normalOf scales it afterwards.
    double v[3] = {a[0], a[1], a[2]};
    double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l == 0.0)
    {
        v[0] = b[0];
        v[1] = b[1];
        v[2] = b[2];
        l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (l == 0.0)
        {
            out[0] = 1;
            out[1] = out[2] = 0;
            return;
        }
    }
    double u[3];
    for (int d = 0; d < 3; d++)
    {
        u[d] = v[d] / l;
        if (std::fabs(u[d]) <= 1e-12)
            u[d] = 0;
    }
    // The branch keeps out well away from zero: with |u[0]| below 0.9 the first form is at least
    // about 0.43 long, otherwise the second is at least 0.9. For a = (0, 0, 2), u is (0, 0, 1) and
    // out becomes (0, -1, 0).
    if (std::fabs(u[0]) < 0.9)
    {
        out[0] = 0;
        out[1] = -u[2];
        out[2] = u[1];
    }
    else
    {
        out[0] = u[2];
        out[1] = 0;
        out[2] = -u[0];
    }
}

/* Unit normal of the two tangents, perpendicular fallback, tiny parts cleared. */
void gp_normalOf(const float ar[3], const float as[3], float nrm[3])
{
    // When the tangents are the same vector, or one of them is zero, the products of each pair
    // match and cancel to exactly 0. The test below catches this and asks for a perpendicular
    // instead of dividing by a zero length.
    double n[3] = {(double)(ar[1] * as[2]) - (double)(ar[2] * as[1]),
                   (double)(ar[2] * as[0]) - (double)(ar[0] * as[2]),
                   (double)(ar[0] * as[1]) - (double)(ar[1] * as[0])};
    if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0)
        gp_perpVector(ar, as, n);
    double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int d = 0; d < 3; d++)
    {
        double c = l != 0.0 ? n[d] / l : n[d];
        // Besides rounding noise this replaces a negative zero, which the fallback can produce, by
        // plain 0.
        if (std::fabs(c) <= 1e-12)
            c = 0;
        nrm[d] = (float)c;
    }
}

/* Unit normal of a linear triangle (3 corners) or quadrilateral (4). */
void gp_faceNormal(int ncorner, const float p[][3], float nrm[3])
{
    float e1[3], e2[3];
    for (int d = 0; d < 3; d++)
    {
        // A quadrilateral is spanned by its diagonals, so all four corners count even when the
        // face is warped. For the unit square (0,0), (1,0), (1,1), (0,1) they are (1,1) and
        // (-1,1), whose cross product has z = 2: the normal points to the side from which the
        // corners run counterclockwise, as for the triangle.
        if (ncorner == 3)
        {
            e1[d] = p[1][d] - p[0][d];
            e2[d] = p[2][d] - p[0][d];
        }
        else
        {
            e1[d] = p[2][d] - p[0][d];
            e2[d] = p[3][d] - p[1][d];
        }
    }
    gp_normalOf(e1, e2, nrm);
}

/* Tangents along r and s from natural derivatives of n nodes. */
void gp_tangents(int n, const float dN[], const int* nodes, const float coords[][3], float ar[3],
              float as[3])
{
    // dN holds the r and s derivatives of a node side by side, so node q uses entries 2q and 2q +
    // 1. A null nodes list means the weights belong to coords 0 to n - 1 in order; gp_weighNodes
    // follows the same convention.
    for (int d = 0; d < 3; d++)
        ar[d] = as[d] = 0.0f;
    for (int q = 0; q < n; q++)
    {
        const float* x = coords[nodes ? nodes[q] : q];
        for (int d = 0; d < 3; d++)
        {
            ar[d] += dN[2 * q] * x[d];
            as[d] += dN[2 * q + 1] * x[d];
        }
    }
}

// Gathers the chosen nodes into one block for vut_interpPointf. Nothing here checks n against
// pointMaxNodes, so the caller must. The weights may also be derivatives, in which case p is a
// tangent and not a position.
void gp_weighNodes(int n, const float w[], const int* nodes, const float coords[][3], float p[3])
{
    float xs[pointMaxNodes][3];
    for (int q = 0; q < n; q++)
        for (int d = 0; d < 3; d++)
            xs[q][d] = coords[nodes ? nodes[q] : q][d];
    vut_interpPointf(n, w, xs, p);
}

/* Line direction vector (not normalised) from the sub-segment of a grid line. */
void gp_gridLineVector(int n, const float coords[][3], float r, float t[3])
{
    // A point on a grid line depends on just the two nodes of its segment, so the two derivative
    // weights give a multiple of that segment's chord. The direction therefore jumps at a node
    // where two segments meet at an angle.
    float dN[2];
    int count, nodes[2];
    vis_LineCellFuncf(2, n, nullptr, dN, &count, nodes, r);
    for (int d = 0; d < 3; d++)
        t[d] = dN[0] * coords[nodes[0]][d] + dN[1] * coords[nodes[1]][d];
}

// The float and double overloads of gp_sumCols and gp_shapeValues let the gp_centerValues template
// reach the routine of its own precision by argument type alone.
void gp_sumCols(int n, int m, const float* t, float* out)
{
    vut_sumColumnsf(n, m, t, out);
}

void gp_sumCols(int n, int m, const double* t, double* out)
{
    vut_sumColumns(n, m, t, out);
}

void gp_shapeValues(int shape, int maxi, int maxj, int maxk, const float c[3], float N[])
{
    int dim = gp_shapeDim(shape);
    if (dim == 1)
        vis_LineShapeFuncf(1, maxi, N, nullptr, c[0]);
    else if (dim == 2)
        vis_ElemShapeFunc2Df(1, shape, maxi, maxj, c, N, nullptr);
    else
        vis_ElemShapeFunc3Df(1, shape, maxi, maxj, maxk, c, N, nullptr);
}

void gp_shapeValues(int shape, int maxi, int maxj, int maxk, const double c[3], double N[])
{
    int dim = gp_shapeDim(shape);
    if (dim == 1)
        vis_LineShapeFunc(1, maxi, N, nullptr, c[0]);
    else if (dim == 2)
        vis_ElemShapeFunc2D(1, shape, maxi, maxj, c, N, nullptr);
    else
        vis_ElemShapeFunc3D(1, shape, maxi, maxj, maxk, c, N, nullptr);
}

template <class V>
void gp_centerValues(int shape, int maxi, int maxj, int maxk, int n, int m, const V vals[], V out[])
{
    // Each early return below leaves out as the caller passed it, and no status tells of it, so a
    // caller that may pass an unsupported form should preset out.
    int dim = gp_shapeDim(shape);
    if (dim == 0)
    {
        if (n > 0) // a point element without nodes has no mean
            gp_sumCols(n, m, vals, out);
        return;
    }
    float cf[3];
    vis_ShapeCenterNatf(shape, cf);
    if (gp_isGrid(shape, maxi, maxj, maxk))
    {
        if (!gp_cellsFit(shape, maxi, maxj, maxk))
            return;
        float N[8];
        int count = 0, nodes[8];
        if (dim == 1)
            vis_LineCellFuncf(1, maxi, N, nullptr, &count, nodes, cf[0]);
        else if (dim == 2)
            vis_ElemCellFunc2Df(1, shape, maxi, maxj, cf, N, nullptr, &count, nodes);
        else
            vis_ElemCellFunc3Df(1, shape, maxi, maxj, maxk, cf, N, nullptr, &count, nodes);
        if (count == 0)
            return; /* no cell grid for this shape */
        // Values are stored node after node, so component c of a node sits at node * m + c: with m
        // = 3, component 1 of node 7 is vals[22]. The weights come from the float cell routine for
        // both types, while the sum is kept in V.
        for (int c = 0; c < m; c++)
        {
            V s = 0;
            for (int p = 0; p < count; p++)
                s += (V)N[p] * vals[nodes[p] * m + c];
            out[c] = s;
        }
        return;
    }
    /* the caller's n need not be what the orders make the entry points
       write (a polygon of maxi entries, an apex form) */
    int num = 0;
    if (dim >= 2)
        vis_ElemShapeFuncNum(shape, maxi, maxj, maxk, &num);
    // Both counts matter: num covers what the shape functions write into N, and n is how far the
    // sum below reads it.
    if (n > pointMaxNodes || num > pointMaxNodes)
        return;
    V N[pointMaxNodes];
    V c[3];
    // For double values the centre is fetched again in double. Widening cf instead would carry
    // float rounding into the weights for any centre coordinate that has no exact float form, such
    // as 1/3.
    if (sizeof(V) == sizeof(double))
    {
        double cd[3];
        vis_ShapeCenterNat(shape, cd);
        for (int d = 0; d < 3; d++)
            c[d] = (V)cd[d];
    }
    else
        for (int d = 0; d < 3; d++)
            c[d] = (V)cf[d];
    gp_shapeValues(shape, maxi, maxj, maxk, c, N);
    for (int k = 0; k < m; k++)
    {
        V s = 0;
        for (int q = 0; q < n; q++)
            s += N[q] * vals[q * m + k];
        out[k] = s;
    }
}
} // namespace vis_gridpoint

void vut_interpPointf(int n, const float w[], const float pts[][3], float p[3])
{
    // The sum is built in a local, so p may be one of the points in pts. The weights are used as
    // given, without dividing by their total, which is what lets derivative weights pass through;
    // n = 0 gives the origin.
    float s[3] = {0, 0, 0};
    for (int i = 0; i < n; i++)
        for (int d = 0; d < 3; d++)
            s[d] += w[i] * pts[i][d];
    for (int d = 0; d < 3; d++)
        p[d] = s[d];
}

void vut_interpValuesf(int n, const float w[], int m, const float vals[], float out[])
{
    // One output per component, summed over the nodes with a stride of m: for m = 3, component 2
    // of node 4 is read from vals[14].
    for (int c = 0; c < m; c++)
    {
        float s = 0;
        for (int j = 0; j < n; j++)
            s += w[j] * vals[j * m + c];
        out[c] = s;
    }
}

void vis_LinePointNatf(int n, const float coords[][3], float p[3], float r)
{
    using namespace vis_gridpoint;
    float N[4];
    if (n > 4)
    {
        int count, nodes[2];
        vis_LineCellFuncf(1, n, N, nullptr, &count, nodes, r);
        gp_weighNodes(2, N, nodes, coords, p);
        return;
    }
    // A count of 0 stands for the plain 2-node line, so two nodes have to be weighed although n
    // itself is handed on as 0.
    int num = n == 0 ? 2 : n;
    // Cleared first, so that a weight the shape function call does not write adds nothing to the
    // point.
    for (int q = 0; q < 4; q++)
        N[q] = 0.0f;
    vis_LineShapeFuncf(1, n, N, nullptr, r);
    gp_weighNodes(num, N, nullptr, coords, p);
}

void vis_LineTangentNatf(int n, const float coords[][3], float t[3], float r)
{
    using namespace vis_gridpoint;
    if (n == 0)
    {
        for (int d = 0; d < 3; d++)
            t[d] = coords[1][d] - coords[0][d];
    }
    else if (n > 4)
        gp_gridLineVector(n, coords, r, t);
    else
    {
        // Up to 4 nodes the derivative weights are summed over the nodes like position weights.
        // The result's length depends on the parametrisation, which is why the tangent is scaled
        // to unit length at the end; nodes that all coincide leave it at 0.
        float dN[4] = {0, 0, 0, 0};
        vis_LineShapeFuncf(2, n, nullptr, dN, r);
        gp_weighNodes(n, dN, nullptr, coords, t);
    }
    gp_unitf(t);
}

void vis_LineDirNatf(int n, const float coords[][3], float t[3], float r)
{
    using namespace vis_gridpoint;
    // Differs from vis_LineTangentNatf in taking the chord for any count below 3, not just for 0,
    // so coords must hold two points even then. On a straight 2-node line r plays no part.
    if (n < 3)
    {
        for (int d = 0; d < 3; d++)
            t[d] = coords[1][d] - coords[0][d];
    }
    else if (n > 4)
        gp_gridLineVector(n, coords, r, t);
    else
    {
        float dN[4] = {0, 0, 0, 0};
        vis_LineShapeFuncf(2, n, nullptr, dN, r);
        gp_weighNodes(n, dN, nullptr, coords, t);
    }
    gp_unitf(t);
}

void vis_ElemPointNat2Df(int shape, int maxi, int maxj, const float coords[][3],
                         const float rs[2], float p[3])
{
    using namespace vis_gridpoint;
    float N[pointMaxNodes];
    if (gp_isGrid(shape, maxi, maxj, 0))
    {
        // An unsupported grid form, a shape without cells and a node count outside 1 to 512 each
        // return with p unwritten.
        if (!gp_cellsFit(shape, maxi, maxj, 0))
            return;
        int count = 0, nodes[4];
        vis_ElemCellFunc2Df(1, shape, maxi, maxj, rs, N, nullptr, &count, nodes);
        if (count > 0)
            gp_weighNodes(count, N, nodes, coords, p);
        return;
    }
    int num = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &num);
    if (num <= 0 || num > pointMaxNodes)
        return;
    vis_ElemShapeFunc2Df(1, shape, maxi, maxj, rs, N, nullptr);
    gp_weighNodes(num, N, nullptr, coords, p);
}

void vis_ElemNormalNatf(int shape, int maxi, int maxj, const float coords[][3],
                        const float rs[2], float nrm[3])
{
    using namespace vis_gridpoint;
    // Two derivatives per node, hence twice the node limit.
    float dN[2 * pointMaxNodes], ar[3], as[3];
    if (gp_isGrid(shape, maxi, maxj, 0))
    {
        if (!gp_cellsFit(shape, maxi, maxj, 0))
            return;
        int count = 0, nodes[4];
        vis_ElemCellFunc2Df(2, shape, maxi, maxj, rs, nullptr, dN, &count, nodes);
        if (count == 0)
            return;
        gp_tangents(count, dN, nodes, coords, ar, as);
    }
    else
    {
        int num = 0;
        vis_ElemNodeNum(shape, maxi, maxj, 0, &num);
        if (num <= 0 || num > pointMaxNodes)
            return;
        vis_ElemShapeFunc2Df(2, shape, maxi, maxj, rs, nullptr, dN);
        gp_tangents(num, dN, nullptr, coords, ar, as);
    }
    // Degenerate places, such as a collapsed edge where one tangent vanishes, still get a unit
    // normal, because gp_normalOf falls back to a perpendicular of the remaining tangent.
    gp_normalOf(ar, as, nrm);
}

void vis_ElemPointNatf(int shape, int maxi, int maxj, int maxk, const float coords[][3],
                       const float nat[3], float p[3])
{
    using namespace vis_gridpoint;
    int dim = gp_shapeDim(shape);
    if (dim == 0)
    {
        // A point element may hold several nodes: maxi of 0 or 1 returns the first node, a larger
        // maxi the average of that many.
        if (maxi == 0 || maxi == 1)
            for (int d = 0; d < 3; d++)
                p[d] = coords[0][d];
        else
            vut_averagePointsf(maxi, &coords[0][0], p);
        return;
    }
    float N[pointMaxNodes];
    if (gp_isGrid(shape, maxi, maxj, maxk))
    {
        if (!gp_cellsFit(shape, maxi, maxj, maxk))
            return;
        int count = 0, nodes[8];
        if (dim == 1)
            vis_LineCellFuncf(1, maxi, N, nullptr, &count, nodes, nat[0]);
        else if (dim == 2)
            vis_ElemCellFunc2Df(1, shape, maxi, maxj, nat, N, nullptr, &count, nodes);
        else
            vis_ElemCellFunc3Df(1, shape, maxi, maxj, maxk, nat, N, nullptr, &count, nodes);
        if (count > 0) // shapes without a cell grid are left alone
            gp_weighNodes(count, N, nodes, coords, p);
        return;
    }
    int num = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &num);
    if (num <= 0 || num > pointMaxNodes)
        return;
    gp_shapeValues(shape, maxi, maxj, maxk, nat, N);
    gp_weighNodes(num, N, nullptr, coords, p);
}

void vis_ElemCenterValuesf(int shape, int maxi, int maxj, int maxk, int n, int m,
                           const float vals[], float out[])
{
    using namespace vis_gridpoint;
    gp_centerValues<float>(shape, maxi, maxj, maxk, n, m, vals, out);
}

void vis_ElemCenterValues(int shape, int maxi, int maxj, int maxk, int n, int m,
                          const double vals[], double out[])
{
    using namespace vis_gridpoint;
    gp_centerValues<double>(shape, maxi, maxj, maxk, n, m, vals, out);
}

namespace vis_gridpoint
{
/* Calls the linear-face branch on nodes picked out of the grid. */
void gp_linearFace(int ncorner, const int* nodes, const float coords[][3], int haveNormals,
                const float normals[][3], float centre[3], int wantNormal, float nrm[3])
{
    // Calls back into vis_ElemCenterNormal2Df with maxi 0, which takes its linear branch and
    // returns, so the recursion is one level deep. Without haveNormals the array n stays unset,
    // and that branch does not read it.
    float x[4][3], n[4][3];
    for (int q = 0; q < ncorner; q++)
        for (int d = 0; d < 3; d++)
        {
            x[q][d] = coords[nodes[q]][d];
            if (haveNormals)
                n[q][d] = normals[nodes[q]][d];
        }
    vis_ElemCenterNormal2Df(ncorner == 3 ? SYS_SHAPE_TRIANGLE : SYS_SHAPE_QUADRILATERAL, 0, 0, x,
                            haveNormals, n, centre, wantNormal, nrm);
}

// Adding two unit vectors and rescaling gives their bisector, each counting equally whatever the
// size of its cell. Exactly opposite normals add up to 0 and stay 0.
void gp_meanOfUnit(const float a[3], const float b[3], float nrm[3])
{
    for (int d = 0; d < 3; d++)
        nrm[d] = a[d] + b[d];
    gp_unitf(nrm);
}

void gp_cellNormal(int ncorner, const int* nodes, const float coords[][3], float nrm[3])
{
    float x[4][3];
    for (int q = 0; q < ncorner; q++)
        for (int d = 0; d < 3; d++)
            x[q][d] = coords[nodes[q]][d];
    gp_faceNormal(ncorner, x, nrm);
}
} // namespace vis_gridpoint

void vis_ElemCenterNormal2Df(int shape, int maxi, int maxj, const float coords[][3],
                             int haveNormals, const float normals[][3], float centre[3],
                             int wantNormal, float nrm[3])
{
    using namespace vis_gridpoint;
    int a = maxi, b = maxj;
    if (a == 0)
    {
        int nc = shape == SYS_SHAPE_TRIANGLE ? 3 : 4;
        vut_averagePointsf(nc, &coords[0][0], centre);
        if (!wantNormal)
            return;
        if (haveNormals)
        {
            // Averaging shortens the vector when the corner normals differ, so it is scaled back
            // to unit length afterwards.
            for (int d = 0; d < 3; d++)
            {
                float s = 0;
                for (int q = 0; q < nc; q++)
                    s += normals[q][d];
                nrm[d] = s / (float)nc;
            }
            gp_unitf(nrm);
        }
        else
            gp_faceNormal(nc, coords, nrm);
        return;
    }
    if (!gp_isGrid(shape, a, b, 0))
    {
        float c[3], N[pointMaxNodes], dN[2 * pointMaxNodes];
        int num = 0;
        vis_ShapeCenterNatf(shape, c);
        vis_ElemNodeNum(shape, a, b, 0, &num);
        if (num <= 0 || num > pointMaxNodes)
            return;
        // Derivatives are needed only when the normal has to come from the geometry, so this path
        // evaluates values alone and interpolates given normals with the same weights as the
        // point.
        if (haveNormals || !wantNormal)
        {
            vis_ElemShapeFunc2Df(1, shape, a, b, c, N, nullptr);
            gp_weighNodes(num, N, nullptr, coords, centre);
            if (wantNormal)
            {
                gp_weighNodes(num, N, nullptr, normals, nrm);
                gp_unitf(nrm);
            }
            return;
        }
        vis_ElemShapeFunc2Df(0, shape, a, b, c, N, dN);
        gp_weighNodes(num, N, nullptr, coords, centre);
        float ar[3], as[3];
        gp_tangents(num, dN, nullptr, coords, ar, as);
        gp_normalOf(ar, as, nrm);
        return;
    }
    /* the grid branches below number nodes as the full grid does */
    if (!gp_cellsFit(shape, a, b, 0))
        return;
    int count, nodes[4];
    if (shape == SYS_SHAPE_TRIANGLE)
    {
        // The centroid lies (a - 1) / 3 cells from two sides. With no remainder that is node (m,
        // m); otherwise l equals m and names the cell that contains it.
        int m = (a - 1) / 3, l = (a - 2) / 3;
        int rem = (a - 1) % 3;
        if (rem == 0)
        {
            // Row m starts after rows of a, a - 1, ... nodes, which is m * (2a - m + 1) / 2; the
            // product is even, so the division is exact. For a = 7, m is 2, row 2 starts at 7 + 6
            // = 13 and the node is 15.
            int node = m + m * (2 * a - m + 1) / 2;
            for (int d = 0; d < 3; d++)
                centre[d] = coords[node][d];
            if (!wantNormal)
                return;
            if (haveNormals)
            {
                // A supplied normal at a centre node is copied as it stands, without scaling,
                // unlike the averaged and interpolated ones.
                for (int d = 0; d < 3; d++)
                    nrm[d] = normals[node][d];
                return;
            }
            float n1[3], n2[3];
            // At a node the surface may have a kink, so the normal is the bisector of two
            // sub-triangles, one from the cell before the node and one from the cell starting at
            // it.
            vis_TriCellNodes(a, m - 1, m - 1, 1, &count, nodes);
            gp_cellNormal(3, nodes, coords, n1);
            vis_TriCellNodes(a, m, m, 0, &count, nodes);
            gp_cellNormal(3, nodes, coords, n2);
            gp_meanOfUnit(n1, n2, nrm);
            return;
        }
        // The remainder picks the half of the cell. For a = 5 the centroid is at 4/3, a third into
        // cell 1 both ways and so in half 0; for a = 6 it is at 5/3, two thirds in and so in half
        // 1. Either way it is also the centroid of that half, so the corner average is exact.
        vis_TriCellNodes(a, l, l, rem == 1 ? 0 : 1, &count, nodes);
        gp_linearFace(3, nodes, coords, haveNormals, normals, centre, wantNormal, nrm);
        return;
    }
    int h = (a - 2) / 2, l = (b - 2) / 2;
    // Even counts give an odd number of cells, so a middle cell exists: a = 6 has cells 0 to 4 and
    // h = 2.
    if (a % 2 == 0 && b % 2 == 0)
    {
        vis_QuadCellNodes(a, b, h, l, &count, nodes);
        gp_linearFace(4, nodes, coords, haveNormals, normals, centre, wantNormal, nrm);
        return;
    }
    if (a % 2 == 1 && b % 2 == 1)
    {
        // With odd counts the centre is a node, one past the cell (h, l). For a = 5 and b = 7, h
        // is 1 and l is 2, so the node is 2 + 5 * 3 = 17, the middle of 35.
        int node = (h + 1) + a * (l + 1);
        for (int d = 0; d < 3; d++)
            centre[d] = coords[node][d];
        if (!wantNormal)
            return;
        if (haveNormals)
        {
            for (int d = 0; d < 3; d++)
                nrm[d] = normals[node][d];
            return;
        }
        float n1[3], n2[3];
        // The two cells touch the centre node from diagonally opposite sides, so both directions
        // contribute to the bisector.
        vis_QuadCellNodes(a, b, h, l, &count, nodes);
        gp_cellNormal(4, nodes, coords, n1);
        vis_QuadCellNodes(a, b, h + 1, l + 1, &count, nodes);
        gp_cellNormal(4, nodes, coords, n2);
        gp_meanOfUnit(n1, n2, nrm);
        return;
    }
    /* Mixed parity: the centre falls inside a cell along one direction and on
       a grid line along the other, so take it from the cell holding (0, 0). */
    const float c0[2] = {0.0f, 0.0f};
    float N[4];
    vis_ElemCellFunc2Df(1, shape, a, b, c0, N, nullptr, &count, nodes);
    if (count == 0)
        return;
    gp_weighNodes(count, N, nodes, coords, centre);
    if (!wantNormal)
        return;
    if (haveNormals)
    {
        gp_weighNodes(count, N, nodes, normals, nrm);
        gp_unitf(nrm);
    }
    else
        vis_ElemNormalNatf(shape, a, b, coords, c0, nrm);
}
