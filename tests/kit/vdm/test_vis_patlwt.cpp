// PATRAN neutral file writer: packets as a reader sees them, field formats,
// the element orders, and a peer (cgns-convert's patran_to_cgns) that reads
// what we write.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "kit/vdm/writer_cases_fixture.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_modelwriters.h"
#include "vis_patlwt.h"
#include "vdm_patlib.h"
#include "vis_rcase.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#if defined(CORVEX_TEST_HAVE_CGNS)
#include <cgnslib.h>
#endif

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_vis_patlwt
{
using kittest::ReportCapture;

// Reads the whole file into one string. A file that can't be opened gives an empty string rather
// than a failure, and the state tests rely on that when a write is expected to leave no text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One packet as cut from the text. The first four numbers come from the header's columns 0-1, 2-9,
// 10-17 and 18-25, and n from the five eight-column fields after them. The cards are kept as raw
// lines, so a test can compare the exact column layout.
struct Packet
{
    int it = 0, id = 0, iv = 0, kc = 0, n[5] = {0, 0, 0, 0, 0};
    std::vector<std::string> cards;
};

// Reads one fixed-width integer. Fields may touch, so the cut goes by column and not by blanks. A
// line that ends before the field gives 0, as a blank field does, so a 0 from here doesn't prove
// that a 0 was written. A field cut short by the line's end is read from what is there.
int Field(const std::string& line, size_t at, size_t width)
{
    if (line.size() <= at)
        return 0;
    return std::atoi(line.substr(at, width).c_str());
}

// Packets as a reader cuts them: the header's KC data cards follow it (the
// end packet has none).
std::vector<Packet> Packets(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    std::vector<Packet> out;
    // A first line starting with "$ " is stepped over as a comment. Without this it would be taken
    // for a header and put the packets after it out of step.
    size_t i = lines.empty() || lines[0].compare(0, 2, "$ ") != 0 ? 0 : 1;
    while (i < lines.size())
    {
        const std::string& h = lines[i++];
        Packet p;
        p.it = Field(h, 0, 2);
        p.id = Field(h, 2, 8);
        p.iv = Field(h, 10, 8);
        p.kc = Field(h, 18, 8);
        // The five fields start at columns 26, 34, 42, 50 and 58.
        for (int k = 0; k < 5; k++)
            p.n[k] = Field(h, 26 + 8 * (size_t)k, 8);
        // The end packet is kept, so that tests can look for type 99 at the back, and reading
        // stops there whatever its KC says.
        if (p.it == 99)
        {
            out.push_back(p);
            break;
        }
        // KC is trusted to find the next header. If the writer miscounts the cards, a data card is
        // read as a header and later checks go wrong, which is why several tests end by asking for
        // type 99 at the back. The bound on i keeps a file that is cut short from being read past
        // its end; such a packet has fewer cards than its kc.
        for (int k = 0; k < p.kc && i < lines.size(); k++)
            p.cards.push_back(lines[i++]);
        out.push_back(p);
    }
    return out;
}

// Keeps the file's order, which the tests use when they index the result to check which packet
// comes first.
std::vector<Packet> OfType(const std::vector<Packet>& all, int it)
{
    std::vector<Packet> out;
    for (const Packet& p : all)
        if (p.it == it)
            out.push_back(p);
    return out;
}

// Cuts the cards from index "from" on into eight-column integers and joins them to one list.
// Element and component packets pass 1 to step over their first card. A remainder of less than
// eight columns is dropped, so a full card of 80 columns gives ten numbers and one of 40 gives
// five.
std::vector<int> Ints8(const std::vector<std::string>& cards, size_t from)
{
    std::vector<int> out;
    for (size_t c = from; c < cards.size(); c++)
        for (size_t at = 0; at + 8 <= cards[c].size(); at += 8)
            out.push_back(Field(cards[c], at, 8));
    return out;
}

// Builds a small model and frees it with the test. Call Nodes first, then Elem for each element,
// then add cases or sets through Own, Table and Set, and Write last. Objects and enders run in
// parallel: entry i of one belongs to entry i of the other.
struct Model
{
    vis_Connect* c = vis_ConnectBegin();
    vis_Model* m = vis_ModelBegin();
    std::vector<vsy_HashTable*> tables;
    std::vector<void (*)(void*)> enders;
    std::vector<void*> objects;
    int elems = 0;

    // Ends the owned objects first, then the tables that refer to them, then the model and the
    // mesh. A test must not end an object it passed to Own, or a table from Table, since that
    // would end it twice.
    ~Model()
    {
        for (size_t i = 0; i < objects.size(); i++)
            enders[i](objects[i]);
        for (vsy_HashTable* h : tables)
            vsy_HashTableEnd(h);
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }

    // Takes over the object and hands it back, so a Begin call can be wrapped in place. The two
    // vectors must grow together, because the destructor pairs them by index.
    template <class T> T* Own(T* object, void (*end)(T*))
    {
        objects.push_back(object);
        enders.push_back(reinterpret_cast<void (*)(void*)>(end));
        return object;
    }

    // Gives the model's table of this type and makes it on first use. A second call finds the
    // first table, so two sets of type 2113 land side by side instead of the later table replacing
    // the earlier one.
    vsy_HashTable* Table(int type)
    {
        vsy_HashTable* h = nullptr;
        vis_ModelGetHashTable(m, type, &h);
        if (!h)
        {
            h = vsy_HashTableBegin();
            tables.push_back(h);
            vis_ModelSetHashTable(m, type, h);
        }
        return h;
    }

    // Node i gets user id firstId + i - 1, so ids differ from indices and a writer that mixes them
    // up is caught. The coordinates follow a formula: node 2 is at 0.5 * 2 = 1, 2 % 3 - 1 = 1 and
    // 0.25 * 2 = 0.5. The peer test repeats the formula and another test holds node 2's card as
    // text, so a change here must be made there too.
    void Nodes(int n, int firstId = 101)
    {
        vis_ConnectDef(c, n, 0);
        vis_ConnectPre(c, 4);
        for (int i = 1; i <= n; i++)
        {
            double x[3] = {0.5 * i, i % 3 - 1.0, 0.25 * (i % 5)};
            vis_ConnectSetCoordsdv(c, i, x);
            vis_ConnectSetNodeAssoc(c, 0, i, 1);
            vis_ConnectSetNodeAssoc(c, 10, i, firstId + i - 1);
        }
    }

    // Appends an element and returns its index, counted from 1; its user id is 500 plus that
    // index. The nodes are indices, not user ids. The list is fitted to the number the shape
    // takes: a longer one is cut, and a shorter one is filled up with node 1.
    int Elem(int shape, int maxi, std::vector<int> nodes, int maxj = 0, int pid = 3)
    {
        ++elems;
        int need = 0;
        vis_ElemNodeNum(shape, maxi, maxj, 0, &need);
        nodes.resize((size_t)need, 1);
        vis_ConnectSetTopology(c, elems, shape, maxi, maxj, 0);
        vis_ConnectSetElemNode(c, elems, nodes.data());
        vis_ConnectSetElemAssoc(c, 0, elems, 1);
        vis_ConnectSetElemAssoc(c, 2, elems, pid);
        vis_ConnectSetElemAssoc(c, 10, elems, 500 + elems);
        return elems;
    }

    // Makes an id set, owned by this model, and files it under id in the table of the given type.
    // The ids are node or element indices, which the writer turns into user ids: index 1 comes out
    // as 101 in a node set (2113) and as 501 in an element set (2114).
    vis_IdTran* Set(int type, int id, std::vector<int> ids, const char* name)
    {
        vis_IdTran* t = Own(vis_IdTranBegin(), vis_IdTranEnd);
        for (int i : ids)
            vis_IdTranAddId(t, i);
        if (name)
            vis_IdTranSetName(t, name);
        vsy_HashTableInsert(Table(type), id, t);
        return t;
    }

    // mesh false leaves the model its grid function but no mesh
    std::string Write(const corvex_test::TempFolder& tmp, const char* name = "model.out",
                      bool mesh = true)
    {
        // The mesh is set even when it is taken away again just below, because setting it is what
        // gives the model the grid function the bare write then works from.
        vis_ModelSetObject(m, 2080, c);
        if (!mesh)
            vis_ModelSetObject(m, 2080, nullptr);
        const std::string path = tmp.Path(name);
        vis_PatLwt* w = vis_PatLwtBegin();
        vis_PatLwtWriteModel(w, m, path.c_str());
        // A nonfatal check, as gtest's ASSERT macros can't be used in a function that returns a
        // value. After a failure the writer is still ended and the text still goes back to the
        // test.
        EXPECT_EQ(vis_PatLwtError(w), 0);
        vis_PatLwtEnd(w);
        return ReadFile(path);
    }
};

// The text must be 16 columns wide for each value, since numbers are packed on a card without
// separators. A blank holds the place of a plus sign. An exponent of three digits takes its extra
// column from the decimals: 1e+100 has eight of them where 1.0 has nine.
TEST(KitPatLwt, NumberFields)
{
    struct Case
    {
        double value;
        const char* text;
    } cases[] = {
        {0.0, " 0.000000000E+00"},
        {1.0, " 1.000000000E+00"},
        {-2.5, "-2.500000000E+00"},
        {1234.5, " 1.234500000E+03"},
        {1.0e-7, " 1.000000000E-07"},
        {1.0e+100, " 1.00000000E+100"},
    };
    for (const Case& k : cases)
    {
        char text[32];
        vis_PatLwt_FormatE16(k.value, text);
        EXPECT_STREQ(text, k.text) << k.value;
    }
}

// The input is 1, 2, 3 and so on, so each expected list tells which input node lands at each
// place. The grid triangle has rows 1 2 3, 4 5 and 6: its corners 1, 3, 6 come first, then the
// middles of the sides, 2, 5, 4.
TEST(KitPatLwt, NodeOrders)
{
    struct Case
    {
        int shape, maxi, maxj, maxk, num;
        std::vector<int> out;
    } cases[] = {
        {3, 2, 0, 0, 4, {1, 2, 3, 4}},                   // serendipity order kept
        {3, 2, 2, 0, 4, {1, 2, 4, 3}},                   // grid order to cyclic
        {1, 3, 0, 0, 3, {1, 3, 2}},                      // mid node last
        {2, 3, 3, 0, 6, {1, 3, 6, 2, 5, 4}},             // grid triangle
        {0, 0, 0, 0, 1, {1}},                            // a point is copied
        {7, 3, 3, 3, 27, {}},                            // not a row of the table: copied
    };
    for (const Case& k : cases)
    {
        std::vector<int> in((size_t)k.num), out(27, 0);
        for (int i = 0; i < k.num; i++)
            in[(size_t)i] = i + 1;
        // n goes in as the number of input nodes and comes back as the number written. Cutting out
        // to it makes a wrong count show up as a list of the wrong length. The 27 places are room
        // for the largest case, and an empty expected list stands for an unchanged copy.
        int n = k.num;
        vis_PatLwt_NodeOrder(k.shape, k.maxi, k.maxj, k.maxk, &n, in.data(), out.data());
        out.resize((size_t)n);
        EXPECT_EQ(out, k.out.empty() ? in : k.out) << k.shape << " " << k.maxi << " " << k.maxj;
    }
}

// Five elements, 501 to 505, cover the ways an element packet can differ from the mesh: repeated
// nodes, a changed order, more than one node card and a property id of 0.
TEST(KitPatLwt, NodesAndElements)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(20);
    vis_ConnectSetNodeAssoc(d.c, 7, 2, 123); // permanent constraints
    vis_ConnectSetNodeAssoc(d.c, 4, 2, 9);   // its frame
    d.Elem(0, 0, {4});                                        // one-node element
    d.Elem(5, 2, {1, 2, 3, 4, 5});                            // linear pyramid
    d.Elem(6, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    d.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0);             // no property: 1
    int hex20 = d.Elem(7, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    (void)hex20;
    const std::vector<Packet> all = Packets(d.Write(tmp));

    ASSERT_GE(all.size(), 3u);
    // the file opens with the title packet: a reader checks for "25"
    EXPECT_EQ(d.Write(tmp).compare(0, 2, "25"), 0);
    EXPECT_EQ(all[0].it, 25);
    EXPECT_EQ(all[0].cards[0].compare(0, 4, "ZID "), 0);
    EXPECT_EQ(all[1].it, 26);
    // The packet after the title counts the nodes in its first n field and the elements in the
    // second.
    EXPECT_EQ(all[1].n[0], 20);
    EXPECT_EQ(all[1].n[1], 5);
    EXPECT_EQ(all.back().it, 99);

    const std::vector<Packet> nodes = OfType(all, 1);
    ASSERT_EQ(nodes.size(), 20u);
    EXPECT_EQ(nodes[1].id, 102);
    EXPECT_EQ(nodes[1].kc, 2);
    // x = 1.0, y = 1 % 3 ... of node 2: 1.0, 1.0, 0.5
    EXPECT_EQ(nodes[1].cards[0], " 1.000000000E+00 1.000000000E+00 5.000000000E-01");
    // The constraint tag 123 names components 1, 2 and 3, so the first three of the six flags are
    // set. Frame 9 stands in the field before them. Node 1 has neither and shows 0 and 000000.
    EXPECT_EQ(nodes[1].cards[1], "1G       6       0       9  111000");
    EXPECT_EQ(nodes[0].cards[1], "1G       6       0       0  000000");

    const std::vector<Packet> el = OfType(all, 2);
    ASSERT_EQ(el.size(), 5u);
    // one node as a bar repeating it
    EXPECT_EQ(el[0].id, 501);
    EXPECT_EQ(el[0].iv, 2);
    // KC is one card for the element's own data plus one for each ten nodes begun: 2 nodes give 2,
    // and 15 or 20 nodes give 3.
    EXPECT_EQ(el[0].kc, 2);
    EXPECT_EQ(Field(el[0].cards[0], 0, 8), 2);
    EXPECT_EQ(Ints8(el[0].cards, 1), (std::vector<int>{104, 104}));
    // a pyramid as a hexahedron with the apex four times
    EXPECT_EQ(el[1].iv, 8);
    EXPECT_EQ(Field(el[1].cards[0], 0, 8), 8);
    EXPECT_EQ(Ints8(el[1].cards, 1),
              (std::vector<int>{101, 102, 103, 104, 105, 105, 105, 105}));
    // card 2: NODES, configuration, PID, frame and three zero fields
    EXPECT_EQ(el[1].cards[0], "       8       0       3       0" + std::string(1, ' ') +
                                  "0.000000000E+00 0.000000000E+00 0.000000000E+00");
    // 15 nodes take a card of ten and one of five
    EXPECT_EQ(el[2].iv, 7);
    EXPECT_EQ(el[2].kc, 3);
    ASSERT_EQ(el[2].cards.size(), 3u);
    EXPECT_EQ(el[2].cards[1].size(), 80u);
    EXPECT_EQ(el[2].cards[2].size(), 40u);
    // The wedge swaps its last two groups of three: nodes 13 to 15 are written ahead of 10 to 12.
    EXPECT_EQ(Ints8(el[2].cards, 1), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108,
                                                        109, 113, 114, 115, 110, 111, 112}));
    EXPECT_EQ(Field(el[3].cards[0], 16, 8), 1);
    // hex 20: the mid-side nodes of the top before the vertical edges
    const std::vector<int> h = Ints8(el[4].cards, 1);
    ASSERT_EQ(h.size(), 20u);
    // The same swap with groups of four: place 13 holds node 17 (id 117) and place 17 holds node
    // 13 (id 113).
    EXPECT_EQ(h[12], 117);
    EXPECT_EQ(h[16], 113);
    EXPECT_EQ(el[4].kc, 3);
}

