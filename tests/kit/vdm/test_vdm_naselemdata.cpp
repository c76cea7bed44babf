// The element data that element records carry (shell thicknesses and
// fibres, material and beam orientations, beam end offsets) read back from
// an OUTPUT2 file as from the bulk deck of the same model.
#include "nasop2_writer.h"
#include "vdm_datafun.h"
#include "vdm_nasfil.h"
#include "vdm_naslib.h"
#include "vis_connect.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_naselemdata
{
// element id -> its values of one element or element-node dataset
typedef std::map<int, std::vector<double>> ByElement;

struct Source
{
    std::unique_ptr<vdm_DataFun, void (*)(vdm_DataFun*)> df{vdm_DataFunBegin(), vdm_DataFunEnd};
    vdm_NASFil* bulk = nullptr;
    vdm_NASLib* lib = nullptr;
    Source(const std::string& path, bool op2)
    {
        if (op2)
        {
            lib = vdm_NASLibBegin();
            vdm_NASLibDataFun(lib, df.get());
        }
        else
        {
            bulk = vdm_NASFilBegin();
            vdm_NASFilDataFun(bulk, df.get());
        }
        vdm_DataFunOpen(df.get(), 0, path.c_str(), op2 ? VDM_NASTRAN_OUTPUT2 : 18);
    }
    ~Source()
    {
        vdm_DataFunClose(df.get());
        if (lib)
            vdm_NASLibEnd(lib);
        if (bulk)
            vdm_NASFilEnd(bulk);
    }
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        if (lib)
            vdm_NASLibGetConnect(lib, &c);
        else
            vdm_NASFilGetConnect(bulk, &c);
        return c;
    }
    // the dataset's values by element: three per element for a ".E"
    // vector, one per element node for a ".EL" dataset; empty when absent
    ByElement read(const std::string& name)
    {
        ByElement out;
        int n = 0, idst = -1;
        vdm_DataFunNumDataset(df.get(), &n);
        char s[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        for (int i = 0; i < n && idst < 0; i++)
        {
            vdm_DataFunInqDataset(df.get(), i, s, &lrec, &nrow, &ncol, &type);
            if (name == s)
                idst = i;
        }
        if (idst < 0)
            return out;
        std::vector<double> v((size_t)lrec);
        if (type == 4)
            vdm_DataFunReadDataset(df.get(), idst, v.data());
        else
        {
            std::vector<float> f((size_t)lrec);
            vdm_DataFunReadDataset(df.get(), idst, f.data());
            v.assign(f.begin(), f.end());
        }
        vis_Connect* c = mesh();
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        const bool pernode = name.size() > 3 && name.compare(name.size() - 3, 3, ".EL") == 0;
        size_t at = 0;
        for (int i = 1; i <= ne; i++)
        {
            int id = 0, nix = 0, ix[64];
            vis_ConnectElemAssoc(c, 10, 1, &i, &id);
            vis_ConnectElemNode(c, i, &nix, ix);
            const size_t k = pernode ? (size_t)nix : 3;
            if (at + k > v.size())
                break;
            out[id].assign(v.begin() + (long)at, v.begin() + (long)(at + k));
            at += k;
        }
        return out;
    }
};

int nonZero(const ByElement& m)
{
    int n = 0;
    for (const auto& e : m)
        for (double x : e.second)
            n += x != 0.0;
    return n;
}
} // namespace test_vdm_naselemdata

using namespace test_vdm_naselemdata;

