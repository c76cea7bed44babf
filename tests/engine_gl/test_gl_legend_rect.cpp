// Where a frame set reports a legend's rectangle: its own place for a
// user-placed legend, the automatic layout for the others, nothing for a
// legend that is not drawn or would be under 20 pixels high.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODrawContext.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJORef.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

namespace test_gl_legend_rect
{

class GlLegendRect : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(32, 32));
        ASSERT_TRUE(m_dc.SetViewport(0, 0, 500, 400, 1));
        m_fs.Reset(new XJFrameSet);
        m_fs->GetAttributes().m_iMinNumLegendRows = 1;
        m_fs->GetAttributes().m_bLegendsLeftSideOnly = false;
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        a->m_fringes.m_bDrawFringeColors = true;
        m_fs->AddPartAttributes(a);
        m_fs->GetFrameGenerator()->SetFringeResultID(XJResultID(1, 0));
    }
    void TearDown() override
    {
        m_fs.Reset();
        GLDrawTest::TearDown();
    }

    XJColorLegend* Add(const XJResultID& id)
    {
        XJColorLegend* legend = new XJColorLegend;
        legend->SetLegendType(XJColorLegend::kResultLegend);
        legend->SetResultID(id);
        legend->SetRange(XJFloatRange(0.0f, 1.0f), false);
        legend->UpdateColorTables();
        m_fs->GetColorLegendHandler()->AddLegend(legend);
        return legend;
    }

    bool Rect(const XJResultID& id, float out[4], bool* left = nullptr)
    {
        return m_fs->GetLegendRect(&m_dc, nullptr, XJColorLegend::kResultLegend, id, out,
                                   out + 2, left);
    }

    XJRef<XJFrameSet> m_fs;
};

TEST_F(GlLegendRect, AutomaticLegendsTakeTheirLayoutPlace)
{
    Add(XJResultID(1, 0));
    Add(XJResultID(3, 0));
    // The second one is drawn as the legend of the parts' contour lines.
    m_fs->GetFrameGenerator()->SetContourResultID(XJResultID(3, 0));
    m_fs->GetPartAttributes(0)->m_fringes.m_bContourLines = true;
    float r[4] = {0, 0, 0, 0};
    bool left = false;
    // The undefined ID names the fringe result: first of two, left column.
    const XJResultID undefined;
    ASSERT_TRUE(Rect(undefined, r, &left));
    EXPECT_TRUE(left);
    EXPECT_FLOAT_EQ(15.0f, r[0]);
    EXPECT_FLOAT_EQ(80.0f, r[1]);
    EXPECT_FLOAT_EQ(285.0f, r[3]);
    ASSERT_TRUE(Rect(XJResultID(3, 0), r, &left));
    EXPECT_FALSE(left);
    EXPECT_FLOAT_EQ(500.0f - 15.0f - 25.0f, r[0]);
}

TEST_F(GlLegendRect, UserPlacedLegendReportsItsOwnPlace)
{
    XJColorLegend* legend = Add(XJResultID(1, 0));
    legend->SetAutoPlacement(false);
    legend->SetPosition(40.0f, 50.0f);
    legend->SetSize(20.0f, 200.0f);
    float r[4] = {0, 0, 0, 0};
    ASSERT_TRUE(Rect(XJResultID(1, 0), r));
    EXPECT_FLOAT_EQ(40.0f, r[0]);
    EXPECT_FLOAT_EQ(50.0f, r[1]);
    EXPECT_FLOAT_EQ(20.0f, r[2]);
    EXPECT_FLOAT_EQ(200.0f, r[3]);
}

TEST_F(GlLegendRect, NoRectangleForLegendsThatAreNotDrawn)
{
    float r[4] = {0, 0, 0, 0};
    EXPECT_FALSE(Rect(XJResultID(1, 0), r)); // no legend at all
    XJColorLegend* legend = Add(XJResultID(1, 0));
    legend->ReleaseColorTables();
    EXPECT_FALSE(Rect(XJResultID(1, 0), r)); // without tables
    legend->UpdateColorTables();
    legend->SetDisplayMode(2);
    EXPECT_FALSE(Rect(XJResultID(1, 0), r)); // never shown
    legend->SetDisplayMode(0);
    ASSERT_TRUE(Rect(XJResultID(1, 0), r));
    // A view 130 pixels high leaves 15 for the legend.
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 500, 130, 1));
    EXPECT_FALSE(Rect(XJResultID(1, 0), r));
}

} // namespace test_gl_legend_rect
