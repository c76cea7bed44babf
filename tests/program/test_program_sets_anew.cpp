// A file written anew that lists its sets at other ids, or lost one: a
// workspace open and a reload show, colour and name the sets the case
// showed wherever the file now lists them, by the names the file gives
// them; a set that went is let go with one warning and the model drawn.
// The shown sets used to stay by id (another set shown), and a shown set
// the file lost failed the reload and left the view grey.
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

namespace test_program_sets_anew
{
struct Shown
{
    const char* what;
    const char* commands; // what the case shows of "Clamped edge"
};

const Shown kShown[] = {
    {"shown alone", "set select \"Clamped edge\"\nset showselectedonly\nset mode visible\n"},
    {"coloured", "set showsetcolors on\nset select \"Clamped edge\"\nset color 200 100 50\n"},
};

class ProgramReloadSetsAnew : public program_reload_case::CaseTest
{
  protected:
    // The picture after a reload over the file written anew, and the one of
    // a case made on that file, with the messages of the reload.
    std::string ReloadAndFresh(corvex_test::TempFolder& folder, const std::string& commands,
                               const std::string& anew, const std::string& freshCommands)
    {
        const std::string path = folder.Path("plate.xjf");
        program_plate_anew::Write(path, program_plate_anew::Plate());
        EXPECT_TRUE(OpenCase(path));
        RunAll(commands);
        program_plate_anew::Write(path, anew);
        testing::internal::CaptureStderr();
        const unsigned reloaded = Run("database reload \"plate.xjf\"");
        Picture(folder.Path("reloaded.png"));
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(reloaded & 16u, 0u) << out;
        EXPECT_TRUE(OpenCase(path));
        RunAll(freshCommands);
        Picture(folder.Path("fresh.png"));
        Run("project close");
        return out;
    }
};

using program_reload_case::Apart;
} // namespace test_program_sets_anew

using namespace test_program_sets_anew;

TEST(ProgramSetsAnew, AWorkspaceShowsItsSetsWhereverTheFileNowListsThem)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Shown& shown : kShown)
    {
        SCOPED_TRACE(shown.what);
        corvex_test::TempFolder folder("sets_anew");
        program_plate_anew::Write(folder.Path("plate.xjf"), program_plate_anew::Plate());
        const std::string show = program_commands::NewProjectShowing("plate.xjf", "plate.xjf");
        const program_process::Outcome saved = program_workspace_support::RunCommands(
            folder, "save.pxc", show + shown.commands + "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;

        program_plate_anew::Write(folder.Path("plate.xjf"), program_plate_anew::SetsSwapped());
        const program_process::Outcome opened = program_workspace_support::RunCommands(
            folder, "open.pxc",
            "project open \"w.pxp\"\nexport image save \"opened.png\", png, 320, 240\n");
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(program_process::CountIn(opened.output, "WARNING"), 0u) << opened.output;
        const program_process::Outcome fresh = program_workspace_support::RunCommands(
            folder, "fresh.pxc",
            show + shown.commands + "export image save \"fresh.png\", png, 320, 240\n");
        ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
        EXPECT_EQ(Apart(folder, "opened.png", "fresh.png"), 0);
    }
}

TEST_F(ProgramReloadSetsAnew, AReloadShowsItsSetsWhereverTheFileNowListsThem)
{
    m_window->resize(800, 600);
    m_window->show();
    for (const Shown& shown : kShown)
    {
        SCOPED_TRACE(shown.what);
        corvex_test::TempFolder folder("reload_sets_anew");
        const std::string out = ReloadAndFresh(folder, shown.commands,
                                               program_plate_anew::SetsSwapped(), shown.commands);
        EXPECT_EQ(program_process::CountIn(out, "WARNING"), 0u) << out;
        EXPECT_EQ(Apart(folder, "reloaded.png", "fresh.png"), 0) << out;
    }
}

TEST_F(ProgramReloadSetsAnew, ASetTheFileLostIsLetGoWithOneWarningAndTheModelDrawn)
{
    m_window->resize(800, 600);
    m_window->show();
    const Shown rows[] = {
        {"shown", "set select \"Clamped edge\"\nset showselectedonly\n"},
        {"not shown", ""},
    };
    for (const Shown& row : rows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("reload_set_lost");
        const std::string out =
            ReloadAndFresh(folder, row.commands, program_plate_anew::WithoutSets(), "");
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
        EXPECT_EQ(program_process::CountIn(out, "WARNING: Set \"Clamped edge\" of case \"Case "
                                                "1\" is not in \"plate.xjf\"; it is left out\n"),
                  1u)
            << out;
        EXPECT_EQ(program_process::CountIn(out, "WARNING"), 1u) << out;
        EXPECT_EQ(Apart(folder, "reloaded.png", "fresh.png"), 0) << out;
    }
}
