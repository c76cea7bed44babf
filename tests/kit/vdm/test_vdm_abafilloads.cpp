/* Restraints, constraint equations, loads and initial conditions of input
   decks: the restraint chain, load cases per step and what each keyword
   stores, read back from the cases the reader keeps. */
#include "test_vdm_abafil_history.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_abafilloads
{
using test_vdm_abafil_history::Deck;
typedef std::vector<int> Ints;
typedef std::vector<double> Reals;

TEST(VdmABAFilLoads, RestraintCasesFormAChainAcrossSteps)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*BOUNDARY\n1, 1\n"
                            "*STEP\n*STATIC\n*BOUNDARY\n2, 2\n*BOUNDARY\n4, 3\n*END STEP\n"
                            "*STEP\n*STATIC\n*BOUNDARY, OP=NEW\n3, 1, 3\n*END STEP\n"
                            "*STEP\n*STATIC\n*END STEP\n"
                            "*STEP\n*STATIC\n*BOUNDARY, OP=NEW\n*END STEP\n"),
              0);
    /* case 1 the model's, case 2 it and step 1's two lines, case 3 only
       step 2's node; step 3 keeps case 3, the empty OP=NEW gives none */
    EXPECT_EQ(d.count(d.p->rcases), 3);
    // Nodes 1 to 4 are passed as they stand here; later tests turn a label into an index with
    // d.node first.
    EXPECT_EQ(d.tags(1, 1), (Ints{1}));
    EXPECT_EQ(d.tags(1, 2), (Ints{}));
    EXPECT_EQ(d.tags(2, 1), (Ints{1}));
    EXPECT_EQ(d.tags(2, 2), (Ints{2}));
    EXPECT_EQ(d.tags(2, 4), (Ints{3}));
    EXPECT_EQ(d.tags(3, 1), (Ints{}));
    EXPECT_EQ(d.tags(3, 3), (Ints{1, 2, 3}));
    // Key 8 of a step names the restraint case it uses, with 0 for none. Steps 2 and 3 both give
    // 3, because a step without *BOUNDARY reuses the case before it instead of copying it.
    EXPECT_EQ(d.ival(1, 8), 2);
    EXPECT_EQ(d.dval(1, 9), 1.0);
    EXPECT_EQ(d.ival(2, 8), 3);
    EXPECT_EQ(d.ival(3, 8), 3);
    EXPECT_EQ(d.ival(4, 8), 0);
    EXPECT_EQ(d.spc(3, 3, 2).first, 1) << "fixed";
}

TEST(VdmABAFilLoads, BoundaryLineForms)
{
    // Type 1 is a fixed degree of freedom, type 2 one with a given value. The tags differ from the
    // deck's numbers above 6: 11 comes back as tag 7, and the range 7 to 9 as tags 8, 9 and 10. A
    // blank last number, as in "7, 11, , 100.0", restrains the first one alone.
    struct Case
    {
        const char* line;
        Ints tags;
        int type;
        double value;
    } cases[] = {
        {"7, ENCASTRE", {1, 2, 3, 4, 5, 6}, 1, 0.},
        {"7, pin", {1, 2, 3}, 1, 0.},
        {"7, XSYMM", {1, 5, 6}, 1, 0.},
        {"7, NOWARP", {9}, 1, 0.},
        {"7, NOOVAL", {}, 0, 0.},
        {"7, 1, 3", {1, 2, 3}, 1, 0.},
        {"7, 1, 3, 0.5", {1, 2, 3}, 2, 0.5},
        {"7, 11, , 100.0", {7}, 2, 100.},
        {"7, 7, 9", {8, 9, 10}, 1, 0.},
        {"7, 10", {}, 0, 0.},
    };
    for (const Case& c : cases)
    {
        Deck d;
        ASSERT_EQ(d.openHistory(std::string("*BOUNDARY\n") + c.line + "\n"), 0) << c.line;
        // A row without tags expects no restraint case at all, not an empty one. It has to leave
        // the loop here, because c.tags.back() below is undefined on an empty vector.
        if (c.tags.empty())
        {
            EXPECT_EQ(d.count(d.p->rcases), 0) << c.line;
            continue;
        }
        Ints got = d.tags(1, d.node(7));
        EXPECT_EQ(got, c.tags) << c.line;
        // Type and value are compared for the last tag of the row: "7, 1, 3, 0.5" is checked at
        // tag 3 as (2, 0.5).
        EXPECT_EQ(d.spc(1, d.node(7), c.tags.back()), std::make_pair(c.type, c.value)) << c.line;
    }
}

