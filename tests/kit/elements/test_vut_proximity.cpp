#include "vut_proximity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_vut_proximity
{
const double S = -999.0;

struct SegCase
{
    const char* name;
    double a[4], b[4];
    double dist;
    int parallel;     // 2d and d forms
    double ka[2];     // closest point on a (f and d forms)
    double cross[2];  // 2d crossing point (S: not written)
};

const SegCase segCases[] = {
    {"crossing", {0, 0, 2, 0}, {1, -1, 1, 1}, 0.0, 0, {1, 0}, {1, 0}},
    {"crossing outside both", {0, 0, 1, 0}, {3, 1, 3, 2}, std::sqrt(5.0), 0, {1, 0}, {3, 0}},
    {"parallel", {0, 0, 2, 0}, {1, 1, 3, 1}, 1.0, 1, {1, 0}, {S, S}},
    {"zero length", {1, 1, 1, 1}, {0, 0, 2, 0}, 1.0, 1, {1, 1}, {S, S}},
};

TEST(KitProximity, SegmentTable)
{
    for (const SegCase& c : segCases)
    {
        SCOPED_TRACE(c.name);
        // single precision
        const float fa[6] = {(float)c.a[0], (float)c.a[1], 0, (float)c.a[2], (float)c.a[3], 0};
        const float fb[6] = {(float)c.b[0], (float)c.b[1], 0, (float)c.b[2], (float)c.b[3], 0};
        float ra, ka[3], v[3], dist;
        vut_segSegDistf(fa, fb, &ra, ka, v, &dist);
        EXPECT_NEAR(dist, c.dist, 1e-6);
        EXPECT_NEAR(ka[0], c.ka[0], 1e-6);
        EXPECT_NEAR(ka[1], c.ka[1], 1e-6);
        EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), c.dist, 1e-6);

        // double precision: parallel segments write nothing but the flag
        const double da[6] = {c.a[0], c.a[1], 0, c.a[2], c.a[3], 0};
        const double db[6] = {c.b[0], c.b[1], 0, c.b[2], c.b[3], 0};
        double ta = S, tb = S, kda[3] = {S, S, S}, kdb[3] = {S, S, S};
        int par = 7;
        vut_segSegDistd(da, db, &ta, &tb, kda, kdb, &par);
        const bool zeroLength = c.a[0] == c.a[2] && c.a[1] == c.a[3];
        EXPECT_EQ(par, zeroLength ? 0 : c.parallel);
        if (par)
        {
            EXPECT_EQ(ta, S);
            EXPECT_EQ(kda[0], S);
        }
        else
        {
            EXPECT_NEAR(kda[0], c.ka[0], 1e-14);
            EXPECT_NEAR(kda[1], c.ka[1], 1e-14);
            EXPECT_NEAR(std::hypot(kdb[0] - kda[0], kdb[1] - kda[1]), c.dist, 1e-14);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(kda[k], da[k] + ta * (da[3 + k] - da[k]), 1e-14);
        }

        // the plane
        double x[2] = {S, S}, d2 = S;
        vut_segSegDist2d(c.a, c.b, &par, &d2, x);
        EXPECT_EQ(par, c.parallel);
        EXPECT_NEAR(d2, c.dist, 1e-14);
        EXPECT_NEAR(x[0], c.cross[0], 1e-14);
        EXPECT_NEAR(x[1], c.cross[1], 1e-14);
    }
}

