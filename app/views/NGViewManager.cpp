/*
 * Coordinates what the application's views do together: the cases they show, the one pick in
 * progress, linked navigation and animation. A pick records the ids and objects it depends on when
 * it starts, and ResolvePick later checks that they still stand or ends it with a reason. The
 * state and mode-shape set-ups share one path: a SetupUndo snapshot, frames generated once per
 * case, animation frames built per view from them, then Keep when nothing can fail any more.
 * Because several views may show one case, HandOnFrames finally brings views outside the set-up
 * into line with the remade frames.
 */
#include "NGViewManager.h"

#include "NGAPIViewWidget.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGPropertiesObject.h"
#include "NGObjectClass.h"
#include "NGUILink.h"
#include "NGView.h"

#include "XJQStatusBar.h"

#include "XJOAllocation.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJODrawContext.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJONavigation.h"
#include "XJORenderContext.h"
#include "XJOPick.h"
#include "XJOStringArray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace ng_view_manager
{
// Lies just under the 3.0e38 that RefValueOf returns for an unknown state, so undefined values are
// found with a plain greater-than test instead of an exact float comparison.
const float kUndefinedLimit = 2.99e38f;
// What the status bar says when a pick ends: what it was for was deleted,
// the view it was asked in left the viewports, its case was given a
// database, or its database was read again.
const char* const kPickEnded = "The pick was ended: the object it was for was deleted";
const char* const kPickViewHidden =
    "The pick was ended: the view it was asked in is no longer shown";
const char* const kPickCaseDatabase =
    "The pick was ended: the case it was for was given a database";
const char* const kPickReloaded = "The pick was ended: the database it was for was reloaded";

// The state infos of a case's database in list order, null without one.
const XJDatabaseMetaData* MetaOf(const XJFrameSet* viewCase)
{
    const XJDatabase* db = viewCase ? viewCase->GetDatabase() : nullptr;
    return db ? db->GetMetaData() : nullptr;
}

// The reference value of a state, undefined when the state is unknown.
float RefValueOf(const XJDatabaseMetaData* meta, int stateID)
{
    // The caller must pass a non-null meta; MapStates checks this first. Group entries are passed
    // over, so the id of a group reads as undefined.
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (info && !info->m_bGroup && info->m_iID == stateID)
            return info->m_fReferenceValue;
    }
    return 3.0e38f;
}

// Fills the list with the real states in list order, leaving out null entries and groups.
// MapStates matches by position in this list, so counting a group here would shift each state
// after it.
void StatesOf(const XJDatabaseMetaData* meta, std::vector<const XJDataStateInfo*>& states)
{
    states.clear();
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (info && !info->m_bGroup)
            states.push_back(info);
    }
}

// Everything an animation set-up may change, taken before it starts: each
// view's animation and each shown case's frame generator. Unless the set-up
// keeps what it made, the end of the scope puts it all back, so that a
// refused set-up changes nothing (a generator left asking for mode-shape
// frames of several states would fail every later generation).
class SetupUndo
{
  public:
    explicit SetupUndo(NGViewManager& views) : m_views(views)
    {
        for (int i = 0; i < views.GetNumViews(); ++i)
        {
            NGView* view = views.GetView(i);
            if (!view)
                continue;
            std::unique_ptr<NGViewAnimationState> state(new NGViewAnimationState);
            view->SaveAnimationState(*state);
            m_viewStates.emplace_back(view, std::move(state));
            XJFrameSet* viewCase = view->GetViewCase();
            // Views may share a case. Its generator is recorded once, so Restore does not generate
            // the same frames twice.
            if (!viewCase ||
                std::any_of(m_cases.begin(), m_cases.end(),
                            [&](const CaseState& c) { return c.viewCase == viewCase; }))
                continue;
            const XJFrameGenerator* generator = viewCase->GetFrameGenerator();
            CaseState kept;
            kept.viewCase = viewCase;
            kept.stateIDs = generator->GetStateIDs();
            kept.modeShapeFrames = generator->GetNumModeShapeFrames();
            kept.bounce = generator->GetModeShapeBounce();
            kept.onlyPositive = generator->GetModeShapeOnlyPositive();
            kept.interpolation = generator->GetModeShapeScalarInterpolation();
            // Restore compares this revision with the current one to learn whether the frames were
            // remade after the snapshot.
            kept.revision = viewCase->GetDrawRevision();
            m_cases.push_back(kept);
        }
    }
    ~SetupUndo()
    {
        if (!m_kept)
            Restore();
    }
    // Not copyable, because a copy that was not told to keep the set-up would undo it at the end
    // of its own scope.
    SetupUndo(const SetupUndo&) = delete;
    SetupUndo& operator=(const SetupUndo&) = delete;
    void Keep() { m_kept = true; }

  private:
    struct CaseState
    {
        XJFrameSet* viewCase = nullptr;
        XJIntArray stateIDs;
        int modeShapeFrames = 0;
        bool bounce = false;
        bool onlyPositive = false;
        int interpolation = 0;
        int revision = 0;
    };
    // The order matters: generator settings come first, then the frames made from them, then the
    // views' animations that refer to those frames, and last the check of each view's current
    // frame.
    void Restore()
    {
        std::vector<const XJFrameSet*> remade;
        for (const CaseState& kept : m_cases)
        {
            XJFrameGenerator* generator = kept.viewCase->GetFrameGenerator();
            generator->SetStateIDs(kept.stateIDs);
            generator->SetNumModeShapeFrames(kept.modeShapeFrames);
            generator->SetModeShapeBounce(kept.bounce);
            generator->SetModeShapeOnlyPositive(kept.onlyPositive);
            generator->SetModeShapeScalarInterpolation(kept.interpolation);
            // An unchanged revision means the frames are still the old ones, so putting the
            // settings back was enough and the costly generation is skipped.
            if (kept.viewCase->GetDrawRevision() == kept.revision)
                continue;
            // The set-up made the frames anew: they are made again as they
            // were. The views' animations come back below; meanwhile they
            // hold nothing the new frames could be said to have lost.
            for (auto& entry : m_viewStates)
                if (entry.first->GetViewCase() == kept.viewCase)
                {
                    entry.first->GetAnimationControl()->SetAnimationRunning(false);
                    entry.first->GetAnimationControl()->ClearAnimationFrames();
                }
            generator->GenerateDisplayModel(nullptr, -1, true, false);
            remade.push_back(kept.viewCase);
        }
        // The second argument tells the view whether its case's frames were made again, in which
        // case the saved animation refers to a new set of frames.
        for (auto& entry : m_viewStates)
            entry.first->RestoreAnimationState(
                *entry.second, std::find(remade.begin(), remade.end(),
                                         entry.first->GetViewCase()) != remade.end());
        // Runs after the animations are back, so that a view whose current frame did not survive
        // is set to no frame.
        m_views.ValidateCurrentFramesOfViews();
        m_views.UpdateAnimationState();
    }

