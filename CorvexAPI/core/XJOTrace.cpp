/*
 * Writes trace lines to stderr and to a per-process trace file, and builds scope tracing and step
 * timing on top. Most text is formatted first and then handed to XJTraceWrite under the one lock
 * in TraceState, which guards the file names and the first-write flag. XJTraceWrite takes no lock
 * itself, so its callers must hold it. The file is opened and closed again for each write; the
 * first write empties it and adds a heading, later ones append. XJTraceFunction indents by a
 * per-thread depth, while XJStepTimer numbers its lines and is gated by a global switch.
 */
#include "XJOTrace.h"

#include "XJOClock.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// In this file only XJTraceMessage consults these three switches; the print functions write
// regardless of them.
std::atomic<bool> XJTraceEnabled{true};
std::atomic<bool> XJTraceEcho{true};
std::atomic<bool> XJTraceLogToFile{false};

namespace XJTraceImpl
{
// Constructed on first use so that static initialisers of other files may
// trace; never destroyed, so that exit-time destructors may trace too.
struct TraceState
{
    // Not recursive: code running while it is held must not call a function that locks it again,
    // or the thread blocks on itself.
    std::mutex lock;
    // Runs while State() is still constructing its object, so XJTraceDefaultFileName must not call
    // State().
    XJString fileName{XJTraceDefaultFileName()};
    XJString logFileName{"CorvexAPI.txt"};
    bool firstWrite = true;
};

TraceState& State()
{
    // In static storage: tracing must work when the heap is short.
    alignas(TraceState) static unsigned char storage[sizeof(TraceState)];
    // Initialising a local static is thread-safe, so two threads tracing first at once still get
    // one object.
    static TraceState* pState = new (storage) TraceState;
    return *pState;
}

// Scopes nest per thread: a scope opened in a TBB worker must not indent the
// main thread's lines.
thread_local int g_traceDepth = 0;
// Read from TBB workers while the main thread may switch them; they order
// nothing else, so relaxed access is enough.
std::atomic<bool> g_stepTiming{false};
std::atomic<bool> g_multiThreading{false};
std::atomic<bool> g_globalMode{true};

// The trace file sits at a fixed name in a shared directory: never follow a
// link planted there and never write into anything but a regular file.
FILE* OpenTraceFile(const char* name, bool truncate)
{
    // O_NONBLOCK keeps the open from hanging on a pipe that has no reader, and O_CLOEXEC keeps the
    // descriptor out of programs started by exec. O_TRUNC is left out so that nothing is emptied
    // before the file type is known.
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    flags |= truncate ? 0 : O_APPEND;
    // The mode applies only when the file is created; an existing file keeps its permissions.
    const int fd = ::open(name, flags, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // Checks the opened descriptor rather than the name, which could refer to another file by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return nullptr;
    }
    if (truncate && ::ftruncate(fd, 0) != 0)
    {
        ::close(fd);
        return nullptr;
    }
    // Non-blocking mode was wanted for the open alone. If the flags cannot be read, the file is
    // used as it is.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    // On success the stream owns the descriptor and fclose closes both; on failure it must be
    // closed by hand. The "w" mode of fdopen does not truncate, which is why ftruncate was called.
    FILE* f = ::fdopen(fd, truncate ? "w" : "a");
    if (!f)
        ::close(fd);
    return f;
}

void WriteLocked(const XJString& text, bool lineBreak);

// Formats before taking the lock, so other threads wait only for the output itself.
void FormatAndWrite(const char* format, va_list args, bool lineBreak)
{
    XJString text;
    text.SetFormatV(format, args);
    std::lock_guard<std::mutex> guard(State().lock);
    XJTraceWrite(text, lineBreak);
}
} // namespace XJTraceImpl

