/*
 * Checks how nodes and elements of small meshes are selected into vis_Group objects by
 * vis_ConnectNodeGroup and vis_ConnectElemGroup, and how the parameters steering those selections
 * are stored or refused. A test builds a mesh in the Mesh fixture, sets parameters by number, runs
 * an operation by number with a source group or null, and compares the members of the destination
 * with a list worked out by hand. Parameters and the last error stay on the vis_Connect between
 * calls, and a destination keeps what earlier calls put in it, so the order of calls matters.
 * Operations that count the elements at a node need m.kernel() first. ReportCapture gathers the
 * reports of refused calls.
 */
#include "kit/kit_test_util.h"
#include "kit/mesh/mesh_group_fixtures.h"
#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_connect_group
{
using kittest::ReportCapture;
using meshfix::members;
using meshfix::Mesh;

// Fields of vis_Connect are read directly here, so the test depends on their names as well as on
// the setters.
TEST(KitConnectGroupParam, SettersStoreAndRefuseKeepingOldValue)
{
    Mesh m;
    meshfix::stackedHexes(m, 2);
    vis_Connect* c = m.c;
    EXPECT_FLOAT_EQ(c->featangle, 30.0f);
    // The default is the rounded 0.866, not the cosine of 30 degrees (0.8660254); the two differ
    // by more than EXPECT_FLOAT_EQ allows.
    EXPECT_FLOAT_EQ(c->featcos, 0.866f);
    // Parameter 0 is an angle in degrees whose cosine is stored beside it: 45 gives 0.70710678.
    // The margin of 1e-7 leaves room for about one step of a float of that size.
    vis_ConnectSetGroupParamf(c, 0, 45.0f);
    EXPECT_NEAR(c->featcos, 0.70710678f, 1e-7);
    vis_ConnectSetGroupParamf(c, 16, 0.5f);
    EXPECT_FLOAT_EQ(c->tolerance, 0.5f);

    ReportCapture rep;
    // One refused call: the parameter number, the value offered, the error expected and the exact
    // text of the report.
    struct Case
    {
        int type, value, code;
        const char* text;
    };
    // Numbers outside a range give SYS_ERROR_VALUE, while a value outside a fixed set of choices,
    // or an unknown parameter number as in the last row, gives SYS_ERROR_ENUM. The row {11, 2}
    // relies on the stride still being 1: the row {10, 0} before it was refused, and an offset may
    // not exceed the stride. The row {24, 13} is one past the 12 nodes of the mesh.
    const Case refused[] = {
        {1, 45, SYS_ERROR_ENUM, "iparam= 45"},   {1, -1, SYS_ERROR_ENUM, "iparam= -1"},
        {5, 10, SYS_ERROR_ENUM, "iparam= 10"},   {6, 4, SYS_ERROR_VALUE, "iparam= 4"},
        {10, 0, SYS_ERROR_VALUE, "iparam= 0"},   {11, 2, SYS_ERROR_VALUE, "iparam= 2"},
        {14, -1, SYS_ERROR_VALUE, "iparam= -1"}, {24, 13, SYS_ERROR_VALUE, "iparam= 13"},
        {28, 3, SYS_ERROR_VALUE, "iparam= 3"},   {29, -2, SYS_ERROR_VALUE, "iparam= -2"},
        {30, -1, SYS_ERROR_VALUE, "iparam= -1"}, {3, 1, SYS_ERROR_ENUM, "type= 3"},
    };
    for (const Case& k : refused)
    {
        rep.clear();
        vis_ConnectSetGroupParami(c, k.type, k.value);
        // Clearing before the call makes this mean exactly one report per refusal. It is an ASSERT
        // because the next lines index the first report, which must exist.
        ASSERT_EQ(rep.reports().size(), 1u) << k.type;
        EXPECT_EQ(rep.reports()[0].code, k.code) << k.type;
        EXPECT_EQ(rep.reports()[0].text, k.text) << k.type;
        EXPECT_EQ(vis_ConnectError(c), k.code);
    }
    // the refusals left the defaults
    EXPECT_EQ(c->gassoctype, 0);
    EXPECT_EQ(c->gstride, 1);
    EXPECT_EQ(c->goffset, 1);
    EXPECT_EQ(c->gseednode, 0);
    // the offset is checked against the stride in force
    vis_ConnectSetGroupParami(c, 10, 3);
    // The stride has to be raised first. With the stride at 1 even an offset of 2 was refused
    // above; with 3 in force, 3 is the largest offset accepted.
    vis_ConnectSetGroupParami(c, 11, 3);
    EXPECT_EQ(c->goffset, 3);
    // 12 is the last node of the mesh and so the upper end of the accepted range.
    vis_ConnectSetGroupParami(c, 24, 12);
    EXPECT_EQ(c->gseednode, 12);

    // A parameter number belongs to a particular setter. Numbers 1 and 4 are accepted by
    // vis_ConnectSetGroupParami in other tests here, but the float setters refuse them, and the
    // text then names the type instead of the value.
    rep.clear();
    vis_ConnectSetGroupParamf(c, 1, 1.0f);
    vis_ConnectSetGroupParamfv(c, 4, c->gbox);
    vis_ConnectSetGroupObject(c, 26, nullptr);
    ASSERT_EQ(rep.reports().size(), 3u);
    for (const auto& r : rep.reports())
        EXPECT_EQ(r.code, SYS_ERROR_ENUM);
    EXPECT_EQ(rep.reports()[0].text, "type= 1");
    EXPECT_EQ(rep.reports()[1].text, "type= 4");
    EXPECT_EQ(rep.reports()[2].text, "type= 26");
}

TEST(KitConnectGroupParam, DefSizesDoNotResetParameters)
{
    Mesh m;
    meshfix::stackedHexes(m, 2);
    // Both values must be set before vis_ConnectDef, since the point is that defining the sizes
    // again leaves them alone.
    vis_ConnectSetGroupParami(m.c, 14, 5);
    vis_ConnectSetGroupParamf(m.c, 21, 2.5f);
    vis_ConnectDef(m.c, 3, 1);
    EXPECT_EQ(m.c->gcount, 5);
    EXPECT_FLOAT_EQ(m.c->gcellsize, 2.5f);
}

TEST(KitConnectNodeGroup, StrideOffsetAndAccumulation)
{
    Mesh m;
    meshfix::stackedHexes(m, 2); // 12 nodes
    vis_Group* dst = m.group(SYS_NODE, 0);
    vis_ConnectSetGroupParami(m.c, 10, 3);
    vis_ConnectSetGroupParami(m.c, 11, 2);
    // Picks the nodes offset + k * stride: with offset 2 and stride 3 among 12 nodes that is 2, 5,
    // 8 and 11.
    vis_ConnectNodeGroup(m.c, 9, nullptr, dst);
    EXPECT_EQ(members(dst), (std::vector<int>{2, 5, 8, 11}));
    vis_ConnectSetGroupParami(m.c, 11, 1);
    // The same destination is passed again without clearing. The offset 1 selects 1, 4, 7 and 10,
    // and the four nodes of the call before remain, which gives eight members.
    vis_ConnectNodeGroup(m.c, 9, nullptr, dst);
    EXPECT_EQ(members(dst), (std::vector<int>{1, 2, 4, 5, 7, 8, 10, 11}));
}

TEST(KitConnectNodeGroup, AssociationAnyValueBoxAndCounts)
{
    Mesh m;
    meshfix::stackedHexes(m, 2);
    vis_ConnectSetNodeAssoc(m.c, 5, 3, 9);
    vis_ConnectAddNodeAssoc(m.c, 5, 3, 7);
    vis_ConnectSetNodeAssoc(m.c, 5, 4, 7);
    // Parameter 1 names the association type to look in and parameter 2 the value to look for.
    // Node 3 holds 9 and then 7 under type 5, so it matches 7 only if the values after its first
    // are searched too.
    vis_ConnectSetGroupParami(m.c, 1, 5);
    vis_ConnectSetGroupParami(m.c, 2, 7);
    vis_Group* a = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 4, nullptr, a);
    EXPECT_EQ(members(a), (std::vector<int>{3, 4})); // node 3 by its second value
    vis_Group* nz = m.group(SYS_NODE, 0);
    // Operation 29 looks for a non-zero value under the association type still in force, so type 5
    // need not be set again.
    vis_ConnectNodeGroup(m.c, 29, nullptr, nz);
    EXPECT_EQ(members(nz), (std::vector<int>{3, 4}));

    // the default box holds the lower layer and the z = 1 layer
    vis_Group* box = m.group(SYS_NODE, 0);
    // The nodes at z = 1 lie on a face of the default box and are selected, so the bounds count as
    // inside; the layer at z = 2 is out.
    vis_ConnectNodeGroup(m.c, 7, nullptr, box);
    EXPECT_EQ(members(box), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    ReportCapture rep;
    vis_Group* one = m.group(SYS_NODE, 0);
    // Counting elements at a node needs the kernel. Without it the call must report, set the error
    // and leave the destination empty, which lets the same group be used again below.
    vis_ConnectNodeGroup(m.c, 1, nullptr, one);
    ASSERT_EQ(rep.reports().size(), 1u);
    EXPECT_EQ(rep.reports()[0].text, "ConnectKernel not called");
    EXPECT_EQ(vis_ConnectError(m.c), SYS_ERROR_OPERATION);
    EXPECT_TRUE(members(one).empty());
    vis_Group* all = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 0, nullptr, all); // needs no kernel
    EXPECT_EQ(members(all).size(), 12u);

    m.kernel();
    // The middle layer, nodes 5 to 8, belongs to both hexahedra and drops out; the bottom and top
    // layers are each used by one element.
    vis_ConnectNodeGroup(m.c, 1, nullptr, one);
    EXPECT_EQ(members(one), (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12}));
    vis_Group* two = m.group(SYS_NODE, 0);
    vis_ConnectSetGroupParami(m.c, 14, 2);
    // Operation 13 is the general form of the count: it takes the nodes lying in exactly as many
    // elements as parameter 14 says, here 2.
    vis_ConnectNodeGroup(m.c, 13, nullptr, two);
    EXPECT_EQ(members(two), (std::vector<int>{5, 6, 7, 8}));
    // restricted to element 2: its nodes belong to exactly one source element
    vis_Group* src = m.group(SYS_ELEM, 0);
    vis_GroupSetIndex(src, 2, 1);
    vis_Group* ones = m.group(SYS_NODE, 0);
    // Only source elements are counted. Nodes 5 to 8 lie in two elements of the mesh but in one of
    // the source, so they now qualify, while nodes 1 to 4 lie in none.
    vis_ConnectNodeGroup(m.c, 1, src, ones);
    EXPECT_EQ(members(ones), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(KitConnectNodeGroup, FaceAndEdgeSources)
{
    Mesh m;
    meshfix::stackedHexes(m, 1);
    m.kernel();
    // The last argument selects what the flags stand for: 0 for whole elements, 2 for their edges
    // and 3 for their faces. A flag is then addressed by element number and the edge or face
    // number within it.
    vis_Group* faces = m.group(SYS_ELEM, 3);
    vis_GroupSetEntFlag(faces, 1, 1, 1);
    vis_GroupSetEntFlag(faces, 1, 3, 1);
    vis_Group* on = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 0, faces, on);
    // Two quadrilaterals with a common edge have 4 + 4 - 2 = 6 distinct nodes. Taking away the two
    // nodes that lie on both faces leaves the 4 expected from operation 1 below.
    EXPECT_EQ(members(on).size(), 6u); // two faces sharing an edge
    vis_Group* once = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 1, faces, once);
    EXPECT_EQ(members(once).size(), 4u); // the shared edge's ends lie on both
    vis_Group* none = m.group(SYS_NODE, 0);
    // Both calls write to one group, so a node selected by either would fail the check that
    // follows.
    vis_ConnectNodeGroup(m.c, 3, faces, none);
    vis_ConnectNodeGroup(m.c, 13, faces, none);
    EXPECT_TRUE(members(none).empty());

    // two flagged edges of the hexahedron meeting at node 1 at a right angle
    vis_Group* edges = m.group(SYS_ELEM, 2);
    vis_GroupSetEntFlag(edges, 1, 1, 1); // 1-2
    vis_GroupSetEntFlag(edges, 1, 4, 1); // 4-1
    vis_Group* corners = m.group(SYS_NODE, 0);
    // Operation 3 finds the nodes where a chain of flagged edges ends or turns by more than the
    // feature angle. The turn at node 1 is 90 degrees against the default of 30, so it is named
    // along with the ends 2 and 4.
    vis_ConnectNodeGroup(m.c, 3, edges, corners);
    EXPECT_EQ(members(corners), (std::vector<int>{1, 2, 4})); // a turn and two chain ends
    // Now the turn of 90 degrees is below the limit, so node 1 is no longer a corner; chain ends
    // do not depend on the angle.
    vis_ConnectSetGroupParamf(m.c, 0, 95.0f);
    vis_Group* ends = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 3, edges, ends);
    EXPECT_EQ(members(ends), (std::vector<int>{2, 4}));
}

