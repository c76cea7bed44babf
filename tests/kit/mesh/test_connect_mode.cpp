/*
 * Exercises a mesh object as it moves between static mode (0) and dynamic mode (1), checking that
 * elements, numbers and neighbour queries survive the switches. Helpers build two hexahedra that
 * share nodes 5 to 8, find that shared face by its nodes and collect neighbours into a vector for
 * whole-list comparison. In static mode adjacency is read after vis_ConnectKernel, while in
 * dynamic mode it can be read as soon as elements are connected. The other tests cover generated
 * numbers, the grid function table that excludes dynamic mode, and nodes replaced on an existing
 * element.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test_connect_mode
{
using kittest::ReportCapture;

// Nodes 1 to 4 belong to element 1 alone, 5 to 8 to both and 9 to 12 to element 2 alone; the
// counts expected by the tests rest on this split. The mode is the caller's choice and no kernel
// is built here.
void twoHexes(vis_Connect* c)
{
    for (int i = 1; i <= 12; i++)
    {
        float x[3] = {(float)(i % 2), (float)((i / 2) % 2), (float)((i - 1) / 4)};
        vis_ConnectSetCoords(c, i, x);
    }
    const int e1[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int e2[8] = {5, 6, 7, 8, 9, 10, 11, 12};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, e1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetElemNode(c, 2, e2);
}

/* the face of element id on nodes 5..8 */
int sharedFace(vis_Connect* c, int id = 1)
{
    for (int f = 1; f <= 6; f++)
    {
        int n = 0, ix[8];
        vis_ConnectElemCon(c, 3, id, f, &n, ix);
        int sum = 0;
        for (int i = 0; i < n; i++)
            sum += ix[i] >= 5 && ix[i] <= 8;
        // Only the shared face scores 4; a side face of element 1, such as 1 2 6 5, scores 2.
        // Faces count from 1, so the 0 returned below can mean that none was found.
        if (sum == 4)
            return f;
    }
    return 0;
}

// Type 2 asks across an edge and type 3 across a face, with no counted from 1. num starts at 0, so
// a query that leaves it alone gives an empty list, and there is room for 16 neighbours.
std::vector<int> adj(vis_Connect* c, int type, int id, int no)
{
    int num = 0, elems[16];
    vis_ConnectElemAdj(c, type, id, no, &num, elems);
    return std::vector<int>(elems, elems + num);
}

TEST(KitConnectMode, StaticDynamicStaticKeepsElementsAndNumbers)
{
    vis_Connect* c = vis_ConnectBegin();
    twoHexes(c);
    int f = sharedFace(c);
    ASSERT_NE(f, 0);
    EXPECT_TRUE(adj(c, 3, 1, f).empty()); // no kernel yet

    vis_ConnectMode(c, 1);
    EXPECT_EQ(vis_ConnectError(c), 0);
    {
        ReportCapture cap;
        int64_t ind = -1;
        vis_ConnectIndElemNodeLong(c, 2, &ind);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text, "Dynamic option not supported");
    }
    int num = 0;
    vis_ConnectNumNodeElem(c, 6, &num);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(adj(c, 3, 1, f), (std::vector<int>{2}));
    int maxne = 0;
    vis_ConnectMaxNodeElem(c, &maxne);
    EXPECT_EQ(maxne, 2);

    vis_ConnectMode(c, 0);
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    EXPECT_EQ(ne, 2);
    for (int e = 1; e <= 2; e++)
    {
        int s, mi, mj, mk, n, ix[8];
        vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
        EXPECT_EQ(s, SYS_SHAPE_HEXAHEDRON);
        vis_ConnectElemNode(c, e, &n, ix);
        ASSERT_EQ(n, 8);
        EXPECT_EQ(ix[0], e == 1 ? 1 : 5);
        EXPECT_EQ(ix[7], e == 1 ? 8 : 12);
    }
    int64_t lng = 0;
    vis_ConnectLngElemNode(c, &lng);
    EXPECT_EQ(lng, 16);
    vis_ConnectKernel(c, 0);
    EXPECT_EQ(adj(c, 3, 2, sharedFace(c, 2)), (std::vector<int>{1}));

    // a deleted element comes back as an empty slot with the empty slot's value
    vis_ConnectMode(c, 1);
    vis_ConnectDelElem(c, 1);
    EXPECT_TRUE(adj(c, 3, 2, sharedFace(c, 2)).empty());
    vis_ConnectNumNodeElem(c, 6, &num);
    EXPECT_EQ(num, 1);
    vis_ConnectMode(c, 0);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    // Deletion does not renumber: element 2 keeps its number, so the count stays 2 while slot 1
    // reports shape -1.
    EXPECT_EQ(ne, 2);
    int s, mi, mj, mk, one = 1, v = 0;
    vis_ConnectTopology(c, 1, &s, &mi, &mj, &mk);
    EXPECT_EQ(s, -1);
    vis_ConnectElemAssoc(c, 0, 1, &one, &v);
    EXPECT_EQ(v, 1);
    int n, ix[8];
    vis_ConnectElemNode(c, 2, &n, ix);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(ix[4], 9);
    EXPECT_EQ(vis_ConnectError(c), 0);
    vis_ConnectEnd(c);
}

