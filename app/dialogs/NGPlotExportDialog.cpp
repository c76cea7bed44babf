/*
 * Lets the user write curves of a 2D plot to a text or XJF file. The constructor sets the widget
 * states, proposes a file name, connects the signals and lists the plot's curves, all of them
 * selected. Changes to that selection pass through SlotHandleSelectionChange, which switches the
 * Save button. On Save, GetRequest turns the widgets into a set of strings, the plot is selected
 * in the program, and the command handler's plot module gets the strings. The widgets hold the
 * settings until then, so GetRequest reads them afresh.
 */
#include "NGPlotExportDialog.h"

#include "NGExportFileCheck.h"
#include "NGHelpLauncher.h"
#include "NGCMPlot.h"
#include "NGCommandHandler.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGViewCase.h"

#include "XJODatabase.h"
#include "XJOPath.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace ng_plot_export_dialog
{

// Uses the local 8-bit encoding, as ToQ does in the other direction. The two must stay a pair:
// curve names enter the list through ToQ and return through FromQ in GetRequest, and differing
// encodings would change non-ASCII names on the way.
XJString FromQ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

QString ToQ(const XJString& text)
{
    return QString::fromLocal8Bit(~text);
}

// Null when there is no plot window or the window has no plot object, so callers need one test for
// both cases.
NGPOPlot* PlotObject(NGPlot* plot)
{
    return plot ? plot->GetPlotObject() : nullptr;
}

} // namespace ng_plot_export_dialog

NGPlotExportDialog::NGPlotExportDialog(NGPlot* plot, QWidget* parent, const char* name,
                                       bool modal, Qt::WindowFlags flags)
    : NGPlotExportDialog_base(parent, name, modal, flags), m_pPlot(plot)
{
    using namespace ng_plot_export_dialog;
    // These states are set by hand because the signals that later keep them in step are connected
    // further down. A changed default here needs its dependent widgets changed too.
    m_pRadioPlainText->setChecked(true);
    m_pRadioSpace->setChecked(true);
    m_pCheckWriteHeader->setChecked(false);
    m_pButtonGroupSeparator->setEnabled(true);
    m_pTextEditHeader->setEnabled(false);
    m_pEditUserDefined->setEnabled(false);
    // Stays off when there is no plot, since FillCurveList is then not run.
    m_pBtnSave->setEnabled(false);

    XJString base;
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr)
        base = XJFileGetFileName(database->GetName(), false);
    if (base.IsBlank())
        base = "CorvexPelta";
    // The base name has no extension left to replace.
    const QString file = ToQ(base) + QStringLiteral(".txt");
    QString directory;
    if (NGGetApplication())
    {
        // A blank export directory falls back to the current one. Without an application object
        // the directory stays empty and the proposal is a bare file name.
        directory = NGGetExportDirectory();
        if (directory.trimmed().isEmpty())
            directory = NGGetCurrentDirectory();
    }
    if (!directory.isEmpty() && !directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    m_pEditFileName->setText(directory + file);

    // Separator and header apply to plain text, so both groups follow this one radio button.
    connect(m_pRadioPlainText, &QRadioButton::toggled, m_pButtonGroupSeparator,
            &QWidget::setEnabled);
    connect(m_pRadioPlainText, &QRadioButton::toggled, m_pGroupBoxFileHeader, &QWidget::setEnabled);
    connect(m_pCheckWriteHeader, &QCheckBox::toggled, m_pTextEditHeader, &QWidget::setEnabled);
    connect(m_pRadioUserDefined, &QRadioButton::toggled, m_pEditUserDefined, &QWidget::setEnabled);
    connect(m_pRadioXJF, &QRadioButton::toggled, this,
            &NGPlotExportDialog::SlotXJFFileTypeSelected);
    connect(m_pListBoxCurves, &QListWidget::itemSelectionChanged, this,
            &NGPlotExportDialog::SlotHandleSelectionChange);
    connect(m_pBtnSelectAll, &QPushButton::clicked, this,
            &NGPlotExportDialog::SlotSelectAllCurves);
    // Must be connected before FillCurveList runs below, because that call emits the signal that
    // first enables Save.
    connect(this, &NGPlotExportDialog::SignalSaveEnabled, m_pBtnSave, &QWidget::setEnabled);
    connect(m_pBtnBrowse, &QPushButton::clicked, this, &NGPlotExportDialog::SlotBrowse);
    connect(m_pBtnSave, &QPushButton::clicked, this, &NGPlotExportDialog::SlotSave);
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    // The shortcut works only once the action belongs to a widget; creating it with this as parent
    // is not enough.
    addAction(help);
    connect(help, &QAction::triggered, this, &NGPlotExportDialog::slotHelp);

    // The form's placeholder goes whether or not there is a plot.
    m_pListBoxCurves->clear();
    if (m_pPlot)
        FillCurveList();
}

