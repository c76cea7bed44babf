/*
 * Writes small bulk data decks to temporary files, opens them through the reader's function table
 * and checks the properties, element associations, part names and model objects that come out.
 * Most tests build a Loaded, whose constructor opens the deck and fills a table of properties
 * keyed by id; its lookups then search that table by name or query the mesh of the open deck.
 * Decks name elements by their own ids while the mesh is queried by position, so elemIndex stands
 * between the two. A failed open leaves the property table empty, which is why the tests assert
 * that err is 0 before they read anything.
 */
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_nasfil.h"
#include "vdm_propdef.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace test_vdm_nasresolve
{
std::string dataDir()
{
    // The trailing slash is needed: the caller appends a relative path with no separator of its
    // own.
    return corvex_test::DataPath("nastran/");
}

// Corners of a unit cube: 1 to 4 run round the face at z = 0 and 5 to 8 lie above them in the same
// order, so a CHEXA over 1 to 8 is a proper solid. Fields are eight columns wide and the blank one
// after the id is the coordinate system, so a shifted column would move a number into another
// field.
const char* kGrids = "GRID    1               0.      0.      0.\n"
                     "GRID    2               1.      0.      0.\n"
                     "GRID    3               1.      1.      0.\n"
                     "GRID    4               0.      1.      0.\n"
                     "GRID    5               0.      0.      1.\n"
                     "GRID    6               1.      0.      1.\n"
                     "GRID    7               1.      1.      1.\n"
                     "GRID    8               0.      1.      1.\n";

// Puts the eight grids in front of the given cards, so a test supplies only what it is about. The
// name is part of the file name, and a deck written under a name used before replaces the earlier
// file.
std::string writeDeck(const std::string& name, const std::string& bulk)
{
    std::string path = testing::TempDir() + "nasresolve_" + name + ".bdf";
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the reader is given the path.
    std::ofstream(path, std::ios::binary) << "BEGIN BULK\n" << kGrids << bulk << "ENDDATA\n";
    return path;
}

// The properties loaded into the table belong to the test, so each is ended through this callback;
// the cast is needed because the table holds untyped pointers.
void freeProp(void* v)
{
    vis_EPropEnd((vis_EProp*)v);
}

// A deck opened through the function table; its properties are read back
// through the reader's datasets, as the library manager does.
struct Loaded
{
    // These initializers run before the constructor body, so the destructor has valid handles to
    // end even when the constructor returns early.
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vsy_HashTable* props = vsy_HashTableBegin();
    int err = 0;
    explicit Loaded(const std::string& path)
    {
        // Binds the reader to df first, because the open that follows is given only df.
        vdm_NASFilDataFun(nas, df);
        vdm_DataFunOpen(df, 0, path.c_str(), 18);
        // On an error neither the library nor the properties are asked for, and props stays empty.
        err = vdm_DataFunError(df);
        if (err)
            return;
        vdm_Library* lib = nullptr;
        vdm_DataFunGetLibrary(df, &lib);
        int idst = -1, count = 0;
        // idst is passed on to the load only when the search reports at least one dataset.
        vdm_LibrarySearchEProp(lib, &idst, &count);
        if (count)
            vdm_LibraryLoadEProp(df, lib, props, idst);
    }
    ~Loaded()
    {
        // The properties are ended while the table can still list them, and df is ended before the
        // reader it was bound to.
        vsy_HashTableForEach(props, freeProp);
        vsy_HashTableEnd(props);
        vdm_DataFunEnd(df);
        vdm_NASFilEnd(nas);
    }
    // the property whose name is given, null when none
    vis_EProp* named(const std::string& name)
    {
        // The walk goes on after a match, so if two properties had the same name the last one
        // visited would be returned.
        vis_EProp* found = nullptr;
        vsy_HashTableInitIter(props);
        for (;;)
        {
            int id = 0;
            // A null value marks the end of the walk. Resetting v on each pass keeps a pointer
            // from the pass before from being taken for a new entry.
            void* v = nullptr;
            vsy_HashTableNextIter(props, &id, &v);
            if (!v)
                break;
            char text[128] = {0};
            vis_EPropGetName((vis_EProp*)v, text);
            if (name == text)
                found = (vis_EProp*)v;
        }
        return found;
    }
    // Uses the ordered walk, unlike named. The iterator lives in the table itself, so calling
    // either method inside a walk of props would restart that walk.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        vsy_HashTableInitIterOrder(props);
        for (;;)
        {
            int id = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(props, &id, &v);
            if (!v)
                break;
            char text[128] = {0};
            vis_EPropGetName((vis_EProp*)v, text);
            out.push_back(text);
        }
        return out;
    }
    // The mesh is borrowed from df, so callers must not end it.
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        return c;
    }
    // Walks the one-based element positions until association 10, the element's id in the deck,
    // equals eid. Since positions start at 1, a result of 0 means that the deck has no such
    // element.
    int elemIndex(int eid)
    {
        vis_Connect* c = mesh();
        int n = 0;
        vis_ConnectNumber(c, 4, &n);
        for (int i = 1; i <= n; i++)
            if (assoc(10, i) == eid)
                return i;
        return 0;
    }
    // Queries a single element, so ix and v serve as arrays of length one. A value the mesh does
    // not write reads as 0.
    int assoc(int type, int ix)
    {
        int v = 0;
        vis_ConnectElemAssoc(mesh(), type, 1, &ix, &v);
        return v;
    }
};

