// Elements assembled face by face (or edge by edge) as cell-based readers
// offer them.
#include "vis_natcoords.h"
#include "vis_rewrite.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_rewrite_faces
{

namespace
{
using V = std::vector<int>;

int count(int shape)
{
    int n = 0;
    vis_ElemNodeNum(shape, 2, 0, 0, &n);
    return n;
}

// Faces of the linear element with node ids conn, in outward order.
std::vector<V> faces(int shape, const V& conn)
{
    int nf = 0;
    vis_ShapeFaceNum(shape, 0, &nf);
    std::vector<V> out;
    for (int f = 0; f < nf; f++)
    {
        int ix[4], n = 0;
        vis_ElemFaceCorners(shape, 2, 0, 0, f, &n, ix);
        V ids;
        for (int i = 0; i < n; i++)
            ids.push_back(conn[ix[i]]);
        out.push_back(ids);
    }
    return out;
}

std::multiset<std::set<int>> faceSets(int shape, const V& conn)
{
    std::multiset<std::set<int>> s;
    for (const V& f : faces(shape, conn))
        s.insert(std::set<int>(f.begin(), f.end()));
    return s;
}

// Volume by the divergence theorem over the outward faces, with the node of
// id k at the natural corner k - 1. Planar faces make it exact.
double volume(int shape, const V& conn)
{
    double nat[8][3];
    vis_ElemNatCoords(shape, 2, 0, 0, nat);
    double v = 0;
    for (const V& f : faces(shape, conn))
    {
        const double* p[4];
        for (size_t i = 0; i < f.size(); i++)
            p[i] = nat[f[i] - 1];
        // Twice the area vector: cross of the diagonals, or of two sides.
        const bool quad = f.size() == 4;
        double a[3], b[3], c[3] = {0, 0, 0};
        for (int k = 0; k < 3; k++)
        {
            a[k] = quad ? p[2][k] - p[0][k] : p[1][k] - p[0][k];
            b[k] = quad ? p[3][k] - p[1][k] : p[2][k] - p[0][k];
            for (size_t i = 0; i < f.size(); i++)
                c[k] += p[i][k] / f.size();
        }
        double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]};
        v += (c[0] * n[0] + c[1] * n[1] + c[2] * n[2]) / 6.0;
    }
    return v;
}

V assemble(int shape, const std::vector<V>& offered)
{
    const int n = count(shape);
    std::vector<int> conn(n, 0); // exactly n: any write past it is caught
    for (V f : offered)
        vis_ElemAddFace(shape, 0, (int)f.size(), f.data(), n, conn.data());
    return conn;
}

TEST(KitElemRewriteFaces, HexahedronOfThePart)
{
    // bottom, top, front, back, left, right; inward; the bottom from node 2
    const std::vector<V> offered = {{2, 3, 4, 1}, {5, 8, 7, 6}, {1, 5, 6, 2},
                                    {3, 7, 8, 4}, {4, 8, 5, 1}, {2, 6, 7, 3}};
    EXPECT_EQ(assemble(7, offered), (V{2, 3, 4, 1, 6, 7, 8, 5}));
}

