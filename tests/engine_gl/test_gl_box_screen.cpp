// How much of the window an axis-aligned box covers, and what an oriented
// box draws: its faces lit by their own normals, or its twelve edges.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJOOrientedBox.h"
#include "XJOPlane.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_util.h"

#include <GL/gl.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace test_gl_box_screen
{

using gl_feedback_util::Capture;
using gl_feedback_util::Primitive;

const int kSize = 64;

// The window sees [-1, 1]^2 from z = 5, so x = -1 + i / 32 falls on
// window column i.
class GlBoxScreen : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
    }

    // The same eye, but in perspective: x at depth 5 below the eye shows
    // at x / 5.
    void Perspective()
    {
        ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-1, -1, 1, 1), 1, 1.0f, 10.0f));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -5.0f);
        ASSERT_TRUE(m_dc.ReadModelviewMatrix());
    }

    static void Clear()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

// Positive in front of the eye at z = 5.
const XJPlane kEyePlane(0.0f, 0.0f, -1.0f, 5.0f);

XJBoundingBox Box(float x1, float y1, float z1, float x2, float y2, float z2)
{
    XJBoundingBox box;
    box.Set(x1, y1, z1, x2, y2, z2);
    return box;
}

TEST_F(GlBoxScreen, ProjectedAreaCountsTheClampedWindowRectangle)
{
    struct Case
    {
        const char* what;
        XJBoundingBox box;
        int pixels;
    };
    const Case cases[] = {
        // Columns and rows 16..48.
        {"centred", Box(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.5f), 33 * 33},
        {"a point", Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 1},
        // Every corner left of the window: clamped onto column 0.
        {"left of the window", Box(-5.0f, -0.5f, 0.0f, -3.0f, 0.5f, 0.5f), 1 * 33},
        // Clamped to 0..64 both ways, the far ends included.
        {"around the window", Box(-3.0f, -3.0f, 0.0f, 3.0f, 3.0f, 0.5f), 65 * 65},
        {"over the top right", Box(0.5f, 0.5f, 0.0f, 3.0f, 3.0f, 0.0f), 17 * 17},
        // A corner on the plane itself still counts.
        {"touching the eye plane", Box(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 5.0f), 33 * 33},
    };
    for (const Case& c : cases)
    {
        int pixels = -7;
        EXPECT_TRUE(c.box.GetProjectedArea(&m_dc, kEyePlane, &pixels)) << c.what;
        EXPECT_EQ(c.pixels, pixels) << c.what;
    }
}

TEST_F(GlBoxScreen, ProjectedAreaOfABoxReachingBehindThePlaneIsRefused)
{
    int pixels = -7;
    // Only the far corners pass the eye; the near ones would project.
    EXPECT_FALSE(
        Box(-0.5f, -0.5f, 4.0f, 0.5f, 0.5f, 6.0f).GetProjectedArea(&m_dc, kEyePlane, &pixels));
    EXPECT_FALSE(
        Box(-0.5f, -0.5f, 6.0f, 0.5f, 0.5f, 7.0f).GetProjectedArea(&m_dc, kEyePlane, &pixels));
    // The plane decides, not the view: turned round, it refuses the box in
    // front of the eye.
    const XJPlane behind(0.0f, 0.0f, 1.0f, -5.0f);
    EXPECT_FALSE(
        Box(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.5f).GetProjectedArea(&m_dc, behind, &pixels));
    EXPECT_EQ(-7, pixels);
    EXPECT_FALSE(Box(0, 0, 0, 1, 1, 1).GetProjectedArea(nullptr, kEyePlane, &pixels));
    EXPECT_EQ(-7, pixels);
}

