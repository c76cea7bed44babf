/*
 * Checks that refining element data evaluates the element's own interpolation polynomial on a
 * finer grid. params lists the parameter points of a grid in storage order, polyFor supplies a
 * function the element can represent exactly, and refine picks the library call for a shape. The
 * main test samples that function on the coarse grid, refines the samples and compares the results
 * with the function at the fine points, so the order in params must match the order the library
 * writes. The other tests pin linear averages, rejected arguments and weights that must agree with
 * the refined data.
 */
#include "vis_refine.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace test_elem_refine
{
using Fn = std::function<double(double, double, double)>;

/* Grid points of a shape in grid order, parameters in [0, 1]; a per
   direction, n per triangle edge. */
std::vector<std::array<double, 3>> params(int shape, int a, int b, int cn)
{
    std::vector<std::array<double, 3>> v;
    // Needs n of at least 2, since n = 1 would divide 0 by 0. Unused directions may have any count
    // because their branch does not call this.
    auto t = [](int i, int n) { return (double)i / (n - 1); };
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        for (int i = 0; i < a; i++)
            v.push_back({t(i, a), 0, 0});
        break;
    case SYS_SHAPE_QUADRILATERAL:
        for (int j = 0; j < b; j++)
            for (int i = 0; i < a; i++)
                v.push_back({t(i, a), t(j, b), 0});
        break;
    case SYS_SHAPE_TRIANGLE:
        // Each row is one point shorter than the one before, as i + j may not exceed a - 1: a = 3
        // gives rows of 3, 2 and 1, six points in all.
        for (int j = 0; j < a; j++)
            for (int i = 0; i < a - j; i++)
                v.push_back({t(i, a), t(j, a), 0});
        break;
    case SYS_SHAPE_HEXAHEDRON:
        for (int k = 0; k < cn; k++)
            for (int j = 0; j < b; j++)
                for (int i = 0; i < a; i++)
                    v.push_back({t(i, a), t(j, b), t(k, cn)});
        break;
    case SYS_SHAPE_PENTAHEDRON:
        // Triangular layers of equal size stacked along z, so only i and j limit each other here.
        for (int k = 0; k < cn; k++)
            for (int j = 0; j < a; j++)
                for (int i = 0; i < a - j; i++)
                    v.push_back({t(i, a), t(j, a), t(k, cn)});
        break;
    default: // tetrahedron
        // All three indices share the limit a - 1, so the layers shrink too: a = 3 gives 6 + 3 + 1
        // = 10 points.
        for (int k = 0; k < a; k++)
            for (int j = 0; j < a - k; j++)
                for (int i = 0; i < a - k - j; i++)
                    v.push_back({t(i, a), t(j, a), t(k, a)});
        break;
    }
    return v;
}

void refine(int level, int shape, int a, int b, int cn, int c, const float* src, float* dst)
{
    // Counts a shape does not use are dropped here or passed on as the caller gave them; a
    // triangle, for example, hands over its b of 0.
    switch (shape)
    {
    case SYS_SHAPE_LINE: vis_LineRefinef(level, a, c, src, dst); break;
    case SYS_SHAPE_QUADRILATERAL:
    case SYS_SHAPE_TRIANGLE: vis_ElemRefine2Df(level, shape, a, b, c, src, dst); break;
    default: vis_ElemRefine3Df(level, shape, a, b, cn, c, src, dst); break;
    }
}

/* A polynomial of exactly the element's degree in each of its directions. */
Fn polyFor(int shape, int a, int b, int cn)
{
    // A edge with a nodes carries degree a - 1. On triangles and tetrahedra this bounds the total
    // degree over all directions, while quadrilaterals and hexahedra take a separate degree for
    // each direction.
    int p = a - 1;
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        return [p](double x, double, double) { return 1 + 2 * x - 3 * std::pow(x, p); };
    case SYS_SHAPE_QUADRILATERAL:
        return [a, b](double x, double y, double) {
            // The added y stays within degree b - 1 because b is at least 2; it also keeps the
            // function from being a pure product of x and y parts.
            return (1 + x - 2 * std::pow(x, a - 1)) * (0.5 + std::pow(y, b - 1)) + y;
        };
    case SYS_SHAPE_HEXAHEDRON:
        return [a, b, cn](double x, double y, double z) {
            return (1 + std::pow(x, a - 1)) * (2 - std::pow(y, b - 1)) * (1 + 3 * std::pow(z, cn - 1));
        };
    case SYS_SHAPE_TRIANGLE:
        return [p](double x, double y, double) {
            return std::pow(1 + x - 2 * y, p) + 0.5 * std::pow(y, p) - x;
        };
    case SYS_SHAPE_PENTAHEDRON:
        return [p, cn](double x, double y, double z) {
            // Total degree p across the triangle times degree cn - 1 along z, matching the layered
            // node grid.
            return (std::pow(1 + x - 2 * y, p) + x) * (1 - 2 * std::pow(z, cn - 1));
        };
    default:
        return [p](double x, double y, double z) {
            return std::pow(1 + x - 2 * y + 0.5 * z, p) + std::pow(z, p);
        };
    }
}

