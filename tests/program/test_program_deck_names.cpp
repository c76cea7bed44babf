// A user opens input decks and sees each block of elements under the name
// it was written with: blocks whose sections come in the other order, a
// section inside an instance, masses placed by instances and a kinematic
// coupling of instance nodes in an assembly of its own name, couplings of
// surfaces whose names hold the assembly's name. The program
// writes the model as text XJF and the element blocks are read back.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace test_program_deck_names
{
// The element labels of each element block of a text XJF export, by the
// block's name.
std::map<std::string, std::set<int>> BlocksByName(const std::string& path)
{
    std::map<std::string, std::set<int>> out;
    std::ifstream in(path);
    std::string line, block, name;
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            block.clear();
            continue;
        }
        if (line[0] == '*')
        {
            block = line.substr(0, line.find(' '));
            name.clear();
            continue;
        }
        if (block != "*ELEMENTS")
            continue;
        if (line.rfind("%NAME ", 0) == 0)
        {
            name = line.substr(6);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
            out[name];
        }
        else if (line[0] != '%')
            out[name].insert(std::stoi(line));
    }
    return out;
}

program_process::Outcome Open(const corvex_test::TempFolder& folder, const std::string& file,
                              const std::string& xjf)
{
    std::remove(xjf.c_str());
    const std::string commands = folder.Path("open.pxc");
    std::ofstream(commands) << "exitonerror on\nproject new\ndatabase add \"" << file
                            << "\"\ncase database \"" << file.substr(file.rfind('/') + 1)
                            << "\"\nexport datamodelxjf \"" << xjf << "\", 1, asc\nexit\n";
    return program_process::Run(folder.Dir(),
                                {QStringLiteral("-c"), QString::fromStdString(commands)});
}

using Blocks = std::map<std::string, std::set<int>>;

TEST(ProgramDeckNames, EachBlockOfADeckIsShownUnderItsOwnName)
{
    const struct
    {
        const char* what;
        std::string deck; // written here, or a file under tests/data when it ends in .inp
        Blocks blocks;
    } cases[] = {
        {"two blocks whose sections come in the other order",
         "*NODE\n1, 0., 0.\n2, 1., 0.\n3, 1., 1.\n4, 0., 1.\n5, 2., 0.\n6, 2., 1.\n"
         "*ELEMENT, TYPE=CPS4, ELSET=LEFT\n1, 1, 2, 3, 4\n"
         "*ELEMENT, TYPE=CPS4, ELSET=RIGHT\n2, 2, 5, 6, 3\n*MATERIAL, NAME=M\n*ELASTIC\n1., .3\n"
         "*SOLID SECTION, ELSET=RIGHT, MATERIAL=M\n1.\n*SOLID SECTION, ELSET=LEFT, MATERIAL=M\n1.\n",
         {{"LEFT", {1}}, {"RIGHT", {2}}}},
        {"the solver's deck: a section inside its instance",
         "abaqus/hex_C3D8.inp",
         {{"SOLIDSECTION TEST_INSTANCE.SET-TEST_PART", {1}}}},
        {"a section and a point mass of a part placed twice",
         "*PART, NAME=BRICK\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
         "5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n9, 2., 0., 0.\n"
         "*ELEMENT, TYPE=C3D8, ELSET=BODY\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
         "*ELEMENT, TYPE=MASS, ELSET=PM\n2, 9\n"
         "*SOLID SECTION, ELSET=BODY, MATERIAL=STEEL\n*MASS, ELSET=PM\n2.5\n*END PART\n"
         "*ASSEMBLY, NAME=ASM\n*INSTANCE, NAME=I-1, PART=BRICK\n*END INSTANCE\n"
         "*INSTANCE, NAME=I-2, PART=BRICK\n1., 0., 0.\n*END INSTANCE\n*END ASSEMBLY\n"
         "*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n",
         {{"SOLIDSECTION I-1.BODY", {1}},
          {"I-1.PM", {2}},
          {"SOLIDSECTION I-2.BODY", {1}},
          {"I-2.PM", {2}}}},
        {"a kinematic coupling of instance nodes to a set of assembly ASM",
         "*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2, ELSET=E\n1, 1, 2\n"
         "*END PART\n*ASSEMBLY, NAME=ASM\n*INSTANCE, NAME=I1, PART=P\n*END INSTANCE\n"
         "*NODE, NSET=RP\n100, 5., 5., 5.\n*KINEMATIC COUPLING, REF NODE=RP\nI1.1, 1, 3\n"
         "I1.2, 1, 3\n*END ASSEMBLY\n",
         /* the program leaves out the coupling's element of three nodes */
         {{"KINEMATICCOUPLING", {}}}},
        {"couplings of assembly A on surfaces whose names hold an A",
         "*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
         "5, 0.5, 0.5, 2.\n*ELEMENT, TYPE=S4\n1, 1, 2, 3, 4\n*NSET, NSET=RING\n1, 2, 3, 4\n"
         "*NSET, NSET=REF\n5\n*END PART\n*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I1, PART=P\n"
         "*END INSTANCE\n*INSTANCE, NAME=I2, PART=P\n 3., 0., 0.\n*END INSTANCE\n"
         "*SURFACE, TYPE=NODE, NAME=RingA\nI1.Ring\n*SURFACE, TYPE=NODE, NAME=LoadA\nI2.Ring\n"
         "*COUPLING, CONSTRAINT NAME=C1, REF NODE=I1.Ref, SURFACE=RingA\n"
         "*DISTRIBUTING, WEIGHTING METHOD=UNIFORM\n"
         "*COUPLING, CONSTRAINT NAME=K1, REF NODE=I2.Ref, SURFACE=LOADA\n*KINEMATIC\n1, 3\n"
         "*END ASSEMBLY\n",
         /* the program leaves out the couplings' elements of five nodes */
         {{"COUPLING A.C1", {}}, {"COUPLING A.K1", {}}}},
    };
    corvex_test::TempFolder folder("decknames");
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string deck = c.deck;
        if (deck.size() < 4 || deck.compare(deck.size() - 4, 4, ".inp") != 0)
        {
            deck = folder.Path("deck" + std::to_string(++serial) + ".inp");
            std::ofstream(deck, std::ios::binary) << c.deck;
        }
        else
            deck = corvex_test::DataPath(deck.c_str());
        const std::string xjf = folder.Path("model.xjf");
        const program_process::Outcome run = Open(folder, deck, xjf);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const Blocks got = BlocksByName(xjf);
        for (const auto& [name, labels] : c.blocks)
        {
            auto it = got.find(name);
            if (it == got.end())
                ADD_FAILURE() << "no block " << name;
            else
                EXPECT_EQ(it->second, labels) << name;
        }
    }
}
} // namespace test_program_deck_names
