/*
 * Checks the element quality measures against values known from geometry, and the way switches,
 * parameters and errors behave. Each test builds a Mesh, attaches its grid function to a Chk,
 * switches check types on and reads one element's values by its id, counted from 1. Type -1
 * addresses all the switches at once, and results are indexed by type number. Because Chk fills
 * its buffer with -99 first, an expected 0 means the library wrote that slot.
 */
#include "elemchk_fixtures.h"
#include "kit/kit_test_util.h"
#include "vis_elemchk.h"
#include "vis_natcoords.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_elemchk
{
using elemchk_fixtures::Chk;
using elemchk_fixtures::Mesh;

TEST(ElemChk, UnitCubeFullRuleGivesTheIntegrationValues)
{
    // The 1 after the node list is the feature type, which the Elem defaults would otherwise leave
    // at 0.
    Mesh m(elemchk_fixtures::unitCube(), {{SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 1}});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, -1, 1);
    auto v = chk.data(1);
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
    EXPECT_NEAR(v[SYS_ELEMCHK_SIZE], 1.0, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_JACRATIO], 1.0, 1e-12);
    // The natural cube runs from -1 to 1 and has volume 8, so mapping it to a unit cube gives a
    // determinant of 1/8 = 0.125 everywhere.
    EXPECT_NEAR(v[SYS_ELEMCHK_JACMIN], 0.125, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_ASPECT], 1.0, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_SKEW], 0.0, 1e-9);
    EXPECT_NEAR(v[SYS_ELEMCHK_AXISCHANGE], 0.0, 1e-6);
    EXPECT_NEAR(v[SYS_ELEMCHK_CENTROIDX], 0.5, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_CENTROIDY], 0.5, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_CENTROIDZ], 0.5, 1e-12);
    EXPECT_EQ(v[SYS_ELEMCHK_DIMENSION], 3.0);
    EXPECT_EQ(v[SYS_ELEMCHK_ORDER], 1.0);
    EXPECT_NEAR(v[SYS_ELEMCHK_CHARSIZE], 0.5, 1e-12);
    // shape checks of the same cube
    EXPECT_NEAR(v[SYS_ELEMCHK_TAPER], 1.0, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_ANGLEMIN], 90.0, 1e-9);
    EXPECT_NEAR(v[SYS_ELEMCHK_ANGLEMAX], 90.0, 1e-9);
    EXPECT_NEAR(v[SYS_ELEMCHK_DIHEDMIN], 90.0, 1e-9);
    EXPECT_NEAR(v[SYS_ELEMCHK_DIHEDMAX], 90.0, 1e-9);
    EXPECT_NEAR(v[SYS_ELEMCHK_FACEORIENT], 1.0, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_EDGEMIN], 1.0, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_EDGEMAX], 1.0, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_CORNERJAC], 0.125, 1e-12);
    // The corner volume is the plain edge triple product, 1 x 1 x 1, eight times the corner
    // Jacobian above.
    EXPECT_NEAR(v[SYS_ELEMCHK_CORNERVOLUME], 1.0, 1e-12);
    EXPECT_NEAR(v[SYS_ELEMCHK_WARP], 0.0, 1e-9);
    EXPECT_NEAR(v[SYS_ELEMCHK_CORNERROT], 0.0, 1e-9);
}

TEST(ElemChk, ReducedRuleUsesOnePointAndAxisChangeIsZero)
{
    // a sheared brick so that the axes really turn between full-rule points
    Mesh m({{0, 0, 0}, {2, 0, 0}, {2.5, 1, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1.5, 1}},
           {{SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}}});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, SYS_ELEMCHK_AXISCHANGE, 1);
    EXPECT_GT(chk.data(1)[SYS_ELEMCHK_AXISCHANGE], 1.0);
    // Integer parameter 1 selects the reduced rule. With a single point there is no second set of
    // axes to compare, so the result is exactly 0 and not merely small.
    vis_ElemChkSetParami(chk.p, 1, 1);
    EXPECT_EQ(chk.data(1)[SYS_ELEMCHK_AXISCHANGE], 0.0);
}

