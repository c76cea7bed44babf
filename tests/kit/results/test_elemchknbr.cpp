/*
 * Checks the element checks that look across shared faces and edges, on meshes small enough to
 * work out by hand: value jumps between neighbours, edge direction between shells, the
 * circumsphere test between tetrahedra, and face areas spread to nodes. Each test builds a mesh,
 * attaches a checker to its grid function and compares results for single elements or nodes.
 * Neighbours arise only from shared node numbers, so the connectivity lists matter as much as the
 * coordinates. Result variables start from values no correct answer has wherever an untouched or
 * overwritten result must show.
 */
#include "elemchk_fixtures.h"
#include "kit/kit_test_util.h"
#include "vis_elemchk.h"
#include "vis_group.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace test_elemchknbr
{
using elemchk_fixtures::Chk;
using elemchk_fixtures::Mesh;

double nodeValue(vis_State* s, int id)
{
    // Starts at -1, which no nodal weight can be, so a query that writes nothing does not look
    // like a weight of zero.
    double v = -1.0;
    vis_StateDatadv(s, 1, &id, &v);
    return v;
}

// two unit cubes along x, and a shell quadrilateral on the far face of the
// second
Mesh* cubesWithShell()
{
    std::vector<std::vector<double>> xyz;
    const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int x = 0; x < 3; x++)
        for (auto& q : sq)
            xyz.push_back({(double)x, q[0], q[1]});
    // The caller owns the mesh; the tests put it into a unique_ptr at once. The shell reuses nodes
    // 9-12, so it touches the second cube without adding nodes.
    return new Mesh(xyz, {{SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                          {SYS_SHAPE_HEXAHEDRON, 0, {5, 6, 7, 8, 9, 10, 11, 12}},
                          {SYS_SHAPE_QUADRILATERAL, 0, {9, 10, 11, 12}}});
}

TEST(ElemChkRate, NeighbourRatioAndDifference)
{
    std::unique_ptr<Mesh> m(cubesWithShell());
    Chk chk(m->gf);
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, 3, SYS_ELEM, 0, SYS_SCALAR);
    // Elements 1 and 2 are each other's only counted neighbour, so both get the ratio 3 / 2 = 1.5
    // and the difference 3 - 2 = 1. If the shell counted, element 2 would see 30 / 3 = 10.
    const double v[3] = {2, 3, 30};
    for (int e = 1; e <= 3; e++)
        vis_StateSetDatadv(s, e, &v[e - 1]);
    for (int e = 1; e <= 2; e++)
    {
        double r[2] = {-1, -1};
        vis_ElemChkRate(chk.p, s, nullptr, e, r);
        EXPECT_NEAR(r[0], 1.5, 1e-12); // the shell of 30 does not count
        EXPECT_NEAR(r[1], 1.0, 1e-12);
    }
    const double zero = 0.0;
    vis_StateSetDatadv(s, 1, &zero);
    float rf[2] = {-1, -1};
    vis_ElemChkRatef(chk.p, s, nullptr, 1, rf);
    // A value of zero gives the neutral pair, ratio 1 and difference 0, although the neighbour
    // holds 3. No division by zero reaches the caller.
    EXPECT_EQ(rf[0], 1.0f);
    EXPECT_EQ(rf[1], 0.0f);
    // a group without element 1 hides it from element 2
    vis_StateSetDatadv(s, 1, &v[0]);
    // Only element 2 is in the group. If element 1 still counted, the ratio would be 1.5 again.
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 3, SYS_ELEM, 0);
    vis_GroupSetIndex(g, 2, 1);
    double r[2];
    vis_ElemChkRate(chk.p, s, g, 2, r);
    EXPECT_EQ(r[0], 1.0);
    vis_GroupEnd(g);
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
    vis_StateEnd(s);
}

TEST(ElemChkRate, BadInputLeavesTheResult)
{
    kittest::ReportCapture cap;
    std::unique_ptr<Mesh> m(cubesWithShell());
    Chk chk(m->gf);
    vis_State* vec = vis_StateBegin();
    vis_StateDef(vec, 3, SYS_ELEM, 0, SYS_VECTOR);
    // The sevens must survive both refusals: a state of vectors instead of scalars, then no state
    // at all.
    double r[2] = {7, 7};
    vis_ElemChkRate(chk.p, vec, nullptr, 1, r);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_VALUE);
    vis_ElemChkRate(chk.p, nullptr, nullptr, 1, r);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(r[0], 7.0);
    EXPECT_EQ(r[1], 7.0);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "");
    EXPECT_EQ(cap.reports()[1].text, "State object");
    vis_StateEnd(vec);
}