// The id a property is stored under can differ from the PID in its name, as when a shell and a bar
// share PID 7. Links are therefore compared with this id and not with the number on the card.
int propId(vis_EProp* e)
{
    int id = 0;
    vis_EPropGetId(e, &id);
    return id;
}

int eclass(vis_EProp* e)
{
    int c = 0;
    vis_EPropInq(e, &c);
    return c;
}

bool isSet(vis_EProp* e, int type)
{
    int f = 0;
    vis_EPropValueFlag(e, type, &f);
    return f != 0;
}

// The value call is not told the buffer's length, so at least 40 entries are allocated even when
// one is wanted: a beam section, for example, fills entries 20 and 21 as well. The result is then
// cut to n, and entries that were not written stay 0.
std::vector<double> reals(vis_EProp* e, int type, int n)
{
    std::vector<double> v(std::max(n, 40), 0.0);
    vis_EPropValueDouble(e, type, v.data());
    v.resize(n);
    return v;
}

// Keeps the same floor of 40 entries as reals, since this call takes no length either.
std::vector<int> ints(vis_EProp* e, int type, int n)
{
    std::vector<int> v(std::max(n, 40), 0);
    vis_EPropValueInteger(e, type, v.data());
    v.resize(n);
    return v;
}

TEST(NASResolve, PropertyCardsStoreTheirValues)
{
    Loaded d(writeDeck("cards",
                       "CQUAD4  1       1       1       2       3       4\n"
                       "PCOMP   1                                                       SYM\n"
                       "        1       .1      0.              2       .2      45.\n"
                       "PCOMP   2       -.1\n"
                       "        1       .1      0.              2       .2      45.\n"
                       "PCOMP   3\n"
                       "PCOMPS  4       0\n"
                       "        11      1       .5      30.\n"
                       "PCONV   21      1       0       .25\n"
                       "PCONV   22      1       1       .25\n"
                       "PCONV   23      1\n"
                       "PVISC   31      1.      2.              32      3.      4.\n"
                       "PVISC   33      5.      6.\n"
                       // the sentinel material ids of a generated shell: nothing
                       "PSHELL,41,100000041,.1,200000041\n"
                       "PROD    51      1       2.\n"
                       "PROD    52      1       2.      3.\n"));
    ASSERT_EQ(d.err, 0);

    // A property's name joins its card name and PID, so it can be found whatever id it was stored
    // under.
    vis_EProp* sym = d.named("PCOMP PID_1");
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(ints(sym, 96, 1)[0], 4);
    // SYM mirrors the two plies listed: materials 1, 2 become 1, 2, 2, 1, and the thicknesses 0.1
    // and 0.2 add up to 2 * 0.3 = 0.6.
    EXPECT_EQ(ints(sym, 99, 4), (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(reals(sym, 97, 4), (std::vector<double>{0.1, 0.2, 0.2, 0.1}));
    EXPECT_EQ(reals(sym, 98, 4), (std::vector<double>{0, 45, 45, 0}));
    EXPECT_NEAR(reals(sym, 7, 1)[0], 0.6, 1e-12);
    // A blank Z0 means minus half the thickness, here -0.3, which puts the middle of the laminate
    // at 0.
    EXPECT_NEAR(reals(sym, 101, 1)[0], 0.0, 1e-12);

    vis_EProp* z0 = d.named("PCOMP PID_2");
    ASSERT_NE(z0, nullptr);
    // Z0 is the bottom face. With -0.1 and a thickness of 0.1 + 0.2 = 0.3 the middle lies at -0.1
    // + 0.15 = 0.05.
    EXPECT_NEAR(reals(z0, 101, 1)[0], 0.05, 1e-12);

    // A PCOMP without plies still makes a property, with no plies and no thickness.
    vis_EProp* empty = d.named("PCOMP PID_3");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ints(empty, 96, 1)[0], 0);
    EXPECT_EQ(reals(empty, 7, 1)[0], 0.0);

    vis_EProp* solid = d.named("PCOMPS PID_4");
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(eclass(solid), 1);
    // The ply line starts with the global ply id, 11, followed by the material, 1; each is kept as
    // its own value.
    EXPECT_EQ(ints(solid, 130, 1)[0], 11);
    EXPECT_EQ(ints(solid, 99, 1)[0], 1);
    // the blank PSDIR is 13, kept as the property's first user value
    char uname[64] = {0};
    vis_EPropValueString(solid, -3000000, uname);
    EXPECT_STREQ(uname, "PSDIR");
    int psdir = 0;
    vis_EPropValueInteger(solid, -5000000, &psdir);
    EXPECT_EQ(psdir, 13);

    // The stored exponent depends on the card's FORM. With FORM 0 an EXPF of .25 becomes 1 + 0.25
    // = 1.25, with FORM 1 it stays 0.25, and with both fields blank it is 0.
    struct Conv
    {
        const char* name;
        int type;
        double expo;
    } convs[] = {{"PCONV PID_21", 3, 1.25}, {"PCONV PID_22", 2, 0.25}, {"PCONV PID_23", 1, 0.0}};
    for (const Conv& k : convs)
    {
        SCOPED_TRACE(k.name);
        vis_EProp* e = d.named(k.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(eclass(e), 14);
        EXPECT_EQ(ints(e, 62, 1)[0], k.type);
        EXPECT_DOUBLE_EQ(reals(e, 63, 1)[0], k.expo);
    }

    // One PVISC card can define two properties: 32 comes from the second half of the card that
    // starts with 31.
    EXPECT_NE(d.named("PVISC PID_31"), nullptr);
    EXPECT_NE(d.named("PVISC PID_32"), nullptr);
    EXPECT_NE(d.named("PVISC PID_33"), nullptr);
    EXPECT_EQ(d.named("PSHELL PID_41"), nullptr);

    // The two PROD cards differ in the torsion constant: 51 leaves it blank and becomes a truss,
    // 52 gives 3. and stays a rod.
    vis_EProp* truss = d.named("PROD PID_51");
    ASSERT_NE(truss, nullptr);
    EXPECT_EQ(eclass(truss), 5);
    vis_EProp* rod = d.named("PROD PID_52");
    ASSERT_NE(rod, nullptr);
    EXPECT_EQ(eclass(rod), 4);
}

TEST(NASResolve, ElementsFindTheirProperties)
{
    Loaded d(writeDeck("links",
                       // PID 7 twice: shell and bar each keep their own
                       "CQUAD4  1       7       1       2       3       4\n"
                       "CBAR    2       7       5       6       0.      0.      1.\n"
                       "PSHELL  7       1       .5\n"
                       "PBAR    7       1       2.      1.      1.      .5\n"
                       // the scalar element takes the PELAS stiffness
                       "CELAS1  3       5       1       1       2       1\n"
                       "PELAS   5       1000.   .02\n"
                       // a composite wins over a shell of the same id
                       "CQUAD4  4       9       5       6       7       8\n"
                       "PSHELL  9       1       .1\n"
                       "PCOMP   9\n"
                       "        1       .1      0.\n"
                       // material system of a solid
                       "CHEXA   5       11      1       2       3       4       5       6\n"
                       "        7       8\n"
                       "PSOLID  11      1       3\n"
                       // a PID that names nothing
                       "CQUAD4  6       99      1       2       6       5\n"
                       "CONM2   7       8               2.\n"
                       "MAT1    1       1000.           .3\n"));
    ASSERT_EQ(d.err, 0);
    vis_EProp* shell = d.named("PSHELL PID_7");
    vis_EProp* bar = d.named("PBAR PID_7");
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(bar, nullptr);
    // Which of the two keeps 7 is left open, so the checks below compare with the ids actually
    // given.
    int ids[2] = {propId(shell), propId(bar)};
    // one keeps 7, the other an id above the highest property PID (11),
    // numbered on with the elements' own properties in dictionary order
    EXPECT_TRUE((ids[0] == 7 && ids[1] > 11) || (ids[0] > 11 && ids[1] == 7))
        << ids[0] << " " << ids[1];
    EXPECT_EQ(d.assoc(2, d.elemIndex(1)), propId(shell));
    EXPECT_EQ(d.assoc(2, d.elemIndex(2)), propId(bar));
    // A bar holds its property id in this second association too, so a renumbered PID has to reach
    // both.
    EXPECT_EQ(d.assoc(3, d.elemIndex(2)), propId(bar));

    int celas = d.elemIndex(3);
    // The spring's property does not take the PELAS PID as its id. The 5 survives only in the
    // name, which the part shares, while the stiffness and damping are copied from the PELAS card.
    int pid = d.assoc(2, celas);
    EXPECT_GT(pid, 12);
    vis_EProp* spring = d.named("CELAS1 PID_5");
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(propId(spring), pid);
    EXPECT_DOUBLE_EQ(reals(spring, 47, 1)[0], 1000.0);
    EXPECT_DOUBLE_EQ(reals(spring, 137, 1)[0], 0.02);
    char part[128] = {0};
    vis_ConnectPartName(d.mesh(), pid, part);
    EXPECT_STREQ(part, "CELAS1 PID_5");

    vis_EProp* comp = d.named("PCOMP PID_9");
    ASSERT_NE(comp, nullptr);
    // Compared with the composite's own id and not with 9, since the two cards share that PID.
    EXPECT_EQ(d.assoc(2, d.elemIndex(4)), propId(comp));

    int hexa = d.elemIndex(5);
    // Association 14 flags that a material system is given and 13 holds its id, here the 3 of the
    // PSOLID card. The deck does not define system 3; only the id is carried. The bar has no such
    // system and reads 0.
    EXPECT_EQ(d.assoc(14, hexa), 1);
    EXPECT_EQ(d.assoc(13, hexa), 3);
    EXPECT_EQ(d.assoc(14, d.elemIndex(2)), 0);

    // An element whose PID has no card keeps the number 99, but no part name is made for it.
    int orphan = d.elemIndex(6);
    EXPECT_EQ(d.assoc(2, orphan), 99);
    char none[128] = {0};
    vis_ConnectPartName(d.mesh(), 99, none);
    EXPECT_STREQ(none, "");

    // A CONM2 card has no PID, so its property is named after the id the element was given, and
    // the expected name is built from that id.
    vis_EProp* mass = d.named("CONM2 PID_" + std::to_string(d.assoc(2, d.elemIndex(7))));
    ASSERT_NE(mass, nullptr);
}

TEST(NASResolve, RealDecksHoldThePropertiesOfTheIndependentReader)
{
    // property_count of expected.json counts the property cards
    struct Case
    {
        const char* path;
        int cards;
    } cases[] = {
        {"d173_64bit/d173.bdf", 82},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.bdf", 9},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.bdf", 7},
        {"unit_pload4_chexa/chexa.bdf", 1},
        {"unit_pload4_ctetra10/ctetra10.bdf", 1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.path);
        Loaded d(dataDir() + k.path);
        ASSERT_EQ(d.err, 0);
        int cards = 0;
        // Property card names start with P, while properties made from the elements themselves,
        // such as CONM2 or CELAS1, do not and so are left out of the count. An empty name compares
        // as a null character and adds nothing.
        for (const std::string& n : d.names())
            cards += n[0] == 'P';
        EXPECT_EQ(cards, k.cards);
        // every element with a property card's PID is linked to a property
        vis_Connect* c = d.mesh();
        int n = 0, unlinked = 0;
        vis_ConnectNumber(c, 4, &n);
        for (int i = 1; i <= n; i++)
        {
            int pid = d.assoc(2, i);
            void* v = nullptr;
            if (pid)
                vsy_HashTableLookup(d.props, pid, &v);
            // Adds 1 for a nonzero id with no property stored under it. Elements with id 0 have no
            // property to find and are not counted.
            unlinked += pid && !v;
        }
        EXPECT_EQ(unlinked, 0);
    }
}
} // namespace test_vdm_nasresolve

