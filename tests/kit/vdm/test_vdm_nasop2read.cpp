// Values of OUTPUT2 datasets read through the reader's slots: the real
// files against the independent reader's samples, refusals, whole and
// column reads, complex forms, the fixed element layouts and the faults
// of a file whose entries do not fit its model.
#include "../kit_test_util.h"
#include "nasop2_writer.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vdm_nasop2grid.h"
#include "vdm_nasop2read_impl.h"
#include "vdm_lman.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_sprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vut_err.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_nasop2read
{
using nasop2writer::Writer;
using nasop2writer::writeFile;
typedef std::vector<uint64_t> Words;

std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

struct Table
{
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> lib{vdm_NASLibBegin(), vdm_NASLibEnd};
    std::unique_ptr<vdm_DataFun, void (*)(vdm_DataFun*)> df{vdm_DataFunBegin(), vdm_DataFunEnd};
    Table() { vdm_NASLibDataFun(lib.get(), df.get()); }
    vdm_DataFun* f() { return df.get(); }
    bool open(const std::string& path)
    {
        vdm_DataFunOpen(f(), 0, path.c_str(), 10);
        return vdm_DataFunError(f()) == 0;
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
    int64_t length(int idst)
    {
        char s[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(f(), idst, s, &lrec, &nrow, &ncol, &type);
        return lrec * (type == 6 ? 2 : 1);
    }
    // the whole dataset as floats (pairs as two)
    std::vector<float> read(const std::string& name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        std::vector<float> v((size_t)length(idst));
        vdm_DataFunReadDataset(f(), idst, v.data());
        EXPECT_EQ(vdm_DataFunError(f()), 0) << name;
        return v;
    }
    std::vector<int> ints(const std::string& name)
    {
        int idst = find(name);
        std::vector<int> v(idst >= 0 ? (size_t)length(idst) : 0);
        if (idst >= 0)
            vdm_DataFunReadDataset(f(), idst, v.data());
        return v;
    }
    // node number of a grid id from the node id dataset
    int node(int id)
    {
        std::vector<int> ids = ints("NID.N");
        for (size_t k = 0; k < ids.size(); k++)
            if (ids[k] == id)
                return (int)k + 1;
        return 0;
    }
    int elem(int id)
    {
        std::vector<int> ids = ints("EID.E");
        for (size_t k = 0; k < ids.size(); k++)
            if (ids[k] == id)
                return (int)k + 1;
        return 0;
    }
};

// the numbers of the array after "key": in the result object of the
// expected.json that names the result and its key
std::vector<double> sample(const std::string& json, const std::string& result,
                           const std::string& key, const std::string& field)
{
    std::string head = "\"result\": \"" + result + "\",";
    for (size_t at = json.find(head); at != std::string::npos; at = json.find(head, at + 1))
    {
        size_t k = json.find("\"key\":", at);
        size_t q1 = json.find('"', k + 6), q2 = json.find('"', q1 + 1);
        if (json.substr(q1 + 1, q2 - q1 - 1) != key)
            continue;
        size_t f = json.find("\"" + field + "\":", at);
        size_t b = json.find_first_of("[0123456789-", json.find(':', f) + 1);
        std::vector<double> out;
        if (json[b] != '[')
        {
            out.push_back(std::atof(json.c_str() + b));
            return out;
        }
        size_t e = json.find(']', b);
        std::string body = json.substr(b + 1, e - b - 1);
        for (char& c : body)
            if (c == ',')
                c = ' ';
        std::istringstream in(body);
        double v;
        while (in >> v)
            out.push_back(v);
        return out;
    }
    return {};
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void expectNear(const std::vector<float>& got, size_t at, const std::vector<double>& want,
                size_t n)
{
    ASSERT_GE(want.size(), n);
    ASSERT_GE(got.size(), at + n);
    for (size_t k = 0; k < n; k++)
        EXPECT_NEAR(got[at + k], want[k], 1e-6 + 1e-6 * std::fabs(want[k])) << "component " << k;
}

// Displacements, eigenvectors, constraint forces and solid stresses of the
// real files equal the independent reader's first and last rows.
TEST(NASOP2Read, RealFilesMatchTheIndependentReader)
{
    struct Case
    {
        const char* file;
        const char* dataset;
        const char* result;
        const char* key;
        bool element; // one location per element (the element centre)
    };
    const Case cases[] = {
        {"unit_pload4_ctetra10/ctetra10.op2", "D.N:1:1", "displacements", "1", false},
        {"unit_pload4_ctetra10/ctetra10.op2", "S.E:1:1", "stress.ctetra_stress", "1", true},
        {"unit_pload4_ctetra10/ctetra10.op2", "S.E:2:1", "stress.ctetra_stress", "2", true},
        {"unit_pload4_chexa/chexa.op2", "R.N:1:1", "spc_forces", "1", false},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2", "D.N:1:1",
         "eigenvectors", "1", false},
        {"d173_64bit/d173.op2", "D.N:1:1", "displacements", "1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.dataset);
        std::string dir = dataDir() + c.file;
        std::string json = slurp(dir.substr(0, dir.rfind('/')) + "/expected.json");
        Table t;
        ASSERT_TRUE(t.open(dir));
        std::vector<float> v = t.read(c.dataset);
        int first = (int)sample(json, c.result, c.key, "first_id").at(0);
        int last = (int)sample(json, c.result, c.key, "last_id").at(0);
        std::vector<double> row0 = sample(json, c.result, c.key, "row0_step0");
        std::vector<double> rowl = sample(json, c.result, c.key, "rowlast_steplast");
        int n0 = c.element ? t.elem(first) : t.node(first);
        int nl = c.element ? t.elem(last) : t.node(last);
        ASSERT_GT(n0, 0);
        ASSERT_GT(nl, 0);
        // solids: the first row is the element centre, (xx, yy, zz, xy, yz, zx)
        expectNear(v, (size_t)(n0 - 1) * 6, row0, 6);
        if (!c.element)
            expectNear(v, (size_t)(nl - 1) * 6, rowl, 6);
    }
}

// Composite plies of a real file: the first ply of the first layered
// element (a quadrilateral) is the independent reader's first row,
// (o11, o22, 0, t12, 0, 0).
TEST(NASOP2Read, CompositePliesOfARealFile)
{
    std::string path = dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";
    std::string json = slurp(path.substr(0, path.rfind('/')) + "/expected.json");
    Table t;
    ASSERT_TRUE(t.open(path));
    const struct
    {
        const char* dataset;
        const char* result;
    } cases[] = {{"S.[PLY].E:1:1", "stress.cquad4_composite_stress"},
                 {"E.[PLY].E:1:1", "strain.cquad4_composite_strain"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dataset);
        std::vector<double> row0 = sample(json, c.result, "1", "row0_step0");
        ASSERT_GE(row0.size(), 3u);
        std::vector<float> v = t.read(c.dataset);
        expectNear(v, 0, {row0[0], row0[1], 0.0, row0[2], 0.0, 0.0}, 6);
    }
}

// The library manager builds the model of a real file and loads its
// displacements and solid stresses as states, with the independent
// reader's values.
TEST(NASOP2Read, LibraryManagerLoadsModelAndStates)
{
    struct Case
    {
        const char* file;
        const char* dataset;
        const char* result;
        int parent; // 1 nodes, 4 elements
    };
    const Case cases[] = {
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2", "D.N:1:1",
         "eigenvectors", 1},
        {"unit_pload4_ctetra10/ctetra10.op2", "S.E:1:1", "stress.ctetra_stress", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dataset);
        std::string path = dataDir() + c.file;
        std::string json = slurp(path.substr(0, path.rfind('/')) + "/expected.json");
        Table t;
        ASSERT_TRUE(t.open(path));
        vdm_LMan* lm = vdm_LManBegin();
        vdm_LManSetObject(lm, VDM_DATAFUN, t.f());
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
        EXPECT_EQ(c.parent == 1 ? nn : ne, (int)(c.parent == 1 ? t.ints("NID.N").size()
                                                              : t.ints("EID.E").size()));
        vis_State* s = vis_StateBegin();
        vis_StateSetObject(s, 2070, gf);
        vis_RProp* r = vis_RPropBegin();
        vis_RPropDef(r, c.parent, 0);
        vis_RPropSetDatasetName(r, c.dataset);
        vdm_LManLoadState(lm, s, r);
        ASSERT_EQ(vdm_LManError(lm), 0);
        int first = (int)sample(json, c.result, "1", "first_id").at(0);
        std::vector<double> row0 = sample(json, c.result, "1", "row0_step0");
        // the model's entity carrying the first id
        int at = 0;
        for (int i = 1; i <= (c.parent == 1 ? nn : ne); i++)
        {
            int id = 0;
            if (c.parent == 1)
                vis_ConnectNodeAssoc(con, 10, 1, &i, &id);
            else
                vis_ConnectElemAssoc(con, 10, 1, &i, &id);
            if (id == first)
                at = i;
        }
        ASSERT_GT(at, 0);
        std::vector<float> v(6);
        vis_StateData(s, 1, &at, v.data());
        expectNear(v, 0, row0, 6);
        vis_RPropEnd(r);
        vis_StateEnd(s);
        vis_ModelFreeObjects(model);
        vis_ModelEnd(model);
        vdm_LManEnd(lm);
    }
}

// The section table of a layered model read for chosen elements: a number
// outside the model has no entry (and is not looked up).
TEST(NASOP2Read, SectionTableByColumns)
{
    Table t;
    ASSERT_TRUE(t.open(dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2"));
    int idst = t.find("ELEM.SECT.E:1");
    ASSERT_GE(idst, 0);
    std::vector<int> whole = t.ints("ELEM.SECT.E:1");
    ASSERT_FALSE(whole.empty());
    const int list[3] = {2, 100000, 1};
    int64_t off[4] = {7, 7, 7, 7};
    // callers hand a buffer of the record's size, as the library manager does
    std::vector<int> v(whole.size(), 0);
    vdm_DataFunReadDatasetCols(t.f(), idst, 3, list, v.data(), off);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], -1);
    EXPECT_EQ(off[2], 1);
    EXPECT_EQ(off[3], 2);
    EXPECT_EQ(v[0], whole[1]);
    EXPECT_EQ(v[1], whole[0]);
}

// Element energies and bar forces of the modes file: the first element of
// each table as the independent reader has it; bar forces in the kit's
// order (axial, the two bending moments with the element's sign
// convention, torque, the two shears).
TEST(NASOP2Read, EnergiesAndForcesOfARealFile)
{
    std::string path = dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";
    std::string json = slurp(path.substr(0, path.rfind('/')) + "/expected.json");
    Table t;
    ASSERT_TRUE(t.open(path));
    const char* energy = "strain_energy.cquad4_strain_energy";
    int quad = t.elem((int)sample(json, energy, "1", "first_id").at(0));
    ASSERT_GT(quad, 0);
    std::vector<double> e = sample(json, energy, "1", "row0_step0");
    ASSERT_EQ(e.size(), 3u);
    const char* names[3] = {"SE.E:1:1", "SE_PERCENT.E:1:1", "SE_DENSITY.E:1:1"};
    for (int k = 0; k < 3; k++)
    {
        SCOPED_TRACE(names[k]);
        std::vector<float> v = t.read(names[k]);
        expectNear(v, (size_t)quad - 1, {e[(size_t)k]}, 1);
    }
    const char* force = "force.cbar_force";
    int bar = t.elem((int)sample(json, force, "1", "first_id").at(0));
    ASSERT_GT(bar, 0);
    // bending_moment_a1, a2, b1, b2, shear1, shear2, axial, torque
    std::vector<double> f = sample(json, force, "1", "row0_step0");
    ASSERT_EQ(f.size(), 8u);
    std::vector<float> v = t.read("SFM.E:1:1");
    expectNear(v, (size_t)(bar - 1) * 8, {f[6], -f[1], -f[0], f[7], f[4], f[5], 0.0, 0.0}, 8);
}

// The model datasets are answered from memory; the result of an unknown
// index is refused without touching the offsets, a library dataset with
// -2 in the first offset.
TEST(NASOP2Read, RefusalsAndModelDatasets)
{
    Table t;
    ASSERT_TRUE(t.open(dataDir() + "unit_pload4_ctetra10/ctetra10.op2"));
    std::vector<double> x(30);
    int ix = t.find("X.N");
    ASSERT_GE(ix, 0);
    vdm_DataFunReadDataset(t.f(), ix, x.data());
    EXPECT_EQ(vdm_DataFunError(t.f()), 0);
    // grid 26 lies at (0.5, 0.5, 0), as the deck has it
    int n26 = t.node(26);
    ASSERT_GT(n26, 0);
    EXPECT_DOUBLE_EQ(x[(size_t)(n26 - 1) * 3], 0.5);
    EXPECT_DOUBLE_EQ(x[(size_t)(n26 - 1) * 3 + 1], 0.5);
    EXPECT_DOUBLE_EQ(x[(size_t)(n26 - 1) * 3 + 2], 0.0);

    int num = 0;
    vdm_DataFunNumDataset(t.f(), &num);
    float v[8] = {0};
    int list[1] = {1};
    for (int idst : {-1, num})
    {
        int64_t off[2] = {77, 77};
        vdm_DataFunReadDatasetCols(t.f(), idst, 1, list, v, off);
        EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_VALUE);
        EXPECT_EQ(off[0], 77);
        EXPECT_NE(std::string(t.lib->errtext).find("idst= " + std::to_string(idst)),
                  std::string::npos);
    }
    // a library dataset (a further superelement) has no values of its own
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(t.f(), &lib);
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "SEMESH.L:9", 0, 0, 0, 0);
    vdm_LibraryAppendDataset(lib, d);
    int64_t off[2] = {77, 77};
    vdm_DataFunReadDatasetCols(t.f(), num, 1, list, v, off);
    EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_OPERATION);
    EXPECT_EQ(off[0], -2);
    EXPECT_NE(std::string(t.lib->errtext).find("is a library dataset"), std::string::npos);
}

// three grids on a line with rods between them
Writer model(int ws, int ngrid, bool big = false)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    Words grid = {4501, 45, 1};
    for (int k = 1; k <= ngrid; k++)
        grid.insert(grid.end(), {(uint64_t)k, 0, w.real(k), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    Words rods = {3001, 30, 48};
    for (int k = 1; k < ngrid; k++)
        rods.insert(rods.end(), {(uint64_t)(100 + k), 30, (uint64_t)k, (uint64_t)(k + 1)});
    w.table("GEOM2   ", {rods});
    return w;
}

Words gridIdent(int sortcode, int format, int len)
{
    Words r(146, 0);
    r[0] = 11; // statics, device 1
    r[1] = (uint64_t)(sortcode * 1000 + 1);
    r[3] = 1;
    r[8] = (uint64_t)format;
    r[9] = (uint64_t)len;
    for (int k = 50; k < 146; k++)
        r[(size_t)k] = 0x20202020u;
    return r;
}

// Grids 1 and 3 in the table (2 absent), and an id the model lacks.
TEST(NASOP2Read, GridValuesWholeAndByColumns)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w = model(ws, 3);
        Words data;
        for (int g : {1, 99, 3})
        {
            data.insert(data.end(), {(uint64_t)(10 * g + 1), 1});
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(g * 10 + c));
        }
        w.table("OUGV1   ", {gridIdent(0, 1, 8), data});
        std::string path = writeFile(w.b, "read_grid");
        Table t;
        ASSERT_TRUE(t.open(path));
        std::vector<float> v = t.read("D.N:1:1");
        ASSERT_EQ(v.size(), 18u);
        for (int c = 0; c < 6; c++)
        {
            EXPECT_FLOAT_EQ(v[(size_t)c], 10.0f + c);
            EXPECT_FLOAT_EQ(v[(size_t)(6 + c)], 0.0f);
            EXPECT_FLOAT_EQ(v[(size_t)(12 + c)], 30.0f + c);
        }
        // marking: the absent grid shows the undefined pattern
        vdm_DataFunSetMode(t.f(), 1, 1);
        v = t.read("D.N:1:1");
        uint32_t bits;
        std::memcpy(&bits, &v[6], 4);
        EXPECT_EQ(bits, 0xffffffffu);
        EXPECT_FLOAT_EQ(v[12], 30.0f);
        vdm_DataFunSetMode(t.f(), 1, 0);
        // columns: the list in any order, values in file order
        struct Cols
        {
            std::vector<int> list;
            std::vector<int64_t> offsets;
            std::vector<float> first; // the first value of each packed group
        };
        const Cols cols[] = {
            {{1, 2, 3}, {0, -1, 6, 12}, {10, 30}},
            {{3, 1}, {6, 0, 12}, {10, 30}},
            {{2}, {-1, 0}, {}},
        };
        int idst = t.find("D.N:1:1");
        for (const Cols& c : cols)
        {
            std::vector<int64_t> off(c.list.size() + 1, 55);
            std::vector<float> p(18, -1.0f);
            vdm_DataFunReadDatasetCols(t.f(), idst, (int)c.list.size(), c.list.data(), p.data(),
                                       off.data());
            EXPECT_EQ(vdm_DataFunError(t.f()), 0);
            EXPECT_EQ(off, c.offsets);
            for (size_t k = 0; k < c.first.size(); k++)
                EXPECT_FLOAT_EQ(p[6 * k], c.first[k]);
        }
    }
}

// The entries of one logical record split into physical records of every
// kind of size: shorter than an entry, a few entries, longer than what one
// delivery holds, none a whole number of entries (so entries straddle the
// splits). Every grid's values read back, in every word size and byte order.
TEST(NASOP2Read, GridValuesAcrossPhysicalRecordsOfAnySize)
{
    const int ngrid = 1200;
    const std::vector<size_t> sizes = {5, 66, 65, 8300, 1, 63, 1100};
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(testing::Message() << ws << (big ? " big" : ""));
            Writer w = model(ws, ngrid, big);
            std::vector<int64_t> data;
            for (int g = 1; g <= ngrid; g++)
            {
                data.insert(data.end(), {(int64_t)(10 * g + 1), 1});
                for (int c = 0; c < 6; c++)
                    data.push_back((int64_t)w.real(g + 0.125 * c));
            }
            std::vector<std::vector<int64_t>> parts;
            size_t at = 0;
            for (size_t n : sizes)
            {
                parts.emplace_back(data.begin() + (long)at, data.begin() + (long)(at + n));
                at += n;
            }
            ASSERT_EQ(at, data.size());
            w.blockHead("OUGV1   ");
            Words ident = gridIdent(0, 1, 8);
            w.logical({std::vector<int64_t>(ident.begin(), ident.end())}, -4);
            w.logical(parts, -5);
            w.blockEnd();
            Table t;
            ASSERT_TRUE(t.open(writeFile(w.b, "read_split")));
            std::vector<float> v = t.read("D.N:1:1");
            ASSERT_EQ(v.size(), (size_t)ngrid * 6);
            int wrong = 0;
            for (int g = 1; g <= ngrid; g++)
                for (int c = 0; c < 6; c++)
                    wrong += v[(size_t)(6 * (g - 1) + c)] != (float)(g + 0.125 * c);
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(v[6 * 1199 + 5], 1200.625f);
        }
}

