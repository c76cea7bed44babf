// What a frame draws for one part of one state. Heavy data (face set,
// display nodes, results) is held by reference count, so that copied frames
// share it; the part owns outright only what describes its own drawing
// state: polygon flags, its matrix, highlight items and levels of detail.
#ifndef XJOPART_H
#define XJOPART_H

#include "XJOArray.h"
#include "XJOBoundingBox.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include <cstdint>

class XJColorLegend;
class XJCutPlane;
class XJIsoSurface;
class XJIsoVolume;
class XJDataFEMModel;
class XJFloatArray;
class XJDrawContext;
class XJElementExpansionManager;
class XJDataFEMPart;
class XJDisplayNodes;
class XJFrame;
class XJFrameSet;
class XJFrameSetPartAttributes;
class XJMatrix4;
class XJPartContourLines;
class XJPartDisplacements;
class XJPartElementResult;
class XJPartIFS;
class XJPartItemColors;
struct XJPartMaterial;
class XJPartScalarResult;
class XJPartVectorResult;
class XJViewSettings;
class XJColorLegend;
class XJNormals;
class XJNode;
class XJVectorArray;
class XJString;
class XJDataSet;
class XJPartitioner;
class XJParticleState;
class XJParticleTraceMethod;
class XJPickResult;
struct XJIFSPickRay;
class XJRaySpecification;
class XJSelectItem;
class XJString;

// A reduced version of a part, drawn when the eye is farther from the
// part's box than its switch distance.
class XJPartLOD : public XJObject
{
public:
    XJPartLOD();
    ~XJPartLOD() override;
    XJPartLOD(const XJPartLOD&) = delete;
    XJPartLOD& operator=(const XJPartLOD&) = delete;

    void SetPartIFS(XJPartIFS* ifs);
    XJPartIFS* GetPartIFS() const { return m_pPartIFS.Get(); }
    void SetDisplayNodes(XJDisplayNodes* nodes);
    XJDisplayNodes* GetDisplayNodes() const { return m_pDisplayNodes.Get(); }
    void SetSwitchDistance(float d) { m_fSwitchDistance = d; }
    float GetSwitchDistance() const { return m_fSwitchDistance; }

private:
    XJRef<XJPartIFS> m_pPartIFS;
    XJRef<XJDisplayNodes> m_pDisplayNodes;
    float m_fSwitchDistance;
};

// The highlighted items of a part, created on first use.
class XJPartHighlightItems
{
public:
    XJIntArray elements;
    XJIntArray polygons;
    XJIntArray nodes;
    XJIntArray edgePositions;
    XJIntArray edgePolygons;
    XJIntArray elementNodeElements;
    XJIntArray elementNodeNumbers;
    XJVectorArray coordinates;

    bool IsEmpty() const;
    void Clear();
};

class XJPart : public XJObject
{
public:
    enum
    {
        kFEMPart = 0,
        kIsoSurface = 1,
        kCutPlane = 2,
        kCutSurface = 3,
        kIsoVolume = 4,
        kAddedPart = 255
    };
    // Polygon flag bits.
    enum
    {
        kFlagFringeFiltered = 1,
        kFlagScalarFiltered = 2,
        kFlagHighlighted = 4,
        kFlagElementInvisible = 8
    };

    explicit XJPart(unsigned char partKind);
    ~XJPart() override;

    XJPart(const XJPart&) = delete;
    XJPart& operator=(const XJPart&) = delete;

    virtual int GetDrawStyle(const XJViewSettings* viewSettings) const;

    // -- copy --------------------------------------------------------------
    XJPart* Clone() const;
    bool CopyMembers(const XJPart& source);

    // -- identity and links --------------------------------------------------
    void GetPartIdentity(XJIdQuad& out) const { out = m_partIdentity; }
    const XJIdQuad& GetPartIdentity() const { return m_partIdentity; }
    void SetPartIdentity(const XJIdQuad& identity) { m_partIdentity = identity; }
    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    unsigned char GetPartKind() const { return m_nPartKind; }
    void SetFrame(XJFrame* frame) { m_pFrame = frame; }
    XJFrame* GetFrame() const { return m_pFrame; }
    XJFrameSet* GetFrameSet() const;

