// The navigation handler: building and reading back the camera, refusals of
// cameras that cannot be made, the four mouse navigations, camera moves, and
// the navigation property group.
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOTrace.h"
#include "XJOView.h"

#include "OneQuadFrameSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace test_navigation
{

// Drives a view's navigation handler with hand-picked cameras and mouse pixels, and compares the
// resulting matrix, zoom factor and eye coordinates with values worked out beforehand. A test sets
// a camera, acts on it through the handler and reads the outcome back through the camera queries
// or by sending a world point through the navigation matrix. Mouse tests open with
// StartNavigation, which gives the mode and, if wanted, the start pixel; OnMouseMove then works on
// the difference to the last pixel. The view's change stamp is checked apart from the matrix,
// because a call can touch the view without moving the camera.
const float kHalfPi = 1.5707964f;

// A view of 200 x 100 pixels; with corners, it shows one quad on them.
struct Scene
{
    // The view must stay declared before nav: members are initialised in that order, and nav is a
    // plain pointer obtained from view. A Scene is therefore handed on by reference, since the nav
    // of a copy would still point to the first view's handler.
    XJView view{1};
    XJNavigationHandler* nav = view.GetNavigationHandler();

    // Several expected numbers rest on this size: a drag over the full height is 100 pixels, one
    // over the full width is 200, and the aspect ratio is 2.
    Scene() { view.SetViewport(0, 0, 200, 100); }
    explicit Scene(const std::vector<XJVector>& corners) : Scene()
    {
        // Scene() has already run here through the delegation, so the viewport is set before the
        // frame set arrives.
        view.AddFrameSet(one_quad_frame_set::MakeOneQuadFrameSet(corners));
    }

    // Where a world point lies in eye coordinates.
    XJVector Eye(const XJVector& world) const
    {
        // TransformPoint changes its vector in place, hence the copy. Points in front of the
        // camera get a negative z: with the eye at (0, 0, 10) looking at the origin, the origin
        // lies at z = -10.
        XJVector p = world;
        p.TransformPoint(nav->GetNavigationMatrixConst());
        return p;
    }
};

// Compares component by component. A tolerance of 0 asks for equal values, used where a value must
// be handed back untouched.
void ExpectNear(const XJVector& got, const XJVector& expected, float tolerance,
                const char* what = "")
{
    EXPECT_NEAR(got.x, expected.x, tolerance) << what;
    EXPECT_NEAR(got.y, expected.y, tolerance) << what;
    EXPECT_NEAR(got.z, expected.z, tolerance) << what;
}

// The default tolerance of 0 asks for sixteen equal elements. That suits the checks that a refused
// or forbidden action left the matrix alone; a tolerance is passed where only a real change
// counts.
bool SameMatrix(const XJMatrix4& a, const XJMatrix4& b, float tolerance = 0.0f)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tolerance)
            return false;
    return true;
}

// Trace output on stderr while the test runs.
struct TraceToStderr
{
    // The trace settings are global and outlive this object, so they are kept here for Finish to
    // put back.
    XJString savedName = XJTraceGetFileName();
    bool savedOn = XJTraceEnabled;
    TraceToStderr()
    {
        XJTraceSetFileName(XJString(""));
        XJTraceEnabled = true;
        ::testing::internal::CaptureStderr();
    }
    // Has to be called exactly once per object: it ends the capture and restores the trace
    // settings, which no destructor does. GoogleTest allows only one stderr capture at a time, so
    // it must also come before the next TraceToStderr is made.
    std::string Finish()
    {
        const std::string out = ::testing::internal::GetCapturedStderr();
        XJTraceEnabled = savedOn;
        XJTraceSetFileName(savedName);
        return out;
    }
};

TEST(Navigation, CamerasThatCannotBeMadeAreReportedAndKeepTheMatrix)
{
    struct Case
    {
        XJVector eye, vrp, up;
        const char* message;
    };
    // The first case has no viewing direction, as eye minus reference point is zero. In the second
    // the direction (0, 0, -5) is parallel to the up vector (0, 0, 2), and in the third the up
    // vector is zero; both give a zero cross product and so share one message.
    const Case cases[] = {
        {XJVector(1, 2, 3), XJVector(1, 2, 3), XJVector(0, 1, 0),
         "Eye point and view reference point are equal"},
        {XJVector(0, 0, 5), XJVector(0, 0, 0), XJVector(0, 0, 2),
         "Cross product of forward direction and up vector is zero"},
        {XJVector(0, 0, 5), XJVector(0, 0, 0), XJVector(0, 0, 0),
         "Cross product of forward direction and up vector is zero"},
    };
    for (const Case& c : cases)
    {
        Scene s;
        // A valid camera comes first, so that a refusal which reset the matrix would differ from
        // one that keeps it.
        ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 9), XJVector(0, 0, 0), XJVector(0, 1, 0)));
        const XJMatrix4 before = s.nav->GetNavigationMatrixConst();
        // Taken after the valid camera was set, so that a later difference can only come from the
        // refused call.
        const int stamp = s.view.GetChangeStamp();
        TraceToStderr trace;
        EXPECT_FALSE(s.nav->SetEyeVrpUp(c.eye, c.vrp, c.up)) << c.message;
        const std::string out = trace.Finish();
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_TRUE(SameMatrix(s.nav->GetNavigationMatrixConst(), before)) << c.message;
        EXPECT_NE(s.view.GetChangeStamp(), stamp) << c.message; // still touched
    }

    XJMatrix4 out;
    // The identity serves as a marker: if the failing call wrote to its output, IsIdentity below
    // would no longer hold.
    out.SetIdentity();
    TraceToStderr trace;
    // Here a direction is passed instead of two points, so the zero vector is reported under its
    // own message, together with the function's name.
    EXPECT_FALSE(XJLookAtDir(XJVector(0, 0, 0), XJVector(0, 0, 0), XJVector(0, 1, 0), out));
    const std::string text = trace.Finish();
    EXPECT_NE(text.find("Viewing forward direction vector is zero"), std::string::npos) << text;
    EXPECT_NE(text.find("XJLookAtDir"), std::string::npos) << text;
    EXPECT_TRUE(out.IsIdentity());
}

