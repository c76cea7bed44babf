// I-DEAS universal file writer: datasets record by record, and gmsh, an
// independent reader, reading the nodes and elements back.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "kit/vdm/writer_cases_fixture.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vdm_nametab.h"
#include "vis_sdrclwt.h"
#include "vdm_sdrclib.h"
#include "vdm_sdrclib_impl.h"
#include "vis_shape.h"
#include "vis_units.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_vis_sdrclwt
{
using kittest::ReportCapture;

// A path that cannot be opened gives an empty string, not a failure here, so a write that produced
// no file shows up in the callers as an empty dataset list.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Datasets in file order: number and record lines between the delimiters.
struct Dataset
{
    int number = 0;
    std::vector<std::string> lines;
};

// Splits the text on lines that are exactly four blanks and -1. An unclosed last dataset is still
// returned, but it fails the calling test through the EXPECT after the loop.
std::vector<Dataset> Datasets(const std::string& text)
{
    std::vector<Dataset> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line))
    {
        if (line == "    -1")
        {
            // The same delimiter line both opens and closes a dataset, so its meaning depends only
            // on the state so far: the first opens, the second closes, the third opens the next.
            inside = !inside;
            if (inside)
            {
                out.emplace_back();
                // The number line is taken here, inside the opening step, so that lines[0] is the
                // first record of the dataset and not its number.
                std::getline(in, line);
                out.back().number = std::atoi(line.c_str());
            }
            continue;
        }
        if (inside)
            out.back().lines.push_back(line);
    }
    EXPECT_FALSE(inside) << "a dataset is not closed";
    return out;
}

// Copies the matching datasets and keeps their file order, which the checks on the sequence of
// load sets depend on.
std::vector<Dataset> OfNumber(const std::vector<Dataset>& all, int number)
{
    std::vector<Dataset> out;
    for (const Dataset& d : all)
        if (d.number == number)
            out.push_back(d);
    return out;
}

// Cuts by column and not by blanks, since fixed-width fields may touch. A 40-character line gives
// four numbers at the default width; a tail shorter than one field is dropped, and a field that is
// not a number reads as 0.
std::vector<int> Ints(const std::string& line, size_t width = 10)
{
    std::vector<int> out;
    for (size_t at = 0; at + width <= line.size(); at += width)
        out.push_back(std::atoi(line.substr(at, width).c_str()));
    return out;
}

// Owns everything a test hangs on the model, so a test that stops early at an ASSERT still
// releases it. Tests fill it with Nodes, Elem, Set and Table, then call Write or WriteAs.
struct Model
{
    vis_Connect* c = vis_ConnectBegin();
    vis_Model* m = vis_ModelBegin();
    std::vector<vsy_HashTable*> tables;
    // Runs parallel to objects: enders[i] is the end function of objects[i]. Own is the place that
    // pushes to both, and they must stay the same length.
    std::vector<void (*)(void*)> enders;
    std::vector<void*> objects;
    int elems = 0;

    ~Model()
    {
        // Owned objects go first, then the tables that were filled with pointers to them, then the
        // model those tables were set on, and last the connect object.
        for (size_t i = 0; i < objects.size(); i++)
            enders[i](objects[i]);
        for (vsy_HashTable* h : tables)
            vsy_HashTableEnd(h);
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }

    // Takes over the object and hands it back, so that creating and registering fit in one
    // expression. An object passed here must not be ended by the test as well, or it would be
    // ended twice.
    template <class T> T* Own(T* object, void (*end)(T*))
    {
        objects.push_back(object);
        enders.push_back(reinterpret_cast<void (*)(void*)>(end));
        return object;
    }

    // Gives the model's table for this type, making and registering it on first use. Later calls
    // find the registered one, so several inserts of one type share a table, and each table made
    // here is ended once by the destructor.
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

    // Sets up n nodes with indices from 1 and user ids from 101. The coordinates follow from the
    // index, so a test can recompute them: node 3 lies at 0.5*3 = 1.5, 3%3-1 = -1 and 0.25*3 =
    // 0.75.
    void Nodes(int n)
    {
        vis_ConnectDef(c, n, 0);
        vis_ConnectPre(c, 4);
        for (int i = 1; i <= n; i++)
        {
            double x[3] = {0.5 * i, i % 3 - 1.0, 0.25 * (i % 5)};
            vis_ConnectSetCoordsdv(c, i, x);
            vis_ConnectSetNodeAssoc(c, 0, i, 1);
            vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
        }
    }

    // Adds the next element and returns its index, counted from 1; its user id is 500 plus that
    // index. Association 0 carries the feature, while the fixed 4 and 9 of associations 1 and 2
    // come back as the fields "9, 4" of the element record. Nodes must have been called before, as
    // it defines the connect object.
    int Elem(int shape, int maxi, int feature, std::vector<int> nodes)
    {
        ++elems;
        int need = 0;
        vis_ElemNodeNum(shape, maxi, 0, 0, &need);
        // The list is fitted to the node count the shape asks for: a short one is filled up with
        // node 1, a long one is cut, so the array handed on always has the full length.
        nodes.resize((size_t)need, 1);
        vis_ConnectSetTopology(c, elems, shape, maxi, 0, 0);
        vis_ConnectSetElemNode(c, elems, nodes.data());
        vis_ConnectSetElemAssoc(c, 0, elems, feature);
        vis_ConnectSetElemAssoc(c, 1, elems, 4);
        vis_ConnectSetElemAssoc(c, 2, elems, 9);
        vis_ConnectSetElemAssoc(c, 10, elems, 500 + elems);
        return elems;
    }

    // Puts a named or unnamed set of indices in the table of the given type under id. The ids are
    // kit indices, not user ids, and an empty list makes a set without members.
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

    // Attaches the connect object before writing, so the mesh is part of the file. A test that
    // wants a file without a mesh must call WriteAs, which writes the model just as it stands.
    std::string Write(const corvex_test::TempFolder& tmp, const char* name = "model.unv")
    {
        vis_ModelSetObject(m, 2080, c);
        return WriteAs(tmp, name);
    }

