// Side-by-side stereo in a view's own drawing: once switched on, the
// window shows the model twice, the left eye in the left half and the
// right eye in the right half, with the background between them.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "engine/OneQuadFrameSet.h"

#include "XJODrawContext.h"
#include "XJONavigation.h"
#include "XJOSideBySideStereo.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include "gl_test_util.h"

#include <GL/gl.h>

namespace test_gl_view_stereo
{
using gl_test_util::CountOtherPixels;
using gl_test_util::GLWindow;

const int kWidth = 64;
const int kHeight = 32;

class GlViewStereo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kWidth, kHeight);
        // A square facing the eye over the middle half of the view.
        m_view.AddFrameSet(one_quad_frame_set::MakeOneQuadFrameSet(
            {XJVector(-0.5f, -0.5f, 0), XJVector(0.5f, -0.5f, 0), XJVector(0.5f, 0.5f, 0),
             XJVector(-0.5f, 0.5f, 0)}));
        ASSERT_TRUE(m_view.GetNavigationHandler()->SetEyeVrpUp(
            XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
        m_view.SetClipDistances(0.5f, 50.0f);
        m_view.SetFrustumExtents(XJRectF(-0.05f, -0.05f, 0.05f, 0.05f));
        m_view.GetViewSettings().GetBackground().SetCenterColor(XJColor(255, 255, 255));
    }
    void TearDown() override { m_view.DetachRenderContext(); }

    // Non-white pixels in a column band of the window, over its full height.
    static int ModelPixels(int x0, int x1)
    {
        return CountOtherPixels(x0, 0, x1, kHeight - 1, 255, 255, 255);
    }

    GLWindow m_window;
    XJView m_view{1};
};

TEST_F(GlViewStereo, SideBySideShowsOneEyeInEachHalf)
{
    ASSERT_TRUE(m_view.Draw(true, false));
    glReadBuffer(GL_BACK);
    // One picture: the model fills the middle, the background both sides.
    EXPECT_GT(ModelPixels(30, 33), 0);
    EXPECT_EQ(ModelPixels(0, 8), 0);

    XJSideBySideStereo* pair = m_view.GetDrawContext()->GetSideBySideStereo();
    ASSERT_NE(pair, nullptr);
    ASSERT_TRUE(pair->SetEnabled(m_window.Context(), true));
    ASSERT_TRUE(m_view.Draw(true, false));
    glReadBuffer(GL_BACK);
    // The eye images are half the viewport wide.
    EXPECT_EQ(pair->GetSize().first, kWidth / 2);
    EXPECT_EQ(pair->GetSize().second, kHeight);
    // Each half holds its own model, the seam between them is background.
    EXPECT_GT(ModelPixels(12, 19), 0);
    EXPECT_GT(ModelPixels(44, 51), 0);
    EXPECT_EQ(ModelPixels(30, 33), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace test_gl_view_stereo
