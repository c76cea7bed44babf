// The workspace's list view and its rows: rows ordered by a sort key of
// the model instead of by text, stale marks for refilling in place, bold
// and other font styles per row, and automatic opening of groups the user
// never touched while their children still fit.
#ifndef NGLISTVIEW_H
#define NGLISTVIEW_H

#include "XJOArray.h"

#include <QTreeWidget>

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class NGListView;

// What every row of a workspace tree carries beside its Qt item: the id of
// the object it stands for, the key it is ordered by, its font flags, the
// stale mark of a refill and whether the user opened or closed it.
class NGListViewItemBase
{
  public:
    enum StyleFlag
    {
        kGreyBold = 1,
        kBold = 2,
        kItalic = 4,
        kUnderline = 8,
        kOverline = 16,
        kStrikeOut = 32,
        kFixedPitch = 64,
        kAllStyleFlags = 127
    };

    explicit NGListViewItemBase(int id)
        : m_iID(id), m_iSortKey(0), m_iStyleFlags(0), m_bStale(false), m_bUserTouched(false)
    {
    }
    virtual ~NGListViewItemBase() = default;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    int GetSortKey() const { return m_iSortKey; }
    void SetSortKey(int key) { m_iSortKey = key; }
    // The flags alone; the row's SetStyleFlags also sets its font.
    int GetFlags() const { return m_iStyleFlags; }
    void SetFlags(int flags) { m_iStyleFlags = flags & kAllStyleFlags; }
    int GetStyleFlags() const { return m_iStyleFlags; }
    bool IsStale() const { return m_bStale; }
    void SetStale(bool on) { m_bStale = on; }
    bool IsUserTouched() const { return m_bUserTouched; }
    void SetUserTouched(bool on) { m_bUserTouched = on; }

  private:
    int m_iID;
    int m_iSortKey;
    int m_iStyleFlags;
    bool m_bStale;
    bool m_bUserTouched;
};

class NGListViewItem : public NGListViewItemBase, public QTreeWidgetItem
{
  public:
    enum
    {
        kRtti = 1001
    };

    NGListViewItem(int id, NGListView* view, const QString& text);
    NGListViewItem(int id, NGListViewItem* parent, const QString& text);

    int rtti() const { return type(); }
    // Applies the font of the flags to the row; true when they changed.
    bool SetStyleFlags(int flags);
    int GetDepth() const;

    bool operator<(const QTreeWidgetItem& other) const override;
};

// A row with a check box in its first column; a controller's box follows
// its children's boxes.
class NGCheckListItem : public NGListViewItemBase, public QTreeWidgetItem
{
  public:
    enum
    {
        kRtti = 1002
    };
    enum CheckType
    {
        kCheckBox,
        kCheckBoxController
    };

    NGCheckListItem(int id, NGListView* view, const QString& text, CheckType kind = kCheckBox);
    NGCheckListItem(int id, QTreeWidgetItem* parent, const QString& text,
                    CheckType kind = kCheckBox);

    int rtti() const { return type(); }
    bool IsOn() const { return checkState(0) == Qt::Checked; }
    void SetOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    bool SetStyleFlags(int flags);

    bool operator<(const QTreeWidgetItem& other) const override;
};

class NGListView : public QTreeWidget
{
    Q_OBJECT
  public:
    NGListView(QWidget* parent, const char* name);
    ~NGListView() override;

    static NGListViewItem* Item(QTreeWidgetItem* item)
    {
        return dynamic_cast<NGListViewItem*>(item);
    }
    // The id part of a plain or a check row; null for any other item.
    static NGListViewItemBase* AsItemBase(QTreeWidgetItem* item);
    static const NGListViewItemBase* AsItemBase(const QTreeWidgetItem* item);
    // Sets the flags of a plain or a check row and the font they stand
    // for; true when they changed.
    static bool SetItemStyle(QTreeWidgetItem* item, int flags);
    // Number of ancestors; 0 for a top-level item.
    static int GetItemDepth(const QTreeWidgetItem* item);
    // The top-level ancestor; null for a top-level item.
    static NGListViewItem* GetTopLevelParent(QTreeWidgetItem* item);
    // The child of parent (the top level when null) with the id.
    NGListViewItem* FindChildByID(QTreeWidgetItem* parent, int id) const;
    // The children of parent (the top level when null) by id, for refills
    // that would otherwise search the children once per object.
    std::unordered_map<int, NGListViewItem*> ChildrenByID(QTreeWidgetItem* parent) const;
    // Empties ids (which may be null) and fills it with the ids of the
    // selected children of parent (top level when null), in order; their
    // number.
    int GetSelectedIDs(QTreeWidgetItem* parent, XJIntArray* ids) const;
    // Marks stale: depth -1 every item, else items at exactly that depth,
    // or from it on when fromDepth.
    void MarkStale(int depth, bool fromDepth);
    // Deletes every stale item (with its children); the number deleted.
    int DeleteStaleItems();
    // Deselects every selected item outside keep and its descendants.
    void DeselectOutside(QTreeWidgetItem* keep);
    // Among the children of parent (the top level when null), the item with
    // the id gets the bold flag, the others lose it.
    void SetCurrentByID(QTreeWidgetItem* parent, int id);
    // Orders every level by sort key.
    void SortBySortKey();
    // Opens never-touched groups while all their children still fit.
    void AutoExpand();

    // Runs the step of an action of the last menu the tree made (through
    // AddAction); nothing for null or another action.
    void RunMenuAction(QAction* action);

  signals:
    void contextMenuRequested(QTreeWidgetItem* item, const QPoint& globalPos, int column);
    void returnPressed(QTreeWidgetItem* item);

  protected slots:
    void slotExpandedOrCollapsed(QTreeWidgetItem* item);
    void slotCustomContextMenu(const QPoint& pos);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Runs the menu modally; the chosen action or null.
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& pos);
    // An entry of a menu the tree makes, with the step RunMenuAction runs;
    // the steps are kept until ClearMenuActions.
    QAction* AddAction(QMenu* menu, const QString& text, std::function<void()> run);
    void ClearMenuActions() { m_actions.clear(); }

  private:
    bool m_bAutoExpanding;
    std::vector<std::pair<QAction*, std::function<void()>>> m_actions;
};

#endif
