// The locators' arithmetic without a GL context: drag bookkeeping, the
// pixel scale at the point's depth, the plane's frame and quick
// orientations, the box's sizes and orientation, and the transforms a drag
// leaves behind. The eye of a draw context that never drew sits at the
// origin, so the views here look down -z from there.
#include "XJOLocator.h"
#include "XJONavigation.h"
#include "XJOView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_locators
{

const int kWidth = 200;
const int kHeight = 100;
const float kTan20 = 0.36397022f;

void ExpectNear(const XJVector& got, const XJVector& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

class Locators : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_view.IsComplete());
        m_view.SetViewport(0, 0, kWidth, kHeight);
        XJMatrix4 identity;
        identity.SetIdentity();
        ASSERT_TRUE(m_view.GetNavigationHandler()->SetNavigationMatrix(identity));
        m_view.SetPerspectiveProjection(false, false);
    }
    // Model units per pixel at depth d with the tangent of half the angle.
    static float Scale(float depth, float tangent) { return depth * 2.0f * tangent / kHeight; }

    XJView m_view{1};
};

TEST_F(Locators, TheFirstDragOnlyStartsAndLeavesThePose)
{
    XJOrientedPointLocator locator;
    ExpectNear(locator.m_position, XJVector(100, 100, 10));
    EXPECT_FALSE(locator.HasLastMousePoint());
    EXPECT_TRUE(locator.Drag(&m_view, 0, 120, 30));
    ExpectNear(locator.m_position, XJVector(100, 100, 10));
    EXPECT_TRUE(locator.IsDragging());
    EXPECT_EQ(locator.GetLastMousePoint().first, 120);
    EXPECT_EQ(locator.GetLastMousePoint().second, kHeight - 30);

    XJOrientedPointLocator screen;
    EXPECT_TRUE(screen.MoveInScreenPlane(&m_view, 120, 30));
    ExpectNear(screen.m_position, XJVector(100, 100, 10));
    EXPECT_TRUE(screen.HasLastMousePoint());
}

TEST_F(Locators, ParallelProjectionScalesWithTan20WhateverTheAngle)
{
    m_view.SetFieldOfView(70.0f);
    XJOrientedPointLocator locator;
    locator.m_position.Set(0, 0, -10);
    locator.BeginDrag(&m_view, 100, 50, nullptr);
    const float s = Scale(10.0f, kTan20);
    // Ten pixels right, then ten up: the point keeps pace with the mouse.
    EXPECT_TRUE(locator.Drag(&m_view, 0, 110, 50));
    ExpectNear(locator.m_position, XJVector(10 * s, 0, -10));
    EXPECT_TRUE(locator.Drag(&m_view, 0, 110, 40));
    ExpectNear(locator.m_position, XJVector(10 * s, 10 * s, -10));
    // Along the view: up brings it toward the viewer, sideways does nothing.
    EXPECT_TRUE(locator.Drag(&m_view, 2, 150, 30));
    ExpectNear(locator.m_position, XJVector(10 * s, 10 * s, -10 + 10 * s));
}

TEST_F(Locators, PerspectiveUsesHalfTheFieldOfView)
{
    m_view.SetPerspectiveProjection(true, false);
    m_view.SetFieldOfView(60.0f);
    const float fov = m_view.GetFieldOfView();
    XJOrientedPointLocator locator;
    locator.m_position.Set(0, 0, -20);
    locator.BeginDrag(&m_view, 100, 50, nullptr);
    EXPECT_TRUE(locator.MoveInScreenPlane(&m_view, 90, 50));
    const float s = Scale(20.0f, std::tan(fov * 3.1415927f / 360.0f));
    ExpectNear(locator.m_position, XJVector(-10 * s, 0, -20));
}

TEST_F(Locators, APointAtTheEyesDepthDoesNotMove)
{
    XJOrientedPointLocator locator;
    locator.m_position.Set(5, 5, 0);
    locator.BeginDrag(&m_view, 10, 10, nullptr);
    EXPECT_TRUE(locator.Drag(&m_view, 0, 60, 80));
    EXPECT_TRUE(locator.Drag(&m_view, 3, 60, 20));
    ExpectNear(locator.m_position, XJVector(5, 5, 0), 0.0f);
}

