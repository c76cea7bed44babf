/*
 * Carries out the view commands: it creates, deletes and activates views, assigns cases to them,
 * moves their cameras and sets logo and stereo drawing. A typical command opens a scope with its
 * command id, finds the view it acts on, changes it, tells the UI link, then logs the command and
 * prints a message. Names are turned into object ids by the helpers in the namespace, which
 * refresh the view objects first, so a match reflects the current titles. Camera commands end by
 * passing the new camera on to the linked views. Viewport layout and quad-buffer stereo go through
 * two handlers that are shared by all instances and have to be registered beforehand.
 */
#include "NGCMView.h"

#include "NGCommandIds.h"
#include "NGCMImport.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectNames.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJODrawContext.h"
#include "XJOFrameSetManager.h"
#include "XJONavigation.h"
#include "XJOSideBySideStereo.h"
#include "XJOViewManager.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace ng_cm_view
{
// Stays null until SetViewportLayoutHandler is called, so it has to be tested before each use.
void (*s_layoutHandler)(int) = nullptr;
// The returned bool says whether stereo is now active. While this is null, StereoEnable treats a
// request for stereo as failed.
bool (*s_stereoHandler)(bool) = nullptr;

// Compared with a class's type id and also passed to the UI link, so it has to stay equal to the
// number the NGCMView constructor stores.
const int kViewKind = 256;
const int kCaseKind = 512;
// The index is the position number that LogoPosition returns and LogoDraw takes and logs.
// Reordering the entries would change what the numbers mean.
const char* const kLogoPositions[] = {"TL", "BL", "TR", "BR", "FS"};

// One object per view in the view class, named after the view's title,
// which is what the commands match.
void SyncViewObjects();
int MatchObject(const NGObjectClass* objectClass, const XJString& text, bool partial, int* count);

// Returns the id of the view, not its index in the class, so the result can go straight to
// FindViewByID.
int MatchView(const XJString& text, bool partial, int* count)
{
    return MatchObject(NGGetGlobalObjectClass(kViewKind), text, partial, count);
}

void SyncViewObjects()
{
    NGGlobalOCManager* global = NGGetGlobalOCManager();
    if (!global)
        return;
    // This has to come before the renaming loop, which only walks the objects that the class holds
    // by then.
    global->SyncViewsAndViewCases(true);
    NGObjectClass* viewClass = NGGetGlobalObjectClass(kViewKind);
    XJViewManager* views = NGGetAppViewManager();
    // The null tests sit in the loop condition: without a view class or a view manager the loop
    // body never runs.
    for (int i = 0; viewClass && views && i < viewClass->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* object = viewClass->GetPropertiesObject(i);
        // An object whose id belongs to no view keeps the name it had.
        if (const XJView* view = views->FindViewByID(object->GetID()))
            object->SetName(view->GetTitle());
    }
}

// The first object of the class whose name matches, -1 when none; several
// matches are counted into count.
int MatchObject(const NGObjectClass* objectClass, const XJString& text, bool partial, int* count)
{
    *count = 0;
    // A missing class looks the same to the caller as no match: count is 0 and the result is -1.
    if (!objectClass)
        return -1;
    // Titles are copied into the view objects just before matching, so a view renamed since the
    // last command is found under its new title. Case objects are matched by the names they
    // already carry.
    if (objectClass->GetTypeID() == kViewKind)
        SyncViewObjects();
    // Filled in object order without gaps, so an index into names is also an index into the class.
    // The return at the end relies on this.
    XJStringArray names;
    for (int i = 0; i < objectClass->GetNumPropertiesObjects(); ++i)
        names.Add(objectClass->GetPropertiesObject(i)->GetName());
    XJIntArray matches;
    // A partial search leaves the comparison to NGMatchObjectNames, while the other branch accepts
    // whole names only. Both fill matches with indices.
    if (partial)
        NGMatchObjectNames(names, text, true, matches);
    else
        for (int i = 0; i < names.GetNumItems(); ++i)
            if (names[i] == text)
                matches.Add(i);
    *count = matches.GetNumItems();
    // With matches at indices 2 and 5, count becomes 2 and the id of object 2 is returned. The
    // caller decides whether more than one match is a warning or an error.
    return *count > 0 ? objectClass->GetPropertiesObject(matches[0])->GetID() : -1;
}

// Resolves a three-state argument against the present setting: 255 flips it, 0 means off and other
// values mean on. With current true, 255 gives false and 1 gives true.
bool Toggled(XJTristate value, bool current)
{
    return value == 255 ? !current : value != 0;
}
} // namespace ng_cm_view

NGCMView::NGCMView()
{
    SetClassName("NGCMView");
    m_iObjectClassType = 256;
}

NGCMView::~NGCMView() = default;

// The pointer is kept for the whole program, not per module object, so a later call replaces the
// earlier handler for everyone. Passing null disconnects it.
void NGCMView::SetViewportLayoutHandler(void (*handler)(int))
{
    ng_cm_view::s_layoutHandler = handler;
}

