/*
 * Shows the project's views, cases and plots as groups of rows and turns double clicks, menu
 * choices and drops on them into workspace commands or calls to the plot module. A group row
 * carries the type of its object class and a row below it the id of its object, and handlers use
 * these to find what they act on. Commands that assign a case or a database name only the thing
 * assigned and work on the current selection, so the order of the select, activate and assign
 * steps matters. Project and managers are fetched from global getters at each use and tested for
 * null, as they can be absent.
 */
#include "NGListViewGlobalObjects.h"

#include "NGCMPlot.h"

#include "NGDragObject.h"
#include "NGGlobalOCManager.h"
#include "NGDialogHooks.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"
#include "NGWorkspaceCommands.h"

#include "XJODataManager.h"
#include "XJODatabase.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>

namespace ng_list_view_global_objects
{
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

NGViewCaseManager* Cases()
{
    // Null when there is no frame set manager or it is of another type; the loops over cases then
    // simply run zero times.
    return dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
}

NGViewCase* FindCase(int id)
{
    NGViewCaseManager* cases = Cases();
    for (int i = 0; cases && i < cases->GetNumViewCases(); ++i)
        if (NGViewCase* c = cases->GetViewCase(i))
            if (c->GetID() == id)
                return c;
    return nullptr;
}

XJString ViewListText(const NGView* view)
{
    const NGViewCase* viewCase = dynamic_cast<const NGViewCase*>(view->GetViewCase());
    // A view titled "Front" that shows "Case 1" becomes "Front  [Case 1]"; without a case the
    // brackets stay, empty.
    return XJString::Format("%s  [%s]", ~view->GetTitle(), viewCase ? ~viewCase->GetName() : "");
}

int ActiveViewID()
{
    // With no active view the result is -1, which HandleDrop takes as different from the target
    // view, so that it activates the target.
    const XJView* view = NGGetActiveView();
    return view ? view->GetID() : -1;
}

int ActiveCaseID()
{
    const NGViewCase* viewCase = NGGetActiveViewCase();
    return viewCase ? viewCase->GetID() : -1;
}

bool ShowsCase(const NGView* view, int caseID)
{
    // Looks at the view's main case only. A case that is merely superimposed does not count here;
    // FillViewsMenu finds those through FindFrameSetIndex. A null view shows no case, so callers
    // may pass GetView's result unchecked.
    return view && view->GetViewCaseID() == caseID;
}

void SelectGlobal(int type, int id)
{
    // Does nothing when the class object is missing. The menu actions use it to point the
    // selection at a view before a command and back at the case afterwards.
    if (NGObjectClass* objectClass = NGGetGlobalObjectClass(type))
        objectClass->SelectObjectByID(id, false);
}
} // namespace ng_list_view_global_objects

NGListViewGlobalObjects::NGListViewGlobalObjects(QWidget* parent, const char* name)
    : NGListViewObjectsBase(parent, name)
{
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &NGListViewGlobalObjects::slotSelectionChanged);
    connect(this, &NGListView::contextMenuRequested, this,
            &NGListViewGlobalObjects::slotContextMenuRequested);
    // The lambda only drops the column, as a double click means the same anywhere in the row.
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { slotDoubleClicked(item); });
    connect(this, &NGListView::returnPressed, this, &NGListViewGlobalObjects::slotReturnPressed);
    setAcceptDrops(true);
    setDragEnabled(true);
    // Drops land on a row and never between two rows, so a line marking an insert position would
    // mislead.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
}

NGListViewGlobalObjects::~NGListViewGlobalObjects() = default;

void NGListViewGlobalObjects::Refresh()
{
    NGProject* project = NGGetProject();
    // The class manager belongs to the project and must be set before the base class refreshes,
    // because that works on the manager set here. Without a project it is set to null, so that no
    // manager of a closed project stays in use.
    SetObjectClassManager(project ? project->GetGlobalOCManager() : nullptr);
    NGListViewObjectsBase::Refresh();
}

