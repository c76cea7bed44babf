/*
 * Adds F1 help and a help table to the engine's print dialog. The constructor ties an F1 action to
 * slotHelp, which hands the dialog to the help launcher. FillDocInfo takes its headings from the
 * live widgets, so the table shows the same captions as the dialog.
 */
#include "NGPrintDialog.h"

#include "NGHelpLauncher.h"
#include "NGDocInfo.h"
#include "XJQMainWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

NGPrintDialog::NGPrintDialog(QWidget* parent, const char* name, XJView* view, bool modal,
                             Qt::WindowFlags flags)
    : XJQPrintDialog(parent, name, view, modal, flags)
{
    XJQAction* help = new XJQAction(QString(), QString(), QKeySequence(tr("F1")), this);
    // A dialog's shortcut fires only for actions added to it.
    addAction(help);
    connect(help, &QAction::triggered, this, &NGPrintDialog::slotHelp);
}

XJString NGPrintDialog::GetHelpPage() const
{
    // className() comes through the virtual metaObject(), so a subclass with its own Q_OBJECT gets
    // its own page; this class gives "dialog_NGPrintDialog.html".
    return XJString("dialog_") + metaObject()->className() + ".html";
}

void NGPrintDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

// Returns 0 for a null info and 1 once the table is filled. Each group receives its children
// before it is added to info, which holds good whether or not AddChild copies.
int NGPrintDialog::FillDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    // The key is the help set's own, spelled so.
    info->SetKey(XJString("printtdlg"));
    info->SetTitle(tr("Print Dialog:"));
    info->SetDescription(tr("This dialog allows the user to\nprint the current scene.\n"));
    info->SetObject(this);
    NGDocInfo resolution(m_pGroupBoxResolution->title(), QString());
    resolution.AddChild(TextLabel2->text(), tr("The width of the print, in pixels."));
    resolution.AddChild(TextLabel1->text(), tr("The height of the print, in pixels."));
    resolution.AddChild(m_pCheckKeepAspectRatio->text(),
                        tr("Keep aspect ratio when changing either the with or the height of "
                           "the print."));
    info->AddChild(resolution);
    NGDocInfo options(m_pGBOptions->title(), QString());
    options.AddChild(m_pCheckWhiteBGColor->text(), tr("Use white background color."));
    options.AddChild(m_pCheckFrameImage->text(), tr("Add a frame/border around the image."));
    info->AddChild(options);
    NGDocInfo other(tr("Other"), QString());
    // textLabel2, the status label, differs only in its first letter from TextLabel2, the width
    // label above.
    other.AddChild(textLabel2->text(), tr("Shows the current print status"));
    info->AddChild(other);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pBtnPrintSetup->text(), tr("Launch printer options dialog."));
    buttons.AddChild(m_pBtnPrint->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pBtnClose->text(), tr("Close dialog."));
    info->AddChild(buttons);
    return 1;
}
