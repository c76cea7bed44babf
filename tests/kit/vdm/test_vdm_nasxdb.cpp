// XDB databases through the NASTRAN reader object: the forms of the file,
// the model tables, the refusals, result datasets read whole and by
// columns, and the library manager loading model and states. The files
// come from the test-side writer of the page layout (xdb_writer.h).
#include "../kit_test_util.h"
#include "xdb_writer.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_naslib.h"
#include "vdm_nasxdb.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_lcase.h"
#include "vis_rcase.h"
#include "vdm_attribute.h"
#include "vdm_nasfildata.h"
#include "vis_gridfun.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_nasxdb
{
using namespace xdbwriter;

std::string scratch(const char* name)
{
    static std::string dir;
    if (dir.empty())
    {
        char tmpl[] = "/tmp/kitnasxdbXXXXXX";
        char* d = mkdtemp(tmpl);
        dir = d ? d : "/tmp";
    }
    return dir + "/" + name;
}

Record grid(int id, double x, double y, double z, int cp = 0, int cd = 0)
{
    return {I(0), I(id), R(x), R(y), R(z), I(cd), I(cp), I(0)};
}

// a shell of four grids with its thickness, offset, angle and system words
Record quad(int id, int pid, int g1, int g2, int g3, int g4, Word theta, Word mcid)
{
    Record r = {I(id), I(pid), I(g1), I(g2), I(g3), I(g4), theta, R(0.0)};
    for (int k = 0; k < 4; k++)
        r.push_back(R(0.25));
    r.push_back(I(0));
    r.push_back(mcid);
    return r;
}

// a solid of the given corner grids; the midside words are 0
Record solid(int id, int pid, std::vector<int> corners, int nodes)
{
    Record r = {I(id), I(pid)};
    for (int k = 0; k < nodes; k++)
        r.push_back(I(k < (int)corners.size() ? corners[(size_t)k] : 0));
    return r;
}

// grids 1..8 of a unit cube; a quadrilateral on its base, a tetrahedron
// and a hexahedron; their properties and material; the solver's numbers
// of the grids (sequence number = id) and elements
void model(Writer& w)
{
    Table& g = w.add("GRID");
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int k = 0; k < 8; k++)
        g.records.push_back(grid(k + 1, x[k][0], x[k][1], x[k][2]));
    w.add("CQD4").records.push_back(quad(10, 1, 1, 2, 3, 4, R(30.0), I(-1)));
    w.add("CTET").records.push_back(solid(20, 2, {1, 2, 3, 5}, 10));
    w.add("CHEX").records.push_back(solid(30, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 20));
    w.add("PSHELL").records.push_back(
        {I(1), I(1), R(0.25), I(1), R(1.0), I(1), R(0.833333), R(0.0), I(-1), I(-1), I(0)});
    w.add("PSOLID").records.push_back({I(2), I(1), I(0)});
    w.add("MAT1").records.push_back({I(1), R(210000.0), R(0.0), R(0.3), R(7.8e-9)});
    Table& eq = w.add("EQEXING");
    for (int k = 1; k <= 8; k++)
        eq.records.push_back({I(k), I(k * 10 + 1)});
    // the factor comes last: every pair before it waits for it
    eq.records.push_back({I(0), I(10)});
    Table& ee = w.add("EQEXINE");
    ee.records.push_back({I(10), I(101)});
    ee.records.push_back({I(20), I(214)});
    ee.records.push_back({I(30), I(302)});
}

// displacements of grid k: (k, 2k, 3k, 0.1k, 0.2k, 0.3k) + step offset
void displacements(Writer& w, int subcase, int steps, int acode = 1)
{
    Table& t = w.add("DISPR", subcase, 0, acode);
    if (steps > 1)
        t.records.push_back({I(0), I(100)});
    for (int s = 1; s <= steps; s++)
        for (int k = 1; k <= 8; k++)
        {
            int key = steps > 1 ? k * 100 + s : k;
            double o = 1000.0 * (s - 1);
            t.records.push_back({I(key), R(o + k), R(o + 2 * k), R(o + 3 * k), R(o + 0.1 * k),
                                 R(o + 0.2 * k), R(o + 0.3 * k)});
        }
}

// a solid stress record: the element's internal number, then centre values
// at words 6, 14, 20, 7, 15, 21 (xx, yy, zz, xy, yz, zx)
Record stress(int internal, const double v[6])
{
    Record r(22, I(0));
    r[0] = I(internal);
    const int at[6] = {6, 14, 20, 7, 15, 21};
    for (int k = 0; k < 6; k++)
        r[(size_t)at[k] - 1] = R(v[k]);
    return r;
}

// the cube's model with the two fibres of its quadrilateral: distance,
// xx, yy, xy of each (11, 12, 13 and 21, 22, 23)
void shellFibres(Writer& w)
{
    model(w);
    Record r = {I(1), R(-0.1), R(11.0), R(12.0), R(13.0), R(0),   R(0),
                R(0), R(0),    R(0.1),  R(21.0), R(22.0), R(23.0)};
    w.add("SQD4R", 1, 0, 1).records.push_back(r);
}

struct Lib
{
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> lib{vdm_NASLibBegin(), vdm_NASLibEnd};
    std::unique_ptr<vdm_DataFun, void (*)(vdm_DataFun*)> df{vdm_DataFunBegin(), vdm_DataFunEnd};
    Lib() { vdm_NASLibDataFun(lib.get(), df.get()); }
    vdm_NASLib* p() { return lib.get(); }
    vdm_DataFun* f() { return df.get(); }
    int open(const std::string& path)
    {
        vdm_DataFunOpen(f(), 0, path.c_str(), VDM_NASTRAN_XDB);
        return vdm_DataFunError(f());
    }
    int find(const std::string& name)
    {
        int n = 0;
        vdm_DataFunNumDataset(f(), &n);
        for (int i = 0; i < n; i++)
        {
            char s[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(f(), i, s, &lrec, &nrow, &ncol, &type);
            if (name == s)
                return i;
        }
        return -1;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        int n = 0;
        vdm_DataFunNumDataset(f(), &n);
        for (int i = 0; i < n; i++)
        {
            char s[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(f(), i, s, &lrec, &nrow, &ncol, &type);
            out.push_back(s);
        }
        return out;
    }
    std::vector<float> read(const std::string& name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        char s[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(f(), idst, s, &lrec, &nrow, &ncol, &type);
        std::vector<float> v((size_t)lrec * (type == 6 ? 2 : 1));
        vdm_DataFunReadDataset(f(), idst, v.data());
        return v;
    }
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_NASLibGetConnect(p(), &c);
        return c;
    }
};

// the value of a dataset's attribute; false when it has none of that name
bool attrValue(vdm_Dataset* d, const char* name, void* value)
{
    int idx[2] = {-1, -1}, count = 0;
    vdm_DatasetSearchAttribute(d, name, 2, idx, &count);
    vdm_Attribute* at = nullptr;
    if (count > 0)
        vdm_DatasetGetAttribute(d, idx[0], &at);
    if (at)
        vdm_AttributeValue(at, value);
    return at != nullptr;
}

int nodeId(vis_Connect* c, int i)
{
    int id = 0;
    vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
    return id;
}
int elemOf(vis_Connect* c, int id)
{
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= ne; i++)
    {
        int e = 0;
        vis_ConnectElemAssoc(c, 10, 1, &i, &e);
        if (e == id)
            return i;
    }
    return 0;
}
std::vector<int> gridsOf(vis_Connect* c, int elem)
{
    int nix = 0, ix[64];
    vis_ConnectElemNode(c, elem, &nix, ix);
    std::vector<int> out;
    for (int k = 0; k < nix; k++)
        out.push_back(nodeId(c, ix[k]));
    return out;
}
} // namespace test_vdm_nasxdb

using namespace test_vdm_nasxdb;

// The four forms of the file (4- and 8-byte words, either byte order) give
// the same model and the version text of header word 13.
TEST(NASXDB, EveryFormGivesTheSameModel)
{
    for (int wide = 0; wide < 2; wide++)
        for (int reverse = 0; reverse < 2; reverse++)
        {
            SCOPED_TRACE(std::to_string(wide) + " " + std::to_string(reverse));
            Writer w;
            w.wide = wide;
            w.reverse = reverse;
            model(w);
            std::string path = w.save(scratch("form.xdb"));
            Lib l;
            ASSERT_EQ(l.open(path), 0);
            EXPECT_STREQ(vdm_NASLib_XDBVersion(l.p()), "2005");
            vis_Connect* c = l.mesh();
            ASSERT_NE(c, nullptr);
            int nn = 0, ne = 0;
            vis_ConnectInq(c, &nn, &ne);
            EXPECT_EQ(nn, 8);
            EXPECT_EQ(ne, 3);
            for (int i = 1; i <= nn; i++)
            {
                double x[1][3];
                vis_ConnectCoordsdv(c, 1, &i, x);
                int id = nodeId(c, i);
                EXPECT_EQ(x[0][2], id >= 5 ? 1.0 : 0.0) << id;
            }
            int quad = elemOf(c, 10), tet = elemOf(c, 20), hex = elemOf(c, 30);
            ASSERT_GT(quad, 0);
            ASSERT_GT(tet, 0);
            ASSERT_GT(hex, 0);
            EXPECT_EQ(gridsOf(c, quad), (std::vector<int>{1, 2, 3, 4}));
            // midside words of 0: linear solids
            EXPECT_EQ(gridsOf(c, tet), (std::vector<int>{1, 2, 3, 5}));
            EXPECT_EQ(gridsOf(c, hex), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
            int shape = 0, maxi = 0, maxj = 0, maxk = 0;
            vis_ConnectTopology(c, hex, &shape, &maxi, &maxj, &maxk);
            EXPECT_EQ(shape, SYS_SHAPE_HEXAHEDRON);
            EXPECT_LE(maxi, 2);
            // the solver's sequence numbers of the grids (intern0)
            for (int i = 1; i <= nn; i++)
            {
                int seq = 0;
                vis_ConnectNodeAssoc(c, 37, 1, &i, &seq);
                EXPECT_EQ(seq, nodeId(c, i));
            }
            EXPECT_GE(l.find("X.N"), 0);
            // the model parameters name the library type, the header the
            // version
            std::vector<float> par = l.read("PARAMETER.INT.T");
            ASSERT_GE(par.size(), 14u);
            int ints[14];
            std::memcpy(ints, par.data(), sizeof ints);
            EXPECT_EQ(ints[0], 8);
            EXPECT_EQ(ints[1], 3);
            EXPECT_EQ(ints[13], 33);
            std::vector<float> hol = l.read("PARAMETER.HOL.T");
            ASSERT_GE(hol.size() * 4, 112u);
            EXPECT_EQ(std::string((const char*)hol.data() + 96, 4), "2005");
        }
}

// Refusals: each file ends the open with its code and text.
TEST(NASXDB, RefusedFiles)
{
    struct Case
    {
        const char* what;
        void (*make)(Writer&);
        int code;
        const char* text; // %s: the path
    };
    const Case cases[] = {
        {"both header words above 900000000 either way",
         [](Writer& w)
         {
             model(w);
             w.rawhead = true;
             w.head[0] = 0xFFFFFFF0u;
             w.head[1] = 0xF1FFFFFFu;
         },
         6, "Invalid XDB file= %s"},
        {"directory page beyond the file",
         [](Writer& w)
         {
             model(w);
             w.baddir = true;
         },
         6, "Invalid XDB file= %s"},
        {"first data page of a table beyond the file",
         [](Writer& w)
         {
             model(w);
             w.tables[0].badfirst = true;
         },
         6, "Invalid XDB file= %s"},
        {"SUBCASE table (NUL eighth) with an unreadable first page",
         [](Writer& w)
         {
             model(w);
             w.add("SUBCASE").badfirst = true;
         },
         6, "Invalid XDB file= %s"},
        {"record of a table that cannot be read",
         [](Writer& w)
         {
             model(w);
             w.tables[0].badlink = true;
         },
         6, "Invalid XDB file= %s"},
        {"record of a result table that cannot be read",
         [](Writer& w)
         {
             model(w);
             displacements(w, 1, 1);
             w.tables.back().badlink = true;
         },
         6, "Invalid XDB file= %s"},
        {"no elements", [](Writer& w) { w.add("GRID").records.push_back(grid(1, 0, 0, 0)); }, 8,
         "No nodes or elements defined"},
        {"no grids",
         [](Writer& w) { w.add("CQD4").records.push_back(quad(10, 1, 1, 2, 3, 4, R(0.0), I(-1))); },
         8, "No nodes or elements defined"},
        {"duplicate element id",
         [](Writer& w)
         {
             model(w);
             w.add("CQD4").records.push_back(quad(20, 1, 1, 2, 3, 4, R(0.0), I(-1)));
         },
         1, "Duplicate element id= 20"},
        {"duplicate element id beyond the usual range",
         [](Writer& w)
         {
             model(w);
             Table& q = w.add("CQD4");
             q.records.push_back(quad(100000000, 1, 1, 2, 3, 4, R(0.0), I(-1)));
             q.records.push_back(quad(100000000, 1, 5, 6, 7, 8, R(0.0), I(-1)));
         },
         1, "Duplicate element id= 100000000"},
        {"rigid element on a pool that was not read",
         [](Writer& w)
         {
             model(w);
             w.add("RBE2").records.push_back({I(40), I(1), I(123456), I(77)});
         },
         6, "Invalid RBEPOOL= 77"},
        {"pool chain that comes back",
         [](Writer& w)
         {
             model(w);
             Table& p = w.add("RBEPOOL");
             p.records.push_back({I(5), I(6), R(0), I(2), I(123456)});
             p.records.push_back({I(6), I(5), R(0), I(3), I(123456)});
             w.add("RBE2").records.push_back({I(40), I(1), I(123456), I(5)});
         },
         6, "Invalid RBEPOOL= 5"},
        {"equivalence pairs without a factor",
         [](Writer& w)
         {
             model(w);
             w.add("EQEXING").records.push_back({I(3), I(31)});
         },
         6, "Invalid EQEXING block. ifact not defined"},
        {"element on an undefined grid",
         [](Writer& w)
         {
             model(w);
             w.add("CQD4").records.push_back(quad(11, 1, 1, 2, 3, 99, R(0.0), I(-1)));
         },
         -1, "node= 99"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Writer w;
        k.make(w);
        std::string path = w.save(scratch("bad.xdb"));
        kittest::ReportCapture cap;
        Lib l;
        int err = l.open(path);
        if (k.code > 0)
            EXPECT_EQ(err, k.code);
        else
            EXPECT_NE(err, 0);
        char text[600];
        snprintf(text, sizeof text, k.text, path.c_str());
        bool found = false;
        for (const auto& r : cap.reports())
            found = found || r.text.find(text) != std::string::npos;
        EXPECT_TRUE(found) << text;
        EXPECT_EQ(l.mesh(), nullptr);
    }
}

// "SUBCASE " with a blank eighth character is some other table: its
// unreadable page is never opened.
TEST(NASXDB, BlankEighthIsNotTheSubcaseTable)
{
    Writer w;
    model(w);
    w.add("SUBCASE ").badfirst = true;
    Lib l;
    EXPECT_EQ(l.open(w.save(scratch("sub.xdb"))), 0);
}

TEST(NASXDB, WritingRefused)
{
    kittest::ReportCapture cap;
    Lib l;
    vdm_NASLibSetStatus(l.p(), 2);
    vdm_DataFunOpen(l.f(), 0, scratch("w.xdb").c_str(), VDM_NASTRAN_XDB);
    EXPECT_NE(vdm_DataFunError(l.f()), 0);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "XDB not supported for writing");
}

// A byte-reversed 4-byte file whose page size has its low byte's top bit
// set (200 = 0xC8) reads its first word as a negative int: it is still the
// reversed form, not a refusal.
TEST(NASXDB, ReversedPageSizeWithHighLowByte)
{
    Writer w;
    w.pagesize = 200;
    w.reverse = true;
    model(w);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("ps200.xdb"))), 0);
    int nn = 0, ne = 0;
    vis_ConnectInq(l.mesh(), &nn, &ne);
    EXPECT_EQ(nn, 8);
}

