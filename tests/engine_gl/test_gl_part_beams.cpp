// Beams drawn as swept cross-sections, by pixels and by the primitives GL
// receives: expanded and plain beams side by side, the widened frustum,
// far beams as lines, the second half of a three-node beam, and beams in a
// face set that also holds faces.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJOColorLegend.h"
#include "XJODataPartResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <vector>

namespace test_gl_part_beams
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

const int kSize = 64;

struct Element
{
    int type;
    std::vector<int> nodes;
    float diameter; // a cylinder section (a pipe with offsets); 0 for none
    std::vector<XJVector> eccentricities;
};

// Nodes as x, y pairs at z = 0 (or the node's z where given); polygons
// with the element each belongs to.
XJPart* MakeBeams(const std::vector<float>& xy, const std::vector<std::vector<int>>& polygons,
                  const std::vector<int>& polygonElements, const std::vector<Element>& elements,
                  const std::vector<float>& z = {})
{
    auto* ifs = new XJPartIFS;
    gl_test_util::FillFaceSet(ifs, polygons, polygonElements);
    auto* display = new XJDisplayNodes;
    auto* nodes = new XJNodes;
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        nodes->AddNode(XJVector(xy[i], xy[i + 1], i / 2 < z.size() ? z[i / 2] : 0.0f));
    display->SetNodes(nodes);
    display->SetConstantNormals(XJVector(0.0f, 0.0f, 1.0f), int(polygons.size()));

    auto* data = new XJDataFEMElements;
    for (const Element& e : elements)
    {
        XJElement record;
        record.Set(e.type, e.nodes.data(), int(e.nodes.size()), -1, -1);
        data->AddElement(record);
    }
    auto* manager = new XJElementExpansionManager(3);
    manager->SetNumItems(int(elements.size()), true);
    for (size_t i = 0; i < elements.size(); ++i)
    {
        manager->SetOrientation(int(i), XJVector(0.0f, 0.0f, 1.0f));
        for (size_t k = 0; k < elements[i].eccentricities.size(); ++k)
            manager->SetEccentricity(int(i), int(k), elements[i].eccentricities[k]);
        if (elements[i].diameter <= 0.0f)
            continue;
        // Cylinders keep to the nodes; pipes follow the offsets.
        const bool offsets = !elements[i].eccentricities.empty();
        XJFloatArray params;
        for (float v : {0.0f, 0.0f, elements[i].diameter, elements[i].diameter * 0.25f})
            params.SetGrow(params.GetNumItems(), v);
        manager->SetExpansionIndex(
            int(i), manager->Add(XJBeamCrossSection::Create(
                        offsets ? XJBeamCrossSection::kPipe : XJBeamCrossSection::kCylinder,
                        params)));
    }
    data->SetElementExpansionManager(manager);
    auto* dataPart = new XJDataFEMPart;
    dataPart->SetElements(data);

    auto* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(display);
    part->SetDataFEMPart(dataPart);
    return part;
}

XJElementExpansionManager* ManagerOf(XJPart* part)
{
    return part->GetDataFEMPart()->GetElements()->GetElementExpansionManager();
}

class GlPartBeams : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frameSet.Reset(new XJFrameSet);
        m_frame.SetFrameSet(m_frameSet.Get());
    }
    void TearDown() override
    {
        m_frame.SetNumParts(0);
        m_frameSet.Reset();
        GLDrawTest::TearDown();
    }

    // An orthographic view of [-half, half]^2 from z = 5.
    void Project(float half) { LookDownZ(XJRectF(-half, -half, half, half), 1.0f, 10.0f, 5.0f); }

    XJFrameSetPartAttributes* AddPart(XJPart* part)
    {
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        m_frame.SetNumParts(1);
        m_frame.SetPart(0, part);
        auto* a = new XJFrameSetPartAttributes;
        m_frameSet->AddPartAttributes(a);
        a->m_draw.m_bLighting = false;
        a->m_draw.m_iDrawStyle = 0;
        a->m_draw.m_bMesh = false;
        a->m_draw.m_bOutlineMesh = false;
        a->m_draw.m_bExpandElements = true;
        a->m_material.m_aAmbient[0] = XJColorF(1.0f, 0.0f, 0.0f);
        a->m_material.m_aDiffuse[0] = XJColorF(1.0f, 0.0f, 0.0f);
        return a;
    }

    void Draw()
    {
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.GetPart(0)->Draw(&m_dc, &m_view, false, true, 0);
        glFinish();
    }

    XJRef<XJFrameSet> m_frameSet;
    XJFrame m_frame;
    XJViewSettings m_view;
};

