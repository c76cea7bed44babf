/* The Tecplot writer, read back through the reader. */
#include "test_vdm_tecplot_fixture.h"
#include "vdm_attribute.h"
#include "vdm_describe.h"
#include "vdm_nametab.h"
#include "vis_gridfun.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_vdm_tecplot_write
{
using namespace tecplot_fixture;

// The process id keeps test programs that run at the same time from sharing files.
std::string tmp(const char* what)
{
    return std::string(::testing::TempDir()) + "vdm_tecplot_write_" + std::to_string(getpid()) +
           "_" + what + ".plt";
}

/* a hexahedron in part 1 "Block" and a quadrilateral in unnamed part 2 */
vis_Model* makeModel(double xshift = 0)
{
    // Nodes 1 to 8 are the corners of a unit cube and nodes 9 to 12 a separate square at z = 3, so
    // the two elements share no node.
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, 4);
    vis_ConnectDef(c, 12, 2);
    for (int i = 0; i < 12; i++)
    {
        // The low three bits of k are x, y and z. Node 7 has k = 6 and sits at (0, 1, 1); node 10
        // has k = 1 and, moved by 5, sits at (6, 0, 3), before any shift.
        int k = i % 8;
        double x[3] = {(double)(k & 1) + (i >= 8 ? 5 : 0) + xshift, (double)((k >> 1) & 1),
                       (double)(k >> 2)};
        if (i >= 8)
            x[2] = 3;
        vis_ConnectSetCoordsdv(c, i + 1, x);
    }
    // Counting in bits puts node 3 at (0, 1) and node 4 at (1, 1), so the pairs 3, 4 and 7, 8
    // change places to make each face a ring.
    const int hex[8] = {1, 2, 4, 3, 5, 6, 8, 7};
    const int quad[4] = {9, 10, 12, 11};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, quad);
    // Association 3 is the part number. Different parts put the two elements in different zones.
    vis_ConnectSetElemAssoc(c, 3, 1, 1);
    vis_ConnectSetElemAssoc(c, 3, 2, 2);
    // These two values on the quadrilateral must survive the trip; the model test reads them back
    // as 14 and 3.
    vis_ConnectSetElemAssoc(c, 0, 2, 14);
    vis_ConnectSetElemAssoc(c, 12, 2, 3);
    // Part 2 stays without a name on purpose of the check: the reader is expected to show it as
    // "3d-2".
    vis_ConnectSetPartName(c, 1, "Block");
    // The mesh and the grid function now hang on the model. Callers release them with
    // vis_ModelFreeObjects before they end the model itself.
    vis_ModelSetObject(model, 2080, c);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, 2070, gf);
    return model;
}

// Gives the code of a quantity name, or -1 when the lookup leaves the code unset.
int prefix(const char* name)
{
    int code = -1;
    vdm_DatasetPrefixCode(name, &code);
    return code;
}

// A library open for writing, the counterpart of Opened. The tests write the model first, then the
// states, then call Close, and read the file after the Writer is gone.
struct Writer
{
    kittest::ReportCapture cap;
    vdm_TecplotLib* lib = vdm_TecplotLibBegin();
    std::string path;
    explicit Writer(const std::string& p) : path(p)
    {
        // Status 2 makes the Open below create a file instead of reading one, so it must be set
        // first. The result of Open is not checked here; tests ask the library for it.
        lib->frame.status = 2;
        vdm_TecplotLibOpen(lib, 0, path.c_str(), 23);
    }
    // The file stays on disk for reading back; Opened or the test itself removes it.
    ~Writer() { vdm_TecplotLibEnd(lib); }
    /* a nodal scalar (12 nodes: base + node) of a quantity under ids,
       with a solution time when time is not negative */
    void temperature(int id1, double base, const char* quantity = "TEMP", float time = -1)
    {
        vis_State* s = vis_StateBegin();
        vis_StateDef(s, 12, 1, 0, SYS_SCALAR);
        for (int n = 1; n <= 12; n++)
        {
            // Value and node number are tied together, so one value tells both the state and the
            // source node: 207 is node 7 of the state with base 200.
            float v = (float)(base + n);
            vis_StateSetData(s, n, &v);
        }
        vis_RProp* r = vis_RPropBegin();
        vis_RPropDef(r, 1, 0);
        vis_RPropSetType(r, prefix(quantity));
        // The first id comes back as the step in the zone title, "Step 1 Incr 0", and as the
        // ending ":1" of the dataset name.
        vis_RPropSetIds(r, id1, 0, 0);
        // A negative time leaves the property unset, which the strand test tells apart from a real
        // time.
        if (time >= 0)
            vis_RPropSetValuef(r, 3, time);
        vdm_TecplotLibWriteState(lib, r, s);
        // Both objects end while the library is still open, so WriteState must have taken what
        // Close will need.
        vis_RPropEnd(r);
        vis_StateEnd(s);
    }
};

