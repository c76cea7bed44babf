/*
 * Splits a lone tetrahedron or triangle at one of its edges, faces or its interior and compares
 * the children with a table of expected node lists. Each row builds its own mesh, splits element 1
 * at an extra node, and reads the children back through splitNodes. The comparison is exact, so
 * both the order of the children and the order of nodes within each child are part of the
 * contract.
 */
#include "vis_connect.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_connect_split_table
{
std::vector<int> splitNodes(vis_Connect* c, int e)
{
    // The count is asked for first so the buffer can be sized; the spare entry keeps data() a real
    // pointer even when the count is 0.
    int n = 0;
    vis_ConnectNumElemNode(c, e, &n);
    std::vector<int> ix((size_t)n + 1);
    vis_ConnectElemNode(c, e, &n, ix.data());
    ix.resize((size_t)n);
    return ix;
}

// Every row of the simplex split table on a lone element (no kernel, so only
// the element itself is split); N is node 5 (4 for a triangle).
TEST(KitConnectSplitTable, EveryRowOfTheTable)
{
    struct Row
    {
        int shape, enttype, no;
        // In the order of their element numbers: children[0] is compared with element 1, which the
        // split reuses.
        std::vector<std::vector<int>> children;
    };
    const int N = 5;
    // Two tetrahedron children come from an edge and three from a face. Row 3, 1 has no child on
    // nodes 1, 2, 3, so that is the face being split; row 2, 1 separates nodes 1 and 2, so that is
    // the edge.
    const Row rows[] = {
        {SYS_SHAPE_TETRAHEDRON, 3, 1, {{1, 3, 4, N}, {2, 1, 4, N}, {3, 2, 4, N}}},
        {SYS_SHAPE_TETRAHEDRON, 3, 2, {{1, 2, 3, N}, {4, 1, 3, N}, {2, 4, 3, N}}},
        {SYS_SHAPE_TETRAHEDRON, 3, 3, {{4, 3, 2, N}, {1, 4, 2, N}, {3, 1, 2, N}}},
        {SYS_SHAPE_TETRAHEDRON, 3, 4, {{3, 4, 1, N}, {4, 2, 1, N}, {2, 3, 1, N}}},
        {SYS_SHAPE_TETRAHEDRON, 2, 1, {{1, 3, 4, N}, {2, 4, 3, N}}},
        {SYS_SHAPE_TETRAHEDRON, 2, 2, {{3, 4, 1, N}, {2, 1, 4, N}}},
        {SYS_SHAPE_TETRAHEDRON, 2, 3, {{1, 4, 2, N}, {3, 2, 4, N}}},
        {SYS_SHAPE_TETRAHEDRON, 2, 4, {{1, 2, 3, N}, {4, 3, 2, N}}},
        {SYS_SHAPE_TETRAHEDRON, 2, 5, {{2, 3, 1, N}, {4, 1, 3, N}}},
        {SYS_SHAPE_TETRAHEDRON, 2, 6, {{3, 1, 2, N}, {4, 2, 1, N}}},
        {SYS_SHAPE_TRIANGLE, 2, 1, {{2, 3, 4}, {3, 1, 4}}},
        {SYS_SHAPE_TRIANGLE, 2, 2, {{3, 1, 4}, {1, 2, 4}}},
        {SYS_SHAPE_TRIANGLE, 2, 3, {{1, 2, 4}, {2, 3, 4}}},
        {SYS_SHAPE_TRIANGLE, 3, 1, {{1, 2, 4}, {2, 3, 4}, {3, 1, 4}}},
    };
    for (const Row& r : rows)
    {
        vis_Connect* c = vis_ConnectBegin();
        const float p[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {.2f, .2f, .2f}};
        // The split node is the last one defined: 5 for a tetrahedron, 4 for a triangle.
        const int nn = r.shape == SYS_SHAPE_TETRAHEDRON ? 5 : 4;
        for (int i = 0; i < nn; i++)
            vis_ConnectSetCoords(c, i + 1, p[i]);
        // A triangle takes just the first three entries; its node 4 is the split node.
        const int ix[4] = {1, 2, 3, 4};
        vis_ConnectSetTopology(c, 1, r.shape, 2, 0, 0);
        vis_ConnectSetElemNode(c, 1, ix);
        vis_ConnectSplitElem(c, r.enttype, 1, r.no, nn);
        int ne = 0;
        vis_ConnectNumber(c, 4, &ne);
        // Has to stop the test on a mismatch, since the loop below indexes children by element
        // number.
        ASSERT_EQ(ne, (int)r.children.size()) << r.shape << " " << r.enttype << " " << r.no;
        for (int e = 1; e <= ne; e++)
            EXPECT_EQ(splitNodes(c, e), r.children[(size_t)e - 1])
                << r.shape << " " << r.enttype << " " << r.no << " child " << e;
        vis_ConnectEnd(c);
    }
}
} // namespace test_connect_split_table
