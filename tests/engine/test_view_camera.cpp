// The view's camera: viewport, view volume, clipping, fitting to the shown
// box and automatic clipping.
#include "XJOBoundingBox.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOValueTypes.h"
#include "XJOView.h"

#include "OneQuadFrameSet.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace test_view_camera
{

// A view showing one frame set whose only part is a quad on the given corners.
struct BoxScene
{
    XJView view{1};
    // A plain pointer for the tests' convenience; the view holds the counted reference. Once the
    // view drops the frame set, the pointer is usable only if someone else still holds it.
    XJFrameSet* frameSet = nullptr;

    explicit BoxScene(const std::vector<XJVector>& corners)
    {
        frameSet = one_quad_frame_set::MakeOneQuadFrameSet(corners);
        view.AddFrameSet(frameSet);
    }

    void LookFrom(const XJVector& eye, const XJVector& at)
    {
        XJNavigationState state;
        // The up direction is fixed to +y, so the line from eye to at must not be vertical:
        // XJLookAtDir refuses a direction parallel to up.
        state.Set(eye, at, XJVector(0.0f, 1.0f, 0.0f));
        view.GetNavigationHandler()->SetNavigationState(state);
    }
};

// The extents are stored in the order left, bottom, right, top and measured on the near plane.
void ExpectExtents(const XJView& view, float left, float bottom, float right, float top)
{
    const float* e = view.GetFrustumExtents();
    // The tolerance follows the size of the volume. The default top of about 0.0036 allows an
    // error of under 5e-9, while a top near 11 allows about 1.1e-5; one fixed value would be too
    // loose for the first or too tight for the second.
    const float tol = 1e-6f * (top > 0.0f ? top : 1.0f) + 1e-9f;
    EXPECT_NEAR(e[0], left, tol);
    EXPECT_NEAR(e[1], bottom, tol);
    EXPECT_NEAR(e[2], right, tol);
    EXPECT_NEAR(e[3], top, tol);
}

TEST(ViewCamera, DefaultsAndFieldOfView)
{
    XJView view(1);
    EXPECT_TRUE(view.IsPerspectiveProjection());
    EXPECT_FALSE(view.IsAutoClipping());
    EXPECT_TRUE(view.IsDefaultClipping());
    float horizontal = 0.0f;
    // The call returns the vertical angle and writes the horizontal one. They agree here because
    // the aspect ratio is 1.
    EXPECT_NEAR(view.GetFieldOfView(&horizontal), 40.0f, 1e-3f);
    EXPECT_NEAR(horizontal, 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(view.GetAspectRatio(), 1.0f); // no viewport yet

    ASSERT_EQ(view.SetFieldOfView(90.0f), 1);
    // The half height is the near distance times the tangent of half the angle: 0.01 * tan(45
    // degrees) = 0.01.
    EXPECT_NEAR(view.GetFrustumExtents()[3], 0.01f, 1e-7f);
    EXPECT_NEAR(view.GetFieldOfView(), 90.0f, 1e-3f);
    // An angle of 0 would give an empty volume. It is refused with 0 and the 90 degrees stay.
    EXPECT_EQ(view.SetFieldOfView(0.0f), 0);
    EXPECT_NEAR(view.GetFieldOfView(), 90.0f, 1e-3f);
}

TEST(ViewCamera, ClipDistancesTable)
{
    struct Row
    {
        // FLT_MAX as an input means that this distance is to stay as it is.
        float nearIn, farIn;
        int result;
        // The expected extents as a multiple of the default ones. In perspective they grow with
        // the near distance: moving near from 0.01 to 1 multiplies them by 100.
        float nearOut, farOut, scale;
    };
    const Row rows[] = {
        {FLT_MAX, 20.0f, 1, 0.01f, 20.0f, 1.0f}, // near kept
        {5.0f, 5.0f, 0, 0.01f, 8.0f, 1.0f},      // empty range refused
        {0.02f, 8.0f, 1, 0.02f, 8.0f, 2.0f},     // perspective keeps the angle
        {0.0f, 8.0f, 0, 0.01f, 8.0f, 1.0f},      {1.0f, FLT_MAX, 1, 1.0f, 8.0f, 100.0f}, // far kept
        {9.0f, FLT_MAX, 0, 0.01f, 8.0f, 1.0f}, // beyond the kept far
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i)
    {
        const Row& r = rows[i];
        // A new view for every row, so that kept distances are the defaults 0.01 and 8 and not
        // those of the row before.
        XJView view(1);
        EXPECT_EQ(view.SetClipDistances(r.nearIn, r.farIn), r.result) << i;
        float n = 0.0f, f = 0.0f;
        view.GetClipDistances(&n, &f);
        EXPECT_FLOAT_EQ(n, r.nearOut) << i;
        EXPECT_FLOAT_EQ(f, r.farOut) << i;
        // The default half extent, 0.01 * tan(20 degrees), times the row's factor. Refused rows
        // have factor 1 because nothing may change.
        const float e = 0.0036397022f * r.scale;
        ExpectExtents(view, -e, -e, e, e);
    }
}

TEST(ViewCamera, ParallelClippingLeavesTheVolume)
{
    XJView view(1);
    view.SetPerspectiveProjection(false, false);
    ASSERT_FALSE(view.IsPerspectiveProjection());
    // Near doubles here, but a parallel view shows the same size at every depth, so the extents
    // must not be scaled with it as they are in perspective.
    ASSERT_EQ(view.SetClipDistances(0.02f, 8.0f), 1);
    const float e = 0.0036397022f;
    ExpectExtents(view, -e, -e, e, e);
}

TEST(ViewCamera, ViewportRebuildsTheVolumeAroundTheCentre)
{
    XJView view(1);
    EXPECT_EQ(view.SetViewport(0, 0, 400, 200), 1);
    // The height is kept and the width follows the aspect ratio of 400 / 200 = 2, so left and
    // right are twice bottom and top.
    ExpectExtents(view, -0.0072794044f, -0.0036397022f, 0.0072794044f, 0.0036397022f);
    EXPECT_FLOAT_EQ(view.GetAspectRatio(), 2.0f);
    // A repeated viewport returns 0 for no change.
    EXPECT_EQ(view.SetViewport(0, 0, 400, 200), 0);
    EXPECT_EQ(view.GetViewportSize()[0], 400);
    EXPECT_EQ(view.GetViewportSize()[1], 200);

    // A zero side stores the viewport but keeps the volume.
    EXPECT_EQ(view.SetViewport(0, 0, 0, 200), 1);
    // Rebuilding with an aspect ratio of 0 would collapse the volume to zero width, so the last
    // usable extents stay although the ratio itself now reads 0.
    ExpectExtents(view, -0.0072794044f, -0.0036397022f, 0.0072794044f, 0.0036397022f);
    EXPECT_FLOAT_EQ(view.GetAspectRatio(), 0.0f);
}

TEST(ViewCamera, FrustumRefusesBadVolumes)
{
    XJView view(1);
    const float e = 0.0036397022f;
    EXPECT_FALSE(view.SetFrustum(XJRectF(1.0f, -1.0f, -1.0f, 1.0f), 1.0f, 2.0f)); // reversed
    EXPECT_FALSE(view.SetFrustum(XJRectF(-1.0f, 1.0f, 1.0f, -1.0f), 1.0f, 2.0f));
    // Near equal to far leaves no depth range, and the near distance of 0 in the next call is
    // refused too, as a perspective volume needs one above 0.
    EXPECT_FALSE(view.SetFrustum(XJRectF(-1.0f, -1.0f, 1.0f, 1.0f), 2.0f, 2.0f));
    EXPECT_FALSE(view.SetFrustum(XJRectF(-1.0f, -1.0f, 1.0f, 1.0f), 0.0f, 2.0f));
    // The four refusals must leave no trace, neither in the extents nor in the default flag.
    ExpectExtents(view, -e, -e, e, e);
    EXPECT_TRUE(view.IsDefaultClipping());

    // A volume need not be centred on the view axis. Setting one explicitly also ends the default
    // clipping.
    EXPECT_TRUE(view.SetFrustum(XJRectF(-1.0f, -2.0f, 3.0f, 4.0f), 1.0f, 2.0f));
    ExpectExtents(view, -1.0f, -2.0f, 3.0f, 4.0f);
    EXPECT_FALSE(view.IsDefaultClipping());
}

TEST(ViewCamera, FitToABoxOfSideTen)
{
    // The box measures 10 x 4 x 1 and its longest side, 10, is the scene size.
    BoxScene scene({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 1), XJVector(0, 4, 1)});
    ASSERT_TRUE(scene.view.FitToBoundingBox(false, true));
    float n = 0.0f, f = 0.0f;
    scene.view.GetClipDistances(&n, &f);
    // The fit multiplies the default volume by the scene size: near 0.01 * 10, far 8 * 10 and the
    // half extent 0.0036397 * 10. The opening angle is unaffected.
    EXPECT_NEAR(n, 0.1f, 1e-6f);
    EXPECT_NEAR(f, 80.0f, 1e-4f);
    ExpectExtents(scene.view, -0.036397022f, -0.036397022f, 0.036397022f, 0.036397022f);
    EXPECT_FLOAT_EQ(scene.view.GetSceneSize(), 10.0f);

    // Parallel: top = size / 1.83 times the zoom, widened by the aspect.
    scene.view.SetViewport(0, 0, 300, 100);
    scene.view.SetPerspectiveProjection(false, false);
    // The extents get multiplied by the zoom factor and are divided by it again when shown, so
    // zooming to 2 does not change how much of the model a fit takes in.
    scene.view.GetNavigationHandler()->SetZoomFactor(2.0f);
    ASSERT_TRUE(scene.view.FitToBoundingBox(false, false));
    const float top = 10.0f / 1.83f * 2.0f;
    ExpectExtents(scene.view, -3.0f * top, -top, 3.0f * top, top);

    // A view without frame sets has no box to fit to, so the call fails and leaves the default
    // clipping in place.
    XJView empty(2);
    EXPECT_FALSE(empty.FitToBoundingBox(false, true));
    EXPECT_TRUE(empty.IsDefaultClipping());
}

// Whether every corner of the box lies inside the view volume the view
// would hand to OpenGL: eye coordinates from the navigation matrix, then the
// frustum or box of the extents over the zoom factor, near and far.
::testing::AssertionResult AllCornersInside(const XJView& view, const XJBoundingBox& box)
{
    XJVector corners[8];
    box.GetCorners(corners);
    const XJMatrix4& m = view.GetNavigationHandler()->GetNavigationMatrix();
    // Zooming leaves the stored extents alone; the visible part is the extents divided by this
    // factor.
    const float zoom = view.GetNavigationHandler()->GetZoomFactor();
    const float* e = view.GetFrustumExtents();
    float n = 0.0f, f = 0.0f;
    view.GetClipDistances(&n, &f);
    for (int i = 0; i < 8; ++i)
    {
        // A copy, because TransformPoint changes the vector in place.
        XJVector p = corners[i];
        p.TransformPoint(m);
        // The eye looks along -z, so points in front of it have a negative z and a positive depth.
        const float depth = -p.z;
        float x = p.x, y = p.y;
        if (view.IsPerspectiveProjection())
        {
            // In perspective the corner is projected onto the near plane, where the extents are
            // measured. A parallel view needs no such step.
            x *= n / depth;
            y *= n / depth;
        }
        // The condition is written as the negation of "inside" so that a NaN coordinate counts as
        // outside. A depth of zero or less fails the first test, whatever the division above made
        // of x and y.
        if (!(depth >= n && depth <= f && x >= e[0] / zoom && x <= e[2] / zoom &&
              y >= e[1] / zoom && y <= e[3] / zoom))
            return ::testing::AssertionFailure()
                   << "corner " << i << " at eye (" << p.x << ", " << p.y << ", " << p.z
                   << ") outside x " << e[0] / zoom << ".." << e[2] / zoom << ", y " << e[1] / zoom
                   << ".." << e[3] / zoom << ", depth " << n << ".." << f;
    }
    return ::testing::AssertionSuccess();
}

TEST(ViewCamera, FitTakesInEveryCornerAfterATurn)
{
    // A cube of side 10: its box is that of the quad's diagonal corners.
    const std::vector<XJVector> quad = {XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 10, 10),
                                        XJVector(0, 10, 10)};
    // The quad runs from (0, 0, 0) to (10, 10, 10), so the scene's bounding box equals this one
    // although the quad has only four of its corners.
    XJBoundingBox box;
    box.Set(0, 0, 0, 10, 10, 10);
    const XJVector c(5, 5, 5);
    const float d = 20.0f; // the reset's distance: twice the size
    // The sine and cosine of 45 degrees.
    const float s45 = std::sqrt(0.5f);
    struct Turn
    {
        const char* name;
        // Both offsets have length d: for the corner view the squares of 0.5, 0.7071 and 0.5 add
        // up to 1. The eye thus starts at the reset's distance and only the direction differs.
        XJVector eyeOffset;
    };
    // Turned 45 degrees about the vertical, and as well 45 degrees down
    // onto a corner, around the box centre as the rotation does.
    const Turn turns[] = {{"about y", XJVector(d * s45, 0, d * s45)},
                          {"onto a corner", XJVector(d * 0.5f, d * s45, d * 0.5f)}};
    // The three widths against a height of 300 give a wide, a square and a narrow window, so
    // either the height or the width can be the tighter limit.
    for (bool perspective : {true, false})
        for (const Turn& turn : turns)
            for (int width : {400, 300, 200})
            {
                SCOPED_TRACE(std::string(perspective ? "perspective, " : "parallel, ") + turn.name +
                             ", width " + std::to_string(width));
                BoxScene scene(quad);
                scene.view.SetViewport(0, 0, width, 300);
                scene.view.SetPerspectiveProjection(perspective, false);
                // The reset comes first to set up the volume and zoom for this model. LookFrom
                // then replaces only the camera, which leaves the fit to deal with the turned
                // cube.
                ASSERT_TRUE(scene.view.ResetNavigation(false));
                scene.LookFrom(c + turn.eyeOffset, c);
                // The fit has real work to do. Turned about y, the cube's front edge lies 20 -
                // 7.07 = 12.93 from the eye, where 40 degrees show only 12.93 * 0.364 = 4.7 above
                // the centre, but the edge reaches 5.
                ASSERT_TRUE(scene.view.FitToBoundingBox(false, true));
                EXPECT_TRUE(AllCornersInside(scene.view, box));
                // Still looking at the centre, from at least as far away.
                const XJNavigationState& state =
                    scene.view.GetNavigationHandler()->GetNavigationState();
                XJVector toCentre = c - state.GetEyePoint();
                // The fit may move the eye back but not closer; the small allowance is for
                // rounding.
                EXPECT_GE(toCentre.GetLength(), d - 1e-3f);
                toCentre.Normalize();
                XJVector dir = state.GetViewDirection();
                dir.Normalize();
                // The dot product of two unit vectors is 1 only when they point the same way, so
                // the centre is still in the middle of the picture.
                EXPECT_NEAR(toCentre.Dot(dir), 1.0f, 1e-5f);
                // The designed angle and the designed scale stay.
                if (perspective)
                {
                    // The cube is taken in by moving the eye, not by opening the angle.
                    EXPECT_NEAR(scene.view.GetFieldOfView(), 40.0f, 1e-3f);
                }
            }

    // Unturned the reset already takes the cube in: the fit keeps its
    // distance and extents.
    BoxScene scene(quad);
    scene.view.SetViewport(0, 0, 400, 300);
    ASSERT_TRUE(scene.view.ResetNavigation(false));
    // The front face lies 15 from the eye, where 15 * 0.364 = 5.46 is visible above the centre,
    // enough for its 5.
    EXPECT_TRUE(AllCornersInside(scene.view, box));
    // The centre's z of 5 plus the distance of 20.
    EXPECT_NEAR(scene.view.GetNavigationHandler()->GetNavigationState().GetEyePoint().z, 25.0f,
                1e-4f);
}

