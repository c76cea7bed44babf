// The one Qt application of a test program, made before the first test and
// deleted after the last. Programs on the xcb platform need an X server:
// without DISPLAY there is no application, and a test that needs it skips,
// or fails when CI is set.
#pragma once

#include <gtest/gtest.h>

#include "XJQApplication.h"

#include <cstdlib>

class QEvent;
class QImage;

namespace qt_test_app
{

class TestApp : public XJQApplication
{
  public:
    TestApp(int& argc, char** argv);

    bool OnTimer() override;
    bool OnIdle(int step) override;
    // Input counts as activity; the loop's own events do not.
    bool IsIdleTriggerEvent(QEvent* event) override;

    void SetIdleProcessing(bool on);

    int timerCalls = 0;
    int idleCalls = 0;
    int lastIdleStep = -1;
    // OnIdle asks for more steps until this step; -1: never.
    int idleUntilStep = -1;
    // Posted to the application at this step (a pending event), -1: none.
    int postEventAtStep = -1;
};

// Null when the platform could not be opened.
TestApp* App();
bool OnXcb();

#define QT_TEST_REQUIRE_APP()                                                                      \
    do                                                                                             \
    {                                                                                              \
        if (!qt_test_app::App())                                                                   \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no Qt application: DISPLAY is not set under CI";                        \
            GTEST_SKIP() << "no Qt application: DISPLAY is not set";                               \
        }                                                                                          \
    } while (0)

// The engine instance for one test, closed again after it.
class EngineScope
{
  public:
    EngineScope();
    ~EngineScope();
    bool Ok() const { return m_ok; }

  private:
    bool m_ok;
};

// The view widget's placeholder: grey corners, white text in the middle.
::testing::AssertionResult IsPlaceholder(const QImage& picture);

// Runs the event loop until the condition holds or the time is up.
template <class Condition> bool WaitFor(Condition done, int milliseconds = 3000);
bool WaitForImpl(bool (*done)(void*), void* data, int milliseconds);

template <class Condition> bool WaitFor(Condition done, int milliseconds)
{
    return WaitForImpl([](void* d) { return (*static_cast<Condition*>(d))(); }, &done,
                       milliseconds);
}

} // namespace qt_test_app
