#include "XJGXJFExportDialog.h"

#include "XJQSaveFileDialog.h"
#include "XJQStatusBar.h"

#include "XJOAnimation.h"
#include "XJOPath.h"
#include "XJOView.h"
#include "XJOXJFExport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace xjg_xjf_export
{

XJString ToXJ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}


// The number typed, or the value kept when the text is none.
int ReadInt(const QLineEdit* edit, int kept)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok, 10);
    return ok ? value : kept;
}

QCheckBox* AddCheck(QWidget* parent, QLayout* layout, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

} // namespace xjg_xjf_export

bool XJGExportNameHasNoExtension(const XJString& path)
{
    const std::string text(~path);
    const size_t slash = text.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? text : text.substr(slash + 1);
    return leaf.find('.') == std::string::npos;
}

XJString XJGExportBrowseStart(const XJString& typed, const XJString& storedDirectory)
{
    const QString text = QString::fromLocal8Bit(~typed).trimmed();
    const int slash = text.lastIndexOf('/');
    QString folder = slash >= 0 ? text.left(slash + 1).trimmed() : QString();
    if (folder.isEmpty())
    {
        const QString stored = QString::fromLocal8Bit(~storedDirectory);
        folder = stored.left(stored.lastIndexOf('/') + 1);
    }
    return XJString((folder + text.mid(slash + 1)).trimmed().toLocal8Bit().constData());
}

XJGXJFExportDialog_base::XJGXJFExportDialog_base(QWidget* parent, const char* name, bool modal,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    using namespace xjg_xjf_export;
    setObjectName(name ? name : "XJGXJFExportDialog_base");
    setModal(modal);
    setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);

    m_pGroupBoxFile = new QGroupBox(this);
    m_pGroupBoxFile->setObjectName("m_pGroupBoxFile");
    auto* fileGrid = new QGridLayout(m_pGroupBoxFile);
    fileGrid->setContentsMargins(11, 11, 11, 11);
    fileGrid->setSpacing(6);
    m_pEditFileName = new QLineEdit(m_pGroupBoxFile);
    m_pEditFileName->setObjectName("m_pEditFileName");
    m_pEditFileName->setMinimumWidth(250);
    m_pBtnBrowse = new QPushButton(m_pGroupBoxFile);
    m_pBtnBrowse->setObjectName("m_pBtnBrowse");
    m_pBtnBrowse->setMaximumWidth(30);
    fileGrid->addWidget(m_pEditFileName, 0, 0);
    fileGrid->addWidget(m_pBtnBrowse, 0, 1);
    column->addWidget(m_pGroupBoxFile);

    m_pGroupBoxSettings = new QGroupBox(this);
    m_pGroupBoxSettings->setObjectName("m_pGroupBoxSettings");
    auto* settings = new QVBoxLayout(m_pGroupBoxSettings);
    m_pCheckStartAnim = AddCheck(m_pGroupBoxSettings, settings, "m_pCheckStartAnim");
    m_pCompressFile = AddCheck(m_pGroupBoxSettings, settings, "m_pCompressFile");
    m_pExportVisiblePartsOnly =
        AddCheck(m_pGroupBoxSettings, settings, "m_pExportVisiblePartsOnly");
    m_pExportPolygonModel = AddCheck(m_pGroupBoxSettings, settings, "m_pExportPolygonModel");
    m_pExportFirstOrderNodes = AddCheck(m_pGroupBoxSettings, settings, "m_pExportFirstOrderNodes");
    m_pExportAllSets = AddCheck(m_pGroupBoxSettings, settings, "m_pExportAllSets");
    column->addWidget(m_pGroupBoxSettings);

    m_pGroupBoxSettings_2 = new QGroupBox(this);
    m_pGroupBoxSettings_2->setObjectName("m_pGroupBoxSettings_2");
    auto* preview = new QGridLayout(m_pGroupBoxSettings_2);
    m_pSavePreviewBtn = new QCheckBox(m_pGroupBoxSettings_2);
    m_pSavePreviewBtn->setObjectName("m_pSavePreviewBtn");
    textLabel1 = new QLabel(m_pGroupBoxSettings_2);
    textLabel1->setObjectName("textLabel1");
    m_pSavePreviewX = new QLineEdit(m_pGroupBoxSettings_2);
    m_pSavePreviewX->setObjectName("m_pSavePreviewX");
    textLabel3 = new QLabel(m_pGroupBoxSettings_2);
    textLabel3->setObjectName("textLabel3");
    m_pSavePreviewY = new QLineEdit(m_pGroupBoxSettings_2);
    m_pSavePreviewY->setObjectName("m_pSavePreviewY");
    textLabel2 = new QLabel(m_pGroupBoxSettings_2);
    textLabel2->setObjectName("textLabel2");
    textLabel2->setWordWrap(true);
    textLabel2->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    preview->addWidget(m_pSavePreviewBtn, 0, 0, 1, 4);
    preview->addWidget(textLabel1, 1, 0);
    preview->addWidget(m_pSavePreviewX, 1, 1);
    preview->addWidget(textLabel3, 1, 2);
    preview->addWidget(m_pSavePreviewY, 1, 3);
    preview->addWidget(textLabel2, 2, 0, 1, 4);
    column->addWidget(m_pGroupBoxSettings_2);

    m_pButtonGroupFormat = new QGroupBox(this);
    m_pButtonGroupFormat->setObjectName("m_pButtonGroupFormat");
    auto* format = new QHBoxLayout(m_pButtonGroupFormat);
    m_pRadioBinary = new QRadioButton(m_pButtonGroupFormat);
    m_pRadioBinary->setObjectName("m_pRadioBinary");
    m_pRadioASCII = new QRadioButton(m_pButtonGroupFormat);
    m_pRadioASCII->setObjectName("m_pRadioASCII");
    auto* exclusive = new QButtonGroup(m_pButtonGroupFormat);
    exclusive->setExclusive(true);
    exclusive->addButton(m_pRadioBinary);
    exclusive->addButton(m_pRadioASCII);
    format->addWidget(m_pRadioBinary);
    format->addWidget(m_pRadioASCII);
    column->addWidget(m_pButtonGroupFormat);

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnSave = new QPushButton(this);
    m_pBtnSave->setObjectName("m_pBtnSave");
    m_pBtnSave->setAutoDefault(true);
    m_pBtnSave->setDefault(true);
    m_pBtnCancel = new QPushButton(this);
    m_pBtnCancel->setObjectName("m_pBtnCancel");
    m_pBtnCancel->setAutoDefault(true);
    buttons->addWidget(m_pBtnSave);
    buttons->addWidget(m_pBtnCancel);
    column->addLayout(buttons);

    languageChange();
    resize(QSize(330, 458).expandedTo(minimumSizeHint()));
    connect(m_pBtnCancel, SIGNAL(clicked()), this, SLOT(reject()));
}

