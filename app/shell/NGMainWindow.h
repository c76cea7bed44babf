// The program's one top-level window: the viewports in the middle with
// the commands pane below them, the status bar, the File, View and Window
// menus with their tool bars, the Help menu, the menus of the readers, the
// start-up actions of the first idle moment, the caption, full-screen
// mode, files dropped on it, and closing as the "exit" command.
#ifndef NGMAINWINDOW_H
#define NGMAINWINDOW_H

#include "XJQMainWindow.h"

#include <QList>

class NGCentralWidget;
class NGCloudUpload;
class NGCommandWindow;
class NGFEMReader;
class NGHelpLauncher;
class NGReaderMenu;
class NGSelectionPane;
struct NGFEMReaderActionResult;
class QDockWidget;
class NGProjectWorkspace;
class NGPropertiesWidget;
class NGViewports;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QAction;
class QMimeData;
class XJBoundingBox;
class XJQStatusBar;
class XJDatabase;
class XJString;
class XJView;
class XJProgress;
class XJReporterClientInterfaceBase;

class NGMainWindow : public XJQMainWindow
{
    Q_OBJECT

  public:
    NGMainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~NGMainWindow() override;

    NGCommandWindow* GetCommandWindow() const { return m_pCommandWindow; }
    // A new floating dock window with the caption, owned by the main window.
    QDockWidget* CreateDockWindow(const QString& caption);
    NGProjectWorkspace* GetProjectWorkspace() const { return m_pProjectWorkspace; }
    NGPropertiesWidget* GetPropertiesWidget() const;
    NGSelectionPane* GetSelectionPane() const { return m_pSelectionPane; }
    NGViewports* GetViewports() const;
    XJQStatusBar* GetStatusBar() const { return m_pStatusBar; }
    void ShowStatusText(const XJString& text);
    // The text, then the progress bar at the percentage; the bar moves only
    // while a long operation shows it.
    void ShowStatusProgress(int percent, const XJString& text);
    // Enabled exactly while there is an active view.
    static void EnableIfActiveView(QAction* action);

    void UpdateCaption();
    void SetFullScreen(bool on, bool hideToolbars);
    bool IsFullScreen() const { return m_bFullScreen; }
    // 0 applies the current layout again with the view manager's views;
    // then the stereo flag and the viewports' titles follow the views.
    void SetViewportLayout(int layout);
    void RefreshViewportTitles();
    // Whether a view of the viewports draws in stereo, as the last layout
    // found it.
    bool IsStereo() const { return m_bStereo; }
    // The compact list and the four slots by position (top left, top
    // right, bottom left, bottom right); either may be null. Returns the
    // layout code, 0 when there are no viewports.
    int GetViewportViews(XJView* compact[4], XJView* bySlot[4]) const;
    // The view manager is about to delete its views: no viewport may keep
    // drawing one of them.
    void ReleaseViews();

    // The application's idle step; the first call runs the command-line
    // actions (directory, file, command file).
    bool OnIdle(int step);
    bool HasRunStartupActions() const { return !m_bFirstIdle; }

    // The view's context-menu entries for the parts' visibility; false
    // when nothing could be added (no menu, no parts).
    static bool AddPartVisibilityItems(NGMainWindow* receiver, QMenu* menu);

    // An active case whose database lists at least one set.
    bool HasActiveCaseSets() const;

