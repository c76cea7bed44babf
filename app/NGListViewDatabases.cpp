#include "NGListViewDatabases.h"

#include "NGDragObject.h"
#include "NGGlobals.h"
#include "NGListViewGlobalObjects.h"

#include "XJODataManager.h"
#include "XJODatabase.h"

#include <QDrag>
#include <QHeaderView>

#include <algorithm>

NGListViewDatabases::NGListViewDatabases(QWidget* parent, const char* name)
    : NGListView(parent, name)
{
    setColumnCount(2);
    setHeaderLabels(QStringList() << QStringLiteral("Name") << QStringLiteral("Path"));
    header()->hide();
    header()->setStretchLastSection(true);
    setAllColumnsShowFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRootIsDecorated(false);
    setDragEnabled(true);
}

NGListViewDatabases::~NGListViewDatabases() = default;

void NGListViewDatabases::Refresh()
{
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
        item->SetSortKey(i);
        item->SetStale(false);
    }
    DeleteStaleItems();
    SortBySortKey();
    // A short list stays short: at most 90 pixels of rows.
    int rows = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows += std::max(1, visualItemRect(topLevelItem(i)).height());
    const int last =
        topLevelItemCount() > 0
            ? std::max(1, visualItemRect(topLevelItem(topLevelItemCount() - 1)).height())
            : 16;
    rows = std::min(90, std::max(rows, 3 * last));
    setMaximumHeight(2 * frameWidth() + rows);
    updateGeometry();
}

NGDragObject* NGListViewDatabases::dragObject()
{
    NGListViewItem* item = Item(currentItem());
    XJDatabase* database =
        item ? NGListViewGlobalObjects::FindDatabaseByID(NGGetDataManager(), item->GetID())
             : nullptr;
    return database ? new NGDragDatabase(database->GetID(), database->GetName()) : nullptr;
}

void NGListViewDatabases::startDrag(Qt::DropActions)
{
    NGDragObject* data = dragObject();
    if (!data)
        return;
    QDrag* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}
