// The File menu and tool bar: workspaces, analysis files, secondary files,
// command files and the command log, the recent lists and exit. The slots
// ask for files and then run the operations behind the commands, so a menu
// choice reports and logs as the typed command does; the refresh slots
// only enable and disable.
#include "NGMainWindow.h"

#include "NGAnimExportDialog.h"
#include "NGApplication.h"
#include "NGCMDatabase.h"
#include "NGCMGlobal.h"
#include "NGCMProject.h"
#include "NGCMViewcase.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGIconMaps.h"
#include "NGImageExporter.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGRMXMasterServerConnection.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewports.h"

#include "XJQRecentFiles.h"

#include "XJOAnimation.h"
#include "XJOCommandHandlerBase.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOPath.h"
#include "XJOString.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>

namespace ng_main_window_file
{
// The pattern in brackets is what the dialogs filter on. The same extensions are passed to
// AddMissingExtension when a name is saved, .pxp for workspaces and .pxc for command files, so a
// change here has to be made there too.
const char* const kWorkspaceFilter = "Pelta Workspace File (*.pxp)";
const char* const kCommandFilter = "Pelta command file (*.pxc)";

// The result can be null, so each user of it tests it first and does nothing, returns an error
// status or falls back.
NGCommandHandler* Handler()
{
    return NGGetCommandHandler();
}

// Dialog paths use forward slashes from here on.
XJString FromDialog(const QString& name)
{
    // The text is turned into the local 8-bit encoding before the slashes are changed. ToQ decodes
    // with the same encoding, so the two have to change together or paths with accented letters no
    // longer survive the way there and back.
    return XJFileToUnixPath(XJString(name.toLocal8Bit().constData()));
}

QString ToQ(const XJString& text)
{
    return QString::fromLocal8Bit(~text);
}

// Without an application object the result is empty, and a Qt file dialog given an empty directory
// starts in the working directory of the process.
QString StartDirectory()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetCurrentDirectory() : QString();
}

// Callers pass the full path of the chosen file, not its directory. They call this once the dialog
// is accepted and before the operation runs, so a cancelled dialog changes nothing while a file
// that fails to open is still remembered.
void Remember(const XJString& path)
{
    if (NGApplication* app = NGGetApplication())
        app->SetCurrentDirectory(path);
}

QString AnalysisFilters()
{
    NGApplication* app = NGGetApplication();
    return app ? ToQ(app->GetFileFilters()) : QString();
}

// The database of the active case; null without one.
XJDatabase* ActiveDatabase()
{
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
    // For example, the name a"b.pxp would give the line project open "a"b.pxp", in which the
    // quoted part ends after the a.
    if (std::string(~path).find('"') != std::string::npos)
    {
        handler->ShowMessage(2, XJString::Format("Cannot open workspace '%s': the name holds a "
                                                 "quote",
                                                 ~path));
        return XJCommandHandlerBase::kStatusError;
    }
    // The quotes keep a path with blanks together as one argument: /my work/a.pxp becomes project
    // open "/my work/a.pxp".
    XJString line = XJString::Format("project open \"%s\"", ~path);
    return handler->ExecuteCommandLine(line);
}
} // namespace ng_main_window_file

namespace nmwf = ng_main_window_file;

// Works on its arguments alone. A project that already has a file name gets it back unchanged;
// otherwise the name comes from the first database, or from a fixed default when that database has
// no name. With no database at all only the extension is proposed.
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
    // A dot counts as the start of an extension only when it follows the last slash. So
    // /data/run.1/model.x becomes /data/run.1/model.pxp, and /data/run.1/model keeps its directory
    // intact and becomes /data/run.1/model.pxp as well.
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        text.erase(dot);
    text += ".pxp";
    return XJString(text.c_str());
}

// Tests only whether the last path element has a dot, not which extension it carries: with .pxc,
// run.1/log becomes run.1/log.pxc but log.txt stays as it is. Only forward slashes are recognised
// as separators, so the path has to come through FromDialog first.
XJString NGMainWindow::AddMissingExtension(const XJString& fileName, const char* extension)
{
    const std::string text(~fileName);
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return fileName;
    return XJString((text + extension).c_str());
}