TEST(KitConnectMode, DynamicEdgeNeighboursInAnyConnectionOrder)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectMode(c, 1);
    // a strip of four quadrilaterals connected from the last to the first
    for (int e = 4; e >= 1; e--)
    {
        // Nodes 1 to 5 form one row and 6 to 10 the other, so element 3 is 3 4 9 8 and shares edge
        // 4 9 with element 4, connected just before it.
        int ix[4] = {e, e + 1, e + 6, e + 5};
        vis_ConnectSetTopology(c, e, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
        vis_ConnectSetElemNode(c, e, ix);
    }
    for (int e = 1; e <= 4; e++)
    {
        int pair[2] = {e + 1, e + 6}, no = -1;
        // The edge number comes back counted from 0 while the adjacency query counts from 1, hence
        // no + 1 below. Starting at -1 makes the assertion fail if no number is written.
        vis_ConnectElemEdgeNo(c, pair, e, &no);
        std::vector<int> right = e < 4 ? std::vector<int>{e + 1} : std::vector<int>{};
        ASSERT_GE(no, 0);
        EXPECT_EQ(adj(c, 2, e, no + 1), right) << e;
        int pair2[2] = {e, e + 5};
        vis_ConnectElemEdgeNo(c, pair2, e, &no);
        std::vector<int> left = e > 1 ? std::vector<int>{e - 1} : std::vector<int>{};
        EXPECT_EQ(adj(c, 2, e, no + 1), left) << e;
    }
    // nodes never given coordinates were defined at the origin
    int flag = 0;
    vis_ConnectNodeExists(c, 10, &flag);
    EXPECT_EQ(flag, 1);
    int nn = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    EXPECT_EQ(nn, 10);
    int num = 0, elems[8];
    vis_ConnectNodeElem(c, 3, &num, elems);
    // Node 3 is in 2 3 8 7 and 3 4 9 8. The list is expected in ascending order although element 3
    // was connected before element 2.
    EXPECT_EQ(std::vector<int>(elems, elems + num), (std::vector<int>{2, 3}));
    vis_ConnectEnd(c);
}

TEST(KitConnectMode, GeneratedNumbersReuseDeletedOnes)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    int id = 0;
    vis_ConnectGenNode(c, &id);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_OPERATION);
    vis_ConnectDelNode(c, 1);
    EXPECT_EQ(cap.reports().back().text, "id= 1");

    vis_ConnectMode(c, 1);
    float x[3] = {1, 2, 3};
    for (int i = 1; i <= 10; i++)
        vis_ConnectSetCoords(c, i, x);
    vis_ConnectGenNode(c, &id);
    EXPECT_EQ(id, 11);
    vis_ConnectGenNode(c, &id);
    EXPECT_EQ(id, 12);
    vis_ConnectDelNode(c, 4);
    int flag = 1;
    vis_ConnectNodeExists(c, 4, &flag);
    EXPECT_EQ(flag, 0);
    vis_ConnectGenNode(c, &id);
    EXPECT_EQ(id, 4);
    // Number 11 was handed out but never given coordinates, so deleting it is a value error.
    vis_ConnectDelNode(c, 11);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    vis_ConnectEnd(c);
}

TEST(KitConnectMode, GeneratedNumbersAreNeverHandedOutTwice)
{
    // 11 and 12 handed out, 4 deleted and reused: the next new numbers are 13 and
    // 14, not 11 again
    for (bool nodes : {true, false})
    {
        SCOPED_TRACE(nodes ? "nodes" : "elements");
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectMode(c, 1);
        float x[3] = {1, 2, 3};
        for (int i = 1; i <= 10; i++)
        {
            vis_ConnectSetCoords(c, i, x);
            // A topology without nodes is enough to take the element number, so 1 to 10 are in use
            // for nodes and elements alike.
            vis_ConnectSetTopology(c, i, SYS_SHAPE_POINT, 0, 0, 0);
        }
        auto gen = [&]() {
            int id = 0;
            if (nodes)
                vis_ConnectGenNode(c, &id);
            else
                vis_ConnectGenElem(c, &id);
            return id;
        };
        std::vector<int> got;
        got.push_back(gen());
        got.push_back(gen());
        if (nodes)
            vis_ConnectDelNode(c, 4);
        else
            vis_ConnectDelElem(c, 4);
        for (int k = 0; k < 3; k++)
            got.push_back(gen());
        EXPECT_EQ(got, (std::vector<int>{11, 12, 4, 13, 14}));
        EXPECT_EQ(vis_ConnectError(c), 0);
        vis_ConnectEnd(c);
    }
}

