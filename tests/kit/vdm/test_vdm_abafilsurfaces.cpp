/* Surfaces of input decks: element faces by the solver's face labels, node
   surfaces with their weights, and analytic surfaces. */
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_asurf.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_vector.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace test_vdm_abafilsurfaces
{

struct Deck : test_vdm_abafil_deck::DeckBase
{
    // v starts as null, so a name for which the lookup stores nothing comes back as a null pointer
    // that the caller can test.
    vis_IdTran* surface(const char* name)
    {
        void* v = nullptr;
        vsy_DictionaryLookup(p->surfacenames, name, &v);
        return (vis_IdTran*)v;
    }
    /* (element or node index, face or edge) of each entry */
    std::vector<std::pair<int, int>> entries(const char* name)
    {
        // A surface that is absent gives the single pair -1, -1 instead of an empty list. No
        // expected list holds that pair, so an absent surface can't pass for one that exists with
        // no entries.
        vis_IdTran* t = surface(name);
        std::vector<std::pair<int, int>> out;
        if (!t)
            return {{-1, -1}};
        int n = 0;
        vis_IdTranInq(t, &n);
        // Entries of the id object count from 1, so the loop runs from 1 to n inclusive.
        for (int k = 1; k <= n; k++)
        {
            int id = 0, no = 0;
            vis_IdTranGetId(t, k, &id);
            vis_IdTranGetEnt(t, k, &no);
            out.push_back({id, no});
        }
        return out;
    }
};

/* a tetrahedron (element 1) and a hexahedron (element 2) */
const char* const mesh = "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
                         "5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
                         "9, 0., 0., -1.\n"
                         "*ELEMENT, TYPE=C3D4\n1, 1, 2, 4, 9\n"
                         "*ELEMENT, TYPE=C3D8\n2, 1, 2, 3, 4, 5, 6, 7, 8\n"
                         "*ELSET, ELSET=HEX\n2\n";

TEST(VdmABAFilSurfaces, FaceLabelsByShape)
{
    // The expected pairs hold the kit's face number, not the digit of the label: S3 of the
    // tetrahedron is face 4 and S4 of the hexahedron is face 6. They are ordered by element and
    // then face whatever the order of the lines, and a face named twice appears once.
    struct Case
    {
        const char* lines;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"1, S3\n", {{1, 4}}},
        {"2, S4\n", {{2, 6}}},
        {"2, S5\nHEX, S6\n1, S1\n", {{1, 1}, {2, 4}, {2, 5}}},
        {"2, S1\n2, S1\n", {{2, 1}}},
        /* the table has no fifth tetrahedron face; an unknown label is logged */
        {"1, S5\n2, S2\n", {{2, 2}}},
        {"2, X9\n2, S2\n", {{2, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        // A new deck for each case keeps the surface S of one case out of the next.
        Deck d;
        ASSERT_EQ(d.open(std::string(mesh) + "*SURFACE, NAME=S\n" + c.lines), 0);
        EXPECT_EQ(d.entries("S"), c.expected);
        int type = 0, child = 0;
        vis_IdTranGetEntType(d.surface("S"), &type, &child);
        EXPECT_EQ(type, 4);
        EXPECT_EQ(child, 3);
    }
    // The unknown label stands alone here, so the log entry can only come from it. The open must
    // still return 0, because such a line is passed over and does not fail the deck.
    Deck d;
    ASSERT_EQ(d.open(std::string(mesh) + "*SURFACE, NAME=S\n2, X9\n"), 0);
    EXPECT_GE(d.logged(), 1);
}

TEST(VdmABAFilSurfaces, ElementsWithoutLabelTakeTheirFreeFaces)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(mesh) + "*SURFACE, NAME=ALL\nHEX\n"
                                         "*SURFACE DEFINITION, NAME=DEF\n2, S4\n1\n"),
              0);
    /* the hexahedron shares no face with the tetrahedron: all six are free */
    std::vector<std::pair<int, int>> all = d.entries("ALL");
    // The size has to stop the test if it is wrong, since the loop below indexes six entries.
    ASSERT_EQ(all.size(), 6u);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(all[(size_t)k], std::make_pair(2, k + 1));
    /* a later line without a face label flags the first face */
    EXPECT_EQ(d.entries("DEF"), (std::vector<std::pair<int, int>>{{1, 1}, {2, 6}}));
}

