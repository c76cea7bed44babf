// Grids of the OUTPUT2 grid-point tables (GPL, GPDT, BGPDT) with their ids
// from EQEXIN, and the coordinate systems of GEOM1.
#include "../kit_test_util.h"
#include "nasop2_writer.h"
#include "vdm_naslib.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_nasop2grid
{
using nasop2writer::Writer;
using nasop2writer::writeFile;
typedef std::vector<uint64_t> Words;

std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

struct Lib
{
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner{vdm_NASLibBegin(), vdm_NASLibEnd};
    vdm_NASLib* get() { return owner.get(); }
};

// user id -> basic coordinates; index order of the ids in order
struct Nodes
{
    std::vector<int> ids;
    std::map<int, std::vector<double>> x;
};

Nodes nodesOf(vdm_NASLib* lib)
{
    Nodes out;
    vis_Connect* c = vdm_NASLibGetConnect(lib);
    if (!c)
        return out;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= nn; i++)
    {
        int id = 0;
        double x[1][3];
        vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
        vis_ConnectCoordsdv(c, 1, &i, x);
        out.ids.push_back(id);
        out.x[id] = {x[0][0], x[0][1], x[0][2]};
    }
    return out;
}

struct Elem
{
    int id, pid, shape;
    std::vector<int> nodes; // user ids
};

std::vector<Elem> elemsOf(vdm_NASLib* lib)
{
    std::vector<Elem> out;
    vis_Connect* c = vdm_NASLibGetConnect(lib);
    if (!c)
        return out;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= ne; i++)
    {
        Elem e;
        int maxi, maxj, maxk;
        vis_ConnectTopology(c, i, &e.shape, &maxi, &maxj, &maxk);
        vis_ConnectElemAssoc(c, 10, 1, &i, &e.id);
        vis_ConnectElemAssoc(c, 2, 1, &i, &e.pid);
        int n = 0, ix[64];
        vis_ConnectElemNode(c, i, &n, ix);
        for (int k = 0; k < n; k++)
        {
            int id = 0;
            vis_ConnectNodeAssoc(c, 10, 1, &ix[k], &id);
            e.nodes.push_back(id);
        }
        out.push_back(e);
    }
    return out;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); k++)
        EXPECT_NEAR(got[k], want[k], tol * (1.0 + std::fabs(want[k]))) << "component " << k;
}

Writer start(int ws, bool big)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    return w;
}

// GPDT entries: node index, position system, x y z, displacement system,
// permanent constraints
Words gpdt(const Writer& w, const std::vector<std::vector<double>>& pts)
{
    Words r;
    for (size_t i = 0; i < pts.size(); i++)
    {
        r.push_back(i + 1);
        r.push_back(0);
        for (double d : pts[i])
            r.push_back(w.real(d));
        r.push_back(0);
        r.push_back(0);
    }
    return r;
}

// one CROD (record 3001, 30, 48): id, property, two grids
Words rods(const std::vector<std::vector<int>>& e)
{
    Words r = {3001, 30, 48};
    for (const auto& x : e)
        for (int v : x)
            r.push_back((uint64_t)(int64_t)v);
    return r;
}

// The 64-bit file lists its grids only through GPDT (before GEOM1, which
// holds none) and names them through EQEXIN; its elements are then found on
// them. Counts, ids and coordinates as the independent reader gave them.
TEST(NASOP2Grid, GridsOfTheGridPointTablesTakeTheirIdsFromEQEXIN)
{
    Lib lib;
    vdm_NASLibOpen(lib.get(), (dataDir() + "d173_64bit/d173.op2").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    Nodes n = nodesOf(lib.get());
    ASSERT_EQ(n.x.size(), 172u);
    expectNear(n.x[1], {550.0, -86.22, 0.0}, 1e-6);
    expectNear(n.x[87], {550.0, 43.7284, 0.0}, 1e-6);
    expectNear(n.x[172], {2418.0, 4.31591, 1800.0}, 1e-6);
    std::vector<Elem> el = elemsOf(lib.get());
    // CBAR 4 and CROD 360 lines, CQUAD4 100 and CSHEAR 141 quadrilaterals,
    // CTRIA3 16, CONM2 6 points
    std::map<int, int> byshape;
    for (const Elem& e : el)
        byshape[e.shape]++;
    std::map<int, int> want = {{SYS_SHAPE_POINT, 6},
                               {SYS_SHAPE_LINE, 364},
                               {SYS_SHAPE_QUADRILATERAL, 241},
                               {SYS_SHAPE_TRIANGLE, 16}};
    EXPECT_EQ(byshape, want);
    const Elem* first = nullptr;
    for (const Elem& e : el)
        if (e.id == 1 && e.shape == SYS_SHAPE_TRIANGLE)
            first = &e;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pid, 1);
    EXPECT_EQ(first->nodes, (std::vector<int>{8, 23, 6}));
    // the deck: CONM2 1255 on grid 50
    const Elem* mass = nullptr;
    for (const Elem& e : el)
        if (e.id == 1255)
            mass = &e;
    ASSERT_NE(mass, nullptr);
    EXPECT_EQ(mass->shape, SYS_SHAPE_POINT);
    EXPECT_EQ(mass->nodes, (std::vector<int>{50}));
}

