/*
 * Lets the user pick rows that stand for engine ids, and gives tree items ids and check-box
 * notices. The dialog keeps its ids in an array parallel to the list rows: selecting by id is
 * turned into row positions, and reading ids goes from rows back to the array. The static
 * functions run the whole cycle of filling, preselecting, showing and reading. In the tree view a
 * check-box change travels from Qt's itemChanged through the view's slot to the item, which has
 * the view emit the signal unless the change was a silent one. Throughout, -1 stands for no row or
 * no id.
 */
#include "XJQListDlg.h"

#include "XJOIdArrays.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidgetItemIterator>

XJQListDlg::XJQListDlg(QWidget* parent, const XJString& caption, const XJString& label,
                       int selectionMode, const char* name)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_pButtonClear(nullptr)
{
    setModal(true);
    setObjectName(name ? name : "XJQListDlg");
    setWindowTitle(QString::fromLocal8Bit(~caption));
    auto* main = new QVBoxLayout(this);
    main->setObjectName("pMainLayout");
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(6);
    if (!label.IsBlank())
    {
        auto* text = new QLabel(QString::fromLocal8Bit(~label), this);
        text->setObjectName("pLabel");
        main->addWidget(text);
    }
    m_pListBox = new QListWidget(this);
    main->addWidget(m_pListBox);
    auto* bottom = new QHBoxLayout;
    bottom->setObjectName("pBottomLayout");
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(6);
    // Clearing is offered only where several rows can be selected; in the other modes the button
    // pointer stays null.
    if (selectionMode == Multi || selectionMode == Extended)
    {
        m_pButtonClear = new QPushButton("Clear", this);
        m_pButtonClear->setObjectName("m_pButtonClear");
        m_pButtonClear->setAutoDefault(false);
        bottom->addWidget(m_pButtonClear);
        connect(m_pButtonClear, SIGNAL(clicked()), this, SLOT(slotClearBnClicked()));
    }
    bottom->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pButtonOk = new QPushButton("&OK", this);
    m_pButtonOk->setObjectName("m_pButtonOk");
    // OK is the default button and the others give up auto-default, so Enter accepts the dialog
    // even after the focus has been on Clear or Cancel.
    m_pButtonOk->setAutoDefault(true);
    m_pButtonOk->setDefault(true);
    bottom->addWidget(m_pButtonOk);
    m_pButtonCancel = new QPushButton("&Cancel", this);
    m_pButtonCancel->setObjectName("m_pButtonCancel");
    m_pButtonCancel->setAutoDefault(false);
    bottom->addWidget(m_pButtonCancel);
    main->addLayout(bottom);

    // Indexed by the selection mode, so the order must follow the enum in the class. A value
    // outside 0 to 3, such as 7, falls back to single selection.
    const QAbstractItemView::SelectionMode modes[] = {
        QAbstractItemView::SingleSelection, QAbstractItemView::MultiSelection,
        QAbstractItemView::ExtendedSelection, QAbstractItemView::NoSelection};
    m_pListBox->setSelectionMode(
        modes[selectionMode >= 0 && selectionMode <= 3 ? selectionMode : 0]);
    connect(m_pListBox, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this,
            SLOT(slotListItemDoubleClicked(QListWidgetItem*)));
    // Activation covers the keyboard, which causes no double click; both ways end in the same
    // slot.
    connect(m_pListBox, SIGNAL(itemActivated(QListWidgetItem*)), this,
            SLOT(slotListItemDoubleClicked(QListWidgetItem*)));
    connect(m_pButtonOk, SIGNAL(clicked()), this, SLOT(accept()));
    connect(m_pButtonCancel, SIGNAL(clicked()), this, SLOT(reject()));
}

XJQListDlg::~XJQListDlg() = default;

// Row i shows texts[i], the order on which the id lookup relies. The row texts are read as
// Latin-1, unlike caption and label, which use the local 8-bit encoding.
void XJQListDlg::Fill(const XJStringArray& texts)
{
    m_pListBox->clear();
    for (int i = 0; i < texts.GetNumItems(); ++i)
        m_pListBox->addItem(QString::fromLatin1(~texts[i]));
}