// Works without a project, because the linking flag belongs to the view manager and not to a view
// or a case.
unsigned int NGCMView::Syncnav(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdViewSyncnav);
    auto* views = dynamic_cast<NGViewManager*>(GetViewManager());
    if (!views)
        return XJCommandHandlerBase::kStatusError;
    const bool value = ng_cm_view::Toggled(on, views->IsViewLinkingOn());
    views->SetViewLinking(value);
    // Switching linking on brings the other views into line with the active one at once, instead
    // of waiting for the next camera change. Switching it off moves no view.
    if (value)
        if (NGView* active = dynamic_cast<NGView*>(GetActiveView(true)))
            views->SyncLinkedViews(active);
    LogCommandOnOff(value);
    PrintInfo("Synchronous Navigation %s", value ? "enabled." : "disabled");
    return XJCommandHandlerBase::kStatusSuccess;
}

// The flag is held by the view manager, so it is one setting for the application, unlike
// continuous picking and spin, which are set on the active view.
unsigned int NGCMView::Objsel(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdViewObjsel);
    auto* views = dynamic_cast<NGViewManager*>(GetViewManager());
    if (!views)
        return XJCommandHandlerBase::kStatusError;
    const bool value = ng_cm_view::Toggled(on, views->IsObjectSelection());
    views->SetObjectSelection(value);
    LogCommandOnOff(value);
    return PrintInfo("Object selection %s", value ? "enabled" : "disabled");
}

unsigned int NGCMView::Continouspicking(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdViewContinouspicking);
    auto* view = dynamic_cast<NGView*>(GetActiveView(false));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    // The present state is read from the active view, so a toggle depends on which view is active.
    const bool value = ng_cm_view::Toggled(on, view->IsContinousPicking());
    view->SetContinousPicking(value);
    LogCommandOnOff(value);
    return PrintInfo("Continuous picking is %s", value ? "enabled" : "disabled");
}

unsigned int NGCMView::Spin(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdViewSpin);
    auto* view = dynamic_cast<NGView*>(GetActiveView(false));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    const bool value = ng_cm_view::Toggled(on, view->IsSpinning());
    view->SetSpin(value);
    LogCommandOnOff(value);
    return PrintInfo("Spin %s", value ? "enabled." : "disabled");
}

// Maps the layout text to the code the layout handler expects, ignoring case and surrounding
// blanks: " 2V " becomes "2v" and gives 2. The codes are not consecutive, so they can't be
// computed from the table index. 0 is reserved for text that names no layout.
int NGCMView::ViewportLayoutCode(const XJString& text)
{
    XJString key(text);
    key.Trim();
    key.MakeLower();
    const struct
    {
        const char* text;
        int code;
    } codes[] = {{"1", 1}, {"2v", 2}, {"2h", 3}, {"3v", 4}, {"3h", 6}, {"4", 8}};
    for (const auto& c : codes)
        if (key == XJString(c.text))
            return c.code;
    return 0;
}

unsigned int NGCMView::Viewportcfg(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdViewViewportcfg);
    const int code = ViewportLayoutCode(text);
    // A text that is none of the layouts would change nothing and still say
    // it had set it.
    if (code == 0)
        return ReportError("Illegal viewport configuration \"%s\": use 1, 2h, 2v, 3h, 3v or 4",
                           ~text);
    if (ng_cm_view::s_layoutHandler)
        ng_cm_view::s_layoutHandler(code);
    // The redraw has to follow the handler, so that the views are drawn in the new arrangement.
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    LogCommandFormatted("%s", ~text);
    return PrintInfo("Setting viewport configuration to %s", ~text);
}

// Looks for parts of words, so "Outline" gives 4 and "BoundingBox" gives 1, and anything else,
// empty text included, gives 0. "out" is tested first and wins if both occur. The words Moveas
// logs map back to the same numbers here.
int NGCMView::MoveAsStyle(const XJString& text)
{
    XJString key(text);
    key.Trim();
    key.MakeLower();
    const std::string k(~key);
    if (k.find("out") != std::string::npos)
        return 4;
    return k.find("box") != std::string::npos ? 1 : 0;
}

// Turns a corner name into its index in kLogoPositions, ignoring case and surrounding blanks: " bl
// " gives 1. Empty text means the default 2, which is "TR". Unknown text gives -1, which LogoDraw
// refuses.
int NGCMView::LogoPosition(const XJString& text)
{
    XJString key(text);
    key.Trim();
    key.MakeUpper();
    if (key.IsEmpty())
        return 2;
    // The limit has to equal the number of entries in kLogoPositions.
    for (int i = 0; i < 5; ++i)
        if (key == XJString(ng_cm_view::kLogoPositions[i]))
            return i;
    return -1;
}

// The handler is called with true to enter stereo and with false to leave it, and also with false
// right after a failed attempt to enter. It must cope with being told to leave a mode it never
// reached.
void NGCMView::SetStereoHandler(bool (*handler)(bool))
{
    ng_cm_view::s_stereoHandler = handler;
}

