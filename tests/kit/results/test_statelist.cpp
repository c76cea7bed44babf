/*
 * Checks the text listings of a state, the demonstration fields and deformed coordinates, and the
 * conversions between stored forms. The tests fill states by hand, some of them tied to one small
 * quadrilateral mesh, call the library and compare the listing file or the values read back with
 * literals. Where a mesh is used it is declared before the states that point at its grid function,
 * so it is destroyed after them. Refused calls are checked through the state's error code or the
 * text held by a ReportCapture, which the tests create ahead of those calls.
 */
#include "corvex_test_env.h"
#include "corvex_file_size_limit.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_statefile.h"
#include "vis_statelist.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_statelist
{
using kittest::ReportCapture;

// Ties a state to a scope, so a failed ASSERT, which returns from the test early, still ends it.
// It must not be copied: the copy would hold the same pointer and both destructors would end it.
struct State
{
    vis_State* s = vis_StateBegin();
    ~State() { vis_StateEnd(s); }
};

// Reads in binary mode, so a comparison sees the line ends exactly as they were written. A path
// that cannot be opened gives an empty string, the same answer as an empty file.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One quadrilateral on nodes at (10, 2, 3), (1, 1, 1), (0, 0, 0), (4, 0, 0);
// user ids 101.. for nodes and 501 for the element.
struct QuadMesh
{
    vis_Connect* c;
    vis_GridFun* gf;
    QuadMesh()
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, 4, 1);
        // The expected numbers of the demonstration and deformation tests are worked out from
        // these coordinates, so moving a node changes them.
        const double x[4][3] = {{10, 2, 3}, {1, 1, 1}, {0, 0, 0}, {4, 0, 0}};
        for (int i = 0; i < 4; i++)
        {
            vis_ConnectSetCoordsdv(c, i + 1, x[i]);
            // Listings of a state tied to this mesh print these ids in place of the index: node 3
            // shows as 103.
            vis_ConnectSetNodeAssoc(c, 10, i + 1, 101 + i);
        }
        const int ix[4] = {1, 2, 3, 4};
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, ix);
        vis_ConnectSetElemAssoc(c, 10, 1, 501);
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~QuadMesh()
    {
        // Ended in the reverse order of making: the grid function goes before the connect object
        // it was filled from.
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

TEST(KitStateList, NodeListingAtWidthTwenty)
{
    corvex_test::TempFolder tmp("statelist");
    QuadMesh mesh;
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, mesh.gf);
    vis_StateDef(st.s, 4, SYS_NODE, 0, SYS_SCALAR);
    const float a = 1.5f, b = -2;
    // Only nodes 1 and 3 get a value. Nodes 2 and 4 hold no data and are left out of the listing,
    // not shown as zero.
    vis_StateSetData(st.s, 1, &a);
    vis_StateSetData(st.s, 3, &b);
    // Sets the width of the value column. At 20 the numbers carry 12 decimals, at the 13 used
    // further down they carry 5.
    vis_StateSetParami(st.s, 16, 20);
    const std::string path = tmp.Path("nodes.txt");
    // Starts at a value that is neither expected answer, so a call that left err unset would fail
    // the check.
    int err = -1;
    vis_StateListValues(st.s, path.c_str(), nullptr, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ReadAll(path), "Node Listing\n"
                             " Node Id                   s\n"
                             "     101  1.500000000000e+00\n"
                             "     103 -2.000000000000e+00\n"
                             "\n");

    // a group of node 3 only, through the list entry, appended
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 4, SYS_NODE, 0);
    vis_GroupSetIndex(g, 3, 1);
    vis_StateSetParami(st.s, 16, 13);
    vis_StateList(st.s, -6, g, path.c_str());
    vis_GroupEnd(g);
    const std::string text = ReadAll(path);
    const std::string want = "Node Listing\n"
                             " Node Id            s\n"
                             "     103 -2.00000e+00\n"
                             "\n";
    // Has to stop the test here: with a shorter text the unsigned subtraction below would wrap and
    // substr would throw. Being strictly longer also shows that the second listing was added after
    // the first and did not replace it.
    ASSERT_GT(text.size(), want.size());
    EXPECT_EQ(text.substr(text.size() - want.size()), want);
}

