/* vis_refine.cpp - refinement of node data on full-grid elements. */
#include "vis_refine.h"

#include "vis_shape.h"

namespace vis_refine
{
// The refining and weight routines test this first, because rf_refineRow takes every level but 1
// as quarter steps and would give a level 3 the rows of level 2.
bool rf_okLevel(int level)
{
    return level == 1 || level == 2;
}

// The upper bound keeps a 4 x 4 x 4 element at 64 weights, the size of the buffer in
// rf_refinePoint, and a triangle at 10, the size of tw in rf_wedgeWeights. The lower bound keeps n
// - 1, a divisor in rf_lineBasis, above zero.
bool rf_okSize(int n)
{
    return n >= 2 && n <= 4;
}

/* Table row of a refined grid index. */
int rf_refineRow(int level, int x)
{
    // Rows count quarter intervals, so a level 1 index moves two rows at a time: with 3 nodes,
    // index 3 becomes row 6 of 8, the point t = 0.75.
    return level == 1 ? 2 * x : x;
}

/* Lagrange function k of n equally spaced nodes on [0, 1] at row rho. */
float rf_lineBasis(int n, int rho, int k)
{
    if (rho < 0 || rho > 4 * (n - 1) || k < 0 || k >= n)
        return 0.0f;
    // With n = 3 and rho = 2, t is 0.25 and k = 0, 1, 2 give 0.375, 0.75 and -0.125, which sum to
    // 1.
    double t = rho / (4.0 * (n - 1));
    double v = 1.0;
    for (int m = 0; m < n; m++)
        if (m != k)
            v *= (t - (double)m / (n - 1)) / ((double)(k - m) / (n - 1));
    return (float)v;
}

/* Barycentric factor P_m at row rho (p + 1 nodes per edge). */
float rf_baryFactor(int p, int rho, int m)
{
    if (rho < 0 || rho > 4 * p || m < 0 || m > p)
        return 0.0f;
    double v = 1.0;
    // With x = rho / 4, the product is zero at x = 0 to m - 1 and one at x = m; m = 0 leaves 1.
    // For rho = 2, x is 0.5, so m = 1 gives 0.5 and m = 2 gives 0.5 * -0.25 = -0.125.
    for (int l = 0; l < m; l++)
        v *= (rho / 4.0 - l) / (l + 1);
    return (float)v;
}

int rf_refinedCount(int level, int n)
{
    // Each of the n - 1 intervals is cut into 2 * level parts, and the last point is added: 4
    // nodes at level 2 give 3 * 4 + 1 = 13.
    return (n - 1) * 2 * level + 1;
}

void rf_quadWeights(int level, int a, int b, int i, int j, float w[])
{
    int q = 0;
    // The a-direction runs fastest. This must stay the node order of src, since rf_refinePoint
    // pairs w[q] with source row q.
    for (int s = 0; s < b; s++)
        for (int r = 0; r < a; r++)
            w[q++] = rf_lineBasis(a, rf_refineRow(level, i), r) * rf_lineBasis(b, rf_refineRow(level, j), s);
}

void rf_triWeights(int level, int n, int i, int j, float w[])
{
    int p = n - 1, R = rf_refineRow(level, i), S = rf_refineRow(level, j), q = 0;
    // The three rows R, S and 4p - R - S sum to 4p, and the three factor indices sum to p. For a
    // point beyond the slanted edge the third row is negative, so rf_baryFactor makes every weight
    // zero.
    for (int s = 0; s <= p; s++)
        for (int r = 0; r <= p - s; r++)
            w[q++] = rf_baryFactor(p, R, r) * rf_baryFactor(p, S, s) * rf_baryFactor(p, 4 * p - R - S, p - r - s);
}

void rf_hexWeights(int level, int a, int b, int cn, int i, int j, int k, float w[])
{
    int q = 0;
    for (int t = 0; t < cn; t++)
        for (int s = 0; s < b; s++)
            for (int r = 0; r < a; r++)
                w[q++] = rf_lineBasis(a, rf_refineRow(level, i), r) * rf_lineBasis(b, rf_refineRow(level, j), s) *
                         rf_lineBasis(cn, rf_refineRow(level, k), t);
}

void rf_wedgeWeights(int level, int n, int m, int i, int j, int k, float w[])
{
    // The triangle weights are the same for every layer t, so they are computed once; n up to 4
    // needs at most 4 * 5 / 2 = 10 of them.
    float tw[10];
    rf_triWeights(level, n, i, j, tw);
    int L = n * (n + 1) / 2, q = 0;
    for (int t = 0; t < m; t++)
        for (int e = 0; e < L; e++)
            w[q++] = tw[e] * rf_lineBasis(m, rf_refineRow(level, k), t);
}

void rf_tetWeights(int level, int n, int i, int j, int k, float w[])
{
    int p = n - 1, R = rf_refineRow(level, i), S = rf_refineRow(level, j), T = rf_refineRow(level, k), q = 0;
    // Both inner ranges shrink with t and s, so the fourth factor index p - r - s - t never falls
    // below zero.
    for (int t = 0; t <= p; t++)
        for (int s = 0; s <= p - t; s++)
            for (int r = 0; r <= p - t - s; r++)
                w[q++] = rf_baryFactor(p, R, r) * rf_baryFactor(p, S, s) * rf_baryFactor(p, T, t) *
                         rf_baryFactor(p, 4 * p - R - S - T, p - r - s - t);
}

/* One refined point: a copy of the next source node when it sits on one,
   else the weighted sum. */
template <class W>
void rf_refinePoint(bool onNode, int ns, int c, const float src[], int* next, float* out, W weights)
{
    // Copying keeps source values exact instead of passing them through a rounded sum. The cursor
    // moves only here, so callers must visit points in grid order, first index fastest, or later
    // copies would take the wrong node.
    if (onNode)
    {
        for (int m = 0; m < c; m++)
            out[m] = src[*next * c + m];
        (*next)++;
        return;
    }
    float w[64];
    weights(w);
    // The row is cleared because the sum accumulates into it. dst must not overlap src: every
    // interpolated point reads all ns source nodes, also after earlier rows are written.
    for (int m = 0; m < c; m++)
        out[m] = 0.0f;
    for (int q = 0; q < ns; q++)
        for (int m = 0; m < c; m++)
            out[m] += w[q] * src[q * c + m];
}
} // namespace vis_refine