TEST(ElemChk, SwitchTwoCountsAsOffAndPointsGiveZeros)
{
    // Element 1 is a square that would give nonzero values if measured; element 2 is a single
    // point with nothing to measure.
    Mesh m({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
           {{SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 3, 4}}, {SYS_SHAPE_POINT, 0, {1}}});
    Chk chk(m.gf);
    // If 2 were taken as on, the square's area and angles would show up as nonzero values below.
    vis_ElemChkSetType(chk.p, -1, 2);
    for (double x : chk.data(1))
        EXPECT_EQ(x, 0.0);
    vis_ElemChkSetType(chk.p, -1, 1);
    for (double x : chk.data(2))
        EXPECT_EQ(x, 0.0);
    // with only the largest angle on, the smallest stays 0
    vis_ElemChkSetType(chk.p, -1, 0);
    // Both angle extremes of the square are 90 degrees, so a 0 for the smallest shows that its
    // switch, and not the geometry, decides.
    vis_ElemChkSetType(chk.p, SYS_ELEMCHK_ANGLEMAX, 1);
    auto v = chk.data(1);
    EXPECT_NEAR(v[SYS_ELEMCHK_ANGLEMAX], 90.0, 1e-9);
    EXPECT_EQ(v[SYS_ELEMCHK_ANGLEMIN], 0.0);
}

TEST(ElemChk, FloatFormDropsTinyValues)
{
    // a line of length 1e-38 and one of 1e-36: type 0 is the length
    Mesh m({{0, 0, 0}, {1e-38, 0, 0}, {1e-36, 0, 0}},
           {{SYS_SHAPE_LINE, 0, {1, 2}}, {SYS_SHAPE_LINE, 0, {1, 3}}});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, SYS_ELEMCHK_SIZE, 1);
    float f[SYS_ELEMCHK_MAX];
    vis_ElemChkData(chk.p, 1, f);
    EXPECT_EQ(f[SYS_ELEMCHK_SIZE], 0.0f);
    vis_ElemChkData(chk.p, 2, f);
    EXPECT_FLOAT_EQ(f[SYS_ELEMCHK_SIZE], 1e-36f);
}

TEST(ElemChk, BadArgumentsAreReportedAndLeaveOutputs)
{
    // Has to exist before the first failing call, since the checks at the end read the reports by
    // position.
    kittest::ReportCapture cap;
    // No grid function is attached, so the data call has nothing to read elements from.
    Chk none;
    std::vector<double> v(SYS_ELEMCHK_MAX, 7.0);
    vis_ElemChkDatadv(none.p, 1, v.data());
    EXPECT_EQ(vis_ElemChkError(none.p), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(v[0], 7.0);
    Mesh m({{0, 0, 0}, {1, 0, 0}}, {{SYS_SHAPE_LINE, 0, {1, 2}}});
    Chk chk(m.gf);
    // The mesh has one element, so id 2 is just past the end; the 7.0 values must stay as they
    // were.
    vis_ElemChkDatadv(chk.p, 2, v.data());
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_VALUE);
    EXPECT_EQ(v[0], 7.0);
    vis_ElemChkSetObject(chk.p, 2080, m.c);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_OBJECTTYPE);
    vis_ElemChkSetType(chk.p, 29, 1);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_ENUM);
    vis_ElemChkSetParami(chk.p, 2, 1);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_ENUM);
    // Zero is the accepted lower bound. The error reads 0 again after this good call, so an
    // earlier failure does not stick.
    vis_ElemChkSetParamd(chk.p, 2, 0.0);
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
    vis_ElemChkSetParamd(chk.p, 2, -0.5);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_VALUE);
    // The rejected -0.5 must not replace the 0.0 stored by the call before it.
    EXPECT_EQ(chk.p->cmin, 0.0);
    // Seven calls above take arguments under test and one of them, the parameter 0.0, is valid,
    // which leaves six reports.
    ASSERT_EQ(cap.reports().size(), 6u);
    EXPECT_EQ(cap.reports()[0].text, "GridFun object");
    EXPECT_EQ(cap.reports()[1].text, "index= 2");
    EXPECT_EQ(cap.reports()[2].text, "objecttype= 2080");
    EXPECT_EQ(cap.reports()[3].text, "type= 29");
    EXPECT_EQ(cap.reports()[5].name, "vis_ElemChkSetParamd");
    EXPECT_EQ(cap.reports()[5].text, "param= -5.000000e-01");
}

