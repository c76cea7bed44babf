/*
 * Carries out the commands that make, activate, delete and fill view cases, and those that set
 * options, a frozen node or the selection of the active case. Each command opens a scope with its
 * id, stops without a project, finds its case, changes it, then informs the interface link and the
 * log. Cases are owned by the view case manager, while names and selection are looked up in a
 * parallel list of property objects, so New and Delete synchronise after changing the manager.
 * Database is the longest path: it opens the database, then AssignDatabaseToCase binds it to each
 * target, applies stored properties, generates the model and refits the views showing the case.
 */
#include "NGCMViewcase.h"

#include "NGCommandIds.h"
#include "NGCMDatabase.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectNames.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPartItemColors.h"
#include "XJOPart.h"
#include "XJOPath.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOSelection.h"
#include "XJOViewManager.h"
#include "XJOAnimation.h"
#include "XJONavigation.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxXmlDocument.h"

#include "XJQStatusBar.h"

#include <QCoreApplication>

#include <set>
#include <vector>

namespace ng_cm_viewcase
{

// The cast gives null when there is no manager or it is of another type, so callers test the
// result before use.
NGViewCaseManager* Cases()
{
    return dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
}

// The indices of the case objects whose names match: equal names (letter
// case counts) in exact mode, else the earliest-position rule.
XJIntArray MatchCases(const NGObjectClass& caseClass, const XJString& text, bool partial)
{
    // Holds positions in the object class, not case ids; callers go through GetPropertiesObject to
    // reach the id. Exact mode also collects every equal name, so the result may hold several
    // entries in either mode.
    XJIntArray matches;
    XJStringArray names;
    for (int i = 0; i < caseClass.GetNumPropertiesObjects(); ++i)
        names.Add(caseClass.GetPropertiesObject(i)->GetName());
    if (partial)
        NGMatchObjectNames(names, text, true, matches);
    else
        for (int i = 0; i < names.GetNumItems(); ++i)
            if (names[i] == text)
                matches.Add(i);
    return matches;
}

// Uses the directory of the database's first file. A null case, a case without a database or a
// database without files leaves the current directory as it was.
void ChangeToDatabaseDirectory(const NGViewCase* viewCase)
{
    const XJDatabase* database = viewCase ? viewCase->GetCurrentDatabase() : nullptr;
    if (database && database->GetFileNames().GetNumItems() > 0)
        XJFileChangeDirectory(XJFileGetDirectory(database->GetFileNames()[0], false));
}

// Whether the group holds a camera: the navigation settings' matrix.
bool HoldsNavigationMatrix(const XJPropertyGroupAPI& properties)
{
    const int kNavigationGroup = 105;
    const int kNavigationMatrix = 4001;
    for (int i = 0; i < properties.GetNumSubGroups(); ++i)
    {
        // Only direct subgroups are searched; a navigation group nested deeper does not count.
        // Both the group type and the presence of the matrix value are needed, since a navigation
        // group may hold other settings alone.
        const XJPropertyGroup* sub = properties.GetSubGroup(i);
        if (sub && sub->GetType() == kNavigationGroup && sub->FindValue(kNavigationMatrix))
            return true;
    }
    return false;
}

// The properties stored with the database for the case. An archive keeps
// them per case: those of the archive's case that the case shows, or of
// its first case when the archive has no case of that id. storedView: the
// archive's case keeps the camera it was exported with.
bool ReadCaseProperties(XJDataInterface* dataInterface, const NGViewCase& viewCase,
                        XJPropertyGroupAPI& properties, bool* storedView)
{
    *storedView = false;
    // The output flag is cleared before this first exit, so the caller can read it whatever the
    // function returns.
    if (!dataInterface)
        return false;
    // Null for a data interface that is not an archive; the per-case branch is then skipped and
    // the plain GetProperties at the end does the reading.
    auto* archive = dynamic_cast<XJDataXJFxInterface*>(dataInterface);
    XJFxCaseInfo info;
    const int caseID = archive ? archive->GetCaseID(viewCase.GetID()) : -1;
    if (archive && archive->GetAccess() && archive->GetAccess()->GetCaseByID(caseID, &info))
    {
        // A stored camera is claimed only when the read succeeded as well, because the property
        // group may be incomplete after a failed read.
        const bool read = archive->GetCaseProperties(&properties, caseID);
        *storedView = read && HoldsNavigationMatrix(properties);
        return read;
    }
    // Not finding the case id is an ordinary outcome here, so any error the lookup left on the
    // access object is dropped before the fallback read.
    if (archive && archive->GetAccess())
        archive->GetAccess()->ClearError();
    return dataInterface->GetProperties(&properties);
}

// The views that show the case start from its new model: the active view
// as its navigation asks (or from the camera an archive stored, when it
// took one), the others from their default camera.
void RefitViewsOfCase(const NGViewCase& viewCase, XJView* active, bool keepActiveCamera)
{
    // Meant to run after the display model is generated, since both resetting and fitting a view
    // depend on the extent of the new model.
    NGViewManager* views = NGGetAppViewManager();
    XJIntArray ids;
    if (!views || !views->FindViewsShowingCase(viewCase.GetID(), false, &ids))
        return;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        NGView* view = views->GetViewByID(ids[i]);
        if (!view)
            continue;
        // With a null active view every view found takes this branch. The active view reaches the
        // code below only if it shows the case itself.
        if (view != active)
        {
            view->ResetNavigation(false);
            continue;
        }
        // Three outcomes for the active view: reset flag set, the navigation is reset; flag clear
        // and keepActiveCamera false, the view is fitted to the model; flag clear and
        // keepActiveCamera true, the camera is left alone. The last is the path for a camera
        // stored in an archive.
        XJNavigationHandler* navigation = view->GetNavigationHandler();
        if (navigation && navigation->GetResetFlag())
            view->ResetNavigation(false);
        else if (!keepActiveCamera)
            view->FitToBoundingBox();
        // The handler's zoom permission is put back on the view after the camera work, whichever
        // of the three outcomes was taken.
        if (navigation)
            view->SetZoomNavigate(navigation->GetAllowZoom());
    }
}

} // namespace ng_cm_viewcase

