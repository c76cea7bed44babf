// The text for the node under the cursor takes the model's first vector
// result, also when no vectors are shown.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "particle_block.h"

#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPick.h"

#include <fstream>
#include <string>

namespace test_hit_text
{

class HitText : public app_test_env::CommandTest
{
  protected:
    corvex_test::TempFolder folder{"hit_text"};
};

TEST_F(HitText, TheModelsVectorShowsWithoutShownVectors)
{
    const std::string path = folder.Path("block.xjf");
    std::ofstream(path) << particle_block::BlockText(false, "0.5 0.25 0");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + path + "\""), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database block"), 256u) << Messages();
    // A trace of the velocity loads it; the parts show no vectors.
    ASSERT_EQ(Run("particletrace new S"), 256u) << Messages();
    NGView* view = static_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    auto* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    XJFrame* frame = view->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->GetNumParts(), 0);
    ASSERT_EQ(frame->GetPart(0)->GetNumVectorResults(), 0);

    XJSelectItem item;
    item.m_frame = XJIntPair(0, -1);
    item.m_part = XJIntPair(0, -1);
    item.SetItemIndex(3, 1);
    XJString text;
    ASSERT_TRUE(viewCase->GetHitText(item, &text));
    const std::string hit = ~text;
    EXPECT_EQ(hit.rfind("Hitting part \"Block\" - Vec: ", 0), 0u) << hit;
    EXPECT_NE(hit.find("0.5"), std::string::npos) << hit;
    EXPECT_NE(hit.find("0.25"), std::string::npos) << hit;
}

} // namespace test_hit_text
