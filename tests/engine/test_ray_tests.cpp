/*
 * Checks geometric routines for rays, lines, segments, polygons, cylinders, spheres, normals and
 * nearest elements against results that can be worked out by hand. The tests share only the
 * constants and the tolerant compare in RayTest, so they can run in any order. Inside a test,
 * however, output variables are reused from call to call, so the order of statements matters: a
 * check that a call wrote nothing is meaningful only while the outputs still hold a known value.
 * Exact comparison is used for values that are copied or left alone, and tolerant comparison where
 * arithmetic is involved.
 */
#include "XJORayTests.h"
#include "XJOPlane.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cmath>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ray_tests
{

namespace RayTest
{
::testing::AssertionResult Near(const XJVector& v, const XJVector& e, float tol = 1e-5f)
{
    // The limit is inclusive and applies per component, not to the distance between the points. A
    // NaN in either vector makes its comparison false, so it is reported as a mismatch.
    if (std::fabs(v.x - e.x) <= tol && std::fabs(v.y - e.y) <= tol && std::fabs(v.z - e.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

// Counter-clockwise seen from +z, so its right-hand normal is kUp. Edge i starts at corner i, and
// edge 3 closes the loop from corner 3 to corner 0; the index expectations further down depend on
// this order.
const XJVector kUnitSquare[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const XJVector kUp(0, 0, 1);
// Lies far from the expected results, so an output that still equals it after a call was not
// written.
const XJVector kUntouched(-99, -99, -99);
} // namespace RayTest

using RayTest::kUntouched;
using RayTest::kUnitSquare;
using RayTest::kUp;
using RayTest::Near;

TEST(RayPlane, LinePlane)
{
    XJVector hit = kUntouched;
    float t = -99;
    // Direction in the plane: parallel, outputs untouched.
    EXPECT_FALSE(
        XJIntersectLinePlane(kUp, XJVector(0, 0, 1), XJVector(0, 0, 0), XJVector(1, 1, 0), &hit, &t));
    EXPECT_EQ(hit, kUntouched);
    EXPECT_EQ(t, -99);

    // The plane is z = 2 and the ray climbs 4 per unit of t, so t = 2 / 4 = 0.5 and y = 1 + 0.5 =
    // 1.5. The plane point (5, 5, 2) only fixes the height.
    EXPECT_TRUE(XJIntersectLinePlane(kUp, XJVector(5, 5, 2), XJVector(1, 1, 0), XJVector(0, 1, 4),
                                     &hit, &t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(Near(hit, XJVector(1, 1.5f, 2)));

    // A plane behind the origin gives a negative t and still true.
    EXPECT_TRUE(XJIntersectLinePlane(XJVector(0, 0, -3), XJVector(0, 0, -2), XJVector(0, 0, 0),
                                     XJVector(0, 0, 1), &hit, &t));
    // The normal has length 3, which cancels out: (-3 * -2) / (-3 * 1) = -2. Callers that want a
    // ray rather than a line must reject negative t themselves.
    EXPECT_FLOAT_EQ(t, -2);
    EXPECT_TRUE(Near(hit, XJVector(0, 0, -2)));
    // Both outputs are optional here, which leaves a plain test for "not parallel".
    EXPECT_TRUE(XJIntersectLinePlane(kUp, XJVector(0, 0, 0), XJVector(0, 0, 1), XJVector(0, 0, 1),
                                     nullptr, nullptr));

    // Normals of opposite sense and different length still describe one plane; (3, 4, 1) and (0,
    // 0, 1) both lie in z = 1.
    EXPECT_TRUE(XJIsSamePlane(XJVector(3, 4, 1), kUp, XJVector(0, 0, 1), XJVector(0, 0, -2)));
    // Parallel planes 0.1 apart are different planes.
    EXPECT_FALSE(XJIsSamePlane(XJVector(3, 4, 1.1f), kUp, XJVector(0, 0, 1), kUp));
    // The shared point is not enough when the normals differ in direction.
    EXPECT_FALSE(XJIsSamePlane(XJVector(0, 0, 1), XJVector(0, 1, 1), XJVector(0, 0, 1), kUp));
}

TEST(RayPolygon, CrossingTestMembersAgree)
{
    // The same corners as kUnitSquare, flattened to x, y, z triples, so that both array forms must
    // give the same answers.
    const float coords[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    // Clockwise, while rev is counter-clockwise: the result must not depend on the winding.
    const int idx[4] = {3, 2, 1, 0};
    const int rev[4] = {0, 1, 2, 3};
    struct Row
    {
        XJVector p;
        bool inside;
    };
    // The row at z = 7 counts as inside because the position along the normal is ignored; the
    // caller has to bring the point into the plane if that matters.
    const Row rows[] = {{{0.5f, 0.5f, 0}, true},   {{1.5f, 0.5f, 0}, false},
                        {{0.5f, -0.1f, 0}, false}, {{0.99f, 0.01f, 7}, true},
                        {{-0.5f, 0.5f, 0}, false}, {{0.5f, 1.5f, 0}, false}};
    for (const Row& r : rows)
    {
        EXPECT_EQ(XJPointInPolygon(kUp, coords, 4, r.p), r.inside);
        EXPECT_EQ(XJPointInPolygon(kUp, kUnitSquare, 4, r.p), r.inside);
        EXPECT_EQ(XJPointInIndexedPolygon(kUp, kUnitSquare, idx, 4, r.p), r.inside);
        EXPECT_EQ(XJPointInIndexedPolygon(kUp, kUnitSquare, rev, 4, r.p), r.inside);
    }
    // A normal along x projects onto y and z.
    const XJVector wall[4] = {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 0, 1}};
    // The point is 38 units off the wall's plane x = 2, yet inside, since only y = 0.5 and z = 0.5
    // are compared.
    EXPECT_TRUE(XJPointInPolygon(XJVector(-1, 0, 0), wall, 4, XJVector(40, 0.5f, 0.5f)));
    EXPECT_FALSE(XJPointInPolygon(XJVector(-1, 0, 0), wall, 4, XJVector(2, 0.5f, 1.5f)));
    // An L shape (concave).
    const XJVector ell[6] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // This point lies in the upright arm. The next one, (1.5, 1.5), is in the notch: within the
    // bounding box but outside the outline, so a box test or a convex test would get it wrong.
    EXPECT_TRUE(XJPointInPolygon(kUp, ell, 6, XJVector(0.5f, 1.5f, 0)));
    EXPECT_FALSE(XJPointInPolygon(kUp, ell, 6, XJVector(1.5f, 1.5f, 0)));
    // No vertices means no inside, even for a point the full outline would contain.
    EXPECT_FALSE(XJPointInPolygon(kUp, ell, 0, XJVector(0.5f, 0.5f, 0)));
}

TEST(RaySegment, PointOnSegment)
{
    const XJVector a(0, 0, 0), b(2, 4, 0);
    struct Row
    {
        XJVector p0, p1, q;
        bool on;
    };
    // On the segment (0, 0, 0)-(2, 4, 0) the midpoint (1, 2, 0) is on and both end points are
    // included. The vertical segment has no extent in x or y, so a position derived from either of
    // those axes would divide by zero. With zero length, only the end point itself is on the
    // segment.
    const Row rows[] = {
        {a, b, a, true},
        {a, b, b, true},
        {a, b, {1, 2, 0}, true},
        {a, b, {3, 6, 0}, false},        // beyond p1 on the line
        {a, b, {-1, -2, 0}, false},      // before p0
        {a, b, {1, 2.1f, 0}, false},     // off the line
        {{0, 0, 1}, {0, 0, 3}, {0, 0, 2}, true}, // decided on z
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 2}, false}, // zero length
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, true},  // zero length, at the end point
    };
    for (const Row& r : rows)
        EXPECT_EQ(XJIsPointOnSegment(r.p0, r.p1, r.q), r.on)
            << r.q.x << " " << r.q.y << " " << r.q.z;
}

TEST(RayPolygon, RayTrianglesAndFanOrder)
{
    XJVector hit = kUntouched;
    float t = -99;
    const XJVector tri[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    // t counts multiples of the direction, not distance: 3 - 2 * 1.5 = 0.
    EXPECT_TRUE(XJIntersectRayTriangle(tri, kUp, XJVector(0.5f, 0.5f, 3), XJVector(0, 0, -2), &hit,
                                       &t));
    EXPECT_FLOAT_EQ(t, 1.5f);
    EXPECT_TRUE(Near(hit, XJVector(0.5f, 0.5f, 0)));
    // The hit above filled both outputs; without this reset the untouched checks below would look
    // at old results.
    hit = kUntouched;
    t = -99;
    // Behind the origin, outside the triangle, missing required outputs.
    EXPECT_FALSE(XJIntersectRayTriangle(tri, kUp, XJVector(0.5f, 0.5f, 3), XJVector(0, 0, 1), &hit,
                                        &t));
    // The ray meets the plane at (1.5, 1.5), beyond the slanted edge x + y = 2.
    EXPECT_FALSE(XJIntersectRayTriangle(tri, kUp, XJVector(1.5f, 1.5f, 3), XJVector(0, 0, -1), &hit,
                                        &t));
    EXPECT_EQ(hit, kUntouched);
    EXPECT_EQ(t, -99);
    // This ray would hit, but a null hit pointer makes the call return false, unlike
    // XJIntersectLinePlane, which accepts null.
    EXPECT_FALSE(XJIntersectRayTriangle(tri, kUp, XJVector(0.5f, 0.5f, 3), XJVector(0, 0, -1),
                                        nullptr, &t));
    const int idx[3] = {0, 1, 2};
    // Coming from below, along the normal instead of against it: triangles are hit from both
    // sides.
    EXPECT_TRUE(XJIntersectRayIndexedTriangle(tri, idx, kUp, XJVector(0.5f, 0.5f, -1),
                                              XJVector(0, 0, 1), &hit, &t));
    EXPECT_FLOAT_EQ(t, 1);

    // A quad folded along its diagonal 0-2 so that the second fan triangle
    // lies above the first: the first triangle in fan order wins although
    // the second is nearer.
    const XJVector folded[4] = {{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, {2, 1, 1}};
    // The fan is (0, 1, 2), then (0, 2, 3). At (1, 1) the first lies at z = 0, giving t = 5; the
    // second follows z = x / 2, so it lies at 0.5 and would give t = 4.5. Callers cannot take the
    // result as the nearest hit on a non-planar polygon.
    EXPECT_TRUE(XJIntersectRayPolygon(folded, 4, XJVector(1, 1, 5), XJVector(0, 0, -1), &hit, &t));
    EXPECT_FLOAT_EQ(t, 5);
    EXPECT_TRUE(Near(hit, XJVector(1, 1, 0)));
    const int order[4] = {0, 1, 2, 3};
    EXPECT_TRUE(
        XJIntersectRayIndexedPolygon(folded, order, 4, XJVector(1, 1, 5), XJVector(0, 0, -1), &hit, &t));
    EXPECT_FLOAT_EQ(t, 5);
    // Started the other way round the second triangle comes first.
    const int other[4] = {2, 3, 0, 1};
    EXPECT_TRUE(
        XJIntersectRayIndexedPolygon(folded, other, 4, XJVector(1, 1, 5), XJVector(0, 0, -1), &hit, &t));
    EXPECT_FLOAT_EQ(t, 4.5f);

    // Degenerate fan triangles are skipped; fewer than three vertices miss.
    const XJVector withSpike[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    // Vertices 0, 1 and 2 are collinear, so the first fan triangle has no area; the hit comes from
    // (0, 2, 3). The hit pointer may be null here although the single-triangle call refuses it.
    EXPECT_TRUE(
        XJIntersectRayPolygon(withSpike, 5, XJVector(1.5f, 0.5f, 1), XJVector(0, 0, -1), nullptr, &t));
    EXPECT_FLOAT_EQ(t, 1);
    EXPECT_FALSE(XJIntersectRayPolygon(withSpike, 2, XJVector(1, 0, 1), XJVector(0, 0, -1), &hit, &t));
}

TEST(RayDiscSphere, DiscAndSphere)
{
    XJVector hit = kUntouched;
    float t = -99;
    // The last argument is the radius. The ray drops from z = 3 to the disc at z = 1 and lands 0.5
    // from the centre, within radius 1.
    EXPECT_TRUE(XJIntersectRayDisc(XJVector(0, 0, 1), kUp, XJVector(0.5f, 0, 3), XJVector(0, 0, -1),
                                   &hit, &t, 1));
    EXPECT_FLOAT_EQ(t, 2);
    EXPECT_TRUE(Near(hit, XJVector(0.5f, 0, 1)));
    // Only hit is reset, because t is expected to be overwritten by the miss that follows.
    hit = kUntouched;
    // Missed: t written, hit not.
    EXPECT_FALSE(XJIntersectRayDisc(XJVector(0, 0, 1), kUp, XJVector(2, 0, 3), XJVector(0, 0, -2),
                                    &hit, &t, 1));
    // The plane is reached at t = (3 - 1) / 2 = 1, but 2 units from the centre. The return value,
    // not a changed t, tells whether the disc was hit.
    EXPECT_FLOAT_EQ(t, 1);
    EXPECT_EQ(hit, kUntouched);

    // Touching ray: the discriminant is exactly 0.
    EXPECT_TRUE(XJIntersectRaySphere(XJVector(0, 1, 0), XJVector(-5, 0, 0), XJVector(1, 0, 0), &hit,
                                     &t, 1, 0));
    EXPECT_FLOAT_EQ(t, 5);
    EXPECT_TRUE(Near(hit, XJVector(0, 0, 0)));
    // Moving the centre 0.01 further away than the radius is enough to miss.
    EXPECT_FALSE(XJIntersectRaySphere(XJVector(0, 1.01f, 0), XJVector(-5, 0, 0), XJVector(1, 0, 0),
                                      &hit, &t, 1, 0));
    // t is in units of dir.
    EXPECT_TRUE(XJIntersectRaySphere(XJVector(10, 0, 0), XJVector(0, 0, 0), XJVector(4, 0, 0), &hit,
                                     &t, 2, 0));
    // The near side is at x = 10 - 2 = 8, and 8 / 4 = 2.
    EXPECT_FLOAT_EQ(t, 2);
    EXPECT_TRUE(Near(hit, XJVector(8, 0, 0)));
    // From inside: the crossing behind the origin.
    EXPECT_TRUE(XJIntersectRaySphere(XJVector(0, 0, 0), XJVector(0.5f, 0, 0), XJVector(1, 0, 0),
                                     &hit, &t, 1, 0));
    // The crossings are at x = -1 and x = 1, t = -1.5 and t = 0.5. The smaller one is returned
    // even when it is negative, so a caller starting inside the sphere must expect this.
    EXPECT_FLOAT_EQ(t, -1.5f);
    // The growth widens the sphere with the distance: 0.5 + 0.1 x 10.
    EXPECT_FALSE(XJIntersectRaySphere(XJVector(10, 1.2f, 0), XJVector(0, 0, 0), XJVector(1, 0, 0),
                                      nullptr, nullptr, 0.5f, 0));
    // The ray passes 1.2 from the centre: outside 0.5, inside the widened 1.5. Null outputs are
    // accepted.
    EXPECT_TRUE(XJIntersectRaySphere(XJVector(10, 1.2f, 0), XJVector(0, 0, 0), XJVector(1, 0, 0),
                                     nullptr, nullptr, 0.5f, 0.1f));
}

TEST(RayDiscSphere, LineSphere)
{
    XJVectorArray pts;
    // A leftover entry shows that the call replaces the contents instead of appending to them.
    pts.SetGrow(0, XJVector(7, 7, 7));
    // Touching line.
    EXPECT_EQ(XJIntersectLineSphere(XJVector(-2, 1, 0), XJVector(2, 1, 0), XJVector(0, 0, 0), &pts, 1),
              1);
    // ASSERT rather than EXPECT: going on to index the array with the wrong count could read past
    // its end.
    ASSERT_EQ(pts.GetNumItems(), 1);
    EXPECT_TRUE(Near(pts[0], XJVector(0, 1, 0)));
    // Through the centre: larger parameter first, beyond the segment too.
    EXPECT_EQ(XJIntersectLineSphere(XJVector(-0.5f, 3, 0), XJVector(0.5f, 3, 0), XJVector(0, 3, 0),
                                    &pts, 1),
              2);
    ASSERT_EQ(pts.GetNumItems(), 2);
    // With x = -0.5 + t the crossings are at t = 1.5 and t = -0.5, so x = 1 comes before x = -1.
    // Both lie outside the given segment, whose ends only define the line.
    EXPECT_TRUE(Near(pts[0], XJVector(1, 3, 0)));
    EXPECT_TRUE(Near(pts[1], XJVector(-1, 3, 0)));
    // A miss empties the array.
    EXPECT_EQ(XJIntersectLineSphere(XJVector(-2, 2, 0), XJVector(2, 2, 0), XJVector(0, 0, 0), &pts, 1),
              0);
    EXPECT_EQ(pts.GetNumItems(), 0);
    // Coincident end points define no line.
    EXPECT_EQ(XJIntersectLineSphere(XJVector(0, 0, 0), XJVector(0, 0, 0), XJVector(0, 0, 0), &pts, 1),
              0);
    EXPECT_EQ(pts.GetNumItems(), 0);
    // This line does cut the sphere, but without an array the count is 0 too, so null cannot be
    // used just to count.
    EXPECT_EQ(XJIntersectLineSphere(XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 0, 0), nullptr,
                                    1),
              0);
}

TEST(RayLines, ClosestPointsAndSegmentPick)
{
    XJVector c1 = kUntouched, c2 = kUntouched;
    float s = -99, u = -99;
    // Parallel lines and a zero direction: false, nothing written.
    EXPECT_FALSE(XJClosestPointsOfLines(XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0),
                                        XJVector(2, 0, 0), &c1, &c2, &s, &u));
    // A zero direction leaves the second line undefined.
    EXPECT_FALSE(XJClosestPointsOfLines(XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0),
                                        XJVector(0, 0, 0), &c1, &c2, &s, &u));
    EXPECT_FALSE(XJClosestPointsOfLines(XJVector(1, 1, 1), XJVector(1, 1, 1), XJVector(0, 1, 0),
                                        XJVector(0, 0, 1), &c1, &c2, &s, &u));
    EXPECT_EQ(c1, kUntouched);
    EXPECT_EQ(s, -99);

    // Crossing lines meet.
    EXPECT_TRUE(XJClosestPointsOfLines(XJVector(0, 0, 0), XJVector(4, 0, 0), XJVector(1, -1, 0),
                                       XJVector(0, 2, 0), &c1, &c2, &s, &u));
    EXPECT_TRUE(Near(c1, XJVector(1, 0, 0)));
    EXPECT_TRUE(Near(c2, c1));
    // Each parameter is in units of its own direction: 0.25 * 4 = 1 along x, and for u, -1 + 0.5 *
    // 2 = 0 along y.
    EXPECT_FLOAT_EQ(s, 0.25f);
    EXPECT_FLOAT_EQ(u, 0.5f);

    // Skew lines: x axis and a line along y at z = 2, x = 3.
    EXPECT_TRUE(XJClosestPointsOfLinesThroughPoints(XJVector(0, 0, 0), XJVector(1, 0, 0),
                                                    XJVector(3, 5, 2), XJVector(3, 6, 2), &c1,
                                                    &c2, &s, &u));
    EXPECT_TRUE(Near(c1, XJVector(3, 0, 0)));
    EXPECT_TRUE(Near(c2, XJVector(3, 0, 2)));
    EXPECT_FLOAT_EQ(s, 3);
    EXPECT_FLOAT_EQ(u, -5);
    // These lines are not parallel; the null output alone causes the refusal.
    EXPECT_FALSE(XJClosestPointsOfLines(XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0),
                                        XJVector(0, 0, 1), nullptr, &c2, &s, &u));

    // Segment pick: the segment (0,0,0)-(2,0,0) seen from above.
    XJVector hit = kUntouched;
    float t = -99;
    EXPECT_TRUE(XJPickSegment(XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(1, 0.05f, 10),
                              XJVector(0, 0, -2), &hit, &t, 0.1f, 0));
    // The reported point is on the segment, not on the pick line, which passes at y = 0.05.
    EXPECT_TRUE(Near(hit, XJVector(1, 0, 0)));
    // The pick line is level with the segment at t = 10 / 2 = 5. The tolerance is then taken off,
    // converted to units of the direction: 0.1 / 2 = 0.05, giving 4.95.
    EXPECT_FLOAT_EQ(t, 5 - 0.1f / 2);
    EXPECT_FALSE(XJPickSegment(XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(1, 0.2f, 10),
                               XJVector(0, 0, -2), &hit, &t, 0.1f, 0));
    // Beyond the end of the segment.
    EXPECT_FALSE(XJPickSegment(XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(2.01f, 0, 10),
                               XJVector(0, 0, -1), &hit, &t, 0.1f, 0));
    // The tolerance grows with the distance along the pick line: 0.1 + 10 x 0.02.
    EXPECT_TRUE(XJPickSegment(XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(1, 0.2f, 10),
                              XJVector(0, 0, -1), &hit, &t, 0.1f, 0.02f));
    // The grown tolerance of 0.3 is also what is subtracted: 10 - 0.3 = 9.7.
    EXPECT_FLOAT_EQ(t, 10 - 0.3f);
    // The pick line goes straight through the segment, but t is a required output.
    EXPECT_FALSE(XJPickSegment(XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(1, 0, 10),
                               XJVector(0, 0, -1), &hit, nullptr, 0.1f, 0));
}

TEST(RayCylinder, SideCapsAndInside)
{
    const XJVector base(0, 0, 0), top(0, 0, 2);
    XJVector hit = kUntouched;
    float t = -99;
    struct Row
    {
        const char* name;
        XJVector origin, dir;
        bool hit;
        float t;
        XJVector point;
    };
    // The cylinder has radius 1 and spans z = 0 to 2. From inside, the entry lies behind the
    // origin: from x = 0 back to x = -1 gives t = -1. The parallel ray outside never meets the
    // side, so it has to be rejected by its distance from the axis.
    const Row rows[] = {
        {"side", {-5, 0, 1}, {1, 0, 0}, true, 4, {-1, 0, 1}},
        {"along the axis from below", {0, 0, -5}, {0, 0, 1}, true, 5, {0, 0, 0}},
        {"along the axis from above", {0.5f, 0, 7}, {0, 0, -1}, true, 5, {0.5f, 0, 2}},
        {"from inside", {0, 0, 1}, {1, 0, 0}, true, -1, {-1, 0, 1}},
        {"past the side", {-5, 1.5f, 1}, {1, 0, 0}, false, 0, {0, 0, 0}},
        {"above the top", {-5, 0, 3}, {1, 0, 0}, false, 0, {0, 0, 0}},
        {"parallel outside", {2, 0, -5}, {0, 0, 1}, false, 0, {0, 0, 0}},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(XJIntersectRayCylinder(base, top, r.origin, r.dir, &hit, &t, 1), r.hit) << r.name;
        // Rows that miss have no meaningful t or point, so these two columns are not compared for
        // them.
        if (r.hit)
        {
            EXPECT_NEAR(t, r.t, 1e-5f) << r.name;
            EXPECT_TRUE(Near(hit, r.point)) << r.name;
        }
    }

    // The surfaces the ray enters and leaves by.
    float tIn, tOut;
    int sIn = -1, sOut = -1;
    // Both normals point out of the slab, with the plane written as n.p + d = 0: -z = 0 for the
    // bottom and z - 2 = 0 for the top. Points between the caps are on the negative side of both.
    const XJPlane bottom(0, 0, -1, 0), cap(0, 0, 1, -2);
    // The incoming range is practically unbounded, so both ends come from the caps: from z = -5
    // the ray reaches z = 0 at t = 5 and z = 2 at t = 7. Surface 1 is the first plane passed in, 2
    // the second.
    EXPECT_TRUE(XJClipRayByCaps(XJVector(0, 0, -5), XJVector(0, 0, 1), bottom, cap, &tIn, &tOut,
                                -1e30f, 1e30f, &sIn, &sOut));
    EXPECT_FLOAT_EQ(tIn, 5);
    EXPECT_FLOAT_EQ(tOut, 7);
    EXPECT_EQ(sIn, 1);
    EXPECT_EQ(sOut, 2);
    // At z = 1 the ray runs between the caps and the range 4 to 6 stays as given. Surface 0 means
    // that the caps did not set that end, so it belongs to whatever supplied the range.
    EXPECT_TRUE(XJClipRayByCaps(XJVector(-5, 0, 1), XJVector(1, 0, 0), bottom, cap, &tIn, &tOut, 4,
                                6, &sIn, &sOut));
    EXPECT_EQ(sIn, 0);
    EXPECT_EQ(sOut, 0);
    // Parallel to the caps but above the top one, so no part of the range survives.
    EXPECT_FALSE(XJClipRayByCaps(XJVector(-5, 0, 3), XJVector(1, 0, 0), bottom, cap, &tIn, &tOut, 4,
                                 6, &sIn, &sOut));

    // Infinite cylinder: a ray inside and parallel to the axis spans all t.
    EXPECT_TRUE(XJIntersectRayInfiniteCylinder(XJVector(0.5f, 0, 0), XJVector(0, 0, 1), base,
                                               XJVector(0, 0, 1), &tIn, &tOut, 1));
    // Exact comparison works because these are fixed limits, not computed crossings. They are the
    // same bounds as the open range passed to XJClipRayByCaps above.
    EXPECT_EQ(tIn, -1e30f);
    EXPECT_EQ(tOut, 1e30f);
    // The height z = 9 plays no part without caps; radius 2 gives crossings at x = -2 and x = 2,
    // or t = 3 and t = 7.
    EXPECT_TRUE(XJIntersectRayInfiniteCylinder(XJVector(-5, 0, 9), XJVector(1, 0, 0), base,
                                               XJVector(0, 0, 1), &tIn, &tOut, 2));
    EXPECT_FLOAT_EQ(tIn, 3);
    EXPECT_FLOAT_EQ(tOut, 7);
    // A degenerate cylinder (base = top) is missed rather than divided by.
    EXPECT_FALSE(XJIntersectRayCylinder(base, base, XJVector(-5, 0, 0), XJVector(1, 0, 0), &hit, &t,
                                        1));
}

TEST(RayMeasures, AreaVolumeCentroid)
{
    const int quad[4] = {0, 1, 2, 3};
    EXPECT_FLOAT_EQ(XJPolygonArea(quad, 4, kUnitSquare, kUp), 1);
    // These corners run clockwise about kUp, against the normal, and the area is still positive.
    const int tri[3] = {3, 1, 0};
    EXPECT_FLOAT_EQ(XJPolygonArea(tri, 3, kUnitSquare, kUp), 0.5f);
    // The square of side 2 in the plane x + z = const, seen along its normal.
    const XJVector tilted[4] = {{0, 0, 0}, {0, 2, 0}, {std::sqrt(2.0f), 2, -std::sqrt(2.0f)},
                                {std::sqrt(2.0f), 0, -std::sqrt(2.0f)}};
    const float h = std::sqrt(0.5f);
    // Projected onto the xy plane the square measures only 2 * sqrt(2), about 2.83; dividing by
    // the normal's z component, about 0.707, restores 4.
    EXPECT_NEAR(XJPolygonArea(quad, 4, tilted, XJVector(h, 0, h)), 4, 1e-5f);
    EXPECT_EQ(XJPolygonArea(quad, 0, kUnitSquare, kUp), 0);

    // A box of 2 x 3 x 4. Nodes 0 to 3 go round one face and nodes 4 to 7 lie opposite them in the
    // same order.
    const XJVector p[8] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0},
                           {0, 0, 4}, {2, 0, 4}, {2, 3, 4}, {0, 3, 4}};
    EXPECT_FLOAT_EQ(XJHexahedronVolume(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]), 24);
    // Mirrored node orders keep the sign.
    EXPECT_FLOAT_EQ(XJHexahedronVolume(p[4], p[5], p[6], p[7], p[0], p[1], p[2], p[3]), 24);
    // Each face is walked the other way round here, whereas the call before swaps the two faces.
    EXPECT_FLOAT_EQ(XJHexahedronVolume(p[0], p[3], p[2], p[1], p[4], p[7], p[6], p[5]), 24);
    const XJVector u[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    EXPECT_FLOAT_EQ(XJHexahedronVolume(u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7]), 1);
    // A wedge-shaped hexahedron (top face shrunk to an edge): half the cube.
    EXPECT_FLOAT_EQ(XJHexahedronVolume(u[0], u[1], u[2], u[3], u[4], u[5], u[5], u[4]), 0.5f);

    XJVector c = kUntouched;
    const int sel[2] = {0, 2};
    XJCentroidOfIndexedPoints(sel, 2, kUnitSquare, &c, nullptr);
    EXPECT_EQ(c, XJVector(0.5f, 0.5f, 0));
    // The map is applied to the selected index before the point is read: 0 becomes 1 and 2 becomes
    // 3.
    const int map[4] = {1, 1, 3, 3};
    XJCentroidOfIndexedPoints(sel, 2, kUnitSquare, &c, map);
    EXPECT_EQ(c, XJVector(0.5f, 0.5f, 0)); // points 1 and 3
    // Points 1 and 3 have the same average as points 0 and 2, so the previous check passes with or
    // without the map. A single selected point tells them apart: (1, 0, 0) is point 1, not point
    // 0.
    const int sel1[1] = {0};
    XJCentroidOfIndexedPoints(sel1, 1, kUnitSquare, &c, map);
    EXPECT_EQ(c, XJVector(1, 0, 0));
    c = kUntouched;
    XJCentroidOfIndexedPoints(sel, 0, kUnitSquare, &c, nullptr);
    // With nothing to average the output keeps its old value and there is no return value to
    // signal it, so callers must handle a zero count themselves.
    EXPECT_EQ(c, kUntouched);
}

