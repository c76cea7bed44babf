// Highlight items as a part draws them: a selected polygon in the view's
// text colour instead of the part's own, node markers or labels by label
// mode, and the labels of selected items.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJORef.h"
#include "XJORenderContext.h"
#include "XJOSelection.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <string>
#include <vector>

namespace test_gl_highlights
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

const int kSize = 64;

class GlHighlights : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_fs.Reset(new XJFrameSet);
        m_frame = new XJFrame;
        m_fs->SetNumFrames(1);
        m_fs->SetFrame(0, m_frame);
        // Two quads side by side over [-0.5, 0.5]^2, split at x = 0.
        std::vector<XJVector> positions;
        std::vector<int> ids;
        const float xs[3] = {-0.5f, 0.0f, 0.5f};
        for (int i = 0; i < 6; ++i)
        {
            positions.push_back(XJVector(xs[i % 3], i < 3 ? -0.5f : 0.5f, 0.0f));
            ids.push_back(70 + i);
        }
        m_part = gl_test_util::MakeFacePart(positions, {{0, 1, 4, 3}, {1, 2, 5, 4}}, ids);
        m_frame->SetNumParts(1);
        m_frame->SetPart(0, m_part);
        XJFrameSetPartAttributes* attributes = new XJFrameSetPartAttributes;
        m_fs->AddPartAttributes(attributes);
        attributes->m_draw.m_bLighting = false;
        attributes->m_draw.m_bMesh = false;
        attributes->m_draw.m_bOutlineMesh = false;
        attributes->m_material.m_aAmbient[0] = XJColorF(1.0f, 0.0f, 0.0f);
        attributes->m_material.m_aDiffuse[0] = XJColorF(1.0f, 0.0f, 0.0f);
        m_fs->GetAttributes().m_iPartHighlightMode = 0;
        m_view.GetDrawSettings().m_textColor = XJColor(255, 255, 0);
    }
    void TearDown() override
    {
        m_fs.Reset();
        GLDrawTest::TearDown();
    }

    std::vector<std::string> DrawAndCollectLabels()
    {
        m_dc.ClearLabels();
        m_part->Draw(&m_dc, &m_view, false, true, 0);
        glFinish();
        std::vector<std::string> out;
        XJLabelDrawer* drawer = m_dc.GetLabelDrawer();
        for (int i = 0; i < drawer->GetNumLabels(); ++i)
            out.push_back(~drawer->GetLabel(i)->GetText());
        m_dc.ClearLabels();
        return out;
    }

    XJRef<XJFrameSet> m_fs;
    XJFrame* m_frame = nullptr;
    XJPart* m_part = nullptr;
    XJViewSettings m_view;
};

TEST_F(GlHighlights, SelectedPolygonTakesTheHighlightInsteadOfThePartColour)
{
    XJSelectionManager* selection = m_fs->GetSelectionManager();
    selection->SetItemType(XJ_PICK_POLYGON);
    XJSelectItem item;
    item.m_part = XJIntPair(0, -1);
    item.m_iPolygonIndex = 1;
    ASSERT_TRUE(selection->Add(item));
    DrawAndCollectLabels();
    EXPECT_TRUE(NearColour(ReadPixel(20, 32), 255, 0, 0)); // left quad as the part
    const auto right = ReadPixel(44, 32);
    EXPECT_FALSE(NearColour(right, 255, 0, 0));
    EXPECT_FALSE(NearColour(right, 0, 0, 0));
    // Yellow text colour, lit: red and green alike, no blue.
    EXPECT_NEAR(right.r, right.g, 3);
    EXPECT_LT(right.b, 3);

    // Without highlight drawing the polygon is drawn as the part again.
    selection->SetDrawHighlights(false);
    selection->SetHighlight(false);
    selection->SetHighlight(true);
    const XJColor black(0, 0, 0);
    m_dc.Clear(&black);
    DrawAndCollectLabels();
    EXPECT_TRUE(NearColour(ReadPixel(44, 32), 255, 0, 0));
}

TEST_F(GlHighlights, NodeLabelsByLabelMode)
{
    XJSelectionManager* selection = m_fs->GetSelectionManager();
    selection->SetItemType(XJ_PICK_NODE);
    XJSelectItem item;
    item.m_part = XJIntPair(0, -1);
    item.m_node = XJIntPair(4, 74);
    ASSERT_TRUE(selection->Add(item));
    struct Case
    {
        int mode;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"74"}},
        {4, {"74\nScl: N/A"}},
    };
    for (const Case& c : cases)
    {
        selection->SetLabelMode(c.mode);
        EXPECT_EQ(c.labels, DrawAndCollectLabels()) << c.mode;
    }
    selection->SetLabelMode(1);
    selection->SetLabelPrefix("N ");
    EXPECT_EQ(std::vector<std::string>{"N 74"}, DrawAndCollectLabels());
}

TEST_F(GlHighlights, PolygonLabelsByLabelMode)
{
    XJSelectionManager* selection = m_fs->GetSelectionManager();
    selection->SetItemType(XJ_PICK_POLYGON);
    XJSelectItem item;
    item.m_part = XJIntPair(0, -1);
    item.m_iPolygonIndex = 1;
    ASSERT_TRUE(selection->Add(item));
    struct Case
    {
        int mode;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {1, {"1:#2"}},
        {2, {"71", "72", "75", "74"}}, // the IDs of the polygon's nodes
        {3, {}},                       // element properties: none here
        {4, {"1:#2\nScl: N/A"}},
    };
    for (const Case& c : cases)
    {
        selection->SetLabelMode(c.mode);
        EXPECT_EQ(c.labels, DrawAndCollectLabels()) << c.mode;
    }
}

} // namespace test_gl_highlights