    void SetDataFEMPart(XJDataFEMPart* part);
    XJDataFEMPart* GetDataFEMPart() { return m_pDataPart.Get(); }
    const XJDataFEMPart* GetDataFEMPart() const { return m_pDataPart.Get(); }
    int GetDataPartID() const;
    int GetDataPartGeometryID() const;
    // The name the application's pages know it by.
    int GetGeometryID() const { return GetDataPartGeometryID(); }
    XJDataFEMModel* GetDataFEMModel() const;

    void SetDisplayNodes(XJDisplayNodes* nodes);
    // The part's own (undisplaced) nodes.
    XJDisplayNodes* GetDisplayNodes() const { return m_pDisplayNodes.Get(); }
    void SetPartIFS(XJPartIFS* ifs);
    XJPartIFS* GetPartIFS() const { return m_pPartIFS.Get(); }
    void SetDisplacements(XJPartDisplacements* displacements);
    XJPartDisplacements* GetDisplacements() const { return m_pDisplacements.Get(); }
    void SetScalarResult(XJPartScalarResult* result);
    XJPartScalarResult* GetScalarResult() const { return m_pScalarResult.Get(); }
    void SetContourLines(XJPartContourLines* lines);
    XJPartContourLines* GetContourLines() const { return m_pContourLines.Get(); }
    void SetItemColors(XJPartItemColors* colors);
    XJPartItemColors* GetItemColors() const { return m_pItemColors.Get(); }

    void SetHighlighted(bool on) { m_nHighlighted = on ? 1 : 0; }
    bool IsHighlighted() const { return m_nHighlighted != 0; }

    // -- polygon flags ---------------------------------------------------------
    const XJUbyteArray& GetPolygonFlags() const { return m_polygonFlags; }
    XJUbyteArray& GetPolygonFlags() { return m_polygonFlags; }
    unsigned char GetPolygonFlagsInUse() const { return m_nPolygonFlagsInUse; }
    void SetPolygonFlagsInUse(unsigned char bits, bool on);
    void ResetPolygonFlags();
    // 15 while fringes are drawn, else 13.
    unsigned char GetHiddenPolygonMask() const;

    // -- highlights and levels of detail -----------------------------------------
    bool HasHighlightItems() const;
    void ClearHighlightItems();
    bool RemoveHighlight3DCoordinates(const XJVectorArray& points);
    XJPartHighlightItems* GetHighlightItems() const { return m_pHighlightItems; }
    // Creates the record on first use; null when it cannot.
    XJPartHighlightItems* GetOrCreateHighlightItems();
    int GetNumLevelsOfDetail() const { return m_levelsOfDetail.GetNumItems(); }
    // Takes ownership; -1 (and the level deleted) when the list cannot grow.
    int AddLevelOfDetail(XJPartLOD* lod);
    int AddLOD(XJPartLOD* lod) { return AddLevelOfDetail(lod); }
    int GetNumLODs() const { return m_levelsOfDetail.GetNumItems(); }
    XJPartLOD* GetLOD(int i) const { return m_levelsOfDetail[i]; }
    // Deletes every level; the count stays, the slots become null.
    void DeleteLODs();
    // Empties the list of levels.
    void RemoveLODs();

