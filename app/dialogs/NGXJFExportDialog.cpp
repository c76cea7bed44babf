/*
 * Lets the user choose how the current scene is written to an XJF file and starts the export. The
 * constructor sets defaults and lays the stored settings over them; SlotExport saves the choices,
 * checks the file name, asks before overwriting and hands everything to the command handler's
 * export module. Loading, saving and most of the help work on a SharedChoices record of widget
 * pointers, so they are not tied to this form's members. Saving can itself change two boxes, so it
 * has to run before the boxes are read for the export.
 */
#include "NGXJFExportDialog.h"

#include "NGExportFileCheck.h"
#include "NGCMExport.h"
#include "NGDocInfo.h"
#include "NGHelpLauncher.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGViewCase.h"

#include "XJQMainWindow.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataFEMGeometry.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOPart.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace ng_xjf_export_dialog
{
// Adds no separator, so the group has to end with its own slash: "ExportXJF/" and "Format" give
// "ExportXJF/Format".
XJString Key(const char* group, const char* name)
{
    return XJString(group) + XJString(name);
}

// When the read reports failure the box keeps its state, so the default set earlier stays in
// force.
void LoadBool(NGSettings& settings, const char* group, const char* name, QCheckBox* box)
{
    bool value = box->isChecked();
    if (settings.ReadBool(Key(group, name), value))
        box->setChecked(value);
}

void LoadSize(NGSettings& settings, const char* group, const char* name, QLineEdit* field)
{
    int value = 0;
    // Zero and negative sizes are ignored. SaveSharedChoices stores -1 for a field without a
    // number, and that must not turn up as text at the next start.
    if (settings.ReadInt(Key(group, name), value) && value > 0)
        field->setText(QString::number(value));
}

// Any part without elements of its own (no data part, or an empty one).
bool HasPartWithoutElements(NGViewCase* viewCase)
{
    for (int f = 0; f < viewCase->GetNumFrames(); ++f)
    {
        XJFrame* frame = viewCase->GetFrame(f);
        if (!frame)
            continue;
        for (int p = 0; p < frame->GetNumParts(); ++p)
        {
            const XJPart* part = frame->GetPart(p);
            // A null part and a part without FEM data both give null here and count as a hit,
            // whereas a null frame is skipped.
            const XJDataFEMPart* data = part ? part->GetDataFEMPart() : nullptr;
            if (!data || data->GetNumElements() <= 0)
                return true;
        }
    }
    // Also reached when there are no frames or no parts at all, so an empty case counts as having
    // no such part.
    return false;
}
} // namespace ng_xjf_export_dialog

namespace ngxd = ng_xjf_export_dialog;

NGXJFExportDialog::NGXJFExportDialog(QWidget* parent, const char* name, XJView* view, bool modal,
                                     Qt::WindowFlags flags)
    : XJGXJFExportDialog(parent, name, view, modal, flags)
{
    auto* help = new XJQAction(QString(), QString(), QKeySequence(tr("F1")), this);
    // A dialog's shortcut fires only for actions added to it.
    addAction(help);
    connect(help, &QAction::triggered, this, &NGXJFExportDialog::slotHelp);
    // Defaults come first, because loading changes only the widgets whose stored values can be
    // read; without settings the defaults stand alone.
    SetDefaults();
    if (NGSettings* settings = NGGetSettings())
        LoadSettings(*settings);
}

void NGXJFExportDialog::SetDefaults()
{
    m_pCompressFile->setChecked(true);
    m_pExportPolygonModel->setChecked(true);
    m_pSavePreviewBtn->setChecked(true);
    SetFileName(XJString("XJFExport"));
    SetDirectory(XJString(""));
    SlotEnabledDisableItems();
}

void NGXJFExportDialog::LoadSettings(NGSettings& settings)
{
    LoadSharedChoices(settings, "ExportXJF/", Shared());
    SlotEnabledDisableItems();
}

