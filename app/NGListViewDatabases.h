// The list of the project's analysis files (databases) on the workspace's
// first page: one row per database, kept in place when refreshed, and the
// drag source of databases dropped on views and cases.
#ifndef NGLISTVIEWDATABASES_H
#define NGLISTVIEWDATABASES_H

#include "NGListView.h"

class NGDragObject;

class NGListViewDatabases : public NGListView
{
    Q_OBJECT
  public:
    NGListViewDatabases(QWidget* parent, const char* name);
    ~NGListViewDatabases() override;

    void Refresh();
    // The drag object of the current row, or null.
    NGDragObject* dragObject();

  protected:
    void startDrag(Qt::DropActions actions) override;
};

#endif
