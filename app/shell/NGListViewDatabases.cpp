/*
 * Keeps a flat list with one row per database of the data manager, where a row carries the
 * database's id. Refresh matches rows to databases by that id; the tool tip, the drag and the menu
 * start from the id too and look the database up again, so a row whose database has gone gives no
 * tip, no drag and a menu with just the entry for adding a file. Choices made for a database
 * become workspace commands that carry its name, after a select step where a single case is meant.
 */
#include "NGListViewDatabases.h"

#include "NGDragObject.h"
#include "NGGlobals.h"
#include "NGListViewGlobalObjects.h"
#include "NGObjectClass.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGWorkspaceCommands.h"
#include "NGGlobalOCManager.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"

#include <QDrag>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include <algorithm>

// The tip helper only stores the list's pointer here and first uses it in maybeTip, so it can be
// created while the list is still under construction.
NGListViewDatabases::NGListViewDatabases(QWidget* parent, const char* name)
    : NGListView(parent, name), m_pToolTip(new NGListViewDBToolTip(this))
{
    setColumnCount(2);
    setHeaderLabels(QStringList() << QStringLiteral("Name") << QStringLiteral("Path"));
    header()->hide();
    header()->setStretchLastSection(true);
    setAllColumnsShowFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRootIsDecorated(false);
    setDragEnabled(true);
    connect(this, &NGListView::contextMenuRequested, this,
            &NGListViewDatabases::slotContextMenuRequested);
}

NGListViewDatabases::~NGListViewDatabases()
{
    // The helper is a plain class without a Qt parent, so nothing else in the list's own teardown
    // deletes it.
    delete m_pToolTip;
}

void NGListViewDatabases::Refresh()
{
    // Mark and sweep: the rows are marked stale, the loop clears the mark on those whose database
    // still exists, and DeleteStaleItems drops the rest. Rows are reused rather than rebuilt, so
    // they stay in place. Without a data manager n is 0 and no mark is cleared.
    MarkStale(-1, false);
    XJDataManager* data = NGGetDataManager();
    const int n = data ? data->GetDatabases().GetNumItems() : 0;
    for (int i = 0; i < n; ++i)
    {
        XJDatabase* database = data->GetDatabases()[i];
        if (!database)
            continue;
        NGListViewItem* item = FindChildByID(nullptr, database->GetID());
        const QString name = QString::fromLatin1(~database->GetName());
        if (!item)
        {
            item = new NGListViewItem(database->GetID(), this, name);
            item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
        }
        else if (item->text(0) != name)
            item->setText(0, name);
        // The position in the data manager's array is the sort key, so the rows follow that order
        // even when a new row was appended at the end. Null entries only leave gaps in the keys.
        item->SetSortKey(i);
        item->SetStale(false);
    }
    DeleteStaleItems();
    SortBySortKey();
    // A short list stays short: at most 90 pixels of rows.
    int rows = 0;
    // A row that is not laid out has an empty rectangle; counting it as at least 1 keeps the sum
    // from being zero or negative.
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows += std::max(1, visualItemRect(topLevelItem(i)).height());
    const int last =
        topLevelItemCount() > 0
            ? std::max(1, visualItemRect(topLevelItem(topLevelItemCount() - 1)).height())
            : 16;
    // Room for three rows at least, but never above 90: one row of 20 pixels gives max(20, 60) =
    // 60, six such rows give min(90, 120) = 90, and an empty list gives 3 * 16 = 48.
    rows = std::min(90, std::max(rows, 3 * last));
    // The maximum height of a widget includes its frame, hence the frame width for the top and the
    // bottom edge.
    setMaximumHeight(2 * frameWidth() + rows);
    updateGeometry();
}

NGDragObject* NGListViewDatabases::dragObject()
{
    NGListViewItem* item = Item(currentItem());
    XJDatabase* database =
        item ? NGListViewGlobalObjects::FindDatabaseByID(NGGetDataManager(), item->GetID())
             : nullptr;
    // The payload carries the name besides the id because the commands run on a drop find the
    // database by name.
    return database ? new NGDragDatabase(database->GetID(), database->GetName()) : nullptr;
}

