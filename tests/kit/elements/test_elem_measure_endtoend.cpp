// A curved 20-node hexahedron measured the way the result objects do it:
// its volume integrated from rule points and Jacobian determinants, its
// faces' areas and normals, its node determinants, and a field's gradient.
// The map x = s (xi, eta (1 + g xi^2), zeta + b xi^2) + o lies in the
// element's own function space, so every quantity has a closed form.
#include "elem_test_util.h"
#include "vis_deriv.h"
#include "vis_intrule.h"
#include "vis_jacobian.h"
#include "vis_massmat.h"
#include "vis_measure.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_measure_endtoend
{

namespace test_elem_measure_endtoend
{

namespace
{
using elemtest::Topo;

const double s = 1.5, g = 0.3, b = 0.2, o[3] = {2, -1, 0.5};

void place(const double xi[3], double x[3])
{
    x[0] = s * xi[0] + o[0];
    x[1] = s * xi[1] * (1 + g * xi[0] * xi[0]) + o[1];
    x[2] = s * (xi[2] + b * xi[0] * xi[0]) + o[2];
}

TEST(KitElemMeasureEndToEnd, CurvedQuadraticHexahedron)
{
    const Topo hex{7, 3, 0, 0};
    const int n = elemtest::nodeNum(hex);
    ASSERT_EQ(n, 20);
    const auto nat = elemtest::natCoords(hex);
    std::vector<double> x(3 * n);
    for (int k = 0; k < n; k++)
        place(nat[k].data(), &x[3 * k]);
    const auto* X = (const double(*)[3])x.data();

    // Volume: det J = s^3 (1 + g xi^2), integral 8 s^3 (1 + g/3).
    const double volume = 8 * s * s * s * (1 + g / 3);
    int npts = 0;
    vis_SolidRuleNum(3, 7, &npts);
    ASSERT_EQ(npts, 27);
    double v = 0;
    for (int i = 0; i < npts; i++)
    {
        double xi[3], w[3], d[20][3], J[9], Ji[9], det;
        vis_SolidGaussPoint(7, i, npts, xi, w);
        vis_ElemShapeFunc3D(2, 7, 3, 0, 0, xi, nullptr, &d[0][0]);
        vis_ElemJacobian(n, d, X, J);
        vut_invMat3d(1, J, Ji, &det);
        EXPECT_NEAR(det, s * s * s * (1 + g * xi[0] * xi[0]), 1e-12);
        v += w[0] * w[1] * w[2] * det;
    }
    EXPECT_NEAR(v, volume, 1e-12);
    // The consistent mass product of ones sums to the same volume.
    std::vector<double> ones(n, 1.0), lumped(n);
    vis_SolidMassMult(7, 3, 0, 0, x.data(), 1, ones.data(), lumped.data());
    double total = 0;
    for (double m : lumped)
        total += m;
    EXPECT_NEAR(total, volume, 1e-12);

    // Node determinants: s^3 (1 + g xi_k^2); the corners come first.
    std::vector<double> det(n);
    int bad = -1;
    vis_ElemNodeJacobianDets(0, 7, 3, 0, 0, X, det.data(), &bad);
    EXPECT_EQ(bad, 0);
    for (int k = 0; k < n; k++)
        EXPECT_NEAR(det[k], s * s * s * (1 + g * nat[k][0] * nat[k][0]), 1e-12) << k;
    double cdet[8];
    vis_ElemNodeJacobianDets(1, 7, 3, 0, 0, X, cdet, &bad);
    for (double d : cdet)
        EXPECT_NEAR(d, s * s * s * (1 + g), 1e-12);

    // Faces: xi = +-1 are flat rectangles 2s(1 + g) by 2s; zeta = +-1 are
    // parabolic cylinders of area 2 s^2 * integral (1 + g t^2) sqrt(1 + 4 b^2 t^2).
    double curved = 0;
    const int steps = 2000;
    for (int i = 0; i <= steps; i++)
    {
        const double t = -1 + 2.0 * i / steps;
        const double f = (1 + g * t * t) * std::sqrt(1 + 4 * b * b * t * t);
        curved += f * ((i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2));
    }
    curved *= 2.0 / (3 * steps) * 2 * s * s;
    int nfaces = 0, flatSeen = 0, curvedSeen = 0;
    vis_ShapeFaceNum(7, 0, &nfaces);
    for (int f = 0; f < nfaces; f++)
    {
        int fshape, fmaxi, fmaxj, num = 0, ix[9];
        vis_ElemFaceTopology(7, 3, 0, 0, f, &fshape, &fmaxi, &fmaxj);
        vis_ElemFaceNodes(7, 3, 0, 0, f, &num, ix);
        ASSERT_EQ(num, 8);
        std::vector<double> fx;
        double mean[3] = {0, 0, 0};
        for (int k = 0; k < num; k++)
            for (int c = 0; c < 3; c++)
                fx.push_back(x[3 * ix[k] + c]), mean[c] += nat[ix[k]][c] / num;
        double area = -1;
        vis_SurfArea(fshape, fmaxi, fmaxj, fx.data(), &area);
        std::vector<double> fones(num, 1.0), fl(num);
        vis_SurfMassMult(fshape, fmaxi, fmaxj, fx.data(), 1, fones.data(), fl.data());
        double ftotal = 0;
        for (double m : fl)
            ftotal += m;
        EXPECT_NEAR(ftotal, area, 1e-12);
        std::vector<double> nrm(3 * num);
        vis_ElemNodeNormals(fshape, fmaxi, fmaxj, (const double(*)[3])fx.data(),
                            (double(*)[3])nrm.data());
        if (std::fabs(std::fabs(mean[0]) - 1) < 1e-12)
        {
            flatSeen++;
            EXPECT_NEAR(area, 4 * s * s * (1 + g), 1e-12);
            for (int k = 0; k < num; k++)
                EXPECT_EQ(std::fabs(nrm[3 * k]), 1.0);
        }
        else if (std::fabs(std::fabs(mean[2]) - 1) < 1e-12)
        {
            curvedSeen++;
            EXPECT_NEAR(area, curved, 2e-4 * curved);
            // Node normals are along (-2 b xi, 0, 1), up to orientation.
            for (int k = 0; k < num; k++)
            {
                const double xi = nat[ix[k]][0];
                const double l = std::sqrt(1 + 4 * b * b * xi * xi);
                const double dotn = (-2 * b * xi * nrm[3 * k] + nrm[3 * k + 2]) / l;
                EXPECT_NEAR(std::fabs(dotn), 1.0, 1e-12) << f << " " << k;
            }
        }
    }
    EXPECT_EQ(flatSeen, 2);
    EXPECT_EQ(curvedSeen, 2);

    // A linear field is reproduced exactly by the quadratic element, so its
    // gradient comes back at any point; the operator gives a displacement
    // gradient the same way.
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(-1, 1);
    const double grad[3] = {0.7, -1.3, 2.1};
    const double B[3][3] = {{0.1, 0.2, -0.3}, {0.4, -0.5, 0.6}, {0.05, 0.15, 0.25}};
    std::vector<float> xf(x.begin(), x.end());
    for (int trial = 0; trial < 5; trial++)
    {
        const double rst[3] = {u(rng), u(rng), u(rng)};
        const float rstf[3] = {(float)rst[0], (float)rst[1], (float)rst[2]};
        double d[20][3];
        vis_ElemGlobalDerivs3D(7, 3, 0, 0, X, rst, d);
        float bm[20][27];
        vis_ElemGradMatrixf(7, 3, 0, 0, n, (const float(*)[3])xf.data(), rstf, bm);
        double got[3] = {0, 0, 0}, G[9] = {};
        for (int k = 0; k < n; k++)
        {
            const double fk = grad[0] * x[3 * k] + grad[1] * x[3 * k + 1] + grad[2] * x[3 * k + 2];
            for (int c = 0; c < 3; c++)
                got[c] += d[k][c] * fk;
            for (int r = 0; r < 3; r++)
            {
                const double uk =
                    B[r][0] * x[3 * k] + B[r][1] * x[3 * k + 1] + B[r][2] * x[3 * k + 2];
                for (int col = 0; col < 9; col++)
                    G[col] += bm[k][9 * r + col] * uk;
            }
        }
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(got[c], grad[c], 1e-12);
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(G[3 * j + i], B[i][j], 1e-4);
        // The position there is the map itself.
        double p[3], e[3];
        vis_ElemPoint3D(7, 3, 0, 0, X, rst, p);
        place(rst, e);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(p[c], e[c], 1e-12);
    }
}
} // namespace
} // namespace test_elem_measure_endtoend

} // namespace test_elem_measure_endtoend
