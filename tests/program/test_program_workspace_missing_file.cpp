// A workspace whose analysis file was renamed since does not open, and
// says so: which file of which database is missing and where it was looked
// for, not that some file has an unsupported format.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_workspace_support.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace test_program_workspace_missing_file
{
using program_workspace_support::RunCommands;

TEST(ProgramWorkspaceMissingFile, ARenamedAnalysisFileIsNamedWithWhereItWasLookedFor)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("ws-missing-file");
    std::ofstream(folder.Path("p.xjf"), std::ios::binary)
        << program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"));
    // Saved under its full name, the workspace names the file beside it
    // as "p.xjf".
    const program_process::Outcome saved =
        RunCommands(folder, "save.pxc",
                    program_commands::NewProjectShowing("p.xjf", "p.xjf") + "project saveas \"" +
                        folder.Path("w.pxp") + "\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_EQ(std::rename(folder.Path("p.xjf").c_str(), folder.Path("q.xjf").c_str()), 0);

    const program_process::Outcome opened =
        RunCommands(folder, "open.pxc", "project open \"w.pxp\"\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_NE(opened.output.find("Error opening project file"), std::string::npos) << opened.output;
    EXPECT_EQ(opened.output.find("Unsupported file format"), std::string::npos) << opened.output;
    EXPECT_NE(opened.output.find("File not found"), std::string::npos) << opened.output;
    const std::string said = "Error loading databases: file not found: " + folder.Path("p.xjf") +
                             " (analysis file \"p.xjf\" of database \"p.xjf\", looked for from "
                             "the workspace's folder " +
                             folder.Dir() + ")";
    EXPECT_NE(opened.output.find(said), std::string::npos) << opened.output;
}
} // namespace test_program_workspace_missing_file
