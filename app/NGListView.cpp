/*
 * A tree widget whose rows carry an id, a sort key, style flags and two marks, stale and touched
 * by the user. A refresh can thus update rows in place: MarkStale flags them, the caller clears
 * the flag on rows it still needs, DeleteStaleItems removes the rest and SortBySortKey restores
 * the order. AutoExpand opens rows while they fit the viewport but leaves alone those the user has
 * opened or closed, which the expand and collapse signals record.
 */
#include "NGListView.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

NGListViewItem::NGListViewItem(int id, NGListView* view, const QString& text)
    : QTreeWidgetItem(view), m_iID(id), m_iSortKey(0), m_iStyleFlags(0), m_bStale(false),
      m_bUserTouched(false)
{
    setText(0, text);
}

NGListViewItem::NGListViewItem(int id, NGListViewItem* parent, const QString& text)
    : QTreeWidgetItem(parent), m_iID(id), m_iSortKey(0), m_iStyleFlags(0), m_bStale(false),
      m_bUserTouched(false)
{
    setText(0, text);
}

bool NGListViewItem::SetStyleFlags(int flags)
{
    // Unchanged flags end here, so callers may set them on every refresh without touching the
    // font.
    if (flags == m_iStyleFlags)
        return false;
    m_iStyleFlags = flags;
    // The font is built anew from the tree's own font, so styles from earlier flags do not linger.
    QFont font = treeWidget() ? treeWidget()->font() : QFont();
    font.setBold((flags & (kGreyBold | kBold)) != 0);
    font.setItalic((flags & kItalic) != 0);
    font.setUnderline((flags & kUnderline) != 0);
    font.setOverline((flags & kOverline) != 0);
    font.setStrikeOut((flags & kStrikeOut) != 0);
    font.setFixedPitch((flags & kFixedPitch) != 0);
    setFont(0, font);
    // An invalid QVariant removes the stored colour, so the row falls back to the palette.
    if (flags & kGreyBold)
        setForeground(0, QBrush(Qt::gray));
    else
        setData(0, Qt::ForegroundRole, QVariant());
    return true;
}

int NGListViewItem::GetDepth() const
{
    int depth = 0;
    for (const QTreeWidgetItem* p = parent(); p; p = p->parent())
        ++depth;
    return depth;
}

bool NGListViewItem::operator<(const QTreeWidgetItem& other) const
{
    if (const NGListViewItem* o = dynamic_cast<const NGListViewItem*>(&other))
        return m_iSortKey < o->m_iSortKey;
    return QTreeWidgetItem::operator<(other);
}

NGListView::NGListView(QWidget* parent, const char* name)
    : QTreeWidget(parent), m_bAutoExpanding(false)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemExpanded, this, &NGListView::slotExpandedOrCollapsed);
    connect(this, &QTreeWidget::itemCollapsed, this, &NGListView::slotExpandedOrCollapsed);
    connect(this, &QWidget::customContextMenuRequested, this, &NGListView::slotCustomContextMenu);
}

NGListView::~NGListView() = default;

NGListViewItem* NGListView::GetTopLevelParent(QTreeWidgetItem* item)
{
    // A top-level item has no top-level parent, so it gives null rather than itself.
    if (!item || !item->parent())
        return nullptr;
    while (item->parent())
        item = item->parent();
    return Item(item);
}

NGListViewItem* NGListView::FindChildByID(QTreeWidgetItem* parent, int id) const
{
    const int n = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < n; ++i)
    {
        NGListViewItem* item = Item(parent ? parent->child(i) : topLevelItem(i));
        if (item && item->GetID() == id)
            return item;
    }
    return nullptr;
}

std::unordered_map<int, NGListViewItem*> NGListView::ChildrenByID(QTreeWidgetItem* parent) const
{
    std::unordered_map<int, NGListViewItem*> map;
    const int n = parent ? parent->childCount() : topLevelItemCount();
    map.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (NGListViewItem* item = Item(parent ? parent->child(i) : topLevelItem(i)))
            map.emplace(item->GetID(), item); // the first of an id wins, as in FindChildByID
    return map;
}

// Looks at direct children only and appends, so ids already in the array stay.
void NGListView::GetSelectedChildIDs(QTreeWidgetItem* parent, XJIntArray& ids) const
{
    const int n = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < n; ++i)
    {
        NGListViewItem* item = Item(parent ? parent->child(i) : topLevelItem(i));
        if (item && item->isSelected())
            ids.Add(item->GetID());
    }
}

namespace ng_list_view
{
// Visits the item before its children. The callback must not add or delete rows, as the loops go
// by live child indexes.
template <class F> void ForEachItem(QTreeWidgetItem* item, int depth, F&& f)
{
    f(item, depth);
    for (int i = 0; i < item->childCount(); ++i)
        ForEachItem(item->child(i), depth + 1, f);
}
template <class F> void ForEachItem(QTreeWidget* tree, F&& f)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        ForEachItem(tree->topLevelItem(i), 0, f);
}
} // namespace ng_list_view

