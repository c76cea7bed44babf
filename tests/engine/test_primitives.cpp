// Primitives and their manager: ids, filters, names, selection, picking
// (nearest, ties, categories, invisible ones), where the solid shapes are
// picked, the polyline's bounds and point editing, and the camera mesh.
#include "XJOBoundingBox.h"
#include "XJOPick.h"
#include "XJOPrimitiveShapes.h"
#include "XJOProperties.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_primitives
{

// Exercises primitives on their own and in the manager that numbers, names, selects and picks
// them. Primitives given to AddPrimitive are created with new and not deleted by the tests; the
// others live on the stack or in a unique_ptr. As a filter, -1 stands for any type or category,
// and 0 also for any type. Pick distances are worked out by hand from simple rays, most of them
// straight down from z = 10. The constant below is the largest float and marks a coordinate as
// undefined.
const float kUndefined = 3.4028235e38f;

// Returns a bare pointer, so the caller has to hand it to a manager or put it in a unique_ptr.
XJPrimSphere* Sphere(const XJVector& centre, float r, int category = 0)
{
    auto* s = new XJPrimSphere;
    s->SetCenter(centre);
    s->SetRadius(r);
    s->SetCategory(category);
    return s;
}

// The direction has length 1 and the start is at z = 10, so a hit at height z lies at distance 10
// - z. There is no view, which matters to shapes that need one for their pick tolerance.
XJRaySpecification RayDown(float x, float y)
{
    XJRaySpecification ray;
    ray.rayPoint = XJVector(x, y, 10.0f);
    ray.rayVect = XJVector(0.0f, 0.0f, -1.0f);
    ray.fRayRadius = 0.0f;
    ray.pView = nullptr;
    return ray;
}

TEST(Primitives, IdsAndRemoval)
{
    XJPrimitiveManager manager;
    // AddPrimitive returns the index. The ids are given out from 0, so at first the two agree.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager.AddPrimitive(Sphere(XJVector(0, 0, 0), 1)), i);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager.GetPrimitive(i)->GetID(), i);

    auto* cone = new XJPrimCone;
    // An id set before adding is kept, so from here on index 3 and id 7 differ.
    cone->SetID(7);
    cone->SetCategory(3);
    EXPECT_EQ(manager.AddPrimitive(cone), 3);
    EXPECT_EQ(cone->GetID(), 7);

    // Removing id 1 frees it for the next one.
    manager.GetPrimitive(1)->SetCategory(5);
    manager.RemovePrimitives(-1, 5);
    ASSERT_EQ(manager.GetNumPrimitives(0, -1), 3);
    auto* box = new XJPrimBox;
    manager.AddPrimitive(box);
    // Ids 0, 2 and 7 are in use, and the lowest free one is taken rather than the one after the
    // highest.
    EXPECT_EQ(box->GetID(), 1);

    EXPECT_EQ(manager.GetNumPrimitives(XJPrimSphere::kType, -1), 2);
    EXPECT_EQ(manager.GetNumPrimitives(-1, 3), 1);
    // Both filters must match: the only primitive of category 3 is the cone.
    EXPECT_EQ(manager.GetNumPrimitives(XJPrimSphere::kType, 3), 0);

    // Only cones go; the rest keep their order.
    manager.RemovePrimitives(XJPrimCone::kType, -1);
    ASSERT_EQ(manager.GetNumPrimitives(0, -1), 3);
    EXPECT_EQ(manager.GetPrimitive(0)->GetID(), 0);
    // Indices close up after a removal while ids stay, so index 1 now holds id 2.
    EXPECT_EQ(manager.GetPrimitive(1)->GetID(), 2);
    EXPECT_EQ(manager.GetPrimitive(2), box);

    manager.GetPrimitive(0)->SetVisible(false);
    EXPECT_EQ(manager.GetNumVisiblePrimitives(0, -1), 2);
    // Hiding affects only the visible count; the primitive is still in the manager.
    EXPECT_EQ(manager.GetNumPrimitives(0, -1), 3);
    manager.RemovePrimitives(-1, -1);
    EXPECT_EQ(manager.GetNumPrimitives(0, -1), 0);
}

TEST(Primitives, UniqueNames)
{
    XJPrimitiveManager manager;
    XJString name;
    // The first flag asks for a number even if the plain name is free, the second puts the number
    // in brackets.
    manager.MakeUniqueName(name, XJString("Sphere"), true, false);
    EXPECT_STREQ(~name, "Sphere 1");
    manager.MakeUniqueName(name, XJString("Sphere"), false, false);
    EXPECT_STREQ(~name, "Sphere");

    const char* taken[] = {"Sphere", "Sphere 2", "Box (2)"};
    for (const char* t : taken)
    {
        XJPrimSphere* s = Sphere(XJVector(0, 0, 0), 1);
        s->SetName(XJString(t));
        manager.AddPrimitive(s);
    }
    manager.MakeUniqueName(name, XJString("Sphere"), false, false);
    // With the plain name taken, counting starts at 2, so "Sphere 1" is passed over although it is
    // free, and "Sphere 2" is taken.
    EXPECT_STREQ(~name, "Sphere 3");
    manager.MakeUniqueName(name, XJString("Box"), true, true);
    // A forced number starts at 1, and only "Box (2)" is in use.
    EXPECT_STREQ(~name, "Box (1)");
    manager.MakeUniqueName(name, XJString("Box"), false, true);
    EXPECT_STREQ(~name, "Box");
}

TEST(Primitives, Selection)
{
    XJPrimitiveManager manager;
    for (int i = 0; i < 6; ++i)
        manager.AddPrimitive(Sphere(XJVector(0, 0, 0), 1));
    EXPECT_EQ(manager.GetSelectedIndices(nullptr), -1);
    EXPECT_EQ(manager.GetFirstSelected(), nullptr);
    manager.SelectPrimitive(1, true, false);
    ASSERT_TRUE(manager.SelectPrimitiveByID(4, true, false));
    XJIntArray ids;
    // The result is the first selected id, not the number of them; two are selected here. With
    // nothing selected, GetSelectedIndices gives -1.
    EXPECT_EQ(manager.GetSelectedIDs(&ids), 1);
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids[1], 4);
    // The last argument clears the rest of the selection: 1 goes, while 4 stays although it was
    // already selected.
    ASSERT_TRUE(manager.SelectPrimitiveByID(4, true, true));
    XJIntArray indices;
    EXPECT_EQ(manager.GetSelectedIndices(&indices), 4);
    EXPECT_EQ(indices.GetNumItems(), 1);
    EXPECT_EQ(manager.GetFirstSelected(), manager.GetPrimitive(4));
    EXPECT_FALSE(manager.SelectPrimitiveByID(99, true, false));
}

