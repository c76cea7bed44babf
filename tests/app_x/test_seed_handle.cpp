// The seed box of a box particle trace shows in the active view while that
// one trace is selected in the property pane, and goes when another is.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "main_window_test.h"
#include "../app/particle_block.h"

#include "NGUILink.h"
#include "NGView.h"

#include "XJOLocator.h"

#include <fstream>
#include <string>

namespace test_seed_handle
{

class SeedHandle : public main_window_test::MainWindowTest
{
  protected:
    corvex_test::TempFolder folder{"seed_handle"};
};

TEST_F(SeedHandle, ABoxTraceSelectedAloneShowsItsBox)
{
    const std::string path = folder.Path("block.xjf");
    std::ofstream(path) << particle_block::BlockText(false);
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + path + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database block"), 256u);
    auto* view = static_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsBoxLocatorShown());

    ASSERT_EQ(Run("particletrace new T, box"), 256u);
    ASSERT_LT(Run("particletrace select T"), 512u);
    NGGetUILink()->ObjectSelectionChanged(4096);
    EXPECT_TRUE(view->IsBoxLocatorShown());
    // The box is the trace's: the middle half of the block, and the handle
    // the user drags is that box.
    EXPECT_FLOAT_EQ(view->GetSeedBoxParams().sizeX, 5.0f);
    XJBoxLocator* handle = view->GetBoxLocator();
    ASSERT_NE(handle, nullptr);
    EXPECT_NEAR(handle->GetSizeX(), 5.0f, 1e-4);
    EXPECT_NEAR(handle->GetCenter().x, 5.0f, 1e-4);
    EXPECT_NEAR(handle->GetCenter().z, 5.0f, 1e-4);
    // A new size reaches the shown handle at once.
    view->SetSeedBoxSizeY(3.0f);
    EXPECT_NEAR(handle->GetSizeY(), 3.0f, 1e-4);

    ASSERT_EQ(Run("particletrace new S"), 256u);
    ASSERT_LT(Run("particletrace select S"), 512u);
    NGGetUILink()->ObjectSelectionChanged(4096);
    EXPECT_FALSE(view->IsBoxLocatorShown());
}

} // namespace test_seed_handle
