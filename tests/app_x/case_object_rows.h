// The Objects page's rows and menus and the Anim menu's Play, as the
// window tests use them: a kind's group row, a row found by its kind and
// name, an entry of its context menu chosen as the tree runs a click on
// it, Play pressed.
#pragma once

#include "NGListView.h"
#include "NGListViewViewcaseObjects.h"
#include "NGMainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTreeWidget>

#include <memory>

namespace case_object_rows
{
// The group row of a kind of object; null for none.
inline QTreeWidgetItem* Group(QTreeWidget* tree, int kind)
{
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        if (NGListView::Item(group) && NGListView::Item(group)->GetID() == kind)
            return group;
    }
    return nullptr;
}

// The row of the object named in the group of its kind; null for none.
inline QTreeWidgetItem* Row(QTreeWidget* tree, int kind, const QString& name)
{
    QTreeWidgetItem* group = Group(tree, kind);
    for (int c = 0; group && c < group->childCount(); ++c)
        if (group->child(c)->text(0) == name)
            return group->child(c);
    return nullptr;
}

// The row clicked alone (its object the one selected), then the entry of
// its context menu chosen; false when the menu has no such enabled entry.
inline bool ChooseAlone(NGListViewViewcaseObjects* tree, QTreeWidgetItem* row, const QString& text)
{
    if (!tree || !row)
        return false;
    tree->clearSelection();
    tree->setCurrentItem(row);
    row->setSelected(true);
    std::unique_ptr<QMenu> menu(tree->CreateContextMenu(row));
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->text() == text && action->isEnabled())
        {
            tree->RunMenuAction(action);
            return true;
        }
    return false;
}

// Play from the Anim menu, refreshed as it shows; false when there is none.
inline bool Play(NGMainWindow* window)
{
    for (QAction* action : window->menuBar()->actions())
    {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        emit menu->aboutToShow();
        for (QAction* entry : menu->actions())
            if (entry->text().remove('&') == QLatin1String("Play"))
            {
                entry->trigger();
                return true;
            }
    }
    return false;
}
} // namespace case_object_rows