TEST(KitConnectNodeGroup, EdgeCornersOppositeSenses)
{
    // a straight chain of two lines both running away from node 2
    Mesh m;
    m.define({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2);
    m.elem(1, SYS_SHAPE_LINE, {2, 1});
    m.elem(2, SYS_SHAPE_LINE, {2, 3});
    m.kernel();
    vis_Group* edges = m.group(SYS_ELEM, 2);
    vis_GroupSetEntFlag(edges, 1, 1, 1);
    vis_GroupSetEntFlag(edges, 2, 1, 1);
    vis_Group* a = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 3, edges, a);
    EXPECT_EQ(members(a), (std::vector<int>{1, 3}));
    // Parameter 4 set to 1 makes the sense of each edge count. Running from node 2 the edges point
    // along (-1, 0, 0) and (1, 0, 0), which are opposite, so node 2 is taken as a turn although
    // the chain is geometrically straight.
    vis_ConnectSetGroupParami(m.c, 4, 1);
    vis_Group* b = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 3, edges, b);
    EXPECT_EQ(members(b), (std::vector<int>{1, 2, 3}));
}

TEST(KitConnectElemGroup, TablesOfSelections)
{
    Mesh m;
    // two hexahedra, a quadrilateral on the top of the first and a line
    vis_ConnectDef(m.c, 12, 4);
    const double base[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int layer = 0; layer < 3; layer++)
        for (int i = 0; i < 4; i++)
        {
            double x[3] = {base[i][0], base[i][1], (double)layer};
            vis_ConnectSetCoordsdv(m.c, 4 * layer + i + 1, x);
        }
    m.elem(1, SYS_SHAPE_HEXAHEDRON, {1, 2, 3, 4, 5, 6, 7, 8});
    m.elem(2, SYS_SHAPE_HEXAHEDRON, {5, 6, 7, 8, 9, 10, 11, 12});
    m.elem(3, SYS_SHAPE_QUADRILATERAL, {5, 6, 7, 8});
    m.elem(4, SYS_SHAPE_LINE, {9, 10});
    vis_ConnectSetElemAssoc(m.c, 2, 2, 4);
    vis_ConnectSetElemAssoc(m.c, 2, 3, 5);
    // The value 4 comes second on element 3. Were the later values searched, as they are for
    // nodes, operation 4 below would give {2, 3} instead of {2}.
    vis_ConnectAddElemAssoc(m.c, 2, 3, 4);
    // One selection: the operation, the parameter to set beforehand with its value, and the
    // elements expected. A type of 0 means that no parameter is set.
    struct Case
    {
        int oper, type, value;
        std::vector<int> want;
    };
    // In the centroid row, element 1 has its centroid at z = 0.5 and element 3 at z = 1, on the
    // face of the box; element 2 at 1.5 and the line at 2 are outside.
    const Case cases[] = {
        {4, 2, 4, {2}},      // element values: the first only
        {5, 5, 3, {3}},      // shape
        {6, 6, 3, {1, 2}},   // dimension
        {6, 6, 1, {4}},      //
        {7, 0, 0, {1, 3}},   // centroid in the unit box, faces included
        {15, 14, 8, {1, 2}}, // eight nodes
        {29, 1, 2, {2, 3}},  // non-zero first value
    };
    for (const Case& k : cases)
    {
        vis_Group* dst = m.group(SYS_ELEM, 0);
        // These two operations need parameters 1 and 2, so the type column is not read for them.
        // Both end up with association type 2. For operation 29 the value searched is also 2,
        // which no element holds, so a match shows that only being non-zero counts.
        if (k.oper == 4 || k.oper == 29)
        {
            vis_ConnectSetGroupParami(m.c, 1, k.oper == 4 ? 2 : k.value);
            vis_ConnectSetGroupParami(m.c, 2, k.value);
        }
        else if (k.type)
            vis_ConnectSetGroupParami(m.c, k.type, k.value);
        vis_ConnectElemGroup(m.c, k.oper, nullptr, dst);
        EXPECT_EQ(members(dst), k.want) << k.oper;
    }
    vis_ConnectSetGroupParami(m.c, 10, 2);
    vis_ConnectSetGroupParami(m.c, 11, 2);
    vis_Group* strided = m.group(SYS_ELEM, 0);
    vis_ConnectElemGroup(m.c, 9, nullptr, strided);
    EXPECT_EQ(members(strided), (std::vector<int>{2, 4}));
    // nodes 1..8 as source: elements wholly inside
    vis_Group* nodes = m.group(SYS_NODE, 0);
    for (int i = 1; i <= 8; i++)
        vis_GroupSetIndex(nodes, i, 1);
    vis_Group* inside = m.group(SYS_ELEM, 0);
    // Operation 12 asks for every node of an element to be in the source. Element 2 has only its
    // lower four nodes there and the line has none.
    vis_ConnectElemGroup(m.c, 12, nodes, inside);
    EXPECT_EQ(members(inside), (std::vector<int>{1, 3}));
    vis_Group* four = m.group(SYS_ELEM, 0);
    vis_ConnectSetGroupParami(m.c, 14, 4);
    // With a node group as source the count is of an element's nodes inside that group, and it
    // must be equal, not just reached: element 2 has four of its eight nodes there and is taken,
    // while element 1 has eight and is not.
    vis_ConnectElemGroup(m.c, 15, nodes, four);
    EXPECT_EQ(members(four), (std::vector<int>{2, 3}));
}