TEST(KitStateList, ComplexHeadingsAndSectionLabels)
{
    corvex_test::TempFolder tmp("statelist");
    QuadMesh mesh;
    State cx;
    // No mesh is attached, so the listing shows the plain index 1 instead of a user id.
    vis_StateDef(cx.s, 1, SYS_NODE, 0, SYS_VECTOR);
    vis_StateSetComplexMode(cx.s, 5);
    // Real and imaginary parts alternate: 1 and 2 are the two parts of x, 3 and 4 of y, 5 and 6 of
    // z, which is the column order of the listing.
    const float v[6] = {1, 2, 3, 4, 5, 6};
    vis_StateSetData(cx.s, 1, v);
    const std::string path = tmp.Path("cx.txt");
    int err = -1;
    vis_StateListValues(cx.s, path.c_str(), nullptr, &err);
    EXPECT_EQ(ReadAll(path), "Node Listing\n"
                             " Node Id            x         x(i)            y         y(i)"
                             "            z         z(i)\n"
                             "       1  1.00000e+00  2.00000e+00  3.00000e+00  4.00000e+00"
                             "  5.00000e+00  6.00000e+00\n"
                             "\n");

    State el;
    vis_StateSetObject(el.s, VIS_GRIDFUN, mesh.gf);
    vis_StateDef(el.s, 1, SYS_ELEM, 0, SYS_SCALAR);
    vis_StateSetDataSect(el.s, 1, 3);
    vis_StateSetDataLayPos(el.s, 1, 3);
    // Section 0 addresses all sections together, so the single store below fills three: 7 goes to
    // the bottom, 8 to the middle and 9 to the top.
    vis_StateSetSection(el.s, 0);
    const float s3[3] = {7, 8, 9};
    vis_StateSetData(el.s, 1, s3);
    const std::string epath = tmp.Path("el.txt");
    vis_StateListValues(el.s, epath.c_str(), nullptr, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ReadAll(epath), "Element Listing\n"
                              " Elem Id            s\n"
                              "     501\n"
                              " Bot   1  7.00000e+00\n"
                              " Mid   1  8.00000e+00\n"
                              " Top   1  9.00000e+00\n"
                              "\n");

    // no layout, or an element state without its mesh: nothing written
    State bare;
    vis_StateDef(bare.s, 1, SYS_ELEM, 0, SYS_SCALAR);
    const std::string none = tmp.Path("none.txt");
    vis_StateListValues(bare.s, none.c_str(), nullptr, &err);
    EXPECT_EQ(err, 1);
    vis_StateSetData(bare.s, 1, s3);
    vis_StateListValues(bare.s, none.c_str(), nullptr, &err);
    EXPECT_EQ(err, 1);
    // Holds whether the file was never made or was left empty, since ReadAll answers both alike.
    EXPECT_TRUE(ReadAll(none).empty());
}

TEST(KitStateList, ElementNodeListing)
{
    corvex_test::TempFolder tmp("statelist");
    QuadMesh mesh;
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, mesh.gf);
    // With nodes as the child type the element holds one scalar per corner, so one store takes
    // four numbers. The listing prints the element id on the first of the four rows only.
    vis_StateDef(st.s, 1, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    const float v[4] = {1, 2, 3, 4};
    vis_StateSetData(st.s, 1, v);
    const std::string path = tmp.Path("en.txt");
    int err = -1;
    vis_StateListValues(st.s, path.c_str(), nullptr, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ReadAll(path), "Element Node Listing\n"
                             " Elem Id  No            s\n"
                             "     501   1  1.00000e+00\n"
                             "           2  2.00000e+00\n"
                             "           3  3.00000e+00\n"
                             "           4  4.00000e+00\n"
                             "\n");
}

