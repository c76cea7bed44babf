/*
 * Shows the project's plots and the active plot's curves in two lists, and turns selections,
 * double clicks and menu choices into calls on the object classes and the plot and curve modules.
 * The Fill methods match rows to objects by id and the Sync methods then copy the selection onto
 * those rows, so filling comes first. The selection slots carry the selection the other way;
 * m_bSyncing, shared by both directions, keeps them still while rows are changed by code. Entry
 * ids are numbered in the Create methods and interpreted in the matching Run methods, so both
 * change together.
 */
#include "NGWSPagePlots.h"

#include "NGCMCurve.h"
#include "NGCMPlot.h"
#include "NGDialogHooks.h"
#include "NGGlobals.h"
#include "NGListView.h"
#include "NGOCCurve.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

NGWSPagePlots_base::NGWSPagePlots_base(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "NGWSPagePlots_base"));
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("NGWSPagePlots_baseLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_pPlotsStatic = new QLabel(this);
    m_pPlotsStatic->setObjectName(QStringLiteral("m_pPlotsStatic"));
    m_pListViewPlots = new NGListView(this, "m_pListViewPlots");
    m_pCurvesStatic = new QLabel(this);
    m_pCurvesStatic->setObjectName(QStringLiteral("m_pCurvesStatic"));
    m_pListViewCurves = new NGListView(this, "m_pListViewCurves");
    layout->addWidget(m_pPlotsStatic);
    layout->addWidget(m_pListViewPlots);
    layout->addWidget(m_pCurvesStatic);
    layout->addWidget(m_pListViewCurves);
    // The labels are created without text and get it here, so this call has to follow their
    // creation and precede the size hint below. Although languageChange is virtual, a call from
    // this constructor reaches the form's own version, since the derived page does not exist yet.
    languageChange();
    // The form starts at 308 by 370 at least, each direction on its own: a hint of 200 by 400
    // gives 308 by 400.
    resize(sizeHint().expandedTo(QSize(308, 370)));
}

NGWSPagePlots_base::~NGWSPagePlots_base() = default;

void NGWSPagePlots_base::languageChange()
{
    setWindowTitle(tr("WSPagePlots"));
    m_pPlotsStatic->setText(tr("Plots:"));
    m_pCurvesStatic->setText(tr("Curves:"));
}