// Builds the view completely, hands it to the manager, and only then updates viewports, view
// objects and UI, since each of those looks the view up through the manager or its id.
unsigned int NGCMView::New(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdViewNew);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* views = dynamic_cast<NGViewManager*>(GetViewManager());
    NGObjectClass* viewClass = NGGetGlobalObjectClass(ng_cm_view::kViewKind);
    if (!views || !viewClass)
        return XJCommandHandlerBase::kStatusError;
    XJString title(name);
    title.Trim();
    // Tested after trimming, so a name made only of blanks also gets the default title.
    if (title.IsBlank())
        title = XJString("New View");
    // A title already in use is changed to a free one, so from here on title can differ from the
    // name that was asked for.
    title = viewClass->GetUniqueObjectName(title);
    // The nothrow form returns null when memory runs out, which the test below turns into an
    // ordinary command error instead of an exception.
    NGView* view = new (std::nothrow) NGView;
    if (!view || !view->IsComplete())
    {
        delete view;
        return ReportError("Unable to create new view");
    }
    // Id and title are set before the view is added, so the manager never holds a view without its
    // identity.
    view->SetID(views->GetFreeViewID());
    view->SetTitle(title);
    // A negative result means the manager did not take the view, so it is still owned here and
    // must be deleted. After a successful add it must not be deleted here.
    if (views->AddView(view) < 0)
    {
        delete view;
        return ReportError("Unable to create new view");
    }
    // A new view draws as the others do and shows the preferences' logo.
    views->ApplyFastSingleFrame();
    views->LoadAllLogoSettings();
    // Made current as the only view left, it must be one on screen, marked.
    const bool current = views->GetCurrentView() == view;
    if (current && NGGetMainWindow())
        if (NGViewports* viewports = NGGetViewports())
        {
            viewports->ShowView(view, views);
            viewports->RefreshActiveViewState();
        }
    // Creates the object for the new view. The UI notice and the selection below depend on it,
    // because both work on the view class.
    ng_cm_view::SyncViewObjects();
    if (NGUILink* link = GetUILink())
    {
        link->ObjectAddedDeleted(ng_cm_view::kViewKind);
        if (current)
            link->ActiveViewChanged();
    }
    // The object is looked up by id, as its place in the class is not known after the
    // synchronisation.
    const int index = viewClass->FindPropertiesObjectIndex(view->GetID());
    if (index >= 0)
        viewClass->SetSelection(index, true, false, false);
    PrintInfo("Added new view \"%s\"", ~title);
    // Logs the title the view really got, not the argument, so the log names the view that exists.
    LogCommandQuoted(title);
    return XJCommandHandlerBase::kStatusSuccess;
}

// Refuses an ambiguous name, where Activate and Case take the first match with a warning: a wrong
// deletion can't be undone by repeating the command.
unsigned int NGCMView::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdViewDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    int count = 0;
    const int id = ng_cm_view::MatchView(name, partial, &count);
    if (id < 0)
    {
        ReportError("Couldn't find any views matching \"%s\"", ~name);
        return kStatusNotStarted;
    }
    if (count > 1)
    {
        ReportError("View name ambigous, \"%s\" has multiple (%d) matches", ~name, count);
        return kStatusNotStarted;
    }
    XJViewManager* views = GetViewManager();
    XJView* view = views ? views->FindViewByID(id) : nullptr;
    if (!view)
        return kStatusNotStarted;
    // Copied before the deletion, because the closing message needs the title when the view no
    // longer exists.
    const XJString title = view->GetTitle();
    LogCommandQuoted(name);
    // Has to be read before DeleteView, after which the current id may already belong to another
    // view.
    const bool wasCurrent = views->GetCurrentViewID() == id;
    // A view made later may take the id: the planes that clipped this view
    // must not clip that one.
    if (auto* shown = dynamic_cast<NGView*>(view))
        shown->ReleaseClipViewCutplanes();
    // From here on view and shown point to a deleted object and must not be used.
    views->DeleteView(view);
    // The engine keeps the current index, which may now name a view no
    // viewport shows, or none.
    if (wasCurrent)
        if (auto* appViews = dynamic_cast<NGViewManager*>(views))
        {
            bool shown = false;
            if (NGView* next = appViews->ChooseViewAfterDelete(shown))
            {
                // Headless there are no viewports: the view is current unshown.
                if (!shown)
                    if (NGViewports* viewports = NGGetViewports())
                        viewports->ShowView(next, appViews);
                // Made current again even where the engine kept the index
                // on it: only this marks it.
                appViews->SetCurrentViewByID(next->GetID(), true);
            }
        }
    PrintInfo("Deleted view \"%s\"", ~title);
    // Drops the object of the deleted view before the UI is told, so that lists rebuilt from the
    // class no longer show it.
    ng_cm_view::SyncViewObjects();
    if (NGUILink* link = GetUILink())
    {
        link->ObjectAddedDeleted(ng_cm_view::kViewKind);
        if (wasCurrent)
            link->ActiveViewChanged();
    }
    return XJCommandHandlerBase::kStatusSuccess;
}

