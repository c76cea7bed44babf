#include "vut_spline.h"

#include <gtest/gtest.h>

#include <cmath>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_curves_spline
{

namespace
{
const float sentinel = -777.0f;

struct Fit
{
    int n;
    float P[9][3];
    float M[3][9];
    float t[9];
    void eval(int sel, float x, float S[3], float S1[3], float S2[3]) const
    {
        vut_cubicSplineEvalf(sel, n, M[0], M[1], M[2], t, x, P, S, S1, S2);
    }
};

void scatter(Fit& f, int n)
{
    f.n = n;
    for (int i = 0; i < n; i++)
    {
        f.P[i][0] = (float)i + 0.3f * std::sin(1.7f * i);
        f.P[i][1] = std::cos(0.9f * i) * 2.0f;
        f.P[i][2] = 0.5f * i * i - i;
    }
}
} // namespace

TEST(KitCurvesSpline, SolveReproducesACubicWithExactEndSlopes)
{
    const float t[6] = {0.0f, 0.1f, 0.35f, 0.5f, 0.8f, 1.0f};
    float y[6], M[6];
    auto f = [](float x) { return 2 * x * x * x - 3 * x * x + 0.5f * x + 1; };
    for (int i = 0; i < 6; i++)
        y[i] = f(t[i]);
    vut_cubicSplineSolvef(t, y, 6, M, 0.5f, 0.5f); // f'(0) = f'(1) = 0.5
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(M[i], 12 * t[i] - 6, 2e-3f) << "knot " << i;
}

TEST(KitCurvesSpline, EvaluationAtKnotsReturnsThePoints)
{
    for (int n = 2; n <= 9; n++)
    {
        Fit f;
        scatter(f, n);
        const float slopes[6] = {1, -1, 0.5f, 2, 0, 0};
        vut_cubicSplineFitf(n, f.P, n % 2, slopes, f.M[0], f.M[1], f.M[2], f.t);
        EXPECT_EQ(f.t[0], 0.0f);
        EXPECT_FLOAT_EQ(f.t[n - 1], 1.0f);
        for (int i = 0; i < n; i++)
        {
            float S[3], S1[3], S2[3];
            f.eval(1, f.t[i], S, S1, S2);
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(S[c], f.P[i][c], 1e-4f) << "n " << n << " knot " << i;
        }
    }
}

TEST(KitCurvesSpline, CollinearPointsWithChordSlopesGiveTheLine)
{
    Fit f;
    f.n = 5;
    for (int i = 0; i < 5; i++)
    {
        f.P[i][0] = 1.0f + i;
        f.P[i][1] = 2.0f * i;
        f.P[i][2] = -2.0f * i;
    }
    // chord direction times total length: the whole chord per unit parameter
    const float slopes[6] = {4, 4, 8, 8, -8, -8};
    vut_cubicSplineFitf(5, f.P, 1, slopes, f.M[0], f.M[1], f.M[2], f.t);
    for (int c = 0; c < 3; c++)
        for (int i = 0; i < 5; i++)
            EXPECT_NEAR(f.M[c][i], 0.0f, 1e-3f);
    for (float x : {0.0f, 0.1f, 0.33f, 0.9f, 1.0f})
    {
        float S[3], S1[3], S2[3];
        f.eval(0, x, S, S1, S2);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(S[c], f.P[0][c] + x * (f.P[4][c] - f.P[0][c]), 1e-4f);
            EXPECT_NEAR(S1[c], f.P[4][c] - f.P[0][c], 1e-3f);
        }
    }
    // zero end slopes bend it
    vut_cubicSplineFitf(5, f.P, 0, slopes, f.M[0], f.M[1], f.M[2], f.t);
    EXPECT_GT(std::fabs(f.M[0][0]), 1.0f);
}

TEST(KitCurvesSpline, DerivativesMatchCentralDifferences)
{
    Fit f;
    scatter(f, 7);
    vut_cubicSplineFitf(7, f.P, 0, nullptr, f.M[0], f.M[1], f.M[2], f.t);
    const float h = 1e-3f;
    for (float x : {0.05f, 0.3f, 0.52f, 0.77f, 0.96f})
    {
        float S[3], S1[3], S2[3], a[3], b[3], da[3], db[3], u[3];
        f.eval(0, x, S, S1, S2);
        f.eval(0, x + h, a, da, u);
        f.eval(0, x - h, b, db, u);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(S1[c], (a[c] - b[c]) / (2 * h), 2e-2f * (1 + std::fabs(S1[c])));
            EXPECT_NEAR(S2[c], (da[c] - db[c]) / (2 * h), 2e-2f * (1 + std::fabs(S2[c])));
        }
    }
}

TEST(KitCurvesSpline, EndCubicsExtendBeyondTheEnds)
{
    Fit f;
    scatter(f, 5);
    vut_cubicSplineFitf(5, f.P, 0, nullptr, f.M[0], f.M[1], f.M[2], f.t);
    const struct
    {
        float x;
        int k;
    } table[] = {{1.25f, 3}, {-0.2f, 0}};
    for (const auto& row : table)
    {
        // Taylor expansion of interval k's cubic from its middle
        float a = 0.5f * (f.t[row.k] + f.t[row.k + 1]), h = f.t[row.k + 1] - f.t[row.k], d = row.x - a;
        float S[3], S1[3], S2[3], E[3], u1[3], u2[3];
        f.eval(0, a, S, S1, S2);
        f.eval(1, row.x, E, u1, u2);
        for (int c = 0; c < 3; c++)
        {
            float S3 = (f.M[c][row.k + 1] - f.M[c][row.k]) / h;
            EXPECT_NEAR(E[c], S[c] + S1[c] * d + S2[c] * d * d / 2 + S3 * d * d * d / 6, 1e-3f);
        }
    }
}