    NGViewManager& m_views;
    std::vector<std::pair<NGView*, std::unique_ptr<NGViewAnimationState>>> m_viewStates;
    std::vector<CaseState> m_cases;
    bool m_kept = false;
};
} // namespace ng_view_manager

// An id of -1 means that nothing is remembered. The starting value 255 of m_nFastSingleFrame is
// neither of the results, 0 and 1, that DecideFastSingleFrame stores.
NGViewManager::NGViewManager(XJDisplayManager* owner)
    : XJViewManager(owner), m_bObjectSelection(true), m_iPickMode(kPickNone), m_pickWatch(this),
      m_caseWatch(this), m_viewWatch(this), m_bPickForTarget(false), m_bPropertyWaits(false),
      m_iPickPropertyID(-1), m_iPickItemType(0), m_iPickCaseID(-1), m_iPickDatabaseID(-1),
      m_iPickViewID(-1), m_bViewLinking(false), m_nFastSingleFrame(255)
{
    SetClassName("NGViewManager");
}

NGViewManager::~NGViewManager() = default;

// Gives null when there is no view manager or when it is of another type, so callers must test the
// result.
NGViewManager* NGGetAppViewManager()
{
    return dynamic_cast<NGViewManager*>(NGGetViewManager());
}

// The cast gives null for a view that is not an NGView, which is why the loops in this class test
// the pointer before using it.
NGView* NGViewManager::GetView(int index) const
{
    return dynamic_cast<NGView*>(XJViewManager::GetView(index));
}

NGView* NGViewManager::GetViewByID(int id) const
{
    return dynamic_cast<NGView*>(XJViewManager::FindViewByID(id));
}

bool NGViewManager::GetIDArray(XJIntArray& ids) const
{
    const int n = GetNumViews();
    // The array gets its full size first and is then filled by index. When memory runs out it is
    // emptied, so the caller does not read a list of -1 entries as view ids.
    if (!ids.SetSize(n, -1, true))
    {
        ids.SetSize(0, -1, true);
        return XJAllocationError("NGViewManager::GetIDArray", "NGViewManager.cpp", __LINE__);
    }
    for (int i = 0; i < n; ++i)
        ids[i] = XJViewManager::GetView(i)->GetID();
    return true;
}

XJFrameSet* NGViewManager::GetActiveViewCase() const
{
    const NGView* view = dynamic_cast<const NGView*>(GetCurrentView());
    return view ? view->GetViewCase() : nullptr;
}

// With no active view, or an active view without a case, no id matches.
bool NGViewManager::IsActiveViewCase(int id) const
{
    const XJFrameSet* viewCase = GetActiveViewCase();
    return viewCase && viewCase->GetID() == id;
}

int NGViewManager::SetViewCaseInAllViews(XJFrameSet* viewCase)
{
    for (int i = 0; i < GetNumViews(); ++i)
        if (NGView* view = GetView(i))
            view->SetViewCase(viewCase);
    // The result is the number of views held by the manager, not the number whose case changed.
    return GetNumViews();
}

int NGViewManager::SetViewCaseInViewsShowing(int oldCaseID, XJFrameSet* viewCase,
                                             XJIntArray* indexes)
{
    if (indexes)
        indexes->SetSize(0, -1, true);
    int count = 0;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        NGView* view = GetView(i);
        // A negative oldCaseID matches no view, so this call cannot be used to fill views that
        // have no case.
        if (!view || view->GetViewCaseID() != oldCaseID || oldCaseID < 0)
            continue;
        view->SetViewCase(viewCase);
        // These are positions in the view list, whereas FindViewsShowingCase returns view ids; the
        // two must not be mixed.
        if (indexes)
            indexes->Add(i);
        ++count;
    }
    return count;
}

bool NGViewManager::FindViewsShowingCase(int caseID, bool onlyVisible, XJIntArray* ids) const
{
    if (ids)
        ids->SetSize(0, -1, true);
    bool found = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        const NGView* view = GetView(i);
        if (!view || (onlyVisible && !view->IsWidgetVisible()))
            continue;
        // Looks through the frame sets of the view and not just at its view case, so a case shown
        // in addition to the main one is found too.
        if (view->FindFrameSetIndex(caseID) < 0)
            continue;
        // Without an array the caller only wants a yes or no, so the first hit ends the search.
        if (!ids)
            return true;
        ids->Add(view->GetID());
        found = true;
    }
    return found;
}

void NGViewManager::RedrawViewsShowingCases(const XJIntArray& caseIDs)
{
    for (int i = 0; i < caseIDs.GetNumItems(); ++i)
        RedrawViewsShowingFrameSet(caseIDs[i], false);
}

