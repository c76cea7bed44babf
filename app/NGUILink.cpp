/*
 * Passes program events on to the panes of the main window and puts messages, errors, questions
 * and progress before the user. An event method traces its name, then refreshes those of the
 * property pane, workspace, selection pane and views that the event touches. The helpers in
 * ng_ui_link look a pane up at each call and do nothing when it is absent. Messages and errors run
 * through WriteLine(), which serves the message window and stderr; their boxes follow only when
 * m_bInteractive is set.
 */
#include "NGUILink.h"

#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGPropertiesWidget.h"
#include "NGProjectWorkspace.h"
#include "NGSelectionPane.h"
#include "NGViewCase.h"

#include "XJQApplication.h"
#include "XJQCommandWindow.h"
#include "XJQStatusBar.h"

#include "XJOCommandHandlerBase.h"
#include "XJOError.h"
#include "XJOGlobals.h"
#include "XJOSelection.h"
#include "XJOTrace.h"
#include "XJOViewManager.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include <cstdio>

namespace ng_ui_link
{
const char* const kTitle = "Corvex Pelta";
// Must differ from kInfo, kDebugInfo and kWarning: WriteLine() prints any style other than those
// three as an error.
const int kErrorStyle = -1;

// The parent for the boxes. Null without an application object; Qt then opens the box without a
// parent.
QWidget* MainWindow()
{
    XJQApplication* app = XJQApplication::Instance();
    return app ? app->mainWidget() : nullptr;
}

// Latin-1 turns each byte into one character, so the text handed in has to be Latin-1 and not
// UTF-8.
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

// With a context whose command word is "load", "File missing" becomes "load: File missing".
// Without a context the text comes back unchanged.
XJString Prefixed(const XJString& text, const XJCommandHandlerBase* context)
{
    if (!context)
        return text;
    return XJString::Format("%s: %s", ~context->GetCurrentCommandWord(), ~text);
}

// A box never shows the wait cursor of the work that raised it.
class ArrowCursor
{
  public:
    // Qt keeps override cursors on a stack. The arrow goes on top of a wait cursor, and the
    // destructor takes off that one entry, so the wait cursor is back once the box closes. A copy
    // would take off a second entry, hence no copying.
    ArrowCursor() { QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};
// The main window's selection pane rebuilds at its next paint; index not
// negative becomes its only selected row.
void RefreshSelectionPane(int index)
{
    // The pane is found by its Qt object name, not by a pointer. If the name set on the pane and
    // this one differ, the refresh silently does nothing.
    NGMainWindow* window = NGGetMainWindow();
    if (NGSelectionPane* pane =
            window ? window->findChild<NGSelectionPane*>(QStringLiteral("m_pSelectionPane"))
                   : nullptr)
        pane->Refresh(index);
}
// Null without a main window or while the window has no such pane, so each caller tests the
// result.
NGPropertiesWidget* PropertyPane()
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->GetPropertiesWidget() : nullptr;
}
void RefreshPropertyPane()
{
    if (NGPropertiesWidget* pane = PropertyPane())
        pane->Refresh();
}
// The workspace refreshes the page on top at its next paint.
void RefreshWorkspace()
{
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->Refresh();
}
} // namespace ng_ui_link

// As long as the message window is null, WriteLine() reaches stderr alone.
NGUILink::NGUILink(bool trace, bool interactive)
    : m_bTrace(trace), m_bInteractive(interactive), m_pMessageWindow(nullptr)
{
}

void NGUILink::Trace(const char* name) const
{
    if (m_bTrace)
        XJTracePrintf("NGUILink::%s()", name);
}

void NGUILink::RedrawViews() const
{
    if (XJViewManager* views = XJAPIGetViewManager())
        views->RedrawAllViews(false);
}

// The property pane is not built in this program yet: its refreshes are
// skipped.