void vis_LineRefinef(int level, int n, int c, const float src[], float dst[])
{
    using namespace vis_refine;
    if (!rf_okLevel(level) || !rf_okSize(n))
        return;
    int N = rf_refinedCount(level, n), next = 0;
    // Source nodes lie 2 * level points apart, so at level 2 the points 0, 4, 8 and so on are
    // copies.
    for (int i = 0; i < N; i++)
        rf_refinePoint(i % (2 * level) == 0, n, c, src, &next, dst + i * c, [&](float* w) {
            for (int k = 0; k < n; k++)
                w[k] = rf_lineBasis(n, rf_refineRow(level, i), k);
        });
}

void vis_QuadRefinef(int level, int a, int b, int c, const float src[], float dst[])
{
    using namespace vis_refine;
    if (!rf_okLevel(level) || !rf_okSize(a) || !rf_okSize(b))
        return;
    int A = rf_refinedCount(level, a), B = rf_refinedCount(level, b), next = 0, q = 0, d = 2 * level;
    // The lambda runs only for points off the nodes, so no weights are computed for copied ones.
    for (int j = 0; j < B; j++)
        for (int i = 0; i < A; i++, q++)
            rf_refinePoint(i % d == 0 && j % d == 0, a * b, c, src, &next, dst + q * c,
                  [&](float* w) { rf_quadWeights(level, a, b, i, j, w); });
}

void vis_TriRefinef(int level, int n, int c, const float src[], float dst[])
{
    using namespace vis_refine;
    if (!rf_okLevel(level) || !rf_okSize(n))
        return;
    int N = rf_refinedCount(level, n), next = 0, q = 0, d = 2 * level;
    for (int j = 0; j < N; j++)
        for (int i = 0; i <= N - 1 - j; i++, q++)
            rf_refinePoint(i % d == 0 && j % d == 0, n * (n + 1) / 2, c, src, &next, dst + q * c,
                  [&](float* w) { rf_triWeights(level, n, i, j, w); });
}

void vis_HexRefinef(int level, int a, int b, int cn, int c, const float src[], float dst[])
{
    using namespace vis_refine;
    if (!rf_okLevel(level) || !rf_okSize(a) || !rf_okSize(b) || !rf_okSize(cn))
        return;
    // The three directions may differ in node count, but they share the step d, as every interval
    // is cut alike.
    int A = rf_refinedCount(level, a), B = rf_refinedCount(level, b), C = rf_refinedCount(level, cn);
    int next = 0, q = 0, d = 2 * level;
    for (int k = 0; k < C; k++)
        for (int j = 0; j < B; j++)
            for (int i = 0; i < A; i++, q++)
                rf_refinePoint(i % d == 0 && j % d == 0 && k % d == 0, a * b * cn, c, src, &next,
                      dst + q * c, [&](float* w) { rf_hexWeights(level, a, b, cn, i, j, k, w); });
}

