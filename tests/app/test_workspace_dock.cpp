// The project workspace dock: tabs enabled by what the project has, the
// page on top refreshed at the next paint, one Results and one Objects
// page per view case that go with their case, and the case combo boxes.
#include "app_command_test.h"
#include "workspace_recorder.h"

#include "NGGlobalOCManager.h"
#include "NGListViewDatabases.h"
#include "NGListViewGlobalObjects.h"
#include "NGListViewResults.h"
#include "NGObjectClass.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesObject.h"
#include "NGWSPageResults.h"
#include "NGWidgetStack.h"

#include "XJODataManager.h"
#include "XJODatabase.h"

#include <QComboBox>
#include <QPointer>
#include <QTabWidget>

namespace test_workspace_dock
{
using workspace_recorder::Recorder;

// Refresh() alone does not fill a page; the tests follow it with a paint before they read any
// widget.
void Paint(NGProjectWorkspace* workspace)
{
    workspace_recorder::Paint(workspace);
}

// Goes from name to index to id, the key under which the widget stacks hold a case's page. Gives
// -1 when the class or the name is not found, so ids must be fetched before their case is deleted.
int CaseID(const char* name)
{
    NGObjectClass* cases = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
    const int index = cases ? cases->FindObjectIndexByName(XJString(name)) : -1;
    return index >= 0 ? cases->GetPropertiesObject(index)->GetID() : -1;
}

class Dock : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        // A fatal failure or skip in the base set-up returns only from that function, so it is
        // checked here before the workspace is built. TearDown still runs afterwards, and
        // resetting the empty pointer does nothing.
        if (HasFatalFailure() || IsSkipped())
            return;
        workspace.reset(new NGProjectWorkspace(nullptr, "Project Workspace"));
        workspace->resize(300, 500);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the workspace goes while the environment it was built on still
        // exists.
        workspace.reset();
        app_test_env::CommandTest::TearDown();
    }
    std::unique_ptr<NGProjectWorkspace> workspace;
};

