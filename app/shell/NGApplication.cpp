/*
 * Sets up, holds and takes down what the program runs on. The constructor makes the hub, the
 * settings and the recent-file lists without starting the engine; CreateManagers starts it and
 * puts the application's own managers into it; Close and the destructor undo both. The manager
 * accessors return null while there is no engine. Timer, idle, X11 and custom events enter through
 * the overridden handlers and go on to the 3D mouse handler, the main window or the base class.
 * Messages from the report builder arrive in slots, and its yes or no is left in
 * m_uReporterResponse, where WaitForReporterResponse picks it up.
 */
#include "NGApplication.h"

#include "NGDialogHooks.h"
#include "NGCMReporter.h"
#include "NGCommandHandler.h"
#include "NGCommandLineOptions.h"
#include "NGCustomEvents.h"
#include "NGCustomLegendsManager.h"
#include "NGDataManager.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGInfoHandler.h"
#include "NGMainWindow.h"
#include "NGMainWindowPanes.h"
#include "NGMessageProxy.h"
#include "NGObjectClass.h"
#include "NGOpenDatabaseFiles.h"
#include "NGPOParticleTrace.h"
#include "NGProject.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGUpdateAnimationTimerControl.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"

#include "XJQ3DMouse.h"
#include "XJQRecentFiles.h"
#include "XJQReporterClientInterface.h"
#include "XJQStatusBar.h"

#include "XJOArray.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODerivedObjects.h"
#include "XJODisplayManager.h"
#include "XJOOutputFile.h"
#include "XJOError.h"
#include "XJOPath.h"
#include "XJOStringArray.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace ng_application
{
const char* const kMakerName = "Brannic";
const char* const kDisplayName = "Corvex Pelta";
// Part of the settings path, which leaves out kVersionText: going from 10.3 to 10.4 there keeps
// the stored settings, while a change here makes the program look in another place.
const char* const kMajorVersion = "10";
const char* const kVersionText = "10.3";

// The hub's reach into the objects: views, cases, plots and curves are the
// project's classes, the others the active case's. A set shown or hidden
// changes what the case's cut planes and iso-surfaces cut through.
class HubObjects : public NGUILinkObjects
{
  public:
    bool RefreshProperty(int objectClassType, int propertyID) override
    {
        // Any bit in the third hex digit sends the class to the project: 0x100 goes to the global
        // manager, but 16 (0x10) and 4096 (0x1000) give 0 here and go to the active case.
        if (objectClassType & 0xf00)
        {
            NGGlobalOCManager* global = Global();
            if (!global)
                return false;
            global->RefreshProperty(objectClassType, propertyID);
            return true;
        }
        NGViewCase* viewCase = NGGetActiveViewCase();
        NGViewCaseOCManager* manager = viewCase ? viewCase->GetObjectClassManager() : nullptr;
        if (!manager)
            return false;
        manager->RefreshProperty(objectClassType, propertyID);
        if (objectClassType == 16 && propertyID == 100)
        {
            // Each of the three managers may be absent, so each is tested by itself; a case
            // without cut planes still has its iso-surfaces and cut surfaces touched.
            if (XJCutPlaneManager* cutPlanes = viewCase->GetCutPlaneManager())
                cutPlanes->Touch(-1);
            if (XJIsoSurfaceManager* isoSurfaces = viewCase->GetIsoSurfaceManager())
                isoSurfaces->Touch(-1);
            if (XJCutSurfaceManager* cutSurfaces = viewCase->GetCutSurfaceManager())
                cutSurfaces->Touch(-1);
        }
        return true;
    }
    // The two masks go to different owners: projectMask to the project's classes, caseMask to the
    // case shown in the given view, which need not be the active one. Either half is skipped
    // quietly when its manager is absent, as with a null view or one without frame sets.
    void RefreshClasses(int projectMask, XJView* view, int caseMask) override
    {
        if (NGGlobalOCManager* global = Global())
            global->RefreshClasses(projectMask);
        // A view shows its case as its first frame set.
        auto* viewCase = view && view->GetNumFrameSets() > 0
                             ? dynamic_cast<NGViewCase*>(view->GetFrameSet(0))
                             : nullptr;
        if (NGViewCaseOCManager* manager = viewCase ? viewCase->GetObjectClassManager() : nullptr)
            manager->RefreshClasses(caseMask);
    }
    bool UpdateLegends() override
    {
        NGViewCase* viewCase = NGGetActiveViewCase();
        if (!viewCase)
            return false;
        // False above means that there was no case to work on, not that a legend failed; the
        // results of these two calls are not looked at.
        viewCase->ApplyColorLegends();
        viewCase->UpdateColorLegends();
        return true;
    }

    // The box handle follows the selection. It is shown for exactly one selected object, and then
    // only if that is a particle trace of subtype 4 with box parameters; no selection, two
    // selected traces or another class hide it.
    void UpdateSeedHandle(NGObjectClass* paneClass) override
    {
        auto* view = dynamic_cast<NGView*>(NGGetActiveView());
        if (!view)
            return;
        const NGPOParticleTrace* box = nullptr;
        if (paneClass && paneClass->GetTypeID() == 4096 && paneClass->GetNumSelectedObjects() == 1)
        {
            const auto* trace = dynamic_cast<const NGPOParticleTrace*>(
                paneClass->GetPropertiesObject(paneClass->FindNextSelectedObject(0)));
            // Testing GetBoxParams here is what allows the pointer to be dereferenced further
            // down.
            if (trace && trace->GetClassSubType() == 4 && trace->GetBoxParams())
                box = trace;
        }
        if (!box)
        {
            view->SetBoxLocatorShown(false);
            return;
        }
        // The locator is set up and given its box before it is shown, so that it does not appear
        // with the box of an earlier trace.
        view->SetupBoxLocator();
        view->SetParticleTraceBox(*box->GetBoxParams());
        view->SetBoxLocatorShown(true);
    }

  private:
    static NGGlobalOCManager* Global()
    {
        NGProject* project = NGGetProject();
        return project ? project->GetGlobalOCManager() : nullptr;
    }
};

HubObjects& TheHubObjects()
{
    // Created on the first call and alive until the program ends, so the hub can hold its address
    // without owning it; the destructor of NGApplication has nothing to delete for it.
    static HubObjects objects;
    return objects;
}

// Qt 5's event type numbers of the events that are no user activity; the
// same numbers as the toolkit the program was designed on.
bool IsPassiveEventType(int type)
{
    // A list of exceptions: a number that is not in it counts as user activity, so an event type
    // added later triggers idle work unless it is entered here.
    return type == 1 || type == 5 || type == 10 || type == 11 || type == 12;
}

} // namespace ng_application

