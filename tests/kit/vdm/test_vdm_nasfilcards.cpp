// Bulk data cards whose reading once went wrong: the rigid triangle and the
// rigid spline, the node surfaces of "$UGSPE" NODSRF lines, the components
// a single-point constraint restrains, and the contact cards.
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfil.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfilcase.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vsy_propset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_nasfilcards
{
// Writes small NASTRAN decks to temporary files, reads them through the library and checks the
// elements, properties, restraints and contact tables that come out. Each test builds a Deck,
// whose constructor does both the writing and the reading, and then requires err to be 0 before it
// queries anything, since the other methods only look at the finished result. Elements and nodes
// are reached by indices that start at 1, so the helpers translate between these and the ids on
// the cards, which lets the expectations be written in card ids. The deck holds both library
// handles until its destructor ends them.
struct Deck
{
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    int err = 0;
    // Being a member, the capture exists before the constructor body reads the deck and outlives
    // the End calls in the destructor body.
    kittest::ReportCapture reports;
    // The name goes into the file path, so a second deck of the same name would overwrite the
    // first one's file.
    Deck(const std::string& name, const std::string& control, const std::string& bulk)
    {
        std::string path = testing::TempDir() + "nasfilcards_" + name + ".bdf";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before it is opened for reading below.
        std::ofstream(path, std::ios::binary)
            << control << "BEGIN BULK\n" << bulk << "ENDDATA\n";
        // The reader has to be attached to the data function before the open call, which goes
        // through df alone.
        vdm_NASFilDataFun(nas, df);
        vdm_DataFunOpen(df, 0, path.c_str(), 18);
        err = vdm_DataFunError(df);
    }
    // Gives the first captured report as the message of a failed err check, or an empty string
    // when nothing was reported.
    std::string firstText() const
    {
        return reports.reports().empty() ? "" : reports.reports()[0].text;
    }
    // The data function was attached to nas, so it is ended first, while nas still exists.
    ~Deck()
    {
        vdm_DataFunEnd(df);
        vdm_NASFilEnd(nas);
    }
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_NASFilGetConnect(nas, &c);
        return c;
    }
    int elemAssoc(int type, int ix)
    {
        int v = 0;
        vis_ConnectElemAssoc(mesh(), type, 1, &ix, &v);
        return v;
    }
    int numElems()
    {
        int n = 0;
        vis_ConnectNumber(mesh(), SYS_ELEM, &n);
        return n;
    }
    // Scans the elements for the one whose association 10 is the card id. Indices start at 1, so 0
    // is free to mean that no element has this id; tests use it both ways, to require an element
    // and to show that a card made none.
    int elemIndex(int eid)
    {
        for (int ix = 1; ix <= numElems(); ix++)
            if (elemAssoc(10, ix) == eid)
                return ix;
        return 0;
    }
    int nodeIndex(int gid)
    {
        int n = 0;
        vis_ConnectNumber(mesh(), SYS_NODE, &n);
        for (int ix = 1; ix <= n; ix++)
        {
            int id = 0;
            vis_ConnectNodeAssoc(mesh(), 10, 1, &ix, &id);
            if (id == gid)
                return ix;
        }
        return 0;
    }
    // The library answers in node indices; each is turned back into its grid id with the order
    // kept, because the tests compare the connectivity order too.
    std::vector<int> elemGrids(int ix)
    {
        // The call gets no size for this array, so an element read through here may have at most
        // 64 nodes.
        int n = 0, nodes[64];
        vis_ConnectElemNode(mesh(), ix, &n, nodes);
        std::vector<int> ids;
        for (int k = 0; k < n; k++)
        {
            int id = 0;
            vis_ConnectNodeAssoc(mesh(), 10, 1, &nodes[k], &id);
            ids.push_back(id);
        }
        return ids;
    }
    std::vector<int> topology(int ix)
    {
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(mesh(), ix, &shape, &maxi, &maxj, &maxk);
        return {shape, maxi, maxj, maxk};
    }
    // the element's own property, found by the id it carries
    vis_EProp* ownProp(int ix)
    {
        // The dictionary is searched by value, not by key: each entry's property is asked for its
        // id until one equals the id on the element.
        int id = elemAssoc(2, ix);
        vsy_Dictionary* dict = nas->implicit;
        vsy_DictionaryInitIter(dict);
        for (;;)
        {
            char* key = nullptr;
            void* v = nullptr;
            vsy_DictionaryNextIter(dict, &key, &v);
            // A null key marks the end of the iteration, so an element without a matching property
            // gives nullptr.
            if (!key)
                return nullptr;
            int pid = 0;
            vis_EPropGetId((vis_EProp*)v, &pid);
            // An element id of 0 must not match a property whose id was left at 0.
            if (pid == id && id > 0)
                return (vis_EProp*)v;
        }
    }
    // the degrees of freedom restrained at a grid in a restraint case
    std::vector<int> restrained(int sid, int gid)
    {
        vsy_List* sp;
        vsy_HashTable *r, *m, *l;
        vdm_NASFilCaseTables(nas, &sp, &r, &m, &l);
        void* v = nullptr;
        vsy_HashTableLookup(r, sid, &v);
        std::vector<int> out;
        // An unknown set gives the same empty list as an unrestrained grid, so an expected empty
        // list proves something only beside other grids of the set that are restrained.
        if (!v)
            return out;
        int ix = nodeIndex(gid);
        // Components 1 to 6 are the structural ones and 7 is where the heat deck's temperature
        // restraint shows up.
        for (int dof = 1; dof <= 7; dof++)
        {
            int type = 0, master = 0;
            double val[2] = {0, 0};
            // Only whether a restraint exists is kept; its value, such as the 0.5 on grid 4, is
            // dropped.
            vis_RCaseSPCdv((vis_RCase*)v, ix, dof, &type, val, &master);
            if (type)
                out.push_back(dof);
        }
        return out;
    }
};

