#include "vut_eigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vut_eigen
{

namespace
{
using cplx = std::complex<double>;

std::vector<double> vec(const double* m, int n)
{
    return std::vector<double>(m, m + n);
}

cplx charPoly(const double* A, cplx l)
{
    cplx m[9];
    for (int i = 0; i < 9; i++)
        m[i] = A[i];
    for (int i = 0; i < 3; i++)
        m[4 * i] -= l;
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

double det3(const double* m)
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Symmetric tensor (xx, yy, zz, xy, yz, zx) as a full 3x3.
void full(const double* s, double* m)
{
    const double f[9] = {s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2]};
    for (int i = 0; i < 9; i++)
        m[i] = f[i];
}

void randomRotation(std::mt19937& rng, double* R)
{
    std::normal_distribution<double> g;
    double q[4], l = 0;
    for (double& c : q)
        c = g(rng), l += c * c;
    l = std::sqrt(l);
    for (double& c : q)
        c /= l;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                         2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                         2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
    for (int i = 0; i < 9; i++)
        R[i] = r[i];
}

void mulMat3(const double* A, const double* B, double* C)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            double sum = 0;
            for (int k = 0; k < 3; k++)
                sum += A[3 * i + k] * B[3 * k + j];
            C[3 * i + j] = sum;
        }
}

// V rows orthonormal, right-handed, and VT.diag(l).V = S.
void expectSymDecomposition(const double* s, const double* l, const double* V, double tol)
{
    double S[9];
    full(s, S);
    double scale = 0;
    for (double v : S)
        scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            double dot = 0, rec = 0;
            for (int k = 0; k < 3; k++)
            {
                dot += V[3 * i + k] * V[3 * j + k];
                rec += V[3 * k + i] * l[k] * V[3 * k + j];
            }
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, tol);
            EXPECT_NEAR(rec, S[3 * i + j], tol * std::max(scale, 1.0));
        }
    EXPECT_NEAR(det3(V), 1.0, tol);
}

TEST(KitMathEigen, CubeRoot)
{
    EXPECT_DOUBLE_EQ(vut_cubeRoot(27), 3);
    EXPECT_DOUBLE_EQ(vut_cubeRoot(-8), -2);
    EXPECT_EQ(vut_cubeRoot(0), 0.0);
}

