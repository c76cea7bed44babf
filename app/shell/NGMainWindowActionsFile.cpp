// The File menu and tool bar: workspaces, analysis files, secondary files,
// command files and the command log, the recent lists and exit. The slots
// ask for files and then run the operations behind the commands, so a menu
// choice reports and logs as the typed command does; the refresh slots
// only enable and disable.
#include "NGMainWindow.h"
#include "NGReaderRecord.h"

#include "NGAnimExportDialog.h"
#include "NGApplication.h"
#include "NGCMExport.h"
#include "NGCaptureDialog.h"
#include "NGExportFileCheck.h"
#include "NGCloudUpload.h"
#include "NGHTMLExportDialog.h"
#include "NGImageExportDialog.h"
#include "NGXJFExportDialog.h"
#include "NGXJFxExportDialog.h"
#include "XJOOutputFile.h"
#include "NGCMDatabase.h"
#include "NGCMGlobal.h"
#include "NGCMProject.h"
#include "NGCMViewcase.h"
#include "NGCommandHandler.h"
#include "NGForgeReader.h"
#include "NGGlobals.h"
#include "NGIconMaps.h"
#include "NGImageExporter.h"
#include "NGPlotManager.h"
#include "NGPreferencesDialog.h"
#include "NGSettings.h"
#include "NGViewManager.h"
#include "XJQ3DMouse.h"
#include "NGProject.h"
#include "NGRMXMasterServerConnection.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewports.h"

#include "XJQRGBImage.h"
#include "XJQRecentFiles.h"
#include "XJQReporterClientInterface.h"
#include "XJQSaveFileDialog.h"
#include "XJQStatusBar.h"

#include "XJOAnimation.h"
#include "XJOArray.h"
#include "XJOIdArrays.h"
#include "XJOCommandHandlerBase.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOPath.h"
#include "XJOImageExport.h"
#include "XJOString.h"
#include "XJOVRMLExport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>
#include <string>
#include <vector>

namespace ng_main_window_file
{
// Both filters go through tr() where they are used, so the constants hold only the source text. A
// filter limits what the dialog lists; an extension the user leaves out is added separately by
// AddMissingExtension.
const char* const kWorkspaceFilter = "Pelta Workspace File (*.pxp)";
const char* const kCommandFilter = "Pelta command file (*.pxc)";

// Can be null, and each slot that gets the handler through here tests it first: without a handler
// the menu choice does nothing, or in slotFileExit takes another route.
NGCommandHandler* Handler()
{
    return NGGetCommandHandler();
}

// Dialog paths use forward slashes from here on.
XJString FromDialog(const QString& name)
{
    // The helpers below look only for '/' when they split a path. A name left as "C:\v1.2\run"
    // would seem to have the extension ".2\run", so dialog names have to pass through here before
    // their extension is tested or replaced.
    return XJFileToUnixPath(XJString(name.toLocal8Bit().constData()));
}

// The reverse of the encoding step in FromDialog. Both sides must stay on the local 8-bit
// encoding, or names with non-ASCII characters change on their way between Qt and the engine's
// strings.
QString ToQ(const XJString& text)
{
    return QString::fromLocal8Bit(~text);
}

// Without an application the result is empty, which leaves the choice of folder to the Qt dialog.
QString StartDirectory()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetCurrentDirectory() : QString();
}

// The callers pass the path of the picked file, not its folder. They do so before the file is
// opened, so the start folder moves even when opening then fails.
void Remember(const XJString& path)
{
    if (NGApplication* app = NGGetApplication())
        app->SetCurrentDirectory(path);
}

// The file picked in an open dialog that starts in the start folder; it
// becomes the next dialog's start. Empty when the dialog was cancelled.
XJString AskFileToOpen(QWidget* parent, const QString& caption, const QString& filter)
{
    const QString name = QFileDialog::getOpenFileName(parent, caption, StartDirectory(), filter);
    // Cancelling returns before Remember, so the start folder stays where it was.
    if (name.isEmpty())
        return XJString();
    const XJString path = FromDialog(name);
    Remember(path);
    return path;
}

// An empty result means no filter, so the dialog then lists files of any type.
QString AnalysisFilters()
{
    NGApplication* app = NGGetApplication();
    return app ? ToQ(app->GetFileFilters()) : QString();
}

// The proposed name (without extension) with "_exp" added while the output
// guard refuses one of the files an export of that name writes (an open
// database reads it): Return on a proposal never writes over the
// database's own file.
template <class Files> std::string AvoidFilesInUse(std::string name, Files filesOf)
{
    // A refused "run" becomes "run_exp", then "run_exp_exp", and so on. The bound of eight keeps
    // the loop finite if the guard refuses whatever it is given; the name then comes back with
    // eight suffixes and the last one is not tested again.
    for (int tries = 0; tries < 8; ++tries)
    {
        // One refused file is enough to reject the whole name, because an export may write several
        // files from one base name. A blank refusal text means the file may be written, and the ||
        // skips further guard calls after the first hit.
        bool inUse = false;
        for (const std::string& file : filesOf(name))
            inUse = inUse || !XJOutputRefusal(XJString(file.c_str())).IsBlank();
        if (!inUse)
            break;
        name += "_exp";
    }
    return name;
}

// Gives the dialog the proposed name, with "_exp" added while the file the
// dialog would write from it (fileOf, with the dialog's folder and
// extension) is one an open database reads.
template <class Dialog, class File>
void ProposeAvoidingFilesInUse(Dialog& dialog, const std::string& name, File fileOf)
{
    // The dialog itself works out the path: each candidate is put into it and fileOf reads back
    // the complete file name. The dialog's folder must therefore be set before this call, or the
    // guard would be asked about a file elsewhere.
    const std::string chosen = AvoidFilesInUse(name,
                                               [&](const std::string& base)
                                               {
                                                   dialog.SetFileName(XJString(base.c_str()));
                                                   return std::vector<std::string>{
                                                       std::string(~fileOf(dialog))};
                                               });
    // Needed although the loop has already set names: when all eight tries are refused, the dialog
    // still holds the name from before the last suffix.
    dialog.SetFileName(XJString(chosen.c_str()));
}

// The database of the active case; null without one.
XJDatabase* ActiveDatabase()
{
    // Joins two cases for the callers: no active view case, and a view case that has no database.
    // Most of the refresh slots that depend on a database test just this pointer.
    NGViewCase* viewCase = NGGetActiveViewCase();
    return viewCase ? viewCase->GetDatabase() : nullptr;
}

// "project open" runs the workspace reader, reporting its errors like any
// other command. A quote would end the file name early, so such a name is
// refused rather than passed on.
unsigned int OpenWorkspace(const XJString& path)
{
    NGCommandHandler* handler = Handler();
    if (!handler)
        return XJCommandHandlerBase::kStatusError;
    // The path is placed between quotes in the command line below, so a quote inside it would end
    // the argument there and leave the rest as stray words.
    if (std::string(~path).find('"') != std::string::npos)
    {
        handler->ShowMessage(2, XJString::Format("Cannot open workspace '%s': the name holds a "
                                                 "quote",
                                                 ~path));
        // The same status as a failed command, so the recent workspace list drops such an entry
        // like any other that fails to open.
        return XJCommandHandlerBase::kStatusError;
    }
    // The quotes keep a path with spaces in one piece, as in project open "/data/my run.pxp". The
    // returned status is the command's own, which slotFileRecentProjectFileActivated uses to
    // decide about the list entry.
    XJString line = XJString::Format("project open \"%s\"", ~path);
    return handler->ExecuteCommandLine(line);
}
} // namespace ng_main_window_file

namespace nmwf = ng_main_window_file;

// A project that already has a file name gets it back unchanged, folder and extension included.
// Otherwise the first database's name is used with its extension replaced: "/data/run.xjf" gives
// "/data/run.pxp". A database with a blank name gives "CorvexPelta.pxp", and with no database at
// all the result is just ".pxp".
XJString NGMainWindow::ProposeWorkspaceFileName(const XJString& projectFileName, bool hasDatabase,
                                                const XJString& firstDatabaseName)
{
    if (!projectFileName.IsBlank())
        return projectFileName;
    XJString name;
    if (hasDatabase)
        name = firstDatabaseName.IsBlank() ? XJString("CorvexPelta") : firstDatabaseName;
    // The extension of the last path element is replaced, a missing one
    // added.
    std::string text(~name);
    // A dot counts as the start of an extension only after the last slash. In "/data/v1.2/run" the
    // last dot belongs to the folder, so nothing is cut and the result is "/data/v1.2/run.pxp".
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        text.erase(dot);
    text += ".pxp";
    return XJString(text.c_str());
}

// Any extension already present is kept, even a different one: "run.txt" stays "run.txt", while
// "run" with ".pxp" becomes "run.pxp". The extension is passed with its dot, unlike in
// WithExtension, which adds the dot itself.
XJString NGMainWindow::AddMissingExtension(const XJString& fileName, const char* extension)
{
    const std::string text(~fileName);
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return fileName;
    return XJString((text + extension).c_str());
}

