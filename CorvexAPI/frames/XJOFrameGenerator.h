// The recipe of a frame set's display model: which database, states, FEM
// models, sets, results and transformations are shown, how sets restrict
// the model, and how many mode-shape or interstate frames are made. Every
// frame set owns one; building the frames from these settings is the
// generator's generation step.
#ifndef XJOFRAMEGENERATOR_H
#define XJOFRAMEGENERATOR_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOIdArrays.h"
#include "XJOObject.h"
#include "XJOValueTypes.h"

#include <cstdint>

// Stores what a frame set should show and carries it out against the database and the frame set it
// points to. The settings come first: plain setters store a value, list setters report refusal
// through their bool result. VerifyLoadReferencedData() then collects the result IDs in use,
// updates legends, loads the listed states and brings the scalar and vector settings in line.
// UpdateItemColors() looks up the item legend that the legend step creates, so it has to come
// later. Interstate and mode-shape frames are cloned from frames already in the frame set, so the
// state frames must exist before them.
class XJColorLegend;
class XJDataFEMPart;
class XJDataState;
class XJDatabase;
class XJFrame;
class XJFrameSet;
class XJPart;
class XJProgress;
class XJPropertyGroup;
class XJPropertyGroupAPI;

// The values are written out, with gaps at 12015 and 12018, so inserting or reordering an entry
// leaves the other numbers as they are.
enum
{
    XJ_PI_FG_STATE_IDS = 12002,
    XJ_PI_FG_FEM_MODEL_IDS = 12003,
    XJ_PI_FG_VISIBLE_SET_IDS = 12004,
    XJ_PI_FG_ITEM_COLOR_SOURCE = 12005,
    XJ_PI_FG_ITEM_COLOR_SOURCE_ID = 12006,
    XJ_PR_FG_FRINGE_RESULT_ID = 12007,
    XJ_PR_FG_CONTOUR_RESULT_ID = 12008,
    XJ_PI_FG_DISPLACEMENT_RESULT_ID = 12009,
    XJ_PR_FG_VECTOR_RESULT_IDS = 12010,
    XJ_PR_FG_ELEMENT_RESULT_IDS = 12011,
    XJ_PI_FG_VISIBILITY_RESULT_ID = 12012,
    XJ_PI_FG_TRANSFORMATION_RESULT_IDS = 12013,
    XJ_PI_FG_NUM_MODE_SHAPE_FRAMES = 12014,
    XJ_PI_FG_NUM_INTERSTATE_FRAMES = 12016,
    XJ_PI_FG_SET_MODE = 12017,
    XJ_PB_FG_SAME_NORMAL_PER_FACE = 12019,
    XJ_PB_FG_MODE_SHAPE_BOUNCE = 12020,
    XJ_PB_FG_MODE_SHAPE_ONLY_POSITIVE = 12021,
    XJ_PB_FG_REMOVE_INNER_SURFACES = 12022,
    XJ_PI_FG_MODE_SHAPE_INTERPOLATE_SCL = 12023
};

// What the previous successful generation used, so the next one can tell
// whether parts must be rebuilt.
struct XJFrameGeneratorLastRun
{
    uint8_t setModeMask;
    uint8_t setModeValue;
    int visibilityResultID;
    // Held by value, not as pointers to the generator's own lists: after a setter has changed the
    // live list, this one still has the IDs of the earlier run to compare with.
    XJIntArray stateIDs;
    XJIntArray visibleSetIDs;
    int numSets;
    bool removeInnerSurfaces;
};

// Errors are raised on the generator itself through its XJErrorBase side. A false result does not
// imply a raised error: several methods return false silently when there is no frame set or no
// database, so a caller should not assume that a message is waiting.
class XJFrameGenerator : public XJObject, public XJErrorBase
{
  public:
    XJFrameGenerator();
    ~XJFrameGenerator() override;

    // Not copyable. CopySettings() is the declared way to carry settings from one generator to
    // another.
    XJFrameGenerator(const XJFrameGenerator&) = delete;
    XJFrameGenerator& operator=(const XJFrameGenerator&) = delete;