// A pyramid with face nodes has no PATRAN order its nodes fill: it is left
// out whole, and the packets after it stay in step.
TEST(KitPatLwt, PyramidWithFaceNodesIsSkipped)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(30);
    std::vector<int> nodes(30);
    for (int i = 0; i < 30; i++)
        nodes[(size_t)i] = i + 1;
    // The dropped pyramid still uses up index 1, so the triangle keeps id 502; elements are not
    // renumbered to close the gap.
    d.Elem(5, 3, nodes, 3);
    d.Elem(2, 2, {1, 2, 3});
    const std::vector<Packet> all = Packets(d.Write(tmp));
    const std::vector<Packet> el = OfType(all, 2);
    ASSERT_EQ(el.size(), 1u);
    EXPECT_EQ(el[0].id, 502);
    EXPECT_EQ(el[0].iv, 3);
    EXPECT_EQ(all.back().it, 99);
}

// With ids 101, 102 and 101 an element that names 101 could mean either node. The writer then uses
// indices in the node packets and in the element's node list alike, so the two still match.
TEST(KitPatLwt, DuplicateNodeIdsWriteIndices)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(3);
    vis_ConnectSetNodeAssoc(d.c, 10, 3, 101); // repeats node 1's id
    d.Elem(2, 2, {1, 2, 3});
    const std::vector<Packet> all = Packets(d.Write(tmp));
    const std::vector<Packet> nodes = OfType(all, 1);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].id, 3);
    EXPECT_EQ(Ints8(OfType(all, 2)[0].cards, 1), (std::vector<int>{1, 2, 3}));
}

