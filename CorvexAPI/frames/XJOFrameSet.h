// The display model of one view case: the frames its generator builds from
// one database, and everything that decides how they look (part and set
// attributes, scalar and vector settings, legends, clip planes, derived
// objects, mirroring, selection, annotations, primitives). Views show frame
// sets and the frame-set manager holds them, both by reference count; the
// application derives its view case from this class and overrides the
// hooks.
#ifndef XJOFRAMESET_H
#define XJOFRAMESET_H

#include "XJOArray.h"
#include "XJOBoundingBox.h"
#include "XJOError.h"
#include "XJOFrameSetAttributes.h"
#include "XJOObject.h"
#include "XJOPartAttributesOwner.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJAnnotationManager;
class XJClipPlaneManager;
class XJColorLegend;
class XJColorLegendHandler;
class XJCutPlaneManager;
class XJCutSurfaceManager;
class XJDataManager;
class XJDatabase;
class XJFloatRange;
class XJFrame;
class XJFrameGenerator;
struct XJFramePartIdentities;
struct XJFrameDrawRequest;
struct XJFrameRef;
class XJDrawContext;
class XJFrameSetManager;
class XJViewSettings;
class XJColor;
class XJFrameSetPartAttributes;
class XJFrameSetSetAttributes;
class XJInfoHandler;
class XJIsoSurfaceManager;
class XJIsoVolumeManager;
class XJMirrorHandler;
class XJParticleTraceManager;
class XJPart;
class XJPartItem;
class XJPickResult;
class XJPrimitiveManager;
class XJRaySpecification;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJPropertyValue;
class XJResultIDArray;
class XJScalarSettings;
class XJSelectionManager;
class XJVectorSettings;
class XJViewManager;
class XJProgress;

// The part of a view's frame position the frame set reads.
struct XJFramePosition
{
    int frameSetIndex;
    int frameIndex; // -1: none
    // The particle-trace time the view shows (a trace animation's step);
    // 3.4028235e38 when none is set, and the frame's own time is shown.
    float time = 3.4028235e38f;
};

// What of the view the automatic legend placement steers around; zeros
// for a view without axis cross, navigation cube or title.
struct XJLegendLayoutView
{
    bool showFixedAxisCross = false;
    int axisCrossHeight = 0;
    bool navigationCubeEnabled = false;
    int navigationCubeAnchor = 0; // 0 top left, 1 top right, 2 bottom left, 3 bottom right
    int navigationCubeHeight = 0;
    int navigationCubeOffsetY = 0;
    float titleHeight = 0.0f; // 0 without a shown title
};

class XJFrameSet;
class XJView;

// What an overlay callback is told about the drawing it is called from.
struct XJFrameSetDrawRecord
{
    XJDrawContext* drawContext = nullptr;
    XJView* view = nullptr;
    XJFrameSet* frameSet = nullptr;
    int32_t frameIndex = 0;
    uint8_t interruptible = 0;
};

typedef bool (*XJFrameSetDrawCallback)(const XJFrameSetDrawRecord* record, int argument,
                                       intptr_t userWord);

// What the handles of one frame set share: the frame set while it lives,
// null after its destructor.
class XJFrameSetLink : public XJRefCountClass
{
  public:
    explicit XJFrameSetLink(XJFrameSet* frameSet)
        : XJRefCountClass("XJFrameSetLink"), m_pFrameSet(frameSet)
    {
    }
    XJFrameSet* m_pFrameSet; // not owned
};

// Names a frame set without keeping it alive: it reads null once the frame
// set is destroyed, so a holder that outlives the frame set finds out
// instead of reading freed memory.
class XJFrameSetHandle
{
  public:
    XJFrameSetHandle() = default;
    XJFrameSet* Get() const { return m_link ? m_link->m_pFrameSet : nullptr; }
    void Reset() { m_link.Reset(); }

  private:
    friend class XJFrameSet;
    explicit XJFrameSetHandle(XJFrameSetLink* link) : m_link(link) {}
    XJRef<XJFrameSetLink> m_link;
};

class XJFrameSet : public XJRefCountClass, public XJErrorBase, public XJPartAttributesOwner
{
  public:
    XJFrameSet();
    ~XJFrameSet() override;

    XJFrameSet(const XJFrameSet&) = delete;
    XJFrameSet& operator=(const XJFrameSet&) = delete;

