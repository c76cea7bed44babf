// Labels drawn after the scene, with their hidden test against the depth
// buffer, leader lines and boxes; plot symbols; and the lighting as GL
// receives it.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBitmapFont.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOLightConfig.h"
#include "XJOOpenGLLighting.h"
#include "XJORef.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

namespace test_gl_labels
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

const int kWidth = 128;
const int kHeight = 96;

// Ortho view of x -16..16, y -12..12: one unit is four pixels.
class GlLabels : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(kWidth, kHeight));
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
        ASSERT_NO_FATAL_FAILURE(LookDownZ(XJRectF(-16, -12, 16, 12), 1.0f, 100.0f, 50.0f));
        m_dc.SetSceneSize(40.0f);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_dc.SetLighting(false);
        m_dc.SetDepthTest(true);
        m_dc.SetDepthMask(true);
    }

    // A grey quad at z = 0 over x -8..8, y -6..6 (pixels 32..96, 24..72).
    void DrawQuad() { DrawRectangle(8, 6, 0, 128); }

    // A rectangle about the axis, facing the eye, in a grey.
    void DrawRectangle(float halfX, float halfY, float z, unsigned char grey)
    {
        glColor3ub(grey, grey, grey);
        glBegin(GL_QUADS);
        glVertex3f(-halfX, -halfY, z);
        glVertex3f(halfX, -halfY, z);
        glVertex3f(halfX, halfY, z);
        glVertex3f(-halfX, halfY, z);
        glEnd();
    }

    XJLabel* Add(const char* text, const XJVector& at)
    {
        XJLabel label(text);
        label.SetPosition(at);
        m_dc.AddLabel(label);
        XJLabelDrawer* drawer = m_dc.GetLabelDrawer();
        return drawer->GetLabel(drawer->GetNumLabels() - 1);
    }
};

TEST_F(GlLabels, HiddenBehindGeometryUnlessTheAttachmentIsSeen)
{
    DrawQuad();
    XJLabel* behind = Add("A", XJVector(4, 4, -5));
    XJLabel* front = Add("B", XJVector(0, 0, 5));
    XJLabel label("C");
    label.SetPosition(-4, -3, -5);
    label.SetAttachmentPoint(-12, -3, 5);
    m_dc.AddLabel(label);
    XJLabel* attached = m_dc.GetLabelDrawer()->GetLabel(2);
    ASSERT_TRUE(m_dc.DrawLabels());

    EXPECT_FALSE(behind->IsVisible());
    EXPECT_TRUE(front->IsVisible());
    EXPECT_TRUE(attached->IsVisible());
    EXPECT_NEAR(64.0f, front->GetScreenPosition().x, 0.01f);
    EXPECT_NEAR(48.0f, front->GetScreenPosition().y, 0.01f);
    // The hidden label leaves the quad as it was; the visible one has its box.
    EXPECT_TRUE(NearColour(ReadPixel(82, 66), 128, 128, 128));
    EXPECT_TRUE(NearColour(ReadPixel(66, 52), 255, 255, 204));
    // The leader line shows in the point colour where nothing covers it.
    // (The line runs along pixel row 36; rasterisation may put it either side.)
    bool line = false;
    for (int y = 35; y <= 36; ++y)
        line = line || NearColour(ReadPixel(24, y), 255, 0, 255);
    EXPECT_TRUE(line);
    // Depth test and lighting are back on; no overlay is left open.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(0, m_dc.GetOverlayDepth());
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(GL_LESS, func);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(GlLabels, NearTheFrontClippingPlaneTheSceneDecides)
{
    // The front plane lies at z = 49. A point 0.1 before it: the test
    // sphere (radius 0.375 here) loses its front to the plane, yet nothing
    // covers the point, unless a quad 0.05 nearer does.
    for (bool covered : {false, true})
    {
        SCOPED_TRACE(covered);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_dc.ClearLabels();
        DrawQuad();
        if (covered)
            DrawRectangle(4, 4, 48.95f, 64);
        XJLabel* label = Add("F", XJVector(0, 0, 48.9f));
        ASSERT_TRUE(m_dc.DrawLabels());
        EXPECT_EQ(label->IsVisible(), !covered);
    }
}

TEST_F(GlLabels, AlwaysVisibleButNotOutsideTheViewport)
{
    DrawQuad();
    XJLabel label("D");
    label.SetPosition(4, -4, -5);
    label.SetAlwaysVisible(true);
    m_dc.AddLabel(label);
    label.SetPosition(20, 0, 0);
    m_dc.AddLabel(label);
    ASSERT_TRUE(m_dc.DrawLabels());
    EXPECT_TRUE(m_dc.GetLabelDrawer()->GetLabel(0)->IsVisible());
    EXPECT_FALSE(m_dc.GetLabelDrawer()->GetLabel(1)->IsVisible());
    EXPECT_TRUE(NearColour(ReadPixel(82, 36), 255, 255, 204));
}

TEST_F(GlLabels, NearTheViewportEdgeStaysHidden)
{
    struct Row
    {
        float windowX, windowY;
        bool visible;
    };
    const Row rows[] = {{1.5f, 48.5f, false}, {6.5f, 48.5f, true},    {64.5f, 1.5f, false},
                        {64.5f, 5.5f, true},  {126.5f, 48.5f, false}, {64.5f, 94.5f, false},
                        {120.5f, 90.5f, true}};
    for (const Row& r : rows)
        Add("E", XJVector(r.windowX / 4.0f - 16.0f, r.windowY / 4.0f - 12.0f, 0.0f));
    ASSERT_TRUE(m_dc.DrawLabels());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows[i].visible, m_dc.GetLabelDrawer()->GetLabel(i)->IsVisible())
            << rows[i].windowX << ", " << rows[i].windowY;
}