TEST(Navigation, TheCameraReadsBackAsItWasSet)
{
    Scene s;
    // Eye and reference point are 6 apart. Reading back must return the reference point itself, at
    // z = 4, and not just some point along the viewing direction.
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(1, 2, 10), XJVector(1, 2, 4), XJVector(0, 1, 0)));
    EXPECT_FALSE(s.nav->IsDefaultNavigation());
    XJNavigationState state;
    ASSERT_TRUE(s.nav->QueryNavigationState(state));
    ExpectNear(state.GetEyePoint(), XJVector(1, 2, 10), 1e-5f);
    ExpectNear(state.GetReferencePoint(), XJVector(1, 2, 4), 1e-5f);
    ExpectNear(state.GetUpVector(), XJVector(0, 1, 0), 1e-6f);
    XJVector eye, dir, up;
    ASSERT_TRUE(s.nav->GetEyeDirUp(&eye, &dir, &up));
    // (1, 2, 4) - (1, 2, 10) = (0, 0, -6), which comes back with length 1.
    ExpectNear(dir, XJVector(0, 0, -1), 1e-6f);

    // A state that makes no camera changes nothing.
    const XJMatrix4 before = s.nav->GetNavigationMatrixConst();
    // The up vector (0, 0, 3) is parallel to the viewing direction (0, 0, -1), so the state is
    // invalid before it reaches the handler.
    XJNavigationState bad(XJVector(0, 0, 1), XJVector(0, 0, 0), XJVector(0, 0, 3));
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(s.nav->SetNavigationState(bad));
    EXPECT_TRUE(SameMatrix(s.nav->GetNavigationMatrixConst(), before));
    // A direction shorter than 100 is stretched to it.
    XJNavigationState along(XJVector(0, 0, 5), XJVector(0, 0, -2), XJVector(0, 1, 0), true);
    // The last constructor argument makes the second vector a direction. (0, 0, -2) has length 2
    // and is stretched to (0, 0, -100), so the reference point is at 5 - 100 = -95.
    ExpectNear(along.GetReferencePoint(), XJVector(0, 0, -95), 1e-4f);
    EXPECT_TRUE(along.IsValid());
}

TEST(Navigation, ASingularMatrixGivesNoCameraAndNoPanOrWalk)
{
    Scene s;
    XJMatrix4 zero;
    zero.SetZero();
    // The matrix is taken as given, without a refusal; it is the later queries that have to cope
    // with it having no inverse.
    s.nav->SetNavigationMatrix(zero);
    // A marker value: the failing query must leave its outputs unwritten, which the check with
    // tolerance 0 confirms.
    XJVector eye(7, 7, 7);
    EXPECT_FALSE(s.nav->GetEyeVrpUp(&eye, nullptr, nullptr));
    // The output pointers are optional, so a call with none of them simply asks whether there is a
    // camera.
    EXPECT_FALSE(s.nav->GetEyeDirUp(nullptr, nullptr, nullptr));
    ExpectNear(eye, XJVector(7, 7, 7), 0.0f);
    // Filled with values that differ from a default state, because a failed query is expected to
    // reset the state and not to leave it as it was.
    XJNavigationState state(XJVector(1, 1, 1), XJVector(2, 2, 2), XJVector(0, 1, 0));
    EXPECT_FALSE(s.nav->QueryNavigationState(state));
    EXPECT_TRUE(state == XJNavigationState());
    // Without an up vector there is no nearest axis, and the zero vector says so.
    EXPECT_TRUE(s.nav->GetNearestAxisToUp().IsZero(true));
    for (int mode : {XJNavigationHandler::kPan, XJNavigationHandler::kWalk})
    {
        s.nav->StartNavigation(mode, 50, 50);
        EXPECT_FALSE(s.nav->OnMouseMove(60, 40, false)) << mode;
        s.nav->EndNavigation(false);
    }
}