TEST(ElemChk, HigherOrderGridIsMeasuredOnTheOrderFourElement)
{
    // a 5 x 5 full grid over the square of side 2, its middle row bowed so
    // that the area grows by the parabola's share 2 * (2/3) * 0.3
    std::vector<std::vector<double>> xyz;
    std::vector<int> nodes;
    for (int j = 0; j < 5; j++)
        for (int i = 0; i < 5; i++)
        {
            const double x = 0.5 * i, y = 0.5 * j;
            // Only the right-hand column moves. At y = 1 the shift is 0.3, giving x = 2.3; at y =
            // 0.5 it is 0.3 x 0.75 = 0.225, giving x = 2.225; the corners stay put.
            const double bow = i == 4 ? 0.3 * (1.0 - (y - 1.0) * (y - 1.0)) : 0.0;
            xyz.push_back({x + bow * (j > 0 && j < 4 ? 1.0 : 0.0), y, 0});
            nodes.push_back((int)xyz.size());
        }
    // The fields after the nodes are feature type, property id and maxj, so this is a grid of 5 by
    // 5 nodes.
    Mesh m(xyz, {{SYS_SHAPE_QUADRILATERAL, 5, nodes, 0, 0, 5}});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, -1, 1);
    auto v = chk.data(1);
    // The integral of 0.3 (1 - (y - 1)^2) from 0 to 2 is 0.4, so the area is 4.4.
    EXPECT_NEAR(v[SYS_ELEMCHK_SIZE], 4.0 + 2.0 * (2.0 / 3.0) * 0.3, 1e-6);
    // Five nodes a side would make order 4; the expected 3 belongs to four nodes a side. A cubic
    // still carries the parabolic edge exactly, which is why the area above holds.
    EXPECT_EQ(v[SYS_ELEMCHK_ORDER], 3.0);
    EXPECT_EQ(v[SYS_ELEMCHK_DIMENSION], 2.0);
    // The three straight sides keep length 2; the bowed one is longer and cannot be the minimum.
    EXPECT_NEAR(v[SYS_ELEMCHK_EDGEMIN], 2.0, 1e-6);
}

TEST(ElemChk, EveryShapeGivesFiniteValues)
{
    const std::vector<std::vector<double>> xyz = {
        {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0.5, 0.5, 1.5}};
    // The polygon lists node 1 again at the end to close its outline, so its count is 5 for four
    // corners.
    Mesh m(xyz, {{SYS_SHAPE_LINE, 0, {1, 2}},
                 {SYS_SHAPE_TRIANGLE, 0, {1, 2, 3}},
                 {SYS_SHAPE_PYRAMID, 0, {5, 6, 7, 8, 9}},
                 {SYS_SHAPE_PENTAHEDRON, 0, {1, 2, 3, 5, 6, 7}},
                 {SYS_SHAPE_POLYGON, 5, {1, 2, 3, 4, 1}},
                 {SYS_SHAPE_LINE, 3, {1, 9, 2}}});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, -1, 1);
    // The bound must follow the number of elements in the mesh above.
    for (int e = 1; e <= 6; e++)
    {
        auto v = chk.data(e);
        for (int t = 0; t < SYS_ELEMCHK_MAX; t++)
            EXPECT_TRUE(std::isfinite(v[(size_t)t])) << "element " << e << " type " << t;
        EXPECT_GT(v[SYS_ELEMCHK_SIZE], 0.0) << "element " << e;
    }
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
}

// The full apex form of a quartic pyramid has 17 nodes but 30 shape
// functions; the checks' work arrays must hold all the functions written.
TEST(ElemChk, ApexFormWithMoreFunctionsThanNodes)
{
    // Room for exactly the 17 nodes of this form; a different order needs a different size here
    // and in the loop below.
    double nat[17][3] = {};
    vis_ElemNatCoords(SYS_SHAPE_PYRAMID, 4, 4, 1, nat);
    std::vector<std::vector<double>> xyz;
    std::vector<int> nodes;
    for (int i = 0; i < 17; i++)
    {
        // Placing each node at its own natural coordinates makes an undistorted element, so a
        // positive size can be expected.
        xyz.push_back({nat[i][0], nat[i][1], nat[i][2]});
        nodes.push_back(i + 1);
    }
    elemchk_fixtures::Elem pyr{SYS_SHAPE_PYRAMID, 4, nodes};
    pyr.maxj = 4;
    pyr.maxk = 1;
    Mesh m(xyz, {pyr});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, -1, 1);
    auto v = chk.data(1);
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
    EXPECT_GT(v[SYS_ELEMCHK_SIZE], 0.0);
    EXPECT_TRUE(std::isfinite(v[SYS_ELEMCHK_JACMIN]));
}

// One row of the table test: a single element, its coordinates and the values wanted from it.
// Types not listed in expect are not checked.
struct ShapeCase
{
    const char* name;
    std::vector<std::vector<double>> xyz;
    elemchk_fixtures::Elem elem;
    std::vector<std::pair<int, double>> expect; // type, value (NaN: > 0)
};