    // -- result updates ------------------------------------------------------------
    void UpdateScalarResult(bool force);
    bool UpdateContourLines();
    bool UpdateEdgeTypes();
    bool UpdateNormals(bool displacedOnly);
    void SetResultsUpToDate(bool flag);
    bool DetachDataResults();
    // The nodes drawn: displaced ones when the attributes enable
    // displacements and the part has them.
    XJDisplayNodes* GetDisplayNodes(bool* isDisplaced) const;
    int GetFringesType() const;
    int GetFringeMapping() const;
    bool GetScalarRange(const XJResultID& resultID, XJFloatRangeIds& range,
                        bool polygonValuesOnly, bool nodeAverage) const;
    int GetContourMappingType() const;
    XJColorLegend* GetFringeColorLegend() const;
    // drawMapping: 1 per polygon, 2 per node, 3 per polygon node, 0 none.
    const uint16_t* GetFringeColorIndices(int* fringesType, int* drawMapping,
                                          bool alternate) const;
    // The same indices as the drawing walks them: how many the part holds,
    // and the mapping numbered 1 per node, 2 per polygon, 3 per polygon node.
    const uint16_t* GetFringeDrawColors(int* count, int* drawMapping) const;
    const XJVectorArray* GetDrawCoordinates() const;
    const XJNormals* GetDrawNormals(bool perNode) const;
    bool GetVectorRange(XJFloatRangeIds& range, const XJResultID& resultID) const;
    bool SetVectorScaleFactor(const XJResultID& resultID, float factor);
    bool GetDisplacementRange(XJFloatRangeIds& range) const;

    // -- transformation ----------------------------------------------------------
    const XJMatrix4* GetTransformationMatrix() const { return m_pMatrix; }
    bool SetTransformationMatrix(const XJMatrix4* matrix);
    bool GetEffectiveTransformationMatrix(XJMatrix4& matrix) const;
    bool HasInvertibleTransformation(XJMatrix4& matrix) const;

    // -- result lists ------------------------------------------------------------
    int AddVectorResult(XJPartVectorResult* result);
    int GetNumVectorResults() const { return m_vectorResults.GetNumItems(); }
    XJPartVectorResult* GetVectorResult(int i) const { return m_vectorResults[i]; }
    void SetVectorResult(int i, XJPartVectorResult* result);
    int FindVectorResultIndex(const XJResultID& id) const;
    XJPartVectorResult* FindVectorResult(const XJResultID& id) const;
    XJPartVectorResult* FindVectorResult(int resultID, int secondID) const
    {
        return FindVectorResult(XJResultID(resultID, secondID));
    }
    void RemoveVectorResult(int i);

    int AddElementResult(XJPartElementResult* result);
    int GetNumElementResults() const { return m_elementResults.GetNumItems(); }
    XJPartElementResult* GetElementResult(int i) const { return m_elementResults[i]; }
    int FindElementResultIndex(const XJResultID& id) const;
    XJPartElementResult* FindElementResult(const XJResultID& id) const;
    XJPartElementResult* FindElementResult(int resultID, int secondID) const
    {
        return FindElementResult(XJResultID(resultID, secondID));
    }
    void RemoveElementResult(int i);

    // -- counts and lookups --------------------------------------------------------
    int GetNumElements() const;
    int GetNumNodes() const;
    int GetNumPolygons() const;
    int GetNumPolygonNodes() const;
    int FindElementIndex(int elementID) const;
    int GetElementID(int index, bool useIndexWhenNoIDs) const;
    int GetPolygonElement(int polygon) const;
    int GetPolygonNodeElementNode(int polygon, int corner) const;
    int FindPolygonsOfElement(int element, XJIntArray& polygons) const;

    // -- attributes ------------------------------------------------------------------
    XJFrameSetPartAttributes* GetPartAttributes() const;

    // -- boxes -------------------------------------------------------------------------
    bool UpdateBoundingBoxes(bool force, bool nodeBox, bool displacedBox);
    // which: 0 the drawn box, 1 undeformed, 2 displaced.
    bool GetBoundingBox(XJBoundingBox& box, int which, bool useCached) const;
    bool GetTransformedBoundingBox(XJBoundingBox& box, int which, bool untransformed,
                                   bool useCached) const;
    // The box as the application's pages ask for it: which nodes (0 as
    // displayed), without the effective transformation or with it, from the
    // stored boxes or fresh. False without a face set.
    bool ComputeBoundingBox(XJBoundingBox& box, int which, bool untransformed,
                            bool useStored) const
    {
        return GetTransformedBoundingBox(box, which, untransformed, useStored);
    }
    const XJBoundingBox& GetNodeBox() const { return m_nodeBox; }
    const XJBoundingBox& GetDisplacedBox() const { return m_displacedBox; }

