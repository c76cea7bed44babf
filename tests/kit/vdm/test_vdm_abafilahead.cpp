/* Decks whose *NODE and *ELEMENT blocks are long enough to be split ahead
   on threads: the mesh, the labels and the log are those the lines give
   one by one, with the runs of plain lines cut by comments, a repeated
   label, a continued element line, an include and a line logged. */
#include "test_vdm_abafil_deck.h"

#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_abafilahead
{
using test_vdm_abafil_deck::DeckBase;

struct Deck : DeckBase
{
    int node(int label)
    {
        int index = 0;
        if (p->nodelabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &index);
        return index;
    }
    std::vector<double> xyz(int label)
    {
        int index = node(label);
        double x[3] = {0, 0, 0};
        if (index > 0)
            vis_ConnectCoordsdv(p->connect, 1, &index, &x);
        return {x[0], x[1], x[2]};
    }
    /* the node labels of the element of a label */
    std::vector<int> elemNodes(int label)
    {
        int e = 0;
        if (p->elemlabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), label, &e);
        return e > 0 ? elemNodeLabels(e) : std::vector<int>{};
    }
    std::vector<int> setLabels(bool elems, const char* name)
    {
        return test_vdm_abafil_deck::setLabels(p, elems, name);
    }
    std::vector<int> logInts(int type) { return test_vdm_abafil_deck::logInts(p, type); }
    std::vector<std::string> logTexts(int type) { return test_vdm_abafil_deck::logTexts(p, type); }
};

std::string nodeLine(int label, double x, double y, double z)
{
    char t[96];
    std::snprintf(t, sizeof t, "%d, %.2f, %.1f, %.3f\n", label, x, y, z);
    return t;
}

