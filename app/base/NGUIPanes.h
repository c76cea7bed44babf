// What the notification hub refreshes: the project workspace, the property
// pane and the selection pane. The hub knows them only through this, so
// that the many files that report through the hub are not tied to the
// main window; the main window's side (NGMainWindowPanes) is installed by
// the application. A pane that does not exist (yet) is skipped there.
#ifndef NGUIPANES_H
#define NGUIPANES_H

class NGObjectClass;

class NGUIPanes
{
  public:
    virtual ~NGUIPanes() = default;

    // The workspace refreshes the page on top at its next paint.
    virtual void RefreshWorkspace() = 0;
    // The project is about to go: every pane drops its pointers into it and
    // its rows of the project's objects now, before anything is deleted, so
    // that nothing reaches the old project once it is gone (the new one
    // reuses the old one's case ids).
    virtual void ReleaseProject() {}
    virtual void WorkspaceProjectClosed() = 0;
    virtual void WorkspaceDatabaseMetaDataChanged(int databaseID) = 0;
    virtual void ShowWorkspacePage(int page) = 0;

    // The selection pane rebuilds at its next paint; index not negative
    // becomes its only selected row.
    virtual void RefreshSelectionPane(int index) = 0;
    // The same, with the active case's last selected item selected.
    virtual void RefreshSelectionPaneToLast() = 0;

    // The property pane: the class it shows (null without a pane or class).
    virtual NGObjectClass* GetPropertyPaneClass() const = 0;
    virtual int GetPropertyPaneClassType() const = 0;
    virtual void RefreshPropertyPane() = 0;
    virtual void RefreshPropertyWidget(int propertyID, bool on) = 0;
    virtual void ShowPropertyPage(int page) = 0;
    virtual void SetPropertyPickActive(int propertyID, bool on) = 0;

    // The main window's caption names the project's file again (nothing
    // without a main window).
    virtual void UpdateCaption() {}
    // The viewports mark the current view again (nothing without them).
    virtual void RefreshActiveViewFrames() {}
};

#endif