NGCMViewcase::NGCMViewcase()
{
    SetClassName("NGCMViewcase");
    // Its commands act on the objects of kind 512 (view cases).
    m_iObjectClassType = 512;
}

NGCMViewcase::~NGCMViewcase() = default;

// A negative id asks for the lowest free one, while an explicit id already in use is an error. A
// name in use is no error: it is turned into a unique one.
unsigned int NGCMViewcase::New(const XJString& name, int id)
{
    NGCommandScope scope(this, kNGCmdCaseNew);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCaseManager* cases = ng_cm_viewcase::Cases();
    NGObjectClass* caseClass = GetObjectClass();
    if (!cases || !caseClass)
        return kStatusNotStarted;
    XJIntArray ids;
    cases->GetViewCaseIDs(ids);
    // Collected as a set so that both the test of a given id and the search for a free one are
    // simple lookups.
    std::set<int> taken;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        taken.insert(ids[i]);
    if (id >= 0)
    {
        if (taken.count(id))
            return ReportError("Case with ID: %d already in existing.", id);
    }
    else
    {
        // Finds the first gap from zero up: with ids 0, 1 and 3 taken the new case gets 2, and
        // with none taken it gets 0.
        id = 0;
        while (taken.count(id))
            ++id;
    }

    // A blank name is replaced by the translated default before the name is made unique, so
    // repeated unnamed cases still end up with distinct names.
    XJString baseName = name;
    if (baseName.IsBlank())
        baseName =
            XJString(QCoreApplication::translate("NGApplication", "New Case").toUtf8().constData());
    const XJString unique = caseClass->GetUniqueObjectName(baseName);

    NGViewCase* viewCase = new (std::nothrow) NGViewCase;
    if (!viewCase)
        return ReportError("Allocation failed");
    viewCase->SetID(id);
    viewCase->SetName(unique);
    // The manager takes ownership only when it accepts the case. A negative result leaves the
    // object with this method, which must delete it.
    if (cases->AddViewCase(viewCase) < 0)
    {
        delete viewCase;
        return ReportError("Allocation failed");
    }
    // Has to come before the lookup by name below, which searches the property objects and not the
    // manager the case was just added to.
    if (NGGlobalOCManager* global = NGGetGlobalOCManager())
        global->SyncViewsAndViewCases(true);
    if (NGUILink* link = GetUILink())
        link->ObjectAddedDeleted(512);
    const int index = caseClass->FindObjectIndexByName(unique);
    // A negative index means no property object carries the name; the case then stays unselected,
    // but the command still succeeds.
    if (index >= 0)
        caseClass->SetSelection(index, true, false, false);
    PrintInfo("Added new case %s", ~unique);
    LogCommandQuoted(name);
    return kStatusSuccess;
}

