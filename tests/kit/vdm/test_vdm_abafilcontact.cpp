/* Interactions, ties and contact pairs of input decks: the interaction
   properties, and the contact pairs built after the reading with their
   faces, nodes and values. */
#include "../kit_test_util.h"
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_cpair.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_abafilcontact
{

// Reaches what the reader built from the deck: interaction properties by name, contact pairs by
// number. Pairs are numbered from 1 in the order they are made, and a number beyond the last gives
// null, which is why the tests assert numPairs() before they use pair().
struct Deck : test_vdm_abafil_deck::DeckBase
{
    // The names cover more than *SURFACE INTERACTION: a *TIE is found under its own name, and a
    // pair without an interaction under a generated one such as ZID4.
    vis_EProp* interaction(const char* name)
    {
        void* v = nullptr;
        vsy_DictionaryLookup(p->interactnames, name, &v);
        return (vis_EProp*)v;
    }
    int numPairs()
    {
        int n = 0;
        vsy_HashTableCount(p->cpairs, &n);
        return n;
    }
    vis_CPair* pair(int k)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->cpairs, k, &v);
        return (vis_CPair*)v;
    }
    // Takes a node index, not a label; 10 is the association that holds the label.
    int label(int node)
    {
        int l = 0;
        vis_ConnectNodeAssoc(p->connect, 10, 1, &node, &l);
        return l;
    }
};

std::string dataPath(const std::string& file)
{
    return corvex_test::DataPath("abaqus/") + file;
}

/* the first value; a scalar may be held at several locations */
double edouble(vis_EProp* e, int type)
{
    // No flag is tested here, so a value that was not set cannot be told apart reliably. A test
    // that cares asks vis_EPropValueFlag itself, as the one for the unknown pressure-overclosure
    // does.
    double v[16] = {-1.};
    vis_EPropValueDouble(e, type, v);
    return v[0];
}

int eint(vis_EProp* e, int type)
{
    int v[16] = {-1};
    vis_EPropValueInteger(e, type, v);
    return v[0];
}

int propId(vis_EProp* e)
{
    int id = 0;
    vis_EPropGetId(e, &id);
    return id;
}

std::string propName(vis_EProp* e)
{
    char name[256] = "";
    vis_EPropGetName(e, name);
    return name;
}

// Unlike the property readers, this asks for the flag first, so -1 stands for a value that is not
// set. The tie test relies on that for ADJUST=NO.
int ivalue(vis_CPair* cp, int type)
{
    int flag = 0, v[16] = {-1};
    vis_CPairValueFlag(cp, type, &flag);
    if (!flag)
        return -1;
    vis_CPairValueInteger(cp, type, v);
    return v[0];
}

double dvalue(vis_CPair* cp, int type)
{
    double v[16] = {-1.};
    vis_CPairValueDouble(cp, type, v);
    return v[0];
}

/* (element, face or edge) of every master or slave entity */
std::vector<std::pair<int, int>> entities(vis_CPair* cp, bool slave)
{
    // The highest element index on that side bounds the loop; elements below it that take no part
    // have no flag set. The result is ordered by element and then by face, so tests can compare it
    // with a written list directly.
    int top = 0;
    if (slave)
        vis_CPairMaxSlaveIndex(cp, &top);
    else
        vis_CPairMaxMasterIndex(cp, &top);
    std::vector<std::pair<int, int>> out;
    for (int el = 1; el <= top; el++)
    {
        int flags = 0;
        if (slave)
            vis_CPairGetSlaveFlags(cp, el, &flags);
        else
            vis_CPairGetMasterFlags(cp, el, &flags);
        // Face j is bit j - 1: flags of 33 (bits 0 and 5) give faces 1 and 6. Stopping at 31 keeps
        // the shift clear of the sign bit of an int.
        for (int j = 1; j <= 31; j++)
            if (flags & (1 << (j - 1)))
                out.push_back({el, j});
    }
    return out;
}

/* two hexahedra stacked in z: element 1 below (nodes 1..8), element 2
   above (nodes 5..12); S2 is a hexahedron's top face, S1 its bottom */