// Replaces the row texts of views and cases; rows of other classes, plots among them, keep the
// text they have. The lookup stays within the group, so a view and a case with the same id are not
// mixed up. A view's text includes its case's name, so it also changes when the case is renamed or
// another one is assigned.
void NGListViewGlobalObjects::UpdateClassItem(NGObjectClass* objectClass, NGListViewItem* group)
{
    using namespace ng_list_view_global_objects;
    if (objectClass->GetTypeID() == NGGlobalOCManager::kViewClass)
    {
        NGViewManager* views = NGGetAppViewManager();
        for (int i = 0; views && i < views->GetNumViews(); ++i)
            if (NGView* view = views->GetView(i))
                if (NGListViewItem* item = FindChildByID(group, view->GetID()))
                    item->setText(0, ToQ(ViewListText(view)));
    }
    else if (objectClass->GetTypeID() == NGGlobalOCManager::kViewCaseClass)
    {
        NGViewCaseManager* cases = Cases();
        for (int i = 0; cases && i < cases->GetNumViewCases(); ++i)
            if (NGViewCase* viewCase = cases->GetViewCase(i))
                if (NGListViewItem* item = FindChildByID(group, viewCase->GetID()))
                    item->setText(0, ToQ(viewCase->GetTitle()));
    }
}

void NGListViewGlobalObjects::UpdateSelection()
{
    using namespace ng_list_view_global_objects;
    // The base class runs first; after it each group is told the id of its active object, or -1
    // when there is none. The group rows themselves are found at the top level by their class
    // type.
    NGListViewObjectsBase::UpdateSelection();
    if (NGListViewItem* views = FindChildByID(nullptr, NGGlobalOCManager::kViewClass))
        SetCurrentByID(views, ActiveViewID());
    if (NGListViewItem* cases = FindChildByID(nullptr, NGGlobalOCManager::kViewCaseClass))
        SetCurrentByID(cases, ActiveCaseID());
    if (NGListViewItem* plots = FindChildByID(nullptr, NGGlobalOCManager::kPlotClass))
    {
        NGProject* project = NGGetProject();
        NGPlotManager* plotManager = project ? project->GetPlotManager() : nullptr;
        SetCurrentByID(plots, plotManager ? plotManager->GetActivePlotID() : -1);
    }
}

void NGListViewGlobalObjects::slotSelectionChanged()
{
    if (!NGGetProject() || !Manager())
        return;
    QTreeWidgetItem* current = currentItem();
    if (!current)
        return;
    // A top-level row has no parent of its own, so it stands for its group itself.
    QTreeWidgetItem* group = GetTopLevelParent(current);
    if (!group)
        group = current;
    NGObjectClass* objectClass = GetGroupClass(group);
    if (!objectClass)
        return;
    {
        // Deselecting rows makes the tree emit its selection signal again, which would call this
        // slot from within itself; the blocker holds the signal back until the end of this block.
        const QSignalBlocker block(this);
        // A class with single selection keeps the current row alone. Otherwise several rows may
        // stay selected, but only within the current row's group, since the ids below are passed
        // to one class object.
        if (objectClass->IsSingleSelection())
        {
            // selectedItems returns a list of its own, so changing the selection inside the loop
            // does not disturb the iteration.
            for (QTreeWidgetItem* it : selectedItems())
                if (it != current)
                    it->setSelected(false);
        }
        else
            DeselectOutside(group);
    }
    viewport()->update();
    XJIntArray ids;
    // Collected only after the deselection above, so that the class object does not receive ids of
    // rows that were just dropped.
    GetSelectedIDs(group, &ids);
    objectClass->SetSelectedObjectIDs(ids);
}

void NGListViewGlobalObjects::slotDoubleClicked(QTreeWidgetItem* item)
{
    int type = 0;
    // Gives the object and, through type, the class it belongs to. A row without an object ends
    // the slot here.
    NGPropertiesObject* object = GetPropertiesObject(item, &type);
    if (!object)
        return;
    const XJString name = object->GetName();
    switch (type)
    {
    case NGGlobalOCManager::kViewClass:
        NGWorkspaceCommands::Run("view activate", name);
        break;
    case NGGlobalOCManager::kViewCaseClass:
        NGWorkspaceCommands::Run("case activate", name);
        break;
    case NGGlobalOCManager::kPlotClass:
        NGWorkspaceCommands::Run("plot activate", name);
        // Activating a plot also turns the project workspace to page 2, just as the plot menu's
        // entry does.
        if (NGUILink* link = NGGetUILink())
            link->ShowProjectWorkspacePage(2);
        break;
    default:
        break;
    }
}

void NGListViewGlobalObjects::slotReturnPressed(QTreeWidgetItem* item)
{
    slotDoubleClicked(item);
}

// -- menus ---------------------------------------------------------------------