TEST(KitMathEigen, EigenValueCodes)
{
    struct Case
    {
        const char* name;
        int complexOnly;
        std::vector<double> A;
        int code;
        std::vector<double> r;
    };
    const Case cases[] = {
        {"distinct", 0, {1, 0, 0, 0, 2, 0, 0, 0, 3}, 3, {3, 1, 2}},
        {"rotation", 0, {0, -1, 0, 1, 0, 0, 0, 0, 1}, -3, {1, 0, 1}},
        {"complex only, real roots", 1, {1, 0, 0, 0, 2, 0, 0, 0, 3}, 0, {0, 0, 0}},
        {"complex only, rotation", 1, {0, -1, 0, 1, 0, 0, 0, 0, 1}, -3, {1, 0, 1}},
        {"triple", 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, {1, 0, 0}},
        {"complex only, triple", 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, {0, 0, 0}},
        {"double", 0, {1, 0, 0, 0, 1, 0, 0, 0, 2}, 2, {2, 1, 0}},
        {"zero", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        double r[3] = {9, 9, 9};
        EXPECT_EQ(vut_eigenValues3d(c.complexOnly, c.A.data(), r), c.code) << c.name;
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(r[i], c.r[i], 1e-12) << c.name << " root " << i;
    }
}

// Random general matrices: every root makes det(A - lambda I) vanish and
// every real eigenvector satisfies A.v = lambda.v.
TEST(KitMathEigen, RandomGeneralMatrices)
{
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> u(-3, 3);
    int seen3 = 0, seenComplex = 0;
    for (int trial = 0; trial < 300; trial++)
    {
        double A[9], r[3];
        for (double& a : A)
            a = u(rng);
        int code = vut_eigenValues3d(0, A, r);
        ASSERT_TRUE(code == 3 || code == -3) << trial;
        std::vector<cplx> roots;
        if (code == 3)
        {
            seen3++;
            roots = {r[0], r[1], r[2]};
            EXPECT_GE(r[0], r[2]);
            EXPECT_GE(r[2], r[1]);
        }
        else
        {
            seenComplex++;
            roots = {r[0], cplx(r[1], r[2]), cplx(r[1], -r[2])};
        }
        for (const cplx& l : roots)
            EXPECT_LT(std::abs(charPoly(A, l)), 1e-9 * (1 + std::pow(std::abs(l), 3))) << trial;
        for (int i = 0; i < (code == 3 ? 3 : 1); i++)
        {
            double v[3];
            ASSERT_EQ(vut_eigenVector3d(A, v, r[i]), 1);
            EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-14);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(A[3 * k] * v[0] + A[3 * k + 1] * v[1] + A[3 * k + 2] * v[2],
                            r[i] * v[k], 1e-7)
                    << trial;
        }
        if (code == -3)
        {
            // The complex pair's rows span the invariant plane of A.
            double V[9];
            testing::internal::CaptureStdout();
            compute_complex_eigenvectors(A, r, V);
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out, "") << trial;
            for (int row = 1; row < 3; row++)
            {
                double Av[3], M[9];
                for (int k = 0; k < 3; k++)
                    Av[k] = A[3 * k] * V[3 * row] + A[3 * k + 1] * V[3 * row + 1] +
                            A[3 * k + 2] * V[3 * row + 2];
                for (int k = 0; k < 3; k++)
                    M[k] = V[3 + k], M[3 + k] = V[6 + k], M[6 + k] = Av[k];
                EXPECT_NEAR(det3(M), 0.0, 1e-8) << trial;
                EXPECT_NEAR(V[3 * row] * V[3 * row] + V[3 * row + 1] * V[3 * row + 1] +
                                V[3 * row + 2] * V[3 * row + 2],
                            1.0, 1e-14);
            }
        }
    }
    EXPECT_GT(seen3, 20);
    EXPECT_GT(seenComplex, 20);
}

// p small against q: the smaller of -q/2 +- sqrt(D) is tiny and its cube
// root is not; taken from the difference (or snapped to zero) it moved the
// real root from -1.8452240 to -1.8400669.
TEST(KitMathEigen, ComplexPairWithSmallP)
{
    const double A[9] = {1.0935404116651322,  -1.0322252898329674, 1.1896895706158803,
                         2.7924782574392921,  -1.9623158610456224, 0.31486318724559492,
                         0.92615467971858845, -1.8856597253125,    0.0030868958155192416};
    double r[3];
    ASSERT_EQ(vut_eigenValues3d(0, A, r), -3);
    EXPECT_NEAR(r[0], -1.8452240364999692, 1e-12);
    EXPECT_NEAR(r[1], 0.48976774146749913, 1e-12);
    EXPECT_NEAR(r[2], 1.3391756456498551, 1e-12);
}

