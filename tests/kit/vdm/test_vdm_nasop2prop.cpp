// Element properties and materials of the OUTPUT2 property and material
// tables, and the properties of elements that carry their own values.
#include "nasop2_writer.h"
#include "vdm_nasfildata.h"
#include "vdm_naslib.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vsy_hashtable.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_nasop2prop
{
using nasop2writer::Writer;
using nasop2writer::writeFile;
typedef std::vector<uint64_t> Words;

std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

typedef std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> LibPtr;

LibPtr open(const std::string& path)
{
    LibPtr lib(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLibOpen(lib.get(), path.c_str());
    return lib;
}

// property id -> name
std::map<int, std::string> propsOf(vdm_NASLib* lib)
{
    std::map<int, std::string> out;
    vsy_HashTable* t = vdm_NASLibGetEProp(lib);
    if (!t)
        return out;
    int key = 0;
    void* v = nullptr;
    vsy_HashTableInitIter(t);
    for (vsy_HashTableNextIter(t, &key, &v); v; vsy_HashTableNextIter(t, &key, &v))
    {
        char name[256] = {0};
        vis_EPropGetName((vis_EProp*)v, name);
        out[key] = name;
    }
    return out;
}

vis_EProp* prop(vdm_NASLib* lib, int id)
{
    void* v = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetEProp(lib), id, &v);
    return (vis_EProp*)v;
}

vis_MProp* material(vdm_NASLib* lib, int id)
{
    void* v = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetMProp(lib), id, &v);
    return (vis_MProp*)v;
}

double mvalue(vis_MProp* m, int type)
{
    double d = -1.0;
    vis_MPropValueDouble(m, type, &d);
    return d;
}

int count(vsy_HashTable* t)
{
    int n = 0;
    vsy_HashTableCount(t, &n);
    return n;
}

// the property id association of the element with this user id
int elemProp(vdm_NASLib* lib, int eid)
{
    vis_Connect* c = vdm_NASLibGetConnect(lib);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= ne; i++)
    {
        int id = 0, pid = 0;
        vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        if (id == eid)
        {
            vis_ConnectElemAssoc(c, 2, 1, &i, &pid);
            return pid;
        }
    }
    return -1;
}

// Property and material ids as the deck of each file gives them (the
// independent reader's counts in expected.json), and MAT1's values. The
// modal file also holds the solver's own MAT2 stand-ins for its two
// laminates (ids 100000006 to 400000007), which the deck does not.
TEST(NASOP2Prop, RealFilesGiveTheirPropertiesAndMaterials)
{
    struct Case
    {
        const char* path;
        std::map<int, std::string> props;
        int materials;
        double e, nu, rho;
    };
    const std::vector<Case> cases = {
        {"unit_pload4_chexa/chexa.op2", {{1, "PSOLID PID_1"}}, 1, 3.0e7, 0.3, -1.0},
        {"unit_pload4_ctetra10/ctetra10.op2", {{1, "PSOLID PID_1"}}, 1, 3.0e7, 0.3, -1.0},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2",
         {{1, "PBAR PID_1"},
          {2, "PSOLID PID_2"},
          {3, "PROD PID_3"},
          {4, "PSHELL PID_4"},
          {5, "PBEAM PID_5"},
          {6, "PCOMP PID_6"},
          {7, "PCOMP PID_7"}},
         9,
         2.9e7,
         0.32,
         0.283},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        LibPtr lib = open(dataDir() + c.path);
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        EXPECT_EQ(propsOf(lib.get()), c.props);
        EXPECT_EQ(count(vdm_NASLibGetMProp(lib.get())), c.materials);
        vis_MProp* m = material(lib.get(), 1);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(mvalue(m, 1), c.e, 1e-6 * c.e);
        EXPECT_NEAR(mvalue(m, 2), c.nu, 1e-6);
        if (c.rho > 0)
        {
            EXPECT_NEAR(mvalue(m, 0), c.rho, 1e-6);
        }
    }
}

