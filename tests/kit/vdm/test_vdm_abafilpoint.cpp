/* Point masses, rotary inertia, springs, dashpots, coupling elements and
   node systems of input decks: the properties, element associations and
   systems read back. */
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_abafilpoint
{

// Adds two readers to the shared deck base. The tests open a deck given as text, take an element's
// property id from association 2, and turn it into the property object with prop; the values are
// then read by type number.
struct Deck : test_vdm_abafil_deck::DeckBase
{
    std::vector<int> elemNodeLabels(int el)
    {
        // The connectivity call is given no capacity, so an element read through here must have at
        // most 64 nodes.
        int n = 0, ix[64];
        vis_ConnectElemNode(p->connect, el, &n, ix);
        std::vector<int> out;
        // Connectivity comes back as node indices. Association 10 turns them into the labels
        // written in the deck, so the expected lists can use the deck's own numbers.
        for (int k = 0; k < n; k++)
            out.push_back(nodeAssoc(10, ix[k]));
        return out;
    }
    int eclass(vis_EProp* e)
    {
        // Starts at -1, which no test expects as a class, so a call that writes nothing shows up
        // as a mismatch.
        int c = -1;
        vis_EPropInq(e, &c);
        return c;
    }
};

std::vector<double> dvalues(vis_EProp* e, int type, int n)
{
    // The property call is not told how long the buffer is, so the buffer is larger than the n
    // values wanted: n = 3 gives 28 slots, cut back to 3 afterwards. Slots left unwritten read as
    // -1.
    std::vector<double> v((size_t)n * 4 + 16, -1.);
    vis_EPropValueDouble(e, type, v.data());
    v.resize((size_t)n);
    return v;
}

std::vector<int> ivalues(vis_EProp* e, int type, int n)
{
    // Same slack and same -1 filling as in dvalues, for integer values.
    std::vector<int> v((size_t)n * 4 + 16, -1);
    vis_EPropValueInteger(e, type, v.data());
    v.resize((size_t)n);
    return v;
}

// Elements 1 and 2 are masses in PM, 3 is a rotary inertia in RI, 4 a spring in SP and 5 a dashpot
// in DP. OR1 has its x along global y and its y along negative global x. The text ends with a line
// break, so a test can append its keywords directly.
const char* const points = "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n4, 3., 0., 0.\n"
                           "*ELEMENT, TYPE=MASS\n1, 1\n2, 2\n*ELSET, ELSET=PM\n1, 2\n"
                           "*ELEMENT, TYPE=ROTARYI\n3, 3\n*ELSET, ELSET=RI\n3\n"
                           "*ELEMENT, TYPE=SPRINGA\n4, 1, 2\n*ELSET, ELSET=SP\n4\n"
                           "*ELEMENT, TYPE=DASHPOTA\n5, 3, 4\n*ELSET, ELSET=DP\n5\n"
                           "*ORIENTATION, NAME=OR1\n0., 1., 0., -1., 0., 0.\n";

TEST(VdmABAFilPoint, MassInertiaSpringAndDashpotProperties)
{
    // One deck carries all four keywords, so the test also shows that each set gets its own
    // property and that one orientation can serve two of them.
    Deck d;
    ASSERT_EQ(d.open(std::string(points) + "*MASS, ELSET=PM\n2.5\n"
                                           "*ROTARY INERTIA, ELSET=RI, ORIENTATION=OR1\n"
                                           "1., 2., 3., 4., 5., 6.\n"
                                           "*SPRING, ELSET=SP\n1, 2\n1000.\n"
                                           "*DASHPOT, ELSET=DP, ORIENTATION=OR1\n,\n0.25\n"),
              0);
    // The dashpot's first data line is a lone comma, meaning blank dofs. The count of 0 shows that
    // this is accepted without a message.
    EXPECT_EQ(d.logged(), 0);
    /* both mass elements take one property of the mass in x, y and z */
    vis_EProp* m = d.prop(d.assoc(2, 1));
    // The pointer goes straight into the property calls below, so a null has to end the test here.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(d.assoc(2, 2), d.assoc(2, 1));
    EXPECT_EQ(d.eclass(m), 13);
    EXPECT_EQ(dvalues(m, 51, 3), (std::vector<double>{2.5, 2.5, 2.5}));
    /* I13 = 5 and I23 = 6 in the order xx, yy, zz, xy, yz, zx */
    vis_EProp* r = d.prop(d.assoc(2, 3));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(d.eclass(r), 13);
    EXPECT_EQ(dvalues(r, 53, 6), (std::vector<double>{1., 2., 3., 4., 6., 5.}));
    // The rotary inertia keeps its orientation as value 5 and in association 13, while association
    // 4 stays 0. The dashpot further down has the same id in association 4.
    int orient = ivalues(r, 5, 1)[0];
    EXPECT_GT(orient, 0);
    EXPECT_EQ(d.assoc(13, 3), orient);
    EXPECT_EQ(d.assoc(4, 3), 0);
    vis_EProp* s = d.prop(d.assoc(2, 4));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(d.eclass(s), 9);
    EXPECT_EQ(dvalues(s, 47, 1)[0], 1000.);
    EXPECT_EQ(ivalues(s, 49, 1)[0], 1);
    EXPECT_EQ(ivalues(s, 50, 1)[0], 2);
    EXPECT_EQ(d.assoc(4, 4), 0);
    /* no dofs given: none stored; the orientation is the element system */
    vis_EProp* k = d.prop(d.assoc(2, 5));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(dvalues(k, 48, 1)[0], 0.25);
    // Starts at 1, so the 0 expected below can only come from the call.
    int flag = 1;
    vis_EPropValueFlag(k, 49, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(d.assoc(4, 5), orient);
    /* four properties with distinct ids */
    EXPECT_EQ(d.p->numeprop, 4);
}

TEST(VdmABAFilPoint, FaultsOfThePointKeywords)
{
    // A deck text appended to the common one, with what must be left after reading it. Some of
    // these decks fail to open and some do not, so the result of open is not part of the case.
    struct Case
    {
        const char* text;
        int numeprop;    /* properties made */
        int propOfElem1; /* 0: element 1 gets none */
        // Null means that the case makes no claim about reports, not that there must be none.
        const char* report;
    };
    // Reports name a keyword without its blanks, so *ROTARY INERTIA is looked for as
    // ROTARYINERTIA. A missing data line stops MASS and ROTARY INERTIA before a property is made,
    // whereas SPRING goes on without one.
    const Case cases[] = {
        /* an unknown set still makes the property, which nothing takes */
        {"*MASS, ELSET=NOPE\n1.\n", 1, 0, nullptr},
        {"*MASS, ELSET=PM\n", 0, 0, "Data line missing, keyword= MASS"},
        {"*ROTARY INERTIA, ELSET=RI\n", 0, 0, "Data line missing, keyword= ROTARYINERTIA"},
        /* a spring without lines: value 0 and no dofs */
        {"*SPRING, ELSET=PM\n", 1, 1, nullptr},
        /* NONLINEAR leaves the keyword (its lines are passed over) */
        {"*SPRING, ELSET=PM, NONLINEAR\n1, 1\n10., 0.1\n", 0, 0, nullptr},
        {"*TRANSFORM\n1., 0., 0., 0., 1., 0.\n", 0, 0, "keyword= TRANSFORM, parameter= NSET"},
        {"*TRANSFORM, NSET=NONE\n1., 0., 0., 0., 1., 0.\n", 0, 0,
         "Set not found, keyword= TRANSFORM, set= NONE"},
        {"*DISTRIBUTING COUPLING\n1, 1.\n", 0, 0,
         "keyword= DISTRIBUTINGCOUPLING, parameter= ELSET"},
        {"*KINEMATIC COUPLING\n1, 1, 3\n", 0, 0, "keyword= KINEMATICCOUPLING, parameter= REF NODE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Deck d;
        d.open(std::string(points) + "*NSET, NSET=ALL\n1, 2\n" + c.text);
        EXPECT_EQ(d.p->numeprop, c.numeprop);
        // Only zero or non-zero matters here, because the id itself depends on the order in which
        // properties are made.
        int pid = d.assoc(2, 1);
        if (c.propOfElem1)
            EXPECT_GT(pid, 0);
        else
            EXPECT_EQ(pid, 0);
        if (c.report)
        {
            EXPECT_TRUE(d.reported(c.report));
        }
    }
}

TEST(VdmABAFilPoint, DistributingCouplingReshapesItsElements)
{
    Deck d;
    // Both elements start with a single node, their reference node. The coupling keyword then
    // appends the four nodes of RIM to each, in the order of the set.
    ASSERT_EQ(d.open("*NODE\n10, 0., 0., 0.\n11, 0., 0., 1.\n1, 1., 0., 0.\n2, 0., 1., 0.\n"
                     "3, -1., 0., 0.\n4, 0., -1., 0.\n"
                     "*NSET, NSET=RIM\n1, 2, 3, 4\n"
                     "*ELEMENT, TYPE=DCOUP3D, ELSET=DC\n1, 10\n2, 11\n"
                     "*DISTRIBUTING COUPLING, ELSET=DC\nRIM, 1.\n"),
              0);
    EXPECT_EQ(d.logged(), 0);
    /* each element couples the rim to its own reference node */
    EXPECT_EQ(d.elemNodeLabels(1), (std::vector<int>{10, 1, 2, 3, 4}));
    EXPECT_EQ(d.elemNodeLabels(2), (std::vector<int>{11, 1, 2, 3, 4}));
    // The shape starts at -1 because 0 is the expected answer. The first size is then the node
    // count: one reference node plus four rim nodes gives 5.
    int shape = -1, mi = 0, mj = 0, mk = 0;
    vis_ConnectTopology(d.p->connect, 2, &shape, &mi, &mj, &mk);
    EXPECT_EQ(shape, 0);
    EXPECT_EQ(mi, 5);
    vis_EProp* e = d.prop(d.assoc(2, 1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(d.assoc(2, 2), d.assoc(2, 1));
    EXPECT_EQ(d.eclass(e), 10);
    /* four equal weights: the reference entry and one coupled entry */
    EXPECT_EQ(ivalues(e, 83, 1)[0], 2);
    // The values are bit masks with one bit for each dof: 7 is dofs 1 to 3 and 63 is all six. The
    // reference entry has 63 in type 86 and the coupled entry has 7 in type 85; the other mask of
    // each is 0.
    EXPECT_EQ(ivalues(e, 85, 2), (std::vector<int>{0, 7}));
    EXPECT_EQ(ivalues(e, 86, 2), (std::vector<int>{63, 0}));
    EXPECT_EQ(dvalues(e, 84, 2), (std::vector<double>{0., 1.}));
}

TEST(VdmABAFilPoint, DistributingCouplingFaults)
{
    {
        SCOPED_TRACE("an element of two nodes cannot be reshaped");
        Deck d;
        // The truss already has two nodes, so it does not have the single reference node that the
        // keyword extends. The result must be a report and an unchanged connectivity.
        d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2, ELSET=T\n1, 1, 2\n"
               "*DISTRIBUTING COUPLING, ELSET=T\n2, 1.\n");
        EXPECT_TRUE(d.reported("Improper value, keyword= DISTRIBUTINGCOUPLING"));
        EXPECT_EQ(d.elemNodeLabels(1), (std::vector<int>{1, 2}));
    }
    {
        SCOPED_TRACE("an unknown node is logged, the others kept");
        Deck d;
        // Node 99 does not exist. Its line is dropped with one log entry, and nodes 2 and 3 are
        // still appended after reference node 1.
        d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n"
               "*ELEMENT, TYPE=DCOUP3D, ELSET=DC\n1, 1\n"
               "*DISTRIBUTING COUPLING, ELSET=DC\n99, 1.\n2, 1.\n3, 2.\n");
        EXPECT_EQ(d.logged(), 1);
        EXPECT_EQ(d.elemNodeLabels(1), (std::vector<int>{1, 2, 3}));
        vis_EProp* e = d.prop(d.assoc(2, 1));
        ASSERT_NE(e, nullptr);
        // The weights 1 and 2 differ, so they cannot share one entry as the equal weights of the
        // rim did: one reference entry and one for each coupled node make 3.
        EXPECT_EQ(ivalues(e, 83, 1)[0], 3);
        EXPECT_EQ(dvalues(e, 84, 3), (std::vector<double>{0., 1., 2.}));
    }
}

TEST(VdmABAFilPoint, KinematicCouplingCountsChangingFlags)
{
    // Holds one truss, so the elements made by the coupling keywords start at index 2. REF
    // contains node 1, which lets a test name the same reference node by set or by label.
    const std::string mesh = "*NODE\n1, 0., 0., 0.\n10, 1., 0., 0.\n11, 2., 0., 0.\n12, 3., 0., 0.\n"
                             "*NSET, NSET=REF\n1\n*ELEMENT, TYPE=T3D2\n1, 10, 11\n";
    {
        SCOPED_TRACE("two lines in dofs 1..3, then a third in 4..6");
        Deck d;
        // The first coupling names its reference node through a set and the second through its
        // label; both must come out as node 1.
        ASSERT_EQ(d.open(mesh + "*KINEMATIC COUPLING, REF NODE=REF\n10, 1, 3\n11, 1, 3\n"
                                "*KINEMATIC COUPLING, REF NODE=1\n10, 1, 3\n11, 1, 3\n12, 4, 6\n"),
                  0);
        // The truss plus one new element for each coupling keyword. The reads below use indices 2
        // and 3, so a lower count ends the test.
        ASSERT_EQ(d.p->numelem, 3);
        EXPECT_EQ(d.elemNodeLabels(2), (std::vector<int>{1, 10, 11}));
        EXPECT_EQ(d.elemNodeLabels(3), (std::vector<int>{1, 10, 11, 12}));
        vis_EProp* a = d.prop(d.assoc(2, 2));
        vis_EProp* b = d.prop(d.assoc(2, 3));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        // Nodes 10 and 11 have the same dofs, so one entry serves both next to the reference
        // entry.
        EXPECT_EQ(ivalues(a, 83, 1)[0], 2);
        EXPECT_EQ(ivalues(a, 86, 2), (std::vector<int>{63, 7}));
        // The third line changes the dofs, and the property then holds one entry for each node,
        // the reference included: 4 entries, with the equal 7s of nodes 10 and 11 repeated. Dofs 4
        // to 6 are the bits 8 + 16 + 32 = 56.
        EXPECT_EQ(ivalues(b, 83, 1)[0], 4);
        EXPECT_EQ(ivalues(b, 86, 4), (std::vector<int>{63, 7, 7, 56}));
        EXPECT_EQ(ivalues(b, 85, 4), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(d.assoc(0, 3), 10);
        EXPECT_EQ(d.assoc(4, 3), 0);
    }
    {
        SCOPED_TRACE("a reference label with no node");
        Deck d;
        d.open(mesh + "*KINEMATIC COUPLING, REF NODE=77\n10, 1, 3\n");
        // Without a reference node no element is made, so only the truss of the mesh is counted.
        EXPECT_EQ(d.p->numelem, 1);
        EXPECT_TRUE(d.reported("Improper value, keyword= KINEMATICCOUPLING"));
    }
    {
        SCOPED_TRACE("no data line: the reference node alone");
        Deck d;
        d.open(mesh + "*KINEMATIC COUPLING, REF NODE=1\n");
        // A coupling without data lines still makes its element, unlike MASS, which makes nothing
        // without its data.
        ASSERT_EQ(d.p->numelem, 2);
        EXPECT_EQ(d.elemNodeLabels(2), (std::vector<int>{1}));
    }
}

/* inside an assembly of any name: its own reference set, and nodes of an
   instance on the data lines */
TEST(VdmABAFilPoint, KinematicCouplingInAnAssemblyTakesItsSetAndInstanceNodes)
{
    for (const char* assembly : {"ASM", "Assembly"})
    {
        SCOPED_TRACE(assembly);
        Deck d;
        // The instance moves the part by 10 along x, so its nodes lie at x = 10 and 11. Node 100
        // and the set RP belong to the assembly, and TIP reaches node 2 through the instance name.
        // The instance's truss is element 1 and the coupling element 2.
        ASSERT_EQ(d.open(std::string("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n"
                                     "*ELEMENT, TYPE=T3D2, ELSET=E\n1, 1, 2\n*END PART\n"
                                     "*ASSEMBLY, NAME=") +
                             assembly +
                             "\n*INSTANCE, NAME=I1, PART=P\n10., 0., 0.\n*END INSTANCE\n"
                             "*NODE, NSET=RP\n100, 5., 5., 5.\n"
                             "*NSET, NSET=TIP\nI1.2\n"
                             "*KINEMATIC COUPLING, REF NODE=RP\nI1.1, 1, 3\nTIP, 4, 6\n"
                             "*END ASSEMBLY\n"),
                  0);
        EXPECT_TRUE(d.capture.reports().empty());
        ASSERT_EQ(d.p->numelem, 2);
        std::vector<int> labels = d.elemNodeLabels(2);
        EXPECT_EQ(labels, (std::vector<int>{100, 1, 2}));
        /* the coupled nodes are the instance's own */
        int conn[8] = {0}, nn = 0;
        vis_ConnectElemNode(d.p->connect, 2, &nn, conn);
        double x[3];
        // Labels cannot tell a part's node from its instance's copy, but coordinates can. The
        // third coupled node has x = 1 in the part, and 1 + 10 = 11 after the move.
        vis_ConnectCoordsdv(d.p->connect, 1, &conn[2], (double(*)[3])x);
        EXPECT_EQ(x[0], 11.);
        vis_EProp* e = d.prop(d.assoc(2, 2));
        ASSERT_NE(e, nullptr);
        // The reference node has all six dofs, I1.1 has 1 to 3 and the node of TIP has 4 to 6, so
        // the three masks all differ.
        EXPECT_EQ(ivalues(e, 86, 3), (std::vector<int>{63, 7, 56}));
    }
}

TEST(VdmABAFilPoint, TransformGivesNodesTheirSystem)
{
    struct Case
    {
        const char* type;
        const char* line;
        int systype;
        // An empty triad means that only the third axis is compared.
        std::vector<double> origin, triad;
    };
    // Without TYPE the two points are directions from the global origin: x is (0, 1, 0), y is (-1,
    // 0, 0) and z is their cross product (0, 0, 1). For the other two types the first point is the
    // origin, and the line to the second gives the axis, here (1, 2, 5) - (1, 2, 3) = (0, 0, 2),
    // scaled to length 1.
    const Case cases[] = {
        {"", "0., 1., 0., -1., 0., 0.", 1, {0., 0., 0.}, {0., 1., 0., -1., 0., 0., 0., 0., 1.}},
        {", TYPE=C", "0., 0., 0., 0., 0., 1.", 2, {0., 0., 0.}, {}},
        {", TYPE=SPHERICAL", "1., 2., 3., 1., 2., 5.", 3, {1., 2., 3.}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Deck d;
        ASSERT_EQ(d.open(std::string("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n"
                                     "*ELEMENT, TYPE=T3D2\n1, 1, 2\n*NSET, NSET=N\n1, 3\n"
                                     "*TRANSFORM, NSET=N") +
                         c.type + "\n" + c.line + "\n"),
                  0);
        int id = d.nodeAssoc(4, 1);
        // Nodes 1 and 3 are in the set and must share one system id; node 2 is outside it and
        // keeps 0. The id is also the key for the table lookup below.
        ASSERT_GT(id, 0);
        EXPECT_EQ(d.nodeAssoc(4, 3), id);
        EXPECT_EQ(d.nodeAssoc(4, 2), 0);
        void* v = nullptr;
        vsy_HashTableLookup(d.p->coordsys, id, &v);
        ASSERT_NE(v, nullptr);
        int type = 0;
        vis_CoordSysInq((vis_CoordSys*)v, &type);
        EXPECT_EQ(type, c.systype);
        double o[3], t[9];
        // The triad holds the axes one after another, so entries 6 to 8 are the third axis.
        vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, t);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(o[k], c.origin[(size_t)k], 1e-12);
        if (!c.triad.empty())
            for (int k = 0; k < 9; k++)
                EXPECT_NEAR(t[k], c.triad[(size_t)k], 1e-12) << k;
        else
        {
            /* the third axis runs from a towards b: z */
            EXPECT_NEAR(t[6], 0., 1e-12);
            EXPECT_NEAR(t[7], 0., 1e-12);
            EXPECT_NEAR(t[8], 1., 1e-12);
        }
    }
    // An unknown TYPE gives the node no system and leaves exactly one log entry.
    Deck bad;
    bad.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
             "*NSET, NSET=N\n1\n*TRANSFORM, NSET=N, TYPE=Q\n1., 0., 0., 0., 1., 0.\n");
    EXPECT_EQ(bad.nodeAssoc(4, 1), 0);
    EXPECT_EQ(bad.logged(), 1);
}
} // namespace test_vdm_abafilpoint