XJGXJFExportDialog_base::~XJGXJFExportDialog_base() = default;

void XJGXJFExportDialog_base::languageChange()
{
    setWindowTitle(tr("XJF Export"));
    m_pGroupBoxFile->setTitle(tr("Filename"));
    m_pBtnBrowse->setText(tr("..."));
    m_pGroupBoxSettings->setTitle(tr("Settings"));
    m_pCheckStartAnim->setText(tr("Start animation when the file is opened"));
    m_pCompressFile->setText(tr("Compress data blocks"));
    m_pExportVisiblePartsOnly->setText(tr("Export visible parts only"));
    m_pExportPolygonModel->setText(tr("Export as polygon model without element data"));
    m_pExportFirstOrderNodes->setText(tr("Export using first order nodes only"));
    m_pExportAllSets->setText(tr("Export all sets"));
    m_pGroupBoxSettings_2->setTitle(tr("Preview image"));
    m_pSavePreviewBtn->setText(tr("Save preview image"));
    textLabel1->setText(tr("Image size:"));
    textLabel3->setText(tr("x"));
    textLabel2->setText(tr("Tip: PowerPoint displays this image in the Brannic 3D Plugin during "
                           "design mode and when printing."));
    m_pButtonGroupFormat->setTitle(tr("Format"));
    m_pRadioBinary->setText(tr("Binary"));
    m_pRadioASCII->setText(tr("ASCII"));
    m_pBtnSave->setText(tr("&OK"));
    m_pBtnSave->setShortcut(QKeySequence(tr("Alt+O")));
    m_pBtnCancel->setText(tr("Cancel"));
}

XJGXJFExportDialog::XJGXJFExportDialog(QWidget* parent, const char* name, XJView* view,
                                       bool modal, Qt::WindowFlags flags)
    : XJGXJFExportDialog_base(parent, name, modal, flags), m_pView(view),
      m_pExporter(new XJFExExporter), m_fileName("Corvex.xjf")
{
    // OK accepts only through SlotOK, after an export that succeeded: a
    // dialog closed as accepted on a failed or refused export would tell
    // its caller a file was written that was not.
    connect(m_pBtnSave, SIGNAL(clicked()), this, SLOT(SlotOK()));
    connect(m_pBtnBrowse, SIGNAL(clicked()), this, SLOT(SlotBrowse()));
    connect(m_pRadioBinary, SIGNAL(toggled(bool)), this, SLOT(SlotEnabledDisableItems()));
    connect(m_pSavePreviewBtn, SIGNAL(toggled(bool)), this, SLOT(SlotEnabledDisableItems()));
    connect(m_pExportPolygonModel, SIGNAL(toggled(bool)), this, SLOT(SlotEnabledDisableItems()));
    m_pCheckStartAnim->setChecked(false);
    m_pRadioBinary->setChecked(true);
    m_pExportPolygonModel->setChecked(false);
    m_pSavePreviewBtn->setChecked(m_pExporter->writePreviewImage);
    m_pSavePreviewX->setText(QString::number(m_pExporter->previewWidth));
    m_pSavePreviewY->setText(QString::number(m_pExporter->previewHeight));
    m_pExportAllSets->setChecked(m_pExporter->settings.exportAllSets);
    SlotEnabledDisableItems();
    ShowComposedPath();
}