// Polynomials of the element's degree come back at every refined point,
// and points on source nodes carry the source values unchanged.
TEST(KitElemRefine, ReproducesPolynomials)
{
    struct Case
    {
        int shape, a, b, cn;
    };
    std::vector<Case> cases;
    for (int n = 2; n <= 4; n++)
    {
        cases.push_back({SYS_SHAPE_LINE, n, 0, 0});
        cases.push_back({SYS_SHAPE_TRIANGLE, n, 0, 0});
        cases.push_back({SYS_SHAPE_TETRAHEDRON, n, 0, 0});
        // The second count runs against the first, giving 2x4, 3x3 and 4x2, so exchanged
        // directions would be noticed. The hexahedra are 2x4x4, 3x3x4 and 4x2x3.
        cases.push_back({SYS_SHAPE_QUADRILATERAL, n, 6 - n, 0});
        cases.push_back({SYS_SHAPE_HEXAHEDRON, n, 6 - n, n == 4 ? 3 : 4});
        cases.push_back({SYS_SHAPE_PENTAHEDRON, n, 0, 6 - n});
    }
    for (const Case& c : cases)
        for (int level = 1; level <= 2; level++)
        {
            Fn f = polyFor(c.shape, c.a, c.b, c.cn);
            auto sp = params(c.shape, c.a, c.b, c.cn);
            // Each interval between neighbouring nodes is cut into 2 parts at level 1 and 4 at
            // level 2. Three nodes at level 2 thus become 2 * 4 + 1 = 9.
            int r = 2 * level;
            // A count of 0 turns negative here, (0 - 1) * 2 + 1 = -1, but params does not read
            // that direction for the shapes that leave it at 0.
            auto dp = params(c.shape, (c.a - 1) * r + 1, (c.b - 1) * r + 1, (c.cn - 1) * r + 1);
            // Two components per point, plus two spare slots whose marker value shows a write past
            // the end.
            std::vector<float> src(2 * sp.size()), dst(2 * dp.size() + 2, -77.0f);
            for (size_t q = 0; q < sp.size(); q++)
            {
                src[2 * q] = (float)f(sp[q][0], sp[q][1], sp[q][2]);
                // The second component is a linear function of the first, so it has the same
                // degree and must be reproduced as well. It differs from the first, which exposes
                // mixed-up components.
                src[2 * q + 1] = 5.0f - 2 * src[2 * q];
            }
            refine(level, c.shape, c.a, c.b, c.cn, 2, src.data(), dst.data());
            for (size_t q = 0; q < dp.size(); q++)
            {
                double want = f(dp[q][0], dp[q][1], dp[q][2]);
                EXPECT_NEAR(dst[2 * q], want, 2e-5 * (1 + std::fabs(want)))
                    << "shape " << c.shape << " " << c.a << "x" << c.b << "x" << c.cn << " level "
                    << level << " point " << q;
                EXPECT_NEAR(dst[2 * q + 1], 5 - 2 * want, 5e-5 * (1 + std::fabs(want)));
            }
            EXPECT_EQ(dst[2 * dp.size()], -77.0f);
            // source nodes: exactly their values
            for (size_t q = 0; q < dp.size(); q++)
                for (size_t s = 0; s < sp.size(); s++)
                {
                    if (std::fabs(dp[q][0] - sp[s][0]) < 1e-12 && std::fabs(dp[q][1] - sp[s][1]) < 1e-12 &&
                        std::fabs(dp[q][2] - sp[s][2]) < 1e-12)
                    {
                        // Exact comparison on purpose: at a source node the value has to be
                        // carried over, not merely approximated by a weighted sum.
                        EXPECT_EQ(dst[2 * q], src[2 * s]);
                    }
                }
        }
}

TEST(KitElemRefine, LinearMidpointsAreAverages)
{
    const float line[2] = {1.0f, 4.0f};
    float out[3];
    vis_LineRefinef(1, 2, 1, line, out);
    EXPECT_FLOAT_EQ(out[1], 2.5f);
    // Values at (0,0), (1,0), (0,1) and (1,1). In the 3x3 result, indices 1, 3 and 7 are the
    // bottom, left and top edge midpoints, and index 4 is the centre, 16 / 4 = 4.
    const float quad[4] = {0, 2, 4, 10};
    float q[9];
    vis_QuadRefinef(1, 2, 2, 1, quad, q);
    EXPECT_FLOAT_EQ(q[1], 1.0f);
    EXPECT_FLOAT_EQ(q[3], 2.0f);
    EXPECT_FLOAT_EQ(q[7], 7.0f);
    EXPECT_FLOAT_EQ(q[4], 4.0f);
    const float tri[3] = {0, 6, 12};
    float t[6];
    vis_TriRefinef(1, 2, 1, tri, t);
    // The refined rows hold 3, 2 and 1 points, so indices 1, 3 and 4 are the midpoints of the
    // bottom, left and slanted edges.
    EXPECT_FLOAT_EQ(t[1], 3.0f);
    EXPECT_FLOAT_EQ(t[3], 6.0f);
    EXPECT_FLOAT_EQ(t[4], 9.0f);
}

