/*
 * Checks curve evaluation, point distances, segment and sphere intersection and inverse distance
 * interpolation against hand-worked tables, exact end values and finite differences. The functions
 * under test are free functions that return a number or write through output arguments, and the
 * tests share no data, so they can run in any order. Output variables often start with a marker
 * such as -1 or (5, 5, 5), which shows whether a call wrote to them. Degenerate input has fixed
 * results that callers can test for: FLT_MAX or DBL_MAX, zero, or outputs left as they were.
 */
#include "XJOCurves.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_curves
{

namespace
{
::testing::AssertionResult Near(const XJVector& v, const XJVector& e, float tol = 1e-5f)
{
    // The tolerance applies to each component separately, not to the distance between the points.
    // A NaN component fails every comparison, so it ends in the failure message.
    if (std::fabs(v.x - e.x) <= tol && std::fabs(v.y - e.y) <= tol && std::fabs(v.z - e.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

TEST(GeoCurves, CubicBSpline)
{
    // On evenly spaced collinear points the curve moves evenly from P1 to P2. At t = 0 the weights
    // 1, 4, 1 over 6 give (0 + 24 + 12) / 6 = 6; at t = 0.5 the weights 1, 23, 23, 1 over 48 give
    // 432 / 48 = 9.
    const XJVector P[4] = {{0, 0, 0}, {6, 0, 0}, {12, 0, 0}, {18, 0, 0}};
    struct
    {
        float t;
        XJVector expected;
    } cases[] = {{0.0f, {6, 0, 0}}, {1.0f, {12, 0, 0}}, {0.5f, {9, 0, 0}}};
    for (const auto& c : cases)
    {
        XJVector out;
        XJCubicBSplinePoint(out, P[0], P[1], P[2], P[3], c.t);
        EXPECT_TRUE(Near(out, c.expected)) << c.t;
    }
    // Off a straight line the curve does not pass through the points:
    // (P0 + 4 P1 + P2) / 6 at t = 0.
    const XJVector Q[4] = {{0, 0, 0}, {1, 6, 0}, {2, 0, 0}, {3, 6, 0}};
    XJVector out;
    XJCubicBSplinePoint(out, Q[0], Q[1], Q[2], Q[3], 0.0f);
    EXPECT_TRUE(Near(out, XJVector(1, 4, 0)));
}

TEST(GeoCurves, CatmullRomEndsAndTangent)
{
    const XJVector P0(0, 0, 0), P1(1, 2, 0), P2(3, 3, 1), P3(4, 0, 2);
    XJVector out;
    XJCatmullRomPoint(out, P0, P1, P2, P3, 0.0f);
    EXPECT_TRUE(Near(out, P1));
    XJCatmullRomPoint(out, P0, P1, P2, P3, 1.0f);
    EXPECT_TRUE(Near(out, P2));
    // At either end the tangent is half the chord between the two neighbouring points: (1.5, 1.5,
    // 0.5) at P1 and (1.5, -1, 1) at P2.
    XJCatmullRomTangent(out, P0, P1, P2, P3, 0.0f);
    EXPECT_TRUE(Near(out, (P2 - P0) * 0.5f));
    XJCatmullRomTangent(out, P0, P1, P2, P3, 1.0f);
    EXPECT_TRUE(Near(out, (P3 - P1) * 0.5f));

    // The tangent is the derivative of the point function.
    const float t = 0.3f, h = 1e-3f;
    XJVector a, b;
    XJCatmullRomPoint(a, P0, P1, P2, P3, t - h);
    XJCatmullRomPoint(b, P0, P1, P2, P3, t + h);
    XJCatmullRomTangent(out, P0, P1, P2, P3, t);
    // The wider tolerance is needed because float rounding of about 1e-7 in the points is divided
    // by 2h = 0.002, which alone can give errors near 1e-4.
    EXPECT_TRUE(Near(out, (b - a) / (2 * h), 2e-3f));
}

TEST(GeoCurves, CatmullRomCurvature)
{
    // Collinear, evenly spaced: a straight line, curvature 0 (not NaN).
    const XJVector L[4] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        const float k = XJCatmullRomCurvature(L[0], L[1], L[2], L[3], t);
        EXPECT_FALSE(std::isnan(k));
        EXPECT_NEAR(k, 0.0f, 1e-3f) << t;
    }

    // Unevenly spaced collinear points: r' and r'' are parallel and the
    // difference under the root cancels, often to a little below zero.
    std::mt19937 gen(2);
    // Coordinates run from -10 to 9.999 in steps of 0.001; a draw of 12345 gives 2.345. The fixed
    // seed repeats the same sequence on every run.
    auto coord = [&]() { return float(gen() % 20000) / 1000.0f - 10.0f; };
    for (int i = 0; i < 200; ++i)
    {
        const XJVector a(coord(), coord(), coord()), d(coord(), coord(), coord());
        // With d zero all four points coincide, and the curvature is then FLT_MAX, which would
        // break the upper bound below.
        if (d.IsZero())
            continue;
        const float t = float(i % 11) / 10.0f;
        // The points sit at 0, 1.3, 2 and 3.7 along d. The speed along d is then 1 - 2.2t + 2.4t²,
        // which stays above 0.49, so the tangent does not vanish for any t used here.
        const float k = XJCatmullRomCurvature(a, a + d * 1.3f, a + d * 2.0f, a + d * 3.7f, t);
        EXPECT_FALSE(std::isnan(k)) << i;
        EXPECT_LT(k, 1e-3f) << i;
    }

    // |r' x r''| / |r'|^3 from finite differences of the point function.
    const XJVector P0(0, 0, 0), P1(1, 2, 0), P2(3, 3, 1), P3(4, 0, 2);
    for (float t : {0.2f, 0.5f, 0.8f})
    {
        // The step is ten times that of the tangent check because the second difference divides by
        // h squared: float rounding of about 1e-7 grows to about 1e-3 here, but would reach about
        // 0.1 with h = 0.001.
        const double h = 1e-2;
        XJVector m, c, p;
        XJCatmullRomPoint(m, P0, P1, P2, P3, float(t - h));
        XJCatmullRomPoint(c, P0, P1, P2, P3, t);
        XJCatmullRomPoint(p, P0, P1, P2, P3, float(t + h));
        const XJVectorD d1((p.x - m.x) / (2 * h), (p.y - m.y) / (2 * h), (p.z - m.z) / (2 * h));
        const XJVectorD d2((p.x - 2 * c.x + m.x) / (h * h), (p.y - 2 * c.y + m.y) / (h * h),
                           (p.z - 2 * c.z + m.z) / (h * h));
        const double expected = d1.Cross(d2).GetLength() / std::pow(d1.GetLength(), 3.0);
        EXPECT_NEAR(XJCatmullRomCurvature(P0, P1, P2, P3, t), expected, 0.02 * expected) << t;
    }

    // Coincident control points: no tangent, so no curvature.
    const XJVector S(1, 1, 1);
    EXPECT_EQ(XJCatmullRomCurvature(S, S, S, S, 0.5f), FLT_MAX);
}

TEST(GeoCurves, PointLineAndSegmentTable)
{
    struct
    {
        XJVector A, B, P;
        // Squared distances to the endless line through A and B and to the segment between them.
        // They differ once P projects beyond an end: for P = (3, 1, 0) the line is 1 away, but the
        // nearest segment point is B, giving 1 + 1 = 2. With A = B both are the squared distance
        // to that point, 9 + 16 = 25.
        float line2, segment2;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, 1, 1},
        {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, 1, 2},   // beyond B
        {{0, 0, 0}, {2, 0, 0}, {-2, 0, 3}, 9, 13}, // before A
        {{1, 1, 1}, {1, 1, 1}, {1, 4, 5}, 25, 25}, // A = B
        {{0, 0, 0}, {0, 0, 4}, {0, 3, 4}, 9, 9},   // at B exactly
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(XJPointLineDistanceSquared(c.A, c.B, c.P), c.line2, 1e-5f);
        EXPECT_NEAR(XJPointLineDistance(c.A, c.B, c.P), std::sqrt(c.line2), 1e-5f);
        EXPECT_NEAR(XJPointSegmentDistanceSquared(c.A, c.B, c.P), c.segment2, 1e-5f);
    }
}

TEST(GeoCurves, SegmentSphereTable)
{
    const XJVector O(0, 0, 0);
    struct
    {
        XJVector P0, P1;
        bool hit;
        // The first crossing met on the way from P0 to P1, so swapping the ends moves it from x =
        // -1 to x = 1. It is left empty for a miss and not read then.
        XJVector point;
    } cases[] = {
        {{-2, 0, 0}, {2, 0, 0}, true, {-1, 0, 0}}, {{2, 0, 0}, {-2, 0, 0}, true, {1, 0, 0}},
        {{0, 0, 0}, {2, 0, 0}, true, {1, 0, 0}},   // starts inside: the exit
        {{-0.5f, 0, 0}, {0.5f, 0, 0}, false, {}},  // wholly inside
        {{-2, 1, 0}, {2, 1, 0}, true, {0, 1, 0}},  // tangent
        {{-2, 2, 0}, {2, 2, 0}, false, {}},        // misses
        {{-3, 0, 0}, {-2, 0, 0}, false, {}},       // stops short
        {{-1, 0, 0}, {-1, 0, 0}, false, {}},       // no length
        {{-1, 0, 0}, {0, 0, 0}, true, {-1, 0, 0}}, // starts on the sphere
    };
    for (const auto& c : cases)
    {
        // The start value is neither a hit nor the miss marker, so a miss has to overwrite it with
        // FLT_MAX to pass.
        XJVector out(5, 5, 5);
        EXPECT_EQ(XJIntersectSegmentSphere(c.P0, c.P1, O, 1.0f, out), c.hit)
            << c.P0.x << " " << c.P1.x;
        if (c.hit)
        {
            EXPECT_TRUE(Near(out, c.point, 1e-3f));
        }
        else
        {
            EXPECT_EQ(out, XJVector(FLT_MAX, FLT_MAX, FLT_MAX));
        }
    }
    XJVectorD out(5, 5, 5);
    // The segment enters the sphere of radius 2 around (10, 0, 0) at z = -2. Shortened to z from
    // -1 to 1 it lies wholly inside, which counts as a miss and sets the output to DBL_MAX.
    EXPECT_TRUE(XJIntersectSegmentSphere(XJVectorD(10, 0, -3), XJVectorD(10, 0, 3),
                                         XJVectorD(10, 0, 0), 2.0, out));
    EXPECT_NEAR(out.z, -2.0, 1e-12);
    EXPECT_FALSE(XJIntersectSegmentSphere(XJVectorD(10, 0, -1), XJVectorD(10, 0, 1),
                                          XJVectorD(10, 0, 0), 2.0, out));
    EXPECT_TRUE(out.IsUndefined());
    EXPECT_EQ(out.x, DBL_MAX);
}

TEST(GeoCurves, InverseDistanceWeighting)
{
    const XJVector coords[] = {{1, 0, 0}, {0, 2, 0}, {5, 5, 5}};
    const float scalars[] = {0.0f, 1.0f, 100.0f};
    const XJVector vectors[] = {{0, 0, 0}, {2, 4, 6}, {9, 9, 9}};
    // Node 2 is left out of the list, so its value 100 must not reach the result; coordinates and
    // values are both looked up through these indices.
    const int nodes[] = {0, 1};
    const XJVector origin(0, 0, 0);
    struct
    {
        int mode;
        float expected;
    } cases[] = {{1, 0.2f}, {2, 1.0f / 17.0f}, {0, 1.0f / 17.0f}};
    // The nodes lie 1 and 2 from the origin. Mode 1 weights by inverse squared distance: 0.25 / (1
    // + 0.25) = 0.2. Mode 2 uses the fourth power: (1/16) / (17/16) = 1/17. Mode 0 gives the same
    // as mode 2.
    for (const auto& c : cases)
    {
        float s = -1;
        XJVector v(-1, -1, -1);
        XJInterpolateInverseDistance(coords, nodes, 2, scalars, vectors, c.mode, &origin, &s, &v);
        EXPECT_NEAR(s, c.expected, 1e-6f) << c.mode;
        EXPECT_TRUE(Near(v, XJVector(2, 4, 6) * c.expected, 1e-5f));
    }

    // At a node its own values come back exactly.
    const int picked[] = {2, 1, 0};
    float s = -1;
    XJVector v;
    // The point is node 1, second in the list, where an inverse distance would divide by zero. The
    // results are compared exactly, as the other two nodes must add nothing.
    XJInterpolateInverseDistance(coords, picked, 3, scalars, vectors, 1, &coords[1], &s, &v);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, XJVector(2, 4, 6));
    // Scalars only, then nothing to interpolate.
    s = -1;
    XJInterpolateInverseDistance(coords, picked, 3, scalars, nullptr, 2, &coords[2], &s, nullptr);
    EXPECT_EQ(s, 100.0f);
    s = -1;
    v.Set(7, 7, 7);
    // An empty node list still writes both outputs, as zero, whereas null coordinates leave them
    // untouched.
    XJInterpolateInverseDistance(coords, picked, 0, scalars, vectors, 1, &origin, &s, &v);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, XJVector(0, 0, 0));
    s = -1;
    XJInterpolateInverseDistance(nullptr, picked, 3, scalars, vectors, 1, &origin, &s, &v);
    EXPECT_EQ(s, -1.0f); // nothing done at all without coordinates
}

TEST(GeoCurves, InverseDistanceUsesOnlySixteenNodes)
{
    XJVector coords[20];
    float scalars[20];
    int nodes[20];
    for (int i = 0; i < 20; ++i)
    {
        coords[i].Set(float(i + 1), 0, 0);
        // The last four nodes carry 1000, so a single one taking part would lift the average
        // clearly above 1.
        scalars[i] = i < 16 ? 1.0f : 1000.0f;
        nodes[i] = i;
    }
    const XJVector P(0, 0, 0);
    float s = 0;
    XJInterpolateInverseDistance(coords, nodes, 20, scalars, nullptr, 1, &P, &s, nullptr);
    EXPECT_NEAR(s, 1.0f, 1e-5f);
    // Put a far node first: it now takes part, one of the 16 falls out.
    nodes[0] = 19;
    // The limit goes by place in the list, not by nearness: node 19 at x = 20 is used in place of
    // node 0 at x = 1. Its weight of 1/400 times 1000 adds 2.5 to the sum, and the result comes to
    // about 5.3.
    XJInterpolateInverseDistance(coords, nodes, 20, scalars, nullptr, 1, &P, &s, nullptr);
    EXPECT_GT(s, 1.0f);
}

TEST(GeoCurves, InverseDistanceOfUndefinedNodesIsNotNaN)
{
    // Undefined coordinates overflow every weight to zero.
    const XJVector coords[] = {{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, 0, 0}};
    const float scalars[] = {3.0f, 4.0f};
    const int nodes[] = {0, 1};
    const XJVector P(0, 0, 0);
    for (int mode : {1, 2})
    {
        float s = -1;
        XJVector v(-1, -1, -1);
        // The coordinates also serve as the vector values, so the sum meets FLT_MAX components as
        // well. With a total weight of zero, a plain division would be 0 / 0, which is NaN.
        XJInterpolateInverseDistance(coords, nodes, 2, scalars, coords, mode, &P, &s, &v);
        EXPECT_FALSE(std::isnan(s));
        EXPECT_EQ(s, 0.0f);
        EXPECT_EQ(v, XJVector(0, 0, 0));
    }
}
} // namespace

} // namespace test_curves
