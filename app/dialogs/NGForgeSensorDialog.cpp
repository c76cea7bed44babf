/*
 * Edits the active view case's sensor groups directly: each slot changes the group and redraws the
 * views, with no apply step. Row n of the list stands for group n, so adding, deleting and
 * renaming must keep both in the same order. m_shownCase notes which case the list was filled
 * from, and the slots check it before they touch a group, since another case can become active
 * while the dialog is open. Fill() rebuilds the list and ends in slotSelectionChanged(), which
 * shows the selected group's settings or disables their box.
 */
#include "NGForgeSensorDialog.h"

#include "NGDocInfo.h"
#include "NGForgeReader.h"
#include "NGForgeSensorList.h"
#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJODatabase.h"
#include "XJOGlobals.h"
#include "XJOPath.h"
#include "XJOStringArray.h"
#include "XJOViewManager.h"
#include "XJQColorWell.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

namespace ng_forge_sensor_dialog
{
// Gives the Qt call the four-parameter form of FileChooser; the static function has further
// defaulted parameters, so its own address would not fit the pointer type.
QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& directory,
                      const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

// Shared by all dialogs of this class; while it is null, slotAddGroup() uses OpenFiles().
NGForgeSensorDialog::FileChooser g_chooser = nullptr;

// Looks the list up afresh on each call, so nothing is kept from a case that is no longer active.
// The view case is handed out even when it is null, and the result is then null too.
NGForgeSensorList* ActiveSensors(NGViewCase** viewCase = nullptr)
{
    NGViewCase* active = NGGetActiveViewCase();
    if (viewCase)
        *viewCase = active;
    return active ? active->GetSensorList() : nullptr;
}

QString RadiusText(float radius)
{
    return QString::fromLocal8Bit(~XJString::FromFloat(radius));
}
} // namespace ng_forge_sensor_dialog

void NGForgeSensorDialog::SetFileChooser(FileChooser chooser)
{
    ng_forge_sensor_dialog::g_chooser = chooser;
}

NGForgeSensorDialog::NGForgeSensorDialog(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGForgeSensorDialog_base(parent, name, modal, flags)
{
    // Without this, Return in the radius field would also click one of these buttons, as a QDialog
    // does with its auto-default buttons.
    m_pAddBtn->setAutoDefault(false);
    m_pDeleteBtn->setAutoDefault(false);
    m_pCloseBtn->setAutoDefault(false);
    // Removes the sample item that the base class put in, before any signal of the list is
    // connected.
    m_pList->clear();
    m_pList->setColumnCount(2);
    m_pList->headerItem()->setText(1, QString());
    // Sorting would break the match between row number and group number.
    m_pList->setSortingEnabled(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->header()->hide();
    m_pList->setRootIsDecorated(false);
    connect(m_pShowCheckBox, &QCheckBox::stateChanged, this, &NGForgeSensorDialog::slotSetShow);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            &NGForgeSensorDialog::slotSelectionChanged);
    connect(m_pAddBtn, &QPushButton::clicked, this, &NGForgeSensorDialog::slotAddGroup);
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &NGForgeSensorDialog::slotDeleteGroup);
    connect(m_pVisibleCheckBox, &QCheckBox::stateChanged, this,
            &NGForgeSensorDialog::slotSetVisible);
    connect(m_pRelativeCheckBox, &QCheckBox::stateChanged, this,
            &NGForgeSensorDialog::slotSetRelative);
    // Return and the loss of focus both end an edit.
    connect(m_pRadiusEdit, &QLineEdit::editingFinished, this, &NGForgeSensorDialog::slotSetRadius);
    connect(m_pColorWell, &XJQColorWell::signalColorChanged, this,
            &NGForgeSensorDialog::slotSetColor);
    connect(m_pShowAllSteps, &QCheckBox::stateChanged, this,
            &NGForgeSensorDialog::slotShowAllStates);
    connect(m_pCloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pList, &QTreeWidget::itemChanged, this, &NGForgeSensorDialog::slotItemRenamed);
}

// Destroying the dialog tells the reader nothing; only reject() does that.
NGForgeSensorDialog::~NGForgeSensorDialog()
{
    m_pReader = nullptr;
}

// The former reader is dropped before the list is filled, and the new one is held only once the
// dialog shows the active case.
bool NGForgeSensorDialog::Init(NGForgeReader* reader)
{
    m_pReader = nullptr;
    Fill();
    m_pReader = reader;
    return true;
}