TEST(ViewCamera, ResetLooksAtTheCentreFromTwiceTheSize)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 2), XJVector(0, 4, 2)});
    // A zoom other than 1 beforehand shows that the reset puts it back.
    scene.view.GetNavigationHandler()->SetZoomFactor(3.0f);
    ASSERT_TRUE(scene.view.ResetNavigation(false));
    const XJNavigationState& state = scene.view.GetNavigationHandler()->GetNavigationState();
    EXPECT_NEAR(state.GetEyePoint().x, 5.0f, 1e-5f);
    EXPECT_NEAR(state.GetEyePoint().y, 2.0f, 1e-5f);
    // The box centre is (5, 2, 1) and its longest side 10, so the eye stands at z = 1 + 2 * 10.
    EXPECT_NEAR(state.GetEyePoint().z, 21.0f, 1e-5f);
    EXPECT_NEAR(state.GetReferencePoint().z, 1.0f, 1e-5f);
    // Later rotations turn about the box centre too, so the model does not swing out of view.
    EXPECT_NEAR(scene.view.GetNavigationHandler()->GetRotationPoint().x, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(scene.view.GetNavigationHandler()->GetZoomFactor(), 1.0f);
    float n = 0.0f;
    // Either output may be null when the caller wants only the other distance.
    scene.view.GetClipDistances(&n, nullptr);
    EXPECT_NEAR(n, 0.1f, 1e-6f);
}

