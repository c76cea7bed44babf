// The selection of a case across a new generation of its model: a new state,
// an animation set up, a new particle trace, the sets' visibility and the
// case's own database set again make the parts anew from the same model, and
// the selection keeps its items, found again by their ids; a reload or
// another database replaces the model, and the selection lets go and says so
// once.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_process.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGSelectionPane.h"
#include "NGTextBrowser.h"
#include "NGViewCase.h"

#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_selection_generations
{
const char* kMake[] = {"project new",
                       "database add \"plate.xjf\"",
                       "case activeselect",
                       "case database \"plate.xjf\"",
                       "result fringes \"Von Mises stress\"",
                       "selection mode node",
                       "selection multiselect on",
                       "selection node 1",
                       "selection node 3"};

// The changes that keep the plate as the case's model.
struct Change
{
    const char* name;
    const char* line;
};
const Change kSameModel[] = {
    {"state", "result state \"Time 0.5\""},
    {"animation", "animation setup 1, 3, 1, off"},
    {"new trace", "particletrace new T, basic"},
    {"sets' visibility", "set showselectedonly on"},
    {"same database", "case database \"plate.xjf\""},
};

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

void CopyPlate(const corvex_test::TempFolder& folder)
{
    std::ifstream in(corvex_test::ExamplePath("plate.xjf"), std::ios::binary);
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary) << in.rdbuf();
    std::ifstream solids(corvex_test::ExamplePath("two_solids.stl"), std::ios::binary);
    std::ofstream(folder.Path("two_solids.stl"), std::ios::binary) << solids.rdbuf();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<std::string> Rows(QTreeWidget* list)
{
    std::vector<std::string> rows;
    for (int k = 0; k < list->topLevelItemCount(); ++k)
        rows.push_back(list->topLevelItem(k)->text(0).toStdString());
    return rows;
}

class ProgramSelectionGenerationsPane : public program_window_fixture::MainWindowTest
{
};

// A model in its own folder, with the lines that select two of its items.
struct Model
{
    const char* name;
    std::vector<std::string> files; // under tests/data, or the example's name
    const char* opened;
    const char* mode;
    const char* select[2];
};

void CopyModel(const corvex_test::TempFolder& folder, const Model& model)
{
    for (const std::string& file : model.files)
    {
        const bool example = file.find('/') == std::string::npos;
        std::ifstream in(example ? corvex_test::ExamplePath(file.c_str())
                                 : corvex_test::DataPath(file.c_str()),
                         std::ios::binary);
        std::ofstream(folder.Path(file.substr(file.rfind('/') + 1).c_str()), std::ios::binary)
            << in.rdbuf();
    }
}

std::string PlainText(const NGSelectionPane* pane)
{
    return pane->GetTextBrowser()->toPlainText().toStdString();
}
} // namespace test_program_selection_generations

using namespace test_program_selection_generations;

// The pane's rows after each change of the same model are the rows before.
TEST_F(ProgramSelectionGenerationsPane, TheSameModelKeepsTheSelectedItems)
{
    using program_window_fixture::WaitUntil;
    NGSelectionPane* pane = m_window->findChild<NGSelectionPane*>("m_pSelectionPane");
    ASSERT_NE(pane, nullptr);
    m_window->resize(1000, 700);
    m_window->show();
    for (const Change& change : kSameModel)
    {
        SCOPED_TRACE(change.name);
        corvex_test::TempFolder folder("selection_generations_pane");
        CopyPlate(folder);
        for (std::string line : kMake)
        {
            if (line.rfind("database add", 0) == 0)
                line = "database add " + Quoted(folder.Path("plate.xjf"));
            Run(line);
        }
        ASSERT_TRUE(WaitUntil([&] { return pane->isVisible() && !pane->NeedsRebuild(); }));
        QTreeWidget* list = pane->GetPanel()->m_pItemList;
        const std::vector<std::string> before = Rows(list);
        ASSERT_EQ(before.size(), 2u);
        Run(change.line);
        ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(Rows(list), before);
        NGViewCase* viewCase = NGGetActiveViewCase();
        ASSERT_NE(viewCase, nullptr);
        const XJSelectionManager* selection = viewCase->GetSelectionManager();
        ASSERT_NE(selection, nullptr);
        ASSERT_EQ(selection->GetNumItems(), 2);
        // Each item names its node in the parts there are now.
        const int ids[] = {1, 3};
        for (int i = 0; i < 2; ++i)
        {
            const XJSelectItem* item = selection->GetItem(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->m_node.second, ids[i]);
            ASSERT_GT(viewCase->GetNumFrames(), 0);
            XJFrame* frame = viewCase->GetFrame(0);
            ASSERT_NE(frame, nullptr);
            ASSERT_LT(item->m_part.first, frame->GetNumParts());
            const XJPart* part = frame->GetPart(item->m_part.first);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetNodeID(item->m_node.first, false), ids[i]);
        }
        ASSERT_EQ(Run("project close"), 256u);
    }
}

