/*
 * Checks that the neighbour tables of sub-tetrahedra, sub-triangles and sub-wedges agree with
 * their node tables. For each cell inside the grid a test asks for the neighbour across a face or
 * edge, fetches the nodes of both and counts the common ones. The node calls tell through their
 * count whether a cell exists, so indices may run off the grid.
 */
#include "vis_subcell.h"

#include <gtest/gtest.h>

namespace test_subcell_neighbours
{
// Counts equal pairs. This is the number of common nodes only while the numbers within each array
// are distinct, since a repeated one counts again.
int sharedNodes(const int* a, int na, const int* b, int nb)
{
    int s = 0;
    for (int x = 0; x < na; x++)
        for (int y = 0; y < nb; y++)
            s += a[x] == b[y];
    return s;
}

// Across every face of every sub-tetrahedron of a 5-node-per-edge grid the
// neighbour the table names, when it lies inside the grid, shares exactly
// that face: three nodes.
TEST(KitSubcellNeighbours, TetrahedraShareTheFaceTheyNeighbourAcross)
{
    const int n = 5;
    int checked = 0;
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
                for (int t = 0; t < 6; t++)
                {
                    int c = 0, a[4];
                    vis_TetCellNodes(n, i, j, k, t, &c, a);
                    // Five nodes make four cells in a direction, so an index of n - 1 starts no
                    // cell and is skipped here.
                    if (c != 4)
                        continue;
                    for (int f = 0; f < 4; f++)
                    {
                        int ni, nj, nk, nt, c2 = 0, b[4];
                        vis_TetCellNeighbor(i, j, k, t, f, &ni, &nj, &nk, &nt);
                        vis_TetCellNodes(n, ni, nj, nk, nt, &c2, b);
                        if (c2 != 4)
                            continue;
                        checked++;
                        // A count of 4 would mean the same tetrahedron again, and 2 or less only
                        // an edge or a corner in common.
                        EXPECT_EQ(sharedNodes(a, 4, b, 4), 3)
                            << i << " " << j << " " << k << " type " << t << " face " << f;
                    }
                }
    // Guards against passing with nearly all cells skipped.
    EXPECT_GT(checked, 100);
}

// Triangle edge e runs from node e to node (e + 1) mod 3 of the cell: the
// neighbour across it holds both; wedges share a triangle across faces 0
// and 1 and a quadrilateral across faces 2 to 4.
TEST(KitSubcellNeighbours, TrianglesAndWedgesShareTheirEdgeOrFace)
{
    const int n = 5, m = 4;
    int checked = 0;
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++)
            for (int o = 0; o < 2; o++)
            {
                int c = 0, a[3];
                vis_TriCellNodes(n, i, j, o, &c, a);
                if (c != 3)
                    continue;
                for (int e = 0; e < 3; e++)
                {
                    int ni, nj, no, c2 = 0, b[3];
                    vis_TriCellNeighbor(i, j, o, e, &ni, &nj, &no);
                    vis_TriCellNodes(n, ni, nj, no, &c2, b);
                    if (c2 != 3)
                        continue;
                    checked++;
                    // For e = 2 the modulo closes the loop with nodes 2 and 0. Comparing these two
                    // alone pins down which edge is shared.
                    const int edge[2] = {a[e], a[(e + 1) % 3]};
                    EXPECT_EQ(sharedNodes(edge, 2, b, 3), 2) << i << " " << j << " o" << o << " e" << e;
                    // Crossing an edge always leads to a triangle of the other orientation.
                    EXPECT_NE(no, o);
                }
            }
    // A wedge spans two node layers, so m = 4 layers hold three levels.
    for (int k = 0; k < m - 1; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
                for (int o = 0; o < 2; o++)
                {
                    int c = 0, a[6];
                    vis_WedgeCellNodes(n, m, i, j, k, o, &c, a);
                    if (c != 6)
                        continue;
                    for (int f = 0; f < 5; f++)
                    {
                        int ni, nj, nk, no = o, c2 = 0, b[6];
                        vis_WedgeCellNeighbor(i, j, k, o, f, &ni, &nj, &nk, &no);
                        vis_WedgeCellNodes(n, m, ni, nj, nk, no, &c2, b);
                        if (c2 != 6)
                            continue;
                        checked++;
                        // Six common nodes would mean the wedge was named as its own neighbour.
                        EXPECT_EQ(sharedNodes(a, 6, b, 6), f < 2 ? 3 : 4)
                            << i << " " << j << " " << k << " o" << o << " face " << f;
                    }
                }
    EXPECT_GT(checked, 100);
}
} // namespace test_subcell_neighbours
