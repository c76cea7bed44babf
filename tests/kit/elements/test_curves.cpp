/*
 * Checks the kit's curve and surface routines against facts that hold whatever their
 * implementation: basis functions that sum to one, curves that meet their control points, closed
 * forms for low counts, and derivatives that agree with central differences. The routines share a
 * selector as first argument: 0 writes everything, 1 only values, 2 only derivatives. Output
 * arrays filled with a sentinel beforehand show what a call left alone. The B-spline and rational
 * tests share one knot vector, and a plain B-spline sum serves as the reference for the rational
 * curve. The tests share constants only, so they can run in any order.
 */
#include "vut_curve.h"

#include <gtest/gtest.h>

#include <cmath>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_curves
{

namespace
{
// A whole number that float holds exactly, so an untouched entry can be compared with EXPECT_EQ.
const float sentinel = -777.0f;

void fill(float* a, int n)
{
    for (int i = 0; i < n; i++)
        a[i] = sentinel;
}

// clamped cubic knots over [0, 2] with a middle knot, 5 control points
const float cubicKnots[9] = {0, 0, 0, 0, 0.8f, 2, 2, 2, 2};
// Five points of order 4 need the 5 + 4 = 9 knots above.
const float cubicNet[5][3] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 1, 0}, {4, 0, 2}};

// Plain B-spline curve through the kit's own basis.
void plainBspline(int n, int k, const float* t, const float P[][3], float x, float Q[3], float Q1[3], float Q2[3])
{
    float N[12], dN[12], d2N[12];
    int s = -1;
    // Sets s to the knot span that holds x; only the k functions that are nonzero there are
    // returned.
    vut_bsplineEvalBasisf(0, n, k, t, &s, N, x, dN, d2N);
    for (int c = 0; c < 3; c++)
    {
        Q[c] = Q1[c] = Q2[c] = 0.0f;
        for (int m = 0; m < k; m++)
        {
            // The basis comes back in reverse, with N[0] belonging to the last point of the span.
            // For k = 4 and s = 3, m = 0 pairs N[3] with P[0] and m = 3 pairs N[0] with P[3].
            Q[c] += N[k - 1 - m] * P[s - k + 1 + m][c];
            // dN and d2N are scaled by the span length and its square, and the sums keep that
            // scaling. The rational curve is compared in the same form, so dividing it out here
            // would break that comparison.
            Q1[c] += dN[k - 1 - m] * P[s - k + 1 + m][c];
            Q2[c] += d2N[k - 1 - m] * P[s - k + 1 + m][c];
        }
    }
}
} // namespace

// The count n is the number of functions, so the degree is n - 1 and n = 10 fills the arrays
// exactly. Since the functions sum to one for any x, both derivative sums must vanish.
TEST(KitCurves, BernsteinPartitionOfUnityEveryDegree)
{
    const float xs[] = {0.0f, 0.13f, 0.5f, 0.77f, 1.0f};
    for (int n = 1; n <= 10; n++)
        for (float x : xs)
        {
            float B[10], dB[10], d2B[10];
            vut_bernsteinBasisf(0, n, B, dB, d2B, x);
            double s = 0, s1 = 0, s2 = 0, mag = 1;
            for (int i = 0; i < n; i++)
            {
                EXPECT_GE(B[i], 0.0f);
                s += B[i];
                s1 += dB[i];
                s2 += d2B[i];
                // Second derivatives are large and cancel in the sum, so the tolerance grows with
                // them: for n = 3 they are 2, -4, 2, which gives mag = 9 and a tolerance of 9e-6.
                mag += std::fabs(d2B[i]);
            }
            EXPECT_NEAR(s, 1.0, 1e-6) << "n " << n << " x " << x;
            EXPECT_NEAR(s1, 0.0, 1e-4) << "n " << n << " x " << x;
            EXPECT_NEAR(s2, 0.0, 1e-6 * mag) << "n " << n << " x " << x;
            if (x == 0.0f)
            {
                for (int i = 0; i < n; i++)
                    EXPECT_EQ(B[i], i == 0 ? 1.0f : 0.0f);
            }
        }
}

