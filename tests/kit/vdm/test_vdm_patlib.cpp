// PATRAN neutral file reader: files our writer made read back to the same
// model, and hand-made files for the packet forms and the damaged ones.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_patlib.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vis_mprop.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_patlwt.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vdm_libframe.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_patlib
{
using kittest::ReportCapture;

// Builds one packet header card: a two-column packet type, then ID, IV, KC and five more fields of
// eight columns, of which N1 and N2 can be set and the last three are 0. KC is the number of cards
// that follow, so a caller who adds or drops a card must change it too, unless the mismatch is
// what the test wants.
std::string Header(int it, int id, int iv, int kc, int n1 = 0, int n2 = 0)
{
    char buf[96];
    snprintf(buf, sizeof buf, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", it, id, iv, kc, n1, n2, 0, 0, 0);
    return buf;
}

// Writes a node packet: the header with KC 2, a card of three 16-column coordinates and a card
// ending in the six constraint flags. The id is the file's own number, which need not match the
// index the reader gives the node.
std::string Node(int id, double x, double y, double z, const char* flags = "000000")
{
    char buf[160];
    snprintf(buf, sizeof buf, "%s%16.9E%16.9E%16.9E\n1G       6       0       0  %s\n",
             Header(1, id, 0, 2).c_str(), x, y, z, flags);
    return buf;
}

// Writes an element packet. KC counts one card for the fixed fields plus the id cards at ten ids
// each: 8 nodes give (8 + 9) / 10 + 1 = 2, 11 nodes give 3. nodesField replaces only the node
// count written on the first card, while KC still follows the real list, so the two can be made to
// disagree.
std::string Element(int id, int iv, const std::vector<int>& nodes, int nodesField = -1)
{
    const int n = nodesField < 0 ? (int)nodes.size() : nodesField;
    std::string s = Header(2, id, iv, (int)(nodes.size() + 9) / 10 + 1);
    char buf[96];
    snprintf(buf, sizeof buf, "%8d%8d%8d%8d\n", n, 0, 1, 0);
    s += buf;
    for (size_t k = 0; k < nodes.size(); k++)
    {
        snprintf(buf, sizeof buf, "%8d", nodes[k]);
        s += buf;
        // Ends the card after its tenth id or after the last id. An exact multiple of ten
        // therefore gets one line end and no empty card, in step with KC.
        if (k % 10 == 9 || k + 1 == nodes.size())
            s += "\n";
    }
    return s;
}

// Gives the two packets that the hand-made files begin with, 25 with the title and 26 with the
// date card, each with KC 1. Text placed ahead of it makes the initial file check fail, as the
// first damaged case shows.
std::string Start()
{
    return Header(25, 0, 0, 1) + "a title\n" + Header(26, 0, 0, 1, 4, 1) +
           "18-Dec-26   15:00:00         3.0\n";
}

// Owns one reader for the length of a scope and wraps the queries the tests repeat. The mesh
// queries go through p->own, so they need a successful open first.
struct Lib
{
    vdm_PatLib* p = vdm_PatLibBegin();
    ~Lib()
    {
        // A failed open can leave nothing to close, so the frame is asked first. Closing comes
        // before ending because the end call releases the reader itself.
        if (p->frame.open)
            vdm_PatLibClose(p);
        vdm_PatLibEnd(p);
    }
    int Open(const corvex_test::TempFolder& tmp, const std::string& text)
    {
        const std::string path = tmp.Path("in.out");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it. A named stream would need an explicit close here.
        std::ofstream(path, std::ios::binary) << text;
        vdm_PatLibOpen(p, 0, path.c_str(), 20);
        return vdm_PatLibError(p);
    }
    int Nodes()
    {
        return p->frame.numnode;
    }
    void Topology(int e, int* shape, int* maxi, int* maxj, int* maxk)
    {
        vis_ConnectTopology(p->own, e, shape, maxi, maxj, maxk);
    }
    // Returns the element's nodes as file ids. The connectivity call yields 1-based node indices,
    // and association 10 then turns each one into its id in place, so index 1 becomes 201 in the
    // writer test. The buffer holds 64 nodes; an element with more would overrun it.
    std::vector<int> ElemNodeIds(int e)
    {
        int n = 0;
        std::vector<int> ix(64, 0);
        vis_ConnectElemNode(p->own, e, &n, ix.data());
        ix.resize((size_t)n);
        for (int& i : ix)
            vis_ConnectNodeAssoc(p->own, 10, 1, &i, &i);
        return ix;
    }
    int ElemAssoc(int type, int e)
    {
        int v = 0;
        vis_ConnectElemAssoc(p->own, type, 1, &e, &v);
        return v;
    }
    // Returns the index of the first dataset whose name starts with prefix, or -1. A prefix is
    // enough because the names tested for continue with parts that the tests leave open; if
    // several datasets match, the lowest index wins.
    int Dataset(const char* prefix)
    {
        for (int i = 0; i < p->frame.numdataset; i++)
        {
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(p->frame.library, i, &d);
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
            if (strncmp(name, prefix, strlen(prefix)) == 0)
                return i;
        }
        return -1;
    }
};

// Builds a model with 21 nodes, three elements, a named node set and a load case, writes it, reads
// it back and compares. Node ids are index + 200 and element ids index + 40, so an index returned
// in place of an id, or the reverse, shows up as a wrong number.
TEST(KitPatLib, ReadsWhatTheWriterWrote)
{
    corvex_test::TempFolder tmp("patlib");
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 21, 3);
    for (int i = 1; i <= 21; i++)
    {
        double x[3] = {0.5 * i, i % 3 - 1.0, 0.25 * (i % 5)};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 0, i, 1);
        vis_ConnectSetNodeAssoc(c, 10, i, 200 + i);
    }
    // The digits 1, 2 and 3 name the constrained directions of node 2. The reader gives them back
    // as bits, 1 + 2 + 4 = 7, which is why the check further down expects 7 and not 123.
    vis_ConnectSetNodeAssoc(c, 7, 2, 123);
    // The 20-node solid uses indices 2 to 21, so its expected ids run from 202 to 221. Starting at
    // 2 keeps its connectivity different from a plain 1 to 20 count.
    std::vector<int> h20(20);
    for (int k = 0; k < 20; k++)
        h20[(size_t)k] = k + 2;
    const int quad[4] = {1, 2, 3, 4}, tri[3] = {4, 5, 6};
    vis_ConnectSetTopology(c, 1, 3, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    vis_ConnectSetTopology(c, 2, 7, 3, 0, 0);
    vis_ConnectSetElemNode(c, 2, h20.data());
    vis_ConnectSetTopology(c, 3, 2, 2, 0, 0);
    vis_ConnectSetElemNode(c, 3, tri);
    for (int e = 1; e <= 3; e++)
    {
        vis_ConnectSetElemAssoc(c, 0, e, 1);
        vis_ConnectSetElemAssoc(c, 2, e, 7);
        vis_ConnectSetElemAssoc(c, 10, e, 40 + e);
    }
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2080, c);
    vsy_HashTable* nsets = vsy_HashTableBegin();
    vis_IdTran* ns = vis_IdTranBegin();
    // Set members are node indices, not ids. The ids here start at 201, so the 3 read back as the
    // first member can only be an index.
    vis_IdTranAddId(ns, 3);
    vis_IdTranAddId(ns, 5);
    vis_IdTranSetName(ns, "corner");
    vsy_HashTableInsert(nsets, 4, ns);
    vis_ModelSetHashTable(m, 2113, nsets);
    vsy_HashTable* lcases = vsy_HashTableBegin();
    void* gf = nullptr;
    vis_ModelGetObject(m, 2070, &gf);
    vis_LCase* lc = vis_LCaseBegin();
    vis_LCaseSetObject(lc, 2070, gf);
    const double fy[3] = {0.0, 7.5, 0.0};
    vis_LCaseSetConcdv(lc, 6, 1, fy);
    vsy_HashTableInsert(lcases, 3, lc);
    vis_ModelSetHashTable(m, 2320, lcases);

    const std::string path = tmp.Path("model.out");
    vis_ModelWrite(m, 20, path.c_str());
    ASSERT_EQ(vis_ModelError(m), 0);

    vdm_PatLib* p = vdm_PatLibBegin();
    vdm_PatLibOpen(p, 0, path.c_str(), 20);
    ASSERT_EQ(vdm_PatLibError(p), 0);
    Lib view;
    // The swap hands the opened reader to view, whose destructor will close and end it. p is left
    // with the unused reader that view created for itself, and the next line ends that one so it
    // does not leak.
    std::swap(view.p, p);
    vdm_PatLibEnd(p);
    EXPECT_EQ(view.Nodes(), 21);
    EXPECT_EQ(view.p->frame.numelem, 3);
    EXPECT_EQ(view.p->dimension, 3);
    EXPECT_EQ(view.ElemNodeIds(1), (std::vector<int>{201, 202, 203, 204}));
    int shape, maxi, maxj, maxk;
    view.Topology(2, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, 7);
    EXPECT_EQ(maxi, 3);
    std::vector<int> want(20);
    for (int k = 0; k < 20; k++)
        want[(size_t)k] = 202 + k;
    EXPECT_EQ(view.ElemNodeIds(2), want);
    EXPECT_EQ(view.ElemAssoc(10, 2), 42);
    EXPECT_EQ(view.ElemAssoc(2, 2), 7);
    EXPECT_EQ(view.ElemAssoc(8, 2), 8);
    // 3-D: triangles are shells
    EXPECT_EQ(view.ElemAssoc(0, 3), 2);
    int spc = 0, two = 2;
    vis_ConnectNodeAssoc(view.p->own, 7, 1, &two, &spc);
    EXPECT_EQ(spc, 7); // bits of flags 1 1 1
    double x[1][3];
    // Node 21 was given x = 0.5 * 21 = 10.5 and z = 0.25 * (21 % 5) = 0.25. Being the last node,
    // it would also show a coordinate block that had slipped.
    int n21 = 21;
    vis_ConnectCoordsdv(view.p->own, 1, &n21, x);
    EXPECT_DOUBLE_EQ(x[0][0], 10.5);
    EXPECT_DOUBLE_EQ(x[0][2], 0.25);

    void* set = nullptr;
    vsy_HashTableLookup(view.p->nodesets, 4, &set);
    ASSERT_NE(set, nullptr);
    int count = 0, first = 0;
    vis_IdTranInq((vis_IdTran*)set, &count);
    vis_IdTranGetId((vis_IdTran*)set, 1, &first);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, 3);
    char name[96];
    vis_IdTranGetName((vis_IdTran*)set, name);
    EXPECT_STREQ(name, "corner");

    void* rl = nullptr;
    vsy_HashTableLookup(view.p->lcase, 3, &rl);
    ASSERT_NE(rl, nullptr);
    double f[3] = {0, 0, 0};
    vis_LCaseConcdv((vis_LCase*)rl, 6, 1, f);
    EXPECT_DOUBLE_EQ(f[1], 7.5);

    // the integer parameters of the model
    const int idst = view.Dataset("PARAMETER.INT.T");
    ASSERT_GE(idst, 0);
    int words[200] = {0};
    // The dataset is read into a buffer of 200 integers. Word 0 is the node count, word 1 the
    // element count, and word 13 repeats the file type 20 passed to the open call.
    vdm_PatLibReadDataset(view.p, idst, words);
    EXPECT_EQ(words[0], 21);
    EXPECT_EQ(words[1], 3);
    EXPECT_EQ(words[2], 3);
    EXPECT_EQ(words[13], 20);
    EXPECT_EQ(view.p->frame.intanswer, 3);

    // The model refers to these objects without owning them, so the test ends each one itself. The
    // object fetched into gf came from the model and is not ended here.
    vis_ModelEnd(m);
    vis_IdTranEnd(ns);
    vsy_HashTableEnd(nsets);
    vis_LCaseEnd(lc);
    vsy_HashTableEnd(lcases);
    vis_ConnectEnd(c);
}

