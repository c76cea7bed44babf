#include "XJOClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_clock
{

namespace
{
// Burns processor time so the processor clock has something to count; the
// tests below never assert on how much.
volatile double g_clockSink = 0.0;
void Spin(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        g_clockSink = g_clockSink + i * 0.5;
}

TEST(ClockDateTime, ToStringPadsEveryField)
{
    XJDateTime t;
    t.m_year = 2024;
    t.m_month = 3;
    t.m_day = 5;
    t.m_hour = 7;
    t.m_minute = 8;
    t.m_second = 9;
    t.m_millisecond = 999;
    EXPECT_STREQ(~t.ToString(), "2024-03-05T07:08:09");

    XJDateTime late{987, 12, 31, 23, 59, 58, 0};
    EXPECT_STREQ(~late.ToString(), "0987-12-31T23:59:58");
}

TEST(ClockDateTime, CompareFirstDifferingFieldDecides)
{
    const XJDateTime base{2024, 3, 5, 7, 8, 9, 0};
    EXPECT_EQ(base.Compare(base), 0);

    // Each row raises one field of a copy; a later field lowered at the same
    // time must not change the verdict.
    for (int field = 0; field < 7; ++field)
    {
        XJDateTime later = base;
        int* fields[] = {&later.m_year,   &later.m_month,  &later.m_day,        &later.m_hour,
                         &later.m_minute, &later.m_second, &later.m_millisecond};
        *fields[field] += 1;
        if (field < 6)
            *fields[field + 1] -= 5;
        EXPECT_EQ(base.Compare(later), -1) << "field " << field;
        EXPECT_EQ(later.Compare(base), 1) << "field " << field;
    }
}

TEST(ClockDateTime, SetNowFillsPlausibleFields)
{
    for (bool local : {false, true})
    {
        XJDateTime now;
        now.m_millisecond = 77;
        now.SetNow(local);
        EXPECT_GE(now.m_year, 2024);
        EXPECT_GE(now.m_month, 1);
        EXPECT_LE(now.m_month, 12);
        EXPECT_GE(now.m_day, 1);
        EXPECT_LE(now.m_day, 31);
        EXPECT_GE(now.m_hour, 0);
        EXPECT_LE(now.m_hour, 23);
        EXPECT_EQ(now.m_millisecond, 0);
        EXPECT_EQ(now.ToString().GetLength(), 19);
    }
}

TEST(ClockNumbers, NiceNumberUpTable)
{
    struct Row
    {
        float value, expected;
    };
    const Row rows[] = {
        {0.7f, 1.0f},  {1.0f, 1.0f},       {1.3f, 2.0f},       {2.0f, 2.0f},     {3.0f, 5.0f},
        {5.0f, 5.0f},  {7.2f, 10.0f},      {10.0f, 10.0f},     {130.0f, 200.0f}, {0.045f, 0.05f},
        {-3.0f, 0.0f}, {0.0f, 0.0f},       {1e-31f, 0.0f},     {0.1f, 0.1f},     {0.2f, 0.2f},
        {0.5f, 0.5f},  {1000.0f, 1000.0f}, {1001.0f, 2000.0f}, {4.9e6f, 5e6f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(XJNiceNumberUp(r.value), r.expected) << r.value;
}

TEST(ClockNumbers, CountDigits)
{
    const int values[] = {0, 7, 9, 10, 100, 999, 123456, INT_MAX, -1, INT_MIN};
    const int digits[] = {0, 1, 1, 2, 3, 3, 6, 10, 10, 10};
    for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i)
        EXPECT_EQ(XJCountDigits(values[i]), digits[i]) << values[i];
}

TEST(ClockNumbers, DecrementInts)
{
    int values[] = {1, 5, 3, 0};
    EXPECT_TRUE(XJDecrementInts(values, 3));
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 4);
    EXPECT_EQ(values[2], 2);
    EXPECT_EQ(values[3], 0) << "only count values change";

    EXPECT_TRUE(XJDecrementInts(values, 0));
    EXPECT_EQ(values[0], 0);
    EXPECT_FALSE(XJDecrementInts(nullptr, 2));
    EXPECT_FALSE(XJDecrementInts(values, -1));
    EXPECT_EQ(values[0], 0);

    int extreme[] = {INT_MIN};
    EXPECT_TRUE(XJDecrementInts(extreme, 1));
    EXPECT_EQ(extreme[0], INT_MAX);
}

TEST(ClockNumbers, BoolEqual)
{
    EXPECT_TRUE(XJBoolEqual(true, true));
    EXPECT_TRUE(XJBoolEqual(false, false));
    EXPECT_FALSE(XJBoolEqual(true, false));
    EXPECT_FALSE(XJBoolEqual(false, true));
}

TEST(ClockTimer, ElapsedNeverNegativeAndNeverGoesBack)
{
    XJClockTimer timer(true);
    int previous = timer.GetElapsedMs();
    EXPECT_GE(previous, 0);
    for (int i = 0; i < 5; ++i)
    {
        Spin(200000);
        const int now = timer.GetElapsedMs();
        EXPECT_GE(now, previous);
        previous = now;
    }
    EXPECT_GE(timer.GetElapsedSeconds(), 0.0f);
}

TEST(ClockTimer, UnstartedTimerCountsFromProcessStart)
{
    Spin(200000);
    XJClockTimer unstarted(false);
    XJClockTimer started(true);
    // Both read the clock now; the unstarted one measures from 0, so it
    // covers at least everything the started one does.
    const int fromStart = started.GetElapsedMs();
    const int fromZero = unstarted.GetElapsedMs();
    EXPECT_GE(fromZero, fromStart);
    EXPECT_GE(unstarted.GetLapMs(false), 0);
}

TEST(ClockTimer, NewLapRestartsLapButNotTotal)
{
    XJClockTimer timer(true);
    Spin(3000000);
    const int firstLap = timer.GetLapMs(true);
    EXPECT_GE(firstLap, 0);
    // The second lap covers only the time since the first call, so it can
    // never exceed the total, which covers both.
    const int secondLap = timer.GetLapMs(true);
    const int total = timer.GetElapsedMs();
    EXPECT_GE(secondLap, 0);
    EXPECT_LE(firstLap + secondLap, total + 1);

    timer.StartLap();
    EXPECT_LE(timer.GetLapMs(false), timer.GetElapsedMs());
    EXPECT_GE(timer.GetLapSeconds(false), 0.0f);
}

TEST(ClockTimer, FormatElapsedSecondsHasThreeDecimals)
{
    XJClockTimer timer(true);
    const XJString text = timer.FormatElapsedSeconds();
    const char* dot = std::strchr(~text, '.');
    ASSERT_NE(dot, nullptr) << ~text;
    EXPECT_EQ(std::strlen(dot + 1), 3u) << ~text;
}

TEST(ClockWall, TimeMsAdvancesAcrossSleep)
{
    const int before = XJGetTimeMs();
    EXPECT_EQ(XJSleepMs(2), 0);
    const int after = XJGetTimeMs();
    // Differences survive the wrap-around of the 32-bit counter; the sleep
    // lasts at least what was asked, so the wall clock moved by 2 ms or more.
    EXPECT_GE(static_cast<int>(static_cast<unsigned>(after) - static_cast<unsigned>(before)), 2);
    EXPECT_EQ(XJSleepMs(0), 0);
}

} // namespace

} // namespace test_clock