TEST(KitConnectElemGroup, RefusedSourcesAndDestinations)
{
    Mesh m;
    meshfix::stackedHexes(m, 2);
    ReportCapture rep;
    vis_Group* dst = m.group(SYS_ELEM, 0);
    vis_Group* nodes = m.group(SYS_NODE, 0);
    // A group sized for 3 elements while the mesh has 2. It is made outside the Mesh fixture, so
    // this test ends it itself.
    vis_Group* wrong = vis_GroupBegin();
    vis_GroupDef(wrong, 3, SYS_ELEM, 0);
    vis_Group* faces = m.group(SYS_ELEM, 3);
    struct Case
    {
        int oper;
        vis_Group* src;
        vis_Group* dst;
        int code;
        const char* text;
    };
    // Operation 5 refuses a node group as source, and operation 12 refuses an element group
    // because it needs nodes. A bad source is reported with an empty text, a bad destination by
    // the words "Destination Group"; a null destination has an error code of its own, whereas a
    // null source is allowed.
    const Case cases[] = {
        {8, nullptr, dst, SYS_ERROR_ENUM, "oper= 8"},
        {5, nodes, dst, SYS_ERROR_VALUE, ""},
        {12, dst, dst, SYS_ERROR_VALUE, ""},
        {5, wrong, dst, SYS_ERROR_VALUE, ""},
        {5, nullptr, nullptr, SYS_ERROR_NULLOBJECT, "Destination Group"},
        {5, nullptr, wrong, SYS_ERROR_VALUE, "Destination Group"},
        {5, nullptr, faces, SYS_ERROR_VALUE, "Destination Group"},
    };
    for (const Case& k : cases)
    {
        rep.clear();
        vis_ConnectElemGroup(m.c, k.oper, k.src, k.dst);
        ASSERT_EQ(rep.reports().size(), 1u) << k.oper;
        EXPECT_EQ(rep.reports()[0].name, "vis_ConnectElemGroup");
        EXPECT_EQ(rep.reports()[0].code, k.code);
        EXPECT_EQ(rep.reports()[0].text, k.text);
        EXPECT_EQ(vis_ConnectError(m.c), k.code);
    }
    EXPECT_TRUE(members(dst).empty());
    rep.clear();
    // The rules for sources hold for node selection as well: matching node values refuses an
    // element group, and collecting the nodes of elements refuses a node group.
    vis_ConnectNodeGroup(m.c, 4, dst, nodes);
    vis_ConnectNodeGroup(m.c, 0, nodes, nodes);
    ASSERT_EQ(rep.reports().size(), 2u);
    EXPECT_EQ(rep.reports()[1].code, SYS_ERROR_VALUE);
    EXPECT_EQ(rep.reports()[1].text, "");
    vis_GroupEnd(wrong);
}

