// An XJF series curve keeps its plot block and its variables by the names
// the file gives them: a workspace opened over the file written anew with
// a block and a series put before them, or a `plot reload` of it, reads the
// same series; a file that no longer lists the block names it in one
// warning and leaves the curve empty instead of reading the first block.
#include <gtest/gtest.h>

#include "gtest_stderr_capture.h"
#include "program_exports_support.h"
#include "program_window_fixture.h"
#include "program_workspace_support.h"


#include "corvex_test_env.h"

#include <string>
#include <utility>
#include <vector>

namespace test_program_xjf_series_names
{
using Series = std::pair<std::string, std::vector<int>>;

// Series are numbered from 1 in list order, while x counts from 0 within each series: {"a1", {1,
// 2, 3}} as the first entry gives "%SERIES 1", then the lines "0 1", "1 2" and "2 3". The blank
// line at the end separates the block from whatever is appended after it.
std::string Block(int number, const std::string& name, const std::vector<Series>& series)
{
    std::string text = "*2DPLOTSERIES " + std::to_string(number) + "\n%NAME \"" + name + "\"\n";
    for (size_t i = 0; i < series.size(); ++i)
    {
        text += "%SERIES " + std::to_string(i + 1) + "\n%SERIES_NAME \"" + series[i].first + "\"\n";
        for (size_t x = 0; x < series[i].second.size(); ++x)
            text += std::to_string(x) + " " + std::to_string(series[i].second[x]) + "\n";
    }
    return text + "\n";
}

const std::string kA = Block(1, "A", {{"a1", {1, 2, 3}}, {"a2", {4, 5, 6}}});

// Blocks "A" and "B"; with more, a block "Z" before "B" and a series "b0"
// before B's two; without B, "A" alone.
enum class Form
{
    kFirst,
    kMore,
    kWithoutB
};

// In kMore both numbers that could find the curve's data shift: "B" goes from block 2 to block 3
// and "b2" from its second series to its third. A lookup by number would land on "Z", or on "b1"
// with 10, 20, 30, so neither could pass for "b2".
std::string SeriesFile(Form form)
{
    switch (form)
    {
    case Form::kFirst:
        return "*XJF-1.00\n" + kA + Block(2, "B", {{"b1", {10, 20, 30}}, {"b2", {40, 50, 60}}});
    case Form::kMore:
        return "*XJF-1.00\n" + kA + Block(2, "Z", {{"z1", {7, 7, 7}}}) +
               Block(3, "B", {{"b0", {0, 0, 0}}, {"b1", {10, 20, 30}}, {"b2", {40, 50, 60}}});
    case Form::kWithoutB:
        return "*XJF-1.00\n" + kA;
    }
    // Reached only by a value outside the enumerators; every listed form returns from the switch.
    return "";
}

// The exported text of "b2": the x index, the tab asked for by {tab}, then 40, 50 and 60. The
// comparison is exact, so the padding counts too.
const char* const kB2 = "           0\t          40\n           1\t          50\n"
                        "           2\t          60\n";
// The file is named without its folder, even in the reload test, which opens it by its full path.
const char* const kGone =
    "Curve \"Curve 1\": plot block \"B\" is not in \"s.xjf\"; the curve is empty";

// The second series of the second block, so a fallback to the first block or the first series
// would change the exported numbers.
const char* const kChoose = "curve xjfblock \"B\"\ncurve yvaluesxjf \"b2\"\n";
const char* const kExport = "plot select \"s\"\nplot exportdata \"curve.txt\", , txt, {tab}\n";

struct Row
{
    const char* what;
    Form form;
};

// Both tests walk these rows: the first must export the same text as before, the second must warn
// and export nothing.
const Row kRows[] = {{"block and series moved", Form::kMore}, {"block gone", Form::kWithoutB}};

// Two separate program runs share one folder. The first chooses the series and saves the
// workspace, the second opens it after the data file was rewritten.
TEST(ProgramXjfSeriesNames, AWorkspaceFindsTheBlockAndSeriesByName)
{
    EXPORTS_REQUIRE_DISPLAY();
    using program_exports_support::ReadFile;
    using program_workspace_support::RunCommands;
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("xjf-series-names");
        ASSERT_TRUE(
            program_exports_support::WriteText(folder.Path("s.xjf"), SeriesFile(Form::kFirst)));
        const program_process::Outcome saved =
            RunCommands(folder, "save.pxc",
                        std::string("project new\nplot newxjf \"s.xjf\"\n") + kChoose + kExport +
                            "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;
        // Settles that the choice took effect before the file changes; otherwise a later mismatch
        // could not be put down to the lookup.
        ASSERT_EQ(ReadFile(folder.Path("curve.txt")), kB2);

        ASSERT_TRUE(program_exports_support::WriteText(folder.Path("s.xjf"), SeriesFile(row.form)));
        // Without this, an export that wrote nothing in the second run would leave the first run's
        // text to be compared.
        std::remove(folder.Path("curve.txt").c_str());
        // kChoose is left out here on purpose: the block and series names can come only from the
        // saved workspace.
        const program_process::Outcome opened =
            RunCommands(folder, "open.pxc", std::string("project open \"w.pxp\"\n") + kExport);
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
        if (row.form == Form::kWithoutB)
        {
            EXPECT_EQ(program_process::CountIn(opened.output, kGone), 1u) << opened.output;
            EXPECT_EQ(ReadFile(folder.Path("curve.txt")), "") << opened.output;
        }
        else
        {
            EXPECT_EQ(opened.output.find("WARNING"), std::string::npos) << opened.output;
            EXPECT_EQ(ReadFile(folder.Path("curve.txt")), kB2);
        }
    }
}

class ProgramXjfSeriesReload : public program_window_fixture::MainWindowTest
{
};

// Here the window stays open in this process, so the curve itself has to find its names again,
// with no workspace file involved.
TEST_F(ProgramXjfSeriesReload, APlotReloadFindsTheBlockAndSeriesByName)
{
    using program_exports_support::ReadFile;
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("xjf-series-reload");
        const std::string path = folder.Path("s.xjf");
        ASSERT_TRUE(program_exports_support::WriteText(path, SeriesFile(Form::kFirst)));
        ASSERT_EQ(Run("project new") & 16u, 0u);
        ASSERT_EQ(Run("plot newxjf \"" + path + "\"") & 16u, 0u);
        ASSERT_EQ(Run("curve xjfblock \"B\"") & 16u, 0u);
        ASSERT_EQ(Run("curve yvaluesxjf \"b2\"") & 16u, 0u);
        const std::string out = folder.Path("curve.txt");
        // The selection made here also serves the export after the reload, which does not select
        // the plot again.
        Run("plot select \"s\"");
        ASSERT_EQ(Run("plot exportdata \"" + out + "\", , txt, {tab}") & 16u, 0u);
        ASSERT_EQ(ReadFile(out), kB2);

        ASSERT_TRUE(program_exports_support::WriteText(path, SeriesFile(row.form)));
        // Starts after the set-up commands, so the text taken below holds only what the reload and
        // the second export print.
        corvex_test::StderrCapture messages;
        Run("plot reload");
        // The old export must go before the new one, or its text could pass as the result of the
        // reload.
        std::remove(out.c_str());
        Run("plot exportdata \"" + out + "\", , txt, {tab}");
        const std::string said = messages.Take();
        if (row.form == Form::kWithoutB)
        {
            EXPECT_EQ(program_process::CountIn(said, kGone), 1u) << said;
            EXPECT_EQ(ReadFile(out), "") << said;
        }
        else
        {
            EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
            EXPECT_EQ(ReadFile(out), kB2) << said;
        }
        // The fixture's window lasts for both rows, so the project is closed before this row's
        // folder goes out of scope.
        Run("project close");
    }
}
} // namespace test_program_xjf_series_names
