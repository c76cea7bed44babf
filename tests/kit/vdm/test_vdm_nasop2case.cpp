// Constraint tables of OUTPUT2 files: single-point constraints and their
// sets, supports, multipoint constraints and rigid elements.
#include "nasop2_writer.h"
#include "../kit_test_util.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vdm_naslib_impl.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_vdm_nasop2case
{
using nasop2writer::Writer;
using nasop2writer::writeFile;
typedef std::vector<uint64_t> Words;
typedef std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> LibPtr;

std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

LibPtr open(const std::string& path)
{
    LibPtr lib(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLibOpen(lib.get(), path.c_str());
    return lib;
}

vis_RCase* rcase(vdm_NASLib* lib, int sid)
{
    void* v = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetRCase(lib), sid, &v);
    return (vis_RCase*)v;
}

// grid id -> the constrained degrees of freedom as a digit code, with the
// enforced value of the last one
struct Fixed
{
    int code = 0;
    double value = 0.0;
    bool operator==(const Fixed& o) const { return code == o.code && value == o.value; }
};

std::map<int, Fixed> fixedOf(vdm_NASLib* lib, vis_RCase* rc)
{
    std::map<int, Fixed> out;
    vis_Connect* c = vdm_NASLibGetConnect(lib);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= nn; i++)
    {
        int id = 0;
        vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
        Fixed f;
        for (int d = 1; d <= 6; d++)
        {
            int type = 0, master = 0;
            double v[2] = {0, 0};
            vis_RCaseSPCdv(rc, i, d, &type, v, &master);
            if (type != 0)
            {
                f.code = f.code * 10 + d;
                f.value = v[0];
            }
        }
        if (f.code)
            out[id] = f;
    }
    return out;
}

std::map<int, Fixed> fixed(std::vector<int> ids, int code, double value = 0.0)
{
    std::map<int, Fixed> out;
    for (int id : ids)
        out[id] = Fixed{code, value};
    return out;
}

std::map<int, Fixed> join(std::map<int, Fixed> a, const std::map<int, Fixed>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The decks' SPC1 and SPCADD cards as the files carry them.
TEST(NASOP2Case, RealFilesGiveTheirConstraints)
{
    {
        LibPtr lib = open(dataDir() + "unit_pload4_chexa/chexa.op2");
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        vis_RCase* rc = rcase(lib.get(), 42);
        ASSERT_NE(rc, nullptr);
        EXPECT_EQ(fixedOf(lib.get(), rc),
                  join(fixed({21, 22, 23, 24}, 123456), fixed({25, 26, 27, 28}, 456)));
    }
    {
        LibPtr lib = open(dataDir() +
                          "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        // SPC1 123456 456 5 THRU 13, SPC1 123456 123456 22 23 24 25
        std::map<int, Fixed> want =
            join(fixed({5, 6, 7, 8, 9, 10, 11, 12, 13}, 456), fixed({22, 23, 24, 25}, 123456));
        ASSERT_NE(rcase(lib.get(), 123456), nullptr);
        EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 123456)), want);
        // SPCADD 2 123456
        ASSERT_NE(rcase(lib.get(), 2), nullptr);
        EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 2)), want);
    }
}

