// An image loaded as a mipmapped texture, read back level by level from GL.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJORGBImage.h"

#include "gl_test_util.h"

#include <GL/gl.h>

#include <vector>

namespace test_gl_image_mipmaps
{
using gl_test_util::GLWindow;

class GlImageMipmaps : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(16, 16));
        ASSERT_TRUE(m_window.Context()->MakeCurrent());
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
    }
    void TearDown() override
    {
        if (m_texture)
            glDeleteTextures(1, &m_texture);
    }

    // Level's texels as RGBA bytes, rows packed.
    static std::vector<unsigned char> Level(int level, int width, int height)
    {
        std::vector<unsigned char> texels(size_t(width) * height * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
    static int LevelWidth(int level)
    {
        GLint w = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        return w;
    }

    GLWindow m_window;
    GLuint m_texture = 0;
};

// Rows of 6 bytes: a load with GL's default row alignment of 4 would shift
// the second row by two bytes.
TEST_F(GlImageMipmaps, EveryLevelHoldsTheImageRowsAsPacked)
{
    XJRGBImage image;
    ASSERT_TRUE(image.Alloc(2, 2, true));
    image.SetPixel(0, 0, XJColor(200, 0, 0));
    image.SetPixel(1, 0, XJColor(0, 200, 0));
    image.SetPixel(0, 1, XJColor(0, 0, 200));
    image.SetPixel(1, 1, XJColor(200, 200, 200));
    GLint alignment = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ASSERT_TRUE(XJImageBuildMipmaps(&image));
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);

    ASSERT_EQ(LevelWidth(0), 2);
    ASSERT_EQ(LevelWidth(1), 1);
    const std::vector<unsigned char> base = Level(0, 2, 2);
    const unsigned char expected[16] = {200, 0,   0,   255, 0,   200, 0,   255,
                                        0,   0,   200, 255, 200, 200, 200, 255};
    EXPECT_EQ(base, std::vector<unsigned char>(expected, expected + 16));
    // The 1 x 1 level is the mean of the four.
    const std::vector<unsigned char> top = Level(1, 1, 1);
    EXPECT_NEAR(top[0], 100, 1);
    EXPECT_NEAR(top[1], 100, 1);
    EXPECT_NEAR(top[2], 100, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlImageMipmaps, FourBytePixelsKeepTheirAlpha)
{
    XJRGBAImage image;
    ASSERT_TRUE(image.Alloc(1, 1, true));
    image.SetPixel(0, 0, XJColor(10, 20, 30));
    image.SetAlpha(0, 0, 40);
    ASSERT_TRUE(XJImageBuildMipmaps(&image));
    const std::vector<unsigned char> base = Level(0, 1, 1);
    EXPECT_EQ(base, (std::vector<unsigned char>{10, 20, 30, 40}));
}

// Two bytes a pixel: a width the image class only takes from a subclass.
class TwoByteImage : public XJRGBImage
{
  public:
    TwoByteImage() : XJRGBImage(2, "TwoByteImage") {}
};

TEST_F(GlImageMipmaps, NothingToLoadIsRefused)
{
    EXPECT_FALSE(XJImageBuildMipmaps(nullptr));
    XJRGBImage empty;
    EXPECT_FALSE(XJImageBuildMipmaps(&empty));
    TwoByteImage twoBytes;
    ASSERT_TRUE(twoBytes.Alloc(2, 2, true));
    EXPECT_FALSE(XJImageBuildMipmaps(&twoBytes));
    // The bound texture got no level from any of them.
    EXPECT_EQ(LevelWidth(0), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace test_gl_image_mipmaps
