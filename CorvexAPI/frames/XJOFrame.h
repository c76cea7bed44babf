// What a view draws for one step of a frame set: the display parts of one
// state (or of one interstate or mode-shape step), slot i holding the part
// whose ID is i, and the derived display objects computed on them. The
// frame owns its parts and display objects and holds its data state by one
// reference.
#ifndef XJOFRAME_H
#define XJOFRAME_H

#include "XJOBoundingBox.h"
#include "XJOFrameSyncByID.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOTemplateArray.h"

#include <cstdint>

class XJDataPartScalarResult;
class XJDataPartVectorResult;
class XJDataState;
class XJDisplayCutPlane;
class XJDisplayCutSurface;
class XJDisplayIsoSurface;
class XJDisplayIsoVolume;
class XJDisplayParticleTrace;
class XJParticleTrace;
class XJParticleTraceAttributes;
class XJFloatRange;
class XJDrawContext;
class XJFrameSet;
class XJIdQuad;
class XJIntArray;
class XJPart;
class XJPartItem;
class XJPickResult;
class XJRaySpecification;
class XJResultID;
class XJString;
class XJVector;
class XJViewSettings;
struct XJFramePosition;
class XJCutPlane;
class XJCutSurface;
class XJDataSet;
class XJDerivedObjectList;
class XJIsoSurface;
class XJIsoVolume;
class XJPartitioner;
class XJProgress;

// What one call of XJFrame::Draw hands to the passes under it.
struct XJFrameDrawRequest
{
    const XJFramePosition* position;
    const XJViewSettings* viewSettings;
    bool navigating;
    bool interruptible;
};

// One polygon of the transparent pass: the part slot and the polygon.
struct XJFramePolygonRecord
{
    int part;
    int polygon;
};

// The four parallel lists GetPartIdentities fills.
struct XJFramePartIdentities
{
    XJIntArray* stateIDs;
    XJIntArray* modelIDs;
    XJIntArray* geometryIDs;
    XJIntArray* partIDs;
};

class XJFrame : public XJObject
{
  public:
    enum
    {
        kStateFrame = 0,
        kInterstateFrame = 1,
        kModeShapeFrame = 2
    };

    XJFrame();
    ~XJFrame() override;

    XJFrame(const XJFrame&) = delete;
    XJFrame& operator=(const XJFrame&) = delete;

    // Installs the frames' answers to what a display part asks of its frame
    // and frame set (XJOPartHost.h, XJOFramePartHost.cpp); every frame does
    // as it is made.
    static void InstallPartHost();

    // A copy with copies of the parts and no derived display objects; null
    // on a failed allocation.
    virtual XJFrame* Clone();
    bool CopyMembers(const XJFrame& source);

