/*
 * Keeps an owned list of views and coordinates what they do together. The current view is held as
 * an index into that list, while the history, the filter and the fallback hold view ids, which
 * survive a shift of the list. Adding, replacing or removing a view ends in UpdateAnimationState,
 * which starts or stops the timer. Each tick enters through OnTimer, which advances the active
 * view, carries its image to the views that pass the filter, and draws the changed ones together.
 * Slots may be null after SetView, so loops over the list test each entry.
 */
#include "XJOViewManager.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJOTimerControl.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

XJViewManager::XJViewManager(XJDisplayManager* owner)
    : XJObject("XJViewManager"), m_iCurrentView(-1), m_pDisplayManager(owner),
      m_pTimerControl(nullptr), m_bAnimating(false), m_iFallbackViewID(-1), m_bUseCurrentView(true),
      m_numberFormat("%g"), m_bMarkCurrentView(false), m_aBorderColor{0, 255, 0}, m_iBorderWidth(2),
      m_pfViewHook(nullptr)
{
    XJView::InstallFrameSetViewer();
}

XJViewManager::~XJViewManager()
{
    delete m_pTimerControl;
    m_pTimerControl = nullptr;
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        delete m_views[i];
    m_views.SetSize(0);
}

// ------------------------------------------------------------------ views

int XJViewManager::AddView(XJView* view)
{
    // Ids must be unique because lookups stop at the first match. On -1 the caller still owns the
    // view, which has not been touched.
    if (!view || FindViewByID(view->GetID()))
        return -1;
    const int n = m_views.GetNumItems();
    if (!m_views.SetSize(n + 1))
        return -1;
    view->SetViewManager(this);
    m_views[n] = view;
    // With no view current, the first slot is chosen, which need not be the new view when older
    // ones are still held.
    if (m_iCurrentView < 0)
        SetCurrentView(0, false);
    UpdateAnimationState();
    return n;
}

void XJViewManager::SetView(int index, XJView* view)
{
    // Only an existing slot can be filled, so the list never grows here. A null view is accepted
    // and empties the slot.
    if (index < 0 || index >= m_views.GetNumItems())
        return;
    if (m_views[index] != view)
    {
        delete m_views[index];
        m_views[index] = view;
        if (view)
            view->SetViewManager(this);
    }
    if (m_iCurrentView < 0)
        SetCurrentView(0, false);
    UpdateAnimationState();
}

// Ownership goes back to the caller on success. The id finds the slot and the pointer confirms it.
bool XJViewManager::RemoveView(XJView* view)
{
    // Another view that only shares the id is not held: taking the held
    // one out would leave it owned by nobody.
    const int i = view ? FindViewIndexByID(view->GetID()) : -1;
    if (i < 0 || m_views[i] != view)
        return false;
    const int n = m_views.GetNumItems();
    for (int k = i; k + 1 < n; ++k)
        m_views[k] = m_views[k + 1];
    // Take four views with index 3 current: removing index 1 makes the current index 2, while
    // removing index 3 leaves none current. When index 2 is current and is itself removed, the
    // index stays 2 and names the view that moved up.
    m_views.SetSize(n - 1);
    // The current view stays the same view when one before it goes.
    if (i < m_iCurrentView)
        --m_iCurrentView;
    else if (m_iCurrentView >= n - 1)
        m_iCurrentView = -1;
    UpdateAnimationState();
    return true;
}

bool XJViewManager::DeleteView(XJView* view)
{
    // The delete depends on RemoveView having found this very pointer, so a view that is not held
    // is left alone.
    if (!RemoveView(view))
        return false;
    delete view;
    return true;
}

// An n outside the list changes nothing. The ids of deleted views stay in the history until
// GetViewIDsByRecentUse drops them.
void XJViewManager::RemoveViewsFrom(int n)
{
    const int count = m_views.GetNumItems();
    if (n < 0 || n >= count)
        return;
    for (int i = n; i < count; ++i)
    {
        delete m_views[i];
        // Clearing each slot at once means that a lookup made while later views are being deleted
        // meets null and not a deleted view.
        m_views[i] = nullptr;
    }
    m_views.SetSize(n);
    if (m_iCurrentView >= n)
        m_iCurrentView = -1;
}

