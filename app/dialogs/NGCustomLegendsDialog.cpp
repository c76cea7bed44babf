/*
 * Builds and drives a dialog that edits a working copy of a scalar result's colour legend. The
 * base class creates, lays out and captions the widgets; the derived class wires them to slots
 * that change the working legend and then refill the lists from it, so the rows only mirror the
 * data. Init hands over the target legend and frame set, which the dialog borrows, and Run does
 * this before showing it. Edits reach the target only through slotApply, while the stored legends
 * are changed through the shared manager and saved straight away. Each row carries the index of
 * its legend or level, so a list has to be refilled whenever indexes shift.
 */
#include "NGCustomLegendsDialog.h"

#include "NGCustomLegend.h"
#include "NGCustomLegendsManager.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGUILink.h"

#include "XJOColorLegend.h"
#include "XJOFrameSet.h"
#include "XJOTolerance.h"
#include "XJOView.h"

#include <QApplication>
#include <QColorDialog>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

namespace ng_custom_legends_dialog
{
// Shared by all dialogs of the process. While it is null, slotSelect asks through AskByBox.
NGCustomLegendsDialog::RangeQuestion g_question = nullptr;

// No is the default button, and closing the box counts as No too, so levels are rescaled only on
// an explicit Yes.
bool AskByBox(const QString& text)
{
    return QMessageBox::information(nullptr, QObject::tr("Custom Legend"), text,
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
}

// %g keeps six significant digits and drops trailing zeros: 0.5 stays "0.5", 0.1234567 becomes
// "0.123457". The decimal sign is a point in every locale, which is what ToFloat reads back.
QString Number(float v)
{
    return QString::asprintf("%g", double(v));
}

// The number of an edit: 0 for text that is no number.
float ToFloat(const QString& text)
{
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    return ok ? v : 0.0f;
}

// The Color cell of a level: painted with the level colour as Base and
// Highlight, so a selected row still shows its colour there.
class LevelColorDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The option is const, so the palette is changed in a copy. A cell without a background brush
    // is painted with the ordinary palette.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem colored(option);
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>())
        {
            const QColor color = background.value<QBrush>().color();
            // The style picks the colour group by the state of the widget and its window, so all
            // three are set; otherwise the colour would change when the dialog loses focus.
            for (QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            {
                colored.palette.setColor(group, QPalette::Base, color);
                colored.palette.setColor(group, QPalette::Highlight, color);
            }
        }
        QStyledItemDelegate::paint(painter, colored, index);
    }
};

// The result may be null, and the callers check for it before use.
NGCustomLegendsManager* Manager()
{
    return NGGetCustomLegendsManager();
}

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. With this off, Enter is left to the one button made default, Apply.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The buddy receives the focus when the label's shortcut is pressed. It has to exist already,
// which is why the constructor creates each edit or list before its label.
QLabel* Label(QWidget* parent, const char* name, QWidget* buddy)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}
} // namespace ng_custom_legends_dialog

namespace ncld = ng_custom_legends_dialog;

