// The per-eye camera of stereo viewing: frustum shift and eye offset, the
// focal distance of each focus mode, and what the settings store.
#include "XJONavigation.h"
#include "XJOStereo.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include <gtest/gtest.h>

namespace test_stereo
{
TEST(Stereo, OffsetFrustumOfEachEye)
{
    // Extents -2..2 at near 1, focal distance 10: the eyes stand
    // 0.5 x 0.07 x 4 x 10 = 1.4 to each side, and each frustum shifts by
    // 1.4 x (1 / 10) = 0.14 towards the other eye's side.
    const XJRectF extents(-2.0f, -1.5f, 2.0f, 1.5f);
    const struct
    {
        int eye;
        float separation, convergence;
        float offset, x1, x2;
    } cases[] = {
        {0, 1.0f, 1.0f, -1.4f, -1.86f, 2.14f},
        {1, 1.0f, 1.0f, 1.4f, -2.14f, 1.86f},
        {1, 2.0f, 1.0f, 2.8f, -2.28f, 1.72f},
        {0, 1.0f, 0.0f, -1.4f, -2.0f, 2.0f}, // parallel frusta
        {1, 1.0f, 0.5f, 1.4f, -2.07f, 1.93f},
    };
    for (const auto& c : cases)
    {
        XJRectF out;
        float offset = 0.0f;
        XJStereo::OffsetFrustum(c.eye, extents, 1.0f, 10.0f, c.separation, c.convergence, out,
                                offset);
        EXPECT_NEAR(offset, c.offset, 1e-5f) << c.eye << " " << c.separation;
        EXPECT_NEAR(out.x1, c.x1, 1e-5f) << c.eye << " " << c.separation;
        EXPECT_NEAR(out.x2, c.x2, 1e-5f) << c.eye << " " << c.separation;
        EXPECT_FLOAT_EQ(out.y1, -1.5f);
        EXPECT_FLOAT_EQ(out.y2, 1.5f);
    }
}

TEST(Stereo, NoSeparationGivesOneFrustum)
{
    const XJRectF extents(-1.0f, -1.0f, 3.0f, 2.0f);
    XJRectF left, right;
    float leftOffset = 1.0f, rightOffset = 1.0f;
    XJStereo::OffsetFrustum(0, extents, 0.5f, 7.0f, 0.0f, 1.0f, left, leftOffset);
    XJStereo::OffsetFrustum(1, extents, 0.5f, 7.0f, 0.0f, 1.0f, right, rightOffset);
    EXPECT_EQ(leftOffset, 0.0f);
    EXPECT_EQ(rightOffset, 0.0f);
    EXPECT_EQ(left, extents);
    EXPECT_EQ(right, extents);
}

// A view looking down -z from (0, 0, 10) with near 1, far 100 and extents
// -1..1.
struct Camera
{
    XJView view{0};
    Camera()
    {
        EXPECT_TRUE(view.GetNavigationHandler()->SetEyeVrpUp(XJVector(0, 0, 10), XJVector(0, 0, 0),
                                                             XJVector(0, 1, 0)));
        view.SetClipDistances(1.0f, 100.0f);
        view.SetFrustumExtents(XJRectF(-1.0f, -1.0f, 1.0f, 1.0f));
    }
    float Focal(const XJStereo& stereo)
    {
        XJRectF extents;
        float nearDistance = 0.0f, offset = 0.0f, focal = 0.0f;
        stereo.GetEyeProjection(1, &view, extents, nearDistance, offset, focal);
        EXPECT_FLOAT_EQ(nearDistance, 1.0f);
        // Zoom 1: the shift follows from the focal distance alone.
        EXPECT_NEAR(offset, 0.5f * 0.07f * 2.0f * focal, 1e-5f);
        return focal;
    }
};

TEST(Stereo, FocalDistanceOfEachMode)
{
    Camera camera;
    XJStereo stereo;
    EXPECT_EQ(stereo.GetMode(), XJStereo::kRotationPoint);
    ASSERT_TRUE(camera.view.GetNavigationHandler()->SetRotationPoint(XJVector(0, 0, 4), 0));
    EXPECT_NEAR(camera.Focal(stereo), 6.0f, 1e-5f);
    // The rotation point behind the eye gives no positive distance.
    ASSERT_TRUE(camera.view.GetNavigationHandler()->SetRotationPoint(XJVector(0, 0, 12), 0));
    EXPECT_FLOAT_EQ(camera.Focal(stereo), 1.0f);

    stereo.SetMode(XJStereo::kFocusPoint);
    stereo.SetFocusPoint(3.0f, 1.0f, -2.0f);
    EXPECT_NEAR(camera.Focal(stereo), 12.0f, 1e-5f);

    stereo.SetMode(XJStereo::kFixedFocus);
    stereo.SetFocalDistance(25.0f);
    EXPECT_FLOAT_EQ(camera.Focal(stereo), 25.0f);
    // A fixed distance of 0 would put zero parallax at the eye.
    stereo.SetFocalDistance(0.0f);
    EXPECT_FLOAT_EQ(camera.Focal(stereo), 1.0f);
    stereo.SetMode(7); // any other mode is the fixed one
    stereo.SetFocalDistance(3.0f);
    EXPECT_FLOAT_EQ(camera.Focal(stereo), 3.0f);
}

TEST(Stereo, SettersStoreAndTellTheOwner)
{
    XJView view(0);
    XJStereo stereo;
    stereo.SetOwner(&view.GetViewSettings());
    EXPECT_FALSE(stereo.IsEnabled());
    EXPECT_FLOAT_EQ(stereo.GetFocalDistance(), 1.0f);
    EXPECT_FLOAT_EQ(stereo.GetSeparation(), 1.0f);
    EXPECT_FLOAT_EQ(stereo.GetConvergence(), 1.0f);
    int stamp = view.GetChangeStamp();
    stereo.SetSeparation(-1.0f);
    EXPECT_EQ(stereo.GetSeparation(), 0.0f);
    EXPECT_NE(view.GetChangeStamp(), stamp);
    stamp = view.GetChangeStamp();
    stereo.SetSeparation(0.0f); // unchanged, still told
    EXPECT_NE(view.GetChangeStamp(), stamp);
    stereo.SetConvergence(-2.0f);
    stereo.SetFocalDistance(-3.0f);
    EXPECT_EQ(stereo.GetConvergence(), 0.0f);
    EXPECT_EQ(stereo.GetFocalDistance(), 0.0f);

    stereo.SetEnabled(true);
    XJStereo copy(stereo);
    EXPECT_TRUE(copy.IsEnabled());
    EXPECT_EQ(copy.GetOwner(), nullptr);
    XJStereo other;
    other.SetOwner(&view.GetViewSettings());
    stamp = view.GetChangeStamp();
    other = stereo;
    EXPECT_TRUE(other.IsEnabled());
    EXPECT_EQ(other.GetOwner(), &view.GetViewSettings());
    EXPECT_EQ(view.GetChangeStamp(), stamp); // assignment tells nobody
}
} // namespace test_stereo