TEST(KitCurves, BernsteinDerivativesMatchCentralDifferences)
{
    // Small enough for the difference to follow the curve, large enough that float rounding
    // divided by 2h stays within the tolerance. x - h and x + h remain inside 0 to 1.
    const float h = 2e-3f;
    for (int n = 2; n <= 10; n++)
        for (float x : {0.2f, 0.45f, 0.8f})
        {
            float B[10], dB[10], d2B[10], Bp[10], Bm[10], dBp[10], dBm[10], unused[10];
            vut_bernsteinBasisf(0, n, B, dB, d2B, x);
            vut_bernsteinBasisf(0, n, Bp, dBp, unused, x + h);
            vut_bernsteinBasisf(0, n, Bm, dBm, unused, x - h);
            for (int i = 0; i < n; i++)
            {
                // The second derivative is checked by differencing first derivatives; a second
                // difference of the values would divide their rounding error by h squared.
                float fd1 = (Bp[i] - Bm[i]) / (2 * h), fd2 = (dBp[i] - dBm[i]) / (2 * h);
                EXPECT_NEAR(dB[i], fd1, 2e-3f * (1 + std::fabs(dB[i]) + std::fabs(d2B[i]))) << n << " " << i;
                EXPECT_NEAR(d2B[i], fd2, 5e-3f * (1 + std::fabs(d2B[i]))) << n << " " << i;
            }
        }
}

TEST(KitCurves, BernsteinLowDegreeForms)
{
    float B[3], dB[3], d2B[3];
    vut_bernsteinBasisf(0, 2, B, dB, d2B, 0.3f);
    EXPECT_FLOAT_EQ(dB[0], -1.0f);
    EXPECT_FLOAT_EQ(dB[1], 1.0f);
    EXPECT_FLOAT_EQ(d2B[0], 0.0f);
    vut_bernsteinBasisf(0, 3, B, dB, d2B, 0.3f);
    EXPECT_FLOAT_EQ(dB[0], -2 * 0.7f);
    EXPECT_FLOAT_EQ(dB[1], 2 - 4 * 0.3f);
    EXPECT_FLOAT_EQ(dB[2], 2 * 0.3f);
    EXPECT_FLOAT_EQ(d2B[0], 2.0f);
    EXPECT_FLOAT_EQ(d2B[1], -4.0f);
    EXPECT_FLOAT_EQ(d2B[2], 2.0f);
}

