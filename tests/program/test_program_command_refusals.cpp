// Commands run from a command file say what they did and why they refused:
// a viewport layout that is none of the six is refused, "set list" counts
// the elements the sets hold (also after a project round trip), the scalar
// region commands fill and empty a set the analysis file brings, and a
// project whose analysis file is gone names that file.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_exports_support.h"
#include "program_process.h"

#include <QStringList>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_command_refusals
{
// Runs the program twice on command files and judges it by its exit code and by what it prints.
// The first run fills, empties, lists and saves sets, and also saves a second project over its own
// copy of the plate. That copy is deleted between the runs, so the second run opens a project
// whose analysis file is gone. The order matters: the second run needs the project that the first
// one saved.
program_process::Outcome RunFile(const corvex_test::TempFolder& folder, const std::string& name,
                                 const std::string& text)
{
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the program reads the file.
    std::ofstream(folder.Path(name)) << text;
    return program_process::Run(folder.Dir(),
                                {QStringLiteral("-c"), QString::fromStdString(folder.Path(name))});
}

TEST(ProgramCommandRefusals, CommandsSayWhatTheyDidAndWhyTheyRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-command-refusals");
    const std::vector<uint8_t> plate = corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(plate.empty());
    corvex_test::WriteBytes(folder.Path("plate.xjf"), plate);
    // A second copy under its own name: deleting it later leaves the file behind sets.pxp alone.
    corvex_test::WriteBytes(folder.Path("lost.xjf"), plate);
    const std::string lostProject = folder.Path("lost.pxp");
    // Stopping on errors is off, so the refused commands do not end the run. The scalar region is
    // asked for twice: before "result fringes", when it must be refused, and after it, when it
    // must fill the set.
    const program_process::Outcome run = RunFile(
        folder, "refusals.pxc",
        "suppresserrordialog on\n"
        "commandfilestoponerror off\n"
        "view viewportcfg 2\n"
        "project new\n"
        "database add \"" +
            folder.Path("plate.xjf") +
            "\"\n"
            "case activeselect\n"
            "case database \"plate.xjf\"\n"
            "set select \"Clamped edge\"\n"
            "set addelementsinscalarregion 10, 40\n"
            "result fringes \"Von Mises stress\"\n"
            "set select \"Clamped edge\"\n"
            "set addelementsinscalarregion 10, 40\n"
            "set list\n"
            "set removeelementsinscalarregion 0, 50\n"
            "set list\n"
            "set new \"Mine\"\n"
            "selection element 1\n"
            "set addelements\n"
            "set list\n"
            "project saveas \"" +
            folder.Path("sets.pxp") +
            "\"\n"
            "project close\n"
            "project open \"" +
            folder.Path("sets.pxp") +
            "\"\n"
            "set list\n"
            "project new\n"
            "database add \"" +
            folder.Path("lost.xjf") +
            "\"\n"
            "case activeselect\n"
            "case database \"lost.xjf\"\n"
            "project saveas \"" +
            lostProject +
            "\"\n"
            "exit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const struct
    {
        // Looked for anywhere in the output, so the order of the messages is not tested. The range
        // 10 to 40 puts 19 elements in the set; 0 to 50 covers that range, so the removal leaves
        // 0.
        const char* text;
        bool shown;
    } lines[] = {
        {"Illegal viewport configuration \"2\": use 1, 2h, 2v, 3h, 3v or 4", true},
        {"Setting viewport configuration to 2", false},
        {"No fringes result is shown in the active case", true},
        {"Added elements to set \"Clamped edge\" in scalar-range [10.000000, 40.000000]", true},
        {"Set 1: ID 1, \"Clamped edge\", item type element, #items 19", true},
        {"Removed elements from set \"Clamped edge\" in scalar-range [0.000000, 50.000000]", true},
        {"Set 1: ID 1, \"Clamped edge\", item type element, #items 0", true},
        {"\"Mine\", item type element, #items 1\n", true},
        {"#items -1", false},
        {"#items 2147483647", false},
    };
    for (const auto& line : lines)
        EXPECT_EQ(run.output.find(line.text) != std::string::npos, line.shown)
            << line.text << "\n"
            << run.output;
    // The same set list after the round trip.
    const size_t first = run.output.find("\"Mine\", item type element, #items 1\n");
    // The first hit is the list printed before the save; the search from first + 1 needs another
    // one, from the reopened project. The newline that ends the text keeps "#items 1" from
    // matching "#items 19".
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(run.output.find("\"Mine\", item type element, #items 1\n", first + 1),
              std::string::npos)
        << run.output;

    // Only now, after the first run has saved lost.pxp, can the file go; std::remove returns 0 on
    // success.
    ASSERT_EQ(std::remove(folder.Path("lost.xjf").c_str()), 0);
    const program_process::Outcome open =
        RunFile(folder, "open.pxc",
                "suppresserrordialog on\n"
                "commandfilestoponerror off\n"
                "project open \"" +
                    lostProject + "\"\nexit\n");
    // The failed open is reported in the output, not by the exit code: the command file goes on to
    // its "exit".
    ASSERT_EQ(open.exitCode, 0) << open.output;
    EXPECT_NE(open.output.find("Error opening project file"), std::string::npos) << open.output;
    EXPECT_NE(open.output.find("Error loading databases: file not found: " +
                               folder.Path("lost.xjf")),
              std::string::npos)
        << open.output;
}
} // namespace test_program_command_refusals
