// The list of the project's analysis files (databases) on the workspace's
// first page: one row per database, kept in place when refreshed, and the
// drag source of databases dropped on views and cases.
#ifndef NGLISTVIEWDATABASES_H
#define NGLISTVIEWDATABASES_H

#include "NGListView.h"

class NGDragObject;
class NGListViewDatabases;
class QMenu;

// The database list's tool tip: the text of ToolTipText over the row under
// the point.
class NGListViewDBToolTip
{
  public:
    explicit NGListViewDBToolTip(NGListViewDatabases* list) : m_pList(list) {}
    virtual ~NGListViewDBToolTip() = default;
    // Shows the tip of the row at the viewport point and returns its text;
    // hides any tip and returns an empty text where no database row is.
    virtual QString maybeTip(const QPoint& pos);

  private:
    NGListViewDatabases* m_pList;
};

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
    NGListViewDBToolTip* GetToolTip() const { return m_pToolTip; }

  protected slots:
    // The database's menu: use it in the active case, in all cases or in
    // one case, add another file, remove this one.
    void slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& globalPos, int column);

  protected:
    // Runs the menu; tests choose an entry instead.
    QAction* ExecMenu(QMenu* menu, const QPoint& pos) override;
    void startDrag(Qt::DropActions actions) override;
    bool viewportEvent(QEvent* event) override;

  private:
    NGListViewDBToolTip* m_pToolTip;
};

#endif
