// The main window's openers of the find, print and update dialogs: each
// runs its dialog on the stack until the user closes it.
#include "NGMainWindow.h"

#include "NGCommandHandler.h"
#include "NGFindItemDialog.h"
#include "NGGlobals.h"
#include "NGPrintDialog.h"
#include "NGUpdateDialog.h"
#include "XJQMainWindow.h"

#include <QTimer>

namespace ng_main_window_dialogs
{
const Qt::WindowFlags kFrame = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The find dialog's lines run as typed commands.
class FindDialog : public NGFindItemDialog
{
  public:
    explicit FindDialog(QWidget* parent) : NGFindItemDialog(parent, nullptr, false, kFrame) {}

  protected:
    unsigned int RunCommandLine(const XJString& line) override
    {
        NGCommandHandler* handler = NGGetCommandHandler();
        XJString text(line);
        return handler ? handler->ExecuteCommandLine(text) : 17;
    }
};
} // namespace ng_main_window_dialogs

void NGMainWindow::CreateDialogOpenerActions()
{
    m_pActionToolsFindNodeOrElement =
        new XJQAction(tr("Find Node or Element"), tr("Find Node or Element..."), QKeySequence(),
                      this, "m_pActionToolsFindNodeOrElement");
    connect(m_pActionToolsFindNodeOrElement, &QAction::triggered, this,
            &NGMainWindow::slotToolsFindNodeOrElement);
    m_pActionCheckForUpdates = new XJQAction(tr("Check For Updates"), tr("Check For Updates..."),
                                             QKeySequence(), this, "m_pActionCheckForUpdates");
    connect(m_pActionCheckForUpdates, &QAction::triggered, this,
            &NGMainWindow::slotCheckForUpdates);
    addAction(m_pActionToolsFindNodeOrElement);
    addAction(m_pActionCheckForUpdates);
}

void NGMainWindow::slotFilePrint()
{
    NGPrintDialog dialog(this, "printdialog", NGGetActiveView(), true,
                         ng_main_window_dialogs::kFrame);
    dialog.setWindowTitle(tr("Print Active View"));
    dialog.exec();
}

void NGMainWindow::slotFilePrint_R()
{
    // Printing stays off: nothing enables the action.
}

void NGMainWindow::slotToolsFindNodeOrElement()
{
    ng_main_window_dialogs::FindDialog dialog(this);
    dialog.exec();
}

void NGMainWindow::slotCheckForUpdates()
{
    NGUpdateDialog dialog(this, nullptr, false, ng_main_window_dialogs::kFrame);
    // exec() shows the dialog through the base class, which would not start
    // the check that the dialog's own show() starts; it starts once the
    // dialog runs.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.CheckForUpdates(); });
    dialog.exec();
}