// Call this after frames were remade or a generation failed. A reference that no longer fits, say
// frame 7 of a set that now has 3, becomes -1, -1, meaning no current frame; a valid one is set
// again unchanged.
int NGViewManager::ValidateCurrentFramesOfViews()
{
    for (int i = 0; i < GetNumViews(); ++i)
    {
        XJView* view = XJViewManager::GetView(i);
        const XJFrameRef* ref = view->GetCurrentFrameRef();
        int set = ref->frameSetIndex, frame = ref->frameIndex;
        if (!view->IsValidFrameRef(set, frame))
            set = frame = -1;
        view->SetCurrentFrame(set, frame);
    }
    return GetNumViews();
}

int NGViewManager::GetShownViewCaseIDs(XJIntArray& ids, bool onlyVisible) const
{
    std::vector<int> shown;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        const NGView* view = GetView(i);
        if (view && view->GetViewCase() && (!onlyVisible || view->IsWidgetVisible()))
            shown.push_back(view->GetViewCaseID());
    }
    // Sorting serves two purposes: unique removes only neighbouring duplicates, and the binary
    // search below needs sorted input. Views showing cases 5, 2 and 5 give 2, 5 here; if the
    // manager holds them as 5, 2 the result is 5, 2.
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    ids.SetSize(0, -1, true);
    // In the view-case manager's order, the order the cases were made in;
    // without that manager (a bare engine) the sorted ids.
    const XJFrameSetManager* cases = NGGetFrameSetManager();
    if (!cases)
    {
        for (int id : shown)
            ids.Add(id);
        return ids.GetNumItems();
    }
    for (int i = 0; i < cases->m_apFrameSets.GetNumItems(); ++i)
    {
        const XJFrameSet* viewCase = cases->m_apFrameSets[i];
        // A shown case that the manager does not hold is left out of the result.
        if (viewCase && std::binary_search(shown.begin(), shown.end(), viewCase->GetID()))
            ids.Add(viewCase->GetID());
    }
    return ids.GetNumItems();
}

void NGViewManager::GetVisibleViewIDs(XJIntArray& ids)
{
    // The order of recent use is kept, and ChooseViewAfterDelete relies on it when it takes the
    // first entry.
    const XJIntArray& ordered = GetViewIDsByRecentUse();
    ids.SetSize(0, -1, true);
    for (int i = 0; i < ordered.GetNumItems(); ++i)
    {
        const NGView* view = GetViewByID(ordered[i]);
        if (view && view->IsWidgetVisible())
            ids.Add(ordered[i]);
    }
}

// Prefers a visible view without a case, then one whose case has no frames, then any visible view,
// taking the lowest id at each stage. If 2 has frames, 4 has a case without frames and 7 has no
// case, 7 is chosen; without 7 it would be 4. The result is an index into the view list, not an
// id, and is -1 when no view is visible.
int NGViewManager::ChooseTargetView()
{
    XJIntArray visible;
    GetVisibleViewIDs(visible);
    if (visible.GetNumItems() == 0)
        return -1;
    // Works on a sorted copy, so that recent use does not influence the choice.
    std::vector<int> ids(visible.GetData(), visible.GetData() + visible.GetNumItems());
    std::sort(ids.begin(), ids.end());
    int chosen = -1;
    // The lookup needs no null test here or below, because GetVisibleViewIDs lists only ids that
    // it could resolve to a view.
    for (int id : ids)
        if (!GetViewByID(id)->GetViewCase())
        {
            chosen = id;
            break;
        }
    if (chosen < 0)
        for (int id : ids)
            if (!GetViewByID(id)->ViewCaseHasFrames())
            {
                chosen = id;
                break;
            }
    if (chosen < 0)
        chosen = ids.front();
    return FindViewIndexByID(chosen);
}

// Falls back to the first view by recent use even if it is hidden. The shown flag tells the caller
// which kind it got, and the result is null when there is no view to offer.
NGView* NGViewManager::ChooseViewAfterDelete(bool& shown)
{
    XJIntArray visible;
    GetVisibleViewIDs(visible);
    shown = visible.GetNumItems() > 0;
    if (shown)
        return GetViewByID(visible[0]);
    const XJIntArray& used = GetViewIDsByRecentUse();
    return used.GetNumItems() > 0 ? GetViewByID(used[0]) : nullptr;
}

// Stops at the first view that fails, so the views after it keep the logo settings they had.
bool NGViewManager::LoadAllLogoSettings()
{
    for (int i = 0; i < GetNumViews(); ++i)
        if (NGView* view = GetView(i))
            if (!view->LoadLogoSettings())
                return false;
    return true;
}

// -- picking ------------------------------------------------------------------------

XJString NGViewManager::GetPickModePrompt(int mode)
{
    switch (mode)
    {
    case kPickRotationPoint:
        return XJString("Select a rotation point");
    case kPickZoomBand:
        return XJString("Drag a rubber band to zoom");
    case kPickAddBand:
        return XJString("Drag a rubber band around the elements to be added to the selected sets");
    case kPickRemoveBand:
        return XJString(
            "Drag a rubber band around the elements to be removed from the selected sets");
    case kPickDistanceStart:
        return XJString("Pick the first point of the distance measurement");
    case kPickDistanceEnd:
        return XJString("Pick the last point of the distance measurement");
    // Modes without a text of their own get an empty prompt, which blanks the status line when
    // SetPickMode shows it.
    default:
        return XJString("");
    }
}

void NGViewManager::ClearPickMode()
{
    NGUILink* link = NGGetUILink();
    // The toggle is switched off before the reset below, while m_iPickPropertyID still names the
    // property that was waiting.
    if (m_bPropertyWaits && link)
        link->SetPropertyWidgetToggle(m_iPickPropertyID, false);
    m_iPickMode = kPickNone;
    m_pickWatch.Release();
    m_caseWatch.Release();
    m_viewWatch.Release();
    m_bPickForTarget = false;
    m_bPropertyWaits = false;
    m_iPickPropertyID = -1;
    m_iPickItemType = 0;
    m_iPickCaseID = -1;
    m_iPickDatabaseID = -1;
    m_iPickViewID = -1;
    m_sPrompt = XJString("");
    if (link)
        link->ShowStatusText(m_sPrompt);
}

