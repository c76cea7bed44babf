// The animation timer against a real X server: the window the engine
// instance receives one client message per armed SetTimer from a single
// forked child, and destroying the control removes child and semaphore.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJOGlobals.h"
#include "XJOTimerControl.h"
#include "XJOViewManager.h"

#include "gl_test_util.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace test_gl_timer
{

// Milliseconds left until `end`, at least 0.
int MsLeft(std::chrono::steady_clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Timer messages for the window that arrive within the wait; stops early
// once `until` have come. Between events it blocks on the X connection.
int CountMessages(Display* display, Window window, Atom atom, int until, int waitMs)
{
    int count = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.window == window &&
                event.xclient.message_type == atom && event.xclient.format == 8)
                ++count;
        }
        const int left = MsLeft(end);
        if (count >= until || left == 0)
            return count;
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, left);
    }
}

TEST(GLTimer, OneMessagePerSetTimerFromOneChild)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = gl_test_util::TestDisplay();
    ASSERT_NE(display, nullptr);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    ASSERT_NE(window, 0ul);

    pid_t child = 0;
    int semaphore = -1;
    {
        XJCorvexAPIInstance instance(1);
        ASSERT_TRUE(instance.Init(display));
        XJAPISetTimerWindow(window);
        XJViewManager* views = instance.GetDisplayManager()->GetViewManager();
        XJTimerControl* timer = views->GetTimerControl();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->GetWindow(), window);
        const Atom atom = XInternAtom(display, "XJ_TIMER_MESSAGE", True);
        ASSERT_NE(atom, 0ul);
        EXPECT_EQ(timer->GetMessageAtom(), atom);
        EXPECT_EQ(timer->GetChildPid(), 0);
        EXPECT_EQ(timer->GetInterval(), 20u);
        timer->SetInterval(5);

        EXPECT_TRUE(timer->SetTimer(true));
        child = timer->GetChildPid();
        semaphore = timer->GetSemaphoreID();
        ASSERT_GT(child, 0);
        ASSERT_GE(semaphore, 0);
        EXPECT_EQ(CountMessages(display, window, atom, 1, 5000), 1);

        // While a message is on its way, further SetTimers add none.
        timer->TickArrived();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(timer->SetTimer(true));
        EXPECT_EQ(timer->GetChildPid(), child); // still the first child
        EXPECT_EQ(CountMessages(display, window, atom, 3, 500), 1);
        for (int i = 0; i < 3; ++i)
        {
            timer->TickArrived();
            EXPECT_TRUE(timer->SetTimer(true));
            EXPECT_EQ(CountMessages(display, window, atom, 1, 5000), 1);
        }
        // Nothing more without another SetTimer.
        timer->TickArrived();
        EXPECT_EQ(CountMessages(display, window, atom, 1, 200), 0);
        EXPECT_EQ(kill(child, 0), 0);
    }
    // The instance took the view manager and its timer with it.
    errno = 0;
    EXPECT_EQ(kill(child, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    struct semid_ds state;
    EXPECT_EQ(semctl(semaphore, 0, IPC_STAT, &state), -1);
    XDestroyWindow(display, window);
    XSync(display, False);
}

TEST(GLTimer, ASemaphoreRemovedBehindItsBackIsReported)
{
    GL_TEST_REQUIRE_DISPLAY();
    XJCorvexAPIInstance instance(1);
    ASSERT_TRUE(instance.Init(gl_test_util::TestDisplay()));
    const Window window =
        XCreateSimpleWindow(gl_test_util::TestDisplay(),
                            DefaultRootWindow(gl_test_util::TestDisplay()), 0, 0, 8, 8, 0, 0, 0);
    pid_t child = 0;
    {
        XJTimerControl timer(&instance);
        timer.SetWindow(window);
        timer.SetTimer(true);
        child = timer.GetChildPid();
        ASSERT_GT(child, 0);
        ASSERT_EQ(semctl(timer.GetSemaphoreID(), 0, IPC_RMID), 0);
        timer.TickArrived();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(timer.SetTimer(true));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Error Posting to semaphore in XJTimerControl::SetTimer\n");
        // The child gives up waiting on a semaphore that is gone.
        // It stays a zombie, unreaped, until the control's destructor.
        // Its process descriptor turns readable when it exits.
        const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        ASSERT_GE(exited, 0);
        pollfd watch = {exited, POLLIN, 0};
        EXPECT_EQ(poll(&watch, 1, 10000), 1);
        close(exited);
        siginfo_t info{};
        EXPECT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT), 0);
        EXPECT_EQ(info.si_pid, child);
        ::testing::internal::CaptureStderr();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error deleting semaphore.");
    XDestroyWindow(gl_test_util::TestDisplay(), window);
    XSync(gl_test_util::TestDisplay(), False);
}