const char* const blocks =
    "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
    "5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
    "9, 0., 0., 2.\n10, 1., 0., 2.\n11, 1., 1., 2.\n12, 0., 1., 2.\n"
    "*ELEMENT, TYPE=C3D8\n1, 1, 2, 3, 4, 5, 6, 7, 8\n2, 5, 6, 7, 8, 9, 10, 11, 12\n"
    "*ELSET, ELSET=BOTH\n1, 2\n*ELSET, ELSET=LOW\n1\n*NSET, NSET=TOPN\n9, 10, 11, 12\n"
    "*NSET, NSET=MIDN\n5, 6\n"
    "*SURFACE, NAME=TOP\n1, S2\n*SURFACE, NAME=BOT\n2, S1\n"
    "*SURFACE, NAME=ALL\nBOTH\n"
    "*SURFACE, TYPE=NODE, NAME=NS\nTOPN\n*SURFACE, TYPE=NODE, NAME=NS2\nMIDN\n";

// A generated name carries the id of the property, not the number of the pair. The three *MASS
// blocks are there to take ids 1 to 3, so the two pairs get 4 and 5; without them a count of pairs
// and a count of properties would give the same names.
TEST(VdmABAFilContact, PairsWithoutInteractionGetNumberedProperties)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*MASS, ELSET=NONE\n1.\n*MASS, ELSET=NONE\n1.\n"
                                           "*MASS, ELSET=NONE\n1.\n"
                                           "*CONTACT PAIR\nTOP, BOT\n*CONTACT PAIR, SMALL SLIDING\nBOT, TOP\n"),
              0);
    vis_EProp* a = d.interaction("ZID4");
    vis_EProp* b = d.interaction("ZID5");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(propId(a), 4);
    EXPECT_EQ(propId(b), 5);
    EXPECT_EQ(propName(a), "ZID4");
    int cls = 0;
    vis_EPropInq(a, &cls);
    EXPECT_EQ(cls, 14);
    ASSERT_EQ(d.numPairs(), 2);
    vis_CPair* p1 = d.pair(1);
    vis_CPair* p2 = d.pair(2);
    int mk = 0, sk = 0;
    vis_CPairInq(p1, &mk, &sk);
    // Kind 3 is a side made of element faces. A side made of nodes has kind 1, and the slave side
    // of self contact has kind 0.
    EXPECT_EQ(mk, 3);
    EXPECT_EQ(sk, 3);
    /* slave TOP (element 1, face 2), master BOT (element 2, face 1) */
    EXPECT_EQ(entities(p1, false), (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(entities(p1, true), (std::vector<std::pair<int, int>>{{1, 2}}));
    // Integer value 0 of a pair is the id of its interaction property.
    EXPECT_EQ(ivalue(p1, 0), 4);
    EXPECT_EQ(ivalue(p2, 0), 5);
    // Value 2 follows SMALL SLIDING, which the second pair alone asks for.
    EXPECT_EQ(ivalue(p1, 2), 0);
    EXPECT_EQ(ivalue(p2, 2), 1);
    int type = 0;
    vis_CPairGetType(p1, &type);
    EXPECT_EQ(type, 1);
}

// Five data lines leave two pairs. The skipped lines take no number, so the first line is pair 1
// and the last is pair 2, and an unknown name does not stop the lines after it.
TEST(VdmABAFilContact, NodeMasterSelfContactAndSkippedLines)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*CONTACT PAIR, INTERACTION=I1, ADJUST=0.5\n"
                                           "TOP, NS\n"    /* node master: exchanged */
                                           "NS, NS2\n"    /* two node surfaces: none */
                                           "NOPE, TOP\n"  /* unknown slave: none */
                                           "TOP, NOPE\n"  /* unknown master: none */
                                           "BOT,\n"),     /* self contact */
              0);
    ASSERT_EQ(d.numPairs(), 2);
    vis_CPair* swapped = d.pair(1);
    int mk = 0, sk = 0;
    vis_CPairInq(swapped, &mk, &sk);
    // After the exchange TOP is the master with its face and the node surface NS is the slave,
    // although the line names them the other way round.
    EXPECT_EQ(mk, 3);
    EXPECT_EQ(sk, 1);
    EXPECT_EQ(entities(swapped, false), (std::vector<std::pair<int, int>>{{1, 2}}));
    int numentry = 0, nument = 0;
    vis_CPairSlaveNum(swapped, &numentry, &nument);
    // NS is built on node set TOPN, nodes 9 to 12.
    EXPECT_EQ(nument, 4);
    // ADJUST=0.5 shows up twice: value 10 says that there is an adjustment and value 1 holds the
    // distance.
    EXPECT_EQ(ivalue(swapped, 10), 1);
    EXPECT_EQ(dvalue(swapped, 1), 0.5);
    vis_CPair* self = d.pair(2);
    vis_CPairInq(self, &mk, &sk);
    EXPECT_EQ(mk, 3);
    // Self contact keeps its one surface on the master side, leaves the slave side empty and sets
    // value 7.
    EXPECT_EQ(sk, 0);
    EXPECT_EQ(ivalue(self, 7), 1);
    EXPECT_EQ(entities(self, false), (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_TRUE(entities(self, true).empty());
    /* both pairs share the named interaction */
    EXPECT_EQ(ivalue(self, 0), propId(d.interaction("I1")));
}

TEST(VdmABAFilContact, NodeSlaveCarriesItsSurfaceWeights)
{
    Deck d;
    /* the weights are listed out of node order; a blank factor means 1 */
    ASSERT_EQ(d.open(std::string(blocks) + "*SURFACE, TYPE=NODE, NAME=NSW\n11, 2.5\n9, 0.5\n10\n"
                                           "*CONTACT PAIR\nNSW, TOP\n"),
              0);
    ASSERT_EQ(d.numPairs(), 1);
    vis_CPair* cp = d.pair(1);
    int mk = 0, sk = 0;
    vis_CPairInq(cp, &mk, &sk);
    ASSERT_EQ(sk, 1);
    // Keyed by label, so a weight given to the wrong node shows even when the set of weights is
    // right. The lines come in the order 11, 9, 10 and must end as 9 with 0.5, 10 with 1 and 11
    // with 2.5.
    std::map<int, double> got;
    for (int node = 1; node <= 12; node++)
    {
        // Starts negative so that a node outside the slave surface, whether left untouched or
        // given zero, is passed over by the test below.
        double w = -1.;
        vis_CPairGetSlaveNodedv(cp, node, &w);
        if (w > 0.)
            got[d.label(node)] = w;
    }
    EXPECT_EQ(got, (std::map<int, double>{{9, 0.5}, {10, 1.}, {11, 2.5}}));
}

TEST(VdmABAFilContact, ElementSetSurfaceBecomesItsFreeFaces)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*CONTACT PAIR\nTOP, ALL\n"), 0);
    ASSERT_EQ(d.numPairs(), 1);
    /* twelve faces of two hexahedra less the two of the shared face */
    std::vector<std::pair<int, int>> m = entities(d.pair(1), false);
    EXPECT_EQ(m.size(), 10u);
    EXPECT_EQ(std::count(m.begin(), m.end(), std::make_pair(1, 2)), 0);
    EXPECT_EQ(std::count(m.begin(), m.end(), std::make_pair(2, 1)), 0);
    // The top of the upper block is free and has to stay, so the missing faces are the shared ones
    // and not simply all faces numbered 2.
    EXPECT_EQ(std::count(m.begin(), m.end(), std::make_pair(2, 2)), 1);
    /* a shell on the bottom face: a *SURFACE of the set takes the faces
       no other element of the mesh holds, so the bottom face goes; a
       definition of plain elements becomes, when the pair is made, the
       faces no other element of the set holds, so it stays */
    Deck s;
    // Shell 3 lies on nodes 1 to 4, which is face 1 of element 1. Pair 1 uses ALL and must lose
    // that face, leaving nine; pair 2 uses PLAIN and must keep all ten.
    ASSERT_EQ(s.open(std::string(blocks) + "*ELEMENT, TYPE=S4\n3, 1, 2, 3, 4\n"
                                           "*SURFACE DEFINITION, NAME=PLAIN\nBOTH\n"
                                           "*CONTACT PAIR\nTOP, ALL\nTOP, PLAIN\n"),
              0);
    ASSERT_EQ(s.numPairs(), 2);
    std::vector<std::pair<int, int>> less = m;
    // The face must be present in the list for the erase to be valid. It is, as the bottom of the
    // lower block is free in the deck without the shell.
    less.erase(std::find(less.begin(), less.end(), std::make_pair(1, 1)));
    EXPECT_EQ(entities(s.pair(1), false), less);
    EXPECT_EQ(entities(s.pair(2), false), m);
}