TEST(VdmTecplotWrite, ModelReadsBackZoneByKindAndPart)
{
    std::string path = tmp("model");
    // The shift of 0.1 gives coordinates that floats cannot hold exactly, so the last check shows
    // the precision of the file.
    vis_Model* m = makeModel(0.1);
    {
        // The inner scope ends the library before the file is read.
        Writer w(path);
        ASSERT_EQ(vdm_TecplotLibError(w.lib), 0) << (w.cap.reports().empty() ? "" : w.cap.reports().back().text);
        vdm_TecplotLibWriteModel(w.lib, m);
        EXPECT_EQ(vdm_TecplotLibError(w.lib), 0);
        vdm_TecplotLibClose(w.lib);
        EXPECT_EQ(vdm_TecplotLibError(w.lib), 0)
            << (w.cap.reports().empty() ? "" : w.cap.reports().back().text);
    }
    // The model is kept until the writer has closed.
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "#!TDV112");
    Bytes b;
    b.b = bytes;
    Opened o(b, path);
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.count(1), 12);
    EXPECT_EQ(o.count(4), 2);
    char part[256] = "";
    vis_ConnectPartName(o.mesh(), 1, part);
    EXPECT_STREQ(part, "Block");
    vis_ConnectPartName(o.mesh(), 2, part);
    EXPECT_STREQ(part, "3d-2");
    // Association 8 is the zone type in the file: 5 for the hexahedron's zone and 3 for the
    // quadrilateral's.
    EXPECT_EQ(o.assoc(8, 1), 5);
    EXPECT_EQ(o.assoc(8, 2), 3);
    // the quadrilateral part's boundary kind came back
    EXPECT_EQ(o.assoc(0, 2), 14);
    EXPECT_EQ(o.assoc(12, 2), 3);
    std::vector<int> hex = o.elem(1);
    ASSERT_EQ(hex.size(), 8u);
    // The seventh corner is source node 8 at (1, 1, 1). With the shift x is 1.1, and it comes back
    // as the float nearest to that, widened to double.
    EXPECT_EQ(o.xyz(hex[6]), (std::vector<double>{(double)1.1f, 1, 1}));
}

TEST(VdmTecplotWrite, ExistingScratchNameSurvivesAndIsNotReused)
{
    std::string path = tmp("scratch");
    // The first name one would pick for the scratch library is already taken by a file whose
    // contents must not change.
    std::string plain = path + ".vdm";
    {
        std::ofstream keep(plain);
        keep << "precious";
    }
    vis_Model* m = makeModel();
    std::string scratch;
    {
        Writer w(path);
        ASSERT_EQ(vdm_TecplotLibError(w.lib), 0);
        // Asked while the library is open, because the name is needed after the Writer has gone to
        // see that the file went too.
        scratch = vdm_TecplotLibScratchName(w.lib);
        EXPECT_NE(scratch, plain);
        struct stat st;
        EXPECT_EQ(stat(scratch.c_str(), &st), 0);
        vdm_TecplotLibWriteModel(w.lib, m);
        vdm_TecplotLibClose(w.lib);
    }
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    std::ifstream keep(plain);
    std::string text;
    keep >> text;
    EXPECT_EQ(text, "precious");
    struct stat st;
    // stat has to fail here: the scratch file existed during the write and must be gone after it.
    EXPECT_NE(stat(scratch.c_str(), &st), 0);
    unlink(plain.c_str());
    unlink(path.c_str());
}