TEST(KitElemRefine, OutsideTheTablesWritesNothing)
{
    // All calls share one output buffer, so a single scan at the end covers levels 0 and 3, node
    // counts of 5 and 6, and the unsupported shapes.
    std::vector<float> src(200, 1.0f), dst(4000, -77.0f);
    vis_LineRefinef(3, 3, 1, src.data(), dst.data());
    vis_LineRefinef(0, 3, 1, src.data(), dst.data());
    vis_LineRefinef(1, 5, 1, src.data(), dst.data());
    vis_QuadRefinef(1, 3, 5, 1, src.data(), dst.data());
    vis_TriRefinef(2, 5, 1, src.data(), dst.data());
    vis_ElemRefine3Df(1, SYS_SHAPE_PYRAMID, 3, 3, 0, 1, src.data(), dst.data());
    vis_ElemRefine3Df(1, SYS_SHAPE_HEXAHEDRON, 3, 3, 6, 1, src.data(), dst.data());
    vis_ElemRefine2Df(1, SYS_SHAPE_POLYGON, 3, 3, 1, src.data(), dst.data());
    vis_HexRefineWeightsf(3, 2, 2, 2, 1, 1, 1, dst.data());
    for (float v : dst)
        ASSERT_EQ(v, -77.0f);
}

// The weights reproduce what the refinement writes and sum to one.
TEST(KitElemRefine, WeightsMatchRefinement)
{
    std::vector<float> src(64);
    for (size_t q = 0; q < src.size(); q++)
        src[q] = (float)std::sin(0.7 * q + 0.3);
    struct Case
    {
        int shape, a, b, cn, i, j, k;
    };
    const Case cases[] = {
        {SYS_SHAPE_QUADRILATERAL, 3, 4, 0, 1, 3, 0}, {SYS_SHAPE_TRIANGLE, 4, 0, 0, 3, 2, 0},
        {SYS_SHAPE_HEXAHEDRON, 4, 2, 3, 5, 1, 3},    {SYS_SHAPE_PENTAHEDRON, 3, 0, 4, 1, 2, 5},
    };
    for (int level = 1; level <= 2; level++)
        for (const Case& c : cases)
        {
            // Refined point counts per direction. The same i, j, k are used at both levels and
            // name a different parameter point at each.
            int r = 2 * level, A = (c.a - 1) * r + 1, B = (c.b - 1) * r + 1, C = (c.cn - 1) * r + 1;
            float w[64] = {};
            int ns = 0, idx = 0;
            switch (c.shape)
            {
            case SYS_SHAPE_QUADRILATERAL:
                vis_QuadRefineWeightsf(level, c.a, c.b, c.i, c.j, w);
                ns = c.a * c.b;
                idx = c.i + A * c.j;
                break;
            case SYS_SHAPE_TRIANGLE:
                vis_TriRefineWeightsf(level, c.a, c.i, c.j, w);
                ns = c.a * (c.a + 1) / 2;
                // Skips j shortened rows before adding i. For a = 4 at level 1, A is 7 and point
                // (3, 2) gives 3 + 2 * 13 / 2 = 16, after rows of 7 and 6. The product is always
                // even, so multiplying before halving loses nothing.
                idx = c.i + c.j * (2 * A - c.j + 1) / 2;
                break;
            case SYS_SHAPE_HEXAHEDRON:
                vis_HexRefineWeightsf(level, c.a, c.b, c.cn, c.i, c.j, c.k, w);
                ns = c.a * c.b * c.cn;
                idx = c.i + A * c.j + A * B * c.k;
                break;
            default:
                vis_WedgeRefineWeightsf(level, c.a, c.cn, c.i, c.j, c.k, w);
                ns = c.a * (c.a + 1) / 2 * c.cn;
                // Each layer holds A * (A + 1) / 2 points. For the wedge at level 1, A is 5 and
                // point (1, 2, 5) gives 1 + 9 + 75 = 85.
                idx = c.i + c.j * (2 * A - c.j + 1) / 2 + c.k * A * (A + 1) / 2;
                break;
            }
            (void)C;
            std::vector<float> dst(4000);
            refine(level, c.shape, c.a, c.b, c.cn, 1, src.data(), dst.data());
            double sum = 0, val = 0;
            for (int q = 0; q < ns; q++)
            {
                sum += w[q];
                val += w[q] * src[q];
            }
            EXPECT_NEAR(sum, 1.0, 1e-6) << c.shape << " level " << level;
            EXPECT_NEAR(dst[idx], val, 1e-5) << c.shape << " level " << level;
        }
}
} // namespace test_elem_refine
