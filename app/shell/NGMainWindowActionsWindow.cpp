// The Window menu: shows and hides the dock windows, the tool bars and the
// status bar, and lists the project's plot windows. It works on widgets
// only; its refresh slots set the check marks from what is on screen.
#include "NGMainWindow.h"

#include "NGGlobals.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include "XJOArray.h"
#include "XJQStatusBar.h"

#include <QActionEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace ng_main_window_window
{
// The dock windows, in menu order, by object name.
const char* const kDockNames[4] = {"m_pDockWnd_Workspace", "m_pDockWnd_Properties",
                                   "m_pDockWnd_CommandWindow", "m_pSelectionPane"};
// Runs parallel to kDockNames: one index names the same dock here, in the slot tables of
// CreateWindowMenu and in the dock slots' literal indices. Index 2, for example, is
// m_pDockWnd_CommandWindow, shown as "Commands". Reordering one list means reordering all of them.
const char* const kDockTexts[4] = {"Project Workspace", "Object Properties", "Commands",
                                   "Selection Pane"};
// The tool bars, in menu order, by title.
const char* const kToolbarTexts[8] = {"File Toolbar",   "View Toolbar",    "Viewport Toolbar",
                                      "Case Toolbar",   "Set Toolbar",     "Result Toolbar",
                                      "Objects Toolbar", "Animation Toolbar"};

// Searches the window's children by object name on each call, so no pointer is kept that could
// outlive its dock. The result is null when no child has that name, which Show and IsShown both
// accept.
QWidget* Dock(const NGMainWindow* window, int index)
{
    return window->findChild<QWidget*>(QLatin1String(kDockNames[index]));
}

QToolBar* Toolbar(const NGMainWindow* window, int index)
{
    // The match is on the translated title, so a bar is found only if its own title is the same
    // text in the current language.
    const QString title = NGMainWindow::tr(kToolbarTexts[index]);
    // If two bars share a title, the first one found is used.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->windowTitle() == title)
            return bar;
    return nullptr;
}

void Show(QWidget* widget, bool on)
{
    // A missing widget is passed over silently, so the menu entry for it has no effect.
    if (widget)
        widget->setVisible(on);
}

// Visible as far as the window goes, so the state is right before the
// window itself is shown.
bool IsShown(const NGMainWindow* window, const QWidget* widget)
{
    // A missing widget counts as hidden, which leaves its entry unchecked.
    return widget && widget->isVisibleTo(window);
}
} // namespace ng_main_window_window

namespace nmww = ng_main_window_window;