void NGViewManager::RememberPickPlace(NGObjectClass* target)
{
    // The class's objects selected now are the ones the pick fills.
    std::vector<const NGPropertiesObject*> objects;
    // The search resumes one past each hit and ends at a negative index. Without a target it
    // starts at -1, so the list stays empty.
    for (int i = target ? target->FindNextSelectedObject(0) : -1; i >= 0;
         i = target->FindNextSelectedObject(i + 1))
        objects.push_back(target->GetPropertiesObject(i));
    m_pickWatch.Watch(target, objects);
    // Lets ResolvePick tell a target whose watch has ended from a pick that had no target to begin
    // with.
    m_bPickForTarget = target != nullptr;
    // The target's own case goes before the active one, since the target may belong to a case that
    // is not in the current view.
    XJFrameSet* viewCase = target ? target->GetFrameSet() : nullptr;
    if (!viewCase)
        viewCase = GetActiveViewCase();
    const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    m_iPickCaseID = viewCase ? viewCase->GetID() : -1;
    // A case without a database is remembered as -1, so that ResolvePick notices when it is later
    // given one. Ids are kept rather than pointers, which lets a deleted case or view be looked up
    // and found missing.
    m_iPickDatabaseID = database ? database->GetID() : -1;
    const XJView* view = GetCurrentView();
    m_iPickViewID = view ? view->GetID() : -1;
    NGObjectClass* cases = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
    NGPropertiesObject* caseObject =
        cases && m_iPickCaseID >= 0 ? cases->FindPropertiesObject(m_iPickCaseID) : nullptr;
    // The case is watched as an object besides being remembered by id; the view below is handled
    // in the same way.
    if (caseObject)
        m_caseWatch.Watch(cases, {caseObject});
    NGObjectClass* views = NGGetGlobalObjectClass(NGGlobalOCManager::kViewClass);
    NGPropertiesObject* viewObject =
        views && m_iPickViewID >= 0 ? views->FindPropertiesObject(m_iPickViewID) : nullptr;
    if (viewObject)
        m_viewWatch.Watch(views, {viewObject});
}

void NGViewManager::EndPickAsGone()
{
    EndPick(ng_view_manager::kPickEnded);
}

void NGViewManager::EndPick(const char* why)
{
    // A rotation point or a zoom band is for no object: it stays.
    const bool forSomething = m_bPickForTarget || m_iPickCaseID >= 0 || m_iPickViewID >= 0;
    // A property can be waiting although the mode is already kPickNone, so both are tested. Once a
    // pick has been cleared both tests fail, and a second call does nothing.
    if ((m_iPickMode == kPickNone && !m_bPropertyWaits) || !forSomething)
        return;
    // Clearing comes first because it blanks the prompt and the status text; the reason written
    // before it would be lost.
    ClearPickMode();
    m_sPrompt = XJString(why);
    if (NGUILink* link = NGGetUILink())
        link->ShowStatusText(m_sPrompt);
    // The pick cursor goes with the pick.
    for (int i = 0; i < GetNumViews(); ++i)
        if (NGView* view = GetView(i))
            if (NGAPIViewWidget* widget = view->GetWidget())
                widget->UpdateCursor(nullptr);
}

// Returns true when the pick may go on, which includes having no pick at all, and false once it
// has ended the pick. Target, case and view are checked in that order and the first problem found
// gives the message. A pick that remembered nothing, such as a zoom band, passes all three.
bool NGViewManager::ResolvePick()
{
    if (m_iPickMode == kPickNone)
        return true;
    using namespace ng_view_manager;
    const char* why = m_bPickForTarget && !m_pickWatch.IsWatching() ? kPickEnded : nullptr;
    if (!why && m_iPickCaseID >= 0)
    {
        const XJFrameSetManager* cases = NGGetFrameSetManager();
        const XJFrameSet* viewCase = cases ? cases->FindFrameSet(m_iPickCaseID) : nullptr;
        const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        if (!viewCase)
            why = kPickEnded;
        else if ((database ? database->GetID() : -1) != m_iPickDatabaseID)
            why = kPickCaseDatabase;
    }
    // The view it was asked in may have left the layout without being
    // deleted: a pick for a view no longer shown ends as well.
    if (!why && m_iPickViewID >= 0)
    {
        const NGView* view = GetViewByID(m_iPickViewID);
        if (!view)
            why = kPickEnded;
        else if (!view->IsWidgetVisible())
            why = kPickViewHidden;
    }
    if (why)
        EndPick(why);
    return !why;
}

void NGViewManager::EndPickFor(int caseID, int databaseID)
{
    if (m_iPickMode == kPickNone)
        return;
    // Negative arguments must not match, because -1 is also the mark for a pick that remembered no
    // case or database. The case is tested first, so its message is used when both ids fit.
    if (caseID >= 0 && caseID == m_iPickCaseID)
        EndPick(ng_view_manager::kPickCaseDatabase);
    else if (databaseID >= 0 && databaseID == m_iPickDatabaseID)
        EndPick(ng_view_manager::kPickReloaded);
}

void NGViewManager::SetPickMode(int mode)
{
    // Ends the previous pick completely, including the toggle of a property that was still waiting
    // for it.
    ClearPickMode();
    m_iPickMode = mode;
    // A band on the selected sets is for those sets of the active case.
    if (mode == kPickAddBand || mode == kPickRemoveBand)
    {
        XJFrameSet* viewCase = GetActiveViewCase();
        NGObjectClass* sets = viewCase && NGGetViewCaseHooks().caseObjectClass
                                  ? NGGetViewCaseHooks().caseObjectClass(viewCase, 16)
                                  : nullptr;
        // Without a class of sets nothing is remembered. The mode is still set, but EndPick then
        // treats the pick as being for no object and leaves it alone.
        if (sets)
            RememberPickPlace(sets);
    }
    m_sPrompt = GetPickModePrompt(mode);
    if (NGUILink* link = NGGetUILink())
        link->ShowStatusText(m_sPrompt);
}

