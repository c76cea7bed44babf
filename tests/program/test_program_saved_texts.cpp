// What the program writes as text comes back as it was: a state's reference
// value written to a text XJF reads back to the same float (not six digits
// of it), and a name with characters beyond ASCII saved in a workspace opens
// again as the same name (UTF-8 in and out, not cut down to Latin-1).
#include <gtest/gtest.h>

#include "program_brick_block.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_saved_texts
{
using program_exports_support::ReadFile;

// The "%REF_VALUE" lines of a text XJF, in order.
std::vector<std::string> RefValues(const std::string& xjf)
{
    std::vector<std::string> values;
    std::istringstream in(xjf);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("%REF_VALUE ", 0) == 0)
            values.push_back(line.substr(11));
    return values;
}
} // namespace test_program_saved_texts

using namespace test_program_saved_texts;

TEST(ProgramSavedTexts, ReferenceValuesReadBackToTheSameFloat)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("saved_texts_ref");
    std::string block =
        program_brick_block::Block(2, [](int x, int y, int s) { return double(x + y + s); });
    // one third and a time of eight digits: six digits of either is another float
    const std::pair<const char*, const char*> times[] = {
        {"%REF_VALUE 1\n", "%REF_VALUE 0.33333334\n"},
        {"%REF_VALUE 2\n", "%REF_VALUE 1234.5677\n"}};
    for (const auto& t : times)
    {
        const size_t at = block.find(t.first);
        ASSERT_NE(at, std::string::npos) << t.first;
        block.replace(at, std::string(t.first).size(), t.second);
    }
    std::ofstream(folder.Path("block.xjf"), std::ios::binary) << block;
    // the view exports the state it shows
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "block.xjf", "",
                                           "result firststate\nexport xjf \"first.xjf\", asc\n"
                                           "result laststate\nexport xjf \"last.xjf\", asc\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(RefValues(ReadFile(folder.Path("first.xjf"))),
              std::vector<std::string>{"0.33333334"});
    EXPECT_EQ(RefValues(ReadFile(folder.Path("last.xjf"))), std::vector<std::string>{"1234.5677"});
}

TEST(ProgramSavedTexts, ANameBeyondAsciiOpensAgainFromTheWorkspace)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("saved_texts_name");
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    // u with diaeresis (Latin-1 has it) and the euro sign (Latin-1 has not)
    const std::string name = "St\xc3\xbctze \xe2\x82\xac"
                             "1";
    const program_process::Outcome saved = program_exports_support::RunOpened(
        folder, "plate.xjf", "",
        "part select \"Plate\"\npart rename \"" + name + "\"\nproject saveas \"named.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit)
        << "project open \"named.pxp\"\npart select \"" << name << "\"\nexit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_NE(opened.output.find("Selected part \"" + name + "\""), std::string::npos)
        << opened.output;
}