TEST(VdmABAFilLoads, BoundaryFaults)
{
    {
        Deck d;
        // An unknown name in place of a degree of freedom makes the open itself fail, while the
        // faults in the blocks below still return 0.
        EXPECT_EQ(d.openHistory("*BOUNDARY\n7, CLAMPED\n"), SYS_ERROR_VALUE);
        EXPECT_TRUE(d.reported("Improper value, keyword= BOUNDARY"));
    }
    {
        /* a degree of freedom beyond 12 and an unknown label: logged lines,
           nothing of them stored; the good line stays */
        Deck d;
        // A bad end of a range drops the whole line: "7, 1, 14" leaves node 7 without even degree
        // of freedom 1. The two lines for node 7 and the one for label 99 give the three log
        // entries.
        ASSERT_EQ(d.openHistory("*BOUNDARY\n7, 13\n7, 1, 14\n99, 1\n8, 2\n"), 0);
        EXPECT_EQ(d.logKinds(), (Ints{-8, -8, -8}));
        EXPECT_EQ(d.tags(1, d.node(7)), (Ints{}));
        EXPECT_EQ(d.tags(1, d.node(8)), (Ints{2}));
    }
    {
        /* a text naming neither a set nor a node ends the keyword and folds
           nothing in */
        Deck d;
        // Unlike the unknown number 99 above, an unknown text costs the whole keyword. The valid
        // "7, 1" before it and "8, 2" after it are lost too, so no case is made.
        ASSERT_EQ(d.openHistory("*BOUNDARY\n7, 1\nNOSUCHSET, 2\n8, 2\n"), 0);
        EXPECT_EQ(d.count(d.p->rcases), 0);
        EXPECT_TRUE(d.reported("card image:NOSUCHSET, 2"));
    }
}

TEST(VdmABAFilLoads, RetainedDofsAndBaseMotion)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*BOUNDARY\n4, 1\n9, 1, 2\n"
                            "*STEP\n*FREQUENCY\n5\n*END STEP\n"
                            "*STEP\n*STEADY STATE DYNAMICS\n1., 10.\n"
                            "*BASE MOTION, DOF=1, TYPE=ACCELERATION\n"
                            "*RETAINED NODAL DOFS\n10, 1\n11\n*END STEP\n"),
              0);
    /* step 2's case copies case 1 and takes the base motion and the
       retained degrees of freedom */
    EXPECT_EQ(d.ival(2, 8), 2);
    // Both nodes are fixed in direction 1 by the model. The base motion turns that into a
    // prescribed value (type 2) of 1.0, the factor when no SCALE is given.
    for (int label : {4, 9})
    {
        EXPECT_EQ(d.spc(2, d.node(label), 1), std::make_pair(2, 1.0)) << label;
        int dot = -1;
        // The dot is the order of the time derivative: 2 for TYPE=ACCELERATION. Starting from -1
        // shows that the call wrote it.
        vis_RCaseSPCDot(d.rcase(2), d.node(label), 1, &dot);
        EXPECT_EQ(dot, 2) << label;
    }
    // The base motion must work on the step's copy. Written into case 1, it would change the type
    // here from 1 to 2.
    EXPECT_EQ(d.spc(1, d.node(4), 1).first, 1) << "case 1 as the model gave it";
    EXPECT_EQ(d.tags(2, d.node(10)), (Ints{1}));
    // A label without a degree of freedom retains 1 to 6, each stored as a prescribed value of 0.
    EXPECT_EQ(d.tags(2, d.node(11)), (Ints{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d.spc(2, d.node(11), 6), std::make_pair(2, 0.0));

    // The first row lacks a *BOUNDARY and the fifth has a *STATIC step instead of *FREQUENCY; the
    // three between spoil one parameter. These end with code 12. Leaving DOF out altogether, as in
    // the last row, is an error of the keyword's parameters and returns SYS_ERROR_VALUE.
    struct Fault
    {
        const char* history;
        int code;
        const char* text;
    } faults[] = {
        {"*STEP\n*FREQUENCY\n5\n*BASE MOTION, DOF=1\n", 12, "No BOUNDARY defined"},
        {"*BOUNDARY\n4, 1\n*STEP\n*FREQUENCY\n5\n*BASE MOTION, DOF=x\n", 12,
         "Invalid BASEMOTION DOF"},
        {"*BOUNDARY\n4, 1\n*STEP\n*FREQUENCY\n5\n*BASE MOTION, DOF=1, SCALE=big\n", 12,
         "Invalid BASEMOTION SCALE"},
        {"*BOUNDARY\n4, 1\n*STEP\n*FREQUENCY\n5\n*BASE MOTION, DOF=1, BASENAME=NONE\n", 12,
         "Invalid BASEMOTION BASENAME"},
        {"*BOUNDARY\n4, 1\n*STEP\n*STATIC\n*BASE MOTION, DOF=1\n", 12, "No FREQUENCY step found"},
        {"*BOUNDARY\n4, 1\n*STEP\n*FREQUENCY\n5\n*BASE MOTION, SCALE=2.\n", SYS_ERROR_VALUE,
         "keyword= BASEMOTION, parameter= DOF"},
    };
    for (const Fault& f : faults)
    {
        // A new deck for each row keeps the reports of one fault from satisfying the check of the
        // next.
        Deck e;
        EXPECT_EQ(e.openHistory(f.history), f.code) << f.history;
        EXPECT_TRUE(e.reported(f.text)) << f.history;
    }
}

TEST(VdmABAFilLoads, BaseNamedBoundaryMakesTheBaseSet)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*FREQUENCY\n5\n*BOUNDARY, BASENAME=B1\nBASE, 2\n"
                            "*BASE MOTION, DOF=2, BASENAME=B1, SCALE=3.\n*END STEP\n"),
              0);
    // The nodes of a *BOUNDARY with a BASENAME are kept as a node set under the key "BASENAME=B1",
    // prefix included. *BASE MOTION names the same base, and the set has the four nodes of BASE.
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->nsetnames, "BASENAME=B1", &v);
    ASSERT_TRUE(v);
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(d.stype(1), 5) << "a frequency step with base motion";
    // Without a TYPE or a restraint from the model, the motion still lands on the nodes of the
    // base: direction 2, with the SCALE of 3 as its value.
    EXPECT_EQ(d.spc(1, d.node(3), 2), std::make_pair(2, 3.0));
}