void NGForgeSensorDialog::Fill()
{
    NGViewCase* viewCase = nullptr;
    NGForgeSensorList* sensors = ng_forge_sensor_dialog::ActiveSensors(&viewCase);
    // Noted first, so that the show box's slot below finds the list current.
    m_shownCase.Remember();
    const bool show = viewCase && viewCase->GetShowSensors();
    // setChecked() emits stateChanged only when the value changes. If the box already has the
    // right value the slot is called directly, so that the two group boxes are still enabled or
    // disabled to match. For example, an unchecked box and a case that hides its sensors takes the
    // direct call with Qt::Unchecked.
    if (m_pShowCheckBox->isChecked() == show)
        slotSetShow(show ? Qt::Checked : Qt::Unchecked);
    else
        m_pShowCheckBox->setChecked(show);
    {
        // Clearing and filling would otherwise report selection changes while rows and groups do
        // not yet match.
        const QSignalBlocker blocker(m_pList);
        m_pList->clear();
        for (int i = 0; sensors && i < sensors->GetNumGroups(); ++i)
            AddListItem(QString::fromLocal8Bit(~sensors->GetGroup(i)->GetName()));
    }
    // No row is selected in the new list, so this disables the settings box.
    slotSelectionChanged();
}

bool NGForgeSensorDialog::ShowsActiveCase() const
{
    return m_shownCase.IsActive();
}

// Slots that act on a row or a control stop when this returns true, because the user's action was
// meant for the former case. slotAddGroup() goes on, since it needs no row.
bool NGForgeSensorDialog::FollowActiveCase()
{
    if (ShowsActiveCase())
        return false;
    Fill();
    return true;
}

bool NGForgeSensorDialog::event(QEvent* event)
{
    const bool handled = NGForgeSensorDialog_base::event(event);
    // Back in the dialog after another case became active elsewhere.
    if (event->type() == QEvent::WindowActivate)
        FollowActiveCase();
    return handled;
}

QTreeWidgetItem* NGForgeSensorDialog::AddListItem(const QString& name)
{
    // Text and flags are set before the item joins the list, so that no
    // rename is reported for them.
    QTreeWidgetItem* item = new QTreeWidgetItem(QStringList(name));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // From here on the list owns the item.
    m_pList->addTopLevelItem(item);
    return item;
}

// The index is set to -1 first, so it is valid only together with a group that is not null. The
// row number serves as the group number: with three groups, row 2 gives the last one and a row 3
// would give null.
NGForgeSensorGroup* NGForgeSensorDialog::GetCurrentGroup(int* index) const
{
    if (index)
        *index = -1;
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    NGForgeSensorList* sensors = ng_forge_sensor_dialog::ActiveSensors();
    if (selected.isEmpty() || !sensors)
        return nullptr;
    const int row = m_pList->indexOfTopLevelItem(selected.first());
    if (row < 0 || row >= sensors->GetNumGroups())
        return nullptr;
    if (index)
        *index = row;
    return sensors->GetGroup(row);
}

void NGForgeSensorDialog::RedrawViews()
{
    if (XJViewManager* views = XJAPIGetViewManager())
        views->RedrawAllViews(false);
}

void NGForgeSensorDialog::slotSetShow(int state)
{
    // A click on the former case's box says nothing about this case.
    if (FollowActiveCase())
        return;
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!viewCase)
        return;
    // stateChanged delivers a Qt::CheckState, where Checked is 2, so the state is compared and not
    // used as a bool.
    const bool on = state == Qt::Checked;
    m_pGroupsGroup->setEnabled(on);
    m_pSettingsGroup->setEnabled(on);
    viewCase->SetShowSensors(on);
    RedrawViews();
}