    std::string WriteAs(const corvex_test::TempFolder& tmp, const char* name)
    {
        const std::string path = tmp.Path(name);
        vis_SDRCLwt* w = vis_SDRCLwtBegin();
        vis_SDRCLwtWriteModel(w, m, path.c_str());
        // The error is read before the writer is ended, as the writer holds it.
        EXPECT_EQ(vis_SDRCLwtError(w), 0);
        vis_SDRCLwtEnd(w);
        return ReadFile(path);
    }
};

TEST(KitSDRCLwt, NumberFields)
{
    // Both formats keep their width, 25 and 13 columns, whatever the exponent. At 1.0e-120 the
    // third exponent digit costs one digit of the fraction: 15 become 14 in the wide field and 5
    // become 4 in the narrow one.
    struct Case
    {
        double value;
        const char* d25;
        const char* e13;
    } cases[] = {
        {0.0, "    0.000000000000000E+00", "  0.00000E+00"},
        {-1.5, "   -1.500000000000000E+00", " -1.50000E+00"},
        {1.0e-120, "    1.00000000000000E-120", "  1.0000E-120"},
    };
    corvex_test::TempFolder tmp("sdrclwt");
    for (const Case& k : cases)
    {
        const std::string path = tmp.Path("fields");
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The last argument decides whether a line end follows: 1 here puts one after the first
        // field, 0 on the next call leaves the second field open. That is why the expected text
        // has one newline, between the two.
        vis_SDRCLwt_WriteD25(f, k.value, 1);
        vis_SDRCLwt_WriteE13(f, k.value, 0);
        fclose(f);
        EXPECT_EQ(ReadFile(path), std::string(k.d25) + "\n" + k.e13) << k.value;
    }
}

// A model of nothing but a grid function: only the header, with its
// defaults for the texts no property gives.
TEST(KitSDRCLwt, EmptyModelWritesOnlyTheHeader)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    vis_ConnectDef(d.c, 0, 0);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(d.c, gf);
    // The grid function is set directly and WriteAs is used below, so the connect object itself
    // never gets onto the model.
    vis_ModelSetObject(d.m, 2070, gf);
    const std::vector<Dataset> all = Datasets(d.WriteAs(tmp, "empty.unv"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].number, 151);
    ASSERT_EQ(all[0].lines.size(), 7u);
    EXPECT_EQ(all[0].lines[0], " ");
    EXPECT_EQ(all[0].lines[1], "NONE");
    EXPECT_EQ(all[0].lines[2], "NONE");
    // Thirty columns in all: the first twenty are blank as no date was given, and the last ten
    // hold a right-aligned 0, the default where the next test finds the 12 it sets.
    EXPECT_EQ(all[0].lines[3], std::string(19, ' ') + " " + std::string(9, ' ') + "0");
    EXPECT_EQ(all[0].lines[5].compare(0, 8, "ZID 447 "), 0);
    EXPECT_EQ(all[0].lines[6].substr(20), "  447");
    vis_ModelSetObject(d.m, 2070, nullptr);
    vis_GridFunEnd(gf); // set from outside, the model leaves it to us
}

TEST(KitSDRCLwt, HeaderTextsAndUnits)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(1);
    vis_GProp* g = d.Own(vis_GPropBegin(), vis_GPropEnd);
    // The line break inside this text must not reach the file, where it would add a record and
    // shift the rest of the header. It is dropped without a blank in its place, giving
    // "Bracketline two".
    vis_GPropSetValuec(g, 3, "Bracket\nline two");
    vis_GPropSetValuec(g, 5, "Solver");
    vis_GPropSetValuec(g, 6, "12");
    // Longer than its ten-column field: after the leading blank nine characters remain,
    // "01-Jan-20", so the fields behind it keep their columns.
    vis_GPropSetValuec(g, 8, "01-Jan-2020-long");
    vis_ModelSetObject(d.m, 2674, g);
    // The unit code comes from the pair of length and mass: three rows share length 3 and still
    // give 10, 5 and 9, so neither base settles it alone.
    struct Case
    {
        int length, mass, code;
    } cases[] = {{3, 105, 10}, {3, 101, 5}, {3, 106, 9}, {1, 107, 3}};
    for (const Case& k : cases)
    {
        vis_Units* u = vis_UnitsBegin();
        vis_UnitsSetBase(u, 1, k.length);
        vis_UnitsSetBase(u, 2, k.mass);
        vis_UnitsSetBase(u, 4, 301);
        vis_ModelSetObject(d.m, 2640, u);
        const std::vector<Dataset> all = Datasets(d.Write(tmp));
        // Detached before it is ended, so the model does not keep a pointer to a dead object into
        // the next round or into its own end.
        vis_ModelSetObject(d.m, 2640, nullptr);
        vis_UnitsEnd(u);
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all[0].lines[0], "Bracketline two");
        EXPECT_EQ(all[0].lines[2], "Solver");
        EXPECT_EQ(all[0].lines[3].substr(0, 10), " 01-Jan-20");
        EXPECT_EQ(all[0].lines[3].substr(20), "        12");
        ASSERT_EQ(all[1].number, 164);
        EXPECT_EQ(Ints(all[1].lines[0])[0], k.code) << k.length << " " << k.mass;
        EXPECT_EQ(all[1].lines[0].substr(30), "         1");
    }
}