// EQEXIN pairs a grid id with the node index of GPDT; the pairs need not be
// in index order and the table may come before or after GPDT.
TEST(NASOP2Grid, EQEXINNamesTheNodesOfGPDTInEitherOrder)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
            for (bool eqfirst : {false, true})
            {
                SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little") +
                             (eqfirst ? " EQEXIN first" : " GPDT first"));
                Writer w = start(ws, big);
                Words pts = gpdt(w, {{1, 0, 0}, {2, 0, 0}, {3, 5, 0}});
                Words eq = {205, 2, 7, 3, 101, 1};
                Words codes = {7, 31, 101, 11, 205, 21};
                auto eqexin = [&]()
                {
                    w.blockHead("EQEXIN  ");
                    w.logicalRaw(eq);
                    w.logicalRaw(codes, -5);
                    w.blockEnd();
                };
                if (eqfirst)
                    eqexin();
                w.table("GEOM2   ", {rods({{1, 30, 101, 7}, {2, 30, 7, 205}})});
                w.blockHead("GPDT    ", {101, 3, 7, 0, 1, 0, 0});
                w.logicalRaw(pts);
                w.blockEnd();
                if (!eqfirst)
                    eqexin();
                Lib lib;
                vdm_NASLibOpen(lib.get(), writeFile(w.b, "eqexin").c_str());
                ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
                Nodes n = nodesOf(lib.get());
                EXPECT_EQ(n.ids, (std::vector<int>{101, 205, 7}));
                expectNear(n.x[7], {3, 5, 0}, 1e-6);
                std::vector<Elem> el = elemsOf(lib.get());
                ASSERT_EQ(el.size(), 2u);
                EXPECT_EQ(el[0].nodes, (std::vector<int>{101, 7}));
                EXPECT_EQ(el[1].nodes, (std::vector<int>{7, 205}));
            }
}

// The systems of a GPDT entry (words 6 and 7) reach the nodes: the
// displacement system as DOF.CID.N names it, the permanent constraints; every
// node of the real file's grid-point tables is a grid (kind 1).
TEST(NASOP2Grid, GridPointTablesGiveKindSystemsAndConstraints)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w = start(ws, false);
        Words pts = gpdt(w, {{1, 0, 0}, {2, 0, 0}, {3, 5, 0}});
        const size_t per = pts.size() / 3;
        pts[per + 5] = 6;         // grid 2: CD 6
        pts[2 * per + 6] = 246;   // grid 3: PS 246
        w.table("GEOM2   ", {rods({{1, 30, 101, 7}, {2, 30, 7, 205}})});
        w.blockHead("GPDT    ", {101, 3, 7, 0, 1, 0, 0});
        w.logicalRaw(pts);
        w.blockEnd();
        w.blockHead("EQEXIN  ");
        w.logicalRaw({205, 2, 7, 3, 101, 1});
        w.logicalRaw({7, 31, 101, 11, 205, 21}, -5);
        w.blockEnd();
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "gpdt_systems").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        vis_Connect* c = vdm_NASLibGetConnect(lib.get());
        ASSERT_NE(c, nullptr);
        std::map<int, std::vector<int>> got; // id -> kind, CD, PS
        for (int i = 1; i <= 3; i++)
        {
            int id = 0, kind = 0, cd = 0, ps = 0;
            vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
            vis_ConnectNodeAssoc(c, 0, 1, &i, &kind);
            vis_ConnectNodeAssoc(c, 4, 1, &i, &cd);
            vis_ConnectNodeAssoc(c, 7, 1, &i, &ps);
            got[id] = {kind, cd, ps};
        }
        std::map<int, std::vector<int>> want = {
            {101, {1, 0, 0}}, {205, {1, 6, 0}}, {7, {1, 0, 246}}};
        EXPECT_EQ(got, want);
        int n = 0, has = 0;
        vdm_Library* l = vdm_NASLibGetLibrary(lib.get());
        vdm_LibraryNumDataset(l, &n);
        for (int i = 0; i < n; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(l, i, name, &lrec, &nrow, &ncol, &type);
            has += std::string(name) == "DOF.CID.N";
        }
        EXPECT_EQ(has, 1);
    }
    Lib real;
    vdm_NASLibOpen(real.get(), (dataDir() + "d173_64bit/d173.op2").c_str());
    ASSERT_EQ(vdm_NASLibError(real.get()), 0) << real.get()->errtext;
    vis_Connect* c = vdm_NASLibGetConnect(real.get());
    ASSERT_NE(c, nullptr);
    int nn = 0, ne = 0, grids = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= nn; i++)
    {
        int kind = 0;
        vis_ConnectNodeAssoc(c, 0, 1, &i, &kind);
        grids += kind == 1;
    }
    EXPECT_EQ(nn, 172);
    EXPECT_EQ(grids, 172);
}

