/* Node sets of input decks: the *NSET forms, its faults, and a solver's
   deck checked against the set names an independent reader gave. */
#include "../kit_test_util.h"
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_abafilsets
{
std::string writeDeck(const std::string& text)
{
    static int serial = 0;
    std::string path = testing::TempDir() + "abafilsets_" + std::to_string(getpid()) + "_" +
                       std::to_string(++serial) + ".inp";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string dataPath(const std::string& file)
{
    return corvex_test::DataPath("abaqus/") + file;
}

struct Deck
{
    vdm_ABAFil* p = vdm_ABAFilBegin();
    kittest::ReportCapture capture;
    ~Deck()
    {
        if (p->type)
            vdm_ABAFilClose(p);
        vdm_ABAFilEnd(p);
    }
    int open(const std::string& path, int convention = 0)
    {
        vdm_ABAFilSetConvention(p, convention);
        vdm_ABAFilOpen(p, 0, path.c_str(), VDM_ABAFIL_TYPE);
        return vdm_ABAFilError(p);
    }
    bool has(const char* name)
    {
        void* v = nullptr;
        vsy_DictionaryLookup(p->nsetnames, name, &v);
        return v != nullptr;
    }
    /* node labels of a set in its stored order; {-1} when it is missing */
    std::vector<int> labels(const char* name) { return test_vdm_abafil_deck::setLabels(p, false, name); }
    std::vector<double> xyzOf(int label)
    {
        int index = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &index);
        double x[3] = {-1, -1, -1};
        if (index)
            vis_ConnectCoordsdv(p->connect, 1, &index, &x);
        return {x[0], x[1], x[2]};
    }
    /* published datasets whose name starts with the prefix */
    int countDatasets(const std::string& prefix)
    {
        int n = 0, found = 0;
        vdm_ABAFilNumDataset(p, &n);
        for (int i = 0; i < n; i++)
        {
            char dn[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_ABAFilInqDataset(p, i, dn, &lrec, &nrow, &ncol, &type);
            if (std::string(dn).compare(0, prefix.size(), prefix) == 0)
                found++;
        }
        return found;
    }
    bool reported(const std::string& text)
    {
        for (const kittest::Report& r : capture.reports())
            if (r.text == text)
                return true;
        return false;
    }
};

const char* const mesh = "*NODE\n1, 0.\n2, 1.\n3, 2.\n4, 3.\n5, 4.\n6, 5.\n9, 8.\n"
                         "*ELEMENT, TYPE=T3D2, ELSET=E\n1, 4, 2\n2, 2, 1\n3, 6, 5\n";

TEST(VdmABAFilSets, NodeSetForms)
{
    struct Case
    {
        const char* keyword;
        const char* lines;
        std::vector<int> expected;
    };
    const Case cases[] = {
        /* 7 is no node yet: it becomes a placeholder */
        {"*NSET, NSET=S, GENERATE", "1, 9, 4\n", {1, 5, 9}},
        {"*NSET, NSET=S, GENERATE", "1, 5, 0\n", {1, 2, 3, 4, 5}},
        {"*NSET, NSET=S, GENERATE", "9, 1, 2\n", {}},
        {"*NSET, NSET=S", "9, 3, 3, B\n", {1, 3, 5, 9}},
        {"*NSET, NSET=S, UNSORTED", "9, 3, 3\n", {9, 3, 3}},
        {"*NSET, NSET=S", "9, , 3\n3\n", {3, 9}},
        /* connectivity 4-2, 2-1, 6-5: each node once, in label order */
        {"*NSET, NSET=S, ELSET=E", "", {1, 2, 4, 5, 6}},
        {"*NSET, NSET=S, ELSET=E, UNSORTED", "", {1, 2, 4, 5, 6}},
        {"*NSET, NSET=S, ELSET=E", "9\n", {1, 2, 4, 5, 6, 9}},
        {"*NSET, NSET=S, GENERATE", "7, 7, 1\n", {7}},
        /* labels at or below 0 are never nodes; the steps still count from the first */
        {"*NSET, NSET=S, GENERATE", "-7, 5, 4\n", {1, 5}},
        {"*NSET, NSET=S, GENERATE", "-2000000000, 2, 1\n", {1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.keyword) + " / " + c.lines);
        Deck d;
        std::string deck = std::string(mesh) + "*NSET, NSET=B\n5, 1\n" + c.keyword + "\n" + c.lines;
        ASSERT_EQ(d.open(writeDeck(deck)), 0);
        EXPECT_EQ(d.labels("S"), c.expected);
        EXPECT_EQ(d.labels("B"), (std::vector<int>{1, 5}));
    }
}

TEST(VdmABAFilSets, PlaceholderAndRepeatedName)
{
    Deck d;
    std::string deck = std::string(mesh) + "*NSET, NSET=S, GENERATE\n7, 8, 1\n*NSET, NSET=s\n1\n";
    ASSERT_EQ(d.open(writeDeck(deck)), 0);
    /* a second *NSET of the same name extends the set */
    EXPECT_EQ(d.labels("S"), (std::vector<int>{1, 7, 8}));
    EXPECT_EQ(d.xyzOf(7), (std::vector<double>{0., 0., 0.}));
    EXPECT_EQ(d.xyzOf(3), (std::vector<double>{2., 0., 0.}));
}

TEST(VdmABAFilSets, NodeSetFaults)
{
    struct Case
    {
        const char* tail;
        int fails;
        const char* report;
    };
    const Case cases[] = {
        {"*NSET, GENERATE\n1, 2, 1\n", 1, "keyword= NSET, parameter= GENERATE"},
        {"*NSET, NSET=S, ELSET=NOSUCH\n", 1, "Set not found, keyword= NSET, set= NOSUCH"},
        {"*NSET, NSET=S, INSTANCE=I1\n1\n", 1, "Instance not found, keyword= NSET, set= I1"},
        /* neither a set nor a node: location lines, no failure */
        {"*NSET, NSET=S\n1, NOSUCH, 2\n", 0, "card image:1, NOSUCH, 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tail);
        Deck d;
        int err = d.open(writeDeck(std::string(mesh) + c.tail));
        EXPECT_EQ(err != 0, c.fails != 0);
        EXPECT_TRUE(d.reported(c.report));
        if (!c.fails)
        {
            EXPECT_EQ(d.labels("S"), (std::vector<int>{1}));
        }
    }
}

TEST(VdmABAFilSets, RunawayGeneratedRangeIsLoggedNotMade)
{
    /* twenty million labels no node has would each become a placeholder
       node: the line is logged as bad data and the set goes on */
    Deck d;
    ASSERT_EQ(d.open(writeDeck(std::string(mesh) +
                               "*NSET, NSET=S, GENERATE\n1, 20000000, 1\n1, 9, 8\n")),
              0);
    EXPECT_EQ(d.labels("S"), (std::vector<int>{1, 9}));
    EXPECT_EQ(d.p->numnode, 7);
    int count = 0;
    vdm_ABAFilGetInteger(d.p, -1, &count);
    ASSERT_EQ(count, 1);
    int kind = 0, line = 0;
    vdm_ABAFilGetInteger(d.p, -3, &kind);
    vdm_ABAFilGetInteger(d.p, -2, &line);
    EXPECT_EQ(kind, -8);
    EXPECT_EQ(line, 14);
    char* card = nullptr;
    vdm_ABAFilGetStringPtr(d.p, -4, &card);
    ASSERT_NE(card, nullptr);
    EXPECT_STREQ(card, "1, 20000000, 1");
}

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
/* Only where the bound is small enough to reach in a test's time (the
   fuzzing build's, as the tests of CI are built). */
TEST(VdmABAFilSets, GeneratedPlaceholdersOfEveryLineCountAgainstOneBound)
{
    /* each line alone stays inside the bound; the second would take the
       placeholders made past it, so it is logged and the set goes on */
    const long part = VDM_ABAFIL_MAXGENERATED * 6 / 10;
    const long a = 100, b = a + part - 1, c = b + 1, d = c + part - 1;
    Deck deck;
    ASSERT_EQ(deck.open(writeDeck(std::string(mesh) + "*NSET, NSET=S, GENERATE\n" +
                                  std::to_string(a) + ", " + std::to_string(b) + ", 1\n" +
                                  std::to_string(c) + ", " + std::to_string(d) + ", 1\n" +
                                  "1, 9, 8\n")),
              0);
    EXPECT_EQ(deck.p->numnode, 7 + part);
    const std::vector<int> s = deck.labels("S");
    ASSERT_EQ(s.size(), (size_t)part + 2);
    EXPECT_EQ(s.front(), 1);
    EXPECT_EQ(s.back(), (int)b);
    int count = 0, line = 0;
    vdm_ABAFilGetInteger(deck.p, -1, &count);
    ASSERT_EQ(count, 1);
    vdm_ABAFilGetInteger(deck.p, -2, &line);
    EXPECT_EQ(line, 15);
}
#endif

TEST(VdmABAFilSets, InstanceSetsAtTheRightLevel)
{
    const std::string head = "*PART, NAME=P\n*NODE\n1, 0., 0.\n2, 1., 0.\n3, 0., 1.\n"
                             "*ELEMENT, TYPE=T3D2\n1, 1, 2\n";
    {
        Deck d;
        std::string deck = head + "*NSET, NSET=BAD, INSTANCE=I1\n1\n*END PART\n";
        EXPECT_NE(d.open(writeDeck(deck)), 0);
        EXPECT_TRUE(d.reported("Improper level, keyword= NSET"));
    }
    {
        Deck d;
        std::string deck = head + "*END PART\n*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I1, PART=P\n"
                                  "*END INSTANCE\n*NSET, NSET=TOP, INSTANCE=I1\n3, 1\n"
                                  "*NSET, NSET=REF\nI1.2\n*END ASSEMBLY\n";
        ASSERT_EQ(d.open(writeDeck(deck)), 0);
        EXPECT_EQ(d.labels("A.TOP"), (std::vector<int>{1, 3}));
        EXPECT_EQ(d.labels("A.REF"), (std::vector<int>{2}));
    }
}

TEST(VdmABAFilSets, InternalNodeSetsAreDroppedUnlessKept)
{
    const std::string deck =
        std::string(mesh) + "*NSET, NSET=HIDDEN, INTERNAL\n1\n*NSET, NSET=KEEP\n2\n";
    for (int convention : {0, 0x4000})
    {
        SCOPED_TRACE(convention);
        Deck d;
        ASSERT_EQ(d.open(writeDeck(deck), convention), 0);
        EXPECT_EQ(d.has("HIDDEN"), convention != 0);
        EXPECT_EQ(d.labels("KEEP"), (std::vector<int>{2}));
        /* what is kept is published as a node set dataset */
        EXPECT_EQ(d.countDatasets("SET.NODE.T"), convention != 0 ? 2 : 1);
    }
}

/* The solver's deck: the node sets the results file of this very run names
   (its reader gives ASSEMBLY_SET_BC_1, ASSEMBLY_SET_BC_2, ASSEMBLY_SET_LOAD),
   with the labels the deck lists. */
TEST(VdmABAFilSets, SolverDeckNodeSets)
{
    Deck d;
    ASSERT_EQ(d.open(dataPath("discontinuous_numbering_2D.inp"), 0x4000), 0);
    EXPECT_EQ(d.labels("Assembly.set_bc_1"), (std::vector<int>{1}));
    EXPECT_EQ(d.labels("Assembly.set_bc_2"), (std::vector<int>{2, 7}));
    EXPECT_EQ(d.labels("Assembly.set_load"), (std::vector<int>{3, 4, 8}));
    EXPECT_EQ(d.labels("Assembly.test_instance.set-test_part"),
              (std::vector<int>{1, 2, 3, 4, 7, 8}));
}
} // namespace test_vdm_abafilsets
