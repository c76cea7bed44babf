/*
 * Tests named interval timers, date and time texts, and queries about the host, without depending
 * on real time where a result must be exact. The vut layer accepts replacement clock functions,
 * and the fakes here read file-level variables that advance() or a test changes by hand. The timer
 * fixture also swaps the error handler, so reports collect in a shared vector that tests compare
 * and clear. Each fixture or test that installs a fake or changes the environment undoes it at its
 * end, since these settings are global to the process.
 */
#include "vsy_machine.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <sys/utsname.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_machine
{

namespace kitmachine_test
{
// One call of the error handler, held as string copies so that a row does not depend on the
// caller's buffers after the handler returns.
struct Report
{
    std::string name;
    int code;
    std::string text;
};
// Global because the handler is a plain function pointer and carries no context. The timer fixture
// empties it before each test.
std::vector<Report> reports;

// Null pointers become empty strings, since building a std::string from null is undefined.
void captureReport(const char* name, int code, const char* text)
{
    reports.push_back({name ? name : "", code, text ? text : ""});
}

/* A clock the tests move by hand. */
time_t fakeNow = 0;
// Counts nanoseconds, unlike fakeNow, which is a calendar time in seconds, and the processor
// times, which are float seconds.
int64_t fakeWall = 0;
float fakeUser = 0.0f, fakeSys = 0.0f;
float userStep = 0.0f; /* added to the user time at every reading */

time_t nowClock(void)
{
    return fakeNow;
}
int64_t wallClock(void)
{
    return fakeWall;
}
// The step is added before the value is handed out, so two successive readings differ by exactly
// one userStep. With a step of 0 the clock stands still until advance() moves it.
void cpuClock(float* user, float* sys)
{
    fakeUser += userStep;
    *user = fakeUser;
    *sys = fakeSys;
}

// Moves wall and processor time independently: advance(2.0, 0.5f, 0.25f) adds 2000000000 to
// fakeWall, 0.5 to user and 0.25 to system time. The calendar clock fakeNow is not touched.
void advance(double wallSeconds, float user, float sys)
{
    fakeWall += (int64_t)(wallSeconds * 1e9);
    fakeUser += user;
    fakeSys += sys;
}

/* Sets an environment variable for one test and puts the old value back. */
class EnvGuard
{
public:
    // The old value is copied because a later setenv may invalidate the pointer from getenv. had_
    // tells an unset variable from one set to an empty string. The name is kept as a bare pointer,
    // so it has to outlive the guard; the callers pass literals.
    explicit EnvGuard(const char* name) : name_(name)
    {
        const char* v = getenv(name);
        had_ = v != nullptr;
        if (had_)
            old_ = v;
    }
    // A variable that did not exist is removed again rather than left behind empty.
    ~EnvGuard()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    void set(const char* value)
    {
        setenv(name_, value, 1);
    }
    void unset()
    {
        unsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

// The results of one vsy_TimerEval call: num counts finished intervals, run is 1 while one is
// open.
struct Eval
{
    int num, run;
    float cpu, sys, elapsed;
};

class KitMachineTimer : public ::testing::Test
{
protected:
    // The old handler must be fetched before it is replaced, and the fake clocks must be in place
    // before the timer object exists. Wall and processor time start above zero, so a timer that
    // reported raw readings instead of differences would fail the tests.
    void SetUp() override
    {
        reports.clear();
        vut_getErrorHandler(&previousHandler);
        vut_setErrorHandler(captureReport);
        fakeNow = 0;
        fakeWall = 1000000000;
        fakeUser = 1.0f;
        fakeSys = 0.5f;
        userStep = 0.0f;
        vut_setClockFunctions(nowClock, wallClock, cpuClock);
        t = vsy_TimerBegin();
    }
    // The timer is ended while the test clocks are still installed; then clocks and handler are
    // put back.
    void TearDown() override
    {
        vsy_TimerEnd(t);
        vut_setClockFunctions(nullptr, nullptr, nullptr);
        vut_setErrorHandler(previousHandler);
    }
    // the test main's silent handler, so later tests print nothing
    vut_ErrorHandler previousHandler = nullptr;
    // Starts from -1 in every field, a value no good evaluation gives, so a result that was not
    // written shows up in the comparison.
    Eval eval(const char* name)
    {
        Eval e = {-1, -1, -1.0f, -1.0f, -1.0f};
        vsy_TimerEval(t, name, &e.num, &e.run, &e.cpu, &e.sys, &e.elapsed);
        return e;
    }
    vsy_Timer* t = nullptr;
};

class KitMachineClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The date functions give local time, so the zone is pinned to UTC and tzset makes the C
        // library take up the new TZ. The C locale fixes the month names, such as Mar.
        tz.reset(new EnvGuard("TZ"));
        tz->set("UTC0");
        tzset();
        setlocale(LC_ALL, "C");
        vut_setClockFunctions(nowClock, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The guard has to go before tzset: the library then rereads the restored zone and not
        // UTC0.
        vut_setClockFunctions(nullptr, nullptr, nullptr);
        tz.reset();
        tzset();
    }
    // Held by pointer so that the old TZ can be restored inside TearDown, ahead of tzset, and not
    // first when the fixture is destroyed.
    std::unique_ptr<EnvGuard> tz;
};

// Has no set-up of its own; a test that changes the environment or the clocks must put them back
// itself.
class KitMachineQuery : public ::testing::Test
{
};
} // namespace kitmachine_test

using namespace kitmachine_test;

/* -------------------------------------------------------------------- Timer */

TEST_F(KitMachineTimer, IntervalsAccumulate)
{
    vsy_TimerStart(t, "read");
    advance(2.0, 0.5f, 0.25f);
    vsy_TimerStop(t, "read");
    Eval e = eval("read");
    EXPECT_EQ(e.num, 1);
    EXPECT_EQ(e.run, 0);
    EXPECT_FLOAT_EQ(e.cpu, 0.5f);
    EXPECT_FLOAT_EQ(e.sys, 0.25f);
    EXPECT_FLOAT_EQ(e.elapsed, 2.0f);

    /* time between intervals does not count */
    advance(10.0, 3.0f, 3.0f);
    vsy_TimerStart(t, "read");
    advance(1.0, 0.25f, 0.0f);
    vsy_TimerStop(t, "read");
    e = eval("read");
    EXPECT_EQ(e.num, 2);
    // Totals are sums over both intervals: cpu 0.5 + 0.25 = 0.75 and elapsed 2 + 1 = 3. The 10
    // seconds in between would have made it 13.
    EXPECT_FLOAT_EQ(e.cpu, 0.75f);
    EXPECT_FLOAT_EQ(e.sys, 0.25f);
    EXPECT_FLOAT_EQ(e.elapsed, 3.0f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitMachineTimer, EvalOfRunningTimerShowsOpenInterval)
{
    vsy_TimerStart(t, "solve");
    advance(1.0, 0.5f, 0.0f);
    Eval e = eval("solve");
    // The open interval already shows in the times but not in num, which rises only at Stop.
    EXPECT_EQ(e.num, 0);
    EXPECT_EQ(e.run, 1);
    EXPECT_FLOAT_EQ(e.elapsed, 1.0f);
    EXPECT_FLOAT_EQ(e.cpu, 0.5f);
    advance(2.0, 0.0f, 0.0f);
    e = eval("solve");
    EXPECT_FLOAT_EQ(e.elapsed, 3.0f);
    /* nothing was stored by the evaluations */
    vsy_TimerStop(t, "solve");
    e = eval("solve");
    EXPECT_EQ(e.num, 1);
    EXPECT_EQ(e.run, 0);
    EXPECT_FLOAT_EQ(e.elapsed, 3.0f);
    EXPECT_FLOAT_EQ(e.cpu, 0.5f);
}

TEST_F(KitMachineTimer, StartOfRunningTimerKeepsFirstStart)
{
    vsy_TimerStart(t, "x");
    advance(1.0, 0.0f, 0.0f);
    // The refused second Start must not move the starting point: elapsed is 2 seconds at the end,
    // where a restart would leave 1.
    vsy_TimerStart(t, "x");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_TimerStart");
    EXPECT_EQ(reports[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(reports[0].text, "Timer running");
    EXPECT_EQ(vsy_TimerError(t), SYS_ERROR_OPERATION);
    // Reading the error also clears it, so the second call returns SYS_ERROR_NONE.
    EXPECT_EQ(vsy_TimerError(t), SYS_ERROR_NONE);
    advance(1.0, 0.0f, 0.0f);
    vsy_TimerStop(t, "x");
    EXPECT_FLOAT_EQ(eval("x").elapsed, 2.0f);
}

TEST_F(KitMachineTimer, MissingAndStoppedTimers)
{
    // Each row holds a call that must fail and the exact report it gives. The lambdas capture
    // nothing, which lets them convert to plain function pointers; the timer is passed in instead.
    struct Case
    {
        void (*call)(vsy_Timer*);
        const char* name;
        const char* text;
    } cases[] = {
        {[](vsy_Timer* p) { vsy_TimerStop(p, "never"); }, "vsy_TimerStop", "Timer non-existent"},
        {[](vsy_Timer* p) {
             int n, r;
             float c, s, e;
             vsy_TimerEval(p, "never", &n, &r, &c, &s, &e);
         },
         "vsy_TimerEval", "Timer non-existant"},
        {[](vsy_Timer* p) {
             vsy_TimerInit(p, "stopped");
             vsy_TimerStop(p, "stopped");
         },
         "vsy_TimerStop", "Timer not running"},
    };
    for (const Case& c : cases)
    {
        // Clearing per row lets the size check prove that one call gives one report.
        reports.clear();
        c.call(t);
        ASSERT_EQ(reports.size(), 1u) << c.text;
        EXPECT_EQ(reports[0].name, c.name);
        EXPECT_EQ(reports[0].code, SYS_ERROR_OPERATION);
        EXPECT_EQ(reports[0].text, c.text);
        EXPECT_EQ(vsy_TimerError(t), SYS_ERROR_OPERATION);
    }
    reports.clear();
    // Removing an unknown name is silent, unlike stopping or evaluating one.
    vsy_TimerRemove(t, "never");
    EXPECT_TRUE(reports.empty());
    /* a failed Stop created nothing */
    char* name;
    std::set<std::string> names;
    vsy_TimerInitIter(t);
    // A null name ends the iteration. Collecting into a set keeps the check independent of the
    // order in which names come back.
    for (vsy_TimerNextIter(t, &name); name; vsy_TimerNextIter(t, &name))
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"stopped"}));
}

TEST_F(KitMachineTimer, InitZeroesTotalsAndRemoveForgets)
{
    vsy_TimerStart(t, "a");
    advance(1.0, 1.0f, 1.0f);
    vsy_TimerStop(t, "a");
    // Init on an existing name keeps the timer but drops its totals; after Remove the name is
    // unknown and evaluating it is reported.
    vsy_TimerInit(t, "a");
    Eval e = eval("a");
    EXPECT_EQ(e.num, 0);
    EXPECT_EQ(e.run, 0);
    EXPECT_EQ(e.cpu, 0.0f);
    EXPECT_EQ(e.elapsed, 0.0f);
    vsy_TimerRemove(t, "a");
    reports.clear();
    eval("a");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "Timer non-existant");
}

TEST_F(KitMachineTimer, SetParamiAndTraceLines)
{
    // Type 2 is refused with its number in the text, while type 1 switches the trace lines on and
    // off.
    vsy_TimerSetParami(t, 2, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_TimerSetParami");
    EXPECT_EQ(reports[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(reports[0].text, "type= 2");

    vsy_TimerSetParami(t, 1, 1);
    testing::internal::CaptureStdout();
    vsy_TimerInit(t, "a");
    vsy_TimerStart(t, "a");
    vsy_TimerStop(t, "a");
    eval("a");
    vsy_TimerRemove(t, "a");
    // Clear concerns the whole object, so its trace line carries no timer name.
    vsy_TimerClear(t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TimerInit a\nTimerStart a\nTimerStop a\nTimerEval a\nTimerRemove a\nTimerClear\n");
    vsy_TimerSetParami(t, 1, 0);
}

TEST_F(KitMachineTimer, PrintFormat)
{
    vsy_TimerStart(t, "io");
    advance(2.0, 0.5f, 0.25f);
    vsy_TimerStop(t, "io");
    testing::internal::CaptureStdout();
    vsy_TimerPrint(t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n Timer Object:\n name: io, num= 1, run= 0, cpu= 0.500000, sys= 0.250000, elapsed= 2.000000\n");
}

TEST_F(KitMachineTimer, CapacityDefAndClear)
{
    // A new timer object has a capacity of 128. Def sets the new capacity and also discards the
    // three running timers, so the first iteration step already returns null.
    int cap;
    vsy_TimerCapacity(t, &cap);
    EXPECT_EQ(cap, 128);
    for (const char* n : {"a", "b", "c"})
        vsy_TimerStart(t, n);
    vsy_TimerDef(t, 300);
    vsy_TimerCapacity(t, &cap);
    EXPECT_EQ(cap, 300);
    char* name;
    vsy_TimerInitIter(t);
    vsy_TimerNextIter(t, &name);
    EXPECT_EQ(name, nullptr);
    /* a name used before starts afresh */
    vsy_TimerStart(t, "a");
    EXPECT_TRUE(reports.empty());
}

/* ----------------------------------------------------------- date and time */

TEST_F(KitMachineClock, TextsAndNumbersAtAFixedInstant)
{
    // The second instant lies two seconds before the year 2000, so year, month and day are all at
    // their last value; the first needs leading zeros in both texts.
    struct Case
    {
        time_t now;
        const char *date, *time;
        int day, month, year, hour, minute, second;
    } cases[] = {
        {1709622249, "05-Mar-24", "07:04:09", 5, 3, 2024, 7, 4, 9},
        {946684798, "31-Dec-99", "23:59:58", 31, 12, 1999, 23, 59, 58},
    };
    for (const Case& c : cases)
    {
        fakeNow = c.now;
        // The clock buffer fits exactly: eight characters and the terminator.
        char date[11] = {}, clock[9] = {};
        int flag = 0;
        vut_dateText(&flag, date);
        EXPECT_EQ(flag, 1);
        EXPECT_STREQ(date, c.date);
        // Zeroed again before each call, so the 1 checked afterwards must come from that call and
        // not from the one before.
        flag = 0;
        vut_timeText(&flag, clock);
        EXPECT_EQ(flag, 1);
        EXPECT_STREQ(clock, c.time);
        int d, m, y, s, mi, h;
        flag = 0;
        vut_getDate(&flag, &d, &m, &y);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(y, c.year);
        flag = 0;
        // The order is seconds, minutes, hours, the reverse of how the text reads.
        vut_getTime(&flag, &s, &mi, &h);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(s, c.second);
        EXPECT_EQ(mi, c.minute);
        EXPECT_EQ(h, c.hour);
    }
}

/* ---------------------------------------------------------- machine queries */

TEST_F(KitMachineQuery, HostAndUserNamesFromEnvironment)
{
    // All four variables are guarded, as the names are looked up in pairs: HOSTNAME before HOST
    // and USERNAME before USER. The guards restore them at the end of the test.
    EnvGuard hostname("HOSTNAME"), host("HOST"), username("USERNAME"), user("USER");
    char text[256];
    int flag;

    hostname.unset();
    host.set("fallback-host");
    flag = 0;
    vut_hostName(&flag, text);
    EXPECT_EQ(flag, 1);
    EXPECT_STREQ(text, "fallback-host");

    hostname.set("primary");
    vut_hostName(&flag, text);
    EXPECT_STREQ(text, "primary");

    hostname.unset();
    host.unset();
    // With neither variable set, the flag must drop from 1 to 0 and the buffer must keep its old
    // content.
    strcpy(text, "untouched");
    flag = 1;
    vut_hostName(&flag, text);
    EXPECT_EQ(flag, 0);
    EXPECT_STREQ(text, "untouched");

    username.unset();
    // A name of 300 characters is cut to 255, which with the terminator fills the 256-byte buffer.
    user.set(std::string(300, 'u').c_str());
    vut_userName(&flag, text);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(std::string(text), std::string(255, 'u'));
    username.set("engineer");
    vut_userName(&flag, text);
    EXPECT_STREQ(text, "engineer");
    username.unset();
    user.unset();
    vut_userName(&flag, text);
    EXPECT_EQ(flag, 0);
}

TEST_F(KitMachineQuery, FixedAnswers)
{
    EXPECT_EQ(vut_getNumThreads(), 1);
    int flag = 0, v = 0;
    vut_machSizeA(&flag, &v);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(v, 8);
    flag = 0;
    vut_machSizeB(&flag, &v);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(v, 8);
    flag = 0;
    vut_machByteOrder(&flag, &v);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(v, 1);
    flag = 1;
    vut_machQueryNone(&flag);
    EXPECT_EQ(flag, 0);
    double eps = 0;
    vut_machEpsilon(&flag, &eps);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(eps, DBL_EPSILON);
    char text[32];
    // INT64_MIN is the edge case, as its magnitude has no positive int64_t. The text takes 20
    // characters and a terminator.
    vut_longText(INT64_MIN, text);
    EXPECT_STREQ(text, "-9223372036854775808");
    vut_longText(42, text);
    EXPECT_STREQ(text, "42");
}

TEST_F(KitMachineQuery, SystemValuesHaveTheirForm)
{
    int flag = -1, count = -1;
    // The processor count may be unavailable, so either flag is accepted and the count is checked
    // only when the flag is 1.
    vut_numProcessors(&flag, &count);
    EXPECT_TRUE(flag == 0 || flag == 1);
    if (flag)
    {
        EXPECT_GE(count, 1);
    }
    int total = -1, used = -1;
    vut_memTotal(&flag, &total);
    EXPECT_EQ(flag, 1);
    vut_memUsed(&flag, &used);
    EXPECT_EQ(flag, 1);
    EXPECT_GT(total, 0);
    EXPECT_GE(used, 0);
    EXPECT_LE(used, total);
    float u = -1, s = -1;
    vut_cpuTimes(&flag, &u, &s);
    EXPECT_EQ(flag, 1);
    EXPECT_GE(u, 0.0f);
    EXPECT_GE(s, 0.0f);

    char name[260];
    flag = 0;
    vut_systemName(&flag, name);
    struct utsname un;
    ASSERT_EQ(uname(&un), 0);
    std::string expect = std::string(un.sysname) + " " + un.release + " " + un.version + " " + un.machine;
    // Long system descriptions are not compared, because the result is held to 258 characters; for
    // those only the length is checked.
    if (expect.size() <= 258)
    {
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(std::string(name), expect);
    }
    EXPECT_LE(strlen(name), 258u);
}

TEST_F(KitMachineQuery, SpeedRatingFromProcessorTime)
{
    /* every reading of the processor clock moves it by half a second */
    fakeUser = 0.0f;
    fakeSys = 0.0f;
    // Start and end readings differ by 0.5 seconds, the divisor in the rating below.
    userStep = 0.5f;
    vut_setClockFunctions(nullptr, nullptr, cpuClock);
    int flag = 0, rating = 0;
    vut_machSpeed(&flag, &rating);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(rating, 32); /* 16 / 0.5 */

    // A processor time too short for an int rating gives the largest one
    // instead of an undefined conversion.
    fakeUser = 0.0f;
    // 16 / 1e-12 is far beyond INT_MAX. fakeUser has to be back at zero first: added to a float
    // near 1, such a small step would be lost and the difference would be 0.
    userStep = 1e-12f;
    vut_machSpeed(&flag, &rating);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(rating, INT_MAX);

    // With no time elapsed there is nothing to divide by: the flag is cleared and the rating set
    // to 0, replacing the 1 and 5 put in beforehand.
    userStep = 0.0f;
    flag = 1;
    rating = 5;
    vut_machSpeed(&flag, &rating);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(rating, 0);
    vut_setClockFunctions(nullptr, nullptr, nullptr);
}

} // namespace test_machine