// A model read again or another database: the selection is empty after it
// and the output says so once. The same model keeps what it can find again
// and says how many items it could not: an item on a cut plane lies on
// what the new state cuts anew.
TEST(ProgramSelectionGenerations, AReplacedModelLetsGoOfTheSelectionWithOneMessage)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    struct Row
    {
        const char* name;
        const char* change;
        bool cleared;
        const char* message; // null: no message
    };
    const Row rows[] = {
        {"reload", "database reload \"plate.xjf\"\n", true,
         "The selection was cleared: the model of Case 1 was read again"},
        {"another database", "database add \"two_solids.stl\"\ncase database two_solids\n", true,
         "The selection was cleared: Case 1 shows another database"},
        {"state", "result state \"Time 0.5\"\n", false, nullptr},
        {"same database", "case database \"plate.xjf\"\n", false, nullptr},
        {"an item on a cut plane",
         "cutplane new C\ncutplane point 50 50 0\ncutplane normal 1 0 0\npart hideall\n"
         "selection pick 50 50 100, 0 0 -1\npart showall\nresult state \"Time 0.5\"\n",
         false, "The selection lost 1 item(s) that the model made anew does not have"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("selection_generations");
        CopyPlate(folder);
        std::ofstream file(folder.Path("run.pxc"));
        file << "suppresserrordialog on\ncommandfilestoponerror off\n";
        for (const char* line : kMake)
            file << line << "\n";
        // The second item is deleted: it is there when the selection was kept.
        file << row.change << "selection deleteitem 2\nexit\n";
        file.close();
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("run.pxc"));
        const std::string& out = run.output;
        ASSERT_EQ(run.exitCode, 0) << out;
        EXPECT_EQ(Count(out, "AddressSanitizer"), 0u) << out;
        EXPECT_EQ(Count(out, "Node ID: 3 selected"), 1u) << out;
        EXPECT_EQ(Count(out, "The selection was cleared"), row.cleared ? 1u : 0u) << out;
        EXPECT_EQ(Count(out, "The selection lost"), row.message && !row.cleared ? 1u : 0u) << out;
        if (row.message)
        {
            EXPECT_EQ(Count(out, row.message), 1u) << out;
        }
        if (row.cleared)
            EXPECT_EQ(Count(out, "Cannot delete item 2, nothing is selected"), 1u) << out;
        else
            EXPECT_EQ(Count(out, "Deleting item with index 2"), 1u) << out;
    }
}

// The details of the selected items read the frame of the state shown: a
// new state makes the frame anew under another id, and going back to the
// first state makes it anew once more.
TEST_F(ProgramSelectionGenerationsPane, DetailsReadTheFrameOfTheStateShown)
{
    using program_window_fixture::WaitUntil;
    NGSelectionPane* pane = m_window->findChild<NGSelectionPane*>("m_pSelectionPane");
    ASSERT_NE(pane, nullptr);
    m_window->resize(1000, 700);
    m_window->show();
    const Model models[] = {
        {"plate", {"plate.xjf"}, "plate.xjf", "node", {"selection node 1", "selection node 3"}},
        {"transient",
         {"nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2"},
         "transient_solid_shell_bar.op2",
         "element",
         {"selection element 1", "selection element 2"}},
        {"d3plot",
         {"lsdyna/d3plot_node_temperature/d3plot", "lsdyna/d3plot_node_temperature/d3plot01"},
         "d3plot",
         "node",
         {"selection node 100001", "selection node 101093"}},
    };
    for (const Model& model : models)
    {
        SCOPED_TRACE(model.name);
        corvex_test::TempFolder folder("selection_details_frame");
        CopyModel(folder, model);
        const std::string lines[] = {
            "project new",
            "database add " + Quoted(folder.Path(model.opened)),
            "case activeselect",
            std::string("case database ") + Quoted(model.opened),
            std::string("selection mode ") + model.mode,
            "selection multiselect on",
            model.select[0],
            model.select[1],
        };
        for (const std::string& line : lines)
            ASSERT_EQ(Run(line) & 16u, 0u) << line;
        ASSERT_TRUE(WaitUntil([&] { return pane->isVisible() && !pane->NeedsRebuild(); }));
        QTreeWidget* list = pane->GetPanel()->m_pItemList;
        ASSERT_EQ(list->topLevelItemCount(), 2);
        pane->slotLinkSelected("#details");
        ASSERT_TRUE(pane->GetShowDetails());
        // One item's page and both items' table, each row with its values.
        auto details = [&](int rows)
        {
            list->clearSelection();
            for (int k = 0; k < rows; ++k)
                list->topLevelItem(k)->setSelected(true);
            pane->slotSelectionChanged();
            return PlainText(pane);
        };
        const std::string before[] = {details(1), details(2)};
        for (const std::string& text : before)
        {
            ASSERT_EQ(text.find("No Frame"), std::string::npos) << text;
            ASSERT_EQ(text.find("No items selected"), std::string::npos) << text;
        }
        // The table has a row per item, led by the item's id.
        for (const char* line : model.select)
        {
            const std::string id(std::strrchr(line, ' ') + 1);
            ASSERT_NE(before[1].find("\n" + id + "\n"), std::string::npos) << before[1];
        }
        for (const char* change : {"result laststate", "result firststate"})
        {
            SCOPED_TRACE(change);
            ASSERT_EQ(Run(change) & 16u, 0u);
            ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
            QCoreApplication::processEvents();
            for (int rows : {1, 2})
            {
                SCOPED_TRACE(rows);
                const std::string after = details(rows);
                const std::string& was = before[rows - 1];
                EXPECT_EQ(after.find("No Frame"), std::string::npos) << after;
                // The same items, with the values of the state shown; the
                // first state shows what it showed before.
                EXPECT_EQ(Count(after, "\n"), Count(was, "\n")) << after;
                if (std::string(change) == "result firststate")
                {
                    EXPECT_EQ(after, was);
                }
            }
        }
        ASSERT_EQ(Run("project close"), 256u);
    }
}
