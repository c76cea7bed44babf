// The engine's view: the frame sets it shows and which frame is current, its
// animation control and navigation handler, its camera (viewport, view
// volume, clipping and fitting) and redraw requests. Drawing and property
// groups come with the view's own subsystem; keep the names.
#ifndef XJOVIEW_H
#define XJOVIEW_H

#include "XJOAnimation.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"
#include "XJOViewSettings.h"

#include <cfloat>

class XJBoundingBox;
class XJDrawContext;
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

    // A new change stamp, so whoever compares stamps draws again.
    virtual int Touch() { return UpdateChangeStamp(); }
    int UpdateChangeStamp();
    int GetChangeStamp() const { return m_iChangeStamp; }

    XJViewSettings& GetViewSettings() { return m_viewSettings; }
    const XJViewSettings& GetViewSettings() const { return m_viewSettings; }

    // -- virtual operations -------------------------------------------------
    // A fresh camera on the model; the application's view adds its own.
    virtual bool ResetNavigation(bool redraw);
    // False, leaving the box alone, when nothing is shown or no box is found.
    virtual bool GetBoundingBox(XJBoundingBox* box, bool frameSetFlag, bool applyModelScaling,
                                bool includeMirrors) const;
    bool GetBoundingBox(XJBoundingBox& box) const { return GetBoundingBox(&box, true, true, true); }
    virtual bool UpdateAutoClipping(XJFrameSet* frameSet);
    // Hands viewport and view volume (divided by the zoom) to the draw
    // context when they changed, or always with force.
    virtual bool SetupProjection(XJDrawContext* context, bool force);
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
    // 0 when nothing changed.
    int SetViewport(int x, int y, int width, int height);
    const int* GetViewport() const { return m_aiViewport; }
    const int* GetViewportSize() const { return m_aiViewport + 2; }
    float GetAspectRatio() const;
    bool IsPerspectiveProjection() const { return m_bPerspective; }
    void SetPerspectiveProjection(bool perspective, bool redraw);
    // Left, bottom, right and top of the view volume at the near plane,
    // before the zoom factor divides them.
    const float* GetFrustumExtents() const { return m_afFrustum; }
    void GetFrustumExtents(XJRectF& extents) const;
    void SetFrustumExtents(const XJRectF& extents);
    bool SetFrustum(const XJRectF& extents, float nearDistance, float farDistance);
    int SetPerspective(float nearDistance, float farDistance, float fieldOfViewDegrees);
    int SetFieldOfView(float degrees);
    // Vertical angle in degrees; the horizontal one goes to the pointer.
    float GetFieldOfView(float* horizontalDegrees = nullptr) const;
    void GetClipDistances(float* nearDistance, float* farDistance) const;
    void GetClipDistances(float& nearDistance, float& farDistance) const
    {
        GetClipDistances(&nearDistance, &farDistance);
    }
    // A value above 2.99e38 keeps the present one; 0 unless 0 < near < far.
    int SetClipDistances(float nearDistance, float farDistance);
    bool IsDefaultClipping() const;
    void SetAutoClipping(bool on) { m_bAutoClipping = on; }
    bool IsAutoClipping() const { return m_bAutoClipping; }
    // Fits the view volume (not the eye) to the shown box; false when there
    // is no box.
    bool FitToBoundingBox(bool redraw = false, bool resetClipping = true);
    // Until the view owns its draw context the marks stay here.
    bool IsProjectionDirty() const { return m_bProjectionDirty; }
    bool IsViewportDirty() const { return m_bViewportDirty; }
    float GetSceneSize() const { return m_fSceneSize; }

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
    XJViewSettings m_viewSettings;
    XJAnimationControl m_animationControl;
    int m_iChangeStamp;
    XJFrameRef m_currentFrame;
    int m_aiViewport[4];
    bool m_bPerspective;
    float m_fNear;
    float m_fFar;
    float m_afFrustum[4];
    bool m_bAutoClipping;
    float m_fFarNearRatio;
    bool m_bProjectionDirty;
    bool m_bViewportDirty;
    float m_fSceneSize;
    XJNavigationHandler* m_pNavigationHandler;
    XJOArray<XJFrameSet*> m_frameSets;
    XJViewRedrawHandler* m_pRedrawHandler; // not owned
};

#endif