TEST(KitProximity, PointSegment)
{
    const float seg[6] = {0, 0, 0, 2, 0, 0};
    struct Case
    {
        float q[3], r, k0, dist;
    };
    const Case cases[] = {{{-1, 1, 0}, -1, 0, std::sqrt(2.0f)}, {{0, 0, 0}, -1, 0, 0}, {{2, 0, 0}, 1, 2, 0},
                          {{3, 0, 4}, 1, 2, std::sqrt(17.0f)}, {{0.5f, 0, 3}, -0.5f, 0.5f, 3}};
    for (const Case& c : cases)
    {
        float r, k[3], v[3], d;
        vut_pointSegDistf(seg, c.q, &r, k, v, &d);
        EXPECT_FLOAT_EQ(r, c.r);
        EXPECT_FLOAT_EQ(k[0], c.k0);
        EXPECT_NEAR(d, c.dist, 1e-6);
        EXPECT_FLOAT_EQ(v[2], c.q[2]);
    }
    const double sd[6] = {0, 0, 0, 2, 0, 0}, q[3] = {3, 1, 0};
    double k[3], t, d;
    vut_pointSegDistd(sd, q, k, &t, &d);
    EXPECT_EQ(t, 1.0);
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-15);
    const double dot[6] = {1, 1, 1, 1, 1, 1};
    vut_pointSegDistd(dot, q, k, &t, &d);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(k[0], 1.0);
    double k2[2];
    const double s2[4] = {0, 0, 2, 0}, q2[2] = {1, -3};
    vut_pointSegDist2d(s2, q2, k2, &d);
    EXPECT_EQ(k2[0], 1.0);
    EXPECT_EQ(d, 3.0);

    vut_projectLined(sd, q, k, &t);
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_DOUBLE_EQ(k[0], 3.0);
    EXPECT_DOUBLE_EQ(k[1], 0.0);
}