TEST(KitSDRCLwt, NodesAndElements)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(20);
    vis_ConnectSetNodeAssoc(d.c, 4, 3, 7);
    std::vector<int> h20(20);
    // Kit order lists the corners 1 to 8 first and the midside nodes 9 to 20 after them. The file
    // goes round the element instead, corner and midside in turn: 1, 9, 2, 10 and so on, then the
    // upright edges 17 to 20, then the other face from 5, 13.
    for (int i = 0; i < 20; i++)
        h20[(size_t)i] = i + 1;
    d.Elem(7, 3, 1, h20);
    d.Elem(1, 2, 7, {1, 2});         // gap as a beam
    d.Elem(1, 3, 2, {1, 2, 3});      // a shell of three line nodes: no row
    d.Elem(3, 2, 1, {1, 2, 3, 4});   // solid feature, plane: featwod 0
    d.Elem(2, 2, 3, {1, 2, 3});      // membrane feature: first descriptor
    const std::vector<Dataset> all = Datasets(d.Write(tmp));
    const std::vector<Dataset> nodes = OfNumber(all, 2411);
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes[0].lines.size(), 40u);
    EXPECT_EQ(Ints(nodes[0].lines[4]), (std::vector<int>{103, 0, 7, 0}));
    EXPECT_EQ(nodes[0].lines[5], "    1.500000000000000E+00   -1.000000000000000E+00"
                                 "    7.500000000000000E-01");

    const std::vector<Dataset> el = OfNumber(all, 2412);
    ASSERT_EQ(el.size(), 1u);
    const std::vector<std::string>& l = el[0].lines;
    // The brick takes a head and three lines for its 20 nodes at eight a line. The beam takes
    // three lines because an extra record stands between head and nodes. The other two take a head
    // and one node line each.
    ASSERT_EQ(l.size(), 4u + 3u + 2u + 2u);
    EXPECT_EQ(Ints(l[0]), (std::vector<int>{501, 116, 9, 4, 1, 20}));
    EXPECT_EQ(Ints(l[1]), (std::vector<int>{101, 109, 102, 110, 103, 111, 104, 112}));
    EXPECT_EQ(Ints(l[2]), (std::vector<int>{117, 118, 119, 120, 105, 113, 106, 114}));
    EXPECT_EQ(Ints(l[3]), (std::vector<int>{107, 115, 108, 116}));
    EXPECT_EQ(Ints(l[4]), (std::vector<int>{502, 21, 9, 4, 1, 2}));
    EXPECT_EQ(Ints(l[5]), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Ints(l[6]), (std::vector<int>{101, 102}));
    // The label jumps from 502 to 504, because the skipped third element uses up its user id but
    // leaves no row.
    EXPECT_EQ(Ints(l[7]), (std::vector<int>{504, 44, 9, 4, 1, 4}));
    EXPECT_EQ(Ints(l[9]), (std::vector<int>{505, 91, 9, 4, 1, 3}));
}

// A quadratic shell whose second edge has no midside node is written in the
// full 8-node form with 0 in that place.
TEST(KitSDRCLwt, MissingMidsideNodeIsWrittenAsZero)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(7);
    // Set by hand because Elem always passes 0 for this mask. Bit 16 plus the edge index, counted
    // from 0, marks an edge without its midside node, so 16 + 1 is the second edge and seven nodes
    // are given in place of eight.
    vis_ConnectSetTopology(d.c, 1, SYS_SHAPE_QUADRILATERAL, 3, 1 << (16 + 1), 0);
    const int nodes[7] = {1, 2, 3, 4, 5, 6, 7};
    vis_ConnectSetElemNode(d.c, 1, nodes);
    vis_ConnectSetElemAssoc(d.c, 0, 1, 2);
    vis_ConnectSetElemAssoc(d.c, 10, 1, 501);
    const std::vector<Dataset> el = OfNumber(Datasets(d.Write(tmp)), 2412);
    ASSERT_EQ(el.size(), 1u);
    ASSERT_EQ(el[0].lines.size(), 2u);
    EXPECT_EQ(Ints(el[0].lines[0]), (std::vector<int>{501, 95, 0, 0, 1, 8}));
    // Corners and midside nodes alternate, so the fourth place belongs to edge 2 and holds the 0.
    // Nodes 6 and 7 therefore land behind corners 3 and 4, on edges 3 and 4.
    EXPECT_EQ(Ints(el[0].lines[1]), (std::vector<int>{101, 105, 102, 0, 103, 106, 104, 107}));
}

