// A property value typed in double quotes is the text between them, as any
// quoted command parameter is: the view's custom description is drawn
// without the quotes, and a plot is shown in the view named in quotes.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_process.h"
#include "program_project_values.h"

#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_quoted_values
{

TEST(ProgramQuotedValues, QuotedPropertyValuesLoseTheirQuotes)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-quoted-values");
    std::ofstream(folder.Path("quoted.pxc"))
        << "suppresserrordialog on\n"
           "commandfilestoponerror off\n"
           "view viewportcfg 4\n"
           "view select \"View 1\"\n"
           "view customdescriptiontext \"Run 2\"\n"
           "view select \"View 3\"\n"
           // A comma inside the quotes stays part of the text.
           "view customdescriptiontext \"Run 3, final\"\n"
           "view select \"View 4\"\n"
           "view customdescriptiontext Run 4\n"
           "plot new\n"
           "plot showinview \"View 2\"\n"
           "project saveas \""
        << folder.Path("quoted.pxp")
        << "\"\n"
           "exit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("quoted.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Illegal parameter value"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("plot showinview - Set to View 2"), std::string::npos)
        << run.output;

    using program_project_values::PropertyValues;
    const std::string project = folder.Path("quoted.pxp");
    const struct
    {
        const char* view;
        const char* description;
    } views[] = {{"View 1", "Run 2"}, {"View 3", "Run 3, final"}, {"View 4", "Run 4"}};
    for (const auto& v : views)
    {
        const auto values = PropertyValues(project, "View", v.view);
        ASSERT_TRUE(values.count(615)) << v.view << "\n" << run.output;
        EXPECT_EQ(values.at(615), v.description) << v.view;
    }
    // The plot's view is saved as the id of the view chosen, then the
    // choices; "View 2" has the id 2.
    const auto plot = PropertyValues(project, "Plot2D", "Plot");
    ASSERT_TRUE(plot.count(266)) << run.output;
    EXPECT_EQ(plot.at(266).rfind("2 ", 0), 0u) << plot.at(266);
    EXPECT_NE(plot.at(266).find("2:\"View 2\""), std::string::npos) << plot.at(266);
}

} // namespace test_program_quoted_values
