// Free faces (face operation 1) against their definition: a face of a source
// element is free when vis_ConnectElemAdj names no other source element
// sharing it. Meshes with the odd cases that definition has to settle: shells
// on a solid's faces and across its inside, collapsed and duplicated
// elements, mixed shapes.
#include "kit/mesh/mesh_group_fixtures.h"
#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_group.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace test_connect_freefaces
{
using meshfix::Mesh;
using meshfix::P;
typedef std::set<std::pair<int, int>> FaceSet;

// Node number of grid point (i, j, k) of a 4 x 3 x 3 point block.
int gridNode(int i, int j, int k)
{
    return 1 + i + 4 * (j + 3 * k);
}

std::vector<int> hexAt(int i, int j, int k)
{
    return {gridNode(i, j, k),         gridNode(i + 1, j, k),     gridNode(i + 1, j + 1, k),
            gridNode(i, j + 1, k),     gridNode(i, j, k + 1),     gridNode(i + 1, j, k + 1),
            gridNode(i + 1, j + 1, k + 1), gridNode(i, j + 1, k + 1)};
}

// 3 x 2 x 2 hexahedra, then the odd ones: 13 a quadrilateral shell on the
// bottom face of hexahedron 1; 14 a shell across hexahedron 1's inside, on a
// diagonal plane; 15 a duplicate of hexahedron 12; 16 a pyramid on the top
// face of hexahedron 9, apex node 37; 17 a tetrahedron on one triangle of
// the pyramid's side, apex 38; 18 a triangle shell on another triangle of
// the pyramid; 19 a hexahedron collapsed to a wedge (nodes repeated) beside
// the block; 20 another, collapsed to an edge on one side, on the
// block's side; 21 a line, which has no faces.
std::vector<P> gridPoints()
{
    std::vector<P> pts;
    for (int k = 0; k < 3; k++)
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 4; i++)
                pts.push_back({(double)i, (double)j, (double)k});
    return pts;
}

void oddMesh(Mesh& m)
{
    std::vector<P> pts = gridPoints();
    pts.push_back({0.5, 0.5, 3.0});   // 37
    pts.push_back({0.5, -0.5, 2.5});  // 38
    pts.push_back({-1.0, 0.0, 0.0});  // 39
    pts.push_back({-1.0, 1.0, 0.0});  // 40
    m.define(pts, 21);
    int id = 1;
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 2; j++)
            for (int i = 0; i < 3; i++)
                m.elem(id++, SYS_SHAPE_HEXAHEDRON, hexAt(i, j, k));
    const std::vector<int> h1 = hexAt(0, 0, 0);
    m.elem(13, SYS_SHAPE_QUADRILATERAL, {h1[0], h1[3], h1[2], h1[1]});
    m.elem(14, SYS_SHAPE_QUADRILATERAL, {h1[0], h1[1], h1[6], h1[7]});
    m.elem(15, SYS_SHAPE_HEXAHEDRON, hexAt(2, 1, 1));
    const std::vector<int> h9 = hexAt(0, 0, 1);
    m.elem(16, SYS_SHAPE_PYRAMID, {h9[4], h9[5], h9[6], h9[7], 37});
    m.elem(17, SYS_SHAPE_TETRAHEDRON, {h9[4], h9[5], 37, 38});
    m.elem(18, SYS_SHAPE_TRIANGLE, {h9[5], h9[6], 37});
    m.elem(19, SYS_SHAPE_HEXAHEDRON,
           {39, h1[0], h1[3], 40, 39, h1[4], h1[7], 40});
    m.elem(20, SYS_SHAPE_HEXAHEDRON,
           {gridNode(0, 2, 0), gridNode(1, 2, 0), 39, 39, gridNode(0, 2, 1), gridNode(1, 2, 1),
            40, 40});
    vis_ConnectSetTopology(m.c, 21, SYS_SHAPE_LINE, 0, 0, 0);
    const int line[2] = {1, 2};
    vis_ConnectSetElemNode(m.c, 21, line);
}

