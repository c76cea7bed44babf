// The one Qt application of the program. It owns the engine instance
// (through its base), the notification hub, the settings, the command-line
// options, the recent-file lists, the 3D-mouse handler and the
// report-builder client, creates the managers in their fixed order, and
// turns Qt's events (custom events, X events, timer ticks, idle time) into
// engine and main-window work. Other classes reach it through the
// accessors of NGGlobals.h.
#ifndef NGAPPLICATION_H
#define NGAPPLICATION_H

#include "XJQApplication.h"

#include "XJOString.h"

#include <QString>

class NGCommandHandler;
class NGCommandLineOptions;
class NGCustomLegendsManager;
class NGMessageProxy;
class NGProject;
class NGSettings;
class NGUILink;
class NGUIPanes;
class NGViewCase;
class QTranslator;
class XJDataManager;
class XJDatabase;
class XJDisplayManager;
class XJFrameSetManager;
class XJQ3DConnexion3DMouseHandler;
class XJQRecentFileList;
class XJStringArray;
class XJQReporterClientInterface;
class XJUbyteArray;
class XJView;
class XJViewManager;

class NGApplication : public XJQApplication
{
    Q_OBJECT

  public:
    NGApplication(int& argc, char** argv);
    ~NGApplication() override;

    bool CreateManagers();
    // Ends the engine side: the command handler and the engine instance.
    void Close();
    // Hands the engine's view manager our Qt timer; needs the managers.
    bool InstallAnimationTimer();

    NGProject* GetProject() const { return m_pProject; }
    // The one current project: closing deletes it (nothing is saved);
    // creating makes a new one with NGProject::CreateNew, false (and no
    // project) when that fails.
    void CloseProject();
    bool CreateNewProject(bool createDefaults);
    NGCommandHandler* GetCommandHandler() const { return m_pCommandHandler; }
    NGUILink* GetUILink() const { return m_pUILink; }
    NGCommandLineOptions* GetCommandLineOptions() const { return m_pCommandLineOptions; }
    XJQRecentFileList* GetRecentFiles() const { return m_pRecentFiles; }
    XJQRecentFileList* GetRecentProjectFiles() const { return m_pRecentProjectFiles; }
    NGSettings* GetSettings() const { return m_pSettings; }
    NGCustomLegendsManager* GetCustomLegendsManager() const { return m_pCustomLegends; }
    XJString GetFileFilters() const { return m_sFileFilters; }
    // The data interfaces in their order (NGReaderRegistry.cpp): false when
    // one of the XJF or solver interfaces could not be registered.
    bool RegisterInterfaces();
    // Rebuilds the file dialogs' filter text; always true.
    bool UpdateFileFilters();
    XJString GetLanguage() const { return m_sLanguage; }
    void SetLanguage(const XJString& language) { m_sLanguage = language; }
    XJQ3DConnexion3DMouseHandler* Get3DMouseHandler() const { return m_p3DMouseHandler; }
    // Takes the handler (owned from here on) in place of the one made at
    // construction: one over another driver link, such as a test's.
    void Set3DMouseHandler(XJQ3DConnexion3DMouseHandler* handler);
    XJQReporterClientInterface* GetReporterClient() const { return m_pReporterClient; }
    QTranslator* GetResultTranslator() const { return m_pResultTranslator; }
    unsigned char GetReporterResponse() const { return m_uReporterResponse; }

    // Null until CreateManagers made the engine instance.
    XJDataManager* GetDataManager();
    XJDisplayManager* GetDisplayManager();
    XJViewManager* GetViewManager();
    XJFrameSetManager* GetFrameSetManager();
    XJView* GetActiveView();
    // The case the active view shows; null when none.
    NGViewCase* GetActiveViewCase();

    void GetSavedSize(int& width, int& height) const;
    void GetSavedPosition(int& x, int& y) const;
    bool IsSavedMaximized() const { return m_bSavedMaximized; }
    bool GetSavedWindowMaximized() const { return m_bSavedMaximized; }

    // The directory part of a file path; the QString forms store a
    // directory as it is.
    void SetCurrentDirectory(const XJString& filePath);
    void SetCurrentDirectory(const QString& directory);
    QString GetCurrentDirectory() const { return m_currentDirectory; }
    void SetExportDirectory(const XJString& filePath);
    void SetExportDirectory(const QString& directory);
    QString GetExportDirectory() const { return m_exportDirectory; }