void vis_WedgeRefinef(int level, int n, int m, int c, const float src[], float dst[])
{
    using namespace vis_refine;
    if (!rf_okLevel(level) || !rf_okSize(n) || !rf_okSize(m))
        return;
    int N = rf_refinedCount(level, n), M = rf_refinedCount(level, m), next = 0, q = 0, d = 2 * level;
    // Each layer k repeats the whole triangular grid, so the cursor in next passes through one
    // source triangle after another.
    for (int k = 0; k < M; k++)
        for (int j = 0; j < N; j++)
            for (int i = 0; i <= N - 1 - j; i++, q++)
                rf_refinePoint(i % d == 0 && j % d == 0 && k % d == 0, n * (n + 1) / 2 * m, c, src, &next,
                      dst + q * c, [&](float* w) { rf_wedgeWeights(level, n, m, i, j, k, w); });
}

void vis_TetRefinef(int level, int n, int c, const float src[], float dst[])
{
    using namespace vis_refine;
    if (!rf_okLevel(level) || !rf_okSize(n))
        return;
    int N = rf_refinedCount(level, n), next = 0, q = 0, d = 2 * level;
    // Tetrahedral node count: 4 nodes per edge give 4 * 5 * 6 / 6 = 20.
    int ns = n * (n + 1) * (n + 2) / 6;
    for (int k = 0; k < N; k++)
        for (int j = 0; j < N - k; j++)
            for (int i = 0; i <= N - 1 - k - j; i++, q++)
                rf_refinePoint(i % d == 0 && j % d == 0 && k % d == 0, ns, c, src, &next, dst + q * c,
                      [&](float* w) { rf_tetWeights(level, n, i, j, k, w); });
}

void vis_ElemRefine2Df(int level, int shape, int maxi, int maxj, int c, const float src[],
                       float dst[])
{
    // A triangle has the same count on all edges, so maxj is not read for it.
    if (shape == SYS_SHAPE_TRIANGLE)
        vis_TriRefinef(level, maxi, c, src, dst);
    else if (shape == SYS_SHAPE_QUADRILATERAL)
        vis_QuadRefinef(level, maxi, maxj, c, src, dst);
}

void vis_ElemRefine3Df(int level, int shape, int maxi, int maxj, int maxk, int c,
                       const float src[], float dst[])
{
    // The wedge takes its triangle size from maxi and its height from maxk; maxj is read for the
    // hexahedron alone.
    if (shape == SYS_SHAPE_TETRAHEDRON)
        vis_TetRefinef(level, maxi, c, src, dst);
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        vis_WedgeRefinef(level, maxi, maxk, c, src, dst);
    else if (shape == SYS_SHAPE_HEXAHEDRON)
        vis_HexRefinef(level, maxi, maxj, maxk, c, src, dst);
}

void vis_QuadRefineWeightsf(int level, int a, int b, int i, int j, float w[])
{
    using namespace vis_refine;
    // Refused arguments leave w as it was, while an index outside the refined grid yields zero
    // weights. w needs a * b entries.
    if (rf_okLevel(level) && rf_okSize(a) && rf_okSize(b))
        rf_quadWeights(level, a, b, i, j, w);
}

void vis_TriRefineWeightsf(int level, int n, int i, int j, float w[])
{
    using namespace vis_refine;
    if (rf_okLevel(level) && rf_okSize(n))
        rf_triWeights(level, n, i, j, w);
}

void vis_HexRefineWeightsf(int level, int a, int b, int cn, int i, int j, int k, float w[])
{
    using namespace vis_refine;
    if (rf_okLevel(level) && rf_okSize(a) && rf_okSize(b) && rf_okSize(cn))
        rf_hexWeights(level, a, b, cn, i, j, k, w);
}

void vis_WedgeRefineWeightsf(int level, int n, int m, int i, int j, int k, float w[])
{
    using namespace vis_refine;
    // w needs n * (n + 1) / 2 * m entries, with the triangle nodes running fastest within each
    // layer.
    if (rf_okLevel(level) && rf_okSize(n) && rf_okSize(m))
        rf_wedgeWeights(level, n, m, i, j, k, w);
}