Writer model(int ws, bool big)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    Words grid = {4501, 45, 1};
    for (int id = 1; id <= 12; id++)
        grid.insert(grid.end(), {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    w.table("GEOM2   ", {{3001, 30, 48, 1, 1, 1, 2}});
    return w;
}

Words rec(std::vector<int64_t> words)
{
    Words r;
    for (int64_t v : words)
        r.push_back((uint64_t)v);
    return r;
}

TEST(NASOP2Case, ConstraintsSetsAndRigidElements)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little"));
            Writer w = model(ws, big);
            // SPC 5: grid 3 component 2 enforced to 0.5
            Words spc = rec({5501, 55, 16, 5, 3, 2});
            spc.push_back(w.real(0.5));
            // SPC1 6: code 0 (all six) on grids 4 and 99 (no node); THRU
            // form 10..12 with code 13
            Words spc1 = rec({5481, 58, 12, 6, 0, 0, 4, 99, -1, 6, 13, 1, 10, 12});
            // SPCADD 7 of 5, 6, 7 (its own id adds nothing); SPCADD 8 of 7
            Words spcadd = rec({5491, 59, 13, 7, 5, 6, 7, -1, 8, 7, -1});
            // SUPORT grid 1 components 12
            Words suport = rec({5601, 56, 14, 1, 12});
            // MPC 9: 2 x u1(5) - 1 x u1(6); MPC 10 breaks at a grid word 0
            Words mpc = rec({4901, 49, 17, 9, 5, 1});
            mpc.push_back(w.real(2.0));
            mpc.insert(mpc.end(), {6, 1, w.real(-1.0), (uint64_t)-1, (uint64_t)-1,
                                   (uint64_t)-1, 10, 0, 1, w.real(1.0)});
            // RTRPLT 20 on 1 2 3; RBE2 21 on 4 with 5 and 6; RBE3 22 on 7
            // with a group (weight, component, grids 8 9) and a second (10)
            Words rtrplt = rec({6901, 69, 293, 20, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0});
            Words rbe2 = rec({6801, 68, 295, 21, 4, 123456, 5, 6, -1});
            Words rbe3 = rec({7101, 71, 187, 22, 7, 123, 0, 1, 8, 9, -1, 0, 1, 10, -3});
            rbe3[6] = w.real(1.0);
            rbe3[11] = w.real(1.0);
            w.table("GEOM4   ", {spc, spc1, spcadd, suport, mpc, rtrplt, rbe2, rbe3});
            // a second table: its constraint counts, its rigid element and
            // MPC do not
            Words spc2 = rec({5481, 58, 12, 11, 1, 0, 2, -1});
            Words mpc2 = rec({4901, 49, 17, 12, 5, 1});
            mpc2.insert(mpc2.end(), {w.real(1.0), (uint64_t)-1, (uint64_t)-1, (uint64_t)-1});
            Words rbe2b = rec({6801, 68, 295, 23, 4, 123456, 5, -1});
            w.table("GEOM4S  ", {spc2, mpc2, rbe2b});
            LibPtr lib = open(writeFile(w.b, "geom4"));
            ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;

            ASSERT_NE(rcase(lib.get(), 5), nullptr);
            EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 5)), fixed({3}, 2, 0.5));
            std::map<int, Fixed> six = join(fixed({4}, 123456), fixed({10, 11, 12}, 13));
            EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 6)), six);
            ASSERT_NE(rcase(lib.get(), 7), nullptr);
            std::map<int, Fixed> both = join(six, fixed({3}, 2, 0.5));
            EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 7)), both);
            ASSERT_NE(rcase(lib.get(), 8), nullptr);
            EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 8)), both);
            ASSERT_NE(rcase(lib.get(), 0), nullptr);
            EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 0)), fixed({1}, 12));
            ASSERT_NE(rcase(lib.get(), 11), nullptr);
            EXPECT_EQ(fixedOf(lib.get(), rcase(lib.get(), 11)), fixed({2}, 1));

            vsy_HashTable* mcases = vdm_NASLibGetMCase(lib.get());
            int nmc = 0;
            vsy_HashTableCount(mcases, &nmc);
            EXPECT_EQ(nmc, 1);
            void* v = nullptr;
            vsy_HashTableLookup(mcases, 9, &v);
            ASSERT_NE(v, nullptr);
            int n = 0, ix[8], ig[8];
            double c[8], rhs = 0;
            vis_MCaseMPCdv((vis_MCase*)v, 1, &n, ix, ig, c, &rhs);
            ASSERT_EQ(n, 2);
            EXPECT_EQ(ix[0], 5);
            EXPECT_EQ(ix[1], 6);
            EXPECT_EQ(ig[0], 1);
            EXPECT_DOUBLE_EQ(c[0], 2.0);
            EXPECT_DOUBLE_EQ(c[1], -1.0);

            vis_Connect* conn = vdm_NASLibGetConnect(lib.get());
            int nn = 0, ne = 0;
            vis_ConnectInq(conn, &nn, &ne);
            std::map<int, std::pair<int, std::vector<int>>> el;
            for (int i = 1; i <= ne; i++)
            {
                int id = 0, shape = 0, maxi, maxj, maxk, k = 0, nodes[32];
                vis_ConnectElemAssoc(conn, 10, 1, &i, &id);
                vis_ConnectTopology(conn, i, &shape, &maxi, &maxj, &maxk);
                vis_ConnectElemNode(conn, i, &k, nodes);
                el[id] = {shape, std::vector<int>(nodes, nodes + k)};
            }
            EXPECT_EQ(el.size(), 4u);
            EXPECT_EQ(el[20].first, SYS_SHAPE_TRIANGLE);
            EXPECT_EQ(el[20].second, (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(el[21].first, SYS_SHAPE_POINT);
            EXPECT_EQ(el[21].second, (std::vector<int>{4, 5, 6}));
            EXPECT_EQ(el[22].second, (std::vector<int>{7, 8, 9, 10}));
        }
}