TEST(KitSDRCLwt, SystemsGroupsAndCases)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(4);
    d.Elem(3, 2, 2, {1, 2, 3, 4});
    // Done here, ahead of Write, because the grid function is fetched from the model on the next
    // lines and nothing in this test sets object 2070 itself.
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);

    vis_CoordSys* cs = d.Own(vis_CoordSysBegin(), vis_CoordSysEnd);
    vis_CoordSysDef(cs, 2);
    // The triad rows are the local axes: x is (0,1,0), y is (-1,0,0), z is (0,0,1). The file holds
    // points instead of directions, so the test expects the origin (1,2,3), origin plus x =
    // (1,3,3) and origin plus z = (1,2,4).
    const double o[3] = {1, 2, 3}, tr[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(cs, o, tr);
    vsy_HashTableInsert(d.Table(2100), 5, cs);

    d.Set(2113, 1, {}, "empty");
    d.Set(2114, 1, {1}, "plates");

    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    vis_LCaseSetObject(lc, 2070, gf);
    const double t = 20.0;
    // Given on node index 2, it has to come out under that node's user id, 102.
    vis_LCaseSetConcdv(lc, 2, 4, &t);
    vsy_HashTableInsert(d.Table(2320), 3, lc);

    vis_RCase* rc = d.Own(vis_RCaseBegin(), vis_RCaseEnd);
    // Two degrees of freedom are held at zero and the third is moved by 0.5. All three get the
    // same flag 1 in the restraint record, so the value line below it is what tells them apart.
    const double zero = 0.0, lift = 0.5;
    vis_RCaseSetSPCdv(rc, 1, 1, 1, &zero, 0);
    vis_RCaseSetSPCdv(rc, 1, 2, 1, &zero, 0);
    vis_RCaseSetSPCdv(rc, 1, 3, 2, &lift, 0);
    vsy_HashTableInsert(d.Table(2330), 8, rc);

    // A two-term equation: degree of freedom 1 of node 1 with factor 1, and degree of freedom 7 of
    // node 2 with factor -1. Both cases carry the same terms, so the checks below hold whichever
    // is written first.
    const int ix[2] = {1, 2}, ig[2] = {1, 7};
    const double c[2] = {1.0, -1.0};
    for (int id : {4, 6})
    {
        vis_MCase* mc = d.Own(vis_MCaseBegin(), vis_MCaseEnd);
        vis_MCaseSetMPCdv(mc, 1, 2, ix, ig, c, 0.0);
        vsy_HashTableInsert(d.Table(2550), id, mc);
    }

    const std::vector<Dataset> all = Datasets(d.Write(tmp));
    const std::vector<Dataset> sys = OfNumber(all, 18);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(Ints(sys[0].lines[0]), (std::vector<int>{5, 1, 0, 0, 1}));
    EXPECT_EQ(sys[0].lines[1], "COORDINATE SYSTEM 5");
    EXPECT_EQ(sys[0].lines[2], "  1.00000E+00  2.00000E+00  3.00000E+00  1.00000E+00  3.00000E+00"
                               "  3.00000E+00");
    EXPECT_EQ(sys[0].lines[3], "  1.00000E+00  2.00000E+00  4.00000E+00");

    // an empty node set does not hide the element set of its id
    const std::vector<Dataset> groups = OfNumber(all, 2452);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].lines.size(), 3u);
    EXPECT_EQ(Ints(groups[0].lines[0]), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(groups[0].lines[1], "plates");
    // 8 stands before an element's user id; a node member has 7 there, as the group of nodes in
    // the test without a mesh shows.
    EXPECT_EQ(Ints(groups[0].lines[2]), (std::vector<int>{8, 501, 0, 0}));

    // node temperatures only: a temperature set and no load set
    EXPECT_TRUE(OfNumber(all, 790).empty());
    const std::vector<Dataset> temps = OfNumber(all, 792);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(Ints(temps[0].lines[0]), (std::vector<int>{3, 3}));
    EXPECT_EQ(temps[0].lines[1], "TEMPERATURE SET 3");
    EXPECT_EQ(Ints(temps[0].lines[2]), (std::vector<int>{102, 1}));
    EXPECT_EQ(temps[0].lines[3], "    2.000000000000000E+01");

    const std::vector<Dataset> rs = OfNumber(all, 791);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].lines[1], "RESTRAINT SET 8");
    EXPECT_EQ(rs[0].lines[2], "       101         1 1 1 1 0 0 0 0 7 0");
    EXPECT_EQ(rs[0].lines[3], "    0.000000000000000E+00    0.000000000000000E+00"
                              "    5.000000000000000E-01");

    const std::vector<Dataset> mpc = OfNumber(all, 751);
    ASSERT_EQ(mpc.size(), 1u);
    ASSERT_EQ(mpc[0].lines.size(), 10u);
    // the cases in the table's own order
    std::vector<std::string> names = {mpc[0].lines[1], mpc[0].lines[6]};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CONSTRAINT SET 4", "CONSTRAINT SET 6"}));
    EXPECT_EQ(mpc[0].lines[2], "         1         2         2         1  0.00000E+00  0.00000E+00         0");
    EXPECT_EQ(mpc[0].lines[4], "       102 7 -1.00000E+00  0.00000E+00");
}

// A distributed load read back by the kit's universal-file reader.
std::vector<double> ReadBackSide(vdm_SDRCLib* lib, int lc, int enttype, int e, int no, int type,
                                 size_t n)
{
    void* v = nullptr;
    vsy_HashTableLookup(lib->st->lcase, lc, &v);
    if (!v)
        return {};
    // The filler is no value used in these tests, so an entry that the load case leaves unset
    // stands out in the comparison instead of passing as 0.
    std::vector<double> out(32, -99.0); // room for any side
    vis_LCaseDistdv((vis_LCase*)v, enttype, e, no, type, 0, out.data());
    out.resize(n);
    return out;
}

// A brick (element 501) and a shell (502) on eight nodes, with an empty
// load case over their grid function for the test to fill.
vis_LCase* BrickAndShell(Model& d)
{
    // The caller has to insert the returned case in table 2320 after filling it; until then the
    // model does not know it. The grid function is read only after the connect object is on the
    // model.
    d.Nodes(8);
    d.Elem(7, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    d.Elem(3, 2, 2, {1, 2, 3, 4});
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    vis_LCaseSetObject(lc, 2070, gf);
    return lc;
}

TEST(KitSDRCLwt, ElementLoadSetsReadBack)
{
    corvex_test::TempFolder tmp("sdrclwtloads");
    Model d;
    vis_LCase* lc = BrickAndShell(d);
    const double pres[4] = {7, 7, 7, 7}, flux[4] = {2, 2, 2, 2}, eflux[2] = {4, 4};
    // Convection takes two numbers for each node of the side, one node after the other: eight for
    // a face of four nodes, four for an edge of two.
    const double film[8] = {3, 300, 3, 300, 3, 300, 3, 300}, efilm[4] = {5, 20, 5, 20};
    // The arguments name the side by entity type (3 a face, 2 an edge), element index and side
    // number. Kit and file number the faces differently: face 4 here is face 5 in the record,
    // while faces 1 and 2 keep their numbers.
    vis_LCaseSetDistdv(lc, 3, 1, 4, 2, pres); // the file's face 5
    vis_LCaseSetDistdv(lc, 3, 1, 1, 5, flux);
    vis_LCaseSetDistdv(lc, 3, 1, 2, 6, film);
    vis_LCaseSetDistdv(lc, 2, 2, 2, 5, eflux);
    vis_LCaseSetDistdv(lc, 2, 2, 3, 6, efilm);
    vsy_HashTableInsert(d.Table(2320), 3, lc);
    const std::vector<Dataset> all = Datasets(d.Write(tmp));
    // The type is the second field of the first record. A second set of the same type would
    // replace the first here.
    std::map<int, std::vector<std::string>> sets; // by load-set type
    for (const Dataset& ds : OfNumber(all, 790))
        sets[Ints(ds.lines[0])[1]] = ds.lines;
    ASSERT_EQ(sets.count(2), 1u);
    EXPECT_EQ(sets[2][2], "       501       501         5         1");
    EXPECT_EQ(sets[2].size(), 5u);
    ASSERT_EQ(sets.count(3), 1u);
    EXPECT_EQ(sets[3][2], "       501       501         1         1");
    ASSERT_EQ(sets.count(5), 1u);
    EXPECT_EQ(sets[5][2], "       502       502         2         1");
    ASSERT_EQ(sets.count(9), 1u);
    ASSERT_EQ(sets.count(7), 1u);
    EXPECT_EQ(sets.count(4), 0u);
    // the element sets follow the force and heat sets in the reader's order
    std::vector<int> order;
    // Collected apart from the map, which sorts by type and would hide that 9 comes before 7 in
    // the file.
    for (const Dataset& ds : OfNumber(all, 790))
        order.push_back(Ints(ds.lines[0])[1]);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 5, 9, 7}));

    // The round trip goes through the file just written and the kit's own reader, so the numbers
    // are checked as well as the records. The elements are asked for by their index 1 and 2, not
    // by 501 and 502.
    vdm_SDRCLib* lib = vdm_SDRCLibBegin();
    vdm_SDRCLibOpen(lib, 0, tmp.Path("model.unv").c_str(), VDM_SDRCLIB_TYPE);
    ASSERT_EQ(lib->frame.ierr, 0);
    EXPECT_EQ(ReadBackSide(lib, 3, 3, 1, 4, 2, 1)[0], 7.0);
    EXPECT_EQ(ReadBackSide(lib, 3, 3, 1, 1, 5, 1)[0], 2.0);
    EXPECT_EQ(ReadBackSide(lib, 3, 3, 1, 2, 6, 2), (std::vector<double>{3, 300}));
    EXPECT_EQ(ReadBackSide(lib, 3, 2, 2, 2, 5, 2), (std::vector<double>{4, 4}));
    EXPECT_EQ(ReadBackSide(lib, 3, 2, 2, 3, 6, 4), (std::vector<double>{5, 20, 5, 20}));
    vdm_SDRCLibClose(lib);
    vdm_SDRCLibEnd(lib);
}

