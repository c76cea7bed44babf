// A user opens decks whose last line has no line end, as many writers and
// editors leave them: real files with their final line end taken off open
// through "database add" with every node and element of the whole file,
// and a deck really cut in its last record is refused with what was cut
// (a neutral file cut in a block opens what it holds whole).
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace test_program_lastline
{
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Bare(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Lines of the node and element blocks of a text XJF export.
void CountXjf(const std::string& path, int* nodes, int* elements)
{
    *nodes = *elements = 0;
    std::ifstream in(path);
    std::string line, block;
    while (std::getline(in, line))
    {
        if (line.empty())
            block.clear();
        else if (line[0] == '*')
            block = line.substr(0, line.find(' '));
        else if (line[0] != '%' && block == "*NODES")
            ++*nodes;
        else if (line[0] != '%' && block == "*ELEMENTS")
            ++*elements;
    }
}

// One run of the program: the file added as a database, its model exported
// as text XJF.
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

TEST(ProgramLastLine, DecksWithoutTheirLastLineEndOpenWhole)
{
    const struct
    {
        const char* file;    // under tests/data
        int nodes, elements; // as the independent readers count them
    } files[] = {
        {"abaqus/meshio-cylinder.inp", 199, 621}, // an element line last
        {"ansys/sector.cdb", 655, 105},           // "FINISH" last
        {"ansys/hypermesh.cdb", 105, 80},         // "FINISH", CR LF line ends
        {"nastran/generated/meshio-lbracket.bdf", 90, 36},
        {"unv/gmsh-lbracket.unv", -1, 54}, // the export adds the nodes of its groups
    };
    corvex_test::TempFolder folder("lastline");
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.file);
        const std::string source = corvex_test::DataPath(f.file);
        const std::string xjf = folder.Path("model.xjf");
        const program_process::Outcome whole = Open(folder, source, xjf);
        ASSERT_EQ(whole.exitCode, 0) << whole.output;
        int wholeNodes = 0, wholeElements = 0;
        CountXjf(xjf, &wholeNodes, &wholeElements);
        if (f.nodes > 0)
        {
            EXPECT_EQ(wholeNodes, f.nodes);
        }
        EXPECT_EQ(wholeElements, f.elements);

        const std::string bare = folder.Path(source.substr(source.rfind('/') + 1));
        std::ofstream(bare, std::ios::binary) << Bare(Slurp(source));
        const program_process::Outcome run = Open(folder, bare, xjf);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("cut short"), std::string::npos) << run.output;
        int nodes = 0, elements = 0;
        CountXjf(xjf, &nodes, &elements);
        EXPECT_EQ(nodes, wholeNodes);
        EXPECT_EQ(elements, wholeElements);
    }
}

TEST(ProgramLastLine, ADeckCutInItsLastElementIsRefused)
{
    corvex_test::TempFolder folder("lastcut");
    const std::string whole = Bare(Slurp(corvex_test::DataPath("abaqus/meshio-cylinder.inp")));
    ASSERT_EQ(whole.substr(whole.rfind('\n') + 1), "621,193,139,21,185");
    // the last tetrahedron keeps three of its four nodes
    const std::string cut = folder.Path("cylinder.inp");
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.rfind(','));
    const program_process::Outcome run = Open(folder, cut, folder.Path("model.xjf"));
    EXPECT_NE(run.exitCode, 0);
    // the program shows the kit's message as the kit wrote it
    EXPECT_NE(
        run.output.find("Last line cut short, the deck is incomplete, keyword= ELEMENT, line= " +
                        std::to_string(1 + std::count(whole.begin(), whole.end(), '\n'))),
        std::string::npos)
        << run.output;
    EXPECT_FALSE(std::ifstream(folder.Path("model.xjf")).good());
}

// A FEMAP neutral file of two quadrilaterals in its writer's layout: every
// block closed by its delimiter.
std::string FemapFile()
{
    std::string s = "   -1\n   100\na title\n8.3,\n   -1\n   -1\n   403\n";
    for (int i = 1; i <= 6; i++)
        s += std::to_string(i) + ",0,0,46,0,0,0,0,0,0,0," + std::to_string(i % 2) + "," +
             std::to_string((i - 1) / 2) + ",0.,0\n";
    s += "   -1\n   -1\n   404\n";
    for (int e = 1; e <= 2; e++)
        s += std::to_string(e) + ",124,1,17,4,1,0,0,0,0,0,0,0,0,0,0,0,0\n" +
             std::to_string(2 * e - 1) + "," + std::to_string(2 * e) + "," +
             std::to_string(2 * e + 2) + "," + std::to_string(2 * e + 1) +
             ",0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n"
             "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    return s + "   -1\n";
}

TEST(ProgramLastLine, NeutralFileWithoutItsLastLineEndOpensAndOneCutInABlockKeepsItsWholeRecords)
{
    corvex_test::TempFolder folder("lastneutral");
    const std::string bare = folder.Path("plate.neu");
    std::ofstream(bare, std::ios::binary) << Bare(FemapFile());
    const std::string xjf = folder.Path("model.xjf");
    const program_process::Outcome run = Open(folder, bare, xjf);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int nodes = 0, elements = 0;
    CountXjf(xjf, &nodes, &elements);
    EXPECT_EQ(nodes, 6);
    EXPECT_EQ(elements, 2);

    // the second element's node line and what follows it lost: the first
    // element opens, and the user hears what was cut and what was kept
    const std::string text = FemapFile();
    const std::string cut = folder.Path("cut.neu");
    std::ofstream(cut, std::ios::binary) << text.substr(0, text.rfind("3,4,6,5"));
    const program_process::Outcome kept = Open(folder, cut, xjf);
    ASSERT_EQ(kept.exitCode, 0) << kept.output;
    EXPECT_NE(kept.output.find("Block 404 not ended, the file is incomplete, line= 24, filename= " +
                               cut + "; 6 nodes, 1 element and 0 result vectors opened"),
              std::string::npos)
        << kept.output;
    CountXjf(xjf, &nodes, &elements);
    EXPECT_EQ(nodes, 6);
    EXPECT_EQ(elements, 1);
}
} // namespace test_program_lastline
