/* Steps, procedures, output requests, parameters and amplitudes of input
   decks: the solution properties, curves and parameters the reader keeps,
   and the datasets it publishes. */
#include "test_vdm_abafil_history.h"
#include "vdm_abafil.h"
#include "vdm_abascan.h"
#include "vsy_dictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_vdm_abafilsteps
{
using test_vdm_abafil_history::Deck;

// Completes a step that the caller has opened with its own *STEP line. *STATIC has no data line
// here, so a test that uses it checks only flags and types, not times.
const char* const kStatic = "*STATIC\n*END STEP\n";

// The two properties part ways on a perturbation step. Property 15 follows the NLGEOM setting in
// force, so the four steps give 1, 1, 0, 1. Property 16 is 1 in step 1 but 0 in step 4, where
// PERTURBATION overrides an NLGEOM given on the same line.
TEST(VdmABAFilSteps, NlgeomCarriesToLaterStepsAndPerturbationIsLinear)
{
    Deck d;
    ASSERT_EQ(d.openHistory(std::string("*STEP, NLGEOM\n") + kStatic + "*STEP\n" + kStatic +
                            "*STEP, NLGEOM=NO\n" + kStatic + "*STEP, NLGEOM, PERTURBATION\n" +
                            kStatic),
              0);
    // Asserted, not expected, because the reads below address steps 1 to 4 by number.
    ASSERT_EQ(d.numSteps(), 4);
    EXPECT_EQ(d.ival(1, 15), 1);
    EXPECT_EQ(d.ival(1, 16), 1);
    EXPECT_EQ(d.ival(2, 15), 1) << "NLGEOM carried to step 2";
    EXPECT_EQ(d.ival(3, 15), 0) << "cleared by NLGEOM=NO";
    EXPECT_EQ(d.ival(3, 16), 0);
    EXPECT_EQ(d.ival(4, 15), 1);
    EXPECT_EQ(d.ival(4, 16), 0) << "a perturbation step is linear";
    for (int s = 1; s <= 4; s++)
    {
        EXPECT_EQ(d.stype(s), 1);
        // Case ids equal step numbers only while each *STEP makes one solution property; a *BUCKLE
        // step makes two and shifts the ids after it.
        EXPECT_EQ(d.ival(s, 22), s) << "case id of step " << s;
    }
    EXPECT_EQ(d.logged(), 0);
}

// Each step starts at the end time of the one before: step 1 runs from 0 to 2, the frequency step
// starts at 2, and step 3 runs from 2 to 2 + 3 = 5. Properties 5, 6 and 7 are the start, the
// increment and the end.
TEST(VdmABAFilSteps, TimesRunOnAcrossStepsAndAFrequencyStepTakesAlmostNone)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP, NAME=Load\nfirst step title\nsecond line\n"
                            "*STATIC\n0.1, 2.0\n*END STEP\n"
                            "*STEP\n*FREQUENCY, EIGENSOLVER=SUBSPACE, NORMALIZATION=MASS\n"
                            "5, 100.0, 3.5\n*END STEP\n"
                            "*STEP\n*STATIC\n0.25, 3.0\n*END STEP\n"),
              0);
    EXPECT_EQ(d.dval(1, 5), 0.0);
    EXPECT_EQ(d.dval(1, 6), 0.1);
    EXPECT_EQ(d.dval(1, 7), 2.0);
    // The name comes back in upper case although the deck writes "Load". The title keeps its case,
    // and only its first line is stored.
    EXPECT_EQ(d.text(1, 21), "LOAD");
    EXPECT_EQ(d.text(1, 49), "first step title");
    EXPECT_EQ(d.stype(2), 2);
    EXPECT_EQ(d.dval(2, 5), 2.0);
    EXPECT_EQ(d.dval(2, 6), 1e-36);
    // In double precision 2.0 + 1e-36 rounds to exactly 2.0. The tiny period is therefore visible
    // only as the increment, and step 3 can be compared with 2.0 without a tolerance.
    EXPECT_EQ(d.dval(2, 7), 2.0 + 1e-36);
    EXPECT_EQ(d.ival(2, 1), 5);
    // The meaning of a data field depends on the eigensolver. Here field 1 goes to property 12,
    // while the Lanczos *BUCKLE line "4, 0.5, 20." puts field 1 in property 11 and field 2 in
    // property 12.
    EXPECT_EQ(d.dval(2, 12), 100.0) << "subspace: field 1 is the upper bound";
    EXPECT_EQ(d.dval(2, 13), 3.5);
    EXPECT_EQ(d.ival(2, 34), 3) << "a shift was given";
    EXPECT_EQ(d.ival(2, 38), 5);
    EXPECT_EQ(d.ival(2, 39), 7);
    EXPECT_EQ(d.dval(3, 5), 2.0);
    EXPECT_EQ(d.dval(3, 6), 0.25);
    EXPECT_DOUBLE_EQ(d.dval(3, 7), 5.0);
    EXPECT_EQ(d.text(3, 21), "") << "the label is cleared at every step";
}

