/*
 * Checks the model data kept beside the mesh: parameter words, units and coordinate systems. Each
 * test fills objects, writes them to a MemLib through its vdm_DataFun, inspects the datasets and
 * loads them into fresh objects to compare. For units and coordinate systems the datasets are
 * first declared in a bare vdm_Library, where just names, sizes and identifiers are examined.
 * Empty input is tried too and must leave nothing behind.
 */
#include "kit/vdm/natlib_fixture.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_units.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_modelparam
{
using natlib::MemLib;

// A unit square of four nodes, cut along the diagonal from node 1 to node 3 into two triangles.
// The caller ends the mesh.
vis_Connect* flatMesh()
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 4, 2);
    const float x[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; i++)
        vis_ConnectSetCoords(c, i + 1, x[i]);
    const int t1[] = {1, 2, 3}, t2[] = {1, 3, 4};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, t1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 2, t2);
    return c;
}

TEST(VdmModelParam, ParametersOfATwoDimensionalMesh)
{
    vis_Connect* c = flatMesh();
    vis_ConnectSetDimension(c, 2);
    int words[VDM_NUMPARAMETER];
    vdm_ParametersFromConnect(c, 42, words);
    // Words 0 and 1 are the numbers of nodes and elements, and word 13 is the second argument
    // passed in. Word 10 depends on the dimension: 3 for this flat mesh, 0 once the dimension is
    // set to 3.
    EXPECT_EQ(words[0], 4);
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[2], 2);
    EXPECT_EQ(words[10], 3);
    EXPECT_EQ(words[13], 42);
    vis_ConnectSetDimension(c, 3);
    int solid[VDM_NUMPARAMETER];
    vdm_ParametersFromConnect(c, 0, solid);
    EXPECT_EQ(solid[10], 0);

    MemLib m;
    vdm_DataFunWriteParameters(m.df, words, 1);
    std::vector<int> hol = m.ints("PARAMETER.HOL.T");
    ASSERT_EQ(hol.size(), 200u);
    // The text is packed into the integer words. Reading it as a C string also requires a zero
    // byte straight after it.
    EXPECT_EQ(std::string((const char*)hol.data()), "ZID Model");
    EXPECT_EQ(natlib::attText(m.lib(), 0, "Model"), "Parameters");
    EXPECT_EQ(natlib::attText(m.lib(), 1, "Description"), "Model Hollerith Parameters");

    // the record written again after the solution properties is the one read
    vsy_List* sprops = vsy_ListBegin();
    vis_SProp* a = vis_SPropBegin();
    vis_SPropDef(a, 1);
    vis_SPropSetValuei(a, 0, 5);
    vis_SProp* b = vis_SPropBegin();
    vis_SPropDef(b, 4);
    vsy_ListInsert(sprops, 0, a);
    vsy_ListInsert(sprops, 1, b);
    // Updates the words already filled from the mesh: the value 5 of the first property goes to
    // word 8, and the 4 that defined the second goes to word 9.
    vdm_ParametersFromSProp(sprops, words);
    EXPECT_EQ(words[8], 5);
    EXPECT_EQ(words[9], 4);
    vdm_DataFunWriteParameters(m.df, words, 0);
    int back[VDM_NUMPARAMETER], found = 0;
    vdm_LibraryLoadParameters(m.df, m.lib(), back, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(std::vector<int>(back, back + 200), std::vector<int>(words, words + 200));
    // The properties are ended one by one, and the list that held their pointers is ended after
    // them.
    vis_SPropEnd(a);
    vis_SPropEnd(b);
    vsy_ListEnd(sprops);

    MemLib grid;
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vdm_DataFunWriteGridParameters(grid.df, gf);
    std::vector<int> g = grid.ints("PARAMETER.INT.T");
    ASSERT_EQ(g.size(), 200u);
    EXPECT_EQ(g[0], 4);
    EXPECT_EQ(g[1], 2);
    EXPECT_EQ(g[2], 0);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);

    MemLib none;
    // found is still 1 from the load before, so the 0 expected here has to be written by the call.
    // A library without parameters is no error, just not found.
    vdm_LibraryLoadParameters(none.df, none.lib(), back, &found);
    EXPECT_EQ(found, 0);
}

TEST(VdmModelParam, UnitsDeclareWriteAndLoad)
{
    vis_Units* u = vis_UnitsBegin();
    vis_UnitsSetBase(u, 1, 3);
    vis_UnitsSetConv(u, 1, 1);
    vis_UnitsSetBase(u, 3, 201);
    vis_UnitsSetFactor(u, 1, 0.001);
    vis_UnitsSetFactor(u, 5, 273.15);
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefUnits(u, lib);
    // Null units add no declaration: the list below still has exactly two datasets.
    vdm_LibraryDefUnits(nullptr, lib);
    // Each text is name, record length, rows, columns, type and identifier. The identifier 1103 is
    // the one passed to vdm_LibraryReadUnits below.
    EXPECT_EQ(natlib::shapes(lib, true),
              std::vector<std::string>({"UNITS.TYPE.T 12 12 1 1 1103", "UNITS.T 7 7 1 4 1104"}));
    EXPECT_EQ(natlib::attText(lib, 0, "Model"), "Units");
    vdm_LibraryEnd(lib);

    MemLib m;
    vdm_DataFunWriteUnits(m.df, u);
    std::vector<int> codes(12);
    vdm_LibraryReadUnits(u, 1103, codes.data(), nullptr);
    EXPECT_EQ(m.ints("UNITS.TYPE.T"), codes);
    // Base and conversion codes lie in pairs, so the base of type 3 is at index 2 * (3 - 1) = 4.
    // Seven types less type 5, which has a factor but no codes to compare, make six pairs, hence
    // 12.
    EXPECT_EQ(codes[0], 3);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(codes[4], 201);
    int idst = -1, n = 0;
    vdm_LibrarySearchUnits(m.lib(), &idst, &n);
    ASSERT_EQ(n, 1);
    vis_Units* back = vis_UnitsBegin();
    vdm_LibraryLoadUnits(m.df, m.lib(), back);
    for (int t = 1; t <= 7; t++)
    {
        // The two start values differ, so a query that leaves its result untouched cannot pass as
        // equal. The integer pairs below do the same.
        double fa = 0, fb = 1;
        vis_UnitsGetFactor(u, t, &fa);
        vis_UnitsGetFactor(back, t, &fb);
        EXPECT_EQ(fa, fb) << t;
        if (t == 5)
            continue;
        int ba = 0, bb = 1, ca = 0, cb = 1;
        vis_UnitsGetBase(u, t, &ba);
        vis_UnitsGetBase(back, t, &bb);
        vis_UnitsGetConv(u, t, &ca);
        vis_UnitsGetConv(back, t, &cb);
        EXPECT_EQ(ba, bb) << t;
        EXPECT_EQ(ca, cb) << t;
    }
    vis_UnitsEnd(back);
    vis_UnitsEnd(u);
}

