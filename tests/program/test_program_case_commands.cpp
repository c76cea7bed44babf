// Command files that lean on the active case, as a user runs them: the
// variables that stand for the case's database, state, picked node and
// part; a state list written as the animation set-up writes it; secondary
// files with blanks in their names, opened without the case losing the
// state it shows.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace test_program_case_commands
{
using program_exports_support::ReadFile;

const char* const kModes = "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";

void CopyModes(const std::string& to)
{
    std::ofstream(to, std::ios::binary) << ReadFile(corvex_test::DataPath(kModes));
}

program_process::Outcome RunCommands(corvex_test::TempFolder& folder, const std::string& commands)
{
    std::ofstream(folder.Path("batch.pxc")) << "suppresserrordialog on\n"
                                               "exitonerror on\n"
                                               "project new\n"
                                            << commands << "exit\n";
    return program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
}

bool Said(const program_process::Outcome& run, const std::string& text)
{
    return run.output.find(text) != std::string::npos;
}

TEST(ProgramCaseCommands, VariablesStandForTheActiveCase)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("case-variables");
    ASSERT_EQ(mkdir(folder.Path("run1").c_str(), 0755), 0);
    CopyModes(folder.Path("run1/modes.op2"));
    const program_process::Outcome run =
        RunCommands(folder, "plot new none=$(DatabaseFileName);$(CurrentStateName);"
                            "$(SelectedPartName);$(SelectedNodeID)\n"
                            "database add \"run1/modes.op2\"\n"
                            "case activeselect\n"
                            "case database \"modes.op2\"\n"
                            "plot new $(DatabaseFileName)\n"
                            "cd ..\n"
                            "cd $(DatabaseFolder)\n"
                            "result state 3\n"
                            "plot new S=$(CurrentStateID) N=$(CurrentStateName) "
                            "I=$(CurrentStateIndex)\n"
                            "part select ##2\n"
                            "selection node 3\n"
                            "plot new P=$(SelectedPartName) N=$(SelectedNodeID)\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Before the case has a database, each stands for its fallback.
    EXPECT_TRUE(Said(run, "Added new plot \"none=;;<no part>;-1\"")) << run.output;
    EXPECT_TRUE(Said(run, "Added new plot \"modes.op2\"")) << run.output;
    EXPECT_TRUE(Said(run, "Working directory set to: " + folder.Path("run1") + "/\n"))
        << run.output;
    // The third state of the file has the id 1002; its name holds the
    // separator and stays one parameter.
    EXPECT_TRUE(Said(run, "Added new plot \"S=1002 N=Frequency (1, 3) 125.78723 I=3\""))
        << run.output;
    EXPECT_TRUE(Said(run, "Added new plot \"P=Part 2 N=3\"")) << run.output;
}

// The list of ticked states the dialog hands on is logged as it came, every
// name in quotes; run again, it sets up the same states.
TEST(ProgramCaseCommands, AStateListAsTheSetupDialogWritesItRunsAgain)
{
    EXPORTS_REQUIRE_DISPLAY();
    EXPORTS_REQUIRE(corvex_test::Capture("/usr/bin/python3 -c 'import PIL' 2>&1 && echo ok", true) ==
                        "ok",
                    "python3-pil");
    corvex_test::TempFolder folder("case-setupman");
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    const struct
    {
        const char* list;
        const char* gif;
        const char* frames;
    } cases[] = {
        {"\"Time 0.25\" \"Time 1\", off, ", "two.gif", "2"},
        {"\"Time 0.25\" \"Time 0.75\" \"Time 1\", off, ", "three.gif", "3"},
        {"\"Time 0.5\" Time", "none.gif", ""},
    };
    std::string commands = "database add \"plate.xjf\"\n"
                           "case activeselect\n"
                           "case database \"plate.xjf\"\n";
    for (const auto& c : cases)
        if (c.frames[0])
            commands += std::string("animation setupman ") + c.list + "\nexport anim gif \"" +
                        folder.Path(c.gif) + "\", 200, 150, 1, 0, off, 10\n";
    // A name that is no state's is not a state.
    commands += std::string("commandfilestoponerror off\nexitonerror off\nanimation setupman ") +
                cases[2].list + "\n";
    const program_process::Outcome run = RunCommands(folder, commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& c : cases)
    {
        if (!c.frames[0])
            continue;
        SCOPED_TRACE(c.list);
        EXPECT_EQ(corvex_test::Capture("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                       "print(Image.open(sys.argv[1]).n_frames)\" '" +
                                           folder.Path(c.gif) + "'",
                                       true),
                  c.frames);
    }
    EXPECT_TRUE(Said(run, "Error setting up animation. An animation needs at least two states"))
        << run.output;
}

// Secondary files named with blanks, one or two in the list; the case goes
// on showing the state it was given.
TEST(ProgramCaseCommands, SecondaryFilesWithBlanksOpenAndTheCaseKeepsItsState)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("case-secondary");
    CopyModes(folder.Path("my model.op2"));
    CopyModes(folder.Path("second file.op2"));
    CopyModes(folder.Path("plain.op2"));
    const std::string second = "\"" + folder.Path("second file.op2") + "\"";
    const program_process::Outcome run =
        RunCommands(folder, "database add \"my model.op2\"\n"
                            "case activeselect\n"
                            "case database \"my model.op2\"\n"
                            "result state 3\n"
                            "plot new before=$(CurrentStateID)\n"
                            "database opensecondary \"my model\", " +
                                second +
                                "\n"
                                "plot new one=$(CurrentStateID)\n"
                                "database opensecondary \"my model\", " +
                                folder.Path("plain.op2") + " " + second + "\n" +
                                "plot new two=$(CurrentStateID)\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Said(run, "Added new plot \"before=1002\"")) << run.output;
    EXPECT_EQ(run.output.find("does not exist"), std::string::npos) << run.output;
    EXPECT_TRUE(Said(run, "Added new plot \"one=1002\"")) << run.output;
    EXPECT_TRUE(Said(run, "Added new plot \"two=1002\"")) << run.output;
}

} // namespace test_program_case_commands
