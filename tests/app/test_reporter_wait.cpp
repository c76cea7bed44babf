// Waiting for the report builder's answer, with the main window's status bar
// and its stop button there as in the program: the answer or a click on the
// stop button ends the wait, and the wait sleeps until one of them comes
// rather than asking for events again and again.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "XJQReporterClientInterface.h"
#include "XJQStatusBar.h"

#include <QMainWindow>
#include <QTimer>

#include <time.h>

namespace test_reporter_wait
{
// The processor time of the calling thread, in seconds: the wait runs on
// the main thread, and the drawing threads must not count.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class ReporterWait : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        app = app_test_env::App();
        if (!app)
            GTEST_SKIP() << "no application";
        bar = new XJQStatusBar(&window, "statusBar");
        window.setStatusBar(bar);
        window.resize(400, 300);
        window.show();
        app->setMainWidget(&window);
    }
    void TearDown() override
    {
        if (app)
            app->setMainWidget(nullptr);
    }

    app_test_env::TestApp* app = nullptr;
    QMainWindow window;
    XJQStatusBar* bar = nullptr;
};

TEST_F(ReporterWait, TheAnswerEndsAWaitThatCostsNoProcessorTime)
{
    XJQReporterClientInterface* client = app->GetReporterClient();
    QTimer::singleShot(1500, client, [client] { emit client->signalReporterResponseReceived(true); });
    const double before = ThreadSeconds();
    EXPECT_EQ(app->WaitForReporterResponse(), 1);
    const double spent = ThreadSeconds() - before;
    // Asking for events in a loop keeps a processor busy all the 1.5 s.
    EXPECT_LT(spent, 0.5) << "processor seconds while waiting 1.5 s";
    // The stop button went with the wait.
    EXPECT_FALSE(bar->GetStopButton()->isVisible());
}

TEST_F(ReporterWait, TheStopButtonEndsTheWaitWithoutAnAnswer)
{
    QTimer::singleShot(500, bar, [this] { bar->GetStopButton()->click(); });
    const double before = ThreadSeconds();
    EXPECT_EQ(app->WaitForReporterResponse(), 255);
    EXPECT_LT(ThreadSeconds() - before, 0.4);
}

} // namespace test_reporter_wait
