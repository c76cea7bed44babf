// The workspace's object trees: refreshes coalesced at the next paint and
// done in place, the bold active rows, selections kept within one class,
// drag payloads, drops and menus, checked by the commands they run.
#include "app_command_test.h"
#include "workspace_recorder.h"

#include "NGDragObject.h"
#include "NGGlobalOCManager.h"
#include "NGListViewGlobalObjects.h"
#include "NGObjectClass.h"
#include "NGProject.h"
#include "NGPropertiesObject.h"
#include "NGViewManager.h"

#include "XJODataManager.h"
#include "XJODatabase.h"

#include <QMenu>

#include <map>

namespace test_workspace_object_trees
{
using workspace_recorder::Recorder;

// Counts the rebuilds the paints run.
class CountingTree : public NGListViewGlobalObjects
{
  public:
    CountingTree() : NGListViewGlobalObjects(nullptr, "m_pListViewGlobalObjects")
    {
        // The drop test takes its drop points from visualItemRect, so the tree needs an area of
        // its own although no layout ever gives it one.
        resize(300, 400);
    }
    // Counts each call before handing it on to the base class, so the counter shows how many
    // rebuilds ran and not how many were asked for.
    void Refresh() override
    {
        ++refreshes;
        NGListViewGlobalObjects::Refresh();
    }
    // Filling a tree already raises this, so a test compares it with an earlier reading and not
    // with zero.
    int refreshes = 0;
    // The entry to choose when a menu runs; empty cancels.
    QString choose;
    // The texts of the menu entries met so far, submenus flattened in walking order and their
    // titles left out. ExecMenu only appends, so a test that opens several menus clears the list
    // in between.
    QStringList shown;

  protected:
    // Takes the place of the user: nothing pops up, and the action whose text equals "choose" is
    // returned, or null when there is none. Texts are compared as they stand, so the "&" of a
    // shortcut belongs to the name.
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        QAction* found = nullptr;
        // Held in a std::function because the lambda calls itself for submenus and so needs a name
        // with a known type.
        std::function<void(QMenu*)> walk = [&](QMenu* m)
        {
            for (QAction* a : m->actions())
            {
                if (a->menu())
                    walk(a->menu());
                else if (!a->isSeparator())
                {
                    shown << a->text();
                    // The first match wins when two submenus hold the same text. The walk goes on
                    // after it, so "shown" still lists the whole menu.
                    if (a->text() == choose && !found)
                        found = a;
                }
            }
        };
        walk(menu);
        return found;
    }
};

// A plain base tree: rows carry the objects' own names.
class PlainTree : public NGListViewObjectsBase
{
  public:
    PlainTree() : NGListViewObjectsBase(nullptr, "pPlainTree") { resize(300, 400); }
    int creations = 0;
};

// Leaves the tree painted when it returns: QWidget::repaint paints at once and does not wait for
// the event loop. Refreshes run at a paint, so a test can check the rows on the next line.
void Paint(QTreeWidget* tree)
{
    workspace_recorder::Paint(tree);
    tree->viewport()->repaint();
}

// Brings the tree up to date in two steps, a request and the paint that carries it out. The
// request alone would leave the old rows in place.
void Fill(NGListViewObjectsBase* tree)
{
    tree->RequestRefresh();
    Paint(tree);
}

// A group row carries its class's type as its ID, which is what the search compares. Null when the
// tree has no such group; Row and Texts accept that.
QTreeWidgetItem* Group(QTreeWidget* tree, int type)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (NGListView::Item(tree->topLevelItem(i))->GetID() == type)
            return tree->topLevelItem(i);
    return nullptr;
}

// Compares only the start of the text, because the rows of the full tree add to the name: "Case 1"
// finds "Case 1  [plate.xjf]". The first row that fits is taken, so a prefix must be long enough
// to tell the rows apart.
QTreeWidgetItem* Row(QTreeWidget* tree, int type, const QString& prefix)
{
    QTreeWidgetItem* group = Group(tree, type);
    // Testing the group in the loop condition turns a missing group into "no row" without a branch
    // of its own.
    for (int i = 0; group && i < group->childCount(); ++i)
        if (group->child(i)->text(0).startsWith(prefix))
            return group->child(i);
    return nullptr;
}