// A case cannot be made active directly: it becomes active when a view that shows it becomes the
// current view. Most of the work is therefore choosing that view, and a case shown in no view is
// refused.
unsigned int NGCMViewcase::Activate(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdCaseActivate);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* caseClass = GetObjectClass();
    NGViewManager* views = NGGetAppViewManager();
    if (!caseClass || !views)
        return kStatusNotStarted;
    const XJIntArray matches = ng_cm_viewcase::MatchCases(*caseClass, name, partial);
    if (matches.GetNumItems() == 0)
        return ReportError("Couldn't find any cases matching name \"%s\"", ~name);
    if (matches.GetNumItems() > 1)
        PrintWarning("Multiple (%d) cases matching name, selecting first match",
                     matches.GetNumItems());
    const NGPropertiesObject* object = caseClass->GetPropertiesObject(matches[0]);
    const int caseID = object->GetID();
    const XJString caseName = object->GetName();

    // When the case is already active the view search is skipped, so the current view stays
    // current even if other views show the same case.
    if (!views->IsActiveViewCase(caseID))
    {
        XJIntArray showing;
        if (!views->FindViewsShowingCase(caseID, false, &showing))
            return ReportError("Cannot activate case \"%s\", the case is not assigned to any view",
                               ~caseName);
        XJIntArray visible;
        // Prefers a view already on screen. If views 3 and 5 show the case and only 5 is visible,
        // the id starts as 3 and becomes 5; if neither is visible, view 3 is placed into a
        // viewport.
        int viewID = showing[0];
        if (views->FindViewsShowingCase(caseID, true, &visible))
            viewID = visible[0];
        else if (NGGetMainWindow())
        {
            // A view without a widget on screen must be placed first.
            NGViewports* viewports = NGGetViewports();
            if (!viewports || !viewports->ShowView(views->GetViewByID(viewID), views))
                return ReportError(
                    "Cannot activate case \"%s\", unable to map assigned view into a viewport",
                    ~caseName);
        }
        // Without a window (commands run headless) no view has a widget,
        // and the first view showing the case is taken as it is.
        if (!views->SetCurrentViewByID(viewID, false))
            return ReportError("Cannot activate case \"%s\", unable to map assigned view into a "
                               "viewport",
                               ~caseName);
        if (NGUILink* link = GetUILink())
            link->ActiveViewChanged();
    }

    // There may be no current view, in which case the message carries an empty title.
    const XJView* current = views->GetCurrentView();
    PrintInfo("Case \"%s\" set active through view \"%s\"", ~caseName,
              current ? ~current->GetTitle() : "");
    // Done also when the case was active already, so the command can be used to return to the
    // directory of its database. The helper accepts the null a failed cast gives.
    ng_cm_viewcase::ChangeToDatabaseDirectory(
        dynamic_cast<const NGViewCase*>(views->GetActiveViewCase()));
    LogCommandQuoted(name);
    return kStatusSuccess;
}

