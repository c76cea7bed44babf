// A length curve made by a command file while an animation runs: the nodes
// are picked in the frame the file meets, and the curve's values are that
// frame's state, the same on every run. The block's Temp is x times the
// state number, so the values say which state they are.
#include <gtest/gtest.h>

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
// 2 x 4 x 1 bricks of 10; node 1 + y + 5x + 15z at (10x, 10y, 10z), so the
// nodes 1, 6 and 11 lie on the x axis at 0, 10 and 20. Five states.
std::string Block()
{
    auto id = [](int x, int y, int z) { return 1 + y + 5 * x + 15 * z; };
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 5; ++y)
                t << id(x, y, z) << " " << 10 * x << " " << 10 * y << " " << 10 * z << "\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n";
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 4; ++y)
            t << id(x, y, 0) << " " << id(x + 1, y, 0) << " " << id(x + 1, y + 1, 0) << " "
              << id(x, y + 1, 0) << " " << id(x, y, 1) << " " << id(x + 1, y, 1) << " "
              << id(x + 1, y + 1, 1) << " " << id(x, y + 1, 1) << "\n";
    for (int s = 1; s <= 5; ++s)
    {
        t << "\n*RESULTS " << s << "\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 5; ++y)
                    t << 10 * x * s << "\n";
    }
    t << "\n*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= 5; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n";
    t << "\n*CORVEXSTATEINFO 1\n";
    for (int s = 1; s <= 5; ++s)
        t << "%STATE_ID " << s << "\n%STEP " << s << "\n%STATE_NAME \"Time " << s
          << "\"\n%REF_VALUE " << s << "\n%REF_TIME\n";
    t << "\n*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= 5; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n" << s << "\n";
    return t.str() + "\n";
}

// The (distance, value) rows of a tab-separated plot export.
std::vector<std::pair<double, double>> ReadRows(const std::string& path)
{
    std::vector<std::pair<double, double>> rows;
    std::ifstream in(path);
    double x = 0.0, y = 0.0;
    while (in >> x >> y)
        rows.emplace_back(x, y);
    return rows;
}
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
        const std::vector<std::pair<double, double>> rows = ReadRows(folder.Path("path.txt"));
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
           "plot exportdata \"" << folder.Path("before.txt") << "\", , txt, {tab}\n"
           "project saveas \"" << project << "\"\nproject close\n"
           "project open \"" << project << "\"\nplot select Path\n"
           "plot exportdata \"" << folder.Path("after.txt") << "\", , txt, {tab}\nexit\n";
    const program_process::Outcome outcome = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    const std::vector<std::pair<double, double>> before = ReadRows(folder.Path("before.txt"));
    const std::vector<std::pair<double, double>> after = ReadRows(folder.Path("after.txt"));
    // State 2: Temp = 2x along the path from x = 0 to 20.
    ASSERT_EQ(before.size(), 3u) << outcome.output;
    for (const auto& row : before)
        EXPECT_NEAR(row.second, 2.0 * row.first, 1e-3) << row.first;
    EXPECT_EQ(after, before) << outcome.output;
}
