// Elements of the model tables of OUTPUT2 files.
#include "vdm_naslib.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "corvex_test_env.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace test_vdm_naslibelem
{
std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

struct Elem
{
    int id, pid, shape, maxi;
    std::vector<int> nodes; // user ids of the nodes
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
        int maxj, maxk;
        vis_ConnectTopology(c, i, &e.shape, &e.maxi, &maxj, &maxk);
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
} // namespace test_vdm_naslibelem

using namespace test_vdm_naslibelem;

// Element counts by shape and the first element, as the independent reader
// gave them for the solid, shell and line cards of each file.
TEST(NASLibElem, RealFilesGiveTheirElements)
{
    struct Case
    {
        const char* path;
        std::map<int, int> byshape; // shape -> count
        int firstid, firstpid, firstmaxi;
        std::vector<int> firstnodes;
    };
    const std::vector<Case> cases = {
        {"unit_pload4_chexa/chexa.op2",
         {{SYS_SHAPE_HEXAHEDRON, 1}},
         9,
         1,
         2,
         {21, 22, 23, 24, 25, 26, 27, 28}},
        {"unit_pload4_ctetra10/ctetra10.op2",
         {{SYS_SHAPE_TETRAHEDRON, 1}},
         9,
         1,
         3,
         {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        // CHEXA 1, CPENTA 2, CTETRA 2, CQUAD4 4, CTRIA3 8, CBAR, CBEAM, 2 CROD
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2",
         {{SYS_SHAPE_HEXAHEDRON, 1},
          {SYS_SHAPE_PENTAHEDRON, 2},
          {SYS_SHAPE_TETRAHEDRON, 2},
          {SYS_SHAPE_QUADRILATERAL, 4},
          {SYS_SHAPE_TRIANGLE, 8},
          {SYS_SHAPE_LINE, 4}},
         1,
         2,
         2,
         {2, 3, 4, 1, 8, 5, 6, 7}},
        // the model tables of this file hold the same elements (its input
        // deck adds a CSHEAR, a CONROD and scalar elements the file lacks)
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2",
         {{SYS_SHAPE_HEXAHEDRON, 1},
          {SYS_SHAPE_PENTAHEDRON, 2},
          {SYS_SHAPE_TETRAHEDRON, 2},
          {SYS_SHAPE_QUADRILATERAL, 4},
          {SYS_SHAPE_TRIANGLE, 8},
          {SYS_SHAPE_LINE, 4}},
         1,
         2,
         2,
         {2, 3, 4, 1, 8, 5, 6, 7}},
    };
    for (const Case& f : cases)
    {
        SCOPED_TRACE(f.path);
        vdm_NASLib* lib = vdm_NASLibBegin();
        vdm_NASLibOpen(lib, (dataDir() + f.path).c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        std::vector<Elem> el = elemsOf(lib);
        std::map<int, int> byshape;
        for (const Elem& e : el)
            byshape[e.shape]++;
        EXPECT_EQ(byshape, f.byshape);
        ASSERT_FALSE(el.empty());
        const Elem* first = nullptr;
        for (const Elem& e : el)
            if (e.id == f.firstid)
                first = &e;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->pid, f.firstpid);
        EXPECT_EQ(first->maxi, f.firstmaxi);
        EXPECT_EQ(first->nodes, f.firstnodes);
        vdm_NASLibEnd(lib);
    }
}

// The model datasets the reader declares carry the mesh's counts, and read
// back the coordinates and connectivity the mesh holds.
TEST(NASLibElem, ModelDatasetsOfARealFile)
{
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_NASLibOpen(lib, (dataDir() + "unit_pload4_chexa/chexa.op2").c_str());
    ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
    vdm_Library* l = vdm_NASLibGetLibrary(lib);
    ASSERT_NE(l, nullptr);
    struct Want
    {
        const char* name;
        int nrow, ncol; // values per entity, entities
    };
    for (const Want& w : {Want{"X.N", 3, 8}, Want{"NID.N", 1, 8}, Want{"ELEM.NODE.EL", 1, 1},
                          Want{"ELEM.SHAP.E", 1, 1}, Want{"EID.E", 1, 1}})
    {
        SCOPED_TRACE(w.name);
        int idx[2] = {-1, -1}, count = 0;
        vdm_LibrarySearchDataset(l, w.name, 2, idx, &count);
        ASSERT_EQ(count, 1);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(l, idx[0], name, &lrec, &nrow, &ncol, &type);
        EXPECT_STREQ(name, w.name);
        EXPECT_EQ(nrow, w.nrow);
        EXPECT_EQ(ncol, w.ncol);
    }
    // the hexahedron on grids 21..28, the eighth of them at (0, 1, 2)
    vis_Connect* c = vdm_NASLibGetConnect(lib);
    int ix[8] = {0};
    vdm_LibraryReadConnect(c, 1004, 0, ix, nullptr, nullptr);
    EXPECT_EQ(std::vector<int>(ix, ix + 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    double x[24] = {0};
    vdm_LibraryReadConnect(c, 1020, 1, nullptr, nullptr, x);
    EXPECT_EQ(std::vector<double>(x + 21, x + 24), (std::vector<double>{0.0, 1.0, 2.0}));
    vdm_NASLibEnd(lib);
}
