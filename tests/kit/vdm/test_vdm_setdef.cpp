/*
 * Checks how tables of id sets, and a dictionary of named id lists, turn into datasets and
 * attributes of a vdm library. Sets are built as vis_IdTran objects and filed under integer ids in
 * a vsy_HashTable. The tests then either declare the datasets in a vdm_Library and compare shapes
 * and attributes, or write them through a MemLib and read the ids back. The tests own the sets as
 * well as the tables, so ending a library is separate from releasing the sets.
 */
#include "kit/vdm/natlib_fixture.h"
#include "vdm_nametab.h"
#include "vdm_setdef.h"
#include "vis_idtran.h"
#include "vis_uprop.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_setdef
{
using natlib::MemLib;

// Positions in a vis_IdTran start at 1, so ids[i] goes to i + 1. The name is set only when one is
// given, so an unnamed set later reports an empty Name attribute. The caller must end the returned
// set.
vis_IdTran* makeSet(std::vector<int> ids, const char* name = nullptr)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, (int)ids.size());
    for (size_t i = 0; i < ids.size(); i++)
        vis_IdTranSetId(t, (int)i + 1, ids[i]);
    if (name)
        vis_IdTranSetName(t, name);
    return t;
}

// The property object is reached through its set, so it is ended before the set, and the table
// goes last because the iteration still runs over it. A null value from the iterator marks the
// end.
void endSets(vsy_HashTable* h)
{
    vsy_HashTableInitIter(h);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(h, &key, &v);
        if (!v)
            break;
        vis_IdTranEndUProp((vis_IdTran*)v);
        vis_IdTranEnd((vis_IdTran*)v);
    }
    vsy_HashTableEnd(h);
}

// The ids go in as 30, 4, 17, 9, so a result in id order cannot simply be insertion order. Set 9
// is empty and must yield no dataset.
struct Sets
{
    vsy_HashTable* h = vsy_HashTableBegin();
    Sets()
    {
        vsy_HashTableInsert(h, 30, makeSet({7, 8}, "top"));
        vsy_HashTableInsert(h, 4, makeSet({600000, 500000}));
        vis_IdTran* colored = makeSet({1, 2, 3, 4, 5});
        vis_UProp* u = vis_UPropBegin();
        vis_UPropSetType(u, 1, "COLOR", 3, 1);
        const int rgb[3] = {255, 128, 0};
        vis_UPropSetValueiv(u, 1, rgb);
        vis_UPropSetType(u, 2, "LABEL", 6, 3);
        vis_UPropSetValuec(u, 2, "shell");
        vis_IdTranSetUProp(colored, u);
        vsy_HashTableInsert(h, 17, colored);
        vsy_HashTableInsert(h, 9, makeSet({}));
    }
    ~Sets() { endSets(h); }
};