void XJViewManager::RemoveAllViews()
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        delete m_views[i];
    m_views.SetSize(0);
    m_iCurrentView = -1;
    m_viewHistory.SetSize(0);
    // With the list empty no animation can be running, so this stops the timer if it was on.
    UpdateAnimationState();
}

void XJViewManager::SetFrameSetsTagInViews(int tag)
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
            m_views[i]->SetFrameSetsTag(tag);
}

XJView* XJViewManager::GetView(int index) const
{
    return index >= 0 && index < m_views.GetNumItems() ? m_views[index] : nullptr;
}

int XJViewManager::FindViewIndexByID(int id) const
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i] && m_views[i]->GetID() == id)
            return i;
    return -1;
}

XJView* XJViewManager::FindViewByID(int id) const
{
    return GetView(FindViewIndexByID(id));
}

// Views holding ids 0, 1 and 3 give 2. If 0 to n - 1 are all taken, the n views have used them up
// and n itself must be free.
int XJViewManager::GetFreeViewID() const
{
    const int n = m_views.GetNumItems();
    for (int id = 0; id < n; ++id)
        if (FindViewIndexByID(id) < 0)
            return id;
    return n;
}

// ------------------------------------------------------ current and active

bool XJViewManager::SetCurrentView(int index, bool redraw)
{
    const int n = m_views.GetNumItems();
    // An index that names no view would leave a dangling current index;
    // -1 is the one way to say "none".
    if (index < -1 || index >= n)
        return false;
    bool result = index == m_iCurrentView;
    m_iCurrentView = index;
    // Borders are touched only with several views and marking switched on; a single view needs no
    // mark to tell it apart.
    const bool borders = n > 1 && m_bMarkCurrentView;
    for (int i = 0; i < n; ++i)
    {
        XJView* view = m_views[i];
        if (!view)
            continue;
        // Every view is visited, not just the new one, so the mark and border of the former
        // current view are cleared in the same pass.
        const bool current = i == index;
        if (view->IsCurrentInManager() != current)
        {
            view->SetCurrentInManager(current);
            result = true;
        }
        if (borders && view->IsBorderShown() != current)
        {
            view->SetShowBorder(current);
            result = true;
        }
    }
    if (index >= 0 && m_views[index])
    {
        const int id = m_views[index]->GetID();
        // Removing the id before inserting it keeps it from appearing twice: history 4, 7, 2
        // becomes 2, 4, 7 when view 2 is made current.
        m_viewHistory.RemoveValue(id);
        m_viewHistory.Insert(0, id);
    }
    // The border is what shows on screen here, so without borders a change of mark asks for no
    // redraw.
    if (result && redraw && borders)
        RedrawViews(nullptr, false, false);
    return result;
}

bool XJViewManager::SetCurrentViewByID(int id, bool redraw)
{
    const int i = FindViewIndexByID(id);
    if (i < 0)
        return false;
    // The result here says whether the id was found, so what SetCurrentView reports about changes
    // is dropped.
    SetCurrentView(i, redraw);
    return true;
}

XJView* XJViewManager::GetCurrentView() const
{
    return GetView(m_iCurrentView);
}

int XJViewManager::GetCurrentViewID() const
{
    const XJView* view = GetCurrentView();
    return view ? view->GetID() : -1;
}

// Rebuilds the history and stores it, which is why it is not const. History 5, 9, 2 with views 1,
// 2 and 5 gives 5, 2, 1: 9 is gone, and 1, never current, comes last. The reference is to the
// member itself, so later changes of the current view show through it.
const XJIntArray& XJViewManager::GetViewIDsByRecentUse()
{
    XJIntArray ids;
    for (int k = 0; k < m_viewHistory.GetNumItems(); ++k)
        if (FindViewIndexByID(m_viewHistory[k]) >= 0 && ids.Find(m_viewHistory[k]) < 0)
            ids.Add(m_viewHistory[k]);
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i] && ids.Find(m_views[i]->GetID()) < 0)
            ids.Add(m_views[i]->GetID());
    m_viewHistory = ids;
    return m_viewHistory;
}