// The rows' texts joined with "|".
std::string Texts(QTreeWidgetItem* group)
{
    QStringList texts;
    // A null group yields an empty string, so a missing group shows up as a text mismatch in the
    // test's output.
    for (int i = 0; group && i < group->childCount(); ++i)
        texts << group->child(i)->text(0);
    return texts.join(QLatin1Char('|')).toStdString();
}

// Turns literals into the type that Recorder::lines is compared with. As the braces stand inside a
// call's parentheses, their commas do not split the arguments of a test macro.
std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    return std::vector<std::string>(lines.begin(), lines.end());
}

// Fixture for the tests that work on a real project. Objects are looked up by name or position, so
// no test has to hold a fixed ID.
class ObjectTrees : public app_test_env::CommandTest
{
  protected:
    // The new project's four views show its four cases; View 1 (active)
    // shows Case 1 with the plate.
    void MakeTwoViews()
    {
        ASSERT_NE(OpenPlate(), nullptr);
        // Activating View 1 by command fixes the starting point; the bold rows and the expected
        // commands below depend on which view is active.
        ASSERT_LT(Run("view activate \"View 1\""), 512u) << Messages();
    }
    // Goes from name to index and from index to ID, since the class is searched by position while
    // drags and selections speak of IDs. Gives -1 when there is no such class or no such name.
    int CaseID(const char* name)
    {
        NGObjectClass* cases = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
        const int index = cases ? cases->FindObjectIndexByName(XJString(name)) : -1;
        return index >= 0 ? cases->GetPropertiesObject(index)->GetID() : -1;
    }
    // The ID of the first database loaded, or -1 without a data manager or a database. After
    // MakeTwoViews that is the plate.
    int DatabaseID()
    {
        XJDataManager* data = NGGetDataManager();
        return data && data->GetDatabases().GetNumItems() > 0 ? data->GetDatabases()[0]->GetID()
                                                              : -1;
    }
};

TEST(WorkspaceDragPayload, DecodesOnlyPayloadsThatNameTheirObject)
{
    APP_TEST_REQUIRE_APP();
    const QByteArray full = NGDragObject::Encode(7, XJString("Case 1"));
    // Four bytes of ID, the six letters of "Case 1" and a terminating zero: 11 bytes, with the
    // zero at index 10.
    ASSERT_EQ(full.size(), 4 + 6 + 1);
    EXPECT_EQ(full.at(10), '\0');
    // The edges of the format. Below 4 bytes there is no ID and it comes back as -1; with exactly
    // 4 the ID is read but the call still fails for want of a name; from 5 on it succeeds. An
    // empty name is encoded as 4 + 1 = 5 bytes, its zero included, and so differs from a payload
    // cut off after the ID.
    const struct
    {
        QByteArray bytes;
        bool ok;
        int id;
        const char* name;
    } cases[] =
        {
            {full, true, 7, "Case 1"},     {full.left(4), false, 7, ""},
            {full.left(3), false, -1, ""}, {QByteArray(), false, -1, ""},
            {full.left(5), true, 7, "C"}, // no terminating zero from a foreign writer
            {NGDragObject::Encode(7, XJString("")), true, 7, ""},
        };
    for (const auto& c : cases)
    {
        // Neither 99 nor "x" is expected in any row, so a Decode that fails without setting its
        // outputs is noticed.
        int id = 99;
        XJString name("x");
        EXPECT_EQ(NGDragObject::Decode(c.bytes, &id, &name), c.ok) << c.bytes.size();
        EXPECT_EQ(id, c.id) << c.bytes.size();
        EXPECT_STREQ(~name, c.name) << c.bytes.size();
    }
    NGDragCase drag(3, XJString("Case 3"));
    EXPECT_EQ(drag.objectName(), QStringLiteral("pDragCase"));
    // Each kind of drag answers only to its own class: a dragged case is neither a view nor a
    // database, though all of them carry an ID and a name.
    EXPECT_TRUE(NGDragCase::CanDecode(&drag));
    EXPECT_FALSE(NGDragView::CanDecode(&drag));
    int id = -1;
    XJString name;
    EXPECT_TRUE(NGDragCase::Decode(&drag, &id, &name));
    EXPECT_EQ(id, 3);
    EXPECT_STREQ(~name, "Case 3");
    EXPECT_FALSE(NGDragDatabase::Decode(&drag, &id, &name));
}

