// Every pane of the main window on the X display after its project was
// replaced, with an item chosen in the pane before: each way of replacing
// the project (File > Open Analysis File..., "project new", File > Close
// Workspace, File > Open Workspace...) deletes the old project, and the new
// one reuses its case ids. Clicked again, the pane shows the new project and
// nothing of the old; no click reaches a class of the deleted project.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGGlobalOCManager.h"
#include "NGListViewGlobalObjects.h"
#include "NGListViewResults.h"
#include "NGListViewViewcaseObjects.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGPWCompound.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesObject.h"
#include "NGPropertiesWidget.h"
#include "NGSelectionPane.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"
#include "NGWSPagePlots.h"
#include "NGWSPageResults.h"
#include "NGWidgetStack.h"

#include "XJODatabase.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace test_project_replacement_window
{
using app_test_env::WaitUntil;

// What the first project shows and the one that replaces it.
const char* const kSetOfFirstFile = "ASSEMBLY.TEST_INSTANCE.SET-TEST_PART";
// Bare file name without a folder: SecondFile() puts "abaqus/" in front to reach it on disk, while
// the "case database" command and the check on the active case's database name use it as it
// stands.
const char* const kSecondFile = "gmsh-lbracket.inp";

// Takes a point in the widget's own coordinates. Both events are delivered synchronously by
// sendEvent; processEvents afterwards runs what the widget's handlers posted, so a caller sees
// more than the direct effect of the click.
void Click(QWidget* widget, const QPoint& at)
{
    const QPoint global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The buttons argument gives the state after the event: the left button is held after the
    // press but no longer after the release, hence NoButton here while the button that caused the
    // event is still the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}

// Scrolling comes first because visualItemRect gives viewport coordinates, and the centre of a row
// scrolled out of sight would lie outside the viewport. The click goes to the viewport, which is
// the widget that gets an item view's mouse events.
void ClickRow(QTreeWidget* tree, QTreeWidgetItem* row)
{
    tree->scrollToItem(row);
    Click(tree->viewport(), tree->visualItemRect(row).center());
}

// Compares the whole text of the first column, case included, at any depth of the tree. A null
// tree counts as one without rows, and of several equal rows the first found is returned.
QTreeWidgetItem* FindRow(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found =
        tree ? tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive)
             : QList<QTreeWidgetItem*>();
    return found.isEmpty() ? nullptr : found.first();
}

// Whether the class is one of the manager's or of its objects' own.
bool HoldsClass(NGObjectClassManager* manager, const NGObjectClass* objectClass)
{
    // A null manager skips the loop and gives false, so callers may pass a manager they did not
    // check.
    for (int c = 0; manager && c < manager->GetNumObjectClasses(); ++c)
    {
        NGObjectClass* candidate = manager->GetObjectClass(c);
        if (candidate == objectClass)
            return true;
        // Looks one level down only: the child class of each object is compared, but not the
        // classes of that child's own objects. An object without a child class yields null, which
        // would match only a null objectClass.
        for (int i = 0; candidate && i < candidate->GetNumPropertiesObjects(); ++i)
            if (candidate->GetPropertiesObject(i)->GetChildObjectClass() == objectClass)
                return true;
    }
    return false;
}

class ReplacementWindow : public main_window_test::MainWindowTest
{
  public:
    using MainWindowTest::m_window;
    using MainWindowTest::Run;
    NGProjectWorkspace* Workspace() const { return m_window->GetProjectWorkspace(); }
    NGPropertiesWidget* Pane() const { return m_window->GetPropertiesWidget(); }

    QAction* FileEntry(const QString& text) const
    {
        return MenuEntry(QStringLiteral("&File"), text);
    }
    // The File entry, with its file dialog answered by the path.
    void ChooseInFileDialog(const QString& entry, const std::string& path)
    {
        QAction* action = FileEntry(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        bool answered = false;
        QTimer timer;
        // The modal dialog runs its event loop inside trigger(), so nothing written after that
        // call could answer it. The timer is therefore started first and polls every 10 ms from
        // within that loop until a file dialog is the active modal widget.
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             auto* dialog =
                                 qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                             if (!dialog || answered)
                                 return;
                             // Set before the path is entered, so that a further tick arriving
                             // while the dialog is still open returns early and does not answer it
                             // twice.
                             answered = true;
                             corvex_test::SelectFileInDialog(dialog, QString::fromStdString(path));
                             // Queued, so the dialog closes from its event loop after this handler
                             // has returned and not from inside the timer's callback.
                             QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                         });
        timer.start(10);
        action->trigger();
        // Still false when trigger() returned without a file dialog having been seen, for example
        // when the entry is disabled and does nothing.
        EXPECT_TRUE(answered) << entry.toStdString();
    }
    void OpenAnalysisFile(const std::string& path)
    {
        ChooseInFileDialog(QStringLiteral("Open Analysis File..."), path);
    }
    void ClickTab(int page)
    {
        QTabBar* bar = Workspace()->m_pTabWidget->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        // Page numbers start at 1 and tab indices at 0, so page 3 is tab 2. A disabled tab would
        // ignore the click, and this check reports that directly instead of leaving it to the page
        // comparison below.
        ASSERT_TRUE(bar->isTabEnabled(page - 1)) << page;
        Click(bar, bar->tabRect(page - 1).center());
        EXPECT_EQ(Workspace()->GetCurrentPageNumber(), page);
    }
    // The page on top again after another was: a click on a tab already on
    // top changes nothing.
    void ComeBackToTab(int page)
    {
        // The detour is the workspace page, except when that page itself is wanted, where it is
        // the plots page. Going back to the objects page thus clicks workspace, then objects, and
        // ClickTab checks the page after both clicks.
        ClickTab(page == NGProjectWorkspace::kWorkspacePage ? NGProjectWorkspace::kPlotsPage
                                                            : NGProjectWorkspace::kWorkspacePage);
        ClickTab(page);
    }
    // Waits until the stack's current widget is of type Page. The result of WaitUntil is dropped
    // on purpose of the return value: when the time runs out the last cast has left page null, so
    // callers must check for null.
    template <class Page> Page* PageOnTop(NGWidgetStack* stack)
    {
        Page* page = nullptr;
        WaitUntil(
            [&]
            {
                page = dynamic_cast<Page*>(stack->currentWidget());
                return page != nullptr;
            });
        return page;
    }
    NGListViewViewcaseObjects* ObjectsTree()
    {
        return PageOnTop<NGListViewViewcaseObjects>(Workspace()->m_pWidgetStackObjects);
    }
    NGAPIViewWidget* ShownViewWidget()
    {
        // Both conditions matter: a widget may be visible for a view that is not active, or belong
        // to the active view without being shown yet. Callers that need the widget poll this until
        // it is no longer null.
        for (NGAPIViewWidget* widget : m_window->findChildren<NGAPIViewWidget*>())
            if (widget->isVisible() && widget->GetView() == NGGetActiveView())
                return widget;
        return nullptr;
    }

    // The rows of the object tree name objects of the manager's classes
    // only, and the tree works on that manager.
    static void ExpectRowsOf(NGListViewObjectsBase* tree, NGObjectClassManager* manager)
    {
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(manager, nullptr);
        // Case ids are reused, so an id cannot tell an old manager from a new one; the comparison
        // is by pointer. The loops then check row by row that the class belongs to this manager
        // and knows the row's object id.
        EXPECT_EQ(tree->GetObjectClassManager(), manager);
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
        {
            QTreeWidgetItem* group = tree->topLevelItem(g);
            for (int r = 0; r < group->childCount(); ++r)
            {
                NGListViewItem* row = NGListView::Item(group->child(r));
                ASSERT_NE(row, nullptr);
                NGObjectClass* objectClass = tree->GetGroupClass(row);
                ASSERT_TRUE(objectClass && HoldsClass(manager, objectClass))
                    << group->text(0).toStdString();
                EXPECT_NE(objectClass->FindPropertiesObject(row->GetID()), nullptr)
                    << row->text(0).toStdString();
            }
        }
    }
    // The first object row of the tree, null when none.
    static QTreeWidgetItem* FirstObjectRow(QTreeWidget* tree)
    {
        // Top-level items are groups and their children are the objects. Groups without children
        // are passed over: with an empty first group and two rows in the second, the result is the
        // second group's first row.
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            if (tree->topLevelItem(g)->childCount() > 0)
                return tree->topLevelItem(g)->child(0);
        return nullptr;
    }
    // A click on the row selects its object alone, in the class the tree
    // now works on.
    static void ExpectClickSelects(NGListViewObjectsBase* tree, QTreeWidgetItem* row)
    {
        ASSERT_NE(row, nullptr);
        ClickRow(tree, row);
        // The class is asked for after the click, from the same row item, so the row has to
        // outlive the click. A null class ends the check here before it is used below.
        NGObjectClass* objectClass = tree->GetGroupClass(row);
        ASSERT_NE(objectClass, nullptr);
        // A row carries an object id while the selection is asked by index, so the id is converted
        // first. Together with the count of 1 below this shows that the click replaced any earlier
        // selection and did not add to it.
        EXPECT_TRUE(objectClass->IsObjectSelected(
            objectClass->FindPropertiesObjectIndex(NGListView::Item(row)->GetID())))
            << row->text(0).toStdString();
        EXPECT_EQ(objectClass->GetNumSelectedObjects(), 1);
    }
    // Opens the object list of the property pane and clicks its entry.
    void ChooseListEntry(int index)
    {
        QComboBox* combo = Pane()->GetComboBox();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // The popup's list has to be on the screen before its entry rectangles can be clicked. As
        // with tree rows, the entry is scrolled into view before its rectangle is read, and the
        // viewport receives the click.
        ASSERT_TRUE(WaitUntil([&] { return list->isVisible(); }));
        const QModelIndex entry = list->model()->index(index, 0);
        list->scrollTo(entry);
        Click(list->viewport(), list->visualRect(entry).center());
        QCoreApplication::processEvents();
    }
    // Matches only the end of an entry, so text in front of the name does not matter. Returns the
    // first matching index, or -1 when there is none; callers therefore test for below 0 or for at
    // least 0, as 0 is a valid entry.
    int FindListEntry(const QString& ending) const
    {
        QComboBox* combo = Pane()->GetComboBox();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).endsWith(ending))
                return i;
        return -1;
    }
    // What every pane shows of the new project: the property pane's class,
    // if any, is one of its classes, and its list names nothing of the old.
    void ExpectNothingOfTheOldProject()
    {
        NGObjectClass* shown = Pane()->GetObjectClass();
        NGViewCase* viewCase = NGGetActiveViewCase();
        // A pane with no class passes. Otherwise the class must be found among the project's
        // global classes or those of the active case; without an active case only the global ones
        // count.
        EXPECT_TRUE(!shown || HoldsClass(NGGetProject()->GetGlobalOCManager(), shown) ||
                    (viewCase && HoldsClass(viewCase->GetOCManager(), shown)))
            << "the property pane shows a class of the deleted project";
        EXPECT_LT(FindListEntry(QString::fromLatin1(kSetOfFirstFile)), 0);
        EXPECT_LT(FindListEntry(QStringLiteral("  Old curve")), 0);
        EXPECT_TRUE(m_window->findChildren<NGPlot*>().isEmpty());
        // Stays empty when the frame set manager is not a view case manager, and then any stacked
        // page that still has a case id fails the check below.
        XJIntArray ids;
        if (NGViewCaseManager* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager()))
            cases->GetViewCaseIDs(ids);
        for (NGWidgetStack* stack :
             {Workspace()->m_pWidgetStackObjects, Workspace()->m_pWidgetStackResults})
            for (QWidget* page : stack->findChildren<QWidget*>(QStringLiteral("StackedView")))
            {
                // HasID is asked first because findChildren also returns nested widgets of that
                // name that this stack may not manage. Those get -1 and are passed over; a page
                // with an id must belong to an existing case.
                const int id = stack->HasID(page) ? stack->ID(page) : -1;
                EXPECT_TRUE(id < 0 || ids.Find(id) >= 0) << "a page of case " << id << ", gone";
            }
    }

    // Written by the test before the project is replaced and read by the OpenWorkspace way, which
    // answers its file dialog with it.
    std::string m_workspaceFile;
    // Carries the text of the chosen results row from choose to revisit. It is kept as a string
    // because the tree item does not have to survive the replacement.
    QString m_chosenName;
};

