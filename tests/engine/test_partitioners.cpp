// Plane and cone partitioners: which points, point lists, polygons and
// segments lie in their regions.
#include "XJOPartitionerPlanes.h"

#include "XJOBoundingBox.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_partitioners
{
// A plane for the tests. The mask tells which sides pass: bit 1 where ax + by + cz + d is
// positive, bit 2 on the plane, bit 4 where it is negative. The bits combine, so 3 takes the front
// and the plane itself.
XJPartitionPlane Plane(float a, float b, float c, float d, uint8_t mask, bool required = false,
                       int id = -1)
{
    XJPartitionPlane p;
    p.SetPlane(a, b, c, d);
    p.SetSideMask(mask);
    p.SetRequired(required);
    p.SetID(id);
    return p;
}

// Appends to the planes already there and returns the same object, not a copy. The order of the
// list becomes the index order that the tests rely on.
XJPartitionerPlanes& With(XJPartitionerPlanes& planes, std::initializer_list<XJPartitionPlane> list)
{
    for (const XJPartitionPlane& p : list)
        planes.AddPlane(p);
    return planes;
}

TEST(PartitionerPlanes, WithoutPlanesNothingIsAccepted)
{
    XJPartitionerPlanes none;
    XJVectorArray points(XJVector(0, 0, 0));
    // The ring names one valid point, so the polygon calls are refused for want of planes and not
    // for want of corners.
    const int ring[1] = {0};
    EXPECT_FALSE(none.AcceptsPoint(XJVector(0, 0, 0)));
    EXPECT_FALSE(none.AcceptsPoints(points));
    EXPECT_FALSE(none.AcceptsPolygon(points.GetData(), ring, 1));
    EXPECT_FALSE(none.AcceptsPolygonEdges(points.GetData(), ring, 1));
    EXPECT_FALSE(none.AcceptsSegment(XJVector(0, 0, 0), XJVector(1, 0, 0)));
}

// One plane z = 0 against points, lists and triangles, by side mask.
TEST(PartitionerPlanes, ItemClassesAgainstTheSideMask)
{
    struct Case
    {
        uint8_t mask;
        bool above, on, below, crossing, emptyList, listAbove;
    };
    // An item with points on both sides is classed as on the plane, so only masks with bit 2 take
    // the crossing triangle. An empty list is classed as below, which is why masks 4 and 7 accept
    // it and mask 3 does not.
    const Case cases[] = {
        {1, true, false, false, false, false, true},
        {2, false, true, false, true, false, false},
        {3, true, true, false, true, false, true},
        {4, false, false, true, false, true, false},
        {7, true, true, true, true, true, true},
    };
    // The corners have z of 1, -1 and 1, so the triangle is on neither side as a whole.
    const XJVector tri[3] = {{0, 0, 1}, {1, 0, -1}, {0, 1, 1}};
    const int ring[3] = {0, 1, 2};
    XJVectorArray listAbove(XJVector(0, 0, 1));
    listAbove.SetGrow(1, XJVector(5, 5, 2));
    XJVectorArray empty;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mask));
        XJPartitionerPlanes planes;
        planes.AddPlane(Plane(0, 0, 1, 0, c.mask));
        EXPECT_EQ(planes.AcceptsPoint(XJVector(0, 0, 1)), c.above);
        EXPECT_EQ(planes.AcceptsPoint(XJVector(0, 0, 0)), c.on);
        EXPECT_EQ(planes.AcceptsPoint(XJVector(0, 0, -1)), c.below);
        EXPECT_EQ(planes.AcceptsPolygon(tri, ring, 3), c.crossing);
        EXPECT_EQ(planes.AcceptsPoints(empty), c.emptyList);
        EXPECT_EQ(planes.AcceptsPoints(listAbove), c.listAbove);
        // With a single plane, the partitioner must agree with the plane asked directly.
        EXPECT_EQ(planes.GetPlane(0).AcceptsPolygon(tri, ring, 3), c.crossing);
        // A polygon without corners is refused under every mask here, unlike the empty point list.
        EXPECT_FALSE(planes.AcceptsPolygon(tri, ring, 0));
    }
}

TEST(PartitionerPlanes, RequiredPlaneAndMinimum)
{
    // A (required) accepts z > 0, B accepts x > 0; minimum 1.
    XJPartitionerPlanes planes;
    With(planes, {Plane(0, 0, 1, 0, 1, true), Plane(1, 0, 0, 0, 1)});
    planes.SetMinAccepted(1);
    // B accepts and so the minimum of 1 is met, but A is required and sees z = -1. Meeting the
    // minimum does not make up for a required plane.
    EXPECT_FALSE(planes.AcceptsPoint(XJVector(1, 0, -1)));
    EXPECT_TRUE(planes.AcceptsPoint(XJVector(-1, 0, 1)));
    // With every plane required to accept (the default), B decides too.
    planes.SetMinAccepted(-1);
    // The same point passed above with a minimum of 1. Now x = -1 fails B, and that is enough to
    // refuse it.
    EXPECT_FALSE(planes.AcceptsPoint(XJVector(-1, 0, 1)));
    EXPECT_TRUE(planes.AcceptsPoint(XJVector(1, 0, 1)));
}