TEST(VdmTecplotWrite, TwoStatesShareTheMesh)
{
    std::string path = tmp("states");
    vis_Model* m = makeModel();
    {
        Writer w(path);
        vdm_TecplotLibWriteModel(w.lib, m);
        // The two states put 100 + n and 200 + n on node n, so a value read from the wrong state
        // differs by 100.
        w.temperature(1, 100);
        w.temperature(2, 200);
        vdm_TecplotLibClose(w.lib);
        EXPECT_EQ(vdm_TecplotLibError(w.lib), 0);
    }
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    std::ifstream f(path, std::ios::binary);
    Bytes b;
    b.b.assign((std::istreambuf_iterator<char>(f)), {});
    Opened o(b, path);
    ASSERT_EQ(o.error, 0) << o.lastText();
    // Both states write zones for the same two parts, yet nodes and elements must not double.
    EXPECT_EQ(o.count(1), 12);
    EXPECT_EQ(o.count(4), 2);
    std::vector<std::string> names = o.names();
    // the variable comes back under its contents
    int found = 0;
    // At least one name has to mark state 2; otherwise the loop below would check nothing and
    // still pass.
    for (const std::string& n : names)
        if (n.find(":2") != std::string::npos)
            found++;
    EXPECT_GE(found, 1);
    // the hexahedron's nodes carry state 2's values (node n: 200 + n)
    std::vector<int> hex = o.elem(1);
    // The name must end in ":2", so a name such as "A:20" would not count.
    for (const std::string& n : names)
        if (n.size() > 2 && n.compare(n.size() - 2, 2, ":2") == 0)
        {
            std::vector<double> v = o.read(n);
            ASSERT_EQ(v.size(), 12u) << n;
            double x[3];
            // The eighth corner of the hexahedron is source node 7. The value is looked up through
            // the element, at its node number less one, since node numbers start at 1 and the
            // vector at 0.
            vis_ConnectCoordsdv(o.mesh(), 1, &hex[7], (double(*)[3])x);
            // node 7 of the source sits at (0, 1, 1)
            EXPECT_EQ(x[0], 0);
            EXPECT_EQ(v[(size_t)hex[7] - 1], 207) << n;
        }
}

/* strand id and solution time written after a zone title */
std::pair<int, double> strandOf(const std::vector<unsigned char>& bytes, const std::string& title)
{
    // A title is stored as one 32-bit word per character with a zero word at the end, so the
    // search compares words, not bytes.
    std::vector<int32_t> want;
    for (unsigned char ch : title)
        want.push_back(ch);
    want.push_back(0);
    size_t n = bytes.size() / 4;
    // The first three words are the magic, the version and the byte-order word. The bound leaves
    // room for the four words after the title: parent, strand and a time of two words.
    for (size_t w = 3; w + want.size() + 4 < n; w++)
    {
        bool hit = true;
        for (size_t k = 0; k < want.size() && hit; k++)
        {
            int32_t v;
            memcpy(&v, &bytes[4 * (w + k)], 4);
            hit = v == want[k];
        }
        if (!hit)
            continue;
        // The parent is at this offset, the strand 4 bytes on and the time 8 bytes on.
        size_t at = 4 * (w + want.size());
        int32_t strand;
        double time;
        // Copied with memcpy because a record starts at any multiple of four bytes, which need not
        // suit a double.
        memcpy(&strand, &bytes[at + 4], 4);
        memcpy(&time, &bytes[at + 8], 8);
        return {strand, time};
    }
    // No test expects -99, so a title that is not found fails the comparison.
    return {-99, -99};
}

