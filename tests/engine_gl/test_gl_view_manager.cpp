// The view manager with views that can draw: drawing several views before
// swapping any, which views take part, and linked views taking the camera
// of the one being navigated.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "gl_test_util.h"

#include <vector>

namespace test_gl_view_manager
{

class BlockedFrameSet : public XJFrameSet
{
  public:
    bool IsBlocked() const override { return true; }
};

// Records the redraw requests and what the view looked like at each.
struct RedrawLog : XJViewRedrawHandler
{
    XJView* view = nullptr;
    std::vector<bool> immediate;
    std::vector<int> moveAs;
    std::vector<bool> navigating;
    void Redraw(bool now) override
    {
        immediate.push_back(now);
        moveAs.push_back(view->GetViewSettings().GetMoveAsMode());
        navigating.push_back(view->GetNavigationHandler()->IsNavigating());
    }
};

class GlViewManager : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        for (int i = 0; i < 3; ++i)
        {
            XJView* view = new XJView(10 + i);
            ASSERT_EQ(m_manager.AddView(view), i);
            m_logs[i].view = view;
            view->SetRedrawHandler(&m_logs[i]);
            if (i == 2)
                continue; // the third view has no render context
            ASSERT_TRUE(m_windows[i].Open(32, 32));
            m_windows[i].Context()->SetFlag(false);
            view->SetRenderContext(m_windows[i].Context());
            view->SetViewport(0, 0, 32, 32);
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            if (XJView* view = m_manager.GetView(i))
                view->DetachRenderContext();
    }

    gl_test_util::GLWindow m_windows[2];
    RedrawLog m_logs[3];
    XJViewManager m_manager{nullptr};
};

TEST_F(GlViewManager, DrawsTheListedViewsThatCanDraw)
{
    ASSERT_TRUE(m_manager.DrawViews(nullptr, false, true, true, false));
    EXPECT_EQ(m_manager.GetView(0)->GetDrawCount(), 1);
    EXPECT_EQ(m_manager.GetView(1)->GetDrawCount(), 1);
    EXPECT_EQ(m_manager.GetView(2)->GetDrawCount(), 0);

    // By ids: only view 11; ids that name no view are dropped.
    XJIntArray ids;
    ids.Add(11);
    ids.Add(99);
    ASSERT_TRUE(m_manager.DrawViews(&ids, true, true, false, false));
    EXPECT_EQ(m_manager.GetView(0)->GetDrawCount(), 1);
    EXPECT_EQ(m_manager.GetView(1)->GetDrawCount(), 2);

    // A view with redraw switched off takes no part.
    m_manager.GetView(0)->SetRedrawEnabled(false);
    ASSERT_TRUE(m_manager.DrawViews(nullptr, false, true, true, false));
    EXPECT_EQ(m_manager.GetView(0)->GetDrawCount(), 1);
    EXPECT_EQ(m_manager.GetView(1)->GetDrawCount(), 3);
}

TEST_F(GlViewManager, SwapsOnlyViewsWithAnUnblockedFrameSet)
{
    XJView* shown = m_manager.GetView(0);
    XJView* blocked = m_manager.GetView(1);
    shown->AddFrameSet(new XJFrameSet);
    blocked->AddFrameSet(new BlockedFrameSet);
    // Side by side, so neither window hides the other's front buffer.
    XMoveWindow(gl_test_util::TestDisplay(), m_windows[1].XWindow(), 64, 0);
    XSync(gl_test_util::TestDisplay(), False);
    // Paint both back buffers, then let the manager swap them.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(m_windows[i].Context()->MakeCurrent());
        glViewport(0, 0, 32, 32);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ASSERT_TRUE(m_manager.DrawViews(nullptr, false, false, true, false));
    XSync(gl_test_util::TestDisplay(), False);
    EXPECT_EQ(shown->GetDrawCount(), 0);
    // The swapped view's window shows the blue; the blocked one's not.
    for (int i = 0; i < 2; ++i)
    {
        XImage* image = XGetImage(gl_test_util::TestDisplay(), m_windows[i].XWindow(), 16, 16, 1, 1,
                                  AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        EXPECT_EQ((pixel & 0xff) == 0xff && (pixel & 0xffff00) == 0, i == 0) << i << " " << pixel;
    }
}

TEST_F(GlViewManager, LinkedViewsTakeTheNavigatedCamera)
{
    XJView* source = m_manager.GetView(0);
    XJNavigationHandler* from = source->GetNavigationHandler();
    ASSERT_TRUE(from->SetEyeVrpUp(XJVector(1, 2, 9), XJVector(0, 0, 0), XJVector(0, 1, 0)));
    from->SetZoomFactor(3.0f);
    from->SetNavigating(true);
    source->GetViewSettings().SetMoveAsMode(2);

    m_manager.CopyNavigationToViews(source);
    XJView* linked = m_manager.GetView(1);
    EXPECT_TRUE(linked->GetNavigationHandler()->GetNavigationMatrixConst() ==
                from->GetNavigationMatrixConst());
    EXPECT_FLOAT_EQ(linked->GetNavigationHandler()->GetZoomFactor(), 3.0f);
    // Redrawn at once, drawing the way the navigated view does meanwhile.
    ASSERT_EQ(m_logs[1].immediate, std::vector<bool>({true}));
    EXPECT_EQ(m_logs[1].moveAs[0], 2);
    EXPECT_TRUE(m_logs[1].navigating[0]);
    EXPECT_EQ(linked->GetViewSettings().GetMoveAsMode(), 0);
    EXPECT_FALSE(linked->GetNavigationHandler()->IsNavigating());
    // The source itself and the view without a render context are left.
    EXPECT_TRUE(m_logs[0].immediate.empty());
    EXPECT_TRUE(m_logs[2].immediate.empty());
    EXPECT_FLOAT_EQ(m_manager.GetView(2)->GetNavigationHandler()->GetZoomFactor(), 1.0f);
}

} // namespace test_gl_view_manager