// Creates the actions first, then places them in the menu and the tool bar. The refresh slots use
// the action members without a null test, so this has to run before any of them can be called.
void NGMainWindow::CreateFileMenu()
{
    struct Entry
    {
        // Points at the member that will hold the action, which lets the loop below store each new
        // action in its own member.
        XJQAction** action;
        const char* text;
        const char* menuText;
        const XJQIconSetHandle* icon;
        void (NGMainWindow::*slot)();
        // Null for an action whose state does not depend on the program: no refresh slot is
        // connected, and the action keeps the state it was given here.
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
        // Compares the address of the member, not the action in it, so the test works although the
        // member is only filled by the next statement.
        const QKeySequence accel =
            e.action == &m_pActionFileExit ? QKeySequence(Qt::ALT + Qt::Key_F4) : QKeySequence();
        *e.action = new XJQAction(tr(e.text), e.icon ? XJQMakeIconSet(*e.icon) : QIcon(),
                                  tr(e.menuText), accel, this);
        connect(*e.action, &QAction::triggered, this, e.slot);
        if (e.refresh)
            connect(*e.action, &XJQAction::signalRefreshState, this, e.refresh);
    }
    // The preferences dialog is not part of the program yet.
    m_pActionFilePreferences->setEnabled(false);
    // Built outside the table because it also gets an object name and starts out disabled. It
    // stays so until slotFileAnimExport_R finds something to export.
    m_pActionFileAnimExport = new XJQAction(tr("Export Animation"), QIcon(),
                                            tr("Export Animation..."), QKeySequence(), this);
    m_pActionFileAnimExport->setObjectName(QStringLiteral("m_pActionFileAnimExport"));
    connect(m_pActionFileAnimExport, &QAction::triggered, this, &NGMainWindow::slotFileAnimExport);
    connect(m_pActionFileAnimExport, &XJQAction::signalRefreshState, this,
            &NGMainWindow::slotFileAnimExport_R);
    m_pActionFileAnimExport->setEnabled(false);

    m_pFileMenu = new XJQPopupMenu(this, "m_pFileMenu");
    m_pRecentFilesMenu = new XJQPopupMenu(m_pFileMenu, "m_pRecentFilesMenu");
    m_pRecentFilesMenu->setTitle(tr("&Recent Analysis Files"));
    m_pRecentProjectFilesMenu = new XJQPopupMenu(m_pFileMenu, "m_pRecentProjectFilesMenu");
    m_pRecentProjectFilesMenu->setTitle(tr("Recent &Workspace Files"));
    // Both recent lists are filled each time their submenu is about to open, so files added or
    // removed since the last time show up without any other code having to update the menus.
    connect(m_pRecentFilesMenu, &QMenu::aboutToShow, this,
            &NGMainWindow::slotFileRefreshRecentFileSubMenu);
    connect(m_pRecentProjectFilesMenu, &QMenu::aboutToShow, this,
            &NGMainWindow::slotFileRefreshRecentProjectFileSubMenu);

    for (XJQAction* action : {m_pActionFileOpenAnalysisFile, m_pActionFileOpenAnalysisFileAs,
                              m_pActionFileOpenRemoteAnalysis, m_pActionFileReloadAnalysisFile})
        action->addTo(m_pFileMenu);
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
    m_pActionFileAnimExport->addTo(m_pFileMenu);
    // The file menu exists by now and is filled up to the animation export, so the place of this
    // call in the sequence matters for whatever it appends to that menu.
    CreateCaptureActions();
    m_pFileMenu->addSeparator();
    m_pFileMenu->addMenu(m_pRecentProjectFilesMenu);
    m_pFileMenu->addMenu(m_pRecentFilesMenu);
    m_pFileMenu->addSeparator();
    m_pActionFileExit->addTo(m_pFileMenu);
    // Alt+F4 works with the menu bar hidden too.
    addAction(m_pActionFileExit);
    m_pFileMenu->setTitle(tr("&File"));
    menuBar()->addMenu(m_pFileMenu);

    // The tool bar takes the same action objects as the menu, so one setEnabled call in a refresh
    // slot changes the menu entry and the button together.
    m_pFileToolBar = new XJQToolBar(tr("File Toolbar"), this, Qt::TopToolBarArea, false,
                                    "m_pFileToolBar");
    for (XJQAction* action : {m_pActionFileOpenAnalysisFile, m_pActionFileAddFile,
                              m_pActionFileReloadAnalysisFile, m_pActionFileOpenCommandFile})
        action->addTo(m_pFileToolBar);
    m_pFileToolBar->addSeparator();
    m_pActionFileOpenProject->addTo(m_pFileToolBar);
    m_pActionFileSaveProject->addTo(m_pFileToolBar);
}

