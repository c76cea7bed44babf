#include "XJGXJFxExportDialog.h"

#include "XJGXJFExportDialog.h"

#include "XJQSaveFileDialog.h"
#include "XJQStatusBar.h"

#include "XJOAnimation.h"
#include "XJOPath.h"
#include "XJOView.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOXJFxXmlDocument.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace xjg_xjfx_export
{

XJString ToXJ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

// The number in the second word of a case name (words split at blanks,
// tabs and commas), or 0 when it has none.
int CaseNumber(const std::string& name)
{
    const char* separators = " \t,";
    const size_t first = name.find_first_not_of(separators);
    if (first == std::string::npos)
        return 0;
    const size_t gap = name.find_first_of(separators, first);
    if (gap == std::string::npos)
        return 0;
    const size_t second = name.find_first_not_of(separators, gap);
    if (second == std::string::npos)
        return 0;
    const size_t end = name.find_first_of(separators, second);
    const std::string word = name.substr(second, end == std::string::npos ? end : end - second);
    char* rest = nullptr;
    const long value = std::strtol(word.c_str(), &rest, 10);
    if (rest == word.c_str() || *rest != '\0')
        return 0;
    return value > 0 && value < 1000000000 ? int(value) : 0;
}

QCheckBox* AddCheck(QWidget* parent, QLayout* layout, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

QPushButton* AddStyleButton(QWidget* parent, QLayout* layout, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setMinimumSize(90, 30);
    layout->addWidget(button);
    return button;
}

} // namespace xjg_xjfx_export

XJGXJFxExportDialog_base::XJGXJFxExportDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    using namespace xjg_xjfx_export;
    setObjectName(name ? name : "XJGXJFxExportDialog_base");
    setModal(modal);
    setSizeGripEnabled(false);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    m_pGroupBoxFile = new QGroupBox(this);
    m_pGroupBoxFile->setObjectName("m_pGroupBoxFile");
    m_pGroupBoxFile->setMaximumWidth(350);
    auto* file = new QGridLayout(m_pGroupBoxFile);
    m_pEditFileName = new QLineEdit(m_pGroupBoxFile);
    m_pEditFileName->setObjectName("m_pEditFileName");
    m_pEditFileName->setMinimumWidth(250);
    m_pBtnBrowse = new QPushButton(m_pGroupBoxFile);
    m_pBtnBrowse->setObjectName("m_pBtnBrowse");
    m_pBtnBrowse->setMaximumWidth(30);
    m_pCaseInfo = new QPushButton(m_pGroupBoxFile);
    m_pCaseInfo->setObjectName("m_pCaseInfo");
    m_pCaseInfo->setMinimumSize(90, 30);
    file->addWidget(m_pEditFileName, 0, 0);
    file->addWidget(m_pBtnBrowse, 0, 1);
    file->addWidget(m_pCaseInfo, 1, 0, Qt::AlignLeft);
    grid->addWidget(m_pGroupBoxFile, 0, 0);

    m_pGroupBoxSettings = new QGroupBox(this);
    m_pGroupBoxSettings->setObjectName("m_pGroupBoxSettings");
    m_pGroupBoxSettings->setMaximumWidth(350);
    auto* settings = new QVBoxLayout(m_pGroupBoxSettings);
    m_pExportPolygonModel = AddCheck(m_pGroupBoxSettings, settings, "m_pExportPolygonModel");
    m_pCheckStartAnim = AddCheck(m_pGroupBoxSettings, settings, "m_pCheckStartAnim");
    m_pExportVisiblePartsOnly =
        AddCheck(m_pGroupBoxSettings, settings, "m_pExportVisiblePartsOnly");
    m_pExportFirstOrderNodes = AddCheck(m_pGroupBoxSettings, settings, "m_pExportFirstOrderNodes");
    m_pExportAllSets = AddCheck(m_pGroupBoxSettings, settings, "m_pExportAllSets");
    grid->addWidget(m_pGroupBoxSettings, 1, 0);

    m_pSecurity = new QGroupBox(this);
    m_pSecurity->setObjectName("m_pSecurity");
    m_pSecurity->setMaximumWidth(350);
    auto* security = new QVBoxLayout(m_pSecurity);
    auto* compression = new QHBoxLayout;
    m_pCompressionLabel = new QLabel(m_pSecurity);
    m_pCompressionLabel->setObjectName("m_pCompressionLabel");
    m_pCompressionLabel->setMinimumWidth(90);
    m_pCompressionLevel = new QComboBox(m_pSecurity);
    m_pCompressionLevel->setObjectName("m_pCompressionLevel");
    m_pCompressionLevel->setMinimumWidth(140);
    compression->addWidget(m_pCompressionLabel);
    compression->addWidget(m_pCompressionLevel);
    security->addLayout(compression);
    m_pCheckSignature = AddCheck(m_pSecurity, security, "m_pCheckSignature");
    m_pCheckPassword = AddCheck(m_pSecurity, security, "m_pCheckPassword");
    auto* password = new QHBoxLayout;
    m_pPasswordLabel = new QLabel(m_pSecurity);
    m_pPasswordLabel->setObjectName("m_pPasswordLabel");
    m_pPasswordLabel->setMinimumWidth(90);
    m_pEditPassword = new QLineEdit(m_pSecurity);
    m_pEditPassword->setObjectName("m_pEditPassword");
    m_pEditPassword->setMinimumWidth(140);
    m_pEditPassword->setEchoMode(QLineEdit::Password);
    password->addWidget(m_pPasswordLabel);
    password->addWidget(m_pEditPassword);
    security->addLayout(password);
    m_pCheckRelativeValues = AddCheck(m_pSecurity, security, "m_pCheckRelativeValues");
    grid->addWidget(m_pSecurity, 2, 0);

    m_pGroupBoxPreview = new QGroupBox(this);
    m_pGroupBoxPreview->setObjectName("m_pGroupBoxPreview");
    m_pGroupBoxPreview->setMaximumWidth(350);
    auto* preview = new QGridLayout(m_pGroupBoxPreview);
    m_pSavePreviewBtn = new QCheckBox(m_pGroupBoxPreview);
    m_pSavePreviewBtn->setObjectName("m_pSavePreviewBtn");
    textLabel1 = new QLabel(m_pGroupBoxPreview);
    textLabel1->setObjectName("textLabel1");
    m_pSavePreviewX = new QLineEdit(m_pGroupBoxPreview);
    m_pSavePreviewX->setObjectName("m_pSavePreviewX");
    m_pSavePreviewX->setMinimumWidth(60);
    textLabel3 = new QLabel(m_pGroupBoxPreview);
    textLabel3->setObjectName("textLabel3");
    m_pSavePreviewY = new QLineEdit(m_pGroupBoxPreview);
    m_pSavePreviewY->setObjectName("m_pSavePreviewY");
    m_pSavePreviewY->setMinimumWidth(60);
    preview->addWidget(m_pSavePreviewBtn, 0, 0, 1, 4);
    preview->addWidget(textLabel1, 1, 0);
    preview->addWidget(m_pSavePreviewX, 1, 1);
    preview->addWidget(textLabel3, 1, 2);
    preview->addWidget(m_pSavePreviewY, 1, 3);
    grid->addWidget(m_pGroupBoxPreview, 3, 0);

    m_pButtonGroupFormat = new QGroupBox(this);
    m_pButtonGroupFormat->setObjectName("m_pButtonGroupFormat");
    m_pButtonGroupFormat->setMaximumSize(350, 50);
    auto* format = new QHBoxLayout(m_pButtonGroupFormat);
    m_pRadioBinary = new QRadioButton(m_pButtonGroupFormat);
    m_pRadioBinary->setObjectName("m_pRadioBinary");
    m_pRadioASCII = new QRadioButton(m_pButtonGroupFormat);
    m_pRadioASCII->setObjectName("m_pRadioASCII");
    auto* exclusive = new QButtonGroup(m_pButtonGroupFormat);
    exclusive->addButton(m_pRadioBinary);
    exclusive->addButton(m_pRadioASCII);
    format->addWidget(m_pRadioBinary);
    format->addWidget(m_pRadioASCII);
    grid->addWidget(m_pButtonGroupFormat, 4, 0, 2, 1);

    auto* right = new QGridLayout;
    m_pGroupBoxCaseAndDescription = new QGroupBox(this);
    m_pGroupBoxCaseAndDescription->setObjectName("m_pGroupBoxCaseAndDescription");
    auto* caseRow = new QHBoxLayout(m_pGroupBoxCaseAndDescription);
    m_pNameLabel = new QLabel(m_pGroupBoxCaseAndDescription);
    m_pNameLabel->setObjectName("m_pNameLabel");
    m_pNameLabel->setMinimumWidth(90);
    m_pEditCaseName = new QLineEdit(m_pGroupBoxCaseAndDescription);
    m_pEditCaseName->setObjectName("m_pEditCaseName");
    caseRow->addWidget(m_pNameLabel);
    caseRow->addWidget(m_pEditCaseName);
    right->addWidget(m_pGroupBoxCaseAndDescription, 0, 0);
    m_pGroupBoxDescription = new QGroupBox(this);
    m_pGroupBoxDescription->setObjectName("m_pGroupBoxDescription");
    auto* description = new QVBoxLayout(m_pGroupBoxDescription);
    auto* styles = new QHBoxLayout;
    m_pButtonBold = AddStyleButton(m_pGroupBoxDescription, styles, "m_pButtonBold");
    m_pButtonItalic = AddStyleButton(m_pGroupBoxDescription, styles, "m_pButtonItalic");
    m_pButtonUnderline = AddStyleButton(m_pGroupBoxDescription, styles, "m_pButtonUnderline");
    description->addLayout(styles);
    m_pDescription = new QTextEdit(m_pGroupBoxDescription);
    m_pDescription->setObjectName("m_pDescription");
    m_pDescription->setAcceptRichText(true);
    description->addWidget(m_pDescription);
    right->addWidget(m_pGroupBoxDescription, 1, 0);
    grid->addLayout(right, 0, 1, 5, 3);

    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 5, 1);
    m_pBtnSave = new QPushButton(this);
    m_pBtnSave->setObjectName("m_pBtnSave");
    m_pBtnSave->setMinimumSize(90, 30);
    m_pBtnSave->setAutoDefault(true);
    m_pBtnSave->setDefault(true);
    grid->addWidget(m_pBtnSave, 5, 2);
    m_pBtnCancel = new QPushButton(this);
    m_pBtnCancel->setObjectName("m_pBtnCancel");
    m_pBtnCancel->setMinimumSize(90, 30);
    m_pBtnCancel->setAutoDefault(true);
    grid->addWidget(m_pBtnCancel, 5, 3);

    languageChange();
    resize(QSize(648, 570).expandedTo(minimumSizeHint()));
}

