/*
 * Checks in-place sorting, binary searches and a graph renumbering that lowers the profile. Sorts
 * with a companion array are tested by pairing each key with its companion before and after the
 * call and comparing the pairs. The graph tests build a 1-based neighbour list from edges, run the
 * renumbering on it and recompute the profile independently to confirm the reported numbers.
 * Random inputs come from generators with fixed seeds, so a failure repeats on the next run.
 */
#include "vut_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_kit_sort
{

namespace
{
TEST(KitSort, HeapSortExamples)
{
    int keys[] = {3, 1, 2};
    int comp[] = {30, 10, 20};
    vut_heapSortInt(3, keys, comp);
    EXPECT_EQ(std::vector<int>(keys, keys + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::vector<int>(comp, comp + 3), (std::vector<int>{10, 20, 30}));

    double mags[] = {-5, 2, -1, 0.5, -3};
    int mcomp[] = {0, 1, 2, 3, 4};
    // Largest magnitude first, signs kept. The companions show where each key came from: -3 was at
    // index 4 and moves to second place.
    vut_heapSortAbsDouble(5, mags, mcomp);
    EXPECT_EQ(std::vector<double>(mags, mags + 5), (std::vector<double>{-5, -3, 2, -1, 0.5}));
    EXPECT_EQ(std::vector<int>(mcomp, mcomp + 5), (std::vector<int>{0, 4, 1, 2, 3}));

    char s0[] = "pear", s1[] = "apple", s2[] = "Zoo", s3[] = "apple2";
    char* names[] = {s0, s1, s2, s3};
    int ncomp[] = {0, 1, 2, 3};
    // The order is by character code, so the capital in "Zoo" sorts before the small letters, and
    // "apple" before the longer "apple2".
    vut_heapSortString(4, names, ncomp);
    EXPECT_STREQ(names[0], "Zoo");
    EXPECT_STREQ(names[1], "apple");
    EXPECT_STREQ(names[2], "apple2");
    EXPECT_STREQ(names[3], "pear");
    EXPECT_EQ(std::vector<int>(ncomp, ncomp + 4), (std::vector<int>{2, 1, 3, 0}));

    int one[] = {5};
    int onec[] = {50};
    // Counts of one, zero and below zero must leave both arrays as they were.
    vut_heapSortInt(1, one, onec);
    vut_heapSortInt(0, one, onec);
    vut_heapSortInt(-2, one, onec);
    EXPECT_EQ(one[0], 5);
    EXPECT_EQ(onec[0], 50);
}

// Every member against std::sort on random data with many equal keys:
// keys come out ascending and each companion stays with its key.
template <typename K, typename C, typename Sort>
void checkSortWithCompanion(Sort sort, std::mt19937& rng, int n, int distinct)
{
    // The range is inclusive on both sides: distinct = 1 draws from -1, 0 and 1, which forces long
    // stretches of equal keys.
    std::uniform_int_distribution<int> pick(-distinct, distinct);
    std::vector<K> keys(n);
    std::vector<C> comp(n);
    for (int i = 0; i < n; i++)
    {
        keys[i] = (K)pick(rng);
        // Companions differ from one another, so a companion swapped to a different key shows up
        // as a changed pair.
        comp[i] = (C)(i * 3 + 1);
    }
    std::vector<std::pair<K, C>> before;
    for (int i = 0; i < n; i++)
        before.emplace_back(keys[i], comp[i]);
    sort(n, keys.data(), comp.data());
    std::vector<std::pair<K, C>> after;
    for (int i = 0; i < n; i++)
        after.emplace_back(keys[i], comp[i]);
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end())) << n;
    // Equal keys may leave the sort with their companions in any order. Sorting both pair lists
    // removes that difference, while a lost or mismatched pair still shows.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    ASSERT_EQ(before, after) << n;
}

TEST(KitSort, AllMembersSortLikeTheStandardLibrary)
{
    std::mt19937 rng(1234);
    for (int n : {2, 3, 7, 64, 1000, 4097})
    {
        for (int distinct : {1, 5, 1000000})
        {
            checkSortWithCompanion<int, int>(vut_heapSortInt, rng, n, distinct);
            checkSortWithCompanion<int64_t, int>(vut_heapSortLong, rng, n, distinct);
            checkSortWithCompanion<int, double>(vut_heapSortIntDouble, rng, n, distinct);
            checkSortWithCompanion<float, int>(vut_heapSortFloat, rng, n, distinct);
            checkSortWithCompanion<double, int>(vut_heapSortDouble, rng, n, distinct);
            checkSortWithCompanion<double, int64_t>(vut_heapSortDoubleLong, rng, n, distinct);

            std::uniform_int_distribution<int> pick(-distinct, distinct);
            std::vector<int> a(n);
            for (int& v : a)
                v = pick(rng);
            // The float and double copies are taken before vut_sortInt changes a, so that the
            // three sorts start from the same unsorted values. Integers up to 1000000 are exact in
            // a float, so exact comparison works.
            std::vector<float> f(a.begin(), a.end());
            std::vector<double> d(a.begin(), a.end());
            std::vector<int> expected = a;
            std::sort(expected.begin(), expected.end());
            vut_sortInt(n, a.data());
            vut_sortFloat(n, f.data());
            vut_sortDouble(n, d.data());
            ASSERT_EQ(a, expected);
            ASSERT_EQ(std::vector<float>(expected.begin(), expected.end()), f);
            ASSERT_EQ(std::vector<double>(expected.begin(), expected.end()), d);
        }
    }
    // 64-bit keys beyond the 32-bit range keep their order.
    int64_t big[] = {INT64_C(1) << 40, -(INT64_C(1) << 33), 5};
    int bigc[] = {0, 1, 2};
    vut_heapSortLong(3, big, bigc);
    EXPECT_EQ(big[0], -(INT64_C(1) << 33));
    EXPECT_EQ(big[2], INT64_C(1) << 40);
    EXPECT_EQ(std::vector<int>(bigc, bigc + 3), (std::vector<int>{1, 2, 0}));
}

TEST(KitSort, AbsSortIsDescendingByMagnitude)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> pick(-100, 100);
    std::vector<double> keys(500);
    std::vector<int> comp(500);
    for (int i = 0; i < 500; i++)
    {
        keys[i] = pick(rng);
        comp[i] = i;
    }
    std::vector<double> original = keys;
    vut_heapSortAbsDouble(500, keys.data(), comp.data());
    for (int i = 1; i < 500; i++)
        ASSERT_GE(std::fabs(keys[i - 1]), std::fabs(keys[i])) << i;
    // Each companion holds the original index of its key, so this also proves that signs survived
    // and no key was lost.
    for (int i = 0; i < 500; i++)
        ASSERT_EQ(original[comp[i]], keys[i]) << i;
}