TEST(KitPatLwt, LoadsRestraintsAndConstraints)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(4);
    d.Elem(3, 2, {1, 2, 3, 4});
    // The mesh is set before Write does it, because the load case below needs the model's grid
    // function.
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);

    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    vis_LCaseSetObject(lc, 2070, gf);
    const double fy[3] = {0.0, -1500.0, 0.0}, none[3] = {0.0, 0.0, 0.0};
    vis_LCaseSetConcdv(lc, 2, 1, fy);
    vis_LCaseSetConcdv(lc, 3, 1, none); // all zero: no packet
    const double t = 300.0;
    vis_LCaseSetConcdv(lc, 4, 4, &t);
    vsy_HashTableInsert(d.Table(2320), 6, lc);

    vis_RCase* rc = d.Own(vis_RCaseBegin(), vis_RCaseEnd);
    const double zero = 0.0, lift = 0.125;
    // Both settings on node 1 must end up in a single displacement packet. The tag 7 on node 3 is
    // a temperature and goes to a type 10 packet instead.
    vis_RCaseSetSPCdv(rc, 1, 1, 1, &zero, 0);
    vis_RCaseSetSPCdv(rc, 1, 3, 2, &lift, 0);
    vis_RCaseSetSPCdv(rc, 3, 7, 2, &t, 0);
    vsy_HashTableInsert(d.Table(2330), 2, rc);

    vis_ICase* ic = d.Own(vis_ICaseBegin(), vis_ICaseEnd);
    const int seven = 7;
    const double start = 20.0;
    vis_ICaseSetSPVdv(ic, 2, 1, 1, &seven, &start);
    vsy_HashTableInsert(d.Table(2340), 8, ic);

    vis_MCase* mc = d.Own(vis_MCaseBegin(), vis_MCaseEnd);
    const int ix[3] = {1, 2, 3}, ig[3] = {1, 7, 3};
    const double c[3] = {2.0, 1.0, -4.0};
    vis_MCaseSetMPCdv(mc, 1, 3, ix, ig, c, 0.5);
    vsy_HashTableInsert(d.Table(2550), 4, mc);

    const std::vector<Packet> all = Packets(d.Write(tmp));

    const std::vector<Packet> forces = OfType(all, 7);
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0].id, 102);
    // A case packet carries in iv the key its case has in the table: 6 for the loads, 2 for the
    // restraints and 8 for the initial conditions.
    EXPECT_EQ(forces[0].iv, 6);
    EXPECT_EQ(forces[0].kc, 2);
    // After the first eight columns come six component flags, and the value card holds one number
    // per flag set. The force in y alone gives 010000 and just -1500. The restraint below has
    // 101000 and two values; its 0 is kept, since a component held at zero is still held.
    EXPECT_EQ(forces[0].cards[0], "       0010000");
    EXPECT_EQ(forces[0].cards[1], "-1.500000000E+03");

    const std::vector<Packet> disp = OfType(all, 8);
    ASSERT_EQ(disp.size(), 1u);
    EXPECT_EQ(disp[0].id, 101);
    EXPECT_EQ(disp[0].iv, 2);
    EXPECT_EQ(disp[0].cards[0], "       0101000");
    EXPECT_EQ(disp[0].cards[1], " 0.000000000E+00 1.250000000E-01");

    const std::vector<Packet> temps = OfType(all, 10);
    ASSERT_EQ(temps.size(), 3u);
    EXPECT_EQ(temps[0].id, 103); // the restraint's first
    EXPECT_EQ(temps[0].iv, 2);
    EXPECT_EQ(temps[1].id, 104);
    EXPECT_EQ(temps[1].iv, 6);
    EXPECT_EQ(temps[1].cards[0], " 3.000000000E+02");
    // then the initial temperatures, N2 -1
    EXPECT_EQ(temps[2].id, 102);
    EXPECT_EQ(temps[2].iv, 8);
    EXPECT_EQ(temps[2].n[1], -1);
    EXPECT_EQ(temps[2].cards[0], " 2.000000000E+01");

    const std::vector<Packet> mpc = OfType(all, 14);
    ASSERT_EQ(mpc.size(), 1u);
    EXPECT_EQ(mpc[0].kc, 3);
    EXPECT_EQ(mpc[0].n[0], 2);
    EXPECT_EQ(mpc[0].n[1], 1);
    EXPECT_EQ(mpc[0].cards[0], std::string(24, ' ') + "         MPC");
    // The first term is the one solved for, so the equation is divided by its coefficient 2: the
    // constant 0.5 becomes 0.25, and the other terms become -1 / 2 = -0.5 and 4 / 2 = 2.
    EXPECT_EQ(mpc[0].cards[1], "     101       1 2.500000000E-01");
    // temperature tag 7 as 1; coefficients -c / c1 on one line
    EXPECT_EQ(mpc[0].cards[2],
              "     102       1-5.000000000E-01     103       3 2.000000000E+00");
}

