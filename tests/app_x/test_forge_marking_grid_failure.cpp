// TRANSVALOR > Add Marking Grid... in the program's main window with a grid
// that does not read at the analysis's steps: a file chosen in the dialog is
// the base name of a grid numbered by step, so a plain grid.mrk asks for
// grid00000.mrk and grid00010.mrk. When those are missing the grid is not
// added, the message names the file that is missing, no reload is made and
// the case keeps its analysis as it was shown. Once the step files exist
// the same choice loads the grid.
#include "main_window_test.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include "NGFEMReader.h"
#include "NGForgeReader.h"
#include "NGMainWindow.h"
#include "NGViewCase.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFrameSet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace test_forge_marking_grid_failure
{
bool WriteFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// A marking grid of three points and one triangle.
const char* const kGrid = "3 1\n0 0 0\n1 0 0\n0 1 0\n1 2 3\n";

class ForgeMarkingGridFailure : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        main_window_test::MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_messages.reset(new app_test_env::MessageWindowScope);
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
    NGForgeReader* Reader() const
    {
        NGViewCase* viewCase = NGGetActiveViewCase();
        XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        return database ? dynamic_cast<NGForgeReader*>(NGGetFEMReader(database)) : nullptr;
    }
    QAction* AddEntry() const
    {
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == QLatin1String("TRA&NSVALOR"))
            {
                emit action->menu()->aboutToShow();
                for (QAction* entry : action->menu()->actions())
                    if (entry->text() == QLatin1String("Add Marking Grid..."))
                        return entry;
            }
        return nullptr;
    }
    // Add Marking Grid... with the file chosen in its dialog; true when the
    // dialog was there to answer.
    bool ChooseGrid(const QString& file)
    {
        QAction* entry = AddEntry();
        if (!entry)
            return false;
        bool answered = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             auto* dialog =
                                 qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                             if (!dialog || answered)
                                 return;
                             answered = true;
                             corvex_test::SelectFileInDialog(dialog, file);
                             static_cast<QDialog*>(dialog)->accept();
                         });
        timer.start();
        entry->trigger();
        return answered;
    }
    std::string Messages() const { return m_messages->Text().toStdString(); }

    corvex_test::TempFolder m_folder{"forge_marking_grid_failure_"};
    std::string m_dir;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
};

TEST_F(ForgeMarkingGridFailure, AGridThatDoesNotReadIsNotAddedAndTheAnalysisStays)
{
    ASSERT_TRUE(WriteFile(m_dir + "/grid.mrk", kGrid));
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + m_dir + "/run.don\""), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database run.don"), 256u) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    XJDatabase* database = viewCase->GetDatabase();
    ASSERT_NE(database, nullptr);
    const std::string title = ~viewCase->GetTitle();
    const int parts = viewCase->GetNumPartAttributes();
    const int frames = viewCase->GetNumFrames();
    ASSERT_GT(frames, 0);

    ASSERT_TRUE(ChooseGrid(QStringLiteral("grid.mrk")));
    const std::string said = Messages();
    EXPECT_NE(said.find("Marking grid not added"), std::string::npos) << said;
    EXPECT_NE(said.find("grid00000.mrk"), std::string::npos) << said;
    EXPECT_EQ(said.find("reloaded"), std::string::npos) << said;
    // The same analysis, shown as before.
    ASSERT_EQ(NGGetActiveViewCase(), viewCase);
    EXPECT_EQ(viewCase->GetDatabase(), database);
    EXPECT_EQ(std::string(~viewCase->GetTitle()), title);
    EXPECT_EQ(viewCase->GetNumPartAttributes(), parts);
    EXPECT_EQ(viewCase->GetNumFrames(), frames);
    NGForgeReader* reader = Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetMarkingGrids().GetNumItems(), 0);

    // With the grid's step files there, the same choice loads it.
    for (const char* step : {"00000", "00010"})
        ASSERT_TRUE(WriteFile(m_dir + "/grid" + step + ".mrk", kGrid));
    ASSERT_TRUE(ChooseGrid(QStringLiteral("grid.mrk")));
    reader = Reader();
    ASSERT_NE(reader, nullptr) << Messages();
    ASSERT_EQ(reader->GetMarkingGrids().GetNumItems(), 1);
    EXPECT_EQ(std::string(~reader->GetMarkingGrids()[0]), m_dir + "/grid");
    EXPECT_NE(NGGetActiveViewCase()->GetDatabase(), nullptr) << Messages();
    EXPECT_EQ(NGGetActiveViewCase()->GetNumPartAttributes(), parts + 1);
}
} // namespace test_forge_marking_grid_failure
