/*
 * Shows the properties of the selected objects of one class on tabs of editing widgets and writes
 * edits back to them. Refresh takes the class with a selection, has BuildWidgets make its widgets
 * when the type changes, and RefreshWidget copies in the value the objects share. An edit returns
 * through slotPropWidgetValueChanged or ApplyModifiedWidgets, which make a value from the widget,
 * set it on the class and read the widget back. m_widgets, m_labels and m_widgetTabs share the
 * property info's index. The class is not owned, so event paths ask ShownClass before touching it.
 */
#include "NGPropertiesWidget.h"

#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGObjectKinds.h"
#include "NGPWCompound.h"
#include "NGPWResultIDBrowse.h"
#include "NGPWWidgets.h"
#include "NGProject.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace ng_properties_widget
{
// Each byte becomes one character, as Latin-1 defines it; text in a multi-byte encoding would come
// out as several characters.
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

// This is a tab's id, not its position. BuildWidgets leaves the stretching spacer off the tab that
// has it, and RefreshInfoTab acts on that tab alone.
const int kInfoTab = 99;

// The kinds whose label stands in a column of its own.
bool SeparateLabel(const NGPropInfo* info)
{
    // These are the kind numbers CreatePropWidget builds from. A new kind also needs its case
    // there, in PushValue and in CreateValueFromWidget.
    switch (info->m_iWidgetKind)
    {
    case 3:
    case 4:
    case 10:
        // With a blank label the widget spans both columns, so a radio group without a title
        // leaves no gap on its left.
        return !info->m_label.IsBlank();
    case 1:
    case 2:
    case 13:
    case 22:
        // These widgets stand without a label beside them and take the whole row.
        return false;
    default:
        return true;
    }
}
// A value typed for the property that a view pick waits for settles it as
// the pick would: the pick ends, so the next click is not taken for it.
void EndPickSettledByValue(const NGObjectClass* objectClass, int propertyID, int result)
{
    NGViewManager* views = NGGetAppViewManager();
    // All the conditions must agree: a result from 256 to 511, a property pick in progress, and
    // the same class and property as the pick's target. A result of 255, or an edit to another
    // property, leaves the pick waiting.
    if (result >= 256 && result < 512 && views &&
        views->GetPickMode() == NGViewManager::kPickProperty &&
        views->GetPickTarget() == objectClass && views->GetPickPropertyID() == propertyID)
        views->ClearPickMode();
}
} // namespace ng_properties_widget

NGScrolledWidgetView::NGScrolledWidgetView(QWidget* parent, const char* name) : QScrollArea(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::NoFrame);
    m_pBigWidget = new QWidget();
    m_pBigWidget->setObjectName(QStringLiteral("m_pBigWidget"));
    // The scroll area takes ownership of the widget here, so it has no parent of its own above and
    // is not deleted by hand.
    setWidget(m_pBigWidget);
    // The child follows the viewport's size.
    setWidgetResizable(true);
    // The viewport takes the child's background role so that both are painted alike.
    viewport()->setBackgroundRole(m_pBigWidget->backgroundRole());
}

NGBannerLabel::NGBannerLabel(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pLabel = new QLabel(this);
    // Plain text: the placeholder and class names are never markup.
    m_pLabel->setTextFormat(Qt::PlainText);
    // Stands until SetText is first called, which happens through UpdateBanner.
    m_pLabel->setText(QStringLiteral("<LabelText>"));
    QFont bold = m_pLabel->font();
    bold.setWeight(75);
    m_pLabel->setFont(bold);
    column->addWidget(m_pLabel);
    column->addItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void NGBannerLabel::SetText(const XJString& text)
{
    m_pLabel->setText(ng_properties_widget::ToQ(text));
}

QString NGBannerLabel::GetText() const
{
    return m_pLabel->text();
}

// A width of 1 keeps a long banner text from widening the page. The height still comes from the
// layout, and the grid gives the banner the width of both columns.
QSize NGBannerLabel::sizeHint() const
{
    return QSize(1, QWidget::sizeHint().height());
}

NGPropertiesWidget::NGPropertiesWidget(QWidget* parent, const char* name)
    : QWidget(parent), m_pObjectClass(nullptr), m_iClassType(0), m_iSubtypeMask(0),
      m_bAutoApply(true)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    // Column 2 holds nothing in the bottom row and takes the spare width, which pushes the check
    // box and the Apply button to the right.
    grid->setColumnStretch(2, 10);

    m_pComboWidget = new QWidget(this);
    m_pComboWidget->setObjectName(QStringLiteral("pComboWidget"));
    auto* comboGrid = new QGridLayout(m_pComboWidget);
    comboGrid->setContentsMargins(1, 1, 1, 1);
    m_pCombo = new QComboBox(m_pComboWidget);
    m_pCombo->setObjectName(QStringLiteral("m_pCombo"));
    m_pBtnSelMultiple = new QPushButton(m_pComboWidget);
    m_pBtnSelMultiple->setObjectName(QStringLiteral("m_pBtnSelMultiple"));
    m_pBtnSelMultiple->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_pBtnSelAll = new QPushButton(tr("Sel. All"), m_pComboWidget);
    m_pBtnSelAll->setObjectName(QStringLiteral("m_pBtnSelAll"));
    m_pBtnSelAll->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    comboGrid->addWidget(m_pCombo, 0, 0);
    comboGrid->setColumnStretch(0, 10);
    comboGrid->addWidget(m_pBtnSelMultiple, 0, 1);
    comboGrid->addWidget(m_pBtnSelAll, 0, 2);

    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    m_pCheckAutoApply = new QCheckBox(tr("Auto Apply"), this);
    m_pCheckAutoApply->setObjectName(QStringLiteral("m_pCheckAutoApply"));
    // Set before the signal is connected below, so this first state does not reach
    // slotAutoApplyCheckChanged.
    m_pCheckAutoApply->setChecked(m_bAutoApply);
    m_pBtnApply = new QPushButton(tr("   Apply   "), this);
    m_pBtnApply->setObjectName(QStringLiteral("m_pBtnApply"));

    grid->addWidget(m_pComboWidget, 0, 0, 1, 5, Qt::AlignTop);
    grid->addWidget(m_pTabWidget, 1, 0, 1, 5);
    grid->addWidget(m_pCheckAutoApply, 2, 3, Qt::AlignRight);
    grid->addWidget(m_pBtnApply, 2, 4);

    connect(m_pTabWidget, &QTabWidget::currentChanged, this,
            &NGPropertiesWidget::slotCurrentTabChanged);
    connect(m_pCombo, QOverload<int>::of(&QComboBox::activated), this,
            &NGPropertiesWidget::slotComboBoxItemActivated);
    connect(m_pCombo, QOverload<int>::of(&QComboBox::highlighted), this,
            &NGPropertiesWidget::slotComboBoxItemHilighted);
    connect(m_pBtnSelAll, &QPushButton::clicked, this, &NGPropertiesWidget::slotSelectAllObjects);
    connect(m_pBtnSelMultiple, &QPushButton::clicked, this,
            &NGPropertiesWidget::slotSelectMultipleObjectsDlg);
    connect(m_pBtnApply, &QPushButton::clicked, this, &NGPropertiesWidget::slotApplyBtnClicked);
    connect(m_pCheckAutoApply, &QCheckBox::stateChanged, this,
            &NGPropertiesWidget::slotAutoApplyCheckChanged);
    // The controls stay hidden until Refresh finds a class with a selection.
    HideControls();
}

