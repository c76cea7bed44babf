// Polygons and polyhedra: fan functions, their integration points and the
// centre values of loop lists.
#include "vis_polyfunc.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_shapefunc_poly
{

namespace
{
const std::vector<int> tetFaces = {1, 3, 2, 1, 1, 2, 4, 1, 2, 3, 4, 2, 3, 1, 4, 3};

TEST(KitElemShapeFuncPoly, PolygonValues)
{
    double xi[2] = {2.0 / 3.0, 10.5};
    std::vector<double> v(5, -9), d(10, -9);
    vis_ElemShapeFunc2D(0, 8, 5, 0, xi, v.data(), d.data());
    const double base = (1.0 / 3.0) / 4.0;
    const double want[5] = {base, base + 1.0 / 3.0, base + 1.0 / 3.0, base, 0};
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(v[i], want[i], 1e-15) << i;
    const double wantD[10] = {-0.25, -0.25, 0.75, -0.25, -0.25, 0.75, -0.25, -0.25, 0, 0};
    for (int i = 0; i < 10; i++)
        EXPECT_DOUBLE_EQ(d[i], wantD[i]) << i;

    // float twin, and the centre: every entry but the closing one alike
    float xf[2] = {0.0f, 27.25f};
    std::vector<float> vf(6, -9);
    vis_PolygonShapeFuncf(1, 6, xf, vf.data(), nullptr);
    for (int i = 0; i < 5; i++)
        EXPECT_FLOAT_EQ(vf[i], 0.2f);
    EXPECT_EQ(vf[5], 0.0f);
}

// Any point of any sub-triangle: values sum to 1; the last sub-triangle
// puts its second end on the closing entry.
TEST(KitElemShapeFuncPoly, PolygonSweep)
{
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> u(0, 1);
    for (int maxi = 2; maxi <= 9; maxi++)
        for (int k = 0; k < maxi - 1; k++)
        {
            double xi[2] = {u(rng), 10.0 * k + u(rng)};
            std::vector<double> v(maxi, -9);
            vis_ElemShapeFunc2D(1, 8, maxi, 0, xi, v.data(), nullptr);
            double sum = 0;
            for (double x : v)
                sum += x;
            EXPECT_NEAR(sum, 1.0, 1e-14) << maxi << " " << k;
        }
    // a point past the last sub-triangle writes nothing
    double xi[2] = {0.5, 40.5};
    std::vector<double> v(5, -9);
    vis_ElemShapeFunc2D(1, 8, 5, 0, xi, v.data(), nullptr);
    EXPECT_EQ(v, std::vector<double>(5, -9));
}

TEST(KitElemShapeFuncPoly, PolyhedronAtCentre)
{
    double xi[3] = {0, 35.5, 0.2};
    std::vector<double> v(16, -9), d(48, -9);
    vis_PolyhedronShapeFunc(0, tetFaces.data(), 16, xi, v.data(), d.data());
    for (int e = 0; e < 16; e++)
        EXPECT_NEAR(v[e], e % 4 == 3 ? 0.0 : 1.0 / 12.0, 1e-15) << e;
}

// Partition of unity, the sub-tetrahedron's corners, derivative sums and
// the float twin, at points of every edge of a cube given as six faces.
TEST(KitElemShapeFuncPoly, PolyhedronSweep)
{
    const std::vector<int> cube = {1, 4, 3, 2, 1, 5, 6, 7, 8, 5, 1, 2, 6, 5, 1,
                                   2, 3, 7, 6, 2, 3, 4, 8, 7, 3, 4, 1, 5, 8, 4};
    int n = (int)cube.size(), edges = 0;
    vis_PolyhedronRuleNum(cube.data(), n, &edges);
    ASSERT_EQ(edges, 24);
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> u(0, 1);
    for (int dd = 0; dd < edges; dd++)
    {
        double f = u(rng), z = u(rng) * (1 - f), x = u(rng);
        double xi[3] = {x, 10.0 * dd + f, z};
        std::vector<double> v(n), d(3 * n);
        vis_PolyhedronShapeFunc(0, cube.data(), n, xi, v.data(), d.data());
        double sum = 0, ds[3] = {0, 0, 0};
        for (int e = 0; e < n; e++)
        {
            sum += v[e];
            for (int k = 0; k < 3; k++)
                ds[k] += d[3 * e + k];
        }
        EXPECT_NEAR(sum, 1.0, 1e-14) << dd;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(ds[k], 0.0, 1e-14) << dd;
        // at x = 1 with f + z = 1 the point lies on edge d itself: its
        // first entry holds f and its second z, every other entry 0
        double edgePt[3] = {1.0, 10.0 * dd + f, 1.0 - f};
        vis_PolyhedronShapeFunc(1, cube.data(), n, edgePt, v.data(), nullptr);
        int face = dd / 4, first = face * 5 + dd % 4;
        for (int e = 0; e < n; e++)
            EXPECT_NEAR(v[e],
                        e == first       ? f
                        : e == first + 1 ? 1 - f
                                         : 0.0,
                        1e-12)
                << dd << " " << e;

        // the float twin against the double form at the float-rounded point
        float xf[3] = {(float)x, (float)(10.0 * dd + f), (float)z};
        double xr[3] = {xf[0], xf[1], xf[2]};
        std::vector<float> vf(n);
        vis_PolyhedronShapeFuncf(1, cube.data(), n, xf, vf.data(), nullptr);
        vis_PolyhedronShapeFunc(1, cube.data(), n, xr, v.data(), nullptr);
        for (int e = 0; e < n; e++)
            EXPECT_NEAR(vf[e], v[e], 1e-6);
    }
}

TEST(KitElemShapeFuncPoly, PolyhedronLimits)
{
    // more entries than the routine holds: nothing written
    std::vector<int> big;
    while ((int)big.size() <= 4096)
        big.insert(big.end(), {1, 2, 3, 1});
    std::vector<double> v(big.size(), -9);
    double xi[3] = {0.5, 0.5, 0.2};
    vis_PolyhedronShapeFunc(1, big.data(), (int)big.size(), xi, v.data(), nullptr);
    EXPECT_EQ(v, std::vector<double>(big.size(), -9));

    // a last face without its closing repeat takes no part
    std::vector<int> open = tetFaces;
    open.pop_back();
    std::vector<double> w(15, -9);
    double centre[3] = {0, 5.5, 0};
    vis_PolyhedronShapeFunc(1, open.data(), 15, centre, w.data(), nullptr);
    for (int e = 0; e < 12; e++)
        EXPECT_NEAR(w[e], e % 4 == 3 ? 0.0 : 1.0 / 9.0, 1e-15) << e;
    for (int e = 12; e < 15; e++)
        EXPECT_EQ(w[e], 0.0) << e;
}

TEST(KitElemShapeFuncPoly, PolyhedronRule)
{
    int num = -1;
    vis_PolyhedronRuleNum(tetFaces.data(), 16, &num);
    EXPECT_EQ(num, 12);
    vis_PolyhedronRuleNum(tetFaces.data(), 15, &num);
    EXPECT_EQ(num, 9);
    double xi[3], w[3];
    vis_PolyhedronGaussPoint(tetFaces.data(), 16, 0, xi, w);
    EXPECT_EQ(xi[0], 0.75);
    EXPECT_NEAR(xi[1], 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(xi[2], 1.0 / 3.0, 1e-15);
    EXPECT_EQ(w[0] * w[1] * w[2], 1.0 / 6.0);
    vis_PolyhedronGaussPoint(tetFaces.data(), 16, 11, xi, w);
    EXPECT_NEAR(xi[1], 110 + 1.0 / 3.0, 1e-12);

    vis_PolyhedronRuleNum(tetFaces.data(), 16, &num);
    // integrating the functions over the sub-tetrahedra: each sub-tetrahedron
    // has unit-tetrahedron volume 1/6, so the integral of the sum is 12/6
    double total = 0;
    for (int d = 0; d < num; d++)
    {
        vis_PolyhedronGaussPoint(tetFaces.data(), 16, d, xi, w);
        std::vector<double> v(16);
        vis_PolyhedronShapeFunc(1, tetFaces.data(), 16, xi, v.data(), nullptr);
        for (double x : v)
            total += w[0] * w[1] * w[2] * x;
    }
    EXPECT_NEAR(total, 2.0, 1e-14);
}

TEST(KitElemShapeFuncPoly, CentreValues)
{
    const float square[5] = {1, 2, 3, 4, 1};
    float out[6];
    vis_PolygonCenterValuesf(5, 1, square, out);
    EXPECT_FLOAT_EQ(out[5], 2.5f);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(out[i], square[i]);

    // a one-entry loop copies its row instead of dividing by zero
    const float one[2] = {7, 8};
    float out1[4] = {-1, -1, -1, -1};
    vis_PolygonCenterValuesf(1, 2, one, out1);
    EXPECT_EQ(out1[2], 7.0f);
    EXPECT_EQ(out1[3], 8.0f);

    std::vector<float> in(16, 0.0f), outp(21, -1.0f);
    for (int e = 0; e < 16; e++)
        if (tetFaces[e] == 1)
            in[e] = 1.0f;
    vis_PolyhedronCenterValuesf(16, 4, tetFaces.data(), 1, in.data(), outp.data());
    const float faceMean[4] = {1.0f / 3, 1.0f / 3, 0, 1.0f / 3};
    for (int f = 0; f < 4; f++)
        EXPECT_FLOAT_EQ(outp[16 + f], faceMean[f]) << f;
    EXPECT_FLOAT_EQ(outp[20], 0.25f);

    // loops beyond the given face count stay out of the rows (out has room
    // for two faces and the total only)
    std::vector<float> outr(16 + 3, -1.0f);
    vis_PolyhedronCenterValuesf(16, 2, tetFaces.data(), 1, in.data(), outr.data());
    EXPECT_FLOAT_EQ(outr[16], 1.0f / 3);
    EXPECT_FLOAT_EQ(outr[17], 1.0f / 3);
    EXPECT_FLOAT_EQ(outr[18], 2.0f / 6.0f);

    // an unclosed last face adds nothing to any row
    std::vector<float> outq(20, -1.0f);
    vis_PolyhedronCenterValuesf(15, 4, tetFaces.data(), 1, in.data(), outq.data());
    EXPECT_FLOAT_EQ(outq[15], 1.0f / 3);
    EXPECT_EQ(outq[18], 0.0f);
    EXPECT_FLOAT_EQ(outq[19], 2.0f / 9.0f);
}
} // namespace

} // namespace test_elem_shapefunc_poly