// Which grid-point table gives ids and which gives coordinates: GPL ids
// with BGPDT points of 4 words; BGPDT of 9 and 12 words alone; GEOM1 grids
// make the grid-point tables read nothing; a second GPL is dropped.
TEST(NASOP2Grid, GridPointTablesInTurn)
{
    enum Table
    {
        GPL,
        GPL2,
        BGPDT4,
        BGPDT9,
        BGPDT12,
        GRID
    };
    struct Case
    {
        const char* what;
        std::vector<Table> order;
        std::vector<int> ids;
        std::map<int, std::vector<double>> x;
    };
    const std::vector<Case> cases = {
        {"GPL then BGPDT", {GPL, BGPDT4}, {11, 12}, {{11, {1, 2, 3}}, {12, {4, 5, 6}}}},
        {"BGPDT then GPL", {BGPDT4, GPL}, {11, 12}, {{11, {1, 2, 3}}, {12, {4, 5, 6}}}},
        {"second GPL dropped",
         {GPL, BGPDT4, GPL2},
         {11, 12},
         {{11, {1, 2, 3}}, {12, {4, 5, 6}}}},
        {"BGPDT with ids", {BGPDT9}, {21, 22}, {{21, {1, 2, 3}}, {22, {4, 5, 6}}}},
        {"BGPDT with doubles", {BGPDT12}, {21, 22}, {{21, {1, 2, 3}}, {22, {4, 5, 6}}}},
        {"GEOM1 first", {GRID, GPL, BGPDT9}, {31}, {{31, {7, 8, 9}}}},
    };
    for (int ws : {4, 8})
        for (bool big : {false, true})
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.what) + " " + std::to_string(ws) +
                             (big ? " big" : " little"));
                Writer w = start(ws, big);
                for (Table t : c.order)
                {
                    if (t == GPL || t == GPL2)
                    {
                        w.blockHead("GPL     ");
                        w.logicalRaw(t == GPL ? Words{11, 12} : Words{91, 92});
                        w.logical({{11, 1, 12, 2}}, -5);
                        w.blockEnd();
                    }
                    else if (t == GRID)
                    {
                        Words g = {4501, 45, 1, 31, 0, w.real(7), w.real(8), w.real(9), 0, 0, 0};
                        w.table("GEOM1   ", {g});
                    }
                    else
                    {
                        int layout = t == BGPDT4 ? 0 : t == BGPDT9 ? 1 : 2;
                        Words r;
                        for (int i = 0; i < 2; i++)
                        {
                            double p[3] = {1.0 + 3 * i, 2.0 + 3 * i, 3.0 + 3 * i};
                            if (layout == 0)
                            {
                                r.push_back(0);
                                for (double d : p)
                                    r.push_back(w.real(d));
                                continue;
                            }
                            // displacement system (8 for the second), a word,
                            // id, three words
                            r.insert(r.end(),
                                     {(uint64_t)(i ? 8 : 0), 0, (uint64_t)(21 + i), 0, 0, 0});
                            for (double d : p)
                            {
                                if (layout == 2 && ws == 4)
                                    w.pair(r, d);
                                else if (layout == 2)
                                    r.push_back(w.real(d));
                                else
                                    r.push_back(w.real(d));
                            }
                            // 12-word entries with 8-byte words are padded
                            if (layout == 2 && ws == 8)
                                r.insert(r.end(), {0, 0, 0});
                        }
                        w.blockHead("BGPDT   ", {101, 2, 0, 0, layout, 0, 0});
                        w.logicalRaw(r);
                        w.blockEnd();
                    }
                }
                // an element on the first two grids keeps the model whole
                w.table("GEOM2   ", {rods({{1, 30, c.ids[0], c.ids.back()}})});
                Lib lib;
                vdm_NASLibOpen(lib.get(), writeFile(w.b, "gridtables").c_str());
                ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
                Nodes n = nodesOf(lib.get());
                EXPECT_EQ(n.ids, c.ids);
                for (const auto& p : c.x)
                {
                    ASSERT_EQ(n.x.count(p.first), 1u) << p.first;
                    expectNear(n.x[p.first], p.second, 1e-6);
                }
                // the displacement system of the BGPDT entry reaches its node
                vis_Connect* m = vdm_NASLibGetConnect(lib.get());
                for (int i = 1; i <= (int)n.ids.size(); i++)
                {
                    int cd = 0;
                    vis_ConnectNodeAssoc(m, 4, 1, &i, &cd);
                    EXPECT_EQ(cd, n.ids[(size_t)i - 1] == 22 ? 8 : 0) << n.ids[(size_t)i - 1];
                }
            }
}