// Element records: orientation grid or vector, the shell angle or system,
// own properties of springs, the eight-node CQUAD, fastener grids.
TEST(NASXDB, ElementRecords)
{
    Writer w;
    model(w);
    Table& bar = w.add("CBAR");
    // word 6 -1: word 5 is the orientation grid
    bar.records.push_back({I(50), I(3), I(1), I(2), I(7), I(-1), I(0)});
    // otherwise words 5 to 7 are a vector
    bar.records.push_back({I(51), I(3), I(2), I(3), R(0.0), R(0.0), R(1.0)});
    Table& q = w.add("CQD4");
    q.records.push_back(quad(60, 1, 5, 6, 7, 8, R(1030.0), I(-1)));
    q.records.push_back(quad(61, 1, 5, 6, 7, 8, I(-1), I(5)));
    // property id 0: the element id stands for it, so that two such
    // springs do not share one property; a named one is shared
    Table& el = w.add("CELAS1");
    el.records.push_back({I(70), I(0), I(1), I(2), I(1), I(1)});
    el.records.push_back({I(72), I(0), I(1), I(2), I(1), I(1)});
    el.records.push_back({I(73), I(5), I(1), I(2), I(1), I(1)});
    el.records.push_back({I(74), I(5), I(1), I(2), I(1), I(1)});
    w.add("PELAS").records.push_back({I(5), R(100.0), R(0.0), R(0.0)});
    Record cq = {I(80), I(4), I(1), I(2), I(3), I(4), I(0), I(0), I(0), I(0), I(-1)};
    w.add("CQUAD").records.push_back(cq);
    Record fast(40, I(0));
    fast[0] = I(90);
    fast[1] = I(5);
    fast[8] = I(3); // word 9
    fast[9] = I(4);
    fast[10] = I(6);
    fast[11] = I(0);
    w.add("CFASTP").records.push_back(fast);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("elem.xdb"))), 0);
    vis_Connect* c = l.mesh();
    int b0 = elemOf(c, 50), b1 = elemOf(c, 51);
    ASSERT_GT(b0, 0);
    int g0 = 0;
    vis_ConnectElemAssoc(c, 30, 1, &b0, &g0);
    EXPECT_EQ(g0, 7);
    const void* recs = nullptr;
    int n = 0;
    vdm_NASLibGetExtras(l.p(), 3, &recs, &n);
    bool vector = false;
    for (int k = 0; k < n; k++)
    {
        const vdm_NASElemSysRec& r = ((const vdm_NASElemSysRec*)recs)[k];
        if (r.elem == b1)
            vector = r.v[2] == 1.0 && r.v[0] == 0.0;
    }
    EXPECT_TRUE(vector);
    // 1030 names system 1 with angle 0; 30 is an angle; -1 and word 14 5
    // give system 5
    vdm_NASLibGetExtras(l.p(), 2, &recs, &n);
    struct Want
    {
        int id, mcid;
        double theta;
    };
    for (const Want& want : {Want{60, 1, 0.0}, Want{10, -1, 30.0}, Want{61, 5, 0.0}})
    {
        int e = elemOf(c, want.id);
        bool seen = false;
        for (int k = 0; k < n; k++)
        {
            const vdm_NASOrientRec& r = ((const vdm_NASOrientRec*)recs)[k];
            if (r.elem != e)
                continue;
            seen = true;
            EXPECT_EQ(r.mcid < 0 ? -1 : r.mcid, want.mcid) << want.id;
            if (want.mcid < 0)
            {
                EXPECT_DOUBLE_EQ(r.theta, want.theta) << want.id;
            }
        }
        EXPECT_TRUE(seen) << want.id;
    }
    auto propOf = [&](int id)
    {
        int e = elemOf(c, id), pid = 0;
        vis_ConnectElemAssoc(c, 2, 1, &e, &pid);
        return pid;
    };
    EXPECT_NE(propOf(70), 0);
    EXPECT_NE(propOf(70), propOf(72));
    EXPECT_EQ(propOf(73), propOf(74));
    int cquad = elemOf(c, 80);
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, cquad, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, SYS_SHAPE_QUADRILATERAL);
    EXPECT_EQ(maxj, 0);
    EXPECT_EQ(gridsOf(c, elemOf(c, 90)), (std::vector<int>{3, 6}));
}

// Records that cannot be used are passed over, and the open goes on: a
// surface of five grids, a force in a system the model lacks, a ply
// extension chain that comes back to its start.
TEST(NASXDB, UnusableRecordsAreSkipped)
{
    Writer w;
    model(w);
    Table& hb = w.add("CHBDYG");
    Record five(16, I(0)), four(16, I(0));
    five[0] = I(80);
    four[0] = I(81);
    five[2] = four[2] = I(5); // the surface kind of a quadrilateral
    for (int k = 0; k < 5; k++)
        five[(size_t)(8 + k)] = I(k + 1);
    for (int k = 0; k < 4; k++)
        four[(size_t)(8 + k)] = I(k + 5);
    hb.records.push_back(five);
    hb.records.push_back(four);
    Table& f = w.add("FORCE", 0, 4);
    f.records.push_back({I(2), I(77), R(2.0), R(1.0), R(0.0), R(0.0)});
    f.records.push_back({I(3), I(0), R(1.0), R(0.0), R(5.0), R(0.0)});
    Table& ext = w.add("PCOMPEXT");
    ext.records.push_back({I(1), I(2), I(1), R(0.5), R(0.0), I(0)});
    ext.records.push_back({I(2), I(1), I(1), R(0.5), R(90.0), I(0)});
    w.add("PCOMP").records.push_back({I(9), I(1), I(0), R(0.0), R(0.0)});
    w.add("CQD4").records.push_back(quad(12, 9, 5, 6, 7, 8, R(0.0), I(-1)));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("skip.xdb"))), 0);
    vis_Connect* c = l.mesh();
    EXPECT_EQ(elemOf(c, 80), 0);
    ASSERT_GT(elemOf(c, 81), 0);
    EXPECT_EQ(gridsOf(c, elemOf(c, 81)), (std::vector<int>{5, 6, 7, 8}));
    void* lcase = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetLCase(l.p()), 4, &lcase);
    ASSERT_NE(lcase, nullptr);
    int nn = 0, ne = 0, n2 = 0, n3 = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= nn; i++)
    {
        if (nodeId(c, i) == 2)
            n2 = i;
        if (nodeId(c, i) == 3)
            n3 = i;
    }
    double fv[3] = {0, 0, 0};
    vis_LCaseConcdv((vis_LCase*)lcase, n2, 1, fv);
    EXPECT_EQ(fv[0], 0.0);
    vis_LCaseConcdv((vis_LCase*)lcase, n3, 1, fv);
    EXPECT_NEAR(fv[1], 5.0, 1e-6);
    int quad = elemOf(c, 12), pid = 0;
    vis_ConnectElemAssoc(c, 2, 1, &quad, &pid);
    void* v = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetEProp(l.p()), pid, &v);
    ASSERT_NE(v, nullptr);
    int plies = 0;
    vis_EPropValueInteger((vis_EProp*)v, 96, &plies);
    EXPECT_EQ(plies, 2);
}

// A table that can no longer be read when a dataset is: the values read
// stay, and the read reports the file.
TEST(NASXDB, ReadOfAnUnreadableTableReports)
{
    Writer w;
    model(w);
    displacements(w, 1, 1);
    std::string path = w.save(scratch("gone.xdb"));
    Lib l;
    ASSERT_EQ(l.open(path), 0);
    int idst = l.find("D.N:1:1");
    ASSERT_GE(idst, 0);
    // only the header and the directory pages are left
    ASSERT_EQ(truncate(path.c_str(), (off_t)(w.pagesize * 4 * 3)), 0);
    kittest::ReportCapture cap;
    std::vector<float> v(48, 9.0f);
    vdm_DataFunReadDataset(l.f(), idst, v.data());
    EXPECT_EQ(vdm_DataFunError(l.f()), 6);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "Invalid XDB file= " + path);
    EXPECT_EQ(v[0], 0.0f);
}

// A dataset fed by two tables whose first is damaged once the file is
// open: the read reports the file, and the second table's values still
// come. The damage is a data page cut off the end of the file (the table
// cannot be opened) or a link from its data page beyond the file (its
// record cannot be read).
TEST(NASXDB, DamagedTableLeavesTheOthersRead)
{
    const double a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {10, 20, 30, 40, 50, 60};
    for (int damage = 0; damage < 2; damage++)
    {
        SCOPED_TRACE(damage == 0 ? "page cut off" : "link beyond");
        Writer w;
        model(w);
        const size_t tet = w.tables.size();
        Table& first = w.add("STETR", 1, 0, 1);
        first.records.push_back(stress(2, a));
        first.datalast = true;
        w.add("SHEXR", 1, 0, 1).records.push_back(stress(3, b));
        std::string path = w.save(scratch("damaged.xdb"));
        // the tetrahedra's data page (4-byte words), from their entry
        const int64_t perdir = (w.pagesize - 4) / 24;
        const int64_t at =
            (2 + (int64_t)tet / perdir - 1) * w.pagesize + 4 + 24 * ((int64_t)tet % perdir) + 15;
        int32_t page = 0;
        std::memcpy(&page, &w.bytes[(size_t)at * 4], 4);
        ASSERT_EQ((int64_t)page * w.pagesize * 4, (int64_t)w.bytes.size());
        Lib l;
        ASSERT_EQ(l.open(path), 0);
        int idst = l.find("S.E:1:1");
        ASSERT_GE(idst, 0);
        if (damage == 0)
            ASSERT_EQ(truncate(path.c_str(), (off_t)((page - 1) * w.pagesize * 4)), 0);
        else
        {
            FILE* f = std::fopen(path.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            const int32_t beyond = page + 40;
            ASSERT_EQ(std::fseek(f, (long)(((page - 1) * w.pagesize + 1) * 4), SEEK_SET), 0);
            ASSERT_EQ(std::fwrite(&beyond, 4, 1, f), 1u);
            std::fclose(f);
        }
        kittest::ReportCapture cap;
        std::vector<float> s(18, 9.0f);
        vdm_DataFunReadDataset(l.f(), idst, s.data());
        EXPECT_EQ(vdm_DataFunError(l.f()), SYS_ERROR_FILE);
        EXPECT_FALSE(cap.reports().empty());
        if (!cap.reports().empty())
        {
            EXPECT_EQ(cap.reports().back().text, "Invalid XDB file= " + path);
        }
        vis_Connect* c = l.mesh();
        int hex = elemOf(c, 30), quad = elemOf(c, 10);
        for (int k = 0; k < 6; k++)
        {
            EXPECT_NEAR(s[(size_t)(hex - 1) * 6 + k], b[k], 1e-4) << k;
            EXPECT_EQ(s[(size_t)(quad - 1) * 6 + k], 0.0f) << k;
        }
    }
}

// An axisymmetric triangle makes the model two-dimensional: its element
// says of which kind (featwod, 3 axisymmetric).
TEST(NASXDB, AxisymmetricElementsMakeATwoDimensionalModel)
{
    Writer w;
    model(w);
    Record tx = {I(15), I(1), I(1), I(0), I(2), I(0), I(3), I(0), I(-1)};
    w.add("CTX6").records.push_back(tx);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("axi.xdb"))), 0);
    vis_Connect* c = l.mesh();
    int tri = elemOf(c, 15), quad = elemOf(c, 10), kind = -1;
    ASSERT_GT(tri, 0);
    vis_ConnectElemAssoc(c, 25, 1, &tri, &kind);
    EXPECT_EQ(kind, 3);
    kind = -1;
    vis_ConnectElemAssoc(c, 25, 1, &quad, &kind);
    EXPECT_EQ(kind, 0);
}

// Grids in systems, equivalence numbers, rigid elements over pool chains
// and composites over ply extensions.
TEST(NASXDB, ModelAssembly)
{
    Writer w;
    model(w);
    // system 7: rectangular, its axes the columns of the file's matrix
    // (stored transposed as the rows of the kit's triad); system 8
    // spherical
    Table& cs = w.add("CSTM");
    cs.records.push_back({I(7), I(1), R(10.0), R(0.0), R(0.0), R(0.0), R(1.0), R(0.0), R(-1.0),
                          R(0.0), R(0.0), R(0.0), R(0.0), R(1.0)});
    cs.records.push_back({I(8), I(3), R(0.0), R(0.0), R(0.0), R(1.0), R(0.0), R(0.0), R(0.0),
                          R(1.0), R(0.0), R(0.0), R(0.0), R(1.0)});
    Table& g = w.add("GRID");
    g.records.push_back(grid(9, 1.0, 0.0, 0.0, 7));
    g.records.push_back(grid(11, 2.0, 90.0, 0.0, 8));
    Table& eq = w.add("EQEXING");
    eq.records.push_back({I(100), I(2003)});
    eq.records.push_back({I(0), I(1000)});
    Table& pool = w.add("RBEPOOL");
    pool.records.push_back({I(1), I(2), R(0), I(1), I(123), I(2), I(123)});
    pool.records.push_back({I(2), I(0), R(0), I(3), I(123)});
    pool.records.push_back({I(3), I(2), R(0), I(4), I(456)});
    w.add("RBE1").records.push_back({I(45), I(1), I(3)});
    Table& ext = w.add("PCOMPEXT");
    ext.records.push_back({I(1), I(2), I(1), R(0.5), R(0.0), I(0), I(1), R(0.5), R(45.0), I(0)});
    ext.records.push_back({I(2), I(0), I(1), R(1.0), R(90.0), I(0)});
    w.add("PCOMP").records.push_back({I(9), I(1), I(0), R(0.0), R(0.0)});
    w.add("CQD4").records.push_back(quad(12, 9, 5, 6, 7, 8, R(0.0), I(-1)));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("asm.xdb"))), 0);
    vis_Connect* c = l.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    auto nodeOf = [&](int id)
    {
        for (int i = 1; i <= nn; i++)
            if (nodeId(c, i) == id)
                return i;
        return 0;
    };
    // local x along global -y, origin (10, 0, 0): (1, 0, 0) is (10, -1, 0)
    double x[1][3];
    int n9 = nodeOf(9);
    ASSERT_GT(n9, 0);
    vis_ConnectCoordsdv(c, 1, &n9, x);
    EXPECT_NEAR(x[0][0], 10.0, 1e-9);
    EXPECT_NEAR(x[0][1], -1.0, 1e-9);
    // spherical (r 2, theta 90, phi 0): on the x axis
    int n11 = nodeOf(11);
    ASSERT_GT(n11, 0);
    vis_ConnectCoordsdv(c, 1, &n11, x);
    EXPECT_NEAR(x[0][0], 2.0, 1e-9);
    EXPECT_NEAR(x[0][2], 0.0, 1e-9);
    // (100, 2003) with factor 1000: a new scalar point of sequence 2
    int n100 = nodeOf(100);
    ASSERT_GT(n100, 0);
    int seq = 0;
    vis_ConnectNodeAssoc(c, 37, 1, &n100, &seq);
    EXPECT_EQ(seq, 2);
    // both chains of the RBE1 in chain order: pools 1, 2, then 3, 2
    EXPECT_EQ(gridsOf(c, elemOf(c, 45)), (std::vector<int>{1, 2, 3, 4, 3}));
    // the composite's plies from both extensions
    int quad = elemOf(c, 12), pid = 0;
    vis_ConnectElemAssoc(c, 2, 1, &quad, &pid);
    void* v = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetEProp(l.p()), pid, &v);
    ASSERT_NE(v, nullptr);
    int plies = 0;
    vis_EPropValueInteger((vis_EProp*)v, 96, &plies);
    EXPECT_EQ(plies, 3);
    std::vector<double> t(64, 0.0);
    vis_EPropValueDouble((vis_EProp*)v, 7, t.data());
    EXPECT_DOUBLE_EQ(t[0], 2.0);
    vis_EPropValueDouble((vis_EProp*)v, 98, t.data());
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[1], 45.0);
    EXPECT_EQ(t[2], 90.0);
}

// The grids' own values reach the model: every node its kind (a new point
// of EQEXING a scalar point), a grid its displacement system (word 6, which
// fills DOF.CID.N, the dataset the displacements name) and its permanent
// constraints (word 8).
TEST(NASXDB, GridsKeepTheirKindSystemAndConstraints)
{
    Writer w;
    model(w);
    Table& g = w.tables[0];
    ASSERT_EQ(std::string(g.name, 8), "GRID    ");
    g.records[1][5] = I(7);
    g.records[2][7] = I(456);
    for (Table& t : w.tables)
        if (std::string(t.name, 8) == "EQEXING ")
            t.records.push_back({I(100), I(23)});
    displacements(w, 1, 1);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("gridvalues.xdb"))), 0);
    vis_Connect* c = l.mesh();
    ASSERT_NE(c, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    ASSERT_EQ(nn, 9);
    std::vector<int> kinds, systems, ps;
    for (const float f : l.read("NODE.TYPE.N"))
    {
        int v;
        std::memcpy(&v, &f, sizeof v);
        kinds.push_back(v);
    }
    for (const float f : l.read("DOF.CID.N"))
    {
        int v;
        std::memcpy(&v, &f, sizeof v);
        systems.push_back(v);
    }
    ASSERT_EQ(kinds.size(), 9u);
    ASSERT_EQ(systems.size(), 9u);
    for (int i = 1; i <= nn; i++)
    {
        int id = nodeId(c, i), p = 0;
        SCOPED_TRACE(id);
        vis_ConnectNodeAssoc(c, 7, 1, &i, &p);
        EXPECT_EQ(kinds[(size_t)i - 1], id == 100 ? 2 : 1);
        EXPECT_EQ(systems[(size_t)i - 1], id == 2 ? 7 : 0);
        EXPECT_EQ(p, id == 3 ? 456 : 0);
    }
}

