#include "vut_proximity.h"
#include "vut_proximityface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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

/* Reference distance between two segments: the distance from a point of A to
   segment B is convex along A, so a ternary search over A's parameter finds
   the minimum; it shares no code with the kit. */
double refPointSeg(const double p[3], const double b[6])
{
    double d[3], w[3], dd = 0, dw = 0;
    for (int c = 0; c < 3; c++)
    {
        d[c] = b[3 + c] - b[c];
        w[c] = p[c] - b[c];
        dd += d[c] * d[c];
        dw += d[c] * w[c];
    }
    double t = dd > 0 ? std::min(1.0, std::max(0.0, dw / dd)) : 0.0;
    double s2 = 0;
    for (int c = 0; c < 3; c++)
        s2 += (w[c] - t * d[c]) * (w[c] - t * d[c]);
    return std::sqrt(s2);
}

double refSegSeg(const double a[6], const double b[6])
{
    auto at = [&](double t) {
        const double p[3] = {a[0] + t * (a[3] - a[0]), a[1] + t * (a[4] - a[1]), a[2] + t * (a[5] - a[2])};
        return refPointSeg(p, b);
    };
    double lo = 0, hi = 1;
    for (int it = 0; it < 200; it++)
    {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2))
            hi = m2;
        else
            lo = m1;
    }
    return std::min(at(0.5 * (lo + hi)), std::min(at(0.0), at(1.0)));
}

double dist3(const double p[3], const double q[3])
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

// The closest pair is the true minimum also where the lines' closest pair
// lies beyond the segments: clamping to one end of B and projecting it on A
// can land on an end of A that is not the nearest.
TEST(KitProximity, SegmentPairIsTheTrueMinimum)
{
    // A's first end is 0.547 from B's second; clamping to B's first end and
    // projecting it on A gave 1.210.
    const double wa[6] = {-0.274, -0.032, -0.101, -0.762, -0.749, -0.163};
    const double wb[6] = {0.423, 0.956, -0.053, -0.111, 0.452, -0.297};
    double ta = S, tb = S, ka[3], kb[3];
    int par = 7;
    vut_segSegDistd(wa, wb, &ta, &tb, ka, kb, &par);
    EXPECT_EQ(par, 0);
    EXPECT_EQ(ta, 0.0);
    EXPECT_EQ(tb, 1.0);
    EXPECT_NEAR(dist3(ka, kb), refSegSeg(wa, wb), 1e-12);
    EXPECT_NEAR(dist3(ka, kb), 0.54703, 1e-5);

    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    int checked = 0;
    for (int q = 0; q < 3000; q++)
    {
        double a[6], b[6];
        for (int c = 0; c < 6; c++)
        {
            a[c] = u(gen);
            b[c] = u(gen);
        }
        vut_segSegDistd(a, b, &ta, &tb, ka, kb, &par);
        if (par)
            continue;
        checked++;
        ASSERT_GE(ta, 0.0) << q;
        ASSERT_LE(ta, 1.0) << q;
        ASSERT_GE(tb, 0.0) << q;
        ASSERT_LE(tb, 1.0) << q;
        for (int c = 0; c < 3; c++)
        {
            ASSERT_NEAR(ka[c], a[c] + ta * (a[3 + c] - a[c]), 1e-12) << q;
            ASSERT_NEAR(kb[c], b[c] + tb * (b[3 + c] - b[c]), 1e-12) << q;
        }
        ASSERT_NEAR(dist3(ka, kb), refSegSeg(a, b), 1e-9) << q;
    }
    EXPECT_GT(checked, 2900);
}

// A segment that does not pierce the triangle is as far from it as from its
// nearest edge, now that each edge distance is the true one.
TEST(KitProximityFace, SegmentTriangleDistanceIsTheNearestEdge)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1, 1);
    int apart = 0;
    for (int q = 0; q < 2000; q++)
    {
        double tri[9], seg[6];
        for (double& v : tri)
            v = u(gen);
        for (double& v : seg)
            v = u(gen);
        int par = 7;
        double d = S, k[3];
        vut_segTriDistd(tri, seg, &par, &d, k);
        if (d == 0.0)
            continue; // it pierces the triangle
        apart++;
        double edges = 1e300;
        for (int e = 0; e < 3; e++)
        {
            double edge[6];
            for (int c = 0; c < 3; c++)
            {
                edge[c] = tri[3 * e + c];
                edge[3 + c] = tri[3 * ((e + 1) % 3) + c];
            }
            edges = std::min(edges, refSegSeg(seg, edge));
        }
        ASSERT_NEAR(d, edges, 1e-9) << q;
        ASSERT_NEAR(refPointSeg(k, seg), 0.0, 1e-12) << q; // the point lies on the segment
    }
    EXPECT_GT(apart, 1000);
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
