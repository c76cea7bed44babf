// Annotations drawn into a real context: the labels measures put up, the
// arc of an angle, the line's colour and width, and the manager skipping
// what is hidden.
#include <gtest/gtest.h>

#include "XJOAnnotations.h"
#include "XJODrawContext.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOPrimitiveShapes.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_util.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace test_gl_annotations
{

using gl_feedback_util::Capture;
using gl_feedback_util::Count;
using gl_feedback_util::Primitive;

const int kWidth = 64;
const int kHeight = 48;

XJAnnotationAnchor Fixed(float x, float y, float z)
{
    XJAnnotationAnchor a;
    a.SetType(11);
    a.SetCoordinate(XJVector(x, y, z));
    return a;
}

class GlAnnotations : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(kWidth, kHeight));
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
        ASSERT_TRUE(m_dc.SetProjection(false, XJRectF(-20, -20, 20, 20), 1, -100.0f, 100.0f));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(31.0f, 1.0f, 0.0f, 0.0f);
        ASSERT_TRUE(m_dc.ReadModelviewMatrix());
        m_dc.SetSceneSize(100.0f);
    }
    void TearDown() override { m_dc.ClearLabels(); }

    // The texts of the labels put up since the last clear, joined by '|'.
    std::string Labels()
    {
        std::string text;
        XJLabelDrawer* drawer = m_dc.GetLabelDrawer();
        for (int i = 0; i < drawer->GetNumLabels(); ++i)
            text += (i ? "|" : "") + std::string(~drawer->GetLabel(i)->GetText());
        m_dc.ClearLabels();
        return text;
    }
};

TEST_F(GlAnnotations, AngleLabelAndArc)
{
    XJAnnotationAngle angle;
    angle.SetStartAnchor(Fixed(1, 0, 0));
    angle.SetCenterAnchor(Fixed(0, 0, 0));
    angle.SetEndAnchor(Fixed(0, 1, 0));
    angle.Draw(&m_dc, nullptr, nullptr);
    EXPECT_EQ(Labels(), "1.571");
    angle.SetShowInDegrees(true);
    angle.SetPrefix("a = ");
    angle.SetPostfix(" deg");
    angle.SetDrawMarkers(false);
    angle.SetDrawLine(false);
    std::vector<Primitive> p = Capture([&] { angle.Draw(&m_dc, nullptr, nullptr); });
    EXPECT_EQ(Labels(), "a = 90.000 deg");
    // A right angle: the integer part of 1.571 * 16 segments along the
    // arc, a third of the shorter leg from the centre.
    int along = 0;
    for (const Primitive& q : p)
        if (q.token == GL_LINE_TOKEN && q.vertices.size() == 2 &&
            std::fabs(q.vertices[0].GetLength() - 1.0f / 3.0f) < 1e-3f &&
            std::fabs(q.vertices[1].GetLength() - 1.0f / 3.0f) < 1e-3f &&
            (q.vertices[0] - q.vertices[1]).GetLength() > 1e-5f)
            ++along;
    EXPECT_EQ(along, 25);

    // An undefined point: markers only, no label.
    XJAnnotationAnchor none;
    angle.SetEndAnchor(none);
    angle.Draw(&m_dc, nullptr, nullptr);
    EXPECT_EQ(Labels(), "");
}

TEST_F(GlAnnotations, DistanceLabelTexts)
{
    XJAnnotationDistance d;
    d.SetStartAnchor(Fixed(0, 0, 0));
    d.SetEndAnchor(Fixed(3, 4, 0));
    d.Draw(&m_dc, nullptr, nullptr);
    EXPECT_EQ(Labels(), "5 <x: 3, y: 4, z: 0>");
    d.SetPrefix("L = ");
    d.SetPostfix(" mm");
    d.SetShowComponents(false);
    d.Draw(&m_dc, nullptr, nullptr);
    EXPECT_EQ(Labels(), "L = 5 mm");
    // Both switches off: the length still shows between the texts.
    d.SetShowDistance(false);
    d.Draw(&m_dc, nullptr, nullptr);
    EXPECT_EQ(Labels(), "L = 5 mm");
    d.SetDrawLine(false);
    std::vector<Primitive> p = Capture([&] { d.Draw(&m_dc, nullptr, nullptr); });
    EXPECT_EQ(Count(p, GL_LINE_TOKEN) + Count(p, GL_LINE_RESET_TOKEN), 0);
    m_dc.ClearLabels();
}

TEST_F(GlAnnotations, LineIsMagentaAndManagerSkipsHidden)
{
    XJAnnotationManager manager;
    auto* line = new XJAnnotationLine;
    line->SetStartAnchor(Fixed(-5, 0, 0));
    line->SetEndAnchor(Fixed(5, 0, 0));
    line->SetText("L");
    manager.AddAnnotation(line);
    auto* note = new XJAnnotationNote;
    note->SetAnchor(Fixed(1, 1, 0));
    note->SetText("hello");
    manager.AddAnnotation(note);

    std::vector<Primitive> p = Capture([&] { manager.Draw(&m_dc, nullptr, nullptr); }, true);
    EXPECT_EQ(Labels(), "L|hello");
    ASSERT_EQ(Count(p, GL_LINE_TOKEN) + Count(p, GL_LINE_RESET_TOKEN), 1);
    EXPECT_TRUE(gl_test_util::NearColour(p[0].colors[0], 255, 0, 255));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);

    line->SetVisible(false);
    note->SetVisible(false);
    p = Capture([&] { manager.Draw(&m_dc, nullptr, nullptr); });
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(Labels(), "");
}

TEST_F(GlAnnotations, APrimitiveIsDrawnAtItsAnchorWithItsName)
{
    XJAnnotationPrim prim;
    prim.SetAnchor(Fixed(6, 0, 0));
    prim.SetName("S");
    prim.SetColor(0.0f, 1.0f, 0.0f);
    // No symbol: nothing at all.
    EXPECT_TRUE(Capture([&] { prim.Draw(&m_dc, nullptr, nullptr); }).empty());
    EXPECT_EQ(Labels(), "");

    auto* sphere = new XJPrimSphere;
    sphere->SetRadius(2.0f);
    prim.SetPrimitive(sphere);
    prim.SetDistanceCulling(false);
    std::vector<Primitive> p = Capture([&] { prim.Draw(&m_dc, nullptr, nullptr); }, true);
    ASSERT_GT(Count(p, GL_POLYGON_TOKEN), 0);
    // The symbol stands round the anchor, not round the origin.
    float lowest = 1e30f, highest = -1e30f;
    for (const Primitive& shape : p)
        for (const XJVector& v : shape.vertices)
        {
            lowest = std::min(lowest, v.x);
            highest = std::max(highest, v.x);
        }
    EXPECT_GT(lowest, 3.5f);
    EXPECT_LT(highest, 8.5f);
    EXPECT_EQ(Labels(), "S");

    // Farther than its limit (no view: the eye counts as far away).
    prim.SetDistanceCulling(true);
    prim.SetMaxDistance(10.0f);
    EXPECT_TRUE(Capture([&] { prim.Draw(&m_dc, nullptr, nullptr); }).empty());
    EXPECT_EQ(Labels(), "");
}

} // namespace test_gl_annotations
