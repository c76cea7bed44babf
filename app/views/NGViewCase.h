// One case of the project: a frame set that shows one database with the
// program's defaults, the case's own object classes, a pending result
// selection that commands edit before it reaches the frame generator, the
// display flags of the case, and the small HTML blocks the case's pages are
// made of. Main thread only.
#ifndef NGVIEWCASE_H
#define NGVIEWCASE_H

#include "NGPropertiesCase.h"

#include "XJOArray.h"
#include "XJOFrameSet.h"
#include "XJOMeasureStyle.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

#include <functional>
#include <memory>
#include <vector>

class NGViewCaseOCManager;
struct NGStoredItem;
class XJFrame;
class XJDataFEMPart;
class XJDataFEMPartInfo;
class XJDataPartScalarResult;
class XJDataResultInfo;
class XJDataResultInfoINPArray;
class XJDataStateInfo;
class XJDatabaseMetaData;
class XJDisplayCutPlane;
class XJDisplayDerivedObject;
class XJPart;
class XJSelectionManager;
class XJSelectItem;
class XJView;
class NGForgeSensorList;
class NGForgeTensorList;

// One measurement between selected items: two points and their distance,
// or three points of an angle (the vertex second); points as drawn.
struct NGViewCaseMeasure
{
    int numPoints = 0;
    XJVector points[3];
    float distance = 0.0f;
};

// A state the case's model held a frame of when it was last made.
struct NGGeneratedState
{
    int id = -1;
    XJString name;
    float referenceValue = 3.0e38f;
};

// While one lives, a model made again leaves the sweeps of the views an
// animation set-up does not set up to that set-up, which hands its frames
// on to them: a sweep made again there would take the frames it just made.
class NGSweepsLeftToSetup
{
  public:
    NGSweepsLeftToSetup();
    ~NGSweepsLeftToSetup();
    NGSweepsLeftToSetup(const NGSweepsLeftToSetup&) = delete;
    NGSweepsLeftToSetup& operator=(const NGSweepsLeftToSetup&) = delete;
    static bool Active();
};

// The case answers its object classes through NGPropertiesCase.
class NGViewCase : public XJFrameSet, public NGPropertiesCase
{
  public:
    NGViewCase();
    ~NGViewCase() override;

    // -- engine hooks ----------------------------------------------------------
    void Dump() override;
    void Clear() override;
    void OnLegendCreated(XJColorLegend* legend) override;
    bool OnScalarSettingsCreated(XJScalarSettings* settings) override;
    void OnVectorSettingsCreated(XJVectorSettings* settings) override;
    void OnPartAttributesCreated(XJFrameSetPartAttributes* attributes) override;
    bool OnDisplayModelGenerated() override;
    // The views showing the case after a generation: reset, or framed again
    // when the model outgrew a zoom-navigation eye.
    void RefitViewsShowingCase();
    bool UpdatePartLegend() override;
    bool PrepareFrame(const XJFramePosition* position) override;
    bool ApplyAllPropertyGroups(const XJPropertyGroup& parent) override;
    // The selection pane points at the picked item afterwards.
    bool Pick(const XJRaySpecification& ray, int frameIndex, XJPickResult* result,
              bool select) override;
    // The property pane shows the cut planes' new figures afterwards.
    bool UpdateLegendRanges(const XJFramePosition* position) override;
    // The overlay before the frame belongs to the case's reader.
    bool OnPreDraw(XJDrawContext* dc, const XJViewSettings* viewSettings, int frameIndex,
                   bool interruptible) override;

    // -- sweeps ------------------------------------------------------------------
    // The case holds frame 0 and steps - 1 clones of it, clone i given its
    // own copy of the swept object by own. False, the frames untouched,
    // when a clone cannot be made: nothing half built is left.
    bool SweepFrames(int steps, const std::function<bool(XJFrame&, int)>& own);
    // The sweep of the cut plane at the index: frame i shows it moved
    // i * distance along its unit normal. False when there is no such plane,
    // it has no normal, or the frames cannot be made.
    bool SweepCutPlane(int index, int steps, float distance);

