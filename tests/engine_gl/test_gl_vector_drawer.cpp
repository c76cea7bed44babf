// The vector drawer on screen: the three render modes draw the same lit
// arrow, null vectors are counted and shown as points only when asked,
// drawing does not nest, and the style holds while drawing.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOFrameSetSettings.h"
#include "XJOVectorDrawer.h"

#include "gl_draw_fixture.h"

#include <vector>

namespace test_gl_vector_drawer
{

using gl_test_util::CountOtherPixels;

const int kSize = 64;

std::vector<unsigned char> Pixels()
{
    std::vector<unsigned char> p(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

class GlVectorDrawer : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_dc.SetSceneSize(2.0f);
        // Full ambient: the glyph shows in its own colour wherever it is.
        const float ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glEnable(GL_LIGHT0);
        Clear();
    }
    void Clear()
    {
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
    }
    // Draws vectors from the centre in green as 3D glyphs of the type.
    void Draw(XJVectorDrawer& drawer, int mode, int type, float shaft,
              const std::vector<XJVector>& vectors)
    {
        XJVectorSettings settings;
        settings.SetDrawMode(1);
        settings.SetupVectorDrawer(true, &m_dc, &drawer);
        drawer.SetGlyphParams(type, shaft, 2.0f * shaft, 0.3f);
        const unsigned char green[3] = {0, 255, 0};
        m_dc.SetColor3ub(green);
        ASSERT_TRUE(drawer.BeginDraw(&m_dc, mode));
        for (const XJVector& v : vectors)
        {
            XJVector w;
            if (drawer.TransformVector(v, &w))
                drawer.DrawVector(&m_dc, XJVector(0, 0, 0), w);
        }
        drawer.EndDraw(&m_dc);
        glFinish();
    }
};

TEST_F(GlVectorDrawer, RenderModesDrawTheSameArrow)
{
    std::vector<std::vector<unsigned char>> pictures;
    for (int mode : {XJVectorDrawer::kImmediate, XJVectorDrawer::kVertexArrays,
                     XJVectorDrawer::kBufferObjects})
    {
        SCOPED_TRACE(mode);
        Clear();
        XJVectorDrawer drawer(199, XJString("VD"));
        ASSERT_NO_FATAL_FAILURE(Draw(drawer, mode, 1, 0.1f, {XJVector(0.8f, 0.0f, 0.0f)}));
        EXPECT_EQ(drawer.GetNumArrows(), 1);
        // Vertex buffers are there on this driver; the mode must not fall back.
        EXPECT_EQ(drawer.GetRenderMode(), mode);
        pictures.push_back(Pixels());
        // Shaft and head right of the centre, nothing left of it.
        EXPECT_GT(CountOtherPixels(33, 28, 58, 35, 0, 0, 0, 2), 50);
        EXPECT_EQ(CountOtherPixels(0, 0, 30, kSize - 1, 0, 0, 0, 2), 0);
        drawer.Release(m_rc);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[1], pictures[2]);
}

TEST_F(GlVectorDrawer, StraightDownIsNotDegenerate)
{
    // Seen from +z, an arrow along -z shows its base cap: a disc of the
    // shaft's radius around the centre.
    XJVectorDrawer drawer(199, XJString("VD"));
    ASSERT_NO_FATAL_FAILURE(
        Draw(drawer, XJVectorDrawer::kChooseMode, 0, 0.2f, {XJVector(0, 0, -0.5f)}));
    EXPECT_EQ(drawer.GetNumArrows(), 1);
    // Radius 0.1 world is 3.2 pixels around the centre.
    EXPECT_EQ(CountOtherPixels(30, 30, 33, 33, 0, 255, 0, 40), 0);
    EXPECT_EQ(CountOtherPixels(0, 0, 25, kSize - 1, 0, 0, 0, 2), 0);
    drawer.Release(m_rc);
}

TEST_F(GlVectorDrawer, NullVectorsCountedAndShownOnlyAsPoints)
{
    for (bool points : {false, true})
    {
        SCOPED_TRACE(points);
        Clear();
        XJVectorDrawer drawer(199, XJString("VD"));
        drawer.SetNullThreshold(0.01f);
        drawer.SetNullVectorPoints(points, 5);
        XJVectorSettings settings;
        settings.SetupVectorDrawer(false, &m_dc, &drawer);
        const unsigned char green[3] = {0, 255, 0};
        m_dc.SetColor3ub(green);
        ASSERT_TRUE(drawer.BeginDraw(&m_dc, 0));
        // Drawing does not nest, and the style holds while drawing.
        EXPECT_FALSE(drawer.BeginDraw(&m_dc, 0));
        drawer.SetLineStyle(7, 2, 3.0f);
        EXPECT_EQ(drawer.GetLineWidth(), 1);
        drawer.DrawVector(&m_dc, XJVector(0, 0, 0), XJVector(0.001f, 0, 0));
        drawer.DrawVector(&m_dc, XJVector(0.5f, 0.5f, 0), XJVector(0, 0, 0));
        drawer.EndDraw(&m_dc);
        glFinish();
        EXPECT_EQ(drawer.GetNumNullVectors(), 2);
        EXPECT_EQ(CountOtherPixels(0, 0, kSize - 1, kSize - 1, 0, 0, 0, 2) > 0, points);
        // After drawing the style can change again.
        drawer.SetLineStyle(7, 2, 3.0f);
        EXPECT_EQ(drawer.GetLineWidth(), 7);
    }
}

} // namespace test_gl_vector_drawer
