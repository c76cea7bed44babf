// Custom tools: the two tools files, the Tools menu that runs them and the
// editor, each test in a home folder and shared folder of its own.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGCustomTools.h"
#include "NGCustomToolsMenu.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGToolsEditorDialog.h"
#include "NGUILink.h"

#include "XJQMainWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_custom_tools
{
// A missing file reads as an empty string. The test of Cancel relies on this to show that no file
// was written.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A tools file with the tools given as title and lines.
std::string ToolsFile(const std::vector<std::pair<std::string, std::vector<std::string>>>& tools)
{
    // Titles and lines go in as they are, without escaping, so callers must not pass characters
    // that XML reserves. A tool with no lines becomes a command element with a title and nothing
    // inside.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                       "<PeltaCustomTools><CorvexPelta Version=\"10.3\" Build=\"1\"/><Commands>";
    for (const auto& tool : tools)
    {
        text += "<Pelta_Command Title=\"" + tool.first + "\">";
        for (const std::string& line : tool.second)
            text += "<Cmd>" + line + "</Cmd>";
        text += "</Pelta_Command>";
    }
    return text + "</Commands></PeltaCustomTools>\n";
}

// Copies the array in order and keeps empty strings, so that a whole list can be compared in one
// check.
std::vector<std::string> Strings(const XJStringArray& a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.GetNumItems(); ++i)
        out.push_back(std::string(~a[i]));
    return out;
}

// Home, shared folder and language of the test's own.
struct ToolsPlaces
{
    ToolsPlaces() : home("tools-home"), shared("tools-shared"), scope("HOME")
    {
        setenv("HOME", home.Dir().c_str(), 1);
        NGCustomTools::SetSharedDirectory(XJString(shared.Dir().c_str()));
        // In the fixtures that hold this struct by value it is built before SetUp has checked for
        // the application, so there may be none yet.
        if (NGApplication* app = NGGetApplication())
        {
            language = app->GetLanguage();
            // With no language set, the shared file without a language suffix is the one in use.
            // The former language is kept for the destructor.
            app->SetLanguage(XJString(""));
        }
    }
    ~ToolsPlaces()
    {
        // The shared directory is a static setting that outlives this object. It is cleared here,
        // in the destructor's body, before the members and with them the folder it names are
        // destroyed.
        NGCustomTools::SetSharedDirectory(XJString(""));
        if (NGApplication* app = NGGetApplication())
            app->SetLanguage(language);
    }
    std::string UserFile() const { return home.Path(".CustomTools.xml"); }
    corvex_test::TempFolder home;
    corvex_test::TempFolder shared;
    app_test_env::EnvScope scope;
    XJString language;
};

class ToolsFiles : public ::testing::Test
{
  protected:
    void SetUp() override { APP_TEST_REQUIRE_APP(); }
    ToolsPlaces places;
};

TEST_F(ToolsFiles, LanguageFileReplacesTheSharedFile)
{
    WriteAll(places.shared.Path(".CustomTools.xml"), ToolsFile({{"Plain", {"a"}}}));
    WriteAll(places.UserFile(), ToolsFile({{"Mine", {"m"}}}));
    NGGetApplication()->SetLanguage(XJString("de"));
    // The language is "de" but there is no file for it yet, so the plain shared file is used.
    // Shared tools come ahead of the user's own. Each check makes a new NGCustomTools, which reads
    // the files as they are at that moment.
    EXPECT_EQ(Strings(NGCustomTools().GetToolTitles(true)),
              (std::vector<std::string>{"Plain", "Mine"}));
    WriteAll(places.shared.Path(".CustomTools_de.xml"), ToolsFile({{"Deutsch", {"d"}}}));
    // The language file takes the place of the plain one and is not merged with it: "Plain" is
    // gone from the list.
    EXPECT_EQ(Strings(NGCustomTools().GetToolTitles(true)),
              (std::vector<std::string>{"Deutsch", "Mine"}));
    // With false, the shared tools are left out and the user's own remain.
    EXPECT_EQ(Strings(NGCustomTools().GetToolTitles(false)), std::vector<std::string>{"Mine"});
}