TEST(Primitives, SpherePickRadiusGrowsWithDistance)
{
    std::unique_ptr<XJPrimSphere> sphere(Sphere(XJVector(0, 0, 0), 1.0f));
    XJVector hit;
    float distance = 0.0f;
    ASSERT_TRUE(sphere->Pick(RayDown(0, 0), nullptr, &hit, &distance));
    // The radius grows by a thousandth of the distance to the centre: 1 + 10 * 0.001 = 1.01, so
    // the ray is stopped at 10 - 1.01 = 8.99.
    EXPECT_NEAR(distance, 8.99f, 1e-4f);
    EXPECT_NEAR(hit.z, 1.01f, 1e-4f);
    // Inside the widened radius but outside the sphere itself.
    EXPECT_TRUE(sphere->Pick(RayDown(1.005f, 0), nullptr, nullptr, nullptr));
    EXPECT_FALSE(sphere->Pick(RayDown(1.02f, 0), nullptr, &hit, &distance));
    // Both outputs still held the first hit; a miss overwrites them with an undefined point and
    // 1e30.
    EXPECT_TRUE(hit.IsUndefined());
    EXPECT_EQ(distance, 1e30f);
    // A sphere behind the ray point is not picked.
    std::unique_ptr<XJPrimSphere> behind(Sphere(XJVector(0, 0, 20), 1.0f));
    EXPECT_FALSE(behind->Pick(RayDown(0, 0), nullptr, nullptr, nullptr));
}

