#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfil.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_nasfil
{
using kittest::ReportCapture;

std::string dataDir()
{
    const char* d = getenv("CORVEX_TEST_DATA");
    return std::string(d ? d : "tests/data") + "/nastran/";
}

std::string tempDir()
{
    static std::string dir;
    if (dir.empty())
    {
        std::string t = testing::TempDir() + "nasfilXXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back('\0');
        dir = mkdtemp(buf.data());
    }
    return dir + "/";
}

std::string writeFile(const std::string& name, const std::string& text)
{
    std::string path = tempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One open reader driven through its function table, as the library
// manager drives it.
struct Reader
{
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    int err = 0;
    Reader() { vdm_NASFilDataFun(nas, df); }
    ~Reader()
    {
        vdm_DataFunEnd(df);
        vdm_NASFilEnd(nas);
    }
    void open(const std::string& path, int type = 18)
    {
        vdm_DataFunOpen(df, 0, path.c_str(), type);
        err = vdm_DataFunError(df);
    }
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        return c;
    }
    int count(int type)
    {
        int n = -1;
        vdm_DataFunGetNumEntities(df, type, &n);
        return n;
    }
};

int nodeId(vis_Connect* c, int ix)
{
    int id = 0;
    vis_ConnectNodeAssoc(c, 10, 1, &ix, &id);
    return id;
}

int elemAssoc(vis_Connect* c, int type, int ix)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &ix, &v);
    return v;
}

int elemIndexById(vis_Connect* c, int eid)
{
    int n = 0;
    vis_ConnectNumber(c, 4, &n);
    for (int i = 1; i <= n; i++)
        if (elemAssoc(c, 10, i) == eid)
            return i;
    return 0;
}

int nodeIndexById(vis_Connect* c, int id)
{
    int n = 0;
    vis_ConnectNumber(c, 1, &n);
    for (int i = 1; i <= n; i++)
        if (nodeId(c, i) == id)
            return i;
    return 0;
}

std::vector<int> elemNodeIds(vis_Connect* c, int ix)
{
    int nix = 0;
    int nodes[64];
    vis_ConnectElemNode(c, ix, &nix, nodes);
    std::vector<int> ids;
    for (int k = 0; k < nix; k++)
        ids.push_back(nodeId(c, nodes[k]));
    return ids;
}

std::map<std::string, int> countByCard(vis_Connect* c)
{
    std::map<std::string, int> m;
    int n = 0;
    vis_ConnectNumber(c, 4, &n);
    for (int i = 1; i <= n; i++)
        m[vdm_NASElemTable[elemAssoc(c, 8, i)].card]++;
    return m;
}

// Values from expected.json beside each deck (an independent reader).
struct RealDeck
{
    const char* path;
    int nodes;
    std::map<std::string, int> cards;
    std::map<int, std::vector<double>> xyz;
    int eid;
    const char* type;
    int pid;
    std::vector<int> conn;
};

TEST(NASFil, RealDecksGiveTheMeshOfTheIndependentReader)
{
    const RealDeck decks[] = {
        {"unit_pload4_chexa/chexa.bdf",
         8,
         {{"CHEXA", 1}},
         {{21, {0, 0, 0}}, {25, {0, 0, 2}}, {28, {0, 1, 2}}},
         9,
         "CHEXA",
         1,
         {21, 22, 23, 24, 25, 26, 27, 28}},
        {"unit_pload4_ctetra10/ctetra10.bdf",
         10,
         {{"CTETRA", 1}},
         {{21, {0, 0, 0}}, {26, {0.5, 0.5, 0}}, {30, {0, 0.5, 0.5}}},
         9,
         "CTETRA",
         1,
         {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        {"msc_64_bit_d173/d173.bdf",
         172,
         {{"CBAR", 4}, {"CONM2", 6}, {"CQUAD4", 100}, {"CROD", 360}, {"CSHEAR", 141},
          {"CTRIA3", 16}},
         {{1, {550.0, -86.22, 0}}, {87, {550.0, 43.7284, 0}}, {172, {2418.0, 4.31591, 1800.0}}},
         1,
         "CTRIA3",
         1,
         {8, 23, 6}},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.bdf",
         25,
         {{"CBAR", 1}, {"CBEAM", 1}, {"CDAMP2", 1}, {"CELAS1", 1}, {"CELAS2", 1}, {"CHEXA", 1},
          {"CONROD", 1}, {"CPENTA", 2}, {"CQUAD4", 4}, {"CROD", 2}, {"CSHEAR", 1}, {"CTETRA", 2},
          {"CTRIA3", 8}},
         {{1, {0, 0, 0}}, {13, {0.5, 0.5, 3.0}}, {25, {1.0, 0, -3.0}}},
         1,
         "CHEXA",
         2,
         {2, 3, 4, 1, 8, 5, 6, 7}},
        // written by gmsh (no BEGIN BULK) and meshio
        {"generated/gmsh-lbracket.bdf", 90, {{"CQUAD4", 18}, {"CHEXA", 36}}, {{1, {0, 0, 0}}}, 0,
         nullptr, 0, {}},
        {"generated/meshio-lbracket.bdf", 90, {{"CHEXA", 36}}, {}, 0, nullptr, 0, {}},
        {"generated/gmsh-cylinder.bdf", 199, {{"CTRIA3", 330}, {"CTETRA", 621}},
         {{1, {1.0, 0, 3.0}}}, 0, nullptr, 0, {}},
        {"generated/meshio-cylinder.bdf", 199, {{"CTETRA", 621}}, {}, 0, nullptr, 0, {}},
    };
    for (const RealDeck& d : decks)
    {
        SCOPED_TRACE(d.path);
        ReportCapture reports;
        Reader r;
        r.open(dataDir() + d.path);
        ASSERT_EQ(r.err, 0) << (reports.reports().empty() ? "" : reports.reports()[0].text);
        vis_Connect* c = r.mesh();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(r.count(1), d.nodes);
        EXPECT_EQ(countByCard(c), d.cards);
        for (const auto& kv : d.xyz)
        {
            int ix = nodeIndexById(c, kv.first);
            ASSERT_GT(ix, 0) << kv.first;
            double x[1][3];
            vis_ConnectCoordsdv(c, 1, &ix, x);
            for (int k = 0; k < 3; k++)
                // single precision coordinates unless asked for double
                EXPECT_NEAR(x[0][k], kv.second[(size_t)k], 1e-6 * std::max(1.0, std::fabs(kv.second[(size_t)k])));
        }
        if (!d.type)
            continue;
        int e = elemIndexById(c, d.eid);
        ASSERT_GT(e, 0);
        EXPECT_STREQ(vdm_NASElemTable[elemAssoc(c, 8, e)].card, d.type);
        EXPECT_EQ(elemAssoc(c, 2, e), d.pid);
        EXPECT_EQ(elemNodeIds(c, e), d.conn);
    }
}
} // namespace test_vdm_nasfil