TEST(KitCurves, SelectorWritesOnlyWhatIsAsked)
{
    float B[4], dB[4], d2B[4];
    fill(B, 4), fill(dB, 4), fill(d2B, 4);
    vut_bernsteinBasisf(1, 4, B, dB, d2B, 0.5f);
    EXPECT_NE(B[0], sentinel);
    EXPECT_EQ(dB[0], sentinel);
    EXPECT_EQ(d2B[3], sentinel);
    // Only B needs refilling: the checks above have found dB and d2B still holding the sentinel.
    fill(B, 4);
    vut_lagrangeBasisf(2, 4, B, dB, d2B, 0.5f);
    EXPECT_EQ(B[0], sentinel);
    EXPECT_NE(dB[0], sentinel);
    EXPECT_NE(d2B[3], sentinel);

    const float P[3][3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    float Q[3], Q1[3], Q2[3];
    fill(Q, 3), fill(Q1, 3), fill(Q2, 3);
    vut_bezierCurvef(1, 3, P, Q, Q1, Q2, 0.5f);
    // At 0.5 the three weights are 0.25, 0.5 and 0.25, so x is 0.5 * 1 + 0.25 * 2 = 1 and y is 0.5
    // * 1 = 0.5.
    EXPECT_FLOAT_EQ(Q[0], 1.0f);
    EXPECT_FLOAT_EQ(Q[1], 0.5f);
    EXPECT_EQ(Q1[0], sentinel);
    fill(Q, 3);
    vut_bezierCurvef(2, 3, P, Q, Q1, Q2, 0.5f);
    EXPECT_EQ(Q[0], sentinel);
    EXPECT_FLOAT_EQ(Q1[0], 2.0f);
    // The second derivative is 2 * (P0 - 2 * P1 + P2), which in y is 2 * (0 - 2 + 0) = -4.
    EXPECT_FLOAT_EQ(Q2[1], -4.0f);
}

// Counts past the fixed scratch write nothing rather than past it.
TEST(KitCurves, CountsBeyondScratchWriteNothing)
{
    // The arrays are longer than the refused counts, so a routine that did write would change
    // entries the loop below looks at.
    float a[16], b[16], c[16];
    fill(a, 16), fill(b, 16), fill(c, 16);
    // Each one is one past the largest count tested elsewhere: 10 for Bernstein, 12 for Lagrange.
    vut_bernsteinBasisf(0, 11, a, b, c, 0.5f);
    vut_lagrangeBasisf(0, 13, a, b, c, 0.5f);
    // Order 13 with 13 functions has 26 knots, so 30 entries cover it.
    const float t[30] = {0};
    vut_bsplineBasisf(13, t, 13, a, 0.5f);
    vut_bsplineDerivf(13, t, 13, b, 0.5f);
    for (int i = 0; i < 16; i++)
    {
        EXPECT_EQ(a[i], sentinel);
        EXPECT_EQ(b[i], sentinel);
        EXPECT_EQ(c[i], sentinel);
    }
    float P[13][3] = {}, Q[3], Q1[3], Q2[3];
    fill(Q, 3);
    vut_bezierCurvef(0, 11, P, Q, Q1, Q2, 0.5f);
    vut_lagrangeCurvef(0, 13, P, Q, Q1, Q2, 0.5f);
    EXPECT_EQ(Q[0], sentinel);
}

TEST(KitCurves, LagrangeIsKroneckerAtNodes)
{
    for (int n = 2; n <= 12; n++)
        for (int j = 0; j < n; j++)
        {
            float L[12];
            // The nodes are evenly spaced over 0 to 1: n = 5 puts them at 0, 0.25, 0.5, 0.75 and
            // 1. Selector 1 asks for no derivatives, so null is passed for them.
            vut_lagrangeBasisf(1, n, L, nullptr, nullptr, (float)(j / (double)(n - 1)));
            for (int i = 0; i < n; i++)
                EXPECT_NEAR(L[i], i == j ? 1.0f : 0.0f, 1e-4f) << "n " << n << " node " << j << " fn " << i;
        }
}

TEST(KitCurves, LagrangeSumsToOneAndDerivativesMatchDifferences)
{
    // A wider step than in the Bernstein test, with a looser tolerance to match.
    const float h = 1e-2f;
    for (int n = 2; n <= 6; n++)
        for (float x : {0.1f, 0.37f, 0.66f})
        {
            float L[12], dL[12], d2L[12], Lp[12], Lm[12], dLp[12], dLm[12], u[12];
            vut_lagrangeBasisf(0, n, L, dL, d2L, x);
            vut_lagrangeBasisf(0, n, Lp, dLp, u, x + h);
            vut_lagrangeBasisf(0, n, Lm, dLm, u, x - h);
            double s = 0, s1 = 0;
            for (int i = 0; i < n; i++)
            {
                s += L[i];
                s1 += dL[i];
                EXPECT_NEAR(dL[i], (Lp[i] - Lm[i]) / (2 * h), 2e-2f * (1 + std::fabs(d2L[i])));
                EXPECT_NEAR(d2L[i], (dLp[i] - dLm[i]) / (2 * h), 2e-2f * (1 + std::fabs(d2L[i])));
            }
            EXPECT_NEAR(s, 1.0, 1e-5);
            EXPECT_NEAR(s1, 0.0, 1e-3);
        }
}

TEST(KitCurves, LagrangeTwoPointsIsLinearForEverySelector)
{
    // 5 stands for a selector outside the named ones: both blocks below run for it, so it has to
    // act like 0.
    for (int sel : {0, 1, 2, 5})
    {
        float L[2] = {sentinel, sentinel}, dL[2] = {sentinel, sentinel}, d2L[2] = {sentinel, sentinel};
        vut_lagrangeBasisf(sel, 2, L, dL, d2L, 0.25f);
        if (sel != 2)
        {
            EXPECT_FLOAT_EQ(L[0], 0.75f);
            EXPECT_FLOAT_EQ(L[1], 0.25f);
        }
        if (sel != 1)
        {
            EXPECT_FLOAT_EQ(dL[0], -1.0f);
            EXPECT_FLOAT_EQ(dL[1], 1.0f);
            EXPECT_FLOAT_EQ(d2L[0], 0.0f);
            EXPECT_FLOAT_EQ(d2L[1], 0.0f);
        }
    }
}

TEST(KitCurves, SpanSearchOnClampedKnots)
{
    const float t[7] = {0, 0, 0, 1, 2, 2, 2};
    // Four functions of order 3. A span s is the index of its left knot, so the nonempty spans are
    // 2, from 0 to 1, and 3, from 1 to 2.
    const struct
    {
        float x;
        int span;
    } table[] = {{2.0f, 3}, {0.0f, 2}, {0.5f, 2}, {1.0f, 3}, {1.5f, 3}};
    for (const auto& row : table)
    {
        float N[3], dN[3], d2N[3];
        int s = -1;
        vut_bsplineEvalBasisf(1, 4, 3, t, &s, N, row.x, dN, d2N);
        EXPECT_EQ(s, row.span) << "x " << row.x;
        EXPECT_NEAR(N[0] + N[1] + N[2], 1.0f, 1e-6f);
    }
    float N[3], dN[3], d2N[3];
    int s = -1;
    vut_bsplineEvalBasisf(1, 4, 3, t, &s, N, 2.0f, dN, d2N);
    EXPECT_FLOAT_EQ(N[0], 1.0f); // the last function takes the end
    vut_bsplineEvalBasisf(1, 4, 3, t, &s, N, 0.0f, dN, d2N);
    EXPECT_FLOAT_EQ(N[2], 1.0f); // the first function takes the start
}

TEST(KitCurves, BsplineBasisUnityAndScaledDerivatives)
{
    const float h = 1e-3f;
    for (float x : {0.1f, 0.5f, 0.79f, 1.1f, 1.6f, 1.95f})
    {
        float N[4], dN[4], d2N[4];
        int s = -1;
        vut_bsplineEvalBasisf(0, 5, 4, cubicKnots, &s, N, x, dN, d2N);
        // The returned derivatives are taken with respect to the position within the span, running
        // from 0 to 1. By the chain rule that is the derivative in x times this length: 0.8 in the
        // first span, 1.2 in the second.
        float span = cubicKnots[s + 1] - cubicKnots[s];
        float Np[4], Nm[4], dNp[4], dNm[4], u[4];
        int sp, sm;
        vut_bsplineEvalBasisf(0, 5, 4, cubicKnots, &sp, Np, x + h, dNp, u);
        vut_bsplineEvalBasisf(0, 5, 4, cubicKnots, &sm, Nm, x - h, dNm, u);
        // All three points must lie in one span, or N[j] would stand for different functions and
        // the differences would mean nothing. 0.79 is the tightest case: 0.791 is still below the
        // knot at 0.8.
        ASSERT_EQ(sp, s);
        ASSERT_EQ(sm, s);
        float sum = 0, sum1 = 0, sum2 = 0;
        for (int j = 0; j < 4; j++)
        {
            sum += N[j];
            sum1 += dN[j];
            sum2 += d2N[j];
            EXPECT_NEAR(dN[j], span * (Np[j] - Nm[j]) / (2 * h), 2e-3f) << "x " << x << " j " << j;
            EXPECT_NEAR(d2N[j], span * (dNp[j] - dNm[j]) / (2 * h), 5e-3f) << "x " << x << " j " << j;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
        EXPECT_NEAR(sum1, 0.0f, 1e-5f);
        EXPECT_NEAR(sum2, 0.0f, 1e-4f);
    }
}

// A Bezier curve leaves its first point towards the second at n - 1 times their distance: for n =
// 3 the start tangent is 2 * (1, 3, 0) = (2, 6, 0). Each n uses the first n points of the net.
TEST(KitCurves, BezierCurveInterpolatesEndsWithEndTangents)
{
    const float P[5][3] = {{0, 0, 0}, {1, 3, 0}, {2, -1, 4}, {5, 2, 1}, {6, 0, -2}};
    for (int n = 2; n <= 5; n++)
    {
        float Q[3], Q1[3], Q2[3];
        vut_bezierCurvef(0, n, P, Q, Q1, Q2, 0.0f);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(Q[c], P[0][c], 1e-6f);
            EXPECT_NEAR(Q1[c], (n - 1) * (P[1][c] - P[0][c]), 1e-5f);
        }
        vut_bezierCurvef(0, n, P, Q, Q1, Q2, 1.0f);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(Q[c], P[n - 1][c], 1e-6f);
            EXPECT_NEAR(Q1[c], (n - 1) * (P[n - 1][c] - P[n - 2][c]), 1e-5f);
        }
    }
}

