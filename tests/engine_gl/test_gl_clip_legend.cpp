// Clip-plane numbers against the GL limit, and where automatically placed
// legends go in the view.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOClipPlanes.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJORef.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

#include <vector>

namespace test_gl_clip_legend
{

// The fixture attaches a draw context to a 32 by 32 window but sets up no scene, so tests that
// read clip planes back load their own modelview. The legend tests set viewports far larger than
// the window, which works because they check computed numbers and read no pixels.
class GlClipLegend : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(32, 32));
    }

    // The GL number each plane id holds now: the enabled GL plane whose
    // equation has that id in d.
    int NumberOfID(int id)
    {
        // GL returns plane equations in eye coordinates, so d equals the id only if the modelview
        // was the identity when the plane was set.
        for (int k = 0; k < XJClipPlaneManager::GetMaxClipPlanes(); ++k)
        {
            // A plane never set reads back as all zeros and would pass for id 0, so disabled
            // planes are skipped first.
            if (!glIsEnabled(GL_CLIP_PLANE0 + k))
                continue;
            double e[4];
            glGetClipPlane(GL_CLIP_PLANE0 + k, e);
            if (int(e[3]) == id)
                return k;
        }
        return -1;
    }
};

// Each plane x >= -id: its id can be read back from the GL equation.
void AddPlanes(XJClipPlaneManager& manager, int count)
{
    // Ids run from 0 to count - 1. The plane is fetched by the index that creation returned, not
    // by its id.
    for (int i = 0; i < count; ++i)
    {
        const int index = manager.CreateClipPlane(i);
        manager.GetClipPlane(index)->SetPlane(1.0f, 0.0f, 0.0f, float(i));
    }
}

TEST_F(GlClipLegend, DisabledPlanesTakeNoNumber)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    XJClipPlaneManager manager;
    // With no planes there is nothing to set up, and the call reports false.
    EXPECT_FALSE(manager.SetupClipPlanes(&m_dc, true));
    AddPlanes(manager, 3);
    manager.FindClipPlane(1)->SetEnabled(false);
    EXPECT_TRUE(manager.SetupClipPlanes(&m_dc, true));
    // Numbers are handed out to enabled planes only: with id 1 off, id 0 takes GL plane 0 and id 2
    // moves down to GL plane 1, leaving GL plane 2 off.
    EXPECT_EQ(0, NumberOfID(0));
    EXPECT_EQ(1, NumberOfID(2));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE2));
    // Switching off id 2 must clear GL plane 1, the number it was given, and leave id 0 alone.
    EXPECT_TRUE(manager.SetupClipPlane(&m_dc, 2, false));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(manager.SetupClipPlane(&m_dc, 1, true));
    EXPECT_TRUE(manager.SetupClipPlanes(&m_dc, false));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

TEST_F(GlClipLegend, PlanesBeyondTheLimitAreIgnored)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const int limit = XJClipPlaneManager::GetMaxClipPlanes();
    // OpenGL guarantees at least six clip planes.
    ASSERT_GE(limit, 6);
    XJClipPlaneManager manager;
    AddPlanes(manager, limit + 2);
    // The free count is not clamped at zero: limit - (limit + 2) = -2.
    EXPECT_EQ(-2, manager.GetNumFreeClipPlanes());
    EXPECT_TRUE(manager.SetupClipPlanes(&m_dc, true));
    for (int id = 0; id < limit; ++id)
        EXPECT_EQ(id, NumberOfID(id));
    // Ids 0 to limit - 1 use up every number, so limit is the first id refused.
    EXPECT_FALSE(manager.SetupClipPlane(&m_dc, limit, true));
    EXPECT_FALSE(manager.SetupClipPlane(&m_dc, limit + 1, true));
    manager.SetupClipPlanes(&m_dc, false);
    for (int k = 0; k < limit; ++k)
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + k));
}

struct Placement
{
    float x, y, w, h;
    bool left;
    bool ok;
};

Placement Place(XJDrawContext& dc, XJFrameSet& fs, int i, int n)
{
    Placement p;
    float position[2] = {0, 0};
    float size[2] = {0, 0};
    p.ok = fs.ComputeLegendLayout(&dc, i, n, position, size, &p.left, nullptr);
    p.x = position[0];
    p.y = position[1];
    p.w = size[0];
    p.h = size[1];
    return p;
}

