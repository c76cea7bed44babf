// The project workspace in the main window on the X display: a sample
// opened by commands shows its file, views and cases on the Workspace page
// and its states and results on the Results page, refreshed by the
// program's own change notifications.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGAnimCurrFrameTBWidget.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGListViewDatabases.h"
#include "NGListViewGlobalObjects.h"
#include "NGListViewResults.h"
#include "NGMainWindow.h"
#include "NGProjectWorkspace.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGWSPageResults.h"
#include "NGWidgetStack.h"

#include "XJOAnimation.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "corvex_test_env.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QGuiApplication>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>

namespace test_workspace_window
{
using app_test_env::WaitUntil;

// Builds the managers first and the main window on top of them; TearDown goes the other way,
// closing the project while the command handler still exists, then deleting the window, then the
// managers. A test drives the program through Run and reads the widgets below m_window, with
// WaitUntil wherever a widget is refreshed later than the command returns.
class WorkspaceWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        // A fatal failure here keeps the test body from running, but TearDown still runs, which is
        // why it has to cope with a null m_window.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        // The window gets no parent, so nothing else deletes it; the fixture owns it.
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
        m_window->show();
    }
    void TearDown() override
    {
        // Run uses the command handler without testing it, so both are tested here, for the case
        // that SetUp stopped early.
        if (m_window && NGGetCommandHandler())
            Run("project close");
        // The application has to let go of the window before the delete, or it would keep a
        // pointer to a freed widget.
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }
    // Hands back the handler's result code unchanged, so each call sets its own limit: exactly 256
    // for most commands, anything below 512 for "case activeselect". The command handler must
    // exist.
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};

TEST_F(WorkspaceWindow, ShowsTheLoadedSamplesObjectsAndResults)
{
    NGProjectWorkspace* workspace = m_window->GetProjectWorkspace();
    ASSERT_NE(workspace, nullptr);
    // The global accessor has to give the very workspace that the window holds, not a second one.
    ASSERT_EQ(NGGetProjectWorkspace(), workspace);
    // findChild goes by the object name, so renaming the dock's object breaks this lookup even if
    // the member stays the same.
    auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("m_pDockWnd_Workspace"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Project Workspace"));
    EXPECT_EQ(m_window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);

    ASSERT_EQ(Run("project new"), 256u);
    // The file has to be added before "case database plate", which refers to it by its name
    // without the extension.
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);

    // "project new" put the Results page on top; the notifications refresh it.
    EXPECT_EQ(workspace->GetCurrentPageNumber(), 3);
    // Looked up again at each poll, since the stack may still switch pages; the last page found is
    // kept here for the rest of the test.
    NGWSPageResults* page = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            // The cast gives null while the stack shows no page or one of another type, and the
            // test of page below then keeps the combo from being read.
            page =
                dynamic_cast<NGWSPageResults*>(workspace->m_pWidgetStackResults->currentWidget());
            return page && page->m_pL2Combo->count() == 4;
        }))
        << "no results page for the active case";
    auto* tree = dynamic_cast<NGListViewResults*>(page->m_pResultsListStack->currentWidget());
    ASSERT_NE(tree, nullptr);
    // Fatal, because topLevelItem(0) of an empty tree is null and the next line would dereference
    // it.
    ASSERT_GE(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Von Mises stress"));
    EXPECT_EQ(workspace->m_pComboViewCasesResults->currentText(),
              QStringLiteral("Case 1  [plate.xjf]"));

    // Another state through the command shows in the page.
    ASSERT_EQ(Run("result state \"Time 0.75\""), 256u);
    // The command names the state by its text and the combo shows it by index: 2 is the third of
    // the four entries.
    EXPECT_TRUE(WaitUntil([&] { return page->m_pL2Combo->currentIndex() == 2; }));

    workspace->ShowPage(1);
    NGListViewGlobalObjects* objects = workspace->m_pListViewGlobalObjects;
    // Both lists are awaited together: one database, and three top-level groups, of which the
    // first holds the views and the second the cases.
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            return workspace->m_pListViewDatabases->topLevelItemCount() == 1 &&
                   objects->topLevelItemCount() == 3;
        }));
    EXPECT_EQ(workspace->m_pListViewDatabases->topLevelItem(0)->text(0),
              QStringLiteral("plate.xjf"));
    EXPECT_EQ(objects->topLevelItem(1)->child(0)->text(0), QStringLiteral("Case 1  [plate.xjf]"));
    EXPECT_TRUE(objects->topLevelItem(1)->child(0)->font(0).bold());

    // A double click activates a view through the command; the bold mark follows.
    objects->slotDoubleClicked(objects->topLevelItem(0)->child(1));
    ASSERT_TRUE(WaitUntil([&] { return objects->topLevelItem(0)->child(1)->font(0).bold(); }));
    // The old mark is read without a wait of its own, so it has to be gone by the time the new one
    // shows.
    EXPECT_FALSE(objects->topLevelItem(0)->child(0)->font(0).bold());

    ASSERT_EQ(Run("project close"), 256u);
    // The groups themselves go too: the count drops from three to 0, not just their children.
    EXPECT_TRUE(WaitUntil([&] { return objects->topLevelItemCount() == 0; }));
    // The rows go with the project; the tabs follow at the next paint.
    EXPECT_TRUE(WaitUntil([&] { return !workspace->m_pTabWidget->isTabEnabled(2); }));
}