// Stricter than Activate: an ambiguous name is refused and not resolved to the first match, since
// the wrong case would be lost.
unsigned int NGCMViewcase::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdCaseDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* caseClass = GetObjectClass();
    NGViewCaseManager* cases = ng_cm_viewcase::Cases();
    if (!caseClass || !cases)
        return kStatusNotStarted;
    const XJIntArray matches = ng_cm_viewcase::MatchCases(*caseClass, name, partial);
    if (matches.GetNumItems() == 0)
    {
        ReportError("Couldn't find any cases matching \"%s\"", ~name);
        return kStatusNotStarted;
    }
    if (matches.GetNumItems() > 1)
    {
        ReportError("Case name ambiguous, \"%s\" has multiple (%d) matches", ~name,
                    matches.GetNumItems());
        return kStatusNotStarted;
    }
    const NGPropertiesObject* object = caseClass->GetPropertiesObject(matches[0]);
    // The id and name are copied out now because the property object may be gone once the case is
    // removed, and both are needed after that.
    const int caseID = object->GetID();
    const XJString caseName = object->GetName();
    NGViewManager* views = NGGetAppViewManager();
    // Must be asked before the views let go of the case; afterwards it could no longer be found
    // active.
    const bool wasActive = views && views->IsActiveViewCase(caseID);
    LogCommandQuoted(caseName);

    // Views let the case go first, so none keeps a case the project lost.
    XJIntArray detached;
    if (views)
    {
        // Collects in detached the positions of the views that lost the case. The loop below adds
        // to the same list, testing for duplicates, so that each changed view is listed once for
        // the redraw.
        views->SetViewCaseInViewsShowing(caseID, nullptr, &detached);
        // A view may hold the case beside its own one.
        for (int i = 0; i < views->GetNumViews(); ++i)
        {
            XJView* view = views->GetView(i);
            int k = view ? view->FindFrameSetIndex(caseID) : -1;
            if (k >= 0 && detached.Find(i) < 0)
                detached.Add(i);
            // The search is repeated after each removal because positions shift and the case may
            // be held more than once. It ends when the index turns negative, and a null view never
            // enters since k is then -1.
            for (; k >= 0; k = view->FindFrameSetIndex(caseID))
                view->RemoveFrameSetAt(k);
            // ... or drawn over its own one.
            while (view && view->RemoveSynchronisedFrameSet(caseID))
                if (detached.Find(i) < 0)
                    detached.Add(i);
        }
    }
    // Only now is the case removed from the manager, when the views no longer refer to it.
    cases->RemoveViewCase(caseID);

    PrintInfo("Deleted case \"%s\"", ~caseName);
    if (NGGlobalOCManager* global = NGGetGlobalOCManager())
        global->SyncViewsAndViewCases(true);
    if (NGUILink* link = GetUILink())
    {
        link->ObjectAddedDeleted(512);
        if (wasActive)
            link->ActiveViewcaseChanged();
    }
    // Redraws only the views that lost the case, and only after the synchronisation and notices
    // above.
    if (views && detached.GetNumItems() > 0)
        views->RedrawViews(&detached, false, false);
    return kStatusSuccess;
}