TEST(Navigation, MovesThatDoNothing)
{
    Scene s;
    // Not navigating.
    EXPECT_FALSE(s.nav->OnMouseMove(10, 10, false));
    // The same pixel twice.
    s.nav->StartNavigation(XJNavigationHandler::kRotate, 40, 30);
    // Taken after StartNavigation, so that only the move itself is measured.
    const int stamp = s.view.GetChangeStamp();
    EXPECT_FALSE(s.nav->OnMouseMove(40, 30, false));
    EXPECT_EQ(s.view.GetChangeStamp(), stamp);
    s.nav->EndNavigation(false);
    // Without a start position the first move counts as none.
    s.nav->StartNavigation(XJNavigationHandler::kZoom);
    // This move only supplies the missing start pixel, so the zoom is still 1 afterwards. The next
    // one, from y = 10 to y = 0, has a difference to work with and succeeds.
    EXPECT_FALSE(s.nav->OnMouseMove(70, 10, false));
    EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), 1.0f);
    EXPECT_TRUE(s.nav->OnMouseMove(70, 0, false));
    s.nav->EndNavigation(false);
    // Ending clears the navigating state but not the last mode, which can still be asked for.
    EXPECT_EQ(s.nav->GetLastNavigationMode(), XJNavigationHandler::kZoom);
    EXPECT_FALSE(s.nav->IsNavigating());
    // A viewport without pixels.
    s.view.SetViewport(0, 0, 0, 100);
    // The moves below go to pixels other than the ones before them, so it is the empty viewport
    // that makes them return false and not the rule about the same pixel.
    s.nav->StartNavigation(XJNavigationHandler::kZoom, 0, 50);
    EXPECT_FALSE(s.nav->OnMouseMove(0, 0, false));
    s.view.SetViewport(0, 0, 200, 0);
    EXPECT_FALSE(s.nav->OnMouseMove(0, 20, false));
}

TEST(Navigation, ZoomStepsHalveAndDouble)
{
    struct Case
    {
        // The step is f = (fromY - toY) / 100. A positive f multiplies the zoom by 1 + f, so 50 to
        // 25 gives 1.25. A full drag down gives 0.5, which exactly undoes a full drag up.
        // Inverting swaps the two directions.
        int fromY, toY; // window pixels, y downward, viewport 100 high
        bool invert;
        float factor;
    };
    const Case cases[] = {{0, 100, false, 0.5f},  // f = -1
                          {100, 0, false, 2.0f},  // f = 1: the mouse up magnifies
                          {50, 25, false, 1.25f}, // f = 0.25
                          {100, 0, true, 0.5f}};
    for (const Case& c : cases)
    {
        Scene s;
        // Starting from 2 instead of 1 shows that the step multiplies the current zoom: the first
        // case must end at 2 * 0.5 = 1, not at 0.5.
        s.nav->SetZoomFactor(2.0f);
        s.nav->SetInvertZoom(c.invert);
        s.nav->StartNavigation(XJNavigationHandler::kZoom, 10, c.fromY);
        EXPECT_TRUE(s.nav->OnMouseMove(10, c.toY, false));
        EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), 2.0f * c.factor) << c.fromY << " " << c.toY;
    }
}

TEST(Navigation, ForbiddenNavigations)
{
    {
        Scene s;
        // Pan and walk report a forbidden move by returning false, unlike rotate and zoom in the
        // second block, which return true.
        s.nav->SetAllowPan(false);
        s.nav->StartNavigation(XJNavigationHandler::kPan, 10, 10);
        EXPECT_FALSE(s.nav->OnMouseMove(20, 20, false));
        s.nav->SetAllowWalk(false);
        s.nav->StartNavigation(XJNavigationHandler::kWalk, 10, 10);
        EXPECT_FALSE(s.nav->OnMouseMove(20, 20, false));
    }
    {
        // Forbidden rotate and zoom still touch the view, but move nothing.
        Scene s;
        s.nav->SetAllowRotation(false);
        s.nav->SetAllowZoom(false);
        const XJMatrix4 before = s.nav->GetNavigationMatrixConst();
        s.nav->StartNavigation(XJNavigationHandler::kRotate, 10, 10);
        int stamp = s.view.GetChangeStamp();
        EXPECT_TRUE(s.nav->OnMouseMove(60, 40, false));
        EXPECT_NE(s.view.GetChangeStamp(), stamp);
        EXPECT_TRUE(SameMatrix(s.nav->GetNavigationMatrixConst(), before));
        s.nav->StartNavigation(XJNavigationHandler::kZoom, 10, 10);
        // Read anew after this StartNavigation, so that the rotate move before it cannot account
        // for the difference.
        stamp = s.view.GetChangeStamp();
        EXPECT_TRUE(s.nav->OnMouseMove(10, 0, false));
        EXPECT_NE(s.view.GetChangeStamp(), stamp);
        EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), 1.0f);
    }
}

TEST(Navigation, RotationTurnsAboutTheRotationPoint)
{
    // Both kinds of trackball have to keep the same rules, so the checks are identical for the
    // two.
    for (bool plain : {false, true})
    {
        Scene s;
        ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
        // Lies off the line from the eye to the origin, so a turn about the origin would shift it
        // and be noticed.
        const XJVector p(1, 2, 0);
        s.nav->SetRotationPoint(p, 0);
        s.nav->SetPlainTrackball(plain);
        const XJVector pointBefore = s.Eye(p);
        // A second point, 4 to the right of the first at the same height, shows the turn that the
        // fixed point cannot show.
        const XJVector otherBefore = s.Eye(XJVector(5, 2, 0));
        s.nav->StartNavigation(XJNavigationHandler::kRotate, 100, 50);
        ASSERT_TRUE(s.nav->OnMouseMove(140, 50, false));
        ExpectNear(s.Eye(p), pointBefore, 1e-4f, "the point stays");
        const XJVector otherAfter = s.Eye(XJVector(5, 2, 0));
        // Guards against a drag that does nothing, which would pass the check on the fixed point.
        EXPECT_GT((otherAfter - otherBefore).GetLength(), 1e-2f);
        // A horizontal drag turns about the screen's up: heights stay.
        EXPECT_NEAR(otherAfter.y, otherBefore.y, 1e-4f);
        // The same turn again, by repeating it.
        const XJMatrix4 once = s.nav->GetNavigationMatrixConst();
        // Needs no mouse position: it applies the stored turn once more about the same point, so p
        // still stays where it was.
        ASSERT_TRUE(s.nav->RepeatLastRotation(false));
        EXPECT_FALSE(SameMatrix(s.nav->GetNavigationMatrixConst(), once, 1e-6f));
        ExpectNear(s.Eye(p), pointBefore, 1e-4f, "repeated");
        s.nav->ResetLastRotation();
        // Once the stored rotation is reset there is nothing to repeat, and the call reports that
        // with false.
        EXPECT_FALSE(s.nav->RepeatLastRotation(false));
    }
}

