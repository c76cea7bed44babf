// The main window's panes as the notification hub reaches them: looks the
// window and the workspace up at each call, so it may be installed before
// they are built and outlive them.
#ifndef NGMAINWINDOWPANES_H
#define NGMAINWINDOWPANES_H

#include "NGUIPanes.h"

class NGMainWindowPanes : public NGUIPanes
{
  public:
    void RefreshWorkspace() override;
    void ReleaseProject() override;
    void WorkspaceProjectClosed() override;
    void WorkspaceDatabaseMetaDataChanged(int databaseID) override;
    void ShowWorkspacePage(int page) override;
    void RefreshSelectionPane(int index) override;
    void RefreshSelectionPaneToLast() override;
    NGObjectClass* GetPropertyPaneClass() const override;
    int GetPropertyPaneClassType() const override;
    void RefreshPropertyPane() override;
    void RefreshPropertyWidget(int propertyID, bool on) override;
    void ShowPropertyPage(int page) override;
    void SetPropertyPickActive(int propertyID, bool on) override;
    void UpdateCaption() override;
    void RefreshActiveViewFrames() override;
};

#endif
