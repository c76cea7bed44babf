// The drop shadow on a real context: a frame with the shadow has darker
// pixels under the model (both texture passes), and the blur shader
// compiles, is kept while its kernel width stays and is rebuilt when it
// changes.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "engine/CommaLocale.h"
#include "engine/OneQuadFrameSet.h"

#include "XJOClipPlanes.h"
#include "XJODrawContext.h"
#include "XJODropShadow.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJORenderTexture.h"
#include "XJOShaderProgram.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include "gl_test_util.h"

#include <cmath>
#include <vector>

namespace test_gl_drop_shadow
{
using gl_test_util::GLWindow;

const int kSize = 64;

class GlDropShadow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kSize, kSize));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kSize, kSize);
        // A 2 x 2 square rising from z = 0 to z = 1, seen from high above;
        // its shadow falls on a plane under it, normal to z.
        m_view.AddFrameSet(one_quad_frame_set::MakeOneQuadFrameSet(
            {XJVector(-1, -1, 0), XJVector(1, -1, 0), XJVector(1, 1, 1), XJVector(-1, 1, 1)}));
        ASSERT_TRUE(m_view.GetNavigationHandler()->SetEyeVrpUp(
            XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
        m_shadow.SetType(XJDropShadow::kFollowModel);
        m_view.SetClipDistances(0.5f, 50.0f);
        m_view.SetFrustumExtents(XJRectF(-0.3f, -0.3f, 0.3f, 0.3f));
        m_shadow.SetOwner(&m_view.GetViewSettings());
    }
    void TearDown() override { m_view.DetachRenderContext(); }

    // The scene as the view sets it up: white, then the shadow quad alone
    // (the square itself is not drawn, so only the shadow can darken).
    std::vector<unsigned char> DrawScene()
    {
        XJDrawContext* dc = m_view.GetDrawContext();
        EXPECT_TRUE(dc->MakeCurrent());
        EXPECT_TRUE(m_view.SetupProjection(dc, true));
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(m_view.GetNavigationHandler()->GetNavigationMatrix().m);
        dc->ReadModelviewMatrix();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_shadow.DrawShadowQuad(dc);
        std::vector<unsigned char> pixels(size_t(kSize * kSize * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static int CountDark(const std::vector<unsigned char>& pixels)
    {
        int dark = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] < 160 && pixels[i + 1] < 160 && pixels[i + 2] < 160)
                ++dark;
        return dark;
    }

    GLWindow m_window;
    XJView m_view{1};
    XJDropShadow m_shadow;
};

TEST_F(GlDropShadow, ShadowDarkensPixelsUnderTheModel)
{
    for (int method : {int(XJDropShadow::kFrameBuffer), int(XJDropShadow::kCopy)})
    {
        m_shadow.SetRenderMethod(method);
        m_shadow.SetBlur(0);
        m_shadow.SetEnabled(false);
        m_shadow.RenderShadow(&m_view);
        EXPECT_EQ(CountDark(DrawScene()), 0) << "method " << method;

        m_shadow.SetEnabled(true);
        m_shadow.RenderShadow(&m_view);
        XJVector corners[4];
        ASSERT_TRUE(m_shadow.GetQuadCorners(corners)) << method;
        const std::vector<unsigned char> pixels = DrawScene();
        const int dark = CountDark(pixels);
        EXPECT_GT(dark, 50) << "method " << method;
        // Round the shadow the texture is clear: the picture is not all dark.
        EXPECT_LT(dark, kSize * kSize / 2) << "method " << method;
        // The shadow colour itself shows in the middle of the shadow.
        bool shadowColour = false;
        for (size_t i = 0; i < pixels.size(); i += 4)
            shadowColour = shadowColour || (std::abs(pixels[i] - 64) <= 3 &&
                                            std::abs(pixels[i + 1] - 64) <= 3 &&
                                            std::abs(pixels[i + 2] - 64) <= 3);
        EXPECT_TRUE(shadowColour) << "method " << method;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(GlDropShadow, BlurShaderCompilesAndFollowsTheKernelWidth)
{
    XJDrawContext* dc = m_view.GetDrawContext();
    ASSERT_TRUE(dc->MakeCurrent());
    XJDropShadowContext* context = m_shadow.CreateContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(m_shadow.FindContext(dc), context);
    EXPECT_EQ(context->GetTypeId(), 103);
    // A small texture and small kernels keep this cheap on a software GL.
    ASSERT_TRUE(context->PrepareResources(dc->GetRenderContext(), 16, 16, true));

    XJShaderProgramINPArray* programs = dc->GetShaderPrograms();
    const auto program = [&]() -> XJShaderProgram* {
        const int i = programs->IndexOfID(XJDropShadow::kBlurProgramID);
        return i >= 0 ? (*programs)[i] : nullptr;
    };
    m_shadow.SetBlur(12); // width 3
    m_shadow.BeginBlurShader(dc, context, XJDropShadow::kBlurProgramID);
    ASSERT_NE(program(), nullptr);
    EXPECT_TRUE(program()->IsAssembled()) << ~program()->GetLastMessage();
    EXPECT_TRUE(program()->IsInUseOn(dc->GetRenderContext()));
    EXPECT_EQ(context->GetKernelWidth(), 3);
    m_shadow.EndBlurShader(dc, context, XJDropShadow::kBlurProgramID, false);
    EXPECT_FALSE(program()->IsInUseOn(dc->GetRenderContext()));
    const unsigned int handle = program()->GetProgramHandle();

    m_shadow.SetBlur(8); // still width 3: kept
    m_shadow.BeginBlurShader(dc, context, XJDropShadow::kBlurProgramID);
    EXPECT_EQ(program()->GetProgramHandle(), handle);
    m_shadow.EndBlurShader(dc, context, XJDropShadow::kBlurProgramID, false);

    m_shadow.SetBlur(16); // width 5: built again
    m_shadow.BeginBlurShader(dc, context, XJDropShadow::kBlurProgramID);
    EXPECT_TRUE(program()->IsAssembled());
    EXPECT_EQ(context->GetKernelWidth(), 5);
    m_shadow.EndBlurShader(dc, context, XJDropShadow::kBlurProgramID, true);
    EXPECT_EQ(program(), nullptr);
    EXPECT_EQ(context->GetKernelWidth(), 0);

    // Another program id does nothing.
    m_shadow.BeginBlurShader(dc, context, 10001);
    EXPECT_EQ(program(), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlDropShadow, BlurShaderCompilesUnderADecimalCommaLocale)
{
    comma_locale::CommaNumericLocale comma;
    ASSERT_TRUE(comma.Ok()) << "no decimal-comma locale (de_DE) could be made";
    XJDrawContext* dc = m_view.GetDrawContext();
    ASSERT_TRUE(dc->MakeCurrent());
    XJDropShadowContext* context = m_shadow.CreateContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->PrepareResources(dc->GetRenderContext(), 16, 16, true));
    m_shadow.SetBlur(16); // width 5
    m_shadow.BeginBlurShader(dc, context, XJDropShadow::kBlurProgramID);
    XJShaderProgramINPArray* programs = dc->GetShaderPrograms();
    const int i = programs->IndexOfID(XJDropShadow::kBlurProgramID);
    ASSERT_GE(i, 0);
    EXPECT_TRUE((*programs)[i]->IsAssembled()) << ~(*programs)[i]->GetLastMessage();
    m_shadow.EndBlurShader(dc, context, XJDropShadow::kBlurProgramID, true);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlDropShadow, BlurredShadowStillDrawsWithTheFrameBuffer)
{
    m_shadow.SetRenderMethod(XJDropShadow::kFrameBuffer);
    m_shadow.SetTextureSize(64);
    m_shadow.SetBlur(12);
    m_shadow.SetEnabled(true);
    // As in a view's drawing, the camera is set up before the pass, which
    // puts it back afterwards.
    ASSERT_TRUE(m_view.GetDrawContext()->MakeCurrent());
    ASSERT_TRUE(m_view.SetupProjection(m_view.GetDrawContext(), true));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_shadow.RenderShadow(&m_view);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(CountDark(DrawScene()), 50);
    XJDropShadowContext* context = m_shadow.FindContext(m_view.GetDrawContext());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetKernelWidth(), 3);
    // Switched off: the next pass releases the texture.
    m_shadow.SetEnabled(false);
    m_shadow.RenderShadow(&m_view);
    EXPECT_EQ(context->GetTexture(), nullptr);
}
} // namespace test_gl_drop_shadow

namespace test_gl_drop_shadow
{
TEST_F(GlDropShadow, ClipPlanesAtTheShadowPlane)
{
    XJDrawContext* dc = m_view.GetDrawContext();
    ASSERT_TRUE(dc->MakeCurrent());
    ASSERT_TRUE(m_view.SetupProjection(dc, true));
    XJClipPlaneManager* planes = m_view.GetCurrentFrameSet()->GetClipPlaneManager();
    m_shadow.SetRenderMethod(XJDropShadow::kFrameBuffer);
    m_shadow.SetBlur(0);
    m_shadow.SetEnabled(true);
    m_shadow.RenderShadow(&m_view);
    // The shadow model's plane lives only through its pass.
    EXPECT_EQ(planes->GetNumClipPlanes(), 0);
    XJVector q[4];
    ASSERT_TRUE(m_shadow.GetQuadCorners(q));

    m_shadow.SetClipModel(true);
    m_shadow.SetClipPlane(0, dc, true);
    ASSERT_EQ(planes->GetNumClipPlanes(), 1);
    const XJClipPlane* plane = planes->GetClipPlane(0);
    EXPECT_TRUE(plane->IsEnabled());
    // The plane of the quad, the model above it on the kept side.
    const float* e = plane->GetPlane();
    const XJVector above(0.0f, 0.0f, 0.5f);
    EXPECT_NEAR(e[0] * q[0].x + e[1] * q[0].y + e[2] * q[0].z + e[3], 0.0f, 1e-4f);
    EXPECT_GT(e[0] * above.x + e[1] * above.y + e[2] * above.z + e[3], 0.0f);
    m_shadow.SetClipPlane(0, dc, false);
    EXPECT_EQ(planes->GetNumClipPlanes(), 1);
    m_shadow.SetClipModel(false);
    EXPECT_EQ(planes->GetNumClipPlanes(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Between on and off the model plane cuts in GL what the view draws into
// the model after its frame sets; off, GL draws uncut again while the plane
// stays enabled for the frame set to cut the model with.
TEST_F(GlDropShadow, TheModelPlaneCutsInGLFromOnToOff)
{
    XJDrawContext* dc = m_view.GetDrawContext();
    ASSERT_TRUE(dc->MakeCurrent());
    ASSERT_TRUE(m_view.SetupProjection(dc, true));
    XJClipPlaneManager* planes = m_view.GetCurrentFrameSet()->GetClipPlaneManager();
    // A plane of the cut planes' before it takes GL plane 0 while enabled.
    const int other = planes->CreateClipPlane(-1);
    ASSERT_GE(other, 0);
    planes->GetClipPlane(other)->SetPlane(1.0f, 0.0f, 0.0f, 5.0f);
    m_shadow.SetRenderMethod(XJDropShadow::kFrameBuffer);
    m_shadow.SetBlur(0);
    m_shadow.SetEnabled(true);
    m_shadow.SetClipModel(true);
    m_shadow.RenderShadow(&m_view);
    XJVector q[4];
    ASSERT_TRUE(m_shadow.GetQuadCorners(q));

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_shadow.SetClipPlane(0, dc, true);
    ASSERT_EQ(planes->GetNumClipPlanes(), 2);
    const XJClipPlane* plane = planes->GetClipPlane(1);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0)) << "only the shadow's plane is loaded";
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE1));
    double loaded[4] = {0, 0, 0, 0};
    glGetClipPlane(GL_CLIP_PLANE1, loaded);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(loaded[i], plane->GetPlane()[i], 1e-4 * (1.0 + std::fabs(loaded[i]))) << i;

    m_shadow.SetClipPlane(0, dc, false);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    ASSERT_EQ(planes->GetNumClipPlanes(), 2);
    EXPECT_TRUE(planes->GetClipPlane(1)->IsEnabled());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlDropShadow, ApplyClipPlaneLoadsThePlaneOfItsPlace)
{
    XJDrawContext* dc = m_view.GetDrawContext();
    ASSERT_TRUE(dc->MakeCurrent());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    XJClipPlaneManager planes;
    const int first = planes.CreateClipPlane(-1);
    const int second = planes.CreateClipPlane(-1);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    planes.GetClipPlane(second)->SetPlane(0.0f, 1.0f, 0.0f, -2.0f);
    const int id = planes.GetClipPlane(second)->GetID();
    ASSERT_TRUE(planes.ApplyClipPlane(dc, id, true));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE1));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    GLdouble equation[4] = {0, 0, 0, 0};
    glGetClipPlane(GL_CLIP_PLANE1, equation);
    EXPECT_DOUBLE_EQ(equation[1], 1.0);
    EXPECT_DOUBLE_EQ(equation[3], -2.0);
    // A disabled plane before it moves it to the first place.
    planes.GetClipPlane(first)->SetEnabled(false);
    ASSERT_TRUE(planes.ApplyClipPlane(dc, id, true));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    ASSERT_TRUE(planes.ApplyClipPlane(dc, id, false));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(planes.ApplyClipPlane(dc, 999, true));
    glDisable(GL_CLIP_PLANE1);
}
} // namespace test_gl_drop_shadow

