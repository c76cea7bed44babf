/*
 * Writes small input decks to a temporary directory, opens them through a vdm_ABAFil handle and
 * compares the mesh, sets, datasets, log and error reports with values worked out by hand. Deck
 * owns one handle and a report capture; its open calls set the convention, open the file and hand
 * back the error code, which the tests check before they look at the model. The model is addressed
 * by 1-based indexes while decks use labels, so a test first resolves a label through a hash table
 * and then asks the connect object for coordinates, nodes or associations. Text decks share one
 * file name, so each new one replaces the last on disk.
 */
#include "../kit_test_util.h"
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vdm_abascan.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_vdm_abafil
{
// The directory is made on the first call and its name kept for the whole run, so files written by
// separate calls can refer to one another by bare name, as an include does.
std::string tempDir()
{
    static std::string dir;
    if (dir.empty())
    {
        std::string t = testing::TempDir() + "abafilXXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        // mkdtemp replaces the X characters in place and needs a writable, terminated string; a
        // vector filled from the string's iterators has no terminator of its own.
        buf.push_back('\0');
        dir = mkdtemp(buf.data());
    }
    return dir + "/";
}

std::string writeFile(const std::string& name, const std::string& text)
{
    std::string path = tempDir() + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // reader finds the whole text. Binary mode keeps the line ends as given, and an existing file
    // of that name is truncated.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string dataPath(const std::string& file)
{
    return corvex_test::DataPath("abaqus/") + file;
}

// Holds one handle from construction to destruction. The destructor body runs before the members
// are destroyed, so reports raised while closing still go to a live capture.
struct Deck
{
    vdm_ABAFil* p = vdm_ABAFilBegin();
    int err = 0;
    kittest::ReportCapture capture;
    ~Deck()
    {
        // type is 0 on a handle that was not opened or whose open failed; then there is nothing to
        // close and only the handle itself is ended.
        if (p->type)
            vdm_ABAFilClose(p);
        vdm_ABAFilEnd(p);
    }
    int open(const std::string& path, int convention = 0)
    {
        // The convention has to be in place before the open, because the deck is read during that
        // call and the bits decide how parts and internal sets are treated.
        vdm_ABAFilSetConvention(p, convention);
        vdm_ABAFilOpen(p, 0, path.c_str(), VDM_ABAFIL_TYPE);
        err = vdm_ABAFilError(p);
        return err;
    }
    int openText(const std::string& text, int convention = 0)
    {
        return open(writeFile("deck.inp", text), convention);
    }
    // Turns a deck label into a node index. The result is 0 for a label the table does not hold
    // and also when there is no table, as after *END ASSEMBLY; real indexes start at 1, so 0 is
    // free to mean "none".
    int node(int label)
    {
        int index = 0;
        if (p->nodelabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &index);
        return index;
    }
    std::vector<double> xyz(int index)
    {
        double x[3] = {0, 0, 0};
        vis_ConnectCoordsdv(p->connect, 1, &index, &x);
        return {x[0], x[1], x[2]};
    }
    int elemAssoc(int type, int e)
    {
        int v = 0;
        vis_ConnectElemAssoc(p->connect, type, 1, &e, &v);
        return v;
    }
    std::vector<int> elemNodes(int e)
    {
        int n = 0;
        // The call is not told the size of ix, so 64 must stay above the node count of the largest
        // element used; here that is 27.
        int ix[64];
        vis_ConnectElemNode(p->connect, e, &n, ix);
        return std::vector<int>(ix, ix + n);
    }
    // The element type name is spread over associations 31 and 32, four characters in each
    // integer. It is padded with blanks to eight, so comparisons need the padding: "C3D8R   " and
    // not "C3D8R".
    std::string typeName(int e)
    {
        int w[2] = {elemAssoc(31, e), elemAssoc(32, e)};
        char t[9];
        memcpy(t, w, 8);
        t[8] = '\0';
        return t;
    }
    // Finds a dataset's index by a linear search over the names. Indexes start at 0, so a miss is
    // -1 and callers have to test for >= 0, not for non-zero.
    int dataset(const std::string& name)
    {
        int n = 0;
        vdm_ABAFilNumDataset(p, &n);
        for (int i = 0; i < n; i++)
        {
            char dn[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_ABAFilInqDataset(p, i, dn, &lrec, &nrow, &ncol, &type);
            if (name == dn)
                return i;
        }
        return -1;
    }
    // Compares whole texts; a report that merely contains the text does not count.
    bool reported(const std::string& text)
    {
        for (const kittest::Report& r : capture.reports())
            if (r.text == text)
                return true;
        return false;
    }
    // The log queries return one value per logged item in the same order, so position k of one
    // list belongs to position k of the others. Here -3 gives the kind, -4 the card image, -6 the
    // parameter, -7 the value and -9 the file name.
    std::vector<int> logKinds() { return test_vdm_abafil_deck::logInts(p, -3); }
    std::vector<std::string> logTexts(int type) { return test_vdm_abafil_deck::logTexts(p, type); }
};

void expectNear(const std::vector<double>& a, double x, double y, double z)
{
    EXPECT_NEAR(a[0], x, 1e-9);
    EXPECT_NEAR(a[1], y, 1e-9);
    EXPECT_NEAR(a[2], z, 1e-9);
}

TEST(VdmABAFil, FlatDeckPublishesMesh)
{
    Deck d;
    ASSERT_EQ(
        d.openText("*HEADING\nPlate model\n*NODE, NSET=All\n1, 0., 0., 0.\n2, 1., 0., 0.\n"
                   "3, 1., 1., 0.\n4, 0., 1., 0.\n5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n"
                   "8, 0., 1., 1.\n*Element, type=C3D8R, elset=Block\n10, 1, 2, 3, 4, 5, 6, 7, 8\n"
                   "*STEP\n*STATIC\n*END STEP\n"),
        0);
    EXPECT_EQ(d.p->numnode, 8);
    EXPECT_EQ(d.p->numelem, 1);
    int e = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, d.p->elemlabels), 10, &e);
    ASSERT_EQ(e, 1);
    EXPECT_EQ(d.typeName(1), "C3D8R   ");
    EXPECT_EQ(d.elemAssoc(10, 1), 10);
    EXPECT_EQ(d.elemAssoc(2, 1), 1); /* the set's number */
    expectNear(d.xyz(d.node(7)), 1, 1, 1);
    // Phase 3 is what a completed open leaves; a failed one leaves 1.
    int phase = 0;
    vdm_ABAFilGetInteger(d.p, 1, &phase);
    EXPECT_EQ(phase, 3);
    int idst = d.dataset("PARAMETER.INT.T");
    ASSERT_GE(idst, 0);
    std::vector<int> ints(200, -1);
    vdm_ABAFilReadDataset(d.p, idst, ints.data());
    EXPECT_EQ(ints[0], 8);
    EXPECT_EQ(ints[1], 1);
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(ints[13], 13);
    idst = d.dataset("PARAMETER.HOL.T");
    ASSERT_GE(idst, 0);
    // The filler x makes written zeros visible: the title can be read as a terminated string, and
    // the byte after ABAQUS at 86 must be 0. Offset 80 is the value at position 20, four
    // characters each.
    std::vector<char> hol(800, 'x'); /* 200 values of four characters */
    vdm_ABAFilReadDataset(d.p, idst, hol.data());
    EXPECT_EQ(std::string(hol.data()), "Plate model");
    EXPECT_EQ(std::string(hol.data() + 80, 6), "ABAQUS");
    EXPECT_EQ(hol[86], 0);
    /* the step is read, nothing logged: one static solution property */
    EXPECT_EQ(d.logKinds(), (std::vector<int>{}));
    EXPECT_EQ(d.p->numstep, 1);
    EXPECT_GE(d.dataset("SOLN.T"), 0) << "the step is published";
    int n = 0;
    vdm_ABAFilNumDataset(d.p, &n);
    // Dataset indexes end at n - 1, so n is the first one out of range; it must be refused by
    // value and named in the report.
    vdm_ABAFilReadDataset(d.p, n, ints.data());
    EXPECT_EQ(vdm_ABAFilError(d.p), SYS_ERROR_VALUE);
    EXPECT_TRUE(d.reported("idst= " + std::to_string(n)));
}

/* Labels that start dense and then jump far, come back below the jump
   and fill in between: each resolves to its own node and element whatever
   path the reader takes to find it. */
TEST(VdmABAFil, DenseAndSparseLabelsResolveAlike)
{
    Deck d;
    ASSERT_EQ(d.openText("*NODE\n1, 1., 0., 0.\n2, 2., 0., 0.\n3, 3., 0., 0.\n"
                         "2000000000, 4., 0., 0.\n4, 5., 0., 0.\n70000, 6., 0., 0.\n"
                         "69000, 7., 0., 0.\n100, 8., 0., 0.\n1500000, 9., 0., 0.\n"
                         "*ELEMENT, TYPE=S4R\n1, 1, 2, 3, 4\n900000000, 70000, 69000, 100, 2000000000\n"
                         "2, 1500000, 4, 3, 2\n80000, 2, 70000, 1500000, 100\n"),
              0);
    std::vector<std::pair<int, double>> nodes = {
        {1, 1.},     {2, 2.},     {3, 3.},   {2000000000, 4.}, {4, 5.},
        {70000, 6.}, {69000, 7.}, {100, 8.}, {1500000, 9.}};
    EXPECT_EQ(d.p->numnode, (int)nodes.size());
    /* enough nodes that the labels around the far ones become dense too */
    std::string deck = "*NODE\n70000, 1., 0., 0.\n";
    nodes = {{70000, 1.}};
    // The second deck has 705 nodes: 70000, the labels 1 to 700, and four more. The first 700
    // share the coordinate 2 while the other four use their label as x, so a mix-up between the
    // far labels shows in the coordinate.
    for (int label = 1; label <= 700; label++)
        nodes.push_back({label, 2.});
    for (int label : {69999, 70001, 140000, 70002})
        nodes.push_back({label, (double)label});
    // 70000 is already in the deck's first line, and has to stay there so that the labels start
    // far from 1. Writing it again would also define it twice.
    for (const auto& n : nodes)
        if (n.first != 70000)
            deck += std::to_string(n.first) + ", " + std::to_string(n.second) + ", 0., 0.\n";
    deck += "*ELEMENT, TYPE=S4R\n5, 70000, 69999, 70001, 140000\n6, 70002, 70000, 1, 700\n";
    Deck g;
    ASSERT_EQ(g.openText(deck), 0);
    EXPECT_EQ(g.p->numnode, (int)nodes.size());
    for (const auto& n : nodes)
    {
        ASSERT_GT(g.node(n.first), 0) << n.first;
        EXPECT_EQ(g.xyz(g.node(n.first))[0], n.second) << n.first;
    }
    EXPECT_EQ(g.elemNodes(1),
              (std::vector<int>{g.node(70000), g.node(69999), g.node(70001), g.node(140000)}));
    EXPECT_EQ(g.elemNodes(2), (std::vector<int>{g.node(70002), g.node(70000), g.node(1), g.node(700)}));
    // The list of the first deck is restored to check d only now, after g has been read and has
    // overwritten deck.inp. The first handle must therefore stand on its own, without its file or
    // any table shared with g.
    nodes = {{1, 1.},     {2, 2.},     {3, 3.},   {2000000000, 4.}, {4, 5.},
             {70000, 6.}, {69000, 7.}, {100, 8.}, {1500000, 9.}};
    EXPECT_EQ(d.p->numnode, (int)nodes.size());
    for (const auto& n : nodes)
    {
        ASSERT_GT(d.node(n.first), 0) << n.first;
        EXPECT_EQ(d.xyz(d.node(n.first))[0], n.second) << n.first;
    }
    const std::vector<std::pair<int, std::vector<int>>> elems = {
        {1, {1, 2, 3, 4}},
        {900000000, {70000, 69000, 100, 2000000000}},
        {2, {1500000, 4, 3, 2}},
        {80000, {2, 70000, 1500000, 100}}};
    EXPECT_EQ(d.p->numelem, (int)elems.size());
    for (const auto& e : elems)
    {
        int index = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, d.p->elemlabels), e.first, &index);
        ASSERT_GT(index, 0) << e.first;
        EXPECT_EQ(d.elemAssoc(10, index), e.first);
        std::vector<int> want;
        // Expected nodes are looked up by label, since the order in which the reader numbers them
        // is not what is tested.
        for (int label : e.second)
            want.push_back(d.node(label));
        EXPECT_EQ(d.elemNodes(index), want) << e.first;
    }
}