// Builds the actions first, then the menu that holds them, and installs the menu bar's event
// filter last. The Window menu's own insertion therefore does not pass through eventFilter; menus
// added afterwards do.
void NGMainWindow::CreateWindowMenu()
{
    void (NGMainWindow::*const dockSlots[4])(bool) = {
        &NGMainWindow::slotWindowProjectWorkspace, &NGMainWindow::slotWindowObjectProperties,
        &NGMainWindow::slotWindowCommandWindow, &NGMainWindow::slotWindowSelectionPane};
    void (NGMainWindow::*const dockRefresh[4])() = {
        &NGMainWindow::slotWindowProjectWorkspace_R, &NGMainWindow::slotWindowObjectProperties_R,
        &NGMainWindow::slotWindowCommandWindow_R, &NGMainWindow::slotWindowSelectionPane_R};
    // In the order of kToolbarTexts. The names differ at index 3, where slotWindowToolbarDisplay
    // serves the "Case Toolbar".
    void (NGMainWindow::*const barSlots[8])(bool) = {
        &NGMainWindow::slotWindowToolbarFile,     &NGMainWindow::slotWindowToolbarView,
        &NGMainWindow::slotWindowToolbarViewport, &NGMainWindow::slotWindowToolbarDisplay,
        &NGMainWindow::slotWindowToolbarSet,      &NGMainWindow::slotWindowToolbarResult,
        &NGMainWindow::slotWindowToolbarObjects,  &NGMainWindow::slotWindowToolbarAnim};
    for (int i = 0; i < 4; ++i)
    {
        auto* action = new XJQAction(QString(), tr(nmww::kDockTexts[i]), QKeySequence(), this,
                                     nullptr, true);
        m_apWindowDockActions[i] = action;
        // toggled is emitted whenever the check state changes, by a click or from code. That is
        // why the refresh slots set the state with SetOnWithoutSignals.
        connect(action, &QAction::toggled, this, dockSlots[i]);
        connect(action, &XJQAction::signalRefreshState, this, dockRefresh[i]);
    }
    m_pWindowToolbarsActGrp = new XJQActionGroup(this, nullptr, false);
    m_pWindowToolbarsActGrp->SetMenuText(tr("Toolbars"));
    for (int i = 0; i < 8; ++i)
    {
        auto* action = new XJQAction(QString(), tr(nmww::kToolbarTexts[i]), QKeySequence(),
                                     m_pWindowToolbarsActGrp, nullptr, true);
        m_pWindowToolbarsActGrp->addAction(action);
        m_apWindowToolbarActions[i] = action;
        connect(action, &QAction::toggled, this, barSlots[i]);
    }
    // The tool bar actions have no refresh connections of their own; this one signal updates all
    // eight.
    connect(m_pWindowToolbarsActGrp, &XJQActionGroup::signalRefreshState, this,
            &NGMainWindow::slotWindowToolbarsActGrp_R);
    m_pActionWindowShowAllToolbars =
        new XJQAction(QString(), tr("Show All Toolbars"), QKeySequence(), this);
    // A plain command with no state to follow, hence triggered where the others use toggled.
    connect(m_pActionWindowShowAllToolbars, &QAction::triggered, this,
            &NGMainWindow::slotWindowShowAllToolbars);
    m_pActionWindowStatusbar =
        new XJQAction(QString(), tr("Statusbar"), QKeySequence(), this, nullptr, true);
    connect(m_pActionWindowStatusbar, &QAction::toggled, this, &NGMainWindow::slotWindowStatusbar);
    connect(m_pActionWindowStatusbar, &XJQAction::signalRefreshState, this,
            &NGMainWindow::slotWindowStatusbar_R);

    m_pWindowMenu = new XJQPopupMenu(this, "m_pWindowMenu");
    // The plot entries are rebuilt just before each showing, so plots added, renamed or removed
    // since the last one are picked up.
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, &NGMainWindow::slotRefreshWindowMenu);
    for (XJQAction* action : m_apWindowDockActions)
        action->addTo(m_pWindowMenu);
    m_pWindowMenu->addSeparator();
    auto* toolbars = new XJQPopupMenu(m_pWindowMenu, "m_pToolbarsMenu");
    toolbars->setTitle(m_pWindowToolbarsActGrp->GetMenuText());
    m_pWindowToolbarsActGrp->addTo(toolbars);
    m_pWindowMenu->addMenu(toolbars);
    // The submenu's group refreshes with the Window menu.
    m_pWindowMenu->AddActionGroup(m_pWindowToolbarsActGrp);
    m_pActionWindowShowAllToolbars->addTo(m_pWindowMenu);
    m_pActionWindowStatusbar->addTo(m_pWindowMenu);
    m_pWindowMenu->setTitle(tr("&Window"));
    menuBar()->addMenu(m_pWindowMenu);
    // Menus added later (Case, Animation) take their places in the order.
    menuBar()->installEventFilter(this);
}

namespace ng_main_window_window
{
// The menu bar's order; menus made by other builders find their place in
// it whenever they are added.
int MenuRank(const QString& title)
{
    // Titles are compared after translation and with the ampersand, so an entry here must equal
    // the menu's title exactly. The position is the rank: "&Case" gives 2 and "&Window" gives 9.
    // An unlisted title gives -1.
    static const char* const kOrder[] = {"&File",      "&View", "&Case",  "&Set",
                                         "&Result",    "&Objects", "&Animation", "&Plot",
                                         "&Tools",     "&Window", "&Help"};
    for (int i = 0; i < int(sizeof(kOrder) / sizeof(kOrder[0])); ++i)
        if (title == NGMainWindow::tr(kOrder[i]))
            return i;
    return -1;
}
} // namespace ng_main_window_window

