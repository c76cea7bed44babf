// Polygons a part's passes must step over or draw whole: a point polygon is
// no line, a polygon naming a node past the last one is skipped, the last
// node itself is drawn, points can be limited to referenced nodes, and a
// part moving as a box draws nothing.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataPartResults.h"
#include "XJOFrameSetSettings.h"
#include "XJOPartContourLines.h"
#include "XJORef.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <functional>
#include <vector>

namespace test_gl_part_polygons
{

using gl_feedback_util::AllVertices;
using gl_feedback_util::Capture;
using gl_feedback_util::Contains;
using gl_feedback_util::Count;

const int kSize = 64;

// Node 5 is named by no polygon; node 6 is the last one.
const std::vector<XJVector> kPositions = {
    XJVector(-0.5f, -0.5f, 0.0f), XJVector(0.5f, -0.5f, 0.0f), XJVector(0.5f, 0.5f, 0.0f),
    XJVector(-0.5f, 0.5f, 0.0f),  XJVector(0.8f, 0.8f, 0.0f),  XJVector(-0.8f, -0.8f, 0.0f),
    XJVector(0.8f, -0.8f, 0.0f)};
const int kNumNodes = 7;
// Lines are lifted a little toward the eye; nodes lie far further apart.
const float kNear = 0.01f;

class GlPartPolygons : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_fs.Reset(new XJFrameSet);
        XJFrame* frame = new XJFrame;
        m_fs->SetNumFrames(1);
        m_fs->SetFrame(0, frame);
        // A quad; a point polygon; a line to the last node; a triangle
        // naming one node past the last; a triangle over the last node.
        m_part = gl_test_util::MakeFacePart(
            kPositions, {{0, 1, 2, 3}, {4}, {2, 6}, {0, 1, kNumNodes}, {1, 6, 4}});
        frame->SetNumParts(1);
        frame->SetPart(0, m_part);
        XJFrameSetPartAttributes* attributes = new XJFrameSetPartAttributes;
        m_fs->AddPartAttributes(attributes);
        attributes->m_draw.m_bLighting = false;
    }
    void TearDown() override
    {
        m_fs.Reset();
        GLDrawTest::TearDown();
    }

    // Every vertex drawn must be one of the part's nodes.
    static void ExpectOnlyNodes(const std::vector<XJVector>& vertices)
    {
        for (const XJVector& v : vertices)
            EXPECT_TRUE(Contains(kPositions, v, kNear)) << v.x << " " << v.y << " " << v.z;
    }

    XJRef<XJFrameSet> m_fs;
    XJPart* m_part = nullptr;
    XJViewSettings m_view;
};

TEST_F(GlPartPolygons, LinePassesDrawNoPointPolygonAndNothingPastTheLastNode)
{
    // Every entry marked a mesh and an outline edge, the point polygon's
    // too, as a face set read from a file may have them: it still has no
    // edge to draw.
    XJPartIFS* ifs = m_part->GetPartIFS();
    ASSERT_NE(ifs->GetEdgeTypes(), nullptr);
    for (int i = 0; i < ifs->GetNumEdgeTypes(); ++i)
        ifs->GetEdgeTypes()[i] = 3;
    const unsigned char white[3] = {255, 255, 255};
    const int width = 1;
    struct Pass
    {
        const char* name;
        bool outline;
        bool includeLines;
    };
    for (const Pass& pass : {Pass{"mesh", false, false}, Pass{"mesh with lines", false, true},
                             Pass{"outline with lines", true, true}})
    {
        SCOPED_TRACE(pass.name);
        const auto prims = Capture([&] {
            m_part->DrawMeshLines(&m_dc, &m_view, pass.outline, false, pass.includeLines, &width,
                                  white);
        });
        EXPECT_EQ(Count(prims, GL_POINT_TOKEN), 0);
        EXPECT_GT(Count(prims, GL_LINE_TOKEN), 0);
        const std::vector<XJVector> vertices = AllVertices(prims);
        ExpectOnlyNodes(vertices);
        // The last node is drawn by the triangle over it (and the line).
        EXPECT_TRUE(Contains(vertices, kPositions[6], kNear));
        EXPECT_FALSE(Contains(vertices, kPositions[5], kNear));
    }
    // The highlight outline takes lines along too.
    m_fs->GetAttributes().m_iPartHighlightMode = 2;
    const auto prims = Capture([&] { m_part->DrawHighlightOutline(&m_dc, &m_view); });
    EXPECT_EQ(Count(prims, GL_POINT_TOKEN), 0);
    EXPECT_GT(Count(prims, GL_LINE_TOKEN), 0);
    ExpectOnlyNodes(AllVertices(prims));
}

TEST_F(GlPartPolygons, FacesSkipThePolygonPastTheLastNodeAndDrawTheOneOverIt)
{
    const auto prims = Capture([&] { m_part->DrawPolygons(&m_dc, &m_view, 0); });
    const std::vector<XJVector> vertices = AllVertices(prims);
    ExpectOnlyNodes(vertices);
    EXPECT_TRUE(Contains(vertices, kPositions[6], kNear));
    EXPECT_GT(Count(prims, GL_POLYGON_TOKEN), 0);
}

