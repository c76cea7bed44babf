#include "vis_natcoords.h"
#include "vis_nodejac.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace test_vis_nodejac
{
const double sentinel = -777.0;
using Coords = std::vector<std::array<double, 3>>;

Coords natural(int shape, int maxi)
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, 0, 0, &n);
    Coords x(n);
    vis_ElemNatCoords(shape, maxi, 0, 0, reinterpret_cast<double(*)[3]>(x.data()));
    return x;
}

const double (*raw(const Coords& x))[3]
{
    return reinterpret_cast<const double(*)[3]>(x.data());
}

/* Shape functions exactly as the element definitions state them. */
void tet10Funcs(const double p[3], double N[10])
{
    const double L[4] = {1 - p[0] - p[1] - p[2], p[0], p[1], p[2]};
    const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    for (int i = 0; i < 4; i++)
        N[i] = L[i] * (2 * L[i] - 1);
    for (int e = 0; e < 6; e++)
        N[4 + e] = 4 * L[edge[e][0]] * L[edge[e][1]];
}

void wedge15Funcs(const double p[3], double N[15])
{
    const double L[3] = {1 - p[0] - p[1], p[0], p[1]};
    const double t = p[2];
    const int edge[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (int level = 0; level < 2; level++)
    {
        const double ti = level ? 1 : -1;
        for (int a = 0; a < 3; a++)
            N[3 * level + a] = L[a] * (2 * L[a] - 1) * (1 + t * ti) / 2 - L[a] * (1 - t * t) / 2;
        for (int e = 0; e < 3; e++)
            N[6 + 3 * level + e] = 2 * L[edge[e][0]] * L[edge[e][1]] * (1 + t * ti);
    }
    for (int a = 0; a < 3; a++)
        N[12 + a] = L[a] * (1 - t * t);
}

/* Determinant of the central-difference Jacobian of sum N_i X_i at p. */
double fdDet(const std::function<void(const double*, double*)>& funcs, const Coords& x, const double p[3])
{
    const double h = 1e-5;
    double J[3][3];
    std::vector<double> Np(x.size()), Nm(x.size());
    for (int d = 0; d < 3; d++)
    {
        double a[3] = {p[0], p[1], p[2]}, b[3] = {p[0], p[1], p[2]};
        a[d] += h;
        b[d] -= h;
        funcs(a, Np.data());
        funcs(b, Nm.data());
        for (int c = 0; c < 3; c++)
        {
            J[d][c] = 0;
            for (size_t i = 0; i < x.size(); i++)
                J[d][c] += (Np[i] - Nm[i]) / (2 * h) * x[i][c];
        }
    }
    return J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) - J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
           J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
}

TEST(KitNodeJacobian, UnitQuadraticHexahedron)
{
    Coords x = natural(SYS_SHAPE_HEXAHEDRON, 3);
    ASSERT_EQ(x.size(), 20u);
    for (auto& p : x)
        for (double& c : p)
            c = (c + 1) / 2;
    double v[21];
    std::fill(v, v + 21, sentinel);
    vis_ElemNodeJacobianDet(0, SYS_SHAPE_HEXAHEDRON, raw(x), v);
    for (int k = 0; k < 20; k++)
        EXPECT_NEAR(v[k], 0.125, 1e-15) << k;
    EXPECT_EQ(v[20], sentinel);

    std::fill(v, v + 21, sentinel);
    vis_ElemNodeJacobianDet(1, SYS_SHAPE_HEXAHEDRON, raw(x), v);
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(v[k], 0.125, 1e-15) << k;
    EXPECT_EQ(v[8], sentinel);

    // mirrored: every determinant changes sign
    for (auto& p : x)
        p[0] = -p[0];
    vis_ElemNodeJacobianDet(2, SYS_SHAPE_HEXAHEDRON, raw(x), v);
    for (int k = 0; k < 20; k++)
        EXPECT_NEAR(v[k], -0.125, 1e-15) << k;
}

TEST(KitNodeJacobian, TetAndWedgeAgainstDifferences)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.08, 0.08);
    struct Case
    {
        int shape;
        std::function<void(const double*, double*)> funcs;
    };
    const Case cases[] = {{SYS_SHAPE_TETRAHEDRON, tet10Funcs}, {SYS_SHAPE_PENTAHEDRON, wedge15Funcs}};
    for (const Case& c : cases)
    {
        const Coords nat = natural(c.shape, 3);
        Coords x = nat;
        for (auto& p : x)
        {
            const double r = p[0], s = p[1], t = p[2];
            p = {1.3 * r + 0.2 * s * s + u(rng), 0.9 * s + 0.1 * r * t + u(rng), 1.1 * t + 0.15 * r * s + u(rng)};
        }
        std::vector<double> v(x.size() + 1, sentinel);
        vis_ElemNodeJacobianDet(0, c.shape, raw(x), v.data());
        for (size_t k = 0; k < x.size(); k++)
        {
            const double want = fdDet(c.funcs, x, nat[k].data());
            EXPECT_NEAR(v[k], want, 1e-6 * (1 + std::fabs(want))) << "shape " << c.shape << " node " << k;
        }
        EXPECT_EQ(v[x.size()], sentinel);
    }
}