// Displacements read whole, by columns, by states; the subcase title.
TEST(NASXDB, NodeResults)
{
    Writer w;
    model(w);
    Record st = {I(1)};
    text(st, "LOAD CASE ONE", 32);
    text(st, "SUB", 32);
    text(st, "LBL", 32);
    w.add("SUBCTITL").records.push_back(st);
    displacements(w, 1, 1);
    displacements(w, 2, 2, 2);
    Table& tol = w.add("TOL");
    Record times(15, I(0));
    times[13] = R(0.5);
    times[14] = R(0.75);
    tol.records.push_back(times);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("disp.xdb"))), 0);
    std::vector<float> d = l.read("D.N:1:1");
    ASSERT_EQ(d.size(), 48u);
    vis_Connect* c = l.mesh();
    for (int i = 1; i <= 8; i++)
    {
        int id = nodeId(c, i);
        EXPECT_FLOAT_EQ(d[(size_t)(i - 1) * 6], (float)id);
        EXPECT_FLOAT_EQ(d[(size_t)(i - 1) * 6 + 5], 0.3f * id);
    }
    // subcase 2 comes after subcase 1; its two steps
    std::vector<std::string> names = l.names();
    auto pos = [&](const std::string& s)
    {
        for (size_t k = 0; k < names.size(); k++)
            if (names[k] == s)
                return (int)k;
        return -1;
    };
    ASSERT_GE(pos("D.N:2:2"), 0);
    EXPECT_LT(pos("D.N:1:1"), pos("D.N:2:1"));
    EXPECT_LT(pos("D.N:2:1"), pos("D.N:2:2"));
    std::vector<float> d2 = l.read("D.N:2:2");
    ASSERT_EQ(d2.size(), 48u);
    EXPECT_FLOAT_EQ(d2[1], 1000.0f + 2.0f * nodeId(c, 1));
    // state attributes: the time of step 2, the titles of subcase 1
    float tv = 0.0f;
    int idst = l.find("D.N:2:2");
    vdm_Dataset* ds = nullptr;
    vdm_Library* lib = nullptr;
    vdm_NASLibGetLibrary(l.p(), &lib);
    vdm_LibraryGetDataset(lib, idst, &ds);
    ASSERT_NE(ds, nullptr);
    ASSERT_TRUE(attrValue(ds, "Time", &tv));
    EXPECT_FLOAT_EQ(tv, 0.75f);
    vdm_LibraryGetDataset(lib, l.find("D.N:1:1"), &ds);
    char title[200] = "";
    ASSERT_TRUE(attrValue(ds, "Title", title));
    EXPECT_STREQ(title, "LOAD CASE ONE");
    // columns of nodes 3, 1, 8: placed in the order the table gives them
    int nodes[3] = {0, 0, 0};
    for (int i = 1; i <= 8; i++)
    {
        int id = nodeId(c, i);
        if (id == 3)
            nodes[0] = i;
        if (id == 1)
            nodes[1] = i;
        if (id == 8)
            nodes[2] = i;
    }
    std::vector<float> cols(18, -7.0f);
    int64_t off[4];
    vdm_DataFunReadDatasetCols(l.f(), l.find("D.N:1:1"), 3, nodes, cols.data(), off);
    EXPECT_EQ(off[0], 6);
    EXPECT_EQ(off[1], 0);
    EXPECT_EQ(off[2], 12);
    EXPECT_EQ(off[3], 18);
    EXPECT_FLOAT_EQ(cols[6], 3.0f);
    EXPECT_FLOAT_EQ(cols[0], 1.0f);
    EXPECT_FLOAT_EQ(cols[12], 8.0f);
}

// Complex eigenvalues of LAMC name the states of a complex eigenvalue
// table: both parts, and the frequency of the imaginary part.
TEST(NASXDB, ComplexEigenvaluesNameTheStates)
{
    Writer w;
    model(w);
    Table& lamc = w.add("LAMC");
    lamc.records.push_back({I(1), I(0), R(-0.25), R(-6.2831853)});
    lamc.records.push_back({I(2), I(0), R(-0.5), R(-12.566371)});
    displacements(w, 1, 2, 7);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("lamc.xdb"))), 0);
    vdm_Library* lib = nullptr;
    vdm_NASLibGetLibrary(l.p(), &lib);
    vdm_Dataset* ds = nullptr;
    vdm_LibraryGetDataset(lib, l.find("D.N:1:2"), &ds);
    ASSERT_NE(ds, nullptr);
    float e[2] = {0, 0}, f = 0;
    ASSERT_TRUE(attrValue(ds, "Eigenvalue", e));
    EXPECT_FLOAT_EQ(e[0], -0.5f);
    EXPECT_FLOAT_EQ(e[1], -12.566371f);
    ASSERT_TRUE(attrValue(ds, "Frequency", &f));
    EXPECT_NEAR(f, 2.0f, 1e-5);
}

// Tables with a set number gather their grids and elements into sets.
TEST(NASXDB, SetNumbersGatherSets)
{
    Writer w;
    model(w);
    Table& g = w.add("GRID", 0, 5);
    g.records.push_back(grid(21, 5, 0, 0));
    g.records.push_back(grid(22, 6, 0, 0));
    Table& q = w.add("CQD4", 0, 6);
    q.records.push_back(quad(13, 1, 21, 22, 3, 4, R(0.0), I(-1)));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("sets.xdb"))), 0);
    vis_Connect* c = l.mesh();
    void* ns = nullptr;
    void* es = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetSets(l.p(), 1), 5, &ns);
    vsy_HashTableLookup(vdm_NASLibGetSets(l.p(), 4), 6, &es);
    ASSERT_NE(ns, nullptr);
    ASSERT_NE(es, nullptr);
    int n = 0;
    vis_IdTranInq((vis_IdTran*)ns, &n);
    ASSERT_EQ(n, 2);
    int first = 0, second = 0;
    vis_IdTranGetId((vis_IdTran*)ns, 1, &first);
    vis_IdTranGetId((vis_IdTran*)ns, 2, &second);
    EXPECT_EQ(nodeId(c, first), 21);
    EXPECT_EQ(nodeId(c, second), 22);
    vis_IdTranInq((vis_IdTran*)es, &n);
    ASSERT_EQ(n, 1);
    int e = 0;
    vis_IdTranGetId((vis_IdTran*)es, 1, &e);
    EXPECT_EQ(e, elemOf(c, 13));
}

// Shell stresses at the two fibres: two sections of the quadrilateral, one
// of each other element, told by the section table the dataset links to.
TEST(NASXDB, ShellFibresAreSections)
{
    Writer w;
    shellFibres(w);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("fibres.xdb"))), 0);
    int idst = l.find("S.E:1:1");
    ASSERT_GE(idst, 0);
    vdm_Library* lib = nullptr;
    vdm_NASLibGetLibrary(l.p(), &lib);
    vdm_Dataset* ds = nullptr;
    vdm_LibraryGetDataset(lib, idst, &ds);
    char link[256] = "";
    ASSERT_TRUE(attrValue(ds, "Link.Section", link));
    std::vector<float> v = l.read("S.E:1:1");
    // quadrilateral (first element): two sections, tetrahedron and
    // hexahedron one each
    ASSERT_EQ(v.size(), 24u);
    const float want[12] = {11, 12, 0, 13, 0, 0, 21, 22, 0, 23, 0, 0};
    for (int k = 0; k < 12; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], want[k]) << k;
    std::vector<float> sect = l.read(link);
    ASSERT_EQ(sect.size(), 3u);
    int words[3];
    std::memcpy(words, sect.data(), sizeof words);
    EXPECT_EQ(words[0] & 0xffffff, 2);
    EXPECT_EQ(words[1] & 0xffffff, 1);
    EXPECT_EQ(words[2] & 0xffffff, 1);
    // the columns of the quadrilateral alone: its two sections
    int quad = elemOf(l.mesh(), 10);
    std::vector<float> cols(12, -1.0f);
    int64_t off[2];
    vdm_DataFunReadDatasetCols(l.f(), idst, 1, &quad, cols.data(), off);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], 12);
    EXPECT_FLOAT_EQ(cols[9], 23.0f);
}

// Stresses of two element tables of one state end in one dataset.
TEST(NASXDB, TwoElementTablesOneDataset)
{
    Writer w;
    model(w);
    const double a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {10, 20, 30, 40, 50, 60};
    w.add("STETR", 1, 0, 1).records.push_back(stress(2, a));
    w.add("SHEXR", 1, 0, 1).records.push_back(stress(3, b));
    w.add("ETETR", 1, 0, 1).records.push_back(stress(2, a));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("str.xdb"))), 0);
    int count = 0;
    for (const std::string& s : l.names())
        count += s == "S.E:1:1";
    EXPECT_EQ(count, 1);
    std::vector<float> s = l.read("S.E:1:1");
    ASSERT_EQ(s.size(), 18u);
    vis_Connect* c = l.mesh();
    int tet = elemOf(c, 20), hex = elemOf(c, 30), quad = elemOf(c, 10);
    for (int k = 0; k < 6; k++)
    {
        EXPECT_NEAR(s[(size_t)(tet - 1) * 6 + k], a[k], 1e-4);
        EXPECT_NEAR(s[(size_t)(hex - 1) * 6 + k], b[k], 1e-4);
        EXPECT_EQ(s[(size_t)(quad - 1) * 6 + k], 0.0f);
    }
    // strains of the solver are engineering strains
    vdm_Library* lib = nullptr;
    vdm_NASLibGetLibrary(l.p(), &lib);
    vdm_Dataset* ds = nullptr;
    vdm_LibraryGetDataset(lib, l.find("E.E:1:1"), &ds);
    ASSERT_NE(ds, nullptr);
    char text[64] = "";
    ASSERT_TRUE(attrValue(ds, "StrainType", text));
    EXPECT_STREQ(text, "Engineering");
}

// Corner stresses of a ten-node tetrahedron: each corner's values at its
// node, the nodes between them interpolated. The values are the nodes' x
// coordinates, so every node should read its own.
TEST(NASXDB, CornerStressesOfAQuadraticTetrahedron)
{
    Writer w;
    Table& g = w.add("GRID");
    const double c[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    for (int k = 0; k < 4; k++)
        g.records.push_back(grid(k + 1, c[k][0], c[k][1], c[k][2]));
    // midsides of the edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4
    const int edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    for (int k = 0; k < 6; k++)
    {
        const double* a = c[edges[k][0]];
        const double* b = c[edges[k][1]];
        g.records.push_back(grid(5 + k, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2));
    }
    w.add("CTET").records.push_back(solid(20, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10));
    w.add("PSOLID").records.push_back({I(2), I(1), I(0)});
    w.add("MAT1").records.push_back({I(1), R(210000.0), R(0.0), R(0.3), R(7.8e-9)});
    Table& eq = w.add("EQEXING");
    eq.records.push_back({I(0), I(10)});
    for (int k = 1; k <= 10; k++)
        eq.records.push_back({I(k), I(k * 10 + 1)});
    w.add("EQEXINE").records.push_back({I(20), I(114)});
    Record r(110, I(0));
    r[0] = I(1);
    for (int k = 0; k < 4; k++)
        r[(size_t)(26 + 21 * k)] = R(c[k][0]); // word 27 + 21k: xx of corner k
    w.add("STETR", 1, 0, 1).records.push_back(r);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("tet10.xdb"))), 0);
    std::string name;
    for (const std::string& s : l.names())
        if (s.rfind("S.EL", 0) == 0)
            name = s;
    ASSERT_FALSE(name.empty());
    std::vector<float> v = l.read(name);
    vis_Connect* m = l.mesh();
    int nix = 0, ix[20];
    vis_ConnectElemNode(m, 1, &nix, ix);
    ASSERT_EQ(nix, 10);
    ASSERT_EQ(v.size(), 60u);
    for (int j = 0; j < nix; j++)
    {
        double x[1][3];
        vis_ConnectCoordsdv(m, 1, &ix[j], x);
        EXPECT_NEAR(v[(size_t)j * 6], x[0][0], 1e-5) << j;
    }
}

// The grid point force balance: applied loads and single-point forces at
// the nodes of the force points, element forces at the element's node.
TEST(NASXDB, GridPointForceBalance)
{
    Writer w;
    model(w);
    Table& gp = w.add("GPFP", 1);
    gp.records.push_back({I(0), I(10)});
    for (int k = 1; k <= 8; k++)
        gp.records.push_back({I(k * 10), I(100 + k)});
    Table& gv = w.add("GPFV", 1, 0, 1);
    auto rec = [](int point, int elem, int kind, double base)
    {
        Record r = {I(point), I(elem), I(kind)};
        for (int c = 0; c < 6; c++)
            r.push_back(R(base + c));
        return r;
    };
    gv.records.push_back(rec(101, 0, -1, 1.0));
    gv.records.push_back(rec(102, 0, -2, 10.0));
    gv.records.push_back(rec(103, 20, 14, 100.0));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("gpf.xdb"))), 0);
    std::string xf, r, en;
    for (const std::string& s : l.names())
    {
        if (s.rfind("XF.", 0) == 0)
            xf = s;
        if (s.rfind("R.", 0) == 0 && s.find("MPC") == std::string::npos)
            r = s;
        if (s.rfind("EN_FORC", 0) == 0)
            en = s;
    }
    ASSERT_FALSE(xf.empty());
    ASSERT_FALSE(r.empty());
    ASSERT_FALSE(en.empty());
    vis_Connect* c = l.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    auto nodeOf = [&](int id)
    {
        for (int i = 1; i <= nn; i++)
            if (nodeId(c, i) == id)
                return i;
        return 0;
    };
    std::vector<float> a = l.read(xf), b = l.read(r), e = l.read(en);
    ASSERT_EQ(a.size(), 48u);
    EXPECT_FLOAT_EQ(a[(size_t)(nodeOf(1) - 1) * 6 + 2], 3.0f);
    EXPECT_FLOAT_EQ(b[(size_t)(nodeOf(2) - 1) * 6], 10.0f);
    EXPECT_EQ(b[(size_t)(nodeOf(1) - 1) * 6], 0.0f);
    // the tetrahedron's element nodes come after the quadrilateral's four
    int tet = elemOf(c, 20), nix = 0, ix[32];
    vis_ConnectElemNode(c, tet, &nix, ix);
    int place = -1;
    for (int k = 0; k < nix; k++)
        if (ix[k] == nodeOf(3))
            place = k;
    ASSERT_GE(place, 0);
    int64_t first = 0;
    vis_ConnectIndElemNodeLong(c, tet, &first);
    ASSERT_LT((size_t)((first + place) * 6 + 5), e.size());
    EXPECT_FLOAT_EQ(e[(size_t)((first + place) * 6)], 100.0f);
    EXPECT_FLOAT_EQ(e[(size_t)((first + place) * 6 + 5)], 105.0f);
}

// A node table whose records come back to a step already met ends there:
// steps 1, 2, then 1 again and 3 declare the states of steps 1 and 2
// alone; the second state holds the records of step 2.
TEST(NASXDB, NodeTableEndsAtAStepMetAgain)
{
    Writer w;
    model(w);
    Table& t = w.add("DISPR", 1, 0, 2);
    t.records.push_back({I(0), I(100)});
    const int steps[4] = {1, 2, 1, 3};
    for (int b = 0; b < 4; b++)
        for (int k = 1; k <= 8; k++)
            t.records.push_back(
                {I(k * 100 + steps[b]), R(1000.0 * b + k), R(0.0), R(0.0), R(0.0), R(0.0), R(0.0)});
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("stepsagain.xdb"))), 0);
    std::vector<std::string> disp;
    for (const std::string& n : l.names())
        if (n.rfind("D.", 0) == 0)
            disp.push_back(n);
    EXPECT_EQ(disp, (std::vector<std::string>{"D.N:1:1", "D.N:1:2"}));
    vis_Connect* c = l.mesh();
    std::vector<float> d = l.read("D.N:1:2");
    ASSERT_EQ(d.size(), 48u);
    for (int i = 1; i <= 8; i++)
        EXPECT_FLOAT_EQ(d[(size_t)(i - 1) * 6], 1000.0f + nodeId(c, i)) << i;
}