TEST(PartitionerPlanes, Segments)
{
    XJPartitionerPlanes planes;
    planes.AddPlane(Plane(0, 0, 1, 0, 1));
    XJVector q1, q2;
    // p2 passes and the crossing at the origin counts its own plane.
    ASSERT_TRUE(planes.AcceptsSegment(XJVector(0, 0, -1), XJVector(0, 0, 2), &q1, &q2));
    // q1 is the end that passed, which is the second point given, and q2 is where the segment was
    // cut. The two outputs therefore do not keep the direction of the input.
    EXPECT_EQ(q1, XJVector(0, 0, 2));
    EXPECT_EQ(q2, XJVector(0, 0, 0));
    // Both ends outside, no crossing within the segment.
    EXPECT_FALSE(planes.AcceptsSegment(XJVector(0, 0, -1), XJVector(3, 0, -2)));
    // A box of two planes: a segment that passes through it between them.
    XJPartitionerPlanes slab;
    // The second plane reads 1 - x, so together they accept 0 <= x <= 1. Mask 3 includes the
    // faces, which matters because the cut points lie exactly on them.
    With(slab, {Plane(1, 0, 0, 0, 3), Plane(-1, 0, 0, 1, 3)});
    // Neither end is inside, so both outputs have to come from crossings: x = 0 on the first plane
    // and x = 1 on the second.
    ASSERT_TRUE(slab.AcceptsSegment(XJVector(-1, 0, 0), XJVector(2, 0, 0), &q1, &q2));
    EXPECT_FLOAT_EQ(q1.x, 0.0f);
    EXPECT_FLOAT_EQ(q2.x, 1.0f);
    // Both ends lie beyond x = 1. The line would meet the planes only outside the segment, and
    // such crossings must not count.
    EXPECT_FALSE(slab.AcceptsSegment(XJVector(3, 0, 0), XJVector(5, 0, 0)));
    // Polygon edges: a triangle around the slab whose corners all lie
    // outside, but whose edges cross it.
    const XJVector tri[3] = {{-1, -1, 0}, {2, -1, 0}, {2, 5, 0}};
    // All corners have x of 3 or more, so no edge comes near the slab.
    const XJVector far[3] = {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}};
    const int ring[3] = {0, 1, 2};
    EXPECT_TRUE(slab.AcceptsPolygonEdges(tri, ring, 3));
    EXPECT_FALSE(slab.AcceptsPolygonEdges(far, ring, 3));
    EXPECT_FALSE(slab.AcceptsPolygonEdges(tri, ring, 0));
}

TEST(PartitionerPlanes, FindRemoveAndOffset)
{
    XJPartitionerPlanes planes;
    // Planes 0 and 2 share the ID 5 on purpose: IDs need not be unique, and lookups settle on the
    // lowest index.
    With(planes, {Plane(0, 0, 1, 0, 1, false, 5), Plane(1, 0, 0, 0, 1, false, 6),
                  Plane(0, 1, 0, 0, 1, false, 5)});
    EXPECT_EQ(planes.FindPlane(5), 0);
    EXPECT_EQ(planes.FindPlane(6), 1);
    EXPECT_EQ(planes.FindPlane(9), -1);
    EXPECT_EQ(planes.GetPlaneByID(9), nullptr);
    ASSERT_NE(planes.GetPlaneByID(6), nullptr);
    EXPECT_EQ(planes.GetPlaneByID(6)->GetPlane().a, 1.0f);
    EXPECT_FALSE(planes.RemovePlane(9));
    // Only the first plane with ID 5 goes. The others move down, so the second one is now found at
    // index 1, and indices kept from before the removal no longer fit.
    EXPECT_TRUE(planes.RemovePlane(5));
    ASSERT_EQ(planes.GetNumPlanes(), 2);
    EXPECT_EQ(planes.GetPlane(0).GetID(), 6);
    EXPECT_EQ(planes.FindPlane(5), 1);
    planes.RemovePlaneAt(0);
    ASSERT_EQ(planes.GetNumPlanes(), 1);
    EXPECT_EQ(planes.GetPlane(0).GetPlane().b, 1.0f);
    // An index past the end is ignored and the list stays as it is.
    planes.RemovePlaneAt(3);
    EXPECT_EQ(planes.GetNumPlanes(), 1);

    XJPartitionerPlanes offset;
    // An unnormalised normal: the distance is still a length.
    With(offset, {Plane(0, 0, 2, 0, 1), Plane(0, 0, 0, 1, 7)});
    EXPECT_FALSE(offset.AcceptsPoint(XJVector(0, 0, -0.5f)));
    // The normal has length 2, so moving the plane by 1 takes d to 2 and the boundary to z = -1.
    // Adding a plain 1 to d would stop at z = -0.5.
    offset.OffsetPlanes(1.0f);
    EXPECT_TRUE(offset.AcceptsPoint(XJVector(0, 0, -0.5f)));
    EXPECT_FALSE(offset.AcceptsPoint(XJVector(0, 0, -1.5f)));
    EXPECT_EQ(offset.GetPlane(1).GetPlane().d, 1.0f) << "zero normal skipped";
}