// When the line gives no minimum, the expected value is the smaller of the initial increment and
// 1e-5 times the period. For "0.1, 10.0" that is 1e-5 * 10 = 1e-4; for "1e-06, 10.0" the initial
// increment 1e-6 is smaller and wins. A missing maximum becomes the period, 10. The third row
// gives both, and they are taken as written.
TEST(VdmABAFilSteps, DynamicMinimumIncrementDefaults)
{
    struct Case
    {
        const char* line;
        double tmin, tmax;
    } cases[] = {{"0.1, 10.0", 1e-4, 10.0},
                 {"1e-06, 10.0", 1e-6, 10.0},
                 {"0.1, 10.0, 0.02, 0.5", 0.02, 0.5}};
    for (const Case& c : cases)
    {
        Deck d;
        ASSERT_EQ(
            d.openHistory(std::string("*STEP\n*DYNAMIC, DIRECT\n") + c.line + "\n*END STEP\n"), 0)
            << c.line;
        EXPECT_EQ(d.stype(1), 4);
        EXPECT_DOUBLE_EQ(d.dval(1, 42), c.tmin) << c.line;
        EXPECT_DOUBLE_EQ(d.dval(1, 43), c.tmax) << c.line;
        EXPECT_EQ(d.ival(1, 56), 1);
        EXPECT_EQ(d.ival(1, 17), 1) << "linear elements: diagonal mass";
        EXPECT_DOUBLE_EQ(d.dval(1, 7), 10.0);
    }
}

// Two *STEP blocks give three solution properties, because *BUCKLE first adds a static base state
// and then the buckling case itself. Code that maps deck steps to properties must allow for this
// shift.
TEST(VdmABAFilSteps, BuckleStepGivesABaseStateAndTheBucklingCase)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*BOUNDARY\nBASE, ENCASTRE\n"
                            "*STEP\n*BUCKLE, EIGENSOLVER=LANCZOS\n4, 0.5, 20.\n"
                            "*CLOAD\n7, 3, -1.0\n*NODE FILE\nU\n*END STEP\n"
                            "*STEP\n*STATIC\n*END STEP\n"),
              0);
    ASSERT_EQ(d.numSteps(), 3);
    EXPECT_EQ(d.stype(1), 1) << "the base state";
    EXPECT_EQ(d.ival(1, 0), 1);
    EXPECT_EQ(d.ival(1, 22), 1);
    EXPECT_EQ(d.ival(1, 2), 1);
    EXPECT_EQ(d.ilist(1, 2, 3), (std::vector<int>{1}));
    EXPECT_EQ(d.ival(1, 8), 1);
    EXPECT_EQ(d.stype(2), 3);
    EXPECT_EQ(d.ival(2, 22), 2);
    EXPECT_EQ(d.ival(2, 8), 1);
    EXPECT_EQ(d.ival(2, 1), 4);
    EXPECT_EQ(d.dval(2, 11), 0.5);
    EXPECT_EQ(d.dval(2, 12), 20.);
    // The *NODE FILE request inside the buckle step is looked up on the buckling case, property
    // set 2; code 1 is U.
    EXPECT_EQ(d.ilist(2, 30, 31), (std::vector<int>{1}));
    EXPECT_EQ(d.ival(3, 22), 3) << "the next step is step 3";
    // The reader's own counter must include the added base state, or the next step would take an
    // id already in use.
    EXPECT_EQ(d.p->numstep, 3);
}

