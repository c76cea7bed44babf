#include "NGUILink.h"

#include "NGGlobals.h"
#include "NGUIPanes.h"

#include "XJGImageExportDialog.h"
#include "XJQApplication.h"
#include "XJQCommandWindow.h"
#include "XJQStatusBar.h"

#include "XJOCommandHandlerBase.h"
#include "XJOError.h"
#include "XJOGlobals.h"
#include "XJOTrace.h"
#include "XJOViewManager.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include <cstdio>

namespace ng_ui_link
{
const char* const kTitle = "Corvex Pelta";
const int kErrorStyle = -1;

QWidget* MainWindow()
{
    XJQApplication* app = XJQApplication::Instance();
    return app ? app->mainWidget() : nullptr;
}

QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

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
    ArrowCursor() { QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};
} // namespace ng_ui_link

NGUILink::NGUILink(bool trace, bool interactive)
    : m_bTrace(trace), m_bInteractive(interactive), m_pMessageWindow(nullptr), m_pPanes(nullptr)
{
}

void NGUILink::Trace(const char* name) const
{
    if (m_bTrace)
        XJTracePrintf("NGUILink::%s()", name);
}

void NGUILink::RefreshPanes(int panes) const
{
    if (!m_pPanes)
        return;
    if (panes & kPropertyPane)
        m_pPanes->RefreshPropertyPane();
    if (panes & kWorkspace)
        m_pPanes->RefreshWorkspace();
    if (panes & kSelectionPane)
        m_pPanes->RefreshSelectionPane(-1);
}

void NGUILink::RedrawViews() const
{
    if (XJViewManager* views = XJAPIGetViewManager())
        views->RedrawAllViews(false);
}

