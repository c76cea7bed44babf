/*
 * Checks the arithmetic of planes stored as a, b, c, d with a*x + b*y + c*z + d = 0: building them
 * from points, normals and polygons, then measuring, projecting, intersecting, transforming and
 * comparing them. The normal (a, b, c) need not have unit length, so many cases repeat a plane at
 * another scale to show where that matters and where it cancels out. Most tests send the rows of a
 * table through one method and compare with the Near helpers. Outputs are often filled with odd
 * values beforehand, which shows whether a failing call clears them or leaves them alone.
 */
#include "XJOPlane.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_plane
{

namespace
{
::testing::AssertionResult Near(const XJVector& v, const XJVector& e, float tol = 1e-5f)
{
    // The tolerance applies to each component and includes its limit, so a tolerance of 0 asks for
    // equal values. A component that is not a number fails, since its comparison is false.
    if (std::fabs(v.x - e.x) <= tol && std::fabs(v.y - e.y) <= tol && std::fabs(v.z - e.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

::testing::AssertionResult Near(const XJPlane& p, const XJPlane& e, float tol = 1e-5f)
{
    // Compares the raw coefficients: (0, 0, 2, -4) and (0, 0, 1, -2) are different here although
    // IsEqual takes them for the same plane. This lets the tests check the scale as well.
    if (std::fabs(p.a - e.a) <= tol && std::fabs(p.b - e.b) <= tol && std::fabs(p.c - e.c) <= tol &&
        std::fabs(p.d - e.d) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << p.a << ", " << p.b << ", " << p.c << ", " << p.d << ") != (" << e.a << ", "
           << e.b << ", " << e.c << ", " << e.d << ")";
}

TEST(GeoPlane, Construction)
{
    XJPlane p;
    p.SetFromPoints(XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 1, 0)));
    // Swapping the last two points reverses the normal: the cross product of the edges x and y is
    // +z, that of y and x is -z.
    p.SetFromPoints(XJVector(0, 0, 0), XJVector(0, 1, 0), XJVector(1, 0, 0));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, -1, 0)));
    // Not normalised.
    p.SetFromPoints(XJVector(0, 0, 1), XJVector(2, 0, 1), XJVector(0, 3, 1));
    // The edges (2, 0, 0) and (0, 3, 0) have the cross product (0, 0, 6), and d is -6 times the
    // height 1.
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 6, -6)));
    // Collinear points give the all-zero plane.
    p.SetFromPoints(XJVector(0, 0, 0), XJVector(1, 1, 1), XJVector(2, 2, 2));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 0, 0), 0));

    const XJVector N(0, 0, 2);
    EXPECT_TRUE(p.SetFromPointAndNormal(XJVector(0, 0, 5), N));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 1, -5)));
    EXPECT_EQ(N, XJVector(0, 0, 2)); // the caller's normal is not touched
    // Distances are signed and positive on the side the normal points to: height 7 lies 2 above
    // the plane z = 5, the origin 5 below it.
    EXPECT_EQ(p.GetDistance(XJVector(0, 0, 7)), 2.0f);
    EXPECT_EQ(p.GetDistance(XJVector(0, 0, 0)), -5.0f);
    // A zero normal fails and also overwrites the earlier plane with zeros, so a caller cannot go
    // on with the old one.
    EXPECT_FALSE(p.SetFromPointAndNormal(XJVector(1, 2, 3), XJVector(0, 0, 0)));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 0, 0), 0));
}

