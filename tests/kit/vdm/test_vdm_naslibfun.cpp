// The OUTPUT2 reader driven through its function table: the slots a
// library manager uses, the refusals of each, superelement libraries
// entered and left, and files appended through the set of appended files.
#include "../kit_test_util.h"
#include "nasop2_writer.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vdm_nasentry.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_shape.h"
#include "vut_err.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_naslibfun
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
};

std::vector<std::string> names(vdm_DataFun* df)
{
    std::vector<std::string> out;
    int n = 0;
    vdm_DataFunNumDataset(df, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        out.push_back(name);
    }
    return out;
}

// Three superelements in one file (the same table opening each)
std::string threeSuperelements()
{
    Writer w;
    w.ws = 4;
    w.big = false;
    w.label("NX10.1  ");
    for (int se = 0; se < 3; se++)
    {
        Words grid = {4501, 45, 1};
        for (int k = 1; k <= 2 + se; k++)
            grid.insert(grid.end(),
                        {(uint64_t)(10 * se + k), 0, w.real(se), w.real(k), w.real(0), 0, 0, 0});
        w.table("GEOM1S  ", {grid});
        w.table("GEOM2S  ", {{3001, 30, 48, (uint64_t)(100 + se), 30, (uint64_t)(10 * se + 1),
                              (uint64_t)(10 * se + 2)}});
    }
    return writeFile(w.b, "libfun_superelements");
}

// A real static file through the table: its mesh counts, the refusals of
// an open object, and the close that leaves nothing open.
TEST(NASLibFun, RealFileThroughTheTable)
{
    Table t;
    std::string path = dataDir() + "unit_pload4_chexa/chexa.op2";
    vdm_DataFunOpen(t.f(), 0, path.c_str(), VDM_NASTRAN_OUTPUT2);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0);
    int nn = -1, ne = -1;
    vdm_DataFunGetNumEntities(t.f(), 1, &nn);
    vdm_DataFunGetNumEntities(t.f(), 4, &ne);
    EXPECT_EQ(nn, 8); // grids 21..28 of one hexahedron
    EXPECT_EQ(ne, 1);
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(t.f(), &lib);
    ASSERT_NE(lib, nullptr);
    std::vector<std::string> n = names(t.f());
    EXPECT_NE(std::find(n.begin(), n.end(), "X.N"), n.end());
    vis_Connect* c = nullptr;
    vdm_DataFunGetConnect(t.f(), &c);
    EXPECT_NE(c, nullptr);

    struct Refusal
    {
        const char* what;
        std::function<void()> call;
        int code;
    };
    int value = 42;
    char text[256];
    const Refusal refusals[] = {
        {"second open", [&] { vdm_DataFunOpen(t.f(), 0, path.c_str(), 10); }, SYS_ERROR_OPERATION},
        {"status while open", [&] { vdm_DataFunSetStatus(t.f(), 2); }, SYS_ERROR_OPERATION},
        {"connect while open", [&] { vdm_DataFunSetConnect(t.f(), nullptr); }, SYS_ERROR_OPERATION},
        {"entity type 2", [&] { vdm_DataFunGetNumEntities(t.f(), 2, &value); }, SYS_ERROR_ENUM},
        {"integer type 3", [&] { vdm_DataFunGetInteger(t.f(), 3, &value); }, SYS_ERROR_ENUM},
        {"string type 1", [&] { vdm_DataFunGetString(t.f(), 1, text); }, SYS_ERROR_ENUM},
        {"mode 3", [&] { vdm_DataFunSetMode(t.f(), 3, 1); }, SYS_ERROR_ENUM},
        {"operation 4", [&] { vdm_DataFunLibDataset(t.f(), 4, 0); }, SYS_ERROR_ENUM},
        {"index past the end", [&] { vdm_DataFunLibDataset(t.f(), 1, (int)n.size()); },
         SYS_ERROR_VALUE},
        {"not a library", [&] { vdm_DataFunLibDataset(t.f(), 1, 0); }, SYS_ERROR_OPERATION},
        {"read past the end", [&] { vdm_DataFunReadDataset(t.f(), (int)n.size(), nullptr); },
         SYS_ERROR_VALUE},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.what);
        r.call();
        EXPECT_EQ(vdm_DataFunError(t.f()), r.code);
    }
    EXPECT_EQ(value, 42);
    EXPECT_EQ(t.lib->status, 1); // the refused status was not stored
    // the library did not change under the refusals
    EXPECT_EQ(names(t.f()), n);
    // the refused second open began a phase of its own
    vdm_DataFunGetInteger(t.f(), 1, &value);
    EXPECT_EQ(value, 1);

    vdm_DataFunClose(t.f());
    EXPECT_EQ(vdm_DataFunError(t.f()), 0);
    vdm_DataFunClose(t.f());
    EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_OPERATION); // "Library not open"
    EXPECT_STREQ(t.lib->errtext, "Library not open");
}

