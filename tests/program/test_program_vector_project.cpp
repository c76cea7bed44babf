// A project with a vector result in use, saved and opened again by a
// command file: the settings never set (the filter and clamp ranges, saved
// as "0 0") open without an error line, and every vector value comes back
// as it was saved, the ones a command set included, a tiny absolute scale
// as well.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"
#include "program_project_values.h"

#include <QImage>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_vector_project
{

// The model's vector result set up by the lines given and saved as
// first.pxp; opened by a run of its own, as a user opens a saved project,
// with the lines of afterOpen, then saved as second.pxp.
class ProgramVectorProject : public ::testing::Test
{
  protected:
    void SetUp() override { EXPORTS_REQUIRE_DISPLAY(); }
    void SaveAndOpen(const char* result, const std::string& settings, const std::string& afterOpen)
    {
        const std::string model = corvex_test::DataPath(
            "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
        std::ofstream(folder.Path("save.pxc"))
            << program_commands::Start(program_commands::OnError::Exit)
            << program_commands::NewProjectShowing(model, "mode_solid_shell_bar.op2")
            << "result vector \"" << result << "\"\nvector select ##1\n"
            << settings
            // Absolute: a database added makes its folder the current one.
            << "project saveas \"" << folder.Path("first.pxp") << "\"\nexit\n";
        std::ofstream(folder.Path("open.pxc"))
            << program_commands::Start(program_commands::OnError::GoOn) << "project open \""
            << folder.Path("first.pxp") << "\"\n"
            << afterOpen << "project saveas \"" << folder.Path("second.pxp") << "\"\nexit\n";
        saved = program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        opened = program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
    }
    std::string Image(const char* name) const
    {
        return "export image save \"" + folder.Path(name) + "\", png, 400, 400\n";
    }

    corvex_test::TempFolder folder{"program-vector-project"};
    program_process::Outcome saved;
    program_process::Outcome opened;
};

TEST_F(ProgramVectorProject, AVectorResultOpensAgainWithoutAnErrorAndKeepsItsValues)
{
    ASSERT_NO_FATAL_FAILURE(
        SaveAndOpen("Displacement", "vector linewidth 3\nvector clamprange 0.25 0.75\n", ""));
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
TEST_F(ProgramVectorProject, ASmallAbsoluteScaleComesBackWithItsArrows)
{
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(
        "1st Principal Stress", "vector linewidth 3\nvector mode absolute\n" + Image("before.png"),
        Image("after.png")));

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
