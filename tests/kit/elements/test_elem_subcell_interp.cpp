/*
 * Checks that locating a cell, converting between natural and cell-local coordinates, and
 * evaluating the cell's linear functions agree with each other and with the node positions from
 * gridNat. A point is located, mapped to local coordinates (first argument 1) and back (0), and
 * then rebuilt as the weighted sum of the cell's nodes. The same maps are checked from the other
 * side, starting at the corners of each cell, and the functions at each grid node. The last test
 * resamples whole grids to 4 nodes per edge.
 */
#include "test_elem_subcell_util.h"
#include "vis_cellinterp.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_subcell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_elem_subcell_interp
{
using namespace subcelltest;

// The order matters for reproducing a failure: LocatedCellHoldsRandomPoints draws from one
// generator across all grids, so moving an entry changes the points of those after it. No
// direction exceeds 7 nodes, which the index loops of CellMapsMatchNodeLists depend on.
std::vector<Grid> grids()
{
    std::vector<Grid> v;
    for (int n = 2; n <= 7; n++)
    {
        v.push_back({SYS_SHAPE_TRIANGLE, n, 0, 0});
        v.push_back({SYS_SHAPE_QUADRILATERAL, n, 9 - n, 0});
        v.push_back({SYS_SHAPE_TETRAHEDRON, n, 0, 0});
        v.push_back({SYS_SHAPE_PENTAHEDRON, n, 0, 9 - n});
        v.push_back({SYS_SHAPE_HEXAHEDRON, n, 9 - n, n == 7 ? 3 : n + 1});
    }
    return v;
}

/* A random natural point inside the element. */
P3 randomInside(int shape, Lcg& g)
{
    // Three numbers are drawn for each shape, even when a flat one drops the third.
    double r = g.next(), s = g.next(), t = g.next();
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        // Points beyond the slanted edge are mirrored back through the middle of the unit square:
        // (0.8, 0.7) becomes (0.2, 0.3).
        if (r + s > 1)
            r = 1 - r, s = 1 - s;
        return {r, s, 0};
    case SYS_SHAPE_QUADRILATERAL:
        return {2 * r - 1, 2 * s - 1, 0};
    case SYS_SHAPE_TETRAHEDRON:
        // Redraws instead of mirroring; the tetrahedron fills a sixth of the unit cube, so this
        // takes several rounds on average.
        while (r + s + t > 1)
            r = g.next(), s = g.next(), t = g.next();
        return {r, s, t};
    case SYS_SHAPE_PENTAHEDRON:
        if (r + s > 1)
            r = 1 - r, s = 1 - s;
        return {r, s, 2 * t - 1};
    default:
        return {2 * r - 1, 2 * s - 1, 2 * t - 1};
    }
}

// Triangle and tetrahedron cells use local coordinates from 0 with a sum of at most 1,
// quadrilateral and hexahedron cells -1 to 1, and pentahedron cells mix the two. For flat shapes
// l[2] is ignored.
bool inLocalDomain(int shape, const float l[3], float tol)
{
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        return l[0] >= -tol && l[1] >= -tol && l[0] + l[1] <= 1 + tol;
    case SYS_SHAPE_TETRAHEDRON:
        return l[0] >= -tol && l[1] >= -tol && l[2] >= -tol && l[0] + l[1] + l[2] <= 1 + tol;
    case SYS_SHAPE_PENTAHEDRON:
        return l[0] >= -tol && l[1] >= -tol && l[0] + l[1] <= 1 + tol && std::fabs(l[2]) <= 1 + tol;
    default:
        return std::fabs(l[0]) <= 1 + tol && std::fabs(l[1]) <= 1 + tol &&
               (shape == SYS_SHAPE_QUADRILATERAL || std::fabs(l[2]) <= 1 + tol);
    }
}

