// Reordering per-node data and rewriting connectivities between numberings.
#include "vis_natcoords.h"
#include "vis_rewrite.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_rewrite
{

namespace
{
using V = std::vector<int>;

// With flag 1, a[i] takes b[map[i]]; with flag 0, d[map[i]] takes c[i]. This map only exchanges
// positions 1 and 3 and is its own inverse, so both directions give the same list. The random maps
// in the next test tell them apart.
TEST(KitElemRewrite, PermuteIntExample)
{
    int map[4] = {0, 3, 2, 1};
    int a[4] = {0, 0, 0, 0}, b[4] = {10, 11, 12, 13};
    vut_permuteInt(1, 4, map, a, b);
    EXPECT_EQ(V(a, a + 4), (V{10, 13, 12, 11}));
    int c[4] = {10, 11, 12, 13}, d[4] = {0, 0, 0, 0};
    vut_permuteInt(0, 4, map, c, d);
    EXPECT_EQ(V(d, d + 4), (V{10, 13, 12, 11}));
}

// Gathering with flag 1 and scattering back with flag 0 restores the data,
// for every width, with a random map and without one.
TEST(KitElemRewrite, PermuteRoundTrips)
{
    // The fixed seed makes the generator deliver the same sequence in every run.
    std::mt19937 rng(105);
    for (int n : {1, 4, 8, 20, 27})
        for (int ncomp : {1, 3, 6})
            for (bool withMap : {true, false})
            {
                std::vector<int> map(n);
                // Shuffling the identity keeps every index exactly once. Scattering needs that: a
                // duplicate would leave another slot unwritten and the round trip could not
                // restore it.
                for (int i = 0; i < n; i++)
                    map[i] = i;
                std::shuffle(map.begin(), map.end(), rng);
                // A null map stands for the identity order, which the checks below mirror by using
                // i itself.
                int* m = withMap ? map.data() : nullptr;
                const size_t len = (size_t)n * ncomp;

                std::vector<int> bi(len), ai(len), back(len);
                std::vector<float> bf(len), af(len), backf(len);
                std::vector<double> bd(len), ad(len), backd(len);
                for (size_t i = 0; i < len; i++)
                {
                    bi[i] = (int)rng();
                    bf[i] = (float)(rng() % 1000) / 7.0f;
                    bd[i] = (double)rng() / 3.0;
                }
                // The plain int routine takes no component count, so it fits only one value per
                // node.
                if (ncomp == 1)
                {
                    vut_permuteInt(1, n, m, ai.data(), bi.data());
                    for (int i = 0; i < n; i++)
                        ASSERT_EQ(ai[i], bi[withMap ? map[i] : i]);
                    vut_permuteInt(0, n, m, ai.data(), back.data());
                    ASSERT_EQ(back, bi);
                }
                vut_permuteWords(1, n, ncomp, m, af.data(), bf.data());
                // A node's components move together as a block: node i of the result starts at i *
                // ncomp and is read from map[i] * ncomp.
                for (int i = 0; i < n; i++)
                    for (int c = 0; c < ncomp; c++)
                        ASSERT_EQ(af[i * ncomp + c], bf[(withMap ? map[i] : i) * ncomp + c]);
                vut_permuteWords(0, n, ncomp, m, af.data(), backf.data());
                ASSERT_EQ(backf, bf);
                // The same routine must carry ints unchanged. The random values go far beyond
                // 2^24, so any detour through a float conversion would lose low digits.
                vut_permuteWords(1, n, ncomp, m, ai.data(), bi.data());
                vut_permuteWords(0, n, ncomp, m, ai.data(), back.data());
                ASSERT_EQ(back, bi);
                vut_permuteDouble(1, n, ncomp, m, ad.data(), bd.data());
                for (int i = 0; i < n; i++)
                    for (int c = 0; c < ncomp; c++)
                        ASSERT_EQ(ad[i * ncomp + c], bd[(withMap ? map[i] : i) * ncomp + c]);
                vut_permuteDouble(0, n, ncomp, m, ad.data(), backd.data());
                ASSERT_EQ(backd, bd);
            }
}

TEST(KitElemRewrite, PyramidToHex)
{
    // The conversion works in place and grows the list, so the buffer already has room for all 20
    // hexahedron nodes although only 13 are filled.
    std::vector<int> ix(20, 0);
    for (int i = 0; i < 13; i++)
        ix[i] = i + 1;
    int shape = 5, num = 13;
    vis_ElemPyramidToHex(&shape, 3, &num, ix.data());
    EXPECT_EQ(shape, 7);
    EXPECT_EQ(num, 20);
    // The apex, node 5, fills the four top corners and also the four midpoints of the collapsed
    // top ring. The base midpoints 6 to 9 keep their order, and the side midpoints 10 to 13 move
    // to the end as those of the upright edges.
    EXPECT_EQ(ix, (V{1, 2, 3, 4, 5, 5, 5, 5, 6, 7, 8, 9, 5, 5, 5, 5, 10, 11, 12, 13}));

    // Both 0 and 2 must be taken as the linear element: five nodes grow to eight by repeating the
    // apex.
    for (int maxi : {0, 2})
    {
        std::vector<int> lin = {1, 2, 3, 4, 5, 0, 0, 0};
        shape = 5;
        num = 5;
        vis_ElemPyramidToHex(&shape, maxi, &num, lin.data());
        EXPECT_EQ(shape, 7);
        EXPECT_EQ(num, 8);
        EXPECT_EQ(lin, (V{1, 2, 3, 4, 5, 5, 5, 5}));
    }
}

TEST(KitElemRewrite, FirstBoundary)
{
    struct Case
    {
        int shape, maxi, maxj, maxk, num;
        int wantShape, wantMaxi;
        // Boundary nodes in the order of the lower shape. In the 20-node row the corners run 1, 4,
        // 3, 2, reversed against the element's numbering, and the midpoints follow that order: 112
        // lies between 104 and 101. In the 8-node row, midpoint 105 stands between its end nodes
        // because a line is listed from end to end.
        V want;
    } cases[] = {
        {7, 3, 0, 0, 20, 3, 3, {101, 104, 103, 102, 112, 111, 110, 109}},
        {3, 3, 0, 0, 8, 1, 3, {101, 105, 102}},
        {1, 2, 0, 0, 2, 0, 1, {101}},
        {1, 3, 0, 0, 3, 0, 1, {101}},
        {4, 2, 0, 0, 4, 2, 2, {101, 103, 102}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> ix(c.num);
        for (int i = 0; i < c.num; i++)
            ix[i] = 101 + i;
        int shape = c.shape, maxi = c.maxi, maxj = c.maxj, maxk = c.maxk, num = -1;
        vis_ElemFirstBoundary(&shape, &maxi, &maxj, &maxk, &num, ix.data());
        EXPECT_EQ(shape, c.wantShape) << c.shape;
        EXPECT_EQ(maxi, c.wantMaxi) << c.shape;
        EXPECT_EQ(maxj, 0);
        EXPECT_EQ(maxk, 0);
        ASSERT_EQ(num, (int)c.want.size()) << c.shape;
        EXPECT_EQ(V(ix.begin(), ix.begin() + num), c.want) << c.shape;
    }

    // A point has no boundary of its own, so the call must leave all its arguments as they were.
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, num = -7, ix[1] = {101};
    vis_ElemFirstBoundary(&shape, &maxi, &maxj, &maxk, &num, ix);
    EXPECT_EQ(num, -7);
    EXPECT_EQ(shape, 0);
    EXPECT_EQ(ix[0], 101);
}

// A full grid whose first face has more nodes than the working copy holds
// is left as it was rather than gathered past the copy.
TEST(KitElemRewrite, FirstBoundaryTooLargeIsLeftAlone)
{
    const int a = 40; // a 40 x 40 face: 1600 nodes
    int n = 0;
    vis_ElemNodeNum(7, a, a, 2, &n);
    ASSERT_EQ(n, a * a * 2);
    std::vector<int> ix(n);
    for (int i = 0; i < n; i++)
        ix[i] = i + 1;
    // The call rewrites the list in place, so a copy is needed to show that nothing changed.
    const std::vector<int> before = ix;
    int shape = 7, maxi = a, maxj = a, maxk = 2, num = -3;
    vis_ElemFirstBoundary(&shape, &maxi, &maxj, &maxk, &num, ix.data());
    EXPECT_EQ(shape, 7);
    EXPECT_EQ(num, -3);
    EXPECT_EQ(ix, before);

    // Just within the copy: a 32 x 32 face.
    const int b = 32;
    vis_ElemNodeNum(7, b, b, 2, &n);
    ix.assign(n, 0);
    for (int i = 0; i < n; i++)
        ix[i] = i + 1;
    // The face now has 1024 nodes and must be extracted, with the shape changed to a
    // quadrilateral.
    shape = 7, maxi = b, maxj = b, maxk = 2, num = -3;
    vis_ElemFirstBoundary(&shape, &maxi, &maxj, &maxk, &num, ix.data());
    EXPECT_EQ(shape, 3);
    EXPECT_EQ(num, b * b);
}

TEST(KitElemRewrite, ToPolyhedron)
{
    struct Case
    {
        int shape;
        V conn;
        // Expected list length. Each face stores its nodes and then its first node again, so a
        // quadrilateral takes 5 entries and a triangle 4: the hexahedron gives 6 * 5 = 30, the
        // wedge 3 * 5 + 2 * 4 = 23, the pyramid 5 + 4 * 4 = 21. The second row repeats nodes 103
        // and 107, which turns two faces into triangles and removes one, hence 23 as well.
        int num;
        V head;
    } cases[] = {
        {7, {101, 102, 103, 104, 105, 106, 107, 108}, 30, {102, 103, 104, 101, 102}},
        {7, {101, 102, 103, 103, 105, 106, 107, 107}, 23, {}},
        {4, {1, 2, 3, 4}, 16, {}},
        {5, {1, 2, 3, 4, 5}, 21, {}},
        {6, {1, 2, 3, 4, 5, 6}, 23, {}},
    };
    for (const Case& c : cases)
    {
        // Sized for the longest case, 30 entries; the negative fill marks slots that were not
        // written.
        std::vector<int> list(30, -9);
        int num = -1;
        std::vector<int> conn = c.conn;
        vis_ElemToPolyhedron(c.shape, 12345, conn.data(), &num, list.data());
        ASSERT_EQ(num, c.num) << c.shape;
        EXPECT_EQ(V(list.begin(), list.begin() + (long)c.head.size()), c.head);
        // Closed loops, no zero left, nothing past num.
        int start = 0, faces = 0;
        for (int i = 1; i < num; i++)
            if (i > start && list[i] == list[start] && i - start >= 3)
            {
                faces++;
                start = i + 1;
                i++;
            }
        // start reaches num only if the last face closes exactly at the end, so leftover entries
        // or an open face fail here.
        EXPECT_EQ(start, num) << c.shape;
        for (int i = 0; i < num; i++)
            EXPECT_GT(list[i], 0);
        for (int i = num; i < 30; i++)
            EXPECT_EQ(list[i], -9);
        if (c.num == 23 && c.shape == 7)
        {
            EXPECT_EQ(faces, 5);
        }
    }
}

TEST(KitElemRewrite, LoopSplits)
{
    const double P[3] = {0, 0, 0}, Q[3] = {1, 0, 0}, R[3] = {0, 1, 0}, S[3] = {5, 5, 5},
                 T[3] = {6, 5, 5}, U[3] = {5, 6, 5};
    struct Case
    {
        std::vector<const double*> pts;
        // A closed loop's number stands at its first and last point, with zeros between. In the
        // second row, P P closes at once as loop 1, then Q R P opens loop 2 without returning to
        // Q, so only its first point is marked.
        V ids, loop;
        int nclosed;
        // An open loop also records its start, so there can be one more entry than closed loops:
        // the last row has no closed loop but still lists start 0.
        V starts;
    } cases[] = {
        {{P, Q, R, P, S, T, U, S}, {1, 2, 3, 1, 4, 5, 6, 4}, {1, 0, 0, 1, 2, 0, 0, 2}, 2, {0, 4}},
        {{P, P, Q, R, P}, {1, 1, 2, 3, 1}, {1, 1, 2, 0, 0}, 1, {0, 2}},
        {{P, Q, R}, {1, 2, 3}, {1, 0, 0}, 0, {0}},
    };
    for (const Case& c : cases)
    {
        const int n = (int)c.pts.size();
        std::vector<double> d(n * 3);
        std::vector<float> f(n * 3);
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 3; k++)
                f[i * 3 + k] = (float)(d[i * 3 + k] = c.pts[i][k]);
        const int ns = (int)c.starts.size();
        V loop(n, -1), start(ns, -1), loopf(n, -1), startf(ns, -1), starti(ns, -1);
        int nc = -1, ncf = -1, nci = -1;
        vis_PolyLoopSplit(n, reinterpret_cast<double(*)[3]>(d.data()), loop.data(), &nc,
                          start.data());
        vis_PolyLoopSplitf(n, reinterpret_cast<float(*)[3]>(f.data()), loopf.data(), &ncf,
                           startf.data());
        // The id variant compares node numbers instead of coordinates and returns no per-point
        // marks, so only its count and starts are checked.
        std::vector<int> ids = c.ids;
        vis_PolyLoopSplitIds(n, ids.data(), &nci, starti.data());
        EXPECT_EQ(loop, c.loop);
        EXPECT_EQ(loopf, c.loop);
        EXPECT_EQ(nc, c.nclosed);
        EXPECT_EQ(ncf, c.nclosed);
        EXPECT_EQ(nci, c.nclosed);
        EXPECT_EQ(start, c.starts);
        EXPECT_EQ(startf, c.starts);
        EXPECT_EQ(starti, c.starts);
    }
}

TEST(KitElemRewrite, KindMapAndOffsetRange)
{
    struct
    {
        // The result depends on shape and kind together. For the last pair, out must still read
        // -1, its start value.
        int shape, kind, out;
    } cases[] = {{2, 5, 9}, {2, 4, 4}, {2, 1, 1}, {3, 2, 3}, {3, 3, 6}, {3, 7, 7}, {7, 2, -1}};
    for (const auto& c : cases)
    {
        int out = -1;
        vis_ShapeKindMap(c.shape, c.kind, &out);
        EXPECT_EQ(out, c.out) << c.shape << " " << c.kind;
    }
    // Entry i covers the values from offsets[i] up to the next offset. Entry 1 gives 4 and 5;
    // entry 2 has no successor, so the total of 9 ends it and it gives 6, 7 and 8.
    int offsets[3] = {0, 4, 6}, list[8], num = -1;
    vut_offsetRangeInt(9, 3, 1, offsets, &num, list);
    EXPECT_EQ(V(list, list + num), (V{4, 5}));
    vut_offsetRangeInt(9, 3, 2, offsets, &num, list);
    EXPECT_EQ(V(list, list + num), (V{6, 7, 8}));
}

} // namespace
} // namespace test_elem_rewrite
