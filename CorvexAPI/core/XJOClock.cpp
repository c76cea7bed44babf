/*
 * Reads two different clocks and adds a few number helpers. XJGetTimeMs follows wall time, while
 * XJClockTimer keeps raw std::clock ticks and converts only differences, so time spent sleeping
 * hardly shows in it. XJDateTime is a plain record of calendar fields filled from the system time.
 */
#include "XJOClock.h"

#include "XJOTolerance.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace XJClockImpl
{
inline int64_t ProcessorTicks()
{
    return static_cast<int64_t>(std::clock());
}

// Ticks to whole milliseconds, fractions dropped.
inline int TicksToMs(int64_t ticks)
{
    // Goes through double so the multiplication cannot overflow an integer. At 1000000 ticks a
    // second, 2500999 ticks give 2500.
    return static_cast<int>(static_cast<double>(ticks) * 1000.0 /
                            static_cast<double>(CLOCKS_PER_SEC));
}
} // namespace XJClockImpl

int XJGetTimeMs()
{
    timeval now;
    gettimeofday(&now, nullptr);
    // Unsigned arithmetic so the counter wraps instead of overflowing.
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u;
    // Keeps the low 32 bits, which repeat about every 49.7 days; the int may be negative.
    return static_cast<int>(static_cast<uint32_t>(ms));
}

int XJSleepMs(int milliseconds)
{
    timespec request;
    request.tv_sec = milliseconds / 1000;
    // nanosleep wants less than a second here, hence the split: 2500 becomes 2 s and 500000000 ns.
    // An interrupted sleep is not resumed.
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    return nanosleep(&request, nullptr);
}

// ---------------------------------------------------------------------------
// XJClockTimer

XJClockTimer::XJClockTimer(bool start) : m_start(0), m_lap(0)
{
    // Without a start both marks stay 0, so times count from the zero of std::clock until Restart
    // is called.
    if (start)
        Restart();
}

void XJClockTimer::Restart()
{
    m_start = XJClockImpl::ProcessorTicks();
    // One reading serves both marks, so the first lap begins exactly with the total.
    m_lap = m_start;
}

void XJClockTimer::StartLap()
{
    m_lap = XJClockImpl::ProcessorTicks();
}

int XJClockTimer::GetElapsedMs() const
{
    return XJClockImpl::TicksToMs(XJClockImpl::ProcessorTicks() - m_start);
}

float XJClockTimer::GetElapsedSeconds() const
{
    return static_cast<float>(static_cast<uint32_t>(GetElapsedMs())) / 1000.0f;
}

XJString XJClockTimer::FormatElapsedSeconds() const
{
    return XJString::Format("%3.3f", static_cast<double>(GetElapsedSeconds()));
}

int XJClockTimer::GetLapMs(bool newLap)
{
    // Measured before the mark moves, or a new lap would always report about zero.
    const int ms = XJClockImpl::TicksToMs(XJClockImpl::ProcessorTicks() - m_lap);
    if (newLap)
        m_lap = XJClockImpl::ProcessorTicks();
    return ms;
}

float XJClockTimer::GetLapSeconds(bool newLap)
{
    return static_cast<float>(GetLapMs(newLap)) / 1000.0f;
}

// ---------------------------------------------------------------------------
// XJDateTime

void XJDateTime::SetNow(bool local)
{
    const time_t now = time(nullptr);
    tm parts{};
    if (local)
        localtime_r(&now, &parts);
    else
        gmtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0.
    m_year = parts.tm_year + 1900;
    m_month = parts.tm_mon + 1;
    m_day = parts.tm_mday;
    m_hour = parts.tm_hour;
    m_minute = parts.tm_min;
    m_second = parts.tm_sec;
    m_millisecond = 0;
}

int XJDateTime::Compare(const XJDateTime& other) const
{
    // Most significant field first, so the first difference decides. No time zone is stored, so
    // compare only times taken with the same local setting.
    const int mine[] = {m_year, m_month, m_day, m_hour, m_minute, m_second, m_millisecond};
    const int theirs[] = {other.m_year,   other.m_month,  other.m_day,        other.m_hour,
                          other.m_minute, other.m_second, other.m_millisecond};
    for (int i = 0; i < 7; ++i)
    {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

XJString XJDateTime::ToString() const
{
    return XJString::Format("%04d-%02d-%02dT%02d:%02d:%02d", m_year, m_month, m_day, m_hour,
                            m_minute, m_second);
}

// ---------------------------------------------------------------------------
// Number functions

float XJNiceNumberUp(float value)
{
    // Must precede the logarithm, which needs a positive value.
    if (XJIsZero(value) || value < 0.0f || std::isnan(value))
        return 0.0f;
    const double v = static_cast<double>(value);
    // For 0.03 the scale is 0.01, and of 0.01, 0.02 and 0.05 the last is returned; 7 passes 1, 2
    // and 5 and gives 10.
    const double scale = std::pow(10.0, std::floor(std::log10(v)));
    // Each step is judged as the float it is returned as: 0.1f lies a hair
    // above the double 0.1, yet its nice step is 0.1 and not 0.2.
    const double factors[] = {1.0, 2.0, 5.0};
    for (double factor : factors)
    {
        const float step = static_cast<float>(scale * factor);
        if (step >= value)
            return step;
    }
    return static_cast<float>(scale * 10.0);
}

int XJCountDigits(int value)
{
    // A negative value turns into a large one: -1 reads as 4294967295 and has 10 digits.
    uint32_t u = static_cast<uint32_t>(value);
    int digits = 0;
    while (u != 0)
    {
        ++digits;
        u /= 10u;
    }
    return digits;
}

bool XJDecrementInts(int* values, int count)
{
    if (!values || count < 0)
        return false;
    for (int i = 0; i < count; ++i)
    {
        // Wraps rather than overflows on INT_MIN from a corrupt file.
        values[i] = static_cast<int>(static_cast<uint32_t>(values[i]) - 1u);
    }
    return true;
}