// Binds one case to an open database and builds its model. It reports its own errors and returns
// false, so that Database can carry on with the other targets.
bool NGCMViewcase::AssignDatabaseToCase(XJDatabase* database, NGViewCase* viewCase)
{
    // Tested before anything is changed: a database without states leaves the case on the database
    // it had and its animation untouched.
    XJDatabaseMetaData* meta = database->GetMetaData();
    if (!meta || meta->GetNumStates() == 0)
    {
        ReportError("Couldn't find any states/occurrences in the given database \"%s\"",
                    ~database->GetName());
        return false;
    }
    XJView* view = GetActiveView(false);
    // True only if there is an active view and its case is this one. It decides below whether view
    // settings, camera and animation take part.
    const bool active = view && GetActiveCase(false) == viewCase;
    // Whether the animation ran, before the new database empties the case
    // of the frames it ran over (which stops it).
    XJAnimationControl* animation = active ? view->GetAnimationControl() : nullptr;
    const bool running = animation && animation->IsAnimationRunning();
    if (running)
        animation->SetAnimationRunning(false);
    viewCase->SetDatabase(database->GetID());

    XJPropertyGroupAPI properties;
    XJDataInterface* dataInterface = database->GetInterface();
    bool storedView = false;
    const bool read =
        ng_cm_viewcase::ReadCaseProperties(dataInterface, *viewCase, properties, &storedView);
    // A failed read is fatal only when the interface reports an error. Without one the database
    // simply has no stored properties, and the case goes on with its present settings.
    if (!read && dataInterface && dataInterface->HasError())
    {
        ReportErrorObject(dataInterface, "Error applying properties");
        return false;
    }
    // Fetched after SetDatabase, because the generator goes with the new database and one taken
    // earlier would be out of date.
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    if (!generator)
    {
        ReportError("Error generating display model");
        return false;
    }
    bool generated = false;
    if (!active)
    {
        // Applied to the case alone: no view takes the stored view settings when the case is not
        // the active one.
        if (read)
            viewCase->ApplyAllPropertyGroups(properties);
        // The new database's generator started afresh: the case's flag
        // drives it again (set colours the file stored turn it on).
        viewCase->SetShowSetColors(viewCase->GetShowSetColors() ||
                                   generator->GetItemColorSource() ==
                                       XJPartItemColors::kSourceSets);
        generated = generator->GenerateDisplayModel(nullptr, -1, true, false);
    }
    else
    {
        // The case the user looks at: the stored view settings apply to
        // its view as well, and a running animation goes on over the new
        // model.
        XJNavigationHandler* navigation = view->GetNavigationHandler();
        // RefitViewsOfCase reads this flag at the end. Set here, it leads to a full reset; it is
        // cleared again below when a stored camera was applied, which keeps that camera.
        if (navigation)
            navigation->SetResetFlag(true);
        // Saved because the stored view settings may carry a title of their own; the view keeps
        // the one it had.
        const XJString title = view->GetTitle();
        if (read)
        {
            view->ApplyAllPropertyGroups(properties);
            viewCase->ApplyAllPropertyGroups(properties);
            generator->ValidateIDs();
            // The camera the archive stored stays: the new model does not
            // refit the view.
            if (navigation && storedView)
                navigation->SetResetFlag(false);
        }
        view->SetTitle(title);
        viewCase->SetShowSetColors(viewCase->GetShowSetColors() ||
                                   generator->GetItemColorSource() ==
                                       XJPartItemColors::kSourceSets);
        // With a single state a running animation would have nothing to step through, so the
        // generator is given the state ids of the case before the model is generated.
        if (running && generator->GetStateIDs().GetNumItems() == 1)
        {
            XJIntArray states;
            viewCase->GetStateIDs(states, false);
            generator->SetStateIDs(states);
        }
        // Under the command's wait cursor: a status-bar progress display
        // runs the event loop at every step, which in a command file has
        // the window redraw its views for each case bound.
        generated = generator->GenerateDisplayModel(nullptr, -1, true, false);
        if (generated)
        {
            // Sets up the animation only if it has too few frames to move. For a case of 10
            // frames, an animation with 0 or 1 frame gets all of them, while one already set to 5
            // keeps its choice.
            if (viewCase->GetNumFrames() > 1 && animation->GetNumAnimationFrames() < 2)
                animation->SetupAllFrames();
            // Restarted last, once the model and the animation frames exist.
            if (running)
                animation->SetAnimationRunning(true);
        }
    }
    // Shared by both branches; the refit below is reached only with a valid model.
    if (!generated)
    {
        ReportErrorObject(generator, "Error generating display model");
        return false;
    }
    // Only the active view took the stored camera.
    ng_cm_viewcase::RefitViewsOfCase(*viewCase, view, active && storedView);
    return true;
}

