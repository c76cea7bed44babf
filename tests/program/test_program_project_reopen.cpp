// A saved project opened again says nothing false: a history curve whose
// case the active view does not show keeps its node and draws the values it
// drew before, and a shown vector comes back with its settings, without an
// ERROR line on the way.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"
#include "program_project_values.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_project_reopen
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramProjectReopen, CurvesAndVectorsComeBackWithoutFalseErrors)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-project-reopen");
    const std::string model = corvex_test::DataPath(
        "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
    const std::string saved = folder.Path("saved.pxp");
    const std::string again = folder.Path("again.pxp");
    std::ofstream(folder.Path("reopen.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(model, "mode_solid_shell_bar.op2")
        << "result fringes \"X Displacement\"\n"
           "result vector \"Displacement\"\n"
           "vector linewidth 3\n"
           "plot new \"P1\"\n"
           "curve new \"C1\", history\n"
           "curve itemspec node 1\n"
           "curve yvalues \"X Displacement\"\n"
           "plot select \"P1\"\n"
           "plot exportdata \""
        << folder.Path("before.txt")
        << "\", , txt, {tab}\n"
           // The active view shows an empty case when the project is saved,
           // so it does when it is opened again.
           "view case \"Case 2\"\n"
           "project saveas \""
        << saved
        << "\"\n"
           "project close\n"
           "project open \""
        << saved
        << "\"\n"
           "plot select \"P1\"\n"
           "plot exportdata \""
        << folder.Path("after.txt")
        << "\", , txt, {tab}\n"
           "project saveas \""
        << again
        << "\"\n"
           "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("reopen.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Project opened successfully"), std::string::npos) << run.output;

    // Three modes: the curve's values at node 1 as before.
    const std::string before = ReadAll(folder.Path("before.txt"));
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 3) << before;
    EXPECT_EQ(ReadAll(folder.Path("after.txt")), before) << run.output;

    using program_project_values::PropertyValues;
    const auto curveSaved = PropertyValues(saved, "Curve", "C1");
    const auto curveAgain = PropertyValues(again, "Curve", "C1");
    ASSERT_TRUE(curveSaved.count(350)) << run.output;
    EXPECT_EQ(curveAgain, curveSaved);
    const auto vectorSaved = PropertyValues(saved, "Vector");
    ASSERT_FALSE(vectorSaved.empty()) << run.output;
    EXPECT_EQ(PropertyValues(again, "Vector"), vectorSaved);
}

} // namespace test_program_project_reopen
