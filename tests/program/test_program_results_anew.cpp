// A file written anew that gives a result's id to another result: a
// workspace open and a reload find the case's results, their settings and
// the cut planes' and iso-surfaces' results by their names, and draw the
// model as a case made anew on the file draws it; they used to show the
// other result under the old id with no word.
#include <gtest/gtest.h>

#include "program_pictures.h"
#include "program_plate_anew.h"
#include "program_process.h"
#include "program_reload_case.h"
#include "program_workspace_support.h"

#include "NGGlobals.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_results_anew
{
struct Shown
{
    const char* what;
    const char* commands; // show von Mises stress, whose id the file then gives another
};

const Shown kShown[] = {
    {"fringes", "result fringes \"Von Mises stress\"\n"},
    {"contour lines", "result contourlines \"Von Mises stress\"\n"},
    {"an iso-surface's", "cutplane new CP1\ncutplane normal 1 0 0\nisosurface new I1\n"
                         "isosurface compute \"Von Mises stress\"\n"},
    {"a legend range", "result fringes \"Von Mises stress\"\nscalar autorange off\nscalar range 10 "
                       "20\nscalar levels 4\n"},
};

class ProgramReloadResultsAnew : public program_reload_case::CaseTest
{
};
} // namespace test_program_results_anew

using namespace test_program_results_anew;

TEST(ProgramResultsAnew, AWorkspaceFindsItsResultsByIdAndName)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Shown& shown : kShown)
    {
        SCOPED_TRACE(shown.what);
        corvex_test::TempFolder folder("results_anew");
        program_plate_anew::Write(folder.Path("plate.xjf"), program_plate_anew::Plate());
        const std::string show = program_commands::NewProjectShowing("plate.xjf", "plate.xjf");
        const program_process::Outcome saved = program_workspace_support::RunCommands(
            folder, "save.pxc", show + shown.commands + "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;

        program_plate_anew::Write(folder.Path("plate.xjf"), program_plate_anew::ResultsSwapped());
        const program_process::Outcome opened = program_workspace_support::RunCommands(
            folder, "open.pxc",
            "project open \"w.pxp\"\nexport image save \"opened.png\", png, 320, 240\n");
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(program_process::CountIn(opened.output, "WARNING"), 0u) << opened.output;
        const program_process::Outcome fresh = program_workspace_support::RunCommands(
            folder, "fresh.pxc",
            show + shown.commands + "export image save \"fresh.png\", png, 320, 240\n");
        ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
        EXPECT_EQ(program_reload_case::Apart(folder, "opened.png", "fresh.png"), 0);
    }
}

TEST_F(ProgramReloadResultsAnew, AReloadFindsItsResultsByIdAndName)
{
    m_window->resize(800, 600);
    m_window->show();
    for (const Shown& shown : kShown)
    {
        SCOPED_TRACE(shown.what);
        corvex_test::TempFolder folder("reload_results_anew");
        const std::string path = folder.Path("plate.xjf");
        program_plate_anew::Write(path, program_plate_anew::Plate());
        ASSERT_TRUE(OpenCase(path));
        RunAll(shown.commands);

        program_plate_anew::Write(path, program_plate_anew::ResultsSwapped());
        testing::internal::CaptureStderr();
        const unsigned reloaded = Run("database reload \"plate.xjf\"");
        Picture(folder.Path("reloaded.png"));
        const std::string out = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded & 16u, 0u) << out;
        EXPECT_EQ(program_process::CountIn(out, "WARNING"), 0u) << out;

        ASSERT_TRUE(OpenCase(path));
        RunAll(shown.commands);
        Picture(folder.Path("fresh.png"));
        EXPECT_EQ(program_reload_case::Apart(folder, "reloaded.png", "fresh.png"), 0);
        Run("project close");
    }
}
