/*
 * Builds the tabbed project dock and keeps its pages in step with the project. Refresh sets a flag
 * and asks for a repaint; paintEvent then runs UpdateCurrentPage, with m_bUpdating set so that tab
 * changes it causes are not answered. Results and Objects pages are made on demand, kept in their
 * stacks under the view case's id, and deleted by RemoveStalePages once that id is gone. Both
 * combo boxes and m_aiViewCaseIDs run in parallel, row by row, which lets slotViewCaseComboChanged
 * turn a chosen row into a case and activate it by command.
 */
#include "NGProjectWorkspace.h"

#include "NGGlobals.h"
#include "NGListViewDatabases.h"
#include "NGListViewGlobalObjects.h"
#include "NGListViewViewcaseObjects.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"
#include "NGWSPagePlots.h"
#include "NGWSPageResults.h"
#include "NGWidgetStack.h"
#include "NGWorkspaceCommands.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ng_project_workspace
{
// Whether the tab widget has reported a page change yet in this process:
// the first one comes from building the dock, not from the user.
bool g_bPageChangeSeen = false;

// The object name given to pages put in either stack. RemoveStalePages finds them by it, so a page
// created under another name would stay after its case is gone.
const char* const kStackedView = "StackedView";

// Null when there is no frame set manager or it is of another type; callers test the result before
// they use it.
NGViewCaseManager* Cases()
{
    return dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
}

// Walks the manager's cases, passing over empty slots. An unknown id or a missing manager gives
// null.
NGViewCase* FindCase(int id)
{
    NGViewCaseManager* cases = Cases();
    for (int i = 0; cases && i < cases->GetNumViewCases(); ++i)
        if (NGViewCase* c = cases->GetViewCase(i))
            if (c->GetID() == id)
                return c;
    return nullptr;
}

QFrame* Line(QWidget* parent, const char* name)
{
    QFrame* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A tab page's column: margin and spacing 4.
QVBoxLayout* TabColumn(QWidget* tab, const char* name)
{
    QVBoxLayout* column = new QVBoxLayout(tab);
    column->setObjectName(QString::fromLatin1(name));
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    return column;
}
} // namespace ng_project_workspace

// -- the form ------------------------------------------------------------------------

NGProjWorkspace_base::NGProjWorkspace_base(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    using namespace ng_project_workspace;
    setObjectName(QString::fromLatin1(name ? name : "NGProjWorkspace_base"));
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("NGProjWorkspace_baseLayout"));
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    m_pTabWidget->setTabPosition(QTabWidget::South);
    layout->addWidget(m_pTabWidget);

    // The order of the addTab calls fixes the indexes 0 to 3 that languageChange and
    // UpdateTabsEnabled use. The Page values are these indexes plus one, so moving a tab means
    // changing all three places.
    WorkspaceTab = new QWidget(m_pTabWidget);
    WorkspaceTab->setObjectName(QStringLiteral("WorkspaceTab"));
    QVBoxLayout* ws = TabColumn(WorkspaceTab, "WorkspaceTabLayout");
    m_pDatabasesStatic = new QLabel(WorkspaceTab);
    m_pDatabasesStatic->setObjectName(QStringLiteral("m_pDatabasesStatic"));
    m_pListViewDatabases = new NGListViewDatabases(WorkspaceTab, "m_pListViewDatabases");
    m_pGlobalObjects = new QLabel(WorkspaceTab);
    m_pGlobalObjects->setObjectName(QStringLiteral("m_pGlobalObjects"));
    m_pListViewGlobalObjects =
        new NGListViewGlobalObjects(WorkspaceTab, "m_pListViewGlobalObjects");
    ws->addWidget(m_pDatabasesStatic);
    ws->addWidget(m_pListViewDatabases);
    ws->addWidget(m_pGlobalObjects);
    ws->addWidget(m_pListViewGlobalObjects);
    // Tabs are added without a title; languageChange fills the titles in by index, so it can also
    // be called again later.
    m_pTabWidget->addTab(WorkspaceTab, QString());

    PlotsTab = new QWidget(m_pTabWidget);
    PlotsTab->setObjectName(QStringLiteral("PlotsTab"));
    QVBoxLayout* plots = TabColumn(PlotsTab, "PlotsTabLayout");
    m_pPageWidgetPlots = new NGWSPagePlots(PlotsTab, "m_pPageWidgetPlots");
    plots->addWidget(m_pPageWidgetPlots);
    m_pTabWidget->addTab(PlotsTab, QString());

    ResultsTab = new QWidget(m_pTabWidget);
    ResultsTab->setObjectName(QStringLiteral("ResultsTab"));
    QVBoxLayout* results = TabColumn(ResultsTab, "ResultsTabLayout");
    m_pComboViewCasesResults = new QComboBox(ResultsTab);
    m_pComboViewCasesResults->setObjectName(QStringLiteral("m_pComboViewCasesResults"));
    m_pWidgetStackResults = new NGWidgetStack(ResultsTab, "m_pWidgetStackResults");
    results->addWidget(m_pComboViewCasesResults);
    Line1 = Line(ResultsTab, "Line1");
    results->addWidget(Line1);
    results->addWidget(m_pWidgetStackResults);
    m_pTabWidget->addTab(ResultsTab, QString());

    ObjectsTab = new QWidget(m_pTabWidget);
    ObjectsTab->setObjectName(QStringLiteral("ObjectsTab"));
    QVBoxLayout* objs = TabColumn(ObjectsTab, "ObjectsTabLayout");
    m_pComboViewCasesObjects = new QComboBox(ObjectsTab);
    m_pComboViewCasesObjects->setObjectName(QStringLiteral("m_pComboViewCasesObjects"));
    m_pWidgetStackObjects = new NGWidgetStack(ObjectsTab, "m_pWidgetStackObjects");
    objs->addWidget(m_pComboViewCasesObjects);
    Line2 = Line(ObjectsTab, "Line2");
    objs->addWidget(Line2);
    objs->addWidget(m_pWidgetStackObjects);
    m_pTabWidget->addTab(ObjectsTab, QString());

    // Comes after all four tabs and both labels exist, because it writes to each of them.
    languageChange();
    // The larger of hint and minimum wins in each direction: a hint of 400 x 200 gives 400 x 343.
    resize(sizeHint().expandedTo(QSize(308, 343)));
}

