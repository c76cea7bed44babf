// The File menu of the main window on the X display: the proposed
// workspace name, the overwrite question, a failed open, the recent lists
// and the command log, with the file dialogs answered by the test.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGProject.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJQRecentFiles.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOZipArchive.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace test_mainwindow_menus_file
{
// Answers the modal dialogs as they come up, one handler each, in order.
class DialogAnswers
{
  public:
    // Handlers must be queued before the menu entry is triggered: trigger() does not return until
    // the modal dialog has closed, so the answer has to come from a timer tick inside the dialog's
    // own event loop.
    explicit DialogAnswers(std::deque<std::function<void(QWidget*)>> handlers)
        : m_handlers(std::move(handlers))
    {
        // The slot captures this and has no context object. The connection ends with m_timer, a
        // member, so no tick can reach a destroyed object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A tick does nothing while no modal widget is up, while the last answered one is
            // still the active one, or when the queue is empty. Without the m_last test, a dialog
            // that takes longer than one tick to go away would also use up the handler meant for
            // the next dialog.
            if (!modal || modal == m_last || m_handlers.empty())
                return;
            m_last = modal;
            // The function is copied out because pop_front() destroys the stored one. The queue
            // has already moved on when the handler runs.
            auto handler = m_handlers.front();
            m_handlers.pop_front();
            handler(modal);
        });
        m_timer.start(10);
    }
    // True once each expected dialog has come up. It says nothing about whether the handlers
    // succeeded, since each is popped before it is called; their own assertions report that.
    bool AllUsed() const { return m_handlers.empty(); }

  private:
    QTimer m_timer;
    // Compared by address and never dereferenced, because the dialog may be gone by the next tick.
    QWidget* m_last = nullptr;
    std::deque<std::function<void(QWidget*)>> m_handlers;
};