TEST_F(GlBoxScreen, ProjectedAreaSkipsCornersThatDoNotProject)
{
    ASSERT_NO_FATAL_FAILURE(Perspective());
    const XJPlane everywhere(0.0f, 0.0f, 0.0f, 0.0f);
    int pixels = -7;
    // The corners at z = 0 show at +-0.2, columns 26 and 38; those in the
    // eye's own plane have no window position and are left out.
    EXPECT_TRUE(
        Box(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 5.0f).GetProjectedArea(&m_dc, everywhere, &pixels));
    EXPECT_EQ(13 * 13, pixels);
    // Nothing projects: no rectangle.
    pixels = -7;
    EXPECT_FALSE(
        Box(-1.0f, -1.0f, 5.0f, 1.0f, 1.0f, 5.0f).GetProjectedArea(&m_dc, everywhere, &pixels));
    EXPECT_EQ(-7, pixels);
}

// A unit cube turned by 30 degrees about y: seen down z, its -u face shows
// on the left (x -0.68..-0.18) and its +w face on the right (-0.18..0.68).
XJOrientedBox TurnedCube()
{
    const float s = std::sin(30.0f * 3.14159265f / 180.0f);
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    XJOrientedBox box;
    box.SetCenter(0.0f, 0.0f, 0.0f);
    box.SetAxes(XJVector(c, 0.0f, -s), XJVector(0.0f, 1.0f, 0.0f), XJVector(s, 0.0f, c));
    box.SetHalfSizes(0.5f, 0.5f, 0.5f);
    return box;
}

// A pose in which no face is seen edge-on and the edges are apart.
XJOrientedBox TiltedBox()
{
    XJOrientedBox box;
    box.SetCenter(0.1f, -0.05f, 0.0f);
    XJVector u(0.8f, 0.3f, -0.52f), v(-0.2f, 0.9f, 0.4f);
    u.Normalize();
    XJVector w = u.Cross(v);
    w.Normalize();
    v = w.Cross(u);
    box.SetAxes(u, v, w);
    box.SetHalfSizes(0.5f, 0.35f, 0.25f);
    return box;
}

TEST_F(GlBoxScreen, FilledOrientedBoxLightsEachFaceByItsNormal)
{
    const XJOrientedBox box = TurnedCube();
    struct Case
    {
        GLfloat towardsLight[4];
        int left;  // -u face, normal (-0.87, 0, 0.5)
        int right; // +w face, normal (0.5, 0, 0.87)
    };
    const Case cases[] = {
        {{-1.0f, 0.0f, 0.0f, 0.0f}, 221, 0},
        {{0.0f, 0.0f, 1.0f, 0.0f}, 128, 221},
    };
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat full[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const Case& c : cases)
    {
        Clear();
        glDisable(GL_CULL_FACE);
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, full);
        glLightfv(GL_LIGHT0, GL_SPECULAR, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, full);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
        // The light's direction in eye coordinates.
        glPushMatrix();
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, c.towardsLight);
        glPopMatrix();
        box.Draw(true);
        glDisable(GL_LIGHTING);
        glFinish();
        EXPECT_TRUE(
            gl_test_util::NearColour(gl_test_util::ReadPixel(18, 32), c.left, c.left, c.left, 8));
        EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::ReadPixel(40, 32), c.right, c.right,
                                             c.right, 8));
        // Beyond the box and above it.
        EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::ReadPixel(58, 32), 0, 0, 0));
        EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::ReadPixel(32, 52), 0, 0, 0));
    }
}