Writer start(int ws, bool big)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    Words grid = {4501, 45, 1};
    for (int id = 1; id <= 4; id++)
        grid.insert(grid.end(), {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    return w;
}

// A symmetric laminate of two given plies is four plies; Z0 of 0 puts the
// reference plane at the bottom (offset 0 from the middle); a second
// property table makes nothing; PSHELL Z1 only beyond the solver's tiny
// stand-in value; masses carry their own property.
TEST(NASOP2Prop, LaminatesShellsAndOwnValues)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little"));
            Writer w = start(ws, big);
            // PCOMP 10: -2 plies, Z0 0, NSM 0, four words unused; plies MID, T,
            // THETA, SOUT
            Words pcomp = {2706, 27, 287, 10, (uint64_t)-2, w.real(0), w.real(0), 0, 0, 0, 0,
                           5, w.real(0.1), w.real(0), 0, 6, w.real(0.1), w.real(45), 0};
            // PSHELL 11 with Z1 = 1e-7 (not given), PSHELL 12 with Z1 = 3e-7
            Words pshell = {2302, 23, 283};
            for (int k = 0; k < 2; k++)
                pshell.insert(pshell.end(), {(uint64_t)(11 + k), 5, w.real(0.5), 5, w.real(1),
                                             5, w.real(0.8333), w.real(0),
                                             w.real(k == 0 ? 1e-7 : 3e-7), w.real(0), 0});
            w.table("EPT     ", {pcomp, pshell});
            Words again = {2302, 23, 283, 30, 5, w.real(0.5), 5, w.real(1), 5, w.real(0.8333),
                           w.real(0), w.real(0), w.real(0), 0};
            w.table("EPTS    ", {again});
            // MAT1 5: E, G, NU, RHO ...; a second material table is dropped
            Words mat1 = {103, 1, 77, 5, w.real(7e10), w.real(0), w.real(0.33), w.real(2700),
                          w.real(0), w.real(0), w.real(0), w.real(0), w.real(0), w.real(0), 0};
            w.table("MPT     ", {mat1});
            Words mat1b = {103, 1, 77, 9, w.real(1), w.real(0), w.real(0), w.real(0), w.real(0),
                           w.real(0), w.real(0), w.real(0), w.real(0), w.real(0), 0};
            w.table("MPTS    ", {mat1b});
            // CQUAD4 on PCOMP 10; two CONM2 of the same mass share a
            // property, a third of another mass has its own
            Words quad = {2958, 51, 177, 1, 10, 1, 2, 3, 4, w.real(0), w.real(0), 0, 0,
                          w.real(0), w.real(0), w.real(0), w.real(0)};
            Words conm2 = {1501, 15, 64};
            for (int k = 0; k < 3; k++)
                conm2.insert(conm2.end(), {(uint64_t)(20 + k), (uint64_t)(1 + k), 0,
                                           w.real(k == 2 ? 5.0 : 2.0), w.real(0), w.real(0),
                                           w.real(0), w.real(1), w.real(0), w.real(1), w.real(0),
                                           w.real(0), w.real(1)});
            w.table("GEOM2   ", {quad, conm2});
            LibPtr lib = open(writeFile(w.b, "props"));
            ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;

            vis_EProp* lam = prop(lib.get(), 10);
            ASSERT_NE(lam, nullptr);
            int plies = 0;
            vis_EPropValueInteger(lam, 96, &plies);
            EXPECT_EQ(plies, 4);
            int mids[64] = {0};
            vis_EPropValueInteger(lam, 99, mids);
            EXPECT_EQ(std::vector<int>(mids, mids + 4), (std::vector<int>{5, 6, 6, 5}));
            // values may be vectors (a thickness per corner): room for them
            double theta[64] = {0}, total[8] = {0}, ecc[8] = {-1};
            vis_EPropValueDouble(lam, 98, theta);
            EXPECT_NEAR(theta[1], 45.0, 1e-6);
            EXPECT_NEAR(theta[2], 45.0, 1e-6);
            vis_EPropValueDouble(lam, 7, total);
            EXPECT_NEAR(total[0], 0.4, 1e-6);
            vis_EPropValueDouble(lam, 101, ecc);
            EXPECT_NEAR(ecc[0], 0.0, 1e-6);
            EXPECT_EQ(elemProp(lib.get(), 1), 10);

            int flag = -1;
            ASSERT_NE(prop(lib.get(), 11), nullptr);
            vis_EPropValueFlag(prop(lib.get(), 11), 12, &flag);
            EXPECT_EQ(flag, 0);
            ASSERT_NE(prop(lib.get(), 12), nullptr);
            vis_EPropValueFlag(prop(lib.get(), 12), 12, &flag);
            EXPECT_EQ(flag, 1);
            // numbers above 12 are the masses' own properties
            EXPECT_EQ(prop(lib.get(), 30), nullptr);

            EXPECT_EQ(count(vdm_NASLibGetMProp(lib.get())), 1);
            ASSERT_NE(material(lib.get(), 5), nullptr);
            EXPECT_NEAR(mvalue(material(lib.get(), 5), 2), 0.33, 1e-6);

            int p20 = elemProp(lib.get(), 20), p21 = elemProp(lib.get(), 21),
                p22 = elemProp(lib.get(), 22);
            EXPECT_GT(p20, 12);
            EXPECT_EQ(p20, p21);
            EXPECT_NE(p20, p22);
            double mass[8] = {0};
            ASSERT_NE(prop(lib.get(), p22), nullptr);
            vis_EPropValueDouble(prop(lib.get(), p22), 51, mass);
            EXPECT_NEAR(mass[0], 5.0, 1e-6);
        }
}

