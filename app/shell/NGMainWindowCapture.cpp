// The File menu's captures for the report builder: the capture dialog for
// the active view, and the quick capture that sends at once with the
// settings the dialog stored last.
#include "NGMainWindow.h"

#include "NGCMExport.h"
#include "NGCaptureDialog.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJQMainWindow.h"

#include "XJODatabase.h"
#include "XJOFrameSet.h"
#include "XJOPlot.h"
#include "XJOString.h"
#include "XJOView.h"

#include <QMessageBox>
#include <QPushButton>

namespace ng_main_window_capture
{
// A model or a plot to capture: an empty case is nothing.
bool ViewHasContent()
{
    const XJView* view = NGGetActiveView();
    if (!view)
        return false;
    if (view->GetNumPlots() > 0)
        return true;
    for (int i = 0; i < view->GetNumFrameSets(); ++i)
        if (view->GetFrameSet(i) && view->GetFrameSet(i)->GetDatabase())
            return true;
    return false;
}

// The file name without its folder and extension.
XJString BaseName(const XJString& name)
{
    std::string text(~name);
    const size_t slash = text.find_last_of('/');
    if (slash != std::string::npos)
        text = text.substr(slash + 1);
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        text = text.substr(0, dot);
    return XJString(text.c_str());
}

// The situation title a capture proposes; false when there is nothing to
// capture or the user chose to update the case's situation (done here).
bool Propose(QWidget* parent, XJString& proposal)
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    if (database)
    {
        const XJString situation = viewCase->GetSituationName();
        // A run that shows no boxes takes the box's other answer: a new
        // situation, so that nothing in the repository is overwritten unasked.
        if (!situation.IsBlank() && !NGGetSuppressErrorDialog())
        {
            QMessageBox box(QMessageBox::Question, QObject::tr("Replace Situation in Repository ?"),
                            QObject::tr("Do you want to update situation \"%1\" in the repository\n"
                                        "with the current view contents or do you want to add a "
                                        "new situation?")
                                .arg(QString::fromUtf8(~situation)),
                            QMessageBox::NoButton, parent);
            QPushButton* update =
                box.addButton(QObject::tr("Update Situation"), QMessageBox::AcceptRole);
            box.addButton(QObject::tr("Add New Situation"), QMessageBox::RejectRole);
            box.setDefaultButton(update);
            box.exec();
            if (box.clickedButton() == update)
            {
                if (NGCommandHandler* handler = NGGetCommandHandler())
                    handler->GetExportModule().RepUpdate3d(XJString(), true);
                return false;
            }
        }
        proposal = BaseName(database->GetName());
    }
    else
    {
        XJView* view = NGGetActiveView();
        if (!view)
            return false;
        if (view->GetNumPlots() > 0 && view->GetPlot(0))
            proposal = view->GetPlot(0)->GetTitle();
    }
    if (proposal.IsBlank())
        proposal = "CorvexPelta";
    return true;
}
} // namespace ng_main_window_capture

void NGMainWindow::slotFileCaptureToReporter()
{
    XJString proposal;
    if (!ng_main_window_capture::Propose(this, proposal))
        return;
    NGCaptureDialog dialog(this);
    dialog.Init(proposal, proposal);
    dialog.exec();
}

void NGMainWindow::slotFileQuickCaptureToReporter()
{
    if (!NGGetActiveViewCase())
        return;
    XJString proposal;
    if (!ng_main_window_capture::Propose(this, proposal))
        return;
    // Sent at once with the stored choices: the dialog is never shown.
    NGCaptureDialog dialog(this);
    dialog.Init(proposal, proposal);
    dialog.slotAdd();
}

void NGMainWindow::slotFileCaptureToReporter_R()
{
    m_pActionFileCaptureToReporter->setEnabled(ng_main_window_capture::ViewHasContent());
}

void NGMainWindow::slotFileQuickCaptureToReporter_R()
{
    m_pActionFileQuickCaptureToReporter->setEnabled(ng_main_window_capture::ViewHasContent());
}
