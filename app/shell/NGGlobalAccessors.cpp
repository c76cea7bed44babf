/*
 * Gives the rest of the program free functions to reach the running application and what hangs
 * from it, so that callers need not hold pointers of their own. Lookups start at the Qt
 * application instance and follow one of three chains: to the project and its managers, to the
 * main window and its panes, or to the command handler and its modules. Nothing is cached here, so
 * a result reflects the moment of the call. Where a link of the chain is missing, the functions
 * return null, false or a default value, or do nothing, and callers have to be ready for that.
 */
#include "NGGlobals.h"

#include "NGApplication.h"
#include "NGCMAnimation.h"
#include "NGCommandHandler.h"
#include "NGGlobalOCManager.h"
#include "NGHtmlHelpWriter.h"
#include "NGProject.h"
#include "NGProjectWorkspace.h"
#include "NGMainWindow.h"
#include "NGSelectionPane.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include <QCoreApplication>

// The root of the lookups here. The cast gives null both when no application object exists and
// when the instance is not an NGApplication, for instance a plain QCoreApplication.
NGApplication* NGGetApplication()
{
    return qobject_cast<NGApplication*>(QCoreApplication::instance());
}

NGProject* NGGetProject()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetProject() : nullptr;
}

NGGlobalOCManager* NGGetGlobalOCManager()
{
    NGProject* project = NGGetProject();
    return project ? project->GetGlobalOCManager() : nullptr;
}

// False means either that no project exists or that the project could not open the file; the
// return value does not tell the two apart.
bool NGOpenProjectFile(const XJString& fileName)
{
    NGProject* project = NGGetProject();
    return project && project->Open(fileName);
}

bool NGSaveProject()
{
    NGProject* project = NGGetProject();
    return project && project->Save();
}

// Without a project the name is empty, so an empty result alone does not show whether a project
// exists.
XJString NGGetProjectFileName()
{
    NGProject* project = NGGetProject();
    return project ? project->GetFileName() : XJString();
}

void NGSetProjectFileName(const XJString& fileName)
{
    if (NGProject* project = NGGetProject())
        project->SetFileName(fileName);
}

// The project itself, seen through its error base class. It is null when there is no project, so
// check it before asking for an error.
XJErrorBase* NGGetProjectErrorHolder()
{
    return NGGetProject();
}

NGPlotManager* NGGetPlotManager()
{
    NGProject* project = NGGetProject();
    return project ? project->GetPlotManager() : nullptr;
}

NGSettings* NGGetSettings()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetSettings() : nullptr;
}

// ng_forge_menu::ReaderOfOpenDatabase searches this manager's databases by id after a command that
// may have replaced them.
XJDataManager* NGGetDataManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetDataManager() : nullptr;
}

XJDisplayManager* NGGetDisplayManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetDisplayManager() : nullptr;
}

XJViewManager* NGGetViewManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetViewManager() : nullptr;
}

XJFrameSetManager* NGGetFrameSetManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetFrameSetManager() : nullptr;
}

NGCommandHandler* NGGetCommandHandler()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetCommandHandler() : nullptr;
}

XJView* NGGetActiveView()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetActiveView() : nullptr;
}

NGViewCase* NGGetActiveViewCase()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetActiveViewCase() : nullptr;
}

// The project holds the global object-class manager.
NGObjectClass* NGGetGlobalObjectClass(int type)
{
    // Global classes belong to the project, so the result does not depend on which view case is
    // active.
    NGProject* project = NGGetProject();
    NGGlobalOCManager* manager = project ? project->GetGlobalOCManager() : nullptr;
    return manager ? manager->FindByType(type) : nullptr;
}

// The class of the kind in the active case's own manager.
NGObjectClass* NGGetViewCaseObjectClass(int type)
{
    // Unlike the global lookup, this one follows the active case: the same type can give another
    // object once a different case is activated. A class pointer should therefore not be kept
    // across such a change.
    NGViewCase* viewCase = NGGetActiveViewCase();
    NGViewCaseOCManager* manager = viewCase ? viewCase->GetOCManager() : nullptr;
    return manager ? manager->FindByType(type) : nullptr;
}

NGUILink* NGGetUILink()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetUILink() : nullptr;
}

