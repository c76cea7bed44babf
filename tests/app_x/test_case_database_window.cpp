// "case database" for the case the active view shows, in the main window
// on the plate, which has four states: a running animation goes on over
// the new model, over every state when the case showed one, and the view
// starts from the whole model again.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGView.h"
#include "NGViewCase.h"

#include "XJOAnimation.h"
#include "XJOFrameGenerator.h"
#include "XJONavigation.h"

#include "corvex_test_env.h"

namespace test_case_database_window
{
class CaseDatabaseWindow : public main_window_test::MainWindowTest
{
};

TEST_F(CaseDatabaseWindow, ARunningAnimationGoesOnOverTheActiveCasesNewModel)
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
    XJAnimationControl* animation = view->GetAnimationControl();
    ASSERT_EQ(Run("animation start"), 256u);
    ASSERT_TRUE(animation->IsAnimationRunning());
    ASSERT_EQ(animation->GetNumImages(), 4);
    // The user zoomed far away from the model.
    view->GetNavigationHandler()->SetZoomFactor(20.0f);

    ASSERT_EQ(Run("case database \"plate.xjf\""), 256u);
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetStateIDs().GetNumItems(), 4);
    EXPECT_EQ(viewCase->GetNumFrames(), 4);
    EXPECT_TRUE(animation->IsAnimationRunning());
    EXPECT_EQ(animation->GetNumImages(), 4);
    EXPECT_FLOAT_EQ(view->GetNavigationHandler()->GetZoomFactor(), 1.0f);

    // Stopped, the case shows its first state only.
    ASSERT_EQ(Run("animation stop"), 256u);
    ASSERT_EQ(Run("case database \"plate.xjf\""), 256u);
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetStateIDs().GetNumItems(), 1);
    EXPECT_FALSE(animation->IsAnimationRunning());
}

} // namespace test_case_database_window