// Makes the matching view current and notifies the UI only of what really changed: the view, the
// case or both.
unsigned int NGCMView::Activate(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdViewActivate);
    if (!RequireProject())
        return kStatusNotStarted;
    int count = 0;
    const int id = ng_cm_view::MatchView(name, partial, &count);
    if (id < 0)
        return ReportError("Couldn't find any views matching name \"%s\"", ~name);
    if (count > 1)
        PrintWarning("Multiple (%d) views matching name, selecting first match", count);
    XJViewManager* views = GetViewManager();
    XJView* view = views ? views->FindViewByID(id) : nullptr;
    if (!view)
        return ReportError("Unable to set view \"%s\" active", ~name);
    // The id and the case are taken before the switch, since they are what the later comparisons
    // measure the change against.
    const int previous = views->GetCurrentViewID();
    NGViewCase* previousCase = GetActiveCase(false);
    // A view no viewport shows is put into one first, so that the active
    // view is one the user sees. Headless, no view has a widget to show.
    auto* shown = dynamic_cast<NGView*>(view);
    // Without a main window this step is skipped and the view becomes current without being shown.
    // With one, failing to find a viewport ends the command before the current view is changed.
    if (shown && !shown->IsWidgetVisible() && NGGetMainWindow())
    {
        NGViewports* viewports = NGGetViewports();
        if (!viewports || !viewports->ShowView(shown, dynamic_cast<NGViewManager*>(views)))
            return ReportError("Cannot set view \"%s\" active, unable to map it into a viewport",
                               ~view->GetTitle());
    }
    // A false result counts as failure only if the wanted view is not the current one afterwards.
    // Activating the view that is already current therefore succeeds.
    if (!views->SetCurrentViewByID(id, true) && views->GetCurrentViewID() != id)
        return ReportError("Unable to set view \"%s\" active", ~view->GetTitle());
    NGUILink* link = GetUILink();
    if (previous != id && link)
        link->ActiveViewChanged();
    NGViewCase* activeCase = GetActiveCase(false);
    // Two views can show the same case, and then neither the working directory nor the case notice
    // is touched.
    if (activeCase && activeCase != previousCase)
    {
        // Relative file names in later commands start where the case's file is.
        const XJDatabase* database = activeCase->GetCurrentDatabase();
        // The first file of the database decides, and a case without files leaves the working
        // directory alone.
        if (database && database->GetFileNames().GetNumItems() > 0)
        {
            // The stored name is in the local 8-bit encoding and has to be converted, or paths
            // with other than ASCII letters would be misread. "data/run/a.dat" gives "data/run",
            // and a bare file name gives ".", which keeps the present directory.
            const QString dir =
                QFileInfo(QString::fromLocal8Bit(~database->GetFileNames()[0])).path();
            if (!dir.isEmpty())
                QDir::setCurrent(dir);
        }
        if (link)
            link->ActiveViewcaseChanged();
    }
    LogCommandQuoted(name);
    return PrintInfo("View \"%s\" set active", ~view->GetTitle());
}

// Selects in the view class the object that belongs to the active view. The active view itself
// does not change.
unsigned int NGCMView::Activeselect()
{
    NGCommandScope scope(this, kNGCmdViewActiveselect);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
    {
        ReportError("No view is currently active");
        return kStatusNotStarted;
    }
    NGObjectClass* viewClass = NGGetGlobalObjectClass(ng_cm_view::kViewKind);
    const int index = viewClass ? viewClass->FindPropertiesObjectIndex(view->GetID()) : -1;
    if (index < 0)
        return kStatusNotStarted;
    const int mask = viewClass->SetSelection(index, true, false, false);
    if (NGUILink* link = GetUILink())
        link->ObjectSelectionChanged(mask);
    LogCommand();
    // A zero mask returns one above kStatusSuccess. LogoDraw treats only values below
    // kStatusSuccess as failure, so this is a distinct result and not an error by that test.
    return mask ? XJCommandHandlerBase::kStatusSuccess : XJCommandHandlerBase::kStatusSuccess + 1;
}

// Assigns one case to several views. Views that refuse it are collected by title and reported
// together at the end, so one refusal does not stop the others.
unsigned int NGCMView::Case(const XJString& caseName, bool partial, int flags)
{
    NGCommandScope scope(this, kNGCmdViewCase);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* caseClass = NGGetGlobalObjectClass(ng_cm_view::kCaseKind);
    NGObjectClass* viewClass = NGGetGlobalObjectClass(ng_cm_view::kViewKind);
    int count = 0;
    const int caseID = ng_cm_view::MatchObject(caseClass, caseName, partial, &count);
    if (caseID < 0)
        return ReportError("Couldn't find any cases matching name \"%s\"", ~caseName);
    if (count > 1)
        PrintWarning("Multiple (%d) cases matching name, selecting first match", count);
    XJIntArray targets;
    bool activeTaken = false;
    // Bit 0 of flags chooses how the targets are collected, and the same bit goes to TargetsText
    // below so that the message describes the same choice.
    CollectTargetIDs(viewClass, flags & 1, targets);
    // With nothing collected the active view stands in, and activeTaken lets the message text say
    // so.
    if (targets.GetNumItems() == 0)
    {
        XJView* active = GetActiveView(false);
        if (!active)
            return ReportError("Unable to assign case, no views selected and no view active");
        PrintWarning("No views selected, case will be assigned for active view");
        targets.Add(active->GetID());
        activeTaken = true;
    }
    XJFrameSetManager* cases = GetFrameSetManager();
    XJFrameSet* viewCase = cases ? cases->FindFrameSet(caseID) : nullptr;
    XJViewManager* views = GetViewManager();
    XJStringArray failed;
    XJString lastTitle;
    for (int i = 0; i < targets.GetNumItems(); ++i)
    {
        auto* view = dynamic_cast<NGView*>(views ? views->FindViewByID(targets[i]) : nullptr);
        if (!view)
            continue;
        lastTitle = view->GetTitle();
        // Navigation is reset only when the view accepted the case, so a view that refuses keeps
        // its camera. If the case could not be found, each view ends up in failed.
        if (viewCase && view->SetViewCase(viewCase))
            view->ResetNavigation(true);
        else
            failed.Add(view->GetTitle());
    }
    // Sent before failures are examined, because some views may have received the case even when
    // others refused it.
    if (NGUILink* link = GetUILink())
        link->ViewcaseAssigmentChanged();
    const auto* named = dynamic_cast<const NGViewCase*>(viewCase);
    const XJString caseText =
        named ? XJString::Format("\"%s\"", ~named->GetName()) : XJString("none");
    const XJString targetText =
        TargetsText("view", flags & 1, targets.GetNumItems(), activeTaken, lastTitle);
    // A nonzero result means the assignment was refused. It is returned before the command is
    // logged, so the log only holds assignments that went through.
    if (const unsigned int refused =
            ReportTargets(failed, targets.GetNumItems(), "Assigning case %s to %s failed",
                          "Case %s assigned to %s", "Unable to assign case %s to view(s):\n  %s",
                          caseText, targetText))
        return refused;
    LogCommandQuoted(caseName);
    return XJCommandHandlerBase::kStatusSuccess;
}