// argc is a reference because Qt removes the options it handles itself. The base class is
// constructed first, so the argument loop below already sees the reduced count.
// m_uReporterResponse starts at 255, meaning no answer yet, and the saved size at -1, meaning that
// none was stored.
NGApplication::NGApplication(int& argc, char** argv)
    : XJQApplication(argc, argv), m_pProject(nullptr), m_pCommandHandler(nullptr),
      m_pUILink(nullptr), m_pCommandLineOptions(nullptr), m_pRecentFiles(nullptr),
      m_pRecentProjectFiles(nullptr), m_pSettings(nullptr), m_pCustomLegends(nullptr),
      m_sFileFilters(""), m_sProgramDirectory(""), m_sLanguage(""), m_p3DMouseHandler(nullptr),
      m_pMessageProxy(nullptr), m_pReporterClient(nullptr), m_uReporterResponse(255),
      m_iSavedWidth(-1), m_iSavedHeight(-1), m_iSavedX(0), m_iSavedY(0), m_bSavedMaximized(false),
      m_pResultTranslator(nullptr), m_pPanes(nullptr)
{
    using namespace ng_application;
    m_pUILink = new NGUILink(false, true);
    m_pPanes = new NGMainWindowPanes;
    // The hub keeps pointers to the panes and the objects; the panes stay the property of this
    // class, which deletes them after the hub.
    m_pUILink->SetPanes(m_pPanes);
    m_pUILink->SetObjects(&ng_application::TheHubObjects());
    NGInstallDialogHooks();
    m_pCommandLineOptions = new NGCommandLineOptions;
    m_pRecentFiles = new XJQRecentFileList(4, 40);
    m_pRecentProjectFiles = new XJQRecentFileList(4, 40);
    m_pSettings =
        new NGSettings(XJString::Format("/%s/%s/%s/", kMakerName, kDisplayName, kMajorVersion));
    m_pSettings->MakeDefaultStore();
    m_pCustomLegends = new NGCustomLegendsManager;

    // What Qt left of the command line, the program name first.
    XJStringArray arguments;
    for (int i = 0; i < argc; ++i)
        arguments.Add(XJString(argv[i]));
    m_pCommandLineOptions->Parse(arguments);

    m_p3DMouseHandler = new XJQ3DConnexion3DMouseHandler(this, XJString(kDisplayName));

    SetKeyboardModifierMask(ShiftButton | ControlButton);
    m_bIdleProcessingEnabled = true;
    UpdateEventFilter();

    // The client is given the proxy, so the proxy is made first and, in the destructor, deleted
    // last.
    m_pMessageProxy = new NGMessageProxy;
    m_pReporterClient = new XJQReporterClientInterface(m_pMessageProxy);
    connect(m_pReporterClient, &XJQReporterClientInterface::signalReporterCommandReceived, this,
            &NGApplication::slotReporterCommandReceived);
    connect(m_pReporterClient, &XJQReporterClientInterface::signalReporterResponseReceived, this,
            &NGApplication::slotReporterResponseReceived);
    connect(m_pReporterClient, &XJQReporterClientInterface::signalReporterSituationReceived, this,
            &NGApplication::slotReporterSituationReceived);
    connect(m_pReporterClient,
            &XJQReporterClientInterface::signalReporterSituationReceivedForUpdate, this,
            &NGApplication::slotReporterSituationReceivedForUpdate);
    connect(m_pReporterClient, &XJQReporterClientInterface::signalReporterLaunched, this,
            &NGApplication::slotReporterLaunched);
    connect(m_pReporterClient, &XJQReporterClientInterface::signalReporterExited, this,
            &NGApplication::slotReporterExited);
}

