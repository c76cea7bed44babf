// The NASTRAN bulk data deck writer: fitted numbers, case control, cards of
// elements, properties and loads, ids it adds, node results appended, and
// decks read back by meshio and by the kit's own bulk data reader.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "kit/kit_text.h"
#include "vdm_datafun.h"
#include "vdm_nasfil.h"
#include "vis_connect.h"
#include "vis_connectmesh.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_icase.h"
#include "vis_mcase.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vis_mprop.h"
#include "vis_nasfwt.h"
#include "vis_nasfwt_impl.h"
#include "vis_rprop.h"
#include "vis_sprop.h"
#include "vis_state.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test_vis_nasfwt
{
using kit_text::Count;
using kit_text::Lines;
using kit_text::Python;
using kit_text::ReadFile;
using kittest::ReportCapture;

// The stream is a temporary, so the text is flushed and the file closed at the end of the one
// statement, before a writer opens the same path. An existing file is truncated, and binary mode
// leaves the "\r\n" of a test deck as it stands.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// What a field writer puts on a stream.
std::string Out(const std::function<void(FILE*)>& write)
{
    // open_memstream sets buf and size for good only once the stream is flushed or closed, so the
    // string is built after fclose. The buffer then belongs to the caller and goes back through
    // free.
    char* buf = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    write(f);
    fclose(f);
    std::string s(buf, size);
    free(buf);
    return s;
}

// The lines between a section comment and the next comment line.
std::vector<std::string> Section(const std::string& deck, const std::string& title)
{
    // A title that is not in the deck gives the same empty vector as a section without cards,
    // which is why callers compare the whole result or assert its size before they index it.
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : Lines(deck))
    {
        // The whole line has to match, a dollar sign, ten blanks and the title, so a title that
        // merely begins another one does not open the wrong section. This test comes before the
        // one for the next comment line, as the title itself starts with a dollar sign.
        if (l == "$          " + title)
        {
            in = true;
            continue;
        }
        if (in && (l.compare(0, 1, "$") == 0 || l == "ENDDATA"))
            break;
        if (in)
            out.push_back(l);
    }
    return out;
}

// One element as Mesh lays it down. The shape numbers run as the cards show: 0 a point, 1 a line,
// 2 a triangle, 3 a quadrilateral, 4 a tetrahedron, 5 a pyramid, 6 a wedge, 7 a hexahedron.
struct Elem
{
    // A maxi of 2 stands for a linear element and 3 for one with midside nodes: shape 4 takes 4
    // nodes with maxi 2 and 10 with maxi 3, shape 7 takes 8 and 20.
    int shape, maxi, maxj;
    // Node indices counted from 1, not user ids. Their number must fit shape and maxi, because
    // vis_ConnectSetElemNode gets a bare pointer without a length.
    std::vector<int> nodes;
    // Kind of element, stored as association 0, in the same numbering as the class given to EProp:
    // 1 solid, 2 shell, 4 beam, 7 gap, 9 spring or bush, 13 mass, 14 interface.
    int feature;
    // Property id, stored as association 2. It may name a property that the model does not hold;
    // the element card still carries the number.
    int pid;
};

// Builds a mesh whose nodes and elements are numbered from 1 in list order. User ids go in as
// association 10 and default to the index; a list of ids that is given must be as long as the list
// it numbers. The mesh is handed to ModelOf, after which Free(m) disposes of it.
vis_Connect* Mesh(const std::vector<std::vector<double>>& xyz, const std::vector<Elem>& elems,
                  const std::vector<int>& nodeIds = {}, const std::vector<int>& elemIds = {})
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, (int)xyz.size(), (int)elems.size());
    for (size_t i = 0; i < xyz.size(); i++)
    {
        double x[3] = {xyz[i][0], xyz[i][1], xyz[i][2]};
        vis_ConnectSetCoordsdv(c, (int)i + 1, x);
        // Association 0 of a node is its kind. With 1 the writer makes a GRID card; tests that
        // need a scalar point set 2 afterwards, and 0 for a node that gets no card.
        vis_ConnectSetNodeAssoc(c, 0, (int)i + 1, 1);
        vis_ConnectSetNodeAssoc(c, 10, (int)i + 1, nodeIds.empty() ? (int)i + 1 : nodeIds[i]);
    }
    for (size_t e = 0; e < elems.size(); e++)
    {
        vis_ConnectSetTopology(c, (int)e + 1, elems[e].shape, elems[e].maxi, elems[e].maxj, 0);
        vis_ConnectSetElemNode(c, (int)e + 1, elems[e].nodes.data());
        vis_ConnectSetElemAssoc(c, 0, (int)e + 1, elems[e].feature);
        vis_ConnectSetElemAssoc(c, 2, (int)e + 1, elems[e].pid);
        vis_ConnectSetElemAssoc(c, 10, (int)e + 1, elemIds.empty() ? (int)e + 1 : elemIds[e]);
    }
    return c;
}

// Points of a lattice three wide and three deep, x running fastest, then y, then z. Node 12 has i
// = 11 and lies at (2, 0, 1); nodes 1, 2, 5, 4 make a unit square, which is why several meshes
// join them in that order.
std::vector<std::vector<double>> Grid(int n)
{
    std::vector<std::vector<double>> x;
    for (int i = 0; i < n; i++)
        x.push_back({(double)(i % 3), (double)((i / 3) % 3), (double)(i / 9)});
    return x;
}

// Object 2080 is the mesh. It goes in before GridFunOf is called, since the grid function a test
// hands to load cases, element data and states is fetched from this model.
vis_Model* ModelOf(vis_Connect* c)
{
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2080, c);
    return m;
}

// Fetches object 2070 of the model for use as a borrowed pointer: tests attach it to other objects
// and do not end it themselves.
vis_GridFun* GridFunOf(vis_Model* m)
{
    void* gf = nullptr;
    vis_ModelGetObject(m, 2070, &gf);
    return (vis_GridFun*)gf;
}

// Hash table of objects under their user ids. The values are untyped, so nothing checks that they
// suit the slot: 2100 takes coordinate systems, 2300 element properties, 2310 materials, 2320 load
// cases, 2330 restraint cases, 2340 initial conditions, 2540 element data and 2550 multipoint
// constraints.
vsy_HashTable* Table(std::initializer_list<std::pair<int, void*>> entries)
{
    vsy_HashTable* t = vsy_HashTableBegin();
    for (auto& e : entries)
        vsy_HashTableInsert(t, e.first, e.second);
    return t;
}

// A temporary folder with one deck path in it. Repeated Write calls use the same path, and tests
// that append node results pass d.path on to vis_NASFwtWriteState.
struct Deck
{
    // Must stay declared above path: members are initialised in the order of declaration, and the
    // initialiser of path calls tmp.
    corvex_test::TempFolder tmp{"nasfwt"};
    std::string path = tmp.Path("model.bdf");
    // Writes the model with a writer of its own and returns the text of the file. Without err a
    // writer error is recorded as a failed expectation, but the text is still returned, so the
    // caller's own checks run too.
    std::string Write(vis_Model* m, int* err = nullptr)
    {
        vis_NASFwt* w = vis_NASFwtBegin();
        vis_NASFwtWriteModel(w, m, path.c_str());
        // Read once into a variable, because vis_NASFwtError clears the error as it returns it: a
        // second call gives 0, as FrameFailures checks.
        int e = vis_NASFwtError(w);
        if (err)
            *err = e;
        else
            EXPECT_EQ(e, 0);
        vis_NASFwtEnd(w);
        return ReadFile(path);
    }
};

// Ends what was attached to the model, then the model. The order matters as the objects are
// reached through the model. Tests therefore do not end meshes, properties, cases or tables they
// have attached.
void Free(vis_Model* m)
{
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
}

// Property of an element class, with its values left unset. Tests rely on that: a value not set is
// written as its default, as in the PSHELL without a thickness or the PGAP made of zeros.
vis_EProp* EProp(int cls)
{
    vis_EProp* ep = vis_EPropBegin();
    vis_EPropDef(ep, cls);
    return ep;
}

// ---------------------------------------------------------------------------