// Five names are given after *CO-SIMULATION. TOP and ALL give one pair each, the second TOP adds
// nothing, NS gives no pair and no log line, and NOSUCH is logged. With the ordinary contact pair
// in front that makes three.
TEST(VdmABAFilContact, CoSimulationSurfacesBecomeOneSidedPairs)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*CONTACT PAIR\nTOP, BOT\n"
                                           "*STEP\n*STATIC\n*CO-SIMULATION, EXPORT\n"
                                           "TOP\nNS\nNOSUCH\nALL\nTOP\n*END STEP\n"),
              0);
    EXPECT_EQ(d.logged(), 1); // NOSUCH
    /* TOP named twice is one interface */
    /* the contact pair first, then one pair for each element surface; the
       node surface gives none */
    ASSERT_EQ(d.numPairs(), 3);
    for (int k : {2, 3})
    {
        SCOPED_TRACE(k);
        vis_CPair* cp = d.pair(k);
        // The slave kind starts at -1 because 0 is the expected answer: a call that wrote nothing
        // would otherwise pass.
        int type = 0, mkind = 0, skind = -1;
        vis_CPairGetType(cp, &type);
        vis_CPairInq(cp, &mkind, &skind);
        // Type 2 marks a co-simulation interface; an ordinary contact pair has type 1.
        EXPECT_EQ(type, 2);
        EXPECT_EQ(mkind, 3);
        EXPECT_EQ(skind, 0);
        EXPECT_TRUE(entities(cp, true).empty());
    }
    char name[256] = "";
    vis_CPairGetName(d.pair(2), name);
    EXPECT_STREQ(name, "TOP");
    EXPECT_EQ(entities(d.pair(2), false), (std::vector<std::pair<int, int>>{{1, 2}}));
    /* an element set without faces: its free faces */
    EXPECT_EQ(entities(d.pair(3), false).size(), 10u);
}