// -- the panes, each with an item chosen in it -------------------------------------

struct PaneCase
{
    // Becomes part of the generated test name, so it must be unique in the table and consist of
    // letters, digits or underscores only.
    const char* name;
    const char* firstFile;
    // Run in order after the first file is open and before choose. They create what choose waits
    // for, so the two must be changed together.
    std::vector<const char*> commands;
    // choose runs in the old project and leaves an item chosen, or a pick waiting; revisit runs
    // after the replacement and works on the same pane. Both are free functions, which is why
    // ReplacementWindow makes m_window and Run public.
    void (*choose)(ReplacementWindow& w);
    void (*revisit)(ReplacementWindow& w);
};

void ChooseInObjectsPage(ReplacementWindow& w)
{
    w.ClickTab(NGProjectWorkspace::kObjectsPage);
    NGListViewViewcaseObjects* tree = w.ObjectsTree();
    ASSERT_NE(tree, nullptr);
    const QString set = QString::fromLatin1(kSetOfFirstFile);
    ASSERT_TRUE(WaitUntil([&] { return FindRow(tree, set) != nullptr; }));
    ReplacementWindow::ExpectClickSelects(tree, FindRow(tree, set));
}

void RevisitObjectsPage(ReplacementWindow& w)
{
    w.ComeBackToTab(NGProjectWorkspace::kObjectsPage);
    NGListViewViewcaseObjects* tree = w.ObjectsTree();
    ASSERT_NE(tree, nullptr);
    // The tree is filled with some delay, so the rows are awaited first; otherwise the check for
    // the missing set below would pass on a tree that is merely still empty.
    ASSERT_TRUE(WaitUntil([&] { return ReplacementWindow::FirstObjectRow(tree) != nullptr; }));
    EXPECT_EQ(FindRow(tree, QString::fromLatin1(kSetOfFirstFile)), nullptr);
    ReplacementWindow::ExpectRowsOf(tree, NGGetActiveViewCase()->GetOCManager());
    ReplacementWindow::ExpectClickSelects(tree, ReplacementWindow::FirstObjectRow(tree));
}