// Works in the reverse order of use: whatever holds a pointer to another object goes before that
// object. Close is called only if an engine still exists, so an earlier explicit Close does no
// harm.
NGApplication::~NGApplication()
{
    // The engine's info handler reports to the hub: the engine goes first.
    if (GetAPIInstance())
        Close();
    delete m_pUILink;
    m_pUILink = nullptr;
    delete m_pPanes;
    m_pPanes = nullptr;
    delete m_pCommandLineOptions;
    m_pCommandLineOptions = nullptr;
    delete m_pRecentFiles;
    m_pRecentFiles = nullptr;
    delete m_pRecentProjectFiles;
    m_pRecentProjectFiles = nullptr;
    // Writes the settings file.
    delete m_pSettings;
    m_pSettings = nullptr;
    delete m_pCustomLegends;
    m_pCustomLegends = nullptr;
    delete m_p3DMouseHandler;
    m_p3DMouseHandler = nullptr;
    delete m_pReporterClient;
    m_pReporterClient = nullptr;
    delete m_pMessageProxy;
    m_pMessageProxy = nullptr;
    delete m_pResultTranslator;
    m_pResultTranslator = nullptr;
}

// The data manager, the view managers and the reader registry join here as
// they are built; until then those steps are absent.
bool NGApplication::CreateManagers()
{
    // The order of the steps matters: the info handler is set first so that later steps can report
    // through the hub, and the data manager is in place before the readers are registered. A
    // failing step returns at once and undoes nothing; the engine started here is then taken down
    // by Close, at the latest from the destructor.
    if (!InitAPI())
        return false;
    XJCorvexAPIInstance* instance = GetAPIInstance();
    // Stored before anything else asks for it: GetProgramDirectory does not store its result
    // itself, so without this each call would read the environment and print its warnings again.
    m_sProgramDirectory = GetProgramDirectory(false);
    instance->SetAppName(XJString(ng_application::kDisplayName));

    NGInfoHandler* infoHandler = new (std::nothrow) NGInfoHandler(m_pUILink);
    if (!infoHandler)
        return XJAllocationError("NGApplication::CreateManagers", __FILE__, __LINE__);
    instance->SetInfoHandler(infoHandler);

    // The application's views: its view manager replaces the engine's.
    {
        XJDisplayManager* display = instance->GetDisplayManager();
        // A missing display manager gives null here as well, and so ends in the same error return
        // as a failed allocation.
        NGViewManager* views = display ? new (std::nothrow) NGViewManager(display) : nullptr;
        if (!views)
            return XJAllocationError("NGApplication::CreateManagers", __FILE__, __LINE__);
        display->SetViewManager(views);
    }

    m_pCommandHandler = new (std::nothrow) NGCommandHandler(instance);
    if (!m_pCommandHandler)
        return XJAllocationError("NGApplication::CreateManagers", __FILE__, __LINE__);
    if (!m_pCommandHandler->Init())
        return false;

    m_pCustomLegends->ReadFromFile();

    // The view cases: our frame-set manager replaces the engine's, so the
    // engine reaches every case through it.
    {
        XJDisplayManager* display = instance->GetDisplayManager();
        if (!display)
            return false;
        NGViewCaseManager* viewCases = new (std::nothrow) NGViewCaseManager(display);
        if (!viewCases)
            return XJAllocationError("NGApplication::CreateManagers", __FILE__, __LINE__);
        display->SetFrameSetManager(viewCases);
    }

    // Our data manager makes application databases; the readers, in the
    // order files are offered to them, and the file dialogs' filter text
    // built from them.
    {
        NGDataManager* data = new (std::nothrow) NGDataManager(instance);
        if (!data)
            return XJAllocationError("NGApplication::CreateManagers", __FILE__, __LINE__);
        instance->SetDataManager(data);
    }
    // Every writer of a file a user names, the engine's too, asks whether
    // an open database reads it before it writes.
    XJSetOutputGuard(&NGFileInUseRefusal);
    if (!RegisterInterfaces())
        return false;
    UpdateFileFilters();

    // From here on the engine's allocation and debug errors are not traced:
    // its framed messages are for developers, the user gets the command's
    // own error.
    XJSetErrorLogEnabled(false);
    XJTraceEnabled = false;

    // Looks for a file named after the language, "ResultTranslation_de" for "de", in the program
    // directory. Not finding one is no failure: the translator is dropped, the member is left as
    // it was and the method still returns true.
    QTranslator* translator = new QTranslator;
    if (translator->load(QStringLiteral("ResultTranslation_") + QString::fromLatin1(~m_sLanguage),
                         QString::fromLocal8Bit(~m_sProgramDirectory)))
        m_pResultTranslator = translator;
    else
        delete translator;
    return true;
}

