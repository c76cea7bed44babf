// Primitives on screen through their manager: visible shapes drawn in
// their colour and invisible ones not, a polyline broken at an undefined
// point, and a one-point polyline drawn as a point of its line width.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOPick.h"
#include "XJOPrimitiveShapes.h"
#include "XJOProperties.h"
#include "XJOView.h"

#include "gl_draw_fixture.h"

namespace test_gl_primitive_draw
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

const int kSize = 64;

// Pixel of a point of [-1, 1]^2.
int Px(float v)
{
    return int((v + 1.0f) * 0.5f * kSize);
}

class GlPrimitiveDraw : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_dc.SetSceneSize(2.0f);
        m_dc.SetLighting(false);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
    }
};

TEST_F(GlPrimitiveDraw, VisibleShapesOnly)
{
    XJPrimitiveManager manager;
    auto* sphere = new XJPrimSphere;
    sphere->SetRadius(0.3f);
    sphere->SetColor(XJColor(255, 0, 0));
    manager.AddPrimitive(sphere);
    auto* box = new XJPrimBox;
    box->SetCenter(XJVector(-0.6f, -0.6f, 0));
    box->SetSize(XJVector(0.4f, 0.4f, 0.4f));
    box->SetColor(XJColor(0, 0, 255));
    manager.AddPrimitive(box);
    auto* hidden = new XJPrimCylinder;
    hidden->SetCenter(XJVector(0.6f, 0.6f, 0));
    hidden->SetRadius(0.2f);
    hidden->SetHeight(0.5f);
    hidden->SetVisible(false);
    manager.AddPrimitive(hidden);
    manager.Draw(&m_dc, nullptr, nullptr);
    glFinish();
    EXPECT_TRUE(NearColour(ReadPixel(Px(0), Px(0)), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(Px(-0.6f), Px(-0.6f)), 0, 0, 255));
    EXPECT_TRUE(NearColour(ReadPixel(Px(0.6f), Px(0.6f)), 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(Px(0.6f), Px(-0.6f)), 0, 0, 0));
}

TEST_F(GlPrimitiveDraw, PolyLineGapsAndSinglePoints)
{
    XJPrimitiveManager manager;
    auto* line = new XJPrimPolyLine;
    line->SetColor(XJColor(0, 255, 0));
    line->AddPoint(XJVector(-0.8f, 0.1f, 0));
    line->AddPoint(XJVector(-0.2f, 0.1f, 0));
    line->AddPoint(XJVector(3.4028235e38f, 0, 0));
    line->AddPoint(XJVector(0.2f, 0.1f, 0));
    line->AddPoint(XJVector(0.8f, 0.1f, 0));
    manager.AddPrimitive(line);
    auto* dot = new XJPrimPolyLine;
    dot->SetColor(XJColor(255, 255, 0));
    dot->SetLineWidth(4);
    dot->AddPoint(XJVector(0.0f, -0.5f, 0));
    manager.AddPrimitive(dot);
    manager.Update(nullptr);
    manager.Draw(&m_dc, nullptr, nullptr);
    glFinish();
    const int row = Px(0.1f);
    EXPECT_TRUE(NearColour(ReadPixel(Px(-0.5f), row), 0, 255, 0));
    EXPECT_TRUE(NearColour(ReadPixel(Px(0.5f), row), 0, 255, 0));
    // The undefined point breaks the line: nothing joins -0.2 to 0.2.
    EXPECT_TRUE(NearColour(ReadPixel(Px(0.0f), row), 0, 0, 0));
    // A point four pixels wide.
    const int y = Px(-0.5f);
    int lit = 0;
    for (int x = Px(0) - 4; x <= Px(0) + 4; ++x)
        lit += NearColour(ReadPixel(x, y), 255, 255, 0) ? 1 : 0;
    EXPECT_EQ(lit, 4);
}