TEST_F(GlPartPolygons, PointsOfReferencedNodesOnly)
{
    const auto referenced = AllVertices(Capture([&] { m_part->DrawPoints(&m_dc, true, 0); }));
    EXPECT_EQ(referenced.size(), size_t(kNumNodes - 1));
    EXPECT_FALSE(Contains(referenced, kPositions[5], kNear));
    EXPECT_TRUE(Contains(referenced, kPositions[6], kNear));
    const auto all = AllVertices(Capture([&] { m_part->DrawPoints(&m_dc, false, 0); }));
    EXPECT_EQ(all.size(), size_t(kNumNodes));
    EXPECT_TRUE(Contains(all, kPositions[5], kNear));
}

TEST_F(GlPartPolygons, APartMovingAsABoxDrawsNothingAndSaysSo)
{
    EXPECT_TRUE(m_part->Draw(&m_dc, &m_view, false, true, 0));
    EXPECT_FALSE(Capture([&] { m_part->Draw(&m_dc, &m_view, true, true, 0); }).empty());
    m_view.GetDrawSettings().m_iMoveAsMode = XJViewDrawSettings::kMoveBox;
    bool drawn = true;
    const auto prims = Capture([&] { drawn = m_part->Draw(&m_dc, &m_view, true, true, 0); });
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(prims.empty());
    // Standing still it draws as ever.
    EXPECT_FALSE(Capture([&] { m_part->Draw(&m_dc, &m_view, false, true, 0); }).empty());
}
// The texture coordinates of the line vertices a call sends, two per line.
std::vector<float> LineTexCoords(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    const int vertexSize = 3 + 4 + 4;
    std::vector<float> s;
    for (int i = 0; i < n;)
    {
        const GLenum token = static_cast<GLenum>(buffer[size_t(i++)]);
        if (token != GL_LINE_TOKEN && token != GL_LINE_RESET_TOKEN)
            break;
        for (int k = 0; k < 2; ++k, i += vertexSize)
            s.push_back(buffer[size_t(i + 7)]);
    }
    return s;
}

// Contour lines coloured by their values go through the legend's texture
// when the legend colours fringes that way: each vertex carries the
// texture coordinate of its level's colour.
TEST_F(GlPartPolygons, ContourLinesColouredByValueTakeTheLegendTexture)
{
    const XJResultID id(1, -1);
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    data->SetMapping(XJ_RM_PER_NODE);
    ASSERT_TRUE(data->SetNumResults(kNumNodes, true));
    const float values[kNumNodes] = {0.0f, 10.0f, 10.0f, 0.0f, 10.0f, 0.0f, 10.0f};
    for (int i = 0; i < kNumNodes; ++i)
        data->SetValue(i, values[i]);
    XJRef<XJPartContourLines> lines(new XJPartContourLines);
    lines->SetResultID(id);
    lines->SetDataPartResult(data);
    XJColorLegend* legend = new XJColorLegend;
    legend->SetLegendType(XJColorLegend::kResultLegend);
    legend->SetResultID(id);
    legend->SetRange(XJFloatRange(0.0f, 10.0f), true);
    ASSERT_TRUE(legend->UpdateColorTables());
    ASSERT_GE(m_fs->GetColorLegendHandler()->AddLegend(legend), 0);
    ASSERT_TRUE(legend->GetTexturedFringes());
    ASSERT_TRUE(legend->HasColorTexture());
    XJScalarSettings settings;
    settings.SetResultID(id);
    ASSERT_TRUE(lines->ComputeContourLines(settings, *legend, m_part->GetPartIFS(),
                                           m_part->GetDisplayNodes()->GetCoordinateArray(),
                                           nullptr, nullptr, 0));
    m_part->SetContourLines(lines.Get());
    const XJVectorArray& vertices = lines->GetNodeLineVertices();
    const XJFloatArray& levels = lines->GetNodeLineValues();
    ASSERT_GE(vertices.GetNumItems(), 2);
    m_fs->GetPartAttributes(0)->m_fringes.m_bContourColorByScalar = true;

    const std::vector<float> s =
        LineTexCoords([&] { m_part->DrawContourLines(&m_dc, &m_view); });
    ASSERT_EQ(s.size(), size_t(vertices.GetNumItems()));
    bool someAwayFromZero = false;
    for (int k = 0; k < vertices.GetNumItems(); ++k)
    {
        float expected = 0.0f, t = 0.0f;
        legend->GetTexCoordOfIndex(legend->GetColorIndex(levels[k / 2]), &expected, &t);
        EXPECT_NEAR(s[size_t(k)], expected, 1e-5f) << k;
        someAwayFromZero = someAwayFromZero || expected > 0.01f;
    }
    EXPECT_TRUE(someAwayFromZero);
}
} // namespace test_gl_part_polygons