// Convection records in the order of the format, which the kit's reader
// takes them in: the film coefficient first, then the ambient temperature
// (the kit keeps them the other way round, ambient first). An edge gives
// each at both its nodes, a line each, then the 0 line; a face gives each
// once, a line each.
TEST(KitSDRCLwt, ConvectionRecordsGiveTheCoefficientFirst)
{
    corvex_test::TempFolder tmp("sdrclwtfilm");
    Model d;
    vis_LCase* lc = BrickAndShell(d);
    // ambient 300 and coefficient 8 on the brick's face, 293 and 12.5 on
    // the shell's edge
    const double face[8] = {300, 8, 300, 8, 300, 8, 300, 8}, edge[4] = {293, 12.5, 293, 12.5};
    vis_LCaseSetDistdv(lc, 3, 1, 2, 6, face);
    vis_LCaseSetDistdv(lc, 2, 2, 3, 6, edge);
    vsy_HashTableInsert(d.Table(2320), 3, lc);
    std::map<int, std::vector<std::string>> sets;
    for (const Dataset& ds : OfNumber(Datasets(d.Write(tmp)), 790))
        sets[Ints(ds.lines[0])[1]] = ds.lines;
    const std::string c8 = "    8.000000000000000E+00", a300 = "    3.000000000000000E+02";
    const std::string c12 = "    1.250000000000000E+01", a293 = "    2.930000000000000E+02";
    // The text itself is compared, as reading back alone would also pass if writer and reader both
    // swapped the two values.
    EXPECT_EQ(sets[9],
              (std::vector<std::string>{"         3         9", "LOAD SET 3",
                                        "       501       501         2         1", c8, a300}));
    EXPECT_EQ(sets[7], (std::vector<std::string>{"         3         7", "LOAD SET 3",
                                                 "       502       502         3         1",
                                                 c12 + c12, a293 + a293, "         0"}));
    vdm_SDRCLib* lib = vdm_SDRCLibBegin();
    vdm_SDRCLibOpen(lib, 0, tmp.Path("model.unv").c_str(), VDM_SDRCLIB_TYPE);
    ASSERT_EQ(lib->frame.ierr, 0);
    EXPECT_EQ(ReadBackSide(lib, 3, 3, 1, 2, 6, 2), (std::vector<double>{300, 8}));
    EXPECT_EQ(ReadBackSide(lib, 3, 2, 2, 3, 6, 4), (std::vector<double>{293, 12.5, 293, 12.5}));
    vdm_SDRCLibClose(lib);
    vdm_SDRCLibEnd(lib);
}