    // Absolute and ending in "/". From CORVEXPELTA_HOME when it names an
    // existing path, else the working directory; unless forced, the
    // remembered one.
    XJString GetProgramDirectory(bool force);
    XJString GetProgramFilePath(const XJString& name);
    XJString GetUserDirectory() const { return XJString("~"); }
    // 0; a missing file is reported (with a box while interactive).
    int CheckProgramFile(const XJString& name);
    int CheckInstallationGuide();

    // The solver readers' ids: 1000 to 1999.
    static bool IsReaderInterfaceID(int id);
    static XJString GetParticleTraceTypeName(int type);
    static XJString Tr(const char* text);

    // Waits in the event loop until the report builder answers or the user
    // stops the wait; 255 when there is no answer.
    unsigned char WaitForReporterResponse();
    // A situation the builder sent for update, applied to the analysis it
    // came from and sent back; false when that failed.
    bool UpdateSituation(const XJString& name, const XJUbyteArray& package);

    // -- file opening (NGApplicationOpenFile.cpp) ------------------------------
    // Opens an analysis file into a new project with its default cases and
    // views; the active case takes the file's database. Modes other than 0
    // and 2 go straight to OpenAnalysisInNewProject. On failure the new
    // project is closed again.
    bool OpenFile(const XJString& path, int mode);
    bool OpenAnalysisInNewProject(const XJString& path, const XJString& password, int mode);
    // Every database of an XJFx archive into a new project, each case of
    // the archive in a view of its own.
    bool OpenXJFxWithCases(const XJString& path, const XJString& password);
    // Adds the file to the open project; the first case without a database
    // shows it when it has states. False without a project.
    bool OpenAnalysisFile(const XJString& path, const XJString& password, int mode);
    // Secondary files into the named database (blank: the active case's);
    // no result stays selected from before.
    bool OpenSecondaryFiles(const XJStringArray& paths, const XJString& databaseName);
    // Asks for the password of an encrypted archive; false when cancelled.
    // Tests put their own answer in place of the dialog (null: the dialog).
    using PasswordPrompt = bool (*)(const XJString& path, XJString* password);
    static void SetPasswordPrompt(PasswordPrompt prompt);
    // The analysis of a remote data server as the database "Remote
    // Analysis" in a new project (NGApplicationRemote.cpp); failures are
    // reported, and no database stays behind.
    bool OpenRemoteAnalysis(const XJString& host, unsigned short port);

    // XJQApplication hooks.
    bool x11EventFilter(void* xcbEvent) override;
    bool OnTimer() override;
    bool OnIdle(int step) override;
    bool IsIdleTriggerEvent(QEvent* event) override;

  public slots:
    void slotUpdateAnimation();
    void slotReporterCommandReceived(const XJString& command);
    void slotReporterResponseReceived(bool response);
    void slotReporterSituationReceived(const XJString& name, const XJUbyteArray& package);
    void slotReporterSituationReceivedForUpdate(const XJString& name, const XJUbyteArray& package);
    void slotReporterLaunched();
    void slotReporterExited();

  protected:
    void customEvent(QEvent* event) override;

  private:
    NGProject* m_pProject;
    NGCommandHandler* m_pCommandHandler;
    NGUILink* m_pUILink;
    NGCommandLineOptions* m_pCommandLineOptions;
    XJQRecentFileList* m_pRecentFiles;
    XJQRecentFileList* m_pRecentProjectFiles;
    QString m_currentDirectory;
    QString m_exportDirectory;
    NGSettings* m_pSettings;
    NGCustomLegendsManager* m_pCustomLegends;
    XJString m_sFileFilters;
    XJString m_sProgramDirectory;
    XJString m_sLanguage;
    XJQ3DConnexion3DMouseHandler* m_p3DMouseHandler;
    NGMessageProxy* m_pMessageProxy;
    XJQReporterClientInterface* m_pReporterClient;
    unsigned char m_uReporterResponse;
    int m_iSavedWidth;
    int m_iSavedHeight;
    int m_iSavedX;
    int m_iSavedY;
    bool m_bSavedMaximized;
    QTranslator* m_pResultTranslator;
    NGUIPanes* m_pPanes; // what the hub refreshes
};

#endif