// A complex table of real and imaginary parts: two datasets of single
// values, or one of pairs.
TEST(NASOP2Read, ComplexValuesAsTwoDatasetsAndAsPairs)
{
    for (int convention : {0, 0x100000})
    {
        SCOPED_TRACE(convention);
        Writer w = model(4, 2);
        Words data;
        for (int g : {1, 2})
        {
            data.insert(data.end(), {(uint64_t)(10 * g + 1), 1});
            for (int c = 0; c < 12; c++)
                data.push_back(w.real(g * 100 + c));
        }
        w.table("OUGV1   ", {gridIdent(1, 2, 14), data});
        Table t;
        vdm_DataFunSetConvention(t.f(), convention);
        ASSERT_TRUE(t.open(writeFile(w.b, "read_complex")));
        if (convention == 0)
        {
            std::vector<float> re = t.read("D.N:1:1");
            std::vector<float> im = t.read("D.I.N:1:1");
            ASSERT_EQ(re.size(), 12u);
            ASSERT_EQ(im.size(), 12u);
            EXPECT_FLOAT_EQ(re[0], 100.0f); // word 2
            EXPECT_FLOAT_EQ(re[5], 105.0f); // word 7
            EXPECT_FLOAT_EQ(im[0], 106.0f); // word 8
            EXPECT_FLOAT_EQ(im[11], 211.0f);
        }
        else
        {
            std::vector<float> p = t.read("D.N:1:1");
            ASSERT_EQ(p.size(), 24u);
            EXPECT_FLOAT_EQ(p[0], 100.0f); // (word 2, word 8)
            EXPECT_FLOAT_EQ(p[1], 106.0f);
            EXPECT_FLOAT_EQ(p[2], 101.0f); // (word 3, word 9)
            EXPECT_FLOAT_EQ(p[3], 107.0f);
            EXPECT_FLOAT_EQ(p[12], 200.0f);
        }
    }
}

using nasop2writer::elemIdent;

// grids 1 to 6 on two rows and the four-node shells 1 (grids 1 2 5 4) and
// 2 (2 3 6 5), with further element records after them and further
// geometry records (systems) after the grids
Writer quadModel(const std::vector<Words>& more = {}, const char* producer = "NX10.1  ",
                 const std::vector<Words>& systems = {})
{
    Writer w;
    w.ws = 4;
    w.big = false;
    w.label(producer);
    Words grid = {4501, 45, 1};
    for (int k = 1; k <= 6; k++)
        grid.insert(grid.end(),
                    {(uint64_t)k, 0, w.real(k % 3), w.real(k / 3), w.real(0), 0, 0, 0});
    std::vector<Words> geometry = {grid};
    geometry.insert(geometry.end(), systems.begin(), systems.end());
    w.table("GEOM1   ", geometry);
    auto R = [&](double d) { return w.real(d); };
    Words quads = {2958, 51, 177};
    quads.insert(quads.end(), {1, 2, 1, 2, 5, 4, R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)});
    quads.insert(quads.end(), {2, 2, 2, 3, 6, 5, R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)});
    std::vector<Words> records = {quads};
    records.insert(records.end(), more.begin(), more.end());
    w.table("GEOM2   ", records);
    return w;
}

// A CQUAD4 centre-output stress entry, read whole and for one element, and
// a table cut short that leaves the prefill.
TEST(NASOP2Read, ShellStressesOfAFile)
{
    Writer w = quadModel();
    auto R = [&](double d) { return w.real(d); };
    Words data;
    for (int e : {2, 1})
    {
        data.push_back((uint64_t)(10 * e + 1));
        // fibre 1: distance, sx, sy, txy, angle, major, minor, von Mises
        const double f1[8] = {-0.5, 10.0 * e, 20, 5, 0, 0, 0, 7.0 * e};
        const double f2[8] = {0.5, 11, 21, 6, 0, 0, 0, 8};
        for (double x : f1)
            data.push_back(R(x));
        for (double x : f2)
            data.push_back(R(x));
    }
    w.table("OES1X1  ", {elemIdent(5, 33, 17), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_quad")));
    // shells are sectioned: each element holds its two fibres, bottom first
    std::vector<float> s = t.read("S.E:1:1");
    ASSERT_EQ(s.size(), 24u);
    int e1 = t.elem(1);
    ASSERT_GT(e1, 0);
    const float want[12] = {10, 20, 0, 5, 0, 0, 11, 21, 0, 6, 0, 0};
    for (int k = 0; k < 12; k++)
        EXPECT_FLOAT_EQ(s[(size_t)(e1 - 1) * 12 + k], want[k]) << k;
    EXPECT_FLOAT_EQ(s[(size_t)(2 - e1) * 12], 20.0f);
    int idst = t.find("S.E:1:1");
    int list[1] = {e1};
    int64_t off[2] = {9, 9};
    // a column read takes a buffer of the whole record
    float p[24] = {0};
    vdm_DataFunReadDatasetCols(t.f(), idst, 1, list, p, off);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], 12);
    EXPECT_FLOAT_EQ(p[0], 10.0f);
    EXPECT_FLOAT_EQ(p[6], 11.0f);
}

