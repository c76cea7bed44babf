/*
 * Builds the Plot menu and turns its entries into plots and curves. The menu is refilled each time
 * it opens: first the six fixed actions, then entries made from the active view case's selection
 * and fringe result, after which the actions refresh their enabled state. Creation goes through
 * the command handler's plot and curve modules, where a status from 256 to 511 counts as success.
 * Several later steps act on whatever plot or curve is active, so a plot has to be made or
 * activated before its curve, and the curve before the commands that fill it.
 */
#include "NGPlotMenus.h"

#include "NGCMCurve.h"
#include "NGCMPlot.h"
#include "NGCommandHandler.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGApplication.h"
#include "NGObjectClass.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJQMainWindow.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOPath.h"
#include "XJOPick.h"
#include "XJOSelection.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace ng_plot_menus
{
// The curve's "Item:" property, the one a new history or cross curve asks
// the user to pick, and the pick's item type (a node).
const int kCurveItemProperty = 350;
const int kPickNode = 1;

// Null while no project is open; callers have to test for it.
NGPlotManager* Plots()
{
    NGProject* project = NGGetProject();
    return project ? project->GetPlotManager() : nullptr;
}

// The name of the fringe result the case shows; empty when none.
XJString FringeResultName(NGViewCase* viewCase)
{
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    if (!meta || !generator)
        return XJString("");
    const int id = generator->GetFringeResultID().resultID;
    // The info is found by its m_iID and not by its position, and empty slots in the array are
    // passed over.
    for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
        if (meta->m_apScalarInfo[i] && meta->m_apScalarInfo[i]->m_iID == id)
            return meta->m_apScalarInfo[i]->m_sName;
    return XJString("");
}

// The number of states, 0 without a view case. Callers ask for more than 1, since a curve over
// states needs at least two points.
int StateCount(NGViewCase* viewCase, bool currentLoadCase)
{
    if (!viewCase)
        return 0;
    XJIntArray ids;
    viewCase->GetStateIDs(ids, currentLoadCase);
    return ids.GetNumItems();
}

unsigned int Run(const XJString& line)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    XJString text = line;
    // 17 stands for a missing handler; it lies outside the 256 to 511 that count as success here.
    return handler ? handler->ExecuteCommandLine(text) : 17;
}
} // namespace ng_plot_menus

NGPlotMenus::NGPlotMenus(QMainWindow* window)
    : QObject(window), m_pWindow(window), m_pPlotMenu(nullptr), m_pActions{}
{
    // Find searches the window's direct children for this name, so both strings have to stay the
    // same and the object has to remain a direct child of the window.
    setObjectName(QStringLiteral("m_pPlotMenus"));
}

