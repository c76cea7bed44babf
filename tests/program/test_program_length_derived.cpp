// A length curve whose way points lie on a cut plane or an iso-surface,
// made by a command file that draws nothing in between: the curve computes
// from the objects as they are when it computes, not as the view last drew
// them. The plane (or iso-surface) moved gives the values over it where it
// stands now; deleted, the curve is empty and says why; another state
// shown, the curve is walked over the plane of the new frames. Way points
// hidden by the sets shown are said to be hidden.
#include <gtest/gtest.h>

#include "program_brick_block.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_program_length_derived
{
using Rows = std::vector<std::pair<double, double>>;

// Two states of the bricks; Temp is the node's y coordinate times the state
// number, so that a plane y = c carries Temp c in state 1.
std::string Block()
{
    return program_brick_block::Block(2, [](int, int y, int s) { return 10.0 * y * s; });
}

struct Case
{
    const char* name;
    const char* make;   // the object, at y = 15
    const char* action; // what is done to it, or to the frames
    // After the action: the Temp every row then reads (0: empty), and the
    // message said once (none: nothing said).
    double value;
    const char* message;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kPlane = "cutplane new K1\ncutplane point 10 15 5\ncutplane normal 0 1 0\n";
const char* const kIso = "isosurface new\nisosurface value 15\n";

const Case kCases[] = {
    {"cutPlaneMoved", kPlane, "cutplane point 10 25 5", 25.0, nullptr},
    {"cutPlaneDeleted", kPlane, "cutplane delete \"K1\"", 0.0,
     "Way point 1 lies on a cut plane that no longer exists."},
    // The plane carries the values of the frame it was cut in.
    {"otherStateShown", kPlane, "result state \"Time 2\"", 30.0, nullptr},
    {"isoSurfaceMoved", kIso, "isosurface value 25", 25.0, nullptr},
    {"isoSurfaceDeleted", kIso, "isosurface delete \"Iso-Surface\"", 0.0,
     "Way point 1 lies on an iso-surface that no longer exists."},
};
} // namespace test_program_length_derived

using namespace test_program_length_derived;

class ProgramLengthDerived : public ::testing::TestWithParam<Case>
{
};

TEST_P(ProgramLengthDerived, ALengthCurveOverADerivedObjectReadsItAsItIsNow)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Case& c = GetParam();
    corvex_test::TempFolder folder((std::string("length_derived_") + c.name).c_str());
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("block.xjf"), Block()));
    // The parts hidden, rays along -y meet the object alone: near the
    // corners (0, 15, 0) and (20, 15, 10) of its slice.
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "block.xjf", "",
        std::string("result fringes Temp\n") + c.make +
            "part hideall\nselection mode node\nselection multiselect on\n"
            "selection pick 1 100 1, 0 -1 0\nselection pick 19 100 9, 0 -1 0\n"
            "plot new P\ncurve new L, length\ncurve getfromselection\ncurve yvalues Temp\n"
            "plot select P\nplot exportdata \"" +
            folder.Path("before.txt") + "\", , txt, {tab}\n" + c.action +
            "\nplot reload\nplot exportdata \"" + folder.Path("after.txt") +
            "\", , txt, {tab}\nplot reload\nproject saveas \"" + folder.Path("saved.pxp") + "\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Rows before = program_exports_support::ReadPlotRows(folder.Path("before.txt"));
    ASSERT_GE(before.size(), 2u) << run.output;
    // The diagonal of the slice, 20 by 10, at Temp 15.
    EXPECT_NEAR(before.back().first, std::sqrt(500.0), 1e-3) << run.output;
    for (const auto& row : before)
        EXPECT_NEAR(row.second, 15.0, 1e-4) << row.first;
    const Rows after = program_exports_support::ReadPlotRows(folder.Path("after.txt"));
    if (c.value == 0.0)
    {
        EXPECT_TRUE(after.empty()) << run.output;
    }
    else
    {
        // The same slice where the object stands now.
        ASSERT_EQ(after.size(), before.size()) << run.output;
        for (size_t i = 0; i < after.size(); ++i)
        {
            EXPECT_NEAR(after[i].first, before[i].first, 1e-3) << i;
            EXPECT_NEAR(after[i].second, c.value, 1e-4) << i;
        }
    }
    EXPECT_EQ(program_process::CountIn(run.output, "Length Plot Error"), c.message ? 1u : 0u)
        << run.output;
    if (c.message)
    {
        EXPECT_EQ(program_process::CountIn(run.output, c.message), 1u) << run.output;
    }

    // Saved and opened by a new process, the curve walks the object where
    // it stands, computed for the path as the workspace opens.
    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \""
        << folder.Path("saved.pxp") << "\"\nplot select P\nplot exportdata \""
        << folder.Path("opened.txt") << "\", , txt, {tab}\nexit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    const Rows reopened = program_exports_support::ReadPlotRows(folder.Path("opened.txt"));
    ASSERT_EQ(reopened.size(), after.size()) << opened.output;
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_NEAR(reopened[i].first, after[i].first, 1e-3) << i;
        EXPECT_NEAR(reopened[i].second, after[i].second, 1e-4) << i;
    }
    EXPECT_EQ(program_process::CountIn(opened.output, "Length Plot Error"), c.message ? 1u : 0u)
        << opened.output;
}

INSTANTIATE_TEST_SUITE_P(Objects, ProgramLengthDerived, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.name); });

// The sets shown leave the length curve's way points on no face: it says
// that its way points are hidden, not that its walk failed.
TEST(ProgramLengthHidden, ALengthCurveWhoseWayPointsAreHiddenSaysSo)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("length_hidden");
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "result fringes \"Von Mises stress\"\nselection mode node\n"
                "selection multiselect on\nselection node 1\nselection node 36\n"
                "plot new P\ncurve new L, length\ncurve getfromselection\n"
                "curve yvalues \"Von Mises stress\"\nset showselectedonly\nplot reload\n"
                "plot select P\nplot exportdata \"" +
                    folder.Path("hidden.txt") + "\", , txt, {tab}\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(program_exports_support::ReadPlotRows(folder.Path("hidden.txt")).empty())
        << run.output;
    EXPECT_EQ(program_process::CountIn(
                  run.output, "Way point 1 (node 1) is hidden: no face the case shows holds it."),
              1u)
        << run.output;
    EXPECT_EQ(run.output.find("contact the support"), std::string::npos) << run.output;
}