TEST_F(GlLabels, SeveralLinesMakeATallerBox)
{
    int w = 0, h = 0;
    ASSERT_EQ(1, XJLabelTextSize(&m_dc, 0, "ab", &w, &h));
    ASSERT_GT(h, 0);
    EXPECT_EQ(2, XJLabelTextSize(&m_dc, 0, "ab\ncd", nullptr, nullptr));
    EXPECT_EQ(2, XJLabelTextSize(&m_dc, 0, "ab\ncd\n", nullptr, nullptr));
    EXPECT_EQ(0, XJLabelTextSize(&m_dc, 0, "", nullptr, nullptr));
    EXPECT_EQ(0, XJLabelTextSize(&m_dc, 42, "ab", nullptr, nullptr));
    float bw = 0, bh = 0;
    XJLabel two("ab\ncd");
    m_dc.GetLabelDrawer()->GetLabelBoxSize(&m_dc, two, &bw, &bh);
    EXPECT_FLOAT_EQ(static_cast<float>(2 * h + 6), bh);
    EXPECT_FLOAT_EQ(static_cast<float>(w + 6), bw);

    // Drawn at pixel (20, 20): the box reaches up to 20 + 2h + 6.
    Add("ab\ncd", XJVector(20.0f / 4.0f - 16.0f, 20.0f / 4.0f - 12.0f, 0.0f));
    XJLabel font42("x");
    font42.SetFont(42);
    font42.SetPosition(0, 0, 0);
    font42.SetAlwaysVisible(true);
    m_dc.AddLabel(font42);
    ASSERT_TRUE(m_dc.DrawLabels());
    EXPECT_FALSE(m_dc.GetLabelDrawer()->GetLabel(1)->IsVisible());
    EXPECT_TRUE(NearColour(ReadPixel(22, 20 + 2 * h + 4), 255, 255, 204));
    EXPECT_TRUE(NearColour(ReadPixel(22, 20 + 2 * h + 8), 0, 0, 0));
    // The text colour (black) shows inside the box.
    int dark = 0;
    for (int y = 23; y < 20 + 2 * h + 3; ++y)
        for (int x = 23; x < 20 + w + 3; ++x)
            dark += NearColour(ReadPixel(x, y), 0, 0, 0, 40) ? 1 : 0;
    EXPECT_GT(dark, 4);
}

TEST_F(GlLabels, WithoutBoxTheTextStartsBesideThePoint)
{
    // Red text on black; the first red column tells where the text starts.
    auto firstTextColumn = [&](bool point, int y0)
    {
        XJLabel label("H");
        label.SetShowBox(false);
        label.SetShowPoint(point);
        label.SetAlwaysVisible(true);
        const float red[4] = {1, 0, 0, 1};
        label.SetColor(0, red);
        label.SetPosition(20.0f / 4.0f - 16.0f, y0 / 4.0f - 12.0f, 0.0f);
        m_dc.AddLabel(label);
        EXPECT_TRUE(m_dc.DrawLabels());
        m_dc.ClearLabels();
        for (int x = 16; x < 60; ++x)
            for (int y = y0 - 12; y <= y0 + 12; ++y)
                if (NearColour(ReadPixel(x, y), 255, 0, 0))
                    return x;
        return -1;
    };
    const int plain = firstTextColumn(false, 30);
    const int beside = firstTextColumn(true, 70);
    ASSERT_GE(plain, 20);
    // 3 + 3 / 2 pixels instead of 3 from the position.
    EXPECT_GE(beside - plain, 1);
    EXPECT_LE(beside - plain, 2);
    // The anchor point itself, in the point colour.
    EXPECT_TRUE(NearColour(ReadPixel(20, 70), 255, 0, 255));
}

TEST_F(GlLabels, PositionsFollowTheModelMatrix)
{
    XJMatrix4 model;
    model.SetIdentity();
    model.m[12] = 8.0f;
    m_dc.SetModelMatrix(&model);
    Add("F", XJVector(-12, 8, 0));
    m_dc.SetModelMatrix(nullptr);
    ASSERT_TRUE(m_dc.DrawLabels());
    const XJLabel* l = m_dc.GetLabelDrawer()->GetLabel(0);
    EXPECT_TRUE(l->IsVisible());
    EXPECT_NEAR(48.0f, l->GetScreenPosition().x, 0.01f);
    EXPECT_NEAR(80.0f, l->GetScreenPosition().y, 0.01f);
}