TEST_F(ToolsFiles, EditsReachOnlyTheUserFileAndSaveReplacesIt)
{
    WriteAll(places.shared.Path(".CustomTools.xml"), ToolsFile({{"Shared", {"s"}}}));
    {
        NGCustomTools tools;
        // An empty old title means that a new tool is added, not that one is renamed.
        tools.SetToolTitle(XJString(""), XJString("A"));
        tools.SetToolTitle(XJString(""), XJString("B"));
        XJStringArray lines;
        lines.Add(XJString("plot new A"));
        // An empty line is part of a tool's commands and has to survive saving and reading.
        lines.Add(XJString(""));
        ASSERT_TRUE(tools.SetToolCommands(XJString("A"), lines));
        // Turns the user's order A, B into B, A, which the second object below must find in the
        // file.
        EXPECT_TRUE(tools.MoveToolAfter(XJString("A"), XJString("B")));
        // A shared tool is not moved or removed.
        EXPECT_FALSE(tools.MoveToolAfter(XJString("Shared"), XJString("B")));
        // This call returns nothing to check. That it had no effect shows in the titles read back,
        // which still begin with "Shared".
        tools.RemoveTool(XJString("Shared"));
        ASSERT_TRUE(tools.Save());
    }
    // A new object reads from disk, so these checks cover what Save wrote rather than what the
    // first object held in memory.
    NGCustomTools again;
    EXPECT_EQ(Strings(again.GetToolTitles(true)), (std::vector<std::string>{"Shared", "B", "A"}));
    EXPECT_EQ(Strings(again.GetToolCommands(XJString("A"))),
              (std::vector<std::string>{"plot new A", ""}));
    // Everything removed: root, version and an empty command list remain.
    again.RemoveTool(XJString("A"));
    again.RemoveTool(XJString("B"));
    ASSERT_TRUE(again.Save());
    const std::string text = ReadAll(places.UserFile());
    EXPECT_NE(text.find("<CorvexPelta Version="), std::string::npos) << text;
    EXPECT_NE(text.find("<Commands />"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pelta_Command"), std::string::npos) << text;
}

TEST_F(ToolsFiles, ForeignUserFileIsNotEditedOrSavedOver)
{
    // The inner elements are those of a real tools file and just the root differs, so the root
    // name alone must mark the file as foreign and keep tool X out of the list.
    const std::string foreign =
        "<Other><Commands><Pelta_Command Title=\"X\"/></Commands></Other>";
    WriteAll(places.UserFile(), foreign);
    NGCustomTools tools;
    EXPECT_TRUE(Strings(tools.GetToolTitles(true)).empty());
    EXPECT_TRUE(tools.IsUserFileForeign());
    // A tool added in the editor is not saved over the foreign file.
    tools.SetToolTitle(XJString(""), XJString("New"));
    XJStringArray lines;
    lines.Add(XJString("plot new"));
    ASSERT_TRUE(tools.SetToolCommands(XJString("New"), lines));
    EXPECT_FALSE(tools.Save());
    // Compared in full, since the refused save must leave the file exactly as it was.
    EXPECT_EQ(ReadAll(places.UserFile()), foreign);
}

class ToolsMenu : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function only, so this one
        // has to stop by itself before it builds on an unfinished setup.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Held by pointer so that it can be made after the base SetUp and released before the base
        // TearDown.
        places = std::make_unique<ToolsPlaces>();
        window = std::make_unique<QMainWindow>();
        menu = new NGCustomToolsMenu(window.get());
        menu->CreateToolsMenu();
        ASSERT_EQ(Run("project new"), 256u) << Messages();
    }
    // Undoes SetUp in reverse: the window goes while the home and shared folders still exist, and
    // the base class comes last.
    void TearDown() override
    {
        window.reset();
        places.reset();
        app_test_env::CommandTest::TearDown();
    }
    // Has the menu built again from the files before listing its entries, so a file written just
    // before the call is taken into account.
    std::vector<std::string> MenuTexts()
    {
        menu->slotToolsBuildCmds();
        std::vector<std::string> texts;
        for (QAction* a : menu->GetToolsMenu()->actions())
            texts.push_back(a->text().toStdString());
        return texts;
    }
    // Plots made by the tools' commands are how the tests see which lines ran. If the object class
    // is not there, the answer is simply no.
    bool HasPlot(const char* name)
    {
        NGObjectClass* plots = NGGetGlobalObjectClass(1024);
        return plots && plots->FindObjectIndexByName(XJString(name)) >= 0;
    }
    std::unique_ptr<ToolsPlaces> places;
    std::unique_ptr<QMainWindow> window;
    NGCustomToolsMenu* menu = nullptr;
};