// Two parts in two states give four zones. With times the strands are 0, 1, 0, 1, so a part keeps
// its strand through time; without times they are 0, 1, 2, 3.
TEST(VdmTecplotWrite, StrandIdsFollowSolutionTimes)
{
    for (bool timed : {true, false})
    {
        std::string path = tmp(timed ? "timed" : "untimed");
        vis_Model* m = makeModel();
        {
            Writer w(path);
            vdm_TecplotLibWriteModel(w.lib, m);
            // 0.5 and 1.0 are exact as floats, so the times can be compared for equality after
            // widening to double.
            w.temperature(1, 100, "TEMP", timed ? 0.5f : -1);
            w.temperature(2, 200, "TEMP", timed ? 1.0f : -1);
            vdm_TecplotLibClose(w.lib);
            EXPECT_EQ(vdm_TecplotLibError(w.lib), 0);
        }
        vis_ModelFreeObjects(m);
        vis_ModelEnd(m);
        std::ifstream f(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), {});
        // The bytes are in memory by now. The timed pass writes them to this path again through
        // Opened, which then removes the file itself.
        unlink(path.c_str());
        auto a = strandOf(bytes, "Block Step 1 Incr 0");
        auto b = strandOf(bytes, "3d-2 Step 1 Incr 0");
        auto c = strandOf(bytes, "Block Step 2 Incr 0");
        auto d = strandOf(bytes, "3d-2 Step 2 Incr 0");
        EXPECT_EQ(a.first, 0);
        EXPECT_EQ(b.first, 1);
        // a time of its own starts the count again; no times continue it
        EXPECT_EQ(c.first, timed ? 0 : 2);
        EXPECT_EQ(d.first, timed ? 1 : 3);
        EXPECT_EQ(a.second, timed ? 0.5 : 0.0);
        EXPECT_EQ(d.second, timed ? 1.0 : 0.0);
        // the reader takes the times back as the states' "Time"
        if (timed)
        {
            Bytes bb;
            bb.b = bytes;
            Opened o(bb, path);
            ASSERT_EQ(o.error, 0) << o.lastText();
            // The name is made of the quantity, N for values at nodes, and the id of the state.
            int k = o.find("TEMP.N:2");
            ASSERT_GE(k, 0);
            vdm_Dataset* ds = nullptr;
            vdm_LibraryGetDataset(o.lib->frame.library, k, &ds);
            int index = 0, count = 0;
            vdm_DatasetSearchAttribute(ds, "Time", 1, &index, &count);
            // Exactly one "Time" must be there before its index is used.
            ASSERT_EQ(count, 1);
            vdm_Attribute* att = nullptr;
            vdm_DatasetGetAttribute(ds, index, &att);
            float t = 0;
            vdm_AttributeValue(att, &t);
            EXPECT_EQ(t, 1.0f);
        }
    }
}

TEST(VdmTecplotWrite, GroupMissingInAStateIsPassiveThere)
{
    std::string path = tmp("passive");
    vis_Model* m = makeModel();
    {
        Writer w(path);
        vdm_TecplotLibWriteModel(w.lib, m);
        w.temperature(1, 100);
        w.temperature(2, 200);
        // PRES is given for state 2 only, so the zones of state 1 have the variable but no values
        // for it.
        w.temperature(2, 500, "PRES");
        vdm_TecplotLibClose(w.lib);
        EXPECT_EQ(vdm_TecplotLibError(w.lib), 0);
    }
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    std::ifstream f(path, std::ios::binary);
    Bytes b;
    b.b.assign((std::istreambuf_iterator<char>(f)), {});
    Opened o(b, path);
    ASSERT_EQ(o.error, 0) << o.lastText();
    // The node is found through the element, so the check does not depend on how the reader
    // numbers the nodes.
    std::vector<int> quad = o.elem(2);
    ASSERT_EQ(quad.size(), 4u);
    std::vector<double> p2 = o.read("PRES.N:2");
    ASSERT_EQ(p2.size(), 12u);
    // the source quadrilateral's first node is node 9
    EXPECT_EQ(p2[(size_t)quad[0] - 1], 509);
    // Earlier reports are dropped, so what the capture holds from here on belongs to the read of
    // the passive variable.
    o.cap.clear();
    std::vector<double> p1 = o.read("PRES.N:1");
    EXPECT_EQ(vdm_TecplotLibError(o.lib), 0);
    // A passive variable reads as twelve zeros and without an error, not as a missing dataset.
    EXPECT_EQ(p1, std::vector<double>(12, 0.0));
    // State 1 still has its own temperature: 100 + 9 on the quadrilateral's first node.
    EXPECT_EQ(o.read("TEMP.N:1")[(size_t)quad[0] - 1], 109);
}