TEST(VdmABAFil, InstancesArePlacedWithTheirOwnLabels)
{
    const std::string deck = "*PART, NAME=P\n*NODE, NSET=S\n1, 1., 0., 0.\n2, 2., 0., 0.\n"
                             "*ELEMENT, TYPE=T3D2, ELSET=E\n1, 1, 2\n*END PART\n"
                             "*ASSEMBLY, NAME=ASM\n"
                             "*INSTANCE, NAME=I1, PART=P\n1., 0., 0.\n0., 0., 0., 0., 0., 1., 90.\n"
                             "*END INSTANCE\n*INSTANCE, NAME=I2, PART=P\n*END INSTANCE\n"
                             "*NODE\n100, 5., 5., 5.\n*END ASSEMBLY\n";
    Deck d;
    // Bit 8 sets partsbydeck, and the part ids and names checked at the end of this test are read
    // with it on.
    ASSERT_EQ(d.openText(deck, 8), 0);
    EXPECT_EQ(d.p->numnode, 5);
    EXPECT_EQ(d.p->numelem, 2);
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->instances, "I1", &v);
    ASSERT_TRUE(v);
    vdm_ABAFilInstance* i1 = (vdm_ABAFilInstance*)v;
    int n1 = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, i1->nodelabels), 1, &n1);
    // The instance is moved first and turned afterwards: node 1 goes from (1, 0, 0) to (2, 0, 0),
    // and 90 degrees about z take it to (0, 2, 0). The other order would give (1, 1, 0).
    expectNear(d.xyz(n1), 0, 2, 0);
    vsy_DictionaryLookup(d.p->instances, "I2", &v);
    vdm_ABAFilInstance* i2 = (vdm_ABAFilInstance*)v;
    int n2 = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, i2->nodelabels), 1, &n2);
    EXPECT_NE(n1, n2);
    // I2 has no placement lines, so its copy of node 1 keeps the part's coordinates, under an
    // index of its own.
    expectNear(d.xyz(n2), 1, 0, 0);
    /* each instance's copy of the part's set, under its qualified name */
    for (const char* name : {"ASM.I1.S", "ASM.I2.S"})
    {
        vsy_DictionaryLookup(d.p->nsetnames, name, &v);
        ASSERT_TRUE(v) << name;
        int first = 0;
        vis_IdTranGetId((vis_IdTran*)v, 1, &first);
        // Character 5 of the qualified name is the instance digit, as in ASM.I1.S. The set must
        // hold the instance's own node and not the part's or the other instance's.
        EXPECT_EQ(first, name[5] == '1' ? n1 : n2);
    }
    /* part ids follow the instances; the assembly's own node gets a third */
    int nodeA = 0;
    vdm_ABAFilInstance* asm_ = nullptr;
    // The assembly's own labels are kept under the fixed key "Assembly", whatever name the deck
    // gives it; the deck's name ASM appears as the part name instead.
    vsy_DictionaryLookup(d.p->instances, "Assembly", &v);
    asm_ = (vdm_ABAFilInstance*)v;
    vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, asm_->nodelabels), 100, &nodeA);
    int pid[3] = {0, 0, 0};
    int ids[3] = {n1, n2, nodeA};
    vis_ConnectNodeAssoc(d.p->connect, 3, 3, ids, pid);
    EXPECT_EQ(pid[0], 1);
    EXPECT_EQ(pid[1], 2);
    EXPECT_EQ(pid[2], 3);
    char pname[81];
    vis_ConnectPartName(d.p->connect, 2, pname);
    EXPECT_STREQ(pname, "I2");
    vis_ConnectPartName(d.p->connect, 3, pname);
    EXPECT_STREQ(pname, "ASM");
}

