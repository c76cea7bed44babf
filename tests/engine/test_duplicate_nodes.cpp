#include "XJODuplicateNodes.h"
#include "XJOGeometryMath.h"
#include "XJOSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_duplicate_nodes
{

TEST(DupMerge, FirstAndThirdCornerShareANode)
{
    const XJVector nodes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    int idx[3] = {0, 1, 2};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(idx, 3, nodes, 3));
    EXPECT_EQ(idx[0], idx[2]);
    EXPECT_TRUE(idx[0] == 0 || idx[0] == 2);
    EXPECT_EQ(idx[1], 1);
    // Coordinates are never touched, and a second pass changes nothing.
    EXPECT_EQ(nodes[2], XJVector(0, 0, 0));
    const int once[3] = {idx[0], idx[1], idx[2]};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(idx, 3, nodes, 3));
    EXPECT_EQ(std::vector<int>(idx, idx + 3), std::vector<int>(once, once + 3));
}

TEST(DupMerge, GroupsMergeIntoOneSurvivor)
{
    // Two groups of coinciding nodes among distinct ones, in mixed order.
    const XJVector nodes[7] = {{1, 1, 1}, {5, 0, 0}, {1, 1, 1}, {2, 2, 2},
                               {5, 0, 0}, {1, 1, 1}, {9, 9, 9}};
    int idx[9] = {0, 1, 2, 3, 4, 5, 6, 5, 4};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(idx, 9, nodes, 7));
    EXPECT_EQ(idx[0], idx[2]);
    EXPECT_EQ(idx[0], idx[5]);
    EXPECT_EQ(idx[0], idx[7]);
    EXPECT_EQ(idx[1], idx[4]);
    EXPECT_EQ(idx[1], idx[8]);
    EXPECT_NE(idx[0], idx[1]);
    EXPECT_EQ(idx[3], 3);
    EXPECT_EQ(idx[6], 6);
    // Every redirected index names a node at the same place.
    const int original[9] = {0, 1, 2, 3, 4, 5, 6, 5, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(nodes[idx[i]], nodes[original[i]]) << i;
}

TEST(DupMerge, ToleranceAndComponentOrder)
{
    const XJVector pair[2] = {{0, 0, 0}, {0, 0, 1e-7f}};
    int idx[2] = {0, 1};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(idx, 2, pair, 2));
    EXPECT_EQ(idx[1], 1);
    EXPECT_TRUE(XJRemoveDuplicatedNodes(idx, 2, pair, 2, nullptr, 1e-6f));
    EXPECT_EQ(idx[0], idx[1]);

    // Nodes at 0, 0.6e-6 and 1.2e-6 on x: each near its neighbour, so the
    // chain becomes one group although its ends are 1.2e-6 apart.
    const XJVector chain[3] = {{1.2e-6f, 0, 0}, {0, 0, 0}, {0.6e-6f, 0, 0}};
    int c[3] = {0, 1, 2};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(c, 3, chain, 3, nullptr, 1e-6f));
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 1);
    EXPECT_EQ(c[2], 1);

    // A and B coincide within the tolerance, but sorted by x the node C
    // falls between them and keeps them apart; sorted by y first they meet.
    const XJVector abc[3] = {{0, 0, 0}, {0.9e-6f, 0, 0}, {0.5e-6f, 5, 0}};
    int byX[3] = {0, 1, 2};
    const int xyz[3] = {0, 1, 2};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(byX, 3, abc, 3, xyz, 1e-6f));
    EXPECT_EQ(byX[1], 1);
    int byY[3] = {0, 1, 2};
    const int yxz[3] = {1, 0, 2};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(byY, 3, abc, 3, yxz, 1e-6f));
    EXPECT_EQ(byY[1], 0);
    EXPECT_EQ(byY[2], 2);
}