// Null when there is no main widget yet or when it is of another type. The window, pane and
// viewport functions below depend on this result.
NGMainWindow* NGGetMainWindow()
{
    NGApplication* app = NGGetApplication();
    return app ? dynamic_cast<NGMainWindow*>(app->mainWidget()) : nullptr;
}

// The same object as NGGetMainWindow returns, for callers that know it just as a QWidget.
QWidget* NGGetMainWidget()
{
    return NGGetMainWindow();
}

NGProjectWorkspace* NGGetProjectWorkspace()
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->GetProjectWorkspace() : nullptr;
}

// Calls a static function of NGApplication, so it does not look up the application object as the
// other functions do.
XJString NGTr(const char* text)
{
    return NGApplication::Tr(text);
}

XJString NGGetParticleTraceTypeName(int type)
{
    return NGApplication::GetParticleTraceTypeName(type);
}

QString NGGetCurrentDirectory()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetCurrentDirectory() : QString();
}

// The argument type picks the overload: an XJString is passed on as a file path, the QString of
// the next function as a directory. Converting a string from one type to the other at a call
// therefore also changes which SetCurrentDirectory runs.
void NGSetCurrentDirectory(const XJString& filePath)
{
    if (NGApplication* app = NGGetApplication())
        app->SetCurrentDirectory(filePath);
}

void NGSetCurrentDirectory(const QString& directory)
{
    if (NGApplication* app = NGGetApplication())
        app->SetCurrentDirectory(directory);
}

XJString NGGetLanguage()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetLanguage() : XJString("");
}

QTranslator* NGGetResultTranslator()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetResultTranslator() : nullptr;
}

NGCommandLineOptions* NGGetCommandLineOptions()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetCommandLineOptions() : nullptr;
}

XJQRecentFileList* NGGetRecentProjectFiles()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetRecentProjectFiles() : nullptr;
}

XJQReporterClientInterface* NGGetReporterClient()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetReporterClient() : nullptr;
}

void NGCloseProject()
{
    if (NGApplication* app = NGGetApplication())
        app->CloseProject();
}

// False covers a missing application as well as a project that could not be created.
bool NGCreateNewProject(bool createDefaults)
{
    NGApplication* app = NGGetApplication();
    return app && app->CreateNewProject(createDefaults);
}

XJString NGGetFileFilters()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetFileFilters() : XJString("");
}

bool NGOpenFile(const XJString& path, int mode)
{
    NGApplication* app = NGGetApplication();
    return app && app->OpenFile(path, mode);
}

bool NGOpenAnalysisInNewProject(const XJString& path, const XJString& password, int mode)
{
    NGApplication* app = NGGetApplication();
    return app && app->OpenAnalysisInNewProject(path, password, mode);
}

bool NGOpenRemoteAnalysis(const XJString& host, unsigned short port)
{
    NGApplication* app = NGGetApplication();
    return app && app->OpenRemoteAnalysis(host, port);
}

// Without an application the answer is the working directory, with its slash, so that a name
// appended to it still forms a usable relative path: "./" and "help" give "./help".
XJString NGGetProgramDirectory(bool force)
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetProgramDirectory(force) : XJString("./");
}

QString NGGetExportDirectory()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetExportDirectory() : QString();
}

NGCustomLegendsManager* NGGetCustomLegendsManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetCustomLegendsManager() : nullptr;
}

XJQ3DConnexion3DMouseHandler* NGGet3DMouseHandler()
{
    NGApplication* app = NGGetApplication();
    return app ? app->Get3DMouseHandler() : nullptr;
}

// Runs a complete help generation with a writer that lives just for this call. The error text is
// copied after success too, so a caller's old text does not survive. It can be blank after a
// failure, since a blank folder name, for example, is refused without a reason; judge the outcome
// by the return value.
bool NGWriteHelpPages(const XJString& folder, XJString* error)
{
    NGHtmlHelpWriter writer;
    const bool written = writer.Generate(folder);
    if (error)
        *error = writer.GetError();
    return written;
}

XJCommandHandlerBase* NGGetCommandHandlerBase()
{
    return NGGetCommandHandler();
}

// Without a command handler nothing is suppressed.
bool NGGetSuppressErrorDialog()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler && handler->GetSuppressErrorDialog();
}