TEST(VdmABAFil, PlainLabelAfterEndAssemblyIsLogged)
{
    Deck d;
    ASSERT_EQ(d.openText("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n"
                         "1, 1, 2\n*END PART\n*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I, PART=P\n"
                         "*END INSTANCE\n*END ASSEMBLY\n"),
              0);
    /* the pass leaves no label scope after *END ASSEMBLY */
    ASSERT_EQ(d.p->nodelabels, nullptr);
    // The counts are taken before the call, so the test shows that the refused label adds one
    // invalid entry and no node.
    int before = d.p->numinvalid, nodes = d.p->numnode;
    int label = 7;
    // The label is passed by address and replaced by the node index; with no scope to look in, it
    // comes back as 0.
    vdm_ABAFil_NodeIndex(d.p, &label, 0);
    EXPECT_EQ(label, 0);
    EXPECT_EQ(d.p->numnode, nodes);
    EXPECT_EQ(d.p->numinvalid, before + 1);
    EXPECT_EQ(d.logKinds().back(), -8);
}

/* A label given again with another element form keeps its first
   definition; taking the shorter node list into the longer element left
   nodes unset, which a node set over the element then held as ids. */
TEST(VdmABAFil, LabelRedefinedWithAnotherFormKeepsTheFirst)
{
    Deck d;
    ASSERT_EQ(d.openText("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
                         "5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
                         "*ELEMENT, TYPE=C3D8, ELSET=A\n3, 1, 2, 3, 4, 5, 6, 7, 8\n"
                         "*ELEMENT, TYPE=CPS4, ELSET=B\n3, 1, 2, 6, 5\n"
                         "*ELEMENT, TYPE=C3D8, ELSET=C\n3, 1, 2, 3, 4, 5, 6, 7, 8\n"
                         "*NSET, NSET=N, ELSET=A\n"),
              0);
    EXPECT_EQ(d.p->numelem, 1);
    EXPECT_EQ(d.elemNodes(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The third *ELEMENT repeats label 3 in its first form, which is accepted without an entry;
    // only the change of form is logged.
    EXPECT_EQ(d.logKinds(), (std::vector<int>{-8})) << "the CPS4 line";
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->nsetnames, "N", &v);
    ASSERT_TRUE(v);
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    EXPECT_EQ(n, 8);
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId((vis_IdTran*)v, k, &id);
        // Every member must be one of the eight node indexes, which an unset entry in the
        // element's node list would not be.
        EXPECT_TRUE(id >= 1 && id <= 8) << id;
    }
}

TEST(VdmABAFil, ElementLines)
{
    std::string deck = "*NODE\n";
    for (int i = 1; i <= 27; i++)
        deck += std::to_string(i) + ", " + std::to_string(i) + ".\n";
    // Each element tries another count of nodes. The C3D8 line gives four of eight, and the
    // element is kept with 0 in the open places. The unknown type makes no element, so six labels
    // leave five elements, with indexes in deck order: label 2 is index 1 and label 6 is index 5.
    deck += "*ELEMENT, TYPE=C3D8\n2, 1, 2, 3, 4\n"
            "*ELEMENT, TYPE=C3D20\n3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n"
            "16, 17, 18, 19, 20\n"
            "*ELEMENT, TYPE=C3D27\n4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n"
            "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26\n"
            "*ELEMENT, TYPE=CONN3D2\n5, , 12\n"
            "*ELEMENT, TYPE=T3D2\n6, 1, 2, 3\n"
            "*ELEMENT, TYPE=NOSUCH\n7, 1, 2\n";
    Deck d;
    ASSERT_EQ(d.openText(deck), 0);
    ASSERT_EQ(d.p->numelem, 5);
    std::vector<int> short8 = d.elemNodes(1);
    ASSERT_EQ(short8.size(), 8u);
    EXPECT_EQ(short8[4], 0);
    EXPECT_EQ(short8[7], 0);
    EXPECT_EQ(d.elemNodes(2).size(), 20u);
    int shape, maxi, maxj, maxk;
    vis_ConnectTopology(d.p->connect, 3, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(d.elemNodes(3).size(), 20u); /* 27th node 0: the serendipity brick */
    vis_ConnectTopology(d.p->connect, 4, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, 0); /* a connector with one node is a point */
    std::vector<int> conn = d.elemNodes(4);
    ASSERT_EQ(conn.size(), 1u);
    EXPECT_EQ(conn[0], d.node(12));
    EXPECT_EQ(d.elemNodes(5).size(), 2u);
    /* the surplus node of element 6 and the unknown type are logged */
    std::vector<int> kinds = d.logKinds();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], -8);
    EXPECT_EQ(kinds[1], -7);
    // Position 1 is the second logged item, the unknown type: value NOSUCH of parameter TYPE.
    EXPECT_EQ(d.logTexts(-7)[1], "NOSUCH");
    EXPECT_EQ(d.logTexts(-6)[1], "TYPE");
}

