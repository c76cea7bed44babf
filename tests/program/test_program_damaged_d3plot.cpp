// A state database cut short: the program names the file, says it did not
// open, and passes on the reading kit's reason.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <iterator>
#include <string>

namespace test_program_damaged_d3plot
{
TEST(ProgramDamagedD3plot, TheOpenErrorAndTheKitsReasonArePrinted)
{
    std::ifstream in(corvex_test::DataPath("lsdyna/tube_d3plot"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 3000u);
    corvex_test::TempFolder folder("damaged_d3plot");
    const std::string family = folder.Path("d3plot");
    std::ofstream(family, std::ios::binary) << bytes.substr(0, 3000);
    const std::string commands = folder.Path("open.pxc");
    std::ofstream(commands) << "exitonerror on\nproject new\ndatabase add \"" << family
                            << "\"\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
    EXPECT_NE(run.output.find("Error opening \"" + family + "\": File open error"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("The file ends inside the geometry"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("added ("), std::string::npos) << run.output;
    // The error ends the run (and not the time limit).
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1000);
}
} // namespace test_program_damaged_d3plot