void XJQListDlg::SetItems(const XJStringArray& texts)
{
    // Old ids must go with the old rows, or the new texts would answer with ids that belong to
    // others. Without ids, GetSelectedId gives -1.
    m_ids.Free();
    Fill(texts);
}

void XJQListDlg::SetItems(const XJStringArray& texts, const XJIntArray& ids)
{
    // Lists of different length cannot be paired, so the call changes nothing: the former rows and
    // ids both stay.
    if (texts.GetNumItems() != ids.GetNumItems())
        return;
    m_ids.Free();
    for (int i = 0; i < ids.GetNumItems(); ++i)
        m_ids.Add(ids[i]);
    Fill(texts);
}

void XJQListDlg::SetItems(const XJIdNameArray& idNames)
{
    SetItems(idNames.GetNames(), idNames.GetIds());
}

// Replaces the selection and skips positions outside the list. In single mode the last valid one
// wins: {1, 4, 9} in a list of six rows ends with row 4 selected.
void XJQListDlg::SelectIndices(const XJIntArray& indices)
{
    m_pListBox->clearSelection();
    for (int i = 0; i < indices.GetNumItems(); ++i)
    {
        const int index = indices[i];
        if (index >= 0 && index < m_pListBox->count())
        {
            if (m_pListBox->selectionMode() == QAbstractItemView::SingleSelection)
                m_pListBox->clearSelection();
            m_pListBox->item(index)->setSelected(true);
        }
    }
}

void XJQListDlg::SelectIndex(int index)
{
    XJIntArray one;
    one.Add(index);
    SelectIndices(one);
}

// Every row with a wanted id is collected: with ids {5, 9, 5}, asking for 5 finds rows 0 and 2,
// and a multi-selection list selects both. Ids that match nothing leave the selection empty, since
// SelectIndices clears it first. Without ids nothing can match, so the selection is just cleared.
void XJQListDlg::SelectIds(const XJIntArray& ids)
{
    if (m_ids.GetNumItems() == 0)
    {
        ClearSelection();
        return;
    }
    XJIntArray positions;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        for (int k = 0; k < m_ids.GetNumItems(); ++k)
        {
            if (m_ids[k] == ids[i])
                positions.AddSorted(k);
        }
    }
    SelectIndices(positions);
}

void XJQListDlg::SelectId(int id)
{
    XJIntArray one;
    one.Add(id);
    SelectIds(one);
}

void XJQListDlg::ClearSelection()
{
    m_pListBox->clearSelection();
}

void XJQListDlg::GetSelectedIndices(XJIntArray& out) const
{
    out.Free();
    for (int i = 0; i < m_pListBox->count(); ++i)
    {
        if (m_pListBox->item(i)->isSelected())
            out.Add(i);
    }
}

XJIntArray XJQListDlg::GetSelectedIndices() const
{
    XJIntArray out;
    GetSelectedIndices(out);
    return out;
}

void XJQListDlg::GetSelectedIds(XJIntArray& out) const
{
    out.Free();
    if (m_ids.GetNumItems() == 0)
        return;
    // Bounded by both counts, because GetListBox lets callers add rows that have no id.
    for (int i = 0; i < m_pListBox->count() && i < m_ids.GetNumItems(); ++i)
    {
        if (m_pListBox->item(i)->isSelected())
            out.Add(m_ids[i]);
    }
}

// With several rows selected the topmost one is reported.
int XJQListDlg::GetSelectedIndex() const
{
    for (int i = 0; i < m_pListBox->count(); ++i)
    {
        if (m_pListBox->item(i)->isSelected())
            return i;
    }
    return -1;
}

// -1 means nothing is selected or the row has no id, so a real id of -1 could not be told apart
// from that.
int XJQListDlg::GetSelectedId() const
{
    const int index = GetSelectedIndex();
    return index >= 0 && index < m_ids.GetNumItems() ? m_ids[index] : -1;
}

