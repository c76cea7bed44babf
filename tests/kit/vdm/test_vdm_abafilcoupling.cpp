/* Couplings of input decks: the element each definition becomes, its
   entries, masks and weights. */
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_abafilcoupling
{

// Reads small in-memory decks through the shared deck fixture and checks the coupling elements
// they yield. Deck adds two lookups that chain: an element's association 2 gives a property id,
// and that id gives the property record holding its entry count, weights and masks. Elements of
// the mesh are numbered first, so in these decks a coupling takes the next number after them. Each
// case opens its own Deck, so nothing carries over from one deck to the next.
struct Deck : test_vdm_abafil_deck::DeckBase
{
    // Finds a property by its id in the model's hash table. The pointer starts null and callers
    // assert on it before reading values, so a missing property ends the test instead of being
    // dereferenced.
    vis_EProp* prop(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->eprops, id, &v);
        return (vis_EProp*)v;
    }
    // Asks for one association of a single element: the count passed is 1 and the address of the
    // argument serves as the one-element list.
    int assoc(int type, int el)
    {
        int v = 0;
        vis_ConnectElemAssoc(p->connect, type, 1, &el, &v);
        return v;
    }
};

/* the reference node 100 at the origin and nodes at distances 1, 2 and 4 */
const char* const mesh = "*NODE\n100, 0., 0., 0.\n1, 1., 0., 0.\n2, 2., 0., 0.\n3, 4., 0., 0.\n"
                         "*ELEMENT, TYPE=T3D2\n1, 1, 2\n2, 2, 3\n"
                         "*SURFACE, TYPE=NODE, NAME=NS\n1\n2\n3\n";