TEST(VdmABAFilLoads, EquationsAndMultipointConstraints)
{
    Deck d;
    // The first equation spreads its three terms over two data lines, and the second names a set
    // as one term. The third, the TIE, the WELD and the last equation are faulty and must not
    // disturb their neighbours.
    ASSERT_EQ(d.openHistory("*EQUATION\n3\n1, 1, 1.0, 2, 1, -0.5\n3, 2, 2.0\n"
                            "2\nBASE, 3, 1.0, 7, 3, -1.0\n"
                            "2\n1, 13, 1.0, 2, 1, 1.0\n"
                            "*MPC\nBEAM, 10, 12\nTIE, 10, 99\nWELD, 1, 2\nLINK, 9, 11\n"
                            "*EQUATION\n3\n1, 1, 1.0\n"),
              0);
    vis_MCase* mc = (vis_MCase*)nullptr;
    void* v = nullptr;
    vsy_HashTableLookup(d.p->mcases, 1, &v);
    mc = (vis_MCase*)v;
    ASSERT_TRUE(mc);
    // The right-hand side starts at 1 so that the 0 expected below has to be written by the call.
    // Sixteen places are enough for the longest equation here, which has five terms.
    int n = 0, ix[16], ig[16];
    double c[16], rhs = 1.;
    vis_MCaseMPCdv(mc, 1, &n, ix, ig, c, &rhs);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(Ints(ix, ix + 3), (Ints{d.node(1), d.node(2), d.node(3)}));
    EXPECT_EQ(Ints(ig, ig + 3), (Ints{1, 1, 2}));
    EXPECT_EQ(Reals(c, c + 3), (Reals{1.0, -0.5, 2.0}));
    EXPECT_EQ(rhs, 0.);
    vis_MCaseMPCdv(mc, 2, &n, ix, ig, c, &rhs);
    // BASE counts as one of the two terms in the deck but is spread over its nodes: 4 for BASE and
    // 1 for node 7 make 5.
    EXPECT_EQ(n, 5) << "a set of four nodes gives four terms";
    int type = 0;
    // Faulty constraints use up no id. The two good equations hold 1 and 2, so BEAM gets 3 and
    // LINK gets 4, though a bad equation and two bad *MPC lines stand between them.
    vis_MCaseCon(mc, 3, &type, &n, ix);
    EXPECT_EQ(type, 5) << "the equation with DOF 13 is not stored";
    EXPECT_EQ(Ints(ix, ix + 2), (Ints{d.node(10), d.node(12)}));
    vis_MCaseCon(mc, 4, &type, &n, ix);
    EXPECT_EQ(type, 4);
    int maxi = 0, maxt = 0, maxr = 0;
    vis_MCaseMax(mc, &maxi, &maxt, &maxr);
    EXPECT_EQ(maxi, 4) << "the cut-short equation at the end stores nothing";
    /* DOF 13, the label 99, the type WELD, the short equation */
    EXPECT_EQ(d.logKinds(), (Ints{-8, -8, -8, -8}));
    EXPECT_EQ(d.p->hasmpc, 1);
}