TEST(ViewCamera, AutoClippingEnclosesTheDepthWithAMargin)
{
    // The model lies 5 to 7 units in front of an eye looking down -z.
    BoxScene scene(
        {XJVector(0, 0, -5), XJVector(1, 0, -5), XJVector(1, 1, -7), XJVector(0, 1, -7)});
    scene.LookFrom(XJVector(0, 0, 0), XJVector(0, 0, -1));
    ASSERT_TRUE(scene.view.UpdateAutoClipping(scene.frameSet));
    float n = 0.0f, f = 0.0f;
    scene.view.GetClipDistances(&n, &f);
    // The model fills depths 5 to 7, and a margin of 0.02 is added on both sides so that its front
    // and back surfaces are not cut off.
    EXPECT_NEAR(n, 4.98f, 1e-4f);
    EXPECT_NEAR(f, 7.02f, 1e-4f);

    // Entirely behind the eye: the defaults scaled by the model size (2).
    scene.LookFrom(XJVector(0, 0, 0), XJVector(0, 0, 1));
    ASSERT_TRUE(scene.view.UpdateAutoClipping(scene.frameSet));
    scene.view.GetClipDistances(&n, &f);
    // The default 0.01 and 8, each times 2, because no part of the model lies at a depth that
    // could set the range.
    EXPECT_NEAR(n, 0.02f, 1e-6f);
    EXPECT_NEAR(f, 16.0f, 1e-4f);

    // Eye inside the model: near is held at far / 10000.
    scene.LookFrom(XJVector(0.5f, 0.5f, -6), XJVector(0.5f, 0.5f, -7));
    ASSERT_TRUE(scene.view.UpdateAutoClipping(scene.frameSet));
    scene.view.GetClipDistances(&n, &f);
    // Here the depths run from -1 to 1. Far becomes 1.02 with the margin, but near would be
    // negative, which perspective cannot use, so it is derived from far instead.
    EXPECT_NEAR(f, 1.02f, 1e-5f);
    EXPECT_NEAR(n, 1.02f / 10000.0f, 1e-8f);
}