TEST(VdmABAFil, ElGenAndNFill)
{
    std::string deck = "*NODE, NSET=BOTTOM\n1, 0., 0., 0.\n*NODE, NSET=TOP\n5, 0., 0., 4.\n"
                       "*NFILL, NSET=LINE\nBOTTOM, TOP, 4, 10\n"
                       "*NODE\n200, 0.\n201, 1.\n202, 2.\n203, 3.\n";
    for (int i = 210; i <= 213; i++)
        deck += std::to_string(i) + ", 0., 1.\n";
    for (int i = 300; i <= 313; i++)
        deck += std::to_string(i) + ", 0., 2.\n";
    // The generation line reads as a row of 3 elements with node and label steps of 1, then 2 rows
    // with a node step of 10 and a label step of 100. That makes 10, 11, 12 and 110, 111, 112, six
    // in all. Element 111 is one step along and one row up, so its first node is 200 + 1 + 10 =
    // 211.
    deck +=
        "*ELEMENT, TYPE=T3D2, ELSET=G\n10, 200, 201\n*ELGEN, ELSET=G\n10, 3, 1, 1, 2, 10, 100\n";
    Deck d;
    ASSERT_EQ(d.openText(deck), 0);
    // Four intervals from node 1 at z = 0 to node 5 at z = 4, with a label step of 10, need three
    // new nodes: 11, 21 and 31 at z = 1, 2 and 3. The fourth interval ends on the existing node 5,
    // so 41 must not appear.
    expectNear(d.xyz(d.node(11)), 0, 0, 1);
    expectNear(d.xyz(d.node(21)), 0, 0, 2);
    expectNear(d.xyz(d.node(31)), 0, 0, 3);
    EXPECT_EQ(d.node(41), 0);
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->nsetnames, "LINE", &v);
    ASSERT_TRUE(v);
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    // The two end nodes belong to the set along with the three filled ones.
    EXPECT_EQ(n, 5);
    for (int lab : {10, 11, 12, 110, 111, 112})
    {
        int e = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, d.p->elemlabels), lab, &e);
        EXPECT_GT(e, 0) << lab;
    }
    int e111 = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, d.p->elemlabels), 111, &e111);
    std::vector<int> gen = d.elemNodes(e111);
    ASSERT_EQ(gen.size(), 2u);
    EXPECT_EQ(gen[0], d.node(211));
    EXPECT_EQ(d.p->numelem, 6);
}

/* BIAS 0.5 over two intervals: S = 1 + 2, the node at a third */
TEST(VdmABAFil, NFillBiasPlacesNodeAtAThird)
{
    Deck d;
    ASSERT_EQ(d.openText("*NODE, NSET=A\n1, 0., 0., 0.\n*NODE, NSET=B\n3, 0., 0., 3.\n"
                         "*NFILL, BIAS=0.5\nA, B, 2, 1\n*ELEMENT, TYPE=T3D2\n1, 1, 3\n"),
              0);
    // Intervals of length 1 and 2 fill the distance 3; without the bias the node would sit at 1.5.
    expectNear(d.xyz(d.node(2)), 0, 0, 1);
}

TEST(VdmABAFil, UserElementMasks)
{
    Deck d;
    // The line "1, 2" gives all nodes the freedoms 1 and 2, and "3, 1, 2, 6" changes the list from
    // the third node on. Freedom k is bit k - 1 of the mask, so the first two nodes have 0x3 and
    // the last two 0x1 + 0x2 + 0x20 = 0x23.
    ASSERT_EQ(d.openText("*NODE\n1, 0.\n2, 1.\n3, 2.\n4, 3.\n"
                         "*USER ELEMENT, TYPE=U1, NODES=4, LINEAR\n1, 2\n3, 1, 2, 6\n"
                         "*MATRIX, TYPE=STIFFNESS\n1., 2., 3., 4., 5., 6., 7., 8., 9., 10.,\n"
                         "11., 12., 13., 14., 15., 16., 17., 18., 19., 20., 21., 22., 23., 24.,\n"
                         "25., 26., 27., 28., 29., 30., 31., 32., 33., 34., 35., 36., 37.\n"
                         "*ELEMENT, TYPE=U1\n1, 1, 2, 3, 4\n"),
              0);
    void* v = nullptr;
    vsy_HashTableLookup(d.p->eprops, 1, &v);
    ASSERT_TRUE(v);
    int masks[4] = {0, 0, 0, 0};
    vis_EPropValueInteger((vis_EProp*)v, 85, masks);
    EXPECT_EQ(masks[0], 0x3);
    EXPECT_EQ(masks[1], 0x3);
    EXPECT_EQ(masks[2], 0x23);
    EXPECT_EQ(masks[3], 0x23);
    EXPECT_EQ(d.elemAssoc(8, 1), 216);
    EXPECT_EQ(d.elemNodes(1).size(), 4u);
    /* 10 degrees of freedom, symmetric: 55 values; 37 given, none past */
    std::vector<double> m(55, -1.);
    vis_EPropValueDouble((vis_EProp*)v, 125, m.data());
    EXPECT_DOUBLE_EQ(m[36], 37.);
    EXPECT_DOUBLE_EQ(m[37], 0.);
}

TEST(VdmABAFil, UserElementOutOfRangeIsLoggedNotStored)
{
    Deck d;
    ASSERT_EQ(d.openText("*NODE\n1, 0.\n2, 1.\n*USER ELEMENT, TYPE=U2, NODES=2, LINEAR\n1\n9, 1\n"
                         "*MATRIX, TYPE=MASS\n1., 2., 3., 4.\n*ELEMENT, TYPE=U2\n1, 1, 2\n"),
              0);
    std::vector<int> kinds = d.logKinds();
    // Two nodes with one freedom each need 2 * 3 / 2 = 3 matrix values, hence the fourth is one
    // too many.
    ASSERT_EQ(kinds.size(), 2u); /* node 9 of 2, and the fourth mass value of 3 */
    EXPECT_EQ(kinds[0], -8);
    EXPECT_EQ(kinds[1], -8);
    void* v = nullptr;
    vsy_HashTableLookup(d.p->eprops, 1, &v);
    int masks[2] = {0, 0};
    vis_EPropValueInteger((vis_EProp*)v, 85, masks);
    // The refused line for node 9 must not reach the masks of the two real nodes, which keep
    // freedom 1 alone.
    EXPECT_EQ(masks[0], 1);
    EXPECT_EQ(masks[1], 1);
}

