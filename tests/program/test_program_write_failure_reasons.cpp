// Writes the system refuses, through the commands of the plots, the result
// sampling, the XJF dump and the forming reader's node list: each is an
// error line with the command's own text and the reason the system gave,
// and nothing is left in the folder it could not write.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "forming_analysis_files.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_write_failure_reasons
{
using namespace program_exports_support;

struct Refused
{
    const char* command;
    const char* says; // the error's own text with its reason, or the reason alone
};

std::string InFolder(std::string text, const std::string& folder)
{
    for (size_t at = text.find("<folder>"); at != std::string::npos; at = text.find("<folder>"))
        text.replace(at, 8, folder);
    return text;
}

// Each command's error, in order: an error line, and what it says on that
// line or in the details after it.
void ExpectErrors(const program_process::Outcome& run, const std::vector<Refused>& cases,
                  const std::string& folder)
{
    size_t from = 0;
    for (const Refused& c : cases)
    {
        SCOPED_TRACE(c.command);
        const std::string says = InFolder(c.says, folder);
        const size_t error = run.output.find("ERROR", from);
        const size_t at = run.output.find(says, from);
        EXPECT_NE(at, std::string::npos) << run.output;
        if (at == std::string::npos)
            continue;
        EXPECT_LT(error, at) << run.output;
        from = at + says.size();
    }
}

std::string Lines(const std::vector<Refused>& cases)
{
    std::string text;
    for (const Refused& c : cases)
        text += std::string(c.command) + "\n";
    return text;
}

TEST(ProgramWriteFailureReasons, EachWriteThatFailsSaysWhy)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("write-reasons");
    // The dump goes beside the file it reads: a folder stands there.
    std::filesystem::create_directory(folder.Path("plate.xjf.txt"));
    const std::vector<Refused> cases = {
        {"plot select P\nplot saveimage \"no such folder/p.png\", png",
         "Error saving 2D plot to file: no such folder/p.png: No such file or directory"},
        {"plot select P\nplot exportdata \"no such folder/d.txt\", , txt, {tab}",
         "Error exporting 2D plot data to file: no such folder/d.txt: No such file or directory"},
        {"result sample \"no such folder/s.txt\", 2, 2, 2",
         "Error writing to file: no such folder/s.txt: No such file or directory"},
        {"internal dumpxjf \"plate.xjf\", on", "Cannot write \"plate.xjf.txt\": it is a folder"},
    };
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing("plate.xjf", "plate.xjf")
        << "plot new P\ncurve new A, history\n"
        << Lines(cases) << "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    ExpectErrors(run, cases, folder.Dir());
    EXPECT_EQ(FolderEntries(folder.Path("plate.xjf.txt")).size(), 0u);
}

// The forming reader's sub-commands say what their file refused, not only
// that the command failed.
TEST(ProgramWriteFailureReasons, TheFormingReadersExportsSayWhy)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("write-reasons-forming");
    const std::string analysis = corvex_test::WriteFormingAnalysis(folder.Dir());
    ASSERT_FALSE(analysis.empty());
    const std::vector<Refused> cases = {
        {"transvalor exportnodelist \"<folder>/no such folder/n.txt\"",
         "Cannot write \"<folder>/no such folder/n.txt\": No such file or directory"},
    };
    const std::string commands =
        InFolder("selection mode node\nselection node 2\n" + Lines(cases), folder.Dir());
    // Opening the analysis moves the current folder to it: full paths.
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(analysis, "run.don") << commands << "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    ExpectErrors(run, cases, folder.Dir());
}

} // namespace test_program_write_failure_reasons
