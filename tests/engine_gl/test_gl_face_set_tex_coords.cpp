// A face set drawn lit with texture coordinates given by its caller: each
// vertex carries its node's coordinate or its polygon's, polygons are sent
// by their size, lighting is on, and a node without a normal takes the
// polygon's.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOIFS.h"
#include "XJOPart.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <memory>
#include <vector>

namespace test_gl_face_set_tex_coords
{

const int kSize = 64;

using gl_feedback_util::Capture;
using gl_feedback_util::Count;
using gl_feedback_util::Primitive;

// The node at a position, or -1.
int NodeAt(const std::vector<XJVector>& positions, const XJVector& v)
{
    for (size_t i = 0; i < positions.size(); ++i)
        if (XJVector::Distance(positions[i], v) < 1e-3f)
            return int(i);
    return -1;
}

class GlFaceSetTexCoords : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_dc.SetLighting(false);
    }
};

// Two quads on nodes of their own, then a mixed set of a point, a line, a
// triangle and a pentagon: per node every vertex has its node's
// coordinate, per polygon its polygon's.
TEST_F(GlFaceSetTexCoords, EveryVertexCarriesItsNodesOrItsPolygonsCoordinate)
{
    const std::vector<XJVector> quads = {{-0.9f, -0.4f, 0}, {-0.1f, -0.4f, 0}, {-0.1f, 0.4f, 0},
                                         {-0.9f, 0.4f, 0},  {0.1f, -0.4f, 0},  {0.9f, -0.4f, 0},
                                         {0.9f, 0.4f, 0},   {0.1f, 0.4f, 0}};
    const std::vector<XJVector> mixed = {
        {-0.8f, 0.8f, 0},                                       // point
        {-0.8f, -0.8f, 0}, {-0.2f, -0.8f, 0},                   // line
        {-0.6f, 0.0f, 0},  {-0.2f, 0.0f, 0},  {-0.4f, 0.4f, 0}, // triangle
        {0.5f, 0.2f, 0},   {0.8f, 0.0f, 0},   {0.7f, -0.4f, 0},
        {0.3f, -0.4f, 0},  {0.2f, 0.0f, 0}}; // pentagon
    const struct
    {
        const std::vector<XJVector>* positions;
        std::vector<std::vector<int>> polygons;
        int points, lines, polygonsAtLeast;
    } sets[] = {
        {&quads, {{0, 1, 2, 3}, {4, 5, 6, 7}}, 0, 0, 2},
        {&mixed, {{0}, {1, 2}, {3, 4, 5}, {6, 7, 8, 9, 10}}, 1, 1, 2},
    };
    for (const auto& set : sets)
    {
        std::unique_ptr<XJPart> part(gl_test_util::MakeFacePart(*set.positions, set.polygons));
        const int numNodes = int(set.positions->size());
        const int numPolygons = int(set.polygons.size());
        for (bool perNode : {true, false})
        {
            SCOPED_TRACE(testing::Message() << numNodes << " nodes, per node " << perNode);
            std::vector<short> tex;
            const int entries = perNode ? numNodes : numPolygons;
            for (int i = 0; i < entries; ++i)
            {
                tex.push_back(short(3 + i));
                tex.push_back(short(100 + 7 * i));
            }
            m_dc.SetLighting(false);
            const std::vector<Primitive> prims = Capture(
                [&] {
                    part->GetPartIFS()->DrawWithTexCoords(m_dc, *part->GetDisplayNodes(),
                                                          tex.data(), perNode);
                },
                true, true);
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
            EXPECT_EQ(Count(prims, GL_POINT_TOKEN), set.points);
            EXPECT_EQ(Count(prims, GL_LINE_TOKEN), set.lines);
            EXPECT_GE(Count(prims, GL_POLYGON_TOKEN), set.polygonsAtLeast);
            std::vector<bool> seen(size_t(numNodes), false);
            for (const Primitive& p : prims)
                for (size_t j = 0; j < p.vertices.size(); ++j)
                {
                    const int node = NodeAt(*set.positions, p.vertices[j]);
                    ASSERT_GE(node, 0);
                    seen[size_t(node)] = true;
                    int entry = node;
                    if (!perNode)
                        for (int q = 0; q < numPolygons; ++q)
                            for (int k : set.polygons[size_t(q)])
                                entry = k == node ? q : entry;
                    EXPECT_FLOAT_EQ(p.texCoords[j].x, float(3 + entry)) << node;
                    EXPECT_FLOAT_EQ(p.texCoords[j].y, float(100 + 7 * entry)) << node;
                }
            for (int i = 0; i < numNodes; ++i)
                EXPECT_TRUE(seen[size_t(i)]) << i;
        }
    }
}

// One quad facing +z under a light along +z with no ambient term: a
// corner whose node normal points along x is dark, the corners whose node
// normals are undefined take the polygon's and are fully lit.
TEST_F(GlFaceSetTexCoords, ANodeWithoutANormalIsLitByThePolygons)
{
    const std::vector<XJVector> corners = {
        {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    std::unique_ptr<XJPart> part(gl_test_util::MakeFacePart(corners, {{0, 1, 2, 3}}));
    XJDisplayNodes* nodes = part->GetDisplayNodes();
    ASSERT_TRUE(nodes->AllocateNodeNormals(4));
    signed char* n = nodes->GetNodeNormals()->GetNormals();
    const signed char sideways[3] = {127, 0, 0};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            n[3 * i + k] = i == 0 ? sideways[k] : 127;
    ASSERT_TRUE(nodes->GetNodeNormals()->IsUndefined(1));

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat direction[4] = {0, 0, 1, 0};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_LIGHT0);
    for (GLenum light = GL_LIGHT1; light <= GL_LIGHT7; ++light)
        glDisable(light);
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);

    const short tex[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const std::vector<Primitive> prims =
        Capture([&] { part->GetPartIFS()->DrawWithTexCoords(m_dc, *nodes, tex, true); }, true);
    int checked = 0;
    for (const Primitive& p : prims)
        for (size_t j = 0; j < p.vertices.size(); ++j)
        {
            const int node = NodeAt(corners, p.vertices[j]);
            ASSERT_GE(node, 0);
            EXPECT_NEAR(p.colors[j].r, node == 0 ? 0 : 255, 5) << node;
            ++checked;
        }
    EXPECT_GE(checked, 4);
    glDisable(GL_LIGHT0);
}

TEST_F(GlFaceSetTexCoords, NothingWithoutCoordinates)
{
    std::unique_ptr<XJPart> part(gl_test_util::MakeFacePart(
        {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.0f, 0.5f, 0}}, {{0, 1, 2}}));
    const std::vector<Primitive> prims = Capture(
        [&]
        { part->GetPartIFS()->DrawWithTexCoords(m_dc, *part->GetDisplayNodes(), nullptr, true); });
    EXPECT_TRUE(prims.empty());
}

} // namespace test_gl_face_set_tex_coords
