/*
 * Runs a console inside a QTextEdit: the last text block takes the input, the blocks above it are
 * the log. A message is written in a fixed order: take the last line away, append the text, write
 * the prompt again, put the cursor at the end. keyPressEvent sends Return to ExecuteLine, Up and
 * Down to the history and typed text to the input line. A null handler leaves the log working but
 * runs and completes nothing. Text passes between engine strings and Qt as Latin-1.
 */
#include "XJQCommandWindow.h"

#include "XJOCommandHandlerBase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

namespace xjq_command_window
{
const QColor kEcho(0, 0, 255);
const QColor kInfo(0, 128, 0);
const QColor kDebug(192, 192, 192);
const QColor kWarning(128, 0, 0);
const QColor kError(255, 0, 0);
const QColor kTyping(0, 0, 0);

QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}
} // namespace xjq_command_window

XJQCommandWindow::XJQCommandWindow(XJCommandHandlerBase* handler, QWidget* parent, const char* name)
    : QTextEdit(parent), m_prompt("> "), m_pHandler(handler)
{
    if (name)
        setObjectName(QLatin1String(name));
    setMinimumSize(30, 25);
    setMaximumSize(32767, 32767);
    // Undo could bring back removed lines or take away the prompt, as both are ordinary edits of
    // the document.
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(false);
    CreateActions();
    WritePrompt(false);
}

XJQCommandWindow::~XJQCommandWindow()
{
    m_pHandler = nullptr;
    m_statusCallback = nullptr;
}

void XJQCommandWindow::SetStatusTextCallback(StatusTextCallback callback)
{
    m_statusCallback = callback;
}

void XJQCommandWindow::PrintInfo(const char* text)
{
    PrintMessage(XJString(text), &xjq_command_window::kInfo, false);
}

void XJQCommandWindow::PrintDebugInfo(const char* text)
{
    PrintMessage(XJString(text), &xjq_command_window::kDebug, false);
}

void XJQCommandWindow::PrintWarning(const char* text)
{
    PrintMessage(XJString(text), &xjq_command_window::kWarning, false);
}

void XJQCommandWindow::PrintError(const char* text)
{
    PrintMessage(XJString(text), &xjq_command_window::kError, true);
}

// Read-only stops the user's edits in QTextEdit; the flag makes PrintMessage and AppendLine drop
// their text, which is not kept for later.
void XJQCommandWindow::SetDisabled(bool disabled)
{
    m_bDisabled = disabled;
    setReadOnly(disabled);
}

void XJQCommandWindow::CreateActions()
{
    // The first action doubles as the mark that the set exists, so a second call adds no
    // duplicates.
    if (m_pCopy)
        return;
    auto make = [this](const char* name, const char* menuText, const QKeySequence& key,
                       void (XJQCommandWindow::*slot)())
    {
        auto* action = new QAction(QString::fromLatin1(menuText), this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        // The keys are handled in keyPressEvent; the shortcut is only shown.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_pCopy = make("copy", "&Copy", QKeySequence(Qt::CTRL + Qt::Key_C), &XJQCommandWindow::Copy);
    m_pPaste =
        make("paste", "&Paste", QKeySequence(Qt::CTRL + Qt::Key_V), &XJQCommandWindow::Paste);
    m_pPasteAndExecute = make("pasteandexecute", "Paste (and e&xecute)", QKeySequence(),
                              &XJQCommandWindow::PasteAndExecute);
    m_pSelectAll = make("selectall", "Select &All", QKeySequence(Qt::CTRL + Qt::Key_A),
                        &XJQCommandWindow::SelectAll);
    m_pClear = make("clear", "C&lear", QKeySequence(), &XJQCommandWindow::Clear);
    m_pDisabled = make("disabled", "&Disabled", QKeySequence(), &XJQCommandWindow::SlotDisabled);
    m_pDisabled->setCheckable(true);
}

// The enabled states are a snapshot of selection, clipboard and document taken here, so a menu
// kept for a later opening would show stale ones.
QMenu* XJQCommandWindow::createPopupMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popupmenu"));
    menu->addAction(m_pCopy);
    menu->addAction(m_pPaste);
    menu->addAction(m_pPasteAndExecute);
    menu->addSeparator();
    menu->addAction(m_pSelectAll);
    menu->addAction(m_pClear);
    menu->addSeparator();
    menu->addAction(m_pDisabled);
    m_pCopy->setEnabled(textCursor().hasSelection());
    const QClipboard* clipboard = QApplication::clipboard();
    const bool canPaste = clipboard && !clipboard->text().isEmpty();
    m_pPaste->setEnabled(canPaste);
    m_pPasteAndExecute->setEnabled(canPaste);
    const bool hasText = !document()->isEmpty();
    m_pSelectAll->setEnabled(hasText);
    m_pClear->setEnabled(hasText);
    m_pDisabled->setEnabled(true);
    return menu;
}

void XJQCommandWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createPopupMenu();
    // popup returns while the menu is still open, so the menu deletes itself on closing instead of
    // being freed here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Works with a cursor of its own at the document's end, wherever the user's cursor is. A null
// colour takes the widget's current text colour. Each newline starts a block, and a trailing
// newline leaves an empty last block, which the next call fills.
void XJQCommandWindow::AppendText(const QString& text, const QColor* colour, bool bold)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(colour ? *colour : textColor());
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i], format);
    }
}