TEST(VdmABAFilLoads, ConcentratedLoadsAddUpAndCarryOver)
{
    Deck d;
    // The surface TOP is defined after the steps that load it, so a step has to find a surface
    // that comes later in the deck.
    ASSERT_EQ(d.openHistory("*STEP\n*STATIC\n*CLOAD\n5, 2, 10.\n5, 2, 5.\n6, 11, 7.\n6, 10, 3.\n"
                            "6, 13, 1.\n7, 6, 2.\n*END STEP\n"
                            "*STEP\n*STATIC\n*DSLOAD\nTOP, P, 4.\n*END STEP\n"
                            "*STEP\n*STATIC\n*DSLOAD, OP=NEW\nTOP, P, 6.\n*END STEP\n"
                            "*STEP\n*STATIC\n*END STEP\n"
                            "*SURFACE, NAME=TOP, TYPE=ELEMENT\nHEX, S2\n"),
              0);
    // Loads on the same node and direction add up: 10 and 5 give 15. The last argument of conc
    // picks the kind: 1 for forces, 2 for moments, 3 for degree of freedom 11. Degree of freedom 6
    // is therefore the third moment.
    EXPECT_EQ(d.conc(1, d.node(5), 1), (Reals{0., 15., 0.}));
    EXPECT_EQ(d.conc(1, d.node(6), 3), (Reals{7.}));
    EXPECT_EQ(d.conc(1, d.node(7), 2), (Reals{0., 0., 2.}));
    EXPECT_EQ(d.logKinds(), (Ints{-8})) << "DOF 13";
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->surfacenames, "TOP", &v);
    ASSERT_TRUE(v);
    int face = 0;
    // The face number is taken from the surface itself, so the checks below don't depend on how S2
    // is numbered in the kit.
    vis_IdTranGetEnt((vis_IdTran*)v, 1, &face);
    ASSERT_GT(face, 0);
    /* step 2: the force of step 1 and the pressure; step 3: the pressure
       alone; step 4 keeps case 3 */
    EXPECT_EQ(d.conc(2, d.node(5), 1), (Reals{0., 15., 0.}));
    EXPECT_EQ(d.dist(2, 3, 1, face, 2), 4.);
    // OP=NEW stands on *DSLOAD alone, yet the concentrated force carried over from step 1 goes as
    // well.
    EXPECT_EQ(d.conc(3, d.node(5), 1), (Reals{0., 0., 0.}));
    EXPECT_EQ(d.dist(3, 3, 1, face, 2), 6.);
    // The list of a step holds the ids of its load cases. Step 4 adds no load and points to case 3
    // again, which is why four steps make three cases.
    EXPECT_EQ(d.ilist(1, 2, 3), (Ints{1}));
    EXPECT_EQ(d.ilist(2, 2, 3), (Ints{2}));
    EXPECT_EQ(d.ilist(3, 2, 3), (Ints{3}));
    EXPECT_EQ(d.ilist(4, 2, 3), (Ints{3}));
    EXPECT_EQ(d.count(d.p->lcases), 3);
}

TEST(VdmABAFilLoads, EmptyLoadCaseOfAStepIsDropped)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*STATIC\n*CLOAD\n5, 1, 1.\n*END STEP\n"
                            "*STEP\n*STATIC\n*CLOAD, OP=NEW\n*END STEP\n"
                            "*STEP\n*STATIC\n*CLOAD\n5, 1, 2.\n*END STEP\n"),
              0);
    // Step 2 begins a case and OP=NEW empties it. The case is removed and its id 2 is free again
    // for step 3.
    EXPECT_EQ(d.ival(2, 2), 0) << "no loads in step 2";
    EXPECT_EQ(d.ilist(3, 2, 3), (Ints{2})) << "ids stay contiguous";
    // Had the load of step 1 come through, the force would be 1 + 2 = 3 instead of 2.
    EXPECT_EQ(d.conc(2, d.node(5), 1), (Reals{2., 0., 0.})) << "step 3 starts from no load";
}