TEST(KitCurves, LagrangeCurvePassesThroughItsPoints)
{
    const float P[5][3] = {{0, 0, 0}, {1, 3, 0}, {2, -1, 4}, {5, 2, 1}, {6, 0, -2}};
    for (int i = 0; i < 5; i++)
    {
        float Q[3], Q1[3], Q2[3];
        // Point i sits at parameter i / 4, which float represents exactly.
        vut_lagrangeCurvef(1, 5, P, Q, Q1, Q2, i / 4.0f);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(Q[c], P[i][c], 1e-5f);
    }
}

TEST(KitCurves, BezierBilinearPatch)
{
    // (0,0) (1,0) / (0,1) (1,1) row by row along u
    const float P[4][3] = {{0, 0, 0}, {2, 0, 1}, {0, 3, 0}, {2, 3, 5}};
    const float uv[2] = {0.3f, 0.6f};
    // Sd holds the u derivative in entries 0 to 2 and the v derivative in 3 to 5. Sdd holds uu,
    // then vv, then the mixed one from entry 6.
    float S[3], Sd[6], Sdd[9];
    vut_bezierSurfacef(0, 2, 2, uv, P, S, Sd, Sdd);
    for (int c = 0; c < 3; c++)
    {
        float want = (1 - uv[0]) * (1 - uv[1]) * P[0][c] + uv[0] * (1 - uv[1]) * P[1][c] +
                     (1 - uv[0]) * uv[1] * P[2][c] + uv[0] * uv[1] * P[3][c];
        EXPECT_NEAR(S[c], want, 1e-6f);
        EXPECT_FLOAT_EQ(Sdd[c], 0.0f);
        EXPECT_FLOAT_EQ(Sdd[3 + c], 0.0f);
        // The mixed derivative of a bilinear patch is the same everywhere; in z it is 0 - 1 - 0 +
        // 5 = 4.
        EXPECT_NEAR(Sdd[6 + c], P[0][c] - P[1][c] - P[2][c] + P[3][c], 1e-6f);
    }
    EXPECT_NEAR(Sd[0], 2.0f, 1e-6f);
    EXPECT_NEAR(Sd[4], 3.0f, 1e-6f);
}

