// The forming-process reader's menu in the program's main window on the X
// display: where it stands in the menu bar, its entries' states as the
// active case's analysis changes (another reader's model, an analysis with
// and without fold files), and what its entries do: the fold display
// switched on and off from the menu, and a marking grid chosen in the file
// dialog, which the window's reload then shows; a grid that does not read
// at the analysis's steps is not added and the analysis stays shown.
#include "main_window_test.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include "NGFEMReader.h"
#include "NGForgeReader.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFParser.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_forge_main_window
{
bool WriteFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Answers the next modal dialog that opens while it lives.
class DialogAnswer
{
  public:
    explicit DialogAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this]
                         {
                             QWidget* dialog = QApplication::activeModalWidget();
                             if (!dialog || answered)
                                 return;
                             answered = true;
                             m_answer(dialog);
                         });
        m_timer.start();
    }
    bool answered = false;

  private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
};

const char* const kForgeMenu = "TRA&NSVALOR";
// Three points per step file, as the solver writes a marking grid.
const char* const kGridPoints = "3 3\n0 0 0\n1 0 0\n0 1 0\n1 1 1\n2 2 2\n3 3 3\n";

class ForgeMainWindow : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        main_window_test::MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_messages.reset(new app_test_env::MessageWindowScope);
        // The widget dialogs: the test answers them itself.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        const std::string command =
            "python3 '" + writer + "' '" + m_folder.Dir() + "/fixtures' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        m_dir = m_folder.Dir() + "/fixtures/le/analysis";
    }
    void TearDown() override
    {
        m_messages.reset();
        main_window_test::MainWindowTest::TearDown();
    }
    void AddFolds()
    {
        for (const char* step : {"00000", "00010"})
            ASSERT_TRUE(WriteFile(m_dir + "/job_FOLDS_" + step + ".mrk", kGridPoints));
    }
    // A new project whose active case shows the file; the case or null.
    NGViewCase* Open(const std::string& path)
    {
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512)
            return nullptr;
        XJDataManager* manager = NGGetDataManager();
        const int n = manager ? manager->GetDatabases().GetNumItems() : 0;
        XJDatabase* database = n > 0 ? manager->GetDatabases()[n - 1] : nullptr;
        if (!database || Run("case database \"" + std::string(~database->GetName()) + "\"") != 256)
            return nullptr;
        return NGGetActiveViewCase();
    }
    NGForgeReader* Reader() const
    {
        NGViewCase* viewCase = NGGetActiveViewCase();
        XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        return database ? dynamic_cast<NGForgeReader*>(NGGetFEMReader(database)) : nullptr;
    }
    std::vector<std::string> MenuBarTitles() const
    {
        std::vector<std::string> titles;
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu())
                titles.push_back(action->text().toStdString());
        return titles;
    }
    QMenu* Menu() const
    {
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == QLatin1String(kForgeMenu))
                return action->menu();
        return nullptr;
    }
    QAction* Entry(const std::string& text) const
    {
        QMenu* menu = Menu();
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text().toStdString() == text)
                return action;
        return nullptr;
    }
    // The entries as the window shows them on opening the menu: "E"
    // enabled or "d" disabled, "C" checked or "u" not; "-" a separator.
    std::string States() const
    {
        QMenu* menu = Menu();
        if (!menu)
            return "no menu";
        emit menu->aboutToShow();
        std::string text;
        for (QAction* action : menu->actions())
            text += action->isSeparator() ? std::string("-")
                                          : std::string(action->isEnabled() ? "E" : "d") +
                                                (action->isChecked() ? "C" : "u");
        return text;
    }
    std::string Messages() const { return m_messages->Text().toStdString(); }
    size_t Reloads() const { return Count(Messages(), "reloaded"); }

    corvex_test::TempFolder m_folder{"forge_main_window_"};
    std::string m_dir;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
};

TEST_F(ForgeMainWindow, TheMenuStandsBeforeHelpWithItsEntriesInOrder)
{
    const std::vector<std::string> titles = MenuBarTitles();
    const auto forge = std::find(titles.begin(), titles.end(), kForgeMenu);
    const auto help = std::find(titles.begin(), titles.end(), "&Help");
    ASSERT_NE(forge, titles.end());
    ASSERT_NE(help, titles.end());
    EXPECT_EQ(help, titles.end() - 1);
    EXPECT_LT(forge, help);
    // Only reader menus stand between the two: the program's own come
    // first.
    const auto window = std::find(titles.begin(), titles.end(), "&Window");
    EXPECT_LT(window, forge);
    std::string texts;
    for (QAction* action : Menu()->actions())
        texts += (action->isSeparator() ? std::string("-") : action->text().toStdString()) + "|";
    EXPECT_EQ(texts, "Add Marking Grid...|Delete Marking Grid...|-|Display Folds Tracking|-|"
                     "Export Node List...|Export Cutplane Boundaries...|Export Iso Surface...|"
                     "Export Iso Volume...|-|Visualize Tensors...|Visualize Sensors...|");
}