void XJQListDlg::slotListItemDoubleClicked(QListWidgetItem* item)
{
    const int index = item ? m_pListBox->row(item) : -1;
    if (index < 0 || index >= m_pListBox->count())
        return;
    // The chosen row replaces any earlier selection, so that in the multiple modes too the dialog
    // returns just this row.
    SelectIndex(index);
    accept();
}

void XJQListDlg::slotClearBnClicked()
{
    ClearSelection();
}

int XJQListDlg::SelectOneIndex(const XJStringArray& texts, int current, QWidget* parent,
                               const XJString& caption, const XJString& label, QSize size)
{
    XJQListDlg dialog(parent, caption, label, Single, "XJQListDlgSingleSelect");
    dialog.SetItems(texts);
    // A current position outside the list, such as -1, opens the dialog with nothing preselected.
    if (current >= 0 && current < texts.GetNumItems())
        dialog.SelectIndex(current);
    // A default QSize is -1 by -1 and leaves the dialog at the size its layout gives.
    if (size.width() >= 0 && size.height() >= 0)
        dialog.resize(size);
    // -1 covers both cancelling and pressing OK with nothing selected.
    return dialog.exec() == QDialog::Accepted ? dialog.GetSelectedIndex() : -1;
}

int XJQListDlg::SelectOneId(const XJStringArray& texts, const XJIntArray& ids, int currentId,
                            QWidget* parent, const XJString& caption, const XJString& label,
                            QSize size)
{
    XJQListDlg dialog(parent, caption, label, Single, "XJQListDlgSingleSelect");
    // When texts and ids differ in number the new dialog stays empty, so the result can only be
    // -1.
    dialog.SetItems(texts, ids);
    dialog.SelectId(currentId);
    if (size.width() >= 0 && size.height() >= 0)
        dialog.resize(size);
    return dialog.exec() == QDialog::Accepted ? dialog.GetSelectedId() : -1;
}

int XJQListDlg::SelectOneId(const XJIdNameArray& idNames, int currentId, QWidget* parent,
                            const XJString& caption, const XJString& label, QSize size)
{
    return SelectOneId(idNames.GetNames(), idNames.GetIds(), currentId, parent, caption, label,
                       size);
}

// ---------------------------------------------------------------------------

XJQListView::XJQListView(QWidget* parent, const char* name) : QTreeWidget(parent)
{
    if (name)
        setObjectName(name);
    connect(this, SIGNAL(itemChanged(QTreeWidgetItem*, int)), this,
            SLOT(slotItemChanged(QTreeWidgetItem*, int)));
}

// Lets an item, which is no QObject and has no signals, speak through its view.
void XJQListView::EmitCheckItemStateChanged(XJQCheckListItem* item)
{
    emit signalCheckItemStateChanged(item);
}

void XJQListView::slotItemChanged(QTreeWidgetItem* item, int column)
{
    // The type is compared before the cast because tree items carry no Qt meta-object; a foreign
    // item cast to XJQCheckListItem would be read wrongly.
    if (column != 0 || !item || item->type() != XJQCheckListItem::RTTI)
        return;
    auto* check = static_cast<XJQCheckListItem*>(item);
    // Any change of the item passes here; only its check box counts.
    const bool on = check->IsOn();
    // Renaming an item also arrives here, but with the check state equal to the remembered one,
    // and stops. After SetOn(true) on an unchecked item the two differ, and one notice follows.
    if (on == check->m_bLastOn)
        return;
    // Remembered before the notice goes out, so that a receiver which changes the item again is
    // compared with the new state.
    check->m_bLastOn = on;
    check->stateChange(on);
}

XJQListViewItem::XJQListViewItem(QTreeWidget* parent, const QString& text, int id)
    : QTreeWidgetItem(parent, QStringList(text), RTTI), m_id(id)
{
}

XJQListViewItem::XJQListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& text,
                                 int id)
    : QTreeWidgetItem(parent, after, RTTI), m_id(id)
{
    // The base constructor that places an item after another takes no texts, so the text is set
    // here.
    setText(0, text);
}

