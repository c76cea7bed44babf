/*
 * Opens whole input decks through vdm_ABAFil and compares the resulting mesh with values from
 * independent readers. The tests stop at once if the reader reports an error after opening, then
 * take nodes and elements from the vis_Connect object, or sets from the reader's own dictionaries.
 * Entities are indexed by position from 1, while decks carry their own labels, so connectivity is
 * turned from indices into labels through association 10 before it is compared. Expected values
 * come from the table in the first test or from text files beside the decks.
 */
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_abafildecks
{
std::string dataPath(const std::string& file)
{
    // The folder is given with its trailing slash because the file name is appended without a
    // separator.
    return corvex_test::DataPath("abaqus/") + file;
}

struct Point
{
    int label;
    double x, y, z;
};

/* Counts, points and first elements as an independent reader gave them
   (pybaqus for the solver's decks, meshio for the generated ones). */
struct DeckCase
{
    const char* file;
    int nodes;
    // Type name as the deck spells it, against its element count; the counts also add up to the
    // expected element total.
    std::map<std::string, int> types;
    std::vector<Point> points;
    // An empty list skips the connectivity check.
    std::vector<int> firstelem; /* node labels of element label 1, deck order */
};

TEST(VdmABAFilDecks, RealDecksMatchThePeer)
{
    const DeckCase cases[] = {
        {"hex_C3D8.inp",
         8,
         {{"C3D8", 1}},
         {{1, 0, 0, 0}, {5, 0, 0, 30}, {8, 10, 20, 30}},
         {1, 2, 4, 3, 5, 6, 8, 7}},
        {"quad_CPE4.inp",
         4,
         {{"CPE4", 1}},
         {{1, 0.1, 0.2, 0}, {3, 0.1, 10.5, 0}, {4, 12.9, 10.5, 0}},
         {1, 2, 4, 3}},
        {"tri_CPS3.inp",
         3,
         {{"CPS3", 1}},
         {{1, 0.1, 0.2, 0}, {2, 12.9, 0.2, 0}, {3, 0.1, 10.5, 0}},
         {1, 2, 3}},
        {"discontinuous_numbering_2D.inp",
         6,
         {{"CPS4", 2}},
         /* the peer numbers this deck's nodes by position: its node 6 is
            the sixth node, label 8 in the deck */
         {{1, 0, 0, 0}, {4, 10, 10, 0}, {8, 20, 10, 0}},
         {1, 2, 4, 3}},
        {"gmsh-cylinder.inp", 199, {{"CPS3", 330}, {"C3D4", 621}}, {{1, 1.0, -0.0, 3.0}}, {}},
        {"gmsh-lbracket.inp", 90, {{"CPS4", 18}, {"C3D8", 36}}, {{1, 0, 0, 0}}, {}},
        {"meshio-cylinder.inp", 199, {{"C3D4", 621}}, {{1, 1.0, -0.0, 3.0}}, {}},
        {"meshio-lbracket.inp", 90, {{"C3D8RH", 36}}, {{1, 0, 0, 0}}, {}},
    };
    for (const DeckCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        vdm_ABAFil* p = vdm_ABAFilBegin();
        // A failed ASSERT returns from the test before the Close at the end of the loop; the owner
        // still releases the reader then.
        std::unique_ptr<vdm_ABAFil, void (*)(vdm_ABAFil*)> owner(p, vdm_ABAFilEnd);
        vdm_ABAFilOpen(p, 0, dataPath(c.file).c_str(), VDM_ABAFIL_TYPE);
        ASSERT_EQ(vdm_ABAFilError(p), 0);
        int nn = 0, ne = 0;
        // Entity code 1 counts nodes and 4 counts elements.
        vdm_ABAFilGetNumEntities(p, 1, &nn);
        vdm_ABAFilGetNumEntities(p, 4, &ne);
        EXPECT_EQ(nn, c.nodes);
        vis_Connect* connect = nullptr;
        vdm_ABAFilGetConnect(p, &connect);
        std::map<int, int> byLabel;
        for (int i = 1; i <= nn; i++)
        {
            int label = 0;
            // Association 10 holds the deck's label. The map from label to index built here is
            // what later finds the nodes to compare.
            vis_ConnectNodeAssoc(connect, 10, 1, &i, &label);
            byLabel[label] = i;
        }
        EXPECT_EQ((int)byLabel.size(), c.nodes); /* labels stay distinct */
        std::map<std::string, int> types;
        int first = 0;
        int total = 0;
        for (int e = 1; e <= ne; e++)
        {
            // Associations 31 and 32 carry the type name as characters packed into two ints, four
            // in each. C3D8RH arrives as "C3D8" and "RH" padded with blanks; the eight bytes are
            // copied, terminated and trimmed.
            int w[2] = {0, 0}, label = 0;
            vis_ConnectElemAssoc(connect, 31, 1, &e, &w[0]);
            vis_ConnectElemAssoc(connect, 32, 1, &e, &w[1]);
            vis_ConnectElemAssoc(connect, 10, 1, &e, &label);
            char t[9];
            memcpy(t, w, 8);
            t[8] = '\0';
            std::string name(t);
            // For a name of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole string is erased.
            name.erase(name.find_last_not_of(' ') + 1);
            types[name]++;
            total++;
            // Keeps the index of the first element labelled 1, even if the label turns up again; 0
            // means none was found.
            if (label == 1 && !first)
                first = e;
        }
        EXPECT_EQ(types, c.types);
        int expected = 0;
        for (auto& kv : c.types)
            expected += kv.second;
        EXPECT_EQ(total, expected);
        for (const Point& pt : c.points)
        {
            // Checked before the lookup because operator[] would insert a missing label with index
            // 0, which is no valid node.
            ASSERT_TRUE(byLabel.count(pt.label)) << pt.label;
            int i = byLabel[pt.label];
            double x[3];
            vis_ConnectCoordsdv(connect, 1, &i, &x);
            /* coordinates are kept in single precision by default */
            EXPECT_NEAR(x[0], pt.x, 1e-6 * (1 + std::fabs(pt.x))) << pt.label;
            EXPECT_NEAR(x[1], pt.y, 1e-6 * (1 + std::fabs(pt.y))) << pt.label;
            EXPECT_NEAR(x[2], pt.z, 1e-6 * (1 + std::fabs(pt.z))) << pt.label;
        }
        if (!c.firstelem.empty())
        {
            // Stops here if no element has label 1, as index 0 must not reach vis_ConnectElemNode.
            ASSERT_GT(first, 0);
            int n = 0, ix[32];
            vis_ConnectElemNode(connect, first, &n, ix);
            std::vector<int> labels;
            // ix holds node indices, not labels. In the discontinuous deck the sixth node has
            // index 6 but label 8, so the two cannot be compared directly.
            for (int k = 0; k < n; k++)
            {
                int label = 0;
                vis_ConnectNodeAssoc(connect, 10, 1, &ix[k], &label);
                labels.push_back(label);
            }
            EXPECT_EQ(labels, c.firstelem);
        }
        vdm_ABAFilClose(p);
    }
}
/* Every cell of the bracket as meshio read it: the same shape and the same
   nodes in the same order, element by element in deck order. */
TEST(VdmABAFilDecks, BracketConnectivityMatchesMeshio)
{
    // Each data line is a cell type followed by its node labels; blank lines and lines starting
    // with # are skipped.
    std::ifstream in(dataPath("gmsh-lbracket.meshio.txt"));
    ASSERT_TRUE(in.good());
    std::vector<std::pair<std::string, std::vector<int>>> cells;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ls(line);
        std::string type;
        ls >> type;
        std::vector<int> nodes;
        int n;
        while (ls >> n)
            nodes.push_back(n);
        cells.emplace_back(type, nodes);
    }
    // 18 quadrilaterals and 36 hexahedra. Checking both this and numelem keeps the index into
    // cells within range below.
    ASSERT_EQ(cells.size(), 54u);
    vdm_ABAFil* p = vdm_ABAFilBegin();
    std::unique_ptr<vdm_ABAFil, void (*)(vdm_ABAFil*)> owner(p, vdm_ABAFilEnd);
    vdm_ABAFilOpen(p, 0, dataPath("gmsh-lbracket.inp").c_str(), VDM_ABAFIL_TYPE);
    ASSERT_EQ(vdm_ABAFilError(p), 0);
    vis_Connect* connect = nullptr;
    vdm_ABAFilGetConnect(p, &connect);
    ASSERT_EQ(p->numelem, 54);
    for (int e = 1; e <= 54; e++)
    {
        const auto& cell = cells[(size_t)e - 1];
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(connect, e, &shape, &maxi, &maxj, &maxk);
        // Shape 3 is expected for a quad; any other type name in the file is taken as a
        // hexahedron, shape 7.
        EXPECT_EQ(shape, cell.first == "quad" ? 3 : 7) << e;
        int n = 0, ix[32];
        vis_ConnectElemNode(connect, e, &n, ix);
        std::vector<int> labels;
        for (int k = 0; k < n; k++)
        {
            int label = 0;
            vis_ConnectNodeAssoc(connect, 10, 1, &ix[k], &label);
            labels.push_back(label);
        }
        EXPECT_EQ(labels, cell.second) << e;
    }
    vdm_ABAFilClose(p);
}