TEST(Primitives, ManagerPickNearestTiesAndFilters)
{
    XJPrimitiveManager manager;
    manager.AddPrimitive(Sphere(XJVector(0, 0, 0), 1.0f, 1));  // 0
    manager.AddPrimitive(Sphere(XJVector(0, 0, 3), 1.0f, -2)); // 1, nearer
    manager.AddPrimitive(Sphere(XJVector(5, 0, 0), 1.0f, 1));  // 2
    manager.AddPrimitive(Sphere(XJVector(5, 0, 0), 1.0f, 1));  // 3, same as 2
    XJPropertyGroup details;
    // A value left in beforehand, to show that Pick empties the group.
    details.SetInt(9, 9, false);
    XJVector point;
    float distance = 0.0f;

    EXPECT_EQ(manager.Pick(RayDown(0, 0), 0, -1, &details, &point, 1e30f, &distance), 1);
    // The centre is 7 away, so the radius grows by 0.007 and the top at z = 4 is met that much
    // earlier.
    EXPECT_NEAR(distance, 10.0f - 4.0f - 0.007f, 1e-3f);
    EXPECT_EQ(details.GetNumValues(), 0);
    // -2 is a category of its own, not "any".
    EXPECT_EQ(manager.Pick(RayDown(0, 0), 0, 1, nullptr, nullptr, 1e30f, nullptr), 0);
    EXPECT_EQ(manager.Pick(RayDown(0, 0), 0, -2, nullptr, nullptr, 1e30f, nullptr), 1);
    // Equal distances: the first added.
    EXPECT_EQ(manager.Pick(RayDown(5, 0), 0, -1, nullptr, nullptr, 1e30f, nullptr), 2);
    manager.GetPrimitive(2)->SetVisible(false);
    EXPECT_EQ(manager.Pick(RayDown(5, 0), 0, -1, nullptr, nullptr, 1e30f, nullptr), 3);
    // Nothing within the distance limit, or of the type.
    EXPECT_EQ(manager.Pick(RayDown(5, 0), 0, -1, nullptr, &point, 5.0f, &distance), -1);
    EXPECT_TRUE(point.IsUndefined());
    EXPECT_EQ(distance, 1e30f);
    EXPECT_EQ(manager.Pick(RayDown(5, 0), XJPrimBox::kType, -1, nullptr, nullptr, 1e30f, nullptr),
              -1);
}

// A cylinder and a cone are drawn from the centre up by their height; a
// ray must find them there, and not below the centre.
TEST(Primitives, SolidsArePickedWhereDrawn)
{
    XJPrimCylinder cylinder;
    cylinder.SetRadius(0.5f);
    cylinder.SetHeight(2.0f);
    XJPrimCone cone;
    cone.SetBaseRadius(0.5f);
    cone.SetTopRadius(0.25f);
    cone.SetHeight(2.0f);
    // An initializer list needs one element type, hence the casts to the common base.
    for (XJPrimSolid* solid :
         {static_cast<XJPrimSolid*>(&cylinder), static_cast<XJPrimSolid*>(&cone)})
    {
        SCOPED_TRACE(solid->GetType());
        XJBoundingBox box;
        ASSERT_TRUE(solid->GetBoundingBox(&box));
        EXPECT_FLOAT_EQ(box.min.z, 0.0f);
        EXPECT_FLOAT_EQ(box.max.z, 2.0f);
        EXPECT_FLOAT_EQ(box.max.x, 0.5f);
        // From the side at z = 1.5 (drawn there) and at z = -0.5 (not).
        XJRaySpecification ray;
        ray.rayVect = XJVector(-1, 0, 0);
        ray.rayPoint = XJVector(10, 0, 1.5f);
        float distance = 0.0f;
        XJVector hit;
        ASSERT_TRUE(solid->Pick(ray, nullptr, &hit, &distance));
        // 10 - 0.5 for both shapes. At z = 1.5 the cone itself is only 0.3125 wide in radius, so
        // the distance is to the side of its bounding box and not to its slanted surface.
        EXPECT_NEAR(distance, 9.5f, 1e-5f);
        ray.rayPoint = XJVector(10, 0, -0.5f);
        EXPECT_FALSE(solid->Pick(ray, nullptr, &hit, &distance));
    }

    XJPrimBox box;
    box.SetCenter(XJVector(1, 1, 1));
    box.SetSize(XJVector(2, 2, 2));
    float distance = 0.0f;
    ASSERT_TRUE(box.Pick(RayDown(1.5f, 1.5f), nullptr, nullptr, &distance));
    // The box reaches from 0 to 2 on each axis, evenly around its centre, unlike the two solids
    // above. Its top is at z = 2, and 10 - 2 = 8.
    EXPECT_NEAR(distance, 8.0f, 1e-5f);
}