    // -- virtual operations --------------------------------------------------
    void Dump() override;
    virtual XJFrame* CreateFrame();
    virtual XJPart* CreatePart();
    virtual XJColorLegend* CreateColorLegend();
    virtual void Clear();
    virtual void OnLegendCreated(XJColorLegend* legend);
    virtual bool OnScalarSettingsCreated(XJScalarSettings* settings);
    virtual void OnVectorSettingsCreated(XJVectorSettings* settings);
    virtual void OnPartAttributesCreated(XJFrameSetPartAttributes* attributes);
    virtual bool OnDisplayModelGenerated();
    virtual bool OnFrameGenerated(int frameIndex, XJFrame* frame);
    virtual void OnParticleTracesComputed() {}
    virtual bool PrepareFrame(const XJFramePosition* position);
    virtual void SetRestoringFlag(bool on) { m_bRestoring = on; }
    virtual bool ApplyPropertyGroup(const XJPropertyGroup& group);
    virtual bool GetPropertyGroup(XJPropertyGroupAPI& group);
    virtual bool ApplyAllPropertyGroups(const XJPropertyGroup& parent);
    virtual bool GetAllPropertyGroups(XJPropertyGroupAPI& parent);
    virtual void OnNoModelDrawn(const XJFramePosition*) {}
    virtual bool UpdateLegendRanges(const XJFramePosition* position);
    // The part legend: one level per part-attributes record.
    virtual bool UpdatePartLegend();
    // The frame set asks not to be drawn now; views then leave the screen
    // as it is.
    virtual bool IsBlocked() const { return false; }
    // A number the application may keep with the frame set (0 at first);
    // the engine itself never reads it.
    void SetTag(int tag) { m_iTag = tag; }
    int GetTag() const { return m_iTag; }

    // -- identity, owner and owned objects ------------------------------------
    // False when memory ran out for the owned objects: the frame set then
    // has none, holds the allocation error and must only be released.
    bool IsComplete() const { return m_pFrameGenerator != nullptr; }
    int GetID() const { return m_iID; }
    XJFrameSetHandle GetHandle() const { return XJFrameSetHandle(m_self.Get()); }
    void SetID(int id) { m_iID = id; }
    XJFrameSetManager* GetOwner() const { return m_pOwner; }
    // The frame-set manager's list sets it when it takes the frame set.
    void SetOwner(XJFrameSetManager* owner) { m_pOwner = owner; }
    // Through owner, display manager and engine instance; where that chain
    // ends early, the manager given to SetDataManager, if any.
    XJDataManager* GetDataManager() const;
    // The image manager of that data manager.
    XJDataImageManager* GetImageManager() const override;
    void SetDataManager(XJDataManager* manager) { m_pDataManager = manager; }
    XJViewManager* GetViewManager() const;
    XJInfoHandler* GetInfoHandler() const;
    XJDatabase* GetDatabase() const;

    XJFrameGenerator* GetFrameGenerator() const { return m_pFrameGenerator; }
    XJSelectionManager* GetSelectionManager() const { return m_pSelectionManager; }
    XJMirrorHandler* GetMirrorHandler() const { return m_pMirrorHandler; }
    XJCutPlaneManager* GetCutPlaneManager() const { return m_pCutPlaneManager; }
    XJCutSurfaceManager* GetCutSurfaceManager() const { return m_pCutSurfaceManager; }
    XJIsoSurfaceManager* GetIsoSurfaceManager() const { return m_pIsoSurfaceManager; }
    XJIsoVolumeManager* GetIsoVolumeManager() const { return m_pIsoVolumeManager; }
    XJParticleTraceManager* GetParticleTraceManager() const { return m_pParticleTraceManager; }
    XJColorLegendHandler* GetColorLegendHandler() const { return m_pColorLegendHandler; }
    XJClipPlaneManager* GetClipPlaneManager() const { return m_pClipPlaneManager; }
    XJAnnotationManager* GetAnnotationManager() const { return m_pAnnotationManager; }
    XJPrimitiveManager* GetPrimitiveManager() const { return m_pPrimitiveManager; }
    void SetParticleTraceManager(XJParticleTraceManager* manager);