FaceSet definition(Mesh& m, const vis_Group* src)
{
    FaceSet out;
    int ne = 0;
    vis_ConnectNumber(m.c, SYS_ELEM, &ne);
    int maxnode = 0;
    vis_ConnectMaxElemNode(m.c, &maxnode);
    std::vector<int> adj((size_t)ne + maxnode + 8);
    for (int e = 1; e <= ne; e++)
    {
        if (!vis_GroupTestIndex(src, e))
            continue;
        int nf = 0;
        vis_ConnectElemNum(m.c, 3, e, &nf);
        for (int k = 1; k <= nf; k++)
        {
            int num = 0;
            vis_ConnectElemAdj(m.c, 3, e, k, &num, adj.data());
            bool shared = false;
            for (int i = 0; i < num; i++)
                shared = shared || vis_GroupTestIndex(src, adj[(size_t)i]);
            if (!shared)
                out.insert({e, k});
        }
    }
    return out;
}

FaceSet freeFaces(Mesh& m, vis_Group* src)
{
    vis_Group* dst = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 1, src, dst);
    EXPECT_EQ(vis_ConnectError(m.c), 0);
    FaceSet out;
    for (const auto& f : meshfix::flags(dst))
        out.insert(f);
    return out;
}

TEST(KitConnectFreeFaces, OddMeshesAgreeWithTheAdjacencyQuery)
{
    // both kinds of node-element lists: the kernel's and the dynamic ones
    for (int run = 0; run < 4; run++)
    {
        const int exact = run & 1, dynamic = run >> 1;
        SCOPED_TRACE(run);
        Mesh m;
        if (dynamic)
            vis_ConnectMode(m.c, 1);
        oddMesh(m);
        vis_ConnectSetParami(m.c, 27, exact);
        m.kernel();
        ASSERT_EQ(vis_ConnectError(m.c), 0);
        const FaceSet all = freeFaces(m, nullptr);
        EXPECT_EQ(all, definition(m, nullptr));

        // What the definition says for the cases above, written out, so
        // that a definition gone wrong cannot pass both sides.
        EXPECT_EQ(all.count({13, 1}), 0u); // shell on hexahedron 1's face
        EXPECT_EQ(all.count({1, 1}), 0u);  // and the face under it
        EXPECT_EQ(all.count({15, 6}), 0u); // the duplicate shares every face
        EXPECT_EQ(all.count({12, 6}), 0u);
        EXPECT_EQ(all.count({21, 1}), 0u); // a line has no face
        // The diagonal shell lies inside hexahedron 1, whose four corners
        // it holds: shared unless the face must be one of the hexahedron's.
        EXPECT_EQ(all.count({14, 1}), exact ? 1u : 0u);

        // Only some elements as the source: faces to the others are free.
        vis_Group* src = m.group(SYS_ELEM, 0);
        for (int e : {1, 2, 9, 14, 16, 18, 19})
            vis_GroupSetIndex(src, e, 1);
        const FaceSet some = freeFaces(m, src);
        EXPECT_EQ(some, definition(m, src));
        EXPECT_EQ(some.count({2, 2}), 1u); // hexahedron 8 above is not a source
        EXPECT_EQ(all.count({2, 2}), 0u);
    }
}

TEST(KitConnectFreeFaces, BlockOfHexahedraGivesItsOuterFaces)
{
    // 3 x 2 x 2 hexahedra: 2 (3 * 2 + 3 * 2 + 2 * 2) = 32 outer faces.
    Mesh m;
    m.define(gridPoints(), 12);
    int id = 1;
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 2; j++)
            for (int i = 0; i < 3; i++)
                m.elem(id++, SYS_SHAPE_HEXAHEDRON, hexAt(i, j, k));
    m.kernel();
    const FaceSet f = freeFaces(m, nullptr);
    EXPECT_EQ(f.size(), 32u);
    EXPECT_EQ(f, definition(m, nullptr));
}
// A ring of 20 tetrahedra about one axis: its two axis nodes each lie in
// 20 elements, more than the short lists a solid mesh gives. Each
// tetrahedron's faces on the axis are shared with its neighbours, its two
// faces on the ring's outside are free; with every other one the source,
// the axis faces are free too.
TEST(KitConnectFreeFaces, NodesInManyElementsShareAsTheDefinitionSays)
{
    const int n = 20;
    std::vector<P> pts = {{0.0, 0.0, 0.0}, {0.0, 0.0, 1.0}};
    for (int k = 0; k < n; k++)
        pts.push_back({std::cos(0.1 * 3.14159265 * k), std::sin(0.1 * 3.14159265 * k), 0.5});
    for (int dynamic = 0; dynamic < 2; dynamic++)
    {
        SCOPED_TRACE(dynamic);
        Mesh m;
        if (dynamic)
            vis_ConnectMode(m.c, 1);
        m.define(pts, n);
        for (int k = 0; k < n; k++)
            m.elem(k + 1, SYS_SHAPE_TETRAHEDRON, {1, 2, 3 + k, 3 + (k + 1) % n});
        m.kernel();
        const FaceSet all = freeFaces(m, nullptr);
        EXPECT_EQ(all.size(), 2u * n);
        EXPECT_EQ(all, definition(m, nullptr));
        vis_Group* src = m.group(SYS_ELEM, 0);
        for (int e = 1; e <= n; e += 2)
            vis_GroupSetIndex(src, e, 1);
        const FaceSet some = freeFaces(m, src);
        EXPECT_EQ(some.size(), 4u * (n / 2));
        EXPECT_EQ(some, definition(m, src));
    }
}