TEST(RayMeasures, BoundingSphere)
{
    XJVectorArray pts;
    XJVector centre = kUntouched;
    float radius = -99;
    EXPECT_FALSE(XJGetBoundingSphere(pts, &centre, &radius));
    // Unlike the intersection calls that leave their outputs alone on failure, an empty set
    // returns false and still writes a zero sphere.
    EXPECT_EQ(centre, XJVector(0, 0, 0));
    EXPECT_EQ(radius, 0);

    pts.SetGrow(0, XJVector(3, -4, 5));
    EXPECT_TRUE(XJGetBoundingSphere(pts, &centre, &radius));
    EXPECT_EQ(centre, XJVector(3, -4, 5));
    EXPECT_EQ(radius, 0);

    // A spread of points: every one inside, the sphere not much larger than
    // the widest pair.
    pts.Free();
    // A fixed seed gives the same points on every run, so a failure can be repeated.
    unsigned seed = 12345;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps by definition, which the generator needs; a signed seed would
        // overflow with undefined behaviour.
        seed = seed * 1103515245u + 12345u;
        // Drops the low 8 bits, which repeat quickly in this kind of generator, and scales the
        // next 16 to the range -5 to 5.
        return float((seed >> 8) & 0xFFFF) / 65535.0f * 10.0f - 5.0f;
    };
    for (int i = 0; i < 200; ++i)
    {
        // Separate declarators are evaluated from left to right. Calling next() three times as
        // constructor arguments would leave the order, and so the points, to the compiler.
        const float x = next(), y = next(), z = next();
        pts.SetGrow(i, XJVector(x, y * 0.5f, z * 0.2f));
    }
    // Stops here on failure, as the checks below would otherwise use the sphere left over from the
    // single point.
    ASSERT_TRUE(XJGetBoundingSphere(pts, &centre, &radius));
    float widest = 0;
    for (int i = 0; i < pts.GetNumItems(); ++i)
    {
        EXPECT_LE(XJVector::Distance(pts[i], centre), radius * 1.00001f) << i;
        for (int j = 0; j < i; ++j)
            widest = std::fmax(widest, XJVector::Distance(pts[i], pts[j]));
    }
    // A sphere holding two points must have at least half their distance as its radius, so this
    // bound holds for any correct result.
    EXPECT_GE(radius, widest / 2 * 0.99999f);
    // This bound suits this flat, elongated cloud rather than all data: for a regular tetrahedron
    // even the smallest enclosing sphere has about 1.22 times half the widest distance.
    EXPECT_LE(radius, widest / 2 * 1.2f);
}