TEST(KitCurves, LagrangeSurfaceInterpolatesItsNet)
{
    float P[12][3];
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 4; i++)
        {
            P[j * 4 + i][0] = (float)i;
            P[j * 4 + i][1] = (float)j;
            // Not symmetric in i and j, so swapped directions show: (1, 2) gives 1 while (2, 1)
            // gives 5.
            P[j * 4 + i][2] = (float)(i * i - j + i * j);
        }
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 4; i++)
        {
            const float uv[2] = {i / 3.0f, j / 2.0f};
            float S[3], Sd[6], Sdd[9];
            vut_lagrangeSurfacef(1, 4, 3, uv, P, S, Sd, Sdd);
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(S[c], P[j * 4 + i][c], 1e-4f);
        }
}

TEST(KitCurves, SurfaceDerivativesMatchCentralDifferences)
{
    float P[12][3];
    for (int k = 0; k < 12; k++)
        for (int c = 0; c < 3; c++)
            P[k][c] = std::sin(1.3f * k + c);
    const float uv[2] = {0.35f, 0.6f}, h = 1e-2f;
    // Both surface routines take the same arguments, so one pointer type lets the same checks run
    // on each.
    typedef void (*Surf)(int, int, int, const float*, const float (*)[3], float*, float*, float*);
    for (Surf f : {(Surf)vut_bezierSurfacef, (Surf)vut_lagrangeSurfacef})
    {
        float S[3], Sd[6], Sdd[9], a[3], b[3], da[6], db[6], u[9];
        f(0, 4, 3, uv, P, S, Sd, Sdd);
        const float up[2] = {uv[0] + h, uv[1]}, um[2] = {uv[0] - h, uv[1]};
        const float vp[2] = {uv[0], uv[1] + h}, vm[2] = {uv[0], uv[1] - h};
        f(0, 4, 3, up, P, a, da, u);
        f(0, 4, 3, um, P, b, db, u);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(Sd[c], (a[c] - b[c]) / (2 * h), 1e-2f);
            EXPECT_NEAR(Sdd[c], (da[c] - db[c]) / (2 * h), 5e-2f);
            // The mixed derivative is found by differencing the v derivative along u, hence the
            // offset 3 into da and db.
            EXPECT_NEAR(Sdd[6 + c], (da[3 + c] - db[3 + c]) / (2 * h), 5e-2f);
        }
        f(0, 4, 3, vp, P, a, da, u);
        f(0, 4, 3, vm, P, b, db, u);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(Sd[3 + c], (a[c] - b[c]) / (2 * h), 1e-2f);
            EXPECT_NEAR(Sdd[3 + c], (da[3 + c] - db[3 + c]) / (2 * h), 5e-2f);
        }
    }
}

