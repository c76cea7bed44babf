// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBitmapFont.h"
#include "XJOClipPlanes.h"
#include "XJOConstants.h"
#include "XJODrawContext.h"
#include "XJOPartitionerPlanes.h"
#include "XJOPlane.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

#include <GL/glu.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace test_gl_draw_context
{

// Runs a draw context on a live 64 by 48 GL window and checks its return values and getters
// against what glGet and read-back pixels report. Many tests change GL directly between two calls,
// which tells a request that was sent from one the draw context answered out of its own records.
// The tests work on the fixture's m_dc and m_rc and need that context current. A modelview changed
// with plain GL calls counts for m_dc's geometry queries only after ReadModelviewMatrix.
const int kWidth = 64;
const int kHeight = 48;

class GlDrawContext : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // An ASSERT inside a helper leaves only the helper, so the wrapper is what stops SetUp
        // when attaching fails.
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(kWidth, kHeight));
    }

    // GL returns matrices column by column, so out[11] is the bottom row of the third column: -1
    // for a glFrustum matrix, 0 for glOrtho or the identity. The tests tell perspective from
    // parallel by that element.
    void GLProjection(double out[16]) { glGetDoublev(GL_PROJECTION_MATRIX, out); }
};

TEST_F(GlDrawContext, ViewportSentOnlyOnChangeInModeZero)
{
    ASSERT_TRUE(m_dc.SetViewport(1, 2, 30, 20, 0));
    EXPECT_EQ(30, m_dc.GetViewportSize().first);
    EXPECT_EQ(2, m_dc.GetViewportOrigin().second);
    // Behind the cache's back: mode 0 with the cached values leaves GL alone.
    glViewport(0, 0, 5, 5);
    ASSERT_TRUE(m_dc.SetViewport(1, 2, 30, 20, 0));
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    // A width of 5 means the repeated request was answered from the cache; 30 would mean it was
    // sent.
    EXPECT_EQ(5, v[2]);
    // Mode 255 adopts what GL has.
    ASSERT_TRUE(m_dc.SetViewport(9, 9, 9, 9, 255));
    // The four 9s are ignored in this mode; the size comes from the 5 by 5 viewport set directly
    // above.
    EXPECT_EQ(5, m_dc.GetViewportSize().first);
    // Any other mode always sends.
    ASSERT_TRUE(m_dc.SetViewport(1, 2, 30, 20, 1));
    glGetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(30, v[2]);
}

// A push saves the viewport in force and then sets the new one. The second push overwrites the
// saved 64 by 48 with 10 by 10, so the first size cannot be recovered.
TEST_F(GlDrawContext, PushAndPopViewport)
{
    EXPECT_FALSE(m_dc.PopViewport());
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 64, 48, 1));
    m_dc.PushViewport(1, 1, 10, 10);
    m_dc.PushViewport(2, 2, 20, 20);
    // One saved viewport, not a stack: both pops restore the second push's.
    EXPECT_TRUE(m_dc.PopViewport());
    EXPECT_EQ(10, m_dc.GetViewportSize().first);
    EXPECT_TRUE(m_dc.PopViewport());
    EXPECT_EQ(10, m_dc.GetViewportSize().first);
    // Pops are still counted against pushes: two pushes allow two pops, and the third is refused
    // although a saved viewport was there.
    EXPECT_FALSE(m_dc.PopViewport());
}

// Without a current context the setters return false and drop what they remembered, so that the
// next accepted call cannot be skipped on the strength of stale values.
TEST_F(GlDrawContext, NotCurrentRefusesAndForgetsWithoutGLCalls)
{
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 64, 48, 1));
    ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-1, -1, 1, 1), 0, 1.0f, 10.0f));
    m_rc->ReleaseCurrent();
    EXPECT_FALSE(m_dc.SetViewport(1, 1, 2, 2, 1));
    EXPECT_FALSE(m_dc.SetProjection(false, XJRectF(-2, -2, 2, 2), 1, 1.0f, 5.0f));
    EXPECT_TRUE(m_dc.IsViewportInvalid());
    EXPECT_TRUE(m_dc.IsDirty());
    // INT_MAX for sizes and FLT_MAX for distances mark values that are not known; code that reads
    // these getters after a refusal must not calculate with them.
    EXPECT_EQ(INT_MAX, m_dc.GetViewportSize().first);
    EXPECT_FALSE(m_dc.IsPerspective());
    float n = 0, f = 0;
    m_dc.GetNearFar(&n, &f);
    EXPECT_EQ(FLT_MAX, n);
    // GL kept what it had.
    ASSERT_TRUE(m_dc.MakeCurrent());
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    // Still the 64 set before the release, not the 2 that was refused.
    EXPECT_EQ(64, v[2]);
    double p[16];
    GLProjection(p);
    EXPECT_DOUBLE_EQ(-1.0, p[11]); // still the frustum
}

