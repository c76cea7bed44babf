// The command line: keys, history, echo, completion, paste and messages,
// against a handler with a small command table.
#include "qt_test_app.h"

#include "XJQCommandWindow.h"

#include "XJOCommandHandlerBase.h"
#include "XJOCommandTableBase.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>

#include <string>
#include <vector>

namespace test_qt_command_window
{

// Records each command it runs; "say" prints into the window meanwhile.
class Handler : public XJCommandHandlerBase
{
  public:
    Handler() : XJCommandHandlerBase(nullptr)
    {
        m_pCommandTable = new XJCommandTableBase;
        // "view new" and "view delete" part at the second word, while "plot xy" and "plotter"
        // share only "plot". The completion test needs both kinds.
        const struct
        {
            int id;
            const char* token;
        } specs[] = {{1, "view new"}, {2, "view delete"}, {3, "a"},      {4, "b"},
                     {5, "say"},      {6, "plot xy"},     {7, "plotter"}};
        XJCommandItemArray items;
        // SetAt at the current count appends.
        for (const auto& s : specs)
            items.SetAt(items.GetNumItems(), new XJCommandItem(s.id, s.token, 1));
        m_pCommandTable->AddCommandItems(items);
        m_pCommandTable->Finalize();
    }

    // Stands in for the whole lookup: it accepts any line, so "c5" or "one", which are not in the
    // table, run and succeed as well.
    unsigned int ExecuteCommandLine(XJString& line) override
    {
        ran.push_back(~line);
        // Prints while ExecuteLine is still running, so the window must cope with output in the
        // middle of a command. Tests that leave the window null get a silent "say".
        if (window && line.StartsWith("say"))
            window->PrintInfo("said");
        return kStatusSuccess;
    }

    unsigned int Execute(const XJString&, XJCommandItem*, const XJString&) override
    {
        return kStatusSuccess;
    }

    std::vector<std::string> ran;
    XJQCommandWindow* window = nullptr;
};

// Sends the press straight to the widget, so the window needs neither focus nor to be shown.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

// Qt's key codes for letters are the upper-case characters, while the text keeps the case that was
// typed.
void Type(QWidget* w, const char* text)
{
    for (const char* p = text; *p; ++p)
        Key(w, QChar(QLatin1Char(*p)).toUpper().unicode(), Qt::NoModifier,
            QString(QLatin1Char(*p)));
}

// One string for each text block. The last one is the input line, with its prompt if it has one.
std::vector<std::string> Lines(const QTextEdit& w)
{
    std::vector<std::string> out;
    for (QTextBlock b = w.document()->begin(); b.isValid(); b = b.next())
        out.push_back(b.text().toStdString());
    return out;
}

// Reads the first fragment only, so the line must not be empty and should have one colour.
QColor ColourOfLine(const QTextEdit& w, int line)
{
    const QTextBlock block = w.document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color();
}

using Strings = std::vector<std::string>;

TEST(QtCommandWindow, PromptKeysAndEcho)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    EXPECT_EQ(Lines(w), Strings({"> "}));
    // The column counts the prompt: 2 is the first place for input, and Backspace, Left and Home
    // must not get in front of it.
    EXPECT_EQ(w.GetCursorColumn(), 2);
    Key(&w, Qt::Key_Backspace);
    Key(&w, Qt::Key_Left);
    Key(&w, Qt::Key_Home);
    EXPECT_EQ(Lines(w), Strings({"> "}));
    EXPECT_EQ(w.GetCursorColumn(), 2);

    Type(&w, "view nex");
    Key(&w, Qt::Key_Backspace);
    Type(&w, "w");
    Key(&w, Qt::Key_Left);
    // Eight characters after the prompt put the cursor at 10, and Left moves it to 9. Return still
    // runs the whole line, not just the part before the cursor.
    EXPECT_EQ(w.GetCursorColumn(), 9);
    Key(&w, Qt::Key_Return);
    EXPECT_EQ(handler.ran, Strings({"view new"}));
    // The line that ran loses its prompt. After a command that prints nothing, the new input line
    // is empty and has no prompt yet.
    EXPECT_EQ(Lines(w), Strings({"view new", ""}));
    EXPECT_EQ(ColourOfLine(w, 0), QColor(0, 0, 255));
    ASSERT_EQ(w.GetHistory().GetNumItems(), 1);
    EXPECT_STREQ(~w.GetHistory()[0], "view new");
    // One past the newest entry, so the next Up shows entry 0.
    EXPECT_EQ(w.GetHistoryPosition(), 1);

    // Return on a blank line runs nothing and records nothing.
    Type(&w, "   ");
    Key(&w, Qt::Key_Return);
    EXPECT_EQ(handler.ran.size(), 1u);
    EXPECT_EQ(w.GetHistory().GetNumItems(), 1);
}

