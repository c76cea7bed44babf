// "set list" gives each set's item count as the set holds it: a set whose
// file gives no count is read to count it, and one that cannot be read says
// its count is unknown rather than printing the placeholder -1 or the largest
// integer as if they were counts.
#include <gtest/gtest.h>

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_program_set_counts
{
using program_exports_support::ReadFile;

// The plate with its set's stated count taken out, and its items (when
// unreadable) pointed at an element block the file does not have.
std::string Plate(bool unreadable)
{
    std::string s = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    const size_t set = s.find("*SET 1\n");
    const size_t count = s.find("%TOTAL_NUM_ITEMS 5\n", set);
    const size_t block = s.find("%BLOCK #1\n", set);
    if (set == std::string::npos || count == std::string::npos || block == std::string::npos)
        return std::string();
    if (unreadable)
        s.replace(block, 10, "%BLOCK #9\n");
    return s.erase(count, 19);
}
} // namespace test_program_set_counts

using namespace test_program_set_counts;

TEST(ProgramSetCounts, ASetListsTheCountItHoldsOrSaysItIsUnknown)
{
    EXPORTS_REQUIRE_DISPLAY();
    const struct
    {
        bool unreadable;
        const char* listed;
    } cases[] = {{false, "#items 5\n"}, {true, "#items unknown\n"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.listed);
        corvex_test::TempFolder folder("set_counts");
        const std::string plate = Plate(c.unreadable);
        ASSERT_FALSE(plate.empty());
        std::ofstream(folder.Path("plate.xjf"), std::ios::binary) << plate;
        std::ofstream(folder.Path("list.pxc"))
            << program_commands::Start(program_commands::OnError::GoOn) << "set list\nexit\n";
        const program_process::Outcome run = program_process::Run(
            folder.Dir(), {QString::fromStdString(folder.Path("plate.xjf")), QStringLiteral("-c"),
                           QString::fromStdString(folder.Path("list.pxc"))});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Set 1: ID 1, \"Clamped edge\", item type element, " +
                                  std::string(c.listed)),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("#items -1"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("#items 2147483647"), std::string::npos) << run.output;
    }
}