TEST_F(ObjectTrees, WithoutProjectTheTreeIsEmpty)
{
    CountingTree tree;
    // No project is opened here, so the rebuild at the paint finds no class manager and must end
    // with no rows.
    tree.RequestRefresh();
    Paint(&tree);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.GetObjectClassManager(), nullptr);
}

TEST_F(ObjectTrees, RequestsBeforeOnePaintRebuildOnceAndReuseRows)
{
    MakeTwoViews();
    CountingTree tree;
    Fill(&tree);
    // Filling has already rebuilt the tree, so later counts are taken relative to this one.
    const int initial = tree.refreshes;
    tree.RequestRefresh();
    tree.RequestRefresh();
    tree.RequestRefresh();
    EXPECT_EQ(tree.refreshes, initial) << "a request must not rebuild at once";
    Paint(&tree);
    // Three requests and one paint make one rebuild.
    EXPECT_EQ(tree.refreshes, initial + 1);
    ASSERT_NE(Group(&tree, NGGlobalOCManager::kViewClass), nullptr);
    EXPECT_EQ(Texts(Group(&tree, NGGlobalOCManager::kViewClass)),
              "View 1  [Case 1]|View 2  [Case 2]|View 3  [Case 3]|View 4  [Case 4]");
    EXPECT_EQ(Texts(Group(&tree, NGGlobalOCManager::kViewCaseClass)),
              "Case 1  [plate.xjf]|Case 2  []|Case 3  []|Case 4  []");
    // Marks on every row survive a refresh of the unchanged model: no row
    // was deleted and made again.
    int rows = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++rows)
        (*it)->setData(0, Qt::UserRole + 9, rows);
    tree.RequestRefresh();
    Paint(&tree);
    int seen = 0;
    // A row made anew would hold nothing under this role, and data() would return an invalid
    // QVariant. Comparing the number of rows afterwards shows that none was lost or added either.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++seen)
        EXPECT_TRUE((*it)->data(0, Qt::UserRole + 9).isValid()) << (*it)->text(0).toStdString();
    EXPECT_EQ(seen, rows);
}

TEST_F(ObjectTrees, RenameAndSortByNameKeepTheRows)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("case new \"Beta\""), 256u);
    ASSERT_EQ(Run("case new \"Alpha\""), 256u);
    PlainTree tree;
    NGProject* project = NGGetProject();
    ASSERT_NE(project, nullptr);
    // The base tree is handed its class manager here, whereas the trees in the other tests find
    // theirs by themselves.
    tree.SetObjectClassManager(project->GetGlobalOCManager());
    tree.RequestRefresh();
    Paint(&tree);
    QTreeWidgetItem* cases = Group(&tree, NGGlobalOCManager::kViewCaseClass);
    ASSERT_NE(cases, nullptr);
    EXPECT_EQ(cases->text(0), QStringLiteral("Cases"));
    EXPECT_EQ(Texts(cases), "Case 1|Case 2|Case 3|Case 4|Beta|Alpha");
    // These pointers are compared again after each refresh. They stay good only because a refresh
    // renames and moves rows and does not delete them; "cases" relies on the same rule.
    QTreeWidgetItem* beta = cases->child(4);
    QTreeWidgetItem* alpha = cases->child(5);

    NGObjectClass* caseClass = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
    // The object is renamed directly and not by a command, so the tree learns of it from the
    // refresh requested below.
    caseClass->GetPropertiesObject(caseClass->FindObjectIndexByName(XJString("Beta")))
        ->SetName(XJString("Bravo"));
    tree.RequestRefresh();
    Paint(&tree);
    EXPECT_EQ(Texts(cases), "Case 1|Case 2|Case 3|Case 4|Bravo|Alpha");
    EXPECT_EQ(cases->child(4), beta) << "the renamed row keeps its place";

    // Sorting changes the order of display only: the last row, Alpha, moves to the top and the
    // renamed one follows it, both still the same items.
    caseClass->SetSortedDisplay(true);
    tree.RequestRefresh();
    Paint(&tree);
    EXPECT_EQ(Texts(cases), "Alpha|Bravo|Case 1|Case 2|Case 3|Case 4");
    EXPECT_EQ(cases->child(0), alpha);
    EXPECT_EQ(cases->child(1), beta);
    // Put back, since the setting belongs to the project's class and not to this tree.
    caseClass->SetSortedDisplay(false);
}

