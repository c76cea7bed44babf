/*
 * Checks triangle and tetrahedron measures against shapes whose answers follow by hand, then
 * against seeded random triangles where only general properties can be tested. Outputs are preset
 * to values such as 9 or 7 and reused from call to call, so a test can tell a result that was
 * written from one left alone. Degenerate input is part of the contract: flat shapes report radius
 * 0 and leave the first centre coordinate as it was.
 */
#include "vut_trimeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace test_elem_trimeasure
{
const double pi = 3.141592653589793;

TEST(KitElemTriMeasure, Circumcircles)
{
    // In a right triangle the centre is the middle of the hypotenuse, here (1, 1), at distance
    // sqrt(2) from each corner.
    const double tri2[6] = {0, 0, 2, 0, 0, 2};
    double c2[2] = {9, 9}, r = -1;
    vut_circumCircle2D(tri2, c2, &r);
    EXPECT_NEAR(c2[0], 1, 1e-15);
    EXPECT_NEAR(c2[1], 1, 1e-15);
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-15);
    const double line2[6] = {0, 0, 1, 1, 3, 3};
    // The call above wrote 1 here, so the marker must be set again before testing that collinear
    // points leave it alone.
    c2[0] = 9;
    vut_circumCircle2D(line2, c2, &r);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(c2[0], 9.0);

    const double tri3[9] = {0, 0, 0, 2, 0, 0, 0, 2, 0};
    double c3[3] = {9, 9, 9};
    vut_circumCircle3D(tri3, c3, &r);
    EXPECT_NEAR(c3[0], 1, 1e-15);
    EXPECT_NEAR(c3[1], 1, 1e-15);
    EXPECT_NEAR(c3[2], 0, 1e-15);
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-15);
    const double line3[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    c3[0] = 9;
    vut_circumCircle3D(line3, c3, &r);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(c3[0], 9.0);

    // random triangles in space: the centre is equidistant and in the plane
    std::mt19937 rng(103);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int trial = 0; trial < 50; trial++)
    {
        double p[9];
        for (double& v : p)
            v = u(rng);
        vut_circumCircle3D(p, c3, &r);
        for (int i = 0; i < 3; i++)
        {
            const double d = std::sqrt(std::pow(p[3 * i] - c3[0], 2) + std::pow(p[3 * i + 1] - c3[1], 2) +
                                       std::pow(p[3 * i + 2] - c3[2], 2));
            // The tolerance grows with the radius, because nearly collinear points give a very
            // large circle and a larger rounding error.
            EXPECT_NEAR(d, r, 1e-9 * (1 + r));
        }
    }
}