// Widgets are created without captions; languageChange supplies them at the end. A null or empty
// name falls back to the class name as object name.
NGCustomLegendsDialog_base::NGCustomLegendsDialog_base(QWidget* parent, const char* name,
                                                       bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name && *name ? name : "NGCustomLegendsDialog_base"));
    setModal(modal);
    auto* top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("NGCustomLegendsDialog_baseLayout"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter2"));
    top->addWidget(splitter, 0, 0);

    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("layout13"));
    auto* leftGrid = new QGridLayout(left);
    m_pListViewLegends = new QTreeWidget(left);
    m_pListViewLegends->setObjectName(QStringLiteral("m_pListViewLegends"));
    m_pListViewLegends->setMinimumWidth(130);
    textLabel2 = ncld::Label(left, "textLabel2", m_pListViewLegends);
    m_pBtnSelect = ncld::Button(left, "m_pBtnSelect");
    leftGrid->addWidget(textLabel2, 0, 0);
    leftGrid->addWidget(m_pBtnSelect, 0, 1);
    leftGrid->addWidget(m_pListViewLegends, 1, 0, 1, 2);
    auto* layout11 = new QHBoxLayout;
    m_pBtnDeleteLegend = ncld::Button(left, "m_pBtnDeleteLegend");
    m_pBtnClear = ncld::Button(left, "m_pBtnClear");
    layout11->addWidget(m_pBtnDeleteLegend);
    layout11->addStretch();
    layout11->addWidget(m_pBtnClear);
    leftGrid->addLayout(layout11, 2, 0, 1, 2);

    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("layout9"));
    auto* rightGrid = new QGridLayout(right);
    auto* layout16 = new QHBoxLayout;
    m_pBtnStoreLegend = ncld::Button(right, "m_pBtnStoreLegend");
    m_pEditName = ncld::Edit(right, "m_pEditName");
    m_pLabelName = ncld::Label(right, "m_pLabelName", m_pEditName);
    layout16->addWidget(m_pBtnStoreLegend);
    layout16->addWidget(m_pLabelName);
    layout16->addWidget(m_pEditName);
    rightGrid->addLayout(layout16, 0, 0);
    m_pListViewLevels = new QTreeWidget(right);
    m_pListViewLevels->setObjectName(QStringLiteral("m_pListViewLevels"));
    rightGrid->addWidget(m_pListViewLevels, 1, 0);
    auto* layout9_2 = new QHBoxLayout;
    m_pEditLevelFrom = ncld::Edit(right, "m_pEditLevelFrom");
    m_pLabelFrom = ncld::Label(right, "m_pLabelFrom", m_pEditLevelFrom);
    m_pEditLevelTo = ncld::Edit(right, "m_pEditLevelTo");
    m_pLabelTo = ncld::Label(right, "m_pLabelTo", m_pEditLevelTo);
    m_pBtnColor = ncld::Button(right, "m_pBtnColor");
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLabelFrom, m_pEditLevelFrom, m_pLabelTo,
                                                      m_pEditLevelTo, m_pBtnColor})
        layout9_2->addWidget(w);
    rightGrid->addLayout(layout9_2, 2, 0);
    auto* layout8 = new QHBoxLayout;
    m_pBtnFullRange = ncld::Button(right, "m_pBtnFullRange");
    m_pBtnAddLevel = ncld::Button(right, "m_pBtnAddLevel");
    m_pBtnDeleteLevel = ncld::Button(right, "m_pBtnDeleteLevel");
    layout8->addWidget(m_pBtnFullRange);
    layout8->addStretch();
    layout8->addWidget(m_pBtnAddLevel);
    layout8->addWidget(m_pBtnDeleteLevel);
    rightGrid->addLayout(layout8, 3, 0);
    auto* line = new QFrame(right);
    line->setObjectName(QStringLiteral("line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    rightGrid->addWidget(line, 4, 0);
    auto* layout8_2 = new QHBoxLayout;
    m_pBtnApply = ncld::Button(right, "m_pBtnApply");
    m_pBtnApply->setDefault(true);
    m_pBtnClose = ncld::Button(right, "m_pBtnClose");
    layout8_2->addStretch();
    layout8_2->addWidget(m_pBtnApply);
    layout8_2->addWidget(m_pBtnClose);
    rightGrid->addLayout(layout8_2, 5, 0);

    // Focus order for the Tab key, chained pair by pair: the stored legends on the left first,
    // then the editing side from top to bottom. A new control that takes the focus needs a place
    // here as well as in a layout.
    QWidget* const order[] = {m_pListViewLegends, m_pBtnSelect,      m_pBtnDeleteLegend,
                              m_pBtnClear,        m_pBtnStoreLegend, m_pEditName,
                              m_pListViewLevels,  m_pEditLevelFrom,  m_pEditLevelTo,
                              m_pBtnColor,        m_pBtnFullRange,   m_pBtnAddLevel,
                              m_pBtnDeleteLevel,  m_pBtnApply,       m_pBtnClose};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Called from a constructor, this runs the base version even if a derived class overrides it.
    // It needs every captioned widget to exist, and it comes before the resize so that
    // minimumSizeHint reckons with the real texts.
    languageChange();
    resize(QSize(586, 345).expandedTo(minimumSizeHint()));
}

// Can be run again to renew the captions in another language. The column headings are not among
// them; the derived constructor sets those. FillDocInfo reads its entry titles from these
// controls, so the help follows any change made here.
void NGCustomLegendsDialog_base::languageChange()
{
    setWindowTitle(tr("Custom Legends"));
    textLabel2->setText(tr("Sto&red legends:"));
    m_pBtnSelect->setText(tr("&Select ->"));
    m_pBtnDeleteLegend->setText(tr("Delet&e"));
    m_pBtnClear->setText(tr("C&lear"));
    m_pBtnStoreLegend->setText(tr("<- Stor&e"));
    m_pLabelName->setText(tr("&Name:"));
    m_pLabelFrom->setText(tr("&From:"));
    m_pLabelTo->setText(tr("&To:"));
    m_pBtnColor->setText(tr("C&olor..."));
    m_pBtnFullRange->setText(tr("F&ull Range"));
    m_pBtnAddLevel->setText(tr("&Add"));
    m_pBtnDeleteLevel->setText(tr("&Delete"));
    m_pBtnApply->setText(tr("Appl&y"));
    m_pBtnClose->setText(tr("&Close"));
}

// Orders rows by index instead of by their text, which would put "10" before "9". A row of another
// type is compared the standard way.
bool NGCustomLegendsListItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* item = dynamic_cast<const NGCustomLegendsListItem*>(&other);
    return item ? m_iIndex < item->m_iIndex : QTreeWidgetItem::operator<(other);
}

