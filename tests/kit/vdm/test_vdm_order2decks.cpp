// Second-order elements of decks that Gmsh wrote (tests/data/gmsh-order2,
// made by its make_decks.py): every deck reader must give each element the
// corners the file gives it, in the file's order, and put every mid-edge,
// face and centre node where the kit's numbering expects it.
#include "common/corvex_test_env.h"
#include "vdm_abafil.h"
#include "vdm_datafun.h"
#include "vdm_nasfil.h"
#include "vdm_sdrclib.h"
#include "vis_connect.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_order2decks
{
using Xyz = std::array<double, 3>;

// What Gmsh's own .msh (version 2.2) says of the mesh: node places and the
// corners of each element of the highest dimension, in Gmsh's corner order,
// which the kit's corner order follows for these shapes.
struct MshMesh
{
    std::map<int, Xyz> nodes;
    std::vector<std::vector<int>> corners;
};

int mshCornerCount(int type, int* dim)
{
    switch (type)
    {
    case 9: // triangle 6
        *dim = 2;
        return 3;
    case 16: // quadrangle 8
    case 10: // quadrangle 9
        *dim = 2;
        return 4;
    case 11: // tetrahedron 10
        *dim = 3;
        return 4;
    case 18: // prism 15
        *dim = 3;
        return 6;
    case 17: // hexahedron 20
    case 12: // hexahedron 27
        *dim = 3;
        return 8;
    default:
        *dim = 0;
        return 0;
    }
}

MshMesh readMsh(const std::string& path)
{
    MshMesh m;
    std::ifstream in(path);
    std::string line;
    int topDim = 0;
    std::vector<std::pair<int, std::vector<int>>> elems;
    while (std::getline(in, line))
    {
        if (line == "$Nodes")
        {
            int n = 0;
            in >> n;
            for (int i = 0; i < n; i++)
            {
                int id = 0;
                Xyz x{};
                in >> id >> x[0] >> x[1] >> x[2];
                m.nodes[id] = x;
            }
        }
        else if (line == "$Elements")
        {
            int n = 0;
            in >> n;
            std::getline(in, line);
            for (int i = 0; i < n && std::getline(in, line); i++)
            {
                std::istringstream s(line);
                int id = 0, type = 0, ntags = 0;
                s >> id >> type >> ntags;
                for (int t = 0, v = 0; t < ntags; t++)
                    s >> v;
                int dim = 0;
                const int nc = mshCornerCount(type, &dim);
                std::vector<int> c(nc);
                for (int& v : c)
                    s >> v;
                if (nc > 0)
                {
                    topDim = std::max(topDim, dim);
                    elems.emplace_back(dim, c);
                }
            }
        }
    }
    for (auto& e : elems)
        if (e.first == topDim)
            m.corners.push_back(e.second);
    return m;
}

// One reader of a deck format, driven through its function table as the
// library manager drives it.
struct Deck
{
    vdm_DataFun* df = vdm_DataFunBegin();
    std::shared_ptr<void> lib;

    explicit Deck(const std::string& ext)
    {
        if (ext == "inp")
        {
            vdm_ABAFil* p = vdm_ABAFilBegin();
            vdm_ABAFilDataFun(p, df);
            lib.reset(p, [](void* q) { vdm_ABAFilEnd((vdm_ABAFil*)q); });
            type = VDM_ABAFIL_TYPE;
        }
        else if (ext == "bdf")
        {
            vdm_NASFil* p = vdm_NASFilBegin();
            vdm_NASFilDataFun(p, df);
            lib.reset(p, [](void* q) { vdm_NASFilEnd((vdm_NASFil*)q); });
            type = VDM_NASFIL_TYPE;
        }
        else
        {
            vdm_SDRCLib* p = vdm_SDRCLibBegin();
            vdm_SDRCLibDataFun(p, df);
            lib.reset(p, [](void* q) { vdm_SDRCLibEnd((vdm_SDRCLib*)q); });
            type = VDM_SDRCLIB_TYPE;
        }
    }
    ~Deck()
    {
        vdm_DataFunClose(df);
        vdm_DataFunEnd(df);
    }
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;
    int type = 0;
};

struct Case
{
    const char* name;
    int shape;
    int maxi;     // kit order of the element read
    int nodes;    // kit node count
    bool inpOnly; // a type only the ABAQUS deck defines (Gmsh writes its 27
                  // nodes into a NASTRAN CHEXA and a UNV 8-node brick too)
};

void linearValues(int shape, const double xi[3], double* n)
{
    if (vis_ShapeDimension(shape) == 2)
        vis_ElemShapeFunc2D(1, shape, 2, 0, xi, n, nullptr);
    else
        vis_ElemShapeFunc3D(1, shape, 2, 0, 0, xi, n, nullptr);
}

// The signed measure at the centre: the Jacobian's determinant for a solid,
// the normal's z for a surface of the xy plane (Gmsh's plate faces +z).
double centreMeasure(int shape, const std::vector<Xyz>& corners)
{
    double c[3] = {0, 0, 0};
    vis_ShapeCenterNat(shape, c);
    double d[8 * 3] = {0};
    const int dim = vis_ShapeDimension(shape);
    if (dim == 2)
        vis_ElemShapeFunc2D(2, shape, 2, 0, c, nullptr, d);
    else
        vis_ElemShapeFunc3D(2, shape, 2, 0, 0, c, nullptr, d);
    double j[3][3] = {{0}};
    for (size_t k = 0; k < corners.size(); k++)
        for (int r = 0; r < dim; r++)
            for (int x = 0; x < 3; x++)
                j[r][x] += d[k * dim + r] * corners[k][x];
    if (dim == 2)
        return j[0][0] * j[1][1] - j[0][1] * j[1][0];
    return j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
           j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
           j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
}

class Order2Decks : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Order2Decks, CornersAsTheFileAndEveryNodeInPlace)
{
    const Case cases[] = {
        {"tet10", SYS_SHAPE_TETRAHEDRON, 3, 10, false},
        {"hex20", SYS_SHAPE_HEXAHEDRON, 3, 20, false},
        {"hex27", SYS_SHAPE_HEXAHEDRON, 3, 27, true},
        {"wedge15", SYS_SHAPE_PENTAHEDRON, 3, 15, false},
        {"quad8", SYS_SHAPE_QUADRILATERAL, 3, 8, false},
        {"quad9", SYS_SHAPE_QUADRILATERAL, 3, 9, true},
        {"tri6", SYS_SHAPE_TRIANGLE, 3, 6, false},
    };
    const std::string ext = GetParam();
    for (const Case& cs : cases)
    {
        if (cs.inpOnly && ext != "inp")
            continue;
        SCOPED_TRACE(std::string(cs.name) + "." + ext);
        const std::string base = corvex_test::DataPath("gmsh-order2/") + cs.name;
        const MshMesh msh = readMsh(base + ".msh");
        ASSERT_FALSE(msh.corners.empty());
        Deck deck(ext);
        vdm_DataFunOpen(deck.df, 0, (base + "." + ext).c_str(), deck.type);
        ASSERT_EQ(vdm_DataFunError(deck.df), 0);
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(deck.df, &c);
        ASSERT_NE(c, nullptr);
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        EXPECT_EQ(nn, (int)msh.nodes.size());

        // the file's elements by their sorted corner ids
        std::map<std::vector<int>, std::vector<int>> bySet;
        for (const auto& cn : msh.corners)
        {
            std::vector<int> key = cn;
            std::sort(key.begin(), key.end());
            bySet[key] = cn;
        }
        int solids = 0;
        for (int e = 1; e <= ne; e++)
        {
            int shape = 0, maxi = 0, maxj = 0, maxk = 0;
            vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
            if (shape != cs.shape)
                continue; // faces or lines a format adds beside the body
            solids++;
            ASSERT_EQ(maxi, cs.maxi) << "element " << e;
            int n = 0, ix[64];
            vis_ConnectElemNode(c, e, &n, ix);
            ASSERT_EQ(n, cs.nodes) << "element " << e;
            std::vector<int> ids(n);
            vis_ConnectNodeAssoc(c, 10 /* user id */, n, ix, ids.data());
            std::vector<double> x((size_t)n * 3);
            vis_ConnectCoordsdv(c, n, ix, (double(*)[3])x.data());

            int nc = 0, cix[8];
            vis_ShapeCornerNum(shape, 0, &nc);
            vis_ElemCornerNodes(shape, maxi, maxj, maxk, cix);
            std::vector<int> corners(nc);
            std::vector<Xyz> cx(nc);
            for (int k = 0; k < nc; k++)
            {
                corners[k] = ids[cix[k]];
                cx[k] = {x[3 * cix[k]], x[3 * cix[k] + 1], x[3 * cix[k] + 2]};
            }
            std::vector<int> key = corners;
            std::sort(key.begin(), key.end());
            auto it = bySet.find(key);
            ASSERT_NE(it, bySet.end()) << "element " << e << " has corners no file element has";
            EXPECT_EQ(corners, it->second) << "element " << e;
            EXPECT_GT(centreMeasure(shape, cx), 0.0) << "element " << e << " inside out";

            // mid-edge, face and centre nodes of straight-sided elements lie
            // where the corners' linear map takes their natural coordinates
            double nat[64][3];
            vis_ElemNatCoords(shape, maxi, maxj, maxk, nat);
            for (int k = 0; k < n; k++)
            {
                double w[8] = {0};
                linearValues(shape, nat[k], w);
                for (int d = 0; d < 3; d++)
                {
                    double want = 0;
                    for (int q = 0; q < nc; q++)
                        want += w[q] * cx[q][d];
                    EXPECT_NEAR(x[3 * k + d], want, 1e-9)
                        << "element " << e << " node " << k << " (id " << ids[k] << ")";
                }
            }
        }
        EXPECT_EQ(solids, (int)msh.corners.size());
    }
}

INSTANTIATE_TEST_SUITE_P(GmshDecks, Order2Decks, ::testing::Values("inp", "bdf", "unv"));
} // namespace test_vdm_order2decks