// The design cycle of a design-cycle table (HISADD of producer family 2,
// DESCYC of family 7, whose last group stands) is in the names of the
// element results; a table of the other family's name is passed over.
TEST(NASOP2Read, DesignCycleInElementResultNames)
{
    struct Case
    {
        const char* producer;
        const char* table;
        std::vector<uint64_t> words;
        const char* name;
    } cases[] = {
        {"MSCNAST ", "HISADD  ", {4, 0, 0, 0, 0, 0, 0}, "S.[DesignCycle=4].E:1:1"},
        {"NX10.1  ", "DESCYC  ", {2, 0, 0, 5, 0, 0}, "S.[DesignCycle=5].E:1:1"},
        {"NX10.1  ", "HISADD  ", {4, 0, 0, 0, 0, 0, 0}, "S.E:1:1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table + std::string(c.producer));
        Writer w = quadModel({}, c.producer);
        w.table(c.table, {c.words});
        auto R = [&](double d) { return w.real(d); };
        Words data;
        for (int e : {1, 2})
        {
            data.push_back((uint64_t)(10 * e + 1));
            for (int k = 0; k < 16; k++)
                data.push_back(R(k == 1 ? 10.0 * e : 0.0));
        }
        w.table("OES1X1  ", {elemIdent(5, 33, 17), data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_cycle")));
        ASSERT_GE(t.find(c.name), 0);
        EXPECT_EQ(t.read(c.name).size(), 24u);
    }
}

// The record length bounds every write: a table whose entries name more
// elements than the model declares for its dataset writes no further.
TEST(NASOP2Read, NothingLandsPastTheRecord)
{
    Writer w = model(4, 3);
    Words data;
    for (int g : {1, 2, 3})
    {
        data.insert(data.end(), {(uint64_t)(10 * g + 1), 1});
        for (int c = 0; c < 6; c++)
            data.push_back(w.real(1));
    }
    w.table("OUGV1   ", {gridIdent(0, 1, 8), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_bound")));
    int idst = t.find("D.N:1:1");
    ASSERT_GE(idst, 0);
    // a caller's buffer of exactly the record length, with a guard after
    std::vector<float> v((size_t)t.length(idst) + 4, -7.0f);
    vdm_DataFunReadDataset(t.f(), idst, v.data());
    for (size_t k = (size_t)t.length(idst); k < v.size(); k++)
        EXPECT_FLOAT_EQ(v[k], -7.0f);
}
// Every word no entry writes reads as the prefill, wherever the gaps lie:
// before the first entry, between entries, after the last, in entries of
// fewer values than the dataset holds, and for elements as for grids;
// zeros, or the bytes 0xff when values are marked undefined. The caller's
// buffer holds something else before each read.
TEST(NASOP2Read, GapsReadAsThePrefillWhereverTheyLie)
{
    Writer w = model(4, 6);
    Words data;
    // grids 2, 3 and 5 of six; grid 3 in the middle again, later
    for (int g : {3, 2, 5, 3})
    {
        data.insert(data.end(), {(uint64_t)(10 * g + 1), 1});
        for (int c = 0; c < 6; c++)
            data.push_back(w.real(g * 10 + c));
    }
    w.table("OUGV1   ", {gridIdent(0, 1, 8), data});
    // rod stresses of rods 102 and 104 of five
    Words rods;
    for (int e : {104, 102})
    {
        rods.push_back((uint64_t)(10 * e + 1));
        for (int k = 1; k < 5; k++)
            rods.push_back(w.real(e + k));
    }
    w.table("OES1X1  ", {nasop2writer::elemIdent(5, 1, 5), rods});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_gaps")));
    for (int mark : {0, 1})
    {
        SCOPED_TRACE(mark);
        vdm_DataFunSetMode(t.f(), 1, mark);
        const uint32_t fill = mark ? 0xffffffffu : 0u;
        auto bits = [](float f)
        {
            uint32_t u;
            std::memcpy(&u, &f, 4);
            return u;
        };
        int d = t.find("D.N:1:1");
        ASSERT_GE(d, 0);
        std::vector<float> v((size_t)t.length(d), 42.0f);
        ASSERT_EQ(v.size(), 36u);
        vdm_DataFunReadDataset(t.f(), d, v.data());
        for (int g = 1; g <= 6; g++)
            for (int c = 0; c < 6; c++)
            {
                float got = v[(size_t)(g - 1) * 6 + c];
                if (g == 2 || g == 3 || g == 5)
                    EXPECT_FLOAT_EQ(got, (float)(g * 10 + c)) << g << " " << c;
                else
                    EXPECT_EQ(bits(got), fill) << g << " " << c;
            }
        int s = -1;
        for (const char* name : {"S.E:1:1", "SA.E:1:1"})
            if (s < 0)
                s = t.find(name);
        ASSERT_GE(s, 0);
        std::vector<float> e((size_t)t.length(s), 42.0f);
        vdm_DataFunReadDataset(t.f(), s, e.data());
        ASSERT_EQ(vdm_DataFunError(t.f()), 0);
        ASSERT_EQ(e.size() % 5, 0u);
        const size_t per = e.size() / 5;
        int held = 0;
        for (int r = 1; r <= 5; r++)
        {
            bool any = false, filled = true;
            for (size_t k = 0; k < per; k++)
            {
                uint32_t b = bits(e[(size_t)(r - 1) * per + k]);
                any = any || (b != fill && e[(size_t)(r - 1) * per + k] != 42.0f);
                filled = filled && b == fill;
            }
            if (r == 2 || r == 4)
                held += any ? 1 : 0;
            else
                EXPECT_TRUE(filled) << "rod " << 100 + r;
        }
        EXPECT_EQ(held, 2);
    }
    // complex values as pairs go in value by value: grids 4 and 2 of five
    Writer c = model(4, 5);
    Words pairs;
    for (int g : {4, 2})
    {
        pairs.insert(pairs.end(), {(uint64_t)(10 * g + 1), 1});
        for (int k = 0; k < 12; k++)
            pairs.push_back(c.real(g * 100 + k));
    }
    c.table("OUGV1   ", {gridIdent(1, 2, 14), pairs});
    Table p;
    vdm_DataFunSetConvention(p.f(), 0x100000);
    ASSERT_TRUE(p.open(writeFile(c.b, "read_gaps_pairs")));
    int d = p.find("D.N:1:1");
    ASSERT_GE(d, 0);
    std::vector<float> v((size_t)p.length(d), 42.0f);
    ASSERT_EQ(v.size(), 60u);
    vdm_DataFunReadDataset(p.f(), d, v.data());
    for (int g = 1; g <= 5; g++)
        for (int k = 0; k < 6; k++)
        {
            const float* at = &v[(size_t)(g - 1) * 12 + 2 * (size_t)k];
            bool held = g == 2 || g == 4;
            EXPECT_FLOAT_EQ(at[0], held ? (float)(g * 100 + k) : 0.0f) << g << " " << k;
            EXPECT_FLOAT_EQ(at[1], held ? (float)(g * 100 + 6 + k) : 0.0f) << g << " " << k;
        }
}

// The buffer filled as a read goes: words before the first write, between
// writes and after the last read as the prefill, values written behind the
// filled part stay, and an element's midsides made from its corners stay
// when elements after it are written or filled.
TEST(NASOP2Read, BufferFilledAsTheReadGoes)
{
    vdm_NASOP2ReadCache cache;
    cache.numelem = 3;
    cache.nnodes = {8, 4, 8};
    cache.topo.shape = {SYS_SHAPE_QUADRILATERAL, SYS_SHAPE_QUADRILATERAL, SYS_SHAPE_QUADRILATERAL};
    cache.topo.maxi = {3, 0, 3};
    cache.topo.maxj = {0, 0, 0};
    const int c = 2;
    std::vector<float> buf(20 * c + 3, 42.0f);
    vdm_nasop2read::Read r;
    r.cache = &cache;
    r.out = buf.data();
    r.limit = 20 * c;
    r.filled = 0;
    r.fillbyte = 0xff;
    // the third element's corners, then the first's, then one value of the
    // second
    const float e3[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    r.putRun(12 * c, e3, 8);
    r.fillMidside(3, 12 * c, c);
    const float e1[8] = {10, 11, 20, 21, 30, 31, 40, 41};
    r.putRun(0, e1, 8);
    r.fillMidside(1, 0, c);
    r.put(8 * c + 3, 99.0f);
    r.fillTo(r.limit);
    auto bits = [](float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    const std::vector<float> first = {10, 11, 20, 21, 30, 31, 40, 41,
                                      15, 16, 25, 26, 35, 36, 25, 26};
    const std::vector<float> third = {1, 2, 3, 4, 5, 6, 7, 8, 2, 3, 4, 5, 6, 7, 4, 5};
    EXPECT_EQ(std::vector<float>(buf.begin(), buf.begin() + 16), first);
    EXPECT_EQ(std::vector<float>(buf.begin() + 24, buf.begin() + 40), third);
    for (int k = 16; k < 24; k++)
    {
        if (k == 8 * c + 3)
            EXPECT_FLOAT_EQ(buf[(size_t)k], 99.0f);
        else
            EXPECT_EQ(bits(buf[(size_t)k]), 0xffffffffu) << k;
    }
    for (size_t k = 40; k < buf.size(); k++)
        EXPECT_FLOAT_EQ(buf[k], 42.0f) << k;
}

// The parameter datasets come from the file's header and model.
TEST(NASOP2Read, ParameterDatasets)
{
    Table t;
    ASSERT_TRUE(t.open(dataDir() + "unit_pload4_ctetra10/ctetra10.op2"));
    std::vector<int> w = t.ints("PARAMETER.INT.T");
    ASSERT_EQ(w.size(), 200u);
    EXPECT_EQ(w[0], 10); // nodes
    EXPECT_EQ(w[1], 1);  // elements
    EXPECT_EQ(w[2], 3);  // a solid model
    EXPECT_EQ(w[3], 6);  // freedoms per node
    EXPECT_EQ(w[8], 0);  // no heat
    EXPECT_GE(w[9], 1);  // the analysis
    EXPECT_EQ(w[13], 10);
    for (int k : {4, 5, 6, 7, 10, 11, 12, 14, 199})
        EXPECT_EQ(w[(size_t)k], 0) << k;
    std::vector<int> h = t.ints("PARAMETER.HOL.T");
    ASSERT_EQ(h.size(), 200u);
    const char* c = (const char*)h.data();
    // the program's name as the bulk data and XDB readers give it
    EXPECT_STREQ(c + 80, "NASTRAN");
    for (int k = 87; k < 96; k++)
        EXPECT_EQ(c[k], 0) << k;
    // the date words as two-digit fields
    std::string date(c + 128, strnlen(c + 128, 16));
    ASSERT_GE(date.size(), 8u) << date;
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
}

// a model of two quadrilaterals and a block the description does not know,
// read through a descriptor made here: the entry forms no real file shows
struct Injected
{
    Table t;
    vdm_NASOP2Desc desc;
    int idst = -1;
    // the block's subtable holds one IDENT record and the entries
    Injected(const Words& entries, int etype, int len, const vdm_NASOP2Desc& d, int64_t lrec)
    {
        Writer w;
        w.ws = 4;
        w.big = false;
        w.label("NX10.1  ");
        Words grid = {4501, 45, 1};
        for (int k = 1; k <= 6; k++)
            grid.insert(grid.end(),
                        {(uint64_t)k, 0, w.real(k % 3), w.real(k / 3), w.real(0), 0, 0, 0});
        w.table("GEOM1   ", {grid});
        auto R = [&](double x) { return w.real(x); };
        Words quads = {2958, 51, 177};
        quads.insert(quads.end(), {1, 2, 1, 2, 5, 4, R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)});
        quads.insert(quads.end(), {2, 2, 2, 3, 6, 5, R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)});
        w.table("GEOM2   ", {quads});
        w.table("XINJECT ", {elemIdent(1, etype, len), entries});
        EXPECT_TRUE(t.open(writeFile(w.b, "read_inject")));
        desc = d;
        desc.pos = -1;
        int nb = vdm_NASLibNumBlocks(t.lib.get());
        for (int b = 0; b < nb; b++)
        {
            char name[9];
            int64_t pos = 0;
            int trailer[7];
            vdm_NASLibGetBlock(t.lib.get(), b, name, &pos, trailer);
            if (std::string(name) == "XINJECT ")
                desc.pos = pos;
        }
        EXPECT_GE(desc.pos, 0);
        vdm_Library* lib = nullptr;
        vdm_DataFunGetLibrary(t.f(), &lib);
        vdm_Dataset* ds = nullptr;
        vdm_LibraryNewDataset(lib, 0, "X.EL:1:1", lrec, d.ncomp, (int)(lrec / d.ncomp), 2, &ds);
        vdm_DatasetSetObject(ds, &desc);
        idst = t.find("X.EL:1:1");
    }
    std::vector<float> read(int64_t n)
    {
        std::vector<float> v((size_t)n);
        vdm_DataFunReadDataset(t.f(), idst, v.data());
        return v;
    }
};

// Entries of a head and one group per corner: an element the model lacks
// has no known length, so its table's record ends there; read on, its
// groups would be taken as heads and write into another element.
TEST(NASOP2Read, GroupEntriesOfAnElementTheModelLacks)
{
    for (int layout : {-45, -44})
    {
        SCOPED_TRACE(layout);
        int head = layout == -44 ? 3 : 2;
        int group = 4;
        Words e;
        auto entry = [&](int id, float base) {
            e.push_back((uint64_t)(10 * id + 1));
            if (layout == -44)
                e.insert(e.end(), {5, (uint64_t)(group - 1)}); // material 5, group length
            else
                e.push_back(0);
            for (int c = 0; c < 4; c++)
                for (int k = 0; k < group; k++)
                {
                    float v = base + 10 * c + k;
                    uint32_t u;
                    std::memcpy(&u, &v, 4);
                    e.push_back(u);
                }
        };
        entry(1, 100);
        // element 7 is not in the model; its first group word would read
        // as the head of element 2
        e.push_back(71);
        for (int k = 1; k < head; k++)
            e.push_back(layout == -44 ? (k == 1 ? 5 : group - 1) : 0);
        for (int k = 0; k < 4 * group; k++)
            e.push_back(k == 0 ? 21 : (k == 1 ? 5 : (k == 2 ? 3 : 0x40400000u)));
        entry(2, 200);
        vdm_NASOP2Desc d{};
        d.layout = layout;
        d.slot = 0;
        d.ncomp = 1;
        d.value = 5;
        d.kind = 1;
        Injected inj(e, 33, 0, d, 8);
        std::vector<float> v = inj.read(8);
        // element 1: the first word of each corner group
        for (int c = 0; c < 4; c++)
            EXPECT_FLOAT_EQ(v[(size_t)c], 100.0f + 10 * c) << c;
        for (int c = 4; c < 8; c++)
            EXPECT_FLOAT_EQ(v[(size_t)c], 0.0f) << c;
    }
}

// Material state variables: a head, then a block per corner node whose
// length follows from the element's shape; an element the model lacks ends
// the record, so its blocks are never taken for heads.
TEST(NASOP2Read, StateVariablesOfAnElementTheModelLacks)
{
    const int c = 1; // one state variable: blocks of 2c + 2 + 1 = 5 words
    Words e;
    auto f = [](float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return (uint64_t)u;
    };
    auto entry = [&](int id, int mat, float base) {
        e.insert(e.end(), {(uint64_t)id, (uint64_t)mat, (uint64_t)c});
        for (int k = 0; k < 4; k++)
            for (int w = 0; w < 5; w++)
                e.push_back(f(base + 10 * k + w));
    };
    entry(1, 5, 100);
    entry(1, 6, 300); // another material: read past
    // element 8 is not in the model; its first block would read as the
    // head of element 2
    e.insert(e.end(), {8, 5, (uint64_t)c});
    for (int k = 0; k < 20; k++)
        e.push_back(k == 0 ? 2 : (k == 1 ? 5 : (k == 2 ? 1 : f(-1))));
    entry(2, 5, 200);
    vdm_NASOP2Desc d{};
    d.layout = -49;
    d.slot = 1;
    d.ncomp = 1;
    d.value = 5;
    d.kind = 1;
    Injected inj(e, 33, 0, d, 8);
    std::vector<float> v = inj.read(8);
    int e1 = inj.t.elem(1);
    ASSERT_EQ(e1, 1);
    for (int k = 0; k < 4; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], 101.0f + 10 * k) << k; // word 1 of each block
    for (int k = 4; k < 8; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], 0.0f) << k;
}

// Gasket status maps 0..5; another status leaves the prefill.
TEST(NASOP2Read, GasketStatusOutsideTheMap)
{
    Words e = {11, 2, 7, 5, 21, 0, 3, (uint64_t)-1};
    vdm_NASOP2Desc d{};
    d.layout = -62;
    d.slot = 1;
    d.ncomp = 3;
    d.kind = 26;
    d.elem = 1;
    Injected inj(e, 47, 4, d, 6);
    vdm_DataFunSetMode(inj.t.f(), 1, 1);
    std::vector<float> v = inj.read(6);
    int e1 = inj.t.elem(1), e2 = inj.t.elem(2);
    ASSERT_GT(e1, 0);
    ASSERT_GT(e2, 0);
    auto bits = [&](int at) {
        uint32_t u;
        std::memcpy(&u, &v[(size_t)at], 4);
        return u;
    };
    EXPECT_FLOAT_EQ(v[(size_t)(e1 - 1) * 3], 2.0f);
    EXPECT_EQ(bits((e1 - 1) * 3 + 1), 0xffffffffu); // status 7
    EXPECT_FLOAT_EQ(v[(size_t)(e1 - 1) * 3 + 2], 6.0f);
    EXPECT_FLOAT_EQ(v[(size_t)(e2 - 1) * 3], 0.0f);
    EXPECT_FLOAT_EQ(v[(size_t)(e2 - 1) * 3 + 1], 4.0f);
    EXPECT_EQ(bits((e2 - 1) * 3 + 2), 0xffffffffu); // status -1
}
// a text attribute of a dataset, "-" when absent
std::string attribute(Table& t, int idst, const char* name)
{
    int na = 0;
    vdm_DataFunNumAttribute(t.f(), idst, &na);
    for (int k = 0; k < na; k++)
    {
        char an[256];
        int len = 0, type = 0;
        vdm_DataFunInqAttribute(t.f(), idst, k, an, &len, &type);
        if (std::string(an) != name || type != 3)
            continue;
        std::vector<char> v((size_t)len + 1, 0);
        vdm_DataFunAttValue(t.f(), idst, k, v.data());
        return v.data();
    }
    return "-";
}

// A transient SORT2 displacement block: one subtable per grid, entries per
// time step; a change of subcase closes the group.
TEST(NASOP2Read, GridHistoriesOfASort2Table)
{
    Writer w = model(4, 3);
    const int nsteps = 4;
    std::vector<Words> recs;
    for (int g : {1, 2, 3})
    {
        Words id = gridIdent(2, 1, 8);
        id[0] = 61; // transient, device 1
        id[3] = g == 3 ? 2 : 1;
        id[4] = (uint64_t)(10 * g + 1);
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= nsteps; k++)
        {
            data.insert(data.end(), {w.real(0.5 * k), 1});
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(100 * g + 10 * k + c));
        }
        recs.push_back(data);
    }
    w.table("OUGV2   ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_sort2")));
    int h1 = t.find("HIST.D.N:1"), h2 = t.find("HIST.D.N:2");
    ASSERT_GE(h1, 0);
    ASSERT_GE(h2, 0);
    EXPECT_EQ(t.length(h1), 6 * nsteps * 2);
    EXPECT_EQ(t.length(h2), 6 * nsteps);
    EXPECT_EQ(attribute(t, h1, "Link.Time"), attribute(t, h2, "Link.Time"));
    EXPECT_EQ(attribute(t, h1, "Link.Step"), "HIST.STEP.T:1");
    std::string time = attribute(t, h1, "Link.Time");
    ASSERT_NE(time, "-");
    std::vector<float> tv = t.read(time);
    ASSERT_EQ(tv.size(), (size_t)nsteps);
    EXPECT_FLOAT_EQ(tv[0], 0.5f);
    EXPECT_FLOAT_EQ(tv[3], 2.0f);
    std::vector<int> steps = t.ints("HIST.STEP.T:1");
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    std::vector<int> nodes = t.ints(attribute(t, h1, "Link.Index"));
    EXPECT_EQ(nodes, (std::vector<int>{t.node(1), t.node(2)}));
    // grid after grid, step after step
    std::vector<float> v = t.read("HIST.D.N:1");
    ASSERT_EQ(v.size(), 48u);
    EXPECT_FLOAT_EQ(v[0], 110.0f);
    EXPECT_FLOAT_EQ(v[6], 120.0f);
    EXPECT_FLOAT_EQ(v[24 + 5], 215.0f);
    EXPECT_FLOAT_EQ(t.read("HIST.D.N:2")[0], 310.0f);
}
// Grid point force balance: each line name goes only to its own balance
// dataset, element contributions only to the element nodal forces.
TEST(NASOP2Read, ForceBalanceLines)
{
    auto chars = [](const char* s8, uint64_t* w) {
        uint32_t a, b;
        std::memcpy(&a, s8, 4);
        std::memcpy(&b, s8 + 4, 4);
        w[0] = a;
        w[1] = b;
    };
    Words e;
    auto line = [&](int grid, int elem, const char* name, float base) {
        e.push_back((uint64_t)(10 * grid + 1));
        e.push_back((uint64_t)elem);
        uint64_t w2[2];
        chars(name, w2);
        e.insert(e.end(), {w2[0], w2[1]});
        for (int k = 0; k < 6; k++)
        {
            float v = base + k;
            uint32_t u;
            std::memcpy(&u, &v, 4);
            e.push_back(u);
        }
    };
    line(2, 1, "QUAD4   ", 10);  // element 1 at its second node (grid 2)
    line(2, 0, "F-OF-SPC", 20);
    line(2, 0, "APP-LOAD", 30);
    line(2, 0, "*TOTALS*", 40);
    struct Case
    {
        int kind;
        int64_t lrec;
        int at;      // where the line lands (grid 2 is node 2)
        float first; // 0: nothing there
    } cases[] = {{43, 36, 6, 40}, {42, 36, 6, 30}, {40, 36, 6, 20}, {41, 36, 6, 0}, {10, 48, 6, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        vdm_NASOP2Desc d{};
        d.layout = -5;
        d.slot = 1;
        d.ncomp = 6;
        d.kind = c.kind;
        Injected inj(e, 0, 10, d, c.lrec);
        ASSERT_EQ(inj.t.node(2), 2);
        std::vector<float> v = inj.read(c.lrec);
        float sum = 0;
        for (float x : v)
            sum += x;
        EXPECT_FLOAT_EQ(v[(size_t)c.at], c.first);
        // one line at most in each dataset
        EXPECT_FLOAT_EQ(sum, c.first == 0 ? 0 : 6 * c.first + 15);
    }
}

// A SORT2 stress table of shells: one subtable per element, one entry per
// time; the history holds every element node's tensor step after step.
// Shell stress histories hold both fibres: each element's steps in turn,
// each step the fibres' values at the nodes.
TEST(NASOP2Read, ElementHistoriesOfASort2Table)
{
    Words e;
    std::vector<Words> recs;
    Writer w = quadModel();
    auto R = [&](double x) { return w.real(x); };
    for (int el : {1, 9, 2}) // element 9 is not in the model
    {
        Words id = elemIdent(2005, 33, 17);
        id[0] = 61;
        id[4] = (uint64_t)(10 * el + 1);
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= 3; k++)
        {
            data.push_back(R(0.1 * k));
            // fibre 1: sx, sy at words 2, 3; fibre 2: sx at word 10
            for (int j = 1; j < 17; j++)
                data.push_back(R(j == 2 ? 100 * el + k : j == 3 ? 7 : j == 10 ? 1000 * el + k : 0));
        }
        recs.push_back(data);
    }
    w.table("OES2    ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_elemsort2")));
    int h = t.find("HIST.S.EL:1");
    ASSERT_GE(h, 0);
    // 6 components at 2 fibres of 8 element nodes over 3 steps
    EXPECT_EQ(t.length(h), 6 * 2 * 8 * 3);
    EXPECT_NE(attribute(t, h, "Link.Section"), "");
    EXPECT_EQ(t.ints(attribute(t, h, "Link.Index")), (std::vector<int>{t.elem(1), t.elem(2)}));
    std::vector<float> v = t.read("HIST.S.EL:1");
    ASSERT_EQ(v.size(), 288u);
    // element 1, step 1, fibre 1 at every node, then fibre 2; then step 2
    for (int n = 0; n < 4; n++)
    {
        EXPECT_FLOAT_EQ(v[(size_t)n * 6], 101.0f) << n;
        EXPECT_FLOAT_EQ(v[(size_t)n * 6 + 1], 7.0f) << n;
        EXPECT_FLOAT_EQ(v[24 + (size_t)n * 6], 1001.0f) << n;
    }
    EXPECT_FLOAT_EQ(v[48], 102.0f);
    // element 2 after all of element 1's steps
    EXPECT_FLOAT_EQ(v[144], 201.0f);
    EXPECT_FLOAT_EQ(v[144 + 2 * 48], 203.0f);
    EXPECT_FLOAT_EQ(v[144 + 2 * 48 + 24], 2003.0f);
    EXPECT_EQ(t.read(attribute(t, h, "Link.Time")), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

namespace test_vdm_nasop2read_blocks
{
// the names of the datasets whose data source is the block
std::vector<std::string> fromBlock(Table& t, const char* block)
{
    std::vector<std::string> out;
    int n = 0;
    vdm_DataFunNumDataset(t.f(), &n);
    for (int i = 0; i < n; i++)
        if (attribute(t, i, "DataSource") == block)
        {
            char s[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(t.f(), i, s, &lrec, &nrow, &ncol, &type);
            out.push_back(s);
        }
    return out;
}
} // namespace test_vdm_nasop2read_blocks

// Blocks of the stress, strain and force families the scan routes by name
// and, for the OES2 family, by the sort code of the first header: one
// quadrilateral block of each, read back where it lands.
TEST(NASOP2Read, ElementBlocksRoutedByNameAndSortCode)
{
    using test_vdm_nasop2read_blocks::fromBlock;
    struct Case
    {
        const char* block;
        const char* producer;
        int table, random;
        const char* want; // the dataset and its first value, "" none
        float first;
    } cases[] = {
        // SORT1 forms of the names whose header decides
        {"OES2    ", "NX10.1  ", 5, 0, "S.E:1:1", 10.0f},
        {"OESVM2  ", "NX10.1  ", 5, 0, "S.E:1:1", 10.0f},
        {"OESRMS2 ", "NX10.1  ", 4005, 3, "S.[RMS].E:1:1", 10.0f},
        // SORT2 forms: histories, random ones too
        {"OESVM2  ", "NX10.1  ", 2005, 0, "HIST.S.EL:1", 10.0f},
        {"OESPSD2 ", "NX10.1  ", 5005, 1, "HIST.S.[PSD].EL:1", 10.0f},
        {"OSTRRMS2", "NX10.1  ", 5005, 3, "HIST.S.[RMS].EL:1", 10.0f},
        {"OEFNO2  ", "NX10.1  ", 5004, 4, "HIST.SFM.[NOZ].EL:1", 10.0f},
        // nonlinear forces come from producer family 2 only
        {"OEFNLXX ", "MSCNAST ", 4, 0, "SFM.E:1:1", 10.0f},
        {"OEFNLXX ", "NX10.1  ", 4, 0, "", 0.0f},
        {"OEFNL3  ", "MSCNAST ", 2004, 0, "HIST.SFM.EL:1", 10.0f},
        {"OEFNL3  ", "NX10.1  ", 2004, 0, "", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.block) + " " + c.producer + " " + std::to_string(c.table));
        Writer w = quadModel({}, c.producer);
        auto R = [&](double d) { return w.real(d); };
        const bool sort2 = c.table / 1000 == 2 || c.table / 1000 == 5;
        const bool force = c.table % 100 == 4;
        const int len = force ? 9 : 17;
        std::vector<Words> recs;
        // one value of element e at step k: 10 e + k - 1 in the first slot
        auto entry = [&](Words& d, int e, int k)
        {
            for (int j = 1; j < len; j++)
                d.push_back(R(j == (force ? 1 : 2) ? 10.0 * e + k - 1 : 0));
        };
        if (sort2)
            for (int e : {1, 2})
            {
                Words id = elemIdent(c.table, 33, len);
                id[0] = 61;
                id[4] = (uint64_t)(10 * e + 1);
                id[7] = (uint64_t)c.random;
                recs.push_back(id);
                Words data;
                for (int k = 1; k <= 2; k++)
                {
                    data.push_back(R(0.5 * k));
                    entry(data, e, k);
                }
                recs.push_back(data);
            }
        else
        {
            Words id = elemIdent(c.table, 33, len);
            id[7] = (uint64_t)c.random;
            if (c.table / 1000 == 4)
                id[0] = 51; // a frequency response
            recs.push_back(id);
            Words data;
            for (int e : {1, 2})
            {
                data.push_back((uint64_t)(10 * e + 1));
                entry(data, e, 1);
            }
            recs.push_back(data);
        }
        w.table(c.block, recs);
        Table t;
        EXPECT_TRUE(t.open(writeFile(w.b, "read_routed")));
        std::vector<std::string> names = fromBlock(t, c.block);
        std::string all;
        for (const std::string& n : names)
            all += n + " ";
        if (!*c.want)
        {
            EXPECT_TRUE(names.empty()) << all;
            continue;
        }
        EXPECT_GE(t.find(c.want), 0) << all;
        if (t.find(c.want) < 0)
            continue;
        std::vector<float> v = t.read(c.want);
        EXPECT_FALSE(v.empty());
        if (v.empty())
            continue;
        const int e1 = t.elem(1);
        const size_t per = v.size() / 2 / (sort2 ? 2 : 1);
        EXPECT_FLOAT_EQ(v[(size_t)(e1 - 1) * per * (sort2 ? 2 : 1)], c.first) << all;
    }
}

// A SORT2 grid point force balance: each subtable one element's forces at
// one of its grids over the steps; the element contributions become one
// history at the element nodes, each element listed once; the lines of
// no element and a grid the element lacks are read past.
TEST(NASOP2Read, ForceBalanceHistoriesOfASort2Table)
{
    Writer w = quadModel();
    auto R = [&](double x) { return w.real(x); };
    std::vector<Words> recs;
    // (grid, element): element 1 is on grids 1 2 5 4, element 2 on 2 3 6 5
    const int pairs[5][2] = {{2, 1}, {5, 1}, {3, 0}, {6, 2}, {3, 1}};
    for (const auto& pr : pairs)
    {
        Words id = elemIdent(2019, 0, 8);
        id[0] = 61;
        id[4] = (uint64_t)(10 * pr[0] + 1);
        id[5] = (uint64_t)pr[1];
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= 2; k++)
        {
            data.insert(data.end(), {R(0.5 * k), 0});
            for (int c = 0; c < 6; c++)
                data.push_back(R(1000 * pr[1] + 100 * pr[0] + 10 * k + c));
        }
        recs.push_back(data);
    }
    w.table("OGPFB2  ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_balance2")));
    const int h = t.find("HIST.EN_FORC.EL:1");
    ASSERT_GE(h, 0);
    EXPECT_EQ(attribute(t, h, "DataSource"), "OGPFB2  ");
    EXPECT_EQ(t.ints(attribute(t, h, "Link.Index")), (std::vector<int>{t.elem(1), t.elem(2)}));
    EXPECT_EQ(t.read(attribute(t, h, "Link.Time")), (std::vector<float>{0.5f, 1.0f}));
    std::vector<float> v = t.read("HIST.EN_FORC.EL:1");
    // 6 components, 4 nodes, 2 steps, 2 elements
    ASSERT_EQ(v.size(), 96u);
    // element 1: grid 2 is its second node, grid 5 its third
    auto at = [](int elem, int step, int node, int comp)
    { return (size_t)(elem * 48 + step * 24 + node * 6 + comp); };
    for (int k = 0; k < 2; k++)
        for (int c = 0; c < 6; c++)
        {
            EXPECT_FLOAT_EQ(v[at(0, k, 1, c)], 1000 + 200 + 10 * (k + 1) + c);
            EXPECT_FLOAT_EQ(v[at(0, k, 2, c)], 1000 + 500 + 10 * (k + 1) + c);
            EXPECT_FLOAT_EQ(v[at(0, k, 0, c)], 0.0f); // grid 1: no subtable
            EXPECT_FLOAT_EQ(v[at(0, k, 3, c)], 0.0f); // grid 3 is not element 1's
            // element 2: grid 6 is its third node
            EXPECT_FLOAT_EQ(v[at(1, k, 2, c)], 2000 + 600 + 10 * (k + 1) + c);
        }
}