XJGXJFExportDialog::~XJGXJFExportDialog() = default;

void XJGXJFExportDialog::ShowComposedPath()
{
    const XJString path = m_directory.IsBlank() ? m_fileName : m_directory + m_fileName;
    m_pEditFileName->setText(QString::fromLocal8Bit(~path));
}

void XJGXJFExportDialog::SetFileName(const XJString& name)
{
    m_fileName = name;
    ShowComposedPath();
}

void XJGXJFExportDialog::SetDirectory(const XJString& directory)
{
    m_directory = directory;
    ShowComposedPath();
}

XJString XJGXJFExportDialog::GetDirectory() const
{
    return XJFileGetDirectory(xjg_xjf_export::ToXJ(m_pEditFileName->text()), true);
}

void XJGXJFExportDialog::SlotEnabledDisableItems()
{
    m_pGroupBoxSettings->setEnabled(m_pRadioBinary->isChecked());
    m_pSavePreviewX->setEnabled(m_pSavePreviewBtn->isChecked());
    m_pSavePreviewY->setEnabled(m_pSavePreviewBtn->isChecked());
    m_pExportFirstOrderNodes->setEnabled(m_pExportPolygonModel->isChecked());
    m_pExportAllSets->setEnabled(!m_pExportPolygonModel->isChecked());
}

void XJGXJFExportDialog::SlotBrowse()
{
    const XJString start =
        XJGExportBrowseStart(xjg_xjf_export::ToXJ(m_pEditFileName->text()), m_directory);
    // The export adds ".xjf" to a name without an extension: the question
    // whether to replace a file is about that name.
    QString answer = XJQGetSaveFileName(
        this, "Specify filename", QString::fromLocal8Bit(~start), "XJF Files (*.xjf)", nullptr,
        [](const QString& chosen, const QString&)
        {
            QString name = chosen;
            name.replace('\\', '/');
            return XJGExportNameHasNoExtension(xjg_xjf_export::ToXJ(name)) ? name + ".xjf" : name;
        });
    if (answer.trimmed().isEmpty())
        return;
    m_pEditFileName->setText(answer);
}

void XJGXJFExportDialog::SlotOK()
{
    if (SlotExport())
        accept();
}

bool XJGXJFExportDialog::SlotExport()
{
    using namespace xjg_xjf_export;
    XJString name = ToXJ(m_pEditFileName->text());
    if (name.IsBlank())
    {
        QMessageBox::information(this, "XJF Export", "A filename must be specified.");
        return false;
    }
    if (XJGExportNameHasNoExtension(name))
        name += ".xjf";
    XJFExExporter& exporter = *m_pExporter;
    exporter.SetFileName(name);
    exporter.settings.binary = m_pRadioBinary->isChecked();
    exporter.settings.compress = m_pCompressFile->isChecked();
    exporter.settings.startAnimation = m_pCheckStartAnim->isChecked();
    exporter.settings.visiblePartsOnly = m_pExportVisiblePartsOnly->isChecked();
    exporter.settings.firstOrderNodesOnly = m_pExportFirstOrderNodes->isChecked();
    exporter.settings.exportAllSets = m_pExportAllSets->isChecked();
    exporter.writePreviewImage = m_pSavePreviewBtn->isChecked();
    exporter.previewWidth = ReadInt(m_pSavePreviewX, exporter.previewWidth);
    exporter.previewHeight = ReadInt(m_pSavePreviewY, exporter.previewHeight);
    const bool polygonModel = m_pExportPolygonModel->isChecked();
    if (RunExport(polygonModel))
        return true;
    QMessageBox::critical(this, "XJF Export",
                          polygonModel ? "Error exporting polygon model to XJF file"
                                       : "Error exporting to XJF file");
    return false;
}

bool XJGXJFExportDialog::RunExport(bool polygonModel)
{
    if (!m_pView)
        return false;
    XJQBusyOperation busy;
    XJAnimationControl* animation = m_pView->GetAnimationControl();
    const bool running = animation->IsAnimationRunning();
    animation->SetAnimationRunning(false);
    const bool ok = polygonModel ? m_pExporter->ExportPolygonModel(m_pView, busy.GetProgress(), true)
                                 : m_pExporter->Export(m_pView, busy.GetProgress(), true);
    animation->SetAnimationRunning(running);
    return ok;
}
