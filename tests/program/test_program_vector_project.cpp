// A project with a vector result in use, saved and opened again by a
// command file: the settings never set (the filter and clamp ranges, saved
// as "0 0") open without an error line, and every vector value comes back
// as it was saved, the ones a command set included.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_process.h"
#include "program_project_values.h"

#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_vector_project
{

TEST(ProgramVectorProject, AVectorResultOpensAgainWithoutAnErrorAndKeepsItsValues)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-vector-project");
    const std::string model = corvex_test::DataPath(
        "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
    std::ofstream(folder.Path("save.pxc"))
        << "suppresserrordialog on\n"
           "exitonerror on\n"
           "project new\n"
           "database add \""
        << model
        << "\"\n"
           "case activeselect\n"
           "case database \"mode_solid_shell_bar.op2\"\n"
           "result vector \"Displacement - Vibration mode\"\n"
           "vector select ##1\n"
           "vector linewidth 3\n"
           "vector clamprange 0.25 0.75\n"
           // Absolute: a database added makes its folder the current one.
           "project saveas \""
        << folder.Path("first.pxp")
        << "\"\n"
           "exit\n";
    // Opened by a run of its own, as a user opens a saved project.
    std::ofstream(folder.Path("open.pxc"))
        << "suppresserrordialog on\n"
           "commandfilestoponerror off\n"
           "project open \""
        << folder.Path("first.pxp") << "\"\nproject saveas \"" << folder.Path("second.pxp")
        << "\"\nexit\n";
    const program_process::Outcome saved = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("save.pxc"))});
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    const program_process::Outcome opened = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("open.pxc"))});
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_NE(opened.output.find("Project opened successfully from file: "), std::string::npos)
        << opened.output;
    EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;

    using program_project_values::PropertyValues;
    const auto first = PropertyValues(folder.Path("first.pxp"), "Vector");
    const auto second = PropertyValues(folder.Path("second.pxp"), "Vector");
    ASSERT_TRUE(first.count(5) && first.count(9) && first.count(11)) << saved.output;
    EXPECT_EQ(first.at(5), "3");
    EXPECT_EQ(first.at(9), "0 0");
    EXPECT_NE(first.at(11), "0 0");
    EXPECT_EQ(second, first);
}

} // namespace test_program_vector_project