// The caller must hold the State() lock. Opening the file anew for each write means that every
// finished line has left this process's buffers, and that a changed name takes effect with the
// next write. If the file cannot be opened, the text still goes to stderr.
void XJTraceWrite(const XJString& text, bool lineBreak)
{
    XJTraceImpl::TraceState& st = XJTraceImpl::State();
    FILE* f = nullptr;
    if (!st.fileName.IsEmpty())
    {
        if (st.firstWrite)
        {
            f = XJTraceImpl::OpenTraceFile(~st.fileName, true);
            if (f)
            {
                XJDateTime now;
                now.SetNow(true);
                std::fputs("Trace file from CorvexAPI\n-----------------------\n\n", f);
                std::fprintf(f, "File generated : %d/%d/%d %d:%d:%d.%03d\n\n", now.m_year,
                             now.m_month, now.m_day, now.m_hour, now.m_minute, now.m_second, 0);
                std::fputs("Trace output:\n-------------\n\n", f);
            }
        }
        else
        {
            f = XJTraceImpl::OpenTraceFile(~st.fileName, false);
        }
    }
    // Cleared even if no file was opened, so the heading is tried once only and later writes
    // append without it.
    st.firstWrite = false;
    // fputs takes the text literally, so a percent sign in a finished message is not read as a
    // format.
    std::fputs(~text, stderr);
    if (lineBreak)
        std::fputs("\n", stderr);
    if (f)
    {
        std::fputs(~text, f);
        if (lineBreak)
            std::fputs("\n", f);
        std::fclose(f);
    }
}

void XJTracePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    XJTraceImpl::FormatAndWrite(format, args, true);
    va_end(args);
}

void XJTracePrintfNoBreak(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    XJTraceImpl::FormatAndWrite(format, args, false);
    va_end(args);
}

// Takes the same path as XJTracePrintf and gives the same output.
void XJTracePrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    XJTraceImpl::FormatAndWrite(format, args, true);
    va_end(args);
}

void XJTracePrintString(const XJString& text)
{
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    XJTraceWrite(text, true);
}

void XJTracePrintStringNoBreak(const XJString& text)
{
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    XJTraceWrite(text, false);
}

void XJTraceSourceLine(const char* sourcePath, int line, const XJString& text)
{
    const char* base = sourcePath ? std::strrchr(sourcePath, '/') : nullptr;
    base = base ? base + 1 : (sourcePath ? sourcePath : "");
    XJString out = XJString::Format("%s: %5d  %s", base, line, ~text);
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    XJTraceWrite(out, true);
}

// Goes to stderr only and takes no lock, so output of another thread can fall between the text and
// its line break. XJTraceStderrf holds the lock across both.
void XJTracePrintStderr(const char* format, ...)
{
    XJString text;
    va_list args;
    va_start(args, format);
    text.SetFormatV(format, args);
    va_end(args);
    std::fputs(~text, stderr);
    std::fputs("\n", stderr);
}

void XJTraceStderrf(const char* format, ...)
{
    XJString text;
    va_list args;
    va_start(args, format);
    text.SetFormatV(format, args);
    va_end(args);
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    std::fputs(~text, stderr);
    std::fputs("\n", stderr);
}

// Unlike the print functions, this obeys the global switches and writes to the separate log file,
// not the trace file. With tracing disabled, or with both targets off, it returns before building
// any text.
void XJTraceMessage(const XJString& label, const XJString& text)
{
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    const bool echo = XJTraceEcho.load(std::memory_order_relaxed);
    const bool toFile = XJTraceLogToFile.load(std::memory_order_relaxed);
    if (!XJTraceEnabled.load(std::memory_order_relaxed) || !(echo || toFile))
        return;
    XJString message("\n");
    for (int i = 0; i < 79; ++i)
        message += '-';
    message += "\n";
    message += XJString::Format("!!!%s  message : \n%s\n\n", ~label, ~text);
    if (echo)
    {
        std::fputs(~message, stderr);
        std::fputs("\n", stderr);
    }
    if (toFile)
    {
        XJTraceImpl::TraceState& st = XJTraceImpl::State();
        if (FILE* f = std::fopen(~st.logFileName, "at"))
        {
            std::fseek(f, 0, SEEK_END);
            std::fputs(~message, f);
            std::fclose(f);
        }
    }
}

