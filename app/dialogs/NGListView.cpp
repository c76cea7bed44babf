/*
 * Extends Qt's tree with rows that carry an id, a sort key, style flags and marks, so that a model
 * can refill it in place: mark rows stale, clear the mark on those still wanted, delete the rest
 * and sort. AsItemBase leads from a Qt item to that extra part, and the static helpers build on it
 * to serve plain and check rows alike. Expand and collapse signals record the user's touch, which
 * AutoExpand respects. Menu entries are stored with a callback, which RunMenuAction looks up by
 * the action's pointer.
 */
#include "NGListView.h"

#include <QHeaderView>
#include <QMenu>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

// The kRtti passed to Qt as the item type is what AsItemBase recognises the row by, so every
// constructor has to pass it.
NGListViewItem::NGListViewItem(int id, NGListView* view, const QString& text)
    : NGListViewItemBase(id), QTreeWidgetItem(view, kRtti)
{
    setText(0, text);
}

NGListViewItem::NGListViewItem(int id, NGListViewItem* parent, const QString& text)
    : NGListViewItemBase(id), QTreeWidgetItem(parent, kRtti)
{
    setText(0, text);
}

bool NGListViewItem::SetStyleFlags(int flags)
{
    return NGListView::SetItemStyle(this, flags);
}

int NGListViewItem::GetDepth() const
{
    return NGListView::GetItemDepth(this);
}

namespace ng_list_view
{
// Rows of either kind go by their sort keys; anything else by text.
bool SortsBefore(const QTreeWidgetItem& item, const QTreeWidgetItem& other)
{
    const NGListViewItemBase* a = NGListView::AsItemBase(&item);
    const NGListViewItemBase* b = NGListView::AsItemBase(&other);
    // Both rows must be of our kinds for the keys to count; a mixed pair is compared by text.
    if (a && b)
        return a->GetSortKey() < b->GetSortKey();
    // The qualified name calls Qt's own comparison directly. A plain item < other would go through
    // the virtual operator back into this function without end.
    return item.QTreeWidgetItem::operator<(other);
}

void SetUpCheckItem(QTreeWidgetItem* item, const QString& text, NGCheckListItem::CheckType kind)
{
    item->setText(0, text);
    Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
    // With this flag Qt works out the box from the children: checked, unchecked or partly checked.
    if (kind == NGCheckListItem::kCheckBoxController)
        flags |= Qt::ItemIsAutoTristate;
    item->setFlags(flags);
    // Qt draws a box only for an item that has a check state, so the flag alone would show none.
    item->setCheckState(0, Qt::Unchecked);
}
} // namespace ng_list_view

bool NGListViewItem::operator<(const QTreeWidgetItem& other) const
{
    return ng_list_view::SortsBefore(*this, other);
}

NGCheckListItem::NGCheckListItem(int id, NGListView* view, const QString& text, CheckType kind)
    : NGListViewItemBase(id), QTreeWidgetItem(view, kRtti)
{
    ng_list_view::SetUpCheckItem(this, text, kind);
}

NGCheckListItem::NGCheckListItem(int id, QTreeWidgetItem* parent, const QString& text,
                                 CheckType kind)
    : NGListViewItemBase(id), QTreeWidgetItem(parent, kRtti)
{
    ng_list_view::SetUpCheckItem(this, text, kind);
}

bool NGCheckListItem::SetStyleFlags(int flags)
{
    return NGListView::SetItemStyle(this, flags);
}

bool NGCheckListItem::operator<(const QTreeWidgetItem& other) const
{
    return ng_list_view::SortsBefore(*this, other);
}

// Tests the Qt type number instead of using dynamic_cast. A class derived from NGListViewItem
// keeps type 1001 and is found too. The cast goes through the concrete class because the row's two
// bases lie at different addresses in it.
NGListViewItemBase* NGListView::AsItemBase(QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    if (item->type() == NGListViewItem::kRtti)
        return static_cast<NGListViewItem*>(item);
    if (item->type() == NGCheckListItem::kRtti)
        return static_cast<NGCheckListItem*>(item);
    return nullptr;
}

const NGListViewItemBase* NGListView::AsItemBase(const QTreeWidgetItem* item)
{
    return AsItemBase(const_cast<QTreeWidgetItem*>(item));
}