// Every arrival order, every face starting at a random node: a valid element
// with the reference's faces and positive volume equal to the reference's.
TEST(KitElemRewriteFaces, SolidsFromInwardFacesInAnyOrder)
{
    std::mt19937 rng(23105);
    for (int shape : {4, 5, 6, 7})
    {
        const int n = count(shape);
        V ref(n);
        for (int i = 0; i < n; i++)
            ref[i] = i + 1;
        const double refVol = volume(shape, ref);
        ASSERT_GT(refVol, 0.0);
        std::vector<V> inward = faces(shape, ref);
        for (V& f : inward)
            std::reverse(f.begin(), f.end());
        std::vector<int> order(inward.size());
        for (size_t i = 0; i < order.size(); i++)
            order[i] = (int)i;
        int tried = 0;
        do
        {
            std::vector<V> offered;
            for (int k : order)
            {
                V f = inward[k];
                std::rotate(f.begin(), f.begin() + rng() % f.size(), f.end());
                offered.push_back(f);
            }
            V got = assemble(shape, offered);
            std::set<int> ids(got.begin(), got.end());
            ASSERT_EQ((int)ids.size(), n) << shape << " order " << tried;
            ASSERT_EQ(*ids.begin(), 1) << shape << " order " << tried;
            ASSERT_EQ(faceSets(shape, got), faceSets(shape, ref)) << shape << " order " << tried;
            ASSERT_NEAR(volume(shape, got), refVol, 1e-12) << shape << " order " << tried;
            tried++;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Outward faces give the mirror image.
TEST(KitElemRewriteFaces, OutwardFacesGiveTheMirror)
{
    for (int shape : {4, 5, 6, 7})
    {
        const int n = count(shape);
        V ref(n);
        for (int i = 0; i < n; i++)
            ref[i] = i + 1;
        V got = assemble(shape, faces(shape, ref));
        EXPECT_NEAR(volume(shape, got), -volume(shape, ref), 1e-12) << shape;
    }
}

// Faces of mixed orientation: what comes out is open, but only the element's
// ids land in conn and nothing is written past it.
TEST(KitElemRewriteFaces, MixedOrientationsStayInside)
{
    std::mt19937 rng(7);
    for (int shape : {4, 5, 6, 7})
    {
        const int n = count(shape);
        V ref(n);
        for (int i = 0; i < n; i++)
            ref[i] = i + 1;
        std::vector<V> all = faces(shape, ref);
        for (int trial = 0; trial < 200; trial++)
        {
            std::vector<V> offered = all;
            std::shuffle(offered.begin(), offered.end(), rng);
            for (V& f : offered)
            {
                if (rng() % 2)
                    std::reverse(f.begin(), f.end());
                std::rotate(f.begin(), f.begin() + rng() % f.size(), f.end());
            }
            V got = assemble(shape, offered);
            for (int id : got)
                ASSERT_TRUE(id >= -n && id <= n) << shape;
        }
    }
}

TEST(KitElemRewriteFaces, SurfacesFromEdges)
{
    // Head-to-tail edges keep their cycle.
    std::vector<int> tri(3, 0), quad(4, 0);
    const int te[3][2] = {{7, 8}, {9, 7}, {8, 9}};
    for (const auto& e : te)
        vis_ElemAddFace(2, 0, 2, const_cast<int*>(e), 3, tri.data());
    EXPECT_EQ(tri, (V{7, 8, 9}));
    const int qe[4][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
    for (const auto& e : qe)
        vis_ElemAddFace(3, 0, 2, const_cast<int*>(e), 4, quad.data());
    EXPECT_EQ(quad, (V{1, 2, 3, 4}));
}

TEST(KitElemRewriteFaces, PentagonOfThePart)
{
    std::vector<int> conn(6, 0);
    int edges[5][2] = {{1, 2}, {3, 4}, {2, 3}, {5, 1}, {4, 5}};
    for (auto& e : edges)
        vis_ElemAddFace(8, 1, 2, e, 6, conn.data());
    EXPECT_EQ(conn, (V{1, 2, 3, 4, 5, 1}));
}

// Polygons of several sizes from their edges in random orders: the closed
// list starts with the first edge's first node and follows the polygon.
TEST(KitElemRewriteFaces, PolygonsFromScatteredEdges)
{
    std::mt19937 rng(8);
    for (int m : {3, 4, 5, 6, 7, 9, 12})
    {
        for (int trial = 0; trial < 300; trial++)
        {
            std::vector<std::pair<int, int>> edges;
            for (int i = 0; i < m; i++)
                edges.push_back({10 + i, 10 + (i + 1) % m});
            std::shuffle(edges.begin(), edges.end(), rng);
            std::vector<int> conn(m + 1, 0);
            for (auto& e : edges)
            {
                int f[2] = {e.first, e.second};
                vis_ElemAddFace(8, 1, 2, f, m + 1, conn.data());
            }
            const int s = edges[0].first - 10;
            V want;
            for (int i = 0; i <= m; i++)
                want.push_back(10 + (s + i) % m);
            ASSERT_EQ(conn, want) << m << " trial " << trial;
        }
    }
}

TEST(KitElemRewriteFaces, PolygonCopies)
{
    int ids[4] = {4, 5, 6, 7};
    std::vector<int> a(5, 0), b(4, 0), c(4, -1);
    vis_ElemAddFace(8, 0, 4, ids, 5, a.data());
    EXPECT_EQ(a, (V{4, 5, 6, 7, 4}));
    vis_ElemAddFace(8, 8, 4, ids, 4, b.data());
    EXPECT_EQ(b, (V{4, 5, 6, 7}));
    // The closing repeat would not fit: nothing is written.
    std::vector<int> z(4, 0);
    vis_ElemAddFace(8, 0, 4, ids, 4, z.data());
    EXPECT_EQ(z, (V{0, 0, 0, 0}));
}

TEST(KitElemRewriteFaces, PolyhedronFillIsBounded)
{
    int f1[3] = {1, 2, 3}, f2[4] = {1, 2, 4, 5};
    std::vector<int> conn(9, 0);
    vis_ElemAddFace(9, 0, 3, f1, 9, conn.data());
    EXPECT_EQ(conn, (V{3, 2, 1, 3, 0, 0, 0, 0, 4}));
    // Four ids and their repeat exactly fill the five entries left.
    vis_ElemAddFace(9, 0, 4, f2, 9, conn.data());
    EXPECT_EQ(conn, (V{3, 2, 1, 3, 5, 4, 2, 1, 5}));
    // Full: nothing more is taken.
    vis_ElemAddFace(9, 0, 3, f1, 9, conn.data());
    EXPECT_EQ(conn, (V{3, 2, 1, 3, 5, 4, 2, 1, 5}));

    // A face larger than the room left is refused, not written past the list.
    std::vector<int> small(7, 0);
    vis_ElemAddFace(9, 0, 3, f1, 7, small.data());
    vis_ElemAddFace(9, 0, 4, f2, 7, small.data());
    EXPECT_EQ(small, (V{3, 2, 1, 3, 0, 0, 4}));
}

} // namespace
} // namespace test_elem_rewrite_faces
