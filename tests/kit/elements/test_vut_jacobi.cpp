#include "vut_jacobi.h"

#include "vut_eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vut_jacobi
{

namespace
{
struct Result
{
    std::vector<double> eig, Z;
    std::vector<int> idx;
    int nfinite = -1, err = -1;
};

// A and B by columns; both are copied since the solver works in them.
Result solve(int n, std::vector<double> A, std::vector<double> B)
{
    Result r;
    r.eig.assign(n, -7);
    r.Z.assign(n * n, -7);
    r.idx.assign(n, -7);
    std::vector<double> work(n);
    vut_eigenSymGenJacobi(n, A.data(), B.data(), r.eig.data(), r.Z.data(), work.data(), &r.nfinite,
                          r.idx.data(), &r.err);
    return r;
}

std::vector<double> randomSymmetric(std::mt19937& rng, int n, double diagBoost)
{
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> m(n * n);
    for (int j = 0; j < n; j++)
        for (int i = j; i < n; i++)
            m[i + j * n] = m[j + i * n] = u(rng) + (i == j ? diagBoost : 0);
    return m;
}

TEST(KitMathJacobi, PlaneRotationKernel)
{
    const double G[4] = {1, 10, 100, 1000};
    double x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
    vut_applyPlaneRot(3, G, x, -1, y, 1);
    // pairs (x2, y0), (x1, y1), (x0, y2)
    EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{1 + 60, 2 + 50, 3 + 40}));
    EXPECT_EQ(std::vector<double>(y, y + 3),
              (std::vector<double>{300 + 4000, 200 + 5000, 100 + 6000}));

    double a[4] = {1, 9, 2, 9}, b[2] = {3, 4};
    vut_applyPlaneRot(2, G, a, 2, b, 1);
    EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{31, 9, 42, 9}));
    EXPECT_EQ(std::vector<double>(b, b + 2), (std::vector<double>{3100, 4200}));
    vut_applyPlaneRot(0, G, a, 1, b, 1);
    vut_applyPlaneRot(-2, G, a, 1, b, 1);
    EXPECT_EQ(a[0], 31.0);
    EXPECT_EQ(b[0], 3100.0);
}

TEST(KitMathJacobi, SmallCases)
{
    Result r = solve(1, {6}, {2});
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.nfinite, 1);
    EXPECT_EQ(r.idx[0], 1);
    EXPECT_DOUBLE_EQ(r.eig[0], 3);
    EXPECT_DOUBLE_EQ(r.Z[0], 1 / std::sqrt(2.0));

    r = solve(2, {2, 0, 0, 3}, {4, 0, 0, 9});
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.nfinite, 2);
    EXPECT_EQ(r.idx, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(r.eig[0], 0.5);
    EXPECT_DOUBLE_EQ(r.eig[1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(r.Z[0], 0.5);
    EXPECT_EQ(r.Z[1], 0.0);
    EXPECT_EQ(r.Z[2], 0.0);
    EXPECT_DOUBLE_EQ(r.Z[3], 1.0 / 3);

    // An uncoupled zero mass: infinite eigenvalue at that position.
    r = solve(3, {2, 1, 0, 1, 3, 0, 0, 0, 5}, {1, 0, 0, 0, 1, 0, 0, 0, 0});
    EXPECT_EQ(r.err, 2);
    EXPECT_EQ(r.nfinite, 2);
    EXPECT_EQ(r.idx[2], 0);
    EXPECT_EQ(r.eig[2], 1e15);
    EXPECT_EQ(r.idx[0], 1);
    EXPECT_EQ(r.idx[1], 2);
    std::vector<double> fin = {r.eig[0], r.eig[1]};
    std::sort(fin.begin(), fin.end());
    EXPECT_NEAR(fin[0], 2.5 - std::sqrt(1.25), 1e-13);
    EXPECT_NEAR(fin[1], 2.5 + std::sqrt(1.25), 1e-13);

    // A negative mass gives zT.B.z = -1.
    r = solve(2, {1, 0, 0, 2}, {-1, 0, 0, 4});
    EXPECT_EQ(r.err, 0);
    EXPECT_DOUBLE_EQ(r.eig[0], -1);
    EXPECT_DOUBLE_EQ(r.eig[1], 0.5);
    EXPECT_DOUBLE_EQ(-1.0 * r.Z[0] * r.Z[0], -1.0); // zT.B.z with B00 = -1

    // B indefinite with a coupling no real transformation removes.
    r = solve(2, {0, 1, 1, 0}, {1, 0, 0, -1});
    EXPECT_EQ(r.err, 1);

    r = solve(0, {}, {});
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.nfinite, -1); // nothing written
}

// B = identity: the ordinary eigen decomposition, orthonormal vectors.
TEST(KitMathJacobi, StandardProblemMatchesSymmetricSolver)
{
    std::mt19937 rng(97);
    for (int trial = 0; trial < 20; trial++)
    {
        std::vector<double> A = randomSymmetric(rng, 3, 0);
        std::vector<double> I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        Result r = solve(3, A, I);
        ASSERT_EQ(r.err, 0);
        const double s[6] = {A[0], A[4], A[8], A[1], A[5], A[2]};
        double l[3], V[9];
        vut_eigenSym3d(s, 0, l, 0, V);
        std::vector<double> got = r.eig;
        std::sort(got.begin(), got.end());
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(got[i], l[i], 1e-12);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
            {
                double dot = 0;
                for (int k = 0; k < 3; k++)
                    dot += r.Z[k + i * 3] * r.Z[k + j * 3];
                EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
            }
    }
}

// Random symmetric A and definite B: residuals at rounding level,
// B-orthonormal vectors, and the upper triangles never read.
TEST(KitMathJacobi, GeneralisedProblemResiduals)
{
    std::mt19937 rng(101);
    std::uniform_real_distribution<double> junk(-100, 100);
    for (int n : {2, 4, 4, 4, 7, 12})
    {
        std::vector<double> A = randomSymmetric(rng, n, 0);
        std::vector<double> B = randomSymmetric(rng, n, n); // dominant diagonal: definite
        for (double& v : A)
            v *= 1000; // units far from 1
        Result r = solve(n, A, B);
        ASSERT_EQ(r.err, 0) << n;
        EXPECT_EQ(r.nfinite, n);
        for (int c = 0; c < n; c++)
        {
            EXPECT_EQ(r.idx[c], c + 1);
            const double* z = &r.Z[c * n];
            for (int i = 0; i < n; i++)
            {
                double az = 0, bz = 0;
                for (int k = 0; k < n; k++)
                    az += A[i + k * n] * z[k], bz += B[i + k * n] * z[k];
                EXPECT_NEAR(az, r.eig[c] * bz, 1e-9 * (1 + std::fabs(r.eig[c])))
                    << n << " col " << c;
            }
            for (int c2 = 0; c2 < n; c2++)
            {
                const double* z2 = &r.Z[c2 * n];
                double zbz = 0;
                for (int i = 0; i < n; i++)
                    for (int k = 0; k < n; k++)
                        zbz += z[i] * B[i + k * n] * z2[k];
                EXPECT_NEAR(zbz, c == c2 ? 1.0 : 0.0, 1e-12);
            }
        }

        std::vector<double> A2 = A, B2 = B;
        for (int j = 1; j < n; j++)
            for (int i = 0; i < j; i++)
                A2[i + j * n] = junk(rng), B2[i + j * n] = junk(rng);
        Result r2 = solve(n, A2, B2);
        EXPECT_EQ(r2.eig, r.eig);
        EXPECT_EQ(r2.Z, r.Z);
    }
}
} // namespace

} // namespace test_vut_jacobi