XJString XJTraceDefaultFileName()
{
    // The process id keeps concurrent processes apart: process 4321 writes /tmp/APItrace.4321.txt.
    return XJString::Format("/tmp/APItrace.%ld.txt", static_cast<long>(getpid()));
}

// Leaves the first-write flag alone: a name set after the first write is appended to, without
// heading; one set before it is emptied first.
void XJTraceSetFileName(const XJString& name)
{
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    XJTraceImpl::State().fileName = name;
}

// Returns a copy made while the lock is held. A reference would let the caller read the name while
// another thread replaces it.
XJString XJTraceGetFileName()
{
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    return XJTraceImpl::State().fileName;
}

void XJTraceSetLogFileName(const XJString& name)
{
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    XJTraceImpl::State().logFileName = name;
}

XJString XJTraceGetLogFileName()
{
    std::lock_guard<std::mutex> guard(XJTraceImpl::State().lock);
    return XJTraceImpl::State().logFileName;
}

// Merely stored here for others to ask about; nothing in this file changes its behaviour with it.
void XJAPISetMultiThreading(bool on)
{
    XJTraceImpl::g_multiThreading.store(on, std::memory_order_relaxed);
}
bool XJAPIGetMultiThreading()
{
    return XJTraceImpl::g_multiThreading.load(std::memory_order_relaxed);
}
void XJAPISetGlobalMode(bool on)
{
    XJTraceImpl::g_globalMode.store(on, std::memory_order_relaxed);
}
bool XJAPIGetGlobalMode()
{
    return XJTraceImpl::g_globalMode.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------- XJTraceFunction

namespace XJTraceImpl
{
XJString Indented(int depth, const XJString& text)
{
    XJString line;
    if (depth > 0)
        line.SetLength(depth, ' ', true, false);
    else
        line = "";
    line += text;
    return line;
}
} // namespace XJTraceImpl

// The depth is taken before the increment, so an outermost scope has depth 0 and one nested in it
// 1. The object must be destroyed on the thread that made it, since the counter belongs to that
// thread.
XJTraceFunction::XJTraceFunction(const XJString& functionName, bool timing)
    : m_name(functionName), m_pTimer(nullptr), m_depth(XJTraceImpl::g_traceDepth++)
{
    // Without room for a timer the scope is traced untimed.
    if (timing)
        m_pTimer = new (std::nothrow) XJClockTimer(true);
    XJTracePrintString(
        XJTraceImpl::Indented(m_depth, XJString::Format("Entering %s", ~m_name)));
}

XJTraceFunction::~XJTraceFunction()
{
    XJString text;
    if (m_pTimer)
        text.SetFormat("Leaving %s (time spent: %d ms)", ~m_name, m_pTimer->GetElapsedMs());
    else
        text.SetFormat("Leaving %s", ~m_name);
    // Uses the depth saved at entry, so the Leaving line aligns with its Entering line.
    XJTracePrintString(XJTraceImpl::Indented(m_depth, text));
    delete m_pTimer;
    --XJTraceImpl::g_traceDepth;
}

// -------------------------------------------------------------- XJStepTimer

XJStepTimer::XJStepTimer(const char* name) : m_pTimer(nullptr), m_pName(nullptr), m_count(0)
{
    // With no timer made, IsWriting stays false and every later call on this object returns at
    // once.
    if (!XJTraceImpl::g_stepTiming.load(std::memory_order_relaxed))
        return;
    // Timing is a diagnostic: short of memory, it goes without name or
    // timer rather than failing the step it watches.
    if (name)
        m_pName = new (std::nothrow) XJString(name);
    m_pTimer = new (std::nothrow) XJClockTimer(true);
}

XJStepTimer::~XJStepTimer()
{
    delete m_pTimer;
    delete m_pName;
}

// A timer made while step timing was off stays silent for good; one made
// while it was on falls silent while it is off.
bool XJStepTimer::IsWriting() const
{
    return m_pTimer && XJTraceImpl::g_stepTiming.load(std::memory_order_relaxed);
}

// Joins number, name and text, leaving out those that are null: count 2, name "Mesh" and text
// "read" give "2: Mesh: read". It does not advance the count; callers do so after printing, so
// each printed line has its own number.
XJString XJStepTimer::GetLabel(const char* text) const
{
    XJString label = XJString::Format("%d", m_count);
    if (m_pName)
        label += XJString::Format(": %s", ~*m_pName);
    if (text)
        label += XJString::Format(": %s", text);
    return label;
}

void XJStepTimer::Restart(const char* text)
{
    if (!IsWriting())
        return;
    // Restarted before the line is written, so the cost of that write falls into the new interval.
    // Without text nothing is printed and no number is used up.
    m_pTimer->Restart();
    if (text)
    {
        XJTracePrintString(GetLabel(text));
        ++m_count;
    }
}

void XJStepTimer::Lap(const char* text)
{
    if (!IsWriting())
        return;
    // Begins a new lap rather than restarting the timer; otherwise the same rules hold as in
    // Restart.
    m_pTimer->StartLap();
    if (text)
    {
        XJTracePrintString(GetLabel(text));
        ++m_count;
    }
}

// Prints even when text is null, unlike Restart and Lap: a timer named "Mesh" then gives "0: Mesh:
// 1.500000s".
void XJStepTimer::PrintSeconds(const char* text)
{
    if (!IsWriting())
        return;
    XJTracePrintString(
        XJString::Format("%s: %fs", ~GetLabel(text), double(m_pTimer->GetElapsedSeconds())));
    ++m_count;
}

void XJStepTimer::PrintMs(const char* text)
{
    if (!IsWriting())
        return;
    XJTracePrintString(XJString::Format("%s: %dms", ~GetLabel(text), m_pTimer->GetElapsedMs()));
    ++m_count;
}

void XJStepTimer::PrintLapSeconds(const char* text, bool newLap)
{
    if (!IsWriting())
        return;
    // The time is read while the arguments are evaluated, before the line is written, so this
    // write is not part of the printed value.
    XJTracePrintString(
        XJString::Format("%s: %fs", ~GetLabel(text), double(m_pTimer->GetLapSeconds(newLap))));
    ++m_count;
}

void XJStepTimer::PrintLapMs(const char* text, bool newLap)
{
    if (!IsWriting())
        return;
    XJTracePrintString(XJString::Format("%s: %dms", ~GetLabel(text), m_pTimer->GetLapMs(newLap)));
    ++m_count;
}

void XJStepTimer::Printf(const char* format, ...)
{
    // Tested before formatting, so a silent timer spends nothing on the text, though the caller's
    // arguments are still evaluated.
    if (!IsWriting())
        return;
    XJString text;
    va_list args;
    va_start(args, format);
    text.SetFormatV(format, args);
    va_end(args);
    XJTracePrintString(GetLabel(~text));
    ++m_count;
}

// Acts on all step timers of all threads at once.
void XJStepTimer::SetTimingEnabled(bool on)
{
    XJTraceImpl::g_stepTiming.store(on, std::memory_order_relaxed);
}
bool XJStepTimer::IsTimingEnabled()
{
    return XJTraceImpl::g_stepTiming.load(std::memory_order_relaxed);
}

// Goes through XJTracePrintf and so takes the trace lock; it must not be called while that lock is
// held.
void XJClockTimer::PrintTimeUsed() const { XJTracePrintf("Time used: %dms", GetElapsedMs()); }