TEST(ViewCamera, CurrentFrameOutsideTheFrameSetIsNull)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)});
    ASSERT_NE(scene.view.GetCurrentFrame(), nullptr);
    // The frame set has a single frame, so only (0, 0) names one. SetCurrentFrame accepts each of
    // these pairs, and it is GetCurrentFrame that answers null instead of reading outside a list.
    const int refs[][2] = {{0, 1}, {0, 99}, {1, 0}, {7, 0}, {-1, 0}, {0, -2}};
    for (const auto& r : refs)
    {
        scene.view.SetCurrentFrame(r[0], r[1]);
        EXPECT_EQ(scene.view.GetCurrentFrame(), nullptr) << r[0] << "," << r[1];
    }
}

TEST(ViewFrames, IsValidFrameRefTable)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)});
    scene.view.AddFrameSet(nullptr); // index 1: a hole in the list
    struct Row
    {
        int frameSet, frame;
        bool valid;
    };
    // The empty slot at index 1 is a valid place to stand with frame -1, but it has no frames, so
    // (1, 0) is not valid. Index 2 lies past the end of the list.
    const Row rows[] = {
        {-1, -1, true}, {-1, 0, false}, {-2, -1, false}, {0, -2, false},
        {0, -1, true},  {0, 0, true},   {0, 1, false},   {1, -1, true},
        {1, 0, false},  {2, -1, false}, {2, 0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(scene.view.IsValidFrameRef(r.frameSet, r.frame), r.valid)
            << r.frameSet << "," << r.frame;
}

TEST(ViewFrames, RemovingTheLastOrOnlyFrameSet)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)});
    BoxScene other({XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(2, 2, 0), XJVector(0, 2, 0)});
    // This frame set is now held by two views, so it outlives its removal from the first.
    scene.view.AddFrameSet(other.frameSet);
    scene.view.SetCurrentFrame(1, 0);
    scene.view.RemoveFrameSetAt(1); // the last one, current
    EXPECT_EQ(scene.view.GetNumFrameSets(), 1);
    // Removing the last entry while it is current leaves index 1 past the end, so the view falls
    // back to the frame set before it.
    EXPECT_EQ(scene.view.GetCurrentFrameRef()->frameSetIndex, 0);
    EXPECT_EQ(scene.view.GetCurrentFrame(), scene.frameSet->GetFrame(0));

    scene.view.RemoveFrameSetAt(0); // the only one
    EXPECT_EQ(scene.view.GetNumFrameSets(), 0);
    EXPECT_EQ(scene.view.GetCurrentFrameRef()->frameSetIndex, -1);
    EXPECT_EQ(scene.view.GetCurrentFrameRef()->frameIndex, -1);
    // The time is reset along with both indices; FLT_MAX marks it as not set.
    EXPECT_EQ(scene.view.GetCurrentFrameRef()->time, FLT_MAX);
    EXPECT_EQ(scene.view.GetCurrentFrame(), nullptr);
    EXPECT_FALSE(scene.view.FitToBoundingBox(false, true));
}

