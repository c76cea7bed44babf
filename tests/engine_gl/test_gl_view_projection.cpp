// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODrawContext.h"
#include "XJONavigation.h"
#include "XJOView.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

#include <GL/gl.h>

namespace test_gl_view_projection
{

class GlViewProjection : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(32, 32));
    }
};

void Projection(double m[16])
{
    glGetDoublev(GL_PROJECTION_MATRIX, m);
}

TEST_F(GlViewProjection, ZoomNarrowsTheVolumeAndUnchangedIsNotResent)
{
    XJView view(1);
    view.SetViewport(0, 0, 32, 16);
    view.GetNavigationHandler()->SetZoomFactor(2.0f);
    ASSERT_TRUE(view.SetupProjection(&m_dc, false));
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 32);
    EXPECT_EQ(vp[3], 16);
    double m[16];
    Projection(m);
    // glFrustum: 2 near / width and 2 near / height of the zoomed volume.
    EXPECT_NEAR(m[0], 0.02 / (0.0072794044 * 2.0 / 2.0), 1e-3);
    EXPECT_NEAR(m[5], 0.02 / (0.0036397022 * 2.0 / 2.0), 1e-3);
    EXPECT_FALSE(view.IsProjectionDirty());

    // Nothing changed: the projection is not sent again.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    ASSERT_TRUE(view.SetupProjection(&m_dc, false));
    Projection(m);
    EXPECT_DOUBLE_EQ(m[0], 1.0);

    // A new zoom is.
    view.GetNavigationHandler()->SetZoomFactor(1.0f);
    ASSERT_TRUE(view.SetupProjection(&m_dc, false));
    Projection(m);
    EXPECT_NEAR(m[0], 0.02 / (0.0072794044 * 2.0), 1e-3);

    // Parallel projection after a change of type.
    view.SetPerspectiveProjection(false, false);
    ASSERT_TRUE(view.SetupProjection(&m_dc, false));
    Projection(m);
    EXPECT_DOUBLE_EQ(m[15], 1.0); // glOrtho keeps w
}

} // namespace test_gl_view_projection