// Builds a handler that picks path and accepts the dialog. The path is copied into the handler,
// but proposed is kept as a pointer, so the caller's string must outlive the DialogAnswers object.
std::function<void(QWidget*)> ChooseFile(const std::string& path, QString* proposed = nullptr)
{
    return [path, proposed](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        // A failed ASSERT returns from the function it stands in, here just the handler and not
        // the test. This is also why handlers must return void.
        ASSERT_NE(dialog, nullptr);
        // The dialog's own preselection has to be read before SelectFileInDialog replaces it with
        // the test's path. value(0) gives an empty string when nothing is selected.
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        corvex_test::SelectFileInDialog(dialog, QString::fromStdString(path));
        // QFileDialog declares accept() protected, so it is called by name through the
        // meta-object. Both sides live in the same thread, so the call runs at once.
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Rejects whatever kind of QDialog is up and ignores other modal widgets, so it serves file
// dialogs and message boxes alike.
std::function<void(QWidget*)> Cancel()
{
    return [](QWidget* widget) {
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
    };
}

// Clicks the given button of a message box after storing its title and text as one string,
// "title|text", so that a test can compare both at once. The text pointer must stay valid until
// the box has been answered.
std::function<void(QWidget*)> Answer(QMessageBox::StandardButton button, QString* text)
{
    return [button, text](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        *text = box->windowTitle() + "|" + box->text();
        // The default must be No, so that pressing Enter by reflex does not overwrite a file. The
        // cast gives both sides the same pointer type, as defaultButton() returns a QPushButton.
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        // button() returns null when the box does not offer that standard button, hence the check
        // before the click.
        QAbstractButton* chosen = box->button(button);
        ASSERT_NE(chosen, nullptr);
        chosen->click();
    };
}

// Each test gets fresh managers and a fresh main window. The build-up order is managers, window,
// directory; the tear-down closes the project, deletes the window and releases the managers last,
// so the window never outlives them.
class MainWindowFileMenu : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        // A run on another platform plugin, such as "offscreen", stops here with the hint below
        // instead of failing later in a dialog.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
        // TempDir() ends in a slash, so "/tmp/" becomes "/tmp/file_menu/", and tests can append
        // bare file names. The directory is shared by the tests and not removed afterwards; mkdir
        // -p also succeeds when it already exists.
        m_dir = ::testing::TempDir() + "file_menu/";
        std::string command = "mkdir -p '" + m_dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the window and the
        // command handler may be missing here.
        if (m_window && NGGetCommandHandler())
            Run("project close");
        // The application must let go of the window before it is deleted, or it would keep a
        // dangling main widget.
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }
    // Runs one command line as typed text and hands back the handler's result unchanged. Tests
    // that depend on the command compare it with 256.
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    // Finds the menu by its raw text, in which the mnemonic's ampersand counts: "File" would not
    // match. Returns null when there is no such menu.
    QMenu* FileMenu()
    {
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == "&File")
                return action->menu();
        return nullptr;
    }
    // Looks among the direct entries of the File menu. The title must carry its ampersand where it
    // has one, as in "Recent &Workspace Files".
    QMenu* SubMenu(const QString& title)
    {
        for (QAction* action : FileMenu()->actions())
            if (action->menu() && action->text() == title)
                return action->menu();
        return nullptr;
    }
    // Finds an entry in the File menu itself or, failing that, in its Add submenu; null if it is
    // in neither. Call it anew for each check rather than keeping the action, since each call
    // gives the window the chance to bring the entries up to date.
    QAction* Entry(const QString& text)
    {
        QMenu* menu = FileMenu();
        // Emitting the signal runs whatever is connected to the menu's opening, without showing
        // the menu on screen.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        QMenu* add = SubMenu("Add");
        emit add->aboutToShow();
        for (QAction* action : add->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Opens the sample directly through the application, with no menu or file dialog, for tests in
    // which the opening is just preparation.
    bool OpenSample()
    {
        const std::string path = corvex_test::ExamplePath("two_solids.stl");
        return NGGetApplication()->OpenFile(XJString(path.c_str()), 0);
    }
    // Owned by the fixture and deleted by hand in TearDown, ahead of the managers.
    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::string m_dir;
};

// Uses plain TEST, as both functions under test are static and need no window.
TEST(MainWindowFileNames, ProposedWorkspaceNames)
{
    // A project file name that is not blank wins. Otherwise the database name has its last
    // extension replaced: "a.b.c" gives "a.b.pxp", while the dot in "run.1/beam" belongs to the
    // directory and stays. A database with a blank name gives the fixed default, and no database
    // at all gives the bare ".pxp".
    const struct
    {
        const char* projectFile;
        bool hasDatabase;
        const char* database;
        const char* proposal;
    } cases[] = {
        {"", true, "beam.op2", "beam.pxp"},
        {"", true, "", "CorvexPelta.pxp"},
        {"", true, "   ", "CorvexPelta.pxp"},
        {"", false, "", ".pxp"},
        {"  ", false, "", ".pxp"},
        {"/work/saved.pxp", true, "beam.op2", "/work/saved.pxp"},
        {"", true, "beam", "beam.pxp"},
        {"", true, "run.1/beam", "run.1/beam.pxp"},
        {"", true, "a.b.c", "a.b.pxp"},
    };
    // The ~ operator yields the string's characters, so EXPECT_STREQ compares contents and not
    // addresses. The temporary string lives until the end of the whole expression.
    for (const auto& c : cases)
        EXPECT_STREQ(~NGMainWindow::ProposeWorkspaceFileName(XJString(c.projectFile),
                                                             c.hasDatabase, XJString(c.database)),
                     c.proposal)
            << c.database;
    // An extension that is already there is kept even when it is a different one, as with
    // "model.zip". A dot in a directory name does not count as an extension.
    const struct
    {
        const char* chosen;
        const char* result;
    } extensions[] = {{"model", "model.pxp"},
                      {"model.zip", "model.zip"},
                      {"/a.b/model", "/a.b/model.pxp"},
                      {"/a/model.pxp", "/a/model.pxp"}};
    for (const auto& e : extensions)
        EXPECT_STREQ(~NGMainWindow::AddMissingExtension(XJString(e.chosen), ".pxp"), e.result);
}

TEST_F(MainWindowFileMenu, EntriesInOrderAndTheirStates)
{
    QStringList texts;
    // Separators become "-" and everything is joined into one string, so a missing, extra or
    // misplaced entry shows up in a single comparison.
    for (QAction* action : FileMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts.join('|').toStdString(),
              "Open Analysis File...|Open Analysis File As...|Open Remote Analysis...|"
              "Reload Analysis Files|Add|-|Open Workspace...|Save Workspace|"
              "Save Workspace As...|Close Workspace|-|Open Command File...|"
              "Start Command Logging...|Stop Command Logging|-|Preferences...|-|"
              "Send To Brannic Cloud...|-|Export XJFx...|Export XJF (1.x)...|Export HTML...|"
              "Export Image...|Export Animation...|Export STL...|Export VRML...|"
              "Export UNV (IDEAS)...|-|New Repository...|"
              "Open Repository...|Capture To Report Builder...|Quick Capture To Report Builder|-|"
              "&Copy To Clipboard|Print Active View...|-|Recent &Workspace Files|"
              "&Recent Analysis Files|-|Exit");
    // The tool bar's entries are the menu's own actions, in the bar's order.
    QToolBar* bar = nullptr;
    for (QToolBar* candidate : m_window->findChildren<QToolBar*>())
        if (candidate->windowTitle() == QStringLiteral("File Toolbar"))
            bar = candidate;
    ASSERT_NE(bar, nullptr);
    QStringList tips;
    // Tool tips are compared because they differ from the menu texts: the action "Print Active
    // View..." has the tip "Print Active View".
    for (QAction* action : bar->actions())
        tips << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
    EXPECT_EQ(tips.join('|').toStdString(),
              "Open Analysis File|Add File|Reload File|Open Command File|-|Open Workspace|"
              "Save Workspace|-|Export XJFx|Export Image|Send To Brannic Cloud|"
              "Capture To Report Builder|Quick Capture to Report Builder|-|Print Active View");
    EXPECT_TRUE(bar->actions().contains(Entry("Print Active View...")));
    EXPECT_EQ(Entry("Exit")->shortcut(), QKeySequence("Alt+F4"));
    EXPECT_TRUE(Entry("Preferences...")->isEnabled());
    // The states are checked in three stages: without a project, with an empty project, and with a
    // loaded database. The last entry of each list sits in the Add submenu and is reached through
    // the fallback in Entry().
    const char* const needProject[] = {"Save Workspace", "Save Workspace As...", "Close Workspace",
                                       "Add Analysis File To Workspace..."};
    const char* const needDatabase[] = {"Reload Analysis Files",
                                        "Add Secondary Files To Current Analysis..."};
    for (const char* text : needProject)
        EXPECT_FALSE(Entry(text)->isEnabled()) << text;
    for (const char* text : needDatabase)
        EXPECT_FALSE(Entry(text)->isEnabled()) << text;
    EXPECT_TRUE(Entry("Open Analysis File...")->isEnabled());
    EXPECT_TRUE(Entry("Open Remote Analysis...")->isEnabled());
    ASSERT_EQ(Run("project new"), 256u);
    for (const char* text : needProject)
        EXPECT_TRUE(Entry(text)->isEnabled()) << text;
    for (const char* text : needDatabase)
        EXPECT_FALSE(Entry(text)->isEnabled()) << text;
    // The captures need a view with something in it.
    EXPECT_FALSE(Entry("Capture To Report Builder...")->isEnabled());
    ASSERT_TRUE(OpenSample());
    for (const char* text : needDatabase)
        EXPECT_TRUE(Entry(text)->isEnabled()) << text;
    EXPECT_TRUE(Entry("Capture To Report Builder...")->isEnabled());
    EXPECT_TRUE(Entry("Quick Capture To Report Builder")->isEnabled());
}

TEST_F(MainWindowFileMenu, SaveWorkspaceAsProposesAndAsksBeforeOverwriting)
{
    ASSERT_TRUE(OpenSample());
    NGProject* project = NGGetProject();
    ASSERT_NE(project, nullptr);
    // Precondition for the next step: with a file name already set, Save Workspace would have no
    // need to ask for one.
    ASSERT_TRUE(project->GetFileName().IsBlank());

    // Never saved: Save Workspace asks for a name, proposing the database's.
    QString proposed;
    {
        // Each DialogAnswers lives in its own block, so its timer is gone before the next one
        // starts; two at once would compete for the same dialog.
        DialogAnswers answers({ChooseFile(m_dir + "model", &proposed)});
        Entry("Save Workspace")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    // The name comes from the open file, two_solids.stl, with its extension replaced. Just the end
    // is compared, which leaves the proposed directory open.
    EXPECT_TRUE(proposed.endsWith("/two_solids.pxp")) << proposed.toStdString();
    EXPECT_STREQ(~project->GetFileName(), (m_dir + "model.pxp").c_str());

    // An existing file: No saves nothing.
    const std::string existing = m_dir + "kept.pxp";
    {
        std::ofstream out(existing);
        out << "keep me";
    }
    QString question;
    {
        // "kept" is chosen without an extension, yet the question must name kept.pxp. This shows
        // that the extension is added before the file is looked for; the other way round, the
        // existing file would be overwritten without a question.
        DialogAnswers answers({ChooseFile(m_dir + "kept"),
                               Answer(QMessageBox::No, &question)});
        Entry("Save Workspace As...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(question.toStdString(),
              "Save Workspace|A file named '" + existing +
                  "' already exist.\nIf you continue it will be overwritten. Are you sure you "
                  "want to do this?");
    // After No, both the project's file name and the file's content must be as before.
    EXPECT_STREQ(~project->GetFileName(), (m_dir + "model.pxp").c_str());
    std::ifstream in(existing);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "keep me");

    // Yes goes on with that name.
    {
        DialogAnswers answers({ChooseFile(m_dir + "kept"),
                               Answer(QMessageBox::Yes, &question)});
        Entry("Save Workspace As...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_STREQ(~project->GetFileName(), existing.c_str());

    // A cancelled dialog changes nothing.
    {
        DialogAnswers answers({Cancel()});
        Entry("Save Workspace As...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_STREQ(~project->GetFileName(), existing.c_str());
}

TEST_F(MainWindowFileMenu, FailedOpenLeavesNoProject)
{
    const std::string junk = m_dir + "junk.unknownformat";
    {
        std::ofstream out(junk);
        out << "no reader takes this\n";
    }
    {
        // Cancelling must not leave an empty project behind, so this is checked before a file is
        // chosen at all.
        DialogAnswers answers({Cancel()});
        Entry("Open Analysis File...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(NGGetProject(), nullptr);
    {
        // There is a single handler, so the test counts on the failed open bringing up no further
        // dialog.
        DialogAnswers answers({ChooseFile(junk)});
        Entry("Open Analysis File...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(NGGetProject(), nullptr);
    // The good file opens, and the directory is remembered.
    const std::string sample = corvex_test::ExamplePath("two_solids.stl");
    {
        DialogAnswers answers({ChooseFile(sample)});
        Entry("Open Analysis File...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    ASSERT_NE(NGGetProject(), nullptr);
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    EXPECT_NE(NGGetActiveViewCase()->GetDatabase(), nullptr);
}

TEST_F(MainWindowFileMenu, AddedFileGoesToTheCaseWithoutADatabase)
{
    ASSERT_EQ(Run("project new"), 256u);
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    // A new project starts with a view case that has no database; this is the gap the first added
    // file is expected to fill.
    ASSERT_EQ(viewCase->GetDatabase(), nullptr);
    const std::string sample = corvex_test::ExamplePath("two_solids.stl");
    {
        DialogAnswers answers({ChooseFile(sample)});
        Entry("Add Analysis File To Workspace...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    ASSERT_NE(viewCase->GetDatabase(), nullptr);
    // Adding a file must also put it at the head of the recent analysis files, just as opening one
    // does.
    EXPECT_EQ(std::string(~NGGetApplication()->GetRecentFiles()->GetFile(0)), sample);
    // A second file becomes a database of the project; the case keeps its own.
    XJDatabase* first = viewCase->GetDatabase();
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    {
        DialogAnswers answers({ChooseFile(plate)});
        Entry("Add Analysis File To Workspace...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 2);
    EXPECT_EQ(viewCase->GetDatabase(), first);
}

TEST_F(MainWindowFileMenu, FailingRecentEntryIsRemoved)
{
    XJQRecentFileList* recent = NGGetApplication()->GetRecentFiles();
    ASSERT_NE(recent, nullptr);
    const std::string sample = corvex_test::ExamplePath("two_solids.stl");
    const std::string gone = m_dir + "gone.stl";
    // Clears away a leftover of that name, so the entry is sure to fail. The result is ignored
    // because the file is normally not there.
    std::remove(gone.c_str());
    recent->AddFile(XJString(sample.c_str()));
    recent->AddFile(XJString(gone.c_str()));
    QMenu* menu = SubMenu("&Recent Analysis Files");
    ASSERT_NE(menu, nullptr);
    // Emits aboutToShow on each call, so the menu can follow the changed list, and looks the
    // action up afresh. Matching the end of the text allows for whatever stands before the file
    // name.
    auto item = [&](const char* name) -> QAction* {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text().endsWith(QLatin1String(name)))
                return action;
        return nullptr;
    };
    // Searches the list itself by full path, so the test can tell an entry dropped from the list
    // from one merely missing in the menu.
    auto listed = [&](const std::string& path) {
        for (int i = 0; i < recent->GetNumFiles(); ++i)
            if (std::string(~recent->GetFile(i)) == path)
                return true;
        return false;
    };
    ASSERT_NE(item("gone.stl"), nullptr);
    item("gone.stl")->trigger();
    EXPECT_FALSE(listed(gone));
    EXPECT_EQ(item("gone.stl"), nullptr);
    EXPECT_EQ(NGGetProject(), nullptr);
    // A working entry opens and moves to the head.
    ASSERT_NE(item("two_solids.stl"), nullptr);
    item("two_solids.stl")->trigger();
    EXPECT_NE(NGGetProject(), nullptr);
    // Makes sure there is a first entry before it is read.
    ASSERT_GE(recent->GetNumFiles(), 1);
    EXPECT_EQ(std::string(~recent->GetFile(0)), sample);
}

TEST_F(MainWindowFileMenu, CommandLoggingEntriesFollowTheLog)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    EXPECT_TRUE(Entry("Start Command Logging...")->isEnabled());
    EXPECT_FALSE(Entry("Stop Command Logging")->isEnabled());
    {
        // The name is given without an extension: "session" must become "session.pxc", as the log
        // file name below confirms.
        DialogAnswers answers({ChooseFile(m_dir + "session")});
        Entry("Start Command Logging...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    ASSERT_TRUE(handler->IsLogging());
    EXPECT_STREQ(~handler->GetLogFileName(), (m_dir + "session.pxc").c_str());
    // The two entries exclude each other: while a log runs, just Stop is enabled, and afterwards
    // Start is again.
    EXPECT_FALSE(Entry("Start Command Logging...")->isEnabled());
    EXPECT_TRUE(Entry("Stop Command Logging")->isEnabled());
    Entry("Stop Command Logging")->trigger();
    EXPECT_FALSE(handler->IsLogging());
    EXPECT_TRUE(Entry("Start Command Logging...")->isEnabled());
    std::ifstream in(m_dir + "session.pxc");
    // A freshly opened stream is good when the file could be opened, so this checks that the log
    // exists, not what is in it.
    EXPECT_TRUE(in.good());
}

TEST_F(MainWindowFileMenu, CommandFileAndOpenAsRunThroughTheirDialogs)
{
    const std::string commands = m_dir + "setup.pxc";
    {
        // The block closes the stream, so the command is on disk before the dialog picks the file.
        std::ofstream out(commands);
        out << "project new\n";
    }
    {
        DialogAnswers answers({Cancel()});
        Entry("Open Command File...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(NGGetProject(), nullptr);
    {
        DialogAnswers answers({ChooseFile(commands)});
        Entry("Open Command File...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_NE(NGGetProject(), nullptr);
    // Without this close, the project made by the command file would still be open, and its view
    // case could satisfy the null check that follows.
    ASSERT_EQ(Run("project close"), 256u);

    // Open As with the automatic reader opens the file as Open does.
    const std::string sample = corvex_test::ExamplePath("two_solids.stl");
    {
        DialogAnswers answers({ChooseFile(sample)});
        Entry("Open Analysis File As...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    EXPECT_NE(NGGetActiveViewCase()->GetDatabase(), nullptr);
}

// The caption names the project's file from the save-as or the open on,
// and no longer once the project is closed.
TEST_F(MainWindowFileMenu, TheCaptionFollowsTheProjectsFile)
{
    const std::string path = m_dir + "captioned.pxp";
    ASSERT_EQ(Run("project new"), 256u);
    EXPECT_FALSE(m_window->windowTitle().contains(QStringLiteral("captioned.pxp")));
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u);
    EXPECT_TRUE(m_window->windowTitle().startsWith(QString::fromStdString(path + " - ")))
        << m_window->windowTitle().toStdString();
    // Closing and opening again shows that the open sets the caption by itself, and that it is not
    // left over from the save.
    ASSERT_EQ(Run("project close"), 256u);
    EXPECT_FALSE(m_window->windowTitle().contains(QStringLiteral("captioned.pxp")));
    ASSERT_EQ(Run("project open \"" + path + "\""), 256u);
    EXPECT_TRUE(m_window->windowTitle().startsWith(QString::fromStdString(path + " - ")))
        << m_window->windowTitle().toStdString();
    // Here a new project replaces the open one without a close in between, and the old file name
    // must go from the caption all the same.
    ASSERT_EQ(Run("project new"), 256u);
    EXPECT_FALSE(m_window->windowTitle().contains(QStringLiteral("captioned.pxp")));
}

TEST_F(MainWindowFileMenu, RecentWorkspaceThatFailsToOpenIsRemoved)
{
    // Workspaces have a recent list of their own, separate from the one for analysis files.
    XJQRecentFileList* recent = NGGetApplication()->GetRecentProjectFiles();
    ASSERT_NE(recent, nullptr);
    const std::string missing = m_dir + "missing.pxp";
    recent->AddFile(XJString(missing.c_str()));
    QMenu* menu = SubMenu("Recent &Workspace Files");
    emit menu->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().endsWith(QLatin1String("missing.pxp")))
            entry = action;
    // The entry must be seen in the menu first; otherwise its absence from the list afterwards
    // would prove nothing.
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    for (int i = 0; i < recent->GetNumFiles(); ++i)
        EXPECT_NE(std::string(~recent->GetFile(i)), missing);
}

TEST_F(MainWindowFileMenu, FailedOpenKeepsTheOpenProject)
{
    const std::string junk = m_dir + "junk-kept.unknownformat";
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file.
    std::ofstream(junk) << "no reader takes this\n";
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    // The addresses are kept to show that the same project and database survive, not equal ones
    // built again after the failure.
    NGProject* project = NGGetProject();
    XJDatabase* database = NGGetDataManager()->GetDatabases()[0];
    {
        DialogAnswers answers({ChooseFile(junk)});
        Entry("Open Analysis File...")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(NGGetProject(), project);
    // Must be an ASSERT, as the next line reads element 0.
    ASSERT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
    EXPECT_EQ(NGGetDataManager()->GetDatabases()[0], database);
}

TEST_F(MainWindowFileMenu, AnEncryptedArchiveAsksForItsPasswordHiddenAndMayBeCancelled)
{
    // Enough of an archive to be known as XJFx and encrypted.
    const std::string path = m_dir + "locked.xjfx";
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(path.c_str(), 2));
        // The password is set before the entry is written, so that it is in force for that entry.
        ASSERT_TRUE(archive.SetPassword("Sesame-4711"));
        const char text[] = "<XJF/>";
        // sizeof counts the terminating zero, so one is taken off: 7 - 1 = 6 bytes are written for
        // "<XJF/>".
        ASSERT_TRUE(archive.WriteDataRaw("XJF.xml", text, int(sizeof text - 1), false));
        ASSERT_TRUE(archive.Close());
    }
    QString title;
    QString label;
    // -1 is not a valid echo mode, so the comparison at the end cannot pass unless the handler has
    // filled it in.
    int echo = -1;
    {
        // Captures the locals above by reference; they are declared outside the block so that they
        // can be checked after the dialog has closed.
        DialogAnswers answers({[&](QWidget* widget)
                               {
                                   auto* dialog = qobject_cast<QInputDialog*>(widget);
                                   ASSERT_NE(dialog, nullptr);
                                   title = dialog->windowTitle();
                                   label = dialog->labelText();
                                   echo = int(dialog->textEchoMode());
                                   dialog->reject();
                               }});
        // OpenFile blocks in the password dialog until the handler rejects it, then must report
        // failure and leave no project behind.
        EXPECT_FALSE(NGGetApplication()->OpenFile(XJString(path.c_str()), 0));
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(title, QStringLiteral("XJFx password"));
    EXPECT_EQ(label,
              QString::fromStdString("The file '" + path +
                                     "' is encrypted. \nPlease enter password to open file."));
    EXPECT_EQ(echo, int(QLineEdit::Password));
    EXPECT_EQ(NGGetProject(), nullptr);
}
} // namespace test_mainwindow_menus_file
