// Interior node values kept within the range of the edge node values.
#include "vis_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_limiter
{

namespace
{
TEST(KitElemLimiter, NineNodeQuadrilateralCentre)
{
    float v[9] = {0.0f, 0.5f, 1.0f, 0.25f, 5.0f, 0.75f, 0.1f, 0.9f, 0.3f};
    vis_ElemLimitInterior2Df(3, 3, v);
    EXPECT_EQ(v[4], 1.0f);
    v[4] = -2.0f;
    vis_ElemLimitInterior2Df(3, 3, v);
    EXPECT_EQ(v[4], 0.0f);

    int map[9] = {0, 1, 2, 3, -1, 5, 6, 7, 8};
    v[4] = 7.0f;
    EXPECT_EQ(vis_LimitInteriorValuesf(9, map, v), 0.0f);
    EXPECT_EQ(v[4], 1.0f);
}

TEST(KitElemLimiter, DirectCallEdges)
{
    // Position 0 is a corner whatever its mark.
    int map[3] = {-1, 0, -1};
    float v[3] = {2.0f, 4.0f, 9.0f};
    EXPECT_EQ(vis_LimitInteriorValuesf(3, map, v), 2.0f);
    EXPECT_EQ(v[2], 4.0f);
    float one[1] = {3.5f};
    EXPECT_EQ(vis_LimitInteriorValuesf(1, map, one), 3.5f);
    EXPECT_EQ(vis_LimitInteriorValuesf(0, map, one), 3.5f);
}

struct Case
{
    int dim; // 2: kind in shape; 3: solid
    int shape, order, count;
    std::set<int> interior; // by grid position, worked out by hand
};

// Full grids with interior nodes: the nodes off every edge are clamped into
// the edge nodes' range, those inside it and every edge node stay put.
TEST(KitElemLimiter, InteriorNodesOfEachGrid)
{
    const Case cases[] = {
        {2, 3, 3, 9, {4}},
        {2, 3, 4, 16, {5, 6, 9, 10}},
        {2, 2, 4, 10, {5}},
        {3, 7, 3, 27, {4, 10, 12, 13, 14, 16, 22}},
        {3, 4, 4, 20, {5, 11, 13, 14}},
        {3, 6, 3, 18, {7, 9, 10}},
        {3, 5, 3, 14, {4}},
    };
    std::mt19937 rng(112);
    std::uniform_real_distribution<float> edge(0.0f, 1.0f), wild(-3.0f, 4.0f);
    for (const Case& c : cases)
    {
        for (int trial = 0; trial < 20; trial++)
        {
            std::vector<float> v(c.count);
            for (int p = 0; p < c.count; p++)
                v[p] = c.interior.count(p) ? wild(rng) : edge(rng);
            const std::vector<float> before = v;
            float lo = 1e30f, hi = -1e30f;
            for (int p = 0; p < c.count; p++)
                if (!c.interior.count(p))
                {
                    lo = std::min(lo, v[p]);
                    hi = std::max(hi, v[p]);
                }
            if (c.dim == 2)
                vis_ElemLimitInterior2Df(c.shape, c.order, v.data());
            else
                vis_ElemLimitInterior3Df(c.shape, c.order, 0, v.data());
            for (int p = 0; p < c.count; p++)
            {
                float want = before[p];
                if (c.interior.count(p))
                    want = std::min(std::max(want, lo), hi);
                ASSERT_EQ(v[p], want) << c.shape << " order " << c.order << " node " << p;
            }
        }
    }
}

// Each layer of a layered wedge or hexahedron is limited by its own edges.
TEST(KitElemLimiter, LayersStandAlone)
{
    std::vector<float> w(20, 0.0f);
    for (int p = 10; p < 20; p++)
        w[p] = 10.0f;
    w[5] = 3.0f;   // interior of the bottom triangle, above its range
    w[15] = 3.0f;  // interior of the top triangle, below its range
    vis_ElemLimitInterior3Df(6, 4, 2, w.data());
    EXPECT_EQ(w[5], 0.0f);
    EXPECT_EQ(w[15], 10.0f);

    std::vector<float> h(27, 1.0f);
    h[4] = 8.0f;
    h[13] = -8.0f;
    h[22] = 0.5f;
    h[18] = 0.0f;
    vis_ElemLimitInterior3Df(7, 3, 3, h.data());
    EXPECT_EQ(h[4], 1.0f);
    EXPECT_EQ(h[13], 1.0f);
    EXPECT_EQ(h[22], 0.5f);
}

// Grids without interior nodes, and orders the limiter does not cover.
TEST(KitElemLimiter, OtherOrdersChangeNothing)
{
    struct
    {
        int dim, shape, order, layers;
    } cases[] = {{2, 2, 3, 0}, {2, 2, 2, 0}, {2, 3, 2, 0}, {2, 3, 5, 0}, {2, 2, 5, 0},
                 {3, 4, 3, 0}, {3, 4, 5, 0}, {3, 7, 2, 0}, {3, 7, 5, 0}, {3, 5, 5, 0},
                 {3, 6, 2, 0}, {3, 6, 3, 2}, {3, 6, 5, 1}};
    for (const auto& c : cases)
    {
        std::vector<float> v(128);
        for (int p = 0; p < 128; p++)
            v[p] = (p % 2) ? 100.0f : -100.0f + p;
        const std::vector<float> before = v;
        if (c.dim == 2)
            vis_ElemLimitInterior2Df(c.shape, c.order, v.data());
        else
            vis_ElemLimitInterior3Df(c.shape, c.order, c.layers, v.data());
        EXPECT_EQ(v, before) << c.shape << " order " << c.order << " layers " << c.layers;
    }
}

} // namespace
} // namespace test_elem_limiter