#include "vdm_lman.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_tcurve.h"

namespace test_vdm_nasresolve
{
// The library manager loads an opened deck into a model: mesh, element
// and material properties and curves come through the reader's datasets.
TEST(NASResolve, LibraryManagerLoadsTheDeckIntoAModel)
{
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASFilDataFun(nas, df);
    // MATT1 points the modulus of material 1 at table 7, so the load has to carry a reference from
    // a material to a curve as well as plain numbers.
    std::string path = writeDeck("lman", "CQUAD4  1       1       1       2       3       4\n"
                                         "PSHELL  1       1       .5\n"
                                         "MAT1    1       200000.         .3\n"
                                         "MATT1   1       7\n"
                                         "TABLEM1 7\n"
                                         "        0.      1.      100.    2.      ENDT\n");
    vdm_DataFunOpen(df, 0, path.c_str(), 18);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vdm_LMan* lm = vdm_LManBegin();
    // The manager is given df already open and checked; the load below reads through it.
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    vis_Model* model = vis_ModelBegin();
    vdm_LManLoadModel(lm, model);
    EXPECT_EQ(vdm_LManError(lm), 0);

    vis_Connect* c = nullptr;
    vis_ModelGetObject(model, 2080, (void**)&c);
    ASSERT_NE(c, nullptr);
    int nelem = 0;
    vis_ConnectNumber(c, 4, &nelem);
    EXPECT_EQ(nelem, 1);

    vsy_HashTable* eprops = nullptr;
    vis_ModelGetHashTable(model, VIS_EPROP, &eprops);
    ASSERT_NE(eprops, nullptr);
    void* v = nullptr;
    // The model's tables are keyed by the ids of the deck: 1 for the shell property, 1 for the
    // material and 7 for the curve. No other property claims id 1, so the shell keeps its PID.
    vsy_HashTableLookup(eprops, 1, &v);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(reals((vis_EProp*)v, 7, 1)[0], 0.5);

    vsy_HashTable* mprops = nullptr;
    vis_ModelGetHashTable(model, VIS_MPROP, &mprops);
    ASSERT_NE(mprops, nullptr);
    v = nullptr;
    vsy_HashTableLookup(mprops, 1, &v);
    ASSERT_NE(v, nullptr);
    int ref = 0;
    // Reads the reference and not the number: the modulus now names table 7, although MAT1 also
    // gives 200000.
    vis_MPropValueId((vis_MProp*)v, 1, &ref);
    EXPECT_EQ(ref, 7);

    vsy_HashTable* curves = nullptr;
    vis_ModelGetHashTable(model, VIS_TCURVE, &curves);
    ASSERT_NE(curves, nullptr);
    v = nullptr;
    vsy_HashTableLookup(curves, 7, &v);
    EXPECT_NE(v, nullptr);

    // The loaded objects are freed while the model can still reach them. After that the manager
    // goes before the df it was given, and df before its reader.
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vdm_LManEnd(lm);
    vdm_DataFunEnd(df);
    vdm_NASFilEnd(nas);
}
} // namespace test_vdm_nasresolve