// The actions are created first, then the menu, then the tool bar, since the later parts call
// addTo on the member pointers that the two tables fill. To add a command, give it a row in one of
// the tables and an addTo call at the place where it should appear.
void NGMainWindow::CreateFileMenu()
{
    struct Entry
    {
        // The address of the window's member, because the action does not exist yet when the table
        // is built; the loop stores the new action through it.
        XJQAction** action;
        const char* text;
        const char* menuText;
        // Null for an entry without an icon; the loop then passes an empty QIcon.
        const XJQIconSetHandle* icon;
        void (NGMainWindow::*slot)();
        // Null for an entry that no slot ever enables or disables. Such a slot has to cope by
        // itself with a missing application or handler.
        void (NGMainWindow::*refresh)();
    };
    using W = NGMainWindow;
    const Entry entries[] = {
        {&m_pActionFileNewProject, "New Workspace", "New Workspace", nullptr,
         &W::slotFileNewProject, nullptr},
        {&m_pActionFileOpenProject, "Open Workspace", "Open Workspace...",
         &kNGIconFileOpenWorkspace, &W::slotFileOpenProject, nullptr},
        {&m_pActionFileSaveProject, "Save Workspace", "Save Workspace", &kNGIconFileSaveWorkspace,
         &W::slotFileSaveProject, &W::slotFileSaveProject_R},
        {&m_pActionFileSaveProjectAs, "Save Workspace As", "Save Workspace As...",
         &kNGIconFileSaveWorkspace, &W::slotFileSaveProjectAs, &W::slotFileSaveProjectAs_R},
        {&m_pActionFileCloseProject, "Close Workspace", "Close Workspace", nullptr,
         &W::slotFileCloseProject, &W::slotFileCloseProject_R},
        {&m_pActionFileOpenAnalysisFile, "Open Analysis File", "Open Analysis File...",
         &kNGIconFileOpenAnalysis, &W::slotFileOpenAnalysisFile, nullptr},
        {&m_pActionFileOpenAnalysisFileAs, "Open Analysis File As", "Open Analysis File As...",
         &kNGIconFileOpenAnalysis, &W::slotFileOpenAnalysisFileAs, nullptr},
        {&m_pActionFileOpenSecondaryFiles, "Open Secondary Files",
         "Add Secondary Files To Current Analysis...", &kNGIconFileSecondary,
         &W::slotFileOpenSecondaryFiles, &W::slotFileOpenSecondaryFiles_R},
        {&m_pActionFileAddFile, "Add File", "Add Analysis File To Workspace...",
         &kNGIconFileAddFile, &W::slotFileAddFile, &W::slotFileAddFile_R},
        {&m_pActionFileReloadAnalysisFile, "Reload File", "Reload Analysis Files",
         &kNGIconFileReload, &W::slotFileReloadAnalysisFile, &W::slotFileReloadAnalysisFile_R},
        {&m_pActionFileOpenRemoteAnalysis, "Open Remote Analysis", "Open Remote Analysis...",
         &kNGIconFileOpenAnalysis, &W::slotFileOpenRemoteAnalysis, nullptr},
        {&m_pActionFileOpenCommandFile, "Open Command File", "Open Command File...",
         &kNGIconFileCommandFile, &W::slotFileOpenCommandFile, nullptr},
        {&m_pActionFileStartCommandLogging, "Start Command Logging", "Start Command Logging...",
         nullptr, &W::slotFileStartCommandLogging, &W::slotFileStartCommandLogging_R},
        {&m_pActionFileStopCommandLogging, "Stop Command Logging", "Stop Command Logging", nullptr,
         &W::slotFileStopCommandLogging, &W::slotFileStopCommandLogging_R},
        {&m_pActionFilePreferences, "Preferences", "Preferences...", nullptr,
         &W::slotFilePreferences, nullptr},
        {&m_pActionFileExit, "Exit", "Exit", nullptr, &W::slotFileExit, nullptr},
    };
    for (const Entry& e : entries)
    {
        // Entries are recognised by the address of their member, not by their text, so a changed
        // label does not lose the shortcut.
        const QKeySequence accel =
            e.action == &m_pActionFileExit ? QKeySequence(Qt::ALT + Qt::Key_F4) : QKeySequence();
        *e.action = new XJQAction(tr(e.text), e.icon ? XJQMakeIconSet(*e.icon) : QIcon(),
                                  tr(e.menuText), accel, this);
        connect(*e.action, &QAction::triggered, this, e.slot);
        if (e.refresh)
            connect(*e.action, &XJQAction::signalRefreshState, this, e.refresh);
    }
    // Built outside the tables because it needs an object name equal to its member name and starts
    // out disabled.
    m_pActionFileAnimExport =
        new XJQAction(tr("Export Animation"), XJQMakeIconSet(kNGIconFileExportAnimation),
                      tr("Export Animation..."), QKeySequence(), this);
    m_pActionFileAnimExport->setObjectName(QStringLiteral("m_pActionFileAnimExport"));
    connect(m_pActionFileAnimExport, &QAction::triggered, this, &NGMainWindow::slotFileAnimExport);
    connect(m_pActionFileAnimExport, &XJQAction::signalRefreshState, this,
            &NGMainWindow::slotFileAnimExport_R);
    // There is nothing to export until slotFileAnimExport_R finds an animation with more than one
    // image.
    m_pActionFileAnimExport->setEnabled(false);
    {
        // Unlike the first table, each row here has an icon and a refresh slot. The icon is
        // therefore a reference and the loop connects both slots without testing them; a row
        // without a refresh slot belongs in the first table.
        struct ExportEntry
        {
            XJQAction** action;
            const char* text;
            const char* menuText;
            const XJQIconSetHandle& icon;
            void (NGMainWindow::*slot)();
            void (NGMainWindow::*refresh)();
        };
        using W = NGMainWindow;
        const ExportEntry exportEntries[] = {
            {&m_pActionFileXJFxExport, "Export XJFx", "Export XJFx...", kNGIconFileExportXJFx,
             &W::slotFileXJFxExport, &W::slotFileXJFxExport_R},
            {&m_pActionFileExport, "Export XJF", "Export XJF (1.x)...", kNGIconFileExportXJF,
             &W::slotFileExport, &W::slotFileExport_R},
            {&m_pActionFileHTMLExport, "Export HTML", "Export HTML...", kNGIconFileExportHTML,
             &W::slotFileHTMLExport, &W::slotFileHTMLExport_R},
            {&m_pActionFileSTLExport, "Export STL", "Export STL...", kNGIconFileExportSTL,
             &W::slotFileSTLExport, &W::slotFileSTLExport_R},
            {&m_pActionFileVRMLExport, "Export VRML", "Export VRML...", kNGIconFileExportVRML,
             &W::slotFileVRMLExport, &W::slotFileVRMLExport_R},
            {&m_pActionFileUNVExport, "Export UNV", "Export UNV (IDEAS)...", kNGIconFileExportUNV,
             &W::slotFileUNVExport, &W::slotFileUNVExport_R},
            {&m_pActionFileSaveScene, "Export Image", "Export Image...", kNGIconFileExportImage,
             &W::slotFileSaveScene, &W::slotFileSaveScene_R},
            {&m_pActionFileSendToCloud, "Send To Brannic Cloud", "Send To Brannic Cloud...",
             kNGIconFileSendToCloud, &W::slotFileSendToCloudHttps, &W::slotFileSendToCloud_R},
            {&m_pActionCopyViewToClipboard, "Copy To Clipboard", "&Copy To Clipboard",
             kNGIconFileCopyToClipboard, &W::slotCopyViewToClipboard,
             &W::slotCopyViewToClipboard_R},
            {&m_pActionFileNewRepository, "New Repository", "New Repository...",
             kNGIconFileNewRepository, &W::slotFileNewRepositoryFromTemplate,
             &W::slotFileNewRepositoryFromTemplate_R},
            {&m_pActionFileOpenRepository, "Open Repository", "Open Repository...",
             kNGIconFileOpenRepository, &W::slotFileOpenRepository, &W::slotFileOpenRepository_R},
            {&m_pActionFileCaptureToReporter, "Capture To Report Builder",
             "Capture To Report Builder...", kNGIconFileCapture, &W::slotFileCaptureToReporter,
             &W::slotFileCaptureToReporter_R},
            {&m_pActionFileQuickCaptureToReporter, "Quick Capture to Report Builder",
             "Quick Capture To Report Builder", kNGIconFileQuickCapture,
             &W::slotFileQuickCaptureToReporter, &W::slotFileQuickCaptureToReporter_R},
            {&m_pActionFilePrint, "Print Active View", "Print Active View...", kNGIconFilePrint,
             &W::slotFilePrint, &W::slotFilePrint_R},
        };
        for (const ExportEntry& e : exportEntries)
        {
            // F4 and F5 go to the two capture actions and the others stay without a shortcut.
            // Plain F4 does not clash with the Alt+F4 of the exit action.
            const QKeySequence accel = e.action == &m_pActionFileCaptureToReporter
                                           ? QKeySequence(Qt::Key_F4)
                                       : e.action == &m_pActionFileQuickCaptureToReporter
                                           ? QKeySequence(Qt::Key_F5)
                                           : QKeySequence();
            *e.action =
                new XJQAction(tr(e.text), XJQMakeIconSet(e.icon), tr(e.menuText), accel, this);
            (*e.action)->setObjectName(QString::fromLatin1(e.text));
            connect(*e.action, &QAction::triggered, this, e.slot);
            connect(*e.action, &XJQAction::signalRefreshState, this, e.refresh);
        }
        // The capture actions answer to their member names, as the report
        // builder's tests and scripts find them.
        m_pActionFileCaptureToReporter->setObjectName(
            QStringLiteral("m_pActionFileCaptureToReporter"));
        m_pActionFileQuickCaptureToReporter->setObjectName(
            QStringLiteral("m_pActionFileQuickCaptureToReporter"));
    }

    // The submenus take the File menu as their parent, so they live and die with it.
    m_pFileMenu = new XJQPopupMenu(this, "m_pFileMenu");
    m_pRecentFilesMenu = new XJQPopupMenu(m_pFileMenu, "m_pRecentFilesMenu");
    m_pRecentFilesMenu->setTitle(tr("&Recent Analysis Files"));
    m_pRecentProjectFilesMenu = new XJQPopupMenu(m_pFileMenu, "m_pRecentProjectFilesMenu");
    m_pRecentProjectFilesMenu->setTitle(tr("Recent &Workspace Files"));
    // The recent lists are filled each time their submenu is about to open, not here, so files
    // opened since then appear without any further notification.
    connect(m_pRecentFilesMenu, &QMenu::aboutToShow, this,
            &NGMainWindow::slotFileRefreshRecentFileSubMenu);
    connect(m_pRecentProjectFilesMenu, &QMenu::aboutToShow, this,
            &NGMainWindow::slotFileRefreshRecentProjectFileSubMenu);

    // The order of the addTo and addSeparator calls from here on is the order the user sees.
    for (XJQAction* action : {m_pActionFileOpenAnalysisFile, m_pActionFileOpenAnalysisFileAs,
                              m_pActionFileOpenRemoteAnalysis, m_pActionFileReloadAnalysisFile})
        action->addTo(m_pFileMenu);
    // No member keeps this submenu; its parent, the File menu, holds on to it.
    auto* add = new XJQPopupMenu(m_pFileMenu, "m_pFileAddMenu");
    add->setTitle(tr("Add"));
    m_pActionFileAddFile->addTo(add);
    m_pActionFileOpenSecondaryFiles->addTo(add);
    m_pFileMenu->addMenu(add);
    m_pFileMenu->addSeparator();
    for (XJQAction* action : {m_pActionFileOpenProject, m_pActionFileSaveProject,
                              m_pActionFileSaveProjectAs, m_pActionFileCloseProject})
        action->addTo(m_pFileMenu);
    m_pFileMenu->addSeparator();
    for (XJQAction* action : {m_pActionFileOpenCommandFile, m_pActionFileStartCommandLogging,
                              m_pActionFileStopCommandLogging})
        action->addTo(m_pFileMenu);
    m_pFileMenu->addSeparator();
    m_pActionFilePreferences->addTo(m_pFileMenu);
    m_pFileMenu->addSeparator();
    m_pActionFileSendToCloud->addTo(m_pFileMenu);
    m_pFileMenu->addSeparator();
    m_pActionFileXJFxExport->addTo(m_pFileMenu);
    m_pActionFileExport->addTo(m_pFileMenu);
    m_pActionFileHTMLExport->addTo(m_pFileMenu);
    m_pActionFileSaveScene->addTo(m_pFileMenu);
    m_pActionFileAnimExport->addTo(m_pFileMenu);
    m_pActionFileSTLExport->addTo(m_pFileMenu);
    m_pActionFileVRMLExport->addTo(m_pFileMenu);
    m_pActionFileUNVExport->addTo(m_pFileMenu);
    m_pFileMenu->addSeparator();
    m_pActionFileNewRepository->addTo(m_pFileMenu);
    m_pActionFileOpenRepository->addTo(m_pFileMenu);
    m_pActionFileCaptureToReporter->addTo(m_pFileMenu);
    m_pActionFileQuickCaptureToReporter->addTo(m_pFileMenu);
    m_pFileMenu->addSeparator();
    m_pActionCopyViewToClipboard->addTo(m_pFileMenu);
    // This state lasts, since slotFilePrint_R is connected as the refresh slot but leaves the
    // action alone. The action still appears, greyed, in the menu and the tool bar.
    m_pActionFilePrint->setEnabled(false);
    m_pActionFilePrint->addTo(m_pFileMenu);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addMenu(m_pRecentProjectFilesMenu);
    m_pFileMenu->addMenu(m_pRecentFilesMenu);
    m_pFileMenu->addSeparator();
    m_pActionFileExit->addTo(m_pFileMenu);
    // Alt+F4 works with the menu bar hidden too.
    addAction(m_pActionFileExit);
    m_pFileMenu->setTitle(tr("&File"));
    menuBar()->addMenu(m_pFileMenu);

    // The tool bar gets the same action objects as the menu, so one setEnabled call in a refresh
    // slot changes both places and there is no second state to keep in step.
    m_pFileToolBar = new XJQToolBar(tr("File Toolbar"), this, Qt::TopToolBarArea, false,
                                    "m_pFileToolBar");
    for (XJQAction* action : {m_pActionFileOpenAnalysisFile, m_pActionFileAddFile,
                              m_pActionFileReloadAnalysisFile, m_pActionFileOpenCommandFile})
        action->addTo(m_pFileToolBar);
    m_pFileToolBar->addSeparator();
    m_pActionFileOpenProject->addTo(m_pFileToolBar);
    m_pActionFileSaveProject->addTo(m_pFileToolBar);
    m_pFileToolBar->addSeparator();
    for (XJQAction* action : {m_pActionFileXJFxExport, m_pActionFileSaveScene,
                              m_pActionFileSendToCloud, m_pActionFileCaptureToReporter,
                              m_pActionFileQuickCaptureToReporter})
        action->addTo(m_pFileToolBar);
    m_pFileToolBar->addSeparator();
    m_pActionFilePrint->addTo(m_pFileToolBar);
}

