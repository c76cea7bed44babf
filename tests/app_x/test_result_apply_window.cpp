// "result apply" in the main window on the plate, which has four states:
// frames for several states are generated with the status bar's progress
// display up, frames for one state without it.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGView.h"
#include "NGViewCase.h"

#include "XJOFrameGenerator.h"
#include "XJQStatusBar.h"

#include "corvex_test_env.h"

#include <QEvent>
#include <QObject>

#include <string>

namespace test_result_apply_window
{
// Counts the times the watched widget is shown.
class ShowCounter : public QObject
{
  public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
    int shown = 0;
};

class ResultApplyWindow : public main_window_test::MainWindowTest
{
};

TEST_F(ResultApplyWindow, SeveralStatesAreGeneratedUnderTheProgressDisplay)
{
    ASSERT_TRUE(ShowWindow());
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    auto* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    XJQStatusBar* bar = XJQGetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetProgressBar(), nullptr);
    ShowCounter counter;
    bar->GetProgressBar()->installEventFilter(&counter);

    // One state: no progress display.
    ASSERT_EQ(viewCase->GetFrameGenerator()->GetStateIDs().GetNumItems(), 1);
    EXPECT_EQ(Run("result apply"), 256u);
    EXPECT_EQ(counter.shown, 0);

    XJIntArray states;
    viewCase->GetStateIDs(states, true);
    ASSERT_EQ(states.GetNumItems(), 4);
    viewCase->SetPendingStateIDs(&states);
    EXPECT_EQ(Run("result apply"), 256u);
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetStateIDs().GetNumItems(), 4);
    EXPECT_EQ(counter.shown, 1);
    // Gone again once the frames are there.
    EXPECT_FALSE(bar->GetProgressBar()->isVisible());
    bar->GetProgressBar()->removeEventFilter(&counter);
}

} // namespace test_result_apply_window