QMenu* NGListViewGlobalObjects::CreateContextMenu(QTreeWidgetItem* item)
{
    // Actions registered for an earlier menu are forgotten before new ones are added, so that a
    // choice cannot run a function left from the last menu.
    ClearMenuActions();
    NGListViewItem* row = Item(item);
    // Menus exist for group rows (depth 0) and the object rows directly below them (depth 1);
    // deeper rows get none. The caller owns the menu returned and has to delete it.
    if (!row || row->GetDepth() > 1 || !Manager())
        return nullptr;
    NGListViewItem* group = row->parent() ? Item(row->parent()) : row;
    if (!group)
        return nullptr;
    QMenu* menu = new QMenu(this);
    // The group's id picks the function that fills the menu. It receives null when the group row
    // itself was clicked, and then offers only the entry for a new object.
    switch (group->GetID())
    {
    case NGGlobalOCManager::kViewClass:
        FillViewsMenu(menu, row->parent() ? row : nullptr);
        break;
    case NGGlobalOCManager::kViewCaseClass:
        FillCasesMenu(menu, row->parent() ? row : nullptr);
        break;
    case NGGlobalOCManager::kPlotClass:
        FillPlotsMenu(menu, row->parent() ? row : nullptr);
        break;
    default:
        break;
    }
    // The menu stays empty for an unknown group, or when the view or case of the row no longer
    // exists. Null is returned then, so that no empty popup appears.
    if (menu->actions().isEmpty())
    {
        delete menu;
        ClearMenuActions();
        return nullptr;
    }
    return menu;
}

void NGListViewGlobalObjects::FillViewsMenu(QMenu* menu, NGListViewItem* item)
{
    using namespace ng_list_view_global_objects;
    if (!item)
    {
        AddAction(menu, tr("&New View"),
                  [] { NGWorkspaceCommands::Run("view new", XJString("")); });
        return;
    }
    NGViewManager* views = NGGetAppViewManager();
    // The row may outlive its view until the next refresh; nothing is added then, and
    // CreateContextMenu discards the empty menu.
    NGView* view = views ? views->GetViewByID(item->GetID()) : nullptr;
    if (!view)
        return;
    // The actions run after the menu has closed, so they capture the title and names as values and
    // no pointer to a view or case that might be gone by then.
    const XJString title = view->GetTitle();
    AddAction(menu, view->IsWidgetVisible() ? tr("&Activate View") : tr("Show And &Activate View"),
              [title] { NGWorkspaceCommands::Run("view activate", title); });
    menu->addSeparator();
    NGViewCaseManager* cases = Cases();
    const int numCases = cases ? cases->GetNumViewCases() : 0;
    QMenu* assign = menu->addMenu(tr("Assign &Case"));
    QMenu* additional = menu->addMenu(tr("Additional Cases To &Superimpose"));
    assign->setEnabled(numCases > 0);
    additional->setEnabled(numCases > 0);
    for (int i = 0; i < numCases; ++i)
    {
        NGViewCase* viewCase = cases->GetViewCase(i);
        if (!viewCase)
            continue;
        // Commands get the case's name, while the entries show its title.
        const XJString name = viewCase->GetName();
        QAction* a = AddAction(assign, ToQ(viewCase->GetTitle()),
                               [name] { NGWorkspaceCommands::Run("view case", name); });
        a->setCheckable(true);
        a->setChecked(ShowsCase(view, viewCase->GetID()));
        // The case the view mainly shows is listed under the assign menu only; it cannot be
        // superimposed on itself.
        if (ShowsCase(view, viewCase->GetID()))
            continue;
        // The entry works as a toggle. A case found at index 2 is shown checked and choosing it
        // removes it; one with an index of 0 or below is unchecked and choosing it adds it. The
        // state is captured when the menu is built.
        const bool superimposed = view->FindFrameSetIndex(viewCase->GetID()) > 0;
        QAction* b = AddAction(
            additional, ToQ(viewCase->GetTitle()),
            [name, superimposed]
            {
                NGWorkspaceCommands::Run(
                    superimposed ? "view removeadditionalcase" : "view addadditionalcase", name);
            });
        b->setCheckable(true);
        b->setChecked(superimposed);
    }
    menu->addSeparator();
    AddAction(menu, tr("&Delete View"),
              [title] { NGWorkspaceCommands::Run("view delete", title); });
}

