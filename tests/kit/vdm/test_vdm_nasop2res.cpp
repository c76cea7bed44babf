// OUTPUT2 grid-point result blocks described as datasets: names, sizes and
// attributes from the IDENT records, on the real files and on files made
// here for the forms they do not show.
#include "../kit_test_util.h"
#include "nasop2_writer.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vdm_nasop2elem.h"
#include "vdm_nasop2grid.h"
#include "vis_sprop.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_nasop2res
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

struct Dataset
{
    int nrow = 0, ncol = 0;
    std::map<std::string, std::string> att; // values as text
    std::vector<float> f(const std::string& key) const
    {
        std::vector<float> out;
        auto it = att.find(key);
        if (it == att.end())
            return out;
        std::istringstream in(it->second);
        float v;
        while (in >> v)
            out.push_back(v);
        return out;
    }
};

// every dataset of the library by name
std::map<std::string, Dataset> datasets(vdm_NASLib* lib)
{
    std::map<std::string, Dataset> out;
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int n = 0;
    if (l)
        vdm_LibraryNumDataset(l, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int type = 0;
        Dataset d;
        vdm_LibraryInqDataset(l, i, name, &lrec, &d.nrow, &d.ncol, &type);
        int na = 0;
        vdm_LibraryNumAttribute(l, i, &na);
        for (int k = 0; k < na; k++)
        {
            char an[256];
            int len = 0, ty = 0;
            vdm_LibraryInqAttribute(l, i, k, an, &len, &ty);
            std::vector<char> buf((size_t)std::max(len, 1) * 8 + 8, 0);
            vdm_LibraryAttValue(l, i, k, buf.data());
            std::ostringstream s;
            if (ty == 3)
                s << buf.data();
            else
                for (int j = 0; j < len; j++)
                {
                    if (j)
                        s << ' ';
                    if (ty == 1)
                        s << ((const int*)buf.data())[j];
                    else
                        s << ((const float*)buf.data())[j];
                }
            d.att[an] = s.str();
        }
        out[name] = d;
    }
    return out;
}

// GEOM1: grids 1..n at x = k, grid k with displacement system cd(k)
template <class CD> void lineGrids(Writer& w, int ngrid, CD cd)
{
    Words grid = {4501, 45, 1};
    for (int k = 1; k <= ngrid; k++)
        grid.insert(grid.end(), {(uint64_t)k, 0, w.real(k), w.real(0), w.real(0), cd(k), 0, 0});
    w.table("GEOM1   ", {grid});
}

// GEOM2: rods 101.. between grids k and k + 1 of 1..n
void lineRods(Writer& w, int ngrid)
{
    Words rods = {3001, 30, 48};
    for (int k = 1; k < ngrid; k++)
        rods.insert(rods.end(), {(uint64_t)(100 + k), 30, (uint64_t)k, (uint64_t)(k + 1)});
    w.table("GEOM2   ", {rods});
}

// grids 1..n on a line, rods between them
Writer model(int ws, const char* label, int ngrid)
{
    Writer w;
    w.ws = ws;
    w.big = false;
    w.label(label);
    lineGrids(w, ngrid, [](int) { return (uint64_t)0; });
    lineRods(w, ngrid);
    return w;
}

// an NX file of grids 1 and 2 and rod 101 between them, grid 2 with
// displacement system cd
Writer rodInSystem(int cd)
{
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    lineGrids(w, 2, [&](int k) { return (uint64_t)(k == 2 ? cd : 0); });
    lineRods(w, 2);
    return w;
}

struct Ident
{
    int approach = 1, table = 1, sort = 0, subcase = 1, format = 1;
    int word5 = 0, word8 = 0, word11 = 0, word13 = 0, word20 = 0, word27 = 0;
    double real6 = 0.0, real7 = 0.0;
    uint64_t word25 = 0;
    double real24 = 0.0;
};

Words ident(const Writer& w, const Ident& i)
{
    Words r(146, 0);
    r[0] = (uint64_t)(i.approach * 10 + 1);
    r[1] = (uint64_t)(i.sort * 1000 + i.table);
    r[3] = (uint64_t)i.subcase;
    r[4] = (uint64_t)i.word5;
    if (i.approach == 6 || i.approach == 5)
        r[4] = w.real(i.real6);
    r[5] = w.real(i.real6);
    r[6] = w.real(i.real7);
    r[7] = (uint64_t)i.word8;
    r[8] = (uint64_t)i.format;
    r[9] = 8;
    r[10] = (uint64_t)i.word11;
    r[12] = (uint64_t)i.word13;
    r[19] = (uint64_t)i.word20;
    r[23] = w.real(i.real24);
    r[24] = i.word25;
    r[26] = (uint64_t)i.word27;
    for (int k = 50; k < 146; k++)
        r[(size_t)k] = w.chars("    ");
    return r;
}

Words entries(const Writer& w, int ngrid)
{
    Words r;
    for (int k = 1; k <= ngrid; k++)
    {
        r.insert(r.end(), {(uint64_t)(10 * k + 1), 1});
        for (int c = 0; c < 6; c++)
            r.push_back(w.real(0.5 * c));
    }
    return r;
}

// a block of subtables, each an IDENT record and its data
void block(Writer& w, const char* name, const std::vector<Ident>& subs, int ngrid)
{
    std::vector<Words> recs;
    for (const Ident& i : subs)
    {
        recs.push_back(ident(w, i));
        recs.push_back(entries(w, ngrid));
    }
    w.table(name, recs);
}

uint64_t chars4(const char* s)
{
    uint32_t u;
    std::memcpy(&u, s, 4);
    return u;
}