    void Reset();
    // Stores the bare pointer and nothing else. The frame set must outlive its use here, or be
    // replaced by null, which the finishing methods test for before they touch it.
    void SetFrameSet(XJFrameSet* frameSet) { m_pFrameSet = frameSet; }
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }

    int GetDatabaseID() const { return m_iDatabaseID; }
    // Pointing the generator at another database empties it and clears its
    // frame set; false for the current ID.
    bool SetDatabaseID(int id);
    // Can be null, so callers test the result; the legend and loading steps return false in that
    // case without raising an error.
    XJDatabase* GetDatabase();
    const XJDatabase* GetDatabase() const;

    // -- ID lists ------------------------------------------------------------
    bool SetStateIDs(const XJIntArray& ids);
    bool SetStateID(int id);
    bool AddStateID(int id, bool* added = nullptr);
    bool RemoveStateID(int id);
    // A live reference: it shows later changes made by the setters. The overload below fills an
    // array of the caller's instead and can report failure.
    const XJIntArray& GetStateIDs() const { return m_stateIDs; }
    bool GetStateIDs(XJIntArray& out) const;

    bool SetFEMModelIDs(const XJIntArray& ids);
    bool SetFEMModelID(int id);
    bool AddFEMModelID(int id, bool* added = nullptr);
    bool RemoveFEMModelID(int id);
    const XJIntArray& GetFEMModelIDs() const { return m_femModelIDs; }
    bool GetFEMModelIDs(XJIntArray& out) const;

    bool SetVisibleSetIDs(const XJIntArray& ids);
    bool SetVisibleSetID(int id);
    bool AddVisibleSetID(int id, bool* added = nullptr);
    bool RemoveVisibleSetID(int id);
    const XJIntArray& GetVisibleSetIDs() const { return m_visibleSetIDs; }
    bool GetVisibleSetIDs(XJIntArray& out) const;

    bool SetVectorResultIDs(const XJResultIDArray& ids);
    bool SetVectorResultID(const XJResultID& id);
    bool AddVectorResultID(const XJResultID& id, bool* added = nullptr);
    bool RemoveVectorResultID(const XJResultID& id);
    const XJResultIDArray& GetVectorResultIDs() const { return m_vectorResultIDs; }
    bool GetVectorResultIDs(XJResultIDArray& out) const;

    bool SetElementResultIDs(const XJResultIDArray& ids);
    bool SetElementResultID(const XJResultID& id);
    bool AddElementResultID(const XJResultID& id, bool* added = nullptr);
    bool RemoveElementResultID(const XJResultID& id);
    const XJResultIDArray& GetElementResultIDs() const { return m_elementResultIDs; }
    bool GetElementResultIDs(XJResultIDArray& out) const;

    bool SetTransformationResultIDs(const XJIntArray& ids);
    bool SetTransformationResultID(int id);
    bool AddTransformationResultID(int id, bool* added = nullptr);
    bool RemoveTransformationResultID(int id);
    const XJIntArray& GetTransformationResultIDs() const { return m_transformationResultIDs; }
    bool GetTransformationResultIDs(XJIntArray& out) const;

    // -- plain settings ------------------------------------------------------------
    int GetItemColorSource() const { return m_iItemColorSource; }
    // The number is stored unchecked. With the "none" source the legend step stops after the
    // result legends, and parts lose their item colours at the next UpdateItemColors().
    void SetItemColorSource(int source) { m_iItemColorSource = source; }
    int GetItemColorSourceID() const { return m_iItemColorSourceID; }
    // When colours come from user properties this is an index into the elements' property arrays.
    // A negative index, or one past a part's last property, makes that part add no legend levels.
    void SetItemColorSourceID(int id) { m_iItemColorSourceID = id; }
    const XJResultID& GetFringeResultID() const { return m_fringeResultID; }
    void SetFringeResultID(const XJResultID& id) { m_fringeResultID = id; }
    const XJResultID& GetContourResultID() const { return m_contourResultID; }
    void SetContourResultID(const XJResultID& id) { m_contourResultID = id; }
    int GetDisplacementResultID() const { return m_iDisplacementResultID; }
    void SetDisplacementResultID(int id) { m_iDisplacementResultID = id; }
    int GetVisibilityResultID() const { return m_iVisibilityResultID; }
    void SetVisibilityResultID(int id) { m_iVisibilityResultID = id; }
    int GetNumModeShapeFrames() const { return m_iNumModeShapeFrames; }
    // Counts the source frame too: 8 means frame 0 plus up to seven scaled clones, fewer if the
    // frame set holds fewer frames. Below 1 the shape factor is 1 for whatever index is asked.
    void SetNumModeShapeFrames(int n) { m_iNumModeShapeFrames = n; }
    bool GetModeShapeBounce() const { return m_bModeShapeBounce; }
    // Doubles the angle step, so the animation goes out and comes back within the same number of
    // frames instead of running one way.
    void SetModeShapeBounce(bool on) { m_bModeShapeBounce = on; }
    bool GetModeShapeOnlyPositive() const { return m_bModeShapeOnlyPositive; }
    // Keeps the factor between 0 and 1, so the shape swings from full deflection to rest and not
    // on to the opposite side.
    void SetModeShapeOnlyPositive(bool on) { m_bModeShapeOnlyPositive = on; }
    int GetNumInterstateFrames() const { return m_iNumInterstateFrames; }
    // Frames made between two neighbouring states, not in total: 3 states with a value of 4 give 2
    // * 4 = 8 synthesised frames, 11 with the states themselves. Zero or less makes none.
    void SetNumInterstateFrames(int n) { m_iNumInterstateFrames = n; }
    int GetModeShapeScalarInterpolation() const { return m_iModeShapeScalarInterpolation; }
    // 0 leaves the scalars of mode-shape clones as in the source frame, 1 scales them by the
    // signed shape factor, and other values scale them by its absolute value.
    void SetModeShapeScalarInterpolation(int mode) { m_iModeShapeScalarInterpolation = mode; }
    bool GetRemoveInnerSurfaces() const { return m_bRemoveInnerSurfaces; }
    void SetRemoveInnerSurfaces(bool on) { m_bRemoveInnerSurfaces = on; }
    bool GetSameNormalPerFace() const { return m_bSameNormalPerFace; }
    // Handed to the normal computation, which is repeated for interpolated and scaled
    // displacements, so it affects synthesised frames too.
    void SetSameNormalPerFace(bool on) { m_bSameNormalPerFace = on; }
    bool GetQuiet() const { return m_bQuiet; }
    void SetQuiet(bool on) { m_bQuiet = on; }

    // 0 whole model, 1 visible sets, 2 their complement; other numbers are
    // ignored.
    void SetSetMode(int mode);
    int GetSetMode() const;
    uint8_t GetSetModeMask() const { return m_nSetModeMask; }
    uint8_t GetSetModeValue() const { return m_nSetModeValue; }

    XJFrameGeneratorLastRun& GetLastRun() { return m_lastRun; }
    const XJFrameGeneratorLastRun& GetLastRun() const { return m_lastRun; }

    // -- queries ---------------------------------------------------------------------
    int GetNumFrames() const;
    bool IsFEMModelIDsEqual(const XJFrameGenerator& other) const;
    void CopySettings(const XJFrameGenerator& other);
    void GetDisplacementResultIDs(XJIntArray& ids) const;
    void GetVisibilityResultIDs(XJIntArray& ids) const;
    // The legend, settings and loading steps all pass true for the three flags. They have to
    // agree: a result included in one step but not in another would lack its legend, its settings
    // or its data.
    void GetAllScalarResultIDs(XJResultIDArray& ids, bool fringe, bool contour,
                               bool derived) const;
    void GetAllVectorResultIDs(XJResultIDArray& ids, bool generator, bool derived) const;
    bool IsFringeFilterEnabled() const;
    bool ValidateIDs();
    // One byte per element of the part, 4 where the element lies in one of
    // the visible sets; the set-mode test reads them.
    bool ComputeSetVisibility(XJUbyteArray& bytes, const XJIdQuad& identity,
                              const XJDataFEMPart* part) const;
    // Loads the visible sets for a state the metadata knows; true otherwise.
    bool LoadVisibleSets(XJDatabase* database, int stateID) const;

    bool GetPropertyGroup(XJPropertyGroupAPI& group) const;
    bool ApplyPropertyGroup(const XJPropertyGroup& group);

    // -- generation ----------------------------------------------------------------
    // stateID -1 generates every listed state, else only that state's frame.
    bool GenerateDisplayModel(XJProgress* progress, int stateID, bool clearFrames,
                              bool forceReload);
    bool GenerateDisplayModelQuiet(XJProgress* progress, int stateID, bool clearFrames,
                                   bool forceReload);
    // The out flags are only ever raised.
    bool UpdatePartsOfFrame(XJFrame* frame, int statePosition, XJDataState* state,
                            bool stateChanged, bool displayChanged, bool removeInnerSurfaces,
                            bool& partsRebuilt, bool& resultsChanged, XJProgress* progress);
    bool EnsureAllFramesHaveSameNumParts();
    bool UpdatePart(XJFrame* frame, XJDataState* state, int statePosition, int partIndex,
                    bool displayChanged, float creaseAngle, bool removeInnerSurfaces,
                    bool stateChanged, bool& geometryChanged, bool& partsRebuilt,
                    bool& resultsChanged);
    XJPart* FindReusablePart(const XJIdQuad& identity, int numFrames) const;
    bool UpdateLODParts(XJPart* part, float creaseAngle);
    bool UpdatePartResults(XJPart* part, XJDataState* state, bool force, bool& resultsChanged);
    bool CreateInterpolatedFrames(XJProgress* progress);
    bool CreateModeShapeFrames(XJProgress* progress);
    // The cosine by which a mode-shape frame is scaled, from -1 to 1. Frame 0 gives 1, which is
    // why it can serve unchanged as the source of the others.
    float GetModeShapeFactor(int frameIndex) const;
    bool UpdateScalarAndItemColorLegends();
    bool FillSetColorLegend(XJColorLegend* legend, bool newlyCreated);
    bool UpdateScalarAndVectorSettings();
    bool UpdateItemColors(XJDatabase* database, XJProgress* progress);
    bool UpdatePartItemColors(XJPart* part, XJColorLegend* legend, XJDatabase* database);
    bool VerifyLoadReferencedData();
    bool ForwardUpdatePartLegend();
    // The format positions are 2 and 3, not 1 and 2, because the implicit this pointer counts as
    // the first argument of a member function.
    void TraceMessage(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void InfoMessage(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  private:
    // The generation itself; GenerateDisplayModel turns running out of
    // memory into its failure.
    bool GenerateFrames(XJProgress* progress, int stateID, bool clearFrames, bool forceReload,
                        unsigned long refusedBefore);
    // A new colour legend of the type and result, held by the frame set's
    // handler; null (1002 raised) when it cannot be had.
    XJColorLegend* AddNewLegend(int type, const XJResultID& id, const char* description);
    // UpdatePart with running out of memory turned into its failure (1002).
    bool UpdatePartCatching(XJFrame* frame, XJDataState* state, int statePosition, int partIndex,
                            bool displayChanged, float creaseAngle, bool removeInnerSurfaces,
                            bool stateChanged, bool& geometryChanged, bool& partsRebuilt,
                            bool& resultsChanged);
    // Where a part task raises its errors: its own record while parts are
    // built in parallel, the generator otherwise.
    XJErrorBase& PartErrorTarget(int partIndex);
    bool UpdatePartsInParallel(XJFrame* frame, int statePosition, XJDataState* state,
                               bool stateChanged, bool displayChanged, bool removeInnerSurfaces,
                               float creaseAngle, int numParts, bool& geometryChanged,
                               bool& partsRebuilt, bool& resultsChanged);

    bool CopyIntList(XJIntArray& list, const XJIntArray& ids, const char* operation);
    bool SetSingleInt(XJIntArray& list, int id, const char* operation);
    bool AddInt(XJIntArray& list, int id, bool* added, const char* operation);
    bool CopyPairList(XJResultIDArray& list, const XJResultIDArray& ids, const char* operation);
    bool SetSinglePair(XJResultIDArray& list, const XJResultID& id, const char* operation);
    bool AddPair(XJResultIDArray& list, const XJResultID& id, bool* added, const char* operation);
    bool DerivedFeaturesPrecomputed() const;

    // Kept as an ID and not as a pointer, so the methods ask GetDatabase() again each time and
    // have to expect null.
    int m_iDatabaseID;
    XJIntArray m_stateIDs;
    // Being empty matters: the item colour legend passes null in place of an empty list, while
    // VerifyLoadReferencedData() finds no model to match and fails on the first listed state.
    XJIntArray m_femModelIDs;
    XJIntArray m_visibleSetIDs;
    int m_iItemColorSource;
    int m_iItemColorSourceID;
    XJResultID m_fringeResultID;
    XJResultID m_contourResultID;
    int m_iDisplacementResultID;
    XJResultIDArray m_vectorResultIDs;
    // Results listed here get both scalar and vector settings; an entry with result ID -1 is
    // skipped.
    XJResultIDArray m_elementResultIDs;
    int m_iVisibilityResultID;
    XJIntArray m_transformationResultIDs;
    int m_iNumModeShapeFrames;
    bool m_bModeShapeBounce;
    bool m_bModeShapeOnlyPositive;
    int m_iNumInterstateFrames;
    int m_iModeShapeScalarInterpolation;
    uint8_t m_nSetModeMask;
    uint8_t m_nSetModeValue;
    XJFrameSet* m_pFrameSet; // not owned
    bool m_bRemoveInnerSurfaces;
    bool m_bSameNormalPerFace;
    XJFrameGeneratorLastRun m_lastRun;
    bool m_bQuiet;
    // Separate records keep parallel part tasks from writing to the generator's single error state
    // at the same time.
    XJErrorBase* m_pPartErrors; // one per part index during a parallel part loop
    int m_iNumPartErrors;
};

#endif