TEST_F(GlDrawContext, ProjectionSentOnceUntilDirty)
{
    const XJRectF extents(-1, -1, 1, 1);
    ASSERT_TRUE(m_dc.SetProjection(true, extents, 0, 1.0f, 10.0f));
    EXPECT_TRUE(m_dc.IsPerspective());
    double p[16];
    GLProjection(p);
    EXPECT_DOUBLE_EQ(-1.0, p[11]);
    // For extents -1 to 1 and a near distance of 1, element 0 is 2 * 1 / (1 - -1) = 1, in GL and
    // in the draw context's own copy.
    EXPECT_DOUBLE_EQ(p[0], m_dc.GetProjectionMatrixD()[0]);

    // Loads the identity without telling the draw context. The matrix mode goes back to modelview
    // afterwards because later calls work on whichever matrix is selected.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    ASSERT_TRUE(m_dc.SetProjection(true, extents, 0, 1.0f, 10.0f));
    GLProjection(p);
    EXPECT_DOUBLE_EQ(0.0, p[11]); // cached: nothing sent

    // Marking the context dirty is how a caller who changed GL directly forces the same projection
    // to be sent again.
    m_dc.SetDirty(true);
    ASSERT_TRUE(m_dc.SetProjection(true, extents, 0, 1.0f, 10.0f));
    GLProjection(p);
    EXPECT_DOUBLE_EQ(-1.0, p[11]);

    // Mode 255 adopts a projection set by the caller.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 4, 0, 4, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    ASSERT_TRUE(m_dc.SetProjection(false, XJRectF(0, 0, 4, 4), 255, -1.0f, 1.0f));
    // The value is read from GL's matrix: 2 / (4 - 0) = 0.5 for the glOrtho call above.
    EXPECT_DOUBLE_EQ(0.5, m_dc.GetProjectionMatrixD()[0]);
}

// Begin saves the projection, the zoom factor and the modelview matrix, and End puts them back.
// Each accepted Begin needs exactly one End; an End without a Begin returns false.
TEST_F(GlDrawContext, OverlayRestoresProjectionAndRefusesNesting)
{
    EXPECT_FALSE(m_dc.EndOverlay2D());
    ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
    ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-1, -1, 1, 1), 0, 1.0f, 10.0f));
    m_dc.SetZoomFactor(2.0f);
    // This lands in the modelview matrix, so it relies on SetProjection leaving that matrix mode
    // selected. The -3 is looked for again after the overlay ends.
    glTranslatef(0.0f, 0.0f, -3.0f);
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

    ASSERT_TRUE(m_dc.BeginOverlay2D());
    EXPECT_FALSE(m_dc.IsPerspective());
    EXPECT_EQ(1.0f, m_dc.GetZoomFactor());
    // The 2D overlay measures in pixels: its extents run to x = 64, the viewport width.
    EXPECT_FLOAT_EQ(static_cast<float>(kWidth), m_dc.GetProjectionExtents().x2);
    // A second Begin is refused: no push, depth stays 1.
    EXPECT_FALSE(m_dc.BeginOverlayNormalized());
    EXPECT_EQ(1, m_dc.GetOverlayDepth());
    GLint depthInside = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthInside);
    // Only the accepted Begin pushed a matrix. Had the refused one pushed too, the single End
    // below would leave the stack one level too deep.
    EXPECT_EQ(depthBefore + 1, depthInside);

    ASSERT_TRUE(m_dc.EndOverlay2D());
    EXPECT_EQ(0, m_dc.GetOverlayDepth());
    EXPECT_TRUE(m_dc.IsPerspective());
    EXPECT_EQ(2.0f, m_dc.GetZoomFactor());
    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthBefore, depthAfter);
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    // Element 14 is the z translation, so the scene's own modelview is back.
    EXPECT_FLOAT_EQ(-3.0f, mv[14]);
    double p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    EXPECT_DOUBLE_EQ(-1.0, p[11]);
    EXPECT_FALSE(m_dc.EndOverlay2D());
}