// The working legend is created here and owned by the dialog. The colour legend and the frame set
// stay null until Init, and the slots that use them allow for that.
NGCustomLegendsDialog::NGCustomLegendsDialog(QWidget* parent, const char* name, bool modal,
                                             Qt::WindowFlags flags)
    : NGCustomLegendsDialog_base(parent, name, modal, flags), m_pLegend(new NGCustomLegend),
      m_pColorLegend(nullptr), m_pFrameSet(nullptr), m_pValidator(nullptr)
{
    for (QTreeWidget* list : {m_pListViewLevels, m_pListViewLegends})
    {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setAllColumnsShowFocus(true);
        list->setRootIsDecorated(false);
        // The fill functions decide the row order, with the highest level on top. With sorting on,
        // the widget would rearrange the rows as they are inserted.
        list->setSortingEnabled(false);
        list->header()->setSectionResizeMode(QHeaderView::Stretch);
    }
    m_pListViewLegends->setHeaderLabels({tr("Name")});
    m_pListViewLevels->setHeaderLabels({tr("From"), tr("To"), tr("Color")});
    // The view does not take ownership of a column delegate; the list is passed as its parent so
    // that it is deleted along with it.
    m_pListViewLevels->setItemDelegateForColumn(2, new ncld::LevelColorDelegate(m_pListViewLevels));
    // One validator serves both edits. The range 0 to 1 holds only until UpdateLegendControls puts
    // in the legend's own. It must exist before the edits' textChanged signals are connected, as
    // those slots read its limits.
    m_pValidator = new QDoubleValidator(0.0, 1.0, 0, this);
    m_pEditLevelFrom->setValidator(m_pValidator);
    m_pEditLevelTo->setValidator(m_pValidator);
    // Nothing is loaded yet, so these three start disabled. Add is switched by the text of the
    // range edits, Store by the number of levels and Select by the selection in the legend list.
    m_pBtnAddLevel->setEnabled(false);
    m_pBtnStoreLegend->setEnabled(false);
    m_pBtnSelect->setEnabled(false);

    connect(m_pBtnSelect, &QPushButton::clicked, this, &NGCustomLegendsDialog::slotSelect);
    // The item and column carried by this signal and the next are dropped; slotSelect looks up the
    // selected row itself, just as for the button.
    connect(m_pListViewLegends, &QTreeWidget::itemDoubleClicked, this,
            &NGCustomLegendsDialog::slotSelect);
    connect(m_pListViewLegends, &QTreeWidget::itemActivated, this,
            &NGCustomLegendsDialog::slotSelect);
    connect(m_pBtnApply, &QPushButton::clicked, this, &NGCustomLegendsDialog::slotApply);
    connect(m_pBtnColor, &QPushButton::clicked, this, &NGCustomLegendsDialog::slotColor);
    connect(m_pBtnDeleteLevel, &QPushButton::clicked, this,
            &NGCustomLegendsDialog::slotDeleteLevel);
    connect(m_pBtnAddLevel, &QPushButton::clicked, this, &NGCustomLegendsDialog::slotAddLevel);
    connect(m_pBtnStoreLegend, &QPushButton::clicked, this,
            &NGCustomLegendsDialog::slotStoreLegend);
    connect(m_pBtnDeleteLegend, &QPushButton::clicked, this,
            &NGCustomLegendsDialog::slotDeleteLegend);
    connect(m_pBtnClear, &QPushButton::clicked, this, &NGCustomLegendsDialog::slotDeleteAllLegends);
    connect(m_pBtnFullRange, &QPushButton::clicked, this, &NGCustomLegendsDialog::slotFullRange);
    connect(m_pListViewLegends, &QTreeWidget::itemSelectionChanged, this,
            &NGCustomLegendsDialog::slotLegendSelected);
    connect(m_pListViewLevels, &QTreeWidget::itemSelectionChanged, this,
            &NGCustomLegendsDialog::slotLevelSelected);
    connect(m_pEditLevelFrom, &QLineEdit::textChanged, this,
            &NGCustomLegendsDialog::slotLevelFromTextChanged);
    connect(m_pEditLevelTo, &QLineEdit::textChanged, this,
            &NGCustomLegendsDialog::slotLevelToTextChanged);
    connect(m_pEditName, &QLineEdit::textChanged, this,
            &NGCustomLegendsDialog::slotLegendNameChanged);
    connect(m_pListViewLevels, &QTreeWidget::itemClicked, this,
            &NGCustomLegendsDialog::slotLevelClicked);
    connect(m_pBtnClose, &QPushButton::clicked, this, &QWidget::close);
}