TEST_F(ToolsMenu, SharedToolsComeFirstAndEditStaysLast)
{
    // With neither file present, the entry for the editor is still there.
    EXPECT_EQ(MenuTexts(), std::vector<std::string>{"Edit Custom Tools..."});
    WriteAll(places->shared.Path(".CustomTools.xml"), ToolsFile({{"S1", {}}, {"S2", {}}}));
    WriteAll(places->UserFile(), ToolsFile({{"U1", {}}}));
    // This result is dropped on purpose. The second build must replace the entries of the first,
    // and titles listed twice would show that it had added to them.
    MenuTexts();
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"S1", "S2", "U1", "Edit Custom Tools..."}));
}

TEST_F(ToolsMenu, LinesRunInOrderCommentsSkippedFailuresDoNotStopTheRest)
{
    // The failing line stands between two good ones. "Third" can exist only if the run went on
    // after the failure, and "Comment" would exist if the line beginning with # had been run.
    WriteAll(places->UserFile(), ToolsFile({{"Run",
                                             {"plot new First", "# plot new Comment",
                                              "frobnicate now", "plot new Third"}}}));
    MenuTexts();
    menu->slotToolsRunCmd(0);
    EXPECT_TRUE(HasPlot("First")) << Messages();
    EXPECT_FALSE(HasPlot("Comment"));
    EXPECT_TRUE(HasPlot("Third")) << Messages();
    EXPECT_TRUE(Said("Unrecognized command: frobnicate now")) << Messages();
    // An index beyond the list runs nothing.
    menu->slotToolsRunCmd(7);
}

TEST_F(ToolsMenu, SameTitleInBothFilesRunsEachItsOwnLines)
{
    WriteAll(places->shared.Path(".CustomTools.xml"), ToolsFile({{"Export", {"plot new Shared"}}}));
    WriteAll(places->UserFile(), ToolsFile({{"Export", {"plot new User"}}}));
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Export", "Export", "Edit Custom Tools..."}));
    // Indexes count through the menu from 0 with the shared tools first, so 1 is the user's
    // "Export". A lookup by title alone could not tell the two apart.
    menu->slotToolsRunCmd(1);
    EXPECT_TRUE(HasPlot("User")) << Messages();
    // This must be checked before the shared tool is run, because the plots stay in the project
    // and "Shared" exists from then on.
    EXPECT_FALSE(HasPlot("Shared"));
    menu->slotToolsRunCmd(0);
    EXPECT_TRUE(HasPlot("Shared")) << Messages();
}

TEST_F(ToolsMenu, RunKeepsTheInteractiveSettingItFound)
{
    WriteAll(places->UserFile(), ToolsFile({{"T", {"plot new P"}}}));
    NGUILink* link = NGGetUILink();
    ASSERT_NE(link, nullptr);
    link->SetInteractive(false);
    // slotToolsBuildCmds has not been called since the file was written, so running a tool must
    // not depend on the menu having been opened first.
    menu->slotToolsRunCmd(0);
    EXPECT_TRUE(HasPlot("P"));
    // A batch run must not find message boxes switched on after a tool.
    EXPECT_FALSE(link->IsInteractive());
}

class ToolsEditor : public ToolsFiles
{
};

