// The engine's view as far as the engine's own convenience calls and the
// animation reach it today: the frame sets it shows and which frame is
// current, its animation control and navigation handler, the view volume at
// the near plane, and redraw requests. Drawing, camera set-up and property
// groups come with the view's own subsystem; keep the names.
#ifndef XJOVIEW_H
#define XJOVIEW_H

#include "XJOAnimation.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"

#include <cfloat>

class XJBoundingBox;
class XJFrame;
class XJFrameSet;
class XJNavigationHandler;
class XJPropertyGroup;
class XJRectF;
class XJViewManager;

struct XJFrameRef
{
    int frameSetIndex; // -1: none
    int frameIndex;    // -1: none
    float time;        // FLT_MAX: undefined
};

// Who actually redraws the view (the widget that shows it).
class XJViewRedrawHandler
{
  public:
    virtual ~XJViewRedrawHandler() {}
    virtual void Redraw(bool immediate) = 0;
};

class XJView : public XJObject, public XJErrorBase
{
  public:
    explicit XJView(int id);
    ~XJView() override;

    XJView(const XJView&) = delete;
    XJView& operator=(const XJView&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    XJViewManager* GetViewManager() const { return m_pViewManager; }
    void SetViewManager(XJViewManager* manager) { m_pViewManager = manager; }

    // -- virtual operations -------------------------------------------------
    // A fresh camera on the model; the application's view adds its own.
    virtual bool ResetNavigation(bool redraw);
    virtual bool GetBoundingBox(XJBoundingBox& box) const;
    virtual bool ValidateCurrentFrame();
    // The view keeps no settings of its own yet; nothing to apply.
    virtual bool ApplyAllPropertyGroups(const XJPropertyGroup& parent);

    // -- frame sets (retained) ---------------------------------------------
    // The new index, -1 when the list cannot grow.
    int AddFrameSet(XJFrameSet* frameSet);
    bool SetNumFrameSets(int n);
    // Releases the frame sets from index keep on.
    bool RemoveFrameSets(int keep) { return SetNumFrameSets(keep); }
    // Releases the frame set at the index and closes the gap.
    void RemoveFrameSetAt(int i);
    int GetNumFrameSets() const { return m_frameSets.GetNumItems(); }
    XJFrameSet* GetFrameSet(int i) const { return m_frameSets[i]; }
    int FindFrameSetIndex(int id) const;
    XJFrameSet* FindFrameSetByID(int id) const;

    // -- current frame ---------------------------------------------------------
    XJFrameRef* GetCurrentFrameRef() { return &m_currentFrame; }
    const XJFrameRef* GetCurrentFrameRef() const { return &m_currentFrame; }
    void SetCurrentFrameRef(const XJFrameRef& ref) { m_currentFrame = ref; }
    bool SetCurrentFrame(int frameSetIndex, int frameIndex);
    XJFrameSet* GetCurrentFrameSet() const;
    XJFrame* GetCurrentFrame() const;
    XJFrame* GetFrame(int frameSetIndex, int frameIndex) const;
    bool IsValidFrameRef(int frameSetIndex, int frameIndex) const;

    // -- camera --------------------------------------------------------------
    // Left, bottom, right and top of the view volume at the near plane.
    void GetFrustumExtents(XJRectF& extents) const;
    void SetFrustumExtents(const XJRectF& extents);
    void GetClipDistances(float& nearDistance, float& farDistance) const;
    void SetClipDistances(float nearDistance, float farDistance);
    // Looks at the frame sets' box from the front; false when there is no
    // box to look at.
    bool FitToBoundingBox();

    // -- redraw ----------------------------------------------------------------
    void SetRedrawHandler(XJViewRedrawHandler* handler) { m_pRedrawHandler = handler; }
    void SetRedrawEnabled(bool on) { m_bRedrawEnabled = on; }
    bool GetRedrawEnabled() const { return m_bRedrawEnabled; }
    void RequestRedraw(bool immediate);

    XJAnimationControl* GetAnimationControl() { return &m_animationControl; }
    const XJAnimationControl* GetAnimationControl() const { return &m_animationControl; }
    XJNavigationHandler* GetNavigationHandler() const { return m_pNavigationHandler; }

  private:
    int m_iID;
    XJViewManager* m_pViewManager; // not owned
    bool m_bRedrawEnabled;
    XJAnimationControl m_animationControl;
    XJFrameRef m_currentFrame;
    float m_fNear;
    float m_fFar;
    float m_afFrustum[4];
    XJNavigationHandler* m_pNavigationHandler;
    XJOArray<XJFrameSet*> m_frameSets;
    XJViewRedrawHandler* m_pRedrawHandler; // not owned
};

#endif
