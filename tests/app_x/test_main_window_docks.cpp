// The main window's dock windows on the X display: the plot windows it makes
// for others, the Commands pane's close button, and the thin accessors the
// rest of the program calls (selection pane, status progress, the File
// menu's active-view rule).
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGSelectionPane.h"

#include "XJOString.h"
#include "XJQStatusBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace test_main_window_docks
{
// Drives the main window's docks through the widgets Qt creates and the window's own accessors,
// then reads back what a user or caller would see. The base fixture supplies the window, the
// command runner and the menu lookup. Tests that ask about visibility call ShowWindow first,
// because a child of a hidden window does not count as visible.
class MainWindowDocks : public main_window_test::MainWindowTest
{
  protected:
    QAction* WindowEntry(const QString& text) const
    {
        return MenuEntry(QStringLiteral("&Window"), text);
    }
};

TEST_F(MainWindowDocks, APlotWindowFloatsOnTopNamedAfterItsCaptionAndNeverInTheTopArea)
{
    ASSERT_TRUE(ShowWindow());
    QDockWidget* dock = m_window->CreateDockWindow(QStringLiteral("Plot"));
    ASSERT_NE(dock, nullptr);
    dock->setWidget(new QLabel(QStringLiteral("curves"), dock));
    dock->show();
    QApplication::processEvents();
    EXPECT_EQ(dock->parentWidget(), m_window);
    // The object name comes from the caption plus "Dock", so "Plot" gives "PlotDock". Qt's
    // saveState and restoreState recognise a dock by this name.
    EXPECT_EQ(dock->objectName(), QStringLiteral("PlotDock"));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Plot"));
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dock->isAreaAllowed(Qt::TopDockWidgetArea));
    for (Qt::DockWidgetArea area :
         {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::BottomDockWidgetArea})
        EXPECT_TRUE(dock->isAreaAllowed(area)) << area;
    EXPECT_TRUE(dock->features().testFlag(QDockWidget::DockWidgetClosable));

    // Docked and torn off again, as a user drags it: still on top.
    dock->setFloating(false);
    // The hint has to be gone while docked. That way the check after floating again shows it was
    // set anew and not just left over.
    EXPECT_FALSE(dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dock->setFloating(true);
    QApplication::processEvents();
    // Changing the window flags of a widget hides it in Qt, so visibility is checked together with
    // the flag.
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window is the parent and would delete the dock with itself. Deleting it here first takes
    // it off the parent's list, so it is not deleted twice.
    delete dock;
}

TEST_F(MainWindowDocks, TheCommandsPaneClosesByItsButtonAndTheWindowMenuBringsItBack)
{
    ASSERT_TRUE(ShowWindow());
    auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("m_pDockWnd_CommandWindow"));
    ASSERT_NE(dock, nullptr);
    // A close button, nothing to move or float it out of its place.
    EXPECT_EQ(dock->features(), QDockWidget::DockWidgetFeatures(QDockWidget::DockWidgetClosable));
    // Qt's internal name for the button it builds into the title bar. The button can exist and
    // still be hidden, so its visibility is checked separately.
    auto* close = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(dock->isVisible());
    EXPECT_TRUE(close->isVisible());
    close->click();
    QApplication::processEvents();
    EXPECT_FALSE(dock->isVisible());

    QAction* entry = WindowEntry(QStringLiteral("Commands"));
    ASSERT_NE(entry, nullptr);
    // The pane was closed by its own button and not through the menu, so the mark must follow the
    // dock's real state.
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(WindowEntry(QStringLiteral("Commands"))->isChecked());
}

TEST_F(MainWindowDocks, TheSelectionPaneIsTheOneOthersFindByName)
{
    NGSelectionPane* pane = m_window->GetSelectionPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane, m_window->findChild<NGSelectionPane*>(QStringLiteral("m_pSelectionPane")));
}

TEST_F(MainWindowDocks, StatusProgressShowsTheTextAndMovesTheBarOfALongOperation)
{
    ASSERT_TRUE(ShowWindow());
    XJQStatusBar* bar = m_window->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    bar->StartOperation(true, false, true);
    m_window->ShowStatusProgress(40, XJString("Reading states"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Reading states"));
    EXPECT_EQ(bar->GetProgressBar()->value(), 40);
    m_window->ShowStatusProgress(75, XJString("Reading results"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Reading results"));
    EXPECT_EQ(bar->GetProgressBar()->value(), 75);
    bar->EndOperation();
    // Without a long operation the text alone is shown.
    m_window->ShowStatusProgress(10, XJString("Idle"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Idle"));
}

TEST_F(MainWindowDocks, EnableIfActiveViewFollowsTheActiveView)
{
    QAction action(QStringLiteral("Save Scene"), nullptr);
    // Starts enabled, so a disabled action below can only be the work of the call.
    action.setEnabled(true);
    ASSERT_EQ(NGGetActiveView(), nullptr);
    NGMainWindow::EnableIfActiveView(&action);
    EXPECT_FALSE(action.isEnabled());
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_NE(NGGetActiveView(), nullptr);
    NGMainWindow::EnableIfActiveView(&action);
    EXPECT_TRUE(action.isEnabled());
    ASSERT_EQ(Run("project close"), 256u);
    NGMainWindow::EnableIfActiveView(&action);
    EXPECT_FALSE(action.isEnabled());
    // No expectation follows: getting past this call is the check that null is accepted.
    NGMainWindow::EnableIfActiveView(nullptr);
}
} // namespace test_main_window_docks