void NGUILink::ProjectCreatedOpened()
{
    Trace("ProjectCreatedOpened");
    // A new project's first image export is offered under the program's name,
    // not under whatever the previous project last wrote.
    XJGImageExportDialog::SetLastFileName(XJString("Corvex"));
    // The property pane too: "project new" deletes the old project without a
    // ProjectClosed, and the pane would go on showing its objects.
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::ProjectClosing()
{
    Trace("ProjectClosing");
    // Not a refresh: a refresh binds the panes lazily, and the project is
    // deleted before the next paint.
    if (m_pPanes)
        m_pPanes->ReleaseProject();
}

void NGUILink::ProjectClosed()
{
    Trace("ProjectClosed");
    RefreshPanes(kPropertyPane);
    if (m_pPanes)
        m_pPanes->WorkspaceProjectClosed();
    RefreshPanes(kWorkspace | kSelectionPane);
}

void NGUILink::ActiveViewChanged()
{
    Trace("ActiveViewChanged");
    RefreshPanes(kWorkspace);
    // The frame round the current view is the only sign of which view the
    // commands act on: a view made current by command or click moves it.
    if (m_pPanes)
        m_pPanes->RefreshActiveViewFrames();
}

void NGUILink::ActiveViewcaseChanged()
{
    Trace("ActiveViewcaseChanged");
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::ActiveViewcaseChanged(XJView* view)
{
    Trace("ActiveViewcaseChanged");
    // The views, cases, plots and curves, and every class of the view's case
    // but the parts and sets, describe what the view now shows.
    if (m_pObjects)
        m_pObjects->RefreshClasses(3840, view, 12543);
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::ActivePlotChanged()
{
    Trace("ActivePlotChanged");
    RefreshPanes(kWorkspace);
}

void NGUILink::DatabaseAdded(int)
{
    Trace("DatabaseAdded");
    RefreshPanes(kPropertyPane | kWorkspace);
}

void NGUILink::DatabaseDeleted(int)
{
    Trace("DatabaseDeleted");
    NGPlotsCheckCurveSources();
    RefreshPanes(kPropertyPane | kWorkspace);
}

void NGUILink::DatabaseMetaDataChanged(int databaseID)
{
    Trace("DatabaseMetaDataChanged");
    // The file was read again (a reload, secondary files): what any curve
    // shows may have changed with it, its values as its item.
    NGPlotsComputeCurvesAgain();
    RefreshPanes(kPropertyPane);
    if (m_pPanes)
        m_pPanes->WorkspaceDatabaseMetaDataChanged(databaseID);
    RefreshPanes(kWorkspace | kSelectionPane);
    RedrawViews();
}

void NGUILink::ViewcaseAssigmentChanged()
{
    Trace("ViewcaseAssigmentChanged");
    // The view may now show another case: the property pane lets go of the
    // old case's objects.
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::ViewcaseDatabaseChanged()
{
    Trace("ViewcaseDatabaseChanged");
    NGPlotsCheckCurveSources();
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::ObjectAddedDeleted(int)
{
    Trace("ObjectAddedDeleted");
    NGPlotsCheckCurveSources();
    UpdateLegends();
    RefreshPanes(kPropertyPane | kWorkspace);
}

void NGUILink::UpdateLegends() const
{
    if (m_pObjects)
        m_pObjects->UpdateLegends();
}

void NGUILink::RefreshCaseProperties(const int (*properties)[2], int count) const
{
    for (int i = 0; m_pObjects && i < count; ++i)
        if (!(properties[i][0] & 0xf00) &&
            !m_pObjects->RefreshProperty(properties[i][0], properties[i][1]))
            return; // no active case
}

void NGUILink::ResultStateChanged()
{
    Trace("ResultStateChanged");
    // The ranges that follow the state: the scalar's range and filter range,
    // the iso-surface's value and the iso-volume's bounds.
    static const int kProperties[][2] = {{1, 451}, {1, 459}, {64, 150}, {8192, 175}, {8192, 176}};
    RefreshCaseProperties(kProperties, int(sizeof(kProperties) / sizeof(kProperties[0])));
    UpdateLegends();
    // The case's frames were made again: the curves computed on them (length
    // paths, cut-plane areas) are computed again, not left as they were.
    NGPlotsCheckCurveSources();
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::AnimationFrameChanged()
{
    // No trace line: it comes with every image of a playing animation.
    RefreshPanes(kWorkspace);
}

void NGUILink::ResultVariableChanged()
{
    Trace("ResultVariableChanged");
    UpdateLegends();
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::ResultSectionChanged()
{
    Trace("ResultSectionChanged");
    // The result choices of the derived objects, which name a section.
    static const int kProperties[][2] = {
        {32, 214},    {32, 229},    {32, 216},    {64, 152},    {64, 154},
        {64, 164},    {64, 156},    {8192, 178},  {8192, 179},  {8192, 180},
        {4096, 1701}, {4096, 1702}, {4096, 1703}};
    RefreshCaseProperties(kProperties, int(sizeof(kProperties) / sizeof(kProperties[0])));
    UpdateLegends();
    RefreshPanes(kPropertyPane | kWorkspace | kSelectionPane);
}

void NGUILink::SelectionManagerChanged(bool showLastSelected)
{
    Trace("SelectionManagerChanged");
    if (!m_pPanes)
        return;
    if (showLastSelected)
        m_pPanes->RefreshSelectionPaneToLast();
    else
        m_pPanes->RefreshSelectionPane(-1);
}

void NGUILink::ObjectSelectionChanged(int flags)
{
    Trace("ObjectSelectionChanged");
    RefreshPanes(kPropertyPane | kWorkspace);
    if (m_pObjects)
        m_pObjects->UpdateSeedHandle(m_pPanes ? m_pPanes->GetPropertyPaneClass() : nullptr);
    if (flags & 8)
        RedrawViews();
}

void NGUILink::ObjectPropertyChanged(int objectClassType, int propertyID)
{
    Trace("ObjectPropertyChanged");
    // The values first, so that the widget shows the new one; a pane that
    // shows another kind has no widget of the property. Without a project
    // or a case nobody read anything, and nothing changed to show.
    const bool read = !m_pObjects || m_pObjects->RefreshProperty(objectClassType, propertyID);
    if (!read)
        return;
    // A derived object a curve lies on may have moved.
    NGPlotsCheckCurveSources();
    if (m_pPanes && m_pPanes->GetPropertyPaneClass() &&
        m_pPanes->GetPropertyPaneClassType() == objectClassType)
        RefreshPropWidgetByID(propertyID, 1);
    RefreshPanes(kWorkspace);
}

int NGUILink::GetWorkspaceTabForPage(int page)
{
    return page >= 2 && page <= 4 ? page - 1 : 0;
}

void NGUILink::ShowProjectWorkspacePage(int page)
{
    Trace("ShowProjectWorkspacePage");
    if (m_pPanes)
        m_pPanes->ShowWorkspacePage(page);
    // A page already on top is not changed, so nothing else brings it up to date.
    RefreshPanes(kWorkspace);
}

void NGUILink::ShowPropWidgetPage(int page)
{
    if (m_pPanes)
        m_pPanes->ShowPropertyPage(page);
}

void NGUILink::UpdateProjectWorkspace()
{
    Trace("UpdateProjectWorkspace");
    // Every value set on an object through its class ends here: a cut plane
    // moved or an iso value changed moves the curves over them at once.
    NGPlotsCheckCurveSources();
    RefreshPanes(kWorkspace);
}

void NGUILink::ShowUpdatePropWidgetPane()
{
    Trace("ShowUpdatePropWidgetPane");
    RefreshPanes(kPropertyPane);
}

void NGUILink::RefreshPropWidgetByID(int propertyID, int value)
{
    Trace("RefreshPropWidgetByID");
    if (m_pPanes)
        m_pPanes->RefreshPropertyWidget(propertyID, value != 0);
}

void NGUILink::UpdateCaption()
{
    if (m_pPanes)
        m_pPanes->UpdateCaption();
}

bool NGUILink::IsShownInPropertyPane(const NGObjectClass* objectClass) const
{
    return m_pPanes && objectClass && m_pPanes->GetPropertyPaneClass() == objectClass;
}

bool NGUILink::PropertyPaneShowsKind(int typeMask) const
{
    return m_pPanes && m_pPanes->GetPropertyPaneClass() &&
           (m_pPanes->GetPropertyPaneClassType() & typeMask) != 0;
}

void NGUILink::SetPropertyWidgetToggle(int propertyID, bool on)
{
    if (m_pPanes)
        m_pPanes->SetPropertyPickActive(propertyID, on);
}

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
    std::fprintf(stderr, "%s%s\n", prefix, ~text);
}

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

void NGUILink::ReportError(const XJString& text, const XJString& details, const XJError* error,
                           const XJCommandHandlerBase* context)
{
    WriteToMessageWindow(text, details, error, context);
    // A command file that asked for no error boxes must not wait at one:
    // nobody is there to close it.
    if (m_bInteractive && !NGGetSuppressErrorDialog())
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
    XJError error;
    if (source)
        source->GetError(error, true);
    ReportError(text, XJString(""), &error, nullptr);
}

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
    XJString causes("\t");
    causes += error->GetDescription(false, -1);
    causes.Replace(XJString("\n"), XJString("\n\t"));
    WriteLine(kWarning, XJString("Details:"));
    WriteLine(kWarning, causes);
}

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
    // A run that asked for no boxes has nobody to answer: the safe answer.
    if (NGGetSuppressErrorDialog())
    {
        WriteLine(kWarning,
                  XJString::Format("%s\nNot continued: no question is asked in this run.", ~text));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                    ng_ui_link::ToQ(XJString::Format("%s\nContinue anyway?", ~text)),
                    QMessageBox::Yes | QMessageBox::No, ng_ui_link::MainWindow());
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool NGUILink::AskQuestion(const XJString& text)
{
    if (NGGetSuppressErrorDialog())
    {
        WriteLine(kWarning,
                  XJString::Format("%s\nAnswered no: no question is asked in this run.", ~text));
        return false;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), ng_ui_link::ToQ(text),
                    QMessageBox::Yes | QMessageBox::No, ng_ui_link::MainWindow());
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void NGUILink::ShowStatusText(const XJString& text)
{
    if (XJQStatusBar* bar = XJQGetStatusBar())
        bar->Message(text, 0);
}

void NGUILink::ShowProgress(int percent, const XJString& text)
{
    if (XJQStatusBar* bar = XJQGetStatusBar())
    {
        // A progress text goes with its operation; the user's message
        // stands again after it.
        bar->ProgressText(text);
        XJProgress::SetPercent(bar, percent);
    }
}

void NGUILink::SetWaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void NGUILink::RestoreCursor()
{
    QApplication::restoreOverrideCursor();
}

NGWaitCursorScope::NGWaitCursorScope(NGUILink* link) : m_pLink(link)
{
    if (m_pLink)
        m_pLink->SetWaitCursor();
}

NGWaitCursorScope::~NGWaitCursorScope()
{
    if (m_pLink)
        m_pLink->RestoreCursor();
}