// Legends 0 and 1 share the top row, left and right, and legend 2 starts the next row on the left.
// The top row's y is 80 + 130 + 25 = 235, so it ends at 365, 35 below the top of the view.
TEST_F(GlClipLegend, LegendLayoutAlternatesWithOneMinimumRow)
{
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 500, 400, 1));
    const XJRef<XJFrameSet> fsRef(new XJFrameSet);
    XJFrameSet* fs = fsRef.Get();
    fs->GetAttributes().m_iMinNumLegendRows = 1;
    fs->GetAttributes().m_bLegendsLeftSideOnly = false;
    // available 400 - 35 - 80 = 285; m = 2: height (285 - 25) / 2 = 130.
    const Placement p0 = Place(m_dc, *fs, 0, 3);
    const Placement p1 = Place(m_dc, *fs, 1, 3);
    const Placement p2 = Place(m_dc, *fs, 2, 3);
    EXPECT_TRUE(p0.ok && p1.ok && p2.ok);
    EXPECT_TRUE(p0.left);
    EXPECT_FALSE(p1.left);
    EXPECT_TRUE(p2.left);
    EXPECT_FLOAT_EQ(130.0f, p0.h);
    // The width is a tenth of the height here, between the bounds of 12 and 25 that the other
    // tests reach.
    EXPECT_FLOAT_EQ(13.0f, p0.w);
    EXPECT_FLOAT_EQ(235.0f, p0.y); // row 0 on top
    EXPECT_FLOAT_EQ(235.0f, p1.y);
    EXPECT_FLOAT_EQ(80.0f, p2.y);
    EXPECT_FLOAT_EQ(15.0f, p0.x);
    EXPECT_FLOAT_EQ(500.0f - 15.0f - 13.0f, p1.x);

    fs->GetAttributes().m_bLegendsLeftSideOnly = true;
    const Placement q2 = Place(m_dc, *fs, 2, 3);
    EXPECT_TRUE(q2.left);
    // One column needs three rows with two gaps of 25 between them, about 78.3 each.
    EXPECT_FLOAT_EQ((285.0f - 50.0f) / 3.0f, q2.h);
    EXPECT_FLOAT_EQ(80.0f, q2.y);
}

TEST_F(GlClipLegend, LegendLayoutFillsTheLeftColumnFirstWithFourRows)
{
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 500, 400, 1));
    const XJRef<XJFrameSet> fsRef(new XJFrameSet);
    XJFrameSet* fs = fsRef.Get();
    fs->GetAttributes().m_iMinNumLegendRows = 4;
    fs->GetAttributes().m_bLegendsLeftSideOnly = false;
    // Four rows leave three gaps, so h is 52.5. A tenth of that is 5.25, hence the minimum width
    // below.
    const float h = (285.0f - 75.0f) / 4.0f;
    // The expected row of each legend: 0 to 3 go down the left column, then 4 and 5 start again at
    // the top on the right.
    const int rows[6] = {0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 6; ++i)
    {
        const Placement p = Place(m_dc, *fs, i, 6);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(i < 4, p.left) << i;
        EXPECT_FLOAT_EQ(h, p.h);
        EXPECT_FLOAT_EQ(12.0f, p.w); // never narrower than 12
        EXPECT_FLOAT_EQ(h * float(3 - rows[i]) + 80.0f + 25.0f * float(3 - rows[i]), p.y) << i;
    }
}

TEST_F(GlClipLegend, LegendUnderTwentyPixelsIsRefused)
{
    const XJRef<XJFrameSet> fsRef(new XJFrameSet);
    XJFrameSet* fs = fsRef.Get();
    fs->GetAttributes().m_iMinNumLegendRows = 1;
    fs->GetAttributes().m_bLegendsLeftSideOnly = true;
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 100, 134, 1)); // 134 - 115 = 19
    EXPECT_FALSE(Place(m_dc, *fs, 0, 1).ok);
    // 135 - 115 = 20 is just enough, so the limit itself is accepted.
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 100, 135, 1));
    EXPECT_TRUE(Place(m_dc, *fs, 0, 1).ok);
    // A tall view: never wider than 25.
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 100, 2000, 1));
    EXPECT_FLOAT_EQ(25.0f, Place(m_dc, *fs, 0, 1).w);
}

} // namespace test_gl_clip_legend
