// How application code reaches the one application object and what it
// owns, without passing it around. The engine managers exist from
// NGApplication::CreateManagers on; before that (and without an
// application) every accessor answers null.
//
// Only declarations, of types it names but does not include: the
// definitions live in NGGlobalAccessors.cpp, so that the many files that
// include this header are not tied to the application's headers.
#ifndef NGGLOBALS_H
#define NGGLOBALS_H

#include "XJOString.h"

class NGApplication;
class NGCMAnimation;
class NGCMCurve;
class NGCMDatabase;
class NGCMExport;
class NGCMParticleTrace;
class NGCMPart;
class NGCMPlot;
class NGCMResult;
class NGCMSet;
class NGCMView;
class NGCMViewcase;
class NGCommandLineOptions;
class NGCommandHandler;
class NGCustomLegendsManager;
class NGGlobalOCManager;
class NGMainWindow;
class NGObjectClass;
class NGPlotManager;
class NGProject;
class NGProjectWorkspace;
class NGPropertiesWidget;
class NGSettings;
class NGUILink;
class NGViewCase;
class NGViewports;
class QDockWidget;
class QString;
class QWidget;
class QTranslator;
class XJCommandHandlerBase;
class XJDataManager;
class XJErrorBase;
class XJIntArray;
class XJQ3DConnexion3DMouseHandler;
class XJQRecentFileList;
class XJQReporterClientInterface;
class XJDisplayManager;
class XJFrameSetManager;
class XJView;
class XJViewManager;

NGApplication* NGGetApplication();
NGProject* NGGetProject();
// The project's global object classes (views, cases, plots); null without
// a project.
NGGlobalOCManager* NGGetGlobalOCManager();
// The project's file: opening one into the new, empty project, saving to
// its file name, the name itself; false, nothing or empty without a
// project. An open or save that fails leaves its error on the holder.
bool NGOpenProjectFile(const XJString& fileName);
bool NGSaveProject();
XJString NGGetProjectFileName();
void NGSetProjectFileName(const XJString& fileName);
XJErrorBase* NGGetProjectErrorHolder();
// The project's plot windows; null without a project.
NGPlotManager* NGGetPlotManager();
// The project's plots compute again the curves whose database, case or
// case's frames went or were made again (NGPlotManager.cpp); nothing
// without a project.
void NGPlotsCheckCurveSources();
NGSettings* NGGetSettings();
XJDataManager* NGGetDataManager();
XJDisplayManager* NGGetDisplayManager();
XJViewManager* NGGetViewManager();
XJFrameSetManager* NGGetFrameSetManager();
NGCommandHandler* NGGetCommandHandler();
XJView* NGGetActiveView();
NGViewCase* NGGetActiveViewCase();
NGObjectClass* NGGetGlobalObjectClass(int type);
NGObjectClass* NGGetViewCaseObjectClass(int type);
NGUILink* NGGetUILink();
NGMainWindow* NGGetMainWindow();
// The same window as a widget (to place or parent things by).
QWidget* NGGetMainWidget();
NGProjectWorkspace* NGGetProjectWorkspace();
// The main window's viewports; null without a window.
NGViewports* NGGetViewports();
// The views in the main window's viewports (NGMainWindow::GetViewportViews);
// 0 without a window.
int NGGetViewportViews(XJView* compact[4], XJView* bySlot[4]);
// The main window's File > Add file; nothing without a window.
void NGAskAddFile();
// A dock window of the main window (NGMainWindow::CreateDockWindow); null
// without a window.
QDockWidget* NGCreateDockWindow(const QString& caption);
// Takes a dock window out of the main window; nothing without one.
void NGRemoveDockWindow(QDockWidget* dock);
// The main window's viewport layout and its hold on the views; nothing
// without a window.
void NGSetViewportLayout(int layout);
void NGReleaseViews();
// The main window's property pane; null without one.
NGPropertiesWidget* NGGetPropertiesWidget();
// The page the project workspace shows (NGProjectWorkspace::Page, 0 for
// none); -1 without a workspace.
int NGGetWorkspacePage();
// The main window's selection pane: its draw mode (1 distances, 2 angles,
// else 0), and the rows the user highlighted, in the pane's order, with
// its details switch; 0, none and false without a pane.
int NGGetSelectionDrawMode();
void NGGetSelectionPaneRows(XJIntArray& rows, bool* showDetails);

// The application's services, for code below the application: each does
// nothing (or answers empty) without an application.
XJString NGTr(const char* text);
XJString NGGetParticleTraceTypeName(int type);
QString NGGetCurrentDirectory();
void NGSetCurrentDirectory(const XJString& filePath);
void NGSetCurrentDirectory(const QString& directory);
XJString NGGetLanguage();
QTranslator* NGGetResultTranslator();
NGCommandLineOptions* NGGetCommandLineOptions();
XJQRecentFileList* NGGetRecentProjectFiles();
// The report builder's client; null without an application or a client.
XJQReporterClientInterface* NGGetReporterClient();
void NGCloseProject();
bool NGCreateNewProject(bool createDefaults);
// The file dialogs' filter text (NGApplication::GetFileFilters).
XJString NGGetFileFilters();
// Opening an analysis file as the menus do (NGApplication::OpenFile), in
// a new project, or from a remote server; false without an application.
bool NGOpenFile(const XJString& path, int mode);
bool NGOpenAnalysisInNewProject(const XJString& path, const XJString& password, int mode);
bool NGOpenRemoteAnalysis(const XJString& host, unsigned short port);
// The program's folder ("./" without an application).
XJString NGGetProgramDirectory(bool force);
// Where exports were last written; empty without an application.
QString NGGetExportDirectory();
NGCustomLegendsManager* NGGetCustomLegendsManager();
XJQ3DConnexion3DMouseHandler* NGGet3DMouseHandler();
// Writes the help pages into the folder (NGHtmlHelpWriter::Generate); the
// reason a file could not be written, when that stopped it, in error.
bool NGWriteHelpPages(const XJString& folder, XJString* error = nullptr);

// The command handler as the engine's base class sees it (running command
// lines, logging), its own switches and the modules other code runs
// directly; all null or false without a handler.
XJCommandHandlerBase* NGGetCommandHandlerBase();
bool NGGetSuppressErrorDialog();
// Eye point, reference point and up vector, and the zoom.
void NGSetPendingNavigationLog(const float navigation[9], float zoom);
void NGDropPendingNavigationLog();
NGCMAnimation* NGGetAnimationModule();
NGCMCurve* NGGetCurveModule();
NGCMDatabase* NGGetDatabaseModule();
NGCMExport* NGGetExportModule();
NGCMParticleTrace* NGGetParticleTraceModule();
NGCMPart* NGGetPartModule();
NGCMPlot* NGGetPlotModule();
NGCMSet* NGGetSetModule();
NGCMResult* NGGetResultModule();
NGCMView* NGGetViewModule();
NGCMViewcase* NGGetViewcaseModule();

#endif