// The turn, in radians, of a 15-pixel drag to the right from (x, y)
// (window pixels, y down), started with or without its position.
float TurnOfADrag(Scene& s, bool cubeOn, bool withPosition, int x, int y)
{
    XJNavigationCube& cube = s.view.GetNavigationCube();
    cube.SetEnabled(cubeOn);
    // 60 pixels square, 10 from the lower right corner: window x 130..189,
    // y 30..89, centre (160, 60).
    cube.SetAnchor(3);
    cube.SetAnchorOffset(10, 10);
    cube.SetViewportSize(60, 60);
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function that returns float.
    EXPECT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
    s.nav->SetRotationPoint(XJVector(0, 0, 0), 0);
    if (withPosition)
        s.nav->StartNavigation(XJNavigationHandler::kRotate, x, y);
    else
    {
        // Without a start position the first move merely fixes the start pixel, so in both
        // variants the measured turn is that of the same 15 pixels.
        s.nav->StartNavigation(XJNavigationHandler::kRotate);
        EXPECT_FALSE(s.nav->OnMouseMove(x, y, false));
    }
    EXPECT_TRUE(s.nav->OnMouseMove(x + 15, y, false));
    s.nav->EndNavigation(false);
    XJVector axis;
    float angle = 0.0f;
    // The last rotation is still available after EndNavigation. Only the size of the angle matters
    // here, since the same turn can be written with the opposite axis and sign.
    s.nav->GetLastRotation().GetAxisAngle(axis, angle);
    return std::fabs(angle);
}

// A rotation begun on the navigation cube turns as a trackball of the
// cube's size about its centre: the same drag turns much further than one
// elsewhere in the view.
TEST(Navigation, ADragOnTheCubeTurnsAsTheCube)
{
    Scene reference;
    // The cube is switched on, but the drag starts at x = 40, far left of its edge at x = 130, so
    // the turn is that of the view's trackball.
    const float elsewhere = TurnOfADrag(reference, true, true, 40, 60);
    // The limits below are multiples of this turn and would mean nothing if it were zero.
    ASSERT_GT(elsewhere, 0.0f);
    // The pixel (160, 60) is the cube's centre. The last case starts at x = 120, 10 pixels left of
    // the cube, and ends at x = 135, which is on it: the start of the drag decides, not where it
    // leads.
    const struct
    {
        const char* what;
        bool cubeOn, withPosition;
        int x, y;
        bool onCube;
    } cases[] = {
        {"started on the cube", true, true, 160, 60, true},
        {"first move on the cube", true, false, 160, 60, true},
        {"cube switched off", false, true, 160, 60, false},
        {"beside the cube", true, true, 120, 60, false},
    };
    // Fifteen pixels are a quarter of the cube's width but only 0.075 of the view's, hence the
    // larger turn. The limits 2.5 and 1.5 leave a gap between them, so no turn can count as both.
    for (const auto& c : cases)
    {
        Scene s;
        const float turn = TurnOfADrag(s, c.cubeOn, c.withPosition, c.x, c.y);
        if (c.onCube)
            EXPECT_GT(turn, 2.5f * elsewhere) << c.what << ": " << turn << " against " << elsewhere;
        else
            EXPECT_LT(turn, 1.5f * elsewhere) << c.what << ": " << turn << " against " << elsewhere;
    }
}

TEST(Navigation, AxisRotationTurnsHalfAroundOverTheWholeWidth)
{
    Scene s;
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
    s.nav->SetRotationPoint(XJVector(0, 0, 0), 0);
    s.nav->SetAxisRotation(true);
    // A half turn about +Y maps (x, y, z) to (-x, y, -z). The place of (-5, 2, 1) is noted before
    // the drag, because (5, 2, -1) has to appear there afterwards.
    const XJVector mirrored = s.Eye(XJVector(-5, 2, 1));
    s.nav->StartNavigation(XJNavigationHandler::kRotate, 0, 30);
    ASSERT_TRUE(s.nav->OnMouseMove(200, 30, false));
    // Half a turn about +Y through the rotation point.
    ExpectNear(s.Eye(XJVector(5, 2, -1)), mirrored, 1e-4f);
    // Half the sensitivity, a quarter turn.
    s.nav->SetRotateSensitivity(0.5f);
    // Noted after the first drag, so the second turn is measured from the camera as it stands now
    // and not from the initial one.
    const XJVector quarter = s.Eye(XJVector(-1, 2, 0));
    // A new start is needed because the last known pixel is still x = 200, from where a move to
    // 200 would be no move.
    s.nav->StartNavigation(XJNavigationHandler::kRotate, 0, 30);
    ASSERT_TRUE(s.nav->OnMouseMove(200, 30, false));
    const XJVector turned = s.Eye(XJVector(0, 2, 1));
    const XJVector other = s.Eye(XJVector(0, 2, -1));
    // A quarter turn about Y brings either (0, 2, 1) or (0, 2, -1) to where (-1, 2, 0) was,
    // depending on its sense. Either is accepted, as the angle is what is tested.
    EXPECT_TRUE((turned - quarter).GetLength() < 1e-4f || (other - quarter).GetLength() < 1e-4f);
}