TEST(VdmModelParam, CoordinateSystemsRoundTrip)
{
    vsy_HashTable* table = vsy_HashTableBegin();
    for (int id : {5, 12})
    {
        vis_CoordSys* cs = vis_CoordSysBegin();
        vis_CoordSysDef(cs, id == 5 ? 1 : 2);
        const double o[3] = {1.0 * id, 2, 3};
        // A quarter turn about the third axis. The matrix is not symmetric, so a triad written or
        // read transposed would differ.
        const double t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        vis_CoordSysSetOriginTriad(cs, o, t);
        vis_CoordSysSetId(cs, id);
        vsy_HashTableInsert(table, id, cs);
    }
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefCoordSys(table, lib, 0);
    // Twelve values per system, three for the origin and nine for the triad, in two columns. The
    // declaration gives type 2, while the write further down stores type 4.
    EXPECT_EQ(natlib::shapes(lib, true),
              std::vector<std::string>(
                  {"CSYS.T 24 12 2 2 1100", "CSYS.TYPE.T 2 1 2 1 1102", "CSYS.ID.T 2 1 2 1 1101"}));
    EXPECT_EQ(natlib::attText(lib, 2, "Description"), "Coordinate System Identifier");
    vdm_LibraryEnd(lib);

    MemLib m;
    vdm_DataFunWriteCoordSys(m.df, table);
    EXPECT_EQ(
        natlib::shapes(m.lib()),
        std::vector<std::string>({"CSYS.T 24 12 2 4", "CSYS.TYPE.T 2 1 2 1", "CSYS.ID.T 2 1 2 1"}));
    std::vector<float> f(24);
    vdm_LibraryReadCoordSys(table, 1100, 0, nullptr, f.data(), nullptr);
    std::vector<double> d = m.doubles("CSYS.T");
    // Exact comparison of float with double works here because the values are small whole numbers,
    // which a float holds without rounding.
    for (size_t i = 0; i < 24; i++)
        EXPECT_EQ((double)f[i], d[i]) << i;
    int idst = -1, n = 0;
    vdm_LibrarySearchCoordSys(m.lib(), &idst, &n);
    ASSERT_EQ(n, 1);
    vsy_HashTable* back = vsy_HashTableBegin();
    vdm_LibraryLoadCoordSys(m.df, m.lib(), back);
    int count = 0;
    vsy_HashTableCount(back, &count);
    ASSERT_EQ(count, 2);
    // The systems are found by identifier, so the order in which the table was written does not
    // matter.
    for (int id : {5, 12})
    {
        void* a = nullptr;
        void* b = nullptr;
        vsy_HashTableLookup(table, id, &a);
        vsy_HashTableLookup(back, id, &b);
        ASSERT_NE(b, nullptr);
        double oa[3], ta[9], ob[3], tb[9];
        vis_CoordSysGetOriginTriad((vis_CoordSys*)a, oa, ta);
        vis_CoordSysGetOriginTriad((vis_CoordSys*)b, ob, tb);
        EXPECT_EQ(std::vector<double>(oa, oa + 3), std::vector<double>(ob, ob + 3));
        EXPECT_EQ(std::vector<double>(ta, ta + 9), std::vector<double>(tb, tb + 9));
        int typeA = 0, typeB = 0, cid = 0;
        vis_CoordSysInq((vis_CoordSys*)a, &typeA);
        vis_CoordSysInq((vis_CoordSys*)b, &typeB);
        vis_CoordSysGetId((vis_CoordSys*)b, &cid);
        EXPECT_EQ(typeA, typeB);
        EXPECT_EQ(cid, id);
    }
    // The tables hold plain pointers, so the systems are ended through the callback before their
    // table goes. The two tables have objects of their own, and neither pass touches the other's.
    for (vsy_HashTable* h : {table, back})
    {
        vsy_HashTableForEach(h, [](void* p) { vis_CoordSysEnd((vis_CoordSys*)p); });
        vsy_HashTableEnd(h);
    }

    vsy_HashTable* empty = vsy_HashTableBegin();
    MemLib none;
    // An empty table writes no dataset at all, not one with zero columns.
    vdm_DataFunWriteCoordSys(none.df, empty);
    EXPECT_EQ(none.lib()->numdataset, 0);
    vsy_HashTableEnd(empty);
}
} // namespace test_vdm_modelparam