/* the progress callback stands in for *TRANSFORM: node 5 gets a system
   turned 90 degrees about z before the loads are read */
void giveNodeASystem(vdm_ABAFil* p, void*)
{
    // The system has to exist before the load lines are stored, so the callback waits for the
    // progress text of the second pass at *CLOAD and ignores the other calls.
    if (!strstr(p->progress, "pass 2") || !strstr(p->progress, "keyword CLOAD"))
        return;
    void* v = nullptr;
    // The progress text can match more than once. Finding id 77 in the table means the work is
    // done, and a second system is not made.
    vsy_HashTableLookup(p->coordsys, 77, &v);
    if (v)
        return;
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 1);
    // The triad holds the axes one after another: local x is global (0, 1, 0), local y is (-1, 0,
    // 0), and z stays. A force of 10 along local x is thus (0, 10, 0) globally.
    double origin[3] = {0., 0., 0.}, triad[9] = {0., 1., 0., -1., 0., 0., 0., 0., 1.};
    vis_CoordSysSetOriginTriad(cs, origin, triad);
    vsy_HashTableInsert(p->coordsys, 77, cs);
    int index = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), 5, &index);
    // The node refers to its system by the id 77, so the table entry above must use the same
    // number.
    vis_ConnectSetNodeAssoc(p->connect, 4, index, 77);
}

TEST(VdmABAFilLoads, LoadInANodeSystemIsTurnedOnce)
{
    Deck d;
    // The callback does its work while the deck is read and has to be set before openHistory.
    vdm_ABAFilSetCallback(d.p, giveNodeASystem, nullptr);
    ASSERT_EQ(d.openHistory("*STEP\n*STATIC\n*CLOAD\n5, 1, 10.\n6, 1, 10.\n5, 4, 2.\n*END STEP\n"),
              0);
    /* read back after publication: turned into global components once */
    Reals f = d.conc(1, d.node(5), 1);
    EXPECT_NEAR(f[0], 0., 1e-12);
    EXPECT_NEAR(f[1], 10., 1e-12);
    EXPECT_NEAR(f[2], 0., 1e-12);
    EXPECT_EQ(d.conc(1, d.node(6), 1), (Reals{10., 0., 0.}));
    Reals m = d.conc(1, d.node(5), 2);
    EXPECT_NEAR(m[1], 2., 1e-12);
}

TEST(VdmABAFilLoads, ElementLoadsByLabelAndShape)
{
    // The middle fields are passed to dist as entity kind, element, face and load type. Deck and
    // kit number faces differently: P4 of the hexahedron is face 6, P4 of the tetrahedron face 3.
    // A pressure on the shell changes sign, 2 to -2. The traction row expects 0 because dist
    // returns the first component of its vector.
    struct Case
    {
        const char* line;
        int ent, elem, face, type;
        double value;
    } cases[] = {
        {"HEX, P3, 2.", 3, 1, 3, 2, 2.},
        {"HEX, P4, 2.", 3, 1, 6, 2, 2.},
        {"HEX, P, 2.", 3, 1, 1, 2, 2.},
        {"TET, P4, 2.", 3, 2, 3, 2, 2.},
        {"TET, P3, 2.", 3, 2, 4, 2, 2.},
        {"SHELL, P, 2.", 3, 3, 1, 2, -2.},
        {"1, TRVEC2, 3., 0., 0., 2.", 3, 1, 2, 1, 0.},
    };
    for (const Case& c : cases)
    {
        Deck d;
        ASSERT_EQ(d.openHistory(std::string("*STEP\n*STATIC\n*DLOAD\n") + c.line + "\n*END STEP\n"),
                  0)
            << c.line;
        EXPECT_EQ(d.dist(1, c.ent, c.elem, c.face, c.type), c.value) << c.line;
    }
    Deck d;
    ASSERT_EQ(
        d.openHistory("*STEP\n*STATIC\n*DLOAD\n1, TRVEC2, 3., 0., 0., 2.\n"
                      "HEX, GRAV, 9.81, 0., 0., -2.\nHEX, CENTRIF, 4., 1., 1., 0., 0., 0., 5.\n"
                      "HEX, P7, 1.\nNOSET, P, 1.\n*END STEP\n"),
        0);
    double v[64] = {0.};
    // The direction of a traction is not brought to unit length: 3 times (0, 0, 2) gives 6, where
    // a unit vector would give 3.
    vis_LCaseDistdv(d.lcase(1), 3, 1, 2, 1, 0, v);
    EXPECT_EQ(Reals(v, v + 3), (Reals{0., 0., 6.})) << "traction: magnitude times direction";
    double g[3], c[3], w[3], wd[3];
    // Here the directions are brought to unit length: 9.81 along (0, 0, -2) gives -9.81. CENTRIF
    // takes the square of the speed, so 4 about the axis (0, 0, 5) gives a rotation of 2 about z
    // through the point (1, 1, 0).
    vis_LCaseAcceldv(d.lcase(1), g, c, w, wd);
    EXPECT_EQ(Reals(g, g + 3), (Reals{0., 0., -9.81}));
    EXPECT_EQ(Reals(w, w + 3), (Reals{0., 0., 2.}));
    EXPECT_EQ(Reals(c, c + 3), (Reals{1., 1., 0.}));
    EXPECT_EQ(d.logKinds(), (Ints{-8})) << "the unknown set";
}

