/*
 * Creates the program's Qt application when GoogleTest sets up its global environments and
 * destroys it at their tear-down, with one static pointer as the shared state. Tests reach it
 * through App(), which stays null outside that span or when xcb has no DISPLAY. The application's
 * overrides count timer and idle calls and follow step numbers the test sets beforehand.
 */
#include "qt_test_app.h"

#include "qt_leak_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QThread>

#include <cstring>

namespace qt_test_app
{
namespace
{
TestApp* s_app = nullptr;
// Qt refers to argc and argv for the application's whole life, so they have static storage.
int s_argc = 1;
char s_name[] = "engine_qt_tests";
char* s_argv[] = {s_name, nullptr};

class AppEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        // Xcb cannot start without an X server and would abort the program.
        if (OnXcb() && !(std::getenv("DISPLAY") && *std::getenv("DISPLAY")))
            return;
        s_app = new TestApp(s_argc, s_argv);
    }
    void TearDown() override
    {
        qt_leak_support::PinLoadedLibraries();
        delete s_app;
        s_app = nullptr;
    }
};

// GoogleTest takes ownership of the environment; the comma expression only gives the registration
// a value to initialise with.
const bool s_registered = (::testing::AddGlobalTestEnvironment(new AppEnvironment), true);
} // namespace

TestApp::TestApp(int& argc, char** argv) : XJQApplication(argc, argv) {}

bool TestApp::OnTimer()
{
    ++timerCalls;
    return XJQApplication::OnTimer();
}

bool TestApp::OnIdle(int step)
{
    ++idleCalls;
    lastIdleStep = step;
    if (step == postEventAtStep)
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    // With idleUntilStep 3, steps 0 to 2 ask for more and step 3 ends the idle work.
    return step < idleUntilStep;
}

bool TestApp::IsIdleTriggerEvent(QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

void TestApp::SetIdleProcessing(bool on)
{
    m_bIdleProcessingEnabled = on;
    UpdateEventFilter();
}

TestApp* App()
{
    (void)s_registered;
    return s_app;
}

bool OnXcb()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // An unset platform counts as xcb; comparing three characters also accepts a name with options
    // after it.
    return !platform || std::strncmp(platform, "xcb", 3) == 0;
}

EngineScope::EngineScope() : m_ok(App() && App()->InitAPI()) {}

EngineScope::~EngineScope()
{
    if (App())
        App()->CloseAPI();
}

::testing::AssertionResult IsPlaceholder(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    const QRgb grey = qRgb(128, 128, 128);
    if (w < 20 || h < 20 || picture.pixel(1, 1) != grey || picture.pixel(w - 2, h - 2) != grey)
        return ::testing::AssertionFailure() << "corners are not grey";
    int white = 0;
    for (int y = h / 2 - 10; y < h / 2 + 10; ++y)
        for (int x = w / 2 - 30; x < w / 2 + 30; ++x)
            white += qGray(picture.pixel(x, y)) > 200;
    // Each pixel brighter than 200 adds one, so at least six are needed.
    if (white <= 5)
        return ::testing::AssertionFailure() << "no text in the middle";
    return ::testing::AssertionSuccess();
}

bool WaitForImpl(bool (*done)(void*), void* data, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done(data))
    {
        // Checked after the condition, so one that already holds succeeds even with a limit of 0.
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace qt_test_app