TEST(KitStateList, DemonstrationFields)
{
    ReportCapture cap;
    QuadMesh mesh;
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, mesh.gf);
    vis_StateDef(st.s, 4, SYS_NODE, 0, SYS_VECTOR);
    vis_StateDemo(st.s, 4, nullptr, 0.1f);
    EXPECT_TRUE(cap.reports().empty());
    int one = 1;
    double u[3];
    vis_StateDatadv(st.s, 1, &one, u);
    // Node 1 has x = 10, and 0.1 * 10 = 1. The tolerance is there because 0.1f is not exactly 0.1.
    EXPECT_NEAR(u[0], 1.0, 1e-6);
    EXPECT_EQ(u[1], 0.0);
    EXPECT_EQ(u[2], 0.0);
    vis_StateDemo(st.s, 3, nullptr, 2.f);
    vis_StateDatadv(st.s, 1, &one, u);
    // Node 1 has y = 2, and the factor 2 gives 2 * 2 = 4.
    EXPECT_NEAR(u[1], 4.0, 1e-6);

    // bending along x (the longest side, 0..10): the far end moves most,
    // in the direction of the shortest side (z, 0..3)
    // bending along x (the longest side, 0..10), towards y (the shortest,
    // 0..2): k = 1 / 5^2, so the ends move k * 5^3 = 5 across and
    // 3 k * 1 * 5^2 = 3 along
    vis_StateDemo(st.s, 1, nullptr, 1.f);
    vis_StateDatadv(st.s, 1, &one, u);
    EXPECT_NEAR(u[0], -3.0, 1e-6);
    EXPECT_NEAR(u[1], 5.0, 1e-6);
    EXPECT_EQ(u[2], 0.0);
    int three = 3;
    // Node 3 is the opposite corner, at -5 and -1 from the middle. It still moves by (-3, 5): both
    // ends bend to the same side, and along x the two changes of sign cancel.
    vis_StateDatadv(st.s, 1, &three, u);
    EXPECT_NEAR(u[0], -3.0, 1e-6);
    EXPECT_NEAR(u[1], 5.0, 1e-6);

    vis_StateDemo(st.s, 7, nullptr, 1.f);
    EXPECT_EQ(cap.reports().back().text, "type= 7");
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_ENUM);
    vis_Group* g = vis_GroupBegin();
    // Three entries against the four nodes of the state, so the group is refused.
    vis_GroupDef(g, 3, SYS_NODE, 0);
    vis_StateDemo(st.s, 1, g, 1.f);
    vis_GroupEnd(g);
    EXPECT_EQ(cap.reports().back().text, "Group object");

    State el;
    vis_StateSetObject(el.s, VIS_GRIDFUN, mesh.gf);
    vis_StateDef(el.s, 1, SYS_ELEM, 0, SYS_VECTOR);
    vis_StateDemo(el.s, 1, nullptr, 1.f);
    EXPECT_EQ(vis_StateError(el.s), SYS_ERROR_OPERATION);
    State nomesh;
    vis_StateDef(nomesh.s, 4, SYS_NODE, 0, SYS_VECTOR);
    vis_StateDemo(nomesh.s, 1, nullptr, 1.f);
    EXPECT_EQ(cap.reports().back().text, "GridFun object");
}

TEST(KitStateList, DeformedCoordinates)
{
    ReportCapture cap;
    QuadMesh mesh;
    State disp, out;
    vis_StateDef(disp.s, 4, SYS_NODE, 0, SYS_VECTOR);
    const double d[3] = {0.5, 0, 0};
    vis_StateSetDatadv(disp.s, 2, d);
    vis_StateSetObject(out.s, VIS_GRIDFUN, mesh.gf);
    vis_StateDef(out.s, 4, SYS_NODE, 0, SYS_VECTOR);
    vis_StateDeform(out.s, disp.s, nullptr, 2.f);
    EXPECT_TRUE(cap.reports().empty());
    int two = 2, four = 4;
    double x[3];
    vis_StateDatadv(out.s, 1, &two, x);
    // Coordinate plus factor times displacement: 1 + 2 * 0.5 = 2.
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    EXPECT_DOUBLE_EQ(x[1], 1.0);
    EXPECT_DOUBLE_EQ(x[2], 1.0);
    vis_StateDatadv(out.s, 1, &four, x);
    // Node 4 has no displacement stored and comes out at its own x of 4.
    EXPECT_DOUBLE_EQ(x[0], 4.0);

    State scalar;
    vis_StateDef(scalar.s, 4, SYS_NODE, 0, SYS_SCALAR);
    vis_StateDeform(out.s, scalar.s, nullptr, 1.f);
    EXPECT_EQ(vis_StateError(out.s), SYS_ERROR_OPERATION);
}

