// A workspace saved with a state animation, opened over its file written
// anew with a state left out and the others numbered otherwise: the
// animation's states are found by id while the file still gives the id the
// stored name, else by name, so the one warning names the state that went
// (not one still there under another id) and the animation runs over the
// states left, as one set up over them after the open does. By id alone it
// named "Time 1", which the file still holds.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <string>
#include <tuple>
#include <vector>

namespace test_program_workspace_animation_renumbered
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

// The plate example whose state records are the ones given, (id, step,
// name, reference value) each; the result steps stay as they are.
using StateRecord = std::tuple<int, int, const char*, const char*>;
std::string PlateWithStateRecords(const std::string& plate, const std::vector<StateRecord>& states)
{
    const size_t from = plate.find("*CORVEXSTATEINFO 1\n");
    const size_t to = plate.find("\n*", from + 1);
    if (from == std::string::npos || to == std::string::npos)
        return std::string();
    std::string block = "*CORVEXSTATEINFO 1\n";
    for (const StateRecord& state : states)
        block += "%STATE_ID " + std::to_string(std::get<0>(state)) + "\n%STEP " +
                 std::to_string(std::get<1>(state)) + "\n%STATE_NAME \"" + std::get<2>(state) +
                 "\"\n%REF_VALUE " + std::get<3>(state) + "\n%REF_TIME\n";
    return plate.substr(0, from) + block + plate.substr(to);
}

struct Renumbered
{
    const char* what;
    std::vector<StateRecord> states; // at the open
    const char* warning;
};

const Renumbered kRenumbered[] = {
    {"the first state gone, the others numbered from 1",
     {{1, 2, "Time 0.5", "0.5"}, {2, 3, "Time 0.75", "0.75"}, {3, 4, "Time 1", "1"}},
     "WARNING: State \"Time 0.25\" of the animation in \"View 1\" is not in \"plate.xjf\"; it "
     "runs over the 3 states left\n"},
    {"the third state gone, the last one numbered 3",
     {{1, 1, "Time 0.25", "0.25"}, {2, 2, "Time 0.5", "0.5"}, {3, 4, "Time 1", "1"}},
     "WARNING: State \"Time 0.75\" of the animation in \"View 1\" is not in \"plate.xjf\"; it "
     "runs over the 3 states left\n"},
};

TEST(ProgramWorkspaceAnimationRenumbered, TheStatesThatWentAreNamedAndTheRestAnimated)
{
    EXPORTS_REQUIRE_DISPLAY();
    const std::string plate = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(plate.empty());
    for (const Renumbered& row : kRenumbered)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("program-workspace-animation-renumbered");
        ASSERT_TRUE(WriteText(folder.Path("plate.xjf"), plate));
        ASSERT_TRUE(WriteText(folder.Path("save.pxc"),
                              std::string(kShowPlate) + "animation setup 1, 4, 1, off\n" +
                                  "animation stop\nproject saveas \"states.pxp\"\nexit\n"));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;

        const std::string written = PlateWithStateRecords(plate, row.states);
        ASSERT_FALSE(written.empty());
        ASSERT_TRUE(WriteText(folder.Path("plate.xjf"), written));
        // What an animation set up over the states left shows, in the
        // workspace as it opened (its camera is the one saved).
        ASSERT_TRUE(WriteText(folder.Path("fresh.pxc"),
                              "suppresserrordialog on\ncommandfilestoponerror off\n"
                              "project open \"states.pxp\"\nanimation setup 1, 3, 1, off\n" +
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
        EXPECT_EQ(program_process::CountIn(open.output, row.warning), 1u) << open.output;
        EXPECT_EQ(program_process::CountIn(open.output, "of the animation in"), 1u) << open.output;
        const program_process::Outcome fresh =
            program_process::RunCommandFile(folder.Dir(), folder.Path("fresh.pxc"));
        ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
        const std::string expected = ReadFile(folder.Path("fresh.gif"));
        ASSERT_GT(expected.size(), 1000u);
        EXPECT_TRUE(ReadFile(folder.Path("opened.gif")) == expected);
    }
}
} // namespace test_program_workspace_animation_renumbered
