/*
 * Opens Nastran bulk data decks through the function table of vdm_NASFil and checks the mesh,
 * staged records, datasets and reports that come out. A Reader owns the handles of one open; a
 * Deck writes its text to a file, opens it with a Reader and captures the reports, so a test
 * builds a Deck, asserts on its error code and only then queries the mesh. Mesh indices count from
 * 1 while the cards speak of ids, so the helpers translate between the two before anything is
 * compared. The files written here share one temporary directory, which is how an INCLUDE finds
 * its neighbour, and a reused name overwrites the earlier file.
 */
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfil.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfildata.h"
#include "vdm_modelparam.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_units.h"
#include "vis_eprop.h"
#include "vsy_dictionary.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_vdm_nasfil
{
using kittest::ReportCapture;

// The result ends in a slash, so callers append a deck's relative path to it directly.
std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

// The directory is made on the first call and kept for the life of the process. A deck and the
// files it includes must lie side by side, so separate calls have to give the same place.
std::string tempDir()
{
    static std::string dir;
    if (dir.empty())
    {
        std::string t = testing::TempDir() + "nasfilXXXXXX";
        // mkdtemp replaces the six X characters in place, so it gets a writable, null-terminated
        // copy of the template.
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back('\0');
        dir = mkdtemp(buf.data());
    }
    return dir + "/";
}

// Replaces an existing file of that name and returns the full path. A name may contain a
// subdirectory, but that directory has to exist before the call.
std::string writeFile(const std::string& name, const std::string& text)
{
    std::string path = tempDir() + name;
    // Binary mode writes the bytes as they are given, which the tests with carriage returns and
    // null bytes rely on. The unnamed stream is destroyed at the end of this statement, so the
    // text is flushed and the file closed before the path is handed to a reader.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One open reader driven through its function table, as the library
// manager drives it.
struct Reader
{
    // Tests also reach past the function table into this object, for instance to its node sets,
    // its stage and its dictionaries.
    vdm_NASFil* nas = vdm_NASFilBegin();
    // The constructor binds this table to nas, so each call made through df acts on that one
    // reader.
    vdm_DataFun* df = vdm_DataFunBegin();
    // The code left by the latest open(), 0 for success. Other calls do not refresh it, so a test
    // that calls vdm_DataFunOpen itself has to ask vdm_DataFunError itself.
    int err = 0;
    Reader() { vdm_NASFilDataFun(nas, df); }
    ~Reader()
    {
        // The table is ended before the reader it was bound to, the reverse of the order in which
        // they were made.
        vdm_DataFunEnd(df);
        vdm_NASFilEnd(nas);
    }
    // Type 18 is the file type under which the decks here are read; another value is passed only
    // to see it refused. The error is fetched at once, before a further call could change it.
    void open(const std::string& path, int type = 18)
    {
        vdm_DataFunOpen(df, 0, path.c_str(), type);
        err = vdm_DataFunError(df);
    }
    // Starting from null lets a caller see that no mesh was given. The tests do not free the
    // result, and they use it only while the Reader lives.
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        return c;
    }
    // Type 1 counts nodes and type 4 elements. The start value of -1 keeps a query that wrote
    // nothing apart from a model that is truly empty.
    int count(int type)
    {
        int n = -1;
        vdm_DataFunGetNumEntities(df, type, &n);
        return n;
    }
};

// Association type 10 is the id on the card; ix is a mesh index and counts from 1.
int nodeId(vis_Connect* c, int ix)
{
    int id = 0;
    vis_ConnectNodeAssoc(c, 10, 1, &ix, &id);
    return id;
}

// Reads one integer association of one element. Type 2 gives its property, 3 its part, 8 its row
// in vdm_NASElemTable and 10 its id. The result is 0 if the call writes nothing, so a test that
// expects 0 cannot tell an unset value from a stored zero.
int elemAssoc(vis_Connect* c, int type, int ix)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &ix, &v);
    return v;
}

// Searches in index order and returns the first match. Since indices count from 1, the 0 for "not
// found" can't be mistaken for an element, and callers assert that the result is greater than 0
// before using it.
int elemIndexById(vis_Connect* c, int eid)
{
    int n = 0;
    vis_ConnectNumber(c, 4, &n);
    for (int i = 1; i <= n; i++)
        if (elemAssoc(c, 10, i) == eid)
            return i;
    return 0;
}

/* the values of one type of the elements of these ids, -1 for an id no
   element has */
std::vector<int> elemAssocsById(vis_Connect* c, int type, const std::vector<int>& eids)
{
    std::vector<int> out;
    for (int eid : eids)
    {
        int ix = elemIndexById(c, eid);
        // Each id pushes exactly one value, found or not, so the result stays aligned with eids
        // and can be compared with a list written in the same order.
        out.push_back(ix > 0 ? elemAssoc(c, type, ix) : -1);
    }
    return out;
}

// The counterpart of elemIndexById for nodes: a linear search that returns 0 when no node has the
// id.
int nodeIndexById(vis_Connect* c, int id)
{
    int n = 0;
    vis_ConnectNumber(c, 1, &n);
    for (int i = 1; i <= n; i++)
        if (nodeId(c, i) == id)
            return i;
    return 0;
}

// Returns ids and not indices, since the order in which nodes enter the mesh is not what the
// connectivity tests are about. The order of the ids is that of the mesh, which can differ from
// the order on the card.
std::vector<int> elemNodeIds(vis_Connect* c, int ix)
{
    int nix = 0;
    // Room for elements of up to 64 nodes. The test with an RBE2 on 70 grids reads its nodes into
    // a larger buffer of its own for this reason.
    int nodes[64];
    vis_ConnectElemNode(c, ix, &nix, nodes);
    std::vector<int> ids;
    for (int k = 0; k < nix; k++)
        ids.push_back(nodeId(c, nodes[k]));
    return ids;
}

// Tallies elements by card name, found through association 8. Only cards that occur get an entry,
// so comparing the whole map with an expected one also catches an element of a card that should
// not be there.
std::map<std::string, int> countByCard(vis_Connect* c)
{
    std::map<std::string, int> m;
    int n = 0;
    vis_ConnectNumber(c, 4, &n);
    for (int i = 1; i <= n; i++)
        m[vdm_NASElemTable[elemAssoc(c, 8, i)].card]++;
    return m;
}

// Values from expected.json beside each deck (an independent reader).
struct RealDeck
{
    // Relative to dataDir().
    const char* path;
    int nodes;
    // Card name to number of elements. The map is compared as a whole and therefore has to list
    // each card that makes an element in the deck.
    std::map<std::string, int> cards;
    // Grid id to coordinates in the basic system, for a few sample grids and not the whole deck.
    std::map<int, std::vector<double>> xyz;
    // The id of the one element checked in detail.
    int eid;
    // Null when the deck is checked by its counts and coordinates alone; eid, pid and conn are
    // then not looked at.
    const char* type;
    int pid;
    // Grid ids in the order the mesh holds them.
    std::vector<int> conn;
};

// Each deck goes through the same steps: open, count nodes, count elements by card, look up sample
// grids, then compare one element in full. A deck that can't be opened ends the test, as nothing
// after that could be checked.
TEST(NASFil, RealDecksGiveTheMeshOfTheIndependentReader)
{
    const RealDeck decks[] = {
        {"unit_pload4_chexa/chexa.bdf",
         8,
         {{"CHEXA", 1}},
         {{21, {0, 0, 0}}, {25, {0, 0, 2}}, {28, {0, 1, 2}}},
         9,
         "CHEXA",
         1,
         {21, 22, 23, 24, 25, 26, 27, 28}},
        {"unit_pload4_ctetra10/ctetra10.bdf",
         10,
         {{"CTETRA", 1}},
         {{21, {0, 0, 0}}, {26, {0.5, 0.5, 0}}, {30, {0, 0.5, 0.5}}},
         9,
         "CTETRA",
         1,
         {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        {"d173_64bit/d173.bdf",
         172,
         {{"CBAR", 4}, {"CONM2", 6}, {"CQUAD4", 100}, {"CROD", 360}, {"CSHEAR", 141},
          {"CTRIA3", 16}},
         {{1, {550.0, -86.22, 0}}, {87, {550.0, 43.7284, 0}}, {172, {2418.0, 4.31591, 1800.0}}},
         1,
         "CTRIA3",
         1,
         {8, 23, 6}},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.bdf",
         25,
         {{"CBAR", 1}, {"CBEAM", 1}, {"CDAMP2", 1}, {"CELAS1", 1}, {"CELAS2", 1}, {"CHEXA", 1},
          {"CONROD", 1}, {"CPENTA", 2}, {"CQUAD4", 4}, {"CROD", 2}, {"CSHEAR", 1}, {"CTETRA", 2},
          {"CTRIA3", 8}},
         {{1, {0, 0, 0}}, {13, {0.5, 0.5, 3.0}}, {25, {1.0, 0, -3.0}}},
         1,
         "CHEXA",
         2,
         {2, 3, 4, 1, 8, 5, 6, 7}},
        // the modal run's deck: the same geometry include, other element cards
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.bdf",
         25,
         {{"CBAR", 1}, {"CBEAM", 1}, {"CHEXA", 1}, {"CPENTA", 2}, {"CQUAD4", 4}, {"CROD", 2},
          {"CTETRA", 2}, {"CTRIA3", 8}},
         {{1, {0, 0, 0}}, {13, {0.5, 0.5, 3.0}}, {25, {1.0, 0, -3.0}}},
         1,
         "CHEXA",
         2,
         {2, 3, 4, 1, 8, 5, 6, 7}},
        // written by gmsh (no BEGIN BULK) and meshio
        {"generated/gmsh-lbracket.bdf", 90, {{"CQUAD4", 18}, {"CHEXA", 36}}, {{1, {0, 0, 0}}}, 0,
         nullptr, 0, {}},
        {"generated/meshio-lbracket.bdf", 90, {{"CHEXA", 36}}, {{1, {0, 0, 0}}}, 0, nullptr, 0,
         {}},
        {"generated/gmsh-cylinder.bdf", 199, {{"CTRIA3", 330}, {"CTETRA", 621}},
         {{1, {1.0, 0, 3.0}}}, 0, nullptr, 0, {}},
        {"generated/meshio-cylinder.bdf", 199, {{"CTETRA", 621}}, {{1, {1.0, 0, 3.0}}}, 0, nullptr,
         0, {}},
    };
    for (const RealDeck& d : decks)
    {
        SCOPED_TRACE(d.path);
        // Capturing starts before the open, so that a failing open can give its reason in the
        // assertion below.
        ReportCapture reports;
        Reader r;
        r.open(dataDir() + d.path);
        ASSERT_EQ(r.err, 0) << (reports.reports().empty() ? "" : reports.reports()[0].text);
        vis_Connect* c = r.mesh();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(r.count(1), d.nodes);
        EXPECT_EQ(countByCard(c), d.cards);
        for (const auto& kv : d.xyz)
        {
            int ix = nodeIndexById(c, kv.first);
            ASSERT_GT(ix, 0) << kv.first;
            double x[1][3];
            vis_ConnectCoordsdv(c, 1, &ix, x);
            // The tolerance is relative above 1 and absolute below it: a coordinate of 1800.0 may
            // differ by 0.0018, one of 0 by 0.000001. A fixed 0.000001 would be finer than single
            // precision can hold for coordinates in the hundreds.
            for (int k = 0; k < 3; k++)
                // single precision coordinates unless asked for double
                EXPECT_NEAR(x[0][k], kv.second[(size_t)k], 1e-6 * std::max(1.0, std::fabs(kv.second[(size_t)k])));
        }
        // The decks with no type given stop here, after their counts and coordinates.
        if (!d.type)
            continue;
        int e = elemIndexById(c, d.eid);
        ASSERT_GT(e, 0);
        EXPECT_STREQ(vdm_NASElemTable[elemAssoc(c, 8, e)].card, d.type);
        EXPECT_EQ(elemAssoc(c, 2, e), d.pid);
        EXPECT_EQ(elemNodeIds(c, e), d.conn);
    }
}

// A deck from text, opened; the reports it gave.
struct Deck
{
    // Both members are constructed before the constructor's body runs, and the deck is opened in
    // that body.
    Reader r;
    // Stays active as long as the Deck does, so reports made by later queries on this reader are
    // added to those of the open.
    ReportCapture reports;
    // A solver deck written here is whole: its bulk data ends with ENDDATA.
    explicit Deck(const std::string& text, const char* name = "deck.bdf")
    {
        // By now reports is capturing, so whatever this open reports can be read through
        // firstText() and lastText().
        r.open(writeFile(name, whole(text)));
    }
    // ENDDATA is added only to a text that has BEGIN BULK and no ENDDATA of its own. A text of
    // bulk cards alone passes unchanged, which lets a test open a deck that lacks both lines.
    static std::string whole(const std::string& text)
    {
        if (text.find("BEGIN BULK") == std::string::npos || text.find("ENDDATA") != std::string::npos)
            return text;
        // The line break goes in first when the text doesn't end with one; without it ENDDATA
        // would become part of the last card.
        return text + (text.empty() || text.back() == '\n' ? "" : "\n") + "ENDDATA\n";
    }
    // Empty when nothing was reported, so it can be streamed into any assertion message, also for
    // a deck that opened well.
    std::string firstText() const
    {
        return reports.reports().empty() ? "" : reports.reports()[0].text;
    }
    // For a refused open that may give several reports, where the one under test is the last.
    std::string lastText() const
    {
        return reports.reports().empty() ? "" : reports.reports().back().text;
    }
};

const char* const kBulk = "SOL 101\nCEND\nBEGIN BULK\n";