TEST(KitCurves, BezierTriangleLinearIsFlat)
{
    // rows: (u^0 v^0 w^1), (u^1 ...) then row 1: v
    const float P[3][3] = {{1, 1, 0}, {4, 2, 1}, {2, 5, -1}};
    // The third coordinate is w = 1 - 0.2 - 0.5 = 0.3, so the expected x is 0.3 * 1 + 0.2 * 4 +
    // 0.5 * 2 = 2.1.
    const float uv[2] = {0.2f, 0.5f};
    // A triangle returns only the uu and vv second derivatives, so Sdd has 6 entries and not the 9
    // of a surface.
    float S[3], Sd[6], Sdd[6];
    vut_bezierTrianglef(0, 2, uv, P, S, Sd, Sdd);
    for (int c = 0; c < 3; c++)
    {
        float w = 1 - uv[0] - uv[1];
        EXPECT_NEAR(S[c], w * P[0][c] + uv[0] * P[1][c] + uv[1] * P[2][c], 1e-6f);
        EXPECT_NEAR(Sd[c], P[1][c] - P[0][c], 1e-6f);
        EXPECT_NEAR(Sd[3 + c], P[2][c] - P[0][c], 1e-6f);
        EXPECT_FLOAT_EQ(Sdd[c], 0.0f);
        EXPECT_FLOAT_EQ(Sdd[3 + c], 0.0f);
    }
}