unsigned int NGCMViewcase::Database(const XJString& name, bool partial, int flags)
{
    NGCommandScope scope(this, kNGCmdCaseDatabase);
    if (!RequireProject())
        return kStatusNotStarted;
    NGWaitCursorScope cursor(GetUILink());
    XJDataManager* manager = GetDataManager();
    // These are positions in the manager's database list, not database ids.
    const std::vector<int> matches = NGMatchDatabaseNames(manager, name, partial);
    if (matches.empty())
    {
        ReportError("Couldn't find any databases matching \"%s\"", ~name);
        return kStatusNotStarted;
    }
    if (matches.size() > 1)
        PrintWarning("\"%s\" has multiple (%d) matches\nChoosing first match", ~name,
                     static_cast<int>(matches.size()));
    XJDatabase* database = manager->GetDatabases()[matches[0]];
    // A database still closed is opened on demand. If that fails the command ends before any case
    // has been touched.
    if (!database->IsOpen())
    {
        bool opened = false;
        {
            // The inner block ends the busy display before the outcome is reported.
            XJQBusyOperation busy;
            opened = database->Open(busy.GetProgress());
        }
        if (!opened)
        {
            const XJString text = NGErrorText(*database);
            return ReportErrorArgs(text, XJString(""));
        }
        PrintInfo("Database \"%s\" successfully opened", ~database->GetName());
    }

    NGObjectClass* caseClass = GetObjectClass();
    NGViewCaseManager* cases = ng_cm_viewcase::Cases();
    XJIntArray targets;
    CollectTargetIDs(caseClass, flags & 1, targets);
    bool tookActive = false;
    // With no targets the active case stands in, and tookActive lets the closing message say so.
    if (targets.GetNumItems() == 0)
    {
        NGViewCase* active = GetActiveCase(false);
        if (!active)
            return ReportError("Unable to set database, no cases selected and no case active");
        PrintWarning("No cases selected, database will be set for active case");
        targets.Add(active->GetID());
        tookActive = true;
    }

    XJStringArray failed;
    XJString lastName;
    for (int i = 0; i < targets.GetNumItems(); ++i)
    {
        auto* viewCase =
            cases ? dynamic_cast<NGViewCase*>(cases->FindFrameSet(targets[i])) : nullptr;
        if (!viewCase)
            continue;
        lastName = viewCase->GetName();
        // A pick under way for the case is ended before the model it refers to is replaced.
        if (NGViewManager* views = NGGetAppViewManager())
            views->EndPickFor(viewCase->GetID(), -1);
        // Items of the model the case showed are not items of another one.
        XJSelectionManager* selection = viewCase->GetSelectionManager();
        // Counted before the assignment, because afterwards the case's database id equals the new
        // one. A case on database 2 with 5 items selected gives 5 when set to database 3 and loses
        // its selection; set to database 2 again it gives 0 and keeps it.
        const int held = selection && viewCase->GetDatabaseID() != database->GetID()
                             ? selection->GetNumItems()
                             : 0;
        // A failure is noted by case name and the loop goes on, so one bad case does not stop the
        // rest.
        if (!AssignDatabaseToCase(database, viewCase))
            failed.Add(viewCase->GetName());
        else if (held > 0)
        {
            selection->LetGo();
            PrintInfo("The selection was cleared: %s shows another database", ~viewCase->GetName());
        }
    }

    if (NGUILink* link = GetUILink())
        link->ViewcaseDatabaseChanged();
    // The views', cases' and plots' values describe the database shown.
    if (NGGlobalOCManager* global = NGGetGlobalOCManager())
        global->RefreshClasses(256 | 512 | 1024 | 2048);
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);

    const XJString databaseText = XJString::Format("\"%s\"", ~database->GetName());
    const XJString targetText =
        TargetsText("case", flags & 1, targets.GetNumItems(), tookActive, lastName);
    // A nonzero result ends the command here, so neither the directory change nor the log entry
    // takes place.
    if (const unsigned int refused = ReportTargets(
            failed, targets.GetNumItems(), "Setting database to %s for %s failed",
            "Database set to %s for %s", "Unable to set database to %s for case(s):\n  %s",
            databaseText, targetText))
        return refused;
    if (database->GetFileNames().GetNumItems() > 0)
        XJFileChangeDirectory(XJFileGetDirectory(database->GetFileNames()[0], false));
    // The database found, whole: a quoted name is matched exactly when the
    // log is run again, so the text typed (often part of it) would miss.
    LogCommandQuoted(database->GetName());
    return kStatusSuccess;
}