TEST(KitMathEigen, EigenVectorCases)
{
    const double D[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    double v[3];
    EXPECT_EQ(vut_eigenVector3d(D, v, 2), 1);
    EXPECT_EQ(vec(v, 3), (std::vector<double>{0, 1, 0}));
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(vut_eigenVector3d(I, v, 1), 0);
    EXPECT_EQ(vec(v, 3), (std::vector<double>{1, 0, 0}));
}

TEST(KitMathEigen, ComplexEigenvectorsAndTheirWarning)
{
    const double rot[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    double r[3], V[9];
    ASSERT_EQ(vut_eigenValues3d(0, rot, r), -3);
    testing::internal::CaptureStdout();
    compute_complex_eigenvectors(rot, r, V);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const double want[9] = {0, 0, 1, 1, 0, 0, 0, -1, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(V[i], want[i], 1e-15) << i;

    // The real eigenvector (1, 0, 1e-9) lies almost in the invariant plane.
    const double d = 1e-9;
    const double nearly[9] = {0, -1, 1 / d, 1, 0, -1 / d, 0, 0, 1};
    ASSERT_EQ(vut_eigenValues3d(0, nearly, r), -3);
    testing::internal::CaptureStdout();
    compute_complex_eigenvectors(nearly, r, V);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: complex eigenvectors are not linearly independent!\n");
}

TEST(KitMathEigen, Symmetric2)
{
    struct Case
    {
        std::vector<double> s;
        int byMag;
        std::vector<double> l, V;
    };
    const Case cases[] = {
        {{1, 1, 0}, 0, {1, 1}, {1, 0, 0, 1}},
        {{3, -5, 0}, 1, {3, -5}, {1, 0, 0, 1}},
        {{3, -5, 0}, 0, {-5, 3}, {0, 1, -1, 0}},
        {{2, 2, 1}, 0, {1, 3}, {std::sqrt(0.5), -std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5)}},
    };
    for (const Case& c : cases)
    {
        double l[2], V[4];
        vut_eigenSym2d(c.s.data(), c.byMag, l, 1, V);
        for (int i = 0; i < 2; i++)
            EXPECT_NEAR(l[i], c.l[i], 1e-15);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(V[i], c.V[i], 1e-15);
        float sf[3] = {(float)c.s[0], (float)c.s[1], (float)c.s[2]}, lf[2], Vf[4];
        vut_eigenSym2f(sf, c.byMag, lf, 1, Vf);
        for (int i = 0; i < 2; i++)
            EXPECT_FLOAT_EQ(lf[i], (float)c.l[i]);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(Vf[i], c.V[i], 1e-7);
    }

    // Random tensors: each vector satisfies its own eigen-equation.
    std::mt19937 rng(47);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int trial = 0; trial < 100; trial++)
    {
        const double s[3] = {u(rng), u(rng), u(rng)};
        double l[2], V[4];
        vut_eigenSym2d(s, trial % 2, l, 1, V);
        for (int i = 0; i < 2; i++)
        {
            EXPECT_NEAR(s[0] * V[2 * i] + s[2] * V[2 * i + 1], l[i] * V[2 * i], 1e-12);
            EXPECT_NEAR(s[2] * V[2 * i] + s[1] * V[2 * i + 1], l[i] * V[2 * i + 1], 1e-12);
        }
    }

    // Float results within 1e-37 of zero become zero.
    const float tiny[3] = {1e-38f, 2, 0};
    float lf[2] = {9, 9}, Vf[4] = {9, 9, 9, 9};
    vut_eigenSym2f(tiny, 0, lf, 0, Vf);
    EXPECT_EQ(lf[0], 0.0f);
    EXPECT_EQ(lf[1], 2.0f);
    EXPECT_EQ(Vf[0], 9.0f); // no vectors asked for
}

TEST(KitMathEigen, Symmetric3Cases)
{
    const std::vector<double> I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    struct Case
    {
        const char* name;
        std::vector<double> s;
        int byMag;
        std::vector<double> l;
        std::vector<double> V; // empty: checked through the decomposition only
    };
    const double r2 = std::sqrt(0.5);
    const Case cases[] = {
        {"diagonal", {2, 3, 4, 0, 0, 0}, 0, {2, 3, 4}, I},
        {"diagonal unsorted", {4, 2, 3, 0, 0, 0}, 0, {2, 3, 4}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
        {"triple", {1, 1, 1, 0, 0, 0}, 0, {1, 1, 1}, I},
        {"zero", {0, 0, 0, 0, 0, 0}, 0, {0, 0, 0}, I},
        {"double", {1, 1, 2, 0, 0, 0}, 0, {1, 1, 2}, I},
        {"plane", {1, 2, 0, 0.5, 0, 0}, 0, {0, 1.5 - r2, 1.5 + r2}, {}},
        {"plane by magnitude", {1, 2, 0, 0.5, 0, 0}, 1, {0, 1.5 - r2, 1.5 + r2}, {}},
        {"magnitude order", {-3, 1, 2, 0, 0, 0}, 1, {1, 2, -3}, {}},
        {"magnitude tie keeps order", {2, -2, 1, 0, 0, 0}, 1, {1, 2, -2}, {}},
        {"general", {2, 2, 2, 1, 1, 1}, 0, {1, 1, 4}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        double l[3], V[9];
        vut_eigenSym3d(c.s.data(), c.byMag, l, 1, V);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(l[i], c.l[i], 1e-14);
        if (!c.V.empty())
        {
            for (int i = 0; i < 9; i++)
                EXPECT_NEAR(V[i], c.V[i], 1e-15) << i;
        }
        expectSymDecomposition(c.s.data(), l, V, 1e-13);
        if (std::string(c.name) == "plane")
        {
            EXPECT_EQ(vec(V, 3), (std::vector<double>{0, 0, 1}));
            EXPECT_EQ(V[5], 0.0);
            EXPECT_EQ(V[8], 0.0);
        }
    }
}

// Two principal values 2.4314929 that the cubic returns 4.8e-8 apart,
// more than the vector tolerance: both of their rows used to come out along
// the same direction.
TEST(KitMathEigen, Symmetric3NearlyRepeated)
{
    const double s[6] = {-2.0622705824301293, 1.3884816927547801, 2.1054015901002239,
                         2.164958590529777,   -0.583195418965196, 1.2105276705244139};
    double l[3], V[9];
    vut_eigenSym3d(s, 0, l, 1, V);
    EXPECT_NEAR(l[0], -3.431373108181127, 1e-12);
    EXPECT_NEAR(l[1], 2.4314929043030009, 1e-7);
    EXPECT_NEAR(l[2], 2.4314929043030009, 1e-7);
    expectSymDecomposition(s, l, V, 1e-7);
}

// Random symmetric tensors, distinct and with repeated eigenvalues.
TEST(KitMathEigen, Symmetric3Random)
{
    std::mt19937 rng(53);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int trial = 0; trial < 400; trial++)
    {
        double s[6];
        if (trial < 200)
        {
            for (double& v : s)
                v = u(rng);
        }
        else
        {
            // Q.diag(d).QT with a repeated entry in one of three places.
            double Q[9], d[3] = {u(rng), u(rng), u(rng)};
            d[(trial + 1) % 3] = d[trial % 3];
            randomRotation(rng, Q);
            double S[9];
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                {
                    S[3 * i + j] = 0;
                    for (int k = 0; k < 3; k++)
                        S[3 * i + j] += Q[3 * i + k] * d[k] * Q[3 * j + k];
                }
            const double t[6] = {
                S[0], S[4], S[8], (S[1] + S[3]) / 2, (S[5] + S[7]) / 2, (S[2] + S[6]) / 2};
            for (int i = 0; i < 6; i++)
                s[i] = t[i];
        }
        const int byMag = trial % 2;
        double l[3], V[9];
        vut_eigenSym3d(s, byMag, l, 1, V);
        SCOPED_TRACE(trial);
        for (int i = 0; i < 2; i++)
            EXPECT_LE(byMag ? std::fabs(l[i]) : l[i], byMag ? std::fabs(l[i + 1]) : l[i + 1]);
        expectSymDecomposition(s, l, V, 1e-7);

        float sf[6], lf[3], Vf[9];
        for (int i = 0; i < 6; i++)
            sf[i] = (float)s[i];
        vut_eigenSym3f(sf, byMag, lf, 0, Vf);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(lf[i], l[i], 1e-4);
    }
}

TEST(KitMathEigen, PolarDecomposition)
{
    std::mt19937 rng(59);
    std::uniform_real_distribution<double> u(-2, 2);
    double R[9], U[6];
    int err = -1;

    double Q[9];
    randomRotation(rng, Q);
    vut_polarDecomp3d(Q, R, U, &err);
    EXPECT_EQ(err, 0);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(R[i], Q[i], 1e-14);
    const double unitStretch[6] = {1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(U[i], unitStretch[i], 1e-14);

    const double D[9] = {2, 0, 0, 0, 3, 0, 0, 0, 4};
    vut_polarDecomp3d(D, R, U, &err);
    EXPECT_EQ(err, 0);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(R[i], i % 4 == 0 ? 1.0 : 0.0, 1e-15);
    const double dStretch[6] = {2, 3, 4, 0, 0, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(U[i], dStretch[i], 1e-14);

    // Singular F: a zero last column (plane path of F^T.F), a zero middle one
    // (diagonal path), zero middle columns in general position, where the
    // eigenvalue found for the zero stretch is rounding and not 0, a zero row
    // (a flat element's thickness direction), and general rank 1 and 2 forms.
    std::vector<std::vector<double>> singular = {{1, 2, 0, 3, 4, 0, 5, 6, 0},
                                                 {2, 0, 0, 0, 0, 0, 0, 0, 3},
                                                 {1, 0, 2, 3, 0, 1, 0, 0, 5},
                                                 {0.3, 0, 1.7, -2, 0, 0.4, 1.1, 0, 0.9},
                                                 {0.8, -0.6, 0.3, 0.2, 0.9, -0.4, 0, 0, 0}};
    for (double s2 : {1.0, 0.0})
        for (double s3 : {0.0, 1e-10})
        {
            double Q1[9], Q2[9], A[9], F[9];
            randomRotation(rng, Q1);
            randomRotation(rng, Q2);
            const double D[9] = {1.5, 0, 0, 0, s2, 0, 0, 0, s3 * s2};
            mulMat3(Q1, D, A);
            mulMat3(A, Q2, F);
            singular.emplace_back(F, F + 9);
        }
    for (const std::vector<double>& F : singular)
    {
        double Rk[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7}, Uk[6] = {7, 7, 7, 7, 7, 7};
        err = -1;
        vut_polarDecomp3d(F.data(), Rk, Uk, &err);
        EXPECT_EQ(err, 1) << F[0] << " " << F[1] << " " << F[2];
        EXPECT_EQ(Rk[0], 7.0);
        EXPECT_EQ(Uk[0], 7.0);
    }
    // A thin but sound plate still decomposes.
    {
        double Q1[9], Q2[9], A[9], F[9];
        randomRotation(rng, Q1);
        randomRotation(rng, Q2);
        const double D[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1e-3};
        mulMat3(Q1, D, A);
        mulMat3(A, Q2, F);
        vut_polarDecomp3d(F, R, U, &err);
        ASSERT_EQ(err, 0);
        double Rq[9];
        mulMat3(Q1, Q2, Rq);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(R[i], Rq[i], 1e-9);
    }

    for (int trial = 0; trial < 50; trial++)
    {
        double F[9];
        for (double& f : F)
            f = u(rng);
        vut_polarDecomp3d(F, R, U, &err);
        ASSERT_EQ(err, 0);
        const double Uf[9] = {U[0], U[3], U[5], U[3], U[1], U[4], U[5], U[4], U[2]};
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
            {
                double ru = 0, rtr = 0;
                for (int k = 0; k < 3; k++)
                    ru += R[3 * i + k] * Uf[3 * k + j], rtr += R[3 * k + i] * R[3 * k + j];
                EXPECT_NEAR(ru, F[3 * i + j], 1e-10) << trial;
                EXPECT_NEAR(rtr, i == j ? 1.0 : 0.0, 1e-10) << trial;
            }
        double l[3], V[9];
        vut_eigenSym3d(U, 0, l, 0, V);
        EXPECT_GT(l[0], 0.0); // the stretch is positive definite
    }
}

TEST(KitMathEigen, General2x2)
{
    int count = -1;
    float eig[4], v[8];
    const float sym[4] = {2, 1, 1, 2};
    vut_eigenGeneral2f(sym, &count, eig, v);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::vector<float>(eig, eig + 4), (std::vector<float>{1, 0, 3, 0}));
    const float h = std::sqrt(0.5f);
    const float wantSym[8] = {h, 0, -h, 0, h, 0, h, 0};
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(v[i], wantSym[i], 1e-7) << i;

    const float rot[4] = {0, 1, -1, 0};
    float untouched[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    vut_eigenGeneral2f(rot, &count, eig, untouched);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(std::vector<float>(eig, eig + 4), (std::vector<float>{0, -1, 0, 1}));
    EXPECT_EQ(untouched[0], 5.0f);

    // Diagonal matrices pair each axis with its own eigenvalue, whichever
    // entry is the smaller.
    const float d53[4] = {5, 0, 0, 3};
    vut_eigenGeneral2f(d53, &count, eig, v);
    EXPECT_EQ(std::vector<float>(eig, eig + 4), (std::vector<float>{3, 0, 5, 0}));
    EXPECT_EQ(std::vector<float>(v, v + 8), (std::vector<float>{0, 0, 1, 0, -1, 0, 0, 0}));
    const float d35[4] = {3, 0, 0, 5};
    vut_eigenGeneral2f(d35, &count, eig, v);
    EXPECT_EQ(std::vector<float>(eig, eig + 4), (std::vector<float>{3, 0, 5, 0}));
    EXPECT_EQ(std::vector<float>(v, v + 8), (std::vector<float>{1, 0, 0, 0, 0, 0, 1, 0}));

    // Random matrices with real eigenvalues, triangular ones included.
    std::mt19937 rng(61);
    std::uniform_real_distribution<float> u(-3, 3);
    int real = 0;
    for (int trial = 0; trial < 200; trial++)
    {
        float m[4] = {u(rng), u(rng), u(rng), u(rng)};
        if (trial % 4 == 0)
            m[2] = 0; // a12 = 0 takes the a21 branch
        vut_eigenGeneral2f(m, &count, eig, v);
        if (count == 0)
            continue;
        real++;
        EXPECT_LE(eig[0], eig[2]);
        for (int i = 0; i < 2; i++)
        {
            const float x = v[4 * i], y = v[4 * i + 2], lam = eig[2 * i];
            EXPECT_NEAR(x * x + y * y, 1.0f, 1e-6);
            EXPECT_NEAR(m[0] * x + m[2] * y, lam * x, 1e-3) << trial;
            EXPECT_NEAR(m[1] * x + m[3] * y, lam * y, 1e-3) << trial;
        }
        EXPECT_GE(v[0] * v[6] - v[2] * v[4], 0.0f);
    }
    EXPECT_GT(real, 50);
}

TEST(KitMathEigen, General3x3)
{
    int nreal = -1, err = -1;
    double eig[6], v[18];
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (double& e : eig)
        e = 7;
    vut_eigenGeneral3(I, 0, &nreal, eig, v, &err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(nreal, -1);
    EXPECT_EQ(eig[0], 7.0);

    const double rot[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    vut_eigenGeneral3(rot, 0, &nreal, eig, v, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(nreal, 1);
    const double wantEig[6] = {1, 0, 0, 1, 0, -1};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(eig[i], wantEig[i], 1e-15);
    for (int c = 0; c < 3; c++)
    {
        EXPECT_EQ(v[12 + 2 * c], v[6 + 2 * c]);
        EXPECT_EQ(v[12 + 2 * c + 1], -v[6 + 2 * c + 1]);
    }
    // A.w = mu.w for the complex pair in (re, im) form.
    for (int k = 0; k < 3; k++)
    {
        cplx Aw = 0;
        for (int c = 0; c < 3; c++)
            Aw += rot[3 * k + c] * cplx(v[6 + 2 * c], v[6 + 2 * c + 1]);
        EXPECT_NEAR(std::abs(Aw - cplx(eig[2], eig[3]) * cplx(v[6 + 2 * k], v[6 + 2 * k + 1])), 0.0,
                    1e-15);
    }

    const double D[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    vut_eigenGeneral3(D, 0, &nreal, eig, v, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(nreal, 3);
    EXPECT_EQ(vec(eig, 6), (std::vector<double>{3, 0, 1, 0, 2, 0}));
    EXPECT_EQ(vec(v, 18),
              (std::vector<double>{0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    // Mode 1 asks for complex pairs only: real roots are not handled.
    vut_eigenGeneral3(D, 1, &nreal, eig, v, &err);
    EXPECT_EQ(err, 1);
}
} // namespace

} // namespace test_vut_eigen