TEST(NASOP2Grid, ImproperIdInAGridPointList)
{
    Writer w = start(4, false);
    w.blockHead("GPL     ");
    w.logical({{11, 0, 12}});
    w.logical({{11, 1}}, -5);
    w.blockEnd();
    kittest::ReportCapture cap;
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "improper").c_str());
    EXPECT_STREQ(lib.get()->errtext, "Improper Id");
    EXPECT_EQ(vdm_NASLibError(lib.get()), 1);
    EXPECT_EQ(vdm_NASLibGetConnect(lib.get()), nullptr);
}

// Scalar points of an element table are taken unless a grid-point list
// whose coordinates are still to come has named the points: after the list
// of grids 11 and 12 the scalar point 50 is passed over, before it (or
// after the grids of a GEOM1 table) it joins them.
TEST(NASOP2Grid, ScalarPointsAfterAGridPointList)
{
    for (int order = 0; order < 3; order++)
    {
        SCOPED_TRACE(order);
        Writer w = start(4, false);
        auto gpl = [&]() {
            w.blockHead("GPL     ");
            w.logical({{11, 12}});
            w.logical({{11, 1, 12, 2}}, -5);
            w.blockEnd();
        };
        if (order == 2)
            w.table("GEOM1   ", {w.grids({{0, 0, 0}, {1, 0, 0}}, 11)});
        if (order == 1)
            gpl();
        w.table("GEOM2   ", {{5551, 49, 105, 50}});
        if (order == 0)
            gpl();
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "spointsgpl").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        vis_Connect* c = vdm_NASLibGetConnect(lib.get());
        ASSERT_NE(c, nullptr);
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        EXPECT_EQ(nn, order == 1 ? 2 : 3);
    }
}

// A GRID whose position system is -1 is a scalar point: kind 2 at the
// origin with system 0, whatever coordinates the entry gives.
TEST(NASOP2Grid, ScalarPointGridLosesItsCoordinates)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w = start(ws, ws == 8);
        Words grid = w.grids({{0, 0, 0}, {1, 0, 0}, {3, 4, 5}}, 1);
        grid[3 + 2 * 8 + 1] = (uint64_t)-1; // CP of grid 3
        w.table("GEOM1S  ", {grid});
        w.table("GEOM2S  ", {rods({{7, 30, 1, 2}})});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "cpminus1").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        Nodes n = nodesOf(lib.get());
        ASSERT_EQ(n.ids, (std::vector<int>{1, 2, 3}));
        expectNear(n.x[2], {1, 0, 0}, 1e-12);
        expectNear(n.x[3], {0, 0, 0}, 1e-12);
        vis_Connect* c = vdm_NASLibGetConnect(lib.get());
        int i = 3, kind = 0;
        vis_ConnectNodeAssoc(c, 0, 1, &i, &kind);
        EXPECT_EQ(kind, 2);
    }
}

// GEOM1 systems: CORD2R 3 at (10, 0, 0) turned 90 degrees about z; CORD2C 4
// given in system 3; CORD1R 5 on three grids; a CORD2 of type 5 is no
// system. Grids in each move into the basic system.
TEST(NASOP2Grid, SystemsOfTheGeometryTable)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
            for (int variant : {1, 2})
            {
                if (variant == 2 && ws == 8)
                    continue;
                SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little") + " variant " +
                             std::to_string(variant));
                Writer w = start(ws, big);
                auto reals = [&](Words& r, std::vector<double> v)
                {
                    for (double d : v)
                        if (variant == 2)
                            w.pair(r, d);
                        else
                            r.push_back(w.real(d));
                };
                // CORD2R, CORD2C, CORD2S share a layout; variant 2 keys have
                // the 20000 flag
                Words c2r = {2101, 21, (uint64_t)(variant == 2 ? 20008 : 8)};
                Words head3 = {3, 1, 2, 0};
                c2r.insert(c2r.end(), head3.begin(), head3.end());
                reals(c2r, {10, 0, 0, 10, 0, 1, 10, 1, 0}); // z up, x along basic y
                Words c2c = {2001, 20, (uint64_t)(variant == 2 ? 20009 : 9)};
                Words head4 = {4, 2, 2, 3};
                c2c.insert(c2c.end(), head4.begin(), head4.end());
                reals(c2c, {0, 0, 5, 0, 0, 6, 1, 0, 5});
                Words head9 = {9, 5, 2, 0};
                c2c.insert(c2c.end(), head9.begin(), head9.end());
                reals(c2c, {0, 0, 0, 0, 0, 1, 1, 0, 0});
                Words c1r = {1701, 17, 5, 5, 1, 1, 201, 202, 203};
                Words grid = {4501, 45, (uint64_t)(variant == 2 ? 20001 : 1)};
                auto addGrid = [&](int id, int cp, std::vector<double> x)
                {
                    grid.push_back((uint64_t)id);
                    grid.push_back((uint64_t)cp);
                    reals(grid, x);
                    // CD and PS, and the eighth word of the shorter layout
                    grid.insert(grid.end(), variant == 2 ? 2 : 3, 0);
                };
                addGrid(201, 0, {1, 1, 1});
                addGrid(202, 0, {1, 1, 2}); // z axis of system 5 along basic z
                addGrid(203, 0, {2, 1, 1}); // x axis along basic x
                addGrid(301, 3, {1, 2, 3});
                addGrid(302, 4, {2, 90, 1});
                addGrid(303, 5, {1, 0, 0});
                addGrid(304, 9, {1, 2, 3}); // no such system: left as given
                w.table("GEOM1   ", {c2r, c2c, c1r, grid});
                w.table("GEOM2   ", {rods({{1, 30, 301, 302}})});
                Lib lib;
                vdm_NASLibOpen(lib.get(), writeFile(w.b, "cord").c_str());
                ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
                EXPECT_EQ(vdm_NASLibNumCoordSys(lib.get()), 3);
                Nodes n = nodesOf(lib.get());
                // system 3: local x is basic y, local y is -basic x
                expectNear(n.x[301], {10 - 2, 1, 3}, 1e-5);
                // system 4: origin (0, 0, 5) in 3, i.e. (10, 0, 5); its x
                // axis is x of 3; r 2 at 90 degrees is local y of 3 twice
                expectNear(n.x[302], {10 - 2, 0, 6}, 1e-5);
                expectNear(n.x[303], {2, 1, 1}, 1e-5);
                expectNear(n.x[304], {1, 2, 3}, 1e-5);
            }
}