TEST(KitStateList, StoredFormConversions)
{
    State cx;
    vis_StateDef(cx.s, 2, SYS_NODE, 0, SYS_SCALAR);
    vis_StatePre(cx.s, 4);
    vis_StateSetComplexMode(cx.s, 5);
    const double a[2] = {-1, 0}, b[2] = {0, -2};
    vis_StateSetDatadv(cx.s, 1, a);
    vis_StateSetDatadv(cx.s, 2, b);
    // Leaves the mode that shows both parts before converting. The conversion must still change
    // both stored parts, and must leave this selection at 1.
    vis_StateSetComplexMode(cx.s, 1);
    vis_StateConvertComplex(cx.s, 6);
    int mode = 0, mp = 0;
    vis_StateGetComplexMode(cx.s, &mode);
    vis_StateGetMagPhase(cx.s, &mp);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(mp, 1);
    vis_StateSetComplexMode(cx.s, 5);
    const int ids[2] = {1, 2};
    double v[4];
    vis_StateDatadv(cx.s, 2, ids, v);
    // The pair (-1, 0) becomes magnitude 1 at 180 degrees and (0, -2) becomes 2 at 270: the phase
    // is given as a positive angle, not as -90.
    EXPECT_NEAR(v[0], 1, 1e-12);
    EXPECT_NEAR(v[1], 180, 1e-12);
    EXPECT_NEAR(v[2], 2, 1e-12);
    EXPECT_NEAR(v[3], 270, 1e-12);
    vis_StateConvertComplex(cx.s, 6); // already so: nothing
    vis_StateDatadv(cx.s, 1, ids, v);
    EXPECT_NEAR(v[1], 180, 1e-12);
    vis_StateConvertComplex(cx.s, 5);
    vis_StateDatadv(cx.s, 2, ids, v);
    EXPECT_NEAR(v[0], -1, 1e-12);
    EXPECT_NEAR(v[1], 0, 1e-12);
    EXPECT_NEAR(v[2], 0, 1e-12);
    EXPECT_NEAR(v[3], -2, 1e-12);

    State t;
    vis_StateDef(t.s, 1, SYS_NODE, 0, SYS_TENSOR);
    // Needs double precision: 0.1 held in single precision is off by more than the 1e-12 allowed
    // below.
    vis_StatePre(t.s, 4);
    const double e[6] = {1, 2, 3, 0.1, 0.2, 0.3};
    vis_StateSetDatadv(t.s, 1, e);
    vis_StateSetDerive(t.s, 331);
    vis_StateConvertStrain(t.s, 1);
    int derive = 0, eng = 0;
    vis_StateGetDerive(t.s, &derive);
    vis_StateGetEngStrain(t.s, &eng);
    EXPECT_EQ(derive, 331);
    EXPECT_EQ(eng, 1);
    vis_StateConvertStrain(t.s, 1); // already engineering: nothing
    // Goes back from the derived quantity to the whole tensor, so that the six stored components
    // can be read.
    vis_StateSetDerive(t.s, SYS_TENSOR);
    double out[6];
    vis_StateDatadv(t.s, 1, ids, out);
    // Only the last three components, the shear terms, are doubled: 0.1 becomes 0.2. The first
    // three stay as they are.
    const double want[6] = {1, 2, 3, 0.2, 0.4, 0.6};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(out[i], want[i], 1e-12) << i;
    vis_StateConvertStrain(t.s, 0);
    vis_StateDatadv(t.s, 1, ids, out);
    EXPECT_NEAR(out[5], 0.3, 1e-12);
}
// A listing cut by a full disk answers the error.
TEST(KitStateList, AListingTheDiskCannotHoldIsAnError)
{
    corvex_test::TempFolder tmp("statelistfull");
    QuadMesh mesh;
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, mesh.gf);
    vis_StateDef(st.s, 4, SYS_NODE, 0, SYS_SCALAR);
    const float a = 1.5f;
    vis_StateSetData(st.s, 1, &a);
    const std::string path = tmp.Path("nodes.txt");
    int err = -1;
    {
        // The two heading lines alone take 13 + 22 = 35 characters, more than the 20 given here.
        // The inner block lifts the limit before the check and the removal of the folder.
        corvex_test::FileSizeLimit limit(20);
        vis_StateListValues(st.s, path.c_str(), nullptr, &err);
    }
    EXPECT_EQ(err, 1);
}

} // namespace test_statelist