NGPlotMenus* NGPlotMenus::Find(QObject* window)
{
    return window ? window->findChild<NGPlotMenus*>(QStringLiteral("m_pPlotMenus"),
                                                    Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// The index is the row in CreatePlotMenu's table. An index outside 0 to 5 gives null, as does any
// index before that method has run.
XJQAction* NGPlotMenus::GetAction(int index) const
{
    return index >= 0 && index < 6 ? m_pActions[index] : nullptr;
}

void NGPlotMenus::CreatePlotMenu()
{
    // A plain menu: it is rebuilt and refreshed on every showing.
    m_pPlotMenu = new QMenu(m_pWindow);
    // The row order is fixed by other code: each refresh slot below reaches its action by number,
    // from 0 for the history plot to 5 for the cutplane area. Moving a row means changing those
    // numbers too.
    const struct
    {
        const char* text;
        void (NGPlotMenus::*slot)();
        void (NGPlotMenus::*refresh)();
    } rows[6] = {
        {"New History Plot...", &NGPlotMenus::slotPlotNewHistory,
         &NGPlotMenus::slotPlotNewHistory_R},
        {"New History Plot (All Load Cases)...", &NGPlotMenus::slotPlotNewHistoryAllLoadCases,
         &NGPlotMenus::slotPlotNewHistoryAllLoadCases_R},
        {"New Cross Plot...", &NGPlotMenus::slotPlotNewCross, &NGPlotMenus::slotPlotNewCross_R},
        {"New Length Plot...", &NGPlotMenus::slotPlotNewLength, &NGPlotMenus::slotPlotNewLength_R},
        {"New Plot from 2D Series in XJF file...", &NGPlotMenus::slotPlotNewXJF,
         &NGPlotMenus::slotPlotNewXJF_R},
        {"New Cutplane Area Plot...", &NGPlotMenus::slotPlotNewCutplaneArea,
         &NGPlotMenus::slotPlotNewCutplaneArea_R},
    };
    // The actions belong to the window and not to the menu, so they outlive the clear() in
    // slotPlotMenu_R and can be added again.
    for (int i = 0; i < 6; ++i)
        m_pActions[i] = new XJQAction(QString(), tr(rows[i].text), QKeySequence(), m_pWindow);
    // aboutToShow comes before the menu is drawn, so the entries match the selection and the
    // result of that moment.
    connect(m_pPlotMenu, &QMenu::aboutToShow, this, &NGPlotMenus::slotPlotMenu_R);
    for (int i = 0; i < 6; ++i)
    {
        connect(m_pActions[i], &QAction::triggered, this, rows[i].slot);
        connect(m_pActions[i], &XJQAction::signalRefreshState, this, rows[i].refresh);
    }
    m_pPlotMenu->setTitle(tr("&Plot"));
    if (m_pWindow)
        m_pWindow->menuBar()->addMenu(m_pPlotMenu);
}

void NGPlotMenus::slotPlotMenu_R()
{
    if (!m_pPlotMenu)
        return;
    // The submenus of the last showing go with it.
    for (QMenu* old : m_pPlotMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    // clear() deletes only the actions that the menu owns, such as the entries for results. The
    // six fixed ones are just taken out, and the next call puts them back in front.
    m_pPlotMenu->clear();
    AddPlotResultItems(m_pPlotMenu, true);
    for (XJQAction* action : m_pActions)
        if (action)
            action->RefreshState();
}

// -- Refresh -------------------------------------------------------------------

void NGPlotMenus::slotPlotNewHistory_R()
{
    m_pActions[0]->setEnabled(ng_plot_menus::StateCount(NGGetActiveViewCase(), true) > 1);
}

void NGPlotMenus::slotPlotNewHistoryAllLoadCases_R()
{
    // Counts the states of all load cases. With three load cases of one state each, this entry is
    // enabled while the plain history entry is not.
    m_pActions[1]->setEnabled(ng_plot_menus::StateCount(NGGetActiveViewCase(), false) > 1);
}

void NGPlotMenus::slotPlotNewCross_R()
{
    m_pActions[2]->setEnabled(ng_plot_menus::StateCount(NGGetActiveViewCase(), true) > 1);
}

void NGPlotMenus::slotPlotNewLength_R()
{
    // A length plot runs over items and not over states, so a project and a view case are enough,
    // even with a single state.
    m_pActions[3]->setEnabled(NGGetProject() && NGGetActiveViewCase());
}

void NGPlotMenus::slotPlotNewXJF_R()
{
    // The data comes from a file the user chooses, so no view case is needed.
    m_pActions[4]->setEnabled(NGGetProject() != nullptr);
}

void NGPlotMenus::slotPlotNewCutplaneArea_R()
{
    m_pActions[5]->setEnabled(NGGetProject() && NGGetActiveViewCase());
}

// -- New plots -----------------------------------------------------------------

void NGPlotMenus::slotPlotNewHistory()
{
    NewPlotOfKind("history");
}
void NGPlotMenus::slotPlotNewHistoryAllLoadCases()
{
    NewPlotOfKind("historyall");
}
void NGPlotMenus::slotPlotNewCross()
{
    NewPlotOfKind("cross");
}
void NGPlotMenus::slotPlotNewLength()
{
    NewPlotOfKind("length");
}
void NGPlotMenus::slotPlotNewXJF()
{
    NewPlotOfKind("xjf");
}
void NGPlotMenus::slotPlotNewCutplaneArea()
{
    NewPlotOfKind("cutplanearea");
}

// Five kinds make an empty plot with one curve and then prepare the user's input for it; "xjf"
// asks for a file instead. Any other kind does nothing.
void NGPlotMenus::NewPlotOfKind(const XJString& kind)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!NGGetProject() || !handler || kind.IsEmpty())
        return;
    if (kind == "history" || kind == "historyall" || kind == "cross" || kind == "length" ||
        kind == "cutplanearea")
    {
        // A plot or curve that could not be made starts nothing: the pick
        // would otherwise go to whatever class happens to have a selection.
        const unsigned int made = handler->GetPlotModule().New("");
        if (made < 256 || made >= 512)
            return;
        NGPlotManager* plots = ng_plot_menus::Plots();
        NGPOPlot* plot = plots ? plots->GetActivePlot() : nullptr;
        const int before = plot ? plot->GetNumCurves() : -1;
        const unsigned int status = handler->GetCurveModule().New("", kind);
        // A good status alone is not trusted: the active plot must also have exactly one curve
        // more than before. With 2 curves before, only a count of 3 goes on.
        if (!plot || status < 256 || status >= 512 || plot->GetNumCurves() != before + 1)
            return;
        NGUILink* link = NGGetUILink();
        if (link)
            link->ShowProjectWorkspacePage(2);
        // After "curve new" the new curve is the class with the selection.
        NGGlobalOCManager* classes = NGGetProject()->GetGlobalOCManager();
        NGObjectClass* curveClass = classes ? classes->GetClassWithSelection() : nullptr;
        auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
        // A pick that an earlier plot left waiting belongs to a curve no
        // longer shown: it must not take the click meant for this one.
        if (views)
            views->ClearPickMode();
        // These kinds need an item: the next pick of a node is to fill the item property of the
        // curve class found above.
        if (kind == "history" || kind == "historyall" || kind == "cross")
        {
            // The plot and its curve stay; only the pick and the toggle below are left out.
            if (!curveClass || !views)
                return;
            views->SetObjectPickMode(
                ng_plot_menus::kCurveItemProperty, XJString(tr("Item").toLocal8Bit().constData()),
                ng_plot_menus::kPickNode, NGViewManager::kPickProperty, curveClass);
        }
        else if (kind == "length")
        {
            // A length curve needs several items, so no single pick is set up and multiple
            // selection is turned on instead.
            if (views)
                views->SetObjectSelection(false);
            ng_plot_menus::Run("selection multiselect on");
        }
        // Reached by all five kinds, including "cutplanearea", which sets up no pick or selection
        // of its own.
        if (link)
            link->SetPropertyWidgetToggle(ng_plot_menus::kCurveItemProperty, true);
        return;
    }
    if (kind != "xjf")
        return;
    // The file dialog starts in the application's current directory unless the active database has
    // a file. In that case its folder is used, or the "Results" folder inside it if XJFileAccess
    // accepts that one.
    NGApplication* app = NGGetApplication();
    QString directory = app ? app->GetCurrentDirectory() : QString();
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    if (database && database->GetFileNames().GetNumItems() > 0)
    {
        const XJString folder = XJFileGetDirectory(database->GetFileNames()[0], true);
        const XJString results = folder + "Results";
        directory = QString::fromLocal8Bit(~(XJFileAccess(results, 3) ? results : folder));
    }
    const QString chosen =
        QFileDialog::getOpenFileName(m_pWindow, tr("Select XJF(x) file to create 2D plot from"),
                                     directory, tr("XJF Files (*.xjf *.xjfx)"));
    // Cancelling the dialog gives an empty name; nothing has been changed up to here.
    if (chosen.isEmpty())
        return;
    const XJString path = XJFileToUnixPath(XJString(chosen.toLocal8Bit().constData()));
    if (app)
        app->SetCurrentDirectory(path);
    handler->GetPlotModule().Newxjf(path);
}

// -- Result entries ------------------------------------------------------------

QMenu* NGPlotMenus::CreateSelectedItemsMenu(XJSelectionManager* selection)
{
    // Without a selection there is no menu, and the caller gets null. Otherwise the menu belongs
    // to the window until AddItemsSubmenu gives it another parent.
    const int n = selection ? selection->GetNumItems() : 0;
    if (n < 1)
        return nullptr;
    auto* menu = new QMenu(m_pWindow);
    // Each entry carries its index in the selection. A null item gets no entry, but the others
    // keep their own index, so GetItem still finds the right one later.
    for (int i = 0; i < n; ++i)
        if (const XJSelectItem* item = selection->GetItem(i))
            menu->addAction(QString::fromLocal8Bit(
                                ~XJSelectItemDescription(*item, selection->GetItemType())))
                ->setData(i);
    if (n >= 2)
    {
        // -1 asks for the whole selection, since PlotResultAtSelection takes a negative index that
        // way. The entry appears from two items on, as "Both" for two and "All" for more.
        menu->addSeparator();
        menu->addAction(n == 2 ? tr("Both") : tr("All"))->setData(-1);
    }
    return menu;
}

bool NGPlotMenus::AddItemsSubmenu(QMenu* menu, XJSelectionManager* selection, const QString& title,
                                  void (NGPlotMenus::*slot)(int))
{
    QMenu* items = CreateSelectedItemsMenu(selection);
    if (!items)
        return false;
    // Passing the window flags keeps the submenu a popup; setParent with the parent alone would
    // reset them and make it an embedded child. As a direct child of the menu it is also found and
    // deleted at the next showing.
    items->setParent(menu, items->windowFlags());
    items->setTitle(title);
    menu->addMenu(items);
    // The connection ends when the submenu is deleted, so rebuilding the menu leaves no old
    // handlers behind.
    connect(items, &QMenu::triggered, this,
            [this, slot](QAction* action) { (this->*slot)(action->data().toInt()); });
    return true;
}

// Returns whether entries were added. If a submenu cannot be made the result is false at once,
// although entries added before it stay in the menu.
bool NGPlotMenus::AddPlotResultItems(QMenu* menu, bool withPlotActions)
{
    if (!menu)
        return false;
    bool added = false;
    if (withPlotActions)
    {
        for (XJQAction* action : m_pActions)
            if (action)
                menu->addAction(action);
        added = true;
    }
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    if (!selection)
        return added;
    const XJString result = ng_plot_menus::FringeResultName(viewCase);
    const int current = ng_plot_menus::StateCount(viewCase, true);
    const int all = ng_plot_menus::StateCount(viewCase, false);
    const int count = selection->GetNumItems();
    // Both a selection and a fringe result are needed from here on, also for the length plot
    // entries.
    if (count < 1 || result.IsEmpty())
        return added;
    NGPlotManager* plots = ng_plot_menus::Plots();
    NGPlot* active = plots ? plots->GetActivePlotWindow() : nullptr;
    const QString name = QString::fromLocal8Bit(~result);
    const QString activeName = active ? QString::fromLocal8Bit(~active->GetName()) : QString();
    const int type = selection->GetItemType();
    // Polygons and free coordinates get no entries over states, but two or more of them can still
    // get the length plot entries below.
    if (type != XJ_PICK_POLYGON && type != XJ_PICK_3D_COORDINATE)
    {
        if (current > 1)
        {
            if (withPlotActions)
                menu->addSeparator();
            if (!AddItemsSubmenu(menu, selection,
                                 QStringLiteral("Plot \"%1\" In New Plot").arg(name),
                                 &NGPlotMenus::slotPlotResultInNew))
                return false;
            // Both names go into one arg call, so a "%2" inside the result's name is not itself
            // replaced by the plot's name.
            if (active &&
                !AddItemsSubmenu(
                    menu, selection,
                    QStringLiteral("Plot \"%1\" In Active Plot (%2)").arg(name, activeName),
                    &NGPlotMenus::slotPlotResultInCurrent))
                return false;
            added = true;
        }
        // Equal counts mean that the other load cases add no states. With 1 current state and 3 in
        // all, only the entries for all load cases appear; with 5 and 5, only the plain ones.
        if (all != current)
        {
            if (!AddItemsSubmenu(
                    menu, selection,
                    QStringLiteral("Plot \"%1\" In New Plot (All Load Cases)").arg(name),
                    &NGPlotMenus::slotPlotResultInNewAllLoadCases))
                return false;
            if (active &&
                !AddItemsSubmenu(menu, selection,
                                 QStringLiteral("Plot \"%1\" In Active Plot (%2) (All Load Cases)")
                                     .arg(name, activeName),
                                 &NGPlotMenus::slotPlotResultInCurrentAllLoadCases))
                return false;
            added = true;
        }
    }
    // The count is at least 1 here, so this means two or more, the same limit that
    // PlotSelectionInLengthPlot checks.
    if (count != 1)
    {
        if (withPlotActions && current <= 1)
            menu->addSeparator();
        menu->addAction(QStringLiteral("Plot Selected Items in New Length Plot"), this,
                        &NGPlotMenus::slotPlotSelectedInNewLengthPlot);
        if (active)
            menu->addAction(
                QStringLiteral("Plot Selected Items in Active Length Plot (%1)").arg(activeName),
                this, &NGPlotMenus::slotPlotSelectedInCurrentLengthPlot);
        added = true;
    }
    return added;
}

// Returns the id of the plot that got the curve, or -1. On success that plot is the active one and
// the curve is its last, which both callers rely on.
int NGPlotMenus::AddCurveToPlot(int plotID, const char* kind)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    NGPlotManager* plots = ng_plot_menus::Plots();
    if (!handler || !plots)
        return -1;
    // A negative id asks for a new plot, and so does an id whose plot no longer exists.
    if (plotID < 0 || !plots->GetPlotByID(plotID))
    {
        const unsigned int made = handler->GetPlotModule().New("");
        if (made < 256 || made >= 512)
            return -1;
    }
    else if (plots->GetActivePlotID() != plotID)
        handler->GetPlotModule().ActivateByID(plotID);
    // Read only now, since the steps above may have changed which plot is active. The count must
    // be taken before the new curve for the check below to work.
    NGPOPlot* plot = plots->GetActivePlot();
    const int before = plot ? plot->GetNumCurves() : -1;
    const unsigned int status = handler->GetCurveModule().New("", kind);
    if (!plot || status < 256 || status >= 512 || plot->GetNumCurves() != before + 1)
        return -1;
    return plot->GetID();
}

