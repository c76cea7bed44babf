/* vis_nodejac.cpp - Jacobian values at element nodes. */
#include "vis_nodejac.h"

#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <math.h>

namespace vis_nodejac_detail
{
/* Corners evaluated by the checks; polygons and polyhedra have none here. */
const int cornerCount[10] = {1, 2, 3, 4, 4, 5, 6, 8, 0, 0};
// Length of the fixed work arrays in vis_ElemNodeJacobianSurf, which compares its node count with
// this before it fills any of them.
const int surfCap = 64;

// Scales v to unit length in place. A zero vector stays zero instead of being divided by zero, so
// a collapsed chord or normal makes the later dot products 0, which the callers report as bad.
void unitOrAsIs(double v[3])
{
    const double len = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len != 0.0)
        for (int c = 0; c < 3; c++)
            v[c] /= len;
}

/* Row d of J holds the derivative of position along natural direction d:
   J[d][c] = sum over nodes of w[node][d] * x[node][c]. */
void addTerm(double J[9], int d, double w, const double* x)
{
    // J is only added to, so the caller must hand it over zeroed.
    for (int c = 0; c < 3; c++)
        J[3 * d + c] += w * x[c];
}

/* Quadratic tetrahedron: L0 = 1 - r - s - t, L1 = r, L2 = s, L3 = t. */
void tet10(const double p[3], const double x[][3], double J[9])
{
    // Row e names the two corners that midside node 4 + e lies between. The order must match the
    // connectivity, because x[4 + e] is read by it.
    static const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    const double L[4] = {1.0 - p[0] - p[1] - p[2], p[0], p[1], p[2]};
    const double dL[4][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int d = 0; d < 3; d++)
    {
        // A corner function is L(2L - 1), with slope (4L - 1) dL. At node 0 along r this weighs
        // node 0 by 3 * -1 = -3 and node 1 by -1 * 1 = -1, and the edge loop adds 4 for node 4. On
        // a straight edge of length h with a central midside node that sums to -h + 2h = h.
        for (int i = 0; i < 4; i++)
            addTerm(J, d, (4.0 * L[i] - 1.0) * dL[i][d], x[i]);
        for (int e = 0; e < 6; e++)
        {
            const int a = edge[e][0], b = edge[e][1];
            addTerm(J, d, 4.0 * (L[a] * dL[b][d] + L[b] * dL[a][d]), x[4 + e]);
        }
    }
}

