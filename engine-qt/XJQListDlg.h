// Choosing engine objects by id: a modal list dialog whose texts carry ids,
// and a list view whose items carry ids, with free functions that find,
// select and read items by id.
#ifndef XJQLISTDLG_H
#define XJQLISTDLG_H

#include "XJOArray.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <QDialog>
#include <QSize>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class XJIdNameArray;

class XJQListDlg : public QDialog
{
    Q_OBJECT

  public:
    // Selection modes as designed: 0 single, 1 multi, 2 extended, 3 none.
    enum
    {
        // The values index the table of Qt modes in the constructor, so they must not be
        // renumbered alone.
        Single = 0,
        Multi = 1,
        Extended = 2,
        NoSelection = 3
    };

    // The caller reads the selection after exec. A blank label adds no label line, and a null name
    // gives the object name XJQListDlg.
    XJQListDlg(QWidget* parent, const XJString& caption, const XJString& label, int selectionMode,
               const char* name = nullptr);
    ~XJQListDlg() override;

    void SetItems(const XJStringArray& texts);
    // Both arrays must have the same length; otherwise the call is ignored.
    void SetItems(const XJStringArray& texts, const XJIntArray& ids);
    void SetItems(const XJIdNameArray& idNames);
    void SelectIndices(const XJIntArray& indices);
    void SelectIndex(int index);
    void SelectIds(const XJIntArray& ids);
    void SelectId(int id);
    void ClearSelection();
    void GetSelectedIndices(XJIntArray& out) const;
    XJIntArray GetSelectedIndices() const;
    void GetSelectedIds(XJIntArray& out) const;
    int GetSelectedIndex() const;
    int GetSelectedId() const;

    // The dialog keeps ownership. Rows inserted, removed or sorted through this pointer no longer
    // line up with the ids.
    QListWidget* GetListBox() const { return m_pListBox; }
    // Null unless the dialog was made with Multi or Extended.
    QPushButton* GetClearButton() const { return m_pButtonClear; }

    static int SelectOneIndex(const XJStringArray& texts, int current, QWidget* parent,
                              const XJString& caption, const XJString& label, QSize size);
    static int SelectOneId(const XJStringArray& texts, const XJIntArray& ids, int currentId,
                           QWidget* parent, const XJString& caption, const XJString& label,
                           QSize size);
    static int SelectOneId(const XJIdNameArray& idNames, int currentId, QWidget* parent,
                           const XJString& caption, const XJString& label, QSize size);

  private slots:
    void slotListItemDoubleClicked(QListWidgetItem* item);
    void slotClearBnClicked();

  private:
    void Fill(const XJStringArray& texts);

    // Either empty, when the texts came without ids, or holding the id of row i at position i. The
    // two SetItems overloads that store or drop ids refill the rows along with it.
    XJIntArray m_ids;
    QListWidget* m_pListBox;
    QPushButton* m_pButtonOk;
    QPushButton* m_pButtonCancel;
    QPushButton* m_pButtonClear;
};

class XJQCheckListItem;

// A list view that tells when one of its check items changes state.
class XJQListView : public QTreeWidget
{
    Q_OBJECT

  public:
    // Connects the view to its own itemChanged signal, on which all check notices depend.
    explicit XJQListView(QWidget* parent = nullptr, const char* name = nullptr);
    void EmitCheckItemStateChanged(XJQCheckListItem* item);

  signals:
    // Comes once per real change of a check box, by the user or through SetOn, and not for
    // SetOnSilently.
    void signalCheckItemStateChanged(XJQCheckListItem* item);

  private slots:
    void slotItemChanged(QTreeWidgetItem* item, int column);
};

// A tree item with an id but no check box. Ids need not be unique; lookups that want one item take
// the first.
class XJQListViewItem : public QTreeWidgetItem
{
  public:
    // Passed to Qt as the item type. It must lie above QTreeWidgetItem::UserType, which is 1000,
    // and differ from the value in XJQCheckListItem, since casts are decided by it.
    static const int RTTI = 1001;
    XJQListViewItem(QTreeWidget* parent, const QString& text, int id);
    XJQListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& text, int id);
    XJQListViewItem(QTreeWidgetItem* parent, const QString& text, int id);
    int rtti() const { return type(); }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }

  private:
    int m_id;
};

// A checkable tree item whose notices need an XJQListView around it; in another tree it works but
// stays quiet.
class XJQCheckListItem : public QTreeWidgetItem
{
  public:
    static const int RTTI = 1002;
    XJQCheckListItem(QTreeWidget* parent, const QString& text, int id);
    XJQCheckListItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& text, int id);
    int rtti() const { return type(); }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    // A partly checked box counts as off.
    bool IsOn() const { return checkState(0) == Qt::Checked; }
    void SetOn(bool on);
    // A change the program makes: no signal.
    void SetOnSilently(bool on);
    // Called by the view when the check box changed.
    void stateChange(bool on);

  private:
    // The view compares and updates m_bLastOn in its slot.
    friend class XJQListView;
    int m_id;
    // False only while SetOnSilently runs.
    bool m_bNotify = true;
    // The state last seen, by which a toggled box is told from any other change of the item.
    bool m_bLastOn = false;
};

int XJQListViewGetItemId(QTreeWidgetItem* item);
void XJQListViewSelectIds(QTreeWidget* view, const XJIntArray& ids, bool select);
// The array may be null when only the count is wanted; otherwise it is emptied first.
int XJQListViewGetSelectedIds(QTreeWidget* view, XJIntArray* out);
void XJQListViewSetCurrentId(QTreeWidget* view, int id);
int XJQListViewGetCurrentId(QTreeWidget* view);

#endif