// The solver's file of a model of solids, shells (PSHELL and PCOMP), bars,
// beams and rods gives the element data its bulk deck gives: the shells'
// thicknesses at their corners (0.25 on the PSHELL), fibres and material
// directions, the bar's and beam's orientation vectors (0, 1, 0). The
// laminate of property 6 lists one ply a line, leaving each line's second
// ply blank: both give its four plies, 1.0 thick.
TEST(NASElemData, OutputTwoGivesTheBulkDecksElementData)
{
    const std::string dir = corvex_test::DataPath("nastran/sol_101_elements_mode_solid_shell_bar/");
    Source op2(dir + "mode_solid_shell_bar.op2", true);
    Source bdf(dir + "mode_solid_shell_bar.bdf", false);
    ASSERT_EQ(vdm_DataFunError(op2.df.get()), 0);
    ASSERT_EQ(vdm_DataFunError(bdf.df.get()), 0);
    const ByElement thick = op2.read("THICKNESS.EL");
    EXPECT_EQ(nonZero(thick), 40);
    ASSERT_EQ(thick.count(6), 1u);
    EXPECT_EQ(thick.at(6), std::vector<double>(4, 0.25));
    ASSERT_EQ(thick.count(16), 1u);
    for (double t : thick.at(16))
        EXPECT_NEAR(t, 1.0, 1e-6);
    const ByElement ers = op2.read("ERS.VEC.E");
    ASSERT_EQ(ers.count(13), 1u);
    EXPECT_EQ(ers.at(13), (std::vector<double>{0.0, 1.0, 0.0}));
    for (const char* name :
         {"THICKNESS.EL", "FIBERBOT.EL", "FIBERTOP.EL", "EMT.VEC.E", "ERS.VEC.E", "OFFSET.VEC.EL"})
    {
        SCOPED_TRACE(name);
        const ByElement a = op2.read(name), b = bdf.read(name);
        EXPECT_EQ(a.empty(), b.empty());
        for (const auto& e : b)
        {
            ASSERT_EQ(a.count(e.first), 1u) << e.first;
            ASSERT_EQ(a.at(e.first).size(), e.second.size()) << e.first;
            for (size_t k = 0; k < e.second.size(); k++)
                EXPECT_NEAR(a.at(e.first)[k], e.second[k], 1e-6) << e.first << " " << k;
        }
    }
}

// A rod on a rod property without torsion is a truss, as in a deck; one
// whose property has a torsion constant stays a beam. The solver's file
// and its deck agree on every element (its rods' property has one).
TEST(NASElemData, OutputTwoRodsOnTrussPropertiesAreTrusses)
{
    nasop2writer::Writer w;
    w.ws = 4;
    w.big = false;
    w.label("NX10.1  ");
    std::vector<uint64_t> grid = {4501, 45, 1};
    for (int id = 1; id <= 3; id++)
        grid.insert(grid.end(), {(uint64_t)id, 0, w.real(id), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    w.table("EPT     ", {{2902, 29, 29, 11, 5, w.real(1), w.real(0), w.real(0), w.real(0), 12, 5,
                          w.real(1), w.real(0.5), w.real(0), w.real(0)}});
    w.table("GEOM2   ", {{3001, 30, 48, 1, 11, 1, 2, 2, 12, 2, 3}});
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> lib(vdm_NASLibBegin(), vdm_NASLibEnd);
    vdm_NASLibOpen(lib.get(), nasop2writer::writeFile(w.b, "trusses").c_str());
    ASSERT_EQ(vdm_NASLibError(lib.get()), 0) << lib->errtext;
    vis_Connect* c = vdm_NASLibGetConnect(lib.get());
    for (int id : {1, 2})
    {
        int e = 0, feature = 0, spec = -1;
        vis_ConnectElemIndex(c, id, &e);
        ASSERT_GT(e, 0) << id;
        vis_ConnectElemAssoc(c, 0, 1, &e, &feature);
        vis_ConnectElemAssoc(c, 12, 1, &e, &spec);
        EXPECT_EQ(feature, id == 1 ? 5 : 4) << id;
        EXPECT_EQ(spec, id == 1 ? 0 : 1) << id;
    }
    const std::string dir = corvex_test::DataPath("nastran/sol_101_elements_mode_solid_shell_bar/");
    Source op2(dir + "mode_solid_shell_bar.op2", true);
    Source bdf(dir + "mode_solid_shell_bar.bdf", false);
    auto feature = [](Source& s, int id)
    {
        int e = 0, f = 0;
        vis_ConnectElemIndex(s.mesh(), id, &e);
        if (e > 0)
            vis_ConnectElemAssoc(s.mesh(), 0, 1, &e, &f);
        return f;
    };
    for (int id = 1; id <= 21; id++)
        EXPECT_EQ(feature(op2, id), feature(bdf, id)) << id;
}
