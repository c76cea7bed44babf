// The program's main window for a test on the X display, with the managers
// it needs and its commands run through the program's handler.
#pragma once

#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGUILink.h"
#include "NGViewManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <memory>
#include <string>

namespace main_window_test
{
class MainWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
    }
    void TearDown() override
    {
        if (NGViewManager* views = NGGetAppViewManager())
            views->ClearPickMode();
        if (m_window && NGGetCommandHandler())
            Run("project close");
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
    // The entry of a menu of the menu bar, as the user meets it: refreshed
    // by the menu before it shows; null when there is none.
    QAction* MenuEntry(const QString& menu, const QString& text) const
    {
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == menu)
            {
                emit action->menu()->aboutToShow();
                for (QAction* entry : action->menu()->actions())
                    if (entry->text() == text)
                        return entry;
            }
        return nullptr;
    }
    // Views draw only once their windows are on the screen; true when the
    // window got there.
    bool ShowWindow()
    {
        m_window->resize(1000, 800);
        m_window->show();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000 &&
               !(m_window->windowHandle() && m_window->windowHandle()->isExposed()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_window->windowHandle() && m_window->windowHandle()->isExposed();
    }

    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};
} // namespace main_window_test