// *CO-SIMULATION belongs in a step and needs a direction
TEST(VdmABAFilContact, CoSimulationOutsideAStepOrWithoutDirectionFails)
{
    // An unknown direction such as REGION is both logged and reported, while a missing one is
    // reported with an empty parameter name. That text is compared whole, so the blank at its end
    // counts.
    struct Case
    {
        const char* deck;
        const char* report;
        int logged;
    } cases[] = {
        {"*CO-SIMULATION, EXPORT\nTOP\n", "Improper level, keyword= CO-SIMULATION", 0},
        {"*STEP\n*STATIC\n*CO-SIMULATION, REGION\nTOP\n*END STEP\n",
         "keyword= CO-SIMULATION, parameter= REGION", 1},
        {"*STEP\n*STATIC\n*CO-SIMULATION\nTOP\n*END STEP\n",
         "keyword= CO-SIMULATION, parameter= ", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.deck);
        Deck d;
        EXPECT_NE(d.open(std::string(blocks) + c.deck), 0);
        EXPECT_TRUE(d.reported(c.report));
        EXPECT_EQ(d.logged(), c.logged);
    }
}

TEST(VdmABAFilContact, AnalyticMasterGivesItsSurfaceNumber)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) +
                     "*SURFACE, TYPE=SEGMENTS, NAME=FLOOR\nSTART, -1., 0.\nLINE, 2., 0.\n"
                     "*SURFACE, TYPE=CYLINDER, NAME=ROLL\n0., 0., 3., 1., 0., 3.\n0., 1., 3.\n"
                     "START, 0., 0.\nLINE, 1., 0.\n"
                     "*CONTACT PAIR\nBOT, ROLL\nTOP, FLOOR\nTOP, NOSUCH\n"),
              0);
    /* the line naming no surface at all gives no pair */
    ASSERT_EQ(d.numPairs(), 2);
    // The number follows the order in which the analytic surfaces are defined, not the order of
    // the pairs. FLOOR is defined first and ROLL second, but the first pair names ROLL, hence 2
    // and then 1.
    const int want[2] = {2, 1};
    for (int k = 1; k <= 2; k++)
    {
        SCOPED_TRACE(k);
        vis_CPair* cp = d.pair(k);
        int mkind = 0, skind = 0, asid = 0;
        vis_CPairInq(cp, &mkind, &skind);
        vis_CPairGetAsid(cp, &asid);
        // An analytic master has a kind of its own and is identified by its surface number, so its
        // list of element faces stays empty.
        EXPECT_EQ(mkind, 2660);
        EXPECT_EQ(skind, 3);
        EXPECT_EQ(asid, want[k - 1]);
        EXPECT_TRUE(entities(cp, false).empty());
    }
    EXPECT_EQ(entities(d.pair(1), true), (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(entities(d.pair(2), true), (std::vector<std::pair<int, int>>{{1, 2}}));
}

// Two lines under one *TIE make two pairs that share a property, while a second *TIE makes its
// own. The second one also turns off the defaults checked on the first.
TEST(VdmABAFilContact, TieLinesShareOneTiedProperty)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*TIE, NAME=GLUE, POSITION TOLERANCE=0.01\n"
                                           "TOP, BOT\nBOT, TOP\n"
                                           "*TIE, NAME=LOOSE, ADJUST=NO, TYPE=NODE TO SURFACE\n"
                                           "NS, BOT\n"),
              0);
    vis_EProp* e = d.interaction("GLUE");
    ASSERT_NE(e, nullptr);
    // Integer value 136 of the property marks it as tied.
    EXPECT_EQ(eint(e, 136), 1);
    ASSERT_EQ(d.numPairs(), 3);
    for (int k = 1; k <= 2; k++)
    {
        SCOPED_TRACE(k);
        vis_CPair* cp = d.pair(k);
        EXPECT_EQ(ivalue(cp, 0), propId(e));
        // GLUE gives neither ADJUST nor TYPE, so these are the defaults of a tie: adjusted (value
        // 10) and surface to surface (value 8).
        EXPECT_EQ(ivalue(cp, 10), 1);
        EXPECT_EQ(ivalue(cp, 8), 1);
        EXPECT_EQ(dvalue(cp, 9), 0.01);
        char name[96] = "";
        vis_CPairGetName(cp, name);
        // Pairs of a tie take the name of the tie.
        EXPECT_STREQ(name, "GLUE");
    }
    vis_CPair* loose = d.pair(3);
    // TYPE=NODE TO SURFACE sets value 8 to 0, whereas ADJUST=NO leaves value 10 unset, which
    // ivalue() returns as -1.
    EXPECT_EQ(ivalue(loose, 8), 0);
    EXPECT_EQ(ivalue(loose, 10), -1);
    int mk = 0, sk = 0;
    vis_CPairInq(loose, &mk, &sk);
    EXPECT_EQ(sk, 1);
}