TEST(QtCommandWindow, ControlKeysOtherThanCopyPasteSelectDoNothing)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    Type(&w, "ab");
    // Keyboards send control characters with these keys: X gives 88 - 65 + 1 = 24. They must not
    // end up in the text.
    for (int key : {Qt::Key_X, Qt::Key_Z, Qt::Key_K})
        Key(&w, key, Qt::ControlModifier, QString(QChar(key - Qt::Key_A + 1)));
    EXPECT_EQ(Lines(w), Strings({"> ab"}));
    // Windows reports AltGr as Control with Alt, so this combination has to type its character.
    Key(&w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("c"));
    EXPECT_EQ(Lines(w), Strings({"> abc"}));
    Key(&w, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    // Select all takes in the prompt too.
    EXPECT_EQ(w.textCursor().selectedText(), QStringLiteral("> abc"));
}

TEST(QtCommandWindow, HistoryKeepsTheLastHundredAndNeverWraps)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    // One more than the history holds: c0 falls out and c1 becomes the oldest.
    for (int i = 0; i < 101; ++i)
    {
        XJString line = XJString::Format("c%d", i);
        EXPECT_TRUE(w.ExecuteLine(line));
    }
    ASSERT_EQ(w.GetHistory().GetNumItems(), 100);
    EXPECT_STREQ(~w.GetHistory()[0], "c1");
    EXPECT_STREQ(~w.GetHistory()[99], "c100");

    XJQCommandWindow h(&handler);
    for (const char* c : {"one", "two", "two", "three"})
    {
        XJString line(c);
        h.ExecuteLine(line);
    }
    EXPECT_EQ(h.GetHistory().GetNumItems(), 4); // duplicates are kept
    // The position starts at 4, past the end. Up goes through 3, 2, 1 and 0 and stays there; Down
    // goes back through 1, 2 and 3 to 4, the empty line, and stays. The repeated "two" shows that
    // each duplicate is a stop of its own.
    const struct
    {
        int key;
        const char* shown;
    } steps[] = {{Qt::Key_Up, "> three"}, {Qt::Key_Up, "> two"},     {Qt::Key_Up, "> two"},
                 {Qt::Key_Up, "> one"},   {Qt::Key_Up, "> one"},     {Qt::Key_Down, "> two"},
                 {Qt::Key_Down, "> two"}, {Qt::Key_Down, "> three"}, {Qt::Key_Down, "> "},
                 {Qt::Key_Down, "> "}};
    for (const auto& s : steps)
    {
        Key(&h, s.key);
        EXPECT_EQ(Lines(h).back(), s.shown);
    }
}

TEST(QtCommandWindow, NoHandlerLeavesTheWindowAlone)
{
    QT_TEST_REQUIRE_APP();
    XJQCommandWindow w(nullptr);
    Type(&w, "a");
    XJString line;
    EXPECT_FALSE(w.ExecuteLine(line));
    // Without a handler Return neither runs nor clears the line, and completion leaves it as
    // typed.
    Key(&w, Qt::Key_Return);
    w.CompleteCommand();
    EXPECT_EQ(Lines(w), Strings({"> a"}));
    EXPECT_EQ(w.GetHistory().GetNumItems(), 0);
}

TEST(QtCommandWindow, PasteAndExecuteRunsEachNonBlankLine)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    // Splitting at the line ends gives "  a", a blank line and " b  " with a carriage return.
    // Blank lines are skipped and the rest is trimmed, so "a" and "b" run.
    QApplication::clipboard()->setText(QStringLiteral("  a\n\n b  \r"));
    // Called by name through Qt's meta object, so a renamed slot fails only at run time, in the
    // checks below.
    QMetaObject::invokeMethod(&w, "PasteAndExecute");
    EXPECT_EQ(handler.ran, Strings({"a", "b"}));
    EXPECT_EQ(Lines(w), Strings({"a", "b", ""}));
    EXPECT_EQ(w.GetHistory().GetNumItems(), 2);
    // The caller owns the menu and deletes it.
    QMenu* menu = w.createPopupMenu();
    for (QAction* a : menu->actions())
    {
        if (a->objectName().startsWith(QLatin1String("paste")))
        {
            EXPECT_TRUE(a->isEnabled());
        }
    }
    delete menu;

    // An empty clipboard disables both paste entries and pastes nothing.
    QApplication::clipboard()->setText(QString());
    // A new menu is built because the clipboard has changed since the first one.
    menu = w.createPopupMenu();
    int pasteEntries = 0;
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith(QLatin1String("paste")))
        {
            ++pasteEntries;
            EXPECT_FALSE(a->isEnabled());
        }
    EXPECT_EQ(pasteEntries, 2);
    // actions() counts separators as well as entries.
    EXPECT_EQ(menu->actions().size(), 8);
    delete menu;
    QMetaObject::invokeMethod(&w, "PasteAndExecute");
    EXPECT_EQ(handler.ran.size(), 2u);
}

