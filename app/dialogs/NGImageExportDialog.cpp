/*
 * Collects what an image export needs (file name, format, size, viewports and colours) and offers
 * it through getters; nothing here writes an image. The constructor makes the connections, then
 * Init sets built-in defaults and LoadSettings lays stored preferences over them. Name and format
 * are tied through UpdateExtension, and the two size fields through m_dAspectRatio, which holds
 * height divided by width. SetInitialSizes supplies the sizes that the viewport choice and the
 * reset button go back to. slotExport stores the colours, checks the file and accepts, or leaves
 * the dialog open when a check fails.
 */
#include "NGImageExportDialog.h"

#include "NGExportFileCheck.h"
#include "NGHelpLauncher.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJQImageSave.h"
#include "XJQSaveFileDialog.h"
#include "XJQIconMaps.h"

#include "XJOPath.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>

namespace ng_image_export_dialog
{

XJString FromQ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

QString ToQ(const XJString& text)
{
    return QString::fromLocal8Bit(~text);
}

XJString Trimmed(const QString& text)
{
    XJString value = FromQ(text);
    value.Trim(true);
    return value;
}

} // namespace ng_image_export_dialog

NGImageExportDialog::NGImageExportDialog(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGImageExportDialog_base(parent, name, modal, flags), m_dAspectRatio(1.0),
      m_activeViewSize(0, 0), m_allViewsSize(0, 0)
{
    connect(m_pBrowseBtn, &QPushButton::clicked, this, &NGImageExportDialog::slotBrowse);
    connect(m_pWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGImageExportDialog::slotWidthChanged);
    connect(m_pHeightSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGImageExportDialog::slotHeightChanged);
    connect(m_pKeepAspectRatioCheckBox, &QCheckBox::clicked, this,
            &NGImageExportDialog::slotKeepAspectRatio);
    // Connected to toggled, which also fires on setChecked, unlike clicked: slotResetResolution
    // clears the lock in code, and slotLockSize then has to enable the fields again.
    connect(m_pLockSizeCheckBox, &QCheckBox::toggled, this, &NGImageExportDialog::slotLockSize);
    connect(m_pResetResolutionBtn, &QPushButton::clicked, this,
            &NGImageExportDialog::slotResetResolution);
    connect(m_pBgrColorBtn, &QPushButton::clicked, this,
            &NGImageExportDialog::slotBgrColorBtnClicked);
    connect(m_pAnnoColorBtn, &QPushButton::clicked, this,
            &NGImageExportDialog::slotAnnoColorBtnClicked);
    connect(m_pUseDefaultColorsCheckBox, &QCheckBox::clicked, this,
            &NGImageExportDialog::slotUseDefaultColorsChanged);
    connect(m_pImageFormatComboBox, &QComboBox::textActivated, this,
            &NGImageExportDialog::slotImageFormatChanged);
    connect(m_pViewportButtons, &QButtonGroup::idClicked, this,
            &NGImageExportDialog::slotViewportsSelectionChanged);
    connect(m_pExportBtn, &QPushButton::clicked, this, &NGImageExportDialog::slotExport);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &NGImageExportDialog::slotCancel);
    connect(m_pFilenameLineEdit, &QLineEdit::textChanged, this,
            &NGImageExportDialog::UpdateExportButton);
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    addAction(help);
    connect(help, &QAction::triggered, this, &NGImageExportDialog::slotHelp);
    // Both calls come after the connections, so their setText calls already reach
    // UpdateExportButton. Init has to run first, since SetFormat in LoadSettings searches the list
    // it fills.
    Init();
    LoadSettings();
}

NGImageExportDialog::~NGImageExportDialog() = default;

void NGImageExportDialog::Init()
{
    using namespace ng_image_export_dialog;
    m_dAspectRatio = 1.0;
    // The box is filled in the order of m_formats, so a row index is valid in both; SetFormat
    // relies on it.
    m_formats = XJQImageFormatList();
    m_pImageFormatComboBox->clear();
    for (int i = 0; i < m_formats.GetNumItems(); ++i)
        m_pImageFormatComboBox->addItem(ToQ(m_formats[i]));
    SetButtonColor(m_pBgrColorBtn, m_backgroundColor, QColor(255, 255, 255));
    SetButtonColor(m_pAnnoColorBtn, m_annotationColor, QColor(0, 0, 0));
    m_defaultDirectory = "";
    SetFileName(XJString("ImageExport"));
    SetFormat(XJString("JPEG"));
    UpdateColorWidgets();
    UpdateExportButton();
}