// One file holds packets the reader must keep, reduce or skip. All nodes lie on the x axis, which
// makes the model 2-D. A packet skipped by the wrong number of cards would garble those after it,
// so the later temperature, property and material checks also prove that the reader stayed in
// step.
TEST(KitPatLib, PacketForms)
{
    corvex_test::TempFolder tmp("patlib");
    std::string text = Start();
    for (int i = 1; i <= 9; i++)
        text += Node(i, i, 0.0, 0.0);
    // NODES 8 with the last id 0: seven nodes, no quadratic pattern
    text += Element(1, 4, {1, 2, 3, 4, 5, 6, 7, 0});
    // a bar in a 2-D model is a shell edge
    text += Element(2, 2, {1, 2});
    // IV outside 1 to 8 is skipped, and so is a NODES the cards cannot hold
    text += Element(3, 11, {1, 2, 3});
    // Forty ids would need four id cards, but KC is (4 + 9) / 10 + 1 = 2, which leaves room for
    // one. The element is dropped, so only elements 1 and 2 are counted.
    text += Element(4, 4, {1, 2, 3, 4}, 40);
    // temperature and heat packets with N1 0 hold nothing and keep the sync
    text += Header(10, 1, 1, 1, 0) + "garbage card\n";
    // These packets use IV 1, the load case number. The later lookup of case 1 must find nothing,
    // which shows that a packet without values does not even create an empty case.
    text += Header(15, 1, 1, 1, 0) + "garbage card\n";
    text += Header(16, 1, 1, 2, 0) + "garbage\ncards\n";
    text += Header(17, 1, 1, 1, 0) + "garbage\n";
    // ID 2 is the node and IV 5 the load case; the one value, 300, is looked up below in case 5 at
    // node 2.
    text += Header(10, 2, 5, 1, 1) + " 3.000000000E+02\n";
    // an element property of a shell kind and an isotropic material
    text += Header(4, 7, 3, 1, 3) + "ignored\n";
    // KC 7 covers the value card, four filler cards and two more value cards. The checks expect
    // the modulus from the first value of card 1, the expansion from the second value of card 6
    // and Poisson's ratio from its fifth, so dropping a filler card would shift the last two.
    text += Header(3, 9, 1, 7) + " 2.100000000E+05 7.850000000E-09\n" + "c\nc\nc\nc\n" +
            " 0.000000000E+00 1.200000000E-05 0.000000000E+00 0.000000000E+00 3.000000000E-01\n" +
            " 0.000000000E+00 0.000000000E+00 0.000000000E+00 0.000000000E+00 0.000000000E+00\n";
    // The end packet states KC 1 but no card follows. The open must still succeed, so the reader
    // has to stop at type 99 without asking for that card.
    text += Header(99, 0, 0, 1);
    Lib lib;
    ASSERT_EQ(lib.Open(tmp, text), 0);
    EXPECT_EQ(lib.p->frame.numelem, 2);
    EXPECT_EQ(lib.p->dimension, 2);
    int shape, maxi, maxj, maxk;
    lib.Topology(1, &shape, &maxi, &maxj, &maxk);
    // With one of the eight ids 0, the element falls back to its corners: shape 3 stays, maxi
    // becomes 0 and ids 5 to 7 are left out of the connectivity.
    EXPECT_EQ(shape, 3);
    EXPECT_EQ(maxi, 0);
    EXPECT_EQ(lib.ElemNodeIds(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(lib.ElemAssoc(0, 1), 1);
    EXPECT_EQ(lib.ElemAssoc(0, 2), 2);
    void* lc = nullptr;
    vsy_HashTableLookup(lib.p->lcase, 5, &lc);
    ASSERT_NE(lc, nullptr);
    double t = 0.0;
    vis_LCaseConcdv((vis_LCase*)lc, 2, 4, &t);
    EXPECT_DOUBLE_EQ(t, 300.0);
    void* none = nullptr;
    vsy_HashTableLookup(lib.p->lcase, 1, &none);
    EXPECT_EQ(none, nullptr);
    void* ep = nullptr;
    vsy_HashTableLookup(lib.p->eprop, 7, &ep);
    ASSERT_NE(ep, nullptr);
    int iv = 0;
    vis_EPropValueInteger((vis_EProp*)ep, 0, &iv);
    EXPECT_EQ(iv, 3);
    void* mp = nullptr;
    vsy_HashTableLookup(lib.p->mprop, 9, &mp);
    ASSERT_NE(mp, nullptr);
    double e = 0, alpha = 0, nu = 0;
    vis_MPropValueDouble((vis_MProp*)mp, 6, &e);
    vis_MPropValueDouble((vis_MProp*)mp, 1, &alpha);
    vis_MPropValueDouble((vis_MProp*)mp, 2, &nu);
    EXPECT_DOUBLE_EQ(e, 2.1e5);
    EXPECT_DOUBLE_EQ(alpha, 1.2e-5);
    EXPECT_DOUBLE_EQ(nu, 0.3);
    EXPECT_GE(lib.Dataset("MATL."), 0);
    EXPECT_GE(lib.Dataset("PROP."), 0);
}

// Same card as Header, but it sets N3 and leaves N2 at 0. In the heat packets of the next test, N3
// tells the kinds of load apart: 0 for nodes, 2 for an edge and 3 for the element's volume.
std::string Header3(int it, int id, int iv, int kc, int n1, int n3)
{
    char buf[96];
    snprintf(buf, sizeof buf, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", it, id, iv, kc, n1, 0, n3, 0, 0);
    return buf;
}

/* a distributed load of case lc as its element's node values (layout 1) */
std::vector<double> DistAtNodes(Lib& lib, int lc, int enttype, int e, int no, int type, int n)
{
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->lcase, lc, &v);
    if (!v)
        return {};
    std::vector<double> out((size_t)n, -99.0);
    vis_LCaseDistdv((vis_LCase*)v, enttype, e, no, type, 1, out.data());
    return out;
}

// Each load goes into its own case, so results cannot mix. The distributed load card is read digit
// by digit: 110 001000 00001111 has six digits for the component and then eight for the corners,
// here component 3 on corners 5 to 8. The leading digit is 1 for the faces and 0 for the edge.
TEST(KitPatLib, DistributedAndHeatLoadPackets)
{
    corvex_test::TempFolder tmp("patlibloads");
    std::string text = Start();
    const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; i++)
        text += Node(i + 1, xyz[i][0], xyz[i][1], xyz[i][2]);
    // The solid fills the unit cube and the shell lies on its bottom corners 1 to 4. Node ids
    // equal indices, so expected values can be read straight off the corner numbers.
    text += Element(1, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    text += Element(2, 4, {1, 2, 3, 4});
    // a constant pressure through component 3 on the corners 5-8: face 2, negated
    text += Header(6, 1, 3, 2) + "110001000000011110\n 2.500000000E+02\n";
    // pressures by node through component 1 on corners 1, 4, 5, 8: face 5
    text += Header(6, 1, 4, 2) + "101100000100110010\n" +
            " 1.000000000E+00 4.000000000E+00 5.000000000E+00 8.000000000E+00\n";
    // a constant edge load on the shell's edge 2-3 through component 1
    text += Header(6, 2, 5, 2) + "010100000011000000\n 7.000000000E+00\n";
    // flags of no face store nothing
    text += Header(6, 1, 9, 2) + "110001000110000000\n 1.000000000E+00\n";
    // heat at nodes 1 and 2, generation in the element, convection on face 2
    text += Header3(16, 1, 6, 2, 1, 0) + "1 11000000\n 1.000000000E+01 2.000000000E+01\n";
    text += Header3(16, 1, 7, 2, 1, 3) + "0 11111111\n 5.000000000E+00\n";
    text += Header3(17, 1, 8, 2, 1, 0) + "0 00001111\n 3.000000000E+00\n";
    // a heat flux on the shell's edge 1-2, by node
    text += Header3(16, 2, 10, 2, 1, 2) + "1 11000000\n 1.000000000E+00 2.000000000E+00\n";
    text += Header(99, 0, 0, 1);
    Lib lib;
    ASSERT_EQ(lib.Open(tmp, text), 0);
    ASSERT_EQ(lib.p->frame.numelem, 2);
    EXPECT_EQ(lib.p->analysis, 2);

    // Pressure is positive when it pushes into the element. Face 2 is at z = 1 and the load acts
    // along +z, outwards, so 250 becomes -250. Face 5 is at x = 0, where +x points inwards, so 1,
    // 4, 5 and 8 keep their sign. Edge 2-3 is at x = 1, so 7 turns into -7.
    const double c = -250.0;
    EXPECT_EQ(DistAtNodes(lib, 3, 3, 1, 2, 2, 8),
              (std::vector<double>{0, 0, 0, 0, c, c, c, c}));
    EXPECT_EQ(DistAtNodes(lib, 4, 3, 1, 5, 2, 8),
              (std::vector<double>{1, 0, 0, 4, 5, 0, 0, 8}));
    const std::vector<double> edge = DistAtNodes(lib, 5, 2, 2, 2, 2, 4);
    ASSERT_EQ(edge.size(), 4u);
    EXPECT_EQ(edge[1], -7.0);
    EXPECT_EQ(edge[2], -7.0);
    void* none = nullptr;
    vsy_HashTableLookup(lib.p->lcase, 9, &none);
    // The reader may either leave case 9 out or create it empty. Both pass, as long as it holds no
    // distributed load on a face.
    if (none)
    {
        int num = 0, nvalues = 0;
        vis_LCaseDistNum((vis_LCase*)none, 3, 2, &num, &nvalues);
        EXPECT_EQ(num, 0);
    }

    void* heat = nullptr;
    vsy_HashTableLookup(lib.p->lcase, 6, &heat);
    ASSERT_NE(heat, nullptr);
    double q[2] = {0, 0};
    // The heat values go to the nodes flagged by the first two corner digits, in order: 10 to node
    // 1 and 20 to node 2.
    vis_LCaseConcdv((vis_LCase*)heat, 1, 3, &q[0]);
    vis_LCaseConcdv((vis_LCase*)heat, 2, 3, &q[1]);
    EXPECT_EQ(q[0], 10.0);
    EXPECT_EQ(q[1], 20.0);
    void* gen = nullptr;
    vsy_HashTableLookup(lib.p->lcase, 7, &gen);
    ASSERT_NE(gen, nullptr);
    std::vector<double> g(8, -1.0);
    vis_LCaseElemdv((vis_LCase*)gen, 1, 2, g.data());
    EXPECT_EQ(g, std::vector<double>(8, 5.0));
    // Convection has two values per node, and the 3 from the file is the second of each pair.
    // Corners 1 to 4 are off the face and give eight zeros; corners 5 to 8 give 0, 3 four times.
    EXPECT_EQ(DistAtNodes(lib, 8, 3, 1, 2, 6, 16),
              (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 3, 0, 3}));
    const std::vector<double> flux = DistAtNodes(lib, 10, 2, 2, 1, 5, 4);
    ASSERT_EQ(flux.size(), 4u);
    EXPECT_EQ(flux[0], 1.0);
    EXPECT_EQ(flux[1], 2.0);
}

// Each damaged text must end in the listed error code and the exact text of the last report.
// Errors found while reading packets are format errors; an unusable mesh found afterwards is an
// operation error.
TEST(KitPatLib, DamagedFiles)
{
    corvex_test::TempFolder tmp("patlib");
    struct Case
    {
        const char* what;
        std::string text;
        int code;
        // Compared in full. In the undefined node case 77 is the second entry of {1, 77} and is
        // reported as index= 1, so that index counts from 0.
        const char* message;
    } cases[] = {
        {"no title first", "$ comment\n" + Start() + Node(1, 0, 0, 0) + Header(99, 0, 0, 1),
         SYS_ERROR_FORMAT, "Initial file check"},
        {"KC past the end", Start() + Header(1, 1, 0, 2000000000), SYS_ERROR_FORMAT, "Skip"},
        {"component member 0",
         Start() + Node(1, 0, 0, 0) + Header(21, 1, 2, 2) + "set\n       5       0\n",
         SYS_ERROR_FORMAT, "Skip"},
        {"no elements", Start() + Node(1, 0, 0, 0) + Header(99, 0, 0, 1), SYS_ERROR_OPERATION,
         "No nodes or elements defined"},
        {"undefined node", Start() + Node(1, 0, 0, 0) + Element(9, 2, {1, 77}) + Header(99, 0, 0, 1),
         SYS_ERROR_OPERATION, "Undefined element connection, element= 9, index= 1, node= 77"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // The capture is declared before the reader and so outlives it. The new one in each round
        // keeps a report of an earlier case from satisfying this one.
        ReportCapture rc;
        Lib lib;
        EXPECT_EQ(lib.Open(tmp, k.text), k.code);
        ASSERT_FALSE(rc.reports().empty());
        EXPECT_EQ(rc.reports().back().text, k.message);
    }
    ReportCapture rc;
    Lib lib;
    vdm_PatLibOpen(lib.p, 0, tmp.Path("missing.out").c_str(), 20);
    EXPECT_EQ(vdm_PatLibError(lib.p), SYS_ERROR_FILE);
    EXPECT_EQ(rc.reports().back().text, "filename= " + tmp.Path("missing.out"));
}

TEST(KitPatLib, WritesThroughTheWriterWhenOpenedForWriting)
{
    corvex_test::TempFolder tmp("patlib");
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 3, 1);
    for (int i = 1; i <= 3; i++)
    {
        double x[3] = {1.0 * i, 0, 0};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 0, i, 1);
    }
    const int tri[3] = {1, 2, 3};
    vis_ConnectSetTopology(c, 1, 2, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, tri);
    vis_ConnectSetElemAssoc(c, 0, 1, 1);
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2080, c);
    const std::string path = tmp.Path("written.out");
    {
        // The inner block matters: w's destructor closes the written file there, before r opens
        // the same path for reading.
        Lib w;
        // The status has to be set before the open call, since that is where the reader takes the
        // writing path; with the default, the call would look for an existing file.
        w.p->frame.status = 2;
        vdm_PatLibOpen(w.p, 0, path.c_str(), 20);
        ASSERT_EQ(vdm_PatLibError(w.p), 0);
        vdm_PatLibWriteModel(w.p, m, 0);
        EXPECT_EQ(vdm_PatLibError(w.p), 0);
    }
    Lib r;
    vdm_PatLibOpen(r.p, 0, path.c_str(), 20);
    EXPECT_EQ(vdm_PatLibError(r.p), 0);
    EXPECT_EQ(r.Nodes(), 3);
    vis_ModelEnd(m);
    vis_ConnectEnd(c);
}
} // namespace test_vdm_patlib

