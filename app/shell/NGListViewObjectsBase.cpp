/*
 * Keeps a tree of class rows and object rows in step with a manager that other code changes.
 * RequestRefresh only sets a flag and asks for a paint; paintEvent then calls Refresh, which
 * updates the class rows, the object rows, the selection marks, the order and the expansion in
 * that sequence. Rows are matched to the model by id through mark and sweep: they are marked
 * stale, those still found in the model lose the mark, and the rest are deleted. Subclasses join
 * in through UpdateItem, UpdateClassItem and UpdateSelection.
 */
#include "NGListViewObjectsBase.h"

#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGObjectKinds.h"
#include "NGPropertiesObject.h"

#include <QHeaderView>

namespace ng_list_view_objects_base
{
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}
} // namespace ng_list_view_objects_base

NGListViewObjectsBase::NGListViewObjectsBase(QWidget* parent, const char* name)
    : NGListView(parent, name), m_pManager(nullptr), m_bRefreshPending(false)
{
    setColumnCount(1);
    setHeaderLabels(QStringList(QString()));
    header()->hide();
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click activates; renaming starts from the keyboard or a
    // click on a selected row.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

NGListViewObjectsBase::~NGListViewObjectsBase() = default;

void NGListViewObjectsBase::RequestRefresh()
{
    // Several requests before a paint cost one refresh, since Qt merges pending updates. A hidden
    // tree gets no paint, so its request stays pending until it is shown.
    m_bRefreshPending = true;
    viewport()->update();
}

void NGListViewObjectsBase::paintEvent(QPaintEvent* event)
{
    if (m_bRefreshPending)
    {
        // Cleared before Refresh, so a request made during the refresh is kept for the next paint.
        // The update() that UpdateSelection asks for then costs a plain repaint and no second
        // refresh.
        m_bRefreshPending = false;
        Refresh();
    }
    NGListView::paintEvent(event);
}

void NGListViewObjectsBase::ReleaseManager()
{
    const QSignalBlocker hold(this);
    m_pManager = nullptr;
    clear();
    RequestRefresh();
}

void NGListViewObjectsBase::Refresh()
{
    // The refresh follows the model and never writes to it: rows it deletes
    // or deselects are no choice of the user's.
    const QSignalBlocker hold(this);
    // Group rows come first because UpdateObjectItems skips a class that has none. The selection
    // needs the object rows, and the sort needs the keys set while both levels were filled.
    UpdateClassItems();
    UpdateObjectItems();
    UpdateSelection();
    SortBySortKey();
    AutoExpand();
}

void NGListViewObjectsBase::UpdateClassItems()
{
    NGObjectClassManager* manager = Manager();
    if (!manager)
    {
        clear();
        return;
    }
    MarkStale(0, false);
    for (int i = 0; i < manager->GetNumObjectClasses(); ++i)
    {
        NGObjectClass* objectClass = manager->GetObjectClass(i);
        if (!objectClass)
            continue;
        NGListViewItem* group = FindChildByID(nullptr, objectClass->GetTypeID());
        if (!group)
        {
            group = new NGListViewItem(
                objectClass->GetTypeID(), this,
                ng_list_view_objects_base::ToQ(NGObjectKindDisplayName(objectClass->GetTypeID())));
            // Groups cannot be selected, so the selection holds object rows only; a click can
            // still make a group the current item.
            group->setFlags(group->flags() & ~Qt::ItemIsSelectable);
        }
        group->SetSortKey(i);
        group->SetStale(false);
    }
    DeleteStaleItems();
}

void NGListViewObjectsBase::UpdateObjectItems()
{
    NGObjectClassManager* manager = Manager();
    if (!manager)
    {
        clear();
        return;
    }
    MarkStale(1, true);
    for (int i = 0; i < manager->GetNumObjectClasses(); ++i)
    {
        NGObjectClass* objectClass = manager->GetObjectClass(i);
        NGListViewItem* group =
            objectClass ? FindChildByID(nullptr, objectClass->GetTypeID()) : nullptr;
        if (!group)
            continue;
        XJIntArray order;
        objectClass->GetDisplayOrder(order);
        const std::unordered_map<int, NGListViewItem*> rows = ChildrenByID(group);
        // The order holds indexes into the class, while k is the place on the screen: with the
        // order 2, 0, 1 the object at index 2 gets sort key 0 and comes first.
        for (int k = 0; k < order.GetNumItems(); ++k)
        {
            NGPropertiesObject* object = objectClass->GetPropertiesObject(order[k]);
            if (!object)
                continue;
            const QString name = ng_list_view_objects_base::ToQ(object->GetName());
            auto found = rows.find(object->GetID());
            NGListViewItem* item = found == rows.end() ? nullptr : found->second;
            if (item)
            {
                if (item->text(0) != name)
                    item->setText(0, name);
            }
            else
            {
                item = new NGListViewItem(object->GetID(), group, name);
                if (objectClass->CanRename())
                    item->setFlags(item->flags() | Qt::ItemIsEditable);
            }
            item->SetStale(false);
            item->SetSortKey(k);
            UpdateItem(objectClass, object, item);
        }
        UpdateClassItem(objectClass, group);
    }
    DeleteStaleItems();
}

void NGListViewObjectsBase::UpdateItem(NGObjectClass*, NGPropertiesObject*, NGListViewItem*) {}

void NGListViewObjectsBase::UpdateClassItem(NGObjectClass*, NGListViewItem*) {}

void NGListViewObjectsBase::UpdateSelection()
{
    NGObjectClassManager* manager = Manager();
    if (!manager)
        return;
    // The marks go on the rows themselves: no selection change is reported
    // and nothing goes back into the model.
    const QSignalBlocker block(selectionModel());
    for (int i = 0; i < manager->GetNumObjectClasses(); ++i)
    {
        NGObjectClass* objectClass = manager->GetObjectClass(i);
        NGListViewItem* group =
            objectClass ? FindChildByID(nullptr, objectClass->GetTypeID()) : nullptr;
        if (!group)
            continue;
        const std::unordered_map<int, NGListViewItem*> rows = ChildrenByID(group);
        for (int k = 0; k < objectClass->GetNumPropertiesObjects(); ++k)
        {
            auto found = rows.find(objectClass->GetPropertiesObject(k)->GetID());
            NGListViewItem* item = found == rows.end() ? nullptr : found->second;
            const bool selected = objectClass->GetPropertiesObject(k)->IsSelected();
            if (item && item->isSelected() != selected)
                item->setSelected(selected);
        }
    }
    // The blocked selection model tells the view nothing, so the repaint has to be asked for here.
    viewport()->update();
}

NGObjectClass* NGListViewObjectsBase::GetGroupClass(QTreeWidgetItem* item) const
{
    NGObjectClassManager* manager = Manager();
    if (!item || !manager)
        return nullptr;
    // A top-level row has no parent to give, so it stands for its own group. A group's id is its
    // class type, which is why FindByType can take it.
    NGListViewItem* group = GetTopLevelParent(item);
    if (!group)
        group = Item(item);
    return group ? manager->FindByType(group->GetID()) : nullptr;
}

NGPropertiesObject* NGListViewObjectsBase::GetPropertiesObject(QTreeWidgetItem* item,
                                                               int* classType) const
{
    if (classType)
        *classType = 0;
    NGListViewItem* row = Item(item);
    // A group row's id is a class type and not an object id, so it must not be looked up as an
    // object.
    if (!row || !item->parent())
        return nullptr;
    NGObjectClass* objectClass = GetGroupClass(item);
    NGPropertiesObject* object =
        objectClass ? objectClass->FindPropertiesObject(row->GetID()) : nullptr;
    if (object && classType)
        *classType = objectClass->GetTypeID();
    return object;
}