// Naming an interaction again reopens the property it already has. A *SURFACE BEHAVIOR that
// follows replaces the earlier one, while values it does not concern remain.
TEST(VdmABAFilContact, InteractionsAmendOneProperty)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) +
                     "*SURFACE INTERACTION, NAME=FRIC\n2.5\n"
                     "*SURFACE BEHAVIOR, PRESSURE-OVERCLOSURE=LINEAR\n1.0e5\n"
                     "*SURFACE INTERACTION, NAME=FRIC\n"
                     "*SURFACE BEHAVIOR, NO SEPARATION\n"
                     "*SURFACE INTERACTION, NAME=SOFT\n"
                     "*SURFACE BEHAVIOR, PRESSURE-OVERCLOSURE=LINEAR\n"
                     "*SURFACE INTERACTION, NAME=ODD\n"
                     "*SURFACE BEHAVIOR, PRESSURE-OVERCLOSURE=EXPONENTIAL\n1., 2.\n"
                     "*CONTACT PAIR, INTERACTION=FRIC\nTOP, BOT\n"),
              0);
    vis_EProp* f = d.interaction("FRIC");
    ASSERT_NE(f, nullptr);
    // FRIC, SOFT and ODD: neither the second FRIC block nor the pair that uses it adds a property.
    EXPECT_EQ(d.p->numeprop, 3);
    // Comes from the data line of the first FRIC block and survives the second block, which has no
    // data line.
    EXPECT_EQ(edouble(f, 14), 2.5);
    /* the second *SURFACE BEHAVIOR is HARD: stiffness 0 */
    EXPECT_EQ(edouble(f, 36), 0.);
    // Value 45 is set by NO SEPARATION in the second block.
    EXPECT_EQ(eint(f, 45), 1);
    ASSERT_EQ(d.numPairs(), 1);
    EXPECT_EQ(ivalue(d.pair(1), 0), propId(f));
    /* LINEAR without a line: 0 */
    vis_EProp* s = d.interaction("SOFT");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(edouble(s, 36), 0.);
    /* an unknown pressure-overclosure value is logged and sets nothing */
    vis_EProp* o = d.interaction("ODD");
    ASSERT_NE(o, nullptr);
    // Starts at 1 so that the expected 0 has to come from the call.
    int flag = 1;
    vis_EPropValueFlag(o, 36, &flag);
    EXPECT_EQ(flag, 0);
    // One entry in all: the data line under the rejected behavior is not logged a second time.
    EXPECT_EQ(d.logged(), 1);
}

// Counterpart of the test above: the same LINEAR line with no later block keeps its 1.0e5, so the
// 0 found there is the work of the second *SURFACE BEHAVIOR.
TEST(VdmABAFilContact, LinearStiffnessOfItsLine)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*SURFACE INTERACTION, NAME=FRIC\n"
                                           "*SURFACE BEHAVIOR, PRESSURE-OVERCLOSURE=LINEAR\n1.0e5\n"),
              0);
    ASSERT_NE(d.interaction("FRIC"), nullptr);
    EXPECT_EQ(edouble(d.interaction("FRIC"), 36), 100000.);
}