// Without a usable fallback the first listed id serves: ids 3 and 6 with fallback -1 give 3. A
// fallback outside the list is accepted. An empty list lifts the filter and drops the fallback
// too.
bool XJViewManager::SetActiveViewFilter(const XJIntArray& ids, int fallbackID)
{
    m_viewFilter = ids;
    m_iFallbackViewID = fallbackID;
    if (ids.GetNumItems() == 0)
        m_iFallbackViewID = -1;
    else if (m_iFallbackViewID < 0)
        m_iFallbackViewID = ids[0];
    return ids.GetNumItems() != 0;
}

void XJViewManager::ClearActiveViewFilter()
{
    m_viewFilter.SetSize(0);
    m_iFallbackViewID = -1;
}

bool XJViewManager::PassesFilter(const XJView* view) const
{
    return m_viewFilter.GetNumItems() == 0 || m_viewFilter.Find(view->GetID()) >= 0;
}

XJView* XJViewManager::GetActiveView() const
{
    XJView* current = GetCurrentView();
    if (m_bUseCurrentView && current && PassesFilter(current))
        return current;
    // The fallback is not put through the filter. The result is null when no view has that id, so
    // callers must test it.
    return FindViewByID(m_iFallbackViewID);
}

// ------------------------------------------------------------ redraw, draw

bool XJViewManager::IndicesFromList(const XJIntArray* list, bool byIDs, XJIntArray& indices) const
{
    indices.SetSize(0);
    if (!list)
    {
        for (int i = 0; i < m_views.GetNumItems(); ++i)
            indices.Add(i);
        return true;
    }
    if (!byIDs)
    {
        // Indices are copied unchecked, so the callers fetch each view through GetView, which
        // gives null for a bad one.
        indices = *list;
        return true;
    }
    for (int k = 0; k < list->GetNumItems(); ++k)
    {
        const int i = FindViewIndexByID((*list)[k]);
        if (i >= 0)
            indices.Add(i);
    }
    // False means that none of the ids is held. RedrawViews then does nothing, and DrawViews
    // reports success because nothing was interrupted.
    return indices.GetNumItems() != 0;
}

void XJViewManager::RedrawViews(const XJIntArray* list, bool byIDs, bool immediate)
{
    XJIntArray indices;
    if (!IndicesFromList(list, byIDs, indices))
        return;
    for (int k = 0; k < indices.GetNumItems(); ++k)
        if (XJView* view = GetView(indices[k]))
            view->RequestRedraw(immediate);
}

void XJViewManager::RedrawViewsShowingFrameSet(int frameSetID, bool immediate)
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i] && m_views[i]->FindFrameSetByID(frameSetID))
            m_views[i]->RequestRedraw(immediate);
}

bool XJViewManager::DrawViews(const XJIntArray* list, bool byIDs, bool draw, bool swap,
                              bool interruptible)
{
    XJIntArray indices;
    if (!IndicesFromList(list, byIDs, indices))
        return true;
    if (draw)
        for (int k = 0; k < indices.GetNumItems(); ++k)
        {
            XJView* view = GetView(indices[k]);
            if (!view || !view->HasRenderContext() || !view->IsRedrawEnabled())
                continue;
            // An interrupted draw leaves before the swap pass, so no view shows its new picture
            // while others still show the old one. A failed draw that was not interruptible does
            // not stop the rest.
            if (!view->Draw(true, interruptible) && interruptible)
                return false;
        }
    if (swap)
        for (int k = 0; k < indices.GetNumItems(); ++k)
        {
            XJView* view = GetView(indices[k]);
            if (!view || !view->HasRenderContext() || !view->IsRedrawEnabled() ||
                !view->GetCurrentFrameSet() || view->IsCurrentFrameSetBlocked())
                continue;
            view->SwapBuffers(false);
        }
    return true;
}

void XJViewManager::ResetAllNavigation()
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
            m_views[i]->ResetNavigation(false);
}