// The array bound in the parameter is not enforced by the language: the caller has to supply nine
// floats.
void NGSetPendingNavigationLog(const float navigation[9], float zoom)
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->SetPendingNavigationLog(navigation, zoom);
}

void NGDropPendingNavigationLog()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->DropPendingNavigationLog();
}

// The handler gives out its module by reference and this returns its address. The module belongs
// to the handler, so the pointer must not be deleted or kept beyond the handler's life. The other
// module functions work the same way.
NGCMAnimation* NGGetAnimationModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetAnimationModule() : nullptr;
}

NGCMCurve* NGGetCurveModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetCurveModule() : nullptr;
}

NGCMDatabase* NGGetDatabaseModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetDatabaseModule() : nullptr;
}

NGCMExport* NGGetExportModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetExportModule() : nullptr;
}

NGCMParticleTrace* NGGetParticleTraceModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetParticleTraceModule() : nullptr;
}

NGCMPart* NGGetPartModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetPartModule() : nullptr;
}

NGCMPlot* NGGetPlotModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetPlotModule() : nullptr;
}

// The plot module again, seen through its NGPlotCommands base.
NGPlotCommands* NGGetPlotCommands()
{
    return NGGetPlotModule();
}

NGCMSet* NGGetSetModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetSetModule() : nullptr;
}

NGViewports* NGGetViewports()
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->GetViewports() : nullptr;
}

// Without a main window the result is 0 and both arrays keep what they held, so initialise them or
// check the count before reading.
int NGGetViewportViews(XJView* compact[4], XJView* bySlot[4])
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->GetViewportViews(compact, bySlot) : 0;
}

void NGAskAddFile()
{
    if (NGMainWindow* window = NGGetMainWindow())
        window->slotFileAddFile();
}

NGPropertiesWidget* NGGetPropertiesWidget()
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->GetPropertiesWidget() : nullptr;
}

// Returns -1 when there is no workspace, which keeps that case apart from page 0.
int NGGetWorkspacePage()
{
    NGProjectWorkspace* workspace = NGGetProjectWorkspace();
    return workspace ? workspace->GetCurrentPageNumber() : -1;
}

namespace ng_global_accessors
{
// Finds the pane by type and by object name among the descendants of the main window. If the
// pane's object name changes, this returns null and the two functions below fall back to their
// defaults.
const NGSelectionPane* SelectionPane()
{
    QWidget* window = NGGetMainWidget();
    return window ? window->findChild<NGSelectionPane*>(QStringLiteral("m_pSelectionPane"))
                  : nullptr;
}
} // namespace ng_global_accessors

// A missing pane gives 0, which a caller cannot tell from a pane whose mode is 0.
int NGGetSelectionDrawMode()
{
    const NGSelectionPane* pane = ng_global_accessors::SelectionPane();
    return pane ? pane->GetDrawMode() : 0;
}

// The caller's rows are replaced in every case, with an empty array when there is no pane.
// showDetails may be null when that answer is not wanted.
void NGGetSelectionPaneRows(XJIntArray& rows, bool* showDetails)
{
    const NGSelectionPane* pane = ng_global_accessors::SelectionPane();
    rows = pane ? pane->GetSelectedIndices() : XJIntArray();
    if (showDetails)
        *showDetails = pane && pane->GetShowDetails();
}

NGCMResult* NGGetResultModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetResultModule() : nullptr;
}

NGCMView* NGGetViewModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetViewModule() : nullptr;
}

NGCMViewcase* NGGetViewcaseModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetViewcaseModule() : nullptr;
}

QDockWidget* NGCreateDockWindow(const QString& caption)
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->CreateDockWindow(caption) : nullptr;
}

// Qt hides the dock and takes it out of the layout but does not delete it, so the caller still has
// to dispose of it.
void NGRemoveDockWindow(QDockWidget* dock)
{
    if (NGMainWindow* window = NGGetMainWindow())
        window->removeDockWidget(dock);
}

void NGSetViewportLayout(int layout)
{
    if (NGMainWindow* window = NGGetMainWindow())
        window->SetViewportLayout(layout);
}

void NGReleaseViews()
{
    if (NGMainWindow* window = NGGetMainWindow())
        window->ReleaseViews();
}
