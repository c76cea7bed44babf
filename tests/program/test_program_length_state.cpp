// A length curve made by a command file while an animation runs: the nodes
// are picked in the frame the file meets, and the curve's values are that
// frame's state, the same on every run. The block's Temp is x times the
// state number, so the values say which state they are.
#include <gtest/gtest.h>

#include "program_brick_block.h"
#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_program_length_state
{
// The bricks' nodes 1, 6 and 11 lie on the x axis at 0, 10 and 20; five
// states.
std::string Block()
{
    return program_brick_block::Block(5, [](int x, int, int s) { return 10.0 * x * s; });
}

using program_exports_support::ReadPlotRows;
} // namespace test_program_length_state

using namespace test_program_length_state;

TEST(ProgramLengthState, ALengthCurveOfARunningAnimationTakesThePickedFramesStateEveryRun)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("length_state");
    std::ofstream(folder.Path("block.xjf")) << Block();
    std::ofstream(folder.Path("run.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"block.xjf\"\n"
           "case activeselect\ncase database \"block.xjf\"\nresult fringes \"Temp\"\n"
           "animation setup 1, 5, 1, off\nplot new Path\nselection mode node\n"
           "selection multiselect on\nselection node 1\nselection node 6\nselection node 11\n"
           "curve new P, length\ncurve getfromselection\ncurve yvalues \"Temp\"\n"
           "plot select Path\nplot exportdata \"path.txt\", , txt, {tab}\nexit\n";
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(run);
        std::remove(folder.Path("path.txt").c_str());
        const program_process::Outcome outcome = program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
        const std::vector<std::pair<double, double>> rows = ReadPlotRows(folder.Path("path.txt"));
        ASSERT_EQ(rows.size(), 3u) << outcome.output;
        // State 1: Temp = x along the path from x = 0 to 20.
        for (const auto& row : rows)
            EXPECT_NEAR(row.second, row.first, 1e-3) << row.first;
        EXPECT_NEAR(rows.back().first, 20.0, 1e-3);
    }
}

// A length curve made from the selection takes the shown fringe result as
// its "Y values": the saved project keeps it, and after Close and Open the
// curve shows what it showed before.
TEST(ProgramLengthState, ALengthCurveFromTheSelectionComesBackWithItsValuesFromASavedProject)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("length_saved");
    std::ofstream(folder.Path("block.xjf")) << Block();
    const std::string project = folder.Path("saved.pxp");
    std::ofstream(folder.Path("run.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"block.xjf\"\n"
           "case activeselect\ncase database \"block.xjf\"\nresult fringes \"Temp\"\n"
           "result state \"Time 2\"\nplot new Path\nselection mode node\n"
           "selection multiselect on\nselection node 1\nselection node 6\nselection node 11\n"
           "curve new P, length\ncurve getfromselection\nplot select Path\n"
           "plot exportdata \""
        << folder.Path("before.txt")
        << "\", , txt, {tab}\n"
           "project saveas \""
        << project
        << "\"\nproject close\n"
           "project open \""
        << project
        << "\"\nplot select Path\n"
           "plot exportdata \""
        << folder.Path("after.txt") << "\", , txt, {tab}\nexit\n";
    const program_process::Outcome outcome = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    const std::vector<std::pair<double, double>> before = ReadPlotRows(folder.Path("before.txt"));
    const std::vector<std::pair<double, double>> after = ReadPlotRows(folder.Path("after.txt"));
    // State 2: Temp = 2x along the path from x = 0 to 20.
    ASSERT_EQ(before.size(), 3u) << outcome.output;
    for (const auto& row : before)
        EXPECT_NEAR(row.second, 2.0 * row.first, 1e-3) << row.first;
    EXPECT_EQ(after, before) << outcome.output;
}