TEST(KitConnectElemGroup, ElementSourceOfAnyChildType)
{
    Mesh m;
    meshfix::stackedHexes(m, 3);
    vis_Group* faces = m.group(SYS_ELEM, 3);
    // One flagged face is enough to make its element a source. All three elements are hexahedra,
    // so the result {2} shows that the source restricts the selection.
    vis_GroupSetEntFlag(faces, 2, 4, 1);
    vis_Group* dst = m.group(SYS_ELEM, 0);
    vis_ConnectSetGroupParami(m.c, 5, SYS_SHAPE_HEXAHEDRON);
    vis_ConnectElemGroup(m.c, 5, faces, dst);
    EXPECT_EQ(members(dst), (std::vector<int>{2}));
}

// points of the thinning tests in a 2 x 1 x 1 box of unit cells
void thinMesh(Mesh& m, const std::vector<meshfix::P>& extra)
{
    // These two points become nodes 1 and 2 and fix the extent of the mesh, so the extra points
    // are numbered from 3.
    std::vector<meshfix::P> pts = {{0, 0, 0}, {2, 0.999, 0.999}};
    pts.insert(pts.end(), extra.begin(), extra.end());
    m.define(pts, 0);
}

TEST(KitConnectNodeGroup, ThinningKeepsNearestAndLowerOnTies)
{
    // node 3 and 4 lie at equal distances from the first cell's centre
    // (0.5, 0.5, 0.5); node 5 nearer; node 6 alone in the second cell
    Mesh m;
    thinMesh(m, {{0.25, 0.5, 0.5}, {0.75, 0.5, 0.5}, {0.5, 0.5, 0.625}, {1.5, 0.5, 0.5}});
    vis_Group* src = m.group(SYS_NODE, 0);
    for (int i = 3; i <= 6; i++)
        vis_GroupSetIndex(src, i, 1);
    vis_Group* dst = m.group(SYS_NODE, 0);
    // Without node 5, nodes 3 and 4 tie exactly at a distance of 0.25 and the lower number wins.
    // Putting node 5 back, at 0.125, makes it the nearest. The second run needs a new destination,
    // or node 3 would still be in it.
    vis_GroupSetIndex(src, 5, 0);
    vis_ConnectNodeGroup(m.c, 20, src, dst);
    EXPECT_EQ(members(dst), (std::vector<int>{3, 6}));
    vis_GroupSetIndex(src, 5, 1);
    vis_Group* dst2 = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 20, src, dst2);
    EXPECT_EQ(members(dst2), (std::vector<int>{5, 6}));
}