// -- workspaces -----------------------------------------------------------------------

void NGMainWindow::slotFileNewProject()
{
    if (NGCommandHandler* handler = nmwf::Handler())
        handler->GetProjectModule().New(true);
}

void NGMainWindow::slotFileOpenProject()
{
    // An empty name means the dialog was cancelled; the slots below that ask for a file the same
    // way rely on this too.
    const QString name = QFileDialog::getOpenFileName(
        this, tr("Open Workspace"), nmwf::StartDirectory(), tr(nmwf::kWorkspaceFilter));
    if (name.isEmpty())
        return;
    // The status of OpenWorkspace is not needed here, since the command reports its own errors.
    // Only the recent workspace slot looks at it, to decide whether the entry stays.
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
    // A project that has never been saved has no file name to write to, so the save turns into a
    // Save As with its dialog.
    if (project->GetFileName().IsBlank())
        slotFileSaveProjectAs();
    else
        handler->GetProjectModule().Save();
}

// Proposes a name, asks for one, completes its extension, asks before overwriting and only then
// saves. The completed path is the one that is checked, remembered and written, so those steps
// have to stay in this order.
void NGMainWindow::slotFileSaveProjectAs()
{
    NGProject* project = NGGetProject();
    NGCommandHandler* handler = nmwf::Handler();
    if (!project || !handler)
        return;
    XJDataManager* data = NGGetDataManager();
    // The first entry is tested for null as well as the count, because its name is read just
    // below.
    const bool hasDatabase =
        data && data->GetDatabases().GetNumItems() > 0 && data->GetDatabases()[0];
    const XJString proposal = ProposeWorkspaceFileName(
        project->GetFileName(), hasDatabase,
        hasDatabase ? data->GetDatabases()[0]->GetName() : XJString(""));
    // A proposal made from a database name may be relative and is then placed in the start
    // directory: model.pxp with /work gives /work/model.pxp. An absolute project file name is left
    // alone, so the dialog opens where the workspace already lives.
    QString start = nmwf::ToQ(proposal);
    if (QFileInfo(start).isRelative() && !nmwf::StartDirectory().isEmpty())
        start = nmwf::StartDirectory() + QLatin1Char('/') + start;
    // The dialog's own overwrite question is switched off because it would look at the name as
    // typed. Typing model writes model.pxp, so the existence test has to wait until the extension
    // has been added.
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
        // No is the default button, and any answer but Yes leaves before the directory is
        // remembered or the file is touched.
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
    // Saving, saving under a new name and closing share one condition, an open project. Whether it
    // already has a file name does not matter here, since slotFileSaveProject deals with that
    // itself.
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
    const QString name = QFileDialog::getOpenFileName(
        this, tr("Open Analysis File"), nmwf::StartDirectory(), nmwf::AnalysisFilters());
    if (name.isEmpty())
        return;
    const XJString path = nmwf::FromDialog(name);
    nmwf::Remember(path);
    // A file that fails has said why and left the open project as it was.
    app->OpenFile(path, 0);
}

void NGMainWindow::slotFileOpenAnalysisFileAs()
{
    NGApplication* app = NGGetApplication();
    if (!app)
        return;
    XJString file;
    // Starts as 0, the value slotFileOpenAnalysisFile passes when no reader has been picked; the
    // dialog gets the address and can replace it.
    int readerID = 0;
    const XJString filter = XJQInterfaceFileDialog::BuildFileFilter();
    if (!XJQInterfaceFileDialog::GetOpenFileName(
            &file, &readerID, filter,
            XJString(nmwf::StartDirectory().toLocal8Bit().constData()),
            XJString(tr("Open Analysis File").toLocal8Bit().constData()), this))
        return;
    // A dialog that reports success with a blank name is treated like a cancelled one, so no blank
    // path is remembered or opened.
    if (file.IsBlank())
        return;
    const XJString path = XJFileToUnixPath(file);
    nmwf::Remember(path);
    app->OpenFile(path, readerID);
}

void NGMainWindow::slotFileAddFile()
{
    // Adding needs a project to add to, so unlike the two open slots this one also leaves when
    // there is none. It calls OpenAnalysisFile where they call OpenFile.
    NGApplication* app = NGGetApplication();
    if (!app || !NGGetProject())
        return;
    const QString name = QFileDialog::getOpenFileName(this, tr("Add File"), nmwf::StartDirectory(),
                                                      nmwf::AnalysisFilters());
    if (name.isEmpty())
        return;
    const XJString path = nmwf::FromDialog(name);
    nmwf::Remember(path);
    app->OpenAnalysisFile(path, XJString(""), 0);
}