// Makes one curve for each item, or for the one at index. True says only that a project and a plot
// manager were there, not that a curve was made.
bool NGPlotMenus::PlotResultAtSelection(int index, bool inNewPlot, bool allLoadCases)
{
    NGPlotManager* plots = ng_plot_menus::Plots();
    if (!NGGetProject() || !plots)
        return false;
    int target = inNewPlot ? -1 : plots->GetActivePlotID();
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    const int count = selection ? selection->GetNumItems() : 0;
    // The selection may have changed since the menu was built, so the index is checked again. -1
    // passes for any selection that is not empty.
    if (count > 0 && count > index)
    {
        const XJString result = ng_plot_menus::FringeResultName(viewCase);
        const int first = index >= 0 ? index : 0;
        const int last = index >= 0 ? index : count - 1;
        for (int i = first; i <= last; ++i)
        {
            // Tested inside the loop so that the error appears only if there is an item to plot;
            // the break keeps it to one report.
            if (result.IsEmpty())
            {
                if (NGCommandHandler* handler = NGGetCommandHandler())
                    handler->GetCurveModule().ReportError(
                        "No scalar result loaded. Cannot create curve");
                break;
            }
            const XJSelectItem* item = selection->GetItem(i);
            // The first failure ends the loop; curves made for earlier items stay.
            if (!item || AddCurveToPlot(target, allLoadCases ? "historyall" : "history") < 0)
                break;
            // The new curve is the selected one of the active plot.
            ng_plot_menus::Run(XJString("curve itemspec ") +
                               XJSelectItemDescription(*item, selection->GetItemType()));
            // The quotes keep a result name with blanks together as one argument of the command.
            ng_plot_menus::Run(XJString::Format("curve yvalues \"%s\"", ~result));
            // For a new plot the target is -1 only the first time. With three items the first
            // makes the plot and the other two join it, instead of opening one each.
            target = plots->GetActivePlotID();
        }
    }
    if (NGUILink* link = NGGetUILink())
        link->ShowProjectWorkspacePage(2);
    return true;
}

