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

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A double click begins with a click: with Auto Apply the click has run the
// command, so the double click leaves it at that, whether it worked or was
// refused; Return runs it again.
TEST_F(ResultsTreeClick, WithAutoApplyADoubleClickRunsTheCommandOnce)
{
    const struct
    {
        const char* file;
        const char* database;
        const char* result;
        const char* said;
    } cases[] = {
        {"plate.xjf", "plate", "Von Mises stress", "Selected scalar \"Von Mises stress\""},
        // The case shows "Section 1", which this result does not have.
        {"ansys/shell181_4sets.rst", "\"shell181_4sets.rst\"", "Temperature",
         "is not defined for result \"Temperature\""},
    };
    for (const auto& c : cases)
    {
        const std::string path = std::string(c.file) == "plate.xjf"
                                     ? corvex_test::ExamplePath(c.file)
                                     : corvex_test::DataPath(c.file);
        NGViewCase* viewCase = OpenFile(path, c.database);
        ASSERT_NE(viewCase, nullptr) << Messages();
        viewCase->SetAutoApplyResults(true);
        const XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
        int id = -1;
        for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
            if (~meta->m_apScalarInfo[i]->m_sName == std::string(c.result))
                id = meta->m_apScalarInfo[i]->m_iID;
        ASSERT_GE(id, 0) << c.result;
        NGListViewResults tree(viewCase->GetID(), nullptr, "pListViewAllResults");
        tree.FillResults(meta);
        NGResultItem* item = tree.FindResultItem(0, id);
        ASSERT_NE(item, nullptr);
        ClearMessages();
        tree.slotClicked(item);
        tree.slotDoubleClicked(item);
        EXPECT_EQ(Count(Messages(), c.said), 1u) << c.file << "\n" << Messages();
        tree.slotReturnPressed(item);
        EXPECT_EQ(Count(Messages(), c.said), 2u) << c.file << "\n" << Messages();
    }
}

} // namespace test_results_tree_click