TEST(NASLibFun, OpenRefusals)
{
    std::string path = dataDir() + "unit_pload4_chexa/chexa.op2";
    struct Case
    {
        int domain, libtype, status, code, phase;
        const char* text;
    };
    const Case cases[] = {
        {2, 10, 1, SYS_ERROR_OPERATION, 0, "Multiple domains not supported"},
        {0, 34, 1, SYS_ERROR_OPERATION, 1, "ZID_LIBAPI_HDF5 support not compiled"},
        // an OUTPUT2 file is no XDB database
        {0, 33, 1, SYS_ERROR_FILE, 1, "Invalid XDB file= %s"},
        {0, 7, 1, SYS_ERROR_ENUM, 1, "type= 7"},
        {-3, 10, 1, 0, 3, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Table t;
        vdm_DataFunSetStatus(t.f(), c.status);
        vdm_DataFunOpen(t.f(), c.domain, path.c_str(), c.libtype);
        EXPECT_EQ(vdm_DataFunError(t.f()), c.code);
        EXPECT_EQ(t.lib->phase, c.phase);
        if (c.code)
        {
            char text[600];
            snprintf(text, sizeof text, c.text, path.c_str());
            EXPECT_STREQ(t.lib->errtext, text);
            EXPECT_EQ(t.lib->libtype, 0);
        }
        else
            EXPECT_EQ(t.lib->appendindex, 2); // domain -(k+1) is the k-th appended file
    }
    Table t;
    vdm_DataFunOpen(t.f(), 0, (dataDir() + "no-such-file.op2").c_str(), 10);
    EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_FILE);
    vdm_DataFunAppend(t.f(), path.c_str(), 10);
    EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_OPERATION);
    EXPECT_STREQ(t.lib->errtext, "Library not open");
}

// LibDataset enters a superelement's library, and every query then
// answers for it; 2 and 3 go back; settings reach the superelements.
TEST(NASLibFun, SuperelementLibrariesEnteredAndLeft)
{
    Table t;
    vdm_DataFunSetConvention(t.f(), 0x100010);
    vdm_DataFunOpen(t.f(), 0, threeSuperelements().c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0);
    std::vector<std::string> root = names(t.f());
    std::vector<int> sub;
    for (size_t i = 0; i < root.size(); i++)
        if (root[i].rfind("SEMESH.L:", 0) == 0)
            sub.push_back((int)i);
    ASSERT_EQ(sub.size(), 2u);
    int nn = 0;
    vdm_DataFunGetNumEntities(t.f(), 1, &nn);
    EXPECT_EQ(nn, 2);
    for (int k = 0; k < 2; k++)
    {
        SCOPED_TRACE(k);
        vdm_DataFunLibDataset(t.f(), 1, sub[(size_t)k]);
        ASSERT_EQ(vdm_DataFunError(t.f()), 0);
        vdm_DataFunGetNumEntities(t.f(), 1, &nn);
        EXPECT_EQ(nn, 3 + k); // superelement k+1 has k+3 grids
        EXPECT_NE(names(t.f()), root);
        vdm_DataFunLibDataset(t.f(), 2, 0);
        EXPECT_EQ(names(t.f()), root);
    }
    vdm_DataFunLibDataset(t.f(), 1, sub[1]);
    vdm_NASLib* se = t.lib->current;
    ASSERT_NE(se, t.lib.get());
    EXPECT_EQ(se->convention, 0x100010);
    vdm_DataFunSetMode(t.f(), 1, 1);
    EXPECT_EQ(se->markundef, 1);
    vdm_DataFunLibDataset(t.f(), 3, 0);
    EXPECT_EQ(names(t.f()), root);
    vdm_DataFunLibDataset(t.f(), 2, 0); // at the root: nothing, no error
    EXPECT_EQ(vdm_DataFunError(t.f()), 0);
    EXPECT_EQ(names(t.f()), root);
}

