/*
 * Checks the routines that cut a structured element grid into linear cells, using geometry worked
 * out here from the node positions gridNat returns. cellsOf probes an index box larger than the
 * grid and keeps what the node routines accept; the tiling and neighbour tests both build on that
 * list, so a wrong refusal shows up as missing measure. The split routines are swept separately by
 * loops that track the node numbering themselves, and their pieces must add up to the same element
 * totals. The last tests pin which cell and type the locating routines choose on grid lines,
 * beyond the ends and for NaN.
 */
#include "test_elem_subcell_util.h"
#include "vis_shape.h"
#include "vis_subcell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace test_elem_subcell
{
using namespace subcelltest;

/* Every cell of a grid that the node routines accept: (i, j, k, type). */
struct Cell
{
    // t stays 0 for quadrilaterals and hexahedra, where cellsOf tries a single type. nodes keeps
    // just the count entries the routine reported, so its size is the cell's corner count.
    int i, j, k, t;
    std::vector<int> nodes;
};

// Finds the cells by trial instead of by formula, so the routines' own range checks decide what
// exists. Indices run from -1 to 9, while the largest grids of allGrids have 7 nodes per edge and
// thus cells 0 to 5; there are refused cells on both sides of each direction.
std::vector<Cell> cellsOf(const Grid& g)
{
    std::vector<Cell> out;
    int types = g.shape == SYS_SHAPE_TETRAHEDRON ? 6
              : (g.shape == SYS_SHAPE_TRIANGLE || g.shape == SYS_SHAPE_PENTAHEDRON) ? 2 : 1;
    // nk == 1 marks the flat shapes. Their routine takes no k, so k stays at 0 and each cell is
    // listed once.
    int nk = (g.shape == SYS_SHAPE_TRIANGLE || g.shape == SYS_SHAPE_QUADRILATERAL) ? 1 : 10;
    for (int k = (nk == 1 ? 0 : -1); k < nk; k++)
        for (int j = -1; j < 10; j++)
            for (int i = -1; i < 10; i++)
                for (int t = 0; t < types; t++)
                {
                    // -7 is no possible node index, so anything written to the list for a refused
                    // cell is noticed.
                    int nodes[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
                    int count = -1;
                    if (nk == 1)
                        vis_ElemCellNodes2D(g.shape, g.a, g.b, i, j, t, &count, nodes);
                    else
                        vis_ElemCellNodes3D(g.shape, g.a, g.b, g.c, i, j, k, t, &count, nodes);
                    if (count == 0)
                    {
                        for (int q = 0; q < 8; q++)
                            EXPECT_EQ(nodes[q], -7) << "list written for a refused cell";
                        continue;
                    }
                    out.push_back({i, j, k, t, std::vector<int>(nodes, nodes + count)});
                }
    return out;
}

// Area of a flat cell or volume of a solid one, with c indexing into x. The formulas depend on the
// corner order of the node lists and on the grid lines being straight in natural coordinates.
double cellMeasure(const Grid& g, const std::vector<P3>& x, const std::vector<int>& c)
{
    switch (g.shape)
    {
    case SYS_SHAPE_TRIANGLE:
        return triArea(x[c[0]], x[c[1]], x[c[2]]);
    case SYS_SHAPE_QUADRILATERAL:
        // Cut along the diagonal from corner 0 to corner 2.
        return triArea(x[c[0]], x[c[1]], x[c[2]]) + triArea(x[c[0]], x[c[2]], x[c[3]]);
    case SYS_SHAPE_TETRAHEDRON:
        return tetVol(x[c[0]], x[c[1]], x[c[2]], x[c[3]]);
    case SYS_SHAPE_PENTAHEDRON:
        // Base triangle times height: corner 3 lies straight above corner 0, and the layers are
        // planes of constant third coordinate.
        return triArea(x[c[0]], x[c[1]], x[c[2]]) * (x[c[3]][2] - x[c[0]][2]);
    default:
        // An axis-parallel box: corners 1, 3 and 4 are the neighbours of corner 0 along the first,
        // second and third direction.
        return (x[c[1]][0] - x[c[0]][0]) * (x[c[3]][1] - x[c[0]][1]) * (x[c[4]][2] - x[c[0]][2]);
    }
}

// Totals the cells must add up to. Quadrilateral and hexahedron coordinates run from -1 to 1,
// giving 2 * 2 = 4 and 2 * 2 * 2 = 8; the pentahedron is the triangle's 0.5 times a height of 2.
double elementMeasure(int shape)
{
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE: return 0.5;
    case SYS_SHAPE_QUADRILATERAL: return 4.0;
    case SYS_SHAPE_TETRAHEDRON: return 1.0 / 6.0;
    case SYS_SHAPE_PYRAMID: return 4.0 / 3.0;
    case SYS_SHAPE_PENTAHEDRON: return 1.0;
    default: return 8.0;
    }
}

// Node counts per direction, not cell counts. Pairing n with 9 - n gives 2 by 7, 3 by 6 and so on,
// never equal, so swapped directions can't go unnoticed. Pyramids must stay out: the node routine
// leaves count untouched for them, and cellsOf recognises a refusal only by count 0.
std::vector<Grid> allGrids()
{
    std::vector<Grid> v;
    for (int n = 2; n <= 7; n++)
    {
        v.push_back({SYS_SHAPE_TRIANGLE, n, 0, 0});
        v.push_back({SYS_SHAPE_TETRAHEDRON, n, 0, 0});
        v.push_back({SYS_SHAPE_QUADRILATERAL, n, 9 - n, 0});
        v.push_back({SYS_SHAPE_PENTAHEDRON, n, 0, 9 - n});
        v.push_back({SYS_SHAPE_HEXAHEDRON, n, 9 - n, n == 7 ? 3 : n + 1});
    }
    return v;
}

// The cells the node routines accept tile the element: positive measure
// each, summing to the whole.
TEST(KitElemSubcell, CellNodeListsTileTheGrid)
{
    for (const Grid& g : allGrids())
    {
        std::vector<P3> x = gridNat(g);
        double sum = 0;
        for (const Cell& c : cellsOf(g))
        {
            // Fatal on purpose, because cellMeasure reads x at these indices next.
            for (int q : c.nodes)
                ASSERT_TRUE(q >= 0 && q < (int)x.size());
            double m = cellMeasure(g, x, c.nodes);
            // The bound leaves room for rounding only. The smallest cells here, the tetrahedra of
            // the 7-per-edge grid, measure (1/6) / 216, about 7.7e-4.
            EXPECT_GT(m, 1e-12) << g.shape << " " << g.a << " cell " << c.i << c.j << c.k << c.t;
            sum += m;
        }
        EXPECT_NEAR(sum, elementMeasure(g.shape), 1e-12) << g.shape << " " << g.a << " " << g.b;
    }
}

TEST(KitElemSubcell, OutsideCellsGiveCountZero)
{
    struct Case
    {
        int shape, a, b, c, i, j, k, t;
    };
    // Each row is just past a limit. With 5 per edge, upward triangles need i + j <= 3, so i = 4
    // fails; downward ones need i + j <= 2, so i = 3 fails for type 1. In the tetrahedron type 0
    // needs i + j + k <= 3, type 2 at most 2 and type 1 at most 1, hence the refusal of (1, 1, 0)
    // with type 1.
    const Case cases[] = {
        {2, 5, 0, 0, 4, 0, 0, 0}, {2, 5, 0, 0, 3, 0, 0, 1}, {2, 5, 0, 0, -1, 0, 0, 0},
        {3, 5, 4, 0, 4, 0, 0, 0}, {3, 5, 4, 0, 0, 3, 0, 0}, {3, 5, 4, 0, 0, -1, 0, 0},
        {4, 5, 0, 0, 4, 0, 0, 0}, {4, 5, 0, 0, 3, 0, 0, 2}, {4, 5, 0, 0, 1, 1, 0, 1},
        {4, 5, 0, 0, 0, 0, -1, 0}, {6, 5, 0, 3, 0, 0, 2, 0}, {6, 5, 0, 3, 3, 0, 0, 1},
        {7, 3, 4, 5, 2, 0, 0, 0}, {7, 3, 4, 5, 0, 0, 4, 0}, {7, 3, 4, 5, 0, -1, 0, 0},
        {5, 5, 5, 5, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        int nodes[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
        int count = -1;
        if (c.shape <= 3)
            vis_ElemCellNodes2D(c.shape, c.a, c.b, c.i, c.j, c.t, &count, nodes);
        else
            vis_ElemCellNodes3D(c.shape, c.a, c.b, c.c, c.i, c.j, c.k, c.t, &count, nodes);
        // A handled shape answers 0. The pyramid is not handled, so count keeps its starting value
        // of -1.
        EXPECT_EQ(count, c.shape == 5 ? -1 : 0) << c.shape << " " << c.i << c.j << c.k << c.t;
        for (int q = 0; q < 8; q++)
            EXPECT_EQ(nodes[q], -7);
    }
    int nodes[4] = {-7, -7, -7, -7}, count = -1;
    vis_TetCellNodes(5, 1, 1, 1, 0, &count, nodes); // i + j + k = n - 2: type 0 only
    EXPECT_EQ(count, 4);
    for (int t = 1; t < 6; t++)
    {
        vis_TetCellNodes(5, 1, 1, 1, t, &count, nodes);
        EXPECT_EQ(count, 0) << t;
    }
}

// Edges for flat shapes, faces for solids. NeighboursAreMutual relies on the pentahedron's faces 0
// and 1 being its triangles.
int facesOf(int shape)
{
    return shape == SYS_SHAPE_TRIANGLE ? 3 : shape == SYS_SHAPE_QUADRILATERAL ? 4
         : shape == SYS_SHAPE_TETRAHEDRON ? 4 : shape == SYS_SHAPE_PENTAHEDRON ? 5 : 6;
}

// Expects no repeated node in b, since a repeat would be counted twice.
int sharedCount(const std::vector<int>& a, const std::vector<int>& b)
{
    std::set<int> s(a.begin(), a.end());
    int n = 0;
    for (int q : b)
        n += (int)s.count(q);
    return n;
}

// Every neighbour inside the grid shares a whole edge or face and leads back;
// every face of every cell is either shared or on the element's boundary.
TEST(KitElemSubcell, NeighboursAreMutual)
{
    for (const Grid& g : allGrids())
    {
        std::vector<Cell> cells = cellsOf(g);
        bool solid = g.shape >= SYS_SHAPE_TETRAHEDRON;
        // Looks a cell up by its indices, or returns null when the grid has none there. The type
        // is ignored for quadrilaterals and hexahedra, which have only one.
        auto find = [&](int i, int j, int k, int t) -> const Cell* {
            for (const Cell& c : cells)
                if (c.i == i && c.j == j && c.k == k && (g.shape == 7 || g.shape == 3 || c.t == t))
                    return &c;
            return nullptr;
        };
        // faces counts each side of each cell, inner those with a cell behind them. A triangle
        // with 3 nodes per edge has 4 cells: 12 sides, of which 6 are inner, as its 3 interior
        // edges are each seen from both cells.
        int inner = 0, faces = 0;
        for (const Cell& c : cells)
            for (int e = 0; e < facesOf(g.shape); e++)
            {
                // -99 matches no cell, so a neighbour that is never written is not found. nk and
                // nt start at the cell's own values because the flat routine returns no k.
                int ni = -99, nj = -99, nk = c.k, nt = c.t;
                if (solid)
                    vis_ElemCellNeighbor3D(g.shape, c.i, c.j, c.k, c.t, e, &ni, &nj, &nk, &nt);
                else
                    vis_ElemCellNeighbor2D(g.shape, c.i, c.j, c.t, e, &ni, &nj, &nt);
                faces++;
                const Cell* nb = find(ni, nj, nk, nt);
                // No cell there means that this side lies on the element's boundary.
                if (!nb)
                    continue;
                inner++;
                // Nodes of the common side: 3 for a triangular face, 4 for a four-sided one, 2 for
                // the edge between flat cells.
                int want = g.shape == SYS_SHAPE_TETRAHEDRON ? 3
                         : g.shape == SYS_SHAPE_HEXAHEDRON ? 4
                         : g.shape == SYS_SHAPE_PENTAHEDRON ? (e < 2 ? 3 : 4) : 2;
                EXPECT_EQ(sharedCount(c.nodes, nb->nodes), want)
                    << g.shape << " " << g.a << " cell " << c.i << c.j << c.k << c.t << " e" << e;
                // All sides of the neighbour are tried, since the side that leads back may have a
                // different number.
                bool back = false;
                for (int f = 0; f < facesOf(g.shape); f++)
                {
                    int bi, bj, bk = nb->k, bt = nb->t;
                    if (solid)
                        vis_ElemCellNeighbor3D(g.shape, nb->i, nb->j, nb->k, nb->t, f, &bi, &bj, &bk, &bt);
                    else
                        vis_ElemCellNeighbor2D(g.shape, nb->i, nb->j, nb->t, f, &bi, &bj, &bt);
                    if (bi == c.i && bj == c.j && bk == c.k &&
                        (g.shape == 7 || g.shape == 3 || bt == c.t))
                        back = true;
                }
                EXPECT_TRUE(back) << g.shape << " " << c.i << c.j << c.k << c.t << " e" << e;
            }
        // Interior faces are seen twice; boundary ones once. Counting faces of
        // the element boundary independently would restate the grid, so check
        // only that there is a boundary and that the inside pairs up.
        EXPECT_EQ(inner % 2, 0);
        EXPECT_LT(inner, faces);
    }
}

// The split routines, swept over their grids, tile the element too.
TEST(KitElemSubcell, SplitsTileTheGrid)
{
    for (int n = 2; n <= 7; n++)
    {
        std::vector<P3> x;
        double tri = 0, triS = 0, triQ = 0, tet = 0, pyr = 0;
        x = gridNat({SYS_SHAPE_TRIANGLE, n, 0, 0});
        for (int j = 0; j <= n - 2; j++)
            for (int i = 0; i <= n - 2 - j; i++)
            {
                // Room for the two triangles a cell can hold, upward and downward; the last cell
                // of a row has just the upward one.
                int count, per = 0, nd[6];
                vis_TriCellTriangles(n, i, j, &count, nd);
                for (int c = 0; c < count; c++)
                {
                    double a = triArea(x[nd[3 * c]], x[nd[3 * c + 1]], x[nd[3 * c + 2]]);
                    EXPECT_GT(a, 0);
                    tri += a;
                }
                vis_TriCellSplit(n, i, j, &count, &per, nd);
                EXPECT_EQ(per, 3);
                for (int c = 0; c < count; c++)
                    triS += triArea(x[nd[3 * c]], x[nd[3 * c + 1]], x[nd[3 * c + 2]]);
                int q[4];
                // Takes the cell as one polygon: four corners where both triangles exist, three at
                // the end of a row, where i = n - j - 2.
                vis_TriCellQuad(n, i, j, &count, q);
                ASSERT_TRUE(count == 3 || count == 4);
                EXPECT_EQ(count == 3, i == n - j - 2);
                triQ += triArea(x[q[0]], x[q[1]], x[q[2]]);
                if (count == 4)
                    triQ += triArea(x[q[0]], x[q[2]], x[q[3]]);
            }
        EXPECT_NEAR(tri, 0.5, 1e-12);
        EXPECT_NEAR(triS, 0.5, 1e-12);
        EXPECT_NEAR(triQ, 0.5, 1e-12);

        x = gridNat({SYS_SHAPE_TETRAHEDRON, n, 0, 0});
        // Running number of node (i, j, k), with i fastest and k slowest. Rows and layers shrink,
        // so nodes that start no cell must be skipped by the two increments below. With n = 3 the
        // first layer has 3 + 2 + 1 = 6 nodes, and first is 6 when k becomes 1.
        int first = 0;
        for (int k = 0; k <= n - 2; k++)
        {
            for (int j = 0; j <= n - 2 - k; j++)
            {
                for (int i = 0; i <= n - 2 - j - k; i++)
                {
                    int nd[6][4], count;
                    // The cell's base node is handed in through nd[0][0], which the split then
                    // uses as its first entry.
                    nd[0][0] = first++;
                    vis_TetCellSplit(n, i, j, k, &count, nd);
                    for (int c = 0; c < count; c++)
                    {
                        double v = tetVol(x[nd[c][0]], x[nd[c][1]], x[nd[c][2]], x[nd[c][3]]);
                        EXPECT_GT(v, 0) << n << " " << i << j << k << " cell " << c;
                        tet += v;
                    }
                }
                first++; // the row's last node
            }
            first++; // the layer's last node
        }
        EXPECT_NEAR(tet, 1.0 / 6.0, 1e-12) << n;

        x = gridNat({SYS_SHAPE_PYRAMID, n, 0, 0});
        first = 0;
        for (int k = 0; k <= n - 2; k++)
        {
            // Layer k is a square of q by q nodes, so first moves on by q * q per layer: for n = 3
            // the layers start at 0 and 9.
            int q = n - k;
            for (int j = 0; j <= q - 2; j++)
                for (int i = 0; i <= q - 2; i++)
                {
                    int nd[4][5], per[4], count;
                    nd[0][0] = first + j * q + i;
                    vis_PyrCellSplit(n, i, j, k, &count, per, nd);
                    for (int c = 0; c < count; c++)
                    {
                        // Pieces have 4 or 5 nodes. A pyramid piece is cut along its base diagonal
                        // 0-2 into two tetrahedra sharing apex node 4.
                        double v = per[c] == 4
                                     ? tetVol(x[nd[c][0]], x[nd[c][1]], x[nd[c][2]], x[nd[c][3]])
                                     : tetVol(x[nd[c][0]], x[nd[c][1]], x[nd[c][2]], x[nd[c][4]]) +
                                           tetVol(x[nd[c][0]], x[nd[c][2]], x[nd[c][3]], x[nd[c][4]]);
                        EXPECT_NE(v, 0) << n << " " << i << j << k << " cell " << c;
                        // Orientation is left open here, unlike for the tetrahedra above: a piece
                        // must not be flat, and its absolute volume counts.
                        pyr += std::fabs(v);
                    }
                }
            first += q * q;
        }
        EXPECT_NEAR(pyr, 4.0 / 3.0, 1e-12) << n;

        for (int m = 2; m <= 4; m++)
        {
            x = gridNat({SYS_SHAPE_PENTAHEDRON, n, 0, m});
            double wed = 0;
            int L = n * (n + 1) / 2;
            for (int k = 0; k <= m - 2; k++)
                for (int j = 0; j <= n - 2; j++)
                    for (int i = 0; i <= n - 2 - j; i++)
                    {
                        int nd[12], count;
                        // Rows before j hold n, n - 1, ... nodes, together j * (2n - j + 1) / 2,
                        // and L is the size of a whole layer. For n = 4, k = 1, j = 2, i = 0 this
                        // gives 10 + 0 + 7 = 17.
                        nd[0] = k * L + i + j * (2 * n - j + 1) / 2;
                        vis_WedgeCellSplit(n, i, j, &count, nd);
                        for (int c = 0; c < count; c++)
                        {
                            const int* w = nd + 6 * c;
                            double v = triArea(x[w[0]], x[w[1]], x[w[2]]) * (x[w[3]][2] - x[w[0]][2]);
                            EXPECT_GT(v, 0);
                            wed += v;
                        }
                    }
            EXPECT_NEAR(wed, 1.0, 1e-12);
        }

        int a = n, b = 9 - n;
        x = gridNat({SYS_SHAPE_HEXAHEDRON, a, b, 3});
        double hex = 0, quad = 0;
        for (int k = 0; k < 2; k++)
            for (int j = 0; j < b - 1; j++)
                for (int i = 0; i < a - 1; i++)
                {
                    int nd[8], base[8];
                    vis_HexCellCorners(a, b, i, j, k, nd);
                    // Only the first corner is passed in; the routine must fill the other seven in
                    // the same order as vis_HexCellCorners.
                    base[0] = nd[0];
                    vis_HexCellFromBase(a, b, base);
                    for (int q = 0; q < 8; q++)
                        EXPECT_EQ(base[q], nd[q]);
                    hex += cellMeasure({SYS_SHAPE_HEXAHEDRON, a, b, 3}, x, std::vector<int>(nd, nd + 8));
                }
        EXPECT_NEAR(hex, 8.0, 1e-12);
        x = gridNat({SYS_SHAPE_QUADRILATERAL, a, b, 0});
        for (int j = 0; j < b - 1; j++)
            for (int i = 0; i < a - 1; i++)
            {
                int nd[4];
                vis_QuadCellCorners(a, i, j, nd);
                quad += cellMeasure({SYS_SHAPE_QUADRILATERAL, a, b, 0}, x, std::vector<int>(nd, nd + 4));
            }
        EXPECT_NEAR(quad, 4.0, 1e-12);
    }
}

TEST(KitElemSubcell, LocationEdgeCases)
{
    int cell = -1, count = 0, nodes[2];
    float local = 0;
    vis_LineCellLocatef(5, &cell, &local, &count, nodes, 1.0f); // far end keeps the last cell
    EXPECT_EQ(cell, 3);
    EXPECT_EQ(local, 1.0f);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(nodes[1], 4);
    vis_LineCellLocatef(5, &cell, &local, &count, nodes, 0.0f); // on a grid line: the cell above
    EXPECT_EQ(cell, 2);
    EXPECT_EQ(local, -1.0f);
    // Points beyond an end go to the nearest end cell: 0 on the left, 3 on the right.
    vis_LineCellLocatef(5, &cell, &local, &count, nodes, -3.0f);
    EXPECT_EQ(cell, 0);
    vis_LineCellLocatef(5, &cell, &local, &count, nodes, 7.0f);
    EXPECT_EQ(cell, 3);
    // NaN fails every ordered comparison and has no defined conversion to an integer, so the
    // choice of cell 0 is pinned explicitly.
    vis_LineCellLocatef(5, &cell, &local, &count, nodes, NAN);
    EXPECT_EQ(cell, 0);
    vis_LineCellLocatef(2, &cell, &local, &count, nodes, 0.9f);
    EXPECT_EQ(cell, 0);

    const float nanp[3] = {NAN, NAN, NAN};
    int i = -1, j = -1, k = -1, t = -1;
    // Indices that are not negative add up to 0 only if each is 0, so one sum covers all outputs.
    vis_HexCellLocatef(5, 5, 5, nanp, &i, &j, &k);
    EXPECT_EQ(i + j + k, 0);
    vis_TetCellLocatef(5, nanp, &i, &j, &k, &t);
    EXPECT_EQ(i + j + k + t, 0);
    vis_TriCellLocatef(5, nanp, &i, &j, &t);
    EXPECT_EQ(i + j + t, 0);

    // Outside the triangle, as 0.9 + 0.9 > 1, yet it must not be typed as a downward cell, which
    // this grid lacks.
    const float rs[2] = {0.9f, 0.9f}; // 2 per edge: one upward cell
    vis_TriCellLocatef(2, rs, &i, &j, &t);
    EXPECT_EQ(i + j + t, 0);

    // Other shapes leave the outputs alone.
    i = j = k = t = -5;
    const float p3[3] = {0, 0, 0};
    // Four untouched values of -5 give -20.
    vis_ElemCellLocate3Df(SYS_SHAPE_PYRAMID, 5, 5, 5, p3, &i, &j, &k, &t);
    EXPECT_EQ(i + j + k + t, -20);
}

// Within a cell the sub-tetrahedron holding the point is chosen; the centroid
// of type 4 used to be typed 2, where its coordinates are negative.
TEST(KitElemSubcell, TetTypeHoldsThePoint)
{
    struct Case
    {
        double u, v, w;
        int type;
    };
    const Case cases[] = {
        {0.25, 0.25, 0.25, 0}, {0.75, 0.75, 0.75, 1}, {0.75, 0.5, 0.5, 4}, {0.25, 0.5, 0.5, 3},
        {0.5, 0.75, 0.25, 2},  {0.5, 0.25, 0.75, 5},  {0.5, 0.25, 0.25, 0},
    };
    // u, v and w are offsets within the cell, from 0 to 1. Cell (1, 0, 1) has index sum 2 = n - 4,
    // the largest at which all six types still exist.
    for (const Case& c : cases)
    {
        // Cell (1, 0, 1) of a 6-per-edge grid; the offsets are exact in binary.
        const float rst[3] = {(float)((1 + c.u) / 5), (float)(c.v / 5), (float)((1 + c.w) / 5)};
        const double rstd[3] = {(1 + c.u) / 5, c.v / 5, (1 + c.w) / 5};
        int i, j, k, t;
        vis_TetCellLocatef(6, rst, &i, &j, &k, &t);
        EXPECT_EQ(i * 100 + j * 10 + k, 101);
        EXPECT_EQ(t, c.type) << c.u << " " << c.v << " " << c.w;
        vis_TetCellLocate(6, rstd, &i, &j, &k, &t);
        EXPECT_EQ(t, c.type) << c.u << " " << c.v << " " << c.w;
    }
    // u + v + w exactly 1 is type 0; on the slanted face every point is.
    const float onFace[3] = {0.5f / 5, 0.25f / 5, 0.25f / 5};
    int i, j, k, t;
    vis_TetCellLocatef(6, onFace, &i, &j, &k, &t);
    EXPECT_EQ(t, 0);
    // Cell (3, 0, 1) has index sum 4 = n - 2, so it touches the slanted face and holds type 0
    // only.
    const float last[3] = {(3 + 0.5f) / 5, 0.4f / 5, (1 + 0.05f) / 5};
    vis_TetCellLocatef(6, last, &i, &j, &k, &t);
    EXPECT_EQ(i + j + k, 4);
    EXPECT_EQ(t, 0);
}
} // namespace test_elem_subcell