void NGApplication::Close()
{
    // The project goes while the engine and the command handler still exist. The handler was built
    // on the engine instance and therefore goes before CloseAPI.
    CloseProject();
    // The guard asks the data manager, which goes with the engine.
    XJSetOutputGuard(nullptr);
    delete m_pCommandHandler;
    m_pCommandHandler = nullptr;
    CloseAPI();
    // Remembered for the engine that ran; the next CreateManagers asks again.
    m_sProgramDirectory = "";
}

// Needs the view manager that CreateManagers installs and returns false without one. The timer
// control is told its application before the view manager gets it, so no tick can find it half set
// up; this class keeps no pointer to it.
bool NGApplication::InstallAnimationTimer()
{
    XJViewManager* views = GetViewManager();
    if (!views)
        return false;
    auto* timer = new (std::nothrow) NGUpdateAnimationTimerControl(GetAPIInstance());
    if (!timer)
        return XJAllocationError("NGApplication::InstallAnimationTimer", __FILE__, __LINE__);
    timer->SetApplication(this);
    views->SetTimerControl(timer);
    return true;
}

XJDataManager* NGApplication::GetDataManager()
{
    XJCorvexAPIInstance* instance = GetAPIInstance();
    return instance ? instance->GetDataManager() : nullptr;
}

XJDisplayManager* NGApplication::GetDisplayManager()
{
    XJCorvexAPIInstance* instance = GetAPIInstance();
    return instance ? instance->GetDisplayManager() : nullptr;
}

XJViewManager* NGApplication::GetViewManager()
{
    XJDisplayManager* display = GetDisplayManager();
    // Every link of the chain from instance to display to view manager may be null, so callers can
    // ask at any time but must test the result.
    return display ? display->GetViewManager() : nullptr;
}

