/*
 * Checks what the trace writers, the scope tracer and the step timer put out, in a file or on
 * stderr. The file tests write in a child process that exits with 0, and the parent then inspects
 * what is left on disk. The stderr tests run in this process, capture the text and compare it,
 * with the process-wide name and switches saved before and put back after. The last test reads
 * start values, so tests before it in the same process must leave those switches as they found
 * them.
 */
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_trace
{

namespace
{
// A file that cannot be opened reads as empty text, so a missing trace file shows up as a failed
// content check in the caller.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string TestPath(const char* name)
{
    return ::testing::TempDir() + "corvex_trace_" + name;
}

// The first write of a process starts the trace file anew, so these checks
// run in a child process that starts from a clean state.
class TraceFile : public ::testing::Test
{
protected:
    // The "threadsafe" style starts the test program again for the child, which repeats the test
    // body up to EXPECT_EXIT. Setup lines above that point therefore run twice, and must stand
    // being repeated.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TraceFile, HeaderThenAppend)
{
    const std::string path = TestPath("header.txt");
    std::remove(path.c_str());
    EXPECT_EXIT(
        {
            XJTraceSetFileName(XJString(path.c_str()));
            XJTracePrintf("first %d", 1);
            XJTracePrintfNoBreak("second ");
            XJTracePrintString(XJString("third"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string text = ReadFile(path);
    const std::string head = "Trace file from CorvexAPI\n-----------------------\n\nFile generated : ";
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
    // The generation time between the two fixed parts differs on each run, so this part is
    // searched for, not compared at a set position.
    const size_t out = text.find("\n\nTrace output:\n-------------\n\n");
    ASSERT_NE(out, std::string::npos) << text;
    // The marker is 31 characters long: 2 newlines, 13 of title, 1 newline, 13 dashes, 2 newlines.
    // After it, "second " stays open because its writer adds no line break, so "third" joins it on
    // one line.
    EXPECT_EQ(text.substr(out + 31), "first 1\nsecond third\n");
    std::remove(path.c_str());
}

TEST_F(TraceFile, SecondProcessStartsTheFileAgain)
{
    const std::string path = TestPath("again.txt");
    {
        // The inner block closes the stream, so the old text is on disk before the child makes its
        // first write.
        std::ofstream old(path);
        old << "old content\n";
    }
    EXPECT_EXIT(
        {
            XJTraceSetFileName(XJString(path.c_str()));
            XJTracePrintf("new");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("old content"), std::string::npos);
    EXPECT_NE(text.find("new\n"), std::string::npos);
    std::remove(path.c_str());
}

// Two running copies never share the default trace file.
TEST_F(TraceFile, DefaultNameCarriesTheProcessID)
{
    const std::string mine = ~XJTraceDefaultFileName();
    EXPECT_EQ(mine, "/tmp/APItrace." + std::to_string(getpid()) + ".txt");
    // The child runs this test again from the start; it learns the
    // parent's name from the environment.
    if (!std::getenv("CORVEX_TRACE_PARENT_NAME"))
        setenv("CORVEX_TRACE_PARENT_NAME", mine.c_str(), 1);
    // The exit code carries the child's verdict: 0 only if a parent name arrived and differs from
    // the child's own. A missing variable gives 1, so it cannot pass as success.
    EXPECT_EXIT(
        {
            const char* parent = std::getenv("CORVEX_TRACE_PARENT_NAME");
            std::exit(parent && mine != parent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("CORVEX_TRACE_PARENT_NAME");
}

TEST_F(TraceFile, SymbolicLinkAtTracePathIsNotFollowed)
{
    const std::string target = TestPath("precious.txt");
    const std::string link = TestPath("link.txt");
    {
        std::ofstream t(target);
        t << "precious";
    }
    // symlink() fails if the name exists, and the child's repeat of these lines finds the link its
    // parent made, so the old one must go first.
    std::remove(link.c_str());
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The last argument is matched against the child's stderr: the line kept out of the file must
    // still appear there. The second write checks that the link is not followed later either.
    EXPECT_EXIT(
        {
            XJTraceSetFileName(XJString(link.c_str()));
            XJTracePrintf("attack");
            XJTracePrintf("again");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "attack");
    EXPECT_EQ(ReadFile(target), "precious");
    std::remove(link.c_str());
    std::remove(target.c_str());
}

TEST_F(TraceFile, CreatedPrivate)
{
    const std::string path = TestPath("mode.txt");
    // The mode is set when a file is created; a leftover file could keep its old one and spoil the
    // check.
    std::remove(path.c_str());
    EXPECT_EXIT(
        {
            XJTraceSetFileName(XJString(path.c_str()));
            XJTracePrintf("x");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::remove(path.c_str());
}

// The trace name and switches belong to the whole process, so TearDown puts them back even after a
// failed assertion.
class TraceStderr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedName = XJTraceGetFileName();
        m_savedEnabled = XJTraceEnabled;
        m_savedEcho = XJTraceEcho;
        XJTraceSetFileName(XJString(""));
        XJTraceEnabled = true;
        XJTraceEcho = true;
    }
    void TearDown() override
    {
        XJTraceSetFileName(m_savedName);
        XJTraceEnabled = m_savedEnabled;
        XJTraceEcho = m_savedEcho;
        // Timing is switched off rather than restored; off is also the start value that
        // TraceSwitches expects.
        XJStepTimer::SetTimingEnabled(false);
    }
    XJString m_savedName;
    bool m_savedEnabled = true;
    bool m_savedEcho = true;
};

// Text handed over as data must not be used as a printf format: "%s" would read an argument that
// is not there, and "%n" would write through one.
TEST_F(TraceStderr, PercentPassesThroughEveryWriter)
{
    ::testing::internal::CaptureStderr();
    XJTracePrintString(XJString("%s%n"));
    XJTracePrintStringNoBreak(XJString("%s%n"));
    XJTracePrintf("%s", "|%s%n");
    XJTracePrint("%s", "%s%n");
    XJTraceSourceLine("/some/dir/XJOFile.cpp", 42, XJString("%s%n"));
    XJTraceMessage(XJString("ERROR"), XJString("%s%n"));
    const std::string out = ::testing::internal::GetCapturedStderr();
    // The first four writers give 5 + 4 + 6 + 5 = 20 characters; the second adds no line break, so
    // "|" shows where the third begins.
    EXPECT_EQ(out.substr(0, 20), "%s%n\n%s%n|%s%n\n%s%n\n");
    EXPECT_NE(out.find("XJOFile.cpp:    42  %s%n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("!!!ERROR  message : \n%s%n\n\n"), std::string::npos) << out;
}

TEST_F(TraceStderr, MessageFrame)
{
    ::testing::internal::CaptureStderr();
    XJTraceMessage(XJString("ALLOC ERROR"), XJString("text"));
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "\n" + std::string(79, '-') + "\n!!!ALLOC ERROR  message : \ntext\n\n\n");
}

TEST_F(TraceStderr, MessageSilentWhenTraceOff)
{
    // Echo is still on from SetUp, so this shows that the main switch alone silences a message.
    XJTraceEnabled = false;
    ::testing::internal::CaptureStderr();
    XJTraceMessage(XJString("ERROR"), XJString("hidden"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TraceStderr, NestedScopesIndentByDepth)
{
    ::testing::internal::CaptureStderr();
    {
        // Each open scope indents by one space, and a scope's leaving line sits at the same depth
        // as its entering line. The inner braces make Inner end first.
        XJTraceFunction outer(XJString("Outer"), false);
        {
            XJTraceFunction inner(XJString("Inner"), false);
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Entering Outer\n Entering Inner\n Leaving Inner\nLeaving Outer\n");
}

TEST_F(TraceStderr, ScopeOpenInAnotherThreadDoesNotIndentThisOne)
{
    // The two promises fix the order: the worker opens its scope and waits, and Main opens and
    // closes while that scope is still open. Without them the order of lines would depend on
    // scheduling.
    std::promise<void> opened;
    std::promise<void> finish;
    std::shared_future<void> finished = finish.get_future().share();
    ::testing::internal::CaptureStderr();
    std::thread worker([&] {
        XJTraceFunction inWorker(XJString("Worker"), false);
        opened.set_value();
        finished.wait();
    });
    opened.get_future().wait();
    {
        XJTraceFunction here(XJString("Main"), false);
    }
    // Must come before join(), as the worker waits for it and the join would otherwise never
    // return.
    finish.set_value();
    worker.join();
    // A depth counter shared between threads would put a space before "Entering Main".
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Entering Worker\nEntering Main\nLeaving Main\nLeaving Worker\n");
}

TEST_F(TraceStderr, TimedScopeReportsTimeSpent)
{
    ::testing::internal::CaptureStderr();
    {
        XJTraceFunction f(XJString("Timed"), true);
    }
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Leaving Timed (time spent: "), std::string::npos) << out;
    EXPECT_NE(out.find(" ms)\n"), std::string::npos) << out;
}

TEST_F(TraceStderr, StepTimerLabelsAndSwitch)
{
    // The switch is read at construction too: a timer made while timing is off stays silent after
    // it is turned on.
    XJStepTimer::SetTimingEnabled(false);
    XJStepTimer silent("quiet");
    XJStepTimer::SetTimingEnabled(true);
    XJStepTimer loud("Neighbours");
    ::testing::internal::CaptureStderr();
    silent.PrintMs("nothing");
    silent.Printf("nothing %d", 1);
    loud.Printf("buckets %d", 5);
    loud.PrintMs("sorted");
    const std::string out = ::testing::internal::GetCapturedStderr();
    XJStepTimer::SetTimingEnabled(false);
    EXPECT_EQ(out.find("nothing"), std::string::npos);
    // "0: Neighbours: buckets 5" and its line break make 25 characters, so the next line starts at
    // 25. Only its first 21 are compared, since a measured time may follow.
    EXPECT_EQ(out.substr(0, 25), "0: Neighbours: buckets 5\n");
    EXPECT_EQ(out.substr(25, 21), "1: Neighbours: sorted");
    // Two silent calls left this count at 0, while the two written lines took the other timer to
    // 2.
    EXPECT_EQ(silent.GetLabel(nullptr), "0");
    EXPECT_EQ(loud.GetLabel("x"), "2: Neighbours: x");
}

// "internal debugtiming off" silences a timer that is already running:
// every writer, not only Printf, asks the switch when it writes.
TEST_F(TraceStderr, StepTimerFallsSilentWhileTimingIsOff)
{
    XJStepTimer::SetTimingEnabled(true);
    XJStepTimer timer("made on");
    XJStepTimer::SetTimingEnabled(false);
    // Lambdas without captures convert to plain function pointers, so writers with different
    // parameters fit one table. A new writer needs a row here to be covered.
    const struct
    {
        const char* name;
        void (*write)(XJStepTimer&);
    } writers[] = {
        {"Restart", [](XJStepTimer& t) { t.Restart("after off"); }},
        {"Lap", [](XJStepTimer& t) { t.Lap("after off"); }},
        {"PrintSeconds", [](XJStepTimer& t) { t.PrintSeconds("after off"); }},
        {"PrintMs", [](XJStepTimer& t) { t.PrintMs("after off"); }},
        {"PrintLapSeconds", [](XJStepTimer& t) { t.PrintLapSeconds("after off", true); }},
        {"PrintLapMs", [](XJStepTimer& t) { t.PrintLapMs("after off", false); }},
        {"Printf", [](XJStepTimer& t) { t.Printf("after %s", "off"); }},
    };
    for (const auto& w : writers)
    {
        ::testing::internal::CaptureStderr();
        w.write(timer);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << w.name;
    }
    // Nothing was counted while silent; switched on again, it writes.
    EXPECT_EQ(std::string(~timer.GetLabel(nullptr)), "0: made on");
    XJStepTimer::SetTimingEnabled(true);
    ::testing::internal::CaptureStderr();
    timer.Lap("on again");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "0: made on: on again\n");
}

TEST(TraceSwitches, StartValues)
{
    // Process start values; the program's start-up changes some of them.
    EXPECT_FALSE(XJAPIGetMultiThreading());
    EXPECT_TRUE(XJAPIGetGlobalMode());
    EXPECT_FALSE(XJStepTimer::IsTimingEnabled());
    EXPECT_FALSE(XJTraceLogToFile);
    EXPECT_EQ(XJTraceGetLogFileName(), "CorvexAPI.txt");
}
} // namespace

} // namespace test_trace