TEST_F(ObjectTrees, ActiveViewAndCaseAreBold)
{
    MakeTwoViews();
    CountingTree tree;
    Fill(&tree);
    // Looks the row up at each call and reads the style flag kept in it, so the answer reflects
    // the last refresh.
    auto bold = [&](int type, const char* prefix)
    {
        return (NGListView::Item(Row(&tree, type, prefix))->GetStyleFlags() &
                NGListViewItem::kBold) != 0;
    };
    EXPECT_TRUE(bold(NGGlobalOCManager::kViewClass, "View 1"));
    EXPECT_FALSE(bold(NGGlobalOCManager::kViewClass, "View 2"));
    EXPECT_TRUE(bold(NGGlobalOCManager::kViewCaseClass, "Case 1"));
    EXPECT_FALSE(bold(NGGlobalOCManager::kViewCaseClass, "Case 2"));
    ASSERT_LT(Run("view activate \"View 2\""), 512u);
    tree.RequestRefresh();
    Paint(&tree);
    EXPECT_FALSE(bold(NGGlobalOCManager::kViewClass, "View 1"));
    EXPECT_TRUE(bold(NGGlobalOCManager::kViewClass, "View 2"));
    // No command named a case. Case 2 becomes the active one because View 2 shows it, so a single
    // activation moves the bold style in both groups.
    EXPECT_TRUE(bold(NGGlobalOCManager::kViewCaseClass, "Case 2"));
    EXPECT_FALSE(bold(NGGlobalOCManager::kViewCaseClass, "Case 1"));
}

TEST_F(ObjectTrees, ASelectionNeverSpansTwoClasses)
{
    MakeTwoViews();
    CountingTree tree;
    Fill(&tree);
    QTreeWidgetItem* caseRow = Row(&tree, NGGlobalOCManager::kViewCaseClass, "Case 2");
    QTreeWidgetItem* viewRow = Row(&tree, NGGlobalOCManager::kViewClass, "View 2");
    ASSERT_TRUE(caseRow && viewRow);
    // Selecting in the tree also selects in the object class, which is where the IDs are read from
    // next.
    tree.setCurrentItem(caseRow, 0, QItemSelectionModel::ClearAndSelect);
    NGObjectClass* caseClass = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
    XJIntArray ids;
    caseClass->GetSelectedObjectIDs(ids);
    ASSERT_EQ(ids.GetNumItems(), 1);
    EXPECT_EQ(ids[0], CaseID("Case 2"));
    // Select without Clear would add the view to the selection in a plain QTreeWidget. That the
    // case row is released is the tree's own work.
    tree.setCurrentItem(viewRow, 0, QItemSelectionModel::Select);
    EXPECT_FALSE(caseRow->isSelected());
    EXPECT_TRUE(viewRow->isSelected());
    XJIntArray views;
    NGGetGlobalObjectClass(NGGlobalOCManager::kViewClass)->GetSelectedObjectIDs(views);
    ASSERT_EQ(views.GetNumItems(), 1);
    EXPECT_EQ(views[0], NGListView::Item(viewRow)->GetID());
}

