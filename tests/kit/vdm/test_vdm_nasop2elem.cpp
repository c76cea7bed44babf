// Element records of the OUTPUT2 geometry tables beyond the plain solids,
// shells and lines: node orders of quadratic solids, partly filled midside
// sets, scalar elements, masses and beam orientation grids.
#include "../kit_test_util.h"
#include "nasop2_writer.h"
#include "corvex_test_env.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfildata.h"
#include "vdm_naslib.h"
#include "vdm_nasfil.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <map>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_nasop2elem
{
using nasop2writer::Writer;
using nasop2writer::writeFile;
typedef std::vector<uint64_t> Words;

struct Elem
{
    int shape = -1, maxi = 0, maxj = 0;
    int pid = 0, csys = 0, g0 = 0;
    int feature = 0, spec = 0;
    // a weld's ends: their topologies and the grids joining them
    int endatopo = 0, endbtopo = 0, endacon = 0, endbcon = 0;
    std::vector<int> nodes; // user ids
    std::vector<int> kinds; // 1 grid, 2 scalar point: from the nodes' ids
};

// elements by id
std::map<int, Elem> elemsOf(vdm_NASLib* lib)
{
    std::map<int, Elem> out;
    vis_Connect* c = vdm_NASLibGetConnect(lib);
    if (!c)
        return out;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= ne; i++)
    {
        Elem e;
        int id = 0, maxk = 0;
        vis_ConnectTopology(c, i, &e.shape, &e.maxi, &e.maxj, &maxk);
        vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        vis_ConnectElemAssoc(c, 2, 1, &i, &e.pid);
        vis_ConnectElemAssoc(c, 4, 1, &i, &e.csys);
        vis_ConnectElemAssoc(c, 30, 1, &i, &e.g0);
        vis_ConnectElemAssoc(c, 0, 1, &i, &e.feature);
        vis_ConnectElemAssoc(c, 12, 1, &i, &e.spec);
        vis_ConnectElemAssoc(c, 26, 1, &i, &e.endatopo);
        vis_ConnectElemAssoc(c, 27, 1, &i, &e.endbtopo);
        vis_ConnectElemAssoc(c, 28, 1, &i, &e.endacon);
        vis_ConnectElemAssoc(c, 29, 1, &i, &e.endbcon);
        int n = 0, ix[64];
        vis_ConnectElemNode(c, i, &n, ix);
        for (int k = 0; k < n; k++)
        {
            int nid = 0;
            vis_ConnectNodeAssoc(c, 10, 1, &ix[k], &nid);
            e.nodes.push_back(nid);
        }
        out[id] = e;
    }
    return out;
}

// n points along x, at 1, 2, ...
std::vector<std::vector<double>> line(int n)
{
    std::vector<std::vector<double>> pts;
    for (int k = 1; k <= n; k++)
        pts.push_back({(double)k, 0.0, 0.0});
    return pts;
}

int pointTopology(int n)
{
    int word = 0;
    vis_ElemPackTopology(SYS_SHAPE_POINT, n, 0, 0, &word);
    return word;
}

std::vector<int> seq(int a, int b)
{
    std::vector<int> v;
    for (int i = a; i <= b; i++)
        v.push_back(i);
    return v;
}

Words record(std::vector<int64_t> key, const std::vector<std::vector<int64_t>>& entries)
{
    Words r;
    for (int64_t k : key)
        r.push_back((uint64_t)k);
    for (const auto& e : entries)
        for (int64_t v : e)
            r.push_back((uint64_t)v);
    return r;
}