/* a hexahedron and a tetrahedron sharing a face corner-wise, one part */
vis_Model* solidsModel()
{
    // The tetrahedron stands on corners 2, 4 and 6, three of the four corners of the cube's face x
    // = 1, with its tip outside at x = 2. No face of one solid is therefore a whole face of the
    // other.
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 9, 2);
    for (int i = 0; i < 8; i++)
    {
        double x[3] = {(double)(i & 1), (double)((i >> 1) & 1), (double)(i >> 2)};
        vis_ConnectSetCoordsdv(c, i + 1, x);
    }
    double apex[3] = {2, 0.5, 0.5};
    vis_ConnectSetCoordsdv(c, 9, apex);
    const int hex[8] = {1, 2, 4, 3, 5, 6, 8, 7};
    const int tet[4] = {2, 4, 6, 9};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TETRAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, tet);
    // Both solids are in part 1, so the grouped writer can put them in one zone despite their
    // different shapes.
    vis_ConnectSetElemAssoc(c, 3, 1, 1);
    vis_ConnectSetElemAssoc(c, 3, 2, 1);
    vis_ModelSetObject(model, 2080, c);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, 2070, gf);
    return model;
}

TEST(VdmTecplotWrite, GroupedSolidsMakeOnePolyhedronZone)
{
    std::string path = tmp("grouped");
    vis_Model* m = solidsModel();
    {
        Writer w(path);
        // Switches the grouping on, and has to come before the model is written.
        vdm_TecplotLibSetParami(w.lib, 1, 1);
        vdm_TecplotLibWriteModel(w.lib, m);
        vdm_TecplotLibClose(w.lib);
        EXPECT_EQ(vdm_TecplotLibError(w.lib), 0)
            << (w.cap.reports().empty() ? "" : w.cap.reports().back().text);
    }
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    std::ifstream f(path, std::ios::binary);
    Bytes b;
    b.b.assign((std::istreambuf_iterator<char>(f)), {});
    // The same bytes are opened twice: with convention 0 the elements stay polyhedra, with 0x20000
    // the reader gives back the known shapes.
    for (int conv : {0, 0x20000})
    {
        // Opened removes the file it opens, so each pass gets a path of its own and the written
        // file is unlinked after the loop.
        Opened o(b, path + std::to_string(conv), conv);
        ASSERT_EQ(o.error, 0) << o.lastText();
        EXPECT_EQ(o.count(1), 9);
        ASSERT_EQ(o.count(4), 2);
        int s1, s2, mi, mj, mk;
        vis_ConnectTopology(o.mesh(), 1, &s1, &mi, &mj, &mk);
        vis_ConnectTopology(o.mesh(), 2, &s2, &mi, &mj, &mk);
        EXPECT_EQ(o.assoc(8, 1), 7); // the file's polyhedron zone type
        if (conv)
        {
            EXPECT_EQ(s1, SYS_SHAPE_HEXAHEDRON);
            EXPECT_EQ(s2, SYS_SHAPE_TETRAHEDRON);
            std::vector<int> tet = o.elem(2);
            // The shape is rebuilt from faces, so the test asks for the right four nodes and not
            // for their order.
            std::sort(tet.begin(), tet.end());
            EXPECT_EQ(tet, (std::vector<int>{2, 4, 6, 9}));
        }
        else
        {
            EXPECT_EQ(s1, SYS_SHAPE_POLYHEDRON);
            EXPECT_EQ(s2, SYS_SHAPE_POLYHEDRON);
        }
    }
    unlink(path.c_str());
}

