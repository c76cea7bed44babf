/*
 * Checks the packed LDLT, LU, Gauss-Jordan and 4x4 float routines in two ways. Small hand-worked
 * cases pin exact results, flags and storage layouts, and random systems of growing order are
 * compared with an independent reference. That reference is either a plain dense solve or the
 * product of a matrix and its computed inverse, which must be the identity. The routines overwrite
 * their input, so the random tests keep an untouched copy of the matrix. Generators have fixed
 * seeds, so a failure can be repeated.
 */
#include "vut_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vut_solve
{

namespace
{
// Dense solve by Gaussian elimination with partial pivoting; m by rows.
std::vector<double> denseSolve(std::vector<double> m, std::vector<double> b)
{
    // Both arguments are taken by value, so elimination destroys only copies and b is returned
    // holding the solution. A zero best pivot is not caught; the matrix must be nonsingular.
    const int n = (int)b.size();
    for (int k = 0; k < n; k++)
    {
        // Taking the largest entry in column k as pivot keeps every factor f at most 1 in size,
        // which limits rounding growth on the indefinite matrices.
        int p = k;
        for (int i = k + 1; i < n; i++)
            if (std::fabs(m[i * n + k]) > std::fabs(m[p * n + k]))
                p = i;
        for (int j = 0; j < n; j++)
            std::swap(m[k * n + j], m[p * n + j]);
        std::swap(b[k], b[p]);
        for (int i = k + 1; i < n; i++)
        {
            double f = m[i * n + k] / m[k * n + k];
            for (int j = k; j < n; j++)
                m[i * n + j] -= f * m[k * n + j];
            b[i] -= f * b[k];
        }
    }
    // Runs from the last row up, because row i needs the finished unknowns b[j] for j > i.
    for (int i = n - 1; i >= 0; i--)
    {
        for (int j = i + 1; j < n; j++)
            b[i] -= m[i * n + j] * b[j];
        b[i] /= m[i * n + i];
    }
    return b;
}

// Stores the upper triangle column by column, so entry (i, j) with i <= j lands at j * (j + 1) / 2
// + i. The 2x2 matrix {2, 1, 1, 2} becomes {2, 1, 2}.
std::vector<double> pack(const std::vector<double>& dense, int n)
{
    std::vector<double> p;
    for (int j = 0; j < n; j++)
        for (int i = 0; i <= j; i++)
            p.push_back(dense[i * n + j]);
    return p;
}

// Symmetric random matrix; definite ones get a dominant diagonal.
std::vector<double> randomSymmetric(std::mt19937& rng, int n, bool definite)
{
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> m(n * n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j <= i; j++)
            m[i * n + j] = m[j * n + i] = u(rng);
    // The other n - 1 entries of a row add up to at most n - 1 in size, while the diagonal is at
    // least n, so the matrix is positive definite.
    if (definite)
        for (int i = 0; i < n; i++)
            m[i * n + i] = std::fabs(m[i * n + i]) + n;
    return m;
}

// Reads both matrices by rows. Two matrices that are both stored by columns also pass, since the
// product is then the transpose of inv * a.
void expectIdentityProduct(const std::vector<double>& a, const double* inv, int n, double tol)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
        {
            double s = 0;
            for (int k = 0; k < n; k++)
                s += a[i * n + k] * inv[k * n + j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, tol) << i << "," << j;
        }
}

TEST(KitMathSolve, PackedFactorisationCases)
{
    struct Case
    {
        const char* name;
        int n;
        std::vector<double> a;
        // Expected flag. It reports a zero pivot met without row exchanges, so {0, 1, 1} sets it
        // although that matrix has an inverse.
        int singular;
        std::vector<double> factors; // checked when not singular
    };
    // Factors hold the pivots on the diagonal and the multipliers above it. For {2, 1, 2} the
    // multiplier is 1 / 2 = 0.5 and the second pivot 2 - 0.5 * 1 = 1.5. The order one zero is
    // expected to pass unflagged.
    const Case cases[] = {
        {"identity", 3, {1, 0, 1, 0, 0, 1}, 0, {1, 0, 1, 0, 0, 1}},
        {"definite", 2, {2, 1, 2}, 0, {2, 0.5, 1.5}},
        {"singular", 2, {1, 1, 1}, 1, {}},
        {"indefinite", 2, {-2, 1, 3}, 0, {-2, -0.5, 3.5}},
        {"zero first pivot", 2, {0, 1, 1}, 1, {}},
        {"order one zero", 1, {0}, 0, {0}},
    };
    for (const Case& c : cases)
    {
        std::vector<double> a = c.a;
        // Starts at a value no case expects, so a call that leaves the flag unwritten fails.
        int singular = -1;
        vut_factorSymPacked(a.data(), c.n, &singular);
        EXPECT_EQ(singular, c.singular) << c.name;
        if (!c.singular)
        {
            // Exact comparison holds because these factors are all representable in binary.
            EXPECT_EQ(a, c.factors) << c.name;
        }
    }
    std::vector<double> f = {2, 1, 2};
    int singular;
    vut_factorSymPacked(f.data(), 2, &singular);
    // The solve replaces b by the solution: the rows 2x + y = 3 and x + 2y = 3 give x = y = 1.
    double b[2] = {3, 3};
    vut_solveSymPacked(f.data(), b, 2);
    EXPECT_DOUBLE_EQ(b[0], 1.0);
    EXPECT_DOUBLE_EQ(b[1], 1.0);
    // A zero or negative length must give an empty sum.
    EXPECT_EQ(vut_dotN(b, b, 0), 0.0);
    EXPECT_EQ(vut_dotN(b, b, -3), 0.0);
}

// Packed LDLT solves match a dense solve on definite and indefinite
// systems, several right-hand sides on one factorisation.
TEST(KitMathSolve, PackedSolveMatchesDense)
{
    std::mt19937 rng(67);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 1; n <= 12; n++)
        for (bool definite : {true, false})
        {
            std::vector<double> m = randomSymmetric(rng, n, definite);
            std::vector<double> a = pack(m, n);
            int singular = -1;
            vut_factorSymPacked(a.data(), n, &singular);
            ASSERT_EQ(singular, 0) << n;
            // Reusing a for three right-hand sides also shows that a solve leaves the factors
            // intact.
            for (int rhs = 0; rhs < 3; rhs++)
            {
                std::vector<double> b(n);
                for (double& v : b)
                    v = u(rng);
                // The reference has to be computed first, as the packed solve overwrites b.
                std::vector<double> want = denseSolve(m, b);
                vut_solveSymPacked(a.data(), b.data(), n);
                for (int i = 0; i < n; i++)
                    EXPECT_NEAR(b[i], want[i], 1e-10 * (1 + std::fabs(want[i])))
                        << n << " " << definite;
            }
        }
}