void ChooseInWorkspacePage(ReplacementWindow& w)
{
    w.ClickTab(NGProjectWorkspace::kWorkspacePage);
    NGListViewGlobalObjects* tree = w.Workspace()->m_pListViewGlobalObjects;
    ASSERT_TRUE(WaitUntil([&] { return ReplacementWindow::FirstObjectRow(tree) != nullptr; }));
    ReplacementWindow::ExpectClickSelects(tree, ReplacementWindow::FirstObjectRow(tree));
}

void RevisitWorkspacePage(ReplacementWindow& w)
{
    w.ComeBackToTab(NGProjectWorkspace::kWorkspacePage);
    NGListViewGlobalObjects* tree = w.Workspace()->m_pListViewGlobalObjects;
    // Waiting for a row alone could end on rows of the old project, since this tree is a member of
    // the workspace. The wait asks for the new project's manager as well.
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            return tree->GetObjectClassManager() ==
                       static_cast<NGObjectClassManager*>(NGGetProject()->GetGlobalOCManager()) &&
                   ReplacementWindow::FirstObjectRow(tree) != nullptr;
        }));
    ReplacementWindow::ExpectRowsOf(tree, NGGetProject()->GetGlobalOCManager());
    ReplacementWindow::ExpectClickSelects(tree, ReplacementWindow::FirstObjectRow(tree));
}