// The located cell holds the point: its local coordinates lie in the cell,
// map back to the point, and the cell's functions reproduce the natural
// coordinates (a linear field) from the cell's grid nodes.
TEST(KitElemSubcellInterp, LocatedCellHoldsRandomPoints)
{
    Lcg rnd;
    for (const Grid& g : grids())
    {
        std::vector<P3> nat = gridNat(g);
        bool solid = g.shape >= SYS_SHAPE_TETRAHEDRON;
        // Hits per cell type, checked for tetrahedra after the loop.
        int seen[6] = {0, 0, 0, 0, 0, 0};
        for (int s = 0; s < 300; s++)
        {
            P3 p = randomInside(g.shape, rnd);
            float pf[3] = {(float)p[0], (float)p[1], (float)p[2]};
            // The flat routines return no k, but the failure message prints it, so it starts at 0.
            int i, j, k = 0, t;
            float local[3] = {0, 0, 0}, back[3] = {0, 0, 0};
            if (solid)
            {
                vis_ElemCellLocate3Df(g.shape, g.a, g.b, g.c, pf, &i, &j, &k, &t);
                // Selector 1 fills local from the point; the next call, with selector 0, fills
                // back from local. The tolerance on local is wider than on back because a cell is
                // smaller than the element: with 7 per edge a triangle's local coordinates magnify
                // float errors sixfold.
                vis_ElemCellNat3Df(1, g.shape, g.a, g.b, g.c, i, j, k, t, local, pf);
                vis_ElemCellNat3Df(0, g.shape, g.a, g.b, g.c, i, j, k, t, local, back);
            }
            else
            {
                vis_ElemCellLocate2Df(g.shape, g.a, g.b, pf, &i, &j, &t);
                vis_ElemCellNat2Df(1, g.shape, g.a, g.b, i, j, t, local, pf);
                vis_ElemCellNat2Df(0, g.shape, g.a, g.b, i, j, t, local, back);
            }
            seen[t]++;
            ASSERT_TRUE(inLocalDomain(g.shape, local, 2e-5f))
                << g.shape << " n" << g.a << " (" << p[0] << ", " << p[1] << ", " << p[2] << ") cell "
                << i << j << k << " type " << t << " local " << local[0] << " " << local[1] << " " << local[2];
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(back[d], pf[d], 2e-6);

            // Sized for the largest cell, a hexahedron with 8 nodes and 3 derivatives each.
            float N[8], dN[24];
            int count = 0, nodes[8];
            if (solid)
                vis_ElemCellFunc3Df(0, g.shape, g.a, g.b, g.c, pf, N, dN, &count, nodes);
            else
                vis_ElemCellFunc2Df(0, g.shape, g.a, g.b, pf, N, dN, &count, nodes);
            ASSERT_GT(count, 0);
            // Linear functions reproduce a linear field exactly, and the natural coordinates are
            // such a field. A wrong weight, a wrong node or a wrong order of the list moves the
            // sum away from p.
            double sum[3] = {0, 0, 0};
            for (int q = 0; q < count; q++)
                for (int d = 0; d < 3; d++)
                    sum[d] += N[q] * nat[nodes[q]][d];
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(sum[d], p[d], 2e-6) << g.shape << " n" << g.a;

            if (solid)
            {
                double Nd[8], dNd[24];
                int cd = 0, nd[8];
                // The double version must rebuild the unrounded point to 1e-12. It is compared
                // through its own node list, since p and its float rounding can fall on different
                // sides of a grid plane and so in different cells.
                vis_ElemCellFunc3D(0, g.shape, g.a, g.b, g.c, p.data(), Nd, dNd, &cd, nd);
                ASSERT_EQ(cd, count);
                double sd[3] = {0, 0, 0};
                for (int q = 0; q < cd; q++)
                    for (int d = 0; d < 3; d++)
                        sd[d] += Nd[q] * nat[nd[q]][d];
                for (int d = 0; d < 3; d++)
                    EXPECT_NEAR(sd[d], p[d], 1e-12);
            }
        }
        // With 3 per edge no cell has room for type 1, which needs i + j + k <= n - 4. With 4 per
        // edge just one of the 27 sub-tetrahedra is of that type, so about 11 of the 300 points
        // should land in it.
        if (g.shape == SYS_SHAPE_TETRAHEDRON && g.a >= 4)
        {
            for (int t = 0; t < 6; t++)
                EXPECT_GT(seen[t], 0) << "type " << t << " never located, n " << g.a;
        }
    }
}