// The matrix and zoom are copied for good; the drawing mode and navigating flag are only lent for
// one redraw.
void XJViewManager::CopyNavigationToViews(XJView* source)
{
    if (!source)
        return;
    const XJNavigationHandler* from = source->GetNavigationHandler();
    const int moveAs = source->GetViewSettings().GetMoveAsMode();
    for (int i = 0; i < m_views.GetNumItems(); ++i)
    {
        XJView* view = m_views[i];
        if (!view || view == source || !view->HasRenderContext())
            continue;
        XJNavigationHandler* to = view->GetNavigationHandler();
        to->SetNavigationMatrix(from->GetNavigationMatrixConst());
        to->SetZoomFactor(from->GetZoomFactor());
        // The linked view draws the way the navigated one does while it moves.
        XJViewSettings& settings = view->GetViewSettings();
        const int savedMoveAs = settings.GetMoveAsMode();
        const bool savedNavigating = to->IsNavigating();
        settings.SetMoveAsMode(moveAs);
        to->SetNavigating(from->IsNavigating());
        // The redraw has to be requested between the setting and the restoring, or the view would
        // draw with its own mode and flag.
        view->RequestRedraw(true);
        settings.SetMoveAsMode(savedMoveAs);
        to->SetNavigating(savedNavigating);
    }
}

// ------------------------------------------------------- frames of all views

void XJViewManager::ValidateCurrentFrames()
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
            m_views[i]->ValidateCurrentFrame();
}

void XJViewManager::ValidateCurrentFrames(int frameSetID)
{
    // The id is recorded even when no view shows the frame set.
    m_validated.Add(frameSetID);
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i] && m_views[i]->FindFrameSetIndex(frameSetID) >= 0)
            m_views[i]->ValidateCurrentFrame();
}

void XJViewManager::ShowFrameInViews(int frameID, bool immediate)
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
    {
        XJView* view = m_views[i];
        if (!view)
            continue;
        // The flag ends both inner loops, so each view goes to its first frame with the id and is
        // redrawn once. A view without such a frame stays as it is.
        bool found = false;
        for (int s = 0; s < view->GetNumFrameSets() && !found; ++s)
        {
            const XJFrameSet* frameSet = view->GetFrameSet(s);
            for (int f = 0; frameSet && f < frameSet->GetNumFrames() && !found; ++f)
            {
                const XJFrame* frame = frameSet->GetFrame(f);
                if (frame && frame->GetFrameID() == frameID)
                {
                    view->SetCurrentFrame(s, f);
                    view->RequestRedraw(immediate);
                    found = true;
                }
            }
        }
    }
}

void XJViewManager::RemoveAllFrameSets()
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
        {
            m_views[i]->SetNumFrameSets(0);
            m_views[i]->SetCurrentFrame(-1, -1);
        }
}

void XJViewManager::RemoveAllFrameSetsAndPlots()
{
    // The frame sets are emptied and the current frame reset before the plots are removed.
    RemoveAllFrameSets();
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
            m_views[i]->RemovePlotsFrom(0);
}

void XJViewManager::ResetAnimationFramesOfViews(int frameSetID)
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i] && (frameSetID == -1 || m_views[i]->FindFrameSetByID(frameSetID)))
            m_views[i]->GetAnimationControl()->BuildAnimationFrames();
}

// ------------------------------------------------------------------ borders

void XJViewManager::SetBorderColorOfViews(unsigned char r, unsigned char g, unsigned char b)
{
    // The colour is kept here as well as passed on, so GetBorderColorOfViews can answer even
    // without views.
    m_aBorderColor[0] = r;
    m_aBorderColor[1] = g;
    m_aBorderColor[2] = b;
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
            m_views[i]->SetBorderColor(r, g, b);
}

void XJViewManager::SetBorderWidthOfViews(int width)
{
    m_iBorderWidth = width;
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
            m_views[i]->SetBorderWidth(width);
}

// ------------------------------------------------------- timer and animation

void XJViewManager::SetTimerControl(XJTimerControl* timer)
{
    // Handing in the timer already held must change nothing; otherwise it would be deleted and
    // then stored as a dangling pointer.
    if (timer == m_pTimerControl)
        return;
    if (m_pTimerControl)
    {
        m_pTimerControl->StopTimer(true);
        delete m_pTimerControl;
    }
    m_pTimerControl = timer;
}

void XJViewManager::StopTimer()
{
    if (m_pTimerControl)
        m_pTimerControl->StopTimer(true);
}