struct FailCase
{
    const char* deck;
    int code;
    const char* text;
};

TEST(VdmABAFil, DeckFailures)
{
    // The self-including case depends on openText naming its file deck.inp; under another name the
    // include would look for a different file.
    const FailCase cases[] = {
        /* the refusal says where, in the deck's own name */
        {"1, 2, 3\n*NODE\n", SYS_ERROR_FORMAT, "Keyword line expected, line= 1, filename= "},
        {"*NODE\n1, 0.\n*END INSTANCE\n", SYS_ERROR_FORMAT,
         "END INSTANCE detected without corresponding INSTANCE"},
        {"*PART, NAME=A.B\n*END PART\n", SYS_ERROR_FORMAT, "Part A.B has invalid period in name"},
        {"*HEADING\nnothing\n", SYS_ERROR_OPERATION, "No nodes or elements defined"},
        {"*PART, NAME=P\n*NODE\n1, 0.\n", SYS_ERROR_FORMAT, "End of input inside PART"},
        {"*NODE, INPUT=absent.dat\n", SYS_ERROR_FILE, "Improper file, filename= absent.dat"},
        {"*ELSET\n1\n", SYS_ERROR_VALUE, "keyword= ELSET, parameter= "},
        {"*INCLUDE, INPUT=absent.inp\n", SYS_ERROR_FILE, ""},
        /* a deck that includes itself stops at the fixed depth */
        {"*INCLUDE, INPUT=deck.inp\n*NODE\n1, 0.\n", SYS_ERROR_FORMAT, ""},
        /* two instances of one name would place their part under the same
           labels; the part's node surface is what each instance copies */
        {"*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
         "*SURFACE, TYPE=NODE, NAME=LOW\n1, 0.5\n2\n*END PART\n*ASSEMBLY, NAME=A\n"
         "*INSTANCE, NAME=I1, PART=P\n*END INSTANCE\n*INSTANCE, NAME=I1, PART=P\n0., 0., 2.\n"
         "*END INSTANCE\n*END ASSEMBLY\n",
         SYS_ERROR_FORMAT, "Instance I1 defined twice"},
    };
    for (const FailCase& c : cases)
    {
        SCOPED_TRACE(c.deck);
        Deck d;
        EXPECT_EQ(d.openText(c.deck), c.code);
        const std::string text = c.text;
        bool named = false;
        // "filename= " is ten characters long. A text that ends with it is only the start of the
        // report, because the path after it changes with the temporary directory; then a longer
        // report with that start and an .inp in it is accepted. Other texts have to match in full.
        if (text.size() > 10 && text.compare(text.size() - 10, 10, "filename= ") == 0)
            for (const kittest::Report& r : d.capture.reports())
                named = named || (r.text.rfind(text, 0) == 0 && r.text.size() > text.size() &&
                                  r.text.find(".inp") != std::string::npos);
        EXPECT_TRUE(named || d.reported(c.text));
        int phase = 0;
        vdm_ABAFilGetInteger(d.p, 1, &phase);
        EXPECT_EQ(phase, 1);
    }
}

TEST(VdmABAFil, FaultReportCarriesLocationLines)
{
    Deck d;
    // The third line names an input file that does not exist. The location reports must give the
    // deck's full path, that line number and the card as written.
    std::string path = writeFile("loc.inp", "*NODE\n1, 0.\n*ELEMENT, TYPE=T3D2, INPUT=gone.dat\n");
    EXPECT_EQ(d.open(path), SYS_ERROR_FILE);
    EXPECT_TRUE(d.reported("filename:" + path + ", line:3"));
    EXPECT_TRUE(d.reported("card image:*ELEMENT, TYPE=T3D2, INPUT=gone.dat"));
}

TEST(VdmABAFil, FailedOpenLeavesNothingBehind)
{
    Deck d;
    EXPECT_EQ(d.open(tempDir() + "missing.inp"), SYS_ERROR_FILE);
    EXPECT_TRUE(d.reported("filename= " + tempDir() + "missing.inp"));
    EXPECT_EQ(d.p->type, 0);
    EXPECT_EQ(d.p->library, nullptr);
    EXPECT_EQ(d.p->connect, nullptr);
    EXPECT_EQ(d.p->reader, nullptr);
    EXPECT_EQ(d.p->elsets, nullptr);
    /* a wrong library type on a good deck frees as much */
    std::string good = writeFile("good.inp", "*NODE\n1, 0.\n");
    // This opens the same handle that has just failed, so a failed open has to leave it fit for
    // another try.
    vdm_ABAFilOpen(d.p, 0, good.c_str(), 9);
    EXPECT_EQ(vdm_ABAFilError(d.p), SYS_ERROR_ENUM);
    EXPECT_TRUE(d.reported("type= 9"));
    EXPECT_EQ(d.p->library, nullptr);
    EXPECT_EQ(d.p->reader, nullptr);
}

TEST(VdmABAFil, SettingsAndRefusals)
{
    Deck d;
    // 0x4018 is 0x4000 + 0x10 + 8, and each bit is stored under its own mask value and not as 1.
    vdm_ABAFilSetConvention(d.p, 0x4018);
    EXPECT_EQ(d.p->doubleprec, 0x10);
    EXPECT_EQ(d.p->partsbydeck, 8);
    EXPECT_EQ(d.p->keepinternal, 0x4000);
    // The file does not exist either, yet the error is the one for the domain, so that check comes
    // before any file access.
    vdm_ABAFilOpen(d.p, 1, "x.inp", 13);
    EXPECT_EQ(vdm_ABAFilError(d.p), SYS_ERROR_OPERATION);
    EXPECT_TRUE(d.reported("Multiple domains not supported"));
    vdm_ABAFilSetStatus(d.p, 2);
    // With status 2 the path is not read: a missing file gives no error, the earlier error is
    // cleared, and the open finishes in phase 3 with no entities.
    vdm_ABAFilOpen(d.p, 0, (tempDir() + "nowhere.inp").c_str(), 13);
    EXPECT_EQ(vdm_ABAFilError(d.p), 0);
    int phase = 0, num = -1;
    vdm_ABAFilGetInteger(d.p, 1, &phase);
    EXPECT_EQ(phase, 3);
    vdm_ABAFilGetNumEntities(d.p, 1, &num);
    EXPECT_EQ(num, 0);
    // Once the library is open the status can no longer be changed; the call is refused and the
    // old value 2 stays.
    vdm_ABAFilSetStatus(d.p, 1);
    EXPECT_EQ(vdm_ABAFilError(d.p), SYS_ERROR_OPERATION);
    EXPECT_TRUE(d.reported("status= 1"));
    EXPECT_EQ(d.p->status, 2);
    vdm_ABAFilGetNumEntities(d.p, 2, &num);
    EXPECT_TRUE(d.reported("entitytype= 2"));
    char text[256];
    vdm_ABAFilGetString(d.p, 1, text);
    EXPECT_TRUE(d.reported("type= 1"));
}

