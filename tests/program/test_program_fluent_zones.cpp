// A Fluent case of two cell zones with its data file, as a user opens it
// (the folder's case and data read as time steps): each zone's cells show
// their own pressure and temperature, although a section of the interior
// faces lies between the two pressures and one of the wall between the two
// temperatures. The text XJF export of each shown result holds the values.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_fluent_zones
{
// The values of every "*RESULTS" block of a text XJF export, in order.
std::vector<std::string> ResultValues(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> values;
    std::string line;
    bool inside = false;
    while (std::getline(in, line))
    {
        if (line.rfind("*RESULTS ", 0) == 0)
            inside = true;
        else if (line.empty() || line[0] == '*')
            inside = false;
        else if (inside && line[0] != '%')
            values.push_back(line);
    }
    return values;
}
} // namespace test_program_fluent_zones

using namespace test_program_fluent_zones;

TEST(ProgramFluentZones, EachCellZoneShowsItsOwnFieldValues)
{
    corvex_test::TempFolder folder("fluentzones");
    for (const char* name : {"two-zones.cas", "two-zones.dat"})
        std::filesystem::copy_file(corvex_test::DataPath((std::string("fluent/") + name).c_str()),
                                   folder.Path(name));
    const std::string commands = folder.Path("zones.pxc");
    std::ofstream(commands) << "suppresserrordialog on\nexitonerror on\nproject new\n"
                               "internal pchtest multifluent on\n"
                               "database add \"two-zones.cas\"\ncase activeselect\n"
                               "case database \"two-zones.cas\"\n"
                               "result fringes \"Pressure\"\nexport xjf \"pressure.xjf\", asc\n"
                               "result fringes \"Temperature\"\n"
                               "export xjf \"temperature.xjf\", asc\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // cells 1-4 of zone 2, then cells 5-8 of zone 5
    EXPECT_EQ(ResultValues(folder.Path("pressure.xjf")),
              (std::vector<std::string>{"101", "102", "103", "104", "105", "106", "107", "108"}))
        << run.output;
    EXPECT_EQ(ResultValues(folder.Path("temperature.xjf")),
              (std::vector<std::string>{"301", "302", "303", "304", "305", "306", "307", "308"}))
        << run.output;
}