// A *SELECT EIGENMODES step makes no solution property of its own. It goes back to the preceding
// *FREQUENCY step, changes its type from 2 to 5 and stores the damping there, so two *STEP blocks
// leave one. Without such a prior step the reader fails with code 8, as StepKeywordFaults checks.
TEST(VdmABAFilSteps, SelectEigenmodesContinuesTheFrequencyStep)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*FREQUENCY\n10\n*END STEP\n"
                            "*STEP\n*SELECT EIGENMODES\n1, 10\n*GLOBAL DAMPING, ALPHA=0.5\n"
                            "*END STEP\n"),
              0);
    EXPECT_EQ(d.numSteps(), 1);
    EXPECT_EQ(d.stype(1), 5) << "re-typed";
    EXPECT_EQ(d.ival(1, 22), 1);
    EXPECT_EQ(d.dval(1, 57), 0.5);
    EXPECT_EQ(d.dval(1, 58), 0.0) << "no BETA stores 0";
    // The history requests no output, so these two codes are put in the list by the reader.
    EXPECT_EQ(d.ilist(1, 30, 31), (std::vector<int>{52, 53}));
}

// Here the modal analysis stays a step of its own, unlike *SELECT EIGENMODES, but the frequency
// step before it is still re-typed to 5.
TEST(VdmABAFilSteps, SteadyStateDynamicsRanges)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*FREQUENCY, EIGENSOLVER=AMS\n8\n*END STEP\n"
                            "*STEP\n*STEADY STATE DYNAMICS, INTERVAL=RANGE\n"
                            "1., 10., 0, 2.\n10., 100., 1\n20., 40., 7, 3.\n*END STEP\n"),
              0);
    // Property 38 tells the eigensolvers apart: these tests expect 9 for AMS, 7 for SUBSPACE and 6
    // for Lanczos.
    EXPECT_EQ(d.ival(1, 38), 9);
    EXPECT_EQ(d.stype(1), 5) << "the frequency step before a modal analysis";
    EXPECT_EQ(d.stype(2), 6);
    EXPECT_EQ(d.ival(2, 75), 1);
    EXPECT_EQ(d.ival(2, 69), 2);
    // A point count of 0 or 1 is replaced by 20; the 7 of the third range is kept. Property 70
    // serves as the length of the parallel lists, one entry for each data line.
    EXPECT_EQ(d.ilist(2, 70, 73), (std::vector<int>{20, 20, 7}));
    EXPECT_EQ(d.dlist(2, 70, 72), (std::vector<double>{10., 100., 40.}));
    // The second range gives no fourth field, and its entry is stored as 0 so that the lists stay
    // aligned.
    EXPECT_EQ(d.dlist(2, 70, 74), (std::vector<double>{2., 0., 3.}));
}