TEST(NASFwt, NumbersFittedIntoTheirFields)
{
    struct Row
    {
        double v;
        const char *f8, *f16, *grid;
    };
    // Digits that do not fit are cut, not rounded. In eight columns 123456789 becomes 1.234E+8
    // although the next digits are 56, and pi becomes 3.141592. A longer exponent costs digits of
    // the mantissa: -1.5e-100 keeps just -1. before E-100.
    const Row rows[] = {
        {0.0, "     0. ", "             0. ", " 0.0000000000E+0"},
        {1.5, "    1.5 ", "            1.5 ", " 1.5000000000E+0"},
        {-0.25, "   -.25 ", "           -.25 ", "-2.5000000000E-1"},
        {0.0001, "  .0001 ", "          .0001 ", " 1.0000000000E-4"},
        {1.5e-10, " 1.5E-10", "        1.5E-10 ", " 1.500000000E-10"},
        {1e10, " 1.0E+10", "        1.0E+10 ", " 1.000000000E+10"},
        {123456789.0, "1.234E+8", "     123456789. ", " 1.2345678900E+8"},
        {-123.456, "-1.23E+2", "       -123.456 ", "-1.2345600000E+2"},
        {3.14159265358979, "3.141592", "3.14159265358979", " 3.1415926535E+0"},
        {-1.5e-100, "-1.E-100", "      -1.5E-100 ", "-1.50000000E-100"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(Out([&](FILE* f) { vis_NASFwtWriteReal8(f, 0, 0, r.v); }), r.f8);
        EXPECT_EQ(Out([&](FILE* f) { vis_NASFwtWriteReal16(f, 0, r.v); }), r.f16);
        char t[40];
        // The third text is the one the coordinates of a GRID* card use. It fills 16 columns, with
        // a blank in front of positive numbers where negative ones have the sign.
        vut_formatNumber(16, 0, 1, 0, t, r.v);
        EXPECT_EQ(std::string(t), r.grid);
    }
    // blank fields first, the line end only after the last value
    const double v[3] = {1.0, 2.0, 3.0};
    EXPECT_EQ(Out([&](FILE* f) { vis_NASFwtWriteReals8(f, 2, 3, v, 1); }),
              "                     1.      2.      3. \n");
    EXPECT_EQ(Out([&](FILE* f) { vis_NASFwtWriteInt8(f, 1, 42, 1); }), "              42\n");
}

// The grid points' own conversion gives the kit's exponent text exactly.
TEST(NASFwt, GridCoordinateTextIsTheKitsExponentText)
{
    // Edge values first: both zeros, a number just under a power of ten, exponents of one to three
    // digits, and the smallest and largest doubles. These are where a conversion written by hand
    // is likeliest to differ in a carry, a sign or the width of the exponent.
    std::vector<double> values = {0.0,    -0.0,  1.0,       -1.0,    9.999999999999999e9,
                                  1e-5,   1e-10, 1e100,     -1e-100, 1.7976931348623157e308,
                                  5e-324, 0.1,   2.0 / 3.0, -1e300,  123456789012.5};
    // A fixed seed makes the same 2000 numbers in each run, so a mismatch can be repeated. The
    // generator relies on unsigned arithmetic wrapping round, which the language defines.
    unsigned state = 12345;
    for (int i = 0; i < 2000; i++)
    {
        state = state * 1103515245u + 12345u;
        // The upper 24 bits divided by 2 to the 24th lie in [0, 1); taking off a half gives
        // mantissas of both signs from -0.5 up to just under 0.5.
        const double mant = (double)(state >> 8) / (double)(1u << 24) - 0.5;
        state = state * 1103515245u + 12345u;
        // The exponent runs from -40 to 39. The cast to int has to come before the remainder and
        // the subtraction: left unsigned, 0 - 40 would wrap to a huge positive number instead of
        // giving -40.
        values.push_back(mant * std::pow(10.0, (int)(state >> 16) % 80 - 40));
    }
    for (double v : values)
    {
        char kit[40], ours[40];
        vut_formatNumber(16, 0, 1, 0, kit, v);
        vis_nasfwtimpl::gridText(ours, v);
        ASSERT_STREQ(ours, kit) << v;
    }
}

TEST(NASFwt, GridPointsAndScalarPointsByNodeKind)
{
    Deck d;
    // Three nodes with the ids 7, 8 and 9, one of each kind. Node 7 stays a grid point, node 8
    // becomes a scalar point and node 9 gets kind 0 and no card, so the section has the two lines
    // of GRID* and one SPOINT.
    vis_Connect* c = Mesh({{1.5, -0.25, 0}, {0, 0, 0}, {2, 2, 2}}, {}, {7, 8, 9});
    vis_ConnectSetNodeAssoc(c, 0, 2, 2);
    vis_ConnectSetNodeAssoc(c, 0, 3, 0);
    // Association 4 of a node ends up as the last field of the GRID* continuation line, here the 5
    // after the z coordinate.
    vis_ConnectSetNodeAssoc(c, 4, 1, 5);
    vis_Model* m = ModelOf(c);
    const std::string deck = d.Write(m);
    const std::vector<std::string> grid = Section(deck, "Grid points");
    ASSERT_EQ(grid.size(), 3u) << deck;
    // The two coordinates touch without a blank between them, because each fills its 16 columns. A
    // reader has to split the line by column, not at white space.
    EXPECT_EQ(grid[0], "GRID*                  7               0 1.5000000000E+0-2.5000000000E-1");
    EXPECT_EQ(grid[1], "*        0.0000000000E+0               5");
    EXPECT_EQ(grid[2], "SPOINT         8");
    // no solution properties: the version line comes first, ENDDATA last
    EXPECT_EQ(deck.compare(0, 6, "$ ZID "), 0);
    EXPECT_EQ(Lines(deck).back(), "ENDDATA");
    EXPECT_EQ(Count(deck, "BEGIN BULK"), 1);
    Free(m);
}

// Solution property of a class: 1 is static, 2 normal modes, 3 buckling, 4 transient. Counts such
// as key 2 (load cases), 30 and 32 (output requests) go in here, before the test sets the arrays
// they belong to, since vis_SPropSetValueiv is given no length.
vis_SProp* SProp(int cls, std::initializer_list<std::pair<int, int>> ints)
{
    vis_SProp* sp = vis_SPropBegin();
    vis_SPropDef(sp, cls);
    for (auto& kv : ints)
        vis_SPropSetValuei(sp, kv.first, kv.second);
    return sp;
}

// The list key becomes the number after SUBCASE, and key 1 has a special part: without an entry
// there the deck has no SOL statement. Free(m) takes care of the list once it is attached.
vsy_List* Solutions(std::initializer_list<std::pair<int, vis_SProp*>> entries)
{
    vsy_List* l = vsy_ListBegin();
    for (auto& e : entries)
        vsy_ListInsert(l, e.first, e.second);
    return l;
}

// Text in front of the version line, that is the executive and case control part. If that line
// were missing, find would give npos and the whole deck would come back, so the comparison would
// fail with the full text on show.
std::string CaseControl(const std::string& deck)
{
    return deck.substr(0, deck.find("$ ZID"));
}

TEST(NASFwt, StaticSubcaseCaseControl)
{
    Deck d;
    d.path = d.tmp.Path("model.bdf");
    vis_Model* m = ModelOf(Mesh(Grid(2), {}));
    vis_SProp* sp = SProp(1, {{0, 1}, {2, 1}, {8, 2}, {30, 1}, {32, 1}});
    // Key 3 holds the load case ids, 31 the results to plot and 33 those to print. Code 1 gives
    // DISPLACEMENT(PLOT) and code 35 gives STRESS(PRINT,CORNER); 10 comes back in the LOAD line
    // and key 8 in the SPC line.
    int lc[1] = {10}, plot[1] = {1}, print[1] = {35};
    vis_SPropSetValueiv(sp, 3, lc);
    vis_SPropSetValueiv(sp, 31, plot);
    vis_SPropSetValueiv(sp, 33, print);
    vis_ModelSetList(m, 2280, Solutions({{1, sp}}));
    const std::string deck = d.Write(m);
    // Both lines derive from the deck path: the OUTPUT2 file takes its name with .op2, the ID line
    // takes it without an extension.
    const std::string head = "ASSIGN,OUTPUT2='" + d.tmp.Path("model.op2") + "',UNIT=12\n" +
                             "ID,NASTRAN," + d.tmp.Path("model") + "\n";
    EXPECT_EQ(CaseControl(deck), head + "SOL 101\nTIME 10000\nCEND\nECHO = NONE\nSUBCASE = 1\n"
                                        "OUTPUT\nDISPLACEMENT(PLOT) = ALL\n"
                                        "STRESS(PRINT,CORNER) = ALL\nSPC = 2\nLOAD = 10\n");
    EXPECT_NE(deck.find("$ ZID"), std::string::npos);
    EXPECT_NE(deck.find("BEGIN BULK\nPARAM,POST,-1\n"), std::string::npos);
    Free(m);
}

// A directory with a point in its name keeps it: only the file name's
// extension gives way to .op2.
TEST(NASFwt, Output2NameReplacesTheFileExtension)
{
    // Just the last extension of the last path component is replaced, so c.d.dat turns into
    // c.d.op2. A name that starts with its point, such as .deck, counts as having no extension and
    // gets .op2 appended.
    const std::pair<const char*, const char*> rows[] = {
        {"run.1/model.bdf", "run.1/model.op2"}, {"model.bdf", "model.op2"},
        {"run.1/model", "run.1/model.op2"},     {"/a.b/c.d.dat", "/a.b/c.d.op2"},
        {"dir/.deck", "dir/.deck.op2"},
    };
    for (auto& r : rows)
    {
        char name[256];
        vis_NASFwtOutput2Name(r.first, name, (int)sizeof name);
        EXPECT_STREQ(name, r.second) << r.first;
    }
    corvex_test::TempFolder tmp("nasfwtdir");
    const std::string dir = tmp.Path("run.1");
    // The folder has to exist beforehand; a path into a missing one ends in SYS_ERROR_FILE, as
    // FrameFailures shows. This test calls the writer itself because Deck writes to a path without
    // a point in the folder it adds.
    ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
    vis_Model* m = ModelOf(Mesh(Grid(1), {}));
    vis_ModelSetList(m, 2280, Solutions({{1, SProp(1, {})}}));
    vis_NASFwt* w = vis_NASFwtBegin();
    vis_NASFwtWriteModel(w, m, (dir + "/model.bdf").c_str());
    EXPECT_EQ(vis_NASFwtError(w), 0);
    vis_NASFwtEnd(w);
    const std::vector<std::string> l = Lines(ReadFile(dir + "/model.bdf"));
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "ASSIGN,OUTPUT2='" + dir + "/model.op2',UNIT=12");
    EXPECT_EQ(l[1], "ID,NASTRAN," + dir + "/model");
    Free(m);
}

TEST(NASFwt, SolutionStatementByClassesAndKeys)
{
    struct Row
    {
        const char* what;
        std::vector<std::pair<int, vis_SProp*>> props;
        std::string sol;      // "" for none
        std::string subcases; // lines after ECHO
    };
    std::vector<Row> rows;
    // A buckling step under any later key turns the whole run into SOL 105, although key 1 is
    // static. Key 16 marks the static step as non-linear; with no id under key 22 the NLPARM line
    // reads 1. METHOD repeats the subcase number.
    rows.push_back({"static then buckling",
                    {{1, SProp(1, {{16, 1}})}, {2, SProp(3, {})}},
                    "SOL 105\n",
                    "SUBCASE = 1\nNLPARM = 1\nSUBCASE = 2\nMETHOD = 2\n"});
    rows.push_back({"no key 1", {{2, SProp(2, {})}}, "", "SUBCASE = 2\nMETHOD = 2\n"});
    // Here key 22 supplies the id, so NLPARM reads 7, and a non-linear static step standing alone
    // makes the run SOL 106.
    rows.push_back({"non-linear static",
                    {{1, SProp(1, {{16, 1}, {22, 7}})}},
                    "SOL 106\n",
                    "SUBCASE = 1\nNLPARM = 7\n"});
    // Value 2 under key 0 switches the static class to heat transfer: SOL 153, plus the ANALYSIS =
    // HEAT line that the check below puts between CEND and ECHO.
    rows.push_back({"heat", {{1, SProp(1, {{0, 2}})}}, "SOL 153\n", "SUBCASE = 1\n"});
    rows.push_back({"modes", {{1, SProp(2, {})}}, "SOL 103\n", "SUBCASE = 1\nMETHOD = 1\n"});
    rows.push_back({"transient", {{1, SProp(4, {})}}, "SOL 159\n", "SUBCASE = 1\n"});
    rows.push_back({"unknown class", {{1, SProp(9, {})}}, "", "SUBCASE = 1\n"});
    for (Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        Deck d;
        // A fresh model for each row, because Free(m) at the end of the row also ends the
        // properties the row points to. The rows can thus be walked just once.
        vis_Model* m = ModelOf(Mesh(Grid(1), {}));
        vsy_List* l = vsy_ListBegin();
        for (auto& e : r.props)
            vsy_ListInsert(l, e.first, e.second);
        vis_ModelSetList(m, 2280, l);
        std::string cc = CaseControl(d.Write(m));
        // Drops the ASSIGN and ID lines, which contain the temporary folder and differ from run to
        // run. The cut is just after the line end that follows ID,NASTRAN.
        cc = cc.substr(cc.find('\n', cc.find("ID,NASTRAN")) + 1);
        const bool heat = r.sol == "SOL 153\n";
        EXPECT_EQ(cc, r.sol + "TIME 10000\nCEND\n" + (heat ? "ANALYSIS = HEAT\n" : "") +
                          "ECHO = NONE\n" + r.subcases);
        Free(m);
    }
}

TEST(NASFwt, ParameterCardsAndHeatRequests)
{
    Deck d;
    vis_Model* m = ModelOf(Mesh(Grid(1), {}));
    vis_SProp* sp = SProp(1, {{0, 2}, {16, 1}, {22, 5}, {24, 1}, {26, 1}, {30, 3}});
    vis_SPropSetValued(sp, 6, 0.1);
    vis_SPropSetValued(sp, 7, 1.0);
    // The codes come out in the order given: 15 is THERMAL, 6 is FLUX and 119 is OLOAD. Key 30 has
    // to say 3 for the array to be taken in full.
    const int plot[3] = {15, 6, 119};
    vis_SPropSetValueiv(sp, 31, plot);
    vis_ModelSetList(m, 2280, Solutions({{1, sp}}));
    vis_GProp* gp = vis_GPropBegin();
    vis_GPropSetValuei(gp, 22, 0);
    vis_ModelSetObject(m, 2674, gp);
    const std::string deck = d.Write(m);
    // heat transfer: its own requests, the thermal ones always for plotting
    EXPECT_NE(deck.find("SOL 153\nTIME 10000\nCEND\nANALYSIS = HEAT\nECHO = NONE\nSUBCASE = 1\n"
                        "OUTPUT\nTHERMAL(PLOT) = ALL\nFLUX(PLOT) = ALL\nOLOAD(PLOT) = ALL\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("BEGIN BULK\nPARAM,POST,-1\nPARAM,PATVER,3.0\nPARAM,K6ROT,100.0\n"
                        "PARAM,MAXRATIO,1.E+8\nPARAM,GRDPNT,0\nPARAM,INREL,-2\n"
                        "NLPARM         5      10" +
                        std::string(40, ' ') + "     YES\nPARAM,AUTOSPC,NO\n"),
              std::string::npos)
        << deck;
    Free(m);
}

