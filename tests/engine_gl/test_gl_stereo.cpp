// Stereo on a real context: side-by-side eye textures shown in their
// halves, the eye draw buffers of quad-buffer stereo, and the two-texture
// anaglyph target.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOSideBySideStereo.h"
#include "XJOStereo.h"

#include "gl_draw_fixture.h"

#include <vector>

namespace test_gl_stereo
{
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

// The 64 by 32 viewport splits into two 32 by 32 halves, so an eye texture of 32 by 32 fills its
// half at one texel per pixel.
class GlStereo : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(64, 32));
        glViewport(0, 0, 64, 32);
        // The tests expect GL_BACK as the draw buffer once an eye has ended, so it is set here
        // explicitly. The read buffer is set to match, so pixels are read from where they are
        // drawn.
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed, and m_rc may then be null.
        // The eye textures have to go before the base class takes the context down.
        if (m_rc)
            m_dc.GetSideBySideStereo()->Clear(m_rc);
        GLDrawTest::TearDown();
    }

    static GLint DrawBuffer()
    {
        GLint buffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &buffer);
        return buffer;
    }

    // The colour of texel (0, 0) of a texture.
    static std::vector<unsigned char> Texel(GLuint texture, int width, int height)
    {
        // glGetTexImage returns the whole level, so there must be room for every texel at 3 bytes
        // each: 8 by 4 needs 96 bytes.
        std::vector<unsigned char> pixels(size_t(width * height * 3));
        glBindTexture(GL_TEXTURE_2D, texture);
        // Rows are packed without padding to match the buffer size. With the default alignment of
        // 4, a width of 5 would write 16 bytes per row instead of 15 and run past the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return {pixels[0], pixels[1], pixels[2]};
    }
};

TEST_F(GlStereo, SideBySideShowsEyeZeroOnTheLeft)
{
    XJSideBySideStereo* pair = m_dc.GetSideBySideStereo();
    ASSERT_TRUE(pair->Init(m_rc, 32, 32));
    EXPECT_TRUE(pair->IsEnabled());
    EXPECT_EQ(pair->GetSize().first, 32);
    EXPECT_EQ(pair->GetSize().second, 32);
    // The same size again keeps what is there.
    ASSERT_TRUE(pair->Init(m_rc, 32, 32));

    XJStereo stereo;
    const float colours[2][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int eye = 0; eye < 2; ++eye)
    {
        ASSERT_TRUE(pair->BeginEye(m_rc, eye == 0));
        const GLint target = DrawBuffer();
        EXPECT_EQ(target, GL_COLOR_ATTACHMENT0_EXT);
        // With side-by-side on, the eye set-up leaves the draw buffer alone.
        ASSERT_TRUE(stereo.BeginEye(eye, nullptr, &m_dc, false));
        EXPECT_EQ(DrawBuffer(), target);
        glClearColor(colours[eye][0], colours[eye][1], colours[eye][2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stereo.EndEye(&m_dc);
        EXPECT_EQ(DrawBuffer(), target);
        ASSERT_TRUE(pair->EndEye(m_rc));
    }
    EXPECT_EQ(DrawBuffer(), GL_BACK);
    // The window is cleared to green, a colour neither eye uses, so red and blue can only come
    // from DrawBoth.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(pair->DrawBoth(m_rc));
    // Columns 4 and 28 lie in the left half (0 to 31), 36 and 60 in the right (32 to 63). The rows
    // vary too, so a half filled only partly would show.
    EXPECT_TRUE(NearColour(ReadPixel(4, 16), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(28, 4), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(36, 16), 0, 0, 255));
    EXPECT_TRUE(NearColour(ReadPixel(60, 28), 0, 0, 255));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Switching off also drops the size to 0, and BeginEye refuses from then on.
    pair->SetEnabled(m_rc, false);
    EXPECT_FALSE(pair->IsEnabled());
    EXPECT_EQ(pair->GetSize().first, 0);
    EXPECT_FALSE(pair->BeginEye(m_rc, true));
}

TEST_F(GlStereo, SideBySideNeedsASize)
{
    XJSideBySideStereo* pair = m_dc.GetSideBySideStereo();
    EXPECT_FALSE(pair->Init(m_rc, 0, 16));
    EXPECT_FALSE(pair->IsEnabled());
    EXPECT_FALSE(pair->DrawBoth(m_rc));
}

TEST_F(GlStereo, QuadBufferEyesSelectTheirBackBuffers)
{
    // The depths are taken before the eye starts, so that EndEye can be checked to pop exactly
    // what BeginEye pushed.
    GLint projectionDepth = 0, modelviewDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    XJStereo stereo;
    ASSERT_TRUE(stereo.BeginEye(0, nullptr, &m_dc, false));
    EXPECT_EQ(DrawBuffer(), GL_BACK_LEFT);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, modelviewDepth + 1);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    stereo.EndEye(&m_dc);
    EXPECT_EQ(DrawBuffer(), GL_BACK);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, modelviewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, projectionDepth);
}

TEST_F(GlStereo, AnaglyphTargetHoldsBothEyes)
{
    XJAnaglyphStereoContextObj target(1);
    EXPECT_EQ(target.GetTypeId(), 199);
    EXPECT_FALSE(target.Create(m_rc, XJIntPair(0, 0)));
    EXPECT_FALSE(target.IsReady());
    EXPECT_FALSE(target.BeginEye(m_rc, 0));
    ASSERT_TRUE(target.Create(m_rc, XJIntPair(8, 4)));
    EXPECT_TRUE(target.IsReady());
    // Yellow and cyan differ in red and blue, so swapped eyes would fail.
    const unsigned char colours[2][3] = {{255, 255, 0}, {0, 255, 255}};
    for (int eye = 0; eye < 2; ++eye)
    {
        ASSERT_TRUE(target.BeginEye(m_rc, eye));
        glViewport(0, 0, 8, 4);
        glClearColor(colours[eye][0] / 255.0f, colours[eye][1] / 255.0f,
                     colours[eye][2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(target.EndEye(m_rc));
    }
    // The textures are read only after both eyes are drawn, which also catches the second eye
    // overwriting the first.
    for (int eye = 0; eye < 2; ++eye)
        EXPECT_EQ(Texel(target.GetEyeTexture(eye), 8, 4),
                  std::vector<unsigned char>(colours[eye], colours[eye] + 3))
            << "eye " << eye;
    target.Release(m_rc);
    EXPECT_FALSE(target.IsReady());
    EXPECT_EQ(target.GetEyeTexture(0), 0u);
    EXPECT_FALSE(target.EndEye(m_rc));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace test_gl_stereo