NGPropertiesWidget::~NGPropertiesWidget() = default;

// The index is that of the property info. Null comes back for an index out of range, including the
// -1 of FindWidgetIndex, and for an info that has no widget.
NGPWBase* NGPropertiesWidget::GetPropWidget(int index) const
{
    return index >= 0 && index < static_cast<int>(m_widgets.size())
               ? m_widgets[static_cast<size_t>(index)]
               : nullptr;
}

// Null also for a widget that has no label beside it, so callers test the result.
QLabel* NGPropertiesWidget::GetPropLabel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_labels.size())
               ? m_labels[static_cast<size_t>(index)]
               : nullptr;
}

// Counted by tab position, not by tab id.
NGBannerLabel* NGPropertiesWidget::GetBanner(int tab) const
{
    return tab >= 0 && tab < static_cast<int>(m_banners.size())
               ? m_banners[static_cast<size_t>(tab)]
               : nullptr;
}

// The combo box is left out here and in ShowControls, so it stays in view when nothing is
// selected.
void NGPropertiesWidget::HideControls()
{
    m_pTabWidget->hide();
    m_pCheckAutoApply->hide();
    m_pBtnApply->hide();
    m_pBtnSelMultiple->hide();
    m_pBtnSelAll->hide();
}

void NGPropertiesWidget::ShowControls()
{
    m_pTabWidget->show();
    m_pCheckAutoApply->show();
    m_pBtnApply->show();
    m_pBtnSelMultiple->show();
    m_pBtnSelAll->show();
}

NGObjectClassManager* NGPropertiesWidget::GetObjectClassManager() const
{
    // The workspace's first two pages (NGProjectWorkspace::kWorkspacePage,
    // kPlotsPage) show the project's own objects.
    const int page = NGGetWorkspacePage();
    NGProject* project = NGGetProject();
    // Without a project, or with a negative page number, there is no manager to show.
    if (page < 0 || !project)
        return nullptr;
    // Pages 1 and 2 use the project's manager. Other page numbers, 0 among them, go on to the
    // active view case and give null when there is none.
    if (page == 1 || page == 2)
        return project->GetGlobalOCManager();
    NGViewCase* viewCase = NGGetActiveViewCase();
    return viewCase ? viewCase->GetObjectClassManager() : nullptr;
}

void NGPropertiesWidget::ReportError(const XJString& text)
{
    // Without a UI link the text goes to the standard error stream, so the message is not lost.
    if (NGUILink* link = NGGetUILink())
        link->ReportErrorText(text);
    else
        std::fprintf(stderr, "%s\n", ~text);
}

void NGPropertiesWidget::Beep()
{
    QApplication::beep();
}

// Changes the pointer and what is remembered about its type, but no widget; callers clear or
// rebuild as needed.
void NGPropertiesWidget::SetObjectClass(NGObjectClass* objectClass)
{
    m_pObjectClass = objectClass;
    if (!objectClass)
    {
        m_iClassType = 0;
        m_iSubtypeMask = 0;
        return;
    }
    // For a new type the subtype mask no longer means anything and is reset. A class of the same
    // type keeps it, because the widgets shown for that mask still fit.
    if (objectClass->GetTypeID() != m_iClassType)
    {
        m_iClassType = objectClass->GetTypeID();
        m_iSubtypeMask = 0;
    }
}

void NGPropertiesWidget::ReleaseProject()
{
    // The class goes first, so a slot reached while the pane is being emptied finds no class to
    // touch.
    SetObjectClass(nullptr);
    Clear();
    HideControls();
    // Not FillObjectList: the manager it would list is the one going.
    FillObjectListFrom(nullptr);
}

void NGPropertiesWidget::Refresh()
{
    NGObjectClassManager* manager = GetObjectClassManager();
    NGObjectClass* shown = manager ? manager->GetClassWithSelection() : nullptr;
    if (!shown)
    {
        SetObjectClass(nullptr);
        Clear();
        // Has to follow Clear, which ends by showing the tab widget again.
        HideControls();
        FillObjectList();
        return;
    }
    // For the class already shown this block is skipped, and just the list, the banner and the
    // values are brought up to date.
    if (shown != m_pObjectClass)
    {
        // Read before SetObjectClass overwrites m_iClassType; afterwards the types would compare
        // equal and the widgets would not be rebuilt.
        const int typeBefore = m_iClassType;
        SetObjectClass(shown);
        // A class of the same type in another view case keeps the widgets.
        if (shown->GetTypeID() != typeBefore || m_widgets.empty())
        {
            Clear();
            BuildWidgets();
        }
    }
    FillObjectList();
    UpdateBanner();
    // Indexes without a widget need no test here; RefreshWidget returns on them.
    for (int i = 0; i < static_cast<int>(m_widgets.size()); ++i)
        RefreshWidget(i, true);
    ShowControls();
}

