// Highlight items as a part draws them: a selected polygon in the view's
// text colour instead of the part's own, node markers or labels by label
// mode, and the labels of selected items.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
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

// Side of the square window in pixels. The pixel reads below use columns 20 and 44, which fall
// left and right of its middle column 32.
const int kSize = 64;

// Holds a one-frame scene with one part of two quads. Each test selects an item through the frame
// set's selection manager, draws, and looks at pixels or at the labels the draw left in the
// context.
class GlHighlights : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // A fatal assertion inside OpenScene ends only that helper. The wrapper makes SetUp stop
        // as well, so nothing below runs without a scene.
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_fs.Reset(new XJFrameSet);
        m_frame = new XJFrame;
        m_fs->SetNumFrames(1);
        m_fs->SetFrame(0, m_frame);
        // Two quads side by side over [-0.5, 0.5]^2, split at x = 0.
        std::vector<XJVector> positions;
        // Node index i carries the ID 70 + i, so a label showing an ID cannot be mistaken for one
        // showing an index: index 4 reads 74.
        std::vector<int> ids;
        const float xs[3] = {-0.5f, 0.0f, 0.5f};
        for (int i = 0; i < 6; ++i)
        {
            positions.push_back(XJVector(xs[i % 3], i < 3 ? -0.5f : 0.5f, 0.0f));
            ids.push_back(70 + i);
        }
        // Indices 0 to 2 are the bottom row and 3 to 5 the top one. Polygon 0 is the left quad and
        // polygon 1 the right, both counter-clockwise.
        m_part = gl_test_util::MakeFacePart(positions, {{0, 1, 4, 3}, {1, 2, 5, 4}}, ids);
        m_frame->SetNumParts(1);
        m_frame->SetPart(0, m_part);
        XJFrameSetPartAttributes* attributes = new XJFrameSetPartAttributes;
        m_fs->AddPartAttributes(attributes);
        // Without lighting the part's red comes out as plain 255, 0, 0, and without mesh or
        // outline no line can cross a sampled pixel.
        attributes->m_draw.m_bLighting = false;
        attributes->m_draw.m_bMesh = false;
        attributes->m_draw.m_bOutlineMesh = false;
        attributes->m_material.m_aAmbient[0] = XJColorF(1.0f, 0.0f, 0.0f);
        attributes->m_material.m_aDiffuse[0] = XJColorF(1.0f, 0.0f, 0.0f);
        m_fs->GetAttributes().m_iPartHighlightMode = 0;
        // Yellow differs from the red part in green and from the black background in red, so a
        // pixel read tells the three apart.
        m_view.GetDrawSettings().m_textColor = XJColor(255, 255, 0);
    }
    void TearDown() override
    {
        // Releases the frame set before the base fixture takes the scene down, the reverse of the
        // order in SetUp.
        m_fs.Reset();
        GLDrawTest::TearDown();
    }

    // Draws the part and returns the texts of the labels this draw added, in the drawer's order.
    // The colour buffer is not cleared here, so a test that compares two draws has to clear it in
    // between.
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
    // Plain pointers to what was handed to the frame set and the frame; the fixture does not
    // delete them.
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
    // Neither the part's colour nor the background: the quad was drawn, and drawn differently.
    EXPECT_FALSE(NearColour(right, 255, 0, 0));
    EXPECT_FALSE(NearColour(right, 0, 0, 0));
    // Yellow text colour, lit: red and green alike, no blue.
    EXPECT_NEAR(right.r, right.g, 3);
    EXPECT_LT(right.b, 3);

    // Without highlight drawing the polygon is drawn as the part again.
    selection->SetDrawHighlights(false);
    // Switches the highlight off and on so that it is applied afresh after the drawing flag has
    // changed. The polygon itself stays selected.
    selection->SetHighlight(false);
    selection->SetHighlight(true);
    const XJColor black(0, 0, 0);
    // The buffer still holds the first picture. After clearing, the red read below can only come
    // from the second draw.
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
    // Index and ID of the same node: 4 and 70 + 4.
    item.m_node = XJIntPair(4, 74);
    ASSERT_TRUE(selection->Add(item));
    struct Case
    {
        int mode;
        // The whole list is compared, so a surplus label fails the case as much as a wrong text.
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"74"}},
        {4, {"74\nScl: N/A"}},
    };
    for (const Case& c : cases)
    {
        // The selection stays as it is; only the mode changes between draws, so the labels must
        // follow the mode at the next draw.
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
    // Index 1 counts from zero; the labels below show this polygon as #2.
    item.m_iPolygonIndex = 1;
    ASSERT_TRUE(selection->Add(item));
    struct Case
    {
        int mode;
        // One entry for each label. Mode 2 gives four, in the polygon's corner order 1, 2, 5, 4,
        // hence 71, 72, 75, 74.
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

TEST_F(GlHighlights, AnElementLabelSitsOnAFaceTheFilterLeavesExposed)
{
    // Two hexahedra stacked toward the eye (z = -0.5 .. 0 and 0 .. 0.5),
    // in a face set that keeps the face between them, as while filtering.
    auto* nodes = new XJNodes;
    // The bits of n give x and y, and n / 4 the layer. Node 6 becomes (-0.5, 0.5, 0). Nodes 4 to 7
    // form the layer both elements share.
    for (int n = 0; n < 12; ++n)
        nodes->AddNode(XJVector(n % 2 - 0.5f, (n / 2) % 2 - 0.5f, (n / 4) * 0.5f - 0.5f));
    XJRef<XJDataFEMPart> fem(new XJDataFEMPart);
    auto* elements = new XJDataFEMElements;
    for (int e = 0; e < 2; ++e)
    {
        const int b = 4 * e;
        // The nodes count in zigzag but a hexahedron's corners go round each face, hence b + 3
        // before b + 2. The second element gets 4, 5, 7, 6, 8, 9, 11, 10.
        const int hex[8] = {b, b + 1, b + 3, b + 2, b + 4, b + 5, b + 7, b + 6};
        XJElement element;
        element.Set(XJET_Hexahedron, hex, 8, -1, -1);
        elements->AddElement(element);
    }
    fem->SetElements(elements);
    fem->SetNodes(nodes);
    auto* part = new XJPart(XJPart::kFEMPart);
    part->SetDataFEMPart(fem.Get());
    auto* display = new XJDisplayNodes;
    // The display nodes get a node object of their own with the same coordinates in the same
    // order, so an index means the same point in both.
    auto* own = new XJNodes;
    for (int n = 0; n < nodes->GetNumNodes(); ++n)
        own->AddNode(nodes->GetCoordinates()[n]);
    display->SetNodes(own);
    part->SetDisplayNodes(display);
    auto* ifs = new XJPartIFS;
    part->SetPartIFS(ifs);
    ASSERT_TRUE(elements->CreateIFS(ifs, nullptr, 0, 0, nullptr, false, false));
    // Two elements with six faces each. The shared face counts twice; a set of outer faces alone
    // would have 10.
    ASSERT_EQ(ifs->GetNumPolygons(), 12);
    m_frame->SetPart(0, part);
    // Keeps the fixture's pointer on the part that now stands in the frame.
    m_part = part;

    m_fs->GetFrameGenerator()->SetFringeResultID(XJResultID(3, -1));
    auto* settings = new XJScalarSettings;
    // The same result ID goes to the frame generator, these settings and the part result set in
    // the loop, which ties the three together.
    settings->SetResultID(XJResultID(3, -1));
    settings->SetFilter(true);
    // 5 lies inside this range and 50 outside, which is what the two cases below rely on.
    settings->SetVisibleRange(0.0f, 10.0f);
    m_fs->AddScalarSettings(settings);
    m_fs->GetPartAttributes(0)->m_fringes.m_bDrawFringeColors = true;
    XJSelectionManager* selection = m_fs->GetSelectionManager();
    selection->SetItemType(XJ_PICK_ELEMENT);
    selection->SetLabelMode(1);
    XJSelectItem item;
    item.m_part = XJIntPair(0, -1);
    // Element 0 is the farther one, from z = -0.5 to 0.
    item.m_element = XJIntPair(0, -1);
    ASSERT_TRUE(selection->Add(item));

    struct Case
    {
        const char* what;
        float nearValue; // of the element nearer the eye
        // The candidates lie at z = 0 for the shared face, -0.25 for the sides and -0.5 for the
        // back. The tolerance of 0.1 keeps them apart.
        float labelZ;    // the centre of the face the label takes
    } cases[] = {
        // The face between them is hidden: a side face is the nearest.
        {"both shown", 5.0f, -0.25f},
        // The nearer element is filtered away and the face lies open.
        {"the nearer one filtered", 50.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* result = new XJPartScalarResult;
        result->SetResultID(XJResultID(3, -1));
        auto* data = new XJDataPartScalarResult;
        data->SetMapping(XJ_RM_PER_ELEMENT);
        // One value per element in element order. The selected element keeps 5 and stays shown in
        // both cases.
        const float values[2] = {5.0f, c.nearValue};
        data->AddValues(values, 2);
        result->SetDataPartResult(data);
        part->SetScalarResult(result);
        // Brings the visibility up to date with the values just set; the label's face is chosen
        // from it, so this precedes the drawing.
        ASSERT_TRUE(part->UpdateFringeVisibility());
        m_dc.ClearLabels();
        part->DrawHighlights(&m_dc, &m_view);
        XJLabelDrawer* drawer = m_dc.GetLabelDrawer();
        ASSERT_EQ(drawer->GetNumLabels(), 1);
        // Labels are lifted a little toward the eye.
        EXPECT_NEAR(drawer->GetLabel(0)->GetPosition().z, c.labelZ, 0.1f);
        m_dc.ClearLabels();
    }
}

} // namespace test_gl_highlights
