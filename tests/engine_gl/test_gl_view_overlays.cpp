// The overlays a view draws over its scene, read back from the window: view
// texts, info box, fixed axis cross, logo and navigation cube.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJORef.h"
#include "XJOBitmapFont.h"
#include "XJOClock.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJORGBImage.h"
#include "XJOView.h"

#include "gl_test_util.h"

#include <GL/gl.h>

namespace test_gl_view_overlays
{

using gl_test_util::CountOtherPixels;
using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

const int kWidth = 400;
const int kHeight = 300;

class GlViewOverlays : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kWidth, kHeight);
        // A frame set without frames: the scene and its overlays are drawn.
        m_view.AddFrameSet(new XJFrameSet);
        m_view.GetBackground().SetCenterColor(XJColor(0, 0, 200));
        // Each test switches on what it looks at.
        m_view.GetInfoBox().SetShow(false);
        m_view.GetAxisCross().SetShowFixed(false);
    }
    void TearDown() override { m_view.DetachRenderContext(); }

    int Others(int x0, int y0, int x1, int y1) const
    {
        return CountOtherPixels(x0, y0, x1, y1, 0, 0, 200, 8);
    }

    GLWindow m_window;
    XJView m_view{1};
};

TEST_F(GlViewOverlays, ATextBoxHugsItsTextByTheMargin)
{
    XJViewTextItem* item = new XJViewTextItem;
    item->SetText(XJString("Hi"));
    item->SetPositionBase(6);
    item->SetOffset(20, 20);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    item->SetBackgroundColor(red);
    item->SetDrawBorder(false);
    m_view.GetViewTextManager().AddItem(item);
    ASSERT_TRUE(m_view.Draw(true, false));

    XJDrawContext& dc = *m_view.GetDrawContext();
    XJBitmapFont* font = dc.GetFont(2);
    ASSERT_NE(font, nullptr);
    const int w = font->GetTextWidth(XJString("Hi"));
    const int h = font->GetTextHeight(XJString("Hi"));
    ASSERT_GT(w, 0);
    int r[4];
    ASSERT_TRUE(m_view.GetViewTextManager().GetItemRect(0, dc, r));
    EXPECT_EQ(r[0], 20);
    EXPECT_EQ(r[1], 20);
    EXPECT_EQ(r[2], w + 6);
    EXPECT_EQ(r[3], h + 6);
    // The margin is filled with the background, the box's outside is not.
    EXPECT_TRUE(NearColour(ReadPixel(21, 21), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(20 + w + 5, 20 + h + 5), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(20 + w + 8, 21), 0, 0, 200));
    EXPECT_TRUE(NearColour(ReadPixel(19, 21), 0, 0, 200));
    // The text itself is drawn inside the margin.
    EXPECT_GT(CountOtherPixels(23, 23, 20 + w + 2, 20 + h + 2, 255, 0, 0, 8), 0);

    int inside[2] = {22, 22};
    XJIntArray found;
    EXPECT_TRUE(m_view.GetViewTextManager().FindItemsAt(dc, inside, found));
    ASSERT_EQ(found.GetNumItems(), 1);
    int outside[2] = {10, 10};
    EXPECT_FALSE(m_view.GetViewTextManager().FindItemsAt(dc, outside, found));
    EXPECT_EQ(found.GetNumItems(), 0);
}

TEST_F(GlViewOverlays, ATextBoxPushedOutAtTheLeftIsNotDrawn)
{
    XJViewTextItem* item = new XJViewTextItem;
    item->SetText(XJString("Gone"));
    item->SetPositionBase(0);
    item->SetOffset(-10, 0);
    m_view.GetViewTextManager().AddItem(item);
    XJViewTextItem* noFont = new XJViewTextItem;
    noFont->SetFontType(42);
    noFont->SetPositionBase(8);
    m_view.GetViewTextManager().AddItem(noFont);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(Others(0, kHeight - 60, 200, kHeight - 1), 0);
    EXPECT_EQ(Others(kWidth - 100, 0, kWidth - 1, 60), 0);
    int r[4] = {1, 1, 1, 1};
    EXPECT_FALSE(m_view.GetViewTextManager().GetItemRect(1, *m_view.GetDrawContext(), r));
    EXPECT_EQ(r[2], 0);
}