TEST(VdmSetDef, NodeSetsDeclaredInIdOrderWithAttributes)
{
    Sets sets;
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefSets(sets.h, lib, 1021);
    // After the name come length, rows and columns: set 17 holds five ids, so 5 = 1 x 5. The last
    // number repeats the type passed to vdm_LibraryDefSets.
    EXPECT_EQ(natlib::shapes(lib, true),
              std::vector<std::string>({"SET.NODE.T:4 2 1 2 1 1021", "SET.NODE.T:17 5 1 5 1 1021",
                                        "SET.NODE.T:30 2 1 2 1 1021"}));
    EXPECT_EQ(natlib::attText(lib, 0, "Model"), "Node Sets");
    EXPECT_EQ(natlib::attText(lib, 0, "Description"), "Node Set");
    // reduced as the running sum passes a million
    EXPECT_EQ(natlib::attText(lib, 0, "CheckSum"), "100000");
    EXPECT_EQ(natlib::attText(lib, 0, "Name"), "");
    EXPECT_EQ(natlib::attText(lib, 1, "COLOR"), "255 128 0");
    EXPECT_EQ(natlib::attText(lib, 1, "LABEL"), "shell");
    EXPECT_EQ(natlib::attText(lib, 1, "CheckSum"), "15");
    EXPECT_EQ(natlib::attText(lib, 2, "Name"), "top");
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, 1, &d);
    const char* order[] = {"Model", "Description", "COLOR", "LABEL", "CheckSum"};
    // The set's own properties must sit between the fixed attributes and the closing CheckSum, in
    // the order of their property numbers.
    ASSERT_EQ(d->numatt, 5);
    for (int i = 0; i < 5; i++)
    {
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, i, &a);
        EXPECT_STREQ(a->name, order[i]);
    }

    vdm_Library* elib = vdm_LibraryBegin();
    vdm_LibraryDef(elib, "decl", 1);
    // The same table is declared a second time with 1019, which changes the dataset names and the
    // Model text but not the ids.
    vdm_LibraryDefSets(sets.h, elib, 1019);
    ASSERT_EQ(elib->numdataset, 3);
    EXPECT_EQ(natlib::shapes(elib, true)[0], "SET.ELEM.T:4 2 1 2 1 1019");
    EXPECT_EQ(natlib::attText(elib, 0, "Model"), "Element Sets");
    vdm_LibraryEnd(elib);
    vdm_LibraryEnd(lib);

    // A table whose only set is empty declares nothing at all.
    vsy_HashTable* empty = vsy_HashTableBegin();
    vsy_HashTableInsert(empty, 2, makeSet({}));
    vdm_Library* none = vdm_LibraryBegin();
    vdm_LibraryDef(none, "decl", 1);
    vdm_LibraryDefSets(empty, none, 1021);
    EXPECT_EQ(none->numdataset, 0);
    vdm_LibraryEnd(none);
    endSets(empty);
}

TEST(VdmSetDef, FaceAndEdgeSets)
{
    vsy_HashTable* h = vsy_HashTableBegin();
    // Here each id is paired with an entity number, giving two rows per column: two faces make 4 =
    // 2 x 2. The last argument of vis_IdTranSetEntType, 3 or 2, decides between FACE and EDGE in
    // the dataset name.
    vis_IdTran* faces = makeSet({10, 11});
    vis_IdTranSetEntType(faces, 4, 3);
    vis_IdTranSetEnt(faces, 1, 2);
    vis_IdTranSetEnt(faces, 2, 6);
    vis_IdTranSetListType(faces, 3);
    vsy_HashTableInsert(h, 5, faces);
    vis_IdTran* edges = makeSet({12});
    vis_IdTranSetEntType(edges, 4, 2);
    vis_IdTranSetEnt(edges, 1, 4);
    vis_IdTranSetSpec(edges, 7);
    vsy_HashTableInsert(h, 2, edges);
    // This set has no entity type, so vdm_LibraryDefEntSets must pass over it although its id
    // sorts first.
    vsy_HashTableInsert(h, 1, makeSet({1, 2}));
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefEntSets(h, lib);
    EXPECT_EQ(natlib::shapes(lib, true),
              std::vector<std::string>(
                  {"SET.ELEM.EDGE.T:2 2 2 1 1 1024", "SET.ELEM.FACE.T:5 4 2 2 1 1024"}));
    EXPECT_EQ(natlib::attText(lib, 0, "Description"), "Element Edge Set");
    EXPECT_EQ(natlib::attText(lib, 0, "Model"), "Element Entity Sets");
    EXPECT_EQ(natlib::attText(lib, 0, "Spec"), "7");
    EXPECT_EQ(natlib::attText(lib, 0, "Type"), "");
    EXPECT_EQ(natlib::attText(lib, 1, "Type"), "3");
    // The sum covers ids and entity numbers alike: 10 + 2 + 11 + 6 = 29.
    EXPECT_EQ(natlib::attText(lib, 1, "CheckSum"), "29");
    vdm_LibraryEnd(lib);
    endSets(h);
}