// grids 1..30 on a line; the elements below use them and the undeclared
// 901 and 902
Writer model(int ws, bool big)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    Words grid = {4501, 45, 1};
    for (int id = 1; id <= 30; id++)
        grid.insert(grid.end(), {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    std::vector<int64_t> hex20 = {1, 7};
    for (int g : seq(1, 20))
        hex20.push_back(g);
    // corners and two midsides of the bottom face
    std::vector<int64_t> hexpart = {2, 7, 1, 2, 3, 4, 5, 6, 7, 8, 21, 22};
    hexpart.resize(22, 0);
    std::vector<int64_t> hexlin = {3, 7, 1, 2, 3, 4, 5, 6, 7, 8};
    hexlin.resize(22, 0);
    std::vector<int64_t> penta15 = {4, 8};
    for (int g : seq(1, 15))
        penta15.push_back(g);
    // CELAS2: id, K (a real), G1, G2, C1, C2, GE, S
    uint64_t k = w.real(1000.0);
    Words celas2 = record({7401, 74, 74}, {});
    celas2.insert(celas2.end(), {20, k, 901, 902, 1, 1, 0, 0});
    w.table("GEOM2   ",
            {record({7308, 73, 253}, {hex20, hexpart, hexlin}),
             record({4108, 41, 280}, {penta15}),
             // CELAS1 with a grounded second end, and one with a grounded first
             record({601, 6, 73}, {{10, 40, 5, 0, 1, 0}, {11, 40, 0, 7, 0, 1}}),
             celas2,
             // CONM2 in system 3: id, grid, CID, M, X1..X3, six inertias
             record({1501, 15, 64}, {{30, 6, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
             // CBAR oriented by grid 9 (flag word 7 = 2)
             record({2408, 24, 180}, {{40, 50, 1, 2, 9, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}}),
             // CQUAD without its centre grid
             record({9108, 91, 507}, {{50, 60, 1, 2, 3, 4, 5, 6, 7, 8, 0}})});
    return w;
}

// element id -> its card name from the two name words of a mesh
std::map<int, std::string> cardNames(vis_Connect* c)
{
    std::map<int, std::string> out;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= ne; i++)
    {
        int id = 0, words[2] = {0, 0};
        vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        vis_ConnectElemAssoc(c, 31, 1, &i, &words[0]);
        vis_ConnectElemAssoc(c, 32, 1, &i, &words[1]);
        out[id] = std::string((const char*)words, 8);
    }
    return out;
}

// The elements of a real file carry the card names that the deck the file
// was solved from gives them through the deck reader.
TEST(NASOP2Elem, RealFileElementsCarryTheirDecksCardNames)
{
    const std::string dir =
        corvex_test::DataPath("nastran/sol_101_elements_mode_solid_shell_bar/");
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> op2(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLibOpen(op2.get(), (dir + "mode_solid_shell_bar.op2").c_str());
    ASSERT_EQ(vdm_NASLibError(op2.get()), 0) << op2->errtext;
    std::map<int, std::string> got = cardNames(vdm_NASLibGetConnect(op2.get()));

    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASFilDataFun(nas, df);
    vdm_DataFunOpen(df, 0, (dir + "mode_solid_shell_bar.bdf").c_str(), 18);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vis_Connect* deck = nullptr;
    vdm_DataFunGetConnect(df, &deck);
    std::map<int, std::string> want = cardNames(deck);
    vdm_DataFunEnd(df);
    vdm_NASFilEnd(nas);

    ASSERT_FALSE(want.empty());
    for (const auto& e : want)
        EXPECT_NE(e.second[0], '\0') << e.first;
    EXPECT_EQ(got, want);
}

TEST(NASOP2Elem, QuadraticSolidsScalarElementsAndMasses)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little"));
            Writer w = model(ws, big);
            std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                     vdm_NASLibEnd);
            vdm_NASLib* lib = owner.get();
            vdm_NASLibOpen(lib, writeFile(w.b, "elemkinds").c_str());
            ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
            std::map<int, Elem> el = elemsOf(lib);
            ASSERT_EQ(el.size(), 10u);

            // the solver lists the vertical edges' midsides before the top
            // face's; the kit the other way round
            std::vector<int> hex = seq(1, 12);
            for (int g : {17, 18, 19, 20, 13, 14, 15, 16})
                hex.push_back(g);
            EXPECT_EQ(el[1].shape, SYS_SHAPE_HEXAHEDRON);
            EXPECT_EQ(el[1].maxi, 3);
            EXPECT_EQ(el[1].nodes, hex);
            EXPECT_EQ(el[1].pid, 7);

            // two midsides kept, the ten missing edges flagged
            EXPECT_EQ(el[2].maxi, 3);
            EXPECT_EQ(el[2].nodes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 21, 22}));
            EXPECT_EQ(el[2].maxj & 0xffff, 0);
            EXPECT_EQ((unsigned)el[2].maxj >> 16, 0xffcu);

            EXPECT_EQ(el[3].maxi, 2);
            EXPECT_EQ(el[3].nodes, seq(1, 8));

            std::vector<int> penta = seq(1, 9);
            for (int g : {13, 14, 15, 10, 11, 12})
                penta.push_back(g);
            EXPECT_EQ(el[4].shape, SYS_SHAPE_PENTAHEDRON);
            EXPECT_EQ(el[4].nodes, penta);

            EXPECT_EQ(el[10].shape, SYS_SHAPE_POINT);
            EXPECT_EQ(el[10].nodes, (std::vector<int>{5}));
            // the spring's own values (and its PELAS id) make a property
            EXPECT_GT(el[10].pid, 0);
            // grounded at its first end: a point on its second grid, not a
            // line of that grid twice
            EXPECT_EQ(el[11].shape, SYS_SHAPE_POINT);
            EXPECT_EQ(el[11].maxi, 1);
            EXPECT_EQ(el[11].nodes, (std::vector<int>{7}));

            // undeclared grids of a spring are scalar points of the mesh
            EXPECT_EQ(el[20].shape, SYS_SHAPE_LINE);
            EXPECT_EQ(el[20].nodes, (std::vector<int>{901, 902}));
            EXPECT_GT(el[20].pid, 0);
            EXPECT_NE(el[20].pid, el[10].pid);

            EXPECT_EQ(el[30].shape, SYS_SHAPE_POINT);
            EXPECT_EQ(el[30].nodes, (std::vector<int>{6}));
            EXPECT_EQ(el[30].csys, 3);

            EXPECT_EQ(el[40].shape, SYS_SHAPE_LINE);
            EXPECT_EQ(el[40].g0, 9);
            EXPECT_EQ(el[40].pid, 50);

            EXPECT_EQ(el[50].shape, SYS_SHAPE_QUADRILATERAL);
            EXPECT_EQ(el[50].maxi, 3);
            EXPECT_EQ(el[50].maxj, 0);
            EXPECT_EQ(el[50].nodes, seq(1, 8));

            int nn = 0, ne = 0;
            vis_ConnectInq(vdm_NASLibGetConnect(lib), &nn, &ne);
            EXPECT_EQ(nn, 32);
        }
}

