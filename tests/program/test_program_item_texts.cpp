// Item texts typed in a command file read their words as every value
// does, commas separating them: a distance annotation's ends given as
// "coordinate 4,5,6" and "node,3" are the point (4, 5, 6) and node 3, as
// the saved project shows.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_process.h"
#include "program_project_values.h"

#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_item_texts
{

TEST(ProgramItemTexts, CommasSeparateTheWordsOfAnItem)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-item-texts");
    std::ofstream(folder.Path("items.pxc"))
        << "suppresserrordialog on\n"
           "commandfilestoponerror off\n"
           "project new\n"
           "database add \""
        << corvex_test::ExamplePath("plate.xjf")
        << "\"\n"
           "case activeselect\n"
           "case database plate\n"
           "annotation new \"D\", distance\n"
           "annotation select \"D\"\n"
           "annotation distpos1 coordinate 4,5,6\n"
           "annotation distpos2 node,3\n"
           "project saveas \""
        << folder.Path("items.pxp")
        << "\"\n"
           "exit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("items.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"annotation distpos1 - Set to coordinate 4 5 6",
                             "annotation distpos2 - Set to node 3"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("Illegal parameter value"), std::string::npos) << run.output;

    const auto values =
        program_project_values::PropertyValues(folder.Path("items.pxp"), "Annotation", "D");
    ASSERT_TRUE(values.count(307) && values.count(308)) << run.output;
    // Type 11 and the point last; type 1, item 3 by id first.
    const std::string point = " 4.000000 5.000000 6.000000";
    EXPECT_EQ(values.at(307).rfind("11 ", 0), 0u) << values.at(307);
    ASSERT_GE(values.at(307).size(), point.size());
    EXPECT_EQ(values.at(307).substr(values.at(307).size() - point.size()), point)
        << values.at(307);
    EXPECT_EQ(values.at(308).rfind("1 -1 3 1 ", 0), 0u) << values.at(308);
}

} // namespace test_program_item_texts
