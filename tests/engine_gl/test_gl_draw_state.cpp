// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODrawContext.h"
#include "XJOGLExtensions.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

namespace test_gl_draw_state
{

// Checks the GL state setters of a draw context: which requests reach GL, which are dropped
// because the remembered value is the same, and what reaches GL in the end. The tests plant a
// differing value with a plain GL call, make the request through m_dc, and read GL back to see who
// won. Resetting the remembered state or the display list cache makes the next request count as
// new, apart from values equal to the reset ones.
const int kSize = 32;

class GlDrawState : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(kSize, kSize));
    }
};

TEST_F(GlDrawState, CachedSetterSendsOnlyChanges)
{
    m_dc.SetLighting(false);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // Behind the cache: the same request is not sent again.
    glEnable(GL_LIGHTING);
    m_dc.SetLighting(false);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // Switching on first changes the remembered value, so the following request to switch off is a
    // real change and is sent.
    m_dc.SetLighting(true);
    m_dc.SetLighting(false);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // After the reset the remembered point size is 0: asking 0 sends nothing.
    m_dc.SetInvalid(true);
    glPointSize(3.0f);
    m_dc.SetPointSize(0);
    float size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    // The 3 set directly survives, so a caller cannot count on a request for 0 after a reset to
    // change GL.
    EXPECT_EQ(3.0f, size);
}

// Smoothed lines need blending as well, so GL_BLEND stays on while either setting is on. Switching
// one off must not take it away from the other.
TEST_F(GlDrawState, LineSmoothingAndBlendingShareTheBlend)
{
    m_dc.SetLineSmooth(true);
    m_dc.SetBlending(true);
    m_dc.SetLineSmooth(false);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    m_dc.SetBlending(false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    m_dc.SetLineSmooth(true);
    m_dc.SetBlending(true);
    m_dc.SetBlending(false);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    // The blend function stays usable for smoothing too, not just the enable flag.
    EXPECT_EQ(GL_SRC_ALPHA, src);
}

// The separate specular colour came with OpenGL 1.2; on an older version the enum is unknown and
// setting it would raise a GL error.
TEST_F(GlDrawState, SeparateSpecularNeedsOpenGL12)
{
    m_dc.SetSeparateSpecular(true);
    GLint control = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
    EXPECT_EQ(GL_SEPARATE_SPECULAR_COLOR, control);
    m_dc.SetSeparateSpecular(false);

    // Play a GL 1.0 driver: no call, remembered off whatever was asked.
    m_rc->GetGLExtensions()->InitFromStrings("1.0", "");
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    m_dc.SetSeparateSpecular(false);
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
    EXPECT_EQ(GL_SEPARATE_SPECULAR_COLOR, control);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    m_dc.SetSeparateSpecular(true);
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
    EXPECT_EQ(GL_SINGLE_COLOR, control);
    // Remembering 0 although true was asked keeps the record equal to what GL does.
    EXPECT_EQ(0, m_dc.GetCachedState(XJDrawContext::kSeparateSpecular));
}

TEST_F(GlDrawState, LineStippleSeven)
{
    m_dc.SetLineStipple(7);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    GLint repeat = 0, pattern = 0;
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &repeat);
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    EXPECT_EQ(2, repeat);
    // GL reads the pattern from the lowest bit: 3 on, 3 off, 1 on, 3 off, 3 on, 3 off. With each
    // bit repeated twice this gives a dash, a dot and a dash over 32 pixels.
    EXPECT_EQ(0x1C47, pattern);
    m_dc.SetLineStipple(0);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

// Screen-door transparency: mask k lets k of every 16 pixels through.
TEST_F(GlDrawState, PolygonStippleMaskCoversKPixels)
{
    glViewport(0, 0, kSize, kSize);
    // With both matrices at identity the rectangle from -1 to 1 fills the viewport exactly.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_dc.SetDefaultState();
    // The loop clears colour but not depth. With the default GL_LESS test, every rectangle after
    // the first would fail at equal depth and light nothing.
    m_dc.SetDepthTest(false);
    // Mask 0 comes last: llvmpipe ignores an all-zero pattern when it is the
    // first one a context is given (plain GL calls show the same).
    for (int k : {1, 5, 8, 16, 0})
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_dc.SetPolygonStipple(k);
        // Holds for mask 0 as well: it means stippling that lets nothing through, not stippling
        // switched off.
        EXPECT_TRUE(glIsEnabled(GL_POLYGON_STIPPLE));
        glColor3f(1, 1, 1);
        glRectf(-1, -1, 1, 1);
        unsigned char pixels[kSize * kSize * 4];
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        int lit = 0;
        for (int i = 0; i < kSize * kSize; ++i)
            lit += pixels[4 * i] > 128;
        // The window is as large as one 32 by 32 stipple pattern, so the count is exact: mask 5
        // lights 5 * 1024 / 16 = 320 pixels.
        EXPECT_EQ(k * kSize * kSize / 16, lit) << "mask " << k;
    }
    // A value beyond the masks switches stippling off and so draws solid.
    m_dc.SetPolygonStipple(99);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
}