    // The name Save Workspace As proposes: the project's file name, else
    // the first database's name ("CorvexPelta" when blank, empty without
    // a database) with its extension made "pxp".
    static XJString ProposeWorkspaceFileName(const XJString& projectFileName, bool hasDatabase,
                                             const XJString& firstDatabaseName);
    // A chosen name without an extension gets the given one (".pxp").
    static XJString AddMissingExtension(const XJString& fileName, const char* extension);
    // Export XJFx's proposal: the last exported file, else from the
    // database's first file (or its name; "export" when blank) the folder
    // and base name ("CorvexPelta" when blank) with "_exp" for an XJFx
    // source, "export" without a database; the extension made "xjfx".
    static XJString ProposeXJFxExportFile(const XJString& lastExport, bool hasDatabase,
                                          const XJString& firstFile, const XJString& databaseName);
    // Export XJF's (and HTML's) proposed name: the database's base name
    // ("CorvexPelta" when blank) with "_exp" when its extension is ".xjf"
    // and the proposed folder is the dialogs' start folder, with the
    // extension given.
    static XJString ProposeExportName(const XJString& databaseName, const QString& directory,
                                      const QString& startDirectory, const char* extension);
    // The builder is connected first when it is not (started when needed),
    // then asked for a new repository from a template naming the file, or
    // to open the repository file; false when either step failed.
    static bool RequestNewRepository(XJReporterClientInterfaceBase* client, const XJString& file,
                                     XJProgress* progress);
    static bool RequestOpenRepository(XJReporterClientInterfaceBase* client, const XJString& file,
                                      XJProgress* progress);
    // The axis along which a model of these extents is thinnest: 0 X, 1 Y,
    // 2 Z; ties go to Z before Y before X.
    static int GetAutoViewFromAxis(float extentX, float extentY, float extentZ);
    // The same for a view's bounding box; X without a valid box or view.
    static int GetAutoViewFromAxis(const XJView* view);

    // Help (NGMainWindowHelp.cpp). Shows a page of the help set (a file
    // name, "#" and an anchor when given); a blank page is the page of the
    // pane under the mouse pointer. A help set that is not complete is
    // reported and shows nothing.
    void ShowHelp(const XJString& page);
    // Empty when the help set is complete, else the message.
    XJString CheckHelpFiles() const;
    // The absolute folder of the help set, with a trailing '/'.
    XJString GetHelpFolder() const;
    XJString GetContextHelpPage() const;
    // The window owns the launcher; null goes back to the help viewer.
    void SetHelpLauncher(NGHelpLauncher* launcher);
    // The reader of the active view case's database when its interface
    // has this id, else null.
    NGFEMReader* GetReaderOfActiveCase(int interfaceID) const;
    // What a reader's export or menu command leaves to the window: its error
    // reported (a blank one as the generic text) when it failed, else the
    // reload and the redraw of the database's views it asks for.
    void ApplyReaderResult(XJDatabase* database, bool succeeded,
                           const NGFEMReaderActionResult& result);

  public slots:
    void slotHelp();
    void slotAbout();
    void slotRefreshHelpMenu();
    // A reader menu's item (its menu item id) and the refresh of every
    // reader menu's items before one of them shows.
    void slotReaderMenuActivated(int id);
    void slotReaderMenuActivated_R();

    // File menu (NGMainWindowActionsFile.cpp).
    void slotFileNewProject();
    void slotFileOpenProject();
    void slotFileSaveProject();
    void slotFileSaveProjectAs();
    void slotFileCloseProject();
    void slotFileOpenAnalysisFile();
    void slotFileOpenAnalysisFileAs();
    void slotFileOpenSecondaryFiles();
    void slotFileAddFile();
    void slotFileReloadAnalysisFile();
    void slotFileOpenRemoteAnalysis();
    void slotFileOpenCommandFile();
    void slotFileStartCommandLogging();
    void slotFileStopCommandLogging();
    void slotFilePreferences();
    void slotFileExit();
    void slotFileRefreshRecentFileSubMenu();
    void slotFileRefreshRecentProjectFileSubMenu();
    void slotFileRecentFileActivated(int id);
    void slotFileRecentProjectFileActivated(int id);
    void slotFileSaveProject_R();
    void slotFileSaveProjectAs_R();
    void slotFileCloseProject_R();
    void slotFileOpenSecondaryFiles_R();
    void slotFileAddFile_R();
    void slotFileReloadAnalysisFile_R();
    void slotFileStartCommandLogging_R();
    void slotFileStopCommandLogging_R();
    // Export Animation: the export dialog for the active view, then the
    // export command of the chosen format.
    void slotFileAnimExport();
    void slotFileAnimExport_R();
    // The other exports: each proposes a name and directory, runs its
    // dialog and hands the choice to the export operation.
    void slotFileXJFxExport();
    void slotFileXJFxExport_R();
    void slotFileExport();
    void slotFileExport_R();
    void slotFileHTMLExport();
    void slotFileHTMLExport_R();
    void slotFileSTLExport();
    void slotFileSTLExport_R();
    void slotFileVRMLExport();
    void slotFileVRMLExport_R();
    // Universal files of a forming database, one per part, written by its
    // reader; enabled only for such a database with a frame to write.
    void slotFileUNVExport();
    void slotFileUNVExport_R();
    // The active view's picture on the clipboard, drawn without its title
    // and description unless it shows a custom title.
    void slotCopyViewToClipboard();
    void slotCopyViewToClipboard_R();
    // The report builder's captures of the active view (F4 with the
    // capture dialog, F5 at once with its stored settings).
    void slotFileCaptureToReporter();
    void slotFileCaptureToReporter_R();
    void slotFileQuickCaptureToReporter();
    void slotFileQuickCaptureToReporter_R();
    void slotFileSaveScene();
    void slotFileSaveScene_R();
    // The cloud upload of the active view: through the helper program
    // (the menu's way) or by the program's own request.
    void slotFileSendToCloudHttps();
    void slotFileSendToCloudHttp();
    void slotFileSendToCloud_R();
    void slotBrC_linkClicked(const QString& link);
    // The report builder's repositories.
    void slotFileNewRepositoryFromTemplate();
    void slotFileNewRepositoryFromTemplate_R();
    void slotFileOpenRepository();
    void slotFileOpenRepository_R();
    // Dialog openers (NGMainWindowActionsDialogs.cpp).
    void slotFilePrint();
    void slotFilePrint_R();
    void slotToolsFindNodeOrElement();
    void slotCheckForUpdates();