// A producer family 7 file whose parameter OMACHPR is "YES" writes one word
// more before every rigid element entry but the first: each entry starts
// one word later, whatever that word holds.
TEST(NASOP2Case, OmachprShiftsTheRigidElementEntries)
{
    auto chars = [](const char* four)
    {
        uint32_t u = 0;
        std::memcpy(&u, four, 4);
        return (uint64_t)u;
    };
    for (bool flag : {true, false})
    {
        SCOPED_TRACE(flag);
        Writer w = model(4, false);
        w.blockHead("PVT0    ");
        w.logicalRaw(
            {chars("OMAC"), chars("HPR "), 3, chars(flag ? "YES " : "NO  "), chars("    ")});
        w.blockEnd();
        // RTRPLT 20 on 1 2 3, a word 3, RTRPLT 24 on 4 5 6
        Words rtrplt = rec(
            {6901, 69, 293, 20, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 3, 24, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0});
        w.table("GEOM4   ", {rtrplt});
        LibPtr lib = open(writeFile(w.b, "omachpr"));
        vis_Connect* conn =
            vdm_NASLibError(lib.get()) == 0 ? vdm_NASLibGetConnect(lib.get()) : nullptr;
        std::map<int, std::vector<int>> el;
        int nn = 0, ne = 0;
        if (conn)
            vis_ConnectInq(conn, &nn, &ne);
        for (int i = 1; i <= ne; i++)
        {
            int id = 0, k = 0, nodes[32];
            vis_ConnectElemAssoc(conn, 10, 1, &i, &id);
            vis_ConnectElemNode(conn, i, &k, nodes);
            el[id] = std::vector<int>(nodes, nodes + k);
        }
        if (flag)
        {
            ASSERT_NE(conn, nullptr) << lib->errtext;
            EXPECT_EQ(el[20], (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(el[24], (std::vector<int>{4, 5, 6}));
            EXPECT_EQ(el.count(3), 0u);
        }
        else // the word is taken for an element id, as the producer's other files have it
            EXPECT_EQ(el.count(24), 0u);
    }
}

// The unit system of the parameter table sets the base units; the BTU
// mark beside it has no length unit to turn to, so the file still opens
// with the system's units and nothing reported.
TEST(NASOP2Case, BtuMarkKeepsTheUnitSystem)
{
    auto chars = [](const char* four)
    {
        uint32_t u = 0;
        std::memcpy(&u, four, 4);
        return (uint64_t)u;
    };
    for (bool btu : {false, true})
    {
        SCOPED_TRACE(btu);
        Writer w = model(4, false);
        w.blockHead("PVT0    ");
        Words pvt = {chars("UNIT"), chars("SYS "), 3, chars("LBF-"), chars("IN  ")};
        if (btu)
            pvt.insert(pvt.end(), {chars("UNIT"), chars("BTU "), 3, chars("YES "), chars("    ")});
        w.logicalRaw(pvt);
        w.blockEnd();
        kittest::ReportCapture rc;
        LibPtr lib = open(writeFile(w.b, "unitbtu"));
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        EXPECT_TRUE(rc.reports().empty());
        ASSERT_NE(vdm_NASLibGetConnect(lib.get()), nullptr);
        ASSERT_NE(lib->impl, nullptr);
        ASSERT_NE(lib->impl->units, nullptr);
        int length = 0, mass = 0;
        vis_UnitsGetBase(lib->impl->units, 1, &length);
        vis_UnitsGetBase(lib->impl->units, 2, &mass);
        char name[32] = "";
        vis_UnitsGetName(lib->impl->units, 1, length, name);
        EXPECT_STREQ(name, "Inch");
        EXPECT_NE(mass, 0);
    }
}

// Forces, moments and gravity of the load tables: scale times direction;
// a grid that is no node carries nothing; only the first table counts.
TEST(NASOP2Case, ConcentratedLoadsAndGravity)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w = model(ws, ws == 8);
        auto load = [&](std::vector<int64_t> key, int sid, int grid, double scale,
                        std::vector<double> dir) {
            Words r = rec(key);
            bool grav = key[2] == 26;
            r.push_back((uint64_t)sid);
            if (!grav)
                r.push_back((uint64_t)grid);
            r.push_back(0);
            r.push_back(w.real(scale));
            for (double d : dir)
                r.push_back(w.real(d));
            if (grav)
                r.push_back(0);
            return r;
        };
        Words force = load({4201, 42, 18}, 3, 2, 10.0, {0, -1, 0});
        Words more = load({4201, 42, 18}, 3, 99, 1.0, {1, 0, 0});
        force.insert(force.end(), more.begin() + 3, more.end());
        Words moment = load({4801, 48, 19}, 3, 4, 2.0, {1, 0, 0});
        Words grav = load({4401, 44, 26}, 4, 0, 9.81, {0, 0, -1});
        w.table("GEOM3   ", {force, moment, grav});
        w.table("GEOM3S  ", {load({4201, 42, 18}, 5, 2, 1.0, {1, 0, 0})});
        LibPtr lib = open(writeFile(w.b, "geom3"));
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        vsy_HashTable* cases = vdm_NASLibGetLCase(lib.get());
        int n = 0;
        vsy_HashTableCount(cases, &n);
        EXPECT_EQ(n, 2);
        void* v = nullptr;
        vsy_HashTableLookup(cases, 3, &v);
        ASSERT_NE(v, nullptr);
        double f[3] = {0, 0, 0}, mo[3] = {0, 0, 0};
        vis_LCaseConcdv((vis_LCase*)v, 2, 1, f);
        EXPECT_DOUBLE_EQ(f[1], -10.0);
        vis_LCaseConcdv((vis_LCase*)v, 4, 2, mo);
        EXPECT_DOUBLE_EQ(mo[0], 2.0);
        v = nullptr;
        vsy_HashTableLookup(cases, 4, &v);
        ASSERT_NE(v, nullptr);
        double g[3], c[3], om[3], od[3];
        vis_LCaseAcceldv((vis_LCase*)v, g, c, om, od);
        EXPECT_NEAR(g[2], -9.81, 1e-5);
        EXPECT_DOUBLE_EQ(g[0], 0.0);
    }
}