TEST_F(GlViewOverlays, TheInfoBoxShowsOnlyWhenItFitsHalfTheView)
{
    m_view.GetBackground().SetCenterColor(XJColor(0, 0, 0));
    XJInfoBox& box = m_view.GetInfoBox();
    box.SetShow(true);
    ASSERT_TRUE(m_view.Draw(true, false));
    // The box's fill, blended over black, low in the lower right.
    EXPECT_TRUE(NearColour(ReadPixel(kWidth - 10, 4), 0, 0, 200 * 170 / 255, 3));
    // Its frame on the right edge, three pixels in (a line on a pixel
    // border lands on either side).
    EXPECT_TRUE(NearColour(ReadPixel(kWidth - 3, 6), 50, 200, 255, 3) ||
                NearColour(ReadPixel(kWidth - 4, 6), 50, 200, 255, 3));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth - 10, 100), 0, 0, 0));

    box.SetWidth(201);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth - 10, 4), 0, 0, 0));
}

TEST_F(GlViewOverlays, TheFixedAxisCrossSitsInItsCornerIfItFits)
{
    m_view.GetAxisCross().SetShowFixed(true);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_GT(Others(0, 0, 89, 89), 50);
    EXPECT_EQ(Others(200, 0, kWidth - 1, kHeight - 1), 0);

    m_view.SetViewport(0, 0, 80, kHeight);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(Others(0, 0, 79, 89), 0);
}

TEST_F(GlViewOverlays, TheLogoCoversItsRectangle)
{
    XJRef<XJRGBImage> image(new XJRGBImage);
    ASSERT_TRUE(image->Alloc(100, 50, true));
    m_view.GetViewLogo().SetImage(image.Get());
    image.Reset(); // the logo's reference alone keeps it
    ASSERT_TRUE(m_view.Draw(true, false));
    // 295..395 by 245..295: every pixel inside differs from the background.
    EXPECT_EQ(CountOtherPixels(296, 246, 394, 294, 0, 0, 200, 8), 99 * 49);
    EXPECT_EQ(Others(280, 240, 293, kHeight - 1), 0);
    EXPECT_EQ(Others(296, 230, 394, 243), 0);

    m_view.GetViewLogo().SetLogoShow(false);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(Others(296, 246, 394, 294), 0);
}

TEST_F(GlViewOverlays, TheCubeDrawsInItsCornerOnlyWhenOn)
{
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(Others(kWidth - 127, kHeight - 127, kWidth - 1, kHeight - 1), 0);

    m_view.GetNavigationCube().SetEnabled(true);
    ASSERT_TRUE(m_view.Draw(true, false));
    // Its viewport is 125 square, 2 pixels from the top right corner.
    EXPECT_GT(Others(kWidth - 127, kHeight - 127, kWidth - 3, kHeight - 3), 2000);
    EXPECT_EQ(Others(0, 0, kWidth - 130, kHeight - 1), 0);

    // A view too small for the cube shows none.
    m_view.SetViewport(0, 0, 100, 100);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(Others(0, 0, 99, 99), 0);
}

TEST_F(GlViewOverlays, TheFrameNumberStaysClearOfACubeAtTheLowerLeft)
{
    XJFrameSet* frameSet = m_view.GetFrameSet(0);
    frameSet->SetNumFrames(2);
    for (int i = 0; i < 2; ++i)
    {
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(i, frame);
    }
    m_view.ValidateCurrentFrame();
    ASSERT_TRUE(m_view.GetAnimationControl()->BuildAnimationFrames());
    m_view.GetDrawSettings().SetTextColor(XJColor(255, 255, 255));
    auto white = [](int x0, int x1)
    {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const gl_test_util::RGB c = ReadPixel(x, y);
                n += c.r > 240 && c.g > 240 && c.b > 240;
            }
        return n;
    };
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_GT(white(15, 60), 5);

    // 2 pixels in, 125 wide, then 15 more.
    m_view.GetNavigationCube().SetEnabled(true);
    m_view.GetNavigationCube().SetAnchor(2);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(white(128, 141), 0);
    EXPECT_GT(white(142, 200), 5);
}