// A complex displacement table, its parts kept apart: two datasets.
TEST(NASXDB, ComplexPartsKeptApart)
{
    Writer w;
    model(w);
    Table& t = w.add("DISPRI", 1, 0, 5);
    for (int k = 1; k <= 8; k++)
    {
        Record r = {I(k)};
        for (int c = 0; c < 6; c++)
            r.push_back(R(k + c));
        for (int c = 0; c < 6; c++)
            r.push_back(R(-k - c));
        t.records.push_back(r);
    }
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("cplx.xdb"))), 0);
    std::vector<std::string> names = l.names();
    int re = -1, im = -1;
    for (size_t k = 0; k < names.size(); k++)
    {
        if (names[k].rfind("D.", 0) == 0 && names[k].find(".I") == std::string::npos)
            re = (int)k;
        if (names[k].rfind("D.", 0) == 0 && names[k].find(".I") != std::string::npos)
            im = (int)k;
    }
    ASSERT_GE(re, 0);
    ASSERT_GE(im, 0);
    std::vector<float> r = l.read(names[(size_t)re]), i = l.read(names[(size_t)im]);
    ASSERT_EQ(r.size(), 48u);
    ASSERT_EQ(i.size(), 48u);
    int first = nodeId(l.mesh(), 1);
    EXPECT_FLOAT_EQ(r[2], (float)(first + 2));
    EXPECT_FLOAT_EQ(i[2], (float)(-first - 2));
    // kept together: one dataset of pairs, every node's
    Lib tg;
    vdm_NASLibSetConvention(tg.p(), 0x100000);
    ASSERT_EQ(tg.open(scratch("cplx.xdb")), 0);
    int pairs = 0;
    for (const std::string& s : tg.names())
        pairs += s.rfind("D.", 0) == 0;
    EXPECT_EQ(pairs, 1);
    std::vector<float> both = tg.read("D.N:1:1");
    ASSERT_EQ(both.size(), 96u);
    int last = nodeId(tg.mesh(), 8);
    EXPECT_FLOAT_EQ(both[7 * 12 + 4], (float)(last + 2));
    EXPECT_FLOAT_EQ(both[7 * 12 + 5], (float)(-last - 2));
}

// In a model of fluid elements only, the structural displacement row adds
// nothing and the fluid row declares the pressure.
TEST(NASXDB, FluidOnlyDisplacements)
{
    Writer w;
    Table& g = w.add("GRID");
    for (int k = 1; k <= 4; k++)
        g.records.push_back(grid(k, k, 0, 0));
    g.records.push_back(grid(5, 0, 0, 1));
    w.add("CTET").records.push_back(solid(20, 2, {1, 2, 3, 5}, 10));
    w.add("PSOLID").records.push_back({I(2), I(4), I(0)});
    w.add("MAT10").records.push_back({I(4), R(2.2e3), R(1e-9), R(1500.0), R(0.0)});
    Table& eq = w.add("EQEXING");
    eq.records.push_back({I(0), I(10)});
    for (int k = 1; k <= 5; k++)
        eq.records.push_back({I(k), I(k * 10 + 1)});
    Table& t = w.add("DISPR", 1, 0, 1);
    for (int k = 1; k <= 5; k++)
        t.records.push_back({I(k), R(0.5 * k), R(0), R(0), R(0), R(0), R(0)});
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("fluid.xdb"))), 0);
    EXPECT_LT(l.find("D.N:1:1"), 0);
    std::vector<std::string> names = l.names();
    int pres = -1;
    for (size_t k = 0; k < names.size(); k++)
        if (names[k].rfind("PRES", 0) == 0)
            pres = (int)k;
    ASSERT_GE(pres, 0);
    std::vector<float> p = l.read(names[(size_t)pres]);
    ASSERT_EQ(p.size(), 5u);
    int n1 = 0;
    for (int i = 1; i <= 5; i++)
        if (nodeId(l.mesh(), i) == 3)
            n1 = i;
    ASSERT_GT(n1, 0);
    EXPECT_FLOAT_EQ(p[(size_t)n1 - 1], 1.5f);
}

// Constraints and loads of the third pass; an unknown grid is dropped.
TEST(NASXDB, ConstraintsAndLoads)
{
    Writer w;
    model(w);
    Table& spc = w.add("SPC", 0, 3);
    spc.records.push_back({I(1), I(-1), R(0.01), I(-1), I(-1), I(-1), I(-1)});
    spc.records.push_back({I(999), R(1.0), R(1.0), R(1.0), R(1.0), R(1.0), R(1.0)});
    Table& f = w.add("FORCE", 0, 4);
    f.records.push_back({I(2), I(0), R(2.0), R(1.0), R(0.0), R(0.0)});
    f.records.push_back({I(999), I(0), R(2.0), R(1.0), R(0.0), R(0.0)});
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("spc.xdb"))), 0);
    vis_Connect* c = l.mesh();
    int n1 = 0, n2 = 0, nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= nn; i++)
    {
        if (nodeId(c, i) == 1)
            n1 = i;
        if (nodeId(c, i) == 2)
            n2 = i;
    }
    void* r = nullptr;
    void* lcase = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetRCase(l.p()), 3, &r);
    vsy_HashTableLookup(vdm_NASLibGetLCase(l.p()), 4, &lcase);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(lcase, nullptr);
    // only component 2 of grid 1 is enforced, to 0.01; nothing else
    int num = 0, numvalue = 0, nummaster = 0;
    vis_RCaseSPCNum((vis_RCase*)r, &num, &numvalue, &nummaster);
    EXPECT_EQ(num, 1);
    int tags[8], ntag = 0;
    vis_RCaseSPCTag((vis_RCase*)r, n1, &ntag, tags);
    ASSERT_EQ(ntag, 1);
    EXPECT_EQ(tags[0], 2);
    int type = 0, master = 0;
    double v = 0.0;
    vis_RCaseSPCdv((vis_RCase*)r, n1, 2, &type, &v, &master);
    EXPECT_NEAR(v, 0.01, 1e-8);
    // direction times scale at grid 2
    double fv[3] = {0, 0, 0};
    vis_LCaseConcdv((vis_LCase*)lcase, n2, 1, fv);
    EXPECT_NEAR(fv[0], 2.0, 1e-6);
    EXPECT_EQ(fv[1], 0.0);
}

// On a mesh the caller gives, the model tables add nothing; the results
// find its nodes through the grid equivalence and its elements through
// their card names and the element equivalence.
TEST(NASXDB, ResultsOnAGivenMesh)
{
    vis_Connect* mesh = vis_ConnectBegin();
    vis_ConnectDef(mesh, 4, 1);
    for (int i = 1; i <= 4; i++)
    {
        const double x[3] = {(double)(i == 2), (double)(i == 3), (double)(i == 4)};
        vis_ConnectSetCoordsdv(mesh, i, x);
        vis_ConnectSetNodeAssoc(mesh, 10, i, 10 + i);
    }
    const int ix[4] = {1, 2, 3, 4};
    vis_ConnectSetTopology(mesh, 1, SYS_SHAPE_TETRAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(mesh, 1, ix);
    vis_ConnectSetElemAssoc(mesh, 10, 1, 77);
    int w[2];
    std::memcpy(w, "CTETRA  ", 8);
    vis_ConnectSetElemAssoc(mesh, 31, 1, w[0]);
    vis_ConnectSetElemAssoc(mesh, 32, 1, w[1]);
    Writer wr;
    // model tables of another model: passed over
    wr.add("GRID").records.push_back(grid(1, 0, 0, 0));
    wr.add("CQD4").records.push_back(quad(10, 1, 1, 1, 1, 1, R(0.0), I(-1)));
    Table& eq = wr.add("EQEXING");
    eq.records.push_back({I(0), I(10)});
    for (int k = 1; k <= 4; k++)
        eq.records.push_back({I(10 + k), I(k * 10 + 1)});
    wr.add("EQEXINE").records.push_back({I(77), I(514)});
    Table& d = wr.add("DISPR", 1, 0, 1);
    for (int k = 1; k <= 4; k++)
        d.records.push_back({I(k), R(k), R(0), R(0), R(0), R(0), R(0)});
    const double a[6] = {1, 2, 3, 4, 5, 6};
    wr.add("STETR", 1, 0, 1).records.push_back(stress(5, a));
    Lib l;
    vdm_NASLibSetConnect(l.p(), mesh);
    ASSERT_EQ(l.open(wr.save(scratch("given.xdb"))), 0);
    std::vector<float> v = l.read("D.N:1:1");
    ASSERT_EQ(v.size(), 24u);
    for (int i = 1; i <= 4; i++)
        EXPECT_FLOAT_EQ(v[(size_t)(i - 1) * 6], (float)i);
    std::vector<float> st = l.read("S.E:1:1");
    ASSERT_EQ(st.size(), 6u);
    EXPECT_NEAR(st[3], 4.0, 1e-5);
    l.lib.reset();
    vis_ConnectEnd(mesh);
}

// The library manager builds the model and loads the displacements.
TEST(NASXDB, LibraryManagerLoadsModelAndState)
{
    Writer w;
    model(w);
    displacements(w, 1, 1);
    std::string path = w.save(scratch("lman.xdb"));
    Lib l;
    ASSERT_EQ(l.open(path), 0);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, l.f());
    vis_Model* model = vis_ModelBegin();
    vdm_LManLoadModel(lm, model);
    ASSERT_EQ(vdm_LManError(lm), 0);
    vis_Connect* con = nullptr;
    vis_GridFun* gf = nullptr;
    vis_ModelGetObject(model, 2080, (void**)&con);
    vis_ModelGetObject(model, 2070, (void**)&gf);
    ASSERT_NE(con, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectInq(con, &nn, &ne);
    EXPECT_EQ(nn, 8);
    EXPECT_EQ(ne, 3);
    vis_State* s = vis_StateBegin();
    vis_StateSetObject(s, 2070, gf);
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, SYS_NODE, 0);
    vis_RPropSetDatasetName(r, "D.N:1:1");
    vdm_LManLoadState(lm, s, r);
    ASSERT_EQ(vdm_LManError(lm), 0);
    for (int i = 1; i <= nn; i++)
    {
        int id = nodeId(con, i);
        std::vector<float> v(6);
        vis_StateData(s, 1, &i, v.data());
        EXPECT_FLOAT_EQ(v[0], (float)id);
        EXPECT_FLOAT_EQ(v[2], 3.0f * id);
    }
    vis_RPropEnd(r);
    vis_StateEnd(s);
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vdm_LManEnd(lm);
}

namespace test_vdm_nasxdb
{
// the one dataset whose name starts with `prefix`, "" when none or several
std::string named(Lib& l, const std::string& prefix)
{
    std::string found;
    int count = 0;
    for (const std::string& s : l.names())
        if (s.rfind(prefix, 0) == 0)
            found = s, count++;
    return count == 1 ? found : "";
}

// a bar (grids 1, 2) and a beam (grids 2, 3) added to the cube's model
void lines(Writer& w)
{
    w.add("CBAR").records.push_back({I(40), I(3), I(1), I(2), R(0.0), R(0.0), R(1.0)});
    Record beam(20, I(0));
    beam[0] = I(41);
    beam[1] = I(3);
    beam[2] = I(2);
    beam[3] = I(3);
    beam[4] = R(0.0);
    beam[5] = R(0.0);
    beam[6] = R(1.0);
    w.add("CBEM").records.push_back(beam);
    for (Table& t : w.tables)
        if (std::strncmp(t.name, "EQEXINE", 7) == 0)
        {
            t.records.push_back({I(40), I(412)}); // internal 4, type 12
            t.records.push_back({I(41), I(510)}); // internal 5, type 10
        }
}
} // namespace test_vdm_nasxdb

// The corner rows of shells hold the centre's two fibres at every corner,
// each fibre a section; whole and by columns.
TEST(NASXDB, ShellCornersShareTheCentreFibres)
{
    Writer w;
    shellFibres(w);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("shellcorners.xdb"))), 0);
    std::string name = named(l, "S.EL");
    ASSERT_FALSE(name.empty());
    std::vector<float> v = l.read(name);
    vis_Connect* c = l.mesh();
    int quad = elemOf(c, 10), nix = 0;
    vis_ConnectNumElemNode(c, quad, &nix);
    ASSERT_EQ(nix, 4);
    ASSERT_EQ(quad, 1);
    // two sections at four corners: section s of corner l at (s * 4 + l) * 6
    ASSERT_GE(v.size(), 48u);
    for (int corner = 0; corner < 4; corner++)
        for (int s = 0; s < 2; s++)
        {
            const float* at = &v[(size_t)(s * 4 + corner) * 6];
            float base = s == 0 ? 10.0f : 20.0f;
            EXPECT_FLOAT_EQ(at[0], base + 1) << corner << " " << s;
            EXPECT_FLOAT_EQ(at[1], base + 2) << corner << " " << s;
            EXPECT_FLOAT_EQ(at[3], base + 3) << corner << " " << s;
            EXPECT_FLOAT_EQ(at[2], 0.0f);
        }
    std::vector<float> cols(48, -1.0f);
    int64_t off[2] = {-5, -5};
    vdm_DataFunReadDatasetCols(l.f(), l.find(name), 1, &quad, cols.data(), off);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], 48);
    EXPECT_FLOAT_EQ(cols[(size_t)(1 * 4 + 3) * 6 + 3], 23.0f);
}

namespace test_vdm_nasxdb
{
// a record of one key word: the key, then the words from position 1
Record keyed(int key, std::vector<Word> words)
{
    Record r = {I(key)};
    r.insert(r.end(), words.begin(), words.end());
    return r;
}
// the values of one element read by columns
std::vector<float> columns(Lib& l, const std::string& name, int elem, int64_t* count)
{
    std::vector<float> v(4096, -7.0f);
    int64_t off[2] = {-5, -5};
    vdm_DataFunReadDatasetCols(l.f(), l.find(name), 1, &elem, v.data(), off);
    EXPECT_EQ(off[0], 0) << name;
    *count = off[1];
    v.resize(off[1] > 0 ? (size_t)off[1] : 0);
    return v;
}
} // namespace test_vdm_nasxdb

// Bar stresses: each of the four points at ends A and B is a section of
// the end's node, its fibre stress with the axial stress added; the axial
// stress alone is a dataset of its own.
TEST(NASXDB, BarPointsCarryTheAxialStress)
{
    Writer w;
    model(w);
    lines(w);
    // SA1..SA4 at positions 1-4, the axial stress at 5, SB1..SB4 at 10-13
    std::vector<Word> words(13, R(0.0));
    for (int s = 0; s < 4; s++)
    {
        words[(size_t)s] = R(10.0 + s);
        words[(size_t)(9 + s)] = R(20.0 + s);
    }
    words[4] = R(100.0);
    w.add("SBARR", 1, 0, 1).records.push_back(keyed(4, words));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("bar.xdb"))), 0);
    int bar = elemOf(l.mesh(), 40);
    int64_t count = 0;
    std::vector<float> v = columns(l, named(l, "S.EL"), bar, &count);
    ASSERT_EQ(count, 4 * 2 * 6);
    for (int s = 0; s < 4; s++)
        for (int end = 0; end < 2; end++)
        {
            const float* at = &v[(size_t)(s * 2 + end) * 6];
            EXPECT_FLOAT_EQ(at[0], (end ? 20.0f : 10.0f) + s + 100.0f) << s << " " << end;
            for (int c = 1; c < 6; c++)
                EXPECT_FLOAT_EQ(at[c], 0.0f) << s << " " << end << " " << c;
        }
    std::vector<float> axial = l.read("S.[AXIAL].E:1:1");
    ASSERT_GE(axial.size(), (size_t)bar);
    EXPECT_FLOAT_EQ(axial[(size_t)bar - 1], 100.0f);
    EXPECT_FLOAT_EQ(axial[0], 0.0f);
}

// Beam stresses come a record per station: the record at 0.0 goes to the
// first node, the one at 1.0 to the second, wherever its linked record
// stands in the table; stations between them are not kept. The further
// records keep their negative numbers also where the keys carry a step
// (divisor 100).
TEST(NASXDB, BeamStationsGoToTheirEnds)
{
    for (int divisor : {1, 100})
    {
        Writer w;
        model(w);
        lines(w);
        auto station = [](int key, int link, double at, double base)
        {
            return Record{I(key), I(link), R(at), R(base + 1), R(base + 2),
                          R(base + 3), R(base + 4), R(0.0),     R(0.0)};
        };
        Table& t = w.add("SBEMR", 1, 0, 1);
        if (divisor > 1)
            t.records.push_back({I(0), I(divisor)});
        t.records.push_back(station(-8, 0, 1.0, 30.0));
        t.records.push_back(station(divisor > 1 ? 5 * divisor + 1 : 5, -7, 0.0, 10.0));
        t.records.push_back(station(-7, -8, 0.5, 20.0));
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("beam.xdb"))), 0);
        int beam = elemOf(l.mesh(), 41);
        int64_t count = 0;
        std::vector<float> v = columns(l, named(l, "S.EL"), beam, &count);
        ASSERT_EQ(count, 4 * 2 * 6) << divisor;
        for (int s = 0; s < 4; s++)
        {
            EXPECT_FLOAT_EQ(v[(size_t)(s * 2 + 0) * 6], 11.0f + s) << s << " " << divisor;
            EXPECT_FLOAT_EQ(v[(size_t)(s * 2 + 1) * 6], 31.0f + s) << s << " " << divisor;
        }
    }
}

