/*
 * Passes pane notifications on to the project workspace, the property pane, the selection pane,
 * the viewports or the window itself. Nothing is cached: the target is fetched through the global
 * getters at the time of the call. If the window, workspace or pane is absent, a notification does
 * nothing and a query returns null or 0.
 */
#include "NGMainWindowPanes.h"

#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesWidget.h"
#include "NGSelectionPane.h"
#include "NGViewCase.h"
#include "NGViewports.h"

#include "XJOSelection.h"

namespace ng_main_window_panes
{
// Null while there is no window and also while the window has no property pane, so callers need a
// single test.
NGPropertiesWidget* PropertyPane()
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->GetPropertiesWidget() : nullptr;
}
} // namespace ng_main_window_panes

void NGMainWindowPanes::RefreshWorkspace()
{
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->Refresh();
}

void NGMainWindowPanes::ReleaseProject()
{
    // The three targets are looked up and tested separately, so an absent workspace or property
    // pane does not keep the others from releasing the project.
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->ReleaseProject();
    if (NGPropertiesWidget* pane = ng_main_window_panes::PropertyPane())
        pane->ReleaseProject();
    NGMainWindow* window = NGGetMainWindow();
    if (NGSelectionPane* pane = window ? window->GetSelectionPane() : nullptr)
        pane->ReleaseProject();
}

void NGMainWindowPanes::WorkspaceProjectClosed()
{
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->ProjectClosed();
}

void NGMainWindowPanes::WorkspaceDatabaseMetaDataChanged(int databaseID)
{
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->DatabaseMetaDataChanged(databaseID);
}

void NGMainWindowPanes::ShowWorkspacePage(int page)
{
    if (NGProjectWorkspace* workspace = NGGetProjectWorkspace())
        workspace->ShowPage(page);
}

void NGMainWindowPanes::RefreshSelectionPane(int index)
{
    NGMainWindow* window = NGGetMainWindow();
    if (NGSelectionPane* pane = window ? window->GetSelectionPane() : nullptr)
        pane->Refresh(index);
}

void NGMainWindowPanes::RefreshSelectionPaneToLast()
{
    const NGViewCase* viewCase = NGGetActiveViewCase();
    const XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    // Items count from 0, so the last of 3 items is index 2. An empty selection gives 0 - 1 = -1,
    // the same index that is passed when there is no active view or no selection manager.
    RefreshSelectionPane(selection ? selection->GetNumItems() - 1 : -1);
}

NGObjectClass* NGMainWindowPanes::GetPropertyPaneClass() const
{
    NGPropertiesWidget* pane = ng_main_window_panes::PropertyPane();
    return pane ? pane->GetObjectClass() : nullptr;
}

int NGMainWindowPanes::GetPropertyPaneClassType() const
{
    const NGObjectClass* shown = GetPropertyPaneClass();
    // 0 covers both an absent pane and a pane that shows no class; a caller cannot tell the two
    // apart.
    return shown ? shown->GetTypeID() : 0;
}

void NGMainWindowPanes::RefreshPropertyPane()
{
    if (NGPropertiesWidget* pane = ng_main_window_panes::PropertyPane())
        pane->Refresh();
}

void NGMainWindowPanes::RefreshPropertyWidget(int propertyID, bool on)
{
    if (NGPropertiesWidget* pane = ng_main_window_panes::PropertyPane())
        pane->RefreshWidgetByID(propertyID, on);
}

void NGMainWindowPanes::ShowPropertyPage(int page)
{
    if (NGPropertiesWidget* pane = ng_main_window_panes::PropertyPane())
        pane->ShowPage(page);
}

void NGMainWindowPanes::SetPropertyPickActive(int propertyID, bool on)
{
    if (NGPropertiesWidget* pane = ng_main_window_panes::PropertyPane())
        pane->SetPickActive(propertyID, on);
}

void NGMainWindowPanes::UpdateCaption()
{
    if (NGMainWindow* window = NGGetMainWindow())
        window->UpdateCaption();
}

void NGMainWindowPanes::RefreshActiveViewFrames()
{
    NGMainWindow* window = NGGetMainWindow();
    if (NGViewports* viewports = window ? window->GetViewports() : nullptr)
        viewports->RefreshActiveViewState();
}
