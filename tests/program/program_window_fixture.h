// The program's main window over an engine instance of its own, for the
// tests that drive the window on a real X display (QT_QPA_PLATFORM=xcb):
// the window is the application's main widget while the test runs and goes
// with it.
#pragma once

#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOString.h"

#include "corvex_test_env.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace program_window_fixture
{

// The window tests wait in steps of at most 10 ms.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    return app_test_env::WaitUntil(done, ms, 10);
}

// Once a modal dialog of the type is up the answer runs on it; any other
// modal dialog, or none within 4 s, is rejected so the test cannot hang.
template <class Dialog> void AnswerModal(std::function<void(Dialog*)> answer, bool* answered)
{
    auto* timer = new QTimer;
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, tries, answer, answered]()
                     {
                         QWidget* modal = QApplication::activeModalWidget();
                         auto* dialog = qobject_cast<Dialog*>(modal);
                         if (!dialog && ++*tries < 200)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         delete tries;
                         if (dialog)
                         {
                             *answered = true;
                             answer(dialog);
                         }
                         else if (auto* other = qobject_cast<QDialog*>(modal))
                             other->reject();
                     });
    timer->start(20);
}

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
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
    }
    void TearDown() override
    {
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

    // The plate example in the first view, the window at the size given and
    // shown; null when the file did not open or the view did not show.
    NGView* OpenPlate(int width, int height)
    {
        if (!app_test_env::App()->OpenFile(XJString(corvex_test::ExamplePath("plate.xjf").c_str()),
                                           0))
            return nullptr;
        NGView* view = NGGetAppViewManager()->GetViewByID(1);
        if (!view)
            return nullptr;
        m_window->resize(width, height);
        m_window->show();
        return WaitUntil([&] { return view->IsWidgetVisible(); }) ? view : nullptr;
    }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    NGMainWindow* m_window = nullptr;
};

} // namespace program_window_fixture