// Lists longer than the old fixed buffers (eight load cases, 4096 plies)
// are written whole.
TEST(NASFwt, ListsLongerThanTheOldBuffers)
{
    Deck d;
    vis_Model* m = ModelOf(Mesh(Grid(4), {{3, 2, 0, {1, 2, 3, 4}, 2, 1}}));
    // Twelve load cases, numbered 101 to 112 below. With the single case 7 of the second subcase
    // this makes the 13 LOAD lines that are counted, and 112 must be the last before SUBCASE = 2.
    vis_SProp* sp = SProp(1, {{2, 12}});
    std::vector<int> ids;
    for (int i = 1; i <= 12; i++)
        ids.push_back(100 + i);
    vis_SPropSetValueiv(sp, 3, ids.data());
    vis_SProp* sp2 = SProp(1, {{2, 1}});
    const int one[1] = {7};
    vis_SPropSetValueiv(sp2, 3, one);
    vis_ModelSetList(m, 2280, Solutions({{1, sp}, {2, sp2}}));
    const int plies = 5000;
    vis_EProp* comp = EProp(2);
    // Value 2 under key 89 makes the shell a layered one. Key 96 gives the number of plies and
    // must be set for the arrays 99 (materials), 97 (thicknesses) and 98 (angles), which come as
    // bare pointers with one entry per ply.
    vis_EPropSetValuei(comp, 89, 2);
    vis_EPropSetValuei(comp, 96, plies);
    std::vector<int> mids((size_t)plies, 3);
    std::vector<double> t((size_t)plies, 0.1), th((size_t)plies, 45.0);
    vis_EPropSetValueiv(comp, 99, mids.data());
    vis_EPropSetValuedv(comp, 97, t.data());
    vis_EPropSetValuedv(comp, 98, th.data());
    vis_ModelSetHashTable(m, 2300, Table({{1, comp}}));
    const std::string deck = d.Write(m);
    EXPECT_EQ(Count(deck, "LOAD = "), 13);
    EXPECT_NE(deck.find("LOAD = 112\nSUBCASE = 2\nLOAD = 7\n"), std::string::npos);
    // Two plies share a line of the PCOMP card, so 5000 plies make 2500 lines that start with
    // material 3 after a blank first field.
    EXPECT_EQ(Count(deck, "               3     .1     45.  YES"), plies / 2);
    Free(m);
}

TEST(NASFwt, EigenvalueCardForms)
{
    // fields 3 to 5 of the card ("" a blank field), then the normalisation
    struct Row
    {
        int range;
        bool v1, v2;
        int nd, norm;
        const char *f3, *f4, *f5, *tail;
    };
    const std::string mass = std::string(27, ' ') + "MASS", max = std::string(27, ' ') + "MAX";
    // Range 1 writes the limits that are set and no count. Range 2 writes limits and count, but
    // without a count it drops the limits and asks for 1 mode. Range 3 uses the count alone, again
    // 1 if there is none. Normalisation 0 gives MASS, 8 gives MAX and 3 leaves the tail blank.
    const Row rows[] = {
        {1, true, true, 0, 0, "    10. ", "   100. ", "", mass.c_str()},
        {1, false, true, 0, 8, "", "   100. ", "", max.c_str()},
        {2, true, true, 5, 0, "    10. ", "   100. ", "       5", mass.c_str()},
        {2, true, false, 5, 0, "    10. ", "", "       5", mass.c_str()},
        {2, false, true, 5, 0, "", "   100. ", "       5", mass.c_str()},
        {2, false, false, 5, 0, "", "", "       5", mass.c_str()},
        {2, true, true, 0, 0, "", "", "       1", mass.c_str()},
        {2, false, false, 0, 0, "", "", "       1", mass.c_str()},
        {3, false, false, 4, 0, "", "", "       4", mass.c_str()},
        {3, false, false, 0, 3, "", "", "       1", ""},
    };
    // An empty text stands for a field of eight blanks. Leaving it out instead would shift the
    // following fields to the left and change their meaning.
    auto field = [](const char* t) { return t[0] ? std::string(t) : std::string(8, ' '); };
    for (const Row& r : rows)
    {
        const std::string line =
            "EIGRL          1" + field(r.f3) + field(r.f4) + field(r.f5) + r.tail;
        SCOPED_TRACE(line);
        Deck d;
        vis_Model* m = ModelOf(Mesh(Grid(1), {}));
        vis_SProp* sp = SProp(2, {{34, r.range}});
        // Limits and count are set just where the row has them, so that the writer sees a value
        // that was not given, which leads to a blank field, and not a limit of zero.
        if (r.v1)
            vis_SPropSetValued(sp, 11, 10.0);
        if (r.v2)
            vis_SPropSetValued(sp, 12, 100.0);
        if (r.nd)
            vis_SPropSetValuei(sp, 1, r.nd);
        if (r.norm)
            vis_SPropSetValuei(sp, 39, r.norm);
        vis_ModelSetList(m, 2280, Solutions({{1, sp}}));
        const std::string deck = d.Write(m);
        // The comparison sits inside a loop over matching lines, so a deck without an EIGRL card
        // would pass it unnoticed. The counter makes sure there is exactly one.
        int n = 0;
        for (const std::string& l : Lines(deck))
            if (l.compare(0, 5, "EIGRL") == 0)
            {
                EXPECT_EQ(l, line);
                n++;
            }
        EXPECT_EQ(n, 1);
        Free(m);
    }
}

// Elements section of a deck written just for this call. The model is left to the caller, who
// still has to free it.
std::vector<std::string> ElementCards(vis_Model* m)
{
    Deck d;
    return Section(d.Write(m), "Elements");
}

TEST(NASFwt, SolidCardsAndNodeOrders)
{
    // pyramid: CHEXA with the apex in its last four fields
    {
        // Five nodes are stretched to the eight of a CHEXA by repeating node 5. Six node fields
        // fit on the first line after id and property, so the last two go on the continuation line
        // behind a blank field.
        vis_Model* m = ModelOf(Mesh(Grid(5), {{5, 2, 0, {1, 2, 3, 4, 5}, 1, 3}}));
        const std::vector<std::string> cards = ElementCards(m);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0],
                  "CHEXA          1       3       1       2       3       4       5       5");
        EXPECT_EQ(cards[1], "               5       5");
        Free(m);
    }
    // 10-node tetrahedron in corner-first order, with its last midside
    // node flagged missing: expanded, the missing node written as 0
    {
        vis_Model* m = ModelOf(Mesh(Grid(10), {{4, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 2}}));
        std::vector<std::string> cards = ElementCards(m);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0],
                  "CTETRA         1       2       1       2       3       4       5       6");
        EXPECT_EQ(cards[1], "               7       8       9      10");
        Free(m);
        // the present nodes spread over every position of the shape
        int list[64] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
        // Bits from 16 upwards mark missing midside nodes: bit 16 + k is the one at position 4 + k
        // of a tetrahedron, after its four corners. With k = 5 position 9 turns into 0 and nothing
        // moves. The list is expanded in place, so it needs room for the full shape.
        vis_NASFwtExpandElemNodes(4, 3, 1 << (16 + 5), 0, list);
        EXPECT_EQ(std::vector<int>(list, list + 10),
                  (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 0}));
        int first[64] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
        // Bit 16 marks the first midside node. Position 4 becomes 0 and the nodes 15 to 19 each
        // move up by one, so the nine given nodes fill ten positions.
        vis_NASFwtExpandElemNodes(4, 3, 1 << 16, 0, first);
        EXPECT_EQ(std::vector<int>(first, first + 10),
                  (std::vector<int>{11, 12, 13, 14, 0, 15, 16, 17, 18, 19}));
    }
    // wedge, quadrilateral, triangle; and an axisymmetric triangle
    {
        vis_Connect* c = Mesh(Grid(6),
                              {{6, 2, 0, {1, 2, 3, 4, 5, 6}, 1, 1},
                               {3, 2, 0, {1, 2, 3, 4}, 1, 1},
                               {2, 2, 0, {1, 2, 3}, 1, 1},
                               {2, 2, 0, {4, 5, 6}, 1, 1}},
                              {}, {11, 12, 13, 14});
        // Association 25 gives the analysis type of the element. With 3 the triangle is
        // axisymmetric and goes out as CTRIAX, while the triangle before it, without the
        // association, stays a CTRIA3.
        vis_ConnectSetElemAssoc(c, 25, 4, 3);
        vis_Model* m = ModelOf(c);
        const std::vector<std::string> cards = ElementCards(m);
        ASSERT_EQ(cards.size(), 4u);
        EXPECT_EQ(cards[0],
                  "CPENTA        11       1       1       2       3       4       5       6");
        EXPECT_EQ(cards[1], "CQUAD4        12       1       1       2       3       4");
        EXPECT_EQ(cards[2], "CTRIA3        13       1       1       2       3");
        EXPECT_EQ(cards[3], "CTRIAX        14       1       4       5       6");
        Free(m);
    }
}

// Tells the writer which card an element was read from. The name is packed into associations 31
// and 32, four characters each, the first in the lowest byte: CBAR gives 0x52414243 and 0.
// Characters past the eighth are dropped. Without it a beam goes out as CBEAM with a PBEAM
// property.
void SourceCard(vis_Connect* c, int e, const char* name)
{
    int v[2] = {0, 0};
    for (int k = 0; k < 8 && name[k]; k++)
        v[k / 4] |= (unsigned char)name[k] << (8 * (k % 4));
    vis_ConnectSetElemAssoc(c, 31, e, v[0]);
    vis_ConnectSetElemAssoc(c, 32, e, v[1]);
}