// Every cell's local system puts local node p on the cell's p-th grid node.
TEST(KitElemSubcellInterp, CellMapsMatchNodeLists)
{
    for (const Grid& g : grids())
    {
        std::vector<P3> nat = gridNat(g);
        bool solid = g.shape >= SYS_SHAPE_TETRAHEDRON;
        int types = g.shape == SYS_SHAPE_TETRAHEDRON ? 6
                  : (g.shape == SYS_SHAPE_TRIANGLE || g.shape == SYS_SHAPE_PENTAHEDRON) ? 2 : 1;
        float lnat[8][3];
        vis_ElemNatCoordsf(g.shape, 0, 0, 0, lnat); // linear node order
        // Runs past the end of each grid on purpose: cells that don't exist report count 0, and
        // the loop over q is then skipped.
        for (int k = 0; k < (solid ? 7 : 1); k++)
            for (int j = 0; j < 7; j++)
                for (int i = 0; i < 7; i++)
                    for (int t = 0; t < types; t++)
                    {
                        int count = 0, nodes[8];
                        if (solid)
                            vis_ElemCellNodes3D(g.shape, g.a, g.b, g.c, i, j, k, t, &count, nodes);
                        else
                            vis_ElemCellNodes2D(g.shape, g.a, g.b, i, j, t, &count, nodes);
                        for (int q = 0; q < count; q++)
                        {
                            // loc starts at 9, outside any cell's local range, so a map that
                            // writes nothing fails the comparison.
                            float out[3] = {0, 0, 0}, loc[3] = {9, 9, 9};
                            if (solid)
                            {
                                vis_ElemCellNat3Df(0, g.shape, g.a, g.b, g.c, i, j, k, t, lnat[q], out);
                                // Feeds the result straight back, so both directions of the map
                                // are checked at each corner.
                                vis_ElemCellNat3Df(1, g.shape, g.a, g.b, g.c, i, j, k, t, loc, out);
                            }
                            else
                            {
                                vis_ElemCellNat2Df(0, g.shape, g.a, g.b, i, j, t, lnat[q], out);
                                vis_ElemCellNat2Df(1, g.shape, g.a, g.b, i, j, t, loc, out);
                            }
                            // Flat maps are compared in two directions only; loc[2] has no meaning
                            // for them.
                            for (int d = 0; d < (solid ? 3 : 2); d++)
                            {
                                EXPECT_NEAR(out[d], nat[nodes[q]][d], 1e-6)
                                    << g.shape << " n" << g.a << " cell " << i << j << k << " t" << t << " node " << q;
                                EXPECT_NEAR(loc[d], lnat[q][d], 1e-6);
                            }
                        }
                    }
    }
}

// At a grid node the functions are 1 there and 0 at the cell's other nodes,
// whichever touching cell was chosen.
TEST(KitElemSubcellInterp, OneAtItsGridNode)
{
    for (const Grid& g : grids())
    {
        std::vector<P3> nat = gridNat(g);
        for (int node = 0; node < (int)nat.size(); node++)
        {
            // Nodes lie on the border of several cells, and rounding to float may tip the choice
            // either way. The checks hold for each of those cells, because the node belongs to all
            // of them.
            float pf[3] = {(float)nat[node][0], (float)nat[node][1], (float)nat[node][2]};
            float N[8];
            int count = 0, nodes[8];
            // Selector 1 asks for values only, so no derivative array is passed.
            if (g.shape >= SYS_SHAPE_TETRAHEDRON)
                vis_ElemCellFunc3Df(1, g.shape, g.a, g.b, g.c, pf, N, nullptr, &count, nodes);
            else
                vis_ElemCellFunc2Df(1, g.shape, g.a, g.b, pf, N, nullptr, &count, nodes);
            int hits = 0;
            for (int q = 0; q < count; q++)
            {
                if (nodes[q] == node)
                {
                    hits++;
                    EXPECT_NEAR(N[q], 1.0f, 1e-6);
                }
                else
                    EXPECT_NEAR(N[q], 0.0f, 1e-6);
            }
            // The node must be in the chosen cell's list exactly once; without this count, a cell
            // that misses it could pass with zeros alone.
            EXPECT_EQ(hits, 1) << g.shape << " n" << g.a << " node " << node;
        }
    }
    for (int n = 2; n <= 7; n++)
    {
        Lcg rnd;
        for (int s = 0; s < 50; s++)
        {
            float r = (float)(2.4 * rnd.next() - 1.2); // some beyond the ends: extrapolated
            float N[2], dN[2];
            int count = 0, nodes[2];
            vis_LineCellFuncf(0, n, N, dN, &count, nodes, r);
            ASSERT_EQ(count, 2);
            // Natural positions of the two nodes: with n = 5, nodes 2 and 3 lie at 0 and 0.5.
            double x0 = -1.0 + 2.0 * nodes[0] / (n - 1), x1 = -1.0 + 2.0 * nodes[1] / (n - 1);
            EXPECT_NEAR(N[0] * x0 + N[1] * x1, r, 2e-6);
            // The cell is 2 / (n - 1) wide and its local coordinate spans 2, so the slope is 1 /
            // (n - 1), or 0.25 for n = 5.
            EXPECT_NEAR(dN[0] * x0 + dN[1] * x1, 1.0 / (n - 1), 1e-6); // d r / d local
        }
    }
}

