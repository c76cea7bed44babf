/*
 * Adds help on "?", completion on Tab and password masking to the command-line widget. ExecuteLine
 * keeps the running line in m_sRunning during the base class call, and AppendLine compares text
 * with it to tell the command's echo from its output. The window also registers itself as the
 * message window if none is set, and withdraws when destroyed.
 */
#include "NGCommandWindow.h"

#include "NGGlobals.h"
#include "NGUILink.h"

#include "XJOCommandHandlerBase.h"
#include "XJOCommandTableBase.h"
#include "XJOIdArrays.h"

#include <QColor>
#include <QKeyEvent>

namespace ng_command_window
{
const QColor kListing(0, 0, 255);
const QColor kGroups(0, 128, 128);
const QColor kEnd(0, 0, 0);
} // namespace ng_command_window

NGCommandWindow::NGCommandWindow(XJCommandHandlerBase* handler, QWidget* parent, const char* name)
    : XJQCommandWindow(handler, parent, name), m_pCommandHandler(handler)
{
    // Files dropped here would land as text in the input line.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    // The program's messages are written here (the message window).
    if (NGUILink* link = NGGetUILink())
        if (!link->GetMessageWindow())
            link->SetMessageWindow(this);
}

NGCommandWindow::~NGCommandWindow()
{
    // The link must not keep a pointer to a destroyed window, but another window registered in the
    // meantime has to stay.
    if (NGUILink* link = NGGetUILink())
        if (link->GetMessageWindow() == this)
            link->SetMessageWindow(nullptr);
}

bool NGCommandWindow::ExecuteLine(XJString& line)
{
    // A typed command reports its errors here, never in a box.
    NGUILink* link = NGGetUILink();
    if (link)
        link->SetInteractive(false);
    // A blank argument means the line is taken from the input; since the parameter is a reference,
    // the caller sees that text too.
    if (line.IsBlank())
        line = GetInputLine(false, true);
    // Set before the base call, because the echo to be masked is appended while that call runs.
    m_sRunning = line;
    const bool result = XJQCommandWindow::ExecuteLine(line);
    m_sRunning = "";
    if (link)
        link->SetInteractive(true);
    return result;
}

XJString NGCommandWindow::MaskPassword(const XJString& line)
{
    // The handler knows which commands carry a password; its command-file
    // echo masks the same way.
    return m_pCommandHandler ? m_pCommandHandler->MaskSecrets(line) : line;
}

void NGCommandWindow::AppendLine(const XJString& text, const QColor* colour)
{
    // Just a text equal to the whole running line is masked; other output passes unchanged. The
    // blank test keeps empty lines from matching when no command is running.
    if (!m_sRunning.IsBlank() && text == m_sRunning)
        XJQCommandWindow::AppendLine(MaskPassword(text), colour);
    else
        XJQCommandWindow::AppendLine(text, colour);
}

void NGCommandWindow::AddToHistory(const XJString& line)
{
    // The masked form is what goes into the history, so a recalled command holds the stars and not
    // the password.
    XJQCommandWindow::AddToHistory(MaskPassword(line));
}

XJString NGCommandWindow::FormatCommandHelp(const XJCommandItem* item)
{
    if (!item)
        return XJString("");
    return item->GetToken() + " " + item->GetSyntax() + " --- " + item->GetDescription();
}

void NGCommandWindow::ListMatchingCommands()
{
    if (!m_pCommandHandler)
        return;
    // Kept because the input line is removed below; it is put back at the end so that the user can
    // go on typing.
    const XJString typed = GetInputLine(false, false);
    XJIdNameArray matches;
    m_pCommandHandler->GetMatchingCommandIDs(typed, matches);
    if (matches.GetNumItems() == 0)
        return;
    MoveCursorToEnd();
    RemoveLastLine();
    AppendLine(XJString("\nMatching commands:"), &ng_command_window::kListing);
    // Ids from 0 up are commands and negative ones are groups, so two passes list the commands
    // first: ids 4, -1, 7 appear as 4, 7, then the group.
    for (int i = 0; i < matches.GetNumItems(); ++i)
        if (matches.GetId(i) >= 0)
            AppendLine(FormatCommandHelp(m_pCommandHandler->GetCommandItem(matches.GetId(i))),
                       &ng_command_window::kListing);
    for (int i = 0; i < matches.GetNumItems(); ++i)
        if (matches.GetId(i) < 0)
            AppendLine(*matches.GetName(i) + " [Command Group]", &ng_command_window::kGroups);
    AppendLine(XJString(""), &ng_command_window::kEnd);
    SetInputLine(typed);
}

void NGCommandWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Question)
    {
        // The key is not passed on, so the question mark itself does not enter the line.
        ListMatchingCommands();
        return;
    }
    if (event->key() == Qt::Key_Tab)
    {
        CompleteCommand();
        return;
    }
    XJQCommandWindow::keyPressEvent(event);
}