TEST(Navigation, PanFollowsTheMouseAndWalkComesCloser)
{
    Scene s;
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
    // The draw context has not drawn, so the eye it knows is the origin:
    // the rotation point lies 10 in front of it.
    s.nav->SetRotationPoint(XJVector(0, 0, -10), 0);
    const XJVector before = s.Eye(XJVector(0, 0, 0));
    s.nav->StartNavigation(XJNavigationHandler::kPan, 100, 50);
    // The drag goes 20 pixels right and 10 up, as window y runs downward, so the scene must move
    // towards positive x and y in eye coordinates.
    ASSERT_TRUE(s.nav->OnMouseMove(120, 40, false));
    const XJVector panned = s.Eye(XJVector(0, 0, 0));
    EXPECT_GT(panned.x, before.x);
    EXPECT_GT(panned.y, before.y);
    // Panning shifts parallel to the screen, so the depth must not change.
    EXPECT_NEAR(panned.z, before.z, 1e-5f);
    s.nav->EndNavigation(false);

    s.nav->StartNavigation(XJNavigationHandler::kWalk, 100, 50);
    // At depth 10 the 40-degree frustum is 2 * 10 * tan(20 degrees) = 7.28 high. Ten of 100 pixels
    // are a tenth of that, so the scene comes about 0.728 closer.
    ASSERT_TRUE(s.nav->OnMouseMove(100, 40, false));
    const XJVector walked = s.Eye(XJVector(0, 0, 0));
    // 10 pixels of 100 at depth 10 through a 40-degree frustum.
    EXPECT_NEAR(walked.z - panned.z, 0.1f * 10.0f * 2.0f * 0.36397022f, 1e-4f);
    // The drag was purely vertical, so nothing may shift sideways.
    EXPECT_NEAR(walked.x, panned.x, 1e-5f);
}

TEST(Navigation, ViewFromTakesTheUpVectorItNeeds)
{
    struct Case
    {
        XJVector direction;
        XJVector up;
    };
    // With no up vector given, a view along Z takes +Y as up, while views along X and Y take +Z.
    // For the view along Y this is needed, since an up vector of Y would be parallel to the
    // direction.
    const Case cases[] = {{XJVector(0, 0, 1), XJVector(0, 1, 0)},
                          {XJVector(0, 0, -3), XJVector(0, 1, 0)},
                          {XJVector(1, 0, 0), XJVector(0, 0, 1)},
                          {XJVector(0, -1, 0), XJVector(0, 0, 1)},
                          {XJVector(0, 0, 0), XJVector(0, 1, 0)}}; // zero: along +Z
    for (const Case& c : cases)
    {
        Scene s;
        ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 20), XJVector(0, 0, 0), XJVector(0, 1, 0)));
        s.nav->ViewFrom(c.direction, nullptr);
        XJVector eye, dir, up;
        ASSERT_TRUE(s.nav->GetEyeDirUp(&eye, &dir, &up));
        ExpectNear(up, c.up, 1e-5f);
        // Repeats the fallback for the zero direction, which has no length to normalise by.
        XJVector d = c.direction.IsZero(true) ? XJVector(0, 0, 1) : c.direction;
        d.Normalize();
        // Viewing from a direction means looking against it: (0, 0, -3) gives the viewing
        // direction (0, 0, 1).
        ExpectNear(dir, d * -1.0f, 1e-5f);
        ExpectNear(eye, XJVector(0, 0, 20), 1e-4f); // the eye stays
    }
    Scene s;
    const XJVector given(1, 0, 0);
    // A given up vector takes precedence over the choice made above. This one is perpendicular to
    // the view, so it must come back unchanged.
    s.nav->ViewFrom(XJVector(0, 0, 1), &given);
    XJVector up;
    ASSERT_TRUE(s.nav->GetEyeDirUp(nullptr, nullptr, &up));
    ExpectNear(up, given, 1e-5f);
}

TEST(Navigation, RotateAboutAxisCirclesTheRotationPoint)
{
    Scene s;
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
    s.nav->SetRotationPoint(XJVector(0, 0, 0), 0);
    // Axis 0 is the up vector: a quarter turn takes the eye from (0, 0, 10) to x = 10 or x = -10,
    // and up stays. The checks use the absolute value, so the sense of the turn is left open.
    s.nav->RotateAboutAxis(kHalfPi, 0);
    XJVector eye, vrp, up;
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, &vrp, &up));
    EXPECT_NEAR(eye.GetLength(), 10.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(eye.x), 10.0f, 1e-4f);
    ExpectNear(up, XJVector(0, 1, 0), 1e-5f);
    // Over the top: the up vector turns with the eye.
    s.nav->RotateAboutAxis(kHalfPi, 1);
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, &vrp, &up));
    EXPECT_NEAR(std::fabs(eye.y), 10.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    // Roll keeps the eye.
    const XJVector before = eye;
    // Axis 2 is the viewing direction. It runs through the eye, so a turn about it can only tilt
    // the picture.
    s.nav->RotateAboutAxis(kHalfPi, 2);
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, &vrp, &up));
    ExpectNear(eye, before, 1e-4f);
}