TEST(NASFwt, LineMassAndRigidCards)
{
    vis_Connect* c = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                          {
                              {1, 2, 0, {1, 2}, 4, 5},  // beam read from CBAR
                              {1, 2, 0, {1, 2}, 4, 6},  // other beam
                              {1, 2, 0, {1, 2}, 5, 7},  // truss
                              {0, 0, 0, {3}, 9, 8},     // single-node bush
                              {1, 2, 0, {1, 2}, 10, 0}, // rigid read from RBAR
                              {0, 0, 0, {3}, 13, 9},    // mass
                          });
    SourceCard(c, 1, "CBAR");
    SourceCard(c, 5, "RBAR");
    // Association 12 picks the form of a spring element; 3 makes it a CBUSH. In
    // SpringsGapsAndTheirProperties the spring without it is written as CELAS1.
    vis_ConnectSetElemAssoc(c, 12, 4, 3);
    // Elements 1 and 2 get -4 in place of a coordinate system id, and their orientation vector
    // comes from the element data under key 28 of table 2540. The vector (0, 1, 0) set there fills
    // the last three fields of the CBAR and CBEAM cards.
    vis_ConnectSetElemAssoc(c, 4, 1, -4);
    vis_ConnectSetElemAssoc(c, 4, 2, -4);
    vis_Model* m = ModelOf(c);
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatDef(ed, 6, 4, 0, 1);
    vis_ElemDatSetObject(ed, 2070, GridFunOf(m));
    const double y[3] = {0, 1, 0};
    vis_ElemDatSetDatadv(ed, 1, 0, y);
    vis_ElemDatSetDatadv(ed, 2, 0, y);
    vis_ModelSetHashTable(m, 2540, Table({{28, ed}}));
    vis_EProp* mass = EProp(13);
    vis_EPropSetValued(mass, 51, 2.5);
    vis_EProp* bar = EProp(4);
    vis_EPropSetValuei(bar, 0, 1);
    vis_EProp* beam = EProp(4);
    vis_EPropSetValuei(beam, 0, 1);
    vis_ModelSetHashTable(m, 2300, Table({{5, bar}, {6, beam}, {9, mass}}));
    Deck d;
    const std::string deck = d.Write(m);
    const std::vector<std::string> cards = Section(deck, "Elements");
    ASSERT_EQ(cards.size(), 6u) << deck;
    EXPECT_EQ(cards[0], "CBAR           1       5       1       2     0.      1.      0. ");
    EXPECT_EQ(cards[1], "CBEAM          2       6       1       2     0.      1.      0. ");
    EXPECT_EQ(cards[2], "CROD           3       7       1       2");
    EXPECT_EQ(cards[3], "CBUSH          4       8       3                                       0");
    EXPECT_EQ(cards[4], "RBAR           5       1       2  123456");
    // a mass without inertia is one line
    EXPECT_EQ(cards[5], "CONM2          6       3       0    2.5      0.      0.      0. ");
    // the bar's property is a PBAR, the beam's a PBEAM
    EXPECT_EQ(Count(deck, "PBAR "), 1);
    EXPECT_EQ(Count(deck, "PBEAM "), 1);
    Free(m);
}

TEST(NASFwt, InterfaceSurfacesOfSolidFaces)
{
    struct Row
    {
        int shape, maxi, nodes;
        const char* type;
    };
    const Row rows[] = {
        {4, 2, 4, "AREA3"},
        {7, 2, 8, "AREA4"},
        {4, 3, 10, "AREA6"},
        {7, 3, 20, "AREA8"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.type);
        std::vector<int> ix;
        for (int i = 1; i <= r.nodes; i++)
            ix.push_back(i);
        // A solid element with feature 14 stands for the surface patch on one of its faces. The
        // card type follows from the face: a 4-node tetrahedron has faces of three nodes and gives
        // AREA3, a 20-node hexahedron has faces of eight and gives AREA8.
        vis_Connect* c = Mesh(Grid(r.nodes), {{r.shape, r.maxi, 0, ix, 14, 4}});
        vis_ConnectSetElemAssoc(c, 12, 1, 37);
        vis_Model* m = ModelOf(c);
        vis_ModelSetHashTable(m, 2300, Table({{4, EProp(14)}}));
        const std::vector<std::string> cards = ElementCards(m);
        ASSERT_GE(cards.size(), 3u);
        char head[80];
        snprintf(head, sizeof head, "CHBDYG         1        %8s", r.type);
        // The digit that ends the type name is the number of face nodes. For AREA8 the line is 8 +
        // 8 * 8 = 72 characters long, so the nodes fit on a single line.
        EXPECT_EQ(cards[0], head);
        // one field per face node after the blank first field
        EXPECT_EQ(cards[1].size(), 8u + 8u * (size_t)atoi(r.type + 4));
        EXPECT_EQ(cards[2].compare(0, 24, "CONV           1       4"), 0);
        Free(m);
    }
}

// Temperatures, load type 4, on nodes 1 to loaded: the first firstRun nodes get a, the others b.
// With 150, 100, 20 and 35, nodes 1 to 100 have 20 and nodes 101 to 150 have 35. The setter takes
// an array of three, with the temperature in front.
vis_LCase* TempCase(int nodes, int loaded, int firstRun, double a, double b)
{
    vis_LCase* lc = vis_LCaseBegin();
    for (int i = 1; i <= loaded; i++)
    {
        double t[3] = {i <= firstRun ? a : b, 0, 0};
        vis_LCaseSetConcdv(lc, i, 4, t);
    }
    (void)nodes;
    return lc;
}

TEST(NASFwt, DefaultTemperatureOfALoadCase)
{
    struct Row
    {
        int loaded, firstRun;
        double a, b;
        const char* tempd; // "" for none
        int temps;
    };
    // In a mesh of 150 nodes, 100 at 20 degrees make 20 the default and leave 50 TEMP cards. With
    // 60 loaded nodes the other 90 lead to a default of 0. With 100 loaded and 50 bare no default
    // is written: one of 20 would also heat the nodes that have no temperature.
    const Row rows[] = {
        {150, 100, 20.0, 35.0, "TEMPD          1    20. ", 50},
        {60, 60, 20.0, 20.0, "TEMPD          1     0. ", 60},
        {100, 100, 20.0, 20.0, "", 100},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.loaded);
        vis_Model* m = ModelOf(Mesh(Grid(150), {}));
        vis_ModelSetHashTable(m, 2320, Table({{1, TempCase(150, r.loaded, r.firstRun, r.a, r.b)}}));
        Deck d;
        const std::vector<std::string> loads = Section(d.Write(m), "Loads");
        int tempd = 0, temp = 0;
        for (const std::string& l : loads)
        {
            if (l.compare(0, 5, "TEMPD") == 0)
            {
                EXPECT_EQ(l, r.tempd);
                tempd++;
            }
            // The blank in the pattern keeps TEMPD lines out of the count of single node cards.
            temp += l.compare(0, 5, "TEMP ") == 0;
        }
        EXPECT_EQ(tempd, r.tempd[0] ? 1 : 0);
        EXPECT_EQ(temp, r.temps);
        Free(m);
    }
}

TEST(NASFwt, ForcesSkipZeroVectorsAndNodesOfNoKind)
{
    vis_Connect* c = Mesh(Grid(3), {});
    vis_ConnectSetNodeAssoc(c, 0, 3, 0);
    vis_Model* m = ModelOf(c);
    vis_LCase* lc = vis_LCaseBegin();
    // The force is written as a magnitude and a unit vector: (0, 0, -10) becomes 10. with (0, 0,
    // -1). The zero vector on node 2 has no direction to write, and node 3 is of kind 0, so one
    // card remains out of three loads.
    const double f1[3] = {0, 0, -10}, f0[3] = {0, 0, 0};
    vis_LCaseSetConcdv(lc, 1, 1, f1);
    vis_LCaseSetConcdv(lc, 2, 1, f0);
    vis_LCaseSetConcdv(lc, 3, 1, f1);
    vis_ModelSetHashTable(m, 2320, Table({{4, lc}}));
    Deck d;
    const std::vector<std::string> loads = Section(d.Write(m), "Loads");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "FORCE          4       1       0    10.      0.      0.     -1. ");
    Free(m);
}

// Ids the loads section adds lie above every id of the model: the
// rotation centre grid, the scalar points and surface elements of
// convections, and their PCONV and MAT4 ids, also when the model's own
// materials are numbered above its properties.
TEST(NASFwt, AddedIdsStayAboveTheModelIds)
{
    vis_Connect* c = Mesh(Grid(8), {{7, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 1}}, {}, {40});
    vis_Model* m = ModelOf(c);
    vis_ModelSetHashTable(m, 2300, Table({{1, EProp(1)}}));
    vis_MProp* mat = vis_MPropBegin();
    vis_MPropDef(mat, 0);
    vis_MPropSetValued(mat, 19, 45.0);
    // Material 7 carries no values; it is there for its id, which lifts the first free material
    // number to 8, well above the first free property number 2.
    vis_ModelSetHashTable(m, 2310, Table({{3, mat}, {7, vis_MPropBegin()}}));
    vis_LCase* lc = vis_LCaseBegin();
    vis_LCaseSetObject(lc, 2070, GridFunOf(m));
    // Two numbers for each of the four corners of a hexahedron face. The same array is used for
    // faces 1 and 2, which makes two convections and thus two of each added card.
    const double conv[8] = {300, 25, 300, 25, 300, 25, 300, 25};
    vis_LCaseSetDistdv(lc, 3, 1, 1, 6, conv);
    vis_LCaseSetDistdv(lc, 3, 1, 2, 6, conv);
    // The centre (5, 5, 5) is not a node of the mesh, so a grid point has to be added for it. The
    // angular velocity of 2 pi is converted from radians to revolutions and appears as 1. on the
    // RFORCE card.
    const double g[3] = {0, 0, 0}, centre[3] = {5, 5, 5}, w[3] = {0, 0, 6.283185307179586},
                 a[3] = {0, 0, 0};
    vis_LCaseSetAcceldv(lc, g, centre, w, a);
    vis_ModelSetHashTable(m, 2320, Table({{1, lc}}));
    Deck d;
    const std::string deck = d.Write(m);
    const std::vector<std::string> loads = Section(deck, "Loads");
    std::vector<int> grids, spoints, chbdye, pconv, mat4;
    for (const std::string& l : loads)
    {
        // The id stands in the second field of eight columns, characters 8 to 15. The cards picked
        // out below have that layout; for PCONV the material id is read from the next field.
        const int id = atoi(l.substr(8, 8).c_str());
        if (l.compare(0, 5, "GRID ") == 0)
            grids.push_back(id);
        else if (l.compare(0, 6, "SPOINT") == 0)
            spoints.push_back(id);
        else if (l.compare(0, 6, "CHBDYE") == 0)
            chbdye.push_back(id);
        else if (l.compare(0, 5, "PCONV") == 0)
            pconv.push_back(id), mat4.push_back(atoi(l.substr(16, 8).c_str()));
    }
    ASSERT_EQ(grids.size(), 1u) << deck;
    ASSERT_EQ(spoints.size(), 2u);
    EXPECT_EQ(grids[0], 9);
    EXPECT_EQ(spoints, (std::vector<int>{10, 11}));
    EXPECT_EQ(chbdye, (std::vector<int>{41, 42}));
    EXPECT_EQ(pconv, (std::vector<int>{2, 3}));
    // above the model's materials 3 and 7: the MAT1/MAT4 of material 3
    // keeps its id to itself
    EXPECT_EQ(mat4, (std::vector<int>{8, 9}));
    // The two field widths tell the cards apart: the MAT4 cards added for the convections have
    // narrow fields, and the one for the model's own material 3 is the wide MAT4*.
    EXPECT_EQ(Count(deck, "MAT4    "), 2);
    EXPECT_EQ(Count(deck, "MAT4*                  3"), 1);
    EXPECT_NE(deck.find("RFORCE         1       9             1.      0.      0.      1. "),
              std::string::npos);
    Free(m);
}