// From inside one superelement's library its sibling is entered by the
// index the top library gives it; an abort then leaves the entered
// library, so the queries answer for the top one again.
TEST(NASLibFun, SiblingEnteredFromInsideAndAbortLeaves)
{
    Table t;
    vdm_DataFunOpen(t.f(), 0, threeSuperelements().c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0);
    std::vector<std::string> root = names(t.f());
    std::vector<int> sub;
    for (size_t i = 0; i < root.size(); i++)
        if (root[i].rfind("SEMESH.L:", 0) == 0)
            sub.push_back((int)i);
    ASSERT_EQ(sub.size(), 2u);
    int nn = 0;
    vdm_DataFunLibDataset(t.f(), 1, sub[0]);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0);
    vdm_DataFunLibDataset(t.f(), 1, sub[1]);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0) << t.lib->errtext;
    vdm_DataFunGetNumEntities(t.f(), 1, &nn);
    EXPECT_EQ(nn, 4); // the second superelement's grids
    // an index past the top library's datasets is still refused
    vdm_DataFunLibDataset(t.f(), 1, (int)root.size());
    EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_VALUE);

    vdm_NASLibAbort(t.lib.get());
    EXPECT_EQ(t.lib->abort, 1);
    EXPECT_EQ(t.lib->current, t.lib.get());
    vdm_DataFunGetNumEntities(t.f(), 1, &nn);
    EXPECT_EQ(nn, 2);
    EXPECT_EQ(names(t.f()), root);
}

// A second file appended: it reads its results onto the first file's
// mesh, so its datasets are those of the second file opened on that mesh
// (no model of its own), following the file's own with their names; a
// type no reader takes leaves the library as it was.
TEST(NASLibFun, AppendedFileDatasetsFollowTheOwn)
{
    std::string first = dataDir() + "sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";
    std::string second = dataDir() + "unit_pload4_chexa/chexa.op2";
    Table t;
    vdm_DataFunOpen(t.f(), 0, first.c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0);
    std::vector<std::string> own = names(t.f());
    vis_Connect* mesh = nullptr;
    vdm_DataFunGetConnect(t.f(), &mesh);
    ASSERT_NE(mesh, nullptr);

    Table alone;
    vdm_DataFunOpen(alone.f(), 0, second.c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(alone.f()), 0);
    Table onmesh;
    vdm_DataFunSetConnect(onmesh.f(), mesh);
    vdm_DataFunOpen(onmesh.f(), 0, second.c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(onmesh.f()), 0);
    std::vector<std::string> appended = names(onmesh.f());
    ASSERT_FALSE(appended.empty());
    // the model datasets are the first file's: the second's are not made
    EXPECT_LT(appended.size(), names(alone.f()).size());
    for (const std::string& n : appended)
        EXPECT_NE(n, "X.N") << n;

    vdm_DataFunAppend(t.f(), (dataDir() + "unit_pload4_chexa/chexa.bdf").c_str(), 99);
    EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_ENUM);
    EXPECT_EQ(names(t.f()), own);
    vdm_DataFunAppend(t.f(), second.c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0);
    std::vector<std::string> all = names(t.f());
    ASSERT_EQ(all.size(), own.size() + appended.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + (long)own.size()), own);
    EXPECT_EQ(std::vector<std::string>(all.begin() + (long)own.size(), all.end()), appended);
    EXPECT_EQ(t.lib->firstappended, (int)own.size());
    // a damaged file appended is refused with the reader's code
    vdm_DataFunAppend(t.f(), (dataDir() + "unit_pload4_chexa/chexa.bdf").c_str(), 10);
    EXPECT_EQ(vdm_DataFunError(t.f()), SYS_ERROR_FORMAT);
    EXPECT_EQ(names(t.f()).size(), all.size());
    vdm_DataFunClose(t.f());
    EXPECT_EQ(vdm_DataFunError(t.f()), 0);
    EXPECT_EQ(t.lib->plex, nullptr);
}