XJFrameSetManager* NGApplication::GetFrameSetManager()
{
    XJDisplayManager* display = GetDisplayManager();
    return display ? display->GetFrameSetManager() : nullptr;
}

XJView* NGApplication::GetActiveView()
{
    XJViewManager* views = GetViewManager();
    return views ? views->GetCurrentView() : nullptr;
}

NGViewCase* NGApplication::GetActiveViewCase()
{
    NGViewManager* views = NGGetAppViewManager();
    // The cast also gives null when the active case is not of the application's own class, so null
    // does not prove that no case is active.
    return views ? dynamic_cast<NGViewCase*>(views->GetActiveViewCase()) : nullptr;
}

// The size is -1 by -1 until slotReporterLaunched has stored one.
void NGApplication::GetSavedSize(int& width, int& height) const
{
    width = m_iSavedWidth;
    height = m_iSavedHeight;
}

void NGApplication::GetSavedPosition(int& x, int& y) const
{
    x = m_iSavedX;
    y = m_iSavedY;
}

// This overload takes the path of a file and keeps its directory part, while the QString one takes
// the directory itself. Passing a directory as an XJString can therefore lose its last component.
// The export pair works the same way.
void NGApplication::SetCurrentDirectory(const XJString& filePath)
{
    m_currentDirectory = QString::fromLocal8Bit(~XJFileGetDirectory(filePath, false));
}

void NGApplication::SetCurrentDirectory(const QString& directory)
{
    m_currentDirectory = directory;
}

void NGApplication::SetExportDirectory(const XJString& filePath)
{
    m_exportDirectory = QString::fromLocal8Bit(~XJFileGetDirectory(filePath, false));
}

void NGApplication::SetExportDirectory(const QString& directory)
{
    m_exportDirectory = directory;
}

XJString NGApplication::GetProgramDirectory(bool force)
{
    // With force the stored directory is passed over and worked out afresh, but the new result is
    // not stored: later calls without force still get the old one.
    if (!force && !m_sProgramDirectory.IsBlank())
        return m_sProgramDirectory;
    XJString directory("./");
    const char* home = std::getenv("CORVEXPELTA_HOME");
    if (home)
    {
        // An unusable path is reported and then ignored, so the directory stays "./" and startup
        // goes on from the working directory.
        if (XJFileCheckAccess(XJString(home), 3))
            directory = XJString(home) + "/";
        else
            std::fprintf(stderr,
                         "\nError: The CORVEXPELTA_HOME environment variable is defined but the "
                         "path [%s] is invalid!\nPlease define it to where the Corvex Pelta "
                         "installation resides",
                         home);
    }
    else
    {
        std::fprintf(stderr, "\nWarning: The CORVEXPELTA_HOME environment variable is not "
                             "defined.");
        std::fprintf(stderr, "\n         Please define it to where the Corvex Pelta "
                             "installation resides.\n\n");
    }
    // Makes the result absolute, so that it stays valid if the working directory changes later.
    // With a working directory of /work, "pelta/" becomes "/work/pelta/" and the default "./"
    // becomes "/work/./".
    if (!directory.StartsWith(XJString("/")))
    {
        XJString working;
        XJFileGetCurrentDirectory(working);
        directory = working + "/" + directory;
    }
    return directory;
}

XJString NGApplication::GetProgramFilePath(const XJString& name)
{
    // Joined without a separator, since both ways of forming the directory end it with a slash.
    return GetProgramDirectory(false) + name;
}

int NGApplication::CheckProgramFile(const XJString& name)
{
    if (XJFileCheckAccess(GetProgramFilePath(name), 3))
        return 0;
    const XJString text =
        XJString::Format("Can't find the file '%s' in the program directory.", ~name);
    if (m_pUILink)
        m_pUILink->WriteToMessageWindow(text, XJString(""), nullptr, nullptr);
    // The message window gets the text in either mode; the box waits for a click and would block a
    // run without a user, so it needs an interactive hub.
    if (m_pUILink && m_pUILink->IsInteractive())
        QMessageBox::critical(nullptr, QString::fromLatin1(ng_application::kDisplayName),
                              QString::fromLocal8Bit(~text));
    return 0;
}

int NGApplication::CheckInstallationGuide()
{
    return CheckProgramFile(XJString::Format("%s Installation Guide %s.pdf",
                                             ng_application::kDisplayName,
                                             ng_application::kVersionText));
}