// Codes are stored in order of first request. A repeated key is dropped whatever its case: the
// closing "u" matches U, so thirteen printed keys leave twelve codes.
TEST(VdmABAFilSteps, OutputRequestsHoldEachCodeOnceAndAllTwelvePrintKeys)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*STATIC\n*NODE FILE, FREQUENCY=5\nU, U, RF, COORD\n"
                            "*EL FILE, FREQUENCY=2\nS\n"
                            "*EL PRINT\nU, V, A, S, E, ELEN\nRF, SF, SE, NT, HFL, RFL, u\n"
                            "*END STEP\n*STEP\n*STATIC\n*END STEP\n"),
              0);
    // The list joins the node and element requests: U is 1, RF is 3 and S is 35, which the fourth
    // code of the print list confirms. COORD adds no code.
    EXPECT_EQ(d.ilist(1, 30, 31), (std::vector<int>{1, 3, 35}));
    /* twelve printed codes: more than a list of eight can hold */
    EXPECT_EQ(d.ilist(1, 32, 33), (std::vector<int>{1, 4, 5, 35, 30, 98, 3, 94, 95, 15, 6, 81}));
    // Of the frequencies 5 and 2 the step holds 2. The next step makes no request and is back at
    // 1, so nothing is inherited.
    EXPECT_EQ(d.ival(1, 26), 2);
    EXPECT_EQ(d.ival(2, 30), 0) << "the lists start empty in every step";
    EXPECT_EQ(d.ival(2, 26), 1);
}

TEST(VdmABAFilSteps, HeatTransferAndSubstructureSteps)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*INITIAL CONDITIONS, TYPE=TEMPERATURE\nBASE, 20.\n"
                            "*STEP\n*HEAT TRANSFER\n0.5, 4.\n*END STEP\n"
                            "*STEP\n*SUBSTRUCTURE GENERATE, MASS=YES, GRAV=YES\n*END STEP\n"),
              0);
    EXPECT_EQ(d.stype(1), 4);
    EXPECT_EQ(d.dval(1, 6), 0.5);
    EXPECT_EQ(d.dval(1, 7), 4.);
    EXPECT_EQ(d.ival(1, 10), 1) << "initial conditions in step 1";
    EXPECT_EQ(d.ival(1, 25), 1) << "the initial temperatures are load case 1";
    EXPECT_EQ(d.ilist(1, 2, 3), (std::vector<int>{1}));
    EXPECT_EQ(d.stype(2), 5);
    EXPECT_EQ(d.ival(2, 17), 1);
    // Load case 1 is already used by step 1 and the initial temperatures, so the three cases made
    // for GRAV=YES start at 2.
    EXPECT_EQ(d.ilist(2, 2, 3), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(d.ival(2, 76), 1);
    EXPECT_EQ(d.ilist(2, 30, 31), (std::vector<int>{52, 53, 54}));
    double g[3], c[3], w[3], wd[3];
    // Case 3 is the second of the three gravity cases and must be a unit acceleration along y. The
    // call fills all four vectors, but only g is compared.
    vis_LCaseAcceldv(d.lcase(3), g, c, w, wd);
    EXPECT_EQ(std::vector<double>(g, g + 3), (std::vector<double>{0., 1., 0.}));
}

TEST(VdmABAFilSteps, StepsArePublishedAsSolutionProperties)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*STATIC\n*END STEP\n*STEP\n*FREQUENCY\n3\n*END STEP\n"), 0);
    int n = 0, idst = -1;
    vdm_ABAFilNumDataset(d.p, &n);
    // The position of a dataset is not fixed, so it is found by name. If it is absent idst stays
    // -1, and the assertion stops the test before that is used as an index.
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ABAFilInqDataset(d.p, i, name, &lrec, &nrow, &ncol, &type);
        if (std::string(name) == "SOLN.TYPE.T")
            idst = i;
    }
    ASSERT_GE(idst, 0);
    // Larger than the two steps need; the buffer must hold the whole dataset, since the read call
    // is given no size.
    std::vector<int> types(8, -1);
    vdm_ABAFilReadDataset(d.p, idst, types.data());
    EXPECT_EQ(types[0], 1);
    EXPECT_EQ(types[1], 2);
}

