// A state family whose run was killed before its end: the program opens the
// states that are whole and tells the user which state was cut and in which
// file, instead of refusing the whole family.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace test_program_cut_state_family
{
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace test_program_cut_state_family

using namespace test_program_cut_state_family;

TEST(ProgramCutStateFamily, OpensTheWholeStatesAndSaysWhatWasCut)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("cut_state_family");
    const std::string source = corvex_test::DataPath("") + "lsdyna/tube/";
    const std::string states = Slurp(source + "d3plot01");
    ASSERT_GT(states.size(), 1000u);
    std::ofstream(folder.Path("d3plot"), std::ios::binary) << Slurp(source + "d3plot");
    std::ofstream(folder.Path("d3plot01"), std::ios::binary) << states.substr(0, states.size() / 2);
    std::ofstream(folder.Path("run.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"d3plot\"\n"
           "case database \"d3plot\"\nexport xjf \"cut.xjf\", asc\nexit\n";
    const program_process::Outcome outcome = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("is incomplete, filename= " + folder.Path("d3plot01")),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("whole states opened"), std::string::npos) << outcome.output;
    EXPECT_FALSE(Slurp(folder.Path("cut.xjf")).empty());
}
