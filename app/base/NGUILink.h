// The one hub between the program's work and its panes: commands, menus and
// engine callbacks say what changed, and the hub refreshes what that change
// concerns. It is also the one road by which the program tells the user
// something: lines in the message window (the command window), error
// reports with details, boxes while the run is interactive, questions,
// status-bar texts and the wait cursor. A pane that does not exist (yet) is
// simply skipped.
#ifndef NGUILINK_H
#define NGUILINK_H

#include "XJOString.h"

class NGObjectClass;
class NGUIPanes;
class XJCommandHandlerBase;
class XJError;
class XJErrorBase;
class XJQCommandWindow;
class XJView;

// The hub's reach into the object classes and the active case.
class NGUILinkObjects
{
  public:
    virtual ~NGUILinkObjects() = default;
    // Reads one property of a class's objects again: the project's classes
    // for views, cases, plots and curves (type & 0xf00), else the active
    // case's; false without project or without active case.
    virtual bool RefreshProperty(int objectClassType, int propertyID) = 0;
    // The project's classes of the one mask and the classes of the view's
    // case of the other read all their objects again.
    virtual void RefreshClasses(int projectMask, XJView* view, int caseMask) = 0;
    // The active case applies and updates its colour legends; false without
    // an active case.
    virtual bool UpdateLegends() = 0;
    // The active view shows the seed box of the one box trace selected in
    // the class the property pane shows (null: none), and hides it
    // otherwise.
    virtual void UpdateSeedHandle(NGObjectClass* paneClass) = 0;
};

class NGUILink
{
  public:
    enum MessageKind
    {
        kInfo = 0,
        kDebugInfo = 1,
        kWarning = 10
    };

    NGUILink(bool trace = false, bool interactive = true);

    // Notifications.
    void ProjectCreatedOpened();
    // The project is about to be deleted (closed, or replaced by another):
    // every pane lets go of what it holds of it, at once.
    void ProjectClosing();
    void ProjectClosed();
    void ActiveViewChanged();
    void ActiveViewcaseChanged();
    void ActiveViewcaseChanged(XJView* view);
    void ActivePlotChanged();
    void DatabaseAdded(int databaseID);
    void DatabaseDeleted(int databaseID);
    void DatabaseMetaDataChanged(int databaseID);
    void ViewcaseAssigmentChanged();
    void ViewcaseDatabaseChanged();
    void ObjectAddedDeleted(int objectClassType);
    void ResultStateChanged();
    // The active view's animation shows another image: the workspace's
    // Results page follows the state that image shows.
    void AnimationFrameChanged();
    void ResultVariableChanged();
    void ResultSectionChanged();
    void SelectionManagerChanged(bool showLastSelected);
    void ObjectSelectionChanged(int flags);
    void ObjectPropertyChanged(int objectClassType, int propertyID);
    void ShowProjectWorkspacePage(int page);
    void ShowPropWidgetPage(int page);
    void UpdateProjectWorkspace();
    void ShowUpdatePropWidgetPane();
    void RefreshPropWidgetByID(int propertyID, int value);
    // The main window's caption follows the project's file name.
    void UpdateCaption();

    // The workspace tab that shows a page: 1, 2, 3 for the pages 2, 3, 4,
    // the first tab for any other page.
    static int GetWorkspaceTabForPage(int page);

    // Reports. ShowMessage is true when a line was written.
    bool ShowMessage(int kind, const XJString& text, bool box);
    bool ShowInfo(const XJString& text);
    bool ShowWarning(const XJString& text, bool box);
    void ReportError(const XJString& text, const XJString& details, const XJError* error,
                     const XJCommandHandlerBase* context);
    void ReportErrorText(const XJString& text);
    void ReportErrorTextDetails(const XJString& text, const XJString& details);
    // Takes the source's error out (clearing it there) and reports it.
    void ReportEngineError(XJErrorBase* source, const XJString& text);
    void WriteToMessageWindow(const XJString& text, const XJString& details, const XJError* error,
                              const XJCommandHandlerBase* context);
    void ShowErrorBox(const XJString& text, const XJString& details, const XJError* error,
                      const XJCommandHandlerBase* context);
    // Boxes whatever the interactive flag says.
    bool AskContinue(const XJString& text);
    bool AskQuestion(const XJString& text);
    void ShowStatusText(const XJString& text);
    void ShowProgress(int percent, const XJString& text);
    // Nest as Qt's override cursors do.
    void SetWaitCursor();
    void RestoreCursor();

    void SetInteractive(bool on) { m_bInteractive = on; }
    bool IsInteractive() const { return m_bInteractive; }
    void SetTrace(bool on) { m_bTrace = on; }
    bool IsTrace() const { return m_bTrace; }

    // The property pane; without one, false and nothing.
    bool IsShownInPropertyPane(const NGObjectClass* objectClass) const;
    bool PropertyPaneShowsKind(int typeMask) const;
    void SetPropertyWidgetToggle(int propertyID, bool on);

    // The window the lines go to, set by whoever builds it; not owned.
    // Without one the lines go to standard error.
    void SetMessageWindow(XJQCommandWindow* window) { m_pMessageWindow = window; }
    XJQCommandWindow* GetMessageWindow() const { return m_pMessageWindow; }
    // The panes the notifications refresh, installed by the application;
    // not owned. Without them the notifications only trace.
    void SetPanes(NGUIPanes* panes) { m_pPanes = panes; }
    NGUIPanes* GetPanes() const { return m_pPanes; }
    // What the notifications do in the project's and the active case's
    // objects; they stand above this hub, so the application installs it.
    // Not owned.
    void SetObjects(NGUILinkObjects* objects) { m_pObjects = objects; }

  private:
    // The panes a notification refreshes, in this order: the property pane,
    // the workspace, the selection pane (with no row chosen).
    enum Panes
    {
        kPropertyPane = 1,
        kWorkspace = 2,
        kSelectionPane = 4
    };
    void Trace(const char* name) const;
    void RefreshPanes(int panes) const;
    void RedrawViews() const;
    // The active case's legends, and a list of (kind, property) pairs read
    // again in its objects; nothing without an active case.
    void UpdateLegends() const;
    void RefreshCaseProperties(const int (*properties)[2], int count) const;
    // One line in a style: kInfo, kDebugInfo, kWarning or -1 for errors.
    void WriteLine(int style, const XJString& text) const;

    bool m_bTrace;
    bool m_bInteractive;
    XJQCommandWindow* m_pMessageWindow;
    NGUIPanes* m_pPanes;
    NGUILinkObjects* m_pObjects = nullptr;
};

// The project's plots compute every curve again, derived curves excepted
// (NGPlotManager.cpp); nothing without a project.
void NGPlotsComputeCurvesAgain();

// The wait cursor for one operation, restored on every way out.
class NGWaitCursorScope
{
  public:
    explicit NGWaitCursorScope(NGUILink* link);
    ~NGWaitCursorScope();
    NGWaitCursorScope(const NGWaitCursorScope&) = delete;
    NGWaitCursorScope& operator=(const NGWaitCursorScope&) = delete;

  private:
    NGUILink* m_pLink;
};

#endif
