// A workspace saved with a state animation, opened over its file rewritten
// with fewer states: the animation runs over the states that are left,
// frame for frame as one set up over them, with one warning naming the
// states that went; with one state left it ends, saying so. It used to be
// dropped without a word beyond the case's own warning.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_workspace_views.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_workspace_views_states
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

const char* const kShowPlate = "suppresserrordialog on\ncommandfilestoponerror off\nproject new\n"
                               "database add \"plate.xjf\"\ncase activeselect\n"
                               "case database \"plate.xjf\"\nresult fringes \"Von Mises stress\"\n";
std::string Export(const char* name)
{
    return std::string("export anim gif \"") + name + ".gif\", 64, 64, 1, 0, off, 10\n";
}

struct Left
{
    const char* what;
    int states; // in the file at the open
    const char* warning;
    bool plays;
};

const Left kLeft[] = {
    {"two of four", 2,
     "WARNING: States \"Time 0.75\", \"Time 1\" of the animation in \"View 1\" are not in "
     "\"plate.xjf\"; it runs over the 2 states left\n",
     true},
    {"three of four", 3,
     "WARNING: State \"Time 1\" of the animation in \"View 1\" is not in \"plate.xjf\"; it "
     "runs over the 3 states left\n",
     true},
    {"one of four", 1,
     "WARNING: States \"Time 0.5\", \"Time 0.75\", \"Time 1\" of the animation in \"View 1\" "
     "are not in \"plate.xjf\"; the animation ended, one state is left\n",
     false},
};

TEST(ProgramWorkspaceViewsStates, AStateAnimationRunsOverTheStatesLeftInItsFile)
{
    EXPORTS_REQUIRE_DISPLAY();
    const std::string plate = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(plate.empty());
    for (const Left& left : kLeft)
    {
        SCOPED_TRACE(left.what);
        corvex_test::TempFolder folder("program-workspace-states");
        ASSERT_TRUE(WriteText(folder.Path("plate.xjf"), plate));
        ASSERT_TRUE(WriteText(folder.Path("save.pxc"),
                              std::string(kShowPlate) + "animation setup 1, 4, 1, off\n" +
                                  "project saveas \"states.pxp\"\nexit\n"));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;

        ASSERT_TRUE(WriteText(folder.Path("plate.xjf"),
                              program_workspace_views::PlateWithStates(plate, left.states)));
        // What an animation set up over the states left shows.
        ASSERT_TRUE(
            WriteText(folder.Path("fresh.pxc"), std::string(kShowPlate) + "animation setup 1, " +
                                                    std::to_string(left.states) + ", 1, off\n" +
                                                    Export("fresh") + "exit\n"));
        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              "suppresserrordialog on\ncommandfilestoponerror off\n"
                              "project open \"states.pxp\"\n" +
                                  Export("opened") + "exit\n"));
        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(open.exitCode, 0) << open.output;
        EXPECT_NE(open.output.find("Project opened successfully"), std::string::npos)
            << open.output;
        EXPECT_EQ(program_process::CountIn(open.output, left.warning), 1u) << open.output;
        EXPECT_EQ(program_process::CountIn(open.output, "of the animation in"), 1u) << open.output;
        // The animation's warning is the one: the case showing its states
        // says nothing of its own.
        EXPECT_EQ(program_process::CountIn(open.output, " not in \""), 1u) << open.output;
        if (left.plays)
        {
            const program_process::Outcome fresh =
                program_process::RunCommandFile(folder.Dir(), folder.Path("fresh.pxc"));
            ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
            const std::string expected = ReadFile(folder.Path("fresh.gif"));
            ASSERT_GT(expected.size(), 1000u);
            EXPECT_TRUE(ReadFile(folder.Path("opened.gif")) == expected);
        }
        else
            EXPECT_NE(open.output.find("No frames present in view"), std::string::npos)
                << open.output;
    }
}
} // namespace test_program_workspace_views_states