// Stress and moment resultants in the kit's sign: the shears of bars and
// beams and the moments of shells change sign, the rest stays; in
// magnitude and phase form the magnitudes stay and the phases turn by 180
// degrees.
TEST(NASXDB, ResultantsTakeTheKitsSign)
{
    Writer w;
    model(w);
    lines(w);
    // bar: BM1A BM2A BM1B BM2B TS1 TS2 AF TRQ, then their phases
    std::vector<Word> bar, phases;
    for (int k = 1; k <= 8; k++)
        bar.push_back(R(k));
    phases = bar;
    for (int k = 1; k <= 8; k++)
        phases.push_back(R(200.0 + k));
    Table& fb = w.add("FBARR", 1, 0, 1);
    fb.records.push_back(keyed(4, bar));
    // a second record of the bar: an element's corners take its first
    fb.records.push_back(keyed(4, std::vector<Word>(8, R(99.0))));
    w.add("FBARMP", 2, 0, 1).records.push_back(keyed(4, phases));
    // beam at its two stations: BM1 BM2 TS1 TS2 AF TTRQ after the station
    Table& b = w.add("FBEMR", 1, 0, 1);
    b.records.push_back({I(5), I(-9), R(0.0), R(1), R(2), R(3), R(4), R(5), R(6)});
    b.records.push_back({I(-9), I(0), R(1.0), R(11), R(12), R(13), R(14), R(15), R(16)});
    // shell: forces, moments, transverse shears
    std::vector<Word> shell;
    for (int k = 1; k <= 8; k++)
        shell.push_back(R(k));
    w.add("FQD4R", 1, 0, 1).records.push_back(keyed(1, shell));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("resultants.xdb"))), 0);
    vis_Connect* c = l.mesh();
    int64_t count = 0;
    std::string el = named(l, "SFM.EL:1:");
    std::vector<float> v = columns(l, el, elemOf(c, 40), &count);
    ASSERT_EQ(count, 16);
    const float barA[8] = {7, -5, -6, 8, 1, 2, 0, 0}, barB[8] = {7, -5, -6, 8, 3, 4, 0, 0};
    for (int k = 0; k < 8; k++)
    {
        EXPECT_FLOAT_EQ(v[(size_t)k], barA[k]) << k;
        EXPECT_FLOAT_EQ(v[(size_t)(8 + k)], barB[k]) << k;
    }
    v = columns(l, el, elemOf(c, 41), &count);
    ASSERT_EQ(count, 16);
    const float beamA[8] = {5, -3, -4, 6, 1, 2, 0, 0}, beamB[8] = {15, -13, -14, 16, 11, 12, 0, 0};
    for (int k = 0; k < 8; k++)
    {
        EXPECT_FLOAT_EQ(v[(size_t)k], beamA[k]) << k;
        EXPECT_FLOAT_EQ(v[(size_t)(8 + k)], beamB[k]) << k;
    }
    v = columns(l, named(l, "SFM.E:1:"), elemOf(c, 10), &count);
    ASSERT_EQ(count, 8);
    const float quad[8] = {1, 2, 3, -4, -5, -6, 7, 8};
    for (int k = 0; k < 8; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], quad[k]) << k;
    // magnitudes and phases of subcase 2 (parts apart): a phase of 205
    // becomes 25
    v = columns(l, "SFM.EL:2:1", elemOf(c, 40), &count);
    ASSERT_EQ(count, 16);
    const float mag[6] = {7, 5, 6, 8, 1, 2};
    for (int k = 0; k < 6; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], mag[k]) << k;
    v = columns(l, "SFM.I.EL:2:1", elemOf(c, 40), &count);
    ASSERT_EQ(count, 16);
    const float phase[6] = {207, 25, 26, 208, 201, 202};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(v[(size_t)k], phase[k], 1e-3) << k;
}

// The complex tables of shell resultants: the eight first parts, then the
// eight second parts; the moments take the kit's sign in both (a phase
// turns by 180 degrees), at the centre and at every corner alike.
TEST(NASXDB, ComplexShellResultants)
{
    for (const char* table : {"FQD4RI", "FQD4MP"})
    {
        SCOPED_TRACE(table);
        const bool phases = table[4] == 'M';
        Writer w;
        model(w);
        std::vector<Word> words;
        for (int k = 1; k <= 8; k++)
            words.push_back(R(k));
        for (int k = 1; k <= 8; k++)
            words.push_back(R(100.0 + k));
        w.add(table, 1, 0, 5).records.push_back(keyed(1, words));
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("complexresultants.xdb"))), 0);
        const int quad = elemOf(l.mesh(), 10);
        for (const char* loc : {"E", "EL"})
        {
            int64_t count = 0;
            std::vector<float> re = columns(l, std::string("SFM.") + loc + ":1:1", quad, &count);
            const int at = std::strcmp(loc, "EL") == 0 ? 4 : 1;
            ASSERT_EQ(count, 8 * at) << loc;
            std::vector<float> im = columns(l, std::string("SFM.I.") + loc + ":1:1", quad, &count);
            ASSERT_EQ(count, 8 * at) << loc;
            for (int node = 0; node < at; node++)
                for (int k = 0; k < 8; k++)
                {
                    const bool turned = k >= 3 && k <= 5;
                    const float first = turned && !phases ? -(k + 1.0f) : k + 1.0f;
                    const float second = !turned  ? 101.0f + k
                                         : phases ? std::fmod(101.0f + k + 180.0f, 360.0f)
                                                  : -(101.0f + k);
                    EXPECT_NEAR(re[(size_t)(node * 8 + k)], first, 1e-3) << loc << " " << k;
                    EXPECT_NEAR(im[(size_t)(node * 8 + k)], second, 1e-3) << loc << " " << k;
                }
        }
    }
}

// The corner tables of a quadrilateral: each corner's two fibres at its
// node (17 words a place, 15 in the complex forms with pairs), and its
// resultants (9 words a place, 17 in the complex forms); the centre place
// is not kept.
TEST(NASXDB, QuadrilateralCornerTables)
{
    struct Case
    {
        const char* table;
        const char* prefix;
        bool complex;
    } cases[] = {{"SQD4XR", "S", false},
                 {"EQD4XRI", "E", true},
                 {"SQD4XMP", "S", true},
                 {"FQD4XR", "SFM", false},
                 {"FQD4XRI", "SFM", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        const bool forces = c.table[0] == 'F';
        const int place = forces ? (c.complex ? 17 : 9) : (c.complex ? 15 : 17);
        Record r(1 + 2 + 5 * place, R(0.0));
        r[0] = I(1); // the quadrilateral's internal number
        // value j of place p: 100 p + j, the second part its negative
        for (int p = 0; p <= 4; p++)
        {
            const int b = place * p;
            if (forces)
                for (int j = 0; j < 8; j++)
                {
                    r[(size_t)(b + 3 + j)] = R(100.0 * p + j);
                    if (c.complex)
                        r[(size_t)(b + 11 + j)] = R(-100.0 * p - j);
                }
            else
                for (int fibre = 0; fibre < 2; fibre++)
                    for (int j = 0; j < 3; j++) // xx, yy, xy
                    {
                        const double v = 100.0 * p + 10 * fibre + j;
                        if (c.complex)
                        {
                            r[(size_t)(b + 4 + 7 * fibre + 2 * j)] = R(v);
                            r[(size_t)(b + 5 + 7 * fibre + 2 * j)] = R(-v);
                        }
                        else
                            r[(size_t)(b + 4 + 8 * fibre + j)] = R(v);
                    }
        }
        Writer w;
        w.pagesize = 512;
        model(w);
        w.add(c.table, 1, 0, c.complex ? 5 : 1).records.push_back(r);
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("quadcorners.xdb"))), 0);
        const int quad = elemOf(l.mesh(), 10);
        std::string first, second;
        for (const std::string& n : l.names())
            if (n.rfind(std::string(c.prefix) + ".", 0) == 0 && n.find(".EL") != std::string::npos)
                (n.find(".I") == std::string::npos ? first : second) = n;
        ASSERT_NE(first, "");
        EXPECT_EQ(second.empty(), !c.complex);
        for (int part = 0; part < (c.complex ? 2 : 1); part++)
        {
            int64_t count = 0;
            std::vector<float> v = columns(l, part ? second : first, quad, &count);
            const float sign = part ? -1.0f : 1.0f;
            if (forces)
            {
                ASSERT_EQ(count, 32);
                for (int node = 0; node < 4; node++)
                    for (int j = 0; j < 8; j++)
                        if (j < 3 || j > 5) // the moments take the kit's sign
                        {
                            EXPECT_FLOAT_EQ(v[(size_t)(node * 8 + j)],
                                            sign * (100.0f * (node + 1) + j))
                                << node << " " << j;
                        }
                continue;
            }
            ASSERT_EQ(count, 48);
            // section s of corner l at (s * 4 + l) * 6
            for (int node = 0; node < 4; node++)
                for (int fibre = 0; fibre < 2; fibre++)
                {
                    const float* at = &v[(size_t)(fibre * 4 + node) * 6];
                    const float base = 100.0f * (node + 1) + 10 * fibre;
                    EXPECT_FLOAT_EQ(at[0], sign * base) << node << " " << fibre;
                    EXPECT_FLOAT_EQ(at[1], sign * (base + 1)) << node << " " << fibre;
                    EXPECT_FLOAT_EQ(at[3], sign * (base + 2)) << node << " " << fibre;
                    EXPECT_FLOAT_EQ(at[2], 0.0f);
                }
        }
    }
}

namespace test_vdm_nasxdb
{
// the cube's model with a CQUADR (id 60, internal 6) on its top and a
// CTRIAR (id 70, internal 7) on grids 1, 2, 5
void drillingShells(Writer& w)
{
    model(w);
    w.add("CQDR").records.push_back({I(60), I(1), I(5), I(6), I(7), I(8), R(0.0), R(0.25), R(0.25),
                                     R(0.25), R(0.25), R(0.0), I(0), I(-1)});
    w.add("CTRR").records.push_back(
        {I(70), I(1), I(1), I(2), I(5), R(0.0), R(0.25), R(0.25), R(0.25), R(0.0), I(0), I(-1)});
    for (Table& t : w.tables)
        if (std::strncmp(t.name, "EQEXINE", 7) == 0)
        {
            t.records.push_back({I(60), I(629)});
            t.records.push_back({I(70), I(734)});
        }
}
} // namespace test_vdm_nasxdb

// The complex corner tables of CQUADR and CTRIAR: after the element's kind
// word, the centre and then each corner, 15 words a place, the two fibres'
// xx, yy, xy each a pair. The centre goes to a dataset of the element, the
// corners to one of its nodes, each fibre a section.
TEST(NASXDB, ComplexCornerTablesOfDrillingShells)
{
    struct Case
    {
        const char* table;
        const char* prefix;
        int id, internal, corners, form;
    } cases[] = {{"SQDRCRI", "S", 60, 6, 4, 5}, {"SQDRCMP", "S", 60, 6, 4, 6},
                 {"EQDRCRI", "E", 60, 6, 4, 5}, {"EQDRCMP", "E", 60, 6, 4, 6},
                 {"STRRCRI", "S", 70, 7, 3, 5}, {"STRRCMP", "S", 70, 7, 3, 6},
                 {"ETRRCRI", "E", 70, 7, 3, 5}, {"ETRRCMP", "E", 70, 7, 3, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        const int places = c.corners + 1;
        Record r(1 + 3 + 15 * places, R(0.0));
        r[0] = I(c.internal);
        // xx, yy, xy of fibre f at place p: 100 p + 10 f + j, the second
        // part its negative
        for (int p = 0; p < places; p++)
            for (int fibre = 0; fibre < 2; fibre++)
                for (int j = 0; j < 3; j++)
                {
                    const double v = 100.0 * p + 10 * fibre + j;
                    const size_t at = (size_t)(15 * p + 4 + 7 * fibre + 2 * j);
                    r[at] = R(v);
                    r[at + 1] = R(-v);
                }
        Writer w;
        w.pagesize = 512;
        drillingShells(w);
        w.add(c.table, 1, 0, c.form).records.push_back(r);
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("drillcorners.xdb"))), 0);
        const int elem = elemOf(l.mesh(), c.id);
        ASSERT_GT(elem, 0);
        // [corner][part]: the datasets of the centre and of the corners
        std::string names[2][2];
        std::string all;
        for (const std::string& n : l.names())
        {
            all += n + " ";
            if (n.rfind(std::string(c.prefix) + ".", 0) != 0 || n.find(".E") == std::string::npos)
                continue;
            const bool corner = n.find(".EL") != std::string::npos;
            const bool second = n.find(".I") != std::string::npos;
            EXPECT_TRUE(names[corner][second].empty()) << n << " and " << names[corner][second];
            names[corner][second] = n;
        }
        for (int corner = 0; corner < 2; corner++)
            for (int part = 0; part < 2; part++)
            {
                ASSERT_FALSE(names[corner][part].empty()) << corner << " " << part << ": " << all;
                int64_t count = 0;
                std::vector<float> v = columns(l, names[corner][part], elem, &count);
                const int n = corner ? c.corners : 1;
                ASSERT_EQ(count, 12 * n) << names[corner][part];
                const float sign = part ? -1.0f : 1.0f;
                // section s of place k at (s * n + k) * 6
                for (int k = 0; k < n; k++)
                    for (int fibre = 0; fibre < 2; fibre++)
                    {
                        const float* at = &v[(size_t)(fibre * n + k) * 6];
                        const float base = 100.0f * (corner ? k + 1 : 0) + 10 * fibre;
                        EXPECT_FLOAT_EQ(at[0], sign * base) << k << " " << fibre;
                        EXPECT_FLOAT_EQ(at[1], sign * (base + 1)) << k << " " << fibre;
                        EXPECT_FLOAT_EQ(at[3], sign * (base + 2)) << k << " " << fibre;
                        EXPECT_FLOAT_EQ(at[2], 0.0f);
                        EXPECT_FLOAT_EQ(at[4], 0.0f);
                        EXPECT_FLOAT_EQ(at[5], 0.0f);
                    }
            }
    }
}

// The complex tables of rods, springs and dampers: each value a pair, the
// rod's axial one before its torsional one.
TEST(NASXDB, ComplexRodsAndSprings)
{
    struct Case
    {
        const char* table;
        int key;
        std::vector<double> words;
        const char* prefix; // the dataset, without its location
        int elem, comp, ncomp;
        float first, second;
    } cases[] = {
        {"SRODRI", 5, {1.0, -1.0, 3.0, -3.0}, "S.[AXIAL]", 50, 0, 1, 1.0f, -1.0f},
        {"SRODRI", 5, {1.0, -1.0, 3.0, -3.0}, "S.[TORSION]", 50, 0, 1, 3.0f, -3.0f},
        {"FRODMP", 5, {2.0, 20.0, 4.0, 40.0}, "SFM", 50, 0, 8, 2.0f, 20.0f},
        {"FRODMP", 5, {2.0, 20.0, 4.0, 40.0}, "SFM", 50, 3, 8, 4.0f, 40.0f},
        {"FELSRI", 7, {1.5, -2.5}, "SFM", 70, 0, 1, 1.5f, -2.5f},
        {"SELSMP", 7, {4.5, 90.0}, "S", 70, 0, 1, 4.5f, 90.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.table) + " " + c.prefix);
        Writer w;
        model(w);
        w.add("CROD").records.push_back({I(50), I(5), I(1), I(2)});
        w.add("PROD").records.push_back({I(5), I(1), R(1.0), R(0.0), R(0.0), R(0.0)});
        w.add("CELAS1").records.push_back({I(70), I(6), I(1), I(2), I(1), I(1)});
        w.add("PELAS").records.push_back({I(6), R(100.0), R(0.0), R(0.0)});
        for (Table& t : w.tables)
            if (std::strncmp(t.name, "EQEXINE", 7) == 0)
            {
                t.records.push_back({I(50), I(509)}); // internal 5, type 9
                t.records.push_back({I(70), I(716)}); // internal 7, type 16
            }
        std::vector<Word> words;
        for (double x : c.words)
            words.push_back(R(x));
        w.add(c.table, 1, 0, 5).records.push_back(keyed(c.key, words));
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("complexrods.xdb"))), 0);
        const std::string real = std::string(c.prefix) + ".E:1:1";
        std::string imag;
        for (const std::string& n : l.names())
            if (n.rfind(std::string(c.prefix) + ".I.", 0) == 0)
                imag = n;
        ASSERT_GE(l.find(real), 0) << real;
        ASSERT_NE(imag, "");
        const int e = elemOf(l.mesh(), c.elem);
        std::vector<float> a = l.read(real), b = l.read(imag);
        ASSERT_GE(a.size(), (size_t)(e * c.ncomp));
        ASSERT_GE(b.size(), (size_t)(e * c.ncomp));
        EXPECT_FLOAT_EQ(a[(size_t)((e - 1) * c.ncomp + c.comp)], c.first);
        EXPECT_FLOAT_EQ(b[(size_t)((e - 1) * c.ncomp + c.comp)], c.second);
    }
}