std::vector<int> propInts(vis_EProp* e, int type, int n)
{
    // The spare entries leave room should the query write more than n integers, and the -1 fill
    // makes entries it did not write stand out in a comparison.
    std::vector<int> v((size_t)n + 8, -1);
    vis_EPropValueInteger(e, type, v.data());
    v.resize((size_t)n);
    return v;
}

// Both ends are included and the id doubles as the x coordinate, so no two grids coincide: grid 3
// becomes "GRID,3,,3.,0.,0.".
std::string grids(int first, int last)
{
    std::string s;
    for (int g = first; g <= last; g++)
        s += "GRID," + std::to_string(g) + ",," + std::to_string(g) + ".,0.,0.\n";
    return s;
}

TEST(NASFilCards, RigidTrianglesAndSplinesBecomeElementsWithTheirDofFlags)
{
    Deck d("rigid", "SOL 101\nCEND\n",
           grids(1, 12) +
               // no dependent codes: each grid depends in what it does not hold
               "RTRPLT,201,1,2,3,123456,12,3\n"
               // dependent codes given: they stand, also where one is 0
               "RTRPLT,202,4,5,6,123,123,123,,+\n+,456,0,456\n"
               // G1, a grid with a code, a grid without, a last grid
               "RSPLINE,203,0.1,7,8,123,9,,10,+\n+,456,11\n");
    ASSERT_EQ(d.err, 0) << d.firstText();
    // The flags are bit masks in which component c adds 2 to the power c-1: 123 is 1+2+4 = 7, 456
    // is 8+16+32 = 56, all six are 63. On card 201 the second grid holds 12, mask 3, so its
    // dependent mask is 63-3 = 60. On the spline the code names the dependent side instead: grid 8
    // with 123 has dep 7 and indep 56, while grid 9 without a code keeps indep 63.
    struct Case
    {
        int eid;
        std::vector<int> grids, topology, indep, dep;
    } cases[] = {
        {201, {1, 2, 3}, {SYS_SHAPE_TRIANGLE, 2, 0, 0}, {63, 3, 4}, {0, 60, 59}},
        {202, {4, 5, 6}, {SYS_SHAPE_TRIANGLE, 2, 0, 0}, {7, 7, 7}, {56, 0, 56}},
        {203,
         {7, 8, 9, 10, 11},
         {SYS_SHAPE_LINE, 5, 0, 0},
         {63, 56, 63, 7, 63},
         {0, 7, 0, 56, 0}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.eid);
        int ix = d.elemIndex(k.eid);
        ASSERT_GT(ix, 0);
        EXPECT_EQ(d.elemGrids(ix), k.grids);
        EXPECT_EQ(d.topology(ix), k.topology);
        EXPECT_EQ(d.elemAssoc(0, ix), 10);
        vis_EProp* e = d.ownProp(ix);
        ASSERT_NE(e, nullptr);
        int n[40] = {0};
        vis_EPropValueInteger(e, 83, n);
        // The count must be right before it is used as the length of the two mask arrays.
        ASSERT_EQ(n[0], (int)k.grids.size());
        EXPECT_EQ(propInts(e, 85, n[0]), k.indep);
        EXPECT_EQ(propInts(e, 86, n[0]), k.dep);
    }
}

