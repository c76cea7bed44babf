// "cutplane info" on planes through the unit cube's centre, as the command
// window prints it: the area is the cut polygon's own, on a slanted plane
// too, not its part along the display's byte-packed normal.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_program_cutplane_area
{
using program_exports_support::ReadFile;

TEST(ProgramCutplaneArea, TheInfoGivesTheCutPolygonsArea)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("cutplane-area");
    std::ofstream(folder.Path("cube.xjf"), std::ios::binary)
        << ReadFile(corvex_test::DataPath("program/unit_cube.xjf"));
    const struct
    {
        const char* normal;
        const char* area;
    } rows[] = {
        {"0 0 1", "1"},             // the square
        {"1 1 0", "1.41421"},       // a rectangle 1 by sqrt(2)
        {"1 1 1", "1.29904"},       // the regular hexagon, 3 sqrt(3) / 4
        {"-1 2 0.5", "1.14564"},    // an oblique plane, computed apart
    };
    std::string commands = "cutplane new\ncutplane point 0.5 0.5 0.5\n";
    for (const auto& row : rows)
        commands += std::string("cutplane normal ") + row.normal + "\ncutplane info\n";
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "cube.xjf", "", commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t from = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.normal);
        const size_t at = run.output.find("Area:", from);
        ASSERT_NE(at, std::string::npos) << run.output;
        const size_t end = run.output.find('\n', at);
        EXPECT_EQ(run.output.substr(at + 5, end - at - 5), row.area);
        from = end;
    }
}
} // namespace test_program_cutplane_area