// Shell and beam extras: an angle of 1024 names material system 1, one of
// 511 stays an angle; a negative thickness is 0 and a triangle's fourth
// corner repeats its third; a bar's orientation vector and end offsets.
TEST(NASOP2Elem, ShellAndBeamExtras)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w;
        w.ws = ws;
        w.label("NX10.1  ");
        Words grid = {4501, 45, 1};
        for (int id = 1; id <= 4; id++)
            grid.insert(grid.end(),
                        {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
        w.table("GEOM1   ", {grid});
        auto R = [&](double d) { return w.real(d); };
        // CQUAD4: EID PID G1..G4 THETA ZOFFS 0 0 T1..T4
        Words quads = {2958, 51, 177};
        quads.insert(quads.end(), {1, 2, 1, 2, 3, 4, R(1024), R(0.5), 0, 0, R(1), R(1), R(1), R(1)});
        quads.insert(quads.end(), {2, 2, 1, 2, 3, 4, R(511), R(0), 0, 0, R(1), R(1), R(1), R(1)});
        // an angle beyond any system id stays an angle
        quads.insert(quads.end(), {5, 2, 1, 2, 3, 4, R(1e30), R(0), 0, 0, R(1), R(1), R(1), R(1)});
        // CTRIA3: EID PID G1..G3 THETA ZOFFS 0 0 0 T1..T3
        Words tria = {5959, 59, 282, 3, 2, 1, 2, 3, R(30), R(0), 0, 0, 0, R(-1), R(2), R(3)};
        // CBAR: EID PID GA GB X1..X3 FLAG PA PB W1A..W3B
        Words bar = {2408, 24, 180, 4, 5, 1, 2, R(0), R(1), R(0), 1, 0, 0,
                     R(0), R(0), R(1), R(0), R(0), R(0)};
        w.table("GEOM2   ", {quads, tria, bar});
        std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                 vdm_NASLibEnd);
        vdm_NASLib* lib = owner.get();
        vdm_NASLibOpen(lib, writeFile(w.b, "extras").c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        const void* v = nullptr;
        int n = 0;
        vdm_NASLibGetExtras(lib, 2, &v, &n);
        ASSERT_EQ(n, 4);
        const vdm_NASOrientRec* o = (const vdm_NASOrientRec*)v;
        EXPECT_EQ(o[0].elem, 1);
        EXPECT_EQ(o[0].mcid, 1);
        EXPECT_DOUBLE_EQ(o[0].theta, 0.0);
        EXPECT_EQ(o[1].mcid, -1);
        EXPECT_DOUBLE_EQ(o[1].theta, 511.0);
        EXPECT_EQ(o[2].mcid, -1);
        EXPECT_NEAR(o[2].theta, 1e30, 1e24);
        EXPECT_DOUBLE_EQ(o[3].theta, 30.0);
        vdm_NASLibGetExtras(lib, 1, &v, &n);
        ASSERT_EQ(n, 4);
        const vdm_NASThickRec* t = (const vdm_NASThickRec*)v;
        EXPECT_DOUBLE_EQ(t[0].zoffs, 0.5);
        EXPECT_EQ(t[3].elem, 4);
        EXPECT_EQ(std::vector<double>(t[3].t, t[3].t + 4), (std::vector<double>{0, 2, 3, 3}));
        vdm_NASLibGetExtras(lib, 3, &v, &n);
        ASSERT_EQ(n, 1);
        const vdm_NASElemSysRec* sys = (const vdm_NASElemSysRec*)v;
        EXPECT_EQ(sys[0].elem, 5);
        EXPECT_DOUBLE_EQ(sys[0].v[1], 1.0);
        vdm_NASLibGetExtras(lib, 4, &v, &n);
        ASSERT_EQ(n, 1);
        const vdm_NASOffsetRec* off = (const vdm_NASOffsetRec*)v;
        EXPECT_DOUBLE_EQ(off[0].a[2], 1.0);
        EXPECT_DOUBLE_EQ(off[0].b[2], 0.0);
    }
}