TEST(VdmABAFilLoads, ElementLoadFaults)
{
    // The CENTRIF value is a squared speed and can't be negative, and the ROTA axis of length zero
    // gives no direction.
    struct Case
    {
        const char* line;
        int code;
        const char* text;
    } cases[] = {
        {"*DLOAD\nHEX, CENTRIF, -4., 0., 0., 0., 0., 0., 1.\n", SYS_ERROR_VALUE,
         "Improper value, keyword= DLOAD"},
        {"*DLOAD\nHEX, ROTA, 4., 0., 0., 0., 0., 0., 0.\n", SYS_ERROR_VALUE,
         "Improper value, keyword= DLOAD"},
        {"*DLOAD, AMPLITUDE\nHEX, P, 1.\n", SYS_ERROR_VALUE,
         "Amplitude not found, keyword= DLOAD, set= "},
        /* a misspelt amplitude */
        {"*DLOAD, AMPLITUDE=RAMPP\nHEX, P, 1.\n", SYS_ERROR_VALUE,
         "Amplitude not found, keyword= DLOAD, set= RAMPP"},
    };
    for (const Case& c : cases)
    {
        Deck d;
        // The amplitude RAMP is defined ahead of every row, so RAMPP fails because of its spelling
        // and not for want of any amplitude.
        EXPECT_EQ(d.openHistory(std::string("*AMPLITUDE, NAME=RAMP\n0., 0., 1., 1.\n*STEP\n*STATIC\n") +
                                c.line + "*END STEP\n"),
                  c.code)
            << c.line;
        EXPECT_TRUE(d.reported(c.text)) << c.line;
    }
    Deck d;
    // The counterpart of the rows above: with the right name the same load opens without a report.
    EXPECT_EQ(d.openHistory("*AMPLITUDE, NAME=RAMP\n0., 0., 1., 1.\n*STEP\n*STATIC\n"
                            "*DLOAD, AMPLITUDE=RAMP\nHEX, P, 1.\n*END STEP\n"),
              0);
    EXPECT_TRUE(d.capture.reports().empty());
}

TEST(VdmABAFilLoads, ImaginaryLoadsGoToTheImaginaryPart)
{
    Deck d;
    // The two *DLOAD blocks load the same face. They must stay apart as 2 imaginary and 5 real,
    // not add up to 7 or replace one another.
    ASSERT_EQ(d.openHistory("*STEP\n*STATIC\n*DLOAD, IMAGINARY\nHEX, P3, 2.\n*DLOAD\nHEX, P3, 5.\n"
                            "*CLOAD, IMAGINARY\n5, 1, 3.\n*END STEP\n"
                            "*STEP\n*STATIC\n*CLOAD\n6, 1, 1.\n*END STEP\n"),
              0);
    vis_LCase* lc = d.lcase(1);
    int flag = 0;
    vis_LCaseGetComplex(lc, &flag);
    EXPECT_TRUE(flag);
    double v[64] = {0.};
    // In mode 5 a read returns real and imaginary parts in turn, so three force components need
    // six places. The imaginary force of 3 in direction 1 is f[1], and f[2] would be the real part
    // of direction 2.
    vis_LCaseSetComplexMode(lc, 5);
    vis_LCaseDistdv(lc, 3, 1, 3, 2, 0, v);
    EXPECT_EQ(v[0], 5.) << "real part";
    EXPECT_EQ(v[1], 2.) << "imaginary part";
    double f[6] = {0.};
    vis_LCaseConcdv(lc, d.node(5), 1, f);
    EXPECT_EQ(f[0], 0.);
    EXPECT_EQ(f[1], 3.);
    // The mode is set on the case itself and not per call, so it is set to 1 again when both parts
    // have been read.
    vis_LCaseSetComplexMode(lc, 1);
    /* the next step's case starts with both parts */
    vis_LCase* next = d.lcase(2);
    ASSERT_TRUE(next);
    vis_LCaseSetComplexMode(next, 5);
    double g[6] = {0.};
    vis_LCaseConcdv(next, d.node(5), 1, g);
    EXPECT_EQ(g[1], 3.) << "imaginary part carried over";
    double w[64] = {0.};
    vis_LCaseDistdv(next, 3, 1, 3, 2, 0, w);
    EXPECT_EQ(w[0], 5.);
    EXPECT_EQ(w[1], 2.);
    vis_LCaseSetComplexMode(next, 1);
}

