// The selection pane in the main window: docked there, and rebuilt when a
// selection command says the selection changed, with the item just picked
// as its selected row.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGSelectionPane.h"
#include "NGTextBrowser.h"

#include "XJOString.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

namespace test_selection_pane_window
{

// The condition is tested before the clock, so one that already holds returns true without
// handling any event. The time is looked at only between rounds of event handling, so a slow
// handler can stretch the wait beyond ms.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The managers are made before the window and outlive it. GoogleTest calls TearDown even after a
// failed SetUp, so it has to cope with a missing application, window or managers.
class SelectionPaneWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
    }
    void TearDown() override
    {
        // The application lets go of the window before it is deleted, so it is not left with a
        // dangling main widget.
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }

    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    NGMainWindow* m_window = nullptr;
};

TEST_F(SelectionPaneWindow, SelectionCommandsRefreshThePane)
{
    NGSelectionPane* pane = m_window->findChild<NGSelectionPane*>("m_pSelectionPane");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(
        app_test_env::App()->OpenFile(XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0));
    m_window->resize(1000, 700);
    m_window->show();
    // The first build has to be over, so that a rebuild wanted later can only come from the
    // selection commands.
    ASSERT_TRUE(WaitUntil([&] { return pane->isVisible() && !pane->NeedsRebuild(); }));

    QTreeWidget* list = pane->GetPanel()->m_pItemList;
    // Lets the three picks add up; the list is expected to hold all of them.
    ASSERT_EQ(Run("selection multiselect on"), 256u);
    for (const char* line :
         {"selection nodeindex 1", "selection nodeindex 2", "selection nodeindex 3"})
        ASSERT_EQ(Run(line), 256u);
    // The commands only mark the pane as out of date. The rebuild waits for the event loop, so one
    // rebuild can cover all three picks.
    EXPECT_TRUE(pane->NeedsRebuild());
    ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The last pick is the row shown.
    const XJIntArray rows = pane->GetSelectedIndices();
    // Three items are listed but one row is selected: row 2, counted from 0, which is the third
    // pick.
    ASSERT_EQ(rows.GetNumItems(), 1);
    EXPECT_EQ(rows[0], 2);
    EXPECT_TRUE(pane->GetTextBrowser()->toPlainText().contains("Node: 3"))
        << pane->GetTextBrowser()->toPlainText().toStdString();

    ASSERT_EQ(Run("selection clear"), 256u);
    // If the clear had not marked the pane, this wait would end at once and the three old rows
    // would fail the next check.
    ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(pane->GetTextBrowser()->toPlainText().contains("No items selected"));
}

} // namespace test_selection_pane_window
