// Cut-plane area curves of two cases of one hexahedron, 10 x 20 x 30: the
// plane z = c cuts 10 x 20 = 200, the plane x = c cuts 20 x 30 = 600. A
// curve reads the plane of the case it was made in, whichever view is
// active; once that plane goes (deleted, or with its case) the curve is
// empty and says so, in the session and in the workspace saved then, and
// a plane made later under the same id is not taken for it.
#include <gtest/gtest.h>

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace test_program_area_curve_cases
{
using Rows = std::vector<std::pair<double, double>>;

const char* const kHexDeck = "*HEADING\none hexahedron\n*NODE\n"
                             "1, 0., 0., 0.\n2, 10., 0., 0.\n3, 10., 20., 0.\n4, 0., 20., 0.\n"
                             "5, 0., 0., 30.\n6, 10., 0., 30.\n7, 10., 20., 30.\n8, 0., 20., 30.\n"
                             "*ELEMENT, TYPE=C3D8, ELSET=BOX\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                             "*SOLID SECTION, ELSET=BOX, MATERIAL=STEEL\n"
                             "*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n";

// Case 1 (View 1) with K1 across z, curve C of plot P on it; case K2 of the
// same file in view W2 with K9 across x, curve D of plot Q on it, made
// while W2 is active.
const char* const kTwoCases = "cutplane new K1\ncutplane normal 0 0 1\n"
                              "plot new P\ncurve new C, cutplanearea\ncurve cutplane \"K1\"\n"
                              "curve cutplaneupdate\n"
                              "view new W2\nview activate \"W2\"\ncase new K2\nview case \"K2\"\n"
                              "case database \"hex.inp\"\n"
                              "cutplane new K9\ncutplane normal 1 0 0\n"
                              "plot new Q\ncurve new D, cutplanearea\ncurve cutplane \"K9\"\n";

// Both plots' data into <stem>_P.txt and <stem>_Q.txt.
std::string Exports(corvex_test::TempFolder& folder, const std::string& stem)
{
    std::string text;
    for (const char* plot : {"P", "Q"})
        text += std::string("plot select ") + plot + "\nplot exportdata \"" +
                folder.Path(stem + "_" + plot + ".txt") + "\", , txt, {tab}\n";
    return text;
}

Rows Read(corvex_test::TempFolder& folder, const std::string& stem, const char* plot)
{
    return program_exports_support::ReadPlotRows(folder.Path(stem + "_" + plot + ".txt"));
}

// One point: the single frame of the deck, at its area.
void ExpectArea(const Rows& rows, double area, const std::string& output)
{
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_NEAR(rows[0].second, area, 1e-3) << output;
}

struct Loss
{
    const char* name;
    // What takes D's plane away, then what makes a new plane that takes the
    // ids K2 and K9 had.
    const char* gone;
    const char* remade;
};

void PrintTo(const Loss& loss, std::ostream* os)
{
    *os << loss.name;
}

const Loss kLosses[] = {
    {"caseDeleted", "case delete \"K2\"",
     "view activate \"W2\"\ncase new K3\nview case \"K3\"\ncase database \"hex.inp\"\n"
     "cutplane new K5\ncutplane normal 1 0 0\n"},
    {"planeDeleted", "view activate \"W2\"\ncutplane delete \"K9\"",
     "cutplane new K5\ncutplane normal 1 0 0\n"},
};

const char* const kGoneText =
    "WARNING: The cut plane of curve \"D\" no longer exists; the curve is "
    "empty.";
} // namespace test_program_area_curve_cases

using namespace test_program_area_curve_cases;

TEST(ProgramAreaCurveCases, ACurveReadsThePlaneOfItsOwnCaseWhicheverViewIsActive)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("area_curve_cases");
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("hex.inp"), kHexDeck));
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "hex.inp", "",
        std::string(kTwoCases) + "plot reload\n" + Exports(folder, "w2") +
            "view activate \"View 1\"\nplot reload\n" + Exports(folder, "v1"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* stem : {"w2", "v1"})
    {
        SCOPED_TRACE(stem);
        ExpectArea(Read(folder, stem, "P"), 200.0, run.output);
        ExpectArea(Read(folder, stem, "Q"), 600.0, run.output);
    }
}

class ProgramAreaCurveLoss : public ::testing::TestWithParam<Loss>
{
};

TEST_P(ProgramAreaCurveLoss, ACurveWhosePlaneWentIsEmptyAndSaysSoAlsoInTheWorkspaceSavedThen)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Loss& loss = GetParam();
    corvex_test::TempFolder folder((std::string("area_curve_loss_") + loss.name).c_str());
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("hex.inp"), kHexDeck));
    const std::string saved = folder.Path("saved.pxp");
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "hex.inp", "",
        std::string(kTwoCases) + Exports(folder, "before") + loss.gone + "\n" +
            Exports(folder, "gone") + loss.remade + "plot reload\n" + Exports(folder, "remade") +
            "project saveas \"" + saved + "\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectArea(Read(folder, "before", "Q"), 600.0, run.output);
    for (const char* stem : {"gone", "remade"})
    {
        SCOPED_TRACE(stem);
        ExpectArea(Read(folder, stem, "P"), 200.0, run.output);
        EXPECT_TRUE(Read(folder, stem, "Q").empty()) << run.output;
    }
    EXPECT_EQ(program_process::CountIn(run.output, kGoneText), 1u) << run.output;

    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \"" << saved
        << "\"\n"
        << Exports(folder, "opened") << "exit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    ExpectArea(Read(folder, "opened", "P"), 200.0, opened.output);
    EXPECT_TRUE(Read(folder, "opened", "Q").empty()) << opened.output;
    EXPECT_EQ(program_process::CountIn(opened.output, kGoneText), 1u) << opened.output;
}

INSTANTIATE_TEST_SUITE_P(Losses, ProgramAreaCurveLoss, ::testing::ValuesIn(kLosses),
                         [](const ::testing::TestParamInfo<Loss>& info)
                         { return std::string(info.param.name); });