// Opens the scope with its own command id and leaves the work to AdditionalCase, which opens none.
// The removing command is built the same way.
unsigned int NGCMView::Addadditionalcase(const XJString& caseName, bool partial)
{
    NGCommandScope scope(this, kNGCmdViewAddadditionalcase);
    return AdditionalCase(caseName, partial, true);
}

unsigned int NGCMView::Removeadditionalcase(const XJString& caseName, bool partial)
{
    NGCommandScope scope(this, kNGCmdViewRemoveadditionalcase);
    return AdditionalCase(caseName, partial, false);
}

// Works on a single view: the first selected one, or the active one if nothing is selected. With
// views 3 and 7 selected, in that order, only view 3 is changed.
unsigned int NGCMView::AdditionalCase(const XJString& caseName, bool partial, bool add)
{
    if (!RequireProject())
        return kStatusNotStarted;
    int count = 0;
    const int caseID = ng_cm_view::MatchObject(NGGetGlobalObjectClass(ng_cm_view::kCaseKind),
                                               caseName, partial, &count);
    if (caseID < 0)
        return ReportError("Couldn't find any cases matching name \"%s\"", ~caseName);
    if (count > 1)
        PrintWarning("Multiple (%d) cases matching name, selecting first match", count);
    XJIntArray selected;
    if (NGObjectClass* viewClass = NGGetGlobalObjectClass(ng_cm_view::kViewKind))
        viewClass->GetSelectedObjectIDs(selected);
    XJViewManager* views = GetViewManager();
    XJView* view = selected.GetNumItems() > 0 && views ? views->FindViewByID(selected[0])
                                                       : GetActiveView(false);
    if (!view)
        return ReportError("Unable to assign case, no views selected and no view active");
    XJFrameSetManager* cases = GetFrameSetManager();
    XJFrameSet* viewCase = cases ? cases->FindFrameSet(caseID) : nullptr;
    // Adding needs the frame set itself, while removing needs just its id.
    if (add && viewCase)
        view->AddSynchronisedFrameSet(viewCase);
    else if (!add)
        view->RemoveSynchronisedFrameSet(caseID);
    RedrawActiveView(false);
    LogCommandQuoted(caseName);
    if (add)
        return PrintInfo("Case %s added to list of additional cases to superimpose on the current "
                         "case in view %d",
                         ~caseName, view->GetID());
    return PrintInfo("Case %s removed from the list of additional cases to superimpose on the "
                     "current case in view %d",
                     ~caseName, view->GetID());
}

unsigned int NGCMView::Walknavigation()
{
    NGCommandScope scope(this, kNGCmdViewWalknavigation);
    return SetNavigationMode(false);
}

unsigned int NGCMView::Zoomnavigation()
{
    NGCommandScope scope(this, kNGCmdViewZoomnavigation);
    return SetNavigationMode(true);
}

// Shared by the walk and zoom commands, which have already opened their scopes. The mode is set
// first, so that the navigation reset takes place in the new mode.
unsigned int NGCMView::SetNavigationMode(bool zoom)
{
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    view->SetZoomNavigate(zoom);
    view->ResetNavigation(true);
    // Comes after the reset, so that the linked views receive the final camera and not the one
    // before it.
    FollowLinkedViews(view);
    if (NGUILink* link = GetUILink())
        link->ObjectPropertyChanged(ng_cm_view::kViewKind, 625);
    LogCommand();
    return PrintInfo(zoom ? "Zoom navigation activated" : "Walk navigation activated");
}

// Can be called after any camera change without checking first: it does nothing if linking is off
// or the view is not an NGView. It must come after the change, as the others take over what the
// source has at that moment.
void NGCMView::FollowLinkedViews(XJView* view)
{
    auto* views = dynamic_cast<NGViewManager*>(GetViewManager());
    auto* source = dynamic_cast<NGView*>(view);
    if (views && source && views->IsViewLinkingOn())
        views->SyncLinkedViews(source);
}

