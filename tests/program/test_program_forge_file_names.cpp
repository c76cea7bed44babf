// The "transvalor" sub-commands that take a file name take it as every
// other command does: quoted (a name with a blank or a comma) or not, and
// the file written or the grid kept is named without the quotes.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace test_program_forge_file_names
{
using program_exports_support::FolderEntries;
using program_exports_support::ReadFile;
using program_exports_support::WriteText;
} // namespace test_program_forge_file_names

using namespace test_program_forge_file_names;

TEST(ProgramForgeFileNames, QuotedNamesAreTheFilesAndGridsTheyName)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("forge_file_names");
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string command = "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string dir = folder.Dir() + "/fixtures/le/analysis";
    const std::string list = folder.Path("nodes, first.txt");
    const std::string cut = folder.Path("cut, a");
    ASSERT_TRUE(WriteText(folder.Path("names.pxc"),
                          "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" +
                              dir +
                              "/run.don\"\ncase activeselect\ncase database run.don\n"
                              "selection mode node\nselection node 2\n"
                              "transvalor exportnodelist \"" +
                              list +
                              "\"\n"
                              // the database's folder is the working one once it is added
                              "transvalor exportnodelist \"plain.txt\"\n"
                              "cutplane new\n"
                              "transvalor exportcutplaneboundaries \"" +
                              cut +
                              "\", 0\n"
                              "transvalor addmarkinggrid \"grids/plate\"\n"
                              // the name kept is the one unquoted
                              "transvalor deletemarkinggrid grids/plate\n"
                              "exit\n"));
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("names.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(list).rfind("Node-x\tNode-y\tNode-z\tNode-ID\tPart-name\n", 0), 0u)
        << run.output;
    EXPECT_NE(ReadFile(list).find("\t2\t"), std::string::npos) << ReadFile(list);
    EXPECT_EQ(ReadFile(dir + "/plain.txt"), ReadFile(list));
    EXPECT_FALSE(ReadFile(cut + "-001.txt").empty()) << run.output;
    EXPECT_NE(run.output.find("Adding marking grid: grids/plate\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Deleted marking grid: grids/plate\n"), std::string::npos)
        << run.output;
    for (const std::string& where : {folder.Dir(), dir})
        for (const std::string& name : FolderEntries(where))
            EXPECT_EQ(name.find('"'), std::string::npos) << where << ": " << name;
}