struct Progress
{
    std::vector<std::string> steps;
    std::vector<int> phases;
    size_t stopat = 0; // abort at this call (from 1), 0 never
};

void onProgress(void* object, void* data)
{
    vdm_NASLib* lib = (vdm_NASLib*)object;
    Progress* pr = (Progress*)data;
    char text[256];
    int phase = 0;
    vdm_NASLibGetString(lib, 2, text);
    vdm_NASLibGetInteger(lib, 1, &phase);
    pr->steps.push_back(text);
    pr->phases.push_back(phase);
    if (pr->steps.size() == pr->stopat)
        vdm_NASLibAbort(lib);
}

// The progress function hears of every block and of the finished model;
// an abort after the third block ends the open without an error and
// without a model.
TEST(NASOP2Grid, ProgressAndAbort)
{
    std::string path = dataDir() + "d173_64bit/d173.op2";
    {
        Progress pr;
        Lib lib;
        vdm_NASLibSetFunction(lib.get(), 2, onProgress, &pr);
        vdm_NASLibOpen(lib.get(), path.c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        int blocks = vdm_NASLibNumBlocks(lib.get());
        ASSERT_EQ(pr.steps.size(), (size_t)blocks + 1);
        EXPECT_EQ(pr.steps[0], "EQEXIN  ");
        EXPECT_EQ(pr.steps[2], "GEOM2   ");
        EXPECT_EQ(pr.phases[0], 1);
        EXPECT_EQ(pr.phases.back(), 2);
        int phase = 0;
        vdm_NASLibGetInteger(lib.get(), 1, &phase);
        EXPECT_EQ(phase, 3);
        EXPECT_NE(vdm_NASLibGetConnect(lib.get()), nullptr);
    }
    {
        Progress pr;
        pr.stopat = 3;
        Lib lib;
        vdm_NASLibSetFunction(lib.get(), 2, onProgress, &pr);
        vdm_NASLibOpen(lib.get(), path.c_str());
        EXPECT_EQ(vdm_NASLibError(lib.get()), 0);
        EXPECT_EQ(pr.steps.size(), 3u);
        EXPECT_EQ(vdm_NASLibNumBlocks(lib.get()), 3);
        EXPECT_EQ(vdm_NASLibGetConnect(lib.get()), nullptr);
        EXPECT_EQ(lib.get()->abort, 0);
    }
}

// the tables of superelement se in turn: grids 10 se + 1 and 10 se + 2 and
// a rod 100 + se between them
void superelementTables(Writer& w, int se)
{
    w.table("GEOM1S  ", {w.grids({{(double)se, 1, 0}, {(double)se, 2, 0}}, 10 * se + 1)});
    w.table("GEOM2S  ", {rods({{100 + se, 30, 10 * se + 1, 10 * se + 2}})});
}

// Three superelements, each opened by the same table name: the first is
// the file's own model, the other two objects of their own behind the
// library datasets SEMESH.L:1 and SEMESH.L:2 (numbered in turn: the
// repeated table's head carries no id).
TEST(NASOP2Grid, SuperelementsBecomeLibraryDatasets)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w = start(ws, false);
        for (int se = 0; se < 3; se++)
            superelementTables(w, se);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "superelements").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        EXPECT_EQ(nodesOf(lib.get()).ids, (std::vector<int>{1, 2}));
        EXPECT_EQ(vdm_NASLibNumBlocks(lib.get()), 2);
        vdm_Library* l = vdm_NASLibGetLibrary(lib.get());
        for (int se = 1; se <= 2; se++)
        {
            char name[32];
            snprintf(name, sizeof name, "SEMESH.L:%d", se);
            int idst = -1, n = 0;
            vdm_LibrarySearchDataset(l, name, 1, &idst, &n);
            ASSERT_EQ(n, 1) << name;
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(l, idst, &d);
            ASSERT_NE(d, nullptr);
            int type = -1;
            vdm_DatasetType(d, &type);
            EXPECT_EQ(type, 0);
            void* obj = nullptr;
            vdm_DatasetGetLibObject(d, &obj);
            ASSERT_NE(obj, nullptr);
            vdm_NASLib* sub = (vdm_NASLib*)obj;
            EXPECT_EQ(nodesOf(sub).ids, (std::vector<int>{10 * se + 1, 10 * se + 2}));
            std::vector<Elem> el = elemsOf(sub);
            ASSERT_EQ(el.size(), 1u);
            EXPECT_EQ(el[0].id, 100 + se);
        }
        int idst = -1, n = 0;
        vdm_LibrarySearchDataset(l, "SEMESH.L:3", 1, &idst, &n);
        EXPECT_EQ(n, 0);
    }
}