TEST(KitCurvesSpline, BadCountsAndCoincidentPointsWriteNothing)
{
    Fit f;
    scatter(f, 9);
    for (int i = 0; i < 9; i++)
        f.P[i][0] = f.P[i][1] = f.P[i][2] = 3.0f; // all coincide
    float P10[10][3];
    for (int i = 0; i < 10; i++)
        P10[i][0] = P10[i][1] = P10[i][2] = (float)i;
    for (int n : {0, 1, 4, 10})
    {
        for (int c = 0; c < 3; c++)
            for (int i = 0; i < 9; i++)
                f.M[c][i] = sentinel;
        for (int i = 0; i < 9; i++)
            f.t[i] = sentinel;
        if (n == 10)
        {
            float M[3][10], t[10];
            vut_cubicSplineFitf(n, P10, 0, nullptr, M[0], M[1], M[2], t);
        }
        else
            vut_cubicSplineFitf(n, f.P, 0, nullptr, f.M[0], f.M[1], f.M[2], f.t);
        for (int i = 0; i < 9; i++)
        {
            EXPECT_EQ(f.t[i], sentinel) << "n " << n;
            EXPECT_EQ(f.M[0][i], sentinel) << "n " << n;
        }
    }
}

TEST(KitCurvesSpline, HermitePointEndsAndStraightChord)
{
    const double p[6] = {1, 2, 3, 4, -2, 3};
    const double curved[6] = {0, 1, 0, 1, 0, 1};
    double H[3], H1[3], H2[3];
    vut_hermitePoint(0, p, curved, H, H1, H2, 0.0);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(H[c], p[c], 1e-14);
    vut_hermitePoint(0, p, curved, H, H1, H2, 1.0);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(H[c], p[3 + c], 1e-14);
    // any lengths along the chord
    const double chord[6] = {3, -4, 0, 0.3, -0.4, 0};
    for (double a : {0.0, 0.2, 0.5, 0.9, 1.0})
    {
        vut_hermitePoint(0, p, chord, H, H1, H2, a);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(H[c], p[c] + a * (p[3 + c] - p[c]), 1e-12);
            EXPECT_NEAR(H1[c], p[3 + c] - p[c], 1e-12);
            EXPECT_NEAR(H2[c], 0.0, 1e-12);
        }
    }
}

TEST(KitCurvesSpline, HermitePointDerivativesAndSelectors)
{
    const double p[6] = {0, 0, 0, 2, 1, 0};
    const double T[6] = {0, 1, 0, 1, 0, 1};
    const double h = 1e-5;
    double H[3], H1[3], H2[3], a[3], b[3], da[3], db[3], u[3];
    vut_hermitePoint(0, p, T, H, H1, H2, 0.3);
    vut_hermitePoint(0, p, T, a, da, u, 0.3 + h);
    vut_hermitePoint(0, p, T, b, db, u, 0.3 - h);
    for (int c = 0; c < 3; c++)
    {
        EXPECT_NEAR(H1[c], (a[c] - b[c]) / (2 * h), 1e-6);
        EXPECT_NEAR(H2[c], (da[c] - db[c]) / (2 * h), 1e-6);
    }
    // the end tangents have the chord's length
    vut_hermitePoint(2, p, T, H, H1, H2, 0.0);
    EXPECT_NEAR(std::sqrt(H1[0] * H1[0] + H1[1] * H1[1] + H1[2] * H1[2]), std::sqrt(5.0), 1e-12);
    for (int sel : {3, -1})
    {
        double X[3] = {7, 7, 7}, X1[3] = {7, 7, 7}, X2[3] = {7, 7, 7};
        vut_hermitePoint(sel, p, T, X, X1, X2, 0.5);
        EXPECT_EQ(X[0], 7.0);
        EXPECT_EQ(X1[0], 7.0);
        EXPECT_EQ(X2[0], 7.0);
    }
    double X[3] = {7, 7, 7}, X1[3] = {7, 7, 7}, X2[3] = {7, 7, 7};
    vut_hermitePoint(1, p, T, X, X1, X2, 0.5);
    EXPECT_NE(X[0], 7.0);
    EXPECT_EQ(X1[0], 7.0);
    EXPECT_EQ(X2[0], 7.0);
}

// Coincident ends leave no chord to scale the tangents to: they vanish and
// the segment stays at the point.
TEST(KitCurvesSpline, HermitePointWithCoincidentEndsStaysPut)
{
    const double p[6] = {1, 2, 3, 1, 2, 3};
    const double T[6] = {1, 0, 0, 0, 1, 0};
    for (double a : {0.0, 0.4, 1.0})
    {
        double H[3], H1[3], H2[3];
        vut_hermitePoint(0, p, T, H, H1, H2, a);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(H[c], p[c], 1e-14);
            EXPECT_NEAR(H1[c], 0.0, 1e-14);
            EXPECT_NEAR(H2[c], 0.0, 1e-14);
        }
    }
}

} // namespace test_curves_spline
