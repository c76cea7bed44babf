/*
 * Keeps the flags of a view-item record and the form's check boxes in step through one shared
 * index. kBoxes, kHelp and the table in NGCopyViewItemFlag must keep the same order, so a new item
 * needs the same position in all three and a larger kNumItems. SetItems stores a record and shows
 * it, while GetItems reads the boxes and not the stored record. Clicks, Check All and Clear All
 * leave m_items alone, which is what lets Reset bring the stored values back.
 */
#include "NGViewItemsDialog.h"

#include "NGDocInfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace ng_view_items_dialog
{

// The form's boxes in the copy-item order.
QCheckBox* Ui::NGViewItemsDialog_base::*const kBoxes[NGViewItemsDialog::kNumItems] = {
    &Ui::NGViewItemsDialog_base::m_pViewSettingsComboBox,
    &Ui::NGViewItemsDialog_base::m_pNavigationComboBox,
    &Ui::NGViewItemsDialog_base::m_pAnimationComboBox,
    &Ui::NGViewItemsDialog_base::m_pCaseSettingsComboBox,
    &Ui::NGViewItemsDialog_base::m_pResultSelectionComboBox,
    &Ui::NGViewItemsDialog_base::m_pResultSettingsComboBox,
    &Ui::NGViewItemsDialog_base::m_pSetAttributesComboBox,
    &Ui::NGViewItemsDialog_base::m_pPartAttributesComboBox,
    &Ui::NGViewItemsDialog_base::m_pCutPlaneSpecificationComboBox,
    &Ui::NGViewItemsDialog_base::m_pCutPlaneSettingsComboBox,
    &Ui::NGViewItemsDialog_base::m_pIsoSurfacesComboBox,
    &Ui::NGViewItemsDialog_base::m_pIsoVolumesComboBox,
    &Ui::NGViewItemsDialog_base::m_pParticleTracesComboBox,
    &Ui::NGViewItemsDialog_base::m_pAnnotationsComboBox};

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

} // namespace ng_view_items_dialog

// Builds a table of pointers into the caller's own record, so the result serves for reading and
// writing and is valid as long as that record lives. Item 1 gives the address of items.navigation;
// -1 and 14 give null.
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

// The boxes are not set from m_items here; until SetItems or a reset they keep the state the form
// gave them.
NGViewItemsDialog::NGViewItemsDialog(QWidget* parent, const char* name, bool modal,
                                     Qt::WindowFlags flags)
    : NGViewItemsDialog_base(parent, name, modal, flags), m_items(false)
{
    connect(m_pCheckAllBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotCheckAll);
    connect(m_pClearAllBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotClearAll);
    connect(m_pResetBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotReset);
    connect(m_pOkBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotOk);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &NGViewItemsDialog::slotCancel);
}

QCheckBox* NGViewItemsDialog::GetBox(int item) const
{
    if (item < 0 || item >= kNumItems)
        return nullptr;
    // The table holds pointers to members, not to widgets, so one constant table serves every
    // instance and this picks the box of the present one.
    return this->*ng_view_items_dialog::kBoxes[item];
}

void NGViewItemsDialog::SetItems(const NGViewItems& items)
{
    m_items = items;
    ShowItems();
}

// Works the same whether the dialog was accepted, rejected or is still open; a caller has to look
// at the dialog's result before using the record.
int NGViewItemsDialog::GetItems(NGViewItems* items) const
{
    if (!items)
        return 0;
    // The loop stays within 0 to 13, so neither lookup can return null and both are dereferenced
    // untested.
    for (int i = 0; i < kNumItems; ++i)
        *NGCopyViewItemFlag(*items, i) = GetBox(i)->isChecked();
    return 1;
}

// Overwrites the boxes with the stored record, so whatever was clicked since SetItems is lost.
void NGViewItemsDialog::ShowItems()
{
    for (int i = 0; i < kNumItems; ++i)
        GetBox(i)->setChecked(*NGCopyViewItemFlag(m_items, i));
}

void NGViewItemsDialog::ShowAll(bool on)
{
    for (int i = 0; i < kNumItems; ++i)
        GetBox(i)->setChecked(on);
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

// Closes with the accepted result and copies nothing; the choice has to be fetched with GetItems.
void NGViewItemsDialog::slotOk()
{
    accept();
}

void NGViewItemsDialog::slotCancel()
{
    reject();
}

// Takes captions from the widgets themselves, so the help shows the same words as the form.
int NGViewItemsDialog::FillDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetKey(XJString("copyviewitems"));
    info->SetTitle(tr("Copy View Items Dialog:"));
    info->SetDescription(
        tr("This dialog allows the user to copy view\nitems/settings from one view to another\n"));
    info->SetObject(this);
    NGDocInfo options(m_pOptionsGroupBox->title(), QString());
    // Navigation, item 1, has a null help text and is passed over, which leaves thirteen entries.
    for (int i = 0; i < kNumItems; ++i)
        if (ng_view_items_dialog::kHelp[i])
            options.AddChild(GetBox(i)->text(), tr(ng_view_items_dialog::kHelp[i]));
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