namespace test_vdm_patlib
{
// Result files on the mesh of a neutral file: the reader is handed the
// mesh, as an appended file is.
struct ResultLib
{
    // Ends like Lib, closing before ending. The tests end the mesh they handed over before this
    // destructor runs, so closing and ending the reader must not depend on that mesh.
    vdm_PatLib* p = vdm_PatLibBegin();
    ~ResultLib()
    {
        if (p->frame.open)
            vdm_PatLibClose(p);
        vdm_PatLibEnd(p);
    }
};

// Makes a mesh of n nodes without elements, with ids 101 to 100 + n, so that a file id used as an
// index falls outside the mesh. The caller must end it.
vis_Connect* NumberedNodes(int n)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, n, 0);
    for (int i = 1; i <= n; i++)
    {
        double x[3] = {1.0 * i, 0, 0};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
    }
    return c;
}

TEST(KitPatLibResults, NodalFileReadBack)
{
    corvex_test::TempFolder tmp("patlib");
    const std::string path = tmp.Path("disp.nod");
    // written by hand: 7 values per node take a card of five and one of two
    std::string text = "displacements\n";
    char buf[160];
    // The fields are node count, highest id, largest value, the node that has it, and the number
    // of columns. The count says 3 though only two records follow, and the read must still finish
    // without an error.
    snprintf(buf, sizeof buf, "%9d%9d%15.8E%9d%9d\n", 3, 103, 4.0, 103, 7);
    text += buf;
    text += "sub one\nsub two\n";
    // The records run from high id to low, so a reader that stored them in file order instead of
    // by mesh index would fail. Column k of a node holds id + 0.1 * k, which makes each value name
    // its origin: 103.6 is column 6 of node 103.
    for (int id : {103, 101})
    {
        snprintf(buf, sizeof buf, "%8d", id);
        text += buf;
        for (int k = 1; k <= 7; k++)
        {
            snprintf(buf, sizeof buf, "%13.6E", id + 0.1 * k);
            text += buf;
            if (k == 5 || k == 7)
                text += "\n";
        }
    }
    std::ofstream(path) << text;
    vis_Connect* c = NumberedNodes(4);
    ResultLib r;
    const int cols[3] = {4, 5, 6};
    // Picks columns 4 to 6, counted from 1, out of the seven. The columns and the mesh are both
    // set before the open call, which already sizes the dataset: 4 mesh nodes times 3 columns give
    // the record length 12.
    vdm_PatLibSetResultCols(r.p, 3, cols);
    vdm_LibFrame_SetConnect(r.p, c);
    vdm_PatLibOpen(r.p, 0, path.c_str(), 4);
    ASSERT_EQ(vdm_PatLibError(r.p), 0);
    ASSERT_EQ(r.p->frame.numdataset, 1);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_LibraryInqDataset(r.p->frame.library, 0, name, &lrec, &nrow, &ncol, &type);
    EXPECT_EQ(lrec, 12);
    std::vector<float> v((size_t)lrec, 0.0f);
    vdm_PatLibReadDataset(r.p, 0, v.data());
    EXPECT_EQ(vdm_PatLibError(r.p), 0);
    EXPECT_FLOAT_EQ(v[0], 101.4f);
    EXPECT_FLOAT_EQ(v[2], 101.6f);
    EXPECT_FLOAT_EQ(v[6], 103.4f);
    EXPECT_FLOAT_EQ(v[8], 103.6f);
    // node 102 is not in the file: all bits set
    uint32_t bits = 0;
    // The bits are copied out because a float with all bits set is not a number and compares
    // unequal even to itself. Node 102 has index 2, so its values start at (2 - 1) * 3 = 3.
    memcpy(&bits, &v[3], 4);
    EXPECT_EQ(bits, 0xffffffffu);
    vis_ConnectEnd(c);
}

