// Element records of the OUTPUT2 geometry tables beyond the plain solids,
// shells and lines: node orders of quadratic solids, partly filled midside
// sets, scalar elements, masses and beam orientation grids.
#include "nasop2_writer.h"
#include "vdm_nasfildata.h"
#include "vdm_naslib.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <map>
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
             // CELAS1 with a grounded second end
             record({601, 6, 73}, {{10, 40, 5, 0, 1, 0}}),
             celas2,
             // CONM2 in system 3: id, grid, CID, M, X1..X3, six inertias
             record({1501, 15, 64}, {{30, 6, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
             // CBAR oriented by grid 9 (flag word 7 = 2)
             record({2408, 24, 180}, {{40, 50, 1, 2, 9, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}}),
             // CQUAD without its centre grid
             record({9108, 91, 507}, {{50, 60, 1, 2, 3, 4, 5, 6, 7, 8, 0}})});
    return w;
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
            ASSERT_EQ(el.size(), 9u);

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
    EXPECT_EQ(el[43].shape, SYS_SHAPE_LINE);
    EXPECT_EQ(el[43].nodes, (std::vector<int>{1, 2}));
}
} // namespace test_vdm_nasop2elem