XJGXJFxExportDialog_base::~XJGXJFxExportDialog_base() = default;

void XJGXJFxExportDialog_base::languageChange()
{
    setWindowTitle(tr("XJFx Export"));
    m_pGroupBoxFile->setTitle(tr("Filename"));
    m_pBtnBrowse->setText(tr("..."));
    m_pCaseInfo->setText(tr("Info"));
    m_pGroupBoxSettings->setTitle(tr("Settings"));
    m_pExportPolygonModel->setText(tr("Export as polygon model without element data"));
    m_pCheckStartAnim->setText(tr("Start animation when the file is opened"));
    m_pExportVisiblePartsOnly->setText(tr("Export visible parts only"));
    m_pExportFirstOrderNodes->setText(tr("Export using first order nodes only"));
    m_pExportAllSets->setText(tr("Export all sets"));
    m_pSecurity->setTitle(tr("Security and compression"));
    m_pCompressionLabel->setText(tr("Compression level"));
    m_pCompressionLabel->setToolTip(tr("ZIP archive compression level"));
    m_pCompressionLevel->clear();
    for (const char* item : {"0 - No compression", "1 - Best speed", "2", "3", "4", "5",
                             "6 - Default", "7", "8", "9 - Best compression"})
        m_pCompressionLevel->addItem(tr(item));
    m_pCompressionLevel->setCurrentIndex(0);
    m_pCheckSignature->setText(tr("Create digital signature"));
    m_pCheckSignature->setToolTip(tr("Create digital signature used to sign a XJFx file"));
    m_pCheckPassword->setText(tr("Protect archive with password"));
    m_pPasswordLabel->setText(tr("Password"));
    m_pCheckRelativeValues->setText(tr("Export relative result values (from 0 to 1)"));
    m_pGroupBoxPreview->setTitle(tr("Preview image"));
    m_pSavePreviewBtn->setText(tr("Save preview image"));
    textLabel1->setText(tr("Image size:"));
    textLabel3->setText(tr("x"));
    m_pButtonGroupFormat->setTitle(tr("Format"));
    m_pRadioBinary->setText(tr("Binary"));
    m_pRadioASCII->setText(tr("ASCII"));
    m_pGroupBoxCaseAndDescription->setTitle(tr("Case name and description"));
    m_pNameLabel->setText(tr("Name"));
    m_pGroupBoxDescription->setTitle(tr("Description"));
    m_pButtonBold->setText(tr("Bold"));
    m_pButtonItalic->setText(tr("Italic"));
    m_pButtonUnderline->setText(tr("Underline"));
    m_pBtnSave->setText(tr("&OK"));
    m_pBtnSave->setShortcut(QKeySequence(tr("Alt+O")));
    m_pBtnCancel->setText(tr("Cancel"));
}

