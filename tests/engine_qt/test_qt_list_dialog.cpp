// The list dialog that chooses by id and the list view whose items carry
// ids.
#include "qt_test_app.h"

#include "XJQListDlg.h"

#include "XJOIdArrays.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace test_qt_list_dialog
{

// Tests a dialog that picks entries by index or by id, and a tree view whose items carry ids.
// Texts, Ints and Vec convert between the engine's arrays and plain lists, so a selection can be
// compared in one line. The static choosers don't return until their dialog closes, so a timer
// that closes it is queued before each call. Throughout, -1 stands for no entry or no id.
XJStringArray Texts(std::initializer_list<const char*> texts)
{
    XJStringArray out;
    for (const char* t : texts)
        out.Add(t);
    return out;
}

XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray out;
    for (int v : values)
        out.Add(v);
    return out;
}

std::vector<int> Vec(const XJIntArray& a)
{
    std::vector<int> out;
    for (int i = 0; i < a.GetNumItems(); ++i)
        out.push_back(a[i]);
    return out;
}

// Accepts the modal dialog that the next exec opens.
void AcceptNextDialog()
{
    // Has to be called before the dialog opens, since the dialog's own event loop is what runs the
    // queued call. It does nothing if no dialog is active by then.
    QTimer::singleShot(0,
                       []()
                       {
                           if (auto* dialog =
                                   qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                               dialog->accept();
                       });
}

TEST(QtListDialog, ClearButtonOnlyWhenSeveralMayBeChosen)
{
    QT_TEST_REQUIRE_APP();
    XJQListDlg single(nullptr, "Pick", "", XJQListDlg::Single);
    EXPECT_EQ(single.GetClearButton(), nullptr);
    // The label and the button are looked up by object name. An empty label text creates no label
    // at all.
    EXPECT_EQ(single.findChild<QPushButton*>("m_pButtonClear"), nullptr);
    EXPECT_EQ(single.findChild<QWidget*>("pLabel"), nullptr);
    for (int mode : {XJQListDlg::Multi, XJQListDlg::Extended})
    {
        XJQListDlg dialog(nullptr, "Pick", "Objects:", mode);
        ASSERT_NE(dialog.GetClearButton(), nullptr);
        EXPECT_EQ(dialog.GetClearButton()->text().toStdString(), "Clear");
        EXPECT_NE(dialog.findChild<QWidget*>("pLabel"), nullptr);
        dialog.SetItems(Texts({"a", "b", "c"}));
        // Indices outside the list are skipped: of 0, 2, 7 and -1 only the first two exist among
        // three items.
        dialog.SelectIndices(Ints({0, 2, 7, -1}));
        EXPECT_EQ(Vec(dialog.GetSelectedIndices()), (std::vector<int>{0, 2}));
        dialog.GetClearButton()->click();
        EXPECT_EQ(dialog.GetSelectedIndex(), -1);
    }
}

TEST(QtListDialog, SelectionByIds)
{
    QT_TEST_REQUIRE_APP();
    XJQListDlg dialog(nullptr, "Pick", "", XJQListDlg::Multi);
    // Ids may repeat. 7 stands at indices 0 and 2, so selecting it marks both rows, and the
    // selected ids list it twice.
    dialog.SetItems(Texts({"a", "b", "c", "d"}), Ints({7, 3, 7, 9}));
    dialog.SelectId(7);
    EXPECT_EQ(Vec(dialog.GetSelectedIndices()), (std::vector<int>{0, 2}));
    XJIntArray ids;
    dialog.GetSelectedIds(ids);
    EXPECT_EQ(Vec(ids), (std::vector<int>{7, 7}));
    // Replaces the selection made before. Results come in list order, not in the order asked for:
    // 9 and 3 give indices 1 and 3, and the first selected id is 3.
    dialog.SelectIds(Ints({9, 3}));
    EXPECT_EQ(Vec(dialog.GetSelectedIndices()), (std::vector<int>{1, 3}));
    EXPECT_EQ(dialog.GetSelectedId(), 3);

    // Mismatched texts and ids leave the dialog as it was.
    dialog.SetItems(Texts({"x"}), Ints({1, 2}));
    // One text with two ids is refused as a whole, so the four items from before are still there.
    EXPECT_EQ(dialog.GetListBox()->count(), 4);

    // Without ids: indices yes, ids no.
    dialog.SetItems(Texts({"p", "q"}));
    dialog.SelectIndex(1);
    // The array still holds the two 7s from above, so a count of 0 also shows that the call
    // empties it.
    dialog.GetSelectedIds(ids);
    EXPECT_EQ(ids.GetNumItems(), 0);
    EXPECT_EQ(dialog.GetSelectedIndex(), 1);
    EXPECT_EQ(dialog.GetSelectedId(), -1);
    // No item has an id to match, yet the old selection is cleared.
    dialog.SelectId(1);
    EXPECT_EQ(dialog.GetSelectedIndex(), -1);

    XJQListDlg single(nullptr, "Pick", "", XJQListDlg::Single);
    single.SetItems(Texts({"a", "b", "c"}));
    // Where only one may be chosen, each index replaces the one before, so the last stays.
    single.SelectIndices(Ints({0, 2}));
    EXPECT_EQ(Vec(single.GetSelectedIndices()), (std::vector<int>{2}));
}

TEST(QtListDialog, DoubleClickChoosesOneAndAccepts)
{
    QT_TEST_REQUIRE_APP();
    XJQListDlg dialog(nullptr, "Pick", "", XJQListDlg::Multi);
    dialog.SetItems(Texts({"a", "b", "c"}));
    dialog.SelectIndices(Ints({0, 1}));
    // Emitted by hand in place of a real double click. The item clicked replaces the two selected
    // before.
    emit dialog.GetListBox()->itemDoubleClicked(dialog.GetListBox()->item(2));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Vec(dialog.GetSelectedIndices()), (std::vector<int>{2}));
}