TEST(ViewModelScaling, ScalingKeepsTheCentre)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(4, 0, 0), XJVector(4, 2, 2), XJVector(0, 2, 2)});
    EXPECT_FALSE(scene.view.HasModelScaling());
    // Taken before the change, so the test can see that scaling marks the view as changed.
    const int stamp = scene.view.GetChangeStamp();
    scene.view.SetModelScaleFactorsXYZ(1.0f, 1.0f, 2.0f);
    EXPECT_TRUE(scene.view.HasModelScaling());
    EXPECT_NE(scene.view.GetChangeStamp(), stamp);

    XJMatrix4 m;
    scene.view.GetModelScaleMatrix(m);
    // The centre of the 4 x 2 x 2 box is the fixed point of the scaling, so it must map to itself.
    XJVector centre(2.0f, 1.0f, 1.0f);
    centre.TransformPoint(m);
    EXPECT_NEAR(centre.x, 2.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-6f);
    EXPECT_NEAR(centre.z, 1.0f, 1e-6f);
    XJVector top(4.0f, 2.0f, 2.0f);
    top.TransformPoint(m);
    // The point lies 1 above the centre in z and is moved to twice that: 1 + 2 * (2 - 1) = 3.
    EXPECT_NEAR(top.z, 3.0f, 1e-6f);

    // The shown box grows about the same centre; the unscaled one stays.
    XJBoundingBox box;
    // The z range 0..2 becomes -1..3. The third argument asks for the box with the scaling
    // applied; the second call passes false there and gets the model's own box.
    ASSERT_TRUE(scene.view.GetBoundingBox(&box, true, true, false));
    EXPECT_NEAR(box.min.z, -1.0f, 1e-5f);
    EXPECT_NEAR(box.max.z, 3.0f, 1e-5f);
    ASSERT_TRUE(scene.view.GetBoundingBox(&box, true, false, false));
    EXPECT_NEAR(box.max.z, 2.0f, 1e-5f);

    scene.view.SetModelScaleFactorsXYZ(1.0f, 1.0f, 1.0f);
    scene.view.GetModelScaleMatrix(m);
    // Factors of 1 have to give an exact identity, with no rounding left over from moving to the
    // centre and back.
    EXPECT_TRUE(m.IsIdentity());
}

