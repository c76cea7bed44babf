// The animation timer on Qt's single-shot timer, and the message proxies of
// the client-server layer.
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGMessageProxy.h"
#include "NGUILink.h"
#include "NGUpdateAnimationTimerControl.h"

#include "XJQReporterClientInterface.h"

#include "XJOTrace.h"
#include "XJOViewManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>

namespace test_app_messages_timer
{

// Runs the event loop until the condition holds; false when it never did.
template <class Condition> bool RunUntil(Condition done, int milliseconds = 5000)
{
    // A condition that already holds returns true at once, without processing any events, because
    // the clock is looked at only after the condition has failed.
    QElapsedTimer clock;
    clock.start();
    while (!done())
    {
        if (clock.elapsed() > milliseconds)
            return false;
        // Qt timers fire only while events are processed, so the wait has to pump the loop; a
        // plain sleep would leave the condition unchanged. The 20 ms limit brings control back to
        // check the condition and the deadline again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

TEST(AppTimer, IntervalZeroTicksAtTheNextLoopPass)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    NGUpdateAnimationTimerControl timer(nullptr);
    EXPECT_TRUE(timer.IsQtTimer());
    timer.SetApplication(app);
    EXPECT_TRUE(timer.SetInterval(0));
    // Ticks are measured as a difference from this count, so the result does not depend on ticks
    // the application has received before.
    const int before = app->timerCalls;
    EXPECT_TRUE(timer.SetTimer(true));
    // Nothing happens before the loop runs.
    EXPECT_EQ(app->timerCalls, before);
    QCoreApplication::processEvents();
    // SetTimer only arms the timer. The tick is delivered from inside processEvents, so a single
    // pass is enough when the interval is zero.
    EXPECT_EQ(app->timerCalls, before + 1);
    // One call, one tick.
    QCoreApplication::processEvents();
    EXPECT_EQ(app->timerCalls, before + 1);
}

TEST(AppTimer, StopAndRestartWithinOneIntervalGiveTwoTicks)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    NGUpdateAnimationTimerControl timer(nullptr);
    timer.SetApplication(app);
    // The interval has to be long enough for the stop and the second start below to happen before
    // the first tick is due.
    EXPECT_TRUE(timer.SetInterval(30));
    EXPECT_EQ(timer.GetIntervalMs(), 30);
    const int before = app->timerCalls;
    EXPECT_TRUE(timer.SetTimer(true));
    // Stopping does not withdraw a tick that has already been asked for: the first SetTimer still
    // delivers its tick, and the second one adds another, hence before + 2.
    EXPECT_TRUE(timer.StopTimer(true));
    EXPECT_TRUE(timer.SetTimer(true));
    EXPECT_TRUE(RunUntil([&] { return app->timerCalls >= before + 2; }));
    // And no more than the two asked for.
    QElapsedTimer clock;
    clock.start();
    // Runs the loop for 100 ms, more than three intervals of 30 ms, so a repeating timer would
    // show up as a third tick.
    while (clock.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(app->timerCalls, before + 2);
    // The engine's child process never starts.
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_EQ(timer.GetChildPid(), 0);
}

TEST(AppTimer, WithoutAnApplicationNothingTicks)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    NGUpdateAnimationTimerControl timer(nullptr);
    timer.SetInterval(0);
    const int before = app->timerCalls;
    // True here means that the request was accepted, not that somebody receives the tick: no
    // SetApplication call has been made on this timer.
    EXPECT_TRUE(timer.SetTimer(true));
    QCoreApplication::processEvents();
    EXPECT_EQ(app->timerCalls, before);
}

TEST(AppTimer, InstalledInTheEngineViewManager)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    // No engine, no view manager to install into.
    EXPECT_FALSE(app->InstallAnimationTimer());
    // The scope has to stay alive until the end of the test, because the timer fetched below
    // belongs to the view manager it provides.
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    ASSERT_TRUE(app->InstallAnimationTimer());
    // The cast gives null when the view manager holds another kind of timer control, and the
    // assertion after it stops the test before the pointer is used.
    auto* timer =
        dynamic_cast<NGUpdateAnimationTimerControl*>(NGGetViewManager()->GetTimerControl());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetApplication(), app);
    // The view manager's tick reaches the application through the slot.
    const int before = app->timerCalls;
    timer->SetInterval(0);
    timer->SetTimer(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->timerCalls, before + 1);
}