TEST(NASFilCards, NodeSurfaceLinesGatherTheirGapsIntoOneElement)
{
    Deck d("nodsrf", "SOL 101\nCEND\n",
           grids(1, 20) + "PGAP,9,,1.0\n"
                          // three corners: a point over a triangle
                          "$UGSPE,NODSRF,3,0\n"
                          "CGAP,301,9,1,2,1.,0.,0.\n"
                          "CGAP,302,9,1,3,1.,0.,0.\n"
                          "CGAP,303,9,1,4,1.,0.,0.\n"
                          // the mode has ended: an ordinary gap
                          "CGAP,304,9,5,6,1.,0.,0.\n"
                          // two corners with a midside: a point over a curved line
                          "$UGSPE,NODSRF,2,1,9\n"
                          "CGAP,305,9,10,11,1.,0.,0.\n"
                          "CGAP,306,9,10,12,1.,0.,0.\n"
                          // four corners: a point over a quadrilateral
                          "$UGSPE,NODSRF,4,0\n"
                          "CGAP,307,9,13,14,1.,0.,0.\n"
                          "CGAP,308,9,13,15,1.,0.,0.\n"
                          "CGAP,309,9,13,16,1.,0.,0.\n"
                          "CGAP,310,9,13,17,1.,0.,0.\n");
    ASSERT_EQ(d.err, 0) << d.firstText();
    // Ten gap cards leave four elements: groups of three, two and four gaps make one each, and gap
    // 304 stays as it is.
    EXPECT_EQ(d.numElems(), 4);
    // Rows are looked up by name, so the test does not depend on their position in the table.
    const int ugspe = vdm_NASElemTableFind("UGSPE");
    const int cgap = vdm_NASElemTableFind("CGAP");
    // A gathered element keeps the id of its first gap. The second grids of its gaps come first in
    // card order, then the shared first grid: 301 to 303 give 2, 3, 4 and then 1. For 305 the
    // midside grid 9 follows last, and maxi becomes 3.
    struct Case
    {
        int eid, row;
        std::vector<int> grids;
        int shape, maxi;
    } cases[] = {
        {301, ugspe, {2, 3, 4, 1}, SYS_SHAPE_TETRAHEDRON, 2},
        {304, cgap, {5, 6}, SYS_SHAPE_LINE, 2},
        {305, ugspe, {11, 12, 10, 9}, SYS_SHAPE_TRIANGLE, 3},
        {307, ugspe, {14, 15, 16, 17, 13}, SYS_SHAPE_PYRAMID, 2},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.eid);
        int ix = d.elemIndex(k.eid);
        ASSERT_GT(ix, 0);
        EXPECT_EQ(d.elemAssoc(8, ix), k.row);
        EXPECT_EQ(d.elemGrids(ix), k.grids);
        EXPECT_EQ(d.topology(ix)[0], k.shape);
        EXPECT_EQ(d.topology(ix)[1], k.maxi);
        EXPECT_EQ(d.elemAssoc(2, ix) != 0, true);
    }
    // The later gaps of each group were absorbed and must not appear as elements of their own.
    for (int eid : {302, 303, 306, 308, 309, 310})
        EXPECT_EQ(d.elemIndex(eid), 0) << eid;
}