// Without a mesh the cases still name their nodes and elements, by user id
// and featype through the grid function: every dataset after the mesh is
// the one the same model writes with its mesh.
TEST(KitSDRCLwt, ModelWithoutMeshKeepsItsSetsAndCases)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(4);
    // Replaces the ids 101 to 104 that Nodes gave, so the records below name nodes 11 to 14.
    for (int i = 1; i <= 4; i++)
        vis_ConnectSetNodeAssoc(d.c, 10, i, 10 + i);
    // Feature 0 takes the node out, and the same value in the second Elem call takes that element
    // out. Sets and cases that name them must leave them out of the file, with the mesh and
    // without it.
    vis_ConnectSetNodeAssoc(d.c, 0, 4, 0); // no node
    d.Elem(2, 2, 2, {1, 2, 3});
    d.Elem(2, 2, 0, {1, 2, 4}); // no element
    vis_ModelSetObject(d.m, 2080, d.c);
    writercases::NodeCases cases(d.m, d.Table(2320), d.Table(2330), d.Table(2550));
    d.Set(2113, 1, {1, 4}, "NS");
    d.Set(2114, 2, {1, 2}, "ES");

    const std::vector<Dataset> with = Datasets(d.Write(tmp, "mesh.unv"));
    // Only the connect object is taken off; the tables with sets and cases stay, so the second
    // file differs in its mesh alone.
    vis_ModelSetObject(d.m, 2080, nullptr);
    const std::vector<Dataset> all = Datasets(d.WriteAs(tmp, "bare.unv"));
    EXPECT_TRUE(OfNumber(all, 2411).empty());
    EXPECT_TRUE(OfNumber(all, 2412).empty());

    std::map<int, std::vector<std::string>> sets; // by load-set type
    for (const Dataset& ds : OfNumber(all, 790))
        sets[Ints(ds.lines[0])[1]] = ds.lines;
    ASSERT_EQ(sets.count(1), 1u); // the force of node 12 alone
    ASSERT_EQ(sets[1].size(), 6u);
    EXPECT_EQ(sets[1][2], "        12         1 0 1 0 0 0 0");
    ASSERT_EQ(sets.count(2), 1u); // the pressure of element 501 alone
    ASSERT_EQ(sets[2].size(), 5u);
    EXPECT_EQ(sets[2][2], "       501       501         1         1");
    const std::vector<Dataset> rs = OfNumber(all, 791);
    ASSERT_EQ(rs.size(), 1u);
    ASSERT_EQ(rs[0].lines.size(), 6u); // node 11 alone
    EXPECT_EQ(Ints(rs[0].lines[2].substr(0, 20)), (std::vector<int>{11, 1}));
    const std::vector<Dataset> mpc = OfNumber(all, 751);
    ASSERT_EQ(mpc.size(), 1u);
    // Three lines before the terms, as in the two-term cases above, and then one line for each of
    // the nodes 11, 12 and 13.
    ASSERT_EQ(mpc[0].lines.size(), 6u);
    EXPECT_EQ(mpc[0].lines[3].substr(0, 12), "        11 1");
    EXPECT_EQ(mpc[0].lines[4].substr(0, 12), "        12 1");
    EXPECT_EQ(mpc[0].lines[5].substr(0, 12), "        13 1");
    const std::vector<Dataset> groups = OfNumber(all, 2452);
    ASSERT_EQ(groups.size(), 1u);
    // Two groups of three lines. Each set had two members, but node 4 and element 2 have feature
    // 0, which leaves node 11 in the first and element 501 in the second.
    ASSERT_EQ(groups[0].lines.size(), 6u);
    EXPECT_EQ(Ints(groups[0].lines[2]), (std::vector<int>{7, 11, 0, 0}));
    EXPECT_EQ(Ints(groups[0].lines[5]), (std::vector<int>{8, 501, 0, 0}));

    std::vector<Dataset> meshed;
    for (const Dataset& ds : with)
        if (ds.number != 151 && ds.number != 2411 && ds.number != 2412)
            meshed.push_back(ds);
    // The bare file has its header in front of the shared datasets, hence the extra one in the
    // count and the k + 1 below. The header is left out of the comparison.
    ASSERT_EQ(all.size(), meshed.size() + 1);
    for (size_t k = 0; k < meshed.size(); k++)
    {
        EXPECT_EQ(all[k + 1].number, meshed[k].number);
        EXPECT_EQ(all[k + 1].lines, meshed[k].lines);
    }
}

TEST(KitSDRCLwt, ModelWriteTypeFourteenAndFailures)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(3);
    d.Elem(2, 2, 2, {1, 2, 3});
    vis_ModelSetObject(d.m, 2080, d.c);
    const std::string path = tmp.Path("through_model.unv");
    // Type 14 takes the model's own write call to this writer, which then reports its outcome
    // through the model's error and not through a writer the test can ask.
    vis_ModelWrite(d.m, 14, path.c_str());
    EXPECT_EQ(vis_ModelError(d.m), 0);
    EXPECT_EQ(OfNumber(Datasets(ReadFile(path)), 2412).size(), 1u);

    // Created after the good write, so the reports it holds belong to the failing one.
    ReportCapture rc;
    const std::string bad = tmp.Path("no/such/dir/x.unv");
    vis_ModelWrite(d.m, 14, bad.c_str());
    // A missing directory makes the open fail. The error has to travel from the writer up to the
    // model, and the reports must name the writer first and the path last.
    EXPECT_EQ(vis_ModelError(d.m), SYS_ERROR_FILE);
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports()[0].name, "vis_SDRCLwtWriteModel");
    EXPECT_EQ(rc.reports().back().text, "path= " + bad);
}


TEST(KitSDRCLwt, ResultTypeTable)
{
    int prefix = 0, count = 0, flag = 0;
    vis_SDRCLwtResultType(3, &prefix, &count, &flag);
    // Starts at -2 because -1 is what the table gives for an unknown type: a name lookup that set
    // nothing could not match by chance.
    int e = -2;
    vdm_DatasetPrefixCode("E", &e);
    EXPECT_EQ(prefix, e);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(flag, 2);
    // A marker to show that the call for a type without a row sets the prefix to -1 but leaves the
    // flag alone.
    flag = 77;
    vis_SDRCLwtResultType(410, &prefix, &count, &flag);
    EXPECT_EQ(prefix, -1);
    EXPECT_EQ(flag, 77);
    int nq = 0, q[2] = {-1, -1};
    char name[32];
    vis_SDRCLwtResultQuals(52, &nq, q, name);
    EXPECT_EQ(nq, 2);
    char qn[256];
    vdm_DatasetQualName(q[1], qn);
    EXPECT_STREQ(qn, "FRICTION");
    vis_SDRCLwtResultQuals(203, &nq, q, name);
    EXPECT_STREQ(name, "Maximum Temperature");
    int d = 0, code = 0;
    vdm_DatasetPrefixCode("D", &d);
    // The table read backwards, from a prefix to the file's code. The 8 and 3 are the same numbers
    // the displacement dataset carries in its record further down.
    vis_SDRCLwt_ResultTypeOf(d, 0, nullptr, &code, &count);
    EXPECT_EQ(code, 8);
    EXPECT_EQ(count, 3);
    // a named row is never the one a plain result takes
    int pres = 0;
    vdm_DatasetPrefixCode("PRES", &pres);
    vis_SDRCLwt_ResultTypeOf(pres, 0, nullptr, &code, &count);
    EXPECT_EQ(code, 117);
}