// A distributed load of case lc read back, at its element's nodes.
std::vector<double> ReadBackDist(vdm_PatLib* lib, int lc, int enttype, int e, int no, int type,
                                 int n)
{
    // A case that the reader didn't store gives an empty list, which fails the comparison without
    // a null case being used.
    void* v = nullptr;
    vsy_HashTableLookup(lib->lcase, lc, &v);
    if (!v)
        return {};
    // The fill of -99 tells an entry the call left alone from a load of 0. n must cover the values
    // the call writes: one per element node for pressure and flux, two per node for type 6.
    std::vector<double> out((size_t)n, -99.0);
    vis_LCaseDistdv((vis_LCase*)v, enttype, e, no, type, 1, out.data());
    return out;
}

TEST(KitPatLwt, PressuresHeatFluxesAndConvectionReadBack)
{
    corvex_test::TempFolder tmp("patlwtdist");
    Model d;
    d.Nodes(8);
    d.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    d.Elem(3, 2, {1, 2, 3, 4});
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    vis_LCaseSetObject(lc, 2070, gf);
    const double face2[4] = {5, 6, 7, 8}, edge1[2] = {3, 3}, edge2[2] = {4, 4};
    vis_LCaseSetDistdv(lc, 3, 1, 2, 2, face2);
    // Equal values at both ends of an edge let the packet carry one number for the whole edge,
    // while the four different values of the face above need one per corner.
    vis_LCaseSetDistdv(lc, 2, 2, 1, 2, edge1);
    vis_LCaseSetDistdv(lc, 2, 2, 2, 2, edge2);
    /* face 1 runs 1, 4, 3, 2: each corner gets its own number */
    const double flux[4] = {1, 4, 3, 2}, film[4] = {0, 9, 0, 9};
    vis_LCaseSetDistdv(lc, 3, 1, 1, 5, flux);
    // Type 6 takes two numbers per node, so each end of edge 3 holds 0 and 9. The packet carries
    // the 9 alone, and the reader gives the pair back at nodes 3 and 4.
    vis_LCaseSetDistdv(lc, 2, 2, 3, 6, film);
    vsy_HashTableInsert(d.Table(2320), 3, lc);
    const std::string text = d.Write(tmp);
    const std::vector<Packet> all = Packets(text);

    const std::vector<Packet> pres = OfType(all, 6);
    ASSERT_EQ(pres.size(), 3u);
    EXPECT_EQ(pres[0].id, 501);
    EXPECT_EQ(pres[0].iv, 3);
    EXPECT_EQ(pres[0].kc, 2);
    // face, by node, the first component of a solid, the corners 5-8
    EXPECT_EQ(pres[0].cards[0], "10110000000001111 0");
    EXPECT_EQ(pres[0].cards[1],
              " 5.000000000E+00 6.000000000E+00 7.000000000E+00 8.000000000E+00");
    // the shell's edge 1 in the second component, edge 2 in the first, negated
    EXPECT_EQ(pres[1].cards[0], "01001000011000000 0");
    EXPECT_EQ(pres[1].cards[1], " 3.000000000E+00");
    EXPECT_EQ(pres[2].cards[0], "01010000001100000 0");
    EXPECT_EQ(pres[2].cards[1], "-4.000000000E+00");
    const std::vector<Packet> heat = OfType(all, 16), conv = OfType(all, 17);
    ASSERT_EQ(heat.size(), 1u);
    EXPECT_EQ(heat[0].n[2], 2);
    EXPECT_EQ(heat[0].cards[0], "1 11110000");
    // by node, in the reader's node order
    EXPECT_EQ(heat[0].cards[1],
              " 1.000000000E+00 2.000000000E+00 3.000000000E+00 4.000000000E+00");
    ASSERT_EQ(conv.size(), 1u);
    EXPECT_EQ(conv[0].cards[0], "0 00110000");
    EXPECT_EQ(conv[0].cards[1], " 9.000000000E+00");

    // the kit's reader gives the same loads back
    const std::string path = tmp.Path("model.out");
    // Opens the file that Write left under its default name. The values come back in the element's
    // node order with zeros at nodes off the face or edge, and edge 2 is 4 again, so the sign
    // turned for the packet is turned back on reading.
    vdm_PatLib* lib = vdm_PatLibBegin();
    vdm_PatLibOpen(lib, 0, path.c_str(), 20);
    ASSERT_EQ(vdm_PatLibError(lib), 0);
    EXPECT_EQ(ReadBackDist(lib, 3, 3, 1, 2, 2, 8), (std::vector<double>{0, 0, 0, 0, 5, 6, 7, 8}));
    EXPECT_EQ(ReadBackDist(lib, 3, 2, 2, 1, 2, 4), (std::vector<double>{3, 3, 0, 0}));
    EXPECT_EQ(ReadBackDist(lib, 3, 2, 2, 2, 2, 4), (std::vector<double>{0, 4, 4, 0}));
    EXPECT_EQ(ReadBackDist(lib, 3, 3, 1, 1, 5, 8), (std::vector<double>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(ReadBackDist(lib, 3, 2, 2, 3, 6, 8), (std::vector<double>{0, 0, 0, 0, 0, 9, 0, 9}));
    vdm_PatLibClose(lib);
    vdm_PatLibEnd(lib);
}

TEST(KitPatLwt, FramesAndComponents)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(4);
    d.Elem(3, 2, {1, 2, 3, 4});
    d.Elem(2, 2, {1, 2, 3});
    vis_CoordSys* cs = d.Own(vis_CoordSysBegin(), vis_CoordSysEnd);
    vis_CoordSysDef(cs, 1);
    // The third axis is 0, 0, 1, so the point on it is the origin plus that, 1, 2, 4. With five
    // numbers to a card, the first card ends after the point's 1 and 2. The last card holds the
    // third row of the triad.
    const double o[3] = {1, 2, 3}, tr[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(cs, o, tr);
    vsy_HashTableInsert(d.Table(2100), 5, cs);

    // Node set 1 and element set 1 share both key and name and become one component. The sets
    // under key 2 have different names and must stay apart.
    d.Set(2113, 1, {1, 2}, "same");
    d.Set(2114, 1, {2}, "same");
    d.Set(2113, 2, {4}, "nodes\nof two");
    d.Set(2114, 2, {1}, "plates");
    const std::vector<Packet> all = Packets(d.Write(tmp));

    const std::vector<Packet> frames = OfType(all, 5);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 5);
    EXPECT_EQ(frames[0].iv, 1);
    ASSERT_EQ(frames[0].cards.size(), 4u);
    // origin, then the point on the third axis
    EXPECT_EQ(frames[0].cards[0], " 1.000000000E+00 2.000000000E+00 3.000000000E+00 "
                                  "1.000000000E+00 2.000000000E+00");
    EXPECT_EQ(frames[0].cards[3], " 0.000000000E+00 0.000000000E+00 1.000000000E+00");

    const std::vector<Packet> comps = OfType(all, 21);
    ASSERT_EQ(comps.size(), 3u);
    EXPECT_EQ(comps[0].id, 1);
    EXPECT_EQ(comps[0].cards[0], "same");
    // iv counts the numbers that follow the name, two per member: a type and a user id. Two nodes
    // (type 5) and a triangle (type 7) make 6.
    EXPECT_EQ(comps[0].iv, 6);
    EXPECT_EQ(Ints8(comps[0].cards, 1), (std::vector<int>{5, 101, 5, 102, 7, 502}));
    // the line break of the name is dropped, the packet keeps its cards
    EXPECT_EQ(comps[1].id, 2);
    EXPECT_EQ(comps[1].cards[0], "nodesof two");
    EXPECT_EQ(Ints8(comps[1].cards, 1), (std::vector<int>{5, 104}));
    // Number 2 already belongs to the node set, so the element set under the same key gets 4.
    EXPECT_EQ(comps[2].id, 2 + 2);
    EXPECT_EQ(comps[2].cards[0], "plates");
    EXPECT_EQ(Ints8(comps[2].cards, 1), (std::vector<int>{8, 501}));
    EXPECT_EQ(all.back().it, 99);
}

TEST(KitPatLwt, ModelWriteTypeTwentyAndFailures)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(3);
    d.Elem(2, 2, {1, 2, 3});
    // This test goes through vis_ModelWrite and not through the helper's Write, so it has to set
    // the mesh itself.
    vis_ModelSetObject(d.m, 2080, d.c);
    const std::string path = tmp.Path("through_model.out");
    vis_ModelWrite(d.m, 20, path.c_str());
    EXPECT_EQ(vis_ModelError(d.m), 0);
    EXPECT_EQ(OfType(Packets(ReadFile(path)), 2).size(), 1u);

    ReportCapture rc;
    const std::string bad = tmp.Path("no/such/dir/x.out");
    vis_ModelWrite(d.m, 20, bad.c_str());
    // The writer's error must reach the caller as the model's own error. The first report names
    // the writer's function, and the last one gives the path that couldn't be opened.
    EXPECT_EQ(vis_ModelError(d.m), SYS_ERROR_FILE);
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports()[0].name, "vis_PatLwtWriteModel");
    EXPECT_EQ(rc.reports().back().text, "path= " + bad);
}

