// Time and small number services: wall-clock milliseconds, sleeping, a
// stopwatch on processor time, the current date and time, and a few number
// helpers used by legends, animation set-up and the readers.
#ifndef XJOCLOCK_H
#define XJOCLOCK_H

#include "XJOString.h"

#include <cstdint>

// Wall-clock milliseconds; wraps around, so only differences mean anything.
int XJGetTimeMs();
// Returns the result of nanosleep: 0, or -1 when interrupted.
int XJSleepMs(int milliseconds);

// Stopwatch on the processor time of the whole process (all threads), not
// wall time.
class XJClockTimer
{
  public:
    explicit XJClockTimer(bool start = true);
    ~XJClockTimer() {}

    void Restart();
    void StartLap();

    int GetElapsedMs() const;
    float GetElapsedSeconds() const;
    XJString FormatElapsedSeconds() const;
    int GetLapMs(bool newLap);
    float GetLapSeconds(bool newLap);

    // Writes the elapsed time to the trace; lives with the trace writers.
    void PrintTimeUsed() const;

  private:
    int64_t m_start;
    int64_t m_lap;
};

struct XJDateTime
{
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_millisecond = 0;

    void SetNow(bool local);
    int Compare(const XJDateTime& other) const;
    // ISO 8601 without milliseconds: "2024-03-05T07:08:09".
    XJString ToString() const;
};

// Smallest of 1, 2, 5 and 10 times a power of ten that is at least value;
// 0 for a negative or zero value.
float XJNiceNumberUp(float value);
// Decimal digits of the value read as unsigned; 0 for 0.
int XJCountDigits(int value);
// Turns 1-based numbers into 0-based indexes in place.
bool XJDecrementInts(int* values, int count);
inline bool XJBoolEqual(bool a, bool b)
{
    return a == b;
}

#endif