// Only the working legend is deleted. The colour legend and the frame set were lent by Init and
// are left alone.
NGCustomLegendsDialog::~NGCustomLegendsDialog()
{
    delete m_pLegend;
}

// Takes effect for every dialog, open or later. Passing null brings the message box back.
void NGCustomLegendsDialog::SetRangeQuestion(RangeQuestion question)
{
    ncld::g_question = question;
}

// Blocks until the dialog is closed: exec makes it modal although false is passed for modal. The
// result of exec is ignored, because slotApply has already written whatever the user wanted
// applied; other edits of the working legend are dropped with the dialog.
void NGCustomLegendsDialog::Run(XJColorLegend* legend, XJFrameSet* frameSet)
{
    auto* dialog = new NGCustomLegendsDialog(QApplication::activeWindow(), nullptr, false,
                                             Qt::Dialog | Qt::CustomizeWindowHint |
                                                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    dialog->Init(legend, frameSet);
    dialog->exec();
    delete dialog;
}

// A null legend is accepted and gives an empty working legend that cannot be applied; a null frame
// set only skips its Touch in slotApply. The return value is true in every case.
bool NGCustomLegendsDialog::Init(XJColorLegend* legend, XJFrameSet* frameSet)
{
    m_pColorLegend = legend;
    m_pFrameSet = frameSet;
    LoadFromColorLegend();
    FillLegendList();
    return true;
}

// Replaces the working legend by the target's present state, discarding earlier edits. Without a
// target it is just cleared.
void NGCustomLegendsDialog::LoadFromColorLegend()
{
    m_pLegend->Clear();
    if (m_pColorLegend)
    {
        XJString description = m_pColorLegend->GetDescription();
        // The first line of the description serves as the name: "Stress" and "MPa" on two lines
        // give "Stress". An empty description gives an empty name.
        const XJString first = description.GetFirstToken(XJString("\n"));
        m_pLegend->SetName(first.IsEmpty() ? XJString("") : first);
        m_pLegend->SetRange(m_pColorLegend->GetRange());
        for (int i = 0; i < m_pColorLegend->GetNumLevels(); ++i)
        {
            const XJColorLegendLevel& level = m_pColorLegend->GetLevel(i);
            // A working level has a single colour, and the source level's topColor supplies it.
            m_pLegend->AddLevel(level.range, level.topColor.r, level.topColor.g, level.topColor.b);
        }
    }
    UpdateLegendControls();
}

// Needed after the working legend is replaced or its range changes. When only levels or their
// colours change, FillLevelList is enough.
void NGCustomLegendsDialog::UpdateLegendControls()
{
    m_pEditName->setText(QString::fromUtf8(~m_pLegend->GetName()));
    const XJFloatRange range = m_pLegend->GetRange();
    // These limits also decide when Add is enabled, since the slots of the range edits compare
    // against the validator's bottom and top.
    m_pValidator->setRange(range.min, range.max, 0);
    FillLevelList();
}

// Gives the index stored in the selected row, not the row's position, or -1 when nothing is
// selected. The two differ in the level list: with three levels the top row is at position 0 but
// has index 2.
int NGCustomLegendsDialog::SelectedIndex(const QTreeWidget* list) const
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    const auto* item =
        selected.isEmpty() ? nullptr : dynamic_cast<NGCustomLegendsListItem*>(selected.front());
    return item ? item->GetIndex() : -1;
}

