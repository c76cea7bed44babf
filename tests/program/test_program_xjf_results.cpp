// Results of an XJF file as a user sees them: a displacement block that
// gives vectors by node ID for only some of a part's nodes moves exactly
// those nodes, whether they come first in the part or last (the view export
// writes the displaced positions back), and a scalar stored as vectors
// gives its history curve the same lengths its fringes show.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_program_xjf_results
{
using program_exports_support::ReadFile;

// A 4 x 1 strip of quads over nodes 1..5 (y = 0) and 6..10 (y = 1), with a
// displacement "Disp" whose one block holds the given vector lines.
std::string StripWithDisplacement(const std::string& kind, const std::string& vectors)
{
    return "*XJF-1.00\n\n"
           "*NODES 1\n%WITH_ID\n1 0 0 0\n2 1 0 0\n3 2 0 0\n4 3 0 0\n5 4 0 0\n"
           "6 0 1 0\n7 1 1 0\n8 2 1 0\n9 3 1 0\n10 4 1 0\n\n"
           "*ELEMENTS 1\n%NODES #1\n%NAME \"Strip\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
           "%QUADS\n1 1 2 7 6\n2 2 3 8 7\n3 3 4 9 8\n4 4 5 10 9\n\n"
           "*CORVEXGEOMETRY 1\n%NAME \"G\"\n%STEP 1\n%ELEMENTS\n1\n\n"
           "*CORVEXDISPLACEMENT 2\n%NAME \"Disp\"\n%RESULT_ID #2\n" +
           kind +
           "\n%STEP 1\n201\n\n"
           "*RESULTS 201\n%WITH_ID\n%DIMENSION 3\n%PER_NODE #1\n" +
           vectors + "\n";
}

TEST(ProgramXjfResults, ABlockForSomeNodesByIDMovesExactlyThoseNodes)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-displacement-half");
    // The nodes' displaced positions, nodes 1..10 in order, as the view
    // export writes them (absolute, without IDs).
    const std::string unmovedFirst = "0 0 0\n1 0 0\n2 0 0\n3 0 0\n4 0 0\n";
    const std::string unmovedSecond = "0 1 0\n1 1 0\n2 1 0\n3 1 0\n4 1 0\n";
    const struct
    {
        const char* name;
        const char* kind;
        const char* vectors;
        std::string positions;
    } cases[] = {
        {"first_absolute.xjf", "%ABSOLUTE", "1 0 3 0\n2 1 3 0\n3 2 3 0\n4 3 3 0\n5 4 3 0",
         "0 3 0\n1 3 0\n2 3 0\n3 3 0\n4 3 0\n" + unmovedSecond},
        {"second_absolute.xjf", "%ABSOLUTE", "6 0 4 0\n7 1 4 0\n8 2 4 0\n9 3 4 0\n10 4 4 0",
         unmovedFirst + "0 4 0\n1 4 0\n2 4 0\n3 4 0\n4 4 0\n"},
        {"second_relative.xjf", "%RELATIVE", "6 0 3 0\n7 0 3 0\n8 0 3 0\n9 0 3 0\n10 0 3 0",
         unmovedFirst + "0 4 0\n1 4 0\n2 4 0\n3 4 0\n4 4 0\n"},
        // Out of the part's order, and one ID the part does not hold.
        {"scattered_relative.xjf", "%RELATIVE", "9 0 2 0\n99 5 5 5\n2 0 -2 0",
         "0 0 0\n1 -2 0\n2 0 0\n3 0 0\n4 0 0\n0 1 0\n1 1 0\n2 1 0\n3 3 0\n4 1 0\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.Path(c.name), std::ios::binary)
            << StripWithDisplacement(c.kind, c.vectors);
        const std::string exported = folder.Path(std::string(c.name) + ".view.xjf");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, c.name, "",
            "result displacement \"Disp\"\nexport xjf \"" + exported + "\", asc, off\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string view = ReadFile(exported);
        EXPECT_NE(view.find("*RESULTS 1\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n" + c.positions +
                            "\n"),
                  std::string::npos)
            << view;
    }
}
// A quad whose scalar "Len" lists dimension-3 blocks: by position in state
// 1, by node ID (node 3 only) in state 2.
const char kLengths[] = "*XJF-1.00\n"
                        "*NODES 1\n%WITH_ID\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n"
                        "*ELEMENTS 1\n%NODES #1\n%NAME \"Quad\"\n%WITH_ID\n%MAP_NODE_IDS\n"
                        "%PART_ID 1\n%QUADS\n1 1 2 3 4\n"
                        "*CORVEXGEOMETRY 1\n%STEP 1\n%ELEMENTS\n1\n"
                        "*CORVEXSCALAR 4\n%NAME \"Len\"\n%RESULT_ID #4\n%STEP 1\n"
                        "%STEPNAME \"first\"\n501\n%STEP 2\n%STEPNAME \"second\"\n502\n"
                        "*RESULTS 501\n%DIMENSION 3\n%PER_NODE #1\n"
                        "3 4 0\n0 0 2\n6 8 0\n1 2 2\n"
                        "*RESULTS 502\n%WITH_ID\n%DIMENSION 3\n%PER_NODE #1\n3 0 5 12\n";

TEST(ProgramXjfResults, AScalarStoredAsVectorsGivesItsHistoryTheLengthsItsFringesShow)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-scalar-lengths");
    std::ofstream(folder.Path("lengths.xjf"), std::ios::binary) << kLengths;
    const std::string view = folder.Path("view.xjf");
    const std::string curve = folder.Path("curve.csv");
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "lengths.xjf", "",
        "result fringes \"Len\"\nexport xjf \"" + view +
            "\", asc, off\n"
            "plot new\ncurve new L3, history\ncurve itemspec node 3\ncurve yvalues \"Len\"\n"
            "plot select Plot\nplot exportdata \"" +
            curve + "\", L3, txt, ;, time;L3\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string fringes = ReadFile(view);
    EXPECT_NE(fringes.find("%DIMENSION 1\n%PER_NODE #1\n5\n2\n10\n3\n"), std::string::npos)
        << fringes;
    // Node 3: |(6, 8, 0)| in state 1, |(0, 5, 12)| in state 2.
    const std::string history = ReadFile(curve);
    EXPECT_NE(history.find("0;          10\n           1;          13\n"), std::string::npos)
        << history;
}
} // namespace test_program_xjf_results
