// The internal benchmark and the XJF dump from a command file: the figures
// the benchmark prints, the dump read back, and failures that now stop an
// exit-on-error command file.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace test_program_internal
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool NeedDisplay()
{
    if (std::getenv("DISPLAY") && std::getenv("DISPLAY")[0])
        return true;
    if (std::getenv("CI"))
        ADD_FAILURE() << "no X display under CI";
    return false;
}

const char* const kOpenPlate = "suppresserrordialog on\n"
                               "exitonerror on\n"
                               "project new\n"
                               "database add \"plate.xjf\"\n"
                               "case activeselect\n"
                               "case database \"plate.xjf\"\n";

program_process::Outcome RunCommands(corvex_test::TempFolder& folder, const std::string& commands)
{
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::ofstream(folder.Path("batch.pxc")) << kOpenPlate << commands;
    return program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
}

TEST(ProgramInternal, BenchmarkAndDumpFromACommandFile)
{
    if (!NeedDisplay())
        GTEST_SKIP() << "no X display";
    corvex_test::TempFolder folder("program-internal");
    const program_process::Outcome run = RunCommands(folder, "internal benchmark 4\n"
                                                             "internal dumpxjf \"plate.xjf\", on\n"
                                                             "internal dumprenderinfo\n"
                                                             "exit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const std::regex figures(
        "#Redraws: 4 - Time used: (\\d+) - Avg draw time: ([0-9.]+) \\(([^)]*)\\)\\s*"
        "Num polys: (\\d+)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, figures)) << run.output;
    const double elapsed = std::stod(m[1].str());
    const double average = std::stod(m[2].str());
    EXPECT_NEAR(average, elapsed / 4.0, 0.006) << m[0].str();
    EXPECT_GT(std::stoll(m[4].str()), 0) << m[0].str();
    // A rate only when there was time to divide by, never "inf".
    if (average > 0.0)
    {
        EXPECT_NE(m[3].str().find("FPS"), std::string::npos) << m[0].str();
    }
    EXPECT_EQ(run.output.find("inf FPS"), std::string::npos) << run.output;

    EXPECT_NE(run.output.find("File contents dumped"), std::string::npos) << run.output;
    // The plate's one part of 25 quads, as the view draws it.
    EXPECT_NE(run.output.find("with 1 parts"), std::string::npos) << run.output;
    static const std::regex partLine("  part 1: polyType=4, vboGen=[yn], numPolys=25");
    EXPECT_TRUE(std::regex_search(run.output, partLine)) << run.output;
    const std::string dump = ReadFile(folder.Path("plate.xjf.txt"));
    EXPECT_EQ(dump.rfind("XJF File Dump\n=============\n\nFile: \"plate.xjf\"", 0), 0u) << dump;
    EXPECT_NE(dump.find("File version: "), std::string::npos) << dump;
    // The plate's blocks, as the file holds them: 36 nodes, 25 quads.
    EXPECT_NE(dump.find("*NODES - ID: 1\nNum nodes: 36\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Num Elements: 25\nNum Element Nodes: 100\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("### "), std::string::npos) << dump;
}

// frvtest "m" writes the view's animation as an MPEG into the test file,
// by default in the current folder; a view with no animation has no
// frames to write and says so.
TEST(ProgramInternal, TestDriverExportsTheAnimationAsMpeg)
{
    if (!NeedDisplay())
        GTEST_SKIP() << "no X display";
    const struct
    {
        const char* setup;
        bool written;
        const char* said;
    } rows[] = {{"animation setup 1, 4, 1, off\n", true, "MPEG exported"},
                {"", false, "Couldn't generate image sequence."}};
    for (const auto& row : rows)
    {
        corvex_test::TempFolder folder("program-internal-mpeg");
        const std::string movie = folder.Path("crx_test.mpg");
        const program_process::Outcome run =
            RunCommands(folder, std::string(row.setup) + "internal frvtest m\nexit\n");
        EXPECT_EQ(run.exitCode == 0, row.written) << run.output;
        EXPECT_NE(run.output.find(row.said), std::string::npos) << run.output;
        const std::string bytes = ReadFile(movie);
        if (!row.written)
        {
            EXPECT_TRUE(bytes.empty()) << row.said;
            continue;
        }
        // An MPEG stream: a start code first.
        ASSERT_GT(bytes.size(), 4u) << run.output;
        EXPECT_EQ(bytes.substr(0, 3), std::string("\0\0\1", 3));
    }
}

// Refused or failed internal commands stop an exit-on-error command file
// before the next line.
TEST(ProgramInternal, RefusalsStopAnExitOnErrorCommandFile)
{
    if (!NeedDisplay())
        GTEST_SKIP() << "no X display";
    const struct
    {
        const char* line;
        const char* said;
    } rows[] = {
        {"internal benchmark 0\n", "The number of redraws must be at least 1"},
        {"internal dumpxjf \"missing.xjf\"\n", "Error dumping file contents of missing.xjf"},
        {"internal frvtest 12\n", "Unknown test key \"12\""},
    };
    for (const auto& row : rows)
    {
        corvex_test::TempFolder folder("program-internal-refusal");
        const program_process::Outcome run =
            RunCommands(folder, std::string(row.line) + "internal fbtest\nexit\n");
        EXPECT_NE(run.exitCode, 0) << row.line << run.output;
        EXPECT_NE(run.output.find(row.said), std::string::npos) << row.line << run.output;
        EXPECT_EQ(run.output.find("FBTest: Unrecognized command!"), std::string::npos)
            << row.line << run.output;
    }
}
// A failed comparison with the exit-code switch on ends the program with 1,
// also when the command file closes with "exit" as batch files do.
TEST(ProgramInternal, AFailedComparisonEndsTheProgramWithOne)
{
    if (!NeedDisplay())
        GTEST_SKIP() << "no X display";
    for (const char* end : {"exit\n", ""})
    {
        corvex_test::TempFolder folder("program-internal-compare");
        std::ofstream(folder.Path("batch.pxc"))
            << "suppresserrordialog on\ncommandfilestoponerror off\n"
               "internal testdircompare missing.cfg, T, on\n"
            << end;
        const program_process::Outcome run = program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
        EXPECT_EQ(run.exitCode, 1) << end << run.output;
        EXPECT_EQ(run.output.find("Given run is equal"), std::string::npos) << run.output;
    }
}
} // namespace test_program_internal
