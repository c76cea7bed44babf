// A user opens a NASTRAN deck whose pre-processor left component comments
// naming its parts: one of them with id 0 names no part, and the deck still
// opens with the names of the others.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>
#include <vector>

namespace test_program_nastran_names
{
const char* kDeck = "SOL 101\n"
                    "CEND\n"
                    "BEGIN BULK\n"
                    "GRID,1,,0.,0.,0.\n"
                    "GRID,2,,1.,0.,0.\n"
                    "GRID,3,,2.,0.,0.\n"
                    "GRID,4,,0.,1.,0.\n"
                    "GRID,5,,1.,1.,0.\n"
                    "GRID,6,,2.,1.,0.\n"
                    "$HMNAME COMP                   5\"Door\"\n"
                    "$HMNAME COMP                   6\"First\"\n"
                    "$HMNAME COMP                   6\"Renamed\"\n"
                    "$HMNAME COMP                   0\"Zero\"\n"
                    "CQUAD4,1,5,1,2,5,4\n"
                    "CQUAD4,2,6,2,3,6,5\n"
                    "PSHELL,5,1,0.1\n"
                    "PSHELL,6,1,0.1\n"
                    "MAT1,1,2.1e5,,0.3\n"
                    "ENDDATA\n";

// The %NAME lines of a text XJF export, in order.
std::vector<std::string> XjfNames(const std::string& path)
{
    std::vector<std::string> names;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("%NAME ", 0) == 0)
            names.push_back(line.substr(6));
    return names;
}

TEST(ProgramNastranNames, AComponentCommentOfIdZeroKeepsTheDeck)
{
    corvex_test::TempFolder folder("nasnames");
    const std::string deck = folder.Path("parts.bdf");
    std::ofstream(deck, std::ios::binary) << kDeck;
    const std::string xjf = folder.Path("parts.xjf");
    const std::string commands = folder.Path("open.pxc");
    std::ofstream(commands) << "exitonerror on\nproject new\ndatabase add \"" << deck
                            << "\"\ncase database \"parts.bdf\"\nexport datamodelxjf \"" << xjf
                            << "\", 1, asc\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("partid="), std::string::npos) << run.output;
    EXPECT_EQ(XjfNames(xjf), (std::vector<std::string>{"\"Door\"", "\"Renamed\""}));
}
} // namespace test_program_nastran_names