void NGPropertiesWidget::Clear()
{
    m_pTabWidget->hide();
    // The old widgets go later; until then nothing they say may reach the
    // class shown now.
    for (NGPWBase* widget : m_widgets)
        if (widget)
            disconnect(widget, nullptr, this, nullptr);
    // Just the pointers go. The widgets and labels are children of the tab pages and are deleted
    // with them.
    m_widgets.clear();
    m_labels.clear();
    m_widgetTabs.clear();
    m_banners.clear();
    // Removing tabs changes the current one. With signals held, that does not call
    // slotCurrentTabChanged while the arrays are already empty.
    const QSignalBlocker hold(m_pTabWidget);
    // Runs from the last tab down because removeTab shifts the indexes of those behind it.
    for (int i = m_pTabWidget->count() - 1; i >= 0; --i)
    {
        // Fetched before removeTab, which takes the page out without deleting it.
        QWidget* page = m_pTabWidget->widget(i);
        m_pTabWidget->removeTab(i);
        // A widget of the page may be emitting the change that led here.
        page->hide();
        page->deleteLater();
    }
    // UpdateBanner returns early when the mask is unchanged. Resetting it makes the next non-zero
    // mask apply to the new widgets.
    m_iSubtypeMask = 0;
    m_pTabWidget->show();
}

// Chooses the widget by the info's widget kind and wires its two signals to the pane. An unknown
// kind gives null, and BuildWidgets then leaves that property out. Before an info is cast to a
// more specific type its own kind is tested; if that does not match, defaults are used.
NGPWBase* NGPropertiesWidget::CreatePropWidget(NGPropInfo* info, QWidget* parent,
                                               bool* separateLabel)
{
    NGPWBase* widget = nullptr;
    // Holds the label's bytes for the whole function, so the pointers taken from it stay valid
    // during the constructor calls.
    const QByteArray label(~info->m_label);
    switch (info->m_iWidgetKind)
    {
    case 1:
        widget = new NGPWBlank(parent);
        break;
    case 2:
        widget = new NGPWCheckBox(parent, info->m_label);
        break;
    case 3:
    case 4:
    {
        XJStringArray labels;
        XJIntArray values;
        // An info that is not an enum leaves both arrays empty, and the group is made without
        // entries.
        if (info->GetKind() == NGPropInfo::kEnum)
        {
            const auto* e = static_cast<const NGPropInfoEnum*>(info);
            labels = e->m_itemLabels;
            values = e->m_itemValues;
        }
        widget = new NGPWRadioGroup(parent, info->m_label, labels, values, info->m_iWidgetKind == 3,
                                    false);
        break;
    }
    case 5:
        widget = new NGPWComboBox(parent, info->m_label);
        break;
    case 6:
        widget = new NGPWIntEdit(parent);
        break;
    case 7:
    {
        // The range 0 to 100 in steps of 5 applies when the info is not an integer info.
        int minimum = 0, maximum = 100, step = 5;
        if (info->GetKind() == NGPropInfo::kInt)
        {
            const auto* i = static_cast<const NGPropInfoInt*>(info);
            minimum = i->m_iSpinMinimum;
            maximum = i->m_iSpinMaximum;
            step = i->m_iSpinStep;
        }
        widget = new NGPWIntSpin(parent, minimum, maximum, step);
        break;
    }
    case 8:
        widget = new NGPWFloatEdit(parent);
        break;
    case 9:
        widget = new NGPWFloatCheck(parent, XJString(""));
        break;
    case 10:
        widget = new NGPWFloatSlider(parent, label.constData());
        break;
    case 11:
    {
        // The kind is tested first, so the cast is not evaluated for an info of another type.
        const bool bounded = info->GetKind() == NGPropInfo::kFloat &&
                             static_cast<const NGPropInfoFloat*>(info)->m_bEditBounded;
        widget = new NGPWFloatEditSlider(parent, bounded);
        break;
    }
    case 12:
    case 13:
        widget = new NGPWStringEdit(parent, info->m_label, info->m_iWidgetKind == 13);
        break;
    case 14:
        widget = new NGPWFloatRange(parent, label.constData());
        break;
    case 15:
        widget = new NGPWColor(parent, info->m_label);
        break;
    case 16:
        widget = new NGPWPlane(parent, label.constData());
        break;
    case 17:
    {
        // All three forms of item are allowed unless an item info limits them.
        bool coordinates = true, elements = true, elementNodes = true;
        if (info->GetKind() == NGPropInfo::kItemSpec)
        {
            const auto* s = static_cast<const NGPropInfoItemSpec*>(info);
            coordinates = s->m_bCoordinateAllowed;
            elements = s->m_bElementAllowed;
            elementNodes = s->m_bElementNodeAllowed;
        }
        widget = new NGPWItemSpec(parent, coordinates, elements, elementNodes, label.constData());
        break;
    }
    case 18:
        widget = new NGPWVectorEdit(parent);
        break;
    case 19:
    {
        const bool flip = info->GetKind() == NGPropInfo::kVector &&
                          static_cast<const NGPropInfoVector*>(info)->m_bWithFlipButton;
        widget = new NGPWVectorEditPick(parent, flip);
        break;
    }
    case 20:
    {
        const bool section = info->GetKind() == NGPropInfo::kResultID &&
                             static_cast<const NGPropInfoResultID*>(info)->m_bWithSection;
        widget = new NGPWResultIDBrowse(parent, section, label.constData());
        break;
    }
    case 21:
        widget = new NGPWPushButton(parent, info->m_label);
        break;
    case 22:
        widget = new NGPWHtml(parent, info->m_label, false);
        break;
    default:
        *separateLabel = false;
        return nullptr;
    }
    *separateLabel = ng_properties_widget::SeparateLabel(info);
    // The info is attached before the signals are connected, so both slots find it and nothing
    // sent while attaching reaches them.
    widget->SetPropInfo(info);
    connect(widget, &NGPWBase::signalWidgetValueChanged, this,
            &NGPropertiesWidget::slotPropWidgetValueChanged);
    connect(widget, &NGPWBase::signalWidgetPickButtonPressed, this,
            &NGPropertiesWidget::slotPropWidgetPickButtonPressed);
    return widget;
}