TEST(AppMessageProxy, RefusedConnectionIsOnlyAWarningLine)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    // Interactive mode allows boxes, so a count of zero below results from the wording of the
    // message and not from the mode.
    NGGetUILink()->SetInteractive(true);
    NGMessageProxy proxy;
    {
        app_test_env::BoxWatcher boxes;
        proxy.ErrorMessage(XJString("Socket: Connection Refused (port 50123)"));
        // Lets a box that was posted to the event loop appear before the count is checked.
        QApplication::processEvents();
        EXPECT_EQ(boxes.count, 0);
    }
    // The proxy puts "Error: " in front of the text in the warning case as well as in the error
    // case; the two differ in colour and in the box.
    EXPECT_TRUE(window.Text().contains("Error: Socket: Connection Refused (port 50123)"));
    EXPECT_EQ(window.ColourOf("Error: Socket"), QColor(128, 0, 0));
    {
        // Other words, or other letter case, are an error report.
        app_test_env::BoxWatcher boxes;
        proxy.ErrorMessage(XJString("connection refused"));
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(boxes.title, QString("Corvex Pelta Error"));
        EXPECT_EQ(boxes.text, QString("Error: connection refused"));
    }
    EXPECT_EQ(window.ColourOf("Error: connection refused"), QColor(255, 0, 0));
    NGGetUILink()->SetInteractive(false);
    proxy.InfoMessage(XJString("Connection verified."));
    // The arguments are filled in printf style, so "builder" and 50001 give "Launching builder
    // [port: 50001] ...".
    proxy.ProgressMessageFormatted("Launching %s [port: %d] ...", "builder", 50001);
    EXPECT_EQ(window.ColourOf("Connection verified."), QColor(0, 128, 0));
    EXPECT_EQ(window.ColourOf("Launching builder [port: 50001] ..."), QColor(0, 128, 0));
}

TEST(AppMessageProxy, RemoteProxyReportsErrorsUnchanged)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGGetUILink()->SetInteractive(false);
    NGRMXMessageProxy* proxy = NGGetRMXMessageProxy();
    // Repeated calls return the same object, so callers share one remote proxy.
    ASSERT_EQ(proxy, NGGetRMXMessageProxy());
    proxy->ErrorMessage(XJString("Connection Refused"));
    proxy->InfoMessage(XJString("Connecting to server"));
    // The words that NGMessageProxy turns into a warning remain an error here, in the error colour
    // and without the "Error: " prefix.
    EXPECT_EQ(window.ColourOf("Connection Refused"), QColor(255, 0, 0));
    EXPECT_FALSE(window.Text().contains("Error: Connection Refused"));
    EXPECT_EQ(window.ColourOf("Connecting to server"), QColor(0, 128, 0));
}

TEST(AppMessageProxy, EchoWritesTheTextToTheTraceFirst)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGGetUILink()->SetInteractive(false);
    // The trace file name is global state, so it is kept here and put back before the first
    // assertion that could leave the test early.
    const XJString previous = XJTraceGetFileName();
    const std::string file = ::testing::TempDir() + "proxy_trace.txt";
    XJTraceSetFileName(XJString(file.c_str()));
    NGMessageProxy proxy;
    proxy.InfoMessage(XJString("not echoed"));
    proxy.SetEcho(true);
    // The "%s" has no argument on purpose: the text must travel as data. Used as a format string
    // on its way, it would read an argument that does not exist.
    proxy.InfoMessage(XJString("echoed %s"));
    XJTraceSetFileName(previous);
    QFile trace(QString::fromStdString(file));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(trace.readAll());
    EXPECT_TRUE(text.contains("echoed %s"));
    EXPECT_FALSE(text.contains("not echoed"));
    EXPECT_TRUE(window.Text().contains("echoed %s"));
}

TEST(AppMessageProxy, TheApplicationsReporterClientUsesItsProxy)
{
    APP_TEST_REQUIRE_APP();
    XJQReporterClientInterface* client = app_test_env::App()->GetReporterClient();
    ASSERT_NE(client, nullptr);
    EXPECT_NE(dynamic_cast<NGMessageProxy*>(client->GetMessageProxy()), nullptr);
}

} // namespace test_app_messages_timer
