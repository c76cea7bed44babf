// Spatial derivatives: linear fields over affine images of every form give
// their gradients exactly; the gradient operator reproduces a displacement
// gradient; singular and oversized elements give zeros; node determinants
// flag an inverted corner.
#include "shapefunc_test_util.h"
#include "vis_deriv.h"
#include "vis_massmat.h"
#include "vis_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_deriv
{

namespace test_elem_deriv
{

namespace
{
using elemtest::Topo;

// An affine map x = A p + b from natural to global coordinates. Under it the Jacobian is the same
// at every point of an element, which is what makes exact expected values possible.
struct Map
{
    double A[3][3], b[3];
};

Map randomMap(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-0.4, 0.4);
    Map m;
    for (int r = 0; r < 3; r++)
    {
        // Diagonal entries lie between 1.1 and 1.9, and the two others in a row add up to at most
        // 0.8 in size. A is thus diagonally dominant, so it can be inverted and its determinant is
        // positive.
        for (int c = 0; c < 3; c++)
            m.A[r][c] = (r == c ? 1.5 : 0.0) + u(rng);
        m.b[r] = 3 * u(rng);
    }
    return m;
}

// Returns the nodes as flat x, y, z triples in natural node order, ready to be cast to rows of
// three.
std::vector<double> mapped(const Topo& t, const Map& m)
{
    std::vector<double> x;
    for (auto& p : elemtest::natCoords(t))
        for (int c = 0; c < 3; c++)
            x.push_back(m.A[c][0] * p[0] + m.A[c][1] * p[1] + m.A[c][2] * p[2] + m.b[c]);
    return x;
}

double det3(const double A[3][3])
{
    return A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
           A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
           A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
}

// Tells which solid forms the exact checks can use. The mask drops the flag bits kept above the
// order in maxj, so a form with flags but order 0 still counts as order 0: 0x60000 & 0xffff is 0.
bool inSweep(const Topo& t)
{
    // The pyramid's collapsed map is no affine image; one layer is flat.
    return t.shape != 5 && !(t.shape >= 6 && (t.maxj & 0xffff) == 0 && t.maxk == 1);
}

TEST(KitElemDerivSweep, SolidsGiveExactGradientsAndDeterminants)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (const Topo& t : sftest::sweepForms(false))
    {
        if (sftest::dimOf(t.shape) != 3 || !inSweep(t))
            continue;
        const Map m = randomMap(rng);
        const std::vector<double> x = mapped(t, m);
        const std::vector<float> xf(x.begin(), x.end());
        const int n = elemtest::nodeNum(t);
        const double g[3] = {u(rng), u(rng), u(rng)};
        std::vector<double> f(n);
        // A linear field with gradient g. The added 0.5 must have no effect, which holds only if
        // the derivatives of the shape functions sum to zero.
        for (int k = 0; k < n; k++)
            f[k] = g[0] * x[3 * k] + g[1] * x[3 * k + 1] + g[2] * x[3 * k + 2] + 0.5;
        for (int trial = 0; trial < 2; trial++)
        {
            const sftest::Point p = sftest::randomPoint(t.shape, rng);
            const double rst[3] = {p[0], p[1], p[2]};
            const float rstf[3] = {(float)p[0], (float)p[1], (float)p[2]};
            // Outputs start at -9, so an entry the routine fails to write spoils the sums below.
            std::vector<double> d(3 * n, -9);
            // The operator holds 27 floats a node: nine for each of the three displacement
            // components, one for each entry of the gradient.
            std::vector<float> df(3 * n, -9), b(27 * n, -9);
            vis_ElemGlobalDerivs3D(t.shape, t.maxi, t.maxj, t.maxk, (const double(*)[3])x.data(),
                                   rst, (double(*)[3])d.data());
            vis_ElemGlobalDerivs3Df(t.shape, t.maxi, t.maxj, t.maxk, (const float(*)[3])xf.data(),
                                    rstf, (float(*)[3])df.data());
            vis_ElemGradMatrixf(t.shape, t.maxi, t.maxj, t.maxk, n, (const float(*)[3])xf.data(),
                                rstf, (float(*)[27])b.data());
            for (int c = 0; c < 3; c++)
            {
                double s = 0, sum = 0, sf = 0;
                for (int k = 0; k < n; k++)
                {
                    s += d[3 * k + c] * f[k];
                    sum += d[3 * k + c];
                    // Float derivatives are applied to the double field, so the error comes from
                    // the float routine and its rounded input; this is why the bound is 2e-3 and
                    // not 1e-10.
                    sf += df[3 * k + c] * f[k];
                }
                EXPECT_NEAR(s, g[c], 1e-10) << elemtest::name(t);
                EXPECT_NEAR(sum, 0.0, 1e-10) << elemtest::name(t);
                EXPECT_NEAR(sf, g[c], 2e-3) << elemtest::name(t);
            }
            // Node vectors u = A x: the operator gives du_i/dx_j at 3j + i.
            double grad[9] = {};
            for (int k = 0; k < n; k++)
                for (int r = 0; r < 3; r++)
                {
                    // The displacement is A times the global position, not the natural one, so its
                    // gradient with respect to x is A itself.
                    double uk = 0;
                    for (int c = 0; c < 3; c++)
                        uk += m.A[r][c] * x[3 * k + c];
                    for (int col = 0; col < 9; col++)
                        grad[col] += b[27 * k + 9 * r + col] * uk;
                }
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 3; i++)
                    EXPECT_NEAR(grad[3 * j + i], m.A[i][j], 2e-3) << elemtest::name(t);
        }
        // Volume from the rule: the mass product of ones sums to the
        // reference volume times det A.
        {
            // Volumes in natural coordinates: 1/6 for shape 4, 1 for shape 6, and 8 for the cube
            // of side 2 that is left. Shape 5 never gets here, as inSweep rejects it.
            const double ref = t.shape == 4 ? 1.0 / 6 : t.shape == 6 ? 1.0 : 8.0;
            std::vector<double> ones(n, 1.0), lumped(n, -9);
            // Shape functions sum to one, so the mass matrix times a vector of ones has entries
            // that add up to the integral of 1, which is the volume.
            vis_SolidMassMult(t.shape, t.maxi, t.maxj, t.maxk, x.data(), 1, ones.data(),
                              lumped.data());
            double vol = 0;
            for (double mk : lumped)
                vol += mk;
            EXPECT_NEAR(vol, ref * det3(m.A), 1e-10) << elemtest::name(t);
        }
        // Determinants at every node and at the corners are det A.
        for (int corners : {0, 1})
        {
            // The first argument picks corners or all nodes, and with it how many determinants are
            // written; the array has to be sized to match.
            const int cnt = corners ? elemtest::cornerNum(t) : n;
            std::vector<double> det(cnt, -9);
            // Starts at -1, so the expected 0 shows that the flag was written and that no
            // determinant was found bad.
            int bad = -1;
            vis_ElemNodeJacobianDets(corners, t.shape, t.maxi, t.maxj, t.maxk,
                                     (const double(*)[3])x.data(), det.data(), &bad);
            EXPECT_EQ(bad, 0) << elemtest::name(t);
            for (int i = 0; i < cnt; i++)
                EXPECT_NEAR(det[i], det3(m.A), 1e-10) << elemtest::name(t) << " " << i;
        }
    }
}

