// A frame set's drawing shows the display cut planes of its frame: their
// grid lines appear, a clip plane of the frame set cuts them away unless it
// is the cut plane's associated one, and hidden cut planes stay off screen.
#include "gl_draw_fixture.h"

#include "XJOClipPlanes.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOMirrorHandler.h"
#include "XJORef.h"
#include "XJOViewSettings.h"

namespace test_gl_frame_cut_plane_draw
{

const int kSize = 64;

int Pixel(float c)
{
    return int((c + 1.0f) * 0.5f * float(kSize));
}

// Pixels of the window that are not white.
int CountDark(int x0, int y0, int x1, int y1)
{
    return gl_test_util::CountOtherPixels(x0, y0, x1, y1, 255, 255, 255);
}

class GlFrameCutPlaneDraw : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_dc.SetSceneSize(2.0f);
        m_fs.Reset(new XJFrameSet);
        m_fs->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(m_fs.Get());
        frame->SetFrameID(0);
        m_fs->SetFrame(0, frame);
        XJCutPlaneManager* manager = m_fs->GetCutPlaneManager();
        ASSERT_EQ(manager->Add(5), 0);
        manager->GetCutPlanePartAttributes(0)->m_bShowGridLines = true;
        manager->GetCutPlanePartAttributes(0)->m_bShowGridVectors = false;
        ASSERT_TRUE(m_fs->UpdateCutPlanes(nullptr, true, nullptr) ||
                    frame->GetNumDisplayCutPlanes() == 1);
        ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
        // A 3 x 3 grid over [-0.5, 0.5]^2, as a reader of precomputed cut
        // planes would install it.
        XJCutPlaneGrid* grid = new XJCutPlaneGrid(3, 3, false, false);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                const int k = j * 3 + i;
                grid->m_pPoints[k] = XJVector(-0.5f + 0.5f * float(i), -0.5f + 0.5f * float(j), 0);
                grid->m_pValid[k] = 1;
            }
        frame->GetDisplayCutPlane(0)->SetGrid(grid);
        m_view.GetDrawSettings().m_bShowLegend = false;
    }

    void TearDown() override
    {
        m_fs.Reset();
        GLDrawTest::TearDown();
    }

    void Draw()
    {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        XJFramePosition position{0, 0};
        ASSERT_TRUE(m_fs->Draw(&m_dc, &m_view, &position, true, false, false));
        glFinish();
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The clip planes are off again afterwards.
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    }

    // Dark pixels left of x = 0 and right of it, inside the grid.
    int Left() { return CountDark(Pixel(-0.55f), Pixel(-0.55f), Pixel(-0.1f), Pixel(0.55f)); }
    int Right() { return CountDark(Pixel(0.1f), Pixel(-0.55f), Pixel(0.55f), Pixel(0.55f)); }

    XJRef<XJFrameSet> m_fs;
    XJViewSettings m_view;
};

TEST_F(GlFrameCutPlaneDraw, GridLinesAppearInTheFrameSetDraw)
{
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_GT(Left(), 0);
    EXPECT_GT(Right(), 0);
    // The outer lines of the grid, and nothing beyond it.
    EXPECT_GT(CountDark(Pixel(-0.25f), Pixel(-0.5f) - 1, Pixel(-0.25f), Pixel(-0.5f) + 1), 0);
    EXPECT_GT(CountDark(Pixel(0.5f) - 1, Pixel(0.25f), Pixel(0.5f) + 1, Pixel(0.25f)), 0);
    // Between the lines the background shows.
    EXPECT_EQ(CountDark(Pixel(-0.4f), Pixel(-0.4f), Pixel(-0.1f), Pixel(-0.1f)), 0);
    EXPECT_EQ(CountDark(0, 0, kSize - 1, Pixel(-0.6f)), 0);
    EXPECT_EQ(CountDark(0, Pixel(0.6f), kSize - 1, kSize - 1), 0);

    // Lines switched off: the frame set draws nothing of the cut plane.
    m_fs->GetCutPlaneManager()->GetCutPlanePartAttributes(0)->m_bShowGridLines = false;
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_EQ(CountDark(0, 0, kSize - 1, kSize - 1), 0);
}

TEST_F(GlFrameCutPlaneDraw, HiddenCutPlaneIsNotDrawn)
{
    m_fs->GetCutPlaneManager()->GetCutPlanePartAttributes(0)->m_draw.m_bVisible = false;
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_EQ(CountDark(0, 0, kSize - 1, kSize - 1), 0);
}

TEST_F(GlFrameCutPlaneDraw, AssociatedClipPlaneIsOffWhileTheCutPlaneDraws)
{
    // Keeps x <= 0 (a x + b y + c z + d >= 0 with a = -1).
    XJClipPlaneManager* clips = m_fs->GetClipPlaneManager();
    ASSERT_NE(clips, nullptr);
    const int index = clips->CreateClipPlane(3);
    ASSERT_GE(index, 0);
    XJClipPlane* clip = clips->GetClipPlane(index);
    clip->SetPlane(-1.0f, 0.0f, 0.0f, 0.0f);
    clip->SetEnabled(true);

    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_GT(Left(), 0);
    EXPECT_EQ(Right(), 0);

    // The cut plane's own clip plane does not cut it; the frame's parts
    // drawn after it would be cut again.
    XJDisplayCutPlane* display = m_fs->GetFrame(0)->GetDisplayCutPlane(0);
    XJCutPlane copy = display->GetCutPlane();
    copy.SetAssociatedClipPlaneID(3);
    display->SetCutPlane(copy);
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_GT(Left(), 0);
    EXPECT_GT(Right(), 0);

    // Another ID leaves the clip plane on.
    copy.SetAssociatedClipPlaneID(4);
    display->SetCutPlane(copy);
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_GT(Left(), 0);
    EXPECT_EQ(Right(), 0);
}

} // namespace test_gl_frame_cut_plane_draw

namespace test_gl_frame_cut_plane_draw
{
// A cut plane stands in every mirror copy of the model: a grid right of
// x = 0, mirrored at x = 0, shows on both sides.
TEST_F(GlFrameCutPlaneDraw, MirroredCopiesShowTheCutPlaneToo)
{
    XJCutPlaneGrid* grid = new XJCutPlaneGrid(3, 3, false, false);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            const int k = j * 3 + i;
            grid->m_pPoints[k] = XJVector(0.2f + 0.15f * float(i), -0.5f + 0.5f * float(j), 0);
            grid->m_pValid[k] = 1;
        }
    m_fs->GetFrame(0)->GetDisplayCutPlane(0)->SetGrid(grid);
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_EQ(Left(), 0);
    EXPECT_GT(Right(), 0);

    XJMirrorHandler* mirror = m_fs->GetMirrorHandler();
    mirror->SetEnabled(true);
    mirror->SetNumPasses(1);
    mirror->SetPlane(1, 1.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_GT(Left(), 0);
    EXPECT_GT(Right(), 0);
}
} // namespace test_gl_frame_cut_plane_draw