// Expects an emptied pane: it resets the arrays but adds its tabs to those already there, so Clear
// has to run first.
void NGPropertiesWidget::BuildWidgets()
{
    if (!m_pObjectClass)
        return;
    const int numInfos = m_pObjectClass->GetNumPropInfos();
    // Arrays get their full size at once, with null where no widget is made. If info 3 has an
    // unknown kind, m_widgets[3] stays null, m_widgetTabs[3] stays -1, and info 4 is still found
    // at index 4.
    m_banners.assign(static_cast<size_t>(m_pObjectClass->GetNumTabs()), nullptr);
    m_widgets.assign(static_cast<size_t>(numInfos), nullptr);
    m_labels.assign(static_cast<size_t>(numInfos), nullptr);
    m_widgetTabs.assign(static_cast<size_t>(numInfos), -1);
    m_pTabWidget->hide();
    // The first addTab changes the current tab; held signals keep slotCurrentTabChanged from
    // running while the arrays are half filled.
    const QSignalBlocker hold(m_pTabWidget);
    for (int t = 0; t < m_pObjectClass->GetNumTabs(); ++t)
    {
        const NGObjectClass::Tab* tab = m_pObjectClass->GetTab(t);
        const QByteArray pageName = QStringLiteral("ScrollViewTab%1").arg(t).toLatin1();
        auto* page = new NGScrolledWidgetView(m_pTabWidget, pageName.constData());
        m_pTabWidget->addTab(page, ng_properties_widget::ToQ(tab->title));
        QWidget* big = page->GetBigWidget();
        auto* grid = new QGridLayout(big);
        grid->setColumnStretch(1, 10);
        grid->setSpacing(1);
        auto* banner = new NGBannerLabel(big);
        // The banner takes row 0 across both columns, so the properties start at row 1.
        grid->addWidget(banner, 0, 0, 1, 2);
        m_banners[static_cast<size_t>(t)] = banner;
        int row = 1;
        for (int i = 0; i < numInfos; ++i)
        {
            NGPropInfo* info = m_pObjectClass->GetPropInfo(i);
            // Each tab picks out the infos that carry its id, in the order of the infos. An info
            // whose tab id matches no tab gets no widget, and its entries stay null.
            if (!info || info->m_iTabID != tab->id)
                continue;
            bool separate = false;
            NGPWBase* widget = CreatePropWidget(info, big, &separate);
            if (!widget)
                continue;
            m_widgets[static_cast<size_t>(i)] = widget;
            m_widgetTabs[static_cast<size_t>(i)] = t;
            const QString tip = ng_properties_widget::ToQ(info->m_helpText);
            if (!info->m_helpText.IsBlank())
                widget->setToolTip(tip);
            if (separate)
            {
                // The label shares the widget's tooltip and index, which lets UpdateBanner hide
                // both together and GetHelpPage react to the mouse over either.
                auto* label = new QLabel(ng_properties_widget::ToQ(info->m_label), big);
                if (!info->m_helpText.IsBlank())
                    label->setToolTip(tip);
                m_labels[static_cast<size_t>(i)] = label;
                grid->addWidget(label, row, 0);
                grid->addWidget(widget, row, 1);
            }
            else
                grid->addWidget(widget, row, 0, 1, 2);
            // Reached just for widgets that were made, so a property left out above leaves no
            // empty row.
            ++row;
        }
        // The spacer takes the spare height and keeps the rows at the top. Without it the info
        // tab's own widgets can share that height.
        if (tab->id != ng_properties_widget::kInfoTab)
            grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), row,
                          0);
    }
    m_pTabWidget->show();
}

void NGPropertiesWidget::SetBannerText(const XJString& text)
{
    // Every tab has a banner of its own, and all of them show the same text.
    for (NGBannerLabel* banner : m_banners)
        if (banner)
            banner->SetText(text);
}

// Shows the widgets that fit every selected subtype and names the selection. The work is done just
// when the set of subtypes changes.
void NGPropertiesWidget::UpdateBanner()
{
    if (!m_pObjectClass)
        return;
    int bits = 0;
    XJStringArray names;
    if (!m_pObjectClass->GetSelectedSubTypes(&bits, &names) || bits == m_iSubtypeMask)
        return;
    m_iSubtypeMask = bits;
    for (size_t i = 0; i < m_widgets.size(); ++i)
    {
        NGPWBase* widget = m_widgets[i];
        if (!widget)
            continue;
        const NGPropInfo* info = widget->GetPropInfo();
        // The widget's mask must cover all the selected bits. With subtypes 1 and 2 selected, bits
        // is 3: a mask of 7 is shown, while a mask of 1 is hidden because it lacks bit 2.
        const bool shown = info && (info->m_iSubtypeMask & bits) == bits;
        widget->setVisible(shown);
        if (m_labels[i])
            m_labels[i]->setVisible(shown);
    }
    XJString text = NGObjectKindDisplayName(m_pObjectClass->GetTypeID()) + ": ";
    int named = 0;
    XJString single;
    // Empty names are not counted. One name is shown as it is, two or more become "multiple", and
    // with none the banner ends after the colon.
    for (int i = 0; i < names.GetNumItems(); ++i)
        if (!names[i].IsEmpty())
        {
            ++named;
            single = names[i];
        }
    if (named > 1)
        text += tr("multiple").toLatin1().constData();
    else
        text += single;
    SetBannerText(text);
}

// The index returned also serves m_labels, m_widgetTabs and the class's property infos; -1 means
// that no widget has the property.
int NGPropertiesWidget::FindWidgetIndex(int propertyID) const
{
    for (size_t i = 0; i < m_widgets.size(); ++i)
        if (m_widgets[i] && m_widgets[i]->HasPropertyID(propertyID))
            return static_cast<int>(i);
    return -1;
}