// The group g is the key prefix. Only compressFile may be null, and its key is then left alone;
// the other pointers are used untested.
void NGXJFExportDialog::LoadSharedChoices(NGSettings& settings, const char* g,
                                          const SharedChoices& c)
{
    ngxd::LoadBool(settings, g, "StartAnimOnOpen", c.startAnim);
    if (c.compressFile)
        ngxd::LoadBool(settings, g, "CompressDataBlocks", c.compressFile);
    ngxd::LoadBool(settings, g, "PolygonModelWithoutElementData", c.polygonModel);
    ngxd::LoadBool(settings, g, "FirstOrderNodesOnly", c.firstOrderNodes);
    // The key names must match those in SaveSharedChoices to the letter, this spelling included,
    // or a stored choice is no longer found.
    ngxd::LoadBool(settings, g, "VisblePartsOnly", c.visiblePartsOnly);
    ngxd::LoadBool(settings, g, "SavePreviewImage", c.savePreview);
    ngxd::LoadSize(settings, g, "PreviewImageWidth", c.previewWidth);
    ngxd::LoadSize(settings, g, "PreviewImageHeight", c.previewHeight);
    // A stored number other than 0 or 1 leaves both radio buttons as they are.
    int format = -1;
    if (settings.ReadInt(ngxd::Key(g, "Format"), format))
    {
        if (format == 0)
            c.binary->setChecked(true);
        else if (format == 1)
            c.ascii->setChecked(true);
    }
}

// Gives none for text that is empty, not a whole number or too large for an int: " 640 " yields
// 640, "640px" yields none. The sign is not tested, so "-5" yields -5.
int NGXJFExportDialog::FieldNumber(const QLineEdit* field, int none)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    return ok ? value : none;
}

void NGXJFExportDialog::SaveSettings(NGSettings& settings)
{
    SaveSharedChoices(settings, "ExportXJF/", Shared());
}

void NGXJFExportDialog::SaveSharedChoices(NGSettings& settings, const char* g,
                                          const SharedChoices& c)
{
    settings.WriteBool(ngxd::Key(g, "StartAnimOnOpen"), c.startAnim->isChecked());
    if (c.compressFile)
        settings.WriteBool(ngxd::Key(g, "CompressDataBlocks"), c.compressFile->isChecked());
    settings.WriteBool(ngxd::Key(g, "PolygonModelWithoutElementData"), c.polygonModel->isChecked());
    settings.WriteBool(ngxd::Key(g, "FirstOrderNodesOnly"), c.firstOrderNodes->isChecked());
    settings.WriteBool(ngxd::Key(g, "VisblePartsOnly"), c.visiblePartsOnly->isChecked());
    settings.WriteBool(ngxd::Key(g, "SavePreviewImage"), c.savePreview->isChecked());
    settings.WriteInt(ngxd::Key(g, "PreviewImageWidth"), FieldNumber(c.previewWidth, -1));
    settings.WriteInt(ngxd::Key(g, "PreviewImageHeight"), FieldNumber(c.previewHeight, -1));
    // The settings store 0 for binary and 1 for ASCII, the reverse of the number SlotExport passes
    // to the export module.
    settings.WriteInt(ngxd::Key(g, "Format"), c.binary->isChecked() ? 0 : 1);
    // Has to come last, because it may overwrite two of the keys written above.
    AdjustForRemoteAnalysis(settings, g, c.polygonModel, c.firstOrderNodes);
}

// Forces the polygon model on and first order nodes off when the active case's database is named
// "Remote Analysis" and at least one part has no elements. Settings and boxes are changed
// together, so what is stored and what is exported agree. In any other case both stay as the user
// set them.
void NGXJFExportDialog::AdjustForRemoteAnalysis(NGSettings& settings, const char* group,
                                                QCheckBox* polygonModel, QCheckBox* firstOrderNodes)
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    // The order matters: a null database stops the test before its name is read, and a database
    // that is not null implies a view case for the walk over the parts, which runs last.
    if (!database || std::string(~database->GetName()) != "Remote Analysis" ||
        !ngxd::HasPartWithoutElements(viewCase))
        return;
    settings.WriteBool(ngxd::Key(group, "PolygonModelWithoutElementData"), true);
    settings.WriteBool(ngxd::Key(group, "FirstOrderNodesOnly"), false);
    polygonModel->setChecked(true);
    firstOrderNodes->setChecked(false);
}