// The 3 x 2 x 2 block again, its first two columns of cells split into six
// tetrahedra each along the cell's diagonal and the last column kept as
// hexahedra of 20 nodes (their midside nodes apart from the corners), the
// cells numbered out of their order: the kernel's search, the dynamic
// lists' and the adjacency query must name the same free faces, for every
// element and for every third one as the source.
TEST(KitConnectFreeFaces, ShuffledTetrahedraAndQuadraticHexahedraAgree)
{
    struct Cell
    {
        int shape, maxi;
        std::vector<int> nodes;
    };
    std::vector<P> pts = gridPoints();
    std::vector<Cell> cells;
    const int axes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 2; j++)
            for (int i = 0; i < 3; i++)
            {
                if (i < 2)
                {
                    for (const auto& a : axes)
                    {
                        int at[3] = {i, j, k};
                        std::vector<int> tet = {gridNode(at[0], at[1], at[2])};
                        for (int step : a)
                        {
                            at[step]++;
                            tet.push_back(gridNode(at[0], at[1], at[2]));
                        }
                        cells.push_back({SYS_SHAPE_TETRAHEDRON, 0, tet});
                    }
                    continue;
                }
                std::vector<int> hex = hexAt(i, j, k);
                for (int n = 0; n < 12; n++)
                {
                    pts.push_back({10.0 + n, (double)j, (double)k});
                    hex.push_back((int)pts.size());
                }
                cells.push_back({SYS_SHAPE_HEXAHEDRON, 3, hex});
            }
    const int ne = (int)cells.size(); // 52, prime to 7
    FaceSet kernelAll, kernelSome;
    for (int dynamic = 0; dynamic < 2; dynamic++)
    {
        SCOPED_TRACE(dynamic);
        Mesh m;
        if (dynamic)
            vis_ConnectMode(m.c, 1);
        m.define(pts, ne);
        // set in ascending order, as the store asks, the cells taken out of
        // theirs
        for (int id = 1; id <= ne; id++)
        {
            const Cell& cell = cells[(size_t)((7 * (id - 1)) % ne)];
            vis_ConnectSetTopology(m.c, id, cell.shape, cell.maxi, 0, 0);
            vis_ConnectSetElemNode(m.c, id, cell.nodes.data());
        }
        m.kernel();
        ASSERT_EQ(vis_ConnectError(m.c), 0);
        const FaceSet all = freeFaces(m, nullptr);
        EXPECT_EQ(all, definition(m, nullptr));
        vis_Group* src = m.group(SYS_ELEM, 0);
        for (int e = 1; e <= ne; e += 3)
            vis_GroupSetIndex(src, e, 1);
        const FaceSet some = freeFaces(m, src);
        EXPECT_EQ(some, definition(m, src));
        if (dynamic)
        {
            EXPECT_EQ(all, kernelAll);
            EXPECT_EQ(some, kernelSome);
        }
        kernelAll = all;
        kernelSome = some;
        // Written out: the tetrahedra's cells have 20 quadrilaterals on the
        // block's outside, two free triangles each, and a triangle against
        // a hexahedron is shared, since the hexahedron holds its corners;
        // the hexahedra have 12 faces outside, and their 4 against the
        // tetrahedra are free too, since no tetrahedron holds four corners.
        int tetFaces = 0, hexFaces = 0;
        for (const auto& f : all)
        {
            int shape = 0, mi, mj, mk;
            vis_ConnectTopology(m.c, f.first, &shape, &mi, &mj, &mk);
            (shape == SYS_SHAPE_TETRAHEDRON ? tetFaces : hexFaces)++;
        }
        EXPECT_EQ(tetFaces, 40);
        EXPECT_EQ(hexFaces, 16);
    }
}