TEST(ViewFrames, FrameSetsByObjectIDAndSlot)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)});
    BoxScene other({XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(2, 2, 0), XJVector(0, 2, 0)});
    // A distinct ID, so that the searches below can tell this frame set from the first.
    other.frameSet->SetID(8);
    XJView& view = scene.view;
    view.AddFrameSet(other.frameSet);
    view.AddFrameSet(nullptr);
    EXPECT_EQ(view.GetNumFramesOfFrameSet(1), 1);
    // An empty slot counts as having no frames.
    EXPECT_EQ(view.GetNumFramesOfFrameSet(2), 0);

    // A frame set put into a slot is held there, the one it replaces let go.
    const int refs = XJRefCountClass::GetRefCount(other.frameSet);
    // The same frame set now fills slots 1 and 2, and each slot holds its own reference.
    view.SetFrameSet(2, other.frameSet);
    EXPECT_EQ(XJRefCountClass::GetRefCount(other.frameSet), refs + 1);
    view.SetFrameSet(2, nullptr);
    EXPECT_EQ(XJRefCountClass::GetRefCount(other.frameSet), refs);
    EXPECT_EQ(view.GetFrameSet(2), nullptr);

    // An unknown ID is reported as false and removes nothing.
    EXPECT_FALSE(view.RemoveFrameSetByID(99));
    EXPECT_EQ(view.GetNumFrameSets(), 3);
    view.SetCurrentFrame(1, 0);
    EXPECT_TRUE(view.RemoveFrameSetByID(8));
    EXPECT_EQ(view.GetNumFrameSets(), 2);
    // Only the reference of slot 1 is given up. The other scene's view still holds the frame set,
    // so its pointer stays usable below.
    EXPECT_EQ(XJRefCountClass::GetRefCount(other.frameSet), refs - 1);
    EXPECT_EQ(view.FindFrameSetIndex(8), -1);
    // The current index stays inside the list.
    EXPECT_EQ(view.GetCurrentFrameRef()->frameSetIndex, 1);
    // This removes by pointer. The scene's own view may have been the last holder, so the pointer
    // is not used again afterwards.
    view.RemoveFrameSet(scene.frameSet);
    EXPECT_EQ(view.GetNumFrameSets(), 1);
    // The empty slot has moved down to index 0; removing a frame set does not clear out holes.
    EXPECT_EQ(view.GetFrameSet(0), nullptr);

    // Synchronised frame sets are kept in a list apart from the shown ones: ID 8 was just not
    // found among the shown, yet it gets index 0 here.
    EXPECT_TRUE(view.AddSynchronisedFrameSet(other.frameSet));
    EXPECT_EQ(view.FindSynchronisedFrameSetIndex(8), 0);
    EXPECT_EQ(view.FindSynchronisedFrameSetIndex(1), -1);
    EXPECT_TRUE(view.RemoveSynchronisedFrameSet(8));
    EXPECT_EQ(view.FindSynchronisedFrameSetIndex(8), -1);
}

