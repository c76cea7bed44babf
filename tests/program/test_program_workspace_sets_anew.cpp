// A workspace opened over a file that numbers its sets anew: a set the user
// changed goes to the file's set of its name, a set of the user's own whose
// id the file now gives one of its sets moves to a free id, and the file's
// set of that id stays as the file gives it, with no warning.
#include <gtest/gtest.h>

#include "program_plate_anew.h"
#include "program_process.h"
#include "program_workspace_support.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace test_program_workspace_sets_anew
{
// "<name>:<count>" of every set `set list` printed last, sorted and
// space-separated.
std::string Listed(const std::string& output)
{
    const size_t last = output.rfind("Set 1:");
    const std::string tail = last == std::string::npos ? std::string() : output.substr(last);
    std::vector<std::string> sets;
    const std::regex line("Set [0-9]+(?:\\(\\*\\))?: ID -?[0-9]+, \"([^\"]*)\", item type "
                          "[a-z]+, #items ([0-9]+)");
    for (std::sregex_iterator it(tail.begin(), tail.end(), line), end; it != end; ++it)
        sets.push_back((*it)[1].str() + ":" + (*it)[2].str());
    std::sort(sets.begin(), sets.end());
    std::string listed;
    for (const std::string& set : sets)
        listed += (listed.empty() ? "" : " ") + set;
    return listed;
}

struct Row
{
    const char* what;
    const char* change; // the commands that change or make a set
    std::string file;   // the file written anew
    const char* listed; // the sets after the open, sorted
};
} // namespace test_program_workspace_sets_anew

using namespace test_program_workspace_sets_anew;

TEST(ProgramWorkspaceSetsAnew, AUsersSetDoesNotTakeTheFilesSetOfItsId)
{
    const Row rows[] = {
        {"a hand set whose id the file now gives its own set",
         "selection multiselect on\nselection element 2\nselection element 4\nset new \"S1\"\n"
         "set addelements\nselection clear\n",
         program_plate_anew::WithTopRow(0), "Clamped edge:5 S1:2 Top row:5"},
        {"a changed file set that the file now lists at another id",
         "set select \"Clamped edge\"\nselection element 21\nset removeelements\n"
         "selection clear\n",
         program_plate_anew::SetsSwapped(), "Clamped edge:4 Top row:5"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("workspace_sets_anew");
        program_plate_anew::Write(folder.Path("plate.xjf"), program_plate_anew::Plate());
        const program_process::Outcome saved = program_workspace_support::RunCommands(
            folder, "save.pxc",
            program_commands::NewProjectShowing("plate.xjf", "plate.xjf") + row.change +
                "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;

        program_plate_anew::Write(folder.Path("plate.xjf"), row.file);
        const program_process::Outcome opened = program_workspace_support::RunCommands(
            folder, "open.pxc", "project open \"w.pxp\"\nset select \"Top row\"\nset list\n");
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(Listed(opened.output), row.listed) << opened.output;
        EXPECT_EQ(program_process::CountIn(opened.output, "Selected set \"Top row\""), 1u)
            << opened.output;
        EXPECT_EQ(program_process::CountIn(opened.output, "WARNING"), 0u) << opened.output;
    }
}
