#include "NGXJFExportDialog.h"

#include "NGCMExport.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGViewCase.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataFEMGeometry.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOPart.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

namespace ng_xjf_export_dialog
{
XJString Key(const char* group, const char* name)
{
    return XJString(group) + XJString(name);
}

void LoadBool(NGSettings& settings, const char* group, const char* name, QCheckBox* box)
{
    bool value = box->isChecked();
    if (settings.ReadBool(Key(group, name), value))
        box->setChecked(value);
}

void LoadSize(NGSettings& settings, const char* group, const char* name, QLineEdit* field)
{
    int value = 0;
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
            const XJDataFEMPart* data = part ? part->GetDataFEMPart() : nullptr;
            if (!data || data->GetNumElements() <= 0)
                return true;
        }
    }
    return false;
}
} // namespace ng_xjf_export_dialog

namespace ngxd = ng_xjf_export_dialog;

NGXJFExportDialog::NGXJFExportDialog(QWidget* parent, const char* name, XJView* view, bool modal,
                                     Qt::WindowFlags flags)
    : XJGXJFExportDialog(parent, name, view, modal, flags)
{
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
    const char* g = "ExportXJF/";
    ngxd::LoadBool(settings, g, "StartAnimOnOpen", m_pCheckStartAnim);
    ngxd::LoadBool(settings, g, "CompressDataBlocks", m_pCompressFile);
    ngxd::LoadBool(settings, g, "PolygonModelWithoutElementData", m_pExportPolygonModel);
    ngxd::LoadBool(settings, g, "FirstOrderNodesOnly", m_pExportFirstOrderNodes);
    ngxd::LoadBool(settings, g, "VisblePartsOnly", m_pExportVisiblePartsOnly);
    ngxd::LoadBool(settings, g, "SavePreviewImage", m_pSavePreviewBtn);
    ngxd::LoadSize(settings, g, "PreviewImageWidth", m_pSavePreviewX);
    ngxd::LoadSize(settings, g, "PreviewImageHeight", m_pSavePreviewY);
    int format = -1;
    if (settings.ReadInt(ngxd::Key(g, "Format"), format))
    {
        if (format == 0)
            m_pRadioBinary->setChecked(true);
        else if (format == 1)
            m_pRadioASCII->setChecked(true);
    }
    SlotEnabledDisableItems();
}

int NGXJFExportDialog::FieldNumber(const QLineEdit* field, int none)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    return ok ? value : none;
}

void NGXJFExportDialog::SaveSettings(NGSettings& settings)
{
    const char* g = "ExportXJF/";
    settings.WriteBool(ngxd::Key(g, "StartAnimOnOpen"), m_pCheckStartAnim->isChecked());
    settings.WriteBool(ngxd::Key(g, "CompressDataBlocks"), m_pCompressFile->isChecked());
    settings.WriteBool(ngxd::Key(g, "PolygonModelWithoutElementData"),
                       m_pExportPolygonModel->isChecked());
    settings.WriteBool(ngxd::Key(g, "FirstOrderNodesOnly"), m_pExportFirstOrderNodes->isChecked());
    settings.WriteBool(ngxd::Key(g, "VisblePartsOnly"), m_pExportVisiblePartsOnly->isChecked());
    settings.WriteBool(ngxd::Key(g, "SavePreviewImage"), m_pSavePreviewBtn->isChecked());
    settings.WriteInt(ngxd::Key(g, "PreviewImageWidth"), FieldNumber(m_pSavePreviewX, -1));
    settings.WriteInt(ngxd::Key(g, "PreviewImageHeight"), FieldNumber(m_pSavePreviewY, -1));
    settings.WriteInt(ngxd::Key(g, "Format"), m_pRadioBinary->isChecked() ? 0 : 1);
    AdjustForRemoteAnalysis(settings, g, m_pExportPolygonModel, m_pExportFirstOrderNodes);
}

void NGXJFExportDialog::AdjustForRemoteAnalysis(NGSettings& settings, const char* group,
                                                QCheckBox* polygonModel, QCheckBox* firstOrderNodes)
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    if (!database || std::string(~database->GetName()) != "Remote Analysis" ||
        !ngxd::HasPartWithoutElements(viewCase))
        return;
    settings.WriteBool(ngxd::Key(group, "PolygonModelWithoutElementData"), true);
    settings.WriteBool(ngxd::Key(group, "FirstOrderNodesOnly"), false);
    polygonModel->setChecked(true);
    firstOrderNodes->setChecked(false);
}

bool NGXJFExportDialog::SlotExport()
{
    if (NGSettings* settings = NGGetSettings())
        SaveSettings(*settings);
    const QString name = m_pEditFileName->text();
    if (name.trimmed().isEmpty())
        return false;
    if (QFileInfo::exists(name))
    {
        const QString question =
            tr("A file named '%1' already exist.\n").arg(name) +
            tr("If you continue it will be overwritten. Are you sure you want to do this?");
        if (QMessageBox::warning(this, tr("XJF Export Warning"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return false;
    }
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return false;
    const int format = m_pRadioBinary->isChecked() ? 1 : 0;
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