TEST(NASFwt, ConstraintsOfARestraintCase)
{
    vis_Model* m = ModelOf(Mesh(Grid(2), {}));
    vis_RCase* rc = vis_RCaseBegin();
    const double v5[1] = {0.5};
    // Arguments are node, degree of freedom and kind: kind 1 fixes it and needs no value, kind 2
    // imposes the value passed.
    vis_RCaseSetSPCdv(rc, 1, 1, 1, NULL, 0);
    vis_RCaseSetSPCdv(rc, 1, 2, 2, v5, 0);
    vis_RCaseSetSPCdv(rc, 1, 3, 2, v5, 0);
    vis_RCaseSetSPCdv(rc, 2, 1, 1, NULL, 0);
    vis_RCaseSetSPCdv(rc, 2, 2, 1, NULL, 0);
    vis_ModelSetHashTable(m, 2330, Table({{3, rc}}));
    Deck d;
    const std::vector<std::string> spc = Section(d.Write(m), "Restraints");
    ASSERT_EQ(spc.size(), 3u);
    // Degrees of freedom of a node with the same treatment are joined into one number: 2 and 3 of
    // node 1, both at 0.5, become 23. The field order differs between the cards: SPC1 has the
    // components before the node, SPC after it.
    EXPECT_EQ(spc[0], "SPC1           3       1       1");
    EXPECT_EQ(spc[1], "SPC            3       1     23      .5 ");
    EXPECT_EQ(spc[2], "SPC1           3      12       2");
    Free(m);
}

// As ElementCards, but for a section named by the caller, since properties and materials have
// sections of their own.
std::vector<std::string> PropertyCards(vis_Model* m, const char* section)
{
    Deck d;
    return Section(d.Write(m), section);
}

TEST(NASFwt, ShellSolidAndCompositeProperties)
{
    vis_Connect* c = Mesh(Grid(4), {{3, 2, 0, {1, 2, 3, 4}, 2, 1}});
    vis_Model* m = ModelOf(c);
    vis_EProp* shell = EProp(2);
    vis_EPropSetValuei(shell, 0, 1);
    vis_EProp* solid = EProp(1);
    vis_EPropSetValuei(solid, 0, 4);
    vis_EPropSetValuei(solid, 5, -3);
    vis_EProp* comp = EProp(2);
    vis_EPropSetValuei(comp, 89, 2);
    vis_EPropSetValuei(comp, 96, 3);
    const int mids[3] = {5, 6, 7};
    const double t[3] = {0.5, 0.25, 0.5}, th[3] = {0, 45, 90};
    vis_EPropSetValueiv(comp, 99, mids);
    vis_EPropSetValuedv(comp, 97, t);
    vis_EPropSetValuedv(comp, 98, th);
    // Declared as layered but without a number of plies. It is the reason five lines are expected
    // from four properties: one for the shell, one for the solid, three for the PCOMP and none for
    // this one.
    vis_EProp* empty = EProp(2);
    vis_EPropSetValuei(empty, 89, 2);
    vis_ModelSetHashTable(m, 2300, Table({{1, shell}, {2, solid}, {3, comp}, {4, empty}}));
    const std::vector<std::string> cards = PropertyCards(m, "Element properties");
    ASSERT_EQ(cards.size(), 5u);
    // without a thickness T is the text of 0 and TS/T the default ratio
    EXPECT_NE(std::find(cards.begin(), cards.end(),
                        "PSHELL         1       1      0.       1     1.        1.8333333     0. "),
              cards.end());
    // a negative material system reads as -1
    EXPECT_NE(std::find(cards.begin(), cards.end(), "PSOLID         2       4      -1"),
              cards.end());
    // three plies: two lines, the second with one ply; no layers, no card
    auto at = std::find(cards.begin(), cards.end(),
                        "PCOMP          3" + std::string(40, ' ') + "     0. ");
    ASSERT_NE(at, cards.end());
    // Makes sure two more lines follow the PCOMP line before at + 1 and at + 2 are read.
    ASSERT_GE(cards.end() - at, 3);
    EXPECT_EQ(*(at + 1),
              "               5     .5      0.  YES           6    .25     45.  YES    ");
    EXPECT_EQ(*(at + 2), "               7     .5     90.  YES    ");
    Free(m);
}

TEST(NASFwt, SolidPropertyOfAPlaneStressModelIsAShell)
{
    vis_Connect* c = Mesh(Grid(4), {{3, 2, 0, {1, 2, 3, 4}, 1, 1}});
    // Value 2 of association 25 is plane stress. It belongs to the element, so the writer has to
    // go from the property to the elements that use it to choose PSHELL over PSOLID.
    vis_ConnectSetElemAssoc(c, 25, 1, 2);
    vis_Model* m = ModelOf(c);
    vis_EProp* solid = EProp(1);
    vis_EPropSetValuei(solid, 0, 4);
    vis_ModelSetHashTable(m, 2300, Table({{1, solid}}));
    const std::vector<std::string> cards = PropertyCards(m, "Element properties");
    ASSERT_EQ(cards.size(), 1u);
    // Not one number but two fields: material 4 ends column 24, and the thickness 1.000000 fills
    // the eight columns after it.
    EXPECT_EQ(cards[0], "PSHELL         1       41.000000");
    Free(m);
}

TEST(NASFwt, BarPropertiesBySectionAndRotation)
{
    struct Row
    {
        int section;
        double rotation;
        std::vector<std::string> cards;
    };
    // Section 5 is a round rod and goes out as PBARL with its radius 0.25. Turned by 90 degrees it
    // gets no card. Without a section shape the plain PBAR is written from the area, 2, and the
    // remaining values are zeros.
    const Row rows[] = {
        {5, 0.0, {"PBARL          1       3             ROD", "            .25 "}},
        {5, 90.0, {}},
        {0, 0.0, {"PBAR           1       3     2.      0.      0.      0.      0. "}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.section * 1000 + r.rotation);
        vis_Connect* c = Mesh({{0, 0, 0}, {1, 0, 0}}, {{1, 2, 0, {1, 2}, 4, 1}});
        SourceCard(c, 1, "CBAR");
        vis_ConnectSetElemAssoc(c, 4, 1, -4);
        vis_Model* m = ModelOf(c);
        vis_EProp* bar = EProp(4);
        vis_EPropSetValuei(bar, 0, 3);
        vis_EPropSetValuei(bar, 81, r.section);
        vis_EPropSetValued(bar, 104, r.rotation);
        // The setter takes a bare pointer, so the array is made far longer than the one dimension
        // a rod uses and padded with zeros.
        std::vector<double> dims(40, 0.0);
        dims[0] = 0.25;
        const double area[2] = {2.0, 2.0};
        vis_EPropSetValuedv(bar, 82, dims.data());
        vis_EPropSetValuedv(bar, 14, area);
        vis_ModelSetHashTable(m, 2300, Table({{1, bar}}));
        EXPECT_EQ(PropertyCards(m, "Element properties"), r.cards);
        Free(m);
    }
}

// Material of a type, 0 isotropic, 2 orthotropic, 3 given by matrices, with its values by key. An
// array must be as long as its key asks for, since just the pointer is passed on; a single number
// is given as an array of one.
vis_MProp* Material(int type, std::initializer_list<std::pair<int, std::vector<double>>> values)
{
    vis_MProp* mp = vis_MPropBegin();
    vis_MPropDef(mp, type);
    for (auto& v : values)
        vis_MPropSetValuedv(mp, v.first, v.second.data());
    return mp;
}

TEST(NASFwt, MaterialCardsByTypeAndUse)
{
    vis_Connect* c = Mesh(Grid(4), {{3, 2, 0, {1, 2, 3, 4}, 1, 1}});
    vis_Model* m = ModelOf(c);
    vis_EProp* solid = EProp(1);
    // The solid refers to material 2, the orthotropic one. MAT8 is a card for shells, so this use
    // yields none; BeamSectionAndOrthotropicShellCards has a shell with such a material and gets
    // it.
    vis_EPropSetValuei(solid, 0, 2);
    vis_ModelSetHashTable(m, 2300, Table({{1, solid}}));
    // Independent terms of symmetric matrices: 21 for a 6 by 6 matrix, 6 for a 3 by 3 one.
    std::vector<double> d(21, 1.0), k(6, 2.0);
    vis_ModelSetHashTable(
        m, 2310,
        Table({{1, Material(0, {{1, {2.0e11}}, {2, {0.3}}, {0, {7800.0}}, {19, {45.0}}})},
               {2, Material(2, {{7, {1, 2, 3}}, {8, {0.1, 0.2, 0.3}}})},
               {3, Material(3, {{11, d}, {26, k}})},
               {4, Material(3, {{26, k}})}}));
    Deck dk;
    const std::string deck = dk.Write(m);
    const std::vector<std::string> cards = Section(deck, "Material properties");
    // isotropic: MAT1 and MAT4 under one id; orthotropic used by a solid
    // only: nothing; both matrices and no property using them: nothing;
    // the K matrix alone: MAT5
    EXPECT_EQ(Count(deck, "MAT1*                  1"), 1);
    EXPECT_EQ(Count(deck, "MAT4*                  1             45."), 1);
    EXPECT_EQ(Count(deck, "MAT8*"), 0);
    EXPECT_EQ(Count(deck, "MAT9*"), 0);
    EXPECT_EQ(Count(deck, "MAT2*"), 0);
    EXPECT_EQ(Count(deck, "MAT5*"), 1);
    EXPECT_EQ(Count(deck, "MAT5*                  4  2.00000000E+00"), 1);
    EXPECT_EQ(cards.size(), 3u + 3u);
    Free(m);
}

