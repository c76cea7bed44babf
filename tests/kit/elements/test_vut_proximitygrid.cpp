/*
 * Checks the searches over structured node grids, where a face or solid is split into small linear
 * cells and the answer comes back in the natural coordinates of the whole. Most of the expected
 * coordinates follow from the way the nodes are placed, evenly spaced or at their own natural
 * coordinates. A tolerance decides whether a point or segment off the grid still counts as found.
 * The last test covers single linear cells without a grid.
 */
#include "vut_proximitygrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_vut_proximitygrid
{
const float S = -999.0f;

/* An affine image of grid coordinates g (nodes at 0, 1, 2, ...): sub-cells
   map it exactly, so natural coordinates can be checked to rounding. */
void affine(const float g[3], float* x)
{
    x[0] = 0.5f * g[0] + 0.05f * g[1];
    x[1] = 0.5f * g[1];
    x[2] = 0.5f * g[2] + 0.1f * g[0];
}

// Index i runs fastest, then j, then k: in a 3 x 3 x 3 grid, node (1, 2, 0) is number 1 + 3 * 2 =
// 7 and its floats start at 21.
std::vector<float> hexGrid(int a, int b, int c)
{
    std::vector<float> x(3 * a * b * c);
    for (int k = 0; k < c; k++)
        for (int j = 0; j < b; j++)
            for (int i = 0; i < a; i++)
            {
                const float g[3] = {(float)i, (float)j, (float)k};
                affine(g, &x[3 * (i + a * j + a * b * k)]);
            }
    return x;
}

TEST(KitProximityGrid, PointInQuadraticHexGrid)
{
    const std::vector<float> x = hexGrid(3, 3, 3);
    const float want[3] = {0.3f, -0.4f, 0.7f};
    // Three nodes per side span -1 to 1, so the grid coordinate is the natural one plus 1. The
    // target (1.3, 0.6, 1.7) falls inside sub-cell (1, 0, 1), away from its walls.
    const float g[3] = {want[0] + 1, want[1] + 1, want[2] + 1};
    float q[3];
    affine(g, q);
    for (float tol : {0.0f, 0.5f})
    {
        float nat[3] = {S, S, S}, k[3], v[3] = {S, S, S};
        int found = 9;
        vut_pointGridCellf(7, 3, 3, 3, x.data(), q, tol, nat, k, v, &found);
        EXPECT_EQ(found, 1) << tol;
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(nat[c], want[c], 1e-5) << tol;
            // An inside point is its own closest point, so k must equal q exactly, whatever the
            // tolerance.
            EXPECT_EQ(k[c], q[c]);
            EXPECT_EQ(v[c], 0.0f);
        }
    }
    // outside by 0.25 beyond the face x = 1 of grid coordinates 2
    const float go[3] = {2.5f, 1, 1};
    affine(go, q);
    float nat[3], k[3], v[3];
    int found = 9;
    vut_pointGridCellf(7, 3, 3, 3, x.data(), q, 0.0f, nat, k, v, &found);
    EXPECT_EQ(found, 0);
    vut_pointGridCellf(7, 3, 3, 3, x.data(), q, 1.0f, nat, k, v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(nat[0], 1.0f, 1e-5);
    EXPECT_GT(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 0.2f);
}

TEST(KitProximityGrid, PointInTetAndWedgeGrids)
{
    const int n = 3;
    // tetrahedral grid, node (i, j, k) at (i, j, k) / (n - 1): natural = physical
    std::vector<float> tet;
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n - k; j++)
            for (int i = 0; i < n - k - j; i++)
                for (float c : {(float)i, (float)j, (float)k})
                    tet.push_back(c / (n - 1));
    ASSERT_EQ(tet.size(), 30u);
    // wedge grid: triangle layers at t = -1, 0, 1
    std::vector<float> wed;
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n - j; i++)
                for (float c : {(float)i / (n - 1), (float)j / (n - 1), (float)k - 1})
                    wed.push_back(c);
    struct Case
    {
        int shape;
        const std::vector<float>* x;
        float q[3];
    };
    // Nodes sit at their own natural coordinates, so q is also the expected answer. In units of
    // one sub-cell the first point is (0.4, 0.6, 0.7); its sum 1.7 puts it in the middle of the
    // tetrahedron, between the corner sub-cells, while the second, (1.2, 0.2, 0.1), is in a corner
    // one. The wedge points pair a corner triangle with the lower layer and the middle triangle
    // with the upper.
    const Case cases[] = {{4, &tet, {0.2f, 0.3f, 0.35f}}, {4, &tet, {0.6f, 0.1f, 0.05f}},
                          {6, &wed, {0.2f, 0.7f, -0.4f}}, {6, &wed, {0.45f, 0.4f, 0.6f}}};
    for (const Case& c : cases)
        for (float tol : {0.0f, 0.1f})
        {
            float nat[3] = {S, S, S}, k[3], v[3];
            int found = 9;
            vut_pointGridCellf(c.shape, n, n, n, c.x->data(), c.q, tol, nat, k, v, &found);
            EXPECT_EQ(found, 1) << c.shape << " " << c.q[0];
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(nat[d], c.q[d], 1e-5) << c.shape << " " << c.q[0] << " tol " << tol;
        }
}