TEST(QtCommandWindow, Completion)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    // A single match is completed with a space after it. Several matches give their common start,
    // "plot", without a space. Arguments are kept, with the blanks before them cut to one. Text
    // that matches nothing is only trimmed.
    const struct
    {
        const char* typed;
        const char* after;
    } cases[] = {{"view n", "> view new "},
                 {"pl", "> plot"},
                 {"view n   12 3", "> view new 12 3"},
                 {"  zzz   ", "> zzz"}};
    for (const auto& c : cases)
    {
        w.SetInputLine(c.typed);
        w.CompleteCommand();
        EXPECT_EQ(Lines(w).back(), c.after) << c.typed;
    }
}

TEST(QtCommandWindow, MessagesReplaceTheInputLine)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    handler.window = &w;
    Type(&w, "half typ");
    w.PrintWarning("careful");
    // The first message replaces the half-typed line and leaves a prompt; the second replaces that
    // prompt. So just one prompt remains, at the end.
    w.PrintError("broken");
    EXPECT_EQ(Lines(w), Strings({"careful", "broken", "> "}));
    EXPECT_EQ(ColourOfLine(w, 0), QColor(128, 0, 0));
    EXPECT_EQ(ColourOfLine(w, 1), QColor(255, 0, 0));
    EXPECT_EQ(w.document()->findBlockByNumber(1).begin().fragment().charFormat().fontWeight(),
              QFont::Bold);
    // A command that prints ends with a prompt.
    XJString line("say");
    w.ExecuteLine(line);
    EXPECT_EQ(Lines(w), Strings({"careful", "broken", "say", "said", "> "}));
    EXPECT_EQ(ColourOfLine(w, 3), QColor(0, 128, 0));

    // Disabled: nothing is written; enabled again, writing resumes.
    w.SetDisabled(true);
    w.PrintInfo("lost");
    // Output during the disabled time is lost, not held back: "kept" later follows "said"
    // directly.
    EXPECT_EQ(Lines(w).size(), 5u);
    w.SetDisabled(false);
    w.PrintInfo("kept");
    EXPECT_EQ(Lines(w), Strings({"careful", "broken", "say", "said", "kept", "> "}));
}

// The callback is a plain function without state of its own, so the text goes into a global.
std::string g_status;
void RecordStatus(const char* text)
{
    g_status = text;
}

TEST(QtCommandWindow, StatusTextIsClearedAfterACommand)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    w.SetStatusTextCallback(RecordStatus);
    w.ShowStatusText("view new: a new view");
    EXPECT_EQ(g_status, "view new: a new view");
    XJString line("a");
    w.ExecuteLine(line);
    // The window clears the status by sending an empty string through the same callback.
    EXPECT_EQ(g_status, "");

    XJQCommandWindow idle(nullptr);
    idle.SetStatusTextCallback(RecordStatus);
    // A window without a handler passes no status text on, so the empty string from before stays.
    idle.ShowStatusText("never");
    EXPECT_EQ(g_status, "");
}

TEST(QtCommandWindow, ALogPastTheLineLimitStartsAfresh)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    for (int i = 0; i < 1000; ++i)
        w.PrintInfo("line");
    // A thousand messages and the prompt. Only the next message finds the log past its limit and
    // clears it, leaving itself and a new prompt.
    EXPECT_EQ(w.document()->blockCount(), 1001);
    w.PrintInfo("last");
    EXPECT_EQ(Lines(w), Strings({"last", "> "}));
}

// The lines above the prompt are a record: with the cursor put into one
// of them (a click), typed text and Delete go to the input line, and the
// record stays as it was.
TEST(QtCommandWindow, TypingInAnOlderLineGoesToTheInputLine)
{
    QT_TEST_REQUIRE_APP();
    Handler handler;
    XJQCommandWindow w(&handler);
    Type(&w, "view new");
    Key(&w, Qt::Key_Return);
    const Strings before = Lines(w);
    ASSERT_EQ(before.front(), "view new");
    QTextCursor cursor(w.document());
    cursor.movePosition(QTextCursor::Start);
    // Puts the cursor between "vi" and "ew new", where typing would split the recorded command.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    w.setTextCursor(cursor);
    Type(&w, "ab");
    cursor = QTextCursor(w.document());
    // Back into the record, because Delete at this place would remove its first "v".
    cursor.movePosition(QTextCursor::Start);
    w.setTextCursor(cursor);
    Key(&w, Qt::Key_Delete);
    const Strings after = Lines(w);
    // The same number of lines: "ab" went into the input line that was already there.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front(), "view new");
    EXPECT_STREQ(~w.GetInputLine(false, false), "ab");
    Key(&w, Qt::Key_Return);
    EXPECT_EQ(handler.ran.back(), "ab");
}

} // namespace test_qt_command_window
