/*
 * Saves finite element models to an in-memory library and checks them by dataset name and by
 * loading them back through the library readers. Model builds the mesh, cases and tables that the
 * main round trip writes; eachFound then drives one loader over the indices that a search returns,
 * and endAll frees tables whose values are objects. The other tests cover a model without a mesh,
 * a mesh whose element datasets are refused, and global properties, including a stream whose
 * stated length is too big. Cases are loaded after the mesh, because the load and contact loaders
 * take a grid function built from it.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_casedef.h"
#include "vdm_contdef.h"
#include "vdm_globdef.h"
#include "vdm_loaddef.h"
#include "vdm_meshload.h"
#include "vdm_modelsave.h"
#include "vdm_setload.h"
#include "vis_connect.h"
#include "vis_connectext.h"
#include "vis_cpair.h"
#include "vis_elemdat.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_modelsave
{
using natlib::MemLib;

// Ends each value with the given callback, then the table itself. The values must be of the one
// type the callback casts to, and nothing may use them afterwards. A null table is accepted and
// ignored.
void endAll(vsy_HashTable* h, void (*end)(void*))
{
    if (!h)
        return;
    vsy_HashTableInitIter(h);
    for (;;)
    {
        // The key is fetched only because the iterator returns it. A null value marks the end of
        // the iteration, so a table walked here must not store null values.
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(h, &key, &v);
        if (!v)
            break;
        end(v);
    }
    vsy_HashTableEnd(h);
}

// two linear hexahedra, named parts, PARTID with second values, a face
// set, a restraint, an uneven constraint, a pressure and a contact pair
struct Model
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    vsy_HashTable* faces = vsy_HashTableBegin();
    vsy_HashTable* rest = vsy_HashTableBegin();
    vsy_HashTable* mpc = vsy_HashTableBegin();
    vsy_HashTable* load = vsy_HashTableBegin();
    vsy_HashTable* cont = vsy_HashTableBegin();
    vis_GProp* gprop = vis_GPropBegin();
    vis_ElemDat* emt = vis_ElemDatBegin();
    vsy_HashTable* arrays = vsy_HashTableBegin();
    // pre is the precision of the mesh in memory, separate from the precision later asked of the
    // save. The order of steps matters: the grid function is filled only once nodes and elements
    // exist, and the cases that use it come after that.
    explicit Model(int pre)
    {
        vis_ElemDatPre(emt, 4);
        vis_ElemDatDef(emt, 2, SYS_ELEM, 0, 1);
        vsy_HashTableInsert(arrays, 29, emt);
        vis_ModelSetHashTable(model, 2540, arrays);
        vis_GPropSetValuei(gprop, 16, 2);
        vis_ModelSetObject(model, 2674, gprop);
        vis_ConnectPre(c, pre);
        vis_ConnectDef(c, 16, 2);
        for (int e = 1; e <= 2; e++)
        {
            int ix[8];
            for (int i = 0; i < 8; i++)
            {
                // Nodes are numbered without sharing between the elements: element 1 has 1 to 8
                // and element 2 has 9 to 16. The bits of i give the corner, so node 9 (e = 2, i =
                // 0) lies at x = 0.1 + 4 + 0 = 4.1, the value checked after loading. The 0.1 makes
                // x inexact in binary, so a loss of precision shows.
                ix[i] = 8 * (e - 1) + i + 1;
                const double x[3] = {0.1 + 2 * e + (i & 1), (double)((i >> 1) & 1),
                                     (double)(i >> 2)};
                vis_ConnectSetCoordsdv(c, ix[i], x);
            }
            vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        vis_ConnectSetNodeAssoc(c, 3, 2, 7);
        // Adds a second value to node 2 instead of replacing the 7. It's the only node with two,
        // which forces a second PARTID dataset that is zero for the other nodes.
        vis_ConnectAddNodeAssoc(c, 3, 2, 8);
        vis_ConnectSetPartName(c, 7, "deck");
        // Four corner normals of three components each, all along z, for face 6 of element 2.
        const double nrm[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        vis_ConnectSetElemNormdv(c, 2, 6, nrm);
        vis_ConnectSetElemEntAssoc(c, 34, 2, 1, 3, 11);
        vis_ConnectAddElemEntAssoc(c, 34, 2, 1, 3, 12);
        vis_ConnectGridFun(c, gf);
        vis_ModelSetObject(model, 2080, c);
        vis_ElemDatSetObject(emt, 2070, gf);
        const double a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0};
        vis_ElemDatSetDatadv(emt, 1, 0, a1);
        vis_ElemDatSetDatadv(emt, 2, 0, a2);

        vis_IdTran* f = vis_IdTranBegin();
        // Two entries, each pairing an element id with a face number: element 1 with face 3 and
        // element 2 with face 5. They are expected in the set dataset as 1, 3, 2, 5.
        vis_IdTranDef(f, 2);
        vis_IdTranSetEntType(f, 4, 3);
        vis_IdTranSetId(f, 1, 1);
        vis_IdTranSetEnt(f, 1, 3);
        vis_IdTranSetId(f, 2, 2);
        vis_IdTranSetEnt(f, 2, 5);
        vsy_HashTableInsert(faces, 9, f);
        vis_ModelSetHashTable(model, 2116, faces);

        vis_RCase* rc = nullptr;
        vdm_RCaseHashGet(rest, 1, &rc);
        vis_RCaseSetSPCdv(rc, 4, 2, 1, nullptr, 0);
        vis_ModelSetHashTable(model, 2330, rest);

        vis_MCase* mc = vis_MCaseBegin();
        // The two constraints have two and three terms, so their lists can't be read back with one
        // fixed length. Only the second has a nonzero right-hand side.
        const int n1[2] = {1, 2}, g1[2] = {1, 1}, n3[3] = {3, 4, 5}, g3[3] = {2, 2, 2};
        const double c1[2] = {1, -1}, c3[3] = {1, 1, -2};
        vis_MCaseSetMPCdv(mc, 1, 2, n1, g1, c1, 0.);
        vis_MCaseSetMPCdv(mc, 2, 3, n3, g3, c3, 0.5);
        vsy_HashTableInsert(mpc, 3, mc);
        vis_ModelSetHashTable(model, 2550, mpc);

        vis_LCase* lc = nullptr;
        vdm_LCaseHashGet(load, gf, 2, &lc);
        const double p[4] = {1, 2, 3, 4};
        vis_LCaseSetDistdv(lc, 3, 2, 6, 2, p);
        vis_ModelSetHashTable(model, 2320, load);

        vis_CPair* cp = vis_CPairBegin();
        vis_CPairSetObject(cp, 2070, gf);
        vis_CPairDef(cp, 3, 1);
        vis_CPairSetMaster(cp, 1, 2);
        vis_CPairSetSlaveNodedv(cp, 9, 0.25);
        vsy_HashTableInsert(cont, 1, cp);
        vis_ModelSetHashTable(model, 2600, cont);
    }
    // The objects put into the model are ended here one by one, beside the model itself. Case
    // tables go through endAll, which ends their values too. The arrays table is ended plainly
    // because its only value, emt, has already been ended by its own call. The grid function
    // outlives the cases that were given it.
    ~Model()
    {
        vdm_IdTranHashEnd(faces);
        endAll(rest, [](void* v) { vis_RCaseEnd((vis_RCase*)v); });
        endAll(mpc, [](void* v) { vis_MCaseEnd((vis_MCase*)v); });
        endAll(load, [](void* v) { vis_LCaseEnd((vis_LCase*)v); });
        endAll(cont, [](void* v) { vis_CPairEnd((vis_CPair*)v); });
        vis_ModelEnd(model);
        vis_GPropEnd(gprop);
        vis_ElemDatEnd(emt);
        vsy_HashTableEnd(arrays);
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

// Runs f on each dataset index found by search. The buffer has room for 32 indices, and the same
// limit is passed to the search, so the two numbers must change together.
template <class F> void eachFound(vdm_Library* lib, void (*search)(vdm_Library*, int, int*, int*), F f)
{
    std::vector<int> idst(32);
    int n = 0;
    search(lib, 32, idst.data(), &n);
    for (int i = 0; i < n; i++)
        f(idst[(size_t)i]);
}

// Runs once for each precision, with a fresh model and library each time. The mesh in memory is
// built with precision 4 in both runs, so a difference in the stored type comes from the save's
// own argument.
TEST(VdmModelSave, WholeModelRoundTrip)
{
    for (int precision : {0, 2})
    {
        SCOPED_TRACE(precision);
        Model m(4);
        MemLib lib;
        // Starts at -1 so that the 0 expected below must have been written by the save.
        int ierr = -1;
        vdm_DataFunWriteModelDatasets(m.model, precision, 0, lib.df, "vdm_LManSaveModel", &ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(vdm_DataFunError(lib.df), 0);
        int x = lib.find("X.N");
        ASSERT_GE(x, 0);
        EXPECT_EQ(natlib::shapes(lib.lib())[x], precision == 2 ? "X.N 48 3 16 2" : "X.N 48 3 16 4");
        // One slot for each of the 16 nodes, holding second values only: node 2 (index 1) has 8,
        // and node 1, which has no association, reads 0.
        std::vector<int> second = lib.ints("PARTID.N:1");
        ASSERT_EQ(second.size(), 16u);
        EXPECT_EQ(second[1], 8);
        EXPECT_EQ(second[0], 0);
        EXPECT_EQ(lib.ints("SET.ELEM.FACE.T:9"), std::vector<int>({1, 3, 2, 5}));
        EXPECT_EQ(lib.doubles("EMT.VEC.E"), std::vector<double>({1, 0, 0, 0, 1, 0}));
        // The rows are element, edge and value. The first value, 11, goes to the plain name and
        // the added 12 to the same name with :1.
        EXPECT_EQ(lib.ints("GEOEDGE.ELEM.EDGE.T"), std::vector<int>({1, 3, 11}));
        EXPECT_EQ(lib.ints("GEOEDGE.ELEM.EDGE.T:1"), std::vector<int>({1, 3, 12}));
        int g = -1, gn = 0;
        vdm_LibrarySearchGProp(lib.lib(), &g, &gn);
        ASSERT_EQ(gn, 1);
        vis_GProp* gp = vis_GPropBegin();
        vdm_LibraryLoadGProp(lib.df, lib.lib(), gp, g);
        int i16 = 0;
        vis_GPropValueInteger(gp, 16, &i16);
        EXPECT_EQ(i16, 2);
        vis_GPropEnd(gp);

        vis_Connect* c = nullptr;
        // The loader creates the mesh and hands it back through c, so the test has to end it.
        vdm_LibraryLoadConnect(lib.df, lib.lib(), precision, &c, "vdm_LManLoadModel", &ierr, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ierr, 0);
        int pre = 0, num = 0, aids[4] = {0, 0, 0, 0};
        vis_ConnectGetPre(c, &pre);
        EXPECT_EQ(pre, precision == 2 ? 2 : 4);
        vis_ConnectAllNodeAssoc(c, 3, 2, &num, aids);
        ASSERT_EQ(num, 2);
        EXPECT_EQ(aids[1], 8);
        char part[81] = "";
        vis_ConnectPartName(c, 7, part);
        EXPECT_STREQ(part, "deck");
        double xyz[3];
        int node = 9;
        vis_ConnectCoordsdv(c, 1, &node, (double(*)[3])xyz);
        // Precision 2 stores 4.1 rounded to single precision, which is off by less than 1e-6; the
        // other run must return exactly the same double.
        EXPECT_NEAR(xyz[0], 4.1, precision == 2 ? 1e-6 : 0.);
        int n = 0, ix[8];
        vis_ConnectElemNode(c, 2, &n, ix);
        EXPECT_EQ(n, 8);
        EXPECT_EQ(ix[7], 16);
        EXPECT_EQ(lib.ints("INDX.ELEM.NORM.FACE.T"), std::vector<int>({2, 6}));
        int has = 0;
        vis_ConnectHasElemNorm(c, 2, 6, &has);
        EXPECT_EQ(has, 1);
        double nrm[12];
        vis_ConnectElemNormdv(c, 2, 6, nrm);
        EXPECT_EQ(nrm[11], 1.);
        int eaids[4] = {0, 0, 0, 0};
        vis_ConnectAllElemEntAssoc(c, 34, 2, 1, 3, &num, eaids);
        ASSERT_EQ(num, 2);
        EXPECT_EQ(eaids[1], 12);
        // Built from the loaded mesh, not from the fixture's, so the load and contact loaders
        // below work on data that came out of the library alone. It's ended after the cases that
        // received it.
        vis_GridFun* gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);

        vsy_HashTable* rest = vsy_HashTableBegin();
        eachFound(lib.lib(), vdm_LibrarySearchRCase,
                  [&](int i) { vdm_LibraryLoadRCase(lib.df, lib.lib(), rest, i); });
        void* v = nullptr;
        vsy_HashTableLookup(rest, 1, &v);
        ASSERT_NE(v, nullptr);
        int type = 0, master = 0;
        double val[2];
        vis_RCaseSPCdv((vis_RCase*)v, 4, 2, &type, val, &master);
        EXPECT_EQ(type, 1);

        vsy_HashTable* mpc = vsy_HashTableBegin();
        eachFound(lib.lib(), vdm_LibrarySearchMCase,
                  [&](int i) { vdm_LibraryLoadMCase(lib.df, lib.lib(), mpc, i); });
        vsy_HashTableLookup(mpc, 3, &v);
        ASSERT_NE(v, nullptr);
        int ig[3], nodes[3];
        double coef[3], rhs = 0;
        vis_MCaseMPCdv((vis_MCase*)v, 2, &n, nodes, ig, coef, &rhs);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(rhs, 0.5);

        vsy_HashTable* load = vsy_HashTableBegin();
        std::vector<int> idst(8);
        int found = 0;
        // This search takes two selectors besides the library, so it doesn't fit eachFound and is
        // called directly, with room for 8 indices.
        vdm_LibrarySearchLCase(lib.lib(), 3, 2, 8, idst.data(), &found);
        ASSERT_EQ(found, 1);
        vdm_LibraryLoadLCase(lib.df, lib.lib(), load, idst[0], gf, 3, 2);
        vsy_HashTableLookup(load, 2, &v);
        ASSERT_NE(v, nullptr);
        double p[4];
        vis_LCaseDistdv((vis_LCase*)v, 3, 2, 6, 2, 0, p);
        // The four stored values differ, so checking that the last one is 4 also catches a wrong
        // order or a short read.
        EXPECT_EQ(p[3], 4.);

        vsy_HashTable* cont = vsy_HashTableBegin();
        eachFound(lib.lib(), vdm_LibrarySearchCPair,
                  [&](int i) { vdm_LibraryLoadCPair(lib.df, lib.lib(), cont, i, gf); });
        vsy_HashTableLookup(cont, 1, &v);
        ASSERT_NE(v, nullptr);
        double area = 0;
        vis_CPairGetSlaveNodedv((vis_CPair*)v, 9, &area);
        EXPECT_EQ(area, 0.25);

        endAll(rest, [](void* o) { vis_RCaseEnd((vis_RCase*)o); });
        endAll(mpc, [](void* o) { vis_MCaseEnd((vis_MCase*)o); });
        endAll(load, [](void* o) { vis_LCaseEnd((vis_LCase*)o); });
        endAll(cont, [](void* o) { vis_CPairEnd((vis_CPair*)o); });
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
}

// The missing mesh must be noticed before anything is written: one report, the matching error
// code, and a library with no datasets.
TEST(VdmModelSave, WithoutConnect)
{
    vis_Model* model = vis_ModelBegin();
    MemLib lib;
    kittest::ReportCapture cap;
    int ierr = 0;
    vdm_DataFunWriteModelDatasets(model, 0, 0, lib.df, "vdm_LManSaveModel", &ierr);
    EXPECT_EQ(ierr, SYS_ERROR_NULLOBJECT);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Connect object");
    EXPECT_EQ(lib.lib()->numdataset, 0);
    vis_ModelEnd(model);
}
TEST(VdmModelSave, RefusedDatasetsAreTheSavesError)
{
    // nodes without elements: the library refuses the empty element datasets
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 3, 0);
    for (int i = 1; i <= 3; i++)
    {
        const double x[3] = {(double)i, 0, 0};
        vis_ConnectSetCoordsdv(c, i, x);
    }
    vis_ModelSetObject(model, 2080, c);
    MemLib lib;
    kittest::ReportCapture cap;
    int ierr = 0;
    vdm_DataFunWriteModelDatasets(model, 0, 0, lib.df, "vdm_LManSaveModel", &ierr);
    // Only the first report is compared, since more than one dataset may be refused. The same code
    // must reach both ierr and the data function's own error state.
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports()[0].text, "Zero Dataset length");
    EXPECT_EQ(ierr, SYS_ERROR_VALUE);
    EXPECT_EQ(vdm_DataFunError(lib.df), SYS_ERROR_VALUE);
    // what could be written was written
    EXPECT_GE(lib.find("X.N"), 0);
    vis_ModelEnd(model);
    vis_ConnectEnd(c);
}

// Sets one integer, one double and one string property, so each kind of value makes the round
// trip.
TEST(VdmModelSave, GlobalPropertiesRoundTripAndShortStreams)
{
    vis_GProp* g = vis_GPropBegin();
    vis_GPropSetValuei(g, 16, 3);
    vis_GPropSetValued(g, 13, 2.5);
    vis_GPropSetValuec(g, 3, "Bracket");
    MemLib lib;
    vdm_DataFunWriteGProp(lib.df, g);
    EXPECT_GE(lib.find("GLOB.HOL.T"), 0);
    int idst = -1, n = 0;
    vdm_LibrarySearchGProp(lib.lib(), &idst, &n);
    ASSERT_EQ(n, 1);
    vis_GProp* back = vis_GPropBegin();
    vdm_LibraryLoadGProp(lib.df, lib.lib(), back, idst);
    int i16 = 0;
    double d13 = 0;
    char title[128] = "";
    vis_GPropValueInteger(back, 16, &i16);
    vis_GPropValueDouble(back, 13, &d13);
    vis_GPropValueString(back, 3, title);
    EXPECT_EQ(i16, 3);
    EXPECT_EQ(d13, 2.5);
    EXPECT_STREQ(title, "Bracket");
    vis_GPropEnd(back);
    vis_GPropEnd(g);

    // a stream length beyond the words the dataset holds is not loaded
    MemLib bad;
    bad.put("GLOB.T", 1, 1, 4, std::vector<double>({0.}));
    // The first word claims a length of 50, but the dataset holds 3 words. The loader must compare
    // the two and give one report naming the dataset.
    bad.put("GLOB.INT.T", 1, 3, 1, std::vector<int>({50, 1, 2}));
    kittest::ReportCapture cap;
    vis_GProp* h = vis_GPropBegin();
    vdm_LibraryLoadGProp(bad.df, bad.lib(), h, 0);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Short dataset, dataset= GLOB.INT.T");
    vis_GPropEnd(h);
}
} // namespace test_vdm_modelsave