TEST(NASFwt, ShellThicknessesAndMaterialSystems)
{
    struct Row
    {
        const char* what;
        std::vector<double> node; // thickness at the element's nodes
        int mcid;                 // -1: no material system
        std::vector<std::string> cards;
    };
    // A difference of 1e-7 on a thickness of 0.5 counts as equal, and the property's value serves
    // the element. One corner at 0.6 is enough to bring out a second line, which then lists the
    // thickness at all three corners, not just the differing one.
    const Row rows[] = {
        {"equal to the property",
         {0.5, 0.5 + 1e-7, 0.5},
         -1,
         {"CTRIA3         1       1       1       2       3        "}},
        {"one corner differs",
         {0.5, 0.5, 0.6},
         -1,
         {"CTRIA3         1       1       1       2       3        ",
          "                             .5      .5      .6 "}},
        {"material system", {}, 12, {"CTRIA3         1       1       1       2       3      12"}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        vis_Connect* c = Mesh(Grid(3), {{2, 2, 0, {1, 2, 3}, 2, 1}});
        if (r.mcid >= 0)
        {
            // The two associations go together: 14 says what kind of material direction the
            // element has, and 13 carries the id, 12 in the last row, which ends the card.
            vis_ConnectSetElemAssoc(c, 14, 1, 1);
            vis_ConnectSetElemAssoc(c, 13, 1, r.mcid);
        }
        vis_Model* m = ModelOf(c);
        vis_EProp* shell = EProp(2);
        const double t[4] = {0.5, 0.5, 0.5, 0.5};
        vis_EPropSetValuedv(shell, 7, t);
        vis_ModelSetHashTable(m, 2300, Table({{1, shell}}));
        if (!r.node.empty())
        {
            vis_ElemDat* ed = vis_ElemDatBegin();
            vis_ElemDatDef(ed, 1, 4, 1, 0);
            vis_ElemDatSetObject(ed, 2070, GridFunOf(m));
            vis_ElemDatSetDatadv(ed, 1, 0, r.node.data());
            // Key 2 of table 2540 holds thicknesses at element nodes. Other tests use 28 for
            // orientation vectors and 37 for end offsets in the same table.
            vis_ModelSetHashTable(m, 2540, Table({{2, ed}}));
        }
        EXPECT_EQ(ElementCards(m), r.cards);
        Free(m);
    }
}

TEST(NASFwt, RigidElementsOfOneNode)
{
    vis_Connect* c = Mesh(Grid(2), {{0, 0, 0, {1}, 10, 0}, {0, 0, 0, {2}, 10, 0}});
    // With the value 1 in association 12 the second rigid element goes out as RBE3; the first,
    // without it, as RBE2.
    vis_ConnectSetElemAssoc(c, 12, 2, 1);
    vis_Model* m = ModelOf(c);
    // without a property a lone node is its own dependent set, all six
    // degrees of freedom
    EXPECT_EQ(ElementCards(m),
              (std::vector<std::string>{"RBE2           1       1  123456",
                                        "RBE3           2               2  123456"}));
    Free(m);
}

TEST(NASFwt, SystemsEquationsAndInitialValues)
{
    vis_Model* m = ModelOf(Mesh(Grid(3), {}));
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 1);
    // The triad is stored by rows: x is (0, 1, 0), y is (-1, 0, 0), z is (0, 0, 1). CORD2R wants
    // three points instead: the origin (1, 2, 3), a point on the z axis (1, 2, 4) and the origin
    // plus x, (1, 3, 3).
    const double o[3] = {1, 2, 3}, t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(cs, o, t);
    vis_ModelSetHashTable(m, 2100, Table({{5, cs}}));
    vis_MCase* mc = vis_MCaseBegin();
    // Tag 7 is the temperature. A temperature has one component, so the second term of the MPC is
    // written with component 1, while tags 1 and 3 go through unchanged.
    const int ix[3] = {1, 2, 3}, ig[3] = {1, 7, 3};
    const double cf[3] = {1.0, -0.5, 2.0};
    vis_MCaseSetMPCdv(mc, 1, 3, ix, ig, cf, 0.0);
    vis_ModelSetHashTable(m, 2550, Table({{9, mc}}));
    vis_ICase* ic = vis_ICaseBegin();
    // The same tags split the initial values over two cards: 7 becomes TEMP with 20, and 3 becomes
    // TIC with a displacement of 0.25 and a velocity of zero.
    const int tags[2] = {3, 7};
    const double vals[2] = {0.25, 20.0};
    vis_ICaseSetSPVdv(ic, 2, 1, 2, tags, vals);
    vis_ModelSetHashTable(m, 2340, Table({{4, ic}}));
    Deck d;
    const std::string deck = d.Write(m);
    EXPECT_EQ(Section(deck, "Coordinate systems"),
              (std::vector<std::string>{
                  "CORD2R*                5               0             1.              2. ",
                  "*                    3.              1.              2.              4. ",
                  "*                    1.              3.              3. "}));
    EXPECT_EQ(Section(deck, "Multipoint constraints"),
              (std::vector<std::string>{
                  "MPC*                   9               1               1  1.00000000E+00",
                  "*                      2               1 -5.00000000E-01                ",
                  "*                                      3               3  2.00000000E+00"}));
    EXPECT_EQ(Section(deck, "Initial conditions"),
              (std::vector<std::string>{"TEMP           4       2    20. ",
                                        "TIC            4       2       3    .25      0. "}));
    Free(m);
}

TEST(NASFwt, PressuresOnShellsAndSolids)
{
    vis_Connect* c = Mesh(
        Grid(12), {{3, 2, 0, {1, 2, 5, 4}, 2, 1}, {7, 2, 0, {1, 2, 5, 4, 10, 11, 12, 12}, 1, 1}});
    vis_Model* m = ModelOf(c);
    vis_LCase* lc = vis_LCaseBegin();
    vis_LCaseSetObject(lc, 2070, GridFunOf(m));
    // The equal values on the shell can be put into a single number, the differing ones on the
    // solid cannot. Face 1 of the hexahedron has the nodes 1, 2, 5, 4, so the corner opposite G1 =
    // 1 is node 5.
    const double p4[4] = {3, 3, 3, 3}, q4[4] = {1, 2, 3, 4};
    vis_LCaseSetDistdv(lc, 3, 1, 1, 2, p4);
    vis_LCaseSetDistdv(lc, 3, 2, 1, 2, q4);
    vis_ModelSetHashTable(m, 2320, Table({{6, lc}}));
    Deck d;
    const std::vector<std::string> loads = Section(d.Write(m), "Loads");
    ASSERT_EQ(loads.size(), 2u);
    // a uniform pressure on a linear shell: PLOAD2 of the negated value
    EXPECT_EQ(loads[0], "PLOAD2         6    -3.        1");
    // on a solid face: the corner values, G1 and the opposite corner
    EXPECT_EQ(loads[1], "PLOAD4         6       2     1.      2.      3.      4.        1       5");
    Free(m);
}

TEST(NASFwt, MomentsGravityScalarAndHeatLoads)
{
    vis_Connect* c = Mesh(Grid(4), {{3, 2, 0, {1, 2, 3, 4}, 2, 1}}, {}, {5});
    vis_Model* m = ModelOf(c);
    vis_LCase* lc = vis_LCaseBegin();
    vis_LCaseSetObject(lc, 2070, GridFunOf(m));
    // Moments are split as forces are: (0, 4, 0) gives 4. and (0, 1, 0). A scalar load uses the
    // first of its three numbers, 2.5.
    const double mo[3] = {0, 4, 0}, sl[3] = {2.5, 0, 0};
    vis_LCaseSetConcdv(lc, 2, 2, mo);
    vis_LCaseSetConcdv(lc, 3, 3, sl);
    const double g[3] = {0, 0, -9.81}, z[3] = {0, 0, 0};
    // Gravity goes out unsplit, as the scale 1. and the vector (0, 0, -9.81). Rotation centre,
    // velocity and acceleration are zero, so there is no RFORCE card and no added grid point.
    vis_LCaseSetAcceldv(lc, g, z, z, z);
    const double q[4] = {100, 100, 100, 100}, flux[4] = {7, 7, 7, 7};
    vis_LCaseSetElemdv(lc, 1, 2, q);
    // A flux needs a surface element to act on. The mesh ends at element id 5, so CHBDYE gets 6,
    // and QBDY1 refers to that number.
    vis_LCaseSetDistdv(lc, 3, 1, 1, 5, flux);
    vis_ModelSetHashTable(m, 2320, Table({{2, lc}}));
    Deck d;
    EXPECT_EQ(Section(d.Write(m), "Loads"),
              (std::vector<std::string>{
                  "MOMENT         2       2       0     4.      0.      1.      0. ",
                  "GRAV           2       0     1.      0.      0.   -9.81 ",
                  "SLOAD*                 2               3  2.50000000E+00",
                  "QVOL*                  2  1.00000000E+02               0               5",
                  "CHBDYE         6       5       1", "QBDY1          2      7.       6"}));
    Free(m);
}

TEST(NASFwt, SpringsGapsAndTheirProperties)
{
    vis_Connect* c =
        Mesh({{0, 0, 0}, {2, 0, 0}},
             {{1, 2, 0, {1, 2}, 9, 1}, {1, 2, 0, {1, 2}, 7, 2}, {1, 2, 0, {1, 2}, 9, 3}});
    vis_ConnectSetElemAssoc(c, 12, 3, 3);
    vis_ConnectSetElemAssoc(c, 4, 2, 8);
    vis_ConnectSetElemAssoc(c, 4, 3, 8);
    vis_Model* m = ModelOf(c);
    vis_ElemDat* off = vis_ElemDatBegin();
    vis_ElemDatDef(off, 3, 4, 0, 9);
    vis_ElemDatSetObject(off, 2070, GridFunOf(m));
    // Three offset components for end A, then three for end B. The nodes are 2 apart and the
    // offsets add up to 1, so the bush is not described by a position along its length and the
    // card carries end A's offset.
    const double o[6] = {0.5, 0, 0, 0.5, 0, 0};
    vis_ElemDatSetDatadv(off, 3, 0, o);
    vis_ModelSetHashTable(m, 2540, Table({{37, off}}));
    vis_EProp* spring = EProp(9);
    // Keys 49 and 50 are the degrees of freedom at the two ends. On the CELAS1 card they follow
    // their nodes: node 1 with 1, node 2 with 2.
    vis_EPropSetValuei(spring, 49, 1);
    vis_EPropSetValuei(spring, 50, 2);
    vis_EPropSetValued(spring, 47, 1000.0);
    vis_EProp* bush = EProp(9);
    const double k[3] = {1, 2, 3};
    vis_EPropSetValuedv(bush, 74, k);
    vis_ModelSetHashTable(m, 2300, Table({{1, spring}, {2, EProp(7)}, {3, bush}}));
    Deck d;
    const std::string deck = d.Write(m);
    EXPECT_EQ(Section(deck, "Elements"),
              (std::vector<std::string>{
                  "CELAS1         1       1       1       1       2       2",
                  "CGAP           2       2       1       2  0.0000  0.0000  0.0000       8",
                  "CBUSH          3       3       1       2                               8",
                  // end offsets that do not add up to the length: OCID 0 and end A's
                  "                       0     .5      0.      0. "}));
    const std::vector<std::string> props = Section(deck, "Element properties");
    EXPECT_NE(std::find(props.begin(), props.end(), "PELAS          1  1000.      0.      0. "),
              props.end());
    EXPECT_NE(std::find(props.begin(), props.end(),
                        "PBUSH          3   K         1.      2.      3.      0.      0.      0. "),
              props.end());
    EXPECT_NE(std::find(props.begin(), props.end(),
                        "PGAP           2     0.      0.      0.      0.      0.      0.      0. "),
              props.end());
    Free(m);
}

TEST(NASFwt, BeamSectionAndOrthotropicShellCards)
{
    vis_Connect* c = Mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                          {{1, 2, 0, {1, 2}, 4, 1}, {3, 2, 0, {1, 2, 3, 4}, 2, 2}});
    vis_ConnectSetElemAssoc(c, 4, 1, -4);
    vis_Model* m = ModelOf(c);
    vis_EProp* beam = EProp(4);
    vis_EPropSetValuei(beam, 0, 3);
    // Each array has a value for end A and one for end B. PBEAM wants the inertia about z before
    // the one about y, so 5 comes before 4. The neutral axis offsets change sign and are grouped
    // by end: -0.1, -0.3 for A, then -0.2, -0.4 for B.
    const double a[2] = {2, 3}, iy[2] = {4, 4}, iz[2] = {5, 5}, ny[2] = {0.1, 0.2},
                 nz[2] = {0.3, 0.4};
    vis_EPropSetValuedv(beam, 14, a);
    vis_EPropSetValuedv(beam, 15, iy);
    vis_EPropSetValuedv(beam, 16, iz);
    vis_EPropSetValuedv(beam, 21, ny);
    vis_EPropSetValuedv(beam, 22, nz);
    vis_EPropSetValued(beam, 19, 0.5);
    vis_EProp* shell = EProp(2);
    vis_EPropSetValuei(shell, 0, 2);
    vis_EPropSetValued(shell, 7, 0.01);
    vis_ModelSetHashTable(m, 2300, Table({{1, beam}, {2, shell}}));
    // Key 9 holds three shear moduli, 4, 5, 6. On the MAT8 card the third comes before the second,
    // so its second line starts 4, 6, 5.
    vis_ModelSetHashTable(
        m, 2310, Table({{2, Material(2, {{7, {1, 2, 3}}, {8, {0.1, 0.2, 0.3}}, {9, {4, 5, 6}}})}}));
    Deck d;
    const std::string deck = d.Write(m);
    // A blank first field and eight zeros: the line that follows the section values of each beam
    // end.
    const std::string zeros8 = std::string(8, ' ') + []
    {
        std::string z;
        for (int k = 0; k < 8; k++)
            z += "     0. ";
        return z;
    }();
    // the properties come in the table's order: the beam's six lines as a run
    const std::vector<std::string> all = Section(deck, "Element properties");
    // Six lines of PBEAM and one PSHELL. Which comes first depends on the table, hence the search
    // for the PBEAM line and the check that six lines are left from there.
    ASSERT_EQ(all.size(), 7u);
    auto at = std::find_if(all.begin(), all.end(),
                           [](const std::string& l) { return l.compare(0, 5, "PBEAM") == 0; });
    ASSERT_GE(all.end() - at, 6);
    const std::vector<std::string> props(at, at + 6);
    EXPECT_EQ(props[0], "PBEAM          1       3     2.      5.      4.      0.      0.      0. ");
    EXPECT_EQ(props[1], zeros8);
    EXPECT_EQ(props[2], "            YES     1.0      3.      5.      4.      0.      0.      0. ");
    EXPECT_EQ(props[3], zeros8);
    EXPECT_EQ(props[4], "             .5      0. " + std::string(32, ' ') + "     0.      0. ");
    EXPECT_EQ(props[5], std::string(40, ' ') + "    -.1     -.3     -.2     -.4 ");
    EXPECT_EQ(Count(deck, "PSHELL         2       2     .01       2"), 1);
    EXPECT_EQ(Section(deck, "Material properties"),
              (std::vector<std::string>{
                  "MAT8*                  2  1.00000000E+00  2.00000000E+00  1.00000000E-01",
                  "*         4.00000000E+00  6.00000000E+00  5.00000000E+00  0.00000000E+00",
                  "*         0.00000000E+00  0.00000000E+00  0.00000000E+00                "}));
    Free(m);
}