// What our writer writes, our reader reads: a displacement state of four
// nodes with its maximum at the last one.
TEST(KitPatLibResults, WriterAndReaderAgree)
{
    corvex_test::TempFolder tmp("patlib");
    const std::string path = tmp.Path("state.nod");
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, 4, SYS_NODE, 0, SYS_VECTOR);
    for (int n = 1; n <= 4; n++)
    {
        const double d[3] = {0.5 * n, -1.0 * n, 0.25};
        vis_StateSetDatadv(s, n, d);
    }
    vis_RProp* rp = vis_RPropBegin();
    vis_RPropDef(rp, SYS_NODE, 0);
    vis_RPropSetType(rp, 1);
    vis_PatLwt* w = vis_PatLwtBegin();
    vis_PatLwtWriteState(w, s, rp, path.c_str());
    ASSERT_EQ(vis_PatLwtError(w), 0);
    vis_PatLwtEnd(w);
    vis_StateEnd(s);
    vis_RPropEnd(rp);

    vis_Connect* c = NumberedNodes(4);
    for (int i = 1; i <= 4; i++)
        vis_ConnectSetNodeAssoc(c, 10, i, i); // the writer numbered them by index
    ResultLib r;
    vdm_LibFrame_SetConnect(r.p, c);
    ReportCapture rc;
    vdm_PatLibOpen(r.p, 0, path.c_str(), 4);
    ASSERT_EQ(vdm_PatLibError(r.p), 0) << (rc.reports().empty() ? "" : rc.reports()[0].name + ": " + rc.reports()[0].text);
    // No columns are chosen here, and the three components of the vector state come back for each
    // node. Node 4 starts at (4 - 1) * 3 = 9 with 0.5 * 4 = 2, -4 and 0.25.
    std::vector<float> v(12, 0.0f);
    vdm_PatLibReadDataset(r.p, 0, v.data());
    EXPECT_EQ(vdm_PatLibError(r.p), 0);
    EXPECT_FLOAT_EQ(v[9], 2.0f);
    EXPECT_FLOAT_EQ(v[10], -4.0f);
    EXPECT_FLOAT_EQ(v[11], 0.25f);
    vis_ConnectEnd(c);
}