unsigned int NGCMView::Moveas(int style)
{
    NGCommandScope scope(this, kNGCmdViewMoveas);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    view->GetViewSettings().SetMoveAsMode(style);
    // Only 4 and 1 have words of their own, and any other style is logged as "normal". MoveAsStyle
    // produces just 0, 1 and 4, so its results survive the trip through the log.
    const char* word = style == 4 ? "outline" : style == 1 ? "boundingbox" : "normal";
    LogCommandFormatted("%s", word);
    return PrintInfo("Setting move-as type to %s", word);
}

// Sets the camera from an eye point, a reference point and an up direction. A zoom of 1e38 or more
// stands for "not given".
unsigned int NGCMView::Lookat(const XJVector& eye, const XJVector& vrp, const XJVector& up,
                              float zoom)
{
    NGCommandScope scope(this, kNGCmdViewLookat);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(false);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    const XJNavigationState state(eye, vrp, up);
    // Points that make no usable camera are skipped and the view keeps its present one. A given
    // zoom is still applied.
    if (state.IsValid())
        navigation->SetNavigationState(state);
    // No zoom given: the view keeps the zoom it has.
    if (zoom < 1e38f)
        navigation->SetZoomFactor(zoom);
    view->RequestRedraw(false);
    LogCommandFormatted("%f %f %f, %f %f %f, %f %f %f, %f", double(eye.x), double(eye.y),
                        double(eye.z), double(vrp.x), double(vrp.y), double(vrp.z), double(up.x),
                        double(up.y), double(up.z), double(zoom));
    return XJCommandHandlerBase::kStatusSuccess;
}

// Text starting with "on" or "of" sets the projection, and any other text, empty included, toggles
// it. The test for "of" also covers "off".
unsigned int NGCMView::Perspective(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdViewPerspective);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(false);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    const std::string key(~text);
    bool on = !view->IsPerspectiveProjection();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    if (key.rfind("on", 0) == 0)
        on = true;
    else if (key.rfind("of", 0) == 0)
        on = false;
    view->SetPerspectiveProjection(on, false);
    view->RequestRedraw(false);
    FollowLinkedViews(view);
    if (NGUILink* link = GetUILink())
        link->ObjectPropertyChanged(ng_cm_view::kViewKind, 625);
    LogCommandOnOff(on);
    return PrintInfo("%s projection selected.", on ? "Perspective" : "Parallel");
}

unsigned int NGCMView::Autorotpoint(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdViewAutorotpoint);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    // The present setting comes from the active view, so each view keeps its own choice.
    const bool value = ng_cm_view::Toggled(on, view->IsAutomaticRotPoint());
    view->SetAutomaticRotPoint(value);
    LogCommandOnOff(value);
    return PrintInfo("Automatic setting of rotation point %s", value ? "enabled." : "disabled");
}

unsigned int NGCMView::Setrotpoint(const XJVector& point)
{
    NGCommandScope scope(this, kNGCmdViewSetrotpoint);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    // The view takes the point where its scaled model shows it.
    view->SetRotationPoint(point);
    LogCommandFormatted("%f %f %f", double(point.x), double(point.y), double(point.z));
    return PrintInfo("Setting rotation point to <%f %f %f>", double(point.x), double(point.y),
                     double(point.z));
}

unsigned int NGCMView::Showrotpoint(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdViewShowrotpoint);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    // Held by reference, because the setter has to reach the view's own settings. A copy would
    // lose the change.
    XJViewSettings& settings = view->GetViewSettings();
    const bool value = ng_cm_view::Toggled(on, settings.GetShowRotationPoint());
    settings.SetShowRotationPoint(value);
    view->RequestRedraw(false);
    LogCommandOnOff(value);
    return PrintInfo("Showing rotation point %s", value ? "enabled." : "disabled");
}

unsigned int NGCMView::Reset()
{
    NGCommandScope scope(this, kNGCmdViewReset);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    view->ResetNavigation(false);
    view->RequestRedraw(false);
    // The linked views are updated after the reset, so they take over the default camera.
    FollowLinkedViews(view);
    if (NGUILink* link = GetUILink())
        link->ObjectPropertyChanged(ng_cm_view::kViewKind, 625);
    LogCommand();
    return PrintInfo("Setting default view");
}

unsigned int NGCMView::Frame()
{
    NGCommandScope scope(this, kNGCmdViewFrame);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    // The view's own navigation mode is passed on, so the fit is made the way the user navigates.
    // Viewfrom passes false regardless of the mode.
    view->GetNavigationHandler()->FitView(view->IsZoomNavigate(), 1.0f);
    view->RequestRedraw(false);
    FollowLinkedViews(view);
    LogCommand();
    return PrintInfo(
        "Frame model (zoom in/out to show the entire model keeping the view direction)");
}