std::vector<int> idsOf(vdm_NASLib* lib, int entity, const char* name)
{
    std::vector<int> out;
    void* v = nullptr;
    vsy_DictionaryLookup(vdm_NASLibGetIdLists(lib, entity), name, &v);
    if (!v)
        return {-999};
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId((vis_IdTran*)v, k, &id);
        out.push_back(id);
    }
    return out;
}

bool hasDataset(vdm_NASLib* lib, const char* name)
{
    int idst = -1, n = 0;
    vdm_LibrarySearchDataset(vdm_NASLibGetLibrary(lib), name, 1, &idst, &n);
    return n == 1;
}

// SET1 and GROUP sets keep the ids that are nodes or elements; a group's
// list reads 0 as THRU and -6 as BY, -7 as all.
TEST(NASOP2Case, SetsOfTheEDTTable)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w;
        w.ws = ws;
        w.label("2019.1  ");
        Writer m = model(ws, false);
        // the model's tables after the label of the other writer
        Writer head;
        head.ws = ws;
        head.label("NX10.1  ");
        w.b.insert(w.b.end(), m.b.begin() + (long)head.b.size(), m.b.end());
        Words set1 = rec({6801, 68, 268, 7, 1, 2, 99, -1});
        Words group = rec({61601, 616, 616, 7, 2, 0, 0, -4, 1, 0, 9, -6, 2, -1, -5, 1, 5, -1,
                           -2, 3, -1, -1, 8, 0, -4, -7, -1, -1,
                           /* a range far wider than the model costs what the model holds */
                           9, 0, -4, 2, 0, 2000000000, -6, 3, -1, -1});
        w.table("EDT     ", {set1, group});
        LibPtr lib = open(writeFile(w.b, "edt"));
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        EXPECT_EQ(idsOf(lib.get(), 1, "SET1-7"), (std::vector<int>{1, 2}));
        EXPECT_EQ(idsOf(lib.get(), 1, "GROUP-7"), (std::vector<int>{1, 3, 5, 7, 9}));
        EXPECT_EQ(idsOf(lib.get(), 4, "GROUP-7"), (std::vector<int>{1}));
        EXPECT_EQ(idsOf(lib.get(), 1, "GROUP-8").size(), 12u);
        EXPECT_EQ(idsOf(lib.get(), 1, "GROUP-9"), (std::vector<int>{2, 5, 8, 11}));
        EXPECT_TRUE(hasDataset(lib.get(), "ID.[GROUP-7]:N"));
        EXPECT_TRUE(hasDataset(lib.get(), "ID.[GROUP-7]:E"));
        EXPECT_TRUE(hasDataset(lib.get(), "ID.[SET1-7]:N"));
    }
}