// Goes through two stacks: the page on top must belong to caseID, and the list on top of that page
// is the result. Null when either is not there in time. As ids are reused, a match does not prove
// the page is new; RevisitResultsPage checks the row names for that.
NGListViewResults* ResultsTree(ReplacementWindow& w, int caseID)
{
    NGWSPageResults* page = nullptr;
    NGListViewResults* tree = nullptr;
    WaitUntil(
        [&]
        {
            page = dynamic_cast<NGWSPageResults*>(
                w.Workspace()->m_pWidgetStackResults->currentWidget());
            tree =
                page && page->GetViewCaseID() == caseID
                    ? dynamic_cast<NGListViewResults*>(page->m_pResultsListStack->currentWidget())
                    : nullptr;
            return tree != nullptr;
        });
    return tree;
}

void ChooseInResultsPage(ReplacementWindow& w)
{
    w.ComeBackToTab(NGProjectWorkspace::kResultsPage);
    NGListViewResults* tree = ResultsTree(w, NGGetActiveViewCase()->GetID());
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ReplacementWindow::FirstObjectRow(tree) != nullptr; }));
    QTreeWidgetItem* row = ReplacementWindow::FirstObjectRow(tree);
    w.m_chosenName = row->text(0);
    ClickRow(tree, row);
    EXPECT_EQ(tree->currentItem(), row);
}