void XJQCommandWindow::ResetInputLine()
{
    WritePrompt(false);
}

// Selects from the end back to the block's start, then one character more to take the block break
// too; otherwise an empty line would remain. Of the blocks "a" and "> x" only "a" is left. A
// single block has no break before it and is just emptied.
void XJQCommandWindow::RemoveLastLine()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    if (document()->blockCount() > 1)
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void XJQCommandWindow::WritePrompt(bool lineBreakFirst)
{
    const QString prompt = xjq_command_window::ToQ(m_prompt);
    AppendText(lineBreakFirst ? QLatin1String("\n") + prompt : prompt, &xjq_command_window::kTyping,
               false);
    MoveCursorToEnd();
}

void XJQCommandWindow::SetPrompt(const XJString& prompt)
{
    m_prompt = prompt;
}

// The line is also an output: a blank one comes back holding the text of the input line. A blank
// input line does nothing and still counts as done.
bool XJQCommandWindow::ExecuteLine(XJString& line)
{
    if (!m_pHandler)
        return false;
    if (line.IsBlank())
        line = GetInputLine(false, true);
    if (line.IsBlank())
        return true;
    // The echo replaces the input line before the command runs, so the command's messages land
    // below it. For "> load a" the log then ends in "load a" and an empty block; the first
    // PrintMessage removes that empty block, not the echo.
    RemoveLastLine();
    AppendLine(line, &xjq_command_window::kEcho);
    ExecuteCommand(line);
    MoveCursorToEnd();
    ShowStatusText("");
    AddToHistory(line);
    return true;
}

bool XJQCommandWindow::ExecuteCommand(const XJString& line)
{
    if (!m_pHandler)
        return false;
    // The handler works on a copy, so the line that ExecuteLine puts into the history afterwards
    // stays as typed.
    XJString copy(line);
    return m_pHandler->ExecuteCommandLine(copy) > 255;
}

void XJQCommandWindow::ShowStatusText(const char* text)
{
    if (m_pHandler && m_statusCallback)
        m_statusCallback(text);
}

// A result of -1 puts the line back, trimmed. Otherwise the words from ParseCommand replace the
// typed ones and the arguments follow after one space. Without arguments a space is added only for
// a result of 0 or more.
void XJQCommandWindow::CompleteCommand()
{
    if (!m_pHandler)
        return;
    const XJString line = GetInputLine(false, true);
    if (line.IsBlank())
        return;
    XJString words;
    XJString arguments;
    const int result = m_pHandler->ParseCommand(line, words, &arguments);
    if (result == -1)
    {
        SetInputLine(line);
        return;
    }
    XJString completed = words;
    if (arguments.IsBlank())
    {
        if (result >= 0)
            completed += " ";
    }
    else
    {
        completed += " ";
        completed += arguments;
    }
    SetInputLine(completed);
}

bool XJQCommandWindow::GetClipboardLines(XJStringArray& lines)
{
    const QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    const QString text = clipboard->text();
    if (text.trimmed().isEmpty())
        return false;
    lines.Free();
    for (const QString& piece : text.split(QLatin1Char('\n')))
    {
        // Trimming also removes the carriage return that Windows line ends leave after the split
        // at the newline.
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            lines.Add(XJString(trimmed.toLatin1().constData()));
    }
    return lines.GetNumItems() > 0;
}

int XJQCommandWindow::GetCursorColumn()
{
    return textCursor().positionInBlock();
}

int XJQCommandWindow::GetCursorLine()
{
    return textCursor().blockNumber();
}

bool XJQCommandWindow::IsCursorInInputLine()
{
    return GetCursorLine() >= document()->blockCount() - 1;
}

void XJQCommandWindow::MoveCursorToEnd()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

void XJQCommandWindow::PrintMessage(const XJString& text, const QColor* colour, bool bold)
{
    if (m_bDisabled)
        return;
    // The log is not trimmed at its front: once it has more than 1000 blocks, the next message
    // empties it. Clear writes a new prompt, which RemoveLastLine takes away like any other, so
    // the message becomes the first line.
    if (document()->blockCount() > m_iLineLimit)
        Clear();
    RemoveLastLine();
    AppendText(xjq_command_window::ToQ(text), colour, bold);
    ResetInputLine();
    MoveCursorToEnd();
}

