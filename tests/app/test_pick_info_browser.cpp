// The info text browser: its context menu and saving the page.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGTextBrowser.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <memory>

namespace test_pick_info_browser
{

// Answers the save dialog with a fixed name and records where it started.
class Browser : public NGTextBrowser
{
  public:
    // Empty by default, which stands for a cancelled dialog; a test that wants a save sets it
    // first.
    QString answer;
    // One entry is added for each time the dialog would open, so the size also counts the
    // questions asked.
    QStringList starts;

  protected:
    QString AskSaveFileName(const QString& start) override
    {
        starts << start;
        return answer;
    }
};

// Works in a temporary folder that is made the application's current directory, so the start path
// of a save can be foretold.
class InfoBrowser : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_window = std::make_unique<app_test_env::MessageWindowScope>();
        m_previous = app_test_env::App()->GetCurrentDirectory();
        app_test_env::App()->SetCurrentDirectory(QString::fromStdString(m_folder.Path("")));
        browser.setHtml(QStringLiteral("<p>Node <b>17</b></p>"));
        // Taken after the page is set, so a later text equal to this one means the tested slot
        // printed nothing.
        m_initial = Messages();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp ended early, and then there may be no application to
        // restore.
        if (app_test_env::App())
            app_test_env::App()->SetCurrentDirectory(m_previous);
        m_window.reset();
    }
    QString Messages() const { return m_window->Text(); }

    corvex_test::TempFolder m_folder{"info_browser"};
    Browser browser;
    QString m_initial; // the window's prompt

  private:
    std::unique_ptr<app_test_env::MessageWindowScope> m_window;
    QString m_previous;
};

TEST_F(InfoBrowser, MenuEntriesInOrder)
{
    // The caller owns the menu it gets back.
    std::unique_ptr<QMenu> menu(browser.CreatePopupMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
    {
        // Separators become "-", so a single comparison covers the texts, their order and the
        // grouping.
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    EXPECT_EQ(texts.join('|').toStdString(),
              "Copy|Select All|-|Save as HTML...|Show in Web Browser|Capture...");
}

TEST_F(InfoBrowser, CancelledSaveWritesNothing)
{
    browser.slotSaveHTML();
    // Must hold before starts[0] is read below.
    ASSERT_EQ(browser.starts.size(), 1);
    EXPECT_TRUE(browser.starts[0].endsWith("/Info.html")) << browser.starts[0].toStdString();
    EXPECT_FALSE(QFile::exists(browser.starts[0]));
    EXPECT_EQ(Messages(), m_initial) << Messages().toStdString();
}

TEST_F(InfoBrowser, SaveWritesThePageAndMovesTheStart)
{
    // The folder has to exist before the save: a target in a missing folder is reported as an
    // error, as UnwritableFileIsReportedNotExported shows.
    QDir(QString::fromStdString(m_folder.Path(""))).mkpath("other");
    const QString target = QString::fromStdString(m_folder.Path("other/page.html"));
    browser.answer = target;
    browser.slotSaveHTML();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains("17")) << written.toStdString();
    EXPECT_TRUE(written.contains("<html")) << written.toStdString();
    EXPECT_TRUE(Messages().contains("Info window exported to " + target))
        << Messages().toStdString();

    // The next save proposes Info.html in the folder of the last one.
    browser.answer.clear();
    browser.slotSaveHTML();
    ASSERT_EQ(browser.starts.size(), 2);
    // Only the folder is carried over from the last save. The name page.html is not: the proposal
    // goes back to Info.html.
    EXPECT_EQ(browser.starts[1], QString::fromStdString(m_folder.Path("other/Info.html")));
}

TEST_F(InfoBrowser, UnwritableFileIsReportedNotExported)
{
    // Kept to show that a failed save leaves the current directory alone, where a successful one
    // moves the start.
    const QString start = app_test_env::App()->GetCurrentDirectory();
    browser.answer = QString::fromStdString(m_folder.Path("missing/folder/page.html"));
    browser.slotSaveHTML();
    EXPECT_FALSE(QFile::exists(browser.answer));
    EXPECT_TRUE(Messages().contains("Cannot write file")) << Messages().toStdString();
    EXPECT_FALSE(Messages().contains("Info window exported")) << Messages().toStdString();
    EXPECT_EQ(app_test_env::App()->GetCurrentDirectory(), start);
}

TEST_F(InfoBrowser, ShowInBrowserChangesNothing)
{
    const QString before = browser.toHtml();
    browser.slotShowInBrowser();
    EXPECT_EQ(browser.toHtml(), before);
    EXPECT_EQ(Messages(), m_initial);
}

} // namespace test_pick_info_browser