bool NGApplication::IsReaderInterfaceID(int id)
{
    // Both ends belong to the range: 1000 and 1999 are reader numbers, 999 and 2000 are not.
    return id >= 1000 && id <= 1999;
}

XJString NGApplication::GetParticleTraceTypeName(int type)
{
    // The numbers are no unbroken series: 3 falls through to "Unknown". 4 is the subtype
    // UpdateSeedHandle tests for before it shows the box handle.
    switch (type)
    {
    case 1:
        return Tr("Single");
    case 2:
        return Tr("Rectangle");
    case 4:
        return Tr("Box");
    default:
        return Tr("Unknown");
    }
}

XJString NGApplication::Tr(const char* text)
{
    // The text is looked up in the "NGApplication" context, so translations must be filed under
    // that name. The result is in the local 8-bit encoding, which call sites turn back with
    // fromLocal8Bit.
    return XJString(QCoreApplication::translate("NGApplication", text).toLocal8Bit().constData());
}

// Returns 1 for yes, 0 for no and 255 if the wait was stopped or could not be offered to the user.
// Callers must treat 255 as a case of its own, as it would pass for true in a plain test.
unsigned char NGApplication::WaitForReporterResponse()
{
    // Drops any answer that is already there. A caller that sends a question must therefore come
    // here before the event loop runs again, or the answer is lost and the wait goes on until it
    // is stopped.
    m_uReporterResponse = 255;
    XJQBusyOperation busy(true, false, true, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (;;)
    {
        if (m_uReporterResponse != 255)
            return m_uReporterResponse;
        // Without a status bar nobody could stop the wait: give up at once
        // rather than hang.
        XJProgress* progress = busy.GetProgress();
        if (!progress || XJProgress::IsCancelled(progress))
            return m_uReporterResponse;
        // The cancel check ran the event loop too and may have taken the
        // answer.
        if (m_uReporterResponse != 255)
            return m_uReporterResponse;
        // Sleeps until the next event (the answer, the stop button): asking
        // again and again kept a processor busy for the whole wait.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool NGApplication::x11EventFilter(void* xcbEvent)
{
    // The 3D mouse sees the event first; true means that it was used up and Qt does not get it. A
    // disabled or absent handler leaves all events to the base class.
    if (m_p3DMouseHandler && m_p3DMouseHandler->IsEnabled() &&
        m_p3DMouseHandler->HandleX11Event(xcbEvent))
        return true;
    return XJQApplication::x11EventFilter(xcbEvent);
}

bool NGApplication::OnTimer()
{
    // A command file runs without time passing for a running animation: its
    // frame stays where the file found it, so that a pick or an export in the
    // file meets the same frame on every run. The ticks go on afterwards.
    if (m_pCommandHandler && m_pCommandHandler->GetCommandFileDepth() > 0)
    {
        XJViewManager* views = GetViewManager();
        // Sets the timer again although nothing was advanced; without it a running animation could
        // stand still after the command file has ended.
        if (XJTimerControl* timer = views ? views->GetTimerControl() : nullptr)
            timer->SetTimer(true);
        return false;
    }
    // The main window's animation controls follow a change once it exists.
    return XJQApplication::OnTimer();
}

bool NGApplication::OnIdle(int step)
{
    // There may be no main window yet, or none any more; idle work is then reported as not done.
    NGMainWindow* window = NGGetMainWindow();
    return window && window->OnIdle(step);
}

bool NGApplication::IsIdleTriggerEvent(QEvent* event)
{
    return event && !ng_application::IsPassiveEventType(int(event->type()));
}

void NGApplication::customEvent(QEvent* event)
{
    const int type = int(event->type());
    if (type == kNGEventLeaveFullScreen)
    {
        NGMainWindow* window = NGGetMainWindow();
        // The event may arrive after full screen has already been left, so the state is checked
        // again before switching.
        if (window && window->IsFullScreen())
            window->SetFullScreen(false, false);
        return;
    }
    // The handler reads the fields of its own event classes: an event that
    // only carries one of their numbers is none of them.
    const bool mouseEvent =
        (type == XJQ3DConnexion3DMouseMotionEvent::kType &&
         dynamic_cast<XJQ3DConnexion3DMouseMotionEvent*>(event)) ||
        (type == XJQ3DConnexion3DMouseButtonEvent::kType &&
         dynamic_cast<XJQ3DConnexion3DMouseButtonEvent*>(event));
    if (!mouseEvent || !m_p3DMouseHandler || !m_p3DMouseHandler->IsEnabled())
        return;
    XJView* view = GetActiveView();
    // Motion that does not change the view ends here, without syncing or redrawing.
    if (!view || !m_p3DMouseHandler->ApplyToView(event, view))
        return;
    NGViewManager* views = NGGetAppViewManager();
    auto* linked = dynamic_cast<NGView*>(view);
    // Linked views are brought into line before the redraw is requested, and only if linking is on
    // and the view is of the application's class.
    if (views && linked && views->IsViewLinkingOn())
        views->SyncLinkedViews(linked);
    view->RequestRedraw(true);
}

// Takes over ownership: the old handler is deleted here and the new one in the destructor. Without
// the test for the same pointer, setting the current handler again would delete it and keep a
// dangling pointer. Null is allowed, as the event handlers test for it.
void NGApplication::Set3DMouseHandler(XJQ3DConnexion3DMouseHandler* handler)
{
    if (handler == m_p3DMouseHandler)
        return;
    delete m_p3DMouseHandler;
    m_p3DMouseHandler = handler;
}

void NGApplication::slotUpdateAnimation()
{
    OnTimer();
}

void NGApplication::slotReporterCommandReceived(const XJString& command)
{
    // Into the command log, so that running the log hands the text back to
    // the report builder through the "reporter" command.
    if (m_pCommandHandler)
        m_pCommandHandler->LogReporterCommand(command);
}

void NGApplication::slotReporterResponseReceived(bool response)
{
    // Any value other than 255 ends the loop in WaitForReporterResponse, which sees it after the
    // event pass that ran this slot.
    m_uReporterResponse = response ? 1 : 0;
}

void NGApplication::slotReporterSituationReceived(const XJString& name,
                                                  const XJUbyteArray& package)
{
    NGOpenReporterSituation(name, package);
}

void NGApplication::slotReporterSituationReceivedForUpdate(const XJString& name,
                                                           const XJUbyteArray& package)
{
    // Only a failed update is answered from here, so that the report builder is not left waiting
    // for a package that will not come.
    if (!UpdateSituation(name, package) && m_pReporterClient)
        m_pReporterClient->SendSituationUpdateResponse(false, nullptr);
}

bool NGApplication::UpdateSituation(const XJString& name, const XJUbyteArray& package)
{
    return NGUpdateReporterSituation(name, package);
}

void NGApplication::slotReporterLaunched()
{
    QWidget* window = mainWidget();
    if (!window)
        return;
    // Must be read before showNormal, which clears the maximized state and changes the size. width
    // and height leave out the window frame, as resize does, while x and y include it, as move
    // does, so the values can be put back unchanged.
    m_iSavedWidth = window->width();
    m_iSavedHeight = window->height();
    m_iSavedX = window->x();
    m_iSavedY = window->y();
    m_bSavedMaximized = window->isMaximized();
    window->showNormal();
    const QRect available = QApplication::desktop()->availableGeometry(window);
    const int frameWidth = window->frameGeometry().width() - window->width();
    const int frameHeight = window->frameGeometry().height() - window->height();
    // The frame is subtracted because resize sets the inner size. With 1921 pixels available and a
    // frame 10 wide, 0.7 * 1921 = 1344.7 is cut to 1344 and the inner width becomes 1334; the rest
    // of the screen's width stays free beside the window.
    window->resize(int(0.7 * available.width()) - frameWidth, available.height() - frameHeight);
    window->move(0, 0);
}

void NGApplication::slotReporterExited()
{
    QWidget* window = mainWidget();
    if (!window)
        return;
    // A window that was maximized is maximized again without using the stored numbers, which then
    // describe the maximized size. Otherwise the size and position stored by slotReporterLaunched
    // are put back, so that slot must have run first.
    if (m_bSavedMaximized)
    {
        window->showMaximized();
        return;
    }
    window->resize(m_iSavedWidth, m_iSavedHeight);
    window->move(m_iSavedX, m_iSavedY);
}