TEST_F(ToolsEditor, TypedLinesSurviveSelectionChangesAndOkWritesThem)
{
    WriteAll(places.shared.Path(".CustomTools.xml"), ToolsFile({{"Hidden", {"h"}}}));
    WriteAll(places.UserFile(), ToolsFile({{"A", {"a1"}}, {"B", {"b1", "b2"}}}));
    NGToolsEditorDialog dialog;
    ASSERT_EQ(dialog.m_pList->count(), 2); // shared tools never show
    EXPECT_EQ(dialog.m_pList->currentItem()->text(), QStringLiteral("A"));
    // The editor shows each command line followed by a line break, the last one included.
    EXPECT_EQ(dialog.m_pEdit->toPlainText(), QStringLiteral("a1\n"));
    // Four lines: x1, an empty one, one of two spaces, and x2. The empty line is dropped when the
    // text is stored, and the one of spaces is kept.
    dialog.m_pEdit->setPlainText(QStringLiteral("x1\n\n  \nx2"));
    // Moving to another tool is what stores the typed text. Coming back to row 0 shows what was
    // stored, not what was typed.
    dialog.m_pList->setCurrentRow(1);
    EXPECT_EQ(dialog.m_pEdit->toPlainText(), QStringLiteral("b1\nb2\n"));
    dialog.m_pList->setCurrentRow(0);
    EXPECT_EQ(dialog.m_pEdit->toPlainText(), QStringLiteral("x1\n  \nx2\n"));

    // Setting the text has left the cursor at its start, so the macro goes in front of x1 and
    // gives $(SelectedPartName)x1.
    dialog.InsertMacro(6);
    EXPECT_NE(dialog.m_pEdit->toPlainText().indexOf(QStringLiteral("$(SelectedPartName)")), -1);
    dialog.m_pList->setCurrentRow(1);
    // Stored on the change of tool: blank lines kept, empty ones not.
    const std::vector<std::string> stored =
        Strings(dialog.GetTools()->GetToolCommands(XJString("A")));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], "$(SelectedPartName)x1");
    EXPECT_EQ(stored[1], "  ");
    EXPECT_EQ(stored[2], "x2");
    // Row 1, which is B, is the current one, so B changes places with A.
    dialog.slotMoveUp(); // B above A
    dialog.slotNew();
    EXPECT_EQ(dialog.m_pList->count(), 3);
    dialog.m_pOkBtn->click();

    // Read from the file after OK: the new order, the tool just made under its default title, and
    // the edited lines must all have been written.
    NGCustomTools tools;
    EXPECT_EQ(Strings(tools.GetToolTitles(false)),
              (std::vector<std::string>{"B", "A", "New command"}));
    const std::vector<std::string> a = Strings(tools.GetToolCommands(XJString("A")));
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], "$(SelectedPartName)x1");
    EXPECT_EQ(a[2], "x2");
}