// Reports name a keyword without its blanks, so *END STEP appears as ENDSTEP and *NODE FILE as
// NODEFILE. The first four rows put a keyword that belongs in a step outside one.
TEST(VdmABAFilSteps, StepKeywordFaults)
{
    struct Case
    {
        const char* history;
        int code;
        const char* text;
    } cases[] = {
        {"*STATIC\n", SYS_ERROR_OPERATION, "Improper level, keyword= STATIC"},
        {"*END STEP\n", SYS_ERROR_OPERATION, "Improper level, keyword= ENDSTEP"},
        {"*NODE FILE\nU\n", SYS_ERROR_OPERATION, "Improper level, keyword= NODEFILE"},
        {"*CLOAD\n1, 1, 1.\n", SYS_ERROR_OPERATION, "Improper level, keyword= CLOAD"},
        {"*STEP\n*FREQUENCY\n*END STEP\n", SYS_ERROR_OPERATION,
         "Data line missing, keyword= FREQUENCY"},
        {"*STEP\n*BUCKLE\n*END STEP\n", SYS_ERROR_OPERATION, "Data line missing, keyword= BUCKLE"},
        {"*STEP\n*SELECT EIGENMODES\n*END STEP\n", 8, "Prior FREQUENCY step does not exist"},
        {"*EQUATION, INPUT=absent.dat\n", SYS_ERROR_FILE, "Improper file, filename= absent.dat"},
        {"*AMPLITUDE, NAME=A, INPUT=absent.dat\n", SYS_ERROR_FILE,
         "Improper file, filename= absent.dat"},
    };
    for (const Case& c : cases)
    {
        // A new Deck for each row keeps a report captured from one row from satisfying the next.
        Deck d;
        EXPECT_EQ(d.openHistory(c.history), c.code) << c.history;
        EXPECT_TRUE(d.reported(c.text)) << c.history;
    }
    /* an eigensolver the reader does not know: logged, Lanczos stays */
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*FREQUENCY, EIGENSOLVER=AM\n4\n*END STEP\n"), 0);
    EXPECT_EQ(d.ival(1, 38), 6);
    // An unknown option value is only logged: the open still returns 0 and the step is kept.
    EXPECT_EQ(d.logKinds(), (std::vector<int>{-7}));
}

// Property 67 holds the id of the damping curve and property 68 its kind, 5 for plain pairs and 6
// for RAYLEIGH. The third step has no data line, so property 68 must be absent, not zero.
TEST(VdmABAFilSteps, ModalDampingCurves)
{
    Deck d;
    ASSERT_EQ(d.openHistory(
                  "*STEP\n*FREQUENCY\n4\n*MODAL DAMPING\n1., 0.02\n10., 0.05\n*END STEP\n"
                  "*STEP\n*FREQUENCY\n4\n*MODAL DAMPING, VISCOUS=RAYLEIGH\n1., 0.1, 0.2\n"
                  "*END STEP\n*STEP\n*FREQUENCY\n4\n*MODAL DAMPING, VISCOUS=MODAL\n*END STEP\n"),
              0);
    EXPECT_EQ(d.ival(1, 68), 5);
    int id = d.ival(1, 67);
    EXPECT_EQ(d.points(id), (std::vector<std::pair<double, double>>{{1., 0.02}, {10., 0.05}}));
    EXPECT_EQ(d.ival(2, 68), 6);
    vis_TCurve* c = d.curve(d.ival(2, 67));
    ASSERT_TRUE(c);
    int type = 0, nval = 0;
    vis_TCurveInq(c, &type, &nval);
    EXPECT_EQ(nval, 2) << "alpha and beta per point";
    EXPECT_EQ(d.has(3, 68), false) << "no data line, no damping";
    EXPECT_EQ(d.logKinds(), (std::vector<int>{-7}));
}

/* ---- parameters and amplitudes ---- */

const vdm_ABAScanParamEntry* param(Deck& d, const char* name)
{
    // Stays null when the name is not defined, which the check on "later" relies on. The entry
    // belongs to the reader's dictionary, so use it only while the Deck is alive.
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->reader->params, name, &v);
    return (const vdm_ABAScanParamEntry*)v;
}