void NGListViewGlobalObjects::FillCasesMenu(QMenu* menu, NGListViewItem* item)
{
    using namespace ng_list_view_global_objects;
    if (!item)
    {
        AddAction(menu, tr("&New Case"),
                  [] { NGWorkspaceCommands::Run("case new", XJString("")); });
        return;
    }
    NGViewCase* viewCase = FindCase(item->GetID());
    if (!viewCase)
        return;
    const XJString name = viewCase->GetName();
    const int caseID = viewCase->GetID();
    NGViewManager* views = NGGetAppViewManager();
    const int numViews = views ? views->GetNumViews() : 0;
    // One pass answers two questions: whether some view shows the case, which enables the entry,
    // and whether one of those is visible, which decides its wording. If two views show the case
    // and both are hidden, the entry reads "Show And Activate Case" and is enabled; if no view
    // shows it, the wording is the same but the entry is disabled.
    bool shownVisible = false, shown = false;
    for (int i = 0; i < numViews; ++i)
        if (ShowsCase(views->GetView(i), caseID))
        {
            shown = true;
            shownVisible = shownVisible || views->GetView(i)->IsWidgetVisible();
        }
    QAction* activate =
        AddAction(menu, shownVisible ? tr("&Activate Case") : tr("Show And &Activate Case"),
                  [name] { NGWorkspaceCommands::Run("case activate", name); });
    activate->setEnabled(shown);
    menu->addSeparator();
    const bool hasCurrent = views && views->GetCurrentView() != nullptr;
    QAction* toActive = AddAction(menu, tr("Assign To A&ctive View"),
                                  [name, caseID]
                                  {
                                      // The order matters: the active view is selected, the case
                                      // is assigned to the selected view, and then the case is
                                      // selected again, so that the user's selection ends on the
                                      // row whose menu was used.
                                      NGWorkspaceCommands::Run("view activeselect");
                                      NGWorkspaceCommands::Run("view case", name);
                                      SelectGlobal(NGGlobalOCManager::kViewCaseClass, caseID);
                                  });
    toActive->setEnabled(numViews >= 1 && hasCurrent);
    QAction* toAll = AddAction(menu, tr("Assign To A&ll Views"),
                               [name]
                               {
                                   // The manager is fetched again when the action runs, because
                                   // the current view may have changed since the menu was built.
                                   // Without a current view nothing happens.
                                   NGViewManager* v = NGGetAppViewManager();
                                   if (v && v->GetCurrentView())
                                       NGWorkspaceCommands::Run("view case", name, true);
                               });
    toAll->setEnabled(numViews >= 1);
    QMenu* toView = menu->addMenu(tr("Assign To &View"));
    toView->setEnabled(numViews >= 1);
    for (int i = 0; i < numViews; ++i)
    {
        NGView* view = views->GetView(i);
        if (!view)
            continue;
        // The id is captured in place of the view pointer, which might no longer be valid when the
        // action runs.
        const int viewID = view->GetID();
        QAction* a = AddAction(toView, ToQ(view->GetTitle()),
                               [name, caseID, viewID]
                               {
                                   // The same three steps as for the active view, except that the
                                   // target is selected by its id.
                                   SelectGlobal(NGGlobalOCManager::kViewClass, viewID);
                                   NGWorkspaceCommands::Run("view case", name);
                                   SelectGlobal(NGGlobalOCManager::kViewCaseClass, caseID);
                               });
        a->setCheckable(true);
        // More than one entry can be checked, as several views may show the same case.
        a->setChecked(ShowsCase(view, caseID));
    }
    menu->addSeparator();
    XJDataManager* data = NGGetDataManager();
    const int numDatabases = data ? data->GetDatabases().GetNumItems() : 0;
    QMenu* choose = menu->addMenu(tr("Choose &Database"));
    choose->setEnabled(numDatabases > 0);
    for (int i = 0; i < numDatabases; ++i)
    {
        XJDatabase* database = data->GetDatabases()[i];
        if (!database)
            continue;
        const XJString dbName = database->GetName();
        QAction* a = AddAction(choose, ToQ(dbName),
                               [dbName] { NGWorkspaceCommands::Run("case database", dbName); });
        a->setCheckable(true);
        // Marks the database the case uses now; none is checked when its id matches no database in
        // the list.
        a->setChecked(viewCase->GetDatabaseID() == database->GetID());
    }
    menu->addSeparator();
    AddAction(menu, tr("&Delete Case"), [name] { NGWorkspaceCommands::Run("case delete", name); });
}

