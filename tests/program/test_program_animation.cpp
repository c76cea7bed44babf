// An animation run end to end in the main window on the X display: a state
// range set up by command over two views of one case, started, advanced by
// the application's timer with both views in step, then stopped twice.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJODrawContext.h"
#include "XJORenderTexture.h"
#include "XJOString.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace test_program_animation
{

using program_window_fixture::WaitUntil;

class ProgramAnimation : public program_window_fixture::MainWindowTest
{
};

TEST_F(ProgramAnimation, TwoViewsRunInStepAndASecondStopRewinds)
{
    ASSERT_TRUE(app_test_env::App()->OpenFile(
        XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0));
    NGView* left = NGGetAppViewManager()->GetViewByID(1);
    NGView* right = NGGetAppViewManager()->GetViewByID(2);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(right->SetViewCase(left->GetViewCase()));
    m_window->SetViewportLayout(3);
    m_window->resize(600, 400);
    m_window->show();
    ASSERT_TRUE(WaitUntil([&] { return left->IsWidgetVisible() && right->IsWidgetVisible(); }));
    ASSERT_TRUE(app_test_env::App()->InstallAnimationTimer());

    ASSERT_EQ(Run("animation setup 1, 3, 1, off, \"" + std::string(~right->GetTitle()) + "\""),
              256u);
    XJAnimationControl* a = left->GetAnimationControl();
    XJAnimationControl* b = right->GetAnimationControl();
    ASSERT_EQ(a->GetNumAnimationFrames(), 3);
    ASSERT_EQ(b->GetNumAnimationFrames(), 3);
    ASSERT_EQ(Run("animation stop"), 256u);
    ASSERT_EQ(Run("animation stop"), 256u);
    ASSERT_EQ(a->GetCurrentAnimationFrameIndex(), 0);

    ASSERT_EQ(Run("animation start"), 256u);
    EXPECT_TRUE(a->IsAnimationRunning());
    EXPECT_TRUE(NGGetViewManager()->IsAnimating());
    // Every image shows up, and whenever the first view has moved the
    // second shows the same frame.
    std::set<int> seen;
    const bool cycled = WaitUntil([&] {
        const int image = a->GetCurrentImage();
        seen.insert(image);
        EXPECT_EQ(b->GetCurrentImage(), image);
        EXPECT_EQ(right->GetCurrentFrameRef()->frameIndex, left->GetCurrentFrameRef()->frameIndex);
        return seen.size() == 3 && image == 0;
    });
    EXPECT_TRUE(cycled) << "images seen: " << seen.size();

    // The first stop keeps the frame shown; the second goes back to the first.
    ASSERT_TRUE(WaitUntil([&] { return a->GetCurrentImage() != 0; }));
    ASSERT_EQ(Run("animation stop"), 256u);
    EXPECT_FALSE(a->IsAnimationRunning());
    EXPECT_FALSE(b->IsAnimationRunning());
    const int kept = a->GetCurrentImage();
    EXPECT_NE(kept, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->GetCurrentImage(), kept); // no timer moves it any more
    ASSERT_EQ(Run("animation stop"), 256u);
    EXPECT_EQ(a->GetCurrentImage(), 0);
    EXPECT_EQ(b->GetCurrentImage(), 0);
    EXPECT_EQ(left->GetCurrentFrameRef()->frameIndex, 0);
    EXPECT_EQ(right->GetCurrentFrameRef()->frameIndex, 0);
}

TEST_F(ProgramAnimation, FlipbookTogglesOnAndOffInAShownView)
{
    ASSERT_TRUE(app_test_env::App()->OpenFile(
        XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0));
    NGView* view = NGGetAppViewManager()->GetViewByID(1);
    ASSERT_NE(view, nullptr);
    m_window->resize(500, 400);
    m_window->show();
    ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible() && view->IsDrawn(); }));
    XJFlipbookAnimation* flipbook = view->GetDrawContext()->GetFlipbookAnimation();
    ASSERT_NE(flipbook, nullptr);
    ASSERT_FALSE(flipbook->IsActive());
    ASSERT_EQ(Run("animation flipbook *"), 256u);
    EXPECT_TRUE(flipbook->IsActive());
    EXPECT_EQ(Run("animation flipbook *"), 256u);
    EXPECT_FALSE(flipbook->IsActive());
    // Off when already off still succeeds.
    EXPECT_EQ(Run("animation flipbook off"), 256u);
    EXPECT_FALSE(flipbook->IsActive());
}

// "animation start" on a freshly opened file of several states, with no
// set-up first: the engine timer moves the shown state until stopped.
TEST_F(ProgramAnimation, StartWithoutASetUpPlaysTheStatesOnTheTimer)
{
    ASSERT_TRUE(app_test_env::App()->OpenFile(
        XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0));
    NGView* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    m_window->resize(600, 400);
    m_window->show();
    ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible(); }));
    ASSERT_TRUE(app_test_env::App()->InstallAnimationTimer());
    XJAnimationControl* control = view->GetAnimationControl();
    ASSERT_LE(control->GetNumImages(), 1);

    ASSERT_EQ(Run("animation start"), 256u);
    EXPECT_EQ(control->GetNumImages(), 4); // the plate's four states
    EXPECT_TRUE(control->IsAnimationRunning());
    std::set<int> seen;
    const bool moved = WaitUntil([&] {
        seen.insert(view->GetCurrentFrameRef()->frameIndex);
        return seen.size() >= 3;
    });
    EXPECT_TRUE(moved) << "frames seen: " << seen.size();

    ASSERT_EQ(Run("animation stop"), 256u);
    const int kept = view->GetCurrentFrameRef()->frameIndex;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, kept);
}

} // namespace test_program_animation
