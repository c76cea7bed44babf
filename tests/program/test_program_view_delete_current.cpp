// Deleting a view keeps the current view the same view: a view before it
// going shifts the others, not which one is current.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOViewManager.h"

#include <string>

namespace test_program_view_delete_current
{
class ProgramViewDeleteCurrent : public program_window_fixture::MainWindowTest
{
  protected:
    std::string CurrentTitle() const
    {
        const XJView* view = NGGetViewManager() ? NGGetViewManager()->GetCurrentView() : nullptr;
        return view ? std::string(~view->GetTitle()) : std::string("(none)");
    }
};
} // namespace test_program_view_delete_current

using namespace test_program_view_delete_current;

TEST_F(ProgramViewDeleteCurrent, DeletingAnEarlierViewKeepsTheCurrentOne)
{
    ASSERT_NE(OpenPlate(1000, 700), nullptr);
    XJViewManager* views = NGGetViewManager();
    const int before = views->GetNumViews();
    ASSERT_GE(before, 1);
    ASSERT_EQ(Run("view new \"B\""), 256u);
    ASSERT_EQ(Run("view new \"C\""), 256u);
    ASSERT_EQ(views->GetNumViews(), before + 2);
    const std::string first = ~views->GetView(0)->GetTitle();
    ASSERT_EQ(Run("view activate \"B\""), 256u);
    ASSERT_EQ(CurrentTitle(), "B");
    const XJView* current = views->GetCurrentView();

    ASSERT_EQ(Run("view delete \"" + first + "\""), 256u);
    ASSERT_EQ(views->GetNumViews(), before + 1);
    EXPECT_EQ(views->GetCurrentView(), current);
    EXPECT_EQ(CurrentTitle(), "B");
    EXPECT_EQ(views->GetCurrentViewIndex(), before - 1);

    // A view after the current one going changes nothing either.
    ASSERT_EQ(Run("view delete \"C\""), 256u);
    EXPECT_EQ(views->GetCurrentView(), current);
    EXPECT_EQ(CurrentTitle(), "B");
    ASSERT_EQ(Run("project close"), 256u);
}