// The tag reaches every frame set the view shows, and only those; an empty
// slot is passed over.
TEST(ViewFrames, TheTagGoesToEveryShownFrameSet)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)});
    BoxScene other({XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(2, 2, 0), XJVector(0, 2, 0)});
    // Shown only in its own view, so the first view's tag must not reach it.
    BoxScene hidden({XJVector(0, 0, 0), XJVector(3, 0, 0), XJVector(3, 3, 0), XJVector(0, 3, 0)});
    EXPECT_EQ(scene.frameSet->GetTag(), 0);
    scene.view.AddFrameSet(nullptr);
    scene.view.AddFrameSet(other.frameSet);
    scene.view.SetFrameSetsTag(7);
    EXPECT_EQ(scene.frameSet->GetTag(), 7);
    EXPECT_EQ(other.frameSet->GetTag(), 7);
    EXPECT_EQ(hidden.frameSet->GetTag(), 0);
}

TEST(ViewModelScaling, TheRotationPointIsWhereTheScaledModelShowsIt)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(4, 0, 0), XJVector(4, 2, 2), XJVector(0, 2, 2)});
    XJNavigationHandler* navigation = scene.view.GetNavigationHandler();
    ASSERT_TRUE(scene.view.SetRotationPoint(XJVector(4.0f, 2.0f, 2.0f)));
    // Without scaling the point is taken over unchanged.
    EXPECT_NEAR(navigation->GetRotationPoint().z, 2.0f, 1e-6f);

    // Twice as deep about the centre (2, 1, 1): z 2 is shown at 3.
    scene.view.SetModelScaleFactorsXYZ(1.0f, 1.0f, 2.0f);
    ASSERT_TRUE(scene.view.SetRotationPoint(XJVector(4.0f, 2.0f, 2.0f)));
    // Only z is scaled, so x and y stay as given.
    EXPECT_NEAR(navigation->GetRotationPoint().x, 4.0f, 1e-5f);
    EXPECT_NEAR(navigation->GetRotationPoint().y, 2.0f, 1e-5f);
    EXPECT_NEAR(navigation->GetRotationPoint().z, 3.0f, 1e-5f);
}

TEST(ViewNavigation, TheMatrixLooksFromTheEyeAtTheReferencePoint)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 2), XJVector(0, 4, 2)});
    // Places the eye at (5, 2, 21), looking along -z at the box centre (5, 2, 1).
    ASSERT_TRUE(scene.view.ResetNavigation(false));
    const XJMatrix4& m = scene.view.GetNavigationHandler()->GetNavigationMatrix();
    // The centre lies straight ahead, twice the size away.
    XJVector centre(5.0f, 2.0f, 1.0f);
    // In eye coordinates a point straight ahead has x and y of 0 and a z of minus its distance.
    centre.TransformPoint(m);
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.z, -20.0f, 1e-5f);
    XJVector up(0.0f, 1.0f, 0.0f);
    // TransformVector treats up as a direction, so the camera's position does not enter;
    // TransformPoint would shift the result.
    up.TransformVector(m);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);

    // A state that makes no camera keeps the matrix.
    const XJMatrix4 before = m;
    XJNavigationState bad;
    // Eye and reference point coincide, so there is no direction to look in.
    bad.Set(XJVector(1, 1, 1), XJVector(1, 1, 1), XJVector(0, 1, 0));
    scene.view.GetNavigationHandler()->SetNavigationState(bad);
    EXPECT_TRUE(scene.view.GetNavigationHandler()->GetNavigationMatrix() == before);
    XJMatrix4 out;
    // The output starts out as the identity so that a failed call writing into it would be
    // noticed.
    out.SetIdentity();
    // The direction is parallel to up, which leaves the sideways axis undefined, so the call fails
    // without touching the output.
    EXPECT_FALSE(XJLookAtDir(XJVector(0, 0, 0), XJVector(0, 1, 0), XJVector(0, 1, 0), out));
    EXPECT_TRUE(out.IsIdentity());
}

