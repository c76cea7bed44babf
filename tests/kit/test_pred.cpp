/*
 * Checks the geometric predicates by feeding them inputs at or very near degeneracy and comparing
 * the sign of each result with an exact reference. References use 128-bit integers where
 * coordinates are bounded integers, and the Big type where arbitrary doubles must be scaled to
 * integers first. The remaining tests cover constants, small known values, modes, error reports,
 * the FPU control word and the segment intersection routines, the last mostly through tables and
 * invariance. Each test works on its own handle: vsy_PredBegin makes it, vsy_PredDef or
 * vsy_PredSetAxisCheck may set its mode, the queries follow, and vsy_PredEnd closes it. Random
 * generators have fixed seeds, so the iteration number printed on failure identifies the input.
 */
#include "kit_test_util.h"
#include "vsy_pred.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_pred
{
using kittest::ReportCapture;

// Holds the products of three or four coordinate differences that overflow 64 bits. It is a GCC
// and Clang extension, and each reference below stays exact only while its callers keep
// coordinates small enough for 127 bits of magnitude.
typedef __int128 i128;

// Reduces a result to -1, 0 or 1, because the tests compare signs and not magnitudes. Both zeros
// give 0, and so would a NaN, since both comparisons are then false.
int sgn(double v)
{
    return (v > 0) - (v < 0);
}

// A separate overload keeps the reference determinant out of floating point, so its sign is taken
// from the exact integer.
int sgn(i128 v)
{
    return (v > 0) - (v < 0);
}

// Exact references on integer coordinates, with the sign conventions of
// the predicates.
i128 det3(i128 a, i128 b, i128 c, i128 d, i128 e, i128 f, i128 g, i128 h, i128 i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Determinant of the rows b - a, c - a and d - a. For the origin and the unit points on x, y and z
// the rows form the identity matrix and the result is 1.
i128 refOrient3d(const double* a, const double* b, const double* c, const double* d)
{
    i128 u[3], v[3], w[3];
    for (int k = 0; k < 3; k++)
    {
        // Each coordinate is cast before the subtraction; subtracting the doubles first could
        // round and make the reference inexact. The cast drops any fraction, so the inputs must be
        // integers.
        u[k] = (i128)b[k] - (i128)a[k];
        v[k] = (i128)c[k] - (i128)a[k];
        w[k] = (i128)d[k] - (i128)a[k];
    }
    return det3(u[0], u[1], u[2], v[0], v[1], v[2], w[0], w[1], w[2]);
}

// Translates the three circle points by d and appends the squared length to each row. A
// counterclockwise a, b, c gives a positive value when d lies inside the circle.
i128 refInCircle(const double* a, const double* b, const double* c, const double* d)
{
    const double* p[3] = {a, b, c};
    i128 r[3][3];
    for (int k = 0; k < 3; k++)
    {
        i128 x = (i128)p[k][0] - (i128)d[0], y = (i128)p[k][1] - (i128)d[1];
        r[k][0] = x;
        r[k][1] = y;
        r[k][2] = x * x + y * y;
    }
    return det3(r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]);
}

// The same lifting one dimension up: a 4 x 4 determinant of rows translated by e. When refOrient3d
// of a, b, c, d is positive, a point e inside the sphere makes this negative.
i128 refInSphere(const double* a, const double* b, const double* c, const double* d,
                 const double* e)
{
    const double* p[4] = {a, b, c, d};
    i128 r[4][4];
    for (int k = 0; k < 4; k++)
    {
        i128 x = (i128)p[k][0] - (i128)e[0], y = (i128)p[k][1] - (i128)e[1],
             z = (i128)p[k][2] - (i128)e[2];
        r[k][0] = x;
        r[k][1] = y;
        r[k][2] = z;
        r[k][3] = x * x + y * y + z * z;
    }
    i128 det = 0;
    for (int j = 0; j < 4; j++)
    {
        // Lists the three columns left after dropping column j, for expansion along row 0: j = 1
        // gives {0, 2, 3} with sign -1. This c hides the point parameter, which is harmless
        // because the points were already copied into r.
        int c[3], n = 0;
        for (int k = 0; k < 4; k++)
            if (k != j)
                c[n++] = k;
        i128 m = det3(r[1][c[0]], r[1][c[1]], r[1][c[2]], r[2][c[0]], r[2][c[1]], r[2][c[2]],
                      r[3][c[0]], r[3][c[1]], r[3][c[2]]);
        det += ((j % 2) ? -1 : 1) * r[0][j] * m;
    }
    return det;
}

// Fixture giving each test a fresh handle, which matters because these tests change its mode, its
// push depth and its pending error.
struct KitPredObj : ::testing::Test
{
    vsy_Pred* p = nullptr;
    void SetUp() override { p = vsy_PredBegin(); }
    void TearDown() override { vsy_PredEnd(p); }
};

TEST_F(KitPredObj, ConstantsAfterInit)
{
    EXPECT_EQ(p->epsilon, 1.1102230246251565e-16);
    EXPECT_EQ(p->splitter, 134217729.0);
    EXPECT_EQ(p->depth, 0);
    EXPECT_EQ(p->inexact, 0);
    EXPECT_EQ(p->staticfilter, 0);
    EXPECT_EQ(p->axischeck, 0);
    EXPECT_EQ(p->o3dstaticfilter, 0.0);
    // The expected bounds are rebuilt from the handle's own epsilon and compared bit for bit, so
    // the expressions must round just as the initialised values did.
    const double e = p->epsilon;
    EXPECT_EQ(p->o3derrboundA, (7.0 + 56.0 * e) * e);
    EXPECT_EQ(p->isperrboundC, (71.0 + 1408.0 * e) * e * e);
    // Nonzero sizes switch the static filter on. The orient3d bound scales with the product 2 * 3
    // * 4 = 24, and the insphere bound also with the square of the largest size, 4 * 4 = 16.
    vsy_PredDef(p, 0, 0, 2.0, 3.0, 4.0);
    EXPECT_EQ(p->staticfilter, 1);
    EXPECT_DOUBLE_EQ(p->o3dstaticfilter, 5.11071278299733e-15 * 24.0);
    EXPECT_DOUBLE_EQ(p->ispstaticfilter, 1.2466136531027298e-13 * 24.0 * 16.0);
}

TEST_F(KitPredObj, ValuesOfSimpleConfigurations)
{
    // All coordinates here are small binary fractions, so the determinants have no rounding and
    // the values themselves can be compared, not just the signs.
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    EXPECT_EQ(vsy_PredOrient3d(p, o, x, y, z), 1.0);
    EXPECT_EQ(vsy_PredOrient3d(p, x, o, y, z), -1.0);
    const double a2[2] = {0, 0}, b2[2] = {1, 0}, c2[2] = {0, 1};
    EXPECT_EQ(vsy_PredOrient2d(p, a2, b2, c2), 1.0);
    const double in2[2] = {0.25, 0.25}, out2[2] = {5, 5};
    // Translating by (0.25, 0.25) gives the rows (-0.25, -0.25, 0.125), (0.75, -0.25, 0.625) and
    // (-0.25, 0.75, 0.625), whose determinant is 0.375.
    EXPECT_EQ(vsy_PredInCircle(p, a2, b2, c2, in2), 0.375);
    EXPECT_EQ(vsy_PredInCircle(p, a2, b2, c2, out2), -40.0);
    const double in3[3] = {0.25, 0.25, 0.25}, out3[3] = {5, 5, 5};
    EXPECT_EQ(vsy_PredInSphere(p, o, x, y, z, in3), -0.5625);
    EXPECT_EQ(vsy_PredInSphere(p, o, x, y, z, out3), 60.0);
    // With squared lengths as heights, orient4d becomes the insphere determinant, hence the same
    // -0.5625 as for in3 above.
    auto sq = [](const double* v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; };
    EXPECT_EQ(vsy_PredOrient4d(p, o, x, y, z, in3, sq(o), sq(x), sq(y), sq(z), sq(in3)),
              -0.5625);
}

TEST_F(KitPredObj, SelfTestIsExactOnlyWithoutInexactMode)
{
    // Starts at a value the test expects from neither call, so a result that was not written shows
    // up as a failure.
    int ok = -1;
    vsy_PredTest(p, &ok);
    EXPECT_EQ(ok, 1);
    vsy_PredDef(p, 1, 1, 0, 0, 0);
    vsy_PredTest(p, &ok);
    EXPECT_EQ(ok, 0);
}

TEST_F(KitPredObj, PopWithoutPushFailsAndKeepsDepth)
{
    ReportCapture cap;
    vsy_PredPopFPU(p);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_PredPopFPU");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[0].text, "FPU not pushed");
    EXPECT_EQ(p->depth, 0);
    // Reading the error also clears it: the first call returns the code left by the failed pop,
    // the second finds none.
    EXPECT_EQ(vsy_PredError(p), SYS_ERROR_OPERATION);
    EXPECT_EQ(vsy_PredError(p), SYS_ERROR_NONE);
}

TEST_F(KitPredObj, PushesNestAndOnlyTheLastPopRestores)
{
#if defined(__i386__) || defined(__x86_64__)
    // before is the x87 control word ahead of any push, and it is what the outermost pop has to
    // bring back.
    unsigned short before, cw;
    __asm__ volatile("fnstcw %0" : "=m"(before));
    vsy_PredPushFPU(p);
    vsy_PredPushFPU(p);
    // Checked after the second push: the saved word must still be the original one. Had the nested
    // push saved again, it would have stored the already changed word and the original would be
    // lost.
    EXPECT_EQ(p->savedcw, before);
    vsy_PredPopFPU(p);
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    // The inner pop only lowers the depth, so the word set by the push must still be active here.
    EXPECT_EQ(cw, 0x1272);
    vsy_PredPopFPU(p);
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    EXPECT_EQ(cw, before);
#else
    // Without an x87 control word to read, only the balance of pushes and pops and the absence of
    // an error can be checked.
    vsy_PredPushFPU(p);
    vsy_PredPushFPU(p);
    vsy_PredPopFPU(p);
    vsy_PredPopFPU(p);
#endif
    EXPECT_EQ(p->depth, 0);
    EXPECT_EQ(vsy_PredError(p), SYS_ERROR_NONE);
}

TEST(KitPred, InitOfNullReportsCreationFailure)
{
    ReportCapture cap;
    // A null handle has to end in a report that names the object type and carries the memory error
    // code, not in a crash.
    vsy_PredInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "Pred");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
}

