/*
 * Exercises a load case: concentrated loads at nodes, distributed loads on faces and edges,
 * element loads and accelerations. Mesh supplies a small grid function, and BigFace fakes one with
 * a huge polygon; distributed and element loads need such an object set first, while concentrated
 * loads work without it. Two settings change later calls: the complex mode selects which parts are
 * passed, and parameter 1 scales what the Add calls bring in. Type 7 is a combined view of forces
 * (1) and moments (2), which can be queried and iterated but not cleared.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_lcase.h"
#include "vis_shape.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_lcase
{
using kittest::ReportCapture;

// two hexahedra side by side and a quadratic line (element 3)
struct Mesh
{
    vis_Connect* c;
    vis_GridFun* gf;
    Mesh()
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, 15, 3);
        // Nodes are numbered 1 + 4i + 2k + j, so each plane of constant x holds four in a row.
        // Nodes 5 to 8 at x = 1 are shared by both hexahedra.
        int id = 1;
        for (int i = 0; i < 3; i++)
            for (int k = 0; k < 2; k++)
                for (int j = 0; j < 2; j++)
                {
                    double x[3] = {(double)i, (double)j, (double)k};
                    vis_ConnectSetCoordsdv(c, id++, x);
                }
        for (int n = 13; n <= 15; n++)
        {
            double x[3] = {0.0, 0.0, 5.0 + n};
            vis_ConnectSetCoordsdv(c, n, x);
        }
        // The corners go round the bottom and then the top: 1, 5, 6, 2 are (0,0,0), (1,0,0),
        // (1,1,0), (0,1,0), and 3, 7, 8, 4 lie above them.
        int h1[8] = {1, 5, 6, 2, 3, 7, 8, 4};
        int h2[8] = {5, 9, 10, 6, 7, 11, 12, 8};
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, h1);
        vis_ConnectSetTopology(c, 2, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        vis_ConnectSetElemNode(c, 2, h2);
        // Listed along the line, so the midside node 14 comes second; the edge load test depends
        // on that order.
        int l[3] = {13, 14, 15};
        vis_ConnectSetTopology(c, 3, SYS_SHAPE_LINE, 3, 0, 0);
        vis_ConnectSetElemNode(c, 3, l);
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~Mesh()
    {
        // Ended before the connectivity from which it was filled.
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

// Switch for failingMalloc. It is global because the hook is a plain function pointer that can
// carry no state.
bool g_failMalloc = false;
// Returns null while the switch is on and otherwise passes the request to std::malloc, so
// installing it changes nothing by itself.
void* failingMalloc(size_t n)
{
    return g_failMalloc ? nullptr : std::malloc(n);
}

// Mode 5 passes real and imaginary parts in turn, so 1 to 6 are the numbers 1+2i, 3+4i and 5+6i.
// Mode 1 then reads 1, 3, 5 and mode 3 reads 2, 4, 6.
TEST(LCase, ComplexPartsReadBackByMode)
{
    vis_LCase* lc = vis_LCaseBegin();
    vis_LCaseSetComplexMode(lc, 5);
    double v[6] = {1, 2, 3, 4, 5, 6};
    vis_LCaseSetConcdv(lc, 4, 1, v);
    double out[6] = {};
    vis_LCaseSetComplexMode(lc, 1);
    vis_LCaseConcdv(lc, 4, 1, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 5);
    vis_LCaseSetComplexMode(lc, 3);
    vis_LCaseConcdv(lc, 4, 1, out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 6);
    int flag = 0;
    vis_LCaseGetComplex(lc, &flag);
    EXPECT_EQ(flag, 1);
    // imaginary only: the real parts read as zeros
    double h = 7;
    // Still in mode 3, so just an imaginary part is stored; type 3 takes a single number.
    vis_LCaseSetConcdv(lc, 2, 3, &h);
    vis_LCaseSetComplexMode(lc, 1);
    // Starts at -1 to show that the zero is written by the read.
    double r = -1;
    vis_LCaseConcdv(lc, 2, 3, &r);
    EXPECT_EQ(r, 0.0);
    vis_LCaseEnd(lc);
}

TEST(LCase, AddFactorCountsAndIteration)
{
    vis_LCase* lc = vis_LCaseBegin();
    // The factor applies to the Add calls: two additions of 1 to an empty entry give 2 + 2 = 4.
    // The plain sets that follow are not scaled.
    vis_LCaseSetParamd(lc, 1, 2.0);
    double one[3] = {1, 1, 1};
    vis_LCaseAddConcdv(lc, 9, 6, one);
    vis_LCaseAddConcdv(lc, 9, 6, one);
    double out[3] = {};
    vis_LCaseConcdv(lc, 9, 6, out);
    EXPECT_EQ(out[0], 4.0);
    EXPECT_EQ(out[2], 4.0);
    vis_LCaseSetConcdv(lc, 3, 1, one);
    vis_LCaseSetConcdv(lc, 3, 2, one);
    vis_LCaseSetConcdv(lc, 8, 2, one);
    int n = 0;
    // Node 3 has a force and a moment and node 8 a moment. Type 7 counts nodes, not loads, so the
    // answer is 2 and not 3.
    vis_LCaseConcNum(lc, 7, &n);
    EXPECT_EQ(n, 2);
    vis_LCaseConcNum(lc, 1, &n);
    EXPECT_EQ(n, 1);
    vis_LCaseConcMax(lc, 7, &n);
    EXPECT_EQ(n, 8);
    int tids[3] = {5, 6, 7};
    vis_LCaseSetConcTId(lc, 3, 1, tids);
    vis_LCaseSetConcTId(lc, 8, 2, tids);
    vis_LCaseConcNumTId(lc, 7, &n);
    EXPECT_EQ(n, 2);
    // Iteration visits the nodes in ascending order and ends with index 0, which works as an end
    // mark because nodes count from 1.
    vis_LCaseConcInitIter(lc, 7);
    int idx = 0;
    vis_LCaseConcNextIter(lc, 7, &idx);
    EXPECT_EQ(idx, 3);
    vis_LCaseConcNextIter(lc, 7, &idx);
    EXPECT_EQ(idx, 8);
    vis_LCaseConcNextIter(lc, 7, &idx);
    EXPECT_EQ(idx, 0);
    // Type 0 clears the values of all the types. The table ids set above stay, as the count of 2
    // after the loop shows.
    vis_LCaseClearConc(lc, 0);
    for (int t = 1; t <= 7; t++)
    {
        vis_LCaseConcNum(lc, t, &n);
        EXPECT_EQ(n, 0) << t;
    }
    vis_LCaseConcNumTId(lc, 7, &n);
    EXPECT_EQ(n, 2);
    {
        ReportCapture rc;
        // A table id needs an existing load under it. Node 3 lost its force in the clear, so the
        // call that worked before is now refused.
        vis_LCaseSetConcTId(lc, 3, 1, tids);
        EXPECT_EQ(rc.reports().back().code, SYS_ERROR_OPERATION);
    }
    vis_LCaseEnd(lc);
}

// Type 7 is valid for queries, but ClearConc refuses it just like -1 and 100, and the stored force
// stays in place.
TEST(LCase, ClearConcRefusesTypesOutsideItsTables)
{
    ReportCapture rc;
    vis_LCase* lc = vis_LCaseBegin();
    double one[3] = {1, 1, 1};
    vis_LCaseSetConcdv(lc, 2, 1, one);
    for (int type : {7, -1, 100})
    {
        rc.clear();
        vis_LCaseClearConc(lc, type);
        ASSERT_EQ(rc.reports().size(), 1u);
        EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_ENUM);
        EXPECT_EQ(rc.reports()[0].text, "type= " + std::to_string(type));
    }
    int n = 0;
    vis_LCaseConcNum(lc, 1, &n);
    EXPECT_EQ(n, 1);
    vis_LCaseEnd(lc);
}

TEST(LCase, FailedValueArraySetsTheErrorCode)
{
    ReportCapture rc;
    vis_LCase* lc = vis_LCaseBegin();
    // The imaginary part goes in first, so node 1 already has an entry. Setting the real part
    // afterwards then needs new memory for its values, and that is the request made to fail.
    vis_LCaseSetComplexMode(lc, 3);
    double v[3] = {1, 2, 3};
    vis_LCaseSetConcdv(lc, 1, 1, v);
    vis_LCaseSetComplexMode(lc, 1);
    EXPECT_EQ(vis_LCaseError(lc), 0);
    vut_setMemFunctions(failingMalloc, nullptr, nullptr);
    g_failMalloc = true;
    vis_LCaseSetConcdv(lc, 1, 1, v);
    // The switch and the hooks are undone before the checks, since both are global and a failing
    // assertion would not restore them.
    g_failMalloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(vis_LCaseError(lc), SYS_ERROR_MEMORY);
    vis_LCaseEnd(lc);
}

// Add takes over b's accelerations scaled by a's factor of 2, and the 5s in a are replaced, not
// summed: -9.81 becomes -19.62, not -14.62. The second vector stays unscaled at 1, 2, 3, while the
// two rotation vectors double.
TEST(LCase, AccelerationsAndAdd)
{
    vis_LCase* a = vis_LCaseBegin();
    vis_LCase* b = vis_LCaseBegin();
    double g[3] = {0, 0, -9.81}, c[3] = {1, 2, 3}, w[3] = {0, 0, 1}, wd[3] = {0, 0, 0.5};
    double z[3] = {5, 5, 5};
    vis_LCaseSetAcceldv(a, z, z, z, z);
    vis_LCaseSetAcceldv(b, g, c, w, wd);
    vis_LCaseSetParamd(a, 1, 2.0);
    vis_LCaseAdd(a, b);
    double og[3], oc[3], ow[3], owd[3];
    vis_LCaseAcceldv(a, og, oc, ow, owd);
    EXPECT_EQ(og[2], -19.62);
    EXPECT_EQ(oc[0], 1.0);
    EXPECT_EQ(oc[2], 3.0);
    EXPECT_EQ(ow[2], 2.0);
    EXPECT_EQ(owd[2], 1.0);
    vis_LCaseClearAccel(a);
    vis_LCaseAcceldv(a, og, oc, ow, owd);
    EXPECT_EQ(oc[0], 0.0);
    vis_LCaseEnd(b);
    vis_LCaseEnd(a);
}

// Puts a load on face 2 of element 1, reads it back in two layouts, adds to it, and then tries bad
// addresses, table ids, edges, groups and clearing.
TEST(LCase, DistributedLoadsOnFacesAndEdges)
{
    Mesh m;
    ReportCapture rc;
    vis_LCase* lc = vis_LCaseBegin();
    double p = 3.5;
    // Refused at the missing grid function. Once that is set, the face has four nodes and the call
    // needs four values.
    vis_LCaseSetDistdv(lc, 3, 1, 2, 2, &p);
    EXPECT_EQ(rc.reports().back().text, "GridFun object");
    vis_LCaseSetObject(lc, VIS_GRIDFUN, m.gf);
    std::vector<double> four(4, p);
    vis_LCaseSetDistdv(lc, 3, 1, 2, 2, four.data());
    int mask = 0;
    vis_LCaseDistFlag(lc, 3, 1, 2, &mask);
    EXPECT_EQ(mask, 2);
    int n = -1, types[10];
    vis_LCaseDistType(lc, 3, 1, 1, &n, types);
    EXPECT_EQ(n, 0);
    // layout over the element: 8 node blocks, 4 of them zero
    std::vector<double> all(8, -1.0);
    // The argument before the output selects the layout: 1 spreads the face over the element's 8
    // nodes, while 0, used below, gives just the face's own 4.
    vis_LCaseDistdv(lc, 3, 1, 2, 2, 1, all.data());
    int zeros = 0;
    for (double v : all)
        zeros += v == 0.0;
    EXPECT_EQ(zeros, 4);
    // a centroid value added at every node
    double five = 5.0;
    vis_LCaseAddDistCentdv(lc, 3, 1, 2, 2, &five);
    std::vector<double> face(4);
    vis_LCaseDistdv(lc, 3, 1, 2, 2, 0, face.data());
    for (double v : face)
        EXPECT_EQ(v, 8.5);
    int num = 0, nv = 0;
    vis_LCaseDistNum(lc, 3, 2, &num, &nv);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(nv, 4);
    struct Bad
    {
        int enttype, index, no;
        // The mesh has 3 elements and a hexahedron has 6 faces, so index 4 and face 7 are the
        // first numbers past the end.
        const char* text;
    } bad[] = {{4, 1, 1, "enttype= 4"}, {3, 0, 1, "index= 0"}, {3, 4, 1, "index= 4"}, {3, 1, 7, "no= 7"}};
    for (const Bad& b : bad)
    {
        vis_LCaseSetDistdv(lc, b.enttype, b.index, b.no, 2, four.data());
        EXPECT_EQ(rc.reports().back().text, b.text);
    }
    int tid = 4;
    rc.clear();
    // Edge 1 of element 1 carries no load, so a table id there is an operation error; the loaded
    // face 2 accepts it.
    vis_LCaseSetDistTId(lc, 2, 1, 1, 2, &tid);
    EXPECT_EQ(rc.reports().back().code, SYS_ERROR_OPERATION);
    vis_LCaseSetDistTId(lc, 3, 1, 2, 2, &tid);
    vis_LCaseDistNumTId(lc, 2, &n);
    EXPECT_EQ(n, 1);
    // corner values spread over a quadratic edge
    double corners[2] = {1.0, 3.0};
    vis_LCaseAddDistCorndv(lc, 2, 3, 1, 2, corners);
    double edge[3] = {};
    vis_LCaseDistdv(lc, 2, 3, 1, 2, 0, edge);
    EXPECT_EQ(edge[0], 1.0);
    // The midside node gets the mean of the two corner values, (1 + 3) / 2 = 2.
    EXPECT_EQ(edge[1], 2.0);
    EXPECT_EQ(edge[2], 3.0);
    vis_Group* nodes = vis_GroupBegin();
    vis_GroupDef(nodes, 15, 1, 0);
    vis_Group* faces = vis_GroupBegin();
    vis_GroupDef(faces, 3, 4, 3);
    rc.clear();
    // The input group has to be an element group; a node group is refused, while NULL means no
    // restriction.
    vis_LCaseFaceGroup(lc, nodes, faces);
    EXPECT_EQ(rc.reports().back().code, SYS_ERROR_VALUE);
    vis_LCaseFaceGroup(lc, NULL, faces);
    int flags = 0;
    vis_GroupGetIndex(faces, 1, &flags);
    // Face n is bit n-1, so face 2 alone gives 2.
    EXPECT_EQ(flags, 2);
    // Clearing by load type covers the edges as well as the faces: both maxima drop to 0.
    vis_LCaseClearDist(lc, 2);
    vis_LCaseDistMax(lc, 3, 2, &n);
    EXPECT_EQ(n, 0);
    vis_LCaseDistMax(lc, 2, 2, &n);
    EXPECT_EQ(n, 0);
    vis_GroupEnd(faces);
    vis_GroupEnd(nodes);
    vis_LCaseEnd(lc);
}

TEST(LCase, ElementLoadsAndPrint)
{
    Mesh m;
    kittest::ErrorFileCapture out;
    vis_LCase* lc = vis_LCaseBegin();
    vis_LCaseSetObject(lc, VIS_GRIDFUN, m.gf);
    vis_LCaseSetId(lc, 6);
    std::vector<float> heat(8, 2.0f);
    // Set as float and read back as double; element 2 is a hexahedron, so there is one value for
    // each of its 8 nodes.
    vis_LCaseSetElem(lc, 2, 2, heat.data());
    std::vector<double> got(8);
    vis_LCaseElemdv(lc, 2, 2, got.data());
    EXPECT_EQ(got[7], 2.0);
    int num = 0, nv = 0;
    vis_LCaseElemNum(lc, 2, &num, &nv);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(nv, 8);
    double f[3] = {1, 0, 0};
    vis_LCaseSetConcdv(lc, 5, 1, f);
    vis_LCasePrint(lc);
    std::string t = out.text();
    // The name prints as NULL because this test sets an id and no name.
    EXPECT_NE(t.find("\n LCase Object:\n ierr       = 0\n lid        = 6\n name     = NULL\n"), std::string::npos);
    EXPECT_NE(t.find("index,type 5 1\n force  1.000000 0.000000 0.000000\n"), std::string::npos) << t;
    EXPECT_NE(t.find(" Element Loads:\nindex,type 2 2\n heatelem 2.000000\n"), std::string::npos) << t;
    vis_LCaseEnd(lc);
}

// a grid function with one polygon face far larger than any solid element
struct BigFace
{
    // Used for the corner count, the connectivity and the node totals alike, so the callbacks
    // cannot disagree with each other.
    static constexpr int N = 5000;
    static void number(void*, int, int* num) { *num = 1; }
    // Type 1 asks for the element's nodes; other types get 1, which makes the whole polygon the
    // element's single face.
    static void elemNum(void*, int type, int, int* num) { *num = type == 1 ? N : 1; }
    static void elemTopo(void*, int, int, int, int* shape, int* maxi, int* maxj)
    {
        *shape = SYS_SHAPE_POLYGON;
        *maxi = N;
        *maxj = N;
    }
    static void elemCnn(void*, int, int, int, int* nix, int* ix)
    {
        *nix = N;
        for (int i = 0; i < N; i++)
            ix[i] = i + 1;
    }
    static void numElemNode(void*, int, int* n) { *n = N; }
};

TEST(LCase, FaceLoadsAreNotBoundByAFixedScratch)
{
    vis_GridFun* gf = vis_GridFunBegin();
    // The numbers select which query each callback answers; the cast brings the different
    // signatures to one common pointer type.
    vis_GridFunSet(gf, 1, (vis_GridFunAny)BigFace::number);
    vis_GridFunSet(gf, 8, (vis_GridFunAny)BigFace::elemNum);
    vis_GridFunSet(gf, 10, (vis_GridFunAny)BigFace::elemTopo);
    vis_GridFunSet(gf, 15, (vis_GridFunAny)BigFace::elemCnn);
    vis_GridFunSet(gf, 20, (vis_GridFunAny)BigFace::numElemNode);
    int n = 0;
    vis_ElemNodeNum(SYS_SHAPE_POLYGON, BigFace::N, BigFace::N, 0, &n);
    // Confirms that the shape really yields 5000 nodes, since the buffer sizes below are computed
    // from N.
    ASSERT_EQ(n, BigFace::N);
    vis_LCase* lc = vis_LCaseBegin();
    vis_LCaseSetObject(lc, VIS_GRIDFUN, gf);
    vis_LCaseSetComplexMode(lc, 5);
    // Three components for each node, doubled because mode 5 passes real and imaginary parts.
    std::vector<float> v((size_t)BigFace::N * 3 * 2);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (float)i;
    vis_LCaseSetDist(lc, 3, 1, 1, 1, v.data());
    vis_LCaseAddDist(lc, 3, 1, 1, 1, v.data());
    std::vector<float> back(v.size());
    vis_LCaseDist(lc, 3, 1, 1, 1, 0, back.data());
    // Set and then add gives twice the input. The last value is 29999, and its double 59998 is
    // still exact in a float, so plain equality works.
    EXPECT_EQ(back.back(), 2.0f * v.back());
    EXPECT_EQ(back[1], 2.0f);
    EXPECT_EQ(vis_LCaseError(lc), 0);
    // element loads stop at 2197 nodes
    ReportCapture rc;
    std::vector<double> heat(BigFace::N, 1.0);
    vis_LCaseSetElemdv(lc, 1, 2, heat.data());
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "index= 1 not volumetric");
    EXPECT_EQ(vis_LCaseError(lc), SYS_ERROR_OPERATION);
    vis_LCaseEnd(lc);
    vis_GridFunEnd(gf);
}

// Clearing forces or moments alone leaves under type 7 (force and moment,
// what the native save walks for CONC) exactly the nodes that still carry
// the other kind: node 2's moment survives a clear of the forces.
TEST(LCase, ClearingForcesOrMomentsKeepsTheOtherKindUnderForceAndMoment)
{
    const struct
    {
        // The type passed to ClearConc; 0 clears both kinds.
        int cleared;
        std::vector<int> nodes; // type 7 nodes afterwards, ascending
    } rows[] = {{1, {2, 3}}, {2, {1, 3}}, {0, {}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.cleared);
        vis_LCase* lc = vis_LCaseBegin();
        const double f[3] = {1, 2, 3}, m[3] = {4, 5, 6};
        // Node 1 has a force, node 2 a moment and node 3 both. Clearing forces leaves nodes 2 and
        // 3, clearing moments leaves 1 and 3.
        vis_LCaseSetConcdv(lc, 1, 1, f); // force only
        vis_LCaseSetConcdv(lc, 2, 2, m); // moment only
        vis_LCaseSetConcdv(lc, 3, 1, f); // both
        vis_LCaseSetConcdv(lc, 3, 2, m);
        vis_LCaseClearConc(lc, row.cleared);
        int num = -1;
        vis_LCaseConcNum(lc, 7, &num);
        EXPECT_EQ(num, (int)row.nodes.size());
        std::vector<int> seen;
        vis_LCaseConcInitIter(lc, 7);
        // No loop condition: the end is the node 0 that NextIter gives after the last one.
        for (int node = 0;;)
        {
            vis_LCaseConcNextIter(lc, 7, &node);
            if (node == 0)
                break;
            seen.push_back(node);
        }
        EXPECT_EQ(seen, row.nodes);
        // The flag query has to agree with count and iteration for each of the three nodes,
        // including those that dropped out.
        for (int node = 1; node <= 3; node++)
        {
            int flag = -1;
            vis_LCaseConcFlag(lc, node, 7, &flag);
            bool in = false;
            for (int n : row.nodes)
                in = in || n == node;
            EXPECT_EQ(flag, in ? 1 : 0) << "node " << node;
        }
        // Checks that the surviving moment at node 2 kept its numbers, not just its place in the
        // list.
        if (row.cleared == 1)
        {
            double got[3] = {0, 0, 0};
            vis_LCaseConcdv(lc, 2, 2, got);
            EXPECT_EQ(got[0], 4.0);
            EXPECT_EQ(got[2], 6.0);
        }
        EXPECT_EQ(vis_LCaseError(lc), 0);
        vis_LCaseEnd(lc);
    }
}

} // namespace test_lcase