// Returns true only when the export module reports success. An empty name, a file in use, a
// declined overwrite or a missing command handler returns false before anything is exported.
bool NGXJFExportDialog::SlotExport()
{
    // Runs before any of the refusals below, so the choices are kept even when no export follows.
    if (NGSettings* settings = NGGetSettings())
        SaveSettings(*settings);
    const QString name = m_pEditFileName->text();
    if (name.trimmed().isEmpty())
        return false;
    if (NGRefuseFileInUse(this, XJString(name.toLocal8Bit().constData())))
        return false;
    if (QFileInfo::exists(name))
    {
        const QString question =
            tr("A file named '%1' already exist.\n").arg(name) +
            tr("If you continue it will be overwritten. Are you sure you want to do this?");
        // No is the default button, and any answer but Yes leaves the existing file alone.
        if (QMessageBox::warning(this, tr("XJF Export Warning"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return false;
    }
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return false;
    // Here 1 means binary and 0 ASCII, unlike the stored "Format" value, so the two numbers must
    // not be exchanged.
    const int format = m_pRadioBinary->isChecked() ? 1 : 0;
    // A preview size without a number is passed as 0 here, not as the -1 used in the settings. The
    // many flags go by position, so their order has to follow the parameters of Xjf.
    const unsigned int status = handler->GetExportModule().Xjf(
        XJString(name.toLocal8Bit().constData()), format, m_pCompressFile->isChecked(),
        m_pExportPolygonModel->isChecked(), m_pCheckStartAnim->isChecked(),
        m_pExportVisiblePartsOnly->isChecked(), m_pSavePreviewBtn->isChecked(),
        FieldNumber(m_pSavePreviewX, 0), FieldNumber(m_pSavePreviewY, 0),
        m_pExportFirstOrderNodes->isChecked(), m_pExportAllSets->isChecked());
    // The operation has reported a failure itself; the dialog stays open
    // then, so nothing claims a file that was not written.
    return status == XJCommandHandlerBase::kStatusSuccess;
}

void NGXJFExportDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

// Builds the help in the order file, settings, preview, format and buttons. Returns 0 for a null
// record and 1 otherwise.
int NGXJFExportDialog::GetDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetObject(this);
    info->SetKey(XJString("xjfexportdlg"));
    info->SetTitle(tr("XJF Export Dialog:"));
    info->SetDescription(
        tr("This dialog allows the user to\nexport current scene to a XJF file.\n"));
    NGDocInfo file(m_pGroupBoxFile->title(), QString());
    file.AddChild(m_pGroupBoxFile->title(), tr("Name of the file to be exported."));
    info->AddChild(file);
    AddSettingsDoc(info, Shared());
    AddPreviewAndFormatDoc(info, Shared());
    AddButtonsDoc(info, Shared());
    return 1;
}

// Reads headings and captions from the widgets in the record, so the help carries the words of
// whichever form supplied them.
void NGXJFExportDialog::AddSettingsDoc(NGDocInfo* info, const SharedChoices& c)
{
    NGDocInfo settings(c.settingsGroup->title(), QString());
    settings.AddChild(c.startAnim->text(),
                      tr("Automatically start animation when the file is opened."));
    // A form without a compression box gets no entry for it, just as loading and saving skip its
    // key.
    if (c.compressFile)
        settings.AddChild(c.compressFile->text(),
                          tr("Enable compression of the data blocks. This will make the file "
                             "size smaller."));
    settings.AddChild(
        c.polygonModel->text(),
        tr("Export a polygon model without element data. The file gets much smaller and the model "
           "looks exactly the same in the separate viewer programs, but opened in this "
           "program again it has lost its element information: cutting planes and "
           "iso-surfaces can no longer be changed. Cutting planes, iso-surfaces and particle "
           "traces are written to the file as they are computed now."));
    settings.AddChild(
        c.firstOrderNodes->text(),
        tr("When a polygon model is exported, only the first order (corner) nodes of higher "
           "order elements such as HEX_20 are written. For models with such elements the "
           "file gets much smaller."));
    settings.AddChild(c.visiblePartsOnly->text(), tr("Ignore non visible parts."));
    info->AddChild(settings);
}

// Adds two separate sections, the preview before the format.
void NGXJFExportDialog::AddPreviewAndFormatDoc(NGDocInfo* info, const SharedChoices& c)
{
    NGDocInfo preview(c.previewGroup->title(), QString());
    preview.AddChild(c.savePreview->text(), tr("Generate preview image of the model."));
    // The size label stands for the width and height fields together, so they share one entry.
    preview.AddChild(c.previewSizeLabel->text(),
                     tr("Size of the preview image to be exported, in pixels."));
    info->AddChild(preview);
    NGDocInfo format(c.formatGroup->title(), QString());
    format.AddChild(c.binary->text(), tr("Export binary format."));
    format.AddChild(c.ascii->text(), tr("Export ASCII (text) format."));
    info->AddChild(format);
}

// The section title is fixed, while the two captions come from the record's save and cancel
// buttons.
void NGXJFExportDialog::AddButtonsDoc(NGDocInfo* info, const SharedChoices& c)
{
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(c.save->text(), tr("Export based on the given settings."));
    buttons.AddChild(c.cancel->text(), tr("Close dialog."));
    info->AddChild(buttons);
}