void NGViewManager::SetObjectPickMode(int propertyID, const XJString& label, int itemType, int mode,
                                      NGObjectClass* target)
{
    ClearPickMode();
    m_iPickMode = mode;
    m_iPickPropertyID = propertyID;
    m_iPickItemType = itemType;
    if (target)
    {
        RememberPickPlace(target);
        // Marks that this property is to have its toggle switched off by the next ClearPickMode or
        // ContinuePick. Without a target there is no such release, and no place is remembered
        // either.
        m_bPropertyWaits = true;
    }
    m_sPrompt = XJString::Format("Pick %s to specify %s", ~XJPickItemTypeName(itemType), ~label);
    if (NGUILink* link = NGGetUILink())
        link->ShowStatusText(m_sPrompt);
}

// Moves a pick on to its next step, for example from the start to the end of a distance. It does
// not go through ClearPickMode, since that would drop the remembered target, case and view that
// the second step still depends on.
void NGViewManager::ContinuePick(int mode, int propertyID)
{
    NGUILink* link = NGGetUILink();
    // The old property's toggle is released before its id is overwritten below.
    if (link && m_bPropertyWaits)
        link->SetPropertyWidgetToggle(m_iPickPropertyID, false);
    m_iPickMode = mode;
    m_iPickPropertyID = propertyID;
    m_bPropertyWaits = true;
    if (link)
        link->SetPropertyWidgetToggle(propertyID, true);
    m_sPrompt = GetPickModePrompt(mode);
    if (link)
        link->ShowStatusText(m_sPrompt);
}

// -- linked navigation -----------------------------------------------------------------

void NGViewManager::SyncLinkedViews(NGView* source)
{
    if (!m_bViewLinking || !source)
        return;
    XJNavigationHandler* from = source->GetNavigationHandler();
    const bool inMotion = from->IsNavigating();
    const int moveAs = source->GetViewSettings().GetMoveAsMode();
    for (int i = 0; i < GetNumViews(); ++i)
    {
        NGView* view = GetView(i);
        // The matrix and zoom factor are copied as they are, so views that differ from the source
        // in projection or in the way they zoom are left out, as are hidden ones.
        if (!view || view == source || !view->IsWidgetVisible() ||
            view->IsPerspectiveProjection() != source->IsPerspectiveProjection() ||
            view->IsZoomNavigate() != source->IsZoomNavigate())
            continue;
        XJNavigationHandler* to = view->GetNavigationHandler();
        // The view's own motion flag and move-as mode are saved, because the source's values are
        // borrowed just while the matrix, zoom and redraw request are passed on.
        const bool ownMotion = to->IsNavigating();
        const int ownMoveAs = view->GetViewSettings().GetMoveAsMode();
        view->GetViewSettings().SetMoveAsMode(moveAs);
        to->SetNavigating(inMotion);
        to->SetNavigationMatrix(from->GetNavigationMatrixConst());
        to->SetZoomFactor(from->GetZoomFactor());
        view->RequestRedraw(true);
        // Puts the borrowed values back. Otherwise the linked view would keep the source's mode
        // and might stay marked as navigating after the source had stopped.
        view->GetViewSettings().SetMoveAsMode(ownMoveAs);
        to->SetNavigating(ownMotion);
    }
}

// -- fast single-frame drawing ---------------------------------------------------------

bool NGViewManager::FastSingleFrameFor(bool vertexBuffers, bool openGL20,
                                       bool fragmentShaderExtension)
{
    // Vertex buffers are required, and with them either OpenGL 2.0 or the fragment shader
    // extension: buffers with the extension alone are enough, while OpenGL 2.0 without buffers is
    // not.
    return vertexBuffers && (openGL20 || fragmentShaderExtension);
}

void NGViewManager::DecideFastSingleFrame(XJDrawContext* context)
{
    XJRenderContext* render = context ? context->GetRenderContext() : nullptr;
    // Without a render context the earlier decision stands, so a later call with a usable context
    // can still decide.
    if (!render)
        return;
    m_nFastSingleFrame = 0;
    XJOGLExtensions* ext = render->GetGLExtensions();
    bool fragment = false;
    // The extension list is read only where it can change the answer, with vertex buffers present
    // and OpenGL 2.0 absent. The query needs the context to be current; if that fails the
    // extension counts as missing.
    if (XJOGLExtensions::HasVertexBufferObjects(ext) && !XJOGLExtensions::HasOpenGL20(ext) &&
        render->MakeCurrent())
    {
        XJStringArray list;
        render->GetGLExtensionList(list);
        for (int i = 0; i < list.GetNumItems() && !fragment; ++i)
            fragment = list[i] == XJString("GL_ARB_fragment_shader");
    }
    if (FastSingleFrameFor(XJOGLExtensions::HasVertexBufferObjects(ext),
                           XJOGLExtensions::HasOpenGL20(ext), fragment))
        m_nFastSingleFrame = 1;
}

void NGViewManager::ApplyFastSingleFrame()
{
    if (!IsFastSingleFrameDecided())
        return;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        NGView* view = GetView(i);
        // Views that already have a setting of their own keep it; the common decision fills in
        // just the others.
        if (view && !view->IsRenderFastSingleFrameSet())
            view->SetRenderFastSingleFrame(false, GetFastSingleFrame());
    }
}

// -- animation -------------------------------------------------------------------------

bool NGViewManager::MapStatesToCase(const XJFrameSet* reference, const XJFrameSet* other,
                                    const XJIntArray& stateIDs, XJIntArray& out)
{
    // A case without a database gives a null meta, which MapStates answers with false.
    return MapStates(ng_view_manager::MetaOf(reference), ng_view_manager::MetaOf(other), stateIDs,
                     out);
}

