// The FEMAP neutral reader on files a small builder writes here: the node
// slots of each topology, rigid and slide-line elements, systems, groups,
// constraint sets wherever they lie, titles and the refusals of bad files.
#include "vdm_femaplib.h"
#include "dataset_bounds.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_rcase.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_femap
{
// One entry per report as "name|code|message", in the order reported. The Reader constructor
// clears it, so a test can count the reports of its own reader.
std::vector<std::string> g_errors;

// A null name or message becomes an empty text, because a std::string must not be built from a
// null pointer.
void captureError(const char* name, int code, const char* message)
{
    g_errors.push_back(std::string(name ? name : "") + "|" + std::to_string(code) + "|" +
                       (message ? message : ""));
}

/* writes neutral blocks: a "   -1" line opens and closes each */
struct Neutral
{
    // The whole file as text. The tests on cut files shorten it directly after the blocks are
    // built.
    std::string s;
    // Set by header() and read by elemRecord() to place the list counts, so header() has to come
    // before elems(). A file built without a header uses the 8.3 layout.
    double version = 8.3;
    void open(int id) { s += "   -1\n" + std::to_string(id) + "\n"; }
    void close() { s += "   -1\n"; }
    void line(const std::string& l) { s += l + "\n"; }
    // Writes block 100 with the title and the version. The version is printed with %g, so 8.3
    // gives "8.3," and 11.2 gives "11.2,".
    void header(const std::string& title, double v = 8.3)
    {
        version = v;
        open(100);
        line(title);
        char t[64];
        snprintf(t, sizeof t, "%g,", v);
        line(t);
        close();
    }
    /* node lines of one block: id, definition system, output system,
       then x, y, z in fields 11 to 13 and the type in 14 */
    struct N
    {
        int id, def, out;
        double x, y, z;
        int type;
    };
    // Every call writes a block of its own, so two calls give a file with two node blocks. A call
    // writes its nodes in the order given, which the tests use to make ids differ from indices.
    void nodes(const std::vector<N>& ns)
    {
        open(403);
        for (const N& n : ns)
        {
            char t[256];
            // After id and the two systems come 46 and seven zeros, which put x at field 11
            // counted from 0. Seventeen digits let a double come back with the same bits, so tests
            // may compare coordinates exactly.
            snprintf(t, sizeof t, "%d,%d,%d,46,0,0,0,0,0,0,0,%.17g,%.17g,%.17g,%d", n.id, n.def,
                     n.out, n.x, n.y, n.z, n.type);
            line(t);
        }
        close();
    }
    // One element record: the first four numbers go to its first line, the slots to two lines of
    // ten, and the lists after the count line.
    struct E
    {
        int id, pid, type, topo;
        std::vector<int> slots; /* up to 20 node ids by slot */
        std::vector<std::vector<int>> lists; /* up to four id lists */
        int flag = 0; /* field 0 of the list-count line (from 11.2) */
    };
    // Writes seven fixed lines (the ids, two slot lines, three zero lines, the counts) and then
    // the lists. The line numbers expected in the cut file test rest on these seven lines.
    void elemRecord(const E& e)
    {
        line(std::to_string(e.id) + ",124,"+ std::to_string(e.pid) + "," + std::to_string(e.type) +
             "," + std::to_string(e.topo) + ",1,0,0,0,0,0,0,0,0,0,0,0,0");
        std::string a, b;
        for (int k = 0; k < 20; k++)
        {
            // Slots not given are written as 0, which names no node. With slots {5, 7} the first
            // line is 5, 7 and eight zeros and the second is ten zeros.
            int v = k < (int)e.slots.size() ? e.slots[(size_t)k] : 0;
            (k < 10 ? a : b) += std::to_string(v) + (k % 10 == 9 ? "" : ",");
        }
        line(a);
        line(b);
        line("0.,0.,0.,");
        line("0.,0.,0.,");
        line("0.,0.,0.,");
        // Sizes of the first four lists; a list not given counts 0, and lists beyond the fourth
        // are neither counted nor written.
        int c[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < e.lists.size() && k < 4; k++)
            c[k] = (int)e.lists[k].size();
        std::string cl;
        int f[17] = {0};
        // The counts move with the version. Below 11.2 they are fields 12 to 15; from 11.2 they
        // are fields 13 to 16 when the flag is 0, or fields 6 to 9 when field 0 holds a flag. Two
        // lists of 2 and 1 ids with flag 1 give 1 in field 0, 2 in field 6 and 1 in field 7.
        if (version < 11.2)
            for (int k = 0; k < 4; k++)
                f[12 + k] = c[k];
        else if (e.flag == 0)
            for (int k = 0; k < 4; k++)
                f[13 + k] = c[k];
        else
        {
            f[0] = e.flag;
            for (int k = 0; k < 4; k++)
                f[6 + k] = c[k];
        }
        for (int k = 0; k < 17; k++)
            cl += std::to_string(f[k]) + (k < 16 ? "," : "");
        line(cl);
        for (size_t k = 0; k < e.lists.size() && k < 4; k++)
        {
            // An empty list writes no lines at all, not even the -1 line that ends the others;
            // only its count of 0 stands for it.
            if (e.lists[k].empty())
                continue;
            for (int id : e.lists[k])
                line(std::to_string(id) + ",0,0.,0,0,0,0,0,0,");
            // The end line has as many fields as an id line, with -1 in place of the id.
            line("-1,0,0.,0,0,0,0,0,0,");
        }
    }
    void elems(const std::vector<E>& es)
    {
        open(404);
        for (const E& e : es)
            elemRecord(e);
        close();
    }
    /* one constraint set with its six-freedom entries */
    void constraints(int sid, const std::vector<std::pair<int, std::string>>& entries)
    {
        // Each call writes one block holding one set. An entry takes two lines, the node id with
        // its six freedom flags and then a "0," line, so a set with two entries has four entry
        // lines.
        open(506);
        line(std::to_string(sid) + ",");
        line("a title");
        for (const auto& en : entries)
        {
            line(std::to_string(en.first) + ",0,0," + en.second);
            line("0,");
        }
        // Ends the six-freedom entries. The five -1 lines after it end the rest of the set with
        // nothing in it.
        line("-1,");
        for (int k = 0; k < 5; k++)
            line("-1,");
        close();
    }
    /* one output set of version 8 layout */
    void outputSet(int id, const std::string& title, int analysis, double value)
    {
        // The block is always eight lines long: its opening two, five for the set and the closing
        // one. The analysis code is the second field of the third line of the set.
        open(450);
        line(std::to_string(id) + ",");
        line(title);
        line("0," + std::to_string(analysis) + ",");
        char t[64];
        // Nine significant digits are enough for a float to come back unchanged.
        snprintf(t, sizeof t, "%.9g,", value);
        line(t);
        line("0,");
        close();
    }
    // One result vector. Its comps name other vectors of the same set by their id, which is how a
    // total is tied to its components and an element vector to its corners.
    struct V
    {
        int set, id;
        std::string title;
        int enttype; /* 7 nodal, 8 elemental */
        std::vector<int> comps;
        std::vector<std::pair<int, double>> values;
        int direction = 0; /* component direction (field 1 of the line after the types) */
    };
    // Puts all the vectors in one block. Each takes seven lines, one line per value and an end
    // line, so a vector with three values is eleven lines long.
    void vectors(const std::vector<V>& vs)
    {
        open(451);
        for (const V& v : vs)
        {
            line(std::to_string(v.set) + "," + std::to_string(v.id) + ",0,");
            line(v.title);
            line("0.,0.,0.,");
            std::string a, b;
            for (int k = 0; k < 20; k++)
            {
                // Component ids not given are written as 0, so an empty comps list gives twenty
                // zeros.
                int c = k < (int)v.comps.size() ? v.comps[(size_t)k] : 0;
                (k < 10 ? a : b) += std::to_string(c) + (k % 10 == 9 ? "" : ",");
            }
            line(a);
            line(b);
            line("0,0,1," + std::to_string(v.enttype) + ",");
            line("0," + std::to_string(v.direction) + ",1,");
            for (const auto& iv : v.values)
            {
                char t[96];
                snprintf(t, sizeof t, "%d,%.9g,", iv.first, iv.second);
                line(t);
            }
            // Ends the values of this vector. A vector without values has this line right after
            // its seven fixed ones.
            line("-1,0.,");
        }
        close();
    }
    // Writes the text built so far and returns the path. Calling it again with the same name
    // replaces the file, so the tests also use it to get the path expected in a message.
    std::string write(const char* name) const
    {
        std::string path = ::testing::TempDir() + "femap_" + name;
        // Binary mode keeps "\n" as one byte on every platform. The stream is a temporary, so the
        // file is closed before the path is returned.
        std::ofstream(path, std::ios::binary) << s;
        return path;
    }
};

/* a unit cube of eight nodes, ids 1..8 */
std::vector<Neutral::N> cube()
{
    // The bits of i give the corner: bit 0 is x, bit 1 is y and bit 2 is z. Id 6 has i = 5 and
    // lies at (1, 0, 1); id 8 lies at (1, 1, 1).
    std::vector<Neutral::N> ns;
    for (int i = 0; i < 8; i++)
        ns.push_back({i + 1, 0, 0, (double)(i & 1), (double)((i >> 1) & 1), (double)(i >> 2), 0});
    return ns;
}

// Owns one FEMAP reader and holds the error handler for as long as it lives. Readers that overlap
// must end in reverse order, since each one puts back the handler it found.
struct Reader
{
    // Member initializers run before the constructor body, so the reader is made while the earlier
    // handler is still in place.
    vdm_FEMAPLib* p = vdm_FEMAPLibBegin();
    vut_ErrorHandler old = nullptr;
    Reader()
    {
        g_errors.clear();
        // The handler in place has to be fetched before the new one is set, or the destructor
        // would have nothing to put back.
        vut_getErrorHandler(&old);
        vut_setErrorHandler(captureError);
    }
    ~Reader()
    {
        // The reader ends while captureError is still set, so reports made during the end go to
        // g_errors and not to the outer handler.
        vdm_FEMAPLibEnd(p);
        vut_setErrorHandler(old);
    }
    // Writes the text, opens the file and returns the reader's error code. A code of 0 does not
    // mean silence: a file cut short can open with 0 and still leave one report.
    int open(const Neutral& n, const char* name = "model.neu")
    {
        vdm_FEMAPLibOpen(p, 0, n.write(name).c_str(), VDM_FEMAPLIB_TYPE);
        return vdm_FEMAPLibGetErr(p);
    }
    // Type 1 counts the nodes and type 4 the elements. The count starts at 0, so a call that
    // writes nothing reads as none.
    int count(int type)
    {
        int n = 0;
        vdm_FEMAPLibGetNumEntities(p, type, &n);
        return n;
    }
    /* node ids of an element, through the node id association */
    std::vector<int> elemNodeIds(int index)
    {
        int n = 0, ix[64];
        // The connection comes back as node indices from 1, at most 64 of them here. Association
        // 10 then turns the indices into the ids of the file.
        vis_ConnectElemNode(p->own, index, &n, ix);
        std::vector<int> ids((size_t)n);
        if (n)
            vis_ConnectNodeAssoc(p->own, 10, n, ix, ids.data());
        return ids;
    }
    int elemAssoc(int type, int index)
    {
        // The odd start value shows up in a failed comparison if the call writes nothing.
        int v = -99;
        vis_ConnectElemAssoc(p->own, type, 1, &index, &v);
        return v;
    }
    int nodeAssoc(int type, int index)
    {
        int v = -99;
        vis_ConnectNodeAssoc(p->own, type, 1, &index, &v);
        return v;
    }
    std::vector<int> topology(int index)
    {
        // Only the shape and the first of the three counts are returned, as {7, 3} for the
        // hexahedron of 20 nodes; the other two are dropped.
        int s = -1, i = 0, j = 0, k = 0;
        vis_ConnectTopology(p->own, index, &s, &i, &j, &k);
        return {s, i};
    }
    std::vector<double> coords(int index)
    {
        // Indices count from 1 in file order, not by node id.
        double x[1][3];
        vis_ConnectCoordsdv(p->own, 1, &index, x);
        return {x[0][0], x[0][1], x[0][2]};
    }
    // Gives the index of the dataset with this name, or -1 when there is no library or no match.
    // Index 0 is a valid answer, so callers compare with 0 or -1 and do not test for truth.
    int find(const char* name)
    {
        int idx = -1, n = 0;
        if (!p->frame.library)
            return -1;
        vdm_LibrarySearchDataset(p->frame.library, name, 1, &idx, &n);
        return n >= 1 ? idx : -1;
    }
    // Reads a whole dataset as floats. The buffer holds lrec values times mult; mult is 2 when
    // each value is a complex pair. A dataset that is not found fails the test and gives an empty
    // vector.
    std::vector<float> floats(const char* name, size_t mult = 1)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, idst, &d);
        char dn[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
        // Filled with -99 beforehand, so a place the reader skips cannot pass for the zero the
        // tests expect there.
        std::vector<float> v((size_t)lrec * mult, -99.0f);
        vdm_FEMAPLibReadDataset(p, idst, v.data());
        return v;
    }
    std::string attribute(const char* dataset, const char* att)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, find(dataset), &d);
        if (!d)
            return "<none>";
        int idx = -1, n = 0;
        vdm_DatasetSearchAttribute(d, att, 1, &idx, &n);
        if (n < 1)
            return "<none>";
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, idx, &a);
        char name[64];
        int len = 0, type = 0;
        vdm_AttributeInq(a, name, &len, &type);
        std::string text((size_t)len + 1, '\0');
        vdm_AttributeValue(a, &text[0]);
        return text.c_str();
    }
    // Looks for the part inside each captured entry, so a test may name the message alone or the
    // full "name|code|message".
    bool reported(const std::string& part)
    {
        for (const std::string& e : g_errors)
            if (e.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// Two association values hold eight characters, four in each, in memory order. "PLAT" and "E   "
// give "PLATE   "; the ninth byte stays zero and ends the text.
std::string name8(int a, int b)
{
    char t[9] = {0};
    memcpy(t, &a, 4);
    memcpy(t + 4, &b, 4);
    return t;
}
} // namespace test_vdm_femap

TEST(VdmFEMAPLib, SlotsOfEachTopologyGoToTheirKitPositions)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("slots");
    // Node ids start at 101, so an id can't be mistaken for an index or a slot number.
    std::vector<Neutral::N> ns;
    for (int i = 1; i <= 20; i++)
        ns.push_back({100 + i, 0, 0, (double)i, 0, 0, 0});
    n.nodes(ns);
    // Slot k holds id 101 + k, so the id found at a kit position tells which slot it came from:
    // 113 came from slot 12.
    std::vector<int> twenty;
    for (int i = 1; i <= 20; i++)
        twenty.push_back(100 + i);
    /* slot 3 of the tetrahedron names no node: reading it would fail */
    n.elems({{1, 7, 25, 12, twenty, {}}, {2, 7, 25, 6, {101, 102, 103, 999, 104}, {}},
             {3, 8, 17, 4, {101, 102, 103, 104}, {}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(r.count(1), 20);
    EXPECT_EQ(r.count(4), 3);
    std::vector<int> hex = r.elemNodeIds(1);
    // A wrong size has to stop the test here, since the checks below index up to 16.
    ASSERT_EQ(hex.size(), 20u);
    EXPECT_EQ(hex[16], 113); /* slot 12 is kit node 17 */
    EXPECT_EQ(hex[12], 117); /* slot 16 is kit node 13 */
    EXPECT_EQ(hex[8], 109);
    EXPECT_EQ(r.topology(1), (std::vector<int>{7, 3}));
    // The topology number written in the element record, 12 here, is kept as association 37.
    EXPECT_EQ(r.elemAssoc(37, 1), 12);
    EXPECT_EQ(r.elemAssoc(15, 1), 1);
    // Slot 4 follows slot 2 directly, so the four corners are 101 to 104 and the 999 in slot 3 is
    // never looked up.
    EXPECT_EQ(r.elemNodeIds(2), (std::vector<int>{101, 102, 103, 104}));
    EXPECT_EQ(r.topology(2), (std::vector<int>{4, 2}));
    /* a plate: shell feature, its name, flat element system -20 */
    EXPECT_EQ(r.elemAssoc(0, 3), 2);
    // The property id 8 of the record comes back as association 2, and the element id 3 as
    // association 10.
    EXPECT_EQ(r.elemAssoc(2, 3), 8);
    EXPECT_EQ(r.elemAssoc(4, 3), -20);
    EXPECT_EQ(name8(r.elemAssoc(31, 3), r.elemAssoc(32, 3)), "PLATE   ");
    EXPECT_EQ(r.elemAssoc(10, 3), 3);
    EXPECT_EQ(r.p->sectflag, 1);
}

TEST(VdmFEMAPLib, RigidAndSlideLineElementsFromTheirLists)
{
    using namespace test_vdm_femap;
    // The same three elements are read in both layouts. In 8.3 all counts lie in fields 12 to 15;
    // in 11.2 the rigid element has them in 13 to 16 and the other two, through their flag, in 6
    // to 9.
    for (double version : {8.3, 11.2})
    {
        SCOPED_TRACE(version);
        Neutral n;
        n.header("lists", version);
        std::vector<Neutral::N> ns;
        for (int i = 1; i <= 12; i++)
            ns.push_back({i, 0, 0, (double)i, 0, 0, 0});
        n.nodes(ns);
        // Two nodes come from the slots and two from the list, and they join into one point
        // element of four nodes in that order.
        Neutral::E rigid{5, 3, 29, 13, {5, 7}, {{9, 10}}};
        // A list of n nodes gives n - 1 line elements. The first list gives 1-2, 2-3 and 3-4, the
        // empty one nothing and the third 11-12, four lines in all.
        Neutral::E slide{6, 4, 33, 15, {}, {{1, 2, 3, 4}, {}, {11, 12}}};
        // Same topology as the slide line but type 34: its lists are not split into lines but
        // joined into one element with nodes 1, 2 and 3.
        Neutral::E other{7, 4, 34, 15, {}, {{1, 2}, {3}}};
        if (version >= 11.2)
            slide.flag = other.flag = 1;
        n.elems({rigid, slide, other});
        Reader r;
        ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
        /* one rigid point element, 3 + 1 slide lines, one list element */
        ASSERT_EQ(r.count(4), 6);
        EXPECT_EQ(r.elemNodeIds(1), (std::vector<int>{5, 7, 9, 10}));
        EXPECT_EQ(r.topology(1), (std::vector<int>{0, 4}));
        EXPECT_EQ(r.elemAssoc(0, 1), 10);
        EXPECT_EQ(name8(r.elemAssoc(31, 1), r.elemAssoc(32, 1)), "RIGID   ");
        EXPECT_EQ(r.elemNodeIds(2), (std::vector<int>{1, 2}));
        EXPECT_EQ(r.elemNodeIds(3), (std::vector<int>{2, 3}));
        EXPECT_EQ(r.elemNodeIds(4), (std::vector<int>{3, 4}));
        EXPECT_EQ(r.elemNodeIds(5), (std::vector<int>{11, 12}));
        // The four lines all come from one record, so they share its id 6. The user id is
        // therefore not unique among the elements of the model.
        for (int e = 2; e <= 5; e++)
        {
            EXPECT_EQ(r.topology(e), (std::vector<int>{1, 2}));
            EXPECT_EQ(r.elemAssoc(0, e), 14);
            EXPECT_EQ(r.elemAssoc(12, e), 1);
            EXPECT_EQ(r.elemAssoc(10, e), 6);
        }
        EXPECT_EQ(r.elemNodeIds(6), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(r.elemAssoc(0, 6), 11);
    }
}

TEST(VdmFEMAPLib, NodesOfLocalSystemsAreMadeGlobalAndBlocksNumberOn)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("systems");
    /* a cylindrical system at (1, 0, 0) turned 90 degrees about z */
    n.open(405);
    // System 5, with a 1 in the third field for cylindrical. Two more lines after the title give
    // the origin and then the rotation angles in degrees.
    n.line("5,0,1,");
    n.line("cyl");
    n.line("1.,0.,0.,");
    n.line("0.,0.,90.,");
    n.close();
    // Node 2 is defined in the global system but names output system 3, which this file does not
    // define; that number is only carried along.
    n.nodes({{1, 0, 0, 0, 0, 0, 0}, {2, 0, 3, 1, 1, 1, 1}});
    /* r 2 at 90 degrees, z 3: local (0, 2) turned to (-2, 0) */
    n.nodes({{3, 5, 0, 2, 90, 3, 0}});
    n.elems({{1, 1, 1, 0, {1, 2}, {}}, {2, 1, 1, 0, {2, 3}, {}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    ASSERT_EQ(r.count(1), 3);
    // Node 3 is the first of the second block and still gets index 3. Its local point is (0, 2,
    // 3), turned to (-2, 0, 3) and moved by the origin to (-1, 0, 3).
    std::vector<double> x = r.coords(3);
    // The turn goes through sines and cosines, so the result is compared within a tolerance.
    EXPECT_NEAR(x[0], -1.0, 1e-9);
    EXPECT_NEAR(x[1], 0.0, 1e-9);
    EXPECT_NEAR(x[2], 3.0, 1e-9);
    // Coordinates given in the global system come through unchanged, so an exact comparison holds.
    EXPECT_EQ(r.coords(2), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(r.nodeAssoc(10, 3), 3);
    // The definition system stays on record as association 15 even though the coordinates are now
    // global.
    EXPECT_EQ(r.nodeAssoc(15, 3), 5);
    // The type 1 of the node line reads back as 2 here. The output system 3 is association 4, and
    // one node with such a system is enough to set outsysflag.
    EXPECT_EQ(r.nodeAssoc(0, 2), 2);
    EXPECT_EQ(r.nodeAssoc(4, 2), 3);
    EXPECT_EQ(r.p->outsysflag, 1);
}

TEST(VdmFEMAPLib, ConstraintSetsBeforeTheNodesRestrainTheRightNodes)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("<NULL>");
    // The block lies before the nodes, so its ids can be matched with indices only once the nodes
    // are known. Node 99 never appears, and its entry must be dropped without an error.
    n.constraints(3, {{7, "1,1,0,0,0,1"}, {99, "1,1,1,1,1,1"}, {2, "0,0,1,0,0,0"}});
    std::vector<Neutral::N> ns = cube();
    std::swap(ns[1], ns[6]); /* ids 1, 7, 3, ..., 2: ids are not indices */
    n.nodes(ns);
    n.elems({{1, 1, 25, 8, {1, 7, 3, 4, 5, 6, 2, 8}, {}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    // The title "<NULL>" stands for no title and is read as an empty one.
    EXPECT_STREQ(r.p->title, "");
    void* v = nullptr;
    // The table is keyed by the set id of the file, 3 here, not by the order of the sets.
    vsy_HashTableLookup(r.p->rcase, 3, &v);
    ASSERT_TRUE(v);
    vis_RCase* rc = (vis_RCase*)v;
    // Gives the type of one freedom at a node index: 1 is restrained and 0 is free. The tag is the
    // freedom from 1 to 6, in the order of the flags in the entry.
    auto spc = [&](int index, int tag) {
        int type = 0, master = 0;
        double val[2] = {0, 0};
        vis_RCaseSPCdv(rc, index, tag, &type, val, &master);
        return type;
    };
    /* node 7 is index 2: freedoms 1, 2 and 6 */
    EXPECT_EQ(spc(2, 1), 1);
    EXPECT_EQ(spc(2, 2), 1);
    EXPECT_EQ(spc(2, 3), 0);
    EXPECT_EQ(spc(2, 6), 1);
    /* node 2 is index 7: freedom 3 only */
    EXPECT_EQ(spc(7, 3), 1);
    EXPECT_EQ(spc(7, 1), 0);
    // Node 1 is named by no entry and stays free.
    EXPECT_EQ(spc(1, 1), 0);
}

TEST(VdmFEMAPLib, GroupsAndGeometryAssociations)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("groups");
    n.nodes(cube());
    n.elems({{11, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}, {12, 1, 17, 4, {1, 2, 3, 4}, {}}});
    n.open(408);
    // A group starts with its id and title. The lines numbered 3 to 24 then carry nothing of use
    // here, and after them come the rules and the lists.
    n.line("4,0,0,");
    n.line("top and plate");
    for (int k = 3; k <= 24; k++)
        n.line("0,");
    n.line("1,"); /* a rule with one entry */
    n.line("5,5,1,");
    n.line("-1,");
    n.line("-1,"); /* end of rules */
    n.line("0,");  /* the unused line */
    // The line before a list gives its kind: 7 for nodes and 8 for elements. The kind 3 further
    // down must be read past without ending up in either group.
    n.line("7,");  /* nodes 5..8 and an unknown id */
    for (int id : {5, 6, 77, 8})
        n.line(std::to_string(id) + ",");
    n.line("-1,");
    n.line("8,");
    n.line("12,");
    n.line("-1,");
    n.line("3,"); /* a list of another kind */
    n.line("1,");
    n.line("-1,");
    // This second -1 ends the lists and with them the group; the -1 before it ended only the last
    // list.
    n.line("-1,");
    n.close();
    n.open(514);
    // The second field is the value to assign and the first picks the association that takes it: 2
    // ends up in 35 and 0 in 33. The lines below it are ranges of node ids: "2,4," covers 2 to 4,
    // and "8,0," names node 8 alone.
    n.line("2,40,");
    n.line("2,4,");
    n.line("8,0,");
    n.line("-1,");
    n.line("0,41,");
    n.line("1,2000000000,"); /* a huge range costs no more than the nodes */
    n.line("-1,");
    n.close();
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    void* g = nullptr;
    vsy_HashTableLookup(r.p->nodegroups, 4, &g);
    ASSERT_TRUE(g);
    int num = 0;
    vis_IdTranInq((vis_IdTran*)g, &num);
    // Four ids were listed and 77 is no node, so three remain.
    ASSERT_EQ(num, 3);
    std::vector<int> got;
    for (int i = 1; i <= num; i++)
    {
        int id = 0;
        vis_IdTranGetId((vis_IdTran*)g, i, &id);
        got.push_back(id);
    }
    EXPECT_EQ(got, (std::vector<int>{5, 6, 8}));
    g = nullptr;
    vsy_HashTableLookup(r.p->elemgroups, 4, &g);
    ASSERT_TRUE(g);
    int e = 0;
    // The group holds indices, not user ids: element 12 is the second element of the file, so 2 is
    // stored. For the nodes the two numbers agree, as the cube has ids 1 to 8.
    vis_IdTranGetId((vis_IdTran*)g, 1, &e);
    EXPECT_EQ(e, 2);
    EXPECT_GE(r.find("SET.NODE.T:4"), 0);
    EXPECT_GE(r.find("SET.ELEM.T:4"), 0);
    // Node 3 lies inside the range 2 to 4 without being named itself.
    EXPECT_EQ(r.nodeAssoc(35, 3), 40);
    EXPECT_EQ(r.nodeAssoc(35, 8), 40);
    EXPECT_EQ(r.nodeAssoc(33, 5), 41);
}

/* Dataset names carry no negative number, so a set or group with a negative
   id (a damaged file) was declared under a name read back as id 0: its
   datasets were filled with the rows of set 0, past the end of the buffer
   sized for its own. */
TEST(VdmFEMAPLib, NegativeSetAndGroupIdsAreNotDeclared)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("negative ids");
    n.nodes(cube());
    n.elems({{11, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
    // Three restrained freedoms at one node give set 0 three rows, the size checked below.
    n.constraints(0, {{1, "1,1,1,0,0,0"}});
    n.constraints(-1, {{2, "1,1,0,0,0,0"}});
    n.open(408);
    // Both groups share one block with the negative one first. Its record has to be read to its
    // end even though it is refused, or group 0 would start at the wrong line.
    for (int gid : {-2, 0})
    {
        n.line(std::to_string(gid) + ",0,0,");
        n.line("group");
        for (int k = 3; k <= 24; k++)
            n.line("0,");
        n.line("-1,"); /* no rules */
        n.line("0,");
        n.line("7,");
        // The lists differ in length, one node against five, so rows of one group taken for the
        // other would show in the count.
        for (int id : gid < 0 ? std::vector<int>{6} : std::vector<int>{1, 2, 3, 4, 5})
            n.line(std::to_string(id) + ",");
        n.line("-1,");
        n.line("-1,");
    }
    n.close();
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(r.find("REST.COMP.N:-1"), -1);
    EXPECT_EQ(r.find("REST.TAG.T:-1"), -1);
    EXPECT_EQ(r.find("SET.NODE.T:-2"), -1);
    void* v = nullptr;
    // The refused group must be absent from the table as well as from the dataset names.
    vsy_HashTableLookup(r.p->nodegroups, -2, &v);
    EXPECT_FALSE(v);
    /* set 0 and group 0 keep their rows; the group after the negative one in
       the same block is read in step */
    EXPECT_EQ(r.floats("REST.TAG.T:0").size(), 3u);
    v = nullptr;
    vsy_HashTableLookup(r.p->nodegroups, 0, &v);
    ASSERT_TRUE(v);
    int num = 0;
    vis_IdTranInq((vis_IdTran*)v, &num);
    EXPECT_EQ(num, 5);
    /* every dataset declared reads within its own size */
    EXPECT_EQ(kittest::DatasetsWrittenPastTheirSize(r.p->frame.library, r.p->frame.numdataset,
                                                   [&](int i, void* buf)
                                                   { vdm_FEMAPLibReadDataset(r.p, i, buf); }),
              std::vector<std::string>());
}

TEST(VdmFEMAPLib, LongAndNullTitles)
{
    using namespace test_vdm_femap;
    // The title is longer than the 80 characters kept, so the spaces at its end play no part in
    // the result.
    std::string longTitle(200, 'T');
    longTitle += "   ";
    Neutral n;
    n.header(longTitle, 11.3);
    n.nodes(cube());
    n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0);
    EXPECT_EQ(std::string(r.p->title), std::string(80, 'T'));
    // The version number is kept as text with five decimals.
    EXPECT_STREQ(r.p->versiontext, "11.30000");
    int idst = r.find("PARAMETER.HOL.T");
    ASSERT_GE(idst, 0);
    // Filled with 'x' beforehand, so the end of each text below has to come from a terminator the
    // reader wrote.
    std::vector<char> text(800, 'x');
    vdm_FEMAPLibReadDataset(r.p, idst, text.data());
    /* an 80-character title runs straight into the code name */
    EXPECT_EQ(std::string(text.data(), 80), std::string(80, 'T'));
    // Each text has a fixed place: the title at 0, the code name at 80 and the version at 96.
    EXPECT_STREQ(text.data() + 80, "FEMAP");
    EXPECT_STREQ(text.data() + 96, "11.30000");
    // Filled with -1 beforehand, so the 0 checked at the end is one the reader wrote.
    std::vector<int> ints(200, -1);
    vdm_FEMAPLibReadDataset(r.p, r.find("PARAMETER.INT.T"), ints.data());
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(ints[3], 6);
    EXPECT_EQ(ints[9], VDM_FEMAPLIB_TYPE);
    EXPECT_EQ(ints[0], 0);
}

TEST(VdmFEMAPLib, BadFilesFailWithTheirMessages)
{
    using namespace test_vdm_femap;
    {
        // The constraint set comes before the bad element on purpose: it is read correctly and
        // must still be gone after the failure.
        Neutral n;
        n.header("bad element");
        n.nodes(cube());
        n.constraints(1, {{1, "1,1,1,0,0,0"}});
        n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}, {0, 1, 25, 8, {1, 2}, {}},
                 {3, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
        Reader r;
        // Element id 0 ends the reading, so the valid element 3 after it is never taken in and the
        // element count stays at 1.
        EXPECT_EQ(r.open(n), SYS_ERROR_FILE);
        EXPECT_TRUE(r.reported("vdm_FEMAPLibOpen|6|Element= 0 not valid"));
        /* what was read before stays, without the constraint sets */
        EXPECT_EQ(r.count(4), 1);
        EXPECT_EQ(r.count(1), 8);
        int nrc = -1;
        vsy_HashTableCount(r.p->rcase, &nrc);
        EXPECT_EQ(nrc, 0);
    }
    {
        // Nodes alone make no model: the open fails and no dataset is declared.
        Neutral n;
        n.header("no elements");
        n.nodes(cube());
        Reader r;
        EXPECT_EQ(r.open(n), SYS_ERROR_OPERATION);
        EXPECT_TRUE(r.reported("No nodes or elements defined"));
        EXPECT_EQ(r.p->frame.numdataset, 0);
    }
    {
        // Every block here is well formed, so the unknown node 80 shows up only when the
        // connections are matched with the nodes. The message names the element by its id 4 and by
        // its index 1.
        Neutral n;
        n.nodes(cube());
        n.elems({{4, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 80}, {}}});
        Reader r;
        EXPECT_EQ(r.open(n), SYS_ERROR_OPERATION);
        EXPECT_TRUE(r.reported("Undefined element connection, element= 4, index= 1, node= 80"));
    }
    {
        Reader r;
        vdm_FEMAPLibOpen(r.p, 0, "/nonexistent/dir/model.neu", VDM_FEMAPLIB_TYPE);
        EXPECT_EQ(vdm_FEMAPLibGetErr(r.p), SYS_ERROR_FILE);
        EXPECT_TRUE(r.reported("filename= /nonexistent/dir/model.neu"));
        /* the reader is open and refuses another Open until closed */
        vdm_FEMAPLibOpen(r.p, 0, "/nonexistent/dir/model.neu", VDM_FEMAPLIB_TYPE);
        EXPECT_TRUE(r.reported("Library already open"));
        // The first Close ends the state left by the failed open, and the second has nothing left
        // to close and is reported.
        vdm_FEMAPLibClose(r.p);
        vdm_FEMAPLibClose(r.p);
        EXPECT_TRUE(r.reported("vdm_FEMAPLibClose|8|Library not open"));
        // The wrong type and the wrong domain are refused with their own messages; the file name
        // plays no part, as no such file was written.
        vdm_FEMAPLibOpen(r.p, 0, "x.neu", 22);
        EXPECT_TRUE(r.reported("type= 22"));
        vdm_FEMAPLibOpen(r.p, 1, "x.neu", VDM_FEMAPLIB_TYPE);
        EXPECT_TRUE(r.reported("Multiple domains not supported"));
    }
    {
        /* text that is no neutral file at all, and a file cut inside a record */
        Neutral n;
        // The line of plain text outside a block is passed over. The file then stops after two of
        // the record's seven lines, and the message gives 5, the number of lines read.
        n.line("hello");
        n.line("   -1");
        n.line("404");
        n.line("1,124,1,25,8");
        n.line("1,2,3");
        Reader r;
        EXPECT_EQ(r.open(n), SYS_ERROR_FORMAT);
        EXPECT_TRUE(r.reported("Block 404 not ended, the file is incomplete, line= 5"));
    }
}

// A file cut short, as a run killed while it wrote leaves it, opens with
// what it holds whole and says so once: a result vector or a constraint set
// the file ends in is left out (its lost values would read as zeros, its
// lost constraints as free), and so is a line cut before its line end
// (digits of its last field may be lost).
TEST(VdmFEMAPLib, ACutFileKeepsItsWholeRecords)
{
    using namespace test_vdm_femap;
    // The shared start of these files is 21 lines long: 5 for the header, 6 for the nodes and 10
    // for the one element. The line numbers in the messages below count on from there.
    auto model = [](Neutral& n)
    {
        n.header("cut");
        n.nodes({{10, 0, 0, 0, 0, 0, 0}, {20, 0, 0, 1, 0, 0, 0}, {30, 0, 0, 1, 1, 0, 0}});
        n.elems({{1, 1, 17, 2, {10, 20, 30}, {}}});
    };
    // The end of the message when a cut file still opens. The caller words the counts, as one
    // element or one result vector is told in the singular.
    auto tail = [](const std::string& path, const std::string& kept)
    { return ", filename= " + path + "; " + kept + " opened"; };
    {
        Neutral n;
        model(n);
        n.outputSet(1, "first", 1, 0.5);
        n.outputSet(2, "second", 1, 1.0);
        n.vectors({{1, 9, "Temperature", 7, {}, {{10, 1.5}, {20, 2.5}, {30, 3.5}}},
                   {2, 9, "Temperature", 7, {}, {{10, 11.5}, {20, 12.5}, {30, 13.5}}}});
        /* the second vector's last value line cut inside, after its 13. */
        n.s = n.s.substr(0, n.s.rfind("30,13.5") + 5);
        Reader r;
        // The open succeeds with code 0 although a report was made; only the list of errors tells
        // that the file was cut.
        ASSERT_EQ(r.open(n, "cutvector.neu"), 0) << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_EQ(r.floats("TEMP.N:1"), (std::vector<float>{1.5f, 2.5f, 3.5f}));
        EXPECT_EQ(r.find("TEMP.N:2"), -1);
        ASSERT_EQ(g_errors.size(), 1u);
        // Two output sets bring the 21 lines to 37, the block opening to 39, the first vector to
        // 50 and the second with its two whole values to 59. The line that was cut is not counted.
        EXPECT_EQ(g_errors[0],
                  "vdm_FEMAPLibOpen|12|Block 451 not ended, the file is incomplete, "
                  "line= 59" +
                      tail(n.write("cutvector.neu"), "3 nodes, 1 element and 1 result vector"));
    }
    {
        Neutral n;
        model(n);
        n.constraints(1, {{10, "1,1,1,0,0,0"}});
        n.constraints(2, {{20, "1,0,0,0,0,0"}, {30, "0,1,0,0,0,0"}});
        /* the second set's entries end before its -1 line */
        n.s = n.s.substr(0, n.s.rfind("30,0,0,"));
        Reader r;
        ASSERT_EQ(r.open(n, "cutset.neu"), 0) << (g_errors.empty() ? "" : g_errors[0]);
        int nrc = -1;
        vsy_HashTableCount(r.p->rcase, &nrc);
        // Set 1 is whole and stays; set 2 lacks its end line and is left out entirely, along with
        // the entry for node 20 that was read.
        EXPECT_EQ(nrc, 1);
        void* one = nullptr;
        vsy_HashTableLookup(r.p->rcase, 1, &one);
        EXPECT_NE(one, nullptr);
        ASSERT_EQ(g_errors.size(), 1u);
        // After the 21 lines of the model, set 1 takes 13 and set 2 six before the cut, which
        // gives 40.
        EXPECT_EQ(g_errors[0],
                  "vdm_FEMAPLibOpen|12|Block 506 not ended, the file is incomplete, "
                  "line= 40" +
                      tail(n.write("cutset.neu"), "3 nodes, 1 element and 0 result vectors"));
    }
    {
        Neutral n;
        model(n);
        n.nodes({{40, 0, 0, 12.5, 3.25, 7.75, 0}, {50, 0, 0, 2.5, 1.25, 0.75, 0}});
        /* node 50's line cut inside its y coordinate, no line end after it */
        n.s = n.s.substr(0, n.s.rfind("1.25"));
        Reader r;
        ASSERT_EQ(r.open(n, "cutnode.neu"), 0) << (g_errors.empty() ? "" : g_errors[0]);
        // Node 40 is kept although its block never ends: nodes are kept line by line, unlike the
        // entries of a constraint set.
        EXPECT_EQ(r.count(1), 4);
        EXPECT_EQ(r.coords(4), (std::vector<double>{12.5, 3.25, 7.75}));
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_EQ(g_errors[0],
                  "vdm_FEMAPLibOpen|12|Block 403 not ended, the file is incomplete, "
                  "line= 24" +
                      tail(n.write("cutnode.neu"), "4 nodes, 1 element and 0 result vectors"));
    }
    {
        /* cut before the model is whole: nothing opens, the cut is the error */
        Neutral n;
        n.header("cut");
        n.nodes(cube());
        // Takes off the last six characters, which are the "   -1" line that closes the node
        // block. All eight node lines are whole, but no element follows them.
        n.s = n.s.substr(0, n.s.size() - 6);
        Reader r;
        EXPECT_EQ(r.open(n, "cutmodel.neu"), SYS_ERROR_FORMAT);
        ASSERT_EQ(g_errors.size(), 1u);
        // Compared in full, so this message must not go on with a file name and counts as it does
        // when the file opens.
        EXPECT_EQ(g_errors[0], "vdm_FEMAPLibOpen|12|Block 403 not ended, the file is incomplete, "
                               "line= 15");
    }
}

TEST(VdmFEMAPLib, CloseAndOpenAgainGiveTheSameModel)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("again");
    n.nodes(cube());
    n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0);
    // The count of the first open is the measure for the second, so the test does not depend on
    // how many datasets the reader declares.
    int first = r.p->frame.numdataset;
    EXPECT_GT(first, 0);
    std::vector<double> x = r.coords(8);
    vdm_FEMAPLibClose(r.p);
    // Close must drop the model as well, or the second open would add its nodes to those of the
    // first.
    EXPECT_EQ(r.count(1), 0);
    ASSERT_EQ(r.open(n), 0);
    EXPECT_EQ(r.p->frame.numdataset, first);
    EXPECT_EQ(r.coords(8), x);
    EXPECT_EQ(x, (std::vector<double>{1, 1, 1}));
}

TEST(VdmFEMAPLib, TranslationAndRotationGiveOneSixComponentDisplacement)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("results");
    n.nodes({{10, 0, 0, 0, 0, 0, 0}, {20, 0, 0, 1, 0, 0, 0}, {30, 0, 0, 1, 1, 0, 0}});
    n.elems({{1, 1, 17, 2, {10, 20, 30}, {}}});
    n.outputSet(1, "Load case one", 1, 0.5);
    std::vector<Neutral::V> vs;
    // The total lists the ids of its three components. Its own value 99 at node 10 must not appear
    // in the displacement.
    vs.push_back({1, 1, "Total Translation", 7, {2, 3, 4}, {{10, 99}}});
    const char* t[3] = {"T1 Translation", "T2 Translation", "T3 Translation"};
    const char* rr[3] = {"R1 Rotation", "R2 Rotation", "R3 Rotation"};
    for (int k = 0; k < 3; k++)
    {
        // Translations get ids 2 to 4 and rotations 6 to 8, the ids named by the two totals. Node
        // 77 does not exist, so its value is dropped.
        vs.push_back({1, 2 + k, t[k], 7, {}, {{10, 1 + k}, {30, 10 + k}, {77, 5}}});
        vs.push_back({1, 6 + k, rr[k], 7, {}, {{20, 100 + k}}});
    }
    // The rotation total follows its components while the translation total comes before them;
    // neither order may matter.
    vs.push_back({1, 5, "Total Rotation", 7, {6, 7, 8}, {}});
    vs.push_back({1, 9, "Temperature", 7, {}, {{20, 37.5}}});
    vs.push_back({1, 11, "my result", 7, {}, {{30, 2}}});
    n.vectors(vs);
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<float> d = r.floats("D.N:1");
    // Three nodes with six components each, node by node. Node 10 has only translations, node 20
    // only rotations, and places without a value are 0.
    ASSERT_EQ(d.size(), 18u);
    EXPECT_EQ(d, (std::vector<float>{1, 2, 3, 0, 0, 0, 0, 0, 0, 100, 101, 102, 10, 11, 12, 0, 0, 0}));
    /* read twice: the same values, nothing added up */
    EXPECT_EQ(r.floats("D.N:1"), d);
    EXPECT_EQ(r.floats("TEMP.N:1"), (std::vector<float>{0, 37.5f, 0}));
    // A title the reader does not know goes into the dataset name without its space; the Contents
    // attribute keeps it as written.
    EXPECT_EQ(r.floats("UNKNOWN.[myresult].N:1"), (std::vector<float>{0, 0, 2}));
    EXPECT_EQ(r.attribute("UNKNOWN.[myresult].N:1", "Contents"), "my result");
    EXPECT_EQ(r.attribute("D.N:1", "Label"), "Load case one");
    EXPECT_EQ(r.attribute("D.N:1", "Title"), "results");
    EXPECT_EQ(r.find("D.N:2"), -1);
}

TEST(VdmFEMAPLib, BeamPointsAndPlateFibersFillSections)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("sections");
    n.nodes({{1, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 1, 0, 0, 0}, {3, 0, 0, 1, 1, 0, 0}, {4, 0, 0, 0, 1, 0, 0}});
    n.elems({{7, 1, 2, 0, {1, 2}, {}}, {8, 1, 17, 4, {1, 2, 3, 4}, {}}});
    n.outputSet(3, "stresses", 1, 0);
    // Each vector holds one part of the stress at a point. The axial part applies to all four
    // points of the beam end, and a bending part only to the point it names.
    n.vectors({{3, 1, "Bar EndA Axial Stress", 8, {}, {{7, 10}}},
               {3, 2, "Bar EndA Pt2 Bend Stress", 8, {}, {{7, 3}}},
               {3, 3, "Bar EndA Pt4 Bend Stress", 8, {}, {{7, 0}}},
               {3, 4, "Plate Bot X Normal Stress", 8, {}, {{8, 1}}},
               {3, 5, "Plate Top X Normal Stress", 8, {}, {{8, 2}}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<float> s = r.floats("S.E:3");
    /* the beam has 4 sections of 6, the plate 2 sections of 6 */
    ASSERT_EQ(s.size(), 36u);
    // Places 0, 6, 12 and 18 are the first component at the four beam points. Point 2 gets 10 + 3
    // = 13; point 4 has a bending part of 0 and the other two have none, so these stay at 10.
    EXPECT_EQ(s[0], 10);
    EXPECT_EQ(s[6], 13);
    EXPECT_EQ(s[12], 10);
    EXPECT_EQ(s[18], 10);
    // The plate starts after the 24 values of the beam, with the bottom fiber first and the top
    // one six places later.
    EXPECT_EQ(s[24], 1);
    EXPECT_EQ(s[30], 2);
    EXPECT_EQ(s[1], 0);
    // The attribute holds the name of another dataset with one number per element. Its low part is
    // the number of sections, 4 for the beam and 2 for the plate, and the plate's number also has
    // a 2 above the low 24 bits.
    std::string link = r.attribute("S.E:3", "Link.Section");
    ASSERT_NE(link, "<none>");
    int idst = r.find(link.c_str());
    ASSERT_GE(idst, 0);
    std::vector<int> entries(2, -1);
    vdm_FEMAPLibReadDataset(r.p, idst, entries.data());
    EXPECT_EQ(entries, (std::vector<int>{4, (2 << 24) + 2}));
}

TEST(VdmFEMAPLib, CornerVectorsFillElementNodesAndMidsidesFollow)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("corners");
    std::vector<Neutral::N> ns;
    for (int i = 1; i <= 8; i++)
        ns.push_back({i, 0, 0, (double)i, 0, 0, 0});
    n.nodes(ns);
    n.elems({{1, 1, 17, 5, {1, 2, 3, 4, 5, 6, 7, 8}, {}}, {2, 1, 25, 6, {1, 2, 3, 0, 4}, {}}});
    // An empty title is allowed for an output set.
    n.outputSet(1, "", 1, 0);
    /* corners of the quadrilateral 1..4; the tetrahedron's slot 3 is
       unused, its value 99 has no place */
    n.vectors({{1, 1, "Solid Von Mises Stress", 8, {2, 3, 4, 5, 6}, {}},
               {1, 2, "c1", 8, {}, {{1, 1}, {2, 1}}},
               {1, 3, "c2", 8, {}, {{1, 2}, {2, 2}}},
               {1, 4, "c3", 8, {}, {{1, 3}, {2, 3}}},
               {1, 5, "c4", 8, {}, {{1, 4}, {2, 99}}},
               {1, 6, "c5", 8, {}, {{2, 4}}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<float> v = r.floats("S.[VONMISES].EL:1");
    // Eight places for the quadrilateral and four for the tetrahedron, one for each node of the
    // element.
    ASSERT_EQ(v.size(), 12u);
    // A midside takes the mean of its two corners: 1 and 2 give 1.5, and the last side, between 4
    // and 1, gives 2.5. For the tetrahedron the value of slot 4 becomes its fourth node, as slot 3
    // names none.
    EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 1.5f, 2.5f, 3.5f, 2.5f, 1, 2, 3, 4}));
}

TEST(VdmFEMAPLib, ElementVectorWithItsOwnIdInALaterSlotIsAnElementResult)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("slots");
    // Two quadrilaterals that share the edge between nodes 3 and 4.
    std::vector<Neutral::N> ns;
    for (int i = 1; i <= 6; i++)
        ns.push_back({i, 0, 0, (double)(i % 2), (double)((i - 1) / 2), 0, 0});
    n.nodes(ns);
    n.elems({{1, 1, 17, 4, {1, 2, 4, 3}, {}}, {2, 1, 17, 4, {3, 4, 6, 5}, {}}});
    n.outputSet(1, "", 1, 0);
    /* the own id in slot 1 and in slot 0, component direction 2 */
    Neutral::V later{1, 3, "myres", 8, {0, 3}, {{1, 11}, {2, 22}}};
    // Vector 3 names itself in slot 1, where a corner vector would be named. It must still be read
    // as one value per element and not as values at the element nodes.
    later.direction = 2;
    Neutral::V first{1, 4, "other", 8, {4}, {{1, 5}, {2, 6}}};
    first.direction = 2;
    n.vectors({later, first});
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(r.floats("UNKNOWN.[myres].E:1"), (std::vector<float>{11, 22}));
    // The element node dataset must not be declared beside the element one.
    EXPECT_EQ(r.find("UNKNOWN.[myres].EL:1"), -1);
    EXPECT_EQ(r.floats("UNKNOWN.[other].E:1"), (std::vector<float>{5, 6}));
}

TEST(VdmFEMAPLib, ListedNodalComponentWithoutComponentIdsHoldsItsOwnValues)
{
    using namespace test_vdm_femap;
    // One case: the vectors written and the velocities expected at the two nodes.
    struct Row
    {
        const char* what;
        std::vector<Neutral::V> vectors;
        std::vector<float> first, last; /* the six components of nodes 1 and 2 */
    };
    // Without a total the place comes from the title, so "T2" goes to the second component. With
    // the total, node 1 gets 1 and 3 and node 2 only 2. In the last row the 8 and 9 of the second
    // vector must appear nowhere.
    const std::vector<Row> rows = {
        {"a lone T2 Velocity",
         {{1, 12, "T2 Velocity", 7, {}, {{1, 10}, {2, 20}}}},
         {0, 10, 0, 0, 0, 0},
         {0, 20, 0, 0, 0, 0}},
        // the total takes the component in once, whichever comes first
        {"a component before its total",
         {{1, 2, "T1 Velocity", 7, {}, {{1, 1}, {2, 2}}},
          {1, 3, "T2 Velocity", 7, {}, {{1, 3}}},
          {1, 5, "Total Velocity", 7, {2, 3, 0}, {}}},
         {1, 3, 0, 0, 0, 0},
         {2, 0, 0, 0, 0, 0}},
        // two vectors of one place: the first keeps it, nothing adds up
        {"two lone vectors of one component",
         {{1, 6, "R1 Angular Velocity", 7, {}, {{1, 7}}},
          {1, 7, "R2 Angular Velocity", 7, {}, {{1, 8}, {2, 9}}}},
         {0, 0, 0, 7, 0, 0},
         {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Neutral n;
        n.header("velocity");
        n.nodes({{1, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 1, 0, 0, 0}});
        n.elems({{1, 1, 1, 0, {1, 2}, {}}});
        n.outputSet(1, "", 1, 0);
        n.vectors(row.vectors);
        Reader r;
        ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
        std::vector<float> v = r.floats("V.N:1");
        // Two nodes with six components each. The split into halves below needs this size.
        ASSERT_EQ(v.size(), 12u);
        EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6), row.first);
        EXPECT_EQ(std::vector<float>(v.begin() + 6, v.end()), row.last);
    }
}

TEST(VdmFEMAPLib, PhaseVectorsPairWithTheirMagnitudes)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("complex");
    n.nodes(cube());
    n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
    // Analysis code 4 with the value 12.5; the datasets of this set then carry a Frequency
    // attribute.
    n.outputSet(2, "f", 4, 12.5);
    n.vectors({{2, 5, "Temperature", 7, {}, {{1, 3}, {8, 4}}},
               {2, 10000005, "Temperature", 7, {}, {{1, 30}, {8, 40}}}});
    {
        Reader r;
        ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
        // By default magnitude and phase are two datasets. The second vector has the id of the
        // first plus 10000000, and that pairs them although the titles are the same.
        std::vector<float> mag = r.floats("TEMP.N:2"), ph = r.floats("TEMP.I.N:2");
        ASSERT_EQ(mag.size(), 8u);
        ASSERT_EQ(ph.size(), 8u);
        EXPECT_EQ(mag[0], 3);
        EXPECT_EQ(mag[7], 4);
        EXPECT_EQ(ph[0], 30);
        EXPECT_EQ(ph[7], 40);
        EXPECT_EQ(r.attribute("TEMP.N:2", "Link.Complex"), "TEMP.I.N:2");
        EXPECT_NE(r.attribute("TEMP.N:2", "Frequency"), "<none>");
    }
    {
        Reader r;
        // Has to be set before the open, because the datasets are declared there. With it the pair
        // becomes one complex dataset and no separate phase dataset exists.
        vdm_LibFrame_SetConvention(r.p, 0x100000);
        ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_EQ(r.find("TEMP.I.N:2"), -1);
        // The length counts complex values, so the buffer needs twice as many floats: 16 for eight
        // nodes.
        std::vector<float> both = r.floats("TEMP.N:2", 2);
        ASSERT_EQ(both.size(), 16u);
        // Magnitude and phase alternate, so node n starts at 2(n - 1) and node 8 has places 14 and
        // 15.
        EXPECT_EQ(both[0], 3);
        EXPECT_EQ(both[1], 30);
        EXPECT_EQ(both[14], 4);
        EXPECT_EQ(both[15], 40);
        EXPECT_EQ(both[2], 0);
    }
}

TEST(VdmFEMAPLib, LongVectorTitlesAreCutAndMissingTitlesFail)
{
    using namespace test_vdm_femap;
    std::string title(200, 'q');
    {
        Neutral n;
        n.header("titles");
        n.nodes(cube());
        n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
        n.outputSet(1, std::string(250, 's'), 1, 0);
        n.vectors({{1, 1, title, 7, {}, {{2, 6}}},
                   {1, 2, "Total Translation", 7, {3}, {}},
                   {1, 3, "T1 Translation", 7, {}, {{1, 4}}}});
        Reader r;
        ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
        // The long title goes into the dataset name in a form this test does not fix, so the
        // dataset is found by its prefix.
        int found = -1;
        for (int i = 0; i < r.p->frame.numdataset; i++)
        {
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(r.p->frame.library, i, &d);
            char dn[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
            if (strncmp(dn, "UNKNOWN.", 8) == 0)
                found = i;
        }
        ASSERT_GE(found, 0);
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(r.p->frame.library, found, &d);
        char dn[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
        // The vector title is kept to 80 characters, while the set title that becomes the Label is
        // kept to 83.
        EXPECT_EQ(r.attribute(dn, "Contents"), std::string(80, 'q'));
        EXPECT_EQ(r.attribute("D.N:1", "Label"), std::string(83, 's'));
        EXPECT_EQ(r.floats("D.N:1")[0], 4);
        // Rows follow the node order, so the value of node 2 lies at place 1.
        EXPECT_EQ(r.floats(dn)[1], 6);
    }
    {
        /* a vector whose block closes after its first line has no title */
        Neutral n;
        n.header("untitled");
        n.nodes(cube());
        n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
        n.constraints(1, {{1, "1,1,1,0,0,0"}});
        // The line read as the title is the one that closes the block, so the open fails. The
        // element stays, but the constraint set is dropped as after any failed read.
        n.open(451);
        n.line("1,1,0,");
        n.close();
        Reader r;
        EXPECT_EQ(r.open(n), SYS_ERROR_FILE);
        EXPECT_TRUE(r.reported("vdm_FEMAPLibOpen|6|Invalid string in blockid= 451"));
        EXPECT_EQ(r.count(4), 1);
        int nrc = -1;
        vsy_HashTableCount(r.p->rcase, &nrc);
        EXPECT_EQ(nrc, 0);
    }
    {
        /* one the file ends after, a run killed as it wrote it: the model
           and the constraint set before it open, and the cut is told */
        Neutral n;
        n.header("cut");
        n.nodes(cube());
        n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
        n.constraints(1, {{1, "1,1,1,0,0,0"}});
        int before = -1;
        {
            // Opens the same model before the unfinished block is added, to learn how many
            // datasets it gives. This reader ends before the next one starts, so the handler is
            // back in place.
            Reader whole;
            ASSERT_EQ(whole.open(n, "before451.neu"), 0);
            before = whole.p->frame.numdataset;
        }
        n.open(451);
        n.line("1,1,0,");
        Reader r;
        EXPECT_EQ(r.open(n, "cut451.neu"), 0);
        EXPECT_EQ(r.count(4), 1);
        int nrc = -1;
        vsy_HashTableCount(r.p->rcase, &nrc);
        EXPECT_EQ(nrc, 1);
        // The unfinished vector must add no dataset.
        EXPECT_EQ(r.p->frame.numdataset, before);
        /* told once, with the lines read whole */
        ASSERT_EQ(g_errors.size(), 1u);
        // Here the last line has its line end and counts: 39 lines for the model and the set, two
        // for the block opening and one for the vector.
        EXPECT_TRUE(r.reported("vdm_FEMAPLibOpen|12|Block 451 not ended, the file is incomplete, "
                               "line= 42, filename= " +
                               n.write("cut451.neu") +
                               "; 8 nodes, 1 element and 0 result vectors opened"));
    }
}

// a vector title in wide text: the dataset's DataSource holds the title's
// wide bytes (type 13), not its "Quantity-%d" name
TEST(VdmFEMAPLib, WideVectorTitleIsTheDataSource)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("wide");
    n.nodes(cube());
    n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
    n.outputSet(1, "set", 1, 0);
    // The octal escapes are the bytes E4 and E5. Each letter with the byte after it makes one wide
    // character, so the title is two characters long.
    n.vectors({{1, 1, "A\344B\345", 7, {}, {{2, 6}}}});
    Reader r;
    ASSERT_EQ(r.open(n), 0) << (g_errors.empty() ? "" : g_errors[0]);
    vdm_Dataset* d = nullptr;
    char dn[256] = {0};
    // The loop ends as soon as d is set, before dn can be overwritten, so dn still holds the name
    // of the dataset found.
    for (int i = 0; i < r.p->frame.numdataset && !d; i++)
    {
        vdm_Dataset* x = nullptr;
        vdm_LibraryGetDataset(r.p->frame.library, i, &x);
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(x, dn, &lrec, &nrow, &ncol, &type);
        if (strncmp(dn, "UNKNOWN.", 8) == 0)
            d = x;
    }
    ASSERT_NE(d, nullptr);
    int idx = -1, found = 0;
    vdm_DatasetSearchAttribute(d, "DataSource", 1, &idx, &found);
    ASSERT_EQ(found, 1);
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, idx, &a);
    char name[64];
    int len = 0, type = 0;
    vdm_AttributeInq(a, name, &len, &type);
    EXPECT_EQ(type, 13);
    ASSERT_EQ(len, 3); // two characters and the terminator
    // Three wide characters of four bytes each, with the terminator included.
    std::string bytes(12, '?');
    vdm_AttributeValue(a, &bytes[0]);
    // The length is given because the text contains zero bytes, at which the constructor would
    // otherwise stop.
    EXPECT_EQ(bytes, std::string("A\xe4\0\0B\xe5\0\0\0\0\0\0", 12));
    EXPECT_EQ(r.attribute(dn, "Contents"), "Quantity-1");
}

TEST(VdmFEMAPLib, AbortAfterABlockLeavesTheReaderOpenWithoutDatasets)
{
    using namespace test_vdm_femap;
    Neutral n;
    n.header("abort");
    n.nodes(cube());
    n.elems({{1, 1, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}}});
    Reader r;
    // Static, because a lambda passed as a plain function pointer can't capture a local variable.
    static int calls;
    // Set again on every run, as a static keeps its value when the test is repeated in one
    // process.
    calls = 0;
    vdm_LibFrameSetFunction(&r.p->frame, 2,
                            [](void* obj, void*) {
                                // The callback runs after each block. The first call follows the
                                // header and the second the nodes, so the abort comes before the
                                // elements are read.
                                if (++calls == 2)
                                    ((vdm_FEMAPLib*)obj)->frame.abort = 1;
                            },
                            nullptr);
    // An abort is no error: the code stays 0, and only the absence of datasets shows that the
    // model was not finished.
    EXPECT_EQ(r.open(n), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.p->frame.numdataset, 0);
    // The flag is taken back by the reader, so a later open does not start out aborted.
    EXPECT_EQ(r.p->frame.abort, 0);
    // The text still names the last block read, which is the node block.
    EXPECT_EQ(std::string(r.p->frame.text), "blockid= 403");
    vdm_FEMAPLibOpen(r.p, 0, "x.neu", VDM_FEMAPLIB_TYPE);
    EXPECT_TRUE(r.reported("Library already open"));
}