namespace test_gl_drop_shadow
{
TEST_F(GlDropShadow, BlurThatCannotBeBuiltLeavesTheShadowUnblurred)
{
    XJDrawContext* dc = m_view.GetDrawContext();
    ASSERT_TRUE(dc->MakeCurrent());
    ASSERT_TRUE(m_view.SetupProjection(dc, true));
    // A program under the blur's id whose vertex shader cannot compile.
    XJShaderProgram* broken =
        new XJShaderProgram(XJDropShadow::kBlurProgramID, XJString("DropShadowShaderMeanFilter"));
    ASSERT_TRUE(broken->SetVertexShader(
        XJShaderSource(XJShaderSource::kVertex, XJString("void main() { not glsl }"))));
    ASSERT_TRUE(dc->GetShaderPrograms()->Add(broken));
    m_shadow.SetRenderMethod(XJDropShadow::kFrameBuffer);
    m_shadow.SetTextureSize(64);
    m_shadow.SetBlur(12);
    m_shadow.SetEnabled(true);
    m_shadow.RenderShadow(&m_view);
    const std::vector<unsigned char> pixels = DrawScene();
    XJDropShadowContext* context = m_shadow.FindContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetKernelWidth(), 0);
    EXPECT_FALSE(broken->IsInUseOn(dc->GetRenderContext()));
    EXPECT_GT(CountDark(pixels), 50);
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}
} // namespace test_gl_drop_shadow
