// Curves over a derived object that is moved or set otherwise by a command,
// with no plot reload after it: the plot's exported data is at once that
// of the object where it stands now, and a workspace saved then opens with
// the same. The bricks span x 0..20, y 0..40, z 0..10, and Temp is the y
// coordinate, so a length curve over a slice y = c reads c all along, and a
// plane cuts 200 across y, 400 across x.
#include <gtest/gtest.h>

#include "program_brick_block.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace test_program_derived_moves
{
using Rows = std::vector<std::pair<double, double>>;

// The parts hidden, rays along -y meet the object alone, near two corners
// of its slice: the way points of a length curve L.
const char* const kLengthOverIt =
    "part hideall\nselection mode node\nselection multiselect on\n"
    "selection pick 1 100 1, 0 -1 0\nselection pick 19 100 9, 0 -1 0\n"
    "plot new P\ncurve new L, length\ncurve getfromselection\n"
    "curve yvalues Temp\n";
const char* const kAreaOfIt = "plot new P\ncurve new A, cutplanearea\ncurve cutplane \"K1\"\n";
const char* const kPlane = "cutplane new K1\ncutplane point 10 15 5\ncutplane normal 0 1 0\n";
const char* const kIso = "isosurface new\nisosurface value 15\n";

struct Move
{
    const char* name;
    const char* object; // made at y = 15
    const char* curve;
    const char* move;
    // Every point's value before and after the move.
    double before;
    double after;
};

void PrintTo(const Move& m, std::ostream* os)
{
    *os << m.name;
}

const Move kMoves[] = {
    {"lengthOverAPlaneMovedToAPoint", kPlane, kLengthOverIt, "cutplane point 10 25 5", 15.0, 25.0},
    {"lengthOverAPlaneSlid", kPlane, kLengthOverIt, "cutplane slider 35", 15.0, 35.0},
    {"lengthOverANewIsoValue", kIso, kLengthOverIt, "isosurface value 25", 15.0, 25.0},
    {"areaOfAPlaneTurned", kPlane, kAreaOfIt, "cutplane normal 1 0 0", 200.0, 400.0},
};

std::string Export(const std::string& path)
{
    return "plot select P\nplot exportdata \"" + path + "\", , txt, {tab}\n";
}

void ExpectAll(const Rows& rows, double value, const std::string& output)
{
    ASSERT_FALSE(rows.empty()) << output;
    for (const auto& row : rows)
        EXPECT_NEAR(row.second, value, 1e-3) << row.first << "\n" << output;
}
} // namespace test_program_derived_moves

using namespace test_program_derived_moves;

class ProgramDerivedMoves : public ::testing::TestWithParam<Move>
{
};

TEST_P(ProgramDerivedMoves, TheCurvesOverAMovedObjectShowItWhereItIsNow)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Move& m = GetParam();
    corvex_test::TempFolder folder((std::string("derived_moves_") + m.name).c_str());
    ASSERT_TRUE(program_exports_support::WriteText(
        folder.Path("block.xjf"),
        program_brick_block::Block(1, [](int, int y, int) { return 10.0 * y; })));
    const std::string saved = folder.Path("saved.pxp");
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "block.xjf", "",
        std::string("result fringes Temp\n") + m.object + m.curve +
            Export(folder.Path("before.txt")) + m.move + "\n" + Export(folder.Path("after.txt")) +
            "project saveas \"" + saved + "\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Rows before = program_exports_support::ReadPlotRows(folder.Path("before.txt"));
    const Rows after = program_exports_support::ReadPlotRows(folder.Path("after.txt"));
    ExpectAll(before, m.before, run.output);
    // A slice moved along its normal, or turned: the same length of path,
    // the same number of frames.
    ASSERT_EQ(after.size(), before.size()) << run.output;
    ExpectAll(after, m.after, run.output);

    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \"" << saved
        << "\"\n"
        << Export(folder.Path("opened.txt")) << "exit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    const Rows reopened = program_exports_support::ReadPlotRows(folder.Path("opened.txt"));
    ASSERT_EQ(reopened.size(), after.size()) << opened.output;
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_NEAR(reopened[i].first, after[i].first, 1e-3) << i;
        EXPECT_NEAR(reopened[i].second, after[i].second, 1e-3) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, ProgramDerivedMoves, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Move>& info)
                         { return std::string(info.param.name); });