// case control records of 300 words, one per superelement id given
void caseControl(Writer& w, const std::vector<int>& seids)
{
    w.blockHead("CASECC  ");
    int64_t end = -4;
    for (size_t k = 0; k < seids.size(); k++)
    {
        Words r(300, 0);
        r[0] = k + 1;   // subcase
        r[165] = 300;   // L: no further part
        r[175] = (uint64_t)(int64_t)seids[k];
        w.logicalRaw(r, end--);
    }
    w.blockEnd();
}

vdm_NASLib* subLibrary(vdm_NASLib* lib, const char* name)
{
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int idst = -1, n = 0;
    vdm_LibrarySearchDataset(l, name, 1, &idst, &n);
    if (n != 1)
        return nullptr;
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(l, idst, &d);
    void* obj = nullptr;
    if (d)
        vdm_DatasetGetLibObject(d, &obj);
    return (vdm_NASLib*)obj;
}

// The main model lists the boundary grids of superelement 5 (its grids
// 1, 2, 3: pairs whose second word, signed or not, is a grid, up to a -1)
// and where it goes (its grids 11, 12, 13 onto 1, 2, 3): superelement 5
// becomes an element of those grids whose property says how it is moved
// there: by B1 - A1 from A1, turned a quarter about z. Superelement 6 has
// grids and no element: one element joins them.
TEST(NASOP2Grid, SuperelementElementsAndTheirPlacement)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w = start(ws, false);
        caseControl(w, {0, 5, 6});
        const uint64_t m1 = (uint64_t)-1, m2 = (uint64_t)-2;
        Words lists = {4551, 61, 453, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, m2, 0, 3, m1, 0};
        Words place = {4651, 62, 457, 5, 11, 12, 13, 1, 2, 3};
        w.table("GEOM1S  ", {w.grids({{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {5, 5, 5}}, 1), lists, place});
        w.table("GEOM2S  ", {rods({{100, 30, 1, 4}})});
        w.table("GEOM1S  ", {w.grids({{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, 11)});
        w.table("GEOM2S  ", {rods({{200, 30, 11, 12}})});
        w.table("GEOM1S  ", {w.grids({{0, 0, 7}, {1, 0, 7}}, 21)});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "seplace").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::vector<Elem> el = elemsOf(lib.get());
        ASSERT_EQ(el.size(), 2u);
        EXPECT_EQ(el[1].id, 5);
        EXPECT_EQ(el[1].shape, SYS_SHAPE_POINT);
        EXPECT_EQ(el[1].nodes, (std::vector<int>{1, 2, 3}));
        vis_Connect* c = vdm_NASLibGetConnect(lib.get());
        int two = 2, feature = 0;
        vis_ConnectElemAssoc(c, 0, 1, &two, &feature);
        EXPECT_EQ(feature, 15);
        // the card names, as two words of four characters
        for (int i : {1, 2})
        {
            int words[2] = {0, 0};
            vis_ConnectElemAssoc(c, 31, 1, &i, &words[0]);
            vis_ConnectElemAssoc(c, 32, 1, &i, &words[1]);
            EXPECT_EQ(std::string((const char*)words, 8),
                      i == 1 ? std::string("CROD\0\0\0\0", 8) : std::string("SUPER \0\0", 8));
        }
        void* v = nullptr;
        vsy_HashTableLookup(vdm_NASLibGetEProp(lib.get()), el[1].pid, &v);
        ASSERT_NE(v, nullptr);
        vis_EProp* prop = (vis_EProp*)v;
        int seid = 0;
        vis_EPropValueInteger(prop, 126, &seid);
        EXPECT_EQ(seid, 5);
        double t[3], a1[3], r[9];
        vis_EPropValueDouble(prop, 127, t);
        vis_EPropValueDouble(prop, 128, a1);
        vis_EPropValueDouble(prop, 129, r);
        expectNear({t[0], t[1], t[2]}, {-10, 0, 0}, 1e-6);
        expectNear({a1[0], a1[1], a1[2]}, {10, 0, 0}, 1e-6);
        // x goes to y, y to -x
        expectNear(std::vector<double>(r, r + 9), {0, -1, 0, 1, 0, 0, 0, 0, 1}, 1e-6);

        vdm_NASLib* five = subLibrary(lib.get(), "SEMESH.L:5");
        ASSERT_NE(five, nullptr);
        EXPECT_EQ(nodesOf(five).ids, (std::vector<int>{11, 12, 13}));
        vdm_NASLib* six = subLibrary(lib.get(), "SEMESH.L:6");
        ASSERT_NE(six, nullptr);
        std::vector<Elem> all = elemsOf(six);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].id, 1);
        EXPECT_EQ(all[0].nodes, (std::vector<int>{21, 22}));
    }
}