NGPlotExportDialog::~NGPlotExportDialog() = default;

// Blocks until the dialog closes and returns the exec result: Accepted after a save, Rejected when
// closed otherwise. A null plot gives a dialog with an empty list.
int NGPlotExportDialog::RunForPlot(NGPOPlot* plot)
{
    // CustomizeWindowHint drops the default title bar hints, so the title, system menu and close
    // button have to be named one by one.
    const Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    NGPlotExportDialog dialog(plot ? plot->GetPlotWindow() : nullptr, nullptr, "plotexportdialog",
                              true, flags);
    dialog.adjustSize();
    return dialog.exec();
}

void NGPlotExportDialog::FillCurveList()
{
    m_pListBoxCurves->clear();
    NGPOPlot* plot = ng_plot_export_dialog::PlotObject(m_pPlot);
    for (int i = 0; plot && i < plot->GetNumCurves(); ++i)
    {
        const NGPOCurve* curve = plot->GetCurve(i);
        // A null curve still gets a row, with empty text. Row i thus stays curve i, and the row
        // count equals GetNumCurves, which GetRequest compares against.
        m_pListBoxCurves->addItem(
            ng_plot_export_dialog::ToQ(curve ? curve->GetName() : XJString("")));
    }
    // Has to precede selectAll, which needs a mode that allows several selected rows.
    m_pListBoxCurves->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListBoxCurves->selectAll();
    // Called directly because a plot without curves changes no selection and so sends no signal;
    // Save is then set to disabled here.
    SlotHandleSelectionChange();
}

// Collects the rows in ascending order, whatever order they were clicked in, and returns their
// number.
int NGPlotExportDialog::GetSelectedCurves(XJIntArray& indices) const
{
    indices.SetSize(0, -1, true);
    for (int i = 0; i < m_pListBoxCurves->count(); ++i)
        if (m_pListBoxCurves->item(i)->isSelected())
            indices.Add(i);
    return indices.GetNumItems();
}

// Replaces what follows the last dot, so "/tmp/plot.txt" with "xjf" becomes "/tmp/plot.xjf". A dot
// before the last separator belongs to a directory: in "/tmp/run.1/plot" the dot is at 8 and the
// separator at 10, so the name comes back unchanged. So does a name with no dot, or with its last
// dot at the start.
QString NGPlotExportDialog::ChangeExtension(const QString& name, const QString& extension)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int backslash = name.lastIndexOf(QLatin1Char('\\'));
    const int separator = backslash >= 0 ? backslash : name.lastIndexOf(QLatin1Char('/'));
    if (dot <= 0 || dot < separator)
        return name;
    return name.left(dot + 1) + extension;
}

// Runs on both changes of the XJF button: on gives "xjf", off gives "txt". An extension typed by
// the user is replaced as well.
void NGPlotExportDialog::SlotXJFFileTypeSelected(bool bSelected)
{
    m_pEditFileName->setText(ChangeExtension(
        m_pEditFileName->text(), bSelected ? QStringLiteral("xjf") : QStringLiteral("txt")));
}

void NGPlotExportDialog::SlotHandleSelectionChange()
{
    XJIntArray indices;
    emit SignalSaveEnabled(GetSelectedCurves(indices) > 0);
}

void NGPlotExportDialog::SlotSelectAllCurves()
{
    // No explicit update of Save is needed, as the list's selection signal triggers it.
    m_pListBoxCurves->selectAll();
}

void NGPlotExportDialog::SlotBrowse()
{
    const QString filter =
        m_pRadioXJF->isChecked() ? tr("XJF Files (*.xjf)") : tr("All Files (*.*)");
    QString name =
        QFileDialog::getSaveFileName(this, tr("Specify filename"), NGGetCurrentDirectory(), filter);
    // An empty name means the file dialog was cancelled; name and current directory stay as they
    // were.
    if (name.isEmpty())
        return;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The next Browse opens in this directory.
    NGSetCurrentDirectory(QFileInfo(name).absolutePath());
    m_pEditFileName->setText(name);
}