// Looks for the row by its stored index, so it works for both lists whatever their order. If no
// row has the index, the selection ends up empty. Selecting a row also fires itemSelectionChanged,
// which for a level refreshes the edits and the colour button.
void NGCustomLegendsDialog::SelectItem(QTreeWidget* list, int index)
{
    list->clearSelection();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
    {
        auto* item = dynamic_cast<NGCustomLegendsListItem*>(list->topLevelItem(row));
        if (item && item->GetIndex() == index)
        {
            item->setSelected(true);
            list->setCurrentItem(item);
            return;
        }
    }
}

void NGCustomLegendsDialog::FillLevelList()
{
    // Read first, because clear() deletes the rows that hold the selection.
    const int selected = SelectedIndex(m_pListViewLevels);
    m_pListViewLevels->clear();
    for (int i = 0; i < m_pLegend->GetNumLevels(); ++i)
    {
        const NGCustomLegendLevel* level = m_pLegend->GetLevel(i);
        // Created without a list: given one, the row would be appended at the bottom, and it has
        // to go in at the top.
        auto* item = new NGCustomLegendsListItem(nullptr, i);
        item->setText(0, ncld::Number(level->GetFrom()));
        item->setText(1, ncld::Number(level->GetTo()));
        item->setBackground(2, QColor(level->GetRed(), level->GetGreen(), level->GetBlue()));
        // The highest level on top.
        m_pListViewLevels->insertTopLevelItem(0, item);
    }
    m_pBtnStoreLegend->setEnabled(m_pLegend->GetNumLevels() > 0);
    // Keeps the same index selected, or the last one if that is gone. Deleting index 2 of three
    // levels leaves two, so min(2, 1) selects index 1; deleting index 0 selects the level that
    // moved up into its place.
    if (selected >= 0 && m_pLegend->GetNumLevels() > 0)
        SelectItem(m_pListViewLevels, std::min(selected, m_pLegend->GetNumLevels() - 1));
}

// Row indexes equal the manager's, so slotSelect and slotDeleteLegend can pass them on directly.
// That holds only as long as the list is refilled after each change of the stored set. Without a
// manager the list is left empty.
void NGCustomLegendsDialog::FillLegendList()
{
    const int selected = SelectedIndex(m_pListViewLegends);
    m_pListViewLegends->clear();
    NGCustomLegendsManager* manager = ncld::Manager();
    const int n = manager ? manager->GetNumLegends() : 0;
    for (int i = 0; i < n; ++i)
        (new NGCustomLegendsListItem(m_pListViewLegends, i))
            ->setText(0, QString::fromUtf8(~manager->GetLegend(i)->GetName()));
    if (selected >= 0 && n > 0)
        SelectItem(m_pListViewLegends, std::min(selected, n - 1));
    // Called directly so that the Select button is right even when the refill selected no row.
    slotLegendSelected();
}

