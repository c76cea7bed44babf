/*
 * Checks that restraint, initial condition and multipoint constraint cases survive a trip through
 * a library. Cases sit in a Table keyed by case number; a write call turns them into named
 * datasets in a MemLib, a search finds the anchor datasets, and a load call rebuilds a case from
 * each anchor into a second Table. The number at the end of the dataset names ties the companions
 * of one case together and becomes the key on loading. Other tests put datasets by hand, to reach
 * layouts that the writer does not produce, and call the load directly.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_casedef.h"
#include "vdm_describe.h"
#include "vis_icase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_casedef
{
using natlib::MemLib;

// Owns a hash table and every case in it. Cases inserted through h must not be ended elsewhere,
// and end must match the type Obj, since the stored pointers are untyped.
template <class Obj> struct Table
{
    vsy_HashTable* h = vsy_HashTableBegin();
    void (*end)(Obj*);
    explicit Table(void (*e)(Obj*)) : end(e) {}
    ~Table()
    {
        vsy_HashTableInitIter(h);
        for (;;)
        {
            int key = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(h, &key, &v);
            // An integer key cannot signal the end, so a null value does. A null stored in the
            // table would therefore stop the loop early and leave the remaining cases unended.
            if (!v)
                break;
            end((Obj*)v);
        }
        vsy_HashTableEnd(h);
    }
    // Returns null for a number that is not in the table. The case stays the property of the
    // table.
    Obj* get(int key)
    {
        void* v = nullptr;
        vsy_HashTableLookup(h, key, &v);
        return (Obj*)v;
    }
    int count()
    {
        int n = 0;
        vsy_HashTableCount(h, &n);
        return n;
    }
};

// Runs one of the search functions and returns the dataset indices it found. The buffer takes 64
// of them, far more than these small libraries hold; resize then cuts it to the number found.
std::vector<int> searchAll(void (*search)(vdm_Library*, int, int*, int*), vdm_Library* lib)
{
    std::vector<int> idst(64);
    int n = 0;
    search(lib, 64, idst.data(), &n);
    idst.resize((size_t)n);
    return idst;
}

// node 2: tag 1 fixed, tag 3 prescribed 0.5 (table 7, dot 1); node 5: tag 2
// master 9; element 4: tag 1 prescribed -2
void fillRestraints(vsy_HashTable* h, int number)
{
    // The table creates the case on first request and keeps it, so rc is only borrowed here. Type
    // 1 needs no value, type 2 takes one, and type 3 takes a master node instead.
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(h, number, &rc);
    vis_RCaseSetName(rc, "Supports");
    double v = 0.5, e = -2.;
    vis_RCaseSetSPCdv(rc, 2, 1, 1, nullptr, 0);
    vis_RCaseSetSPCdv(rc, 2, 3, 2, &v, 0);
    int tid = 7;
    vis_RCaseSetSPCTId(rc, 2, 3, &tid);
    vis_RCaseSetSPCDot(rc, 2, 3, 1);
    vis_RCaseSetSPCdv(rc, 5, 2, 3, nullptr, 9);
    vis_RCaseSetElemCdv(rc, 4, 1, 2, &e);
}

TEST(VdmCaseDef, RestraintRowsAndRoundTrip)
{
    Table<vis_RCase> cases(vis_RCaseEnd);
    fillRestraints(cases.h, 3);
    MemLib m;
    // Case number 0 stands for all cases in the table. The 10 is the node count of the model: it
    // shows up as a declared dimension, while just the restrained nodes 2 and 5 get a row.
    vdm_DataFunWriteRCase(m.df, cases.h, 0, 10);
    EXPECT_EQ(m.ints("REST.INDEX.T:3"), std::vector<int>({2, 5}));
    EXPECT_EQ(m.ints("REST.TAG.T:3"), std::vector<int>({1, 2, 3}));
    // node 2 restrained on tags 1 and 3 of the three in use: (type, 0, type)
    EXPECT_EQ(m.ints("REST.COMP.N:3"), std::vector<int>({1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(m.doubles("REST.DISP.N:3"), std::vector<double>({0, 0, 0.5, 0, 0, 0}));
    // Every companion has the layout of REST.COMP.N, two rows of three tags. Node 5 is row 1 and
    // tag 2 is position 1, so master 9 lands at 1*3 + 1 = 4.
    EXPECT_EQ(m.ints("REST.MAST.N:3"), std::vector<int>({0, 0, 0, 0, 9, 0}));
    EXPECT_EQ(m.ints("REST.TID.N:3"), std::vector<int>({0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(m.ints("REST.DOT.N:3"), std::vector<int>({0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(m.ints("REST.ELEM.COMP.E:3"), std::vector<int>({2}));
    EXPECT_EQ(natlib::attText(m.lib(), m.find("REST.COMP.N:3"), "Link.Index"), "REST.INDEX.T:3");
    EXPECT_EQ(natlib::attText(m.lib(), m.find("REST.DISP.N:3"), "Link.Index"), "");
    EXPECT_EQ(natlib::attText(m.lib(), m.find("REST.COMP.N:3"), "Model"), "Restraint Cases");

    // One case has two anchors, one for its nodes and one for its elements. Loading both must fill
    // the same case, which is why the count below is 1.
    std::vector<int> anchors = searchAll(vdm_LibrarySearchRCase, m.lib());
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0], m.find("REST.COMP.N:3"));
    Table<vis_RCase> back(vis_RCaseEnd);
    for (int a : anchors)
        vdm_LibraryLoadRCase(m.df, m.lib(), back.h, a);
    ASSERT_EQ(back.count(), 1);
    vis_RCase* rc = back.get(3);
    ASSERT_NE(rc, nullptr);
    char name[81];
    vis_RCaseGetName(rc, name);
    EXPECT_STREQ(name, "Supports");
    int type = 0, master = 0, tid = 0, dot = 0;
    double v[2] = {0, 0};
    vis_RCaseSPCdv(rc, 2, 3, &type, v, &master);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(v[0], 0.5);
    vis_RCaseSPCTId(rc, 2, 3, &tid);
    vis_RCaseSPCDot(rc, 2, 3, &dot);
    EXPECT_EQ(tid, 7);
    EXPECT_EQ(dot, 1);
    vis_RCaseSPCdv(rc, 5, 2, &type, v, &master);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(master, 9);
    // Node 2 has no restraint on tag 2; the zero that fills its place in the row must not come
    // back as one.
    vis_RCaseSPCdv(rc, 2, 2, &type, v, &master);
    EXPECT_EQ(type, 0);
    vis_RCaseElemCdv(rc, 4, 1, &type, v);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(v[0], -2.);
}

TEST(VdmCaseDef, DeclaredRestraintsMatchWrittenOnes)
{
    Table<vis_RCase> cases(vis_RCaseEnd);
    fillRestraints(cases.h, 3);
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    // Declares the same datasets without writing any data. REST.COMP.N:3 has length 6, for 2 nodes
    // times 3 tags, although its declared shape is 3 by 10.
    vdm_LibraryDefRCase(lib, cases.h, 3, 10);
    EXPECT_EQ(natlib::shapes(lib, true),
              std::vector<std::string>(
                  {"REST.NAME.T:3 20 20 1 3 1115", "REST.INDEX.T:3 2 1 2 1 1112",
                   "REST.COMP.N:3 6 3 10 1 1110", "REST.TAG.T:3 3 3 1 1 1113",
                   "REST.DISP.N:3 6 3 10 4 1111", "REST.MAST.N:3 6 3 10 1 1114",
                   "REST.TID.N:3 6 3 10 1 1120", "REST.DOT.N:3 6 3 10 1 1121",
                   "REST.ELEM.INDEX.T:3 1 1 1 1 1118", "REST.ELEM.COMP.E:3 1 1 10 1 1116",
                   "REST.ELEM.TAG.T:3 1 1 1 1 1119", "REST.ELEM.DISP.N:3 1 1 10 4 1117"}));
    vdm_LibraryEnd(lib);
    // Both buffers are longer than the data and filled with -1, so the two entries left at the end
    // show that no more than six values are written.
    std::vector<int> ibuf(8, -1);
    std::vector<double> dbuf(8, -1);
    // The number 1110 is the last field of REST.COMP.N:3 in the shapes above and selects the
    // table. Integer tables go to ibuf, real ones such as 1111 to dbuf.
    vdm_LibraryReadRCase(cases.h, 3, 1110, ibuf.data(), dbuf.data());
    EXPECT_EQ(ibuf, std::vector<int>({1, 0, 2, 0, 3, 0, -1, -1}));
    vdm_LibraryReadRCase(cases.h, 3, 1111, ibuf.data(), dbuf.data());
    EXPECT_EQ(dbuf, std::vector<double>({0, 0, 0.5, 0, 0, 0, -1, -1}));
    vdm_LibraryReadRCase(cases.h, 3, 1119, ibuf.data(), dbuf.data());
    EXPECT_EQ(ibuf[0], 1);
}

TEST(VdmCaseDef, ComplexRestraintPairs)
{
    Table<vis_RCase> cases(vis_RCaseEnd);
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(cases.h, 1, &rc);
    // In mode 5 the case takes and returns values and table ids as pairs, so each pointer passed
    // must lead to two entries. The mode goes back to 1 before the case is written.
    vis_RCaseSetComplexMode(rc, 5);
    const double a[2] = {1.5, -0.25}, b[2] = {3., 4.};
    vis_RCaseSetSPCdv(rc, 1, 1, 2, a, 0);
    vis_RCaseSetSPCdv(rc, 3, 2, 2, b, 0);
    const int tids[2] = {11, 12};
    vis_RCaseSetSPCTId(rc, 3, 2, tids);
    vis_RCaseSetComplexMode(rc, 1);
    MemLib m;
    vdm_DataFunWriteRCase(m.df, cases.h, 0, 3);
    int d = m.find("REST.DISP.N:1");
    ASSERT_GE(d, 0);
    // Length 4 counts complex values, 2 nodes times 2 tags, so the read below delivers 8 doubles.
    // find gives -1 for an absent name, hence the ASSERT before the index is used.
    EXPECT_EQ(natlib::shapes(m.lib())[d], "REST.DISP.N:1 4 2 3 7");
    // node i, tag j at 2(i t + j): node 3 (row 1), tag 2 (position 1)
    std::vector<double> v(9);
    vdm_DataFunReadDataset(m.df, d, v.data());
    EXPECT_EQ(v[2 * (1 * 2 + 1)], 3.);
    EXPECT_EQ(v[2 * (1 * 2 + 1) + 1], 4.);
    // The integer ids have no complex type of their own and are stored as plain pairs, which
    // doubles the length to 8.
    EXPECT_EQ(m.ints("REST.TID.N:1"), std::vector<int>({0, 0, 0, 0, 0, 0, 11, 12}));

    Table<vis_RCase> back(vis_RCaseEnd);
    vdm_LibraryLoadRCase(m.df, m.lib(), back.h, m.find("REST.COMP.N:1"));
    vis_RCase* r = back.get(1);
    ASSERT_NE(r, nullptr);
    int flag = 0, type = 0, master = 0, t2[2] = {0, 0};
    vis_RCaseGetComplex(r, &flag);
    EXPECT_EQ(flag, 1);
    // A loaded case does not hand out pairs by itself; the mode must be switched before both parts
    // can be read.
    vis_RCaseSetComplexMode(r, 5);
    double got[2] = {0, 0};
    vis_RCaseSPCdv(r, 1, 1, &type, got, &master);
    EXPECT_EQ(got[0], 1.5);
    EXPECT_EQ(got[1], -0.25);
    vis_RCaseSPCTId(r, 3, 2, t2);
    EXPECT_EQ(t2[0], 11);
    EXPECT_EQ(t2[1], 12);
}

TEST(VdmCaseDef, ElementOnlyRestraintCase)
{
    Table<vis_RCase> cases(vis_RCaseEnd);
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(cases.h, 8, &rc);
    // A fixed element tag is all this case has. Datasets without content are left out, so there
    // are no node tables, and no value table either since nothing is prescribed.
    vis_RCaseSetElemCdv(rc, 6, 4, 1, nullptr);
    MemLib m;
    vdm_DataFunWriteRCase(m.df, cases.h, 0, 2);
    EXPECT_EQ(m.find("REST.COMP.N:8"), -1);
    EXPECT_EQ(m.find("REST.INDEX.T:8"), -1);
    EXPECT_EQ(m.find("REST.TAG.T:8"), -1);
    EXPECT_EQ(m.find("REST.ELEM.DISP.N:8"), -1);
    std::vector<int> anchors = searchAll(vdm_LibrarySearchRCase, m.lib());
    ASSERT_EQ(anchors.size(), 1u);
    Table<vis_RCase> back(vis_RCaseEnd);
    vdm_LibraryLoadRCase(m.df, m.lib(), back.h, anchors[0]);
    ASSERT_NE(back.get(8), nullptr);
    int type = 0;
    double v[2];
    vis_RCaseElemCdv(back.get(8), 6, 4, &type, v);
    EXPECT_EQ(type, 1);
}

TEST(VdmCaseDef, ComplexElementRestraintFromForeignLibrary)
{
    // our writer keeps element values real; another writer may store them as pairs
    MemLib m;
    m.put("REST.ELEM.INDEX.T:2", 1, 1, SYS_INTEGER, std::vector<int>({3}));
    int anchor = m.put("REST.ELEM.COMP.E:2", 1, 1, SYS_INTEGER, std::vector<int>({2}));
    // The length 20 is the 19 characters of the name plus the closing null. Without this link the
    // load could not tell which element the entry belongs to.
    vdm_DataFunAddAttribute(m.df, anchor, "Link.Index", 20, SYS_TEXT, "REST.ELEM.INDEX.T:2");
    m.put("REST.ELEM.TAG.T:2", 1, 1, SYS_INTEGER, std::vector<int>({1}));
    m.put("REST.ELEM.DISP.N:2", 1, 1, SYS_DOUBLECOMPLEX, std::vector<double>({5., 6.}));
    Table<vis_RCase> back(vis_RCaseEnd);
    vdm_LibraryLoadRCase(m.df, m.lib(), back.h, anchor);
    vis_RCase* r = back.get(2);
    ASSERT_NE(r, nullptr);
    int flag = 0, mode = 0, type = 0;
    vis_RCaseGetComplex(r, &flag);
    EXPECT_EQ(flag, 1);
    // The complex values mark the case as complex, yet its mode is still 1 after the load, so the
    // switch to 5 has to follow.
    vis_RCaseGetComplexMode(r, &mode);
    EXPECT_EQ(mode, 1);
    vis_RCaseSetComplexMode(r, 5);
    double got[2] = {0., 0.};
    vis_RCaseElemCdv(r, 3, 1, &type, got);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(got[0], 5.);
    EXPECT_EQ(got[1], 6.);
}

TEST(VdmCaseDef, InitialConditions)
{
    // The third argument of vis_ICaseSetSPVdv separates values, 1, from rates, 2. Case 1 has only
    // values and case 2 only rates, and each kind goes to datasets of its own.
    Table<vis_ICase> cases(vis_ICaseEnd);
    vis_ICase* all = vis_ICaseBegin();
    const int t1[1] = {1};
    for (int i = 1; i <= 3; i++)
    {
        double v = 10. * i;
        vis_ICaseSetSPVdv(all, i, 1, 1, t1, &v);
    }
    vsy_HashTableInsert(cases.h, 1, all);
    vis_ICase* rates = vis_ICaseBegin();
    const int tg[2] = {2, 6}, t1b[1] = {1};
    const double vv[2] = {0.2, 0.6}, one = 1.;
    vis_ICaseSetSPVdv(rates, 2, 2, 2, tg, vv);
    vis_ICaseSetSPVdv(rates, 3, 2, 1, t1b, &one);
    vsy_HashTableInsert(cases.h, 2, rates);

    MemLib m;
    // The 3 is the node count. Case 1 covers all three nodes, so its rows need no index; case 2
    // covers nodes 2 and 3 and must name them.
    vdm_DataFunWriteICase(m.df, cases.h, 0, 3);
    // every node has values: no index, no link
    EXPECT_EQ(m.find("INIT.DOF.INDX.T:1"), -1);
    EXPECT_EQ(natlib::attText(m.lib(), m.find("INIT.DOF.N:1"), "Link.Index"), "");
    EXPECT_EQ(m.doubles("INIT.DOF.N:1"), std::vector<double>({10, 20, 30}));
    // only rates in case 2
    EXPECT_EQ(m.find("INIT.DOF.N:2"), -1);
    EXPECT_EQ(m.ints("INIT.DOFDOT.TAG.T:2"), std::vector<int>({1, 2, 6}));
    // The columns are the tags 1, 2 and 6 used by any node. Node 2 fills the last two, node 3 the
    // first, and zeros fill the gaps.
    EXPECT_EQ(m.doubles("INIT.DOFDOT.N:2"), std::vector<double>({0, 0.2, 0.6, 1, 0, 0}));
    EXPECT_EQ(natlib::attText(m.lib(), m.find("INIT.DOFDOT.N:2"), "Link.Index"),
              "INIT.DOFDOT.INDX.T:2");

    Table<vis_ICase> back(vis_ICaseEnd);
    for (int a : searchAll(vdm_LibrarySearchICase, m.lib()))
        vdm_LibraryLoadICase(m.df, m.lib(), back.h, a);
    ASSERT_EQ(back.count(), 2);
    int n = 0, tags[31];
    double vals[31];
    vis_ICaseSPVdv(back.get(1), 3, 1, &n, tags, vals);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(vals[0], 30.);
    vis_ICaseSPVdv(back.get(2), 2, 2, &n, tags, vals);
    // Node 2 was given two tags but comes back with three: the filler 0 for tag 1 is loaded as an
    // initial rate like the others.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(vals[1], 0.2);
    EXPECT_EQ(vals[2], 0.6);
}

TEST(VdmCaseDef, UnevenMpcCaseAndDeletedCase)
{
    Table<vis_MCase> cases(vis_MCaseEnd);
    vis_MCase* mc = vis_MCaseBegin();
    const int n1[2] = {1, 2}, g1[2] = {1, 1};
    const double c1[2] = {1., -1.};
    vis_MCaseSetMPCdv(mc, 1, 2, n1, g1, c1, 0.);
    const int n3[4] = {4, 5, 6, 7}, g3[4] = {2, 2, 3, 3};
    const double c3[4] = {1., 2., 3., 4.};
    // Equation 3 has four terms against two in equation 1, and number 2 is left free. This forces
    // a size table and shows that equation numbers are not positions.
    vis_MCaseSetMPCdv(mc, 3, 4, n3, g3, c3, 0.);
    vsy_HashTableInsert(cases.h, 5, mc);
    vis_MCase* gone = vis_MCaseBegin();
    vis_MCaseSetMPCdv(gone, 1, 2, n1, g1, c1, 1.);
    vis_MCaseDel(gone, 1);
    vsy_HashTableInsert(cases.h, 6, gone);

    MemLib m;
    vdm_DataFunWriteMCase(m.df, cases.h, 0);
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
    int node = m.find("MPC.NODE.T:5");
    ASSERT_GE(node, 0);
    // The shape has 4 rows, for the longest equation, and 2 columns, but the length is 2+4 = 6:
    // terms are packed without padding, and MPC.SIZE.T tells where one equation ends.
    EXPECT_EQ(natlib::shapes(m.lib())[node], "MPC.NODE.T:5 6 4 2 1");
    EXPECT_EQ(m.ints("MPC.SIZE.T:5"), std::vector<int>({2, 4}));
    EXPECT_EQ(m.ints("MPC.ELEM.T:5"), std::vector<int>({1, 3}));
    // Both right-hand sides are zero, so no table is written for them. On loading, the missing
    // table must give 0, which the start value 1 of rhs below puts to the test.
    EXPECT_EQ(m.find("MPC.RHS.T:5"), -1);
    EXPECT_EQ(natlib::attText(m.lib(), node, "Link.Size"), "MPC.SIZE.T:5");
    // the all-deleted case leaves no trace
    for (int i = 0; i < m.lib()->numdataset; i++)
        EXPECT_EQ(natlib::shapes(m.lib())[i].find(":6 "), std::string::npos);

    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefMCase(lib, cases.h, 6);
    EXPECT_EQ(lib->numdataset, 0);
    vdm_LibraryEnd(lib);

    Table<vis_MCase> back(vis_MCaseEnd);
    for (int a : searchAll(vdm_LibrarySearchMCase, m.lib()))
        vdm_LibraryLoadMCase(m.df, m.lib(), back.h, a);
    ASSERT_EQ(back.count(), 1);
    int n = 0, ix[4], ig[4];
    double c[4], rhs = 1;
    vis_MCaseMPCdv(back.get(5), 3, &n, ix, ig, c, &rhs);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(ix[3], 7);
    EXPECT_EQ(ig[2], 3);
    EXPECT_EQ(c[1], 2.);
    EXPECT_EQ(rhs, 0.);
    vis_MCaseNum(back.get(5), 2, &n);
    EXPECT_EQ(n, 0);
}

// Each row spoils one companion of a written library; the load skips the
// case with a report instead of reading past what the library holds.
TEST(VdmCaseDef, MalformedLibrariesAreSkipped)
{
    // One library to build: what labels failures, family selects the loader, and link with
    // linkName is an optional attribute for the first dataset. The values are integers; tables of
    // doubles are added in the loop.
    struct Row
    {
        const char* what;
        int family; // 0 restraint, 1 initial condition, 2 multipoint constraint
        std::vector<std::pair<const char*, std::vector<int>>> datasets;
        const char* link;
        const char* linkName;
    };
    const std::vector<Row> rows = {
        {"missing Link.Index target", 0,
         {{"REST.COMP.N:1", {1}}, {"REST.TAG.T:1", {1}}}, "Link.Index", "REST.INDEX.T:1"},
        {"tag dataset of 40 entries", 0,
         {{"REST.INDEX.T:1", {1}}, {"REST.COMP.N:1", {1}}, {"REST.TAG.T:1", std::vector<int>(40, 1)}},
         "Link.Index", "REST.INDEX.T:1"},
        {"anchor shorter than index times tags", 0,
         {{"REST.INDEX.T:1", {1, 2, 3}}, {"REST.COMP.N:1", {1}}, {"REST.TAG.T:1", {1}}},
         "Link.Index", "REST.INDEX.T:1"},
        {"initial values without tags", 1, {{"INIT.DOF.N:1", {}}}, nullptr, nullptr},
        {"Link.Size beyond s", 2,
         {{"MPC.NODE.T:1", {1, 2, 3}}, {"MPC.SIZE.T:1", {2, 5}}, {"MPC.COMP.T:1", {1, 1, 1}},
          {"MPC.ELEM.T:1", {1, 2}}},
         "Link.Size", "MPC.SIZE.T:1"},
        {"short MPC.COMP.T", 2,
         {{"MPC.NODE.T:1", {1, 2, 3, 4}}, {"MPC.COMP.T:1", {1}}, {"MPC.ELEM.T:1", {1, 2}}},
         nullptr, nullptr},
    };
    for (const Row& row : rows)
    {
        // Adds the row's label to each failure message, since all rows share the same checks.
        SCOPED_TRACE(row.what);
        MemLib m;
        for (const auto& d : row.datasets)
        {
            std::string name = d.first;
            int nrow = 1, ncol = (int)d.second.size();
            // Two equations with room for two terms each. The row with a size table stores three
            // nodes, so its second count of 5 goes beyond both the rows and the data.
            if (name == "MPC.NODE.T:1")
                nrow = 2, ncol = 2;
            if (name.rfind("REST.COMP", 0) == 0)
                ncol = 1;
            // The row can hold integers only, so its empty list is a placeholder and the two
            // initial values are put here as doubles.
            if (name == "INIT.DOF.N:1")
            {
                std::vector<double> v = {1., 2.};
                m.put(name.c_str(), 1, 2, 4, v);
            }
            else
                m.put(name.c_str(), nrow, ncol, 1, d.second);
            // Every constraint row needs coefficients as well. They are complete at four, so that
            // the fault under test stays the one named in the row.
            if (name == "MPC.NODE.T:1")
            {
                std::vector<double> coef(4, 1.);
                m.put("MPC.COEF.T:1", 2, 2, 4, coef);
            }
            if (row.link && name == row.datasets[0].first)
            {
                int idst = m.find(name.c_str());
                vdm_DataFunAddAttribute(m.df, idst, row.link, (int)strlen(row.linkName) + 1, 3,
                                        row.linkName);
            }
        }
        // Capturing starts once the library is built, so the reports counted below come from the
        // load alone.
        kittest::ReportCapture cap;
        int anchor = m.find(row.datasets[0].first);
        if (row.family == 0)
        {
            Table<vis_RCase> t(vis_RCaseEnd);
            vdm_LibraryLoadRCase(m.df, m.lib(), t.h, anchor);
            EXPECT_EQ(t.count(), 0);
        }
        else if (row.family == 1)
        {
            Table<vis_ICase> t(vis_ICaseEnd);
            vdm_LibraryLoadICase(m.df, m.lib(), t.h, anchor);
            EXPECT_EQ(t.count(), 0);
        }
        else
        {
            Table<vis_MCase> t(vis_MCaseEnd);
            vdm_LibraryLoadMCase(m.df, m.lib(), t.h, anchor);
            EXPECT_EQ(t.count(), 0);
        }
        // Exactly one report is wanted. ASSERT guards the access to the first entry, and a failure
        // here ends the test before the remaining rows run.
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
    }
}

// Without a size table each equation takes the full row count of MPC.NODE.T, here 3 terms, and
// without a type table its type is 1.
TEST(VdmCaseDef, MpcWithoutSizeOrTypeLoadsEvenEquations)
{
    MemLib m;
    m.put("MPC.NODE.T:2", 3, 1, 1, std::vector<int>({1, 2, 3}));
    m.put("MPC.COMP.T:2", 3, 1, 1, std::vector<int>({1, 2, 3}));
    m.put("MPC.COEF.T:2", 3, 1, 4, std::vector<double>({1., 1., 1.}));
    m.put("MPC.ELEM.T:2", 1, 1, 1, std::vector<int>({4}));
    Table<vis_MCase> t(vis_MCaseEnd);
    vdm_LibraryLoadMCase(m.df, m.lib(), t.h, m.find("MPC.NODE.T:2"));
    ASSERT_NE(t.get(2), nullptr);
    int type = 0, n = 0;
    // The equation is looked up by 4, the number stored in MPC.ELEM.T, although it is the first
    // and only column.
    vis_MCaseType(t.get(2), 4, &type);
    vis_MCaseNum(t.get(2), 4, &n);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(n, 3);
}
} // namespace test_vdm_casedef