// Pick tolerances as fractions of the viewport: in a perspective view half
// the viewport covers half the visible width at the point's depth.
TEST_F(GlPrimitiveDraw, PickWorldSizeFollowsTheProjection)
{
    ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-0.5f, -0.5f, 0.5f, 0.5f), 1, 1.0f, 10.0f));
    const float scale = m_dc.GetProjectionScale();
    EXPECT_NEAR(scale, 1.0f, 1e-5f);
    const XJVector eye(0, 0, 5), down(0, 0, -1);
    EXPECT_NEAR(XJPickWorldSize(eye, &down, XJVector(3, 1, 0), scale, 0.5f), 2.5f, 1e-5f);
    // Without a direction the distance from the eye counts.
    EXPECT_NEAR(XJPickWorldSize(eye, nullptr, XJVector(0, 3, 1), scale, 0.5f), 2.5f, 1e-5f);
    EXPECT_EQ(XJPickWorldSize(eye, &down, XJVector(0, 0, 0), 0.0f, 0.5f), 0.0f);
}

// A polyline is picked segment by segment within a tolerance that keeps
// its size on screen; the gap at an undefined point is not pickable.
TEST_F(GlPrimitiveDraw, PolyLinePickBySegment)
{
    XJView view(0);
    XJDrawContext* dc = view.GetDrawContext();
    dc->SetRenderContext(m_rc);
    ASSERT_TRUE(dc->MakeCurrent());
    ASSERT_TRUE(dc->SetViewport(0, 0, kSize, kSize, 1));
    // Perspective from z = 5: 0.4 wide at the near plane, 2 wide at z = 0.
    ASSERT_TRUE(dc->SetProjection(true, XJRectF(-0.2f, -0.2f, 0.2f, 0.2f), 1, 1.0f, 10.0f));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    ASSERT_TRUE(dc->ReadModelviewMatrix());
    dc->SetSceneSize(2.0f);

    XJPrimPolyLine line;
    for (float x : {0.0f, 0.25f, 0.5f})
        line.AddPoint(XJVector(x, 0, 0));
    line.AddPoint(XJVector(3.4028235e38f, 0, 0));
    line.AddPoint(XJVector(0.75f, 0, 0));
    line.AddPoint(XJVector(0.875f, 0, 0));
    line.Update(nullptr);

    struct Case
    {
        float x, y;
        bool hit;
        int nearer, segment;
    } cases[] = {
        {0.125f, 0.0f, true, 0, 0},    // the middle: the first end
        {0.45f, 0.01f, true, 2, 1},    // near the second end
        {0.6f, 0.0f, false, -1, -1},   // the gap
        {0.8f, -0.01f, true, 4, 4},    // past the gap
        {0.125f, 0.2f, false, -1, -1}, // beside the line
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        XJRaySpecification ray;
        ray.rayPoint = XJVector(c.x, c.y, 5.0f);
        ray.rayVect = XJVector(0, 0, -1);
        ray.fRayRadius = 0.0f;
        ray.pView = &view;
        XJPropertyGroup details;
        XJVector point;
        float distance = 0.0f;
        ASSERT_EQ(line.Pick(ray, &details, &point, &distance), c.hit);
        if (!c.hit)
        {
            EXPECT_TRUE(point.IsUndefined());
            continue;
        }
        EXPECT_EQ(details.GetInt(1, -1), c.nearer);
        EXPECT_EQ(details.GetInt(2, -1), c.segment);
        EXPECT_NEAR(point.x, c.x, 1e-4f);
        EXPECT_NEAR(point.y, 0.0f, 1e-6f);
    }

    XJPrimPolyLine single;
    single.AddPoint(XJVector(0, 0, 0));
    XJRaySpecification ray;
    ray.rayPoint = XJVector(0, 0, 5);
    ray.rayVect = XJVector(0, 0, -1);
    ray.fRayRadius = 0.0f;
    ray.pView = &view;
    EXPECT_FALSE(single.Pick(ray, nullptr, nullptr, nullptr));
    dc->DetachRenderContext();
    ASSERT_TRUE(m_dc.MakeCurrent());
}

} // namespace test_gl_primitive_draw
