/*
 * Pairs a combo box with a "..." button that opens the result selection dialog, in two widgets.
 * NGPWResultIDBrowse fills its combo from the metadata of a database and keeps the choice as a
 * result id plus a section id; picks from the combo and from the dialog both end in
 * slotActivatedResults, which stores the id, refreshes the sections and then notifies. Its
 * database id must be set before UpdateComboBoxes can fill anything. NGPWComboBrowse gets its
 * items from the caller, leaves the value in the combo and reports through signalStateChanged.
 */
#include "NGPWResultIDBrowse.h"

#include "NGGlobals.h"
#include "NGPWWidgets.h"
#include "NGViewCase.h"
#include "NGPropVal.h"
#include "NGResultSelectionDialog.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOGlobals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

// A mapping filter of 99 lets all mapping types through, and a database id of -1 stands for none
// chosen yet. Without withSection the section combo stays null, which is why the methods test
// m_pSections before using it.
NGPWResultIDBrowse::NGPWResultIDBrowse(QWidget* parent, bool withSection, const char* name)
    : NGPWBase(parent, name), m_pSections(nullptr), m_iDatabaseID(-1), m_iResultKind(0),
      m_iMappingFilter(99)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pResults = new NGPWComboBox(this, XJString(""));
    m_pBrowse = new QPushButton(QStringLiteral("..."), this);
    m_pBrowse->setMaximumWidth(20);
    grid->addWidget(m_pResults, 0, 0);
    grid->addWidget(m_pBrowse, 0, 1);
    if (withSection)
    {
        // Created without a parent; addLayout below hands the row to the outer grid, which then
        // owns it.
        auto* row = new QGridLayout();
        row->setColumnStretch(0, 1);
        row->setColumnStretch(1, 3);
        row->addWidget(new QLabel(tr("Section:"), this), 0, 0);
        m_pSections = new NGPWComboBox(this, XJString(""));
        row->addWidget(m_pSections, 0, 1);
        grid->addLayout(row, 1, 0);
        connect(m_pSections, &NGPWBase::signalWidgetValueChanged, this,
                &NGPWResultIDBrowse::slotActivatedSection);
    }
    connect(m_pBrowse, &QPushButton::clicked, this, &NGPWResultIDBrowse::slotBrowse);
    connect(m_pResults, &NGPWBase::signalWidgetValueChanged, this,
            &NGPWResultIDBrowse::slotActivatedResults);
}

// Returns false only when the database is not found, and then leaves the combos alone. A database
// without results of this kind counts as success, with an empty combo and an undefined id.
bool NGPWResultIDBrowse::UpdateComboBoxes()
{
    const XJDatabase* database = NGFindDatabaseByID(m_iDatabaseID);
    if (!database)
        return false;
    m_pResults->SetItems(XJStringArray(), XJIntArray());
    const XJDataResultInfoINPArray* list =
        NGGetResultInfoList(database->GetMetaData(), m_iResultKind);
    if (!list || list->GetNumItems() == 0)
    {
        m_resultID.SetUndefined();
        return true;
    }
    XJStringArray texts;
    XJIntArray ids;
    texts.Add(XJString(tr("None").toLatin1().constData()));
    // The -1 belongs to "None"; UpdateSections treats a negative id as no result.
    ids.Add(-1);
    for (int i = 0; i < list->GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = (*list)[i];
        // Groups are headings in the list, not results to select, so they are skipped along with
        // null entries.
        if (!info || info->m_bGroup)
            continue;
        if (m_iMappingFilter != 99 && info->m_mappingType != m_iMappingFilter)
            continue;
        texts.Add(info->GetName());
        ids.Add(info->GetID());
    }
    m_pResults->SetItems(texts, ids);
    // Select the stored id before UpdateSections runs, because that method reads the current
    // result from the combo and not from m_resultID.
    m_pResults->SetValue(m_resultID.resultID);
    if (m_pSections)
        UpdateSections();
    return true;
}

// Rebuilds the section list for the result the combo shows and makes secondID fit it. It may
// therefore change m_resultID, though it notifies nobody.
void NGPWResultIDBrowse::UpdateSections()
{
    if (!m_pSections)
        return;
    const XJDatabase* database = NGFindDatabaseByID(m_iDatabaseID);
    m_pSections->SetItems(XJStringArray(), XJIntArray());
    const int current = m_pResults->GetValue();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJDataResultInfo* result = nullptr;
    const XJDataResultInfoINPArray* list = NGGetResultInfoList(meta, m_iResultKind);
    for (int i = 0; current >= 0 && list && i < list->GetNumItems(); ++i)
        if ((*list)[i] && (*list)[i]->GetID() == current)
            result = (*list)[i];
    if (!result || result->m_aiResultSectionIDs.GetNumItems() == 0)
    {
        // With no result or no sections the old section id must not survive, so it falls back to
        // -1.
        m_pSections->setEnabled(false);
        m_resultID.secondID = -1;
        return;
    }
    m_pSections->setEnabled(true);
    XJStringArray texts;
    XJIntArray ids;
    for (int i = 0; i < result->m_aiResultSectionIDs.GetNumItems(); ++i)
    {
        const int id = result->m_aiResultSectionIDs[i];
        // A section the metadata does not list shows its number.
        XJString name = XJString::Format("#%d", id);
        // Replaces the placeholder when the metadata knows the section: id 7 reads "#7" unless an
        // entry with id 7 supplies a name.
        for (int s = 0; s < meta->m_apResultSectionInfo.GetNumItems(); ++s)
            if (meta->m_apResultSectionInfo[s] && meta->m_apResultSectionInfo[s]->GetID() == id)
                name = meta->m_apResultSectionInfo[s]->GetName();
        texts.Add(name);
        ids.Add(id);
    }
    // Keeps the section across a change of result where possible. With sections 3, 5 and 8, a
    // stored 5 stays while a stored 9 becomes 3. Taking ids[0] relies on the early return above
    // for an empty section list.
    if (ids.Find(m_resultID.secondID) < 0)
        m_resultID.secondID = ids[0];
    m_pSections->SetItems(texts, ids);
    m_pSections->SetValue(m_resultID.secondID);
}