// Without a mesh the cases still name their nodes and elements, by user id
// and featype through the grid function: the case packets are those of the
// same model with its mesh, and only the node and element packets go.
TEST(KitPatLwt, ModelWithoutMeshKeepsItsCasePackets)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(4);
    vis_ConnectSetNodeAssoc(d.c, 0, 4, 0); // no node
    // The quad repeats node 1 in place of node 4, so that no element refers to the node marked as
    // absent.
    d.Elem(3, 2, {1, 2, 3, 1});
    d.Elem(2, 2, {1, 2, 3});
    vis_ConnectSetElemAssoc(d.c, 0, 2, 0); // no element
    vis_ModelSetObject(d.m, 2080, d.c);
    writercases::NodeCases cases(d.m, d.Table(2320), d.Table(2330), d.Table(2550));
    // Each set holds one present and one absent member. The absent ones, node 4 and element 2,
    // must be missing from the components, though the counts in packet 26 still include them.
    d.Set(2113, 1, {1, 4}, "NS");
    d.Set(2114, 1, {1, 2}, "ES");

    const std::vector<Packet> with = Packets(d.Write(tmp, "mesh.out"));
    const std::vector<Packet> all = Packets(d.Write(tmp, "bare.out", false));
    EXPECT_TRUE(OfType(all, 1).empty());
    EXPECT_TRUE(OfType(all, 2).empty());
    ASSERT_FALSE(OfType(all, 26).empty());
    EXPECT_EQ(OfType(all, 26)[0].n[0], 4); // counts of the grid function
    EXPECT_EQ(OfType(all, 26)[0].n[1], 2);

    const std::vector<Packet> forces = OfType(all, 7);
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0].id, 102);
    EXPECT_EQ(forces[0].cards[0], "       0010000");
    const std::vector<Packet> disp = OfType(all, 8);
    ASSERT_EQ(disp.size(), 1u);
    EXPECT_EQ(disp[0].id, 101);
    const std::vector<Packet> mpc = OfType(all, 14);
    ASSERT_EQ(mpc.size(), 1u);
    ASSERT_EQ(mpc[0].cards.size(), 3u);
    EXPECT_EQ(mpc[0].cards[1].substr(0, 16), "     101       1");
    EXPECT_EQ(Ints8({mpc[0].cards[2].substr(0, 16)}, 0), (std::vector<int>{102, 1}));
    const std::vector<Packet> pres = OfType(all, 6);
    ASSERT_EQ(pres.size(), 1u);
    EXPECT_EQ(pres[0].id, 501);
    const std::vector<Packet> comps = OfType(all, 21);
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(Ints8(comps[0].cards, 1), (std::vector<int>{5, 101}));
    EXPECT_EQ(Ints8(comps[1].cards, 1), (std::vector<int>{8, 501}));

    // packet for packet what the model with its mesh gets, less 1 and 2
    std::vector<Packet> meshed, bare;
    // Types 1 and 2 are filtered from the meshed file alone. A stray node or element packet in the
    // bare file therefore makes the sizes differ.
    for (const Packet& p : with)
        if (p.it != 1 && p.it != 2 && p.it != 25 && p.it != 26)
            meshed.push_back(p);
    for (const Packet& p : all)
        if (p.it != 25 && p.it != 26)
            bare.push_back(p);
    // Fatal on purpose, as the loop indexes both lists by k.
    ASSERT_EQ(bare.size(), meshed.size());
    for (size_t k = 0; k < bare.size(); k++)
    {
        EXPECT_EQ(bare[k].it, meshed[k].it);
        EXPECT_EQ(bare[k].id, meshed[k].id);
        EXPECT_EQ(bare[k].cards, meshed[k].cards);
    }
}