TEST(KitConnectMode, ModeAndTableRefuseEachOther)
{
    ReportCapture cap;
    vis_Connect* a = vis_ConnectBegin();
    twoHexes(a);
    vis_GridFun* gf = vis_GridFunBegin();
    // Filling gf from a does not stop a from going dynamic further down; setting gf in b is what
    // blocks b.
    vis_ConnectGridFun(a, gf);
    vis_Connect* b = vis_ConnectBegin();
    vis_ConnectSetObject(b, VIS_GRIDFUN, gf);
    vis_ConnectMode(b, 1);
    EXPECT_EQ(vis_ConnectError(b), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "GridFun is set");
    // The table is still set, yet the report names the mode argument, so an invalid mode is
    // refused on its own account.
    vis_ConnectMode(b, 2);
    EXPECT_EQ(cap.reports().back().text, "type= 2");

    vis_ConnectMode(a, 1);
    vis_Connect* d = vis_ConnectBegin();
    vis_GridFun* gd = vis_GridFunBegin();
    vis_ConnectGridFun(d, gd);
    vis_ConnectSetObject(a, VIS_GRIDFUN, gd);
    EXPECT_EQ(vis_ConnectError(a), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Connect in Dynamic mode");
    vis_ConnectEnd(d);
    vis_GridFunEnd(gd);
    vis_ConnectEnd(b);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(a);
}

} // namespace test_connect_mode

namespace test_connect_mode
{
TEST(KitConnectMode, EdgeNodesAndMatchingEntitiesOfNeighbours)
{
    for (int mode : {0, 1})
    {
        vis_Connect* c = vis_ConnectBegin();
        if (mode)
            vis_ConnectMode(c, 1);
        twoHexes(c);
        vis_ConnectKernel(c, 0);
        int num = 0, ix[32];
        // Element 1 gives node 5 the neighbours 1, 6 and 8, and element 2 gives 6, 8 and 9. The
        // edges to 6 and 8 are shared and count once, which leaves 4.
        vis_ConnectNodeNodeEdge(c, 5, &num, ix);
        std::vector<int> got(ix, ix + num);
        std::sort(got.begin(), got.end());
        // node 5 sits on the shared face: its neighbours along edges
        EXPECT_EQ(got.size(), 4u) << mode;
        EXPECT_TRUE(std::find(got.begin(), got.end(), 1) != got.end());
        EXPECT_TRUE(std::find(got.begin(), got.end(), 9) != got.end());

        int f1 = sharedFace(c, 1), f2 = sharedFace(c, 2);
        int elems[4], ents[4];
        vis_ConnectElemAdjEnt(c, 3, 1, f1, &num, elems, ents);
        ASSERT_EQ(num, 1);
        EXPECT_EQ(elems[0], 2);
        EXPECT_EQ(ents[0], f2);
        // num still holds 1 from the face query, so the expected 0 has to be written by this call.
        vis_ConnectElemAdjEnt(c, 4, 1, f1, &num, elems, ents);
        EXPECT_EQ(num, 0);
        vis_ConnectEnd(c);
    }
}
} // namespace test_connect_mode

namespace test_connect_mode
{
TEST(KitConnectMode, DynamicReconnectionLeavesNoStaleNodeLists)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectMode(c, 1);
    int first[3] = {1, 2, 3}, second[3] = {4, 5, 6};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, first);
    // Replaces the nodes of element 1, which must drop out of the lists of nodes 1 to 3 as it
    // enters those of 4 to 6.
    vis_ConnectSetElemNode(c, 1, second);
    int num = -1, elems[4];
    vis_ConnectNodeElem(c, 2, &num, elems);
    EXPECT_EQ(num, 0);
    vis_ConnectNodeElem(c, 5, &num, elems);
    EXPECT_EQ(num, 1);
    vis_ConnectEnd(c);
}
} // namespace test_connect_mode