// Decks with a peculiarity that must not stop the open. Each block opens its own deck, and the
// counts show whether the cards around the peculiarity were still read.
TEST(NASFil, PassesOverDecks)
{
    // bulk data only: no BEGIN BULK, the first line a GRID
    {
        // With no BEGIN BULK in the text, whole() adds no ENDDATA either, so this deck simply ends
        // after its last card.
        Deck d("GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCROD,5,1,1,2\n");
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        EXPECT_EQ(d.r.count(1), 2);
        EXPECT_EQ(d.r.count(4), 1);
    }
    // a second GRID with the same id: the first one's coordinates stand
    {
        Deck d(std::string(kBulk) + "GRID,1,,1.,2.,3.\nGRID,1,,9.,9.,9.\nGRID,2,,0.,0.,0.\n"
                                    "CROD,5,1,1,2\n");
        ASSERT_EQ(d.r.err, 0);
        // The repeated id makes no second node: grids 1 and 2 are the only ones.
        EXPECT_EQ(d.r.count(1), 2);
        vis_Connect* c = d.r.mesh();
        int ix = nodeIndexById(c, 1);
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &ix, x);
        // Exact comparison is possible because 1, 2 and 3 have exact values in single precision as
        // well.
        EXPECT_EQ(x[0][0], 1.0);
        EXPECT_EQ(x[0][2], 3.0);
    }
    // GRDSET CP fills a blank CP; SPOINT THRU makes six scalar points; a
    // spring on an undefined point makes it a scalar point
    {
        // The grids name systems 5 and 7 before the CORD2R cards that define them, so a system
        // can't be looked up while its grid is being read; it has to wait until the cards are in.
        Deck d(std::string(kBulk) + "GRDSET,,5\nGRID,1,,0.,0.,0.\nGRID,2,7,0.,0.,0.\n"
                                    "SPOINT,10,THRU,15\nCELAS2,20,1.,1,1,99\nCROD,5,1,1,2\n"
                                    "CORD2R,5,,0.,0.,0.,0.,0.,1.,+\n+,1.,0.,0.\n"
                                    "CORD2R,7,,0.,0.,0.,0.,0.,1.,+\n+,1.,0.,0.\n");
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        vis_Connect* c = d.r.mesh();
        // Two GRID cards, the scalar points 10 to 15, and point 99, which only the spring
        // mentions.
        EXPECT_EQ(d.r.count(1), 2 + 6 + 1);
        int crefid = 0, ix = nodeIndexById(c, 1);
        // Node association 9 is the id of the system in which the grid's coordinates were given.
        vis_ConnectNodeAssoc(c, 9, 1, &ix, &crefid);
        EXPECT_EQ(crefid, 5);
        ix = nodeIndexById(c, 2);
        vis_ConnectNodeAssoc(c, 9, 1, &ix, &crefid);
        EXPECT_EQ(crefid, 7);
        // The two ends of the THRU range and the point the spring brings in. Node association 0 is
        // 2 for each of them, the kind of a scalar point.
        for (int id : {10, 15, 99})
        {
            ix = nodeIndexById(c, id);
            ASSERT_GT(ix, 0) << id;
            int kind = 0;
            vis_ConnectNodeAssoc(c, 0, 1, &ix, &kind);
            EXPECT_EQ(kind, 2) << id;
        }
    }
    // a BEGIN SUPER line inside the bulk data is passed over
    {
        Deck d(std::string(kBulk) + "GRID,1,,0.,0.,0.\nBEGIN SUPER=1\nGRID,2,,0.,0.,0.\n"
                                    "CROD,5,1,1,2\n");
        ASSERT_EQ(d.r.err, 0);
        // The grid after the BEGIN SUPER line lands in the same mesh as the one before it.
        EXPECT_EQ(d.r.count(1), 2);
    }
}

// The asterisk after the name halves the number of data fields on a line to four even in free
// form: id, CP, X1 and X2. X3 is therefore the first field of the continuation, which begins with
// an asterisk of its own.
TEST(NASFil, LargeFieldFreeFormGridHasItsThirdCoordinate)
{
    Deck d(std::string(kBulk) + "GRID*,7,,1.0,2.0\n*,3.0\nGRID,8,,0.,0.,0.\nCROD,5,1,7,8\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    int ix = nodeIndexById(c, 7);
    ASSERT_GT(ix, 0);
    double x[1][3];
    vis_ConnectCoordsdv(c, 1, &ix, x);
    EXPECT_EQ(x[0][0], 1.0);
    EXPECT_EQ(x[0][1], 2.0);
    EXPECT_EQ(x[0][2], 3.0);
}

// The sets cover what the included file defines and nothing of the deck around it: ten of the
// twelve grids and four of the five elements.
TEST(NASFil, IncludeMakesNodeAndElementSets)
{
    std::string left;
    for (int i = 1; i <= 10; i++)
        left += "GRID," + std::to_string(100 + i) + ",," + std::to_string(i) + ".,0.,0.\n";
    for (int i = 1; i <= 4; i++)
        left += "CQUAD4," + std::to_string(i) + ",1,101,102,103,104\n";
    // Has to exist before the Deck is built, since the open happens in its constructor. It lies in
    // the same directory as the deck and so is found by its bare name.
    writeFile("left.bdf", left);
    Deck d(std::string(kBulk) + "GRID,1,,0.,0.,0.\nINCLUDE 'left.bdf'\nGRID,2,,0.,0.,0.\n"
                                "CROD,5,1,1,2\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    // Ten included grids plus grid 1 before the INCLUDE line and grid 2 after it. Grid 2 shows
    // that reading went on in the deck once the included file had ended.
    EXPECT_EQ(d.r.count(1), 12);
    EXPECT_EQ(d.r.count(4), 5);
    ASSERT_EQ(d.r.nas->numnodesets, 1);
    ASSERT_EQ(d.r.nas->numelemsets, 1);
    void* v = nullptr;
    // The sets are numbered from 1, and the table is searched by that number.
    vsy_HashTableLookup(d.r.nas->nodesets, 1, &v);
    ASSERT_NE(v, nullptr);
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    EXPECT_EQ(n, 10);
    char name[256];
    vis_IdTranGetName((vis_IdTran*)v, name);
    // The name keeps the quotes as they stand on the INCLUDE line.
    EXPECT_STREQ(name, "'left.bdf'");
    vsy_HashTableLookup(d.r.nas->elemsets, 1, &v);
    ASSERT_NE(v, nullptr);
    vis_IdTranInq((vis_IdTran*)v, &n);
    EXPECT_EQ(n, 4);
}

TEST(NASFil, IncludeOfSubdirectoryRelativeToTheDeck)
{
    std::string sub = tempDir() + "sub";
    // The directory is made first because an output stream creates a file but not the directory it
    // lies in.
    mkdir(sub.c_str(), 0700);
    // The rod of the included file joins grid 1 of the deck to grid 2 of its own file, so the
    // connection has to be resolved over both files together.
    writeFile("sub/a.bdf", "GRID,2,,0.,0.,0.\nCROD,5,1,1,2\n");
    Deck d(std::string(kBulk) + "GRID,1,,0.,0.,0.\nINCLUDE 'sub/a.bdf'\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    EXPECT_EQ(d.r.count(4), 1);
}

// Grids given in local systems against the same points worked out by hand.
// System 5: origin (1,2,3), z along basic z, x along basic y (so y is
// basic -x). System 6 is its cylindrical twin given in system 5, 9 its
// cylindrical twin built on three grids that are themselves in system 5.
// System 7 is spherical at the basic origin; 8 is rectangular on three
// basic grids with x along basic -y; 10 is the second system of the same
// CORD1R card, its z axis along basic -y.
TEST(NASFil, GridsInLocalSystemsGetBasicCoordinates)
{
    // Systems and grids depend on each other in turn. System 9 needs grids 104 to 106, these need
    // system 5, and grids 6 and 7 need system 9, so neither kind can be finished before the other.
    // The card of system 7 is in large fields with continuation markers, the others in free form.
    const std::string deck = std::string(kBulk) +
                             "CORD2R,5,,1.,2.,3.,1.,2.,4.,+\n+,1.,3.,3.\n"
                             "CORD2C,6,5,0.,0.,0.,0.,0.,1.,+\n+,1.,0.,0.\n"
                             "CORD2S* 7                               0.              0."
                             "              *S1\n"
                             "*S1     0.              0.              0.              1."
                             "              *S2\n"
                             "*S2     1.              0.              0.\n"
                             "CORD1R,8,101,102,103,10,101,103,102\n"
                             "CORD1C,9,104,105,106\n"
                             "GRID,101,,0.,0.,0.\nGRID,102,,0.,0.,5.\nGRID,103,,0.,-5.,0.\n"
                             "GRID,104,5,0.,0.,0.\nGRID,105,5,0.,0.,1.\nGRID,106,5,1.,0.,0.\n"
                             "GRID,1,5,1.,2.,3.\n"
                             "GRID,2,6,2.,90.,1.\n"
                             "GRID,3,7,2.,60.,0.\n"
                             "GRID,4,7,2.,90.,90.\n"
                             "GRID,5,8,1.,1.,1.\n"
                             "GRID,6,9,1.,0.,0.\n"
                             "GRID,7,9,1.,90.,0.\n"
                             "GRID,8,10,0.,0.,1.\n"
                             "GRID,9,,4.,5.,6.\n"
                             "CROD,1,1,1,2\n";
    Deck d(deck);
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    // Grid 1 is (1,2,3) in system 5: the origin (1,2,3), plus 1 along basic y, 2 along basic -x
    // and 3 along basic z, gives (-1,3,6). Grid 2 has radius 2 and angle 90 in system 6, which is
    // (0,2,1) in system 5 and (-1,2,4) in basic. Grid 3 lies 2 from the origin at 60 degrees from
    // z, so its x is 2 sin 60, the root of 3, and its z is 2 cos 60, which is 1.
    const std::map<int, std::vector<double>> expected = {
        {1, {-1., 3., 6.}},         {2, {-1., 2., 4.}},  {3, {std::sqrt(3.), 0., 1.}},
        {4, {0., 2., 0.}},          {5, {1., -1., 1.}},  {6, {1., 3., 3.}},
        {7, {0., 2., 3.}},          {8, {0., -1., 0.}},  {9, {4., 5., 6.}},
        {104, {1., 2., 3.}},        {106, {1., 3., 3.}},
    };
    for (const auto& kv : expected)
    {
        int ix = nodeIndexById(c, kv.first);
        ASSERT_GT(ix, 0) << kv.first;
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &ix, x);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(x[0][k], kv.second[(size_t)k], 1e-6) << "grid " << kv.first << " " << k;
    }
    // the node keeps naming the system it was given in
    int ix = nodeIndexById(c, 2), crefid = 0;
    vis_ConnectNodeAssoc(c, 9, 1, &ix, &crefid);
    EXPECT_EQ(crefid, 6);
}

// The three ways a chain of references can fail to end: it leads to a grid that isn't there, it
// runs in a circle, or it leads to a system that isn't there. Each refuses the whole deck instead
// of leaving some grids unplaced.
TEST(NASFil, UnresolvableSystemsRefuseTheDeck)
{
    // On their own these cards make a deck that opens, so a refusal is due to the cards of the
    // case.
    const std::string grids = "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCROD,1,1,1,2\n";
    struct Case
    {
        const char* what;
        std::string cards;
    } cases[] = {
        {"CORD1R on a missing grid", "CORD1R,3,1,2,77\nGRID,5,3,0.,0.,0.\n"},
        {"systems referring to each other",
         "CORD2R,3,4,0.,0.,0.,0.,0.,1.,+\n+,1.,0.,0.\n"
         "CORD2R,4,3,0.,0.,0.,0.,0.,1.,+\n+,1.,0.,0.\n"},
        {"a grid in a system no card defines", "GRID,5,42,0.,0.,0.\n"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Deck d(std::string(kBulk) + grids + k.cards);
        EXPECT_EQ(d.r.err, 8);
        // The closing report is compared and not the first, so other reports may come before it.
        EXPECT_EQ(d.lastText(), "Resolve coordinate systems");
    }
}

// Each case must end in one exact code, and its first report must be the one expected, word for
// word. A change to a message therefore has to be made here too.
TEST(NASFil, BadDecksGiveTheirErrors)
{
    struct Case
    {
        const char* what;
        std::string text;
        // The expected error code. Among these cases 6 goes with an include file that does not
        // exist, 12 with an INCLUDE line that can't be followed, and 8 with cards that make no
        // usable model.
        int code;
        std::string message;
    } cases[] = {
        {"no elements", std::string(kBulk) + "GRID,1,,0.,0.,0.\n", 8,
         "No nodes or elements defined"},
        {"no nodes", std::string(kBulk) + "PARAM,POST,-1\n", 8, "No nodes or elements defined"},
        {"undefined grid", std::string(kBulk) + "GRID,1,,0.,0.,0.\nCROD,5,1,1,77\n", 8,
         "Undefined element connection, element= 5, index= 1, node= 77"},
        {"missing include", std::string(kBulk) + "GRID,1,,0.,0.,0.\nINCLUDE 'gone.bdf'\n", 6,
         "INCLUDE filename= gone.bdf"},
        {"unclosed include quote", "INCLUDE 'open.bdf\nCEND\n", 12, "INCLUDE file name"},
        // a deck that includes itself would be read without end
        {"self include", std::string(kBulk) + "GRID,1,,0.,0.,0.\nINCLUDE 'selfinc.bdf'\n", 12,
         "INCLUDE filename= selfinc.bdf"},
    };
    // silently dropping the item after the marker would lose data
    {
        Deck d(std::string(kBulk) + "GRID,1,,0.,0.,0.,,,,+A,9.\nGRID,2,,1.,0.,0.\nCROD,5,1,1,2\n",
               "beyond.bdf");
        EXPECT_EQ(d.r.err, 12);
        EXPECT_EQ(d.firstText(), "Free field data beyond the card's fields, line= 4, filename= " +
                                     tempDir() + "beyond.bdf");
    }
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // Each case is written under this name because the last one includes selfinc.bdf, which
        // has to be the deck itself.
        Deck d(k.text, "selfinc.bdf");
        EXPECT_EQ(d.r.err, k.code);
        EXPECT_EQ(d.firstText(), k.message);
    }
}

// Opens that are turned away, and what the reader can still do afterwards. The one capture spans
// the blocks, so each check looks at the latest report.
TEST(NASFil, OpenRefusals)
{
    ReportCapture reports;
    {
        Reader r;
        r.open(tempDir() + "missing.bdf");
        EXPECT_EQ(r.err, 6);
        EXPECT_EQ(reports.reports().back().text, "filename= " + tempDir() + "missing.bdf");
    }
    {
        Reader r;
        // The length is passed because the text has a null byte after GRID; without it the string
        // would end there and the file would hold four harmless letters. The 7 is four letters and
        // three control bytes.
        r.open(writeFile("binary.bdf", std::string("GRID\0\x01\x02", 7)));
        EXPECT_EQ(r.err, 12);
        // The same Reader is opened again after a failure. The answer is 12 for the empty file and
        // not the 8 of a library already open, so a failed open leaves nothing open.
        r.open(writeFile("empty.bdf", ""));
        EXPECT_EQ(r.err, 12);
    }
    std::string good = writeFile("good.bdf", "GRID,1,,0.,0.,0.\nGRID,2,,0.,0.,0.\nCROD,5,1,1,2\n");
    {
        Reader r;
        // The file itself is good, so the refusal can come only from the type.
        r.open(good, 3);
        EXPECT_EQ(r.err, 2);
        EXPECT_EQ(reports.reports().back().text, "type= 3");
    }
    {
        Reader r;
        // Called directly because Reader::open() always passes 0 for the domain. For the same
        // reason the error is read with vdm_DataFunError and not from err.
        vdm_DataFunOpen(r.df, 1, good.c_str(), 18);
        EXPECT_EQ(vdm_DataFunError(r.df), 8);
        EXPECT_EQ(reports.reports().back().text, "Multiple domains not supported");
        r.open(good);
        EXPECT_EQ(r.err, 0);
        // A second open without a close is refused. The third open below, after vdm_DataFunClose,
        // succeeds with the same file.
        r.open(good);
        EXPECT_EQ(r.err, 8);
        EXPECT_EQ(reports.reports().back().text, "Library already open");
        // closed, the model still answers and a second open is allowed
        vdm_DataFunClose(r.df);
        EXPECT_EQ(r.count(1), 2);
        r.open(good);
        EXPECT_EQ(r.err, 0);
        EXPECT_EQ(r.count(4), 1);
    }
}

// An interrupt is not an error: the code stays 0 and the model is empty. A caller who needs to
// tell it from a good open has to ask for the status.
TEST(NASFil, InterruptOpensWithNothingReadAndNoError)
{
    Reader r;
    // The function is called during the open with the reader as its first argument. It asks for
    // the stop on its first call, so even this small deck is cut off before a node is made. The
    // lambda captures nothing, which is what lets it pass as a plain function pointer.
    vdm_NASFilSetFunction(
        r.nas, 2, [](void* obj, void*) { vdm_NASFilInterrupt((vdm_NASFil*)obj); }, nullptr);
    r.open(dataDir() + "unit_pload4_chexa/chexa.bdf");
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.count(1), 0);
    // Integer 1 is the status of the open; it is 2 after an interrupt.
    int status = 0;
    vdm_DataFunGetInteger(r.df, 1, &status);
    EXPECT_EQ(status, 2);
}

// One card per case, checked for the shape, order and nodes that the mesh gives it. A blank CBAR
// property takes the element's own id, 7 in the case with that id, and a spring or mass with one
// grid 0 or blank becomes a point on the other grid.
TEST(NASFil, CardsToTopology)
{
    struct Case
    {
        const char* what;
        const char* cards;
        int eid;
        // What vis_ConnectTopology must give. maxi is 2 for linear and 3 for quadratic elements.
        // In maxj, bit 16+n stands for a missing midside node n, counted from 0 in the mesh's
        // order. The CHEXA without its tenth and twentieth grids lacks midsides 1 and 7, hence
        // bits 17 and 23; the CQUADX8 without its seventh grid lacks midside 2, hence bit 18.
        int shape, maxi, maxj;
        // Grid ids in mesh order, with blank grids left out and not marked by a zero. The CQUAD
        // with nine grids is listed row by row: 1 5 2, then 8 9 6, then 4 7 3.
        std::vector<int> nodes;
        // Only the associations listed are compared. The value for PA=456 is a bit mask in which
        // component n sets bit n-1, so components 4, 5 and 6 give 8 + 16 + 32 = 56, which is 0x38.
        std::map<int, int> assoc; // element association type -> value
    } cases[] = {
        {"linear CHEXA", "CHEXA,1,1,1,2,3,4,5,6\n,7,8\n", 1, SYS_SHAPE_HEXAHEDRON, 2, 0,
         {1, 2, 3, 4, 5, 6, 7, 8}, {{11, 4}, {2, 1}}},
        {"quadratic CHEXA",
         "CHEXA,1,1,1,2,3,4,5,6\n,7,8,9,10,11,12,13,14\n,15,16,17,18,19,20\n", 1,
         SYS_SHAPE_HEXAHEDRON, 3, 0,
         // the kit's order: bottom, top, then vertical edges
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 13, 14, 15, 16}, {}},
        {"CHEXA missing two midside grids",
         "CHEXA,1,1,1,2,3,4,5,6\n,7,8,9,,11,12,13,14\n,15,16,17,18,19,\n", 1,
         SYS_SHAPE_HEXAHEDRON, 3, (1 << 17) | (1 << 23),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 17, 18, 19, 13, 14, 15, 16}, {}},
        {"CQUAD4 with THETA", "CQUAD4,1,3,1,2,3,4,30.\n", 1, SYS_SHAPE_QUADRILATERAL, 2, 0,
         {1, 2, 3, 4}, {{2, 3}, {4, -5}, {13, -26}, {14, 1}}},
        // a system id: flagged; once the deck is read the system becomes an
        // angle like THETA's
        {"CQUAD4 with MCID", "CQUAD4,1,3,1,2,3,4,7\n", 1, SYS_SHAPE_QUADRILATERAL, 2, 0,
         {1, 2, 3, 4}, {{13, -26}, {14, 1}}},
        {"CTRIA6 with THETA", "CTRIA6,1,3,1,2,3,4,5,6,+\n+,15.\n", 1, SYS_SHAPE_TRIANGLE, 3, 0,
         {1, 2, 3, 4, 5, 6}, {{13, -26}, {14, 1}}},
        {"CBAR PA=456", "CBAR,1,2,1,2,0.,1.,0.\n,456\n", 1, SYS_SHAPE_LINE, 2, 0, {1, 2},
         {{41, 0x38}}},
        {"CBAR blank PID", "CBAR,7,,1,2,0.,1.,0.\n", 7, SYS_SHAPE_LINE, 2, 0, {1, 2}, {{2, 7}}},
        {"CBAR G0", "CBAR,1,2,1,2,3\n", 1, SYS_SHAPE_LINE, 2, 0, {1, 2}, {{4, -2}, {30, 3}}},
        {"CBUSH blank orientation", "CBUSH,1,2,1,2\n", 1, SYS_SHAPE_LINE, 2, 0, {1, 2},
         {{4, -4}}},
        {"CBUSH G0", "CBUSH,1,2,1,2,3\n", 1, SYS_SHAPE_LINE, 2, 0, {1, 2}, {{4, -2}, {30, 3}}},
        {"grounded CELAS2", "CELAS2,1,5.,1,1,0,0\n", 1, SYS_SHAPE_POINT, 1, 0, {1}, {}},
        {"CMASS1 first grid 0", "CMASS1,1,1,0,0,2,1\n", 1, SYS_SHAPE_POINT, 1, 0, {2}, {}},
        {"CONM2", "CONM2,1,3,,5.\n", 1, SYS_SHAPE_POINT, 1, 0, {3}, {}},
        {"CROD", "CROD,1,4,1,2\n", 1, SYS_SHAPE_LINE, 2, 0, {1, 2}, {{11, 1}, {4, -1}}},
        // corners and midsides alternate on the card, the kit lists corners first
        {"CTRIAX6", "CTRIAX6,1,8,1,2,3,4,5,6,+\n+,20.\n", 1, SYS_SHAPE_TRIANGLE, 3, 0,
         {1, 3, 5, 2, 4, 6}, {{1, 8}, {25, 3}, {13, -4}, {14, 1}}},
        {"CPLSTN4", "CPLSTN4,1,6,1,2,3,4,10.\n", 1, SYS_SHAPE_QUADRILATERAL, 2, 0, {1, 2, 3, 4},
         {{2, 6}, {25, 1}, {14, 1}}},
        {"CQUADX8 missing a midside", "CQUADX8,1,6,1,2,3,4,5,6,+\n+,,8\n", 1,
         SYS_SHAPE_QUADRILATERAL, 3, 1 << 18, {1, 2, 3, 4, 5, 6, 8}, {{25, 3}}},
        // the card lists corners, midsides, centre; the kit a 3 x 3 lattice
        {"CQUAD nine grids", "CQUAD,1,6,1,2,3,4,5,6,+\n+,7,8,9\n", 1, SYS_SHAPE_QUADRILATERAL, 3,
         3, {1, 5, 2, 8, 9, 6, 4, 7, 3}, {{2, 6}, {25, 1}}},
        {"CQUADX nine grids", "CQUADX,1,6,1,2,3,4,5,6,+\n+,7,8,9\n", 1, SYS_SHAPE_QUADRILATERAL,
         3, 3, {1, 5, 2, 8, 9, 6, 4, 7, 3}, {{25, 3}}},
        // without the centre the lattice order must not reach for a ninth grid
        {"CQUAD without centre", "CQUAD,1,6,1,2,3,4,5,6,+\n+,7,8\n", 1, SYS_SHAPE_QUADRILATERAL,
         3, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {"CQUAD with a blank midside", "CQUAD,1,6,1,2,3,4,5,,+\n+,7,8,9\n", 1,
         SYS_SHAPE_QUADRILATERAL, 2, 0, {1, 2, 3, 4}, {}},
        {"CQUAD corners only", "CQUAD,1,6,1,2,3,4\n", 1, SYS_SHAPE_QUADRILATERAL, 2, 0,
         {1, 2, 3, 4}, {}},
        {"PLOTTET", "PLOTTET,1,1,2,3,4\n", 1, SYS_SHAPE_TETRAHEDRON, 2, 0, {1, 2, 3, 4}, {{0, 12}}},
        {"PLOTEL", "PLOTEL,1,5,6\n", 1, SYS_SHAPE_LINE, 2, 0, {5, 6}, {{0, 12}}},
    };
    // The twenty grids all lie at the origin. Topology depends on the ids alone, so no case here
    // may rely on an element having a size.
    std::string grids;
    for (int i = 1; i <= 20; i++)
        grids += "GRID," + std::to_string(i) + ",,0.,0.,0.\n";
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Deck d(std::string(kBulk) + grids + k.cards);
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        vis_Connect* c = d.r.mesh();
        int e = elemIndexById(c, k.eid);
        ASSERT_GT(e, 0);
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, k.shape);
        EXPECT_EQ(maxi, k.maxi);
        EXPECT_EQ(maxj, k.maxj);
        EXPECT_EQ(elemNodeIds(c, e), k.nodes);
        for (const auto& kv : k.assoc)
            EXPECT_EQ(elemAssoc(c, kv.first, e), kv.second) << "association " << kv.first;
    }
}

