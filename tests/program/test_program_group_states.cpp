// The state commands choose among states: a load-case group entry, which the
// OUTPUT2 files list before their states, is a heading without data, so the
// first state is the first real one and a group's name finds no state.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_program_group_states
{
using program_exports_support::ReadFile;

TEST(ProgramGroupStates, FirstAndLastStateSkipTheLoadCaseEntries)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("group-states");
    const char* file = "transient_solid_shell_bar.op2";
    std::ofstream(folder.Path(file), std::ios::binary) << ReadFile(corvex_test::DataPath(
        "nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2"));
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, file, "",
        "result laststate\n"
        "result firststate\n"
        "result state \"Time (1, 2) 0.01000\"\n"
        // A group's name is no state's: the run ends on this error.
        "result state \"Load Case 1\"\n");
    const std::string& out = run.output;
    EXPECT_NE(out.find("Selected last state: \"Time (1, 21) 0.20000\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("Selected first state: \"Time (1, 1) 0.00000\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("Couldn't find any states matching \"Load Case 1\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("Selected state \"Time (1, 2) 0.01000\""), std::string::npos) << out;
    EXPECT_EQ(out.find("Error applying selected results"), std::string::npos) << out;
    EXPECT_EQ(out.find("Error reading state"), std::string::npos) << out;
}
} // namespace test_program_group_states