void NGPropertiesWidget::RefreshWidgetByID(int propertyID, bool pushValue)
{
    // ShownClass is asked first, because a class its manager has dropped must not be read for a
    // value.
    if (!ShownClass())
        return;
    const int index = FindWidgetIndex(propertyID);
    if (index >= 0)
        RefreshWidget(index, pushValue);
}

// Writes the value into the widget when all selected objects agree on it. On return, done false
// lets RefreshWidget go on to the undefined and enabled states; done true means the widget is to
// be left as it is.
void NGPropertiesWidget::PushValue(NGPWBase* widget, const NGPropVal* value, bool allEqual,
                                   QLabel* label, bool* done)
{
    *done = false;
    const NGPropInfo* info = widget->GetPropInfo();
    switch (widget->GetWidgetKind())
    {
    case 2:
        // Here and in the cases below a failed cast leaves the switch and ends at the bottom with
        // done set, so a widget of another class is not written to.
        if (auto* w = qobject_cast<NGPWCheckBox*>(widget))
        {
            if (allEqual)
                w->SetValue(value->GetBool());
            return;
        }
        break;
    case 3:
    case 4:
        if (auto* w = qobject_cast<NGPWRadioGroup*>(widget))
        {
            if (allEqual)
                w->SetValue(value->GetInt());
            return;
        }
        break;
    case 5:
        if (auto* w = qobject_cast<NGPWComboBox*>(widget))
        {
            // The entries are set even when the objects differ, so that a common value can still
            // be chosen. Fixed enums take them from the info, dynamic ones from the value itself.
            if (info->GetKind() == NGPropInfo::kEnum)
            {
                const auto* e = static_cast<const NGPropInfoEnum*>(info);
                w->SetItems(e->m_itemLabels, e->m_itemValues);
            }
            else if (value->GetKind() == NGPropInfo::kDynamicEnum)
            {
                const auto* d = static_cast<const NGPropValDynamicEnum*>(value);
                w->SetItems(d->GetNames(), d->GetIDs());
            }
            if (allEqual)
                w->SetValue(value->GetInt());
            return;
        }
        break;
    case 6:
        if (auto* w = qobject_cast<NGPWIntEdit*>(widget))
        {
            if (allEqual)
                w->SetValue(value->GetInt());
            return;
        }
        break;
    case 7:
        if (auto* w = qobject_cast<NGPWIntSpin*>(widget))
        {
            if (allEqual)
                w->SetValue(value->GetInt());
            return;
        }
        break;
    case 8:
        if (auto* w = qobject_cast<NGPWFloatEdit*>(widget))
        {
            if (allEqual)
                w->SetValue(value->GetFloat());
            return;
        }
        break;
    case 9:
        if (auto* w = qobject_cast<NGPWFloatCheck*>(widget))
        {
            if (allEqual)
            {
                // The box is checked when the value is not auto. An auto value clears the box but
                // still shows its number.
                const bool isAuto = value->GetKind() == NGPropInfo::kFloat &&
                                    static_cast<const NGPropValFloat*>(value)->IsAuto();
                w->SetChecked(!isAuto);
                w->SetValue(value->GetFloat());
            }
            return;
        }
        break;
    case 10:
    case 11:
    {
        // The slider limits are read from the float value, so a value of another kind cannot be
        // shown here.
        if (value->GetKind() != NGPropInfo::kFloat)
            break;
        const auto* f = static_cast<const NGPropValFloat*>(value);
        auto* slider = qobject_cast<NGPWFloatSlider*>(widget);
        auto* both = qobject_cast<NGPWFloatEditSlider*>(widget);
        if (!slider && !both)
            break;
        // The limits go in before the value, and also when there is no common value, so they are
        // up to date in both cases.
        if (slider)
            slider->SetRange(f->m_fSliderLow, f->m_fSliderHigh);
        else
            both->SetRange(f->m_fSliderLow, f->m_fSliderHigh);
        if (!allEqual)
        {
            // Sliders cannot show "no common value": they wait disabled.
            widget->SetUndefined(true);
            widget->setEnabled(false);
            if (label)
                label->setEnabled(false);
            *done = true;
            // With done set, RefreshWidget stops after the push and does not enable the slider
            // again.
            return;
        }
        if (slider)
            slider->SetValue(f->GetFloat());
        else
            both->SetValue(f->GetFloat());
        return;
    }
    case 12:
    case 13:
        if (auto* w = qobject_cast<NGPWStringEdit*>(widget))
        {
            if (allEqual)
                w->SetValue(value->GetString());
            return;
        }
        break;
    case 22:
        if (auto* w = qobject_cast<NGPWHtml*>(widget))
        {
            if (allEqual)
                w->SetValue(value->GetString());
            return;
        }
        break;
    case 14:
        if (auto* w = qobject_cast<NGPWFloatRange*>(widget))
        {
            if (allEqual)
            {
                const XJFloatRange r = value->GetRange();
                w->SetValue(r.min, r.max);
            }
            return;
        }
        break;
    case 15:
        if (auto* w = qobject_cast<NGPWColor*>(widget))
        {
            if (allEqual)
            {
                const XJColor c = value->GetColor();
                const unsigned char rgb[3] = {c.r, c.g, c.b};
                w->SetValue(rgb);
            }
            return;
        }
        break;
    case 16:
        if (auto* w = qobject_cast<NGPWPlane*>(widget))
        {
            if (value->GetKind() != NGPropInfo::kPlane)
                break;
            if (allEqual)
            {
                float plane[4];
                static_cast<const NGPropValPlane*>(value)->GetPlane(plane);
                w->SetValue(plane);
            }
            return;
        }
        break;
    case 17:
        if (auto* w = qobject_cast<NGPWItemSpec*>(widget))
        {
            if (value->GetKind() != NGPropInfo::kItemSpec)
                break;
            if (allEqual)
            {
                const auto* s = static_cast<const NGPropValItemSpec*>(value);
                w->SetItemType(s->GetItemType());
                w->SetText(s->GetItemText());
            }
            return;
        }
        break;
    case 18:
    case 19:
        if (auto* w = qobject_cast<NGPWVectorEdit*>(widget))
        {
            if (allEqual)
            {
                const XJVector v = value->GetVector();
                const float xyz[3] = {v.x, v.y, v.z};
                w->SetValue(xyz);
            }
            return;
        }
        break;
    case 20:
        if (auto* w = qobject_cast<NGPWResultIDBrowse*>(widget))
        {
            if (value->GetKind() != NGPropInfo::kResultID)
                break;
            const auto* r = static_cast<const NGPropValResultID*>(value);
            const auto* ri = static_cast<const NGPropInfoResultID*>(info);
            // Database, result kind and filter come first, then the boxes are refilled for them,
            // and the result id is chosen last from the new lists.
            w->SetDatabaseID(r->GetDatabaseID());
            w->SetResultKind(ri->m_iResultKind);
            w->SetMappingFilter(r->GetMappingFilter());
            w->UpdateComboBoxes();
            if (allEqual)
                w->SetResultID(ri->m_bWithSection ? r->GetResultID()
                                                  : r->GetResultIDForSection(-1));
            return;
        }
        break;
    case 1:
    case 21:
        // A blank and a button hold no value. Done stays false, so they are still enabled or
        // disabled like the others.
        return;
    default:
        break;
    }
    // A widget that is not of the kind its info names: leave it alone.
    *done = true;
}

