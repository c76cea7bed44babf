// The selection pane's details page saved through its menu ("Save as
// HTML..."), the file dialog answered as a user would, its own question
// about replacing the file answered yes: the analysis file the open
// database reads is refused all the same and keeps its bytes, while an
// ordinary page of that name is replaced.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGSelectionPane.h"
#include "NGTextBrowser.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace test_details_save_window
{
// The bytes of the file as text.
std::string Text(const std::string& path)
{
    const std::vector<uint8_t> bytes = corvex_test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class DetailsSaveWindow : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_messages.reset(new app_test_env::MessageWindowScope);
    }
    void TearDown() override
    {
        m_messages.reset();
        MainWindowTest::TearDown();
    }

    // "Save as HTML..." of the details page, the dialog given the path and
    // accepted; the question whether to replace the file that is there is
    // answered yes. The number of such questions.
    int SaveDetailsAs(const std::string& path)
    {
        NGTextBrowser* browser = m_window->GetSelectionPane()->GetTextBrowser();
        browser->setHtml(QStringLiteral("<p>Node <b>17</b></p>"));
        std::unique_ptr<QMenu> menu(browser->CreatePopupMenu());
        QAction* save = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Save as HTML..."))
                save = action;
        EXPECT_NE(save, nullptr);
        if (!save)
            return 0;
        app_test_env::BoxWatcher replace(QMessageBox::Yes);
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout,
                         [&chooser, &path]()
                         {
                             auto* dialog =
                                 qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                             if (!dialog)
                                 return;
                             chooser.stop();
                             corvex_test::SelectFileInDialog(dialog, QString::fromStdString(path));
                             QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                         });
        chooser.start(10);
        save->trigger();
        return replace.count;
    }

    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
};

TEST_F(DetailsSaveWindow, TheOpenAnalysisFileIsRefusedAfterTheDialogsOwnQuestion)
{
    corvex_test::TempFolder folder("details-save");
    const std::string plate = folder.Path("plate.xjf");
    corvex_test::WriteBytes(plate, corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
    const std::string before = Text(plate);
    ASSERT_FALSE(before.empty());
    Run("project new");
    Run("database add \"" + plate + "\"");
    Run("case activeselect");
    Run("case database \"plate.xjf\"");

    EXPECT_EQ(SaveDetailsAs(plate), 1);
    EXPECT_TRUE(Text(plate) == before) << "the open analysis file was written over";
    const QString text = m_messages->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("is read by the open database \"plate.xjf\" and "
                                             "cannot be written over")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Info window exported"))) << text.toStdString();

    // Another file of the folder that was there is replaced by the page.
    const std::string page = folder.Path("page.html");
    std::ofstream(page) << "old page";
    EXPECT_EQ(SaveDetailsAs(page), 1);
    EXPECT_NE(Text(page).find("17"), std::string::npos) << Text(page);
    EXPECT_TRUE(
        m_messages->Text().contains(QString::fromStdString("Info window exported to " + page)))
        << m_messages->Text().toStdString();
}

} // namespace test_details_save_window