void NGCustomLegendsDialog::slotLegendSelected()
{
    m_pBtnSelect->setEnabled(m_pListViewLegends->selectedItems().size() == 1);
}

// Loads the stored legend into the working one; the target is untouched until slotApply. If the
// user declines the scaling, the legend keeps its stored range and levels, and the validator takes
// that stored range.
void NGCustomLegendsDialog::slotSelect()
{
    NGCustomLegendsManager* manager = ncld::Manager();
    const int index = SelectedIndex(m_pListViewLegends);
    if (!manager || index < 0 || index >= manager->GetNumLegends())
        return;
    m_pLegend->CopyFrom(*manager->GetLegend(index));
    if (m_pColorLegend)
    {
        const XJFloatRange stored = m_pLegend->GetRange();
        const XJFloatRange scalar = m_pColorLegend->GetRange();
        // One differing end is enough: a stored [0, 1] against a scalar [0, 200] agrees in the
        // minimum but still brings up the question.
        if (!XJFloatEqual(stored.min, scalar.min) || !XJFloatEqual(stored.max, scalar.max))
        {
            const QString text =
                tr("The range of the stored legend differs from the range of the current scalar "
                   "result.") +
                QString::asprintf("\n\nRange of the stored legend: [%g, %g]", double(stored.min),
                                  double(stored.max)) +
                QString::asprintf("\nRange of the current scalar: [%g, %g]", double(scalar.min),
                                  double(scalar.max)) +
                tr("\n\nWould you like to scale the levels according to the full scalar range?");
            const bool yes = ncld::g_question ? ncld::g_question(text) : ncld::AskByBox(text);
            if (yes)
            {
                // The range has to be set before the scaling, which fits the levels to the
                // legend's current range.
                m_pLegend->SetRange(scalar);
                m_pLegend->ScaleToRange();
            }
        }
    }
    UpdateLegendControls();
}

void NGCustomLegendsDialog::slotStoreLegend()
{
    NGCustomLegendsManager* manager = ncld::Manager();
    if (!manager)
        return;
    // The typed name enters the working legend only here. It is stored as UTF-8, matching the
    // fromUtf8 calls that display it, so letters outside ASCII survive.
    m_pLegend->SetName(XJString(m_pEditName->text().toUtf8().constData()));
    manager->AddLegend(*m_pLegend);
    FillLegendList();
    SaveLegends();
}

// Removes without asking and saves at once. FillLegendList then selects the legend that moved into
// the freed index, or the last one, so repeated presses delete one after another.
void NGCustomLegendsDialog::slotDeleteLegend()
{
    NGCustomLegendsManager* manager = ncld::Manager();
    const int index = SelectedIndex(m_pListViewLegends);
    if (!manager || index < 0)
        return;
    manager->RemoveLegend(index);
    FillLegendList();
    SaveLegends();
}

void NGCustomLegendsDialog::slotDeleteAllLegends()
{
    NGCustomLegendsManager* manager = ncld::Manager();
    if (!manager)
        return;
    manager->RemoveAllLegends();
    FillLegendList();
    SaveLegends();
}

// A failed save is reported but nothing is rolled back here: the lists have already been refilled
// with the changed set. The manager's own description is added on a new line when it has one, and
// without a UI link the failure passes silently.
void NGCustomLegendsDialog::SaveLegends()
{
    NGCustomLegendsManager* manager = ncld::Manager();
    if (!manager || manager->SaveToFile())
        return;
    XJString text("Error saving legends.");
    XJError error;
    if (manager->GetError(error, true))
        text += XJString("\n") + error.GetDescription(true, 0);
    if (NGUILink* link = NGGetUILink())
        link->ReportErrorText(text);
}

