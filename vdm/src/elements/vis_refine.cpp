/* vis_refine.cpp - refinement of node data on full-grid elements. */
#include "vis_refine.h"

#include "vis_shape.h"

namespace vis_refine
{
bool okLevel(int level)
{
    return level == 1 || level == 2;
}

bool okSize(int n)
{
    return n >= 2 && n <= 4;
}

/* Table row of a refined grid index. */
int refineRow(int level, int x)
{
    return level == 1 ? 2 * x : x;
}

/* Lagrange function k of n equally spaced nodes on [0, 1] at row rho. */
float lineBasis(int n, int rho, int k)
{
    if (rho < 0 || rho > 4 * (n - 1) || k < 0 || k >= n)
        return 0.0f;
    double t = rho / (4.0 * (n - 1));
    double v = 1.0;
    for (int m = 0; m < n; m++)
        if (m != k)
            v *= (t - (double)m / (n - 1)) / ((double)(k - m) / (n - 1));
    return (float)v;
}

/* Barycentric factor P_m at row rho (p + 1 nodes per edge). */
float baryFactor(int p, int rho, int m)
{
    if (rho < 0 || rho > 4 * p || m < 0 || m > p)
        return 0.0f;
    double v = 1.0;
    for (int l = 0; l < m; l++)
        v *= (rho / 4.0 - l) / (l + 1);
    return (float)v;
}

int refinedCount(int level, int n)
{
    return (n - 1) * 2 * level + 1;
}

void quadWeights(int level, int a, int b, int i, int j, float w[])
{
    int q = 0;
    for (int s = 0; s < b; s++)
        for (int r = 0; r < a; r++)
            w[q++] = lineBasis(a, refineRow(level, i), r) * lineBasis(b, refineRow(level, j), s);
}

void triWeights(int level, int n, int i, int j, float w[])
{
    int p = n - 1, R = refineRow(level, i), S = refineRow(level, j), q = 0;
    for (int s = 0; s <= p; s++)
        for (int r = 0; r <= p - s; r++)
            w[q++] = baryFactor(p, R, r) * baryFactor(p, S, s) * baryFactor(p, 4 * p - R - S, p - r - s);
}

void hexWeights(int level, int a, int b, int cn, int i, int j, int k, float w[])
{
    int q = 0;
    for (int t = 0; t < cn; t++)
        for (int s = 0; s < b; s++)
            for (int r = 0; r < a; r++)
                w[q++] = lineBasis(a, refineRow(level, i), r) * lineBasis(b, refineRow(level, j), s) *
                         lineBasis(cn, refineRow(level, k), t);
}

void wedgeWeights(int level, int n, int m, int i, int j, int k, float w[])
{
    float tw[10];
    triWeights(level, n, i, j, tw);
    int L = n * (n + 1) / 2, q = 0;
    for (int t = 0; t < m; t++)
        for (int e = 0; e < L; e++)
            w[q++] = tw[e] * lineBasis(m, refineRow(level, k), t);
}

void tetWeights(int level, int n, int i, int j, int k, float w[])
{
    int p = n - 1, R = refineRow(level, i), S = refineRow(level, j), T = refineRow(level, k), q = 0;
    for (int t = 0; t <= p; t++)
        for (int s = 0; s <= p - t; s++)
            for (int r = 0; r <= p - t - s; r++)
                w[q++] = baryFactor(p, R, r) * baryFactor(p, S, s) * baryFactor(p, T, t) *
                         baryFactor(p, 4 * p - R - S - T, p - r - s - t);
}

/* One refined point: a copy of the next source node when it sits on one,
   else the weighted sum. */
template <class W>
void refinePoint(bool onNode, int ns, int c, const float src[], int* next, float* out, W weights)
{
    if (onNode)
    {
        for (int m = 0; m < c; m++)
            out[m] = src[*next * c + m];
        (*next)++;
        return;
    }
    float w[64];
    weights(w);
    for (int m = 0; m < c; m++)
        out[m] = 0.0f;
    for (int q = 0; q < ns; q++)
        for (int m = 0; m < c; m++)
            out[m] += w[q] * src[q * c + m];
}
} // namespace vis_refine

using namespace vis_refine;

void vis_LineRefinef(int level, int n, int c, const float src[], float dst[])
{
    if (!okLevel(level) || !okSize(n))
        return;
    int N = refinedCount(level, n), next = 0;
    for (int i = 0; i < N; i++)
        refinePoint(i % (2 * level) == 0, n, c, src, &next, dst + i * c, [&](float* w) {
            for (int k = 0; k < n; k++)
                w[k] = lineBasis(n, refineRow(level, i), k);
        });
}