TEST(VdmSetDef, WrittenSetsHoldEveryIdOfLargerSets)
{
    Sets sets;
    MemLib m;
    // a largest set size below the real one must not cut or overrun a set
    vdm_DataFun_WriteIdTran(m.df, sets.h, 2, 1021);
    EXPECT_EQ(m.ints("SET.NODE.T:17"), std::vector<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(m.ints("SET.NODE.T:4"), std::vector<int>({600000, 500000}));
    EXPECT_EQ(m.find("SET.NODE.T:9"), -1);
    EXPECT_EQ(m.lib()->numdataset, 3);
    int i = m.find("SET.NODE.T:17");
    EXPECT_EQ(natlib::attText(m.lib(), i, "COLOR"), "255 128 0");
    EXPECT_EQ(natlib::attText(m.lib(), i, "LABEL"), "shell");
    // Written sets carry no CheckSum, unlike the merely declared ones, where set 17 has 15.
    EXPECT_EQ(natlib::attText(m.lib(), i, "CheckSum"), "");
    EXPECT_EQ(natlib::attText(m.lib(), i, "Model"), "Node Sets");
    EXPECT_EQ(natlib::attText(m.lib(), m.find("SET.NODE.T:30"), "Name"), "top");
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
}

TEST(VdmSetDef, IdentifierLists)
{
    vsy_Dictionary* lists = vsy_DictionaryBegin();
    // The ids are deliberately unsorted, because the list must be read back in stored order.
    // Entity type 1 ends the dataset name in N and type 4 in E.
    vis_IdTran* grids = makeSet({3, 1, 2});
    vis_IdTranSetEntType(grids, 1, 0);
    vsy_DictionaryInsert(lists, "GRIDS", grids);
    vis_IdTran* elems = makeSet({9, 8});
    vis_IdTranSetEntType(elems, 4, 0);
    vis_IdTranSetQualCode(elems, 1);
    char qname[VDM_NAME_MAX];
    vdm_DatasetQualName(1, qname);
    vsy_DictionaryInsert(lists, qname, elems);
    vis_IdTran* none = makeSet({});
    vis_IdTranSetEntType(none, 1, 0);
    vsy_DictionaryInsert(lists, "EMPTY", none);

    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefIdLists(lists, lib);
    ASSERT_EQ(lib->numdataset, 2);
    int g = -1, e = -1, c = 0;
    vdm_LibrarySearchDataset(lib, "ID.[GRIDS]:N", 1, &g, &c);
    ASSERT_EQ(c, 1);
    vdm_LibrarySearchDataset(lib, (std::string("ID.[") + qname + "]:E").c_str(), 1, &e, &c);
    ASSERT_EQ(c, 1);
    EXPECT_EQ(natlib::shapes(lib, true)[g], "ID.[GRIDS]:N 3 1 3 1 1091");
    EXPECT_EQ(natlib::attText(lib, g, "DataType"), "Scalar");
    std::string contents = natlib::attText(lib, g, "Contents");
    EXPECT_NE(contents.find("GRIDS"), std::string::npos) << contents;
    char qtext[VDM_NAME_MAX];
    vdm_DatasetQualText(1, qtext);
    EXPECT_NE(natlib::attText(lib, e, "Contents").find(qtext), std::string::npos);

    for (int idst : {g, e})
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib, idst, &d);
        // The buffer is sized from the declared record length and filled with -1, so an id left
        // unwritten would show in the comparison.
        std::vector<int> buf((size_t)d->lrec, -1);
        vdm_LibraryReadIdList(lists, d, buf.data());
        EXPECT_EQ(buf, idst == g ? std::vector<int>({3, 1, 2}) : std::vector<int>({9, 8}));
    }
    vdm_LibraryEnd(lib);
    vis_IdTranEnd(grids);
    vis_IdTranEnd(elems);
    vis_IdTranEnd(none);
    vsy_DictionaryEnd(lists);
}
} // namespace test_vdm_setdef