TEST(KitConnectNodeGroup, ThinningRefusesBadCellSizes)
{
    Mesh m;
    thinMesh(m, {{0.25, 0.5, 0.5}});
    vis_Group* dst = m.group(SYS_NODE, 0);
    vis_Group* el = m.group(SYS_ELEM, 0);
    ReportCapture rep;
    // zero, negative, and so small that the grid overflows 32-bit cells
    for (float h : {0.0f, -1.0f, 1e-4f})
    {
        rep.clear();
        // For 1e-4 the box would take about 20000 x 9990 x 9990 cells, some 2e12, far beyond what
        // 32 bits can number.
        vis_ConnectSetGroupParamf(m.c, 21, h);
        vis_ConnectNodeGroup(m.c, 20, nullptr, dst);
        ASSERT_EQ(rep.reports().size(), 1u) << h;
        EXPECT_EQ(rep.reports()[0].code, SYS_ERROR_VALUE) << h;
        EXPECT_EQ(vis_ConnectError(m.c), SYS_ERROR_VALUE);
        vis_ConnectElemGroup(m.c, 20, nullptr, el);
        EXPECT_EQ(vis_ConnectError(m.c), SYS_ERROR_VALUE);
    }
    EXPECT_TRUE(members(dst).empty());
    // a cell size that still fits works
    vis_ConnectSetGroupParamf(m.c, 21, 0.5f);
    // With cells of 0.5 the three nodes fall into three different cells, so all are kept. The
    // success also sets the error back to 0 after the refusals.
    vis_ConnectNodeGroup(m.c, 20, nullptr, dst);
    EXPECT_EQ(vis_ConnectError(m.c), 0);
    EXPECT_EQ(members(dst).size(), 3u);
}

