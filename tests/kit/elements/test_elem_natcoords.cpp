#include "elem_test_util.h"
#include "vis_natclamp.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_natcoords
{

namespace
{
using elemtest::Topo;

const int F = 1 << 16;

struct NatCase
{
    Topo t;
    int node;
    double x, y, z;
};

TEST(KitElemNat, NodeCoordinates)
{
    const double third = 1.0 / 3.0;
    const NatCase cases[] = {
        {{1, 3, 0, 0}, 0, -1, 0, 0},
        {{1, 3, 0, 0}, 1, 0, 0, 0},
        {{1, 3, 0, 0}, 2, 1, 0, 0},
        {{1, 5, 0, 0}, 1, -0.5, 0, 0},
        {{1, 5, 0, 0}, 3, 0.5, 0, 0},
        {{1, 0, 0, 0}, 1, 1, 0, 0},
        {{3, 3, 0, 0}, 4, 0, -1, 0},
        {{3, 3, 0, 0}, 5, 1, 0, 0},
        {{3, 3, 0, 0}, 6, 0, 1, 0},
        {{3, 3, 0, 0}, 7, -1, 0, 0},
        {{2, 4, 0, 0}, 3, third, 0, 0},
        {{2, 4, 0, 0}, 4, 2 * third, 0, 0},
        {{2, 4, 0, 0}, 5, 2 * third, third, 0},
        {{2, 4, 0, 0}, 6, third, 2 * third, 0},
        {{2, 4, 0, 0}, 7, 0, 2 * third, 0},
        {{2, 4, 0, 0}, 8, 0, third, 0},
        {{5, 3, 0, 0}, 9, -1, -1, 0},
        {{5, 3, 0, 0}, 10, 1, -1, 0},
        {{5, 3, 0, 0}, 11, 1, 1, 0},
        {{5, 3, 0, 0}, 12, -1, 1, 0},
        {{5, 3, 3, 3}, 9, -1, -1, 0},
        {{5, 3, 3, 3}, 10, 1, -1, 0},
        {{5, 3, 3, 3}, 11, -1, 1, 0},
        {{5, 3, 3, 3}, 12, 1, 1, 0},
        {{5, 3, 3, 3}, 13, 0, 0, 1},
        {{5, 4, 0, 0}, 13, -1, -1, -third},
        {{5, 4, 0, 0}, 14, -1, -1, third},
        {{6, 3, 0, 0}, 12, 0, 0, 0},
        {{6, 3, 0, 0}, 13, 1, 0, 0},
        {{6, 3, 0, 0}, 14, 0, 1, 0},
        {{4, 3, 3, 3}, 6, 0, 0, 0.5},
        {{4, 3, 3, 3}, 9, 0, 0, 1},
        {{4, 3, 3, 3}, 4, 0.5, 0.5, 0},
        {{3, 3, F, 0}, 4, 1, 0, 0},
        {{3, 4, 3, 0}, 1, -third, -1, 0},
        {{3, 4, 3, 0}, 5, -third, 0, 0},
        {{7, 3, 3, 3}, 13, 0, 0, 0},
        {{7, 3, 0, 2}, 4, 0, -1, -1},
        {{7, 3, 0, 2}, 8, -1, -1, 1},
        {{6, 3, 0, 3}, 9, 0.5, 0, 0},
        {{6, 3, 3, 2}, 6, 0, 0, 1},
        // apex forms: the base, then the apex
        {{2, 3, 1, 0}, 1, 0.5, 0, 0},
        {{2, 3, 1, 0}, 3, 0, 1, 0},
        {{4, 3, 0, 1}, 3, 0, 0, 1},
        {{4, 3, 0, 1}, 4, 0.5, 0, 0},
        {{4, 3, 3, 1}, 4, 0.5, 0.5, 0},
        {{4, 3, 3, 1}, 6, 0, 0, 1},
        {{5, 3, 0, 1}, 5, 0, -1, -1},
        {{5, 3, 3, 1}, 4, 0, 0, -1},
        {{5, 3, 3, 1}, 9, 0, 0, 1},
        {{0, 3, 0, 0}, 2, 0, 0, 0},
        {{8, 5, 0, 0}, 4, 0, 0, 0},
        {{9, 6, 0, 0}, 5, 0, 0, 0},
    };
    for (const NatCase& c : cases)
    {
        SCOPED_TRACE(elemtest::name(c.t) + " node " + std::to_string(c.node));
        auto nat = elemtest::natCoords(c.t);
        ASSERT_LT(c.node, (int)nat.size());
        EXPECT_NEAR(nat[c.node][0], c.x, 1e-15);
        EXPECT_NEAR(nat[c.node][1], c.y, 1e-15);
        EXPECT_NEAR(nat[c.node][2], c.z, 1e-15);
    }
    EXPECT_EQ(elemtest::natCoords({3, 3, F, 0}).size(), 7u);
}

TEST(KitElemNat, CentresAndExtents)
{
    const double third = 1.0 / 3.0;
    struct ShapeCase
    {
        int shape, num;
        std::vector<double> centre, extent;
    };
    const ShapeCase cases[] = {
        {0, 0, {}, {}},
        {1, 1, {0}, {2}},
        {2, 2, {third, third}, {1, 1}},
        {3, 2, {0, 0}, {2, 2}},
        {4, 3, {0.25, 0.25, 0.25}, {1, 1, 1}},
        {5, 3, {0, 0, -0.6}, {2, 2, 2}},
        {6, 3, {third, third, 0}, {1, 1, 2}},
        {7, 3, {0, 0, 0}, {2, 2, 2}},
        {8, 2, {0, 0}, {1, 1}},
        {9, 3, {0, 0, 0}, {1, 1, 1}},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE("shape " + std::to_string(c.shape));
        double centre[4] = {9, 9, 9, 9}, ext[4] = {9, 9, 9, 9};
        float centref[4] = {9, 9, 9, 9}, extf[4] = {9, 9, 9, 9};
        int num = -1, numf = -1;
        vis_ShapeCenterNat(c.shape, centre);
        vis_ShapeCenterNatf(c.shape, centref);
        vis_ShapeNatExtent(c.shape, &num, ext);
        vis_ShapeNatExtentf(c.shape, &numf, extf);
        EXPECT_EQ(num, c.num);
        EXPECT_EQ(numf, c.num);
        for (int d = 0; d < 4; d++)
        {
            double want = d < c.num ? c.centre[d] : 9.0;
            EXPECT_EQ(centre[d], want);
            EXPECT_EQ(centref[d], (float)want);
            want = d < c.num ? c.extent[d] : 9.0;
            EXPECT_EQ(ext[d], want);
            EXPECT_EQ(extf[d], (float)want);
        }
    }
    double untouched[3] = {9, 9, 9};
    int num = -1;
    vis_ShapeCenterNat(10, untouched);
    vis_ShapeNatExtent(-1, &num, untouched);
    float corners[8][3] = {{9, 9, 9}};
    vis_ShapeCornerNatf(8, corners);
    vis_ShapeCornerNatf(10, corners);
    double nodes[1][3] = {{9, 9, 9}};
    vis_ElemNatCoords(12, 2, 0, 0, nodes);
    EXPECT_EQ(num, -1);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(corners[0][0], 9);
    EXPECT_EQ(nodes[0][0], 9);

    vis_ShapeCornerNatf(5, corners);
    EXPECT_EQ(corners[4][0], 0);
    EXPECT_EQ(corners[4][2], 1);
    EXPECT_EQ(corners[2][1], 1);
}

TEST(KitElemNat, PolygonPlaceholderPoints)
{
    double p[4][3];
    vis_PolygonNodeCoords(4, p);
    const double want[4][3] = {{1, 0, 0}, {1, 10, 0}, {1, 20, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; i++)
        for (int d = 0; d < 3; d++)
            EXPECT_EQ(p[i][d], want[i][d]) << i;

    int ids[] = {5, 6, 7, 5, 8, 9, 8};
    double q[7][3];
    float qf[7][3];
    vis_PolyLoopNodeCoords(7, ids, q);
    vis_PolyLoopNodeCoordsf(7, ids, qf);
    const double wantq[7] = {1, 11, 21, 1, 31, 41, 31};
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(q[i][0], 1);
        EXPECT_EQ(q[i][1], wantq[i]) << i;
        EXPECT_EQ(q[i][2], 0);
        EXPECT_EQ(qf[i][1], (float)wantq[i]) << i;
    }
}

struct ClampCase
{
    int shape;
    double lo[3], hi[3];
    double in[3], out[3];
    int flag;
};

TEST(KitElemClamp, MovesPointsIntoTheDomain)
{
    const double e = 1e-8;
    const ClampCase cases[] = {
        {2, {0, 0, 0}, {1, 1, 1}, {0.8, 0.6, 7}, {0.8 / 1.4, 0.6 / 1.4, 7}, -1},
        {2, {0, 0, 0}, {1, 1, 1}, {-0.2, 0.5, 7}, {0, 0.5, 7}, -1},
        {2, {0, 0, 0}, {1, 1, 1}, {0.3, 0.3, 7}, {0.3, 0.3, 7}, 0},
        {2, {0, 0, 0}, {1.1, 1, 1}, {0.6, 0.45, 0}, {0.6, 0.45, 0}, 0},
        {4,
         {-e, -e, -e},
         {1 + e, 1 + e, 1 + e},
         {0.5, 0.25, 0.25 + 5e-9},
         {0.5, 0.25, 0.25 + 5e-9},
         0},
        {4, {0, 0, 0}, {1, 1, 1}, {1, 1, -1}, {0.5, 0.5, 0}, -1},
        {7, {-1, -1, -1}, {1, 1, 1}, {1.5, -2, 0}, {1, -1, 0}, -1},
        {5, {-1, -1, -1}, {1, 1, 1}, {0.2, 0.3, -0.5}, {0.2, 0.3, -0.5}, 0},
        {5, {-1, -1, -1}, {1, 1, 1}, {0.2, 0.3, 1.5}, {0.2, 0.3, 1}, -1},
        {3, {-1, -1, -1}, {1, 1, 1}, {0.5, -1.25, 9}, {0.5, -1, 9}, -1},
        {1, {-1, -1, -1}, {1, 1, 1}, {-3, 5, 5}, {-1, 5, 5}, -1},
        {6, {0, 0, -1}, {1, 1, 1}, {0.7, 0.6, 1.5}, {0.7 / 1.3, 0.6 / 1.3, 1}, -1},
        {6, {0, 0, -1}, {1, 1, 1}, {0.2, 0.2, -1.5}, {0.2, 0.2, -1}, -1},
        {8, {0, 0, 0}, {1, 1, 1}, {1.2, 35.5, 0}, {1, 35.5, 0}, -1},
        {9, {0, 0, 0}, {1, 1, 1}, {2, 7.5, -3}, {1, 7.5, 0}, -1},
        {0, {0, 0, 0}, {1, 1, 1}, {5, 5, 5}, {5, 5, 5}, 0},
        {12, {0, 0, 0}, {1, 1, 1}, {5, 5, 5}, {5, 5, 5}, 0},
    };
    for (const ClampCase& c : cases)
    {
        SCOPED_TRACE("shape " + std::to_string(c.shape) + " at " + std::to_string(c.in[0]) + ", " +
                     std::to_string(c.in[1]) + ", " + std::to_string(c.in[2]));
        double xi[3] = {c.in[0], c.in[1], c.in[2]};
        int flag = 99;
        vis_ShapeNatClamp(c.shape, xi, c.lo, c.hi, &flag);
        EXPECT_EQ(flag, c.flag);
        for (int d = 0; d < 3; d++)
            EXPECT_DOUBLE_EQ(xi[d], c.out[d]) << d;

        float xf[3] = {(float)c.in[0], (float)c.in[1], (float)c.in[2]};
        float lof[3] = {(float)c.lo[0], (float)c.lo[1], (float)c.lo[2]};
        float hif[3] = {(float)c.hi[0], (float)c.hi[1], (float)c.hi[2]};
        int flagf = 99;
        vis_ShapeNatClampf(c.shape, xf, lof, hif, &flagf);
        if (c.shape != 4 || c.flag != 0) // 5e-9 is below float resolution near 1
        {
            EXPECT_EQ(flagf, c.flag);
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(xf[d], c.out[d], 1e-6) << d;
        }
    }
}

TEST(KitElemClamp, FaceFunctions)
{
    float out[7];
    const float centre[3] = {0, 0, 0};
    std::fill(out, out + 7, 9.0f);
    vis_ShapeFaceDistf(7, centre, out);
    for (int f = 0; f < 6; f++)
        EXPECT_EQ(out[f], 1.0f);
    EXPECT_EQ(out[6], 9.0f);

    const float p[3] = {0.25f, 0.5f, -0.5f};
    const struct
    {
        int shape;
        std::vector<float> values;
    } cases[] = {
        {1, {1.25f, 0.75f}},
        {2, {0.5f, 0.25f, 0.25f}},
        {3, {1.5f, 0.75f, 0.5f, 1.25f}},
        {4, {-0.5f, 0.5f, 0.25f, 0.75f}},
        {5, {0.5f, 1.5f, 0.75f, 0.5f, 1.25f}},
        {6, {0.5f, 1.5f, 0.5f, 0.25f, 0.25f}},
        {7, {0.5f, 1.5f, 1.5f, 0.5f, 1.25f, 0.75f}},
        {0, {}},
        {8, {}},
        {9, {}},
        {11, {}},
    };
    for (const auto& c : cases)
    {
        std::fill(out, out + 7, 9.0f);
        vis_ShapeFaceDistf(c.shape, p, out);
        for (size_t f = 0; f < 7; f++)
            EXPECT_EQ(out[f], f < c.values.size() ? c.values[f] : 9.0f)
                << "shape " << c.shape << " face " << f;
    }
}
} // namespace

} // namespace test_elem_natcoords