TEST(VdmABAFilLoads, HeatLoads)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*HEAT TRANSFER, STEADY STATE\n"
                            "*DFLUX\nHEX, S3, 7.\n*DFLUX, OP=NEW\nHEX, S4, 2.\nHEX, BF, 3.\n"
                            "*DSFLUX\nTOP, S, 5.\n"
                            "*FILM\nHEX, F1, 20., 0.5\nTET, F2, 30., HOT\n"
                            "*RADIATE\nHEX, R5, 40., 0.9\n"
                            "*SFILM\nTOP, F, 25., 0.1\n"
                            "*CFLUX\n5, 11, 8.\nNOSET, 11, 1.\n*END STEP\n"
                            "*SURFACE, NAME=TOP, TYPE=ELEMENT\nHEX, S2\n"),
              0);
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->surfacenames, "TOP", &v);
    int face = 0;
    vis_IdTranGetEnt((vis_IdTran*)v, 1, &face);
    // dist gives NaN where a face holds no load. NaN is unequal to itself, so this needs isnan and
    // not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(d.dist(1, 3, 1, 3, 5))) << "cleared by OP=NEW";
    EXPECT_EQ(d.dist(1, 3, 1, 6, 5), 2.) << "S4 of a hexahedron is kit face 6";
    EXPECT_EQ(d.dist(1, 3, 1, face, 5), 5.) << "the surface's face as it holds it";
    // Film and radiation lines give two numbers. The value read back is the first, such as 20 of
    // "20., 0.5".
    EXPECT_EQ(d.dist(1, 3, 1, 1, 6), 20.);
    EXPECT_EQ(d.dist(1, 3, 1, 4, 10), 40.) << "R5 of a hexahedron is kit face 4";
    EXPECT_EQ(d.dist(1, 3, 1, face, 6), 25.);
    EXPECT_TRUE(std::isnan(d.dist(1, 3, 2, 2, 6))) << "a film property stores no load";
    double heat[27] = {0.};
    vis_LCaseElemdv(d.lcase(1), 1, 2, heat);
    EXPECT_EQ(heat[0], 3.);
    EXPECT_EQ(d.conc(1, d.node(5), 3), (Reals{8.}));
    EXPECT_EQ(d.p->stepnonlin, 1) << "radiation";
    int id = 0;
    // No *FILM PROPERTY defines HOT in this deck; the name occurs just in the TET line of *FILM.
    vdm_ABAFil_MakeCurveName(d.p, "HOT", "FILMPROPERTY", &id, nullptr);
    EXPECT_EQ(id, 1) << "made by *FILM";
    EXPECT_EQ(d.logKinds(), (Ints{-8})) << "the unknown set of *CFLUX";
}

