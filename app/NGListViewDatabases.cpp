/*
 * Shows one row per database of the data manager and starts drags that carry a database. Refresh
 * matches rows to databases by id, so rows that remain keep their selection, and then fits the
 * widget's height to the rows. Drag and tool tip take only the id from the row and look the
 * database up again each time, so one that has since gone gives no drag and no tip.
 */
#include "NGListViewDatabases.h"

#include "NGDragObject.h"
#include "NGGlobals.h"
#include "NGListViewGlobalObjects.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"

#include <QDrag>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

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
    // Without a data manager n is 0, so every row stays stale and is deleted below.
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
        // The index as sort key gives the rows the data manager's order.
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
    // At least three rows and at most 90 pixels: with rows of 18 pixels, two databases give 54 and
    // six give 90 instead of 108. An empty list reckons with 16 per row and gets 48.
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
    // setMimeData hands the data over to the QDrag. Offering only a copy means the row stays in
    // the list.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

namespace ng_list_view_databases
{
// Blank: empty or only blanks, tabs, carriage returns and line feeds.
bool IsBlank(const XJString& text)
{
    // A null text counts as blank as well.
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
    QHelpEvent* help = static_cast<QHelpEvent*>(event);
    // An empty text, over blank space or for a database no longer found, hides a tip still
    // showing. The rectangle given to showText ends the tip when the mouse leaves the row.
    NGListViewItem* item = Item(itemAt(help->pos()));
    const QString text = item ? ToolTipText(item->GetID()) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport(), visualItemRect(item));
    return true;
}
