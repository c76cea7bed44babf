/*
 * Exercises the element data object: records keyed by element and sub-entity are stored, read
 * back, counted, copied, listed, printed and filled with surface normals. Small meshes are built
 * through vis_Connect and turned into a grid function, which tells the data object how many nodes
 * a face or element has. vis_ElemDatDef then sets the element count, the entity types and the data
 * type that size each record. Refused calls are checked through the object's error code and the
 * last captured report. No mesh or data object is shared between tests.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace test_elemdat
{
using kittest::ReportCapture;

// Two hexahedra laid on the same eight nodes. No coordinates are set, because the tests using this
// mesh need only its node counts: four per face and eight per element.
struct HexMesh
{
    vis_Connect* c;
    vis_GridFun* gf;
    HexMesh()
    {
        c = vis_ConnectBegin();
        const int ix[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        for (int e = 1; e <= 2; e++)
        {
            vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        // The grid function is set up from the connectivity, so this follows the topology and
        // nodes of both elements.
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~HexMesh()
    {
        // Ended in the reverse order of creation, the grid function before the connectivity it was
        // set up from.
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

TEST(KitElemDat, FaceVectorsPerNodeAreCountedAndReadBack)
{
    HexMesh m;
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 3, 1, 1);
    // One face record with a vector per node holds 4 nodes x 3 components = 12 values.
    std::vector<float> v(12);
    for (int i = 0; i < 12; i++)
        v[(size_t)i] = 0.5f * (float)i;
    vis_ElemDatSetData(ed, 1, 2, v.data());
    vis_ElemDatSetData(ed, 1, 3, v.data());
    vis_ElemDatSetData(ed, 2, 6, v.data());
    // Storing under the key (1, 2) again replaces the record instead of adding one, so the totals
    // below stay at 3 records x 12 values = 36.
    vis_ElemDatSetData(ed, 1, 2, v.data());
    int total = 0, count = 0;
    vis_ElemDatGetNum(ed, &total, &count);
    EXPECT_EQ(total, 36);
    EXPECT_EQ(count, 3);
    // Filled with -1 so that the zeros expected from the missing record further down must have
    // been written by the read. The last stored value is 0.5 * 11 = 5.5.
    std::vector<double> d(12, -1.);
    vis_ElemDatDatadv(ed, 2, 6, d.data());
    EXPECT_EQ(d[11], 5.5);
    vis_ElemDatDatadv(ed, 2, 5, d.data()); // never stored
    for (double x : d)
        EXPECT_EQ(x, 0.);
    int flag = -1;
    vis_ElemDatDataStat(ed, 1, 3, &flag);
    EXPECT_EQ(flag, 1);
    vis_ElemDatDataStat(ed, 1, 4, &flag);
    EXPECT_EQ(flag, 0);
    vis_ElemDatEnd(ed);
}

TEST(KitElemDat, ArgumentsAreChecked)
{
    ReportCapture cap;
    HexMesh m;
    vis_ElemDat* ed = vis_ElemDatBegin();
    std::vector<float> v(24, 1.f);
    vis_ElemDatDef(ed, 100, 4, 0, 0);
    // Storing needs the grid function even for one scalar per element, so this call fails until
    // the object is set.
    vis_ElemDatSetData(ed, 1, 1, v.data());
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_NULLOBJECT);
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    // Element 120 lies beyond the 100 given to vis_ElemDatDef. The store is accepted and the
    // element count grows to 120.
    vis_ElemDatSetData(ed, 120, 1, v.data());
    int n, pt, ct, dt;
    vis_ElemDatInq(ed, &n, &pt, &ct, &dt);
    EXPECT_EQ(n, 120);
    // element records ignore the sub-entity number
    vis_ElemDatSetData(ed, 2, 7, v.data());
    int flag = 0;
    vis_ElemDatDataStat(ed, 2, 1, &flag);
    EXPECT_EQ(flag, 1);

    vis_ElemDatDef(ed, 2, 3, 1, 1);
    // A hexahedron has faces 1 to 6, so 0 and 7 are the nearest numbers outside the range on
    // either side.
    for (int no : {0, 7})
    {
        vis_ElemDatSetData(ed, 1, no, v.data());
        EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports().back().text, "no= " + std::to_string(no));
    }
    // Only the latest report is compared, so each call from here on carries a single bad argument,
    // and its text shows which one was refused.
    vis_ElemDatDef(ed, 0, 3, 1, 1);
    EXPECT_EQ(cap.reports().back().text, "nument= 0");
    vis_ElemDatDef(ed, 2, 1, 1, 1);
    EXPECT_EQ(cap.reports().back().text, "parenttype= 1, childtype= 1");
    vis_ElemDatDef(ed, 2, 3, 1, 4);
    EXPECT_EQ(cap.reports().back().text, "datatype= 4");
    vis_ElemDatPre(ed, 3);
    EXPECT_EQ(cap.reports().back().text, "ipre= 3");
    vis_ElemDatEnd(ed);
}

TEST(KitElemDat, ComplexPartsReadAsPairs)
{
    HexMesh m;
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 4, 0, 1); // one vector per element
    const float re[3] = {1, 2, 3}, im[3] = {-1, -2, -3};
    vis_ElemDatSetData(ed, 1, 1, re);
    int flag = -1;
    vis_ElemDatGetComplex(ed, &flag);
    EXPECT_EQ(flag, 0);
    // The complex mode selects what the later calls transfer: 1 the real part, 3 the imaginary
    // part, 5 both as interleaved pairs. Storing in mode 3 keeps the real part already in the
    // record, as the pairs read below show.
    vis_ElemDatSetComplexMode(ed, 3);
    vis_ElemDatSetData(ed, 1, 1, im);
    vis_ElemDatSetComplexMode(ed, 5);
    double pairs[6];
    vis_ElemDatDatadv(ed, 1, 1, pairs);
    const double want[6] = {1, -1, 2, -2, 3, -3};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(pairs[k], want[k]) << k;
    vis_ElemDatSetComplexMode(ed, 1);
    vis_ElemDatGetComplex(ed, &flag);
    EXPECT_EQ(flag, 1); // never cleared
    int total = 0, count = 0;
    vis_ElemDatGetNum(ed, &total, &count);
    // The total counts a complex value once: one vector gives 3, although six numbers are held.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(count, 1);
    // pairs in, imaginary part out
    vis_ElemDatSetComplexMode(ed, 5);
    // The pairs are (10, 20), (30, 40) and (50, 60), so reading in mode 3 yields 20, 40, 60.
    const double in[6] = {10, 20, 30, 40, 50, 60};
    vis_ElemDatSetDatadv(ed, 2, 1, in);
    vis_ElemDatSetComplexMode(ed, 3);
    float out[3];
    vis_ElemDatData(ed, 2, 1, out);
    EXPECT_EQ(out[0], 20.f);
    EXPECT_EQ(out[2], 60.f);

    kittest::ErrorFileCapture cap;
    vis_ElemDatPrint(ed);
    EXPECT_NE(cap.text().find(" v=  1.0000e+00 -1.0000e+00(i)"), std::string::npos) << cap.text();

    // a copy keeps values, complex flag and mode, without a mesh of its own
    vis_ElemDat* cp = vis_ElemDatBegin();
    // The source is still in mode 3 here, and the copy takes that over. It must be switched to
    // mode 5 before pairs can be read from it.
    vis_ElemDatCopy(cp, ed);
    int mode = 0;
    vis_ElemDatGetComplexMode(cp, &mode);
    EXPECT_EQ(mode, 3);
    vis_ElemDatGetComplex(cp, &flag);
    EXPECT_EQ(flag, 1);
    vis_ElemDatSetComplexMode(cp, 5);
    vis_ElemDatDatadv(cp, 1, 1, pairs);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(pairs[k], want[k]) << k;
    vis_ElemDatGetNum(cp, &total, &count);
    EXPECT_EQ(count, 2);
    // Elements 1 and 2 each hold one vector by now, which makes 2 records and 2 x 3 = 6 values.
    EXPECT_EQ(total, 6);
    vis_ElemDatEnd(cp);
    vis_ElemDatEnd(ed);
}

TEST(KitElemDat, NodePointsWithoutAMeshReadNothing)
{
    ReportCapture cap;
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatDef(ed, 5, 3, 1, 1);
    float v[4] = {7, 7, 7, 7};
    // A value per face node needs the mesh for the number of nodes. Without it the read reports an
    // error and leaves the caller's buffer alone, hence the sevens.
    vis_ElemDatData(ed, 1, 1, v);
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().text, "GridFun object");
    for (float x : v)
        EXPECT_EQ(x, 7.f);
    // one point per record needs no mesh: zeros
    vis_ElemDatDef(ed, 5, 3, 0, 0);
    vis_ElemDatData(ed, 1, 1, v);
    EXPECT_EQ(v[0], 0.f);
    // A single scalar per face writes just the first entry, so the next one keeps its 7.
    EXPECT_EQ(v[1], 7.f);
    vis_ElemDatEnd(ed);
}

TEST(KitElemDat, ParametersAndKeys)
{
    ReportCapture cap;
    HexMesh m;
    vis_ElemDat* ed = vis_ElemDatBegin();
    // Integer and float parameters are numbered separately in the checks: 4 is refused as an
    // integer type and 2 as a float type, while float 1 sets the feature angle.
    vis_ElemDatSetParami(ed, 4, 1);
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "type= 4");
    vis_ElemDatSetParamf(ed, 2, 1.f);
    EXPECT_EQ(cap.reports().back().text, "type= 2");
    vis_ElemDatSetParamf(ed, 1, 12.f);
    EXPECT_EQ(ed->angle, 12.f);
    vis_ElemDatSetParami(ed, 3, 1);
    EXPECT_EQ(ed->iparam3, 1);

    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 3, 0, 0);
    const float one = 1.f;
    vis_ElemDatSetData(ed, 2, 5, &one);
    vis_ElemDatSetData(ed, 1, 3, &one);
    vis_IdTran* t = vis_IdTranBegin();
    vis_ElemDatIdTran(ed, 1, t);
    int n = 0, pt = 0, ct = -1;
    vis_IdTranInq(t, &n);
    EXPECT_EQ(n, 2);
    vis_IdTranGetEntType(t, &pt, &ct);
    // Face records are listed by parent element and child face, so the list has types (4, 3)
    // although the data object was defined with type 3.
    EXPECT_EQ(pt, 4);
    EXPECT_EQ(ct, 3);
    // Collects the keys as bits, so the list order does not matter: 1 for (2, 5), 2 for (1, 3), 4
    // for anything else. The sum 3 means both were found and nothing else was.
    int seen = 0;
    for (int i = 1; i <= 2; i++)
    {
        int id = 0, no = 0;
        vis_IdTranGetId(t, i, &id);
        vis_IdTranGetEnt(t, i, &no);
        seen |= (id == 2 && no == 5) ? 1 : (id == 1 && no == 3) ? 2 : 4;
    }
    EXPECT_EQ(seen, 3);
    vis_ElemDatIdTran(ed, 2, t);
    EXPECT_EQ(cap.reports().back().text, "oper= 2");

    // element records: the list has no sub-entity, (4, 0), whether the
    // records hold one point or a point per node; a list only takes element
    // children 2 and 3, so naming the child type 1 would be refused and would
    // leave this list's face types (4, 3) from above in place
    const float eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int childtype = 0; childtype <= 1; childtype++)
    {
        // Defining the object again drops its earlier records, which is why the list ends up with
        // one entry and not the two face keys from above.
        vis_ElemDatDef(ed, 2, 4, childtype, 0);
        vis_ElemDatSetData(ed, 2, 1, eight);
        // Removes the report of the refused operation, so that an empty list proves this pass
        // raised none.
        cap.clear();
        vis_ElemDatIdTran(ed, 1, t);
        EXPECT_TRUE(cap.reports().empty()) << childtype;
        EXPECT_EQ(vis_IdTranError(t), 0);
        vis_IdTranGetEntType(t, &pt, &ct);
        EXPECT_EQ(pt, 4);
        EXPECT_EQ(ct, 0);
        // Puts the face types back so that the next pass has to set (4, 0) itself and cannot pass
        // on a leftover.
        vis_IdTranSetEntType(t, 4, 3);
        int id = 0;
        vis_IdTranInq(t, &n);
        vis_IdTranGetId(t, 1, &id);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(id, 2);
    }
    vis_IdTranEnd(t);
    vis_ElemDatEnd(ed);
}

// Two quadrilaterals along x sharing the edge of nodes 2 and 5; the second
// one turned about that edge by the given angle (degrees).
struct FoldMesh
{
    vis_Connect* c;
    vis_GridFun* gf;
    explicit FoldMesh(double fold)
    {
        c = vis_ConnectBegin();
        const double r = fold * 3.141592653589793 / 180.0;
        // Nodes 1 to 3 lie at y = 0 and nodes 4 to 6 at y = 1. A negative fold turns the second
        // quadrilateral downwards, which tips its normal towards +x.
        const double x[6][3] = {{0, 0, 0}, {1, 0, 0}, {1 + std::cos(r), 0, std::sin(r)},
                                {0, 1, 0}, {1, 1, 0}, {1 + std::cos(r), 1, std::sin(r)}};
        for (int i = 0; i < 6; i++)
            vis_ConnectSetCoordsdv(c, i + 1, x[i]);
        // Both are wound the same way, so their normals agree at +z when the mesh is flat.
        // Opposite winding would make the averaged values meaningless.
        const int q1[4] = {1, 2, 5, 4}, q2[4] = {2, 3, 6, 5};
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
        vis_ConnectSetElemNode(c, 1, q1);
        vis_ConnectSetTopology(c, 2, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
        vis_ConnectSetElemNode(c, 2, q2);
        vis_ConnectKernel(c, 0);
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~FoldMesh()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

std::vector<double> normalsAfter(double fold, float angle)
{
    FoldMesh m(fold);
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 3, 1, 1);
    vis_ElemDatSetParamf(ed, 1, angle);
    vis_ElemDatNormal(ed, nullptr);
    EXPECT_EQ(vis_ElemDatError(ed), 0);
    // Two shells x 4 nodes x 3 components = 24 values. Each shell is addressed as face 1 of its
    // element, and the second starts at index 12.
    std::vector<double> n(24, 0.0);
    vis_ElemDatDatadv(ed, 1, 1, n.data());
    vis_ElemDatDatadv(ed, 2, 1, n.data() + 12);
    vis_ElemDatEnd(ed);
    return n;
}

// face node k of element 1 or 2: (x, y, z) of its normal
const double* at(const std::vector<double>& n, int elem, int k)
{
    // The element counts from 1 and k from 0: at(n, 2, 3) starts at 12 + 9 = 21, the fourth node
    // of element 2.
    return &n[(size_t)(elem - 1) * 12 + (size_t)k * 3];
}

TEST(KitElemDat, NormalsAcrossAFold)
{
    // coplanar: one normal everywhere
    std::vector<double> n = normalsAfter(0.0, 30.f);
    for (int e = 1; e <= 2; e++)
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(at(n, e, k)[2], 1.0, 1e-6) << e << " " << k;

    // a 10-degree fold at angle 30: the shared nodes (element 1 nodes 2, 3;
    // element 2 nodes 1, 4) take one averaged normal, halfway between
    n = normalsAfter(-10.0, 30.f);
    // Half of the 10-degree fold. The average of (0, 0, 1) and (sin 10, 0, cos 10) points along
    // (sin 5, 0, cos 5).
    const double h = 5.0 * 3.141592653589793 / 180.0;
    for (const double* p : {at(n, 1, 1), at(n, 1, 2), at(n, 2, 0), at(n, 2, 3)})
    {
        EXPECT_NEAR(p[0], std::sin(h), 1e-6);
        EXPECT_NEAR(p[2], std::cos(h), 1e-6);
    }
    EXPECT_NEAR(at(n, 1, 0)[2], 1.0, 1e-6); // a node of one face keeps its own

    // a 90-degree fold at angle 30 stays sharp
    n = normalsAfter(-90.0, 30.f);
    EXPECT_NEAR(at(n, 1, 1)[2], 1.0, 1e-6);
    EXPECT_NEAR(at(n, 2, 0)[0], 1.0, 1e-6);
    EXPECT_NEAR(at(n, 2, 0)[2], 0.0, 1e-6);

    // angle 0: the raw normals even across a small fold
    n = normalsAfter(-10.0, 0.f);
    EXPECT_NEAR(at(n, 1, 1)[2], 1.0, 1e-6);
    // 2 * h is the full 10 degrees, so the second shell keeps its own x component of about 0.174.
    EXPECT_NEAR(at(n, 2, 0)[0], std::sin(2 * h), 1e-6);
}

TEST(KitElemDat, NormalsRefuseOtherData)
{
    ReportCapture cap;
    FoldMesh m(0.0);
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 3, 1, SYS_SCALAR);
    vis_ElemDatNormal(ed, nullptr);
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Improper data type, type= 0");
    vis_ElemDatDef(ed, 2, 4, 0, SYS_VECTOR); // element values, not face values
    vis_ElemDatNormal(ed, nullptr);
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Improper element entity type");
    // The layout is a valid one again, which leaves the complex mode as the reason for the
    // refusal.
    vis_ElemDatDef(ed, 2, 3, 1, 1);
    vis_ElemDatSetComplexMode(ed, 3);
    vis_ElemDatNormal(ed, nullptr);
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Complex data not supported");
    vis_ElemDatEnd(ed);

    // A new object, because the previous one is still in complex mode and would be refused before
    // the group matters.
    ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 3, 1, 1);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, 1, 0); // nodes, not element faces
    vis_ElemDatNormal(ed, g);
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "Group object");
    // element 2 alone: element 1 gets no record
    vis_GroupDef(g, 2, 4, 3);
    vis_GroupSetEntFlag(g, 2, 1, 1);
    vis_ElemDatNormal(ed, g);
    int flag = -1;
    vis_ElemDatDataStat(ed, 1, 1, &flag);
    EXPECT_EQ(flag, 0);
    vis_ElemDatDataStat(ed, 2, 1, &flag);
    EXPECT_EQ(flag, 1);
    vis_GroupEnd(g);
    vis_ElemDatEnd(ed);
}

// Three shells on one edge (nodes 2 and 5): two flat, the third turned by
// 10 degrees. Normal of node 1 of that third face, x component.
double branchNormalX(int keepSharp)
{
    vis_Connect* c = vis_ConnectBegin();
    const double r = -10.0 * 3.141592653589793 / 180.0;
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0},
                            {1, 1, 0}, {2, 1, 0}, {1 + std::cos(r), 0, std::sin(r)},
                            {1 + std::cos(r), 1, std::sin(r)}};
    for (int i = 0; i < 8; i++)
        vis_ConnectSetCoordsdv(c, i + 1, x[i]);
    // The third quadrilateral starts at node 2 on the shared edge, so the first value of its
    // record is the x component the function returns.
    const int q[3][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}, {2, 7, 8, 5}};
    for (int e = 0; e < 3; e++)
    {
        vis_ConnectSetTopology(c, e + 1, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
        vis_ConnectSetElemNode(c, e + 1, q[e]);
    }
    vis_ConnectKernel(c, 0);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, gf);
    vis_ElemDatDef(ed, 3, 3, 1, 1);
    // Integer parameter 2 decides whether an edge with more than two faces is averaged. The
    // feature angle is left at its initial value, which has to exceed 10 degrees for the averaged
    // case to show.
    vis_ElemDatSetParami(ed, 2, keepSharp);
    vis_ElemDatNormal(ed, nullptr);
    double n[12];
    vis_ElemDatDatadv(ed, 3, 1, n);
    vis_ElemDatEnd(ed);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
    return n[0];
}

TEST(KitElemDat, BranchingShellsKeepTheirOwnNormalsWhenAsked)
{
    const double own = std::sin(10.0 * 3.141592653589793 / 180.0);
    EXPECT_NEAR(branchNormalX(1), own, 1e-6);
    double averaged = branchNormalX(0);
    EXPECT_GT(averaged, 0.0);
    // An equal average of the three normals has x of about 0.174 / 2.99 = 0.058, well below the
    // limit of 0.124. The bound is loose, so it does not depend on the exact weighting.
    EXPECT_LT(averaged, own - 0.05);
}

TEST(KitElemDat, PrintOfFaceRecordsPerNode)
{
    HexMesh m;
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 3, 1, 0);
    const float v[4] = {1, 2, 3, 4};
    vis_ElemDatSetData(ed, 2, 1, v);
    int nix = 0, ix[8];
    // Fetches the node numbers of face 1 of element 2, since the print labels each value with its
    // node. The assertion matters because the loop below reads four of them.
    vis_ConnectElemCon(m.c, 3, 2, 1, &nix, ix);
    ASSERT_EQ(nix, 4);
    kittest::ErrorFileCapture out;
    vis_ElemDatPrint(ed);
    // Element 1 has no record and must not appear. The precision 2 is the initial one, as
    // vis_ElemDatPre is not called.
    std::string want = "\n ElemDat Object:\n"
                       " ipre     = 2\n"
                       " nument   = 2\n"
                       " enttype  = 3\n"
                       " subtype  = 1\n"
                       " datatype = 0\n"
                       " nrows    = 1\n"
                       "elemdat data\n"
                       "element 2\n"
                       " face 1\n";
    for (int k = 0; k < 4; k++)
    {
        char line[64];
        std::snprintf(line, sizeof line, "  %10d v= %11.4e\n", ix[k], (double)v[k]);
        want += line;
    }
    EXPECT_EQ(out.text(), want);
    vis_ElemDatEnd(ed);
}

} // namespace test_elemdat
