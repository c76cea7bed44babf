// "cutplane info" on planes through the unit cube's centre, as the command
// window prints it: the area is the cut polygon's own, on a slanted plane
// too, not its part along the display's byte-packed normal. A cut-plane-area
// curve stands each frame at its state's reference value: a mode at its
// frequency, a time step at its time.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The first column of a "plot exportdata" text with ";" between columns,
// its heading line left out.
std::vector<double> FirstColumn(const std::string& text)
{
    std::vector<double> x;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        if (line.find(';') != std::string::npos)
            x.push_back(std::strtod(line.substr(0, line.find(';')).c_str(), nullptr));
    return x;
}

TEST(ProgramCutplaneArea, TheTimeAxisTakesEachFramesReferenceValue)
{
    EXPORTS_REQUIRE_DISPLAY();
    const struct
    {
        const char* folder;
        const char* file;
        std::vector<double> x;
    } rows[] = {
        // Three vibration modes at their frequencies (the export writes
        // five significant digits).
        {"sol_101_elements_mode_solid_shell_bar",
         "mode_solid_shell_bar.op2",
         {71.268, 75.957, 125.79}},
        // Time steps at their times, as before.
        {"sol_101_elements_transient_solid_shell_bar",
         "transient_solid_shell_bar.op2",
         {0.0, 0.01, 0.02}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.file);
        corvex_test::TempFolder folder("cutplane-area-axis");
        const std::string source = std::string("nastran/") + row.folder + "/" + row.file;
        std::ofstream(folder.Path(row.file), std::ios::binary)
            << ReadFile(corvex_test::DataPath(source.c_str()));
        const std::string time = folder.Path("time.txt"), steps = folder.Path("steps.txt");
        const std::string commands = "animation setup 1, 3\n"
                                     "animation stop\n"
                                     "cutplane new P0\n"
                                     "plot new\n"
                                     "curve new A, cutplanearea\n"
                                     "plot select Plot\n"
                                     "plot exportdata \"" +
                                     time +
                                     "\", , txt, ;, t;A\n"
                                     "curve select A\n"
                                     "curve cutplaneaxis steps\n"
                                     "plot select Plot\n"
                                     "plot exportdata \"" +
                                     steps + "\", , txt, ;, s;A\n";
        const program_process::Outcome run =
            program_exports_support::RunOpened(folder, row.file, "", commands);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<double> x = FirstColumn(ReadFile(time));
        ASSERT_EQ(x.size(), row.x.size()) << ReadFile(time);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], row.x[i], 1e-6) << i;
        // On the steps axis the frames are counted from 1.
        EXPECT_EQ(FirstColumn(ReadFile(steps)), (std::vector<double>{1, 2, 3}));
    }
}
} // namespace test_program_cutplane_area
