// A state family whose first member was cut short (a copy that lost its
// last bytes): the program opens the states before the cut and tells the
// user that the family is cut there, that the member after it is not read
// and how many whole states it kept, instead of opening a smaller model
// without a word.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace test_program_cut_first_member
{
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The states of a text XJF export of the data model.
int States(const std::string& xjf)
{
    std::ifstream in(xjf);
    std::string line;
    int states = 0;
    while (std::getline(in, line))
        states += line.rfind("%STATE_ID ", 0) == 0;
    return states;
}
} // namespace test_program_cut_first_member

using namespace test_program_cut_first_member;

TEST(ProgramCutFirstMember, OpensTheStatesBeforeTheCutAndSaysTheFamilyIsCut)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("cut_first_member");
    const std::string source = corvex_test::DataPath("") + "lsdyna/node_temperature/";
    const std::string first = Slurp(source + "d3plot");
    ASSERT_EQ(first.size(), 86016u);
    // whole, the family holds its 23 states in its second member
    std::ofstream(folder.Path("d3plot01"), std::ios::binary) << Slurp(source + "d3plot01");
    std::ofstream(folder.Path("run.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"d3plot\"\n"
           "case database \"d3plot\"\nexport datamodelxjf \"family.xjf\", 1, asc\nexit\n";
    std::ofstream(folder.Path("d3plot"), std::ios::binary) << first;
    const program_process::Outcome whole = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    EXPECT_EQ(whole.output.find("whole states opened"), std::string::npos) << whole.output;
    // the undeformed model and the 23 states of the run
    EXPECT_EQ(States(folder.Path("family.xjf")), 24);

    // the first member cut at 99 %, inside its part names
    std::ofstream(folder.Path("d3plot"), std::ios::binary)
        << first.substr(0, first.size() * 99 / 100);
    std::remove(folder.Path("family.xjf").c_str());
    const program_process::Outcome cut = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(cut.exitCode, 0) << cut.output;
    EXPECT_NE(cut.output.find("Part names are incomplete, filename= " + folder.Path("d3plot") +
                              "; the family is cut there, and the member after it is not read; 0 "
                              "whole states opened"),
              std::string::npos)
        << cut.output;
    EXPECT_EQ(States(folder.Path("family.xjf")), 1);
}
