/* vis_nodegrad.cpp - node gradients of a scalar. */
#include "vis_nodegrad.h"

#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_subcell.h"

#include <cmath>

namespace vis_nodegrad
{
// Sizes the node counters kept on the stack. The entry points return on larger elements before
// they touch the output.
const int gradMaxNodes = 4096;
const int gradMaxLowNodes = 64; /* 4 nodes along every direction */

// Inverts a row-major 3 by 3 matrix as cofactors over the determinant. Only a determinant of
// exactly 0 is refused, and inv is then left unset, so callers must test the result.
bool ng_invert3(const double a[9], double inv[9])
{
    double c0 = a[4] * a[8] - a[5] * a[7];
    double c1 = a[5] * a[6] - a[3] * a[8];
    double c2 = a[3] * a[7] - a[4] * a[6];
    double det = a[0] * c0 + a[1] * c1 + a[2] * c2;
    if (det == 0.0)
        return false;
    inv[0] = c0 / det;
    inv[1] = (a[2] * a[7] - a[1] * a[8]) / det;
    inv[2] = (a[1] * a[5] - a[2] * a[4]) / det;
    inv[3] = c1 / det;
    inv[4] = (a[0] * a[8] - a[2] * a[6]) / det;
    inv[5] = (a[2] * a[3] - a[0] * a[5]) / det;
    inv[6] = c2 / det;
    inv[7] = (a[1] * a[6] - a[0] * a[7]) / det;
    inv[8] = (a[0] * a[4] - a[1] * a[3]) / det;
    return true;
}

/* Gradient of the interpolated scalar from natural derivatives of n nodes
   in dim directions (1 line, 2 surface, 3 solid). The surface and line
   gradients lie in the tangent space. A degenerate map gives zero. */
void ng_gradient(int dim, int n, const float dN[], const float s[], const int* idx,
              const float x[][3], double G[3])
{
    // Row d of J collects the derivative of position along natural direction d, and ds the
    // matching derivative of the scalar. Sums run in double although the inputs are float.
    double J[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, ds[3] = {0, 0, 0};
    for (int q = 0; q < n; q++)
    {
        // dN is always in the cell's local order; idx, when given, maps a local node to its place
        // in s and x.
        int k = idx ? idx[q] : q;
        for (int d = 0; d < dim; d++)
        {
            ds[d] += (double)dN[dim * q + d] * s[k];
            for (int c = 0; c < 3; c++)
                J[3 * d + c] += (double)dN[dim * q + d] * x[k][c];
        }
    }
    G[0] = G[1] = G[2] = 0.0;
    if (dim == 1)
    {
        // The slope along the tangent t is ds / |t|, and its direction t / |t|, hence the division
        // by the squared length. Nodes at x = 0 and 4 with values 1 and 5 give t = 2, ds = 2 and G
        // = 2 * 2 / 4 = 1.
        double tt = J[0] * J[0] + J[1] * J[1] + J[2] * J[2];
        if (tt == 0.0)
            return;
        for (int c = 0; c < 3; c++)
            G[c] = ds[0] * J[c] / tt;
        return;
    }
    if (dim == 2)
    {
        /* the normal as a third row makes the map invertible; its own
           derivative is 0 */
        J[6] = J[1] * J[5] - J[2] * J[4];
        J[7] = J[2] * J[3] - J[0] * J[5];
        J[8] = J[0] * J[4] - J[1] * J[3];
    }
    double inv[9];
    // For a surface the determinant equals the squared length of the normal, so it vanishes when
    // the two tangents are parallel or one is zero. G then keeps the zeros set above.
    if (!ng_invert3(J, inv))
        return;
    /* row d of J is dx/dxi_d, so d/dx_c = sum over d of inv[c][d] d/dxi_d */
    for (int c = 0; c < 3; c++)
        for (int d = 0; d < dim; d++)
            G[c] += inv[3 * c + d] * ds[d];
}

// Adds one cell's gradient to each of its L nodes and counts the visit. Cells weigh the same
// whatever their size; ng_finish turns the sums into means.
void ng_addTo(float g[][3], int counts[], int L, const int* idx, const double G[3])
{
    for (int q = 0; q < L; q++)
    {
        for (int c = 0; c < 3; c++)
            g[idx[q]][c] += (float)G[c];
        counts[idx[q]]++;
    }
}

void ng_finish(int n, int normalise, const int counts[], float g[][3])
{
    for (int q = 0; q < n; q++)
    {
        // Normalising needs no division by the count, as a sum and its mean point the same way: a
        // sum of (4, 0, 0) over 2 cells gives (1, 0, 0) here and (2, 0, 0) without normalising.
        // Zero vectors stay zero.
        if (normalise)
        {
            double l = std::sqrt((double)g[q][0] * g[q][0] + (double)g[q][1] * g[q][1] +
                                 (double)g[q][2] * g[q][2]);
            if (l != 0.0)
                for (int c = 0; c < 3; c++)
                    g[q][c] = (float)(g[q][c] / l);
        }
        else if (counts[q] > 0) /* nodes no cell reaches stay zero */
            for (int c = 0; c < 3; c++)
                g[q][c] /= (float)counts[q];
    }
}

// Serves the low-order paths, which store a gradient per node directly and so have no counts to
// divide by.
void ng_normaliseAll(int n, float g[][3])
{
    for (int q = 0; q < n; q++)
    {
        double l = std::sqrt((double)g[q][0] * g[q][0] + (double)g[q][1] * g[q][1] +
                             (double)g[q][2] * g[q][2]);
        if (l != 0.0)
            for (int c = 0; c < 3; c++)
                g[q][c] = (float)(g[q][c] / l);
    }
}

void ng_store(const double G[3], float out[3])
{
    for (int c = 0; c < 3; c++)
        out[c] = (float)G[c];
}
} // namespace vis_nodegrad

// Computes node gradients in a solid in one of two ways. Up to 4 nodes per direction, the
// element's own shape functions are differentiated at each node; larger grids are swept cell by
// cell with linear functions and averaged at the nodes.
void vis_ElemNodeGrad3Df(int shape, int maxi, int maxj, int maxk, const float s[],
                         const float x[][3], int normalise, float g[][3])
{
    using namespace vis_nodegrad;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    if (n <= 0 || n > gradMaxNodes)
        return;
    // The output is cleared before s and x are read, so g must not share storage with either.
    for (int q = 0; q < n; q++)
        g[q][0] = g[q][1] = g[q][2] = 0.0f;
    // Only the low 16 bits of maxj and maxk count as sizes in this test.
    if (maxi <= 4 && (maxj & 0xffff) <= 4 && (maxk & 0xffff) <= 4)
    {
        // Guards the two fixed arrays below; an element over the limit keeps its zeroed output.
        if (n > gradMaxLowNodes)
            return;
        float nat[gradMaxLowNodes][3], dN[3 * gradMaxLowNodes];
        vis_ElemNatCoordsf(shape, maxi, maxj, maxk, nat);
        for (int q = 0; q < n; q++)
        {
            double G[3];
            vis_ElemShapeFunc3Df(2, shape, maxi, maxj, maxk, nat[q], nullptr, dN);
            ng_gradient(3, n, dN, s, nullptr, x, G);
            ng_store(G, g[q]);
        }
        if (normalise)
            ng_normaliseAll(n, g);
        return;
    }
    /* the sweeps number nodes as the full grid does; other forms of these
       sizes hold fewer nodes and keep the zeroed output */
    if (!vis_ElemCellGridFits(shape, maxi, maxj, maxk))
        return;
    int counts[gradMaxNodes] = {};
    int L = 0;
    // Orders of 0 ask for the linear element, so L is the corner count, at most the 8 for which dN
    // has room.
    vis_ElemNodeNum(shape, 0, 0, 0, &L);
    float centre[3], dN[3 * 8];
    vis_ShapeCenterNatf(shape, centre);
    // Each cell is a linear element of the same shape, so one set of derivatives at the centre
    // serves the whole sweep; only the positions and values change from cell to cell.
    vis_ElemShapeFuncLinear3Df(2, L, centre, nullptr, dN);
    auto cell = [&](const int* idx) {
        double G[3];
        ng_gradient(3, L, dN, s, idx, x, G);
        ng_addTo(g, counts, L, idx, G);
    };
    int first = 0;
    if (shape == SYS_SHAPE_TETRAHEDRON)
    {
        int nn = maxi;
        for (int k = 0; k <= nn - 2; k++)
        {
            for (int j = 0; j <= nn - 2 - k; j++)
            {
                for (int i = 0; i <= nn - 2 - j - k; i++)
                {
                    int nodes[6][4], count;
                    // first walks the base nodes in numbering order. Only the first tetrahedron of
                    // the split contributes to the gradient.
                    nodes[0][0] = first++;
                    vis_TetCellSplit(nn, i, j, k, &count, nodes);
                    cell(nodes[0]);
                }
                // A row has one node more than it has cells, and this steps over that last node.
                // The increment after the rows skips the layer's final single node: with nn = 5
                // the first layer advances 5 + 4 + 3 + 2 + 1 = 15.
                first++;
            }
            first++;
        }
    }
    else if (shape == SYS_SHAPE_PYRAMID)
    {
        int nn = maxi;
        for (int k = 0; k <= nn - 2; k++)
        {
            int q = nn - k;
            for (int j = 0; j <= q - 2; j++)
                for (int i = 0; i <= q - 2; i++)
                {
                    int nodes[4][5], per[4], count;
                    // Here first stays at the start of the layer, and the base node is found from
                    // its row and column among the layer's q * q nodes. As with tetrahedra, only
                    // the first piece is used.
                    nodes[0][0] = first + j * q + i;
                    vis_PyrCellSplit(nn, i, j, k, &count, per, nodes);
                    cell(nodes[0]);
                }
            first += q * q;
        }
    }
    else if (shape == SYS_SHAPE_PENTAHEDRON && maxk > 1)
    {
        for (int k = 0; k <= maxk - 2; k++)
        {
            for (int j = 0; j <= maxi - 2; j++)
            {
                for (int i = 0; i <= maxi - 2 - j; i++)
                {
                    int nodes[12], count;
                    // The split receives i and j but no k, so the layer is known only through this
                    // base node, which must be set before the call. The sweep reads the first 6 of
                    // the 12 entries, one wedge.
                    nodes[0] = first++;
                    vis_WedgeCellSplit(maxi, i, j, &count, nodes);
                    cell(nodes);
                }
                first++;
            }
            first++;
        }
    }
    else if (shape == SYS_SHAPE_HEXAHEDRON && maxk > 1)
    {
        for (int k = 0; k <= maxk - 2; k++)
        {
            for (int j = 0; j <= maxj - 2; j++)
            {
                for (int i = 0; i <= maxi - 2; i++)
                {
                    int nodes[8];
                    // The base node is the only position the call receives, so it has to be set
                    // first.
                    nodes[0] = first++;
                    vis_HexCellFromBase(maxi, maxj, nodes);
                    cell(nodes);
                }
                first++;
            }
            // Skips the last row of the layer, which starts no cells. With maxi = 5 and maxj = 3,
            // two rows advance 10 and this adds 5, reaching the next layer at 15.
            first += maxi;
        }
    }
    ng_finish(n, normalise, counts, g);
}

// Surface counterpart of the solid version, with gradients lying in the surface's tangent plane.
// Polygons take a third way, a fan of triangles around the mean of their corners.
void vis_ElemNodeGrad2Df(int shape, int maxi, int maxj, const float s[], const float x[][3],
                         int normalise, float g[][3])
{
    using namespace vis_nodegrad;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    if (n <= 0 || n > gradMaxNodes)
        return;
    for (int q = 0; q < n; q++)
        g[q][0] = g[q][1] = g[q][2] = 0.0f;
    int counts[gradMaxNodes] = {};
    float dN[2 * gradMaxLowNodes];
    const float third[2] = {1.0f / 3.0f, 1.0f / 3.0f};
    if (shape == SYS_SHAPE_POLYGON)
    {
        // The last entry of a polygon repeats its first corner, so only n - 1 corners are distinct
        // and enter the means.
        int nc = n - 1;
        if (nc < 1)
            return;
        float fx[3][3], fs[3];
        for (int c = 0; c < 3; c++)
        {
            double sum = 0;
            for (int q = 0; q < nc; q++)
                sum += x[q][c];
            fx[0][c] = (float)(sum / nc);
        }
        /* The fan's apex needs a value too; the mean of the corners is the
           one a linear field takes there. */
        double ssum = 0;
        for (int q = 0; q < nc; q++)
            ssum += s[q];
        fs[0] = (float)(ssum / nc);
        vis_TriLinearShapeFuncf(2, third, nullptr, dN);
        for (int i = 0; i < nc; i++)
        {
            // The wrap pairs the last corner with the first: four corners give (0, 1), (1, 2), (2,
            // 3), (3, 0). Each corner thus belongs to two triangles.
            int a = i, b = (i + 1) % nc;
            for (int c = 0; c < 3; c++)
            {
                fx[1][c] = x[a][c];
                fx[2][c] = x[b][c];
            }
            fs[1] = s[a];
            fs[2] = s[b];
            double G[3];
            ng_gradient(2, 3, dN, fs, nullptr, fx, G);
            // The fan's apex is no node of the element, so only the two corners receive the
            // gradient.
            const int two[2] = {a, b};
            ng_addTo(g, counts, 2, two, G);
        }
        // The closing entry takes both the sum and the count of the first corner. This must come
        // before ng_finish, so that both entries are averaged or normalised alike.
        for (int c = 0; c < 3; c++)
            g[n - 1][c] = g[0][c];
        counts[n - 1] = counts[0];
        ng_finish(n, normalise, counts, g);
        return;
    }
    if (maxi <= 4 && maxj <= 4)
    {
        if (n > gradMaxLowNodes)
            return;
        float nat[gradMaxLowNodes][3];
        vis_ElemNatCoordsf(shape, maxi, maxj, 0, nat);
        for (int q = 0; q < n; q++)
        {
            double G[3];
            vis_ElemShapeFunc2Df(2, shape, maxi, maxj, nat[q], nullptr, dN);
            ng_gradient(2, n, dN, s, nullptr, x, G);
            ng_store(G, g[q]);
        }
        if (normalise)
            ng_normaliseAll(n, g);
        return;
    }
    if (!vis_ElemCellGridFits(shape, maxi, maxj, 0)) // as for solids
        return;
    if (shape == SYS_SHAPE_TRIANGLE)
    {
        vis_TriLinearShapeFuncf(2, third, nullptr, dN);
        for (int j = 0; j <= maxi - 2; j++)
            for (int i = 0; i <= maxi - 2 - j; i++)
            {
                // The array has room for two triangles, but the sweep uses only the first three
                // entries.
                int nodes[6], count;
                vis_TriCellTriangles(maxi, i, j, &count, nodes);
                double G[3];
                ng_gradient(2, 3, dN, s, nodes, x, G);
                ng_addTo(g, counts, 3, nodes, G);
            }
    }
    else if (shape == SYS_SHAPE_QUADRILATERAL && maxj > 1)
    {
        // The gradient of a bilinear cell varies across it; its value at the centre stands for the
        // whole cell.
        const float origin[2] = {0.0f, 0.0f};
        vis_QuadLinearShapeFuncf(2, origin, nullptr, dN);
        for (int j = 0; j <= maxj - 2; j++)
            for (int i = 0; i <= maxi - 2; i++)
            {
                int nodes[4];
                vis_QuadCellCorners(maxi, i, j, nodes);
                double G[3];
                ng_gradient(2, 4, dN, s, nodes, x, G);
                ng_addTo(g, counts, 4, nodes, G);
            }
    }
    ng_finish(n, normalise, counts, g);
}

// Gradients along a curve, directed along its tangent. Lines of up to 4 nodes use their own shape
// functions, and longer ones the slopes of their two-node segments.
void vis_LineNodeGradf(int maxi, const float s[], const float x[][3], int normalise,
                       float g[][3])
{
    using namespace vis_nodegrad;
    int n = 0;
    vis_ElemNodeNum(SYS_SHAPE_LINE, maxi, 0, 0, &n);
    if (n <= 0 || n > gradMaxNodes)
        return;
    for (int q = 0; q < n; q++)
        g[q][0] = g[q][1] = g[q][2] = 0.0f;
    float dN[4] = {0, 0, 0, 0};
    if (maxi > 4)
    {
        int counts[gradMaxNodes] = {};
        vis_LineShapeFuncf(2, 2, nullptr, dN, 0.0f);
        // Inner nodes average two segments and the ends take one. Unit spacing with values 0, 1,
        // 4, 9, 16 gives 1, 2, 4, 6, 7.
        for (int i = 0; i <= maxi - 2; i++)
        {
            const int seg[2] = {i, i + 1};
            double G[3];
            ng_gradient(1, 2, dN, s, seg, x, G);
            ng_addTo(g, counts, 2, seg, G);
        }
        ng_finish(n, normalise, counts, g);
        return;
    }
    // Reached only with maxi of 4 or less, the size for which nat and dN have room.
    float nat[4][3];
    vis_ElemNatCoordsf(SYS_SHAPE_LINE, maxi, 0, 0, nat);
    for (int q = 0; q < n; q++)
    {
        double G[3];
        vis_LineShapeFuncf(2, maxi, nullptr, dN, nat[q][0]);
        ng_gradient(1, n, dN, s, nullptr, x, G);
        ng_store(G, g[q]);
    }
    if (normalise)
        ng_normaliseAll(n, g);
}