// Finds for each state of the reference the state of the other case with the nearest reference
// value. For a state at 0.2, a case with states at 0.0 and 0.21 gives the one at 0.21. Several
// states may map to the same one. When an undefined value turns up on either side, the whole list
// is matched by position instead.
bool NGViewManager::MapStates(const XJDatabaseMetaData* refMeta,
                              const XJDatabaseMetaData* otherMeta, const XJIntArray& stateIDs,
                              XJIntArray& out)
{
    using namespace ng_view_manager;
    if (!refMeta || !otherMeta)
        return false;
    out.SetSize(0, -1, true);
    std::vector<const XJDataStateInfo*> states;
    StatesOf(otherMeta, states);
    bool byPosition = false;
    for (int i = 0; i < stateIDs.GetNumItems() && !byPosition; ++i)
    {
        const float v = RefValueOf(refMeta, stateIDs[i]);
        if (v > kUndefinedLimit)
        {
            byPosition = true;
            break;
        }
        float best = 1e30f;
        int bestID = -1;
        for (const XJDataStateInfo* s : states)
        {
            // One undefined value in the other case is enough to give up on nearest values, even
            // if a close state was already found.
            if (s->m_fReferenceValue > kUndefinedLimit)
            {
                byPosition = true;
                break;
            }
            const float d = std::fabs(v - s->m_fReferenceValue);
            // The comparison is strict, so of two states equally far away the earlier one in the
            // list wins.
            if (d < best)
            {
                best = d;
                bestID = s->m_iID;
            }
        }
        if (!byPosition && bestID >= 0)
            out.Add(bestID);
    }
    if (byPosition)
    {
        // Matches already collected by value are dropped, so that one result does not mix the two
        // methods.
        out.SetSize(0, -1, true);
        std::vector<const XJDataStateInfo*> refStates;
        StatesOf(refMeta, refStates);
        for (int i = 0; i < stateIDs.GetNumItems() && !states.empty(); ++i)
        {
            size_t pos = 0;
            while (pos < refStates.size() && refStates[pos]->m_iID != stateIDs[i])
                ++pos;
            // An id that is not among the reference's real states, such as that of a group, is
            // skipped.
            if (pos == refStates.size())
                continue;
            // Positions past the end take the last state: the fifth reference state, position 4,
            // maps to position 2 in a case with three states.
            out.Add(states[std::min(pos, states.size() - 1)]->m_iID);
        }
    }
    return out.GetNumItems() > 0;
}

bool NGViewManager::GenerateForAnimation(NGView* view, XJFrameSet* viewCase)
{
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    bool ok;
    {
        // The inner scope ends the busy operation before an error is reported.
        XJQBusyOperation busy(true, true, false, false);
        ok = generator->GenerateDisplayModel(busy.GetProgress(), -1, true, false);
    }
    if (!ok)
    {
        // A failed generation may leave views pointing at frames that are gone, so their current
        // frames are checked before the error is shown.
        ValidateCurrentFramesOfViews();
        const int code = generator->GetErrorCode(false);
        if (NGUILink* link = NGGetUILink())
            link->ReportEngineError(generator,
                                    XJString(code == kErrFileNotFound || code == kErrFileOpen
                                                 ? "Result file not found, please reload the "
                                                   "analysis files"
                                                 : "Error setting up animation"));
        return false;
    }
    view->RequestRedraw(false);
    return true;
}

// The ids are those of the case in the first usable view; other cases get matching states. Fewer
// than two states, or no listed view with a case, returns false without a message. The work goes
// in stages: match the states, take the snapshot, stop the views, generate and build, and finally
// start them together.
bool NGViewManager::StartStateAnimation(const XJIntArray& stateIDs, bool scaledRealTime,
                                        const XJIntArray& viewIDs)
{
    if (stateIDs.GetNumItems() < 2)
        return false;
    std::vector<NGView*> views;
    for (int i = 0; i < viewIDs.GetNumItems(); ++i)
        if (NGView* view = GetViewByID(viewIDs[i]))
            if (view->GetViewCase())
                views.push_back(view);
    if (views.empty())
        return false;
    // Each case's states are found before anything changes: a case without
    // matching states refuses the set-up as it stands.
    XJFrameSet* reference = views.front()->GetViewCase();
    std::vector<std::pair<XJFrameSet*, XJIntArray>> caseStates;
    NGUILink* link = NGGetUILink();
    for (NGView* view : views)
    {
        XJFrameSet* viewCase = view->GetViewCase();
        // Each case is mapped once, however many of the views show it.
        if (std::any_of(caseStates.begin(), caseStates.end(),
                        [&](const std::pair<XJFrameSet*, XJIntArray>& c)
                        { return c.first == viewCase; }))
            continue;
        XJIntArray ids;
        if (viewCase == reference)
            ids = stateIDs;
        else if (!MapStatesToCase(reference, viewCase, stateIDs, ids))
        {
            if (link)
                link->ReportErrorText(
                    XJString("Cannot find any compatible states in the given view case."));
            return false;
        }
        caseStates.emplace_back(viewCase, ids);
    }
    // Taken after the refusals above, which have changed nothing and so need no restoring, and
    // before the first change below.
    ng_view_manager::SetupUndo undo(*this);
    // All the views are stopped and reset before any generation, because remaking the frames for
    // one view also replaces them under the others that show the same case.
    for (NGView* view : views)
    {
        view->GetAnimationControl()->SetAnimationRunning(false);
        view->GetAnimationControl()->Reset();
        view->SetCutplaneAnimation(false);
    }
    std::vector<XJFrameSet*> handled;
    for (NGView* view : views)
    {
        XJFrameSet* viewCase = view->GetViewCase();
        // The first view of a case generates its frames. Further views of that case skip this and
        // just build their own animation from them.
        if (std::find(handled.begin(), handled.end(), viewCase) == handled.end())
        {
            handled.push_back(viewCase);
            XJFrameGenerator* generator = viewCase->GetFrameGenerator();
            for (const auto& states : caseStates)
                if (states.first == viewCase)
                    generator->SetStateIDs(states.second);
            // Turns off a mode-shape request left by an earlier set-up, which would not go with
            // several states.
            generator->SetNumModeShapeFrames(0);
            if (!GenerateForAnimation(view, viewCase))
                return false;
        }
        XJAnimationControl* control = view->GetAnimationControl();
        control->SetView(view);
        // Needs the generated frames, so it must follow GenerateForAnimation. A failure here
        // undoes the views already set up as well.
        if (!control->BuildAnimationFrames())
        {
            if (link)
                link->ReportErrorText(XJString("Error setting up animation"));
            return false;
        }
        if (scaledRealTime)
        {
            view->SetScaledRealTime(true);
            view->ComputeScaledRealTimeDelays();
        }
        else
            view->SetAnimationFrameDelays(-1);
    }
    // Must stay after the last return of false; from here on the snapshot is no longer restored.
    undo.Keep();
    for (XJFrameSet* viewCase : handled)
        HandOnFrames(*viewCase, views);
    // A separate loop, so that no view starts running until every one has been built.
    for (NGView* view : views)
    {
        view->GetAnimationControl()->SetDirection(false);
        view->GetAnimationControl()->SetAnimationRunning(true);
    }
    UpdateAnimationState();
    // The views' animation properties (speed, real time) read as set up now.
    if (NGObjectClass* viewClass = NGGetGlobalObjectClass(256))
        viewClass->RefreshAllObjects();
    if (link)
        link->ResultStateChanged();
    return true;
}