// Fifteen shapes and orders, each element twice over the same nodes, the
// twins numbered after all the first ones: more kinds than the search
// keeps the faces of at once, so that they take turns in what it keeps.
// A twin shares every face; with the twins of every other kind left out
// of the source, the first elements of those kinds have every face free.
TEST(KitConnectFreeFaces, ManyShapesTakingTurnsAgree)
{
    const int kinds[][4] = {{SYS_SHAPE_TETRAHEDRON, 0, 0, 0},   {SYS_SHAPE_TETRAHEDRON, 3, 0, 0},
                            {SYS_SHAPE_PYRAMID, 0, 0, 0},       {SYS_SHAPE_PYRAMID, 3, 0, 0},
                            {SYS_SHAPE_PENTAHEDRON, 0, 0, 0},   {SYS_SHAPE_PENTAHEDRON, 3, 0, 0},
                            {SYS_SHAPE_HEXAHEDRON, 0, 0, 0},    {SYS_SHAPE_HEXAHEDRON, 3, 0, 0},
                            {SYS_SHAPE_HEXAHEDRON, 2, 0, 0},    {SYS_SHAPE_QUADRILATERAL, 0, 0, 0},
                            {SYS_SHAPE_QUADRILATERAL, 3, 0, 0}, {SYS_SHAPE_TRIANGLE, 0, 0, 0},
                            {SYS_SHAPE_TRIANGLE, 3, 0, 0},      {SYS_SHAPE_LINE, 0, 0, 0},
                            {SYS_SHAPE_TETRAHEDRON, 2, 0, 0}};
    const int nk = (int)(sizeof kinds / sizeof kinds[0]);
    std::vector<P> pts;
    std::vector<std::vector<int>> conn;
    for (const auto& k : kinds)
    {
        int n = 0;
        vis_ElemNodeNum(k[0], k[1], k[2], k[3], &n);
        ASSERT_GT(n, 0);
        conn.emplace_back();
        for (int i = 0; i < n; i++)
        {
            pts.push_back({(double)conn.size(), (double)i, 0.5 * i * i});
            conn.back().push_back((int)pts.size());
        }
    }
    for (int dynamic = 0; dynamic < 2; dynamic++)
    {
        SCOPED_TRACE(dynamic);
        Mesh m;
        if (dynamic)
            vis_ConnectMode(m.c, 1);
        m.define(pts, 2 * nk);
        for (int id = 1; id <= 2 * nk; id++)
        {
            const int* k = kinds[(id - 1) % nk];
            vis_ConnectSetTopology(m.c, id, k[0], k[1], k[2], k[3]);
            vis_ConnectSetElemNode(m.c, id, conn[(size_t)((id - 1) % nk)].data());
        }
        m.kernel();
        ASSERT_EQ(vis_ConnectError(m.c), 0);
        const FaceSet all = freeFaces(m, nullptr);
        EXPECT_EQ(all, definition(m, nullptr));
        EXPECT_TRUE(all.empty());
        vis_Group* src = m.group(SYS_ELEM, 0);
        FaceSet alone;
        for (int k = 0; k < nk; k++)
        {
            vis_GroupSetIndex(src, k + 1, 1);
            if (k % 2 == 0)
                vis_GroupSetIndex(src, nk + k + 1, 1);
            else
            {
                int nf = 0;
                vis_ConnectElemNum(m.c, 3, k + 1, &nf);
                for (int f = 1; f <= nf; f++)
                    alone.insert({k + 1, f});
            }
        }
        const FaceSet some = freeFaces(m, src);
        EXPECT_EQ(some, definition(m, src));
        EXPECT_EQ(some, alone);
        EXPECT_GT(alone.size(), 10u);
    }
}
} // namespace test_connect_freefaces