TEST(KitConnectElemGroup, ThinningByCentroid)
{
    Mesh m;
    meshfix::stackedHexes(m, 3);
    // The centroids of elements 1 and 2, at z = 0.5 and 1.5, are equally far from the first cell's
    // centre.
    vis_ConnectSetGroupParamf(m.c, 21, 2.0f);
    vis_Group* dst = m.group(SYS_ELEM, 0);
    vis_ConnectElemGroup(m.c, 20, nullptr, dst);
    // cells z in [0, 2) and [2, 4): centres at z = 1 and 3; element 1 and 2
    // tie in the first (lower kept), element 3 alone in the second
    EXPECT_EQ(members(dst), (std::vector<int>{1, 3}));
}

TEST(KitConnectElemGroup, OrientationOfAStripWithOneFlippedQuad)
{
    Mesh m;
    meshfix::quadStrip(m, 4, {3});
    m.kernel();
    vis_Group* dst = m.group(SYS_ELEM, 0);
    // Orientation is judged against the first element, not by majority: in the second mesh three
    // quadrilaterals agree with each other and are still the ones named.
    vis_ConnectElemGroup(m.c, 17, nullptr, dst);
    EXPECT_EQ(members(dst), (std::vector<int>{3}));
    // flipping the first makes all the others the odd ones
    Mesh m2;
    meshfix::quadStrip(m2, 4, {1});
    m2.kernel();
    vis_Group* dst2 = m2.group(SYS_ELEM, 0);
    vis_ConnectElemGroup(m2.c, 17, nullptr, dst2);
    EXPECT_EQ(members(dst2), (std::vector<int>{2, 3, 4}));
}

