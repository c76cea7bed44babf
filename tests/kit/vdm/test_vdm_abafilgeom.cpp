/* Nodes copied, generated and mapped by input decks: coordinates and labels
   read back from the mesh. */
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_abafilgeom
{

// Lets the tests speak in the deck's labels: one method goes from a label to coordinates, the
// other from a set name to the labels of its members.
struct Deck : test_vdm_abafil_deck::DeckBase
{
    /* coordinates of a label; empty when the label is no node */
    std::vector<double> xyz(int label)
    {
        // Looks in whichever table p->nodelabels points to, which the instance test below relies
        // on. Indices start at 1, so an index left at 0 means the label is unknown.
        int index = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &index);
        if (!index)
            return {};
        double x[3];
        vis_ConnectCoordsdv(p->connect, 1, &index, &x);
        return {x[0], x[1], x[2]};
    }
    std::vector<int> setLabels(const char* name)
    {
        void* v = nullptr;
        vsy_DictionaryLookup(p->nsetnames, name, &v);
        std::vector<int> out;
        // An unknown set gives {-1}, which keeps it apart from a set that exists but has no
        // members.
        if (!v)
            return {-1};
        int n = 0;
        vis_IdTranInq((vis_IdTran*)v, &n);
        for (int k = 1; k <= n; k++)
        {
            int id = 0, label = 0;
            // Set members are node indices, so each is translated to its label. The order of the
            // set is kept, and the tests compare it as it stands.
            vis_IdTranGetId((vis_IdTran*)v, k, &id);
            vis_ConnectNodeAssoc(p->connect, 10, 1, &id, &label);
            out.push_back(label);
        }
        return out;
    }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want)
{
    // Guards got[k] below and makes a missing node, which xyz returns as an empty vector, fail
    // here. The ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); k++)
        EXPECT_NEAR(got[k], want[k], 1e-9) << k;
}

// A truss between nodes 1 and 5; a deck that includes it has to define both labels.
const char* const element = "*ELEMENT, TYPE=T3D2\n1, 1, 5\n";

TEST(VdmABAFilGeom, NodeCopies)
{
    {
        SCOPED_TRACE("a mirror through z = 0");
        Deck d;
        // The data lines give three points, (0, 0, 0), (1, 0, 0) and (0, 1, 0), which span the
        // mirror plane z = 0. Labels grow by 100, so node 5 at z = 3 becomes node 105 at z = -3.
        ASSERT_EQ(d.open("*NODE, NSET=OLD\n1, 0., 0., 0.\n5, 1., 2., 3.\n" + std::string(element) +
                         "*NCOPY, OLD SET=OLD, CHANGE NUMBER=100, REFLECT=MIRROR, NEW SET=NEW\n"
                         "0., 0., 0., 1., 0., 0.\n0., 1., 0.\n"),
                  0);
        expectNear(d.xyz(105), {1., 2., -3.});
        expectNear(d.xyz(101), {0., 0., 0.});
        EXPECT_EQ(d.setLabels("NEW"), (std::vector<int>{101, 105}));
    }
    {
        SCOPED_TRACE("shifted copies, the second moved twice");
        Deck d;
        ASSERT_EQ(d.open("*NODE, NSET=OLD\n1, 0., 0., 0.\n5, 1., 2., 3.\n" + std::string(element) +
                         "*NCOPY, OLD SET=OLD, CHANGE NUMBER=10, SHIFT, MULTIPLE=2\n"
                         "10., 0., 0.\n0., 0., 0., 0., 0., 0., 0.\n"),
                  0);
        // Each copy adds another 10 to the label and to x: node 5 at x = 1 gives 15 at 11 and 25
        // at 21.
        expectNear(d.xyz(15), {11., 2., 3.});
        expectNear(d.xyz(25), {21., 2., 3.});
    }
    {
        SCOPED_TRACE("a turn about the z axis; a point reflection");
        Deck d;
        ASSERT_EQ(d.open("*NODE, NSET=OLD\n1, 0., 0., 0.\n5, 1., 0., 3.\n" + std::string(element) +
                         "*NCOPY, OLD SET=OLD, CHANGE NUMBER=10, SHIFT\n0., 0., 0.\n"
                         "0., 0., 0., 0., 0., 1., 90.\n"
                         "*NCOPY, OLD SET=OLD, CHANGE NUMBER=20, REFLECT=POINT\n1., 1., 1.\n"),
                  0);
        // The turn takes (1, 0, 3) to (0, 1, 3). The reflection is twice the centre less the
        // point: 2 * (1, 1, 1) - (1, 0, 3) = (1, 2, -1).
        expectNear(d.xyz(15), {0., 1., 3.});
        expectNear(d.xyz(25), {1., 2., -1.});
    }
    {
        SCOPED_TRACE("a missing OLD SET stops the keyword without failing the deck");
        Deck d;
        ASSERT_EQ(d.open("*NODE, NSET=OLD\n1, 0., 0., 0.\n5, 1., 2., 3.\n" + std::string(element) +
                         "*NCOPY, OLD SET=NOSUCH, CHANGE NUMBER=10, SHIFT\n1., 0., 0.\n"),
                  0);
        // Label 11 is what node 1 would have become with the change number 10.
        EXPECT_TRUE(d.xyz(11).empty());
        EXPECT_EQ(d.p->numnode, 2);
    }
}