TEST(VdmABAFilSurfaces, NodeSurfaceWeights)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(mesh) + "*NSET, NSET=TOP\n7, 8\n"
                                         "*SURFACE, TYPE=NODE, NAME=NS\n3, 0.\nTOP, 2.5\n1\n"),
              0);
    vis_IdTran* t = d.surface("NS");
    ASSERT_NE(t, nullptr);
    int type = 0, child = 0;
    vis_IdTranGetEntType(t, &type, &child);
    EXPECT_EQ(type, 1);
    std::vector<int> nodes;
    int n = 0;
    vis_IdTranInq(t, &n);
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId(t, k, &id);
        nodes.push_back(id);
    }
    // The nodes come out ascending although the deck names 3, then the set with 7 and 8, then 1.
    EXPECT_EQ(nodes, (std::vector<int>{1, 3, 7, 8}));
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->nsurfweights, "NS", &v);
    ASSERT_NE(v, nullptr);
    std::vector<double> w(4, 0.);
    vsy_DblVecGetN((vsy_DblVec*)v, 4, 1, w.data());
    // Weights stand in the order of the sorted nodes, not of the deck lines. Node 3 with weight 0
    // and node 1 without a weight both get 1, and the 2.5 given for the set goes to both of its
    // nodes 7 and 8.
    EXPECT_EQ(w, (std::vector<double>{1., 1., 2.5, 2.5}));
}

TEST(VdmABAFilSurfaces, AnalyticSurfaces)
{
    Deck d;
    ASSERT_EQ(d.open(std::string(mesh) +
                     "*SURFACE, TYPE=REVOLUTION, NAME=REV\n0., 0., 0., 0., 0., 1.\n"
                     "START, 1., 0.\nLINE, 1., 1.\nCIRCL, 2., 2., 1., 2.\n"
                     "*SURFACE, TYPE=CYLINDER, NAME=CYL\n0., 0., 0., 1., 0., 0.\n0., 1., 0.\n"
                     "START, 0., 0.\nLINE, 1., 0.\n"),
              0);
    EXPECT_EQ(d.p->numasurf, 2);
    void* v = nullptr;
    vsy_HashTableLookup(d.p->asurfs, 1, &v);
    ASSERT_NE(v, nullptr);
    vis_ASurf* s = (vis_ASurf*)v;
    int type = 0, npts = 0, nseg = 0;
    vis_ASurfInq(s, &type);
    EXPECT_EQ(type, 3);
    double a[3], b[3], c[3];
    // For the axis 0, 0, 1 the second vector is the axis crossed with y: z cross y is minus x,
    // hence -1, 0, 0 below.
    vis_ASurfGetSegmentRevdv(s, a, b, c);
    /* x and y tie for the smallest part of the axis: the later axis, y */
    EXPECT_EQ(std::vector<double>(b, b + 3), (std::vector<double>{-1., 0., 0.}));
    EXPECT_EQ(c[2], 1.);
    vis_ASurfGetNumPoint(s, &npts);
    vis_ASurfGetNumSegment(s, &nseg);
    // START and LINE add one point each and CIRCL adds two, its end and its centre, which makes 4
    // points. START opens no segment, so only the line and the arc count.
    EXPECT_EQ(npts, 4);
    EXPECT_EQ(nseg, 2);
    int segtype = 0, ix[3] = {0, 0, 0};
    vis_ASurfGetSegment(s, 2, &segtype, ix);
    EXPECT_EQ(segtype, 2);
    // The third index of the arc refers to the last point stored, counted from 1.
    EXPECT_EQ(ix[2], 4);
    vsy_HashTableLookup(d.p->asurfs, 2, &v);
    ASSERT_NE(v, nullptr);
    vis_ASurfGetSegmentRuledv((vis_ASurf*)v, a, b, c);
    EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{0., 1., 0.}));
}

TEST(VdmABAFilSurfaces, SurfaceFaults)
{
    // The flag separates faults that make the open return an error from those that are only logged
    // while the deck still opens.
    struct Case
    {
        const char* lines;
        bool fails;
    };
    const Case cases[] = {
        {"*SURFACE, TYPE=ELEMENT\n1, S1\n", true},              /* no NAME */
        {"*SURFACE, TYPE=SEGMENTS, NAME=A\n1., 2.\n", true},    /* a line before START */
        {"*SURFACE, TYPE=SPHERE, NAME=A\n1., 2.\n", false},     /* logged */
        {"*SURFACE DEFINITION\n1, S1\n", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        // The deck is created inside the loop so that the log count checked below belongs to this
        // case alone.
        Deck d;
        int e = d.open(std::string(mesh) + c.lines);
        EXPECT_EQ(e != 0, c.fails);
        if (!c.fails)
        {
            EXPECT_GE(d.logged(), 1);
        }
    }
}
} // namespace test_vdm_abafilsurfaces