TEST(KitCurves, BezierTriangleCornersAndDerivatives)
{
    // n counts the points along a side; the rows hold 4, 3, 2 and 1 of them, which puts the
    // corners at indices 0, 3 and 9.
    const int n = 4; // 10 points
    float P[10][3];
    for (int k = 0; k < 10; k++)
        for (int c = 0; c < 3; c++)
            P[k][c] = std::cos(0.7f * k + 2 * c);
    // corners: w = 1 first point, u = 1 end of row 0, v = 1 last point
    const struct
    {
        float u, v;
        int idx;
    } corners[] = {{0, 0, 0}, {1, 0, 3}, {0, 1, 9}};
    for (const auto& cn : corners)
    {
        const float uv[2] = {cn.u, cn.v};
        float S[3], Sd[6], Sdd[6];
        vut_bezierTrianglef(1, n, uv, P, S, Sd, Sdd);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(S[c], P[cn.idx][c], 1e-6f);
    }
    const float uv[2] = {0.25f, 0.4f}, h = 1e-2f;
    float S[3], Sd[6], Sdd[6], a[3], b[3], da[6], db[6], u[6];
    vut_bezierTrianglef(0, n, uv, P, S, Sd, Sdd);
    float sum = 0;
    for (int axis = 0; axis < 2; axis++)
    {
        float p[2] = {uv[0], uv[1]}, m[2] = {uv[0], uv[1]};
        // Only one of u and v moves; w = 1 - u - v takes up the change, which is the derivative
        // the routine gives.
        p[axis] += h;
        m[axis] -= h;
        vut_bezierTrianglef(0, n, p, P, a, da, u);
        vut_bezierTrianglef(0, n, m, P, b, db, u);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(Sd[3 * axis + c], (a[c] - b[c]) / (2 * h), 1e-2f);
            EXPECT_NEAR(Sdd[3 * axis + c], (da[3 * axis + c] - db[3 * axis + c]) / (2 * h), 5e-2f);
            sum += std::fabs(Sdd[3 * axis + c]);
        }
    }
    // Second derivatives that were zero throughout could agree with flat differences, so the net
    // must show some curvature.
    EXPECT_GT(sum, 0.1f);
}

TEST(KitCurves, BezierTriangleCountOneOrAboveNineWritesNothing)
{
    // Ten points along a side make 10 * 11 / 2 = 55, so the net is full size even for the refused
    // count.
    float P[55][3] = {};
    const float uv[2] = {0.2f, 0.2f};
    for (int n : {1, 10})
    {
        float S[3], Sd[6], Sdd[6];
        fill(S, 3), fill(Sd, 6), fill(Sdd, 6);
        vut_bezierTrianglef(0, n, uv, P, S, Sd, Sdd);
        EXPECT_EQ(S[0], sentinel);
        EXPECT_EQ(Sd[5], sentinel);
        EXPECT_EQ(Sdd[5], sentinel);
    }
}

TEST(KitCurves, RationalQuarterCircleStaysOnRadiusOne)
{
    const float s = std::sqrt(0.5f);
    const float t[6] = {0, 0, 0, 1, 1, 1};
    const float w[3] = {1, s, 1};
    // The points are already multiplied by their weights: the middle one is the corner (1, 1)
    // times s. At x = 0.5 the sum gives 0.6036 over a weight of 0.8536, which is 0.7071, a point
    // on the circle.
    const float P[3][3] = {{1, 0, 0}, {s, s, 0}, {0, 1, 0}};
    for (int i = 0; i <= 10; i++)
    {
        float Q[3], Q1[3], Q2[3];
        vut_nurbsCurvef(0, 3, 3, t, P, w, i / 10.0f, Q, Q1, Q2);
        EXPECT_NEAR(std::hypot(Q[0], Q[1]), 1.0f, 1e-6f) << "x " << i / 10.0f;
        EXPECT_NEAR(Q[0] * Q1[0] + Q[1] * Q1[1], 0.0f, 1e-5f); // tangent perpendicular to the radius
    }
}

TEST(KitCurves, RationalDoublingEveryWeightChangesNothing)
{
    const float w1[5] = {1, 0.5f, 2, 1.5f, 0.7f};
    float w2[5], P1[5][3], P2[5][3];
    for (int i = 0; i < 5; i++)
    {
        // Weights and weighted points are doubled together, so the factor cancels in the division.
        // Doubling the weights alone would halve the curve.
        w2[i] = 2 * w1[i];
        for (int c = 0; c < 3; c++)
        {
            P1[i][c] = cubicNet[i][c] * w1[i];
            P2[i][c] = 2 * P1[i][c];
        }
    }
    for (float x : {0.0f, 0.3f, 1.2f, 2.0f})
    {
        float A[3], A1[3], A2[3], B[3], B1[3], B2[3];
        vut_nurbsCurvef(0, 5, 4, cubicKnots, P1, w1, x, A, A1, A2);
        vut_nurbsCurvef(0, 5, 4, cubicKnots, P2, w2, x, B, B1, B2);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(A[c], B[c], 1e-5f);
            EXPECT_NEAR(A1[c], B1[c], 1e-4f);
            EXPECT_NEAR(A2[c], B2[c], 1e-3f);
        }
    }
}

