/*
 * Fills the Tools menu from the custom tools whenever it is about to show, and runs the chosen
 * tool's command lines through the command handler. CreateToolsMenu has to run before the slots,
 * since the menu and the edit action are null until then. An entry carries its position alone; the
 * tools are read again when it is triggered. The edit action is created once and outlives the
 * rebuilds, unlike the tool entries.
 */
#include "NGCustomToolsMenu.h"

#include "NGCustomTools.h"
#include "NGGlobals.h"
#include "NGToolsEditorDialog.h"
#include "NGUILink.h"

#include "XJQMainWindow.h"

#include "XJOCommandHandlerBase.h"

#include <QMainWindow>
#include <QMenuBar>

NGCustomToolsMenu::NGCustomToolsMenu(QMainWindow* window)
    : QObject(window), m_pWindow(window), m_pToolsMenu(nullptr), m_pEditAction(nullptr),
      m_bEditRegistered(false)
{
    setObjectName(QStringLiteral("m_pCustomToolsMenu"));
}

NGCustomToolsMenu* NGCustomToolsMenu::Find(QObject* window)
{
    // Matches the object name set in the constructor, among direct children alone, so a menu
    // object deeper in the tree is not found.
    return window ? window->findChild<NGCustomToolsMenu*>(QStringLiteral("m_pCustomToolsMenu"),
                                                          Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void NGCustomToolsMenu::CreateToolsMenu()
{
    m_pToolsMenu = new XJQPopupMenu(m_pWindow, "m_pToolsMenu");
    m_pEditAction = new XJQAction(QString(), tr("Edit Custom Tools..."), QKeySequence(), this,
                                  "m_pActionToolsEditCmd");
    connect(m_pEditAction, &QAction::triggered, this, &NGCustomToolsMenu::slotToolsEditCmd);
    connect(m_pEditAction, &XJQAction::signalRefreshState, this,
            &NGCustomToolsMenu::slotToolsEditCmd_R);
    connect(m_pToolsMenu, &QMenu::aboutToShow, this, &NGCustomToolsMenu::slotToolsBuildCmds);
    m_pToolsMenu->setTitle(tr("&Tools"));
    m_pWindow->menuBar()->addMenu(m_pToolsMenu);
}

void NGCustomToolsMenu::slotToolsBuildCmds()
{
    // The list is a copy, so taking actions out of the menu does not disturb the walk.
    const QList<QAction*> entries = m_pToolsMenu->actions();
    for (int i = entries.size() - 1; i >= 0; --i)
    {
        QAction* entry = entries[i];
        m_pToolsMenu->removeAction(entry);
        // removeAction does not delete; without this, the old entries would pile up as children of
        // the menu with each opening. The edit action is spared because it is added again below.
        if (entry != m_pEditAction)
            delete entry;
    }
    const XJStringArray titles = NGCustomTools().GetToolTitles(true);
    for (int i = 0; i < titles.GetNumItems(); ++i)
    {
        // Titles are shown as written: an "&" in one is no accelerator.
        QString text = QString::fromUtf8(~titles[i]);
        // Doubling makes Qt draw the character: "R&D" becomes "R&&D" and is shown as "R&D".
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = m_pToolsMenu->addAction(text);
        entry->setData(i);
        // The index is captured by value, and the connection ends when the entry is deleted at the
        // next rebuild.
        connect(entry, &QAction::triggered, this, [this, i] { slotToolsRunCmd(i); });
    }
    // Registered for the menu's refresh once, however often it is rebuilt.
    if (!m_bEditRegistered)
    {
        m_pEditAction->addTo(m_pToolsMenu);
        m_bEditRegistered = true;
    }
    else
        m_pToolsMenu->addAction(m_pEditAction);
}

void NGCustomToolsMenu::slotToolsRunCmd(int index)
{
    const NGCustomTools tools;
    // By position, not by title: two tools of one title each run their own.
    const XJStringArray lines = tools.GetToolCommandsAt(index);
    // With no handler or no lines it leaves before the interactive state is touched, so there is
    // nothing to restore.
    XJCommandHandlerBase* handler = NGGetCommandHandlerBase();
    if (!handler || lines.GetNumItems() == 0)
        return;
    NGUILink* link = NGGetUILink();
    // Messages go to the message window while the tool runs; afterwards
    // boxes are as they were, so a batch run stays without them.
    const bool wasInteractive = link ? link->IsInteractive() : false;
    if (link)
        link->SetInteractive(false);
    for (int i = 0; i < lines.GetNumItems(); ++i)
    {
        // The array is const, so each command is handed over in a local copy. The result is not
        // looked at: a line that fails does not stop the ones after it.
        XJString line = lines[i];
        handler->ExecuteCommandLine(line);
    }
    if (link)
        link->SetInteractive(wasInteractive);
}

void NGCustomToolsMenu::slotToolsEditCmd()
{
    auto* dialog = new NGToolsEditorDialog(m_pWindow, nullptr, false,
                                           Qt::Window | Qt::CustomizeWindowHint |
                                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // Blocks until the dialog closes. The menu needs no update here, since its next opening reads
    // the tools again.
    dialog->exec();
    delete dialog;
}

void NGCustomToolsMenu::slotToolsEditCmd_R()
{
    // Editing is available at each refresh, whatever else is loaded.
    m_pEditAction->setEnabled(true);
}