// SORT2 ply stresses of layered quadrilaterals: each subtable one
// element's plies over the steps. The history lists the elements in index
// order, each with its plies over the steps at its four nodes, through a
// section table of its own (and a layer table where the ply ids are not
// 1, 2, 3 ... in turn); interlaminar stresses beside; an element the
// model lacks is read past.
TEST(NASOP2Read, LayeredHistoriesOfACompositeSort2Table)
{
    struct Case
    {
        const char* block;
        int table, random;
        const char* ply;   // the ply history, "" none
        const char* inter; // the interlaminar one
        int firstply;      // ids firstply, firstply + plystep, ...
        int plystep;
        int type = 95; // of the elements
    } cases[] = {
        {"OES2C   ", 2005, 0, "HIST.S.[PLY].EL:1", "HIST.S.[INTERLAMINAR].EL:1", 1, 1},
        {"OES2C   ", 2005, 0, "HIST.S.[PLY].EL:1", "HIST.S.[INTERLAMINAR].EL:1", 5, 2},
        {"OSTR2C  ", 2005, 0, "HIST.E.[PLY].EL:1", "HIST.E.[INTERLAMINAR].EL:1", 1, 1},
        {"OESPSD2C", 5005, 1, "HIST.S.[PLY,PSD].EL:1", "HIST.S.[INTERLAMINAR,PSD].EL:1", 1, 1},
        // entries of no layered shell are not read as plies: nothing
        {"OES2C   ", 2005, 0, "", "", 1, 1, 33},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.block) + " plies from " + std::to_string(c.firstply));
        Writer w = quadModel({}, "MSCNAST ");
        auto R = [&](double d) { return w.real(d); };
        std::vector<Words> recs;
        // (element, plies): element 7 is not in the model
        const int elems[3][2] = {{2, 3}, {7, 2}, {1, 2}};
        for (const auto& el : elems)
        {
            Words id = elemIdent(c.table, c.type, 11);
            id[0] = 61;
            id[4] = (uint64_t)(10 * el[0] + 1);
            id[7] = (uint64_t)c.random;
            recs.push_back(id);
            Words data;
            for (int k = 1; k <= 2; k++)
                for (int p = 1; p <= el[1]; p++)
                {
                    // sigma1 1000 e + 100 k + 10 p, the next values + 1 ...
                    data.insert(data.end(),
                                {R(0.5 * k), (uint64_t)(c.firstply + (p - 1) * c.plystep)});
                    for (int j = 0; j < 9; j++)
                        data.push_back(R(1000.0 * el[0] + 100 * k + 10 * p + j));
                }
            recs.push_back(data);
        }
        w.table(c.block, recs);
        Table t;
        const std::string file = "read_plies2_" + std::to_string(&c - cases);
        ASSERT_TRUE(t.open(writeFile(w.b, file.c_str())));
        if (!*c.ply)
        {
            EXPECT_TRUE(test_vdm_nasop2read_blocks::fromBlock(t, c.block).empty());
            continue;
        }
        const int h = t.find(c.ply);
        ASSERT_GE(h, 0);
        EXPECT_EQ(attribute(t, h, "DataSource"), c.block);
        // strain histories say their shears are engineering strains
        EXPECT_EQ(attribute(t, h, "StrainType"), c.ply[5] == 'E' ? "Engineering" : "-");
        EXPECT_EQ(t.ints(attribute(t, h, "Link.Index")), (std::vector<int>{t.elem(1), t.elem(2)}));
        EXPECT_EQ(t.read(attribute(t, h, "Link.Time")), (std::vector<float>{0.5f, 1.0f}));
        // two plies of element 1, three of element 2
        const std::string sect = attribute(t, h, "Link.Section");
        std::vector<int> words = t.ints(sect);
        ASSERT_EQ(words.size(), 2u) << sect;
        EXPECT_EQ(words[(size_t)t.elem(1) - 1] & 0xffffff, 2);
        EXPECT_EQ(words[(size_t)t.elem(2) - 1] & 0xffffff, 3);
        EXPECT_EQ(attribute(t, h, "Link.Layers") != "-", c.plystep != 1);
        // element 1 first: 2 steps x 2 plies x 4 nodes x 6, then element 2
        auto at = [](int elem, int step, int ply, int node)
        {
            const int plies = elem == 1 ? 2 : 3;
            return (size_t)((elem == 1 ? 0 : 96) + ((step * plies + ply) * 4 + node) * 6);
        };
        for (const char* name : {c.ply, c.inter})
        {
            SCOPED_TRACE(name);
            std::vector<float> v = t.read(name);
            ASSERT_EQ(v.size(), 240u);
            const bool ply = name == c.ply;
            for (int e : {1, 2})
                for (int k = 0; k < 2; k++)
                    for (int p = 0; p < (e == 1 ? 2 : 3); p++)
                        for (int n = 0; n < 4; n++)
                        {
                            const float s1 = 1000.0f * e + 100 * (k + 1) + 10 * (p + 1);
                            const float* x = &v[at(e, k, p, n)];
                            // xx yy zz xy yz zx: plane values, or the
                            // transverse shears 2z and 1z
                            const float want[6] = {
                                ply ? s1 : 0,     ply ? s1 + 1 : 0, 0,
                                ply ? s1 + 2 : 0, ply ? 0 : s1 + 4, ply ? 0 : s1 + 3};
                            for (int j = 0; j < 6; j++)
                                ASSERT_FLOAT_EQ(x[j], want[j])
                                    << "element " << e << " step " << k << " ply " << p << " node "
                                    << n << " value " << j;
                        }
        }
    }
}

// A power spectral density block of grid items: one history over the
// grids met, its component list telling which items each grid has.
TEST(NASOP2Read, RandomFunctionsOfGridItems)
{
    Writer w = model(4, 3);
    // a case control record of subcase 1 (300 words) for the solution
    std::vector<uint64_t> cc(300, 0);
    cc[0] = 1;
    cc[165] = 300;
    cc[243] = 103;
    w.blockHead("CASECC  ");
    w.logicalRaw(cc);
    w.blockEnd();
    std::vector<Words> recs;
    const int items[3][2] = {{1, 3}, {1, 5}, {3, 3}}; // (grid, item code)
    for (const auto& it : items)
    {
        Words id = gridIdent(0, 1, 2);
        id[0] = 51; // frequency response
        id[4] = (uint64_t)(10 * it[0] + 1);
        id[5] = (uint64_t)it[1];
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= 2; k++)
            data.insert(data.end(), {w.real(10.0 * k), w.real(100 * it[0] + 10 * it[1] + k)});
        recs.push_back(data);
    }
    w.table("PSDF    ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_psdf")));
    int h = t.find("HIST.D.[PSD].N:1");
    ASSERT_GE(h, 0);
    std::string comp = attribute(t, h, "Link.Component");
    ASSERT_NE(comp, "-");
    EXPECT_EQ(t.ints(comp), (std::vector<int>{1, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0}));
    std::vector<float> v = t.read("HIST.D.[PSD].N:1");
    ASSERT_EQ(v.size(), 24u); // 6 components, 2 steps, 2 grids
    EXPECT_FLOAT_EQ(v[0], 131.0f);  // grid 1, step 1, component 1
    EXPECT_FLOAT_EQ(v[2], 151.0f);  // grid 1, step 1, component 3
    EXPECT_FLOAT_EQ(v[6 + 2], 152.0f);
    EXPECT_FLOAT_EQ(v[12], 331.0f); // grid 3
    EXPECT_FLOAT_EQ(v[18], 332.0f);
    EXPECT_EQ(t.read(attribute(t, h, "Link.Frequency")), (std::vector<float>{10.0f, 20.0f}));
    // a frequency response by its approach, though no other table says so
    vis_SProp* sp = vdm_NASLibGetSProp(t.lib.get(), 1);
    ASSERT_NE(sp, nullptr);
    int stype = -1;
    vis_SPropInq(sp, &stype);
    EXPECT_EQ(stype, 6);
}

// Element scaling factors of a mode: one value per element (the element
// id as written, not times 10), named by the subtitle from its ninth
// character on, blanks as "_".
TEST(NASOP2Read, ElementScalingFactorsNamedByTheirSubtitle)
{
    Writer w = model(4, 3);
    Words id = elemIdent(5, 1, 2);
    id[0] = 21; // modes
    id[4] = 1;
    std::string sub = "ELEMENT SCALING OF MODE 1";
    sub.resize(128, ' ');
    for (int k = 0; k < 32; k++)
    {
        uint32_t u;
        std::memcpy(&u, sub.c_str() + 4 * k, 4);
        id[(size_t)(82 + k)] = u;
    }
    w.table("ELRSCALV", {id, {102, w.real(0.25), 101, w.real(0.5)}});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_elrscalv")));
    const char* name = "UNKNOWN.[SCALING_OF_MODE_1].E:1:1";
    int idst = t.find(name);
    ASSERT_GE(idst, 0);
    std::vector<float> want(2, 0.0f);
    want[(size_t)t.elem(101) - 1] = 0.5f;
    want[(size_t)t.elem(102) - 1] = 0.25f;
    EXPECT_EQ(t.read(name), want);
    EXPECT_EQ(attribute(t, idst, "Subtitle"), "ELEMENT SCALING OF MODE 1");
    EXPECT_EQ(attribute(t, idst, "DataSource"), "ELRSCALV");
}

