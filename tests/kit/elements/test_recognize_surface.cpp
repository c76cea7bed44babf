/*
 * Samples points and unit normals from known surfaces and checks that the recognizer names the
 * surface and recovers its parameters. A tilted frame supplies the directions, a Sample collects
 * the points, and recognize passes them on and returns the outputs in a Result. The expected kinds
 * are 1 for a plane, 2 for a cylinder, 3 for a sphere, 4 for a cone, 5 for a torus and 0 when
 * nothing fits.
 */
#include "vut_recognize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_recognize_surface
{

namespace
{
const double pi = 3.141592653589793;

// A unit axis a with unit vectors e1 and e2 across it; e2 is a cross e1, so the three are
// right-handed.
struct Frame
{
    double a[3], e1[3], e2[3];
};

// A tilted axis with two perpendicular unit vectors.
Frame tilted()
{
    Frame f;
    double l = std::sqrt(14.0);
    double a[3] = {1 / l, 2 / l, 3 / l};
    // Swapping two components and negating one makes the dot product with a vanish. This needs a
    // nonzero y or z in the axis, or the length l1 would be 0.
    double e1[3] = {0.0, a[2], -a[1]};
    double l1 = std::sqrt(e1[1] * e1[1] + e1[2] * e1[2]);
    for (int k = 0; k < 3; k++) {
        f.a[k] = a[k];
        f.e1[k] = e1[k] / l1;
    }
    f.e2[0] = f.a[1] * f.e1[2] - f.a[2] * f.e1[1];
    f.e2[1] = f.a[2] * f.e1[0] - f.a[0] * f.e1[2];
    f.e2[2] = f.a[0] * f.e1[1] - f.a[1] * f.e1[0];
    return f;
}

// Points and normals are stored flat, three numbers each. Adding through add keeps both arrays the
// same length, which matters because count looks at p alone.
struct Sample
{
    std::vector<double> p, n;
    void add(const double q[3], const double m[3])
    {
        p.insert(p.end(), q, q + 3);
        n.insert(n.end(), m, m + 3);
    }
    int count() const { return (int)p.size() / 3; }
};

// The -1 presets reveal a kind or code that was never written. What radius means depends on the
// kind: the half-angle in degrees for a cone, the tube radius for a torus, whose core radius is in
// radius2.
struct Result
{
    int kind = -1, code = -1;
    double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 0}, radius = 0, radius2 = 0;
};

Result recognize(const Sample& s, double size)
{
    Result r;
    // The argument order is easy to get wrong: radius2 and code come before radius.
    vut_recognizeSurface(s.count(), s.p.data(), s.n.data(), &r.kind, r.origin, r.axis, size,
                         &r.radius2, &r.code, &r.radius);
    return r;
}

// Point of a cone (apex c, frame f, half-angle alpha) at height t and turn u.
void conePoint(const Frame& f, const double c[3], double alpha, double t, double u, double q[3],
               double m[3])
{
    for (int k = 0; k < 3; k++) {
        double rho = std::cos(u) * f.e1[k] + std::sin(u) * f.e2[k];
        // The direction multiplied by t has unit length, so t is the distance from the apex along
        // the slanted line. The normal below is also a unit vector and perpendicular to that line.
        q[k] = c[k] + t * (std::cos(alpha) * f.a[k] + std::sin(alpha) * rho);
        m[k] = std::cos(alpha) * rho - std::sin(alpha) * f.a[k];
    }
}

// Returns the absolute cosine, not an angle: 1 means parallel in either sense. Only a is
// normalised, so b must be a unit vector.
double angleTo(const double a[3], const double b[3])
{
    double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return std::fabs(d) / la;
}
} // namespace