// Result files: one state each, nodal or elemental.
struct Result
{
    vis_State* s = vis_StateBegin();
    vis_RProp* r = vis_RPropBegin();
    ~Result()
    {
        vis_StateEnd(s);
        vis_RPropEnd(r);
    }
    // Both s and r must be defined before this call. A test that expects the write to fail passes
    // the error code here; the text is then what the failed write left at the path.
    std::string Write(const corvex_test::TempFolder& tmp, int expectError = 0)
    {
        const std::string path = tmp.Path("result.out");
        vis_PatLwt* w = vis_PatLwtBegin();
        vis_PatLwtWriteState(w, s, r, path.c_str());
        EXPECT_EQ(vis_PatLwtError(w), expectError);
        vis_PatLwtEnd(w);
        return ReadFile(path);
    }
};

// Empty lines inside the text are kept, so that a line's index is its place in the file; the line
// end that closes the last line adds no extra entry.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

TEST(KitPatLwtState, NodalDisplacementMaximum)
{
    corvex_test::TempFolder tmp("patlwt");
    Result res;
    vis_StateDef(res.s, 13, SYS_NODE, 0, SYS_VECTOR);
    for (int n = 1; n <= 13; n++)
    {
        if (n == 5)
            continue; // no data: not written
        // The maximum is taken over single components, not vector lengths: node 12 holds 1.2, -4
        // and 0, with a length near 4.18, yet the header says 4. Nodes 3 and 12 tie at 4 in size,
        // and the header names 12.
        double v[3] = {0.1 * n, n == 12 ? -4.0 : 0.0, n == 3 ? 4.0 : 0.0};
        vis_StateSetDatadv(res.s, n, v);
    }
    vis_RPropDef(res.r, SYS_NODE, 0);
    vis_RPropSetType(res.r, 1);
    vis_RPropSetValuec(res.r, 12, "Run 4");
    const std::vector<std::string> l = LinesOf(res.Write(tmp));
    // Four header lines, then one line for each of the 12 nodes with data. The header still counts
    // 13 nodes, and node 6 follows node 4 directly.
    ASSERT_EQ(l.size(), 4u + 12u);
    EXPECT_EQ(l[0], "Run 4");
    // no grid function: nodes by index; -4.0 at node 12 wins over 4.0 at 3
    EXPECT_EQ(l[1], "       13       13 4.00000000E+00       12        3");
    EXPECT_FALSE(l[2].empty());
    EXPECT_EQ(l[2], l[3]);
    EXPECT_EQ(l[4], "       1 1.000000E-01 0.000000E+00 0.000000E+00");
    EXPECT_EQ(l[7], "       4 4.000000E-01 0.000000E+00 0.000000E+00");
    EXPECT_EQ(l[8].substr(0, 8), "       6");
}

