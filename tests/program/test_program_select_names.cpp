// The select commands of the object classes, run from a command file, take
// names that hold blanks, separated by commas and in quotes as the
// workspace trees log them: only the objects named are selected, and the
// property set next reaches only those, as the saved projects show.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "../app/particle_block.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"
#include "program_project_values.h"

#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_select_names
{

TEST(ProgramSelectNames, NamesWithBlanksSelectOnlyTheObjectsNamed)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-select-names");
    const std::string model = corvex_test::DataPath(
        "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
    std::ofstream(folder.Path("block.xjf")) << particle_block::BlockText(false);
    std::ofstream(folder.Path("names.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(model, "mode_solid_shell_bar.op2")
        // Seven parts "Part 1" .. "Part 7": the word "Part" alone names
        // every one of them.
        << "part select \"Part 3\"\n"
           "part color 10 20 30\n"
           "part select Part 5, \"Part 6\"\n"
           "part linewidth 3\n"
           "case new\n"
           "case new\n"
           "case select \"New Case (2)\"\n"
           "case shownodenumbers on\n"
           // Absolute: a database added makes its folder the current one.
           "project saveas \""
        << folder.Path("parts.pxp")
        << "\"\n"
           "project new\n"
           "database add \""
        << folder.Path("block.xjf")
        << "\"\n"
           "case activeselect\n"
           "case database block\n"
           "particletrace new \"Trace A\", basic\n"
           "particletrace new \"Trace B\", basic\n"
           "particletrace select \"Trace B\"\n"
           "particletrace unselect \"Trace B\"\n"
           "particletrace select \"Trace A\"\n"
           "particletrace color 10 20 30\n"
           "project saveas \""
        << folder.Path("traces.pxp")
        << "\"\n"
           "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("names.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"Selected part \"Part 3\"", "Selected 2 parts",
                             "Selected case \"New Case (2)\""})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("Ambigous"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;

    using program_project_values::PropertyValues;
    const std::string parts = folder.Path("parts.pxp");
    struct Expected
    {
        const char* tag;
        const char* name;
        int property;
        bool set; // holds the value the commands gave
        const char* value;
    };
    const Expected expected[] = {
        {"Part", "Part 3", 68, true, "10 20 30"},  {"Part", "Part 1", 68, false, "10 20 30"},
        {"Part", "Part 4", 68, false, "10 20 30"}, {"Part", "Part 5", 65, true, "3"},
        {"Part", "Part 6", 65, true, "3"},         {"Part", "Part 3", 65, false, "3"},
        {"Part", "Part 7", 65, false, "3"},        {"Case", "New Case (2)", 551, true, "on"},
        {"Case", "New Case", 551, false, "on"},    {"Case", "Case 1", 551, false, "on"},
    };
    for (const Expected& e : expected)
    {
        const auto values = PropertyValues(parts, e.tag, e.name);
        ASSERT_TRUE(values.count(e.property)) << e.name << " " << e.property;
        EXPECT_EQ(values.at(e.property) == e.value, e.set)
            << e.name << " " << e.property << " = " << values.at(e.property);
    }
    const std::string traces = folder.Path("traces.pxp");
    const auto a = PropertyValues(traces, "ParticleTrace", "Trace A");
    const auto b = PropertyValues(traces, "ParticleTrace", "Trace B");
    ASSERT_TRUE(a.count(1754) && b.count(1754)) << run.output;
    EXPECT_EQ(a.at(1754), "10 20 30");
    EXPECT_NE(b.at(1754), "10 20 30");
}

} // namespace test_program_select_names