TEST(VdmABAFilAhead, LongBlocksGiveTheMeshTheLinesGive)
{
    const int nodes = 80000, elems = 80000;
    std::string deck = "*HEADING\nlong blocks\n*NODE, NSET=ALL\n";
    int line = 3;
    for (int i = 1; i <= nodes; i++)
    {
        if (i == 40000)
        {
            /* a comment, then a label given again first of the next run */
            deck += "** the second half\n" + nodeLine(7, 100.5, 200., 300.);
            line += 2;
        }
        deck += nodeLine(i, i * 0.25, -i, 0.5);
        line++;
    }
    deck += "*ELEMENT, TYPE=S4R, ELSET=PLATE\n";
    line++;
    int extraLine = 0;
    for (int e = 1; e <= elems; e++)
    {
        char t[128];
        const int a = e % (nodes - 4) + 1;
        if (e == 35000)
            std::snprintf(t, sizeof t, "%d, %d, %d,\n%d, %d\n", e, a, a + 1, a + 2, a + 3);
        else if (e == 50000)
            std::snprintf(t, sizeof t, "%d, %d, %d, %d, %d, %d\n", e, a, a + 1, a + 2, a + 3, a + 4);
        else if (e == 75000)
            std::snprintf(t, sizeof t, "*INCLUDE, INPUT=%s\n%d, %d, %d, %d, %d\n", "aheadinc.inp", e, a,
                          a + 1, a + 2, a + 3);
        else
            std::snprintf(t, sizeof t, "%d, %d, %d, %d, %d\n", e, a, a + 1, a + 2, a + 3);
        deck += t;
        line += e == 35000 || e == 75000 ? 2 : 1;
        if (e == 50000)
            extraLine = line;
    }
    const std::string dir = testing::TempDir();
    std::ofstream(dir + "aheadinc.inp", std::ios::binary) << "900001, 1, 2, 3, 4\n";
    const std::string path = dir + "aheaddeck_" + std::to_string(getpid()) + ".inp";
    std::ofstream(path, std::ios::binary) << deck;
    for (const char* bytes : {"", "900"})
    {
        SCOPED_TRACE(std::string("piece bytes ") + bytes);
        if (*bytes)
            setenv("CORVEX_ABAQUS_AHEAD_BYTES", bytes, 1);
        Deck d;
        vdm_ABAFilOpen(d.p, 0, path.c_str(), VDM_ABAFIL_TYPE);
        unsetenv("CORVEX_ABAQUS_AHEAD_BYTES");
        ASSERT_EQ(vdm_ABAFilError(d.p), 0);
        EXPECT_EQ(d.p->numnode, nodes);
        EXPECT_EQ(d.p->numelem, elems + 1);
        /* the label given again keeps its place and takes the last values */
        EXPECT_EQ(d.node(7), 7);
        EXPECT_EQ(d.xyz(7), (std::vector<double>{100.5, 200., 300.}));
        EXPECT_EQ(d.xyz(39999), (std::vector<double>{9999.75, -39999., 0.5}));
        EXPECT_EQ(d.xyz(nodes), (std::vector<double>{nodes * 0.25, -nodes, 0.5}));
        EXPECT_EQ(d.elemNodes(35000), (std::vector<int>{35001, 35002, 35003, 35004}));
        EXPECT_EQ(d.elemNodes(900001), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(d.elemNodes(75000), (std::vector<int>{75001, 75002, 75003, 75004}));
        EXPECT_EQ(d.elemNodes(elems), (std::vector<int>{elems % (nodes - 4) + 1, elems % (nodes - 4) + 2,
                                                        elems % (nodes - 4) + 3, elems % (nodes - 4) + 4}));
        /* the one line with more nodes than its type: logged where it is */
        EXPECT_EQ(d.logInts(-3), (std::vector<int>{-8}));
        EXPECT_EQ(d.logInts(-2), (std::vector<int>{extraLine}));
        EXPECT_EQ(d.logTexts(-4), (std::vector<std::string>{"50000, 50001, 50002, 50003, 50004, 50005"}));
        EXPECT_EQ(d.logTexts(-5), (std::vector<std::string>{"ELEMENT"}));
        EXPECT_EQ(d.logTexts(-9), (std::vector<std::string>{path}));
    }
    std::remove(path.c_str());
}

/* The keywords after long blocks find every label those blocks gave (sets
   by label and by generated range), also after a second block is given to
   the same tables. */
TEST(VdmABAFilAhead, KeywordsAfterLongBlocksFindTheirLabels)
{
    const int count = 70000;
    std::string deck = "*NODE\n";
    for (int i = 1; i <= count; i++)
        deck += nodeLine(i, i, 0., 0.);
    deck += "*ELEMENT, TYPE=S4R\n";
    for (int e = 1; e <= count; e++)
    {
        const int a = e % (count - 4) + 1;
        deck += std::to_string(e) + ", " + std::to_string(a) + ", " + std::to_string(a + 1) + ", " +
                std::to_string(a + 2) + ", " + std::to_string(a + 3) + "\n";
    }
    deck += "*ELSET, ELSET=G, GENERATE\n69990, 70010, 5\n";
    deck += "*ELSET, ELSET=F\n4, 69001\n";
    deck += "*NODE\n" + nodeLine(5, 9., 8., 7.) + nodeLine(count + 1, -1., -2., -3.);
    deck += "*ELEMENT, TYPE=S4R\n" + std::to_string(count + 1) + ", 1, 2, 3, " + std::to_string(count + 1) + "\n";
    deck += "*ELSET, ELSET=L\n3, 69000, 70001\n";
    deck += "*NSET, NSET=N\n2, 70001\n";
    const std::string path = testing::TempDir() + "aheadsets_" + std::to_string(getpid()) + ".inp";
    std::ofstream(path, std::ios::binary) << deck;
    Deck d;
    vdm_ABAFilOpen(d.p, 0, path.c_str(), VDM_ABAFIL_TYPE);
    ASSERT_EQ(vdm_ABAFilError(d.p), 0);
    EXPECT_EQ(d.p->numnode, count + 1);
    EXPECT_EQ(d.p->numelem, count + 1);
    EXPECT_EQ(d.node(5), 5);
    EXPECT_EQ(d.xyz(5), (std::vector<double>{9., 8., 7.}));
    EXPECT_EQ(d.xyz(count), (std::vector<double>{count, 0., 0.}));
    EXPECT_EQ(d.elemNodes(count + 1), (std::vector<int>{1, 2, 3, count + 1}));
    EXPECT_EQ(d.setLabels(true, "G"), (std::vector<int>{69990, 69995, 70000}));
    EXPECT_EQ(d.setLabels(true, "F"), (std::vector<int>{4, 69001}));
    EXPECT_EQ(d.setLabels(true, "L"), (std::vector<int>{3, 69000, 70001}));
    EXPECT_EQ(d.setLabels(false, "N"), (std::vector<int>{2, 70001}));
    EXPECT_EQ(d.logInts(-3), std::vector<int>{});
    std::remove(path.c_str());
}
} // namespace test_vdm_abafilahead