// Places the camera on the given side of the present reference point and then fits the model. The
// direction need not have unit length.
unsigned int NGCMView::Viewfrom(const XJVector& direction)
{
    NGCommandScope scope(this, kNGCmdViewViewfrom);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    // Looking from the direction means looking against it; +Z stays up
    // unless the view runs along it.
    XJNavigationState state = navigation->GetNavigationState();
    // An up vector parallel to the line of sight defines no camera, so Y replaces Z within about
    // 2.6 degrees of the Z axis. The length is multiplied in, so no division by zero can occur.
    // For (0, 0, 2), 2 > 1.998 picks Y. For (1, 1, 1), 1 > 1.73 is false and Z stays.
    const XJVector up = std::fabs(direction.z) > 0.999f * std::sqrt(direction.x * direction.x +
                                                                    direction.y * direction.y +
                                                                    direction.z * direction.z)
                            ? XJVector(0.0f, 1.0f, 0.0f)
                            : XJVector(0.0f, 0.0f, 1.0f);
    // The eye lies one direction vector from the reference point: with the reference at (5, 0, 0)
    // and direction (0, 0, 1) it is at (5, 0, 1). This fixes where the camera looks from, and the
    // distance is left to the fit below.
    state.Set(state.GetReferencePoint() + direction, state.GetReferencePoint(), up);
    if (state.IsValid())
        navigation->SetNavigationState(state);
    // Must follow the new state, as the eye was placed at an arbitrary distance that says nothing
    // about the size of the model.
    navigation->FitView(false, 1.0f);
    FollowLinkedViews(view);
    view->RequestRedraw(false);
    LogCommandFormatted("%f %f %f", double(direction.x), double(direction.y), double(direction.z));
    return PrintInfo("View the model from the <%g %g %g> axis", double(direction.x),
                     double(direction.y), double(direction.z));
}

unsigned int NGCMView::Viewfromactivecut()
{
    NGCommandScope scope(this, kNGCmdViewViewfromactivecut);
    if (!RequireProject())
        return kStatusNotStarted;
    if (!GetActiveView(true) || !GetActiveCase(true))
        return XJCommandHandlerBase::kStatusError;
    // Cases hold no cut planes that commands can make active yet.
    return ReportError("No active cutting plane");
}

// Uses the file name as the key of the image, importing the file only if the image manager does
// not know it yet. The logo then refers to the image by that name.
unsigned int NGCMView::LogoDraw(const XJString& fileName, int position, int xOffset, int yOffset,
                                float xScale, float yScale)
{
    NGCommandScope scope(this, kNGCmdViewLogoDraw);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    XJDataManager* data = GetDataManager();
    XJDataImageManager* images = data ? data->GetImageManager() : nullptr;
    if (images && !images->FindImage(fileName))
    {
        // A temporary import module does the loading. It needs the same API instance and handlers
        // as this one to work on the same project.
        NGCMImport import;
        import.InitWith(m_pAPIInstance, GetHandler(), GetCommandHandler());
        const unsigned int status = import.Image(fileName);
        // The import's own failure code is passed on unchanged, so the caller sees why loading
        // failed.
        if (status < XJCommandHandlerBase::kStatusSuccess)
            return status;
    }
    // The image is looked up again, since a successful import does not by itself prove it is
    // stored under this name. The range test also protects the later access to kLogoPositions,
    // which has entries 0 to 4.
    if (!images || !images->FindImage(fileName) || position < 0 || position > 4)
        return ReportError("Error getting image to draw as logo.");
    view->SetLogo(fileName, position, xScale, yScale, xOffset, yOffset);
    // LogoRemove sets this as well, so it records that a command decided about the logo, whether
    // or not one is now shown.
    view->SetLogoGiven(true);
    if (NGUILink* link = GetUILink())
        link->ActiveViewcaseChanged();
    PrintInfo("Drawing logo from file '%s' in active case.", ~fileName);
    LogCommandFormatted("\"%s\", %s, %f, %f, %d, %d", ~fileName,
                        ng_cm_view::kLogoPositions[position], double(xScale), double(yScale),
                        xOffset, yOffset);
    return XJCommandHandlerBase::kStatusSuccess;
}

unsigned int NGCMView::LogoRemove()
{
    NGCommandScope scope(this, kNGCmdViewLogoRemove);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    view->ClearLogo();
    // Set although no logo remains: having none is also a choice made by command.
    view->SetLogoGiven(true);
    if (NGUILink* link = GetUILink())
        link->ActiveViewcaseChanged();
    PrintInfo("Removed logo from active case.");
    LogCommand();
    return XJCommandHandlerBase::kStatusSuccess;
}

// Stereo wants walk navigation and a perspective camera; returns the lines
// that tell what was changed.
XJString NGCMView::PrepareForStereo(NGView* view)
{
    bool walk = false;
    bool perspective = false;
    // Each setting is changed only if it differs, so a view that is already fit for stereo yields
    // empty text and causes no warning.
    if (view->IsZoomNavigate())
    {
        view->SetZoomNavigate(false);
        walk = true;
    }
    if (!view->IsPerspectiveProjection())
    {
        view->SetPerspectiveProjection(true, false);
        perspective = true;
    }
    // Every line starts with a line break because the callers append the text directly after a
    // colon. StereoEnable searches for these exact wordings, so they must be changed in both
    // places together.
    XJString lines;
    if (walk)
        lines += "\n  Navigation mode set to walk.";
    if (perspective)
        lines += "\n  Projection set perspective.";
    return lines;
}

// The closing step of both stereo commands: it announces the properties that stereo may have
// altered and logs the on or off state.
void NGCMView::StereoChanged(bool on)
{
    if (NGUILink* link = GetUILink())
        for (int property : {625, 626, 628, 627})
            link->ObjectPropertyChanged(ng_cm_view::kViewKind, property);
    LogCommandOnOff(on);
}