TEST(ElemChk, ShapeChecksTable)
{
    // Heights for unit edges: h = 0.8660 of the triangle and z = 0.8165 of the tetrahedron, whose
    // apex stands over the centroid at h / 3.
    const double h = std::sqrt(3.0) / 2.0, z = std::sqrt(2.0 / 3.0);
    const double pos = NAN;
    // Some wanted values follow by hand. Lifted corner: split along the diagonal from node 2 to
    // node 4, the normals are (0, -0.2, 1) and (0.2, 0, 1), so the cosine is 1/1.04 and the angle
    // 15.94 degrees; the other diagonal gives only 15.79. Regular tetrahedron: 70.5288 degrees is
    // acos(1/3) and 0.11785 is the volume, sqrt(2)/12. Moved midside: a shift of 0.5 over a side
    // of 2 gives 0.25.
    std::vector<ShapeCase> cases = {
        {"flat square",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         {SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 3, 4}},
         {{4, 1.0}, {10, 0.0}, {25, 0.0}, {9, 90.0}, {19, 90.0}, {26, 0.0}, {23, 2.0}, {24, 2.0}}},
        {"lifted corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.2}},
         {SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 3, 4}},
         {{10, pos}, {25, 15.94}}},
        {"regular tetrahedron",
         {{0, 0, 0}, {1, 0, 0}, {0.5, h, 0}, {0.5, h / 3.0, z}},
         {SYS_SHAPE_TETRAHEDRON, 0, {1, 2, 3, 4}},
         {{8, 0.6124}, {14, 1.2247}, {28, 0.11785}, {20, 70.5288}, {21, 70.5288}, {9, 60.0}}},
        {"flat tetrahedron",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
         {SYS_SHAPE_TETRAHEDRON, 0, {1, 2, 3, 4}},
         {{14, 1e12}, {8, 0.0}}},
        {"beam feature leaves orientation",
         elemchk_fixtures::unitCube(),
         {SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 4},
         {{22, 0.0}}},
        {"quadratic quadrilateral, midside halfway",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}},
         {SYS_SHAPE_QUADRILATERAL, 3, {1, 2, 3, 4, 5, 6, 7, 8}},
         {{27, 0.0}, {17, 2.0}, {0, 4.0}}},
        {"quadratic quadrilateral, midside moved",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0.5, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}},
         {SYS_SHAPE_QUADRILATERAL, 3, {1, 2, 3, 4, 5, 6, 7, 8}},
         {{27, 0.25}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh m(c.xyz, {c.elem});
        Chk chk(m.gf);
        vis_ElemChkSetType(chk.p, -1, 1);
        auto v = chk.data(1);
        for (auto [t, want] : c.expect)
        {
            SCOPED_TRACE(t);
            // NaN marks a value that only has to exceed 1. Others get a relative margin of 1e-3
            // plus 1e-9, so a wanted 0 is still held to 1e-9, and 15.94 to about 0.016, tight
            // enough to tell it from 15.79.
            if (std::isnan(want))
                EXPECT_GT(v[(size_t)t], 1.0);
            else
                EXPECT_NEAR(v[(size_t)t], want, std::fabs(want) * 1e-3 + 1e-9);
        }
    }
}
// A check switched on alone gives what it gives among all the others, on
// distorted elements of every kind: the measures made only on request are
// the same measures.
TEST(ElemChk, EachCheckAloneGivesWhatAllChecksGive)
{
    const std::vector<std::vector<double>> xyz = {
        {0, 0, 0},        {1.2, 0.1, 0},   {1.1, 0.9, 0.1}, {-0.1, 1, 0},  {0.1, 0, 1.1},
        {1, 0.2, 0.9},    {1.3, 1.2, 1.2}, {0, 0.8, 1},     {0.5, 0.4, 1.7}, {0.6, 0.0, 0.0},
        {1.15, 0.5, 0.05}, {0.5, 0.95, 0.05}, {-0.05, 0.5, 0}};
    Mesh m(xyz, {{SYS_SHAPE_LINE, 0, {1, 2}},
                 {SYS_SHAPE_TRIANGLE, 0, {1, 2, 3}},
                 {SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 3, 4}},
                 {SYS_SHAPE_QUADRILATERAL, 3, {1, 10, 2, 11, 3, 12, 4, 13}},
                 {SYS_SHAPE_TETRAHEDRON, 0, {1, 2, 3, 5}},
                 {SYS_SHAPE_PYRAMID, 0, {5, 6, 7, 8, 9}},
                 {SYS_SHAPE_PENTAHEDRON, 0, {1, 2, 3, 5, 6, 7}},
                 {SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}}});
    Chk all(m.gf);
    vis_ElemChkSetType(all.p, -1, 1);
    for (int e = 1; e <= 8; e++)
    {
        SCOPED_TRACE(e);
        const std::vector<double> want = all.data(e);
        for (int t = 0; t < SYS_ELEMCHK_MAX; t++)
        {
            // A new object for each type keeps switches set for earlier types from leaking into
            // this result.
            Chk one(m.gf);
            vis_ElemChkSetType(one.p, t, 1);
            const std::vector<double> got = one.data(e);
            // Allows a few units in the last place, so the lone check may not take a coarser route
            // to its value.
            EXPECT_DOUBLE_EQ(got[(size_t)t], want[(size_t)t]) << "type " << t;
            for (int u = 0; u < SYS_ELEMCHK_MAX; u++)
            {
                // the centroid comes as a whole
                const bool centroid = t >= SYS_ELEMCHK_CENTROIDX && t <= SYS_ELEMCHK_CENTROIDZ &&
                                      u >= SYS_ELEMCHK_CENTROIDX && u <= SYS_ELEMCHK_CENTROIDZ;
                if (u != t && !centroid)
                {
                    // Exact zero is required: work done on the way to the requested type must not
                    // show in slots that are switched off.
                    EXPECT_EQ(got[(size_t)u], 0.0) << "type " << t << " sets " << u;
                }
            }
        }
    }
}