    // View menu (NGMainWindowActionsView.cpp).
    void slotViewDescription(bool on);
    void slotViewFrameNumber(bool on);
    void slotViewStateInfo(bool on);
    void slotViewInfoBox(bool on);
    void slotViewLegend(bool on);
    void slotViewAxis(bool on);
    void slotViewNavCube(bool on);
    void slotViewDropShadow(bool on);
    void slotViewPerspective(bool on);
    void slotViewSyncNavigation(bool on);
    void slotViewWalkNavigation(bool on);
    void slotViewSpin(bool on);
    void slotViewClipPlane(bool on);
    void slotViewMoveAsOutline(bool on);
    void slotViewMoveAsBoundBox(bool on);
    void slotViewAutomaticRotPoint(bool on);
    void slotViewSetRotPoint(bool on);
    void slotViewShowRotPoint(bool on);
    void slotObjectSelectMode(bool on);
    void slotPickModeNodes(bool on);
    void slotPickModeElements(bool on);
    void slotPickModeElementNodes(bool on);
    void slotPickModePolygons(bool on);
    void slotPickMode3DCoordinates(bool on);
    void slotAllowContinousPicking(bool on);
    void slotTogglePickSelection(bool on);
    void slotToggleRubberbandPartSelection(bool on);
    void slotViewPick(bool on);
    void slotViewResetView();
    void slotViewFrameModel();
    void slotViewRubberbandZoom(bool on);
    void slotViewFromActGrp();
    void slotViewDescription_R();
    void slotViewFrameNumber_R();
    void slotViewStateInfo_R();
    void slotViewInfoBox_R();
    void slotViewLegend_R();
    void slotViewAxis_R();
    void slotViewNavCube_R();
    void slotViewDropShadow_R();
    void slotViewPerspective_R();
    void slotViewSyncNavigation_R();
    void slotViewWalkNavigation_R();
    void slotViewSpin_R();
    void slotViewClipPlane_R();
    void slotViewMoveAsOutline_R();
    void slotViewMoveAsBoundBox_R();
    void slotViewAutomaticRotPoint_R();
    void slotViewSetRotPoint_R();
    void slotViewShowRotPoint_R();
    void slotObjectSelectMode_R();
    void slotPickModeNodes_R();
    void slotPickModeElements_R();
    void slotPickModeElementNodes_R();
    void slotPickModePolygons_R();
    void slotPickMode3DCoordinates_R();
    void slotAllowContinousPicking_R();
    void slotTogglePickSelection_R();
    void slotToggleRubberbandPartSelection_R();
    void slotViewPick_R();
    void slotViewResetView_R();
    void slotViewFrameModel_R();
    void slotViewRubberbandZoom_R();
    void slotViewFromActGrp_R();