void RevisitResultsPage(ReplacementWindow& w)
{
    w.ComeBackToTab(NGProjectWorkspace::kResultsPage);
    NGListViewResults* tree = ResultsTree(w, NGGetActiveViewCase()->GetID());
    ASSERT_NE(tree, nullptr) << "no results page for the new project's case";
    EXPECT_EQ(FindRow(tree, w.m_chosenName), nullptr) << w.m_chosenName.toStdString();
    // A tree without result rows is accepted here; the click is made only when there is something
    // to click.
    if (QTreeWidgetItem* row = ReplacementWindow::FirstObjectRow(tree))
        ClickRow(tree, row);
}

void ChooseInPlotsPage(ReplacementWindow& w)
{
    w.ClickTab(NGProjectWorkspace::kPlotsPage);
    NGWSPagePlots* page = w.Workspace()->m_pPageWidgetPlots;
    // The two rows are the curves "Old curve" and "Other" made by this pane's commands. "Old
    // curve" is made first, which is why index 0 is expected to be selected below.
    ASSERT_TRUE(WaitUntil([&] { return page->m_pListViewCurves->topLevelItemCount() == 2; }));
    ClickRow(page->m_pListViewCurves,
             FindRow(page->m_pListViewCurves, QStringLiteral("Old curve")));
    NGObjectClass* curves = NGGetActiveCurveClass();
    ASSERT_NE(curves, nullptr);
    EXPECT_TRUE(curves->IsObjectSelected(0));
    EXPECT_EQ(curves->GetNumSelectedObjects(), 1);
}

void RevisitPlotsPage(ReplacementWindow& w)
{
    w.ComeBackToTab(NGProjectWorkspace::kPlotsPage);
    NGWSPagePlots* page = w.Workspace()->m_pPageWidgetPlots;
    // The new project has no plots, so both lists must become empty; a row left in either of them
    // keeps the wait from ending and fails the test.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            return page->m_pListViewPlots->topLevelItemCount() == 0 &&
                   page->m_pListViewCurves->topLevelItemCount() == 0;
        }));
}

void ChooseInPropertyList(ReplacementWindow& w)
{
    w.ClickTab(NGProjectWorkspace::kObjectsPage);
    const QString set = QString::fromLatin1(kSetOfFirstFile);
    ASSERT_TRUE(WaitUntil([&] { return w.FindListEntry(set) >= 0; }));
    w.ChooseListEntry(w.FindListEntry(set));
    NGObjectClass* sets = NGGetViewCaseObjectClass(16);
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->GetNumSelectedObjects(), 1);
    EXPECT_TRUE(WaitUntil([&] { return w.Pane()->GetObjectClass() == sets; }));
}

void RevisitPropertyList(ReplacementWindow& w)
{
    w.ComeBackToTab(NGProjectWorkspace::kObjectsPage);
    NGPropertiesWidget* pane = w.Pane();
    ASSERT_TRUE(WaitUntil([&] { return pane->GetComboBox()->count() > 0; }));
    EXPECT_LT(w.FindListEntry(QString::fromLatin1(kSetOfFirstFile)), 0);
    ASSERT_FALSE(pane->GetEntries().empty());
    // Copied before the click, because choosing an entry processes events and the pane may rebuild
    // its entries then. The front entry is the one shown at index 0 of the list.
    const NGObjectTypeAndID entry = *pane->GetEntries().front();
    w.ChooseListEntry(0);
    NGObjectClass* objects = NGGetViewCaseObjectClass(entry.m_iClassType);
    ASSERT_NE(objects, nullptr);
    EXPECT_TRUE(objects->IsObjectSelected(objects->FindPropertiesObjectIndex(entry.m_iObjectID)))
        << ~entry.m_name;
}

QTreeWidget* SelectionList(ReplacementWindow& w)
{
    return w.m_window->GetSelectionPane()->GetPanel()->m_pItemList;
}

void ChooseInSelectionPane(ReplacementWindow& w)
{
    QTreeWidget* list = SelectionList(w);
    ASSERT_TRUE(WaitUntil([&] { return list->topLevelItemCount() == 1; }));
    ClickRow(list, list->topLevelItem(0));
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
}

void RevisitSelectionPane(ReplacementWindow& w)
{
    QTreeWidget* list = SelectionList(w);
    // The old selection has to vanish by itself before a new one is made. The same command as
    // before then selects node 1 of the new project, so the single row that follows cannot be the
    // old one.
    EXPECT_TRUE(WaitUntil([&] { return list->topLevelItemCount() == 0; }));
    ASSERT_EQ(w.Run("selection node 1"), 256u);
    ASSERT_TRUE(WaitUntil([&] { return list->topLevelItemCount() == 1; }));
    ClickRow(list, list->topLevelItem(0));
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
}

