#include "NGViewItemsDialog.h"

#include "NGDocInfo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ng_view_items_dialog
{

struct Box
{
    const char* text;
    const char* name;
    int column;
    int row;
    int rowSpan;
};

// The copy-item order, with each box's place in the options grid.
const Box kBoxes[NGViewItemsDialog::kNumItems] = {
    {"View settings", "m_pViewSettingsComboBox", 0, 0, 1},
    {"Navigation", "m_pNavigationComboBox", 0, 1, 1},
    {"Animation", "m_pAnimationComboBox", 0, 2, 2},
    {"Case settings", "m_pCaseSettingsComboBox", 0, 4, 1},
    {"Result selection", "m_pResultSelectionComboBox", 0, 5, 1},
    {"Result settings", "m_pResultSettingsComboBox", 0, 6, 1},
    {"Set attributes", "m_pSetAttributesComboBox", 1, 7, 1},
    {"Part attributes", "m_pPartAttributesComboBox", 1, 8, 1},
    {"Cutplane specification", "m_pCutPlaneSpecificationComboBox", 1, 0, 1},
    {"Cutplane settings", "m_pCutPlaneSettingsComboBox", 1, 1, 2},
    {"Iso-surfaces", "m_pIsoSurfacesComboBox", 1, 3, 1},
    {"Iso-volumes", "m_pIsoVolumesComboBox", 1, 4, 1},
    {"Particletraces", "m_pParticleTracesComboBox", 1, 5, 1},
    {"Annotations", "m_pAnnotationsComboBox", 1, 6, 1}};

// The help text of each box in the copy-item order; Navigation has none.
const char* const kHelp[NGViewItemsDialog::kNumItems] = {
    "Copy view settings on/off.",
    nullptr,
    "Copy animation settings on/off.",
    "Copy case settings on/off.",
    "Copy result selection on/off.",
    "Copy result settings on/off.",
    "Copy set attributes on/off.",
    "Copy parth attributes on/off.",
    "Copy cutplane specification on/off.",
    "Copy cutplane settings on/off.",
    "Copy iso-surfaces settings on/off.",
    "Copy iso-volumes settings on/off.",
    "Copy particletraces on/off.",
    "Copy annotations settings on/off."};

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace ng_view_items_dialog

bool* NGCopyViewItemFlag(NGViewItems& items, int item)
{
    bool* flags[NGViewItemsDialog::kNumItems] = {
        &items.viewSettings,     &items.navigation,      &items.animation,
        &items.caseSettings,     &items.resultSelection, &items.resultSettings,
        &items.setAttributes,    &items.partAttributes,  &items.cutplaneSpecification,
        &items.cutplaneSettings, &items.isoSurfaces,     &items.isoVolumes,
        &items.particleTraces,   &items.annotations};
    return item >= 0 && item < NGViewItemsDialog::kNumItems ? flags[item] : nullptr;
}

NGViewItemsDialog::NGViewItemsDialog(QWidget* parent, const char* name, bool modal,
                                     Qt::WindowFlags flags)
    : QDialog(parent, flags), m_items(false)
{
    using namespace ng_view_items_dialog;
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("NGViewItemsDialog_base"));
    setModal(modal);
    setWindowTitle(tr("View Items"));
    QHBoxLayout* top = new QHBoxLayout(this);
    top->setObjectName(QStringLiteral("NGViewItemsDialog_baseLayout"));
    top->setContentsMargins(11, 11, 11, 11);
    top->setSpacing(6);

    QGroupBox* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("m_pOptionsGroupBox"));
    QGridLayout* grid = new QGridLayout(options);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    for (int i = 0; i < kNumItems; ++i)
    {
        m_boxes[i] = new QCheckBox(tr(kBoxes[i].text), options);
        m_boxes[i]->setObjectName(QString::fromLatin1(kBoxes[i].name));
        grid->addWidget(m_boxes[i], kBoxes[i].row, kBoxes[i].column, kBoxes[i].rowSpan, 1);
    }
    top->addWidget(options);

    QVBoxLayout* buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("layout5"));
    buttons->setSpacing(6);
    m_pCheckAllBtn = Button(this, "m_pCheckAllBtn", tr("Check All"));
    m_pClearAllBtn = Button(this, "m_pClearAllBtn", tr("Clear All"));
    m_pResetBtn = Button(this, "m_pResetBtn", tr("Reset"));
    m_pOkBtn = Button(this, "m_pOkBtn", tr("OK"));
    m_pOkBtn->setDefault(true);
    m_pCancelBtn = Button(this, "m_pCancelBtn", tr("Cancel"));
    buttons->addWidget(m_pCheckAllBtn);
    buttons->addWidget(m_pClearAllBtn);
    buttons->addWidget(m_pResetBtn);
    buttons->addStretch();
    buttons->addWidget(m_pOkBtn);
    buttons->addWidget(m_pCancelBtn);
    top->addLayout(buttons);

    connect(m_pCheckAllBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotCheckAll);
    connect(m_pClearAllBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotClearAll);
    connect(m_pResetBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotReset);
    connect(m_pOkBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotOk);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotCancel);
    resize(sizeHint().expandedTo(QSize(395, 228)));
}

void NGViewItemsDialog::SetItems(const NGViewItems& items)
{
    m_items = items;
    ShowItems();
}

int NGViewItemsDialog::GetItems(NGViewItems* items) const
{
    if (!items)
        return 0;
    for (int i = 0; i < kNumItems; ++i)
        *NGCopyViewItemFlag(*items, i) = m_boxes[i]->isChecked();
    return 1;
}

void NGViewItemsDialog::ShowItems()
{
    for (int i = 0; i < kNumItems; ++i)
        m_boxes[i]->setChecked(*NGCopyViewItemFlag(m_items, i));
}

void NGViewItemsDialog::ShowAll(bool on)
{
    for (QCheckBox* box : m_boxes)
        box->setChecked(on);
}

void NGViewItemsDialog::slotCheckAll()
{
    ShowAll(true);
}

void NGViewItemsDialog::slotClearAll()
{
    ShowAll(false);
}

void NGViewItemsDialog::slotReset()
{
    ShowItems();
}

void NGViewItemsDialog::slotOk()
{
    accept();
}

void NGViewItemsDialog::slotCancel()
{
    reject();
}

int NGViewItemsDialog::FillDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetKey(XJString("copyviewitems"));
    info->SetTitle(tr("Copy View Items Dialog:"));
    info->SetDescription(
        tr("This dialog allows the user to copy view\nitems/settings from one view to another\n"));
    info->SetObject(this);
    QGroupBox* group = findChild<QGroupBox*>(QStringLiteral("m_pOptionsGroupBox"));
    NGDocInfo options(group ? group->title() : tr("Options"), QString());
    for (int i = 0; i < kNumItems; ++i)
        if (ng_view_items_dialog::kHelp[i])
            options.AddChild(m_boxes[i]->text(), tr(ng_view_items_dialog::kHelp[i]));
    info->AddChild(options);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pCheckAllBtn->text(), tr("Check all settings"));
    buttons.AddChild(m_pClearAllBtn->text(), tr("Clear all settigns"));
    buttons.AddChild(m_pResetBtn->text(), tr("Reset to stored settigns"));
    buttons.AddChild(m_pOkBtn->text(), tr("Apply current settings and close dialog."));
    buttons.AddChild(m_pCancelBtn->text(), tr("Discard changes and close dialog."));
    info->AddChild(buttons);
    return 1;
}