// Beams and gaps oriented by a coordinate system (a bar's flag -1, a gap's
// system word not negative) take the system as their own and record no
// vector; those oriented by a vector keep the row's code and record it,
// the gap's from its nine-word entry too; one oriented by a grid records
// the grid, has the grid's code -2, declares the orientation grids and
// holds the grid's place as its vector.
TEST(NASOP2Elem, BeamsOrientedByACoordinateSystem)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w;
        w.ws = ws;
        w.label("NX10.1  ");
        auto R = [&](double d) { return w.real(d); };
        Words grid = {4501, 45, 1};
        for (int id = 1; id <= 4; id++)
            grid.insert(grid.end(), {(uint64_t)id, 0, R(id), R(0), R(0), 0, 0, 0});
        // CORD2R 5: origin (0, 0, 0), third axis along y, first along z
        Words cord = {2101, 21, 8, 5, 1, 0, 0};
        for (double d : {0, 0, 0, 0, 1, 0, 0, 0, 1})
            cord.push_back(R(d));
        w.table("GEOM1   ", {grid, cord});
        const uint64_t m1 = (uint64_t)-1;
        // CBAR: EID PID GA GB X1..X3 FLAG (word 8 the system with flag -1) PB W1A..W3B
        Words bars = {2408, 24, 180};
        bars.insert(bars.end(),
                    {1, 7, 1, 2, R(0), R(0), R(0), m1, 5, 0, R(0), R(0), R(0), R(0), R(0), R(0)});
        bars.insert(bars.end(),
                    {2, 7, 2, 3, R(0), R(1), R(0), 1, 0, 0, R(0), R(0), R(0), R(0), R(0), R(0)});
        bars.insert(bars.end(), {7, 7, 3, 4, 4, 0, 0, 2, 0, 0, R(0), R(0), R(0), R(0), R(0), R(0)});
        // CBEND: EID PID GA GB X1..X3 FLAG system and four words more
        Words bend = {4601, 46, 298, 3, 8, 3, 4, R(0), R(0), R(0), m1, 5, 0, 0, 0, 0};
        // CBUSH: EID PID GA GB X1..X3 FLAG CID S OCID S1..S3
        Words bush = {2608, 26, 60, 4,      9,  1,    3,    R(0), R(0),
                      R(0), m1, 5,  R(0.5), m1, R(0), R(0), R(0)};
        // CGAP: EID PID GA GB X1..X3 FLAG CID; one in system 5, one by vector
        Words gaps = {1908, 19, 104};
        gaps.insert(gaps.end(), {5, 10, 1, 4, R(0), R(0), R(0), 0, 5});
        gaps.insert(gaps.end(), {6, 10, 2, 4, R(0), R(0), R(1), 0, m1});
        w.table("GEOM2   ", {bars, bend, bush, gaps});
        std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
        vdm_NASLib* lib = owner.get();
        vdm_NASLibOpen(lib, writeFile(w.b, "beamsys").c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        std::map<int, Elem> el = elemsOf(lib);
        ASSERT_EQ(el.size(), 7u);
        const struct
        {
            int id, csys;
        } want[] = {{1, 5}, {2, -4}, {3, 5}, {4, 5}, {5, 5}, {6, -4}, {7, -2}};
        for (const auto& k : want)
            EXPECT_EQ(el[k.id].csys, k.csys) << "element " << k.id;
        EXPECT_EQ(el[7].g0, 4);

        // the vectors recorded, by element id
        vis_Connect* c = vdm_NASLibGetConnect(lib);
        const void* v = nullptr;
        int n = 0;
        vdm_NASLibGetExtras(lib, 3, &v, &n);
        const vdm_NASElemSysRec* sys = (const vdm_NASElemSysRec*)v;
        std::map<int, std::vector<double>> vectors;
        std::map<int, int> grids;
        for (int r = 0; r < n; r++)
        {
            int i = sys[r].elem, id = 0;
            vis_ConnectElemAssoc(c, 10, 1, &i, &id);
            vectors[id] = std::vector<double>(sys[r].v, sys[r].v + 3);
            grids[id] = sys[r].g0;
        }
        // the grid-oriented one holds its grid's place once resolved, as
        // a deck's does
        EXPECT_EQ(vectors, (std::map<int, std::vector<double>>{
                               {2, {0, 1, 0}}, {6, {0, 0, 1}}, {7, {4, 0, 0}}}));
        EXPECT_EQ(grids, (std::map<int, int>{{2, 0}, {6, 0}, {7, 4}}));
        // the orientation grids' dataset, read back by element id
        int idst = -1, found = 0;
        vdm_LibrarySearchDataset(vdm_NASLibGetLibrary(lib), "ORIENT.E", 1, &idst, &found);
        ASSERT_EQ(found, 1);
        std::vector<int> orient(7, -1);
        vdm_NASLibReadDataset(lib, idst, orient.data());
        std::map<int, int> byid;
        for (int i = 1; i <= 7; i++)
        {
            int id = 0;
            vis_ConnectElemAssoc(c, 10, 1, &i, &id);
            byid[id] = orient[(size_t)i - 1];
        }
        EXPECT_EQ(byid,
                  (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 4}}));
    }
}

// Shells whose words repeat are kept as runs: a run ends at another
// element between them, at any changed word and at a word that differs
// only in its bits (-0.0 against 0.0); each shell still gets its own
// position, thickness, offset and angle.
TEST(NASOP2Elem, RepeatedShellWordsKeepEachShell)
{
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    w.table("GEOM1   ", {w.grids({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, 1)});
    auto R = [&](double d) { return w.real(d); };
    struct Shell
    {
        uint64_t id;
        double theta, zoffs, t;
    };
    // CQUAD4: EID PID G1..G4 THETA ZOFFS 0 0 T1..T4
    auto quads = [&](std::initializer_list<Shell> list) {
        Words q = {2958, 51, 177};
        for (const Shell& e : list)
            q.insert(q.end(), {e.id, 2, 1, 2, 3, 4, R(e.theta), R(e.zoffs), 0, 0, R(e.t), R(e.t),
                               R(e.t), R(e.t)});
        return q;
    };
    Words first = quads({{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}});
    // CBAR: EID PID GA GB X1..X3 FLAG PA PB W1A..W3B
    Words bar = {2408, 24, 180, 4, 5, 1, 2, R(0), R(1), R(0), 1, 0, 0,
                 R(0), R(0), R(0), R(0), R(0), R(0)};
    Words second = quads({{5, 0, 0, 1}, {6, 0, 0, 1}, {7, 15, 0, 1}, {8, 15, 0, 1},
                          {9, 0, -0.0, 1}, {10, 0, 0, 1}, {11, 0, 0, 2}});
    w.table("GEOM2   ", {first, bar, second});
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLib* lib = owner.get();
    vdm_NASLibOpen(lib, writeFile(w.b, "shellruns").c_str());
    ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
    struct Want
    {
        int elem;
        double theta;
        bool negzero;
        double t;
    };
    const Want want[] = {{1, 0, false, 1},  {2, 0, false, 1},  {3, 0, false, 1},
                         {5, 0, false, 1},  {6, 0, false, 1},  {7, 15, false, 1},
                         {8, 15, false, 1}, {9, 0, true, 1},   {10, 0, false, 1},
                         {11, 0, false, 2}};
    const size_t count = sizeof want / sizeof want[0];
    const void* v = nullptr;
    int n = 0;
    vdm_NASLibGetExtras(lib, 1, &v, &n);
    ASSERT_EQ(n, (int)count);
    const vdm_NASThickRec* t = (const vdm_NASThickRec*)v;
    vdm_NASLibGetExtras(lib, 2, &v, &n);
    ASSERT_EQ(n, (int)count);
    const vdm_NASOrientRec* o = (const vdm_NASOrientRec*)v;
    for (size_t k = 0; k < count; k++)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(t[k].elem, want[k].elem);
        EXPECT_EQ(o[k].elem, want[k].elem);
        EXPECT_EQ(std::vector<double>(t[k].t, t[k].t + 4), std::vector<double>(4, want[k].t));
        EXPECT_EQ(t[k].zoffs, 0.0);
        EXPECT_EQ(std::signbit(t[k].zoffs), want[k].negzero);
        EXPECT_EQ(o[k].mcid, -1);
        EXPECT_DOUBLE_EQ(o[k].theta, want[k].theta);
    }
}