    // Layouts, full screen and stereo (NGMainWindowActionsView.cpp).
    void slotViewViewportsActGrp(QAction* action);
    void slotViewViewportsActGrp_R();
    void slotViewFullScreen(bool on);
    void slotViewFullScreen_R();
    void slotViewStereo(bool on);
    void slotViewStereo_R();
    void slotViewSBSStereo(bool on);
    void slotViewSBSStereo_R();

    // Window menu (NGMainWindowActionsWindow.cpp).
    void slotWindowProjectWorkspace(bool on);
    void slotWindowObjectProperties(bool on);
    void slotWindowCommandWindow(bool on);
    void slotWindowSelectionPane(bool on);
    void slotWindowProjectWorkspace_R();
    void slotWindowObjectProperties_R();
    void slotWindowCommandWindow_R();
    void slotWindowSelectionPane_R();
    void slotWindowToolbarFile(bool on);
    void slotWindowToolbarView(bool on);
    void slotWindowToolbarViewport(bool on);
    void slotWindowToolbarDisplay(bool on);
    void slotWindowToolbarSet(bool on);
    void slotWindowToolbarResult(bool on);
    void slotWindowToolbarObjects(bool on);
    void slotWindowToolbarAnim(bool on);
    void slotWindowToolbarsActGrp_R();
    void slotWindowShowAllToolbars();
    void slotWindowStatusbar(bool on);
    void slotWindowStatusbar_R();
    void slotRefreshWindowMenu();
    void slotPlotWindowActivated(int id);

    void slotShowAllParts();
    void slotShowSelectedPartsOnly();
    void slotShowAllExceptSelectedParts();
    void slotSwapVisibilityOfSelectedParts();
    // "plot newxjf" with the FORGE plot file of the first selected part.
    void slotTransvalorCreate2DPlotForSelectedPart();

    // Result menu: part switches set the part class's property on all
    // parts; the others run the command operations.
    void slotResultFringes(bool on);
    void slotResultVectors(bool on);
    void slotResultDisplacements(bool on);
    void slotResultScalarNodeAverage(bool on);
    void slotResultVectorNodeAverage(bool on);
    void slotResultShowMinMax(bool on);
    void slotResultShowMinMaxFromVisibleItems(bool on);
    void slotResultShowLabelResults(bool on);
    void slotResultOutOfRangeUndefined(bool on);
    void slotResultColorContoursByScalar(bool on);
    void slotResultContoursAnnotate(bool on);
    void slotResultFringes_R();
    void slotResultVectors_R();
    void slotResultDisplacements_R();
    void slotResultScalarNodeAverage_R();
    void slotResultVectorNodeAverage_R();
    void slotResultShowMinMax_R();
    void slotResultShowMinMaxFromVisibleItems_R();
    void slotResultShowLabelResults_R();
    void slotResultOutOfRangeUndefined_R();
    void slotResultColorContoursByScalar_R();
    void slotResultContoursAnnotate_R();
    // Objects menu (NGMainWindowObjectsMenu.cpp).
    void slotObjectsNewCutplane();
    void slotObjectsNewIsoSurface();
    void slotObjectsNewIsoVolume();
    void slotObjectsNewParticleTrace();
    void slotObjectsNewParticleTraceBox();
    void slotObjectsNewAnnotationNote();
    void slotObjectsNewAnnotationDistance();
    void slotObjectsNewAnnotationAngle();
    void slotObjectsNewCutplane_R();
    void slotObjectsNewIsoSurface_R();
    void slotObjectsNewIsoVolume_R();
    void slotObjectsNewParticleTrace_R();
    void slotObjectsNewParticleTraceBox_R();
    void slotObjectsNewAnnotationNote_R();
    void slotObjectsNewAnnotationDistance_R();
    void slotObjectsNewAnnotationAngle_R();

    // Set menu: the set display mode and set colours by the set commands.
    void slotSetShowWholeModel(bool on);
    void slotSetShowVisibleSets(bool on);
    void slotSetShowComplement(bool on);
    void slotSetShowSetColors(bool on);
    void slotSetShowWholeModel_R();
    void slotSetShowVisibleSets_R();
    void slotSetShowComplement_R();
    void slotSetShowSetColors_R();