#include "kit/kit_test_util.h"
#include "vut_err.h"

namespace test_vdm_nasresolve
{
TEST(NASResolve, ComponentCommentsAndMaterialSystemsById)
{
    std::string hexas;
    // Twelve solids on the same eight grids. The blanks pad the id to its eight-column field: 100
    // takes three characters and five blanks.
    for (int e = 100; e <= 111; e++)
        hexas += "CHEXA   " + std::to_string(e) +
                 std::string(8 - std::to_string(e).size(), ' ') +
                 "11      1       2       3       4       5       6\n"
                 "        7       8\n";
    // Must exist before the deck is opened, because the reports to be checked arise during the
    // load.
    kittest::ReportCapture cap;
    Loaded d(writeDeck("hmname",
                       "$HMNAME COMP                   5\"Door\"\n"
                       "$HMNAME COMP                   0\"Nothing\"\n"
                       "$HMNAME COMP                  -3\"Below\"\n"
                       "$HMNAME COMP                   6 no quotes\n" +
                           hexas +
                           "PSOLID  11      1\n"
                           "MATCID  5       100     THRU    110     BY      5\n"
                           "MAT1    1       1000.           .3\n"));
    ASSERT_EQ(d.err, 0);
    char name[128] = {0};
    // The comment names part 5 although no element or property card in the deck uses that PID.
    vis_ConnectPartName(d.mesh(), 5, name);
    EXPECT_STREQ(name, "Door");
    // a comment naming no part is passed over: a report there would fail
    // the whole open in the program
    for (const auto& r : cap.reports())
        EXPECT_NE(r.text, "partid= 0");
    char below[128] = {0};
    vis_ConnectPartName(d.mesh(), -3, below);
    EXPECT_STREQ(below, "");
    for (int e = 100; e <= 111; e++)
    {
        SCOPED_TRACE(e);
        // From 100 to 110 in steps of 5 the card names 100, 105 and 110. Element 111 lies past the
        // end, and the others fall between the steps and keep system 0.
        bool named = e == 100 || e == 105 || e == 110;
        int ix = d.elemIndex(e);
        // a PSOLID's blank CORDM is the basic system: flagged, id 0
        EXPECT_EQ(d.assoc(14, ix), 1);
        EXPECT_EQ(d.assoc(13, ix), named ? 5 : 0);
    }
}

// A MATCID range names the elements the deck has, however sparse their ids:
// the walk is bounded by the elements, not by the ids it passes.
TEST(NASResolve, MaterialSystemRangesOverSparseElementIds)
{
    const struct
    {
        const char* what;
        std::vector<int> elems;
        const char* matcid;
        // The elements that must come out with system 5; the rest must read 0. For the range from
        // 1 by 3, 7 is 1 + 2 * 3 and 1000000 is 1 + 333333 * 3, but 2000000 leaves a remainder of
        // 1, so it is off the step although it ends the range.
        std::vector<int> named;
    } cases[] = {
        {"sparse range", {1000, 2000, 3000}, "MATCID  5       1000    THRU    3000\n",
         {1000, 2000, 3000}},
        {"sparse range by step", {1000, 2000, 2500, 3000},
         "MATCID  5       1000    THRU    3000    BY      1000\n", {1000, 2000, 3000}},
        {"one element, short range", {110}, "MATCID  5       100     THRU    110     BY      5\n",
         {110}},
        // wider than the deck's elements: the elements are walked, on the step
        {"wide range by step", {7, 1000000, 2000000},
         "MATCID  5       1       THRU    2000000 BY      3\n", {7, 1000000}},
        {"one id", {4, 9}, "MATCID  5       9\n", {9}},
        {"range ending below its start", {4, 9}, "MATCID  5       9       THRU    4\n", {}},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        std::string bulk;
        for (int e : k.elems)
            bulk += "CHEXA   " + std::to_string(e) + std::string(8 - std::to_string(e).size(), ' ') +
                    "11      1       2       3       4       5       6\n"
                    "        7       8\n";
        // Each case rewrites the same file, which works because the Loaded of the pass before is
        // already gone.
        Loaded d(writeDeck("matcid_sparse",
                           bulk + "PSOLID  11      1\n" + k.matcid +
                               "MAT1    1       1000.           .3\n"));
        ASSERT_EQ(d.err, 0);
        for (int e : k.elems)
        {
            SCOPED_TRACE(e);
            bool named = std::find(k.named.begin(), k.named.end(), e) != k.named.end();
            int ix = d.elemIndex(e);
            // Stops here if the element is missing, since the query below needs a real position
            // and not 0.
            ASSERT_GT(ix, 0);
            EXPECT_EQ(d.assoc(13, ix), named ? 5 : 0);
        }
    }
}
} // namespace test_vdm_nasresolve