// Flutter summaries and buckling paths: one dataset per subtable, each
// with its own step values (a shorter path after a longer one keeps none of
// the longer one's tail).
TEST(NASOP2Read, FlutterAndBucklingTables)
{
    Writer w = model(4, 2);
    auto ident = [&](int w4, int w5, int len)
    {
        Words r = gridIdent(0, 1, len);
        r[3] = (uint64_t)w4;
        r[4] = (uint64_t)w5;
        r[5] = w.real(0.8); // Mach number
        return r;
    };
    Words flutter;
    for (int k = 0; k < 3; k++)
        for (double x : {100.0 + k, 9.0, -0.01 * k, 5.0 + k})
            flutter.push_back(w.real(x));
    w.table("OVG     ", {ident(1, 20, 4), flutter});
    Words longer, shorter;
    for (int k = 0; k < 3; k++)
        for (double x : {0.1 * (k + 1), 10.0 + k})
            longer.push_back(w.real(x));
    for (int k = 0; k < 2; k++)
        for (double x : {0.5 * (k + 1), 20.0 + k})
            shorter.push_back(w.real(x));
    w.table("OBCKL   ", {ident(1, 0, 2), longer, ident(2, 0, 2), shorter});
    // acoustic power of set 3 at two frequencies, complex
    Words power = gridIdent(1, 2, 3);
    power[0] = 51;
    power[1] = 1001;
    power[4] = 3;
    w.table(
        "OACPWR2 ",
        {power, {w.real(10.0), w.real(1.0), w.real(0.5), w.real(20.0), w.real(2.0), w.real(0.5)}});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_special")));
    int f = t.find("SCALARS.[AERO].T:1:2");
    ASSERT_GE(f, 0);
    std::vector<float> v = t.read("SCALARS.[AERO].T:1:2");
    ASSERT_EQ(v.size(), 9u);
    const float want[9] = {100, -0.0f, 5, 101, -0.01f, 6, 102, -0.02f, 7};
    for (int k = 0; k < 9; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], want[k]) << k;
    std::vector<float> p1 = t.read("HIST.LOAD_FACT.T:1"), p2 = t.read("HIST.LOAD_FACT.T:2");
    EXPECT_EQ(p1, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(p2, (std::vector<float>{0.5f, 1.0f}));
    std::string a2 = attribute(t, t.find("HIST.LOAD_FACT.T:2"), "Link.ArcLength");
    ASSERT_NE(a2, "-");
    EXPECT_EQ(t.read(a2), (std::vector<float>{20.0f, 21.0f}));
    // the paths and the power say what they hold, as every result does
    for (const char* name :
         {"HIST.LOAD_FACT.T:1", "HIST.LOAD_FACT.T:2", "HIST.POWER.[ACOUSTIC,Set=3].T:1"})
    {
        SCOPED_TRACE(name);
        int idst = t.find(name);
        ASSERT_GE(idst, 0);
        EXPECT_NE(attribute(t, idst, "Contents"), "-");
        EXPECT_EQ(attribute(t, idst, "DataType"), "Scalar");
    }
}
} // namespace test_vdm_nasop2read
namespace test_vdm_nasop2read
{
// Stresses of the modes file, sectioned by element: the first solid, the
// first shell fibre of a quadrilateral and of a triangle as the independent
// reader has them (normal stresses, then xy, yz, zx shears; a shell has no
// zz, yz or zx). The section table's low bits count an element's sections.
TEST(NASOP2Read, StressesOfARealFileAtTheirSections)
{
    std::string path = dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";
    std::string json = slurp(path.substr(0, path.rfind('/')) + "/expected.json");
    Table t;
    ASSERT_TRUE(t.open(path));
    std::vector<float> v = t.read("S.E:1:1");
    std::vector<int> sect = t.ints("ELEM.SECT.E:2");
    ASSERT_FALSE(sect.empty());
    auto firstValue = [&](int elem)
    {
        size_t at = 0;
        for (int k = 0; k < elem - 1 && k < (int)sect.size(); k++)
            at += (size_t)(sect[(size_t)k] & 0xffffff) * 6;
        return at;
    };
    size_t total = firstValue((int)sect.size() + 1);
    ASSERT_EQ(v.size(), total);
    struct Case
    {
        const char* result;
        bool shell;
    };
    for (const Case& c : {Case{"stress.chexa_stress", false}, Case{"stress.cquad4_stress", true},
                          Case{"stress.ctria3_stress", true}})
    {
        SCOPED_TRACE(c.result);
        int e = t.elem((int)sample(json, c.result, "1", "first_id").at(0));
        ASSERT_GT(e, 0);
        std::vector<double> row = sample(json, c.result, "1", "row0_step0");
        std::vector<double> want;
        if (c.shell) // fibre distance, xx, yy, xy, ...
            want = {row[1], row[2], 0.0, row[3], 0.0, 0.0};
        else // xx, yy, zz, xy, yz, zx
            want = {row[0], row[1], row[2], row[3], row[4], row[5]};
        expectNear(v, firstValue(e), want, 6);
    }
}
} // namespace test_vdm_nasop2read
namespace test_vdm_nasop2read
{
// the values of a dataset as doubles, whatever its data type (complex
// types as real and imaginary in turn); ints of data type 1 as themselves
std::vector<double> values(Table& t, const std::string& name)
{
    int idst = t.find(name);
    EXPECT_GE(idst, 0) << name;
    if (idst < 0)
        return {};
    char s[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DataFunInqDataset(t.f(), idst, s, &lrec, &nrow, &ncol, &type);
    size_t n = (size_t)lrec * (type == 6 || type == 7 ? 2 : 1);
    std::vector<double> d(n);
    std::vector<float> f(n);
    std::vector<int> i(n);
    if (type == 4 || type == 7)
        vdm_DataFunReadDataset(t.f(), idst, d.data());
    else if (type == 1)
        vdm_DataFunReadDataset(t.f(), idst, i.data());
    else
        vdm_DataFunReadDataset(t.f(), idst, f.data());
    EXPECT_EQ(vdm_DataFunError(t.f()), 0) << name;
    for (size_t k = 0; k < n; k++)
        if (type == 1)
            d[k] = i[k];
        else if (type != 4 && type != 7)
            d[k] = f[k];
    return d;
}

// Eigenvalue summaries: cycles, generalized mass and stiffness as floats,
// the extraction order as ints; a complex summary's frequency and damping.
TEST(NASOP2Read, EigenvalueSummaries)
{
    struct Case
    {
        const char* name;
        std::vector<double> want;
    };
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w = model(ws, 3);
        Words head(146, 0);
        head[9] = 7;
        Words rows;
        for (int k = 1; k <= 3; k++)
            rows.insert(rows.end(),
                        {(uint64_t)k, (uint64_t)(4 - k), w.real(100.0 * k), w.real(10.0 * k),
                         w.real(1.5 * k), w.real(0.25 * k), w.real(7.0 * k)});
        w.table("LAMA    ", {head, rows});
        Writer cw = model(ws, 3);
        head[9] = 6;
        Words crows;
        for (int k = 1; k <= 2; k++)
            crows.insert(crows.end(),
                         {(uint64_t)k, (uint64_t)k, cw.real(-1.0 * k), cw.real(6.0 * k),
                          cw.real(2.0 * k + 0.5), cw.real(0.01 * k)});
        cw.table("CLAMA   ", {head, crows});
        Table t, ct;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_lama")));
        ASSERT_TRUE(ct.open(writeFile(cw.b, "read_clama")));
        const std::pair<Table*, Case> cases[] = {
            {&t, {"FREQ.MOD", {1.5, 3.0, 4.5}}},    {&t, {"MASS.MOD", {0.25, 0.5, 0.75}}},
            {&t, {"STIFF.MOD", {7.0, 14.0, 21.0}}}, {&t, {"ORDER.MOD", {3, 2, 1}}},
            {&ct, {"FREQ.MOD", {2.5, 4.5}}},        {&ct, {"DAMP.MOD", {0.01, 0.02}}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.second.name);
            std::vector<double> v = values(*c.first, c.second.name);
            ASSERT_EQ(v.size(), c.second.want.size());
            for (size_t k = 0; k < v.size(); k++)
                EXPECT_FLOAT_EQ((float)v[k], (float)c.second.want[k]) << k;
        }
    }
}

// a matrix block: each column one record of strings, a string being its
// first row followed by the values of the rows that follow on
typedef std::vector<std::pair<int, std::vector<double>>> Strings;
void matrixBlock(Writer& w, const std::string& name, const std::vector<int64_t>& trailer,
                 const std::vector<Strings>& columns)
{
    bool dbl = trailer[4] == 2 || trailer[4] == 4;
    w.blockHead(name, trailer);
    int64_t end = -1;
    for (size_t c = 0; c < columns.size(); c++)
    {
        w.key(1);
        w.rec({(int64_t)c + 1});
        for (const auto& s : columns[c])
        {
            Words r = {(uint64_t)s.first};
            for (double d : s.second)
                if (dbl && w.ws == 4)
                    w.pair(r, d);
                else
                    r.push_back(w.real(d));
            w.key((int64_t)r.size() - 1);
            w.raw(r);
        }
        w.key(end--);
    }
    w.blockEnd();
}

// Modal matrices of each storage: a symmetric one keeps its lower
// triangle row by row (a term above the diagonal is not stored), a
// diagonal one its diagonal, a square one every term row by row; single
// precision terms are read as well as double and complex ones.
TEST(NASOP2Read, ModalMatricesByStorage)
{
    struct Case
    {
        const char* what;
        const char* block;
        std::vector<int64_t> trailer; // columns, form, precision
        std::vector<Strings> columns;
        const char* name;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"symmetric, double",
         "KHH     ",
         {101, 3, 3, 6, 2, 0, 0},
         {{{1, {11, 21, 31}}}, {{1, {12}}, {2, {22, 32}}}, {{3, {33}}}},
         "K_MAT.[MODAL].D",
         {11, 21, 22, 31, 32, 33}},
        {"diagonal, single",
         "MHH     ",
         {101, 3, 3, 3, 1, 0, 0},
         {{{1, {1.5}}}, {{2, {2.5}}}, {{3, {3.5}}}},
         "M_MAT.[MODAL].D",
         {1.5, 2.5, 3.5}},
        {"square, double",
         "BHH     ",
         {101, 2, 2, 1, 2, 0, 0},
         {{{1, {1, 3}}}, {{1, {2, 4}}}},
         "D_MAT.[MODAL].D",
         {1, 2, 3, 4}},
        {"symmetric, complex double",
         "K4HH    ",
         {101, 2, 2, 6, 4, 0, 0},
         {{{1, {1, -1, 2, -2}}}, {}},
         "K_MAT.[MODAL].D",
         {1, -1, 2, -2, 0, 0}},
        {"an empty second column",
         "KHH     ",
         {101, 2, 2, 6, 2, 0, 0},
         {{{2, {21}}}, {}},
         "K_MAT.[MODAL].D",
         {0, 21, 0}},
    };
    for (const Case& c : cases)
        for (int ws : {4, 8})
            for (bool big : {false, true})
            {
                SCOPED_TRACE(std::string(c.what) + (big ? " big" : " little") + std::to_string(ws));
                Writer w = model(ws, 3, big);
                matrixBlock(w, c.block, c.trailer, c.columns);
                Table t;
                ASSERT_TRUE(t.open(writeFile(w.b, "read_modal")));
                std::vector<double> v = values(t, c.name);
                ASSERT_EQ(v.size(), c.want.size());
                for (size_t k = 0; k < v.size(); k++)
                    EXPECT_DOUBLE_EQ(v[k], c.want[k]) << k;
            }
}
// A reduced stiffness matrix of an external superelement: its terms in
// the order the file holds them, single words or doubles in word pairs;
// a term key of -1 ends a column. Doubles come in word pairs of 4-byte
// files.
TEST(NASOP2Read, ReducedMatrixTerms)
{
    for (int precision : {1, 2})
        for (int ws : {4, 8})
            for (bool big : {false, true})
            {
                if (precision == 2 && ws == 8)
                    continue;
                SCOPED_TRACE(std::to_string(precision) + " " + std::to_string(ws) +
                             (big ? " big" : " little"));
                Writer w = model(ws, 3, big);
                Words r = {0, 0, 120, 0, 0, 0, 0, (uint64_t)precision, 0, 0, 0, 0};
                double value = 1.0;
                for (int c = 1; c <= 3; c++)
                {
                    r.insert(r.end(), {10, (uint64_t)c});
                    for (int k = 1; k <= c; k++)
                    {
                        r.insert(r.end(), {10, (uint64_t)k});
                        if (precision == 2)
                            w.pair(r, value + 0.125);
                        else
                            r.push_back(w.real(value));
                        value += 1.0;
                    }
                    r.insert(r.end(), {(uint64_t)(uint32_t)-1, 0});
                }
                w.table("MATK    ", {r});
                Table t;
                ASSERT_TRUE(t.open(writeFile(w.b, "read_reduced")));
                std::vector<double> v = values(t, "K_MAT.[REDUCED].D");
                ASSERT_EQ(v.size(), 6u);
                for (size_t k = 0; k < 6; k++)
                    EXPECT_DOUBLE_EQ(v[k], (double)(k + 1) + (precision == 2 ? 0.125 : 0.0)) << k;
            }
}
// A model of structure and fluid: grid 3 is a fluid point (displacement
// system -1). The displacement table's entries of point type 2 are the
// fluid's pressures: the displacements skip them, the pressures take only
// them.
TEST(NASOP2Read, FluidAndStructuralPointsOfOneTable)
{
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    Words grid = {4501, 45, 1};
    for (int k = 1; k <= 3; k++)
        grid.insert(grid.end(), {(uint64_t)k, 0, w.real(k), w.real(0), w.real(0),
                                 k == 3 ? (uint64_t)(uint32_t)-1 : 0, 0, 0});
    w.table("GEOM1   ", {grid});
    Words rods = {3001, 30, 48, 101, 30, 1, 2};
    w.table("GEOM2   ", {rods});
    Words data;
    for (int g = 1; g <= 3; g++)
    {
        data.insert(data.end(), {(uint64_t)(10 * g + 1), (uint64_t)(g == 3 ? 2 : 1)});
        for (int c = 0; c < 6; c++)
            data.push_back(w.real(g * 10 + c));
    }
    w.table("OUGV1   ", {gridIdent(0, 1, 8), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_fluid")));
    // both datasets cover only their own points, packed
    EXPECT_EQ(t.read("D.N:1:1"),
              (std::vector<float>{10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(t.read("PRES.N:1:1"), (std::vector<float>{30}));
    EXPECT_EQ(t.ints("INDX.NODE.T:2"), (std::vector<int>{t.node(3)}));
}

// The same as histories: the displacement history holds the structure's
// grids, a second pass over the block gives the fluid point's pressure
// history; grid 99, which the model lacks, takes no room in either.
TEST(NASOP2Read, FluidPointsOfASort2TableInASecondPass)
{
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    Words grid = {4501, 45, 1};
    for (int k = 1; k <= 3; k++)
        grid.insert(grid.end(), {(uint64_t)k, 0, w.real(k), w.real(0), w.real(0),
                                 k == 3 ? (uint64_t)(uint32_t)-1 : 0, 0, 0});
    w.table("GEOM1   ", {grid});
    Words rods = {3001, 30, 48, 101, 30, 1, 2};
    w.table("GEOM2   ", {rods});
    std::vector<Words> recs;
    for (int g : {1, 99, 2, 3})
    {
        Words id = gridIdent(2, 1, 8);
        id[0] = 61; // transient, device 1
        id[4] = (uint64_t)(10 * g + 1);
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= 2; k++)
        {
            data.insert(data.end(), {w.real(0.5 * k), (uint64_t)(g == 3 ? 2 : 1)});
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(100 * g + 10 * k + c));
        }
        recs.push_back(data);
    }
    w.table("OUGV2   ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_fluid_sort2")));
    int d = t.find("HIST.D.N:1"), p = t.find("HIST.PRES.N:1");
    ASSERT_GE(d, 0);
    ASSERT_GE(p, 0);
    EXPECT_EQ(t.ints(attribute(t, d, "Link.Index")), (std::vector<int>{t.node(1), t.node(2)}));
    EXPECT_EQ(t.ints(attribute(t, p, "Link.Index")), (std::vector<int>{t.node(3)}));
    EXPECT_EQ(t.read("HIST.PRES.N:1"), (std::vector<float>{310, 320}));
    std::vector<float> v = t.read("HIST.D.N:1");
    ASSERT_EQ(v.size(), 24u);
    EXPECT_EQ(v[6], 120.0f);
    EXPECT_EQ(v[12], 210.0f);
}
// Random-response summaries of two four-node shells and a rod: the von
// Mises stress summary of each shell fibre (words 2 and 10) and of the rod
// (word 1), the force summaries (word 1), one value per element, and the
// summaries at the element nodes.
TEST(NASOP2Read, RandomResponseSummaries)
{
    Words rods = {3001, 30, 48, 3, 30, 1, 2};
    Writer w = quadModel({rods});
    auto R = [&](double d) { return w.real(d); };
    // entries of element e hold 100 e + k (stresses), 10 e + k (forces) at word k
    auto entries = [&](std::vector<int> elems, int len, int scale)
    {
        Words d;
        for (int e : elems)
        {
            d.push_back((uint64_t)(10 * e + 1));
            for (int k = 1; k < len; k++)
                d.push_back(R(scale * e + k));
        }
        return d;
    };
    auto ident = [&](int table, int type, int len)
    {
        Words i = elemIdent(table, type, len);
        i[0] = 61; // frequency response
        return i;
    };
    w.table("RMSOESS ",
            {ident(5, 33, 17), entries({2, 1}, 17, 100), ident(5, 1, 5), entries({3}, 5, 100)});
    w.table("RMSOEFS ",
            {ident(4, 33, 9), entries({2, 1}, 9, 10), ident(4, 1, 3), entries({3}, 3, 10)});
    w.table("RMSOEGFS", {ident(4, 33, 29), entries({2, 1}, 29, 1000)});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_rms")));
    std::vector<int> sect = t.ints("ELEM.SECT.E:1");
    ASSERT_EQ(sect.size(), 3u);
    std::vector<float> s = t.read("S.[RMS].E:1:1");
    std::vector<float> f = t.read("SFM.[VONMISES,RMS].E:1:1");
    // each element's values at its sections, in model order
    std::vector<float> want, wantf(3);
    for (int e = 1; e <= 3; e++)
    {
        int id = t.ints("EID.E")[(size_t)e - 1];
        int nsec = sect[(size_t)e - 1] & 0xffffff;
        if (id == 3)
            want.push_back(301);
        else
        {
            ASSERT_EQ(nsec, 2);
            want.insert(want.end(), {100.0f * id + 2, 100.0f * id + 10});
        }
        wantf[(size_t)e - 1] = 10.0f * id + 1;
    }
    EXPECT_EQ(s, want);
    EXPECT_EQ(f, wantf);
    // the summaries at the element nodes: node k of a shell from its group
    // of seven words, the rod without entries left at 0
    std::vector<float> g = t.read("EN_FORC.[QZX,RMS].EL:1:1");
    std::vector<float> wantg;
    for (int id : t.ints("EID.E"))
        for (int k = 0; k < (id == 3 ? 2 : 4); k++)
            wantg.push_back(id == 3 ? 0.0f : 1000.0f * id + 2 + 7 * k);
    EXPECT_EQ(g, wantg);
}

// The stresses of an axisymmetric triangle: radial, hoop and axial stress
// and a shear, at the centre and three corners; the shear lies in the plane
// the header's plane code names (21 the xy plane, else the xz plane).
TEST(NASOP2Read, AxisymmetricTriangleStresses)
{
    struct Case
    {
        const char* producer;
        int plane;
        std::vector<float> centre;
    };
    const Case cases[] = {{"NX10.1  ", 13, {1, 2, 3, 0, 0, 4}},
                          {"NX10.1  ", 21, {1, 2, 3, 4, 0, 0}},
                          {"MSCNAST ", 21, {1, 2, 3, 0, 0, 4}}}; // no plane code: xz
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.producer) + " plane " + std::to_string(c.plane));
        Writer w;
        w.ws = 4;
        w.big = false;
        w.label(c.producer);
        auto R = [&](double d) { return w.real(d); };
        Words grid = {4501, 45, 1};
        const double xz[6][2] = {{1, 0}, {1.5, 0}, {2, 0}, {1.5, 0.5}, {1, 1}, {1, 0.5}};
        for (int k = 1; k <= 6; k++)
            grid.insert(grid.end(), {(uint64_t)k, 0, R(xz[k - 1][0]), R(0), R(xz[k - 1][1]), 0,
                                     0, 0});
        w.table("GEOM1   ", {grid});
        Words triax = {6108, 61, 107, 1, 1, 1, 2, 3, 4, 5, 6, R(0), 0, 0};
        w.table("GEOM2   ", {triax});
        Words ident = elemIdent(5, 53, 33);
        ident[14] = (uint64_t)c.plane;
        Words data = {11};
        for (int k = 0; k < 4; k++)
        {
            data.push_back((uint64_t)(k == 0 ? 0 : 2 * k - 1)); // centre, then the corners
            for (int v = 1; v <= 7; v++)
                data.push_back(R(10 * k + v));
        }
        w.table("OES1X1  ", {ident, data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_triax")));
        EXPECT_EQ(t.read("S.E:1:1"), c.centre);
    }
}