TEST_F(WorkspaceWindow, TheResultsPageFollowsAPlayingAnimation)
{
    NGProjectWorkspace* workspace = m_window->GetProjectWorkspace();
    ASSERT_NE(workspace, nullptr);
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    NGWSPageResults* page = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            page =
                dynamic_cast<NGWSPageResults*>(workspace->m_pWidgetStackResults->currentWidget());
            return page && page->m_pL2Combo->count() == 4;
        }));

    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible(); }));
    // The program's own animation clock, as main() installs it.
    ASSERT_TRUE(app_test_env::App()->InstallAnimationTimer());
    ASSERT_EQ(Run("animation setup 1, 4"), 256u);
    XJAnimationControl* control = view->GetAnimationControl();
    // Four images match the four entries of the state combo, and both count from 0, so image
    // numbers and combo indices can be compared directly below.
    ASSERT_EQ(control->GetNumImages(), 4);
    EXPECT_TRUE(WaitUntil([&] { return page->m_pL2Combo->currentIndex() == 0; }));

    // While it plays, the page moves with the view; stopped, it stays on
    // the state the view keeps.
    ASSERT_EQ(Run("animation start"), 256u);
    // Latched, because the combo may be back at index 0 on a later poll; having been above 0 once
    // is enough.
    bool moved = false;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            moved = moved || page->m_pL2Combo->currentIndex() > 0;
            // Also waits for an image other than 0, so that the stop below leaves the view away
            // from the start. At image 0, a page that had gone back to the first state would prove
            // nothing.
            return moved && control->GetCurrentImage() != 0;
        },
        20000))
        << "the page stays at " << page->m_pL2Combo->currentText().toStdString()
        << " while the view shows image " << control->GetCurrentImage();
    ASSERT_EQ(Run("animation stop"), 256u);
    // Read only after the stop, as the image can still change while the animation plays.
    const int kept = control->GetCurrentImage();
    ASSERT_NE(kept, 0);
    EXPECT_TRUE(WaitUntil([&] { return page->m_pL2Combo->currentIndex() == kept; }))
        << "the page stays at " << page->m_pL2Combo->currentText().toStdString();
    // The spin box counts from 1: image 2 is shown as 3.
    EXPECT_EQ(page->m_pSpinBox->value(), kept + 1);

    // An image picked on the tool bar's frame counter moves the page too.
    const int other = kept == 1 ? 2 : 1;
    auto* counter =
        m_window->findChild<NGAnimCurrFrameTBWidget*>(QStringLiteral("m_pAnimCurrFrameTBWidget"));
    ASSERT_NE(counter, nullptr);
    // The slot takes a number counted from 1. With image 1 kept, other is 2, 3 is passed and image
    // 2 has to result; with 2 or 3 kept, other is 1. The page therefore has to move in either
    // case.
    counter->slotSliderIntEditValueChanged(other + 1);
    // Read straight after the slot, so the view's image has to change within the call, while the
    // page may follow later.
    EXPECT_EQ(control->GetCurrentImage(), other);
    EXPECT_TRUE(WaitUntil([&] { return page->m_pL2Combo->currentIndex() == other; }));
}

// A case made later but given a smaller id ("Zed" takes the free 0) is
// listed where the case manager lists it: after Case 1.
TEST_F(WorkspaceWindow, TheCaseCombosFollowTheCaseManagersOrder)
{
    NGProjectWorkspace* workspace = m_window->GetProjectWorkspace();
    ASSERT_NE(workspace, nullptr);
    for (const char* line : {"project new", "case activeselect", "case database plate",
                             "case new \"Zed\"", "view viewportcfg 4", "view activate \"View 2\"",
                             "view case \"Zed\"", "view activate \"View 1\""})
    {
        // The path of the sample is known only at run time, so this command cannot stand in the
        // list of literals; it is slipped in ahead of "case database plate", which needs the file.
        if (std::string(line) == "case activeselect")
        {
            ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
        }
        ASSERT_LT(Run(line), 512u) << line;
    }
    // Joins the entries into one text, so a single comparison covers their number, wording and
    // order, and a failure prints the whole list.
    auto texts = [](QComboBox* combo)
    {
        QStringList all;
        for (int i = 0; i < combo->count(); ++i)
            all << combo->itemText(i);
        return all.join(QLatin1Char('|')).toStdString();
    };
    // Sorting by id would put Zed, with id 0, first; here it has to come last.
    const std::string expected = "Case 1  [plate.xjf]|Case 3  []|Case 4  []|Zed  []";
    EXPECT_TRUE(WaitUntil([&] { return texts(workspace->m_pComboViewCasesResults) == expected; }))
        << texts(workspace->m_pComboViewCasesResults);
    // Compared without a wait, so this combo has to be filled by the time the first one is.
    EXPECT_EQ(texts(workspace->m_pComboViewCasesObjects), expected);
}
} // namespace test_workspace_window