TEST(KitPatLwtState, SevenValuesAndOtherTypes)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(2);
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    Result res;
    vis_StateDef(res.s, 2, SYS_NODE, 0, 17);
    vis_StateSetObject(res.s, 2070, gf);
    const double v[7] = {1, 2, 3, 4, 5, 6, 7};
    vis_StateSetDatadv(res.s, 2, v);
    vis_RPropDef(res.r, SYS_NODE, 0);
    vis_RPropSetType(res.r, 2);
    const std::vector<std::string> l = LinesOf(res.Write(tmp));
    // Node 1 has no data, so the four header lines are followed by node 2 alone. Five values fit
    // beside the node id and the other two go on a second line. Type 2 leaves the maximum and its
    // node at 0, where type 1 fills them in.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[1], "        2        0 0.00000000E+00        0        7");
    EXPECT_EQ(l[4], "     102 1.000000E+00 2.000000E+00 3.000000E+00 4.000000E+00 5.000000E+00");
    EXPECT_EQ(l[5], " 6.000000E+00 7.000000E+00");
}

TEST(KitPatLwtState, ElementNodeValuesAreAveraged)
{
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(4);
    d.Elem(3, 2, {1, 2, 3, 4});
    d.Elem(2, 2, {1, 2, 3});
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    Result res;
    vis_StateDef(res.s, 2, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    vis_StateSetObject(res.s, 2070, gf);
    const double q[4] = {1.0, 2.0, 3.0, 6.0};
    vis_StateSetDatadv(res.s, 1, q);
    vis_RPropDef(res.r, SYS_ELEM, SYS_NODE);
    vis_RPropSetType(res.r, 2);
    const std::vector<std::string> l = LinesOf(res.Write(tmp));
    // The four node values become one for the element, (1 + 2 + 3 + 6) / 4 = 3, so the header says
    // one column. Element 2 has no data and is not written.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[1], "    1");
    EXPECT_EQ(l[4], "     501       4");
    EXPECT_EQ(l[5], " 3.000000E+00");

    // elemental values need the grid function for shapes and numbers
    Result bare;
    vis_StateDef(bare.s, 1, SYS_ELEM, 0, SYS_SCALAR);
    vis_RPropDef(bare.r, SYS_ELEM, 0);
    ReportCapture rc;
    // This write goes to the same result.out as the one above, so the empty text also shows that
    // the earlier result doesn't remain there to be taken for this one.
    EXPECT_EQ(bare.Write(tmp, SYS_ERROR_NULLOBJECT), "");
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].name, "vis_PatLwtWriteState");
    EXPECT_EQ(rc.reports()[0].text, "GridFun");
}