// -- workspaces -----------------------------------------------------------------------

void NGMainWindow::slotFileNewProject()
{
    if (NGCommandHandler* handler = nmwf::Handler())
        handler->GetProjectModule().New(true);
}

void NGMainWindow::slotFileOpenProject()
{
    const QString name = QFileDialog::getOpenFileName(
        this, tr("Open Workspace"), nmwf::StartDirectory(), tr(nmwf::kWorkspaceFilter));
    if (name.isEmpty())
        return;
    const XJString path = nmwf::FromDialog(name);
    nmwf::Remember(path);
    nmwf::OpenWorkspace(path);
}

void NGMainWindow::slotFileSaveProject()
{
    NGProject* project = NGGetProject();
    NGCommandHandler* handler = nmwf::Handler();
    if (!project || !handler)
        return;
    // A project that was never saved has no file name to write to, so Save turns into Save As,
    // which asks for one.
    if (project->GetFileName().IsBlank())
        slotFileSaveProjectAs();
    else
        handler->GetProjectModule().Save();
}

void NGMainWindow::slotFileSaveProjectAs()
{
    NGProject* project = NGGetProject();
    NGCommandHandler* handler = nmwf::Handler();
    if (!project || !handler)
        return;
    XJDataManager* data = NGGetDataManager();
    // The count is tested before the first element is read, and the element itself may be null.
    // Both uses of GetDatabases()[0] below rely on this flag.
    const bool hasDatabase =
        data && data->GetDatabases().GetNumItems() > 0 && data->GetDatabases()[0];
    const XJString proposal = ProposeWorkspaceFileName(
        project->GetFileName(), hasDatabase,
        hasDatabase ? data->GetDatabases()[0]->GetName() : XJString(""));
    QString start = nmwf::ToQ(proposal);
    // A bare proposal such as "run.pxp" is placed in the start folder. A project that already has
    // a full path keeps it, so the dialog opens where that project lies.
    if (QFileInfo(start).isRelative() && !nmwf::StartDirectory().isEmpty())
        start = nmwf::StartDirectory() + QLatin1Char('/') + start;
    // Qt's own overwrite question is turned off because it would be about the typed name. If the
    // user types "run", the file written is "run.pxp", and only the check after
    // AddMissingExtension can ask about that one.
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Save Workspace"), start, tr(nmwf::kWorkspaceFilter),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    const XJString path = AddMissingExtension(nmwf::FromDialog(name), ".pxp");
    if (QFileInfo::exists(nmwf::ToQ(path)))
    {
        const QString question =
            tr("A file named '%1' already exist.\n").arg(nmwf::ToQ(path)) +
            tr("If you continue it will be overwritten. Are you sure you want to do this?");
        // No is the default button, so pressing Return leaves the existing file alone. Any answer
        // other than Yes ends the slot before the folder is remembered or anything is saved.
        if (QMessageBox::warning(this, tr("Save Workspace"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    nmwf::Remember(path);
    handler->GetProjectModule().Saveas(path);
}

void NGMainWindow::slotFileCloseProject()
{
    if (NGCommandHandler* handler = nmwf::Handler())
        handler->GetProjectModule().Close();
}

void NGMainWindow::slotFileSaveProject_R()
{
    m_pActionFileSaveProject->setEnabled(NGGetProject() != nullptr);
}

void NGMainWindow::slotFileSaveProjectAs_R()
{
    m_pActionFileSaveProjectAs->setEnabled(NGGetProject() != nullptr);
}

void NGMainWindow::slotFileCloseProject_R()
{
    m_pActionFileCloseProject->setEnabled(NGGetProject() != nullptr);
}

// -- analysis files ---------------------------------------------------------------------

void NGMainWindow::slotFileOpenAnalysisFile()
{
    NGApplication* app = NGGetApplication();
    if (!app)
        return;
    const XJString path =
        nmwf::AskFileToOpen(this, tr("Open Analysis File"), nmwf::AnalysisFilters());
    // A file that fails has said why and left the open project as it was.
    if (!path.IsEmpty())
        app->OpenFile(path, 0);
}

void NGMainWindow::slotFileOpenAnalysisFileAs()
{
    NGApplication* app = NGGetApplication();
    if (!app)
        return;
    XJString file;
    int readerID = 0;
    // This dialog lets the user choose the reader along with the file. The choice comes back in
    // readerID and goes to OpenFile, where the plain Open Analysis File passes 0.
    const XJString filter = XJQInterfaceFileDialog::BuildFileFilter();
    if (!XJQInterfaceFileDialog::GetOpenFileName(
            &file, &readerID, filter,
            XJString(nmwf::StartDirectory().toLocal8Bit().constData()),
            XJString(tr("Open Analysis File").toLocal8Bit().constData()), this))
        return;
    if (file.IsBlank())
        return;
    // This dialog returns an engine string rather than a QString, so the path conversion is done
    // here instead of in FromDialog.
    const XJString path = XJFileToUnixPath(file);
    nmwf::Remember(path);
    app->OpenFile(path, readerID);
}

void NGMainWindow::slotFileAddFile()
{
    NGApplication* app = NGGetApplication();
    // Adding a file needs an open project; slotFileAddFile_R greys the action by the same test.
    // The slot repeats it because the refresh may be older than the click.
    if (!app || !NGGetProject())
        return;
    const XJString path = nmwf::AskFileToOpen(this, tr("Add File"), nmwf::AnalysisFilters());
    if (!path.IsEmpty())
        app->OpenAnalysisFile(path, XJString(""), 0);
}

void NGMainWindow::slotFileOpenSecondaryFiles()
{
    NGCommandHandler* handler = nmwf::Handler();
    if (!handler)
        return;
    const QStringList names = QFileDialog::getOpenFileNames(
        this, tr("Open Secondary File(s)"), nmwf::StartDirectory(), nmwf::AnalysisFilters());
    // Also guarantees that files[0] below exists, since the array gets one entry for each picked
    // name.
    if (names.isEmpty())
        return;
    XJStringArray files;
    for (const QString& name : names)
        files.Add(nmwf::FromDialog(name));
    // The first file stands for the whole selection, as the dialog picks its files from one
    // folder.
    nmwf::Remember(files[0]);
    if (NGApplication* app = NGGetApplication())
        app->OpenSecondaryFiles(files, XJString(""));
}

void NGMainWindow::slotFileReloadAnalysisFile()
{
    NGCommandHandler* handler = nmwf::Handler();
    XJDatabase* database = nmwf::ActiveDatabase();
    if (!handler || !database)
        return;
    // The database pointer is used only for its name here and not touched afterwards: a reload may
    // replace the object, and the pointer would then be stale.
    handler->GetDatabaseModule().Reload(database->GetName(), false);
    // Open plots read their data again; with none there is nothing to do.
    NGProject* project = NGGetProject();
    // Both the project and its plot manager may be missing; either case just skips the plots,
    // after the analysis itself has been reloaded.
    NGPlotManager* plots = project ? project->GetPlotManager() : nullptr;
    if (plots && plots->GetNumPlots() > 0)
    {
        XJString line("plot reload");
        handler->ExecuteCommandLine(line);
    }
}

void NGMainWindow::slotFileOpenRemoteAnalysis()
{
    NGRMXMasterServerConnection dialog(this, "rmxmasterserver_connection_dialog", true);
    dialog.setWindowTitle(tr("Connection to Visualization Server"));
    dialog.exec();
}

void NGMainWindow::slotFileOpenSecondaryFiles_R()
{
    XJDatabase* database = nmwf::ActiveDatabase();
    // Having a database is not enough: it must also have an interface. The && turns the interface
    // pointer into the bool that setEnabled takes.
    m_pActionFileOpenSecondaryFiles->setEnabled(database && database->GetInterface());
}

void NGMainWindow::slotFileAddFile_R()
{
    m_pActionFileAddFile->setEnabled(NGGetProject() != nullptr);
}

void NGMainWindow::slotFileReloadAnalysisFile_R()
{
    m_pActionFileReloadAnalysisFile->setEnabled(nmwf::ActiveDatabase() != nullptr);
}

// -- command files and the log ----------------------------------------------------------

void NGMainWindow::slotFileOpenCommandFile()
{
    NGCommandHandler* handler = nmwf::Handler();
    if (!handler)
        return;
    const XJString path =
        nmwf::AskFileToOpen(this, tr("Open Command File"), tr(nmwf::kCommandFilter));
    // An empty path means the user cancelled, so nothing is run.
    if (!path.IsEmpty())
        handler->GetGlobalModule().Source(path);
}

void NGMainWindow::slotFileStartCommandLogging()
{
    NGCommandHandler* handler = nmwf::Handler();
    if (!handler)
        return;
    // ".pxc" is added to a name without extension: the question whether to
    // replace a file is about that name.
    const QString name = XJQGetSaveFileName(
        this, tr("Start Logging to Command File"), nmwf::StartDirectory(), tr(nmwf::kCommandFilter),
        nullptr,
        [](const QString& chosen, const QString&)
        { return nmwf::ToQ(AddMissingExtension(nmwf::FromDialog(chosen), ".pxc")); });
    if (name.isEmpty())
        return;
    // The extension is not added again here; the function given to the dialog above has done that,
    // so the question about replacing a file and the log refer to the same name.
    const XJString path = nmwf::FromDialog(name);
    nmwf::Remember(path);
    handler->GetGlobalModule().Log(path);
}

void NGMainWindow::slotFileStopCommandLogging()
{
    if (NGCommandHandler* handler = nmwf::Handler())
        handler->GetGlobalModule().Nolog();
}

void NGMainWindow::slotFileStartCommandLogging_R()
{
    NGCommandHandler* handler = nmwf::Handler();
    // Start and stop are opposites: with a handler exactly one of the two is enabled, depending on
    // IsLogging(), and without a handler neither is.
    m_pActionFileStartCommandLogging->setEnabled(handler && !handler->IsLogging());
}

void NGMainWindow::slotFileStopCommandLogging_R()
{
    NGCommandHandler* handler = nmwf::Handler();
    m_pActionFileStopCommandLogging->setEnabled(handler && handler->IsLogging());
}

void NGMainWindow::slotFilePreferences()
{
    NGSettings* settings = NGGetSettings();
    // The settings are read before the dialog opens and again after it closes, so that only real
    // changes reach the views. The values given here stand if a read leaves its argument alone;
    // 255 is the third state, treated below as automatic.
    unsigned char fastBefore = 255;
    bool softwareBefore = false;
    if (settings)
    {
        settings->ReadTriState(XJString("Preferences/FastSingleFrameDrawing"), fastBefore);
        settings->ReadBool(XJString("Preferences/UseSoftwareRenderer"), softwareBefore);
    }
    NGPreferencesDialog dialog(this, nullptr, false,
                               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowCloseButtonHint);
    // Without settings there is nothing to compare or apply, so the dialog still opens but has no
    // effect on the running views from here.
    if (dialog.exec() != QDialog::Accepted || !settings)
        return;
    // Starts from the same 255 as the first read, so a setting that is absent both times compares
    // as unchanged.
    unsigned char fast = 255;
    settings->ReadTriState(XJString("Preferences/FastSingleFrameDrawing"), fast);
    if (fast != fastBefore)
        if (auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager()))
        {
            // The three states map as follows: 255 hands the choice back to the view manager, 1
            // turns fast drawing on, and anything else turns it off.
            if (fast == 255)
                views->SetFastSingleFrameAuto();
            else
                views->SetFastSingleFrame(fast == 1);
        }
    // Starts from the earlier value, so a read that leaves it alone counts as no change and the
    // viewports are not rebuilt.
    bool software = softwareBefore;
    settings->ReadBool(XJString("Preferences/UseSoftwareRenderer"), software);
    if (software != softwareBefore && GetViewports())
    {
        // The renderer choice is set first, then the current layout is applied again under its own
        // id so that it is laid out with the new choice. In the other order the layout would still
        // be made with the old setting.
        GetViewports()->SetUseSoftwareRenderer(software);
        GetViewports()->SetLayoutByID(GetViewports()->GetLayoutID(), NGGetViewManager(), true);
    }
    NGApplication* app = NGGetApplication();
    if (XJQ3DConnexion3DMouseHandler* mouse = app ? app->Get3DMouseHandler() : nullptr)
    {
        // The present sensitivities are the starting values, so a setting that cannot be read
        // writes the current value back. No comparison with the earlier state is needed, as
        // setting the same number again changes nothing.
        float rotation = mouse->GetRotationSensitivity();
        float translation = mouse->GetTranslationSensitivity();
        settings->ReadFloat(XJString("Preferences/3DConnexion3DMouseRotationSensitivity"),
                            rotation);
        settings->ReadFloat(XJString("Preferences/3DConnexion3DMouseTranslationSensitivity"),
                            translation);
        mouse->SetRotationSensitivity(rotation);
        mouse->SetTranslationSensitivity(translation);
    }
}

void NGMainWindow::slotFileExit()
{
    // The normal way out is the exit command's own operation. Leaving the Qt event loop directly
    // is the fallback for when there is no handler to run it.
    if (NGCommandHandler* handler = nmwf::Handler())
        handler->GetGlobalModule().Exit(0);
    else
        QCoreApplication::exit(0);
}

// -- recent files -----------------------------------------------------------------------

void NGMainWindow::slotFileRefreshRecentFileSubMenu()
{
    NGApplication* app = NGGetApplication();
    // SLOT() connects by text: the name and the (int) must match the slot's declaration exactly,
    // and the compiler does not check them. Renaming the slot means changing this string too; the
    // same holds for the workspace list below.
    if (XJQRecentFileList* recent = app ? app->GetRecentFiles() : nullptr)
        recent->UpdateMenu(m_pRecentFilesMenu, this, SLOT(slotFileRecentFileActivated(int)));
}

void NGMainWindow::slotFileRefreshRecentProjectFileSubMenu()
{
    NGApplication* app = NGGetApplication();
    if (XJQRecentFileList* recent = app ? app->GetRecentProjectFiles() : nullptr)
        recent->UpdateMenu(m_pRecentProjectFilesMenu, this,
                           SLOT(slotFileRecentProjectFileActivated(int)));
}

void NGMainWindow::slotFileRecentFileActivated(int id)
{
    NGApplication* app = NGGetApplication();
    XJQRecentFileList* recent = app ? app->GetRecentFiles() : nullptr;
    // The menu item's id is translated to a list index, with -1 standing for no list or no such
    // item. A valid index also proves that app and recent are not null, which is why neither is
    // tested again below.
    const int index = recent ? recent->FindMenuItem(id) : -1;
    if (index < 0)
        return;
    // Keeps its own string, because the calls below change the list while the path is still in
    // use.
    const XJString path = recent->GetFile(index);
    nmwf::Remember(path);
    // The outcome decides about the entry: a file that opened is added again, and one that failed
    // leaves the list, so dead entries go away when they are first tried.
    if (app->OpenFile(path, 0))
        recent->AddFile(path);
    else
        recent->RemoveFile(path);
}

void NGMainWindow::slotFileRecentProjectFileActivated(int id)
{
    NGApplication* app = NGGetApplication();
    XJQRecentFileList* recent = app ? app->GetRecentProjectFiles() : nullptr;
    const int index = recent ? recent->FindMenuItem(id) : -1;
    if (index < 0)
        return;
    const XJString path = recent->GetFile(index);
    nmwf::Remember(path);
    // The status is kept because there are three outcomes, not two: success adds the entry again,
    // kStatusNotAvailable leaves the list as it is, and any other status, including the refusal of
    // a name with a quote, removes the entry.
    const unsigned int status = nmwf::OpenWorkspace(path);
    if (status == XJCommandHandlerBase::kStatusSuccess)
        recent->AddFile(path);
    // A build that cannot read workspaces keeps the entry: the file may
    // be fine.
    else if (status != XJCommandHandlerBase::kStatusNotAvailable)
        recent->RemoveFile(path);
}

// -- animation export --------------------------------------------------------------------

void NGMainWindow::slotFileAnimExport_R()
{
    // Enabled once the active view has an animation to write.
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    // A single image is a still picture, so at least two are needed. The tests run from left to
    // right, so the animation control is asked for only when there is a view.
    m_pActionFileAnimExport->setEnabled(view && nmwf::ActiveDatabase() &&
                                        view->GetAnimationControl()->GetNumImages() > 1);
}

void NGMainWindow::slotFileAnimExport()
{
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    XJDatabase* database = nmwf::ActiveDatabase();
    NGCommandHandler* handler = nmwf::Handler();
    NGApplication* app = NGGetApplication();
    if (!view || !view->GetViewCase() || !database || !handler || !app)
        return;
    // The name is reduced to its last path element because the folder is given to the dialog
    // separately.
    XJString name = XJFileGetFileName(database->GetName(), false);
    if (name.IsBlank())
        name = XJString("CorvexPelta");
    // Two sizes are needed because the dialog can switch between the active view and all views:
    // false asks for the first, true for the second. If either cannot be had there is nothing to
    // draw, and the slot ends without a dialog.
    XJIntPair activeSize(0, 0);
    XJIntPair allSize(0, 0);
    if (!NGImageExporter::GetImageSize(false, activeSize) ||
        !NGImageExporter::GetImageSize(true, allSize))
        return;
    XJView* compact[4] = {};
    XJView* bySlot[4] = {};
    // Only the layout number is used here; the two arrays are there because the call fills them. A
    // result of 0 ends the slot.
    const int layout = GetViewportViews(compact, bySlot);
    if (layout == 0)
        return;
    const QString start = nmwf::StartDirectory();
    // The export folder is used once one has been set; until then exports begin in the folder the
    // open dialogs use.
    const QString directory =
        app->GetExportDirectory().isEmpty() ? start : app->GetExportDirectory();
    // The dialog shows a still picture: a running animation waits for it.
    XJAnimationControl* control = view->GetAnimationControl();
    // The state is noted so that it can be put back at the end. Between here and the last lines of
    // the slot there must be no early return, or the animation would stay stopped; that is why the
    // tests come first and the export sits inside an if.
    const bool wasRunning = control->IsAnimationRunning();
    if (wasRunning)
        control->SetAnimationRunning(false);
    NGAnimExportDialog dialog(this, "AnimationExport", view, true,
                              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // With layout 1 there is no choice between the active view and all views to offer.
    dialog.EnableAllViews(layout != 1);
    dialog.SetDirectory(nmwf::FromDialog(directory));
    // Comes after SetDirectory because the path tested by the guard is the complete one from the
    // file settings, built from the dialog's folder, name and extension.
    nmwf::ProposeAvoidingFilesInUse(dialog, ~name, [](const NGAnimExportDialog& d)
                                    { return d.GetFileSettings().fileName; });
    dialog.SetReferenceSizes(activeSize, allSize);
    dialog.SelectFormat(dialog.GetFormat());
    dialog.adjustSize();
    if (dialog.exec() == QDialog::Accepted)
    {
        // All formats share the file name, size and frame repetition; each branch below adds only
        // the settings of its own format and calls the matching export operation. A new format
        // needs a case here as well as in the dialog.
        const NGAnimExportDialog::FileSettings file = dialog.GetFileSettings();
        const bool all = dialog.IsAllViews();
        NGCMExport& exports = handler->GetExportModule();
        unsigned int status = 0;
        switch (dialog.GetFormat())
        {
        case NGAnimExportDialog::kAvi:
        {
            const NGAnimExportDialog::AviSettings avi = dialog.GetAviSettings();
            status =
                exports.AnimAvi(file.fileName, all, file.width, file.height, file.frameRepetition,
                                avi.framesPerSecond, avi.bitsPerPixel, avi.codec);
            break;
        }
        case NGAnimExportDialog::kGif:
        {
            const NGAnimExportDialog::GifSettings gif = dialog.GetGifSettings();
            status = exports.AnimGif(file.fileName, all, file.width, file.height,
                                     file.frameRepetition, gif.loopCount, gif.loopForever,
                                     gif.transparencyMode, gif.framesPerSecond);
            break;
        }
        case NGAnimExportDialog::kMpeg:
        {
            const NGAnimExportDialog::MpegSettings mpeg = dialog.GetMpegSettings();
            status =
                exports.AnimMpeg(file.fileName, all, file.width, file.height, file.frameRepetition,
                                 mpeg.framesInGop, mpeg.bitRate, mpeg.pFrameDistance);
            break;
        }
        default:
            break;
        }
        const QString written = QFileInfo(nmwf::ToQ(file.fileName)).absolutePath();
        // Only a successful export to a folder other than the start folder is remembered. An
        // export into the start folder leaves the export folder as it was, so while none is set
        // the proposals go on following the open dialogs.
        if (status == XJCommandHandlerBase::kStatusSuccess && written != start)
            app->SetExportDirectory(file.fileName);
    }
    // Reached after cancelling, failure and success alike. An animation that was already stopped
    // stays stopped.
    if (wasRunning)
        control->SetAnimationRunning(true);
}

// -- exports and the cloud upload ---------------------------------------------------------

namespace ng_main_window_file
{
// The last XJFx archive written in this run.
XJString& LastXJFxExport()
{
    // Shared through the returned reference: slotFileXJFxExport writes it after an accepted dialog
    // and reads it for the next proposal. Until the first export it is blank, which makes
    // ProposeXJFxExportFile start from the database instead.
    static XJString file;
    return file;
}

const Qt::WindowFlags kExportDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

// The extension of the last path element replaced (or added).
std::string WithExtension(std::string text, const char* extension)
{
    // The extension is passed without a dot: "/out/run.xjf" with "html" gives "/out/run.html". A
    // dot in a folder name is left alone, so "/v1.2/run" gives "/v1.2/run.html".
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        text.erase(dot);
    return text + "." + extension;
}

// The result includes the dot and is in capitals, so callers compare with ".XJF" and a file named
// "run.xjf" or "run.Xjf" matches as well. A name without an extension gives an empty string, which
// equals neither of the extensions tested below.
std::string UpperExtension(const std::string& text)
{
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = text.substr(dot);
    // The inner cast matters for names with non-ASCII characters: toupper is undefined for a
    // negative value other than EOF, and a plain char may be negative.
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

// The name without folder and extension, "CorvexPelta" when blank.
std::string BaseName(const std::string& text)
{
    // The folder is removed first, so the search for the dot cannot find one in a folder name.
    // Only the last extension goes: "/data/run.v2.xjf" gives "run.v2".
    const size_t slash = text.find_last_of('/');
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    // Tested after the cuts because they can leave nothing: ".xjf" and "/data/" both end up empty
    // and get the fallback name.
    if (XJString(name.c_str()).IsBlank())
        name = "CorvexPelta";
    return name;
}

// Follows the start folder for as long as no export folder is set, so the two compare as equal
// until an export has gone somewhere else.
QString ExportDirectory()
{
    NGApplication* app = NGGetApplication();
    const QString directory = app ? app->GetExportDirectory() : QString();
    return directory.isEmpty() ? StartDirectory() : directory;
}

// An empty folder stays empty. Adding a slash to it would turn "no folder" into the root folder.
QString WithSlash(QString directory)
{
    if (!directory.isEmpty() && !directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory;
}

// Both sides are made absolute and cleaned before they are compared, so "/data/a/../b/" and
// "/data/b" count as the same folder. Links are not resolved. NGStringsDiffer reports a
// difference, hence the negation.
bool SameFolder(const QString& a, const QString& b)
{
    return !NGStringsDiffer(
        QDir::cleanPath(QFileInfo(a).absoluteFilePath()).toLocal8Bit().constData(),
        QDir::cleanPath(QFileInfo(b).absoluteFilePath()).toLocal8Bit().constData());
}

// Runs an export dialog that takes a name and a folder: the database's
// name proposed in the export folder; an accepted dialog's folder becomes
// the export folder unless it is the dialogs' start folder.
template <class Dialog>
void RunNamedExport(Dialog& dialog, XJDatabase* database, const char* extension,
                    const std::vector<std::string>& written)
{
    // Callers must have checked that the application exists, since the last line uses it without a
    // test. The start folder is read before the dialog runs, so the comparison at the end uses the
    // folder the proposal was based on.
    const QString start = StartDirectory();
    const QString directory = ExportDirectory();
    const std::string proposal(
        ~NGMainWindow::ProposeExportName(database->GetName(), directory, start, extension));
    const std::string folder(WithSlash(directory).toLocal8Bit().constData());
    // The guard needs the base name, so the extension and its dot are cut off again: "run.xjf" has
    // 7 characters, less 3 for "xjf" and 1 for the dot leaves "run".
    const std::string name = AvoidFilesInUse(
        proposal.substr(0, proposal.size() - std::strlen(extension) - 1),
        [&](const std::string& base)
        {
            // Lists each file the export would write. For a page named "run" these are run.html,
            // run.xjf and run_thumb.gif, and if one of them is in use the whole set moves to
            // "run_exp".
            std::vector<std::string> files;
            for (const std::string& ending : written)
                files.push_back(folder + base + ending);
            return files;
        });
    dialog.SetFileName(XJString((name + "." + extension).c_str()));
    dialog.SetDirectory(FromDialog(WithSlash(directory)));
    dialog.adjustSize();
    // Cancelling leaves the export folder as it was. The writing itself is not done in this
    // function; it only prepares the dialog and looks at the folder afterwards.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The folder is read back from the dialog because the user may have changed it there.
    const QString chosen = ToQ(dialog.GetDirectory());
    if (!SameFolder(chosen, start))
        NGGetApplication()->SetExportDirectory(chosen);
}

// The save dialog of the geometry exports: the database's name with the
// extension in the export folder. False when cancelled; the chosen file's
// folder becomes the export folder.
bool AskGeometryFile(QWidget* parent, const QString& caption, const char* extension,
                     XJString& path)
{
    XJDatabase* database = ActiveDatabase();
    NGApplication* app = NGGetApplication();
    if (!database || !app)
        return false;
    // Ends in a slash unless it is empty, so folder, name and ending can simply be joined both for
    // the guard and for the proposal.
    const std::string folder(WithSlash(ExportDirectory()).toLocal8Bit().constData());
    const std::string ending = std::string(".") + extension;
    const std::string name =
        AvoidFilesInUse(BaseName(~database->GetName()), [&](const std::string& base)
                        { return std::vector<std::string>{folder + base + ending}; });
    const QString proposal = QString::fromLocal8Bit((folder + name + ending).c_str());
    const QString chosen = QFileDialog::getSaveFileName(parent, caption, proposal);
    if (chosen.isEmpty())
        return false;
    path = FromDialog(chosen);
    // The proposal avoided files in use, but the user may have chosen another name, so the final
    // choice is tested again. By now path is already filled in, so callers must go by the return
    // value and not by whether path is empty.
    if (NGRefuseFileInUse(parent, path, caption))
        return false;
    // Comes after the refusal test, so a rejected choice does not move the export folder.
    app->SetExportDirectory(path);
    return true;
}

bool ActiveViewHasContent()
{
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    return view && view->HasContent();
}
} // namespace ng_main_window_file

// An earlier export of this run wins, folder and all. Otherwise the first file of the database is
// the source, then the database's name, then "export". So "/data/run.abc" gives "/data/run.xjfx",
// and without a database the result is "export.xjfx". The result ends in ".xjfx" in each case,
// which slotFileXJFxExport relies on.
XJString NGMainWindow::ProposeXJFxExportFile(const XJString& lastExport, bool hasDatabase,
                                             const XJString& firstFile,
                                             const XJString& databaseName)
{
    std::string proposal(~lastExport);
    if (lastExport.IsBlank())
    {
        if (!hasDatabase)
            proposal = "export";
        else
        {
            std::string source(~firstFile);
            if (firstFile.IsBlank())
                source = databaseName.IsBlank() ? std::string("export") : std::string(~databaseName);
            const size_t slash = source.find_last_of('/');
            // Keeps its trailing slash so that the base name can be joined on directly. A source
            // without a slash has no folder part.
            const std::string folder =
                slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
            proposal = folder + nmwf::BaseName(source);
            // An analysis that is itself an XJFx file would otherwise be proposed as its own
            // target: "/data/run.xjfx" becomes "/data/run_exp.xjfx".
            if (nmwf::UpperExtension(source) == ".XJFX")
                proposal += "_exp";
        }
    }
    return XJString(nmwf::WithExtension(proposal, "xjfx").c_str());
}

XJString NGMainWindow::ProposeExportName(const XJString& databaseName, const QString& directory,
                                         const QString& startDirectory, const char* extension)
{
    std::string name = nmwf::BaseName(~databaseName);
    // Only an XJF database exported into the start folder gets the suffix, as that is where its
    // own file is likely to be: "/data/run.xjf" gives "run_exp.xjf". The test looks at the
    // database's extension, not the one being written, so a page becomes "run_exp.html"; that
    // export writes an XJF file of the same base name too.
    if (directory == startDirectory && nmwf::UpperExtension(~databaseName) == ".XJF")
        name += "_exp";
    return XJString((name + "." + extension).c_str());
}

void NGMainWindow::slotFileXJFxExport()
{
    XJView* view = NGGetActiveView();
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!view || !viewCase)
        return;
    XJDatabase* database = viewCase->GetDatabase();
    // A pointer, so that a missing database can be told from one without files. It points into the
    // database and is used only before the dialog opens.
    const XJStringArray* files = database ? &database->GetFileNames() : nullptr;
    const XJString proposal = ProposeXJFxExportFile(
        nmwf::LastXJFxExport(), database != nullptr,
        files && files->GetNumItems() > 0 ? (*files)[0] : XJString(""),
        database ? database->GetName() : XJString(""));
    const std::string proposed(~proposal);
    // The 5 is the length of ".xjfx", which the proposal ends in. The guard gets the bare name,
    // folder included, and the extension goes back on afterwards.
    const std::string text =
        nmwf::AvoidFilesInUse(proposed.substr(0, proposed.size() - 5),
                              [](const std::string& base)
                              { return std::vector<std::string>{base + ".xjfx"}; }) +
        ".xjfx";
    const size_t slash = text.find_last_of('/');
    NGXJFxExportDialog dialog(this, "xjfxexportdialog", view, true, nmwf::kExportDialogFlags);
    // The dialog takes name and folder separately. The substr result is a temporary that lasts to
    // the end of the statement, by which time the XJString has been built from its characters;
    // keeping the c_str() pointer for longer would leave it dangling.
    dialog.SetFileName(XJString(slash == std::string::npos ? text.c_str()
                                                           : text.substr(slash + 1).c_str()));
    dialog.SetDirectory(
        XJString(slash == std::string::npos ? "" : text.substr(0, slash + 1).c_str()));
    dialog.adjustSize();
    // Taken from the dialog, not from the proposal, so the next export starts from the name the
    // user settled on. Cancelling keeps the earlier one.
    if (dialog.exec() == QDialog::Accepted)
        nmwf::LastXJFxExport() = dialog.GetFileName();
}

void NGMainWindow::slotFileXJFxExport_R()
{
    // Asks for a view that shows something, where the XJF and HTML exports ask for a database.
    m_pActionFileXJFxExport->setEnabled(nmwf::ActiveViewHasContent());
}

void NGMainWindow::slotFileExport()
{
    XJView* view = NGGetActiveView();
    XJDatabase* database = nmwf::ActiveDatabase();
    // The test of the application is for RunNamedExport, which uses it without checking.
    if (!view || !database || !NGGetApplication())
        return;
    NGXJFExportDialog dialog(this, "xjfexportdialog", view, true, nmwf::kExportDialogFlags);
    nmwf::RunNamedExport(dialog, database, "xjf", {".xjf"});
}

void NGMainWindow::slotFileExport_R()
{
    m_pActionFileExport->setEnabled(nmwf::ActiveDatabase() != nullptr);
}

void NGMainWindow::slotFileHTMLExport()
{
    XJView* view = NGGetActiveView();
    XJDatabase* database = nmwf::ActiveDatabase();
    if (!view || !database || !NGGetApplication())
        return;
    NGHTMLExportDialog dialog(view, this, nullptr, true, nmwf::kExportDialogFlags);
    // The page comes with an XJF file and a thumbnail of the same base name.
    nmwf::RunNamedExport(dialog, database, "html", {".html", ".xjf", "_thumb.gif"});
}

void NGMainWindow::slotFileHTMLExport_R()
{
    m_pActionFileHTMLExport->setEnabled(nmwf::ActiveDatabase() != nullptr);
}

void NGMainWindow::slotFileSTLExport()
{
    NGCommandHandler* handler = nmwf::Handler();
    XJString path;
    // The handler is tested first, so the user is not asked for a file that nothing could write.
    if (handler && nmwf::AskGeometryFile(this, tr("Export STL"), "stl", path))
        handler->GetExportModule().Stl(path);
}

void NGMainWindow::slotFileVRMLExport()
{
    XJString path;
    if (!nmwf::AskGeometryFile(this, tr("Export VRML"), "wrl", path))
        return;
    // The scene names its texture beside it, so the exporter writes both
    // under their own names; the texture is asked for here as the scene was.
    if (NGRefuseFileInUse(this, XJVRMLTextureFileName(path), tr("Export VRML")))
        return;
    // This export calls the exporter directly and not through a command module, so it has to pass
    // the error on to the user interface itself.
    XJVRMLExporter exporter;
    // A failure has its file error; the exporter writes nothing without a
    // current frame.
    if (!exporter.Export(path) && exporter.HasError())
        if (NGUILink* link = NGGetUILink())
            link->ReportEngineError(&exporter, XJString("Error exporting VRML"));
}

void NGMainWindow::slotFileVRMLExport_R()
{
    m_pActionFileVRMLExport->setEnabled(nmwf::ActiveDatabase() != nullptr);
}

namespace ng_main_window_file
{
// The interface id of the forming-process reader, whose databases alone
// export universal files.
const int kForgeInterfaceID = kNGReaderTransvalor;
} // namespace ng_main_window_file

void NGMainWindow::slotFileUNVExport()
{
    // The cast gives null both when the active case has no such reader and when the reader is of
    // another type, so one test below covers both.
    auto* reader = dynamic_cast<NGForgeReader*>(GetReaderOfActiveCase(nmwf::kForgeInterfaceID));
    XJDatabase* database = nmwf::ActiveDatabase();
    if (!reader || !database)
        return;
    NGFEMReaderContext context;
    context.m_pApplication = NGGetApplication();
    context.m_pDatabase = database;
    NGFEMReaderActionResult result;
    const bool ok = reader->MenuExportUNV(context, result);
    // Called for success and failure alike: it reports the error or carries out what the reader
    // asked for. The database pointer should not be used after it, as the reload inside may
    // replace the object.
    ApplyReaderResult(database, ok, result);
}

void NGMainWindow::slotFileUNVExport_R()
{
    auto* reader = dynamic_cast<NGForgeReader*>(GetReaderOfActiveCase(nmwf::kForgeInterfaceID));
    // The state that holds when there is no reader. With one, it is cleared to 0 first and the
    // reader then sets what applies.
    unsigned char state = NGFEMReader::kItemDisabled;
    if (reader)
    {
        NGFEMReaderContext context;
        context.m_pApplication = NGGetApplication();
        context.m_pDatabase = nmwf::ActiveDatabase();
        state = 0;
        reader->GetUNVExportState(state, context);
    }
    m_pActionFileUNVExport->setEnabled(reader && NGFEMReader::IsItemEnabled(state));
}

void NGMainWindow::ApplyReaderResult(XJDatabase* database, bool succeeded,
                                     const NGFEMReaderActionResult& result)
{
    if (!succeeded)
    {
        // The reader's own text is preferred; the general message is only for a failure that came
        // without one, so that an error is not reported as an empty line.
        XJString text = result.m_sErrorText;
        if (text.IsBlank())
            text = XJString(tr("Error executing reader method.").toLocal8Bit().constData());
        if (NGUILink* link = NGGetUILink())
            link->ReportErrorText(text);
        // A failed action neither reloads nor redraws, even if the result asks for it.
        return;
    }
    if (result.m_bReloadDatabase && database)
        if (NGCommandHandler* handler = NGGetCommandHandler())
            handler->GetDatabaseModule().Reload(database->GetName(), false);
    // The reload may have replaced the database: look it up again.
    database = nmwf::ActiveDatabase();
    // Tested again because the new lookup can come back empty when the reload did not succeed.
    if (result.m_bRedrawViews && database)
    {
        auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        NGViewManager* views = NGGetAppViewManager();
        XJIntArray ids;
        // Only the views that show a case of this database are redrawn. The ids are collected
        // first, and when the search finds none nothing is redrawn.
        if (cases && views && cases->FindViewCasesOfDatabase(database->GetID(), &ids))
            views->RedrawViewsShowingCases(ids);
    }
}

void NGMainWindow::slotFileSTLExport_R()
{
    m_pActionFileSTLExport->setEnabled(nmwf::ActiveDatabase() != nullptr);
}

void NGMainWindow::slotFileSaveScene()
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    NGCommandHandler* handler = nmwf::Handler();
    NGApplication* app = NGGetApplication();
    if (!viewCase || !handler || !app)
        return;
    XJDatabase* database = viewCase->GetDatabase();
    // A picture needs a view case but not a database, so a case without one is exported under the
    // fallback name.
    const std::string name = database ? nmwf::BaseName(~database->GetName()) : "CorvexPelta";
    XJIntPair activeSize(0, 0);
    XJIntPair allSize(0, 0);
    if (!NGImageExporter::GetImageSize(false, activeSize) ||
        !NGImageExporter::GetImageSize(true, allSize))
        return;
    XJView* compact[4] = {};
    XJView* bySlot[4] = {};
    const int layout = GetViewportViews(compact, bySlot);
    if (layout == 0)
        return;
    const QString start = nmwf::StartDirectory();
    NGImageExportDialog dialog(this, nullptr, true, nmwf::kExportDialogFlags);
    dialog.SetAllViewportsEnabled(layout != 1);
    dialog.SetDefaultPath(nmwf::FromDialog(nmwf::WithSlash(nmwf::ExportDirectory())));
    // The folder has to be set before this call, since GetFileName is what the guard tests for
    // each candidate.
    nmwf::ProposeAvoidingFilesInUse(dialog, name, [](const NGImageExportDialog& d)
                                    { return d.GetFileName(); });
    dialog.SetInitialSizes(activeSize, allSize);
    dialog.adjustSize();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const XJString file = dialog.GetFileName();
    const XJIntPair size = dialog.GetImageSize();
    const QColor text = dialog.GetAnnotationColor();
    const QColor background = dialog.GetBackgroundColor();
    // QColor gives each component as an int from 0 to 255, so the casts to a byte lose nothing.
    const XJColor textColor(static_cast<unsigned char>(text.red()),
                            static_cast<unsigned char>(text.green()),
                            static_cast<unsigned char>(text.blue()));
    const XJColor backgroundColor(static_cast<unsigned char>(background.red()),
                                  static_cast<unsigned char>(background.green()),
                                  static_cast<unsigned char>(background.blue()));
    // When the dialog asks for the default colours, null is passed in place of both colours, and
    // the values read above go unused.
    const bool own = dialog.UseDefaultColors();
    NGCMExport& exports = handler->GetExportModule();
    const unsigned int status =
        dialog.IsAllViewports()
            ? exports.ImageSaveall(file, dialog.GetFormat(), &size, own ? nullptr : &textColor,
                                   own ? nullptr : &backgroundColor)
            : exports.ImageSave(file, dialog.GetFormat(), &size, own ? nullptr : &textColor,
                                own ? nullptr : &backgroundColor);
    const QString written = QFileInfo(nmwf::ToQ(file)).absolutePath();
    // The export folder moves only after a successful export to a folder other than the start
    // folder, so a failed one does not change later proposals.
    if (status == XJCommandHandlerBase::kStatusSuccess && !nmwf::SameFolder(written, start))
        app->SetExportDirectory(file);
}

void NGMainWindow::slotFileSaveScene_R()
{
    EnableIfActiveView(m_pActionFileSaveScene);
}

void NGMainWindow::slotFileSendToCloudHttps()
{
    // Created on first use and kept with the window as its parent. Both send slots share the one
    // object, so whichever runs first creates it for the other.
    if (!m_pCloudUpload)
        m_pCloudUpload = new NGCloudUpload(this);
    m_pCloudUpload->SendThroughHelper();
}

void NGMainWindow::slotFileSendToCloudHttp()
{
    if (!m_pCloudUpload)
        m_pCloudUpload = new NGCloudUpload(this);
    m_pCloudUpload->SendDirect();
}

void NGMainWindow::slotFileSendToCloud_R()
{
    EnableIfActiveView(m_pActionFileSendToCloud);
}

void NGMainWindow::slotBrC_linkClicked(const QString&)
{
    // The browsers of the upload dialogs show links without following them.
}

// False covers three cases: no client, no connection, and a request that was not sent. Connect is
// tried only when the client is not connected yet, because the && skips it otherwise.
bool NGMainWindow::RequestNewRepository(XJReporterClientInterfaceBase* client,
                                        const XJString& file, XJProgress* progress)
{
    // A request sent before the builder is there is lost: connect as Open
    // Repository does.
    if (!client || (!client->IsConnected() && !client->Connect(progress)))
        return false;
    return client->SendNewRepositoryFromTemplate(file, progress);
}

bool NGMainWindow::RequestOpenRepository(XJReporterClientInterfaceBase* client,
                                         const XJString& file, XJProgress* progress)
{
    if (!client)
        return false;
    // The wait tells which of the two it is.
    if (!client->IsConnected())
    {
        XJProgress::MessageText(
            progress, XJString(tr("Connecting to reporter...").toLocal8Bit().constData()));
        if (!client->Connect(progress))
            return false;
    }
    XJProgress::MessageText(progress,
                            XJString(tr("Opening repository...").toLocal8Bit().constData()));
    return client->SendOpenRepository(file, progress);
}

void NGMainWindow::slotFileNewRepositoryFromTemplate()
{
    NGApplication* app = NGGetApplication();
    XJQReporterClientInterface* client = app ? app->GetReporterClient() : nullptr;
    if (!client)
        return;
    XJDatabase* database = nmwf::ActiveDatabase();
    // Without a database, or with one that has no files, the request still goes out with an empty
    // file name.
    const XJString file = database && database->GetFileNames().GetNumItems() > 0
                              ? database->GetFileNames()[0]
                              : XJString("");
    XJQBusyOperation busy(true, true, true, true);
    XJProgress::MessageText(busy.GetProgress(), XJString(tr("Creating repository from template...")
                                                             .toLocal8Bit()
                                                             .constData()));
    // The wait happens only after a request that was sent; waiting after a failed one would be for
    // an answer that nobody was asked for.
    if (RequestNewRepository(client, file, busy.GetProgress()))
        app->WaitForReporterResponse();
}

void NGMainWindow::slotFileNewRepositoryFromTemplate_R()
{
    // Needs neither a view nor a database, and a missing connection is no obstacle either, since
    // the slot connects by itself.
    m_pActionFileNewRepository->setEnabled(true);
}

void NGMainWindow::slotFileOpenRepository()
{
    NGApplication* app = NGGetApplication();
    XJQReporterClientInterface* client = app ? app->GetReporterClient() : nullptr;
    if (!client)
        return;
    const QString name =
        QFileDialog::getOpenFileName(this, tr("Open Repository File"), nmwf::StartDirectory(),
                                     tr("Repository files(*.repx)"));
    if (name.isEmpty())
        return;
    const XJString path = nmwf::FromDialog(name);
    nmwf::Remember(path);
    // Created after the file dialog has closed, so the busy state covers only the request and not
    // the time the user spends choosing.
    XJQBusyOperation busy(true, false, true, true);
    RequestOpenRepository(client, path, busy.GetProgress());
}

void NGMainWindow::slotFileOpenRepository_R()
{
    m_pActionFileOpenRepository->setEnabled(true);
}

void NGMainWindow::slotCopyViewToClipboard()
{
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    XJIntPair size(0, 0);
    if (!view || !view->HasContent() || !NGImageExporter::GetImageSize(false, size))
        return;
    XJQWaitCursor wait;
    // A reference to the view's own settings: what is switched off below is switched off in the
    // live view, so the two flags are saved first and must be put back on each path.
    XJViewSettings& settings = view->GetViewSettings();
    const bool title = settings.GetShowTitle();
    const bool description = settings.GetShowDescription();
    // The automatic title and description are left out of the picture, while a title the user set
    // is part of it and stays.
    if (!view->IsUseCustomTitle())
    {
        settings.SetShowTitle(false);
        settings.SetShowDescription(false);
    }
    XJQRGBImage image;
    XJImageExporter exporter;
    // The steps depend on each other, and the first that fails stops the rest. DetachView and the
    // restoring lines follow without a condition, so a failed picture does not leave the view
    // attached or its title hidden.
    const bool rendered = exporter.AttachView(view) && exporter.SetImageSize(size.first, size.second) &&
                          exporter.Render(&image);
    exporter.DetachView();
    // Put back whether or not the picture was drawn.
    settings.SetShowTitle(title);
    settings.SetShowDescription(description);
    view->RequestRedraw(false);
    QImage picture;
    // Three ways to have no picture: drawing failed, the conversion to a QImage failed, or it gave
    // an empty image. The clipboard keeps its earlier content in these cases.
    if (!rendered || !image.ToQImage(picture) || picture.isNull())
    {
        QMessageBox::critical(this, tr("Copy view to clipboard"), tr("Error rendering view."));
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
    {
        QMessageBox::critical(this, tr("Copy view to clipboard"),
                              tr("Couldn't get access to clipboard."));
        return;
    }
    // The picture is converted to 32 bits per pixel first, so the clipboard gets the same layout
    // whatever ToQImage produced.
    clipboard->setImage(picture.convertToFormat(QImage::Format_ARGB32));
}

void NGMainWindow::slotCopyViewToClipboard_R()
{
    m_pActionCopyViewToClipboard->setEnabled(nmwf::ActiveViewHasContent());
}