TEST_F(Dock, WithoutProjectOnlyTheDisabledWorkspacePage)
{
    // Page 3 is asked for, but with no project open the workspace stays on page 1.
    workspace->ShowPage(3);
    workspace->Refresh();
    Paint(workspace.get());
    EXPECT_EQ(workspace->GetCurrentPageNumber(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(workspace->m_pTabWidget->isTabEnabled(i)) << i;
    EXPECT_EQ(workspace->m_pListViewGlobalObjects->topLevelItemCount(), 0);
}

TEST_F(Dock, PageNumbers)
{
    ASSERT_NE(OpenPlate(), nullptr);
    workspace->Refresh();
    Paint(workspace.get());
    const struct
    {
        // Page numbers start at 1, while the tab indices used elsewhere start at 0. The request
        // for 5 follows page 2, so the 1 it yields is a fallback and not the page that happened to
        // be on top.
        int page;
        int shown;
    } cases[] = {{4, 4}, {3, 3}, {2, 2}, {5, 1}, {0, 1}, {-1, 1}};
    for (const auto& c : cases)
    {
        workspace->ShowPage(c.page);
        EXPECT_EQ(workspace->GetCurrentPageNumber(), c.shown) << c.page;
    }
    EXPECT_STREQ(~workspace->GetHelpPage(), "workspace_window.html");
}

TEST_F(Dock, TheFirstPageChangeDoesNotRefresh)
{
    ASSERT_NE(OpenPlate(), nullptr);
    workspace->Refresh();
    Paint(workspace.get());
    // The flag must be down first, or the checks below could not tell what raised it.
    ASSERT_FALSE(workspace->NeedsRefresh());
    // The flag is static and so shared by every workspace in the process. Resetting it makes the
    // next ShowPage the first change, whatever ran earlier.
    NGProjectWorkspace::ResetPageChangeSeen();
    workspace->ShowPage(2);
    EXPECT_FALSE(workspace->NeedsRefresh());
    workspace->ShowPage(1);
    EXPECT_TRUE(workspace->NeedsRefresh());
}

TEST_F(Dock, WorkspacePageListsTheFilesAndObjects)
{
    ASSERT_NE(OpenPlate(), nullptr);
    workspace->ShowPage(1);
    workspace->Refresh();
    Paint(workspace.get());
    Paint(workspace.get()); // the objects tree rebuilds at its own paint
    ASSERT_EQ(workspace->m_pListViewDatabases->topLevelItemCount(), 1);
    EXPECT_EQ(workspace->m_pListViewDatabases->topLevelItem(0)->text(0),
              QStringLiteral("plate.xjf"));
    NGListViewGlobalObjects* objects = workspace->m_pListViewGlobalObjects;
    // An item view draws in its viewport, so that is the widget to repaint.
    objects->viewport()->repaint();
    ASSERT_EQ(objects->topLevelItemCount(), 3);
    EXPECT_EQ(objects->topLevelItem(0)->text(0), QStringLiteral("Views"));
    EXPECT_EQ(objects->topLevelItem(1)->text(0), QStringLiteral("Cases"));
    EXPECT_EQ(objects->topLevelItem(1)->child(0)->text(0), QStringLiteral("Case 1  [plate.xjf]"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(workspace->m_pTabWidget->isTabEnabled(i)) << i;
}

TEST_F(Dock, ResultsPageShowsTheActiveCasesResults)
{
    ASSERT_NE(OpenPlate(), nullptr);
    // Created after the plate is opened, so the commands of opening it are not among the recorded
    // lines.
    Recorder recorder;
    workspace->ShowPage(3);
    workspace->Refresh();
    Paint(workspace.get());
    const int case1 = CaseID("Case 1");
    // The cast gives null both for a missing page and for one of another class, so the assertion
    // below covers both.
    auto* page = dynamic_cast<NGWSPageResults*>(workspace->m_pWidgetStackResults->Widget(case1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("StackedView"));
    EXPECT_EQ(workspace->m_pWidgetStackResults->currentWidget(), page);
    // The page itself exists after the first paint; its combo box and trees are read only after
    // this second one.
    Paint(workspace.get());
    EXPECT_EQ(page->m_pL2Combo->count(), 4);
    EXPECT_EQ(page->m_pL2Combo->itemText(0), QStringLiteral("Time 0.25"));
    auto* tree = dynamic_cast<NGListViewResults*>(page->m_pResultsListStack->currentWidget());
    ASSERT_NE(tree, nullptr);
    ASSERT_GE(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Scalars"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Von Mises stress"));
    // The combos list the cases shown in views; the active one is current.
    EXPECT_EQ(workspace->m_pComboViewCasesResults->count(), 4);
    EXPECT_EQ(workspace->m_pComboViewCasesResults->currentText(),
              QStringLiteral("Case 1  [plate.xjf]"));
    EXPECT_EQ(workspace->m_pComboViewCasesObjects->count(), 4);
    EXPECT_TRUE(recorder.lines.empty()) << "filling runs no command";

    // Choosing the active case does nothing, another one activates it.
    workspace->slotViewCaseComboChanged(0);
    EXPECT_TRUE(recorder.lines.empty());
    // The argument is a combo index: 0 is Case 1, already active, and 1 is Case 2. The switch is
    // issued as a command, which is how the recorder sees it.
    workspace->slotViewCaseComboChanged(1);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"case activate \"Case 2\""});

    // A change of the plate's metadata makes the page build its trees anew.
    QPointer<QWidget> before(tree);
    // QPointer turns null when its object is destroyed, which shows that the old tree was deleted
    // and not just hidden. The count of 1 shows that the new tree replaced it.
    XJDataManager* data = NGGetDataManager();
    workspace->DatabaseMetaDataChanged(data->GetDatabases()[0]->GetID());
    page->MarkForRefresh();
    Paint(workspace.get());
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(page->GetTreeCount(), 1);
}

TEST_F(Dock, PagesGoWithTheirCase)
{
    ASSERT_NE(OpenPlate(), nullptr);
    // Taken while both cases exist, since the name lookup fails once Case 1 is deleted.
    const int case1 = CaseID("Case 1"), case2 = CaseID("Case 2");
    workspace->ShowPage(3);
    workspace->Refresh();
    Paint(workspace.get());
    // Only the page on top is filled, so Results and Objects are each shown and painted to give
    // Case 1 a page in both stacks.
    workspace->ShowPage(4);
    workspace->Refresh();
    Paint(workspace.get());
    ASSERT_NE(workspace->m_pWidgetStackResults->Widget(case1), nullptr);
    ASSERT_NE(workspace->m_pWidgetStackObjects->Widget(case1), nullptr);
    ASSERT_LT(Run("case activate \"Case 2\""), 512u) << Messages();
    workspace->Refresh();
    Paint(workspace.get());
    // Page 4 is still on top, so Case 2 is checked for an Objects page only.
    ASSERT_NE(workspace->m_pWidgetStackObjects->Widget(case2), nullptr);
    ASSERT_LT(Run("case delete \"Case 1\""), 512u) << Messages();
    workspace->Refresh();
    Paint(workspace.get());
    // The Results page of Case 1 goes too, although the Objects tab was on top during the refresh.
    EXPECT_EQ(workspace->m_pWidgetStackResults->Widget(case1), nullptr);
    EXPECT_EQ(workspace->m_pWidgetStackObjects->Widget(case1), nullptr);
    EXPECT_NE(workspace->m_pWidgetStackObjects->Widget(case2), nullptr);

    // Both stacks are empty right after the call, with no paint in between.
    workspace->ProjectClosed();
    EXPECT_EQ(workspace->m_pWidgetStackResults->count(), 0);
    EXPECT_EQ(workspace->m_pWidgetStackObjects->count(), 0);
    EXPECT_TRUE(workspace->NeedsRefresh());
}
} // namespace test_workspace_dock