// Brings one widget in line with the selected objects. With pushValue false its content stays as
// typed and just the undefined and enabled states change.
void NGPropertiesWidget::RefreshWidget(int index, bool pushValue)
{
    if (!m_pObjectClass || index < 0 || index >= m_pObjectClass->GetNumPropInfos())
        return;
    NGPWBase* widget = GetPropWidget(index);
    if (!widget || !m_pObjectClass->GetPropInfo(index))
        return;
    bool allEqual = false;
    bool someDisabled = false;
    const NGPropVal* value = m_pObjectClass->GetCommonValue(index, &allEqual, &someDisabled);
    // With no common value object to read, the widget keeps the state it had.
    if (!value)
        return;
    QLabel* label = GetPropLabel(index);
    if (pushValue)
    {
        bool done = false;
        PushValue(widget, value, allEqual, label, &done);
        if (done)
            return;
    }
    // Differing values mark the widget as undefined. CreateValueFromWidget refuses such a widget,
    // and ApplyModifiedWidgets passes it over.
    widget->SetUndefined(!allEqual);
    const NGPropInfo* info = widget->GetPropInfo();
    // One selected object that disables the property disables the widget for all. A display-only
    // property is disabled as well, except for kind 22, the HTML view, which stays enabled.
    const bool enabled =
        !someDisabled && !(info && info->m_bDisplayOnly && info->m_iWidgetKind != 22);
    widget->setEnabled(enabled);
    if (label)
        label->setEnabled(enabled);
}

// Does nothing unless the info tab is on top, so changing to another tab reads no values.
void NGPropertiesWidget::RefreshInfoTab()
{
    if (!ShownClass() || m_widgets.empty())
        return;
    const int current = m_pTabWidget->currentIndex();
    const NGObjectClass::Tab* tab = m_pObjectClass->GetTab(current);
    if (!tab || tab->id != ng_properties_widget::kInfoTab)
        return;
    const int selected = m_pObjectClass->GetNumSelectedObjects();
    if (selected < 2)
    {
        // The Info page is read from the engine whenever it is opened.
        const int first = m_pObjectClass->FindNextSelectedObject(0);
        if (NGPropertiesObject* object = m_pObjectClass->GetPropertiesObject(first))
            object->ReadValues();
    }
    for (size_t i = 0; i < m_widgets.size(); ++i)
    {
        // m_widgetTabs holds tab positions, so it is compared with the current index and not with
        // the tab's id.
        if (!m_widgets[i] || m_widgetTabs[i] != current)
            continue;
        // With two or more objects selected the page shows no values, not even those that are
        // equal.
        if (selected < 2)
            RefreshWidget(static_cast<int>(i), true);
        else
            m_widgets[i]->SetUndefined(true);
    }
}