void NGCustomLegendsDialog::slotLevelSelected()
{
    const QList<QTreeWidgetItem*> selected = m_pListViewLevels->selectedItems();
    // Set before the early return, so that Delete is also switched off when the selection becomes
    // empty. The edits and the colour button then keep their last values.
    m_pBtnDeleteLevel->setEnabled(!selected.isEmpty());
    const int index = SelectedIndex(m_pListViewLevels);
    if (selected.size() != 1 || index < 0 || index >= m_pLegend->GetNumLevels())
        return;
    const NGCustomLegendLevel* level = m_pLegend->GetLevel(index);
    // Filling the edits fires their textChanged slots when the text differs, which updates the Add
    // button as if the user had typed.
    m_pEditLevelFrom->setText(ncld::Number(level->GetFrom()));
    m_pEditLevelTo->setText(ncld::Number(level->GetTo()));
    // The button's palette is the only place where the colour for the next level is kept;
    // GetCurrentColor and slotColor read it from there.
    QPalette palette = m_pBtnColor->palette();
    palette.setColor(QPalette::Button,
                     QColor(level->GetRed(), level->GetGreen(), level->GetBlue()));
    m_pBtnColor->setPalette(palette);
}

// Recolours an existing level in place, and only on a click in the Color column, number 2.
// slotColor, by contrast, picks the colour for a level still to be added.
void NGCustomLegendsDialog::slotLevelClicked(QTreeWidgetItem* item, int column)
{
    auto* row = dynamic_cast<NGCustomLegendsListItem*>(item);
    if (!row || column != 2 || row->GetIndex() >= m_pLegend->GetNumLevels())
        return;
    NGCustomLegendLevel* level = m_pLegend->GetLevel(row->GetIndex());
    const QColor colour =
        QColorDialog::getColor(QColor(level->GetRed(), level->GetGreen(), level->GetBlue()), this);
    // An invalid colour means that the colour dialog was cancelled.
    if (!colour.isValid())
        return;
    level->SetColor(uchar(colour.red()), uchar(colour.green()), uchar(colour.blue()));
    // The refill deletes the clicked row, so neither item nor row may be used after this call.
    FillLevelList();
}

void NGCustomLegendsDialog::slotColor()
{
    const QColor colour =
        QColorDialog::getColor(m_pBtnColor->palette().color(QPalette::Button), this);
    if (!colour.isValid())
        return;
    QPalette palette = m_pBtnColor->palette();
    palette.setColor(QPalette::Button, colour);
    m_pBtnColor->setPalette(palette);
}

// A start may equal the bottom of the range but not the top, where no room would be left for a
// level. With a range of 0 to 10, 0 and 9.5 enable Add and 10 disables it. Blank text is tested
// separately because ToFloat turns it into 0, which could lie within the range.
void NGCustomLegendsDialog::slotLevelFromTextChanged(const QString& text)
{
    const float v = ncld::ToFloat(text);
    m_pBtnAddLevel->setEnabled(!text.trimmed().isEmpty() &&
                               XJFloatGreaterOrEqual(v, float(m_pValidator->bottom())) &&
                               XJFloatLess(v, float(m_pValidator->top())));
}

// The mirror image of the start check: an end may equal the top but not the bottom. With 0 to 10,
// 10 enables Add and 0 disables it.
void NGCustomLegendsDialog::slotLevelToTextChanged(const QString& text)
{
    const float v = ncld::ToFloat(text);
    m_pBtnAddLevel->setEnabled(!text.trimmed().isEmpty() &&
                               XJFloatGreater(v, float(m_pValidator->bottom())) &&
                               XJFloatLessOrEqual(v, float(m_pValidator->top())));
}

void NGCustomLegendsDialog::slotLegendNameChanged(const QString&)
{
    // The name governs no button: Store accepts any name, an empty one too,
    // and Add depends on the range edits alone.
}

// The caller provides room for three bytes, filled in the order red, green, blue; alpha is
// dropped.
void NGCustomLegendsDialog::GetCurrentColor(unsigned char* rgb) const
{
    const QColor c = m_pBtnColor->palette().color(QPalette::Button);
    rgb[0] = uchar(c.red());
    rgb[1] = uchar(c.green());
    rgb[2] = uchar(c.blue());
}