// CHBDYE names an element and a side of it. The new element takes that side's grids and stores
// them twice, one dimension up: side 2 of the hexahedron is 1 2 6 5 and becomes a hexahedron on 1
// 2 6 5 1 2 6 5. Side numbers depend on the kind of element: for a shell, side 1 is the face and
// the edge from 2 to 3 is side 3, while for a plane element the edges come first and the same edge
// is side 2.
TEST(NASFil, BoundaryElementOnASideOfAnother)
{
    struct Case
    {
        const char* what;
        const char* cards;
        // All extents are compared here, because the direction in which the side was doubled shows
        // in them: maxk is 2 for a doubled face, maxj is 2 for a doubled edge.
        int shape, maxi, maxj, maxk;
        std::vector<int> nodes; // empty: no boundary element
    } cases[] = {
        {"shell face", "CQUAD4,1,3,1,2,3,4\nCHBDYE,50,1,1\n", SYS_SHAPE_HEXAHEDRON, 2, 0, 2,
         {1, 2, 3, 4, 1, 2, 3, 4}},
        {"shell edge", "CQUAD4,1,3,1,2,3,4\nCHBDYE,50,1,3\n", SYS_SHAPE_QUADRILATERAL, 2, 2, 0,
         {2, 3, 2, 3}},
        // the middle grid stays in the middle of each row
        {"quadratic shell edge", "CQUAD8,1,3,1,2,3,4,5,6,+\n+,7,8\nCHBDYE,50,1,2\n",
         SYS_SHAPE_QUADRILATERAL, 3, 2, 0, {1, 5, 2, 1, 5, 2}},
        {"plane element edge", "CPLSTN4,1,6,1,2,3,4\nCHBDYE,50,1,2\n", SYS_SHAPE_QUADRILATERAL,
         2, 2, 0, {2, 3, 2, 3}},
        {"hexahedron side 2", "CHEXA,1,1,1,2,3,4,5,6\n,7,8\nCHBDYE,50,1,2\n",
         SYS_SHAPE_HEXAHEDRON, 2, 0, 2, {1, 2, 6, 5, 1, 2, 6, 5}},
        {"hexahedron side 6", "CHEXA,1,1,1,2,3,4,5,6\n,7,8\nCHBDYE,50,1,6\n",
         SYS_SHAPE_HEXAHEDRON, 2, 0, 2, {5, 6, 7, 8, 5, 6, 7, 8}},
        {"tetrahedron side 3", "CTETRA,1,1,1,2,3,4\nCHBDYE,50,1,3\n", SYS_SHAPE_PENTAHEDRON, 2,
         0, 2, {2, 3, 4, 2, 3, 4}},
        {"line", "CROD,1,4,1,2\nCHBDYE,50,1,1\n", SYS_SHAPE_QUADRILATERAL, 2, 2, 0,
         {1, 2, 1, 2}},
        {"no such element", "CROD,1,4,1,2\nCHBDYE,50,9,1\n", 0, 0, 0, 0, {}},
        {"no such side", "CHEXA,1,1,1,2,3,4,5,6\n,7,8\nCHBDYE,50,1,7\n", 0, 0, 0, 0, {}},
    };
    std::string grids;
    for (int i = 1; i <= 8; i++)
        grids += "GRID," + std::to_string(i) + ",,0.,0.,0.\n";
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Deck d(std::string(kBulk) + grids + k.cards);
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        vis_Connect* c = d.r.mesh();
        int e = elemIndexById(c, 50);
        // A boundary element whose element or side does not exist is left out without an error.
        // The open succeeds, and the one other element of the deck is all the mesh holds.
        if (k.nodes.empty())
        {
            EXPECT_EQ(e, 0);
            EXPECT_EQ(d.r.count(4), 1);
            continue;
        }
        ASSERT_GT(e, 0);
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, k.shape);
        EXPECT_EQ(maxi, k.maxi);
        EXPECT_EQ(maxj, k.maxj);
        EXPECT_EQ(maxk, k.maxk);
        EXPECT_EQ(elemNodeIds(c, e), k.nodes);
        // Element association 0 is 14 for a boundary element, whatever shape its side has.
        EXPECT_EQ(elemAssoc(c, 0, e), 14);
        // Making one side a std::string compares the characters; two plain pointers would be
        // compared by address.
        EXPECT_EQ(vdm_NASElemTable[elemAssoc(c, 8, e)].card, std::string("CHBDYE"));
    }
}

