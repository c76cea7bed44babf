// A run killed while it wrote its results leaves the file cut short: the
// user opens it with "database add" and gets what came before the cut, with
// one message that names the part cut and what was opened, as a cut state
// family says how many states it kept. The OUTPUT2 file is the real solver
// file cut by the test; the neutral file is written here in its writer's
// layout (no real one may be kept).
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>
#include <vector>

namespace test_program_cut_results
{
using program_exports_support::ReadFile;

// The text XJF export without its export date, which differs between runs.
std::string WithoutDate(const std::string& xjf)
{
    const size_t at = xjf.find(" EXPORT_DATE:");
    if (at == std::string::npos)
        return xjf;
    return xjf.substr(0, at) + xjf.substr(xjf.find('\n', at));
}

// The file added and shown, its last state selected, the view exported.
program_process::Outcome OpenAndExport(corvex_test::TempFolder& folder, const std::string& file,
                                       const std::string& more = std::string())
{
    return program_exports_support::RunOpened(
        folder, file, "", "result laststate\n" + more + "export xjf \"" + file + ".xjf\", asc\n");
}

// Four quadrilateral nodes, one element, two output sets of one temperature
// vector each.
std::string NeutralWithResults()
{
    std::string s = "   -1\n   100\na title\n8.3,\n   -1\n   -1\n   403\n";
    for (int i = 1; i <= 4; i++)
        s += std::to_string(i) + ",0,0,46,0,0,0,0,0,0,0," + std::to_string((i - 1) % 2) + "," +
             std::to_string((i - 1) / 2) + ",0.,0\n";
    s += "   -1\n   -1\n   404\n1,124,1,17,4,1,0,0,0,0,0,0,0,0,0,0,0,0\n1,2,4,3,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0,0,0\n0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n"
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n   -1\n";
    const char* titles[2] = {"first", "second"};
    for (int set = 1; set <= 2; set++)
        s += "   -1\n   450\n" + std::to_string(set) + ",\n" + titles[set - 1] + "\n0,1,\n" +
             std::to_string(set) + ".,\n0,\n   -1\n";
    s += "   -1\n   451\n";
    for (int set = 1; set <= 2; set++)
    {
        s += std::to_string(set) + ",9,0,\nTemperature\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0\n"
                                   "0,0,0,0,0,0,0,0,0,0\n0,0,1,7,\n0,0,1,\n";
        for (int node = 1; node <= 4; node++)
            s += std::to_string(node) + "," + std::to_string(10 * set + node) + ".5,\n";
        s += "-1,0.,\n";
    }
    return s + "   -1\n";
}
} // namespace test_program_cut_results

using namespace test_program_cut_results;

// Cut inside a block head and inside a result table: the blocks before the
// cut open exactly as the file cut cleanly before the block does, and the
// cut is told once.
TEST(ProgramCutResults, AnOutput2FileCutShortOpensTheBlocksBeforeTheCut)
{
    EXPORTS_REQUIRE_DISPLAY();
    const std::vector<uint8_t> whole = corvex_test::ReadBytes(corvex_test::DataPath(
        "nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2"));
    ASSERT_EQ(whole.size(), 826160u);
    struct Case
    {
        const char* what;
        size_t cut, blockStart;
        const char* told;
    } cases[] = {
        // the second OUGV1 block's head, after its name
        {"head", 75692, 75652, "Data block 15 (OUGV1) is incomplete, filename= "},
        // the first OUGV1 table's records
        {"table", 60000, 44016, "Data block 14 (OUGV1) is incomplete, filename= "},
    };
    const char* const kept[] = {"; 14 whole data blocks opened", "; 13 whole data blocks opened"};
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        corvex_test::TempFolder folder("cut_results_op2");
        corvex_test::WriteBytes(folder.Path("cut.op2"),
                                std::vector<uint8_t>(whole.begin(), whole.begin() + (long)c.cut));
        corvex_test::WriteBytes(
            folder.Path("clean.op2"),
            std::vector<uint8_t>(whole.begin(), whole.begin() + (long)c.blockStart));
        const program_process::Outcome cut = OpenAndExport(folder, "cut.op2");
        ASSERT_EQ(cut.exitCode, 0) << cut.output;
        const std::string told = c.told + folder.Path("cut.op2") + kept[k++];
        EXPECT_EQ(program_process::CountIn(cut.output, told), 1u) << cut.output;
        EXPECT_NE(cut.output.find("Selected last state: \"Time (1, 21) 0.20000\""),
                  std::string::npos)
            << cut.output;
        const program_process::Outcome clean = OpenAndExport(folder, "clean.op2");
        ASSERT_EQ(clean.exitCode, 0) << clean.output;
        EXPECT_EQ(clean.output.find("is incomplete"), std::string::npos) << clean.output;
        const std::string shown = WithoutDate(ReadFile(folder.Path("cut.op2.xjf")));
        EXPECT_NE(shown.find("*ELEMENTS 7"), std::string::npos);
        EXPECT_EQ(shown, WithoutDate(ReadFile(folder.Path("clean.op2.xjf"))));
    }
}

// A neutral file cut inside the second output set's vector: the model and
// the first set's temperatures open, the vector cut is left out.
TEST(ProgramCutResults, ANeutralFileCutInItsResultsKeepsTheWholeOutputSets)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("cut_results_neutral");
    const std::string whole = NeutralWithResults();
    std::ofstream(folder.Path("cut.neu"), std::ios::binary)
        << whole.substr(0, whole.rfind("3,23.5"));
    const program_process::Outcome run =
        OpenAndExport(folder, "cut.neu", "result fringes \"Temperature\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(program_process::CountIn(
                  run.output, "Block 451 not ended, the file is incomplete, line= 61, filename= " +
                                  folder.Path("cut.neu") +
                                  "; 4 nodes, 1 element and 1 result vector opened"),
              1u)
        << run.output;
    // the first set is the last state: the second lost its only vector
    EXPECT_NE(run.output.find("Selected last state: \"Time (1, 1) 1.00000\""), std::string::npos)
        << run.output;
    const std::string xjf = ReadFile(folder.Path("cut.neu.xjf"));
    EXPECT_EQ(program_exports_support::Block(xjf, "*RESULTS 1"),
              (std::vector<std::string>{"%NO_ID", "%DIMENSION 1", "%PER_NODE #1", "11.5", "12.5",
                                        "14.5", "13.5"}));
}