// A GROUP of all elements holds them in the model's order.
TEST(NASOP2Case, GroupOfAllElementsInTheModelsOrder)
{
    Writer w;
    w.ws = 4;
    w.label("2019.1  ");
    Writer m;
    m.ws = 4;
    m.label("NX10.1  ");
    const size_t head = m.b.size();
    Words grid = {4501, 45, 1};
    for (int id = 1; id <= 40; id++)
        grid.insert(grid.end(), {(uint64_t)id, 0, m.real(id), m.real(0), m.real(0), 0, 0, 0});
    m.table("GEOM1   ", {grid});
    Words rods = {3001, 30, 48};
    std::vector<int> want;
    for (int k = 1; k < 40; k++)
    {
        rods.insert(rods.end(), {(uint64_t)(100 + k), 1, (uint64_t)k, (uint64_t)(k + 1)});
        want.push_back(100 + k);
    }
    m.table("GEOM2   ", {rods});
    w.b.insert(w.b.end(), m.b.begin() + (long)head, m.b.end());
    w.table("EDT     ", {rec({61601, 616, 616, 7, 0, -5, -7, -1, -1})});
    LibPtr lib = open(writeFile(w.b, "edtall"));
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    EXPECT_EQ(idsOf(lib.get(), 4, "GROUP-7"), want);
}

TEST(NASOP2Case, GroupNameTooLongIsADamagedTable)
{
    Writer w;
    w.label("2019.1  ");
    Words group = rec({61601, 616, 616, 7, 64});
    for (int k = 0; k < 64; k++)
        group.push_back(0x20202020);
    group.insert(group.end(), {(uint64_t)-1});
    w.table("EDT     ", {group});
    kittest::ReportCapture cap;
    LibPtr lib = open(writeFile(w.b, "edtbad"));
    EXPECT_STREQ(lib->errtext, "Datablock EDT");
    EXPECT_EQ(vdm_NASLibError(lib.get()), 12);
}

// Subcases and the solution number of the case control table, as the
// decks give them (expected.json). Only the files with the table count.
TEST(NASOP2Case, RealFilesGiveTheirSubcases)
{
    struct Case
    {
        const char* path;
        int sol, subcases;
    };
    const Case cases[] = {
        {"unit_pload4_chexa/chexa.op2", 101, 24},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2", 109, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        LibPtr lib = open(dataDir() + c.path);
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        EXPECT_EQ(vdm_NASLibGetValue(lib.get(), 1), c.sol);
        for (int id = 1; id <= c.subcases; id++)
        {
            vis_SProp* sp = vdm_NASLibGetSProp(lib.get(), id);
            ASSERT_NE(sp, nullptr) << id;
            int v = 0;
            vis_SPropValueInteger(sp, 22, &v);
            EXPECT_EQ(v, id);
        }
        EXPECT_EQ(vdm_NASLibGetSProp(lib.get(), c.subcases + 1), nullptr);
    }
}