bool RedInRow(int y, int x0 = 24, int x1 = 40)
{
    for (int x = x0; x <= x1; ++x)
        if (NearColour(ReadPixel(x, y), 255, 0, 0))
            return true;
    return false;
}

// Row of a y coordinate in the [-1, 1] view.
int Row(float y)
{
    return int((y + 1.0f) * 32.0f);
}

// Beam 0 at y = -0.4 with a 0.4 cylinder; beam 1 at y = 0.4 without a
// section.
XJPart* TwoBeams()
{
    return MakeBeams({-0.8f, -0.4f, 0.8f, -0.4f, -0.8f, 0.4f, 0.8f, 0.4f}, {{0, 1}, {2, 3}}, {0, 1},
                     {{XJET_Beam, {0, 1}, 0.4f, {}}, {XJET_Beam, {2, 3}, 0.0f, {}}});
}

TEST_F(GlPartBeams, ExpandedAndPlainBeams)
{
    struct Case
    {
        const char* what;
        bool expand;
        unsigned char flag0;
        bool solid;
    } cases[] = {
        {"expanded", true, 0, true},
        {"expansion off", false, 0, false},
        {"element invisible", true, XJPart::kFlagElementInvisible, false},
        {"highlighted: left to the highlight pass", true, XJPart::kFlagHighlighted, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJPart* part = TwoBeams();
        XJFrameSetPartAttributes* a = AddPart(part);
        a->m_draw.m_bExpandElements = c.expand;
        part->GetPolygonFlags()[0] = c.flag0;
        Draw();
        // 0.15 above beam 0's axis lies inside its section only.
        EXPECT_EQ(c.solid, RedInRow(Row(-0.25f)));
        // Beam 1 is a line: on its axis, nothing 0.15 above it.
        EXPECT_TRUE(RedInRow(Row(0.4f)) || RedInRow(Row(0.4f) - 1));
        EXPECT_FALSE(RedInRow(Row(0.55f)));
    }
}

TEST_F(GlPartBeams, RoundBodiesSeenEndOn)
{
    // A beam along the view axis from z = -1 to 1, diameter 1.2: a pipe's
    // walls (radii 0.6 and 0.3) stand edge-on, so only its end ring shows;
    // a cylinder is open at its ends and shows nothing inside its wall.
    struct Case
    {
        const char* what;
        bool pipe;
        bool ring;
    } cases[] = {{"pipe", true, true}, {"cylinder", false, false}};
    const int centre = kSize / 2;
    const int ring = centre + int(0.45f * 32.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<XJVector> offsets;
        if (c.pipe)
            offsets = {XJVector(0, 0, 0), XJVector(0, 0, 0)};
        XJPart* part = MakeBeams({0.0f, 0.0f, 0.0f, 0.0f}, {{0, 1}}, {0},
                                 {{XJET_Beam, {0, 1}, 1.2f, offsets}}, {-1.0f, 1.0f});
        AddPart(part);
        Draw();
        for (int k = 0; k < 4; ++k)
        {
            const int dx[4] = {1, 0, -1, 0};
            const int dy[4] = {0, 1, 0, -1};
            const int x = centre + dx[k] * (ring - centre);
            const int y = centre + dy[k] * (ring - centre);
            EXPECT_EQ(NearColour(ReadPixel(x, y), 255, 0, 0), c.ring) << x << ", " << y;
        }
        EXPECT_TRUE(NearColour(ReadPixel(centre, centre), 0, 0, 0));
        EXPECT_TRUE(NearColour(ReadPixel(centre + 4, centre - 4), 0, 0, 0));
    }
}

TEST_F(GlPartBeams, SectionReachingIntoTheViewIsDrawn)
{
    // The axis at y = 1.1 lies above the view; the section of radius 0.2
    // reaches down to 0.9.
    XJPart* part = MakeBeams({-0.8f, 1.1f, 0.8f, 1.1f}, {{0, 1}}, {0}, {{XJET_Beam, {0, 1}, 0.4f, {}}});
    AddPart(part);
    Draw();
    EXPECT_TRUE(RedInRow(62));
}

TEST_F(GlPartBeams, FarBeamsBecomeLines)
{
    // Viewing [-8, 8]^2 a pixel is 0.25 wide, so a section of 0.4 covers
    // a pixel only nearer than 1.6; the eye stands 5 away.
    Project(8.0f);
    struct Case
    {
        bool limit;
        bool lines;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        XJPart* part = TwoBeams();
        AddPart(part);
        ManagerOf(part)->SetDistanceLimit(c.limit);
        const auto prims = gl_feedback_util::Capture([&] { Draw(); });
        int polygons = 0;
        int lines = 0;
        for (const auto& p : prims)
        {
            polygons += p.token == GL_POLYGON_TOKEN ? 1 : 0;
            lines += p.token == GL_LINE_TOKEN ? 1 : 0;
        }
        EXPECT_EQ(c.lines, polygons == 0);
        EXPECT_EQ(lines, c.lines ? 2 : 1); // beam 1 is a line either way
    }
}

TEST_F(GlPartBeams, SecondHalfOfAThreeNodeBeamTakesTheLaterOffsets)
{
    // Nodes at x = -0.8, 0, 0.8; offsets 0, (0, 0.5), (0, 0.5): the second
    // half runs at y = 0.5, the first rises to it.
    XJPart* part = MakeBeams({-0.8f, 0.0f, 0.0f, 0.0f, 0.8f, 0.0f}, {{0, 1}, {1, 2}}, {0, 0},
                             {{XJET_Beam3,
                               {0, 1, 2},
                               0.1f,
                               {XJVector(0, 0, 0), XJVector(0, 0.5f, 0), XJVector(0, 0.5f, 0)}}});
    AddPart(part);
    Draw();
    const int column = int((0.6f + 1.0f) * 32.0f);
    EXPECT_TRUE(RedInRow(Row(0.5f), column, column));
    EXPECT_FALSE(RedInRow(Row(0.375f) - 1, column, column));
}

TEST_F(GlPartBeams, BeamsInAFaceSetWithFaces)
{
    // A quad in the lower left and an expanded beam along y = 0.4.
    XJPart* part = MakeBeams({-0.9f, -0.9f, -0.5f, -0.9f, -0.5f, -0.5f, -0.9f, -0.5f, -0.8f, 0.4f,
                              0.8f, 0.4f},
                             {{0, 1, 2, 3}, {4, 5}}, {0, 1},
                             {{XJET_Quad, {0, 1, 2, 3}, 0.0f, {}}, {XJET_Beam, {4, 5}, 0.4f, {}}});
    AddPart(part);
    Draw();
    EXPECT_TRUE(RedInRow(Row(0.55f)));
    EXPECT_TRUE(RedInRow(Row(-0.7f), 6, 12));
}

TEST_F(GlPartBeams, FarBeamsKeepTheColourOfEachBeamsStart)
{
    // Beams 0-1 and 1-2 meet at node 1; beam 3-4 starts elsewhere. All far
    // enough away to be lines. A strip would carry the first beam's end
    // colour into the second beam's start.
    Project(8.0f);
    XJColorLegend legend;
    legend.SetTexturedFringes(false);
    legend.SetRange(XJFloatRange(0.0f, 1.0f), false);
    ASSERT_TRUE(legend.UpdateColorTables());
    const int low = 3;
    const int high = legend.GetNumTableColors() + 2;
    XJColor lowColour, highColour;
    legend.GetColorOfIndex(low, &lowColour);
    legend.GetColorOfIndex(high, &highColour);
    ASSERT_FALSE(lowColour == highColour);
    struct Case
    {
        const char* what;
        XJResultMapping mapping;
        std::vector<int> indices; // per node, or per polygon-node position
        int secondStart;          // colour index at the second segment's start
    } cases[] = {
        {"per node: the strip goes on through node 1", XJ_RM_PER_NODE, {low, low, high, low, high},
         low},
        {"per corner: each beam starts with its own colour", XJ_RM_PER_ELEMENT_NODE,
         {low, low, high, high, low, high}, high},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJPart* part = MakeBeams({-0.8f, 0.0f, 0.0f, 0.0f, 0.8f, 0.0f, -0.8f, 0.5f, 0.8f, 0.5f},
                                 {{0, 1}, {1, 2}, {3, 4}}, {0, 1, 2},
                                 {{XJET_Beam, {0, 1}, 0.4f, {}},
                                  {XJET_Beam, {1, 2}, 0.4f, {}},
                                  {XJET_Beam, {3, 4}, 0.4f, {}}});
        XJFrameSetPartAttributes* a = AddPart(part);
        a->m_fringes.m_bDrawFringeColors = true;
        a->m_fringes.m_iFringesType = 0;
        ManagerOf(part)->SetDistanceLimit(true);
        auto* data = new XJDataPartScalarResult;
        data->SetMapping(c.mapping);
        auto* result = new XJPartScalarResult;
        result->SetDataPartResult(data);
        ASSERT_TRUE(result->SetNumResultColorIndices(int(c.indices.size()), true));
        for (size_t i = 0; i < c.indices.size(); ++i)
            result->SetResultColorIndex(int(i), uint16_t(c.indices[i]));
        part->SetScalarResult(result);
        const auto prims = gl_feedback_util::Capture(
            [&] { part->DrawElementExpansions(&m_dc, ManagerOf(part), &m_view, &legend); }, true);
        std::vector<const gl_feedback_util::Primitive*> lines;
        for (const auto& p : prims)
            if (p.token == GL_LINE_TOKEN)
                lines.push_back(&p);
        ASSERT_EQ(lines.size(), 3u);
        XJColor want;
        legend.GetColorOfIndex(c.secondStart, &want);
        EXPECT_TRUE(NearColour(lines[1]->colors[0], want.r, want.g, want.b));
    }
}

TEST_F(GlPartBeams, ShrunkenBeamsAreSweptByTheirSection)
{
    // Shrunken elements: a beam with a section is a shrunken solid, a
    // line without element expansion.
    for (bool expand : {true, false})
    {
        SCOPED_TRACE(expand);
        XJPart* part = MakeBeams({-0.8f, 0.0f, 0.8f, 0.0f}, {{0, 1}}, {0},
                                 {{XJET_Beam, {0, 1}, 0.4f, {}}});
        XJFrameSetPartAttributes* a = AddPart(part);
        a->m_draw.m_bExpandElements = expand;
        a->m_draw.m_bShrunkenElements = true;
        a->m_draw.m_bShrunkenIncludeAll = true;
        a->m_draw.m_fShrinkFactor = 0.5f;
        const auto prims = gl_feedback_util::Capture([&] { Draw(); });
        int polygons = 0;
        int lines = 0;
        float left = 1.0f;
        for (const auto& p : prims)
        {
            polygons += p.token == GL_POLYGON_TOKEN ? 1 : 0;
            lines += p.token == GL_LINE_TOKEN ? 1 : 0;
            for (const XJVector& v : p.vertices)
                left = v.x < left ? v.x : left;
        }
        EXPECT_EQ(polygons > 0, expand);
        EXPECT_EQ(lines > 0, !expand);
        // Shrunk half way to the centre: the ends at -0.4 and 0.4.
        EXPECT_NEAR(left, -0.4f, 1e-3f);
    }
}

} // namespace test_gl_part_beams