// ---- node results ----

struct StateOf
{
    vis_State* s = vis_StateBegin();
    vis_RProp* rp = vis_RPropBegin();
    // An empty entry in v leaves that node without data, and the writer then makes no card for it.
    // Type 0 is a scalar, 1 a vector, 2 a tensor, so the entries need 1, 3 or 6 numbers. A null
    // name leaves the label to be made from type and qualifiers.
    StateOf(vis_Connect* c, int type, const std::vector<std::vector<double>>& v, vis_GridFun* gf,
            const char* name = "load 1")
    {
        vis_StateDef(s, (int)v.size(), 1, 0, type);
        for (size_t i = 0; i < v.size(); i++)
            if (!v[i].empty())
                vis_StateSetDatadv(s, (int)i + 1, v[i].data());
        vis_StateSetObject(s, 2070, gf);
        vis_RPropDef(rp, 1, 0);
        if (name)
            vis_RPropSetValuec(rp, 9, name);
        (void)c;
    }
    ~StateOf()
    {
        vis_StateEnd(s);
        vis_RPropEnd(rp);
    }
};

TEST(NASFwt, NodeResultsTwiceKeepOneEnddata)
{
    vis_Connect* c = Mesh(Grid(2), {}, {7, 8});
    vis_Model* m = ModelOf(c);
    Deck d;
    // The deck must be there first: results are added to an existing file, and a missing one is an
    // error, as NodeResultsFailures checks.
    d.Write(m);
    StateOf temp(c, 0, {{1.5}, {}}, GridFunOf(m));
    StateOf force(c, 1, {{1.5, 0, -0.25}, {1, 2, 3}}, GridFunOf(m));
    vis_NASFwt* w = vis_NASFwtBegin();
    vis_NASFwtWriteState(w, temp.rp, temp.s, d.path.c_str());
    // The second result through the same writer gets set id 2, after 1 for the temperatures, so
    // the two can be told apart in the deck.
    vis_NASFwtWriteState(w, force.rp, force.s, d.path.c_str());
    EXPECT_EQ(vis_NASFwtError(w), 0);
    vis_NASFwtEnd(w);
    const std::string deck = ReadFile(d.path);
    EXPECT_EQ(Count(deck, "ENDDATA"), 1);
    EXPECT_EQ(Lines(deck).back(), "ENDDATA");
    const std::vector<std::string> s1 = Section(deck, "Node scalar, load 1");
    ASSERT_EQ(s1.size(), 1u);
    EXPECT_EQ(s1[0], "TEMP*                  1               7            1.5 ");
    const std::vector<std::string> s2 = Section(deck, "Node vector, load 1");
    ASSERT_EQ(s2.size(), 4u);
    // Here the factor is 1 and the vector stays as it is. Forces of a load case, in contrast, are
    // split into magnitude and direction.
    EXPECT_EQ(s2[0], "FORCE*                 2               7               0        1.000000");
    EXPECT_EQ(s2[1], "*                   1.5              0.            -.25 ");
    Free(m);
}

// However the deck ends, the cards go in front of its closing ENDDATA, or
// after its last line when it has none.
TEST(NASFwt, NodeResultsFindTheClosingLine)
{
    struct Row
    {
        const char* deck;
        const char* result;
    };
    // The closing line is found without regard to case, with "\r\n", without a line end, and under
    // trailing blank lines. XENDDATA is an ordinary line: it stays, and the cards go after it.
    const Row rows[] = {
        {"GRID,7\nENDDATA\n", "GRID,7\n$          Node scalar, load 1\nTEMP*"},
        {"GRID,7\nENDDATA", "GRID,7\n$          Node scalar, load 1\nTEMP*"},
        {"GRID,7\nENDDATA\n\n   \n\n", "GRID,7\n$          Node scalar, load 1\nTEMP*"},
        {"ENDDATA", "$          Node scalar, load 1\nTEMP*"},
        {"GRID,7", "GRID,7\n$          Node scalar, load 1\nTEMP*"},
        {"", "$          Node scalar, load 1\nTEMP*"},
        {"XENDDATA\n", "XENDDATA\n$          Node scalar, load 1\nTEMP*"},
        {"GRID,7\nEndData\r\n", "GRID,7\n$          Node scalar, load 1\nTEMP*"},
    };
    vis_Connect* c = Mesh(Grid(1), {}, {7});
    vis_Model* m = ModelOf(c);
    StateOf temp(c, 0, {{2.0}}, GridFunOf(m));
    corvex_test::TempFolder tmp("nasfwtstate");
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.deck);
        const std::string path = tmp.Path("d.bdf");
        // The rows share one path; writing the row's deck truncates what the row before left
        // there.
        WriteFile(path, r.deck);
        vis_NASFwt* w = vis_NASFwtBegin();
        vis_NASFwtWriteState(w, temp.rp, temp.s, path.c_str());
        EXPECT_EQ(vis_NASFwtError(w), 0);
        vis_NASFwtEnd(w);
        const std::string out = ReadFile(path);
        EXPECT_EQ(out.compare(0, strlen(r.result), r.result), 0) << out;
        EXPECT_EQ(Count(out, "ENDDATA"), 1);
        // The last eight characters are the closing line with its line end, so the file ends the
        // same way even if the deck came without a final newline or with blank lines after it.
        EXPECT_EQ(out.substr(out.size() - 8), "ENDDATA\n");
    }
    Free(m);
}

// Without a name of its own the result is labelled from its type and
// qualifiers; another entity type or value count adds no cards.
TEST(NASFwt, NodeResultLabelsAndOtherStates)
{
    vis_Connect* c = Mesh(Grid(1), {}, {7});
    vis_Model* m = ModelOf(c);
    Deck d;
    d.Write(m);
    StateOf temp(c, 0, {{2.0}}, GridFunOf(m), nullptr);
    // Type 15 supplies the word Temperature and the qualifier comes in front of it, which gives
    // the label "top Temperature".
    vis_RPropSetType(temp.rp, 15);
    vis_RPropSetQual(temp.rp, 0, nullptr, "top");
    // A tensor has six values per node and no card to go on. The write leaves the deck alone and
    // sets no error, so the deck still has one result comment afterwards.
    StateOf tensor(c, 2, {{1, 2, 3, 4, 5, 6}}, GridFunOf(m));
    vis_NASFwt* w = vis_NASFwtBegin();
    vis_NASFwtWriteState(w, temp.rp, temp.s, d.path.c_str());
    vis_NASFwtWriteState(w, tensor.rp, tensor.s, d.path.c_str());
    EXPECT_EQ(vis_NASFwtError(w), 0);
    vis_NASFwtEnd(w);
    const std::string deck = ReadFile(d.path);
    EXPECT_EQ(
        Section(deck, "Node scalar, top Temperature"),
        (std::vector<std::string>{"TEMP*                  1               7             2. "}));
    EXPECT_EQ(Count(deck, "$          Node"), 1);
    EXPECT_EQ(Count(deck, "ENDDATA"), 1);
    Free(m);
}

// A vector state asked for a derived quantity hands out one value per node:
// the magnitude goes out as a scalar result, not as a force of its first
// component.
TEST(NASFwt, DerivedQuantityOfAVectorIsWrittenAsAScalar)
{
    vis_Connect* c = Mesh(Grid(1), {}, {7});
    vis_Model* m = ModelOf(c);
    Deck d;
    d.Write(m);
    StateOf v(c, SYS_VECTOR, {{3.0, 4.0, 0.0}}, GridFunOf(m), "speed");
    // Quantity 329 is the magnitude: for (3, 4, 0) the square root of 9 + 16, the 5 on the TEMP*
    // card. The state is still declared a vector, so the writer has to go by what is handed out
    // per node.
    vis_StateSetDerive(v.s, 329);
    ASSERT_EQ(vis_StateError(v.s), 0);
    vis_NASFwt* w = vis_NASFwtBegin();
    vis_NASFwtWriteState(w, v.rp, v.s, d.path.c_str());
    EXPECT_EQ(vis_NASFwtError(w), 0);
    vis_NASFwtEnd(w);
    const std::string deck = ReadFile(d.path);
    EXPECT_EQ(Section(deck, "Node scalar, speed"),
              (std::vector<std::string>{"TEMP*                  1               7             5. "}));
    EXPECT_EQ(Count(deck, "Node vector"), 0);
    Free(m);
}