TEST(VdmABAFilContact, FaultsAreReported)
{
    // Reports spell a keyword without its blanks, so *SURFACE INTERACTION appears as
    // SURFACEINTERACTION; hyphens are kept.
    struct Case
    {
        const char* text;
        const char* report; /* null: logged instead */
        int pairs;
    };
    const Case cases[] = {
        {"*TIE\nTOP, BOT\n", "keyword= TIE, parameter= NAME", 0},
        {"*SURFACE INTERACTION\n1.\n", "keyword= SURFACEINTERACTION, parameter= NAME", 0},
        {"*TIE, NAME=T\n", "Data line missing, keyword= TIE", 0},
        {"*CONTACT PAIR\n", "Data line missing, keyword= CONTACTPAIR", 0},
        /* an unknown surface ends the tie: the later line makes nothing */
        {"*TIE, NAME=T\nTOP, NOPE\nTOP, BOT\n", nullptr, 0},
        /* a node surface of no node (its line logged) gives no pair */
        {"*SURFACE, TYPE=NODE, NAME=EMPTY\n99\n*CONTACT PAIR\nEMPTY, TOP\n", nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Deck d;
        // The error code is left unchecked because the cases differ: some are reported as errors,
        // others just leave a line in the log.
        d.open(std::string(blocks) + c.text);
        if (c.report)
            EXPECT_TRUE(d.reported(c.report));
        else
            EXPECT_EQ(d.logged(), 1);
        EXPECT_EQ(d.numPairs(), c.pairs);
    }
}

// Datasets carry the number of their pair after the colon. One tie line makes one pair, so names
// ending in 1 must be listed and CONT.T:2 must not.
TEST(VdmABAFilContact, PairsArePublished)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*TIE, NAME=GLUE\nTOP, BOT\n"), 0);
    int n = 0;
    vdm_ABAFilNumDataset(d.p, &n);
    std::vector<std::string> names;
    // Datasets are counted from 0, unlike pairs, nodes and elements, which start at 1.
    for (int i = 0; i < n; i++)
    {
        char dn[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_ABAFilInqDataset(d.p, i, dn, &lrec, &nrow, &ncol, &type);
        names.push_back(dn);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "CONT.T:1"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "CONT.TYPE.T:1"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "CONT.T:2"), names.end());
}

/* the faces of the hexahedra among `elems` that no other element of the
   mesh holds (a quadrilateral lying on a face holds it) */
size_t freeHexFaces(Deck& d, const std::vector<int>& elems)
{
    // Positions of the corners within the node list of a hexahedron. The order of the faces does
    // not matter, since they are counted and not compared by number.
    static const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // Gives the faces of one element as node indices: one for four nodes, six for eight, none for
    // other counts. Sorting the corners lets two elements that run round a shared face in
    // different directions give the same key, so 5, 6, 7, 8 equals 8, 7, 6, 5.
    auto corners = [&](int el, std::vector<std::array<int, 4>>& out) {
        int n = 0, ix[64];
        vis_ConnectElemNode(d.p->connect, el, &n, ix);
        if (n == 4)
            out.push_back({ix[0], ix[1], ix[2], ix[3]});
        else if (n == 8)
            for (const auto& f : faces)
                out.push_back({ix[f[0]], ix[f[1]], ix[f[2]], ix[f[3]]});
        for (auto& k : out)
            std::sort(k.begin(), k.end());
    };
    // Counted over the whole mesh and not just over elems, so a face between two volumes, or one
    // covered by a quadrilateral, reaches 2 and is not free.
    std::map<std::array<int, 4>, int> seen;
    for (int el = 1; el <= d.p->numelem; el++)
    {
        std::vector<std::array<int, 4>> fs;
        corners(el, fs);
        for (const auto& k : fs)
            seen[k]++;
    }
    size_t free = 0;
    for (int el : elems)
    {
        std::vector<std::array<int, 4>> fs;
        corners(el, fs);
        // Six faces mean a hexahedron. Quadrilaterals in the set have raised the counts above but
        // add no face of their own.
        if (fs.size() == 6)
            for (const auto& k : fs)
                free += seen[k] == 1;
    }
    return free;
}

/* tests/data/abaqus/gmsh-lbracket-contact.inp: the gmsh bracket with
   surfaces and contact definitions added by hand. Expected pairs:
   1 *CONTACT PAIR VOL2 (slave, element set Volume2) on VOL1 (master,
     element set Volume1): the faces of each volume that no other element
     holds (not the faces between volumes, nor those under the gmsh
     quadrilaterals): 12 master and 28 slave faces;
   2 *TIE TIEUP: slave node surface FIXN (the nodes of set "fixed") on
     master VOL3 (22 faces), tied, surface to surface;
   3 *CONTACT PAIR self contact of BRACKET (elements 19..54, 62 faces). */