TEST(RayNormals, FaceAndTriangleNormals)
{
    XJVector n = kUntouched;
    // A null index list means that the points are taken in array order.
    XJFaceNormal(nullptr, 4, kUnitSquare, &n);
    EXPECT_TRUE(Near(n, kUp));
    const int cw[4] = {0, 3, 2, 1};
    XJFaceNormal(cw, 4, kUnitSquare, &n);
    EXPECT_TRUE(Near(n, XJVector(0, 0, -1)));
    XJFaceNormal(nullptr, 2, kUnitSquare, &n);
    // Two points span no face, so the fixed normal kUp is returned instead of a zero vector.
    EXPECT_EQ(n, kUp);

    // An 8-node face: mid-side nodes far out of plane do not matter.
    const XJVector quad8[8] = {{0, 0, 0}, {9, 9, 9}, {0, 2, 0}, {-9, 9, -9},
                               {0, 2, 2}, {9, -9, 9}, {0, 0, 2}, {7, 7, 7}};
    // The corners are at the even positions and form a square in the plane x = 0. Their order
    // gives (0, 2, 0) x (0, 2, 2) = (4, 0, 0), which is +x.
    XJFaceNormal(nullptr, 8, quad8, &n);
    EXPECT_TRUE(Near(n, XJVector(1, 0, 0)));
    const XJVector tri6[6] = {{0, 0, 0}, {5, 5, 5}, {1, 0, 0}, {5, -5, 5}, {0, 1, 0}, {3, 3, 3}};
    XJFaceNormal(nullptr, 6, tri6, &n);
    EXPECT_TRUE(Near(n, kUp));
    // The largest fan triangle decides: a collapsed first triangle is passed.
    const XJVector sliver[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 1}};
    // Points 0, 1 and 2 are collinear. The second triangle gives (2, 0, 0) x (1, 0, 1) = (0, -2,
    // 0), so the normal is -y.
    XJFaceNormal(nullptr, 4, sliver, &n);
    EXPECT_TRUE(Near(n, XJVector(0, -1, 0)));
    const XJVector line[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    XJFaceNormal(nullptr, 3, line, &n);
    EXPECT_EQ(n, kUp);

    EXPECT_TRUE(XJTriangleNormal(XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(0, 3, 0), &n, false));
    // Without normalising, the raw cross product comes back; its length 6 is twice the triangle's
    // area.
    EXPECT_EQ(n, XJVector(0, 0, 6));
    const int idx[3] = {0, 1, 3};
    EXPECT_TRUE(XJTriangleNormal(idx, kUnitSquare, &n, true));
    EXPECT_TRUE(Near(n, kUp));
    // n already held kUp from the call above, so without this reset the last check could not show
    // that the fallback is written even when false is returned.
    n = kUntouched;
    EXPECT_FALSE(XJTriangleNormal(XJVector(0, 0, 0), XJVector(1, 1, 1), XJVector(2, 2, 2), &n, true));
    EXPECT_EQ(n, kUp);
}