// With R the distance to the farthest coupled node (4 here) and t = r/R, the expected weights fit
// 1 - t, 1 - t^2 and 1 - 3t^2 + 2t^3. Node 1 has t = 0.25, giving 0.75, 0.9375 and 0.84375; node 3
// has t = 1 and gets 0 by each method. The leading 0 belongs to the reference node.
TEST(VdmABAFilCoupling, DistributingWeightsByMethod)
{
    struct Case
    {
        const char* method;
        std::vector<double> weights;
    };
    const Case cases[] = {
        {"LINEAR", {0., 0.75, 0.5, 0.}},
        {"QUADRATIC", {0., 0.9375, 0.75, 0.}},
        {"CUBIC", {0., 0.84375, 0.5, 0.}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        Deck d;
        ASSERT_EQ(d.open(std::string(mesh) + "*COUPLING, CONSTRAINT NAME=C1, REF NODE=100, SURFACE=NS\n"
                                              "*DISTRIBUTING, WEIGHTING METHOD=" +
                         c.method + "\n1, 3\n"),
                  0);
        // The two trusses are elements 1 and 2, so the coupling is element 3, with its reference
        // node listed first.
        ASSERT_EQ(d.p->numelem, 3);
        EXPECT_EQ(d.elemNodeLabels(3), (std::vector<int>{100, 1, 2, 3}));
        int shape = -1, mi = 0, mj = 0, mk = 0;
        vis_ConnectTopology(d.p->connect, 3, &shape, &mi, &mj, &mk);
        EXPECT_EQ(shape, 0);
        EXPECT_EQ(mi, 4);
        EXPECT_EQ(d.assoc(0, 3), 10);
        EXPECT_EQ(d.assoc(12, 3), 1);
        vis_EProp* e = d.prop(d.assoc(2, 3));
        ASSERT_NE(e, nullptr);
        int count = 0;
        // The weights differ between the coupled nodes, so there is one entry for each of the four
        // nodes; equal weights would share an entry.
        vis_EPropValueInteger(e, 83, &count);
        EXPECT_EQ(count, 4);
        // Filled with -1, which no expected weight equals, so an entry left unwritten shows up as
        // a failure.
        std::vector<double> w(4, -1.);
        vis_EPropValueDouble(e, 84, w.data());
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(w[(size_t)k], c.weights[(size_t)k], 1e-12) << k;
        std::vector<int> m85(4), m86(4);
        vis_EPropValueInteger(e, 85, m85.data());
        vis_EPropValueInteger(e, 86, m86.data());
        // The data line "1, 3" covers degrees of freedom 1 to 3, one bit each: 1 + 2 + 4 = 7. The
        // coupled nodes carry that mask in 85 and the reference node carries it in 86, each being
        // 0 where the other is set.
        EXPECT_EQ(m85, (std::vector<int>{0, 7, 7, 7}));
        EXPECT_EQ(m86, (std::vector<int>{7, 0, 0, 0}));
    }
}

TEST(VdmABAFilCoupling, KinematicZeroRadiusAndMissingSurface)
{
    {
        SCOPED_TRACE("kinematic: two entries, the dof mask of its lines");
        Deck d;
        ASSERT_EQ(d.open(std::string(mesh) + "*COUPLING, CONSTRAINT NAME=K, REF NODE=100, SURFACE=NS\n"
                                              "*KINEMATIC\n1, 3\n6, 6\n"),
                  0);
        vis_EProp* e = d.prop(d.assoc(2, 3));
        ASSERT_NE(e, nullptr);
        int count = 0, m86[2] = {-1, -1};
        vis_EPropValueInteger(e, 83, &count);
        vis_EPropValueInteger(e, 86, m86);
        EXPECT_EQ(count, 2);
        // "1, 3" gives bits 1 + 2 + 4 and "6, 6" adds 32, so both data lines merge into 39. This
        // is the second entry, the one the coupled nodes share.
        EXPECT_EQ(m86[1], 39);
        // Association 12 tells the two kinds apart: 0 for this kinematic coupling, 1 for the
        // distributing ones above.
        EXPECT_EQ(d.assoc(12, 3), 0);
    }
    {
        SCOPED_TRACE("every coupled node at the reference point: weights 1, no division");
        Deck d;
        ASSERT_EQ(d.open("*NODE\n100, 0., 0., 0.\n1, 0., 0., 0.\n2, 0., 0., 0.\n"
                         "*ELEMENT, TYPE=T3D2\n1, 1, 2\n*SURFACE, TYPE=NODE, NAME=NS\n1\n2\n"
                         "*COUPLING, CONSTRAINT NAME=C, REF NODE=100, SURFACE=NS\n"
                         "*DISTRIBUTING, WEIGHTING METHOD=LINEAR\n"),
                  0);
        // One truss precedes the coupling here, so it is element 2.
        vis_EProp* e = d.prop(d.assoc(2, 2));
        ASSERT_NE(e, nullptr);
        double w[4] = {-1, -1, -1, -1};
        vis_EPropValueDouble(e, 84, w);
        EXPECT_EQ(w[1], 1.);
    }
    {
        SCOPED_TRACE("a coupling whose surface is missing makes nothing");
        Deck d;
        ASSERT_EQ(d.open(std::string(mesh) + "*COUPLING, CONSTRAINT NAME=C, REF NODE=100, SURFACE=NONE\n"
                                              "*KINEMATIC\n"),
                  0);
        // Only the two trusses remain, and opening still succeeds.
        EXPECT_EQ(d.p->numelem, 2);
    }
    {
        SCOPED_TRACE("an influence radius leaves out the far node; equal weights fold");
        Deck d;
        ASSERT_EQ(d.open(std::string(mesh) + "*COUPLING, CONSTRAINT NAME=C, REF NODE=100, SURFACE=NS, "
                                              "INFLUENCE RADIUS=3.\n*DISTRIBUTING\n"),
                  0);
        // Node 3 lies at distance 4, beyond the radius of 3, so it is absent from the element and
        // not merely given a zero weight.
        EXPECT_EQ(d.elemNodeLabels(3), (std::vector<int>{100, 1, 2}));
        vis_EProp* e = d.prop(d.assoc(2, 3));
        ASSERT_NE(e, nullptr);
        int count = 0;
        vis_EPropValueInteger(e, 83, &count);
        // One entry for the reference node and one shared by nodes 1 and 2, since no weighting
        // method is named.
        EXPECT_EQ(count, 2);
    }
}

TEST(VdmABAFilCoupling, ElementSurfaceCouplesItsFaceNodes)
{
    Deck d;
    // The reference node stands 1 above the centre of the unit square, so each corner is equally
    // far from it, at sqrt(1.5).
    ASSERT_EQ(d.open("*NODE\n100, 0.5, 0.5, 1.\n1, 0., 0.\n2, 1., 0.\n3, 1., 1.\n4, 0., 1.\n"
                     "*ELEMENT, TYPE=S4R\n1, 1, 2, 3, 4\n*SURFACE, NAME=TOP\n1, SPOS\n"
                     "*COUPLING, CONSTRAINT NAME=C, REF NODE=100, SURFACE=TOP\n*DISTRIBUTING\n"),
              0);
    ASSERT_EQ(d.p->numelem, 2);
    EXPECT_EQ(d.elemNodeLabels(2), (std::vector<int>{100, 1, 2, 3, 4}));
    vis_EProp* e = d.prop(d.assoc(2, 2));
    ASSERT_NE(e, nullptr);
    /* four corners of one square carry one weight: the entries fold to two */
    int count = 0;
    vis_EPropValueInteger(e, 83, &count);
    EXPECT_EQ(count, 2);
    double w[2] = {-1, -1};
    vis_EPropValueDouble(e, 84, w);
    EXPECT_EQ(w[0], 0.);
    EXPECT_GT(w[1], 0.);
}
TEST(VdmABAFilCoupling, MissingParametersAreReported)
{
    struct Case
    {
        const char* line;
        const char* report; /* null: the surface is logged, the coupling kept */
    };
    const Case cases[] = {
        {"*COUPLING, CONSTRAINT NAME=C, SURFACE=NS\n", "keyword= COUPLING, parameter= REF NODE"},
        {"*COUPLING, REF NODE=100, SURFACE=NS\n", "keyword= COUPLING, parameter= CONSTRAINT NAME"},
        {"*COUPLING, CONSTRAINT NAME=C, REF NODE=100\n", "keyword= COUPLING, parameter= SURFACE"},
        /* a label of no node counts as no reference node */
        {"*COUPLING, CONSTRAINT NAME=C, REF NODE=77, SURFACE=NS\n",
         "keyword= COUPLING, parameter= REF NODE"},
        /* an orientation by element nodes gives no direction */
        {"*ORIENTATION, NAME=BYNODES, DEFINITION=OFFSET TO NODES\n2, 3, 0\n"
         "*COUPLING, CONSTRAINT NAME=C, REF NODE=100, SURFACE=NS, ORIENTATION=BYNODES\n",
         "Improper value, keyword= COUPLING"},
        {"*COUPLING, CONSTRAINT NAME=C, REF NODE=100, SURFACE=LATER\n", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Deck d;
        // The return code is left unchecked because the rows differ in outcome; the reports, the
        // log and the dictionary are what tell them apart.
        d.open(std::string(mesh) + c.line + "*KINEMATIC\n1, 3\n");
        void* v = nullptr;
        vsy_DictionaryLookup(d.p->couplings, "C", &v);
        if (c.report)
        {
            EXPECT_TRUE(d.reported(c.report));
            EXPECT_EQ(v, nullptr);
        }
        else
        {
            // A surface that is never defined is logged once, while the coupling itself stays in
            // the dictionary under its name.
            EXPECT_EQ(d.logged(), 1);
            EXPECT_NE(v, nullptr);
        }
        /* no coupling element without its surface */
        EXPECT_EQ(d.p->numelem, 2);
    }
}

/* couplings of an assembly are built after *END ASSEMBLY: a surface whose
   name holds the assembly's name ("RINGA" in "A") is found as well as any */
TEST(VdmABAFilCoupling, AssemblySurfacesFoundWhateverTheirName)
{
    // "A" occurs in RINGA only, "RING" in both surface names and "ZZSM" in neither.
    for (const char* assembly : {"A", "RING", "ZZSM"})
    {
        SCOPED_TRACE(assembly);
        Deck d;
        ASSERT_EQ(
            d.open(std::string("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n"
                               "3, 1., 1., 0.\n4, 0., 1., 0.\n5, 0.5, 0.5, 2.\n"
                               "*ELEMENT, TYPE=S4\n1, 1, 2, 3, 4\n*NSET, NSET=RING\n1, 2, 3, 4\n"
                               "*NSET, NSET=REF\n5\n"
                               "*END PART\n*ASSEMBLY, NAME=") +
                   assembly +
                   "\n*INSTANCE, NAME=I1, PART=P\n*END INSTANCE\n"
                   "*INSTANCE, NAME=I2, PART=P\n 3., 0., 0.\n*END INSTANCE\n"
                   "*SURFACE, TYPE=NODE, NAME=RingA\nI1.Ring\n"
                   "*SURFACE, TYPE=NODE, NAME=RingB\nI2.Ring\n"
                   "*COUPLING, CONSTRAINT NAME=C1, REF NODE=I1.Ref, SURFACE=RingA\n"
                   "*DISTRIBUTING, WEIGHTING METHOD=UNIFORM\n"
                   "*COUPLING, CONSTRAINT NAME=K1, REF NODE=I2.Ref, SURFACE=RingB\n"
                   "*KINEMATIC\n1, 3\n*END ASSEMBLY\n"),
            0);
        /* two shells, then one coupling element of five nodes for each */
        ASSERT_EQ(d.p->numelem, 4);
        for (int e = 3; e <= 4; e++)
        {
            // Five nodes are the reference node plus the four of the ring set in that instance.
            EXPECT_EQ(d.elemNodeLabels(e).size(), 5u) << e;
            vis_EProp* ep = d.prop(d.assoc(2, e));
            ASSERT_NE(ep, nullptr) << e;
            int count = 0;
            vis_EPropValueInteger(ep, 83, &count);
            // Both kinds end with two entries: the uniform weights of C1 fold into one beside the
            // reference node's, and K1 is kinematic.
            EXPECT_EQ(count, 2) << e;
        }
    }
}
} // namespace test_vdm_abafilcoupling