std::vector<std::string> datasetNames(vdm_NASLib* lib)
{
    std::vector<std::string> out;
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int n = 0;
    if (l)
        vdm_LibraryNumDataset(l, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(l, i, name, &lrec, &nrow, &ncol, &type);
        out.push_back(name);
    }
    return out;
}

bool hasPrefix(const std::vector<std::string>& names, const std::string& prefix)
{
    for (const std::string& n : names)
        if (n.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

// The case control gives the superelement of each subcase, each counted
// once: a subcase naming set 10 = {20 THRU 21} stands for superelements 20
// and 21, so the second and third superelements of the file are 20 and
// 21. The fourth has no id of its own: it is known by its place (3) and
// its results, which could not be told from another's, are not listed.
TEST(NASOP2Grid, SuperelementIdsFromCaseControlSets)
{
    Writer w = start(4, false);
    w.blockHead("CASECC  ");
    int64_t end = -4;
    for (int se : {0, 0, 10})
    {
        Words r(300, 0);
        r[0] = (uint64_t)(-end - 3);
        r[165] = 300;
        r[175] = (uint64_t)se;
        if (se == 10)
            r.insert(r.end(), {10, 2, 20, (uint64_t)-21});
        w.logicalRaw(r, end--);
    }
    w.blockEnd();
    for (int se = 0; se < 4; se++)
    {
        superelementTables(w, se);
        w.displacements({10 * se + 1, 10 * se + 2});
    }
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "seidsets").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    EXPECT_TRUE(hasPrefix(datasetNames(lib.get()), "D.N"));
    const char* names[3] = {"SEMESH.L:20", "SEMESH.L:21", "SEMESH.L:3"};
    for (int k = 0; k < 3; k++)
    {
        SCOPED_TRACE(names[k]);
        vdm_NASLib* sub = subLibrary(lib.get(), names[k]);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(nodesOf(sub).ids, (std::vector<int>{10 * k + 11, 10 * k + 12}));
        EXPECT_EQ(hasPrefix(datasetNames(sub), "D.N"), k < 2);
        EXPECT_TRUE(hasPrefix(datasetNames(sub), "X.N"));
    }
}

// Grids of a geometry table after a grid-point table are dropped, except
// those of an external superelement's table, which are taken.
TEST(NASOP2Grid, ExternalSuperelementGridsAreAlwaysTaken)
{
    for (const char* table : {"GEOM1   ", "GEOM1EXA"})
    {
        SCOPED_TRACE(table);
        Writer w = start(4, false);
        w.table("GPDT    ", {gpdt(w, {{1, 2, 3}, {4, 5, 6}})}, {101, 2, 7, 0, 1, 0, 0});
        w.table("EQEXIN  ", {{7, 1, 8, 2}});
        w.table(table, {w.grids({{10, 0, 0}, {20, 0, 0}}, 7)});
        w.table("GEOM2   ", {rods({{1, 30, 7, 8}})});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "geom1exa").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        Nodes n = nodesOf(lib.get());
        EXPECT_EQ(n.ids, (std::vector<int>{7, 8}));
        bool exa = table[5] == 'E';
        expectNear(n.x[7], exa ? std::vector<double>{10, 0, 0} : std::vector<double>{1, 2, 3},
                   1e-6);
    }
}

// A subcase naming a set of superelements 1 THRU 2000000000 is spelt out
// no further than any file could hold superelements: the open stays quick
// and small, and the next superelement is the set's first.
TEST(NASOP2Grid, HugeSuperelementSetIsBounded)
{
    Writer w = start(4, false);
    w.blockHead("CASECC  ");
    int64_t end = -4;
    for (int se : {0, 10})
    {
        Words r(300, 0);
        r[0] = (uint64_t)(-end - 3);
        r[165] = 300;
        r[175] = (uint64_t)se;
        if (se == 10)
            r.insert(r.end(), {10, 2, 1, (uint64_t)-2000000000});
        w.logicalRaw(r, end--);
    }
    w.blockEnd();
    for (int se = 0; se < 2; se++)
        superelementTables(w, se);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "seidhuge").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    EXPECT_NE(subLibrary(lib.get(), "SEMESH.L:1"), nullptr);
}

