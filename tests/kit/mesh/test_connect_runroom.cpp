#include "vis_connect.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace test_connect_runroom
{
/* leaves memory of a connectivity block's size full of a pattern with the
   allocator, so that room a block is given unwritten shows that pattern */
void dirtyHeap()
{
    for (int round = 0; round < 2; round++)
    {
        const size_t bytes = (size_t)65536 * 8 * sizeof(int) + 64;
        void* p = std::malloc(bytes);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0x5a, bytes);
        std::free(p);
    }
}

// After a run into a block a declared count sized whole, elements set one
// by one in the room past the run read back as set: a topology without
// its nodes reads all zeros, of fewer and of more nodes than the run's,
// nodes set out of order and set again read as last set, and the mesh is
// whole; as when every element is set one by one.
TEST(KitConnectRunRoom, ElementsAfterARunReadAsSetWhateverTheRoomHeld)
{
    struct Elem
    {
        int shape, maxi;
        bool nodes;
    };
    const Elem after[] = {{SYS_SHAPE_TETRAHEDRON, 0, false}, {SYS_SHAPE_HEXAHEDRON, 2, true},
                          {SYS_SHAPE_HEXAHEDRON, 2, false}, {SYS_SHAPE_QUADRILATERAL, 0, true},
                          {SYS_SHAPE_HEXAHEDRON, 3, false}, {SYS_SHAPE_HEXAHEDRON, 2, false},
                          {SYS_SHAPE_TRIANGLE, 0, false}};
    const int run = 1000, total = 140000;
    std::vector<std::vector<int>> seen[2];
    for (int way = 0; way < 2; way++)
    {
        dirtyHeap();
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 0, total);
        std::vector<int> ix(8 * (size_t)run);
        for (size_t q = 0; q < ix.size(); q++)
            ix[q] = (int)q + 1;
        if (way == 0)
            vis_ConnectSetElemRange(c, 1, run, SYS_SHAPE_HEXAHEDRON, 2, 0, 0, ix.data());
        else
            for (int e = 1; e <= run; e++)
            {
                vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
                vis_ConnectSetElemNode(c, e, &ix[8 * (size_t)(e - 1)]);
            }
        int id = run;
        for (const Elem& a : after)
        {
            ++id;
            vis_ConnectSetTopology(c, id, a.shape, a.maxi, 0, 0);
        }
        /* nodes of the later ones first, then of an earlier one, one set twice */
        int nodes[27];
        for (int k = 0; k < 27; k++)
            nodes[k] = 3 * k + 7;
        vis_ConnectSetElemNode(c, run + 4, nodes);
        vis_ConnectSetElemNode(c, run + 2, nodes + 1);
        vis_ConnectSetElemNode(c, run + 4, nodes + 2);
        seen[way].clear();
        for (int e = run - 1; e <= id; e++)
        {
            int n = 0, shape = 0, mi = 0, mj = 0, mk = 0;
            std::vector<int> got(28, -1);
            vis_ConnectElemNode(c, e, &n, got.data());
            vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
            got.resize((size_t)n);
            got.push_back(shape);
            got.push_back(mi);
            seen[way].push_back(got);
        }
        EXPECT_EQ(vis_ConnectIsValid(c), 1);
        EXPECT_EQ(vis_ConnectError(c), 0);
        vis_ConnectEnd(c);
    }
    EXPECT_EQ(seen[0], seen[1]);
    /* element run + 1, a tetrahedron never given nodes: four zeros */
    ASSERT_GE(seen[0].size(), 3u);
    EXPECT_EQ(seen[0][2], (std::vector<int>{0, 0, 0, 0, SYS_SHAPE_TETRAHEDRON, 0}));
    /* element run + 5, a quadratic hexahedron never given nodes: all zeros */
    const std::vector<int>& quad = seen[0][6];
    ASSERT_GT(quad.size(), 10u);
    EXPECT_EQ(std::vector<int>(quad.begin(), quad.end() - 2),
              std::vector<int>(quad.size() - 2, 0));
    EXPECT_EQ(quad.back(), 3);
    /* element run + 4, a quadrilateral set twice: the second list */
    EXPECT_EQ(seen[0][5], (std::vector<int>{13, 16, 19, 22, SYS_SHAPE_QUADRILATERAL, 0}));
}
} // namespace test_connect_runroom

namespace test_connect_runroom
{
// A declared block whose first element is a line grows past the room the
// line sized: hexahedra after it, a quadratic hexahedron that outgrows the
// room the hexahedra sized, and the next block, all read back as set; a
// mesh declared short of its elements reads the same.
TEST(KitConnectRunRoom, ABlockGrownPastItsFirstElementsRoomReadsAsSet)
{
    const int total = 70000, big = 40000;
    auto shapeOf = [&](int e) { return e == 1 ? SYS_SHAPE_LINE : SYS_SHAPE_HEXAHEDRON; };
    /* a serendipity hexahedron of 20 nodes */
    auto countOf = [&](int e) { return e == 1 ? 2 : e == big ? 20 : 8; };
    auto nodeOf = [](int e, int k) { return 7 * e + k + 1; };
    for (int declared : {total, 10})
    {
        SCOPED_TRACE(declared);
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 0, declared);
        int nodes[27];
        for (int e = 1; e <= total; e++)
        {
            vis_ConnectSetTopology(c, e, shapeOf(e), e == big ? 3 : 2, 0, 0);
            for (int k = 0; k < countOf(e); k++)
                nodes[k] = nodeOf(e, k);
            vis_ConnectSetElemNode(c, e, nodes);
        }
        int wrong = 0, first = 0;
        for (int e = 1; e <= total; e++)
        {
            int n = 0, got[27] = {0};
            vis_ConnectElemNode(c, e, &n, got);
            bool ok = n == countOf(e);
            for (int k = 0; ok && k < n; k++)
                ok = got[k] == nodeOf(e, k);
            if (!ok && wrong++ == 0)
                first = e;
        }
        EXPECT_EQ(wrong, 0) << "first wrong element " << first;
        EXPECT_EQ(vis_ConnectIsValid(c), 1);
        EXPECT_EQ(vis_ConnectError(c), 0);
        vis_ConnectEnd(c);
    }
}
} // namespace test_connect_runroom