TEST(VdmABAFil, LogKeepsFileNamesAcrossIncludes)
{
    writeFile("sub.inp", "*NODE, BOGUS=1\n1, 0.\n2, 1.\n");
    std::string top = writeFile("top.inp", "*NODE\n3, 2.\n*INCLUDE, INPUT=sub.inp\n"
                                           "*ELEMENT, TYPE=T3D2, FOO\n1, 1, 2\n");
    Deck d;
    ASSERT_EQ(d.open(top), 0);
    EXPECT_EQ(d.logKinds(), (std::vector<int>{-6, -6}));
    std::vector<std::string> files = d.logTexts(-9);
    EXPECT_EQ(files[0], tempDir() + "sub.inp");
    EXPECT_EQ(files[1], top);
    // The query fills one integer per logged item without being given a size, so the vector needs
    // room for both.
    std::vector<int> lines(2);
    vdm_ABAFilGetInteger(d.p, -2, lines.data());
    EXPECT_EQ(lines, (std::vector<int>{1, 4}));
    EXPECT_EQ(d.logTexts(-6), (std::vector<std::string>{"BOGUS", "FOO"}));
    // An entry for an unknown parameter carries no value, even for BOGUS, which was written with
    // =1.
    EXPECT_EQ(d.logTexts(-7), (std::vector<std::string>{"<null>", "<null>"}));
    EXPECT_EQ(d.logTexts(-4)[0], "*NODE, BOGUS=1");
    char* t[2];
    vdm_ABAFilGetStringPtr(d.p, -8, t);
    EXPECT_TRUE(d.reported("type= -8"));
}

TEST(VdmABAFil, InternalSetsAreDropped)
{
    const std::string deck = "*NODE\n1, 0.\n2, 1.\n*ELEMENT, TYPE=T3D2, ELSET=KEEP\n1, 1, 2\n"
                             "*ELSET, ELSET=HIDDEN, INTERNAL\n1\n";
    for (int convention : {0, 0x4000})
    {
        Deck d;
        ASSERT_EQ(d.openText(deck, convention), 0);
        void* v = nullptr;
        vsy_DictionaryLookup(d.p->elsetnames, "HIDDEN", &v);
        // The set marked INTERNAL survives only with bit 0x4000. KEEP must be there both times, so
        // the filter cannot simply drop all sets.
        EXPECT_EQ(v != nullptr, convention != 0);
        vsy_DictionaryLookup(d.p->elsetnames, "KEEP", &v);
        EXPECT_TRUE(v);
    }
}

TEST(VdmABAFil, FlatDeckByDeckGetsOnePart)
{
    Deck d;
    // 0x18 combines bit 8, parts by deck, with 0x10. A deck without parts then gets a single part
    // with a made-up name, and its element has part id 1.
    ASSERT_EQ(d.openText("*NODE\n1, 0.\n2, 1.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n", 0x18), 0);
    char name[81];
    vis_ConnectPartName(d.p->connect, 1, name);
    EXPECT_STREQ(name, "PART-1-1");
    EXPECT_EQ(d.elemAssoc(3, 1), 1);
    EXPECT_GE(d.dataset("PARAMETER.INT.T"), 0);
}
/* parts do not nest: a *PART inside a part starts the next part */
TEST(VdmABAFil, PartInsidePartStartsTheNextPart)
{
    Deck d;
    ASSERT_EQ(d.openText("*PART, NAME=A\n*NODE\n1, 0.\n*PART, NAME=B\n*NODE\n1, 1.\n2, 2.\n"
                         "*ELEMENT, TYPE=T3D2\n1, 1, 2\n*END PART\n*ASSEMBLY, NAME=X\n"
                         "*INSTANCE, NAME=I, PART=B\n*END INSTANCE\n*END ASSEMBLY\n"),
              0);
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->parts, "B", &v);
    ASSERT_TRUE(v);
    // A part is stored as a vdm_ABAFil of its own, hence the cast. The two nodes show that the
    // second *NODE block went to B and not on into A.
    EXPECT_EQ(((vdm_ABAFil*)v)->numnode, 2);
    // Only B has an instance, so A's node does not count in the model.
    EXPECT_EQ(d.p->numnode, 2);
    EXPECT_EQ(d.p->numelem, 1);
}
TEST(VdmABAFil, AppendRefusals)
{
    Deck d;
    vdm_ABAFilAppend(d.p, "more.unv", 999);
    EXPECT_EQ(vdm_ABAFilError(d.p), SYS_ERROR_OPERATION);
    EXPECT_TRUE(d.reported("Library not open"));
    ASSERT_EQ(d.openText("*NODE\n1, 0.\n2, 1.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"), 0);
    int before = 0, after = 0;
    vdm_ABAFilNumDataset(d.p, &before);
    vdm_ABAFilAppend(d.p, "more.unv", 999);
    // The failed append must leave the open library as it was, which the unchanged dataset count
    // shows.
    EXPECT_NE(vdm_ABAFilError(d.p), 0);
    EXPECT_TRUE(d.reported("filename= more.unv"));
    vdm_ABAFilNumDataset(d.p, &after);
    EXPECT_EQ(after, before);
}

// A set holds element indexes, read from position 1 on; association 10 turns them back into deck
// labels. Order and repeats are kept. An unknown set gives an empty list, just as a set without
// members would.
std::vector<int> setLabels(Deck& d, const char* name)
{
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->elsetnames, name, &v);
    std::vector<int> out;
    if (!v)
        return out;
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    for (int k = 1; k <= n; k++)
    {
        int e = 0;
        vis_IdTranGetId((vis_IdTran*)v, k, &e);
        out.push_back(d.elemAssoc(10, e));
    }
    return out;
}