bool NGMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar() && event->type() == QEvent::ActionAdded)
    {
        // The action is already in the bar's list when this event arrives, so the code below moves
        // it and does not add it.
        QAction* added = static_cast<QActionEvent*>(event)->action();
        const int rank = nmww::MenuRank(added->text());
        QAction* before = nullptr;
        // Looks for the first menu that belongs after the new one. With File, View, Window, Help
        // in the bar, Case (2) stops at Window (9) and goes in front of it. A menu of unknown
        // title stays where it was added, and is never chosen as the place to insert before.
        if (rank >= 0)
            for (QAction* action : menuBar()->actions())
                if (action != added && nmww::MenuRank(action->text()) > rank)
                {
                    before = action;
                    break;
                }
        const QList<QAction*> actions = menuBar()->actions();
        const int at = actions.indexOf(added);
        if (before && at > actions.indexOf(before))
        {
            // insertAction takes out an action the bar already holds and adds it again, which
            // sends another ActionAdded. With the filter off, that move does not re-enter this
            // function.
            menuBar()->removeEventFilter(this);
            menuBar()->insertAction(before, added);
            menuBar()->installEventFilter(this);
        }
    }
    // Nothing is consumed here; the event goes on to the base class whether or not a menu was
    // moved.
    return XJQMainWindow::eventFilter(watched, event);
}

void NGMainWindow::slotWindowProjectWorkspace(bool on)
{
    nmww::Show(nmww::Dock(this, 0), on);
}

void NGMainWindow::slotWindowObjectProperties(bool on)
{
    nmww::Show(nmww::Dock(this, 1), on);
}

void NGMainWindow::slotWindowCommandWindow(bool on)
{
    nmww::Show(nmww::Dock(this, 2), on);
}

void NGMainWindow::slotWindowSelectionPane(bool on)
{
    nmww::Show(nmww::Dock(this, 3), on);
}

// Reads the dock itself, because it can be closed without this action. Setting the mark with
// signals would call slotWindowProjectWorkspace and act on the dock again.
void NGMainWindow::slotWindowProjectWorkspace_R()
{
    m_apWindowDockActions[0]->SetOnWithoutSignals(nmww::IsShown(this, nmww::Dock(this, 0)));
}

void NGMainWindow::slotWindowObjectProperties_R()
{
    m_apWindowDockActions[1]->SetOnWithoutSignals(nmww::IsShown(this, nmww::Dock(this, 1)));
}

void NGMainWindow::slotWindowCommandWindow_R()
{
    m_apWindowDockActions[2]->SetOnWithoutSignals(nmww::IsShown(this, nmww::Dock(this, 2)));
}

void NGMainWindow::slotWindowSelectionPane_R()
{
    m_apWindowDockActions[3]->SetOnWithoutSignals(nmww::IsShown(this, nmww::Dock(this, 3)));
}

void NGMainWindow::slotWindowToolbarFile(bool on)
{
    nmww::Show(nmww::Toolbar(this, 0), on);
}

void NGMainWindow::slotWindowToolbarView(bool on)
{
    nmww::Show(nmww::Toolbar(this, 1), on);
}

void NGMainWindow::slotWindowToolbarViewport(bool on)
{
    nmww::Show(nmww::Toolbar(this, 2), on);
}

void NGMainWindow::slotWindowToolbarDisplay(bool on)
{
    nmww::Show(nmww::Toolbar(this, 3), on);
}

void NGMainWindow::slotWindowToolbarSet(bool on)
{
    nmww::Show(nmww::Toolbar(this, 4), on);
}

void NGMainWindow::slotWindowToolbarResult(bool on)
{
    nmww::Show(nmww::Toolbar(this, 5), on);
}

void NGMainWindow::slotWindowToolbarObjects(bool on)
{
    nmww::Show(nmww::Toolbar(this, 6), on);
}

void NGMainWindow::slotWindowToolbarAnim(bool on)
{
    nmww::Show(nmww::Toolbar(this, 7), on);
}