TEST_F(GlDrawContext, WorldToWindowAndUnProjectRoundTrip)
{
    ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
    ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-0.5f, -0.4f, 0.5f, 0.4f), 0, 1.0f, 100.0f));
    glTranslatef(0.3f, -0.2f, -10.0f);
    // The translation went straight to GL; until it is read back, both projections below would
    // work with the old matrix.
    ASSERT_TRUE(m_dc.ReadModelviewMatrix());

    const XJVector point(1.0f, 2.0f, -3.0f);
    int window[2];
    double depth = -1.0;
    // The point lies at (1.3, 1.8, -13) in eye space. The view is 13 units wide there, so x falls
    // at (1.3 / 6.5 + 1) / 2 * 64 = 38.4 pixels and is rounded to a whole one.
    ASSERT_TRUE(m_dc.WorldToWindow(point, window, &depth));
    EXPECT_GT(depth, 0.0);
    EXPECT_LT(depth, 1.0);
    XJVector back;
    // The depth from WorldToWindow has to be passed back in, since a window position alone stands
    // for a whole line of points. One pixel is about 0.2 units wide at this distance, hence the
    // tolerance.
    ASSERT_TRUE(m_dc.UnProject(window, back, depth));
    // Within the half pixel the window position was rounded to.
    EXPECT_NEAR(point.x, back.x, 0.2f);
    EXPECT_NEAR(point.y, back.y, 0.2f);
    EXPECT_NEAR(point.z, back.z, 0.2f);

    // Valid columns are 0 to 63, so x = 64 is the first one outside.
    const int outside[2] = {kWidth, 0};
    EXPECT_FALSE(m_dc.UnProject(outside, back, 0.5));
    // A point nearly in the eye plane projects far beyond any window.
    EXPECT_FALSE(m_dc.WorldToWindow(XJVector(5.0f, 0.0f, 10.0f - 1e-7f), window, nullptr));
}

TEST_F(GlDrawContext, EyeDirectionLiftAndSingularModelview)
{
    ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-1, -1, 1, 1), 0, 1.0f, 101.0f));
    glTranslatef(0.0f, 0.0f, -10.0f);
    ASSERT_TRUE(m_dc.ReadModelviewMatrix());
    XJVector eye = m_dc.GetEyePosition();
    // The eye is the origin taken through the inverse modelview: moving the scene by -10 puts the
    // eye at +10.
    EXPECT_FLOAT_EQ(10.0f, eye.z);

    XJVector d;
    // FLT_MAX stands for a scene size that is not set. The direction is then refused, but d still
    // receives the default of straight down the negative z axis.
    m_dc.SetSceneSize(FLT_MAX);
    EXPECT_FALSE(m_dc.GetViewDirection(d));
    EXPECT_EQ(XJVector(0.0f, 0.0f, -1.0f), d);
    m_dc.SetSceneSize(4.0f);
    ASSERT_TRUE(m_dc.GetViewDirection(d));
    EXPECT_FLOAT_EQ(-1.0f, d.z);

    XJVector lift;
    m_dc.GetLiftVector(lift, 1.0f);
    EXPECT_NEAR(0.03f, lift.GetLength(), 1e-6f);
    // The eye is at z = 10, so a lift toward it has a positive z. The lift moves geometry nearer
    // to the viewer.
    EXPECT_GT(lift.z, 0.0f); // toward the eye

    // A singular modelview keeps the old inverse and eye.
    glScalef(0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(m_dc.ReadModelviewMatrix());
    EXPECT_FLOAT_EQ(10.0f, m_dc.GetEyePosition().z);
}

