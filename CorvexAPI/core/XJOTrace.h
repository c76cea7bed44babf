// Diagnostic output of the engine: standard error and the trace file, framed
// messages, timed scopes and step timers; and the process-wide switches.
// Every writer takes one process-wide lock so parallel work does not
// interleave its lines.
#ifndef XJOTRACE_H
#define XJOTRACE_H

#include "XJOString.h"

#include <atomic>

class XJClockTimer;

// Raw write; the caller holds the trace lock.
void XJTraceWrite(const XJString& text, bool lineBreak);

void XJTracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void XJTracePrintfNoBreak(const char* format, ...) __attribute__((format(printf, 1, 2)));
void XJTracePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void XJTracePrintString(const XJString& text);
void XJTracePrintStringNoBreak(const XJString& text);
void XJTraceSourceLine(const char* sourcePath, int line, const XJString& text);
void XJTraceStderrf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void XJTracePrintStderr(const char* format, ...) __attribute__((format(printf, 1, 2)));
void XJTraceMessage(const XJString& label, const XJString& text);

// The trace file of a process that names none: "/tmp/APItrace.<pid>.txt",
// so that two running copies never write one file.
XJString XJTraceDefaultFileName();
void XJTraceSetFileName(const XJString& name);
XJString XJTraceGetFileName();
void XJTraceSetLogFileName(const XJString& name);
XJString XJTraceGetLogFileName();

// Switches of the trace itself. Atomic because parallel loops raise errors
// (and so read them) while the main thread may flip them.
extern std::atomic<bool> XJTraceEnabled;
extern std::atomic<bool> XJTraceEcho;
extern std::atomic<bool> XJTraceLogToFile;

// Process-wide switches every parallel loop and the engine instance test.
void XJAPISetMultiThreading(bool on);
bool XJAPIGetMultiThreading();
void XJAPISetGlobalMode(bool on);
bool XJAPIGetGlobalMode();

// Logs "Entering"/"Leaving" around a scope, indented by nesting depth.
class XJTraceFunction
{
public:
    XJTraceFunction(const XJString& functionName, bool timing);
    virtual ~XJTraceFunction();

    XJTraceFunction(const XJTraceFunction&) = delete;
    XJTraceFunction& operator=(const XJTraceFunction&) = delete;

private:
    XJString m_name;
    XJClockTimer* m_pTimer;
    int m_depth;
};

// Times the stages of a long algorithm; silent unless step timing was on
// when it was created and is on when it writes.
class XJStepTimer
{
public:
    explicit XJStepTimer(const char* name);
    ~XJStepTimer();

    XJStepTimer(const XJStepTimer&) = delete;
    XJStepTimer& operator=(const XJStepTimer&) = delete;

    XJString GetLabel(const char* text) const;
    void Restart(const char* text);
    void Lap(const char* text);
    void PrintSeconds(const char* text);
    void PrintMs(const char* text);
    void PrintLapSeconds(const char* text, bool newLap);
    void PrintLapMs(const char* text, bool newLap);
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static void SetTimingEnabled(bool on);
    static bool IsTimingEnabled();

private:
    bool IsWriting() const;

    XJClockTimer* m_pTimer;
    XJString* m_pName;
    int m_count;
};

#endif
