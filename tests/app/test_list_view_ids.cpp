// The workspace list view's id operations: the current child is the only
// bold one, and automatic expansion opens what fits without reopening what
// the user closed.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGListView.h"

#include <QHeaderView>

namespace test_list_view_ids
{
// Flag words are compared whole, so a lost italic fails the test just as a stray bold does.
TEST(ListViewIds, SetCurrentByIdBoldsOneChildAndKeepsOtherFlags)
{
    APP_TEST_REQUIRE_APP();
    NGListView view(nullptr, "pView");
    // The view owns its items through Qt's parent chain, so the test deletes none of them.
    NGListViewItem* group = new NGListViewItem(256, &view, "Views");
    NGListViewItem* a = new NGListViewItem(1, group, "A");
    NGListViewItem* b = new NGListViewItem(2, group, "B");
    // The italic is set before any current child is chosen, so every later call has a foreign flag
    // it could damage.
    a->SetStyleFlags(NGListViewItem::kItalic);
    view.SetCurrentByID(group, 2);
    EXPECT_EQ(a->GetStyleFlags(), NGListViewItem::kItalic);
    EXPECT_EQ(b->GetStyleFlags(), NGListViewItem::kBold);
    EXPECT_TRUE(b->font(0).bold());
    view.SetCurrentByID(group, 1);
    EXPECT_EQ(a->GetStyleFlags(), NGListViewItem::kItalic | NGListViewItem::kBold);
    EXPECT_EQ(b->GetStyleFlags(), 0);
    // An id no child has: none stays bold, the italic stays.
    view.SetCurrentByID(group, 99);
    EXPECT_EQ(a->GetStyleFlags(), NGListViewItem::kItalic);
    EXPECT_EQ(b->GetStyleFlags(), 0);
    EXPECT_FALSE(a->font(0).bold());
    // The top level is its own set of children.
    view.SetCurrentByID(nullptr, 256);
    EXPECT_EQ(group->GetStyleFlags(), NGListViewItem::kBold);
    // Choosing among the top-level rows must not reach into the group, so A still has its italic
    // and nothing else.
    EXPECT_EQ(a->GetStyleFlags(), NGListViewItem::kItalic);
}

TEST(ListViewIds, AutoExpandOpensWhatFitsAndLeavesAUserCollapsedBranch)
{
    APP_TEST_REQUIRE_APP();
    NGListView view(nullptr, "pView");
    view.header()->hide();
    NGListViewItem* six = new NGListViewItem(1, &view, "Six");
    NGListViewItem* three = new NGListViewItem(2, &view, "Three");
    for (int i = 0; i < 6; ++i)
        new NGListViewItem(10 + i, six, "child");
    for (int i = 0; i < 3; ++i)
        new NGListViewItem(20 + i, three, "child");
    view.show();
    // The row height depends on style and font and is only known once the view is laid out, hence
    // the show() before it.
    const int row = view.visualItemRect(six).height();
    // A zero height would make the size below meaningless and the division after it invalid.
    ASSERT_GT(row, 0);
    // Room for exactly ten rows.
    view.resize(300, 10 * row + view.height() - view.viewport()->height());
    // The resize added the difference between the view's and the viewport's height, so the ten
    // rows are room inside the frame. If this fails, the expectations below prove nothing.
    ASSERT_EQ(view.viewport()->height() / row, 10);
    view.AutoExpand();
    // The three children fit (5 rows); the six would make 11.
    EXPECT_TRUE(three->isExpanded());
    EXPECT_FALSE(six->isExpanded());
    // Expansion by AutoExpand must not count as the user's doing; the setExpanded call further
    // down, made from outside, must.
    EXPECT_FALSE(three->IsUserTouched());

    // Closed by the user, the branch stays closed through every expansion.
    three->setExpanded(false);
    EXPECT_TRUE(three->IsUserTouched());
    // With room for forty rows all eleven would fit (2 top rows, 6 and 3 children), so only the
    // user's touch can keep Three closed.
    view.resize(300, 40 * row);
    view.AutoExpand();
    view.AutoExpand();
    EXPECT_FALSE(three->isExpanded());
    EXPECT_TRUE(six->isExpanded());
}
} // namespace test_list_view_ids