// Reads the widget into a new value, which the caller owns. Null means that there is nothing to
// apply; failures are reported from here, so callers restore the widget without a message of their
// own.
NGPropVal* NGPropertiesWidget::CreateValueFromWidget(NGPWBase* widget)
{
    if (!widget || widget->IsUndefined())
    {
        ReportError(XJString("Severe error (property widget)"));
        return nullptr;
    }
    NGPropInfo* info = widget->GetPropInfo();
    if (!info)
    {
        ReportError(XJString("Severe error (property info)"));
        return nullptr;
    }
    // The pointer frees the value on each failing path; release() hands it over on success.
    std::unique_ptr<NGPropVal> value(info->CreateValue(true));
    if (!value)
    {
        ReportError(XJString("Error allocating temporary property value object"));
        return nullptr;
    }
    // Stays 0 unless a setter fills it in, and is used just for the message at the end.
    int status = 0;
    bool ok = false;
    // The casts below rest on CreatePropWidget having made the widget from this same kind number;
    // changing a kind's class there means changing it here.
    switch (info->m_iWidgetKind)
    {
    case 2:
        ok = value->SetBool(static_cast<NGPWCheckBox*>(widget)->GetValue(), &status);
        break;
    case 3:
    case 4:
        ok = value->SetInt(static_cast<NGPWRadioGroup*>(widget)->GetValue(), &status);
        break;
    case 6:
        ok = value->SetInt(static_cast<NGPWIntEdit*>(widget)->GetValue(), &status);
        break;
    case 7:
        ok = value->SetInt(static_cast<NGPWIntSpin*>(widget)->GetValue(), &status);
        break;
    case 5:
    {
        auto* combo = static_cast<NGPWComboBox*>(widget);
        if (value->GetKind() == NGPropInfo::kEnum)
            ok = value->SetInt(combo->GetValue(), &status);
        else if (value->GetKind() == NGPropInfo::kDynamicEnum)
        {
            static_cast<NGPropValDynamicEnum*>(value.get())
                ->SetCurrentIDAndText(combo->GetValue(), combo->GetValueText());
            // Id and text are stored together, and the value is returned without a check of ok.
            return value.release();
        }
        // A value that is neither kind of enum leaves ok false and ends in the error message.
        break;
    }
    case 8:
    case 10:
    case 11:
    {
        // A number typed or dragged is no longer auto, though a new value
        // of an entry that allows auto starts as auto.
        if (value->GetKind() == NGPropInfo::kFloat)
            static_cast<NGPropValFloat*>(value.get())->SetAuto(false);
        float number = 0.0f;
        if (info->m_iWidgetKind == 8)
            number = static_cast<NGPWFloatEdit*>(widget)->GetValue();
        else if (info->m_iWidgetKind == 10)
            number = static_cast<NGPWFloatSlider*>(widget)->GetValue();
        else
            number = static_cast<NGPWFloatEditSlider*>(widget)->GetValue();
        ok = value->SetFloat(number, &status);
        break;
    }
    case 9:
    {
        auto* check = static_cast<NGPWFloatCheck*>(widget);
        // The reverse of PushValue: a cleared box makes the value auto, and the number in the
        // field is stored along with it.
        if (value->GetKind() == NGPropInfo::kFloat)
            static_cast<NGPropValFloat*>(value.get())->SetAuto(!check->IsChecked());
        ok = value->SetFloat(check->GetValue(), nullptr);
        break;
    }
    case 12:
    case 13:
        ok = value->SetString(static_cast<NGPWStringEdit*>(widget)->GetValue());
        break;
    case 14:
    {
        float lo = 0, hi = 0;
        static_cast<NGPWFloatRange*>(widget)->GetValue(&lo, &hi);
        ok = value->SetRange(XJFloatRange(lo, hi));
        break;
    }
    case 15:
    {
        unsigned char rgb[3];
        static_cast<NGPWColor*>(widget)->GetValue(rgb);
        ok = value->SetColor(rgb[0], rgb[1], rgb[2]);
        break;
    }
    case 16:
        if (value->GetKind() == NGPropInfo::kPlane)
        {
            float plane[4];
            static_cast<NGPWPlane*>(widget)->GetValue(plane);
            ok = static_cast<NGPropValPlane*>(value.get())->SetPlane(plane, &status);
        }
        break;
    case 17:
        if (value->GetKind() == NGPropInfo::kItemSpec)
        {
            auto* spec = static_cast<NGPWItemSpec*>(widget);
            auto* item = static_cast<NGPropValItemSpec*>(value.get());
            // The type is set before the text, so that the text is read with the chosen type in
            // place.
            item->SetItemType(spec->GetItemType());
            ok = item->SetItemFromText(spec->GetText());
        }
        break;
    case 18:
    case 19:
    {
        float v[3];
        static_cast<NGPWVectorEdit*>(widget)->GetValue(v);
        ok = value->SetVector(XJVector(v[0], v[1], v[2]), &status);
        break;
    }
    case 20:
    {
        auto* browse = static_cast<NGPWResultIDBrowse*>(widget);
        value->SetResultID(browse->GetResultID(), browse->GetDatabaseID());
        return value.release();
    }
    case 21:
        // A button has nothing to read; the value goes out as it was created.
        return value.release();
    default:
        return nullptr;
    }
    // Ownership passes to the caller here. A refused value is freed when the function returns.
    if (ok)
        return value.release();
    XJString message("Error setting value");
    XJString known;
    // A status with a known text gives "Error setting value: " and that text; otherwise the
    // message ends after the first three words.
    if (NGPropVal::GetStatusText(status, &known))
        message += XJString::Format(": %s", ~known);
    ReportError(message);
    return nullptr;
}

// Compares pointers and reads nothing through them. Widgets that Clear has dropped but that are
// still waiting to be deleted fail the test.
bool NGPropertiesWidget::IsOwnWidget(const NGPWBase* widget) const
{
    for (const NGPWBase* own : m_widgets)
        if (own && own == widget)
            return true;
    return false;
}

// Gives the shown class if the current manager still holds it, and otherwise forgets it.
// m_pObjectClass is compared but not followed, so the check works even after the class has been
// destroyed.
NGObjectClass* NGPropertiesWidget::ShownClass()
{
    if (!m_pObjectClass)
        return nullptr;
    // The class belongs to its manager: when the manager no longer holds it
    // (a view case went), the pane lets go before touching it.
    if (NGObjectClassManager* manager = GetObjectClassManager())
        for (int c = 0; c < manager->GetNumObjectClasses(); ++c)
        {
            NGObjectClass* candidate = manager->GetObjectClass(c);
            if (candidate == m_pObjectClass)
                return m_pObjectClass;
            // A class may also hang below an object of one of the manager's classes; one such
            // level is searched.
            for (int i = 0; candidate && i < candidate->GetNumPropertiesObjects(); ++i)
                if (candidate->GetPropertiesObject(i)->GetChildObjectClass() == m_pObjectClass)
                    return m_pObjectClass;
        }
    // Also reached when there is no manager at all. The widgets stay until the next Refresh, but
    // the slots find no class and do nothing.
    SetObjectClass(nullptr);
    return nullptr;
}

void NGPropertiesWidget::slotPropWidgetValueChanged(NGPWBase* pPropWidget)
{
    if (!pPropWidget || !IsOwnWidget(pPropWidget) || !ShownClass())
        return;
    const NGPropInfo* info = pPropWidget->GetPropInfo();
    // With auto apply off the edit waits in the widget until Apply, unless the property is marked
    // to take effect at once.
    if (!m_bAutoApply && !(info && info->m_bAtOnce))
        return;
    pPropWidget->SetModified(false);
    const int propertyID = pPropWidget->GetPropertyID();
    std::unique_ptr<NGPropVal> value(CreateValueFromWidget(pPropWidget));
    if (!value)
    {
        // The typed content could not be used, so the widget returns to the value the objects
        // hold.
        RefreshWidgetByID(propertyID, true);
        return;
    }
    // Kept to tell whether setting the value led to another class being shown, in which case the
    // widgets may be different ones.
    NGObjectClass* objectClass = m_pObjectClass;
    const int result = objectClass->SetPropertyValue(propertyID, value.get(), 0, -1);
    ng_properties_widget::EndPickSettledByValue(objectClass, propertyID, result);
    // The objects now hold what was applied (or kept their own value on a
    // refusal): the widget shows that.
    if (m_pObjectClass != objectClass)
        return;
    RefreshWidgetByID(propertyID, true);
    // A driving value switches other entries on or off ("Use custom legend"
    // and "Define..."): they follow at once.
    if (info && info->m_bDrives)
        for (int i = 0; i < static_cast<int>(m_widgets.size()); ++i)
            RefreshWidget(i, false);
}