TEST(VdmTecplotWrite, GroupedSurfacesMakeOnePolygonZone)
{
    // a quadrilateral and a triangle sharing an edge, one part
    vis_Model* m = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 5, 2);
    // Nodes 1 to 4 run round a unit square and node 5 is the tip of the triangle; the shared edge
    // is 2 to 3.
    const double xy[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5, 0}};
    for (int i = 0; i < 5; i++)
        vis_ConnectSetCoordsdv(c, i + 1, xy[i]);
    const int quad[4] = {1, 2, 3, 4}, tri[3] = {2, 5, 3};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, tri);
    // One part for both, as the grouping needs.
    vis_ConnectSetElemAssoc(c, 3, 1, 1);
    vis_ConnectSetElemAssoc(c, 3, 2, 1);
    vis_ModelSetObject(m, 2080, c);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(m, 2070, gf);
    std::string path = tmp("polygons");
    {
        Writer w(path);
        vdm_TecplotLibSetParami(w.lib, 1, 1);
        vdm_TecplotLibWriteModel(w.lib, m);
        vdm_TecplotLibClose(w.lib);
        EXPECT_EQ(vdm_TecplotLibError(w.lib), 0);
    }
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    std::ifstream f(path, std::ios::binary);
    Bytes b;
    b.b.assign((std::istreambuf_iterator<char>(f)), {});
    // This convention turns the polygons back into a quadrilateral and a triangle.
    Opened o(b, path, 0x20000);
    ASSERT_EQ(o.error, 0) << o.lastText();
    ASSERT_EQ(o.count(4), 2);
    // 6 is the polygon zone type, as 7 is the polyhedron one.
    EXPECT_EQ(o.assoc(8, 1), 6);
    int s1, s2, mi, mj, mk;
    vis_ConnectTopology(o.mesh(), 1, &s1, &mi, &mj, &mk);
    vis_ConnectTopology(o.mesh(), 2, &s2, &mi, &mj, &mk);
    EXPECT_EQ(s1, SYS_SHAPE_QUADRILATERAL);
    EXPECT_EQ(s2, SYS_SHAPE_TRIANGLE);
    std::vector<int> q = o.elem(1), t = o.elem(2);
    // the quadrilateral runs round its edges, not across a diagonal
    ASSERT_EQ(q.size(), 4u);
    for (int k = 0; k < 4; k++)
    {
        // The diagonals 1-3 and 2-4 add up to 4 and 6, while the edges add up to 3, 5, 7 and 5, so
        // the sum alone tells them apart. The index wraps, so the closing edge is checked as well.
        int a = q[(size_t)k], b2 = q[(size_t)(k + 1) % 4];
        EXPECT_TRUE(a + b2 != 4 && a + b2 != 6) << a << "-" << b2;
    }
    // Sorting comes after the walk round the edges, which needs the order as it was read.
    std::sort(q.begin(), q.end());
    std::sort(t.begin(), t.end());
    EXPECT_EQ(q, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t, (std::vector<int>{2, 3, 5}));
}

TEST(VdmTecplotWrite, NotOpenAndNoMesh)
{
    kittest::ReportCapture cap;
    vdm_TecplotLib* lib = vdm_TecplotLibBegin();
    // The missing open is reported ahead of the null model: the error is the one for the
    // operation, not for the object.
    vdm_TecplotLibWriteModel(lib, nullptr);
    EXPECT_EQ(vdm_TecplotLibError(lib), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
    std::string path = tmp("nomesh");
    // The same library goes on after the refused call and must open normally.
    lib->frame.status = 2;
    vdm_TecplotLibOpen(lib, 0, path.c_str(), 23);
    vis_Model* empty = vis_ModelBegin();
    // The model is there but holds no mesh, so the report names the Connect object.
    vdm_TecplotLibWriteModel(lib, empty);
    EXPECT_EQ(vdm_TecplotLibError(lib), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().text, "Connect object");
    vdm_TecplotLibClose(lib);
    // Nothing was put into this model, so there are no objects to free first.
    vis_ModelEnd(empty);
    vdm_TecplotLibEnd(lib);
    unlink(path.c_str());
}

TEST(VdmTecplotWrite, ShortWritesFailTheClose)
{
    // the file name leads to a device that takes no bytes; the scratch
    // library still goes beside the name, where there is room
    std::string path = tmp("full");
    // Opening /dev/full works but writing to it fails for lack of space, which imitates a full
    // disk.
    ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
    vis_Model* m = makeModel();
    {
        kittest::ReportCapture cap;
        vdm_TecplotLib* lib = vdm_TecplotLibBegin();
        lib->frame.status = 2;
        vdm_TecplotLibOpen(lib, 0, path.c_str(), 23);
        ASSERT_EQ(vdm_TecplotLibError(lib), 0);
        vdm_TecplotLibWriteModel(lib, m);
        // Writing the model must still succeed; the failure is expected from Close, so a caller
        // has to check the error after closing.
        EXPECT_EQ(vdm_TecplotLibError(lib), 0);
        vdm_TecplotLibClose(lib);
        EXPECT_EQ(vdm_TecplotLibError(lib), SYS_ERROR_FILE);
        // Asserted because the next line takes the last report, which an empty list does not have.
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_TecplotLibClose");
        vdm_TecplotLibEnd(lib);
    }
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    // Removes the link, not the device it points to.
    unlink(path.c_str());
}
} // namespace test_vdm_tecplot_write