TEST(KitRecognizeSurface, AnalyticSurfaces)
{
    const Frame f = tilted();
    const double c[3] = {1, 1, 1};
    std::mt19937 g(113);
    std::uniform_real_distribution<double> u(-pi, pi);

    // Plane
    {
        Sample s;
        const double m[3] = {f.a[0], f.a[1], f.a[2]};
        for (int i = 0; i < 3; i++) {
            double q[3];
            for (int k = 0; k < 3; k++)
                q[k] = c[k] + (i + 1) * f.e1[k] - i * i * f.e2[k];
            s.add(q, m);
        }
        Result r = recognize(s, 10.0);
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(r.code, 3);
        // Compared exactly, because the origin must be the first sample point and the axis the
        // given normal.
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(r.origin[k], s.p[k]);
            EXPECT_EQ(r.axis[k], m[k]);
        }
    }
    // Sphere of radius 2 about (1, 1, 1), outward then inward normals.
    for (double sign : {1.0, -1.0}) {
        Sample s;
        const double dirs[3][3] = {{1, 0, 0}, {0, 0.6, 0.8}, {-0.48, 0.6, -0.64}};
        for (const auto& d : dirs) {
            double q[3], m[3];
            for (int k = 0; k < 3; k++) {
                q[k] = c[k] + 2.0 * d[k];
                m[k] = sign * d[k];
            }
            s.add(q, m);
        }
        Result r = recognize(s, 10.0);
        EXPECT_EQ(r.kind, 3) << sign;
        EXPECT_EQ(r.code, 1);
        // The radius carries the sense of the normals: 2 when they point outwards, -2 when they
        // point inwards.
        EXPECT_NEAR(r.radius, 2.0 * sign, 1e-9);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(r.origin[k], 1.0, 1e-9);
    }
    // Cylinder of radius 3 about the tilted axis.
    for (int trial = 0; trial < 10; trial++) {
        Sample s;
        for (int i = 0; i < 6; i++) {
            double t = u(g), h = 2.0 * u(g), q[3], m[3];
            for (int k = 0; k < 3; k++) {
                m[k] = std::cos(t) * f.e1[k] + std::sin(t) * f.e2[k];
                q[k] = c[k] + h * f.a[k] + 3.0 * m[k];
            }
            s.add(q, m);
        }
        Result r = recognize(s, 10.0);
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.code, 1);
        EXPECT_NEAR(r.radius, 3.0, 1e-8);
        // The axis may point either way. The origin is not compared, since any point on the axis
        // describes the same cylinder.
        EXPECT_NEAR(angleTo(r.axis, f.a), 1.0, 1e-9);
    }
    // Cone of half-angle 30 degrees with its apex at c.
    for (int trial = 0; trial < 10; trial++) {
        Sample s;
        for (int i = 0; i < 5; i++) {
            double q[3], m[3];
            // The distance runs from 1 to 1 + pi, which keeps samples away from the apex, where a
            // cone has no single normal.
            conePoint(f, c, pi / 6, 1.0 + 0.5 * (u(g) + pi), u(g), q, m);
            s.add(q, m);
        }
        Result r = recognize(s, 10.0);
        EXPECT_EQ(r.kind, 4);
        EXPECT_EQ(r.code, 2);
        EXPECT_NEAR(r.radius, 30.0, 1e-6);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(r.origin[k], c[k], 1e-8);
        // Unlike the cylinder's, this axis has a required sense: from the apex towards the side
        // holding the samples.
        EXPECT_GT(r.axis[0] * f.a[0] + r.axis[1] * f.a[1] + r.axis[2] * f.a[2], 0.999999);
    }
    // Torus: core radius 10, tube radius 2.
    for (int pts : {5, 8}) {
        for (int trial = 0; trial < 10; trial++) {
            Sample s;
            for (int i = 0; i < pts; i++) {
                // The angle a turns around the axis and b around the tube.
                double a = u(g), b = u(g), q[3], m[3];
                for (int k = 0; k < 3; k++) {
                    double rho = std::cos(a) * f.e1[k] + std::sin(a) * f.e2[k];
                    m[k] = std::cos(b) * rho + std::sin(b) * f.a[k];
                    q[k] = c[k] + 10.0 * rho + 2.0 * m[k];
                }
                s.add(q, m);
            }
            Result r = recognize(s, 10.0);
            EXPECT_EQ(r.kind, 5) << pts << " points, trial " << trial;
            EXPECT_EQ(r.code, 1);
            // The sign of the tube radius is left open, but its size is not.
            EXPECT_NEAR(std::fabs(r.radius), 2.0, 1e-6);
            EXPECT_NEAR(r.radius2, 10.0, 1e-6);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(r.origin[k], c[k], 1e-6);
            EXPECT_NEAR(angleTo(r.axis, f.a), 1.0, 1e-9);
        }
    }
}

TEST(KitRecognizeSurface, NothingRecognised)
{
    const Frame f = tilted();
    const double c[3] = {1, 1, 1};
    // Four torus points: no torus test, and no simpler kind fits.
    {
        Sample s;
        const double ab[4][2] = {{0.1, 0.3}, {1.2, 2.0}, {2.5, -1.0}, {-2.0, 0.7}};
        for (const auto& t : ab) {
            double q[3], m[3];
            for (int k = 0; k < 3; k++) {
                double rho = std::cos(t[0]) * f.e1[k] + std::sin(t[0]) * f.e2[k];
                m[k] = std::cos(t[1]) * rho + std::sin(t[1]) * f.a[k];
                q[k] = c[k] + 10.0 * rho + 2.0 * m[k];
            }
            s.add(q, m);
        }
        EXPECT_EQ(recognize(s, 10.0).kind, 0);
    }
    // Three points on generators of three cones (30, 35 and 40 degrees) about
    // one axis and apex: no cone at any model size.
    for (double scale : {1.0, 1e5}) {
        // Apex, distances and model size grow together, so the misfit keeps its proportions, and a
        // tolerance tied to size must reject it at both scales.
        Sample s;
        const double deg[3] = {30, 35, 40}, turn[3] = {0.3, 2.2, 4.1};
        for (int i = 0; i < 3; i++) {
            double q[3], m[3], apex[3] = {c[0] * scale, c[1] * scale, c[2] * scale};
            conePoint(f, apex, deg[i] * pi / 180, 0.5 * scale, turn[i], q, m);
            s.add(q, m);
        }
        Result r = recognize(s, scale);
        EXPECT_EQ(r.kind, 0) << "size " << scale;
    }
    // Fewer than three points.
    Sample two;
    const double q[3] = {0, 0, 0}, m[3] = {0, 0, 1};
    two.add(q, m);
    two.add(q, m);
    EXPECT_EQ(recognize(two, 1.0).kind, 0);
}

} // namespace test_recognize_surface
