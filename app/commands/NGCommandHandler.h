// The application's command handler: matches a command line (through the
// engine base), prepares its parameters, expands its variables, checks the
// first parameter, runs the operation its table record names (in one of
// the 23 modules) and reports through the notification hub. It owns the log hooks and the
// stop-on-error, suppress-error-dialog and exit-on-error switches.
#ifndef NGCOMMANDHANDLER_H
#define NGCOMMANDHANDLER_H

#include "NGCMAnimation.h"
#include "NGCMAnnotation.h"
#include "NGCMCurve.h"
#include "NGCMCutplane.h"
#include "NGCMDatabase.h"
#include "NGCMDisplacement.h"
#include "NGCMExport.h"
#include "NGCMGlobal.h"
#include "NGCMImport.h"
#include "NGCMInternal.h"
#include "NGCMIsosurface.h"
#include "NGCMIsovolume.h"
#include "NGCMPart.h"
#include "NGCMParticleTrace.h"
#include "NGCMPlot.h"
#include "NGCMProject.h"
#include "NGCMResult.h"
#include "NGCMScalar.h"
#include "NGCMSelection.h"
#include "NGCMSet.h"
#include "NGCMVector.h"
#include "NGCMView.h"
#include "NGCMViewcase.h"

#include "XJOCommandHandlerBase.h"

class NGCommandItem;
class NGCommandTable;
class XJParamParser;

class NGCommandHandler : public XJCommandHandlerBase
{
  public:
    // Command files started by command files: deeper than this is refused.
    enum
    {
        kMaxCommandFileDepth = 32
    };

    explicit NGCommandHandler(XJCorvexAPIInstance* instance);
    ~NGCommandHandler() override;

    bool Init();
    bool IsInitialised() const { return m_bInitialised; }

    unsigned int Execute(const XJString& line, XJCommandItem* item,
                         const XJString& argumentText) override;
    unsigned int ExecuteCommand(NGCommandItem* item, XJParamParser& parser);
    unsigned int ExecuteObjectClassCommand(NGCommandItem* item, XJParamParser& parser, bool all);
    unsigned int ExecuteCommandFile(const XJString& fileName, int passCount) override;
    unsigned int ExecuteCommandLine(XJString& line) override;
    int ParseCommand(const XJString& text, XJString& commandWord, XJString* argumentText) override;
    // "database add" and "export xjfx" take a password: it is shown as
    // "********" wherever the line is echoed.
    XJString MaskSecrets(const XJString& line) override;
    void CommandFileStopped(const XJString& fileName, int lineNumber,
                            unsigned int status) override;
    // The arguments with the zero-based field replaced by the placeholder;
    // separators inside double quotes do not count. Unchanged when the
    // field is absent or blank.
    static XJString MaskArgumentField(const XJString& arguments, int field);
    bool CloseLogFile() override;
    void LogCommand(const XJString& argumentText) override;
    void PostMessage(int type, const XJString& text) override;
    void ReportCommandError(const XJString& text, const XJString& details,
                            const XJError* error) override;

    NGCommandTable* GetCommandTable() const;
    // False after "Cannot execute command, no project loaded".
    bool RequireProject();

    void SetSuppressErrorDialog(bool on) { m_bSuppressErrorDialog = on; }
    bool GetSuppressErrorDialog() const { return m_bSuppressErrorDialog; }
    void SetExitOnError(bool on) { m_bExitOnError = on; }
    bool GetExitOnError() const { return m_bExitOnError; }

    // Eye point, reference point and up vector, and the zoom.
    void SetPendingNavigationLog(const float navigation[9], float zoom);
    void FlushPendingNavigationLog();
    bool IsNavigationPending() const { return m_bNavigationPending; }
    // For a command whose own log line brings the views where they are.
    void DropPendingNavigationLog() { m_bNavigationPending = false; }
    void LogReporterCommand(const XJString& text);
    void LogTransvalorCommand(const XJString& text);

    void ShowMessage(int kind, const XJString& text) { PostMessage(kind, text); }
    void ReportError(const XJString& text, const XJString& details, const XJError* error)
    {
        ReportCommandError(text, details, error);
    }

    NGCMGlobal& GetGlobalModule() { return m_global; }
    // Opening a file runs these modules' commands directly.
    NGCMProject& GetProjectModule() { return m_project; }
    NGCMDatabase& GetDatabaseModule() { return m_database; }
    NGCMViewcase& GetViewcaseModule() { return m_viewcase; }
    // The workspace trees run these directly, with exact names.
    NGCMView& GetViewModule() { return m_view; }
    NGCMResult& GetResultModule() { return m_result; }
    NGCMAnnotation& GetAnnotationModule() { return m_annotation; }
    NGCMCutplane& GetCutplaneModule() { return m_cutplane; }
    NGCMIsosurface& GetIsosurfaceModule() { return m_isosurface; }
    NGCMIsovolume& GetIsovolumeModule() { return m_isovolume; }
    NGCMParticleTrace& GetParticleTraceModule() { return m_particleTrace; }
    // The main window's menus and the view's context menu run these.
    NGCMPart& GetPartModule() { return m_part; }
    NGCMSet& GetSetModule() { return m_set; }
    NGCMScalar& GetScalarModule() { return m_scalar; }
    // The plot windows and the derived-curve dialog run these.
    NGCMPlot& GetPlotModule() { return m_plot; }
    NGCMCurve& GetCurveModule() { return m_curve; }
    NGCMVector& GetVectorModule() { return m_vector; }
    // The command table's operations, the animation set-up dialogs and the
    // File menu's animation export reach the rest through these.
    NGCMDisplacement& GetDisplacementModule() { return m_displacement; }
    NGCMExport& GetExportModule() { return m_export; }
    NGCMImport& GetImportModule() { return m_import; }
    NGCMSelection& GetSelectionModule() { return m_selection; }
    NGCMAnimation& GetAnimationModule() { return m_animation; }
    NGCMInternal& GetInternalModule() { return m_internal; }
    int GetCommandFileDepth() const { return m_iCommandFileDepth; }

  private:
    void WriteLogText(const XJString& text);

    NGCMProject m_project;
    NGCMDatabase m_database;
    NGCMPlot m_plot;
    NGCMCurve m_curve;
    NGCMView m_view;
    NGCMViewcase m_viewcase;
    NGCMResult m_result;
    NGCMScalar m_scalar;
    NGCMVector m_vector;
    NGCMDisplacement m_displacement;
    NGCMPart m_part;
    NGCMCutplane m_cutplane;
    NGCMIsosurface m_isosurface;
    NGCMIsovolume m_isovolume;
    NGCMParticleTrace m_particleTrace;
    NGCMSet m_set;
    NGCMAnnotation m_annotation;
    NGCMExport m_export;
    NGCMImport m_import;
    NGCMGlobal m_global;
    NGCMSelection m_selection;
    NGCMAnimation m_animation;
    NGCMInternal m_internal;

    bool m_bInitialised;
    bool m_bParseWithoutAvailabilityFilter;
    float m_navigation[9];
    float m_fPendingZoom;
    bool m_bNavigationPending;
    bool m_bSuppressErrorDialog;
    bool m_bExitOnError;
    // Errors reported so far: a command that failed without reporting one
    // still has its parameter error to show.
    unsigned m_uErrorsReported = 0;
    bool m_bEndingOnError; // exit-on-error fired inside the running command file
    int m_iCommandFileDepth;
};

#endif
