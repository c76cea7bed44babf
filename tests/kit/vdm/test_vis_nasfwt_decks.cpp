// The NASTRAN deck writer on models the other writer tests leave out: a
// model with a grid function and no Connect, composite properties read from
// a deck and written back, and node results appended to a deck of load sets.
#include "common/corvex_test_env.h"
#include "kit/kit_text.h"
#include "vdm_datafun.h"
#include "vdm_lman.h"
#include "vdm_nasfil.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_nasfwt.h"
#include "vis_rcase.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace test_vis_nasfwt_decks
{
using kit_text::Lines;
using kit_text::ReadFile;

bool Has(const std::string& deck, const std::string& line)
{
    for (const std::string& l : Lines(deck))
        if (l == line)
            return true;
    return false;
}

vsy_HashTable* Table(int id, void* value)
{
    vsy_HashTable* t = vsy_HashTableBegin();
    vsy_HashTableInsert(t, id, value);
    return t;
}

// A model that holds only a grid function still gets its restraints,
// initial conditions and loads, with node kinds read through the grid
// function; the sections that need the Connect are left out.
TEST(NASFwtDecks, ModelWithoutAConnectKeepsItsCaseSections)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 4, 1);
    const double x[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 1; i <= 4; i++)
    {
        vis_ConnectSetCoordsdv(c, i, x[i - 1]);
        vis_ConnectSetNodeAssoc(c, 0, i, 1);
        vis_ConnectSetNodeAssoc(c, 10, i, 10 + i);
    }
    const int quad[4] = {1, 2, 3, 4};
    vis_ConnectSetTopology(c, 1, 3, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    vis_ConnectSetElemAssoc(c, 0, 1, 2);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2070, gf);
    vis_RCase* rc = vis_RCaseBegin();
    vis_RCaseSetSPCdv(rc, 1, 1, 1, NULL, 0);
    vsy_HashTable* rcases = Table(3, rc);
    vis_ModelSetHashTable(m, 2330, rcases);
    vis_ICase* ic = vis_ICaseBegin();
    const int tag = 7;
    const double temp = 20.0;
    vis_ICaseSetSPVdv(ic, 2, 1, 1, &tag, &temp);
    vsy_HashTable* icases = Table(5, ic);
    vis_ModelSetHashTable(m, 2340, icases);
    vis_LCase* lc = vis_LCaseBegin();
    const double force[3] = {2, 0, 0};
    vis_LCaseSetConcdv(lc, 3, 1, force);
    vsy_HashTable* lcases = Table(4, lc);
    vis_ModelSetHashTable(m, 2320, lcases);

    corvex_test::TempFolder tmp("nasfwtdecks");
    const std::string path = tmp.Path("noconnect.bdf");
    vis_NASFwt* w = vis_NASFwtBegin();
    vis_NASFwtWriteModel(w, m, path.c_str());
    EXPECT_EQ(vis_NASFwtError(w), 0);
    vis_NASFwtEnd(w);
    const std::string deck = ReadFile(path);
    EXPECT_TRUE(Has(deck, "SPC1           3       1      11")) << deck;
    EXPECT_TRUE(Has(deck, "TEMP           5      12    20. ")) << deck;
    EXPECT_TRUE(Has(deck, "FORCE          4      13       0     2.      1.      0.      0. "))
        << deck;
    EXPECT_EQ(deck.find("BEGIN BULK"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("GRID"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("ENDDATA"), std::string::npos) << deck;
    // a result appended to this deck, which has no BEGIN BULK line, starts
    // above its sets too
    vis_State* st = vis_StateBegin();
    vis_StateDef(st, 4, SYS_NODE, 0, SYS_SCALAR);
    const double one = 1.0;
    vis_StateSetDatadv(st, 1, &one);
    vis_StateSetObject(st, 2070, gf);
    vis_RProp* rp = vis_RPropBegin();
    vis_RPropDef(rp, SYS_NODE, 0);
    w = vis_NASFwtBegin();
    vis_NASFwtWriteState(w, rp, st, path.c_str());
    EXPECT_EQ(vis_NASFwtError(w), 0);
    vis_NASFwtEnd(w);
    vis_RPropEnd(rp);
    vis_StateEnd(st);
    EXPECT_TRUE(Has(ReadFile(path), "TEMP*                  6              11             1. "))
        << ReadFile(path);

    vis_ModelEnd(m);
    vsy_HashTableEnd(rcases);
    vsy_HashTableEnd(icases);
    vsy_HashTableEnd(lcases);
    vis_RCaseEnd(rc);
    vis_ICaseEnd(ic);
    vis_LCaseEnd(lc);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

// A deck read by the kit's bulk data reader and written back by the writer.
struct RoundTrip
{
    corvex_test::TempFolder tmp{"nasfwtback"};
    vis_Model* m = vis_ModelBegin();
    std::string written;
    std::string out = tmp.Path("back.bdf");
    explicit RoundTrip(const std::string& deck)
    {
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_NASFil* nas = vdm_NASFilBegin();
        vdm_NASFilDataFun(nas, df);
        vdm_DataFunOpen(df, 0, deck.c_str(), 18);
        EXPECT_EQ(vdm_DataFunError(df), 0);
        vdm_LMan* lm = vdm_LManBegin();
        vdm_LManSetObject(lm, 6003, df);
        vdm_LManLoadModel(lm, m);
        EXPECT_EQ(vdm_LManError(lm), 0);
        vdm_LManEnd(lm);
        vdm_DataFunClose(df);
        vdm_NASFilEnd(nas);
        vdm_DataFunEnd(df);
        vis_NASFwt* w = vis_NASFwtBegin();
        vis_NASFwtWriteModel(w, m, out.c_str());
        EXPECT_EQ(vis_NASFwtError(w), 0);
        vis_NASFwtEnd(w);
        written = ReadFile(out);
    }
    ~RoundTrip()
    {
        vis_ModelFreeObjects(m);
        vis_ModelEnd(m);
    }
    vis_EProp* prop(int pid)
    {
        vsy_HashTable* h = nullptr;
        vis_ModelGetHashTable(m, 2300, &h);
        void* v = nullptr;
        if (h)
            vsy_HashTableLookup(h, pid, &v);
        return (vis_EProp*)v;
    }
    std::string card(const std::string& head)
    {
        for (const std::string& l : Lines(written))
            if (l.compare(0, head.size(), head) == 0)
                return l;
        return "";
    }
};

// A blank Z0 is the solver's default (the laminate centred on the grid
// plane): read, it stores no eccentricity, and written back it stays blank.
// A given Z0 comes back as given, 0 included.
TEST(NASFwtDecks, CompositeOffsetsReadAndWrittenBack)
{
    {
        RoundTrip rt(corvex_test::DataPath(
            "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.bdf"));
        vis_EProp* ep = rt.prop(6);
        ASSERT_NE(ep, nullptr);
        int flag = -1;
        vis_EPropValueFlag(ep, 101, &flag);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(rt.card("PCOMP          6"), "PCOMP          6" + std::string(40, ' ') + "     0. ")
            << rt.written;
    }
    corvex_test::TempFolder tmp("nasfwtdecks");
    const std::string deck = tmp.Path("z0.bdf");
    std::ofstream(deck) << "BEGIN BULK\n"
                           "GRID    1               0.      0.      0.\n"
                           "GRID    2               1.      0.      0.\n"
                           "GRID    3               1.      1.      0.\n"
                           "GRID    4               0.      1.      0.\n"
                           "CQUAD4  1       1       1       2       3       4\n"
                           "CQUAD4  2       2       1       2       3       4\n"
                           "CQUAD4  3       3       1       2       3       4\n"
                           "MAT1    1       2.1+11          .3\n"
                           "PCOMP   1\n"
                           "        1       .1      0.              1       .2      45.\n"
                           "PCOMP   2       -.1\n"
                           "        1       .1      0.              1       .2      45.\n"
                           "PCOMP   3       0.\n"
                           "        1       .1      0.              1       .2      45.\n"
                           "ENDDATA\n";
    RoundTrip rt(deck);
    const struct
    {
        int pid;
        int set;
        double ecc;
        const char* z0;
    } cases[] = {{1, 0, 0.0, "        "}, {2, 1, 0.05, "    -.1 "}, {3, 1, 0.15, "     0. "}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.pid);
        vis_EProp* ep = rt.prop(k.pid);
        ASSERT_NE(ep, nullptr);
        int flag = -1;
        vis_EPropValueFlag(ep, 101, &flag);
        EXPECT_EQ(flag, k.set);
        if (k.set)
        {
            double ecc = 0.0;
            vis_EPropValueDouble(ep, 101, &ecc);
            EXPECT_NEAR(ecc, k.ecc, 1e-12);
        }
        const std::string head = "PCOMP   " + std::string(7, ' ') + std::to_string(k.pid);
        EXPECT_EQ(rt.card(head).substr(0, 24), head + k.z0) << rt.written;
    }
}

// Node results appended to a deck of load sets (loads 1 to 24 and
// restraints 42 of a real deck, read and written back) start above every
// set the deck uses, also through a new writer for each call, so that no
// solver adds them to the deck's own loads.
TEST(NASFwtDecks, AppendedResultSetsStartAboveTheDecksSets)
{
    RoundTrip rt(corvex_test::DataPath("nastran/unit_pload4_chexa/chexa.bdf"));
    ASSERT_NE(rt.card("PLOAD4        24"), "") << rt.written;
    ASSERT_NE(rt.card("SPC1          42"), "") << rt.written;
    void* gf = nullptr;
    vis_ModelGetObject(rt.m, 2070, &gf);
    ASSERT_NE(gf, nullptr);
    int nn = 0;
    vis_GridFunNumber((vis_GridFun*)gf, 1, &nn);
    ASSERT_GT(nn, 0);
    const struct
    {
        int values;
        const char* head;
    } cases[] = {{1, "TEMP*                 43"}, {3, "FORCE*                44"}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.head);
        vis_State* st = vis_StateBegin();
        vis_StateDef(st, nn, SYS_NODE, 0, k.values == 1 ? SYS_SCALAR : SYS_VECTOR);
        for (int i = 1; i <= nn; i++)
        {
            const double v[3] = {1.0 * i, 0.0, 0.5};
            vis_StateSetDatadv(st, i, v);
        }
        vis_StateSetObject(st, 2070, gf);
        vis_RProp* rp = vis_RPropBegin();
        vis_RPropDef(rp, SYS_NODE, 0);
        vis_NASFwt* w = vis_NASFwtBegin();
        vis_NASFwtWriteState(w, rp, st, rt.out.c_str());
        EXPECT_EQ(vis_NASFwtError(w), 0);
        vis_NASFwtEnd(w);
        vis_RPropEnd(rp);
        vis_StateEnd(st);
        rt.written = ReadFile(rt.out);
        EXPECT_NE(rt.card(k.head), "") << rt.written;
    }
}
} // namespace test_vis_nasfwt_decks