// A negative depth marks every row. MarkStale(1, false) marks only the children of top-level rows,
// MarkStale(1, true) also all below them. Marks are only set here, never cleared.
void NGListView::MarkStale(int depth, bool fromDepth)
{
    ng_list_view::ForEachItem(this,
                              [&](QTreeWidgetItem* it, int d)
                              {
                                  if (NGListViewItem* item = Item(it))
                                      if (depth < 0 || d == depth || (fromDepth && d > depth))
                                          item->SetStale(true);
                              });
}

int NGListView::DeleteStaleItems()
{
    // Rows are collected first and deleted after the walk, because deleting shifts the child
    // indexes the walk uses.
    std::vector<QTreeWidgetItem*> stale;
    // Parents first: a stale parent takes its children with it.
    ng_list_view::ForEachItem(this,
                              [&](QTreeWidgetItem* it, int)
                              {
                                  NGListViewItem* item = Item(it);
                                  if (!item || !item->IsStale())
                                      return;
                                  // A row below a stale ancestor is left out, since deleting the
                                  // ancestor deletes it too and a second delete would hit freed
                                  // memory. For a stale row with two stale children the result is
                                  // 1, not 3.
                                  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent())
                                  {
                                      NGListViewItem* pi = Item(p);
                                      if (pi && pi->IsStale())
                                          return;
                                  }
                                  stale.push_back(it);
                              });
    for (QTreeWidgetItem* it : stale)
        delete it;
    return static_cast<int>(stale.size());
}

void NGListView::DeselectOutside(QTreeWidgetItem* keep)
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (QTreeWidgetItem* it : selected)
    {
        bool inside = false;
        // Walks up from the row, so keep itself and everything below it stay selected; a null keep
        // deselects all rows.
        for (QTreeWidgetItem* p = it; p && !inside; p = p->parent())
            inside = p == keep;
        if (!inside)
            it->setSelected(false);
    }
}

void NGListView::SetCurrentByID(QTreeWidgetItem* parent, int id)
{
    const int n = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < n; ++i)
    {
        NGListViewItem* item = Item(parent ? parent->child(i) : topLevelItem(i));
        if (!item)
            continue;
        // Only the bold bit changes. An id that no row has leaves none of them bold.
        const int flags = item->GetID() == id ? (item->GetStyleFlags() | NGListViewItem::kBold)
                                              : (item->GetStyleFlags() & ~NGListViewItem::kBold);
        item->SetStyleFlags(flags);
    }
}

void NGListView::SortBySortKey()
{
    // sortItems moves the items it has; none are made or deleted.
    sortItems(0, Qt::AscendingOrder);
}

void NGListView::AutoExpand()
{
    if (topLevelItemCount() == 0)
        return;
    // The first row's height stands for all rows; the check below also prevents a division by
    // zero.
    const int rowHeight = visualItemRect(topLevelItem(0)).height();
    if (rowHeight < 1)
        return;
    int shownRows = 0;
    std::vector<QTreeWidgetItem*> candidates;
    ng_list_view::ForEachItem(
        this,
        [&](QTreeWidgetItem* it, int)
        {
            // A row counts as shown when all its ancestors are expanded, even if it is scrolled
            // out of view.
            bool shown = true;
            for (QTreeWidgetItem* p = it->parent(); p && shown; p = p->parent())
                shown = p->isExpanded();
            if (shown)
                ++shownRows;
            NGListViewItem* item = Item(it);
            if (item && !it->isExpanded() && it->childCount() > 0 && !item->IsUserTouched())
                candidates.push_back(it);
        });
    const int fit = viewport()->height() / rowHeight;
    if (shownRows >= fit)
        return;
    // Shallowest first, then the one with fewer children; ties keep the
    // tree's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](QTreeWidgetItem* a, QTreeWidgetItem* b)
                     {
                         const int da = Item(a)->GetDepth(), db = Item(b)->GetDepth();
                         return da != db ? da < db : a->childCount() < b->childCount();
                     });
    // setExpanded emits itemExpanded at once; without this flag the slot would mark these rows as
    // touched by the user.
    m_bAutoExpanding = true;
    for (QTreeWidgetItem* it : candidates)
    {
        // Stops at the first row that does not fit instead of trying later ones. With room for 11
        // rows, 4 shown and candidates of 3 and 5 children, the first opens (7 shown) and the
        // second does not, as 5 exceeds the 4 left.
        if (shownRows >= fit || it->childCount() > fit - shownRows)
            break;
        it->setExpanded(true);
        shownRows += it->childCount();
    }
    m_bAutoExpanding = false;
}

void NGListView::slotExpandedOrCollapsed(QTreeWidgetItem* item)
{
    if (m_bAutoExpanding)
        return;
    if (NGListViewItem* it = Item(item))
        it->SetUserTouched(true);
}

void NGListView::slotCustomContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = itemAt(pos);
    // Emitted for empty space too, with a null item and column -1. pos is in viewport coordinates,
    // hence the mapping through the viewport.
    emit contextMenuRequested(item, viewport()->mapToGlobal(pos), item ? columnAt(pos.x()) : -1);
}

void NGListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem())
    {
        emit returnPressed(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