TEST(KitElemSubcellInterp, DownwardTriangleOrigin)
{
    // Local (0, 0) of a downward triangle is the grid point (i + 1, j + 1), the corner opposite
    // the cell's base node. With 6 per edge, i = 0 to 2 are all the downward cells of row j = 1.
    for (int i = 0; i < 3; i++)
    {
        float local[2] = {0, 0}, nat[2];
        vis_TriCellNatf(0, 6, i, 1, 1, local, nat);
        EXPECT_NEAR(nat[0], (i + 1) / 5.0, 1e-7);
        EXPECT_NEAR(nat[1], 2 / 5.0, 1e-7);
    }
}

// Resampling an affine grid element reproduces the affine map at the
// nodes of the 4-per-edge element; pyramids are left alone.
TEST(KitElemSubcellInterp, CubicNodesOfAffineGrids)
{
    // No count is 4, so each grid is really interpolated and not just copied node for node.
    const Grid cases[] = {
        {SYS_SHAPE_TRIANGLE, 7, 0, 0}, {SYS_SHAPE_QUADRILATERAL, 5, 6, 0},
        {SYS_SHAPE_TETRAHEDRON, 6, 0, 0}, {SYS_SHAPE_PENTAHEDRON, 5, 0, 6},
        {SYS_SHAPE_HEXAHEDRON, 5, 7, 6},
    };
    // Linear interpolation within a cell is exact for an affine map, so the expected values need
    // no knowledge of which cell was used.
    auto affine = [](const float p[3], float out[3]) {
        out[0] = 2 * p[0] - p[1] + 0.5f * p[2] + 3;
        out[1] = p[0] + 3 * p[1] - 1;
        out[2] = -p[0] + p[1] + 2 * p[2];
    };
    for (const Grid& g : cases)
    {
        std::vector<P3> nat = gridNat(g);
        std::vector<float> x(nat.size() * 3);
        for (size_t q = 0; q < nat.size(); q++)
        {
            float p[3] = {(float)nat[q][0], (float)nat[q][1], (float)nat[q][2]};
            affine(p, &x[3 * q]);
        }
        int num = 0;
        vis_ElemNodeNum(g.shape, 4, 4, 4, &num);
        ASSERT_GT(num, 0);
        // 64 = 4 * 4 * 4, the hexahedron's node count and the largest of these shapes.
        float cubic[64][3];
        vis_ElemNatCoordsf(g.shape, 4, 4, 4, cubic);
        // One spare node at the end keeps its marker value unless the routine writes beyond num
        // nodes.
        std::vector<float> out(num * 3 + 3, -77.0f);
        vis_ElemCubicNodesf(g.shape, g.a, g.b, g.c, reinterpret_cast<const float(*)[3]>(x.data()),
                            reinterpret_cast<float(*)[3]>(out.data()));
        for (int q = 0; q < num; q++)
        {
            float want[3];
            affine(cubic[q], want);
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(out[3 * q + d], want[d], 1e-5) << g.shape << " node " << q;
        }
        EXPECT_EQ(out[3 * num], -77.0f);
    }
    // 55 = 25 + 16 + 9 + 4 + 1, the nodes of a pyramid with 5 per edge, so the input is complete
    // and the untouched output is due to the shape alone.
    std::vector<float> x(55 * 3, 1.0f), out(64 * 3, -77.0f);
    vis_ElemCubicNodesf(SYS_SHAPE_PYRAMID, 5, 5, 5, reinterpret_cast<const float(*)[3]>(x.data()),
                        reinterpret_cast<float(*)[3]>(out.data()));
    for (float v : out)
        EXPECT_EQ(v, -77.0f);
}
} // namespace test_elem_subcell_interp