TEST(KitProximityGrid, SegmentThroughTriangleGrid)
{
    // a 3-per-side triangle grid whose corner node 2 is folded up over the
    // rest: a vertical segment pierces sub-triangle (0, 1, 3) first in
    // search order and the folded one (1, 2, 4) after it
    const float x[18] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 2, 0};
    // At (0.6, 0.2) the segment meets the flat sub-triangle at z = 0 and the folded one at z =
    // 0.4. Both hits have distance 0, so the z of 0 checked below shows that the first one found
    // is kept.
    const float seg[6] = {0.6f, 0.2f, -1, 0.6f, 0.2f, 2};
    float nat[2] = {S, S}, k[3], v[3];
    int found = 9;
    vut_segGridFacef(2, 3, 0, x, seg, 0.01f, nat, k, v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(k[0], 0.6f, 1e-6);
    EXPECT_NEAR(k[1], 0.2f, 1e-6);
    EXPECT_NEAR(k[2], 0.0f, 1e-6);
    EXPECT_NEAR(nat[0], 0.3f, 1e-6); // (j + r') / (m - 1)
    EXPECT_NEAR(nat[1], 0.1f, 1e-6);

    // a segment beside the grid: found only within the tolerance
    const float beside[6] = {-0.5f, 0.5f, -1, -0.5f, 0.5f, 1};
    vut_segGridFacef(2, 3, 0, x, beside, 0.4f, nat, k, v, &found);
    EXPECT_EQ(found, 0);
    // The nearest grid point is (0, 0.5, 0), 0.5 away, so 0.4 misses and 0.6 hits. The left side
    // is 2 long in y, hence nat[1] is 0.5 / 2.
    vut_segGridFacef(2, 3, 0, x, beside, 0.6f, nat, k, v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(v[0], -0.5f, 1e-6);
    EXPECT_NEAR(nat[0], 0.0f, 1e-6);
    EXPECT_NEAR(nat[1], 0.25f, 1e-6);
}

TEST(KitProximityGrid, PointOverQuadGrid)
{
    // 4 x 3 nodes on the plane z = 0, node (i, j) at (i, j)
    std::vector<float> x;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 4; i++)
            for (float c : {(float)i, (float)j, 0.0f})
                x.push_back(c);
    const float q[3] = {2.5f, 0.5f, 0.3f};
    float nat[2] = {S, S}, k[3], v[3];
    int found = 9;
    vut_pointGridFacef(3, 4, 3, x.data(), q, 0.5f, nat, k, v, &found);
    EXPECT_EQ(found, 1);
    // The two directions scale by their own cell counts: 3 cells in x turn 2.5 into 0.667, and 2
    // cells in y turn 0.5 into -0.5.
    EXPECT_NEAR(nat[0], 2.5f * 2 / 3 - 1, 1e-6);
    EXPECT_NEAR(nat[1], 0.5f - 1, 1e-6);
    EXPECT_NEAR(k[2], 0.0f, 1e-6);
    EXPECT_NEAR(v[2], 0.3f, 1e-6);
    vut_pointGridFacef(3, 4, 3, x.data(), q, 0.2f, nat, k, v, &found);
    EXPECT_EQ(found, 0);
    // the same points read as a 2-per-side grid set would see one cell only
    const float seg[6] = {2.5f, 0.5f, -1, 2.5f, 0.5f, 1};
    vut_segGridFacef(3, 4, 3, x.data(), seg, 0.0f, nat, k, v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(nat[0], 2.5f * 2 / 3 - 1, 1e-6);
}

TEST(KitProximityGrid, OrdersBelowTwoGiveNoCells)
{
    const std::vector<float> x = hexGrid(3, 3, 3);
    const float q[3] = {0.5f, 0.5f, 0.5f}, seg[6] = {0.5f, 0.5f, -1, 0.5f, 0.5f, 1};
    float nat[3], k[3], v[3];
    struct Case
    {
        int what, kind, maxi, maxj, maxk;
    };
    // The field what picks the routine: 0 point to face grid, 1 segment to face grid, 2 point to
    // solid grid. Seven rows have a single node in one direction, hence no cell there; the last
    // has enough nodes, but kind 5 gives no face cells. The tolerance of 10 exceeds the size of
    // the grid, so a cell, if there were one, would be found.
    const Case cases[] = {{0, 2, 1, 3, 0}, {0, 3, 3, 1, 0}, {1, 2, 1, 3, 0}, {1, 3, 3, 1, 0},
                          {2, 4, 1, 3, 3}, {2, 6, 3, 3, 1}, {2, 7, 3, 3, 1}, {0, 5, 3, 3, 0}};
    for (const Case& c : cases)
    {
        int found = 9;
        if (c.what == 0)
            vut_pointGridFacef(c.kind, c.maxi, c.maxj, x.data(), q, 10.0f, nat, k, v, &found);
        else if (c.what == 1)
            vut_segGridFacef(c.kind, c.maxi, c.maxj, x.data(), seg, 10.0f, nat, k, v, &found);
        else
            vut_pointGridCellf(c.kind, c.maxi, c.maxj, c.maxk, x.data(), q, 10.0f, nat, k, v, &found);
        EXPECT_EQ(found, 0) << c.what << " " << c.kind;
    }
}

TEST(KitProximityGrid, LinearCells)
{
    const float tet[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float in[3] = {0.1f, 0.2f, 0.3f};
    float nat[3] = {S, S, S}, k[3], v[3], d = S;
    vut_pointCellf(4, tet, in, nat, k, v, &d);
    EXPECT_EQ(d, 0.0f);
    EXPECT_NEAR(nat[0], 0.1f, 1e-6);
    EXPECT_NEAR(nat[2], 0.3f, 1e-6);
    EXPECT_EQ(k[1], in[1]);

    const float hex[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    struct Case
    {
        float q[3], dist, k[3], nat[3];
    };
    // On the unit cube the natural coordinate is 2k - 1, so k = (1, 0.5, 0.25) gives (1, 0, -0.5).
    const Case cases[] = {{{2, 0.5f, 0.25f}, 1, {1, 0.5f, 0.25f}, {1, 0, -0.5f}},
                          {{0.5f, 0.5f, -3}, 3, {0.5f, 0.5f, 0}, {0, 0, -1}},
                          {{2, 2, 0.5f}, std::sqrt(2.0f), {1, 1, 0.5f}, {1, 1, 0}}};
    for (const Case& c : cases)
    {
        vut_pointCellf(8, hex, c.q, nat, k, v, &d);
        EXPECT_NEAR(d, c.dist, 1e-5) << c.q[0];
        for (int i = 0; i < 3; i++)
        {
            EXPECT_NEAR(k[i], c.k[i], 1e-5);
            EXPECT_NEAR(v[i], c.q[i] - c.k[i], 1e-5);
            EXPECT_NEAR(nat[i], c.nat[i], 1e-5);
        }
    }
    // a node count that names no solid writes nothing
    d = S;
    // Here the first argument counts nodes, whereas the grid search above takes 7 for hexahedra.
    // As d keeps its old value, a caller cannot tell from d alone that the call did nothing.
    vut_pointCellf(7, hex, in, nat, k, v, &d);
    EXPECT_EQ(d, S);
}
} // namespace test_vut_proximitygrid
