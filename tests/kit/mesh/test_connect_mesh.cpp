/*
 * Checks calls that build, copy, renumber, split and measure meshes, using cases small enough to
 * verify by hand. The helpers turn the count-then-fetch queries into vectors, so connectivity and
 * attached values can be compared whole. Splits that must also divide a neighbour are preceded by
 * a kernel call, after the topology and values have been set. Refusal tests capture the reports
 * and then confirm that the mesh kept its counts. Node, element, edge and face numbers start at 1,
 * and each test ends the objects it began.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace test_connect_mesh
{
using kittest::ReportCapture;

std::vector<int> nodesOf(vis_Connect* c, int e)
{
    int n = 0;
    vis_ConnectNumElemNode(c, e, &n);
    // The extra slot keeps data() pointing at real storage even when the element has no nodes; the
    // resize then drops it.
    std::vector<int> ix((size_t)n + 1);
    vis_ConnectElemNode(c, e, &n, ix.data());
    ix.resize((size_t)n);
    return ix;
}

std::vector<double> xyz(vis_Connect* c, int node)
{
    double x[1][3];
    vis_ConnectCoordsdv(c, 1, &node, x);
    return {x[0][0], x[0][1], x[0][2]};
}

int count(vis_Connect* c, int type)
{
    int n = 0;
    vis_ConnectNumber(c, type, &n);
    return n;
}

// One element can hold several values under the same type, so the count is asked for first and
// sizes the buffer. Callers compare the complete list, which also catches a value that is missing
// or doubled.
std::vector<int> elemValues(vis_Connect* c, int type, int e)
{
    int num = 1;
    vis_ConnectNumElemAssoc(c, type, e, &num);
    std::vector<int> v((size_t)num);
    vis_ConnectAllElemAssoc(c, type, e, &num, v.data());
    return v;
}

// The same two-step read for values on an edge (ent 2) or face (ent 3) of element e, with no as
// its number there. A place without a value reads back as a single 0, which the split tests rely
// on.
std::vector<int> entValues(vis_Connect* c, int type, int ent, int e, int no)
{
    int num = 1;
    vis_ConnectNumElemEntAssoc(c, type, ent, e, no, &num);
    std::vector<int> v((size_t)num);
    vis_ConnectAllElemEntAssoc(c, type, ent, e, no, &num, v.data());
    return v;
}

// Two nodes per direction give one hexahedron on 8 nodes. Nodes are numbered row by row through
// the grid, so the element lists them as 1, 2, 4, 3, 5, 6, 8, 7. The caller must end the returned
// mesh.
vis_Connect* unitHex()
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDemo(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 2, 2, 1.f);
    return c;
}

TEST(KitConnectMesh, AppendToCopyOffsetsNodesAndUserIds)
{
    vis_Connect* src = unitHex();
    vis_ConnectSetElemAssoc(src, 3, 1, 7);
    vis_ConnectAddElemAssoc(src, 3, 1, 8);
    vis_ConnectSetElemEntAssoc(src, 5, 3, 1, 2, 44);
    vis_ConnectSetNodeAssoc(src, 4, 3, 12);
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectCopy(c, src);
    // the same mesh is left alone
    vis_ConnectCopyAppend(c, c);
    EXPECT_EQ(count(c, SYS_NODE), 8);
    vis_ConnectCopyAppend(c, src);
    ASSERT_EQ(count(c, SYS_NODE), 16);
    ASSERT_EQ(count(c, SYS_ELEM), 2);
    // Appended nodes are shifted by the 8 already present: the source list 1, 2, 4, 3, 5, 6, 8, 7
    // becomes 9, 10, 12, 11, 13, 14, 16, 15.
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{9, 10, 12, 11, 13, 14, 16, 15}));
    for (int i = 9; i <= 16; i++)
    {
        int uid = 0;
        // In the source the user ids (type 10) equal the indices, so the append shifts them as
        // well and they go on matching the new indices.
        vis_ConnectNodeAssoc(c, 10, 1, &i, &uid);
        EXPECT_EQ(uid, i);
        EXPECT_EQ(xyz(c, i), xyz(src, i - 8));
    }
    int two = 2, uid = 0;
    vis_ConnectElemAssoc(c, 10, 1, &two, &uid);
    EXPECT_EQ(uid, 2);
    EXPECT_EQ(elemValues(c, 3, 2), (std::vector<int>{7, 8}));
    EXPECT_EQ(entValues(c, 5, 3, 2, 2), std::vector<int>{44});
    // Source node 3 carried the value 12 and is now node 3 + 8 = 11.
    int eleven = 11, cid = 0;
    vis_ConnectNodeAssoc(c, 4, 1, &eleven, &cid);
    EXPECT_EQ(cid, 12);
    vis_ConnectEnd(c);
    vis_ConnectEnd(src);
}

TEST(KitConnectMesh, CopyTakesPrecisionAndForeignUserIdsStay)
{
    vis_Connect* src = vis_ConnectBegin();
    vis_ConnectPre(src, 4);
    const double x[3] = {0.1, 0.2, 1e-12};
    vis_ConnectSetCoordsdv(src, 1, x);
    vis_ConnectSetNodeAssoc(src, 10, 1, 500);
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectCopy(c, src);
    int pre = 0;
    vis_ConnectGetPre(c, &pre);
    EXPECT_EQ(pre, 4);
    // The exact comparison is deliberate: 1e-12 passed through single precision would come back as
    // a slightly different double.
    EXPECT_EQ(xyz(c, 1)[2], 1e-12);
    // src's ids are not its indices: they go over unchanged
    vis_ConnectCopyAppend(c, src);
    int two = 2, uid = 0;
    vis_ConnectNodeAssoc(c, 10, 1, &two, &uid);
    // Both nodes now have user id 500; appending does not make foreign ids unique.
    EXPECT_EQ(uid, 500);
    vis_ConnectEnd(c);
    vis_ConnectEnd(src);
}

TEST(KitConnectMesh, ResolveNodeIds)
{
    vis_Connect* c = vis_ConnectBegin();
    for (int i = 1; i <= 4; i++)
    {
        const float x[3] = {(float)i, 0, 0};
        vis_ConnectSetCoords(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
    }
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
    // The connectivity is first entered as user ids and becomes indices only in
    // vis_ConnectResolveNodeIds, for example 103 to 3.
    const int ids[4] = {101, 102, 103, 104};
    vis_ConnectSetElemNode(c, 1, ids);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_LINE, 2, 0, 0);
    const int bad[2] = {104, 999};
    vis_ConnectSetElemNode(c, 2, bad);
    // Type 30 on an element holds a node id too, so it must be resolved together with the
    // connectivity: 103 becomes 3.
    vis_ConnectSetElemAssoc(c, 30, 2, 103);
    int elemid = -1, nodeid = -1;
    vis_ConnectResolveNodeIds(c, &elemid, &nodeid);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 3, 4}));
    // An id with no matching node stays as it was, while its neighbour in the same element is
    // still resolved. The two output arguments name the element and the id that failed.
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{4, 999}));
    EXPECT_EQ(elemid, 2);
    EXPECT_EQ(nodeid, 999);
    EXPECT_EQ(elemValues(c, 30, 2)[0], 3);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, DualOfTwoTriangles)
{
    vis_Connect* src = vis_ConnectBegin();
    const float p[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    for (int i = 0; i < 4; i++)
        vis_ConnectSetCoords(src, i + 1, p[i]);
    const int t1[3] = {1, 2, 3}, t2[3] = {1, 3, 4};
    vis_ConnectSetTopology(src, 1, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(src, 1, t1);
    vis_ConnectSetTopology(src, 2, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(src, 2, t2);
    vis_ConnectKernel(src, 0);
    vis_Connect* c = vis_ConnectBegin();
    // Each triangle turns into a node, and the edge 1-3 they share turns into a line between those
    // two nodes.
    vis_ConnectDual(c, src, nullptr);
    ASSERT_EQ(count(c, SYS_NODE), 2);
    ASSERT_EQ(count(c, SYS_ELEM), 1);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2}));
    // both right triangles have their circumcentre at the hypotenuse middle
    for (int n = 1; n <= 2; n++)
    {
        EXPECT_NEAR(xyz(c, n)[0], 1., 1e-6);
        EXPECT_NEAR(xyz(c, n)[1], 1., 1e-6);
    }
    // a group without the second triangle drops the line
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, SYS_ELEM, 0);
    // With only triangle 1 in the group the shared edge has one side left, so no line can be made.
    vis_GroupSetIndex(g, 1, 1);
    vis_Connect* d = vis_ConnectBegin();
    vis_ConnectDual(d, src, g);
    EXPECT_EQ(count(d, SYS_ELEM), 0);
    vis_GroupEnd(g);
    vis_ConnectEnd(d);
    vis_ConnectEnd(c);
    vis_ConnectEnd(src);
}

TEST(KitConnectMesh, DemoCountsCoordinatesAndRefusals)
{
    struct Case
    {
        int shape, numi, numj, numk, nodes, elems;
    };
    // Node counts are numi * numj * numk. A 3 x 3 x 3 grid has 8 cells, giving 8 hexahedra, 6 * 8
    // = 48 tetrahedra or 2 * 8 = 16 pentahedra. Lines on a 3 x 3 grid follow both directions: 3 *
    // 2 + 3 * 2 = 12.
    const Case cases[] = {
        {SYS_SHAPE_HEXAHEDRON, 3, 3, 3, 27, 8},   {SYS_SHAPE_TETRAHEDRON, 3, 3, 3, 27, 48},
        {SYS_SHAPE_PENTAHEDRON, 3, 3, 3, 27, 16}, {SYS_SHAPE_QUADRILATERAL, 3, 3, 1, 9, 4},
        {SYS_SHAPE_TRIANGLE, 3, 3, 1, 9, 8},      {SYS_SHAPE_LINE, 4, 1, 1, 4, 3},
        {SYS_SHAPE_LINE, 3, 3, 1, 9, 12},
    };
    for (const Case& k : cases)
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDemo(c, 1, k.shape, k.numi, k.numj, k.numk, 1.f);
        EXPECT_EQ(count(c, SYS_NODE), k.nodes) << k.shape;
        EXPECT_EQ(count(c, SYS_ELEM), k.elems) << k.shape;
        vis_ConnectEnd(c);
    }
    vis_Connect* c = vis_ConnectBegin();
    /* point elements: element e at node e in every place it has */
    vis_ConnectDemo(c, 1, SYS_SHAPE_POINT, 3, 2, 1, 1.f);
    ASSERT_EQ(count(c, SYS_ELEM), 6);
    for (int e = 1; e <= 6; e++)
        EXPECT_EQ(nodesOf(c, e), (std::vector<int>{e, e})) << e;
    vis_ConnectEnd(c);
    c = vis_ConnectBegin();
    vis_ConnectDemo(c, 1, SYS_SHAPE_HEXAHEDRON, 3, 3, 3, 1.f);
    EXPECT_EQ(xyz(c, 27), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(xyz(c, 2), (std::vector<double>{0.5, 0, 0}));
    // Rows are 3 nodes apart and layers 9. The first cell has 1, 2, 5, 4 at the bottom and the
    // same numbers plus 9 on top.
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 5, 4, 10, 11, 14, 13}));
    double vol = 0;
    vis_ConnectSizeElemdv(c, 4, 1, 0, &vol);
    // The cell edge is 0.5, so the volume is 0.125. The absolute value keeps the check independent
    // of the sign that the node order gives.
    EXPECT_NEAR(std::fabs(vol), 0.125, 1e-9);
    // first tetrahedron of the first cell: corners 0, 1, 2, 5
    vis_Connect* t = vis_ConnectBegin();
    vis_ConnectDemo(t, 1, SYS_SHAPE_TETRAHEDRON, 3, 3, 3, 1.f);
    // The first cell lists 1, 2, 5, 4, 10, 11, 14, 13; its positions 0, 1, 2 and 5 are nodes 1, 2,
    // 5 and 11.
    EXPECT_EQ(nodesOf(t, 1), (std::vector<int>{1, 2, 5, 11}));
    vis_ConnectEnd(t);

    ReportCapture cap;
    // Three separate grounds for refusal: a shape the demo does not build, a solid with a single
    // node in one direction and hence no cell, and an unknown type.
    vis_ConnectDemo(c, 1, SYS_SHAPE_PYRAMID, 3, 3, 3, 1.f);
    vis_ConnectDemo(c, 1, SYS_SHAPE_HEXAHEDRON, 1, 3, 3, 1.f);
    vis_ConnectDemo(c, 4, SYS_SHAPE_HEXAHEDRON, 3, 3, 3, 1.f);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].text, "shape= 5");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[1].text, "numi= 1, numj= 3, numk= 3");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[2].text, "type= 4");
    // refused calls leave the mesh as it was
    EXPECT_EQ(count(c, SYS_ELEM), 8);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, CylindricalDemoRadius)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDemo(c, 2, SYS_SHAPE_QUADRILATERAL, 4, 2, 1, 2.f);
    for (int i = 1; i <= 8; i++)
    {
        std::vector<double> x = xyz(c, i);
        // The cylinder's axis is y, so the radius is measured in x and z. Node 5 opens the second
        // row of four nodes, at height 2.
        EXPECT_NEAR(std::hypot(x[0], x[2]), 2.0, 1e-5);
    }
    EXPECT_NEAR(xyz(c, 5)[1], 2.0, 1e-6);
    vis_ConnectEnd(c);
}