// A rod's axial stress or strain is also the xx term of the element
// tensor, in every form, and joins the tensor of the solids of the same
// state; its torsional value stays out of the tensor.
TEST(NASXDB, RodsJoinTheElementTensor)
{
    struct Case
    {
        const char* table;
        int form, id, internal;
    } cases[] = {{"SRODR", 1, 50, 5}, {"ERODR", 1, 50, 5},  {"SCONR", 1, 51, 6},
                 {"ETUBR", 1, 52, 7}, {"SRODRI", 5, 50, 5}, {"ECONRI", 5, 51, 6},
                 {"STUBMP", 6, 52, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        const std::string prefix(1, c.table[0]);
        Writer w;
        model(w);
        w.add("CROD").records.push_back({I(50), I(5), I(1), I(2)});
        w.add("PROD").records.push_back({I(5), I(1), R(1.0), R(0.0), R(0.0), R(0.0)});
        w.add("CCON").records.push_back({I(51), I(1), I(2), I(3), R(1.0), R(0.0), R(0.0), R(0.0)});
        w.add("CTUB").records.push_back({I(52), I(7), I(3), I(4)});
        w.add("PTUBE").records.push_back({I(7), I(1), R(0.1), R(0.01), R(0.0), R(0.0)});
        for (Table& t : w.tables)
            if (std::strncmp(t.name, "EQEXINE", 7) == 0)
            {
                t.records.push_back({I(50), I(509)}); // internal 5, type 9
                t.records.push_back({I(51), I(608)}); // internal 6, type 8
                t.records.push_back({I(52), I(705)}); // internal 7, type 5
            }
        const bool complex = c.form != 1;
        // axial, then torsional (each a pair in the complex forms)
        std::vector<Word> words = complex ? std::vector<Word>{R(2.5), R(-4.5), R(7.0), R(-9.0)}
                                          : std::vector<Word>{R(2.5), R(0.0), R(7.0), R(0.0)};
        w.add(c.table, 1, 0, c.form).records.push_back(keyed(c.internal, words));
        const double tet[6] = {1, 2, 3, 4, 5, 6};
        if (!complex)
            w.add((prefix + "TETR").c_str(), 1, 0, 1).records.push_back(stress(2, tet));
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("rodtensor.xdb"))), 0);
        const int rod = elemOf(l.mesh(), c.id), tetra = elemOf(l.mesh(), 20);
        ASSERT_GT(rod, 0);
        std::string first = prefix + ".E:1:1", second;
        for (const std::string& n : l.names())
            if (n.rfind(prefix + ".I.E", 0) == 0 || n.rfind(prefix + ".PH", 0) == 0)
                second = n;
        EXPECT_EQ(second.empty(), !complex);
        for (int part = 0; part < (complex ? 2 : 1); part++)
        {
            const std::string& name = part ? second : first;
            int64_t count = 0;
            std::vector<float> v = columns(l, name, rod, &count);
            ASSERT_EQ(count, 6) << name;
            const float want[6] = {part ? -4.5f : 2.5f, 0, 0, 0, 0, 0};
            for (int k = 0; k < 6; k++)
                EXPECT_FLOAT_EQ(v[(size_t)k], want[k]) << name << " " << k;
        }
        if (!complex)
        {
            int64_t count = 0;
            std::vector<float> v = columns(l, first, tetra, &count);
            ASSERT_EQ(count, 6);
            EXPECT_FLOAT_EQ(v[0], 1.0f);
            EXPECT_FLOAT_EQ(v[5], 6.0f);
        }
    }
}

// Corner stresses and strains of the other solids: each corner's six
// values 21 words after the one before.
TEST(NASXDB, SolidCornerRows)
{
    struct Case
    {
        const char* table;
        int id, internal, corners;
    };
    for (const Case& k : {Case{"SHEXR", 30, 3, 8}, Case{"EPENR", 31, 6, 6}, Case{"ETETR", 20, 2, 4}})
    {
        Writer w;
        w.pagesize = 512; // a hexahedron's record is 190 words
        model(w);
        w.add("CPEN").records.push_back(solid(31, 2, {1, 2, 3, 5, 6, 7}, 15));
        for (Table& t : w.tables)
            if (std::strncmp(t.name, "EQEXINE", 7) == 0)
                t.records.push_back({I(31), I(606)});
        Record r(1 + 21 * (k.corners + 1), R(0.0));
        r[0] = I(k.internal);
        for (int c = 0; c < k.corners; c++)
        {
            size_t b = (size_t)(21 * (c + 1));
            r[b + 5] = R(100.0 + c); // xx
            r[b + 13] = R(200.0 + c); // yy
            r[b + 6] = R(300.0 + c); // xy
        }
        w.add(k.table, 1, 0, 1).records.push_back(r);
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("solidcorners.xdb"))), 0) << k.table;
        int e = elemOf(l.mesh(), k.id), nix = 0;
        vis_ConnectNumElemNode(l.mesh(), e, &nix);
        ASSERT_EQ(nix, k.corners) << k.table;
        std::string name = named(l, std::string(k.table[0] == 'S' ? "S" : "E") + ".EL:1:1");
        int64_t count = 0;
        std::vector<float> v = columns(l, name, e, &count);
        ASSERT_EQ(count, 6 * k.corners) << k.table;
        for (int c = 0; c < k.corners; c++)
        {
            EXPECT_NEAR(v[(size_t)c * 6 + 0], 100.0 + c, 1e-4) << k.table << " " << c;
            EXPECT_NEAR(v[(size_t)c * 6 + 1], 200.0 + c, 1e-4) << k.table << " " << c;
            EXPECT_NEAR(v[(size_t)c * 6 + 3], 300.0 + c, 1e-4) << k.table << " " << c;
            EXPECT_EQ(v[(size_t)c * 6 + 2], 0.0f) << k.table << " " << c;
        }
    }
}

// The complex tables of solids: the centre and each corner 13 words apart,
// the six first parts, then the six second parts; kept apart as two
// datasets and kept together as one of pairs.
TEST(NASXDB, ComplexSolidsInRealImaginaryAndMagnitudePhase)
{
    struct Case
    {
        const char* table;
        int id, internal, corners;
    };
    for (const Case& k :
         {Case{"SHEXRI", 30, 3, 8}, Case{"SHEXMP", 30, 3, 8}, Case{"ETETRI", 20, 2, 4}})
        for (bool together : {false, true})
        {
            SCOPED_TRACE(std::string(k.table) + (together ? " together" : " apart"));
            Writer w;
            w.pagesize = 512;
            model(w);
            Record r(1 + 13 * (k.corners + 1) + 3, R(0.0));
            r[0] = I(k.internal);
            for (int c = 0; c <= k.corners; c++) // the centre, then the corners
            {
                size_t b = (size_t)(13 * c);
                r[b + 5] = R(100.0 + c);   // xx
                r[b + 6] = R(200.0 + c);   // yy
                r[b + 8] = R(300.0 + c);   // xy
                r[b + 11] = R(-100.0 - c); // second parts
                r[b + 12] = R(-200.0 - c);
                r[b + 14] = R(-300.0 - c);
            }
            w.add(k.table, 1, 0, 5).records.push_back(r);
            Lib l;
            if (together)
                vdm_NASLibSetConvention(l.p(), 0x100000);
            ASSERT_EQ(l.open(w.save(scratch("complexsolid.xdb"))), 0);
            const int e = elemOf(l.mesh(), k.id);
            const char pre = k.table[0];
            for (int nodes = 0; nodes < 2; nodes++)
            {
                const std::string loc = nodes ? ".EL" : ".E";
                std::string first, second;
                for (const std::string& n : l.names())
                    if (n[0] == pre && n[1] == '.' && n.find(loc + ":") != std::string::npos)
                        (n.find(".I") == std::string::npos ? first : second) = n;
                ASSERT_NE(first, "") << loc;
                EXPECT_EQ(second.empty(), together) << second;
                int64_t count = 0;
                std::vector<float> a = columns(l, first, e, &count);
                const int points = nodes ? k.corners : 1;
                ASSERT_EQ(count, 6 * points * (together ? 2 : 1)) << loc;
                std::vector<float> b;
                if (!together)
                {
                    b = columns(l, second, e, &count);
                    ASSERT_EQ(count, 6 * points) << loc;
                }
                for (int c = 0; c < points; c++)
                {
                    const int at = nodes ? c + 1 : 0;
                    const float want[3] = {100.0f + at, 200.0f + at, 300.0f + at};
                    const int comp[3] = {0, 1, 3};
                    for (int j = 0; j < 3; j++)
                    {
                        float re = together ? a[(size_t)(c * 6 + comp[j]) * 2]
                                            : a[(size_t)c * 6 + comp[j]];
                        float im = together ? a[(size_t)(c * 6 + comp[j]) * 2 + 1]
                                            : b[(size_t)c * 6 + comp[j]];
                        EXPECT_NEAR(re, want[j], 1e-3) << loc << " " << c << " " << j;
                        EXPECT_NEAR(im, -want[j], 1e-3) << loc << " " << c << " " << j;
                    }
                    float zz = together ? a[(size_t)(c * 6 + 2) * 2] : a[(size_t)c * 6 + 2];
                    EXPECT_NEAR(zz, 0.0f, 1e-4) << loc << " " << c;
                }
            }
        }
}

// A solid whose material system is turned: magnitudes and phases turn as
// the complex numbers they are, whether read as pairs or as two datasets.
TEST(NASXDB, TurnedMagnitudesAndPhasesReadApartAsTogether)
{
    std::vector<float> values[2]; // apart: magnitudes then phases; together: pairs
    for (bool together : {false, true})
    {
        SCOPED_TRACE(together ? "together" : "apart");
        Writer w;
        w.pagesize = 512;
        model(w);
        for (Table& t : w.tables)
            if (std::strncmp(t.name, "PSOLID", 6) == 0)
                t.records[0][2] = I(7);
        // system 7: turned by 45 degrees about z (its axes the columns)
        const double c45 = std::sqrt(0.5);
        w.add("CSTM").records.push_back({I(7), I(1), R(0.0), R(0.0), R(0.0), R(c45), R(-c45),
                                         R(0.0), R(c45), R(c45), R(0.0), R(0.0), R(0.0),
                                         R(1.0)});
        Record r(1 + 13 * 9 + 3, R(0.0));
        r[0] = I(3);
        for (int c = 0; c <= 8; c++)
        {
            size_t b = (size_t)(13 * c);
            r[b + 5] = R(100.0 + c); // xx magnitude
            r[b + 6] = R(50.0);      // yy magnitude
            r[b + 11] = R(0.0);      // xx phase
            r[b + 12] = R(90.0);     // yy phase
        }
        w.add("SHEXMP", 1, 0, 5).records.push_back(r);
        Lib l;
        if (together)
            vdm_NASLibSetConvention(l.p(), 0x100000);
        ASSERT_EQ(l.open(w.save(scratch("turnedmp.xdb"))), 0);
        const int e = elemOf(l.mesh(), 30);
        std::string first, second;
        for (const std::string& n : l.names())
            if (n[0] == 'S' && n[1] == '.' && n.find(".E:") != std::string::npos)
                (n.find(".I") == std::string::npos ? first : second) = n;
        ASSERT_NE(first, "");
        int64_t count = 0;
        std::vector<float> a = columns(l, first, e, &count);
        if (together)
            values[1] = a;
        else
        {
            std::vector<float> b = columns(l, second, e, &count);
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); k++)
            {
                values[0].push_back(a[k]);
                values[0].push_back(b[k]);
            }
        }
    }
    ASSERT_EQ(values[0].size(), 12u);
    ASSERT_EQ(values[1].size(), 12u);
    for (size_t k = 0; k < 6; k++)
    {
        const float ma = values[0][2 * k], pa = values[0][2 * k + 1];
        const float mt = values[1][2 * k], pt = values[1][2 * k + 1];
        // the same complex number (phases may differ by whole turns)
        EXPECT_NEAR(ma * std::cos(pa * M_PI / 180), mt * std::cos(pt * M_PI / 180), 1e-2) << k;
        EXPECT_NEAR(ma * std::sin(pa * M_PI / 180), mt * std::sin(pt * M_PI / 180), 1e-2) << k;
    }
    // turned by 45 degrees: xx = (100 + 50i) / 2 + xy, xy = 0: |xx| = 55.9
    EXPECT_NEAR(values[1][0], 55.9017f, 1e-2);
}

// Rows of one or three values: springs and masses found under any of
// their four cards, a word of integer -1 leaving its value unread, element
// energies, and the temperature gradient and flux of a solid.
TEST(NASXDB, ValuesOfSpringsEnergiesAndHeat)
{
    Writer w;
    model(w);
    w.add("CELAS1").records.push_back({I(70), I(5), I(1), I(2), I(1), I(1)});
    w.add("PELAS").records.push_back({I(5), R(100.0), R(0.0), R(0.0)});
    w.add("CELAS2").records.push_back({I(71), R(50.0), I(2), I(3), I(1), I(1)});
    w.add("CMASS2").records.push_back({I(72), R(2.0), I(3), I(4), I(1), I(1)});
    for (Table& t : w.tables)
        if (std::strncmp(t.name, "EQEXINE", 7) == 0)
        {
            t.records.push_back({I(70), I(716)});
            t.records.push_back({I(71), I(817)});
            t.records.push_back({I(72), I(925)});
        }
    Table& f = w.add("FELSR", 1, 0, 1);
    f.records.push_back({I(7), R(1.5)});
    f.records.push_back({I(8), R(2.5)});
    Table& s = w.add("SELSR", 1, 0, 1);
    s.records.push_back({I(7), I(-1)});
    s.records.push_back({I(8), R(4.5)});
    w.add("KMASR", 1, 0, 1).records.push_back({I(9), R(6.0), R(60.0), R(0.6)});
    w.add("UQD4R", 1, 0, 1).records.push_back({I(1), R(5.0), R(50.0), R(0.5)});
    w.add("QHEXR", 1, 0, 1)
        .records.push_back(
            {I(3), T("HEXA"), T("    "), R(1.0), I(-1), R(3.0), R(4.0), R(5.0), R(6.0)});
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("scalars.xdb"))), 0);
    vis_Connect* c = l.mesh();
    struct Case
    {
        const char* dataset;
        int id, comp, ncomp;
        float want;
    };
    const Case cases[] = {
        {"SFM.E:1:1", 70, 0, 1, 1.5f},       {"SFM.E:1:1", 71, 0, 1, 2.5f},
        {"S.E:1:1", 70, 0, 1, 0.0f},         {"S.E:1:1", 71, 0, 1, 4.5f},
        {"KE.E:1:1", 72, 0, 1, 6.0f},        {"KE_PERCENT.E:1:1", 72, 0, 1, 60.0f},
        {"KE_DENSITY.E:1:1", 72, 0, 1, 0.6f}, {"SE.E:1:1", 10, 0, 1, 5.0f},
        {"SE_PERCENT.E:1:1", 10, 0, 1, 50.0f}, {"SE_DENSITY.E:1:1", 10, 0, 1, 0.5f},
        {"TEMP_GRAD.E:1:1", 30, 0, 3, 1.0f}, {"TEMP_GRAD.E:1:1", 30, 1, 3, 0.0f},
        {"TEMP_GRAD.E:1:1", 30, 2, 3, 3.0f}, {"HEAT_FLUX.E:1:1", 30, 2, 3, 6.0f},
    };
    for (const Case& k : cases)
    {
        std::vector<float> v = l.read(k.dataset);
        int e = elemOf(c, k.id);
        ASSERT_GT(e, 0) << k.id;
        ASSERT_GE(v.size(), (size_t)(e * k.ncomp)) << k.dataset;
        EXPECT_FLOAT_EQ(v[(size_t)((e - 1) * k.ncomp + k.comp)], k.want) << k.dataset << " " << k.id;
    }
}