TEST(GeoPlane, PolygonNormalFollowsWinding)
{
    // Counterclockwise when seen from +z, which gives a normal along +z; the reversed list below
    // gives -z.
    const XJVector square[] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}};
    XJPlane p;
    EXPECT_TRUE(p.SetFromPolygon(square, 4));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 1, -2)));
    const XJVector reversed[] = {{0, 1, 2}, {1, 1, 2}, {1, 0, 2}, {0, 0, 2}};
    EXPECT_TRUE(p.SetFromPolygon(reversed, 4));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, -1, 2)));

    // A non-planar quad gets the plane through its centroid.
    const XJVector warped[] = {{0, 0, 0}, {2, 0, 1}, {2, 2, 0}, {0, 2, 1}};
    EXPECT_TRUE(p.SetFromPolygon(warped, 4));
    // (1, 1, 0.5) is the mean of the four corners, whose heights are 0, 1, 0 and 1. Not one plane
    // holds all four corners, so the centroid is the point to check.
    EXPECT_NEAR(p.Evaluate(XJVector(1, 1, 0.5f)), 0.0f, 1e-6f);

    XJVectorArray array;
    array.SetData(square, 4);
    p.Set(0, 0, 0, 0);
    EXPECT_TRUE(p.SetFromPolygon(array));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 1, -2)));
    // Filled with values other than zero so that the check after the failed call proves the plane
    // was cleared. The two failing cases below do the same.
    p.Set(1, 2, 3, 4);
    EXPECT_FALSE(p.SetFromPolygon(XJVectorArray()));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 0, 0), 0));

    // Three equal points span no area, so there is no normal to take.
    const XJVector same[] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    p.Set(1, 2, 3, 4);
    EXPECT_FALSE(p.SetFromPolygon(same, 3));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 0, 0), 0));
    p.Set(1, 2, 3, 4);
    EXPECT_FALSE(p.SetFromPolygon(square, 0));
    EXPECT_TRUE(Near(p, XJPlane(0, 0, 0, 0), 0));
}

TEST(GeoPlane, ZeroNormalAnswers)
{
    // d is 3 but there is no direction, so a division by the normal's length would be a division
    // by zero. The distance and the foot factor answer FLT_MAX instead, and GetPoint writes the
    // origin.
    const XJPlane zero(0, 0, 0, 3);
    EXPECT_EQ(zero.GetDistance(XJVector(1, 2, 3)), FLT_MAX);
    EXPECT_EQ(zero.GetFootFactor(), FLT_MAX);
    XJVector P(9, 9, 9);
    zero.GetPoint(P);
    EXPECT_EQ(P, XJVector(0, 0, 0));
    XJVector N(9, 9, 9);
    EXPECT_FALSE(zero.GetNormal(N));
    XJPlane t = zero;
    t.Transform(XJMatrix4(0.0f));
    // Normalising a zero normal by plain division would give 0/0, which is not a number.
    EXPECT_FALSE(std::isnan(t.a) || std::isnan(t.d));
}

TEST(GeoPlane, PointsAndProjectionsTable)
{
    struct
    {
        XJPlane plane;
        XJVector point, projected;
    } cases[] = {
        {{0, 0, 1, -5}, {3, 4, 9}, {3, 4, 5}},
        {{0, 0, 1, -5}, {0, 0, 9}, {0, 0, 5}}, // on the normal through the foot
        {{0, 0, 2, -10}, {1, 1, 1}, {1, 1, 5}},
        {{1, 0, 0, 0}, {7, -2, 3}, {0, -2, 3}},
        {{0, 0.6f, 0.8f, -10}, {0, 0, 0}, {0, 6, 8}},
        {{0, 0.6f, 0.8f, -10}, {5, 6, 8}, {5, 6, 8}}, // already on the plane
    };
    // The shift along the normal has to be divided by its squared length. For (0, 0, 2, -10) and
    // (1, 1, 1) the plane evaluates to -8; -8 / 4 = -2, and taking -2 times (0, 0, 2) from the
    // point gives (1, 1, 5).
    for (const auto& c : cases)
    {
        XJVector out;
        c.plane.ProjectPoint(c.point, out);
        EXPECT_TRUE(Near(out, c.projected));
    }
    XJVector foot;
    XJPlane(0, 0, 2, -10).GetPoint(foot);
    EXPECT_EQ(foot, XJVector(0, 0, 5));
    // The factor that scales the normal to the foot of the origin: 10 / 4 = 2.5, and 2.5 * (0, 0,
    // 2) is the foot (0, 0, 5) found above.
    EXPECT_EQ(XJPlane(0, 0, 2, -10).GetFootFactor(), 2.5f);
}