TEST(ElemChkNorm, EdgesRunTheSameWayAreFlagged)
{
    const std::vector<std::vector<double>> xyz = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (int same : {0, 1})
    {
        SCOPED_TRACE(same);
        // edge 2-3 is edge 1 of the first triangle; the second lists it as
        // (3, 2) or, turned over, as (2, 3)
        Mesh m(xyz, {{SYS_SHAPE_TRIANGLE, 0, {1, 2, 3}},
                     {SYS_SHAPE_TRIANGLE, 0, same ? std::vector<int>{2, 3, 4} : std::vector<int>{3, 2, 4}}});
        Chk chk(m.gf);
        double n[3];
        int flags = -1;
        vis_ElemChkNorm(chk.p, nullptr, 1, n, &flags);
        EXPECT_NEAR(n[2], 1.0, 1e-12);
        // Bit i of the flags stands for edge i, counted from 0. The shared edge is edge 1 of the
        // first triangle, hence 2, and edge 0 of the second, hence 1. Properly joined triangles
        // run it in opposite directions and leave both at 0.
        EXPECT_EQ(flags, same ? 2 : 0);
        vis_ElemChkNorm(chk.p, nullptr, 2, n, &flags);
        EXPECT_EQ(flags, same ? 1 : 0);
    }
    std::unique_ptr<Mesh> m(cubesWithShell());
    Chk chk(m->gf);
    // A solid has no shell normal, so the fives must be overwritten with zeros, not left in place.
    double n[3] = {5, 5, 5};
    int flags = 5;
    vis_ElemChkNorm(chk.p, nullptr, 1, n, &flags);
    EXPECT_EQ(n[0], 0.0);
    EXPECT_EQ(n[1], 0.0);
    EXPECT_EQ(n[2], 0.0);
    EXPECT_EQ(flags, 0);
}

TEST(ElemChkDelaunay, FarCornerInsideOrOutsideTheCircumsphere)
{
    for (double zfar : {-5.0, -0.05})
    {
        SCOPED_TRACE(zfar);
        // The sphere through nodes 1-4 has its centre at (0.5, 0.5, 0.29) and a squared radius of
        // about 0.584. Node 5 at z = -5 lies about 28.1 away, squared, and is outside; at z =
        // -0.05 it is about 0.196 and inside, so element 2 is listed. The second tetrahedron lists
        // the shared face the other way round because its far corner is below it.
        Mesh m({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 1}, {0.3, 0.3, zfar}},
               {{SYS_SHAPE_TETRAHEDRON, 0, {1, 2, 3, 4}}, {SYS_SHAPE_TETRAHEDRON, 0, {1, 3, 2, 5}}});
        Chk chk(m.gf);
        int num = -1, list[8] = {};
        vis_ElemChkDelaunay(chk.p, nullptr, 1, &num, list);
        if (zfar < -1.0)
            EXPECT_EQ(num, 0);
        else
        {
            ASSERT_EQ(num, 1);
            EXPECT_EQ(list[0], 2);
        }
    }
}

TEST(ElemChkFaceWeight, QuarterOfTheAreaSummedOverFaces)
{
    // two parallelograms of area 2 sharing the edge of nodes 2 and 3
    Mesh m({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}, {4, 0, 0}, {5, 1, 0}},
           {{SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 3, 4}}, {SYS_SHAPE_QUADRILATERAL, 0, {2, 5, 6, 3}}});
    Chk chk(m.gf);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, SYS_ELEM, SYS_FACE);
    // Only the first parallelogram is selected, so its four nodes get 2 / 4 = 0.5 each and node 5,
    // used by the second alone, gets 0.
    vis_GroupSetEntFlag(g, 1, 1, 1);
    vis_State* s = vis_StateBegin();
    vis_ElemChkFaceWeight(chk.p, g, s);
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
    for (int node = 1; node <= 4; node++)
        EXPECT_NEAR(nodeValue(s, node), 0.5, 1e-6);
    EXPECT_NEAR(nodeValue(s, 5), 0.0, 1e-12);
    vis_GroupSetEntFlag(g, 2, 1, 1);
    vis_ElemChkFaceWeight(chk.p, g, s);
    // Nodes 2 and 3 collect 0.5 from each face. The state is reused, and 1.0 shows that a call
    // starts afresh: adding to the earlier weights would give 1.5.
    EXPECT_NEAR(nodeValue(s, 2), 1.0, 1e-6);
    EXPECT_NEAR(nodeValue(s, 3), 1.0, 1e-6);
    EXPECT_NEAR(nodeValue(s, 6), 0.5, 1e-6);

    kittest::ReportCapture cap;
    vis_ElemChkFaceWeight(chk.p, nullptr, s);
    vis_Group* wrong = vis_GroupBegin();
    vis_GroupDef(wrong, 2, SYS_ELEM, 0);
    vis_ElemChkFaceWeight(chk.p, wrong, s);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports()[0].text, "Group object");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_VALUE);
    // Both refused calls, one without a group and one with a group of elements instead of faces,
    // leave the earlier weights in the state.
    EXPECT_NEAR(nodeValue(s, 2), 1.0, 1e-6);
    vis_GroupEnd(wrong);
    vis_GroupEnd(g);
    vis_StateEnd(s);
}
TEST(ElemChkFaceWeight, SolidFaceGivesItsCornersAQuarter)
{
    Mesh m(elemchk_fixtures::unitCube(), {{SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}}});
    Chk chk(m.gf);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 1, SYS_ELEM, SYS_FACE);
    vis_GroupSetEntFlag(g, 1, 3, 1);
    vis_State* s = vis_StateBegin();
    vis_ElemChkFaceWeight(chk.p, g, s);
    double total = 0.0;
    int touched = 0;
    // Counting the weighted nodes and adding them up keeps the test independent of which corners
    // face 3 has: any face of the unit cube has area 1, so four corners get 0.25 each.
    for (int node = 1; node <= 8; node++)
    {
        const double v = nodeValue(s, node);
        total += v;
        if (v > 0.0)
        {
            touched++;
            EXPECT_NEAR(v, 0.25, 1e-6);
        }
    }
    EXPECT_EQ(touched, 4);
    EXPECT_NEAR(total, 1.0, 1e-6);
    vis_StateEnd(s);
    vis_GroupEnd(g);
}
} // namespace test_elemchknbr