/* Quadratic wedge: triangle (r, s) times t in [-1, 1]. */
void wedge15(const double p[3], const double x[][3], double J[9])
{
    // Nodes 0 to 2 are the corners at t = -1 and 3 to 5 those at t = 1; 6 to 8 and 9 to 11 are the
    // triangle edges of those two levels, and 12 to 14 the middles of the upright edges.
    static const int triEdge[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    const double L[3] = {1.0 - p[0] - p[1], p[0], p[1]};
    const double dL[3][2] = {{-1, -1}, {1, 0}, {0, 1}};
    const double t = p[2];
    for (int level = 0; level < 2; level++)
    {
        const double ti = level == 0 ? -1.0 : 1.0;
        const double h = 1.0 + t * ti;
        for (int a = 0; a < 3; a++)
        {
            const double* X = x[3 * level + a];
            // Factor on dL in the slope of L(2L - 1)(1 + t ti)/2 - L(1 - t^2)/2. At the corner
            // itself h is 2 and w is 3 * 2 * 0.5 = 3; at the corner straight across h is 0 and so
            // is w.
            const double w = (4.0 * L[a] - 1.0) * h * 0.5 - (1.0 - t * t) * 0.5;
            addTerm(J, 0, dL[a][0] * w, X);
            addTerm(J, 1, dL[a][1] * w, X);
            addTerm(J, 2, L[a] * (2.0 * L[a] - 1.0) * ti * 0.5 + L[a] * t, X);
        }
        for (int e = 0; e < 3; e++)
        {
            const int a = triEdge[e][0], b = triEdge[e][1];
            const double* X = x[6 + 3 * level + e];
            for (int d = 0; d < 2; d++)
                addTerm(J, d, 2.0 * (dL[a][d] * L[b] + L[a] * dL[b][d]) * h, X);
            addTerm(J, 2, 2.0 * L[a] * L[b] * ti, X);
        }
    }
    // The upright midside nodes use L(1 - t^2), which vanishes on both end triangles, so at t = -1
    // or 1 they act only through the t derivative.
    for (int a = 0; a < 3; a++)
    {
        const double* X = x[12 + a];
        addTerm(J, 0, dL[a][0] * (1.0 - t * t), X);
        addTerm(J, 1, dL[a][1] * (1.0 - t * t), X);
        addTerm(J, 2, -2.0 * t * L[a], X);
    }
}

/* Serendipity hexahedron on [-1, 1]^3. */
void hex20(const double p[3], const double x[][3], double J[9])
{
    static const double corner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static const int edge[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 8; i++)
    {
        const double* ci = corner[i];
        double f[3], sum = -2.0;
        for (int d = 0; d < 3; d++)
        {
            f[d] = 1.0 + p[d] * ci[d];
            sum += p[d] * ci[d];
        }
        for (int d = 0; d < 3; d++)
        {
            // The corner function is f0 f1 f2 sum / 8, and the product rule puts f[d] beside sum.
            // At the corner itself every f is 2 and sum is 1, so the weight is ci[d] * 4 * 3 / 8 =
            // 1.5 ci[d].
            const double o = f[(d + 1) % 3] * f[(d + 2) % 3];
            addTerm(J, d, ci[d] * o * (sum + f[d]) * 0.125, x[i]);
        }
    }
    for (int e = 0; e < 12; e++)
    {
        double m[3];
        int u = 0;
        for (int d = 0; d < 3; d++)
        {
            // Averaging the signs of the two end corners leaves 0 on the one axis the edge runs
            // along, which becomes u. Edge 0 joins (-1, -1, -1) and (1, -1, -1), giving (0, -1,
            // -1) and u = 0. The exact comparison works because the signs are whole numbers.
            m[d] = 0.5 * (corner[edge[e][0]][d] + corner[edge[e][1]][d]);
            if (m[d] == 0.0)
                u = d;
        }
        const int v = (u + 1) % 3, w = (u + 2) % 3;
        const double fv = 1.0 + p[v] * m[v], fw = 1.0 + p[w] * m[w];
        const double* X = x[8 + e];
        // Slopes of (1 - p[u]^2) fv fw / 4. The one along u is 0 at the edge's own midpoint, where
        // p[u] is 0.
        addTerm(J, u, -2.0 * p[u] * fv * fw * 0.25, X);
        addTerm(J, v, (1.0 - p[u] * p[u]) * m[v] * fw * 0.25, X);
        addTerm(J, w, (1.0 - p[u] * p[u]) * fv * m[w] * 0.25, X);
    }
}

/* The pyramid's derivative weights at its own nodes: per node and
   direction, up to five (node, weight) pairs; node -1 ends a list and
   node 99 stands for the sum of the four base corners. */
struct Term
{
    int node;
    double w;
};
// Must stay non-negative, since pyr13 stops at a negative node, and above 12, so that it cannot be
// taken for a real node.
const int B = 99;
// The weights of a list add up to 0 once a B entry is counted four times, so shifting the whole
// pyramid leaves J unchanged. Node 5 along s, for example: 4 * -0.5 - 0.5 + 1 + 0.5 + 1 = 0. Keep
// this when editing a row.
const Term pyrTab[13][3][6] = {
    {{{0, -1.5}, {1, -0.5}, {5, 2}, {-1, 0}}, {{0, -1.5}, {3, -0.5}, {8, 2}, {-1, 0}}, {{0, -1.5}, {4, -0.5}, {9, 2}, {-1, 0}}},
    {{{0, 0.5}, {1, 1.5}, {5, -2}, {-1, 0}}, {{1, -1.5}, {2, -0.5}, {6, 2}, {-1, 0}}, {{1, -1.5}, {4, -0.5}, {10, 2}, {-1, 0}}},
    {{{2, 1.5}, {3, 0.5}, {7, -2}, {-1, 0}}, {{1, 0.5}, {2, 1.5}, {6, -2}, {-1, 0}}, {{2, -1.5}, {4, -0.5}, {11, 2}, {-1, 0}}},
    {{{2, -0.5}, {3, -1.5}, {7, 2}, {-1, 0}}, {{0, 0.5}, {3, 1.5}, {8, -2}, {-1, 0}}, {{3, -1.5}, {4, -0.5}, {12, 2}, {-1, 0}}},
    {{{-1, 0}}, {{-1, 0}}, {{-1, 0}}}, // apex: see apexRow
    {{{0, -0.5}, {1, 0.5}, {-1, 0}}, {{B, -0.5}, {5, -0.5}, {6, 1}, {7, 0.5}, {8, 1}, {-1, 0}}, {{0, -0.25}, {1, -0.25}, {4, -0.5}, {5, -1}, {9, 1}, {10, 1}}},
    {{{B, 0.5}, {5, -1}, {6, 0.5}, {7, -1}, {8, -0.5}, {-1, 0}}, {{1, -0.5}, {2, 0.5}, {-1, 0}}, {{1, -0.25}, {2, -0.25}, {4, -0.5}, {6, -1}, {10, 1}, {11, 1}}},
    {{{2, 0.5}, {3, -0.5}, {-1, 0}}, {{B, 0.5}, {5, -0.5}, {6, -1}, {7, 0.5}, {8, -1}, {-1, 0}}, {{2, -0.25}, {3, -0.25}, {4, -0.5}, {7, -1}, {11, 1}, {12, 1}}},
    {{{B, -0.5}, {5, 1}, {6, 0.5}, {7, 1}, {8, -0.5}, {-1, 0}}, {{0, -0.5}, {3, 0.5}, {-1, 0}}, {{0, -0.25}, {3, -0.25}, {4, -0.5}, {8, -1}, {9, 1}, {12, 1}}},
    {{{0, -0.25}, {1, -0.25}, {5, 0.5}, {9, -0.5}, {10, 0.5}, {-1, 0}}, {{0, -0.25}, {3, -0.25}, {8, 0.5}, {9, -0.5}, {12, 0.5}, {-1, 0}}, {{0, -0.5}, {4, 0.5}, {-1, 0}}},
    {{{0, 0.25}, {1, 0.25}, {5, -0.5}, {9, -0.5}, {10, 0.5}, {-1, 0}}, {{1, -0.25}, {2, -0.25}, {6, 0.5}, {10, -0.5}, {11, 0.5}, {-1, 0}}, {{1, -0.5}, {4, 0.5}, {-1, 0}}},
    {{{2, 0.25}, {3, 0.25}, {7, -0.5}, {11, 0.5}, {12, -0.5}, {-1, 0}}, {{1, 0.25}, {2, 0.25}, {6, -0.5}, {10, -0.5}, {11, 0.5}, {-1, 0}}, {{2, -0.5}, {4, 0.5}, {-1, 0}}},
    {{{2, -0.25}, {3, -0.25}, {7, 0.5}, {11, 0.5}, {12, -0.5}, {-1, 0}}, {{0, 0.25}, {3, 0.25}, {8, -0.5}, {9, -0.5}, {12, 0.5}, {-1, 0}}, {{3, -0.5}, {4, 0.5}, {-1, 0}}},
};
/* Apex weights per node 0..12 for d/dr, d/ds, d/dt. */
const double apexRow[3][13] = {
    {1.0 / 16, -1.0 / 16, -1.0 / 16, 1.0 / 16, 0, 0, 0.125, 0, -0.125, -0.25, 0.25, 0.25, -0.25},
    {1.0 / 16, 1.0 / 16, -1.0 / 16, -1.0 / 16, 0, -0.125, 0, 0.125, 0, -0.25, -0.25, 0.25, 0.25},
    {0.125, 0.125, 0.125, 0.125, 0.5, -0.25, -0.25, -0.25, -0.25, 0, 0, 0, 0},
};

// Takes a node index rather than a natural point, because the weights are tabulated for the 13
// nodes only.
void pyr13(int node, const double x[][3], double J[9])
{
    for (int d = 0; d < 3; d++)
    {
        // The apex uses nearly all nodes and has its own full rows. Its lists in pyrTab are empty,
        // so without this branch J would stay zero.
        if (node == 4)
        {
            for (int k = 0; k < 13; k++)
                if (apexRow[d][k] != 0.0)
                    addTerm(J, d, apexRow[d][k], x[k]);
            continue;
        }
        // The count has to be tested first: a list that uses all six places has no -1 entry, and
        // reading on would leave the row.
        for (int t = 0; t < 6 && pyrTab[node][d][t].node >= 0; t++)
        {
            const Term& term = pyrTab[node][d][t];
            if (term.node == B)
                for (int k = 0; k < 4; k++)
                    addTerm(J, d, term.w, x[k]);
            else
                addTerm(J, d, term.w, x[term.node]);
        }
    }
}
} // namespace vis_nodejac_detail