TEST(DupMerge, NothingToDoAndBadIndices)
{
    const XJVector nodes[2] = {{0, 0, 0}, {0, 0, 0}};
    int idx[3] = {1, 1, 1};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(idx, 0, nodes, 2));
    EXPECT_EQ(idx[0], 1);
    EXPECT_TRUE(XJRemoveDuplicatedNodes(idx, 3, nodes, 0));
    EXPECT_EQ(idx[0], 1);
    EXPECT_TRUE(XJRemoveDuplicatedNodes(nullptr, 0, nullptr, 0));

    // Indices outside the node range are left alone rather than followed.
    const XJVector three[3] = {{0, 0, 0}, {5, 5, 5}, {0, 0, 0}};
    int bad[5] = {2, -3, 0, 7, 3};
    EXPECT_TRUE(XJRemoveDuplicatedNodes(bad, 5, three, 3));
    EXPECT_EQ(bad[0], bad[2]);
    EXPECT_EQ(bad[1], -3);
    EXPECT_EQ(bad[3], 7);
    EXPECT_EQ(bad[4], 3);
}

// The merge as first written: the nodes' index sort, and each node that
// coincides with its sorted predecessor takes that one's representative.
// The merge's own sort and walk must give every index the same survivor.
std::vector<int> MergedByIndexSort(std::vector<int> idx, const std::vector<XJVector>& nodes,
                                   const int* order, float tolerance)
{
    const int n = int(nodes.size());
    std::vector<int> sorted(static_cast<size_t>(n));
    XJSortIndexByVector(nodes.data(), sorted.data(), n, order);
    std::vector<int> representative(size_t(n), -1);
    for (int i = 0; i + 1 < n; ++i)
    {
        const int p = sorted[size_t(i)], q = sorted[size_t(i + 1)];
        const bool same = tolerance < 0.0f
                              ? nodes[size_t(p)].IsEqual(nodes[size_t(q)])
                              : XJVector::DistanceSquared(nodes[size_t(p)], nodes[size_t(q)]) <
                                    tolerance * tolerance;
        if (same)
            representative[size_t(q)] =
                representative[size_t(p)] != -1 ? representative[size_t(p)] : p;
    }
    for (int& k : idx)
        if (representative[size_t(k)] != -1)
            k = representative[size_t(k)];
    return idx;
}

TEST(DupMerge, ManyNodesMergeAsTheIndexSortDoes)
{
    // Few coordinates, so that runs of coinciding nodes are long; both zeros,
    // near neighbours within the tolerance and a NaN among them.
    std::mt19937 rng(7);
    const float values[] = {-1.0f, -0.0f, 0.0f, 2.0e-7f, 4.0e-7f, 1.0f, 1.0f + 3.0e-7f,
                            std::numeric_limits<float>::quiet_NaN()};
    std::uniform_int_distribution<int> pick(0, int(sizeof(values) / sizeof(values[0])) - 1);
    std::vector<XJVector> nodes(30000);
    for (XJVector& v : nodes)
        v = XJVector(values[pick(rng)], values[pick(rng)], values[pick(rng)]);
    const int n = int(nodes.size());
    std::vector<int> idx(static_cast<size_t>(n));
    std::iota(idx.begin(), idx.end(), 0);
    std::shuffle(idx.begin(), idx.end(), rng);

    std::vector<int> exact = idx;
    ASSERT_TRUE(XJRemoveDuplicatedNodes(exact.data(), n, nodes.data(), n));
    EXPECT_EQ(exact, MergedByIndexSort(idx, nodes, nullptr, -1.0f));
    EXPECT_LT(std::set<int>(exact.begin(), exact.end()).size(), size_t(n / 10));

    const int zFirst[3] = {2, 0, 1};
    std::vector<int> near = idx;
    ASSERT_TRUE(XJRemoveDuplicatedNodes(near.data(), n, nodes.data(), n, zFirst, 5.0e-7f));
    EXPECT_EQ(near, MergedByIndexSort(idx, nodes, zFirst, 5.0e-7f));
    // NaN is never within a distance of anything: those nodes stay apart.
    EXPECT_NE(near, exact);
    EXPECT_LT(std::set<int>(near.begin(), near.end()).size(), size_t(n / 2));

    // No node is nearer than a zero tolerance, not even to its equal.
    std::vector<int> none = idx;
    ASSERT_TRUE(XJRemoveDuplicatedNodes(none.data(), n, nodes.data(), n, nullptr, 0.0f));
    EXPECT_EQ(none, idx);
}

