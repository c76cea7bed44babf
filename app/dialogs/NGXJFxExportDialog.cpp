/*
 * Runs one export from the dialog's widgets to the export module: the constructor fills them with
 * defaults, then stored settings, then the password of this run, and SlotExport reads them back.
 * The free functions in the namespace open the target archive on their own, to list its cases or
 * to ask whether one more fits, before the export operation is called. The choices common with the
 * XJF dialog go through NGXJFExportDialog's static helpers, while the XJFx-only ones are handled
 * here. A failed step in SlotExport returns false without accepting the dialog, so it stays open
 * for another try.
 */
#include "NGXJFxExportDialog.h"

#include "NGExportFileCheck.h"
#include "NGCMExport.h"
#include "NGDocInfo.h"
#include "NGHelpLauncher.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGXJFExportDialog.h"

#include "XJQMainWindow.h"

#include "XJOCommandHandlerBase.h"
#include "XJOError.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOXJFxXmlDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace ng_xjfx_export_dialog
{
const char* const kGroup = "ExportXJFx/";

// Only in this process: never written anywhere.
QString& LastPassword()
{
    // One string shared by all dialogs of the process, built on the first call. It is handed out
    // by reference, so callers assign or clear it in place.
    static QString password;
    return password;
}

// The group already ends in a slash, so Key("Signature") gives "ExportXJFx/Signature".
XJString Key(const char* name)
{
    return XJString(kGroup) + XJString(name);
}

// Text goes to the engine in the local 8-bit encoding, and names and errors come back through
// fromLocal8Bit. Change both directions together, or a case name with accents no longer compares
// equal to the one in the file.
XJString ToXJ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

void LoadBool(NGSettings& settings, const char* name, QCheckBox* box)
{
    // The box's present state is the fallback, so a key that was never stored leaves the default
    // alone. This is why SetDefaults has to run before LoadSettings.
    bool value = box->isChecked();
    if (settings.ReadBool(Key(name), value))
        box->setChecked(value);
}

// The case names of the archive; false when it cannot be opened as one or
// its main document cannot be read (a wrong password).
bool ReadCaseNames(const QString& fileName, const QString& password, QStringList& names,
                   bool& wrongPassword)
{
    // Cleared first, so a return of false with this flag still false means the file did not open
    // as an archive, and with the flag set that it opened but its main document could not be read.
    wrongPassword = false;
    const XJString path = ToXJ(fileName);
    if (!XJFxAccess::IsXJFxFile(path))
        return false;
    XJFxAccess access;
    if (!access.Open(path, 1))
        return false;
    // The password can only be given to an archive that is open, and must be there before the main
    // document is tried.
    if (!password.isEmpty())
        access.SetPassword(ToXJ(password));
    const bool readable = access.CanReadMainDocument();
    if (readable)
    {
        for (int i = 0; i < access.GetNumCases(); ++i)
        {
            XJFxCaseInfo info;
            // A case whose information cannot be read is left out, so names can be shorter than
            // GetNumCases. Names are appended to whatever the list already holds.
            if (access.GetCase(i, &info))
                names << QString::fromLocal8Bit(~info.Name);
        }
    }
    else
        wrongPassword = true;
    access.Close();
    return readable;
}

// Why the case cannot go into the archive as the export would write it, or
// empty when it can: asked of the exporter on a working copy, so that the
// file is not touched when the answer is no.
QString AppendRefusal(const QString& fileName, const QString& password, bool signature)
{
    XJFxExport probe;
    XJFxExportSettings& options = probe.GetSettings();
    // As the export operation sets them.
    options.Signature = signature;
    // An empty password means no encryption; the flag is derived from the text so that the two
    // cannot disagree.
    options.EncryptFile = !password.isEmpty();
    options.Password = ToXJ(password);
    // The checks go from opening to password to protection, and the first that fails decides which
    // reason the user reads.
    if (!probe.OpenForAppend(ToXJ(fileName)))
        return QStringLiteral("Could not open and append to export file.");
    if (!probe.CanReadMainDocument())
        return QStringLiteral("Invalid password when appending case to password protected file.");
    if (probe.CanAppendKeepingProtection())
        return QString();
    XJError error;
    probe.GetError(error, true);
    const QString reason = QString::fromLocal8Bit(~error.GetText());
    // An empty result means that the case can be appended, so an error without text needs a fixed
    // sentence; otherwise a refusal would pass as consent.
    return reason.isEmpty() ? QStringLiteral("Could not append to export file.") : reason;
}

// What this dialog shares with the XJF one: it has no compression box of
// that kind (its level is a choice of its own).
NGXJFExportDialog::SharedChoices Shared(NGXJFxExportDialog& d)
{
    return NGXJFExportDialog::SharedChoicesOf(d, nullptr, d.m_pGroupBoxPreview);
}
} // namespace ng_xjfx_export_dialog