// Where the point of the pixel (y upward) at eye depth -10 lies in eye
// coordinates after the view's navigation changed from before to now.
XJVector PixelPointAfter(const XJView& view, const XJMatrix4& before, float px, float py)
{
    const int* vp = view.GetViewport();
    const float* e = view.GetFrustumExtents();
    float n = 0.0f;
    view.GetClipDistances(&n, nullptr);
    // The position runs from -0.5 at one edge of the viewport to 0.5 at the other, so the formula
    // below holds for a volume centred on the view axis. The zoom factor is left out: the pixel is
    // meant as seen at zoom 1.
    const float fx = px / float(vp[2]) - 0.5f;
    const float fy = py / float(vp[3]) - 0.5f;
    XJVector eye(fx * (e[2] - e[0]), fy * (e[3] - e[1]), -n);
    if (view.IsPerspectiveProjection())
        eye = eye * (10.0f / n);
    else
        eye.z = -10.0f;
    XJVector world = eye;
    // Back to world coordinates through the old camera, then into the eye coordinates of the new
    // one.
    world.TransformPoint(before.GetInverse());
    world.TransformPoint(view.GetNavigationHandler()->GetNavigationMatrix());
    return world;
}

TEST(ViewCamera, ZoomToRectangleCentresAndFillsIt)
{
    for (bool perspective : {true, false})
    {
        BoxScene scene(
            {XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 2), XJVector(0, 4, 2)});
        // The rectangle below takes 100 / 400 = 0.25 of the width and 60 / 200 = 0.3 of the
        // height. The larger fraction sets the zoom, so that the whole rectangle stays visible.
        scene.view.SetViewport(0, 0, 400, 200);
        scene.view.SetPerspectiveProjection(perspective, false);
        ASSERT_TRUE(scene.view.ResetNavigation(false));
        // A copy, not a reference, because the zoom is about to change the handler's matrix.
        const XJMatrix4 before = scene.view.GetNavigationHandler()->GetNavigationMatrix();

        // Corners given the wrong way round act as if swapped.
        ASSERT_EQ(scene.view.ZoomToRectangle(XJRectF(350, 80, 250, 20)), 1) << perspective;
        // The centre (300, 50) from the top is (300, 150) from the bottom.
        const XJVector p = PixelPointAfter(scene.view, before, 300.0f, 150.0f);
        // In perspective the two turns are taken one after the other from
        // the first offsets, which leaves the height a little off.
        const float slack = perspective ? 0.02f * std::fabs(p.z) : 1e-3f;
        // The rectangle's old centre must now lie on the view axis, where x and y are 0 in eye
        // coordinates.
        EXPECT_NEAR(p.x, 0.0f, 1e-3f) << perspective;
        EXPECT_NEAR(p.y, 0.0f, slack) << perspective;
        // 100 x 60 pixels of 400 x 200: the height fraction 0.3 decides.
        EXPECT_NEAR(scene.view.GetNavigationHandler()->GetZoomFactor(), 1.0f / 0.3f, 1e-4f);
    }
}

TEST(ViewCamera, ZoomToAnEmptyRectangleOrViewportChangesNothing)
{
    BoxScene scene({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 2), XJVector(0, 4, 2)});
    // Without a viewport there are no pixels to relate the rectangle to, so the call returns 0.
    EXPECT_EQ(scene.view.ZoomToRectangle(XJRectF(0, 0, 10, 10)), 0); // no viewport yet
    scene.view.SetViewport(0, 0, 400, 200);
    ASSERT_TRUE(scene.view.ResetNavigation(false));
    const XJMatrix4 before = scene.view.GetNavigationHandler()->GetNavigationMatrix();
    // A rectangle with no width, and then one with no height, would ask for an endless zoom in one
    // direction.
    EXPECT_EQ(scene.view.ZoomToRectangle(XJRectF(10, 10, 10, 50)), 0);
    EXPECT_EQ(scene.view.ZoomToRectangle(XJRectF(10, 10, 50, 10)), 0);
    // A refused call must not turn the camera first and only then give up, so the matrix is
    // compared exactly.
    EXPECT_TRUE(scene.view.GetNavigationHandler()->GetNavigationMatrix() == before);
    EXPECT_FLOAT_EQ(scene.view.GetNavigationHandler()->GetZoomFactor(), 1.0f);
}

} // namespace test_view_camera