// Bush and fastener stresses, strains and forces in their real,
// real-imaginary and magnitude-phase tables: six values after the element
// word, the second parts after the first six.
TEST(NASXDB, BushValuesInEveryForm)
{
    struct Case
    {
        const char* table;
        const char* prefix;
        int form, ncomp;
    } cases[] = {{"SBSHR", "S", 0, 6},   {"SBSHRI", "S", 5, 6},   {"SBSHMP", "S", 6, 6},
                 {"EBSHR", "E", 0, 6},   {"EBSHRI", "E", 5, 6},   {"EBSHMP", "E", 6, 6},
                 {"FBSHR", "SFM", 0, 8}, {"FBSHRI", "SFM", 5, 8}, {"FBSHMP", "SFM", 6, 8},
                 {"SFSTR", "S", 0, 6},   {"EFSTMP", "E", 6, 6},   {"FFSTRI", "SFM", 5, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        Writer w;
        model(w);
        const bool fastener = c.table[1] == 'F';
        if (fastener) // grids from the fifth word
            w.add("CFASTP").records.push_back({I(45), I(3), I(0), I(0), I(1), I(7)});
        else
            w.add("CBUSH").records.push_back({I(45), I(3), I(1), I(7), R(0.0), R(0.0), R(1.0)});
        for (Table& t : w.tables)
            if (std::strncmp(t.name, "EQEXINE", 7) == 0) // internal 4, type 68 or 47
                t.records.push_back({I(45), I(fastener ? 468 : 447)});
        std::vector<Word> words;
        for (int k = 1; k <= (c.form ? 12 : 6); k++)
            words.push_back(R(k <= 6 ? 10.0 + k : -(4.0 + k)));
        w.add(c.table, 1, 0, c.form ? 5 : 1)
            .records.push_back(keyed(4, words)); // frequency response
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("bush.xdb"))), 0);
        std::string first, second;
        for (const std::string& n : l.names())
            if (n.rfind(std::string(c.prefix) + ".", 0) == 0)
                (n.find(".I") == std::string::npos ? first : second) = n;
        ASSERT_NE(first, "");
        EXPECT_EQ(second.empty(), c.form == 0) << second;
        const int e = elemOf(l.mesh(), 45);
        ASSERT_GT(e, 0);
        for (int part = 0; part < (c.form ? 2 : 1); part++)
        {
            std::vector<float> v = l.read(part ? second : first);
            ASSERT_GE(v.size(), (size_t)(e * c.ncomp));
            const float* at = &v[(size_t)(e - 1) * c.ncomp];
            for (int k = 0; k < 6; k++)
            {
                const float want = part ? -(11.0f + k) : 11.0f + k;
                // resultants of line elements turn their shears to the kit's sign
                if (c.ncomp == 8 && (k == 1 || k == 2))
                    EXPECT_FLOAT_EQ(std::fabs(at[k]), std::fabs(want)) << part << " " << k;
                else
                    EXPECT_FLOAT_EQ(at[k], want) << part << " " << k;
            }
            for (int k = 6; k < c.ncomp; k++)
                EXPECT_FLOAT_EQ(at[k], 0.0f) << part << " " << k;
            vdm_Library* lib = nullptr;
            vdm_NASLibGetLibrary(l.p(), &lib);
            vdm_Dataset* ds = nullptr;
            vdm_LibraryGetDataset(lib, l.find(part ? second : first), &ds);
            char source[256] = "";
            ASSERT_TRUE(ds && attrValue(ds, "DataSource", source));
            EXPECT_EQ(std::string(source),
                      std::string(c.table) + std::string(8 - strlen(c.table), ' '));
        }
    }
}

// Tables read in the words of the element's OUTPUT2 entries: complex bar
// and beam stresses and beam forces, bend and shear panel stresses in
// every form, weld stresses, the flux of heat boundary elements. Word p of
// a record holds 100 + p; each check is a value of the element's columns
// in the first or second dataset.
TEST(NASXDB, LineShearWeldAndBoundaryTables)
{
    struct Check
    {
        int part;  // 0 the first dataset, 1 the second (".I")
        size_t at; // in the element's columns
        float want;
    };
    struct Case
    {
        const char* table;
        int form;
        int elem;         // the element the record names
        const char* name; // of the first dataset, before its ids
        int words;        // the record's words after its keys
        std::vector<Check> checks;
    };
    // the magnitude or phase (degrees) of the sum of two complex numbers
    auto polarSum = [](double m1, double p1, double m2, double p2, bool magnitude)
    {
        const double rad = std::acos(-1.0) / 180.0;
        const std::complex<double> z = std::polar(m1, p1 * rad) + std::polar(m2, p2 * rad);
        return (float)(magnitude ? std::abs(z) : std::arg(z) / rad);
    };
    // bars and bends: point s of end e at (s * 2 + e) * 6; beams too, a
    // record per station with a link and the station before its words
    const Case cases[] = {
        // bar: points of end A at 1-4, axial 5, their second parts 6-10,
        // end B 11-14 and 15-18; the axial value added to each point
        {"SBARRI",
         5,
         40,
         "S.EL",
         18,
         {{0, 0, 101 + 105},
          {0, 3 * 12, 104 + 105},
          {0, 6, 111 + 105},
          {0, 3 * 12 + 6, 114 + 105},
          {1, 0, 106 + 110},
          {1, 3 * 12, 109 + 110},
          {1, 6, 115 + 110},
          {1, 3 * 12 + 6, 118 + 110},
          {0, 1, 0}}},
        // magnitudes and phases: the axial value added as a complex number
        {"EBARMP",
         6,
         40,
         "E.EL",
         18,
         {{0, 12, polarSum(102, 107, 105, 110, true)},
          {1, 12, polarSum(102, 107, 105, 110, false)},
          {1, 12 + 6, polarSum(112, 116, 105, 110, false)}}},
        // beam: the station at 1, points at 2-5, second parts at 6-9
        {"SBEMRI",
         5,
         41,
         "S.EL",
         9,
         {{0, 0, 102}, {0, 3 * 12, 105}, {1, 0, 106}, {1, 3 * 12 + 6, 109}, {0, 6, 102}}},
        // beam forces: BM1 BM2 TS1 TS2 AF TTRQ WTRQ at 2-8, second parts at
        // 9-15; axial, shears (turned), torque, moments
        {"FBEMRI",
         5,
         41,
         "SFM.EL",
         15,
         {{0, 0, 106},
          {0, 1, -104},
          {0, 2, -105},
          {0, 3, 107},
          {0, 4, 102},
          {0, 5, 103},
          {1, 0, 113},
          {1, 1, -111},
          {1, 2, -112},
          {1, 3, 114},
          {1, 4, 109},
          {1, 5, 110},
          {0, 8, 106}}},
        // bend: ten words an end, the points after a grid and an angle
        {"SBENR",
         0,
         42,
         "S.EL",
         20,
         {{0, 0, 103}, {0, 3 * 12, 106}, {0, 6, 113}, {0, 3 * 12 + 6, 116}}},
        {"SBENRI",
         5,
         42,
         "S.EL",
         20,
         {{0, 0, 103},
          {0, 6, 113},
          {1, 0, 107},
          {1, 3 * 12, 110},
          {1, 6, 117},
          {1, 3 * 12 + 6, 120}}},
        // shear panel: the maximum shear
        {"SSHRR", 0, 43, "S.E", 3, {{0, 3, 101}, {0, 0, 0}}},
        {"SSHRMP", 6, 43, "S.E", 5, {{0, 3, 101}, {1, 3, 102}}},
        // weld: the axial stress
        {"SWLDR", 0, 45, "S.E", 7, {{0, 0, 101}, {0, 3, 0}}},
        {"SWDPR", 0, 46, "S.E", 7, {{0, 0, 101}}},
        {"EWDPR", 0, 46, "E.E", 7, {{0, 0, 101}, {0, 1, 0}}},
        // heat boundary surface: the total flux after the kind words and
        // four fluxes
        {"QHDYR", 0, 44, "HEAT_FLUX.[TOT].E", 7, {{0, 0, 107}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        Writer w;
        model(w);
        lines(w);
        w.add("CBEN").records.push_back({I(42), I(3), I(3), I(4), R(0.0), R(0.0), R(1.0)});
        w.add("CSHR").records.push_back({I(43), I(4), I(5), I(6), I(7), I(8)});
        Record surface(16, I(0));
        surface[0] = I(44);
        surface[2] = I(5); // the surface kind of a quadrilateral
        for (int k = 0; k < 4; k++)
            surface[(size_t)(8 + k)] = I(k + 5);
        w.add("CHBDYG").records.push_back(surface);
        // a weld of a quadrilateral patch on grid 5
        Record weld(24, I(0));
        weld[0] = I(45), weld[1] = I(7), weld[2] = I(5), weld[3] = I(2), weld[6] = I(40);
        for (int g = 0; g < 4; g++)
            weld[(size_t)(8 + g)] = I(g + 1);
        w.add("CWELD").records.push_back(weld);
        weld[0] = I(46);
        w.add("CWELDP").records.push_back(weld);
        for (Table& t : w.tables)
            if (std::strncmp(t.name, "EQEXINE", 7) == 0)
                for (const Record& r : std::vector<Record>{{I(42), I(654)},   // internal 6, type 54
                                                           {I(43), I(711)},   // internal 7, type 11
                                                           {I(44), I(845)},   // internal 8, type 45
                                                           {I(45), I(953)},   // internal 9, type 53
                                                           {I(46), I(1055)}}) // 10, type 55
                    t.records.push_back(r);
        std::vector<Word> words;
        for (int p = 1; p <= c.words; p++)
            words.push_back(R(100.0 + p));
        const int internal = c.elem == 40 ? 4 : c.elem == 41 ? 5 : c.elem - 36;
        Table& t = w.add(c.table, 1, 0, c.form ? 5 : 1);
        if (c.elem == 41)
        {
            // the station record at 0.0 links the one at 1.0
            Record a = {I(internal), I(-9)}, b = {I(-9), I(0)};
            a.insert(a.end(), words.begin(), words.end());
            b.insert(b.end(), words.begin(), words.end());
            a[2] = R(0.0);
            b[2] = R(1.0);
            t.records.push_back(a);
            t.records.push_back(b);
        }
        else
            t.records.push_back(keyed(internal, words));
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch((std::string("lines_") + c.table + ".xdb").c_str()))), 0);
        // the second dataset's name: ".I" before the location
        std::string stem = c.name, istem = stem;
        istem.insert(istem.rfind('.'), ".I");
        std::string first, second;
        for (const std::string& n : l.names())
        {
            if (n.rfind(stem + ":", 0) == 0)
                first = n;
            if (n.rfind(istem + ":", 0) == 0)
                second = n;
        }
        ASSERT_NE(first, "");
        EXPECT_EQ(second.empty(), c.form == 0) << second;
        const int e = elemOf(l.mesh(), c.elem);
        ASSERT_GT(e, 0);
        int64_t count[2] = {0, 0};
        std::vector<float> v[2] = {columns(l, first, e, &count[0]),
                                   second.empty() ? std::vector<float>()
                                                  : columns(l, second, e, &count[1])};
        for (const Check& k : c.checks)
        {
            ASSERT_LT(k.at, v[k.part].size()) << k.part << " " << k.at;
            EXPECT_FLOAT_EQ(v[k.part][k.at], k.want) << k.part << " " << k.at;
        }
    }
}

namespace test_vdm_nasxdb
{
// the cube's model with a composite CQUADR (id 60, internal 6) on its top
void compositeShell(Writer& w)
{
    model(w);
    w.add("CQDR").records.push_back({I(60), I(1), I(5), I(6), I(7), I(8), R(0.0), R(0.25),
                                     R(0.25), R(0.25), R(0.25), R(0.0), I(0), I(-1)});
    for (Table& t : w.tables)
        if (std::strncmp(t.name, "EQEXINE", 7) == 0)
            t.records.push_back({I(60), I(629)});
}
// the layers of an element in the layer table its dataset links
std::vector<int> layersOf(Lib& l, const std::string& name, int elem)
{
    vdm_Library* lib = nullptr;
    vdm_NASLibGetLibrary(l.p(), &lib);
    vdm_Dataset* ds = nullptr;
    vdm_LibraryGetDataset(lib, l.find(name), &ds);
    char layers[256] = "";
    if (!ds || !attrValue(ds, "Link.Layers", layers))
        return {};
    std::vector<int> lays(64, -1);
    int64_t off[2] = {-5, -5};
    vdm_DataFunReadDatasetCols(l.f(), l.find(layers), 1, &elem, lays.data(), off);
    if (off[0] < 0 || off[1] < off[0] || off[1] > 64)
        return {};
    return std::vector<int>(lays.begin() + off[0], lays.begin() + off[1]);
}
} // namespace test_vdm_nasxdb

// Ply stresses of a composite shell come a record per ply, the first
// linking the others (wherever they stand in the table): each ply is a
// section of the element in the order met, and the element's plies are
// listed in the layer table.
TEST(NASXDB, PliesOfACompositeShell)
{
    Writer w;
    compositeShell(w);
    auto ply = [](int key, int link, int layer, double base)
    {
        return Record{I(key),       I(link),     I(layer),    R(base + 1),
                      R(base + 2), R(base + 3), R(base + 4), R(base + 5)};
    };
    Table& t = w.add("SQDRCR", 1, 0, 1);
    t.records.push_back(ply(-12, 0, 3, 30.0));
    t.records.push_back(ply(6, -11, 1, 10.0));
    t.records.push_back(ply(-11, -12, 2, 20.0));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("plies.xdb"))), 0);
    std::string name = named(l, "S.[PLY].E");
    ASSERT_FALSE(name.empty());
    vis_Connect* c = l.mesh();
    int e = elemOf(c, 60);
    int64_t count = 0;
    std::vector<float> v = columns(l, name, e, &count);
    ASSERT_EQ(count, 18);
    for (int k = 0; k < 3; k++)
    {
        // xx yy zz xy yz zx of ply k + 1
        const float b = 10.0f * (k + 1);
        const float want[6] = {b + 1, b + 2, 0, b + 3, b + 5, b + 4};
        for (int j = 0; j < 6; j++)
            EXPECT_FLOAT_EQ(v[(size_t)(k * 6 + j)], want[j]) << k << " " << j;
    }
    EXPECT_EQ(layersOf(l, name, e), (std::vector<int>{1, 2, 3}));
}

// The model parameters of a database: counts, the mesh dimension (2 for
// a model of plane or axisymmetric elements only, with their kind and its
// element dataset; weld ends have theirs), the
// thermal results and heat transfer met, the library type; the header
// names the program; the general properties name the database as their
// source.
TEST(NASXDB, ModelParametersAndSource)
{
    struct Case
    {
        bool plane;
        int dim, twod, thermal, heat, nodes, elems;
    };
    for (const Case& k : {Case{false, 3, 0, 2, 1, 8, 4}, Case{true, 2, 3, 0, 0, 3, 1}})
    {
        Writer w;
        if (k.plane)
        {
            Table& g = w.add("GRID");
            for (int n = 1; n <= 3; n++)
                g.records.push_back(grid(n, n == 2, n == 3, 0.0));
            w.add("CTX6").records.push_back(
                {I(15), I(1), I(1), I(0), I(2), I(0), I(3), I(0), I(-1)});
            w.add("MAT1").records.push_back({I(1), R(210000.0), R(0.0), R(0.3), R(7.8e-9)});
        }
        else
        {
            model(w);
            // a weld of a quadrilateral patch on grid 5
            Record weld(24, I(0));
            weld[0] = I(50), weld[1] = I(7), weld[2] = I(5), weld[3] = I(2), weld[6] = I(40);
            for (int g = 0; g < 4; g++)
                weld[(size_t)(8 + g)] = I(g + 1);
            w.add("CWELD").records.push_back(weld);
            Table& t = w.add("THERR", 1, 0, 5);
            for (int n = 1; n <= 8; n++)
                t.records.push_back({I(n), R(20.0 + n)});
        }
        Lib l;
        ASSERT_EQ(l.open(w.save(scratch("params.xdb"))), 0) << k.plane;
        std::vector<float> raw = l.read("PARAMETER.INT.T");
        ASSERT_GE(raw.size(), 14u);
        std::vector<int> iv(raw.size());
        std::memcpy(iv.data(), raw.data(), sizeof(int) * raw.size());
        EXPECT_EQ(iv[0], k.nodes) << k.plane;
        EXPECT_EQ(iv[1], k.elems) << k.plane;
        EXPECT_EQ(iv[2], k.dim) << k.plane;
        EXPECT_EQ(iv[3], 6) << k.plane;
        EXPECT_EQ(iv[8], k.thermal) << k.plane;
        EXPECT_EQ(iv[10], k.twod) << k.plane;
        EXPECT_EQ(iv[11], k.heat) << k.plane;
        EXPECT_EQ(iv[13], 33) << k.plane;
        // the element datasets of the plane kind and of weld ends
        EXPECT_EQ(l.find("ELEM.TWOD.E") >= 0, k.plane);
        EXPECT_EQ(l.find("ENDA.TOPO.E") >= 0, !k.plane);
        EXPECT_EQ(l.find("ENDB.CON.E") >= 0, !k.plane);
        if (k.plane)
        {
            std::vector<float> twod = l.read("ELEM.TWOD.E");
            ASSERT_EQ(twod.size(), 1u);
            int kind = 0;
            std::memcpy(&kind, twod.data(), sizeof kind);
            EXPECT_EQ(kind, 3);
        }
        // the header: the program, the version of header word 13, no date
        std::vector<float> head = l.read("PARAMETER.HOL.T");
        ASSERT_GE(head.size() * 4, 144u);
        const char* text = (const char*)head.data();
        EXPECT_EQ(std::string(text + 80, 8), std::string("NASTRAN\0", 8));
        EXPECT_STREQ(text + 96, "2005");
        EXPECT_EQ(std::string(text + 128, 8), "00/00/00");
        vdm_LMan* lm = vdm_LManBegin();
        vdm_LManSetObject(lm, VDM_DATAFUN, l.f());
        vis_Model* model = vis_ModelBegin();
        vdm_LManLoadModel(lm, model);
        EXPECT_EQ(vdm_LManError(lm), 0);
        vis_GProp* gp = nullptr;
        vis_ModelGetObject(model, VIS_GPROP, (void**)&gp);
        ASSERT_NE(gp, nullptr);
        int source = 0;
        vis_GPropValueInteger(gp, 2, &source);
        EXPECT_EQ(source, 33) << k.plane;
        // the plane kind of a two-dimensional model
        int flag = 0, kind = 0;
        vis_GPropValueFlag(gp, 1, &flag);
        EXPECT_EQ(flag != 0, k.plane);
        if (flag)
            vis_GPropValueInteger(gp, 1, &kind);
        EXPECT_EQ(kind, k.twod) << k.plane;
        vis_ModelFreeObjects(model);
        vis_ModelEnd(model);
        vdm_LManEnd(lm);
    }
}