TEST(KitProximity, PolylinesAndPointSets)
{
    // a V: the point sits at equal distance from both legs; the first leg stays
    const float pl[9] = {-1, 1, 0, 0, 0, 0, 1, 1, 0};
    const float q[3] = {0, 1, 0};
    float coord = S, k[3], v[3];
    int found = 7;
    vut_pointPolylinef(3, pl, q, 1.0f, &coord, k, v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(coord, -0.5f, 1e-6); // middle of segment 0
    EXPECT_NEAR(k[0], -0.5f, 1e-6);
    EXPECT_NEAR(v[0], 0.5f, 1e-6);
    vut_pointPolylinef(3, pl, q, 0.5f, &coord, k, v, &found);
    EXPECT_EQ(found, 0);

    const float seg[6] = {0, 0, 0, 4, 0, 0};
    const float pts[12] = {1, 3, 0, 2, 1, 0, 3, -1, 0, 9, 0, 0};
    int index = 0;
    float pt[3];
    vut_pointsNearSegf(4, pts, seg, 1.5f, &index, pt, v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(index, 2); // ties with point 3: the first stays
    EXPECT_EQ(pt[0], 2.0f);
    EXPECT_FLOAT_EQ(v[1], -1.0f);

    // a segment crossing the second leg of a polyline
    const float poly[9] = {0, 0, 0, 2, 0, 0, 2, 2, 0};
    const float s[6] = {1, 1, 0, 3, 1, 0};
    vut_segPolylinef(3, poly, s, 0.1f, &coord, k, v, &found);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(coord, 0.5f, 1e-6);
    EXPECT_NEAR(k[0], 2.0f, 1e-6);
    EXPECT_NEAR(k[1], 1.0f, 1e-6);
}

TEST(KitProximity, Curves)
{
    // a parabola y = x^2 over [-1, 1]
    const double par[9] = {-1, 1, 0, 0, 0, 0, 1, 1, 0};
    double t, k[3], d;
    const double q1[3] = {0, -2, 0};
    vut_pointCurveDistd(par, q1, &t, k, &d);
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_NEAR(d, 2.0, 1e-12);
    const double q2[3] = {5, 1, 0}; // past the last node
    vut_pointCurveDistd(par, q2, &t, k, &d);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(k[0], 1.0);
    EXPECT_NEAR(d, 4.0, 1e-12);

    // touching at the start pair (0, 0): distance exactly 0
    const double line[9] = {-1, 0, 0, 0, 0, 0, 1, 0, 0};
    double ta, tb, ka[3], kb[3];
    int status = 9;
    vut_curveCurveDistd(par, line, &ta, &tb, ka, kb, &status);
    EXPECT_EQ(ta, 0.5);
    EXPECT_EQ(tb, 0.5);
    EXPECT_EQ(ka[1], kb[1]);
    EXPECT_EQ(ka[0], kb[0]);

    // touching at x = 0.3, reached by Newton steps
    const double shifted[9] = {-1, 1.69, 0, 0, 0.09, 0, 1, 0.49, 0};
    vut_curveCurveDistd(shifted, line, &ta, &tb, ka, kb, &status);
    EXPECT_EQ(status, 0);
    // tangency: the distance is quartic in the offset, so the parameter settles slowly
    EXPECT_NEAR(ta, 0.65, 1e-3);
    EXPECT_NEAR(tb, 0.65, 1e-3);
    EXPECT_NEAR(std::hypot(ka[0] - kb[0], ka[1] - kb[1]), 0.0, 1e-6);

    // parallel straight curves: every Hessian singular, no step taken from it
    const double lower[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0}, upper[9] = {0, 1, 0, 1, 1, 0, 2, 1, 0};
    vut_curveCurveDistd(lower, upper, &ta, &tb, ka, kb, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(std::isfinite(ta) && std::isfinite(tb));
    EXPECT_EQ(ta, tb);
    EXPECT_NEAR(std::hypot(ka[0] - kb[0], ka[1] - kb[1]), 1.0, 1e-15);

    // apart: a line below the parabola's vertex, closest at the vertex
    const double below[9] = {-1, -0.5, 0, 0, -0.5, 0, 1, -0.5, 0};
    vut_curveCurveDistd(par, below, &ta, &tb, ka, kb, &status);
    EXPECT_NEAR(ka[0], 0.0, 1e-6);
    EXPECT_NEAR(std::hypot(ka[0] - kb[0], ka[1] - kb[1]), 0.5, 1e-9);
}

TEST(KitProximity, NearLineAndCurve)
{
    const double line[6] = {0, 0, 0, 1, 0, 0};
    struct Case
    {
        double q[3], tol;
        int kind, node;
        double k0;
    };
    const Case cases[] = {
        {{0.05, 0, 0}, 0.1, 3, 0, 0},   // node beats the edge
        {{0.5, 0.05, 0}, 0.1, 2, 0, 0.5},
        {{0.5, 0.05, 0}, 0.05, 0, 0, 0.5}, // strictly below the tolerance
        {{1.2, 0, 0}, 0.1, 0, 0, 1.2},     // beyond the end
        {{0.5, 0, 0}, 0.6, 3, 0, 0},       // both nodes at 0.5: the first stays
        {{0.6, 0, 0}, 0.7, 3, 1, 1},       // the nearer node
    };
    for (const Case& c : cases)
    {
        int kind = 9, node = 9, fail = 9;
        double k[3] = {S, S, S};
        vut_pointNearLined(line, c.q, c.tol, &kind, &node, k, &fail);
        EXPECT_EQ(kind, c.kind) << c.q[0];
        EXPECT_EQ(node, c.node) << c.q[0];
        EXPECT_NEAR(k[0], c.k0, 1e-14) << c.q[0];
        EXPECT_EQ(fail, 0);
    }
    const double curve[9] = {-1, 1, 0, 0, 0, 0, 1, 1, 0};
    const double q[3] = {0.5, 0.3, 0};
    int kind, node, fail;
    double k[3];
    vut_pointNearCurved(curve, q, 0.1, &kind, &node, k, &fail);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(fail, 0);
    EXPECT_NEAR(k[1], k[0] * k[0], 1e-12);
    const double qm[3] = {0.01, 0.01, 0};
    vut_pointNearCurved(curve, qm, 0.1, &kind, &node, k, &fail);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(node, 1);
}
} // namespace test_vut_proximity