TEST_F(GlBoxScreen, FilledOrientedBoxSendsItsFacesInOrderTurningOutwards)
{
    XJOrientedBox box = TiltedBox();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    const std::vector<Primitive> p = Capture([&] { box.Draw(true); });
    const XJVector n[6] = {-box.GetAxisV(), box.GetAxisV(),  box.GetAxisW(),
                           -box.GetAxisW(), -box.GetAxisU(), box.GetAxisU()};
    const float h[6] = {0.35f, 0.35f, 0.25f, 0.25f, 0.5f, 0.5f};
    // The driver may hand a quad back in pieces: each piece lies on one
    // face, the faces come in order, and every face comes.
    auto faceOf = [&](const Primitive& piece)
    {
        for (int f = 0; f < 6; ++f)
        {
            bool on = true;
            for (const XJVector& q : piece.vertices)
                on = on && std::fabs((q - box.GetCenter()).Dot(n[f]) - h[f]) < 2e-3f;
            if (on)
                return f;
        }
        return -1;
    };
    ASSERT_GE(p.size(), 6u);
    int last = 0;
    std::set<int> seen;
    for (const Primitive& piece : p)
    {
        ASSERT_EQ(static_cast<GLenum>(GL_POLYGON_TOKEN), piece.token);
        ASSERT_GE(piece.vertices.size(), 3u);
        const int f = faceOf(piece);
        ASSERT_GE(f, last) << "a piece off its face or out of order";
        last = f;
        seen.insert(f);
        // Counter-clockwise seen from outside.
        const XJVector& a = piece.vertices[0];
        const XJVector turn = (piece.vertices[1] - a).Cross(piece.vertices[2] - a);
        EXPECT_GT(turn.Dot(n[f]), 0.0f) << "face " << f;
    }
    EXPECT_EQ(6u, seen.size());
    // The whole face, not a part of it: every corner of the box is sent.
    XJVector corners[8];
    box.GetCornersAndFaces(corners, nullptr, nullptr);
    const std::vector<XJVector> sent = gl_feedback_util::AllVertices(p);
    for (const XJVector& c : corners)
        EXPECT_TRUE(gl_feedback_util::Contains(sent, c, 2e-3f));
}

TEST_F(GlBoxScreen, OrientedBoxOutlineDrawsTheTwelveEdges)
{
    XJOrientedBox box = TiltedBox();
    XJVector corners[8];
    box.GetCornersAndFaces(corners, nullptr, nullptr);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    // The edges join the corners that differ along one axis only.
    const XJVector axes[3] = {box.GetAxisU(), box.GetAxisV(), box.GetAxisW()};
    auto isEdge = [&](int i, int j)
    {
        const XJVector d = corners[j] - corners[i];
        int along = 0;
        for (const XJVector& axis : axes)
            along += std::fabs(d.Dot(axis)) > 1e-3f ? 1 : 0;
        return along == 1;
    };
    auto cornerAt = [&](const XJVector& q)
    {
        for (int k = 0; k < 8; ++k)
            if (XJVector::Distance(q, corners[k]) < 2e-3f)
                return k;
        return -1;
    };
    const std::vector<Primitive> p = Capture([&] { box.Draw(false); });
    std::set<std::pair<int, int>> edges;
    for (const Primitive& line : p)
    {
        ASSERT_EQ(static_cast<GLenum>(GL_LINE_TOKEN), line.token);
        const int a = cornerAt(line.vertices[0]), b = cornerAt(line.vertices[1]);
        ASSERT_TRUE(a >= 0 && b >= 0);
        EXPECT_TRUE(isEdge(a, b)) << a << "-" << b;
        edges.insert(std::make_pair(a < b ? a : b, a < b ? b : a));
    }
    EXPECT_EQ(12u, p.size());
    EXPECT_EQ(12u, edges.size());

    Clear();
    glColor3ub(255, 255, 255);
    box.Draw(false);
    glFinish();
    for (const std::pair<int, int>& e : edges)
    {
        int a[2], b[2];
        ASSERT_TRUE(m_dc.WorldToWindow(corners[e.first], a, nullptr));
        ASSERT_TRUE(m_dc.WorldToWindow(corners[e.second], b, nullptr));
        const int x = (a[0] + b[0]) / 2, y = (a[1] + b[1]) / 2;
        EXPECT_GT(gl_test_util::CountOtherPixels(x - 1, y - 1, x + 1, y + 1, 0, 0, 0), 0)
            << "edge " << e.first << "-" << e.second << " at " << x << ", " << y;
    }
    // The outline leaves the faces open.
    const int outline =
        kSize * kSize - gl_test_util::CountOtherPixels(0, 0, kSize - 1, kSize - 1, 255, 255, 255);
    Clear();
    box.Draw(true);
    glFinish();
    const int filled =
        kSize * kSize - gl_test_util::CountOtherPixels(0, 0, kSize - 1, kSize - 1, 255, 255, 255);
    EXPECT_GT(outline, 100);
    EXPECT_GT(filled, 3 * outline);
}

} // namespace test_gl_box_screen