// grids 1..3 on a line, two rods, and a CORD2R 4
void modelTables(Writer& w)
{
    Words grid = w.grids({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1);
    Words cord = {2101, 21, 8, 4, 1, 0, 0};
    for (double d : {0, 0, 0, 0, 0, 1, 1, 0, 0})
        cord.push_back(w.real(d));
    w.table("GEOM1   ", {grid, cord});
    w.table("GEOM2   ", {{3001, 30, 48, 101, 30, 1, 2, 102, 30, 2, 3}});
}

// A displacement table ahead of the model tables gives the datasets of
// the file that has it after them, in either word size.
TEST(NASLibFun, ResultsBeforeTheModelGiveTheSameDatasets)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer ordered, first;
        ordered.ws = first.ws = ws;
        ordered.label("NX10.1  ");
        first.label("NX10.1  ");
        modelTables(ordered);
        ordered.displacements({1, 2, 3});
        first.displacements({1, 2, 3});
        modelTables(first);
        Table a, b;
        vdm_DataFunOpen(a.f(), 0, writeFile(ordered.b, "libfun_ordered").c_str(), 10);
        ASSERT_EQ(vdm_DataFunError(a.f()), 0);
        vdm_DataFunOpen(b.f(), 0, writeFile(first.b, "libfun_resultsfirst").c_str(), 10);
        ASSERT_EQ(vdm_DataFunError(b.f()), 0);
        std::vector<std::string> na = names(a.f());
        EXPECT_NE(std::find(na.begin(), na.end(), "X.N"), na.end());
        EXPECT_TRUE(std::any_of(na.begin(), na.end(),
                                [](const std::string& n) { return n.compare(0, 3, "D.N") == 0; }));
        EXPECT_EQ(names(b.f()), na);
    }
}

// A mesh given before the open stands for the model: the model tables are
// passed over (no coordinate system, no model datasets), the results are
// described on it by its nodes' ids, and the mesh stays the caller's after
// the close.
TEST(NASLibFun, GivenMeshStandsForTheModel)
{
    std::unique_ptr<vis_Connect, void (*)(vis_Connect*)> mesh(vis_ConnectBegin(), vis_ConnectEnd);
    vis_Connect* c = mesh.get();
    vis_ConnectDef(c, 3, 1);
    for (int i = 1; i <= 3; i++)
    {
        const double x[3] = {0.0, (double)i, 0.0};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, i);
    }
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    const int tri[3] = {1, 2, 3};
    vis_ConnectSetElemNode(c, 1, tri);
    vis_ConnectSetElemAssoc(c, 10, 1, 7);

    Writer w;
    w.label("NX10.1  ");
    modelTables(w);
    w.displacements({1, 2, 3});
    std::string path = writeFile(w.b, "libfun_given");
    Table own;
    vdm_DataFunOpen(own.f(), 0, path.c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(own.f()), 0);

    Table t;
    vdm_DataFunSetConnect(t.f(), c);
    vdm_DataFunOpen(t.f(), 0, path.c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0) << t.lib->errtext;
    std::vector<std::string> n = names(t.f());
    EXPECT_EQ(std::find(n.begin(), n.end(), "X.N"), n.end());
    // the results are those of the file opened on its own
    std::vector<std::string> results;
    for (const std::string& x : names(own.f()))
        if (x.compare(0, 3, "D.N") == 0)
            results.push_back(x);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(n, results);
    EXPECT_EQ(vdm_NASLibNumCoordSys(t.lib.get()), 0);
    vis_Connect* got = nullptr;
    vdm_DataFunGetConnect(t.f(), &got);
    EXPECT_EQ(got, c);
    int num = 0;
    vdm_NASLibGetNumEntities(t.lib.get(), 4, &num);
    EXPECT_EQ(num, 1);
    vdm_DataFunClose(t.f());
    EXPECT_EQ(vdm_DataFunError(t.f()), 0);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 3);
    EXPECT_EQ(ne, 1);
}