TEST(KitCurves, RationalUnitWeightsReproducePlainBspline)
{
    // With unit weights the weighted points equal the plain ones and the denominator is the basis
    // sum, 1, whose derivatives are zero. The parameters include both ends and the inner knot 0.8.
    const float w[5] = {1, 1, 1, 1, 1};
    for (float x : {0.0f, 0.3f, 0.8f, 1.2f, 2.0f})
    {
        float A[3], A1[3], A2[3], B[3], B1[3], B2[3];
        vut_nurbsCurvef(0, 5, 4, cubicKnots, cubicNet, w, x, A, A1, A2);
        plainBspline(5, 4, cubicKnots, cubicNet, x, B, B1, B2);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(A[c], B[c], 1e-5f);
            EXPECT_NEAR(A1[c], B1[c], 1e-4f);
            EXPECT_NEAR(A2[c], B2[c], 1e-3f);
        }
    }
    // the clamped curve interpolates its end control points
    float Q[3], Q1[3], Q2[3];
    vut_nurbsCurvef(1, 5, 4, cubicKnots, cubicNet, w, 2.0f, Q, Q1, Q2);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(Q[c], cubicNet[4][c], 1e-5f);
}

// A quarter cylinder: the rational quarter circle in u swept along z in v.
TEST(KitCurves, RationalSurfaceQuarterCylinder)
{
    const float s = std::sqrt(0.5f);
    const float tu[6] = {0, 0, 0, 1, 1, 1}, tv[4] = {0, 0, 1, 1};
    const float circ[3][2] = {{1, 0}, {1, 1}, {0, 1}};
    const float wc[3] = {1, s, 1};
    // Six net points with u running fastest, so row j starts at index j * 3. Each coordinate is
    // multiplied by its weight, z included, or the height would not come out as 3v.
    float P[6][3], w[6];
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 3; i++)
        {
            w[j * 3 + i] = wc[i];
            P[j * 3 + i][0] = circ[i][0] * wc[i];
            P[j * 3 + i][1] = circ[i][1] * wc[i];
            P[j * 3 + i][2] = 3.0f * j * wc[i];
        }
    for (float u : {0.0f, 0.25f, 0.6f, 1.0f})
        for (float v : {0.0f, 0.5f, 1.0f})
        {
            const float uv[2] = {u, v};
            float S[3], Sd[6], Sdd[9];
            vut_nurbsSurfacef(0, 3, 2, 3, 2, uv, tu, tv, P, w, S, Sd, Sdd);
            EXPECT_NEAR(std::hypot(S[0], S[1]), 1.0f, 1e-6f);
            EXPECT_NEAR(S[2], 3.0f * v, 1e-5f);
            // Moving along v changes neither x nor the slope of z: the first check is x in the v
            // derivative, followed by z in v, x in the mixed derivative and z in vv.
            EXPECT_NEAR(Sd[3], 0.0f, 1e-6f);
            EXPECT_NEAR(Sd[5], 3.0f, 1e-5f);
            EXPECT_NEAR(Sdd[6 + 0], 0.0f, 1e-5f);
            EXPECT_NEAR(Sdd[3 + 2], 0.0f, 1e-5f);
            float Q[3], Q1[3], Q2[3];
            // The weighted circle points again, now as a curve: at any height the surface's u
            // derivatives must be those of the quarter circle. The knot spans have length 1, so no
            // scaling enters.
            const float P2[3][3] = {{1, 0, 0}, {s, s, 0}, {0, 1, 0}};
            vut_nurbsCurvef(0, 3, 3, tu, P2, wc, u, Q, Q1, Q2);
            for (int c = 0; c < 2; c++)
            {
                EXPECT_NEAR(Sd[c], Q1[c], 1e-5f);
                EXPECT_NEAR(Sdd[c], Q2[c], 1e-4f);
            }
        }
}

} // namespace test_curves
