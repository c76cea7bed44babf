// The tree of the project's views, cases and plots on the workspace's
// first page: the active view, the active case and the active plot in
// bold, menus on every row, double click to activate, and views, cases and
// databases dragged onto views and cases. Every action runs a command.
#ifndef NGLISTVIEWGLOBALOBJECTS_H
#define NGLISTVIEWGLOBALOBJECTS_H

#include "NGListViewObjectsBase.h"

#include <functional>
#include <utility>
#include <vector>

class NGDragObject;
class QMenu;
class QMimeData;
class XJDatabase;
class XJDataManager;

class NGListViewGlobalObjects : public NGListViewObjectsBase
{
    Q_OBJECT
  public:
    NGListViewGlobalObjects(QWidget* parent, const char* name);
    ~NGListViewGlobalObjects() override;

    void Refresh() override;

    // The drag object of the current row (a view or a case), or null.
    NGDragObject* dragObject();
    // The object row under the position (viewport coordinates) that takes
    // the payload; null when refused. A drag from another program (no
    // source) is never taken.
    NGListViewItem* FindDropTarget(const QMimeData* data, const QPoint& pos, QObject* source,
                                   int* groupType) const;
    // The drop; true when accepted.
    bool HandleDrop(const QMimeData* data, const QPoint& pos, QObject* source);

    // The row's menu; null for an empty area or a row that has none. The
    // actions of the returned menu run through RunMenuAction.
    QMenu* CreateContextMenu(QTreeWidgetItem* item);

    // The first database of the data manager with the id, among all or at
    // the positions listed.
    static XJDatabase* FindDatabaseByID(XJDataManager* manager, int id,
                                        const XJIntArray* positions = nullptr);

  public slots:
    void slotSelectionChanged();
    void slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int column);
    void slotDoubleClicked(QTreeWidgetItem* item);
    void slotReturnPressed(QTreeWidgetItem* item);

  protected:
    void UpdateClassItem(NGObjectClass* objectClass, NGListViewItem* groupItem) override;
    void UpdateSelection() override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void FillViewsMenu(QMenu* menu, NGListViewItem* item);
    void FillCasesMenu(QMenu* menu, NGListViewItem* item);
    void FillPlotsMenu(QMenu* menu, NGListViewItem* item);
};

#endif