TEST(QtListDialog, StaticChoices)
{
    QT_TEST_REQUIRE_APP();
    AcceptNextDialog();
    // Nothing is changed in the dialog, so accepting returns the id selected at the start.
    EXPECT_EQ(XJQListDlg::SelectOneId(Texts({"a", "b"}), Ints({10, 20}), 20, nullptr, "Pick", "",
                                      QSize(-1, -1)),
              20);
    AcceptNextDialog();
    // 30 is not among the ids, so nothing is selected, and even an accepted dialog gives -1.
    EXPECT_EQ(XJQListDlg::SelectOneId(Texts({"a", "b"}), Ints({10, 20}), 30, nullptr, "Pick", "",
                                      QSize(200, 100)),
              -1);
    AcceptNextDialog();
    // Two texts with one id don't match, which gives -1 too.
    EXPECT_EQ(XJQListDlg::SelectOneId(Texts({"a", "b"}), Ints({10}), 10, nullptr, "Pick", "",
                                      QSize(-1, -1)),
              -1);
    AcceptNextDialog();
    EXPECT_EQ(
        XJQListDlg::SelectOneIndex(Texts({"a", "b", "c"}), 1, nullptr, "Pick", "", QSize(-1, -1)),
        1);
    // Rejecting gives -1 although index 0 was selected at the start.
    QTimer::singleShot(0,
                       []()
                       {
                           if (auto* dialog =
                                   qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                               dialog->reject();
                       });
    EXPECT_EQ(XJQListDlg::SelectOneIndex(Texts({"a"}), 0, nullptr, "Pick", "", QSize(-1, -1)), -1);
}

TEST(QtListDialog, ListViewItemsCarryIds)
{
    QT_TEST_REQUIRE_APP();
    XJQListView view;
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    // The view owns its items and the first item owns its child, so none is deleted here.
    auto* plain = new QTreeWidgetItem(&view, QStringList("plain"));
    auto* first = new XJQListViewItem(&view, "first", 5);
    auto* check = new XJQCheckListItem(&view, "check", 8);
    auto* child = new XJQListViewItem(first, "child", 6);
    EXPECT_EQ(XJQListViewGetItemId(plain), -1);
    EXPECT_EQ(XJQListViewGetItemId(nullptr), -1);
    EXPECT_EQ(XJQListViewGetItemId(check), 8);
    EXPECT_EQ(first->rtti(), 1001);
    EXPECT_EQ(check->rtti(), 1002);

    // The search goes below the top level: 6 belongs to the child item.
    XJQListViewSelectIds(&view, Ints({6, 8}), true);
    EXPECT_TRUE(child->isSelected());
    EXPECT_TRUE(check->isSelected());
    plain->setSelected(true);
    XJIntArray ids;
    // The plain item counts without an id; the child is not top level.
    EXPECT_EQ(XJQListViewGetSelectedIds(&view, &ids), 2);
    EXPECT_EQ(Vec(ids), (std::vector<int>{8}));

    XJQListViewSetCurrentId(&view, 6);
    EXPECT_EQ(XJQListViewGetCurrentId(&view), 6);
    // An unknown id leaves the current item alone.
    XJQListViewSetCurrentId(&view, 99);
    EXPECT_EQ(XJQListViewGetCurrentId(&view), 6);

    int emitted = 0;
    XJQCheckListItem* signalled = nullptr;
    QObject::connect(&view, &XJQListView::signalCheckItemStateChanged,
                     [&](XJQCheckListItem* item)
                     {
                         ++emitted;
                         signalled = item;
                     });
    // Changes the state without the signal, for code that sets the box itself; the direct change
    // below does emit it.
    check->SetOnSilently(true);
    EXPECT_TRUE(check->IsOn());
    EXPECT_EQ(emitted, 0);
    check->setCheckState(0, Qt::Unchecked); // as a click does
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(signalled, check);
    // Qt reports a new text as an item change as well, but the signal is meant for the check state
    // only, so the count stays at 1.
    check->setText(0, "renamed");
    EXPECT_EQ(emitted, 1);
}

} // namespace test_qt_list_dialog
