/*
 * Lets the user pick one result of a database from a tree, limited to a given set of ids. The
 * constructor looks up the database, fills the tree, selects the current result and sets a title
 * that suits the kind. After the dialog is accepted the caller reads the choice with
 * GetSelectedResultID.
 */
#include "NGResultSelectionDialog.h"

#include "NGListViewResults.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOGlobals.h"

#include <QBoxLayout>
#include <QPushButton>

// Returns the data manager's own pointer, or null for a negative id, an unknown id or a missing
// manager. The list may hold null entries, which are stepped over.
XJDatabase* NGFindDatabaseByID(int id)
{
    XJDataManager* manager = XJAPIGetDataManager();
    if (!manager || id < 0)
        return nullptr;
    const XJDatabaseINPArray& databases = manager->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] && databases[i]->GetID() == id)
            return databases[i];
    return nullptr;
}

// CustomizeWindowHint keeps just the listed window parts, so no close button is asked for in the
// title bar.
NGResultSelectionDialog::NGResultSelectionDialog(int kind, int databaseID, int currentResultID,
                                                 const XJIntArray& allowedIDs, QWidget* parent,
                                                 const char* name)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    m_pVBoxLayout = new QVBoxLayout(this);
    m_pVBoxLayout->setObjectName(QStringLiteral("m_pVBoxLayout"));
    m_pVBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_pListView = new NGListViewResultsSelection(-1, this, "m_pListView");
    m_pVBoxLayout->addWidget(m_pListView);
    m_pHBoxLayout = new QHBoxLayout();
    m_pHBoxLayout->setObjectName(QStringLiteral("m_pHBoxLayout"));
    m_pHBoxLayout->addStretch();
    m_pOKButton = new QPushButton(tr("OK"), this);
    m_pOKButton->setObjectName(QStringLiteral("m_pOKButton"));
    m_pCancelButton = new QPushButton(tr("Cancel"), this);
    m_pCancelButton->setObjectName(QStringLiteral("m_pCancelButton"));
    m_pHBoxLayout->addWidget(m_pOKButton);
    m_pHBoxLayout->addWidget(m_pCancelButton);
    m_pVBoxLayout->addLayout(m_pHBoxLayout);
    connect(m_pOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // An id no database has leaves the tree empty.
    if (const XJDatabase* database = NGFindDatabaseByID(databaseID))
        m_pListView->AddResultItems(kind, database->GetMetaData(), &allowedIDs);
    // Has to follow the filling, as there is nothing to select in an empty tree. If a row was
    // selected, it is scrolled into view.
    m_pListView->SelectResult(currentResultID);
    const QList<QTreeWidgetItem*> chosen = m_pListView->selectedItems();
    if (!chosen.isEmpty())
        m_pListView->scrollToItem(chosen.first());

    // Kind 2 is displacement, 0 is scalar, and any other value counts as vector.
    if (kind == 2)
        setWindowTitle(tr("Select a displacement result"));
    else if (kind != 0)
        setWindowTitle(tr("Select a vector result"));
    else
        setWindowTitle(tr("Select a scalar result"));
}

// Selected rows that are not results, such as a grouping row, are passed over. -1 means that no
// result is selected, so callers must test for it even after OK.
int NGResultSelectionDialog::GetSelectedResultID() const
{
    const QList<QTreeWidgetItem*> chosen = m_pListView->selectedItems();
    for (QTreeWidgetItem* item : chosen)
        if (auto* result = dynamic_cast<NGResultItem*>(item))
            return result->GetID();
    return -1;
}