// One state with its result properties, made and ended together. Each Write uses a new writer,
// which is why the dataset labels start again at 1 even when two states go to one file.
struct StateFile
{
    vis_State* s = vis_StateBegin();
    vis_RProp* r = vis_RPropBegin();
    ~StateFile()
    {
        vis_StateEnd(s);
        vis_RPropEnd(r);
    }
    int Write(const std::string& path)
    {
        vis_SDRCLwt* w = vis_SDRCLwtBegin();
        vis_SDRCLwtWriteState(w, s, r, path.c_str());
        // Returned and not checked here, since the refusal cases expect an error. It must be read
        // before the writer is ended.
        const int e = vis_SDRCLwtError(w);
        vis_SDRCLwtEnd(w);
        return e;
    }
};

TEST(KitSDRCLwt, StressAndDisplacementDatasets)
{
    corvex_test::TempFolder tmp("sdrclwt");
    const std::string path = tmp.Path("states.unv");
    int sPrefix = 0, dPrefix = 0;
    vdm_DatasetPrefixCode("S", &sPrefix);
    vdm_DatasetPrefixCode("D", &dPrefix);
    {
        StateFile st;
        // Two nodes are defined but data is set for the second alone, so the file holds one node,
        // with label 2, and nothing for the first.
        vis_StateDef(st.s, 2, SYS_NODE, 0, SYS_TENSOR);
        const double t[6] = {1, 2, 3, 4, 5, 6}; // xx yy zz xy yz zx
        vis_StateSetDatadv(st.s, 2, t);
        vis_RPropSetType(st.r, sPrefix);
        vis_RPropSetIds(st.r, 3, 5, 0);
        ASSERT_EQ(st.Write(path), 0);
    }
    {
        StateFile st;
        vis_StateDef(st.s, 1, SYS_NODE, 0, SYS_VECTOR);
        const double v[3] = {0.5, 0, -1};
        vis_StateSetDatadv(st.s, 1, v);
        vis_RPropSetType(st.r, dPrefix);
        // Written to the same path as the stress state: the writer adds to an existing file, so
        // both datasets are found below, in the order of writing.
        ASSERT_EQ(st.Write(path), 0);
    }
    const std::vector<Dataset> all = Datasets(ReadFile(path));
    ASSERT_EQ(all.size(), 2u);
    for (const Dataset& d : all)
    {
        EXPECT_EQ(d.number, 2414);
        EXPECT_EQ(Ints(d.lines[0]), (std::vector<int>{1})); // each writer labels from 1
    }
    const std::vector<std::string>& s = all[0].lines;
    // Thirteen lines of head, then the node's label and its line of values, which puts them at 13
    // and 14.
    ASSERT_EQ(s.size(), 15u);
    EXPECT_EQ(Ints(s[2]), (std::vector<int>{1}));
    EXPECT_EQ(Ints(s[8]), (std::vector<int>{1, 1, 4, 2, 2, 6}));
    // The ids 3 and 5 set on the result properties are the third and fifth fields here.
    EXPECT_EQ(Ints(s[9]), (std::vector<int>{1, 0, 3, 0, 5, 0, 0, 0}));
    EXPECT_EQ(Ints(s[13]), (std::vector<int>{2}));
    // The file takes the tensor as xx, xy, yy, zx, yz, zz, while the kit keeps xx, yy, zz, xy, yz,
    // zx. From 1 to 6 in kit order this gives 1, 4, 2, 6, 5, 3.
    EXPECT_EQ(s[14], "  1.00000E+00  4.00000E+00  2.00000E+00  6.00000E+00  5.00000E+00  3.00000E+00");
    const std::vector<std::string>& d = all[1].lines;
    ASSERT_EQ(d.size(), 15u);
    EXPECT_EQ(Ints(d[8]), (std::vector<int>{1, 1, 2, 8, 2, 3}));
    EXPECT_EQ(d[14], "  5.00000E-01  0.00000E+00 -1.00000E+00");
}

TEST(KitSDRCLwt, StateRefusals)
{
    corvex_test::TempFolder tmp("sdrclwt");
    const std::string path = tmp.Path("refused.unv");
    // First an entity type the writer does not take, then element-node values without the grid
    // function that would tell which nodes an element has.
    struct Case
    {
        int parent, child, cmode, code;
        const char* text;
    } cases[] = {
        {SYS_FACE, 0, 1, SYS_ERROR_OPERATION, "improper entity= 3"},
        {SYS_ELEM, SYS_NODE, 1, SYS_ERROR_NULLOBJECT, "GridFun"},
    };
    for (const Case& k : cases)
    {
        ReportCapture rc;
        StateFile st;
        vis_StateDef(st.s, 1, k.parent, k.child, SYS_SCALAR);
        EXPECT_EQ(st.Write(path), k.code);
        ASSERT_FALSE(rc.reports().empty());
        EXPECT_EQ(rc.reports().back().name, "vis_SDRCLwtWriteState");
        EXPECT_EQ(rc.reports().back().text, k.text);
    }
    // Both refusals come before the file is opened, so not even an empty one is left behind.
    EXPECT_FALSE(std::ifstream(path).good());
}


// Element-node values of a triangle above the quadratic order have no node
// map, and solution codes above 7 no analysis type: the one is left out,
// the other written as 0, and nothing is read past a table.
TEST(KitSDRCLwt, ElementNodeStatesOutsideTheTables)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(12);
    d.Elem(3, 2, 2, {1, 2, 3, 4});
    int cubic = 0;
    // The node count is asked from the kit, so the element list and the value array below have the
    // length this shape needs.
    vis_ElemNodeNum(2, 4, 0, 0, &cubic);
    std::vector<int> tri((size_t)cubic);
    for (int k = 0; k < cubic; k++)
        tri[(size_t)k] = k + 1;
    d.Elem(2, 4, 2, tri);
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    StateFile st;
    vis_StateDef(st.s, 2, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    // Required for element-node data: without it the write ends in the null object error checked
    // in the refusals above.
    vis_StateSetObject(st.s, 2070, gf);
    const double q[4] = {1, 2, 3, 4};
    vis_StateSetDatadv(st.s, 1, q);
    std::vector<double> t((size_t)cubic, 5.0);
    vis_StateSetDatadv(st.s, 2, t.data());
    vis_RPropSetSolution(st.r, 9);
    const std::string path = tmp.Path("elemnode.unv");
    ASSERT_EQ(st.Write(path), 0);
    const std::vector<Dataset> all = Datasets(ReadFile(path));
    ASSERT_EQ(all.size(), 1u);
    const std::vector<std::string>& l = all[0].lines;
    EXPECT_EQ(Ints(l[2]), (std::vector<int>{3}));
    EXPECT_EQ(Ints(l[8])[1], 0);
    // Thirteen lines of head, one element record and one line of values: the quadrilateral 501 is
    // there and the triangle 502 has left nothing, while the write as a whole still succeeds.
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(Ints(l[13]), (std::vector<int>{501, 1, 4, 1}));
    EXPECT_EQ(l[14], "  1.00000E+00  2.00000E+00  3.00000E+00  4.00000E+00");
}