// Elements whose grids come in lists: CRBE3 groups (weight and components
// passed over, nothing after a -2), CRBE1 pairs, and welds by their form.
TEST(NASOP2Elem, RigidListsAndWelds)
{
    Writer w;
    w.label("2019.1  ");
    Words grid = {4501, 45, 1};
    for (int id = 1; id <= 12; id++)
        grid.insert(grid.end(), {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    const uint64_t m1 = (uint64_t)-1, m2 = (uint64_t)-2, m3 = (uint64_t)-3;
    // CRBE3 40: reference grid 1; group (w, c, 2, 3), group (w, c, 4); -2 then 9
    Words crbe3 = {6601, 66, 6663, 40, 0, 1, 123, w.real(1), 123, 2, 3, m1, w.real(1), 1, 4, m2, 9, m3};
    // CRBE1 41: pairs (5, c) (6, c), a -2 pair, (7, c), a -3 pair, (8, c), end
    Words crbe1 = {6701, 67, 6664, 41, 0, 0, 5, 1, 6, 1, m2, 0, 7, 1, m3, 0, 8, 1, m1, 0};
    // CWELD 42, form 0: two grids of end A (10, 11), one of end B (12);
    // CWELD 43, form 2: a line of 1 and 2
    Words weld = {5501, 55, 559};
    Words a = {42, 3, 0, 0, 0, 0, 21, 0, 10, 11, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Words b = {43, 3, 0, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    weld.insert(weld.end(), a.begin(), a.end());
    weld.insert(weld.end(), b.begin(), b.end());
    w.table("GEOM2   ", {crbe3, crbe1, weld});
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLib* lib = owner.get();
    vdm_NASLibOpen(lib, writeFile(w.b, "lists").c_str());
    ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
    std::map<int, Elem> el = elemsOf(lib);
    ASSERT_EQ(el.size(), 4u);
    EXPECT_EQ(el[40].shape, SYS_SHAPE_POINT);
    EXPECT_EQ(el[40].nodes, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(el[41].nodes, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(el[42].shape, SYS_SHAPE_POINT);
    EXPECT_EQ(el[42].nodes, (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(el[42].pid, 3);
    // its ends: two points and one, joined nowhere (words 4 and 5 are 0)
    EXPECT_EQ(el[42].endatopo, pointTopology(2));
    EXPECT_EQ(el[42].endbtopo, pointTopology(1));
    EXPECT_EQ(el[42].endacon, 0);
    EXPECT_EQ(el[43].shape, SYS_SHAPE_LINE);
    EXPECT_EQ(el[43].nodes, (std::vector<int>{1, 2}));
    EXPECT_EQ(el[43].endatopo, 0);
}

// An element on a grid the file never defines: the open fails with the
// element, its place and the grid, and nothing is left open.
TEST(NASOP2Elem, ElementOnAnUndefinedGridFailsTheOpen)
{
    Writer w;
    w.label("NX10.1  ");
    w.table("GEOM1   ", {w.grids(line(3), 1)});
    // a rod on grids 1 and 2, then a CTRIA3 on 1, 2 and 99
    w.table("GEOM2   ", {record({3001, 30, 48}, {{5, 30, 1, 2}}),
                         record({5959, 59, 282}, {{30, 7, 1, 2, 99, 0, 0, 0, 0, 0, 0, 0, 0}})});
    kittest::ReportCapture cap;
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLib* lib = owner.get();
    vdm_NASLibOpen(lib, writeFile(w.b, "undefgrid").c_str());
    const char* text = "Undefined element connection, element= 30, index= 2, node= 99";
    EXPECT_STREQ(lib->errtext, text);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_OPERATION);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vdm_NASLib_OpenOUTPUT2");
    EXPECT_EQ(cap.reports().back().text, text);
    EXPECT_EQ(vdm_NASLibGetConnect(lib), nullptr);
}

// Welds of 82 words (producer family 2): a line of words 8 and 9, ends of
// two runs of grids, of counted lists, of packed positions, and a line of
// words 4 and 5 when the ends hold nothing; each end a point topology of
// its grids, joined at words 4 and 5.
TEST(NASOP2Elem, LongWeldEntriesByTheirEndForms)
{
    Writer w;
    w.label("XXXXXXXX");
    w.table("GEOM1   ", {w.grids(line(40), 1)});
    auto weld = [](int id, int pid) {
        std::vector<int64_t> e(82, 0);
        e[0] = id;
        e[1] = pid;
        e[4] = 1;
        e[5] = 2;
        return e;
    };
    std::vector<int64_t> line = weld(50, 3);
    line[2] = -1;
    line[8] = 7;
    line[9] = 8;
    std::vector<int64_t> runs = weld(51, 3);
    runs[8] = 10, runs[9] = 11, runs[24] = 12; // word 23 is 0, word 24 is not
    std::vector<int64_t> counted = weld(52, 3);
    counted[8] = 33, counted[23] = 34; // the runs do not apply
    counted[51] = 2, counted[52] = 13, counted[53] = 14;
    counted[63] = 1, counted[64] = 15;
    std::vector<int64_t> packed = weld(53, 3);
    packed[6] = 1;
    for (int k = 8; k < 40; k++)
        packed[(size_t)k] = k - 2; // grid word 7 + p is grid p + 5
    packed[23] = 21;
    packed[51] = 2, packed[52] = 3 | (1 << 6); // end A: positions 3 and 1
    packed[60] = 1, packed[61] = 4;             // and 4, in the fourth group
    packed[63] = 5, packed[64] = 33 | (32 << 6), packed[65] = 9; // B: 32, 9; 33 selects nothing
    std::vector<int64_t> none = weld(54, 3);
    none[23] = 1; // neither runs nor counts: positions, of which there are none
    none[6] = 1;
    std::vector<int64_t> fast = weld(60, 4);
    fast[8] = 20, fast[24] = 21;
    w.table("GEOM2   ", {record({5601, 56, 569}, {line, runs, counted, packed, none}),
                         record({6001, 60, 607}, {fast})});
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLib* lib = owner.get();
    vdm_NASLibOpen(lib, writeFile(w.b, "welds82").c_str());
    ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
    std::map<int, Elem> el = elemsOf(lib);
    ASSERT_EQ(el.size(), 6u);
    struct Want
    {
        int id, shape;
        std::vector<int> nodes;
        int a, b; // grids of the ends, -1 for a line
    } want[] = {
        {50, SYS_SHAPE_LINE, {7, 8}, -1, -1},
        {51, SYS_SHAPE_POINT, {10, 11, 12}, 2, 1},
        {52, SYS_SHAPE_POINT, {13, 14, 15}, 2, 1},
        {53, SYS_SHAPE_POINT, {6, 8, 9, 14, 37}, 3, 2},
        {54, SYS_SHAPE_LINE, {1, 2}, -1, -1},
        {60, SYS_SHAPE_POINT, {20, 21}, 1, 1},
    };
    for (const Want& k : want)
    {
        SCOPED_TRACE(k.id);
        const Elem& e = el[k.id];
        EXPECT_EQ(e.shape, k.shape);
        EXPECT_EQ(e.nodes, k.nodes);
        EXPECT_EQ(e.pid, k.id == 60 ? 4 : 3);
        if (k.a < 0)
        {
            EXPECT_EQ(e.endatopo, 0);
            continue;
        }
        EXPECT_EQ(e.endatopo, pointTopology(k.a));
        EXPECT_EQ(e.endbtopo, pointTopology(k.b));
        EXPECT_EQ(e.endacon, 1);
        EXPECT_EQ(e.endbcon, 2);
    }
}

// Heat-boundary surfaces: CHBDYG of its type on its grids, CHBDYP points and
// lines (a middle grid in the middle), and CHBDYE on a side of an element
// that comes later in the table; a side of no element makes nothing. All
// are one-sided, with the feature spec 6.
TEST(NASOP2Elem, HeatBoundarySurfaces)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w;
        w.ws = ws;
        w.label("NX10.1  ");
        w.table("GEOM1   ", {w.grids(line(12), 1)});
        std::vector<int64_t> hexa = {1, 2, 1, 2, 3, 4, 5, 6, 7, 8};
        hexa.resize(22, 0);
        std::vector<int64_t> area4 = {60, 0, 5, 0, 0, 0, 0, 0, 9, 10, 11, 12, 0, 0, 0, 0};
        std::vector<int64_t> lineg = {61, 7, 2, 0, 0, 9, 10, 0, 0, 0, 11, 0, 0, 0, 0};
        std::vector<int64_t> point = {62, 7, 1, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        w.table("GEOM2   ",
                {record({10801, 108, 405}, {{50, 1, 6, 0, 0, 0, 0}, {51, 99, 1, 0, 0, 0, 0}}),
                 record({7308, 73, 253}, {hexa}), record({10808, 108, 406}, {area4}),
                 record({10908, 109, 407}, {lineg, point})});
        std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                 vdm_NASLibEnd);
        vdm_NASLib* lib = owner.get();
        vdm_NASLibOpen(lib, writeFile(w.b, "heatfaces").c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        std::map<int, Elem> el = elemsOf(lib);
        EXPECT_EQ(el.count(51), 0u);
        ASSERT_EQ(el.size(), 5u);
        struct Want
        {
            int id, shape;
            std::vector<int> nodes;
            int pid;
        } want[] = {
            {50, SYS_SHAPE_QUADRILATERAL, {5, 6, 7, 8}, 0},
            {60, SYS_SHAPE_QUADRILATERAL, {9, 10, 11, 12}, 0},
            {61, SYS_SHAPE_LINE, {9, 11, 10}, 7},
            {62, SYS_SHAPE_POINT, {12}, 7},
        };
        for (const Want& k : want)
        {
            SCOPED_TRACE(k.id);
            const Elem& e = el[k.id];
            EXPECT_EQ(e.shape, k.shape);
            EXPECT_EQ(e.nodes, k.nodes);
            EXPECT_EQ(e.pid, k.pid);
            EXPECT_EQ(e.feature, 14);
            EXPECT_EQ(e.spec, 6);
        }
        // the side follows every other element of the table
        vis_Connect* c = vdm_NASLibGetConnect(lib);
        int last = 5, id = 0;
        vis_ConnectElemAssoc(c, 10, 1, &last, &id);
        EXPECT_EQ(id, 50);
    }
}

// Shell records whose entries are longer than the table's words: the
// linear CQUADR and CTRIAR as CQUAD4 (one word more, the material
// system), the quadratic CQUAD8 and CTRIA6 with the thickness flag and
// then the material system after the table's words; entries of the
// table's words read as before. The shells of producer family 7 give
// their thicknesses, offset and angle; CTRIAX6 and the plane elements of
// family 7 their material angle.
TEST(NASOP2Elem, ShellEntriesLongerThanTheTableAndPlaneAngles)
{
    struct Case
    {
        const char* what;
        std::vector<uint64_t> key;
        int grids, words; // grids per element, words per entry
        int th, zo, tf, mc, t0, nt; // words of theta, ZOFFS, TFLAG, MCID, T1; thicknesses
        int count;
        int tflag, mcid; // read back
    };
    const int none = -1;
    const Case cases[] = {
        {"CQUADR of 15 words", {8009, 80, 367}, 4, 15, 6, 7, 9, 14, 10, 4, 2, 1, 7},
        {"CTRIAR of 14 words", {9200, 92, 385}, 3, 14, 5, 6, 9, 13, 10, 3, 2, 1, 7},
        {"CQUAD8 of 17 words", {4701, 47, 326}, 8, 17, 14, 15, 16, none, 10, 4, 3, 1, -1},
        {"CQUAD8 of 18 words", {4701, 47, 326}, 8, 18, 14, 15, 16, 17, 10, 4, 3, 1, 7},
        {"CQUAD8 of 16 words", {4701, 47, 326}, 8, 16, 14, 15, none, none, 10, 4, 3, 0, -1},
        {"CTRIA6 of 14 words", {4801, 48, 327}, 6, 14, 8, 9, 13, none, 10, 3, 2, 1, -1},
        {"CTRIA6 of 15 words", {4801, 48, 327}, 6, 15, 8, 9, 13, 14, 10, 3, 3, 1, 7},
        // the thickness flag only in a longer layout: none here
        {"CQUADRN", {9001, 90, 9954}, 4, 14, 6, 7, 9, none, 10, 4, 2, 0, -1},
        {"CTRIA6N", {9001, 90, 9955}, 6, 14, 8, 9, 13, none, 10, 3, 2, 0, -1},
    };
    for (int ws : {4, 8})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + ", words of " + std::to_string(ws) + " bytes");
            Writer w;
            w.ws = ws;
            w.label("NX10.1  ");
            std::vector<std::vector<double>> pts;
            for (int k = 1; k <= 12; k++)
                pts.push_back({(double)k, (double)(k % 2), 0.0});
            w.table("GEOM1   ", {w.grids(pts, 1)});
            Words rec = c.key;
            for (int e = 0; e < c.count; e++)
            {
                Words entry((size_t)c.words, 0);
                entry[0] = (uint64_t)(10 + e);
                entry[1] = 2;
                for (int g = 0; g < c.grids; g++)
                    entry[(size_t)(2 + g)] = (uint64_t)(1 + e + g);
                entry[(size_t)c.th] = w.real(30.0 + e);
                entry[(size_t)c.zo] = w.real(0.25);
                for (int k = 0; k < c.nt; k++)
                    entry[(size_t)(c.t0 + k)] = w.real(0.5 + k);
                if (c.tf >= 0 && c.tf < c.words)
                    entry[(size_t)c.tf] = 1;
                if (c.mc >= 0)
                    entry[(size_t)c.mc] = 7;
                rec.insert(rec.end(), entry.begin(), entry.end());
            }
            w.table("GEOM2   ", {rec});
            std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                     vdm_NASLibEnd);
            vdm_NASLib* lib = owner.get();
            vdm_NASLibOpen(lib, writeFile(w.b, "longshells").c_str());
            ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
            std::map<int, Elem> el = elemsOf(lib);
            ASSERT_EQ(el.size(), (size_t)c.count);
            for (int e = 0; e < c.count; e++)
            {
                ASSERT_EQ(el.count(10 + e), 1u) << e;
                EXPECT_EQ(el[10 + e].nodes, seq(1 + e, c.grids + e)) << e;
            }
            const void* v = nullptr;
            int n = 0;
            vdm_NASLibGetExtras(lib, 1, &v, &n);
            ASSERT_EQ(n, c.count);
            const vdm_NASThickRec* t = (const vdm_NASThickRec*)v;
            vdm_NASLibGetExtras(lib, 2, &v, &n);
            ASSERT_EQ(n, c.count);
            const vdm_NASOrientRec* o = (const vdm_NASOrientRec*)v;
            for (int e = 0; e < c.count; e++)
            {
                SCOPED_TRACE(e);
                EXPECT_EQ(t[e].elem, e + 1);
                EXPECT_EQ(t[e].tflag, c.tflag);
                EXPECT_DOUBLE_EQ(t[e].zoffs, 0.25);
                EXPECT_DOUBLE_EQ(t[e].t[0], 0.5);
                EXPECT_DOUBLE_EQ(t[e].t[2], 2.5);
                EXPECT_DOUBLE_EQ(t[e].t[3], c.nt == 4 ? 3.5 : 2.5);
                EXPECT_EQ(o[e].elem, e + 1);
                EXPECT_EQ(o[e].mcid, c.mcid);
                if (c.mcid < 0)
                {
                    EXPECT_DOUBLE_EQ(o[e].theta, 30.0 + e);
                }
            }
        }
    }
    // CTRIAX6: EID MID G1..G6 THETA ...; CPLSTN3 (family 7): EID PID G1..G3
    // THETA ...; an angle of 0 gives no record
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    std::vector<std::vector<double>> pts;
    for (int k = 1; k <= 8; k++)
        pts.push_back({(double)k, (double)(k % 2), 0.0});
    w.table("GEOM1   ", {w.grids(pts, 1)});
    Words triax = {6108, 61, 107};
    triax.insert(triax.end(), {20, 3, 1, 2, 3, 4, 5, 6, w.real(15.0), 0, 0});
    triax.insert(triax.end(), {21, 3, 2, 3, 4, 5, 6, 7, w.real(0.0), 0, 0});
    Words plane = {9801, 98, 980};
    Words e(16, 0);
    e[0] = 22;
    e[1] = 4;
    e[2] = 1, e[3] = 2, e[4] = 3;
    e[5] = w.real(40.0);
    plane.insert(plane.end(), e.begin(), e.end());
    w.table("GEOM2   ", {triax, plane});
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLib* lib = owner.get();
    vdm_NASLibOpen(lib, writeFile(w.b, "planeangles").c_str());
    ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
    ASSERT_EQ(elemsOf(lib).size(), 3u);
    const void* v = nullptr;
    int n = 0;
    vdm_NASLibGetExtras(lib, 2, &v, &n);
    ASSERT_EQ(n, 2);
    const vdm_NASOrientRec* o = (const vdm_NASOrientRec*)v;
    EXPECT_EQ(o[0].elem, 1);
    EXPECT_EQ(o[0].mcid, -1);
    EXPECT_DOUBLE_EQ(o[0].theta, 15.0);
    EXPECT_EQ(o[1].elem, 3);
    EXPECT_DOUBLE_EQ(o[1].theta, 40.0);
}

// A plane or axisymmetric element kind makes the model two-dimensional:
// the first such kind is the model's dimension value, and the elements'
// kinds are kept and declared as a dataset of the library.
TEST(NASOP2Elem, AxisymmetricElementsMakeTheModelTwoDimensional)
{
    for (bool axisym : {false, true})
    {
        SCOPED_TRACE(axisym);
        Writer w;
        w.ws = 4;
        w.label("NX10.1  ");
        std::vector<std::vector<double>> pts;
        for (int k = 1; k <= 8; k++)
            pts.push_back({(double)k, (double)(k % 2), 0.0});
        w.table("GEOM1   ", {w.grids(pts, 1)});
        auto R = [&](double d) { return w.real(d); };
        // CQUAD4 1, then (or not) CTRIAX6 2: EID MID G1..G6 THETA ...
        Words quad = {2958, 51, 177, 1, 2, 1, 2, 3, 4, R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)};
        Words triax = {6108, 61, 107, 2, 3, 1, 2, 3, 4, 5, 6, R(0), 0, 0};
        if (axisym)
            w.table("GEOM2   ", {quad, triax});
        else
            w.table("GEOM2   ", {quad});
        std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                 vdm_NASLibEnd);
        vdm_NASLib* lib = owner.get();
        vdm_NASLibOpen(lib, writeFile(w.b, "axisym").c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        vis_GProp* gp = vdm_NASLibGetGProp(lib);
        ASSERT_NE(gp, nullptr);
        int flag = 0, dim = 0;
        vis_GPropValueFlag(gp, 1, &flag);
        if (flag)
            vis_GPropValueInteger(gp, 1, &dim);
        EXPECT_EQ(dim, axisym ? 3 : 0);
        // the kinds as a dataset of the library, read back by element
        vdm_Library* l = vdm_NASLibGetLibrary(lib);
        int num = 0, found = -1;
        vdm_LibraryNumDataset(l, &num);
        for (int k = 0; k < num; k++)
        {
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(l, k, &d);
            int kind = 0;
            vdm_DatasetKind(d, &kind);
            if (kind == 1032)
                found = k;
        }
        if (!axisym)
        {
            EXPECT_EQ(found, -1);
            continue;
        }
        ASSERT_GE(found, 0);
        std::vector<int> kinds(2, -1);
        vdm_NASLibReadDataset(lib, found, kinds.data());
        EXPECT_EQ(kinds, (std::vector<int>{0, 3}));
    }
}
} // namespace test_vdm_nasop2elem