TEST(Navigation, NearestAxisToUp)
{
    struct Case
    {
        XJVector up;
        XJVector axis;
    };
    // The component with the largest absolute value picks the axis and its sign picks the end:
    // -0.9 in z gives -Z. In the last case 0.3 beats 0.2 and -0.1, so it is +Y.
    const Case cases[] = {{XJVector(0.1f, 0.9f, 0.2f), XJVector(0, 1, 0)},
                          {XJVector(0.1f, -0.2f, -0.9f), XJVector(0, 0, -1)},
                          {XJVector(-0.9f, 0.1f, 0.2f), XJVector(-1, 0, 0)},
                          {XJVector(0.2f, 0.3f, -0.1f), XJVector(0, 1, 0)}};
    for (const Case& c : cases)
    {
        Scene s;
        // Look along an axis across the up vector.
        XJVector across = c.up.Cross(XJVector(0.3f, 0.2f, 0.1f));
        // The cross product is perpendicular to the up vector, so the camera can take over that up
        // vector's direction as it is instead of having to straighten it first.
        ASSERT_TRUE(s.nav->SetEyeDirUp(XJVector(0, 0, 0), across, c.up));
        ExpectNear(s.nav->GetNearestAxisToUp(), c.axis, 0.0f);
    }
}

TEST(Navigation, RotationPointModes)
{
    Scene s({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 0), XJVector(0, 4, 0)});
    // The eye is 20 in front of the centre of the 10 x 4 quad; the depths below follow from this.
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(5, 2, 20), XJVector(5, 2, 0), XJVector(0, 1, 0)));
    s.nav->SetRotationPoint(XJVector(5, 2, 0), 0);
    const XJMatrix4 before = s.nav->GetNavigationMatrixConst();
    // Mode 0 never moves the camera.
    s.nav->SetRotationPoint(XJVector(5, 2, -10), 0);
    EXPECT_TRUE(SameMatrix(s.nav->GetNavigationMatrixConst(), before));
    EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), 1.0f);
    s.nav->SetRotationPoint(XJVector(5, 2, 0), 0);

    // Mode 1: the eye moves so the new point lies at the depth the old one
    // had, and the zoom keeps the picture's scale at the new point.
    s.nav->SetRotationPoint(XJVector(5, 2, 5), 1);
    XJVector eye;
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, nullptr, nullptr));
    ExpectNear(eye, XJVector(5, 2, 25), 1e-4f);
    EXPECT_NEAR(s.nav->GetZoomFactor(), 20.0f / 15.0f, 1e-5f);
    ExpectNear(s.nav->GetRotationPoint(), XJVector(5, 2, 5), 0.0f);

    // A point at the eye leaves no scale to keep: the zoom stays finite.
    const float zoom = s.nav->GetZoomFactor();
    // The eye is at exactly this point, so the depth to divide by is 0. The zoom must keep its
    // last value.
    s.nav->SetRotationPoint(XJVector(5, 2, 25), 1);
    EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), zoom);
    s.nav->SetRotationPoint(XJVector(5, 2, 5), 0);
    // Sets a known camera again, so that the next check does not depend on where the previous call
    // left the eye.
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(5, 2, 25), XJVector(5, 2, 0), XJVector(0, 1, 0)));

    // Mode -1 only when zooming is allowed.
    s.nav->SetAllowZoom(false);
    // With the eye movement of mode 1 the eye would go from z = 25 to z = 20. As zooming is
    // forbidden it stays, but the rotation point is still taken over.
    s.nav->SetRotationPoint(XJVector(5, 2, 0), -1);
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, nullptr, nullptr));
    ExpectNear(eye, XJVector(5, 2, 25), 1e-4f);
    ExpectNear(s.nav->GetRotationPoint(), XJVector(5, 2, 0), 0.0f);
}

TEST(Navigation, FitViewPutsTheBoxInFront)
{
    Scene s({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 0), XJVector(0, 4, 0)});
    // The camera starts well to the side of the quad, so the fit has to shift it sideways as well
    // as change its distance.
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(30, -7, 50), XJVector(30, -7, 0), XJVector(0, 1, 0)));
    s.nav->FitView(false, 1.0f);
    XJVector eye, dir;
    ASSERT_TRUE(s.nav->GetEyeDirUp(&eye, &dir, nullptr));
    // The centre lies straight ahead; the direction is kept.
    ExpectNear(dir, XJVector(0, 0, -1), 1e-5f);
    EXPECT_NEAR(eye.x, 5.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 2.0f, 1e-4f);
    // Half the diagonal seen under half the 40-degree angle.
    const float r = 0.5f * std::sqrt(100.0f + 16.0f + 0.01f);
    // The sphere around the box, of radius r = 5.39, touches the sides of the view at the distance
    // r / sin(20 degrees), about 15.75. The 0.01 under the root is the square of the flat side,
    // which is widened to 0.1.
    EXPECT_NEAR(eye.z, r / std::sin(20.0f * 3.1415927f / 180.0f), 1e-2f);
}

