// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBackground.h"
#include "XJODrawContext.h"
#include "XJOValueTypes.h"

#include "gl_test_util.h"

#include <GL/gl.h>

#include <cstdlib>

namespace test_gl_background
{

using gl_test_util::GLWindow;

const int kSize = 32;

class GlBackground : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kSize, kSize));
        m_rc = m_window.Context();
        m_rc->SetFlag(false);
        m_dc.SetRenderContext(m_rc);
        ASSERT_TRUE(m_dc.MakeCurrent());
        glViewport(0, 0, kSize, kSize);
        m_dc.SetDefaultState();
    }
    void TearDown() override
    {
        if (m_rc)
            m_dc.DetachRenderContext();
    }

    // Draws over grey and returns the colour of pixel (x, y), y upward.
    XJColor Paint(XJBackground& bg, int x, int y)
    {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        bg.Draw(m_dc);
        unsigned char px[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return XJColor(px[0], px[1], px[2]);
    }

    GLWindow m_window;
    XJRenderContext* m_rc = nullptr;
    XJDrawContext m_dc;
};

// Pixel centres sit half a pixel inside the corners, so gradients shift a little.
void ExpectNear(const XJColor& got, const XJColor& want, const char* where)
{
    const int tol = 12;
    EXPECT_LE(std::abs(got.r - want.r), tol) << where << " r " << int(got.r);
    EXPECT_LE(std::abs(got.g - want.g), tol) << where << " g " << int(got.g);
    EXPECT_LE(std::abs(got.b - want.b), tol) << where << " b " << int(got.b);
}

TEST_F(GlBackground, GradientsShowTheirCornerAndCentreColours)
{
    const XJColor bl(200, 0, 0), br(0, 200, 0), tr(0, 0, 200), tl(200, 200, 0), c(0, 200, 200);
    XJBackground bg;
    bg.SetBottomLeftColor(bl);
    bg.SetBottomRightColor(br);
    bg.SetTopRightColor(tr);
    bg.SetTopLeftColor(tl);
    bg.SetCenterColor(c);
    const int e = kSize - 1;

    bg.SetType(XJBackground::kTopBottom, false); // bottom-left below, top-left above
    ExpectNear(Paint(bg, e, 0), bl, "1 bottom right");
    ExpectNear(Paint(bg, e, e), tl, "1 top right");

    bg.SetType(XJBackground::kTopMiddleBottom, false);
    ExpectNear(Paint(bg, 0, 0), bl, "2 bottom");
    ExpectNear(Paint(bg, e, e), tl, "2 top");
    ExpectNear(Paint(bg, 3, kSize / 2), c, "2 middle");

    bg.SetType(XJBackground::kCorners, false);
    ExpectNear(Paint(bg, 0, 0), bl, "3 bottom left");
    ExpectNear(Paint(bg, e, 0), br, "3 bottom right");
    ExpectNear(Paint(bg, e, e), tr, "3 top right");
    ExpectNear(Paint(bg, 0, e), tl, "3 top left");

    bg.SetType(XJBackground::kRadial, false);
    ExpectNear(Paint(bg, 0, 0), bl, "4 bottom left");
    ExpectNear(Paint(bg, e, e), tr, "4 top right");
    ExpectNear(Paint(bg, kSize / 2, kSize / 2), c, "4 centre");
}

TEST_F(GlBackground, SingleAndImagePaintNothingAndLeaveDepthOn)
{
    XJBackground bg;
    bg.SetColor(XJColor(255, 0, 0));
    for (int type : {XJBackground::kSingle, XJBackground::kImage})
    {
        bg.SetType(type, false);
        GLint depthBefore = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthBefore);
        ExpectNear(Paint(bg, kSize / 2, kSize / 2), XJColor(128, 128, 128), "untouched");
        GLint depthAfter = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask, GL_TRUE);
    }
}

} // namespace test_gl_background