namespace ngxx = ng_xjfx_export_dialog;

NGXJFxExportDialog::NGXJFxExportDialog(QWidget* parent, const char* name, XJView* view, bool modal,
                                       Qt::WindowFlags flags)
    : XJGXJFxExportDialog(parent, name, view, modal, flags)
{
    auto* help = new XJQAction(QString(), QString(), QKeySequence(tr("F1")), this);
    // A dialog's shortcut fires only for actions added to it.
    addAction(help);
    connect(help, &QAction::triggered, this, &NGXJFxExportDialog::slotHelp);
    // Each step overrides the one before: defaults, then stored choices, then the password of this
    // run. With "EncryptFile" stored as true but no export made yet in this run, the box is ticked
    // by LoadSettings and unticked again below.
    SetDefaults();
    if (NGSettings* settings = NGGetSettings())
        LoadSettings(*settings);
    m_pEditPassword->setText(ngxx::LastPassword());
    // Protection is on only with a password of this run to go with it.
    if (ngxx::LastPassword().isEmpty())
        m_pCheckPassword->setChecked(false);
    // LoadSettings has already refreshed the enabled states, but the password box may have changed
    // since, so they are brought up to date once more.
    SlotEnabledDisableItems();
    connect(m_pCaseInfo, &QPushButton::clicked, this, &NGXJFxExportDialog::ShowCaseNames);
}

QString NGXJFxExportDialog::GetLastPassword()
{
    return ngxx::LastPassword();
}

void NGXJFxExportDialog::ClearLastPassword()
{
    ngxx::LastPassword().clear();
}

void NGXJFxExportDialog::SetDefaults()
{
    m_pExportPolygonModel->setChecked(true);
    m_pSavePreviewBtn->setChecked(true);
    // The index in this list is itself the level passed to the export, so the order of the entries
    // matters: index 1 is level 1, the fast compression of the help text.
    m_pCompressionLevel->setCurrentIndex(1);
    SetFileName(XJString("XJFxExport"));
    SetDirectory(XJString(""));
    SlotEnabledDisableItems();
}

void NGXJFxExportDialog::LoadSettings(NGSettings& settings)
{
    NGXJFExportDialog::LoadSharedChoices(settings, ngxx::kGroup, ngxx::Shared(*this));
    ngxx::LoadBool(settings, "Signature", m_pCheckSignature);
    ngxx::LoadBool(settings, "EncryptFile", m_pCheckPassword);
    ngxx::LoadBool(settings, "RelativeValues", m_pCheckRelativeValues);
    int level = -1;
    // The stored number must be a level from 0 to 9 and also an entry of the list. A stored 12, or
    // a key that is missing and leaves -1, keeps the current choice.
    if (settings.ReadInt(ngxx::Key("CompressionLevel"), level) && level >= 0 && level <= 9 &&
        level < m_pCompressionLevel->count())
        m_pCompressionLevel->setCurrentIndex(level);
    SlotEnabledDisableItems();
}

void NGXJFxExportDialog::SaveSettings(NGSettings& settings)
{
    // The shared save's remote-analysis adjustment touches only shared keys.
    NGXJFExportDialog::SaveSharedChoices(settings, ngxx::kGroup, ngxx::Shared(*this));
    settings.WriteBool(ngxx::Key("Signature"), m_pCheckSignature->isChecked());
    // Only the tick is stored, not the password; the constructor takes it back when a new run has
    // no password to go with it.
    settings.WriteBool(ngxx::Key("EncryptFile"), m_pCheckPassword->isChecked());
    settings.WriteInt(ngxx::Key("CompressionLevel"), m_pCompressionLevel->currentIndex());
    settings.WriteBool(ngxx::Key("RelativeValues"), m_pCheckRelativeValues->isChecked());
}