TEST(KitElemDerivSweep, SurfacesGiveInPlaneGradients)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(-1, 1);
    for (const Topo& t : sftest::sweepForms(false))
    {
        if (sftest::dimOf(t.shape) != 2)
            continue;
        const Map m = randomMap(rng);
        const std::vector<double> x = mapped(t, m);
        const std::vector<float> xf(x.begin(), x.end());
        const int n = elemtest::nodeNum(t);
        const double g[3] = {u(rng), u(rng), u(rng)};
        // In-plane part of g: g - (g.n) n with n the unit normal.
        double nn[3] = {m.A[1][0] * m.A[2][1] - m.A[2][0] * m.A[1][1],
                        m.A[2][0] * m.A[0][1] - m.A[0][0] * m.A[2][1],
                        m.A[0][0] * m.A[1][1] - m.A[1][0] * m.A[0][1]};
        // nn is the cross product of the first two columns of A, the tangents of the mapped
        // surface. Its length l is therefore also the factor by which areas grow, used for ref
        // below.
        const double l = std::sqrt(nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]);
        // Divided by l squared because nn is not a unit vector. With nn = (0, 0, 2) and g = (0, 0,
        // 3), gn is 6 / 4 = 1.5, and gn * nn gives back the 3 to be removed.
        const double gn = (g[0] * nn[0] + g[1] * nn[1] + g[2] * nn[2]) / (l * l);
        std::vector<double> f(n);
        for (int k = 0; k < n; k++)
            f[k] = g[0] * x[3 * k] + g[1] * x[3 * k + 1] + g[2] * x[3 * k + 2];
        const sftest::Point p = sftest::randomPoint(t.shape, rng);
        const double rs[2] = {p[0], p[1]};
        const float rsf[2] = {(float)p[0], (float)p[1]};
        std::vector<double> d(3 * n, -9);
        std::vector<float> df(3 * n, -9);
        vis_ElemGlobalDerivsSurf(t.shape, t.maxi, t.maxj, (const double(*)[3])x.data(), rs,
                                 (double(*)[3])d.data());
        vis_ElemGlobalDerivsSurff(t.shape, t.maxi, t.maxj, (const float(*)[3])xf.data(), rsf,
                                  (float(*)[3])df.data());
        for (int c = 0; c < 3; c++)
        {
            double s = 0, sf = 0;
            for (int k = 0; k < n; k++)
                s += d[3 * k + c] * f[k], sf += df[3 * k + c] * f[k];
            // A surface knows the field only at its own points, so the part of g along the normal
            // can't be recovered and must be absent from the result.
            EXPECT_NEAR(s, g[c] - gn * nn[c], 1e-10) << elemtest::name(t);
            EXPECT_NEAR(sf, g[c] - gn * nn[c], 2e-3) << elemtest::name(t);
        }
        // Area by the rule and by the mass product of ones.
        {
            // The reference triangle has area 1/2 and the reference square 4. The area rule and
            // the mass product reach the same total by separate calls.
            const double ref = (t.shape == 2 ? 0.5 : 4.0) * l;
            double area = -1;
            vis_SurfArea(t.shape, t.maxi, t.maxj, x.data(), &area);
            std::vector<double> ones(n, 1.0), mm(n, -9);
            vis_SurfMassMult(t.shape, t.maxi, t.maxj, x.data(), 1, ones.data(), mm.data());
            double tot = 0;
            for (double mk : mm)
                tot += mk;
            EXPECT_NEAR(area, ref, 1e-10) << elemtest::name(t);
            EXPECT_NEAR(tot, ref, 1e-10) << elemtest::name(t);
        }
        // The same element laid in the plane with 2-D coordinates.
        std::vector<float> xy;
        // This map of the plane has determinant 1.2 * 0.9 + 0.3 * 0.2 = 1.14, so the flat element
        // is neither collapsed nor turned over.
        for (auto& q : elemtest::natCoords(t))
            xy.insert(xy.end(),
                      {float(1.2 * q[0] + 0.3 * q[1] + 1), float(-0.2 * q[0] + 0.9 * q[1])});
        std::vector<float> d2(2 * n, -9);
        vis_ElemGlobalDerivs2Df(t.shape, t.maxi, t.maxj, (const float(*)[2])xy.data(), rsf,
                                (float(*)[2])d2.data());
        double s0 = 0, s1 = 0;
        for (int k = 0; k < n; k++)
        {
            // The field 2x - 3y has the gradient (2, -3) everywhere, whatever the element or the
            // point.
            const double fk = 2 * xy[2 * k] - 3 * xy[2 * k + 1];
            s0 += d2[2 * k] * fk, s1 += d2[2 * k + 1] * fk;
        }
        EXPECT_NEAR(s0, 2.0, 1e-3) << elemtest::name(t);
        EXPECT_NEAR(s1, -3.0, 1e-3) << elemtest::name(t);
    }
}