    XJFrameSetAttributes& GetAttributes() { return m_attributes; }
    const XJFrameSetAttributes& GetAttributes() const { return m_attributes; }
    const XJBoundingBox& GetUserBoundingBox() const { return m_userBoundingBox; }
    void SetUserBoundingBox(const XJBoundingBox& box);
    bool GetRestoringFlag() const { return m_bRestoring; }
    bool GetSynchronisationMark() const { return m_bSynchronisationMark; }
    void SetSynchronisationMark(bool on) { m_bSynchronisationMark = on; }
    float GetLegendTopMargin() const { return m_fLegendTopMargin; }
    void SetLegendTopMargin(float pixels) { m_fLegendTopMargin = pixels; }
    float GetLegendBottomMargin() const { return m_fLegendBottomMargin; }
    void SetLegendBottomMargin(float pixels) { m_fLegendBottomMargin = pixels; }
    void SetPreDrawCallback(XJFrameSetDrawCallback f, int argument, intptr_t userWord);
    void SetPostDrawCallback(XJFrameSetDrawCallback f, int argument, intptr_t userWord);

    // -- legend placement ------------------------------------------------------
    // Legend i of n automatically placed ones, pixels with y upwards; false
    // for a legend under 20 pixels high.
    virtual bool ComputeLegendLayout(XJDrawContext* dc, int i, int n, float position[2],
                                     float size[2], bool* onLeft,
                                     const XJLegendLayoutView* view) const;

    // -- drawing (the view's current frame, its legends) ---------------------------
    // False when an interruptible drawing was interrupted, or when memory
    // ran out on the way (the frame set then holds the allocation error).
    virtual bool Draw(XJDrawContext* dc, const XJViewSettings* viewSettings,
                      const XJFramePosition* position, bool skipLegends, bool interruptible,
                      bool navigating);
    virtual bool DrawColorLegend(XJDrawContext* dc, XJColorLegend* legend, int i, int n,
                                 const XJColor& textColor, const XJScalarSettings* scalarSettings,
                                 const XJLegendLayoutView* view);
    // The automatically placed legends to draw, in drawing order.
    void GetLegendsToDraw(XJOArray<XJColorLegend*>& list) const;
    // Every legend of the handler placed by hand (automatic placement off)
    // whose colour tables are built, each at its own position; inside a 2D
    // overlay the caller began.
    void DrawPositionedLegends(XJDrawContext* dc, const XJColor& textColor);
    // 0 some part shows result fringes, 1 item colours, 2 no fringe colours.
    int GetFringeColorMode() const;
    // The rectangle a legend is drawn in; false when it does not exist or
    // has no place. An undefined result ID stands for the fringe result.
    // What of the drawing view the legends placed by Draw steer around;
    // the view sets it for its draw and clears it after (null: nothing).
    void SetLegendLayoutView(const XJLegendLayoutView* view) { m_pLegendLayoutView = view; }
    bool GetLegendRect(XJDrawContext* dc, const XJLegendLayoutView* view, int legendType,
                       const XJResultID& resultID, float position[2], float size[2],
                       bool* onLeft);
    bool UpdateFrameSetContext(XJDrawContext* dc);
    // Material and legend-texture display lists, recompiled per item when
    // its stamp changed.
    bool UpdateDisplayLists(XJDrawContext* dc, bool force);

    // -- modification state --------------------------------------------------------
    int Touch();
    int GetModificationStamp() const { return m_iModificationStamp; }
    void IncrementDrawRevision() { ++m_iDrawRevision; }
    int GetDrawRevision() const { return m_iDrawRevision; }
    bool GetVisibilityChangedFlag() const { return m_bVisibilityChanged; }
    void PartAttributesChanged(int propertyID) override;
    // While recording is on (off by default, so a long session does not
    // grow the list), every property ID reported to PartAttributesChanged,
    // in order, until cleared; lets the attribute code be checked without
    // a display model.
    void SetRecordChangedPartAttributeIDs(bool on) { m_bRecordChangedIDs = on; }
    const XJIntArray& GetChangedPartAttributeIDs() const { return m_changedIDs; }
    void ClearChangedPartAttributeIDs() { m_changedIDs.Remove(0, -1); }

    // -- frames ----------------------------------------------------------------------
    int GetNumFrames() const { return m_frames.GetNumItems(); }
    // Null outside the list.
    XJFrame* GetFrame(int i) const
    {
        return i >= 0 && i < m_frames.GetNumItems() ? m_frames[i] : nullptr;
    }
    // Item queries of frame i; false for an index without a frame.
    bool GetItemPosition(int i, int itemType, const XJPartItem& item, const XJVector& offset,
                         XJVector& position) const;
    bool GetItemPositionTransformed(int i, int itemType, const XJPartItem& item,
                                    const XJVector& offset, XJVector& position) const;
    bool SetNumFrames(int n);
    void SetFrame(int i, XJFrame* frame);
    int FindFrameIndex(int frameID) const;