    // -- index mappings --------------------------------------------------------------
    bool GetUsedNodes(XJIntArray& nodes, bool outlineOnly, bool includeHidden) const;
    bool GetPartNodeToPolygonNodeMapping(XJIntArray& mapping, bool outlineOnly) const;
    bool GetPolygonNodeToPartNodeMapping(XJIntArray& mapping, bool outlineOnly,
                                         bool includeHidden) const;
    bool GetPolygonToElementMapping(XJIntArray& mapping, bool sortBySize,
                                    bool includeHidden) const;
    bool GetPolygonToElementSurfaceMapping(XJIntArray& mapping, bool includeHidden) const;
    bool GetPolygonNodeToElementNodeMapping(XJIntArray& mapping, bool sortBySize,
                                            bool includeHidden) const;

    // -- data part change counts -------------------------------------------------------
    void GetDataPartChangeCounts(int counts[3]) const
    {
        for (int i = 0; i < 3; ++i)
            counts[i] = m_aiDataPartChangeCounts[i];
    }
    void SetDataPartChangeCounts(const int counts[3])
    {
        for (int i = 0; i < 3; ++i)
            m_aiDataPartChangeCounts[i] = counts[i];
    }

    // -- drawing -------------------------------------------------------------------
    // moving: the view is being navigated; drawSurfaces false draws only
    // the overlays (the frame sorts transparent faces itself).
    virtual bool Draw(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                      bool drawSurfaces, int levelIndex);
    void DrawSurfaces(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                      int levelIndex, const XJIntArray* polygonList);
    void DrawFringeSurfaces(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                            const XJIntArray* polygonList);
    void DrawPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings, int levelIndex);
    // The plain drawing of a face set (or chosen level) of only triangles or
    // only quadrilaterals in one batch; false, drawing nothing, for any
    // other face set.
    bool DrawUniformPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings, int levelIndex);
    void DrawPolygonList(XJDrawContext* dc, const XJIntArray* polygonList,
                         const XJViewSettings* viewSettings);
    void DrawFringePolygons(XJDrawContext* dc, XJColorLegend* legend, bool smooth,
                            const XJViewSettings* viewSettings);
    void DrawFringePolygonList(XJDrawContext* dc, XJColorLegend* legend, bool smooth,
                               const XJIntArray* polygonList, const XJViewSettings* viewSettings);
    void DrawEdges(XJDrawContext* dc, const XJViewSettings* viewSettings, bool outlineOnly,
                   int levelIndex, bool undeformed);
    void DrawFringeEdges(XJDrawContext* dc, const XJViewSettings* viewSettings,
                         XJColorLegend* legend, bool outlineOnly);
    void DrawPoints(XJDrawContext* dc, bool referencedOnly, int levelIndex);
    void DrawFringePoints(XJDrawContext* dc, XJColorLegend* legend, bool referencedOnly);
    // Vertices only, for depth-only passes.
    void DrawPlainPolygons(XJDrawContext* dc);
    // Sends a part material to GL: each side's colours with that side's
    // alpha, and its shininess as the specular exponent. The frame set's
    // material lists hold what this sends; parts without a list send it
    // themselves.
    static void ApplyMaterial(const XJPartMaterial& material);
    void DrawPolygonSubset(XJDrawContext* dc, const XJViewSettings* viewSettings,
                           const XJIntArray& polygons);
    void DrawMeshLines(XJDrawContext* dc, const XJViewSettings* viewSettings, bool outline,
                       bool undeformed, bool includeLines, const int* lineWidth,
                       const unsigned char* color);
    void DrawUndeformedMesh(XJDrawContext* dc, const XJViewSettings* viewSettings);
    void DrawHighlightOutline(XJDrawContext* dc, const XJViewSettings* viewSettings);
    void DrawContourLines(XJDrawContext* dc, const XJViewSettings* viewSettings);
    void DrawNormals(XJDrawContext* dc);
    void BeginLines(XJDrawContext* dc);
    void EndLines(XJDrawContext* dc);
    // Keeps fringe colours readable on lit parts whose legend texture
    // carries transparency; false when the program cannot be had (the part
    // then draws without it).
    bool BeginTransparentLegendShader(XJDrawContext* dc,
                                      const XJFrameSetPartAttributes* attributes);
    void EndTransparentLegendShader(XJDrawContext* dc);
    // Vendors whose drivers need the program's own vertex shader: "ATI" as
    // a word of the vendor string, in any case.
    static bool NeedsLegendVertexShader(const char* vendor);
    // Each element moved toward its centroid by the shrink factor; rgb is
    // the colour without fringes, wireframe draws edges. True when drawn.
    bool DrawShrunkenElements(XJDrawContext* dc, const float* rgb, bool wireframe,
                              bool noFringes);
    bool DrawShrunkenPolygons(XJDrawContext* dc, const float* rgb, bool wireframe,
                              bool noFringes);
    // Draws through the part's vertex buffers in the draw context, building
    // them on first use; false means immediate mode must draw (the part's
    // buffer state then says why).
    bool BuildVertexBuffers(XJDrawContext* dc, const XJViewSettings* viewSettings, int levelIndex);
    bool BuildFringeVertexBuffers(XJDrawContext* dc, XJColorLegend* legend,
                                  const XJViewSettings* viewSettings);

    // -- items: positions, directions, values and texts --------------------------
    // Positions are drawn coordinates through the effective transformation.
    // An offset with an undefined coordinate counts as absent; it applies
    // to node and part items only.
    virtual bool GetItemPosition(int itemType, const XJPartItem& item, const XJVector& offset,
                                 XJVector& position) const;
    virtual bool GetItemPositionTransformed(int itemType, const XJPartItem& item,
                                            const XJVector& offset, XJVector& position) const;
    virtual bool GetItemDirection(int itemType, const XJPartItem& item, const XJVector& point,
                                  XJVector& direction) const;
    // 3.4028235e38 and false when the item has no defined value.
    virtual bool GetItemValue(int itemType, const XJPartItem& item, float& value,
                              bool& interpolated) const;
    // Untransformed; asDrawn false undoes the displacement scale factor.
    bool GetNodePosition(XJVector& position, int index, bool asDrawn) const;
    int FindNodeIndex(int nodeID) const;
    int GetNodeID(int index, bool useIndexWhenNoIDs) const;
    void GetPolygonNormal(XJVector& normal, int polygon) const;
    // The undefined vector when the item cannot be reached.
    bool GetElementCenter(XJVector& center, int element, bool drawn) const;
    bool GetPolygonCenter(XJVector& center, int polygon, bool drawn) const;
    // Where an element shows itself to an eye in model coordinates: the
    // centre of the face nearest the eye among the faces the face set draws
    // (all its faces when none is drawn), the centroid for an element
    // without faces (beams, points). Drawn coordinates; through the
    // effective transformation when applyMatrix is set.
    bool GetElementPositionToEye(int element, const XJVector& eye, XJVector& position,
                                 bool applyMatrix) const;
    // The element's node at place node, a quarter of the way toward that
    // nearest face centre (toward the centroid without faces), through the
    // effective transformation.
    bool GetElementNodePositionToEye(int element, int node, const XJVector& eye,
                                     XJVector& position) const;
    bool ShrinkTowardElementCenter(int element, XJVector* points, int count, float factor) const;
    // Node i of the drawn (or own) nodes through the effective transformation.
    bool GetNode(int index, XJNode& node, bool drawn) const;
    // The element holding a point of the frame; local is the face the
    // point lies on, localExtra the distance outside (0 from the tree).
    bool FindElementAtPoint(const XJVector& point, int* element, int* local, float* localExtra,
                            bool useSearchTree, float tolerance) const;

    // -- particle tracing (XJOPartParticleTrace.cpp) ------------------------------
    // Advances a particle through this part with the method until it leaves
    // the part, stops or has maxPoints points (the start included). The
    // trace runs in the part's own frame; positions come back in model
    // coordinates. The number of points, or -1 when the method refuses the
    // part or a step fails (then nothing is appended and end is untouched).
    // exitElement receives the element of the last state stepped from.
    int TraceParticle(const XJParticleTraceMethod* method, int maxPoints, bool backward,
                      const XJParticleState& start, XJParticleState& end, float timeLimit,
                      XJVectorArray& positions, XJFloatArray* times, XJFloatArray* scalars,
                      XJVectorArray* vectors, XJVectorArray* velocities,
                      int* exitElement) const;
    void GetNodeLabelText(int index, int labelType, XJString& text) const;
    void GetElementLabelText(int index, int face, int labelType, XJString& text) const;
    void AppendScalarValueText(int itemType, const XJPartItem& item, const char* valueFormat,
                               XJString& text) const;
    void GetNodeInfoText(int index, const XJString& prefix, int mode, const char* valueFormat,
                         XJString& text) const;
    void GetPolygonInfoText(int index, int mode, const XJString& prefix, const char* valueFormat,
                            XJString& text) const;
    static void GetCoordinateLabelText(const XJVector& point, const XJString& prefix,
                                       XJString& text);
    void DrawCoordinateLabels(XJDrawContext* dc, const XJString& prefix,
                              const XJVectorArray& points, const XJViewSettings* viewSettings);

    // -- vectors and labels --------------------------------------------------------
    // Arrows of the vector results; legend colours them by scalar (may be null).
    void DrawVectorResults(XJDrawContext* dc, XJColorLegend* legend);
    // Values and arrows of the element results; false without elements or
    // nodes.
    bool DrawElementResults(XJDrawContext* dc, const XJViewSettings* viewSettings);
    void DrawNodeLabels(XJDrawContext* dc, bool referencedOnly, int labelType,
                        const XJViewSettings* viewSettings);
    void DrawElementLabels(XJDrawContext* dc, int labelType, const XJViewSettings* viewSettings);
    void DrawNumericValues(XJDrawContext* dc, XJColorLegend* legend, bool referencedOnly,
                           const XJViewSettings* viewSettings);

    // -- highlight stipple and image texture -------------------------------------------
    // A part stepping back behind a highlighted one (highlight modes 2, 3).
    bool UseHighlightStipple(const XJDrawContext* dc) const;
    // The translucent material of such a part's lines and points.
    void BeginTranslucentLines(XJDrawContext* dc);
    // Texture mapping of the attributes' image: 0 off, 1 coordinates per
    // vertex, 2 generated (environment mapping).
    int SetupTexture(XJDrawContext* dc);

    // -- beam expansions ---------------------------------------------------------------
    // Line polygons of expanded beam elements as swept cross-sections; the
    // legend colours them (null: no colours).
    virtual void DrawElementExpansions(XJDrawContext* dc, const XJElementExpansionManager* manager,
                                       const XJViewSettings* viewSettings, XJColorLegend* legend);
    // The elements' expansions when the attributes expand elements, else null.
    const XJElementExpansionManager* ExpansionsToDraw() const;
    // A face set of only line polygons drawn wholly as expansions (and their
    // mesh in wireframe); false when the face set is not such a set.
    bool DrawExpandedLineSet(XJDrawContext* dc, const XJElementExpansionManager* manager,
                             const XJViewSettings* viewSettings, XJColorLegend* legend);
    // The expanded line polygons of a mixed face set, in full.
    void DrawExpandedPolygons(XJDrawContext* dc, const XJElementExpansionManager* manager,
                              XJColorLegend* legend);

    // -- fringe filter and area selection -----------------------------------------
    // Sets the polygon flag bits the scalar filter owns (1 and 2); false only
    // without a face set.
    bool UpdateFringeVisibility();
    // Adds the data part's items inside the partitioner (taken into the
    // part's own coordinates) to the set; with useSetFilter only elements
    // the generator's set mode shows. False without a data part.
    bool SelectItems(const XJPartitioner& partitioner, XJDataSet* set, bool useSetFilter);
    bool IntersectsPartitioner(const XJPartitioner& partitioner) const;
    // -- cut planes, iso-surfaces, iso-volumes (XJOPartDerived.cpp) -------------
    // A new derived part (owned by the caller) cut from this part's data
    // part with the frame's results and the drawn nodes, placed where this
    // part is drawn; null when the part gives none.
    XJPart* CreateCutPlanePart(const XJCutPlane& cutPlane);
    XJPart* CreateIsoSurfacePart(const XJIsoSurface& isoSurface);
    XJPart* CreateIsoVolumePart(const XJIsoVolume& isoVolume);
    // -- picking (XJOPartPick.cpp) ---------------------------------------------------
    // The nearest hits of the ray on the part's visible polygons, positions
    // in model coordinates; the result is cleared first.
    bool Pick(const XJRaySpecification& ray, XJPickResult& result) const;
    // Line polygons of expanded beams as cylinders of their sections' half
    // size; the ray in the part's own frame with a unit direction. Items
    // come in the part's own frame.
    bool PickExpandedBeams(const XJIFSPickRay& ray, XJPickResult& result) const;

    // -- highlight items of the selection (XJOPartHighlight.cpp) ------------------------
    // Kinds 1 to 5; subItems (element node numbers) only for kind 5. The
    // number of items added; out-of-range and repeated items are skipped.
    int AddHighlightItems(int type, const XJIntArray& items, const XJIntArray* subItems);
    int AddHighlight3DCoordinates(const XJVectorArray& points);
    bool RemoveHighlightItems(int type, const XJIntArray& items, const XJIntArray* subItems);
    void DrawHighlights(XJDrawContext* dc, const XJViewSettings* viewSettings);
    void DrawHighlightedPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings);
    void DrawHighlightedElements(XJDrawContext* dc);
    void DrawHighlightedNodes(XJDrawContext* dc);
    void DrawHighlightedEdges(XJDrawContext* dc);
    // "N/A" and false when the item has no text.
    bool GetSelectItemText(const XJSelectItem& item, XJDrawContext* dc, XJString& text) const;
    // Level letters of the contour segments (vertex pairs with one value
    // each) into the draw context's labels; the number of letters added.
    int DrawContourLetters(XJDrawContext* dc, const XJVectorArray& vertices,
                           const XJFloatArray& values, const XJColorLegend* legend);