TEST(VdmABAFilGeom, NodeGeneration)
{
    {
        SCOPED_TRACE("a straight line, and one step that makes nothing");
        Deck d;
        // Labels 1 to 5 leave four equal steps over a length of 4, so nodes 2, 3 and 4 lie 1
        // apart. Between 5 and 6 there is no label to fill, yet both ends join set G, and 5
        // appears in it once.
        ASSERT_EQ(d.open("*NODE\n1, 0., 0., 0.\n5, 4., 0., 0.\n6, 5., 0., 0.\n" +
                         std::string(element) + "*NGEN, NSET=G\n1, 5, 1\n5, 6\n"),
                  0);
        expectNear(d.xyz(2), {1., 0., 0.});
        expectNear(d.xyz(3), {2., 0., 0.});
        expectNear(d.xyz(4), {3., 0., 0.});
        EXPECT_EQ(d.p->numnode, 6);
        EXPECT_EQ(d.setLabels("G"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
    {
        SCOPED_TRACE("a full circle from equal angles; a parabola through its middle node");
        Deck d;
        // Nodes 1 and 5 coincide, so the arc about node 9 with normal (0, 0, 1) is a full turn:
        // four steps of 90 degrees, with node 2 at (0, 1, 0).
        ASSERT_EQ(d.open("*NODE\n1, 1., 0., 0.\n5, 1., 0., 0.\n9, 0., 0., 0.\n"
                         "11, 0., 0., 0.\n15, 4., 0., 0.\n19, 2., 2., 0.\n" +
                         std::string(element) +
                         "*NGEN, LINE=C\n1, 5, 1, 9, , , , 0., 0., 1.\n"
                         "*NGEN, LINE=P\n11, 15, 1, 19\n"),
                  0);
        expectNear(d.xyz(2), {0., 1., 0.});
        expectNear(d.xyz(3), {-1., 0., 0.});
        expectNear(d.xyz(4), {0., -1., 0.});
        /* t = -0.5 between (0,0), (2,2) and (4,0) */
        expectNear(d.xyz(12), {1., 1.5, 0.});
        // At t = -0.5 the three nodes weigh 0.375, 0.75 and -0.125, so node 12 has x = 0.75 * 2 -
        // 0.125 * 4 = 1. Node 13 is at t = 0, where the middle node alone counts.
        expectNear(d.xyz(13), {2., 2., 0.});
    }
    {
        SCOPED_TRACE("a range beyond what one line may make is refused");
        Deck d;
        // The line asks for 1999999998 new nodes. The deck still opens without an error and keeps
        // its two nodes.
        ASSERT_EQ(d.open("*NODE\n1, 0., 0., 0.\n2000000000, 4., 0., 0.\n" +
                         std::string("*ELEMENT, TYPE=T3D2\n1, 1, 2000000000\n") +
                         "*NGEN\n1, 2000000000, 1\n"),
                  0);
        EXPECT_EQ(d.p->numnode, 2);
    }
}

TEST(VdmABAFilGeom, NodeMaps)
{
    struct Case
    {
        const char* keyword;
        const char* lines;
        std::vector<double> expected;
    };
    // In the rectangular case x = 1 + 2 * 1 = 3, while the zero factors for y and z act as 1,
    // giving 2 + 1 and 3 + 1. In the diamond case the axes have unit length, so (1, 1, 1) is added
    // to the origin (1, 1, 1).
    const Case cases[] = {
        {"*NMAP, NSET=M, TYPE=RECTANGULAR", "1., 2., 3.\n\n2., 0., 0.\n", {3., 3., 4.}},
        /* the point (1, 1, 1) read as radius 1, 90 degrees, height 1 about z */
        {"*NMAP, NSET=M, TYPE=CYLINDRICAL", "0., 0., 0., 0., 0., 1.\n1., 0., 0.\n0., 90., 0.\n",
         {0., 1., 1.}},
        {"*NMAP, NSET=M, TYPE=DIAMOND", "1., 1., 1., 2., 1., 1.\n1., 2., 1., 1., 1., 2.\n",
         {2., 2., 2.}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keyword);
        Deck d;
        ASSERT_EQ(d.open("*NODE, NSET=M\n1, 1., 1., 1.\n5, 0., 0., 0.\n" + std::string(element) +
                         c.keyword + "\n" + c.lines),
                  0);
        expectNear(d.xyz(1), c.expected);
    }
    Deck d;
    // A map on an unknown set leaves the deck valid and the node where it was.
    ASSERT_EQ(d.open("*NODE, NSET=M\n1, 1., 1., 1.\n5, 0., 0., 0.\n" + std::string(element) +
                     "*NMAP, NSET=NOSUCH, TYPE=RECTANGULAR\n1., 2., 3.\n"),
              0);
    expectNear(d.xyz(1), {1., 1., 1.});
}
} // namespace test_vdm_abafilgeom

namespace test_vdm_abafilgeom
{
/* written inside an instance: the map works on the part's coordinates and
   the instance places the result once */
TEST(VdmABAFilGeom, NodeMapInsideAnInstanceIsPlacedOnce)
{
    struct Case
    {
        const char* placement;
        std::vector<double> expected;
    };
    // The plain shift tells one placement from two, 11 against 21, but not the order of map and
    // placement; the turned case does that.
    const Case cases[] = {
        {"10., 0., 0.\n", {11., 0., 0.}},
        /* (0, 0, 0) mapped to (1, 0, 0), moved to (11, 0, 0), then turned
           90 degrees about z */
        {"10., 0., 0.\n0., 0., 0., 0., 0., 1., 90.\n", {0., 11., 0.}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.placement);
        Deck d;
        ASSERT_EQ(d.open(std::string("*PART, NAME=P\n*END PART\n*ASSEMBLY, NAME=A\n"
                                     "*INSTANCE, NAME=I, PART=P\n") +
                         c.placement +
                         "*NODE, NSET=M\n31, 0., 0., 0.\n32, 1., 0., 0.\n"
                         "*ELEMENT, TYPE=T3D2\n1, 31, 32\n"
                         "*NMAP, NSET=M, TYPE=RECTANGULAR\n1., 0., 0.\n\n"
                         "*END INSTANCE\n*END ASSEMBLY\n"),
                  0);
        void* v = nullptr;
        vsy_DictionaryLookup(d.p->instances, "I", &v);
        ASSERT_NE(v, nullptr);
        vsy_IntHash* keep = d.p->nodelabels;
        // Nodes written inside an instance are found through that instance's label table, so it is
        // lent to xyz for one lookup. The reader's own table is put back before any check can
        // fail.
        d.p->nodelabels = ((vdm_ABAFilInstance*)v)->nodelabels;
        std::vector<double> x = d.xyz(31);
        d.p->nodelabels = keep;
        // Mapping after placement would give (1, 10, 0) in the turned case instead of (0, 11, 0).
        expectNear(x, c.expected);
    }
}
} // namespace test_vdm_abafilgeom
