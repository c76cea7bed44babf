// The engine's views: which one is current and which one animation follows,
// redrawing and drawing several views so they change together, their borders,
// and the animation ticks that keep the views of a running animation in step.
// The plot manager holds no plots yet.
#ifndef XJOVIEWMANAGER_H
#define XJOVIEWMANAGER_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"

class XJCorvexAPIInstance;
class XJDisplayManager;
class XJTimerControl;
class XJView;

// What frames hand to the interrupt check of long drawing loops; the frame
// fills in the view and the frame set.
struct XJViewHookInfo
{
    explicit XJViewHookInfo(bool interruptible)
        : interruptible(interruptible), view(nullptr), frameSet(nullptr)
    {
    }
    bool interruptible;
    XJView* view;
    void* frameSet;
};

typedef bool (*XJViewHookFunction)(void*);

class XJViewManager : public XJObject
{
  public:
    explicit XJViewManager(XJDisplayManager* owner);
    // Deletes the timer control, then the views.
    ~XJViewManager() override;

    XJViewManager(const XJViewManager&) = delete;
    XJViewManager& operator=(const XJViewManager&) = delete;

    XJDisplayManager* GetDisplayManager() const { return m_pDisplayManager; }

    // -- views (owned) ---------------------------------------------------------
    // -1 when a view with that id is held or the list cannot grow; the first
    // view added becomes current.
    int AddView(XJView* view);
    // Deletes the view held at the index when it is another one.
    void SetView(int index, XJView* view);
    // Takes the view out without deleting it; false when it is not held.
    bool RemoveView(XJView* view);
    bool DeleteView(XJView* view);
    void RemoveViewsFrom(int n);
    void RemoveAllViews();
    int GetNumViews() const { return m_views.GetNumItems(); }
    // Null for an index outside the list.
    XJView* GetView(int index) const;
    const XJView* GetViewConst(int index) const { return GetView(index); }
    int FindViewIndexByID(int id) const;
    XJView* FindViewByID(int id) const;
    const XJView* FindViewByIDConst(int id) const { return FindViewByID(id); }
    // The smallest id not used by a view.
    int GetFreeViewID() const;

    // -- current and active view ---------------------------------------------
    // True when the index was already current or a mark or border changed;
    // an index that names no view is refused (false, nothing changes), -1
    // excepted, which leaves no view current.
    virtual bool SetCurrentView(int index, bool redraw = false);
    bool SetCurrentViewByID(int id, bool redraw);
    // Null when there is none.
    XJView* GetCurrentView() const;
    const XJView* GetCurrentViewConst() const { return GetCurrentView(); }
    int GetCurrentViewIndex() const { return m_iCurrentView; }
    int GetCurrentViewID() const;
    // Ids of the views, the ones made current most recently first.
    const XJIntArray& GetViewIDsByRecentUse();
    // True when the list is not empty.
    bool SetActiveViewFilter(const XJIntArray& ids, int fallbackID);
    void ClearActiveViewFilter();
    const XJIntArray& GetActiveViewFilter() const { return m_viewFilter; }
    int GetFallbackViewID() const { return m_iFallbackViewID; }
    void SetUseCurrentView(bool on) { m_bUseCurrentView = on; }
    bool GetUseCurrentView() const { return m_bUseCurrentView; }
    // The view that animation and commands act on: the current view when it
    // may be used and passes the filter, else the fallback view.
    XJView* GetActiveView() const;
    const XJView* GetActiveViewConst() const { return GetActiveView(); }

    // -- redraw and draw -------------------------------------------------------
    // Null list: every view. With byIDs the list holds view ids.
    void RedrawViews(const XJIntArray* list, bool byIDs, bool immediate);
    void RedrawAllViews(bool immediate) { RedrawViews(nullptr, false, immediate); }
    void RedrawViewsShowingFrameSet(int frameSetID, bool immediate);
    // XJView::SetFrameSetsTag on every view.
    void SetFrameSetsTagInViews(int tag);
    // Draws the listed views without swapping, then swaps them all, so they
    // change together; false when an interruptible draw was interrupted.
    bool DrawViews(const XJIntArray* list, bool byIDs, bool draw, bool swap, bool interruptible);
    void ResetAllNavigation();
    // Every other view with a render context takes the source's camera.
    void CopyNavigationToViews(XJView* source);

    // -- frames and frame sets of all views -------------------------------------
    virtual void ValidateCurrentFrames();
    // Only the views that show the frame set.
    void ValidateCurrentFrames(int frameSetID);
    void ShowFrameInViews(int frameID, bool immediate);
    virtual void RemoveAllFrameSets();
    void RemoveAllFrameSetsAndPlots();
    // -1: every view.
    void ResetAnimationFramesOfViews(int frameSetID);
    const XJIntArray& GetValidatedFrameSetIDs() const { return m_validated; }

    // -- borders and settings for all views -------------------------------------
    void SetShowCurrentViewBorder(bool on) { m_bMarkCurrentView = on; }
    bool GetShowCurrentViewBorder() const { return m_bMarkCurrentView; }
    void SetBorderColorOfViews(unsigned char r, unsigned char g, unsigned char b);
    const unsigned char* GetBorderColorOfViews() const { return m_aBorderColor; }
    void SetBorderWidthOfViews(int width);
    int GetBorderWidthOfViews() const { return m_iBorderWidth; }
    // The printf format every view hands its draw context for numeric labels.
    XJString GetNumberFormat() const { return m_numberFormat; }
    void SetNumberFormat(const XJString& format) { m_numberFormat = format; }

    // -- timer and animation -----------------------------------------------------
    // Ownership passes; the one held before is stopped and deleted.
    void SetTimerControl(XJTimerControl* timer);
    XJTimerControl* GetTimerControl() const { return m_pTimerControl; }
    void StopTimer();
    bool IsAnimating() const { return m_bAnimating; }
    // Follows the views' animation controls, starting or stopping the timer
    // when that changes.
    void UpdateAnimationState();
    // One animation tick; true when a view changed.
    bool OnTimer();

    // -- interrupt hook -----------------------------------------------------------
    void SetViewHook(XJViewHookFunction hook) { m_pfViewHook = hook; }
    bool CallViewHook(void* info);
    virtual bool OnViewHook(void*) { return false; }

  private:
    bool IndicesFromList(const XJIntArray* list, bool byIDs, XJIntArray& indices) const;
    bool PassesFilter(const XJView* view) const;

    XJIntArray m_viewHistory;
    int m_iCurrentView;
    XJOArray<XJView*> m_views;
    XJDisplayManager* m_pDisplayManager; // not owned
    XJTimerControl* m_pTimerControl;     // owned
    bool m_bAnimating;
    int m_iFallbackViewID;
    XJIntArray m_viewFilter;
    bool m_bUseCurrentView;
    XJString m_numberFormat;
    bool m_bMarkCurrentView;
    unsigned char m_aBorderColor[3];
    int m_iBorderWidth;
    XJViewHookFunction m_pfViewHook;
    XJIntArray m_validated;
};

// Gives the instance's display a timer posting to the window, or takes it
// away for window 0; the instance calls it whenever its timer window is set.
typedef unsigned long XJXWindow;
void XJViewManagerTimerWindowChanged(XJCorvexAPIInstance* instance, XJXWindow window);

#endif