void NGListViewGlobalObjects::FillPlotsMenu(QMenu* menu, NGListViewItem* item)
{
    if (!item)
    {
        AddAction(menu, tr("New Plot"), [] { NGWorkspaceCommands::Run("plot new", XJString("")); });
        return;
    }
    // By the row's object id: the row's text is stale after a rename and
    // would find another plot, or none.
    const int id = item->GetID();
    AddAction(menu, tr("Activate Plot"),
              [id]
              {
                  // The plot module is looked up when the action runs, not captured, and the entry
                  // does without it when it is null.
                  if (NGCMPlot* plots = NGGetPlotModule())
                      plots->ActivateByID(id);
                  if (NGUILink* link = NGGetUILink())
                      link->ShowProjectWorkspacePage(2);
              });
    menu->addSeparator();
    AddAction(menu, tr("Delete Plot"),
              [id]
              {
                  if (NGCMPlot* plots = NGGetPlotModule())
                      plots->DeleteByID(id);
              });
    AddAction(menu, tr("Export Plot Data..."),
              [id]
              {
                  NGObjectClass* plots = NGGetGlobalObjectClass(1024);
                  // The hook is optional, and without it the entry does nothing. Once set, it is
                  // called even if the plot cannot be found or is of another type, and it then
                  // receives null.
                  if (NGGetDialogHooks().exportPlotData)
                      NGGetDialogHooks().exportPlotData(dynamic_cast<NGPOPlot*>(
                          plots ? plots->FindPropertiesObject(id) : nullptr));
              });
}

void NGListViewGlobalObjects::slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos,
                                                       int)
{
    if (!item)
        return;
    QMenu* menu = CreateContextMenu(item);
    if (!menu)
        return;
    QAction* chosen = ExecMenu(menu, pos);
    // The chosen action belongs to the menu and its function to the registered actions, so it has
    // to run before both are cleared away. Running it after ExecMenu has returned also means that
    // the popup is closed by the time a command changes the rows.
    RunMenuAction(chosen);
    ClearMenuActions();
    delete menu;
}

// -- drag and drop -------------------------------------------------------------

XJDatabase* NGListViewGlobalObjects::FindDatabaseByID(XJDataManager* manager, int id,
                                                      const XJIntArray* positions)
{
    // Returns the first database with the id, or null. With positions, only those array indexes
    // are searched, in the order given; indexes outside the array are skipped. With three
    // databases and positions {5, 1}, 5 is passed over and only the second database is compared.
    // Null entries in the array are skipped as well.
    if (!manager)
        return nullptr;
    const XJDatabaseINPArray& databases = manager->GetDatabases();
    const int n = positions ? positions->GetNumItems() : databases.GetNumItems();
    for (int k = 0; k < n; ++k)
    {
        const int i = positions ? (*positions)[k] : k;
        if (i < 0 || i >= databases.GetNumItems())
            continue;
        XJDatabase* database = databases[i];
        if (database && database->GetID() == id)
            return database;
    }
    return nullptr;
}

NGDragObject* NGListViewGlobalObjects::dragObject()
{
    QTreeWidgetItem* current = currentItem();
    int type = 0;
    NGPropertiesObject* object = GetPropertiesObject(current, &type);
    if (!object)
        return nullptr;
    // Only views and cases can be dragged. For a plot the result stays null, and startDrag then
    // begins no drag.
    NGDragObject* drag = nullptr;
    if (type == NGGlobalOCManager::kViewClass)
        drag = new NGDragView(object->GetID(), object->GetName());
    else if (type == NGGlobalOCManager::kViewCaseClass)
        drag = new NGDragCase(object->GetID(), object->GetName());
    return drag;
}