// Combines the two edits and the colour button into one level of the working legend. From "2", To
// "5" and a red button pass the range 2 to 5 with 255, 0, 0.
void NGCustomLegendsDialog::slotAddLevel()
{
    unsigned char rgb[3];
    GetCurrentColor(rgb);
    m_pLegend->AddLevel(XJFloatRange(ncld::ToFloat(m_pEditLevelFrom->text()),
                                     ncld::ToFloat(m_pEditLevelTo->text())),
                        rgb[0], rgb[1], rgb[2]);
    FillLevelList();
}

void NGCustomLegendsDialog::slotDeleteLevel()
{
    const int index = SelectedIndex(m_pListViewLevels);
    if (index < 0)
        return;
    m_pLegend->RemoveLevel(index);
    FillLevelList();
}

// Does without asking what a Yes in slotSelect does. With no colour legend the levels are scaled
// to the range the working legend already has.
void NGCustomLegendsDialog::slotFullRange()
{
    if (m_pColorLegend)
        m_pLegend->SetRange(m_pColorLegend->GetRange());
    m_pLegend->ScaleToRange();
    // The range may have changed as well as the levels, so the validator must be renewed too,
    // which FillLevelList alone would not do.
    UpdateLegendControls();
}

// The one place where the target colour legend is written. The dialog stays open, so the user can
// go on editing and apply again. The redraw is requested last, once the legend and the frame set
// are up to date, and is skipped when no view is active.
void NGCustomLegendsDialog::slotApply()
{
    if (!m_pColorLegend)
        return;
    m_pLegend->ApplyTo(m_pColorLegend);
    if (m_pFrameSet)
        m_pFrameSet->Touch();
    if (XJView* view = NGGetActiveView())
        view->RequestRedraw(false);
}

// Returns 0 for a null info and 1 otherwise. Entry titles come from the controls themselves,
// shortcut marks included, so they match the captions on screen. Each section is filled completely
// before it is added to info.
int NGCustomLegendsDialog::FillDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetObject(this);
    info->SetKey(XJString("customlegendsdlg"));
    info->SetTitle(tr("Custom Legends Dialog:"));
    info->SetDescription(
        tr("This dialog makes it possible to customize the legend by setting the colors and "
           "ranges of the individual levels. The custom legend can be added to the list of stored "
           "legends. This means that the legends are stored on file and will therefore be "
           "available the next time the application is run."));
    NGDocInfo stored(tr("Stored legends"), QString());
    stored.AddChild(m_pBtnSelect->text(),
                    tr("Select the currently selected stored legend so that it can be edited "
                       "and/or used."));
    stored.AddChild(tr("List of stored legends"),
                    tr("Select a stored legend and press the select button to use it."));
    stored.AddChild(m_pBtnDeleteLegend->text(),
                    tr("Delete the currently selected stored legend. Note that this can't be "
                       "undone."));
    stored.AddChild(m_pBtnClear->text(),
                    tr("Delete all stored legends. Note that this can't be undone."));
    info->AddChild(stored);
    NGDocInfo custom(tr("Custom legend"), QString());
    custom.AddChild(m_pBtnStoreLegend->text(),
                    tr("Add the current custom legend to the list of stored legends."));
    custom.AddChild(m_pLabelName->text(),
                    tr("Name of the custom legend. This name will appear in the list of stored "
                       "legends."));
    custom.AddChild(tr("List of custom legend levels"),
                    tr("Selection of a level will update the range edit fields and the color "
                       "selection button."));
    custom.AddChild(m_pLabelFrom->text(), tr("Start value of level to be added."));
    custom.AddChild(m_pLabelTo->text(), tr("End value of level to be added."));
    custom.AddChild(m_pBtnColor->text(), tr("Color of level to be added."));
    custom.AddChild(m_pBtnFullRange->text(),
                    tr("Adjust the levels according to the full range of the current scalar."));
    custom.AddChild(m_pBtnAddLevel->text(), tr("Add the level to the custom legend."));
    custom.AddChild(m_pBtnDeleteLevel->text(),
                    tr("Delete the currently selected level from the custom legend."));
    custom.AddChild(m_pBtnApply->text(),
                    tr("Apply the custom legend. The view will reflect the changes."));
    custom.AddChild(m_pBtnClose->text(), tr("Close the dialog."));
    info->AddChild(custom);
    return 1;
}