// Complex shell fibres: each fibre's real and imaginary parts side by side
// in the record; apart in two datasets, or together in pairs, at the
// centre and at every corner.
TEST(NASXDB, ComplexShellFibres)
{
    Writer w;
    model(w);
    // fibre 1: distance, then (re, im) of xx, yy, xy; fibre 2 likewise
    Record r = {I(1),    R(-0.1), R(11.0), R(-11.0), R(12.0), R(-12.0), R(13.0),
                R(-13.0), R(0.1), R(21.0), R(-21.0), R(22.0), R(-22.0), R(23.0), R(-23.0)};
    w.add("SQD4RI", 1, 0, 5).records.push_back(r);
    std::string path = w.save(scratch("cshell.xdb"));
    Lib apart;
    ASSERT_EQ(apart.open(path), 0);
    int quad = elemOf(apart.mesh(), 10);
    int64_t count = 0;
    std::vector<float> re = columns(apart, "S.E:1:1", quad, &count);
    ASSERT_EQ(count, 12);
    std::vector<float> im = columns(apart, named(apart, "S.I.E:1:1"), quad, &count);
    ASSERT_EQ(count, 12);
    const float want[12] = {11, 12, 0, 13, 0, 0, 21, 22, 0, 23, 0, 0};
    for (int k = 0; k < 12; k++)
    {
        EXPECT_FLOAT_EQ(re[(size_t)k], want[k]) << k;
        EXPECT_FLOAT_EQ(im[(size_t)k], -want[k]) << k;
    }
    Lib together;
    vdm_NASLibSetConvention(together.p(), 0x100000);
    ASSERT_EQ(together.open(path), 0);
    std::vector<float> el = columns(together, "S.EL:1:1", quad, &count);
    // two fibres at four corners, six pairs each
    ASSERT_EQ(count, 2 * 4 * 12);
    for (int corner = 0; corner < 4; corner++)
        for (int s = 0; s < 2; s++)
        {
            const float* at = &el[(size_t)(s * 4 + corner) * 12];
            EXPECT_FLOAT_EQ(at[6], want[s * 6 + 3]) << corner << " " << s;
            EXPECT_FLOAT_EQ(at[7], -want[s * 6 + 3]) << corner << " " << s;
        }
}

// With unset values marked: an element that has a record reads 0 where no
// record gives a value (a beam's end without a station, the components a
// row has no word for); entities without a record stay unset.
TEST(NASXDB, UnsetValuesWhereNoRecordGives)
{
    Writer w;
    model(w);
    lines(w);
    w.add("SBEMR", 1, 0, 1)
        .records.push_back({I(5), I(0), R(0.0), R(1), R(2), R(3), R(4), R(0.0), R(0.0)});
    Table& d = w.add("DISPR", 1, 0, 1);
    for (int k = 1; k <= 7; k++)
        d.records.push_back({I(k), R(k), R(0), R(0), R(0), R(0), R(0)});
    Lib l;
    vdm_NASLibSetMode(l.p(), 1, 1);
    ASSERT_EQ(l.open(w.save(scratch("unset.xdb"))), 0);
    auto unset = [](float f)
    {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u == 0xffffffffu;
    };
    vis_Connect* c = l.mesh();
    int64_t count = 0;
    std::vector<float> v = columns(l, "S.EL:1:1", elemOf(c, 41), &count);
    ASSERT_EQ(count, 48);
    for (int s = 0; s < 4; s++)
        for (int j = 0; j < 6; j++)
        {
            // first node: the station's fibre stress, 0 for the rest;
            // second node: 0
            float first = v[(size_t)(s * 2) * 6 + j], second = v[(size_t)(s * 2 + 1) * 6 + j];
            EXPECT_FLOAT_EQ(first, j == 0 ? 1.0f + s : 0.0f) << s << " " << j;
            EXPECT_FLOAT_EQ(second, 0.0f) << s << " " << j;
        }
    // read whole, only the beam's span is set: four sections at its two
    // nodes; one section at each node of the others
    v = l.read("S.EL:1:1");
    ASSERT_EQ(v.size(), (size_t)(4 + 4 + 8 + 2 + 2 * 4) * 6);
    size_t set = 0;
    for (float f : v)
        set += !unset(f);
    EXPECT_EQ(set, 48u);
    std::vector<float> dn = l.read("D.N:1:1");
    ASSERT_EQ(dn.size(), 48u);
    for (int i = 1; i <= 8; i++)
    {
        int id = nodeId(c, i);
        EXPECT_EQ(unset(dn[(size_t)(i - 1) * 6]), id == 8) << id;
    }
}

// Ply records keyed by three words (step, element, ply) stack as the
// element's sections in the order met, the plies listed from the key.
TEST(NASXDB, PliesKeyedByThreeWords)
{
    Writer w;
    compositeShell(w);
    Table& t = w.add("SQDRCR", 1, 0, 1);
    t.layout = 3;
    t.keys = 3;
    for (int ply = 1; ply <= 2; ply++)
        t.records.push_back({I(1), I(6), I(10 * ply), R(ply), R(0), R(0), R(0), R(0)});
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("plies3.xdb"))), 0);
    std::string name = named(l, "S.[PLY].E");
    ASSERT_FALSE(name.empty());
    int e = elemOf(l.mesh(), 60);
    int64_t count = 0;
    std::vector<float> v = columns(l, name, e, &count);
    ASSERT_EQ(count, 12);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[6], 2.0f);
    EXPECT_EQ(layersOf(l, name, e), (std::vector<int>{10, 20}));
}

// The element data the element records queue read back as the bulk deck's:
// the shell's corner thicknesses and fibres, its material angle, a bar's
// orientation vector.
TEST(NASXDB, ElementDataOfTheElementRecords)
{
    Writer w;
    model(w);
    Table& bar = w.add("CBAR");
    bar.records.push_back({I(50), I(3), I(1), I(2), I(7), I(-1), I(0)});
    bar.records.push_back({I(51), I(3), I(2), I(3), R(0.0), R(0.0), R(1.0)});
    Table& q = w.add("CQD4");
    q.records.push_back(quad(60, 1, 5, 6, 7, 8, R(1030.0), I(-1)));
    q.records.push_back(quad(61, 1, 5, 6, 7, 8, I(-1), I(5)));
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("elemdata.xdb"))), 0);
    vis_Connect* c = l.mesh();
    // the values of one element: `each` of an element dataset, one per
    // node of an ".EL" one
    auto valuesOf = [&](const std::string& name, int id, size_t each)
    {
        std::vector<double> out;
        int idst = l.find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return out;
        char s[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(l.f(), idst, s, &lrec, &nrow, &ncol, &type);
        std::vector<double> v((size_t)lrec);
        if (type == 4)
            vdm_DataFunReadDataset(l.f(), idst, v.data());
        else if (type == 1)
        {
            std::vector<int> n((size_t)lrec);
            vdm_DataFunReadDataset(l.f(), idst, n.data());
            v.assign(n.begin(), n.end());
        }
        else
        {
            std::vector<float> f((size_t)lrec);
            vdm_DataFunReadDataset(l.f(), idst, f.data());
            v.assign(f.begin(), f.end());
        }
        const bool pernode = name.compare(name.size() - 3, 3, ".EL") == 0;
        size_t at = 0;
        for (int i = 1; i < elemOf(c, id); i++)
        {
            int nix = 0, ix[64];
            vis_ConnectElemNode(c, i, &nix, ix);
            at += pernode ? (size_t)nix : each;
        }
        const size_t k = pernode ? gridsOf(c, elemOf(c, id)).size() : each;
        if (at + k <= v.size())
            out.assign(v.begin() + (long)at, v.begin() + (long)(at + k));
        return out;
    };
    struct Want
    {
        const char* name;
        int id;
        std::vector<double> values;
    };
    const std::vector<Want> wants = {
        {"THICKNESS.EL", 10, {0.25, 0.25, 0.25, 0.25}},
        {"FIBERBOT.EL", 10, {-0.125, -0.125, -0.125, -0.125}},
        {"FIBERTOP.EL", 10, {0.125, 0.125, 0.125, 0.125}},
        {"EMT.VEC.E", 10, {30.0, 0.0, 0.0}},
        {"ERS.VEC.E", 51, {0.0, 0.0, 1.0}},
        // an orientation grid: its id, and its place as the vector
        {"ORIENT.E", 50, {7.0}},
        {"ERS.VEC.E", 50, {1.0, 1.0, 1.0}},
        // a material system (of 1030 or the system word) flags the shell
        // and gives it the element system code, as a deck's does; an
        // angle does neither
        {"EMT.FLAG.E", 60, {1.0}},
        {"EMT.FLAG.E", 61, {1.0}},
        {"EMT.FLAG.E", 10, {0.0}},
        {"EMT.CID.E", 60, {-26.0}},
        {"EMT.CID.E", 10, {0.0}},
    };
    for (const Want& want : wants)
    {
        const std::vector<double> v = valuesOf(want.name, want.id, want.values.size());
        ASSERT_EQ(v.size(), want.values.size()) << want.name;
        for (size_t k = 0; k < v.size(); k++)
            EXPECT_NEAR(v[k], want.values[k], 1e-6) << want.name << " " << k;
    }
}

// Weld ends are the patches the record names, shape and order, as a deck's
// CWELD gives them: a patch code of two patches, one patch and the single
// grid, and the grid counts of the other connection types.
TEST(NASXDB, WeldEndsAreTheirPatches)
{
    Writer w;
    model(w);
    Table& t = w.add("CWELD");
    // code 43: a quadrilateral of grids 1-4 and a triangle of 5-7
    Record a(24, I(0));
    a[0] = I(50), a[1] = I(7), a[2] = I(5), a[3] = I(0), a[6] = I(43);
    for (int g = 0; g < 4; g++)
        a[(size_t)(8 + g)] = I(g + 1);
    a[16] = I(5), a[17] = I(6), a[18] = I(7);
    t.records.push_back(a);
    // code 30: a triangle patch and the single grid GS, joined at GA 3
    Record b(24, I(0));
    b[0] = I(51), b[1] = I(7), b[2] = I(5), b[3] = I(2), b[4] = I(3), b[5] = I(-4), b[6] = I(30);
    for (int g = 0; g < 3; g++)
        b[(size_t)(8 + g)] = I(g + 1);
    t.records.push_back(b);
    // type 3: 4 grids of words 53.. and 3 of words 65..
    Record d(76, I(0));
    d[0] = I(53), d[1] = I(7), d[2] = I(5), d[3] = I(3), d[51] = I(4), d[63] = I(3);
    for (int g = 0; g < 4; g++)
        d[(size_t)(52 + g)] = I(g + 1);
    for (int g = 0; g < 3; g++)
        d[(size_t)(64 + g)] = I(5 + g);
    t.records.push_back(d);
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("welds.xdb"))), 0);
    vis_Connect* c = l.mesh();
    auto topo = [](int shape, int order)
    { return (int)(((unsigned)shape << 28) + ((unsigned)order << 16)); };
    struct Want
    {
        int id, enda, endb, cona;
    };
    for (const Want& want : {Want{50, 805437440, 537001984, 0}, Want{51, topo(2, 2), topo(0, 1), 3},
                             Want{53, topo(3, 4), topo(2, 3), 0}})
    {
        int e = elemOf(c, want.id), v[3] = {0, 0, 0};
        ASSERT_GT(e, 0) << want.id;
        vis_ConnectElemAssoc(c, 26, 1, &e, &v[0]);
        vis_ConnectElemAssoc(c, 27, 1, &e, &v[1]);
        vis_ConnectElemAssoc(c, 28, 1, &e, &v[2]);
        EXPECT_EQ(v[0], want.enda) << want.id;
        EXPECT_EQ(v[1], want.endb) << want.id;
        EXPECT_EQ(v[2], want.cona) << want.id;
    }
    EXPECT_EQ(gridsOf(c, elemOf(c, 51)), (std::vector<int>{1, 2, 3, 5}));
}

// A rod on a rod property is a truss, as in a deck; a rod-like element on
// another kind of property stays a beam.
TEST(NASXDB, RodsOnRodPropertiesAreTrusses)
{
    Writer w;
    model(w);
    Table& rods = w.add("CROD");
    rods.records.push_back({I(40), I(4), I(1), I(2)});
    rods.records.push_back({I(41), I(1), I(2), I(3)});
    w.add("PROD").records.push_back({I(4), I(1), R(1.0), R(0.0), R(0.0), R(0.0)});
    Lib l;
    ASSERT_EQ(l.open(w.save(scratch("rods.xdb"))), 0);
    vis_Connect* c = l.mesh();
    struct Want
    {
        int id, feature, spec;
    };
    for (const Want& want : {Want{40, 5, 0}, Want{41, 4, 1}})
    {
        int e = elemOf(c, want.id), feature = 0, spec = -1;
        ASSERT_GT(e, 0) << want.id;
        vis_ConnectElemAssoc(c, 0, 1, &e, &feature);
        vis_ConnectElemAssoc(c, 12, 1, &e, &spec);
        EXPECT_EQ(feature, want.feature) << want.id;
        EXPECT_EQ(spec, want.spec) << want.id;
    }
}

// The elements of a given mesh find their results through their card
// names, those of element kinds that have no table of their own included;
// a card the reader does not know gets none.
TEST(NASXDB, GivenElementsOfKindsWithoutTables)
{
    struct Case
    {
        const char* card;
        bool found;
    };
    for (const Case& k : {Case{"CTETRA  ", true}, Case{"CTETRAF ", true}, Case{"CTETRAQ ", false}})
    {
        SCOPED_TRACE(k.card);
        vis_Connect* mesh = vis_ConnectBegin();
        vis_ConnectDef(mesh, 4, 1);
        for (int i = 1; i <= 4; i++)
        {
            const double x[3] = {(double)(i == 2), (double)(i == 3), (double)(i == 4)};
            vis_ConnectSetCoordsdv(mesh, i, x);
            vis_ConnectSetNodeAssoc(mesh, 10, i, 10 + i);
        }
        const int ix[4] = {1, 2, 3, 4};
        vis_ConnectSetTopology(mesh, 1, SYS_SHAPE_TETRAHEDRON, 2, 0, 0);
        vis_ConnectSetElemNode(mesh, 1, ix);
        vis_ConnectSetElemAssoc(mesh, 10, 1, 77);
        int w[2];
        std::memcpy(w, k.card, 8);
        vis_ConnectSetElemAssoc(mesh, 31, 1, w[0]);
        vis_ConnectSetElemAssoc(mesh, 32, 1, w[1]);
        Writer wr;
        Table& eq = wr.add("EQEXING");
        eq.records.push_back({I(0), I(10)});
        for (int n = 1; n <= 4; n++)
            eq.records.push_back({I(10 + n), I(n * 10 + 1)});
        // internal element 5 of type code 14
        wr.add("EQEXINE").records.push_back({I(77), I(514)});
        const double a[6] = {1, 2, 3, 4, 5, 6};
        wr.add("STETR", 1, 0, 1).records.push_back(stress(5, a));
        Lib l;
        vdm_NASLibSetConnect(l.p(), mesh);
        ASSERT_EQ(l.open(wr.save(scratch("givenkinds.xdb"))), 0);
        std::vector<float> st = l.read("S.E:1:1");
        ASSERT_EQ(st.size(), 6u);
        EXPECT_NEAR(st[3], k.found ? 4.0 : 0.0, 1e-5);
        l.lib.reset();
        vis_ConnectEnd(mesh);
    }
}