// Two triangles of area 1 share the edge 1-2, which the second runs through as 2-1 so that both
// turn the same way. Node 5 lies at the middle of that edge and belongs to no element; it is there
// to be split in. The caller ends the mesh.
vis_Connect* twoTriangles()
{
    vis_Connect* c = vis_ConnectBegin();
    const float p[5][3] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, -1, 0}, {1, 0, 0}};
    for (int i = 0; i < 5; i++)
        vis_ConnectSetCoords(c, i + 1, p[i]);
    const int t1[3] = {1, 2, 3}, t2[3] = {2, 1, 4};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, t1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, t2);
    return c;
}

TEST(KitConnectMesh, SplitTriangleEdgeWithNeighbour)
{
    vis_Connect* c = twoTriangles();
    // Both sides of the shared edge get a value of their own, so the checks below can tell whether
    // a child took it from its own parent or from the neighbour.
    vis_ConnectSetElemEntAssoc(c, 3, 2, 1, 1, 71); // the shared edge, seen from 1
    vis_ConnectSetElemEntAssoc(c, 3, 2, 1, 2, 72);
    vis_ConnectSetElemEntAssoc(c, 3, 2, 2, 1, 81); // the shared edge, seen from 2
    vis_ConnectSetElemAssoc(c, 2, 1, 9);
    vis_ConnectKernel(c, 0);
    // The arguments after the mesh are the kind of place to split (2 edge, 3 face, 4 the element
    // itself), the element, the number of that edge or face, and the node to insert. Triangle 2
    // has to be divided too, or node 5 would hang on its undivided edge.
    vis_ConnectSplitElem(c, 2, 1, 1, 5);
    ASSERT_EQ(count(c, SYS_ELEM), 4);
    // The first child takes over the parent's index and the others are added at the end: triangle
    // 1 becomes 1 and 3, triangle 2 becomes 2 and 4.
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(nodesOf(c, 3), (std::vector<int>{3, 1, 5}));
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(nodesOf(c, 4), (std::vector<int>{4, 2, 5}));
    // child 1 (2, 3, N): edge 1 was edge 2, edge 3 is half of the split edge
    EXPECT_EQ(entValues(c, 3, 2, 1, 1), std::vector<int>{72});
    // Edge 2 of this child, 3-5, runs through the inside of the parent. It has no parent edge, so
    // nothing is inherited.
    EXPECT_EQ(entValues(c, 3, 2, 1, 2), std::vector<int>{0});
    EXPECT_EQ(entValues(c, 3, 2, 1, 3), std::vector<int>{71});
    // child 2 (3, 1, N): its edge 2 is the other half
    EXPECT_EQ(entValues(c, 3, 2, 3, 2), std::vector<int>{71});
    EXPECT_EQ(entValues(c, 3, 2, 2, 3), std::vector<int>{81});
    EXPECT_EQ(entValues(c, 3, 2, 4, 2), std::vector<int>{81});
    EXPECT_EQ(entValues(c, 3, 2, 2, 2), std::vector<int>{0});
    // A value on the whole element is copied to the added child as well.
    EXPECT_EQ(elemValues(c, 2, 3), std::vector<int>{9});
    double a = 0, total = 0;
    for (int e = 1; e <= 4; e++)
    {
        vis_ConnectSizeElemdv(c, 4, e, 0, &a);
        total += a;
    }
    // The four children must cover the two parents exactly, 1 + 1 = 2.
    EXPECT_NEAR(total, 2.0, 1e-9);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, SplitTetrahedronAtInteriorNode)
{
    vis_Connect* c = vis_ConnectBegin();
    const float p[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {.25f, .25f, .25f}};
    for (int i = 0; i < 5; i++)
        vis_ConnectSetCoords(c, i + 1, p[i]);
    const int t[4] = {1, 2, 3, 4};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TETRAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, t);
    for (int f = 1; f <= 4; f++)
        vis_ConnectSetElemEntAssoc(c, 3, 3, 1, f, 10 * f);
    // A split inside the element leaves its outer faces whole, so no neighbour is involved and the
    // kernel is not needed here. One child arises per face.
    vis_ConnectSplitElem(c, 4, 1, 0, 5);
    ASSERT_EQ(count(c, SYS_ELEM), 4);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(nodesOf(c, 3), (std::vector<int>{1, 4, 2, 5}));
    EXPECT_EQ(nodesOf(c, 4), (std::vector<int>{2, 4, 3, 5}));
    EXPECT_EQ(entValues(c, 3, 3, 1, 1), std::vector<int>{10});
    for (int f = 2; f <= 4; f++)
        EXPECT_EQ(entValues(c, 3, 3, 1, f), std::vector<int>{0}) << f;
    // each child's outer face is its face 1 and keeps its parent face
    EXPECT_EQ(entValues(c, 3, 3, 2, 1), std::vector<int>{30});
    // Children 2 and 3 lie on parent faces 3 and 2, not in face order: child 3 is (1, 4, 2, 5),
    // its outer face 1, 4, 2 is parent face 2, and the value is 10 * 2 = 20.
    EXPECT_EQ(entValues(c, 3, 3, 3, 1), std::vector<int>{20});
    EXPECT_EQ(entValues(c, 3, 3, 4, 1), std::vector<int>{40});
    double v = 0, total = 0;
    for (int e = 1; e <= 4; e++)
    {
        vis_ConnectSizeElemdv(c, 4, e, 0, &v);
        total += std::fabs(v);
    }
    EXPECT_NEAR(total, 1. / 6., 1e-9);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, SplitQuadraticLineAtQuarterPoints)
{
    vis_Connect* c = vis_ConnectBegin();
    // The line runs from x = 0 to 4 with its middle node 2 at x = 2. Node 4 sits on the same spot
    // and becomes the common end of both halves.
    const float p[4][3] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {2, 0, 0}};
    for (int i = 0; i < 4; i++)
        vis_ConnectSetCoords(c, i + 1, p[i]);
    const int l[3] = {1, 2, 3};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_LINE, 3, 0, 0);
    vis_ConnectSetElemNode(c, 1, l);
    vis_ConnectSplitElem(c, 2, 1, 1, 4);
    ASSERT_EQ(count(c, SYS_NODE), 5);
    // The old middle node is reused: it moves from x = 2 to x = 1 as the middle of the first half,
    // and a new node 5 at x = 3 serves the second. An edge split therefore changes coordinates of
    // existing nodes.
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{4, 5, 3}));
    EXPECT_NEAR(xyz(c, 2)[0], 1.0, 1e-6);
    EXPECT_NEAR(xyz(c, 5)[0], 3.0, 1e-6);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, SplitAndSizeRefusals)
{
    vis_Connect* c = unitHex();
    ReportCapture cap;
    // The three calls fail in turn on the shape (a hexahedron is no simplex), on element 2, which
    // does not exist, and on node 9 in a mesh of 8 nodes.
    vis_ConnectSplitElem(c, 4, 1, 0, 1);
    vis_ConnectSplitElem(c, 4, 2, 0, 1);
    vis_ConnectSplitElem(c, 4, 1, 0, 9);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].text, "Only serendipity simplex elements allowed, shape= 7");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[1].text, "id= 2");
    EXPECT_EQ(cap.reports()[2].text, "nid= 9");
    EXPECT_EQ(count(c, SYS_ELEM), 1);

    vis_Connect* q = vis_ConnectBegin();
    const float p[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; i++)
        vis_ConnectSetCoords(q, i + 1, p[i]);
    const int t[3] = {1, 2, 3};
    vis_ConnectSetTopology(q, 1, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(q, 1, t);
    double a = -1;
    // Kind 4 measures the element itself, here the area 0.5; kind 2 with number 2 measures its
    // second edge, from node 2 to node 3, of length sqrt(2).
    vis_ConnectSizeElemdv(q, 4, 1, 0, &a);
    EXPECT_DOUBLE_EQ(a, 0.5);
    vis_ConnectSizeElemdv(q, 2, 1, 2, &a);
    EXPECT_DOUBLE_EQ(a, std::sqrt(2.));
    // A 3 for the nodes along an edge makes this triangle quadratic, which the size query refuses.
    vis_ConnectSetTopology(q, 2, SYS_SHAPE_TRIANGLE, 3, 0, 0);
    cap.clear();
    vis_ConnectSizeElemdv(q, 4, 2, 0, &a);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Only linear elements allowed, shape= 2");
    vis_ConnectEnd(q);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, SubsetRenumbersAndCarriesValues)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDemo(c, 1, SYS_SHAPE_LINE, 6, 1, 1, 5.f);
    vis_ConnectSetElemAssoc(c, 3, 2, 21);
    vis_ConnectAddElemAssoc(c, 3, 2, 22);
    vis_ConnectSetNodeAssoc(c, 4, 6, 66);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 5, SYS_ELEM, 0);
    // Elements 2 and 5 use nodes 2, 3 and 5, 6. Nodes 1 and 4 are left out, and the rest are
    // packed to 1 to 4 in their old order.
    vis_GroupSetIndex(g, 2, 1);
    vis_GroupSetIndex(g, 5, 1);
    vis_Connect* d = vis_ConnectBegin();
    vis_IdTran* tran = vis_IdTranBegin();
    vis_ConnectSubset(c, g, d, tran);
    ASSERT_EQ(count(d, SYS_ELEM), 2);
    ASSERT_EQ(count(d, SYS_NODE), 4);
    EXPECT_EQ(nodesOf(d, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(nodesOf(d, 2), (std::vector<int>{3, 4}));
    const int want[4] = {2, 3, 5, 6};
    for (int k = 1; k <= 4; k++)
    {
        int id = 0;
        // The translation leads from new to old: position 3 holds node 5 of the source mesh.
        vis_IdTranGetId(tran, k, &id);
        EXPECT_EQ(id, want[k - 1]);
        EXPECT_EQ(xyz(d, k), xyz(c, want[k - 1]));
    }
    EXPECT_EQ(elemValues(d, 3, 1).size(), 2u);
    int four = 4, cid = 0;
    vis_ConnectNodeAssoc(d, 4, 1, &four, &cid);
    EXPECT_EQ(cid, 66);

    ReportCapture cap;
    // The refused calls reuse d, which already holds the earlier subset, so a call that cleared
    // the target before checking its arguments would show up in the count below.
    vis_ConnectSubset(c, g, d, nullptr);
    vis_Group* nodes = vis_GroupBegin();
    vis_GroupDef(nodes, 6, SYS_NODE, 0);
    vis_ConnectSubset(c, nodes, d, tran);
    vis_ConnectSubset(c, nullptr, d, tran);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports()[1].text, "Invalid group type or subtype");
    EXPECT_EQ(cap.reports()[2].text, "NULL group detected");
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_NULLOBJECT);
    // the refusals left the earlier subset alone
    EXPECT_EQ(count(d, SYS_ELEM), 2);
    vis_GroupEnd(nodes);
    vis_GroupEnd(g);
    vis_IdTranEnd(tran);
    vis_ConnectEnd(d);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, CopyElemAssocAndTransfer)
{
    vis_Connect* c = unitHex();
    for (int j = 1; j <= 12; j++)
        vis_ConnectSetElemEntAssoc(c, 6, 2, 1, j, 100 + j);
    vis_ConnectSetElemAssoc(c, 3, 1, 5);
    // Element 2 does not exist before this call; it receives both the topology and the values.
    // Without the two optional arguments, edge value 6 arrives as 106 while 7 does not come over.
    vis_ConnectCopyElemAssoc(c, 1, 2, nullptr, nullptr);
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, 2, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, SYS_SHAPE_HEXAHEDRON);
    EXPECT_EQ(entValues(c, 6, 2, 2, 6), std::vector<int>{106});
    EXPECT_EQ(entValues(c, 6, 2, 2, 7), std::vector<int>{0});
    EXPECT_EQ(elemValues(c, 3, 2), std::vector<int>{5});

    vis_Connect* d = vis_ConnectBegin();
    // The target mesh says which element association types are transferred; here that is type 3
    // alone.
    d->numtranselem = 1;
    d->transelem[0] = 3;
    vis_ConnectSetTopology(d, 4, SYS_SHAPE_LINE, 2, 0, 0);
    vis_ConnectSetElemAssoc(d, 3, 4, 9);
    // Element 4 already has the value 9 and gains 5 from element 1. Element 2 of the source holds
    // 5 as well, and the second call must not add it again.
    vis_ConnectTransferElemAssoc(d, 4, c, 1, c->workvec);
    vis_ConnectTransferElemAssoc(d, 4, c, 2, c->workvec);
    // unique values join the first; the user id is the element's own number
    EXPECT_EQ(elemValues(d, 3, 4), (std::vector<int>{9, 5}));
    int four = 4, uid = 0;
    vis_ConnectElemAssoc(d, 10, 1, &four, &uid);
    EXPECT_EQ(uid, 4);
    vis_ConnectEnd(d);
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, SplitTetrahedraOnASharedFaceStaysConforming)
{
    vis_Connect* c = vis_ConnectBegin();
    const float p[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {.3f, .3f, 0}};
    for (int i = 0; i < 6; i++)
        vis_ConnectSetCoords(c, i + 1, p[i]);
    // The tetrahedra share the face 1, 2, 3 in the plane z = 0, with node 4 above and node 5
    // below. Node 6 lies in that face.
    const int a[4] = {1, 2, 3, 4}, b[4] = {1, 3, 2, 5};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TETRAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, a);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TETRAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, b);
    vis_ConnectSetElemEntAssoc(c, 3, 3, 1, 2, 12);
    vis_ConnectKernel(c, 0);
    // The shared face is face 1 of element 1. Each of the two tetrahedra is cut into three around
    // node 6, hence six elements, and both sides end up with the same division of the face.
    vis_ConnectSplitElem(c, 3, 1, 1, 6);
    ASSERT_EQ(count(c, SYS_ELEM), 6);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{1, 2, 5, 6}));
    EXPECT_EQ(nodesOf(c, 6), (std::vector<int>{2, 3, 5, 6}));
    double v = 0, top = 0, bottom = 0;
    for (int e = 1; e <= 6; e++)
    {
        vis_ConnectSizeElemdv(c, 4, e, 0, &v);
        std::vector<int> n = nodesOf(c, e);
        // Node 4 is the apex of the upper tetrahedron, so its presence tells which parent a child
        // came from. Each side must add up to its parent's volume of 1/6 by itself.
        bool up = std::find(n.begin(), n.end(), 4) != n.end();
        (up ? top : bottom) += std::fabs(v);
        // every child has the new node
        EXPECT_NE(std::find(n.begin(), n.end(), 6), n.end()) << e;
    }
    EXPECT_NEAR(top, 1. / 6., 1e-7);
    EXPECT_NEAR(bottom, 1. / 6., 1e-7);
    // the child on parent face 2 (1, 4, 2) keeps its values there
    std::vector<int> n2 = nodesOf(c, 3);
    EXPECT_EQ(n2, (std::vector<int>{2, 1, 4, 6}));
    EXPECT_EQ(entValues(c, 3, 3, 3, 1), std::vector<int>{12});
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, SplitQuadraticTriangleInside)
{
    vis_Connect* c = vis_ConnectBegin();
    const float p[7][3] = {{0, 0, 0},
                           {1, 0, 0},
                           {0, 1, 0},
                           {.5f, 0, 0},
                           {.5f, .5f, 0},
                           {0, .5f, 0},
                           {1.f / 3, 1.f / 3, 0}};
    for (int i = 0; i < 7; i++)
        vis_ConnectSetCoords(c, i + 1, p[i]);
    const int t[6] = {1, 2, 3, 4, 5, 6};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 3, 0, 0);
    vis_ConnectSetElemNode(c, 1, t);
    // Three nodes are added, each halfway between node 7 and a corner. For corner 2 that is ((1 +
    // 1/3) / 2, (1/3) / 2) = (2/3, 1/6).
    vis_ConnectSplitElem(c, 4, 1, 0, 7);
    ASSERT_EQ(count(c, SYS_NODE), 10);
    ASSERT_EQ(count(c, SYS_ELEM), 3);
    const double want[3][2] = {{1. / 6, 1. / 6}, {2. / 3, 1. / 6}, {1. / 6, 2. / 3}};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_NEAR(xyz(c, 8 + k)[0], want[k][0], 1e-6) << k;
        EXPECT_NEAR(xyz(c, 8 + k)[1], want[k][1], 1e-6) << k;
    }
    // Corners come first, then the middles of edges 1-2, 2-7 and 7-1. Nodes 8, 9 and 10 are each
    // used by two children; duplicates there would open the mesh along the inner edges.
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 7, 4, 9, 8}));
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{2, 3, 7, 5, 10, 9}));
    EXPECT_EQ(nodesOf(c, 3), (std::vector<int>{3, 1, 7, 6, 8, 10}));
    vis_ConnectEnd(c);
}