void NGMainWindow::slotWindowToolbarsActGrp_R()
{
    for (int i = 0; i < 8; ++i)
        m_apWindowToolbarActions[i]->SetOnWithoutSignals(
            nmww::IsShown(this, nmww::Toolbar(this, i)));
}

// Leaves the check marks alone; slotWindowToolbarsActGrp_R reads them from the bars at the next
// refresh.
void NGMainWindow::slotWindowShowAllToolbars()
{
    ShowAllToolBars(true);
}

void NGMainWindow::slotWindowStatusbar(bool on)
{
    nmww::Show(m_pStatusBar, on);
}

void NGMainWindow::slotWindowStatusbar_R()
{
    m_pActionWindowStatusbar->SetOnWithoutSignals(nmww::IsShown(this, m_pStatusBar));
}

void NGMainWindow::slotRefreshWindowMenu()
{
    NGProject* project = NGGetProject();
    if (!project || !m_pWindowMenu)
        return;
    XJIntArray ids;
    for (int id : m_plotEntryIDs)
        ids.Add(id);
    // The previous showing's entries, separator included, go before new ones are added; otherwise
    // the list would grow at each showing.
    XJQRemoveMenuItems(m_pWindowMenu, ids);
    // The two lists are matched by position and must be cleared together.
    m_plotEntryIDs.clear();
    m_plotEntryPlotIDs.clear();
    NGPlotManager* plots = project->GetPlotManager();
    if (plots && plots->GetNumPlots() > 0)
        AddPlotWindowItems(m_pWindowMenu);
}

// Expects both entry lists to be empty, since ids restart at 10000 on each call and a leftover id
// would be found first.
void NGMainWindow::AddPlotWindowItems(QMenu* menu)
{
    NGProject* project = NGGetProject();
    NGPlotManager* plots = project ? project->GetPlotManager() : nullptr;
    if (!menu || !plots)
        return;
    // Entry ids start above the fixed entries of the menu; the separator in
    // front of the plots is an entry of the list too, standing for no plot.
    int next = 10000;
    {
        const int id = next++;
        QAction* separator = menu->addSeparator();
        separator->setData(id);
        m_plotEntryIDs.append(id);
        m_plotEntryPlotIDs.append(-1);
    }
    for (int i = 0; i < plots->GetNumPlots(); ++i)
    {
        NGPlot* plot = plots->GetPlot(i);
        QDockWidget* dock = plot ? plot->GetDockWindow() : nullptr;
        // A plot without a dock window uses up no id. With three plots of which the second has
        // none, the ids are 10000 for the separator, then 10001 and 10002 for the first and third
        // plots.
        if (!dock)
            continue;
        const int id = next++;
        QAction* action = menu->addAction(plot->title().text());
        action->setData(id);
        action->setCheckable(true);
        action->setChecked(dock->isVisible());
        // Captures the entry id and not the plot pointer, so a plot deleted in the meantime is
        // looked up afresh and not dereferenced.
        connect(action, &QAction::triggered, this, [this, id] { slotPlotWindowActivated(id); });
        m_plotEntryIDs.append(id);
        m_plotEntryPlotIDs.append(plot->GetID());
    }
}

void NGMainWindow::slotPlotWindowActivated(int id)
{
    // Only ids recorded at the last showing are known.
    const int at = m_plotEntryIDs.indexOf(id);
    NGProject* project = NGGetProject();
    NGPlotManager* plots = project ? project->GetPlotManager() : nullptr;
    // The entry's position leads to the plot's id: 10002 at position 2 reads
    // m_plotEntryPlotIDs[2]. An unknown entry, a closed project or a vanished plot ends in null,
    // and the click does nothing.
    NGPlot* plot = at >= 0 && plots ? plots->GetPlotByID(m_plotEntryPlotIDs.value(at)) : nullptr;
    // Flips the dock's actual visibility and ignores the entry's check mark, which the next
    // showing sets anew.
    if (QDockWidget* dock = plot ? plot->GetDockWindow() : nullptr)
        dock->setVisible(!dock->isVisible());
}