namespace test_vdm_nasresolve
{
TEST(NASResolve, BeamEndBAndConvectionFilms)
{
    Loaded d(writeDeck("pbeam",
                       "CBEAM   1       4       1       2       0.      0.      1.\n"
                       // end B from the station at X/XB = 1, K1 and K2 after it
                       "PBEAM   4       1       2.      3.      4.              5.\n"
                       "        0.\n"
                       "        YES     1.      6.\n"
                       "        0.\n"
                       "        .7      .8\n"
                       "MAT1    1       1000.           .3\n"
                       // film coefficient as a number, and as a table
                       "PCONV   21      1\n"
                       "MAT4    1       45.     460.            10.\n"
                       "PCONV   22      2\n"
                       "MAT4    2       45.     460.            10.\n"
                       "MATT4   2                               9\n"
                       "TABLEM1 9\n"
                       "        0.      1.      100.    2.      ENDT\n"));
    ASSERT_EQ(d.err, 0);
    vis_EProp* beam = d.named("PBEAM PID_4");
    ASSERT_NE(beam, nullptr);
    // End A has area 2. and the station at 1. gives 6. for end B. The station leaves I1 blank, so
    // end B repeats the 3. of end A.
    EXPECT_EQ(reals(beam, 14, 2), (std::vector<double>{2.0, 6.0}));
    EXPECT_EQ(reals(beam, 16, 2), (std::vector<double>{3.0, 3.0}));
    // The card has one K1 and one K2 for the whole beam, so each value is stored at both ends.
    EXPECT_EQ(reals(beam, 19, 2), (std::vector<double>{0.7, 0.7}));
    EXPECT_EQ(reals(beam, 20, 2), (std::vector<double>{0.8, 0.8}));

    vis_EProp* plain = d.named("PCONV PID_21");
    ASSERT_NE(plain, nullptr);
    // The film coefficient is the 10. on the MAT4 that the PCONV names.
    EXPECT_DOUBLE_EQ(reals(plain, 61, 1)[0], 10.0);
    vis_EProp* tabled = d.named("PCONV PID_22");
    ASSERT_NE(tabled, nullptr);
    int ref = 0;
    // MAT4 2 also gives 10., but MATT4 has table 9 in the same field, so the property carries the
    // table's id.
    vis_EPropValueId(tabled, 61, &ref);
    EXPECT_EQ(ref, 9);
}

// Without stations the fields after end A are K1, K2, S1, S2, NSI and CW,
// also when K2 is 1.0: no station opens without its stress output word.
TEST(NASResolve, BeamWithoutStationsKeepsItsTrailingFields)
{
    Loaded d(writeDeck("pbeam_plain",
                       "CBEAM   1       4       1       2       0.      0.      1.\n"
                       "PBEAM   4       1       2.      3.      4.              5.\n"
                       "        0.\n"
                       // K1, K2, S1, S2, NSI(A), NSI(B), CW(A)
                       "        .85     1.      .5      .6                      7.\n"
                       "MAT1    1       1000.           .3\n"));
    ASSERT_EQ(d.err, 0);
    vis_EProp* beam = d.named("PBEAM PID_4");
    ASSERT_NE(beam, nullptr);
    // With no station on the card, end B takes over every value checked here from end A.
    EXPECT_EQ(reals(beam, 14, 2), (std::vector<double>{2.0, 2.0}));
    EXPECT_EQ(reals(beam, 18, 2), (std::vector<double>{5.0, 5.0}));
    EXPECT_EQ(reals(beam, 19, 2), (std::vector<double>{0.85, 0.85}));
    EXPECT_EQ(reals(beam, 20, 2), (std::vector<double>{1.0, 1.0}));
    // The warping coefficient is given for end A alone, and end B takes the same 7.
    EXPECT_EQ(reals(beam, 25, 2), (std::vector<double>{7.0, 7.0}));
}
// A PBEAML is a beam section with its own end B, from the station at
// X/XB = 1 (stations before it are passed over); a PBARL's end B is a copy
// of its end A.
TEST(NASResolve, BeamSectionCardsGiveTheirEnds)
{
    Loaded d(writeDeck("pbeaml",
                       "CBEAM   1       4       1       2       0.      0.      1.\n"
                       "CBEAM   2       6       2       3       0.      0.      1.\n"
                       "CBAR    3       5       3       4       0.      0.      1.\n"
                       "PBEAML,4,1,,TUBE\n"
                       ",10.,8.,.1,,1.,6.,5.,.2\n"
                       "PBEAML,6,1,,TUBE\n"
                       ",10.,8.,.1,,.5,9.,7.,.15\n"
                       ",,1.,6.,5.,.2\n"
                       "PBARL,5,1,,TUBE\n"
                       ",10.,8.,.1\n"
                       "MAT1    1       1000.           .3\n"));
    ASSERT_EQ(d.err, 0);
    EXPECT_EQ(d.named("PBAR PID_4"), nullptr);
    EXPECT_EQ(d.named("PBAR PID_6"), nullptr);
    struct
    {
        // PID 6 has a station at .5 with 9., 7. and .15, none of which may appear at end B. PBARL
        // has no fields for an end B, so 10, 2 and 0.1 are expected twice.
        const char* name;
        int eid;
        double endB[2], nsmB;
    } cases[] = {{"PBEAM PID_4", 1, {6.0, 1.0}, 0.2},
                 {"PBEAM PID_6", 2, {6.0, 1.0}, 0.2},
                 {"PBAR PID_5", 3, {10.0, 2.0}, 0.1}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        vis_EProp* e = d.named(k.name);
        ASSERT_NE(e, nullptr);
        std::vector<double> dims = reals(e, 82, 40);
        EXPECT_DOUBLE_EQ(dims[0], 10.0);
        // The card gives outer and inner radius, but the second stored dimension is the wall: 10 -
        // 8 = 2 at end A and 6 - 5 = 1 at end B.
        EXPECT_DOUBLE_EQ(dims[1], 2.0);
        // End B's dimensions begin at entry 20 of the same array, which is why all 40 are read.
        EXPECT_DOUBLE_EQ(dims[20], k.endB[0]);
        EXPECT_DOUBLE_EQ(dims[21], k.endB[1]);
        std::vector<double> nsm = reals(e, 11, 2);
        EXPECT_DOUBLE_EQ(nsm[0], 0.1);
        EXPECT_DOUBLE_EQ(nsm[1], k.nsmB);
        // the element of the card's PID takes the section
        EXPECT_EQ(d.assoc(2, d.elemIndex(k.eid)), propId(e));
    }
}

// A CONV names a heat boundary element; a structural element of its id is
// left with its own grids and property.
TEST(NASResolve, ConvectionNamingAStructuralElementLeavesIt)
{
    // CONV 4 has the id of the bar and names grid 3 as its ambient point, so a mix-up would show
    // in the bar's grids or in its property.
    Loaded d(writeDeck("conv_bar",
                       "CBAR    4       40      1       2       0.      0.      1.\n"
                       "PBAR    40      1       1.\n"
                       "MAT1    1       1000.           .3\n"
                       "PCONV   5       1\n"
                       "MAT4    1       45.     460.            10.\n"
                       "CONV    4       5                       3\n"));
    ASSERT_EQ(d.err, 0);
    int ix = d.elemIndex(4);
    ASSERT_GT(ix, 0);
    int nodes[8] = {}, nn = 0;
    vis_ConnectElemNode(d.mesh(), ix, &nn, nodes);
    // Two nodes, 1 and 2, show that the ambient grid was not added to the bar and did not replace
    // one of its ends.
    ASSERT_EQ(nn, 2);
    EXPECT_EQ(nodes[0], 1);
    EXPECT_EQ(nodes[1], 2);
    vis_EProp* bar = d.named("PBAR PID_40");
    ASSERT_NE(bar, nullptr);
    // The link must still lead to the PBAR and not to the PCONV that the CONV card names.
    EXPECT_EQ(d.assoc(2, ix), propId(bar));
}
} // namespace test_vdm_nasresolve