TEST(KitSort, SortIntRuns)
{
    struct Case
    {
        // Inputs made of ascending stretches: {7, 8, 9, 1, 2, 3} has two. The row with INT_MAX
        // puts the largest int in front of a smaller run.
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {{7, 8, 9, 1, 2, 3}, {1, 2, 3, 7, 8, 9}},
        {{10, 1, 2, 5}, {1, 2, 5, 10}},
        {{4, 5, 1, 2, 3, 100, 101, 50}, {1, 2, 3, 4, 5, 50, 100, 101}},
        {{INT_MAX, 1, 2}, {1, 2, INT_MAX}},
        {{3}, {3}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> a = c.in;
        vut_sortIntRuns((int)a.size(), a.data());
        EXPECT_EQ(a, c.out);
    }
    // Above 1000 values it is a plain sort.
    std::vector<int> big(1500);
    for (int i = 0; i < 1500; i++)
        big[i] = (i * 7919) % 1500;
    vut_sortIntRuns(1500, big.data());
    EXPECT_TRUE(std::is_sorted(big.begin(), big.end()));
    EXPECT_EQ(big.front(), 0);
    EXPECT_EQ(big.back(), 1499);
}

TEST(KitSort, BinarySearches)
{
    const float f[] = {1, 2, 3};
    const double d[] = {1, 2, 3};
    struct Case
    {
        double value;
        // The index of the nearest element, the lower one on a tie: 2.5 lies midway between 2 and
        // 3 and gives index 1. Values outside the array go to the nearer end, so 9 gives 2 and -4
        // gives 0.
        int position;
    };
    const Case cases[] = {{2.6, 2}, {2.5, 1}, {2.4, 1}, {9, 2}, {-4, 0}, {1, 0}, {3, 2}, {1.5, 0}};
    for (const Case& c : cases)
    {
        int pos = -7;
        vut_bsearchFloat(3, f, &pos, (float)c.value);
        EXPECT_EQ(pos, c.position) << "float " << c.value;
        pos = -7;
        vut_bsearchDouble(3, d, &pos, c.value);
        EXPECT_EQ(pos, c.position) << "double " << c.value;
    }
    int pos = 0;
    // With no elements there is no nearest one, and the position is -1. With one element the
    // position is 0 however far off the value is.
    vut_bsearchFloat(0, f, &pos, 1.0f);
    EXPECT_EQ(pos, -1);
    vut_bsearchDouble(1, d, &pos, -10.0);
    EXPECT_EQ(pos, 0);

    const int a[] = {1, 2, 3};
    // The int search wants an exact match and gives -1 otherwise. Its value comes before the
    // position pointer, the other way round from the float and double searches.
    vut_bsearchInt(3, a, 4, &pos);
    EXPECT_EQ(pos, -1);
    vut_bsearchInt(3, a, 0, &pos);
    EXPECT_EQ(pos, -1);
    for (int v = 1; v <= 3; v++)
    {
        vut_bsearchInt(3, a, v, &pos);
        EXPECT_EQ(pos, v - 1);
    }
    vut_bsearchInt(0, a, 1, &pos);
    EXPECT_EQ(pos, -1);
    vut_bsearchInt(-5, a, 1, &pos);
    EXPECT_EQ(pos, -1);
    const int dup[] = {1, 4, 4, 4, 4, 4, 9};
    vut_bsearchInt(7, dup, 4, &pos);
    EXPECT_EQ(pos, 3); // the middle is probed first
}

// Graph in the renumbering's 1-based layout, built from an edge list.
struct Graph
{
    int n;
    std::vector<int64_t> offsets; // [1..n+1]
    std::vector<int> adjacency;   // [1..]

    Graph(int nodes, const std::vector<std::pair<int, int>>& edges) : n(nodes)
    {
        std::vector<std::vector<int>> nbrs(n + 1);
        for (auto e : edges)
        {
            // An edge is given once but stored at both ends, as the neighbour list must be
            // symmetric.
            nbrs[e.first].push_back(e.second);
            nbrs[e.second].push_back(e.first);
        }
        offsets.assign(n + 2, 0);
        // A filler in slot 0 makes the first real neighbour land at index 1, so the current size
        // is always the next free index.
        adjacency.assign(1, 0);
        for (int i = 1; i <= n; i++)
        {
            offsets[i] = (int64_t)adjacency.size();
            for (int j : nbrs[i])
                adjacency.push_back(j);
        }
        // One offset past the last node closes its range, so the loops need no special case for
        // node n.
        offsets[n + 1] = (int64_t)adjacency.size();
    }

    // Profile as the renumbering defines it, for a numbering num[1..n].
    int64_t profile(const std::vector<int>& num) const
    {
        // Each node counts 1, plus its distance down to its lowest-numbered neighbour when that is
        // lower. For the path 1-3-5-2-4 in its given numbering, nodes 3, 4 and 5 add 2, 2 and 3,
        // so the profile is 5 + 7 = 12.
        int64_t p = n;
        for (int i = 1; i <= n; i++)
        {
            // For a node without neighbours this stays INT_MAX, and the node adds nothing.
            int lowest = INT_MAX;
            for (int64_t k = offsets[i]; k < offsets[i + 1]; k++)
                lowest = std::min(lowest, num[adjacency[k]]);
            if (lowest < num[i])
                p += num[i] - lowest;
        }
        return p;
    }

    std::vector<int> renumber(int64_t* oldp, int64_t* newp) const
    {
        // Slot 0 is unused, as nodes count from 1. The -99 fill is no valid node number, so an
        // entry that was never assigned stands out.
        std::vector<int> num(n + 1, -99);
        std::vector<int> work(3 * (n + 2), -99);
        vut_renumberProfile(n, adjacency.data(), offsets.data(), num.data(), work.data(), oldp, newp);
        return num;
    }
};

TEST(KitSort, RenumberingOfTheExampleGraphs)
{
    struct Case
    {
        int n;
        std::vector<std::pair<int, int>> edges;
        // Indexed by old node: {1, 4, 2, 5, 3} gives old node 2 the number 4. Along the path
        // 1-3-5-2-4 the new numbers then run 1, 2, 3, 4, 5, and four steps of 1 plus 5 nodes make
        // the new profile 9.
        std::vector<int> numbers; // new numbers of nodes 1..n
        int64_t oldProfile, newProfile;
    };
    const Case cases[] = {
        // the path 1-3-5-2-4, numbered along the path
        {5, {{1, 3}, {3, 5}, {5, 2}, {2, 4}}, {1, 4, 2, 5, 3}, 12, 9},
        // a path already in order keeps the identity
        {5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, {1, 2, 3, 4, 5}, 9, 9},
        // two parts, each from its first node of least degree
        {5, {{1, 3}, {2, 4}, {4, 5}}, {1, 3, 2, 4, 5}, 10, 8},
        // isolated nodes only
        {3, {}, {1, 2, 3}, 3, 3},
        // Both end candidates 6 and 4 give level width 2: the first found
        // stays the end node (4 would give the profile 15).
        {7, {{1, 3}, {1, 5}, {1, 7}, {4, 5}, {4, 7}, {5, 6}}, {4, 1, 2, 5, 6, 7, 3}, 20, 14},
        // The new numbering would raise the profile to 14: identity kept.
        {6, {{1, 2}, {2, 3}, {2, 5}, {3, 4}, {3, 5}, {4, 5}, {5, 6}}, {1, 2, 3, 4, 5, 6}, 13, 13},
    };
    for (const Case& c : cases)
    {
        Graph g(c.n, c.edges);
        int64_t oldp = -1, newp = -1;
        std::vector<int> num = g.renumber(&oldp, &newp);
        // Skips the unused slot 0.
        EXPECT_EQ(std::vector<int>(num.begin() + 1, num.end()), c.numbers);
        EXPECT_EQ(oldp, c.oldProfile);
        EXPECT_EQ(newp, c.newProfile);
    }
}

TEST(KitSort, RenumberingOfRandomMeshesIsAPermutationThatDoesNotRaiseTheProfile)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 20; trial++)
    {
        // A grid of quads with shuffled node numbers, plus a few loose nodes.
        int nx = 3 + trial % 7, ny = 2 + trial % 5;
        int gridNodes = nx * ny;
        // Up to two nodes above the grid numbers have no edges, so isolated nodes are renumbered
        // together with a connected part.
        int n = gridNodes + trial % 3;
        std::vector<int> label(gridNodes);
        for (int i = 0; i < gridNodes; i++)
            label[i] = i + 1;
        std::shuffle(label.begin(), label.end(), rng);
        std::vector<std::pair<int, int>> edges;
        for (int y = 0; y < ny; y++)
        {
            for (int x = 0; x < nx; x++)
            {
                int id = label[y * nx + x];
                // Linking only to the right, below and diagonally below right adds each edge once,
                // so no neighbour is listed twice.
                if (x + 1 < nx)
                    edges.emplace_back(id, label[y * nx + x + 1]);
                if (y + 1 < ny)
                    edges.emplace_back(id, label[(y + 1) * nx + x]);
                if (x + 1 < nx && y + 1 < ny)
                    edges.emplace_back(id, label[(y + 1) * nx + x + 1]);
            }
        }
        Graph g(n, edges);
        int64_t oldp = 0, newp = 0;
        std::vector<int> num = g.renumber(&oldp, &newp);
        std::vector<int> sorted(num.begin() + 1, num.end());
        // Sorted numbers equal to 1..n prove a permutation: nothing missing, doubled or out of
        // range.
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; i++)
            ASSERT_EQ(sorted[i], i + 1) << "trial " << trial;
        // Numbering each node by itself gives the profile before renumbering, which must match the
        // reported old one.
        std::vector<int> identity(n + 1);
        for (int i = 0; i <= n; i++)
            identity[i] = i;
        EXPECT_EQ(oldp, g.profile(identity)) << "trial " << trial;
        EXPECT_EQ(newp, g.profile(num)) << "trial " << trial;
        EXPECT_LE(newp, oldp) << "trial " << trial;
    }
}

