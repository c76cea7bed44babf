// Rows of the workspace trees and of the stored-legends list come out in the
// order their header shows: ascending keys under an ascending sort and
// descending keys under a descending one, at every level, whether the sort
// comes from a header click or from the program. Qt reverses the items' own
// less-than for a descending sort; an item that turned its comparison round
// itself would put the rows back in ascending order under a descending
// header.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCustomLegendsDialog.h"
#include "NGListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace test_list_view_sort_order
{
// The keys of the rows below parent (the top level when null), top down.
std::vector<int> Keys(const QTreeWidget& tree, QTreeWidgetItem* parent)
{
    std::vector<int> keys;
    const int n = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < n; ++i)
    {
        QTreeWidgetItem* item = parent ? parent->child(i) : tree.topLevelItem(i);
        const NGListViewItemBase* base = NGListView::AsItemBase(item);
        keys.push_back(base ? base->GetSortKey() : -1);
    }
    return keys;
}

std::vector<int> Sorted(std::vector<int> keys, bool ascending)
{
    std::sort(keys.begin(), keys.end());
    if (!ascending)
        std::reverse(keys.begin(), keys.end());
    return keys;
}

// A left click on the middle of the header's first section, as a user
// makes it.
void ClickHeader(QTreeWidget& tree)
{
    QHeaderView* header = tree.header();
    const QPoint at(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                    header->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
        QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &event);
    }
}

// A workspace-like tree: plain and check rows mixed at the top level, and a
// group with children, every key given out of order.
class WorkspaceTree
{
  public:
    WorkspaceTree() : view(nullptr, "pSortView")
    {
        view.setHeaderLabels({QStringLiteral("Name")});
        const int top[] = {3, 1, 4, 2};
        for (int k : top)
        {
            QTreeWidgetItem* item =
                k % 2 ? static_cast<QTreeWidgetItem*>(new NGListViewItem(k, &view, "row"))
                      : new NGCheckListItem(k, &view, "check");
            NGListView::AsItemBase(item)->SetSortKey(k);
        }
        group = NGListView::Item(view.topLevelItem(0));
        const int children[] = {20, 50, 10, 40, 30};
        for (int k : children)
            (new NGListViewItem(100 + k, group, "child"))->SetSortKey(k);
    }

    NGListView view;
    NGListViewItem* group = nullptr;
};

TEST(ListViewSortOrder, RowsFollowTheDirectionTheProgramSorts)
{
    APP_TEST_REQUIRE_APP();
    WorkspaceTree tree;
    for (Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder, Qt::DescendingOrder})
    {
        const bool ascending = order == Qt::AscendingOrder;
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        tree.view.sortItems(0, order);
        EXPECT_EQ(Keys(tree.view, nullptr), Sorted({1, 2, 3, 4}, ascending));
        EXPECT_EQ(Keys(tree.view, tree.group), Sorted({10, 20, 30, 40, 50}, ascending));
    }
    // The workspace's own sort, after a descending one, is ascending again.
    tree.view.SortBySortKey();
    EXPECT_EQ(Keys(tree.view, nullptr), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Keys(tree.view, tree.group), (std::vector<int>{10, 20, 30, 40, 50}));
}

TEST(ListViewSortOrder, AHeaderClickedOnceAndTwiceShowsTheOrderItsIndicatorShows)
{
    APP_TEST_REQUIRE_APP();
    WorkspaceTree tree;
    tree.view.setSortingEnabled(true);
    tree.view.resize(300, 300);
    tree.view.show();
    QApplication::processEvents();
    std::vector<Qt::SortOrder> seen;
    for (int click = 0; click < 3; ++click)
    {
        if (click > 0)
            ClickHeader(tree.view);
        const Qt::SortOrder order = tree.view.header()->sortIndicatorOrder();
        seen.push_back(order);
        const bool ascending = order == Qt::AscendingOrder;
        SCOPED_TRACE(click);
        EXPECT_EQ(Keys(tree.view, nullptr), Sorted({1, 2, 3, 4}, ascending));
        EXPECT_EQ(Keys(tree.view, tree.group), Sorted({10, 20, 30, 40, 50}, ascending));
    }
    // Each click turned the direction round.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
}

TEST(ListViewSortOrder, StoredLegendsGoByTheirIndexInBothDirections)
{
    APP_TEST_REQUIRE_APP();
    QTreeWidget list;
    for (int index : {2, 0, 3, 1})
        (new NGCustomLegendsListItem(&list, index))->setText(0, QString::number(9 - index));
    auto indices = [&]
    {
        std::vector<int> out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out.push_back(static_cast<NGCustomLegendsListItem*>(list.topLevelItem(i))->GetIndex());
        return out;
    };
    // The names sort the other way round: only the index counts.
    list.sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2, 3}));
    list.sortItems(0, Qt::DescendingOrder);
    EXPECT_EQ(indices(), (std::vector<int>{3, 2, 1, 0}));
}

} // namespace test_list_view_sort_order