TEST(KitNodeJacobian, NaturalPyramid)
{
    // the reference pyramid itself: base [-1,1]^2 at z -1, apex (0,0,1), midside nodes at edge midpoints
    Coords x(13);
    const double base[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; i++)
    {
        x[i] = {base[i][0], base[i][1], -1};
        x[5 + i] = {(base[i][0] + base[(i + 1) % 4][0]) / 2, (base[i][1] + base[(i + 1) % 4][1]) / 2, -1};
        x[9 + i] = {base[i][0] / 2, base[i][1] / 2, 0};
    }
    x[4] = {0, 0, 1};
    double v[14];
    std::fill(v, v + 14, sentinel);
    vis_ElemNodeJacobianDet(0, SYS_SHAPE_PYRAMID, raw(x), v);
    const double want[13] = {1, 1, 1, 1, 0.25, 1, 1, 1, 1, 0.25, 0.25, 0.25, 0.25};
    for (int k = 0; k < 13; k++)
        EXPECT_NEAR(v[k], want[k], 1e-15) << k;
    EXPECT_EQ(v[13], sentinel);
    std::fill(v, v + 14, sentinel);
    vis_ElemNodeJacobianDet(1, SYS_SHAPE_PYRAMID, raw(x), v);
    EXPECT_NEAR(v[4], 0.25, 1e-15);
    EXPECT_EQ(v[5], sentinel);
}

TEST(KitNodeJacobian, OtherShapesUntouched)
{
    const Coords x = natural(SYS_SHAPE_HEXAHEDRON, 3);
    for (int shape : {0, 1, 2, 3, 8, 9, -1, 12})
    {
        double v[20];
        std::fill(v, v + 20, sentinel);
        vis_ElemNodeJacobianDet(0, shape, raw(x), v);
        for (double d : v)
            EXPECT_EQ(d, sentinel) << shape;
    }
}

TEST(KitNodeJacobian, Lines)
{
    // quadratic line: straight, then folded with the middle node past the end
    Coords x = {{{0, 0, 0}}, {{0.5, 0, 0}}, {{1, 0, 0}}};
    double v[4];
    int bad = 7;
    std::fill(v, v + 4, sentinel);
    vis_ElemNodeJacobianLine(0, SYS_SHAPE_LINE, 3, raw(x), v, &bad);
    EXPECT_EQ(bad, 0);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(v[k], 0.5, 1e-15);
    EXPECT_EQ(v[3], sentinel);

    x[1] = {1.5, 0, 0};
    std::fill(v, v + 4, sentinel);
    vis_ElemCornerJacLine(1, SYS_SHAPE_LINE, 3, raw(x), v, &bad);
    EXPECT_EQ(bad, 1);
    EXPECT_NEAR(v[0], 2.5, 1e-14);  // r = -1: dN = (-1.5, 2, -0.5)
    EXPECT_NEAR(v[1], -1.5, 1e-14); // r = +1: dN = (0.5, -2, 1.5)
    EXPECT_EQ(v[2], sentinel);

    // coincident corners: no chord, every value 0 and flagged
    const Coords dot = {{{1, 2, 3}}, {{1, 2, 3}}};
    bad = 0;
    vis_ElemNodeJacobianLine(0, SYS_SHAPE_LINE, 2, raw(dot), v, &bad);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.0);
}

TEST(KitNodeJacobian, Surfaces)
{
    Coords q = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}};
    double v[9];
    int bad = 7;
    std::fill(v, v + 9, sentinel);
    vis_ElemNodeJacobianSurf(1, SYS_SHAPE_QUADRILATERAL, 2, 0, raw(q), v, &bad);
    EXPECT_EQ(bad, 0);
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(v[k], 0.25, 1e-15);
    EXPECT_EQ(v[4], sentinel);

    // corner 2 pushed across the diagonal folds the element there
    q[2] = {0.2, 0.2, 0};
    vis_ElemCornerJacSurf(1, SYS_SHAPE_QUADRILATERAL, 2, 0, raw(q), v, &bad);
    EXPECT_EQ(bad, 1);
    EXPECT_GT(v[0], 0);
    EXPECT_NEAR(v[2], -0.15, 1e-15);

    // six-node triangle, all nodes
    Coords t = natural(SYS_SHAPE_TRIANGLE, 3);
    std::fill(v, v + 9, sentinel);
    vis_ElemNodeJacobianSurf(0, SYS_SHAPE_TRIANGLE, 3, 0, raw(t), v, &bad);
    EXPECT_EQ(bad, 0);
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(v[k], 1.0, 1e-14) << k;
    EXPECT_EQ(v[6], sentinel);

    // coincident first corners
    t[1] = t[0];
    vis_ElemNodeJacobianSurf(1, SYS_SHAPE_TRIANGLE, 3, 0, raw(t), v, &bad);
    EXPECT_EQ(bad, 1);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(v[k], 0.0);
}

TEST(KitNodeJacobian, PolygonCornersOnlyEvaluatesNothing)
{
    const Coords p = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}, {{0, 0, 0}}};
    int n = 0;
    vis_ElemNodeNum(SYS_SHAPE_POLYGON, 5, 0, 0, &n);
    ASSERT_GT(n, 0);
    ASSERT_LE(n, 5);
    double v[6];
    std::fill(v, v + 6, sentinel);
    int bad = 7;
    vis_ElemNodeJacobianSurf(1, SYS_SHAPE_POLYGON, 5, 0, raw(p), v, &bad);
    EXPECT_EQ(bad, 0);
    for (double d : v)
        EXPECT_EQ(d, sentinel);
    vis_ElemNodeJacobianSurf(0, SYS_SHAPE_POLYGON, 5, 0, raw(p), v, &bad);
    for (int k = 0; k < n; k++)
        EXPECT_NE(v[k], sentinel) << k;
    EXPECT_EQ(v[n], sentinel);
}
} // namespace test_vis_nodejac
