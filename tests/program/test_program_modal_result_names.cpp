// The results of a modal OUTPUT2 file as the program lists them: the kit's
// " - Vibration mode" category is not part of a result's name, so the
// commands choose the results by their plain names.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace test_program_modal_result_names
{
using program_exports_support::ReadFile;

// The result names the database dump prints, in its "m_sName:" lines.
std::set<std::string> DumpedNames(const std::string& output)
{
    std::set<std::string> names;
    std::istringstream in(output);
    std::string line;
    const std::string key = "m_sName:";
    while (std::getline(in, line))
    {
        const size_t at = line.find(key);
        if (at == std::string::npos)
            continue;
        std::string name = line.substr(at + key.size());
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(" \r") + 1);
        names.insert(name);
    }
    return names;
}

TEST(ProgramModalResultNames, TheVibrationModeCategoryIsLeftOut)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("modal-result-names");
    std::ofstream(folder.Path("mode_solid_shell_bar.op2"), std::ios::binary)
        << ReadFile(corvex_test::DataPath(
               "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2"));
    // The commands report the result they chose by its full name.
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "mode_solid_shell_bar.op2", "",
                                           "internal dumpdbinfo\n"
                                           "result fringes \"1st Principal Stress\"\n"
                                           "result vector \"Displacement\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::set<std::string> names = DumpedNames(run.output);
    for (const char* name : {"Displacement", "Stress", "Reaction Force", "X Displacement",
                             "1st Principal Stress", "Strain and Curvature"})
        EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_NE(run.output.find("Selected vector \"Displacement\" for display as vectors"),
              std::string::npos)
        << run.output;
    std::string lower = run.output;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_EQ(lower.find("vibration mode"), std::string::npos) << run.output;
}
} // namespace test_program_modal_result_names