// The corner Jacobian of a hexahedron is an eighth of the triple product of
// the three edges at its worst corner.
TEST(ElemChk, HexahedronCornerJacobianIsTheEdgeTripleProduct)
{
    const std::vector<std::vector<double>> xyz = {
        {0, 0, 0}, {2, 0.1, 0}, {2.2, 1.1, 0.1}, {-0.1, 1, 0},
        {0.1, 0, 1.5}, {2, 0.2, 1.4}, {2.5, 1.6, 1.2}, {0, 0.8, 1}};
    Mesh m(xyz, {{SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}}});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, SYS_ELEMCHK_CORNERJAC, 1);
    // Row a lists the three corners joined to corner a, counted from 0, ordered so that an
    // undistorted brick gives a positive product at all eight. For corner 4 of a unit cube the
    // edges are (0,1,0), (1,0,0) and (0,0,-1), whose product is +1.
    const int nb[8][3] = {{1, 3, 4}, {2, 0, 5}, {3, 1, 6}, {0, 2, 7},
                          {7, 5, 0}, {4, 6, 1}, {5, 7, 2}, {6, 4, 3}};
    double want = 0.0;
    for (int a = 0; a < 8; a++)
    {
        double u[3][3];
        for (int q = 0; q < 3; q++)
            for (int k = 0; k < 3; k++)
                u[q][k] = xyz[(size_t)nb[a][q]][(size_t)k] - xyz[(size_t)a][(size_t)k];
        // Determinant with the three edges as rows, expanded along the first; it turns negative
        // where the corner is inside out.
        const double d = u[0][0] * (u[1][1] * u[2][2] - u[1][2] * u[2][1]) -
                         u[0][1] * (u[1][0] * u[2][2] - u[1][2] * u[2][0]) +
                         u[0][2] * (u[1][0] * u[2][1] - u[1][1] * u[2][0]);
        // Corner 0 seeds the minimum, so the starting 0.0 never competes with it. The division by
        // 8 is there because each natural edge has length 2, which halves all three edge vectors.
        want = a == 0 || d / 8 < want ? d / 8 : want;
    }
    // the mesh holds its coordinates in single precision
    EXPECT_NEAR(chk.data(1)[SYS_ELEMCHK_CORNERJAC], want, 1e-6);
    Mesh cube(elemchk_fixtures::unitCube(), {{SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}}});
    Chk unit(cube.gf);
    vis_ElemChkSetType(unit.p, SYS_ELEMCHK_CORNERJAC, 1);
    // The cube's coordinates are exact in single precision, so the comparison can be far tighter
    // than the one above.
    EXPECT_DOUBLE_EQ(unit.data(1)[SYS_ELEMCHK_CORNERJAC], 0.125);
}

} // namespace test_elemchk