TEST(KitConnectElemGroup, PenetratingTetrahedra)
{
    // a pierces b with its apex; c and d lie apart; e shares a face with c
    Mesh m;
    m.define({{0, 0, 0},
              {2, 0, 0},
              {0, 2, 0},
              {0.4, 0.4, 1}, // a
              {0, 0, 0.5},
              {2, 0, 0.5},
              {0, 2, 0.5},
              {0.4, 0.4, -1}, // b
              {10, 0, 0},
              {11, 0, 0},
              {10, 1, 0},
              {10, 0, 1}, // c
              {20, 0, 0},
              {21, 0, 0},
              {20, 1, 0},
              {20, 0, 1},
              {11, 1, 1}}, // d, e
             5);
    // The letters above do not follow the element numbers: a is 1, c is 2, b is 3, d is 4 and e is
    // 5.
    m.elem(1, SYS_SHAPE_TETRAHEDRON, {1, 2, 3, 4});
    m.elem(2, SYS_SHAPE_TETRAHEDRON, {9, 10, 11, 12});
    m.elem(3, SYS_SHAPE_TETRAHEDRON, {5, 6, 7, 8});
    m.elem(4, SYS_SHAPE_TETRAHEDRON, {13, 14, 15, 16});
    m.elem(5, SYS_SHAPE_TETRAHEDRON, {10, 11, 12, 17});
    vis_Group* dst = m.group(SYS_ELEM, 0);
    // Both elements of a crossing pair are named. Elements 2 and 5 have nodes 10, 11 and 12 in
    // common, and touching along a shared face does not count as penetration.
    vis_ConnectElemGroup(m.c, 31, nullptr, dst);
    EXPECT_EQ(members(dst), (std::vector<int>{1, 3}));
    // without element 3 in the source nothing is found
    vis_Group* src = m.group(SYS_ELEM, 0);
    vis_GroupSetIndex(src, 1, 1);
    vis_GroupSetIndex(src, 2, 1);
    vis_GroupSetIndex(src, 5, 1);
    vis_Group* dst2 = m.group(SYS_ELEM, 0);
    vis_ConnectElemGroup(m.c, 31, src, dst2);
    EXPECT_TRUE(members(dst2).empty());

    // a flat shell: neighbours touch along edges, nothing crosses
    Mesh flat;
    meshfix::quadStrip(flat, 3);
    vis_Group* d3 = flat.group(SYS_ELEM, 0);
    vis_ConnectElemGroup(flat.c, 31, nullptr, d3);
    // An empty result alone could also come from a refused call, so the error is checked too.
    EXPECT_EQ(vis_ConnectError(flat.c), 0);
    EXPECT_TRUE(members(d3).empty());
}
TEST(KitConnectNodeGroup, CornerNodesOfQuadraticElementsFacesAndEdges)
{
    // an 8-node quadrilateral and a 3-node line sharing its corner 3
    Mesh m;
    m.define({{0, 0, 0},
              {2, 0, 0},
              {2, 2, 0},
              {0, 2, 0},
              {1, 0, 0},
              {2, 1, 0},
              {1, 2, 0},
              {0, 1, 0},
              {4, 2, 0},
              {3, 2, 0}},
             2);
    const int quad[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The midside node sits between the ends here, while the quadrilateral lists its four corners
    // first. Taking the leading nodes of the line as its corners would name node 10 instead of 9.
    const int line[3] = {3, 10, 9}; // ends first and last
    vis_ConnectSetTopology(m.c, 1, SYS_SHAPE_QUADRILATERAL, 3, 0, 0);
    vis_ConnectSetElemNode(m.c, 1, quad);
    vis_ConnectSetTopology(m.c, 2, SYS_SHAPE_LINE, 3, 0, 0);
    vis_ConnectSetElemNode(m.c, 2, line);
    vis_Group* all = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 28, nullptr, all);
    EXPECT_EQ(members(all), (std::vector<int>{1, 2, 3, 4, 9}));
    vis_Group* edges = m.group(SYS_ELEM, 2);
    vis_GroupSetEntFlag(edges, 1, 2, 1); // 2-6-3
    vis_Group* ends = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 28, edges, ends);
    EXPECT_EQ(members(ends), (std::vector<int>{2, 3}));
    vis_Group* on = m.group(SYS_NODE, 0);
    // Operation 0 on the same edge includes the midside node 6, which operation 28 leaves out.
    vis_ConnectNodeGroup(m.c, 0, edges, on);
    EXPECT_EQ(members(on), (std::vector<int>{2, 3, 6}));
    vis_Group* faces = m.group(SYS_ELEM, 3);
    vis_GroupSetEntFlag(faces, 1, 1, 1);
    vis_Group* fc = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 28, faces, fc);
    EXPECT_EQ(members(fc), (std::vector<int>{1, 2, 3, 4}));
}

