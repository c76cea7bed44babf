// The list of the project's analysis files (databases) on the workspace's
// first page: one row per database, kept in place when refreshed, and the
// drag source of databases dropped on views and cases.
#ifndef NGLISTVIEWDATABASES_H
#define NGLISTVIEWDATABASES_H

#include "NGListView.h"

class NGDragObject;
class QMenu;

class NGListViewDatabases : public NGListView
{
    Q_OBJECT
  public:
    NGListViewDatabases(QWidget* parent, const char* name);
    ~NGListViewDatabases() override;

    void Refresh();
    // The drag object of the current row, or null.
    NGDragObject* dragObject();
    // The tool tip of the row of a database: its name, then the analysis
    // title and description when not blank and its first file; empty when
    // the data manager holds no database with the id.
    static QString ToolTipText(int databaseID);

  protected slots:
    // The database's menu: use it in the active case, in all cases or in
    // one case, add another file, remove this one.
    void slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& globalPos, int column);

  protected:
    // Runs the menu; tests choose an entry instead.
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& pos);
    void startDrag(Qt::DropActions actions) override;
    bool viewportEvent(QEvent* event) override;
};

#endif