void NGUILink::ProjectCreatedOpened()
{
    Trace("ProjectCreatedOpened");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::ProjectClosed()
{
    Trace("ProjectClosed");
    ng_ui_link::RefreshPropertyPane();
    // Besides the refresh that other events cause, the workspace gets a call of its own here to
    // learn that the project is gone.
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->ProjectClosed();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::ActiveViewChanged()
{
    Trace("ActiveViewChanged");
    ng_ui_link::RefreshWorkspace();
}

void NGUILink::ActiveViewcaseChanged()
{
    Trace("ActiveViewcaseChanged");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

// The view is not used: this does the same as the overload without an argument, and the two look
// alike in the trace.
void NGUILink::ActiveViewcaseChanged(XJView*)
{
    Trace("ActiveViewcaseChanged");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::ActivePlotChanged()
{
    Trace("ActivePlotChanged");
    ng_ui_link::RefreshWorkspace();
}

// The id is not used, since the panes refresh as a whole. The selection pane is left alone, here
// as in DatabaseDeleted().
void NGUILink::DatabaseAdded(int)
{
    Trace("DatabaseAdded");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
}

void NGUILink::DatabaseDeleted(int)
{
    Trace("DatabaseDeleted");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
}

// Reaches furthest of the events: all three panes refresh and the views are redrawn without a
// condition. Only the workspace is told which database changed.
void NGUILink::DatabaseMetaDataChanged(int databaseID)
{
    Trace("DatabaseMetaDataChanged");
    ng_ui_link::RefreshPropertyPane();
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->DatabaseMetaDataChanged(databaseID);
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
    RedrawViews();
}

void NGUILink::ViewcaseAssigmentChanged()
{
    Trace("ViewcaseAssigmentChanged");
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::ViewcaseDatabaseChanged()
{
    Trace("ViewcaseDatabaseChanged");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::ObjectAddedDeleted(int)
{
    Trace("ObjectAddedDeleted");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
}

void NGUILink::ResultStateChanged()
{
    Trace("ResultStateChanged");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::ResultVariableChanged()
{
    Trace("ResultVariableChanged");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::ResultSectionChanged()
{
    Trace("ResultSectionChanged");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    ng_ui_link::RefreshSelectionPane(-1);
}

void NGUILink::SelectionManagerChanged(bool showLastSelected)
{
    Trace("SelectionManagerChanged");
    ng_ui_link::RefreshWorkspace();
    // The view case is fetched only when the last selected item is to be shown; otherwise the null
    // pointers lead straight to -1 below.
    const NGViewCase* viewCase = showLastSelected ? NGGetActiveViewCase() : nullptr;
    const XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    // The last item has index count - 1: three items select row 2. An empty selection gives 0 - 1
    // = -1, the same value as for no selection manager, so no row is selected.
    ng_ui_link::RefreshSelectionPane(selection ? selection->GetNumItems() - 1 : -1);
}

void NGUILink::ObjectSelectionChanged(int flags)
{
    Trace("ObjectSelectionChanged");
    ng_ui_link::RefreshPropertyPane();
    ng_ui_link::RefreshWorkspace();
    // Tests a single bit: flags of 8 or 12 redraw the views, flags of 4 refresh only the panes.
    if (flags & 8)
        RedrawViews();
}

void NGUILink::ObjectPropertyChanged(int objectClassType, int propertyID)
{
    Trace("ObjectPropertyChanged");
    // Only the one widget is refreshed, and only if the pane currently shows an object class of
    // exactly this type. A change to another type leaves the pane as it is.
    if (NGPropertiesWidget* pane = ng_ui_link::PropertyPane())
        if (pane->GetObjectClass() && pane->GetObjectClass()->GetTypeID() == objectClassType)
            pane->RefreshWidgetByID(propertyID, true);
    ng_ui_link::RefreshWorkspace();
}

// Pages 2, 3 and 4 map to tabs 1, 2 and 3. Any other page, negative ones included, falls back to
// tab 0.
int NGUILink::GetWorkspaceTabForPage(int page)
{
    return page >= 2 && page <= 4 ? page - 1 : 0;
}

void NGUILink::ShowProjectWorkspacePage(int page)
{
    Trace("ShowProjectWorkspacePage");
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->ShowPage(page);
}

void NGUILink::ShowPropWidgetPage(int page)
{
    if (NGPropertiesWidget* pane = ng_ui_link::PropertyPane())
        pane->ShowPage(page);
}

void NGUILink::UpdateProjectWorkspace()
{
    Trace("UpdateProjectWorkspace");
    ng_ui_link::RefreshWorkspace();
}

void NGUILink::ShowUpdatePropWidgetPane()
{
    Trace("ShowUpdatePropWidgetPane");
    ng_ui_link::RefreshPropertyPane();
}

void NGUILink::RefreshPropWidgetByID(int propertyID, int value)
{
    Trace("RefreshPropWidgetByID");
    // The int serves as a flag here: any value but 0 is passed on as true.
    if (NGPropertiesWidget* pane = ng_ui_link::PropertyPane())
        pane->RefreshWidgetByID(propertyID, value != 0);
}

// Compares addresses, so an equal but separate object does not count. The null test matters:
// without it a null argument would match a pane that shows nothing.
bool NGUILink::IsShownInPropertyPane(const NGObjectClass* objectClass) const
{
    NGPropertiesWidget* pane = ng_ui_link::PropertyPane();
    return pane && objectClass && pane->GetObjectClass() == objectClass;
}

// The type id is tested as bits, so one mask can ask for several kinds: mask 6 accepts the ids 2
// and 4 but not 8. A pane that shows no object matches no mask.
bool NGUILink::PropertyPaneShowsKind(int typeMask) const
{
    NGPropertiesWidget* pane = ng_ui_link::PropertyPane();
    return pane && pane->GetObjectClass() && (pane->GetObjectClass()->GetTypeID() & typeMask) != 0;
}

void NGUILink::SetPropertyWidgetToggle(int propertyID, bool on)
{
    if (NGPropertiesWidget* pane = ng_ui_link::PropertyPane())
        pane->SetPickActive(propertyID, on);
}

// The one way out for message lines. The style picks both the window's print method and the stderr
// prefix, so a new style needs a case in the switch and a branch in the prefix choice, or it comes
// out as an error.
void NGUILink::WriteLine(int style, const XJString& text) const
{
    if (m_pMessageWindow)
    {
        switch (style)
        {
        case kInfo:
            m_pMessageWindow->PrintInfo(~text);
            break;
        case kDebugInfo:
            m_pMessageWindow->PrintDebugInfo(~text);
            break;
        case kWarning:
            m_pMessageWindow->PrintWarning(~text);
            break;
        default:
            m_pMessageWindow->PrintError(~text);
            break;
        }
    }
    // Also without a window (start-up, runs before the main window), and a
    // run from a script is read from its output: every line goes there too.
    const char* prefix = style == kInfo        ? "INFO: "
                         : style == kDebugInfo ? "INFO_D: "
                         : style == kWarning   ? "WARNING: "
                                               : "ERROR: ";
    // The text is an argument and not the format, so a percent sign in a message is printed as it
    // stands.
    std::fprintf(stderr, "%s%s\n", prefix, ~text);
}

// The result tells whether a line was written, not whether a box was shown. A kind other than the
// three writes nothing and gives false, yet its box can still appear.
bool NGUILink::ShowMessage(int kind, const XJString& text, bool box)
{
    const bool written = kind == kInfo || kind == kDebugInfo || kind == kWarning;
    if (written)
        WriteLine(kind, text);
    if (box && m_bInteractive)
    {
        XJString title(ng_ui_link::kTitle);
        if (kind == kWarning)
            title += " Warning";
        // Lives to the end of this block and so covers the whole time the modal box is open.
        ng_ui_link::ArrowCursor arrow;
        QMessageBox::warning(ng_ui_link::MainWindow(), ng_ui_link::ToQ(title),
                             ng_ui_link::ToQ(text));
    }
    return written;
}

bool NGUILink::ShowInfo(const XJString& text)
{
    return ShowMessage(kInfo, text, false);
}

bool NGUILink::ShowWarning(const XJString& text, bool box)
{
    return ShowMessage(kWarning, text, box);
}

// The line is written before the box opens, because the box blocks until the user closes it. The
// other Report methods end here, with empty details or null pointers for what they lack.
void NGUILink::ReportError(const XJString& text, const XJString& details, const XJError* error,
                           const XJCommandHandlerBase* context)
{
    WriteToMessageWindow(text, details, error, context);
    if (m_bInteractive)
        ShowErrorBox(text, details, error, context);
}

void NGUILink::ReportErrorText(const XJString& text)
{
    ReportError(text, XJString(""), nullptr, nullptr);
}

void NGUILink::ReportErrorTextDetails(const XJString& text, const XJString& details)
{
    ReportError(text, details, nullptr, nullptr);
}

void NGUILink::ReportEngineError(XJErrorBase* source, const XJString& text)
{
    // Lives on the stack for the length of the report. With a null source it stays as constructed,
    // and the text is still reported.
    XJError error;
    if (source)
        source->GetError(error, true);
    ReportError(text, XJString(""), &error, nullptr);
}

// Writes the text and its details as one error line, then the full description of the error as
// warnings. ShowErrorBox() shows only the root cause of the same error.
void NGUILink::WriteToMessageWindow(const XJString& text, const XJString& details,
                                    const XJError* error, const XJCommandHandlerBase* context)
{
    XJString line = ng_ui_link::Prefixed(text, context);
    if (!details.IsBlank())
    {
        line += "\n";
        line += details;
    }
    WriteLine(ng_ui_link::kErrorStyle, line);
    if (!XJError::IsError(error))
        return;
    // The first line gets its tab here and the later ones through the replacement, so "A\nB" is
    // written as "\tA\n\tB" and the causes stand indented under "Details:".
    XJString causes("\t");
    causes += error->GetDescription(false, -1);
    causes.Replace(XJString("\n"), XJString("\n\t"));
    WriteLine(kWarning, XJString("Details:"));
    WriteLine(kWarning, causes);
}

// Puts the root cause first, then the prefixed text, then the details. Cause "Disk full", text
// "Write failed" and details "run.pxc" give "Disk full", an empty line, "Write failed" and
// "run.pxc". A blank cause or blank details add no empty lines.
void NGUILink::ShowErrorBox(const XJString& text, const XJString& details, const XJError* error,
                            const XJCommandHandlerBase* context)
{
    XJString message = ng_ui_link::Prefixed(text, context);
    if (XJError::IsError(error))
    {
        const XJString cause = error->GetRootDescription(false);
        if (!cause.IsBlank())
            message = cause + "\n\n" + message;
    }
    if (!details.IsBlank())
    {
        message += "\n";
        message += details;
    }
    ng_ui_link::ArrowCursor arrow;
    QMessageBox::critical(ng_ui_link::MainWindow(),
                          ng_ui_link::ToQ(XJString(ng_ui_link::kTitle) + " Error"),
                          ng_ui_link::ToQ(message));
}

bool NGUILink::AskContinue(const XJString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                    ng_ui_link::ToQ(XJString::Format("%s\nContinue anyway?", ~text)),
                    QMessageBox::Yes | QMessageBox::No, ng_ui_link::MainWindow());
    // Closing the box with Escape counts as No, so the work goes on only after an explicit Yes.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool NGUILink::AskQuestion(const XJString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), ng_ui_link::ToQ(text),
                    QMessageBox::Yes | QMessageBox::No, ng_ui_link::MainWindow());
    // As in AskContinue(), Escape gives false; a caller cannot tell it from a No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void NGUILink::ShowStatusText(const XJString& text)
{
    if (XJQStatusBar* bar = XJQGetStatusBar())
        bar->Message(text, 0);
}

// Without a status bar both the text and the percentage are dropped. The percentage is handed on
// unchanged, with no range check here.
void NGUILink::ShowProgress(int percent, const XJString& text)
{
    if (XJQStatusBar* bar = XJQGetStatusBar())
    {
        bar->Message(text, 0);
        XJProgress::SetPercent(bar, percent);
    }
}

// Puts an entry on Qt's cursor stack, so each call needs its own RestoreCursor(). After two calls,
// one restore still leaves the wait cursor.
void NGUILink::SetWaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// Takes off the top entry whoever set it; an extra call during nested work would end the outer
// wait cursor early.
void NGUILink::RestoreCursor()
{
    QApplication::restoreOverrideCursor();
}
