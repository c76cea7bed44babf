#include "XJOTimerControl.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/sem.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xjtimer_control
{
const char* const kAtomName = "XJ_TIMER_MESSAGE";

void OnAlarm(int, siginfo_t*, void*) {}

// The child: one message per post to the semaphore, each after the
// interval. It never returns.
[[noreturn]] void XJTimerChildProcess(XJXWindow window, int semaphoreID, const char* displayName,
                                      unsigned int interval)
{
    // A parent that dies without its destructor must not leave us waiting.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Display* display = XOpenDisplay(displayName);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnAlarm;
    action.sa_flags = SA_RESTART | SA_SIGINFO | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    if (!display)
    {
        std::fprintf(stderr, "\nCHILD: XOpenDisplay: %s\n", XDisplayName(nullptr));
        _exit(0);
    }
    const Atom atom = XInternAtom(display, kAtomName, True);
    if (atom == 0)
    {
        std::fprintf(stderr, "\nCHILD: Error getting atom\n");
        _exit(0);
    }
    // The alarm stays blocked except while waiting for it, so one that
    // fires early cannot be lost before the wait begins.
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &alarmOnly, &waitMask);
    sigdelset(&waitMask, SIGALRM);
    for (;;)
    {
        struct sembuf wait = {0, -1, 0};
        if (semop(semaphoreID, &wait, 1) != 0)
        {
            const int error = errno;
            std::fprintf(stderr, "\nCHILD: Error Waiting for semaphore in XJChildProcess\n");
            // Gone for good: nothing will ever post again.
            if (error == EIDRM || error == EINVAL)
                _exit(0);
            continue;
        }
        if (interval > 0)
        {
            struct itimerval timer;
            std::memset(&timer, 0, sizeof timer);
            long seconds = 0, microseconds = 0;
            XJTimerSplitInterval(interval, &seconds, &microseconds);
            timer.it_value.tv_sec = seconds;
            timer.it_value.tv_usec = microseconds;
            if (setitimer(ITIMER_REAL, &timer, nullptr) == 0)
                sigsuspend(&waitMask);
        }
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom;
        event.xclient.format = 8;
        XSendEvent(display, window, True, 0, &event);
        XFlush(display);
    }
}
} // namespace xjtimer_control

void XJTimerSplitInterval(unsigned int milliseconds, long* seconds, long* microseconds)
{
    *seconds = long(milliseconds / 1000);
    *microseconds = long(milliseconds % 1000) * 1000;
}

XJTimerControl::XJTimerControl(XJCorvexAPIInstance* instance)
    : XJObject("XJTimerControl"), m_window(0), m_atom(0), m_bStarted(false), m_semaphoreID(-1),
      m_childPid(0), m_displayName(nullptr), m_interval(20)
{
    Display* display = instance ? instance->GetXConnection() : nullptr;
    if (display)
    {
        m_atom = XInternAtom(display, xjtimer_control::kAtomName, False);
        m_displayName = XDisplayString(display);
    }
}

XJTimerControl::~XJTimerControl()
{
    if (!m_bStarted)
        return;
    if (m_childPid > 0)
    {
        kill(m_childPid, SIGKILL);
        // Nobody else reaps our child, so until this waitpid the pid stays
        // ours (a zombie keeps it) and the kill cannot reach another process.
        int status = 0;
        while (waitpid(m_childPid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    if (semctl(m_semaphoreID, 0, IPC_RMID) != 0)
        std::fprintf(stderr, "Error deleting semaphore.");
}

bool XJTimerControl::SetInterval(unsigned int milliseconds)
{
    m_interval = milliseconds;
    return true;
}

bool XJTimerControl::StartChild()
{
    const int id = semget(IPC_PRIVATE, 1, IPC_CREAT | 0600);
    if (id < 0)
    {
        std::fprintf(stderr, "Error creating semaphore");
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
    {
        semctl(id, 0, IPC_RMID);
        return false;
    }
    if (pid == 0)
        xjtimer_control::XJTimerChildProcess(m_window, id, m_displayName, m_interval);
    m_semaphoreID = id;
    m_childPid = pid;
    m_bStarted = true;
    return true;
}

bool XJTimerControl::SetTimer(bool)
{
    // One tick at a time: a restart while a tick is on its way would
    // otherwise post a second one, and both would re-arm forever.
    if (m_bArmed)
        return true;
    if (!m_bStarted)
        StartChild();
    struct sembuf post = {0, 1, 0};
    if (!m_bStarted || semop(m_semaphoreID, &post, 1) != 0)
    {
        std::fprintf(stderr, "Error Posting to semaphore in XJTimerControl::SetTimer\n");
        return false;
    }
    m_bArmed = true;
    return true;
}
