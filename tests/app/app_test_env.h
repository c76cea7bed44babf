// The application tests' one Qt application: an NGApplication, made before
// the first test and deleted after the last, with its settings under the
// process's temporary folder (never the user's home). Helpers shared by
// the application tests live here too.
#pragma once

#include <gtest/gtest.h>

#include "NGApplication.h"

#include <QString>

#include <cstdlib>
#include <functional>
#include <string>

class QColor;
class XJQCommandWindow;

namespace app_test_env
{

class TestApp : public NGApplication
{
  public:
    TestApp(int& argc, char** argv);
    bool OnTimer() override;

    int timerCalls = 0;
};

// Null when the platform could not be opened.
TestApp* App();
// The folder Qt's user-scope settings live in for this program.
std::string SettingsDir();

// Runs the event loop, a step of at most stepMs at a time, until done
// answers true; false when ms went by first.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000, int stepMs = 20);

#define APP_TEST_REQUIRE_APP()                                                                     \
    do                                                                                             \
    {                                                                                              \
        if (!app_test_env::App())                                                                  \
            FAIL() << "no application object";                                                     \
    } while (0)

// The engine instance of one test (CreateManagers), closed after it. Needs
// an X display: without one the test skips, or fails when CI is set.
class ManagersScope
{
  public:
    ManagersScope();
    ~ManagersScope();
    bool Ok() const { return m_ok; }

  private:
    bool m_ok;
};

#define APP_TEST_REQUIRE_MANAGERS(scope)                                                           \
    do                                                                                             \
    {                                                                                              \
        if (!(scope).Ok())                                                                         \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no engine instance: no X display under CI";                             \
            GTEST_SKIP() << "no engine instance: no X display";                                    \
        }                                                                                          \
    } while (0)

// A message window the hub writes into for one test.
class MessageWindowScope
{
  public:
    MessageWindowScope();
    ~MessageWindowScope();
    XJQCommandWindow* Window() const { return m_pWindow; }
    QString Text() const;
    // The colour of the first character of the first line holding the text;
    // invalid when no line holds it.
    QColor ColourOf(const QString& text) const;

  private:
    XJQCommandWindow* m_pWindow;
    XJQCommandWindow* m_pPrevious;
    bool m_bInteractive;
};

// Answers every message box that opens while it lives: records its title,
// text and icon and presses the button given (escape when none).
class BoxWatcher
{
  public:
    explicit BoxWatcher(int button = 0);
    ~BoxWatcher();
    int count = 0;
    QString title;
    QString text;
    int icon = 0;

  private:
    struct Impl;
    Impl* m_pImpl;
};

// The working directory and one environment variable, restored afterwards.
class EnvScope
{
  public:
    explicit EnvScope(const char* name);
    ~EnvScope();

  private:
    std::string m_name;
    std::string m_value;
    bool m_bWasSet;
    std::string m_cwd;
};

} // namespace app_test_env