bool NGPropertiesWidget::IsWidgetVisible(int index) const
{
    NGPWBase* widget = GetPropWidget(index);
    // isHidden() is true for a widget hidden by itself, as UpdateBanner does, and not for one on a
    // covered tab; the tab is therefore tested separately.
    if (!widget || widget->isHidden())
        return false;
    // Widgets on pages other than the current one are not applied.
    return m_widgetTabs[static_cast<size_t>(index)] == m_pTabWidget->currentIndex();
}

// Applies the waiting edits of the current tab in index order and stops at the first that fails.
// If the second of three is refused with 255, the first is applied, the second shows the objects'
// value again, and the third stays modified.
void NGPropertiesWidget::ApplyModifiedWidgets()
{
    if (!ShownClass() || m_widgets.empty())
        return;
    NGObjectClass* objectClass = m_pObjectClass;
    for (int i = 0; i < static_cast<int>(m_widgets.size()); ++i)
    {
        NGPWBase* widget = m_widgets[static_cast<size_t>(i)];
        if (!widget || widget->IsUndefined() || !widget->isEnabled() || !IsWidgetVisible(i))
            continue;
        const NGPropInfo* info = widget->GetPropInfo();
        if (!info || info->m_bDisplayOnly || !widget->IsModified())
            continue;
        widget->SetModified(false);
        std::unique_ptr<NGPropVal> value(CreateValueFromWidget(widget));
        if (!value)
        {
            // The flag is already cleared and the old value is put back, so a second Apply does
            // not try the same content again.
            RefreshWidget(i, true);
            return;
        }
        const int result =
            objectClass->SetPropertyValue(widget->GetPropertyID(), value.get(), 0, i);
        ng_properties_widget::EndPickSettledByValue(objectClass, widget->GetPropertyID(), result);
        // Another class is shown now, so index i may no longer mean the same property and the loop
        // must not go on.
        if (m_pObjectClass != objectClass)
            return;
        RefreshWidget(i, true);
        if (result <= 255)
            return;
    }
}

void NGPropertiesWidget::slotApplyBtnClicked()
{
    ApplyModifiedWidgets();
}

void NGPropertiesWidget::slotAutoApplyCheckChanged(int iState)
{
    m_bAutoApply = iState > 0;
    // Edits made while the box was off are applied as soon as it is turned on; none would follow
    // for them otherwise.
    if (m_bAutoApply)
        ApplyModifiedWidgets();
}

void NGPropertiesWidget::keyPressEvent(QKeyEvent* event)
{
    // Acts as the Apply button when a Return or Enter key press reaches the pane; the event is
    // then passed on to the base class in any case.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        slotApplyBtnClicked();
    QWidget::keyPressEvent(event);
}

void NGPropertiesWidget::slotCurrentTabChanged(int)
{
    RefreshInfoTab();
}

void NGPropertiesWidget::slotComboBoxItemHilighted(int)
{
    RefreshInfoTab();
}

void NGPropertiesWidget::slotPropWidgetPickButtonPressed(NGPWBase* pPropWidget, XJItemType itemType)
{
    // The ownership test comes before anything is read from the widget, and the info is needed
    // below for its label.
    if (!pPropWidget || !IsOwnWidget(pPropWidget) || !ShownClass() || !pPropWidget->GetPropInfo())
        return;
    NGViewManager* views = NGGetAppViewManager();
    if (!views)
    {
        // No view can take the pick, so the button is released again instead of staying pressed.
        pPropWidget->SetPickActive(false);
        return;
    }
    // The property id and class given here are what EndPickSettledByValue later compares with a
    // typed value.
    views->SetObjectPickMode(pPropWidget->GetPropertyID(), pPropWidget->GetPropInfo()->m_label,
                             itemType, 6, m_pObjectClass);
}

void NGPropertiesWidget::SetPickActive(int propertyID, bool on)
{
    // An unknown property gives -1, for which GetPropWidget returns null, so nothing happens.
    const int index = FindWidgetIndex(propertyID);
    if (NGPWBase* widget = GetPropWidget(index))
        widget->SetPickActive(on);
}

// Counts from 0, unlike NGProjectWorkspace::ShowPage, whose pages start at 1. An index out of
// range is ignored and the current tab stays.
void NGPropertiesWidget::ShowPage(int index)
{
    if (index >= 0 && index < m_pTabWidget->count())
        m_pTabWidget->setCurrentIndex(index);
}

XJString NGPropertiesWidget::GetHelpPage() const
{
    // The same check as every other path: a class its manager no longer
    // holds is let go of, not read.
    const NGObjectClass* shown = const_cast<NGPropertiesWidget*>(this)->ShownClass();
    if (!shown)
        return XJString("");
    for (size_t i = 0; i < m_widgets.size(); ++i)
    {
        NGPWBase* widget = m_widgets[i];
        if (!widget)
            continue;
        // The mouse may be over the widget or its label, and the first match in index order wins.
        // For type 12 and keyword "color" the result is "objectclass_12.html#color".
        const bool over = (m_labels[i] && m_labels[i]->underMouse()) || widget->underMouse();
        if (over && widget->GetPropInfo())
            return XJString::Format("objectclass_%d.html#%s", shown->GetTypeID(),
                                    ~widget->GetPropInfo()->m_keyword);
    }
    return XJString("");
}