TEST_F(GlDrawContext, PixelSizesAndPlanes)
{
    ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
    // 0.01 per pixel on the near plane 1 away.
    ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-0.32f, -0.24f, 0.32f, 0.24f), 0, 1.0f, 100.0f));
    m_dc.SetZoomFactor(1.0f);
    ASSERT_TRUE(m_dc.ReadModelviewMatrix());
    // Pixel size grows with distance: 0.01 * 10 = 0.1.
    EXPECT_NEAR(0.1f, m_dc.GetPixelSizeAt(XJVector(0.0f, 0.0f, -10.0f)), 1e-5f);
    // The inverse question: a length of 1 covers 10 pixels where a pixel measures 0.1, which is 10
    // away.
    EXPECT_NEAR(10.0f, m_dc.GetDistanceForPixelSize(1.0f, 10.0f), 1e-3f);
    // The result is the distance times the fraction, 10 * 0.5, and not half of the 6.4 units the
    // view is wide there.
    EXPECT_NEAR(5.0f, m_dc.GetViewFractionSize(XJVector(0.0f, 0.0f, -10.0f), 0.5f), 1e-5f);

    XJPlane nearPlane(0, 0, 0, 7), farPlane(0, 0, 0, 7);
    ASSERT_TRUE(m_dc.GetNearFarPlanes(&nearPlane, &farPlane));
    // The near plane lies at z = -1 and the far plane at z = -100, so points with those z values
    // evaluate to 0 whatever their x and y.
    EXPECT_NEAR(0.0f, nearPlane.Evaluate(XJVector(3.0f, 1.0f, -1.0f)), 1e-5f);
    EXPECT_NEAR(0.0f, farPlane.Evaluate(XJVector(3.0f, 1.0f, -100.0f)), 1e-3f);

    XJPartitionerPlanes planes;
    ASSERT_TRUE(m_dc.GetFrustumPlanes(&planes, true));
    EXPECT_EQ(6, planes.GetNumPlanes());

    ASSERT_TRUE(m_dc.SetProjection(false, XJRectF(-1, -1, 1, 1), 0, 0.0f, 1.0f));
    // Four different coefficients, so that a write by the refused call would show.
    XJPlane untouched(1, 2, 3, 4);
    // A parallel projection has neither near and far planes nor frustum planes to give here; both
    // calls return false and the output plane keeps its values.
    EXPECT_FALSE(m_dc.GetNearFarPlanes(&untouched, nullptr));
    EXPECT_EQ(2.0f, untouched.b);
    EXPECT_FALSE(m_dc.GetFrustumPlanes(&planes, false));
}

TEST_F(GlDrawContext, ClearAndClipPlanes)
{
    glViewport(0, 0, kWidth, kHeight);
    const XJColor red(255, 0, 0);
    m_dc.Clear(&red);
    EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::ReadPixel(3, 3), 255, 0, 0));
    const float plane[4] = {1, 0, 0, 0};
    m_dc.SetClipPlane(2, plane);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE2));
    // A null plane switches the clip plane off.
    m_dc.SetClipPlane(2, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE2));
}