bool NGListView::SetItemStyle(QTreeWidgetItem* it, int flags)
{
    NGListViewItemBase* item = AsItemBase(it);
    // SetFlags stores masked flags, so the comparison needs masked ones too. For example 130
    // becomes 2 (kBold); unmasked it would differ from the stored 2 on each call and the font
    // would be set again for nothing.
    flags &= NGListViewItemBase::kAllStyleFlags;
    if (!item || flags == item->GetFlags())
        return false;
    item->SetFlags(flags);
    // Starts from the tree's font and not the row's, so that nothing of an earlier style is left
    // over. A row outside a tree gets the application's default font.
    QFont font = it->treeWidget() ? it->treeWidget()->font() : QFont();
    font.setBold((flags & (NGListViewItemBase::kGreyBold | NGListViewItemBase::kBold)) != 0);
    font.setItalic((flags & NGListViewItemBase::kItalic) != 0);
    font.setUnderline((flags & NGListViewItemBase::kUnderline) != 0);
    font.setOverline((flags & NGListViewItemBase::kOverline) != 0);
    font.setStrikeOut((flags & NGListViewItemBase::kStrikeOut) != 0);
    font.setFixedPitch((flags & NGListViewItemBase::kFixedPitch) != 0);
    it->setFont(0, font);
    // An empty variant removes the row's own colour, which brings back the palette's text colour;
    // setting a fixed black would ignore the palette.
    if (flags & NGListViewItemBase::kGreyBold)
        it->setForeground(0, QBrush(QColor(120, 120, 120)));
    else
        it->setData(0, Qt::ForegroundRole, QVariant());
    return true;
}

int NGListView::GetItemDepth(const QTreeWidgetItem* item)
{
    int depth = 0;
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        ++depth;
    return depth;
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

// A check row at the top also gives null, because Item accepts plain rows only.
NGListViewItem* NGListView::GetTopLevelParent(QTreeWidgetItem* item)
{
    if (!item || !item->parent())
        return nullptr;
    while (item->parent())
        item = item->parent();
    return Item(item);
}

// Looks at direct children only and skips check rows. Each call is a linear search; ChildrenByID
// builds a map for repeated lookups.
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

int NGListView::GetSelectedIDs(QTreeWidgetItem* parent, XJIntArray* ids) const
{
    // A reused array must not carry ids of an earlier selection.
    if (ids)
        ids->SetSize(0);
    // The count does not depend on ids, so passing null just counts. Check rows are included here,
    // unlike in FindChildByID.
    int count = 0;
    const int n = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < n; ++i)
    {
        QTreeWidgetItem* child = parent ? parent->child(i) : topLevelItem(i);
        NGListViewItemBase* item = AsItemBase(child);
        if (item && child->isSelected())
        {
            ++count;
            if (ids)
                ids->Add(item->GetID());
        }
    }
    return count;
}

namespace ng_list_view
{
// Visits a parent before its children, at depth + 1. The callback must not add or delete items,
// since the walk goes on by child index; DeleteStaleItems therefore collects first and deletes
// afterwards.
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

// MarkStale(1, true), for example, marks children and grandchildren and leaves the top-level
// groups alone, while MarkStale(1, false) marks the children only.
void NGListView::MarkStale(int depth, bool fromDepth)
{
    ng_list_view::ForEachItem(this,
                              [&](QTreeWidgetItem* it, int d)
                              {
                                  if (NGListViewItemBase* item = AsItemBase(it))
                                      if (depth < 0 || d == depth || (fromDepth && d > depth))
                                          item->SetStale(true);
                              });
}

int NGListView::DeleteStaleItems()
{
    std::vector<QTreeWidgetItem*> stale;
    // Parents first: a stale parent takes its children with it.
    ng_list_view::ForEachItem(this,
                              [&](QTreeWidgetItem* it, int)
                              {
                                  NGListViewItemBase* item = AsItemBase(it);
                                  if (!item || !item->IsStale())
                                      return;
                                  // A row below a stale ancestor is left out, because deleting the
                                  // ancestor deletes it as well and a second delete would hit
                                  // freed memory. A stale group with three stale children
                                  // therefore counts as one in the result.
                                  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent())
                                  {
                                      NGListViewItemBase* pi = AsItemBase(p);
                                      if (pi && pi->IsStale())
                                          return;
                                  }
                                  stale.push_back(it);
                              });
    for (QTreeWidgetItem* it : stale)
        delete it;
    return static_cast<int>(stale.size());
}