#include "app_command_test.h"
#include "NGGlobals.h"
#include "NGListViewDatabases.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"

namespace test_list_view_ids
{
// Adds nothing to the command fixture; it gives the tests that need the plate model loaded a suite
// name of their own.
class DatabaseList : public app_test_env::CommandTest
{
};

TEST_F(DatabaseList, ToolTipNamesTheDatabaseItsTextsAndItsFile)
{
    ASSERT_NE(OpenPlate(), nullptr);
    XJDataManager* data = NGGetDataManager();
    // The null check comes first in the condition, and a count above zero makes index 0 valid on
    // the next line.
    ASSERT_TRUE(data && data->GetDatabases().GetNumItems() > 0);
    XJDatabase* database = data->GetDatabases()[0];
    XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_TRUE(meta);
    // The folder differs from machine to machine, so the expected path is taken from the database
    // and only its ending is fixed.
    const QString file = QString::fromUtf8(~database->GetFileNames()[0]);
    EXPECT_TRUE(file.endsWith("plate.xjf"));
    // Texts of nothing but white space must leave no empty line: title "  " with description "Only
    // text" gives the file name, that text and the path, three lines in all.
    struct Case
    {
        const char* title;
        const char* description;
        QString expected;
    } cases[] = {
        {"", " \t\r\n", "plate.xjf\n" + file},
        {"Plate", "", "plate.xjf\nPlate\n" + file},
        {"Plate", "A bent plate", "plate.xjf\nPlate\nA bent plate\n" + file},
        {"  ", "Only text", "plate.xjf\nOnly text\n" + file},
    };
    for (const Case& c : cases)
    {
        // The texts are changed in the live metadata between calls, so a tool tip remembered from
        // the case before would fail.
        meta->m_sAnalysisTitle = XJString(c.title);
        meta->m_sAnalysisDescription = XJString(c.description);
        EXPECT_EQ(NGListViewDatabases::ToolTipText(database->GetID()), c.expected) << c.title;
    }
    // A database the data manager does not hold has no tool tip.
    EXPECT_EQ(NGListViewDatabases::ToolTipText(database->GetID() + 1000), QString());
}
} // namespace test_list_view_ids

#include "workspace_recorder.h"

#include <QAction>
#include <QMenu>

namespace test_list_view_ids
{
// Replaces the step that shows the menu, so a test can read the entries and pick one without a
// user. Open goes in through the slot, and ExecMenu answers with the action named by choose.
class MenuList : public NGListViewDatabases
{
  public:
    MenuList() : NGListViewDatabases(nullptr, "m_pListViewDatabases") {}
    // Path of the entry to pick, with ">" between menu levels and without the entry's own check
    // mark. A text that matches no entry, such as the empty one, picks nothing.
    QString choose;
    // Grows with each menu opened; a test that wants one menu's entries clears it first.
    QStringList shown;
    void Open(QTreeWidgetItem* item) { slotContextMenuRequested(item, QPoint(), 0); }

  protected:
    // The returned action stands for the user's click, and null for a menu closed without a
    // choice.
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        QAction* found = nullptr;
        // The function calls itself for submenus, which a lambda held in an auto variable could
        // not do by its own name.
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* m, const QString& path)
        {
            for (QAction* a : m->actions())
            {
                if (a->isSeparator())
                    continue;
                // A checked entry is recorded with a star, as in "Use In &Cases>Case 1*", so the
                // expected list covers the check state too.
                const QString text = path + a->text() + (a->isChecked() ? "*" : "");
                shown << text;
                // An entry with a submenu is recorded and then walked into, but cannot itself be
                // chosen.
                if (a->menu())
                    walk(a->menu(), text + ">");
                else if (path + a->text() == choose)
                    found = a;
            }
        };
        walk(menu, QString());
        return found;
    }
};

