// "database createphaseresponse" from a command file: a step count below one
// is refused with a message that names it, and nothing is written.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <QFile>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_phase_response
{
// Runs the program on a command file once per refused step count and judges it by exit code,
// output and the files left behind. NeedDisplay gates the test: without DISPLAY it returns false
// and the test skips, but under CI it first records a failure, so a missing display cannot pass
// there as a mere skip.
bool NeedDisplay()
{
    if (std::getenv("DISPLAY") && std::getenv("DISPLAY")[0])
        return true;
    if (std::getenv("CI"))
        ADD_FAILURE() << "no X display under CI";
    return false;
}

TEST(ProgramPhaseResponse, StepCountsBelowOneAreRefusedAndWriteNothing)
{
    if (!NeedDisplay())
        GTEST_SKIP() << "no X display";
    for (const char* steps : {"0", "-3"})
    {
        // A fresh folder for each count, so a file left by one run cannot influence the check of
        // the next.
        corvex_test::TempFolder folder("program-phase");
        {
            std::ifstream in(corvex_test::ExamplePath("plate.xjf"), std::ios::binary);
            std::ofstream(folder.Path("plate.xjf"), std::ios::binary) << in.rdbuf();
        }
        // The temporary stream closes at the end of this statement, so the commands are on disk
        // before the program starts.
        std::ofstream(folder.Path("batch.pxc"))
            << "suppresserrordialog on\n"
               "commandfilestoponerror off\n"
               "project new\n"
               "database add \"plate.xjf\"\n"
               "case activeselect\n"
               "case database \"plate.xjf\"\n"
               "database createphaseresponse "
            << steps << ", off, on, off, zero\nexit\n";
        const program_process::Outcome run = program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
        // The refusal must not end the run as a failure: the batch still reaches its exit command.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("Invalid number of phase steps: ") + steps +
                                  ". At least one step is needed."),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("Error exporting"), std::string::npos) << run.output;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Path("zero.xjf")))) << steps;
    }
}
} // namespace test_program_phase_response