// A nonlinear rod's entry: axial stress, equivalent stress, total strain,
// plastic and creep strain, torsional stress; the shells beside it have no
// entry and keep the prefill.
TEST(NASOP2Read, NonlinearRodStressesAndStrains)
{
    Words rods = {3001, 30, 48, 3, 30, 1, 2};
    Writer w = quadModel({rods});
    auto R = [&](double d) { return w.real(d); };
    Words data = {31, R(250), R(260), R(0.02), R(0.015), R(0.001), R(7)};
    w.table("OESNLXR ", {elemIdent(5, 89, 7), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_nonlinear_rod")));
    const int rod = t.elem(3);
    ASSERT_GT(rod, 0);
    // the shells' two fibres and the rod's one section, in model order
    std::vector<int> sect = t.ints("ELEM.SECT.E:1");
    ASSERT_EQ(sect.size(), 3u);
    size_t first = 0, total = 0;
    for (int e = 1; e <= 3; e++)
    {
        if (e == rod)
            first = total;
        total += (size_t)(sect[(size_t)e - 1] & 0xffffff);
    }
    ASSERT_EQ(sect[(size_t)rod - 1] & 0xffffff, 1);
    struct Case
    {
        const char* dataset;
        int ncomp;
        float value;
    };
    const Case cases[] = {{"S.[NONLIN].E:1:1", 6, 250.0f},
                          {"E.[NONLIN].E:1:1", 6, 0.02f},
                          {"E.[EQUIV,PLAST].E:1:1", 1, 0.015f},
                          {"E.[EQUIV,CREEP].E:1:1", 1, 0.001f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dataset);
        std::vector<float> v = t.read(c.dataset);
        ASSERT_EQ(v.size(), total * (size_t)c.ncomp);
        for (size_t k = 0; k < v.size(); k++)
            EXPECT_EQ(v[k], k == first * (size_t)c.ncomp ? c.value : 0.0f) << "value " << k;
    }
}

// Nonlinear four-node shells: per fibre the fibre distance, three normal
// stresses and the shear, the equivalent stress, plastic and creep strain,
// then the four strains; each fibre a section of its element.
TEST(NASOP2Read, NonlinearShellFibres)
{
    Writer w = quadModel();
    auto R = [&](double d) { return w.real(d); };
    Words data;
    for (int e : {2, 1})
    {
        data.push_back((uint64_t)(10 * e + 1));
        for (int f = 0; f < 2; f++)
            for (int k = 1; k <= 12; k++)
                data.push_back(R(100 * e + 20 * f + k));
    }
    w.table("OESNLXR ", {elemIdent(5, 90, 25), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_nonlinear_shell")));
    std::vector<float> s = t.read("S.[NONLIN].E:1:1"), e = t.read("E.[NONLIN].E:1:1"),
                       p = t.read("E.[EQUIV,PLAST].E:1:1");
    ASSERT_EQ(s.size(), 24u);
    ASSERT_EQ(e.size(), 24u);
    ASSERT_EQ(p.size(), 4u);
    for (int n = 1; n <= 2; n++)
    {
        const float id = (float)t.ints("EID.E")[(size_t)n - 1];
        for (int f = 0; f < 2; f++)
        {
            const size_t at = (size_t)(2 * (n - 1) + f);
            const float b = 100 * id + 20 * f;
            EXPECT_EQ(std::vector<float>(s.begin() + 6 * at, s.begin() + 6 * at + 6),
                      (std::vector<float>{b + 2, b + 3, b + 4, b + 5, 0, 0}));
            EXPECT_EQ(std::vector<float>(e.begin() + 6 * at, e.begin() + 6 * at + 6),
                      (std::vector<float>{b + 9, b + 10, b + 11, b + 12, 0, 0}));
            EXPECT_EQ(p[at], b + 7);
        }
    }
}

// A family-7 shell type that writes two fibres at every corner node, 17
// words a node: the tensor of fibre 1 from word 17 k - 12, its von Mises
// stress at 17 k - 6, fibre 2 eight words on.
TEST(NASOP2Read, CornerFibresOfFamilySevenShells)
{
    Writer w = quadModel();
    auto R = [&](double d) { return w.real(d); };
    Words data;
    for (int e : {2, 1})
    {
        data.push_back((uint64_t)(10 * e + 1));
        for (int k = 1; k < 72; k++)
            data.push_back(R(1000 * e + k));
    }
    w.table("OES1X1  ", {elemIdent(5, 341, 72), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_fibres_341")));
    // per element: the four nodes of fibre 1, then those of fibre 2
    std::vector<float> s = t.read("S.EL:1:1"), vm = t.read("S.[VONMISES].EL:1:1");
    ASSERT_EQ(s.size(), 2u * 2 * 4 * 6);
    ASSERT_EQ(vm.size(), 2u * 2 * 4);
    std::vector<float> want, wantvm;
    for (int id : t.ints("EID.E"))
        for (int fibre = 1; fibre <= 2; fibre++)
            for (int k = 1; k <= 4; k++)
            {
                const int from = 17 * k + (fibre == 1 ? -12 : -4);
                for (int c = 0; c < 6; c++)
                    want.push_back(1000.0f * id + from + c);
                wantvm.push_back(1000.0f * id + 17 * k + (fibre == 1 ? -6 : 2));
            }
    EXPECT_EQ(s, want);
    EXPECT_EQ(vm, wantvm);
}

// A family-7 line element type with three words a node (stress, torsional
// stress, ...): the stress at each end node, the torsional stress beside it.
TEST(NASOP2Read, LineStressesOfFamilySevenAtEachNode)
{
    Words rods = {3001, 30, 48, 3, 30, 1, 2};
    Writer w = quadModel({rods});
    auto R = [&](double d) { return w.real(d); };
    Words data = {31, R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9)};
    w.table("OES1X1  ", {elemIdent(5, 363, 10), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_line_363")));
    std::vector<float> s = t.read("S.EL:1:1"), tors = t.read("S.[TORSION].EL:1:1");
    // element-node values, the rod last in model order with its two nodes
    ASSERT_EQ(t.elem(3), 3);
    ASSERT_GE(s.size(), 12u);
    ASSERT_GE(tors.size(), 2u);
    EXPECT_EQ(std::vector<float>(s.end() - 12, s.end()),
              (std::vector<float>{2, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(tors.end() - 2, tors.end()), (std::vector<float>{3, 6}));
}

// Family-7 nonlinear shells of 25 words a location: per fibre four stresses
// after word 3 (fibre 2: after 15), the strains seven words on, the plastic
// strain at word 9 (21) and the creep strain after it.
TEST(NASOP2Read, NonlinearShellFibresOfFamilySeven)
{
    Writer w = quadModel();
    auto R = [&](double d) { return w.real(d); };
    Words data;
    for (int e : {2, 1})
    {
        data.push_back((uint64_t)(10 * e + 1));
        for (int k = 1; k < 28; k++)
            data.push_back(R(100 * e + k));
    }
    w.table("OESNLXR ", {elemIdent(5, 240, 28), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_nonlinear_240")));
    std::vector<float> s = t.read("S.[NONLIN].E:1:1"), e = t.read("E.[NONLIN].E:1:1"),
                       p = t.read("E.[EQUIV,PLAST].E:1:1"), c = t.read("E.[EQUIV,CREEP].E:1:1");
    ASSERT_EQ(s.size(), 24u);
    ASSERT_EQ(e.size(), 24u);
    ASSERT_EQ(p.size(), 4u);
    ASSERT_EQ(c.size(), 4u);
    for (int n = 1; n <= 2; n++)
    {
        const float id = (float)t.ints("EID.E")[(size_t)n - 1];
        for (int f = 0; f < 2; f++)
        {
            const size_t at = (size_t)(2 * (n - 1) + f);
            const float b = 100 * id + (f == 0 ? 3 : 15);
            EXPECT_EQ(std::vector<float>(s.begin() + 6 * at, s.begin() + 6 * at + 6),
                      (std::vector<float>{b + 1, b + 2, b + 3, b + 4, 0, 0}));
            EXPECT_EQ(std::vector<float>(e.begin() + 6 * at, e.begin() + 6 * at + 6),
                      (std::vector<float>{b + 8, b + 9, b + 10, b + 11, 0, 0}));
            EXPECT_EQ(p[at], b + 6);
            EXPECT_EQ(c[at], b + 7);
        }
    }
}

// A family-7 nonlinear plane element of one location (type 281): three
// normal stresses and the shear from word 1, plastic and creep strain at
// words 6 and 7, the strains from word 8; the shear in the plane the
// header's plane code names.
TEST(NASOP2Read, NonlinearPlaneElementStresses)
{
    for (int plane : {13, 21})
    {
        SCOPED_TRACE(plane);
        Writer w = quadModel();
        auto R = [&](double d) { return w.real(d); };
        Words data;
        for (int e : {2, 1})
        {
            data.push_back((uint64_t)(10 * e + 1));
            for (int k = 1; k < 12; k++)
                data.push_back(R(100 * e + k));
        }
        Words ident = elemIdent(5, 281, 12);
        ident[14] = (uint64_t)plane;
        w.table("OESNLXR ", {ident, data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_nonlinear_281")));
        std::vector<float> s = t.read("S.[NONLIN].E:1:1"), e = t.read("E.[NONLIN].E:1:1"),
                           p = t.read("E.[EQUIV,PLAST].E:1:1");
        const int first = t.elem(1);
        ASSERT_GT(first, 0);
        // element 1, fibre 1 (both fibres of a plane element read alike)
        const size_t at = (size_t)(2 * (first - 1));
        ASSERT_GE(s.size(), 6 * at + 6);
        ASSERT_GE(e.size(), 6 * at + 6);
        ASSERT_GT(p.size(), at);
        auto want = [&](float b) {
            return plane == 21 ? std::vector<float>{b + 1, b + 2, b + 3, b + 4, 0, 0}
                               : std::vector<float>{b + 1, b + 2, b + 3, 0, 0, b + 4};
        };
        EXPECT_EQ(std::vector<float>(s.begin() + 6 * at, s.begin() + 6 * at + 6), want(100));
        EXPECT_EQ(std::vector<float>(e.begin() + 6 * at, e.begin() + 6 * at + 6), want(107));
        EXPECT_EQ(p[at], 106.0f);
    }
}

// Grid-point force summaries of each statistic name their component (word
// 27) as a translation or rotation, whichever the table's name begins with.
TEST(NASOP2Read, GridPointForceSummariesNameTheirComponent)
{
    struct Case
    {
        const char* table;
        int word27;
        const char* dataset;
    };
    // a one-component summary has no step
    const Case cases[] = {{"RMSOEGFS", 3, "EN_FORC.[TZ,RMS].EL:1"},
                          {"LCROEGFS", 4, "EN_FORC.[RX,LCR].EL:1"},
                          {"PKOEGFS ", 6, "EN_FORC.[RZ,PEAK].EL:1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        Writer w = quadModel();
        Words ident = elemIdent(4, 33, 29);
        ident[0] = 61; // frequency response
        ident[26] = (uint64_t)c.word27;
        Words data;
        for (int e : {2, 1})
        {
            data.push_back((uint64_t)(10 * e + 1));
            for (int k = 1; k < 29; k++)
                data.push_back(w.real(1000 * e + k));
        }
        w.table(c.table, {ident, data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_gpforce_summary")));
        std::vector<float> g = t.read(c.dataset);
        ASSERT_FALSE(g.empty()) << c.dataset;
        // node 1 of the first element in model order
        EXPECT_EQ(g[0], 1000.0f * t.ints("EID.E")[0] + 2);
    }
}

// Failure indices of two composite four-node shells, one entry per ply:
// the first entry of an element names it, the others hold -1; a ply index
// written as the int -1 (not computed) reads 0. Ply failure indices at word
// 4, bond indices at word 6, each ply a section of its element.
TEST(NASOP2Read, FailureIndicesOfCompositeShells)
{
    Writer w = quadModel();
    auto R = [&](double d) { return w.real(d); };
    const uint64_t notComputed = (uint32_t)-1;
    Words data;
    // element 2 first in the file: three plies; element 1: two, the second
    // ply's failure index not computed
    for (int ply = 1; ply <= 3; ply++)
        data.insert(data.end(), {ply == 1 ? 2u : notComputed, 0x53534154u, 0x2d55572du,
                                 (uint64_t)ply, R(0.2 * ply), 0, R(0.05 * ply), 0, 0});
    for (int ply = 1; ply <= 2; ply++)
        data.insert(data.end(),
                    {ply == 1 ? 1u : notComputed, 0x53534154u, 0x2d55572du, (uint64_t)ply,
                     ply == 2 ? notComputed : R(0.7), 0, R(0.01 * ply), 0, 0});
    Words ident = elemIdent(25, 95, 9);
    w.table("OEFIT   ", {ident, data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_oefit")));
    // elements in model order: 1 (two plies), then 2 (three plies)
    ASSERT_EQ(t.elem(1), 1);
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"FAIL_INDEX.[PLY].E:1:1", {0.7f, 0.0f, 0.2f, 0.4f, 0.6f}},
        {"FAIL_INDEX.[INTERLAMINAR].E:1:1", {0.01f, 0.02f, 0.05f, 0.1f, 0.15f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        std::vector<float> v = t.read(c.first);
        ASSERT_EQ(v.size(), c.second.size());
        for (size_t k = 0; k < v.size(); k++)
            EXPECT_FLOAT_EQ(v[k], c.second[k]) << k;
    }
    // one element read alone: its plies, packed
    int idst = t.find(cases[0].first);
    int list[1] = {2};
    int64_t off[2] = {9, 9};
    std::vector<float> p((size_t)t.length(idst), 0.0f);
    vdm_DataFunReadDatasetCols(t.f(), idst, 1, list, p.data(), off);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], 3);
    EXPECT_EQ(std::vector<float>(p.begin(), p.begin() + 3), (std::vector<float>{0.2f, 0.4f, 0.6f}));
}
// Element node forces of rods: after the element word, one group of seven
// words (grid, six values) per node in the file's node order; each node of
// the element takes its own group. Whole, and a column read of one rod.
TEST(NASOP2Read, ElementNodeForcesInTheFileOrder)
{
    Writer w = model(4, 3);
    Words data;
    for (int e : {102, 101})
    {
        data.push_back((uint64_t)(10 * e + 1));
        for (int g = 0; g < 2; g++)
        {
            data.push_back((uint64_t)(e - 100 + g));
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(1000 * (e - 100) + 100 * g + c));
        }
    }
    w.table("OEF1X   ", {elemIdent(66, 1, 15), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_nodeforce")));
    std::vector<float> v = t.read("EN_FORC.EL:1:1");
    ASSERT_EQ(v.size(), 24u);
    for (int e : {101, 102})
    {
        size_t base = (size_t)(t.elem(e) - 1) * 12;
        for (int g = 0; g < 2; g++)
            for (int c = 0; c < 6; c++)
                EXPECT_FLOAT_EQ(v[base + 6 * g + c], 1000.0f * (e - 100) + 100 * g + c)
                    << e << " " << g << " " << c;
    }
    int idst = t.find("EN_FORC.EL:1:1");
    int list[1] = {t.elem(101)};
    int64_t off[2] = {9, 9};
    std::vector<float> p(24, 0.0f);
    vdm_DataFunReadDatasetCols(t.f(), idst, 1, list, p.data(), off);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], 12);
    EXPECT_FLOAT_EQ(p[0], 1000.0f);
    EXPECT_FLOAT_EQ(p[11], 1105.0f);
}

// A ten-node tetrahedron: each of its nodes, mid-side ones too, takes the
// group of its own grid.
TEST(NASOP2Read, ElementNodeForcesOfATetrahedronOfTenNodes)
{
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    const double xyz[10][3] = {{0, 0, 0},     {1, 0, 0},     {0, 1, 0},   {0, 0, 1},
                               {0.5, 0, 0},   {0.5, 0.5, 0}, {0, 0.5, 0}, {0, 0, 0.5},
                               {0.5, 0, 0.5}, {0, 0.5, 0.5}};
    Words grid = {4501, 45, 1};
    for (int k = 0; k < 10; k++)
        grid.insert(grid.end(), {(uint64_t)(k + 1), 0, w.real(xyz[k][0]), w.real(xyz[k][1]),
                                 w.real(xyz[k][2]), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    Words tet = {5508, 55, 217, 7, 1};
    for (int k = 1; k <= 10; k++)
        tet.push_back((uint64_t)k);
    w.table("GEOM2   ", {tet});
    Words data = {71};
    for (int g = 1; g <= 10; g++)
    {
        data.push_back((uint64_t)g);
        for (int c = 0; c < 6; c++)
            data.push_back(w.real(100 * g + c));
    }
    w.table("OEF1X   ", {elemIdent(66, 39, 71), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_tetforce")));
    std::vector<int> conn = t.ints("ELEM.NODE.EL");
    std::vector<int> ids = t.ints("NID.N");
    ASSERT_EQ(conn.size(), 10u);
    std::vector<float> v = t.read("EN_FORC.EL:1:1");
    ASSERT_EQ(v.size(), 60u);
    for (size_t k = 0; k < 10; k++)
    {
        ASSERT_GE(conn[k], 1);
        int g = ids[(size_t)conn[k] - 1];
        for (int c = 0; c < 6; c++)
            EXPECT_FLOAT_EQ(v[6 * k + (size_t)c], 100.0f * g + c) << k << " " << c;
    }
}
// grids 1 to 8 at the corners of the unit cube (grid k + 1 at the bits of
// k) and the eight-node hexahedron 9 over them
Writer hexModel(const char* label = "NX10.1  ", const std::vector<Words>& systems = {})
{
    Writer w;
    w.ws = 4;
    w.label(label);
    Words grid = {4501, 45, 1};
    for (int k = 0; k < 8; k++)
        grid.insert(grid.end(), {(uint64_t)(k + 1), 0, w.real(k & 1), w.real((k >> 1) & 1),
                                 w.real(k >> 2), 0, 0, 0});
    std::vector<Words> geometry = {grid};
    geometry.insert(geometry.end(), systems.begin(), systems.end());
    w.table("GEOM1   ", geometry);
    Words hex = {7308, 73, 253, 9, 1, 1, 2, 4, 3, 5, 6, 8, 7};
    for (int k = 0; k < 12; k++)
        hex.push_back(0);
    w.table("GEOM2   ", {hex});
    return w;
}

// Pressures on a face and an edge of a hexahedron and tractions on the
// face: an entry names its element and two grids of the entity; its
// corner values start at the first of them and follow the entity's own
// node order.
TEST(NASOP2Read, PressuresOnFacesAndEdges)
{
    Writer w = hexModel();
    Words face = elemIdent(77, 67, 10), edge = elemIdent(77, 67, 5);
    face[5] = 4; // faces, with tractions
    edge[5] = 2;
    Words fd = {91, w.real(10), w.real(20), w.real(30), w.real(40),
                4,  1,          w.real(1),  w.real(2),  w.real(3)};
    Words ed = {91, w.real(5), w.real(6), 2, 1};
    w.table("OPRESS  ", {face, fd, edge, ed});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_press")));
    // the grids of the listed entity in its own node order
    std::vector<int> conn = t.ints("ELEM.NODE.EL"), ids = t.ints("NID.N");
    std::vector<int> shape = t.ints("ELEM.SHAP.E"), mijk = t.ints("ELEM.MIJK.E");
    ASSERT_EQ(conn.size(), 8u);
    ASSERT_EQ(mijk.size(), 3u);
    auto grids = [&](const char* index, bool onface)
    {
        std::vector<int> list = t.ints(index);
        EXPECT_EQ(list.size(), 2u);
        int num = 0, at[64];
        if (onface)
            vis_ElemFaceNodes(shape[0], mijk[0], mijk[1], mijk[2], list[1] - 1, &num, at);
        else
            vis_ElemEdgeNodes(shape[0], mijk[0], mijk[1], mijk[2], list[1] - 1, &num, at);
        std::vector<int> g;
        for (int k = 0; k < num; k++)
            g.push_back(ids[(size_t)conn[(size_t)at[k]] - 1]);
        return g;
    };
    std::vector<int> fg = grids("INDX.ELEM.FACE.T:2", true);
    std::vector<int> eg = grids("INDX.ELEM.EDGE.T:1", false);
    ASSERT_EQ(fg.size(), 4u);
    ASSERT_EQ(eg, (std::vector<int>{1, 2}));
    size_t p = (size_t)(std::find(fg.begin(), fg.end(), 4) - fg.begin());
    ASSERT_LT(p, 4u);
    std::vector<float> pres = t.read("PRES.[COUPLED].EFN:1:1");
    std::vector<float> trac = t.read("TRAC.[COUPLED].EFN:1:1");
    for (size_t i = 0; i < 4; i++)
    {
        size_t c = (p + i) % 4;
        EXPECT_FLOAT_EQ(pres[c], 10.0f * (i + 1)) << i;
        for (size_t k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(trac[3 * c + k], 10.0f * (i + 1) * (k + 1)) << i << " " << k;
    }
    // the edge's values start at grid 2, its second node
    EXPECT_EQ(t.read("PRES.[COUPLED].EEN:1:1"), (std::vector<float>{6, 5}));
}
// SORT1 modal contributions at a response point: each subtable one dataset
// of its modes (the first entries, as many as its header says), the
// frequency's step in order of appearance; a subtable without a
// frequency, or of a table code no naming rule covers, declares nothing.
TEST(NASOP2Read, ModalContributionsOfAResponsePoint)
{
    // the displacement block of the same layout too
    for (const char* block : {"OQGMC1  ", "OUGMC1  "})
    {
        SCOPED_TRACE(block);
        Writer w = model(4, 3);
        auto ident = [&](int table, int point, int quantity, int form, double freq, int nmode)
        {
            Words i = gridIdent(0, 1, 4);
            i[0] = 51; // frequency response
            i[1] = (uint64_t)table;
            i[2] = (uint64_t)form;
            i[4] = (uint64_t)point;
            i[5] = w.real(freq);
            i[7] = (uint64_t)quantity;
            i[10] = (uint64_t)nmode;
            i[11] = 0; // one value per mode
            return i;
        };
        auto modes = [&](int n, double scale)
        {
            Words d;
            for (int m = 1; m <= n; m++)
                d.insert(d.end(), {(uint64_t)m, 0, w.real(scale * m), 0});
            return d;
        };
        w.table(block,
                {ident(44, 1013, 1, 1, 10.0, 3), modes(3, 0.5), ident(44, 1010, 1, 0, 20.0, 2),
                 modes(2, 2.0), ident(45, 1013, 1, 1, 30.0, 2), modes(2, 1.0),
                 ident(44, 1013, 1, 1, 0.0, 2), modes(2, 1.0), ident(44, 1012, 3, 2, 10.0, 2),
                 modes(3, 4.0)});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_modalcontrib")));
        const std::pair<const char*, std::vector<float>> cases[] = {
            {"D.[TZ,ABS,Node=101].MOD:1:1", {0.5f, 1.0f, 1.5f}},
            {"PRES.[Node=101].MOD:1:2", {2.0f, 4.0f}},
            {"A.[TY,NORM,Node=101].MOD:1:1", {4.0f, 8.0f}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.first);
            EXPECT_EQ(t.read(c.first), c.second);
            EXPECT_EQ(attribute(t, t.find(c.first), "DataSource"), block);
        }
        EXPECT_EQ(t.ints(attribute(t, t.find(cases[0].first), "Link.Index")),
                  (std::vector<int>{1, 2, 3}));
        int count = 0, n = 0;
        vdm_DataFunNumDataset(t.f(), &n);
        for (int i = 0; i < n; i++)
            count += attribute(t, i, "DataSource") == block;
        EXPECT_EQ(count, 3); // the subtables of code 45 and of no frequency declare nothing
    }
}
// SORT1 panel contributions of an acoustic response point (complex, one
// dataset of pairs over the panels of its entries, a "0   " entry no
// panel) and grid contributions (two datasets, real and imaginary parts,
// over the model grids of their entries), in every word size and byte
// order: the panel index holds the names as the file lays them down.
TEST(NASOP2Read, PanelAndGridContributions)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little"));
            Writer w = model(ws, 3, big);
            auto ident = [&](int table, int point, int quantity)
            {
                Words i = gridIdent(1, 2, 4); // complex, real and imaginary parts
                i[0] = 51;
                i[1] = (uint64_t)(1000 + table);
                i[2] = 1; // absolute, modal
                i[4] = (uint64_t)point;
                i[5] = w.real(25.0);
                i[7] = (uint64_t)quantity;
                return i;
            };
            Words panels = {w.chars("PANA"), w.chars("    "), w.real(1.5), w.real(-0.5),
                            w.chars("0   "), w.chars("    "), w.real(9),   w.real(9),
                            w.chars("PANB"), w.chars("    "), w.real(2.5), w.real(0.25)};
            Words grids = {3,         0, w.real(3.5), w.real(-3.0), 99,         0, w.real(8),
                           w.real(8), 1, 0,           w.real(1.0),  w.real(0.5)};
            w.table("OUGPC1  ", {ident(49, 1010, 1), panels});
            w.table("OUGGC1  ", {ident(50, 1013, 1), grids});
            Table t;
            ASSERT_TRUE(t.open(writeFile(w.b, "read_panelcontrib")));
            const char* pres = "PRES.[ABS,MODAL,Node=101].PNL:1:1";
            EXPECT_EQ(t.read(pres), (std::vector<float>{1.5f, -0.5f, 2.5f, 0.25f}));
            std::vector<int> names = t.ints(attribute(t, t.find(pres), "Link.Index"));
            ASSERT_EQ(names.size(), 4u);
            EXPECT_EQ(std::string((const char*)names.data(), 16), "PANA    PANB    ");
            // grid 99 is not in the model: neither listed nor read
            const char* re = "D.[TZ,ABS,MODAL,Node=101].N:1:1";
            const char* im = "D.[TZ,ABS,MODAL,Node=101].I.N:1:1";
            EXPECT_EQ(t.read(re), (std::vector<float>{3.5f, 1.0f}));
            EXPECT_EQ(t.read(im), (std::vector<float>{-3.0f, 0.5f}));
            EXPECT_EQ(t.ints(attribute(t, t.find(re), "Link.Index")),
                      (std::vector<int>{t.node(3), t.node(1)}));
            for (const char* name : {pres, re, im})
                EXPECT_NE(attribute(t, t.find(name), "Contents"), "-") << name;
        }
}
// SORT2 contributions: each subtable one history of its own steps (the
// first word of every entry not 0.0), complex pairs from word 2; a modal
// one at a response point and at a panel, a grid one of grid 3.
TEST(NASOP2Read, ContributionHistories)
{
    Writer w = model(4, 3);
    auto text = [](const char* s)
    {
        uint32_t u;
        std::memcpy(&u, s, 4);
        return (uint64_t)u;
    };
    auto ident = [&](int table, int point, uint64_t w6, uint64_t w7, int panel)
    {
        Words i = gridIdent(3, 2, 4); // SORT2 complex, real and imaginary parts
        i[0] = 51;                    // frequency response
        i[1] = (uint64_t)(3000 + table);
        i[2] = 2; // normalized
        i[4] = (uint64_t)point;
        i[5] = w6;
        i[6] = w7;
        i[7] = 1;
        i[12] = (uint64_t)panel;
        return i;
    };
    auto steps = [&](std::vector<double> at)
    {
        Words d;
        for (double f : at)
            d.insert(d.end(), {w.real(f), 0, w.real(10 * f), w.real(-f)});
        d.insert(d.end(), {w.real(0.0), 0, w.real(99), w.real(99)}); // no step
        return d;
    };
    w.table("OUGMC2  ", {ident(44, 1012, 5, w.real(12.5), 0), steps({1, 2, 3}),
                         ident(44, 1012, 6, w.real(13.5), 0), steps({4}),
                         ident(44, 1010, text("PANA"), text("    "), 1), steps({5, 6})});
    w.table("OUGGC2  ", {ident(50, 1013, 3, 0, 0), steps({7, 8})});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_contrib2")));
    struct Case
    {
        const char* name;
        std::vector<float> steps;
        const char* panel;
    };
    const Case cases[] = {
        {"HIST.D.[TY,NORM,Node=101].MOD:1:5", {1, 2, 3}, "-"},
        {"HIST.D.[TY,NORM,Node=101].MOD:1:6", {4}, "-"},
        {"HIST.PRES.[NORM,PANEL,Node=101].MOD:1:0:1", {5, 6}, "PANA    "},
        {"HIST.D.[TZ,NORM,MODAL,Node=101].N:1:3", {7, 8}, "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> pairs;
        for (float f : c.steps)
            pairs.insert(pairs.end(), {10 * f, -f});
        EXPECT_EQ(t.read(c.name), pairs);
        int idst = t.find(c.name);
        // the steps of this subtable alone, however many an earlier one had
        EXPECT_EQ(t.read(attribute(t, idst, "Link.Frequency")), c.steps);
        EXPECT_EQ(attribute(t, idst, "PanelName"), c.panel);
        EXPECT_NE(attribute(t, idst, "Contents"), "-");
        EXPECT_EQ(attribute(t, idst, "Category"), "-");
    }
}
// A transient heat-transfer SORT2 force block: the heat fluxes and
// gradients of each rod, one subtable per rod, one history per element.
TEST(NASOP2Read, HeatFluxHistoriesOfASort2Table)
{
    Writer w = model(4, 3);
    std::vector<Words> recs;
    for (int el : {102, 101})
    {
        Words id = elemIdent(2004, 1, 9);
        id[0] = 61; // transient
        id[4] = (uint64_t)(10 * el + 1);
        id[10] = 0;
        id[22] = 1; // heat transfer
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= 2; k++)
        {
            data.insert(data.end(), {w.real(0.5 * k), 0x44524f43u, 0x20202020u});
            for (int j = 0; j < 6; j++)
                data.push_back(w.real(100 * (el - 100) + 10 * k + j));
        }
        recs.push_back(data);
    }
    w.table("OEF2    ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_fluxsort2")));
    int h = t.find("HIST.HEAT_FLUX.E:1");
    ASSERT_GE(h, 0);
    std::vector<int> elems = t.ints(attribute(t, h, "Link.Index"));
    ASSERT_EQ(elems.size(), 2u);
    // each element's steps in turn, in the order of the index set
    std::vector<float> grad, flux;
    for (int e : elems)
    {
        int id = t.ints("EID.E")[(size_t)e - 1];
        for (int k = 1; k <= 2; k++)
            for (int j = 0; j < 3; j++)
            {
                grad.push_back(100.0f * (id - 100) + 10 * k + j);
                flux.push_back(100.0f * (id - 100) + 10 * k + j + 3);
            }
    }
    EXPECT_EQ(t.read("HIST.TEMP_GRAD.E:1"), grad);
    EXPECT_EQ(t.read("HIST.HEAT_FLUX.E:1"), flux);
    EXPECT_EQ(t.read(attribute(t, h, "Link.Time")), (std::vector<float>{0.5f, 1.0f}));
}
// Power spectral density items of shell stresses: items at the two fibres
// of two elements give one history per fibre, each linked to a component
// list of its own fibre's items; an item at location 0 stands at every
// node. The element types come from the stress table before the block.
// Bit 1 of word 11 (value 2) makes the items strains, engineering ones;
// bit 0 alone leaves them stresses. The block's approach sets the solution.
TEST(NASOP2Read, RandomFunctionsOfElementItems)
{
    struct Case
    {
        int bits;
        const char* name;
        const char* strain;
    };
    const Case cases[] = {{0, "HIST.S.[PSD].EL:1", "-"},
                          {1, "HIST.S.[PSD].EL:1", "-"},
                          {2, "HIST.E.[PSD].EL:1", "Engineering"},
                          {3, "HIST.E.[PSD].EL:1", "Engineering"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        Writer w = quadModel();
        auto R = [&](double d) { return w.real(d); };
        Words sdata;
        for (int e : {1, 2})
        {
            sdata.push_back((uint64_t)(10 * e + 1));
            for (int k = 1; k < 17; k++)
                sdata.push_back(R(k));
        }
        w.table("OES1X1  ", {elemIdent(5, 33, 17), sdata});
        // (element, item code): fibre 1 xx of 1, fibre 2 xx of 1, fibre 1 yy of 2
        const int items[3][2] = {{1, 3}, {1, 10}, {2, 5}};
        std::vector<Words> recs;
        for (const auto& it : items)
        {
            Words id = elemIdent(5, 33, 2);
            id[0] = 51; // frequency response
            id[10] = (uint64_t)c.bits;
            id[4] = (uint64_t)(10 * it[0] + 1);
            id[5] = (uint64_t)it[1];
            recs.push_back(id);
            Words data;
            for (int k = 1; k <= 2; k++)
                data.insert(data.end(), {w.real(10.0 * k), w.real(100 * it[0] + it[1] + 0.5 * k)});
            recs.push_back(data);
        }
        w.table("PSDF    ", recs);
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, ("read_psdf_elem" + std::to_string(c.bits)).c_str())));
        std::vector<int> hists;
        int n = 0;
        vdm_DataFunNumDataset(t.f(), &n);
        for (int i = 0; i < n; i++)
            if (attribute(t, i, "DataSource") == "PSDF    ")
                hists.push_back(i);
        ASSERT_EQ(hists.size(), 2u);
        const int e1 = t.elem(1), e2 = t.elem(2);
        EXPECT_EQ(t.ints(attribute(t, hists[0], "Link.Index")), (std::vector<int>{e1, e2}));
        // per fibre: (element, component from 0, the item's code) of its items
        const std::vector<std::vector<std::array<int, 3>>> fibres = {{{1, 0, 3}, {2, 1, 5}},
                                                                     {{1, 0, 10}}};
        for (size_t f = 0; f < 2; f++)
        {
            SCOPED_TRACE(f);
            char nm[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(t.f(), hists[f], nm, &lrec, &nrow, &ncol, &type);
            EXPECT_EQ(std::string(nm).rfind(c.name, 0), 0u) << nm;
            EXPECT_EQ(attribute(t, hists[f], "StrainType"), c.strain);
            // blocks of 4 nodes x 6 components per element; 2 steps in the values
            std::vector<int> comps(48, 0);
            std::vector<float> want(96, 0.0f);
            for (const auto& it : fibres[f])
            {
                size_t e = (size_t)it[0] - 1;
                for (size_t k = 0; k < 4; k++)
                {
                    comps[e * 24 + k * 6 + (size_t)it[1]] = t.elem(it[0]);
                    for (size_t s = 0; s < 2; s++)
                        want[e * 48 + s * 24 + k * 6 + (size_t)it[1]] =
                            100.0f * it[0] + it[2] + 0.5f * (s + 1);
                }
            }
            EXPECT_EQ(t.ints(attribute(t, hists[f], "Link.Component")), comps);
            EXPECT_EQ(t.read(nm), want);
        }
    }
}
// Power spectral density items of rod forces: an axial and a torque item
// of one rod, each at both of its nodes, in one history of eight
// components per node.
TEST(NASOP2Read, RandomFunctionsOfElementForces)
{
    Writer w = model(4, 3);
    Words fdata;
    for (int e : {101, 102})
        fdata.insert(fdata.end(), {(uint64_t)(10 * e + 1), w.real(1), w.real(2)});
    w.table("OEF1X   ", {elemIdent(4, 1, 3), fdata});
    std::vector<Words> recs;
    for (int item : {4, 5}) // axial, torque
    {
        Words id = elemIdent(4, 1, 2);
        id[0] = 51;
        id[4] = 1021; // rod 102
        id[5] = (uint64_t)item;
        recs.push_back(id);
        Words data;
        for (int k = 1; k <= 2; k++)
            data.insert(data.end(), {w.real(10.0 * k), w.real(10 * item + k)});
        recs.push_back(data);
    }
    w.table("PSDF    ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_psdf_force")));
    int h = -1, n = 0;
    vdm_DataFunNumDataset(t.f(), &n);
    for (int i = 0; i < n; i++)
        if (attribute(t, i, "DataSource") == "PSDF    ")
        {
            EXPECT_EQ(h, -1);
            h = i;
        }
    ASSERT_GE(h, 0);
    EXPECT_EQ(t.ints(attribute(t, h, "Link.Index")), (std::vector<int>{t.elem(102)}));
    // 2 steps x 2 nodes x 8 components: axial is component 1, torque 4
    std::vector<float> want(32, 0.0f);
    std::vector<int> comps(16, 0);
    for (size_t k = 0; k < 2; k++)
    {
        comps[k * 8] = comps[k * 8 + 3] = t.elem(102);
        for (size_t s = 0; s < 2; s++)
        {
            want[s * 16 + k * 8] = 41.0f + s;
            want[s * 16 + k * 8 + 3] = 51.0f + s;
        }
    }
    char nm[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DataFunInqDataset(t.f(), h, nm, &lrec, &nrow, &ncol, &type);
    EXPECT_EQ(t.read(nm), want);
    EXPECT_EQ(t.ints(attribute(t, h, "Link.Component")), comps);
}
// Ply stresses of a layered solid of the family-7 producer (element type
// 355): each ply entry holds six values at each of the element's eight
// nodes, groups of eight words from word 4; a ply per section. A dataset
// of another component count takes nothing from them.
TEST(NASOP2Read, PlyStressesOfALayeredSolid)
{
    Writer w = hexModel();
    Words data;
    for (int ply = 1; ply <= 2; ply++)
    {
        data.insert(data.end(), {91, (uint64_t)ply, 0, 0});
        for (int node = 0; node < 8; node++)
        {
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(1000 * ply + 10 * node + c));
            data.insert(data.end(), {0, 0});
        }
    }
    w.table("OES1C   ", {elemIdent(5, 355, 68), data});
    w.table("OESVM1C ", {elemIdent(5, 355, 68), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_layeredsolid")));
    // the von Mises dataset of one value per node gets none of the six
    EXPECT_EQ(t.read("S.[PLY,VONMISES].EL:1:1"), std::vector<float>(16, 0.0f));
    std::vector<float> want;
    for (int ply = 1; ply <= 2; ply++)
        for (int node = 0; node < 8; node++)
            for (int c = 0; c < 6; c++)
                want.push_back(1000.0f * ply + 10 * node + c);
    EXPECT_EQ(t.read("S.[PLY].EL:1:1"), want);
}

// The hexahedron's nodes hold grids 1 2 4 3 5 6 8 7. A layered solid's
// ply names three grids of one face and gives values at its nodes; each
// goes to the face node and to the node opposite it.
TEST(NASOP2Read, PlyStressesOfLayeredSolidsOnFaces)
{
    struct Case
    {
        const char* what;
        const char* label;
        int etype, len, gridword, valueword;
        int grids[3];
        int face[4], opp[4]; // node positions from 0; face[0] -1: nothing
    } cases[] = {
        {"269 side, v10", "NX10.1  ", 269, 42, 11, 12, {1, 5, 6}, {0, 4, 5, 1}, {3, 7, 6, 2}},
        {"269 side, v11", "NX11.0  ", 269, 42, 11, 12, {1, 5, 6}, {0, 4, 5, 1}, {3, 7, 6, 2}},
        {"304, bottom face", "NX10.1  ", 304, 34, 3, 4, {1, 2, 4}, {0, 1, 2, 3}, {4, 5, 6, 7}},
        {"304, top face", "NX10.1  ", 304, 34, 3, 4, {5, 6, 8}, {4, 5, 6, 7}, {0, 1, 2, 3}},
        {"269, grids of no face", "NX10.1  ", 269, 42, 11, 12, {1, 2, 8}, {-1}, {-1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Writer w = hexModel(c.label);
        Words data((size_t)c.len, 0);
        data[0] = 91;
        for (int k = 1; k < c.len; k++)
            data[(size_t)k] = w.real(0.5);
        for (int j = 0; j < 3; j++)
            data[(size_t)(c.gridword + 8 * j)] = (uint64_t)c.grids[j];
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 6; k++)
                data[(size_t)(c.valueword + 8 * i + k)] = w.real(100 * (i + 1) + k);
        Words id = elemIdent(5, c.etype, c.len);
        id[13] = 1; // values at the plies' nodes
        id[14] = 1;
        w.table("OES1C   ", {id, data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_layeredfaces")));
        ASSERT_EQ(t.ints("ELEM.NODE.EL"), (std::vector<int>{1, 2, 4, 3, 5, 6, 8, 7}));
        std::vector<float> want(48, 0.0f);
        const bool older = std::string(c.label) == "NX10.1  ";
        const int order[6] = {0, 1, older ? 3 : 2, older ? 2 : 3, older ? 5 : 4, older ? 4 : 5};
        for (int i = 0; i < 4 && c.face[0] >= 0; i++)
            for (int node : {c.face[i], c.opp[i]})
                for (int k = 0; k < 6; k++)
                    want[(size_t)(node * 6 + k)] = 100.0f * (i + 1) + order[k];
        EXPECT_EQ(t.read("S.[PLY].EL:1:1"), want);
    }
}

// Failure indices of layered solids:
// six words for each bottom node of a 267, given to it and to the node
// above; one value for each face node of a 269; at the centre, a value
// written as the int -1 reads 0.
TEST(NASOP2Read, FailureIndicesOfLayeredSolids)
{
    {
        Writer w = hexModel();
        Words data(45, 0);
        data[0] = 91;
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 6; k++)
                data[(size_t)(13 + 8 * i + k)] = w.real(10 * (i + 1) + k);
        Words id = elemIdent(25, 267, 45);
        id[13] = 1;
        w.table("OEFIIP  ", {id, data});
        w.table("OEFIIS  ", {id, data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_layeredfail267")));
        std::vector<float> want(48, 0.0f);
        for (int i = 0; i < 4; i++)
            for (int node : {i, i + 4})
                for (int k = 0; k < 6; k++)
                    want[(size_t)(node * 6 + k)] = 10.0f * (i + 1) + k;
        EXPECT_EQ(t.read("FAIL_INDEX.[PLY,SOLID].EL:1:1"), want);
        // six words have no place in one value a node
        EXPECT_EQ(t.read("FAIL_INDEX.[INTERLAMINAR,SOLID].EL:1:1"), std::vector<float>(8, 0.0f));
    }
    {
        Writer w = hexModel();
        Words data(18, 0);
        data[0] = 91;
        // the top face: grids 5 6 8 at nodes 5 6 7 (from 1)
        data[6] = 5, data[9] = 6, data[12] = 8;
        for (int i = 0; i < 4; i++)
            data[(size_t)(8 + 3 * i)] = w.real(1.5 + i);
        Words id = elemIdent(25, 269, 18);
        id[13] = 1;
        w.table("OEFIIS  ", {id, data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_layeredfail269")));
        EXPECT_EQ(t.read("FAIL_INDEX.[INTERLAMINAR,SOLID].EL:1:1"),
                  (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 1.5f, 2.5f, 3.5f, 4.5f}));
    }
    // an entry of 10 words holds two plies, at words 5 and 9
    for (uint64_t word5 : {(uint64_t)0x40200000u, (uint64_t)0xffffffffu})
    {
        Writer w = hexModel();
        Words data = {91, 0, 0, 0, 0, word5, 0, 0, 0, w.real(4.5)};
        w.table("OEFIIS  ", {elemIdent(25, 269, 10), data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_layeredfailcentre")));
        const std::vector<float> want =
            word5 == 0xffffffffu ? std::vector<float>(2, 0.0f) : std::vector<float>{2.5f, 4.5f};
        EXPECT_EQ(t.read("FAIL_INDEX.[INTERLAMINAR,SOLID].E:1:1"), want);
    }
}

// Grid and element ids far apart and out of order: a grid id first met
// beyond the run of small ids, one far beyond any, a grid and an element
// given twice (the first stands). Nodes, connectivity and results follow
// the ids as the file gives them.
TEST(NASOP2Read, ScatteredAndRepeatedIds)
{
    Writer w;
    w.ws = 4;
    w.label("NX10.1  ");
    const int far = 200000000;
    Words grid = {4501, 45, 1};
    auto add = [&](int id, double x)
    { grid.insert(grid.end(), {(uint64_t)id, 0, w.real(x), w.real(0), w.real(0), 0, 0, 0}); };
    add(1500, 15.0);
    for (int k = 1; k <= 600; k++)
        add(k, k);
    add(far, -1.0);
    add(1500, 99.0);
    w.table("GEOM1   ", {grid});
    Words quads = {2958, 51, 177};
    auto quad = [&](int id, std::array<int, 4> g)
    {
        quads.insert(quads.end(), {(uint64_t)id, 1, (uint64_t)g[0], (uint64_t)g[1],
                                   (uint64_t)g[2], (uint64_t)g[3], w.real(0), w.real(0), 0, 0,
                                   w.real(1), w.real(1), w.real(1), w.real(1)});
    };
    quad(5000, {1500, 1, 2, far});
    for (int e = 1; e <= 3; e++)
        quad(e, {e, e + 1, e + 101, e + 100});
    quad(5000, {3, 4, 5, 6});
    w.table("GEOM2   ", {quads});
    Words id = gridIdent(0, 1, 8);
    Words values;
    for (std::pair<int, double> gv : {std::make_pair(far, 7.0), {1500, 3.0}, {2, 5.0}})
    {
        values.insert(values.end(), {(uint64_t)(10 * gv.first + 1), 1, w.real(gv.second)});
        for (int c = 1; c < 6; c++)
            values.push_back(w.real(0));
    }
    w.table("OUGV1   ", {id, values});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_scatteredids")));
    std::vector<int> nids = t.ints("NID.N");
    ASSERT_EQ(nids.size(), 602u);
    EXPECT_EQ(nids[0], 1500);
    EXPECT_EQ(nids[1], 1);
    EXPECT_EQ(nids[600], 600);
    EXPECT_EQ(nids[601], far);
    std::vector<double> x(602 * 3);
    ASSERT_GE(t.find("X.N"), 0);
    vdm_DataFunReadDataset(t.f(), t.find("X.N"), x.data());
    EXPECT_EQ(x[0], 15.0);
    EXPECT_EQ(x[601 * 3], -1.0);
    EXPECT_EQ(t.ints("EID.E"), (std::vector<int>{5000, 1, 2, 3}));
    // nodes from 1: grid k is node k + 1
    EXPECT_EQ(t.ints("ELEM.NODE.EL"), (std::vector<int>{1, 2, 3, 602, 2, 3, 103, 102, 3, 4, 104,
                                                        103, 4, 5, 105, 104}));
    std::vector<float> d = t.read("D.N:1:1");
    ASSERT_EQ(d.size(), 602u * 6);
    std::vector<float> want(602 * 6, 0.0f);
    want[0] = 3.0f;
    want[2 * 6] = 5.0f;
    want[601 * 6] = 7.0f;
    EXPECT_EQ(d, want);
}
// The grids' own values reach the model as a deck's do: every node its kind
// (grid or scalar point), a grid its displacement system and permanent
// constraints. Results in displacement systems name DOF.CID.N, which then
// holds the grids' systems (it was named and never declared).
TEST(NASOP2Read, GridsKeepTheirKindSystemAndConstraints)
{
    for (int cd : {0, 4})
    {
        SCOPED_TRACE(cd);
        Writer w;
        w.ws = 4;
        w.label("NX10.1  ");
        // id, CP, X1..X3, CD, PS, SEID
        Words grid = {4501, 45, 1};
        grid.insert(grid.end(), {1, 0, w.real(0), w.real(0), w.real(0), 0, 123, 0});
        grid.insert(grid.end(), {2, 0, w.real(1), w.real(0), w.real(0), (uint64_t)cd, 0, 0});
        w.table("GEOM1   ", {grid});
        w.table("GEOM2   ", {{5551, 49, 105, 7}, {3001, 30, 48, 101, 30, 1, 2}});
        Words data;
        for (int g = 1; g <= 2; g++)
        {
            data.insert(data.end(), {(uint64_t)(10 * g + 1), 1});
            for (int c = 0; c < 6; c++)
                data.push_back(w.real(g * 10 + c));
        }
        w.table("OUGV1   ", {gridIdent(0, 1, 8), data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_gridvalues")));
        const int n1 = t.node(1), n2 = t.node(2), n7 = t.node(7);
        ASSERT_GT(n1, 0);
        ASSERT_GT(n2, 0);
        ASSERT_GT(n7, 0);
        std::vector<int> kinds = t.ints("NODE.TYPE.N");
        ASSERT_EQ(kinds.size(), 3u);
        EXPECT_EQ(kinds[(size_t)n1 - 1], 1);
        EXPECT_EQ(kinds[(size_t)n2 - 1], 1);
        EXPECT_EQ(kinds[(size_t)n7 - 1], 2);
        int d = t.find("D.N:1:1");
        ASSERT_GE(d, 0);
        if (cd)
        {
            EXPECT_EQ(attribute(t, d, "Link.Cid"), "DOF.CID.N");
            std::vector<int> systems = t.ints("DOF.CID.N");
            ASSERT_EQ(systems.size(), 3u);
            EXPECT_EQ(systems[(size_t)n1 - 1], 0);
            EXPECT_EQ(systems[(size_t)n2 - 1], cd);
            EXPECT_EQ(systems[(size_t)n7 - 1], 0);
        }
        else
        {
            EXPECT_EQ(attribute(t, d, "Link.Cid"), "-");
            EXPECT_EQ(t.find("DOF.CID.N"), -1);
        }
        vis_Connect* c = vdm_NASLibGetConnect(t.lib.get());
        ASSERT_NE(c, nullptr);
        int ps[3] = {0, 0, 0}, ix[3] = {n1, n2, n7};
        vis_ConnectNodeAssoc(c, 7, 3, ix, ps);
        EXPECT_EQ(std::vector<int>(ps, ps + 3), (std::vector<int>{123, 0, 0}));
    }
}

// CORD2R id: a rectangular system at the origin whose first axis is the
// basic y axis and whose third is the basic z axis; the tensor (1, 2, 3,
// 4, 0, 0) given in it is (2, 1, 3, -4, 0, 0) in the basic system
Words quarterTurnSystem(int id)
{
    Writer w;
    w.ws = 4;
    Words cord = {2101, 21, 8, (uint64_t)id, 1, 2, 0};
    for (double d : {0, 0, 0, 0, 0, 1, 0, 1, 0})
        cord.push_back(w.real(d));
    return cord;
}

// A family-7 layered shell table: the tensor and the von Mises stress of
// each node (eight words a node after three head words), none at the
// centre, so the dataset lies at the element nodes; an entry whose word 1
// names a system has its tensors turned out of it.
TEST(NASOP2Read, LayeredShellStressesAtTheirNodes)
{
    for (int cid : {0, 7})
    {
        SCOPED_TRACE(cid);
        Writer w = quadModel({}, "NX10.1  ", {quarterTurnSystem(7)});
        auto R = [&](double d) { return w.real(d); };
        Words data;
        for (int e : {2, 1})
        {
            data.insert(data.end(), {(uint64_t)(10 * e + 1), (uint64_t)cid, 1});
            for (int k = 1; k <= 4; k++)
            {
                data.push_back((uint64_t)k); // the grid
                for (double v : {1, 2, 3, 4, 0, 0})
                    data.push_back(R(v * (10 * e + k)));
                data.push_back(R(100 * e + k));
            }
        }
        w.table("OES1X1  ", {elemIdent(5, 300, 35), data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_layered_300")));
        std::vector<float> s = t.read("S.EL:1:1"), vm = t.read("S.[VONMISES].EL:1:1");
        // per element both fibres of its four nodes, the fibres alike
        ASSERT_EQ(s.size(), 2u * 2 * 4 * 6);
        ASSERT_EQ(vm.size(), 2u * 2 * 4);
        std::vector<float> want, wantvm;
        for (int id : t.ints("EID.E"))
            for (int fibre = 1; fibre <= 2; fibre++)
                for (int k = 1; k <= 4; k++)
                {
                    const float f = (float)(10 * id + k);
                    if (cid)
                        want.insert(want.end(), {2 * f, f, 3 * f, -4 * f, 0, 0});
                    else
                        want.insert(want.end(), {f, 2 * f, 3 * f, 4 * f, 0, 0});
                    wantvm.push_back(100.0f * id + k);
                }
        ASSERT_EQ(s.size(), want.size());
        for (size_t k = 0; k < s.size(); k++)
            EXPECT_NEAR(s[k], want[k], 1e-4f * std::fabs(want[k]) + 1e-4f) << k;
        EXPECT_EQ(vm, wantvm);
    }
}

// A SORT2 table of a hyperelastic quadrilateral's element-node output: the
// entries marked GRID in word 2 give the plane stresses of each node, one
// step an entry; an entry without the mark gives nothing (the prefill).
TEST(NASOP2Read, HyperelasticNodeOutputOfASort2Table)
{
    Writer w = quadModel();
    auto R = [&](double x) { return w.real(x); };
    uint64_t grid = 0, cen = 0;
    std::memcpy(&grid, "GRID", 4);
    std::memcpy(&cen, "CEN/", 4);
    std::vector<Words> recs;
    for (int el : {1, 2})
    {
        Words id = elemIdent(2005, 139, 31);
        id[0] = 61;
        id[4] = (uint64_t)(10 * el + 1);
        recs.push_back(id);
        Words data;
        for (int step = 1; step <= 2; step++)
        {
            // step 2 of element 2 carries no node output
            data.insert(data.end(), {R(0.1 * step), 0, el == 2 && step == 2 ? cen : grid});
            for (int k = 1; k <= 4; k++)
            {
                const double b = 1000 * el + 100 * step + 10 * k;
                for (double v : {b + 1, b + 2, b + 3, 0.0, 0.0, 0.0, 0.0})
                    data.push_back(R(v));
            }
        }
        recs.push_back(data);
    }
    w.table("OES2    ", recs);
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_hyperelastic_139")));
    std::vector<float> v = t.read("HIST.S.EL:1");
    // 6 components at 2 fibres of 4 nodes of 2 elements over 2 steps
    ASSERT_EQ(v.size(), 6u * 2 * 4 * 2 * 2);
    const std::vector<int> ids = t.ints(attribute(t, t.find("HIST.S.EL:1"), "Link.Index"));
    ASSERT_EQ(ids.size(), 2u);
    for (size_t e = 0; e < 2; e++)
    {
        const int el = t.ints("EID.E")[(size_t)ids[e] - 1];
        for (int step = 1; step <= 2; step++)
            for (int fibre = 0; fibre < 2; fibre++)
                for (int k = 1; k <= 4; k++)
                {
                    const size_t at = e * 96 + (size_t)(step - 1) * 48 + (size_t)fibre * 24 +
                                      (size_t)(k - 1) * 6;
                    SCOPED_TRACE(std::to_string(el) + " " + std::to_string(step) + " " +
                                 std::to_string(k));
                    std::vector<float> got(v.begin() + (long)at, v.begin() + (long)at + 6);
                    const float b = 1000.0f * el + 100.0f * step + 10.0f * k;
                    if (el == 2 && step == 2)
                        EXPECT_EQ(got, (std::vector<float>{0, 0, 0, 0, 0, 0}));
                    else
                        EXPECT_EQ(got, (std::vector<float>{b + 1, b + 2, 0, b + 3, 0, 0}));
                }
    }
}

// A bar with intermediate stations: the safety factors at its two nodes
// come from the entries of stations 0 (end A) and 1 (end B), whatever lies
// between them.
TEST(NASOP2Read, BarStationsGiveTheirEnds)
{
    auto R = [](double d) {
        Writer w;
        w.ws = 4;
        return w.real(d);
    };
    Words bar = {2408, 24, 180, 3, 5, 1, 2, R(0), R(1), R(0), 1, 0, 0,
                 R(0), R(0), R(0), R(0), R(0), R(0)};
    Writer w = quadModel({bar});
    Words data;
    // station, four point stresses, axial, max, min, margin of safety
    for (double station : {0.0, 0.5, 1.0})
    {
        data.insert(data.end(), {31, R(station)});
        for (int k = 2; k <= 8; k++)
            data.push_back(R(10 * k + station));
        data.push_back(R(station == 0.0 ? 0.25 : station == 1.0 ? 0.75 : 9));
    }
    w.table("OES1X1  ", {elemIdent(5, 100, 10), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_bar_stations")));
    const int b = t.elem(3);
    ASSERT_EQ(b, 3); // last in model order, after the two shells
    std::vector<float> tens = t.read("SAFE_FACT.[TENS].EL:1:1");
    std::vector<float> comp = t.read("SAFE_FACT.[COMP].EL:1:1");
    ASSERT_EQ(tens.size(), 4u + 4 + 2);
    ASSERT_EQ(comp.size(), tens.size());
    EXPECT_EQ(std::vector<float>(tens.end() - 2, tens.end()), (std::vector<float>{1.25f, 1.75f}));
    EXPECT_EQ(std::vector<float>(comp.end() - 2, comp.end()), (std::vector<float>{1.25f, 1.75f}));
}

// A nonlinear hexahedron of the long layout names the system of its values
// in word 1: its stresses and strains are turned out of it; word 1 of 0
// leaves them as written. The equivalent plastic and creep strains sit two
// words on as well.
TEST(NASOP2Read, NonlinearSolidInTheSystemItNames)
{
    for (int cid : {0, 7})
    {
        SCOPED_TRACE(cid);
        Writer w = hexModel("NX10.1  ", {quarterTurnSystem(7)});
        auto R = [&](double d) { return w.real(d); };
        // 2 head words, then 16 words at each of 9 locations from word 4
        Words data(148, R(0));
        data[0] = 91;
        data[1] = (uint64_t)cid;
        const double stress[6] = {1, 2, 3, 4, 0, 0};
        for (int k = 0; k < 6; k++)
        {
            data[(size_t)(5 + k)] = R(stress[k]);
            data[(size_t)(14 + k)] = R(stress[k] / 1000);
        }
        data[12] = R(0.02);  // plastic
        data[13] = R(0.001); // creep
        w.table("OESNLXR ", {elemIdent(5, 93, 148), data});
        Table t;
        ASSERT_TRUE(t.open(writeFile(w.b, "read_nonlinear_93")));
        std::vector<float> s = t.read("S.[NONLIN].E:1:1"), e = t.read("E.[NONLIN].E:1:1");
        ASSERT_EQ(s.size(), 6u);
        ASSERT_EQ(e.size(), 6u);
        const std::vector<float> want =
            cid ? std::vector<float>{2, 1, 3, -4, 0, 0} : std::vector<float>{1, 2, 3, 4, 0, 0};
        for (int k = 0; k < 6; k++)
        {
            EXPECT_NEAR(s[(size_t)k], want[(size_t)k], 1e-5) << k;
            EXPECT_NEAR(e[(size_t)k], want[(size_t)k] / 1000, 1e-8) << k;
        }
        EXPECT_EQ(t.read("E.[EQUIV,PLAST].E:1:1"), (std::vector<float>{0.02f}));
        EXPECT_EQ(t.read("E.[EQUIV,CREEP].E:1:1"), (std::vector<float>{0.001f}));
    }
}

// The forces of a weld whose end A joins two grids and end B one: both
// grids of end A take the bar end A resultants, the grid of end B those
// of end B.
TEST(NASOP2Read, WeldForcesAtTheGridsOfEachEnd)
{
    Writer w;
    w.ws = 4;
    w.label("2019.1  ");
    Words grid = {4501, 45, 1};
    for (int id = 10; id <= 12; id++)
        grid.insert(grid.end(), {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    // CWELD 42, form 0: grids 10 and 11 of end A, 12 of end B
    Words weld = {5501, 55, 559, 42, 3, 0, 0, 0, 0, 21, 0, 10, 11, 0, 0, 0, 0, 0, 0,
                  12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    w.table("GEOM2   ", {weld});
    // bending moments of end A and B, shears, axial force, torque
    Words data = {421};
    for (int k = 1; k <= 8; k++)
        data.push_back(w.real(10 * k));
    w.table("OEF1X   ", {elemIdent(4, 117, 9), data});
    Table t;
    ASSERT_TRUE(t.open(writeFile(w.b, "read_weld_forces")));
    std::vector<float> f = t.read("SFM.EL:1:1");
    const std::vector<float> a = {70, -20, -10, 80, 50, 60, 0, 0},
                             b = {70, -40, -30, 80, 50, 60, 0, 0};
    std::vector<float> want(a);
    want.insert(want.end(), a.begin(), a.end());
    want.insert(want.end(), b.begin(), b.end());
    EXPECT_EQ(f, want);
}
} // namespace test_vdm_nasop2read