// Switches stereo for all views through the handler, then adapts navigation and projection of each
// view. Switching it off does not bring back the earlier settings here.
unsigned int NGCMView::StereoEnable(bool on)
{
    NGCommandScope scope(this, kNGCmdViewStereoEnable);
    if (!RequireProject())
        return kStatusNotStarted;
    // The viewports rebuild their render contexts and tell whether any
    // of them got a stereo one.
    const bool active = ng_cm_view::s_stereoHandler && ng_cm_view::s_stereoHandler(on);
    if (on)
    {
        if (!active)
        {
            // The handler is told to leave stereo again, so that a failed attempt does not keep
            // the viewports set up for it.
            if (ng_cm_view::s_stereoHandler)
                ng_cm_view::s_stereoHandler(false);
            return ReportError("Unable to enter stereo mode.\n Make sure your graphics hardware "
                               "supports OpenGL quad-buffer stereo.");
        }
        // Each change is named once, however many views it touched.
        const XJString walkLine("\n  Navigation mode set to walk.");
        const XJString perspectiveLine("\n  Projection set perspective.");
        bool walk = false, perspective = false;
        XJViewManager* views = GetViewManager();
        for (int i = 0; views && i < views->GetNumViews(); ++i)
            if (auto* view = dynamic_cast<NGView*>(views->GetView(i)))
            {
                // The returned text is the only sign of what was changed in this view, so it is
                // searched for the two known lines. If three views change to walk and one to
                // perspective, the warning still holds each line once.
                const XJString changed = PrepareForStereo(view);
                walk = walk || changed.Contains(walkLine);
                perspective = perspective || changed.Contains(perspectiveLine);
            }
        XJString lines;
        if (walk)
            lines += walkLine;
        if (perspective)
            lines += perspectiveLine;
        if (!lines.IsEmpty())
            PrintWarning("The following settings were changed in all views to enable/enhance "
                         "stereo operation:%s",
                         ~lines);
        PrintInfo("Stereo mode enabled for all views");
    }
    else
        PrintInfo("Stereo mode disabled for all views");
    StereoChanged(on);
    return XJCommandHandlerBase::kStatusSuccess;
}

// Unlike StereoEnable this affects only the active view and needs no handler, as the stereo object
// belongs to the view's own draw context.
unsigned int NGCMView::SbsEnable(bool on)
{
    NGCommandScope scope(this, kNGCmdViewSbsEnable);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    XJDrawContext* dc = view->GetDrawContext();
    // A view may have no draw context or no stereo object, and then there is nothing to switch.
    if (XJSideBySideStereo* stereo = dc ? dc->GetSideBySideStereo() : nullptr)
        stereo->SetEnabled(dc->GetRenderContext(), on);
    if (on)
    {
        // Done before the redraw request below, so that the next picture already uses walk
        // navigation and perspective.
        const XJString lines = PrepareForStereo(view);
        if (!lines.IsEmpty())
            PrintWarning("The following settings were changed in active view to enable/enhance "
                         "stereo operation:%s",
                         ~lines);
    }
    view->RequestRedraw(false);
    PrintInfo("Side-by-side stereo mode %s for active view", on ? "enabled" : "disabled");
    StereoChanged(on);
    return XJCommandHandlerBase::kStatusSuccess;
}

// Copies the chosen groups of settings from the named view into the active one. The name is always
// matched partially, and the first of several matches is the source.
unsigned int NGCMView::Copysettings(const XJString& name, const NGCopyViewItems& items)
{
    NGCommandScope scope(this, kNGCmdViewCopysettings);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* active = dynamic_cast<NGView*>(GetActiveView(true));
    if (!active)
        return XJCommandHandlerBase::kStatusError;
    int count = 0;
    const int id = ng_cm_view::MatchView(name, true, &count);
    if (id < 0)
        return ReportError("Couldn't find any views matching name \"%s\"", ~name);
    if (count > 1)
        PrintWarning("Multiple (%d) views matching name, selecting first match", count);
    XJViewManager* views = GetViewManager();
    auto* source = dynamic_cast<NGView*>(views ? views->FindViewByID(id) : nullptr);
    if (!source || !active->CopySettingsFrom(source, items))
        return ReportError("Error copy view settings");
    if (NGUILink* link = GetUILink())
        link->ActiveViewcaseChanged(active);
    // The order here is the order of the on and off words in the logged command, so an entry must
    // not be moved on its own.
    const bool flags[] = {
        items.viewSettings,     items.navigation,      items.animation,
        items.caseSettings,     items.resultSelection, items.resultSettings,
        items.setAttributes,    items.partAttributes,  items.cutplaneSpecification,
        items.cutplaneSettings, items.isoSurfaces,     items.particleTraces,
        items.annotations};
    // Builds the quoted name followed by thirteen words. With only navigation chosen, the line
    // starts with the name, then off, on, off.
    XJString line = XJString::Format("\"%s\"", ~name);
    for (bool flag : flags)
        line += flag ? ", on" : ", off";
    // The finished line goes in as an argument and not as the format, since a percent sign in the
    // view's name would otherwise be taken for a placeholder.
    LogCommandFormatted("%s", ~line);
    return PrintInfo("Settings copied from view: %s", ~name);
}
