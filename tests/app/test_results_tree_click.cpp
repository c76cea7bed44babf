// A click on a result in the workspace's results tree: with Auto Apply
// ticked it shows the result at once (as a double click does); without it,
// only the double click does. A result already shown is not run again.
#include "app_command_test.h"
#include "workspace_recorder.h"

#include "NGListViewResults.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"

#include <string>
#include <vector>

namespace test_results_tree_click
{

using workspace_recorder::Recorder;

class ResultsTreeClick : public app_test_env::CommandTest
{
};

TEST_F(ResultsTreeClick, WithAutoApplyASingleClickShowsTheResult)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    const XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
    int id = -1;
    for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
        if (~meta->m_apScalarInfo[i]->m_sName == std::string("Von Mises stress"))
            id = meta->m_apScalarInfo[i]->m_iID;
    ASSERT_GE(id, 0);
    NGListViewResults tree(viewCase->GetID(), nullptr, "pListViewAllResults");
    tree.FillResults(meta);
    NGResultItem* item = tree.FindResultItem(0, id);
    ASSERT_NE(item, nullptr);

    viewCase->SetAutoApplyResults(false);
    {
        Recorder recorder;
        tree.slotClicked(item);
        EXPECT_TRUE(recorder.lines.empty());
    }
    viewCase->SetAutoApplyResults(true);
    {
        Recorder recorder;
        tree.slotClicked(item);
        EXPECT_EQ(recorder.lines, std::vector<std::string>{"result fringes \"Von Mises stress\""});
    }
    // Shown already: the click only selects it.
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();
    {
        Recorder recorder;
        tree.slotClicked(item);
        EXPECT_TRUE(recorder.lines.empty());
    }
}

} // namespace test_results_tree_click