// The chord is made unit length but the tangent is not, so a value is the tangent's length along
// the chord. Two nodes 4 apart give a tangent of length 2, and both values are 2.
void vis_ElemNodeJacobianLine(int cornersOnly, int shape, int maxi, const double x[][3], double vals[],
                              int* bad)
{
    *bad = 0;
    if (shape != SYS_SHAPE_LINE)
        return;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, 0, 0, &n);
    // The arrays below hold four nodes. Other counts return with *bad at 0 and vals untouched.
    if (n < 2 || n > 4)
        return;
    int ix[4];
    vis_ElemCornerNodes(shape, maxi, 0, 0, ix);
    double t0[3];
    for (int c = 0; c < 3; c++)
        t0[c] = x[ix[1]][c] - x[ix[0]][c];
    vis_nodejac_detail::unitOrAsIs(t0);
    double nat[4][3];
    vis_ElemNatCoords(shape, maxi, 0, 0, nat);
    const int count = cornersOnly ? 2 : n;
    for (int k = 0; k < count; k++)
    {
        // vals is filled densely by k while p picks the node, so in corner mode vals[1] belongs to
        // node ix[1], which need not be node 1.
        const int p = cornersOnly ? ix[k] : k;
        double dN[4] = {0, 0, 0, 0}, t[3];
        vis_LineShapeFunc(2, n, nullptr, dN, nat[p][0]);
        vut_interpPoint(n, dN, x, t);
        vals[k] = t[0] * t0[0] + t[1] * t0[1] + t[2] * t0[2];
        if (vals[k] <= 0.0)
            *bad = 1;
    }
}