TEST(VdmABAFil, ElementSetsAndCopies)
{
    std::string deck = "*NODE\n";
    for (int i = 1; i <= 20; i++)
        deck += std::to_string(i) + ", " + std::to_string(i) + ".\n";
    // WIDE runs over odd numbers only, so it takes 1 to 9 but not 42, and its width of 3999999999
    // does not fit a 32-bit int. It comes before the *ELCOPY cards, so the copies 101 and 103 are
    // not in it either.
    deck += "*ELEMENT, TYPE=T3D2, ELSET=LEFT\n1, 1, 2\n3, 3, 4\n*ELEMENT, TYPE=T3D2, ELSET=RIGHT\n"
            "5, 5, 6\n7, 7, 8\n9, 9, 10\n42, 11, 12\n"
            "*ELSET, ELSET=ALL, GENERATE\n1, 9, 4\n"
            /* a range far wider than the model: the elements it holds, in order */
            "*ELSET, ELSET=WIDE, GENERATE\n-1999999999, 2000000000, 2\n"
            "*ELSET, ELSET=E, UNSORTED\n7, 3, 3\n"
            "*ELSET, ELSET=BOTH\nRIGHT, LEFT, 42\n"
            "*ELCOPY, ELEMENT SHIFT=100, SHIFT NODES=2, OLD SET=LEFT, NEW SET=COPY\n"
            "*ELCOPY, ELEMENT SHIFT=200, SHIFT NODES=0, OLD SET=NOSUCH\n";
    Deck d;
    ASSERT_EQ(d.openText(deck), 0);
    EXPECT_EQ(setLabels(d, "ALL"), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(setLabels(d, "WIDE"), (std::vector<int>{1, 3, 5, 7, 9}));
    // UNSORTED keeps the order and the repeat as given, while BOTH comes out ascending with 42
    // once, although it is in RIGHT and also listed by itself.
    EXPECT_EQ(setLabels(d, "E"), (std::vector<int>{7, 3, 3}));
    EXPECT_EQ(setLabels(d, "BOTH"), (std::vector<int>{1, 3, 5, 7, 9, 42}));
    EXPECT_EQ(setLabels(d, "COPY"), (std::vector<int>{101, 103}));
    int e = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, d.p->elemlabels), 103, &e);
    ASSERT_GT(e, 0);
    std::vector<int> nodes = d.elemNodes(e);
    // Element 3 joins nodes 3 and 4; the node shift of 2 makes that 5 and 6 for its copy 103.
    EXPECT_EQ(nodes, (std::vector<int>{d.node(5), d.node(6)}));
    /* the unknown old set names nothing: location lines only, no failure */
    EXPECT_TRUE(d.reported("card image:*ELCOPY, ELEMENT SHIFT=200, SHIFT NODES=0, OLD SET=NOSUCH"));
}

TEST(VdmABAFil, NodeSystems)
{
    Deck d;
    ASSERT_EQ(d.openText("*NODE, SYSTEM=C\n1, 2.0, 90.0, 5.0\n*SYSTEM\n10., 0., 0.\n*NODE\n"
                         "2, 1., 1., 1.\n*SYSTEM\n*NODE\n3, 1., 1., 1.\n"
                         "*ELEMENT, TYPE=T3D2\n1, 1, 2\n"),
              0);
    // Radius 2 at 90 degrees and height 5 is (0, 2, 5). SYSTEM=C holds for its own *NODE card
    // only, since the next block is read as Cartesian.
    EXPECT_NEAR(d.xyz(d.node(1))[0], 0., 1e-6);
    EXPECT_NEAR(d.xyz(d.node(1))[1], 2., 1e-6);
    EXPECT_NEAR(d.xyz(d.node(1))[2], 5., 1e-6);
    // The *SYSTEM card moves the origin to x = 10 for the nodes after it, and one without data
    // puts it back, so equal input gives x = 11 for node 2 and x = 1 for node 3.
    expectNear(d.xyz(d.node(2)), 11, 1, 1);
    expectNear(d.xyz(d.node(3)), 1, 1, 1);
}
struct Progress
{
    std::vector<std::string> texts;
    // Counts calls from 0. The default -1 never matches, so no skip is asked for.
    int skipat = -1; /* the call that asks for the skip */
};

void onProgress(vdm_ABAFil* p, void* data)
{
    Progress* pr = (Progress*)data;
    char text[256];
    vdm_ABAFilGetString(p, 2, text);
    // The text is stored before the comparison, so size - 1 is the number of the current call.
    pr->texts.push_back(text);
    if ((int)pr->texts.size() - 1 == pr->skipat)
        vdm_ABAFilSkip(p);
}

TEST(VdmABAFil, ProgressAndSkip)
{
    const std::string deck = "*NODE\n1, 0.\n2, 1.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n*HEADING\nt\n";
    {
        /* a skip on the last call, after the pass, leaves phase 2 */
        Progress pr;
        pr.skipat = 9; /* three keywords in each of three readings, then Open's own call */
        Deck d;
        vdm_ABAFilSetFunction(d.p, 2, onProgress, &pr);
        ASSERT_EQ(d.openText(deck), 0);
        ASSERT_EQ(pr.texts.size(), 10u);
        EXPECT_EQ(pr.texts[0], "pass 1 line number 1 keyword NODE");
        // Calls 6 to 8 are the third reading, which the text numbers as pass 2, and call 7 is its
        // second keyword.
        EXPECT_EQ(pr.texts[7], "pass 2 line number 4 keyword ELEMENT");
        int phase = 0;
        vdm_ABAFilGetInteger(d.p, 1, &phase);
        EXPECT_EQ(phase, 2);
    }
    {
        /* a skip inside the pass publishes what was read, without an error */
        Progress pr;
        // Call 1 is the *ELEMENT card, so the two nodes before it are kept and its element is not
        // made.
        pr.skipat = 1;
        Deck d;
        vdm_ABAFilSetFunction(d.p, 2, onProgress, &pr);
        ASSERT_EQ(d.openText(deck), 0);
        EXPECT_EQ(d.p->numnode, 2);
        EXPECT_EQ(d.p->numelem, 0);
        /* no element: the mesh is not declared, the global values are */
        EXPECT_LT(d.dataset("PARAMETER.INT.T"), 0);
        int num = 0;
        vdm_ABAFilNumDataset(d.p, &num);
        EXPECT_GT(num, 0);
        int phase = 0;
        vdm_ABAFilGetInteger(d.p, 1, &phase);
        EXPECT_EQ(phase, 3);
    }
    Deck d;
    vdm_ABAFilSetFunction(d.p, 3, onProgress, nullptr);
    EXPECT_EQ(vdm_ABAFilError(d.p), SYS_ERROR_ENUM);
    EXPECT_TRUE(d.reported("functype= 3"));
}

/* One *ELEMENT block whose lines change form, set or label on the way
   reads as the same elements given one keyword each; so does a *NODE
   block that gives a label again. */
