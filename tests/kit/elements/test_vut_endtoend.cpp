// The numeric toolbox used the way a reader uses it: a local system from
// points, its rotation vector and angles, principal values of a tensor
// given in that system, the systems it leads to, and a growing result array.
#include "vut_eigen.h"
#include "vut_grow.h"
#include "vut_matrix.h"
#include "vut_mem.h"
#include "vut_rotate.h"
#include "vut_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vut_endtoend
{

namespace
{
TEST(KitMathEndToEnd, TriadsTensorsSystemsAndGrowth)
{
    std::mt19937 rng(103);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 20; trial++)
    {
        // A local system through three points.
        const double o[3] = {u(rng), u(rng), u(rng)};
        const double p1[3] = {o[0] + 1 + u(rng), o[1] + u(rng), o[2] + u(rng)};
        const double p2[3] = {o[0] + u(rng), o[1] + 1 + u(rng), o[2] + u(rng)};
        double T[9];
        int err = -1;
        vut_triadFromPoints(T, 0, o, p1, p2, &err);
        ASSERT_EQ(err, 0);

        // Rotation vector and back.
        double v[3], R[9];
        vut_rotMatToVec(T, v);
        vut_rotVecToMat(v, R);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(R[i], T[i], 1e-12);

        // Angles and back.
        double ang[3], A[9];
        int rotated;
        vut_rotMatToAngles(ang, T);
        vut_rotMatAngles(A, 3, ang, &rotated);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(A[i], T[i], 1e-11);

        // A stress given by its principal values in the local system:
        // global S = TT.diag.T; the principal directions are the rows of T.
        const double sig[3] = {-2 + u(rng), 1 + u(rng), 5 + u(rng)};
        double D[9] = {sig[0], 0, 0, 0, sig[1], 0, 0, 0, sig[2]}, DT[9], S[9];
        vut_mulMat3d(D, T, DT);
        vut_mulMat3dAT(T, DT, S);
        const double s[6] = {S[0], S[4], S[8], S[1], S[5], S[2]};
        double l[3], V[9];
        vut_eigenSym3d(s, 0, l, 1, V);
        for (int i = 0; i < 3; i++)
        {
            EXPECT_NEAR(l[i], sig[i], 1e-12);
            double dot =
                V[3 * i] * T[3 * i] + V[3 * i + 1] * T[3 * i + 1] + V[3 * i + 2] * T[3 * i + 2];
            EXPECT_NEAR(std::fabs(dot), 1.0, 1e-10);
        }

        // The indefinite tensor as a packed system, and the same system as
        // a dense inverse: both give the solution of S.x = b.
        const double b[3] = {u(rng), u(rng), u(rng)};
        double packed[6] = {S[0], S[1], S[4], S[2], S[5], S[8]};
        int singular = -1;
        vut_factorSymPacked(packed, 3, &singular);
        ASSERT_EQ(singular, 0);
        double x[3] = {b[0], b[1], b[2]};
        vut_solveSymPacked(packed, x, 3);
        double inv[9];
        for (int i = 0; i < 9; i++)
            inv[i] = S[i];
        int flag = -1;
        vut_invMatN(inv, 3, &flag);
        ASSERT_EQ(flag, 0);
        for (int i = 0; i < 3; i++)
        {
            double xi = inv[3 * i] * b[0] + inv[3 * i + 1] * b[1] + inv[3 * i + 2] * b[2];
            EXPECT_NEAR(x[i], xi, 1e-10);
            EXPECT_NEAR(S[3 * i] * x[0] + S[3 * i + 1] * x[1] + S[3 * i + 2] * x[2], b[i], 1e-11);
        }
    }

    // A result array grown one value at a time to a million entries.
    void* block = nullptr;
    int cap = 0, err = -1;
    for (int n = 1; n <= 1000000; n++)
    {
        if (n > cap)
        {
            vut_growDouble(n, &cap, &block, &err);
            ASSERT_EQ(err, 0);
        }
        static_cast<double*>(block)[n - 1] = 0.5 * n;
    }
    double sum = 0;
    for (int n = 0; n < 1000000; n++)
        sum += static_cast<double*>(block)[n];
    EXPECT_EQ(sum, 0.5 * 1000000.0 * 1000001.0 / 2);
    vut_freeMem(block);
}
} // namespace

} // namespace test_vut_endtoend