TEST_F(Locators, AModeThatMovesNothingStillRecordsThePoint)
{
    XJOrientedPointLocator locator;
    locator.m_position.Set(0, 0, -10);
    locator.BeginDrag(&m_view, 100, 50, nullptr);
    EXPECT_FALSE(locator.Drag(&m_view, 4, 130, 50));
    EXPECT_FALSE(locator.Drag(&m_view, -1, 140, 50));
    ExpectNear(locator.m_position, XJVector(0, 0, -10), 0.0f);
    EXPECT_EQ(locator.GetLastMousePoint().first, 140);
    // The next step measures from there: five pixels, not forty-five.
    EXPECT_TRUE(locator.Drag(&m_view, 0, 145, 50));
    ExpectNear(locator.m_position, XJVector(5 * Scale(10, kTan20), 0, -10));
}

TEST_F(Locators, EmptyViewportOrSingularNavigationMovesNothing)
{
    XJOrientedPointLocator locator;
    locator.m_position.Set(0, 0, -10);
    locator.BeginDrag(&m_view, 100, 50, nullptr);
    m_view.SetViewport(0, 0, 0, kHeight);
    EXPECT_FALSE(locator.Drag(&m_view, 0, 150, 50));
    EXPECT_FALSE(locator.MoveInScreenPlane(&m_view, 150, 50));
    ExpectNear(locator.m_position, XJVector(0, 0, -10), 0.0f);
    EXPECT_EQ(locator.GetLastMousePoint().first, 100);
    // A press on the empty viewport forgets the last point.
    locator.BeginDrag(&m_view, 100, 50, nullptr);
    EXPECT_FALSE(locator.HasLastMousePoint());

    m_view.SetViewport(0, 0, kWidth, kHeight);
    locator.BeginDrag(&m_view, 100, 50, nullptr);
    XJMatrix4 singular;
    singular.SetZero();
    m_view.GetNavigationHandler()->GetNavigationMatrix() = singular;
    EXPECT_FALSE(locator.Drag(&m_view, 0, 150, 50));
    ExpectNear(locator.m_position, XJVector(0, 0, -10), 0.0f);
    // The point is still recorded.
    EXPECT_EQ(locator.GetLastMousePoint().first, 150);
}

TEST_F(Locators, ARotationDragWithoutMotionKeepsTheAxes)
{
    XJOrientedPointLocator locator;
    locator.m_position.Set(0, 0, -10);
    locator.BeginDrag(&m_view, 100, 50, nullptr);
    EXPECT_TRUE(locator.Drag(&m_view, 1, 100, 50));
    ExpectNear(locator.m_xAxis, XJVector(1, 0, 0));
    ExpectNear(locator.m_yAxis, XJVector(0, 1, 0));
    ExpectNear(locator.m_zAxis, XJVector(0, 0, 1));
    // A real turn keeps the point and a right-handed unit frame. Without a
    // drawn projection the point counts as projecting to the window origin,
    // so the motion stays near the lower left to keep inside the trackball.
    locator.BeginDrag(&m_view, 20, 90, nullptr);
    EXPECT_TRUE(locator.Drag(&m_view, 1, 60, 90));
    ExpectNear(locator.m_position, XJVector(0, 0, -10), 0.0f);
    EXPECT_GT(1.0f - locator.m_xAxis.Dot(XJVector(1, 0, 0)), 1e-3f);
    EXPECT_NEAR(locator.m_xAxis.GetLength(), 1.0f, 1e-4f);
    ExpectNear(locator.m_xAxis.Cross(locator.m_yAxis), locator.m_zAxis, 1e-4f);
}

