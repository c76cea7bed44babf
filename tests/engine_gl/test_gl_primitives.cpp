// What the drawing primitives, the measures and the polygon font send to
// GL, captured through feedback mode and taken back to object coordinates.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBoundingBox.h"
#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOElementTypes.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOMeasureStyle.h"
#include "XJOPolygonFont.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_util.h"

#include <cfloat>
#include <cmath>

namespace test_gl_primitives
{

using gl_feedback_util::AllVertices;
using gl_feedback_util::Capture;
using gl_feedback_util::Contains;
using gl_feedback_util::Count;
using gl_feedback_util::Primitive;

const int kWidth = 64;
const int kHeight = 48;

// Mesa's software driver keeps the buffers of feedback mode after its
// context is gone; that is the driver's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its unmangled name, so it must stay extern "C"
    // although it sits in a namespace. Each returned line holds one pattern, and a leak is dropped
    // when its stack matches it, here by the module name alone.
    return "leak:swrast_dri.so\n";
}

// Fixture with a parallel view of 40 by 40 units, tilted so that shapes in the coordinate planes
// show an area. The tests compare captured vertices in object coordinates, so the expected numbers
// are those of the shapes themselves, whatever the tilt.
class GlPrimitives : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
        // stop too instead of going on without a usable context.
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(kWidth, kHeight));
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
        // The volume must hold every shape drawn below, since feedback mode reports primitives
        // after clipping and a cut corner would no longer be found. A near distance of -100 is
        // possible because the projection is parallel.
        ASSERT_TRUE(m_dc.SetProjection(false, XJRectF(-20, -20, 20, 20), 1, -100.0f, 100.0f));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A tilted view, so that no flat primitive is seen edge-on.
        glRotatef(31.0f, 1.0f, 0.0f, 0.0f);
        // GL multiplies from the right, so a point is turned 17 degrees about y first and then 31
        // degrees about x.
        glRotatef(17.0f, 0.0f, 1.0f, 0.0f);
        // The rotations above are plain GL calls that bypass the draw context, so its matrix is
        // read after the last of them.
        ASSERT_TRUE(m_dc.ReadModelviewMatrix());
    }
};

TEST_F(GlPrimitives, ArrowHeadsByStyle)
{
    const XJVector from(0, 0, 0), to(10, 0, 0);
    std::vector<Primitive> p = Capture([&] { XJDrawArrow(from, to, 1, 1.0f); });
    // Style 1 makes the head from two flat polygons that share the tip and cross at right angles,
    // one in the plane z = 0 and one in y = 0.
    ASSERT_EQ(2, Count(p, GL_POLYGON_TOKEN));
    std::vector<XJVector> v = AllVertices(p);
    EXPECT_TRUE(Contains(v, to, 1e-3f));
    // The base of the head at x = 8, half width 0.5 in both crossed planes.
    EXPECT_TRUE(Contains(v, XJVector(8, 0.5f, 0), 1e-3f));
    EXPECT_TRUE(Contains(v, XJVector(8, -0.5f, 0), 1e-3f));
    EXPECT_TRUE(Contains(v, XJVector(8, 0, 0.5f), 1e-3f));
    EXPECT_TRUE(Contains(v, XJVector(8, 0, -0.5f), 1e-3f));

    // Style 105 leaves a single line for the head. It is 2 long, the same length as the head of
    // style 1 from x = 8 to 10, and its first vertex is the tip.
    p = Capture([&] { XJDrawArrow(from, to, 105, 1.0f); });
    ASSERT_EQ(1u, p.size());
    ASSERT_EQ(static_cast<GLenum>(GL_LINE_TOKEN), p[0].token);
    EXPECT_NEAR(2.0f, XJVector::Distance(p[0].vertices[0], p[0].vertices[1]), 1e-3f);
    EXPECT_NEAR(10.0f, p[0].vertices[0].x, 1e-3f);

    p = Capture([&] { XJDrawArrow(from, to, 3, 1.0f); });
    EXPECT_EQ(4, Count(p, GL_POLYGON_TOKEN));
    p = Capture([&] { XJDrawArrow(from, to, 4, 1.0f); });
    EXPECT_EQ(6, Count(p, GL_LINE_TOKEN));
    EXPECT_EQ(0, Count(p, GL_POLYGON_TOKEN));
    // Unknown style and a too short arrow draw nothing.
    EXPECT_TRUE(Capture([&] { XJDrawArrow(from, to, 5, 1.0f); }).empty());
    // The length here is 5e-6 and not zero, so the cut-off has to be a small positive length; a
    // comparison with zero would let this arrow through.
    EXPECT_TRUE(Capture([&] { XJDrawArrow(from, XJVector(5e-6f, 0, 0), 1, 1.0f); }).empty());
}

