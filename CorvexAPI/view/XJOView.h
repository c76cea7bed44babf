// The engine's view: the frame sets it shows and which frame is current, its
// animation control and navigation handler, its camera (viewport, view
// volume, clipping and fitting), its draw context and lights, drawing one
// frame into its render context, and redraw requests.
#ifndef XJOVIEW_H
#define XJOVIEW_H

#include "XJOAnimation.h"
#include "XJOAxisCross.h"
#include "XJOError.h"
#include "XJOInfoBox.h"
#include "XJONavigationCube.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOViewLogo.h"
#include "XJOViewSettings.h"
#include "XJOViewText.h"

#include <cfloat>
#include <memory>

struct XJLegendLayoutView;
class XJBoundingBox;
class XJDrawContext;
class XJDropShadow;
class XJFrame;
class XJFrameSet;
class XJLightConfigBase;
class XJMatrix4;
class XJNavigationHandler;
class XJOpenGLLighting;
class XJPartitioner;
class XJPartitionerPlanes;
class XJPickResult;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJRaySpecification;
class XJStereo;
class XJDataSet;
class XJRectF;
class XJRenderContext;
class XJVector;
class XJViewManager;
class XJPlaneLocator;
class XJBoxLocator;
class XJPlot;

// The view holds its embedded plots by name only: the plot module stands
// above the view. A plot is retained while the view holds it, by the
// engine's start-up (startup/XJOEngineStartup.cpp), where both are known.
struct XJViewPlotRefs
{
    static void Retain(XJPlot* plot);
    static void Release(XJPlot* plot);
};
typedef XJAEX<XJPlot*, XJViewPlotRefs, XJADP, XJANP<XJPlot*, XJADP>> XJViewPlotArray;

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

typedef XJAEX<XJFrameSet*, XJARC<XJFrameSet*>, XJADP, XJANP<XJFrameSet*, XJADP>> XJViewFrameSetArray;

class XJView : public XJObject, public XJErrorBase
{
  public:
    explicit XJView(int id);
    // Installs the views' answers to what the frame sets ask of them
    // (XJOFrameSetViewer.h, XJOViewFrameSetViewer.cpp); every view and view
    // manager does as it is made.
    static void InstallFrameSetViewer();
    ~XJView() override;
    // False when memory ran out for its helpers: it then has none, holds
    // the allocation error and is only fit to be deleted.
    bool IsComplete() const { return m_pNavigationHandler != nullptr; }