// The menu is opened once with nothing chosen to compare its entries, then once per case to
// compare the commands an entry leads to.
TEST_F(DatabaseList, ContextMenuEntriesAndTheCommandsTheyRun)
{
    ASSERT_NE(OpenPlate(), nullptr);
    MenuList list;
    list.Refresh();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    QTreeWidgetItem* row = list.topLevelItem(0);
    list.Open(row);
    EXPECT_EQ(list.shown.join("|").toStdString(),
              "Use In &Active Case|Use In A&ll Cases|Use In &Cases|Use In &Cases>Case 1*|"
              "Use In &Cases>Case 2|Use In &Cases>Case 3|Use In &Cases>Case 4|"
              "Add Analysis File...|Remove Analysis File");
    // The lines are expected in this order and with nothing extra; for the active case the select
    // command has to come before the database command.
    struct Case
    {
        const char* entry;
        std::vector<std::string> lines;
    } cases[] = {
        {"Use In &Active Case", {"case activeselect", "case database \"plate.xjf\""}},
        {"Use In A&ll Cases", {"case database \"plate.xjf\" all"}},
        {"Use In &Cases>Case 3", {"case database \"plate.xjf\""}},
        {"Remove Analysis File", {"database delete \"plate.xjf\""}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case, made before the menu opens, so its lines are those of this
        // case alone.
        workspace_recorder::Recorder recorder;
        list.choose = c.entry;
        list.Open(row);
        EXPECT_EQ(recorder.lines, c.lines) << c.entry;
    }
    // Over the empty area only a file can be added.
    list.shown.clear();
    // With no entry chosen, the menu is only listed and no command follows from it.
    list.choose.clear();
    list.Open(nullptr);
    EXPECT_EQ(list.shown.join("|").toStdString(), "Add Analysis File...");
}
} // namespace test_list_view_ids

namespace test_list_view_ids
{
TEST(ListViewIds, CheckRowsKeepTheirStateAndShareTheIdOperations)
{
    APP_TEST_REQUIRE_APP();
    NGListView view(nullptr, "pView");
    NGListViewItem* group = new NGListViewItem(256, &view, "Views");
    NGCheckListItem* a = new NGCheckListItem(1, group, "A");
    NGCheckListItem* b = new NGCheckListItem(2, group, "B");
    // A plain Qt row inside the group: the id operations below have to step over it, as it has no
    // id part.
    QTreeWidgetItem* foreign = new QTreeWidgetItem(group, QStringList("other"));
    EXPECT_EQ(group->rtti(), 1001);
    EXPECT_EQ(a->rtti(), 1002);

    // Check state round trip, through the item and through Qt's own state.
    EXPECT_FALSE(a->IsOn());
    a->SetOn(true);
    EXPECT_EQ(a->checkState(0), Qt::Checked);
    EXPECT_TRUE(a->IsOn());
    a->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(a->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(a->text(0), "A");

    // The id part of either kind of row; none for an item of neither kind.
    ASSERT_NE(NGListView::AsItemBase(b), nullptr);
    EXPECT_EQ(NGListView::AsItemBase(b)->GetID(), 2);
    EXPECT_EQ(NGListView::AsItemBase(group)->GetID(), 256);
    EXPECT_EQ(NGListView::AsItemBase(foreign), nullptr);
    EXPECT_EQ(NGListView::AsItemBase(static_cast<QTreeWidgetItem*>(nullptr)), nullptr);
    // The depth counts the rows above an item: B has only the group over it, which gives 1.
    EXPECT_EQ(NGListView::GetItemDepth(b), 1);

    // Check rows are bolded, selected and pruned like plain ones.
    view.SetCurrentByID(group, 2);
    EXPECT_EQ(b->GetFlags(), NGListViewItemBase::kBold);
    EXPECT_TRUE(b->font(0).bold());
    EXPECT_EQ(a->GetFlags(), 0);
    b->setSelected(true);
    XJIntArray ids;
    EXPECT_EQ(view.GetSelectedIDs(group, &ids), 1);
    ASSERT_EQ(ids.GetNumItems(), 1);
    EXPECT_EQ(ids[0], 2);
    // Rows are marked, the ones still wanted are cleared, and the rest are deleted. A is cleared,
    // B keeps its mark and is the one row removed, and the foreign row stays. B's pointer must not
    // be used after this.
    view.MarkStale(1, false);
    a->SetStale(false);
    EXPECT_EQ(view.DeleteStaleItems(), 1);
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(0), a);
    EXPECT_EQ(group->child(1), foreign);
}

TEST(ListViewIds, FlagsKeepOnlyTheStyleBits)
{
    // The id part works without a view or an application, which is why the application is only
    // required further down.
    NGListViewItemBase item(7);
    EXPECT_EQ(item.GetID(), 7);
    EXPECT_EQ(item.GetFlags(), 0);
    EXPECT_EQ(item.GetSortKey(), 0);
    EXPECT_FALSE(item.IsStale());
    EXPECT_FALSE(item.IsUserTouched());
    // 128 and 1024 lie outside the style bits and must be dropped, leaving the italic alone.
    item.SetFlags(NGListViewItemBase::kItalic | 128 | 1024);
    EXPECT_EQ(item.GetFlags(), NGListViewItemBase::kItalic);

    // Flag 1 paints the row grey and bold; flags 0 give back the plain row.
    APP_TEST_REQUIRE_APP();
    NGListView view(nullptr, "pView");
    NGListViewItem* row = new NGListViewItem(3, &view, "Row");
    ASSERT_TRUE(row->SetStyleFlags(NGListViewItemBase::kGreyBold));
    EXPECT_TRUE(row->font(0).bold());
    ASSERT_TRUE(row->data(0, Qt::ForegroundRole).isValid());
    EXPECT_EQ(row->foreground(0).color(), QColor(120, 120, 120));
    ASSERT_TRUE(row->SetStyleFlags(0));
    EXPECT_FALSE(row->font(0).bold());
    // The colour role has to be gone, not set to some default colour, so that the row takes its
    // text colour from the palette again.
    EXPECT_FALSE(row->data(0, Qt::ForegroundRole).isValid());
}

TEST(ListViewIds, SelectedIdsEmptyTheArrayAndCountWithoutOne)
{
    APP_TEST_REQUIRE_APP();
    NGListView view(nullptr, "pView");
    NGListViewItem* group = new NGListViewItem(256, &view, "Views");
    NGListViewItem* a = new NGListViewItem(5, group, "A");
    new NGListViewItem(6, group, "B");
    NGCheckListItem* c = new NGCheckListItem(7, group, "C");
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    // C is selected before A, so a result in the order of selecting would read 7, 5 and fail.
    c->setSelected(true);
    a->setSelected(true);
    // Ids of an earlier selection go; the children's order, not the order
    // of selecting, decides.
    XJIntArray ids(41, 42, 43);
    EXPECT_EQ(view.GetSelectedIDs(group, &ids), 2);
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 7);
    // The array is optional; without one the call still counts.
    EXPECT_EQ(view.GetSelectedIDs(group, nullptr), 2);
    // The top level has no selected child.
    EXPECT_EQ(view.GetSelectedIDs(nullptr, &ids), 0);
    // A count of zero empties the array as well: the 5 and 7 from the call before must not remain.
    EXPECT_EQ(ids.GetNumItems(), 0);
}