    // -- part attributes -------------------------------------------------------------
    int GetNumPartAttributes() const { return m_partAttributes.GetNumItems(); }
    // Null outside the list.
    XJFrameSetPartAttributes* GetPartAttributes(int i) const;
    void SetPartAttributes(int i, const XJFrameSetPartAttributes& record);
    bool SetNumPartAttributes(int n);
    // Takes ownership and links the record; the new index, or -1 when the
    // list cannot grow (the record is then deleted).
    int AddPartAttributes(XJFrameSetPartAttributes* attributes);
    int FindPartAttributesIndex(const XJIdQuad& identity) const;
    XJFrameSetPartAttributes* FindPartAttributes(const XJIdQuad& identity) const;
    bool UpdatePartAttributes();
    void InitPartAttributes(const XJIdQuad& identity, int index, XJFrameSetPartAttributes& record);
    bool GetPartIDs(int first, int last, XJIntArray& partIDs, XJIntArray* modelIDs) const;
    // The metadata's name of part slot i of the first frame; empty when
    // anything on the way is missing.
    XJString GetPartName(int i) const;
    // With identities, the record of each one that has a record; without,
    // every record. The list is emptied first.
    void GetPartAttributesList(const XJFramePartIdentities* identities,
                               XJOArray<XJFrameSetPartAttributes*>& list) const;
    bool SetPartAttributesProperty(const XJPropertyValue& value, int first, int last);
    bool GetPartAttributesProperty(XJPropertyValue& value, int first, int last) const;
    bool SetPartAttributeBool(int id, bool value, int first, int last);
    bool GetPartAttributeBool(int id, bool& out, int first, int last) const;
    bool SetPartAttributeInt(int id, int value, int first, int last);
    bool GetPartAttributeInt(int id, int& out, int first, int last) const;
    bool SetPartAttributeFloat(int id, float value, int first, int last);
    bool GetPartAttributeFloat(int id, float& out, int first, int last) const;
    bool SetPartAttributeEnum(int id, int value, int first, int last);
    bool GetPartAttributeEnum(int id, int& out, int first, int last) const;
    bool SetPartAttributeColor(int id, const XJColor& value, int first, int last);
    bool GetPartAttributeColor(int id, XJColor& out, int first, int last) const;

    // -- set attributes ----------------------------------------------------------------
    int GetNumSetAttributes() const { return m_setAttributes.GetNumItems(); }
    XJFrameSetSetAttributes* GetSetAttributes(int i) const { return m_setAttributes[i]; }
    void SetSetAttributes(int i, const XJFrameSetSetAttributes& record);
    XJFrameSetSetAttributes* FindSetAttributes(int setID) const;
    bool SetNumSetAttributes(int n);
    bool UpdateSetAttributes();

    // -- scalar and vector settings ------------------------------------------------------
    int GetNumScalarSettings() const { return m_scalarSettings.GetNumItems(); }
    XJScalarSettings* GetScalarSettingsAt(int i) const { return m_scalarSettings[i]; }
    int FindScalarSettingsIndex(const XJResultID& id) const;
    // An undefined ID stands for the fringe result and is replaced by it.
    XJScalarSettings* GetScalarSettings(XJResultID& id) const;
    bool AddScalarSettings(XJScalarSettings* settings);
    bool RemoveScalarSettings(const XJResultID& id);
    int GetNumVectorSettings() const { return m_vectorSettings.GetNumItems(); }
    XJVectorSettings* GetVectorSettingsAt(int i) const { return m_vectorSettings[i]; }
    int FindVectorSettingsIndex(const XJResultID& id) const;
    XJVectorSettings* GetVectorSettings(const XJResultID& id) const;
    bool AddVectorSettings(XJVectorSettings* settings);
    bool RemoveVectorSettings(const XJResultID& id);
    bool SetVectorScaleFactor(const XJResultID& id, float factor);