// The readers of result files ask a mesh for the side, one-sided.
TEST(NASFil, SideOfAMeshElementOneSided)
{
    Deck d(std::string(kBulk) + "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\n"
                                "GRID,4,,0.,1.,0.\nCQUAD4,7,3,1,2,3,4\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    int shape = -1, maxi = -1, maxj = -1, maxk = -1, nodes[64];
    // The element is named by its id, 7, and not by its index, 1. The return value is the number
    // of nodes, and the nodes come back as mesh indices, which is why they go through nodeId()
    // below.
    int n = vdm_NASFilElemTopology(c, 0, 7, 1, &shape, &maxi, &maxj, &maxk, nodes);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(shape, SYS_SHAPE_QUADRILATERAL);
    // A one-sided face has no second layer, unlike the faces that CHBDYE stores, where maxk is 2.
    EXPECT_EQ(maxk, 0);
    n = vdm_NASFilElemTopology(c, 0, 7, 3, &shape, &maxi, &maxj, &maxk, nodes);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(shape, SYS_SHAPE_LINE);
    EXPECT_EQ(maxi, 2);
    EXPECT_EQ(nodeId(c, nodes[0]), 2);
    EXPECT_EQ(nodeId(c, nodes[1]), 3);
    // A result of 0 stands for no such element and, on the next line, for no such side: a
    // four-sided shell has its face as side 1 and its four edges after that, so 6 is past the
    // last.
    EXPECT_EQ(vdm_NASFilElemTopology(c, 0, 8, 1, &shape, &maxi, &maxj, &maxk, nodes), 0);
    EXPECT_EQ(vdm_NASFilElemTopology(c, 0, 7, 6, &shape, &maxi, &maxj, &maxk, nodes), 0);
}

TEST(NASFil, ShellsOfEveryOrientationCarryTheirOrientationValues)
{
    /* a blank THETA, a real one and an MCID system on quadrilaterals, a
       triangle, a plane strain element and a solid beside them */
    Deck d(std::string(kBulk) +
           "CORD2R,5,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n"
           "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
           "GRID,5,,0.,0.,1.\nGRID,6,,1.,0.,1.\nGRID,7,,1.,1.,1.\nGRID,8,,0.,1.,1.\n"
           "CQUAD4  1       1       1       2       3       4\n"
           "CQUAD4  2       1       1       2       3       4       30.\n"
           "CQUAD4  3       1       1       2       3       4       5\n"
           "CTRIA3  4       1       1       2       3\n"
           "CHEXA,6,2,1,2,3,4,5,6,+\n+,7,8\n"
           "CQUAD4,7,1,1,2,3,4\n"
           "PSHELL,1,1,.1\nPSOLID,2,1\nMAT1,1,200000.,,.3\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    ASSERT_EQ(d.r.count(4), 6);
    const std::vector<int> eids = {1, 2, 3, 4, 6, 7};
    // The flag does not depend on how THETA was given: blank, an angle and a system all end as
    // -26. The 0 in the fifth place belongs to the solid, id 6. Element 7 follows the solid, so
    // its flag is right only if the values go by element and not by a running count of shells.
    EXPECT_EQ(elemAssocsById(c, 13, eids), (std::vector<int>{-26, -26, -26, -26, 0, -26}));
    EXPECT_EQ(elemAssocsById(c, 14, eids), (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

/* the material orientation records the open leaves: element, by id,
   system, angle and the resolved direction */
std::vector<std::vector<double>> orientRecords(const std::string& bulk, const char* file)
{
    // The Deck ends with this function, so the records are copied into plain vectors before it
    // returns.
    Deck d(std::string(kBulk) + bulk, file);
    // A fatal ASSERT can't be used in a function that returns a value. On a failure the test is
    // marked as failed and goes on with whatever was staged.
    EXPECT_EQ(d.r.err, 0) << d.firstText();
    std::vector<std::vector<double>> out;
    vdm_NASOrientRec* o = nullptr;
    size_t n = 0;
    vdm_NASFilStageMatOrient(d.r.nas->stage, &o, &n);
    // The row layout that the expected tables below follow: element, by-id flag, system, angle,
    // then the three values of the direction.
    for (size_t i = 0; i < n; i++)
        out.push_back({(double)o[i].elem, (double)o[i].byid, (double)o[i].mcid, o[i].theta,
                       o[i].v[0], o[i].v[1], o[i].v[2]});
    return out;
}

// Shells and plane elements of a blank THETA, among others of an angle, a
// system and systems given by element id: every record in the order the
// deck gave them, with its resolved direction.
TEST(NASFil, MaterialOrientationsKeepTheirOrderAndDirections)
{
    // A unit square with its side from grid 1 to grid 2 along basic x, so an angle measured from
    // that side is also an angle from basic x.
    const std::string grids = "GRID    1               0.      0.      0.\n"
                              "GRID    2               1.      0.      0.\n"
                              "GRID    3               1.      1.      0.\n"
                              "GRID    4               0.      1.      0.\n";
    // System 7 has its z axis along basic z and its x axis along basic y, a quarter turn from the
    // first side of the elements. The rods give the deck elements that carry no orientation.
    const std::string shells = grids +
                               "CORD2R  7               0.      0.      0.      0.      0.      1.\n"
                               "+       0.      1.      0.\n"
                               "PSHELL  1       1       .1\n"
                               "MAT1    1       200000.         .3\n"
                               "CQUAD4  1       1       1       2       3       4\n"
                               "CQUAD4  2       1       1       2       3       4       30.\n"
                               "CQUAD4  3       1       1       2       3       4       7\n"
                               "CQUAD4  4       1       1       2       3       4\n"
                               "CQUAD4  5       1       1       2       3       4\n"
                               "MATCID  7       5\n"
                               "CQUAD4  6       1       1       2       3       4       -0.\n"
                               "CROD    90      1       1       2\n"
                               "CROD    91      1       2       3\n";
    // A system of -1 means that an angle was given or left blank. For shells the first direction
    // value is the angle in degrees, so element 3 in system 7 gives 90. MATCID does not overwrite
    // the record of element 5 but adds a second one, which comes last, after that of element 6.
    // The -0.0 compares equal to 0, so its sign is not tested.
    const std::vector<std::vector<double>> wantShells = {
        {1, 0, -1, 0, 0, 0, 0},  {2, 0, -1, 30, 30, 0, 0}, {3, 0, 7, 90, 90, 0, 0},
        {4, 0, -1, 0, 0, 0, 0},  {5, 0, -1, 0, 0, 0, 0},   {6, 0, -1, -0.0, 0, 0, 0},
        {5, 0, 7, 90, 90, 0, 0},
    };
    EXPECT_EQ(orientRecords(shells, "shells.bdf"), wantShells);
    // For plane elements the direction is a unit vector and not an angle: a blank THETA gives
    // (1,0,0) and 90 degrees gives (0,1,0).
    const std::string plane = grids + "PPLANE  6       1\n"
                                      "MAT1    1       200000.         .3\n"
                                      "CPLSTN4 1       6       1       2       3       4\n"
                                      "CPLSTN4 2       6       1       2       3       4       90.\n"
                                      "CPLSTN4 3       6       1       2       3       4\n"
                                      "CROD    90      1       1       2\n"
                                      "CROD    91      1       2       3\n";
    std::vector<std::vector<double>> got = orientRecords(plane, "plane.bdf");
    // Stops the test before the fixed positions below are read from a shorter list.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (std::vector<double>{1, 0, -1, 0, 1, 0, 0}));
    EXPECT_EQ(got[1], (std::vector<double>{2, 0, -1, 90, 0, 1, 0}));
    EXPECT_EQ(got[2], (std::vector<double>{3, 0, -1, 0, 1, 0, 0}));
}

// The order of the cards matters: a property can be carried over from the element before only
// while the name stays the same, so the deck mixes a run of property 1 with changes to 2 and 3 and
// back.
TEST(NASFil, ElementsInRunsAndAlternatingTakeTheirPropertiesAndParts)
{
    /* runs of one property, properties alternating, and a PID two cards
       define, where the element's own card decides */
    Deck d(std::string(kBulk) +
           "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
           "CQUAD4,1,1,1,2,3,4\nCQUAD4,2,2,1,2,3,4\nCQUAD4,3,1,1,2,3,4\n"
           "CQUAD4,4,1,1,2,3,4\nCTRIA3,5,2,1,2,3\nCQUAD4,6,3,1,2,3,4\nCQUAD4,7,1,1,2,3,4\n"
           "CQUAD4,8,3,1,2,3,4\n"
           "PSHELL,1,1,.1\nPSHELL,2,1,.2\nPSHELL,3,1,.3\nPCOMP,3\n,1,.1,0.\n"
           "MAT1,1,200000.,,.3\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    ASSERT_EQ(d.r.count(4), 8);
    const std::vector<int> eids = {1, 2, 3, 4, 5, 6, 7, 8};
    // Association 3 is the part number, which vis_ConnectPartName turns into a name below.
    std::vector<int> props = elemAssocsById(c, 2, eids), parts = elemAssocsById(c, 3, eids);
    std::vector<std::string> names;
    for (int part : parts)
    {
        // Zeroed, so a part without a name would show up as an empty string.
        char name[256] = {0};
        vis_ConnectPartName(c, part, name);
        names.push_back(name);
    }
    // The number on the element need not be the PID of its card. Elements 6 and 8 name PID 3,
    // which both a PSHELL and a PCOMP define; they end with number 4, and the name of that part,
    // PCOMP PID_3, still tells the card and the PID.
    EXPECT_EQ(props, (std::vector<int>{1, 2, 1, 1, 2, 4, 1, 4}));
    EXPECT_EQ(parts, (std::vector<int>{1, 2, 1, 1, 2, 4, 1, 4}));
    EXPECT_EQ(names, (std::vector<std::string>{"PSHELL PID_1", "PSHELL PID_2", "PSHELL PID_1",
                                               "PSHELL PID_1", "PSHELL PID_2", "PCOMP PID_3",
                                               "PSHELL PID_1", "PCOMP PID_3"}));
}

// Two masses may sit on one grid: both stay as elements of their own, and only the property made
// for them is shared.
TEST(NASFil, ThreeConm2SharingIds)
{
    Deck d(std::string(kBulk) + "GRID,1,,0.,0.,0.\nGRID,2,,0.,0.,0.\n"
                                "CONM2,1,1,,5.\nCONM2,2,1,,5.\nCONM2,3,2,,7.\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    EXPECT_EQ(d.r.count(4), 3);
    EXPECT_EQ(elemNodeIds(c, 1), std::vector<int>{1});
    EXPECT_EQ(elemNodeIds(c, 2), std::vector<int>{1});
    EXPECT_EQ(elemNodeIds(c, 3), std::vector<int>{2});
    // equal mass, offset and inertia share one implicit property
    EXPECT_EQ(elemAssoc(c, 15, 1), 1);
    EXPECT_EQ(elemAssoc(c, 15, 2), 1);
    // A mass of 7 in place of 5 is enough for a property of its own.
    EXPECT_EQ(elemAssoc(c, 15, 3), 2);
}

// Reads n integers of one property value. n has to be known beforehand, since the query itself
// takes no length.
std::vector<int> propInts(vis_EProp* e, int type, int n)
{
    // Eight spare entries catch a value that is longer than expected by a few, and the fill of -1
    // shows any entry that was not written. The result is then cut to the n entries the caller
    // compares.
    std::vector<int> v((size_t)n + 8, -1);
    vis_EPropValueInteger(e, type, v.data());
    v.resize((size_t)n);
    return v;
}

// Rigid elements have no property card, so the reader makes a property that holds, for each grid,
// which components are independent and which dependent. The test finds each property by the number
// on its element and compares the two lists of masks.
TEST(NASFil, RigidElementsTieTheirGridsAndCarryTheirDofFlags)
{
    std::string deck = std::string(kBulk);
    for (int g = 1; g <= 80; g++)
        deck += "GRID," + std::to_string(g) + ",," + std::to_string(g) + ".,0.,0.\n";
    // an RBE2 on more grids than fit one small element
    // eight data fields a line, the first line holding EID, GN and CM
    std::vector<std::string> f = {"100", "1", "123"};
    // Grids 2 to 70 are the 69 dependent grids; with grid 1 the element ties 70.
    for (int g = 2; g <= 70; g++)
        f.push_back(std::to_string(g));
    // A real number after the list of grids, 1.0E-5 written without its E. It must end the list
    // and not be taken for another grid, which the count of 70 nodes below confirms.
    f.push_back("1.-5");
    deck += "RBE2";
    // A continuation is started before each eighth field after the first. The 73 fields fill nine
    // lines, and the real number stands alone on the tenth.
    for (size_t k = 0; k < f.size(); k++)
        deck += (k > 0 && k % 8 == 0 ? ",+\n+," : ",") + f[k];
    deck += "\n";
    // One card of each rigid kind, on grids that no other of them uses, so a mask on the wrong
    // grid can't pass by chance.
    deck += "RBE2,101,5,123,6,7\n"
            // groups of equal weight and components: two flag entries are kept
            "RBE3,102,,10,123456,1.0,123,11,12,+\n+,13,14,,,,,,,+\n+,2.0,1,15\n"
            "RBE3,103,,20,123,1.0,12,21,22,+\n+,UM,20,4\n"
            "RBAR,104,30,31,123456\n"
            "RROD,105,32,33,1\n"
            "RJOINT,106,34,35,456\n"
            "RBE1,107,40,123,41,456,,,+\n+,UM,42,123456\n";
    Deck d(deck);
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    struct Case
    {
        int eid;
        // The grids in the order the mesh holds them; the masks below belong to them position by
        // position.
        std::vector<int> grids;
        // Component n sets bit n-1, so 123 gives 7, 456 gives 56 and 123456 gives 63. A list may
        // be shorter than the grids, its last entry then standing for the rest: the RBE2 on 5, 6
        // and 7 has the dependent masks 0 and 7, and the 7 holds for both grid 6 and grid 7.
        std::vector<int> indep, dep;
    } cases[] = {
        {101, {5, 6, 7}, {63, 0}, {0, 7}},
        // only trailing repeats go: the last group differs, so all stay
        {102, {10, 11, 12, 13, 14, 15}, {0, 7, 7, 7, 7, 1}, {63, 0, 0, 0, 0, 0}},
        {103, {20, 21, 22}, {0, 3}, {7, 0}},
        {104, {30, 31}, {63, 0}, {0, 63}},
        {105, {32, 33}, {0, 7}, {1, 0}},
        {106, {34, 35}, {56, 0}, {0, 56}},
        {107, {40, 41, 42}, {7, 56, 0}, {0, 0, 63}},
    };
    // The dictionary of the properties the reader makes itself, for elements whose cards name
    // none.
    vsy_Dictionary* dict = d.r.nas->implicit;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.eid);
        int ix = elemIndexById(c, k.eid);
        ASSERT_GT(ix, 0);
        EXPECT_EQ(elemNodeIds(c, ix), k.grids);
        // Element association 0 is 10 for a rigid element, whichever card it came from.
        EXPECT_EQ(elemAssoc(c, 0, ix), 10);
        // Association 15 is set only on elements that were given such a property.
        ASSERT_GT(elemAssoc(c, 15, ix), 0);
        // after the deck the element's property id is the property's final id
        int id = elemAssoc(c, 2, ix);
        ASSERT_GT(id, 0);
        vis_EProp* e = nullptr;
        // The dictionary is keyed by text and not by id, so it is walked from the start for each
        // case until the end is marked by a null key. The position of the walk is kept in the
        // dictionary, so two walks can't be nested.
        vsy_DictionaryInitIter(dict);
        for (;;)
        {
            char* key = nullptr;
            void* v = nullptr;
            vsy_DictionaryNextIter(dict, &key, &v);
            if (!key)
                break;
            int pid = 0;
            vis_EPropGetId((vis_EProp*)v, &pid);
            if (pid == id)
                e = (vis_EProp*)v;
        }
        ASSERT_NE(e, nullptr);
        // The query is given no length, so the buffer is far larger than the single number
        // expected.
        int count[40] = {0};
        vis_EPropValueInteger(e, 83, count);
        // Value 83 is the number of mask entries, which sizes the reads of 85, the independent
        // masks, and 86, the dependent ones. It is checked first because propInts() needs the
        // right n.
        int n = count[0];
        ASSERT_EQ(n, (int)k.indep.size());
        EXPECT_EQ(propInts(e, 85, n), k.indep);
        EXPECT_EQ(propInts(e, 86, n), k.dep);
    }
    // the long RBE2: its independent grid and 69 dependent ones
    int ix = elemIndexById(c, 100);
    ASSERT_GT(ix, 0);
    std::vector<int> want = {1};
    for (int g = 2; g <= 70; g++)
        want.push_back(g);
    int nix = 0;
    // elemNodeIds() has room for 64 nodes only, so this element of 70 is read here.
    std::vector<int> nodes(200);
    vis_ConnectElemNode(c, ix, &nix, nodes.data());
    ASSERT_EQ(nix, 70);
    for (int k = 0; k < nix; k++)
        EXPECT_EQ(nodeId(c, nodes[(size_t)k]), want[(size_t)k]);
}

// RADBC refers to an element by id. The property it calls for depends on the ambient factor, so
// elements 1 and 5, both given 0.5, share one.
TEST(NASFil, RadbcGivesTheElementOfItsIdARadiationProperty)
{
    // element id 2 comes first, id 1 second: the id is not an index
    Deck d(std::string(kBulk) +
           "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
           "CQUAD4,2,1,1,2,3,4\nCQUAD4,1,1,4,3,2,1\nCQUAD4,5,1,1,2,3,4\n"
           "RADBC,3,0.5,,1\nRADBC,3,0.5,,5\nRADBC,3,0.5,,99\nRADBC,3,0.25,,-1\n");
    // The cards for element 99, which does not exist, and for -1 do not make the open fail.
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    int first = elemIndexById(c, 1), second = elemIndexById(c, 5);
    // The second card, with id 1, has index 2. Taking the id for an index would have put the
    // property on element 2, which the next line rules out.
    ASSERT_EQ(first, 2);
    EXPECT_EQ(elemAssoc(c, 15, elemIndexById(c, 2)), 0);
    int id = elemAssoc(c, 15, first);
    ASSERT_GT(id, 0);
    // the same ambient factor gives the same property
    EXPECT_EQ(elemAssoc(c, 15, second), id);
    char key[64];
    // The key is the name of the element's card, a 0 and the property's number. The lookup is by
    // text, so the spaces have to be exactly these.
    snprintf(key, sizeof key, "CQUAD4   0 %d", id);
    void* v = nullptr;
    vsy_DictionaryLookup(d.r.nas->props, key, &v);
    ASSERT_NE(v, nullptr);
    vis_EProp* e = (vis_EProp*)v;
    // Value 64 is the ambient factor from the card and value 62, below, an integer kind. Both
    // queries take no length, hence the roomy buffers.
    double famb[40] = {0};
    vis_EPropValueDouble(e, 64, famb);
    EXPECT_EQ(famb[0], 0.5);
    int kind[40] = {0};
    vis_EPropValueInteger(e, 62, kind);
    EXPECT_EQ(kind[0], 4);
}

// A card that no reader knows is set aside and the open goes on. The test reads what was kept in
// three ways: as integers, as strings and as the printed list.
TEST(NASFil, CardsNoReaderHandlesAreKeptAsUnrecognizedLines)
{
    // line 5 holds a card with a continuation (one line), line 8 another;
    // the grid and element cards around them are the first pass's
    Deck d(std::string(kBulk) +
           "GRID,1,,0.,0.,0.\n"
           "XYZZY,1,2,3,4,5,6,7,8,+\n+,9\n"
           "GRID,2,,1.,0.,0.\n"
           "CROD,5,1,1,2\n"
           "FROBNIC 7       8\n"
           "ENDDATA\nAFTEREND,1\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    EXPECT_EQ(d.r.count(1), 2);
    vdm_NASFil* nas = d.r.nas;
    int n = -1;
    // Type -1 gives the number of lines. It has to be asked first, because the other types fill
    // arrays of that length and are given no size.
    vdm_NASFilGetInteger(nas, -1, &n);
    ASSERT_EQ(n, 2);
    int lines[2] = {0, 0}, kinds[2] = {0, 0};
    vdm_NASFilGetInteger(nas, -2, lines);
    vdm_NASFilGetInteger(nas, -3, kinds);
    EXPECT_EQ(lines[0], 5);
    EXPECT_EQ(lines[1], 9);
    EXPECT_EQ(kinds[0], -5);
    const char* images[2] = {nullptr, nullptr};
    const char* names[2] = {nullptr, nullptr};
    // Started at a text and not at null, so that the null found below must have been written by
    // the call.
    const char* fields[2] = {"x", "x"};
    // Type -4 gives the line as it was read, -5 the card's name and -6 a field, which is null for
    // these cards.
    vdm_NASFilGetStringPtr(nas, -4, images);
    vdm_NASFilGetStringPtr(nas, -5, names);
    vdm_NASFilGetStringPtr(nas, -6, fields);
    ASSERT_NE(images[0], nullptr);
    // Only the first line of the card is kept, with its marker but without the continuation.
    EXPECT_EQ(std::string(images[0]), "XYZZY,1,2,3,4,5,6,7,8,+");
    EXPECT_EQ(std::string(names[1]), "FROBNIC");
    EXPECT_EQ(fields[0], nullptr);
    testing::internal::CaptureStdout();
    vdm_NASFilPrintUnrecognized(nas);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Number of unrecognized lines: 2\n"
                   "\nLine number:     5\nCard image:      XYZZY,1,2,3,4,5,6,7,8,+\n"
                   "Command:         XYZZY\n"
                   "\nLine number:     9\nCard image:      FROBNIC 7       8\n"
                   "Command:         FROBNIC\n");
    {
        ReportCapture reports;
        // Type -3 holds integers, so asking for it as strings is refused with a report and does
        // not change the images read before. The inner capture holds this one report alone.
        vdm_NASFilGetStringPtr(nas, -3, images);
        ASSERT_EQ(reports.reports().size(), 1u);
        EXPECT_EQ(reports.reports()[0].text, "type= -3");
    }
    // a deck whose cards are all understood prints nothing
    Deck all(std::string(kBulk) + "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCROD,5,1,1,2\n");
    testing::internal::CaptureStdout();
    // Not even the heading with a count of 0 is printed when there is nothing to list.
    vdm_NASFilPrintUnrecognized(all.r.nas);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(NASFil, BoundaryElementIdsCollidingWithOthersAreNumberedOn)
{
    // Three ordinary elements with ids 1, 2 and 9, so a boundary element has index 4 and up. Grid
    // 5 serves as a middle grid.
    const std::string base = std::string(kBulk) +
                             "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\n"
                             "GRID,4,,0.,1.,0.\nGRID,5,,.5,0.,0.\n"
                             "CQUAD4,1,1,1,2,3,4\nCQUAD4,2,1,1,2,3,4\nCQUAD4,9,1,1,2,3,4\n";
    struct Case
    {
        const char* what;
        std::string cards;
        // One collision renumbers both boundary elements, on from the highest id of the others:
        // with 1, 2 and 9 taken, 2 and 50 become 10 and 11. Without a collision, 20 and 50 stay as
        // they are.
        std::vector<int> ids;
    } cases[] = {
        {"collision at 2", "CHBDYP,2,7,LINE,,,1,2\nCHBDYG,50,,AREA4,,,,,,+\n+,1,2,3,4\n",
         {1, 2, 9, 10, 11}},
        {"no collision", "CHBDYP,20,7,LINE,,,1,2,,+\n+,,,5\nCHBDYG,50,,AREA4,,,,,,+\n+,1,2,3,4\n",
         {1, 2, 9, 20, 50}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Deck d(base + k.cards);
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        vis_Connect* c = d.r.mesh();
        std::vector<int> ids;
        for (int i = 1; i <= d.r.count(4); i++)
            ids.push_back(elemAssoc(c, 10, i));
        EXPECT_EQ(ids, k.ids);
        // Index 4 is the first boundary element, after the three shells. Its property 7 comes from
        // the CHBDYP card.
        EXPECT_EQ(elemAssoc(c, 0, 4), 14);
        EXPECT_EQ(elemAssoc(c, 2, 4), 7);
    }
    // surfaces are stored one dimension up, of zero thickness, their nodes
    // twice
    struct Shape
    {
        const char* card;
        int shape, maxi, maxj, maxk;
        // A line of three grids keeps its middle grid between its ends: ends 1 and 2 with middle 5
        // give the row 1 5 2, stored twice. A single point becomes a line from a grid to itself.
        std::vector<int> nodes;
    } shapes[] = {
        {"CHBDYP,20,7,LINE,,,1,2,,+\n+,,,5\n", SYS_SHAPE_QUADRILATERAL, 3, 2, 0,
         {1, 5, 2, 1, 5, 2}},
        {"CHBDYP,20,7,POINT,,,4\n", SYS_SHAPE_LINE, 2, 0, 0, {4, 4}},
        {"CHBDYG,20,,AREA4,,,,,,+\n+,1,2,3,4\n", SYS_SHAPE_HEXAHEDRON, 2, 0, 2,
         {1, 2, 3, 4, 1, 2, 3, 4}},
        {"CHBDYG,20,,AREA3,,,,,,+\n+,1,2,3\n", SYS_SHAPE_PENTAHEDRON, 2, 0, 2,
         {1, 2, 3, 1, 2, 3}},
        {"CHBDYG,20,,REV,,,,,,+\n+,1,2,5\n", SYS_SHAPE_QUADRILATERAL, 3, 2, 0,
         {1, 5, 2, 1, 5, 2}},
    };
    for (const Shape& k : shapes)
    {
        SCOPED_TRACE(k.card);
        Deck d(base + k.card);
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        vis_Connect* c = d.r.mesh();
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(c, 4, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, k.shape);
        EXPECT_EQ(maxi, k.maxi);
        EXPECT_EQ(maxj, k.maxj);
        EXPECT_EQ(maxk, k.maxk);
        EXPECT_EQ(elemNodeIds(c, 4), k.nodes);
    }
}

// A weld joins two patches, each given by a list of grids, by an element or by a single grid. What
// the mesh holds is a point element with the grids of the first patch followed by those of the
// second; only the aligned form is a line.
TEST(NASFil, WeldsJoinPatchesOfGridsOrElements)
{
    std::string grids = std::string(kBulk);
    for (int g = 1; g <= 12; g++)
        grids += "GRID," + std::to_string(g) + ",,0.,0.,0.\n";
    grids += "CQUAD4,1,1,1,2,3,4\nCTRIA3,2,1,5,6,7\n";
    // The code for a patch: the bits from 28 up hold its form, 3 for four-sided and 2 for
    // three-sided, and those from 16 up the grids along a side, 2 for corners only and 3 with
    // midsides. A single grid as the second patch is 1 << 16, the 65536 in the second case.
    const int quad2 = (3 << 28) + (2 << 16), tri2 = (2 << 28) + (2 << 16);
    struct Case
    {
        const char* what;
        std::string card;
        // For the point shape maxi is simply the number of nodes: 4 + 3 = 7 for two patches, 4 + 1
        // = 5 for a patch and a single grid.
        int shape, maxi;
        std::vector<int> nodes;
        // Associations 26 and 27 are the codes of the two patches. 28 and 29 hold the weld's own
        // grid, 12, when both patches are given; they are 0 when that grid is itself the second
        // end and so already among the nodes.
        std::map<int, int> assoc;
    } cases[] = {
        {"GRIDID QT", "CWELD,10,5,12,GRIDID,,,QT,,+\n+,1,2,3,4,,,,,+\n+,5,6,7\n",
         SYS_SHAPE_POINT, 7, {1, 2, 3, 4, 5, 6, 7},
         {{26, quad2}, {27, tri2}, {28, 12}, {29, 12}}},
        {"GRIDID Q alone", "CWELD,10,5,12,GRIDID,,,Q,,+\n+,1,2,3,4\n", SYS_SHAPE_POINT, 5,
         {1, 2, 3, 4, 12}, {{26, quad2}, {27, 65536}, {28, 0}, {29, 0}}},
        {"GRIDID eight grids", "CWELD,10,5,12,GRIDID,,,Q,,+\n+,1,2,3,4,5,6,7,8\n",
         SYS_SHAPE_POINT, 9, {1, 2, 3, 4, 5, 6, 7, 8, 12}, {{26, (3 << 28) + (3 << 16)}}},
        {"ALIGN", "CWELD,10,5,,ALIGN,8,9\n", SYS_SHAPE_LINE, 2, {8, 9}, {{26, 0}, {28, 0}}},
        {"ELEMID", "CWELD,10,5,12,ELEMID,,,,,+\n+,1,2\n", SYS_SHAPE_POINT, 7,
         {1, 2, 3, 4, 5, 6, 7}, {{26, quad2}, {27, tri2}, {28, 12}}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Deck d(grids + k.card);
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        vis_Connect* c = d.r.mesh();
        int e = elemIndexById(c, 10);
        // The shell and the triangle come first, so the weld is the third element. The ELEMID case
        // takes its patches from these two.
        ASSERT_EQ(e, 3);
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, k.shape);
        EXPECT_EQ(maxi, k.maxi);
        EXPECT_EQ(elemNodeIds(c, e), k.nodes);
        EXPECT_EQ(elemAssoc(c, 2, e), 5);
        for (const auto& kv : k.assoc)
            EXPECT_EQ(elemAssoc(c, kv.first, e), kv.second) << "association " << kv.first;
        int n = -1;
        // A weld that was read must not also be on the list of lines nobody understood.
        vdm_NASFilGetInteger(d.r.nas, -1, &n);
        EXPECT_EQ(n, 0);
    }
    Deck bad(grids + "CWELD,10,5,12,ELEMID,,,,,+\n+,17\n");
    // A weld that names a missing element refuses the deck, unlike a CHBDYE, which is passed over
    // in that case.
    EXPECT_EQ(bad.r.err, 8);
    EXPECT_EQ(bad.lastText(), "element id= 17 not found");
    // grids and a weld of no known form: nothing to show
    Deck none(std::string(kBulk) + "GRID,1,,0.,0.,0.\nCWELD,13,5,1,NOFORM\n");
    // The unknown form makes no element and raises no report of its own; the deck fails because
    // nothing is left in the mesh.
    EXPECT_EQ(none.r.err, 8);
    EXPECT_EQ(none.lastText(), "No nodes or elements defined");
}

TEST(NASFil, DoublePrecisionConventionKeepsCoordinatesExact)
{
    Reader r;
    // The convention has to be set before the open, since the coordinates are stored during it.
    vdm_DataFunSetConvention(r.df, 0x10);
    r.open(dataDir() + "d173_64bit/d173.bdf");
    ASSERT_EQ(r.err, 0);
    vis_Connect* c = r.mesh();
    int ix = nodeIndexById(c, 87);
    ASSERT_GT(ix, 0);
    double x[1][3];
    vis_ConnectCoordsdv(c, 1, &ix, x);
    // 43.7284 has no exact value in single precision, so this comparison would fail had the
    // coordinate passed through a float on the way.
    EXPECT_DOUBLE_EQ(x[0][1], 43.7284);
    int pre = 0;
    // The precision in which the mesh holds its coordinates; it reads 4 once double precision was
    // asked for.
    vis_ConnectInqPre(c, &pre);
    EXPECT_EQ(pre, 4);
}
// What a mesh holds of its nodes and elements, in index order.
struct MeshImage
{
    // Position 0 holds the node of mesh index 1, and the lists for elements are shifted in the
    // same way.
    std::vector<int> nodeIds;
    std::vector<std::vector<double>> xyz;
    std::vector<int> elemIds, shapes, maxis;
    // Grid ids and not node indices, so that two meshes can be compared without regard to how
    // their nodes are numbered.
    std::vector<std::vector<int>> conn;
};

// Copies everything out of the mesh, so the result can outlive the reader it came from.
MeshImage meshImage(vis_Connect* c)
{
    MeshImage m;
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, 1, &nn);
    vis_ConnectNumber(c, 4, &ne);
    for (int i = 1; i <= nn; i++)
    {
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &i, x);
        m.nodeIds.push_back(nodeId(c, i));
        m.xyz.push_back({x[0][0], x[0][1], x[0][2]});
    }
    for (int i = 1; i <= ne; i++)
    {
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(c, i, &shape, &maxi, &maxj, &maxk);
        m.elemIds.push_back(elemAssoc(c, 10, i));
        m.shapes.push_back(shape);
        m.maxis.push_back(maxi);
        m.conn.push_back(elemNodeIds(c, i));
    }
    return m;
}

// The same four grids and two shells in four notations. The small field form is the reference; its
// values are first checked by themselves, so that the forms can't merely agree on something wrong.
TEST(NASFil, SmallLargeFreeAndTabbedFormsGiveTheSameMesh)
{
    // Fields of eight columns. The numbers use the short spellings on purpose: 1.5-1 is 0.15, 1.+2
    // is 100, and the D in 1.0D2 is an exponent like E.
    const std::string small =
        "GRID    1               1.5     2.25    -3.75\n"
        "GRID    22              1.5-1   0.125   1.+2\n"
        "GRID    333             -7.     1.0D2   0.\n"
        "GRID    4444            1.      2.      3.\n"
        "CQUAD4  10      1       1       22      333     4444\n"
        "CTRIA3  11      1       22      333     4444\n";
    // Fields of sixteen columns, four to a line, so a grid's third coordinate falls on the
    // continuation. The text in the last field of a line is repeated at the start of the line that
    // goes on with it.
    const std::string large =
        "GRID*   1                               1.5             2.25            *G1\n"
        "*G1     -3.75\n"
        "GRID*   22                              1.5E-1          0.125           *G2\n"
        "*G2     100.\n"
        "GRID*   333                             -7.0            100.0           *G3\n"
        "*G3     0.0\n"
        "GRID*   4444                            1.0             2.0             *G4\n"
        "*G4     3.0\n"
        "CQUAD4* 10              1               1               22              *Q1\n"
        "*Q1     333             4444\n"
        "CTRIA3* 11              1               22              333             *T1\n"
        "*T1     4444\n";
    const std::string free =
        "GRID,1,,1.5,2.25,-3.75\n"
        "GRID,22,,.15,.125,100.\n"
        "GRID,333,,-7.,100.,0.\n"
        "GRID,4444,,1.,2.,3.\n"
        "CQUAD4,10,1,1,22,333,4444\n"
        "CTRIA3,11,1,22,333,4444\n";
    // lower case, tabs to the next field and line ends of two characters
    const std::string tabbed =
        "grid\t1\t\t1.5\t2.25\t-3.75\r\n"
        "grid\t22\t\t1.5-1\t0.125\t1.+2\r\n"
        "Grid\t333\t\t-7.\t1.0d2\t0.\r\n"
        "GRID\t4444\t\t1.\t2.\t3.\r\n"
        "cquad4\t10\t1\t1\t22\t333\t4444\r\n"
        "ctria3\t11\t1\t22\t333\t4444\r\n";
    Deck ref(std::string(kBulk) + small);
    ASSERT_EQ(ref.r.err, 0) << ref.firstText();
    MeshImage want = meshImage(ref.r.mesh());
    ASSERT_EQ(want.nodeIds, (std::vector<int>{1, 22, 333, 4444}));
    // coordinates are kept in single precision
    EXPECT_EQ(want.xyz[1], (std::vector<double>{(double)0.15f, 0.125, 100.0}));
    EXPECT_EQ(want.xyz[2], (std::vector<double>{-7.0, 100.0, 0.0}));
    ASSERT_EQ(want.elemIds, (std::vector<int>{10, 11}));
    EXPECT_EQ(want.conn[0], (std::vector<int>{1, 22, 333, 4444}));
    EXPECT_EQ(want.conn[1], (std::vector<int>{22, 333, 4444}));
    for (const std::string* form : {&large, &free, &tabbed})
    {
        Deck d(std::string(kBulk) + *form, "form.bdf");
        ASSERT_EQ(d.r.err, 0) << d.firstText() << "\n" << *form;
        MeshImage got = meshImage(d.r.mesh());
        EXPECT_EQ(got.nodeIds, want.nodeIds) << *form;
        // Compared exactly, without a tolerance: 1.5-1, 1.5E-1 and .15 must all come out as the
        // same stored number.
        EXPECT_EQ(got.xyz, want.xyz) << *form;
        EXPECT_EQ(got.elemIds, want.elemIds) << *form;
        EXPECT_EQ(got.shapes, want.shapes) << *form;
        EXPECT_EQ(got.maxis, want.maxis) << *form;
        EXPECT_EQ(got.conn, want.conn) << *form;
    }
}

// The deck with the name field of each bulk line given by a tab: the same
// columns, but no longer a line of text and blanks alone, so every card is
// split into the reader's field table. Names of eight characters and
// comment lines stay as they are.
std::string namesByTab(const std::string& bulk)
{
    std::string out;
    size_t at = 0;
    while (at < bulk.size())
    {
        size_t end = bulk.find('\n', at);
        // A last line without a line break runs to the end of the text; the line break added below
        // then completes it.
        if (end == std::string::npos)
            end = bulk.size();
        std::string line = bulk.substr(at, end - at);
        at = end + 1;
        // Passed through unchanged are lines with nothing beyond the name field, comments, and
        // lines that already hold a comma or a tab and so need the field table anyway.
        if (line.size() > 8 && line[0] != '$' && line.find(',') == std::string::npos &&
            line.find('\t') == std::string::npos)
        {
            std::string name = line.substr(0, 8);
            // A continuation with a blank name shrinks to nothing here, and its line then begins
            // with the tab, which still leads to the second field.
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            // A tab leads to the start of the next field, so after a name of up to seven
            // characters the rest of the line keeps its columns. After eight characters the tab
            // would skip a field.
            if (name.size() < 8 && name.find('*') == std::string::npos)
                line = name + "\t" + line.substr(8);
        }
        out += line + "\n";
    }
    return out;
}

// What the first pass staged and the mesh holds, beyond the mesh image.
struct Staged
{
    // Left empty when the open gave no mesh; err and text are filled in either case.
    MeshImage mesh;
    // Rows of type, index and value, with all indices of one type before the next type. With n
    // nodes, the value of the type in position p for node i is in row p * n + i - 1, which the
    // checks below rely on.
    std::vector<std::vector<int>> nodeValues, elemValues;
    // Rows of element index, TFLAG, four corner thicknesses and the offset ZOFFS.
    std::vector<std::vector<double>> thickness;
    // Rows of element, by-id flag, system and angle, without the resolved direction.
    std::vector<std::vector<double>> orient;
    std::vector<int> unrecLines;
    int err = 0;
    std::string text;
};

// Opens the deck and copies out all that the comparison needs, so two of these can be held side by
// side after both readers are gone.
Staged staged(const std::string& bulk, const char* file)
{
    Deck d(std::string(kBulk) + bulk, file);
    Staged s;
    s.err = d.r.err;
    s.text = d.firstText();
    vis_Connect* c = d.r.mesh();
    // A refused deck can still be compared by its code and its first report.
    if (!c)
        return s;
    s.mesh = meshImage(c);
    int nn = (int)s.mesh.nodeIds.size(), ne = (int)s.mesh.elemIds.size();
    // The order of the types fixes the rows of nodeValues; a type inserted in the middle would
    // move the rows that the test below picks by number.
    for (int type : {0, 10, 9, 4, 7, 3})
        for (int i = 1; i <= nn; i++)
        {
            int v = 0;
            vis_ConnectNodeAssoc(c, type, 1, &i, &v);
            s.nodeValues.push_back({type, i, v});
        }
    // Reads the whole range of types without regard to which are in use. A type that is not set
    // gives the same value on both sides and does no harm.
    for (int type = 0; type < 45; type++)
        for (int i = 1; i <= ne; i++)
            s.elemValues.push_back({type, i, elemAssoc(c, type, i)});
    const vdm_NASThickRec* t = nullptr;
    size_t n = 0;
    vdm_NASFilStageThickness(d.r.nas->stage, &t, &n);
    for (size_t i = 0; i < n; i++)
        s.thickness.push_back({(double)t[i].elem, (double)t[i].tflag, t[i].t[0], t[i].t[1],
                               t[i].t[2], t[i].t[3], t[i].zoffs});
    vdm_NASOrientRec* o = nullptr;
    vdm_NASFilStageMatOrient(d.r.nas->stage, &o, &n);
    for (size_t i = 0; i < n; i++)
        s.orient.push_back({(double)o[i].elem, (double)o[i].byid, (double)o[i].mcid, o[i].theta});
    // The number comes first because the call that fills the list takes no length.
    int nu = vdm_NASFilStageNumUnrec(d.r.nas->stage);
    s.unrecLines.resize((size_t)nu);
    vdm_NASFilStageUnrecInts(d.r.nas->stage, -2, s.unrecLines.data());
    return s;
}

// Grid, shell and solid cards of one plain small field line are read from
// the line as it lies; every other form through the field table. The same
// cards must stage the same values and make the same mesh either way.
TEST(NASFil, PlainLinesStageWhatTheFieldTableStages)
{
    struct Case
    {
        const char* what;
        const char* bulk;
    };
    // The checks after the loop pick cases by position, from cases[0] to cases[7], so a new case
    // belongs at the end.
    const Case cases[] = {
        {"grids: blanks, signs, exponents without E, D exponents, column edges",
         "GRID    1               1.5     -2.25   +3.75\n"
         "GRID    2               1.5-3   -2.+4   1.0D2\n"
         "GRID    12345678        -1.234+5.5E+2   -.5e-1\n"
         "GRID           30             7.     -0.      0\n"
         "GRID    4       0       1       2       3       0       123456  0\n"
         "grid    5               1.      2.      3.\n"
         "GRID    6\n"
         "CROD    90      1       1       2\n"},
        {"GRDSET defaults for blank CP, CD and PS, given ones stand",
         "CORD2R  7               0.      0.      0.      0.      0.      1.\n"
         "+       1.      0.      0.\n"
         "GRDSET          7                               7       345\n"
         "GRID    1               1.      2.      3.\n"
         "GRID    2       0       1.      2.      3.      0       6\n"
         "CROD    90      1       1       2\n"},
        {"shells: THETA as real and MCID as integer, ZOFFS, continuations",
         "GRID    1               0.      0.      0.\n"
         "GRID    2               1.      0.      0.\n"
         "GRID    3               1.      1.      0.\n"
         "GRID    4               0.      1.      0.\n"
         "CQUAD4  10      1       1       2       3       4       30.     .5\n"
         "CQUAD4  11      1       1       2       3       4       7\n"
         "CTRIA3  12      1       1       2       3       -1.5-1  -.25\n"
         "cquad4  13      1       1       2       3       4\n"
         "CQUAD4  14      1       1       2       3       4       1.5+1           +Q14\n"
         "+Q14            1       .1      .2      .3      .4\n"
         "CTRIA3  15      1       1       2       3\n"
         "+               1       .5\n"
         "CQUAD4  16      1       1       2       3       4\n"
         "$ a comment between a card and its continuation\n"
         "                        .7\n"
         "CTRIA3  17      1       4       3       2       45\n"},
        {"solids on one line and with continuations",
         "GRID    1               0.      0.      0.\n"
         "GRID    2               1.      0.      0.\n"
         "GRID    3               1.      1.      0.\n"
         "GRID    4               0.      1.      0.\n"
         "GRID    5               0.      0.      1.\n"
         "GRID    6               1.      0.      1.\n"
         "GRID    7               1.      1.      1.\n"
         "GRID    8               0.      1.      1.\n"
         "CHEXA   20      1       1       2       3       4       5       6       +H20\n"
         "+H20    7       8\n"
         "CTETRA  21      1       1       2       3       5\n"
         "CPENTA  22      1       1       2       3       5       6       7\n"
         "CHEXA   23      1       1       2       3       4       5       6\n"
         "        7       8\n"},
        {"free field replication after a plain grid, duplicates and unknown cards",
         "GRID    1               1.      2.      3.\n"
         "=,*1,,*(0.5),=,=\n"
         "=(2)\n"
         "GRID    1               9.      9.      9.\n"
         "FOOBAR  1       2\n"
         "GRID    9               1.      2.      3.\n"
         "CTRIA3  30      1       1       2       9\n"
         "FOOBAR  3\n"},
        {"runs of one name broken by markers, continuations, comments and other names",
         "GRID    1               0.      0.      0.\n"
         "GRID    2               1.      0.      0.\n"
         "grid    3               1.      1.      0.\n"
         "GRID    4               0.      1.      0.\n"
         /* a marker that the next GRID line's name continues */
         "GRID    5               2.      0.      0.                              +RID\n"
         "GRID    6               2.      1.      0.\n"
         "GRID    7               3.      0.      0.\n"
         "GRID    8               3.      1.      0.\n"
         "CQUAD4  50      1       1       2       3       4\n"
         "CQUAD4  51      1       2       5       7       3\n"
         "+               1       .1      .2      .3      .4\n"
         "CQUAD4  52      1       5       7       8       3\n"
         "                        .6\n"
         "CQUAD4  53      1       1       2       3       4\n"
         "$ a comment between two cards of a run\n"
         "CQUAD4  54      1       1       2       3       4       10.\n"
         "CQUAD4  55      1       1       2       3       4                       +QUAD4\n"
         "CQUAD4  56      1       1       2       3       4\n"
         "cquad4  57      1       1       2       3       4\n"
         "CQUAD4  58      1       1       2       3       4\n"
         "CTRIA3  59      1       1       2       3\n"
         "CQUAD4  60      1       1       2       3       4\n"
         "CQUAD4  61      1       1       2       3       4\n"
         "CROD    90      1       1       2\n"
         "CROD    91      1       2       3\n"
         "CROD    92      1       3       4\n"},
        {"shell fields right-justified, signed, eight digits and a grid as a real",
         "GRID    1               0.      0.      0.\n"
         "GRID    2               1.      0.      0.\n"
         "GRID    3               1.      1.      0.\n"
         "GRID    4               0.      1.      0.\n"
         "CQUAD4        70       11       2       3       4\n"
         "CQUAD4  71      1       1       2       3.      4\n"
         "CQUAD4  72      +1      1        2      3       4\n"
         "CQUAD4  123456781       1       2       3       4\n"
         "CTRIA3  74      1       4       3       2\n"
         "CTRIA3  75      1       4       3       2       7\n"},
        {"an element naming a grid no card defines",
         "GRID    1               0.      0.      0.\n"
         "GRID    2               1.      0.      0.\n"
         "CTRIA3  40      1       1       2       77\n"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // The two decks have the same cards on the same lines and differ only in what follows the
        // card's name. Line numbers can therefore be compared as well as values.
        Staged plain = staged(k.bulk, "plain.bdf");
        Staged table = staged(namesByTab(k.bulk), "table.bdf");
        EXPECT_EQ(plain.err, table.err);
        // The two files have different names, so this suits reports that do not quote the name of
        // the file.
        EXPECT_EQ(plain.text, table.text);
        EXPECT_EQ(plain.mesh.nodeIds, table.mesh.nodeIds);
        EXPECT_EQ(plain.mesh.xyz, table.mesh.xyz);
        EXPECT_EQ(plain.mesh.elemIds, table.mesh.elemIds);
        EXPECT_EQ(plain.mesh.shapes, table.mesh.shapes);
        EXPECT_EQ(plain.mesh.maxis, table.mesh.maxis);
        EXPECT_EQ(plain.mesh.conn, table.mesh.conn);
        EXPECT_EQ(plain.nodeValues, table.nodeValues);
        EXPECT_EQ(plain.elemValues, table.elemValues);
        EXPECT_EQ(plain.thickness, table.thickness);
        EXPECT_EQ(plain.orient, table.orient);
        EXPECT_EQ(plain.unrecLines, table.unrecLines);
    }
    // what the cases read, so that both ways agreeing on nothing fails
    Staged grids = staged(cases[0].bulk, "plain.bdf");
    ASSERT_EQ(grids.err, 0) << grids.text;
    Staged defaults = staged(cases[1].bulk, "plain.bdf");
    ASSERT_EQ(defaults.err, 0) << defaults.text;
    // GRDSET gives grid 1 its CD 7 and PS 345; grid 2 keeps its CD 0, PS 6
    // (the values of each type in the order 0, 10, 9, 4, 7, 3, two grids each)
    EXPECT_EQ(defaults.nodeValues[3 * 2 + 0], (std::vector<int>{4, 1, 7}));
    EXPECT_EQ(defaults.nodeValues[3 * 2 + 1], (std::vector<int>{4, 2, 0}));
    EXPECT_EQ(defaults.nodeValues[4 * 2 + 0], (std::vector<int>{7, 1, 345}));
    EXPECT_EQ(defaults.nodeValues[4 * 2 + 1], (std::vector<int>{7, 2, 6}));
    // The third id comes from a line with its 30 across a field edge: the 3 is in column 16, the
    // last of the id, and the 0 in column 17 opens the next field. The grid is 3 with a CP of 0,
    // not 30.
    EXPECT_EQ(grids.mesh.nodeIds, (std::vector<int>{1, 2, 12345678, 3, 4, 5, 6}));
    // grid 4, the fifth, is the first to give a PS: the grids before it
    // have none, those after it none either (seven grids a type)
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(grids.nodeValues[4 * 7 + (size_t)i],
                  (std::vector<int>{7, i + 1, i == 4 ? 123456 : 0}));
    // Grid 2 was written as 1.5-3, -2.+4 and 1.0D2: an exponent may follow the sign alone or a D.
    EXPECT_EQ(grids.mesh.xyz[1], (std::vector<double>{(double)1.5e-3f, -2e4, 100.0}));
    // The line holds -1.234+5.5E+2 with no blank inside. The field ends after eight characters, so
    // it reads as -1.234+5, which is -123400, and .5E+2, which is 50.
    EXPECT_EQ(grids.mesh.xyz[2], (std::vector<double>{(double)-1.234e5f, 50.0, (double)-0.05f}));
    EXPECT_EQ(grids.mesh.xyz[3], (std::vector<double>{7.0, -0.0, 0.0}));
    Staged shells = staged(cases[2].bulk, "plain.bdf");
    ASSERT_EQ(shells.err, 0) << shells.text;
    // One record for each of the eight shells, also for those that give no thickness.
    ASSERT_EQ(shells.thickness.size(), 8u);
    // CQUAD4 14: TFLAG 1 and four corner thicknesses from its continuation
    EXPECT_EQ(shells.thickness[4], (std::vector<double>{5, 1, .1, .2, .3, .4, 0}));
    // Column 6 is ZOFFS, here from the first line of CQUAD4 10.
    EXPECT_EQ(shells.thickness[0][6], .5);
    // CQUAD4 16 is the seventh shell. Its T1 stands on a continuation that follows a comment line,
    // so a comment must not end the card.
    EXPECT_EQ(shells.thickness[6][2], .7);
    Staged solids = staged(cases[3].bulk, "plain.bdf");
    ASSERT_EQ(solids.err, 0) << solids.text;
    // Sorted first, as this check is on which grids are there; a lost continuation would leave out
    // 7 and 8.
    std::vector<int> hex = solids.mesh.conn[0];
    std::sort(hex.begin(), hex.end());
    EXPECT_EQ(hex, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The continuation of CHEXA 20 has a marker and that of CHEXA 23 a blank name. Both must give
    // the same element, here with the order included.
    EXPECT_EQ(solids.mesh.conn[3], solids.mesh.conn[0]);
    EXPECT_EQ(solids.mesh.conn[1].size(), 4u);
    EXPECT_EQ(solids.mesh.conn[2].size(), 6u);
    Staged repl = staged(cases[4].bulk, "plain.bdf");
    ASSERT_EQ(repl.err, 0) << repl.text;
    // The line of equal signs repeats grid 1 with 1 added to the id and 0.5 to x, and =(2) does so
    // twice more, giving grids 2, 3 and 4. The second GRID 1 is passed over.
    EXPECT_EQ(repl.mesh.nodeIds, (std::vector<int>{1, 2, 3, 4, 9}));
    // Grid 4 is three steps on from grid 1: 1 + 3 * 0.5 = 2.5, with y and z copied.
    EXPECT_EQ(repl.mesh.xyz[3], (std::vector<double>{2.5, 2.0, 3.0}));
    // Counted from the three lines of kBulk: the first FOOBAR is the fifth bulk line, so 8, and
    // the second the eighth, so 11. The replication lines count as lines of their own.
    EXPECT_EQ(repl.unrecLines, (std::vector<int>{8, 11}));
    Staged runs = staged(cases[5].bulk, "plain.bdf");
    ASSERT_EQ(runs.err, 0) << runs.text;
    // grid 6's line continues grid 5, and CQUAD4 56 continues 55
    EXPECT_EQ(runs.mesh.nodeIds, (std::vector<int>{1, 2, 3, 4, 5, 7, 8}));
    // 56 is the only number left out of the run: its line was taken as the continuation of 55,
    // whose marker its name completes.
    EXPECT_EQ(runs.mesh.elemIds,
              (std::vector<int>{50, 51, 52, 53, 54, 55, 57, 58, 59, 60, 61, 90, 91, 92}));
    EXPECT_EQ(runs.mesh.xyz[2], (std::vector<double>{1.0, 1.0, 0.0}));
    EXPECT_EQ(runs.mesh.conn[1], (std::vector<int>{2, 5, 7, 3}));
    Staged forms = staged(cases[6].bulk, "plain.bdf");
    ASSERT_EQ(forms.err, 0) << forms.text;
    // The fourth id was written as 123456781: eight digits fill the id field, and the last 1 is
    // already the property.
    EXPECT_EQ(forms.mesh.elemIds, (std::vector<int>{70, 71, 72, 12345678, 74, 75}));
    // The four shells write the same grids in different ways: right-justified against the field
    // edge, as the real 3., with a plus sign and off the left edge, and after an id that fills its
    // field.
    for (int e = 0; e < 4; e++)
        EXPECT_EQ(forms.mesh.conn[(size_t)e], (std::vector<int>{1, 2, 3, 4})) << e;
    EXPECT_EQ(forms.mesh.conn[4], (std::vector<int>{4, 3, 2}));
    // One record for each shell of the deck. The three rods at its end have none.
    ASSERT_EQ(runs.thickness.size(), 11u);
    // records of zeros where no thickness is given, in element order
    // among those given
    EXPECT_EQ(runs.thickness[0], (std::vector<double>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(runs.thickness[3], (std::vector<double>{4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(runs.thickness[10], (std::vector<double>{11, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(runs.thickness[1], (std::vector<double>{2, 1, .1, .2, .3, .4, 0}));
    // CQUAD4 52 gives only T1 on its continuation, and that .6 goes to all four corners.
    EXPECT_EQ(runs.thickness[2], (std::vector<double>{3, 0, .6, .6, .6, .6, 0}));
    // The refused deck is checked by itself too, so that two decks opening without an error would
    // not count as agreement.
    Staged bad = staged(cases[7].bulk, "plain.bdf");
    EXPECT_NE(bad.err, 0);
    EXPECT_EQ(bad.text, "Undefined element connection, element= 40, index= 1, node= 77");
}

// The second pass steps over the runs of grid and element lines it has no
// use for: the cards between and after them are still read with their own
// line numbers, and every line still counts at the progress points.
TEST(NASFil, SecondPassKeepsLineNumbersAndProgressAcrossFirstPassRuns)
{
    std::string deck = kBulk; // lines 1-3
    // The number of the last line written so far. Each piece added to the deck has to move it on,
    // since the expected line numbers come from it.
    int line = 3;
    std::vector<int> unknownAt;
    char text[96];
    // Adds n grids with ids from `from` on, one line each, and keeps deck and line in step.
    auto grids = [&](int from, int n) {
        for (int i = from; i < from + n; i++)
        {
            std::snprintf(text, sizeof text, "GRID    %-8d        %-8d0.      0.\n", i, i);
            deck += text;
            line++;
        }
    };
    grids(1, 2000);
    // A comment in the middle of the run still counts as a line, whatever the second pass does
    // with it.
    deck += "$ a comment inside the run\n";
    line++;
    grids(2001, 1500);
    deck += "FROBNIC 7       8\n"; // a card no reader handles
    // Incremented first, so it is the number of the line just added: 3 + 2000 + 1 + 1500 + 1 =
    // 3505.
    unknownAt.push_back(++line);
    deck += "PSHELL  1       1       .1\nMAT1    1       200000.         .3\n";
    line += 2;
    // One rod between each pair of neighbouring grids from 1 to 3000, which makes 2999 elements.
    for (int e = 1; e < 3000; e++)
    {
        std::snprintf(text, sizeof text, "CROD    %-8d1       %-8d%-8d\n", e, e, e + 1);
        deck += text;
        line++;
    }
    deck += "XYZZY   1\n";
    unknownAt.push_back(++line);
    // A short run after the last unknown card, so the pass does not end on that card.
    grids(3501, 10);
    const int total = line; // the lines of each pass
    deck += "ENDDATA\nAFTEREND,1\n";
    // Guards the test's own premise: the deck must be long enough for its runs to reach over more
    // than one read block.
    ASSERT_GT(deck.size(), (size_t)2 * 65536);

    // Collects the status texts. The callback gets it as an untyped pointer, since a function
    // without captures has no other way to reach the test's data.
    struct Seen
    {
        std::vector<std::string> texts;
    } seen;
    Reader r;
    vdm_NASFilSetFunction(
        r.nas, 2,
        [](void* obj, void* data) {
            char status[256] = "";
            // String 2 is the status as it stands at the moment of the call, so it has to be
            // copied here and can't be asked for later.
            vdm_NASFilGetString((vdm_NASFil*)obj, 2, status);
            ((Seen*)data)->texts.push_back(status);
        },
        &seen);
    ReportCapture reports;
    r.open(writeFile("runs.bdf", deck));
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(r.count(1), 3510);
    EXPECT_EQ(r.count(4), 2999);
    int n = -1;
    vdm_NASFilGetInteger(r.nas, -1, &n);
    ASSERT_EQ(n, 2);
    int lines[2] = {0, 0};
    vdm_NASFilGetInteger(r.nas, -2, lines);
    EXPECT_EQ(lines[0], unknownAt[0]);
    EXPECT_EQ(lines[1], unknownAt[1]);
    std::vector<std::string> want;
    for (int pass = 1; pass <= 2; pass++)
        for (int k = 0; k < total; k += 1000)
            want.push_back("pass " + std::to_string(pass) + " line number " +
                           std::to_string(k + 1));
    // the open calls it once more after the passes
    ASSERT_EQ(seen.texts.size(), want.size() + 1);
    // The last call comes after both passes and is not part of the sequence compared here; only
    // that it came was checked.
    seen.texts.pop_back();
    EXPECT_EQ(seen.texts, want);
}

// Grids over many read blocks, ids spread out and one far from the others
// given before them; a redefinition of that id after the others is passed
// over, as any second definition is.
TEST(NASFil, GridsAcrossReadBlocksWithScatteredIds)
{
    // Ids in the run below are multiples of 8 up to 8 * 8200 = 65600. They stay under 100000, so
    // the only id given twice is the one repeated on purpose.
    std::string deck = kBulk;
    deck += "GRID    100000          7.      7.      7.\n";
    deck += "GRID    99999999        5.      6.      7.\n";
    const int n = 8200;
    char line[96];
    for (int i = 1; i <= n; i++)
    {
        // every id a multiple of 8, x the id, y the index
        std::snprintf(line, sizeof line, "GRID    %-8d        %-8d%-8d0.\n", 8 * i, 8 * i, i);
        deck += line;
    }
    deck += "GRID    100000          9.      9.      9.\n";
    // The shell ties both far ids to the first two of the run, so its connection needs a lookup
    // that works for near and far ids alike.
    deck += "CQUAD4  1       1       100000  8       16      99999999\n";
    // The rods have ids from 2 to n and join neighbours in the run. With the shell, that makes n
    // elements.
    for (int i = 1; i < n; i++)
    {
        std::snprintf(line, sizeof line, "CROD    %-8d1       %-8d%-8d\n", 1 + i, 8 * i, 8 * i + 8);
        deck += line;
    }
    // Makes sure the deck is long enough to be read in several blocks, with cards lying across
    // their edges.
    ASSERT_GT(deck.size(), (size_t)4 * 65536);
    Deck d(deck, "blocks.bdf");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    vis_Connect* c = d.r.mesh();
    ASSERT_EQ(d.r.count(1), n + 2);
    ASSERT_EQ(d.r.count(4), n);
    MeshImage m = meshImage(c);
    EXPECT_EQ(m.nodeIds[0], 100000);
    // The first definition stands, with 7 and not 9, although the second comes thousands of lines
    // later.
    EXPECT_EQ(m.xyz[0], (std::vector<double>{7.0, 7.0, 7.0}));
    EXPECT_EQ(m.nodeIds[1], 99999999);
    // The run starts after the two far grids, so grid 8 * i is at position i + 1 when counting
    // from 0. Fatal checks are used in the loop to stop at the first mismatch and not report
    // thousands.
    for (int i = 1; i <= n; i++)
    {
        ASSERT_EQ(m.nodeIds[(size_t)i + 1], 8 * i);
        ASSERT_EQ(m.xyz[(size_t)i + 1], (std::vector<double>{8.0 * i, (double)i, 0.0}));
    }
    EXPECT_EQ(m.conn[0], (std::vector<int>{100000, 8, 16, 99999999}));
    for (int i = 1; i < n; i++)
        ASSERT_EQ(m.conn[(size_t)i], (std::vector<int>{8 * i, 8 * i + 8})) << i;
}
// The names come in the order in which the datasets were declared, which is what the test of the
// order needs. Dataset numbers count from 0, unlike the indices of nodes and elements.
std::vector<std::string> datasetNames(vdm_NASFil* nas)
{
    vdm_Library* lib = nullptr;
    vdm_NASFilLibrary(nas, &lib);
    int n = 0;
    vdm_LibraryNumDataset(lib, &n);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
    {
        char name[256] = {0};
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib, i, name, &lrec, &nrow, &ncol, &type);
        out.push_back(name);
    }
    return out;
}

// The position of the first dataset whose name begins with the prefix,
// -1 when none does.
int firstWith(const std::vector<std::string>& names, const std::string& prefix)
{
    // A name shorter than the prefix does not match, since its part up to that length is the whole
    // name and differs.
    for (size_t i = 0; i < names.size(); i++)
        if (names[i].compare(0, prefix.size(), prefix) == 0)
            return (int)i;
    return -1;
}

// The coordinate systems come first and the units after the global
// properties; both are read back as the library manager reads them.
TEST(NASFil, CoordinateSystemsAndUnitsAreDeclaredInOrder)
{
    // Each group in the order below must have something in this deck to be declared for, because a
    // group that is missing counts as a failure and is not skipped.
    Deck d("SOL 101\nCEND\nSUBCASE 1\n  SPC = 1\n  LOAD = 2\nBEGIN BULK\n"
           "PARAM,UNITSYS,N-MM\n"
           "CORD2R,5,,1.,2.,3.,1.,2.,4.,+\n+,2.,2.,3.\n"
           "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
           "CQUAD4,1,1,1,2,3,4\nPSHELL,1,1,0.1\nMAT1,1,2.1E5,,0.3\n"
           "TABLEM1,7\n,0.,0.,1.,1.,ENDT\n"
           "SPC1,1,123456,1\nFORCE,2,3,,1.0,0.,0.,1.\n");
    ASSERT_EQ(d.r.err, 0) << d.firstText();
    std::vector<std::string> names = datasetNames(d.r.nas);
    // the groups in their order of declaration
    const char* order[] = {"CSYS.", "X.N",   "GLOB.", "UNITS.", "MATL.",
                           "PROP.", "SOLN.", "FUNC.", "REST.", "LOAD."};
    // Starting at -1 makes a missing group fail as well: its position is then -1, which is not
    // greater than last, even for the first group.
    int last = -1;
    for (const char* g : order)
    {
        int at = firstWith(names, g);
        EXPECT_GT(at, last) << g;
        last = at;
    }

    vdm_Library* lib = nullptr;
    vdm_NASFilLibrary(d.r.nas, &lib);
    // The table and the systems loaded into it belong to the test, apart from the reader.
    vsy_HashTable* systems = vsy_HashTableBegin();
    vdm_LibraryLoadCoordSys(d.r.df, lib, systems);
    void* v = nullptr;
    vsy_HashTableLookup(systems, 5, &v);
    EXPECT_NE(v, nullptr);
    double origin[3] = {}, triad[9] = {};
    // If system 5 is missing, the origin stays zero and the checks below fail in the normal way,
    // without a null pointer being used.
    if (v)
        vis_CoordSysGetOriginTriad((vis_CoordSys*)v, origin, triad);
    EXPECT_DOUBLE_EQ(origin[0], 1.0);
    EXPECT_DOUBLE_EQ(origin[1], 2.0);
    EXPECT_DOUBLE_EQ(origin[2], 3.0);
    // The systems are ended one by one before the table, since ending the table first would lose
    // the pointers to them.
    vsy_HashTableForEach(systems, [](void* cs) { vis_CoordSysEnd((vis_CoordSys*)cs); });
    vsy_HashTableEnd(systems);

    // Filled from the datasets and not from the PARAM card, so the check covers both the writing
    // and the reading back.
    vis_Units* units = vis_UnitsBegin();
    vdm_LibraryLoadUnits(d.r.df, lib, units);
    int length = 0, mass = 0;
    vis_UnitsGetBase(units, 1, &length);
    vis_UnitsGetBase(units, 2, &mass);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(mass, 105);
    vis_UnitsEnd(units);

    // a deck without systems or units declares neither
    Deck plain(std::string(kBulk) + "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCROD,1,1,1,2\n"
                                    "PROD,1,1,1.\nMAT1,1,2.1E5,,0.3\n");
    // The deck still has a property and a material, so the two groups are missing because their
    // cards are, not because the deck declares nothing.
    ASSERT_EQ(plain.r.err, 0) << plain.firstText();
    std::vector<std::string> few = datasetNames(plain.r.nas);
    EXPECT_EQ(firstWith(few, "CSYS."), -1);
    EXPECT_EQ(firstWith(few, "UNITS."), -1);
}

// The element formulation and the weld ends are declared only when the
// deck stores them.
TEST(NASFil, MeshDeclaresFormulationAndWeldEndsWhenStored)
{
    // Grids that the cases share. They lie on one line, which is enough as the checks are on which
    // datasets are declared and not on geometry.
    std::string grids = std::string(kBulk);
    for (int g = 1; g <= 12; g++)
        grids += "GRID," + std::to_string(g) + ",," + std::to_string(g) + ".,0.,1.\n";
    struct
    {
        const char* what;
        std::string cards;
        // Whether ELEM.TWOD.E, ENDA.TOPO.E and ENDA.CON.E are expected, in that order. CQUAD4 gets
        // the first with PLPLANE but not with PSHELL, so the property card decides. The third
        // needs a weld with two patches; with one patch and a single grid only the second is
        // declared, and an aligned weld has neither.
        bool twod, topo, conn;
    } cases[] = {
        {"axisymmetric", "CQUADX,1,1,1,2,3,4\nPLPLANE,1,1\nMAT1,1,2.1E5,,0.3\n", true, false,
         false},
        {"plane strain", "CQUAD4,1,1,1,2,3,4\nPLPLANE,1,1\nMAT1,1,2.1E5,,0.3\n", true, false,
         false},
        {"shell", "CQUAD4,1,1,1,2,3,4\nPSHELL,1,1,0.1\nMAT1,1,2.1E5,,0.3\n", false, false,
         false},
        {"weld with end grids",
         "CQUAD4,1,1,1,2,3,4\nCTRIA3,2,1,5,6,7\n"
         "CWELD,10,5,12,GRIDID,,,QT,,+\n+,1,2,3,4,,,,,+\n+,5,6,7\n",
         false, true, true},
        {"weld without end grids", "CQUAD4,1,1,1,2,3,4\nCWELD,10,5,12,GRIDID,,,Q,,+\n+,1,2,3,4\n",
         false, true, false},
        {"aligned weld", "CWELD,10,5,,ALIGN,8,9\n", false, false, false},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        Deck d(grids + k.cards);
        ASSERT_EQ(d.r.err, 0) << d.firstText();
        std::vector<std::string> names = datasetNames(d.r.nas);
        // Compares whole names, unlike firstWith(), so a longer name that begins the same way does
        // not count.
        auto has = [&](const char* name)
        { return std::find(names.begin(), names.end(), name) != names.end(); };
        // Puts the full list of names into the message of a failing check, where a bare true or
        // false would not tell what was declared instead.
        SCOPED_TRACE(testing::PrintToString(names));
        EXPECT_EQ(has("ELEM.TWOD.E"), k.twod);
        EXPECT_EQ(has("ENDA.TOPO.E"), k.topo);
        EXPECT_EQ(has("ENDA.CON.E"), k.conn);
    }
}
} // namespace test_vdm_nasfil