// One running animation is enough, and the search stops there. The timer is touched only when the
// overall state flips, so a second animation starting does not set it again.
void XJViewManager::UpdateAnimationState()
{
    bool animating = false;
    for (int i = 0; i < m_views.GetNumItems() && !animating; ++i)
        animating = m_views[i] && m_views[i]->GetAnimationControl()->IsAnimationRunning();
    if (animating == m_bAnimating)
        return;
    if (m_pTimerControl)
    {
        if (animating)
            m_pTimerControl->SetTimer(true);
        else
            m_pTimerControl->StopTimer(true);
    }
    m_bAnimating = animating;
}

// Advances the active view if its next image is due, then brings the other views that pass the
// filter to the same image. The next tick is requested at the end, after the drawing.
bool XJViewManager::OnTimer()
{
    if (m_pTimerControl)
        m_pTimerControl->TickArrived();
    const int n = m_views.GetNumItems();
    XJIntArray changed;
    if (n == 0)
        return false;
    XJView* active = GetActiveView();
    if (!active)
    {
        // Ticks go on although no view can follow them now, so the animation resumes once a view
        // becomes active.
        if (m_bAnimating && m_pTimerControl)
            m_pTimerControl->SetTimer(true);
        return false;
    }
    XJAnimationControl* animation = active->GetAnimationControl();
    if (animation->AdvanceIfDue())
        changed.Add(FindViewIndexByID(active->GetID()));
    const int f = animation->GetCurrentAnimationFrameIndex();
    const int image = animation->GetCurrentImage();
    bool navigating = false;
    for (int i = 0; i < n; ++i)
    {
        XJView* view = m_views[i];
        if (!view || view == active || !PassesFilter(view))
            continue;
        XJAnimationControl* other = view->GetAnimationControl();
        // A view with too few frames keeps its image: at animation frame 12, one with 10 frames is
        // not moved along.
        if (other->GetCurrentImage() != image && f < other->GetNumAnimationFrames())
        {
            other->SetCurrentImage(image);
            changed.Add(i);
        }
        else if (view->HasPlotWithMarkerLines())
            // Its image stays, but the plot's marker line follows the
            // animation.
            changed.Add(i);
        // This covers the other views that pass the filter, whether or not their image changed;
        // the active view was skipped above.
        navigating = navigating || view->GetNavigationHandler()->IsNavigating();
    }
    if (changed.GetNumItems() != 0)
    {
        // While one of those views is being navigated, redraws are only requested. Otherwise the
        // views are drawn and swapped together here. The list holds indices, hence the false for
        // byIDs.
        if (navigating)
            RedrawViews(&changed, false, false);
        else
            DrawViews(&changed, false, true, true, false);
    }
    if (m_bAnimating && m_pTimerControl)
        m_pTimerControl->SetTimer(true);
    return changed.GetNumItems() != 0;
}

// ------------------------------------------------------------------- hook

bool XJViewManager::CallViewHook(void* info)
{
    // A hook that has been set replaces OnViewHook completely; the two are not combined.
    return m_pfViewHook ? m_pfViewHook(info) : OnViewHook(info);
}

// The instance hands its timer window to the view manager through this, so
// that the instance itself stays free of the display classes.
void XJViewManagerTimerWindowChanged(XJCorvexAPIInstance* instance, XJXWindow window)
{
    XJDisplayManager* display = instance ? instance->GetDisplayManager() : nullptr;
    XJViewManager* views = display ? display->GetViewManager() : nullptr;
    if (!views)
        return;
    if (window == 0)
    {
        // No window, no ticks: the old timer and its child go.
        views->SetTimerControl(nullptr);
        return;
    }
    // The new timer is made before the old one is given up, so a failed allocation leaves the old
    // one in service.
    XJTimerControl* timer = new (std::nothrow) XJTimerControl(instance);
    if (!timer)
    {
        XJAllocationError("SetTimerWindow()", "XJOCorvexAPIInstance", __LINE__);
        return;
    }
    // The window is set before the manager takes the timer over, so the manager never holds one
    // without its window.
    timer->SetWindow(window);
    views->SetTimerControl(timer);
}
