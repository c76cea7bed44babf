// A user opens an input deck whose nodes stand at places given by
// *PARAMETER expressions, and sees them where the expressions put them:
// "10 - 2" and "3 + 4" are a difference and a sum, and a parameter given a
// new value keeps the last one. The program writes the model as text XJF
// and the node coordinates are read back.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace test_program_deck_parameters
{
// The coordinates of the nodes of the first node block of a text XJF
// export, by label.
std::map<int, std::array<double, 3>> NodesOf(const std::string& path)
{
    std::map<int, std::array<double, 3>> out;
    std::ifstream in(path);
    std::string line;
    bool nodes = false;
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            if (nodes && !out.empty())
                break;
            continue;
        }
        if (line[0] == '*')
        {
            nodes = line.rfind("*NODES", 0) == 0;
            continue;
        }
        if (!nodes || line[0] == '%')
            continue;
        std::istringstream fields(line);
        int label = 0;
        std::array<double, 3> x{};
        if (fields >> label >> x[0] >> x[1] >> x[2])
            out[label] = x;
    }
    return out;
}

TEST(ProgramDeckParameters, NodesStandWhereTheExpressionsPutThem)
{
    corvex_test::TempFolder folder("deckparams");
    const std::string deck = folder.Path("param.inp");
    std::ofstream(deck, std::ios::binary)
        << "*Heading\n parameter expressions\n*Parameter\n p = 10 - 2\n q = 3 + 4\n"
           " r = 1\n r = (p - 2) * 2\n*Node\n1, <p>, <q>, 0.\n2, 0., 0., <r>\n"
           "*Element, type=T3D2\n1, 1, 2\n";
    const std::string xjf = folder.Path("param.xjf");
    const std::string commands = folder.Path("open.pxc");
    std::ofstream(commands) << "exitonerror on\nproject new\ndatabase add \"" << deck
                            << "\"\ncase database \"param.inp\"\nexport datamodelxjf \"" << xjf
                            << "\", 1, asc\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto nodes = NodesOf(xjf);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes.at(1), (std::array<double, 3>{8., 7., 0.}));
    EXPECT_EQ(nodes.at(2), (std::array<double, 3>{0., 0., 12.}));
}
} // namespace test_program_deck_parameters