TEST(RayNearest, PointsAndEdges)
{
    const XJVector pts[4] = {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(XJFindNearestPoint(pts, 4, XJVector(4, 0, 0)), 1); // first of equal ones
    EXPECT_EQ(XJFindNearestPoint(pts, 4, XJVector(1, 0.9f, 0)), 3);
    EXPECT_EQ(XJFindNearestPoint(pts, 0, XJVector(0, 0, 0)), -1);
    const XJVector far[1] = {{1e20f, 0, 0}};
    // Squared, 1e20 becomes 1e40, beyond the largest float of about 3.4e38. So -1 can also come
    // back for a list that is not empty, and callers must check for it before indexing.
    EXPECT_EQ(XJFindNearestPoint(far, 1, XJVector(0, 0, 0)), -1);

    const int idx[3] = {3, 2, 0};
    // Point 2 sits in slot 1 of the list; the return value can index the points directly but is
    // not a position in idx.
    EXPECT_EQ(XJFindNearestIndexedPoint(idx, 3, pts, XJVector(4, 0, 0)), 2); // the index value
    EXPECT_EQ(XJFindNearestIndexedPoint(idx, 3, pts, XJVector(-1, 0, 0)), 0);
    EXPECT_EQ(XJFindNearestIndexedPoint(idx, 0, pts, XJVector(0, 0, 0)), -1);

    const int sq[4] = {0, 1, 2, 3};
    // Equally near the closing edge (x = 0) and edge 0 (y = 0).
    EXPECT_EQ(XJFindNearestPolygonEdge(sq, 4, kUnitSquare, XJVector(0.1f, 0.1f, 0)), 3);
    EXPECT_EQ(XJFindNearestPolygonEdge(sq, 4, kUnitSquare, XJVector(0.5f, 0.05f, 0)), 0);
    EXPECT_EQ(XJFindNearestPolygonEdge(sq, 4, kUnitSquare, XJVector(0.95f, 0.5f, 0)), 1);
    // Points outside the polygon are accepted as well.
    EXPECT_EQ(XJFindNearestPolygonEdge(sq, 4, kUnitSquare, XJVector(0.5f, 1.2f, 0)), 2);
    EXPECT_EQ(XJFindNearestPolygonEdge(sq, 0, kUnitSquare, XJVector(0, 0, 0)), -1);
}

TEST(RayPick, PolygonEdge)
{
    const int sq[4] = {0, 1, 2, 3};
    const XJVector view(0, 0, -1);
    XJVector p = kUntouched;
    // Neither value is a corner of the square, so the checks cannot pass on unset outputs.
    int from = -9, to = -9;
    // Along y the bottom and top edges are crossed; the farther one wins.
    EXPECT_TRUE(XJPickPolygonEdge(XJVector(0.3f, -1, 1), XJVector(0, 1, 0), view, sq, 4, kUnitSquare,
                                  &p, &from, &to));
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 3);
    // The ray runs at z = 1 while the picked point is at z = 0: crossings are judged along the
    // view direction, here in the plane x = 0.3, and the point is given on the polygon's edge.
    EXPECT_TRUE(Near(p, XJVector(0.3f, 1, 0)));
    // Along -x the closing edge is the farther one.
    EXPECT_TRUE(XJPickPolygonEdge(XJVector(2, 0.4f, 1), XJVector(-1, 0, 0), view, sq, 4, kUnitSquare,
                                  &p, &from, &to));
    EXPECT_EQ(from, 3);
    // The end corner wraps round to 0 instead of running on to 4.
    EXPECT_EQ(to, 0);
    EXPECT_TRUE(Near(p, XJVector(0, 0.4f, 0)));
    // Beside the square, or pointing away: nothing.
    EXPECT_FALSE(XJPickPolygonEdge(XJVector(2, -1, 1), XJVector(0, 1, 0), view, sq, 4, kUnitSquare,
                                   &p, &from, &to));
    // Both edges are crossed behind the origin here, and such crossings do not count.
    EXPECT_FALSE(XJPickPolygonEdge(XJVector(0.3f, -1, 1), XJVector(0, -1, 0), view, sq, 4,
                                   kUnitSquare, &p, &from, &to));
    EXPECT_FALSE(XJPickPolygonEdge(XJVector(0.3f, -1, 1), XJVector(0, 1, 0), view, sq, 4,
                                   kUnitSquare, nullptr, &from, &to));
    EXPECT_FALSE(XJPickPolygonEdge(XJVector(0.3f, -1, 1), XJVector(0, 1, 0), view, sq, 0,
                                   kUnitSquare, &p, &from, &to));
}

} // namespace test_ray_tests