TEST(GeoPlane, ProjectVectorTable)
{
    struct
    {
        XJPlane plane;
        XJVector v;
        bool ok;
        XJVector out;
    } cases[] = {
        {{0, 0, 1, 0}, {0, 0, 1}, false, {}},
        {{0, 0, 3, 7}, {0, 0, -2}, false, {}},
        {{0, 0, 1, 0}, {1, 2, 3}, true, {1, 2, 0}},
        {{0, 0, 5, 1}, {1, 2, 3}, true, {1, 2, 0}},
        {{1, 1, 0, 0}, {1, 0, 0}, true, {0.5f, -0.5f, 0}},
    };
    // A vector parallel to the normal has no direction left in the plane and fails. d has no
    // influence, as a vector has no position. In the last row 1 / 2 of (1, 1, 0) is taken from (1,
    // 0, 0), which leaves (0.5, -0.5, 0).
    for (const auto& c : cases)
    {
        XJVector out(42, 42, 42);
        EXPECT_EQ(c.plane.ProjectVector(c.v, out), c.ok);
        EXPECT_TRUE(Near(out, c.ok ? c.out : XJVector(42, 42, 42)));

        // The vector's own method works in place and has to agree with the plane's; on failure it
        // keeps its old value.
        XJVector self = c.v;
        const XJVector normal(c.plane.a, c.plane.b, c.plane.c);
        EXPECT_EQ(self.ProjectToPlane(normal), c.ok);
        EXPECT_TRUE(Near(self, c.ok ? c.out : c.v));
    }
}

TEST(GeoPlane, InPlaneVector)
{
    struct
    {
        XJPlane plane;
        XJVector expected;
    } cases[] = {
        {{1, 0, 0, 0}, {0, 1, 0}},
        {{-3, 1e-31f, 0, 2}, {0, 1, 0}},
        {{0, 0, 1, 0}, {1, 0, 0}},
        {{0, 1, 0, 4}, {1, 0, 0}},
    };
    // The second row has a y of 1e-31, whose square is 0 in a float; it must be handled like a
    // normal along x.
    for (const auto& c : cases)
    {
        XJVector out;
        EXPECT_TRUE(c.plane.GetInPlaneVector(out));
        EXPECT_TRUE(Near(out, c.expected));
    }
    XJVector out;
    EXPECT_TRUE(XJPlane(1, 1, 1, 0).GetInPlaneVector(out));
    EXPECT_NEAR(out.Dot(XJVector(1, 1, 1)), 0.0f, 1e-6f);
}