TEST(KitSort, RootedLevels)
{
    // The path 1-2-3-4-5 rooted at its middle.
    Graph g(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
    // mark must be zero for the nodes that may be visited. The call puts its own marks back to
    // zero, which is why the later calls can reuse the array.
    std::vector<int> mark(6, 0), list(7, -1), starts(8, -1);
    int depth = 0, width = 0;
    // INT_MAX sets no effective width limit. The levels are {3}, {2, 4} and {1, 5}: three deep and
    // at most two wide.
    vut_rootedLevels(3, INT_MAX, g.adjacency.data(), g.offsets.data(), mark.data(), list.data(),
                     starts.data(), &depth, &width);
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(std::vector<int>(list.begin() + 1, list.begin() + 6), (std::vector<int>{3, 2, 4, 1, 5}));
    // Level k takes list[starts[k]] up to list[starts[k + 1] - 1], so level 2 is entries 2 and 3,
    // nodes 2 and 4. The last start, 6, is one past the end.
    EXPECT_EQ(std::vector<int>(starts.begin() + 1, starts.begin() + 5), (std::vector<int>{1, 2, 4, 6}));
    EXPECT_EQ(mark, std::vector<int>(6, 0));

    // A width limit that is reached cuts the structure off at that level.
    vut_rootedLevels(3, 2, g.adjacency.data(), g.offsets.data(), mark.data(), list.data(),
                     starts.data(), &depth, &width);
    // The second level has two nodes and reaches the limit of 2, so it is kept but nodes 1 and 5
    // are not added. starts[3] closes that last level at 4.
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(starts[3], 4);
    EXPECT_EQ(mark, std::vector<int>(6, 0));

    // Marked nodes are walls.
    mark[4] = 9;
    vut_rootedLevels(3, INT_MAX, g.adjacency.data(), g.offsets.data(), mark.data(), list.data(),
                     starts.data(), &depth, &width);
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(std::vector<int>(list.begin() + 1, list.begin() + 4), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(mark[4], 9);
    EXPECT_EQ(mark[1], 0);
}
} // namespace

} // namespace test_kit_sort