TEST(KitMathSolve, CongruenceIntoPacked)
{
    // Adds scale * Q^T W Q to p, with Q by columns (1, 0) and (1, 1). The unscaled products are 2,
    // 3 and 7, and 0.5 times these gives 1, 1.5 and 3.5.
    std::vector<double> p = {0, 0, 0};
    const double q[4] = {1, 0, 1, 1};
    const double w[4] = {2, 1, 1, 3};
    vut_addCongruencePacked(p.data(), q, w, 2, 2, 0.5);
    EXPECT_EQ(p, (std::vector<double>{1, 1.5, 3.5}));

    std::mt19937 rng(71);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {1, 5, 18})
    {
        const int m = 4;
        std::vector<double> Q(n * m), W(n * n), acc(m * (m + 1) / 2);
        for (double& v : Q)
            v = u(rng);
        for (double& v : W)
            v = u(rng);
        for (double& v : acc)
            v = u(rng);
        // Starting from random values shows that the call adds to p and does not overwrite it.
        std::vector<double> before = acc;
        vut_addCongruencePacked(acc.data(), Q.data(), W.data(), n, m, 1.5);
        for (int j = 0; j < m; j++)
            for (int i = 0; i <= j; i++)
            {
                // W is not symmetric here, so the sum fixes the order: column i of Q multiplies
                // the rows of W and column j its columns.
                double s = 0;
                for (int r = 0; r < n; r++)
                    for (int c = 0; c < n; c++)
                        s += Q[i * n + r] * 1.5 * W[r * n + c] * Q[j * n + c];
                const int pos = j * (j + 1) / 2 + i;
                EXPECT_NEAR(acc[pos], before[pos] + s, 1e-12) << n;
            }
    }

    // Above 18 the fixed scratch cannot hold S: p stays as it was.
    const int n = 19;
    std::vector<double> Q(n * 2, 1.0), W(n * n, 1.0), big = {5, 6, 7};
    vut_addCongruencePacked(big.data(), Q.data(), W.data(), n, 2, 1.0);
    EXPECT_EQ(big, (std::vector<double>{5, 6, 7}));
}