TEST_F(ForgeMainWindow, AnotherReadersModelLeavesEveryEntryDisabled)
{
    // Nothing open, then the plate of the XJF reader.
    EXPECT_EQ(States(), "dudu-du-dudududu-dudu");
    ASSERT_NE(Open(corvex_test::ExamplePath("plate.xjf")), nullptr) << Messages();
    EXPECT_EQ(States(), "dudu-du-dudududu-dudu");
    // Chosen anyway (a shortcut, a stale menu): nothing happens.
    Entry("Display Folds Tracking")->trigger();
    EXPECT_EQ(Messages().find("Error"), std::string::npos) << Messages();
    EXPECT_EQ(Reloads(), 0u) << Messages();
}

TEST_F(ForgeMainWindow, EntriesFollowTheAnalysisAndItsFoldFiles)
{
    ASSERT_NE(Open(m_dir + "/run.don"), nullptr) << Messages();
    // No fold files, no grid, nothing selected, no derived object: the
    // grids can be added and the overlays edited.
    EXPECT_EQ(States(), "Eudu-du-dudududu-EuEu");
    AddFolds();
    EXPECT_EQ(States(), "Eudu-Eu-dudududu-EuEu");
    // The analysis changes for another model: all off again.
    ASSERT_NE(Open(corvex_test::ExamplePath("plate.xjf")), nullptr) << Messages();
    EXPECT_EQ(States(), "dudu-du-dudududu-dudu");
}

TEST_F(ForgeMainWindow, DisplayFoldsTrackingSwitchesTheFoldsOnAndOffWithOneReloadEach)
{
    AddFolds();
    NGViewCase* viewCase = Open(m_dir + "/run.don");
    ASSERT_NE(viewCase, nullptr) << Messages();
    const int parts = viewCase->GetNumPartAttributes();
    ASSERT_GT(parts, 0);
    ASSERT_EQ(Reloads(), 0u) << Messages();

    Entry("Display Folds Tracking")->trigger();
    NGForgeReader* reader = Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->AreFoldsShown());
    // The fold family became a part of points; the reader reloaded the
    // database itself and asked the window for nothing more.
    EXPECT_EQ(viewCase->GetNumPartAttributes(), parts + 1);
    int style = -1;
    viewCase->GetPartAttributeInt(XJ_PI_PA_DRAW_STYLE, style, parts, parts);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(Reloads(), 1u) << Messages();
    EXPECT_EQ(Messages().find("Error"), std::string::npos) << Messages();
    // Checked now, and the grid it added can be deleted.
    EXPECT_EQ(States(), "EuEu-EC-dudududu-EuEu");

    Entry("Display Folds Tracking")->trigger();
    reader = Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->AreFoldsShown());
    EXPECT_EQ(viewCase->GetNumPartAttributes(), parts);
    EXPECT_EQ(Reloads(), 2u) << Messages();
    EXPECT_EQ(States(), "Eudu-Eu-dudududu-EuEu");
}

TEST_F(ForgeMainWindow, AMarkingGridChosenFromTheMenuIsShownByTheWindowsReload)
{
    for (const char* step : {"00000", "00010"})
        ASSERT_TRUE(WriteFile(m_dir + "/grid" + step + ".mrk", kGridPoints));
    NGViewCase* viewCase = Open(m_dir + "/run.don");
    ASSERT_NE(viewCase, nullptr) << Messages();
    const int parts = viewCase->GetNumPartAttributes();

    {
        DialogAnswer cancel([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        Entry("Add Marking Grid...")->trigger();
        EXPECT_TRUE(cancel.answered);
    }
    EXPECT_EQ(Reloads(), 0u) << Messages();
    EXPECT_EQ(viewCase->GetNumPartAttributes(), parts);

    {
        DialogAnswer choose(
            [](QWidget* w)
            {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog)
                    return w->close(), void();
                corvex_test::SelectFileInDialog(dialog, QStringLiteral("grid00010.mrk"));
                static_cast<QDialog*>(dialog)->accept();
            });
        Entry("Add Marking Grid...")->trigger();
        EXPECT_TRUE(choose.answered);
    }
    // The reader asked for the reload; the window made it, and the grid is
    // a part of the case now.
    NGForgeReader* reader = Reader();
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetMarkingGrids().GetNumItems(), 1);
    EXPECT_EQ(std::string(~reader->GetMarkingGrids()[0]), m_dir + "/grid");
    EXPECT_EQ(Reloads(), 1u) << Messages();
    EXPECT_EQ(viewCase->GetNumPartAttributes(), parts + 1);
    EXPECT_EQ(States(), "EuEu-du-dudududu-EuEu");
}