bool NGPlotMenus::PlotSelectionInLengthPlot(bool inNewPlot)
{
    NGPlotManager* plots = ng_plot_menus::Plots();
    if (!NGGetProject() || !plots)
        return false;
    const int target = inNewPlot ? -1 : plots->GetActivePlotID();
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    if (selection && selection->GetNumItems() > 1 && AddCurveToPlot(target, "length") >= 0)
    {
        NGPOPlot* plot = plots->GetActivePlot();
        // AddCurveToPlot has checked that exactly one curve was added, so the last one is the new
        // one.
        NGPOCurve* curve = plot ? plot->GetCurve(plot->GetNumCurves() - 1) : nullptr;
        if (curve)
        {
            // One curve takes in the whole selection, unlike the history plots, which make a curve
            // for each item.
            curve->SetupLengthPlotFromSelection(viewCase, selection);
            curve->SetChanged();
            curve->UpdateCurveData();
        }
    }
    return true;
}

// The id is the data of the submenu entry: an index into the selection, or -1 for all items. The
// same holds for the three slots that follow.
void NGPlotMenus::slotPlotResultInNew(int id)
{
    PlotResultAtSelection(id, true, false);
}
void NGPlotMenus::slotPlotResultInNewAllLoadCases(int id)
{
    PlotResultAtSelection(id, true, true);
}
void NGPlotMenus::slotPlotResultInCurrent(int id)
{
    PlotResultAtSelection(id, false, false);
}
void NGPlotMenus::slotPlotResultInCurrentAllLoadCases(int id)
{
    PlotResultAtSelection(id, false, true);
}
void NGPlotMenus::slotPlotSelectedInNewLengthPlot()
{
    PlotSelectionInLengthPlot(true);
}
void NGPlotMenus::slotPlotSelectedInCurrentLengthPlot()
{
    PlotSelectionInLengthPlot(false);
}