void ChooseInPlotWindow(ReplacementWindow& w)
{
    NGPlot* plot = nullptr;
    // The lambda stores the plot and tests it in one go, so plot is set once the wait succeeds.
    // The window made for the new plot may appear only after events have run.
    ASSERT_TRUE(WaitUntil([&] { return (plot = w.m_window->findChild<NGPlot*>()) != nullptr; }));
    QAction* properties = nullptr;
    for (QAction* action : plot->GetMenu()->actions())
        if (action->text() == QLatin1String("Properties..."))
            properties = action;
    ASSERT_NE(properties, nullptr);
    properties->trigger();
    NGObjectClass* plots = NGGetGlobalObjectClass(1024);
    ASSERT_NE(plots, nullptr);
    EXPECT_EQ(plots->GetNumSelectedObjects(), 1);
    EXPECT_TRUE(WaitUntil([&] { return w.Pane()->GetObjectClass() == plots; }));
}

void RevisitPlotWindow(ReplacementWindow& w)
{
    EXPECT_TRUE(w.m_window->findChildren<NGPlot*>().isEmpty());
    RevisitPlotsPage(w);
}

NGViewManager* Views()
{
    return NGGetAppViewManager();
}

// Needs the "cutplane new" command of its table row, after which the pane shows the class of the
// new object. Clicking the pick button makes that class the pick target, and the pick is
// deliberately left waiting while the project is replaced.
void ChooseInPropertyPick(ReplacementWindow& w)
{
    w.ClickTab(NGProjectWorkspace::kObjectsPage);
    NGObjectClass* cuts = NGGetViewCaseObjectClass(32);
    ASSERT_NE(cuts, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return w.Pane()->GetObjectClass() == cuts; }));
    NGPWVectorEditPick* field = w.Pane()->findChild<NGPWVectorEditPick*>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return field->GetPickButton()->isVisible(); }));
    Click(field->GetPickButton(), field->GetPickButton()->rect().center());
    EXPECT_EQ(Views()->GetPickTarget(), cuts);
}

void RevisitPropertyPick(ReplacementWindow& w)
{
    EXPECT_EQ(Views()->GetPickTarget(), nullptr) << "the pick still waits for the old class";
    EXPECT_NE(Views()->GetPickMode(), int(NGViewManager::kPickProperty));
    NGAPIViewWidget* widget = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (widget = w.ShownViewWidget()) != nullptr; }));
    // With no pick waiting, the click must go through without reaching the old class. There is no
    // check after it: a call into the deleted class would have to show itself by failing here.
    Click(widget, widget->rect().center());
}

// Test parameters are indices into this table, so the order of the rows only decides the
// numbering. The results row opens a .fil file because it needs result rows to choose from, and
// "Old curve" is quoted in the commands because of its space.
const PaneCase kPanes[] = {
    {"ObjectsPage", "abaqus/hex_C3D8.inp", {}, ChooseInObjectsPage, RevisitObjectsPage},
    {"WorkspacePage", "abaqus/hex_C3D8.inp", {}, ChooseInWorkspacePage, RevisitWorkspacePage},
    {"ResultsPage", "abaqus/hex_C3D8.fil", {}, ChooseInResultsPage, RevisitResultsPage},
    {"PlotsPage",
     "abaqus/hex_C3D8.inp",
     {"plot new", "curve new \"Old curve\", history", "curve new Other, history"},
     ChooseInPlotsPage,
     RevisitPlotsPage},
    {"PropertyPaneList", "abaqus/hex_C3D8.inp", {}, ChooseInPropertyList, RevisitPropertyList},
    {"PropertyPanePick",
     "abaqus/hex_C3D8.inp",
     {"cutplane new"},
     ChooseInPropertyPick,
     RevisitPropertyPick},
    {"SelectionPane",
     "abaqus/hex_C3D8.inp",
     {"selection mode node", "selection node 1"},
     ChooseInSelectionPane,
     RevisitSelectionPane},
    {"PlotWindow",
     "abaqus/hex_C3D8.inp",
     {"plot new", "curve new \"Old curve\", history"},
     ChooseInPlotWindow,
     RevisitPlotWindow},
};

// -- the ways a project is replaced --------------------------------------------------