    XJView(const XJView&) = delete;
    XJView& operator=(const XJView&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    XJViewManager* GetViewManager() const { return m_pViewManager; }
    virtual XJString GetTitle() const { return m_title; }
    void SetTitle(const XJString& title) { m_title = title; }
    virtual XJString GetDescription() const { return m_description; }
    virtual void SetDescription(const XJString& description) { m_description = description; }
    void SetViewManager(XJViewManager* manager) { m_pViewManager = manager; }

    // A new change stamp, so whoever compares stamps draws again.
    virtual int Touch() { return UpdateChangeStamp(); }
    int UpdateChangeStamp();
    int GetChangeStamp() const { return m_iChangeStamp; }

    XJViewSettings& GetViewSettings() { return m_viewSettings; }
    const XJViewSettings& GetViewSettings() const { return m_viewSettings; }
    XJBackground& GetBackground() { return m_viewSettings.GetBackground(); }
    const XJBackground& GetBackground() const { return m_viewSettings.GetBackground(); }
    XJDrawSettings& GetDrawSettings() { return m_viewSettings.GetDrawSettingsObject(); }
    const XJDrawSettings& GetDrawSettings() const
    {
        return m_viewSettings.GetDrawSettingsObject();
    }
    XJRenderSettings& GetRenderSettings() { return m_viewSettings.GetRenderSettings(); }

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
    // The view's own group (101): false for a type of the application's
    // (500 and above). Ids of objects not here yet are passed over.
    virtual bool ApplyPropertyGroup(const XJPropertyGroup& group);
    virtual bool GetPropertyGroup(XJPropertyGroupAPI& group);
    // The view's, the background's and the light configuration's groups.
    virtual bool ApplyAllPropertyGroups(const XJPropertyGroup& parent);
    virtual bool GetAllPropertyGroups(XJPropertyGroupAPI& parent);
    // Multiplies the camera onto the current GL matrix.
    virtual bool ApplyNavigationMatrix(XJDrawContext* context);

    // -- drawing ---------------------------------------------------------------
    // Draws the whole view into its render context and swaps unless noSwap.
    // False for a draw inside a draw, or when an interruptible draw was
    // interrupted.
    virtual bool Draw(bool noSwap, bool interruptible);
    // One eye of the view into the current buffer.
    virtual bool DrawScene(XJDrawContext* context, bool interruptible, int* sceneMs);
    virtual bool SetTimeOfSynchronisedFrameSets(const XJFrameRef& ref, float time);
    virtual bool DrawSynchronisedFrameSets(XJDrawContext* context, const XJFrameRef& ref,
                                           bool interruptible);
    bool DrawLegends(XJDrawContext* context);
    // Title, description, state information and frame number.
    bool DrawFrameInfo(XJDrawContext* context);
    // What the automatic legend placement keeps clear of: the title and
    // case lines, the fixed axis cross, the navigation cube.
    XJLegendLayoutView GetLegendLayoutView(XJDrawContext* context) const;
    bool DrawDebugInfo(XJDrawContext* context, int startMs);
    bool BeginTextOverlay(XJDrawContext* context);
    void EndTextOverlay(XJDrawContext* context);
    bool DrawBorder(XJDrawContext* context);
    int GetDrawCount() const { return m_iDrawCount; }
    bool IsDrawn() const { return m_bDrawn; }
    // The last scene time with scene set, else the last draw time.
    int GetDrawTime(bool scene) const { return scene ? m_iLastSceneTime : m_iLastDrawTime; }
    int GetLastDrawStart() const { return m_iLastDrawStart; }
    void SetSuspendDrawing(bool on) { m_bSuspendDrawing = on; }
    bool IsDrawingSuspended() const { return m_bSuspendDrawing; }
    void SetSynchroniseTime(bool on) { m_bSynchroniseTime = on; }
    void SetDrawEmptyFrameSet(bool on) { m_bDrawEmptyFrameSet = on; }
    bool GetDrawEmptyFrameSet() const { return m_bDrawEmptyFrameSet; }
    void SetShowBorder(bool on) { m_bShowBorder = on; }
    bool IsBorderShown() const { return m_bShowBorder; }
    void SetBorderColor(unsigned char r, unsigned char g, unsigned char b);
    const unsigned char* GetBorderColor() const { return m_aBorderColor; }
    void SetBorderWidth(int width) { m_iBorderWidth = width; }
    int GetBorderWidth() const { return m_iBorderWidth; }
    // Set by the view manager while this view is its current one.
    void SetCurrentInManager(bool on) { m_bCurrentInManager = on; }
    bool IsCurrentInManager() const { return m_bCurrentInManager; }
    // Whether the current frame set asks not to be drawn now.
    bool IsCurrentFrameSetBlocked() const;

    // -- render context, draw context and lights -------------------------------
    // Gives the draw context a new render context and returns the one it had
    // (null hands nothing over and returns the held one at once).
    XJRenderContext* SetRenderContext(XJRenderContext* renderContext);
    XJRenderContext* DetachRenderContext();
    bool HasRenderContext() const;
    XJDrawContext* GetDrawContext() { return m_pDrawContext; }
    const XJDrawContext* GetDrawContextConst() const { return m_pDrawContext; }
    // The flipbook is switched on at the next SetRenderContext.
    void SetFlipbookEnabled(bool on) { m_bFlipbookWanted = on; }
    bool GetFlipbookEnabled() const { return m_bFlipbookWanted; }
    XJOpenGLLighting* GetLighting() { return m_pLighting; }
    bool IsTwoSidedLighting() const;
    XJLightConfigBase* GetLightConfig() { return m_lightConfig.Get(); }
    // Retained; attached to the lighting when not null.
    void SetLightConfig(XJLightConfigBase* config);
    bool SwapBuffers(bool finish);

    // -- model scaling ---------------------------------------------------------
    const float* GetModelScaleFactors() const { return m_afModelScale; }
    void SetModelScaleFactors(const XJVector& factors);
    void SetModelScaleFactorsXYZ(float x, float y, float z);
    bool HasModelScaling() const;
    // Scales about the centre of the shown box; identity without scaling.
    void GetModelScaleMatrix(XJMatrix4& matrix) const;
    // A point of the model, taken where the scaled model shows it, becomes
    // the point the camera turns about; where zooming is allowed the
    // picture stays as it is.
    bool SetRotationPoint(const XJVector& point);

    // -- synchronised frame sets (retained) -------------------------------------
    bool AddSynchronisedFrameSet(XJFrameSet* frameSet);
    bool RemoveSynchronisedFrameSet(int id);
    void RemoveAllSynchronisedFrameSets();
    int GetNumSynchronisedFrameSets() const { return m_syncFrameSets.GetNumItems(); }
    XJFrameSet* GetSynchronisedFrameSet(int i) const { return m_syncFrameSets[i]; }
    int FindSynchronisedFrameSetIndex(int id) const;

    // -- frame sets (retained) ---------------------------------------------
    // The new index, -1 when the list cannot grow.
    int AddFrameSet(XJFrameSet* frameSet);
    bool SetNumFrameSets(int n);
    // Releases the frame sets from index keep on.
    bool RemoveFrameSets(int keep) { return SetNumFrameSets(keep); }
    // Releases the frame set at the index and closes the gap.
    void RemoveFrameSetAt(int i);
    // The frame set found by its ID; nothing happens when it is not shown.
    void RemoveFrameSet(const XJFrameSet* frameSet);
    // False when no frame set has the ID.
    bool RemoveFrameSetByID(int id);
    // Puts the frame set in slot i (retained, the old one released).
    void SetFrameSet(int i, XJFrameSet* frameSet);
    // 0 for an empty slot.
    int GetNumFramesOfFrameSet(int i) const;
    // The animation frames afresh from every frame of every frame set,
    // starting at the first.
    bool ResetAnimationFrames() { return m_animationControl.SetupAllFrames(); }
    int GetNumFrameSets() const { return m_frameSets.GetNumItems(); }
    XJFrameSet* GetFrameSet(int i) const { return m_frameSets[i]; }
    // Hands the tag to every frame set the view shows.
    void SetFrameSetsTag(int tag);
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
    // The current frame's items the partitioner accepts, added to the set;
    // 0 without a current frame.
    int GetCurrentFrameDataSet(const XJPartitioner& partitioner, XJDataSet* set) const;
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
    // Centres the window rectangle (pixels, y downward) and zooms so it
    // fills the viewport; 0 for an empty rectangle or viewport.
    int ZoomToRectangle(const XJRectF& window);
    // Fits the view volume (not the eye) to the shown box; false when there
    // is no box.
    bool FitToBoundingBox(bool redraw = false, bool resetClipping = true);
    // Set by every change of the camera, cleared once the draw context has
    // been handed the new viewport and view volume.
    bool IsProjectionDirty() const { return m_bProjectionDirty; }
    bool IsViewportDirty() const { return m_bViewportDirty; }
    float GetSceneSize() const { return m_fSceneSize; }

    // -- redraw ----------------------------------------------------------------
    void SetRedrawHandler(XJViewRedrawHandler* handler) { m_pRedrawHandler = handler; }
    void SetRedrawEnabled(bool on) { m_bRedrawEnabled = on; }
    bool IsRedrawEnabled() const { return m_bRedrawEnabled; }
    void RequestRedraw(bool immediate);

    // -- picking and area selection (XJOViewPick.cpp) ---------------------------
    // A ray from a window point (pixels, y downward) into the model; false
    // outside the viewport, with a projection not yet handed to the draw
    // context (unless ownProjection builds one), or for a degenerate ray.
    bool ComputePickRay(const int point[2], XJRaySpecification& ray, bool ownProjection);
    // What the current frame set's current frame hits, 0 without one; with
    // notify the frame-set manager's pick callback hears of it either way.
    int PickWithRay(const XJRaySpecification& ray, XJPickResult* result, bool frameSetFlag,
                    bool notify, int rayMode);
    int Pick(const int point[2], XJPickResult* result, bool frameSetFlag, bool notify, int rayMode);
    int PickAlongRay(const XJVector& point, const XJVector& direction, XJPickResult* result,
                     bool frameSetFlag, bool notify, int rayMode);
    // Kinds 0..3 half spaces by the drag direction, 4 the rectangle, 5 the
    // band along the line; false, adding nothing, when a point lies outside
    // the viewport or cannot be unprojected.
    bool GetAreaPlanes(const int a[2], const int b[2], int kind, XJPartitionerPlanes& planes,
                       bool includeCrossing);
    bool SelectInArea(const int a[2], const int b[2], int kind, XJDataSet* set,
                      XJPartitionerPlanes& planes, bool includeCrossing);
    bool QueryItemsInArea(const int a[2], const int b[2], int kind, XJDataSet* set,
                          bool includeCrossing);

    // -- debug -----------------------------------------------------------------
    void SetDebugInfo(bool on) { m_bDebugInfo = on; }
    bool IsDebugInfo() const { return m_bDebugInfo; }

    // -- the locators the user drags in this view (XJOViewLocators.cpp) ----------
    // Made on first use and held for the view's life.
    XJPlaneLocator* GetPlaneLocator();
    XJBoxLocator* GetBoxLocator();
    // Called inside the scene's model transform after the model is drawn;
    // the application's view draws the locators it shows.
    virtual void DrawLocators(XJDrawContext* context);

  private:
    XJRef<XJPlaneLocator> m_planeLocator;
    XJRef<XJBoxLocator> m_boxLocator;

  public:
    XJAnimationControl* GetAnimationControl() { return &m_animationControl; }
    const XJAnimationControl* GetAnimationControl() const { return &m_animationControl; }
    XJNavigationHandler* GetNavigationHandler() const { return m_pNavigationHandler; }

  private:
    bool DrawFromFlipbook(bool* drawn, bool invalidate);
    void PopModelScale(XJDrawContext* context, bool normalizeWasOn);
    // Both eyes of a stereo frame, side by side when that is on.
    bool DrawStereoEyes(XJDrawContext* context, bool sideBySide, bool interruptible,
                        int* sceneMs);

    int m_iID;
    XJString m_title;
    XJString m_description;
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
    // Each slot holds a reference to its frame set.
    XJViewFrameSetArray m_frameSets;
    XJViewFrameSetArray m_syncFrameSets;
    XJViewRedrawHandler* m_pRedrawHandler; // not owned
    XJDrawContext* m_pDrawContext;
    XJOpenGLLighting* m_pLighting;
    XJRef<XJLightConfigBase> m_lightConfig;
    float m_afModelScale[3];
    bool m_bSuspendDrawing;
    bool m_bSynchroniseTime;
    bool m_bDrawEmptyFrameSet;
    bool m_bFlipbookWanted;
    bool m_bDebugInfo;
    bool m_bDrawn;
    int m_iDrawDepth;
    int m_iDrawCount;
    int m_iLastDrawStart;
    int m_iLastDrawTime;
    int m_iLastSceneTime;
    bool m_bShowBorder;
    bool m_bCurrentInManager = false;
    unsigned char m_aBorderColor[3];
    int m_iBorderWidth;

    // -- overlays: view texts, info box, axis crosses, logo, navigation cube --
  public:
    XJViewTextManager& GetViewTextManager() { return m_viewTexts; }
    XJInfoBox& GetInfoBox() { return m_infoBox; }
    const XJInfoBox& GetInfoBox() const { return m_infoBox; }
    XJAxisCross& GetAxisCross() { return m_axisCross; }
    const XJAxisCross& GetAxisCross() const { return m_axisCross; }
    XJViewLogo& GetViewLogo() { return m_logo; }
    const XJViewLogo& GetViewLogo() const { return m_logo; }
    XJNavigationCube& GetNavigationCube() { return m_navigationCube; }
    const XJNavigationCube& GetNavigationCube() const { return m_navigationCube; }
    // The drop shadow (of a complete view): its setters and getters are the
    // one store of its values, for the property groups and callers alike.
    XJDropShadow& GetDropShadow();
    const XJDropShadow& GetDropShadow() const;
    // The per-eye camera of the stereo passes (of a complete view).
    XJStereo& GetStereo() { return *m_pStereo; }
    const XJStereo& GetStereo() const { return *m_pStereo; }

  private:
    // The settings objects tell the view settings of their changes.
    XJViewTextManager m_viewTexts;
    XJInfoBox m_infoBox{&m_viewSettings};
    XJAxisCross m_axisCross{&m_viewSettings};
    XJViewLogo m_logo{&m_viewSettings};
    // Held apart, made and deleted by the drawing code: their own code
    // reads the view, so this header does not include theirs.
    struct OwnedDeleter
    {
        void operator()(XJDropShadow* shadow) const;
        void operator()(XJStereo* stereo) const;
    };
    // False (both left out) when one cannot be had.
    bool MakeStereoAndShadow();
    std::unique_ptr<XJDropShadow, OwnedDeleter> m_pDropShadow;
    std::unique_ptr<XJStereo, OwnedDeleter> m_pStereo;
    XJNavigationCube m_navigationCube{this};

    // -- embedded 2D plots (XJOPlotView.cpp) -------------------------------------
  public:
    // The plot gets the view's viewport and one reference; its index, or -1
    // when the list cannot grow.
    int AddPlot(XJPlot* plot);
    void SetPlot(int index, XJPlot* plot);
    int GetNumPlots() const { return m_plots.GetNumItems(); }
    XJPlot* GetPlot(int i) { return m_plots[i]; }
    const XJPlot* GetPlotConst(int i) const { return m_plots[i]; }
    XJViewPlotArray& GetPlotArray() { return m_plots; }
    int FindPlotIndex(int id) const;
    XJPlot* FindPlot(int id);
    const XJPlot* FindPlotConst(int id) const;
    bool RemovePlot(int id);
    bool RemovePlotObject(const XJPlot* plot);
    void RemovePlotAt(int index);
    void RemovePlotsFrom(int start);
    // Every plot placed in the view's present viewport.
    void UpdatePlotViewports();
    // An opaque visible plot that covers the whole view hides the scene.
    bool PlotHidesScene() const;
    // A visible plot shows marker lines, which follow the animation.
    bool HasPlotWithMarkerLines() const;
    // Every visible plot; true when any was drawn.
    bool DrawPlots(XJDrawContext* context);
    // Whether the current frame set's data holds 2D plots (groups 125 and
    // 126 are only taken then).
    bool ArePlotGroupsAllowed() const;
    // Groups 125, then 126, of a container; false with the error set.
    bool ApplyPlotGroups(const XJPropertyGroup& parent);
    bool GetPlotGroups(XJPropertyGroupAPI& parent);

  private:
    bool ApplyPlotGroup(const XJPropertyGroup& group);
    bool ApplyCurveGroup(const XJPropertyGroup& group);
    XJViewPlotArray m_plots;
};

#endif