// PBUSH entries of 18, 23 and 24 words: the short one gives one GE and
// then SA, ST, EA, ET; the longer ones GE1..GE6 and then the same four
// (the 24th word, a mass, is passed over).
TEST(NASOP2Prop, BushPropertiesOfEveryLength)
{
    for (int len : {18, 23, 24})
    {
        SCOPED_TRACE(len);
        Writer w = start(4, false);
        Words pbush = {3701, 37, 37};
        for (int pid : {5, 6})
        {
            pbush.push_back((uint64_t)pid);
            for (int k = 1; k <= 6; k++)
                pbush.push_back(w.real(k * pid));
            for (int k = 1; k <= 6; k++)
                pbush.push_back(w.real(0));
            for (int k = 1; k <= (len == 18 ? 1 : 6); k++)
                pbush.push_back(w.real(0.01 * k));
            for (double x : {0.1, 0.2, 0.3, 0.4})
                pbush.push_back(w.real(x * pid));
            if (len == 24)
                pbush.push_back(w.real(1.5));
        }
        w.table("EPT     ", {pbush});
        LibPtr lib = open(writeFile(w.b, "pbush"));
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
        for (int pid : {5, 6})
        {
            SCOPED_TRACE(pid);
            vis_EProp* e = prop(lib.get(), pid);
            ASSERT_NE(e, nullptr);
            double k[3] = {0}, ge[6] = {0};
            vis_EPropValueDouble(e, 74, k);
            EXPECT_NEAR(k[0], 1.0 * pid, 1e-6);
            vis_EPropValueDouble(e, 138, ge);
            vis_EPropValueDouble(e, 139, ge + 3);
            for (int g = 0; g < 6; g++)
                EXPECT_NEAR(ge[g], len == 18 ? 0.01 : 0.01 * (g + 1), 1e-6) << "GE" << g + 1;
            const int types[4] = {78, 29, 79, 80}; // SA, ST, EA, ET
            for (int t = 0; t < 4; t++)
            {
                double v = -1.0;
                vis_EPropValueDouble(e, types[t], &v);
                EXPECT_NEAR(v, 0.1 * (t + 1) * pid, 1e-6) << "value " << types[t];
            }
        }
    }
}

// More plies than a laminate may hold: the laminate is refused, the
// table goes on.
TEST(NASOP2Prop, LaminateOverThePlyLimitIsRefused)
{
    Writer w = start(4, false);
    Words pcomp = {2706, 27, 287, 10, (uint64_t)-2049, w.real(0), w.real(0), 0, 0, 0, 0};
    for (int k = 0; k < 2049; k++)
        pcomp.insert(pcomp.end(), {5, w.real(0.1), w.real(0), 0});
    Words prod = {2902, 29, 29, 11, 5, w.real(1), w.real(0), w.real(0), w.real(0)};
    // PFAST 12: mass (word 12) 3.0, translational stiffness (19..21) 1, 2, 3
    Words pfast = {5101, 51, 510, 12};
    for (int k = 1; k < 25; k++)
        pfast.push_back(w.real(k == 12 ? 3.0 : k >= 19 && k <= 21 ? k - 18.0 : 0.0));
    w.table("EPT     ", {pcomp, prod, pfast});
    Words rod = {3001, 30, 48, 1, 11, 1, 2};
    w.table("GEOM2   ", {rod});
    LibPtr lib = open(writeFile(w.b, "plies"));
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    EXPECT_EQ(prop(lib.get(), 10), nullptr);
    EXPECT_NE(prop(lib.get(), 11), nullptr);
    ASSERT_NE(prop(lib.get(), 12), nullptr);
    char name[256] = {0};
    vis_EPropGetName(prop(lib.get(), 12), name);
    EXPECT_STREQ(name, "PFAST PID_12");
}