TEST(VdmABAFilContact, GmshBracketWithContactsByHand)
{
    Deck d;
    const std::string path = dataPath("gmsh-lbracket-contact.inp");
    vdm_ABAFilOpen(d.p, 0, path.c_str(), VDM_ABAFIL_TYPE);
    ASSERT_EQ(vdm_ABAFilError(d.p), 0);
    ASSERT_EQ(d.numPairs(), 3);
    // Returns element indices rather than labels, which is what freeHexFaces expects.
    auto members = [&](const char* set) {
        void* v = nullptr;
        vdm_ABAFil_FindNamed(d.p, d.p->elsetnames, set, &v);
        std::vector<int> out;
        int n = 0;
        vis_IdTranInq((vis_IdTran*)v, &n);
        for (int k = 1; k <= n; k++)
        {
            int id = 0;
            vis_IdTranGetId((vis_IdTran*)v, k, &id);
            out.push_back(id);
        }
        return out;
    };
    std::vector<int> v1 = members("Volume1"), v2 = members("Volume2"), v3 = members("Volume3");
    // Stops here if a set was not found or is empty, rather than failing later on a face count
    // that would be harder to trace.
    ASSERT_FALSE(v1.empty());
    ASSERT_FALSE(v2.empty());
    vis_CPair* c1 = d.pair(1);
    // Checked twice: against the known number, and against a count made from the connectivity
    // without using the pair. A change to the mesh file breaks the first check alone, a change in
    // how free faces are found breaks both.
    EXPECT_EQ(entities(c1, false).size(), 12u);
    EXPECT_EQ(entities(c1, false).size(), freeHexFaces(d, v1));
    EXPECT_EQ(entities(c1, true).size(), 28u);
    EXPECT_EQ(entities(c1, true).size(), freeHexFaces(d, v2));
    vis_EProp* fric = d.interaction("FRIC");
    ASSERT_NE(fric, nullptr);
    EXPECT_EQ(ivalue(c1, 0), propId(fric));
    EXPECT_EQ(edouble(fric, 14), 1.5);
    vis_CPair* c2 = d.pair(2);
    int mk = 0, sk = 0;
    vis_CPairInq(c2, &mk, &sk);
    EXPECT_EQ(mk, 3);
    EXPECT_EQ(sk, 1);
    EXPECT_EQ(entities(c2, false).size(), 22u);
    EXPECT_EQ(entities(c2, false).size(), freeHexFaces(d, v3));
    int numentry = 0, nument = 0;
    vis_CPairSlaveNum(c2, &numentry, &nument);
    void* fixed = nullptr;
    vdm_ABAFil_FindNamed(d.p, d.p->nsetnames, "FIXNODES", &fixed);
    int nfixed = 0;
    vis_IdTranInq((vis_IdTran*)fixed, &nfixed);
    // Without this, a slave side and a node set that were both empty would agree.
    EXPECT_GT(nfixed, 0);
    EXPECT_EQ(nument, nfixed);
    ASSERT_NE(d.interaction("TIEUP"), nullptr);
    EXPECT_EQ(eint(d.interaction("TIEUP"), 136), 1);
    vis_CPair* c3 = d.pair(3);
    EXPECT_EQ(ivalue(c3, 7), 1);
    EXPECT_EQ(entities(c3, false).size(), 62u);
    EXPECT_EQ(entities(c3, false).size(), freeHexFaces(d, members("bracket")));
    // The log must be empty: no line of the file was passed over.
    EXPECT_EQ(d.logged(), 0);
}
/* surfaces of an instance named from the assembly: the pair's names are
   tried with the assembly's and the instance's prefixes */
