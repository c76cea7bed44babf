/*
 * Collects the errors raised while a capture lives and fails the test for those it did not
 * announce. The constructor makes the capture current and registers Observe, which appends each
 * error to the current capture, and the destructor puts the previous state back and judges the
 * list. Captures nest and must end in reverse order; an error goes to the innermost one only.
 */
#include "corvex_error_capture.h"

#include "XJOError.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <mutex>

namespace corvex_error_capture_impl
{
// Guards g_pCurrent and the recorded raises. The expected and allowed codes are used without it,
// so they should be set by the thread that owns the capture.
std::mutex g_lock;
corvex_test::ErrorCapture* g_pCurrent = nullptr;
} // namespace corvex_error_capture_impl

namespace corvex_test
{
ErrorCapture::ErrorCapture()
{
    std::lock_guard<std::mutex> guard(corvex_error_capture_impl::g_lock);
    m_pOuter = corvex_error_capture_impl::g_pCurrent;
    corvex_error_capture_impl::g_pCurrent = this;
    m_previousObserver = XJSetErrorObserver(&ErrorCapture::Observe);
}

ErrorCapture::~ErrorCapture()
{
    std::vector<Raise> raises;
    {
        std::lock_guard<std::mutex> guard(corvex_error_capture_impl::g_lock);
        XJSetErrorObserver(m_previousObserver);
        corvex_error_capture_impl::g_pCurrent = m_pOuter;
        // Copied so that the lock is free while failures are reported; an error raised then would
        // enter Observe, which takes the same lock.
        raises = m_raises;
    }
    std::set<int> seen;
    for (const Raise& r : raises)
    {
        seen.insert(r.code);
        bool inRange = false;
        // Both ends of a range count as allowed.
        for (const auto& range : m_allowedRanges)
            inRange = inRange || (r.code >= range.first && r.code <= range.second);
        if (!m_expected.count(r.code) && !m_allowed.count(r.code) && !inRange)
            ADD_FAILURE() << "unexpected error " << r.code << ":\n" << r.description;
    }
    // An expected code has to occur at least once, and repeats are accepted; an allowed one may be
    // absent.
    for (int code : m_expected)
        if (!seen.count(code))
            ADD_FAILURE() << "expected error " << code << " was not raised";
}

ErrorCapture& ErrorCapture::Expect(int code)
{
    m_expected.insert(code);
    return *this;
}

ErrorCapture& ErrorCapture::Allow(int code)
{
    m_allowed.insert(code);
    return *this;
}

// Tests that refuse every allocation in turn allow whole blocks of codes in
// each of thousands of runs: a range, not a set of each code.
ErrorCapture& ErrorCapture::AllowRange(int first, int last)
{
    m_allowedRanges.emplace_back(first, last);
    return *this;
}

std::vector<int> ErrorCapture::Codes() const
{
    std::lock_guard<std::mutex> guard(corvex_error_capture_impl::g_lock);
    std::vector<int> codes;
    for (const Raise& r : m_raises)
        codes.push_back(r.code);
    return codes;
}

int ErrorCapture::Count(int code) const
{
    std::lock_guard<std::mutex> guard(corvex_error_capture_impl::g_lock);
    int n = 0;
    for (const Raise& r : m_raises)
        n += r.code == code;
    return n;
}

std::string ErrorCapture::LastText(int code) const
{
    std::lock_guard<std::mutex> guard(corvex_error_capture_impl::g_lock);
    // Searches from the newest raise backwards. An empty result can mean no such error or an error
    // without text.
    for (auto it = m_raises.rbegin(); it != m_raises.rend(); ++it)
        if (it->code == code)
            return it->description;
    return "";
}

void ErrorCapture::Observe(const XJError& error)
{
    // Built before the lock is taken, so an error raised while making the text could still be
    // observed without blocking on it.
    XJString description = error.GetDescription(true, 0);
    std::lock_guard<std::mutex> guard(corvex_error_capture_impl::g_lock);
    if (corvex_error_capture_impl::g_pCurrent)
        corvex_error_capture_impl::g_pCurrent->m_raises.push_back(
            {error.GetCode(), std::string(~description)});
}

ErrorLogOn::ErrorLogOn() : m_previousLog(XJErrorLogEnabled()), m_previousTrace(XJTraceEnabled)
{
    XJSetErrorLogEnabled(true);
    XJTraceEnabled = true;
}
ErrorLogOn::~ErrorLogOn()
{
    XJSetErrorLogEnabled(m_previousLog);
    XJTraceEnabled = m_previousTrace;
}
} // namespace corvex_test