TEST(KitConnectMesh, SplitQuadraticTrianglesOnASharedEdge)
{
    vis_Connect* c = vis_ConnectBegin();
    const float p[10][3] = {{0, 0, 0},   {2, 0, 0},  {1, 2, 0},    {1, 0, 0},     {1.5f, 1, 0},
                            {.5f, 1, 0}, {1, -2, 0}, {.5f, -1, 0}, {1.5f, -1, 0}, {1, 0, 0}};
    for (int i = 0; i < 10; i++)
        vis_ConnectSetCoords(c, i + 1, p[i]);
    // Both triangles name node 4 as the middle of their common edge. Node 10 lies on the same
    // point and becomes a corner of all the children.
    const int t1[6] = {1, 2, 3, 4, 5, 6}, t2[6] = {2, 1, 7, 4, 8, 9};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 3, 0, 0);
    vis_ConnectSetElemNode(c, 1, t1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 3, 0, 0);
    vis_ConnectSetElemNode(c, 2, t2);
    vis_ConnectKernel(c, 0);
    vis_ConnectSplitElem(c, 2, 1, 1, 10);
    ASSERT_EQ(count(c, SYS_ELEM), 4);
    // Three nodes join the ten: a second quarter point on the split edge, and one middle on the
    // inner edge of each triangle.
    ASSERT_EQ(count(c, SYS_NODE), 13);
    // the old middle moves to the quarter point by node 1, a new one by node 2
    EXPECT_NEAR(xyz(c, 4)[0], 0.5, 1e-6);
    EXPECT_NEAR(xyz(c, 11)[0], 1.5, 1e-6);
    // the neighbour goes first; the node towards its far corner is shared
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{1, 7, 10, 8, 12, 4}));
    // Added child 3 belongs to the neighbour here and child 4 to element 1. Nodes 4 and 11 appear
    // on both sides of the split edge, which keeps the two triangles connected.
    EXPECT_EQ(nodesOf(c, 3), (std::vector<int>{7, 2, 10, 9, 11, 12}));
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{2, 3, 10, 5, 13, 11}));
    EXPECT_EQ(nodesOf(c, 4), (std::vector<int>{3, 1, 10, 6, 4, 13}));
    EXPECT_NEAR(xyz(c, 12)[1], -1., 1e-6);
    EXPECT_NEAR(xyz(c, 13)[1], 1., 1e-6);
    vis_ConnectEnd(c);
}
// A quadratic tetrahedron split on a face numbers the midpoints between the
// new node and the face's corners first, in the face's order, then the one
// to the corner opposite the face.
TEST(KitConnectMesh, SplitQuadraticTetrahedronOnAFaceNumbersFaceCornersFirst)
{
    vis_Connect* c = vis_ConnectBegin();
    const double corner[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Lists the corner pairs whose middles become nodes 5 to 10, in the order the quadratic
    // tetrahedron expects them.
    const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    for (int i = 0; i < 4; i++)
        vis_ConnectSetCoordsdv(c, i + 1, corner[i]);
    for (int e = 0; e < 6; e++)
    {
        double m[3];
        for (int d = 0; d < 3; d++)
            m[d] = 0.5 * (corner[edge[e][0]][d] + corner[edge[e][1]][d]);
        vis_ConnectSetCoordsdv(c, 5 + e, m);
    }
    const double n[3] = {1. / 3, 1. / 3, 0}; // face 1's centre
    vis_ConnectSetCoordsdv(c, 11, n);
    const int tet[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TETRAHEDRON, 3, 0, 0);
    vis_ConnectSetElemNode(c, 1, tet);
    vis_ConnectKernel(c, 0);
    vis_ConnectSplitElem(c, 3, 1, 1, 11);
    EXPECT_EQ(vis_ConnectError(c), 0);
    // A face without a neighbour gives three children, one for each edge of the face.
    ASSERT_EQ(count(c, SYS_ELEM), 3);
    // The 11 given nodes grow by four, one between the new node and each corner. The loop below
    // fixes their order, which the counts alone would not show.
    ASSERT_EQ(count(c, SYS_NODE), 15);
    for (int k = 0; k < 4; k++) // nodes 12..15 halfway from the new node to corners 1..4
        for (int d = 0; d < 3; d++)
            EXPECT_NEAR(xyz(c, 12 + k)[d], 0.5 * (n[d] + corner[k][d]), 1e-6) << k << " " << d;
    vis_ConnectEnd(c);
}
} // namespace test_connect_mesh