    // -- colour legends -------------------------------------------------------------------
    // For a result legend an undefined ID stands for the fringe result and is
    // replaced by it.
    XJColorLegend* GetColorLegend(int legendType, XJResultID& id) const;
    void GetLegendResultIDs(XJResultIDArray& ids, bool withGeneratorResults) const;
    int GetAllScalarResultIDs(XJResultIDArray& ids) const;
    int GetAllVectorResultIDs(XJResultIDArray& ids) const;

    // -- boxes ------------------------------------------------------------------------------
    bool GetBoundingBox(XJBoundingBox& box, int nodeSelection, bool untransformed,
                        bool cachedPartBoxes, bool mirror) const;
    void RefreshCachedBoundingBoxes(bool force);
    bool IsCachedBoxAStale() const { return m_cachedBoxA.IsDirty(); }
    bool IsCachedBoxBStale() const { return m_cachedBoxB.IsDirty(); }

    // -- refreshes --------------------------------------------------------------------------
    void SetPartDataFlags(bool flag);
    void SetEdgeTypesOutOfDate(bool value);
    // After the displacement settings changed: derived objects are
    // recomputed, the boxes refreshed and the views redraw.
    void UpdateDisplacements(bool rescale);
    bool PrepareFrameSet(bool reprepareFrames);
    void UpdateContourLines();

    // -- result ranges -----------------------------------------------------------------
    // Over all frames; an undefined ID stands for the fringe result.
    bool GetDisplayedScalarRange(const XJResultID& id, XJFloatRange& range) const;
    bool SetFullResultRange(const XJResultID& id);
    // min > max: the displayed range. An undefined ID applies to every
    // scalar settings object.
    bool SetResultRange(const XJResultID& id, float min, float max);
    void ResultRangeChanged(const XJResultID& id, bool force);

    // -- overlay hooks around the frame's drawing --------------------------------------------
    // True lets the matching callback run; false makes an interruptible
    // drawing stop.
    virtual bool OnPreDraw(XJDrawContext*, const XJViewSettings*, int, bool) { return true; }
    virtual bool OnPostDraw(XJDrawContext*, const XJViewSettings*, int, bool) { return true; }
    // A view showing this frame set is about to draw its scene, at the
    // view's current frame; the base has nothing to do then.
    virtual int OnDrawScene(const XJFrameRef&) { return 0; }
    // A view showing this frame set drew no 3D scene this time (no frames,
    // or a plot covers it); hidden: the view's own overlays are hidden too.
    virtual void OverlayHook(const XJFrameRef&, bool, bool /*hidden*/) {}
    // The hook (second: the post-draw one) and its callback with a clean
    // state around them; their answer.
    bool DrawOverlayHook(bool second, XJDrawContext* dc, const XJViewSettings* viewSettings,
                         int frameIndex, bool interruptible);

    // -- picking and the selection's parts (XJOFrameSetPick.cpp) ----------------------------
    // Clears the result; false for an empty frame slot. The frame index
    // must name a slot.
    virtual bool PickFrame(const XJRaySpecification& ray, int frameIndex, XJPickResult& result);
    // With select, the hits go to the selection manager.
    virtual bool Pick(const XJRaySpecification& ray, int frameIndex, XJPickResult* result,
                      bool select);
    // Part slot partIndex of every frame, or (partIndex -1) the parts the
    // identity names, or every part; the number collected.
    int CollectParts(int partIndex, const XJIdQuad& identity, XJOArray<XJPart*>& parts) const;