TEST_F(ObjectTrees, DropsRunTheirCommands)
{
    MakeTwoViews();
    CountingTree tree;
    Fill(&tree);
    const int dbID = DatabaseID();
    const int case1 = CaseID("Case 1"), case2 = CaseID("Case 2");
    // Gives the middle of a row as the drop point; a null prefix means the group row. A row that
    // is not found gives (-1, -1), a point outside the tree.
    auto at = [&](int type, const char* prefix)
    {
        QTreeWidgetItem* row = prefix ? Row(&tree, type, prefix) : Group(&tree, type);
        return row ? tree.visualItemRect(row).center() : QPoint(-1, -1);
    };
    // A target that is not active is activated first: Case 1 dropped on View 2 takes two commands,
    // Case 2 dropped on the active View 1 only one. The table counts on recorded commands having
    // no effect, for Case 1 must still be the active case after "view activate \"View 2\"" was
    // recorded.
    const struct
    {
        const char* what;
        // Made with new in the table and taken over by the loop. Null marks the row whose payload
        // the loop builds itself.
        QMimeData* data;
        int targetType;
        const char* target; // null: the group row
        bool fromHere;
        bool accepted;
        std::vector<std::string> commands;
    } cases[] = {
        {"case on the active view", new NGDragCase(case2, XJString("Case 2")),
         NGGlobalOCManager::kViewClass, "View 1", true, true, Lines({"view case \"Case 2\""})},
        {"case on another view", new NGDragCase(case1, XJString("Case 1")),
         NGGlobalOCManager::kViewClass, "View 2", true, true,
         Lines({"view activate \"View 2\"", "view case \"Case 1\""})},
        {"database on a case shown in another view",
         new NGDragDatabase(dbID, XJString("plate.xjf")), NGGlobalOCManager::kViewCaseClass,
         "Case 2", true, true, Lines({"case activate \"Case 2\"", "case database \"plate.xjf\""})},
        {"database on the active case", new NGDragDatabase(dbID, XJString("plate.xjf")),
         NGGlobalOCManager::kViewCaseClass, "Case 1", true, true,
         Lines({"case database \"plate.xjf\""})},
        {"database on another view", new NGDragDatabase(dbID, XJString("plate.xjf")),
         NGGlobalOCManager::kViewClass, "View 2", true, true,
         Lines({"view activate \"View 2\"", "case activeselect", "case database \"plate.xjf\""})},
        {"view on a case",
         new NGDragView(0, XJString("View 1")),
         NGGlobalOCManager::kViewCaseClass,
         "Case 1",
         true,
         false,
         {}},
        {"database on the Cases group",
         new NGDragDatabase(dbID, XJString("plate.xjf")),
         NGGlobalOCManager::kViewCaseClass,
         nullptr,
         true,
         false,
         {}},
        {"from another program",
         new NGDragCase(case2, XJString("Case 2")),
         NGGlobalOCManager::kViewClass,
         "View 1",
         false,
         false,
         {}},
        {"payload of 4 bytes", nullptr, NGGlobalOCManager::kViewClass, "View 1", true, false, {}},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<QMimeData> data(c.data);
        if (!data)
        {
            // Cuts the payload after the ID. The format name is right, so the drop must be turned
            // down for its content.
            data.reset(new QMimeData);
            data->setData(QString::fromLatin1(NGDragCase::kMimeType),
                          NGDragObject::Encode(case2, XJString("")).left(4));
        }
        Recorder recorder;
        const QPoint pos = at(c.targetType, c.target);
        // The third argument is the widget the drag came from. Qt reports none for a drag from
        // another program, and such a drop is refused even when its payload can be read.
        EXPECT_EQ(tree.HandleDrop(data.get(), pos, c.fromHere ? &tree : nullptr), c.accepted)
            << c.what;
        EXPECT_EQ(recorder.lines, c.commands) << c.what;
    }
}

TEST_F(ObjectTrees, MenusAndDoubleClicksRunCommandsWithExactNames)
{
    MakeTwoViews();
    CountingTree tree;
    Fill(&tree);
    {
        // Given a block of its own so that this recorder is gone before the loop below makes
        // others.
        Recorder recorder;
        tree.slotDoubleClicked(Row(&tree, NGGlobalOCManager::kViewClass, "View 2"));
        tree.slotReturnPressed(Row(&tree, NGGlobalOCManager::kViewCaseClass, "Case 1"));
        // A group row stands for no object, so this adds no line to the two expected.
        tree.slotDoubleClicked(Group(&tree, NGGlobalOCManager::kViewClass));
        EXPECT_EQ(recorder.lines, Lines({"view activate \"View 2\"", "case activate \"Case 1\""}));
    }
    // A null row means the group row. The last entry is empty, which cancels the menu and must run
    // nothing.
    const struct
    {
        int type;
        const char* row;
        const char* entry;
        std::vector<std::string> commands;
    } cases[] = {
        {NGGlobalOCManager::kViewClass, nullptr, "&New View", Lines({"view new \"\""})},
        {NGGlobalOCManager::kViewCaseClass, nullptr, "&New Case", Lines({"case new \"\""})},
        {NGGlobalOCManager::kViewClass, "View 2", "Case 1  [plate.xjf]",
         Lines({"view case \"Case 1\""})},
        {NGGlobalOCManager::kViewClass, "View 2", "&Delete View",
         Lines({"view delete \"View 2\""})},
        {NGGlobalOCManager::kViewCaseClass, "Case 2", "plate.xjf",
         Lines({"case database \"plate.xjf\""})},
        {NGGlobalOCManager::kViewCaseClass, "Case 2", "Assign To A&ll Views",
         Lines({"view case \"Case 2\" all"})},
        {NGGlobalOCManager::kViewCaseClass, "Case 2", "Assign To A&ctive View",
         Lines({"view activeselect", "view case \"Case 2\""})},
        {NGGlobalOCManager::kViewCaseClass, "Case 2", "", {}},
    };
    for (const auto& c : cases)
    {
        Recorder recorder;
        tree.choose = QString::fromLatin1(c.entry);
        tree.shown.clear();
        QTreeWidgetItem* row = c.row ? Row(&tree, c.type, c.row) : Group(&tree, c.type);
        ASSERT_NE(row, nullptr) << c.entry;
        // Runs the whole path of a right click: the menu is built for the row, ExecMenu picks the
        // entry, and its command is recorded.
        tree.slotContextMenuRequested(row, QPoint(0, 0), 0);
        EXPECT_EQ(recorder.lines, c.commands) << c.entry;
    }
    // The view's own case carries the tick in "Assign Case".
    std::unique_ptr<QMenu> menu(
        tree.CreateContextMenu(Row(&tree, NGGlobalOCManager::kViewClass, "View 2")));
    // Made directly and owned by the test, because ExecMenu flattens the submenus and the ticks
    // could not be seen there.
    ASSERT_NE(menu, nullptr);
    QMenu* assign = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Assign &Case"))
            assign = a->menu();
    ASSERT_NE(assign, nullptr);
    // One entry for each of the four cases. View 2 shows Case 2, so the tick is on index 1.
    ASSERT_EQ(assign->actions().size(), 4);
    EXPECT_FALSE(assign->actions()[0]->isChecked());
    EXPECT_TRUE(assign->actions()[1]->isChecked());
    EXPECT_FALSE(assign->actions()[2]->isChecked());
}