/* Every element and node set of the gmsh decks holds what meshio's cell and
   point sets hold (members as deck positions; our set names are upper case,
   looked up without regard to case). */
TEST(VdmABAFilDecks, SetsMatchMeshio)
{
    for (const char* deck : {"gmsh-lbracket", "gmsh-cylinder"})
    {
        SCOPED_TRACE(deck);
        std::ifstream in(dataPath(std::string(deck) + ".meshio-sets.txt"));
        ASSERT_TRUE(in.good());
        vdm_ABAFil* p = vdm_ABAFilBegin();
        std::unique_ptr<vdm_ABAFil, void (*)(vdm_ABAFil*)> owner(p, vdm_ABAFilEnd);
        vdm_ABAFilOpen(p, 0, dataPath(std::string(deck) + ".inp").c_str(), VDM_ABAFIL_TYPE);
        ASSERT_EQ(vdm_ABAFilError(p), 0);
        std::string line;
        int cells = 0, points = 0;
        while (std::getline(in, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream words(line);
            std::string kind, name;
            words >> kind >> name;
            std::vector<int> want, got;
            // Reads members until the line ends or a word is no integer.
            for (int v; words >> v;)
                want.push_back(v);
            SCOPED_TRACE(kind + " " + name);
            bool cell = kind == "cell";
            (cell ? cells : points)++;
            void* v = nullptr;
            // The kind picks the dictionary, as an element set and a node set may share a name. v
            // stays null when the name is missing.
            vsy_DictionaryLookup(cell ? p->elsetnames : p->nsetnames, name.c_str(), &v);
            ASSERT_NE(v, nullptr);
            int n = 0;
            vis_IdTranInq((vis_IdTran*)v, &n);
            for (int k = 1; k <= n; k++)
            {
                int id = 0;
                vis_IdTranGetId((vis_IdTran*)v, k, &id);
                got.push_back(id);
            }
            // Sorting both sides leaves member order out of the comparison, but a repeated or lost
            // member still shows.
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want);
        }
        // Without this an empty list file could pass with nothing compared; the two counts after
        // it catch sets that the file does not have.
        EXPECT_GT(cells, 0);
        EXPECT_EQ(p->numelset, cells);
        EXPECT_EQ(p->numnset, points);
        vdm_ABAFilClose(p);
    }
}
} // namespace test_vdm_abafildecks