bool NGViewManager::SetupModeShapeAnimation(int steps, bool onlyPositive, bool bounce,
                                            bool interpolateScalars, const XJIntArray& viewIDs)
{
    // The snapshot covers every view and not just those listed, so the resets of unlisted views
    // below are also undone if a later step fails.
    ng_view_manager::SetupUndo undo(*this);
    std::vector<XJFrameSet*> handled;
    std::vector<NGView*> listed;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        NGView* view = GetView(i);
        if (!view)
            continue;
        view->SetCutplaneAnimation(false);
        // Views not listed lose their animation, while the listed ones are rebuilt in the next
        // loop.
        if (viewIDs.Find(view->GetID()) < 0)
            view->GetAnimationControl()->Reset();
    }
    for (int i = 0; i < viewIDs.GetNumItems(); ++i)
    {
        NGView* view = GetViewByID(viewIDs[i]);
        XJFrameSet* viewCase = view ? view->GetViewCase() : nullptr;
        // Unknown ids and views without a case are passed over and do not count as a failure.
        if (!viewCase)
            continue;
        listed.push_back(view);
        if (std::find(handled.begin(), handled.end(), viewCase) == handled.end())
        {
            handled.push_back(viewCase);
            XJFrameGenerator* generator = viewCase->GetFrameGenerator();
            generator->SetNumModeShapeFrames(steps);
            generator->SetModeShapeBounce(bounce);
            generator->SetModeShapeOnlyPositive(onlyPositive);
            generator->SetModeShapeScalarInterpolation(interpolateScalars ? 2 : 0);
            if (!GenerateForAnimation(view, viewCase))
                return false;
        }
        XJAnimationControl* control = view->GetAnimationControl();
        control->SetView(view);
        if (!control->BuildAnimationFrames())
            return false;
        // Running starts inside the loop here, so a failure in a later view relies on the snapshot
        // to bring this one back to its former state.
        control->SetAnimationRunning(true);
    }
    undo.Keep();
    for (XJFrameSet* viewCase : handled)
        HandOnFrames(*viewCase, listed);
    UpdateAnimationState();
    return true;
}

bool NGViewManager::SetupParticleTraceAnimation(int steps, const XJIntArray& viewIDs)
{
    // No frames are generated in this set-up. After a failure Restore therefore normally finds the
    // cases' revisions unchanged and has only the views' animations to bring back.
    ng_view_manager::SetupUndo undo(*this);
    // Particle mode before the rebuild, so that the frames count their
    // sub-steps as images; the step count then goes to every frame.
    for (int i = 0; i < viewIDs.GetNumItems(); ++i)
    {
        NGView* view = GetViewByID(viewIDs[i]);
        if (!view)
            continue;
        XJAnimationControl* control = view->GetAnimationControl();
        control->SetView(view);
        control->SetParticleAnimation(true);
        // An animation with no frames to run is not set up: the caller says so.
        if (!control->BuildAnimationFrames())
            return false;
        for (int f = 0; f < control->GetNumAnimationFrames(); ++f)
            control->GetAnimationFrame(f).SetNumParticleSteps(steps);
        // Comes after the loop over the frames, so that the update works with the new step counts.
        control->UpdateFlipbookAnimation(false, true);
        control->SetAnimationRunning(true);
        view->SetCutplaneAnimation(false);
    }
    undo.Keep();
    UpdateAnimationState();
    return true;
}

// Serves views that show the remade case but were not part of the set-up. Their animation frames
// still refer to the case as it was before, so they are checked and rebuilt where needed.
void NGViewManager::HandOnFrames(const XJFrameSet& viewCase, const std::vector<NGView*>& setUp)
{
    const NGView* source = setUp.empty() ? nullptr : setUp.front();
    for (int i = 0; i < GetNumViews(); ++i)
    {
        NGView* view = GetView(i);
        if (!view || view->GetViewCase() != &viewCase ||
            std::find(setUp.begin(), setUp.end(), view) != setUp.end())
            continue;
        XJAnimationControl* control = view->GetAnimationControl();
        const int n = control->GetNumAnimationFrames();
        // A view without animation frames has nothing that could be out of date.
        if (n == 0)
            continue;
        view->TakeSweepOf(source);
        // The old frames may stay only if there are as many as the case now has and each still
        // refers to a valid one. A view with 10 animation frames on a case that now has 25 is
        // rebuilt.
        bool whole = n == viewCase.GetNumFrames();
        for (int f = 0; f < n && whole; ++f)
            whole = view->IsValidFrameRef(control->GetAnimationFrame(f).GetFrameSetIndex(),
                                          control->GetAnimationFrame(f).GetFrameIndex());
        if (!whole)
        {
            // The animation is paused while its frames are replaced, and the earlier running state
            // comes back afterwards, so a stopped view is not started by this.
            const bool running = control->IsAnimationRunning();
            control->SetAnimationRunning(false);
            control->SetupAllFrames();
            view->SetAnimationFrameDelays(-1);
            // Moves the view itself onto the rebuilt frames; until then its current frame dates
            // from the old ones.
            control->ApplyCurrentFrameToView();
            control->SetAnimationRunning(running);
        }
        view->RequestRedraw(false);
    }
}