// A case control record of 300 words and its sets: 5 THRU 8 is 5, 6, 7, 8
// of the grids; element 1 in a set of its own; a set given again replaces
// the first. A fixed-part length far beyond the record reads no further
// than the record.
TEST(NASOP2Case, CaseControlSets)
{
    for (bool huge : {false, true})
    {
        SCOPED_TRACE(huge ? "length beyond the record" : "plain");
        Writer w = model(4, false);
        std::vector<int64_t> r(300, 0);
        r[0] = 3;                     // subcase
        r[165] = huge ? 1 << 30 : 300; // L
        r[243] = 101;                 // SOL
        r[299] = 0;                   // M
        std::vector<int64_t> sets = {20, 2, 5, -8, 21, 1, 1, 22, 1, 2, 22, 1, 3};
        r.insert(r.end(), sets.begin(), sets.end());
        w.blockHead("CASECC  ");
        w.logicalRaw(rec(r));
        w.blockEnd();
        LibPtr lib = open(writeFile(w.b, "casecc"));
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        ASSERT_NE(vdm_NASLibGetSProp(lib.get(), 3), nullptr);
        EXPECT_EQ(vdm_NASLibGetValue(lib.get(), 1), 101);
        auto members = [&](int entity, int sid) {
            std::vector<int> out;
            void* v = nullptr;
            vsy_HashTableLookup(vdm_NASLibGetSets(lib.get(), entity), sid, &v);
            if (!v)
                return out;
            int n = 0;
            vis_IdTranInq((vis_IdTran*)v, &n);
            for (int k = 1; k <= n; k++)
            {
                int id = 0;
                vis_IdTranGetId((vis_IdTran*)v, k, &id);
                out.push_back(id);
            }
            return out;
        };
        if (huge)
        {
            EXPECT_TRUE(members(1, 20).empty());
            continue;
        }
        EXPECT_EQ(members(1, 20), (std::vector<int>{5, 6, 7, 8}));
        EXPECT_EQ(members(4, 21), (std::vector<int>{1}));
        EXPECT_EQ(members(1, 21), (std::vector<int>{1}));
        EXPECT_EQ(members(1, 22), (std::vector<int>{3}));
        EXPECT_TRUE(members(4, 20).empty());
    }
}

