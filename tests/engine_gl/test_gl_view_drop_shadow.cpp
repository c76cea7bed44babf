// A view's own drawing shows the drop shadow it is set to show: switched
// on through the view's values, the shadow's colour appears under the
// model; switched off again, it is gone.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "engine/OneQuadFrameSet.h"

#include "XJODropShadow.h"
#include "XJONavigation.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include "gl_test_util.h"

#include <GL/gl.h>

#include <vector>

namespace test_gl_view_drop_shadow
{
using gl_test_util::GLWindow;

const int kSize = 64;

class GlViewDropShadow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kSize, kSize));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kSize, kSize);
        // A small square tilted from z = 1 to z = 2, seen from above at a
        // slant, so the shadow on the plane below shows beside it.
        m_view.AddFrameSet(one_quad_frame_set::MakeOneQuadFrameSet(
            {XJVector(-0.4f, -0.4f, 1), XJVector(0.4f, -0.4f, 1), XJVector(0.4f, 0.4f, 2),
             XJVector(-0.4f, 0.4f, 2)}));
        ASSERT_TRUE(m_view.GetNavigationHandler()->SetEyeVrpUp(
            XJVector(0, -6, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
        m_view.SetClipDistances(0.5f, 50.0f);
        m_view.SetFrustumExtents(XJRectF(-0.07f, -0.07f, 0.07f, 0.07f));
        const XJColor white(255, 255, 255);
        m_view.GetViewSettings().GetBackground().SetCenterColor(white);
    }
    void TearDown() override { m_view.DetachRenderContext(); }

    // Pixels of a clear blue: only a blue shadow paints them.
    int CountBlue()
    {
        EXPECT_TRUE(m_view.Draw(true, false));
        std::vector<unsigned char> pixels(size_t(kSize * kSize * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int blue = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i + 2] > pixels[i] + 60 && pixels[i + 2] > pixels[i + 1] + 60)
                ++blue;
        return blue;
    }

    GLWindow m_window;
    XJView m_view{1};
};

TEST_F(GlViewDropShadow, TheViewDrawsTheShadowItIsSetToShow)
{
    XJDropShadow& shadow = m_view.GetDropShadow();
    shadow.SetType(XJDropShadow::kFollowModel);
    shadow.SetColor(XJColor(0, 0, 220));
    EXPECT_EQ(CountBlue(), 0);

    const int stamp = m_view.GetChangeStamp();
    shadow.SetEnabled(true);
    const int blue = CountBlue();
    EXPECT_GT(blue, 20);
    EXPECT_LT(blue, kSize * kSize / 2);
    // Switching it on is a change of the view.
    EXPECT_GT(m_view.GetChangeStamp(), stamp);
    EXPECT_TRUE(m_view.GetDropShadow().IsEnabled());
    EXPECT_EQ(m_view.GetDropShadow().GetColor().b, 220);

    shadow.SetEnabled(false);
    EXPECT_EQ(CountBlue(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace test_gl_view_drop_shadow