// What an overlay draws is not cut by the scene's clip planes, however many
// the context offers; its End switches back on those that were on, and only
// those.
TEST_F(GlDrawContext, OverlaysDrawUncutByTheSceneClipPlanes)
{
    const int n = XJClipPlaneManager::GetMaxClipPlanes();
    // GL promises at least six clip planes.
    ASSERT_GE(n, 6);
    ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
    ASSERT_TRUE(m_dc.SetProjection(false, XJRectF(-1, -1, 1, 1), 0, -1.0f, 1.0f));
    // Every plane but the second keeps nothing.
    const float nothing[4] = {0, 0, 0, -1};
    // Leaving plane 1 off gives End something it must not switch on.
    for (int i = 0; i < n; ++i)
        m_dc.SetClipPlane(i, i == 1 ? nullptr : nothing);
    const XJColor black(0, 0, 0);
    for (const bool normalized : {false, true})
    {
        // Both kinds of overlay are closed by the same EndOverlay2D.
        ASSERT_TRUE(normalized ? m_dc.BeginOverlayNormalized() : m_dc.BeginOverlay2D());
        for (int i = 0; i < n; ++i)
            EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + i)) << i;
        m_dc.Clear(&black);
        glColor3ub(0, 255, 0);
        if (normalized)
            glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        else
            glRectf(0.0f, 0.0f, float(kWidth), float(kHeight));
        EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::ReadPixel(kWidth / 2, kHeight / 2), 0,
                                             255, 0));
        ASSERT_TRUE(m_dc.EndOverlay2D());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0 + i) == GL_TRUE, i != 1) << i;
    }
    // Back in the scene the planes cut again.
    m_dc.Clear(&black);
    glColor3ub(0, 255, 0);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    // The rectangle covers the whole view, so a black pixel can only come from clipping.
    EXPECT_TRUE(
        gl_test_util::NearColour(gl_test_util::ReadPixel(kWidth / 2, kHeight / 2), 0, 0, 0));
    for (int i = 0; i < n; ++i)
        m_dc.SetClipPlane(i, nullptr);
}

// Material defaults reach both faces; two-sided back values reach GL_BACK.
TEST_F(GlDrawContext, MaterialFaces)
{
    auto read = [](GLenum face, GLenum what) {
        float v[4] = {-1, -1, -1, -1};
        glGetMaterialfv(face, what, v);
        return XJColorRGBA(v[0], v[1], v[2], v[3]);
    };
    // GL starts out with the very values of the default material, so red goes in first; otherwise
    // the checks below would pass even if nothing was sent.
    XJGLMaterial red;
    red.SetFromColor(XJColorRGBA(1, 0, 0, 1));
    red.m_frontShininess = 30;
    red.Apply();
    XJGLMaterial defaults;
    XJGLMaterialApply(defaults);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        EXPECT_EQ(XJColorRGBA(0.2f, 0.2f, 0.2f, 1), read(face, GL_AMBIENT));
        EXPECT_EQ(XJColorRGBA(0.8f, 0.8f, 0.8f, 1), read(face, GL_DIFFUSE));
        float shininess = -1;
        glGetMaterialfv(face, GL_SHININESS, &shininess);
        EXPECT_EQ(0.0f, shininess);
    }

    XJGLMaterial two = defaults;
    two.m_bTwoSided = true;
    two.m_backDiffuse = XJColorRGBA(0, 0, 1, 1);
    two.m_backShininess = 50;
    two.Apply();
    EXPECT_EQ(XJColorRGBA(0, 0, 1, 1), read(GL_BACK, GL_DIFFUSE));
    EXPECT_EQ(XJColorRGBA(0.8f, 0.8f, 0.8f, 1), read(GL_FRONT, GL_DIFFUSE));
    float shininess = -1;
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    EXPECT_EQ(50.0f, shininess);

    // One-sided: back values changed by hand are not sent.
    XJGLMaterial one = defaults;
    one.m_backDiffuse = XJColorRGBA(0, 1, 0, 1);
    one.Apply();
    // The back face was blue from the two-sided material. Reading 0.8 shows that a one-sided
    // material sends its front values to both faces rather than leaving the back alone.
    EXPECT_EQ(XJColorRGBA(0.8f, 0.8f, 0.8f, 1), read(GL_BACK, GL_DIFFUSE));
}

// Detaching hands the context pointer back to the caller and clears it in the fonts, so no font is
// left pointing at a context the draw context no longer uses. Attaching binds the same font object
// again.
TEST_F(GlDrawContext, DetachReleasesAndRebindsFonts)
{
    XJBitmapFont* font = m_dc.GetFont(0);
    EXPECT_EQ(m_rc, font->GetRenderContext());
    EXPECT_EQ(m_rc, m_dc.DetachRenderContext());
    EXPECT_EQ(nullptr, font->GetRenderContext());
    EXPECT_EQ(nullptr, m_dc.GetRenderContext());
    m_dc.SetRenderContext(m_rc);
    EXPECT_EQ(m_rc, font->GetRenderContext());
}

} // namespace test_gl_draw_context
