/*
 * Runs the face proximity routines on small flat faces whose answers can be worked out by hand.
 * Several tests loop over a table of cases, hand a row to one routine and compare the returned
 * kind or status, distance and closest point. Many outputs start at 9 or -999, values that no row
 * expects, so an output left unwritten fails its check. The tests share only constants, so they
 * can run in any order.
 */
#include "vut_proximityface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_vut_proximityface
{
const double S = -999.0;
const double tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
// the same triangle as six nodes, midside nodes at the edge midpoints
const double tri6[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, 0, 0, 0.5, 0.5, 0, 0, 0.5, 0};

// The expected kind is 3 for a vertex, 2 for an edge, 1 for the face and 0 for no hit, and num
// counts from 0 within that kind. Edge i starts at vertex i, so edge 2 runs from vertex 2 back to
// vertex 0.
TEST(KitProximityFace, PointNearTriangleKinds)
{
    struct Case
    {
        const char* name;
        double q[3], tol;
        int kind, num;
        double k[3];
    };
    // The rows fix a preference: a vertex within tol beats an edge, and an edge beats the face,
    // even when the loser is closer. At (0.5, 0, 0) with tol 0.6 the point lies on edge 0, yet
    // vertices 0 and 1 are both 0.5 away, so vertex 1 is expected. At (0.05, 0.05, 0) with tol
    // 0.06 vertex 0 is 0.071 away and drops out, which leaves edges 0 and 2 tied at 0.05.
    const Case cases[] = {
        {"vertex", {1.01, 0, 0.01}, 0.1, 3, 1, {1, 0, 0}},
        {"two vertices tie: the later", {0.5, 0, 0}, 0.6, 3, 1, {1, 0, 0}},
        {"two vertices: the nearer", {0.45, 0, 0}, 0.6, 3, 0, {0, 0, 0}},
        {"edge", {0.5, -0.05, 0}, 0.1, 2, 0, {0.5, 0, 0}},
        {"edge past its end takes the vertex", {1.3, 0, 0}, 0.35, 3, 1, {1, 0, 0}},
        {"two edges tie: the later", {0.05, 0.05, 0}, 0.06, 2, 2, {0, 0.05, 0}},
        {"face", {0.25, 0.25, 0.05}, 0.1, 1, 0, {0.25, 0.25, 0}},
        {"beyond: projection still written", {0.25, 0.25, 0.5}, 0.1, 0, 0, {0.25, 0.25, 0}},
    };
    for (const Case& c : cases)
    {
        for (int six = 0; six < 2; six++)
        {
            SCOPED_TRACE(std::string(c.name) + (six ? " (six nodes)" : ""));
            int kind = 9, num = 9, fail = 9;
            double k[3] = {S, S, S};
            if (six)
                vut_pointNearTri6d(tri6, c.q, c.tol, &kind, &num, k, &fail);
            else
                vut_pointNearTrid(tri, c.q, c.tol, &kind, &num, k, &fail);
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(num, c.num);
            EXPECT_EQ(fail, 0);
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(k[i], c.k[i], 1e-7);
        }
    }
}

// Kind -1 marks a segment parallel to the plane and within the tolerance of it, here 0.1. It wins
// over vertex and edge hits, as the two in-plane rows show.
TEST(KitProximityFace, SegmentNearTriangle)
{
    struct Case
    {
        const char* name;
        double seg[6];
        int kind;
    };
    const Case cases[] = {
        {"piercing the face", {0.2, 0.2, -1, 0.2, 0.2, 1}, 1},
        {"ending just above a vertex", {0, 0, 0.05, 0, 0, 2}, 3},
        {"missing the triangle", {2, 2, -1, 2, 2, 1}, 0},
        {"in the plane from a vertex", {0, 0, 0, -1, -1, 0}, -1},
        {"in the plane across an edge", {0.2, -0.1, 0, 0.2, 0.1, 0}, -1},
        {"parallel, beyond the tolerance below", {0.1, 0.1, -0.2, 0.3, 0.1, -0.2}, 0},
        // the plane distance counts on both sides: this one lies above
        {"parallel, beyond the tolerance above", {0.1, 0.1, 0.2, 0.3, 0.1, 0.2}, 0},
        {"parallel within the tolerance", {0.1, 0.1, 0.05, 0.3, 0.1, 0.05}, -1},
    };
    for (const Case& c : cases)
    {
        int kind = 9, num = 9, fail = 0;
        double k[3];
        vut_segNearTrid(tri, c.seg, 0.1, k, &kind, &num, &fail);
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

TEST(KitProximityFace, SegmentTriangleDistance)
{
    const double pierce[6] = {0.2, 0.3, -1, 0.2, 0.3, 1};
    int par = 9;
    double d = S, k[3];
    vut_segTriDistd(tri, pierce, &par, &d, k);
    EXPECT_EQ(par, 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_NEAR(k[0], 0.2, 1e-15);
    EXPECT_NEAR(k[1], 0.3, 1e-15);
    EXPECT_NEAR(k[2], 0.0, 1e-15);

    // parallel to the plane, beside the hypotenuse: distance from the edges
    const double beside[6] = {1, 1, 0.5, 1, 2, 0.5};
    vut_segTriDistd(tri, beside, &par, &d, k);
    EXPECT_EQ(par, 1);
    // The end (1, 1, 0.5) is nearest. In the plane it is 1 / sqrt(2) from the line x + y = 1, and
    // the height is 0.5, so d is sqrt(0.75), about 0.866.
    EXPECT_NEAR(d, std::sqrt(0.5 + 0.25), 1e-12);
    // The closest triangle point is (0.5, 0.5, 0), so a y of 1 shows that k is reported on the
    // segment.
    EXPECT_NEAR(k[1], 1.0, 1e-12);
}

// The ray runs from q towards +x: (-1, 0.5) meets both upright sides of the square and (2, 0.5)
// meets none. An odd sum over the edges means that q is inside.
TEST(KitProximityFace, RayCrossings)
{
    // a square polygon; the ray from (-1, 1) runs through the vertex (0, 1)
    const double poly[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const double diamond[5][2] = {{0, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
    struct Case
    {
        const double (*p)[2];
        double q[2];
        int crossings;
    };
    // Some diamond rows send the ray through a vertex, which two edges share. From (-1, 1) it
    // passes (0, 1) and (2, 1), and both must count once, giving 2. From (-1, 2) it only touches
    // the top vertex (1, 2), which must add 0.
    const Case cases[] = {{poly, {0.5, 0.5}, 1}, {poly, {-1, 0.5}, 2}, {poly, {2, 0.5}, 0},
                          {diamond, {-1, 1}, 2}, {diamond, {1, 1}, 1}, {diamond, {-1, 2}, 0},
                          {diamond, {1.5, 0}, 0}};
    for (const Case& c : cases)
    {
        int n = 0;
        for (int i = 0; i < 4; i++)
        {
            const double e[4] = {c.p[i][0], c.p[i][1], c.p[i + 1][0], c.p[i + 1][1]};
            int x = 9;
            vut_rayCrossEdge2d(c.q, e, &x);
            n += x;
        }
        EXPECT_EQ(n, c.crossings) << c.q[0] << ", " << c.q[1];
    }

    // a triangle standing in the plane x = 1
    const double wall[9] = {1, 0, 0, 1, 1, 0, 1, 0, 1};
    const double inFront[3] = {0, 0.25, 0.25}, behind[3] = {2, 0.25, 0.25}, aside[3] = {0, 0.9, 0.9};
    int x = 9;
    vut_rayCrossTrid(inFront, wall, &x);
    EXPECT_EQ(x, 1);
    vut_rayCrossTrid(behind, wall, &x);
    EXPECT_EQ(x, 0);
    vut_rayCrossTrid(aside, wall, &x);
    EXPECT_EQ(x, 0);

    float ca, cb, cc;
    const float a[2] = {1, 2}, b[2] = {3, 5};
    vut_lineCoef2f(a, b, &ca, &cb, &cc);
    EXPECT_EQ(ca * a[0] + cb * a[1] + cc, 0.0f);
    EXPECT_EQ(ca * b[0] + cb * b[1] + cc, 0.0f);
    EXPECT_GT((ca * 0 + cb * 5 + cc) * (ca * 5 + cb * 0 + cc), -1e9f);
    // Points (0, 5) and (5, 0) lie on opposite sides of the line. Up to a common factor it is 3x -
    // 2y + 1 = 0, which gives -9 and 16, so the product is negative. All-zero coefficients would
    // pass the two equalities above but fail here.
    EXPECT_LT((ca * 0 + cb * 5 + cc) * (ca * 5 + cb * 0 + cc), 0.0f);
}

TEST(KitProximityFace, SegmentFaceStatuses)
{
    const float quad[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    struct Case
    {
        const char* name;
        float seg[6];
        int status;
        float dist, k[3];
    };
    // Where many points are equally close, the start of the segment decides. The second row stays
    // at height 0.3 and must answer below its first end; the third is 1 away from the edge x = 2
    // for y from 1 to 2 and must answer at y = 1.
    const Case cases[] = {
        {"crossing", {0.5f, 1.5f, -1, 0.5f, 1.5f, 1}, 1, 0, {0.5f, 1.5f, 0}},
        {"parallel over the face", {0.5f, 0.5f, 0.3f, 1.5f, 0.5f, 0.3f}, 0, 0.3f, {0.5f, 0.5f, 0}},
        {"parallel beside the face", {3, 1, 0, 3, 5, 0}, 0, 1, {2, 1, 0}},
        {"above, not reaching", {1, 1, 0.5f, 1, 1, 2}, 0, 0.5f, {1, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float nat[2] = {float(S), float(S)}, k[3], v[3], dist = S;
        int status = 9;
        vut_segFaceDistf(4, quad, c.seg, nat, k, v, &dist, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(dist, c.dist, 1e-6);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(k[i], c.k[i], 1e-6);
        EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), c.dist, 1e-6);
        // bilinear natural coordinates of the closest point on the 2 x 2 square
        EXPECT_NEAR(nat[0], k[0] - 1, 1e-5);
        EXPECT_NEAR(nat[1], k[1] - 1, 1e-5);
    }
    // a degenerate face has no normal: parallel, answered by its first edge
    const float flat[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const float seg[6] = {0, 1, 0, 1, 1, 0};
    float nat[2], k[3], v[3], dist;
    int status = 9;
    vut_segFaceDistf(3, flat, seg, nat, k, v, &dist, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(dist, 1.0f, 1e-6);
    for (int i = 0; i < 3; i++)
    {
        EXPECT_NEAR(k[i], 0.0f, 1e-6) << i;
        EXPECT_NEAR(v[i], i == 1 ? 1.0f : 0.0f, 1e-6) << i;
    }

    // Triangle natural coordinates run from 0 to 1, not from -1 to 1, so here they equal x and y.
    const float t3[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float across[6] = {0.25f, 0.25f, 1, 0.25f, 0.25f, -1};
    vut_segFaceDistf(3, t3, across, nat, k, v, &dist, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NEAR(nat[0], 0.25f, 1e-6);
    EXPECT_NEAR(nat[1], 0.25f, 1e-6);
}

TEST(KitProximityFace, SegmentFaceParallelStatus)
{
    // parallel above the plane, over no part of the face: the edges give the
    // closest point, the corner (1, 0, 0), and the status is 0
    const float quad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const float seg[6] = {2, 0, 1, 2, 1, 1};
    float nat[2], k[3], v[3], dist;
    int status = 9;
    vut_segFaceDistf(4, quad, seg, nat, k, v, &dist, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(dist, std::sqrt(2.0f), 1e-6);
    const float corner[3] = {1, 0, 0}, toSeg[3] = {1, 0, 1};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_NEAR(k[i], corner[i], 1e-6) << i;
        EXPECT_NEAR(v[i], toSeg[i], 1e-6) << i;
    }
    // bilinear natural coordinates of that corner of the unit square
    EXPECT_NEAR(nat[0], 1.0f, 1e-5);
    EXPECT_NEAR(nat[1], -1.0f, 1e-5);
    // one end over the face: that end's height, status 0
    const float half[6] = {0.5f, 0.5f, 1, 2, 0.5f, 1};
    vut_segFaceDistf(4, quad, half, nat, k, v, &dist, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(dist, 1.0f, 1e-6);
    EXPECT_NEAR(v[2], 1.0f, 1e-6);
    EXPECT_NEAR(k[0], 0.5f, 1e-6);
}

TEST(KitProximityFace, PointFace)
{
    const float quad[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    struct Case
    {
        float q[3], dist, k[3];
    };
    // In the last row (1, 3, 4) is 1 beyond the edge y = 2 and 4 above the plane, hence sqrt(1 +
    // 16).
    const Case cases[] = {{{1.5f, 0.5f, 2}, 2, {1.5f, 0.5f, 0}},
                          {{3, 1, 0}, 1, {2, 1, 0}},
                          {{-1, -1, 0}, std::sqrt(2.0f), {0, 0, 0}},
                          {{1, 3, 4}, std::sqrt(17.0f), {1, 2, 0}}};
    for (const Case& c : cases)
    {
        float nat[2], k[3], v[3], dist = S;
        vut_pointFaceDistf(4, quad, c.q, nat, k, v, &dist);
        EXPECT_NEAR(dist, c.dist, 1e-6) << c.q[0];
        for (int i = 0; i < 3; i++)
        {
            EXPECT_NEAR(k[i], c.k[i], 1e-6);
            EXPECT_NEAR(v[i], c.q[i] - c.k[i], 1e-6);
        }
        EXPECT_NEAR(nat[0], c.k[0] - 1, 1e-5);
        EXPECT_NEAR(nat[1], c.k[1] - 1, 1e-5);
    }
}

TEST(KitProximityFace, CurveNearQuadraticTriangle)
{
    // a straight vertical curve through (0.25, 0.3)
    const double through[9] = {0.25, 0.3, -1, 0.25, 0.3, 0, 0.25, 0.3, 1};
    int kind = 9, num = 9, fail = 9;
    double k[3] = {S, S, S};
    vut_curveNearTri6d(tri6, through, 0.01, k, &kind, &num, &fail);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(k[0], 0.25, 1e-9);
    EXPECT_NEAR(k[1], 0.3, 1e-9);
    EXPECT_NEAR(k[2], 0.0, 1e-9);

    // a curve hanging over the face whose line meets the plane far away
    const double far[9] = {0.3, 0.3, 0.9995, 0.3, 0.3, 1, 0.3, 0.3, 1.0005};
    // The curve follows z = 1 + 0.0005 t with t from -1 to 1, so it would meet the plane only at t
    // = -2000. The routine must raise fail and return kind 0 instead of accepting that far
    // solution.
    vut_curveNearTri6d(tri6, far, 0.01, k, &kind, &num, &fail);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(kind, 0);
}
} // namespace test_vut_proximityface