    // Drags and drops onto the window: files from anywhere; views and
    // cases only from this program (local), onto a view widget at pos
    // (window coordinates).
    bool AcceptDrag(const QMimeData* data, const QPoint& pos, bool local);
    bool HandleDrop(const QMimeData* data, const QPoint& pos, Qt::DropAction action, bool local);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateMenus();
    void CreateHelpMenu();
    void InsertHelpMenu();
    void CreateReaderMenus();
    void CreateReaderMenu(NGFEMReader* reader, int interfaceID);
    void DeleteReaderMenus();
    // The element types' pictures under their names, for the info pages
    // (NGElementImages.cpp); the destructor takes them away again.
    static void RegisterElementImages();
    static void UnregisterElementImages();
    void CreateFileMenu();
    void CreateViewMenu();
    void CreateWindowMenu();
    void CreateDialogOpenerActions();
    void AddPlotWindowItems(QMenu* menu);
    void CreateSetMenu();
    void CreateResultMenu();
    void CreateObjectsMenu();
    // Runs the create operation's result check and, on success, the pick
    // that gives the new object its position.
    void StartObjectPick(unsigned int created, int kind, int propertyID, const char* prompt,
                         int itemType, int mode);
    // Enables the action for a case with parts and sets its check quietly.
    void RefreshResultAction(XJQAction* action, int partFlag, int caseFlag);
    void RunStartupActions();

    NGCentralWidget* m_pCentralWidget;
    NGCommandWindow* m_pCommandWindow;
    NGProjectWorkspace* m_pProjectWorkspace;
    NGSelectionPane* m_pSelectionPane = nullptr;
    XJQStatusBar* m_pStatusBar;
    QList<QWidget*> m_hiddenWidgets;
    bool m_bFullScreen;
    bool m_bWasMaximized;
    bool m_bFirstIdle;

    XJQAction* m_pActionResultFringes = nullptr;
    XJQAction* m_pActionResultVectors = nullptr;
    XJQAction* m_pActionResultDisplacements = nullptr;
    XJQAction* m_pActionResultScalarNodeAverage = nullptr;
    XJQAction* m_pActionResultVectorNodeAverage = nullptr;
    XJQAction* m_pActionResultShowMinMax = nullptr;
    XJQAction* m_pActionResultShowMinMaxFromVisibleItems = nullptr;
    XJQAction* m_pActionResultShowLabelResults = nullptr;
    XJQAction* m_pActionResultOutOfRangeUndefined = nullptr;
    XJQAction* m_pActionResultColorContoursByScalar = nullptr;
    XJQAction* m_pActionResultContoursAnnotate = nullptr;
    XJQPopupMenu* m_pResultMenu = nullptr;
    XJQToolBar* m_pResultToolBar = nullptr;
    XJQAction* m_pActionSetShowWholeModel = nullptr;
    XJQAction* m_pActionSetShowVisibleSets = nullptr;
    XJQAction* m_pActionSetShowComplement = nullptr;
    XJQAction* m_pActionSetShowSetColors = nullptr;
    XJQPopupMenu* m_pSetMenu = nullptr;
    XJQToolBar* m_pSetToolBar = nullptr;
    XJQAction* m_pActionObjectsNewCutplane = nullptr;
    XJQAction* m_pActionObjectsNewIsoSurface = nullptr;
    XJQAction* m_pActionObjectsNewIsoVolume = nullptr;
    XJQAction* m_pActionObjectsNewParticleTrace = nullptr;
    XJQAction* m_pActionObjectsNewParticleTraceBox = nullptr;
    XJQAction* m_pActionObjectsNewAnnotationNote = nullptr;
    XJQAction* m_pActionObjectsNewAnnotationDistance = nullptr;
    XJQAction* m_pActionObjectsNewAnnotationAngle = nullptr;
    XJQPopupMenu* m_pObjectsMenu = nullptr;
    XJQToolBar* m_pObjectsToolBar = nullptr;