TEST(VdmABAFilContact, QualifiedNamesInAnAssembly)
{
    Deck d;
    // The same two surfaces are named in two ways: plainly inside the instance, and as I1.TOP and
    // I1.BOT from the assembly. Both lines must reach the same faces of element 1.
    ASSERT_EQ(d.open("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                     "4, 0., 1., 0.\n5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
                     "*ELEMENT, TYPE=C3D8\n1, 1, 2, 3, 4, 5, 6, 7, 8\n*END PART\n"
                     "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I1, PART=P\n"
                     "*SURFACE, NAME=TOP\n1, S2\n*SURFACE, NAME=BOT\n1, S1\n"
                     "*CONTACT PAIR\nTOP, BOT\n*END INSTANCE\n"
                     "*CONTACT PAIR\nI1.TOP, I1.BOT\n*END ASSEMBLY\n"),
              0);
    ASSERT_EQ(d.numPairs(), 2);
    for (int k = 1; k <= 2; k++)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(entities(d.pair(k), false), (std::vector<std::pair<int, int>>{{1, 1}}));
        EXPECT_EQ(entities(d.pair(k), true), (std::vector<std::pair<int, int>>{{1, 2}}));
    }
}
TEST(VdmABAFilContact, SurfacesOfAPartServeEachInstance)
{
    Deck d;
    ASSERT_EQ(d.open("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                     "4, 0., 1., 0.\n5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
                     "*ELEMENT, TYPE=C3D8\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                     "*SURFACE, NAME=TOP\n1, S2\n*SURFACE, NAME=BOT\n1, S1\n*END PART\n"
                     "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I1, PART=P\n*END INSTANCE\n"
                     "*INSTANCE, NAME=I2, PART=P\n0., 0., 2.\n*END INSTANCE\n"
                     "*END ASSEMBLY\n*CONTACT PAIR\nI1.TOP, I2.BOT\n"),
              0);
    ASSERT_EQ(d.numPairs(), 1);
    // The surfaces are defined once, in the part, and each instance has its own copy. I1 holds
    // element 1 and I2 element 2, so the slave is the top of the first and the master the bottom
    // of the second.
    EXPECT_EQ(entities(d.pair(1), true), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(entities(d.pair(1), false), (std::vector<std::pair<int, int>>{{2, 1}}));
    /* a node surface of the part keeps its weights in each instance */
    Deck n;
    ASSERT_EQ(n.open("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                     "4, 0., 1., 0.\n5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
                     "*ELEMENT, TYPE=C3D8\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                     "*SURFACE, NAME=TOP\n1, S2\n*SURFACE, TYPE=NODE, NAME=LOW\n1, 0.5\n2\n"
                     "*END PART\n"
                     "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I1, PART=P\n*END INSTANCE\n"
                     "*INSTANCE, NAME=I2, PART=P\n0., 0., 2.\n*END INSTANCE\n"
                     "*END ASSEMBLY\n*CONTACT PAIR\nI2.LOW, I1.TOP\n"),
              0);
    ASSERT_EQ(n.numPairs(), 1);
    int mk = 0, sk = 0;
    vis_CPairInq(n.pair(1), &mk, &sk);
    ASSERT_EQ(sk, 1);
    std::vector<double> w;
    // Each instance has eight nodes, so nodes 1 and 2 of the part are indices 9 and 10 in I2. The
    // first has the weight 0.5 and the second, with a blank factor, has 1.
    for (int node = 9; node <= 10; node++)
    {
        double x = -1.;
        vis_CPairGetSlaveNodedv(n.pair(1), node, &x);
        w.push_back(x);
    }
    EXPECT_EQ(w, (std::vector<double>{0.5, 1.}));
}
} // namespace test_vdm_abafilcontact

namespace test_vdm_abafilcontact_published
{
using test_vdm_abafilcontact::blocks;
using test_vdm_abafilcontact::Deck;

/* The slave node areas of a pair are declared over the model's nodes, as
   the kit's contact-pair datasets are, whatever the number of pairs. */
TEST(VdmABAFilContact, SlaveNodeAreasSpanTheModelsNodes)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(blocks) + "*CONTACT PAIR\nNS, BOT\n*CONTACT PAIR\nNS2, TOP\n"), 0);
    ASSERT_EQ(d.numPairs(), 2);
    int n = 0;
    vdm_ABAFilNumDataset(d.p, &n);
    int found = 0;
    for (int i = 0; i < n; i++)
    {
        char dn[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ABAFilInqDataset(d.p, i, dn, &lrec, &nrow, &ncol, &type);
        // Searching backwards from position 0 can match at the start only, which makes this a test
        // for the prefix.
        if (std::string(dn).rfind("CONT.SLAV.AREA.N:", 0) != 0)
            continue;
        found++;
        // The column count is the twelve nodes of the model for both pairs. The record length
        // differs, being the number of slave nodes: four from TOPN for pair 1 and two from MIDN
        // for pair 2.
        EXPECT_EQ(ncol, 12) << dn;
        EXPECT_EQ(lrec, std::string(dn) == "CONT.SLAV.AREA.N:1" ? 4 : 2) << dn;
    }
    // Makes sure the checks in the loop were reached, once for each pair.
    EXPECT_EQ(found, 2);
}
} // namespace test_vdm_abafilcontact_published