private:
    bool IsPolygonCounted(int polygon, unsigned char mask, bool includeHidden) const;
    int FindCornerInElement(int element, int node) const;

    int m_iID;
    XJIdQuad m_partIdentity;
    unsigned char m_nPartKind;
    XJBoundingBox m_nodeBox;
    XJBoundingBox m_displacedBox;
    XJMatrix4* m_pMatrix;
    XJUbyteArray m_polygonFlags;
    unsigned char m_nPolygonFlagsInUse;
    // The part holds one reference to each of these; copies share them.
    XJRef<XJPartIFS> m_pPartIFS;
    XJRef<XJDisplayNodes> m_pDisplayNodes;
    XJRef<XJPartDisplacements> m_pDisplacements;
    XJRef<XJPartScalarResult> m_pScalarResult;
    XJAEX<XJPartVectorResult*, XJARC<XJPartVectorResult*>, XJADP, XJANP<XJPartVectorResult*, XJADP>>
        m_vectorResults;
    XJAEX<XJPartElementResult*, XJARC<XJPartElementResult*>, XJADP,
          XJANP<XJPartElementResult*, XJADP>>
        m_elementResults;
    XJRef<XJPartContourLines> m_pContourLines;
    XJRef<XJPartItemColors> m_pItemColors;
    XJRef<XJDataFEMPart> m_pDataPart;
    XJFrame* m_pFrame;
    unsigned char m_nHighlighted;
    XJPartHighlightItems* m_pHighlightItems;
    int m_aiDataPartChangeCounts[3];
    XJOArray<XJPartLOD*> m_levelsOfDetail;
};

#endif