TEST(VdmABAFil, BlocksThatChangeFormOnTheWayReadAsOneLineEach)
{
    std::string nodes = "*NODE\n";
    for (int i = 1; i <= 30; i++)
        nodes += std::to_string(i) + ", " + std::to_string(i) + ".5, 1., 2.\n";
    nodes += "2, 20., 0., 0.\n31, 31., 0., 0.\n";
    std::string seq20, seq27;
    for (int i = 1; i <= 20; i++)
        seq20 += std::to_string(i) + (i == 15 ? ",\n" : i < 20 ? ", " : "\n");
    for (int i = 1; i <= 27; i++)
        seq27 += std::to_string(i) + (i == 15 ? ",\n" : i < 27 ? ", " : "\n");
    struct Line
    {
        const char* type;
        const char* elset; /* "" for none */
        std::string text;
    };
    const std::vector<Line> lines = {
        {"CONN3D2", "C", "1, 1, 2\n"},
        {"CONN3D2", "C", "2, , 3\n"}, /* one node: a point */
        {"CONN3D2", "C", "3, 4, 5\n"},
        {"C3D27", "H", "10, " + seq20}, /* twenty nodes: the 20-node form */
        {"C3D27", "H", "11, " + seq27},
        {"C3D27", "H", "12, " + seq20},
        {"C3D20R", "H", "13, " + seq20},
        {"S4R", "A", "20, 1, 2, 3, 4\n"},
        {"S4R", "A", "21, 2, 3, 4, 5\n"},
        {"S4R", "A", "20, 5, 6, 7, 8\n"}, /* given again: the new nodes */
        {"S4R", "A", "21, 1, 2, 3\n"},
        {"S4R", "A", "22, 100, 2, 3, 4\n"}, /* a node no line defines */
        {"S4R", "B", "23, 1, 2, 3, 4\n"},
        {"S4R", "", "24, 1, 2, 3, 4\n"},
        {"CPE4", "", "30, 1, 2, 3, 4\n"},
        {"S4R", "A", "31, 1, 2, 3, 4\n"},
    };
    std::string blocks = nodes, single = nodes;
    for (size_t k = 0; k < lines.size(); k++)
    {
        std::string head = std::string("*ELEMENT, TYPE=") + lines[k].type +
                           (lines[k].elset[0] ? std::string(", ELSET=") + lines[k].elset : "") +
                           "\n";
        // A new card is needed only where type or set differs from the line before. The k == 0
        // test must come first, as there is no line before the first one. The conversion to
        // std::string compares the characters; two const char pointers would compare addresses.
        if (k == 0 || lines[k].type != std::string(lines[k - 1].type) ||
            lines[k].elset != std::string(lines[k - 1].elset))
            blocks += head;
        blocks += lines[k].text;
        single += head + lines[k].text;
    }
    const std::string tail = "*NSET, NSET=ALL\n100, 2\n";
    Deck a, b;
    ASSERT_EQ(a.openText(blocks + tail), 0);
    ASSERT_EQ(b.openText(single + tail), 0);
    // 31 labels from the *NODE block, where 2 is given twice, and node 100, which exists only
    // because element 22 names it. Likewise the 16 element lines hold 20 and 21 twice, which
    // leaves 14.
    ASSERT_EQ(a.p->numnode, 32);
    ASSERT_EQ(a.p->numelem, 14);
    EXPECT_EQ(b.p->numnode, a.p->numnode);
    EXPECT_EQ(b.p->numelem, a.p->numelem);
    expectNear(a.xyz(a.node(2)), 20., 0., 0.);
    // A node made by reference has zero coordinates until a *NODE line gives it others.
    expectNear(a.xyz(a.node(100)), 0., 0., 0.);
    expectNear(a.xyz(a.node(31)), 31., 0., 0.);
    // Turns node indexes into labels, so the two decks can be compared by what they say and not by
    // how their nodes were numbered.
    const auto labelsOf = [](Deck& d, const std::vector<int>& ix)
    {
        std::vector<int> out;
        for (int i : ix)
        {
            int label = 0;
            vis_ConnectNodeAssoc(d.p->connect, 10, 1, &i, &label);
            out.push_back(label);
        }
        return out;
    };
    for (int label : {1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 24, 30, 31})
    {
        int e = 0, f = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(a.p, a.p->elemlabels), label, &e);
        vsy_IntHashLookup(vdm_ABAFil_Labels(b.p, b.p->elemlabels), label, &f);
        ASSERT_GT(e, 0) << label;
        // The element indexes must agree as well, so the block form may not change the order in
        // which elements are made.
        ASSERT_EQ(e, f) << label;
        int s1[4], s2[4];
        vis_ConnectTopology(a.p->connect, e, &s1[0], &s1[1], &s1[2], &s1[3]);
        vis_ConnectTopology(b.p->connect, e, &s2[0], &s2[1], &s2[2], &s2[3]);
        EXPECT_EQ(std::vector<int>(s1, s1 + 4), std::vector<int>(s2, s2 + 4)) << label;
        EXPECT_EQ(labelsOf(a, a.elemNodes(e)), labelsOf(b, b.elemNodes(e))) << label;
        for (int type : {0, 2, 3, 4, 8, 10, 11, 12, 13, 14, 25, 31, 32})
            EXPECT_EQ(a.elemAssoc(type, e), b.elemAssoc(type, e)) << label << " type " << type;
    }
    int e2 = 0, e20 = 0, e10 = 0, e11 = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(a.p, a.p->elemlabels), 2, &e2);
    vsy_IntHashLookup(vdm_ABAFil_Labels(a.p, a.p->elemlabels), 20, &e20);
    vsy_IntHashLookup(vdm_ABAFil_Labels(a.p, a.p->elemlabels), 10, &e10);
    vsy_IntHashLookup(vdm_ABAFil_Labels(a.p, a.p->elemlabels), 11, &e11);
    EXPECT_EQ(labelsOf(a, a.elemNodes(e2)), (std::vector<int>{3}));
    EXPECT_EQ(labelsOf(a, a.elemNodes(e20)), (std::vector<int>{5, 6, 7, 8}));
    // A C3D27 line with 20 nodes is stored in the 20-node form but keeps its type name, while its
    // neighbour 11 in the same block has all 27.
    EXPECT_EQ(a.elemNodes(e10).size(), 20u);
    EXPECT_EQ(a.elemNodes(e11).size(), 27u);
    EXPECT_EQ(a.typeName(e10), "C3D27   ");
    EXPECT_NE(a.elemAssoc(2, e20), a.elemAssoc(2, e2));
    /* the set made after the blocks finds the node they made */
    vis_IdTran* all = vdm_ABAFil_FindOrMakeSet(a.p, 1, "ALL");
    ASSERT_NE(all, nullptr);
    int n = 0;
    vis_IdTranInq(all, &n);
    std::vector<int> members;
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId(all, k, &id);
        members.push_back(id);
    }
    // The card lists 100 before 2, but the set comes out in ascending index order.
    EXPECT_EQ(members, (std::vector<int>{a.node(2), a.node(100)}));
}

} // namespace test_vdm_abafil