unsigned int NGCMViewcase::Activeselect()
{
    NGCommandScope scope(this, kNGCmdCaseActiveselect);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* active = GetActiveCase(false);
    if (!active)
    {
        ReportError("No case is currently active");
        return kStatusNotStarted;
    }
    NGObjectClass* caseClass = GetObjectClass();
    // The index is -1 when the class or the active case's property object is not found; nothing is
    // then selected or logged.
    const int index = caseClass ? caseClass->FindPropertiesObjectIndex(active->GetID()) : -1;
    if (index < 0)
        return kStatusNotStarted;
    // The returned mask is used twice: the link is told with it, and whether it is zero decides
    // the return value.
    const int mask = caseClass->SetSelection(index, true, false, false);
    if (NGUILink* link = GetUILink())
        link->ObjectSelectionChanged(mask);
    LogCommand();
    return mask ? 256 : 257;
}

// Shared body of the on/off commands for the active case. The setter is a pointer to the member
// function to call, so a new option needs only an id, a setter and a message.
unsigned int NGCMViewcase::SetActiveCaseFlag(int commandID, bool on,
                                             void (NGViewCase::*setter)(bool),
                                             const XJString& message)
{
    NGCommandScope scope(this, commandID);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* active = GetActiveCase(true);
    // Having no active case is answered with information and not an error, and nothing is logged.
    if (!active)
        return PrintInfo("There is no active case.");
    (active->*setter)(on);
    RedrawViewsOfActiveCase(false);
    PrintInfo("%s", ~message);
    LogCommandOnOff(on);
    return kStatusSuccess;
}

unsigned int NGCMViewcase::Showlabelresults(bool on)
{
    return SetActiveCaseFlag(kNGCmdCaseShowlabelresults, on, &NGViewCase::SetShowLabelResults,
                             XJString::Format("Results are now %s in the labels when in use",
                                              on ? "shown" : "not shown"));
}

unsigned int NGCMViewcase::Outofrangeundefined(bool on)
{
    return SetActiveCaseFlag(kNGCmdCaseOutofrangeundefined, on, &NGViewCase::SetOutOfRangeUndefined,
                             XJString::Format("%s showing out of range results as undefined",
                                              on ? "Enable" : "Disable"));
}