NGProjWorkspace_base::~NGProjWorkspace_base() = default;

void NGProjWorkspace_base::languageChange()
{
    setWindowTitle(tr("Project Workspace"));
    m_pTabWidget->setTabText(0, tr("&Workspace"));
    m_pTabWidget->setTabText(1, tr("Plots"));
    m_pTabWidget->setTabText(2, tr("&Results"));
    m_pTabWidget->setTabText(3, tr("&Objects"));
    m_pDatabasesStatic->setText(tr("Analysis files:"));
    m_pGlobalObjects->setText(tr("Global objects:"));
}

// -- the dock -------------------------------------------------------------------------

NGProjectWorkspace::NGProjectWorkspace(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : NGProjWorkspace_base(parent, name, flags), m_bUpdating(false), m_bNeedsRefresh(false)
{
    connect(m_pTabWidget, &QTabWidget::currentChanged, this,
            [this](int) { slotCurrentPageChanged(); });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // UpdateViewCaseCombos can move the rows without starting a command.
    connect(m_pComboViewCasesResults, QOverload<int>::of(&QComboBox::activated), this,
            &NGProjectWorkspace::slotViewCaseComboChanged);
    connect(m_pComboViewCasesObjects, QOverload<int>::of(&QComboBox::activated), this,
            &NGProjectWorkspace::slotViewCaseComboChanged);
    Refresh();
}

NGProjectWorkspace::~NGProjectWorkspace() = default;

// Several calls before the next paint cost one update. While the dock is hidden no paint comes,
// but the flag stays set and the page is filled when it is shown.
void NGProjectWorkspace::Refresh()
{
    m_bNeedsRefresh = true;
    update();
}

void NGProjectWorkspace::paintEvent(QPaintEvent* event)
{
    if (m_bNeedsRefresh)
    {
        // Cleared before the update, so a Refresh requested while the page is being filled sets it
        // again and is not lost.
        m_bNeedsRefresh = false;
        UpdateCurrentPage();
    }
    NGProjWorkspace_base::paintEvent(event);
}

void NGProjectWorkspace::ShowPage(int page)
{
    // Pages 2 to 4 map to indexes 1 to 3. Any other number, such as 1, 0 or 9, leads to the
    // Workspace tab at index 0.
    const int index = page >= kPlotsPage && page <= kObjectsPage ? page - 1 : 0;
    m_pTabWidget->setCurrentIndex(index);
}

int NGProjectWorkspace::GetCurrentPageNumber() const
{
    const int index = m_pTabWidget->currentIndex();
    // Gives the Page value, 1 to 4, or 0 when the tab widget has no current tab.
    return index >= 0 && index < 4 ? index + 1 : 0;
}

// Reaches the pages of each case that reads this database, in both stacks. A case whose tab was
// never opened has no page yet; the cast then gives null and the case is passed over.
void NGProjectWorkspace::DatabaseMetaDataChanged(int databaseID)
{
    NGViewCaseManager* cases = ng_project_workspace::Cases();
    for (int i = 0; cases && i < cases->GetNumViewCases(); ++i)
    {
        NGViewCase* viewCase = cases->GetViewCase(i);
        if (!viewCase || viewCase->GetDatabaseID() != databaseID)
            continue;
        if (NGWSPageResults* page =
                dynamic_cast<NGWSPageResults*>(m_pWidgetStackResults->Widget(viewCase->GetID())))
            page->ForceRebuild();
        if (NGListViewViewcaseObjects* list = dynamic_cast<NGListViewViewcaseObjects*>(
                m_pWidgetStackObjects->Widget(viewCase->GetID())))
            list->ForceRebuild();
    }
}

void NGProjectWorkspace::ProjectClosed()
{
    ReleaseProject();
}

void NGProjectWorkspace::ReleaseProject()
{
    // The pages of the cases go with their rows: a page is found again by
    // its case's id, and the next project's cases take the same ids.
    RemoveStalePages(m_pWidgetStackResults, XJIntArray());
    // With no valid ids, Find misses for each page, so the whole stack is emptied.
    RemoveStalePages(m_pWidgetStackObjects, XJIntArray());
    m_pListViewGlobalObjects->ReleaseManager();
    m_pPageWidgetPlots->ReleaseRows();
    {
        // Signals are held so that emptying the list announces nothing to its listeners; the
        // blocker restores them at the end of the block.
        const QSignalBlocker hold(m_pListViewDatabases);
        m_pListViewDatabases->clear();
    }
    {
        const QSignalBlocker holdResults(m_pComboViewCasesResults);
        const QSignalBlocker holdObjects(m_pComboViewCasesObjects);
        m_pComboViewCasesResults->clear();
        m_pComboViewCasesObjects->clear();
        // The ids go together with the rows, since a row number is used as an index into this
        // array.
        m_aiViewCaseIDs.SetSize(0, -1, true);
    }
    // The next paint then fills the page on top from whatever project is open by that time.
    m_bNeedsRefresh = true;
    update();
}

void NGProjectWorkspace::UpdateCurrentPage()
{
    using namespace ng_project_workspace;
    if (m_bUpdating)
        return;
    // Set before UpdateTabsEnabled, whose tab moves emit currentChanged; slotCurrentPageChanged
    // ignores them while this is set.
    m_bUpdating = true;
    // Runs before the page number is read, because without a project it brings the Workspace tab
    // to the top.
    UpdateTabsEnabled();
    const int page = GetCurrentPageNumber();
    if (page == kWorkspacePage)
    {
        m_pListViewDatabases->Refresh();
        m_pListViewGlobalObjects->MarkForRefresh();
    }
    else if (page == kPlotsPage)
    {
        // Each list is filled before its selection is synced, so the selection is matched against
        // the new rows.
        m_pPageWidgetPlots->FillPlotList();
        m_pPageWidgetPlots->SyncPlotSelection();
        m_pPageWidgetPlots->FillCurveList();
        m_pPageWidgetPlots->SyncCurveSelection();
    }
    else if (page == kResultsPage || page == kObjectsPage)
    {
        UpdateViewCaseCombos();
        const bool results = page == kResultsPage;
        NGWidgetStack* stack = results ? m_pWidgetStackResults : m_pWidgetStackObjects;
        if (NGViewCase* viewCase = NGGetActiveViewCase())
        {
            const int id = viewCase->GetID();
            // A case's page is made the first time it is needed on this tab and reused afterwards.
            // The id is its key in the stack, for this lookup and for DatabaseMetaDataChanged.
            QWidget* widget = stack->Widget(id);
            if (!widget)
            {
                if (results)
                    widget = new NGWSPageResults(id, stack, kStackedView);
                else
                    widget = new NGListViewViewcaseObjects(id, stack, kStackedView);
                stack->AddWidget(widget, id);
            }
            if (NGWSPageResults* resultsPage = dynamic_cast<NGWSPageResults*>(widget))
                resultsPage->MarkForRefresh();
            else if (NGListViewObjectsBase* list = dynamic_cast<NGListViewObjectsBase*>(widget))
                list->MarkForRefresh();
            if (stack->currentWidget() != widget)
                stack->RaiseWidget(widget);
        }
        // These are the ids of all cases the manager holds, not just those listed in the combo
        // boxes, so a case that is not shown keeps its page. Without a manager the list stays
        // empty and the pages of both stacks go.
        XJIntArray ids;
        if (NGViewCaseManager* cases = Cases())
            cases->GetViewCaseIDs(ids);
        RemoveStalePages(m_pWidgetStackResults, ids);
        RemoveStalePages(m_pWidgetStackObjects, ids);
    }
    // No path returns between setting the flag and this line. A return added in between would make
    // the dock refuse every later update.
    m_bUpdating = false;
}

void NGProjectWorkspace::UpdateTabsEnabled()
{
    const bool project = NGGetProject() != nullptr;
    const bool activeCase = NGGetActiveViewCase() != nullptr;
    // Done before the tabs change state, so that Workspace is already on top when the others are
    // disabled.
    if (!project)
        ShowPage(kWorkspacePage);
    m_pTabWidget->setTabEnabled(0, project);
    m_pTabWidget->setTabEnabled(1, project);
    m_pTabWidget->setTabEnabled(2, activeCase);
    m_pTabWidget->setTabEnabled(3, activeCase);
    // Disabling the tab on top may move Qt to another; without a project
    // the Workspace page stays on top.
    if (!project)
        ShowPage(kWorkspacePage);
}

// Makes row i of both combo boxes and entry i of m_aiViewCaseIDs stand for the same case.
void NGProjectWorkspace::UpdateViewCaseCombos()
{
    XJIntArray ids;
    NGViewManager* views = NGGetAppViewManager();
    if (views)
        views->GetShownViewCaseIDs(ids, false);
    const int n = ids.GetNumItems();
    // One differing count is enough to rebuild all three. With equal counts the rows are rewritten
    // in place: ids 1, 2, 3 becoming 1, 2, 5 change the third text and id without clearing
    // anything.
    const bool append = n != m_pComboViewCasesResults->count() ||
                        n != m_pComboViewCasesObjects->count() ||
                        n != m_aiViewCaseIDs.GetNumItems();
    if (append)
    {
        m_pComboViewCasesResults->clear();
        m_pComboViewCasesObjects->clear();
        m_aiViewCaseIDs.SetSize(0, -1, true);
    }
    for (int i = 0; i < n; ++i)
    {
        const NGViewCase* viewCase = ng_project_workspace::FindCase(ids[i]);
        // A case that cannot be found still takes a row with no text, so the rows and the ids stay
        // aligned.
        const QString text = viewCase ? QString::fromLatin1(~viewCase->GetTitle()) : QString();
        if (append)
        {
            m_pComboViewCasesResults->addItem(text);
            m_pComboViewCasesObjects->addItem(text);
            m_aiViewCaseIDs.Add(ids[i]);
        }
        else
        {
            m_pComboViewCasesResults->setItemText(i, text);
            m_pComboViewCasesObjects->setItemText(i, text);
            m_aiViewCaseIDs[i] = ids[i];
        }
    }
    const XJFrameSet* active = views ? views->GetActiveViewCase() : nullptr;
    if (active)
    {
        const int index = m_aiViewCaseIDs.Find(active->GetID());
        // An active case that is not in the list leaves both combo boxes on the row they have.
        if (index >= 0)
        {
            m_pComboViewCasesResults->setCurrentIndex(index);
            m_pComboViewCasesObjects->setCurrentIndex(index);
        }
    }
}

void NGProjectWorkspace::RemoveStalePages(NGWidgetStack* stack, const XJIntArray& validIDs)
{
    // The children are gathered into a separate list first, so deleting pages does not disturb the
    // loop.
    const QList<QWidget*> children =
        stack->findChildren<QWidget*>(QString::fromLatin1(ng_project_workspace::kStackedView));
    for (QWidget* child : children)
    {
        // findChildren also looks inside the pages; a widget of the same name that the stack did
        // not register is left alone.
        if (!stack->HasID(child))
            continue;
        if (validIDs.Find(stack->ID(child)) >= 0)
            continue;
        // Its rows go quietly: a chosen row would report its deselection
        // to the classes of the case that is going.
        if (NGListViewObjectsBase* list = dynamic_cast<NGListViewObjectsBase*>(child))
            list->ReleaseManager();
        // Taken out of the stack before it is deleted, so no id leads to a destroyed page.
        stack->RemoveWidget(child);
        delete child;
    }
}

void NGProjectWorkspace::ResetPageChangeSeen()
{
    ng_project_workspace::g_bPageChangeSeen = false;
}

void NGProjectWorkspace::slotCurrentPageChanged()
{
    using namespace ng_project_workspace;
    if (m_bUpdating)
        return;
    // The flag is shared by all docks in the process. A change that arrives during an update
    // returns above and does not use it up.
    if (!g_bPageChangeSeen)
    {
        g_bPageChangeSeen = true;
        return;
    }
    Refresh();
    if (NGUILink* link = NGGetUILink())
        link->ShowUpdatePropWidgetPane();
}

void NGProjectWorkspace::slotViewCaseComboChanged(int iItemIndex)
{
    // Refuses -1 and rows beyond the ids, so the index below is in range.
    if (m_bUpdating || iItemIndex < 0 || iItemIndex >= m_aiViewCaseIDs.GetNumItems())
        return;
    const int id = m_aiViewCaseIDs[iItemIndex];
    const NGViewCase* active = NGGetActiveViewCase();
    // Choosing the case that is already active runs no command; with no active case the comparison
    // is against -1.
    if (id == (active ? active->GetID() : -1))
        return;
    // The switch goes through a command that names the case. Neither combo box is moved here; they
    // follow the active case at the next refresh of the Results or Objects page.
    if (const NGViewCase* viewCase = ng_project_workspace::FindCase(id))
        NGWorkspaceCommands::Run("case activate", viewCase->GetName());
}
