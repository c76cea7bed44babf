// The command window: Tab completion, the "?" listing, typed lines without
// boxes, and refused drops.
#include "app_test_env.h"

#include "NGCMDisplacement.h"
#include "NGCommandHandler.h"
#include "NGCommandTable.h"
#include "NGCommandModule.h"
#include "NGCommandWindow.h"
#include "NGUILink.h"

#include <QApplication>
#include <QKeyEvent>

namespace test_command_window
{

// sendEvent delivers the key at once, so the widget has handled it when this returns and the event
// can live on the stack. No release is sent.
void Press(QWidget& widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
}

TEST(CommandWindow, TabCompletesToTheCommonBeginningThenTheCommand)
{
    APP_TEST_REQUIRE_APP();
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    NGCommandWindow window(&handler);
    window.SetPrompt(XJString("> "));
    // The three words are all shortened, and one Tab has to complete the three of them.
    window.SetInputLine(XJString("exp im sa"));
    Press(window, Qt::Key_Tab);
    EXPECT_STREQ(~window.GetInputLine(false, false), "export image save");
    Press(window, Qt::Key_Tab);
    // The second Tab changes nothing but the end of the line: a blank is added, and typing can go
    // on from there.
    EXPECT_STREQ(~window.GetInputLine(false, false), "export image save ");
    // No tab character is ever inserted.
    EXPECT_FALSE(window.toPlainText().contains('\t'));
}

TEST(CommandWindow, QuestionMarkListsCommandsAndGroups)
{
    APP_TEST_REQUIRE_APP();
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    NGCommandWindow window(&handler);
    window.SetPrompt(XJString("> "));
    window.SetInputLine(XJString("view"));
    // The "?" is passed as text as well, as a real key press would bring it. If the window let the
    // event through, the character would end up in the input line.
    Press(window, Qt::Key_Question, "?");
    const QString text = window.toPlainText();
    EXPECT_TRUE(text.contains("Matching commands:"));
    EXPECT_TRUE(text.contains("view logo [Command Group]"));
    EXPECT_TRUE(text.contains("\nview reset  --- Set the default view\n"));
    // The longer commands that begin with "view logo" are covered by the group's line and are not
    // listed themselves.
    EXPECT_FALSE(text.contains("view logo draw"));
    // The typed text is back, without the question mark.
    EXPECT_STREQ(~window.GetInputLine(false, false), "view");

    window.SetInputLine(XJString("source"));
    Press(window, Qt::Key_Question, "?");
    EXPECT_TRUE(window.toPlainText().contains("source <file name> --- "));
    // Without an item the help text is empty.
    EXPECT_STREQ(~NGCommandWindow::FormatCommandHelp(nullptr), "");
    EXPECT_STREQ(~NGCommandWindow::GetHelpPage(), "commands_window.html");
}

TEST(CommandWindow, ATypedFailingCommandOpensNoBox)
{
    APP_TEST_REQUIRE_APP();
    NGUILink* link = app_test_env::App()->GetUILink();
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    NGCommandWindow window(&handler);
    window.SetPrompt(XJString("> "));
    // The link is shared by the whole application, so its message window is kept here and put back
    // at the end of the test.
    XJQCommandWindow* previous = link->GetMessageWindow();
    link->SetMessageWindow(&window);
    // Boxes have to be possible for this test to mean something. With the link not interactive, or
    // with error dialogs suppressed in the handler, a count of 0 would not show that the typed
    // line made the difference.
    link->SetInteractive(true);
    ASSERT_FALSE(handler.GetSuppressErrorDialog());
    {
        // The watcher lives for this block only, so the second block counts from 0 again.
        app_test_env::BoxWatcher boxes;
        window.SetInputLine(XJString("cd /no/such/corvex/dir"));
        Press(window, Qt::Key_Return);
        // Handles the events still waiting, so a box opened with a delay would be counted too.
        QApplication::processEvents();
        EXPECT_EQ(boxes.count, 0);
    }
    EXPECT_TRUE(
        window.toPlainText().contains("Error setting working directory to: /no/such/corvex/dir"));
    // Running a typed line must leave the link as interactive as it was.
    EXPECT_TRUE(link->IsInteractive());
    // The same command from elsewhere (a menu) can.
    {
        // This is the counterpart to the block above: the same failing line, given to the handler
        // directly, opens one box. It also shows that the watcher does notice boxes.
        app_test_env::BoxWatcher boxes;
        XJString line("cd /no/such/corvex/dir");
        handler.ExecuteCommandLine(line);
        EXPECT_EQ(boxes.count, 1);
    }
    link->SetMessageWindow(previous);
}

// The main window's command window is where the program's messages go: a
// new one becomes the message window, so a typed "help" (no such command)
// and an unknown command show their error text in it, and engine
// information lines too; it lets go of the link when it goes.
TEST(CommandWindow, ItIsTheMessageWindowAndShowsErrorsOfTypedLines)
{
    APP_TEST_REQUIRE_APP();
    NGUILink* link = app_test_env::App()->GetUILink();
    XJQCommandWindow* previous = link->GetMessageWindow();
    // With no message window set, the one found below can only have been put there by the new
    // command window.
    link->SetMessageWindow(nullptr);
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    {
        // The window lives in a block of its own, so it is gone when the link is checked after it.
        NGCommandWindow window(&handler);
        EXPECT_EQ(link->GetMessageWindow(), &window);
        for (const char* line : {"help", "frobnicate the model"})
        {
            // The message has to repeat the line in full, with its blanks, and not just its first
            // word.
            window.SetInputLine(XJString(line));
            Press(window, Qt::Key_Return);
            EXPECT_TRUE(window.toPlainText().contains(QStringLiteral("Unrecognized command: ") +
                                                      QString::fromLatin1(line)))
                << window.toPlainText().toStdString();
        }
        link->ShowInfo(XJString("a line from the engine"));
        EXPECT_TRUE(window.toPlainText().contains(QStringLiteral("a line from the engine")));
    }
    // The link must not keep a pointer to the destroyed window, since later messages would go
    // through it.
    EXPECT_EQ(link->GetMessageWindow(), nullptr);
    link->SetMessageWindow(previous);
}

TEST(CommandWindow, DropsAreRefused)
{
    APP_TEST_REQUIRE_APP();
    NGCommandWindow window(nullptr);
    EXPECT_FALSE(window.acceptDrops());
    // In a Qt scroll area the viewport is a widget with a drop setting of its own, so the window's
    // setting alone does not settle it.
    EXPECT_FALSE(window.viewport()->acceptDrops());
}

TEST(CommandModules, DisplacementModuleNameAndKind)
{
    NGCMDisplacement module;
    EXPECT_STREQ(module.GetClassName(), "NGCMDisplacemen");
    EXPECT_EQ(module.GetObjectClassType(), 4);
}

} // namespace test_command_window