void NGForgeSensorDialog::slotAddGroup()
{
    // The new group's row then follows the active case's own rows.
    FollowActiveCase();
    NGViewCase* viewCase = nullptr;
    NGForgeSensorList* sensors = ng_forge_sensor_dialog::ActiveSensors(&viewCase);
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    if (!sensors || !database)
        return;
    // The file dialog starts in the current directory, or beside the case's first database file if
    // there is one. "Results" is appended without a separator, which relies on the directory
    // ending in one: "/data/run/" becomes "/data/run/Results" if that folder exists.
    QString directory = NGGetCurrentDirectory();
    if (database->GetFileNames().GetNumItems() > 0)
    {
        directory = QString::fromLocal8Bit(
            ~XJFileToUnixPath(XJFileGetDirectory(database->GetFileNames()[0], true)));
        if (QDir(directory + "Results").exists())
            directory += "Results";
    }
    const FileChooser choose = ng_forge_sensor_dialog::g_chooser
                                   ? ng_forge_sensor_dialog::g_chooser
                                   : &ng_forge_sensor_dialog::OpenFiles;
    const QStringList chosen =
        choose(this, QStringLiteral("Select file(s)"), directory, tr("XJF Files (*.xjf *.xjfx)"));
    // Cancelling leaves the group number unspent.
    if (chosen.isEmpty())
        return;
    XJStringArray files;
    for (const QString& file : chosen)
        files.Add(XJString(file.toLocal8Bit().constData()));
    const QString name = QStringLiteral("Group %1").arg(sensors->GetNextGroupNumber());
    // The number is raised only after the group was added, so a failed load at number 3 offers
    // "Group 3" again next time.
    if (!sensors->AddSensor(files, XJString(name.toLocal8Bit().constData())))
        return;
    sensors->IncrementGroupNumber();
    QTreeWidgetItem* item = AddListItem(name);
    {
        // Selected without the settings box shown twice.
        const QSignalBlocker blocker(m_pList);
        m_pList->setCurrentItem(item);
        item->setSelected(true);
    }
    NGSetCurrentDirectory(XJFileToUnixPath(files[0]));
    // Called by hand because the list's signals were blocked during the selection.
    slotSelectionChanged();
    RedrawViews();
}

void NGForgeSensorDialog::slotDeleteGroup()
{
    int index = -1;
    // FollowActiveCase() comes first: if it refills the list, the selection belonged to the former
    // case and nothing may be deleted. A group found here also proves that the active case has a
    // sensor list, so the next call needs no null check.
    if (FollowActiveCase() || !GetCurrentGroup(&index))
        return;
    ng_forge_sensor_dialog::ActiveSensors()->RemoveGroup(index);
    {
        // Group and row are removed as a pair before any slot looks at them. Deleting index 1 of
        // three moves the last group and the last row both to index 1, and the selection goes to
        // row 0.
        const QSignalBlocker blocker(m_pList);
        // takeTopLevelItem() only detaches the item, so it has to be deleted here.
        delete m_pList->takeTopLevelItem(index);
        if (QTreeWidgetItem* first = m_pList->topLevelItem(0))
        {
            m_pList->setCurrentItem(first);
            first->setSelected(true);
        }
    }
    // After the last group is gone no row is selected, and this disables the settings box.
    slotSelectionChanged();
    RedrawViews();
}

void NGForgeSensorDialog::slotSelectionChanged()
{
    if (!ShowsActiveCase())
    {
        // A row of the former case: it names no group of this one.
        m_pSettingsGroup->setEnabled(false);
        // Queued because this slot runs inside a signal of the list that Fill() would clear. With
        // the dialog as context the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] { FollowActiveCase(); });
        return;
    }
    NGForgeSensorGroup* group = GetCurrentGroup();
    if (!group)
    {
        m_pSettingsGroup->setEnabled(false);
        return;
    }
    m_pSettingsGroup->setEnabled(true);
    // Shown without writing back what is shown.
    const QSignalBlocker visible(m_pVisibleCheckBox), relative(m_pRelativeCheckBox),
        steps(m_pShowAllSteps);
    m_pVisibleCheckBox->setChecked(group->IsVisible());
    // The field needs no blocker: setText() does not emit editingFinished, so slotSetRadius() is
    // not run.
    m_pRadiusEdit->setText(ng_forge_sensor_dialog::RadiusText(group->GetRadius()));
    m_pRelativeCheckBox->setChecked(group->IsRelative());
    m_pColorWell->SetColor(group->GetColor());
    m_pShowAllSteps->setChecked(group->GetShowAllSteps());
}

// This slot and the next two work alike: a click that finds another case active only refills the
// dialog, and without a selected group nothing is changed or redrawn.
void NGForgeSensorDialog::slotSetVisible(int state)
{
    if (FollowActiveCase())
        return;
    if (NGForgeSensorGroup* group = GetCurrentGroup())
    {
        group->SetVisible(state == Qt::Checked);
        RedrawViews();
    }
}