TEST(GeoPlane, IntersectTable)
{
    struct
    {
        XJPlane p1, p2;
        bool ok;
        XJVector point, direction;
    } cases[] = {
        {{0, 0, 1, 0}, {1, 0, 0, -1}, true, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0, -1}, {0, 0, 1, 0}, true, {1, 0, 0}, {0, -1, 0}},
        {{0, 1, 0, -2}, {0, 0, 1, -3}, true, {0, 2, 3}, {1, 0, 0}},
        {{1, 0, 0, -4}, {0, 1, 0, -5}, true, {4, 5, 0}, {0, 0, 1}},
        {{0, 0, 1, 0}, {0, 0, 1, -4}, false, {}, {}},
        {{0, 0, 1, 0}, {0, 0, -1, 4}, false, {}, {}},
        {{0, 0, 0, 0}, {0, 0, 1, 0}, false, {}, {}},
    };
    // The direction is the cross product of the two normals, so exchanging the planes turns it
    // round, as the first two rows show. The expected point is the one on the line nearest the
    // origin. Parallel, opposed and zero normals fail.
    for (const auto& c : cases)
    {
        XJVector point(42, 42, 42), dir(42, 42, 42);
        EXPECT_EQ(c.p1.Intersect(c.p2, point, &dir), c.ok);
        if (c.ok)
        {
            EXPECT_TRUE(Near(point, c.point));
            EXPECT_TRUE(Near(dir, c.direction));
        }
        else
        {
            // A failed call must leave both outputs as they were.
            EXPECT_EQ(point, XJVector(42, 42, 42));
            EXPECT_EQ(dir, XJVector(42, 42, 42));
        }
    }

    // Oblique normalised planes: the point lies on both, the line on both.
    XJPlane a, b;
    a.SetFromPointAndNormal(XJVector(1, 2, 3), XJVector(1, 2, 2));
    b.SetFromPointAndNormal(XJVector(-1, 0, 4), XJVector(0, -3, 4));
    XJVector point, dir;
    // The direction is optional; a null pointer asks for the point alone.
    ASSERT_TRUE(a.Intersect(b, point, nullptr));
    ASSERT_TRUE(a.Intersect(b, point, &dir));
    EXPECT_NEAR(a.Evaluate(point), 0.0f, 1e-5f);
    EXPECT_NEAR(b.Evaluate(point), 0.0f, 1e-5f);
    // Ten units along the line any error in the direction counts tenfold, which the wider
    // tolerance allows for.
    EXPECT_NEAR(a.Evaluate(point + dir * 10.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(b.Evaluate(point + dir * 10.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(dir.GetLength(), 1.0f, 1e-6f);
}

TEST(GeoPlane, TransformTable)
{
    XJMatrix4 translate;
    translate.SetIdentity();
    // Element 14 is the shift along z, so the plane z = 0 moves to z = 3 while x = 1 stays where
    // it is.
    translate.m[14] = 3;
    XJMatrix4 turnX; // a quarter turn about x: z goes to -y
    turnX.SetZero();
    turnX.m[0] = 1, turnX.m[6] = 1, turnX.m[9] = -1, turnX.m[15] = 1;
    XJMatrix4 scale;
    scale.SetIdentity();
    scale.Scale(2, 2, 2);
    struct
    {
        XJPlane plane;
        const XJMatrix4* M;
        XJPlane expected;
    } cases[] = {
        {{0, 0, 1, 0}, &translate, {0, 0, 1, -3}},  {{0, 0, 2, -4}, &translate, {0, 0, 1, -5}},
        {{1, 0, 0, -1}, &translate, {1, 0, 0, -1}}, {{0, 0, 1, -2}, &turnX, {0, -1, 0, -2}},
        {{0, 0, 1, -2}, &scale, {0, 0, 1, -4}},
    };
    for (const auto& c : cases)
    {
        // Transform changes the plane in place, hence the copy. The result has a unit normal: (0,
        // 0, 2, -4) is z = 2, moves to z = 5 and comes out as (0, 0, 1, -5).
        XJPlane p = c.plane;
        p.Transform(*c.M);
        EXPECT_TRUE(Near(p, c.expected));
    }
}

TEST(GeoPlane, EqualityAndFlip)
{
    const XJPlane a(0, 0, 2, -4), b(0, 0, 1, -2);
    EXPECT_TRUE(a.IsEqual(b));
    XJPlane f = b;
    f.Flip();
    EXPECT_TRUE(Near(f, XJPlane(0, 0, -1, 2), 0));
    // The flipped plane holds the same points but faces the other way, and that counts as
    // different.
    EXPECT_FALSE(f.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(XJPlane(0, 0, 1, -2.1f)));

    XJPlane n(0, 3, 4, 10);
    // Returns the length from before the division, here that of (0, 3, 4); d is divided too, 10 /
    // 5 = 2. With a zero normal it returns 0 and leaves d alone.
    EXPECT_EQ(n.Normalize(), 5.0f);
    EXPECT_TRUE(Near(n, XJPlane(0, 0.6f, 0.8f, 2)));
    XJPlane z(0, 0, 0, 1);
    EXPECT_EQ(z.Normalize(), 0.0f);
    EXPECT_EQ(z.d, 1.0f);
}

TEST(GeoPlane, SignedDistanceHelpers)
{
    const XJVector N(0, 1, 0), P0(5, 2, 5);
    // The helper takes a normal and any point of the plane. Just the y values count here: 5 - 2 =
    // 3.
    EXPECT_EQ(XJSignedPlaneDistance(N, P0, XJVector(0, 5, 0)), 3.0f);
    EXPECT_EQ(XJSignedPlaneDistance(N, P0, XJVector(0, -1, 0)), -3.0f);
    // Evaluate gives the raw 2 * 3 - 2 = 4; GetDistance divides that by the normal's length 2.
    EXPECT_EQ(XJPlane(0, 0, 2, -2).Evaluate(XJVector(0, 0, 3)), 4.0f);
    EXPECT_EQ(XJPlane(0, 0, 2, -2).GetDistance(XJVector(0, 0, 3)), 2.0f);
}
} // namespace

} // namespace test_plane