// sendEvent delivers before it returns, so the events can live on the stack. The press and the
// release together make up one keystroke.
void SendKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The rename editor open in the list, or null.
QLineEdit* RenameEditor(QListWidget* list)
{
    // The list puts its editor inside the viewport. A closed editor may still exist, hidden and
    // waiting to be deleted, so only a visible one counts as open.
    for (QLineEdit* edit : list->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

// A rename started with the Rename button and typed is dropped when the user
// moves to another item, by a click or the arrow key; Return keeps it.
TEST_F(ToolsEditor, ARenameIsDroppedWhenAnotherItemBecomesCurrent)
{
    WriteAll(places.UserFile(), ToolsFile({{"A", {"a1"}}, {"B", {"b1"}}, {"C", {}}}));
    enum Move
    {
        Click,
        ArrowDown,
        Return
    };
    // row is the item expected to be current at the end, and titles is the whole list expected
    // then.
    struct Case
    {
        const char* what;
        Move move;
        int row;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"click on another item", Click, 1, {"A", "B", "C"}},
        {"arrow down", ArrowDown, 1, {"A", "B", "C"}},
        {"return", Return, 0, {"Renamed", "B", "C"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from the same file. The dialog is never closed with OK, so the rename
        // made by the Return case stays in memory.
        NGToolsEditorDialog dialog;
        dialog.show();
        // Focus moves send their events only in the active window.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(dialog.isActiveWindow());
        dialog.m_pList->setFocus();
        dialog.m_pRenameBtn->click();
        QLineEdit* editor = RenameEditor(dialog.m_pList);
        ASSERT_NE(editor, nullptr);
        // The key and focus checks mean something only if the editor has the focus, since leaving
        // it is what ends the rename.
        ASSERT_EQ(QApplication::focusWidget(), editor);
        editor->setText(QStringLiteral("Renamed"));
        if (c.move == Click)
        {
            QWidget* viewport = dialog.m_pList->viewport();
            // The item's rectangle is in viewport coordinates, so the click is sent to the
            // viewport and not to the list itself.
            const QPoint at = dialog.m_pList->visualItemRect(dialog.m_pList->item(1)).center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            {
                // The left button causes both events, but the set of buttons held down includes it
                // on the press and is empty on the release.
                QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(viewport, &event);
            }
        }
        else
            SendKey(editor, c.move == ArrowDown ? Qt::Key_Down : Qt::Key_Return);
        // Return commits through a queued call.
        QCoreApplication::processEvents();
        // Closed editors are deleted through deferred events, which processEvents does not deliver
        // when no event loop is running. Asking for that type by name clears them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(RenameEditor(dialog.m_pList), nullptr) << "the editor stayed open";
        EXPECT_EQ(dialog.m_pList->currentRow(), c.row);
        EXPECT_EQ(dialog.m_pList->item(0)->text().toStdString(), c.titles[0]);
        // The list item and the stored tools are checked apart: a dropped rename must not show in
        // the list, nor have reached the tools behind it.
        EXPECT_EQ(Strings(dialog.GetTools()->GetToolTitles(false)), c.titles);
        EXPECT_STREQ(~dialog.GetCurrentTitle(), c.titles[size_t(c.row)].c_str());
        // The renamed or kept tool still has its lines.
        EXPECT_EQ(Strings(dialog.GetTools()->GetToolCommands(XJString(c.titles[0].c_str()))),
                  std::vector<std::string>{"a1"});
        dialog.hide();
    }
}

TEST_F(ToolsEditor, NoFileGivesAnEmptyDisabledListAndCancelWritesNothing)
{
    {
        NGToolsEditorDialog dialog;
        EXPECT_EQ(dialog.m_pList->count(), 0);
        EXPECT_FALSE(dialog.m_pCmdGroup->isEnabled());
        dialog.slotNew();
        // The new tool existed in the dialog alone, and Cancel must drop it without making a file.
        dialog.m_pCancelBtn->click();
    }
    EXPECT_TRUE(ReadAll(places.UserFile()).empty());
    {
        NGToolsEditorDialog dialog;
        dialog.slotNew();
        // Removing the last tool must bring back the state of an empty list, with the command
        // group disabled again.
        dialog.slotDelete();
        EXPECT_EQ(dialog.m_pList->count(), 0);
        EXPECT_FALSE(dialog.m_pCmdGroup->isEnabled());
        dialog.m_pOkBtn->click();
    }
    // OK writes a file even when no tools are left: it has an empty command list.
    const std::string text = ReadAll(places.UserFile());
    EXPECT_NE(text.find("<Commands />"), std::string::npos) << text;
}
// The editor's OK when its file cannot take the tools.
class ToolsEditorSaving : public app_test_env::CommandTest
{
  protected:
    // Built on the command test fixture because the test needs Said and Messages to see what the
    // user is told. The early return keeps places null if the base setup failed or was skipped.
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        places = std::make_unique<ToolsPlaces>();
    }
    void TearDown() override
    {
        // Gives back HOME's folder, the shared directory and the language while the base fixture
        // is still in place. If SetUp returned early, this does nothing.
        places.reset();
        app_test_env::CommandTest::TearDown();
    }
    std::unique_ptr<ToolsPlaces> places;
};

TEST_F(ToolsEditorSaving, OkOverAForeignFileLeavesItSaysSoAndKeepsTheEdits)
{
    const std::string foreign = "<Other><Commands/></Other>";
    WriteAll(places->UserFile(), foreign);
    NGToolsEditorDialog dialog;
    // Gives the dialog an edit that could be lost. With nothing to keep, the count of 1 below
    // would prove nothing.
    dialog.slotNew();
    dialog.m_pOkBtn->click();
    EXPECT_EQ(ReadAll(places->UserFile()), foreign);
    // The refused save must not end the dialog as accepted. The new tool is still listed, so the
    // user can go on from there.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_pList->count(), 1);
    EXPECT_TRUE(Said("Custom tools not saved: " + places->UserFile() +
                     " is not a custom tools file."))
        << Messages();
}
} // namespace test_custom_tools