TEST(DupCompact, SinglePolygonTable)
{
    struct Row
    {
        const char* name;
        std::vector<int> in;
        bool closed;
        std::vector<int> out;
    };
    const Row rows[] = {
        {"closed runs", {5, 5, 7, 7, 5}, true, {5, 7}},
        {"closed collapsed", {4, 4, 4}, true, {}},
        {"closed clean", {1, 2, 3}, true, {1, 2, 3}},
        {"closed repeat across the seam", {3, 1, 2, 3}, true, {3, 1, 2}},
        {"closed run at the start", {1, 1, 2, 3, 4}, true, {1, 2, 3, 4}},
        {"closed run at the end", {1, 2, 3, 4, 4}, true, {1, 2, 3, 4}},
        {"closed pair", {5, 7}, true, {5, 7}},
        {"closed two runs", {5, 7, 7, 5, 5}, true, {5, 7}},
        {"open repeat", {5, 5, 7}, false, {5, 5, 7}},
        {"open collapsed", {5, 5, 5}, false, {}},
        {"open seam not dropped", {3, 1, 3}, false, {3, 1, 3}},
        {"single index", {9}, true, {}},
        {"single index open", {9}, false, {}},
        {"empty", {}, true, {}},
    };
    for (const Row& r : rows)
    {
        std::vector<int> dst(r.in.size() + 1, -77);
        const int n = XJCompactPolygonIndices(r.in.data(), int(r.in.size()), r.closed, dst.data());
        ASSERT_EQ(n, int(r.out.size())) << r.name;
        EXPECT_EQ(std::vector<int>(dst.begin(), dst.begin() + n), r.out) << r.name;

        // In place gives the same.
        std::vector<int> same = r.in;
        const int m = XJCompactPolygonIndices(same.data(), int(same.size()), r.closed, same.data());
        ASSERT_EQ(m, n) << r.name;
        EXPECT_EQ(std::vector<int>(same.begin(), same.begin() + m), r.out) << r.name;
    }
}

TEST(DupCompact, ListDropsCollapsedPolygons)
{
    int tris[6] = {0, 0, 0, 1, 2, 3};
    unsigned char sizes[2] = {3, 3};
    int total = -1, polys = -1;
    EXPECT_TRUE(XJCompactPolygonList(tris, 6, sizes, 2, true, total, polys));
    EXPECT_EQ(total, 3);
    EXPECT_EQ(polys, 1);
    EXPECT_EQ(sizes[0], 3);
    EXPECT_EQ(std::vector<int>(tris, tris + 3), std::vector<int>({1, 2, 3}));

    // A collapsed polygon in the middle, a shrunken one after it.
    int list[11] = {1, 2, 3, 4, 4, 5, 5, 6, 7, 8, 9};
    unsigned char s3[4] = {3, 2, 4, 2};
    EXPECT_TRUE(XJCompactPolygonList(list, 11, s3, 4, true, total, polys));
    EXPECT_EQ(total, 8);
    EXPECT_EQ(polys, 3);
    EXPECT_EQ(std::vector<int>(list, list + 8), std::vector<int>({1, 2, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(s3[0], 3);
    EXPECT_EQ(s3[1], 3);
    EXPECT_EQ(s3[2], 2);

    // Nothing to do.
    int clean[7] = {0, 1, 2, 2, 3, 4, 5};
    unsigned char s2[2] = {3, 4};
    EXPECT_FALSE(XJCompactPolygonList(clean, 7, s2, 2, true, total, polys));
    EXPECT_EQ(total, 7);
    EXPECT_EQ(polys, 2);

    // Open polylines keep their repeats.
    int lines[5] = {4, 4, 6, 2, 2};
    unsigned char sl[2] = {3, 2};
    EXPECT_TRUE(XJCompactPolygonList(lines, 5, sl, 2, false, total, polys));
    EXPECT_EQ(total, 3);
    EXPECT_EQ(polys, 1);
    EXPECT_EQ(std::vector<int>(lines, lines + 3), std::vector<int>({4, 4, 6}));
}

TEST(DupCompact, SizesBeyondTheListAreRefused)
{
    int list[4] = {1, 1, 1, 2};
    unsigned char sizes[2] = {3, 3};
    int total = -1, polys = -1;
    EXPECT_FALSE(XJCompactPolygonList(list, 4, sizes, 2, true, total, polys));
    EXPECT_EQ(total, 4);
    EXPECT_EQ(polys, 2);
    EXPECT_EQ(std::vector<int>(list, list + 4), std::vector<int>({1, 1, 1, 2}));
    EXPECT_EQ(sizes[0], 3);
}

} // namespace test_duplicate_nodes