// Names and attributes of grid-point tables, one file per case.
TEST(NASOP2Res, GridTableNamesAndAttributes)
{
    const double twopi = 6.283185307179586;
    struct Case
    {
        const char* what;
        const char* label;
        const char* table;
        std::vector<Ident> subs;
        int convention;
        // name -> attribute -> expected text ("-" absent)
        std::map<std::string, std::map<std::string, std::string>> want;
        std::vector<std::string> absent;
    };
    Ident st;
    st.subcase = 5;
    st.word8 = 12;
    Ident st0 = st;
    st0.subcase = 6;
    st0.word8 = 0;
    Ident m3;
    m3.approach = 2;
    m3.word5 = 3;
    m3.real6 = 400.0;
    Ident mneg = m3;
    mneg.word5 = 4;
    mneg.real6 = -400.0;
    Ident ri;
    ri.approach = 5;
    ri.sort = 1;
    ri.format = 2;
    ri.subcase = 2;
    ri.real6 = 10.0;
    Ident mp = ri;
    mp.format = 3;
    Ident rms;
    rms.table = 1;
    rms.word20 = 7;
    rms.word27 = 3;
    Ident mx1;
    Ident mx2;
    mx2.subcase = 2;
    Ident spc;
    spc.table = 3;
    spc.word11 = 1;
    Ident unknown;
    unknown.table = 6;
    Ident sync;
    sync.word25 = chars4("SYNC");
    Ident rot;
    rot.word25 = chars4("ROT1");
    rot.real24 = 300.0;
    rot.subcase = 2;
    const Case cases[] = {
        {"static with and without load set", "NX10.1  ", "OUGV1   ", {st, st0}, 0,
         {{"D.N:5:1", {{"LoadCase", "12"}, {"DataType", "SixDof"}, {"Category", "-"},
                       {"DataSource", "OUGV1   "}}},
          {"D.N:6:1", {{"LoadCase", "-"}}}},
         {}},
        {"modes", "NX10.1  ", "OUGV1   ", {m3, mneg}, 0,
         {{"D.N:1:3", {{"Category", "Vibration"}, {"Eigenvalue", "400"}}},
          {"D.N:1:4", {{"Eigenvalue", "-400"}}}},
         {}},
        {"real and imaginary", "NX10.1  ", "OUGV1   ", {ri}, 0,
         {{"D.N:2:1", {{"Complex", "Real"}, {"Link.Complex", "D.I.N:2:1"}}},
          {"D.I.N:2:1", {{"Complex", "Imaginary"}, {"Frequency", "10"}}}},
         {}},
        {"magnitude and phase", "NX10.1  ", "OUGV1   ", {mp}, 0,
         {{"D.N:2:1", {{"Complex", "Magnitude"}}}, {"D.I.N:2:1", {{"Complex", "Phase"}}}},
         {}},
        {"one complex dataset", "NX10.1  ", "OUGV1   ", {ri}, 0x100000,
         {{"D.N:2:1", {{"Complex", "RealImaginary"}, {"Link.Complex", "-"}}}},
         {"D.I.N:2:1"}},
        {"random component", "NX10.1  ", "RMSOUGS ", {rms}, 0,
         {{"D.[TZ,RMS].N:1", {{"DCOMLABEL", "7"}, {"Component", "3"}, {"LoadCase", "-"}}}},
         {}},
        {"maximum and rms", "NX10.1  ", "OUGV1MX ", {mx1, mx2}, 0,
         {{"D.[MAXIMUM].N:1:1", {}}, {"D.[RMS].N:2:1", {}}},
         {}},
        {"multipoint forces", "NX10.1  ", "OQMG1   ", {spc}, 0,
         {{"R.[MPC].N:1:1", {{"Contents", "-"}}}},
         {}},
        {"unknown table code, then a known one", "NX10.1  ", "OUGV1   ", {unknown, st}, 0,
         {{"D.N:5:1", {}}},
         {"D.N:1:1"}},
        {"rotor labels", "NX10.1  ", "OUGV1   ", {sync, rot}, 0,
         {{"D.[Synchronous].N:1:1", {}}, {"D.[RotorSpeed=3.000000e+02,ROT1].N:2:1", {}}},
         {}},
        {"rotor label ignored outside the family", "MSC     ", "OUGV1   ", {sync}, 0,
         {{"D.N:1:1", {}}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = model(4, c.label, 3);
        block(w, c.table, c.subs, 3);
        Lib lib;
        lib.get()->convention = c.convention;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_case").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const auto& want : c.want)
        {
            SCOPED_TRACE(want.first);
            auto it = ds.find(want.first);
            ASSERT_NE(it, ds.end());
            EXPECT_EQ(it->second.ncol, 3); // every grid of the model
            for (const auto& a : want.second)
            {
                if (a.first == "Contents")
                    continue;
                auto at = it->second.att.find(a.first);
                if (a.second == "-")
                    EXPECT_EQ(at, it->second.att.end()) << a.first;
                else
                {
                    ASSERT_NE(at, it->second.att.end()) << a.first;
                    EXPECT_EQ(at->second, a.second) << a.first;
                }
            }
        }
        for (const std::string& name : c.absent)
            EXPECT_EQ(ds.count(name), 0u) << name;
        if (std::string(c.what) == "modes")
        {
            EXPECT_NEAR(ds["D.N:1:3"].f("Frequency")[0], std::sqrt(400.0) / twopi, 1e-5);
            EXPECT_NEAR(ds["D.N:1:4"].f("Frequency")[0], -std::sqrt(400.0) / twopi, 1e-5);
        }
    }
}

// Frequency steps count the tables of a kind within a subcase; transient
// steps number distinct times; a repeated name gets the unique suffix.
TEST(NASOP2Res, StepsOfFrequencyAndTransientTables)
{
    Writer w = model(8, "NX10.1  ", 2);
    std::vector<Ident> freq;
    for (int sc : {2, 2, 2, 3})
    {
        Ident i;
        i.approach = 5;
        i.sort = 1;
        i.format = 2;
        i.subcase = sc;
        i.real6 = 5.0 * (double)freq.size();
        freq.push_back(i);
    }
    block(w, "OUGV1   ", freq, 2);
    std::vector<Ident> tr;
    for (double t : {0.0, 0.5, 1.0})
    {
        Ident i;
        i.approach = 6;
        i.subcase = 7;
        i.real6 = t;
        tr.push_back(i);
    }
    block(w, "OUGV1   ", tr, 2);
    Ident vel;
    vel.approach = 6;
    vel.subcase = 7;
    vel.table = 10;
    vel.real6 = 0.5;
    Ident vel2 = vel;
    vel2.real6 = 2.0;
    block(w, "OVG1    ", {vel, vel2}, 2);
    block(w, "OUGV1   ", {Ident()}, 2);
    block(w, "OUGV1   ", {Ident()}, 2);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_steps").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    for (const char* n : {"D.N:2:1", "D.N:2:2", "D.N:2:3", "D.N:3:1", "D.I.N:2:3"})
        EXPECT_EQ(ds.count(n), 1u) << n;
    EXPECT_EQ(ds["D.N:2:3"].f("Frequency"), std::vector<float>{10.0f});
    EXPECT_EQ(ds["D.N:7:1"].f("Time"), std::vector<float>{0.0f});
    EXPECT_EQ(ds["D.N:7:3"].f("Time"), std::vector<float>{1.0f});
    // the velocity at 0.5 shares the displacement's step; 2.0 is new
    EXPECT_EQ(ds["V.N:7:2"].f("Time"), std::vector<float>{0.5f});
    EXPECT_EQ(ds["V.N:7:4"].f("Time"), std::vector<float>{2.0f});
    EXPECT_EQ(ds.count("D.N:1:1"), 1u);
    int suffixed = 0;
    for (const auto& d : ds)
        if (d.first.rfind("D.N:1:1:", 0) == 0)
            suffixed++;
    EXPECT_EQ(suffixed, 1); // the second keeps its own name, never overwrites
}

// A block cut inside an IDENT record, as a run killed while it wrote leaves
// it: the file opens with the datasets of the whole block before it, the
// block cut is left out, and the cut is told once.
TEST(NASOP2Res, CutIdentLeavesTheBlockCutOut)
{
    Writer w = model(4, "NX10.1  ", 2);
    block(w, "OUGV1   ", {Ident()}, 2);
    size_t whole = w.b.size();
    Ident second;
    second.subcase = 2;
    block(w, "OUGV1   ", {second}, 2);
    // cut inside the second block's IDENT record
    std::vector<unsigned char> cut(w.b.begin(), w.b.begin() + (long)(whole + 200));
    Lib lib;
    kittest::ReportCapture cap;
    const std::string path = writeFile(cut, "res_cut");
    vdm_NASLibOpen(lib.get(), path.c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    // the displacements of subcase 1 (the whole block) and none of subcase 2
    size_t ofFirst = 0, ofSecond = 0;
    for (const auto& d : datasets(lib.get()))
    {
        ofFirst += d.first.rfind("D.N:1:", 0) == 0;
        ofSecond += d.first.rfind("D.N:2:", 0) == 0;
    }
    EXPECT_GT(ofFirst, 0u);
    EXPECT_EQ(ofSecond, 0u);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Data block 4 (OUGV1) is incomplete, filename= " + path +
                                         "; 3 whole data blocks opened");
}

// The real files list their displacement and reaction tables: subcases,
// modes with their eigenvalues, time steps, one column per grid.
TEST(NASOP2Res, RealFilesListTheirGridTables)
{
    struct Case
    {
        const char* file;
        int ngrid;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"unit_pload4_chexa/chexa.op2", 8, {"D.N:1:1", "D.N:2:1", "R.N:1:1"}},
        {"d173_64bit/d173.op2", 172, {"D.N:1:1", "D.N:2:1"}},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2", 25,
         {"D.N:1:1", "D.N:1:2", "D.N:1:3", "R.N:1:3"}},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2", 25,
         {"D.N:1:1", "D.N:1:21", "R.N:1:21"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Lib lib;
        vdm_NASLibOpen(lib.get(), (dataDir() + c.file).c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const std::string& n : c.names)
        {
            SCOPED_TRACE(n);
            auto it = ds.find(n);
            ASSERT_NE(it, ds.end());
            EXPECT_EQ(it->second.ncol, c.ngrid);
            EXPECT_EQ(it->second.nrow, 6);
            EXPECT_EQ(it->second.att["DataType"], "SixDof");
        }
    }
    // static subcases 1..N of the hexahedron, as many as the independent
    // reader lists
    Lib hexa;
    vdm_NASLibOpen(hexa.get(), (dataDir() + "unit_pload4_chexa/chexa.op2").c_str());
    std::map<std::string, Dataset> ds = datasets(hexa.get());
    std::ifstream in(dataDir() + "unit_pload4_chexa/expected.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int oug = 0;
    for (size_t at = json.find("\"table_name\": \"OUGV1\""); at != std::string::npos;
         at = json.find("\"table_name\": \"OUGV1\"", at + 1))
        oug++;
    ASSERT_GT(oug, 1);
    for (int sc = 1; sc <= oug; sc++)
    {
        std::string n = "D.N:" + std::to_string(sc) + ":1";
        ASSERT_EQ(ds.count(n), 1u) << n;
        EXPECT_EQ(ds[n].att["LoadCase"], std::to_string(sc));
    }
    EXPECT_EQ(ds.count("D.N:" + std::to_string(oug + 1) + ":1"), 0u);
    // the modes: eigenvalues and their frequencies, as the independent
    // reader's step values (modes 1..3) say
    Lib modes;
    vdm_NASLibOpen(
        modes.get(),
        (dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2").c_str());
    ds = datasets(modes.get());
    EXPECT_EQ(ds["D.N:1:1"].att["Category"], "Vibration");
    EXPECT_NEAR(ds["D.N:1:1"].f("Frequency")[0], 71.2683f, 1e-3);
    // the transient: 21 steps from 0.0 to 0.2
    Lib tran;
    vdm_NASLibOpen(tran.get(),
                   (dataDir() +
                    "sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2")
                       .c_str());
    ds = datasets(tran.get());
    EXPECT_EQ(ds["D.N:1:1"].f("Time"), std::vector<float>{0.0f});
    EXPECT_NEAR(ds["D.N:1:21"].f("Time")[0], 0.2f, 1e-6);
    EXPECT_EQ(ds.count("D.N:1:22"), 0u);
}

struct EIdent
{
    int approach = 1, table = 5, sort = 0, subcase = 1, format = 1, type = 33;
    int word5 = 0, word8 = 0, word10 = 10, word11 = 0, word21 = 0, word28 = 0;
    int word12 = 0, word18 = 0, word23 = 0, word26 = 0, word27 = 0;
    double real5 = 0.0, real20 = 0.0;
};

Words eident(const Writer& w, const EIdent& i)
{
    Words r(146, 0);
    r[0] = (uint64_t)(i.approach * 10 + 1);
    r[1] = (uint64_t)(i.sort * 1000 + i.table);
    r[2] = (uint64_t)i.type;
    r[3] = (uint64_t)i.subcase;
    r[4] = i.approach == 6 ? w.real(i.real5) : (uint64_t)i.word5;
    r[7] = (uint64_t)i.word8;
    r[8] = (uint64_t)i.format;
    r[9] = (uint64_t)i.word10;
    r[10] = (uint64_t)i.word11;
    r[19] = w.real(i.real20);
    r[20] = (uint64_t)i.word21;
    r[27] = (uint64_t)i.word28;
    r[11] = (uint64_t)i.word12;
    r[17] = (uint64_t)i.word18;
    r[22] = (uint64_t)i.word23;
    r[25] = (uint64_t)i.word26;
    r[26] = (uint64_t)i.word27;
    for (int k = 50; k < 146; k++)
        r[(size_t)k] = w.chars("    ");
    return r;
}

// an element table: each IDENT record with one entry per element
void eblock(Writer& w, const char* name, const std::vector<EIdent>& subs, int nelem)
{
    std::vector<Words> recs;
    for (const EIdent& i : subs)
    {
        recs.push_back(eident(w, i));
        Words data;
        for (int e = 1; e <= nelem; e++)
        {
            data.push_back((uint64_t)(10 * (100 + e) + 1));
            for (int k = 1; k < i.word10; k++)
                data.push_back(w.real(0.25 * k));
        }
        recs.push_back(data);
    }
    w.table(name, recs);
}

// the table descriptor of a dataset: its IDENT positions
int positions(vdm_NASLib* lib, const std::string& name)
{
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int idst = -1, n = 0;
    vdm_LibrarySearchDataset(l, name.c_str(), 1, &idst, &n);
    if (n != 1)
        return -1;
    void* obj = nullptr;
    vdm_LibraryGetObject(l, idst, &obj);
    return obj ? 1 + (int)((vdm_NASOP2Desc*)obj)->more.size() : 0;
}

// Element tables: names, locations, partners and merged IDENT records.
TEST(NASOP2Res, ElementTableDatasets)
{
    EIdent quad;
    EIdent tria = quad;
    tria.type = 67;
    EIdent solid = quad;
    solid.type = 300;
    EIdent cplx = quad;
    cplx.approach = 5;
    cplx.sort = 1;
    cplx.format = 2;
    EIdent magph = cplx;
    magph.format = 3;
    EIdent skipped = quad;
    skipped.type = 145;
    EIdent unknown = quad;
    unknown.table = 99;
    EIdent bolt5 = quad;
    bolt5.table = 1;
    bolt5.word10 = 5;
    EIdent bolt7 = bolt5;
    bolt7.word10 = 7;
    bolt7.subcase = 2;
    EIdent curv = quad;
    curv.word11 = 2; // strains, fibre curvatures
    EIdent solidstrain = curv;
    solidstrain.type = 300;
    EIdent plastic = quad;
    plastic.word11 = 14;
    plastic.word18 = 3;
    EIdent strain = quad;
    strain.word11 = 14;
    EIdent errnorm = quad;
    errnorm.word11 = 1;
    errnorm.word12 = 1;
    EIdent rotor = quad;
    rotor.word21 = (int)chars4("ROT1");
    rotor.real20 = 300.0;
    rotor.word28 = 4;
    struct Case
    {
        const char* what;
        const char* label;
        const char* table;
        std::vector<EIdent> subs;
        std::map<std::string, std::map<std::string, std::string>> want;
        std::vector<std::string> absent;
        std::map<std::string, int> npos;
    };
    const Case cases[] = {
        {"two element types of one state merge", "NX10.1  ", "OES1X   ", {quad, skipped, tria},
         {{"S.E:1:1", {{"DataType", "Tensor"}, {"DataSource", "OES1X   "}}}},
         {"S.E:1:1:3", "S.EL:1:1"},
         {{"S.E:1:1", 2}}},
        {"only element-node types", "NX10.1  ", "OES1X   ", {solid},
         {{"S.EL:1:1", {{"Structure", "ElementNode"}}}},
         {"S.E:1:1"},
         {}},
        {"real and imaginary", "NX10.1  ", "OES1X   ", {cplx},
         {{"S.E:1:1", {{"Complex", "Real"}, {"Link.Complex", "S.I.E:1:1"}}},
          {"S.I.E:1:1", {{"Complex", "Imaginary"}}}},
         {},
         {}},
        {"magnitude and phase", "NX10.1  ", "OES1X   ", {magph},
         {{"S.E:1:1", {{"Complex", "Magnitude"}}}, {"S.I.E:1:1", {{"Complex", "Phase"}}}},
         {},
         {}},
        {"von Mises of a complex run has no partner", "NX10.1  ", "OESVM1  ", {cplx},
         {{"S.[VONMISES].E:1:1", {{"Complex", "-"}}}, {"S.I.E:1:1", {}}},
         {"S.[VONMISES].I.E:1:1"},
         {}},
        {"maximum table", "NX10.1  ", "OES1MX  ", {quad},
         {{"S.[MAXIMUM].E:1:1", {}},
          {"S.[VONMISES,MAXIMUM].E:1:1", {}},
          {"S.[PRINCIPAL,MAXIMUM].E:1:1", {}}},
         {},
         {}},
        {"unknown table number", "NX10.1  ", "OES1X   ", {unknown, quad}, {}, {"S.E:1:1"}, {}},
        {"bolt results of 4", "NX10.1  ", "OBOLT1  ", {bolt5}, {{"SCALARS.[BOLT].E:1:1", {}}},
         {},
         {}},
        {"bolt results of 6", "NX10.1  ", "OBOLT1  ", {bolt7}, {{"SCALARS.[BOLT].E:2:1", {}}},
         {},
         {}},
        // the rotor text and the bolt sequence are separate items
        {"qualifier texts joined with commas", "NX2019.2", "OES1X   ", {rotor},
         {{"S.[RotorSpeed=3.000000e+02,ROT1,BoltSequence=4].E:1:1", {}}},
         {},
         {}},
        {"shell strains with curvatures", "NX10.1  ", "OSTR1X  ", {curv},
         {{"SEK.E:1:1", {}}},
         {"E.E:1:1"},
         {}},
        {"solid strains", "NX10.1  ", "OSTR1X  ", {solidstrain}, {{"E.EL:1:1", {}}}, {"SEK.E:1:1"},
         {}},
        {"plastic strains of a newer file", "NX10.1  ", "OSTR1X  ", {plastic},
         {{"E.[PLAST].E:1:1", {}}},
         {"E.E:1:1"},
         {}},
        {"strain von Mises", "NX10.1  ", "OSTRVM1 ", {strain},
         {{"E.E:1:1", {}}, {"E.[VONMISES].E:1:1", {}}},
         {},
         {}},
        {"ply von Mises", "MSC     ", "OESVM1C ", {quad},
         {{"S.[PLY].E:1:1", {}}, {"S.[PLY,VONMISES].E:1:1", {}}},
         {},
         {}},
        {"error estimates of energy", "NX10.1  ", "OERRES  ", {quad},
         {{"SE.[ERROR].E:1:1", {}}, {"SE.E:1:1", {}}},
         {"S.[NORM].E:1:1"},
         {}},
        {"error estimates of stress, maxima", "NX10.1  ", "OERRES  ", {errnorm},
         {{"S.[NORM,ERROR,MAXIMUM].E:1:1", {}}, {"S.[NORM,MAXIMUM].E:1:1", {}}},
         {"SE.E:1:1"},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = model(4, c.label, 3);
        eblock(w, c.table, c.subs, 2);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_elem").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const auto& want : c.want)
        {
            SCOPED_TRACE(want.first);
            auto it = ds.find(want.first);
            ASSERT_NE(it, ds.end());
            EXPECT_EQ(it->second.ncol, 2); // every element of the model
            for (const auto& a : want.second)
            {
                auto at = it->second.att.find(a.first);
                if (a.second == "-")
                    EXPECT_EQ(at, it->second.att.end()) << a.first;
                else
                {
                    ASSERT_NE(at, it->second.att.end()) << a.first;
                    EXPECT_EQ(at->second, a.second) << a.first;
                }
            }
        }
        for (const std::string& n : c.absent)
            EXPECT_EQ(ds.count(n), 0u) << n;
        for (const auto& np : c.npos)
            EXPECT_EQ(positions(lib.get(), np.first), np.second) << np.first;
        if (std::string(c.table) == "OBOLT1  ")
        {
            EXPECT_EQ(ds[c.want.begin()->first].nrow, c.subs[0].word10 - 1);
        }
    }
}

// Transient strain states by distinct time; a second table at an earlier
// time takes the earlier index. Every state of one element type stands
// alone.
TEST(NASOP2Res, TransientElementStates)
{
    Writer w = model(4, "NX10.1  ", 3);
    std::vector<EIdent> states;
    for (double t : {0.0, 0.1, 0.2})
    {
        EIdent i;
        i.approach = 6;
        i.real5 = t;
        i.word11 = 14; // strains at the element's fibres
        states.push_back(i);
    }
    eblock(w, "OSTR1X  ", states, 2);
    EIdent again;
    again.approach = 6;
    again.real5 = 0.1;
    eblock(w, "OES1X   ", {again}, 2);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_etran").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    for (int k = 1; k <= 3; k++)
    {
        std::string n = "E.E:1:" + std::to_string(k);
        ASSERT_EQ(ds.count(n), 1u) << n;
        EXPECT_NEAR(ds[n].f("Time")[0], 0.1 * (k - 1), 1e-6);
        EXPECT_EQ(positions(lib.get(), n), 1);
    }
    EXPECT_EQ(ds["S.E:1:2"].f("Time"), std::vector<float>{0.1f});
    EXPECT_EQ(ds.count("S.E:1:1"), 0u);
}

// The real files list their element tables with the subcases, modes and
// steps the independent reader found.
TEST(NASOP2Res, RealFilesListTheirElementTables)
{
    struct Case
    {
        const char* file;
        int nelem;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"unit_pload4_ctetra10/ctetra10.op2", 1, {"S.E:1:1"}},
        {"d173_64bit/d173.op2", 627, {"S.E:1:1", "S.E:2:1", "SFM.E:1:1", "SFM.E:2:1"}},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2", 21,
         {"S.E:1:1", "S.E:1:3", "E.E:1:3", "SFM.E:1:3", "SE.E:1:3"}},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2", 21,
         {"S.E:1:1", "S.E:1:21", "E.E:1:21", "SFM.E:1:21"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Lib lib;
        vdm_NASLibOpen(lib.get(), (dataDir() + c.file).c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const std::string& n : c.names)
        {
            SCOPED_TRACE(n);
            auto it = ds.find(n);
            ASSERT_NE(it, ds.end());
            EXPECT_EQ(it->second.ncol, c.nelem);
        }
    }
}

// an eigenvalue summary: a header record, then rows of 7 words
void lama(Writer& w, const char* name, int subcase, int nmode)
{
    Words head(146, 0);
    head[3] = (uint64_t)subcase;
    head[9] = 7;
    Words rows;
    for (int k = 1; k <= nmode; k++)
        rows.insert(rows.end(), {(uint64_t)k, (uint64_t)k, w.real(100.0 * k), w.real(10.0 * k),
                                 w.real(1.5 * k), w.real(1.0), w.real(100.0 * k)});
    w.table(name, {head, rows});
}

// Eigenvalue summaries and modal matrices.
TEST(NASOP2Res, EigenvaluesAndModalMatrices)
{
    struct Case
    {
        const char* what;
        const char* label;
        std::vector<std::pair<const char*, int>> blocks; // name, subcase
        std::vector<std::string> names;
        std::vector<std::string> absent;
        int count; // datasets of the modes in all
    };
    const Case cases[] = {
        {"two summaries without subcases", "MSC     ", {{"LAMA    ", 0}, {"LAMA    ", 0}},
         {"FREQ.MOD", "MASS.MOD", "STIFF.MOD", "ORDER.MOD"},
         {"FREQ.MOD:7"},
         4},
        {"subcases of a newer file", "NX2019.2", {{"LAMA    ", 1}, {"LAMA    ", 2}},
         {"FREQ.MOD:1", "FREQ.MOD:2", "ORDER.MOD:2"},
         {},
         8},
        {"complex summary", "MSC     ", {{"CLAMA   ", 0}},
         {"FREQ.MOD", "DAMP.MOD"},
         {"MASS.MOD", "STIFF.MOD", "ORDER.MOD"},
         2},
        {"structural modes", "NX2019.2", {{"LAMAS   ", 3}},
         {"FREQ.[STRUCT].MOD:3"},
         {},
         4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = model(4, c.label, 2);
        for (const auto& b : c.blocks)
            lama(w, b.first, b.second, 4);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_lama").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        int count = 0;
        for (const auto& d : ds)
            if (d.first.find(".MOD") != std::string::npos)
                count++;
        EXPECT_EQ(count, c.count);
        for (const std::string& n : c.names)
        {
            SCOPED_TRACE(n);
            auto it = ds.find(n);
            ASSERT_NE(it, ds.end());
            EXPECT_EQ(it->second.ncol, 4); // one value per mode
            EXPECT_EQ(it->second.att["DataSource"].substr(0, 4), c.blocks[0].first[0] == 'C'
                                                                     ? "CLAM"
                                                                     : "LAMA");
        }
        for (const std::string& n : c.absent)
            EXPECT_EQ(ds.count(n), 0u) << n;
    }
    // a summary in a file without elements declares nothing
    Writer bare;
    bare.ws = 4;
    bare.label("MSC     ");
    Words grid = {4501, 45, 1, 1, 0, bare.real(0), bare.real(0), bare.real(0), 0, 0, 0};
    bare.table("GEOM1   ", {grid});
    lama(bare, "LAMA    ", 0, 3);
    Lib nolib;
    vdm_NASLibOpen(nolib.get(), writeFile(bare.b, "res_lama_bare").c_str());
    ASSERT_EQ(vdm_NASLibError(nolib.get()), 0) << nolib.get()->errtext;
    EXPECT_EQ(datasets(nolib.get()).count("FREQ.MOD"), 0u);

    // modal matrices from their trailers: columns, precision and form
    Writer w = model(4, "MSC     ", 2);
    w.table("KHH     ", {{1, 2, 3}}, {101, 40, 40, 6, 2, 0, 0});
    w.table("MHH     ", {{1, 2, 3}}, {101, 12, 12, 1, 1, 0, 0});
    w.table("BHH     ", {{1, 2, 3}}, {101, 12, 12, 9, 1, 0, 0}); // no known form
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_modal").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    ASSERT_EQ(ds.count("K_MAT.[MODAL].D"), 1u);
    EXPECT_EQ(ds["K_MAT.[MODAL].D"].ncol, 40);
    EXPECT_EQ(ds["K_MAT.[MODAL].D"].att["DataType"], "SymmetricMatrix");
    EXPECT_EQ(ds["K_MAT.[MODAL].D"].att["DataSource"], "KHH     ");
    ASSERT_EQ(ds.count("M_MAT.[MODAL].D"), 1u);
    EXPECT_EQ(ds["M_MAT.[MODAL].D"].att["DataType"], "UnsymmeticMatrix");
    EXPECT_EQ(ds.count("D_MAT.[MODAL].D"), 0u);
    vdm_Library* l = vdm_NASLibGetLibrary(lib.get());
    int idst = -1, n = 0;
    vdm_LibrarySearchDataset(l, "K_MAT.[MODAL].D", 1, &idst, &n);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_LibraryInqDataset(l, idst, name, &lrec, &nrow, &ncol, &type);
    EXPECT_EQ(type, 4); // double precision
    EXPECT_EQ(lrec, 40 * 41 / 2);
}

// Force balance tables: the source labels of the first data record name
// the quantities, in a fixed order, for every state.
TEST(NASOP2Res, ForceBalanceLabels)
{
    Writer w = model(4, "NX10.1  ", 3);
    auto entry = [&](Words& r, int grid, int eid, const char* label) {
        r.insert(r.end(), {(uint64_t)(10 * grid + 1), (uint64_t)eid, chars4(label),
                           chars4(label + 4)});
        for (int c = 0; c < 6; c++)
            r.push_back(w.real(1.0));
    };
    std::vector<Words> recs;
    for (int sc : {1, 2})
    {
        EIdent i;
        i.table = 19;
        i.subcase = sc;
        recs.push_back(eident(w, i));
        Words data;
        entry(data, 1, 0, "F-OF-SPC");
        entry(data, 1, 101, "ROD     ");
        entry(data, 1, 0, "*TOTALS*");
        entry(data, 2, 0, "APP-LOAD");
        recs.push_back(data);
    }
    w.table("OGPFB1  ", recs);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_gpf").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    vdm_Library* l = vdm_NASLibGetLibrary(lib.get());
    std::vector<std::string> got;
    int n = 0;
    vdm_LibraryNumDataset(l, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(l, i, name, &lrec, &nrow, &ncol, &type);
        if (std::string(name).find("GPF") != std::string::npos ||
            std::string(name).rfind("EN_FORC", 0) == 0)
            got.push_back(name);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"EN_FORC.EL:1:1", "R.[GPF].N:1:1", "XF.[GPF].N:1:1",
                                             "TF.[GPF].N:1:1", "EN_FORC.EL:2:1", "R.[GPF].N:2:1",
                                             "XF.[GPF].N:2:1", "TF.[GPF].N:2:1"}));
    std::map<std::string, Dataset> ds = datasets(lib.get());
    EXPECT_EQ(ds["R.[GPF].N:1:1"].ncol, 3); // every grid
    EXPECT_EQ(ds["EN_FORC.EL:1:1"].ncol, 2); // every element
    EXPECT_EQ(ds["EN_FORC.EL:1:1"].att["Structure"], "ElementNode");

    // the modes of the real file carry their eigenvalues
    Lib modes;
    vdm_NASLibOpen(
        modes.get(),
        (dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2").c_str());
    ds = datasets(modes.get());
    ASSERT_EQ(ds.count("TF.[GPF].N:1:3"), 1u);
    EXPECT_NEAR(ds["TF.[GPF].N:1:3"].f("Frequency")[0], 125.787f, 1e-2);
}

// Element-node results of six values link to the rigid-body rotations of
// their state: per state for the element-node table, one dataset for the
// element table.
TEST(NASOP2Res, RotationAngleLinks)
{
    EIdent rot;
    rot.table = 1;
    rot.type = 300;
    EIdent s1 = rot;
    s1.table = 5;
    EIdent s2 = s1;
    s2.subcase = 2;
    for (const char* table : {"TRMBD   ", "TRMBU   "})
    {
        SCOPED_TRACE(table);
        Writer w = model(4, "NX10.1  ", 3);
        eblock(w, table, {rot}, 2);
        eblock(w, "OES1X   ", {s1, s2}, 2);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_rot").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        ASSERT_EQ(ds.count("S.EL:1:1"), 1u);
        ASSERT_EQ(ds.count("S.EL:2:1"), 1u);
        if (table[4] == 'D')
        {
            EXPECT_EQ(ds.count("ROT_ANG.EL:1:1"), 1u);
            EXPECT_EQ(ds["S.EL:1:1"].att["Link.RotAng"], "ROT_ANG.EL:1:1");
            EXPECT_EQ(ds["S.EL:2:1"].att.count("Link.RotAng"), 0u); // no rotations there
        }
        else
        {
            EXPECT_EQ(ds.count("ROT_ANG.E"), 1u);
            EXPECT_EQ(ds["S.EL:1:1"].att["Link.RotAng"], "ROT_ANG.E");
            EXPECT_EQ(ds["S.EL:2:1"].att["Link.RotAng"], "ROT_ANG.E");
        }
    }
}

// A composite table of three plies per element: values per ply, linked
// to one section table that every subcase reuses; interlaminar stresses
// beside the ply stresses.
TEST(NASOP2Res, CompositePliesGiveSections)
{
    Writer w = model(4, "MSC     ", 3);
    std::vector<Words> recs;
    for (int sc : {1, 2})
    {
        EIdent i;
        i.type = 95;
        i.subcase = sc;
        recs.push_back(eident(w, i));
        Words data;
        for (int e = 1; e <= 2; e++)
            for (int ply = 1; ply <= 3; ply++)
            {
                data.insert(data.end(), {(uint64_t)(10 * (100 + e) + 1), (uint64_t)ply});
                for (int k = 2; k < 10; k++)
                    data.push_back(w.real(0.5));
            }
        recs.push_back(data);
    }
    w.table("OES1C   ", recs);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_plies").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    vdm_Library* l = vdm_NASLibGetLibrary(lib.get());
    for (const char* n : {"S.[PLY].E:1:1", "S.[PLY].E:2:1", "S.[INTERLAMINAR].E:1:1"})
    {
        SCOPED_TRACE(n);
        ASSERT_EQ(ds.count(n), 1u);
        EXPECT_EQ(ds[n].att["Link.Section"], "ELEM.SECT.E:1");
        int idst = -1, k = 0;
        vdm_LibrarySearchDataset(l, n, 1, &idst, &k);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(l, idst, name, &lrec, &nrow, &ncol, &type);
        EXPECT_EQ(lrec, 6 * 3 * 2); // six values at each of three plies of two elements
    }
    EXPECT_EQ(ds.count("ELEM.SECT.E:1"), 1u);
    EXPECT_EQ(ds.count("ELEM.SECT.E:2"), 0u);
    EXPECT_EQ(ds["ELEM.SECT.E:1"].ncol, 2);
}

// Reduced matrices of an external superelement: columns and terms counted,
// the kind of storage from the count, linked to their freedom table.
TEST(NASOP2Res, ExternalMatrices)
{
    // a stiffness matrix of columns (grid, component) each with the given
    // number of terms, values of one word
    auto matrix = [](const Writer& w, const std::vector<int>& terms) {
        Words r = {0, 0, 120, 0, 0, 0, 0, 1, 0, 0, 0, 0};
        for (size_t c = 0; c < terms.size(); c++)
        {
            r.insert(r.end(), {10, (uint64_t)(c + 1)});
            for (int k = 0; k < terms[c]; k++)
                r.insert(r.end(), {10, (uint64_t)(k + 1), w.real(1.0)});
            r.insert(r.end(), {(uint64_t)(uint32_t)-1, 0});
        }
        return r;
    };
    struct Case
    {
        const char* what;
        std::vector<int> terms;
        const char* name;
        const char* datatype;
        int64_t lrec;
    };
    const Case cases[] = {
        {"diagonal", {1, 1, 1}, "K_MAT.[REDUCED].D", "Vector", 3},
        {"full triangle", {1, 2, 3}, "K_MAT.[REDUCED].D", "SymmetricMatrix", 6},
        {"sparse", {1, 1, 3}, "K_MAT.D", "SymmetricMatrix", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = model(4, "NX10.1  ", 2);
        w.table("MATK    ", {matrix(w, c.terms)});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_extmat").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        ASSERT_EQ(ds.count(c.name), 1u);
        EXPECT_EQ(ds[c.name].ncol, 3);
        EXPECT_EQ(ds[c.name].att["Link.EntDof"], "ENT.DOF.T:1");
        EXPECT_EQ(ds[c.name].att["DataSource"], "MATK    ");
        if (std::string(c.datatype) != "Vector")
        {
            EXPECT_EQ(ds[c.name].att["DataType"], c.datatype);
        }
        vdm_Library* l = vdm_NASLibGetLibrary(lib.get());
        int idst = -1, n = 0;
        vdm_LibrarySearchDataset(l, c.name, 1, &idst, &n);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(l, idst, name, &lrec, &nrow, &ncol, &type);
        EXPECT_EQ(lrec, c.lrec);
        EXPECT_EQ(ds.count("ENT.DOF.T:1"), 1u);
    }
}

// With the grid scan asked for (convention 0x4), a subtable of 10 of 100
// grids is described on its own grids through an index set, shared by
// equal subtables; a subtable of every grid needs none.
TEST(NASOP2Res, GridSubsetsThroughIndexSets)
{
    Writer w = model(4, "NX10.1  ", 100);
    Ident a, b;
    b.subcase = 2;
    block(w, "OUGV1   ", {a, b}, 10);
    block(w, "OQG1    ", {[] {
                             Ident i;
                             i.table = 3;
                             i.subcase = 3;
                             return i;
                         }()},
          100);
    for (int convention : {0, 0x4})
    {
        SCOPED_TRACE(convention);
        Lib lib;
        lib.get()->convention = convention;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_subset").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const char* n : {"D.N:1:1", "D.N:2:1"})
        {
            SCOPED_TRACE(n);
            ASSERT_EQ(ds.count(n), 1u);
            if (convention)
            {
                EXPECT_EQ(ds[n].ncol, 10);
                EXPECT_EQ(ds[n].att["Link.Index"], "INDX.NODE.T:1");
            }
            else
            {
                EXPECT_EQ(ds[n].ncol, 100);
                EXPECT_EQ(ds[n].att.count("Link.Index"), 0u);
            }
        }
        EXPECT_EQ(ds.count("INDX.NODE.T:1"), convention ? 1u : 0u);
        EXPECT_EQ(ds.count("INDX.NODE.T:2"), 0u);
        ASSERT_EQ(ds.count("R.N:3:1"), 1u);
        EXPECT_EQ(ds["R.N:3:1"].ncol, 100);
        EXPECT_EQ(ds["R.N:3:1"].att.count("Link.Index"), 0u);
    }
}

// Results at grids of which one has a displacement system name the
// systems of their values; in the basic frame tables they do not.
TEST(NASOP2Res, DisplacementSystemsLinkTheResults)
{
    for (int cd : {0, 1})
    {
        SCOPED_TRACE(cd);
        Writer w = rodInSystem(cd);
        block(w, "OUGV1   ", {Ident()}, 2);
        block(w, "BOUGV1  ", {Ident()}, 2);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_cd").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        ASSERT_EQ(ds.count("D.N:1:1"), 1u);
        EXPECT_EQ(ds["D.N:1:1"].att.count("Link.Cid"), cd ? 1u : 0u);
        // the second table of the same name keeps its own, basic-frame one
        int basic = 0;
        for (const auto& d : ds)
            if (d.first.rfind("D.N:1:1:", 0) == 0)
            {
                basic++;
                EXPECT_EQ(d.second.att.count("Link.Cid"), 0u);
                EXPECT_EQ(d.second.att.at("DataSource"), "BOUGV1  ");
            }
        EXPECT_EQ(basic, 1);
    }
}

// a unit cube of one hexahedron, element 1 on grids 1 to 8
Writer unitHexa()
{
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    Words grid = {4501, 45, 1};
    const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int k = 0; k < 8; k++)
        grid.insert(grid.end(), {(uint64_t)(k + 1), 0, w.real(xyz[k][0]), w.real(xyz[k][1]),
                                 w.real(xyz[k][2]), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    Words hexa = {7308, 73, 253, 1, 7, 1, 2, 3, 4, 5, 6, 7, 8};
    hexa.resize(hexa.size() + 12, 0);
    w.table("GEOM2   ", {hexa});
    return w;
}

// Acoustic coupling entries at the faces of their elements: an entry whose
// grids lie on no face of its element, or of no known element, is skipped
// rather than given a face number that is none.
TEST(NASOP2Res, AcousticCouplingFaces)
{
    Writer w = unitHexa();
    EIdent i;
    i.type = 2; // structure, coupled
    i.word10 = 5;
    Words data;
    auto entry = [&](int eid, int g1, int g2, int g3) {
        data.insert(data.end(), {(uint64_t)eid, (uint64_t)g1, (uint64_t)g2, (uint64_t)g3,
                                 w.real(0.5)});
    };
    entry(1, 5, 6, 7); // the top face
    entry(1, 1, 3, 6); // on no single face
    entry(99, 1, 2, 3); // no such element
    entry(1, 1, 2, 6); // a side face
    w.table("OACCQ   ", {eident(w, i), data});
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_oaccq").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    const char* n = "DIST.[ACOUSTIC,COUPLED,STRUCT].EF";
    ASSERT_EQ(ds.count(n), 1u);
    EXPECT_EQ(ds[n].ncol, 2);
    EXPECT_EQ(ds[n].att["Link.Index"], "INDX.ELEM.FACE.T:1");
    ASSERT_EQ(ds.count("INDX.ELEM.FACE.T:1"), 1u);
    EXPECT_EQ(ds["INDX.ELEM.FACE.T:1"].ncol, 2);
}

// the words of an entry after the element id, by IDENT and element
typedef std::function<Words(const Writer&, const EIdent&, int)> Entry;

// reals 0.25, 0.5 ... after the element id
Words plainEntry(const Writer& w, const EIdent& i, int)
{
    Words r;
    for (int k = 1; k < i.word10; k++)
        r.push_back(w.real(0.25 * k));
    return r;
}

// an element table whose entries the caller writes: entry(w, element,
// words) gives the words after the element id
void eblockOf(Writer& w, const char* name, const std::vector<EIdent>& subs, int nelem,
              const Entry& entry)
{
    std::vector<Words> recs;
    for (const EIdent& i : subs)
    {
        recs.push_back(eident(w, i));
        Words data;
        for (int e = 1; e <= nelem; e++)
        {
            data.push_back((uint64_t)(10 * (100 + e) + 1));
            Words rest = entry(w, i, e);
            rest.resize((size_t)i.word10 - 1, 0);
            data.insert(data.end(), rest.begin(), rest.end());
        }
        recs.push_back(data);
    }
    w.table(name, recs);
}

// shells 1..n on a strip of grids, property 1
Writer shells(int ws, const char* label, int n)
{
    Writer w;
    w.ws = ws;
    w.label(label);
    Words grid = {4501, 45, 1};
    for (int k = 0; k <= n; k++)
        for (int y = 0; y < 2; y++)
            grid.insert(grid.end(), {(uint64_t)(1 + 2 * k + y), 0, w.real(k), w.real(y), w.real(0),
                                     0, 0, 0});
    w.table("GEOM1   ", {grid});
    Words quads = {2958, 51, 177};
    for (int k = 0; k < n; k++)
    {
        uint64_t g = (uint64_t)(1 + 2 * k);
        quads.insert(quads.end(), {(uint64_t)(101 + k), 1, g, g + 2, g + 3, g + 1, w.real(0),
                                   w.real(0), 0, 0, w.real(0.1), w.real(0.1), w.real(0.1),
                                   w.real(0.1)});
    }
    w.table("GEOM2   ", {quads});
    return w;
}

int64_t recordLength(vdm_NASLib* lib, const std::string& name)
{
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int idst = -1, n = 0;
    vdm_LibrarySearchDataset(l, name.c_str(), 1, &idst, &n);
    if (n != 1)
        return -1;
    char text[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_LibraryInqDataset(l, idst, text, &lrec, &nrow, &ncol, &type);
    return lrec;
}

// The quantities that only the entries, or the element types of all
// states, reveal: rod torsion, bar margins, random von Mises, nonlinear
// stresses and strains, cohesive damage by law, state variables by
// material.
TEST(NASOP2Res, QuantitiesFoundByThePreScans)
{
    Entry noTorsion = [](const Writer& w, const EIdent&, int) {
        return Words{w.real(1.0), w.real(0.0), w.real(0.0), w.real(0.0)};
    };
    // bar margins left blank are written as the integer 1
    Entry blankMargins = [](const Writer& w, const EIdent& i, int) {
        Words r;
        for (int k = 1; k < i.word10; k++)
            r.push_back(k == 8 ? 1 : w.real(0.5));
        return r;
    };
    // cohesive damage: law, value count, then 24 values of type 336
    Entry law2 = [](const Writer& w, const EIdent&, int e) {
        Words r = {2, (uint64_t)(e == 1 ? 3 : 4)};
        for (int k = 0; k < 24; k++)
            r.push_back(w.real(0.0));
        return r;
    };
    EIdent rod;
    rod.type = 1;
    rod.word10 = 5;
    EIdent bar;
    bar.type = 34;
    bar.word10 = 16;
    EIdent rms;
    rms.sort = 0;
    rms.word10 = 20;
    EIdent nlplast;
    nlplast.table = 5;
    nlplast.type = 85;
    nlplast.word10 = 16;
    EIdent nlgap = nlplast;
    nlgap.type = 86;
    EIdent nlnone = nlplast;
    nlnone.type = 33;
    EIdent coh;
    coh.table = 5;
    coh.type = 336;
    coh.word10 = 27;
    EIdent sep;
    sep.table = 5;
    sep.type = 353;
    sep.word10 = 5;
    EIdent sepmixed = sep;
    sepmixed.type = 33;
    struct Case
    {
        const char* what;
        const char* table;
        std::vector<EIdent> subs;
        Entry entry;
        std::map<std::string, int> want; // name -> values per entity
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"rod torsion", "OES1X   ", {rod}, plainEntry,
         {{"S.E:1:1", 6}, {"S.[TORSION].E:1:1", 1}},
         {}},
        {"rods without torsion", "OES1X   ", {rod}, noTorsion, {{"S.E:1:1", 6}},
         {"S.[TORSION].E:1:1"}},
        {"bar margins", "OES1X   ", {bar}, plainEntry,
         {{"S.[AXIAL].E:1:1", 1}, {"SAFE_FACT.[TENS].EL:1:1", 1}, {"SAFE_FACT.[COMP].EL:1:1", 1}},
         {}},
        {"blank bar margins", "OES1X   ", {bar}, blankMargins, {{"S.[AXIAL].E:1:1", 1}},
         {"SAFE_FACT.[TENS].EL:1:1", "SAFE_FACT.[COMP].EL:1:1"}},
        {"random von Mises", "OESXRMS1", {rms}, plainEntry, {{"S.[VONMISES].E:1", 1}}, {}},
        {"nonlinear plastic", "OESNLXR ", {nlplast}, plainEntry,
         {{"S.[NONLIN].E:1:1", 6},
          {"E.[NONLIN].E:1:1", 6},
          {"E.[EQUIV,PLAST].E:1:1", 1},
          {"E.[EQUIV,CREEP].E:1:1", 1}},
         {}},
        {"nonlinear gap", "OESNLXR ", {nlgap}, plainEntry, {{"SF.E:1:1", 3}, {"SD.E:1:1", 3}},
         {"S.[NONLIN].E:1:1"}},
        {"nonlinear of no known type", "OESNLXR ", {nlnone}, plainEntry, {},
         {"S.[NONLIN].E:1:1"}},
        {"cohesive damage of one law", "ODAMGCZD", {coh}, law2,
         {{"DAMAGE.[COHESIVE,BITR].EL:1:1", 4}},
         {"DAMAGE.[COHESIVE,POLY].EL:1:1", "DAMAGE.[COHESIVE,EXPO].EL:1:1"}},
        {"cohesive separation", "ODAMGCZR", {sep}, plainEntry,
         {{"D.[COHESIVE,SLIP].EL:1:1", 3}},
         {"SEP.[COHESIVE,NORMAL].EL:1:1"}},
        {"cohesive separation of other types", "ODAMGCZR", {sepmixed}, plainEntry,
         {{"D.[COHESIVE,SLIP].EL:1:1", 3}, {"SEP.[COHESIVE,NORMAL].EL:1:1", 1}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = model(4, "NX10.1  ", 3);
        eblockOf(w, c.table, c.subs, 2, c.entry);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_prescan").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const auto& want : c.want)
        {
            SCOPED_TRACE(want.first);
            auto it = ds.find(want.first);
            ASSERT_NE(it, ds.end());
            EXPECT_EQ(it->second.nrow, want.second);
            EXPECT_EQ(it->second.ncol, 2);
        }
        for (const std::string& n : c.absent)
            EXPECT_EQ(ds.count(n), 0u) << n;
    }
}

// State variables: each material its own quantity, of the variable count
// its last entry gives; the values of each entry stand at the element's
// corners, so a later entry is found only when the earlier are stepped
// over whole.
TEST(NASOP2Res, StateVariablesByMaterial)
{
    Writer w = model(4, "NX10.1  ", 3);
    EIdent i;
    i.table = 5;
    i.type = 1;
    Words data;
    // element 101 (a line: 2 corners), material 3 with 2 variables:
    // ((2 x 2 + 2) x 1 + 1) x 2 = 14 words
    data.insert(data.end(), {101, 3, 2});
    data.resize(data.size() + 14, w.real(1.0));
    // element 102, material 5 with 4 variables: 22 words
    data.insert(data.end(), {102, 5, 4});
    data.resize(data.size() + 22, w.real(1.0));
    // element 101 again, material 3 now with 1 variable: 10 words
    data.insert(data.end(), {101, 3, 1});
    data.resize(data.size() + 10, w.real(1.0));
    w.table("OUMAT   ", {eident(w, i), data});
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_oumat").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    ASSERT_EQ(ds.count("SDV.[Material=3].EL:1:1"), 1u);
    ASSERT_EQ(ds.count("SDV.[Material=5].EL:1:1"), 1u);
    EXPECT_EQ(ds["SDV.[Material=3].EL:1:1"].nrow, 1);
    EXPECT_EQ(ds["SDV.[Material=5].EL:1:1"].nrow, 4);
}

// Shells and beams carry their values per section even without plies:
// two fibres of each shell, so a stress at the elements is 6 values at 2
// sections of every element, linked to one section table for every
// subcase; forces are not sectioned.
TEST(NASOP2Res, ShellsGiveDefaultSections)
{
    Writer w = shells(4, "NX10.1  ", 3);
    EIdent s1;
    EIdent s2 = s1;
    s2.subcase = 2;
    eblock(w, "OES1X   ", {s1, s2}, 3);
    EIdent f;
    f.table = 4;
    eblock(w, "OEF1X   ", {f}, 3);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_shellsect").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    for (const char* n : {"S.E:1:1", "S.E:2:1"})
    {
        SCOPED_TRACE(n);
        ASSERT_EQ(ds.count(n), 1u);
        EXPECT_EQ(ds[n].att["Link.Section"], "ELEM.SECT.E:1");
        EXPECT_EQ(ds[n].att.count("Link.Layers"), 0u);
        EXPECT_EQ(ds[n].ncol, 3);
        EXPECT_EQ(recordLength(lib.get(), n), 6 * 2 * 3);
    }
    EXPECT_EQ(ds.count("ELEM.SECT.E:2"), 0u);
    ASSERT_EQ(ds.count("SFM.E:1:1"), 1u);
    EXPECT_EQ(ds["SFM.E:1:1"].att.count("Link.Section"), 0u);
    EXPECT_EQ(recordLength(lib.get(), "SFM.E:1:1"), 8 * 3);
}

// Plies of some elements only: the layered datasets name the elements
// through an element index set; ply ids that do not run 1, 2, 3 need the
// layer table.
TEST(NASOP2Res, PartlyLayeredTablesAndTheirLayers)
{
    struct Case
    {
        const char* what;
        std::vector<int> plies; // ply ids of element 101 (element 102 has none)
        bool layers;
    };
    const Case cases[] = {{"plies in turn", {1, 2, 3}, false},
                          {"ply ids with a gap", {1, 3}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = model(4, "MSC     ", 3);
        EIdent i;
        i.type = 95;
        Words data;
        for (int ply : c.plies)
        {
            data.insert(data.end(), {(uint64_t)(10 * 101 + 1), (uint64_t)ply});
            for (int k = 2; k < 10; k++)
                data.push_back(w.real(0.5));
        }
        w.table("OES1C   ", {eident(w, i), data});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_partlayers").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        const char* n = "S.[PLY].E:1:1";
        ASSERT_EQ(ds.count(n), 1u);
        EXPECT_EQ(ds[n].att["Link.Index"], "INDX.ELEM.T:1");
        ASSERT_EQ(ds.count("INDX.ELEM.T:1"), 1u);
        EXPECT_EQ(ds["INDX.ELEM.T:1"].ncol, 1);
        EXPECT_EQ(ds[n].att["Link.Section"], "ELEM.SECT.E:1");
        EXPECT_EQ(recordLength(lib.get(), n), 6 * (int64_t)c.plies.size());
        if (c.layers)
        {
            EXPECT_EQ(ds[n].att["Link.Layers"], "ELEM.LAYS.T:1");
            ASSERT_EQ(ds.count("ELEM.LAYS.T:1"), 1u);
            EXPECT_EQ(ds["ELEM.LAYS.T:1"].ncol, 2); // one position per ply
        }
        else
        {
            EXPECT_EQ(ds[n].att.count("Link.Layers"), 0u);
            EXPECT_EQ(ds.count("ELEM.LAYS.T:1"), 0u);
        }
    }
}

// A heat-flux table followed by the element forces of the same run
// describes nothing of its own; alone it gives gradients and fluxes.
TEST(NASOP2Res, HeatFluxBeforeElementForces)
{
    EIdent h;
    h.table = 4;
    for (bool forces : {false, true})
    {
        SCOPED_TRACE(forces);
        Writer w = model(4, "MSC     ", 3);
        eblock(w, "HOEF1   ", {h}, 2);
        if (forces)
            eblock(w, "OEF1    ", {h}, 2);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_hoef").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        int fromheat = 0;
        for (const auto& d : ds)
            if (d.second.att.count("DataSource") && d.second.att.at("DataSource") == "HOEF1   ")
                fromheat++;
        EXPECT_EQ(fromheat, forces ? 0 : 2);
        if (forces)
        {
            // the forces after a heat-flux table count as heat transfer
            ASSERT_EQ(ds.count("TEMP_GRAD.E:1:1"), 1u);
            EXPECT_EQ(ds["TEMP_GRAD.E:1:1"].att["DataSource"], "OEF1    ");
            EXPECT_EQ(ds.count("HEAT_FLUX.E:1:1"), 1u);
        }
    }
}

// A grid table after a heat-flux table is a temperature table, though its
// own thermal word is 0 and the model has no heat elements.
TEST(NASOP2Res, HeatFluxMakesGridTablesThermal)
{
    EIdent h;
    h.table = 4;
    for (bool flux : {false, true})
    {
        SCOPED_TRACE(flux);
        Writer w = model(4, "MSC     ", 3);
        if (flux)
            eblock(w, "HOEF1   ", {h}, 2);
        block(w, "OUGV1   ", {Ident()}, 3);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_hoef_grid").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        const char* name = flux ? "TEMP.N:1:1" : "D.N:1:1";
        ASSERT_EQ(ds.count(name), 1u);
        EXPECT_EQ(ds[name].nrow, flux ? 1 : 6); // components
        EXPECT_EQ(ds[name].att["DataSource"], "OUGV1   ");
    }
}

// The total heat flux of boundary faces is looked for in every state of a
// heat-flux table, not only in those before the first element type's
// third state.
TEST(NASOP2Res, HeatFluxOfFacesInALaterState)
{
    std::vector<EIdent> subs;
    for (int sub = 1; sub <= 4; sub++)
    {
        EIdent h;
        h.table = 4;
        h.subcase = sub;
        h.type = sub < 4 ? 33 : 108;
        subs.push_back(h);
    }
    Writer w = model(4, "MSC     ", 3);
    eblock(w, "HOEF1   ", subs, 2);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_hoeflate").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    EXPECT_EQ(ds.count("HEAT_FLUX.E:1:1"), 1u);
    EXPECT_EQ(ds.count("HEAT_FLUX.[TOT].E:4:1"), 1u);
}

// Cyclic symmetry harmonics qualify grid and element results of newer
// files: the harmonic as text, the cosine or sine part as a qualifier.
TEST(NASOP2Res, CyclicHarmonics)
{
    Writer w = model(4, "NX2019.2", 3);
    Ident g;
    std::vector<Words> recs = {ident(w, g), entries(w, 3)};
    recs[0][22] = 2; // cosine and sine parts
    recs[0][25] = 3; // harmonic
    recs[0][26] = 2; // the sine part
    w.table("OUGV1   ", recs);
    EIdent e;
    e.word23 = 3;
    e.word26 = 0;
    e.word27 = 1;
    eblock(w, "OES1X   ", {e}, 2);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_cyclic").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    EXPECT_EQ(ds.count("D.[SIN,Harmonic=3].N:1:1"), 1u);
    EXPECT_EQ(ds.count("S.[SYM,Harmonic=0].E:1:1"), 1u);
}

// A sparse reduced matrix of an external superelement whose boundary
// freedoms the directory's GEOM1 entry numbers names the structure of
// its stored terms, leaving out terms of freedoms not numbered; a full
// one needs none.
TEST(NASOP2Res, SparseMatricesNameTheirStructure)
{
    auto matrix = [](const Writer& w, const std::vector<int>& terms) {
        Words r = {0, 0, 120, 0, 0, 0, 0, 1, 0, 0, 0, 0};
        for (size_t c = 0; c < terms.size(); c++)
        {
            r.insert(r.end(), {10, (uint64_t)(c + 1)});
            for (int k = 0; k < terms[c]; k++)
                r.insert(r.end(), {10, (uint64_t)(k + 1), w.real(1.0)});
            r.insert(r.end(), {(uint64_t)(uint32_t)-1, 0});
        }
        return r;
    };
    for (int form : {0, 1, 2})
    {
        bool sparse = form != 1;
        SCOPED_TRACE(form);
        Writer w = model(4, "NX10.1  ", 2);
        w.table("XSOP2DIR", {{chars4("GEOM"), chars4("1   "), chars4("MATK"), chars4("    ")}});
        // grid 10, freedoms 1 to 3; form 2 numbers freedom 3 not
        w.table("EXTDB   ", {{0, 0, 463, 10, form == 2 ? 12u : 123u}});
        w.table("EXTDB   ", {matrix(w, sparse ? std::vector<int>{1, 1, 3}
                                               : std::vector<int>{1, 2, 3})});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_sparse").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        const char* n = sparse ? "K_MAT.D" : "K_MAT.[REDUCED].D";
        ASSERT_EQ(ds.count(n), 1u);
        EXPECT_EQ(ds[n].att["Link.EntDof"], "ENT.DOF.T:1");
        if (sparse)
        {
            EXPECT_EQ(ds[n].att["Link.Size"], "MAT.SIZE.D:1");
            EXPECT_EQ(ds[n].att["Link.Dof"], "MAT.EQUN.D:1");
            ASSERT_EQ(ds.count("MAT.EQUN.D:1"), 1u);
            // the stored terms; the column of freedom 3, not numbered, has
            // none
            EXPECT_EQ(recordLength(lib.get(), "MAT.EQUN.D:1"), form == 2 ? 2 : 5);
            EXPECT_EQ(recordLength(lib.get(), n), 5);
            EXPECT_EQ(ds.count("MAT.SIZE.D:1"), 1u);
        }
        else
        {
            EXPECT_EQ(ds[n].att.count("Link.Size"), 0u);
            EXPECT_EQ(ds.count("MAT.EQUN.D:1"), 0u);
        }
    }
}

// Load vectors list their terms' freedoms, not their values: two vectors
// of the same freedoms and different values share one freedom table.
TEST(NASOP2Res, LoadVectorsShareTheirFreedomTable)
{
    auto vector = [](const Writer& w, double value) {
        Words r = {0, 0, 120, 0, 0, 0, 0, 1, 0, 0, 0, 0, 10, 1};
        for (int k = 1; k <= 3; k++)
            r.insert(r.end(), {10, (uint64_t)k, w.real(value * k)});
        r.insert(r.end(), {(uint64_t)(uint32_t)-1, 0});
        return r;
    };
    Writer w = model(4, "NX10.1  ", 2);
    w.table("MATV    ", {vector(w, 1.0)});
    w.table("MATV    ", {vector(w, 7.0)});
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_loadvec").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    int vectors = 0;
    for (const auto& d : ds)
        if (d.first.rfind("L_VEC", 0) == 0)
        {
            vectors++;
            EXPECT_EQ(d.second.att.at("Link.EntDof"), "ENT.DOF.T:1") << d.first;
            EXPECT_EQ(d.second.ncol, 3) << d.first;
        }
    EXPECT_EQ(vectors, 2);
    EXPECT_EQ(ds.count("ENT.DOF.T:2"), 0u);
}

// Constraint modes name the constrained freedom each belongs to, in the
// order of grids and freedoms; a mode beyond them names none.
TEST(NASOP2Res, ConstraintModesNameTheirFreedom)
{
    Writer w = model(4, "NX10.1  ", 3);
    // grid 2, freedoms 1 and 3, in the constraint-mode boundary set
    w.table("GEOM4   ", {{1110, 11, 193, 1073741824, 2, 13}});
    std::vector<Ident> modes;
    for (int k = 1; k <= 3; k++)
    {
        Ident i;
        i.approach = 2;
        i.word5 = k;
        modes.push_back(i);
    }
    block(w, "RARCONS ", modes, 3);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_cmodes").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    const char* want[3] = {"2 1", "2 3", "0 0"};
    for (int k = 1; k <= 3; k++)
    {
        std::string n = "D.[CONSTRAINT].N:1:" + std::to_string(k);
        SCOPED_TRACE(n);
        ASSERT_EQ(ds.count(n), 1u);
        EXPECT_EQ(ds[n].att["NodeDof"], want[k - 1]);
        EXPECT_EQ(ds[n].att["Category"], "Constraint");
    }
}

// In a model of structure and fluid, a displacement table holds the
// structure's grids (point type 1) and the fluid's pressures (point type
// 2): the displacements are described on the grids, the pressures in a
// second pass; a purely fluid model has only the pressures.
TEST(NASOP2Res, FluidPointsGivePressures)
{
    for (int nstruct : {3, 0})
    {
        SCOPED_TRACE(nstruct);
        const int ngrid = 5;
        Writer w;
        w.ws = 4;
        w.label("NX10.1  ");
        lineGrids(w, ngrid, [&](int k) { return k <= nstruct ? 0 : (uint64_t)(uint32_t)-1; });
        lineRods(w, ngrid);
        Words data;
        for (int k = 1; k <= ngrid; k++)
        {
            data.insert(data.end(), {(uint64_t)(10 * k + 1), k <= nstruct ? 1u : 2u});
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(1.0));
        }
        Ident i;
        w.table("OUGV1   ", {ident(w, i), data});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_fluid").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        ASSERT_EQ(ds.count("PRES.N:1:1"), 1u);
        EXPECT_EQ(ds["PRES.N:1:1"].nrow, 1);
        EXPECT_EQ(ds["PRES.N:1:1"].ncol, ngrid - nstruct);
        if (nstruct)
        {
            ASSERT_EQ(ds.count("D.N:1:1"), 1u);
            EXPECT_EQ(ds["D.N:1:1"].ncol, nstruct);
            EXPECT_EQ(ds["D.N:1:1"].att["Link.Index"], "INDX.NODE.T:1");
            EXPECT_EQ(ds["PRES.N:1:1"].att["Link.Index"], "INDX.NODE.T:2");
        }
        else
        {
            EXPECT_EQ(ds.count("D.N:1:1"), 0u);
            EXPECT_EQ(ds["PRES.N:1:1"].att.count("Link.Index"), 0u); // every grid
        }
    }
}

// Pressures on element edges and faces: each entry's two grids find the
// edge or face of its element; the datasets lie at the edge or face
// nodes of the listed entities; faces with traction bring it too.
TEST(NASOP2Res, PressuresOnEdgesAndFaces)
{
    struct Case
    {
        const char* what;
        int where; // IDENT word 6
        std::vector<std::pair<int, int>> grids;
        std::map<std::string, std::pair<int, int64_t>> want; // rows, record length
        const char* index;
    };
    const Case cases[] = {
        {"edges", 2, {{1, 2}, {2, 3}, {1, 7}}, {{"PRES.[COUPLED].EEN:1:1", {1, 4}}},
         "INDX.ELEM.EDGE.T:1"},
        {"faces with traction", 4, {{5, 7}},
         {{"PRES.[COUPLED].EFN:1:1", {1, 4}}, {"TRAC.[COUPLED].EFN:1:1", {3, 12}}},
         "INDX.ELEM.FACE.T:1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = unitHexa();
        EIdent i;
        i.table = 77;
        i.type = 67;
        i.word10 = 10;
        Words id = eident(w, i);
        id[5] = (uint64_t)c.where;
        Words data;
        for (const auto& g : c.grids)
        {
            Words e = {11, 0, 0, 0, 0, 0, 0, w.real(1.0), w.real(0.5), w.real(0.5)};
            e[c.where == 4 ? 5 : 3] = (uint64_t)g.first;
            e[c.where == 4 ? 6 : 4] = (uint64_t)g.second;
            data.insert(data.end(), e.begin(), e.end());
        }
        w.table("OPRESS  ", {id, data});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_opress").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const auto& want : c.want)
        {
            SCOPED_TRACE(want.first);
            ASSERT_EQ(ds.count(want.first), 1u);
            EXPECT_EQ(ds[want.first].nrow, want.second.first);
            EXPECT_EQ(recordLength(lib.get(), want.first), want.second.second);
            EXPECT_EQ(ds[want.first].att["Link.Index"], c.index);
        }
        // the grids 1 and 7 share no edge: that entry finds none
        if (c.where == 2)
        {
            EXPECT_EQ(ds["INDX.ELEM.EDGE.T:1"].ncol, 2);
        }
    }
}

// The result tables tell the solution: the real files' first solution
// property becomes statics, modes or transient by their approach, with
// the values of its kind, and the properties are declared as datasets.
TEST(NASOP2Res, ResultTablesSetTheSolution)
{
    struct Case
    {
        const char* file;
        int stype;
    };
    const Case cases[] = {
        {"unit_pload4_chexa/chexa.op2", 1},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2", 4},
        {"", 2},      // modes of a subcase, made here
        {"sort2", 4}, // a transient given only as histories, made here
    };
    // a case control record of subcase 1 (300 words), then a mode
    Writer w = model(4, "NX10.1  ", 3);
    std::vector<uint64_t> cc(300, 0);
    cc[0] = 1;
    cc[165] = 300;
    cc[243] = 103;
    w.blockHead("CASECC  ");
    w.logicalRaw(cc);
    w.blockEnd();
    Ident mode;
    mode.approach = 2;
    mode.word5 = 1;
    mode.real6 = 100.0;
    block(w, "OUGV1   ", {mode}, 3);
    std::string made = writeFile(w.b, "res_soln");
    Writer h = model(4, "NX10.1  ", 3);
    h.blockHead("CASECC  ");
    h.logicalRaw(cc);
    h.blockEnd();
    std::vector<Words> hist;
    for (int g = 1; g <= 3; g++)
    {
        Ident i;
        i.approach = 6;
        i.sort = 2;
        Words id = ident(h, i);
        id[4] = (uint64_t)(10 * g + 1);
        hist.push_back(id);
        Words data;
        for (int step = 1; step <= 2; step++)
        {
            data.insert(data.end(), {h.real(0.1 * step), 1});
            for (int c = 0; c < 6; c++)
                data.push_back(h.real(c));
        }
        hist.push_back(data);
    }
    h.table("OUGV2   ", hist);
    std::string sort2 = writeFile(h.b, "res_soln_sort2");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Lib lib;
        vdm_NASLibOpen(lib.get(), !strcmp(c.file, "sort2") ? sort2.c_str()
                                  : c.file[0]              ? (dataDir() + c.file).c_str()
                                                           : made.c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        vdm_Library* l = vdm_NASLibGetLibrary(lib.get());
        int idst = -1, n = 0;
        vdm_LibrarySearchDataset(l, "SOLN.*", 1, &idst, &n);
        EXPECT_EQ(n, 1);
        vis_SProp* sp = vdm_NASLibGetSProp(lib.get(), 1);
        ASSERT_NE(sp, nullptr);
        int stype = -1;
        vis_SPropInq(sp, &stype);
        EXPECT_EQ(stype, c.stype);
        int analysis = 0, nonlinear = -1;
        vis_SPropValueInteger(sp, 0, &analysis);
        vis_SPropValueInteger(sp, 16, &nonlinear);
        EXPECT_EQ(analysis, 1); // structural
        EXPECT_EQ(nonlinear, 0);
        int flag = 0;
        vis_SPropValueFlag(sp, 17, &flag);
        EXPECT_EQ(flag, c.stype == 2 ? 1 : 0); // modes: the diagonal mass flag
        double t0 = 0.0;
        vis_SPropValueFlag(sp, 5, &flag);
        if (c.stype == 1)
        {
            ASSERT_EQ(flag, 1);
            vis_SPropValueDouble(sp, 5, &t0);
            EXPECT_EQ(t0, 1.0);
        }
    }
}

// Normalised scaling vectors name themselves after their subtitle, past
// its first word, and take their step from word 5.
TEST(NASOP2Res, ScalingVectorsNamedByTheirSubtitle)
{
    Writer w = model(4, "NX10.1  ", 3);
    Ident i;
    i.approach = 2;
    i.word5 = 2;
    std::vector<Words> recs = {ident(w, i), entries(w, 3)};
    std::string sub = "SCALING FACTORS OF MODE 2";
    sub.resize(128, ' ');
    for (int k = 0; k < 32; k++)
        recs[0][(size_t)(82 + k)] = chars4(sub.c_str() + 4 * k);
    w.table("NORSCALV", recs);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_norscalv").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    ASSERT_EQ(ds.count("D.[FACTORS_OF_MODE_2].N:1:2"), 1u);
    EXPECT_EQ(ds["D.[FACTORS_OF_MODE_2].N:1:2"].att["Subtitle"], "SCALING FACTORS OF MODE 2");
}

// Files of family 2 mark the step at the label's end: "STEP" at
// characters 113 to 116 and the number in 118 to 128, the label blank
// before it as when the deck gives none. Grid and element tables name the
// step; another family's label marks nothing.
TEST(NASOP2Res, StepMarkAtTheLabelsEnd)
{
    struct Case
    {
        const char* label;
        const char* grid;
        const char* elem;
    };
    const Case cases[] = {{"MSC     ", "D.[Step=2].N:1:1", "S.[Step=2].E:1:1"},
                          {"NX10.1  ", "D.N:1:1", "S.E:1:1"}};
    std::string lab(128, ' ');
    lab.replace(112, 4, "STEP");
    lab.replace(117, 11, "          2");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Writer w = model(4, c.label, 3);
        std::vector<Words> recs = {ident(w, Ident()), entries(w, 3)};
        EIdent e;
        e.type = 1;
        e.word10 = 5;
        Words er = eident(w, e);
        for (int k = 0; k < 32; k++)
            recs[0][(size_t)(114 + k)] = er[(size_t)(114 + k)] = chars4(lab.c_str() + 4 * k);
        w.table("OUGV1   ", recs);
        Words data;
        for (int el = 101; el <= 102; el++)
            data.insert(data.end(), {(uint64_t)(10 * el + 1), w.real(1), w.real(2), w.real(3),
                                     w.real(4)});
        w.table("OES1X1  ", {er, data});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_stepmark").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        std::string names;
        for (const auto& d : ds)
            names += d.first + " ";
        EXPECT_EQ(ds.count(c.grid), 1u) << names;
        EXPECT_EQ(ds.count(c.elem), 1u) << names;
    }
}

// Complex SORT2 histories of a von Mises table: the stresses get their
// imaginary partner, the von Mises values (magnitudes) none.
TEST(NASOP2Res, ComplexVonMisesHistoriesHaveNoPartner)
{
    std::vector<EIdent> subs;
    for (int e : {101, 102})
    {
        EIdent i;
        i.approach = 5;
        i.sort = 3;
        i.format = 2;
        i.word5 = 10 * e + 1;
        i.word10 = 17;
        subs.push_back(i);
    }
    Writer w = model(4, "NX10.1  ", 3);
    eblock(w, "OESVM2  ", subs, 2);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_vm2").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    std::string names;
    for (const auto& d : ds)
        names += d.first + " ";
    ASSERT_EQ(ds.count("HIST.S.EL:1"), 1u) << names;
    EXPECT_EQ(ds["HIST.S.EL:1"].att["Link.Complex"], "HIST.S.I.EL:1");
    EXPECT_EQ(ds.count("HIST.S.I.EL:1"), 1u);
    ASSERT_EQ(ds.count("HIST.S.[VONMISES].EL:1"), 1u) << names;
    EXPECT_EQ(ds["HIST.S.[VONMISES].EL:1"].att.count("Link.Complex"), 0u);
    EXPECT_EQ(ds["HIST.S.[VONMISES].EL:1"].att.count("Complex"), 0u);
    EXPECT_EQ(ds.count("HIST.S.[VONMISES].I.EL:1"), 0u);
}

// Histories of a rotor-dynamics run (family 7) name the rotor speed its
// subtables carry, as the SORT1 tables do: grids by words 24 and 25,
// elements by words 20 and 21.
TEST(NASOP2Res, RotorSpeedInHistoryNames)
{
    Writer w = model(4, "NX10.1  ", 3);
    std::vector<Words> grids;
    for (int g = 1; g <= 3; g++)
    {
        Ident i;
        i.approach = 5;
        i.sort = 2;
        i.real24 = 300.0;
        i.word25 = chars4("ROT1");
        Words id = ident(w, i);
        id[4] = (uint64_t)(10 * g + 1);
        grids.push_back(id);
        Words data;
        for (int step = 1; step <= 2; step++)
        {
            data.insert(data.end(), {w.real(10.0 * step), 1});
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(c));
        }
        grids.push_back(data);
    }
    w.table("OUGV2   ", grids);
    std::vector<EIdent> elems;
    for (int e : {101, 102})
    {
        EIdent i;
        i.approach = 5;
        i.sort = 2;
        i.word5 = 10 * e + 1;
        i.real20 = 300.0;
        i.word21 = (int)chars4("ROT1");
        i.word10 = 5;
        elems.push_back(i);
    }
    eblock(w, "OES2    ", elems, 2);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_rotor2").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    std::string names;
    for (const auto& d : ds)
        names += d.first + " ";
    EXPECT_EQ(ds.count("HIST.D.[RotorSpeed=3.000000e+02,ROT1].N:1"), 1u) << names;
    EXPECT_EQ(ds.count("HIST.S.[RotorSpeed=3.000000e+02,ROT1].EL:1"), 1u) << names;
}

// Element forces at the grids (table 66) follow the grids' output
// systems: with a grid of such a system they link to them, without none
// does.
TEST(NASOP2Res, NodalForcesLinkTheGridSystems)
{
    for (int cd : {0, 1})
    {
        SCOPED_TRACE(cd);
        Writer w = rodInSystem(cd);
        Words h = nasop2writer::elemIdent(66, 1, 8);
        Words d;
        for (int node = 1; node <= 2; node++)
        {
            d.insert(d.end(), {1011, (uint64_t)node});
            for (int c = 0; c < 6; c++)
                d.push_back(w.real(c));
        }
        w.table("OEF1X   ", {h, d});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_nodalforces_cd").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        std::string names;
        for (const auto& x : ds)
            names += x.first + " ";
        ASSERT_EQ(ds.count("EN_FORC.EL:1:1"), 1u) << names;
        EXPECT_EQ(ds["EN_FORC.EL:1:1"].att.count("Link.Cid"), (size_t)cd);
        if (cd)
        {
            EXPECT_EQ(ds["EN_FORC.EL:1:1"].att["Link.Cid"], "DOF.CID.N");
            EXPECT_EQ(ds.count("DOF.CID.N"), 1u);
        }
    }
}

// The energies of a post-buckling run take the load factor of their state
// from the stress table before them, their own records holding none.
TEST(NASOP2Res, PostBucklingEnergiesTakeTheirStatesLoadFactor)
{
    Writer w = model(4, "MSC     ", 3);
    std::vector<Words> stresses, energies;
    for (int k = 1; k <= 2; k++)
    {
        EIdent i;
        i.approach = 8;
        i.type = 1;
        i.word5 = k;
        i.word10 = 5;
        Words id = eident(w, i);
        id[5] = w.real(0.25 * k); // the load factor
        stresses.push_back(id);
        Words data;
        for (int e = 101; e <= 102; e++)
            data.insert(data.end(),
                        {(uint64_t)(10 * e + 1), w.real(1), w.real(2), w.real(3), w.real(4)});
        stresses.push_back(data);
        EIdent en;
        en.approach = 8;
        en.table = 18;
        en.type = k;
        en.word5 = k;
        en.word10 = 4;
        energies.push_back(eident(w, en));
        Words edata;
        for (int e = 101; e <= 102; e++)
            edata.insert(edata.end(), {(uint64_t)(10 * e + 1), w.real(1), w.real(50), w.real(2)});
        energies.push_back(edata);
    }
    std::vector<Ident> disp(2);
    for (int k = 1; k <= 2; k++)
    {
        disp[(size_t)k - 1].approach = 8;
        disp[(size_t)k - 1].word5 = k;
        disp[(size_t)k - 1].real6 = 0.25 * k;
    }
    block(w, "OUGV1   ", disp, 3);
    w.table("OES1X   ", stresses);
    w.table("ONRGY1  ", energies);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_buckle_energy").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    std::string names;
    for (const auto& x : ds)
        names += x.first + " ";
    for (int k = 1; k <= 2; k++)
    {
        SCOPED_TRACE(k);
        const std::string s = "S.E:1:" + std::to_string(k), e = "SE.E:1:" + std::to_string(k);
        ASSERT_EQ(ds.count(s), 1u) << names;
        ASSERT_EQ(ds.count(e), 1u) << names;
        EXPECT_EQ(ds["D.N:1:" + std::to_string(k)].f("LoadFactor"),
                  (std::vector<float>{0.25f * k}));
        EXPECT_EQ(ds[s].f("LoadFactor"), (std::vector<float>{0.25f * k}));
        EXPECT_EQ(ds[e].f("LoadFactor"), (std::vector<float>{0.25f * k}));
    }
}

// the subtitle of an IDENT record naming a superelement
void markSuperelement(const Writer& w, Words& id, int seid)
{
    char sub[129];
    std::snprintf(sub, sizeof sub, "%-96s   SUPERELEMENT %-8d%8s", "", seid, "");
    w.textWords(id, 82, sub, 32);
}

// superelements 0, 1 and 2 named by the case control, each with grids
// 10 se + 1 and 10 se + 2 and the rod 100 + se between them
Writer threeSuperelements(int ws = 4, bool big = false)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    // the case control names the superelements: one known only by its
    // place in the file would have its result tables skipped
    std::vector<Words> cases;
    for (int se = 0; se < 3; se++)
    {
        Words r(300, 0);
        r[0] = (uint64_t)(se + 1);
        r[165] = 300;
        r[175] = (uint64_t)se;
        cases.push_back(r);
    }
    w.table("CASECC  ", cases);
    for (int se = 0; se < 3; se++)
    {
        Words grid = {4501, 45, 1};
        for (int k = 1; k <= 2; k++)
            grid.insert(grid.end(), {(uint64_t)(10 * se + k), 0, w.real(se), w.real(k), w.real(0),
                                     0, 0, 0});
        w.table("GEOM1S  ", {grid});
        w.table("GEOM2S  ", {{3001, 30, 48, (uint64_t)(100 + se), 30, (uint64_t)(10 * se + 1),
                              (uint64_t)(10 * se + 2)}});
    }
    return w;
}

// the datasets of superelement 2's object
std::map<std::string, Dataset> superelementTwo(vdm_NASLib* lib)
{
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    int idst = -1, n = 0;
    vdm_LibrarySearchDataset(l, "SEMESH.L:2", 1, &idst, &n);
    vdm_Dataset* d = nullptr;
    if (n == 1)
        vdm_LibraryGetDataset(l, idst, &d);
    void* obj = nullptr;
    if (d)
        vdm_DatasetGetLibObject(d, &obj);
    return obj ? datasets((vdm_NASLib*)obj) : std::map<std::string, Dataset>();
}

// Tables met in a further superelement's part of the file that name
// another superelement in their subtitle are described by that one's
// object: the rest of a grid-point block from the subtable on, a whole
// element table; a superelement that no object has is passed over.
TEST(NASOP2Res, SuperelementsHandTablesToTheirOwner)
{
    // files of 8-byte words in either byte order route by the characters
    // of their words as those of 4-byte words do
    struct Layout
    {
        int ws;
        bool big;
    };
    const Layout layouts[] = {{4, false}, {8, false}, {8, true}};
    for (const Layout& lay : layouts)
    {
        SCOPED_TRACE(std::to_string(lay.ws) + (lay.big ? " big" : " little"));
        Writer w = threeSuperelements(lay.ws, lay.big);
        // in superelement 2's part: its own, the root's (0), its own again;
        // then one of no superelement (9) between two of its own
        std::vector<Words> recs;
        const int owners[6] = {2, 0, 2, 2, 9, 2};
        for (int k = 0; k < 6; k++)
        {
            Ident i;
            i.subcase = k + 1;
            Words id = ident(w, i);
            markSuperelement(w, id, owners[k]);
            recs.push_back(id);
            Words data;
            for (int g = 1; g <= 2; g++)
            {
                data.insert(data.end(), {(uint64_t)(10 * (20 + g) + 1), 1});
                for (int c = 0; c < 6; c++)
                    data.push_back(w.real(1.0));
            }
            recs.push_back(data);
        }
        w.table("OUGV1   ", {recs[0], recs[1], recs[2], recs[3], recs[4], recs[5]});
        w.table("OUGV1   ", {recs[6], recs[7], recs[8], recs[9], recs[10], recs[11]});
        EIdent e;
        e.type = 1;
        e.word10 = 5;
        Words eid = eident(w, e);
        markSuperelement(w, eid, 0);
        w.table("OES1X   ", {eid, {1001, w.real(1.0), w.real(0.0), w.real(0.0), w.real(0.0)}});
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_handover").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> root = datasets(lib.get());
        std::map<std::string, Dataset> se2 = superelementTwo(lib.get());
        ASSERT_FALSE(se2.empty());
        // the root's own subtable and the rest of its block
        EXPECT_EQ(root.count("D.N:2:1"), 1u);
        EXPECT_EQ(root.count("D.N:3:1"), 1u);
        EXPECT_EQ(root["D.N:2:1"].ncol, 2);
        EXPECT_EQ(se2.count("D.N:1:1"), 1u);
        EXPECT_EQ(se2.count("D.N:2:1"), 0u);
        EXPECT_EQ(se2.count("D.N:3:1"), 0u);
        // superelement 9: passed over, the block goes on
        EXPECT_EQ(se2.count("D.N:4:1"), 1u);
        EXPECT_EQ(se2.count("D.N:6:1"), 1u);
        EXPECT_EQ(se2.count("D.N:5:1"), 0u);
        EXPECT_EQ(root.count("D.N:5:1"), 0u);
        // the element table on the root's element
        EXPECT_EQ(root.count("S.E:1:1"), 1u);
        EXPECT_EQ(root["S.E:1:1"].ncol, 1);
        EXPECT_EQ(se2.count("S.E:1:1"), 0u);
    }
}

// The same for histories: a SORT2 block in superelement 2's part hands
// its subtables from the root's first on to the root's object, and in a
// second block a subtable of no superelement ends the block.
TEST(NASOP2Res, SuperelementsHandHistoriesToTheirOwner)
{
    struct Layout
    {
        int ws;
        bool big;
    };
    const Layout layouts[] = {{4, false}, {8, false}, {8, true}};
    for (const Layout& lay : layouts)
    {
        SCOPED_TRACE(std::to_string(lay.ws) + (lay.big ? " big" : " little"));
        Writer w = threeSuperelements(lay.ws, lay.big);
        // grids 21, 22 of superelement 2, then the root's 1, 2; in subcase 2
        // grid 21, one of superelement 9 and grid 22
        std::vector<Words> grids, more, rods;
        const int owners[7] = {2, 2, 0, 0, 2, 9, 2};
        const int gids[7] = {21, 22, 1, 2, 21, 21, 22};
        for (int k = 0; k < 7; k++)
        {
            Ident i;
            i.approach = 6; // transient
            i.sort = 2;
            i.subcase = k < 4 ? 1 : 2;
            Words id = ident(w, i);
            id[4] = (uint64_t)(10 * gids[k] + 1);
            markSuperelement(w, id, owners[k]);
            Words data;
            for (int step = 1; step <= 2; step++)
            {
                data.insert(data.end(), {w.real(0.1 * step), 1});
                for (int c = 0; c < 6; c++)
                    data.push_back(w.real(gids[k] + c));
            }
            (k < 4 ? grids : more).push_back(id);
            (k < 4 ? grids : more).push_back(data);
        }
        w.table("OUGV2   ", grids);
        w.table("OUGV2   ", more);
        // rod 102 of superelement 2, then the root's rod 100
        for (int k = 0; k < 2; k++)
        {
            EIdent e;
            e.approach = 6;
            e.sort = 2;
            e.type = 1;
            e.word10 = 5;
            Words id = eident(w, e);
            id[4] = (uint64_t)(10 * (k ? 100 : 102) + 1);
            markSuperelement(w, id, k ? 0 : 2);
            rods.push_back(id);
            Words data;
            for (int step = 1; step <= 2; step++)
                data.insert(data.end(), {w.real(0.1 * step), w.real(5.0 + k), w.real(0.0),
                                         w.real(0.0), w.real(0.0)});
            rods.push_back(data);
        }
        w.table("OES2    ", rods);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_handover_hist").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> root = datasets(lib.get());
        std::map<std::string, Dataset> se2 = superelementTwo(lib.get());
        ASSERT_FALSE(se2.empty());
        ASSERT_EQ(se2.count("HIST.D.N:1"), 1u);
        ASSERT_EQ(root.count("HIST.D.N:1"), 1u);
        EXPECT_EQ(se2["HIST.D.N:1"].ncol, 2);
        EXPECT_EQ(root["HIST.D.N:1"].ncol, 2);
        ASSERT_EQ(se2.count("HIST.D.N:2"), 1u);
        EXPECT_EQ(se2["HIST.D.N:2"].ncol, 1);
        EXPECT_EQ(root.count("HIST.D.N:2"), 0u);
        // each object's rod history holds its own rod
        auto fromOES2 = [](std::map<std::string, Dataset>& ds) {
            int n = 0;
            for (auto& d : ds)
                if (d.second.att["DataSource"] == "OES2    " && d.first.rfind("HIST.", 0) == 0)
                {
                    n++;
                    EXPECT_EQ(d.second.ncol, 1) << d.first;
                }
            return n;
        };
        EXPECT_GT(fromOES2(root), 0);
        EXPECT_GT(fromOES2(se2), 0);
    }
}

// grids 1 to 3 of the structure, 4 and 5 of the fluid; rods 101 and 102
// on the structure, 103 in the fluid
Writer structureAndFluid(const char* label)
{
    Writer w;
    w.ws = 4;
    w.label(label);
    lineGrids(w, 5, [](int k) { return k <= 3 ? 0 : (uint64_t)(uint32_t)-1; });
    w.table("GEOM2   ", {{3001, 30, 48, 101, 30, 1, 2, 102, 30, 2, 3, 103, 30, 4, 5}});
    return w;
}

// A model with fluid elements: stress and force tables carry the fluid's
// velocity, acceleration and pressure from its entries; without structural
// entries nothing else. Grid tables name the structure or the fluid they
// hold.
TEST(NASOP2Res, FluidElementsGiveAcousticQuantities)
{
    Entry nopressure = [](const Writer& w, const EIdent& i, int) {
        Words r;
        for (int k = 1; k < i.word10; k++)
            r.push_back(k == 9 ? (uint64_t)(uint32_t)-1 : w.real(0.25 * k));
        return r;
    };
    EIdent shell;
    EIdent fluid;
    fluid.type = 76;
    struct Case
    {
        const char* what;
        std::vector<EIdent> subs;
        Entry entry;
        std::vector<std::string> want, absent;
    };
    const Case cases[] = {
        {"structure and fluid", {shell, fluid}, plainEntry,
         {"S.E:1:1", "V.[ACOUSTIC].E:1:1", "A.[ACOUSTIC].E:1:1", "PRES.[ACOUSTIC].E:1:1"},
         {}},
        {"fluid without pressure", {fluid}, nopressure,
         {"V.[ACOUSTIC].E:1:1", "A.[ACOUSTIC].E:1:1"},
         {"S.E:1:1", "PRES.[ACOUSTIC].E:1:1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = structureAndFluid("NX10.1  ");
        eblockOf(w, "OES1X   ", c.subs, 2, c.entry);
        Lib lib;
        vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_acoustic").c_str());
        ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
        std::map<std::string, Dataset> ds = datasets(lib.get());
        for (const std::string& n : c.want)
            EXPECT_EQ(ds.count(n), 1u) << n;
        for (const std::string& n : c.absent)
            EXPECT_EQ(ds.count(n), 0u) << n;
    }
    // the domain of a newer file's grid tables: the structure's motion,
    // the fluid's pressure
    Writer w = structureAndFluid("NX2019.2");
    std::vector<Words> recs;
    for (int domain : {-1, 1})
    {
        Ident i;
        i.subcase = domain < 0 ? 1 : 2;
        Words id = ident(w, i);
        id[13] = (uint64_t)(uint32_t)domain;
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= 5; k++)
        {
            data.insert(data.end(), {(uint64_t)(10 * k + 1), k <= 3 ? 1u : 2u});
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(1.0));
        }
        recs.push_back(data);
    }
    w.table("OUGV1   ", recs);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_domain").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    EXPECT_EQ(ds.count("D.[STRUCT].N:1:1"), 1u);
    ASSERT_EQ(ds.count("PRES.[FLUID].N:2:1"), 1u);
    EXPECT_EQ(ds["PRES.[FLUID].N:2:1"].nrow, 1);
}

// As histories: a force block's fluid entries give the fluid element's
// velocity, acceleration and pressure histories, one value set per element.
TEST(NASOP2Res, FluidElementsGiveAcousticHistories)
{
    Writer w = structureAndFluid("NX10.1  ");
    std::vector<Words> recs;
    for (int k = 0; k < 2; k++)
    {
        EIdent e;
        e.approach = 6;
        e.sort = 2;
        e.table = 4;
        e.type = k ? 76 : 1;
        e.word10 = k ? 10 : 3;
        Words id = eident(w, e);
        id[4] = (uint64_t)(10 * (k ? 103 : 101) + 1);
        recs.push_back(id);
        Words data;
        for (int step = 1; step <= 2; step++)
        {
            data.push_back(w.real(0.1 * step));
            for (int j = 1; j < e.word10; j++)
                data.push_back(w.real(10 * step + j));
        }
        recs.push_back(data);
    }
    w.table("OEF2    ", recs);
    Lib lib;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_acoustic_hist").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    for (const char* n : {"HIST.V.[ACOUSTIC].E:1", "HIST.A.[ACOUSTIC].E:1", "HIST.PRES.[ACOUSTIC].E:1"})
        EXPECT_EQ(ds.count(n), 1u) << n;
}

// Scanning for grids, subtables of every grid that follow one another in
// the same layout are taken whole without their entries being read; a
// subtable of fewer grids after them is still found out.
TEST(NASOP2Res, WholeSubtablesNeedNoScan)
{
    Writer w = model(4, "NX10.1  ", 20);
    std::vector<Words> recs;
    for (int sc = 1; sc <= 4; sc++)
    {
        Ident i;
        i.subcase = sc;
        recs.push_back(ident(w, i));
        recs.push_back(entries(w, sc == 4 ? 5 : 20));
    }
    w.table("OUGV1   ", recs);
    Lib lib;
    lib.get()->convention = 0x4;
    vdm_NASLibOpen(lib.get(), writeFile(w.b, "res_skiptest").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib.get()->errtext;
    std::map<std::string, Dataset> ds = datasets(lib.get());
    for (int sc = 1; sc <= 3; sc++)
    {
        std::string n = "D.N:" + std::to_string(sc) + ":1";
        ASSERT_EQ(ds.count(n), 1u) << n;
        EXPECT_EQ(ds[n].ncol, 20) << n;
        EXPECT_EQ(ds[n].att.count("Link.Index"), 0u) << n;
    }
    ASSERT_EQ(ds.count("D.N:4:1"), 1u);
    EXPECT_EQ(ds["D.N:4:1"].ncol, 5);
    EXPECT_EQ(ds["D.N:4:1"].att["Link.Index"], "INDX.NODE.T:1");
}
} // namespace test_vdm_nasop2res
