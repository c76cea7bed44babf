// The tree of the objects of one view case on the workspace's Objects
// page: one group row per object class of the case and one row per object,
// hidden parts and sets in italics, renaming in place, double click to swap
// visibility, and the menus that show, hide and combine parts and sets.
// Every menu step runs a command operation.
#ifndef NGLISTVIEWVIEWCASEOBJECTS_H
#define NGLISTVIEWVIEWCASEOBJECTS_H

#include "NGListViewObjectsBase.h"

#include <functional>
#include <utility>
#include <vector>

class NGSelectRangeDialog;
class NGViewCase;
class QMenu;

class NGListViewViewcaseObjects : public NGListViewObjectsBase
{
    Q_OBJECT
  public:
    NGListViewViewcaseObjects(int viewCaseID, QWidget* parent, const char* name);
    ~NGListViewViewcaseObjects() override;

    int GetViewCaseID() const { return m_iViewCaseID; }
    void Refresh() override;
    // The case's database changed: the rows start afresh.
    void ResetDatabase();
    void ForceRebuild() { ResetDatabase(); }

    // The row's menu; null for a row that has none. Its actions run
    // through RunMenuAction; column is where "Rename" edits.
    QMenu* CreateContextMenu(QTreeWidgetItem* item, int column = 0);

  public slots:
    void slotSelectionChanged();
    void slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int column);
    void slotDoubleClicked(QTreeWidgetItem* item);
    void slotReturnPressed(QTreeWidgetItem* item);
    void slotItemRenamed(QTreeWidgetItem* item, int column, const QString& text);

  protected:
    void UpdateItem(NGObjectClass* objectClass, NGPropertiesObject* object,
                    NGListViewItem* item) override;
    // The set name for adding or removing parts; empty when cancelled.
    virtual QString ChooseSet(const QString& label);
    // The scalar range for a set step from the range dialog; false when
    // cancelled.
    bool ChooseScalarRange(bool add, int numSets, const QString& fringeName, float& from,
                           float& to);
    // Runs the prepared dialog modally; true when accepted.
    virtual bool ExecRangeDialog(NGSelectRangeDialog& dialog);
    // The manager is the page's case's while that case is there.
    bool ManagerIsCurrent() const override;

  private:
    NGViewCase* FindCase() const;
    void FillGroupMenu(QMenu* menu, int type);
    void FillPartMenu(QMenu* menu, NGObjectClass* parts, QTreeWidgetItem* item, int column);
    void FillSetMenu(QMenu* menu, NGObjectClass* sets, QTreeWidgetItem* item, int column);
    void FillDeleteMenu(QMenu* menu, NGObjectClass* objectClass, QTreeWidgetItem* item, int column);
    void AddSortEntry(QMenu* menu, NGObjectClass* objectClass, const QString& text);
    void AddRename(QMenu* menu, int n, QTreeWidgetItem* item, int column);

    int m_iViewCaseID;
    int m_iDatabaseID;
};

#endif
