#include "vis_arclength.h"
#include "vut_spline.h"

#include <gtest/gtest.h>

#include <cmath>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_curves_arc
{

namespace
{
const double pi = 3.141592653589793;

double dist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// helix of radius 1 rising c per radian
void helix(double th, double c, double out[3])
{
    out[0] = std::cos(th);
    out[1] = std::sin(th);
    out[2] = c * th;
}
} // namespace

TEST(KitCurvesArc, StraightLinesHaveChordLengthAndMiddlePoint)
{
    const struct
    {
        int n;
        double x[4][3];
    } table[] = {
        {0, {{1, 2, 3}, {4, 6, 3}}},
        {2, {{1, 2, 3}, {4, 6, 3}}},
        {3, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
        {4, {{-1, 0, 2}, {0, 1, 2}, {1, 2, 2}, {2, 3, 2}}},
    };
    for (const auto& row : table)
    {
        int m = row.n == 0 ? 2 : row.n;
        double full = dist(row.x[0], row.x[m - 1]);
        double out = -1;
        EXPECT_NEAR(vis_LineArcLength(row.n, row.x, &out, 1.0), full, 1e-12) << "n " << row.n;
        EXPECT_EQ(out, vis_LineArcLength(row.n, row.x, &out, 1.0));
        EXPECT_NEAR(vis_LineArcLength(row.n, row.x, &out, 0.0), full / 2, 1e-12) << "n " << row.n;
        EXPECT_NEAR(vis_LineArcLength(row.n, row.x, &out, -1.0), 0.0, 1e-15);
        double mid[3];
        vis_LineArcMidpoint(row.n, row.x, mid);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(mid[c], 0.5 * (row.x[0][c] + row.x[m - 1][c]), 1e-12) << "n " << row.n;
    }
    // the 3-node line's midpoint is its middle node
    double mid[3];
    vis_LineArcMidpoint(3, table[2].x, mid);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(mid[c], table[2].x[1][c], 1e-12);
}

TEST(KitCurvesArc, LengthOfNoLineIsZero)
{
    const double x[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (int n : {1, -1, -3})
    {
        double out = 5;
        EXPECT_EQ(vis_LineArcLength(n, x, &out, 1.0), 0.0);
        EXPECT_EQ(out, 0.0);
    }
}

// A cubic through four points of a circle is not the circle: the error
// shrinks fast as the arc shortens.
TEST(KitCurvesArc, CircularArcLengthAndMidpoint)
{
    const double R = 2, a0 = 0.3;
    double lengthErr[2];
    for (int pass = 0; pass < 2; pass++)
    {
        const double span = pass == 0 ? pi / 3 : pi / 6;
        double x[4][3];
        for (int k = 0; k < 4; k++)
        {
            double th = a0 + span * k / 3;
            x[k][0] = R * std::cos(th);
            x[k][1] = R * std::sin(th);
            x[k][2] = 1;
        }
        double L = 0;
        vis_LineArcLength(4, x, &L, 1.0);
        EXPECT_NEAR(L, R * span, 5e-4 * R * span);
        lengthErr[pass] = std::fabs(L - R * span);
        double mid[3];
        vis_LineArcMidpoint(4, x, mid);
        EXPECT_NEAR(mid[0], R * std::cos(a0 + span / 2), 1e-3);
        EXPECT_NEAR(mid[1], R * std::sin(a0 + span / 2), 1e-3);
        EXPECT_NEAR(mid[2], 1.0, 1e-12);
    }
    EXPECT_LT(lengthErr[1], lengthErr[0] / 8);
}

// Nine helix points fitted by the spline; a 4-node line on the same helix.
TEST(KitCurvesArc, HelixSplineAndArcEndToEnd)
{
    const double c = 0.25;
    float P[9][3];
    for (int i = 0; i < 9; i++)
    {
        double q[3];
        helix(pi * i / 8, c, q);
        for (int k = 0; k < 3; k++)
            P[i][k] = (float)q[k];
    }
    float M[3][9], t[9];
    vut_cubicSplineFitf(9, P, 0, nullptr, M[0], M[1], M[2], t);
    for (int i = 0; i < 9; i++)
    {
        float S[3], S1[3], S2[3];
        vut_cubicSplineEvalf(0, 9, M[0], M[1], M[2], t, t[i], P, S, S1, S2);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(S[k], P[i][k], 1e-5f);
    }
    // between the interior knots the spline stays near the helix's cylinder
    for (int i = 2; i < 6; i++)
    {
        float S[3], S1[3], S2[3];
        vut_cubicSplineEvalf(1, 9, M[0], M[1], M[2], t, 0.5f * (t[i] + t[i + 1]), P, S, S1, S2);
        EXPECT_NEAR(std::hypot(S[0], S[1]), 1.0f, 6e-3f);
    }

    const double th0 = 0.2, span = pi / 2;
    double x[4][3];
    for (int k = 0; k < 4; k++)
        helix(th0 + span * k / 3, c, x[k]);
    double L = 0;
    vis_LineArcLength(4, x, &L, 1.0);
    double exact = std::sqrt(1 + c * c) * span;
    EXPECT_NEAR(L, exact, 2e-3 * exact);
    double mid[3], want[3];
    vis_LineArcMidpoint(4, x, mid);
    helix(th0 + span / 2, c, want);
    EXPECT_LT(dist(mid, want), 2e-3);
}

TEST(KitCurvesArc, HermiteCurveAlongTheChordIsStraightAndEven)
{
    const double p[2][3] = {{1, 0, 0}, {4, 4, 0}};
    const double t[2][3] = {{0.6, 0.8, 0}, {6, 8, 0}};
    double pos[5][3], curv[5][3];
    vut_hermiteCurve(p, t, 0, 5, pos, curv);
    for (int i = 0; i < 5; i++)
        for (int k = 0; k < 3; k++)
        {
            EXPECT_NEAR(pos[i][k], p[0][k] + i / 4.0 * (p[1][k] - p[0][k]), 1e-12);
            EXPECT_NEAR(curv[i][k], 0.0, 1e-12);
        }
    // normals perpendicular to the chord give the same straight segment
    const double nrm[2][3] = {{0, 0, 1}, {-0.8, 0.6, 0}};
    double pos2[5][3], curv2[5][3];
    vut_hermiteCurveNormals(p, nrm, 0, 5, pos2, curv2);
    for (int i = 0; i < 5; i++)
        for (int k = 0; k < 3; k++)
        {
            EXPECT_NEAR(pos2[i][k], pos[i][k], 1e-12);
            EXPECT_NEAR(curv2[i][k], 0.0, 1e-12);
        }
}

TEST(KitCurvesArc, HermiteCurveCountsModesAndCoincidentEnds)
{
    const double p[2][3] = {{0, 0, 0}, {2, 0, 0}};
    const double t[2][3] = {{1, 1, 0}, {1, -1, 0}};
    double pos[3][3], curv[3][3], one[1][3], onec[1][3];
    vut_hermiteCurve(p, t, 0, 3, pos, curv);
    vut_hermiteCurve(p, t, 0, 1, one, onec); // count 1 is u = 0.5
    for (int k = 0; k < 3; k++)
    {
        EXPECT_DOUBLE_EQ(one[0][k], pos[1][k]);
        EXPECT_DOUBLE_EQ(onec[0][k], curv[1][k]);
        EXPECT_NEAR(pos[0][k], p[0][k], 1e-15);
        EXPECT_NEAR(pos[2][k], p[1][k], 1e-15);
    }
    EXPECT_GT(pos[1][1], 0.0);
    EXPECT_LT(curv[1][1], 0.0); // bends back towards the chord

    const struct
    {
        int mode, count;
        bool samePoints, posWritten, curvWritten;
    } table[] = {
        {1, 3, false, true, false}, {2, 3, false, false, true}, {3, 3, false, false, false},
        {-1, 3, false, false, false}, {0, 0, false, false, false}, {0, 3, true, false, false},
    };
    const double same[2][3] = {{1, 1, 1}, {1, 1, 1}};
    for (const auto& row : table)
    {
        double a[3][3], b[3][3];
        for (int i = 0; i < 3; i++)
            for (int k = 0; k < 3; k++)
                a[i][k] = b[i][k] = 99;
        vut_hermiteCurve(row.samePoints ? same : p, t, row.mode, row.count, a, b);
        EXPECT_EQ(a[1][0] != 99, row.posWritten) << "mode " << row.mode << " count " << row.count;
        EXPECT_EQ(b[1][0] != 99, row.curvWritten) << "mode " << row.mode << " count " << row.count;
        if (row.samePoints)
        {
            vut_hermiteCurveNormals(same, t, 0, 3, a, b);
            EXPECT_EQ(a[0][0], 99.0);
            EXPECT_EQ(b[0][0], 99.0);
        }
    }
}

// The curvature vector against the circle through three close curve points.
TEST(KitCurvesArc, HermiteCurvatureMatchesNeighbouringPoints)
{
    const double p[2][3] = {{0, 0, 0}, {3, 1, 1}};
    const double t[2][3] = {{1, 2, 0}, {1, -1, 2}};
    const int count = 2001;
    static double pos[count][3], curv[count][3];
    vut_hermiteCurve(p, t, 0, count, pos, curv);
    for (int i : {300, 1000, 1700})
    {
        const double* A = pos[i - 1];
        const double* B = pos[i];
        const double* C = pos[i + 1];
        double ab[3], cb[3];
        for (int k = 0; k < 3; k++)
        {
            ab[k] = A[k] - B[k];
            cb[k] = C[k] - B[k];
        }
        // discrete curvature vector: 2 * (component of (A + C)/2 - B normal to AC) / |AB||CB|
        double mid[3], ac[3];
        for (int k = 0; k < 3; k++)
        {
            mid[k] = 0.5 * (ab[k] + cb[k]);
            ac[k] = cb[k] - ab[k];
        }
        double lac2 = ac[0] * ac[0] + ac[1] * ac[1] + ac[2] * ac[2];
        double proj = (mid[0] * ac[0] + mid[1] * ac[1] + mid[2] * ac[2]) / lac2;
        double kv[3];
        double lab = std::sqrt(ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2]);
        double lcb = std::sqrt(cb[0] * cb[0] + cb[1] * cb[1] + cb[2] * cb[2]);
        for (int k = 0; k < 3; k++)
            kv[k] = 2 * (mid[k] - proj * ac[k]) / (lab * lcb);
        double scale = std::sqrt(curv[i][0] * curv[i][0] + curv[i][1] * curv[i][1] + curv[i][2] * curv[i][2]);
        ASSERT_GT(scale, 0.01);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(curv[i][k], kv[k], 1e-3 * scale) << "point " << i << " axis " << k;
    }
}

} // namespace test_curves_arc