TEST(KitPatLibResults, RefusedFiles)
{
    corvex_test::TempFolder tmp("patlib");
    struct Case
    {
        const char* what;
        std::string text;
        int code;
        const char* message;
        // False leaves out the mesh, which alone must make the open fail: a nodal file carries ids
        // and values but no model to place them on.
        bool connect;
    } cases[] = {
        {"no mesh", "t\n        1        1 1.00000000E+00        1        1\na\nb\n",
         SYS_ERROR_FORMAT, "Nodal not appended", false},
        {"width 0", "t\n        1        1 1.00000000E+00        1        0\na\nb\n",
         SYS_ERROR_FORMAT, "Initial file check", true},
        {"no header", "t\n", SYS_ERROR_FORMAT, "Initial file check", true},
        {"more nodes than the mesh", "t\n      900        1 1.00000000E+00        1        1\na\nb\n",
         SYS_ERROR_OPERATION, "Incompatible model", true},
    };
    // One mesh serves the readers of all cases in turn, so a reader must not free it. Its four
    // nodes are also what the header count of 900 is too large for.
    vis_Connect* c = NumberedNodes(4);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        const std::string path = tmp.Path("bad.nod");
        std::ofstream(path) << k.text;
        ReportCapture rc;
        ResultLib r;
        if (k.connect)
            vdm_LibFrame_SetConnect(r.p, c);
        vdm_PatLibOpen(r.p, 0, path.c_str(), 4);
        EXPECT_EQ(vdm_PatLibError(r.p), k.code);
        ASSERT_FALSE(rc.reports().empty());
        EXPECT_EQ(rc.reports().back().text, k.message);
    }
    // a record of a node the mesh does not have stops the read
    const std::string path = tmp.Path("unknown.nod");
    std::ofstream(path) << "t\n        2      101 1.00000000E+00      101        1\na\nb\n"
                           "     101 1.000000E+00\n     777 2.000000E+00\n";
    ReportCapture rc;
    ResultLib r;
    vdm_LibFrame_SetConnect(r.p, c);
    vdm_PatLibOpen(r.p, 0, path.c_str(), 4);
    // The open succeeds because the header fits the mesh; the ids of the records are checked only
    // when the dataset is read. The value of node 101, read before the error, stays in the buffer.
    ASSERT_EQ(vdm_PatLibError(r.p), 0);
    std::vector<float> v(4, 0.0f);
    vdm_PatLibReadDataset(r.p, 0, v.data());
    EXPECT_EQ(vdm_PatLibError(r.p), SYS_ERROR_VALUE);
    EXPECT_EQ(rc.reports().back().text, "Undefined node= 777");
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    vis_ConnectEnd(c);
}
} // namespace test_vdm_patlib