// The kind follows the value: 10 for an integer, 11 for a real, 12 for a string. Since side is 2,
// root is sqrt(2 * 8.0) = 4. The line "bad 5" has no equals sign and ends the definitions, yet the
// open succeeds and the nodes after it are read.
TEST(VdmABAFilSteps, ParametersAreEvaluatedAndABadLineEndsTheKeyword)
{
    Deck d;
    ASSERT_EQ(d.open("*PARAMETER\nside = 2\nroot = sqrt(side * 8.0)\nword = SQRT\n"
                     "joined = 'a' + 'b'\nbad 5\nlater = 3\n"
                     "*NODE\n1, <root>, 0., 0.\n2, 0., <side>, 0.\n3, 0., 0., 1.\n4, 1., 1., 1.\n"
                     "*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, 4\n"),
              0);
    const vdm_ABAScanParamEntry* root = param(d, "root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind, 11) << "sqrt is the function";
    EXPECT_DOUBLE_EQ(root->dvalue, 4.0);
    const vdm_ABAScanParamEntry* side = param(d, "side");
    ASSERT_TRUE(side);
    EXPECT_EQ(side->kind, 10);
    EXPECT_EQ(side->ivalue, 2);
    const vdm_ABAScanParamEntry* word = param(d, "word");
    ASSERT_TRUE(word);
    EXPECT_EQ(word->kind, 12) << "SQRT is a string";
    EXPECT_STREQ(word->svalue, "SQRT");
    const vdm_ABAScanParamEntry* joined = param(d, "joined");
    ASSERT_TRUE(joined);
    EXPECT_STREQ(joined->svalue, "ab");
    EXPECT_FALSE(param(d, "later")) << "lines after a bad one define nothing";
    double x[3] = {0., 0., 0.};
    int n1 = d.node(1);
    vis_ConnectCoordsdv(d.p->connect, 1, &n1, (double(*)[3])x);
    EXPECT_DOUBLE_EQ(x[0], 4.0) << "the parameter stands in a later line";
}

/* a plus or minus after a number, a name or a closing bracket joins two
   operands; after the equals sign or an opening bracket it is a sign */
TEST(VdmABAFilSteps, ParameterExpressionsAreEvaluatedAsWritten)
{
    struct Case
    {
        const char* line;
        double value;
    };
    // Parameter a is 6 in each deck, so "a * (-2)" is -12. In "1.5e1 - 5" the number must end
    // before the minus: 15 - 5 = 10. The last row ends its first line with a backslash, which
    // joins the next line to it: 3 + 4 = 7.
    const Case cases[] = {
        {"v = 10 - 2", 8.},    {"v = 3 + 4", 7.},      {"v = (10 - 2)", 8.},   {"v = 10-2", 8.},
        {"v = 2 * 5 - 1", 9.}, {"v = -2 + 5", 3.},     {"v = 1.5e1 - 5", 10.}, {"v = a - 2", 4.},
        {"v = (a) - 2", 4.},   {"v = a * (-2)", -12.}, {"v = 3 \\\n + 4", 7.},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Deck d;
        ASSERT_EQ(d.open(std::string("*PARAMETER\na = 6\n") + c.line +
                         "\n*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"),
                  0);
        const vdm_ABAScanParamEntry* v = param(d, "v");
        ASSERT_TRUE(v);
        // Integer and real results are held in different fields, so the kind decides which one is
        // valid.
        EXPECT_DOUBLE_EQ(v->kind == 10 ? v->ivalue : v->dvalue, c.value);
    }
}

/* a line may give a parameter a new value; the lines after it go on */
TEST(VdmABAFilSteps, ParameterRedefinedTakesItsNewValue)
{
    Deck d;
    ASSERT_EQ(d.open("*PARAMETER\n a = 1\n a = 2\n b = a + 10\n"
                     "*NODE\n1, <a>, <b>, 0.\n2, 1, 0, 0\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"),
              0);
    const vdm_ABAScanParamEntry* a = param(d, "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ivalue, 2);
    const vdm_ABAScanParamEntry* b = param(d, "b");
    ASSERT_TRUE(b);
    // Shows that b was worked out from the second value of a: 2 + 10 = 12, where the first would
    // give 11.
    EXPECT_EQ(b->ivalue, 12);
    double x[3] = {0., 0., 0.};
    int n1 = d.node(1);
    vis_ConnectCoordsdv(d.p->connect, 1, &n1, (double(*)[3])x);
    EXPECT_DOUBLE_EQ(x[0], 2.);
    EXPECT_DOUBLE_EQ(x[1], 12.);
    EXPECT_EQ(d.logged(), 0);
}

// A curve gets its id when its name is first met, not when it is defined. The load refers to A
// first, so A is curve 1, and the later *AMPLITUDE fills that same curve; B and C follow as 2 and
// 3.
TEST(VdmABAFilSteps, AmplitudesShareTheCurveOfTheirName)
{
    Deck d;
    ASSERT_EQ(d.openHistory("*STEP\n*STATIC\n*CLOAD, AMPLITUDE=A\n7, 1, 5.\n"
                            "*DLOAD, AMPLITUDE=A\nHEX, P1, 2.\n*END STEP\n"
                            "*STEP\n*STATIC\n*CLOAD\n8, 1, 1.\n*END STEP\n"
                            "*AMPLITUDE, NAME=A\n0, 0, 1, 10\n2, 20\n"
                            "*AMPLITUDE, NAME=B\n0, 0, 1\n"
                            "*AMPLITUDE, NAME=C, DEFINITION=SMOOTH STEP\n0, 0, 1, 1\n"),
              0);
    int tids[6] = {0};
    vis_LCaseConcTId(d.lcase(1), d.node(7), 1, tids);
    EXPECT_EQ(tids[0], 1) << "the load named A before it was defined";
    /* the next step's case keeps the amplitudes of the loads it took over */
    int carried[6] = {0};
    vis_LCaseConcTId(d.lcase(2), d.node(7), 1, carried);
    EXPECT_EQ(carried[0], 1);
    // Step 2 has no *DLOAD line, so this curve id can only come from the distributed load carried
    // over from step 1.
    int dt[2] = {0, 0};
    vis_LCaseDistTId(d.lcase(2), 3, 1, 1, 2, dt);
    EXPECT_EQ(dt[0], 1);
    EXPECT_EQ(d.points(1), (std::vector<std::pair<double, double>>{{0, 0}, {1, 10}, {2, 20}}));
    // The data "0, 0, 1" ends after a time with no value; the missing value is read as 0, giving
    // the point (1, 0).
    EXPECT_EQ(d.points(2), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}}));
    // C's points (0, 0) and (1, 1) are not kept. With DEFINITION=SMOOTH STEP the curve has the
    // single point (0, 1).
    EXPECT_EQ(d.points(3), (std::vector<std::pair<double, double>>{{0, 1}}));
    EXPECT_EQ(d.logKinds(), (std::vector<int>{-7}));
    char name[96] = "";
    vis_TCurveGetName(d.curve(1), name);
    EXPECT_STREQ(name, "A");
    int id = 0;
    // The key is the name together with the kind. This call makes a new curve, with the next free
    // id after 1 to 3, while the call after it finds the existing one and returns 1.
    vdm_ABAFil_MakeCurveName(d.p, "A", "FILMPROPERTY", &id, nullptr);
    EXPECT_EQ(id, 4) << "another kind is another curve";
    vdm_ABAFil_MakeCurveName(d.p, "A", "AMPLITUDE", &id, nullptr);
    EXPECT_EQ(id, 1);
}
} // namespace test_vdm_abafilsteps