// Element lists of the property table give material systems: by id, by
// range, by stepped range (a step of 0 is refused) and to every element
// entered before the list.
TEST(NASOP2Prop, ElementListsGiveMaterialSystems)
{
    Writer w = start(4, false);
    Words rods = {3001, 30, 48};
    std::vector<int> ids = {1, 10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 30, 31};
    for (int id : ids)
        rods.insert(rods.end(), {(uint64_t)id, 5, 1, 2});
    w.table("GEOM2   ", {rods});
    const uint64_t end = (uint64_t)-1;
    Words lists = {9001, 90, 901,
                   // system 7, form 1: element 1
                   7, 1, 1, end,
                   // system 8, form 3: 10 THRU 12
                   8, 3, 10, 0, 0, 12, end,
                   // system 9, form 4: 20 THRU 26 BY 3
                   9, 4, 20, 0, 0, 26, 0, 0, 3, end,
                   // system 5, form 4 with step 0: refused
                   5, 4, 30, 0, 0, 31, 0, 0, 0, end};
    Words all = {9001, 90, 901, 6, 2, 0, end};
    w.table("EPT     ", {lists, all});
    LibPtr lib = open(writeFile(w.b, "elemlists"));
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    const void* v = nullptr;
    int n = 0;
    vdm_NASLibGetExtras(lib.get(), 2, &v, &n);
    const vdm_NASOrientRec* o = (const vdm_NASOrientRec*)v;
    vis_Connect* c = vdm_NASLibGetConnect(lib.get());
    std::map<int, std::vector<int>> got; // element id -> systems in order
    for (int k = 0; k < n; k++)
    {
        int id = 0, ix = o[k].elem;
        vis_ConnectElemAssoc(c, 10, 1, &ix, &id);
        got[id].push_back(o[k].mcid);
    }
    std::map<int, std::vector<int>> want;
    for (int id : ids)
        want[id] = {6};
    want[1] = {7, 6};
    for (int id : {10, 11, 12})
        want[id] = {8, 6};
    for (int id : {20, 23, 26})
        want[id] = {9, 6};
    EXPECT_EQ(got, want);
}

// A bar section with more values than a section may hold is refused; a
// plain one next to it is made.
TEST(NASOP2Prop, SectionOverTheValueLimitIsRefused)
{
    Writer w = start(4, false);
    auto chars = [](const char* four) {
        uint32_t u;
        std::memcpy(&u, four, 4);
        return (uint64_t)u;
    };
    const uint64_t end = (uint64_t)-1;
    Words pbarl = {5201, 52, 52};
    // PID 12, MID 5, group "GROUP   ", type "ROD     ", radius 0.5, NSM 0
    pbarl.insert(pbarl.end(), {12, 5, chars("GROU"), chars("P   "), chars("ROD "), chars("    "),
                               w.real(0.5), w.real(0), end});
    pbarl.insert(pbarl.end(), {13, 5, chars("GROU"), chars("P   "), chars("ROD "), chars("    ")});
    for (int k = 0; k < 2001; k++)
        pbarl.push_back(w.real(0.5));
    pbarl.push_back(end);
    w.table("EPT     ", {pbarl});
    Words bars = {2408, 24, 180};
    for (int id : {1, 2})
        bars.insert(bars.end(), {(uint64_t)id, (uint64_t)(11 + id), 1, 2, w.real(0), w.real(1),
                                 w.real(0), 1, 0, 0, 0, 0, 0, 0, 0, 0});
    w.table("GEOM2   ", {bars});
    LibPtr lib = open(writeFile(w.b, "sections"));
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    ASSERT_NE(prop(lib.get(), 12), nullptr);
    char name[256] = {0};
    vis_EPropGetName(prop(lib.get(), 12), name);
    EXPECT_STREQ(name, "PBAR PID_12");
    EXPECT_EQ(prop(lib.get(), 13), nullptr);
}
} // namespace test_vdm_nasop2prop
