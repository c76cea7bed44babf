/*
 * Tests how contact pairs and id sets travel between the kit's objects and the datasets of a
 * library held in memory. Most tests build an object or put raw datasets by name, run the writer
 * or loader, and compare dataset contents or the reloaded object. The number after the colon in a
 * dataset name is the key of the object in its hash table, on writing and on loading alike.
 * Further cases feed an older layout and datasets that are short or absent, where the loader has
 * to report and leave the table without an entry.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_contdef.h"
#include "vdm_describe.h"
#include "vdm_setdef.h"
#include "vdm_setload.h"
#include "vis_connect.h"
#include "vis_cpair.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_idtran.h"
#include "vis_uprop.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_contset
{
using natlib::MemLib;

// separate hexahedra, enough for faces to be checked against
struct Hexes
{
    // Both members are created before the constructor body runs, so the body can fill them at
    // once.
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
                // Node numbers start at 1 and no two elements share one: element 1 has nodes 1 to
                // 8, element 2 has 9 to 16.
                ix[i] = 8 * (e - 1) + i + 1;
                // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. For e = 2 and
                // i = 5 this gives (3, 0, 1). Neighbours touch in space but stay unconnected.
                const double x[3] = {(double)e + (i & 1), (double)((i >> 1) & 1),
                                     (double)(i >> 2)};
                vis_ConnectSetCoordsdv(c, ix[i], x);
            }
            vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        // Runs last because the grid functions are set up from the finished connectivity, nodes
        // and topology included.
        vis_ConnectGridFun(c, gf);
    }
    ~Hexes()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

// Owns the hash table and every pair inserted into it, so a test must not end an inserted pair
// itself.
struct Pairs
{
    vsy_HashTable* h = vsy_HashTableBegin();
    ~Pairs()
    {
        vsy_HashTableInitIter(h);
        for (;;)
        {
            int key = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(h, &key, &v);
            // A null value marks the end of the iteration, so the table must not hold null
            // entries: the pairs behind one would not be ended.
            if (!v)
                break;
            vis_CPairEnd((vis_CPair*)v);
        }
        // The table goes last, as the loop above still walks through it to reach the pairs.
        vsy_HashTableEnd(h);
    }
    // Gives null for a key that is not in the table; the test of skipped pairs relies on that. The
    // pair stays owned by the table.
    vis_CPair* get(int key)
    {
        void* v = nullptr;
        vsy_HashTableLookup(h, key, &v);
        return (vis_CPair*)v;
    }
};

// Returns the flagged master faces of one element, numbered from 1. The buffer takes 32 faces,
// ample for the six of a hexahedron.
std::vector<int> masterFaces(vis_CPair* cp, int elem)
{
    int num = 0, nos[32];
    vis_CPairGetMasterList(cp, elem, &num, nos);
    return std::vector<int>(nos, nos + num);
}

TEST(VdmContDef, MasterFacesSlaveNodesAndValues)
{
    Pairs pairs;
    Hexes mesh(12);
    vis_CPair* cp = vis_CPairBegin();
    vis_CPairSetObject(cp, 2070, mesh.gf);
    vis_CPairDef(cp, 3, 1);
    vis_CPairSetType(cp, 1);
    vis_CPairSetName(cp, "lid");
    vis_CPairSetMaster(cp, 7, 1);
    vis_CPairSetMaster(cp, 7, 4);
    vis_CPairSetMaster(cp, 9, 2);
    // Node 3 is set before node 1 on purpose: the datasets checked below come out in node order,
    // with the areas following their nodes.
    vis_CPairSetSlaveNodedv(cp, 3, 0.25);
    vis_CPairSetSlaveNodedv(cp, 1, 0.5);
    vis_CPairSetValued(cp, 4, 0.3);
    vis_CPairSetValuei(cp, 2, 5);
    vsy_HashTableInsert(pairs.h, 2, cp);

    MemLib m;
    // The last argument, 10, comes back as the column count of CONT.SLAV.AREA.N:2 in the
    // declarations below, although only two values are stored there.
    vdm_DataFunWriteCPair(m.df, pairs.h, 10);
    // Each column is an element and one of its faces, (7, 1), (7, 4) and (9, 2), so 2 rows by 3
    // columns make 6 integers.
    EXPECT_EQ(m.ints("CONT.MAST.ELEM.FACE.T:2"), std::vector<int>({7, 1, 7, 4, 9, 2}));
    EXPECT_EQ(natlib::shapes(m.lib())[m.find("CONT.MAST.ELEM.FACE.T:2")],
              "CONT.MAST.ELEM.FACE.T:2 6 2 3 1");
    EXPECT_EQ(m.ints("CONT.SLAV.NODE.T:2"), std::vector<int>({1, 3}));
    EXPECT_EQ(m.doubles("CONT.SLAV.AREA.N:2"), std::vector<double>({0.5, 0.25}));
    EXPECT_EQ(m.ints("CONT.TYPE.T:2"), std::vector<int>({3, 1, 1}));
    std::vector<int> flags = m.ints("CONT.FLAG.T:2");
    // The flag of value type t sits at index t + 1: types 2 and 4 were set, so indices 3 and 5 are
    // 1, while indices 2 and 4, for types 1 and 3, stay 0.
    ASSERT_EQ(flags.size(), 128u);
    EXPECT_EQ(flags[3], 1); // type 2
    EXPECT_EQ(flags[5], 1); // type 4
    EXPECT_EQ(flags[1] + flags[2] + flags[4], 0);
    EXPECT_EQ(natlib::attText(m.lib(), m.find("CONT.T:2"), "Name"), "lid");

    // Declaring without writing must lead to the same names and shapes as the writer, and the
    // order of the datasets is compared too.
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefCPair(lib, pairs.h, 2, 10);
    EXPECT_EQ(natlib::shapes(lib, true),
              std::vector<std::string>(
                  {"CONT.T:2 128 128 1 4 1300", "CONT.FLAG.T:2 128 128 1 1 1301",
                   "CONT.INT.T:2 128 128 1 1 1302", "CONT.TYPE.T:2 3 3 1 1 1310",
                   "CONT.MAST.ELEM.FACE.T:2 6 2 3 1 1324", "CONT.SLAV.NODE.T:2 2 1 2 1 1334",
                   "CONT.SLAV.AREA.N:2 2 1 10 4 1333"}));
    vdm_LibraryEnd(lib);

    Pairs back;
    int idst = -1, n = 0;
    // The search gives the index of the dataset to start from, which the loader takes as its
    // argument, and the number found.
    vdm_LibrarySearchCPair(m.lib(), 1, &idst, &n);
    ASSERT_EQ(n, 1);
    vdm_LibraryLoadCPair(m.df, m.lib(), back.h, idst, mesh.gf);
    vis_CPair* b = back.get(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(masterFaces(b, 7), std::vector<int>({1, 4}));
    EXPECT_EQ(masterFaces(b, 9), std::vector<int>({2}));
    double area = 0, v4 = 0;
    vis_CPairGetSlaveNodedv(b, 3, &area);
    EXPECT_EQ(area, 0.25);
    vis_CPairValueDouble(b, 4, &v4);
    EXPECT_EQ(v4, 0.3);
    // f1 starts at 1 so that the 0 for the unset type 1 has to come from the call.
    int v2 = 0, f1 = 1;
    vis_CPairValueInteger(b, 2, &v2);
    EXPECT_EQ(v2, 5);
    vis_CPairValueFlag(b, 1, &f1);
    EXPECT_EQ(f1, 0);
    char name[90];
    vis_CPairGetName(b, name);
    EXPECT_STREQ(name, "lid");
}

TEST(VdmContDef, MasterWithoutFlaggedFacesWritesNoEntityDataset)
{
    Pairs pairs;
    vis_CPair* cp = vis_CPairBegin();
    vis_CPairDef(cp, 3, 0);
    vsy_HashTableInsert(pairs.h, 1, cp);
    MemLib m;
    vdm_DataFunWriteCPair(m.df, pairs.h, 4);
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
    EXPECT_EQ(m.find("CONT.MAST.ELEM.FACE.T:1"), -1);
    // With neither master faces nor slave nodes four datasets are written, against the seven
    // declared for the full pair above.
    EXPECT_EQ(m.lib()->numdataset, 4);
}

TEST(VdmContDef, OldFormFlagWords)
{
    MemLib m;
    std::vector<double> reals(128, 0.);
    m.put("CONT.T:4", 128, 1, 4, reals);
    m.put("CONT.FLAG.T:4", 128, 1, 1, std::vector<int>(128, 0));
    m.put("CONT.INT.T:4", 128, 1, 1, std::vector<int>(128, 0));
    m.put("CONT.TYPE.T:4", 3, 1, 1, std::vector<int>({3, 0, 1}));
    m.put("CONT.MAST.ELEM.T:4", 1, 1, 1, std::vector<int>({12}));
    // bits 0 and 3, and bit 7 which no face has
    m.put("CONT.MAST.FACE.E:4", 1, 1, 1, std::vector<int>({9 | 128}));
    // The mesh needs 12 elements because the master element is number 12, and its shape decides
    // which faces exist.
    Hexes mesh(12);
    Pairs back;
    vdm_LibraryLoadCPair(m.df, m.lib(), back.h, m.find("CONT.T:4"), mesh.gf);
    ASSERT_NE(back.get(4), nullptr);
    // Bit b stands for face b + 1. The word is 1 + 8 + 128 = 137, so bits 0 and 3 give faces 1 and
    // 4, and bit 7 would be face 8, which a hexahedron lacks.
    EXPECT_EQ(masterFaces(back.get(4), 12), std::vector<int>({1, 4}));
}

// Each row spoils one dataset and keeps the others whole, so the single report can only come from
// that one. A count of 0 for ntype means the dataset is not put at all.
TEST(VdmContDef, ShortOrMissingCompanionsSkipThePair)
{
    struct Row
    {
        const char* what;
        int nreal, nflag, ntype;
    };
    const Row rows[] = {{"short CONT.T", 3, 128, 3},
                        {"short CONT.FLAG.T", 128, 5, 3},
                        {"missing CONT.TYPE.T", 128, 128, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A fresh library for each row, since the rows reuse the same dataset names.
        MemLib m;
        m.put("CONT.T:1", row.nreal, 1, 4, std::vector<double>((size_t)row.nreal, 1.));
        m.put("CONT.FLAG.T:1", row.nflag, 1, 1, std::vector<int>((size_t)row.nflag, 1));
        m.put("CONT.INT.T:1", 128, 1, 1, std::vector<int>(128, 0));
        if (row.ntype)
            m.put("CONT.TYPE.T:1", 3, 1, 1, std::vector<int>({3, 0, 1}));
        kittest::ReportCapture cap;
        Pairs back;
        vdm_LibraryLoadCPair(m.df, m.lib(), back.h, m.find("CONT.T:1"), nullptr);
        EXPECT_EQ(back.get(1), nullptr);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
    }
}

TEST(VdmSetLoad, FaceSetRoundTripAndUserValues)
{
    vsy_HashTable* sets = vsy_HashTableBegin();
    vis_IdTran* faces = vis_IdTranBegin();
    vis_IdTranDef(faces, 2);
    vis_IdTranSetEntType(faces, 4, 3);
    // Positions count from 1, and one id may appear more than once: element 12 is entered twice,
    // with faces 3 and 5.
    vis_IdTranSetId(faces, 1, 12);
    vis_IdTranSetEnt(faces, 1, 3);
    vis_IdTranSetId(faces, 2, 12);
    vis_IdTranSetEnt(faces, 2, 5);
    vis_IdTranSetName(faces, "skin");
    vis_IdTranSetListType(faces, 2);
    vsy_HashTableInsert(sets, 6, faces);
    MemLib m;
    vdm_DataFunWriteEntIdTran(m.df, sets);
    EXPECT_EQ(m.ints("SET.ELEM.FACE.T:6"), std::vector<int>({12, 3, 12, 5}));
    int idst = m.find("SET.ELEM.FACE.T:6");
    EXPECT_EQ(natlib::shapes(m.lib())[idst], "SET.ELEM.FACE.T:6 4 2 2 1");
    EXPECT_EQ(natlib::attText(m.lib(), idst, "Type"), "2");
    EXPECT_EQ(natlib::attText(m.lib(), idst, "Spec"), "0");
    // Ends the table after the data has gone into m; faces was handed over to the table and gets
    // no end call of its own.
    vdm_IdTranHashEnd(sets);

    // a node set with a free integer attribute
    m.put("SET.NODE.T:3", 1, 2, 1, std::vector<int>({40, 41}));
    int n = m.find("SET.NODE.T:3");
    const int seven = 7;
    vdm_DataFunAddAttribute(m.df, n, "Model", 10, 3, "Node Sets");
    // Of the two attributes added, only this one arrives as a user value: the count checked below
    // is 1 and its value is 7.
    vdm_DataFunAddAttribute(m.df, n, "CheckSum", 1, 1, &seven);

    vsy_HashTable* back = vsy_HashTableBegin();
    vdm_LibraryLoadEntIdTran(m.df, m.lib(), back, idst);
    void* v = nullptr;
    vsy_HashTableLookup(back, 6, &v);
    ASSERT_NE(v, nullptr);
    vis_IdTran* b = (vis_IdTran*)v;
    int parent = 0, child = 0, id = 0, ent = 0, type = 0;
    vis_IdTranGetEntType(b, &parent, &child);
    EXPECT_EQ(child, 3);
    vis_IdTranGetId(b, 2, &id);
    vis_IdTranGetEnt(b, 2, &ent);
    EXPECT_EQ(id, 12);
    EXPECT_EQ(ent, 5);
    vis_IdTranGetListType(b, &type);
    EXPECT_EQ(type, 2);
    char name[90];
    vis_IdTranGetName(b, name);
    EXPECT_STREQ(name, "skin");

    // Loads into the table that already holds set 6; the node set lands beside it under key 3.
    vdm_LibraryLoadIdTran(m.df, m.lib(), back, n);
    vsy_HashTableLookup(back, 3, &v);
    ASSERT_NE(v, nullptr);
    vis_UProp* u = nullptr;
    vis_IdTranGetUProp((vis_IdTran*)v, &u);
    ASSERT_NE(u, nullptr);
    int num = 0, value = 0;
    vis_UPropNum(u, &num);
    EXPECT_EQ(num, 1);
    vis_UPropValueInteger(u, 1, &value);
    EXPECT_EQ(value, 7);
    // The caller supplies the room, one integer for each id in the set, here two.
    int ids[2] = {0, 0};
    vdm_LibraryReadIdTran(back, 3, ids);
    EXPECT_EQ(ids[1], 41);
    vdm_IdTranHashEnd(back);
}

TEST(VdmSetLoad, ShortFaceSetIsSkipped)
{
    MemLib m;
    // 2 rows by 3 columns call for 6 integers, but only 3 are stored.
    m.put("SET.ELEM.FACE.T:1", 2, 3, 1, std::vector<int>({1, 2, 3}));
    kittest::ReportCapture cap;
    vsy_HashTable* back = vsy_HashTableBegin();
    // Index 0 is the only dataset in this library.
    vdm_LibraryLoadEntIdTran(m.df, m.lib(), back, 0);
    int n = 0;
    vsy_HashTableCount(back, &n);
    // The set is left out as a whole, with no entry for the part that could be read, and one
    // report is raised.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cap.reports().size(), 1u);
    vdm_IdTranHashEnd(back);
}
} // namespace test_vdm_contset