// The selection is copied first, so deselecting does not disturb the loop. With a null keep no row
// counts as inside and all are deselected.
void NGListView::DeselectOutside(QTreeWidgetItem* keep)
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (QTreeWidgetItem* it : selected)
    {
        bool inside = false;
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
        QTreeWidgetItem* child = parent ? parent->child(i) : topLevelItem(i);
        NGListViewItemBase* item = AsItemBase(child);
        if (!item)
            continue;
        // Just the bold bit changes; italic, grey and the other flags stay. If no child has the
        // id, all of them lose bold.
        const int flags = item->GetID() == id ? (item->GetFlags() | NGListViewItemBase::kBold)
                                              : (item->GetFlags() & ~NGListViewItemBase::kBold);
        SetItemStyle(child, flags);
    }
}

void NGListView::SortBySortKey()
{
    // sortItems moves the items it has; none are made or deleted.
    sortItems(0, Qt::AscendingOrder);
}

// Opens groups step by step until the viewport is full. Example: a 200 pixel viewport with 20
// pixel rows fits 10. With 3 closed groups of 4, 2 and 5 children, the one with 2 opens first (5
// rows shown), then the one with 4 (9 rows), and the one with 5 stays closed because only 1 row is
// left.
void NGListView::AutoExpand()
{
    if (topLevelItemCount() == 0)
        return;
    // The first row's height stands for all rows. A row without a visible rectangle has height 0,
    // and the return below also prevents a division by zero.
    const int rowHeight = visualItemRect(topLevelItem(0)).height();
    if (rowHeight < 1)
        return;
    int shownRows = 0;
    std::vector<QTreeWidgetItem*> candidates;
    ng_list_view::ForEachItem(
        this,
        [&](QTreeWidgetItem* it, int)
        {
            // A row takes up space only if all its ancestors are open.
            bool shown = true;
            for (QTreeWidgetItem* p = it->parent(); p && shown; p = p->parent())
                shown = p->isExpanded();
            if (shown)
                ++shownRows;
            NGListViewItemBase* item = AsItemBase(it);
            // Groups inside closed groups are collected too; sorting by depth puts their parents
            // ahead of them.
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
                         const int da = GetItemDepth(a), db = GetItemDepth(b);
                         return da != db ? da < db : a->childCount() < b->childCount();
                     });
    // setExpanded emits itemExpanded at once. Without this flag slotExpandedOrCollapsed would mark
    // these groups as touched by the user, and a later AutoExpand would pass them over.
    m_bAutoExpanding = true;
    for (QTreeWidgetItem* it : candidates)
    {
        // The first group that does not fit ends the loop, even if a deeper one further on would
        // fit.
        if (shownRows >= fit || it->childCount() > fit - shownRows)
            break;
        it->setExpanded(true);
        shownRows += it->childCount();
    }
    m_bAutoExpanding = false;
}

// Any expansion or collapse outside AutoExpand counts as the user's, including a setExpanded call
// from other code.
void NGListView::slotExpandedOrCollapsed(QTreeWidgetItem* item)
{
    if (m_bAutoExpanding)
        return;
    if (NGListViewItemBase* it = AsItemBase(item))
        it->SetUserTouched(true);
}

void NGListView::slotCustomContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = itemAt(pos);
    // The position arrives in viewport coordinates and goes out in global ones, ready for a menu.
    // A click on empty space sends a null item and column -1.
    emit contextMenuRequested(item, viewport()->mapToGlobal(pos), item ? columnAt(pos.x()) : -1);
}

void NGListView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Return that ends a rename in place comes up from its editor: it
    // accepts the name and must not act on the row as well.
    if (enter && state() == QAbstractItemView::EditingState && !hasFocus())
    {
        event->ignore();
        return;
    }
    // The key is not passed on to Qt once returnPressed is emitted. Without a current row it takes
    // the normal path.
    if (enter && currentItem())
    {
        emit returnPressed(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QAction* NGListView::AddAction(QMenu* menu, const QString& text, std::function<void()> run)
{
    QAction* action = menu->addAction(text);
    // The action belongs to the menu, and only its pointer is kept here. The step must be run
    // before the menu is deleted, and the entries cleared with it.
    m_actions.emplace_back(action, std::move(run));
    return action;
}

void NGListView::RunMenuAction(QAction* action)
{
    if (!action)
        return;
    for (auto& entry : m_actions)
        if (entry.first == action)
        {
            // The list may be cleared with the menu; keep the step alive.
            std::function<void()> run = entry.second;
            run();
            return;
        }
}

// Blocks until the menu closes. A subclass can override this to supply the chosen action in
// another way.
QAction* NGListView::ExecMenu(QMenu* menu, const QPoint& pos)
{
    return menu->exec(pos);
}