TEST(NASFwt, NodeResultsFailures)
{
    ReportCapture rc;
    vis_Connect* c = Mesh(Grid(1), {});
    vis_Model* m = ModelOf(c);
    StateOf temp(c, 0, {{2.0}}, nullptr);
    corvex_test::TempFolder tmp("nasfwtfail");
    vis_NASFwt* w = vis_NASFwtBegin();
    const std::string missing = tmp.Path("none.bdf");
    // The state has no grid function either, yet the report names the path: the file is looked at
    // before the state.
    vis_NASFwtWriteState(w, temp.rp, temp.s, missing.c_str());
    EXPECT_EQ(vis_NASFwtError(w), SYS_ERROR_FILE);
    EXPECT_EQ(rc.reports().back().text, "path= " + missing);
    const std::string path = tmp.Path("d.bdf");
    WriteFile(path, "ENDDATA\n");
    vis_NASFwtWriteState(w, temp.rp, temp.s, path.c_str());
    EXPECT_EQ(vis_NASFwtError(w), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(rc.reports().back().text, "GridFun");
    // A failed write must leave the deck as it was, with its ENDDATA still in place.
    EXPECT_EQ(ReadFile(path), "ENDDATA\n");
    vis_NASFwtEnd(w);
    Free(m);
}

// ---- read back ----

// A deck of every common element read by meshio, an independent reader.
TEST(NASFwt, DeckReadBackByMeshio)
{
    std::vector<std::vector<double>> x;
    // Steps of different size along the axes and shifted origins make a mix-up of coordinates
    // visible. Point 5, i = 4, is (0.5, -0.75, 0.001), the line expected from points[4].
    for (int i = 0; i < 27; i++)
        x.push_back({0.5 * (i % 3), 0.25 * ((i / 3) % 3) - 1.0, 2.0 * (i / 9) + 1e-3});
    std::vector<int> ids;
    // Odd ids from 101 cannot be taken for indices. The tetrahedron on nodes 2, 3, 6, 12 must come
    // back as 103, 105, 111, 123.
    for (int i = 0; i < 27; i++)
        ids.push_back(101 + 2 * i);
    vis_Connect* c = Mesh(x,
                          {
                              {7, 2, 0, {1, 2, 5, 4, 10, 11, 14, 13}, 1, 1},
                              {4, 2, 0, {2, 3, 6, 12}, 1, 1},
                              {6, 2, 0, {4, 5, 7, 13, 14, 16}, 1, 1},
                              {5, 2, 0, {5, 6, 9, 8, 15}, 1, 1},
                              {3, 2, 0, {19, 20, 23, 22}, 2, 2},
                              {2, 2, 0, {20, 21, 24}, 2, 2},
                              {1, 2, 0, {25, 26}, 5, 3},
                          },
                          ids, {11, 12, 13, 14, 15, 16, 17});
    vis_Model* m = ModelOf(c);
    Deck d;
    d.Write(m);
    const std::string out =
        Python("import meshio\n"
               "m=meshio.read(\"" +
               d.path +
               "\", file_format=\"nastran\")\n"
               "print(len(m.points))\n"
               "print(\" \".join(\"%s:%d\" % (b.type, len(b.data)) for b in m.cells))\n"
               "print(\" \".join(\"%g\" % v for v in m.points[4]))\n"
               "print(\" \".join(str(v) for v in m.points_id[:4]))\n"
               "print(\" \".join(str(c[0]) for c in m.cells_id))\n"
               "print(\" \".join(str(v) for v in m.points_id[m.cells[1].data[0]]))\n");
    // the pyramid goes as a CHEXA with its apex repeated; the nodes of a
    // card on one line are compared (meshio takes a continuation line only
    // after an 80-column line)
    EXPECT_EQ(out, "27\n"
                   "hexahedron:1 tetra:1 wedge:1 hexahedron:1 quad:1 triangle:1 line:1\n"
                   "0.5 -0.75 0.001\n"
                   "101 103 105 107\n"
                   "11 12 13 14 15 16 17\n"
                   "103 105 111 123\n")
        << "meshio output";
    Free(m);
}

// The kit's own bulk data reader takes the deck back: the same nodes by
// id and coordinates, the same elements by id, shape and nodes.
TEST(NASFwt, DeckReadBackByTheKitReader)
{
    vis_Connect* c = Mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1.25}},
                          {{5, 2, 0, {1, 2, 3, 4, 5}, 1, 1}, {3, 2, 0, {1, 2, 3, 4}, 2, 2}},
                          {10, 20, 30, 40, 50}, {7, 9});
    vis_Model* m = ModelOf(c);
    vis_EProp* shell = EProp(2);
    vis_EPropSetValuei(shell, 0, 1);
    vis_EPropSetValued(shell, 7, 0.125);
    vis_EProp* solid = EProp(1);
    vis_EPropSetValuei(solid, 0, 1);
    vis_MProp* steel = vis_MPropBegin();
    vis_MPropDef(steel, 0);
    vis_MPropSetValued(steel, 1, 2.1e11);
    vis_MPropSetValued(steel, 2, 0.3);
    vis_ModelSetHashTable(m, 2300, Table({{1, solid}, {2, shell}}));
    vis_ModelSetHashTable(m, 2310, Table({{1, steel}}));
    Deck d;
    d.Write(m);
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    // The library is tied to the data function before the file is opened, because the open call
    // finds the reader for type 18 through it.
    vdm_NASFilDataFun(nas, df);
    vdm_DataFunOpen(df, 0, d.path.c_str(), 18);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int nn = 0, ne = 0;
    vdm_DataFunGetNumEntities(df, 1, &nn);
    vdm_DataFunGetNumEntities(df, 4, &ne);
    EXPECT_EQ(nn, 5);
    EXPECT_EQ(ne, 2);
    vis_Connect* r = nullptr;
    vdm_DataFunGetConnect(df, &r);
    ASSERT_NE(r, nullptr);
    for (int i = 1; i <= nn; i++)
    {
        int id = 0;
        vis_ConnectNodeAssoc(r, 10, 1, &i, &id);
        double xr[1][3], xw[1][3];
        vis_ConnectCoordsdv(r, 1, &i, xr);
        // The ids are ten times the index in the written mesh, so the reader may number the nodes
        // in another order and each is still compared with its own original.
        const int w = id / 10;
        // Asserted, not just expected, as the value is used as a node index into the written mesh
        // in the next call.
        ASSERT_GE(w, 1);
        ASSERT_LE(w, 5);
        vis_ConnectCoordsdv(c, 1, &w, xw);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(xr[0][k], xw[0][k], 1e-9) << "node " << id;
    }
    std::vector<int> eids;
    for (int e = 1; e <= ne; e++)
    {
        int id = 0, n = 0, ix[20];
        vis_ConnectElemAssoc(r, 10, 1, &e, &id);
        eids.push_back(id);
        vis_ConnectElemNode(r, e, &n, ix);
        // Element 7 went in as a pyramid of five nodes and returns as a hexahedron of eight,
        // because its card is a CHEXA. The deck does not tell the two apart.
        EXPECT_EQ(n, id == 7 ? 8 : 4);
        int pid = 0, shape = 0, mi = 0, mj = 0, mk = 0;
        vis_ConnectElemAssoc(r, 2, 1, &e, &pid);
        EXPECT_EQ(pid, id == 7 ? 1 : 2);
        vis_ConnectTopology(r, e, &shape, &mi, &mj, &mk);
        EXPECT_EQ(shape, id == 7 ? 7 : 3);
        // the pyramid's apex (node 50) fills the top face of its CHEXA
        std::vector<int> ids;
        for (int k = 0; k < n; k++)
        {
            int nid = 0;
            vis_ConnectNodeAssoc(r, 10, 1, &ix[k], &nid);
            ids.push_back(nid);
        }
        EXPECT_EQ(ids, id == 7 ? (std::vector<int>{10, 20, 30, 40, 50, 50, 50, 50})
                               : (std::vector<int>{10, 20, 30, 40}));
    }
    EXPECT_EQ(eids, (std::vector<int>{7, 9}));
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_NASFilEnd(nas);
    Free(m);
}

// The mesh write and the model write of type 18 both reach this writer.
TEST(NASFwt, ReachedThroughTheKitWrites)
{
    corvex_test::TempFolder tmp("nasfwtkit");
    vis_Connect* c = Mesh(Grid(4), {{3, 2, 0, {1, 2, 3, 4}, 2, 1}}, {5, 6, 7, 8}, {3});
    const std::string a = tmp.Path("mesh.bdf"), b = tmp.Path("model.bdf");
    // The mesh is written without a model around it, and before ModelOf takes it over. Both files
    // must show the same cards with the user ids 5 to 8 and element id 3.
    vis_ConnectWrite(c, 18, a.c_str());
    vis_Model* m = ModelOf(c);
    vis_ModelWrite(m, 18, b.c_str());
    EXPECT_EQ(vis_ModelError(m), 0);
    for (const std::string& path : {a, b})
    {
        const std::string deck = ReadFile(path);
        EXPECT_EQ(Count(deck, "GRID*"), 4) << path;
        EXPECT_EQ(Section(deck, "Elements"),
                  (std::vector<std::string>{
                      "CQUAD4         3       1       5       6       7       8        "}));
    }
    Free(m);
}

TEST(NASFwt, FrameFailures)
{
    ReportCapture rc;
    corvex_test::TempFolder tmp("nasfwtframe");
    vis_Model* m = vis_ModelBegin();
    vis_NASFwt* w = vis_NASFwtBegin();
    vis_NASFwtWriteModel(w, m, tmp.Path("a.bdf").c_str());
    EXPECT_EQ(vis_NASFwtError(w), SYS_ERROR_NULLOBJECT);
    // The first read returned the error and cleared it, so the writer can be used again for the
    // next failure.
    EXPECT_EQ(vis_NASFwtError(w), 0);
    EXPECT_EQ(rc.reports().back().name, "vis_NASFwtWriteModel");
    EXPECT_EQ(rc.reports().back().text, "GridFun");
    // With a mesh in the model the first cause of failure is gone, and the next error can come
    // from the path alone.
    vis_ModelSetObject(m, 2080, Mesh(Grid(1), {}));
    vis_NASFwtWriteModel(w, m, "/no/such/dir/a.bdf");
    EXPECT_EQ(vis_NASFwtError(w), SYS_ERROR_FILE);
    EXPECT_EQ(rc.reports().back().text, "path= /no/such/dir/a.bdf");
    vis_NASFwtEnd(w);
    Free(m);
}
} // namespace test_vis_nasfwt

namespace test_vis_nasfwt
{
// The bulk data library opened for writing hands its model write to the
// deck writer; the deck reads back through the same library.
TEST(NASFwt, BulkLibraryWritesTheDeckWhenOpenedForWriting)
{
    corvex_test::TempFolder tmp("nasfillib");
    vis_Connect* c = Mesh(Grid(8), {{7, 2, 0, {1, 2, 5, 4, 3, 6, 8, 7}, 1, 1}});
    vis_Model* m = ModelOf(c);
    const std::string path = tmp.Path("written.bdf");
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASFilDataFun(nas, df);
    // Status 2 opens for writing and has to be set before the open call. The reading half further
    // down leaves the status alone.
    vdm_DataFunSetStatus(df, 2);
    vdm_DataFunOpen(df, 0, path.c_str(), 18);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vdm_DataFunWriteModel(df, m, 0);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_NASFilEnd(nas);
    ASSERT_NE(kit_text::ReadFile(path).find("ENDDATA"), std::string::npos);

    // A new library and data function, so that what is counted comes from the file and not from
    // anything held since the write.
    vdm_NASFil* back = vdm_NASFilBegin();
    vdm_DataFun* rf = vdm_DataFunBegin();
    vdm_NASFilDataFun(back, rf);
    vdm_DataFunOpen(rf, 0, path.c_str(), 18);
    ASSERT_EQ(vdm_DataFunError(rf), 0);
    int nn = 0, ne = 0;
    vdm_DataFunGetNumEntities(rf, 1, &nn);
    vdm_DataFunGetNumEntities(rf, 4, &ne);
    EXPECT_EQ(nn, 8);
    EXPECT_EQ(ne, 1);
    vdm_DataFunClose(rf);
    vdm_DataFunEnd(rf);
    vdm_NASFilEnd(back);

    // a path that cannot be written fails the write with the writer's error
    kittest::ReportCapture rc;
    vdm_NASFil* bad = vdm_NASFilBegin();
    vdm_DataFun* bf = vdm_DataFunBegin();
    vdm_NASFilDataFun(bad, bf);
    vdm_DataFunSetStatus(bf, 2);
    // The error is read after both calls, so the test leaves open which of them meets it; it fixes
    // the code that the caller finds in the end.
    vdm_DataFunOpen(bf, 0, tmp.Path("no/such/dir/x.bdf").c_str(), 18);
    vdm_DataFunWriteModel(bf, m, 0);
    EXPECT_EQ(vdm_DataFunError(bf), SYS_ERROR_FILE);
    vdm_DataFunClose(bf);
    vdm_DataFunEnd(bf);
    vdm_NASFilEnd(bad);
    Free(m);
}
} // namespace test_vis_nasfwt