TEST_F(GlLabels, PlotSymbols)
{
    ASSERT_TRUE(m_dc.BeginOverlay2D());
    m_dc.SetDepthTest(false);
    XJBitmapFont* font = m_dc.GetFont(0);
    auto drawnColumns = [&](int type, int cx, int cy)
    {
        XJPlotSymbol symbol = {type, 7, {255, 0, 0}};
        XJDrawPlotSymbol(symbol, font, cx, cy);
        int minX = 1000, maxX = -1;
        for (int y = cy - 10; y <= cy + 10; ++y)
            for (int x = cx - 15; x <= cx + 15; ++x)
            {
                if (NearColour(ReadPixel(x, y), 255, 0, 0))
                {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        return maxX < 0 ? 0 : maxX - minX + 1;
    };
    // A filled square of size 7 covers x - 3 .. x + 3.
    EXPECT_EQ(7, drawnColumns(1, 20, 20));
    EXPECT_TRUE(NearColour(ReadPixel(17, 17), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(23, 23), 255, 0, 0));
    EXPECT_EQ(0, drawnColumns(11, 60, 20));
    const int z = drawnColumns(125, 20, 60);
    const int aa = drawnColumns(126, 60, 60);
    const int zz = drawnColumns(801, 100, 60);
    EXPECT_GT(z, 0);
    EXPECT_GT(aa, z);
    EXPECT_GT(zz, z);
    m_dc.EndOverlay2D();
}

TEST_F(GlLabels, LightingAsGLSeesIt)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    XJOpenGLLighting lighting;
    lighting.Apply(&m_dc);
    lighting.ApplyLightSources(&m_dc, false);
    EXPECT_FALSE(lighting.IsChanged());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i == 1, glIsEnabled(GL_LIGHT0 + i) == GL_TRUE) << i;
    float v[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, v);
    EXPECT_FLOAT_EQ(0.0f, v[0]);
    EXPECT_FLOAT_EQ(1.0f, v[2]);
    EXPECT_FLOAT_EQ(0.0f, v[3]);
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(0.6f, v[0]);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v);
    EXPECT_FLOAT_EQ(0.3f, v[1]);
    GLint twoSided = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(1, twoSided);

    // A point source is sent with cutoff 180, a spot with its own.
    XJOpenGLLightSource& point = lighting.GetLightSource(4);
    point.SetType(XJOpenGLLightSource::kPoint);
    point.SetPosition(XJVector(1, 2, 3));
    point.SetEnabled(true);
    XJOpenGLLightSource& spot = lighting.GetLightSource(5);
    spot.SetType(XJOpenGLLightSource::kSpot);
    spot.SetEnabled(true);
    lighting.ApplyLightSources(&m_dc, false);
    glGetLightfv(GL_LIGHT4, GL_SPOT_CUTOFF, v);
    EXPECT_FLOAT_EQ(180.0f, v[0]);
    glGetLightfv(GL_LIGHT4, GL_POSITION, v);
    EXPECT_FLOAT_EQ(3.0f, v[2]);
    EXPECT_FLOAT_EQ(1.0f, v[3]);
    glGetLightfv(GL_LIGHT5, GL_SPOT_CUTOFF, v);
    EXPECT_FLOAT_EQ(45.0f, v[0]);

    // The model group sends only model-fixed sources.
    const float marker[4] = {0.125f, 0.125f, 0.125f, 1.0f};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, marker);
    XJOpenGLLightSource& model = lighting.GetLightSource(3);
    model.SetFixedToModel(true);
    model.SetDiffuseIntensity(0.9f);
    model.SetEnabled(true);
    lighting.ApplyLightSources(&m_dc, true);
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(0.125f, v[0]);
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(0.9f, v[0]);
    EXPECT_FALSE(model.IsChanged());

    // A configuration drives the same lighting: all off, then its own.
    XJRef<XJLightConfigBase> multi(XJLightConfigBase::CreateLightConfig(2));
    ASSERT_NE(nullptr, multi.Get());
    multi->AttachLighting(&lighting);
    EXPECT_TRUE(lighting.IsChanged());
    lighting.Apply(&m_dc);
    lighting.ApplyLightSources(&m_dc, false);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i >= 1 && i <= 3, glIsEnabled(GL_LIGHT0 + i) == GL_TRUE) << i;
    glGetLightfv(GL_LIGHT2, GL_SPECULAR, v);
    EXPECT_NEAR(0.2475f, v[0], 1e-6f);
    multi.Reset();

    lighting.SetLightEnabled(-1, false);
    lighting.Apply(&m_dc);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << i;
}

} // namespace test_gl_labels
