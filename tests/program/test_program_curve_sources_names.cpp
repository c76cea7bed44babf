// A history curve keeps its result and its states by the names the file
// gave them beside their ids: a workspace opened, or a reload, over the
// plate written anew with its results or states numbered otherwise reads
// the same result at the same states; a state the file lost is named in one
// warning and the curve shows the states left.
#include <gtest/gtest.h>

#include "gtest_stderr_capture.h"
#include "program_exports_support.h"
#include "program_window_fixture.h"
#include "program_workspace_support.h"

#include "NGGlobals.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <string>

namespace test_program_curve_sources_names
{
// Takes the text of the example plate, rewrites its results or its states, and checks that a
// history curve made on the old text exports the right rows on the new one. Both tests walk the
// same table of rewrites, expected exports and warnings. One saves a workspace in one run of the
// program and opens it in another; the other reloads the database in a window of the test's own
// process. In both, the export made before the rewrite is checked first, as the baseline for the
// later one.
std::string Plate()
{
    return program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"));
}

// Changes the first match only. When the text is not found, the assertion marks the test failed
// and leaves this function alone; the caller goes on with its text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

enum class Rewrite
{
    // "Von Mises stress" at result id 3, a "Temperature" of 5000 and more
    // at its id 1.
    kResultsSwapped,
    // The first state gone, the others numbered from 1.
    kStatesRenumbered
};

// Gives the whole plate text with one rewrite applied; the mesh and the stress values stay as they
// were, so a curve that finds its source again must show its old numbers.
std::string Rewritten(Rewrite rewrite)
{
    std::string text = Plate();
    if (rewrite == Rewrite::kResultsSwapped)
    {
        // The pattern takes in the name line, so that only the id of this result changes. That
        // frees id 1 for the temperature below.
        Replace(text, "%NAME \"Von Mises stress\"\n%RESULT_ID #1",
                "%NAME \"Von Mises stress\"\n%RESULT_ID #3");
        // A curve that went by the old id 1 would read 5001 at node 1 in each state, far from the
        // stresses 30 to 120.
        std::string block = "*CORVEXSCALAR 3\n%NAME \"Temperature\"\n%RESULT_ID #1\n";
        std::string results;
        for (int s = 1; s <= 4; ++s)
        {
            char time[16];
            // %g drops trailing zeros: the times come out as 0.25, 0.5, 0.75 and 1.
            std::snprintf(time, sizeof time, "%g", 0.25 * s);
            // The last line of each step is the number of the results block that holds its values:
            // step 2 points to block 302, written below.
            block += "%STEP " + std::to_string(s) + "\n%STEPNAME \"Load step " + std::to_string(s) +
                     "\"\n%STEPTIME " + time + "\n" + std::to_string(300 + s) + "\n";
            results += "\n*RESULTS " + std::to_string(300 + s) +
                       "\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n";
            for (int n = 1; n <= 36; ++n)
                results += std::to_string(n) + " " + std::to_string(5000 + n) + "\n";
        }
        // The marker is put back after the new blocks, since Replace takes it out.
        Replace(text, "*CORVEXSTATEINFO 1", block + results + "\n*CORVEXSTATEINFO 1");
        return text;
    }
    // The part from the state list up to the first set is cut out and written anew with three
    // states.
    const size_t from = text.find("*CORVEXSTATEINFO 1");
    const size_t to = text.find("*SET 1");
    EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
    std::string states = "*CORVEXSTATEINFO 1\n";
    const char* names[3] = {"Time 0.5", "Time 0.75", "Time 1"};
    const char* values[3] = {"0.5", "0.75", "1"};
    // Ids start at 1 again but steps at 2: state 1 is now step 2, "Time 0.5". A curve that went by
    // ids would take it for the old first state.
    for (int i = 0; i < 3; ++i)
        states += "%STATE_ID " + std::to_string(i + 1) + "\n%STEP " + std::to_string(i + 2) +
                  "\n%STATE_NAME \"" + names[i] + "\"\n%REF_VALUE " + values[i] + "\n%REF_TIME\n";
    return text.substr(0, from) + states + "\n" + text.substr(to);
}

const char* const kCurve = "plot new P\n"
                           "curve new H, history\n"
                           "curve itemspec node 1\n"
                           "curve yvalues \"Von Mises stress\"\n";
// Exports are compared as text, so the column widths and the tab count too. The stress at node 1
// grows by 30 with each quarter of time.
const char* const kAll = "        0.25\t          30\n         0.5\t          60\n"
                         "        0.75\t          90\n           1\t         120\n";
const char* const kLeft = "         0.5\t          60\n        0.75\t          90\n"
                          "           1\t         120\n";
const char* const kStateGone = "Curve \"H\": state \"Time 0.25\" is not in \"plate.xjf\"; the "
                               "curve shows the states left";

struct Row
{
    const char* what;
    Rewrite rewrite;
    // The whole export expected once the file is rewritten.
    const char* expected;
    const char* warning; // null: none
};

const Row kRows[] = {{"results swapped", Rewrite::kResultsSwapped, kAll, nullptr},
                     {"states renumbered", Rewrite::kStatesRenumbered, kLeft, kStateGone}};

// With a warning expected, it must come exactly once; without one, the output may hold no warning
// at all, whatever it is about.
void ExpectSaid(const std::string& out, const Row& row)
{
    if (row.warning)
        EXPECT_EQ(program_process::CountIn(out, row.warning), 1u) << out;
    else
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
}

TEST(ProgramCurveSourcesNames, AWorkspaceFindsTheCurvesResultAndStatesByName)
{
    EXPORTS_REQUIRE_DISPLAY();
    using program_exports_support::ReadFile;
    using program_workspace_support::RunCommands;
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("curve-sources-names");
        ASSERT_TRUE(program_exports_support::WriteText(folder.Path("plate.xjf"), Plate()));
        const std::string exportData = "plot select P\nplot exportdata \"c.txt\", , txt, {tab}\n";
        const program_process::Outcome saved =
            RunCommands(folder, "save.pxc",
                        program_commands::NewProjectShowing("plate.xjf", "plate.xjf") + kCurve +
                            exportData + "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        ASSERT_EQ(ReadFile(folder.Path("c.txt")), kAll) << saved.output;

        // Written over the same path after the save, so the workspace finds the new text where it
        // left the old.
        ASSERT_TRUE(
            program_exports_support::WriteText(folder.Path("plate.xjf"), Rewritten(row.rewrite)));
        // Opens twice: the saved workspace, then the one saved from it. The warning is counted
        // over both, so the second open must add none: again.pxp has to hold the three states
        // left.
        const program_process::Outcome opened =
            RunCommands(folder, "open.pxc",
                        "project open \"w.pxp\"\n" + exportData +
                            "project saveas \"again.pxp\"\nproject open \"again.pxp\"\n" +
                            "plot select P\nplot exportdata \"again.txt\", , txt, {tab}\n");
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
        EXPECT_EQ(ReadFile(folder.Path("c.txt")), row.expected) << opened.output;
        // Saved again, it keeps what it found.
        EXPECT_EQ(ReadFile(folder.Path("again.txt")), row.expected) << opened.output;
        ExpectSaid(opened.output, row);
    }
}

class ProgramCurveSourcesReload : public program_window_fixture::MainWindowTest
{
};

// One window serves both rows, each with a new project.
TEST_F(ProgramCurveSourcesReload, AReloadFindsTheCurvesResultAndStatesByName)
{
    using program_exports_support::ReadFile;
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("curve-sources-reload");
        const std::string path = folder.Path("plate.xjf");
        ASSERT_TRUE(program_exports_support::WriteText(path, Plate()));
        ASSERT_EQ(Run("project new") & 16u, 0u);
        ASSERT_EQ(Run("database add \"" + path + "\"") & 16u, 0u);
        Run("case activeselect");
        Run("case database \"plate.xjf\"");
        m_window->resize(800, 600);
        m_window->show();
        XJView* view = NGGetActiveView();
        // The curve commands wait until the view has a frame to work on.
        ASSERT_TRUE(view && program_window_fixture::WaitUntil(
                                [&] { return view->GetCurrentFrame() != nullptr; }));
        for (const char* line : {"plot new P", "curve new H, history", "curve itemspec node 1",
                                 "curve yvalues \"Von Mises stress\"", "plot select P"})
            ASSERT_EQ(Run(line) & 16u, 0u) << line;
        const std::string out = folder.Path("c.txt");
        ASSERT_EQ(Run("plot exportdata \"" + out + "\", , txt, {tab}") & 16u, 0u);
        ASSERT_EQ(ReadFile(out), kAll);

        ASSERT_TRUE(program_exports_support::WriteText(path, Rewritten(row.rewrite)));
        // Capture starts before the reload and is taken after the export, so a warning from either
        // step is counted.
        corvex_test::StderrCapture messages;
        ASSERT_EQ(Run("database reload \"plate.xjf\"") & 16u, 0u);
        // The old export goes first. For swapped results the expected text equals the baseline,
        // and a file left behind would pass for a new one.
        std::remove(out.c_str());
        Run("plot select P");
        Run("plot exportdata \"" + out + "\", , txt, {tab}");
        const std::string said = messages.Take();
        EXPECT_EQ(ReadFile(out), row.expected) << said;
        ExpectSaid(said, row);
        // Closes this row's project before the next row starts its own in the same window.
        Run("project close");
    }
}
} // namespace test_program_curve_sources_names