TEST_F(ObjectTrees, ActionsRunTheRealCommands)
{
    MakeTwoViews();
    CountingTree tree;
    Fill(&tree);
    NGObjectClass* cases = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
    // No Recorder is set up in this test, so the commands reach the program and the model itself
    // is checked.
    const int before = cases->GetNumPropertiesObjects();
    tree.choose = QStringLiteral("&New Case");
    tree.slotContextMenuRequested(Group(&tree, NGGlobalOCManager::kViewCaseClass), QPoint(), 0);
    EXPECT_EQ(cases->GetNumPropertiesObjects(), before + 1) << Messages();
    tree.slotDoubleClicked(Row(&tree, NGGlobalOCManager::kViewClass, "View 3"));
    ASSERT_NE(NGGetActiveView(), nullptr);
    EXPECT_STREQ(~NGGetActiveView()->GetTitle(), "View 3");
    EXPECT_TRUE(Said("View \"View 3\" set active"));
    // The database dropped on Case 2 goes into it; Case 2 became active.
    NGDragDatabase drag(DatabaseID(), XJString("plate.xjf"));
    // Runs two commands, one to activate Case 2 and one to give it the database; the second works
    // on whichever case is active, so their order matters.
    EXPECT_TRUE(tree.HandleDrop(
        &drag,
        tree.visualItemRect(Row(&tree, NGGlobalOCManager::kViewCaseClass, "Case 2")).center(),
        &tree));
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    EXPECT_STREQ(~NGGetActiveViewCase()->GetName(), "Case 2");
    EXPECT_EQ(NGGetActiveViewCase()->GetDatabaseID(), DatabaseID());
}

TEST_F(ObjectTrees, DraggingAViewOrCaseRowCarriesItsIdAndName)
{
    MakeTwoViews();
    CountingTree tree;
    Fill(&tree);
    tree.setCurrentItem(Row(&tree, NGGlobalOCManager::kViewCaseClass, "Case 2"));
    // The caller owns the drag object, hence the unique_ptr.
    std::unique_ptr<NGDragObject> drag(tree.dragObject());
    ASSERT_NE(drag, nullptr);
    int id = -1;
    XJString name;
    EXPECT_TRUE(NGDragCase::Decode(drag.get(), &id, &name));
    EXPECT_EQ(id, CaseID("Case 2"));
    EXPECT_STREQ(~name, "Case 2");
    tree.setCurrentItem(Group(&tree, NGGlobalOCManager::kViewClass));
    // A group row has no object to carry, so no drag starts.
    EXPECT_EQ(tree.dragObject(), nullptr);
}
} // namespace test_workspace_object_trees