void NGForgeSensorDialog::slotSetRelative(int state)
{
    if (FollowActiveCase())
        return;
    if (NGForgeSensorGroup* group = GetCurrentGroup())
    {
        group->SetRelative(state == Qt::Checked);
        RedrawViews();
    }
}

void NGForgeSensorDialog::slotShowAllStates(int state)
{
    if (FollowActiveCase())
        return;
    if (NGForgeSensorGroup* group = GetCurrentGroup())
    {
        group->SetShowAllSteps(state == Qt::Checked);
        RedrawViews();
    }
}

void NGForgeSensorDialog::slotSetRadius()
{
    if (FollowActiveCase())
        return;
    if (NGForgeSensorGroup* group = GetCurrentGroup())
    {
        // The value goes to the group that is selected when the edit ends.
        group->SetRadius(XJString(m_pRadiusEdit->text().toLocal8Bit().constData()).ToFloat());
        // The field shows the radius taken, such as 0 for a text that is no
        // number.
        m_pRadiusEdit->setText(ng_forge_sensor_dialog::RadiusText(group->GetRadius()));
        RedrawViews();
    }
}

void NGForgeSensorDialog::slotSetColor()
{
    if (FollowActiveCase())
        return;
    if (NGForgeSensorGroup* group = GetCurrentGroup())
    {
        // The signal only says that the colour changed; the new value is read from the well.
        unsigned char c[3] = {0, 0, 0};
        m_pColorWell->GetColor(c);
        group->SetColor(c[0], c[1], c[2]);
        RedrawViews();
    }
}

void NGForgeSensorDialog::slotItemRenamed(QTreeWidgetItem* item, int column)
{
    // The renamed row's own group: an edit can end after the selection moved.
    if (!ShowsActiveCase())
    {
        // A row of the former case: its name is not this case's to change.
        QTimer::singleShot(0, this, [this] { FollowActiveCase(); });
        return;
    }
    NGForgeSensorList* sensors = ng_forge_sensor_dialog::ActiveSensors();
    // Only column 0 holds the name; a null item or another column gives row -1 and is ignored.
    // Names need not be unique, as groups are found by row.
    const int row = item && column == 0 ? m_pList->indexOfTopLevelItem(item) : -1;
    if (!sensors || row < 0 || row >= sensors->GetNumGroups())
        return;
    sensors->GetGroup(row)->SetName(XJString(item->text(0).toLocal8Bit().constData()));
}

void NGForgeSensorDialog::reject()
{
    // The pointer is cleared before the reader is called, so that a call back into this dialog
    // finds no reader and cannot notify it twice. Closing a visible QDialog also ends up here,
    // which covers the Close button.
    NGForgeReader* reader = m_pReader;
    m_pReader = nullptr;
    if (reader)
        reader->ForgetSensorDialog();
    QDialog::reject();
}

// Returns 0 for a null info and 1 otherwise. Control names are read from the widgets, so the help
// uses the words the dialog shows. Each section gets its entries before it is added to info.
int NGForgeSensorDialog::FillDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetObject(this);
    info->SetKey(XJString("forgesensordlg"));
    info->SetTitle(windowTitle());
    info->SetDescription(tr(""));
    NGDocInfo general(tr("General"), QString());
    general.AddChild(m_pShowCheckBox->text(), tr("Toggle on/off visualization of sensors"));
    info->AddChild(general);
    NGDocInfo groups(m_pGroupsGroup->title(), QString());
    groups.AddChild(m_pAddBtn->text(), tr("Add new group"));
    groups.AddChild(m_pDeleteBtn->text(), tr("Delete current group"));
    info->AddChild(groups);
    NGDocInfo settings(m_pSettingsGroup->title(), QString());
    settings.AddChild(m_pVisibleCheckBox->text(), tr("Toggle visibility"));
    settings.AddChild(m_pColorLbl->text(), tr("Select color"));
    settings.AddChild(m_pShowAllSteps->text(), tr("Toggle show all time steps"));
    settings.AddChild(m_pRadiusLbl->text(), tr("Enter radius"));
    settings.AddChild(m_pRelativeCheckBox->text(), tr("Toggle relative radius"));
    info->AddChild(settings);
    return 1;
}
