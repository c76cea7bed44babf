/*
 * Edits the settings of a single NGExportHTML object and runs its export. The constructor has the
 * exporter filled from the view and copies its values into the fields; ApplyToExporter copies them
 * back, and here only SlotExport calls it, so typed changes stay in the fields until then. The
 * path is the exception: SetDirectory, SetFileName and SlotBrowse change exporter and field
 * together. When SlotExport stops early, at a check or a question, the dialog stays open and
 * Export has not been called.
 */
#include "NGHTMLExportDialog.h"

#include "NGExportFileCheck.h"
#include "NGHelpLauncher.h"
#include "NGDocInfo.h"
#include "NGExportHTML.h"
#include "NGGlobals.h"
#include "NGUILink.h"

#include "XJQStatusBar.h"

#include "XJOPath.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

namespace ng_html_export_dialog
{

// The local 8-bit encoding has to match the one ToQ decodes with; changing only one of them would
// garble accented letters in paths and texts.
XJString FromQ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

QString ToQ(const XJString& text)
{
    return QString::fromLocal8Bit(~text);
}

} // namespace ng_html_export_dialog

NGHTMLExportDialog::NGHTMLExportDialog(XJView* view, QWidget* parent, const char* name,
                                       bool modal, Qt::WindowFlags flags)
    : NGHTMLExportDialog_base(parent, name, modal, flags), m_pView(view),
      m_pExporter(new NGExportHTML)
{
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    addAction(help);
    connect(help, &QAction::triggered, this, &NGHTMLExportDialog::slotHelp);
    connect(m_pBtnBrowse, &QPushButton::clicked, this, &NGHTMLExportDialog::SlotBrowse);
    connect(m_pBtnExport, &QPushButton::clicked, this, &NGHTMLExportDialog::SlotExport);
    InitFromExporter();
}

NGHTMLExportDialog::~NGHTMLExportDialog() = default;

// The directory and the file name are joined without a separator, so the directory has to end with
// its own.
void NGHTMLExportDialog::ShowPath()
{
    m_pEditFileName->setText(ng_html_export_dialog::ToQ(m_pExporter->GetDirectory() +
                                                        m_pExporter->GetFileName()));
}

void NGHTMLExportDialog::InitFromExporter()
{
    using namespace ng_html_export_dialog;
    NGExportHTML& e = *m_pExporter;
    ShowPath();
    // Has to come before the fields below are set, as they show what it stores in the exporter.
    e.FillFromView(m_pView);
    m_pEditHeading->setText(ToQ(e.m_heading));
    m_pTextEditDescriptiveText->setPlainText(ToQ(e.m_description));
    m_pEditModelTitle->setText(ToQ(e.m_modelTitle));
    m_pEditSimulator->setText(ToQ(e.m_simulator));
    m_pEditOrganization->setText(ToQ(e.m_organization));
    m_pEditDate->setText(ToQ(e.m_date));
    m_pCheckAutoloadXJF->setChecked(e.m_bLoadFileAutomatically);
    m_pCheckSoftwareRendering->setChecked(e.m_bSoftwareRendering);
    m_pCheckShowToolbar->setChecked(e.m_bShowToolbar);
    m_pCheckStartAnimation->setChecked(e.m_bStartAnimation);
}

// The counterpart of InitFromExporter: a setting added to one needs its line in the other, or the
// user's entry never reaches the exporter.
void NGHTMLExportDialog::ApplyToExporter()
{
    using namespace ng_html_export_dialog;
    NGExportHTML& e = *m_pExporter;
    e.SetPath(FromQ(m_pEditFileName->text()));
    e.m_heading = FromQ(m_pEditHeading->text());
    e.m_description = FromQ(m_pTextEditDescriptiveText->toPlainText());
    e.m_modelTitle = FromQ(m_pEditModelTitle->text());
    e.m_organization = FromQ(m_pEditOrganization->text());
    e.m_simulator = FromQ(m_pEditSimulator->text());
    e.m_date = FromQ(m_pEditDate->text());
    e.m_bLoadFileAutomatically = m_pCheckAutoloadXJF->isChecked();
    e.m_bSoftwareRendering = m_pCheckSoftwareRendering->isChecked();
    e.m_bShowToolbar = m_pCheckShowToolbar->isChecked();
    e.m_bStartAnimation = m_pCheckStartAnimation->isChecked();
}

// ShowPath writes the field anew from the exporter, so a path the user has typed but not exported
// is replaced.
void NGHTMLExportDialog::SetDirectory(const XJString& directory)
{
    m_pExporter->SetDirectory(directory);
    ShowPath();
}

void NGHTMLExportDialog::SetFileName(const XJString& path)
{
    m_pExporter->SetPath(path);
    ShowPath();
}

XJString NGHTMLExportDialog::GetDirectory() const
{
    return m_pExporter->GetDirectory();
}