TEST_F(GlDrawState, DefaultStateAndMaterial)
{
    // These values differ from the defaults and the first three are set behind the cache, so
    // SetDefaultState has to send its values without comparing them with remembered ones.
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_ALWAYS);
    m_dc.SetFontIndex(3);
    m_dc.SetDefaultState();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint v = 0;
    glGetIntegerv(GL_SHADE_MODEL, &v);
    EXPECT_EQ(GL_FLAT, v);
    glGetIntegerv(GL_DEPTH_FUNC, &v);
    EXPECT_EQ(GL_LESS, v);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &v);
    EXPECT_EQ(GL_AMBIENT_AND_DIFFUSE, v);
    float diffuse[4];
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
    // The default material reaches the back face as well.
    EXPECT_FLOAT_EQ(0.8f, diffuse[0]);
    EXPECT_EQ(0, m_dc.GetFontIndex());
    EXPECT_EQ(XJDrawContext::kTextureAuto, m_dc.GetTextureMapping());
}

TEST_F(GlDrawState, TextureListCalledOnceUntilForgotten)
{
    // The lists are kept per frame set id: the id has to be added and then selected before the
    // current lists can be fetched.
    ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(1));
    ASSERT_TRUE(m_dc.SelectFrameSetDisplayLists(1));
    XJDisplayListArray& lists = m_dc.GetCurrentFrameSetDisplayLists()->m_legendTextureLists;
    // Four lists give the indices 0 to 3.
    ASSERT_TRUE(lists.SetNumLists(4));
    ASSERT_TRUE(lists.GenerateLists());
    // The list bumps the current point size, so each call is visible.
    glNewList(lists.GetListID(3), GL_COMPILE);
    glPointSize(1.0f);
    glEndList();

    auto call = [this]() {
        // Setting 5 first makes a call visible, since the list brings the size down to 1.
        glPointSize(5.0f);
        m_dc.CallFrameSetDisplayList(true, 3);
        float size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        return size == 1.0f;
    };
    EXPECT_TRUE(call());
    // List 3 is remembered as the last one called, so the same request is skipped; texturing stays
    // enabled all the same.
    EXPECT_FALSE(call());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    m_dc.ResetDisplayListCache();
    EXPECT_TRUE(call());
    // An index without a list binds nothing.
    glPointSize(5.0f);
    // Forgetting the last list first makes sure that index 9 is refused for lack of a list and not
    // skipped as a repeat.
    m_dc.ResetDisplayListCache();
    m_dc.CallFrameSetDisplayList(true, 9);
    float size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(5.0f, size);
    // List names belong to the GL context, so they are deleted while it is still current.
    lists.DeleteLists();
}

} // namespace test_gl_draw_state