TEST(VdmABAFilLoads, TemperaturesAndInitialConditions)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*INITIAL CONDITIONS, TYPE=TEMPERATURE\nBASE, 20.\n"
                            "*INITIAL CONDITIONS, TYPE=VELOCITY\n7, 2, 3.5\n7, 14, 1.\n"
                            "*STEP\n*STATIC\n*TEMPERATURE\n5, 100.\n*END STEP\n"),
              0);
    EXPECT_EQ(d.conc(1, d.node(2), 4), (Reals{20.}));
    // The initial temperatures take load case 1, so the first step's own case is number 2. It
    // starts as a copy with 20 on node 2 and adds the 100 on node 5.
    EXPECT_EQ(d.conc(2, d.node(2), 4), (Reals{20.})) << "step 1 starts from the initial case";
    EXPECT_EQ(d.conc(2, d.node(5), 4), (Reals{100.}));
    EXPECT_EQ(d.ival(1, 25), 1);
    EXPECT_EQ(d.ival(1, 14), 1) << "thermal strain";
    vis_ICase* ic = nullptr;
    void* v = nullptr;
    vsy_HashTableLookup(d.p->icases, 1, &v);
    ic = (vis_ICase*)v;
    ASSERT_TRUE(ic);
    int nt = 0, tags[31];
    double vals[31];
    // The third argument picks the quantity: 1 reads temperatures, which come back under tag 7,
    // and 2 reads velocities under their direction. The faulty "7, 14, 1." must not add a second
    // entry to the velocity of node 7.
    vis_ICaseSPVdv(ic, d.node(3), 1, &nt, tags, vals);
    ASSERT_EQ(nt, 1);
    EXPECT_EQ(tags[0], 7);
    EXPECT_EQ(vals[0], 20.);
    vis_ICaseSPVdv(ic, d.node(7), 2, &nt, tags, vals);
    ASSERT_EQ(nt, 1);
    EXPECT_EQ(tags[0], 2);
    EXPECT_EQ(vals[0], 3.5);
    EXPECT_EQ(d.logKinds(), (Ints{-8})) << "DOF 14";

    Deck e;
    // The unknown set stands first, so the good line "5, 2." after it is never stored and the step
    // ends up without a load case. The open still returns 0.
    EXPECT_EQ(e.openHistory("*STEP\n*STATIC\n*TEMPERATURE\nNOSET, 1.\n5, 2.\n*END STEP\n"), 0);
    EXPECT_TRUE(e.reported("card image:NOSET, 1.")) << "code 4 ends the keyword";
    EXPECT_EQ(e.ival(1, 2), 0) << "nothing stored";
}
/* cases the deck leaves empty are published without a refused
   declaration */
TEST(VdmABAFilLoads, EmptyCasesOpenAndPublish)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*INITIAL CONDITIONS\n*TEMPERATURE\n*EQUATION\n*MPC\n"), 0);
    // *INITIAL CONDITIONS and *TEMPERATURE keep their cases even without data lines, unlike the
    // load case that OP=NEW empties in a step.
    EXPECT_EQ(d.count(d.p->icases), 1);
    EXPECT_EQ(d.count(d.p->lcases), 1);
    EXPECT_EQ(d.p->mcid, 1);
    EXPECT_TRUE(d.capture.reports().empty()) << "no declaration refused";
}
/* a step after *END ASSEMBLY names an assembly set as written: one whose
   name holds the assembly's name is found as well as any */
TEST(VdmABAFilLoads, StepFindsAssemblySetsWhateverTheirName)
{
    // LOADA and PARTS contain the assembly's name A without having its prefix, TOP doesn't contain
    // it, and A.TOP is written with the prefix. A search for the bare letter would mistake the
    // first two for names already prefixed.
    for (const char* set : {"LOADA", "TOP", "PARTS", "A.TOP"})
    {
        SCOPED_TRACE(set);
        // This is the name the reader must store: "A." is added unless it is already there, so TOP
        // and A.TOP both become A.TOP.
        const std::string stored = std::strncmp(set, "A.", 2) == 0 ? set : std::string("A.") + set;
        Deck d;
        // Inside the assembly the set is defined without the prefix, which substr(2) cuts off,
        // while *CLOAD uses the name exactly as listed.
        ASSERT_EQ(d.open(std::string("*PART, NAME=P\n*NODE\n1,0,0,0\n2,1,0,0\n"
                                     "*ELEMENT, TYPE=T3D2\n1,1,2\n*END PART\n*ASSEMBLY, NAME=A\n"
                                     "*INSTANCE, NAME=I1, PART=P\n*END INSTANCE\n*NSET, NSET=") +
                         stored.substr(2) +
                         ", INSTANCE=I1\n2\n*END ASSEMBLY\n"
                         "*STEP\n*STATIC\n*CLOAD\n" +
                         set + ", 1, 5.\n*END STEP\n"),
                  0);
        void* v = nullptr;
        vsy_DictionaryLookup(d.p->nsetnames, stored.c_str(), &v);
        ASSERT_NE(v, nullptr);
        int node = 0;
        // The set holds node indices, not labels, so the member goes to conc directly without
        // d.node.
        vis_IdTranGetId((vis_IdTran*)v, 1, &node);
        ASSERT_GT(node, 0);
        ASSERT_EQ(d.count(d.p->lcases), 1) << "the load is kept";
        EXPECT_EQ(d.conc(1, node, 1), (Reals{5., 0., 0.}));
        EXPECT_TRUE(d.capture.reports().empty());
    }
}
} // namespace test_vdm_abafilloads
