#include "qt_test_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QThread>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace qt_test_app
{
namespace
{
TestApp* s_app = nullptr;
int s_argc = 1;
char s_name[] = "engine_qt_tests";
char* s_argv[] = {s_name, nullptr};

// Plugins and drivers unloaded at exit leave their allocations with no
// module to name, so no suppression below could match them: every library
// loaded by the end of the run stays mapped until the leak check.
int PinLibrary(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && *info->dlpi_name)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void PinLoadedLibraries()
{
    dl_iterate_phdr(PinLibrary, nullptr);
}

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
        PinLoadedLibraries();
        delete s_app;
        s_app = nullptr;
    }
};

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
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace qt_test_app

// Qt's platform plugins keep their screens past the application's end (the
// plugin is unloaded with the pointers still in it); those are Qt's, not
// ours. Read by LeakSanitizer at exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:libqxcb.so\n"
           "leak:libdbus-1.so\n"
           // what the dbus connection above holds, allocated through the
           // sanitizer's own dlsym bookkeeping
           "leak:libasan.so\n"
           "leak:libQt5XcbQpa.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