bool NGViewManager::StopAndMove(int move)
{
    bool changed = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        XJView* view = XJViewManager::GetView(i);
        XJAnimationControl* control = view->GetAnimationControl();
        // The |= operator does not short-circuit, so the animation is stopped in every view even
        // after a change has been noted.
        changed |= control->SetAnimationRunning(false);
        // With fewer than two images there is nowhere to move, so such a view is just stopped.
        if (move == kStayPut || control->GetNumImages() < 2)
            continue;
        bool moved;
        // A view already at its first image counts as not moved, which spares it a redraw.
        if (move == kToFirst)
            moved = control->GetCurrentImage() != 0 && control->SetCurrentImage(0);
        else
            moved = move == kOneForward ? control->StepForward() : control->StepBackward();
        if (moved)
        {
            control->ApplyCurrentFrameToView();
            view->RequestRedraw(false);
            changed = true;
        }
    }
    UpdateAnimationState();
    return changed;
}

bool NGViewManager::StopAnimation(bool toFirst)
{
    return StopAndMove(toFirst ? kToFirst : kStayPut);
}

bool NGViewManager::StepAnimation(bool forward)
{
    return StopAndMove(forward ? kOneForward : kOneBack);
}

bool NGViewManager::SetCurrentAnimationImage(int index)
{
    bool changed = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        NGView* view = GetView(i);
        if (!view)
            continue;
        XJAnimationControl* control = view->GetAnimationControl();
        // An index outside a view's own range selects its first image: index 7 in a view with 5
        // images becomes 0. Views with different image counts can thus share one call.
        const int target = index >= 0 && index < control->GetNumImages() ? index : 0;
        if (control->GetCurrentImage() == target || !control->SetCurrentImage(target))
            continue;
        control->ApplyCurrentFrameToView();
        changed = true;
        // Hidden views also change their image, so they are in step when shown again; only the
        // redraw request is left out.
        if (view->IsWidgetVisible())
            view->RequestRedraw(false);
    }
    return changed;
}

bool NGViewManager::SetAnimationDirection(int direction)
{
    bool changed = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        XJAnimationControl* control = XJViewManager::GetView(i)->GetAnimationControl();
        changed |= control->GetAnimationDirection() != direction;
        // Any value other than kBackward is passed on as false, the same value StartStateAnimation
        // uses before it starts the views.
        control->SetDirection(direction == XJAnimationControl::kBackward);
    }
    return changed;
}

bool NGViewManager::SetAnimationCycle(bool on)
{
    bool changed = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        XJAnimationControl* control = XJViewManager::GetView(i)->GetAnimationControl();
        // The old setting is compared before it is overwritten, so the result says whether at
        // least one view really changed.
        changed |= control->IsCycle() != on;
        control->SetCycle(on);
    }
    return changed;
}

bool NGViewManager::RunAnimationInVisibleViews()
{
    bool changed = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        NGView* view = GetView(i);
        if (!view)
            continue;
        XJAnimationControl* control = view->GetAnimationControl();
        // Hidden views are stopped, and visible ones run if they have more than one image. A
        // visible view with none or one is left as it is.
        if (!view->IsWidgetVisible())
            changed |= control->SetAnimationRunning(false);
        else if (control->GetNumImages() > 1)
            changed |= control->SetAnimationRunning(true);
    }
    UpdateAnimationState();
    return changed;
}

void NGViewManager::GetAnimSetupViews(const NGView* view, XJIntArray& ids) const
{
    ids.SetSize(0, -1, true);
    for (int i = 0; i < GetNumViews(); ++i)
    {
        const NGView* other = GetView(i);
        // Requires a database in the case because MapStates needs its state infos; a view without
        // one could not take part in a state animation. The asking view itself is left out.
        if (other && other != view && other->GetCurrentFrameSet() && other->IsWidgetVisible() &&
            other->GetViewCase() && other->GetViewCase()->GetDatabase())
            ids.Add(other->GetID());
    }
}

void NGViewManager::GetModeShapeViews(const NGView* view, XJIntArray& ids) const
{
    ids.SetSize(0, -1, true);
    for (int i = 0; i < GetNumViews(); ++i)
    {
        const NGView* other = GetView(i);
        const XJFrameSet* viewCase = other ? other->GetViewCase() : nullptr;
        const XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
        // Mode shapes are offered for cases with exactly one frame and a displacement result.
        // Unlike GetAnimSetupViews this does not ask whether the view is visible. A null view has
        // no generator here and so drops out.
        if (other != view && generator && generator->GetNumFrames() == 1 &&
            generator->GetDisplacementResultID() >= 0)
            ids.Add(other->GetID());
    }
}

void NGViewManager::GetParticleTraceViews(const NGView* view, XJIntArray& ids) const
{
    ids.SetSize(0, -1, true);
    NGViewCaseHooks& hooks = NGGetViewCaseHooks();
    for (int i = 0; i < GetNumViews(); ++i)
    {
        const NGView* other = GetView(i);
        XJFrameSet* viewCase = other ? other->GetViewCase() : nullptr;
        NGObjectClass* traces = viewCase ? hooks.caseObjectClass(viewCase, 4096) : nullptr;
        // The case must hold at least one trace object; an existing but empty class is not enough.
        // Hidden views are listed too.
        if (other != view && traces && traces->GetNumPropertiesObjects() > 0)
            ids.Add(other->GetID());
    }
}