TEST(Navigation, FitZoomLeavesTheEyeAndScalesTheView)
{
    for (bool perspective : {true, false})
    {
        Scene s({XJVector(0, 0, 0), XJVector(10, 0, 0), XJVector(10, 4, 0), XJVector(0, 4, 0)});
        s.view.SetPerspectiveProjection(perspective, false);
        ASSERT_TRUE(
            s.nav->SetEyeVrpUp(XJVector(8, 2, 20), XJVector(8, 2, 0), XJVector(0, 1, 0)));
        // With true the fit is made by the zoom instead of the distance, and 0.8 is the share of
        // the view to fill.
        s.nav->FitView(true, 0.8f);
        XJVector eye;
        ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, nullptr, nullptr));
        // Only moved across, onto the line through the centre.
        ExpectNear(eye, XJVector(5, 2, 20), 1e-4f);
        float expected = 0.0f;
        if (perspective)
        {
            // The widest corner across, through its tangent against the
            // view's half width (aspect 2 on the 40-degree height), beats
            // the one upwards; the nearest corners lie 0.05 in front of z = 0;
            // 0.9 leaves a border, as in parallel projection.
            const float halfWidth = 2.0f * std::tan(20.0f * 3.1415927f / 180.0f);
            // The tangent across is 5 / 19.95 = 0.2506 against a half width of 0.728, which gives
            // a zoom of about 2.09. Upwards the same sum gives about 5.8 * 0.45 = 2.6, so the
            // width is what limits the zoom.
            expected = 0.8f * 0.9f * halfWidth / (5.0f / 19.95f);
        }
        else
        {
            const float* e = s.view.GetFrustumExtents();
            // The box reaches 5 to the side and 2 upwards from its centre. The smaller ratio
            // belongs to the side that meets the edge of the view first.
            expected = 0.8f * 0.9f * std::min(e[2] / 5.0f, e[3] / 2.0f);
        }
        // The tolerance is relative because the expected zoom depends on the projection.
        EXPECT_NEAR(s.nav->GetZoomFactor(), expected, 1e-3f * expected) << perspective;
    }
}

TEST(Navigation, FitZoomOnAPointInParallelProjection)
{
    // Four equal corners make a box without extent, so there is no size to divide the view by.
    Scene s({XJVector(2, 2, 2), XJVector(2, 2, 2), XJVector(2, 2, 2), XJVector(2, 2, 2)});
    s.view.SetPerspectiveProjection(false, false);
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
    s.nav->FitView(true, 0.5f);
    // The zoom then starts from 1 and takes only the border and the requested share: 0.9 * 0.5 =
    // 0.45.
    EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), 0.9f * 0.5f);
}

TEST(Navigation, EnsureEyeDistanceBacksAwayAndKeepsTheScale)
{
    Scene s({XJVector(0, 0, 0), XJVector(8, 0, 0), XJVector(8, 6, 0), XJVector(0, 6, 0)});
    struct RedrawCount : XJViewRedrawHandler
    {
        int calls = 0;
        // Only counts the requests, as the number of redraws is part of what is tested.
        void Redraw(bool) override { ++calls; }
    } redraws;
    s.view.SetRedrawHandler(&redraws);
    // The eye 2 in front of the centre; the diagonal is 10 (the flat side
    // is widened to 0.08).
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(4, 3, 2), XJVector(4, 3, 0), XJVector(0, 1, 0)));
    s.nav->SetRotationPoint(XJVector(4, 3, 0), 0);
    const float diagonal = std::sqrt(64.0f + 36.0f + 0.0064f);
    // The argument is a multiple of the box diagonal: 1 asks for a distance of about 10, and the
    // eye is only 2 away.
    s.nav->EnsureEyeDistance(1.0f);
    XJVector eye, vrp;
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, &vrp, nullptr));
    ExpectNear(eye, XJVector(4, 3, diagonal), 1e-3f);
    // The distance grows from 2 to about 10, so the zoom must grow fivefold to keep the size of
    // the picture.
    EXPECT_NEAR(s.nav->GetZoomFactor(), diagonal / 2.0f, 1e-3f);
    EXPECT_EQ(redraws.calls, 1);

    // Far enough already: only the redraw.
    const XJMatrix4 before = s.nav->GetNavigationMatrixConst();
    // Half a diagonal is about 5 and the eye is already 10 away, so it must not be pulled closer.
    s.nav->EnsureEyeDistance(0.5f);
    EXPECT_TRUE(SameMatrix(s.nav->GetNavigationMatrixConst(), before));
    EXPECT_EQ(redraws.calls, 2);

    // Without zooming the eye still backs away, the zoom stays.
    s.nav->SetZoomFactor(1.0f);
    s.nav->SetAllowZoom(false);
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(4, 3, 2), XJVector(4, 3, 0), XJVector(0, 1, 0)));
    s.nav->EnsureEyeDistance(1.0f);
    EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), 1.0f);
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, nullptr, nullptr));
    EXPECT_NEAR(eye.z, diagonal, 1e-3f);
}

