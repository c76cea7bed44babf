// Integration-point to node extrapolation: the matrices and their use.
#include "elem_test_util.h"
#include "vis_extrap.h"
#include "vis_intrule.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_extrap
{

namespace
{
using elemtest::Topo;

const double S = 1.3660254037844386, T = -0.3660254037844386;

struct Case
{
    int dim;  // 1 line, 2 surface, 3 solid
    int kind; // line and surface rule kind
    int npts;
    Topo t;
};

int rowLen(int dim)
{
    return dim == 1 ? 3 : dim == 2 ? 16 : 64;
}

// Runs the builder for c into a matrix sized exactly for the element.
std::vector<double> build(const Case& c, int* err, double fill = 0.0)
{
    const int R = rowLen(c.dim);
    std::vector<double> E((size_t)elemtest::nodeNum(c.t) * R, fill);
    *err = -1;
    if (c.dim == 1)
        vis_LineGaussExtrap(c.kind, c.npts, c.t.maxi, E.data(), err);
    else if (c.dim == 2)
        vis_SurfGaussExtrap(c.kind, c.npts, c.t.shape, c.t.maxi, c.t.maxj, E.data(), err);
    else
        vis_SolidGaussExtrap(c.npts, c.t.shape, c.t.maxi, c.t.maxj, c.t.maxk, E.data(), err);
    return E;
}

// Natural coordinates of point i of the rule c asks for.
void rulePoint(const Case& c, int i, double x[3])
{
    double w[3] = {0, 0, 0};
    x[0] = x[1] = x[2] = 0.0;
    if (c.dim == 1)
        vis_GaussPoint(c.kind, i, c.npts, &x[0], &w[0]);
    else if (c.dim == 2)
        vis_SurfGaussPoint(c.kind, c.t.shape, i, c.npts, x, w);
    else
        vis_SolidGaussPoint(c.t.shape, i, c.npts, x, w);
}

double linear(const double k[4], const double x[3])
{
    return k[0] + k[1] * x[0] + k[2] * x[1] + k[3] * x[2];
}

// The pyramid's rules live in its collapsed-cube coordinates, where a linear
// field is not one the linear pyramid carries: sample there the field its
// shape functions make of the corner values instead.
double sampled(const Case& c, const double k[4], const double x[3])
{
    if (c.t.shape != SYS_SHAPE_PYRAMID)
        return linear(k, x);
    double nat[5][3], N[5];
    vis_ElemNatCoords(SYS_SHAPE_PYRAMID, 2, 0, 0, nat);
    vis_ElemShapeFunc3D(1, SYS_SHAPE_PYRAMID, 2, 0, 0, x, N, nullptr);
    double v = 0;
    for (int a = 0; a < 5; a++)
        v += N[a] * linear(k, nat[a]);
    return v;
}

// Rules that integrate the linear element's products exactly, on elements
// of every order the library builds by corners and midsides.
const Case exactCases[] = {
    {1, 1, 2, {1, 2, 0, 0}},  {1, 1, 2, {1, 3, 0, 0}},  {1, 1, 3, {1, 4, 0, 0}},
    {2, 1, 3, {2, 2, 0, 0}},  {2, 1, 6, {2, 3, 0, 0}},  {2, 1, 7, {2, 4, 0, 0}},
    {2, 1, 4, {3, 2, 0, 0}},  {2, 1, 4, {3, 3, 0, 0}},  {2, 1, 9, {3, 4, 0, 0}},
    {2, 1, 16, {3, 3, 0, 0}}, {3, 0, 4, {4, 2, 0, 0}},  {3, 0, 11, {4, 3, 0, 0}},
    {3, 0, 6, {6, 2, 0, 0}},  {3, 0, 18, {6, 3, 0, 0}}, {3, 0, 8, {7, 2, 0, 0}},
    {3, 0, 27, {7, 3, 0, 0}}, {3, 0, 64, {7, 4, 0, 0}}, {3, 0, 27, {5, 2, 0, 0}},
    {3, 0, 27, {5, 3, 0, 0}},
};

TEST(KitElemExtrap, LineRowsOfThePart)
{
    int err = -1;
    std::vector<double> E = build({1, 1, 2, {1, 2, 0, 0}}, &err);
    ASSERT_EQ(err, 0);
    const double want[6] = {S, T, 0, T, S, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(E[i], want[i], 1e-12) << i;

    E = build({1, 1, 2, {1, 3, 0, 0}}, &err);
    ASSERT_EQ(err, 0);
    int mid = -1;
    for (int n = 0; n < 3; n++)
        if (std::fabs(E[n * 3] - 0.5) < 1e-12)
            mid = n;
    ASSERT_GE(mid, 0);
    EXPECT_NEAR(E[mid * 3 + 1], 0.5, 1e-12);
    EXPECT_EQ(E[mid * 3 + 2], 0.0);
}

TEST(KitElemExtrap, QuadCornerRows)
{
    int err = -1;
    std::vector<double> E = build({2, 1, 4, {3, 2, 0, 0}}, &err);
    ASSERT_EQ(err, 0);
    const double a = 1.8660254037844386, b = -0.5, c = 0.1339745962155614;
    // Corner 0 at (-1, -1) weighs the nearest point most; points run x first.
    const double want[4][4] = {{a, b, b, c}, {b, a, c, b}, {c, b, b, a}, {b, c, a, b}};
    for (int n = 0; n < 4; n++)
    {
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(E[n * 16 + i], want[n][i], 1e-12) << n << " " << i;
        for (int i = 4; i < 16; i++)
            EXPECT_EQ(E[n * 16 + i], 0.0);
    }
}

// Every row weighs the points to a total of 1, and a linear field sampled at
// the points comes back at every node.
TEST(KitElemExtrap, LinearFieldsReturnAtEveryNode)
{
    std::mt19937 rng(50);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (const Case& c : exactCases)
    {
        SCOPED_TRACE(elemtest::name(c.t) + " rule " + std::to_string(c.npts));
        int err = -1;
        const int R = rowLen(c.dim), nn = elemtest::nodeNum(c.t);
        std::vector<double> E = build(c, &err, 7.0);
        ASSERT_EQ(err, 0);
        std::vector<double> nat((size_t)nn * 3);
        vis_ElemNatCoords(c.t.shape, c.t.maxi, c.t.maxj, c.t.maxk,
                          reinterpret_cast<double(*)[3]>(nat.data()));
        for (int trial = 0; trial < 3; trial++)
        {
            double k[4] = {u(rng), u(rng), c.dim > 1 ? u(rng) : 0, c.dim > 2 ? u(rng) : 0};
            std::vector<double> pv(c.npts);
            for (int i = 0; i < c.npts; i++)
            {
                double x[3];
                rulePoint(c, i, x);
                pv[i] = sampled(c, k, x);
            }
            for (int n = 0; n < nn; n++)
            {
                double v = 0, sum = 0;
                for (int i = 0; i < c.npts; i++)
                {
                    v += E[(size_t)n * R + i] * pv[i];
                    sum += E[(size_t)n * R + i];
                }
                // the tabulated rules carry about ten digits
                EXPECT_NEAR(sum, 1.0, 1e-8) << "node " << n;
                EXPECT_NEAR(v, sampled(c, k, &nat[n * 3]), 1e-8) << "node " << n;
            }
        }
    }
}

// A bilinear field is in the span of the linear quadrilateral and is linear
// along each edge, so it survives on the corners and midsides too.
TEST(KitElemExtrap, BilinearFieldOnQuadraticQuadrilateral)
{
    const Case c = {2, 1, 9, {3, 3, 0, 0}};
    int err = -1;
    std::vector<double> E = build(c, &err);
    ASSERT_EQ(err, 0);
    std::vector<double> nat(8 * 3);
    vis_ElemNatCoords(3, 3, 0, 0, reinterpret_cast<double(*)[3]>(nat.data()));
    auto f = [](const double* x) { return 0.5 + x[0] - 2 * x[1] + 3 * x[0] * x[1]; };
    std::vector<double> pv(9);
    for (int i = 0; i < 9; i++)
    {
        double x[3];
        rulePoint(c, i, x);
        pv[i] = f(x);
    }
    std::vector<double> nd(8);
    vis_SurfGaussExtrapApply(9, 8, 1, reinterpret_cast<const double(*)[16]>(E.data()), pv.data(),
                             nd.data());
    for (int n = 0; n < 8; n++)
        EXPECT_NEAR(nd[n], f(&nat[n * 3]), 1e-10) << n;
}

// The whole path a results reader takes: 27 point values of a 20-node
// hexahedron, several components, to node values.
TEST(KitElemExtrap, EndToEndHexahedron20)
{
    const Topo t = {7, 3, 0, 0};
    ASSERT_EQ(elemtest::nodeNum(t), 20);
    std::vector<double> E(20 * 64, 0.0);
    int err = -1;
    vis_SolidGaussExtrap(27, 7, 3, 0, 0, E.data(), &err);
    ASSERT_EQ(err, 0);

    const int nv = 3;
    const double k[nv][4] = {{1, 2, -3, 0.5}, {-4, 0, 1, 1}, {0.25, -1, -1, 2}};
    std::vector<double> pt(27 * nv);
    for (int i = 0; i < 27; i++)
    {
        double x[3] = {0, 0, 0}, w[3];
        vis_SolidGaussPoint(7, i, 27, x, w);
        for (int j = 0; j < nv; j++)
            pt[i * nv + j] = linear(k[j], x);
    }
    std::vector<double> nd(20 * nv, 99.0);
    vis_SolidGaussExtrapApply(27, 20, nv, reinterpret_cast<const double(*)[64]>(E.data()),
                              pt.data(), nd.data());
    double nat[20][3];
    vis_ElemNatCoords(7, 3, 0, 0, nat);
    for (int n = 0; n < 20; n++)
        for (int j = 0; j < nv; j++)
            EXPECT_NEAR(nd[n * nv + j], linear(k[j], nat[n]), 1e-8) << n << " " << j;

    // The reader may pass the point count with a sign.
    std::vector<double> neg(20 * nv, -99.0);
    vis_SolidGaussExtrapApply(-27, 20, nv, reinterpret_cast<const double(*)[64]>(E.data()),
                              pt.data(), neg.data());
    EXPECT_EQ(neg, nd);
}

TEST(KitElemExtrap, ApplyOnLineRows)
{
    const double E[2][3] = {{S, T, 0}, {T, S, 0}};
    const double pt[4] = {1, 2, 3, 4};
    double nd[2] = {-1, -1};
    vis_LineGaussExtrapApply(2, 2, 1, E, pt, nd);
    EXPECT_NEAR(nd[0], 0.6339745962155614, 1e-12);
    EXPECT_NEAR(nd[1], 2.3660254037844386, 1e-12);

    // m = 0 sums nothing, so every node value is 0.
    vis_LineGaussExtrapApply(0, 2, 1, E, pt, nd);
    EXPECT_EQ(nd[0], 0.0);
    EXPECT_EQ(nd[1], 0.0);
}

TEST(KitElemExtrap, ApplySignOfCountIsIgnored)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(-1, 1);
    double E[3][16], pt[4 * 2];
    for (auto& r : E)
        for (double& v : r)
            v = u(rng);
    for (double& v : pt)
        v = u(rng);
    double a[3 * 2], b[3 * 2];
    vis_SurfGaussExtrapApply(4, 3, 2, E, pt, a);
    vis_SurfGaussExtrapApply(-4, 3, 2, E, pt, b);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(a[i], b[i]);
}

// Calls that must leave the node values alone: no nodes, no components, or
// more points than a row weighs (the rows have nothing past their length).
TEST(KitElemExtrap, ApplyWritesNothing)
{
    const double E[2][3] = {{S, T, 0}, {T, S, 0}};
    const double pt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct
    {
        int m, nodes, nv;
    } cases[] = {{2, 0, 1}, {2, -3, 1}, {2, 2, 0}, {4, 2, 1}, {-4, 2, 1}, {-2147483647 - 1, 2, 1}};
    for (const auto& c : cases)
    {
        double nd[4] = {-5, -5, -5, -5};
        vis_LineGaussExtrapApply(c.m, c.nodes, c.nv, E, pt, nd);
        for (double v : nd)
            EXPECT_EQ(v, -5.0) << c.m << " " << c.nodes << " " << c.nv;
    }
    double big[2][64] = {};
    double nd[2] = {-5, -5};
    vis_SolidGaussExtrapApply(65, 2, 1, big, pt, nd);
    EXPECT_EQ(nd[0], -5.0);
    EXPECT_EQ(nd[1], -5.0);
}

// Refusals: *err 1 and the caller's matrix left exactly as it was.
TEST(KitElemExtrap, RefusedRulesLeaveTheMatrix)
{
    const Case cases[] = {
        {1, 1, 4, {1, 2, 0, 0}},   // four points do not fit a row of three
        {2, 1, 25, {3, 2, 0, 0}},  // nor 25 a row of 16
        {1, 1, 9, {1, 2, 0, 0}},   // past the row and past the Gauss table
        {2, 1, 5, {3, 2, 0, 0}},   // no 5-point quadrilateral rule
        {2, 1, 2, {2, 2, 0, 0}},   // no 2-point triangle rule
        {3, 0, 7, {7, 2, 0, 0}},   // no 7-point hexahedron rule
        {3, 0, 3, {4, 2, 0, 0}},   // no 3-point tetrahedron rule
        {1, 1, -2, {1, 2, 0, 0}},  // a negative count
    };
    for (const Case& c : cases)
    {
        int err = -1;
        std::vector<double> E = build(c, &err, 42.0);
        EXPECT_EQ(err, 1) << elemtest::name(c.t) << " " << c.npts;
        for (double v : E)
            ASSERT_EQ(v, 42.0) << elemtest::name(c.t) << " " << c.npts;
    }
}

// Only Gauss surface rules have the rule that builds the fit: other kinds
// leave nothing to factorise, which is reported and writes nothing.
TEST(KitElemExtrap, SingularFitLeavesTheMatrix)
{
    int err = -1;
    std::vector<double> E = build({2, 2, 4, {3, 2, 0, 0}}, &err, 42.0);
    EXPECT_EQ(err, 1);
    for (double v : E)
        ASSERT_EQ(v, 42.0);
}

} // namespace
} // namespace test_elem_extrap