TEST_F(Locators, TheDragTransformCarriesTheStartPoseOntoTheCurrentOne)
{
    XJOrientedPointLocator locator;
    locator.m_position.Set(1, 2, 3);
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.m[12] = 1.0f; // a point one unit left of the locator before the drag matrix
    locator.BeginDrag(&m_view, 100, 50, &shift);
    // Turned a quarter about z and moved.
    locator.m_xAxis.Set(0, 1, 0);
    locator.m_yAxis.Set(-1, 0, 0);
    locator.m_position.Set(5, 5, 5);
    ExpectNear(locator.GetDragTranslation(), XJVector(4, 3, 2));

    XJVector p(2, 2, 3); // one unit along the start X axis from the start point
    p.TransformPoint(locator.GetDragRotation());
    ExpectNear(p, XJVector(1, 3, 3)); // turned about the start point

    XJVector q(0, 2, 3); // the drag matrix first brings it to (1, 2, 3)
    q.TransformPoint(locator.GetDragTransform());
    ExpectNear(q, XJVector(5, 5, 5));
    XJVector r(1, 3, 3); // one along the start Y axis
    const XJVector world[3] = {XJVector(1, 0, 0), XJVector(0, 1, 0), XJVector(0, 0, 1)};
    r.TransformPoint(locator.GetTransform(XJVector(1, 2, 3), world));
    // Shifted to (2, 3, 3), turned about (1, 2, 3) to (0, 3, 3) less the
    // start point, then carried to the current position.
    ExpectNear(r, XJVector(4, 6, 5));
}

// -- plane ---------------------------------------------------------------------------

TEST_F(Locators, PointAndNormalBuildTheFrame)
{
    struct Case
    {
        XJVector normal, x, y, z;
    } cases[] = {
        {XJVector(3, 0, 0), XJVector(0, 1, 0), XJVector(0, 0, 1), XJVector(1, 0, 0)},
        {XJVector(0, 0, 2), XJVector(1, 0, 0), XJVector(0, 1, 0), XJVector(0, 0, 1)},
        // Tilted: the world X axis less its normal part, not rescaled.
        {XJVector(1, 0, 1), XJVector(0.5f, 0, -0.5f), XJVector(0, 0.70710678f, 0),
         XJVector(0.70710678f, 0, 0.70710678f)},
    };
    for (const Case& c : cases)
    {
        XJPlaneLocator plane;
        ASSERT_TRUE(plane.SetPointAndNormal(XJVector(1, 2, 3), c.normal));
        ExpectNear(plane.m_position, XJVector(1, 2, 3));
        ExpectNear(plane.m_xAxis, c.x);
        ExpectNear(plane.m_yAxis, c.y);
        ExpectNear(plane.m_zAxis, c.z);
        EXPECT_NEAR(plane.m_xAxis.GetLength(), plane.m_yAxis.GetLength(), 1e-6f);
    }
}

TEST_F(Locators, AZeroNormalIsRefusedUnchanged)
{
    XJPlaneLocator plane;
    ASSERT_TRUE(plane.SetPointAndNormal(XJVector(1, 1, 1), XJVector(0, 1, 0)));
    EXPECT_FALSE(plane.SetPointAndNormal(XJVector(9, 9, 9), XJVector(0, 0, 0)));
    EXPECT_FALSE(plane.SetPointAndNormal(XJVector(9, 9, 9), XJVector(1e-35f, 0, 0)));
    ExpectNear(plane.m_position, XJVector(1, 1, 1), 0.0f);
    ExpectNear(plane.m_zAxis, XJVector(0, 1, 0), 0.0f);
}

TEST_F(Locators, QuickOrientations)
{
    const float r = 0.70710678f;
    struct Case
    {
        XJVector z, vertical;
    } cases[] = {{XJVector(0, 0, 1), XJVector(r, r, 0)},
                 {XJVector(0, 0, -1), XJVector(r, r, 0)},
                 {XJVector(3, 4, 7), XJVector(0.6f, 0.8f, 0)}};
    for (const Case& c : cases)
    {
        XJPlaneLocator plane;
        plane.m_zAxis = c.z;
        plane.MakeVertical();
        ExpectNear(plane.m_zAxis, c.vertical);
        ExpectNear(plane.m_xAxis, XJVector(1, 0, 0), 0.0f);
        plane.MakeHorizontal();
        ExpectNear(plane.m_zAxis, XJVector(0, 0, -1), 0.0f);
    }
}

TEST_F(Locators, AlongTheViewThePlaneMovesAlongItsNormal)
{
    XJPlaneLocator plane;
    ASSERT_TRUE(plane.SetPointAndNormal(XJVector(0, 0, -10), XJVector(0, 1, 0)));
    plane.BeginDrag(&m_view, 100, 50, nullptr);
    EXPECT_TRUE(plane.Drag(&m_view, 2, 170, 40));
    // Ten pixels up at depth 10: along +y, the same distance per pixel as a
    // free move; the sideways motion counts for nothing.
    ExpectNear(plane.m_position, XJVector(0, 10 * Scale(10, kTan20), -10));
}