TEST(KitElemDerivLine, LinesOfTwoToFourNodes)
{
    const float two[2][3] = {{1, 1, 1}, {3, 1, 1}};
    float a[2][3], b[2][3];
    // A count of 0 is read as two nodes, and the results must match bit for bit.
    vis_LineGlobalDerivsf(0, two, a, 0.3f);
    vis_LineGlobalDerivsf(2, two, b, 0.3f);
    for (int k = 0; k < 2; k++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(a[k][c], b[k][c]);
    // The ends are 2 apart, so the derivatives are -1/2 and 1/2 at any point of the line.
    EXPECT_FLOAT_EQ(a[0][0], -0.5f);
    EXPECT_FLOAT_EQ(a[1][0], 0.5f);
    // A graded straight 4-node line along (0, 3, 4)/5: for f = arc length,
    // sum of d_k f_k is the unit direction.
    const float dir[3] = {0, 0.6f, 0.8f};
    // Distances in order along the line. The inner nodes are off the even thirds, about 0.83 and
    // 1.67, so the Jacobian changes from point to point and can't be taken as half the length.
    const float s[4] = {0, 0.5f, 1.6f, 2.5f};
    float x[4][3], d[4][3];
    for (int k = 0; k < 4; k++)
        for (int c = 0; c < 3; c++)
            x[k][c] = s[k] * dir[c];
    vis_LineGlobalDerivsf(4, x, d, -0.2f);
    for (int c = 0; c < 3; c++)
    {
        float sum = 0;
        for (int k = 0; k < 4; k++)
            sum += d[k][c] * s[k];
        EXPECT_NEAR(sum, dir[c], 1e-5);
    }
}

TEST(KitElemDerivDegenerate, SingularAndOversizedGiveZeros)
{
    // Flat hexahedron: determinant 0, no inverse, zero derivatives.
    const Topo hex{7, 2, 0, 0};
    std::vector<double> x;
    for (auto& p : elemtest::natCoords(hex))
        x.insert(x.end(), {p[0], p[1], 0.0});
    std::vector<float> xf(x.begin(), x.end());
    const double rst[3] = {0.1, 0.2, 0.3};
    const float rstf[3] = {0.1f, 0.2f, 0.3f};
    // Filled with -9 because zeros are the expected answer: a routine that returned early without
    // clearing its output would fail.
    std::vector<double> d(24, -9);
    std::vector<float> df(24, -9), b(8 * 27, -9);
    vis_ElemGlobalDerivs3D(7, 2, 0, 0, (const double(*)[3])x.data(), rst, (double(*)[3])d.data());
    vis_ElemGlobalDerivs3Df(7, 2, 0, 0, (const float(*)[3])xf.data(), rstf, (float(*)[3])df.data());
    vis_ElemGradMatrixf(7, 2, 0, 0, 8, (const float(*)[3])xf.data(), rstf, (float(*)[27])b.data());
    for (double v : d)
        EXPECT_EQ(v, 0.0);
    for (float v : df)
        EXPECT_EQ(v, 0.0f);
    for (float v : b)
        EXPECT_EQ(v, 0.0f);
    // Collinear triangle, coincident line ends, a 2-D triangle of zero area.
    const double tri[3][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    const double rs[2] = {0.2, 0.2};
    double dt[3][3];
    std::fill(&dt[0][0], &dt[0][0] + 9, -9.0);
    vis_ElemGlobalDerivsSurf(2, 2, 0, tri, rs, dt);
    for (auto& row : dt)
        for (double v : row)
            EXPECT_EQ(v, 0.0);
    const float same[2][3] = {{1, 2, 3}, {1, 2, 3}};
    float dl[2][3] = {{-9, -9, -9}, {-9, -9, -9}};
    vis_LineGlobalDerivsf(2, same, dl, 0.0f);
    for (auto& row : dl)
        for (float v : row)
            EXPECT_EQ(v, 0.0f);
    const float flat2[3][2] = {{0, 0}, {1, 1}, {2, 2}}, rs2[2] = {0.2f, 0.2f};
    float d2[3][2] = {{-9, -9}, {-9, -9}, {-9, -9}};
    vis_ElemGlobalDerivs2Df(2, 2, 0, flat2, rs2, d2);
    for (auto& row : d2)
        for (float v : row)
            EXPECT_EQ(v, 0.0f);
    // Past the scratch: a 5 x 5 surface grid and a 5-node line.
    std::vector<double> grid(75);
    // An even grid in the plane z = 0, with node 7 at (2, 1). Nothing about its shape is singular,
    // so the zeros expected below come from the size alone.
    for (int k = 0; k < 25; k++)
        grid[3 * k] = k % 5, grid[3 * k + 1] = k / 5;
    std::vector<double> dg(75, -9);
    vis_ElemGlobalDerivsSurf(3, 5, 5, (const double(*)[3])grid.data(), rs, (double(*)[3])dg.data());
    for (double v : dg)
        EXPECT_EQ(v, 0.0);
    // Evenly spaced again, so it is the node count, not the geometry, that leads to zeros.
    const float five[5][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    float d5[5][3];
    std::fill(&d5[0][0], &d5[0][0] + 15, -9.0f);
    vis_LineGlobalDerivsf(5, five, d5, 0.0f);
    for (auto& row : d5)
        for (float v : row)
            EXPECT_EQ(v, 0.0f);
}

TEST(KitElemDerivDets, CornerPushedThroughIsFlagged)
{
    // Unit cube with corner 6 pushed through the opposite corner region.
    const Topo hex{7, 2, 0, 0};
    std::vector<double> x;
    for (auto& p : elemtest::natCoords(hex))
        for (int c = 0; c < 3; c++)
            x.push_back((1 + p[c]) / 2);
    // Corner 6 moves from (1, 1, 1) to (-0.5, -0.5, -0.5). Its edges to the three neighbours then
    // give a determinant of -3.5 / 8 = -0.4375, while corner 0, which shares no edge with it,
    // keeps 1/8.
    x[3 * 6] = x[3 * 6 + 1] = x[3 * 6 + 2] = -0.5;
    double det[8];
    int bad = -1;
    // The first argument 1 asks for corners only. The results are in corner order, so det[6]
    // belongs to the moved corner.
    vis_ElemNodeJacobianDets(1, 7, 2, 0, 0, (const double(*)[3])x.data(), det, &bad);
    EXPECT_EQ(bad, 1);
    EXPECT_LT(det[6], 0.0);
    EXPECT_GT(det[0], 0.0);
    // A full 3 x 3 x 3 grid: corners come from its own layer count.
    const Topo full{7, 3, 3, 3};
    std::vector<double> xg;
    for (auto& p : elemtest::natCoords(full))
        for (int c = 0; c < 3; c++)
            xg.push_back(2 * p[c]);
    double dg[8];
    vis_ElemNodeJacobianDets(1, 7, 3, 3, 3, (const double(*)[3])xg.data(), dg, &bad);
    EXPECT_EQ(bad, 0);
    for (double v : dg)
        EXPECT_NEAR(v, 8.0, 1e-12);
}

TEST(KitElemDerivSweep, LinearTetrahedronIsConstant)
{
    const double x[4][3] = {{0.1, 0, 0}, {1.2, 0.1, 0}, {0.2, 0.9, 0.1}, {0.3, 0.2, 1.1}};
    double a[4][3], b[4][3];
    // Both points lie inside the tetrahedron, with coordinate sums 0.3 and 0.9. Its shape
    // functions are linear, so their gradients can't depend on the point, and only rounding may
    // separate the two results.
    const double p1[3] = {0.1, 0.1, 0.1}, p2[3] = {0.6, 0.2, 0.1};
    vis_ElemGlobalDerivs3D(4, 2, 0, 0, x, p1, a);
    vis_ElemGlobalDerivs3D(4, 2, 0, 0, x, p2, b);
    for (int k = 0; k < 4; k++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(a[k][c], b[k][c], 1e-14);
}
} // namespace
} // namespace test_elem_deriv

} // namespace test_elem_deriv