namespace test_command_window
{

// A module of the test's own, to reach the base's lookups.
class LookupModule : public NGCommandModule
{
};

TEST(CommandModules, LookupsReportWhatIsMissing)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    app_test_env::App()->GetUILink()->SetInteractive(false);
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    LookupModule module;
    // The module knows its handler only from here on, so this comes before the lookups. The first
    // argument is null, and GetApplication still gives the running application.
    module.Init(nullptr, &handler);
    EXPECT_EQ(module.GetCommandHandler(), &handler);
    EXPECT_EQ(module.GetApplication(), app_test_env::App());
    // The argument decides whether a failed lookup is reported. The quiet call has to come first,
    // because the message window keeps its text and the later message would hide a wrong one from
    // this call.
    EXPECT_EQ(module.GetActiveView(false), nullptr);
    EXPECT_FALSE(window.Text().contains("No view is currently active"));
    EXPECT_EQ(module.GetActiveView(true), nullptr);
    EXPECT_TRUE(window.Text().contains("No view is currently active"));
    EXPECT_EQ(module.GetActiveCase(true), nullptr);
    EXPECT_TRUE(window.Text().contains("No active case, no cases exist"));
    EXPECT_FALSE(module.RequireProject());
    EXPECT_TRUE(window.Text().contains("Cannot execute command, no project loaded"));
    // A scope at the top level names the command in its errors.
    {
        // The scope raises the nesting level from 0 to 1 and sets the current command for as long
        // as it lives. When the block ends, the level is 0 again and the id is -1.
        NGCommandScope scope(&module, 100207);
        EXPECT_EQ(handler.GetNestingLevel(), 1);
        EXPECT_EQ(handler.GetCurrentCommandID(), 100207);
        // The text is built in the manner of printf. The id 100207 supplies the name in front,
        // which gives "pwd: failed 3".
        module.ReportError("failed %d", 3);
    }
    EXPECT_TRUE(window.Text().contains("pwd: failed 3"));
    EXPECT_EQ(handler.GetNestingLevel(), 0);
    EXPECT_EQ(handler.GetCurrentCommandID(), -1);
}

} // namespace test_command_window