TEST(PartitionerPlanes, IsInsideWithinATolerance)
{
    XJPartitionerPlanes planes;
    // The second plane has a zero normal and the value -5, so it would refuse every point if it
    // were counted. IsInside has to pass over it, as there is no distance to measure.
    With(planes, {Plane(0, 0, 2, 0, 1), Plane(0, 0, 0, -5, 1)});
    EXPECT_TRUE(planes.IsInside(XJVector(0, 0, 1), 0.0f));
    // The value 2 * -0.05 is divided by the normal's length, giving a distance of -0.05, which is
    // within the tolerance of 0.1. The next point, at -0.2, is not.
    EXPECT_TRUE(planes.IsInside(XJVector(0, 0, -0.05f), 0.1f));
    EXPECT_FALSE(planes.IsInside(XJVector(0, 0, -0.2f), 0.1f));
}

TEST(PartitionerPlanes, FrustumPointsInAndOutAfterTheInverseModelview)
{
    // The eye at (0, 0, 10) looking down -z: model z = 10 - depth.
    XJMatrix4 modelview;
    modelview.SetIdentity();
    // The matrix takes model space to eye space, so the eye at z = 10 lands on the origin.
    // SetIdentity comes first, because Translate builds on what the matrix already holds.
    modelview.Translate(0, 0, -10);
    XJPartitionerPlanes planes;
    // A near distance of 0 is refused and no planes are added, so a failed call leaves no partial
    // frustum behind.
    EXPECT_FALSE(planes.SetFrustum(-1, -1, 1, 1, modelview, 0.0f, 100.0f));
    EXPECT_EQ(planes.GetNumPlanes(), 0);
    ASSERT_TRUE(planes.SetFrustum(-1, -1, 1, 1, modelview, 1.0f, 100.0f));
    ASSERT_EQ(planes.GetNumPlanes(), 6);
    // A point must pass all six planes; with a lower minimum, points outside one face would be let
    // in.
    EXPECT_EQ(planes.GetMinAccepted(), 6);
    struct Case
    {
        XJVector p;
        bool in;
    };
    // The window is 1 to each side at depth 1, so the half width equals the depth. At depth 10 x =
    // 5 is in and x = 15 is out; (80, 80, -80) lies at depth 90 and is in.
    const Case cases[] = {
        {{0, 0, 0}, true},        // 10 in front of the eye
        {{0, 0, 9.5f}, false},    // nearer than the near plane
        {{0, 0, -95}, false},     // beyond the far plane
        {{0, 0, 11}, false},      // behind the eye
        {{5, 0, 0}, true},        // within the widening frustum at depth 10
        {{15, 0, 0}, false},      // outside the right plane
        {{0, -15, 0}, false},     // below the bottom plane
        {{80, 80, -80}, true},    // far and wide
    };
    for (const Case& c : cases)
        EXPECT_EQ(planes.AcceptsPoint(c.p), c.in) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(PartitionerPlanes, CloneCopiesPlanesAndMinimum)
{
    XJPartitionerPlanes planes;
    With(planes, {Plane(0, 0, 1, 0, 1, true, 3)});
    planes.SetMinAccepted(1);
    // Clone returns a new object that the caller has to delete, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<XJPartitioner> copy(planes.Clone());
    ASSERT_TRUE(copy);
    // The cast is valid because a clone has the type of its source; the base pointer alone does
    // not reach the planes.
    const XJPartitionerPlanes& c = static_cast<const XJPartitionerPlanes&>(*copy);
    ASSERT_EQ(c.GetNumPlanes(), 1);
    EXPECT_EQ(c.GetMinAccepted(), 1);
    EXPECT_EQ(c.GetPlane(0).GetID(), 3);
    EXPECT_TRUE(c.GetPlane(0).IsRequired());
}

TEST(PartitionerCone, PointsAgainstTheMask)
{
    XJPartitionerCone cone;
    // At 45 degrees the radius equals the height, so at z = 1 the point (1, 0, 1) lies on the
    // surface, (0.5, 0, 1) inside and (2, 0, 1) outside. The length of -1 leaves the cone without
    // an end.
    cone.SetCone(XJVector(0, 0, 0), XJVector(0, 0, 1), 45.0f, -1.0f);
    struct Case
    {
        uint8_t mask;
        XJVector p;
        bool accepted;
    };
    // The height is classified first: a point above the apex needs bit 1
    // in the mask before its distance from the axis is looked at.
    const Case cases[] = {
        {1, {0.5f, 0, 1}, true},  {1, {2, 0, 1}, false},  {5, {2, 0, 1}, true},
        {4, {2, 0, 1}, false},    {4, {0.5f, 0, 1}, false}, {3, {0, 0, -1}, false},
        {4, {0, 0, -1}, true},    {3, {1, 0, 1}, true},   {1, {1, 0, 1}, false},
        {2, {0, 0, 0}, true},     {1, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        // The mask can be changed without setting the cone again, so one cone serves all the
        // cases.
        cone.SetSideMask(c.mask);
        EXPECT_EQ(cone.AcceptsPoint(c.p), c.accepted)
            << int(c.mask) << ": " << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    // A length cuts the cone off.
    cone.SetCone(XJVector(0, 0, 0), XJVector(0, 0, 2), 45.0f, 3.0f);
    cone.SetSideMask(1);
    // The axis is given with length 2, but heights are still measured in plain units: 2.5 is below
    // the length of 3. The refused point at 3.5 lies on the axis, so only the length can rule it
    // out.
    EXPECT_TRUE(cone.AcceptsPoint(XJVector(0, 0, 2.5f)));
    EXPECT_FALSE(cone.AcceptsPoint(XJVector(0, 0, 3.5f)));
    // The part across the axis, (7, 1), does not count, and the result is 2.5 and not 5, because
    // the axis is normalised.
    EXPECT_FLOAT_EQ(cone.DistanceAlongAxis(XJVector(7, 1, 2.5f)), 2.5f);
}

TEST(PartitionerCone, ListsPolygonsTransformAndClone)
{
    XJPartitionerCone cone;
    cone.SetCone(XJVector(0, 0, 0), XJVector(0, 0, 1), 45.0f, -1.0f);
    cone.SetSideMask(1);
    XJVectorArray inside(XJVector(0.5f, 0, 1));
    // At height 3 the radius is 3, so this point is well inside, like the first one.
    inside.SetGrow(1, XJVector(0, 0.2f, 3));
    EXPECT_TRUE(cone.AcceptsPoints(inside));
    XJVectorArray mixed(XJVector(0.5f, 0, 1));
    mixed.SetGrow(1, XJVector(5, 0, 1));
    // One point inside and one outside make the list a crossing one, which mask 1 refuses and mask
    // 2 below accepts.
    EXPECT_FALSE(cone.AcceptsPoints(mixed));
    cone.SetSideMask(2);
    EXPECT_TRUE(cone.AcceptsPoints(mixed));
    const int ring[2] = {0, 1};
    EXPECT_TRUE(cone.AcceptsPolygon(mixed.GetData(), ring, 2));
    // The edge call gives false for the same ring and mask that AcceptsPolygon has just accepted,
    // so for a cone the two calls cannot stand in for each other.
    EXPECT_FALSE(cone.AcceptsPolygonEdges(mixed.GetData(), ring, 2));
    XJVectorArray empty;
    cone.SetSideMask(4);
    // An empty list counts as bit 4, the same rule as for planes.
    EXPECT_TRUE(cone.AcceptsPoints(empty));

    XJMatrix4 shift;
    shift.SetIdentity();
    shift.Translate(10, 0, 0);
    cone.Transform(shift);
    cone.SetSideMask(1);
    EXPECT_TRUE(cone.AcceptsPoint(XJVector(10.5f, 0, 1)));
    // This point was inside before the shift. Refusing it shows that the cone has moved and has
    // not just grown.
    EXPECT_FALSE(cone.AcceptsPoint(XJVector(0.5f, 0, 1)));
    std::unique_ptr<XJPartitioner> copy(cone.Clone());
    ASSERT_TRUE(copy);
    // The copy is made after the shift and the last mask change, so it must carry both.
    EXPECT_TRUE(copy->AcceptsPoint(XJVector(10.5f, 0, 1)));
    XJVector apex;
    float angle = 0, length = 0;
    // Outputs that are not wanted may be null, here the axis.
    static_cast<XJPartitionerCone&>(*copy).GetCone(&apex, nullptr, &angle, &length);
    EXPECT_EQ(apex, XJVector(10, 0, 0));
    EXPECT_EQ(angle, 45.0f);
    // The negative length marks a cone without an end and has to come through both the transform
    // and the copy unchanged.
    EXPECT_EQ(length, -1.0f);
}
} // namespace test_partitioners