    // -- identity ----------------------------------------------------------
    XJFrameSet* GetFrameSet() { return m_pFrameSet; }
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }
    void SetFrameSet(XJFrameSet* frameSet) { m_pFrameSet = frameSet; }
    void SetFrameID(int id) { m_iFrameID = id; }
    // A mode-shape frame adds its position in the frame set to the stored
    // ID, so the phases of one mode tell apart.
    int GetFrameID() const;
    void SetFrameType(int type) { m_iFrameType = type; }
    int GetFrameType() const { return m_iFrameType; }
    int GetIndexInFrameSet() const;
    void SetDataState(XJDataState* state);
    XJDataState* GetDataState() { return m_pDataState.Get(); }
    XJDataState* GetDataState() const { return m_pDataState.Get(); }
    // The reference value of a time state; 3.4028235e38 otherwise.
    float GetTime() const;
    // The state's reference value whatever its kind (time, frequency, load
    // factor ...); 3.4028235e38 when the frame has no state information.
    float GetReferenceValue() const;

    // -- parts -------------------------------------------------------------
    int GetNumParts() const { return m_parts.GetNumItems(); }
    // No bounds check.
    XJPart* GetPart(int i) const { return m_parts[i]; }
    bool SetNumParts(int n);
    // The new slot; -1 when a part of the same identity is present (the
    // part stays the caller's) or the list cannot grow.
    int AddPart(XJPart* part);
    void SetPart(int i, XJPart* part);
    XJPart* DetachPart(int i);
    // A number no other frame has had, renewed whenever a part slot of
    // this frame is filled, emptied or dropped: whoever keeps a part of
    // the frame past one call keeps this with it, and the part is still
    // the one kept while the frame at that place has the same number.
    uint64_t GetPartsStamp() const { return m_uPartsStamp; }
    XJPart* FindPart(const XJIdQuad& identity);
    const XJPart* FindPart(const XJIdQuad& identity) const;
    bool GetPartIdentities(int first, int last, XJFramePartIdentities& out) const;

    // -- bounding box ------------------------------------------------------
    bool GetBoundingBox(XJBoundingBox& box, int nodeSelection, bool untransformed,
                        bool cachedPartBoxes, bool mirror) const;
    void SetBoundingBoxDirty() { m_boundingBox.SetDirty(1); }
    bool IsBoundingBoxDirty() const { return m_boundingBox.IsDirty(); }
    void UpdateBoundingBox(bool force);

    // -- counts ------------------------------------------------------------
    int GetNumPolygons() const;
    int GetNumNodes() const;
    int GetNumPolygonNodes() const;
    int GetNumElements() const;

    // -- data queries ------------------------------------------------------
    // The data state's result of the part the identity names (FEM model
    // and part ID); null without a data state or such a result.
    XJDataPartScalarResult* GetDataPartScalarResult(const XJIdQuad& identity,
                                                    const XJResultID& id) const;
    XJDataPartVectorResult* GetDataPartVectorResult(const XJIdQuad& identity,
                                                    const XJResultID& id) const;

    // -- item queries, answered by the part the item names -------------------
    virtual bool GetItemPosition(int itemType, const XJPartItem& item, const XJVector& offset,
                                 XJVector& position) const;
    virtual bool GetItemPositionTransformed(int itemType, const XJPartItem& item,
                                            const XJVector& offset, XJVector& position) const;
    virtual bool GetItemValue(int itemType, const XJPartItem& item, float& value,
                              bool& interpolated) const;

    // -- refresh -----------------------------------------------------------
    // The up-to-date flag of every part's face set, nodes, displacements
    // and results.
    void SetPartDataFlags(bool flag);
    void SetFringeVisibilityDirty() { m_bFringeVisibilityDirty = true; }
    // Fringe colours of the parts showing the result (all when forced or
    // when their face set changed) and contour lines of the contour result.
    void UpdateFringesAndContours(const XJResultID& id, bool force);
    // Edge types of every part, then the box.
    bool UpdateEdgeTypes();
    // Normals, edge types, boxes and contour lines after the displacement
    // settings changed.
    void UpdateDisplacements(bool rescale);
    // Drops every part's links to the data model; the display data stays.
    bool ReleasePartData();
    // The result's range over the parts as they show it, else over the
    // data state; false when neither gives one.
    bool GetDisplayedScalarRange(const XJResultID& id, XJFloatRange& range) const;
    // Vector lengths over the parts, else the data state.
    bool GetVectorRange(const XJResultID& id, XJFloatRange& range) const;
    // Per-node displacement lengths over the parts, undone of their scale.
    bool GetDisplacementRange(XJFloatRange& range) const;
    bool IsFringeVisibilityDirty() const { return m_bFringeVisibilityDirty; }
    void ClearFringeVisibilityDirty() { m_bFringeVisibilityDirty = false; }

    // -- derived display objects --------------------------------------------
    int GetNumDisplayCutPlanes() const { return m_displayCutPlanes.GetNumItems(); }
    void ClearDisplayCutPlanes();
    XJDisplayCutPlane* GetDisplayCutPlane(int i) { return m_displayCutPlanes[i]; }
    const XJDisplayCutPlane* GetDisplayCutPlane(int i) const { return m_displayCutPlanes[i]; }
    int FindDisplayCutPlane(int id) const;
    XJOArray<XJDisplayCutPlane*>& GetDisplayCutPlaneArray() { return m_displayCutPlanes; }

    int GetNumDisplayCutSurfaces() const { return m_displayCutSurfaces.GetNumItems(); }
    void ClearDisplayCutSurfaces();
    XJDisplayCutSurface* GetDisplayCutSurface(int i) { return m_displayCutSurfaces[i]; }
    const XJDisplayCutSurface* GetDisplayCutSurface(int i) const
    {
        return m_displayCutSurfaces[i];
    }
    int FindDisplayCutSurface(int id) const;
    XJOArray<XJDisplayCutSurface*>& GetDisplayCutSurfaceArray() { return m_displayCutSurfaces; }

    int GetNumDisplayIsoSurfaces() const { return m_displayIsoSurfaces.GetNumItems(); }
    void ClearDisplayIsoSurfaces();
    XJDisplayIsoSurface* GetDisplayIsoSurface(int i) { return m_displayIsoSurfaces[i]; }
    const XJDisplayIsoSurface* GetDisplayIsoSurface(int i) const
    {
        return m_displayIsoSurfaces[i];
    }
    int FindDisplayIsoSurface(int id) const;
    XJOArray<XJDisplayIsoSurface*>& GetDisplayIsoSurfaceArray() { return m_displayIsoSurfaces; }

    int GetNumDisplayIsoVolumes() const { return m_displayIsoVolumes.GetNumItems(); }
    void ClearDisplayIsoVolumes();
    XJDisplayIsoVolume* GetDisplayIsoVolume(int i) { return m_displayIsoVolumes[i]; }
    const XJDisplayIsoVolume* GetDisplayIsoVolume(int i) const { return m_displayIsoVolumes[i]; }
    int FindDisplayIsoVolume(int id) const;
    XJOArray<XJDisplayIsoVolume*>& GetDisplayIsoVolumeArray() { return m_displayIsoVolumes; }

    int GetNumDisplayParticleTraces() const { return m_displayParticleTraces.GetNumItems(); }
    void ClearDisplayParticleTraces();
    XJDisplayParticleTrace* GetDisplayParticleTrace(int i) { return m_displayParticleTraces[i]; }
    const XJDisplayParticleTrace* GetDisplayParticleTrace(int i) const
    {
        return m_displayParticleTraces[i];
    }
    int FindDisplayParticleTrace(int id) const;
    // The union of the time ranges of the display traces; empty (minimum
    // 1e30, maximum -1e30) when none has times.
    void GetParticleTraceTimeRange(XJFloatRange& range) const;
    XJOArray<XJDisplayParticleTrace*>& GetDisplayParticleTraceArray()
    {
        return m_displayParticleTraces;
    }

    // -- particle traces (XJOFrameParticleTrace.cpp) -------------------------------
    // Display traces matched to the records by ID (null: all deleted).
    bool SyncDisplayParticleTraces(const XJOArray<XJParticleTrace*>* records);
    // True when the database delivered every due trace (or none was due).
    bool ReadPrecomputedParticleTraces(const XJOArray<XJParticleTrace*>* records,
                                       const XJOArray<XJParticleTraceAttributes*>* attributes,
                                       bool force, XJProgress* progress);
    // False when the seed lies in no part or a part passage fails.
    bool ComputeParticleTrace(XJParticleTrace* record, const XJParticleTraceAttributes* attributes,
                              XJDisplayParticleTrace* display);
    bool TraceParticle(XJParticleTrace* record, XJDisplayParticleTrace* display, int startPart,
                       int startElement, int startFace, bool reverse);
    // The part slot, element and face of the part holding the point; of
    // several, the one whose element search reports the smallest distance.
    bool FindPartContainingPoint(const XJVector& point, int* partSlot, int* element, int* face,
                                 const XJIntArray* excludedPartIDs, float tolerance,
                                 bool useSearchTree) const;
    // Face neighbours and (when asked) search trees of every part, made
    // before traces are computed in parallel.
    bool PrepareParticleTracing(bool searchTrees);
    // The nearest hit of every shown display trace, keyed by (index, trace
    // ID): its first segment within the drawn radius, up to the frame's
    // time for incremental traces.
    bool PickParticleTraces(const XJRaySpecification& ray, XJPickResult& result,
                            float tolerance);

    // -- drawing --------------------------------------------------------------
    // False when the drawing was interrupted. navigating: the view is being
    // moved (move-as modes apply).
    virtual bool Draw(XJDrawContext* dc, const XJViewSettings* viewSettings,
                      const XJFramePosition* position, bool interruptible, bool navigating);
    virtual bool DrawParts(XJDrawContext* dc, const XJFrameDrawRequest& request,
                           const XJIntArray& entries, const XJIntArray& normal,
                           const XJIntArray& hiddenLine, const XJIntArray& none,
                           const XJIntArray& transparent, const XJIntArray& hidden);
    // The frame set's particle traces of one pass (0 before the parts, 1
    // after the opaque ones); false when interrupted.
    bool DrawParticleTracePass(XJDrawContext* dc, const XJFrameDrawRequest& request, int pass);
    // True when an interruptible draw is to stop here (the interrupt hook
    // of the manager of the view these settings belong to says so).
    bool CheckAbort(const XJViewSettings* viewSettings, bool interruptible);
    bool CheckAbort(const XJFrameDrawRequest& request)
    {
        return CheckAbort(request.viewSettings, request.interruptible);
    }
    // Entries: -1 culled, else the level of detail.
    virtual bool CullByViewFrustum(XJDrawContext* dc, XJIntArray& entries);
    virtual bool CullByDistanceAndPixelSize(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                            XJIntArray& entries);
    virtual bool SelectPartLOD(XJDrawContext* dc, const XJViewSettings* viewSettings,
                               XJIntArray& entries);
    // Labels where the fringe result reaches its minimum and maximum, when
    // its scalar settings ask for them; called once per reflection.
    virtual bool DrawScalarMinMaxLabels(XJDrawContext* dc, const XJViewSettings* viewSettings);
    // One label "Min: value" or "Max: value" (blue or red); itemKind 0
    // leaves out the line that names the item.
    bool AddMinMaxLabel(XJDrawContext* dc, const XJString& format, bool isMaximum,
                        const XJVector& position, int partIndex, int itemKind, float value,
                        int item, int subIndex, int itemID);
    void ClassifyParts(const XJViewSettings* viewSettings, const XJIntArray& entries,
                       XJIntArray& normal, XJIntArray& hiddenLine, XJIntArray& none,
                       XJIntArray& transparent, XJIntArray& hidden) const;
    void DrawDepthOnly(XJDrawContext* dc, const XJIntArray& list, bool polygonOffset);
    // True when the drawing was aborted.
    bool SortAndDrawSortedPolygons(const XJIntArray& transparent, XJDrawContext* dc,
                                   const XJViewSettings* viewSettings, bool interruptible);
    // The permutation that sorts the polygons of the transparent parts by
    // ascending squared eye distance, lower part slots first at equal
    // distance; false with nothing to order or a 0 x 0 viewport.
    bool ComputeSortedPolyDrawOrder(XJDrawContext* dc, const XJIntArray& transparent, int total,
                                    XJFramePolygonRecord* records, XJIntArray& order);
    bool DrawSortedPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings,
                            const XJFramePolygonRecord* records, const XJIntArray& order,
                            bool* aborted);

    // -- picking (XJOFramePick.cpp) -------------------------------------------
    // Every mirror copy is tried; hits carry displayed positions and the
    // frame's ID. True when anything was hit.
    bool Pick(const XJRaySpecification& ray, XJPickResult& result);
    // styleSelector: a draw style, or 7 for every style but outline.
    bool PickParts(const XJRaySpecification& ray, XJPickResult& result, int styleSelector);
    bool PickDerivedObjects(const XJRaySpecification& ray, XJPickResult& result);

    // Writes a debug information message through the engine's info handler
    // while debug output is on.
    void PostInfo(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // -- derived objects and fringe visibility --------------------------------
    // Each brings the frame's display objects in line with the manager's
    // records and recomputes those whose record changed (all when forced);
    // true when anything was recomputed.
    bool UpdateCutPlanes(const XJDerivedObjectList& records, bool force, XJProgress* progress);
    bool UpdateCutSurfaces(const XJDerivedObjectList& records, bool force, XJProgress* progress);
    bool UpdateIsoSurfaces(const XJDerivedObjectList& records, bool force, XJProgress* progress);
    bool UpdateIsoVolumes(const XJDerivedObjectList& records, bool force, XJProgress* progress);
    // Draws the display cut planes with the frame set's clip planes on, each
    // with its own associated clip plane off (it would clip away the slice).
    // False when an interruptible drawing was stopped before an object.
    bool DrawDisplayCutPlanes(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                              bool interruptible = false);
    // Then the display cut surfaces, iso-surfaces and iso-volumes, in that
    // order, under the frame set's clip planes.
    bool DrawDisplaySurfacesAndVolumes(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                       bool moving, bool interruptible = false);
    bool ComputeCutPlane(XJCutPlane& record, int index, XJDisplayCutPlane* display,
                         XJProgress* progress);
    bool ComputeCutSurface(XJCutSurface& record, int index, XJDisplayCutSurface* display,
                           XJProgress* progress);
    bool ComputeIsoSurface(XJIsoSurface& record, int index, XJDisplayIsoSurface* display,
                           XJProgress* progress);
    bool ComputeIsoVolume(XJIsoVolume& record, int index, XJDisplayIsoVolume* display,
                          XJProgress* progress);
    // The display object of the record at the index, computed from the
    // frame's own copy of it instead (a plane moved or a value stepped for
    // this frame alone). The copy takes the record's modification count, so
    // later updates keep it until the record itself changes. False for an
    // index outside the list or a failed computation.
    bool ComputeOwnCutPlane(const XJDerivedObjectList& records, int index, const XJCutPlane& own,
                            XJProgress* progress);
    bool ComputeOwnIsoSurface(const XJDerivedObjectList& records, int index,
                              const XJIsoSurface& own, XJProgress* progress);
    // The parts recompute which polygons the scalar filter hides, when the
    // flag says so or forced.
    void UpdateFringeVisibility(bool force);
    // Area selection: every part adds its items inside the partitioner,
    // honouring the generator's set mode; false at the first part that fails.
    bool SelectItems(const XJPartitioner& partitioner, XJDataSet* set);

  private:
    int m_iFrameID;
    int m_iFrameType;
    XJOArray<XJPart*> m_parts;
    uint64_t m_uPartsStamp;
    XJBoundingBox m_boundingBox;
    XJFrameSet* m_pFrameSet; // not owned
    XJRef<XJDataState> m_pDataState;
    XJDisplayDerivedArray<XJDisplayCutPlane> m_displayCutPlanes;
    XJDisplayDerivedArray<XJDisplayCutSurface> m_displayCutSurfaces;
    XJDisplayDerivedArray<XJDisplayIsoSurface> m_displayIsoSurfaces;
    XJDisplayDerivedArray<XJDisplayIsoVolume> m_displayIsoVolumes;
    XJDisplayDerivedArray<XJDisplayParticleTrace> m_displayParticleTraces;
    bool m_bFringeVisibilityDirty;
};

#endif
