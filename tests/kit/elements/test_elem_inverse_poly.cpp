/*
 * Checks that the inverse maps for polygons and polyhedra return natural coordinates which lead
 * back to the given point. The tables pin the encoding itself, while the seeded random sweeps feed
 * each answer to the matching shape functions and compare the weighted corner sum with the start
 * point. Double and float entries run on the same points, and the polygon map is also compared
 * with the general surface entry. Status values carry much of the contract: 0 for a point inside,
 * -1 outside with a clamped second answer, 1 for a polygon of one point.
 */
#include "vis_pointinv.h"
#include "vis_polyfunc.h"
#include "vis_polyinv.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace test_elem_inverse_poly
{
// Four corners in five entries: a polygon repeats its first point at the end, so n counts the
// closing entry and entries k and k + 1 bound edge k.
const double square[] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 0, 0, 0};

/* The polygon's own shape functions at (x, y). */
void polygonPoint(int n, const double* x, const double* xy, double* out)
{
    std::vector<double> N(n);
    // The leading 1 asks for values alone, which is why the derivative pointer may be null here;
    // the 2 used elsewhere for derivatives comes with null values instead.
    vis_ElemShapeFunc2D(1, SYS_SHAPE_POLYGON, n, 0, xy, N.data(), nullptr);
    for (int c = 0; c < 3; c++)
    {
        out[c] = 0;
        for (int i = 0; i < n; i++)
            out[c] += N[i] * x[3 * i + c];
    }
}