struct ReplacementCase
{
    const char* name;
    // Must leave a project whose active case uses the second file, however it gets there; the test
    // checks this before it revisits the pane.
    void (*replace)(ReplacementWindow& w);
};

std::string SecondFile()
{
    return corvex_test::DataPath((std::string("abaqus/") + kSecondFile).c_str());
}

const ReplacementCase kReplacements[] = {
    {"OpenAnalysisFile", [](ReplacementWindow& w) { w.OpenAnalysisFile(SecondFile()); }},
    {"ProjectNew",
     [](ReplacementWindow& w)
     {
         // The order matters: the database is added to the new project before the case is told to
         // use it, first by its full path and then by its bare name. Any result below 512 is
         // accepted for these lines.
         for (const std::string& line :
              {std::string("project new"), "database add \"" + SecondFile() + "\"",
               std::string("case activeselect"), std::string("case database ") + kSecondFile})
             ASSERT_LT(w.Run(line), 512u) << line;
     }},
    {"CloseWorkspace",
     [](ReplacementWindow& w)
     {
         w.FileEntry(QStringLiteral("Close Workspace"))->trigger();
         // Unlike the other ways, this one passes through a state with no project at all, and the
         // check makes sure that the file is opened from there.
         ASSERT_EQ(NGGetProject(), nullptr);
         w.OpenAnalysisFile(SecondFile());
     }},
    {"OpenWorkspace", [](ReplacementWindow& w)
     { w.ChooseInFileDialog(QStringLiteral("Open Workspace..."), w.m_workspaceFile); }},
};

// The tuple holds the index into kPanes first and the index into kReplacements second.
class ProjectReplacement : public ReplacementWindow,
                           public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(ProjectReplacement, ThePaneShowsTheNewProjectAndNothingOfTheOld)
{
    const PaneCase& pane = kPanes[std::get<0>(GetParam())];
    const ReplacementCase& replacement = kReplacements[std::get<1>(GetParam())];
    ASSERT_TRUE(ShowWindow());
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
    corvex_test::TempFolder folder("project-replacement");
    // The workspace to open later holds the second file.
    m_workspaceFile = folder.Path("second.pxp");
    // The second file is opened and saved as a workspace in every run, not just for OpenWorkspace.
    // Opening the first file afterwards replaces this project too, so each test starts from the
    // same history.
    ASSERT_TRUE(app_test_env::App()->OpenFile(XJString(SecondFile().c_str()), 0));
    ASSERT_EQ(Run("project saveas \"" + m_workspaceFile + "\""), 256u);

    OpenAnalysisFile(corvex_test::DataPath(pane.firstFile));
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    ASSERT_NE(NGGetActiveViewCase()->GetDatabase(), nullptr);
    // The two databases must differ by name, or the comparison after the replacement would hold
    // even if nothing had been replaced.
    ASSERT_STRNE(~NGGetActiveViewCase()->GetDatabase()->GetName(), kSecondFile);
    for (const char* line : pane.commands)
        ASSERT_LT(Run(line), 512u) << line;
    pane.choose(*this);
    // A failed ASSERT in a called function returns from that function only, so the test has to ask
    // for it here and stop before it goes on with a half-prepared window.
    ASSERT_FALSE(HasFatalFailure());

    replacement.replace(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    ASSERT_NE(NGGetActiveViewCase()->GetDatabase(), nullptr);
    EXPECT_STREQ(~NGGetActiveViewCase()->GetDatabase()->GetName(), kSecondFile);
    pane.revisit(*this);
    ASSERT_FALSE(HasFatalFailure());
    // Comes after revisit, when the clicks have brought the pane up to date, and looks at the
    // panes the current case did not touch as well.
    ExpectNothingOfTheOldProject();
}

// Range leaves out its upper end, and the sizes come from the arrays, so a new row in either table
// is run without a change here. Eight panes and four ways make 32 tests.
INSTANTIATE_TEST_SUITE_P(
    EveryPaneAndWay, ProjectReplacement,
    ::testing::Combine(::testing::Range(0, int(sizeof(kPanes) / sizeof(kPanes[0]))),
                       ::testing::Range(0, int(sizeof(kReplacements) / sizeof(kReplacements[0])))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info)
    {
        // For the indices 2 and 1 this gives "ResultsPage_ProjectNew".
        return std::string(kPanes[std::get<0>(info.param)].name) + "_" +
               kReplacements[std::get<1>(info.param)].name;
    });
} // namespace test_project_replacement_window