// Without grids there is no model to read results onto: a file of its
// header alone and one of results alone fail with "No nodes or elements
// defined"; grids without elements open as a model of points.
TEST(NASLibFun, FilesWithoutAModel)
{
    struct Case
    {
        const char* what;
        std::function<void(Writer&)> blocks;
        int err;
    } cases[] = {
        {"header only", [](Writer&) {}, SYS_ERROR_OPERATION},
        {"results only", [](Writer& w) { w.displacements({1, 2, 3}); }, SYS_ERROR_OPERATION},
        {"grids only",
         [](Writer& w) {
             w.table("GEOM1   ", {w.grids({{0, 0, 0}}, 1)});
         },
         0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Writer w;
        w.label("NX10.1  ");
        k.blocks(w);
        kittest::ReportCapture cap;
        Table t;
        vdm_DataFunOpen(t.f(), 0, writeFile(w.b, "libfun_nomodel").c_str(), 10);
        EXPECT_EQ(vdm_DataFunError(t.f()), k.err);
        int nn = -1;
        vdm_NASLibGetNumEntities(t.lib.get(), 1, &nn);
        EXPECT_EQ(nn, k.err ? 0 : 1);
        if (k.err)
        {
            ASSERT_FALSE(cap.reports().empty());
            EXPECT_EQ(cap.reports().back().text, "No nodes or elements defined");
        }
    }
}

// The file's header becomes the general properties: the library type, the
// title, the producer tag, the producer, its version and the date.
TEST(NASLibFun, HeaderGivesTheGeneralProperties)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w;
        w.ws = ws;
        w.label("NX10.1  "); // dated 12 18 26
        modelTables(w);
        Table t;
        vdm_DataFunOpen(t.f(), 0, writeFile(w.b, "libfun_header").c_str(), 10);
        ASSERT_EQ(vdm_DataFunError(t.f()), 0);
        vis_GProp* g = vdm_NASLibGetGProp(t.lib.get());
        ASSERT_NE(g, nullptr);
        int source = 0;
        vis_GPropValueInteger(g, 2, &source);
        EXPECT_EQ(source, 10);
        const std::pair<int, const char*> texts[] = {{3, "NASTRAN FORT TAPE ID CODE - "},
                                                     {4, "NX10.1  "},
                                                     {5, "Nastran"},
                                                     {6, "10.1  "},
                                                     {8, "12/18/26"}};
        for (const auto& k : texts)
        {
            char text[256] = "";
            vis_GPropValueString(g, k.first, text);
            EXPECT_STREQ(text, k.second) << k.first;
        }
    }
}
} // namespace test_vdm_naslibfun

namespace test_vdm_naslibfun
{
struct Progress
{
    int calls = 0;
    int phase = -1;
    void* object = nullptr;
};

void countProgress(void* object, void* data)
{
    Progress* pr = (Progress*)data;
    pr->calls++;
    pr->object = object;
    vdm_NASLibGetInteger((vdm_NASLib*)object, 1, &pr->phase);
}

// The progress function given without a type runs through the scan as the
// one of SetFunction does; Init of no object reports its creation failure.
TEST(NASLibFun, ProgressWithoutATypeAndInitOfNoObject)
{
    kittest::ReportCapture cap;
    vdm_NASLibInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "NASLib");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");

    Table t;
    Progress pr;
    vdm_NASLibSetProgress(t.lib.get(), countProgress, &pr);
    std::string path = dataDir() + "unit_pload4_chexa/chexa.op2";
    vdm_DataFunOpen(t.f(), 0, path.c_str(), VDM_NASTRAN_OUTPUT2);
    ASSERT_EQ(vdm_DataFunError(t.f()), 0);
    EXPECT_GT(pr.calls, 0);
    EXPECT_EQ(pr.object, (void*)t.lib.get());
    EXPECT_GE(pr.phase, 1);
    EXPECT_EQ(cap.reports().size(), 1u);
}
} // namespace test_vdm_naslibfun
