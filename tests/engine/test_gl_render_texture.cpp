/*
 * Checks what the render texture classes do while there is no GL context, plus the change stamp
 * counter and the default texture parameters. The objects are built without GL, and calls that
 * need a context must return false or null and leave ids at zero and the flipbook empty. The stamp
 * counter is shared by the whole process, which is why its absolute values are tested in a child
 * process.
 */
#include "XJOFrameBuffer.h"
#include "XJORenderTexture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gl_render_texture
{

TEST(GlChangeStamp, CountsUpByOneFromOne)
{
    // The threadsafe style runs the test program again for the child. The fast style may fork
    // instead, and the child would then inherit stamps already taken.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, so that no other test has taken a stamp yet.
    EXPECT_EXIT(
        {
            const int a = XJNextChangeStamp();
            const int b = XJNextChangeStamp();
            const int c = XJNextChangeStamp();
            std::exit(a == 1 && b == 2 && c == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // In the parent process other tests may have moved the counter, so only the step of one can be
    // checked.
    const int first = XJNextChangeStamp();
    EXPECT_EQ(first + 1, XJNextChangeStamp());
}

TEST(GlNullContext, FrameBufferOperationsFailWithoutAContext)
{
    XJFrameBufferObject fbo;
    XJRenderBufferObject depth;
    XJFlipbookAnimTexture texture;
    EXPECT_FALSE(XJFrameBufferObject::IsSupported(nullptr));
    EXPECT_EQ(nullptr, XJFrameBufferObject::GetExtensions(nullptr));
    EXPECT_FALSE(fbo.Create(nullptr));
    EXPECT_FALSE(fbo.Bind(nullptr));
    EXPECT_FALSE(fbo.Unbind(nullptr, true));
    // The texture and the depth buffer are real objects, which leaves the null context as the
    // reason for refusal.
    EXPECT_FALSE(fbo.AttachColorTexture(nullptr, &texture));
    EXPECT_FALSE(fbo.AttachDepthBuffer(nullptr, &depth));
    EXPECT_FALSE(fbo.IsComplete(nullptr));
    EXPECT_FALSE(depth.Create(nullptr, 4, 4));
    EXPECT_EQ(0u, fbo.GetId());
    EXPECT_EQ(0u, depth.GetId());
}

TEST(GlNullContext, FlipbookWithoutAContextStaysEmptyAndInactive)
{
    XJFlipbookAnimation flipbook;
    EXPECT_FALSE(XJFlipbookAnimation::IsSupported(nullptr));
    EXPECT_FALSE(flipbook.SetActive(nullptr, true));
    EXPECT_FALSE(flipbook.IsActive());
    EXPECT_FALSE(flipbook.Init(nullptr, 2, 8, 8));
    // Switching off what is already inactive succeeds without a context, and so does asking for
    // zero frames when there are none.
    EXPECT_TRUE(flipbook.SetActive(nullptr, false));
    EXPECT_TRUE(flipbook.SetNumFrames(nullptr, 0));
    // With no frames, index 0 is already out of range.
    EXPECT_FALSE(flipbook.SetFrameNeedsUpdate(0, true));
    EXPECT_EQ(0, flipbook.GetNumFrames());
    EXPECT_FALSE(flipbook.IsCapturing());
    EXPECT_TRUE(flipbook.GetSize().first == 0 && flipbook.GetSize().second == 0);
}

TEST(GlTextureParameters, DefaultIsALinearClampedRGBByteTexture)
{
    const XJTextureParameters p;
    EXPECT_EQ(GL_LINEAR, p.m_minFilter);
    EXPECT_EQ(GL_LINEAR, p.m_magFilter);
    EXPECT_EQ(GL_CLAMP, p.m_wrapS);
    EXPECT_EQ(GL_CLAMP, p.m_wrapT);
    EXPECT_EQ(static_cast<unsigned>(GL_TEXTURE_2D), p.m_target);
    EXPECT_EQ(0, p.m_level);
    EXPECT_EQ(GL_RGB, p.m_internalFormat);
    EXPECT_EQ(0, p.m_border);
    EXPECT_EQ(static_cast<unsigned>(GL_RGB), p.m_format);
    EXPECT_EQ(static_cast<unsigned>(GL_UNSIGNED_BYTE), p.m_type);
    EXPECT_EQ(nullptr, p.m_pPixels);
    const XJFlipbookAnimTexture texture;
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_TRUE(texture.NeedsUpdate());
    EXPECT_EQ(0u, texture.GetId());
}

} // namespace test_gl_render_texture