QString NGXJFxExportDialog::CleanDescription(const QString& html)
{
    QString text = html;
    // The 7 is the length of "</HTML>", so the tag itself stays: "<HTML>a</HTML>zz" becomes
    // "<HTML>a</HTML>". Text without the tag loses only its line feeds.
    const int end = text.indexOf(QLatin1String("</HTML>"));
    if (end >= 0)
        text.truncate(end + 7);
    text.remove(QLatin1Char('\n'));
    return text;
}

QString NGXJFxExportDialog::CaseNamesText(const QString& fileName, const QString& password)
{
    QStringList names;
    bool wrongPassword = false;
    ngxx::ReadCaseNames(fileName, password, names, wrongPassword);
    // Tested before the empty list, because a wrong password leaves the list empty too.
    if (wrongPassword)
        return QStringLiteral("The file %1 is password protected, and the password is not valid.")
            .arg(fileName);
    if (names.isEmpty())
        return tr("The file is empty.");
    QString text = QStringLiteral("Existing case names : \n\n");
    for (const QString& name : names)
        text += name + QLatin1Char('\n');
    return text;
}

void NGXJFxExportDialog::ShowCaseNames()
{
    QMessageBox::information(this, tr("Existing cases"),
                             CaseNamesText(m_pEditFileName->text(), m_pEditPassword->text()));
}