    // -- identity --------------------------------------------------------------
    const XJString& GetName() const override { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    // "name  [database name]"; empty brackets without a database.
    XJString GetTitle() const;
    int GetDatabaseID() const override;
    XJDatabase* GetCurrentDatabase() const { return GetDatabase(); }
    // The x value of a frame read from its state name, for databases of the
    // FORGE reader: the pilot value for a title holding "pilot", the step
    // for one holding "step". The title is lower-cased and trimmed in
    // place. 3.4028235e38 when there is none.
    float GetFrameAxisValue(XJFrame* frame, XJString& title) const;
    NGViewCaseOCManager* GetObjectClassManager() const { return m_pObjectClassManager.get(); }
    NGViewCaseOCManager* GetOCManager() const { return m_pObjectClassManager.get(); }
    // The name of the object with the id in the case's class of the kind.
    XJString GetObjectName(int kind, int objectID) const;
    XJString GetSituationName() const { return m_sSituationName; }
    void SetSituationName(const XJString& name) { m_sSituationName = name; }
    int GetSelectItemType() const;
    const XJString& GetPromptText() const { return m_sPromptText; }

    // -- display flags -----------------------------------------------------------
    bool GetShowScalarMinMax() const { return m_bShowScalarMinMax; }
    void SetShowScalarMinMax(bool on);
    bool GetShowScalarMinMaxFromVisibleItems() const { return m_bShowScalarMinMaxFromVisibleItems; }
    void SetShowScalarMinMaxFromVisibleItems(bool on);
    bool GetShowLabelResults() const { return m_bShowLabelResults; }
    void SetShowLabelResults(bool on);
    bool GetShowNodeAvgResults() const override { return m_bShowNodeAvgResults; }
    void SetShowNodeAvgResults(bool on);
    bool GetShowSetColors() const override { return m_bShowSetColors; }
    void SetShowSetColors(bool on);
    bool GetShowOutOfRangeResultsAsGray() const override { return m_bShowOutOfRangeResultsAsGray; }
    void SetShowOutOfRangeResultsAsGray(bool on);
    // "case outofrangeundefined": the same switch under the command's name.
    bool GetOutOfRangeUndefined() const { return m_bShowOutOfRangeResultsAsGray; }
    void SetOutOfRangeUndefined(bool on) { SetShowOutOfRangeResultsAsGray(on); }
    bool GetShowSensors() const { return m_bShowSensors; }
    void SetShowSensors(bool on) { m_bShowSensors = on; }
    // The case's tensor ellipsoid and sensor overlays; never null.
    NGForgeTensorList* GetTensorList() const { return m_pTensorList.get(); }
    NGForgeSensorList* GetSensorList() const { return m_pSensorList.get(); }
    // Both overlays belong to the database they were loaded with: shown
    // with another they are emptied (also drawn from a draw hook).
    void SyncOverlaysWithDatabase();
    // The tensor ellipsoids, then the sensors, of the frame drawn.
    void DrawForgeOverlays(XJDrawContext* dc, XJView* view, int frameIndex);
    bool GetColorContoursByScalar() const { return m_bColorContoursByScalar; }
    void SetColorContoursByScalar(bool on);
    bool GetAnnotateContourLines() const { return m_bAnnotateContourLines; }
    void SetAnnotateContourLines(bool on);
    bool GetAutoApplyResults() const { return m_bAutoApplyResults; }
    // True when the value changed.
    bool SetAutoApplyResults(bool on);
    void ApplyFringeModes();
    void ApplyColorLegends();
    void UpdateLegendDescription(XJColorLegend* legend);

    const XJDistanceMeasureStyle& GetDistanceLabelStyle() const { return m_distanceLabelStyle; }
    const XJAngleMeasureStyle& GetAngleLabelStyle() const { return m_angleLabelStyle; }

    // -- pending result selection ---------------------------------------------------
    void ResetResultSelection();
    bool SetPendingStateIDs(const XJIntArray* ids);
    bool SetPendingState(int stateID);
    const XJIntArray& GetPendingStateIDs(XJIntArray* out = nullptr) const;
    bool SetFringeResultID(int id);
    bool SetContourResultID(int id);
    bool SetDisplacementResultID(int id);
    int GetFringeResultID() const { return m_iFringeResultID; }
    int GetContourResultID() const { return m_iContourResultID; }
    int GetDisplacementResultID() const { return m_iDisplacementResultID; }
    int GetSectionID() const override { return m_iSectionID; }
    bool SetVectorResultIDs(const XJIntArray* ids);
    bool SetVectorResultID(int id);
    const XJIntArray& GetVectorResultIDs(XJIntArray* out = nullptr) const;
    int GetCurrentStateGroup() const;
    void GetStateIDs(XJIntArray& ids, bool sameGroup) const override;
    XJResultID GetFirstVectorResultID() const override;
    bool ValidateResultSelection();
    bool SyncResultSelection(bool apply);
    void SetDatabase(int databaseID);
    // The section a saved case showed, taken back after SetDatabase chose
    // the first one: the given id when the database has it (given false
    // for a file that did not record one), else the section of the results
    // the frame generator was restored with. True when a section was taken.
    bool RestoreResultSection(bool given, int sectionID);

    // -- result sections and result texts ----------------------------------------------
    XJString GetSectionName() const;
    // kind: 0 scalar, 1 vector, 2 displacement.
    bool FitResultIDToSection(XJResultID& id, int kind) const override;
    bool FitResultIDToSectionIfSet(XJResultID& id, int kind) const override;
    bool SetResultSection(int sectionID, XJString& message);
    XJString GetResultSectionNames(int resultID, int kind) const;
    XJString GetLoadedResultNames() const;
    void UpdateColorLegends();
    void SetAnimItems(const XJStringArray& items) { m_asAnimItems = items; }
    const XJStringArray& GetAnimItems() const { return m_asAnimItems; }
    void GetOtherCasesWithSelection(XJIntArray& ids) const;
    bool CopySelection(const XJSelectionManager& source);
    bool CopySelectionFromCase(int frameSetID);
    XJString GetSelectedPartPlotFile() const;

    // -- picking and measuring -----------------------------------------------------
    void SetSelectItemType(int itemType);
    // "Hitting part ..." for a node of a named part, with its scalar and
    // vector where defined; for a piece of a cut plane or iso object,
    // "Hitting ..." with the object's name, the part it was cut from and
    // the piece's values at the hit point.
    bool GetHitText(const XJSelectItem& item, XJString* text) const;
    // A point of the selected distance (mode 7 the start, else the end) or
    // angle (modes 9 to 11) annotations from the first picked item.
    bool SetDistancePointFromPick(const XJPickResult& result, int mode);
    bool SetAnglePointFromPick(const XJPickResult& result, int mode);
    bool FreezeNode(const XJIdQuad& identity, int nodeIndex);
    bool GetFrozenNode(XJIdQuad* identity, int* nodeIndex) const;
    bool HasFrozenNode() const;
    bool IsFrozenNode(const XJIdQuad& identity, int nodeIndex) const;
    void UnfreezeNode();
    void ComputeCutPlaneStatistics(const XJDisplayCutPlane& cutPlane, float* resultant, float* area,
                                   float* average, int* numPolygons, int* numNodes) const override;
    int GetSelectedIsoSurfaceIndex() const;
    int GetSelectedIsoVolumeIndex() const;
    // No reader of this program draws into views or listens for
    // regeneration yet: both only check what they would need.
    bool CallReaderDrawHook(bool second);
    // The reader's hook before (second false) or after the frame, when the
    // case's database is read by one of the program's own readers.
    bool CallReaderDrawHook(XJDrawContext* dc, XJView* view, int frameIndex, bool draw,
                            bool second);

    // -- overlays after the frame (NGViewCaseOverlays.cpp) ---------------------------------
    bool OnPostDraw(XJDrawContext* dc, const XJViewSettings* viewSettings, int frameIndex,
                    bool interruptible) override;
    // Always true; a negative frame index draws nothing.
    bool DrawFrameOverlays(XJDrawContext* dc, XJView* view, int frameIndex, bool draw);
    // Before the view draws its scene: 0 for a view at no frame, else what
    // UpdatePlotTimeMarkers gives.
    int OnDrawScene(const XJFrameRef& frame) override;
    // The surface paths of the length curves whose first frame is this
    // one; 0 without a project or plot manager, else 1.
    int DrawSurfacePaths(XJDrawContext* dc, int frameIndex);
    // Distances (draw mode 1) between item pairs and angles (mode 2) over
    // item triples of the selection.
    void DrawMeasurements(XJDrawContext* dc, int frameIndex, const XJViewSettings* settings);
    // An item's position as drawn and as measured (the displacement scale
    // taken out) for the selection's item type; false when the type has
    // none or the item names nothing in the frame.
    bool GetMeasurePositions(const XJFrame& frame, int itemType, const XJSelectItem& item,
                             XJVector& drawn, XJVector& measured) const;
    // What mode 1 (distances of item pairs) or 2 (angles of item triples)
    // measures of the selection in the frame, in order.
    std::vector<NGViewCaseMeasure> MakeMeasurements(int mode, int frameIndex) const;
    // Moves the frame marker of every plot window to the frame's x value:
    // the one its first curve's x axis stands for, else the state's time.
    // 0 without a project or plot manager, else 1.
    int UpdatePlotTimeMarkers(int frameIndex);
    bool DrawDerivedItemLabels(XJDrawContext* dc, int frameIndex,
                               const XJViewSettings* settings) const;
    // The labels of the selected points on derived objects of the frame,
    // added to the context; how many.
    int AddDerivedItemLabels(XJDrawContext* dc, int frameIndex,
                             const XJViewSettings* settings) const;
    XJString MakeDerivedItemLabel(const XJSelectItem& item, const XJDrawContext& dc) const;
    // False when the label's place lies outside the viewport.
    bool DrawDimensions(XJDrawContext* dc, XJView* view);
    void NotifyReaderRegenerated();

    // -- info-page blocks (NGInfoPageBlocks.cpp) ------------------------------------------
    XJString Translate(const char* text, const char* comment = nullptr) const override;
    XJString FormatNumber(float x) const;
    XJString FormatResultValue(bool interpolated, float x) const;
    XJString FormatVector(float x, float y, float z) const;
    XJString MakePageHeader(const XJString& title, const XJString& anchor) const;
    XJString MakeDetailsHeader(const XJString& title, bool show) const;
    XJString MakeSectionHeader(const XJString& title) const override;
    XJString MakeTableStart() const;
    XJString MakeLabelCells(const XJString& label, const XJString& value, const XJString& link,
                            int colspan) const override;
    XJString MakeLabelIntCells(const XJString& label, int value,
                               const XJString& link) const override;
    XJString MakeLabelNumberCells(const XJString& label, float value) const override;
    XJString MakeLabelVectorCells(const XJString& label, float x, float y, float z) const;
    XJString MakeLabelCountCells(const XJString& label, int a, int b) const;
    XJString MakeItemLink(const XJString& kind, const XJString& itemText, int partNumber) const;
    XJString MakeElementImage(int elementType, int width) const;

    // -- pages of picked and selected items (NGPickInfo*.cpp) --------------------------------
    // Element node table of one element: values and info may be null.
    XJString MakeElementNodesTable(const XJSelectItem& item, const XJPart* part,
                                   const XJDataFEMPart* femPart,
                                   const XJDataPartScalarResult* values,
                                   const XJDataResultInfo* info) const;
    // Tables of several selected items; indices into the selection (null:
    // all of it). Empty without a database.
    XJString GetSelectedElementsInfo(const XJIntArray* indices, bool details) const;
    XJString GetSelectedElementNodesInfo(const XJIntArray* indices, bool details) const;
    XJString GetSelectedNodesInfo(const XJIntArray* indices, bool details) const;
    // Pages of one item; a message paragraph when the item names nothing.
    XJString GetNodeInfo(const XJSelectItem& item, bool title, bool details) const;
    XJString GetElementInfo(const XJSelectItem& item, bool title, bool details) const;
    XJString GetElementNodeInfo(const XJSelectItem& item, bool title, bool details) const;
    XJString GetPolygonInfo(const XJSelectItem& item, bool details) const;
    XJString GetCaseInfo() const override;
    XJString GetSelectionInfo(const XJIntArray* indices, bool details) const;
    XJString GetSelectItemInfo(int itemType, const XJSelectItem& item, bool details) const;

    // -- pages of derived objects and frames (NGDerivedInfoPages.cpp) -------------------------
    // Derived objects as the active view's current frame shows them; a
    // one-paragraph page when the object is not found there.
    XJString GetCutPlaneInfo(int id) const override;
    XJString GetIsoSurfaceInfo(int id) const override;
    XJString GetIsoVolumeInfo(int id) const override;
    // The part of frame 0 with this part id and FEM model id (any geometry).
    XJString GetPartInfo(int partID, int femModelID) const override;
    // The pages of a scalar and of a vector result of the case's database:
    // id, mapping, unit and the range over all frames when there is one.
    XJString GetScalarResultInfo(const XJResultID& id) const;
    // The page of a set of the case's database.
    XJString GetSetInfo(int id) const;
    XJString GetVectorResultInfo(const XJResultID& id) const;
    XJString GetParticleTraceInfo(int id) const override;
    XJString GetFrameStatistics(const XJView* view) const override;
    XJString MakeCoordinateTable(const XJIntArray* indices, bool details) const;
    XJString GetCoordinateItemInfo(const XJSelectItem& item, bool details) const;
    // A point picked on a cut plane, iso-surface or iso-volume part: false
    // when the item names no such part (now), outputs untouched; else the
    // values there, undefined where the part has none.
    bool GetDerivedItemValues(const XJSelectItem& item, float* scalar, XJVector* vector) const;
    XJString GetDerivedItemInfo(const XJSelectItem& item, bool details) const;
    // The union of the ranges of the result over the derived object's parts;
    // invalid when no part has it.
    static XJFloatRangeIds GetDerivedObjectRange(const XJDisplayDerivedObject& object,
                                                 const XJResultID& id, bool vector);

    // -- reference item ---------------------------------------------------------------------
    // The frozen node under the names the properties objects use: whoever
    // changes the displaced positions clears it first and sets it again
    // afterwards, so that its translation is measured anew.
    bool HasReferenceItem() const override { return HasFrozenNode(); }
    bool GetReferenceItem(XJIdQuad* identity, int* index) const override
    {
        return GetFrozenNode(identity, index);
    }
    void ClearReferenceItem() override { UnfreezeNode(); }
    bool SetReferenceItem(const XJIdQuad& identity, int index) override
    {
        return FreezeNode(identity, index);
    }

    // The metadata's result list of the kind (0 scalar, 1 vector, 2
    // displacement); null without metadata or for another kind.
    const XJDataResultInfoINPArray* GetResultList(int kind) const;
    // The position of the id in the list, -1 when absent.
    static int IndexOfID(const XJIntArray& ids, int id);
    // The first entry of the metadata's state list that is a state: a
    // load-case group entry is a heading without data. Null when none is.
    static const XJDataStateInfo* FirstState(const XJDatabaseMetaData* meta);

  private:
    bool SetPointFromPick(const XJPickResult& result, int propertyID);
    const XJPart* FindDerivedItemPart(const XJSelectItem& item) const;
    // The object class kind of a derived item's object (iso-surface 64,
    // iso-volume 8192, cut plane 32), as GetObjectName takes it.
    static int DerivedItemKind(const XJSelectItem& item);
    bool GetDerivedHitText(const XJSelectItem& item, XJString* text) const;
    // The metadata entry of a part with elements and a name; null otherwise.
    const XJDataFEMPartInfo* HitPartInfo(const XJPart* part) const;
    // " - Vec: " and the vector, empty when a component is undefined.
    XJString HitVectorText(const XJVector& v) const;
    // Selected items on cut planes and iso objects that changed or went.
    bool RemoveStaleSelections();
    // Clip planes linked to cut planes follow them, moved by the offset.
    void UpdateCutPlaneClipPlanes(const XJFramePosition* position);
    const XJDatabaseMetaData* GetMetaData() const;

    XJString m_sName;
    std::unique_ptr<NGViewCaseOCManager> m_pObjectClassManager;
    XJIntArray m_aiStateIDs;
    int m_iSectionID;
    int m_iFringeResultID;
    int m_iContourResultID;
    int m_iDisplacementResultID;
    XJIntArray m_aiVectorResultIDs;
    bool m_bShowScalarMinMax;
    bool m_bShowScalarMinMaxFromVisibleItems;
    bool m_bShowLabelResults;
    bool m_bShowNodeAvgResults;
    bool m_bShowSetColors;
    bool m_bShowOutOfRangeResultsAsGray;
    bool m_bShowSensors;
    bool m_bColorContoursByScalar;
    bool m_bAnnotateContourLines;
    bool m_bAutoApplyResults;
    XJString m_sTrContext;
    std::unique_ptr<NGForgeTensorList> m_pTensorList;
    std::unique_ptr<NGForgeSensorList> m_pSensorList;
    // The database the overlays were last seen with (-1 none yet).
    int m_iOverlayDatabaseID;
    // The database of the last generated model: animations of another one end.
    int m_iGeneratedDatabaseID;
    // The states of the last generated model's frames, in frame order: a
    // state animation over states the next model lacks says which went.
    std::vector<NGGeneratedState> m_generatedStates;
    XJStringArray m_asAnimItems;
    XJIdQuad m_frozenNodePart;
    int m_iFrozenNodeIndex;
    // The frozen node as the model gave it when it was frozen (its id and
    // its part's file name), by which a regeneration finds it again; null
    // when nothing is frozen or the node could not be kept.
    std::unique_ptr<NGStoredItem> m_pFrozenNodeKept;
    // After a regeneration: the freeze put on again, or ended with a word.
    void FreezeNodeAgain();
    XJDistanceMeasureStyle m_distanceLabelStyle;
    XJAngleMeasureStyle m_angleLabelStyle;
    XJString m_sSituationName;
    // The selection manager keeps no prompt: the case does.
    XJString m_sPromptText;
};

// The value of the quantity the name stands for in the frame's state
// (GetFrameAxisValue on a copy of the name); 3.4028235e38 when none.
float NGForgeStateValue(const NGViewCase* viewCase, XJFrame* frame, const XJString& quantity);

// 0 for 0; else 1, 2, 5 or 10 times the power of ten at or below |x|,
// the smallest not below |x|, with the sign of x.
float NGRoundUpNice(float x);
// The scale bar of a view x1..x2 wide (divided by a non-zero zoom) in a
// viewport w pixels wide: the step and the bar's length in pixels. False
// when the view has no width: no bar then.
bool NGComputeScaleBar(float x1, float x2, float zoom, int viewportWidth, float* step,
                       float* length);

#endif