TEST(NASFilCards, ConstraintComponentsOfStructuralAndHeatModels)
{
    // Both cases read the same bulk data, so any difference in the restraints comes from the
    // control section. Code 0 and a blank code both stand for all components.
    const std::string bulk = grids(1, 6) + "CQUAD4,1,1,1,2,3,4\nPSHELL,1,1,0.1\n"
                                           "MAT1,1,2.1+5,,0.3\n"
                                           "SPC1,1,123,1\n"
                                           "SPC1,1,0,2\n"
                                           "SPC1,1,,3\n"
                                           "SPC,1,4,56,0.5\n"
                                           "SPC1,1,23,5\n";
    struct Case
    {
        const char* name;
        const char* control;
        std::vector<std::vector<int>> dofs; // grids 1 to 5
    } cases[] = {
        {"structural",
         "SOL 101\nCEND\nSPC = 1\n",
         {{1, 2, 3}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {5, 6}, {2, 3}}},
        // temperature only where component 1 is named, a code of 0 naming all
        {"heat", "SOL 153\nCEND\nANALYSIS = HEAT\nSPC = 1\n", {{7}, {7}, {7}, {}, {}}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Built inside the loop, so each case's handles are ended before the next deck is read.
        Deck d(k.name, k.control, bulk);
        ASSERT_EQ(d.err, 0) << d.firstText();
        for (int g = 1; g <= 5; g++)
            EXPECT_EQ(d.restrained(1, g), k.dofs[(size_t)g - 1]) << "grid " << g;
    }
}
TEST(NASFilCards, ContactCardsAreKeptNotReportedUnrecognized)
{
    Deck d("contact", "SOL 101\nCEND\n",
           grids(1, 4) + "CQUAD4,1,1,1,2,3,4\nPSHELL,1,1,0.1\nMAT1,1,2.1+5,,0.3\n"
                         "BCPARA,0,NLGLUE,1,ERROR,0.25\n"
                         // a name (no digit) among the properties is no property
                         "BCPROP,7,1,SHELLS,3\n"
                         "BCBODY,8,3D,DEFORM,7\n"
                         // a second card of the same id takes the first's place
                         "BCBODY,9,2D,RIGID,5\nBCBODY,9,3D,RIGID,6\n");
    ASSERT_EQ(d.err, 0) << d.firstText();
    // Starts at -1 so that a call which stores nothing cannot pass for a count of zero.
    int unrecognized = -1;
    vdm_NASFilGetInteger(d.nas, -1, &unrecognized);
    EXPECT_EQ(unrecognized, 0);
    EXPECT_DOUBLE_EQ(d.nas->bcparaerror, 0.25);
    EXPECT_EQ(d.nas->numcontactprops, 1);
    void* v = nullptr;
    vsy_HashTableLookup(d.nas->contactprops, 7, &v);
    ASSERT_NE(v, nullptr);
    char com[32] = "";
    vsy_PropSetLookupc((vsy_PropSet*)v, "com", com);
    EXPECT_STREQ(com, "BCPROP");
    int type = 0, count = 0, bytes = 0;
    vsy_PropSetInq((vsy_PropSet*)v, "pid", &type, &count, &bytes);
    // Has to stop the test on any other count, because the lookup below fills an array of two.
    ASSERT_EQ(count, 2);
    int pids[2] = {0, 0};
    vsy_PropSetLookupi((vsy_PropSet*)v, "pid", pids);
    EXPECT_EQ(pids[0], 1);
    EXPECT_EQ(pids[1], 3);
    struct Body
    {
        int id;
        const char *dim, *behav;
        int bsid;
    } bodies[] = {{8, "3D", "DEFORM", 7}, {9, "3D", "RIGID", 6}};
    for (const Body& b : bodies)
    {
        SCOPED_TRACE(b.id);
        // Cleared so that a failed lookup cannot leave the previous body's pointer behind and pass
        // the check.
        v = nullptr;
        vsy_HashTableLookup(d.nas->contactbodies, b.id, &v);
        ASSERT_NE(v, nullptr);
        char dim[32] = "", behav[32] = "";
        int bsid = 0;
        vsy_PropSetLookupc((vsy_PropSet*)v, "dim", dim);
        vsy_PropSetLookupc((vsy_PropSet*)v, "behav", behav);
        vsy_PropSetLookupi((vsy_PropSet*)v, "bsid", &bsid);
        EXPECT_STREQ(dim, b.dim);
        EXPECT_STREQ(behav, b.behav);
        EXPECT_EQ(bsid, b.bsid);
    }
}
} // namespace test_vdm_nasfilcards