void vis_QuadRefinef(int level, int a, int b, int c, const float src[], float dst[])
{
    if (!okLevel(level) || !okSize(a) || !okSize(b))
        return;
    int A = refinedCount(level, a), B = refinedCount(level, b), next = 0, q = 0, d = 2 * level;
    for (int j = 0; j < B; j++)
        for (int i = 0; i < A; i++, q++)
            refinePoint(i % d == 0 && j % d == 0, a * b, c, src, &next, dst + q * c,
                  [&](float* w) { quadWeights(level, a, b, i, j, w); });
}

void vis_TriRefinef(int level, int n, int c, const float src[], float dst[])
{
    if (!okLevel(level) || !okSize(n))
        return;
    int N = refinedCount(level, n), next = 0, q = 0, d = 2 * level;
    for (int j = 0; j < N; j++)
        for (int i = 0; i <= N - 1 - j; i++, q++)
            refinePoint(i % d == 0 && j % d == 0, n * (n + 1) / 2, c, src, &next, dst + q * c,
                  [&](float* w) { triWeights(level, n, i, j, w); });
}

void vis_HexRefinef(int level, int a, int b, int cn, int c, const float src[], float dst[])
{
    if (!okLevel(level) || !okSize(a) || !okSize(b) || !okSize(cn))
        return;
    int A = refinedCount(level, a), B = refinedCount(level, b), C = refinedCount(level, cn);
    int next = 0, q = 0, d = 2 * level;
    for (int k = 0; k < C; k++)
        for (int j = 0; j < B; j++)
            for (int i = 0; i < A; i++, q++)
                refinePoint(i % d == 0 && j % d == 0 && k % d == 0, a * b * cn, c, src, &next,
                      dst + q * c, [&](float* w) { hexWeights(level, a, b, cn, i, j, k, w); });
}

void vis_WedgeRefinef(int level, int n, int m, int c, const float src[], float dst[])
{
    if (!okLevel(level) || !okSize(n) || !okSize(m))
        return;
    int N = refinedCount(level, n), M = refinedCount(level, m), next = 0, q = 0, d = 2 * level;
    for (int k = 0; k < M; k++)
        for (int j = 0; j < N; j++)
            for (int i = 0; i <= N - 1 - j; i++, q++)
                refinePoint(i % d == 0 && j % d == 0 && k % d == 0, n * (n + 1) / 2 * m, c, src, &next,
                      dst + q * c, [&](float* w) { wedgeWeights(level, n, m, i, j, k, w); });
}

void vis_TetRefinef(int level, int n, int c, const float src[], float dst[])
{
    if (!okLevel(level) || !okSize(n))
        return;
    int N = refinedCount(level, n), next = 0, q = 0, d = 2 * level;
    int ns = n * (n + 1) * (n + 2) / 6;
    for (int k = 0; k < N; k++)
        for (int j = 0; j < N - k; j++)
            for (int i = 0; i <= N - 1 - k - j; i++, q++)
                refinePoint(i % d == 0 && j % d == 0 && k % d == 0, ns, c, src, &next, dst + q * c,
                      [&](float* w) { tetWeights(level, n, i, j, k, w); });
}

void vis_ElemRefine2Df(int level, int shape, int maxi, int maxj, int c, const float src[],
                       float dst[])
{
    if (shape == SYS_SHAPE_TRIANGLE)
        vis_TriRefinef(level, maxi, c, src, dst);
    else if (shape == SYS_SHAPE_QUADRILATERAL)
        vis_QuadRefinef(level, maxi, maxj, c, src, dst);
}

void vis_ElemRefine3Df(int level, int shape, int maxi, int maxj, int maxk, int c,
                       const float src[], float dst[])
{
    if (shape == SYS_SHAPE_TETRAHEDRON)
        vis_TetRefinef(level, maxi, c, src, dst);
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        vis_WedgeRefinef(level, maxi, maxk, c, src, dst);
    else if (shape == SYS_SHAPE_HEXAHEDRON)
        vis_HexRefinef(level, maxi, maxj, maxk, c, src, dst);
}

void vis_QuadRefineWeightsf(int level, int a, int b, int i, int j, float w[])
{
    if (okLevel(level) && okSize(a) && okSize(b))
        quadWeights(level, a, b, i, j, w);
}

void vis_TriRefineWeightsf(int level, int n, int i, int j, float w[])
{
    if (okLevel(level) && okSize(n))
        triWeights(level, n, i, j, w);
}

void vis_HexRefineWeightsf(int level, int a, int b, int cn, int i, int j, int k, float w[])
{
    if (okLevel(level) && okSize(a) && okSize(b) && okSize(cn))
        hexWeights(level, a, b, cn, i, j, k, w);
}

void vis_WedgeRefineWeightsf(int level, int n, int m, int i, int j, int k, float w[])
{
    if (okLevel(level) && okSize(n) && okSize(m))
        wedgeWeights(level, n, m, i, j, k, w);
}