// Sets the value from the program, so it clears the modified flag and does not call EmitChanged.
// The section kept may differ from the one passed in, since UpdateSections replaces an id the
// result does not have.
void NGPWResultIDBrowse::SetResultID(const XJResultID& id)
{
    m_resultID = id;
    m_pResults->SetValue(id.resultID);
    if (m_pSections)
        UpdateSections();
    m_bModified = false;
}

void NGPWResultIDBrowse::slotActivatedResults()
{
    m_resultID.resultID = m_pResults->GetValue();
    if (m_pSections)
        UpdateSections();
    // Notify last, so that receivers find a result and a section that belong together.
    MarkChanged();
    EmitChanged();
}

void NGPWResultIDBrowse::slotActivatedSection()
{
    m_resultID.secondID = m_pSections->GetValue();
    MarkChanged();
    EmitChanged();
}

// Runs the dialog modally and writes *chosen only when it is accepted. The unique_ptr destroys the
// dialog on both ways out.
bool NGPWResultIDBrowse::RunDialog(int* chosen)
{
    std::unique_ptr<NGResultSelectionDialog> dialog(new NGResultSelectionDialog(
        m_iResultKind, m_iDatabaseID, m_resultID.resultID, m_pResults->GetIDs(), this, nullptr));
    // Puts the dialog at the top left corner of this widget, converted to screen coordinates.
    dialog->move(mapToGlobal(QPoint(0, 0)));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    *chosen = dialog->GetSelectedResultID();
    return true;
}

void NGPWResultIDBrowse::slotBrowse()
{
    int chosen = -1;
    if (!RunDialog(&chosen))
        return;
    // Nothing chosen shows "None".
    m_pResults->SetValue(chosen);
    // Ids and combo rows run in parallel, so the place of the id is also the row to select. An id
    // that is not in the list gives a negative place and is skipped.
    const int at = m_pResults->GetIDs().Find(chosen);
    if (at >= 0)
        m_pResults->GetComboBox()->setCurrentIndex(at);
    // The slot reads the id back from the combo, so the combo has to be set first.
    slotActivatedResults();
}

NGPWComboBrowse::NGPWComboBrowse(QWidget* parent, const XJString& label, int resultKind,
                                 const char* name)
    : NGPWBase(parent, name), m_iResultKind(resultKind)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pCombo = new NGPWComboBox(this, label);
    m_pButton = new QPushButton(QStringLiteral("..."), this);
    m_pButton->setMaximumWidth(20);
    grid->addWidget(m_pCombo, 0, 0);
    grid->addWidget(m_pButton, 0, 1);
    connect(m_pCombo, &NGPWBase::signalWidgetValueChanged, this, &NGPWComboBrowse::slotActivated);
    connect(m_pButton, &QPushButton::clicked, this, &NGPWComboBrowse::slotBrowse);
}

void NGPWComboBrowse::SetItems(const XJStringArray& texts, const XJIntArray& ids)
{
    // Equal ids count as the same list, and the combo with its selection is left untouched. The
    // texts are not compared.
    if (ids == m_ids)
        return;
    m_ids = ids;
    m_pCombo->SetItems(texts, ids);
}

void NGPWComboBrowse::SetValue(int id)
{
    m_pCombo->SetValue(id);
    m_bModified = false;
}

int NGPWComboBrowse::GetValue() const
{
    return m_pCombo->GetValue();
}

void NGPWComboBrowse::SetUndefined(bool undefined)
{
    // The flag is kept here and passed to the inner combo, so both agree.
    m_bUndefined = undefined;
    m_pCombo->SetUndefined(undefined);
}

void NGPWComboBrowse::slotActivated()
{
    // Sends the id along with the signal, so receivers need not ask for it.
    emit signalStateChanged(m_pCombo->GetValue());
}

bool NGPWComboBrowse::RunDialog(int* chosen)
{
    // The results are those of the database the active case shows.
    const NGViewCase* viewCase = NGGetActiveViewCase();
    // Without an active case or database the dialog still opens, with -1 as the database id.
    const XJDatabase* database = viewCase ? viewCase->GetCurrentDatabase() : nullptr;
    std::unique_ptr<NGResultSelectionDialog> dialog(
        new NGResultSelectionDialog(m_iResultKind, database ? database->GetID() : -1,
                                    m_pCombo->GetValue(), m_ids, this, nullptr));
    dialog->move(mapToGlobal(QPoint(0, 0)));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    *chosen = dialog->GetSelectedResultID();
    return true;
}

void NGPWComboBrowse::slotBrowse()
{
    int chosen = -1;
    if (!RunDialog(&chosen))
        return;
    m_pCombo->SetValue(chosen);
    const int at = m_pCombo->GetIDs().Find(chosen);
    if (at >= 0)
        m_pCombo->GetComboBox()->setCurrentIndex(at);
    // Reports the id from the dialog itself, not the one read back from the combo. A cancelled
    // dialog returns earlier and sends nothing.
    emit signalStateChanged(chosen);
}