XJGXJFxExportDialog::XJGXJFxExportDialog(QWidget* parent, const char* name, XJView* view,
                                         bool modal, Qt::WindowFlags flags)
    : XJGXJFxExportDialog_base(parent, name, modal, flags), m_pView(view),
      m_pExporter(new XJFxExport), m_fileName("Corvex.xjfx"), m_bCaseNameEdited(false)
{
    connect(m_pBtnSave, SIGNAL(clicked()), this, SLOT(SlotExport()));
    connect(m_pBtnCancel, SIGNAL(clicked()), this, SLOT(close()));
    connect(m_pBtnBrowse, SIGNAL(clicked()), this, SLOT(SlotBrowse()));
    connect(m_pRadioBinary, SIGNAL(toggled(bool)), this, SLOT(SlotEnabledDisableItems()));
    connect(m_pSavePreviewBtn, SIGNAL(toggled(bool)), this, SLOT(SlotEnabledDisableItems()));
    connect(m_pExportPolygonModel, SIGNAL(toggled(bool)), this, SLOT(SlotEnabledDisableItems()));
    connect(m_pCheckPassword, SIGNAL(toggled(bool)), this, SLOT(SlotEnabledDisableItems()));
    connect(m_pEditCaseName, SIGNAL(textChanged(const QString&)), this,
            SLOT(SlotCaseNameChanged()));
    connect(m_pEditFileName, SIGNAL(textChanged(const QString&)), this,
            SLOT(SlotFileNameChanged()));
    connect(m_pEditFileName, SIGNAL(editingFinished()), this, SLOT(SlotUpdateFileExtension()));
    connect(m_pEditPassword, SIGNAL(textChanged(const QString&)), this,
            SLOT(SlotFileNameChanged()));
    connect(m_pButtonBold, &QPushButton::toggled, m_pDescription,
            [this](bool on) { m_pDescription->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    connect(m_pButtonItalic, SIGNAL(toggled(bool)), m_pDescription, SLOT(setFontItalic(bool)));
    connect(m_pButtonUnderline, SIGNAL(toggled(bool)), m_pDescription,
            SLOT(setFontUnderline(bool)));
    connect(m_pDescription, &QTextEdit::currentCharFormatChanged, this,
            [this](const QTextCharFormat& format) { fontChanged(format.font()); });
    m_pCheckStartAnim->setChecked(false);
    m_pRadioBinary->setChecked(true);
    m_pExportPolygonModel->setChecked(false);
    m_pCheckPassword->setChecked(false);
    m_pEditPassword->setEchoMode(QLineEdit::Password);
    m_pExportAllSets->setChecked(m_pExporter->GetSettings().ExportAllSets);
    SlotEnabledDisableItems();
    ShowComposedPath();
    SlotFileNameChanged();
}

XJGXJFxExportDialog::~XJGXJFxExportDialog() = default;

void XJGXJFxExportDialog::ShowComposedPath()
{
    const XJString path = m_directory.IsBlank() ? m_fileName : m_directory + m_fileName;
    m_pEditFileName->setText(QString::fromLocal8Bit(~path));
}

void XJGXJFxExportDialog::SetFileName(const XJString& name)
{
    m_fileName = name;
    ShowComposedPath();
}

void XJGXJFxExportDialog::SetDirectory(const XJString& directory)
{
    m_directory = directory;
    ShowComposedPath();
}

XJString XJGXJFxExportDialog::GetDirectory() const
{
    return XJFileGetDirectory(xjg_xjfx_export::ToXJ(m_pEditFileName->text()), true);
}

XJString XJGXJFxExportDialog::GetFileName() const
{
    return xjg_xjfx_export::ToXJ(m_pEditFileName->text());
}

void XJGXJFxExportDialog::SlotEnabledDisableItems()
{
    m_pSavePreviewX->setEnabled(m_pSavePreviewBtn->isChecked());
    m_pSavePreviewY->setEnabled(m_pSavePreviewBtn->isChecked());
    m_pExportFirstOrderNodes->setEnabled(m_pExportPolygonModel->isChecked());
    m_pExportAllSets->setEnabled(!m_pExportPolygonModel->isChecked());
    m_pEditPassword->setEnabled(m_pCheckPassword->isChecked());
    if (!m_pCheckPassword->isChecked())
        m_pEditPassword->clear();
}

void XJGXJFxExportDialog::SlotCaseNameChanged()
{
    m_bCaseNameEdited = true;
}

void XJGXJFxExportDialog::SlotFileNameChanged()
{
    if (m_bCaseNameEdited)
        return;
    int highest = -1;
    const XJString path = GetFileName();
    if (XJFxAccess::IsXJFxFile(path))
    {
        XJFxAccess access;
        if (access.Open(path, 1))
        {
            const XJString password = xjg_xjfx_export::ToXJ(m_pEditPassword->text());
            if (!password.IsEmpty())
                access.SetPassword(password);
            // A file whose main document cannot be read (wrong password)
            // proposes the first case like any file it cannot list.
            if (access.CanReadMainDocument())
            {
                highest = 0;
                const int n = access.GetNumCases();
                for (int i = 0; i < n; ++i)
                {
                    XJFxCaseInfo info;
                    if (access.GetCase(i, &info))
                        highest = std::max(highest, xjg_xjfx_export::CaseNumber(~info.Name));
                }
            }
            access.Close();
        }
    }
    const QSignalBlocker quiet(m_pEditCaseName);
    m_pEditCaseName->setText(QString("Case %1").arg(highest < 0 ? 1 : highest + 1));
}

void XJGXJFxExportDialog::SlotUpdateFileExtension()
{
    XJString path = GetFileName();
    XJFileSetExtension(path, XJString("xjfx"), true);
    m_pEditFileName->setText(QString::fromLocal8Bit(~path));
}

void XJGXJFxExportDialog::SlotBrowse()
{
    const XJString start = XJGExportBrowseStart(GetFileName(), m_directory);
    // The name takes the extension ".xjfx": the question whether to
    // replace a file is about that name.
    QString answer = XJQGetSaveFileName(this, "Specify filename", QString::fromLocal8Bit(~start),
                                        "XJFx Files (*.xjfx)", nullptr,
                                        [](const QString& chosen, const QString&)
                                        {
                                            QString name = chosen;
                                            name.replace('\\', '/');
                                            XJString path(name.toLocal8Bit().constData());
                                            XJFileSetExtension(path, XJString("xjfx"), true);
                                            return QString::fromLocal8Bit(~path);
                                        });
    if (answer.trimmed().isEmpty())
        return;
    m_pEditFileName->setText(answer);
    SlotUpdateFileExtension();
}

void XJGXJFxExportDialog::fontChanged(const QFont& f)
{
    m_pButtonBold->setChecked(f.weight() > 50);
    m_pButtonItalic->setChecked(f.italic());
    m_pButtonUnderline->setChecked(f.underline());
}

void XJGXJFxExportDialog::colorChanged(const QColor&) {}

void XJGXJFxExportDialog::alignmentChanged(int) {}

bool XJGXJFxExportDialog::SlotExport()
{
    using namespace xjg_xjfx_export;
    XJString name = GetFileName();
    if (name.IsBlank())
    {
        QMessageBox::information(this, "XJFx Export", "A filename must be specified.");
        return false;
    }
    if (XJGExportNameHasNoExtension(name))
        name += ".xjfx";
    XJFxExportSettings& options = m_pExporter->GetSettings();
    options.PolygonModel = m_pExportPolygonModel->isChecked();
    options.VisiblePartsOnly = m_pExportVisiblePartsOnly->isChecked();
    options.StartAnimOnOpen = m_pCheckStartAnim->isChecked();
    options.FirstOrderNodesOnly = m_pExportFirstOrderNodes->isChecked();
    options.ExportAllSets = m_pExportAllSets->isChecked();
    options.ExportApplication = "Corvex Pelta";
    options.Signature = m_pCheckSignature->isChecked();
    options.EncryptFile = m_pCheckPassword->isChecked();
    options.Password = ToXJ(m_pEditPassword->text());
    options.RelativeValues = m_pCheckRelativeValues->isChecked();
    options.CaseName = ToXJ(m_pEditCaseName->text());
    options.Description = ToXJ(m_pDescription->toHtml());
    if (!m_pExporter->Create(name) || !RunExport())
    {
        QMessageBox::critical(this, "XJFx Export", "Error exporting to XJFx file");
        return false;
    }
    return true;
}

bool XJGXJFxExportDialog::RunExport()
{
    if (!m_pView)
        return false;
    bool ok = false;
    {
        XJQBusyOperation busy;
        XJAnimationControl* animation = m_pView->GetAnimationControl();
        const bool running = animation->IsAnimationRunning();
        animation->SetAnimationRunning(false);
        ok = m_pExporter->AddCase(m_pView, busy.GetProgress(), -1, true) >= 0;
        animation->SetAnimationRunning(running);
    }
    // Completed at once: an archive left open until the dialog goes would
    // be unreadable to whoever opens it meanwhile.
    return m_pExporter->Close() && ok;
}