TEST_F(GlViewOverlays, RedrawsCarryACubeMoveToItsEnd)
{
    XJNavigationHandler* handler = m_view.GetNavigationHandler();
    XJNavigationState start;
    start.Set(XJVector(0.0f, -4.0f, 0.0f), XJVector(0.0f, 0.0f, 0.0f), XJVector(0, 0, 1));
    ASSERT_TRUE(handler->SetNavigationState(start));
    XJNavigationState target;
    target.Set(XJVector(4.0f, 0.0f, 0.0f), XJVector(0.0f, 0.0f, 0.0f), XJVector(0, 0, 1));
    XJNavigationCube& cube = m_view.GetNavigationCube();
    // A view with a window: the move waits for the view's redraws.
    cube.AnimateTo(target, 0.0f);
    ASSERT_TRUE(cube.IsMoving());
    const int startMs = XJGetTimeMs();
    int draws = 0;
    // Each redraw moves the camera on (by at least a millisecond's worth);
    // the bound only stops a hang.
    while (cube.IsMoving() && XJGetTimeMs() - startMs < 20000)
    {
        ASSERT_TRUE(m_view.Draw(true, false));
        ++draws;
    }
    EXPECT_FALSE(cube.IsMoving());
    EXPECT_GT(draws, 1);
    const XJVector eye = handler->GetNavigationState().GetEyePoint();
    EXPECT_NEAR(eye.x, 4.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-4f);
}

// A face image of the data image manager shows on the cube's face: the
// frame set loads every image of the manager, not only those parts use.
TEST_F(GlViewOverlays, ACubeFaceShowsItsImageOfTheImageManager)
{
    XJDataManager data(nullptr);
    m_view.GetFrameSet(0)->SetDataManager(&data);
    // Looking at the +X face; its name and the arrows would cover the centre.
    ASSERT_TRUE(m_view.GetNavigationHandler()->SetEyeVrpUp(
        XJVector(5, 0, 0), XJVector(0, 0, 0), XJVector(0, 0, 1)));
    XJNavigationCube& cube = m_view.GetNavigationCube();
    cube.SetEnabled(true);
    cube.SetShowAxisCross(false);
    cube.SetFaceName(1, XJString(""));
    // The centre of the cube's viewport: 125 square, 2 pixels from the top right.
    const int x = kWidth - 2 - 63, y = kHeight - 2 - 63;

    // Without an image the face shows its own colour (255, 75, 75), lit.
    ASSERT_TRUE(m_view.Draw(true, false));
    const gl_test_util::RGB plain = ReadPixel(x, y);
    EXPECT_GT(plain.r, 120);
    EXPECT_LT(plain.b, 120);

    // A green image modulates the face colour to green alone.
    XJRef<XJRGBImage> image(new XJRGBImage);
    ASSERT_TRUE(image->Alloc(4, 4, true));
    image->Fill(XJColor(0, 255, 0));
    ASSERT_GE(data.GetImageManager()->AddImage(image.Get()), 0);
    cube.SetFaceImage(1, image.Get());
    ASSERT_TRUE(m_view.Draw(true, false));
    const gl_test_util::RGB textured = ReadPixel(x, y);
    EXPECT_LT(textured.r, 20);
    EXPECT_GT(textured.g, 20);
    EXPECT_LT(textured.b, 20);

    // A changed image is loaded again at the next draw.
    image->Fill(XJColor(0, 0, 255));
    ASSERT_TRUE(m_view.Draw(true, false));
    const gl_test_util::RGB changed = ReadPixel(x, y);
    EXPECT_LT(changed.r, 20);
    EXPECT_LT(changed.g, 20);
    EXPECT_GT(changed.b, 20);
    cube.SetFaceImage(1, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace test_gl_view_overlays
