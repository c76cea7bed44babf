/*
 * Stores load cases into an in-memory library and loads them back, checking both the raw datasets
 * and the restored loads. Hexes supplies the mesh, and one Cases table is filled by hand and
 * written with vdm_DataFunWriteLCase. Dataset indices, mostly found through search, then go one at
 * a time to vdm_LibraryLoadLCase, which fills a second, empty Cases table. The malformed-input
 * test skips the writing step and puts its datasets into the library directly.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_describe.h"
#include "vdm_loaddef.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_lcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_loaddef
{
using natlib::MemLib;

// n separate linear hexahedra
struct Hexes
{
    // The grid function is filled from the connectivity at the end of the constructor, so nodes
    // and elements must be complete before that call.
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    explicit Hexes(int n)
    {
        vis_ConnectDef(c, 8 * n, n);
        for (int e = 1; e <= n; e++)
        {
            int ix[8];
            for (int i = 0; i < 8; i++)
            {
                // Node ids start at 1 and are not shared: element 1 uses 1 to 8, element 2 uses 9
                // to 16.
                ix[i] = 8 * (e - 1) + i + 1;
                // The bits of i give the corner, x fastest and z slowest. Element e spans x from
                // 2e to 2e + 1, so a gap of one unit separates neighbours.
                const double x[3] = {(double)(2 * e + (i & 1)), (double)((i >> 1) & 1),
                                     (double)(i >> 2)};
                vis_ConnectSetCoordsdv(c, ix[i], x);
            }
            vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        vis_ConnectGridFun(c, gf);
    }
    ~Hexes()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

// Load cases by number. The table holds bare pointers, so the destructor ends the load cases first
// and the table itself last.
struct Cases
{
    vsy_HashTable* h = vsy_HashTableBegin();
    ~Cases()
    {
        vsy_HashTableInitIter(h);
        // Both variables are reset on each pass, and a null value is taken as the end of the
        // table.
        for (;;)
        {
            int key = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(h, &key, &v);
            if (!v)
                break;
            vis_LCaseEnd((vis_LCase*)v);
        }
        vsy_HashTableEnd(h);
    }
    // Gives null when the lookup leaves v alone, which the tests read as "no such load case". The
    // table keeps ownership.
    vis_LCase* get(int key)
    {
        void* v = nullptr;
        vsy_HashTableLookup(h, key, &v);
        return (vis_LCase*)v;
    }
};

// Returns the indices of the datasets holding loads of this location and type, cut to the number
// found, so a loop over an empty result does nothing.
std::vector<int> search(vdm_Library* lib, int loc, int type)
{
    std::vector<int> idst(16);
    int n = 0;
    vdm_LibrarySearchLCase(lib, loc, type, 16, idst.data(), &n);
    idst.resize((size_t)n);
    return idst;
}

// Node 3 has only a force and node 5 only a moment, yet both share one table of six values per
// node. Loading must not turn the zero halves back into loads.
TEST(VdmLoadDef, ConcentratedLoadsAndZeroMoment)
{
    Hexes mesh(1);
    Cases cases;
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(cases.h, mesh.gf, 4, &lc);
    vis_LCaseSetName(lc, "wind");
    const double f[3] = {1, 2, 3}, m[3] = {0, 0, 9};
    vis_LCaseSetConcdv(lc, 3, 1, f);
    vis_LCaseSetConcdv(lc, 5, 2, m);
    const double g[3] = {0, 0, -9.81}, z[3] = {0, 0, 0};
    vis_LCaseSetAcceldv(lc, g, z, z, z);
    MemLib lib;
    // The last two arguments are the node and element counts of the mesh, here 8 and 1.
    vdm_DataFunWriteLCase(lib.df, cases.h, 0, 8, 1);
    EXPECT_EQ(lib.ints("LOAD.CONC.INDX.T:4"), std::vector<int>({3, 5}));
    EXPECT_EQ(lib.doubles("LOAD.CONC.N:4"),
              std::vector<double>({1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 9}));
    int conc = lib.find("LOAD.CONC.N:4");
    EXPECT_EQ(natlib::attText(lib.lib(), conc, "DataType"), "SixDof");
    EXPECT_EQ(natlib::attText(lib.lib(), conc, "Link.Index"), "LOAD.CONC.INDX.T:4");
    EXPECT_EQ(lib.doubles("LOAD.ACCL.T:4")[2], -9.81);

    // Loads are gathered over several calls: the concentrated and acceleration datasets both end
    // up in load case 4 of the same table, the number after the colon in their names.
    Cases back;
    for (int a : search(lib.lib(), 1, 7))
        vdm_LibraryLoadLCase(lib.df, lib.lib(), back.h, a, mesh.gf, 1, 7);
    for (int a : search(lib.lib(), 4, 0))
        vdm_LibraryLoadLCase(lib.df, lib.lib(), back.h, a, mesh.gf, 4, 0);
    vis_LCase* b = back.get(4);
    ASSERT_NE(b, nullptr);
    int n = 0;
    vis_LCaseConcNum(b, 1, &n);
    EXPECT_EQ(n, 1); // node 3 only: node 5 had a zero force
    vis_LCaseConcNum(b, 2, &n);
    EXPECT_EQ(n, 1);
    int flag = 0;
    vis_LCaseConcFlag(b, 3, 2, &flag);
    EXPECT_EQ(flag, 0); // zero moment on node 3 sets no moment
    double v[3];
    vis_LCaseConcdv(b, 3, 1, v);
    EXPECT_EQ(v[2], 3.);
    char name[81];
    vis_LCaseGetName(b, name);
    EXPECT_STREQ(name, "wind");
    vis_LCaseAccelFlag(b, &flag);
    EXPECT_EQ(flag, 1);
}

// Two faces of one element are stored as two columns, so the index holds (element, face) pairs and
// element 10 appears twice.
TEST(VdmLoadDef, PressureOnTwoFaces)
{
    Hexes mesh(10);
    Cases cases;
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(cases.h, mesh.gf, 1, &lc);
    const double p2[4] = {1, 1, 1, 1}, p5[4] = {5, 6, 7, 8};
    vis_LCaseSetDistdv(lc, 3, 10, 2, 2, p2);
    vis_LCaseSetDistdv(lc, 3, 10, 5, 2, p5);
    MemLib lib;
    vdm_DataFunWriteLCase(lib.df, cases.h, 0, 80, 10);
    EXPECT_EQ(lib.ints("LOAD.PRES.FACE.INDX.T:1"), std::vector<int>({10, 2, 10, 5}));
    EXPECT_EQ(lib.doubles("LOAD.PRES.FACE.EFN:1"), std::vector<double>({1, 1, 1, 1, 5, 6, 7, 8}));
    int d = lib.find("LOAD.PRES.FACE.EFN:1");
    // The text after the name is length, rows, columns and type: 8 values in 1 row and 2 columns,
    // thus 4 values per face entry.
    EXPECT_EQ(natlib::shapes(lib.lib())[d], "LOAD.PRES.FACE.EFN:1 8 1 2 4");

    Cases back;
    std::vector<int> anchors = search(lib.lib(), 3, 2);
    ASSERT_EQ(anchors.size(), 1u);
    vdm_LibraryLoadLCase(lib.df, lib.lib(), back.h, anchors[0], mesh.gf, 3, 2);
    ASSERT_NE(back.get(1), nullptr);
    int mask = 0;
    vis_LCaseDistFlag(back.get(1), 3, 10, 2, &mask);
    // Face f sets bit f - 1, so faces 2 and 5 give 2 + 16 = 18.
    EXPECT_EQ(mask, (1 << 1) | (1 << 4));
    double v[4];
    vis_LCaseDistdv(back.get(1), 3, 10, 5, 2, 0, v);
    EXPECT_EQ(v[3], 8.);
}

// With a load on all 8 nodes the columns stand for the nodes in order, and no index dataset is
// written.
TEST(VdmLoadDef, ComplexVectorsAndAllNodes)
{
    Hexes mesh(1);
    Cases cases;
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(cases.h, mesh.gf, 2, &lc);
    // Mode 5 is in force while vectors pass as six doubles. It goes back to 1 before writing, and
    // the reading side sets 5 again before its query.
    vis_LCaseSetComplexMode(lc, 5);
    for (int i = 1; i <= 8; i++)
    {
        const double v[6] = {(double)i, -1, 0, 0, 0, 0.5};
        vis_LCaseSetConcdv(lc, i, 6, v);
    }
    vis_LCaseSetComplexMode(lc, 1);
    MemLib lib;
    vdm_DataFunWriteLCase(lib.df, cases.h, 0, 8, 1);
    EXPECT_EQ(lib.find("LOAD.CVEC.INDX.T:2"), -1);
    int d = lib.find("LOAD.CVEC.N:2");
    ASSERT_GE(d, 0);
    EXPECT_EQ(natlib::shapes(lib.lib())[d], "LOAD.CVEC.N:2 24 3 8 7");
    EXPECT_EQ(natlib::attText(lib.lib(), d, "Link.Index"), "");
    Cases back;
    vdm_LibraryLoadLCase(lib.df, lib.lib(), back.h, d, mesh.gf, 1, 6);
    ASSERT_NE(back.get(2), nullptr);
    int flag = 0;
    vis_LCaseGetComplex(back.get(2), &flag);
    EXPECT_EQ(flag, 1);
    vis_LCaseSetComplexMode(back.get(2), 5);
    double v[6];
    vis_LCaseConcdv(back.get(2), 7, 6, v);
    EXPECT_EQ(v[0], 7.);
    EXPECT_EQ(v[1], -1.);
    EXPECT_EQ(v[5], 0.5);
}

// A row that doesn't fit must give exactly one format report and leave no load case behind, not
// even an empty one.
TEST(VdmLoadDef, MalformedLoadsAreSkipped)
{
    Hexes mesh(2);
    struct Row
    {
        const char* what;
        int loc, type;
        int nrow, ncol;
        std::vector<double> values;
        std::vector<int> index;
    };
    // The mesh has 2 hexahedra: four values are needed for a face, 9 exceeds the 6 faces, and 7
    // exceeds the 2 elements.
    const std::vector<Row> rows = {
        {"values short of the nodes of the face", 3, 2, 1, 1, {1, 2}, {1, 3}},
        {"face number beyond the element", 3, 2, 1, 1, {1, 2, 3, 4}, {1, 9}},
        {"element beyond the mesh", 3, 2, 1, 1, {1, 2, 3, 4}, {7, 1}},
        {"index shorter than the columns", 1, 3, 1, 3, {1, 2, 3}, {1}},
        {"rows of another load", 1, 6, 1, 1, {1}, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MemLib lib;
        std::string name = row.loc == 3 ? "LOAD.PRES.FACE.EFN:1"
                                        : row.type == 3 ? "LOAD.HEAT.N:1" : "LOAD.CVEC.N:1";
        // Put first, so the load is dataset 0, the index that both the attribute call and the load
        // call use.
        lib.put(name.c_str(), row.nrow, row.ncol, 4, row.values);
        if (!row.index.empty())
        {
            lib.put("IX.T:1", 1, (int)row.index.size(), 1, row.index);
            // The length 7 counts the six characters of the name and its closing null.
            vdm_DataFunAddAttribute(lib.df, 0, "Link.Index", 7, 3, "IX.T:1");
        }
        // Made anew for each row, so the count of one report below covers this row alone.
        kittest::ReportCapture cap;
        Cases back;
        vdm_LibraryLoadLCase(lib.df, lib.lib(), back.h, 0, mesh.gf, row.loc, row.type);
        EXPECT_EQ(back.get(1), nullptr);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
    }
}

// Heat on nodes and on elements both carry table ids. Three loaded nodes against one loaded
// element make the column counts differ, and ids 21 and 37 show whether the two were mixed up.
TEST(VdmLoadDef, HeatTableIdsOfNodesAndElementsToldApartByColumns)
{
    Hexes mesh(2);
    Cases cases;
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(cases.h, mesh.gf, 3, &lc);
    const double q = 4.;
    const int tn = 21, te = 37;
    for (int i = 1; i <= 3; i++)
    {
        vis_LCaseSetConcdv(lc, i, 3, &q);
        vis_LCaseSetConcTId(lc, i, 3, &tn);
    }
    const double h[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    vis_LCaseSetElemdv(lc, 2, 2, h);
    vis_LCaseSetElemTId(lc, 2, 2, &te);
    MemLib lib;
    vdm_DataFunWriteLCase(lib.df, cases.h, 0, 16, 2);
    Cases back;
    for (int a : search(lib.lib(), 1, 3))
        vdm_LibraryLoadLCase(lib.df, lib.lib(), back.h, a, mesh.gf, 1, 3);
    std::vector<int> el = search(lib.lib(), 4, 2);
    ASSERT_EQ(el.size(), 1u);
    vdm_LibraryLoadLCase(lib.df, lib.lib(), back.h, el[0], mesh.gf, 4, 2);
    vis_LCase* b = back.get(3);
    ASSERT_NE(b, nullptr);
    int tid = 0;
    vis_LCaseConcTId(b, 2, 3, &tid);
    EXPECT_EQ(tid, 21);
    vis_LCaseElemTId(b, 2, 2, &tid);
    EXPECT_EQ(tid, 37);
    double v[8];
    vis_LCaseElemdv(b, 2, 2, v);
    EXPECT_EQ(v[7], 1.);
}
} // namespace test_vdm_loaddef