    // File menu.
    XJQAction* m_pActionFileNewProject = nullptr;
    XJQAction* m_pActionFileOpenProject = nullptr;
    XJQAction* m_pActionFileSaveProject = nullptr;
    XJQAction* m_pActionFileSaveProjectAs = nullptr;
    XJQAction* m_pActionFileCloseProject = nullptr;
    XJQAction* m_pActionFileOpenAnalysisFile = nullptr;
    XJQAction* m_pActionFileOpenAnalysisFileAs = nullptr;
    XJQAction* m_pActionFileOpenSecondaryFiles = nullptr;
    XJQAction* m_pActionFileAddFile = nullptr;
    XJQAction* m_pActionFileReloadAnalysisFile = nullptr;
    XJQAction* m_pActionFileOpenRemoteAnalysis = nullptr;
    XJQAction* m_pActionFileOpenCommandFile = nullptr;
    XJQAction* m_pActionFileStartCommandLogging = nullptr;
    XJQAction* m_pActionFileStopCommandLogging = nullptr;
    XJQAction* m_pActionFilePreferences = nullptr;
    XJQAction* m_pActionFileExit = nullptr;
    XJQAction* m_pActionFileAnimExport = nullptr;
    XJQAction* m_pActionFileXJFxExport = nullptr;
    XJQAction* m_pActionFileExport = nullptr;
    XJQAction* m_pActionFileHTMLExport = nullptr;
    XJQAction* m_pActionFileSTLExport = nullptr;
    XJQAction* m_pActionFileVRMLExport = nullptr;
    XJQAction* m_pActionFileUNVExport = nullptr;
    bool m_bStereo = false;
    XJQAction* m_pActionCopyViewToClipboard = nullptr;
    XJQAction* m_pActionFileCaptureToReporter = nullptr;
    XJQAction* m_pActionFileQuickCaptureToReporter = nullptr;
    XJQAction* m_pActionFileSaveScene = nullptr;
    XJQAction* m_pActionFileSendToCloud = nullptr;
    XJQAction* m_pActionFileNewRepository = nullptr;
    XJQAction* m_pActionFileOpenRepository = nullptr;
    XJQAction* m_pActionFilePrint = nullptr;
    XJQAction* m_pActionToolsFindNodeOrElement = nullptr;
    XJQAction* m_pActionCheckForUpdates = nullptr;
    NGCloudUpload* m_pCloudUpload = nullptr;
    XJQPopupMenu* m_pFileMenu = nullptr;
    QMenu* m_pRecentFilesMenu = nullptr;
    QMenu* m_pRecentProjectFilesMenu = nullptr;
    XJQToolBar* m_pFileToolBar = nullptr;

    // View menu; the actions of one row each, in menu order.
    XJQAction* m_apViewActions[31] = {};
    XJQAction* m_pActionViewPick = nullptr;
    XJQActionGroup* m_pViewFromActGrp = nullptr;
    XJQAction* m_apViewFromActions[8] = {};
    XJQActionGroup* m_pViewportsActGrp = nullptr;
    XJQAction* m_apViewportActions[6] = {};
    XJQAction* m_pActionViewFullScreen = nullptr;
    XJQAction* m_pActionViewStereo = nullptr;
    XJQAction* m_pActionViewSBSStereo = nullptr;
    XJQPopupMenu* m_pViewMenu = nullptr;
    XJQToolBar* m_pViewToolBar = nullptr;
    XJQToolBar* m_pViewportToolBar = nullptr;

    // Window menu.
    XJQAction* m_apWindowDockActions[4] = {};
    XJQAction* m_apWindowToolbarActions[8] = {};
    XJQActionGroup* m_pWindowToolbarsActGrp = nullptr;
    XJQAction* m_pActionWindowShowAllToolbars = nullptr;
    XJQAction* m_pActionWindowStatusbar = nullptr;
    XJQPopupMenu* m_pWindowMenu = nullptr;
    // One element per plot entry of the Window menu: its item id and its
    // plot's id (-1 for the separator in front of them).
    QList<int> m_plotEntryIDs;
    QList<int> m_plotEntryPlotIDs;

    // Help menu and reader menus.
    XJQActionGroup* m_pHelpActGrp = nullptr;
    XJQAction* m_pActionHelp = nullptr;
    XJQAction* m_pActionAbout = nullptr;
    XJQPopupMenu* m_pHelpMenu = nullptr;
    NGHelpLauncher* m_pHelpLauncher = nullptr;
    QList<NGReaderMenu*> m_readerMenus;
    int m_iNextReaderMenuItemID = 1000000;
};

// True when exactly one of the texts is null, or both are set and differ.
bool NGStringsDiffer(const char* a, const char* b);

#endif