TEST_F(GlPrimitives, RadialLinesFollowTheStepForNegativeCounts)
{
    const float halfPi = 1.5707964f;
    // With a count of -1 the function finds the number of lines itself. Four lines over a quarter
    // circle, both ends included, are 30 degrees apart when evenly spaced: 0, 30, 60 and 90
    // degrees.
    std::vector<Primitive> p = Capture([&] { XJDrawRadialLines(-1, 1.0f, 2.0f, 0.0f, halfPi); });
    ASSERT_EQ(4, Count(p, GL_LINE_TOKEN));
    // Angle 0 points along +y.
    EXPECT_TRUE(Contains(AllVertices(p), XJVector(0, 2, 0), 1e-3f));
    EXPECT_TRUE(Contains(AllVertices(p), XJVector(2, 0, 0), 1e-3f));
    // A span of zero still gives the one line at the start angle, while a count of zero gives
    // nothing even over a span of 1 radian.
    EXPECT_EQ(
        1, Count(Capture([&] { XJDrawRadialLines(-1, 1.0f, 2.0f, 0.0f, 0.0f); }), GL_LINE_TOKEN));
    EXPECT_TRUE(Capture([&] { XJDrawRadialLines(0, 1.0f, 2.0f, 0.0f, 1.0f); }).empty());
}

TEST_F(GlPrimitives, PolygonPrimitiveByCornerCount)
{
    // A convex pentagon in the plane z = 0, its corners counter-clockwise seen from +z, which is
    // why the normal expected below is +z.
    const XJVector pts[5] = {XJVector(0, 0, 0), XJVector(4, 0, 0), XJVector(5, 3, 0),
                             XJVector(2, 5, 0), XJVector(-1, 3, 0)};
    const int corners[5] = {0, 1, 2, 3, 4};
    std::vector<Primitive> p =
        Capture([&] { XJDrawPolygon(pts, corners, 5, true, nullptr, nullptr, false, true); });
    // The number of polygons is left open, as a pentagon may arrive in several pieces; what counts
    // is that all five corners turn up and no line does.
    ASSERT_GE(Count(p, GL_POLYGON_TOKEN), 1);
    EXPECT_EQ(0, Count(p, GL_LINE_TOKEN));
    for (const XJVector& c : pts)
        EXPECT_TRUE(Contains(AllVertices(p), c, 1e-3f));
    // The current normal is GL state that outlives the drawing, so reading it here gives the last
    // normal the function set.
    float n[3];
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_NEAR(1.0f, n[2], 1e-5f);

    // A recognisable normal is set first: two corners span no plane, so the function must draw a
    // plain line and leave this value untouched.
    glNormal3f(0.25f, 0.5f, 0.75f);
    p = Capture([&] { XJDrawPolygon(pts, corners, 2, true, nullptr, nullptr, false, true); });
    ASSERT_EQ(1u, p.size());
    EXPECT_EQ(static_cast<GLenum>(GL_LINE_TOKEN), p[0].token);
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_FLOAT_EQ(0.25f, n[0]);
    EXPECT_FLOAT_EQ(0.75f, n[2]);

    // The last argument chooses between filled and outlined. Five corners give five lines, so the
    // edge from the last corner back to the first is included.
    p = Capture([&] { XJDrawPolygon(pts, corners, 5, true, nullptr, nullptr, false, false); });
    EXPECT_EQ(5, Count(p, GL_LINE_TOKEN));
    EXPECT_TRUE(
        Capture([&] { XJDrawPolygon(pts, corners, 0, true, nullptr, nullptr, false, true); })
            .empty());
}