TEST(KitConnectNodeGroup, PointElementsAndSingleUse)
{
    Mesh m;
    m.define({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
    m.elem(1, SYS_SHAPE_LINE, {1, 2});
    m.elem(2, SYS_SHAPE_LINE, {2, 3});
    m.elem(3, SYS_SHAPE_POINT, {4});
    m.kernel();
    vis_Group* a = m.group(SYS_NODE, 0);
    // With no source, operation 2 gives the nodes of point elements; nodes 1 and 3 are not named
    // although one line each uses them.
    vis_ConnectNodeGroup(m.c, 2, nullptr, a);
    EXPECT_EQ(members(a), (std::vector<int>{4}));
    vis_Group* src = m.group(SYS_ELEM, 0);
    vis_GroupSetIndex(src, 1, 1);
    vis_GroupSetIndex(src, 2, 1);
    vis_Group* b = m.group(SYS_NODE, 0);
    // With a source given, the same operation selects the nodes used by exactly one source
    // element. Node 2 is in both lines, and node 4 belongs to an element outside the source.
    vis_ConnectNodeGroup(m.c, 2, src, b);
    EXPECT_EQ(members(b), (std::vector<int>{1, 3}));
    vis_Group* none = m.group(SYS_NODE, 0);
    // A count of 0 is valid and selects the nodes that no source element uses, here node 4.
    vis_ConnectSetGroupParami(m.c, 14, 0);
    vis_ConnectNodeGroup(m.c, 13, src, none);
    EXPECT_EQ(members(none), (std::vector<int>{4}));
}

TEST(KitConnectNodeGroup, NodesWithoutCoordinatesAreNoCandidates)
{
    Mesh m;
    vis_ConnectDef(m.c, 3, 0);
    double x[3] = {0.5, 0.5, 0.5};
    // Node 2 exists by the size given to vis_ConnectDef but gets no coordinates. Both selections
    // below must pass over it, though the default stride and offset of 1 would otherwise reach
    // every node.
    vis_ConnectSetCoordsdv(m.c, 1, x);
    vis_ConnectSetCoordsdv(m.c, 3, x);
    vis_Group* dst = m.group(SYS_NODE, 0);
    vis_ConnectNodeGroup(m.c, 9, nullptr, dst);
    vis_ConnectNodeGroup(m.c, 7, nullptr, dst);
    EXPECT_EQ(members(dst), (std::vector<int>{1, 3}));
}
} // namespace test_connect_group