void NGListViewDatabases::startDrag(Qt::DropActions)
{
    NGDragObject* data = dragObject();
    if (!data)
        return;
    QDrag* drag = new QDrag(this);
    // The drag takes ownership of the data, and Qt deletes the drag object after the drag has
    // ended, so neither is deleted here.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

namespace ng_list_view_databases
{
// Blank: empty or only blanks, tabs, carriage returns and line feeds.
bool IsBlank(const XJString& text)
{
    for (const char* c = ~text; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}
} // namespace ng_list_view_databases

QString NGListViewDatabases::ToolTipText(int databaseID)
{
    using ng_list_view_databases::IsBlank;
    const XJDatabase* database =
        NGListViewGlobalObjects::FindDatabaseByID(NGGetDataManager(), databaseID);
    if (!database)
        return QString();
    QString text = QString::fromUtf8(~database->GetName());
    if (const XJDatabaseMetaData* meta = database->GetMetaData())
    {
        if (!IsBlank(meta->m_sAnalysisTitle))
            text += QStringLiteral("\n") + QString::fromUtf8(~meta->m_sAnalysisTitle);
        if (!IsBlank(meta->m_sAnalysisDescription))
            text += QStringLiteral("\n") + QString::fromUtf8(~meta->m_sAnalysisDescription);
    }
    if (database->GetFileNames().GetNumItems() > 0)
        text += QStringLiteral("\n") + QString::fromUtf8(~database->GetFileNames()[0]);
    return text;
}

bool NGListViewDatabases::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return NGListView::viewportEvent(event);
    // The event was sent to the viewport, so its position is already in the viewport coordinates
    // that itemAt expects.
    m_pToolTip->maybeTip(static_cast<QHelpEvent*>(event)->pos());
    return true;
}

QString NGListViewDBToolTip::maybeTip(const QPoint& pos)
{
    QTreeWidgetItem* item = m_pList->itemAt(pos);
    const NGListViewItemBase* row =
        item && item->treeWidget() == m_pList ? NGListView::AsItemBase(item) : nullptr;
    const QString text = row ? NGListViewDatabases::ToolTipText(row->GetID()) : QString();
    // An empty text covers both a point without a row and a row whose database has gone; hiding
    // removes a tip left over from the row before. Text that is not empty implies a valid item for
    // the rectangle below.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(m_pList->viewport()->mapToGlobal(pos), text, m_pList->viewport(),
                           m_pList->visualItemRect(item));
    return text;
}

QAction* NGListViewDatabases::ExecMenu(QMenu* menu, const QPoint& pos)
{
    return menu->exec(pos);
}

void NGListViewDatabases::slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& globalPos,
                                                   int)
{
    NGListViewItem* row = Item(item);
    const XJDatabase* database =
        row ? NGListViewGlobalObjects::FindDatabaseByID(NGGetDataManager(), row->GetID())
            : nullptr;
    NGViewCaseManager* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    QMenu menu(this);
    QAction* active = nullptr;
    QAction* all = nullptr;
    QAction* remove = nullptr;
    std::vector<std::pair<QAction*, int>> caseEntries;
    if (database)
    {
        active = menu.addAction(tr("Use In &Active Case"));
        all = menu.addAction(tr("Use In A&ll Cases"));
        QMenu* sub = menu.addMenu(tr("Use In &Cases"));
        const int n = cases ? cases->GetNumViewCases() : 0;
        for (int i = 0; i < n; ++i)
            if (NGViewCase* c = cases->GetViewCase(i))
            {
                QAction* entry = sub->addAction(QString::fromUtf8(~c->GetName()));
                entry->setCheckable(true);
                entry->setChecked(c->GetDatabaseID() == database->GetID());
                // The case is remembered by id, not by pointer, since it may be deleted while the
                // menu is open.
                caseEntries.emplace_back(entry, c->GetID());
            }
        sub->menuAction()->setEnabled(!caseEntries.empty());
    }
    menu.addSeparator();
    QAction* add = menu.addAction(tr("Add Analysis File..."));
    if (database)
        remove = menu.addAction(tr("Remove Analysis File"));
    QAction* chosen = ExecMenu(&menu, globalPos);
    // Past this test chosen is not null, so it cannot equal active, all or remove when those
    // stayed null for want of a database.
    if (!chosen)
        return;
    if (chosen == add)
    {
        NGAskAddFile();
        return;
    }
    // The database may have gone while the menu was open.
    database = row ? NGListViewGlobalObjects::FindDatabaseByID(NGGetDataManager(), row->GetID())
                   : nullptr;
    if (!database)
        return;
    const XJString name = database->GetName();
    if (chosen == active)
    {
        // The database command names no case and works on the selected one, so the active case has
        // to be selected first.
        if (NGWorkspaceCommands::Run("case activeselect") < 512)
            NGWorkspaceCommands::Run("case database", name);
    }
    else if (chosen == all)
        NGWorkspaceCommands::Run("case database", name, true);
    else if (chosen == remove)
        NGWorkspaceCommands::Run("database delete", name);
    else
        for (const auto& entry : caseEntries)
            if (entry.first == chosen)
            {
                // For a single case the selection goes through the class object, by the id stored
                // with the menu entry; without that object no command is run.
                NGObjectClass* caseClass =
                    NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
                if (caseClass && caseClass->SelectObjectByID(entry.second, false) < 512)
                    NGWorkspaceCommands::Run("case database", name);
            }
}
