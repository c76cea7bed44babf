// A file written anew that lost its first state and numbers the others
// from 1: a workspace open and a reload show the state the case showed by
// its name, whatever id the file gives it now; a state that went gives way
// to the nearest with one warning. They used to show the state now at the
// stored id in silence.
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

namespace test_program_states_anew
{
struct Row
{
    const char* shown; // the state the case shows before
    const char* now;   // the state it shows after
    const char* said;  // the one warning, none when empty
};

const Row kRows[] = {
    {"Time 0.5", "Time 0.5", ""},
    {"Time 1", "Time 1", ""},
    {"Time 0.25", "Time 0.5",
     "WARNING: State \"Time 0.25\" of case \"Case 1\" is not in \"plate.xjf\"; the case shows "
     "\"Time 0.5\" instead\n"},
};

// Pictures of one state: the workspace's camera was framed over the file's
// old first state, a few hundred pixels off a view framed anew; another
// state of the plate is thousands of pixels apart.
const int kSameState = 1000;

class ProgramReloadStatesAnew : public program_reload_case::CaseTest
{
};
using program_reload_case::Apart;
} // namespace test_program_states_anew

using namespace test_program_states_anew;

TEST(ProgramStatesAnew, AWorkspaceShowsItsStatesByTheirNames)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.shown);
        corvex_test::TempFolder folder("states_anew");
        program_plate_anew::Write(folder.Path("plate.xjf"), program_plate_anew::Plate());
        const std::string show = program_commands::NewProjectShowing("plate.xjf", "plate.xjf");
        const program_process::Outcome saved = program_workspace_support::RunCommands(
            folder, "save.pxc",
            show + "result state \"" + row.shown + "\"\nproject saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;

        program_plate_anew::Write(folder.Path("plate.xjf"), program_plate_anew::StatesRenumbered());
        const program_process::Outcome opened = program_workspace_support::RunCommands(
            folder, "open.pxc",
            "project open \"w.pxp\"\nexport image save \"opened.png\", png, 320, 240\n");
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(program_process::CountIn(opened.output, "WARNING"),
                  std::string(row.said).empty() ? 0u : 1u)
            << opened.output;
        if (!std::string(row.said).empty())
        {
            EXPECT_EQ(program_process::CountIn(opened.output, row.said), 1u) << opened.output;
        }
        const program_process::Outcome fresh = program_workspace_support::RunCommands(
            folder, "fresh.pxc",
            show + "result state \"" + row.now +
                "\"\nexport image save \"fresh.png\", png, 320, 240\n");
        ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
        const int apart = Apart(folder, "opened.png", "fresh.png");
        EXPECT_GE(apart, 0);
        EXPECT_LT(apart, kSameState);
    }
}

TEST_F(ProgramReloadStatesAnew, AReloadShowsItsStatesByTheirNames)
{
    m_window->resize(800, 600);
    m_window->show();
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.shown);
        corvex_test::TempFolder folder("reload_states_anew");
        const std::string path = folder.Path("plate.xjf");
        program_plate_anew::Write(path, program_plate_anew::Plate());
        ASSERT_TRUE(OpenCase(path));
        ASSERT_EQ(Run(std::string("result state \"") + row.shown + "\"") & 16u, 0u);
        program_plate_anew::Write(path, program_plate_anew::StatesRenumbered());
        testing::internal::CaptureStderr();
        const unsigned reloaded = Run("database reload \"plate.xjf\"");
        Picture(folder.Path("reloaded.png"));
        const std::string out = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded & 16u, 0u) << out;
        EXPECT_EQ(program_process::CountIn(out, "WARNING"), std::string(row.said).empty() ? 0u : 1u)
            << out;
        if (!std::string(row.said).empty())
        {
            EXPECT_EQ(program_process::CountIn(out, row.said), 1u) << out;
        }
        ASSERT_TRUE(OpenCase(path));
        ASSERT_EQ(Run(std::string("result state \"") + row.now + "\"") & 16u, 0u);
        Picture(folder.Path("fresh.png"));
        Run("project close");
        const int apart = Apart(folder, "reloaded.png", "fresh.png");
        EXPECT_GE(apart, 0);
        EXPECT_LT(apart, kSameState) << out;
    }
}