// Element-node values of a quadratic shell whose second edge has no midside
// node: written for the full 8-node form, the missing node with the values of
// the element's first node, in the file's corner-then-midside order.
TEST(KitSDRCLwt, ElementNodeValuesWithAMissingMidsideNode)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    d.Nodes(7);
    vis_ConnectSetTopology(d.c, 1, SYS_SHAPE_QUADRILATERAL, 3, 1 << (16 + 1), 0);
    const int nodes[7] = {1, 2, 3, 4, 5, 6, 7};
    vis_ConnectSetElemNode(d.c, 1, nodes);
    vis_ConnectSetElemAssoc(d.c, 0, 1, 2);
    vis_ConnectSetElemAssoc(d.c, 10, 1, 501);
    vis_ModelSetObject(d.m, 2080, d.c);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    StateFile st;
    vis_StateDef(st.s, 1, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    vis_StateSetObject(st.s, 2070, gf);
    // corners 1..4, then the midside nodes of edges 1, 3 and 4
    const double v[7] = {1, 2, 3, 4, 15, 35, 45};
    vis_StateSetDatadv(st.s, 1, v);
    const std::string path = tmp.Path("missing.unv");
    ASSERT_EQ(st.Write(path), 0);
    const std::vector<Dataset> all = Datasets(ReadFile(path));
    ASSERT_EQ(all.size(), 1u);
    const std::vector<std::string>& l = all[0].lines;
    ASSERT_EQ(l.size(), 16u);
    EXPECT_EQ(Ints(l[13]), (std::vector<int>{501, 1, 8, 1}));
    // Eight values at six to a line. The fourth, in the place of edge 2, is the 1 of the first
    // node and not a value of its neighbours 2 and 3.
    EXPECT_EQ(l[14], "  1.00000E+00  1.50000E+01  2.00000E+00  1.00000E+00  3.00000E+00  3.50000E+01");
    EXPECT_EQ(l[15], "  4.00000E+00  4.50000E+01");
}

// gmsh reads the written file: node and element counts and coordinates.
TEST(KitSDRCLwt, GmshReadsTheFile)
{
    corvex_test::TempFolder tmp("sdrclwt");
    Model d;
    // The three elements together use all twelve nodes, so the node count does not depend on how a
    // reader treats nodes without an element.
    d.Nodes(12);
    d.Elem(7, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    d.Elem(4, 2, 1, {5, 6, 7, 9});
    d.Elem(3, 2, 2, {9, 10, 11, 12});
    d.Write(tmp, "peer.unv");
    const std::string path = tmp.Path("peer.unv"), log = tmp.Path("gmsh.txt");
    // A missing module is printed as a word with exit status 0, so the test can tell "not
    // installed" from a script that failed.
    const std::string script =
        "import sys\n"
        "try:\n"
        "    import gmsh\n"
        "except ImportError:\n"
        "    print('NOGMSH'); sys.exit(0)\n"
        "gmsh.initialize(['-v', '0'])\n"
        "gmsh.open(sys.argv[1])\n"
        "tags, xyz, _ = gmsh.model.mesh.getNodes()\n"
        "types, etags, _ = gmsh.model.mesh.getElements()\n"
        "print('NODES', len(tags))\n"
        "print('ELEMS', sum(len(t) for t in etags))\n"
        "for t, i in sorted(zip(tags, range(len(tags)))):\n"
        "    print('XYZ %d %.6f %.6f %.6f' % (t, xyz[3*i], xyz[3*i+1], xyz[3*i+2]))\n"
        "gmsh.finalize()\n";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // In the child alone, its standard output goes to the log file, which the program started
        // by execv inherits.
        FILE* f = freopen(log.c_str(), "w", stdout);
        (void)f;
        char* const argv[] = {(char*)"/usr/bin/python3", (char*)"-c", (char*)script.c_str(),
                              (char*)path.c_str(), nullptr};
        execv("/usr/bin/python3", argv);
        // Reached only if execv fails. _exit leaves without running the test program's exit
        // handlers or flushing its copied buffers, and 127 then fails the status check in the
        // parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string out = ReadFile(log);
    if (out.find("NOGMSH") != std::string::npos)
    {
        // Where CI is set, a missing module is a failure, so the check cannot drop out unnoticed
        // there; elsewhere it is skipped.
        if (std::getenv("CI"))
            FAIL() << "python3-gmsh is not installed";
        GTEST_SKIP() << "python3-gmsh is not installed";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // The line end belongs to the pattern: without it a count of 120 would match as well.
    EXPECT_NE(out.find("NODES 12\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ELEMS 3\n"), std::string::npos) << out;
    for (int i = 1; i <= 12; i++)
    {
        char line[96];
        // Uses the formula of Nodes and the number format of the script, so the lines can be
        // compared as text. Node 3 gives "XYZ 103 1.500000 -1.000000 0.750000".
        snprintf(line, sizeof line, "XYZ %d %.6f %.6f %.6f\n", 100 + i, 0.5 * i, i % 3 - 1.0,
                 0.25 * (i % 5));
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    }
}
} // namespace test_vis_sdrclwt