void NGMainWindow::slotFileOpenSecondaryFiles()
{
    NGCommandHandler* handler = nmwf::Handler();
    if (!handler)
        return;
    const QStringList names = QFileDialog::getOpenFileNames(
        this, tr("Open Secondary File(s)"), nmwf::StartDirectory(), nmwf::AnalysisFilters());
    if (names.isEmpty())
        return;
    // The whole selection is converted and handed over in one call. Element 0 exists because an
    // empty selection has already returned, and its path stands for the directory of all of them,
    // as one dialog picks from one directory.
    XJStringArray files;
    for (const QString& name : names)
        files.Add(nmwf::FromDialog(name));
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
    // The reload has to come before the plot command, otherwise the plots would read the old data
    // again.
    handler->GetDatabaseModule().Reload(database->GetName(), false);
    // Open plots read their data again; with none there is nothing to do.
    NGProject* project = NGGetProject();
    // A database can be active while no project or plot manager is found, so both are tested
    // before the plots are counted.
    NGPlotManager* plots = project ? project->GetPlotManager() : nullptr;
    if (plots && plots->GetNumPlots() > 0)
    {
        XJString line("plot reload");
        handler->ExecuteCommandLine(line);
    }
}

void NGMainWindow::slotFileOpenRemoteAnalysis()
{
    // The dialog lives on the stack and exec blocks until it is closed. Its result is not used, so
    // whatever a connection leads to happens inside the dialog.
    NGRMXMasterServerConnection dialog(this, "rmxmasterserver_connection_dialog", true);
    dialog.setWindowTitle(tr("Connection to Visualization Server"));
    dialog.exec();
}

void NGMainWindow::slotFileOpenSecondaryFiles_R()
{
    XJDatabase* database = nmwf::ActiveDatabase();
    // An active database is not enough here: it must also have an interface, while reloading only
    // asks for the database.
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
    const QString name = QFileDialog::getOpenFileName(
        this, tr("Open Command File"), nmwf::StartDirectory(), tr(nmwf::kCommandFilter));
    if (name.isEmpty())
        return;
    const XJString path = nmwf::FromDialog(name);
    nmwf::Remember(path);
    // Runs through the global command module, as starting and stopping the log do, so the three
    // share the command handler's state.
    handler->GetGlobalModule().Source(path);
}

void NGMainWindow::slotFileStartCommandLogging()
{
    NGCommandHandler* handler = nmwf::Handler();
    if (!handler)
        return;
    const QString name = QFileDialog::getSaveFileName(this, tr("Start Logging to Command File"),
                                                      nmwf::StartDirectory(),
                                                      tr(nmwf::kCommandFilter));
    if (name.isEmpty())
        return;
    // A name typed without an extension gets .pxc, so that the open dialog for command files,
    // which filters on it, lists the log later.
    const XJString path = AddMissingExtension(nmwf::FromDialog(name), ".pxc");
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
    // The opposite of the test in slotFileStopCommandLogging_R: with a handler exactly one of the
    // two actions is enabled, and without one both are disabled.
    m_pActionFileStartCommandLogging->setEnabled(handler && !handler->IsLogging());
}

void NGMainWindow::slotFileStopCommandLogging_R()
{
    NGCommandHandler* handler = nmwf::Handler();
    m_pActionFileStopCommandLogging->setEnabled(handler && handler->IsLogging());
}

void NGMainWindow::slotFilePreferences()
{
    // Disabled until the preferences dialog joins the program.
}

void NGMainWindow::slotFileExit()
{
    // The exit command is preferred; leaving the Qt event loop directly is the fallback that keeps
    // the menu entry working when there is no handler.
    if (NGCommandHandler* handler = nmwf::Handler())
        handler->GetGlobalModule().Exit(0);
    else
        QCoreApplication::exit(0);
}

// -- recent files -----------------------------------------------------------------------