TEST(Primitives, CameraMeshKeepsItsExtent)
{
    const XJVectorArray& v = XJPrimCamera::GetMeshVertices();
    const XJIntArray& t = XJPrimCamera::GetMeshTriangles();
    ASSERT_GT(v.GetNumItems(), 0);
    ASSERT_EQ(t.GetNumItems() % 3, 0);
    for (int i = 0; i < t.GetNumItems(); ++i)
    {
        // Vertex numbers in the triangles start at 1, so the vertex count itself is valid and 0 is
        // not. Code that indexes the vertex array has to subtract 1.
        ASSERT_GE(t[i], 1);
        ASSERT_LE(t[i], v.GetNumItems());
    }
    XJBoundingBox mesh;
    mesh.Reset();
    mesh.IncludePoints(v);
    EXPECT_NEAR(mesh.min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(mesh.max.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.min.y, -0.21723f, 1e-5f);
    EXPECT_NEAR(mesh.max.y, 0.116692f, 1e-5f);
    EXPECT_NEAR(mesh.min.z, -0.18851f, 1e-5f);
    EXPECT_NEAR(mesh.max.z, 0.332133f, 1e-5f);

    XJPrimCamera camera;
    camera.SetCenter(XJVector(0, 0, 0));
    camera.SetSize(2.0f);
    XJBoundingBox box;
    ASSERT_TRUE(camera.GetBoundingBox(&box));
    // The mesh is 1 wide in x and 0.116692 + 0.21723 = 0.333922 high in y; the size multiplies
    // both.
    EXPECT_NEAR(box.GetExtent().y, 2.0f * 0.333922f, 1e-5f);
}

TEST(Primitives, PolyLineBoundsAndEditing)
{
    XJPrimPolyLine line;
    XJBoundingBox box;
    // Without points there is nothing to bound, so the call fails instead of giving an empty box.
    EXPECT_FALSE(line.GetBoundingBox(&box));
    EXPECT_TRUE(line.IsOutOfDate());
    line.AddPoint(XJVector(0, 0, 0));
    line.AddPoint(XJVector(1, 0, 0));
    // An undefined point in the middle stays in the list and keeps its index.
    line.AddPoint(XJVector(kUndefined, 0, 0));
    line.AddPoint(XJVector(2, 0, 0));
    line.AddPoint(XJVector(3, 0, 0));
    // Works out the bounds and the longest segment, and clears the out-of-date mark that new
    // points set.
    line.Update(nullptr);
    EXPECT_FALSE(line.IsOutOfDate());
    ASSERT_TRUE(line.GetBoundingBox(&box));
    EXPECT_EQ(box.min.x, 0.0f);
    EXPECT_EQ(box.max.x, 3.0f);
    EXPECT_TRUE(line.HasUndefinedPoints());
    // Segments that touch the undefined point are left out; counting one would give an enormous
    // length.
    EXPECT_FLOAT_EQ(line.GetMaxSegmentLength(), 1.0f);

    // -1 appends, and so does an index equal to the number of points, 6 in the next call. Index 0
    // puts the point in front and moves the others up.
    EXPECT_EQ(line.InsertPoint(-1, XJVector(4, 0, 0)), 5);
    EXPECT_EQ(line.InsertPoint(6, XJVector(5, 0, 0)), 6);
    EXPECT_EQ(line.InsertPoint(0, XJVector(-9, 0, 0)), 0);
    EXPECT_TRUE(line.IsOutOfDate());
    line.RecomputeBounds();
    // From -9 to 0, the segment made by the point put in front.
    EXPECT_FLOAT_EQ(line.GetMaxSegmentLength(), 9.0f);
    line.RemovePoint(0);
    // Five points, three inserted and one removed; the undefined one is counted too.
    EXPECT_EQ(line.GetNumPoints(), 7);
    EXPECT_EQ(line.GetPoint(6).x, 5.0f);

    XJPrimPolyLine copy;
    ASSERT_TRUE(copy.CopyFrom(line));
    EXPECT_EQ(copy.GetNumPoints(), 7);
    // A line without a view cannot measure its pick tolerance.
    EXPECT_FALSE(copy.Pick(RayDown(1, 0), nullptr, nullptr, nullptr));
}

} // namespace test_primitives