int NGXJFxExportDialog::AskAppendOrOverwrite(const QString& fileName)
{
    QMessageBox box(QMessageBox::Warning, tr("XJFx Export Warning"),
                    tr("A file named '%1' already exist.\n").arg(fileName) +
                        tr("Do you want to append this case to existing file \nor overwrite (and "
                           "delete existing file) ?"),
                    QMessageBox::NoButton, this);
    QPushButton* append = box.addButton(tr("Append"), QMessageBox::AcceptRole);
    QPushButton* overwrite = box.addButton(tr("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Cancel is the default, so pressing Enter by habit neither changes nor deletes the file.
    // Closing the box by Escape ends in the 2 below as well.
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == append)
        return 0;
    if (box.clickedButton() == overwrite)
        return 1;
    return 2;
}

bool NGXJFxExportDialog::SlotExport()
{
    const QString password = m_pEditPassword->text();
    // A password of blanks alone, such as three spaces, is refused here, but an accepted one is
    // used untrimmed, with its leading and trailing blanks.
    if (m_pCheckPassword->isChecked() && password.trimmed().isEmpty())
    {
        QMessageBox::information(this, tr("XJFx Export Warning"),
                                 tr("Empty string as password is not allowed. Please enter a "
                                    "password."));
        return false;
    }
    // Stored before the questions that follow, so the choices are kept even when the user cancels
    // or the export fails.
    if (NGSettings* settings = NGGetSettings())
        SaveSettings(*settings);
    const QString name =
        GetFileName().IsBlank() ? QString() : QString::fromLocal8Bit(~GetFileName());
    if (name.trimmed().isEmpty())
        return false;
    bool append = false;
    if (QFileInfo::exists(name))
    {
        // Asked only when the file exists; for a new file append stays false and a fresh archive
        // is written. Answer 0 sets append, 1 leaves it false, and 2 goes back to the dialog.
        const int answer = AskAppendOrOverwrite(name);
        if (answer == 2)
            return false;
        append = answer == 0;
    }
    // Appending keeps the cases a database reads (it is opened again
    // after); a new archive in its place would not.
    if (!append && NGRefuseFileInUse(this, ngxx::ToXJ(name)))
        return false;
    const QString caseName = m_pEditCaseName->text();
    if (append)
    {
        QStringList names;
        bool wrongPassword = false;
        // A failed read does not stop the export here: AppendRefusal opens the same file next and
        // gives the reason.
        if (ngxx::ReadCaseNames(name, password, names, wrongPassword) && names.contains(caseName))
        {
            QMessageBox::information(this, tr("XJFx Export Warning"),
                                     tr("Case name is not unique within file. Please change "
                                        "case name."));
            return false;
        }
    }
    if (append)
    {
        // Refused here, with the reason, before the export starts.
        const QString refusal =
            ngxx::AppendRefusal(name, password, m_pCheckSignature->isChecked());
        if (!refusal.isEmpty())
        {
            QMessageBox::warning(this, tr("XJFx Export Warning"), refusal);
            return false;
        }
    }
    const QString description = CleanDescription(m_pDescription->toHtml());
    // Remembered before the export runs, so the next dialog offers the password again even if this
    // attempt fails.
    ngxx::LastPassword() = password;
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return false;
    // The arguments are positional and many are plain flags, so a swapped pair would still
    // compile. The format goes as 1 for binary and 0 for ASCII, and a preview size field without a
    // number goes as 0.
    const unsigned int status = handler->GetExportModule().Xjfx(
        ngxx::ToXJ(name), ngxx::ToXJ(caseName), append, ngxx::ToXJ(description),
        m_pCheckSignature->isChecked(), ngxx::ToXJ(password), m_pCompressionLevel->currentIndex(),
        m_pRadioBinary->isChecked() ? 1 : 0, m_pExportPolygonModel->isChecked(),
        m_pCheckStartAnim->isChecked(), m_pExportVisiblePartsOnly->isChecked(),
        m_pSavePreviewBtn->isChecked(), NGXJFExportDialog::FieldNumber(m_pSavePreviewX, 0),
        NGXJFExportDialog::FieldNumber(m_pSavePreviewY, 0), m_pExportFirstOrderNodes->isChecked(),
        m_pCheckRelativeValues->isChecked(), m_pExportAllSets->isChecked());
    // The dialog is accepted only after a successful export, so after a failure the entries are
    // still there to correct.
    if (status != XJCommandHandlerBase::kStatusSuccess)
        return false;
    accept();
    return true;
}

void NGXJFxExportDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

int NGXJFxExportDialog::GetDocInfo(NGDocInfo* info)
{
    // Returns 0 when there is nothing to fill and 1 once the entry is complete.
    if (!info)
        return 0;
    info->SetObject(this);
    info->SetKey(XJString("xjfxexportdlg"));
    info->SetTitle(tr("XJFx Export Dialog:"));
    info->SetDescription(
        tr("This dialog allows the user to\nexport (and append) current scene to a XJFx file.\n"));
    // Titles and labels are read from the widgets themselves, so the help uses the same wording as
    // the dialog. The shared helpers are called in between to keep the groups in sequence.
    NGDocInfo file(m_pGroupBoxFile->title(), QString());
    file.AddChild(m_pGroupBoxFile->title(), tr("Name of the file to be exported."));
    file.AddChild(m_pCaseInfo->text(),
                  tr("Displays a list of cases in the given XJFx export file."));
    info->AddChild(file);
    NGXJFExportDialog::AddSettingsDoc(info, ngxx::Shared(*this));
    NGDocInfo security(m_pSecurity->title(), QString());
    security.AddChild(m_pCompressionLabel->text(),
                      tr("XJFx ZIP archive compression level, 0 - No compression, 1 - fast "
                         "compression, 6 - default, 9 - best compression. "));
    security.AddChild(m_pCheckSignature->text(),
                      tr("Store a digital signature in the XJFx archive used to secure archive "
                         "integrity."));
    security.AddChild(m_pCheckPassword->text(), tr("Protect XJFx archive using password."));
    security.AddChild(m_pPasswordLabel->text(), tr("The password string"));
    security.AddChild(
        m_pCheckRelativeValues->text(),
        tr("If checked, all results will be normalized (scaled into 0..1) and the "
           "color legend will be modified accordingly. There will be no trace of the "
           "min/max values in the .xjfx file, but the 3D model will appear as usual"));
    info->AddChild(security);
    NGXJFExportDialog::AddPreviewAndFormatDoc(info, ngxx::Shared(*this));
    NGDocInfo name(m_pGroupBoxCaseAndDescription->title(), QString());
    name.AddChild(m_pNameLabel->text(), tr("Name of case to be exported"));
    info->AddChild(name);
    NGDocInfo description(m_pGroupBoxDescription->title(), QString());
    description.AddChild(m_pButtonBold->text(), tr("Selected text formatted with bold."));
    description.AddChild(m_pButtonItalic->text(), tr("Selected text formatted with italic."));
    description.AddChild(m_pButtonUnderline->text(), tr("Selected text formatted with underline."));
    description.AddChild(tr("Text area"),
                         tr("Description of the case to be exported. Basic formatting styles can "
                            "be applied."));
    info->AddChild(description);
    NGXJFExportDialog::AddButtonsDoc(info, ngxx::Shared(*this));
    return 1;
}