namespace test_vdm_patlib
{
// A result file appended to the neutral file it belongs to: its dataset
// follows the model's and reads through the chain.
TEST(KitPatLibResults, AppendedToTheNeutralFile)
{
    corvex_test::TempFolder tmp("patlib");
    std::string text = Start();
    for (int i = 1; i <= 3; i++)
        text += Node(10 * i, i, 0.0, 0.0);
    text += Element(1, 3, {10, 20, 30});
    text += Header(99, 0, 0, 1);
    Lib lib;
    ASSERT_EQ(lib.Open(tmp, text), 0);
    // The number of model datasets is also the index of the first appended one, since indices
    // start at 0. It must be taken before the append raises the count.
    const int own = lib.p->frame.numdataset;
    const std::string path = tmp.Path("temp.nod");
    std::ofstream(path) << "temperatures\n        3       30 0.00000000E+00       30        1\na\nb\n"
                           "      30 3.000000E+01\n      10 1.000000E+01\n";
    vdm_PatLibAppend(lib.p, path.c_str(), 4);
    ASSERT_EQ(vdm_PatLibError(lib.p), 0);
    ASSERT_EQ(lib.p->frame.numdataset, own + 1);
    std::vector<float> v(8, 0.0f);
    vdm_PatLibReadDataset(lib.p, own, v.data());
    EXPECT_EQ(vdm_PatLibError(lib.p), 0);
    // The records come as 30, then 10, but the values stand by mesh index: node 10 is first and
    // node 30 third. Node 20 has no record, and its entry is not checked.
    EXPECT_FLOAT_EQ(v[0], 10.0f);
    EXPECT_FLOAT_EQ(v[2], 30.0f);
}
} // namespace test_vdm_patlib