// The systems of a CSTM table become the model's system datasets; those a
// geometry table defines on points are resolved into the grids only.
TEST(NASOP2Grid, SystemTablesGiveSystemDatasets)
{
    for (bool cstm : {true, false})
    {
        SCOPED_TRACE(cstm ? "CSTM" : "CORD2R");
        Writer w = start(4, false);
        Words grid = w.grids({{1, 0, 0}, {2, 0, 0}}, 1);
        if (cstm)
            w.table("GEOM1   ", {grid});
        else
        {
            Words cord = {2101, 21, 8, 5, 1, 0, 0};
            for (double d : {0, 0, 0, 0, 0, 1, 1, 0, 0})
                cord.push_back(w.real(d));
            w.table("GEOM1   ", {grid, cord});
        }
        w.table("GEOM2   ", {rods({{1, 30, 1, 2}})});
        if (cstm)
        {
            // the older layout: id, type, origin and nine direction values
            Words sys = {5, 1};
            for (double d : {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1})
                sys.push_back(w.real(d));
            w.table("CSTM    ", {sys}, {101, 0, 1, 0, 0, 0, 0});
        }
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "csysdata").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        EXPECT_EQ(vdm_NASLibNumCoordSys(lib.get()), 1);
        std::vector<std::string> n = datasetNames(lib.get());
        for (const char* name : {"CSYS.T", "CSYS.TYPE.T", "CSYS.ID.T"})
            EXPECT_EQ(std::find(n.begin(), n.end(), name) != n.end(), cstm) << name;
    }
}

// Without a trailer that settles it, the first GPDT entry tells single
// from double precision: its systems and the next entry's first words
// look like systems and ids, or the halves of doubles stand there.
TEST(NASOP2Grid, GridPointPrecisionFromTheFirstEntry)
{
    for (bool big : {false, true})
        for (bool dbl : {false, true})
        {
            SCOPED_TRACE(std::string(big ? "big" : "little") + (dbl ? " double" : " single"));
            Writer w = start(4, big);
            Words r;
            for (int i = 1; i <= 2; i++)
            {
                r.push_back((uint64_t)i);
                r.push_back(0);
                for (double d : {1.5 * i, 2.5 * i, 3.5 * i})
                    if (dbl)
                        w.pair(r, d);
                    else
                        r.push_back(w.real(d));
                r.push_back(0);
                r.push_back(0);
            }
            w.blockHead("GPDT    ", {101, 2, 0, 0, 0, 0, 0});
            w.logicalRaw(r);
            w.blockEnd();
            w.table("EQEXIN  ", {{7, 1, 8, 2}});
            w.table("GEOM2   ", {rods({{1, 30, 7, 8}})});
            Lib lib;
            vdm_NASLibOpen(lib.get(), writeFile(w.b, "gpdtprec").c_str());
            ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
            Nodes n = nodesOf(lib.get());
            EXPECT_EQ(n.ids, (std::vector<int>{7, 8}));
            expectNear(n.x[7], {1.5, 2.5, 3.5}, 1e-6);
            expectNear(n.x[8], {3.0, 5.0, 7.0}, 1e-6);
        }
}
// Result blocks known by the start of their name: "OUG1", "OPG1", "OQG1"
// and "OFCON3D" begin names of any ending; another name of the family
// ("GPL" and more) is no result block.
TEST(NASOP2Grid, ResultBlocksNamedByTheirStart)
{
    auto file = [](const char* name, bool result) {
        Writer w = start(4, false);
        w.table("GEOM1S  ", {w.grids({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1)});
        w.table("GEOM2S  ", {rods({{7, 30, 1, 2}})});
        if (result)
        {
            Words ident(146, 0);
            ident[0] = 11; // statics
            ident[1] = 1;  // displacements
            ident[3] = 1;  // subcase
            ident[8] = 1;  // real
            ident[9] = 8;  // words per entry
            for (int k = 50; k < 146; k++)
                ident[(size_t)k] = 0x20202020u;
            Words values;
            for (int g : {1, 2, 3})
            {
                values.insert(values.end(), {(uint64_t)(10 * g + 1), 1});
                for (int c = 0; c < 6; c++)
                    values.push_back(w.real(0.5 * c));
            }
            w.table(name, {ident, values});
        }
        return writeFile(w.b, "prefixes");
    };
    Lib bare;
    vdm_NASLibOpen(bare.get(), file("", false).c_str());
    ASSERT_EQ(vdm_NASLibError(bare.get()), 0);
    const size_t base = datasetNames(bare.get()).size();
    const struct
    {
        const char* name;
        bool result;
    } cases[] = {{"OUG1F   ", true},  {"OQG1X   ", true}, {"OFCON3D ", true},
                 {"OFCON3DX", true},  {"OFCON3D1", true}, {"OFCON3  ", false},
                 {"GPLX    ", false}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        Lib lib;
        vdm_NASLibOpen(lib.get(), file(k.name, true).c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        EXPECT_EQ(datasetNames(lib.get()).size(), base + (k.result ? 1 : 0));
    }
}

} // namespace test_vdm_nasop2grid