    // -- messages ---------------------------------------------------------------------------
    void PostInfo(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void PostDebugInfo(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // -- derived objects, fringe filter and automatic scales ---------------------------
    // For the frame of the position (a negative index does nothing) or, with
    // no position, every frame; true when anything was recomputed.
    bool UpdateCutPlanes(const XJFramePosition* position, bool force, XJProgress* progress);
    bool UpdateCutSurfaces(const XJFramePosition* position, bool force, XJProgress* progress);
    bool UpdateIsoSurfaces(const XJFramePosition* position, bool force, XJProgress* progress);
    bool UpdateIsoVolumes(const XJFramePosition* position, bool force, XJProgress* progress);

    // -- particle traces (XJOFrameSetParticleTrace.cpp) -----------------------------
    // The traces of the position's frame (transient ones in every frame),
    // or of every frame without a position; true when any was computed.
    bool ComputeParticleTraces(const XJFramePosition* position, bool force, XJProgress* progress);
    // The element search trees of the data parts of every frame.
    bool CreateSearchTrees();
    void ReleaseSearchTrees();
    // The traces of the frame under the ray; the result is emptied first.
    bool PickParticleTraces(const XJRaySpecification& ray, int frameIndex, float tolerance,
                            XJPickResult& result);
    // Draws the traces shown in the frame at the particle time (transient
    // traces from every frame, the others from that frame), then ends the
    // trace programs (XJOFrameSetParticleTraceDraw.cpp). The request, when
    // given, names the view whose animation the traces follow and whether
    // the drawing may be interrupted; pass 0 draws all but comets, pass 1
    // only comets (over the opaque parts), any other pass every trace.
    // False when the drawing was interrupted.
    bool DrawParticleTraces(XJDrawContext* dc, int frameIndex, float currentTime,
                            const XJFrameDrawRequest* request = nullptr, int pass = -1);
    // While the fringe result is filtered: the frames whose fringe
    // visibility is stale recompute it.
    void UpdateFringeFilter(const XJFramePosition* position);
    void UpdateFringeVisibility(bool force);
    // Unions over all frames.
    bool GetVectorRange(XJFloatRange& range, const XJResultID& id) const;
    bool GetDisplacementRange(XJFloatRange& range) const;
    // The displacement scale that makes the largest displacement the given
    // fraction of the model's largest extent; false when there is none.
    bool ComputeAutoDisplacementScale(float fraction, float& scale) const;
    // The automatic factor of the vector settings of the result, or of all
    // of them for an undefined ID; false without vector settings.
    bool UpdateVectorAutoScale(const XJResultID& id);

  private:
    void DeleteOwnedObjects();
    bool DrawUnguarded(XJDrawContext* dc, const XJViewSettings* viewSettings,
                       const XJFramePosition* position, bool skipLegends, bool interruptible,
                       bool navigating);
    void BumpDerivedObjects(bool visibleOnly, bool withTraces);
    bool ApplyGroupFirstPass(const XJPropertyGroup& group, int type);
    bool ApplyLegendLevelGroup(const XJPropertyGroup& group);

    XJFrameSetManager* m_pOwner; // not owned
    int m_iID;
    bool m_bSynchronisationMark;
    XJBoundingBox m_cachedBoxA;
    XJBoundingBox m_cachedBoxB;
    XJBoundingBox m_userBoundingBox;
    XJOArray<XJFrame*> m_frames;
    XJFrameSetAttributes m_attributes;
    XJOArray<XJFrameSetPartAttributes*> m_partAttributes;
    XJOArray<XJFrameSetSetAttributes*> m_setAttributes;
    XJOArray<XJScalarSettings*> m_scalarSettings;
    XJOArray<XJVectorSettings*> m_vectorSettings;
    XJFrameGenerator* m_pFrameGenerator;
    XJSelectionManager* m_pSelectionManager;
    XJMirrorHandler* m_pMirrorHandler;
    XJCutPlaneManager* m_pCutPlaneManager;
    XJCutSurfaceManager* m_pCutSurfaceManager;
    XJIsoSurfaceManager* m_pIsoSurfaceManager;
    XJIsoVolumeManager* m_pIsoVolumeManager;
    XJParticleTraceManager* m_pParticleTraceManager;
    XJColorLegendHandler* m_pColorLegendHandler;
    const XJLegendLayoutView* m_pLegendLayoutView = nullptr; // not owned
    XJClipPlaneManager* m_pClipPlaneManager;
    XJAnnotationManager* m_pAnnotationManager;
    XJPrimitiveManager* m_pPrimitiveManager;
    XJFrameSetDrawCallback m_pfPreDraw;
    int m_iPreDrawArgument;
    intptr_t m_preDrawUserWord;
    XJFrameSetDrawCallback m_pfPostDraw;
    int m_iPostDrawArgument;
    intptr_t m_postDrawUserWord;
    int m_iDrawRevision;
    int m_iModificationStamp;
    int m_iTag = 0;
    bool m_bRestoring;
    bool m_bVisibilityChanged;
    float m_fLegendTopMargin;
    float m_fLegendBottomMargin;
    bool m_bRecordChangedIDs;
    XJIntArray m_changedIDs;
    XJDataManager* m_pDataManager; // not owned
    // What the handles read; emptied by the destructor. None in a frame
    // set that could not be made whole.
    XJRef<XJFrameSetLink> m_self;
};

#endif