TEST_F(GlPrimitives, CylinderBetweenPointsAlongY)
{
    std::vector<Primitive> p = Capture(
        [&]
        {
            XJDrawCylinderBetween(XJVector(0, 0, 0), XJVector(0, 5, 0), true, 8, nullptr, 0, 1.0f,
                                  0, XJCapNone, XJCapNone);
        });
    std::vector<XJVector> v = AllVertices(p);
    // Without any vertex the loop below would check nothing and leave the limits at their start
    // values.
    ASSERT_FALSE(v.empty());
    float minY = FLT_MAX, maxY = -FLT_MAX;
    for (const XJVector& q : v)
    {
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
        // Only corners are compared with the radius. A point in the middle of a flat side would
        // lie closer to the axis than 1.
        EXPECT_NEAR(1.0f, std::sqrt(q.x * q.x + q.z * q.z), 1e-3f);
    }
    EXPECT_NEAR(0.0f, minY, 1e-3f);
    EXPECT_NEAR(5.0f, maxY, 1e-3f);
    // The matrix stack is as it was.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // A depth of 1 means that only the base matrix is on the stack; a push without its pop would
    // leave 2.
    EXPECT_EQ(1, depth);
}

TEST_F(GlPrimitives, VertexArrayLines)
{
    XJVectorArray points;
    for (int i = 0; i < 6; ++i)
        points.SetGrow(i, XJVector(static_cast<float>(i), 1.0f, 0.0f));
    struct Row
    {
        int start, count, lines;
    };
    // Six points, taken in pairs. A count of -1 means up to the end, so start 2 leaves four points
    // and two lines. A count of 99 from start 1 is cut to five points: two lines, and the odd
    // point is dropped. A count of 0 or -2, a start at the end (6) and a negative start draw
    // nothing.
    const Row rows[] = {{0, -1, 3}, {2, -1, 2}, {0, 4, 2},  {1, 99, 2},
                        {0, 0, 0},  {0, -2, 0}, {6, -1, 0}, {-1, 2, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(r.lines,
                  Count(Capture([&] { m_dc.DrawLines(points, r.start, r.count); }), GL_LINE_TOKEN))
            << r.start << " " << r.count;
    // The same six points give five lines as a strip and six as a loop, which adds the closing
    // one. Points from index 2 on are four.
    EXPECT_EQ(5, Count(Capture([&] { m_dc.DrawLineStrip(points, 0, -1); }), GL_LINE_TOKEN));
    EXPECT_EQ(6, Count(Capture([&] { m_dc.DrawLineLoop(points, 0, -1); }), GL_LINE_TOKEN));
    EXPECT_EQ(4, Count(Capture([&] { m_dc.DrawPoints(points, 2, -1); }), GL_POINT_TOKEN));
    XJVectorArray none;
    EXPECT_TRUE(Capture([&] { m_dc.DrawPoints(none, 0, -1); }).empty());
}

TEST_F(GlPrimitives, BoxesAndMarkers)
{
    // The box is given by centre and size: 1 - 2/2, 2 - 4/2 and 3 - 6/2 put one corner at the
    // origin, and the opposite one is at (2, 4, 6).
    std::vector<Primitive> p =
        Capture([&] { XJDrawBox(XJVector(1, 2, 3), XJVector(2, 4, 6), false); });
    EXPECT_EQ(12, Count(p, GL_LINE_TOKEN));
    EXPECT_TRUE(Contains(AllVertices(p), XJVector(0, 0, 0), 1e-3f));
    EXPECT_TRUE(Contains(AllVertices(p), XJVector(2, 4, 6), 1e-3f));
    const XJVector eye(0, 0, 10), point(0, 0, 0);
    float cube = 0.0f, sphere = 0.0f;
    // The captured primitives are ignored here; only the returned sizes matter. The result 2.5
    // agrees with the eye distance 10 times 0.5 divided by 2, and both marker shapes must return
    // the same.
    Capture([&] { cube = XJDrawCubeMarker(eye, nullptr, point, true, 2.0f, 0.5f); });
    Capture([&] { sphere = XJDrawSphereMarker(eye, nullptr, point, 6, false, 2.0f, 0.5f); });
    EXPECT_FLOAT_EQ(2.5f, cube);
    EXPECT_FLOAT_EQ(cube, sphere);
}

TEST_F(GlPrimitives, BoundingBoxOutlineSolidAndLabels)
{
    XJBoundingBox box;
    box.Set(0, 0, 0, 10, 6, 4);
    std::vector<Primitive> p = Capture([&] { box.Draw(&m_dc, false, false, nullptr); }, true);
    ASSERT_EQ(12, Count(p, GL_LINE_TOKEN));
    for (const Primitive& line : p)
    {
        // The largest component of an edge tells its axis, which decides the colour: red along x,
        // green along y, blue along z.
        const XJVector d = line.vertices[1] - line.vertices[0];
        const int axis = d.GetMaxAbsComponentIndex();
        EXPECT_TRUE(gl_test_util::NearColour(line.colors[0], axis == 0 ? 255 : 0,
                                             axis == 1 ? 255 : 0, axis == 2 ? 255 : 0));
    }
    // A colour passed in replaces the axis colours. The second end of the last line is checked, so
    // the colour has to hold through to the end of the drawing.
    const unsigned char grey[3] = {90, 90, 90};
    p = Capture([&] { box.Draw(&m_dc, false, true, grey); }, true);
    ASSERT_EQ(12, Count(p, GL_LINE_TOKEN));
    EXPECT_TRUE(gl_test_util::NearColour(p[11].colors[1], 90, 90, 90));
    // Every edge labelled with its coordinates, starting from its first
    // corner's: x edges 0..8 in steps of 1, y 0..5, z 0..3.6 in steps of 0.5.
    XJLabelDrawer* drawer = m_dc.GetLabelDrawer();
    // Each axis has four parallel edges. An x edge carries 10 labels (0 to 9), a y edge 6 (0 to 5)
    // and a z edge 8 (0 to 3.5), together 40 + 24 + 32 = 96. The far corner of an edge gets no
    // label from that edge.
    EXPECT_EQ(4 * 10 + 4 * 6 + 4 * 8, drawer->GetNumLabels());
    EXPECT_STREQ(" 0", ~drawer->GetLabel(0)->GetText());
    EXPECT_STREQ(" 9", ~drawer->GetLabel(9)->GetText());
    m_dc.ClearLabels();

    p = Capture([&] { box.Draw(&m_dc, true, false, nullptr); });
    EXPECT_GE(Count(p, GL_POLYGON_TOKEN), 6);
    EXPECT_EQ(0, Count(p, GL_LINE_TOKEN));
    p = Capture([&] { box.DrawSolid(); });
    EXPECT_GE(Count(p, GL_POLYGON_TOKEN), 6);
    // Vertices taken back from window coordinates carry rounding errors, so the box is widened a
    // little before asking whether they lie inside. The two opposite corners below show that the
    // solid is not too small either.
    XJBoundingBox grown = box;
    grown.Expand(1e-3f);
    for (const XJVector& q : AllVertices(p))
        EXPECT_TRUE(grown.IsPointInside(q));
    EXPECT_TRUE(Contains(AllVertices(p), XJVector(10, 6, 4), 1e-3f));
    EXPECT_TRUE(Contains(AllVertices(p), XJVector(0, 0, 0), 1e-3f));
}

TEST_F(GlPrimitives, ElementColourModes)
{
    XJColorLegend legend;
    legend.SetRange(XJFloatRange(0.0f, 1.0f), false);
    legend.SetTexturedFringes(false); // colours, not texture coordinates
    ASSERT_TRUE(legend.UpdateColorTables());
    const int levels = legend.GetNumTableColors();
    ASSERT_GE(levels, 4);
    uint16_t index[4];
    XJColor expected[4];
    for (int i = 0; i < 4; ++i)
    {
        // Four entries spread over the table, whose indices are counted from 3 here. With 16
        // levels they are 3, 8, 13 and 18. Multiplying before dividing keeps them distinct even
        // with the minimum of 4 levels: 3, 4, 5 and 6.
        index[i] = static_cast<uint16_t>(3 + i * (levels - 1) / 3);
        legend.GetColorOfIndex(index[i], &expected[i]);
    }
    // Opposite entries must differ in colour, or corners coloured in reverse order would pass
    // unnoticed.
    ASSERT_NE(expected[0], expected[3]);
    ASSERT_NE(expected[1], expected[2]);
    std::vector<XJVector> coords(14, XJVector(0, 0, 0));
    // The nodes start at 10 so that a node index is never equal to a local number. Colours read by
    // the wrong one of the two would miss the entries filled in below.
    const int nodes[4] = {10, 11, 12, 13};
    coords[10].Set(0, 0, 0);
    coords[11].Set(4, 0, 0);
    coords[12].Set(4, 4, 0);
    coords[13].Set(0, 4, 0);

    // Per node: indexed by the node index; per local node: by the local
    // number. Edges and faces read them alike.
    std::vector<uint16_t> perNode(14, 0), perLocal(4, 0);
    for (int k = 0; k < 4; ++k)
    {
        perNode[10 + k] = index[k];
        perLocal[k] = index[k];
    }
    for (bool asFaces : {false, true})
    {
        for (int mode : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << "faces " << asFaces << " mode " << mode);
            const uint16_t* colors = mode == 1 ? perNode.data() : perLocal.data();
            std::vector<Primitive> p = Capture(
                [&] {
                    XJDrawElement(&m_dc, coords.data(), nodes, XJET_Quad, false, asFaces, mode,
                                  colors, &legend);
                },
                true);
            ASSERT_FALSE(p.empty());
            for (const Primitive& prim : p)
            {
                for (size_t k = 0; k < prim.vertices.size(); ++k)
                {
                    // A vertex is assigned to its corner by position, because a face may arrive in
                    // pieces with its vertices in another order. The corners are at least 4 apart,
                    // so at most one can match.
                    int corner = -1;
                    for (int c = 0; c < 4; ++c)
                    {
                        if (XJVector::Distance(prim.vertices[k], coords[10 + c]) < 1e-3f)
                            corner = c;
                    }
                    if (corner < 0)
                        continue; // a clipped or split vertex inside the face
                    EXPECT_TRUE(gl_test_util::NearColour(prim.colors[k], expected[corner].r,
                                                         expected[corner].g, expected[corner].b));
                }
            }
        }
    }

    // A beam has no face offsets: mode 5 draws without colours.
    const int beam[2] = {10, 11};
    // Both entries are the same, so the expected colour does not depend on which one a mode reads.
    const uint16_t five[2] = {index[3], index[3]};
    // The current colour is set beforehand to a known value; drawing without colours must leave it
    // in effect, while mode 2 below replaces it with the legend's colour for the same data.
    glColor4ub(10, 20, 30, 255);
    std::vector<Primitive> p = Capture(
        [&]
        { XJDrawElement(&m_dc, coords.data(), beam, XJET_Beam, false, true, 5, five, &legend); },
        true);
    ASSERT_EQ(1u, p.size());
    EXPECT_TRUE(gl_test_util::NearColour(p[0].colors[0], 10, 20, 30));
    p = Capture(
        [&]
        { XJDrawElement(&m_dc, coords.data(), beam, XJET_Beam, false, true, 2, five, &legend); },
        true);
    ASSERT_EQ(1u, p.size());
    EXPECT_TRUE(
        gl_test_util::NearColour(p[0].colors[0], expected[3].r, expected[3].g, expected[3].b));
}

TEST_F(GlPrimitives, AngleArcRadiusAndLabelOnTheBisector)
{
    XJAngleMeasureStyle style;
    // Points and legs are switched off so that every captured vertex belongs to the arc; the far
    // ends of the legs would fail the radius check.
    style.showPoints = false;
    style.showLines = false;
    const XJVector vertex(1, 1, 0), first(4, 1, 0), third(1, 7, 0);
    std::vector<Primitive> p = Capture([&] { m_dc.DrawAngleMeasure(first, vertex, third, style); });
    std::vector<XJVector> v = AllVertices(p);
    ASSERT_FALSE(v.empty());
    // The legs are 3 and 6 long, and 0.9999 matches 0.3333 times the shorter one.
    for (const XJVector& q : v)
        EXPECT_NEAR(0.9999f, XJVector::Distance(q, vertex), 1e-3f);
    // The arc lies between the legs.
    for (const XJVector& q : v)
    {
        EXPECT_GE(q.x, vertex.x - 1e-3f);
        EXPECT_GE(q.y, vertex.y - 1e-3f);
    }
    XJLabelDrawer* drawer = m_dc.GetLabelDrawer();
    ASSERT_EQ(1, drawer->GetNumLabels());
    const XJVector at = drawer->GetLabel(0)->GetPosition() - vertex;
    EXPECT_NEAR(0.9999f, at.GetLength(), 1e-4f);
    // The legs run along +x and +y, so equal offsets in x and y put the label at 45 degrees,
    // halfway along the arc.
    EXPECT_NEAR(at.x, at.y, 1e-4f);
    EXPECT_STREQ("90.000", ~drawer->GetLabel(0)->GetText());
    m_dc.ClearLabels();
}

TEST_F(GlPrimitives, DistanceMeasureSkipsUndefinedPoints)
{
    m_dc.SetSceneSize(100.0f);
    XJDistanceMeasureStyle style;
    style.showLabel = true;
    XJVector undefined;
    undefined.SetUndefined();
    const XJVector first(2, 3, 0);
    // With one end undefined the defined end still gets its marker, but there is no line and no
    // label.
    std::vector<Primitive> p = Capture([&] { m_dc.DrawDistanceMeasure(first, undefined, style); });
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(0, Count(p, GL_LINE_TOKEN));
    for (const XJVector& q : AllVertices(p))
        EXPECT_LT(XJVector::Distance(q, first), 1.0f);
    EXPECT_EQ(0, m_dc.GetLabelDrawer()->GetNumLabels());

    // The offset is (3, 4, 0), so the distance is the square root of 9 + 16, which is 5.
    p = Capture([&] { m_dc.DrawDistanceMeasure(first, XJVector(5, 7, 0), style); });
    EXPECT_EQ(1, Count(p, GL_LINE_TOKEN));
    ASSERT_EQ(1, m_dc.GetLabelDrawer()->GetNumLabels());
    EXPECT_STREQ("5", ~m_dc.GetLabelDrawer()->GetLabel(0)->GetText());
    m_dc.ClearLabels();
}

TEST_F(GlPrimitives, PolygonFontDrawsItsTriangles)
{
    XJPolygonFont font;
    ASSERT_TRUE(font.Load());
    const XJPolygonFontGlyph* M = font.GetGlyph('M');
    ASSERT_NE(nullptr, M);
    std::vector<Primitive> p = Capture([&] { font.Draw(&m_dc, "M", 1.0f, 0.0f); });
    EXPECT_EQ(M->numTriangles, Count(p, GL_POLYGON_TOKEN));
    float maxX = -FLT_MAX, minY = FLT_MAX;
    for (const XJVector& q : AllVertices(p))
    {
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
    }
    EXPECT_NEAR(0.7375f, maxX, 1e-3f);
    EXPECT_NEAR(0.0f, minY, 1e-3f);

    // A code without glyph neither draws nor advances; a line feed goes one
    // line height down to the start of the line.
    p = Capture([&] { font.Draw(&m_dc, "M\001M", 1.0f, 0.0f); });
    maxX = -FLT_MAX;
    for (const XJVector& q : AllVertices(p))
        maxX = std::max(maxX, q.x);
    // The second M starts 0.7375 + 0.05 to the right, the glyph's width plus a gap, and ends
    // another 0.7375 further at 1.525. An advance for the code in between would push this out.
    EXPECT_NEAR(2.0f * 0.7375f + 0.05f, maxX, 2e-3f);
    p = Capture([&] { font.Draw(&m_dc, "M\nM", 1.0f, 0.0f); });
    maxX = -FLT_MAX;
    minY = FLT_MAX;
    for (const XJVector& q : AllVertices(p))
    {
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
    }
    EXPECT_NEAR(0.7375f, maxX, 1e-3f);
    // At size 1 the second baseline is at -1. The right edge is still that of a single M, so the
    // line feed also went back to x = 0.
    EXPECT_NEAR(-1.0f, minY, 1e-3f);

    EXPECT_TRUE(Capture([&] { font.Draw(&m_dc, "M", 1.0f, 0.5f); }).empty());
    EXPECT_TRUE(Capture([&] { font.Draw(&m_dc, "M", 0.0f, 0.0f); }).empty());
    XJPolygonFont unloaded;
    EXPECT_TRUE(Capture([&] { unloaded.Draw(&m_dc, "M", 1.0f, 0.0f); }).empty());

    // Drawn in the plane of two directions: x along +y, up along -x.
    p = Capture(
        [&]
        {
            font.DrawOriented(&m_dc, XJVector(1, 1, 1), XJVector(0, 2, 0), XJVector(-1, 0, 0), "M",
                              1.0f, 0.0f);
        });
    // From the origin (1, 1, 1) the text runs towards +y and its height towards -x, so y cannot
    // fall below 1, x cannot exceed 1, and z stays at 1.
    for (const XJVector& q : AllVertices(p))
    {
        EXPECT_NEAR(1.0f, q.z, 1e-3f);
        EXPECT_GE(q.y, 1.0f - 1e-3f);
        EXPECT_LE(q.x, 1.0f + 1e-3f);
    }
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(1, depth);
}

} // namespace test_gl_primitives
