// Scoped capture of the engine's error raises, for tests that run with the
// error echo off.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

class XJError;

namespace corvex_test
{
// Records every error raised, on any thread, while it lives (an inner
// capture takes the raises from an outer one). When it goes out of scope the
// test fails for each raise whose code was not expected and for each
// expected code that was never raised.
class ErrorCapture
{
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // The code must be raised at least once, and may be raised again.
    ErrorCapture& Expect(int code);
    // The code may be raised, or not.
    ErrorCapture& Allow(int code);
    // Every code from first to last (both included) may be raised, or not.
    ErrorCapture& AllowRange(int first, int last);

    std::vector<int> Codes() const;
    int Count(int code) const;
    // Description of the last raise with this code, "" if none.
    std::string LastText(int code) const;

    struct Raise
    {
        int code;
        std::string description;
    };

private:
    static void Observe(const XJError& error);

    std::set<int> m_expected;
    std::set<int> m_allowed;
    std::vector<std::pair<int, int>> m_allowedRanges;
    std::vector<Raise> m_raises;
    ErrorCapture* m_pOuter;
    void (*m_previousObserver)(const XJError&);
};

// Switches the engine's error log and trace messages (the framed stderr
// reports of raises, allocation failures and debug errors) on for its
// lifetime, for tests that read those reports.
class ErrorLogOn
{
public:
    ErrorLogOn();
    ~ErrorLogOn();
    ErrorLogOn(const ErrorLogOn&) = delete;
    ErrorLogOn& operator=(const ErrorLogOn&) = delete;

private:
    bool m_previousLog;
    bool m_previousTrace;
};
} // namespace corvex_test