// -- box -----------------------------------------------------------------------------

TEST_F(Locators, BoxStartsAroundTheOriginWithItsOwnLook)
{
    XJBoxLocator box;
    EXPECT_STREQ(box.GetClassName(), "XJBoxLocator");
    ExpectNear(box.GetCenter(), XJVector(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(box.GetSizeX(), 1000.0f);
    ExpectNear(box.m_position, XJVector(100, 100, 10), 0.0f);
    XJColorRGBA fill;
    ASSERT_TRUE(box.GetFillColor(&fill));
    EXPECT_FLOAT_EQ(fill.a, 0.125f);
    EXPECT_FALSE(box.GetFillColor(nullptr));
    EXPECT_FALSE(box.GetHandleColor(nullptr));
    XJOrientedBox copy;
    EXPECT_FALSE(box.GetBox(nullptr));
    ASSERT_TRUE(box.GetBox(&copy));
    EXPECT_FLOAT_EQ(copy.GetHalfSizeV(), 500.0f);
}

TEST_F(Locators, BoxSizesAxesAndReset)
{
    XJBoxLocator box;
    box.SetSizeX(4.0f);
    EXPECT_FLOAT_EQ(box.GetSizeX(), 4.0f);
    EXPECT_FLOAT_EQ(box.GetSizeY(), 1000.0f);
    XJOrientedBox copy;
    ASSERT_TRUE(box.GetBox(&copy));
    EXPECT_FLOAT_EQ(copy.GetHalfSizeU(), 2.0f);

    box.SetXAxis(XJVector(0, 1, 0));
    box.SetYAxis(XJVector(-1, 0, 0));
    ExpectNear(box.GetXAxis(), XJVector(0, 1, 0), 0.0f);
    ExpectNear(box.m_yAxis, XJVector(-1, 0, 0), 0.0f);
    ExpectNear(box.GetZAxis(), XJVector(0, 0, 1), 0.0f);
    box.MakeVertical();
    ExpectNear(box.GetXAxis(), XJVector(1, 0, 0), 0.0f);
    ExpectNear(box.m_yAxis, XJVector(0, 1, 0), 0.0f);
    box.SetZAxis(XJVector(0, 1, 1));
    box.MakeHorizontal();
    ExpectNear(box.GetZAxis(), XJVector(0, 0, 1), 0.0f);
    ExpectNear(box.m_zAxis, XJVector(0, 0, 1), 0.0f);

    XJBoundingBox bounds;
    bounds.min.Set(0, 0, 0);
    bounds.max.Set(2, 4, 6);
    box.SetFromBoundingBox(bounds);
    ExpectNear(box.m_position, XJVector(1, 2, 3), 0.0f);
    EXPECT_FLOAT_EQ(box.GetSizeZ(), 6.0f);
}

TEST_F(Locators, MovingTheWholeBoxBringsItsCentreToThePosition)
{
    XJBoxLocator box;
    box.m_position.Set(0, 0, -10);
    // No GL: no pick ray hits a corner, so the whole box moves.
    box.BeginDrag(&m_view, 100, 50, nullptr);
    EXPECT_EQ(box.GetPickedCorner(), -1);
    EXPECT_TRUE(box.IsDragging());
    EXPECT_TRUE(box.MoveInScreenPlane(&m_view, 110, 50));
    const float s = Scale(10, kTan20);
    ExpectNear(box.GetCenter(), XJVector(10 * s, 0, -10));
    EXPECT_TRUE(box.Drag(&m_view, 2, 110, 40));
    ExpectNear(box.GetCenter(), XJVector(10 * s, 0, -10 + 10 * s));
    box.EndDrag();
    EXPECT_FALSE(box.IsDragging());
}

TEST_F(Locators, EveryViewOwnsOnePlaneAndOneBox)
{
    XJPlaneLocator* plane = m_view.GetPlaneLocator();
    XJBoxLocator* box = m_view.GetBoxLocator();
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(m_view.GetPlaneLocator(), plane);
    EXPECT_EQ(m_view.GetBoxLocator(), box);
    EXPECT_NE(static_cast<XJOrientedPointLocator*>(plane),
              static_cast<XJOrientedPointLocator*>(box));
}

} // namespace test_locators