NGPlotExportDialog::Request NGPlotExportDialog::GetRequest() const
{
    using namespace ng_plot_export_dialog;
    Request r;
    r.fileName = FromQ(m_pEditFileName->text());
    XJIntArray indices;
    const int selected = GetSelectedCurves(indices);
    NGPOPlot* plot = PlotObject(m_pPlot);
    // Every curve selected: the empty text, which asks for all of them.
    if (!plot || selected != plot->GetNumCurves())
    {
        // With curves A, B and C and rows 0 and 2 selected, 2 differs from 3 and the text becomes
        // "A|C".
        QStringList names;
        for (int i = 0; i < selected; ++i)
            names << m_pListBoxCurves->item(indices[i])->text();
        r.curves = FromQ(names.join(QLatin1Char('|')));
    }
    else
        r.curves = "";
    // Tabulator and space travel as words, while a user-defined separator is passed exactly as
    // typed.
    if (m_pRadioTabulator->isChecked())
        r.separator = "tab";
    else if (m_pRadioSpace->isChecked())
        r.separator = "space";
    else
        r.separator = FromQ(m_pEditUserDefined->text());
    r.header = m_pCheckWriteHeader->isChecked() ? FromQ(m_pTextEditHeader->toPlainText())
                                                : XJString("");
    r.type = m_pRadioXJF->isChecked() ? "xjf" : "txt";
    return r;
}

// Either early return leaves the dialog open with its settings, so the user can correct the name
// and save again.
void NGPlotExportDialog::SlotSave()
{
    if (m_pEditFileName->text().trimmed().isEmpty())
    {
        QMessageBox::information(this, windowTitle(), tr("A filename must be specified."));
        return;
    }
    const Request r = GetRequest();
    if (NGRefuseFileInUse(this, r.fileName))
        return;
    // The export works on the selected plot.
    NGPOPlot* plot = ng_plot_export_dialog::PlotObject(m_pPlot);
    if (NGObjectClass* plots = NGGetGlobalObjectClass(1024))
        if (plot)
            plots->SelectObjectByID(plot->GetID(), false);
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetPlotModule().Exportdata(r.fileName, r.curves, r.type, r.separator, r.header);
    accept();
}

// No help viewer is built into the program yet.
void NGPlotExportDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

// Returns 0 for a null info and 1 once it is filled. Most titles are read from the widgets, so the
// help text follows the labels on the form.
int NGPlotExportDialog::GetDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetKey(XJString("plotexportdlg"));
    info->SetTitle(tr("Plot Export Dialog:"));
    info->SetDescription(tr("This dialog allows the user to export 2D plot data to to a text file "
                            "for further processing (e.g. in Excel)\n"));
    info->SetObject(this);
    NGDocInfo file(m_pGroupBoxFileName->title(), QString());
    file.AddChild(m_pGroupBoxFileName->title(), tr("Name of the file to be exported."));
    info->AddChild(file);
    NGDocInfo curves(m_pGroupBoxCurves->title(), QString());
    curves.AddChild(m_pGroupBoxCurves->title(), tr("Name of the curves to be exported."));
    curves.AddChild(m_pBtnSelectAll->text(), tr("Select all curves."));
    info->AddChild(curves);
    NGDocInfo type(m_pButtonGroupFileType->title(), QString());
    type.AddChild(m_pRadioPlainText->text(), tr("A plain text file."));
    type.AddChild(m_pRadioXJF->text(), tr("XJF ASCII plot file."));
    info->AddChild(type);
    NGDocInfo separator(m_pButtonGroupSeparator->title(), QString());
    separator.AddChild(m_pRadioSpace->text(), tr("Use space as separator between columns."));
    separator.AddChild(m_pRadioTabulator->text(),
                       tr("Use tabulator as separator between columns."));
    separator.AddChild(m_pRadioUserDefined->text(), tr("User-defined separator between columns."));
    info->AddChild(separator);
    NGDocInfo header(m_pGroupBoxFileHeader->title(), QString());
    header.AddChild(m_pGroupBoxFileHeader->title(), tr("Header of the file to be exported."));
    header.AddChild(m_pCheckWriteHeader->text(), tr("Write header."));
    info->AddChild(header);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pBtnSave->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pBtnClose->text(), tr("Close dialog."));
    info->AddChild(buttons);
    return 1;
}