void NGImageExportDialog::LoadSettings()
{
    NGSettings* settings = NGGetSettings();
    XJString preferred;
    // Falls back to PNG when there are no settings, no stored format, or one that is not in the
    // list; the order of the tests keeps a null settings pointer from being used.
    if (!settings || !settings->ReadString(XJString("Preferences/ImageFileFormat"), preferred) ||
        !SetFormat(preferred))
        SetFormat(XJString("PNG"));
    if (settings)
    {
        QColor colour;
        if (settings->ReadQColor(XJString("ExportImage/BackgroundColor"), colour))
            SetButtonColor(m_pBgrColorBtn, m_backgroundColor, colour);
        if (settings->ReadQColor(XJString("ExportImage/AnnotationColor"), colour))
            SetButtonColor(m_pAnnoColorBtn, m_annotationColor, colour);
        bool useDefault = true;
        if (settings->ReadBool(XJString("ExportImage/UseDefaultColors"), useDefault))
            m_pUseDefaultColorsCheckBox->setChecked(useDefault);
    }
    // Called directly because setChecked does not raise clicked, the signal that
    // slotUseDefaultColorsChanged is connected to.
    UpdateColorWidgets();
}

// Keeps the member and the button in step: store receives the colour that is saved and that the
// colour dialog starts from, and the palette shows it.
void NGImageExportDialog::SetButtonColor(QPushButton* button, QColor& store, const QColor& colour)
{
    store = colour;
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

// The lock box takes its enabled state from this button, but only when
// slotViewportsSelectionChanged next runs. A call made before SetInitialSizes is picked up there.
void NGImageExportDialog::SetAllViewportsEnabled(bool on)
{
    m_pAllViewportsRadioBtn->setEnabled(on);
}

// The field keeps its text. A later SetFileName writes this directory into it; until then the
// directory counts through ComposedPath when the field holds a bare name.
void NGImageExportDialog::SetDefaultPath(const XJString& path)
{
    m_defaultDirectory = XJFileGetDirectory(path, true);
}

// A blank name is ignored. An extension in the name is dropped and UpdateExtension adds that of
// the chosen format: with PNG selected, "plot.bmp" becomes "plot.png" behind the default
// directory.
void NGImageExportDialog::SetFileName(const XJString& name)
{
    if (name.IsBlank())
        return;
    XJString rest = name;
    XJFileRemoveExtension(rest);
    m_pFilenameLineEdit->setText(
        ng_image_export_dialog::ToQ(XJFileJoinPath(m_defaultDirectory, rest)));
    UpdateExtension();
}

// The name is matched without regard to case; false means that it is blank or not in the list, and
// the selection stays. When the format is already selected the file name is left alone, which
// ApplyBrowsedFile depends on.
bool NGImageExportDialog::SetFormat(const XJString& name)
{
    if (name.IsBlank())
        return false;
    for (int i = 0; i < m_formats.GetNumItems(); ++i)
    {
        if (m_formats[i].CompareNoCase(name) != 0)
            continue;
        if (m_pImageFormatComboBox->currentIndex() != i)
        {
            // Changing the row in code does not raise textActivated, so the extension has to be
            // updated here.
            m_pImageFormatComboBox->setCurrentIndex(i);
            UpdateExtension();
        }
        return true;
    }
    return false;
}

XJString NGImageExportDialog::GetFormat() const
{
    return ng_image_export_dialog::FromQ(m_pImageFormatComboBox->currentText().toUpper());
}

// The field's own directory wins over m_defaultDirectory, which serves a bare name. The parts are
// joined without a separator, so the directory has to bring a trailing one.
XJString NGImageExportDialog::ComposedPath() const
{
    const XJString text = ng_image_export_dialog::Trimmed(m_pFilenameLineEdit->text());
    const XJString name = XJFileGetFileName(text, true);
    XJString directory = XJFileGetDirectory(text, true);
    directory.Trim(true);
    if (directory.IsBlank())
        directory = m_defaultDirectory;
    XJString result = directory + name;
    result.Trim(true);
    return result;
}

// Empty when the field holds no file name, for instance a directory alone; slotExport stops on
// that. A name without an extension gets the format's, so "shot" with PNG gives "shot.png"; an
// extension already there is kept.
XJString NGImageExportDialog::GetFileName() const
{
    const XJString text = ng_image_export_dialog::Trimmed(m_pFilenameLineEdit->text());
    if (XJFileGetFileName(text, true).IsBlank())
        return XJString("");
    XJString result = ComposedPath();
    if (XJFileGetExtension(result).IsBlank())
        result += XJString(".") + GetFormat().ToLower();
    return result;
}

XJIntPair NGImageExportDialog::GetImageSize() const
{
    return XJIntPair(m_pWidthSpinBox->value(), m_pHeightSpinBox->value());
}

bool NGImageExportDialog::IsAllViewports() const
{
    return m_pAllViewportsRadioBtn->isChecked();
}

bool NGImageExportDialog::UseDefaultColors() const
{
    return m_pUseDefaultColorsCheckBox->isChecked();
}

void NGImageExportDialog::UpdateExtension()
{
    XJString name = ng_image_export_dialog::Trimmed(m_pFilenameLineEdit->text());
    if (name.IsBlank())
        return;
    XJString extension = GetFormat().ToLower();
    if (extension == "jpeg")
        extension = "jpg";
    XJFileSetExtension(name, extension, true);
    m_pFilenameLineEdit->setText(ng_image_export_dialog::ToQ(name));
}

void NGImageExportDialog::slotImageFormatChanged(const QString&)
{
    UpdateExtension();
}

void NGImageExportDialog::slotBrowse()
{
    // The question whether to replace a file comes at the export, about
    // the name written; the file dialog asks none about the name typed.
    XJString fileName;
    XJString format;
    if (!XJQBrowseImageFileName(this, GetFormat(), ComposedPath(), false, fileName, format))
        return;
    ApplyBrowsedFile(fileName, format);
}

void NGImageExportDialog::ApplyBrowsedFile(const XJString& path, const XJString& format)
{
    // The format's own name as the extension here; only a change of the
    // format below shortens ".jpeg".
    XJString name = XJFileToUnixPath(path);
    XJFileRemoveExtension(name);
    name += XJString(".") + format.ToLower();
    m_pFilenameLineEdit->setText(ng_image_export_dialog::ToQ(name));
    // With JPEG already selected, "photo.jpg" ends up as "photo.jpeg"; coming from PNG, SetFormat
    // changes the row and UpdateExtension makes it "photo.jpg". The field therefore has to be set
    // before this call.
    SetFormat(format);
    // The slash is added because ComposedPath puts a name directly behind this directory.
    m_defaultDirectory = ng_image_export_dialog::FromQ(
        QFileInfo(ng_image_export_dialog::ToQ(name)).absolutePath() + QLatin1Char('/'));
    UpdateExportButton();
}

XJIntPair NGImageExportDialog::CurrentInitialSize() const
{
    return IsAllViewports() ? m_allViewsSize : m_activeViewSize;
}

// The sizes are stored first because the calls below read them through CurrentInitialSize. A
// locked size stays as it is. The last call also refreshes whether the lock box is enabled.
void NGImageExportDialog::SetInitialSizes(const XJIntPair& activeView, const XJIntPair& allViews)
{
    m_activeViewSize = activeView;
    m_allViewsSize = allViews;
    if (!m_pLockSizeCheckBox->isChecked())
        SetSpinSizes(CurrentInitialSize());
    UpdateResetButton();
    slotViewportsSelectionChanged(m_pViewportButtons->checkedId());
}

void NGImageExportDialog::SetSpinSizes(const XJIntPair& size)
{
    // When this changes the width, slotWidthChanged runs and, with the ratio kept, computes the
    // height: at 0.75 a size of 1600 by 900 gives 1600 by 1200.
    m_pWidthSpinBox->setValue(size.first);
    // With the ratio kept the height follows the width.
    if (!m_pKeepAspectRatioCheckBox->isChecked())
        m_pHeightSpinBox->setValue(size.second);
    // Read back from the boxes, which may have limited the values or rounded the height. A width
    // of 0 keeps the old ratio instead of dividing by zero.
    const int width = m_pWidthSpinBox->value();
    if (width > 0)
        m_dAspectRatio = double(m_pHeightSpinBox->value()) / width;
}

void NGImageExportDialog::UpdateResetButton()
{
    const XJIntPair initial = CurrentInitialSize();
    m_pResetResolutionBtn->setEnabled(m_pLockSizeCheckBox->isChecked() ||
                                      m_pWidthSpinBox->value() != initial.first ||
                                      m_pHeightSpinBox->value() != initial.second);
}

void NGImageExportDialog::slotWidthChanged(int width)
{
    if (m_pLockSizeCheckBox->isChecked())
        return;
    if (m_pKeepAspectRatioCheckBox->isChecked())
    {
        // Without the block slotHeightChanged would answer by recomputing the width. At a ratio of
        // 0.5, a width of 801 gives floor(400.5 + 0.5) = 401, and 401 / 0.5 would turn the 801
        // just typed into 802.
        XJQSignalBlocker block(m_pHeightSpinBox);
        m_pHeightSpinBox->setValue(int(std::floor(width * m_dAspectRatio + 0.5)));
    }
    else if (width > 0)
        m_dAspectRatio = double(m_pHeightSpinBox->value()) / width;
    UpdateResetButton();
}

void NGImageExportDialog::slotHeightChanged(int height)
{
    if (m_pLockSizeCheckBox->isChecked())
        return;
    if (m_pKeepAspectRatioCheckBox->isChecked())
    {
        // The ratio is 0 after a height of 0 was stored, and the width then stays. At 0.75 a
        // height of 450 gives a width of 600.
        if (m_dAspectRatio > 0.0)
        {
            XJQSignalBlocker block(m_pWidthSpinBox);
            m_pWidthSpinBox->setValue(int(std::floor(height / m_dAspectRatio + 0.5)));
        }
    }
    else if (m_pWidthSpinBox->value() > 0)
        m_dAspectRatio = double(height) / m_pWidthSpinBox->value();
    UpdateResetButton();
}

// The ratio in force is the one last stored.
void NGImageExportDialog::slotKeepAspectRatio() {}

void NGImageExportDialog::slotLockSize(bool on)
{
    m_pKeepAspectRatioCheckBox->setEnabled(!on);
    m_pWidthSpinBox->setEnabled(!on);
    m_pHeightSpinBox->setEnabled(!on);
}

void NGImageExportDialog::slotResetResolution()
{
    // Both boxes are cleared before the sizes are set: with the ratio still kept, SetSpinSizes
    // would compute the height instead of taking the initial one.
    m_pLockSizeCheckBox->setChecked(false);
    m_pKeepAspectRatioCheckBox->setChecked(false);
    SetSpinSizes(CurrentInitialSize());
    UpdateResetButton();
}

void NGImageExportDialog::slotViewportsSelectionChanged(int)
{
    // The lock carries a size over from one viewport choice to the other, so it is offered only
    // where both can be chosen.
    m_pLockSizeCheckBox->setEnabled(m_pAllViewportsRadioBtn->isEnabled());
    if (!m_pLockSizeCheckBox->isChecked())
        SetSpinSizes(CurrentInitialSize());
    UpdateResetButton();
}

void NGImageExportDialog::slotBgrColorBtnClicked()
{
    const QColor colour = QColorDialog::getColor(m_backgroundColor, this);
    if (colour.isValid())
        SetButtonColor(m_pBgrColorBtn, m_backgroundColor, colour);
}

void NGImageExportDialog::slotAnnoColorBtnClicked()
{
    const QColor colour = QColorDialog::getColor(m_annotationColor, this);
    if (colour.isValid())
        SetButtonColor(m_pAnnoColorBtn, m_annotationColor, colour);
}

void NGImageExportDialog::slotUseDefaultColorsChanged()
{
    UpdateColorWidgets();
}

void NGImageExportDialog::UpdateColorWidgets()
{
    // The colours keep their values while the buttons are disabled, and slotExport stores them all
    // the same.
    const bool custom = !m_pUseDefaultColorsCheckBox->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_pBgrColorBtn), static_cast<QWidget*>(m_pAnnoColorBtn),
                       static_cast<QWidget*>(m_pBgrColorLabel),
                       static_cast<QWidget*>(m_pAnnoColorLabel)})
        w->setEnabled(custom);
}

