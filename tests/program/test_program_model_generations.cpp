// What the objects of a case keep of its model (iso-surfaces, iso-volumes,
// cut planes and particle traces on its parts, annotations on its nodes,
// the selection's picked items and rows, points picked on a derived object)
// across everything that makes the model or the frame's parts again or takes
// them away: a new state, an animation, a new derived object, the sets'
// visibility, a reload, a refused delete, the case's database set again or
// to another file, a new project. After each, every object is touched
// (drawn, exported, its values changed, the selection used and picked
// again): what still exists takes the change, what went is reported gone,
// and nothing reads a model that was freed (the sanitizer build ends the
// run with a report on that).
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_process.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGSelectionPane.h"
#include "NGTextBrowser.h"
#include "NGViewCase.h"

#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_model_generations
{
// One quad with its own node and element IDs, none shared with the plate.
const char* kTiny = "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n101 0 0 0\n102 10 0 0\n103 10 10 0\n"
                    "104 0 10 0\n\n*ELEMENTS 1\n%NODES #1\n%NAME \"Tiny\"\n%WITH_ID\n"
                    "%MAP_NODE_IDS\n%PART_ID 7\n%QUADS\n50 101 102 103 104\n\n"
                    "*RESULTS 101\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n1\n2\n3\n4\n\n"
                    "*CORVEXGEOMETRY 1\n%NAME \"Tiny model\"\n%STEP 1\n%ELEMENTS\n1\n\n"
                    "*CORVEXSCALAR 1\n%NAME \"Von Mises stress\"\n%RESULT_ID #1\n%STEP 1\n"
                    "%STEPNAME \"Load step 1\"\n%STEPTIME 0.25\n101\n\n";

// Every kind of holder, made on the plate, and shown once.
const char* kMake = "suppresserrordialog on\ncommandfilestoponerror off\nproject new\n"
                    "database add \"plate.xjf\"\ncase activeselect\ncase database \"plate.xjf\"\n"
                    "result fringes \"Von Mises stress\"\n"
                    "isosurface new I\nisosurface compute \"Von Mises stress\"\n"
                    "isosurface value 20\n"
                    "isovolume new V\nisovolume compute \"Von Mises stress\"\n"
                    "isovolume minvalue -1e9\nisovolume maxvalue 1e9\n"
                    "cutplane new C\ncutplane point 50 50 0\ncutplane normal 1 0 0\n"
                    "particletrace new P, basic\n"
                    "annotation new N, note\nannotation note anchor node 5\n"
                    "annotation text Hello\n"
                    "selection mode node\nselection multiselect on\nselection node 1\n"
                    "selection node 3\nannotation addselecteditems distance\n"
                    "export image save \"before.png\", png, 320, 240\n"
                    "part hideall\nselection pick 50 50 100, 0 0 -1\npart showall\n";

// Every holder touched: drawn, its values changed, the selection and the
// picked point used.
const char* kTouch = "export image save \"drawn.png\", png, 320, 240\n"
                     "isosurface value 25\nisovolume maxvalue 2e9\ncutplane point 40 50 0\n"
                     "particletrace select P\nannotation text Bye\n"
                     "selection node 5\nannotation addselecteditems angle\n"
                     "part hideall\nselection pick 30 30 100, 0 0 -1\npart showall\n"
                     "export image save \"after.png\", png, 320, 240\n";

struct Row
{
    const char* name;
    const char* change;
    // Whether the plate stays the case's model, so that its objects stay
    // too; otherwise they must be reported gone.
    bool kept;
};

const Row kRows[] = {
    {"state", "result state \"Time 0.5\"\n", true},
    {"animation", "animation setup 1, 3, 1, off\n", true},
    {"new trace", "particletrace new T, basic\n", true},
    {"new cut plane", "cutplane new Z\n", true},
    {"sets' visibility", "set showselectedonly on\n", true},
    {"reload", "database reload \"plate.xjf\"\n", true},
    {"refused delete", "database delete \"plate.xjf\"\n", true},
    {"same database", "case database \"plate.xjf\"\n", true},
    {"another database", "database add \"tiny.xjf\"\ncase database \"tiny.xjf\"\n", false},
    {"there and back",
     "database add \"tiny.xjf\"\ncase database \"tiny.xjf\"\n"
     "export image save \"tiny.png\", png, 320, 240\ncase database \"plate.xjf\"\n",
     false},
    {"new project", "project new\n", false},
};

// The plate and the tiny model in the run's folder.
void WriteModels(const corvex_test::TempFolder& folder)
{
    std::ifstream in(corvex_test::ExamplePath("plate.xjf"), std::ios::binary);
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary) << in.rdbuf();
    std::ofstream(folder.Path("tiny.xjf")) << kTiny;
}