void vis_ElemNodeJacobianSurf(int cornersOnly, int shape, int maxi, int maxj, const double x[][3],
                              double vals[], int* bad)
{
    *bad = 0;
    if (shape != SYS_SHAPE_TRIANGLE && shape != SYS_SHAPE_QUADRILATERAL && shape != SYS_SHAPE_POLYGON)
        return;
    // Only the low 16 bits of maxj are compared with 4; the calls below receive maxj whole.
    // Polygons skip this test and are limited by their node count instead.
    if (shape != SYS_SHAPE_POLYGON && (maxi > 4 || (maxj & 0xFFFF) > 4))
        return;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    if (n < 3 || n > vis_nodejac_detail::surfCap)
        return;
    int ix[vis_nodejac_detail::surfCap];
    vis_ElemCornerNodes(shape, maxi, maxj, 0, ix);
    double e1[3], e2[3];
    for (int c = 0; c < 3; c++)
    {
        e1[c] = x[ix[1]][c] - x[ix[0]][c];
        e2[c] = x[ix[2]][c] - x[ix[0]][c];
    }
    // The sense of this reference normal follows the corner order. If the three corners lie on one
    // line it stays zero, and every value comes out 0.
    double N0[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    vis_nodejac_detail::unitOrAsIs(N0);
    double nat[vis_nodejac_detail::surfCap][3];
    vis_ElemNatCoords(shape, maxi, maxj, 0, nat);
    // The table holds 0 for polygons, so in corner mode they write no value and leave *bad at 0.
    const int count = cornersOnly ? vis_nodejac_detail::cornerCount[shape] : n;
    for (int k = 0; k < count; k++)
    {
        const int p = cornersOnly ? ix[k] : k;
        double dN[2 * vis_nodejac_detail::surfCap] = {0}, T[6];
        vis_ElemShapeFunc2D(2, shape, maxi, maxj, nat[p], nullptr, dN);
        vis_ElemJacobianSurf(n, reinterpret_cast<const double(*)[2]>(dN), x, T);
        const double g[3] = {T[1] * T[5] - T[2] * T[4], T[2] * T[3] - T[0] * T[5], T[0] * T[4] - T[1] * T[3]};
        // Negative where the surface turns back on itself. For the flat four-node quadrilateral
        // (0,0), (4,0), (1,1), (0,4) the third corner has tangents (0.5, -1.5) and (-1.5, 0.5), so
        // the value is 0.25 - 2.25 = -2 and *bad is set.
        vals[k] = g[0] * N0[0] + g[1] * N0[1] + g[2] * N0[2];
        if (vals[k] <= 0.0)
            *bad = 1;
    }
}

// x must hold the full quadratic node set even when only corners are evaluated, because the sums
// at a corner read the midside nodes too.
void vis_ElemNodeJacobianDet(int cornersOnly, int shape, const double x[][3], double vals[])
{
    // Row k is the natural position of node k as tet10 numbers it; the two orders must change
    // together.
    static const double tetNat[10][3] = {{0, 0, 0},     {1, 0, 0},     {0, 1, 0},   {0, 0, 1},
                                         {0.5, 0, 0},   {0.5, 0.5, 0}, {0, 0.5, 0}, {0, 0, 0.5},
                                         {0.5, 0, 0.5}, {0, 0.5, 0.5}};
    static const double wedNat[15][3] = {{0, 0, -1},   {1, 0, -1},     {0, 1, -1},   {0, 0, 1},   {1, 0, 1},
                                         {0, 1, 1},    {0.5, 0, -1},   {0.5, 0.5, -1}, {0, 0.5, -1}, {0.5, 0, 1},
                                         {0.5, 0.5, 1}, {0, 0.5, 1},   {0, 0, 0},    {1, 0, 0},   {0, 1, 0}};
    int nodes, corners;
    switch (shape)
    {
    case SYS_SHAPE_TETRAHEDRON: nodes = 10, corners = 4; break;
    case SYS_SHAPE_PYRAMID: nodes = 13, corners = 5; break;
    case SYS_SHAPE_PENTAHEDRON: nodes = 15, corners = 6; break;
    case SYS_SHAPE_HEXAHEDRON: nodes = 20, corners = 8; break;
    default: return;
    }
    const int count = cornersOnly == 1 ? corners : nodes;
    for (int k = 0; k < count; k++)
    {
        // Zeroed afresh for each node, since the helpers add into J and would otherwise carry over
        // the previous node's sums.
        double J[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (shape == SYS_SHAPE_TETRAHEDRON)
            vis_nodejac_detail::tet10(tetNat[k], x, J);
        else if (shape == SYS_SHAPE_PENTAHEDRON)
            vis_nodejac_detail::wedge15(wedNat[k], x, J);
        else if (shape == SYS_SHAPE_PYRAMID)
            vis_nodejac_detail::pyr13(k, x, J);
        else
        {
            double p[3];
            static const double hexCorner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                                   {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
            static const int hexEdge[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
            // A midside node sits at the mean of its two corners: k = 8 takes edge {0, 1} and
            // gives (0, -1, -1). The edge order has to agree with the one in hex20.
            for (int d = 0; d < 3; d++)
                p[d] = k < 8 ? hexCorner[k][d]
                             : 0.5 * (hexCorner[hexEdge[k - 8][0]][d] + hexCorner[hexEdge[k - 8][1]][d]);
            vis_nodejac_detail::hex20(p, x, J);
        }
        double det = 0.0;
        // Only the determinant is wanted, so null stands in for the inverse. A tetrahedron whose
        // nodes lie at their own natural coordinates has J equal to the identity and det 1.
        vut_invMat3d(1, J, nullptr, &det);
        vals[k] = det;
    }
}

// Passes its arguments on unchanged, so the conditions on node count and the handling of *bad are
// those of vis_ElemNodeJacobianLine.
void vis_ElemCornerJacLine(int cornersOnly, int shape, int maxi, const double x[][3], double vals[],
                           int* bad)
{
    vis_ElemNodeJacobianLine(cornersOnly, shape, maxi, x, vals, bad);
}

void vis_ElemCornerJacSurf(int cornersOnly, int shape, int maxi, int maxj, const double x[][3],
                           double vals[], int* bad)
{
    vis_ElemNodeJacobianSurf(cornersOnly, shape, maxi, maxj, x, vals, bad);
}