TEST(Navigation, TrackballSphere)
{
    // Within the sphere the height is sqrt(0.8 * 0.8 - d * d), where d is the distance from the
    // centre: 0.8 at d = 0 and sqrt(0.39) at d = 0.5. At d = 1 the root would be negative; the
    // expected 0.32 there is 0.8 * 0.8 / 2 divided by d.
    EXPECT_FLOAT_EQ(XJTrackballProjectToSphere(0.0f, 0.0f), 0.8f);
    EXPECT_NEAR(XJTrackballProjectToSphere(0.3f, 0.4f), std::sqrt(0.64f - 0.25f), 1e-6f);
    EXPECT_NEAR(XJTrackballProjectToSphere(0.6f, 0.8f), 0.32f, 1e-6f);
    XJMatrix4 identity;
    identity.SetIdentity();
    XJQuaternion q(1, 0, 0, 0);
    // Two equal points span no axis, so this must give exactly no rotation, with w = 1.
    XJTrackball(q, identity, 0.2f, 0.2f, 0.2f, 0.2f, 1.0f);
    EXPECT_EQ(q.w, 1.0f);
    XJTrackball(q, identity, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f);
    // A drag to the right turns about +y.
    EXPECT_GT(q.y, 0.0f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
}

TEST(Navigation, GroupGivesAFreshHandlerTheSameCamera)
{
    Scene a;
    // An oblique view whose up vector is not perpendicular to it, so that the comparison covers a
    // full rotation and not just a shift.
    ASSERT_TRUE(a.nav->SetEyeVrpUp(XJVector(3, -4, 12), XJVector(1, 1, 0), XJVector(0, 0, 1)));
    a.nav->SetZoomFactor(2.5f);
    a.nav->SetRotateSensitivity(0.5f);
    a.nav->SetWalkSensitivity(3.0f);
    // Two permissions are withdrawn and two left, so a group that mixed them up would show in the
    // checks below.
    a.nav->SetAllowPan(false);
    a.nav->SetAllowRotation(false);
    a.nav->SetRotationPoint(XJVector(1, 2, 3), 0);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(a.nav->GetPropertyGroup(group));
    EXPECT_EQ(group.GetType(), 105);

    Scene b;
    ASSERT_TRUE(b.nav->ApplyPropertyGroup(group));
    // Compared without tolerance: the camera rebuilt from the group must match element for
    // element.
    EXPECT_TRUE(SameMatrix(b.nav->GetNavigationMatrixConst(), a.nav->GetNavigationMatrixConst()));
    EXPECT_FLOAT_EQ(b.nav->GetZoomFactor(), 2.5f);
    EXPECT_FLOAT_EQ(b.nav->GetRotateSensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(b.nav->GetWalkSensitivity(), 3.0f);
    EXPECT_TRUE(b.nav->GetAllowZoom());
    EXPECT_TRUE(b.nav->GetAllowWalk());
    EXPECT_FALSE(b.nav->GetAllowPan());
    EXPECT_FALSE(b.nav->GetAllowRotation());
    ExpectNear(b.nav->GetRotationPoint(), XJVector(1, 2, 3), 0.0f);
    EXPECT_FALSE(b.nav->IsDefaultNavigation());

    // Through the view's own groups as well.
    XJPropertyGroupAPI all;
    ASSERT_TRUE(a.view.GetAllPropertyGroups(all));
    Scene c;
    ASSERT_TRUE(c.view.ApplyAllPropertyGroups(all));
    EXPECT_TRUE(SameMatrix(c.nav->GetNavigationMatrixConst(), a.nav->GetNavigationMatrixConst()));
    EXPECT_FLOAT_EQ(c.nav->GetZoomFactor(), 2.5f);
}

TEST(Navigation, GroupSetsTheCameraOnlyWithAllThreeVectors)
{
    Scene s;
    const XJMatrix4 before = s.nav->GetNavigationMatrixConst();
    XJPropertyGroupAPI partial;
    partial.SetGroupType(105);
    partial.SetVector(4009, XJVector(0, 0, 5), true);
    partial.SetVector(4010, XJVector(0, 0, 0), true);
    // An incomplete camera is no error: the group is accepted and the camera is left as it is.
    ASSERT_TRUE(s.nav->ApplyPropertyGroup(partial));
    EXPECT_TRUE(SameMatrix(s.nav->GetNavigationMatrixConst(), before));

    partial.SetVector(4011, XJVector(0, 1, 0), true);
    // The same group with its third vector added now sets the camera, which shows that only the
    // missing vector had held it back.
    ASSERT_TRUE(s.nav->ApplyPropertyGroup(partial));
    XJVector eye;
    ASSERT_TRUE(s.nav->GetEyeVrpUp(&eye, nullptr, nullptr));
    ExpectNear(eye, XJVector(0, 0, 5), 1e-5f);
}

TEST(Navigation, ResetKeepsTheRotationPoint)
{
    Scene s;
    ASSERT_TRUE(s.nav->SetEyeVrpUp(XJVector(0, 0, 5), XJVector(0, 0, 0), XJVector(0, 1, 0)));
    // The settings here differ from the defaults, so that each check after Reset can tell a
    // restored value from one that was never changed.
    s.nav->SetRotationPoint(XJVector(1, 1, 1), 0);
    s.nav->SetZoomFactor(4.0f);
    s.nav->SetAllowWalk(false);
    s.nav->Reset();
    EXPECT_TRUE(s.nav->GetNavigationMatrixConst().IsIdentity());
    EXPECT_FLOAT_EQ(s.nav->GetZoomFactor(), 1.0f);
    EXPECT_TRUE(s.nav->GetAllowWalk());
    EXPECT_TRUE(s.nav->IsDefaultNavigation());
    ExpectNear(s.nav->GetRotationPoint(), XJVector(1, 1, 1), 0.0f);
}

} // namespace test_navigation