// An independent reader: cgns-convert's patran_to_cgns turns the neutral
// file into CGNS, which libcgns reads back: counts and coordinates.
TEST(KitPatLwt, PeerReadsNeutralFile)
{
    const char* tool = "/usr/bin/patran_to_cgns";
#if !defined(CORVEX_TEST_HAVE_CGNS)
    // Where the CI variable is set, a missing library or tool fails the test, so the check can't
    // drop out unnoticed; elsewhere it is skipped.
    if (std::getenv("CI"))
        FAIL() << "libcgns is missing";
    GTEST_SKIP() << "libcgns is missing";
#else
    if (access(tool, X_OK) != 0)
    {
        if (std::getenv("CI"))
            FAIL() << "cgns-convert is not installed";
        GTEST_SKIP() << "cgns-convert is not installed";
    }
    corvex_test::TempFolder tmp("patlwt");
    Model d;
    d.Nodes(12);
    d.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    d.Elem(7, 2, {5, 6, 7, 8, 9, 10, 11, 12});
    d.Elem(4, 2, {1, 2, 3, 5});
    d.Elem(5, 2, {1, 2, 3, 4, 9});
    d.Write(tmp, "peer.out");
    const std::string in = tmp.Path("peer.out"), out = tmp.Path("peer.cgns");
    const std::string log = tmp.Path("convert.log");

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // The converter's output goes to a log, so the parent can show it together with the input
        // file if the conversion fails.
        FILE* f = freopen(log.c_str(), "w", stdout);
        (void)f;
        char* const argv[] = {(char*)tool, (char*)in.c_str(), (char*)out.c_str(), nullptr};
        execv(tool, argv);
        // Reached only if execv fails. _exit ends the child at once; returning would let a second
        // copy of the test program run on through the remaining tests.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status has a meaning only if the process ended normally, so that is checked first.
    // The check is fatal because the CGNS file may not exist after a failure.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log) << ReadFile(in);

    int fn = 0;
    ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
    int nzones = 0;
    cg_nzones(fn, 1, &nzones);
    ASSERT_EQ(nzones, 1);
    char zname[64];
    // For an unstructured zone the three sizes are vertices, cells and boundary vertices; the 12
    // nodes and 4 elements above are checked against the first two.
    cgsize_t size[3] = {0, 0, 0};
    cg_zone_read(fn, 1, 1, zname, size);
    EXPECT_EQ(size[0], 12);
    EXPECT_EQ(size[1], 4);
    std::vector<double> x(12), y(12), z(12);
    // CGNS ranges start at 1 and include both ends, so 1 to 12 fills the vectors exactly.
    cgsize_t lo = 1, hi = 12;
    cg_coord_read(fn, 1, 1, "CoordinateX", CGNS_ENUMV(RealDouble), &lo, &hi, x.data());
    cg_coord_read(fn, 1, 1, "CoordinateY", CGNS_ENUMV(RealDouble), &lo, &hi, y.data());
    cg_coord_read(fn, 1, 1, "CoordinateZ", CGNS_ENUMV(RealDouble), &lo, &hi, z.data());
    cg_close(fn);
    for (int i = 1; i <= 12; i++)
    {
        // The coordinates are multiples of 0.25 and the file's nine decimals hold them exactly, so
        // an equality check is fair after the trip through text.
        EXPECT_DOUBLE_EQ(x[(size_t)i - 1], 0.5 * i);
        EXPECT_DOUBLE_EQ(y[(size_t)i - 1], i % 3 - 1.0);
        EXPECT_DOUBLE_EQ(z[(size_t)i - 1], 0.25 * (i % 5));
    }
#endif
}
} // namespace test_vis_patlwt