TEST_F(DatabaseList, ToolTipOverARowShowsItsDatabaseAndNothingElsewhere)
{
    ASSERT_NE(OpenPlate(), nullptr);
    NGListViewDatabases list(nullptr, "m_pListViewDatabases");
    list.Refresh();
    // The list needs a size and must be shown, or the row rectangles used as mouse positions below
    // would not be real ones.
    list.resize(300, 200);
    list.show();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    ASSERT_NE(list.GetToolTip(), nullptr);
    QTreeWidgetItem* row = list.topLevelItem(0);
    const QString expected = NGListViewDatabases::ToolTipText(NGListView::AsItemBase(row)->GetID());
    // Guards the comparison that follows: two empty strings would be equal and prove nothing.
    ASSERT_TRUE(expected.startsWith("plate.xjf\n"));
    EXPECT_EQ(list.GetToolTip()->maybeTip(list.visualItemRect(row).center()), expected);
    // Below the last row there is no database.
    const QPoint below(5, list.visualItemRect(row).bottom() + 20);
    // Makes sure that the point, 20 pixels under the row, really hits no item.
    ASSERT_EQ(list.itemAt(below), nullptr);
    EXPECT_EQ(list.GetToolTip()->maybeTip(below), QString());
    // A row whose database has gone shows nothing.
    NGListView::AsItemBase(row)->SetID(NGListView::AsItemBase(row)->GetID() + 1000);
    EXPECT_EQ(list.GetToolTip()->maybeTip(list.visualItemRect(row).center()), QString());
}
} // namespace test_list_view_ids