// The modal file's EIGRL normalises to mass (its DYNAMICS table); the
// static file has no such table.
TEST(NASOP2Case, EigenvectorNormalisationOfTheDynamicsTable)
{
    LibPtr modal = open(dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
    ASSERT_EQ(vdm_NASLibError(modal.get()), 0) << modal->errtext;
    EXPECT_EQ(vdm_NASLibGetValue(modal.get(), 5), 7);
    EXPECT_EQ(vdm_NASLibGetValue(modal.get(), 4), 0);

    // a bearing and an EIGR record normalised to the largest component
    Writer w = model(4, true);
    Words cbear = rec({5601, 56, 569, 30, 7, 3, 4, 0, 0, 0, 0, 0, 0});
    Words eigr = rec({307, 3, 87, 1, 0, 0, 0, 0, 9});
    eigr[6] = 0x4d415820; // "MAX " in the file's order
    w.table("DYNAMICS", {cbear, eigr});
    LibPtr lib = open(writeFile(w.b, "dynamics"));
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    EXPECT_EQ(vdm_NASLibGetValue(lib.get(), 4), 8);
    vis_Connect* c = vdm_NASLibGetConnect(lib.get());
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    ASSERT_EQ(ne, 2);
    int two = 2, id = 0, pid = 0, k = 0, nodes[4];
    vis_ConnectElemAssoc(c, 10, 1, &two, &id);
    vis_ConnectElemNode(c, two, &k, nodes);
    EXPECT_EQ(id, 30);
    EXPECT_EQ(std::vector<int>(nodes, nodes + k), (std::vector<int>{3, 4}));
    vis_ConnectElemAssoc(c, 2, 1, &two, &pid);
    EXPECT_EQ(pid, 7);
}

// Boundary sets go to the case of their slot: bit 29 alone the attachment
// case (3), bit 30 alone the constraint-mode case (2), others case 0.
TEST(NASOP2Case, BoundarySetsBySlot)
{
    Writer w = model(4, true);
    Words one = rec({1910, 19, 193, 536870912, 2, 0, 7, 5, 3});
    Words range = rec({1810, 18, 194, 1073741824, 12, 1, 3, 4});
    w.table("GEOM4   ", {one, range});
    LibPtr lib = open(writeFile(w.b, "boundary"));
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    vis_RCase* attach = vdm_NASLibGetBoundaryCase(lib.get(), 3);
    vis_RCase* modes = vdm_NASLibGetBoundaryCase(lib.get(), 2);
    vis_RCase* other = vdm_NASLibGetBoundaryCase(lib.get(), 0);
    ASSERT_NE(attach, nullptr);
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(fixedOf(lib.get(), attach), fixed({2}, 123456));
    EXPECT_EQ(fixedOf(lib.get(), modes), fixed({3, 4}, 12));
    EXPECT_EQ(fixedOf(lib.get(), other), fixed({5}, 3));
    EXPECT_EQ(rcase(lib.get(), 3), nullptr);
}

// The constraint tables of producer family 7 name a system whose origin
// and third axis become the general property values 11 and 12; -1 names
// none, a system the file lacks gives the basic z axis, other producers'
// records of that type are passed over.
TEST(NASOP2Case, AxisOfTheConstraintTables)
{
    struct Case
    {
        const char* what;
        const char* label;
        std::vector<int64_t> entries;
        bool set;
        std::vector<double> origin, axis;
    } cases[] = {
        {"system 3", "NX10.1  ", {3}, true, {1, 2, 3}, {1, 0, 0}},
        {"system 3, then none", "NX10.1  ", {3, -1}, true, {1, 2, 3}, {1, 0, 0}},
        {"no such system", "NX10.1  ", {77}, true, {0, 0, 0}, {0, 0, 1}},
        {"only none", "NX10.1  ", {-1}, false, {}, {}},
        {"another producer", "XXXXXXXX", {3}, false, {}, {}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Writer w = model(4, false);
        w.b.clear();
        w.label(k.label);
        Words grid = {4501, 45, 1};
        for (int id = 1; id <= 2; id++)
            grid.insert(grid.end(), {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
        // CORD2R 3: origin (1, 2, 3), third axis towards (2, 2, 3), first
        // in the plane of (1, 3, 3)
        Words cord = {2101, 21, 8, 3, 1, 0, 0};
        for (double d : {1, 2, 3, 2, 2, 3, 1, 3, 3})
            cord.push_back(w.real(d));
        w.table("GEOM1   ", {grid, cord});
        w.table("GEOM2   ", {{3001, 30, 48, 1, 1, 1, 2}});
        Words axis = rec({64301, 643, 643});
        for (int64_t e : k.entries)
            axis.push_back((uint64_t)e);
        w.table("GEOM4   ", {axis});
        LibPtr lib = open(writeFile(w.b, "axis"));
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        vis_GProp* g = vdm_NASLibGetGProp(lib.get());
        ASSERT_NE(g, nullptr);
        int f11 = 0, f12 = 0;
        vis_GPropValueFlag(g, 11, &f11);
        vis_GPropValueFlag(g, 12, &f12);
        EXPECT_EQ(f11 != 0, k.set);
        EXPECT_EQ(f12 != 0, k.set);
        if (!k.set)
            continue;
        double o[3], a[3];
        vis_GPropValueDouble(g, 11, o);
        vis_GPropValueDouble(g, 12, a);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(o[c], k.origin[(size_t)c], 1e-6) << c;
            EXPECT_NEAR(a[c], k.axis[(size_t)c], 1e-6) << c;
        }
    }
}

// Bolts of the EDT table: the bolt id of each grid (element) they hold,
// by index, in the translations named "BOLT".
TEST(NASOP2Case, BoltsOfTheEDTTable)
{
    Writer w = model(4, false);
    Words bolt = rec({25101, 251, 251, 3, 2, 0, 0, 2, 3, 99, -1, 4, 3, 0, 0, 0, 1, -1});
    w.table("EDT     ", {bolt});
    LibPtr lib = open(writeFile(w.b, "bolts"));
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    void* v = nullptr;
    vsy_DictionaryLookup(vdm_NASLibGetIdLists(lib.get(), 1), "BOLT", &v);
    ASSERT_NE(v, nullptr);
    std::vector<int> byindex;
    for (int i = 1; i <= 4; i++)
    {
        int id = -1;
        vis_IdTranGetId((vis_IdTran*)v, i, &id);
        byindex.push_back(id);
    }
    // grids 1..12 are nodes 1..12
    EXPECT_EQ(byindex, (std::vector<int>{0, 3, 3, 0}));
    v = nullptr;
    vsy_DictionaryLookup(vdm_NASLibGetIdLists(lib.get(), 4), "BOLT", &v);
    ASSERT_NE(v, nullptr);
    int id = 0;
    vis_IdTranGetId((vis_IdTran*)v, 1, &id);
    EXPECT_EQ(id, 4);
    EXPECT_TRUE(hasDataset(lib.get(), "ID.[BOLT]:N"));
    EXPECT_TRUE(hasDataset(lib.get(), "ID.[BOLT]:E"));
}
} // namespace test_vdm_nasop2case