void XJQCommandWindow::AppendLine(const XJString& text, const QColor* colour)
{
    if (m_bDisabled)
        return;
    if (document()->blockCount() > m_iLineLimit)
        Clear();
    AppendText(xjq_command_window::ToQ(text) + QLatin1Char('\n'), colour, false);
}

XJString XJQCommandWindow::GetInputLine(bool withPrompt, bool trimmed)
{
    QString text = document()->lastBlock().text();
    if (!withPrompt)
    {
        // Removes the first occurrence of the prompt text: with the prompt "> " the block "> load
        // a" gives "load a". A block without the prompt keeps its text.
        const int at = text.indexOf(xjq_command_window::ToQ(m_prompt));
        if (at >= 0 && !m_prompt.IsEmpty())
            text.remove(at, m_prompt.GetLength());
    }
    if (trimmed)
        text = text.trimmed();
    return XJString(text.toLatin1().constData());
}

void XJQCommandWindow::SetInputLine(const XJString& text)
{
    RemoveLastLine();
    AppendText(xjq_command_window::ToQ(m_prompt + text), &xjq_command_window::kTyping, false);
    MoveCursorToEnd();
}

void XJQCommandWindow::AddToHistory(const XJString& line)
{
    if (m_iHistorySize <= 0 || line.IsBlank())
        return;
    // Drops from the oldest end just enough for one more: with 100 lines held and a size of 100
    // that is 100 - 100 + 1 = 1.
    if (m_history.GetNumItems() >= m_iHistorySize)
        m_history.Remove(0, m_history.GetNumItems() - m_iHistorySize + 1);
    m_history.Add(line);
    m_iHistoryPosition = m_history.GetNumItems();
}

void XJQCommandWindow::StepHistory(int direction)
{
    const int count = m_history.GetNumItems();
    if (count == 0 || direction == 0)
        return;
    m_iHistoryPosition += direction < 0 ? -1 : 1;
    if (m_iHistoryPosition < 0)
        m_iHistoryPosition = 0;
    if (m_iHistoryPosition >= count)
    {
        m_iHistoryPosition = count;
        SetInputLine("");
        return;
    }
    SetInputLine(m_history[m_iHistoryPosition]);
}

// Called before edits that go in at the cursor. The selection is dropped because typing or pasting
// would replace the selected text, which can lie in the log. The colour is set last because moving
// the cursor takes over the format of the text there.
void XJQCommandWindow::PrepareInput()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
    {
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    if (!IsCursorInInputLine())
        MoveCursorToEnd();
    setTextColor(xjq_command_window::kTyping);
}

void XJQCommandWindow::SelectAll()
{
    selectAll();
}

void XJQCommandWindow::Copy()
{
    copy();
}

void XJQCommandWindow::Paste()
{
    PrepareInput();
    paste();
}

void XJQCommandWindow::PasteAndExecute()
{
    PrepareInput();
    XJStringArray lines;
    if (!GetClipboardLines(lines))
        return;
    for (int i = 0; i < lines.GetNumItems(); ++i)
    {
        XJString line = lines[i];
        ExecuteLine(line);
    }
}

void XJQCommandWindow::Clear()
{
    clear();
    ResetInputLine();
}

void XJQCommandWindow::SlotDisabled()
{
    SetDisabled(!IsDisabled());
}

void XJQCommandWindow::keyPressEvent(QKeyEvent* event)
{
    const int promptLength = m_prompt.GetLength();
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (event->key())
    {
    case Qt::Key_Backspace:
        PrepareInput();
        // With the prompt "> " a Backspace in column 3 goes through; in column 2 it would eat into
        // the prompt and is dropped.
        if (GetCursorColumn() > promptLength)
            QTextEdit::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    {
        XJString line;
        ExecuteLine(line);
        return;
    }
    case Qt::Key_Home:
        return;
    case Qt::Key_Left:
        if (GetCursorColumn() > promptLength)
            QTextEdit::keyPressEvent(event);
        return;
    case Qt::Key_Up:
        StepHistory(-1);
        return;
    case Qt::Key_Down:
        StepHistory(1);
        return;
    default:
        break;
    }
    // Ctrl together with Alt is left out because AltGr arrives that way on Windows and types
    // characters. Ctrl keys other than C, V and A are ignored, so QTextEdit's key handler does not
    // see its own editing shortcuts, such as cut.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
    {
        switch (event->key())
        {
        case Qt::Key_C:
            Copy();
            return;
        case Qt::Key_V:
            Paste();
            return;
        case Qt::Key_A:
            SelectAll();
            return;
        default:
            event->ignore();
            return;
        }
    }
    // The lines above the prompt are the record of what ran and what it
    // said: typing there, or deleting, would rewrite it. Text and Delete
    // go to the input line instead, as Backspace and paste do.
    if (!event->text().isEmpty() || event->key() == Qt::Key_Delete)
        PrepareInput();
    QTextEdit::keyPressEvent(event);
}