TEST(KitMathSolve, LUDecomposition)
{
    // The zero first pivot forces an exchange. indx counts rows from 1: step one takes row 2, step
    // two keeps row 2, and the single exchange makes parity -1.
    double a[4] = {0, 1, 1, 0};
    int indx[2], err = -1;
    double parity = 0, vv[2];
    vut_luDecomp(a, 2, indx, &parity, vv, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(indx[0], 2);
    EXPECT_EQ(indx[1], 2);
    EXPECT_EQ(parity, -1.0);
    double b[2] = {2, 3};
    vut_luSolve(a, 2, indx, b);
    EXPECT_EQ(b[0], 3.0);
    EXPECT_EQ(b[1], 2.0);

    double zeroRow[4] = {1, 0, 2, 0}; // by columns: row 2 is zero
    vut_luDecomp(zeroRow, 2, indx, &parity, vv, &err);
    EXPECT_EQ(err, 1);
    // No row is zero here, but the second is twice the first, so the failure shows only once the
    // first column is eliminated.
    double singular[4] = {1, 2, 2, 4};
    vut_luDecomp(singular, 2, indx, &parity, vv, &err);
    EXPECT_EQ(err, 1);
    // Order zero counts as success with parity 1; err still holds 1 from the call before, so it
    // must be reset.
    parity = 0;
    vut_luDecomp(singular, 0, indx, &parity, vv, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(parity, 1.0);

    // Random systems: the columns of the identity solve to the inverse.
    std::mt19937 rng(73);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 1; n <= 9; n++)
    {
        // The same matrix in two layouts: cols is factored in place, rows stays intact for the
        // product check.
        std::vector<double> rows(n * n), cols(n * n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                rows[i * n + j] = cols[i + j * n] = u(rng);
        std::vector<int> ix(n);
        std::vector<double> work(n), inv(n * n);
        vut_luDecomp(cols.data(), n, ix.data(), &parity, work.data(), &err);
        ASSERT_EQ(err, 0);
        for (int j = 0; j < n; j++)
        {
            std::vector<double> e(n, 0.0);
            e[j] = 1;
            vut_luSolve(cols.data(), n, ix.data(), e.data());
            for (int i = 0; i < n; i++)
                inv[i * n + j] = e[i];
        }
        expectIdentityProduct(rows, inv.data(), n, 1e-9);
    }
}

TEST(KitMathSolve, GaussJordanAndElimination)
{
    // A negative pivot still yields the right inverse but is reported as -1.
    double d[4] = {2, 0, 0, -4};
    int flag = 9;
    vut_invMatGaussJordan(d, 2, &flag);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>{0.5, 0, 0, -0.25}));
    // Invertible, yet reported as 2: this routine does not exchange rows to get past a zero pivot.
    double swap[4] = {0, 1, 1, 0};
    vut_invMatGaussJordan(swap, 2, &flag);
    EXPECT_EQ(flag, 2);
    // A very small pivot is only a warning, flag 1, and the inverse is still delivered.
    double tiny[4] = {1, 0, 0, 1e-11};
    vut_invMatGaussJordan(tiny, 2, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(tiny[3], 1e11);

    std::mt19937 rng(79);
    for (int n = 1; n <= 10; n++)
    {
        std::vector<double> m = randomSymmetric(rng, n, true); // definite: no pivoting needed
        std::vector<double> inv = m;
        vut_invMatGaussJordan(inv.data(), n, &flag);
        EXPECT_EQ(flag, 0);
        expectIdentityProduct(m, inv.data(), n, 1e-12);
    }
    // A general matrix with a dominant diagonal, stored by columns.
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 6;
    std::vector<double> rows(n * n), cols(n * n);
    // Diagonal entries are at least 7 and the five others in a row add up to at most 5, so no
    // pivot comes near zero.
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            rows[i * n + j] = cols[i + j * n] = u(rng) + (i == j ? 8 : 0);
    vut_invMatGaussJordan(cols.data(), n, &flag);
    std::vector<double> invRows(n * n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            invRows[i * n + j] = cols[i + j * n];
    expectIdentityProduct(rows, invRows.data(), n, 1e-12);

    // Eliminating unknown 0, counted from zero, leaves 3 - 2 * 2 / 4 = 2 and turns its row and
    // column into those of the identity.
    double e[4] = {4, 2, 2, 3};
    vut_eliminateRowCol(e, 0, 2);
    EXPECT_EQ(std::vector<double>(e, e + 4), (std::vector<double>{1, 0, 0, 2}));
    double z[4] = {0, 2, 2, 3}; // zero pivot: nothing subtracted
    vut_eliminateRowCol(z, 0, 2);
    EXPECT_EQ(std::vector<double>(z, z + 4), (std::vector<double>{1, 0, 0, 3}));
    // The reduced system keeps the solution of the other unknowns.
    double s3[9] = {4, 1, 2, 1, 5, 1, 2, 1, 6};
    vut_eliminateRowCol(s3, 1, 3);
    EXPECT_EQ(s3[4], 1.0);
    EXPECT_EQ(s3[1], 0.0);
    EXPECT_EQ(s3[3], 0.0);
    EXPECT_DOUBLE_EQ(s3[0], 4 - 1.0 / 5);
    EXPECT_DOUBLE_EQ(s3[6], 2 - 1.0 / 5);
}

TEST(KitMathSolve, InverseWithColumnInterchanges)
{
    // The matrix that vut_invMatGaussJordan gives up on is inverted here; it is its own inverse.
    double swap[4] = {0, 1, 1, 0};
    int flag = 9;
    vut_invMatN(swap, 2, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(std::vector<double>(swap, swap + 4), (std::vector<double>{0, 1, 1, 0}));

    // One above the largest order tested below. Equal entries also make it singular, so flag 3
    // rather than 1 shows that the size is refused first, with the matrix left alone.
    std::vector<double> big(257 * 257, 2.0);
    vut_invMatN(big.data(), 257, &flag);
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(big[0], 2.0);
    EXPECT_EQ(big[257 * 257 - 1], 2.0);

    double sing[9] = {1, 2, 3, 2, 4, 6, 1, 0, 1};
    vut_invMatN(sing, 3, &flag);
    EXPECT_EQ(flag, 1);
    double one[1] = {4};
    vut_invMatN(one, 1, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(one[0], 0.25);

    std::mt19937 rng(83);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {2, 3, 4, 7, 12, 40, 256})
    {
        std::vector<double> m(n * n);
        for (double& v : m)
            v = u(rng);
        if (n == 3)
            m[0] = 0; // the first pivot must come from a column interchange
        std::vector<double> inv = m;
        vut_invMatN(inv.data(), n, &flag);
        EXPECT_EQ(flag, 0);
        // Rounding errors build up with the order, hence the looser bound from 40 on.
        expectIdentityProduct(m, inv.data(), n, n >= 40 ? 1e-8 : 1e-11);
    }
}

TEST(KitMathSolve, Inverse4f)
{
    // Flag 2 marks a negative pivot here, with a valid inverse; the flag values differ from those
    // of vut_invMatGaussJordan. Powers of two have exact reciprocals, so the results can be
    // compared exactly.
    const float d[16] = {1, 0, 0, 0, 0, -2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8};
    float out[16];
    int flag = 9;
    vut_invMat4f(d, out, &flag);
    EXPECT_EQ(flag, 2);
    const float want[16] = {1, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f};
    EXPECT_EQ(std::vector<float>(out, out + 16), std::vector<float>(want, want + 16));

    // On failure the output must not be written, which the fill value 7 reveals.
    const float zeroRow[16] = {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 0, 0, 1};
    float untouched[16];
    for (float& v : untouched)
        v = 7;
    vut_invMat4f(zeroRow, untouched, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(untouched[0], 7.0f);
    EXPECT_EQ(untouched[15], 7.0f);

    std::mt19937 rng(89);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int trial = 0; trial < 20; trial++)
    {
        float m[16];
        for (float& v : m)
            v = u(rng);
        // Index 5 * i is the diagonal of a 4x4 matrix. Adding 4 makes it at least 3, as much as
        // the other three entries can add up to.
        for (int i = 0; i < 4; i++)
            m[5 * i] += 4; // positive pivots
        vut_invMat4f(m, out, &flag);
        EXPECT_EQ(flag, 0);
        // Multiplying in double keeps the check's own rounding far below the float error being
        // measured.
        std::vector<double> md(m, m + 16);
        double od[16];
        for (int i = 0; i < 16; i++)
            od[i] = out[i];
        expectIdentityProduct(md, od, 4, 1e-6);
    }
}

TEST(KitMathSolve, TransposesAndCopy)
{
    float f[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    vut_transposeMat3f(f);
    EXPECT_EQ(std::vector<float>(f, f + 9), (std::vector<float>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    double d[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    vut_transposeMat3d(d);
    EXPECT_EQ(std::vector<double>(d, d + 9), (std::vector<double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    // Each entry starts equal to its index, so after the transpose position 6 * i + j must hold 6
    // * j + i; s[1] becomes 6.
    double s[36];
    for (int i = 0; i < 36; i++)
        s[i] = i;
    vut_transposeMat6d(s);
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++)
            EXPECT_EQ(s[6 * i + j], 6 * j + i);
    float src[16], dst[16];
    for (int i = 0; i < 16; i++)
        src[i] = i * 0.5f;
    vut_copyMat4f(src, dst);
    EXPECT_EQ(std::vector<float>(dst, dst + 16), std::vector<float>(src, src + 16));
}
} // namespace

} // namespace test_vut_solve