void NGHTMLExportDialog::SlotBrowse()
{
    using namespace ng_html_export_dialog;
    // Starts from the text in the field, because the exporter does not know of typed changes yet.
    XJString text = FromQ(m_pEditFileName->text());
    text.Trim(true);
    const XJString name = XJFileGetFileName(text, true);
    XJString directory = XJFileGetDirectory(text, true);
    directory.Trim(true);
    // A bare name such as "page.html" has no directory, so the file dialog opens on that name in
    // the exporter's directory.
    if (directory.IsBlank())
        directory = XJFileGetDirectory(m_pExporter->GetDirectory(), true);
    // The question whether to replace each file of the page comes at the
    // export, about the names it writes.
    QString chosen = QFileDialog::getSaveFileName(
        this, tr("Specify filename"), ToQ(directory + name), tr("HTML Files (*.html;*.htm)"),
        nullptr, QFileDialog::DontConfirmOverwrite);
    // Cancelling gives a null string; exporter and field then keep their paths.
    if (chosen.trimmed().isEmpty())
        return;
    chosen.replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_pExporter->SetPath(FromQ(chosen));
    m_pEditFileName->setText(chosen);
}

void NGHTMLExportDialog::SlotExport()
{
    using namespace ng_html_export_dialog;
    // Comes first because the paths, the name and the in-use check below are all asked of the
    // exporter and have to reflect the fields.
    ApplyToExporter();
    NGExportHTML& e = *m_pExporter;
    XJString paths[3];
    e.GetPaths(paths);
    if (e.GetFileName().IsBlank())
        return;
    // Before any question: the XJF file beside the page is the one most
    // likely to be the open database's own.
    if (NGShowFileInUse(this, e.GetFileInUseText()))
        return;
    const char* captions[3] = {"HTML Export Warning", "XJF Export Warning", "HTML Export Warning"};
    // Each file that exists gets its own question, and one answer other than Yes ends the export
    // before anything is written. With the first two files present and the third missing, the user
    // is asked twice.
    for (int i = 0; i < 3; ++i)
    {
        if (!QFileInfo::exists(ToQ(paths[i])))
            continue;
        const QString text =
            tr("A file named '%1' already exist.\n").arg(ToQ(paths[i])) +
            tr("If you continue it will be overwritten. Are you sure you want to do this?");
        if (QMessageBox::warning(this, tr(captions[i]), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    XJString error;
    bool ok;
    {
        // The block ends the life of busy before the outcome is reported and the dialog closes.
        XJQBusyOperation busy(true, false, true, true);
        ok = e.Export(m_pView, busy.GetProgress(), &error);
    }
    if (NGUILink* link = NGGetUILink())
    {
        if (ok)
            link->ShowInfo(XJString::Format("Exported to '%s' and accompanying .xjf and .gif files.",
                                            ~e.GetFileName()));
        else
            link->ReportErrorText(error.IsBlank() ? XJString("Error exporting to HTML.") : error);
    }
    // Runs after a failed export as well, so the dialog's result does not tell whether the files
    // were written.
    accept();
}

// No help viewer is built into the program yet.
void NGHTMLExportDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

// Returns 0 for a null info and 1 once the entry is filled. Apart from the Buttons heading, group
// and entry names are read from the widgets, so the help follows the form's wording.
int NGHTMLExportDialog::GetDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetKey(XJString("htmlexportdlg"));
    info->SetTitle(tr("HTML Export Dialog:"));
    info->SetDescription(tr("This dialog allows the user to\nexport current scene to a HTML file.\n"));
    info->SetObject(this);
    NGDocInfo file(m_pGroupBoxFileName->title(), QString());
    file.AddChild(m_pGroupBoxFileName->title(), tr("Name of the file to be exported."));
    info->AddChild(file);
    NGDocInfo texts(m_pGroupBoxTextItems->title(), QString());
    texts.AddChild(m_pLabelHeading->text(), tr("The header text."));
    texts.AddChild(m_pLabelDescriptiveText->text(), tr("Overall description of the case."));
    texts.AddChild(m_pLabelModelTitle->text(), tr("The title of the model."));
    texts.AddChild(m_pLabelOrganization->text(), tr("Organization name."));
    texts.AddChild(m_pLabelHeading_3->text(), tr("Simulator."));
    texts.AddChild(m_pLabelHeading_5->text(), tr("Date."));
    info->AddChild(texts);
    NGDocInfo plugin(m_pButtonGroup3DPluginSettings->title(), QString());
    plugin.AddChild(m_pCheckAutoloadXJF->text(), tr("Automatically load the XJF."));
    plugin.AddChild(m_pCheckSoftwareRendering->text(), tr("Use software rendering."));
    plugin.AddChild(m_pCheckShowToolbar->text(), tr("Show the toolbar."));
    info->AddChild(plugin);
    NGDocInfo xjf(m_pButtonGroupXJFSettings->title(), QString());
    xjf.AddChild(m_pCheckStartAnimation->text(),
                 tr("Automatically start animation when the file is opened."));
    info->AddChild(xjf);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pBtnExport->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pBtnClose->text(), tr("Close dialog."));
    info->AddChild(buttons);
    return 1;
}