bool Has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

class ProgramModelGenerationsPane : public program_window_fixture::MainWindowTest
{
};
} // namespace test_program_model_generations

using namespace test_program_model_generations;

TEST(ProgramModelGenerations, EveryHolderOfTheModelOutlivesEachNewGenerationOrLetsGo)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("model_generations");
        WriteModels(folder);
        std::ofstream(folder.Path("run.pxc"))
            << kMake << row.change << kTouch << kTouch << "exit\n";
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("run.pxc"));
        const std::string& out = run.output;
        ASSERT_EQ(run.exitCode, 0) << out;
        EXPECT_FALSE(Has(out, "AddressSanitizer")) << out;
        EXPECT_FALSE(Has(out, "runtime error")) << out;
        // The objects were there to begin with.
        ASSERT_TRUE(Has(out, "Added new isosurface \"I\"")) << out;
        ASSERT_TRUE(Has(out, "Picking with rayPt: <50 50 100> and rayVec: <0 0 -1>: Hit")) << out;
        const size_t changed = out.find("before.png");
        ASSERT_NE(changed, std::string::npos) << out;
        const std::string later = out.substr(changed);
        EXPECT_TRUE(Has(later, "rendered to a png file: \"after.png\"")) << later;
        if (row.kept)
        {
            EXPECT_TRUE(Has(later, "isosurface value - Set to 25")) << later;
            EXPECT_TRUE(Has(later, "isovolume maxvalue - Set to 2e+09")) << later;
            EXPECT_TRUE(Has(later, "cutplane point - Set to 40 50 0")) << later;
            EXPECT_TRUE(Has(later, "annotation text - Set to Bye")) << later;
            EXPECT_TRUE(Has(later, "Node ID: 5 selected")) << later;
        }
        else
        {
            EXPECT_TRUE(Has(later, "No isos to apply the command to")) << later;
            EXPECT_TRUE(Has(later, "No annotations to apply the command to")) << later;
            EXPECT_FALSE(Has(later, "annotation text - Set to Bye")) << later;
        }
    }
}

// The selection pane in the window: its rows and the page of the picked
// items follow the case through each change, as if they had been read again
// from what the case holds now.
TEST_F(ProgramModelGenerationsPane, TheSelectionPaneShowsTheCasesItemsAfterEachChange)
{
    using program_window_fixture::WaitUntil;
    NGSelectionPane* pane = m_window->findChild<NGSelectionPane*>("m_pSelectionPane");
    ASSERT_NE(pane, nullptr);
    m_window->resize(1000, 700);
    m_window->show();
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("model_generations_pane");
        WriteModels(folder);
        std::istringstream make{std::string(kMake)};
        std::string line;
        while (std::getline(make, line))
            if (line.find("suppresserror") == std::string::npos &&
                line.find("commandfilestop") == std::string::npos)
            {
                if (line.rfind("database add", 0) == 0)
                    line = "database add \"" + folder.Path("plate.xjf") + "\"";
                Run(line);
            }
        ASSERT_TRUE(WaitUntil([&] { return pane->isVisible() && !pane->NeedsRebuild(); }));
        QTreeWidget* list = pane->GetPanel()->m_pItemList;
        const int rowsBefore = list->topLevelItemCount();
        ASSERT_GT(rowsBefore, 0);
        for (int k = 0; k < rowsBefore; ++k)
            list->topLevelItem(k)->setSelected(true);
        QCoreApplication::processEvents();
        const std::string before = pane->GetTextBrowser()->toPlainText().toStdString();
        std::istringstream change{std::string(row.change)};
        while (std::getline(change, line))
        {
            if (line.rfind("database add", 0) == 0)
                line = "database add \"" + folder.Path("tiny.xjf") + "\"";
            Run(line);
        }
        ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
        QCoreApplication::processEvents();
        for (int k = 0; k < list->topLevelItemCount(); ++k)
            list->topLevelItem(k)->setSelected(true);
        QCoreApplication::processEvents();
        const std::string after = pane->GetTextBrowser()->toPlainText().toStdString();
        NGViewCase* viewCase = NGGetActiveViewCase();
        const int items = viewCase && viewCase->GetSelectionManager()
                              ? viewCase->GetSelectionManager()->GetNumItems()
                              : 0;
        // The rows are what the case holds now, each one once; items that
        // outlived the change read as they did.
        EXPECT_EQ(list->topLevelItemCount(), items);
        if (items == 0)
        {
            EXPECT_EQ(after, "No items selected");
        }
        else if (items == rowsBefore)
        {
            EXPECT_EQ(after, before);
        }
        Run("project close");
    }
}
