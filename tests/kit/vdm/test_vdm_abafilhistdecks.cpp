/* Analysis histories of whole decks: the solver's own deck of a loaded
   block, and a gmsh deck extended by hand with two steps; the cases,
   steps and datasets they publish. */
#include "test_vdm_abafil_history.h"
#include "vdm_abafil.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vsy_dictionary.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_vdm_abafilhistdecks
{
typedef std::vector<int> Ints;
typedef std::vector<double> Reals;

std::string dataPath(const std::string& file)
{
    return corvex_test::DataPath("abaqus/") + file;
}

struct Deck : test_vdm_abafil_history::Deck
{
    int openFile(const std::string& file)
    {
        vdm_ABAFilOpen(p, 0, dataPath(file).c_str(), VDM_ABAFIL_TYPE);
        return vdm_ABAFilError(p);
    }
    std::vector<std::string> datasets()
    {
        int n = 0;
        vdm_ABAFilNumDataset(p, &n);
        std::vector<std::string> out;
        for (int i = 0; i < n; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_ABAFilInqDataset(p, i, name, &lrec, &nrow, &ncol, &type);
            out.push_back(name);
        }
        return out;
    }
    /* the dataset of the name, read whole; empty when it is not declared */
    template <class T> std::vector<T> read(const std::string& wanted)
    {
        int n = 0;
        vdm_ABAFilNumDataset(p, &n);
        for (int i = 0; i < n; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_ABAFilInqDataset(p, i, name, &lrec, &nrow, &ncol, &type);
            if (wanted != name)
                continue;
            std::vector<T> v((size_t)lrec);
            vdm_ABAFilReadDataset(p, i, v.data());
            return v;
        }
        return {};
    }
    bool hasDataset(const std::string& prefix, const std::string& suffix)
    {
        for (const std::string& n : datasets())
            if (n.compare(0, prefix.size(), prefix) == 0 && n.size() >= suffix.size() &&
                n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        return false;
    }
};

/* The deck the solver ran for hex_C3D8.fil: restraints on instance sets in
   the model data, one static step with a load on set_load and file
   output requests. */
TEST(VdmABAFilHistoryDecks, SolverDeckOfALoadedBlock)
{
    Deck d;
    ASSERT_EQ(d.openFile("hex_C3D8.inp"), 0);
    ASSERT_EQ(d.numSteps(), 1);
    EXPECT_EQ(d.stype(1), 1);
    EXPECT_EQ(d.text(1, 21), "TEST-STEP");
    EXPECT_EQ(d.ival(1, 15), 0) << "nlgeom=NO";
    EXPECT_EQ(d.dval(1, 6), 1.0);
    EXPECT_EQ(d.dval(1, 7), 1.0);
    EXPECT_EQ(d.ival(1, 8), 1);
    EXPECT_EQ(d.ilist(1, 2, 3), (Ints{1}));
    /* S, E of *EL FILE, U of *NODE FILE; COORD has no code */
    EXPECT_EQ(d.ilist(1, 30, 31), (Ints{35, 30, 1}));
    EXPECT_EQ(d.count(d.p->rcases), 1);
    EXPECT_EQ(d.tags(1, 1), (Ints{1, 2, 3}));
    EXPECT_EQ(d.tags(1, 4), (Ints{1, 3}));
    EXPECT_EQ(d.tags(1, 2), (Ints{3}));
    EXPECT_EQ(d.tags(1, 3), (Ints{3}));
    for (int n : {5, 6, 7, 8})
        EXPECT_EQ(d.conc(1, n, 1), (Reals{0., 1000., 0.})) << n;
    EXPECT_EQ(d.conc(1, 1, 1), (Reals{0., 0., 0.}));
    /* PREPRINT, RESTART, OUTPUT and FILE FORMAT belong to no reader
       here, nor the INC of *STEP; *END ASSEMBLY is noted with them */
    EXPECT_EQ(d.logKinds(), (Ints{-5, -5, -6, -5, -5, -5, -5}));
    EXPECT_TRUE(d.hasDataset("REST", ":1"));
    EXPECT_TRUE(d.hasDataset("LOAD", ":1"));
    EXPECT_TRUE(d.hasDataset("SOLN", ""));
}

/* gmsh-lbracket.inp with a history added by hand. Expected:
   restraint case 1 = every node of the elements in "fixed", ENCASTRE;
   case 2 = case 1 and node 15 in 1..3 (step 2).
   Load case 1 (step 1): node 14 force (0, -100, 0) on amplitude RAMP
   (curve 1), gravity (0, 0, -9.81) on "bracket".
   Load case 2 (step 2): case 1's loads carried over by *DLOAD, pressure
   1.5 on face 2 of element 19, the concentrated loads replaced by node
   14 force (50, 0, 0) (*CLOAD, OP=NEW).
   Steps: static 0..1 "PUSH" with cases 1/1 and file codes 1, 3; static
   1..3 "PULL" with cases 2/2. */
TEST(VdmABAFilHistoryDecks, GmshDeckWithStepsByHand)
{
    Deck d;
    ASSERT_EQ(d.openFile("gmsh-lbracket-steps.inp"), 0);
    EXPECT_EQ(d.logged(), 0);
    ASSERT_EQ(d.numSteps(), 2);
    EXPECT_EQ(d.count(d.p->rcases), 2);
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->nsetnames, "FIXNODES", &v);
    ASSERT_TRUE(v);
    int nfix = 0;
    vis_IdTranInq((vis_IdTran*)v, &nfix);
    ASSERT_GT(nfix, 0);
    int n1 = 0;
    vis_IdTranGetId((vis_IdTran*)v, 1, &n1);
    EXPECT_EQ(d.tags(1, n1), (Ints{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d.tags(2, n1), (Ints{1, 2, 3, 4, 5, 6}));
    int free5 = d.node(15);
    EXPECT_EQ(d.tags(1, free5), (Ints{}));
    EXPECT_EQ(d.tags(2, free5), (Ints{1, 2, 3}));

    int n3 = d.node(14);
    EXPECT_EQ(d.conc(1, n3, 1), (Reals{0., -100., 0.}));
    int tids[6] = {0};
    vis_LCaseConcTId(d.lcase(1), n3, 1, tids);
    EXPECT_EQ(Ints(tids, tids + 3), (Ints{0, 1, 0}));
    EXPECT_EQ(d.points(1), (std::vector<std::pair<double, double>>{{0., 0.}, {1., 1.}}));
    EXPECT_EQ(d.conc(2, n3, 1), (Reals{50., 0., 0.}));
    int e19 = 0;
    vsy_IntHashLookup(vdm_ABAFil_Labels(d.p, d.p->elemlabels), 19, &e19);
    ASSERT_GT(e19, 0);
    EXPECT_EQ(d.dist(2, 3, e19, 2, 2), 1.5);
    EXPECT_TRUE(std::isnan(d.dist(1, 3, e19, 2, 2)));
    for (int id : {1, 2})
    {
        double g[3], c[3], w[3], wd[3];
        vis_LCaseAcceldv(d.lcase(id), g, c, w, wd);
        EXPECT_EQ(Reals(g, g + 3), (Reals{0., 0., -9.81})) << id;
    }

    EXPECT_EQ(d.text(1, 21), "PUSH");
    EXPECT_EQ(d.dval(1, 5), 0.);
    EXPECT_EQ(d.dval(1, 7), 1.);
    EXPECT_EQ(d.ival(1, 8), 1);
    EXPECT_EQ(d.ilist(1, 2, 3), (Ints{1}));
    EXPECT_EQ(d.ilist(1, 30, 31), (Ints{1, 3}));
    EXPECT_EQ(d.text(2, 21), "PULL");
    EXPECT_EQ(d.dval(2, 5), 1.);
    EXPECT_DOUBLE_EQ(d.dval(2, 7), 3.);
    EXPECT_EQ(d.ival(2, 8), 2);
    EXPECT_EQ(d.ilist(2, 2, 3), (Ints{2}));
    EXPECT_EQ(d.ival(2, 30), 0);
    for (const char* suffix : {":1", ":2"})
    {
        EXPECT_TRUE(d.hasDataset("REST", suffix)) << suffix;
        EXPECT_TRUE(d.hasDataset("LOAD", suffix)) << suffix;
    }
    /* the published datasets: the restrained nodes of both cases, node
       14's force and both steps' types */
    EXPECT_EQ(d.read<int>("REST.INDEX.T:1").size(), (size_t)nfix);
    std::vector<int> rest2 = d.read<int>("REST.INDEX.T:2");
    EXPECT_EQ(rest2.size(), (size_t)nfix + 1);
    EXPECT_NE(std::find(rest2.begin(), rest2.end(), free5), rest2.end());
    EXPECT_EQ(d.read<int>("LOAD.CONC.INDX.T:1"), (Ints{n3}));
    std::vector<double> f1 = d.read<double>("LOAD.CONC.N:1");
    ASSERT_GE(f1.size(), 3u);
    EXPECT_EQ(Reals(f1.begin(), f1.begin() + 3), (Reals{0., -100., 0.}));
    std::vector<double> f2 = d.read<double>("LOAD.CONC.N:2");
    ASSERT_GE(f2.size(), 3u);
    EXPECT_EQ(Reals(f2.begin(), f2.begin() + 3), (Reals{50., 0., 0.}));
    EXPECT_EQ(d.read<int>("SOLN.TYPE.T"), (Ints{1, 1}));
}
} // namespace test_vdm_abafilhistdecks