TEST(KitElemInversePoly, SquareTable)
{
    // x is 0 at the centroid and 1 on the boundary; y is 10 * edge plus the fraction along that
    // edge. A negative y in the table means that y is not checked.
    struct Case
    {
        double p[3];
        double x, y;
        int status;
    };
    // Last row traced: from the centroid (1, 1) to (0.5, 1.2) is (-0.5, 0.2), which doubled
    // reaches (0, 1.4) on the left edge, so x = 1 / 2. That edge is number 3 and runs from (0, 2)
    // to (0, 0), so 1.4 lies 0.3 along it and y = 30 + 0.3.
    const Case cases[] = {
        {{1, 1, 0}, 0, -1, 0},      // centroid (its y is any edge's)
        {{2, 1, 0}, 1, 10.5, 0},    // middle of the edge from point 1 to point 2
        {{1, 1, 0.7}, 0, -1, 0},    // off the plane, above the centroid
        {{1, 0.5, 0}, 0.5, 0.5, 0},
        {{0.5, 1.2, 0.2}, 0.5, 30.3, 0},
    };
    for (const Case& c : cases)
    {
        double xy[2], xyc[2], pos[3];
        // 7 is none of the statuses expected in these tests, so a call that leaves status
        // unwritten fails the check.
        int status = 7;
        vis_PolygonInvMap(5, square, c.p, xy, xyc, pos, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(xy[0], c.x, 1e-12);
        if (c.y >= 0)
        {
            EXPECT_NEAR(xy[1], c.y, 1e-12);
        }
        // For a point inside, clamping must change nothing, hence the exact comparison rather than
        // a tolerance.
        EXPECT_EQ(xyc[0], xy[0]);
        EXPECT_EQ(xyc[1], xy[1]);
        EXPECT_NEAR(pos[0], c.p[0], 1e-12);
        EXPECT_NEAR(pos[1], c.p[1], 1e-12);
        // pos is the point dropped onto the polygon's plane: its z is 0 even for the rows whose p
        // has z = 0.7 or 0.2, and those rows still count as inside.
        EXPECT_NEAR(pos[2], 0.0, 1e-12);
    }
}

// Outside: the triangle whose largest weight is smallest, status -1; the
// clamped output encodes the clamped weights, on the boundary.
TEST(KitElemInversePoly, SquareOutside)
{
    // weights: triangle 0 (-1.1, 0.9, 1.2), 1 (0.9, 1.1, -1), 2 (1.1, -0.9, 0.8)
    const double p[3] = {3, 1.2, 0};
    double xy[2], xyc[2], pos[3];
    int status = 7;
    // Triangles 1 and 2 both have 1.1 as their largest weight, and the expectations pin triangle
    // 1. Its centroid weight is -1, so x = 1 - (-1) = 2; its corner weights 0.9 and 1.1 give the
    // fraction 1.1 / 2 = 0.55, so y = 10.55.
    vis_PolygonInvMap(5, square, p, xy, xyc, pos, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(xy[0], 2.0, 1e-12);
    EXPECT_NEAR(xy[1], 10.55, 1e-12);
    EXPECT_NEAR(pos[0], 3.0, 1e-12);
    EXPECT_NEAR(xyc[0], 1.0, 1e-7);
    EXPECT_GE(xyc[1], 10.0);
    EXPECT_LE(xyc[1], 11.0);
    double back[3];
    polygonPoint(5, square, xyc, back);
    // The clamped answer has to land on the square's right side, x = 2. Where along that side is
    // left open, as the range check on xyc[1] is.
    EXPECT_NEAR(back[0], 2.0, 1e-7);

    // the same through the surface entry
    double rs[2], rsc[2];
    status = 7;
    vis_ElemInvMap2D(SYS_SHAPE_POLYGON, 5, 0, 5, square, p, rs, rsc, pos, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(rs[1], xy[1]);
    EXPECT_EQ(rsc[0], xyc[0]);
}

// Random points in a convex hexagon: the shape functions at the answer
// give the point back, in both precisions and through the surface entry.
TEST(KitElemInversePoly, PolygonRoundTrip)
{
    // Six corners plus the closing entry; i % 6 below makes entry 6 a copy of entry 0.
    const int n = 7;
    std::vector<double> x(3 * n);
    for (int i = 0; i < n; i++)
    {
        const double a = 2 * M_PI * (i % 6) / 6.0;
        x[3 * i] = 1 + 2 * std::cos(a);
        x[3 * i + 1] = 1.5 * std::sin(a);
        x[3 * i + 2] = 0.5;
    }
    std::vector<float> xf(x.begin(), x.end());
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> u(-1, 1);
    int tried = 0;
    while (tried < 40)
    {
        const double p[3] = {1 + 2 * u(rng), 1.5 * u(rng), 0.5};
        // keep to the inscribed ellipse, well inside the hexagon
        const double q = std::pow((p[0] - 1) / 2, 2) + std::pow(p[1] / 1.5, 2);
        // The hexagon is a stretched regular one, whose inscribed circle has squared radius 0.75,
        // so the limit 0.7 stays clear of the edges. Rejected points are not counted, so 40 points
        // are really tested.
        if (q > 0.7)
            continue;
        tried++;
        double xy[2], xyc[2], pos[3], back[3];
        int status = 7;
        vis_PolygonInvMap(n, x.data(), p, xy, xyc, pos, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(xyc[0], xy[0]);
        EXPECT_EQ(xyc[1], xy[1]);
        polygonPoint(n, x.data(), xy, back);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(back[c], p[c], 1e-9);

        double rs[2], rsc[2], pos2[3];
        status = 7;
        vis_ElemInvMap2D(SYS_SHAPE_POLYGON, n, 0, n, x.data(), p, rs, rsc, pos2, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(rs[0], xy[0]);
        EXPECT_EQ(rs[1], xy[1]);

        const float pf[3] = {(float)p[0], (float)p[1], (float)p[2]};
        float xyf[2], xycf[2], posf[3];
        status = 7;
        vis_PolygonInvMapf(n, xf.data(), pf, xyf, xycf, posf, &status);
        ASSERT_EQ(status, 0);
        // The float answer is judged with the double shape functions and corners. y reaches past
        // 50 on the last edge, where neighbouring floats are about 4e-6 apart, so the bound is far
        // looser than in double.
        const double xyd[2] = {xyf[0], xyf[1]};
        polygonPoint(n, x.data(), xyd, back);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(back[c], p[c], 1e-4);
    }
}

TEST(KitElemInversePoly, PolygonTooFewPoints)
{
    const double one[3] = {1, 2, 3};
    double xy[2] = {5, 5}, xyc[2], pos[3];
    int status = 7;
    // One point has no edge to form a triangle with, so the only thing asserted is the separate
    // status 1; the outputs are not looked at.
    vis_PolygonInvMap(1, one, one, xy, xyc, pos, &status);
    EXPECT_EQ(status, 1);
}

/* A box [0,a]x[0,b]x[0,c] as six closed outward faces of five entries. */
struct Cube
{
    // Corner ids, 30 in all: five per face, the fifth repeating the first to close the face.
    std::vector<int> list;
    // Coordinates per list entry, not per corner id: entry i of the list owns x[3 * i] to x[3 * i
    // + 2], so a shared corner is stored several times.
    std::vector<double> x;
};

Cube makeCube(double a, double b, double c)
{
    const double corner[8][3] = {{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0},
                                 {0, 0, c}, {a, 0, c}, {a, b, c}, {0, b, c}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    Cube cube;
    for (const auto& f : faces)
        for (int k = 0; k < 5; k++)
        {
            const int id = f[k % 4];
            cube.list.push_back(id);
            cube.x.insert(cube.x.end(), corner[id], corner[id] + 3);
        }
    return cube;
}

void polyhedronPoint(const Cube& cube, const double* xyz, double* out)
{
    const int n = (int)cube.list.size();
    std::vector<double> N(n);
    // Yields one weight per list entry, so the sum below runs over entry positions and must not
    // index cube.x by corner id.
    vis_PolyhedronShapeFunc(1, cube.list.data(), n, xyz, N.data(), nullptr);
    for (int c = 0; c < 3; c++)
    {
        out[c] = 0;
        for (int i = 0; i < n; i++)
            out[c] += N[i] * cube.x[3 * i + c];
    }
}

TEST(KitElemInversePoly, CubeTable)
{
    const Cube cube = makeCube(2, 2, 2);
    const int n = (int)cube.list.size();
    struct Case
    {
        double p[3];
        double x;
    };
    // The first coordinate runs from 0 at the box centre to 1 on a face: (1, 1, 1.5) is halfway
    // from the centre to the face z = 2, hence 0.5. The other two are held only through the way
    // back to p.
    const Case cases[] = {{{1, 1, 1}, 0}, {{1, 1, 0}, 1}, {{2, 0.5, 1.5}, 1}, {{1, 1, 1.5}, 0.5}};
    for (const Case& c : cases)
    {
        double xyz[3], xyzc[3], back[3];
        int status = 7;
        vis_PolyhedronInvMap(cube.list.data(), n, cube.x.data(), c.p, xyz, xyzc, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(xyz[0], c.x, 1e-9);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(xyzc[k], xyz[k]);
        polyhedronPoint(cube, xyz, back);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(back[k], c.p[k], 1e-9);
    }
}

// Random points in a box map back through the polyhedron's own functions;
// points outside give -1 with a clamped encoding inside the fan.
TEST(KitElemInversePoly, PolyhedronRoundTripAndOutside)
{
    const Cube cube = makeCube(2, 1, 1.5);
    const int n = (int)cube.list.size();
    std::vector<float> xf(cube.x.begin(), cube.x.end());
    std::mt19937 rng(9);
    // Keeps each coordinate at least 2 % of the side length away from the faces, so rounding to
    // float cannot push a point outside and the status must be 0.
    std::uniform_real_distribution<double> u(0.02, 0.98);
    for (int trial = 0; trial < 40; trial++)
    {
        const double p[3] = {2 * u(rng), u(rng), 1.5 * u(rng)};
        double xyz[3], xyzc[3], back[3];
        int status = 7;
        vis_PolyhedronInvMap(cube.list.data(), n, cube.x.data(), p, xyz, xyzc, &status);
        ASSERT_EQ(status, 0);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(xyzc[k], xyz[k]);
        polyhedronPoint(cube, xyz, back);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(back[k], p[k], 1e-9);

        const float pf[3] = {(float)p[0], (float)p[1], (float)p[2]};
        float xyzf[3], xyzcf[3];
        status = 7;
        vis_PolyhedronInvMapf(cube.list.data(), n, xf.data(), pf, xyzf, xyzcf, &status);
        ASSERT_EQ(status, 0);
        const double d[3] = {xyzf[0], xyzf[1], xyzf[2]};
        polyhedronPoint(cube, d, back);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(back[k], p[k], 1e-4);
    }
    // Level with the box centre in y and z, but 1 beyond the face x = 2.
    const double out[3] = {3, 0.5, 0.75};
    double xyz[3], xyzc[3];
    int status = 7;
    vis_PolyhedronInvMap(cube.list.data(), n, cube.x.data(), out, xyz, xyzc, &status);
    EXPECT_EQ(status, -1);
    // both outputs encode the same kept tetrahedron (the clamp's 1e-8
    // widening may leave the clamped share a hair below 0)
    EXPECT_EQ(std::floor((xyz[1] + 1e-7) / 10), std::floor((xyzc[1] + 1e-7) / 10));
    // The 1e-7 slack is wider than the clamp's own 1e-8. In the floor comparison above it also
    // keeps a value such as 39.99999999 in group 4 instead of dropping it to 3.
    EXPECT_LE(xyzc[0], 1.0 + 1e-7);
    EXPECT_GE(xyzc[2], -1e-7);
    EXPECT_LE(xyzc[2], 1.0 + 1e-7);
}
} // namespace test_elem_inverse_poly