NGWSPagePlots::NGWSPagePlots(QWidget* parent, const char* name) : NGWSPagePlots_base(parent, name)
{
    for (NGListView* list : {m_pListViewPlots, m_pListViewCurves})
    {
        list->setColumnCount(1);
        list->setHeaderLabels({tr("Name")});
        // The header is hidden but its last section still stretches, which makes the single column
        // fill the list's width; that goes with the horizontal scroll bar being off.
        list->header()->hide();
        list->setAllColumnsShowFocus(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->header()->setStretchLastSection(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // itemSelectionChanged is emitted for selections made by code as well as by the user, which is
    // why the slots behind it test m_bSyncing first.
    connect(m_pListViewPlots, &QTreeWidget::itemSelectionChanged, this,
            &NGWSPagePlots::slotPlotSelectionChanged);
    connect(m_pListViewPlots, &NGListView::contextMenuRequested, this,
            &NGWSPagePlots::slotPlotContextMenuRequested);
    // The signal also passes a column, which the slot has no use for; the lambda drops it.
    connect(m_pListViewPlots, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { slotPlotDoubleClicked(item); });
    connect(m_pListViewCurves, &QTreeWidget::itemSelectionChanged, this,
            &NGWSPagePlots::slotCurveSelectionChanged);
    connect(m_pListViewCurves, &NGListView::contextMenuRequested, this,
            &NGWSPagePlots::slotCurveContextMenuRequested);
}

NGWSPagePlots::~NGWSPagePlots() = default;

// -- Lists ---------------------------------------------------------------------

namespace ng_ws_page_plots
{
NGListViewItem* FindRow(NGListView* list, int id)
{
    return list->FindChildByID(nullptr, id);
}

// Stops at the first database that passes the test and skips null entries; without a data manager
// the answer is false. The menus use it to offer an entry when at least one loaded database can
// serve it, whichever plot was clicked.
bool SomeDatabase(bool (*test)(const XJDatabase*))
{
    XJDataManager* data = NGGetDataManager();
    if (!data)
        return false;
    const XJDatabaseINPArray& databases = data->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] && test(databases[i]))
            return true;
    return false;
}

// Counts the states that are not groups, as a group only holds other states. One group with one
// state below it makes two entries but one state, so the result is false; a group with two states
// gives true. Missing metadata counts as zero states.
bool HasSeveralStates(const XJDatabase* database)
{
    const XJDatabaseMetaData* meta = database->GetMetaData();
    int states = 0;
    for (int i = 0; meta && i < meta->m_apStateInfo.GetNumItems(); ++i)
        if (meta->m_apStateInfo[i] && !meta->m_apStateInfo[i]->m_bGroup)
            ++states;
    return states > 1;
}

bool HasPlotData(const XJDatabase* database)
{
    const XJDataInterface* source = database->GetInterface();
    return source && const_cast<XJDataInterface*>(source)->GetNumPlots() > 0;
}

// The id travels in the action's data, and the context menu slots read it back from the chosen
// action with toInt.
QAction* Entry(QMenu* menu, const QString& text, int id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

NGCMPlot* PlotModule()
{
    return NGGetPlotModule();
}
} // namespace ng_ws_page_plots

// Null without a project; the callers treat that like a project that has no plots.
NGObjectClass* NGWSPagePlots::GetPlotClass() const
{
    return NGGetProject() ? NGGetGlobalObjectClass(1024) : nullptr;
}

// Looked up anew at each call from the manager's active id, so no pointer is kept that could
// outlive the plot. Null without a project or manager, and also when the id finds no object of
// type NGPOPlot, as the cast then yields null.
NGPOPlot* NGWSPagePlots::GetActivePlotObject() const
{
    NGObjectClass* plots = GetPlotClass();
    NGProject* project = NGGetProject();
    NGPlotManager* manager = project ? project->GetPlotManager() : nullptr;
    if (!plots || !manager)
        return nullptr;
    return dynamic_cast<NGPOPlot*>(plots->FindPropertiesObject(manager->GetActivePlotID()));
}

void NGWSPagePlots::FillPlotList()
{
    NGObjectClass* plots = GetPlotClass();
    m_bSyncing = true;
    if (!plots || plots->GetNumPropertiesObjects() == 0)
    {
        m_pListViewPlots->clear();
        // Each early return has to clear the flag itself. Left set, it would make both selection
        // slots ignore the user's clicks from then on.
        m_bSyncing = false;
        return;
    }
    // Mark and sweep: the rows are marked stale, those whose plot turns up in the loop are
    // unmarked, and the rest are deleted. With rows for ids 3 and 5 and plots 5 and 7, row 5
    // stays, row 7 is added and row 3 goes. Kept rows hold on to their selection, which clearing
    // and refilling would lose.
    m_pListViewPlots->MarkStale(-1, false);
    XJIntArray order;
    // The order holds indices into the class, not ids: an order of 2, 0, 1 puts the object at
    // index 2 on the first row.
    plots->GetDisplayOrder(order);
    for (int i = 0; i < order.GetNumItems(); ++i)
    {
        NGPropertiesObject* plot = plots->GetPropertiesObject(order[i]);
        if (!plot)
            continue;
        NGListViewItem* row = ng_ws_page_plots::FindRow(m_pListViewPlots, plot->GetID());
        if (!row)
            row = new NGListViewItem(plot->GetID(), m_pListViewPlots,
                                     QString::fromLocal8Bit(~plot->GetName()));
        // The key is the display position. A null object leaves a gap in the keys, which does not
        // disturb the sorting.
        row->SetSortKey(i);
        row->SetStale(false);
    }
    m_pListViewPlots->DeleteStaleItems();
    m_pListViewPlots->SortBySortKey();
    m_bSyncing = false;
}

void NGWSPagePlots::SyncPlotSelection()
{
    NGObjectClass* plots = GetPlotClass();
    m_bSyncing = true;
    if (!plots || plots->GetNumPropertiesObjects() == 0)
    {
        m_pListViewPlots->clearSelection();
        m_bSyncing = false;
        return;
    }
    // Works through the objects, not the rows: a plot without a row is passed over, so a plot that
    // is new needs FillPlotList before this. A row is touched only where its state differs.
    for (int i = 0; i < plots->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* plot = plots->GetPropertiesObject(i);
        NGListViewItem* row =
            plot ? ng_ws_page_plots::FindRow(m_pListViewPlots, plot->GetID()) : nullptr;
        if (row && row->isSelected() != plot->IsSelected())
            row->setSelected(plot->IsSelected());
    }
    NGProject* project = NGGetProject();
    NGPlotManager* manager = project ? project->GetPlotManager() : nullptr;
    // The current row stands for the active plot and is separate from the selected rows. Without a
    // manager the id passed is -1.
    m_pListViewPlots->SetCurrentByID(nullptr, manager ? manager->GetActivePlotID() : -1);
    m_bSyncing = false;
}

// The rows belong to whichever plot is active at the time of the call, so this has to run again
// when another plot becomes active; rows whose ids the new plot lacks then go as stale ones.
void NGWSPagePlots::FillCurveList()
{
    NGPOPlot* plot = GetActivePlotObject();
    m_bSyncing = true;
    if (!plot || plot->GetNumCurves() == 0)
    {
        m_pListViewCurves->clear();
        m_bSyncing = false;
        return;
    }
    m_pListViewCurves->MarkStale(-1, false);
    for (int i = 0; i < plot->GetNumCurves(); ++i)
    {
        NGPOCurve* curve = plot->GetCurve(i);
        if (!curve)
            continue;
        const QString name = QString::fromLocal8Bit(~curve->GetName());
        NGListViewItem* row = ng_ws_page_plots::FindRow(m_pListViewCurves, curve->GetID());
        if (!row)
            row = new NGListViewItem(curve->GetID(), m_pListViewCurves, name);
        else
            row->setText(0, name);
        // Curves have no separate display order here; their index in the plot is the order of the
        // rows.
        row->SetSortKey(i);
        row->SetStale(false);
    }
    m_pListViewCurves->DeleteStaleItems();
    m_pListViewCurves->SortBySortKey();
    m_bSyncing = false;
}

void NGWSPagePlots::SyncCurveSelection()
{
    NGPOPlot* plot = GetActivePlotObject();
    // Rows change one at a time: unguarded, the list's selection signal
    // between two of them would hand a half-synced selection back to the
    // curves (the new one and the one still to be cleared).
    m_bSyncing = true;
    if (!plot || plot->GetNumCurves() == 0)
    {
        m_pListViewCurves->clearSelection();
        m_bSyncing = false;
        return;
    }
    for (int i = 0; i < plot->GetNumCurves(); ++i)
    {
        NGPOCurve* curve = plot->GetCurve(i);
        NGListViewItem* row =
            curve ? ng_ws_page_plots::FindRow(m_pListViewCurves, curve->GetID()) : nullptr;
        if (row && row->isSelected() != curve->IsSelected())
            row->setSelected(curve->IsSelected());
    }
    m_bSyncing = false;
}

void NGWSPagePlots::ReleaseRows()
{
    m_bSyncing = true;
    for (NGListView* list : {m_pListViewPlots, m_pListViewCurves})
    {
        // The flag holds off this page's own selection slots; the blocker also keeps the list's
        // signals from other receivers. It ends with each pass of the loop, so the list speaks
        // again afterwards.
        const QSignalBlocker hold(list);
        list->clear();
    }
    m_bSyncing = false;
}

// -- Slots ---------------------------------------------------------------------

void NGWSPagePlots::slotPlotSelectionChanged()
{
    NGObjectClass* plots = GetPlotClass();
    if (!plots || m_bSyncing)
        return;
    // The complete list of selected ids is handed over, not the change since the last signal; an
    // empty list means that nothing is selected any more.
    XJIntArray ids;
    m_pListViewPlots->GetSelectedIDs(nullptr, &ids);
    plots->SetSelectedObjectIDs(ids);
    // Activation follows the current row, and only while it is selected: a Ctrl click that takes a
    // row out of the selection makes it current but does not activate its plot. The lookup by id
    // makes sure that the plot behind the row still exists.
    NGListViewItem* current = NGListView::Item(m_pListViewPlots->currentItem());
    if (current && current->isSelected() && plots->FindPropertiesObject(current->GetID()))
        if (NGCMPlot* plotModule = ng_ws_page_plots::PlotModule())
            plotModule->ActivateByID(current->GetID());
}

void NGWSPagePlots::slotPlotDoubleClicked(QTreeWidgetItem* item)
{
    NGObjectClass* plots = GetPlotClass();
    NGListViewItem* row = NGListView::Item(item);
    if (!plots || !row || !plots->FindPropertiesObject(row->GetID()))
        return;
    if (NGCMPlot* plotModule = ng_ws_page_plots::PlotModule())
        plotModule->ActivateByID(row->GetID());
}

void NGWSPagePlots::slotCurveSelectionChanged()
{
    NGPOPlot* plot = GetActivePlotObject();
    if (!plot || !plot->GetCurveClass() || m_bSyncing)
        return;
    XJIntArray ids;
    m_pListViewCurves->GetSelectedIDs(nullptr, &ids);
    plot->GetCurveClass()->SetSelectedObjectIDs(ids);
}

QMenu* NGWSPagePlots::CreatePlotMenu(QTreeWidgetItem* item)
{
    using namespace ng_ws_page_plots;
    auto* menu = new QMenu(this);
    // Id 1 is New Plot over empty space but New History Curve over a row; RunPlotMenuEntry tells
    // them apart by whether there is a row.
    if (!NGListView::Item(item))
    {
        Entry(menu, tr("New Plot"), 1);
        return menu;
    }
    // History and cross plot curves are offered only when a database has two or more states.
    const bool states = SomeDatabase(&HasSeveralStates);
    if (states)
    {
        Entry(menu, tr("New History Curve"), 1);
        Entry(menu, tr("New History Curve (All Load Cases)"), 8);
        Entry(menu, tr("New Cross Plot Curve"), 2);
    }
    Entry(menu, tr("New Length Plot Curve"), 3);
    if (SomeDatabase(&HasPlotData))
        Entry(menu, tr("New XJF(x) Plot Curve"), 4);
    Entry(menu, tr("New Cutplane Area Curve"), 7);
    Entry(menu, tr("New Derived Curve"), 9);
    menu->addSeparator();
    Entry(menu, tr("Delete Plot"), 5);
    Entry(menu, tr("Export Plot Data"), 6);
    return menu;
}

QMenu* NGWSPagePlots::CreateCurveMenu(QTreeWidgetItem* item)
{
    using namespace ng_ws_page_plots;
    // Without an active plot there is nothing a curve could be added to, and the slot shows no
    // menu.
    if (!GetActivePlotObject())
        return nullptr;
    auto* menu = new QMenu(this);
    if (NGListView::Item(item))
    {
        Entry(menu, tr("Delete Curve"), 1);
        return menu;
    }
    // The numbering is this menu's own: the history curve for all load cases is 6 here but 8 in
    // the plot menu, and the cutplane area curve is 5 here but 7 there.
    if (SomeDatabase(&HasSeveralStates))
    {
        Entry(menu, tr("New History Curve"), 1);
        Entry(menu, tr("New History Curve (All Load Cases)"), 6);
        Entry(menu, tr("New Cross Plot Curve"), 2);
    }
    Entry(menu, tr("New Length Plot Curve"), 3);
    if (SomeDatabase(&HasPlotData))
        Entry(menu, tr("New XJF Plot Curve"), 4);
    Entry(menu, tr("New Cutplane Area Curve"), 5);
    return menu;
}

void NGWSPagePlots::RunPlotMenuEntry(QTreeWidgetItem* item, int id)
{
    NGCMPlot* plotModule = ng_ws_page_plots::PlotModule();
    NGCMCurve* curveModule = NGGetCurveModule();
    NGListViewItem* row = NGListView::Item(item);
    // An id of 0 stands for a menu closed without a choice, so it ends here.
    if (!plotModule || !curveModule || id <= 0)
        return;
    if (!row)
    {
        if (id == 1)
            plotModule->New("");
        return;
    }
    if (id == 5)
    {
        // By the row's object id: its text is stale after a rename.
        plotModule->DeleteByID(row->GetID());
        return;
    }
    if (id == 9)
    {
        NGObjectClass* plots = NGGetGlobalObjectClass(1024);
        // The dialogs behind entries 9 and 6 are reached through hooks that may be unset, in which
        // case the entry has no effect.
        if (NGGetDialogHooks().derivedCurve)
            NGGetDialogHooks().derivedCurve(
                dynamic_cast<NGPOPlot*>(plots ? plots->FindPropertiesObject(row->GetID())
                                              : nullptr),
                this);
        return;
    }
    if (id == 6)
    {
        NGObjectClass* plots = NGGetGlobalObjectClass(1024);
        if (NGGetDialogHooks().exportPlotData)
            NGGetDialogHooks().exportPlotData(dynamic_cast<NGPOPlot*>(
                plots ? plots->FindPropertiesObject(row->GetID()) : nullptr));
        return;
    }
    // Indexed by entry id, so 7 gives cutplanearea and 8 gives historyall. The null places are ids
    // that create no curve; 5, 6 and 9 have returned above, and the bound below keeps larger ids
    // out of the table.
    const char* kinds[9] = {nullptr, "history", "cross",        "length",    "xjf",
                            nullptr, nullptr,   "cutplanearea", "historyall"};
    const char* kind = id < 9 ? kinds[id] : nullptr;
    if (!kind)
        return;
    NGProject* project = NGGetProject();
    NGPlotManager* manager = project ? project->GetPlotManager() : nullptr;
    // The curve module's New is told a kind but no plot, so the row's plot is made the active one
    // first. Skipped when it already is.
    if (manager && manager->GetActivePlotID() != row->GetID())
        plotModule->ActivateByID(row->GetID());
    curveModule->New("", kind);
}

void NGWSPagePlots::RunCurveMenuEntry(QTreeWidgetItem* item, int id)
{
    NGCMPlot* plotModule = ng_ws_page_plots::PlotModule();
    NGCMCurve* curveModule = NGGetCurveModule();
    NGListViewItem* row = NGListView::Item(item);
    NGPOPlot* plot = GetActivePlotObject();
    if (!plotModule || !curveModule || !plot || id <= 0)
        return;
    if (row)
    {
        // The curve of the row's id, under its current name.
        NGPropertiesObject* curve = plot->GetCurveClass()
                                        ? plot->GetCurveClass()->FindPropertiesObject(row->GetID())
                                        : nullptr;
        // Over a row the menu has the one entry Delete Curve; other ids do nothing. The module
        // deletes by name, hence the lookup of the curve by id just before.
        if (id == 1 && curve)
            curveModule->Delete(curve->GetName());
        return;
    }
    const char* kinds[7] = {nullptr, "history",      "cross",     "length",
                            "xjf",   "cutplanearea", "historyall"};
    if (id < 7 && kinds[id])
        curveModule->New("", kinds[id]);
}

void NGWSPagePlots::slotPlotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int)
{
    QMenu* menu = CreatePlotMenu(item);
    if (!menu)
        return;
    // exec waits until the menu closes and returns null when it was dismissed. The id has to be
    // read before the menu is deleted, because the menu owns the chosen action.
    QAction* chosen = menu->exec(pos);
    const int id = chosen ? chosen->data().toInt() : 0;
    delete menu;
    RunPlotMenuEntry(item, id);
}

void NGWSPagePlots::slotCurveContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int)
{
    QMenu* menu = CreateCurveMenu(item);
    if (!menu)
        return;
    QAction* chosen = menu->exec(pos);
    const int id = chosen ? chosen->data().toInt() : 0;
    delete menu;
    RunCurveMenuEntry(item, id);
}