void NGImageExportDialog::UpdateExportButton()
{
    // Blanks alone enable the button too; slotExport then returns because GetFileName is empty.
    m_pExportBtn->setEnabled(!m_pFilenameLineEdit->text().isEmpty());
}

void NGImageExportDialog::slotExport()
{
    // Stored before the checks, so the colour choices are remembered even when the file is refused
    // or the user declines to overwrite.
    if (NGSettings* settings = NGGetSettings())
    {
        settings->WriteColorRGB(XJString("ExportImage/BackgroundColor"), m_backgroundColor);
        settings->WriteColorRGB(XJString("ExportImage/AnnotationColor"), m_annotationColor);
        settings->WriteBool(XJString("ExportImage/UseDefaultColors"), UseDefaultColors());
    }
    const XJString file = GetFileName();
    if (file.IsEmpty())
        return;
    // Comes before the overwrite question, so the user is not asked to replace a file that is then
    // refused.
    if (NGRefuseFileInUse(this, file))
        return;
    if (QFileInfo::exists(ng_image_export_dialog::ToQ(file)))
    {
        const QString text =
            tr("A file named '%1' already exist.\n").arg(ng_image_export_dialog::ToQ(file)) +
            tr("If you continue it will be overwritten. Are you sure you want to do this?");
        // No is the default button, and every answer but Yes keeps the dialog open for another
        // name.
        if (QMessageBox::warning(this, tr("Image Export Warning"), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    accept();
}

void NGImageExportDialog::slotCancel()
{
    reject();
}

// No help viewer is built into the program yet.
void NGImageExportDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

int NGImageExportDialog::GetDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetKey(XJString("imageexportdlg"));
    info->SetTitle(tr("Image Export Dialog:"));
    info->SetDescription(
        tr("This dialog allows the user to\nexport the current or all viewports an image.\n"));
    info->SetObject(this);
    NGDocInfo file(m_pFilenameGroupBox->title(), QString());
    file.AddChild(m_pFilenameGroupBox->title(), tr("Name of the image file to be exported."));
    info->AddChild(file);
    QString formats = tr("Image format used when exporting.");
    const int n = m_pImageFormatComboBox->count();
    if (n > 0)
    {
        formats += QStringLiteral("<BR>") + tr("Supported formats:") + QStringLiteral("<BR>");
        for (int i = 0; i < n; ++i)
        {
            // Starts a new line after every fifth format: seven entries give five on the first
            // line and two on the next.
            if (i > 0)
                formats += (i % 5 == 0) ? QStringLiteral(",<BR> ") : QStringLiteral(", ");
            formats += m_pImageFormatComboBox->itemText(i);
        }
    }
    NGDocInfo format(m_pImageFormatGroupBox->title(), QString());
    format.AddChild(m_pImageFormatGroupBox->title(), formats);
    info->AddChild(format);
    NGDocInfo colours(m_pColorsGroupBox->title(), QString());
    colours.AddChild(m_pBgrColorLabel->text(), tr("Custom background color."));
    colours.AddChild(m_pAnnoColorLabel->text(), tr("Custom annotation color."));
    colours.AddChild(m_pUseDefaultColorsLabel->text(), tr("Use colors as is."));
    info->AddChild(colours);
    NGDocInfo views(m_pViewportBtnBox->title(), QString());
    views.AddChild(m_pActiveViewportRadioBtn->text(), tr("Export active viewport."));
    views.AddChild(m_pAllViewportsRadioBtn->text(), tr("Export all visible viewports."));
    info->AddChild(views);
    NGDocInfo resolution(m_pResolutionGroupBox->title(), QString());
    resolution.AddChild(m_pWidthLabel->text(), tr("The width of the image, in pixels."));
    resolution.AddChild(m_pHeightLabel->text(), tr("The height of the image, in pixels."));
    resolution.AddChild(m_pKeepAspectRatioCheckBox->text(),
                        tr("Keep aspect ratio when changing the image size"));
    resolution.AddChild(m_pLockSizeCheckBox->text(),
                        tr("Lock size to the current one. This may be useful if going form "
                           "\"Active view\" to \"All views\" and want to keep the original size "
                           "without manually reentering it."));
    resolution.AddChild(m_pResetResolutionBtn->text(),
                        tr("Reset to initial resolution based on if all views are to be exported "
                           "or not"));
    info->AddChild(resolution);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pExportBtn->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pCancelBtn->text(), tr("Close dialog."));
    info->AddChild(buttons);
    return 1;
}