// A file chosen in the dialog is the base name of a grid numbered by step:
// a plain grid.mrk asks for grid00000.mrk and grid00010.mrk. Without them
// the grid is not added, the message names the missing file, no reload is
// made and the case keeps its analysis as it was shown; with them the same
// choice loads the grid.
TEST_F(ForgeMainWindow, AGridThatDoesNotReadIsNotAddedAndTheAnalysisStays)
{
    ASSERT_TRUE(WriteFile(m_dir + "/grid.mrk", kGridPoints));
    NGViewCase* viewCase = Open(m_dir + "/run.don");
    ASSERT_NE(viewCase, nullptr) << Messages();
    XJDatabase* database = viewCase->GetDatabase();
    const std::string title = ~viewCase->GetTitle();
    const int parts = viewCase->GetNumPartAttributes();
    const int frames = viewCase->GetNumFrames();
    ASSERT_GT(frames, 0);
    const auto choosePlainGrid = [this]
    {
        DialogAnswer choose(
            [](QWidget* w)
            {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog)
                    return w->close(), void();
                corvex_test::SelectFileInDialog(dialog, QStringLiteral("grid.mrk"));
                static_cast<QDialog*>(dialog)->accept();
            });
        Entry("Add Marking Grid...")->trigger();
        return choose.answered;
    };

    ASSERT_TRUE(choosePlainGrid());
    EXPECT_NE(Messages().find("Marking grid not added"), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("grid00000.mrk"), std::string::npos) << Messages();
    EXPECT_EQ(Reloads(), 0u) << Messages();
    ASSERT_EQ(NGGetActiveViewCase(), viewCase);
    EXPECT_EQ(viewCase->GetDatabase(), database);
    EXPECT_EQ(std::string(~viewCase->GetTitle()), title);
    EXPECT_EQ(viewCase->GetNumPartAttributes(), parts);
    EXPECT_EQ(viewCase->GetNumFrames(), frames);
    ASSERT_NE(Reader(), nullptr);
    EXPECT_EQ(Reader()->GetMarkingGrids().GetNumItems(), 0);

    for (const char* step : {"00000", "00010"})
        ASSERT_TRUE(WriteFile(m_dir + "/grid" + step + ".mrk", kGridPoints));
    ASSERT_TRUE(choosePlainGrid());
    ASSERT_NE(Reader(), nullptr) << Messages();
    ASSERT_EQ(Reader()->GetMarkingGrids().GetNumItems(), 1);
    EXPECT_EQ(std::string(~Reader()->GetMarkingGrids()[0]), m_dir + "/grid");
    EXPECT_EQ(Reloads(), 1u) << Messages();
    EXPECT_EQ(viewCase->GetNumPartAttributes(), parts + 1);
}
} // namespace test_forge_main_window

namespace test_forge_main_window
{
// A one-row plot as the engine's XJF writer stores one: what "plot newxjf"
// reads.
bool WritePlot(const std::string& path)
{
    XJFParser parser;
    parser.SetOutputFileName(path.c_str());
    if (!parser.CreateOutputFile(false, false))
        return false;
    XJF2DPlotDataBlock block(&parser, 1);
    block.SetName("part");
    bool ok = block.SetNumVariables(2) && block.SetVariableName(0, "TIME") &&
              block.SetVariableName(1, "X");
    for (int row = 0; ok && row < 3; ++row)
        ok = block.AddRow() && block.SetLastRowValue(0, float(row)) &&
             block.SetLastRowValue(1, float(row * row));
    ok = ok && block.WriteBlock();
    return parser.CloseOutputFile() && ok;
}

TEST_F(ForgeMainWindow, ASelectedPartWithAPlotFileGetsTheEntryThatPlotsIt)
{
    ASSERT_TRUE(ShowWindow());
    // A marking grid gives the analysis a second part: with every part
    // selected the menu offers no part entries at all.
    for (const char* step : {"00000", "00010"})
        ASSERT_TRUE(WriteFile(m_dir + "/grid" + step + ".mrk", kGridPoints));
    NGViewCase* viewCase = Open(m_dir + "/run.don");
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("transvalor addmarkinggrid " + m_dir + "/grid"), 256u) << Messages();
    ASSERT_EQ(Run("database reload \"run.don\""), 256u) << Messages();
    viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    NGObjectClass* parts = viewCase->GetObjectClassManager()->GetObjectClassByType(8);
    ASSERT_NE(parts, nullptr);
    ASSERT_GT(parts->GetNumPropertiesObjects(), 1);
    const std::string part = ~parts->GetPropertiesObject(0)->GetName();
    ASSERT_LT(Run("part select \"" + part + "\""), 512u) << Messages();
    const auto lastEntry = [this]()
    {
        QMenu menu;
        EXPECT_TRUE(NGMainWindow::AddPartVisibilityItems(m_window, &menu));
        return menu.actions().isEmpty() ? std::string() : menu.actions().last()->text().toStdString();
    };
    // No plot file beside the results: the part's entries end as always.
    EXPECT_EQ(lastEntry(), "Swap Visibility On Selected Part");

    ASSERT_TRUE(WritePlot(m_dir + "/" + part + ".xjf"));
    EXPECT_EQ(lastEntry(), "Create 2D plot for part (\"" + part + ".xjf\")");
    NGProject* project = NGGetProject();
    ASSERT_NE(project, nullptr);
    const int before = project->GetPlotManager()->GetNumPlots();
    QMenu menu;
    ASSERT_TRUE(NGMainWindow::AddPartVisibilityItems(m_window, &menu));
    menu.actions().last()->trigger();
    EXPECT_EQ(project->GetPlotManager()->GetNumPlots(), before + 1) << Messages();
}
} // namespace test_forge_main_window
