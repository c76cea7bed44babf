// The report-builder commands in the program itself when no builder is
// installed beside it: each says why it could not send, the text with a
// "%" as typed, and the command file runs on to its end.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_report
{
TEST(ProgramReport, WithoutABuilderTheCommandsSayWhyAndTheFileRunsOn)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_report");
    std::ofstream(folder.Path("batch.pxc")) << "suppresserrordialog on\n"
                                               "commandfilestoponerror off\n"
                                               "project new\n"
                                               "database add \""
                                            << corvex_test::ExamplePath("plate.xjf")
                                            << "\"\n"
                                               "case activeselect\n"
                                               "case database plate.xjf\n"
                                               "reporter set %s 50% done\n"
                                               "rep addimage \"T\"\n"
                                               "pwd\n"
                                               "exit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))},
        60000);
    ASSERT_NE(run.exitCode, -1000) << run.output;
    EXPECT_NE(run.output.find("Error launching Corvex Report Builder: "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Error executing Report Builder command(1): set %s 50% done"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Situation capture failed"), std::string::npos) << run.output;
    // The line after them ran.
    EXPECT_NE(run.output.find(folder.Dir()), std::string::npos) << run.output;
}
} // namespace test_program_report
