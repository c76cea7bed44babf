// Interpolation from the corners, and moving between absent midside ids,
// flags and complete node lists.
#include "elem_test_util.h"
#include "vis_midside.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_midside
{

namespace
{
using elemtest::Topo;

const int F = 1 << 16;

struct Weighted
{
    Topo t;
    int node;
    std::vector<std::pair<int, double>> corners; // corner position, weight
};

// Corner values 1, 10, 100, ... so that each weight shows in the result.
TEST(KitElemMidside, InterpolationTable)
{
    const Weighted cases[] = {
        {{7, 3, 0, 0}, 8, {{0, 0.5}, {1, 0.5}}},
        {{7, 3, 3, 3},
         13,
         {{0, 0.125},
          {2, 0.125},
          {8, 0.125},
          {6, 0.125},
          {18, 0.125},
          {20, 0.125},
          {26, 0.125},
          {24, 0.125}}},
        {{7, 3, 3, 3}, 4, {{0, 0.25}, {2, 0.25}, {8, 0.25}, {6, 0.25}}},
        {{3, 4, 0, 0}, 4, {{0, 2.0 / 3.0}, {1, 1.0 / 3.0}}},
        {{3, 4, 4, 0}, 5, {{0, 4.0 / 9.0}, {3, 2.0 / 9.0}, {15, 1.0 / 9.0}, {12, 2.0 / 9.0}}},
        {{5, 3, 3, 3}, 4, {{0, 0.25}, {2, 0.25}, {8, 0.25}, {6, 0.25}}},
        {{5, 4, 4, 4},
         20,
         {{0, 1.0 / 6.0}, {3, 1.0 / 6.0}, {15, 1.0 / 6.0}, {12, 1.0 / 6.0}, {29, 1.0 / 3.0}}},
        {{4, 4, 0, 0}, 6, {{1, 2.0 / 3.0}, {2, 1.0 / 3.0}}},
        {{3, 3, F, 0}, 4, {{1, 0.5}, {2, 0.5}}},
        {{3, 3, F, 0}, 5, {{2, 0.5}, {3, 0.5}}},
        {{3, 3, F, 0}, 6, {{3, 0.5}, {0, 0.5}}},
        {{1, 4, 0, 0}, 1, {{0, 2.0 / 3.0}, {3, 1.0 / 3.0}}},
        {{1, 3, 0, 0}, 1, {{0, 0.5}, {2, 0.5}}},
        {{6, 3, 0, 0}, 12, {{0, 0.5}, {3, 0.5}}},
        {{6, 3, 0, 2}, 4, {{1, 0.5}, {2, 0.5}}},
    };
    for (const Weighted& c : cases)
    {
        int n = elemtest::nodeNum(c.t);
        std::vector<int> corners = elemtest::corners(c.t);
        for (int ncomp : {1, 2})
        {
            std::vector<double> v(n * ncomp, -5.0);
            double scale = 1;
            for (int q : corners)
            {
                for (int k = 0; k < ncomp; k++)
                    v[q * ncomp + k] = scale * (k + 1);
                scale *= 10;
            }
            std::vector<double> before = v;
            vis_ElemInterpMidside(c.t.shape, c.t.maxi, c.t.maxj, c.t.maxk, ncomp, v.data());
            double want = 0;
            for (auto& cw : c.corners)
                want += cw.second * before[cw.first * ncomp];
            EXPECT_NEAR(v[c.node * ncomp], want, 1e-9 * want)
                << elemtest::name(c.t) << " node " << c.node;
            EXPECT_NEAR(v[c.node * ncomp + ncomp - 1], ncomp * want, 1e-9 * want);
            for (int q : corners)
                EXPECT_EQ(v[q * ncomp], before[q * ncomp]) << "corner " << q;
        }
    }
}

// The float form gives the same; linear elements, points, polygons and
// polyhedra are left alone.
TEST(KitElemMidside, FloatAndUntouchedForms)
{
    std::vector<float> vf(20, 0.0f);
    for (int q = 0; q < 8; q++)
        vf[q] = (float)(q + 1);
    vis_ElemInterpMidsidef(7, 3, 0, 0, 1, vf.data());
    EXPECT_FLOAT_EQ(vf[8], 1.5f);
    EXPECT_FLOAT_EQ(vf[19], 6.0f);

    const Topo untouched[] = {{7, 2, 0, 0}, {7, 0, 0, 0}, {0, 3, 0, 0},
                              {8, 5, 0, 0}, {9, 8, 0, 0}, {3, 2, 0, 0}};
    for (const Topo& t : untouched)
    {
        std::vector<double> v(16);
        for (int i = 0; i < 16; i++)
            v[i] = i * 1.5;
        std::vector<double> before = v;
        vis_ElemInterpMidside(t.shape, t.maxi, t.maxj, t.maxk, 1, v.data());
        EXPECT_EQ(v, before) << elemtest::name(t);
    }
    // without the guard a point's extra nodes take its one corner's value
    std::vector<double> p = {4, 0, 0};
    vis_ElemInterpNonCorner(0, 3, 0, 0, 1, p.data());
    EXPECT_EQ(p, (std::vector<double>{4, 4, 4}));
}

// Every node's interpolated value is the corner-linear field there: one
// sweep over the forms checks against the linear functions themselves.
TEST(KitElemMidside, ReproducesLinearFields)
{
    const Topo forms[] = {{2, 4, 0, 0}, {2, 4, 4, 0}, {3, 4, 3, 0}, {4, 4, 4, 4},      {6, 4, 0, 3},
                          {6, 3, 3, 4}, {7, 4, 2, 3}, {7, 3, 0, 4}, {7, 4, 0x50000, 0}};
    for (const Topo& t : forms)
    {
        int n = elemtest::nodeNum(t);
        std::vector<std::array<double, 3>> xyz = elemtest::natCoords(t);
        std::vector<int> corners = elemtest::corners(t);
        std::vector<double> v(n, 1e9);
        for (int q : corners)
            v[q] = 3 * xyz[q][0] - 2 * xyz[q][1] + 0.5 * xyz[q][2] + 1;
        vis_ElemInterpMidside(t.shape, t.maxi, t.maxj, t.maxk, 1, v.data());
        for (int p = 0; p < n; p++)
        {
            EXPECT_NEAR(v[p], 3 * xyz[p][0] - 2 * xyz[p][1] + 0.5 * xyz[p][2] + 1, 1e-12)
                << elemtest::name(t) << " node " << p;
        }
    }
}

// Elements larger than the natural-coordinate store stay unwritten.
TEST(KitElemMidside, LargeElementsLeftAlone)
{
    // a full 64 x 64 quadrilateral: 4096 nodes, one more than the double store
    std::vector<double> v(4096, 0.0);
    v[0] = 1;
    vis_ElemInterpMidside(3, 64, 64, 0, 1, v.data());
    EXPECT_EQ(v[1], 0.0);
    std::vector<float> f(4096, 0.0f);
    f[0] = 1;
    vis_ElemInterpMidsidef(3, 64, 64, 0, 1, f.data());
    EXPECT_NEAR(f[1], 62.0f / 63.0f, 1e-6);
    std::vector<float> g(4097 * 2, 0.0f);
    g[0] = 1;
    vis_ElemInterpMidsidef(1, 4097, 0, 0, 2, g.data());
    EXPECT_EQ(g[2], 0.0f);
}

TEST(KitElemMidside, DropAndFillRoundTrip)
{
    struct Case
    {
        int shape, maxi;
        std::vector<int> ids;
        int num, maxiAfter, maxjAfter;
        std::vector<int> dropped;
    };
    const Case cases[] = {
        {3, 3, {11, 12, 13, 14, 0, 16, 0, 18}, 6, 3, F | (F << 2), {11, 12, 13, 14, 16, 18}},
        {3, 3, {11, 12, 13, 14, 0, 0, -1, 0}, 4, 2, 0, {11, 12, 13, 14}},
        {3, 3, {11, 12, 13, 14, 15, 16, 17, 18}, 8, 3, 0, {11, 12, 13, 14, 15, 16, 17, 18}},
        {2, 4, {1, 2, 3, 0, 0, 6, 0, 8, 9}, 7, 4, F, {1, 2, 3, 6, 0, 8, 9}},
        {7,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0},
         18,
         3,
         (F << 1) | (F << 11),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> ix = c.ids;
        ix.resize(32, -77);
        int num = (int)c.ids.size(), maxi = c.maxi, maxj = 0;
        vis_ElemDropMissingMidside(c.shape, &num, &maxi, &maxj, ix.data());
        EXPECT_EQ(num, c.num);
        EXPECT_EQ(maxi, c.maxiAfter);
        EXPECT_EQ(maxj, c.maxjAfter);
        EXPECT_EQ(std::vector<int>(ix.begin(), ix.begin() + num), c.dropped);

        // filling gives back the complete list, 0 for each absent id
        vis_ElemFillMissingMidside(c.shape, &num, &maxi, &maxj, ix.data());
        EXPECT_EQ(num, (int)c.ids.size());
        EXPECT_EQ(maxi, c.maxi);
        EXPECT_EQ(maxj, 0);
        std::vector<int> want = c.ids;
        for (int& id : want)
            if (id < 0)
                id = 0;
        EXPECT_EQ(std::vector<int>(ix.begin(), ix.begin() + num), want);
    }
}

// A list shorter than its corners and midside slots is left as it is
// rather than read past its end.
TEST(KitElemMidside, DropShortList)
{
    std::vector<int> ix = {11, 12, 13, 14, 0, 16};
    int num = 6, maxi = 3, maxj = 0;
    vis_ElemDropMissingMidside(3, &num, &maxi, &maxj, ix.data());
    EXPECT_EQ(num, 6);
    EXPECT_EQ(maxi, 3);
    EXPECT_EQ(maxj, 0);
    EXPECT_EQ(ix, (std::vector<int>{11, 12, 13, 14, 0, 16}));
}

TEST(KitElemMidside, FillExamples)
{
    std::vector<int> ix = {11, 12, 13, 14, 16, 17, 18, -1};
    int num = 7, maxi = 3, maxj = F;
    vis_ElemFillMissingMidside(3, &num, &maxi, &maxj, ix.data());
    EXPECT_EQ(ix, (std::vector<int>{11, 12, 13, 14, 0, 16, 17, 18}));
    EXPECT_EQ(maxj, 0);

    ix = {1, 2, 3, 4, -1, -1, -1, -1};
    num = 4, maxi = 0, maxj = 0;
    vis_ElemFillMissingMidside(3, &num, &maxi, &maxj, ix.data());
    EXPECT_EQ(ix, (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(num, 8);
    EXPECT_EQ(maxi, 3);
}

// Values of a flagged element expanded to the complete one: flagged edges'
// nodes are interpolated from the ends, in place or into another array.
TEST(KitElemMidside, FillValues)
{
    std::vector<float> src = {1, 3, 5, 7, 10, 11, 12};
    std::vector<float> dst(8, -1.0f);
    vis_ElemFillMidsideValuesf(3, 3, F, 0, 1, src.data(), dst.data());
    EXPECT_EQ(dst, (std::vector<float>{1, 3, 5, 7, 2, 10, 11, 12}));
    src.resize(8);
    vis_ElemFillMidsideValuesf(3, 3, F, 0, 1, src.data(), src.data());
    EXPECT_EQ(src, dst);

    // two components, cubic quadrilateral without the interior of edges 1 and 3
    std::vector<float> v(24, -1.0f);
    const float reduced[8][2] = {{0, 0},  {3, 30}, {6, 60}, {9, 90},
                                 {1, 10}, {2, 20}, {7, 70}, {8, 80}};
    for (int i = 0; i < 8; i++)
        v[2 * i] = reduced[i][0], v[2 * i + 1] = reduced[i][1];
    vis_ElemFillMidsideValuesf(3, 4, (F << 1) | (F << 3), 0, 2, v.data(), v.data());
    const float want[12] = {0, 3, 6, 9, 1, 2, 4, 5, 7, 8, 6, 3};
    for (int i = 0; i < 12; i++)
    {
        EXPECT_NEAR(v[2 * i], want[i], 1e-6) << i;
        EXPECT_NEAR(v[2 * i + 1], 10 * want[i], 1e-5) << i;
    }
}
} // namespace

} // namespace test_elem_midside