// Large integer coordinates with unit offsets from degenerate positions:
// the plain determinant rounds, the exact one fits in 128 bits.
struct Settings
{
    // Nonzero makes the test call vsy_PredDef with sizes, which turns the static filter on.
    int filter;
    // Passed on to vsy_PredSetAxisCheck. The filters are shortcuts, so no combination of the two
    // settings may change a sign.
    int axis;
};

TEST(KitPred, SignsMatchExactDeterminantsNearDegeneracy)
{
    const Settings settings[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Settings& st : settings)
    {
        vsy_Pred* p = vsy_PredBegin();
        // Reseeded for each setting, so all four combinations are judged on the same inputs.
        std::mt19937_64 rng(12345);
        // The sizes handed to vsy_PredDef are 4 * 2^30 = 2^32, more than any coordinate difference
        // the three loops produce; the largest comes from d and stays below 2^32.
        const double big3 = 1 << 30, big2 = 1 << 24, big5 = 1 << 21;
        std::uniform_int_distribution<long long> off(-1, 1);
        if (st.filter)
            vsy_PredDef(p, 0, 0, 4 * big3, 4 * big3, 4 * big3);
        vsy_PredSetAxisCheck(p, st.axis);
        int nonzero = 0, zero = 0;
        for (int it = 0; it < 3000; it++)
        {
            std::uniform_int_distribution<long long> u3(-(long long)big3 / 4, (long long)big3 / 4);
            double a[3], b[3], c[3], d[3];
            for (int k = 0; k < 3; k++)
            {
                a[k] = (double)u3(rng);
                b[k] = (double)u3(rng);
                c[k] = (double)u3(rng);
            }
            // d on the plane through a, b, c (integer combination), moved by a unit
            long long s = u3(rng) % 3, t = u3(rng) % 3;
            // s and t lie in -2..2, because % keeps the sign of the dividend. Every intermediate
            // is an integer far below 2^53, so d is computed exactly and is coplanar whenever all
            // three offsets are 0.
            for (int k = 0; k < 3; k++)
                d[k] = a[k] + s * (b[k] - a[k]) + t * (c[k] - a[k]) + (double)off(rng);
            // Equal z in all four points forces a zero determinant. This happens in 429 of the
            // 3000 rounds, which alone satisfies the lower limit on zero below.
            if (it % 7 == 0) // an axis plane now and then
                a[2] = b[2] = c[2] = d[2];
            int want = sgn(refOrient3d(a, b, c, d));
            ASSERT_EQ(sgn(vsy_PredOrient3d(p, a, b, c, d)), want) << "orient3d " << it;
            // Exchanging two points negates the determinant, so the predicate must flip its sign,
            // and a 0 must stay 0.
            ASSERT_EQ(sgn(vsy_PredOrient3d(p, b, a, c, d)), -want);
            (want ? nonzero : zero)++;
        }
        // Guards the test itself: if the generator produced only one sort of case, the comparisons
        // above would prove little.
        EXPECT_GT(zero, 100);
        EXPECT_GT(nonzero, 100);

        // incircle: d near the circle of the lattice points at radius 5
        for (int it = 0; it < 2000; it++)
        {
            std::uniform_int_distribution<long long> u2(-(long long)big2, (long long)big2);
            std::uniform_int_distribution<long long> sc(1, 1 << 16);
            static const int circ[12][2] = {{5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3},
                                            {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
            double cx = (double)u2(rng), cy = (double)u2(rng), r = (double)sc(rng);
            double pt[4][2];
            for (int k = 0; k < 4; k++)
            {
                // Indices are drawn independently, so points may coincide; that makes the exact
                // determinant 0, or leaves it to the unit offset of the last point.
                int j = (int)(rng() % 12);
                pt[k][0] = cx + r * circ[j][0];
                pt[k][1] = cy + r * circ[j][1];
            }
            // Only the query point moves, and by at most one unit per axis, so the determinant is
            // tiny compared with the terms that cancel in it.
            pt[3][0] += (double)off(rng);
            pt[3][1] += (double)off(rng);
            int want = sgn(refInCircle(pt[0], pt[1], pt[2], pt[3]));
            ASSERT_EQ(sgn(vsy_PredInCircle(p, pt[0], pt[1], pt[2], pt[3])), want) << it;
        }

        // insphere: e near the sphere of lattice points at radius 3 (2,2,1 family)
        for (int it = 0; it < 2000; it++)
        {
            std::uniform_int_distribution<long long> u5(-(long long)big5, (long long)big5);
            std::uniform_int_distribution<long long> sc(1, 1 << 10);
            double c0[3] = {(double)u5(rng), (double)u5(rng), (double)u5(rng)};
            double r = (double)sc(rng);
            double pt[5][3];
            for (int k = 0; k < 5; k++)
            {
                int perm = (int)(rng() % 3), sg = (int)(rng() % 8);
                double v[3] = {2, 2, 1};
                std::swap(v[0], v[perm]);
                // Bit m of sg negates coordinate m: sg = 5 flips the first and the third. The
                // length stays 3 * r for every choice, so all points share one sphere before the
                // offset.
                for (int m = 0; m < 3; m++)
                    pt[k][m] = c0[m] + r * ((sg >> m) & 1 ? -v[m] : v[m]);
            }
            for (int m = 0; m < 3; m++)
                pt[4][m] += (double)off(rng);
            int want = sgn(refInSphere(pt[0], pt[1], pt[2], pt[3], pt[4]));
            ASSERT_EQ(sgn(vsy_PredInSphere(p, pt[0], pt[1], pt[2], pt[3], pt[4])), want) << it;
            // Coordinates stay near 2^21, so the sum of three squares is below 2^44 and exact in a
            // double. With exact heights orient4d must agree with insphere on the same points.
            double h[5];
            for (int k = 0; k < 5; k++)
                h[k] = pt[k][0] * pt[k][0] + pt[k][1] * pt[k][1] + pt[k][2] * pt[k][2];
            ASSERT_EQ(sgn(vsy_PredOrient4d(p, pt[0], pt[1], pt[2], pt[3], pt[4], h[0], h[1], h[2],
                                           h[3], h[4])),
                      want);
        }
        vsy_PredEnd(p);
    }
}

// Coordinates over 2^60 of both signs: the differences themselves round, so
// only the last, exact stage can decide. On the plane z = x every orient3d
// is 0; lifting d by one unit in the last place gives the sign of the
// triangle's xy orientation, computed exactly from the integers.
TEST(KitPred, ExactStageDecidesWhenDifferencesRound)
{
    vsy_Pred* p = vsy_PredBegin();
    std::mt19937_64 rng(99);
    std::uniform_int_distribution<long long> u(-(1LL << 58), 1LL << 58);
    for (int it = 0; it < 2000; it++)
    {
        double pt[4][3];
        for (int k = 0; k < 4; k++)
        {
            // x reaches 3 * 2^58, far beyond 53 bits. The conversion may round, but the result is
            // still an integer, and the reference reads that same double, so it remains exact.
            pt[k][0] = (double)(u(rng) * (1 + (long long)(rng() % 3)));
            // The random shift of 0 to 39 bits mixes y values of very different size, so that the
            // differences lose different numbers of low bits.
            pt[k][1] = (double)(u(rng) >> (rng() % 40));
            pt[k][2] = pt[k][0];
        }
        ASSERT_EQ(vsy_PredOrient3d(p, pt[0], pt[1], pt[2], pt[3]), 0.0) << it;
        double up = (it % 2) ? 1.0 : -1.0;
        // Raising d by a height z above the plane adds z times the xy determinant of a, b, c to an
        // otherwise zero result. The expected sign is therefore the direction of the step times
        // the sign of o2.
        pt[3][2] = std::nextafter(pt[3][0], up * INFINITY);
        // Differences stay below 2^61, so each product stays below 2^122 and the subtraction fits
        // in 128 bits.
        i128 ax = (i128)pt[0][0], ay = (i128)pt[0][1];
        i128 o2 = ((i128)pt[1][0] - ax) * ((i128)pt[2][1] - ay) -
                  ((i128)pt[1][1] - ay) * ((i128)pt[2][0] - ax);
        ASSERT_EQ(sgn(vsy_PredOrient3d(p, pt[0], pt[1], pt[2], pt[3])), (int)up * sgn(o2)) << it;
        double a2[2] = {pt[0][0], pt[0][1]}, b2[2] = {pt[1][0], pt[1][1]},
               c2[2] = {pt[2][0], pt[2][1]};
        ASSERT_EQ(sgn(vsy_PredOrient2d(p, a2, b2, c2)), sgn(o2));
    }
    vsy_PredEnd(p);
}

// Like refInSphere, but the fourth column holds differences of the given heights instead of
// squared lengths. Points and heights must be integers; the fifth point and height are the
// reference for all rows.
i128 refOrient4d(const double* const pt[5], const double* h)
{
    i128 r[4][4];
    for (int k = 0; k < 4; k++)
    {
        for (int m = 0; m < 3; m++)
            r[k][m] = (i128)pt[k][m] - (i128)pt[4][m];
        r[k][3] = (i128)h[k] - (i128)h[4];
    }
    i128 det = 0;
    for (int j = 0; j < 4; j++)
    {
        int c[3], n = 0;
        for (int k = 0; k < 4; k++)
            if (k != j)
                c[n++] = k;
        i128 m = det3(r[1][c[0]], r[1][c[1]], r[1][c[2]], r[2][c[0]], r[2][c[1]], r[2][c[2]],
                      r[3][c[0]], r[3][c[1]], r[3][c[2]]);
        det += ((j % 2) ? -1 : 1) * r[0][j] * m;
    }
    return det;
}

// Heights on an affine function of the coordinates make orient4d exactly 0;
// one height moved by a unit decides the sign. The heights reach 2^61 with
// both signs, so their differences round and every stage is needed.
TEST(KitPred, Orient4dMatchesExactDeterminant)
{
    vsy_Pred* p = vsy_PredBegin();
    std::mt19937_64 rng(21);
    std::uniform_int_distribution<long long> uc(-1000, 1000);
    std::uniform_int_distribution<long long> ua(-(1LL << 50), 1LL << 50);
    int zeros = 0;
    for (int it = 0; it < 3000; it++)
    {
        double pt[5][3];
        for (int k = 0; k < 5; k++)
            for (int m = 0; m < 3; m++)
                pt[k][m] = (double)uc(rng);
        // Clearing the low 9 bits makes each coefficient a multiple of 512. Each height is then a
        // multiple of 512 below 2^62, which 53 significant bits hold exactly, so the heights are
        // truly linear in the coordinates.
        long long al = ua(rng) & ~511LL, be = ua(rng) & ~511LL, ga = ua(rng) & ~511LL;
        double h[5];
        for (int k = 0; k < 5; k++)
            h[k] = (double)(al * (long long)pt[k][0] + be * (long long)pt[k][1] +
                            ga * (long long)pt[k][2]);
        // The value 5 moves no height, so about one round in six must give exactly 0. A step of
        // 512 keeps the height exactly representable.
        int moved = (int)(rng() % 6);
        if (moved < 5)
            h[moved] += (rng() % 2 ? 512.0 : -512.0);
        const double* pts[5] = {pt[0], pt[1], pt[2], pt[3], pt[4]};
        int want = sgn(refOrient4d(pts, h));
        zeros += want == 0;
        ASSERT_EQ(sgn(vsy_PredOrient4d(p, pt[0], pt[1], pt[2], pt[3], pt[4], h[0], h[1], h[2],
                                       h[3], h[4])),
                  want)
            << it;
    }
    EXPECT_GT(zeros, 100);
    vsy_PredEnd(p);
}

// A small signed big integer: the exact reference for arbitrary doubles,
// each scaled by a common power of two to an integer.
struct Big
{
    // Sign and magnitude are kept apart. Every finished value has no zero limb at the top of mag,
    // and sign is 0 exactly when mag is empty; comparison and the zero shortcuts depend on this.
    int sign = 0;                 // -1, 0, 1
    std::vector<uint32_t> mag;    // little-endian limbs

    // Returns v * 2^shift without rounding, for finite v. The shift has to come from exactShift
    // over all values of the determinant, because only a common scale makes the integers
    // comparable.
    static Big fromDouble(double v, int shift)
    {
        Big b;
        if (v == 0)
            return b;
        int e;
        double m = std::frexp(std::fabs(v), &e); // v = m * 2^e, m in [0.5, 1)
        uint64_t mant = (uint64_t)std::ldexp(m, 53);
        // For v = 1.5 and shift 52, frexp gives m = 0.75 and e = 1, mant is 3 * 2^51 and sh is 0,
        // so the result is 1.5 * 2^52. A negative sh would index before the start of mag.
        int sh = e - 53 + shift; // must be >= 0
        b.sign = v < 0 ? -1 : 1;
        // The highest bit set is sh + 52, which lies in limb sh / 32 + 2 at most, so three limbs
        // beyond the quotient suffice. For sh = 31 the top bit is 83, in limb 2.
        b.mag.assign((size_t)(sh / 32 + 3), 0);
        for (int bit = 0; bit < 53; bit++)
            if (mant >> bit & 1)
            {
                int pos = bit + sh;
                b.mag[(size_t)(pos / 32)] |= 1u << (pos % 32);
            }
        b.trim();
        return b;
    }
    // Restores the invariant after an operation that may leave zero limbs on top, and turns an
    // empty magnitude into a proper zero.
    void trim()
    {
        while (!mag.empty() && mag.back() == 0)
            mag.pop_back();
        if (mag.empty())
            sign = 0;
    }
    // Compares absolute values only. A longer mag counts as larger without looking at its limbs,
    // which holds only for trimmed values.
    static int cmpMag(const Big& a, const Big& b)
    {
        if (a.mag.size() != b.mag.size())
            return a.mag.size() < b.mag.size() ? -1 : 1;
        for (size_t i = a.mag.size(); i-- > 0;)
            if (a.mag[i] != b.mag[i])
                return a.mag[i] < b.mag[i] ? -1 : 1;
        return 0;
    }
    static Big addMag(const Big& a, const Big& b, int sign)
    {
        Big r;
        r.sign = sign;
        uint64_t carry = 0;
        // The loop runs on while a carry remains, so a sum such as 0xffffffff + 1 gains a new top
        // limb.
        for (size_t i = 0; i < std::max(a.mag.size(), b.mag.size()) || carry; i++)
        {
            uint64_t s = carry + (i < a.mag.size() ? a.mag[i] : 0) + (i < b.mag.size() ? b.mag[i] : 0);
            r.mag.push_back((uint32_t)s);
            carry = s >> 32;
        }
        r.trim();
        return r;
    }
    // The caller has to pass the larger magnitude first; otherwise the last borrow would be lost
    // and the result wrong.
    static Big subMag(const Big& a, const Big& b, int sign) // |a| >= |b|
    {
        Big r;
        r.sign = sign;
        int64_t borrow = 0;
        for (size_t i = 0; i < a.mag.size(); i++)
        {
            int64_t s = (int64_t)a.mag[i] - borrow - (i < b.mag.size() ? b.mag[i] : 0);
            // A negative limb difference borrows 2^32 from the next limb: 0 - 1 stores 0xffffffff
            // and sets borrow to 1.
            borrow = s < 0;
            r.mag.push_back((uint32_t)(s + (borrow ? ((int64_t)1 << 32) : 0)));
        }
        r.trim();
        return r;
    }
    friend Big operator+(const Big& a, const Big& b)
    {
        if (!a.sign)
            return b;
        if (!b.sign)
            return a;
        if (a.sign == b.sign)
            return addMag(a, b, a.sign);
        // With opposite signs the smaller magnitude is taken from the larger, and the larger one
        // gives the sign. Equal magnitudes return a fresh zero, so no signed zero can arise.
        int c = cmpMag(a, b);
        if (c == 0)
            return Big();
        return c > 0 ? subMag(a, b, a.sign) : subMag(b, a, b.sign);
    }
    friend Big operator-(const Big& a, const Big& b)
    {
        Big n = b;
        n.sign = -n.sign;
        return a + n;
    }
    friend Big operator*(const Big& a, const Big& b)
    {
        Big r;
        if (!a.sign || !b.sign)
            return r;
        // Schoolbook multiplication. Each slot is 64 bits wide but holds a 32-bit limb between
        // steps.
        std::vector<uint64_t> acc(a.mag.size() + b.mag.size() + 1, 0);
        for (size_t i = 0; i < a.mag.size(); i++)
        {
            uint64_t carry = 0;
            for (size_t j = 0; j < b.mag.size(); j++)
            {
                // Cannot overflow: with all three parts at their maximum, (2^32 - 1)^2 + 2 * (2^32
                // - 1) is exactly 2^64 - 1.
                uint64_t cur = acc[i + j] + (uint64_t)a.mag[i] * b.mag[j] + carry;
                acc[i + j] = cur & 0xffffffffu;
                carry = cur >> 32;
            }
            size_t k = i + b.mag.size();
            while (carry)
            {
                uint64_t cur = acc[k] + carry;
                acc[k++] = cur & 0xffffffffu;
                carry = cur >> 32;
            }
        }
        for (uint64_t v : acc)
            r.mag.push_back((uint32_t)v);
        r.sign = a.sign * b.sign;
        r.trim();
        return r;
    }
};

// Determinant of an n x n matrix (n <= 4) by cofactors.
Big bigDet(std::vector<std::vector<Big>> m)
{
    // Expands along the first row and recurses on the smaller matrices down to 1 x 1. The matrix
    // must be square; at n = 4 this reaches 24 single entries, cheap enough for a reference.
    size_t n = m.size();
    if (n == 1)
        return m[0][0];
    Big det;
    for (size_t j = 0; j < n; j++)
    {
        std::vector<std::vector<Big>> sub;
        for (size_t i = 1; i < n; i++)
        {
            std::vector<Big> row;
            for (size_t k = 0; k < n; k++)
                if (k != j)
                    row.push_back(m[i][k]);
            sub.push_back(row);
        }
        Big t = m[0][j] * bigDet(sub);
        det = (j % 2) ? det - t : det + t;
    }
    return det;
}

// The smallest power of two that makes every value of the points (and
// heights) an integer once multiplied by it. A common power leaves the
// determinant's sign alone, and the smallest keeps the integers short: a
// fixed 2^1100, enough for any double, made the reference most of the test.
int exactShift(const std::vector<const double*>& pts, int dim, const double* heights)
{
    // Starting at 0 keeps the shift from going negative, and taking the maximum over every value
    // guarantees fromDouble a bit offset of at least 0.
    int shift = 0;
    auto need = [&shift](double v)
    {
        if (v == 0)
            return;
        int e;
        std::frexp(v, &e);
        // Counts all 53 significand bits as used: 0.5 has e = 0 and asks for 53, 3.0 has e = 2 and
        // asks for 51, so the pair is scaled by 2^53. Zero has no exponent to respect and is
        // skipped.
        shift = std::max(shift, 53 - e);
    };
    for (size_t k = 0; k < pts.size(); k++)
    {
        for (int c = 0; c < dim; c++)
            need(pts[k][c]);
        if (heights)
            need(heights[k]);
    }
    return shift;
}

// Rows (p - last, lifted) with exact differences and squares.
int bigSign(const std::vector<const double*>& pts, int dim, bool lift,
            const double* heights = nullptr)
{
    // The rows must form a square matrix: the number of points less one equals dim, plus one if
    // heights or lift add a column. Scaling multiplies each column by a positive power of two, the
    // squared one by its square, so the sign survives.
    const int kShift = exactShift(pts, dim, heights);
    std::vector<std::vector<Big>> m;
    const double* last = pts.back();
    for (size_t k = 0; k + 1 < pts.size(); k++)
    {
        std::vector<Big> row;
        Big w;
        for (int c = 0; c < dim; c++)
        {
            Big d = Big::fromDouble(pts[k][c], kShift) - Big::fromDouble(last[c], kShift);
            row.push_back(d);
            w = w + d * d;
        }
        // Given heights take precedence over lift, so a row never gets both columns.
        if (heights)
            row.push_back(Big::fromDouble(heights[k], kShift) -
                          Big::fromDouble(heights[pts.size() - 1], kShift));
        else if (lift)
            row.push_back(w);
        m.push_back(row);
    }
    return bigDet(m).sign;
}

// Lattice points on a circle or sphere of radius 5 (or a plane), moved by
// an offset that no double difference carries exactly: only the last
// stages can decide, and the exact answer comes from big integers.
TEST(KitPred, NearDegenerateDoublesMatchBigIntegers)
{
    vsy_Pred* p = vsy_PredBegin();
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    static const int sph[][3] = {{3, 4, 0}, {-3, 4, 0}, {0, 3, 4}, {0, -3, -4}, {4, 0, 3},
                                 {-4, 0, -3}, {5, 0, 0}, {0, 5, 0}, {0, 0, -5}, {3, 0, -4}};
    int zero3 = 0, nz[3] = {0, 0, 0};
    for (int it = 0; it < 150; it++)
    {
        double t[3] = {u(rng) * 7, u(rng) * 7, u(rng) * 7};
        double s = std::ldexp(1.0, (int)(rng() % 40) - 20);
        double pt[5][3];
        for (int k = 0; k < 5; k++)
        {
            // The step of 3 modulo 10 picks five different points in each round, for it = 0 the
            // entries 0, 3, 6, 9 and 2, and it shifts the selection.
            const int* q = sph[(k * 3 + it) % 10];
            for (int m = 0; m < 3; m++)
                pt[k][m] = q[m] * s + t[m];
        }
        std::vector<const double*> v5 = {pt[0], pt[1], pt[2], pt[3], pt[4]};
        int want = bigSign(v5, 3, true);
        ASSERT_EQ(sgn(vsy_PredInSphere(p, pt[0], pt[1], pt[2], pt[3], pt[4])), want) << it;
        nz[0] += want != 0;
        // orient4d with the lifted coordinates rounded to doubles as heights
        double h[5];
        // These squares are rounded, so the sign may differ from that of insphere. The reference
        // takes the same rounded heights as its input, which keeps the comparison exact.
        for (int k = 0; k < 5; k++)
            h[k] = pt[k][0] * pt[k][0] + pt[k][1] * pt[k][1] + pt[k][2] * pt[k][2];
        want = bigSign(v5, 3, false, h);
        ASSERT_EQ(sgn(vsy_PredOrient4d(p, pt[0], pt[1], pt[2], pt[3], pt[4], h[0], h[1], h[2],
                                       h[3], h[4])),
                  want)
            << it;
        // heights equal to x: exactly 0, or a unit in the last place away
        for (int k = 0; k < 5; k++)
            h[k] = pt[k][0];
        if (it % 2)
            h[it % 5] = std::nextafter(h[it % 5], it % 4 == 1 ? 1e300 : -1e300);
        want = bigSign(v5, 3, false, h);
        ASSERT_EQ(sgn(vsy_PredOrient4d(p, pt[0], pt[1], pt[2], pt[3], pt[4], h[0], h[1], h[2],
                                       h[3], h[4])),
                  want)
            << it;
        // the circle x^2 + y^2 = 25
        double c2[4][2];
        static const int circ[4][2] = {{3, 4}, {-4, 3}, {5, 0}, {0, -5}};
        // Starting at a different entry each round permutes the four points, so each of them takes
        // its turn as the query point.
        for (int k = 0; k < 4; k++)
        {
            c2[k][0] = circ[(k + it) % 4][0] * s + t[0];
            c2[k][1] = circ[(k + it) % 4][1] * s + t[1];
        }
        if (it % 3 == 0)
            c2[3][1] = std::nextafter(c2[3][1], 1e300);
        std::vector<const double*> v4 = {c2[0], c2[1], c2[2], c2[3]};
        want = bigSign(v4, 2, true);
        ASSERT_EQ(sgn(vsy_PredInCircle(p, c2[0], c2[1], c2[2], c2[3])), want) << it;
        nz[1] += want != 0;
        // orient3d on a plane through the offset; the Part's sign is the
        // negative of the determinant of rows (p - d)
        double pl[4][3];
        for (int k = 0; k < 4; k++)
            for (int m = 0; m < 3; m++)
                pl[k][m] = pt[k][m];
        for (int k = 0; k < 4; k++)
            pl[k][2] = pl[k][0] * 0.5 + 0.25 * pl[k][1];
        if (it % 2)
            pl[3][2] = std::nextafter(pl[3][2], -1e300);
        std::vector<const double*> q4 = {pl[0], pl[1], pl[2], pl[3]};
        // For the origin and the unit points on x, y and z the rows (p - d) have determinant -1,
        // while orient3d returns 1.
        want = -bigSign(q4, 3, false);
        ASSERT_EQ(sgn(vsy_PredOrient3d(p, pl[0], pl[1], pl[2], pl[3])), want) << it;
        zero3 += want == 0;
        nz[2] += want != 0;
    }
    EXPECT_GT(nz[0], 0);
    EXPECT_GT(nz[1], 0);
    EXPECT_GT(zero3 + nz[2], 0);
    vsy_PredEnd(p);
}

// Points near the unit sphere in full double precision: every permutation
// must keep the sign consistent, and a repeated point gives exactly 0.
TEST(KitPred, InSphereSignsAreConsistentUnderPermutation)
{
    vsy_Pred* p = vsy_PredBegin();
    std::mt19937_64 rng(7);
    std::normal_distribution<double> nd;
    for (int it = 0; it < 500; it++)
    {
        double pt[5][3];
        for (int k = 0; k < 5; k++)
        {
            // Three normal deviates divided by their length give an evenly spread direction;
            // scaling by 1000 and adding 0.1 then fills the low bits of the coordinates.
            double v[3] = {nd(rng), nd(rng), nd(rng)};
            double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (int m = 0; m < 3; m++)
                pt[k][m] = v[m] / n * 1e3 + 0.1;
        }
        double s0 = vsy_PredInSphere(p, pt[0], pt[1], pt[2], pt[3], pt[4]);
        // One exchange of points is an odd permutation and flips the sign, the cycle of three in
        // the next check is even and keeps it, and exchanging the query point with a sphere point
        // is odd again.
        ASSERT_EQ(sgn(vsy_PredInSphere(p, pt[1], pt[0], pt[2], pt[3], pt[4])), -sgn(s0));
        ASSERT_EQ(sgn(vsy_PredInSphere(p, pt[1], pt[2], pt[0], pt[3], pt[4])), sgn(s0));
        ASSERT_EQ(sgn(vsy_PredInSphere(p, pt[4], pt[1], pt[2], pt[3], pt[0])), -sgn(s0));
        ASSERT_EQ(vsy_PredInSphere(p, pt[0], pt[1], pt[2], pt[3], pt[3]), 0.0);
        // The repeated point must also repeat its height, 4 and 4 here; only then is its row of
        // differences entirely zero.
        ASSERT_EQ(vsy_PredOrient4d(p, pt[0], pt[1], pt[2], pt[3], pt[3], 1, 2, 3, 4, 4), 0.0);
        double c0 = vsy_PredInCircle(p, pt[0], pt[1], pt[2], pt[3]);
        ASSERT_EQ(sgn(vsy_PredInCircle(p, pt[1], pt[0], pt[2], pt[3])), -sgn(c0));
        ASSERT_EQ(sgn(vsy_PredInCircle(p, pt[3], pt[1], pt[2], pt[0])), -sgn(c0));
    }
    vsy_PredEnd(p);
}

TEST(KitPred, InexactModeReturnsThePlainDeterminant)
{
    vsy_Pred* p = vsy_PredBegin();
    vsy_PredDef(p, 1, 1, 0, 0, 0);
    double a[3] = {0, 0, 0}, b[3] = {1e20, 1, 0}, c[3] = {1, 1e-20, 0}, d[3] = {3, 1, 1e-30};
    // a and b change places: the rows relative to d would otherwise give the negative of the sign
    // used by orient3d.
    double adx = b[0] - d[0], ady = b[1] - d[1], adz = b[2] - d[2];
    double bdx = a[0] - d[0], bdy = a[1] - d[1], bdz = a[2] - d[2];
    double cdx = c[0] - d[0], cdy = c[1] - d[1], cdz = c[2] - d[2];
    // Compared bit for bit, so the order and grouping of the operations matter: with magnitudes
    // from 1e20 down to 1e-30, another grouping could round differently.
    double plain = adz * (bdx * cdy - cdx * bdy) + bdz * (cdx * ady - adx * cdy) +
                   cdz * (adx * bdy - bdx * ady);
    EXPECT_EQ(vsy_PredOrient3d(p, a, b, c, d), plain);
    vsy_PredEnd(p);
}
// A segment as two xyz end points with the expected answer. In the table, kind 1 is a hit inside
// the triangle, 2 on an edge, 3 at a vertex, 0 a miss and -1 a contact within the triangle's
// plane. For edges and vertices index counts from 1, edge 1 joining vertices 1 and 2; a hit inside
// also reports 1.
struct TriCase
{
    double seg[6];
    int kind, index;
};

TEST(KitPredSegment, TriangleSegmentTable)
{
    vsy_Pred* p = vsy_PredBegin();
    const double tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const TriCase cases[] = {
        {{0.25, 0.25, -1, 0.25, 0.25, 1}, 1, 1},
        {{0.5, 0, -1, 0.5, 0, 1}, 2, 1},
        {{0.5, 0.5, -1, 0.5, 0.5, 1}, 2, 2},
        {{0, 0.5, -1, 0, 0.5, 1}, 2, 3},
        {{0, 0, -1, 0, 0, 1}, 3, 1},
        {{1, 0, -1, 1, 0, 1}, 3, 2},
        {{0, 1, -1, 0, 1, 1}, 3, 3},
        {{2, 2, -1, 2, 2, 1}, 0, 0},
        {{0.25, 0.25, 1, 0.25, 0.25, 2}, 0, 0},
        {{0.25, 0.25, 0, 0.25, 0.25, 1}, 1, 1},
        // in the plane
        {{0.2, 0.2, 0, 0.3, 0.3, 0}, -1, 0},
        {{-1, 0.25, 0, 2, 0.25, 0}, -1, 0},
        {{0.5, -1, 0, 0.5, 0, 0}, -1, 0},
        {{2, 2, 0, 3, 3, 0}, 0, 0},
        {{-1, -1, 0, 0, 0, 0}, -1, 0},
        {{-1, 0, 0, -0.5, 0, 0}, 0, 0},
    };
    for (const TriCase& c : cases)
        for (int dir = 0; dir < 2; dir++)
        {
            double seg[6];
            for (int k = 0; k < 3; k++)
            {
                // The second pass exchanges the end points; neither kind nor index may depend on
                // the direction.
                seg[k] = c.seg[dir ? 3 + k : k];
                seg[3 + k] = c.seg[dir ? k : 3 + k];
            }
            // No row expects 9, so an output that the call leaves unset fails the comparison.
            int kind = 9, index = 9, deg = 9;
            vsy_PredTriSegment(p, tri, seg, &kind, &index, &deg);
            EXPECT_EQ(kind, c.kind) << seg[0] << " " << seg[1] << " " << seg[2] << " dir " << dir;
            EXPECT_EQ(index, c.index) << seg[0] << " " << seg[1] << " " << seg[2];
            EXPECT_EQ(deg, 0);
        }
    vsy_PredEnd(p);
}

TEST(KitPredSegment, CollinearTriangleIsDegenerate)
{
    vsy_Pred* p = vsy_PredBegin();
    const double tri[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    // One segment crosses the line of the triangle, one runs along it and one lies elsewhere. All
    // must give kind 0 and index 0 with deg set, so a caller has to read deg before taking kind 0
    // for a miss.
    const double segs[3][6] = {{0.5, -1, -1, 0.5, 1, 1}, {0, 0, 0, 3, 0, 0}, {5, 5, 5, 6, 7, 8}};
    for (const auto& seg : segs)
    {
        int kind = 9, index = 9, deg = 9;
        vsy_PredTriSegment(p, tri, seg, &kind, &index, &deg);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(deg, 1);
    }
    vsy_PredEnd(p);
}

// Two plane segments, each stored as x, y, x, y. In the table, kind 1 means they meet at a single
// point inside A, 2 that an end point of A lies on B, with index 1 or 2 naming that end, -1 that
// they are collinear and share at least a point, and 0 that they do not meet.
struct SegCase
{
    double a[4], b[4];
    int kind, index;
};

TEST(KitPredSegment, SegmentSegmentTable)
{
    vsy_Pred* p = vsy_PredBegin();
    const SegCase cases[] = {
        {{0, 0, 2, 2}, {0, 2, 2, 0}, 1, 0},
        {{1, 1, 3, 3}, {0, 2, 2, 0}, 2, 1},
        {{3, 3, 1, 1}, {0, 2, 2, 0}, 2, 2},
        {{0, 0, 2, 2}, {1, 1, 2, 0}, 1, 0},
        {{0, 0, 2, 0}, {1, 0, 3, 0}, -1, 0},
        {{1, 0, 2, 0}, {0, 0, 3, 0}, -1, 0},
        {{0, 0, 1, 0}, {2, 0, 3, 0}, 0, 0},
        {{0, 0, 1, 0}, {1, 0, 2, 0}, -1, 0},
        {{0, 0, 1, 1}, {3, 0, 4, 1}, 0, 0},
        // A strictly contains B, in both directions of either segment
        {{0, 0, 3, 0}, {1, 0, 2, 0}, -1, 0},
        {{3, 0, 0, 0}, {1, 0, 2, 0}, -1, 0},
        {{0, 0, 3, 0}, {2, 0, 1, 0}, -1, 0},
        {{0, 0, 3, 3}, {1, 1, 2, 2}, -1, 0},
    };
    for (const SegCase& c : cases)
    {
        int kind = 9, index = 9, deg = 9;
        vsy_PredSegSegment(p, c.a, c.b, &kind, &index, &deg);
        EXPECT_EQ(kind, c.kind) << c.a[0] << "," << c.a[1] << "-" << c.a[2] << "," << c.a[3]
                                << " vs " << c.b[0] << "," << c.b[1] << "-" << c.b[2] << ","
                                << c.b[3];
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(deg, 0);
    }
    vsy_PredEnd(p);
}

// Collinear overlap must not depend on which segment comes first.
TEST(KitPredSegment, CollinearOverlapIsSymmetric)
{
    vsy_Pred* p = vsy_PredBegin();
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> u(-6, 6);
    for (int it = 0; it < 500; it++)
    {
        int a0 = u(rng), a1 = u(rng), b0 = u(rng), b1 = u(rng);
        // Equal ends would make a segment a single point, a case this test leaves out.
        if (a0 == a1 || b0 == b1)
            continue;
        // Both segments lie on the line y = 2x, so small integers place them exactly and the
        // problem reduces to two intervals of x.
        double a[4] = {(double)a0, 2.0 * a0, (double)a1, 2.0 * a1};
        double b[4] = {(double)b0, 2.0 * b0, (double)b1, 2.0 * b1};
        // The intervals are closed, so touching counts: for 0..1 and 1..3 both sides are 1 and the
        // expected kind is -1.
        bool overlap = std::max(std::min(a0, a1), std::min(b0, b1)) <=
                       std::min(std::max(a0, a1), std::max(b0, b1));
        int k1, k2, i, d;
        vsy_PredSegSegment(p, a, b, &k1, &i, &d);
        vsy_PredSegSegment(p, b, a, &k2, &i, &d);
        EXPECT_EQ(k1, overlap ? -1 : 0) << a0 << " " << a1 << " " << b0 << " " << b1;
        EXPECT_EQ(k2, k1);
    }
    vsy_PredEnd(p);
}
// On a small lattice (many touching and in-plane cases) the answer must not
// depend on where the triangle's vertex list starts, beyond renumbering,
// nor on the direction of the segment.
TEST(KitPredSegment, TriangleSegmentIsInvariantUnderRenumbering)
{
    vsy_Pred* p = vsy_PredBegin();
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> u(-2, 2);
    // Counts each kind at index kind + 1, so that -1 lands in slot 0.
    int kinds[5] = {0, 0, 0, 0, 0};
    for (int it = 0; it < 4000; it++)
    {
        double tri[9], seg[6];
        for (double& v : tri)
            v = u(rng);
        for (double& v : seg)
            v = u(rng);
        if (it % 3 == 0) // in the plane z = 0
            tri[2] = tri[5] = tri[8] = seg[2] = seg[5] = 0;
        int k0, i0, d0;
        vsy_PredTriSegment(p, tri, seg, &k0, &i0, &d0);
        kinds[k0 + 1]++;
        // The list now starts at the old vertex 2, so old numbers 1, 2, 3 become 3, 1, 2. Edges
        // follow the same rule: old edge 1 joins new vertices 3 and 1, which is edge 3.
        double rot[9] = {tri[3], tri[4], tri[5], tri[6], tri[7], tri[8], tri[0], tri[1], tri[2]};
        int k1, i1, d1;
        vsy_PredTriSegment(p, rot, seg, &k1, &i1, &d1);
        ASSERT_EQ(k1, k0) << it;
        ASSERT_EQ(d1, d0) << it;
        // Only edge and vertex hits carry a number that moves with the list; for the other kinds
        // the index has to stay as it was.
        if (k0 == 2 || k0 == 3)
            ASSERT_EQ(i1, i0 == 1 ? 3 : i0 - 1) << it;
        else
            ASSERT_EQ(i1, i0) << it;
        double rev[6] = {seg[3], seg[4], seg[5], seg[0], seg[1], seg[2]};
        vsy_PredTriSegment(p, tri, rev, &k1, &i1, &d1);
        ASSERT_EQ(k1, k0) << it;
        ASSERT_EQ(i1, i0) << it;
    }
    // Every kind from -1 to 3 must have occurred, otherwise the invariance checks would have
    // passed without trying it.
    for (int k = 0; k < 5; k++)
        EXPECT_GT(kinds[k], 0) << "kind " << k - 1;
    vsy_PredEnd(p);
}
} // namespace test_pred