XJQListViewItem::XJQListViewItem(QTreeWidgetItem* parent, const QString& text, int id)
    : QTreeWidgetItem(parent, QStringList(text), RTTI), m_id(id)
{
}

XJQCheckListItem::XJQCheckListItem(QTreeWidget* parent, const QString& text, int id)
    : QTreeWidgetItem(parent, QStringList(text), RTTI), m_id(id)
{
    // Without this flag the user could not toggle the box. The initial state is set silently, as
    // creating an item is not a change to report.
    setFlags(flags() | Qt::ItemIsUserCheckable);
    SetOnSilently(false);
}

XJQCheckListItem::XJQCheckListItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& text,
                                   int id)
    : QTreeWidgetItem(parent, after, RTTI), m_id(id)
{
    setText(0, text);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    SetOnSilently(false);
}

// Counts like a click by the user: in an XJQListView a real change emits the signal.
void XJQCheckListItem::SetOn(bool on)
{
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void XJQCheckListItem::SetOnSilently(bool on)
{
    // The view's slot runs inside setCheckState, so muting for just that call is enough. The
    // former value is put back rather than true, which keeps an outer mute in force.
    const bool notify = m_bNotify;
    m_bNotify = false;
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    // Needed where the view's slot did not run, as in a plain QTreeWidget or with signals blocked;
    // otherwise the next change could be compared with a stale state.
    m_bLastOn = on;
    m_bNotify = notify;
}

void XJQCheckListItem::stateChange(bool)
{
    if (!m_bNotify)
        return;
    // An item outside any tree, or in a plain QTreeWidget, gives null here and stays quiet.
    if (auto* view = qobject_cast<XJQListView*>(treeWidget()))
        view->EmitCheckItemStateChanged(this);
}

// The item type tells which class to cast to. Null and items of other types give -1, which the
// functions below treat as having no id.
int XJQListViewGetItemId(QTreeWidgetItem* item)
{
    if (!item)
        return -1;
    if (item->type() == XJQListViewItem::RTTI)
        return static_cast<XJQListViewItem*>(item)->GetId();
    if (item->type() == XJQCheckListItem::RTTI)
        return static_cast<XJQCheckListItem*>(item)->GetId();
    return -1;
}

// Changes only the listed items, at every depth of the tree; the others keep their selection
// unless the view's selection mode intervenes. With select false the listed ones are deselected.
void XJQListViewSelectIds(QTreeWidget* view, const XJIntArray& ids, bool select)
{
    bool changed = false;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
    {
        const int id = XJQListViewGetItemId(*it);
        if (id == -1)
            continue;
        bool listed = false;
        for (int i = 0; i < ids.GetNumItems() && !listed; ++i)
            listed = ids[i] == id;
        if (listed && (*it)->isSelected() != select)
        {
            (*it)->setSelected(select);
            changed = true;
        }
    }
    if (changed)
        view->viewport()->update();
}

// Looks at top-level items only. The result counts selected items without an id too, so it can
// exceed the length of the array: an item with id 4 and a plain item selected give 2 and {4}.
int XJQListViewGetSelectedIds(QTreeWidget* view, XJIntArray* out)
{
    if (out)
        out->Free();
    int count = 0;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* item = view->topLevelItem(i);
        if (!item->isSelected())
            continue;
        ++count;
        const int id = XJQListViewGetItemId(item);
        if (out && id != -1)
            out->Add(id);
    }
    return count;
}

void XJQListViewSetCurrentId(QTreeWidget* view, int id)
{
    // Items without an id report -1 as well, so searching for it would make the first of those
    // current.
    if (id == -1)
        return;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
    {
        if (XJQListViewGetItemId(*it) == id)
        {
            // The first match in tree order wins. When no item has the id, the current item stays.
            view->setCurrentItem(*it);
            return;
        }
    }
}

int XJQListViewGetCurrentId(QTreeWidget* view)
{
    return XJQListViewGetItemId(view->currentItem());
}