void NGMainWindow::slotFileRefreshRecentFileSubMenu()
{
    NGApplication* app = NGGetApplication();
    // The slot is named through the SLOT macro, so Qt looks it up by text at run time. Renaming it
    // or changing its int parameter still compiles but breaks the connection. The workspace list
    // below depends on its slot in the same way.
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

// The menu hands over an item id, which the list translates into a position. A missing
// application, a missing list or an unknown id all end as a negative index.
void NGMainWindow::slotFileRecentFileActivated(int id)
{
    NGApplication* app = NGGetApplication();
    XJQRecentFileList* recent = app ? app->GetRecentFiles() : nullptr;
    const int index = recent ? recent->FindMenuItem(id) : -1;
    if (index < 0)
        return;
    // The path is kept in a string of its own because RemoveFile may drop the entry it came from.
    // From here on app cannot be null, since a valid index needs a list and the list comes from
    // app.
    const XJString path = recent->GetFile(index);
    nmwf::Remember(path);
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
    // Three outcomes are told apart: success adds the path to the list again, an unavailable
    // reader leaves the list alone, and any other status removes the entry. Testing only for
    // success would throw out good files in the second case.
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
    // The tests run from left to right, so the view is known to exist before its animation control
    // is asked. One image is only a still picture: a count of 1 leaves the action disabled, 2
    // enables it.
    m_pActionFileAnimExport->setEnabled(view && nmwf::ActiveDatabase() &&
                                        view->GetAnimationControl()->GetNumImages() > 1);
}

// Collects the defaults, pauses the animation, shows the dialog and passes the accepted settings
// to the export command of the chosen format. Everything that can fail early is checked before the
// pause, so no return can leave the animation stopped.
void NGMainWindow::slotFileAnimExport()
{
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    XJDatabase* database = nmwf::ActiveDatabase();
    NGCommandHandler* handler = nmwf::Handler();
    NGApplication* app = NGGetApplication();
    if (!view || !view->GetViewCase() || !database || !handler || !app)
        return;
    XJString name = XJFileGetFileName(database->GetName(), false);
    if (name.IsBlank())
        name = XJString("CorvexPelta");
    // The dialog offers the active view or all views and needs a reference size for each, so the
    // export is given up when either size cannot be had.
    XJIntPair activeSize(0, 0);
    XJIntPair allSize(0, 0);
    if (!NGImageExporter::GetImageSize(false, activeSize) ||
        !NGImageExporter::GetImageSize(true, allSize))
        return;
    XJView* compact[4] = {};
    XJView* bySlot[4] = {};
    // Only the returned layout is used here: 0 means there is nothing to export, and 1 switches
    // off the all views choice further down. The two arrays are there because the call fills them.
    const int layout = GetViewportViews(compact, bySlot);
    if (layout == 0)
        return;
    const QString start = nmwf::StartDirectory();
    // The directory of an earlier export wins over the general start directory when one has been
    // set.
    const QString directory =
        app->GetExportDirectory().isEmpty() ? start : app->GetExportDirectory();
    // The dialog shows a still picture: a running animation waits for it.
    XJAnimationControl* control = view->GetAnimationControl();
    // The state is saved so that an animation the user had already stopped is not started by
    // closing the dialog.
    const bool wasRunning = control->IsAnimationRunning();
    if (wasRunning)
        control->SetAnimationRunning(false);
    NGAnimExportDialog dialog(this, "AnimationExport", view, true,
                              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    dialog.EnableAllViews(layout != 1);
    dialog.SetDirectory(nmwf::FromDialog(directory));
    dialog.SetFileName(name);
    dialog.SetReferenceSizes(activeSize, allSize);
    dialog.SelectFormat(dialog.GetFormat());
    dialog.adjustSize();
    // A cancelled dialog skips the export but still reaches the end of the method, where the
    // animation is resumed.
    if (dialog.exec() == QDialog::Accepted)
    {
        const NGAnimExportDialog::FileSettings file = dialog.GetFileSettings();
        const bool all = dialog.IsAllViews();
        NGCMExport& exports = handler->GetExportModule();
        unsigned int status = 0;
        // Name, size and frame repetition are common to all formats; the rest is read only for the
        // one chosen. The argument order differs: the frame rate comes right after the repetition
        // for AVI but last for GIF, and MPEG gets none.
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
        // The export directory changes only after a successful export to somewhere other than the
        // start directory. With /work as start, /work/movies/run.avi sets it and /work/run.avi
        // does not. The setter receives the full file name, as Remember does.
        const QString written = QFileInfo(nmwf::ToQ(file.fileName)).absolutePath();
        if (status == XJCommandHandlerBase::kStatusSuccess && written != start)
            app->SetExportDirectory(file.fileName);
    }
    if (wasRunning)
        control->SetAnimationRunning(true);
}
