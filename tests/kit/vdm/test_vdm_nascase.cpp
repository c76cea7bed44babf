/*
 * Checks how the Nastran reader turns case control statements and bulk data cards into solution
 * properties, restraint, multipoint and load cases, id sets and elements. Most tests build a small
 * deck as text, write it to the temporary directory and open it through a Deck, which ties a
 * vdm_NASFil reader to a vdm_DataFun table and loads the solution properties through the library.
 * Results are then read back by subcase from the solution properties, or by set id from the tables
 * the reader keeps. Subcases, nodes and elements are addressed by position counted from 1, while
 * cases and sets are addressed by the deck's own numbers. A test has to look at Deck::err first,
 * because a failed open leaves no library and no solution properties.
 */
#include "vdm_casedef.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_nasfil.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfilcase.h"
#include "vdm_propdef.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_nascase
{
std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

// a unit square of four grids with one shell on it
const char* kSquare = "GRID    1               0.      0.      0.\n"
                      "GRID    2               1.      0.      0.\n"
                      "GRID    3               1.      1.      0.\n"
                      "GRID    4               0.      1.      0.\n"
                      "CQUAD4  1       1       1       2       3       4\n"
                      "PSHELL  1       1       0.1\n"
                      "MAT1    1       2.1+5           0.3\n";

// Puts the control text before BEGIN BULK and the extra cards after those of the square, so a
// caller's bulk text adds to grids 1 to 4, shell 1, property 1 and material 1. Both texts must end
// in a newline when not empty, or their last line runs into what follows. Two calls with one name
// write the same file, the later replacing the earlier.
std::string writeDeck(const std::string& name, const std::string& control,
                      const std::string& bulk)
{
    std::string path = testing::TempDir() + "nascase_" + name + ".bdf";
    // The stream is a temporary that dies at the end of this statement, so the file is flushed and
    // closed before the path is handed to a reader.
    std::ofstream(path, std::ios::binary)
        << control << "BEGIN BULK\n" << kSquare << bulk << "ENDDATA\n";
    return path;
}

// A deck opened through the function table, its solution properties read
// back through the library as the library manager does.
struct Deck
{
    // The five handles belong to the Deck and are released in its destructor, except lib, which is
    // only borrowed from df. Pass a Deck by reference, as setIds and elemAssoc do: a copy would
    // end the same handles twice.
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vsy_List* sprop = vsy_ListBegin();
    vdm_Library* lib = nullptr;
    int err = 0;
    explicit Deck(const std::string& path)
    {
        // The function table must be filled from the reader before it is opened, since the open
        // and the later library calls go through df and not through nas.
        vdm_NASFilDataFun(nas, df);
        vdm_DataFunOpen(df, 0, path.c_str(), 18);
        err = vdm_DataFunError(df);
        // After a failed open lib stays null and sprop stays empty, but the destructor still runs
        // in full, so a test may simply stop at its assertion on err.
        if (err)
            return;
        vdm_DataFunGetLibrary(df, &lib);
        // One int is enough for idst because the subcases of a deck come back from a single
        // dataset. The load is skipped when the search counts none, leaving numSub at 0.
        int idst = -1, count = 0;
        vdm_LibrarySearchSProp(lib, &idst, &count);
        if (count)
            vdm_LibraryLoadSProp(df, lib, sprop, idst);
    }
    ~Deck()
    {
        // Ending the list does not end the solution properties in it, so they go first. The
        // function table was set up on the reader and is therefore ended before it.
        vsy_ListForEach(sprop, [](void* v) { vis_SPropEnd((vis_SProp*)v); });
        vsy_ListEnd(sprop);
        vdm_DataFunEnd(df);
        vdm_NASFilEnd(nas);
    }
    int numSub()
    {
        int n = 0;
        vsy_ListCount(sprop, &n);
        return n;
    }
    // Maps a subcase position counted from 1 to the list's index counted from 0, so sub(1) looks
    // up index 0. A position outside the list gives null, and the accessors below pass that on
    // unchecked, so the subcase must be known to exist.
    vis_SProp* sub(int i)
    {
        void* v = nullptr;
        int n = 0;
        vsy_ListMaxIndex(sprop, &n);
        if (i >= 1 && i - 1 <= n)
            vsy_ListLookup(sprop, i - 1, &v);
        return (vis_SProp*)v;
    }
    // Tells whether value number type is set on subcase i. The other accessors use it to keep an
    // unset value apart from one that is set to 0.
    int flag(int i, int type)
    {
        int f = 0;
        vis_SPropValueFlag(sub(i), type, &f);
        return f;
    }
    // Returns -999 for an unset value, which lets a table of expected results state "unset" as a
    // plain number: SOL 101 gives 0 for value 16, while SOL 700,129 gives -999. Use it only for
    // values that hold one integer, since v has room for one.
    int ival(int i, int type)
    {
        int v = -999;
        if (flag(i, type))
            vis_SPropValueInteger(sub(i), type, &v);
        return v;
    }
    // Reads a value that holds several integers. The library is not told n, so the caller must
    // pass at least the real length, which for a request list is held in the value numbered one
    // lower: value 32 is the length of value 33. With n 0 nothing is read and the result is empty.
    std::vector<int> ivec(int i, int type, int n)
    {
        std::vector<int> v((size_t)n, 0);
        if (n)
            vis_SPropValueInteger(sub(i), type, v.data());
        return v;
    }
    // The counterpart of ival for one double, with -999.0 for an unset value.
    double dval(int i, int type)
    {
        double v = -999.0;
        if (flag(i, type))
            vis_SPropValueDouble(sub(i), type, &v);
        return v;
    }
    int cls(int i)
    {
        int c = -1;
        vis_SPropInq(sub(i), &c);
        return c;
    }
    // Picks the reader's table by number: 0 for restraint cases, 1 for multipoint cases, 2 for
    // load cases. The table stays the reader's, so nothing here ends it.
    vsy_HashTable* table(int which)
    {
        vsy_List* sp;
        vsy_HashTable *r, *m, *l;
        vdm_NASFilCaseTables(nas, &sp, &r, &m, &l);
        return which == 0 ? r : which == 1 ? m : l;
    }
    // Looks a case up by its set id and gives null when the deck made none. The cast is not
    // checked, so T must fit the table: vis_RCase with 0, vis_MCase with 1 and vis_LCase with 2.
    template <class T> T* get(int which, int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(table(which), id, &v);
        return (T*)v;
    }
    // the nodes (by index) holding tag `tag` in restraint case id, type by node
    std::vector<int> constrained(int id, int tag)
    {
        // An empty result means either that the case is missing or that it holds no node on this
        // tag. Where the difference matters, ask get for the case itself.
        std::vector<int> out;
        vis_RCase* rc = get<vis_RCase>(0, id);
        if (!rc)
            return out;
        for (int ix = 1; ix <= 64; ix++)
        {
            // The type starts at 0 for every index, so a node the case says nothing about, or an
            // index past the last node, is left out. Only the first 64 indexes are tried, which is
            // enough for the small models used here.
            int type = 0, master = 0;
            double v[2] = {0, 0};
            vis_RCaseSPCdv(rc, ix, tag, &type, v, &master);
            if (type)
                out.push_back(ix);
        }
        return out;
    }
    // the node index of a grid id
    int nodeIx(int gid)
    {
        vis_Connect* c = nullptr;
        vdm_NASFilGetConnect(nas, &c);
        int n = 0, e = 0;
        vis_ConnectNumber(c, SYS_NODE, &n);
        (void)e;
        // A plain search through the ids, since the case functions take node indexes and the decks
        // speak of grid ids. Indexes start at 1, which leaves 0 free to mean that no grid has the
        // id.
        for (int ix = 1; ix <= n; ix++)
        {
            int id = 0;
            vis_ConnectNodeAssoc(c, 10, 1, &ix, &id);
            if (id == gid)
                return ix;
        }
        return 0;
    }
    // Takes a node index, not a grid id, and reads three components: type 1 is the force and type
    // 2 the moment. A missing load case also gives three zeros, so zeros alone do not show that
    // the case exists.
    std::vector<double> force(int id, int ix, int type = 1)
    {
        std::vector<double> v(3, 0.0);
        vis_LCase* lc = get<vis_LCase>(2, id);
        if (lc)
            vis_LCaseConcdv(lc, ix, type, v.data());
        return v;
    }
};

// the solution statements and their class, number and nonlinear settings
struct SolCase
{
    const char* sol;
    int cls;
    int nonlinear; // value 16, -999 when unset
};

TEST(NASCase, SolutionStatementsGiveTheirClass)
{
    // The class is what Deck::cls returns. SOL 600,106 is nonlinear by its second number, SOL
    // 700,129 gets class 0 with value 16 left unset, and the unknown word XYZ is read like SOL
    // 101.
    const SolCase cases[] = {{"SOL 101", 1, 0},       {"SOL SESTATIC", 1, 0},
                             {"SOL STATIC1", 1, 0},   {"SOL 600,106", 1, 1},
                             {"SOL 700,129", 0, -999}, {"SOL XYZ", 1, 0},
                             {"SOL 103", 2, 0},       {"SOL 109", 4, 0}};
    for (const SolCase& c : cases)
    {
        // Each round reuses the file name "sol". That works because the deck of the round before
        // has been ended and its file is written anew.
        Deck d(writeDeck("sol", std::string(c.sol) + "\nCEND\n", ""));
        ASSERT_EQ(d.err, 0) << c.sol;
        ASSERT_EQ(d.numSub(), 1) << c.sol;
        EXPECT_EQ(d.cls(1), c.cls) << c.sol;
        EXPECT_EQ(d.ival(1, 16), c.nonlinear) << c.sol;
        // The control text has no SUBCASE line, yet there is one solution property, and its
        // subcase number, value 22, is 1.
        EXPECT_EQ(d.ival(1, 22), 1) << c.sol;
    }
}

TEST(NASCase, SelectionsAndOutputRequestsFollowTheSubcases)
{
    // Statements ahead of the first SUBCASE are defaults for the subcases below. Subcase 11
    // overrides none of them, while subcase 12 replaces SPC and LOAD, adds an MPC and widens the
    // displacement request.
    Deck d(writeDeck("select",
                     "SOL 101\nCEND\nTITLE = Bracket Run\nSPC = 2\nLOAD = 3\n"
                     "DISPLACEMENT(PRINT) = ALL\nSTRESS(PLOT) = ALL\n"
                     "SUBCASE 11\n  LABEL = first\nSUBCASE 12\n  SPC = 5\n  LOAD = 7\n"
                     "  DISPLACEMENT = ALL\n  MPC = 9\n",
                     ""));
    ASSERT_EQ(d.err, 0);
    ASSERT_EQ(d.numSub(), 2);
    // SPC above the first subcase is the deck's and the first one's
    EXPECT_EQ(d.ival(1, 8), 2);
    EXPECT_EQ(d.ival(2, 8), 5);
    EXPECT_EQ(d.ival(2, 18), 9);
    // Value 22 holds the number written on the SUBCASE line, so the subcase at position 1 reports
    // 11.
    EXPECT_EQ(d.ival(1, 22), 11);
    EXPECT_EQ(d.ival(2, 22), 12);
    // the first subcase prints displacements and plots stresses
    EXPECT_EQ(d.ival(1, 32), 1);
    // Value 33 lists the results to print and value 32 its length, with values 31 and 30 doing the
    // same for plotting. In these lists 1 stands for displacements and 35 for stresses.
    EXPECT_EQ(d.ivec(1, 33, 1), std::vector<int>({1}));
    EXPECT_EQ(d.ival(1, 30), 1);
    EXPECT_EQ(d.ivec(1, 31, 1), std::vector<int>({35}));
    // a later DISPLACEMENT without options prints and plots it too
    EXPECT_EQ(d.ival(2, 30), 2);
    // The stress plot comes down from the deck level and the subcase's own displacement request
    // joins it, so the list grows from {35} to {1, 35} and is not replaced.
    EXPECT_EQ(d.ivec(2, 31, 2), std::vector<int>({1, 35}));
    // the deck-level LOAD serves the subcase without one
    EXPECT_EQ(d.ival(1, 2), 1);
    // Value 3 lists the load set ids and value 2 says how many there are. The LOAD of a subcase
    // replaces the deck's, so the second one lists 7 and not 3.
    EXPECT_EQ(d.ivec(1, 3, 1), std::vector<int>({3}));
    EXPECT_EQ(d.ivec(2, 3, 1), std::vector<int>({7}));
    // Room for the 80 characters a text may keep and the closing null.
    char title[81] = "";
    vis_SPropValueString(d.sub(1), 19, title);
    EXPECT_STREQ(title, "Bracket Run");
    vis_SPropValueString(d.sub(1), 21, title);
    EXPECT_STREQ(title, "first");
}

// A subcase's title, subtitle and label keep their first 80 characters,
// as the deck's own texts do. The reader takes 90 columns of a case control
// line, so each line here is 90 columns long and its text more than 80.
TEST(NASCase, SubcaseTextsKeepTheirFirst80Characters)
{
    // The letter changes after 60 characters, so a text cut at the wrong end would not compare
    // equal. Cutting the line at 90 columns leaves 84 characters behind TITLE= and LABEL= and 81
    // behind SUBTITLE=, each still over the limit of 80.
    const std::string text = std::string(60, 'T') + std::string(40, 'u');
    std::string deck = "SOL 101\nCEND\nSUBCASE 1\n";
    for (const std::string head : {"TITLE=", "SUBTITLE=", "LABEL="})
        deck += head + text.substr(0, 90 - head.size()) + "\n";
    Deck d(writeDeck("longtexts", deck, ""));
    ASSERT_EQ(d.err, 0);
    ASSERT_EQ(d.numSub(), 1);
    // Values 19, 20 and 21 are the title, the subtitle and the label, in the order the lines were
    // written.
    for (int value : {19, 20, 21})
    {
        // Much larger than 80 characters, so a text that was not cut would show up as a failed
        // comparison and not run over the buffer.
        char got[256] = "";
        vis_SPropValueString(d.sub(1), value, got);
        EXPECT_EQ(std::string(got), text.substr(0, 80)) << value;
    }
}

TEST(NASCase, SpcForcesIsARequestNotASelection)
{
    Deck d(writeDeck("spcf", "SOL 101\nCEND\nSPCFORCES = ALL\n", ""));
    ASSERT_EQ(d.err, 0);
    // SPCFORCES begins with the letters of SPC. If it were matched on those alone, value 8 would
    // be set as a constraint selection; it has to end up as print request 3 instead.
    EXPECT_EQ(d.flag(1, 8), 0);
    EXPECT_EQ(d.ival(1, 32), 1);
    EXPECT_EQ(d.ivec(1, 33, 1), std::vector<int>({3}));
}

TEST(NASCase, InitialTemperatureOnlyUnderNonlinearStatics)
{
    // Under SOL 106 the set id goes to value 25 and set 5 is also listed as a load. Under SOL 101
    // the same line leaves value 25 unset and puts 1 in value 14, with set 5 again in the load
    // list.
    Deck nl(writeDeck("tinit106", "SOL 106\nCEND\nTEMPERATURE(INIT) = 5\n", ""));
    ASSERT_EQ(nl.err, 0);
    EXPECT_EQ(nl.ival(1, 25), 5);
    EXPECT_EQ(nl.ival(1, 2), 1);
    EXPECT_EQ(nl.ivec(1, 3, 1), std::vector<int>({5}));
    Deck lin(writeDeck("tinit101", "SOL 101\nCEND\nTEMPERATURE(INIT) = 5\n", ""));
    ASSERT_EQ(lin.err, 0);
    EXPECT_EQ(lin.flag(1, 25), 0);
    EXPECT_EQ(lin.ival(1, 14), 1);
    EXPECT_EQ(lin.ivec(1, 3, 1), std::vector<int>({5}));
}

TEST(NASCase, EigenvalueCardsSetTheirInterval)
{
    // One EIGRL card and the values it should give: type is value 34, nd the number of modes in
    // value 1, norm value 39 and lo the lower bound in value 11. The entries -999 and -999.0 are
    // what ival and dval return for an unset value.
    struct E
    {
        const char* card;
        int type, nd, norm;
        double lo;
    } cases[] = {
        {"EIGRL   1       0.1     100.\n", 1, -999, 7, 0.1},
        {"EIGRL   1       0.1     100.    10\n", 2, 10, 7, 0.1},
        {"EIGRL   1                       10                              MAX\n", 2, 10, 8,
         -999.0},
    };
    // A range without a count gives type 1 and leaves value 1 unset, and a count of 10 makes it
    // type 2 with or without a range. The third card has blank bounds, so value 11 stays unset,
    // and its MAX turns the norm from 7 into 8.
    for (const E& e : cases)
    {
        // The control text has no METHOD line, so the card takes effect on the modal subcase
        // without being selected.
        Deck d(writeDeck("eigrl", "SOL 103\nCEND\n", e.card));
        ASSERT_EQ(d.err, 0) << e.card;
        EXPECT_EQ(d.ival(1, 34), e.type) << e.card;
        EXPECT_EQ(d.ival(1, 1), e.nd) << e.card;
        EXPECT_EQ(d.ival(1, 39), e.norm) << e.card;
        EXPECT_EQ(d.ival(1, 38), 6) << e.card;
        EXPECT_DOUBLE_EQ(d.dval(1, 11), e.lo) << e.card;
    }
    // a static subcase takes nothing from it
    Deck st(writeDeck("eigrls", "SOL 101\nCEND\n", "EIGRL   1       0.1     100.\n"));
    EXPECT_EQ(st.flag(1, 34), 0);
}

TEST(NASCase, NonlinearStepsAndParameters)
{
    // The fields are eight columns wide, so the blanks before YES carry it to the ninth field. The
    // PARAM cards cover a real, an integer and a word value, and the names the test never reads
    // back only have to leave the deck readable.
    Deck d(writeDeck("nlparm", "SOL 106\nCEND\nSUBCASE 1\nSUBCASE 2\n",
                     "NLPARM  1       4                                               YES\n"
                     "PARAM   WTMASS  0.5\nPARAM   MYINT   -1\nPARAM   MYREAL  100.0\n"
                     "PARAM   MYWORD  HELLO\nPARAM   AUTOSPC YES\n"));
    ASSERT_EQ(d.err, 0);
    ASSERT_EQ(d.numSub(), 2);
    float step = 0;
    // Value 6 is the size of a load step, one divided by the number of increments: 4 increments
    // give 0.25. The card reaches the second subcase although neither subcase selects it.
    vis_SPropValueFloat(d.sub(2), 6, &step);
    EXPECT_FLOAT_EQ(step, 0.25f);
    EXPECT_EQ(d.ival(2, 26), 1);
    // WTMASS belongs to the whole deck, so both subcases carry its 0.5 in value 37.
    EXPECT_DOUBLE_EQ(d.dval(1, 37), 0.5);
    EXPECT_DOUBLE_EQ(d.dval(2, 37), 0.5);
    // NINC 0 is one step, never a division by zero
    Deck z(writeDeck("nlparm0", "SOL 106\nCEND\n", "NLPARM  1       0\n"));
    ASSERT_EQ(z.err, 0);
    vis_SPropValueFloat(z.sub(1), 6, &step);
    EXPECT_FLOAT_EQ(step, 1.0f);
    // This card has no YES, so value 26 is set to 0 where the deck above gives 1.
    EXPECT_EQ(z.ival(1, 26), 0);
}

TEST(NASCase, BucklingSecondSubcaseTakesTheFirstLoads)
{
    // SOL 105 gives its subcases different classes: the first is static, class 1, and the second
    // is the buckling step, class 3. The second has no LOAD line of its own and lists load set 4
    // from the first.
    Deck d(writeDeck("sol105", "SOL 105\nCEND\nSUBCASE 1\n  LOAD = 4\nSUBCASE 2\n", ""));
    ASSERT_EQ(d.err, 0);
    ASSERT_EQ(d.numSub(), 2);
    EXPECT_EQ(d.cls(1), 1);
    EXPECT_EQ(d.cls(2), 3);
    EXPECT_EQ(d.ival(2, 0), 1);
    EXPECT_EQ(d.ivec(2, 3, 1), std::vector<int>({4}));
}

std::vector<int> setIds(Deck& d, int id)
{
    // A set that does not exist gives {-1} and a set without ids gives an empty list, so a test
    // can tell SET 4 = ALL, which is stored empty, from a set that was never made.
    std::vector<int> ids;
    void* v = nullptr;
    vsy_HashTableLookup(vdm_NASFilCaseSets(d.nas), id, &v);
    if (!v)
        return {-1};
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    for (int i = 1; i <= n; i++)
    {
        int x = 0;
        vis_IdTranGetId((vis_IdTran*)v, i, &x);
        ids.push_back(x);
    }
    return ids;
}

TEST(NASCase, SetsReadRangesAllAndContinuations)
{
    // A comma at the end of SET 6 carries it on to the next line. A second definition replaces the
    // first: SET 7 keeps only 2 and 3, and SET1 10 only 4. ALL adds no ids, so SET 5 keeps just
    // its 7, and the single id 10 of SET 3 stays although no grid has it.
    Deck d(writeDeck("sets",
                     "SOL 101\nCEND\nSET 3 = 1 THRU 4, 10\nSET 4 = ALL\nSET 5 = 7, ALL\n"
                     "SET 6 = 1, 2,\n 3, 4\nSET 7 = 1\nSET 7 = 2, 3\n",
                     "SET1    9       1       THRU    3\nSET1    10      1       2\n"
                     "SET1    10      4\n"));
    ASSERT_EQ(d.err, 0);
    EXPECT_EQ(setIds(d, 3), std::vector<int>({1, 2, 3, 4, 10}));
    EXPECT_EQ(setIds(d, 4), std::vector<int>());
    EXPECT_EQ(setIds(d, 5), std::vector<int>({7}));
    EXPECT_EQ(setIds(d, 6), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(setIds(d, 7), std::vector<int>({2, 3}));
    EXPECT_EQ(setIds(d, 9), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(setIds(d, 10), std::vector<int>({4}));
}

TEST(NASCase, WideRangesCostOnlyTheGridsThatExist)
{
    // The ranges run to 99999999 and 2000000000 while the model has four grids. Only ids that
    // exist in the model may be kept, so 3 THRU 2000000000 becomes {3, 4}; walking or storing the
    // whole range would take far too much time and memory.
    Deck d(writeDeck("wide", "SOL 101\nCEND\nSET 7 = 3 THRU 2000000000\n",
                     "SET1    9       2       THRU    99999999\n"
                     "SPC1    1       123     1       THRU    99999999\n"));
    ASSERT_EQ(d.err, 0);
    EXPECT_EQ(setIds(d, 7), std::vector<int>({3, 4}));
    EXPECT_EQ(setIds(d, 9), std::vector<int>({2, 3, 4}));
    EXPECT_EQ(d.constrained(1, 3), std::vector<int>({1, 2, 3, 4}));
}

TEST(NASCase, ConstraintCardsAndTheirCombinations)
{
    // SPCADD 10 joins sets 1 and 2. SPCADD 11 names itself as well as set 1, which must not
    // recurse without end. SPC1 with set 0 and SUPORT both go to restraint case 0.
    Deck d(writeDeck("spc", "SOL 101\nCEND\n",
                     "SPC1    1       123     1       2\nSPC     2       3       1       0.01\n"
                     "SPC1    3       1       1       THRU    3\nSPC1    0       1       4\n"
                     "SPCADD  10      1       2\nSPCADD  11      11      1\n"
                     "SUPORT  4       12\n"));
    ASSERT_EQ(d.err, 0);
    EXPECT_EQ(d.constrained(1, 2), std::vector<int>({1, 2}));
    EXPECT_EQ(d.constrained(3, 1), std::vector<int>({1, 2, 3}));
    // Component 1 is held on grids 1 and 2 by set 1 and on grid 3 by set 2, so the union has three
    // nodes. Component 3 comes from set 1 alone and stays on two.
    EXPECT_EQ(d.constrained(10, 1), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(d.constrained(10, 3), std::vector<int>({1, 2}));
    EXPECT_EQ(d.constrained(11, 3), std::vector<int>({1, 2}));
    // Component 2 at grid 4 can only come from the SUPORT card with its 12, since the SPC1 card of
    // set 0 holds component 1.
    EXPECT_EQ(d.constrained(0, 2), std::vector<int>({4}));
    EXPECT_EQ(d.get<vis_RCase>(0, 0) != nullptr, true);
    int type = 0, master = 0;
    double v[2] = {0, 0};
    vis_RCaseSPCdv(d.get<vis_RCase>(0, 2), 3, 1, &type, v, &master);
    // Type 2 marks a prescribed value other than zero, here the 0.01 of the SPC card, while a
    // component that is simply fixed has type 1.
    EXPECT_EQ(type, 2);
    EXPECT_DOUBLE_EQ(v[0], 0.01);
    // through the library manager: four restraint cases (0, 1, 2, 3, 10, 11)
    int idst[16], count = 0;
    vdm_LibrarySearchRCase(d.lib, 16, idst, &count);
    EXPECT_EQ(count, 6);
}

TEST(NASCase, PermanentGridConstraintsReachEverySet)
{
    // This deck is written out in full because the square of writeDeck already defines grid 1
    // without a permanent constraint.
    std::string path = testing::TempDir() + "nascase_ps.bdf";
    std::ofstream(path, std::ios::binary)
        << "SOL 101\nCEND\nBEGIN BULK\n"
        << "GRID    1               0.      0.      0.              123\n"
           "GRID    2               1.      0.      0.\n"
           "GRID    3               1.      1.      0.\n"
           "GRID    4               0.      1.      0.\n"
           "CQUAD4  1       1       1       2       3       4\n"
           "PSHELL  1       1       0.1\nMAT1    1       2.1+5           0.3\n"
           "SPC1    1       6       3\nSPC1    2       6       4\nENDDATA\n";
    Deck d(path);
    ASSERT_EQ(d.err, 0);
    // Sets 1 and 2 hold only component 6 themselves, on grids 3 and 4. Finding grid 1 under
    // components 1 to 3 in both therefore shows that the 123 on its GRID card was added to each
    // set.
    for (int id : {1, 2})
        for (int tag : {1, 2, 3})
            EXPECT_EQ(d.constrained(id, tag), std::vector<int>({1})) << id << " " << tag;
}

TEST(NASCase, MultipointConstraints)
{
    // Each MPC card is one equation of its set, so set 4 has two. Set 5 has a single term with
    // coefficient 0, which leaves no equation and no case.
    Deck d(writeDeck("mpc", "SOL 101\nCEND\n",
                     "MPC     4       1       1       1.0     2       1       -1.0\n"
                     "MPC     4       3               1.0     999     1       2.0\n"
                     "MPC     5       1       1       0.0\n"
                     "MPC     6       2       2       1.0\n"
                     "MPCADD  6       4\n"));
    ASSERT_EQ(d.err, 0);
    vis_MCase* m4 = d.get<vis_MCase>(1, 4);
    ASSERT_NE(m4, nullptr);
    int n = 0, ix[4], ig[4];
    double c[4], rhs = 0;
    // Equations are numbered from 1. The call returns the number of terms, their node indexes,
    // their components and their coefficients, along with the right-hand side.
    vis_MCaseMPCdv(m4, 1, &n, ix, ig, c, &rhs);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ix[0], 1);
    EXPECT_EQ(ix[1], 2);
    EXPECT_DOUBLE_EQ(c[1], -1.0);
    // the term on grid 999, which no GRID defines, is left out; the blank
    // component reads as 1
    vis_MCaseMPCdv(m4, 2, &n, ix, ig, c, &rhs);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(ix[0], 3);
    EXPECT_EQ(ig[0], 1);
    EXPECT_EQ(d.get<vis_MCase>(1, 5), nullptr);
    // MPCADD 6 replaces set 6 by set 4
    vis_MCase* m6 = d.get<vis_MCase>(1, 6);
    ASSERT_NE(m6, nullptr);
    int maxi = 0, maxt = 0, maxr = 0;
    vis_MCaseMax(m6, &maxi, &maxt, &maxr);
    // Two equations are those of set 4. The MPC card numbered 6 is gone: its only term sits on
    // grid 2, and the first terms found below are on grids 1 and 3.
    EXPECT_EQ(maxi, 2);
    std::vector<int> firsts;
    for (int e = 1; e <= 2; e++)
    {
        vis_MCaseMPCdv(m6, e, &n, ix, ig, c, &rhs);
        firsts.push_back(ix[0]);
    }
    // Sorted because the test does not depend on the order in which MPCADD brings the equations
    // over.
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(firsts, std::vector<int>({1, 3}));
}

TEST(NASCase, LoadCardsAndCombinations)
{
    // The combination cards differ in how their factors are written. LOAD 101 has its overall
    // factor as 2 and LOAD 102 its set factor as 1, both without the decimal point of a real
    // number, and LOAD 103 names set 77, which no card defines.
    Deck d(writeDeck("loads", "SOL 101\nCEND\nLOAD = 100\n",
                     "CORD2R  7               0.      0.      0.      0.      0.      1.\n"
                     "        0.      1.      0.\n"
                     "FORCE   1       2               2.      0.      0.      1.\n"
                     "FORCE   2       3       7       1.      1.      0.      0.\n"
                     "MOMENT  1       4               3.      1.      0.      0.\n"
                     "PLOAD   5       1.      1       2       3       4\n"
                     "LOAD    100     2.0     1.5     1\n"
                     "LOAD    101     2       1.5     1\n"
                     "LOAD    102     2.0     1       1\n"
                     "LOAD    103     2.0     1.5     77\n"
                     "GRAV    8               9.81    0.      0.      -1.\n"));
    ASSERT_EQ(d.err, 0);
    // The force is the size times the direction: 2.0 times (0, 0, 1). The coordinate system field
    // is blank, so the direction is taken as global.
    EXPECT_EQ(d.force(1, 2), std::vector<double>({0.0, 0.0, 2.0}));
    EXPECT_EQ(d.force(1, 4, 2), std::vector<double>({3.0, 0.0, 0.0}));
    // system 7 turns its x axis into global y
    std::vector<double> f = d.force(2, 3);
    // System 7 has its z axis along global z and the point (0, 1, 0) in its xz plane, so a force
    // of 1 along its x axis becomes (0, 1, 0).
    EXPECT_NEAR(f[0], 0.0, 1e-6);
    EXPECT_NEAR(f[1], 1.0, 1e-6);
    EXPECT_NEAR(f[2], 0.0, 1e-6);
    // a unit pressure on the unit square: a quarter on each corner
    for (int ix = 1; ix <= 4; ix++)
    {
        std::vector<double> p = d.force(5, ix);
        EXPECT_NEAR(p[0], 0.0, 1e-12);
        EXPECT_NEAR(p[2], 0.25, 1e-12) << ix;
    }
    // Overall factor 2.0, set factor 1.5 and a force of 2.0 multiply to 6.0.
    EXPECT_EQ(d.force(100, 2), std::vector<double>({0.0, 0.0, 6.0}));
    // A factor without a decimal point counts as zero, so combinations 101 and 102 put no force on
    // grid 2.
    EXPECT_EQ(d.force(101, 2), std::vector<double>({0.0, 0.0, 0.0}));
    EXPECT_EQ(d.force(102, 2), std::vector<double>({0.0, 0.0, 0.0}));
    // A combination whose only set is missing still gives a load case, and a subcase may select
    // it.
    EXPECT_NE(d.get<vis_LCase>(2, 103), nullptr);
    double a[4][3];
    vis_LCaseAcceldv(d.get<vis_LCase>(2, 8), a[0], a[1], a[2], a[3]);
    // The first of the four rows is the acceleration itself: 9.81 times the direction (0, 0, -1).
    EXPECT_NEAR(a[0][2], -9.81, 1e-5);
    EXPECT_EQ(d.ivec(1, 3, 1), std::vector<int>({100}));
}

TEST(NASCase, ShellPressureGoesOnItsFace)
{
    // The 24 blanks skip three fields of eight columns, so THRU lands in the eighth field and the
    // range runs from element 0 to 99999999.
    Deck d(writeDeck("pload4", "SOL 101\nCEND\n",
                     std::string("PLOAD4  3       1       2.0\n") +
                         "PLOAD4  6       0       1.0     " + std::string(24, ' ') + "THRU    99999999\n"));
    ASSERT_EQ(d.err, 0);
    vis_LCase* lc = d.get<vis_LCase>(2, 3);
    ASSERT_NE(lc, nullptr);
    double v[8] = {};
    // After the case come 3 for a face, the element index, the number of the face and 2 for
    // pressure. A positive PLOAD4 pressure is stored with the opposite sign at each of the four
    // corners.
    vis_LCaseDistdv(lc, 3, 1, 1, 2, 0, v);
    for (int k = 0; k < 4; k++)
        EXPECT_DOUBLE_EQ(v[k], -2.0) << k;
    // a wide THRU range reaches the one shell there is
    vis_LCase* wide = d.get<vis_LCase>(2, 6);
    ASSERT_NE(wide, nullptr);
    int num = 0, nv = 0;
    vis_LCaseDistNum(wide, 3, 2, &num, &nv);
    EXPECT_EQ(num, 1);
}

TEST(NASCase, FindSideMatchesEdgesAndFaces)
{
    // a linear hexahedron whose node list holds ids 11..18
    const int hex[8] = {11, 12, 13, 14, 15, 16, 17, 18};
    // The side is set to -1 before each call because the function leaves it alone when nothing
    // matches. Grids 11 and 13 are opposite corners of a face, which is enough to name that face.
    int side = -1;
    vdm_NASFilFindSide(11, 13, 3, 7, 2, 0, 2, hex, &side);
    EXPECT_GT(side, 0);
    // 11 and 12 share an edge, never a face diagonal
    side = -1;
    vdm_NASFilFindSide(11, 12, 3, 7, 2, 0, 2, hex, &side);
    EXPECT_EQ(side, -1);
    const int quad[4] = {1, 2, 3, 4};
    side = -1;
    // The two nodes are given against the direction of the edge, 3 before 2, and still find edge
    // 2.
    vdm_NASFilFindSide(3, 2, 2, 3, 2, 0, 0, quad, &side);
    EXPECT_EQ(side, 2);
    // Any two corners of a tetrahedron share an edge, so the rule for the hexahedron cannot apply
    // here, and 1 and 4 do give a face.
    const int tet[4] = {1, 2, 3, 4};
    side = -1;
    vdm_NASFilFindSide(1, 4, 3, 4, 2, 0, 0, tet, &side);
    EXPECT_GT(side, 0);
}

TEST(NASCase, UnrecognizedControlLinesAreCounted)
{
    Deck d(writeDeck("unrec", "ID demo\nSOL 101\nCEND\nMETHOD = 1\nSETS DEFINITION\n", ""));
    ASSERT_EQ(d.err, 0);
    int n = 0;
    // Integer -1 is the number of control lines the reader did not recognize. It is asked for
    // first because it sizes the array that receives the names under -5.
    vdm_NASFilGetInteger(d.nas, -1, &n);
    EXPECT_EQ(n, 3);
    std::vector<const char*> names((size_t)n, nullptr);
    vdm_NASFilGetStringPtr(d.nas, -5, names.data());
    ASSERT_EQ(n, 3);
    // The names come in the order of the deck. SETS must not be taken for a SET statement on its
    // first three letters, and METHOD is counted here too.
    EXPECT_STREQ(names[0], "ID");
    EXPECT_STREQ(names[1], "METHOD");
    EXPECT_STREQ(names[2], "SETS");
}

TEST(NASCase, RealDecksGiveTheirSubcasesConstraintsAndLoads)
{
    {
        // Each deck has its own block, so the first is closed and its memory given back before the
        // second is read.
        Deck d(dataDir() + "unit_pload4_chexa/chexa.bdf");
        ASSERT_EQ(d.err, 0);
        // subcase ids 1..24 as the independent reader lists them
        ASSERT_EQ(d.numSub(), 24);
        for (int i = 1; i <= 24; i++)
        {
            // Subcase i of this deck selects load set i and constraint set 42, so one loop can
            // check the number and both selections.
            EXPECT_EQ(d.ival(i, 22), i);
            EXPECT_EQ(d.ival(i, 8), 42);
            EXPECT_EQ(d.ivec(i, 3, 1), std::vector<int>({i}));
        }
        // SPC1 42: all six components of the bottom grids, 456 of the top
        for (int tag = 1; tag <= 6; tag++)
            EXPECT_EQ(d.constrained(42, tag).size(), tag <= 3 ? 4u : 8u) << tag;
        // every PLOAD4 set loads one face of the hexahedron
        for (int id = 1; id <= 24; id++)
        {
            vis_LCase* lc = d.get<vis_LCase>(2, id);
            ASSERT_NE(lc, nullptr) << id;
            int num = 0, nv = 0;
            vis_LCaseDistNum(lc, 3, 2, &num, &nv);
            EXPECT_EQ(num, 1) << id;
        }
    }
    {
        Deck d(dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.bdf");
        ASSERT_EQ(d.err, 0);
        ASSERT_EQ(d.numSub(), 1);
        // Class 2 is the modal class that SOL 103 gives above.
        EXPECT_EQ(d.cls(1), 2);
        EXPECT_EQ(d.ival(1, 22), 1);
        EXPECT_EQ(d.ival(1, 8), 2);
        // EIGRL ND 3 with NORM MASS
        EXPECT_EQ(d.ival(1, 1), 3);
        EXPECT_EQ(d.ival(1, 39), 7);
        // SPCADD 2 holds set 123456: grids 22..25 in all six, 5..13 in 456
        EXPECT_EQ(d.constrained(2, 1).size(), 4u);
        // The four grids held in all six components and the nine grids from 5 to 13 make 13 nodes
        // on component 6, while component 1 finds only the four.
        EXPECT_EQ(d.constrained(2, 6).size(), 13u);
        // The force accessor wants a node index, and in a real deck the index need not equal the
        // grid id.
        int g13 = d.nodeIx(13);
        ASSERT_GT(g13, 0);
        EXPECT_EQ(d.force(10000, g13)[2], 10000.0);
        std::vector<double> f = d.force(123458, g13);
        EXPECT_DOUBLE_EQ(f[2], 10000.0);
    }
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
// Reads one association of the element at position ix, counted in reading order. Type 10 is the
// element id and type 2 the key of its property in nas->eprop.
int elemAssoc(Deck& d, int type, int ix)
{
    vis_Connect* c = nullptr;
    vdm_NASFilGetConnect(d.nas, &c);
    int v = -1;
    vis_ConnectElemAssoc(c, type, 1, &ix, &v);
    return v;
}

TEST(NASCase, MassOffsetsAndPlaneSolidsAreResolved)
{
    // Grids 1 and 2 lie at the same point. The -1 on each CONM2 card says that its three numbers
    // are a position and not an offset, so the reader has to subtract the grid: (10, 0, 0) minus
    // (10, 0, 0) is zero.
    std::string path = testing::TempDir() + "nascase_conm2.bdf";
    std::ofstream(path, std::ios::binary)
        << "SOL 101\nCEND\nBEGIN BULK\n"
        << "GRID    1               10.     0.      0.\n"
           "GRID    2               10.     0.      0.\n"
           "GRID    3               11.     0.      0.\n"
           "GRID    4               11.     1.      0.\n"
           "CONM2   5       1       -1      2.0     10.     0.      0.\n"
           "CONM2   6       2       -1      2.0     10.     0.      0.\n"
           "CQUAD4  7       8       1       3       4       2\n"
           "PLPLANE 8       1\nMAT1    1       2.1+5           0.3\nENDDATA\n";
    Deck d(path);
    ASSERT_EQ(d.err, 0);
    // both masses (they share one property) sit on their grids: offset 0
    for (int ix = 1; ix <= 2; ix++)
    {
        EXPECT_EQ(elemAssoc(d, 4, ix), 0) << ix;
        vsy_HashTable* props = d.nas->eprop;
        void* v = nullptr;
        vsy_HashTableLookup(props, elemAssoc(d, 2, ix), &v);
        ASSERT_NE(v, nullptr);
        // Filled with 9 so that an offset that was never written cannot pass for zero.
        double off[3] = {9, 9, 9};
        vis_EPropValueDouble((vis_EProp*)v, 52, off);
        EXPECT_DOUBLE_EQ(off[0], 0.0) << ix;
        EXPECT_DOUBLE_EQ(off[1], 0.0) << ix;
    }
    // the plane-strain shell is a two-dimensional solid
    EXPECT_EQ(elemAssoc(d, 0, 3), 1);
    // Elements count in the order of the cards, so the two masses are 1 and 2 and the shell is 3.
    EXPECT_EQ(elemAssoc(d, 25, 3), 1);
    EXPECT_EQ(d.nas->dimension, 2);
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
// the set of a reader's table named `name`, its ids; {-1} when none
std::vector<int> namedSet(vsy_HashTable* table, const char* name)
{
    int count = 0;
    vsy_HashTableCount(table, &count);
    // Tries keys 1 to the count and compares names, because these tables are not keyed by the set
    // number of the deck. A set's name is that number as text, such as "3".
    for (int k = 1; k <= count; k++)
    {
        void* v = nullptr;
        vsy_HashTableLookup(table, k, &v);
        if (!v)
            continue;
        char n[256] = "";
        vis_IdTranGetName((vis_IdTran*)v, n);
        if (strcmp(n, name))
            continue;
        int num = 0;
        vis_IdTranInq((vis_IdTran*)v, &num);
        std::vector<int> ids;
        for (int i = 1; i <= num; i++)
        {
            int x = 0;
            vis_IdTranGetId((vis_IdTran*)v, i, &x);
            ids.push_back(x);
        }
        return ids;
    }
    return {-1};
}

TEST(NASCase, SetsBecomeNodeAndElementSets)
{
    Deck d(writeDeck("modelsets", "SOL 101\nCEND\nSET 3 = 1 THRU 4, 10\nSET 5 = 1\n",
                     "CQUAD4  20      1       1       2       3       4\n"
                     "SET1    9       2       4\n"));
    ASSERT_EQ(d.err, 0);
    EXPECT_EQ(namedSet(d.nas->nodesets, "3"), std::vector<int>({1, 2, 3, 4}));
    // Set 3 also contains 1, which is an element id, yet it gives no element set. Its id 10 is
    // neither a grid nor an element and is missing from the node set.
    EXPECT_EQ(namedSet(d.nas->elemsets, "3"), std::vector<int>({-1}));
    EXPECT_EQ(namedSet(d.nas->nodesets, "9"), std::vector<int>({2, 4}));
    // id 1 is a grid and an element: both sets
    EXPECT_EQ(namedSet(d.nas->nodesets, "5"), std::vector<int>({1}));
    EXPECT_EQ(namedSet(d.nas->elemsets, "5"), std::vector<int>({1}));
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
TEST(NASCase, ConvectionTakesItsPropertyAndAmbientGrids)
{
    // Both boundary elements are lines on property 6. CONV 50 names PCONV 5, which exists, and
    // CONV 51 names 77, which does not, so only the first becomes a convection element.
    Deck d(writeDeck("conv", "SOL 153\nCEND\n",
                     "CHBDYP  50      6       LINE                    1       2\n"
                     "CHBDYP  51      6       LINE                    2       3\n"
                     "PHBDY   6       2.0\n"
                     "PCONV   5       1\n"
                     "CONV    50      5                       4\n"
                     "CONV    51      77                      4\n"));
    ASSERT_EQ(d.err, 0);
    vis_Connect* c = nullptr;
    vdm_NASFilGetConnect(d.nas, &c);
    int n = 0;
    vis_ConnectNumber(c, SYS_ELEM, &n);
    // The square's shell comes first, followed by the two boundary elements at index 2 and 3.
    ASSERT_EQ(n, 3);
    int pid = elemAssoc(d, 2, 2);
    void* v = nullptr;
    vsy_HashTableLookup(d.nas->eprop, pid, &v);
    ASSERT_NE(v, nullptr);
    int cls = 0;
    vis_EPropInq((vis_EProp*)v, &cls);
    // The element has moved to a property of class 14 that carries the 2.0 of the PHBDY card as
    // its area.
    EXPECT_EQ(cls, 14);
    float area[64] = {};
    vis_EPropValueFloat((vis_EProp*)v, 14, area);
    EXPECT_FLOAT_EQ(area[0], 2.0f);
    // the ambient half of the element's nodes is grid 4
    int nodes[8] = {}, nn = 0;
    int ix = 2;
    vis_ConnectElemNode(c, ix, &nn, nodes);
    ASSERT_EQ(nn, 4);
    EXPECT_EQ(nodes[0], 1);
    EXPECT_EQ(nodes[1], 2);
    EXPECT_EQ(nodes[2], 4);
    EXPECT_EQ(nodes[3], 4);
    // a CONV naming no PCONV leaves its element as it was
    int pid3 = elemAssoc(d, 2, 3);
    // The two elements started out on the same PHBDY, so different property keys here show that
    // the convection got a property of its own.
    EXPECT_NE(pid3, pid);
    ix = 3;
    vis_ConnectElemNode(c, ix, &nn, nodes);
    EXPECT_NE(nodes[2], 4);
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
TEST(NASCase, BoundaryElementIdsMoveOnOnlyWhenTheyCollide)
{
    // The largest element id outside the boundary elements is 100. In the first case 50 is already
    // a rod, so both boundary elements are numbered on from there, 101 and 102, even though 200
    // was free. In the second case neither id is taken and both stay as they are.
    const char* rods = "CROD    1       9       1       2\nCROD    50      9       2       3\n"
                       "CROD    100     9       3       4\nPROD    9       1       1.0\n";
    struct
    {
        const char* ids[2];
        int want[2];
    } cases[] = {{{"50", "200"}, {101, 102}}, {{"150", "200"}, {150, 200}}};
    for (const auto& k : cases)
    {
        std::string bulk = rods;
        // The id is padded to the eight columns of a field. Without that the property and the word
        // LINE would slide into the wrong fields.
        for (int i = 0; i < 2; i++)
            bulk += std::string("CHBDYP  ") + k.ids[i] + std::string(8 - strlen(k.ids[i]), ' ') +
                    "6       LINE                    1       2\n";
        bulk += "PHBDY   6       2.0\nPCONV   5       1\n";
        // the convection names the boundary element by the deck's id
        bulk += std::string("CONV    ") + k.ids[0] + std::string(8 - strlen(k.ids[0]), ' ') +
                "5                       4\n";
        Deck d(writeDeck("chbdyp", "SOL 153\nCEND\n", bulk));
        ASSERT_EQ(d.err, 0);
        // the square's shell, three rods, then the boundary elements
        EXPECT_EQ(elemAssoc(d, 10, 5), k.want[0]) << k.ids[0];
        EXPECT_EQ(elemAssoc(d, 10, 6), k.want[1]) << k.ids[1];
        vis_Connect* c = nullptr;
        vdm_NASFilGetConnect(d.nas, &c);
        // The ambient grid 4 must arrive at the boundary element, at index 5, even after its id
        // has moved from 50 to 101. The match therefore has to go by the id written in the deck.
        int nodes[8] = {}, nn = 0, ix = 5;
        vis_ConnectElemNode(c, ix, &nn, nodes);
        ASSERT_EQ(nn, 4);
        EXPECT_EQ(nodes[2], 4) << k.ids[0];
        // the rod of id 50 keeps its own property
        EXPECT_EQ(elemAssoc(d, 2, 3), elemAssoc(d, 2, 2));
    }
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
// Colliding boundary elements of a deck whose largest element id is the
// largest int take the free ids from 1 up.
TEST(NASCase, BoundaryElementIdsPastTheLargestIntTakeFreeOnes)
{
    // The last rod uses the comma form because the ten digits of 2147483647 do not fit a field of
    // eight columns.
    std::string bulk = "CROD    1       9       1       2\nCROD    50      9       2       3\n"
                       "CROD,2147483647,9,3,4\nPROD    9       1       1.0\n";
    for (const char* id : {"50", "200"})
        bulk += std::string("CHBDYP  ") + id + std::string(8 - strlen(id), ' ') +
                "6       LINE                    1       2\n";
    bulk += "PHBDY   6       2.0\n";
    Deck d(writeDeck("chbdypmax", "SOL 153\nCEND\n", bulk));
    ASSERT_EQ(d.err, 0);
    EXPECT_EQ(elemAssoc(d, 10, 4), 2147483647);
    // Nothing can be numbered above 2147483647 in an int, so counting starts again at 1. Since 1
    // is taken by the shell and a rod, the two boundary elements get 2 and 3.
    EXPECT_EQ(elemAssoc(d, 10, 5), 2);
    EXPECT_EQ(elemAssoc(d, 10, 6), 3);
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
TEST(NASCase, ShellMaterialSystemReachesItsProperty)
{
    // The last field of the CQUAD4 card is the integer 3. As an integer it names a coordinate
    // system, where a real number would be an angle.
    Deck d(writeDeck("mcid", "SOL 101\nCEND\n",
                     "CQUAD4  2       4       1       2       3       4       3\n"
                     "PSHELL  4       1       0.1\n"
                     "CORD2R  3               0.      0.      0.      0.      0.      1.\n"
                     "        1.      0.      0.\n"));
    ASSERT_EQ(d.err, 0);
    void* v = nullptr;
    vsy_HashTableLookup(d.nas->eprop, elemAssoc(d, 2, 2), &v);
    ASSERT_NE(v, nullptr);
    int sys = 0, flag = 0;
    // The flag is asserted first, so that sys is read only when the property really holds a
    // system.
    vis_EPropValueFlag((vis_EProp*)v, 5, &flag);
    ASSERT_EQ(flag, 1);
    vis_EPropValueInteger((vis_EProp*)v, 5, &sys);
    EXPECT_EQ(sys, 3);
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
TEST(NASCase, BeamLoadsFluxesAndHeatSources)
{
    // The rod from grid 1 to grid 2 has length 1, so a position of 1. is its far end both as a
    // length (LE) and as a fraction (FR).
    Deck d(writeDeck("pload1", "SOL 101\nCEND\n",
                     "CROD    5       9       1       2\nPROD    9       1       1.0\n"
                     "PLOAD1  1       5       FXE     LE      0.      3.      1.      4.\n"
                     "PLOAD1  2       5       MZ      FR      0.      5.      1.      6.\n"
                     "FORCE1  3       1       2.0     2       2\n"
                     "QVOL    4       7.0             1\n"));
    ASSERT_EQ(d.err, 0);
    int ix = 2; // the rod follows the square's shell
    double v[6] = {};
    vis_LCaseDistdv(d.get<vis_LCase>(2, 1), 2, ix, 1, 1, 0, v);
    // The values are three components at the start of the edge and then three at its end. The x
    // component at the two ends is v[0] and v[3], and the z component of the moment below is m[2]
    // and m[5].
    EXPECT_DOUBLE_EQ(v[0], 3.0);
    EXPECT_DOUBLE_EQ(v[3], 4.0);
    EXPECT_DOUBLE_EQ(v[1], 0.0);
    double m[6] = {};
    vis_LCaseDistdv(d.get<vis_LCase>(2, 2), 2, ix, 1, 7, 0, m);
    EXPECT_DOUBLE_EQ(m[2], 5.0);
    EXPECT_DOUBLE_EQ(m[5], 6.0);
    // a FORCE1 along two coincident grids adds nothing
    EXPECT_EQ(d.force(3, 1), std::vector<double>({0.0, 0.0, 0.0}));
    // Room for one value on each of up to 27 nodes; the square's shell fills four.
    double q[27] = {};
    vis_LCaseElemdv(d.get<vis_LCase>(2, 4), 1, 2, q);
    EXPECT_DOUBLE_EQ(q[0], 7.0);
    EXPECT_DOUBLE_EQ(q[3], 7.0); // one value per node of the quadrilateral
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
// The real static deck read as the library manager reads it: restraint
// and load cases come back from the declared datasets.
TEST(NASCase, LibraryManagerLoadsTheCases)
{
    Deck d(dataDir() + "unit_pload4_chexa/chexa.bdf");
    ASSERT_EQ(d.err, 0);
    int idst[64], count = 0;
    vdm_LibrarySearchRCase(d.lib, 64, idst, &count);
    ASSERT_GE(count, 1);
    // A table of the test's own. The cases loaded into it are new objects beside those the reader
    // keeps, so this test has to end them.
    vsy_HashTable* rcases = vsy_HashTableBegin();
    for (int i = 0; i < count; i++)
        vdm_LibraryLoadRCase(d.df, d.lib, rcases, idst[i]);
    void* v = nullptr;
    vsy_HashTableLookup(rcases, 42, &v);
    ASSERT_NE(v, nullptr);
    int type = 0, master = 0;
    double val[2] = {};
    vis_RCaseSPCdv((vis_RCase*)v, 1, 6, &type, val, &master);
    EXPECT_EQ(type, 1);
    // Ending the table does not end the cases it points to, so they are ended first.
    vsy_HashTableForEach(rcases, [](void* x) { vis_RCaseEnd((vis_RCase*)x); });
    vsy_HashTableEnd(rcases);

    // one pressure dataset per loaded face of the 24 sets
    count = 0;
    // Asks for loads on faces (3) of the pressure type (2). The 64 is the room in idst.
    vdm_LibrarySearchLCase(d.lib, 3, 2, 64, idst, &count);
    EXPECT_EQ(count, 24);
    vis_Connect* c = nullptr;
    vdm_NASFilGetConnect(d.nas, &c);
    vis_GridFun* gf = vis_GridFunBegin();
    // The grid function has to be built from the connectivity before the loads are read, since the
    // load call takes it to work out the faces.
    vis_ConnectGridFun(c, gf);
    vsy_HashTable* lcases = vsy_HashTableBegin();
    for (int i = 0; i < count; i++)
        vdm_LibraryLoadLCase(d.df, d.lib, lcases, idst[i], gf, 3, 2);
    int nl = 0;
    vsy_HashTableCount(lcases, &nl);
    // The table counts load cases by set id, so 24 datasets landing in 24 entries means that no
    // two sets were merged.
    EXPECT_EQ(nl, 24);
    vsy_HashTableLookup(lcases, 1, &v);
    ASSERT_NE(v, nullptr);
    int num = 0, nvalues = 0;
    vis_LCaseDistNum((vis_LCase*)v, 3, 2, &num, &nvalues);
    EXPECT_EQ(num, 1);
    vsy_HashTableForEach(lcases, [](void* x) { vis_LCaseEnd((vis_LCase*)x); });
    vsy_HashTableEnd(lcases);
    vis_GridFunEnd(gf);
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
TEST(NASCase, AxisymmetricEdgePressure)
{
    // The triangle lies in the xz plane and needs an axisymmetric element, so this deck does not
    // start from the usual square.
    std::string path = testing::TempDir() + "nascase_ploadx1.bdf";
    std::ofstream(path, std::ios::binary)
        << "SOL 101\nCEND\nBEGIN BULK\n"
        << "GRID    1               1.      0.      0.\n"
           "GRID    2               2.      0.      0.\n"
           "GRID    3               2.      0.      1.\n"
           "CTRAX3  7       8       1       2       3\n"
           "PSOLID  8       1\nMAT1    1       2.1+5           0.3\n"
           "PLOADX1 4       7       3.0     5.0     2       3\nENDDATA\n";
    Deck d(path);
    ASSERT_EQ(d.err, 0);
    vis_LCase* lc = d.get<vis_LCase>(2, 4);
    ASSERT_NE(lc, nullptr);
    // The 2 after the case asks for edges, where the shell and solid tests pass 3 for faces.
    int num = 0, nv = 0;
    vis_LCaseDistNum(lc, 2, 2, &num, &nv);
    EXPECT_EQ(num, 1);
    // edge 2 of the triangle runs from grid 2 to grid 3
    double v[3] = {};
    vis_LCaseDistdv(lc, 2, 1, 2, 2, 0, v);
    EXPECT_DOUBLE_EQ(v[0], 5.0);
    EXPECT_DOUBLE_EQ(v[1], 3.0);
}
} // namespace test_vdm_nascase

namespace test_vdm_nascase
{
TEST(NASCase, BucklingEigenvaluesAndHeatTransferConstraints)
{
    // Neither subcase selects the eigenvalue card. It has to reach the buckling step, subcase 2,
    // and leave the static subcase 1 without an eigenvalue type.
    Deck b(writeDeck("eigrl105", "SOL 105\nCEND\nSUBCASE 1\nSUBCASE 2\n",
                     "EIGRL   1                       10\n"));
    ASSERT_EQ(b.err, 0);
    EXPECT_EQ(b.ival(2, 1), 10);
    // The same kind of card with a count of 10 gives type 2 and 6 in value 38 under SOL 103, while
    // buckling gives 3 and 5.
    EXPECT_EQ(b.ival(2, 34), 3);
    EXPECT_EQ(b.ival(2, 38), 5);
    EXPECT_DOUBLE_EQ(b.dval(2, 13), 0.0);
    EXPECT_EQ(b.flag(1, 34), 0);

    Deck h(writeDeck("heat", "SOL 153\nCEND\nANALYSIS = HEAT\n",
                     "MPC     4       1       3       1.0     2       1       -1.0\n"
                     "SPC1    2       1       3\n"));
    ASSERT_EQ(h.err, 0);
    EXPECT_EQ(h.ival(1, 0), 2);
    int n = 0, ix[2], ig[2];
    double c[2], rhs = 0;
    vis_MCaseMPCdv(h.get<vis_MCase>(1, 4), 1, &n, ix, ig, c, &rhs);
    ASSERT_EQ(n, 2);
    // A grid has a single unknown in heat transfer, its temperature, which is tag 7. The
    // components 3 and 1 written on the MPC card both turn into it.
    EXPECT_EQ(ig[0], 7);
    EXPECT_EQ(ig[1], 7);
    // The component 1 of the SPC1 card moves to tag 7 in the same way, and nothing is left behind
    // on tag 1.
    EXPECT_EQ(h.constrained(2, 7), std::vector<int>({3}));
    EXPECT_EQ(h.constrained(2, 1), std::vector<int>());
}
} // namespace test_vdm_nascase