TEST(KitElemTriMeasure, CircumsphereAndInSphere)
{
    const double tet[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    double c[3], r;
    vut_circumSphere(tet, c, &r);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(c[k], 0.5, 1e-15);
    EXPECT_NEAR(r, std::sqrt(0.75), 1e-15);
    struct Case
    {
        double q[3];
        int side;
    };
    // The result is -1 inside, 1 outside and 0 on the sphere. The last query is a corner of the
    // tetrahedron and must give exactly 0.
    const Case cases[] = {{{0.5, 0.5, 0.5}, -1}, {{2, 2, 2}, 1}, {{0, 0, 0}, 0}};
    for (const Case& k : cases)
    {
        int side = 7;
        vut_inSphereTest(tet, k.q, &side);
        EXPECT_EQ(side, k.side);
    }
    // Four coplanar points have no circumsphere. The in-sphere test then reports outside, even for
    // (0.5, 0.5, 0), which is equally far from all four.
    const double flat[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    c[0] = 9;
    vut_circumSphere(flat, c, &r);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(c[0], 9.0);
    int side = 7;
    const double q[3] = {0.5, 0.5, 0};
    vut_inSphereTest(flat, q, &side);
    EXPECT_EQ(side, 1);
}

TEST(KitElemTriMeasure, Angles)
{
    // With all sides tied, the lowest edge index must win; whole-number coordinates keep the tie
    // free of rounding.
    const double eq[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // every squared edge exactly 2
    int edge = 7;
    double a = 0;
    vut_triMinAngle(eq, &edge, &a);
    EXPECT_EQ(edge, 0);
    EXPECT_NEAR(a, pi / 3, 1e-15);
    vut_triMaxAngle(eq, &edge, &a);
    EXPECT_EQ(edge, 0);
    EXPECT_NEAR(a, pi / 3, 1e-15);

    // The index names the edge opposite the angle. Edge 1 joins the second and third points, so it
    // faces the right angle at the first. The two 45 degree angles tie, and edge 0 wins.
    const double right[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    vut_triMaxAngle(right, &edge, &a);
    EXPECT_EQ(edge, 1);
    EXPECT_NEAR(a, pi / 2, 1e-15);
    vut_triMinAngle(right, &edge, &a);
    EXPECT_EQ(edge, 0);
    EXPECT_NEAR(a, pi / 4, 1e-15);

    const double ccw[6] = {0, 0, 1, 0, 0, 1}, cw[6] = {0, 0, 0, 1, 1, 0};
    int mn, mx;
    double amin, amax;
    vut_triAngles2D(ccw, &mn, &amin, &mx, &amax);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 1);
    EXPECT_NEAR(amin, pi / 4, 1e-15);
    EXPECT_NEAR(amax, pi / 2, 1e-15);
    // Clockwise order is not measured: it yields the extremes 0 and pi in place of pi/4 and pi/2.
    vut_triAngles2D(cw, &mn, &amin, &mx, &amax);
    EXPECT_EQ(amin, 0.0);
    EXPECT_EQ(amax, pi);

    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 20; trial++)
    {
        double p[9], e[9], L[3], ang[3];
        for (double& v : p)
            v = u(rng);
        vut_triAngles3D(p, &mn, &mx, e, L, ang);
        // This holds exactly when the third angle is what pi leaves after subtracting the first
        // two in turn.
        EXPECT_EQ(ang[0] + ang[1] + ang[2], ang[0] + ang[1] + (pi - ang[0] - ang[1]));
        EXPECT_NEAR(ang[0] + ang[1] + ang[2], pi, 1e-12);
        // L holds squared lengths, each the dot product of an edge vector in e with itself.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(L[i], e[3 * i] * e[3 * i] + e[3 * i + 1] * e[3 * i + 1] + e[3 * i + 2] * e[3 * i + 2],
                        1e-15);
        EXPECT_LE(L[mn], L[(mn + 1) % 3]);
        EXPECT_LE(L[mn], L[(mn + 2) % 3]);
    }
}

TEST(KitElemTriMeasure, AltitudeFootAndAxisScaling)
{
    const double p[9] = {0, 0, 0, 2, 0, 0, 1, 5, 0};
    double t, foot[3];
    vut_triAltitudeFoot(p, 0, &t, foot);
    EXPECT_NEAR(t, 0.5, 1e-15);
    EXPECT_NEAR(foot[0], 1, 1e-15);
    EXPECT_NEAR(foot[1], 0, 1e-15);
    vut_triAltitudeFoot(p, 1, &t, foot);
    // the apex (0,0,0) seen from edge (2,0,0)-(1,5,0)
    EXPECT_NEAR(t, 2.0 / 26.0, 1e-15);

    // With a diagonal A, each coordinate is divided by its diagonal entry, in place: (2, 4, 1)
    // becomes (1, 1, 2).
    const double A[9] = {2, 0, 0, 0, 4, 0, 0, 0, 0.5};
    double pts[2][3] = {{2, 4, 1}, {-1, 1, 0}};
    vut_scalePointsByAxes(A, 2, pts);
    EXPECT_NEAR(pts[0][0], 1, 1e-15);
    EXPECT_NEAR(pts[0][1], 1, 1e-15);
    EXPECT_NEAR(pts[0][2], 2, 1e-15);
    EXPECT_NEAR(pts[1][0], -0.5, 1e-15);
    EXPECT_NEAR(pts[1][1], 0.25, 1e-15);
}
} // namespace test_elem_trimeasure