void NGListViewGlobalObjects::startDrag(Qt::DropActions)
{
    NGDragObject* data = dragObject();
    if (!data)
        return;
    QDrag* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// Both the move event and the drop ask this function, so the cursor promises exactly the rows on
// which a drop is then tried.
NGListViewItem* NGListViewGlobalObjects::FindDropTarget(const QMimeData* data, const QPoint& pos,
                                                        QObject* source, int* groupType) const
{
    // Cleared before the first return, so that a caller never sees an old type together with a
    // null target.
    if (groupType)
        *groupType = 0;
    // Qt reports a null source for a drag that began in another application; such drags are
    // refused.
    if (!source || !data)
        return nullptr;
    NGListViewItem* target = Item(itemAt(pos));
    NGListViewItem* group = target ? GetTopLevelParent(target) : nullptr;
    // Only object rows are targets. A group row has depth 0 and fails here, as do rows deeper than
    // 1.
    if (!target || !group || target->GetDepth() != 1)
        return nullptr;
    const bool isDatabase = NGDragDatabase::CanDecode(data);
    const bool isCase = NGDragCase::CanDecode(data);
    bool accepted = false;
    // A view row takes a database or a case, a case row takes a database only, and rows of other
    // groups, such as plots, take nothing.
    if (group->GetID() == NGGlobalOCManager::kViewClass)
        accepted = isDatabase || isCase;
    else if (group->GetID() == NGGlobalOCManager::kViewCaseClass)
        accepted = isDatabase;
    if (!accepted)
        return nullptr;
    if (groupType)
        *groupType = group->GetID();
    return target;
}

// Returns false when the target or payload is unusable or a preparing step did not succeed. True
// means that the final assign command was issued; its own result is not looked at.
bool NGListViewGlobalObjects::HandleDrop(const QMimeData* data, const QPoint& pos, QObject* source)
{
    using namespace ng_list_view_global_objects;
    int groupType = 0;
    NGListViewItem* target = FindDropTarget(data, pos, source, &groupType);
    if (!target)
        return false;
    NGPropertiesObject* object = GetPropertiesObject(target);
    if (!object)
        return false;
    // Read before any command runs, since commands may change the objects behind the rows.
    const XJString targetName = object->GetName();
    int id = -1;
    XJString name;
    NGViewManager* views = NGGetAppViewManager();
    if (NGDragDatabase::CanDecode(data))
    {
        // A payload without a name cannot be matched to a database.
        if (!NGDragDatabase::Decode(data, &id, &name))
            return false;
        if (groupType == NGGlobalOCManager::kViewCaseClass)
        {
            NGObjectClass* cases = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
            // The database command names no case, so the target case is selected first; otherwise
            // the database would go to whichever case was selected before.
            if (!cases || cases->SelectObjectByID(object->GetID(), false) < 256)
                return false;
            XJIntArray showing;
            // The case is also brought to the front, but only if it is not active yet and at least
            // one view shows it. This is the same condition under which the case menu enables its
            // activate entry. The list of views is filled as a by-product; only the return value
            // counts here.
            if (views && !views->IsActiveViewCase(object->GetID()) &&
                views->FindViewsShowingCase(object->GetID(), false, &showing))
                NGWorkspaceCommands::Run("case activate", targetName);
            NGWorkspaceCommands::Run("case database", name);
            return true;
        }
        // A database dropped on a view goes to the case of that view. If "Front" is not active,
        // the steps are: activate "Front", select the case now active, assign the database to it.
        // For a view that is already active the first step is skipped.
        if (ActiveViewID() != object->GetID() &&
            NGWorkspaceCommands::Run("view activate", targetName) < 256)
            return false;
        if (NGWorkspaceCommands::Run("case activeselect") < 256)
            return false;
        NGWorkspaceCommands::Run("case database", name);
        return true;
    }
    if (NGDragCase::CanDecode(data) && groupType == NGGlobalOCManager::kViewClass)
    {
        // The id is decoded too, but the command below identifies the case by its name.
        if (!NGDragCase::Decode(data, &id, &name))
            return false;
        NGObjectClass* viewClass = NGGetGlobalObjectClass(NGGlobalOCManager::kViewClass);
        // The case command works on the selected view, so the target is selected before the
        // assignment, and activated as well unless it is the active one already.
        if (!viewClass || viewClass->SelectObjectByID(object->GetID(), false) < 256)
            return false;
        if (ActiveViewID() != object->GetID())
            NGWorkspaceCommands::Run("view activate", targetName);
        NGWorkspaceCommands::Run("view case", name);
        return true;
    }
    return false;
}

// Qt sends move events only after the enter event was accepted, so refusing here would rule out
// the whole list. Drags from another application have no source and are refused at once.
void NGListViewGlobalObjects::dragEnterEvent(QDragEnterEvent* event)
{
    // Whether it lands is decided row by row while it moves.
    if (event->source())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Asked anew on each move, because the answer depends on the row under the cursor. The base class
// is not called, so the tree's own rules for dropping items do not interfere.
void NGListViewGlobalObjects::dragMoveEvent(QDragMoveEvent* event)
{
    if (FindDropTarget(event->mimeData(), event->pos(), event->source(), nullptr))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is left out here too; it would try to insert or move rows itself, whereas here
// the rows change only through the commands and a later refresh.
void NGListViewGlobalObjects::dropEvent(QDropEvent* event)
{
    if (HandleDrop(event->mimeData(), event->pos(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}