// The number is a node id or a node index depending on byNodeID; both end up as a node index
// before the node is frozen. The part is searched by name in the active case and its current
// frame.
unsigned int NGCMViewcase::Freezenode(const XJString& partName, int number, bool byNodeID)
{
    NGCommandScope scope(this,
                         byNodeID ? kNGCmdCaseFreezenodeBynodeid : kNGCmdCaseFreezenodeBynodeindex);
    if (!RequireProject())
        return kStatusNotStarted;
    if (partName.IsBlank())
        return kStatusNotStarted;
    if (number < 0)
        return byNodeID ? ReportError("Node ID %d must be greater or equal to zero", number)
                        : ReportError("Node index %d must be greater or equal to zero", number);
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return PrintInfo("There is no active case.");
    XJView* view = GetActiveView(true);
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    if (!frame)
        return kStatusNotStarted;
    XJString wanted = partName;
    // Blanks go first so that the quotes are at the ends when they are stripped: a name typed as a
    // quoted Wheel with blanks around it becomes plain Wheel.
    wanted.Trim();
    wanted.StripEnclosing('"');
    // The part object's index is the part's index in the frame.
    NGObjectClass* parts = NGGetViewCaseObjectClass(8);
    const int first = parts ? parts->FindObjectIndexByName(wanted) : -1;
    if (first < 0)
        return ReportError("Couldn't find any parts matching name \"%s\"", ~wanted);
    // Counts equal names only for the warning, each search starting one past the last hit. With
    // matches at 2, 5 and 9 the count is 3 and the part at 2 is used.
    int matches = 1;
    for (int at = parts->FindObjectIndexByName(wanted, first + 1); at >= 0;
         at = parts->FindObjectIndexByName(wanted, at + 1))
        ++matches;
    if (matches > 1)
        PrintWarning("Multiple (%d) parts matching name, selecting first match", matches);
    // The object list and the frame are separate, so the index is checked against the frame's part
    // count before it is used there.
    const XJPart* part = first < frame->GetNumParts() ? frame->GetPart(first) : nullptr;
    const XJIdQuad identity = part ? part->GetPartIdentity() : XJIdQuad();
    if (!part || identity.geometryID < 0 || identity.partID < 0)
        return ReportError("Couldn't find a valid part ID in part \"%s\"", ~wanted);
    const int nodeIndex = byNodeID ? part->FindNodeIndex(number) : number;
    if (nodeIndex < 0)
        return ReportError("Couldn't find a valid node index for node ID %d in part \"%s\"", number,
                           ~wanted);
    const char* what = byNodeID ? "ID" : "index";
    // The part is handed over by its identity and not by its position in the frame, which is why
    // negative ids were refused above.
    if (!viewCase->FreezeNode(identity, nodeIndex))
        return ReportError("Unable to freeze node with %s %d and part \"%s\"", what, number,
                           ~wanted);
    // Logs the name as cleaned, with one pair of quotes put back, so input with or without quotes
    // gives the same entry.
    LogCommandFormatted("\"%s\", %d", ~wanted, number);
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    return PrintInfo("Node with %s %d in part \"%s\" successfully freezed", what, number, ~wanted);
}

unsigned int NGCMViewcase::FreezenodeOff()
{
    NGCommandScope scope(this, kNGCmdCaseFreezenodeOff);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* active = GetActiveCase(true);
    if (!active)
        return PrintInfo("There is no active case.");
    // Logged before the test below, so the command is recorded even when no node is frozen and the
    // status is unchanged.
    LogCommand();
    if (!active->HasFrozenNode())
    {
        PrintInfo("No node currently being freezed. Aborting!");
        return kStatusUnchanged;
    }
    active->UnfreezeNode();
    return PrintInfo("Node unfreezed");
}

unsigned int NGCMViewcase::Copyselections(int caseID)
{
    NGCommandScope scope(this, kNGCmdCaseCopyselections);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* active = GetActiveCase(true);
    if (!active)
        return PrintInfo("There is no active view case.");
    if (caseID == active->GetID())
        return ReportError("The given view case ID is the ID of the active view case. A view "
                           "case can't copy its own selections.");
    NGViewCaseManager* cases = ng_cm_viewcase::Cases();
    // The id must belong to an existing case, so an unknown id gets its own message and is not
    // mistaken for an incompatible model.
    if (!cases || !cases->FindFrameSet(caseID))
        return ReportError("There is no view case with ID %d.", caseID);
    const bool copied = active->CopySelectionFromCase(caseID);
    // The redraw and the notice run before the result is tested, so they happen after a failed
    // copy as well; only a successful copy is logged.
    RedrawViewsOfActiveCase(true);
    if (NGUILink* link = GetUILink())
        link->ActiveViewcaseChanged();
    if (!copied)
        return ReportError("Unable to copy selections from view case with ID %d. The source view "
                           "case and the active case should be topologically compatible.",
                           caseID);
    LogCommandInt(caseID);
    return PrintInfo("Copied selections from view case with ID %d.", caseID);
}
