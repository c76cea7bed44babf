// A project with a vector result in use, saved and opened again by a
// command file: the settings never set (the filter and clamp ranges, saved
// as "0 0") open without an error line, and every vector value comes back
// as it was saved, the ones a command set included.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_process.h"
#include "program_project_values.h"

#include <QImage>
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

// The absolute scale the stress vectors of this model get is about 1e-8:
// saved and opened again it is the same scale, and the arrows are drawn as
// before instead of vanishing with a scale of 0.
TEST(ProgramVectorProject, ASmallAbsoluteScaleComesBackWithItsArrows)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-vector-scale");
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
           "result vector \"1st Principal Stress - Vibration mode\"\n"
           "vector select ##1\n"
           "vector linewidth 3\n"
           "vector mode absolute\n"
           "export image save \""
        << folder.Path("before.png")
        << "\", png, 400, 400\n"
           "project saveas \""
        << folder.Path("first.pxp")
        << "\"\n"
           "exit\n";
    std::ofstream(folder.Path("open.pxc"))
        << "suppresserrordialog on\n"
           "commandfilestoponerror off\n"
           "project open \""
        << folder.Path("first.pxp") << "\"\nexport image save \"" << folder.Path("after.png")
        << "\", png, 400, 400\nproject saveas \"" << folder.Path("second.pxp") << "\"\nexit\n";
    const program_process::Outcome saved = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("save.pxc"))});
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    const program_process::Outcome opened = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("open.pxc"))});
    ASSERT_EQ(opened.exitCode, 0) << opened.output;

    using program_project_values::PropertyValues;
    const auto first = PropertyValues(folder.Path("first.pxp"), "Vector");
    const auto second = PropertyValues(folder.Path("second.pxp"), "Vector");
    ASSERT_TRUE(first.count(0) && first.count(2)) << saved.output;
    EXPECT_EQ(first.at(0), "absolute");
    const double scale = std::strtod(first.at(2).c_str(), nullptr);
    EXPECT_GT(scale, 0.0) << first.at(2);
    EXPECT_LT(scale, 1.0e-6) << first.at(2);
    ASSERT_TRUE(second.count(2)) << opened.output;
    EXPECT_EQ(second.at(2), first.at(2));

    // The same picture, arrows included.
    const QImage before(QString::fromStdString(folder.Path("before.png")));
    const QImage after(QString::fromStdString(folder.Path("after.png")));
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(after.size(), before.size());
    int differ = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differ += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

} // namespace test_program_vector_project