TEST(GLTimer, AQuickStopAndStartKeepsOneTickInFlight)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = gl_test_util::TestDisplay();
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    {
        XJCorvexAPIInstance instance(1);
        ASSERT_TRUE(instance.Init(display));
        XJAPISetTimerWindow(window);
        XJViewManager* views = instance.GetDisplayManager()->GetViewManager();
        XJTimerControl* timer = views->GetTimerControl();
        ASSERT_NE(timer, nullptr);
        const Atom atom = timer->GetMessageAtom();
        timer->SetInterval(100);
        EXPECT_TRUE(timer->SetTimer(true));
        views->StopTimer();
        EXPECT_TRUE(timer->SetTimer(true)); // restarted before the tick came
        // Each tick handled by the view manager, then re-armed.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(CountMessages(display, window, atom, 1, 5000), 1) << i;
            views->OnTimer();
            EXPECT_TRUE(timer->SetTimer(true));
        }
        EXPECT_EQ(CountMessages(display, window, atom, 5, 600), 1);
    }
    XDestroyWindow(display, window);
    XSync(display, False);
}

TEST(GLTimer, TimerWindowZeroMakesNoTimer)
{
    GL_TEST_REQUIRE_DISPLAY();
    XJCorvexAPIInstance instance(1);
    ASSERT_TRUE(instance.Init(gl_test_util::TestDisplay()));
    instance.SetTimerWindow(0);
    EXPECT_EQ(instance.GetDisplayManager()->GetViewManager()->GetTimerControl(), nullptr);

    // A running timer goes, child and all, when the window is taken away.
    Display* display = gl_test_util::TestDisplay();
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    instance.SetTimerWindow(window);
    XJTimerControl* timer = instance.GetDisplayManager()->GetViewManager()->GetTimerControl();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->SetTimer(true));
    const pid_t child = timer->GetChildPid();
    ASSERT_GT(child, 0);
    instance.SetTimerWindow(0);
    EXPECT_EQ(instance.GetDisplayManager()->GetViewManager()->GetTimerControl(), nullptr);
    errno = 0;
    EXPECT_EQ(kill(child, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    XDestroyWindow(display, window);
    XSync(display, False);
}

TEST(GLTimer, LongIntervalsSplitIntoSecondsAndMicroseconds)
{
    struct Case
    {
        unsigned int ms;
        long seconds, microseconds;
    };
    const Case cases[] = {{0, 0, 0},    {20, 0, 20000},    {999, 0, 999000},
                          {1000, 1, 0}, {2500, 2, 500000}, {60001, 60, 1000}};
    for (const Case& c : cases)
    {
        long s = -1, us = -1;
        XJTimerSplitInterval(c.ms, &s, &us);
        EXPECT_EQ(s, c.seconds) << c.ms;
        EXPECT_EQ(us, c.microseconds) << c.ms;
    }
}

TEST(GLTimer, WithoutAConnectionNothingIsStartedUntilSetTimer)
{
    XJTimerControl timer(nullptr);
    EXPECT_EQ(timer.GetMessageAtom(), 0ul);
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_EQ(timer.GetSemaphoreID(), -1);
    EXPECT_TRUE(timer.StopTimer(true));
}

} // namespace test_gl_timer
