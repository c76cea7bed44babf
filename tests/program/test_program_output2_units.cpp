// An OUTPUT2 file whose parameter table names a unit system and the BTU
// mark opens in the program like one without the mark: its model is
// there to export.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"
#include "kit/vdm/nasop2_writer.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_output2_units
{
// Packs four characters into the low half of a 64-bit word in memory order, the upper half zero:
// on a little-endian machine "IN  " becomes 0x20204E49. The text must hold at least four bytes,
// hence the padding blanks at the calls.
uint64_t Chars(const char* four)
{
    uint32_t u = 0;
    std::memcpy(&u, four, 4);
    return u;
}

// grids 1..4, one triangle on 1 2 3, and the parameter table
std::vector<unsigned char> File(bool btu)
{
    nasop2writer::Writer w;
    w.label("NX10.1  ");
    w.table("GEOM1S  ", {w.grids({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 1)});
    // The triangle uses grids 1 to 3 and leaves grid 4 free, yet the test expects all four nodes
    // in the export.
    w.table("GEOM2S  ", {{5959, 59, 282, 7, 1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}});
    w.blockHead("PVT0    ");
    // One parameter takes five words: two for its name, the number 3, two for its text. The mark
    // appends five more, so the two files differ only there.
    std::vector<uint64_t> pvt = {Chars("UNIT"), Chars("SYS "), 3, Chars("LBF-"), Chars("IN  ")};
    if (btu)
        pvt.insert(pvt.end(), {Chars("UNIT"), Chars("BTU "), 3, Chars("YES "), Chars("    ")});
    w.logicalRaw(pvt);
    w.blockEnd();
    return w.b;
}

// lines of the node block of a text XJF file
int XjfNodes(const std::string& path)
{
    std::ifstream in(path);
    std::string line, block;
    int nodes = 0;
    while (std::getline(in, line))
    {
        // A blank line ends the block, and testing it first keeps line[0] valid. A header line
        // sets the block without being counted, and lines starting with % are passed over.
        if (line.empty())
            block.clear();
        else if (line[0] == '*')
            block = line.substr(0, line.find(' '));
        else if (line[0] != '%' && block == "*NODES")
            nodes++;
    }
    return nodes;
}

TEST(ProgramOutput2Units, BtuMarkedFileOpens)
{
    // Without a display the test is skipped, but under CI it fails, so it cannot drop out there
    // unnoticed.
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("op2units");
    for (bool btu : {false, true})
    {
        SCOPED_TRACE(btu);
        const std::string name = btu ? "pvtbtu.op2" : "pvt.op2";
        corvex_test::WriteBytes(folder.Path(name), File(btu));
        const std::string xjf = folder.Path(btu ? "btu.xjf" : "plain.xjf");
        const std::string commands = folder.Path("open.pxc");
        std::ofstream(commands) << "suppresserrordialog on\nexitonerror on\nproject new\n"
                                   "database add \""
                                << name << "\"\ncase database \"" << name
                                << "\"\nexport datamodelxjf \"" << xjf << "\", 1, asc\nexit\n";
        const program_process::Outcome run = program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("value= -"), std::string::npos) << run.output;
        // A file that was never written counts as 0 nodes, so this also catches a run that ends
        // with code 0 but exports nothing.
        EXPECT_EQ(XjfNodes(xjf), 4) << run.output;
    }
}
} // namespace test_program_output2_units
