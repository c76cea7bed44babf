// The XJFx blocks that carry results and what is derived from a model:
// results with their per-state value blocks, values at free positions,
// rigid transformations, the state list, element sets, 2D plots and
// precomputed display items. Each block keeps its description as XML and
// its arrays as data files of its database.
#ifndef XJOXJFXRESULTBLOCKS_H
#define XJOXJFXRESULTBLOCKS_H

#include "XJOGeometryMath.h"
#include "XJOValueTypes.h"
#include "XJOXJFxBlocks.h"

class XJFloatRange;

// A state and the IDs of the value blocks that hold its data.
struct XJFxStateBlockIDs
{
    // -1: every state, where the owning block says so.
    int StateID = -1;
    XJIntArray BlockIDs;
};

// Arrow styles of positioned vectors; 999 for an unknown name, "UNKNOWN"
// for an unknown code.
int XJFxArrowTypeFromName(const XJString& name);
XJString XJFxArrowTypeName(int type);

// One result: its identity and, per state, its value blocks.
class XJFxResultBlock : public XJFxBlock
{
  public:
    XJFxResultBlock(XJFxDatabase* database, int id);
    ~XJFxResultBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;
    bool ReadMetaData() override;

    const XJString& GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    const XJString& GetDescription() const { return m_sDescription; }
    void SetDescription(const XJString& text) { m_sDescription = text; }
    int GetResultType() const { return m_iResultType; }
    void SetResultType(int type) { m_iResultType = type; }
    int GetResultMapping() const { return m_iResultMapping; }
    void SetResultMapping(int mapping) { m_iResultMapping = mapping; }
    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }
    float GetDefaultScaleFactor() const { return m_fDefaultScaleFactor; }
    void SetDefaultScaleFactor(float f) { m_fDefaultScaleFactor = f; }
    // Kept in memory only.
    bool GetAddToNodePositions() const { return m_bAddToNodePositions; }
    void SetAddToNodePositions(bool add) { m_bAddToNodePositions = add; }
    int GetBaseResultID() const { return m_iBaseResultID; }
    void SetBaseResultID(int id) { m_iBaseResultID = id; }
    int GetDeriveOperation() const { return m_iDeriveOperation; }
    void SetDeriveOperation(int op) { m_iDeriveOperation = op; }
    int GetBaseResultType() const { return m_iBaseResultType; }
    void SetBaseResultType(int type) { m_iBaseResultType = type; }

    int GetNumStates() const { return m_states.GetNumItems(); }
    XJFxStateBlockIDs* GetState(int i) const { return m_states[i]; }
    // A single entry of state -1 answers for every state.
    XJFxStateBlockIDs* FindState(int stateID) const;
    // Takes the entry; false (not taken) when the list cannot grow.
    bool AddState(XJFxStateBlockIDs* state);

  private:
    void ReadAttributes(const TiXmlElement* root);

    XJString m_sName;
    XJString m_sDescription;
    int m_iResultType;
    int m_iResultMapping;
    XJResultID m_resultID;
    float m_fDefaultScaleFactor;
    bool m_bAddToNodePositions;
    int m_iBaseResultID;
    int m_iDeriveOperation;
    int m_iBaseResultType;
    XJOArray<XJFxStateBlockIDs*> m_states;
};

// The values of one result on the items of one block: 1, 3 or 6 floats
// per item, with optional item IDs.
class XJFxResultValuesBlock : public XJFxBlock
{
  public:
    XJFxResultValuesBlock(XJFxDatabase* database, int id);
    ~XJFxResultValuesBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    int GetMapToBlockID() const { return m_iMapToBlockID; }
    void SetMapToBlockID(int id) { m_iMapToBlockID = id; }
    int GetMapToBlockType() const { return m_iMapToBlockType; }
    void SetMapToBlockType(int type) { m_iMapToBlockType = type; }
    int GetNumDimensions() const { return m_iNumDimensions; }
    void SetNumDimensions(int n) { m_iNumDimensions = n; }

    int GetNumItems() const;
    // Values for 1 and 6 dimensions, vectors for 3; null otherwise.
    XJFloatArray* GetScalarValues();
    XJFloatArray* GetFloatValues() { return GetScalarValues(); }
    XJVectorArray* GetVectorValues();
    XJIntArray* GetIDs() const { return m_pIDs; }
    bool HasIDs() const { return m_pIDs != nullptr; }
    // With IDs the position of the ID; without, the ID itself while it is
    // an item index (as node blocks do). -1 when there is none.
    int GetValueIndex(int id);
    int FindIndex(int id) { return GetValueIndex(id); }

    // Room for count items (and IDs); with setCount the items count too.
    // False without an error for a count below 1.
    bool Allocate(int count, bool withIDs, bool setCount);
    // count items of NumDimensions floats each; ids may be null.
    bool SetResults(const float* values, int count, const int* ids);
    bool SetResults(const XJFloatArray& values, const XJIntArray* ids);
    bool SetResults(const XJVectorArray& values, const XJIntArray* ids);
    // Into the room Allocate made.
    bool AddScalar(float value, int id);
    bool AddVector(const XJVector& value, int id);
    bool SetValue(int index, int id, float value);
    bool SetVector(int index, const XJVector& value, int id);
    void NormalizeValues(const XJFloatRange& range);

  private:
    void DropIDs();
    bool CopyIDs(const int* ids, int count, const char* method);

    int m_iMapToBlockID;
    int m_iMapToBlockType;
    int m_iNumDimensions;
    XJFloatArray m_values;
    XJVectorArray m_vectors;
    XJIntArray* m_pIDs;
    XJIntArrayLookup* m_pIDLookup;
};

// Scalars or vectors at free points inside the elements of one block.
class XJFxPositionResultValuesBlock : public XJFxBlock
{
  public:
    XJFxPositionResultValuesBlock(XJFxDatabase* database, int id);
    ~XJFxPositionResultValuesBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    int GetDimension() const { return m_iDimension; }
    void SetDimension(int n) { m_iDimension = n; }
    int GetMapToBlockID() const { return m_iMapToBlockID; }
    void SetMapToBlockID(int id) { m_iMapToBlockID = id; }
    bool GetGlobalPositions() const { return m_bGlobalPositions; }
    void SetGlobalPositions(bool global) { m_bGlobalPositions = global; }
    bool GetGlobalResults() const { return m_bGlobalResults; }
    void SetGlobalResults(bool global) { m_bGlobalResults = global; }
    const unsigned char* GetVectorColor() const { return m_color; }
    void SetVectorColor(unsigned char red, unsigned char green, unsigned char blue);
    float GetScalingFactor() const { return m_fScalingFactor; }
    void SetScalingFactor(float f) { m_fScalingFactor = f; }

    XJIntArray* GetElementIndices() { return &m_elementIndices; }
    XJVectorArray* GetPositions() { return &m_positions; }
    XJFloatArray* GetScalarResults() { return &m_scalars; }
    XJVectorArray* GetVectorResults() { return &m_vectors; }
    XJIntArray* GetVectorTypes() { return &m_vectorTypes; }

    // Every array sized to count; false for a count below 1.
    bool Allocate(int count);
    // No bounds check: Allocate first.
    bool SetPosition(int index, const XJVector& position, int elementIndex);
    bool SetScalarValue(int index, int elementIndex, float value);
    bool SetVectorValue(int index, const XJVector& value, int elementIndex);
    bool SetVectorType(int index, int type, int elementIndex);

  private:
    int m_iDimension;
    int m_iMapToBlockID;
    bool m_bGlobalPositions;
    bool m_bGlobalResults;
    unsigned char m_color[3];
    float m_fScalingFactor;
    XJIntArray m_elementIndices;
    XJVectorArray m_positions;
    XJFloatArray m_scalars;
    XJVectorArray m_vectors;
    XJIntArray m_vectorTypes;
};

// One rigid transformation of the parts built from one block.
class XJFxTransformationResultValuesBlock : public XJFxBlock
{
  public:
    XJFxTransformationResultValuesBlock(XJFxDatabase* database, int id);

    bool ReadBlock() override;
    bool WriteBlock() override;
    // The matrix stays: nothing is loaded from data files.
    void FreeData() override {}

    XJMatrix4* GetMatrix() { return &m_matrix; }
    bool GetMatrix(XJMatrix4** matrix)
    {
        if (!matrix)
            return false;
        *matrix = &m_matrix;
        return true;
    }
    void SetMatrix(const XJMatrix4& matrix) { m_matrix = matrix; }
    int GetMapToBlockID() const { return m_iMapToBlockID; }
    void SetMapToBlockID(int id) { m_iMapToBlockID = id; }
    int GetMapToBlockType() const { return m_iMapToBlockType; }
    void SetMapToBlockType(int type) { m_iMapToBlockType = type; }

  private:
    XJMatrix4 m_matrix;
    int m_iMapToBlockID;
    int m_iMapToBlockType;
};

// A transformation result: per state the transformation blocks.
class XJFxTransformationResultsBlock : public XJFxBlock
{
  public:
    XJFxTransformationResultsBlock(XJFxDatabase* database, int id);
    ~XJFxTransformationResultsBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;
    bool ReadMetaData() override;

    const XJString& GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    int GetResultID() const { return m_iResultID; }
    void SetResultID(int id) { m_iResultID = id; }
    int GetNumStates() const { return m_states.GetNumItems(); }
    XJFxStateBlockIDs* GetState(int i) const { return m_states[i]; }
    // By equality only.
    XJFxStateBlockIDs* FindState(int stateID) const;
    bool AddState(XJFxStateBlockIDs* state);

  private:
    XJString m_sName;
    int m_iResultID;
    XJOArray<XJFxStateBlockIDs*> m_states;
};

struct XJFxStateInfoEntry
{
    int ID = -1;
    XJString Name;
    float RefValue = 3.4028235e38f;
    // 0 time, 1 frequency, 2 load case, 3 other.
    int RefType = 0;
    int ParentID = -1;
    bool Group = false;
    bool PolygonModel = true;
    bool VisiblePartsOnly = false;
    bool FirstOrderNodesOnly = false;
    XJIntArray VisibleSetIDs;
    // Per part: bit 0 visible, bit 1 outline.
    XJIntArray PartFlags;
};

// The states of a database with their reference values and export options.
class XJFxStateInfoBlock : public XJFxBlock
{
  public:
    XJFxStateInfoBlock(XJFxDatabase* database, int id);
    ~XJFxStateInfoBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    int GetNumStates() const { return m_states.GetNumItems(); }
    XJFxStateInfoEntry* GetState(int i) const { return m_states[i]; }
    XJFxStateInfoEntry* FindState(int stateID) const;
    bool AddState(XJFxStateInfoEntry* state);

  private:
    XJOArray<XJFxStateInfoEntry*> m_states;
};

// The items of a set within one element block.
struct XJFxSetItemGroup
{
    int BlockID = -1;
    int BlockType = XJFX_BLOCK_NO_TYPE;
    XJIntArray Items;
};

// An element set, by element indices or IDs per element block.
class XJFxSetBlock : public XJFxBlock
{
  public:
    XJFxSetBlock(XJFxDatabase* database, int id);
    ~XJFxSetBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;
    bool ReadMetaData() override;

    int GetSetID() const { return m_iSetID; }
    void SetSetID(int id) { m_iSetID = id; }
    const XJString& GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    int GetItemType() const { return m_iItemType; }
    // Only elements (4); false and unchanged otherwise.
    bool SetItemType(int type);
    bool GetItemsSpecifiedAsIDs() const { return m_bItemsAsIDs; }
    void SetItemsSpecifiedAsIDs(bool ids) { m_bItemsAsIDs = ids; }
    void SetTotalNumItems(int n) { m_iTotalNumItems = n; }
    // The stored total when set; else 2147483647 while unread without
    // groups, else the sum over the groups.
    int GetTotalNumItems() const;

    int GetNumItemGroups() const { return m_groups.GetNumItems(); }
    XJFxSetItemGroup* GetItemGroup(int i) const { return m_groups[i]; }
    bool AddItemGroup(XJFxSetItemGroup* group);
    // Appends to the group of that element block, made on first use.
    bool AddItems(const int* values, int count, int blockID);
    bool AddItem(int value, int blockID) { return AddItems(&value, 1, blockID); }

  private:
    bool ReadAttributes(const TiXmlElement* root, const char* method);

    int m_iSetID;
    XJString m_sName;
    int m_iItemType;
    bool m_bItemsAsIDs;
    int m_iTotalNumItems;
    XJOArray<XJFxSetItemGroup*> m_groups;
};

struct XJFx2DPlotVariable
{
    int ID = -1;
    XJString Name;
    XJFloatArray Values;
};

// A 2D plot: named series of floats.
class XJFx2DPlotDataBlock : public XJFxBlock
{
  public:
    XJFx2DPlotDataBlock(XJFxDatabase* database, int id);
    ~XJFx2DPlotDataBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    XJString GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    int GetNumVariables() const { return m_variables.GetNumItems(); }
    // Null outside 0..count-1.
    XJFx2DPlotVariable* GetVariable(int i);
    const XJFx2DPlotVariable* GetVariable(int i) const;
    bool AddVariable(XJFx2DPlotVariable* variable);
    // count new empty variables in place of the old ones.
    bool SetNumVariables(int count);

  private:
    void DeleteVariables();

    XJString m_sName;
    XJOArray<XJFx2DPlotVariable*> m_variables;
};

enum XJFxPrecomputedItemType
{
    XJFX_PRECOMPUTED_CUTPLANE = 0,
    XJFX_PRECOMPUTED_ISOSURFACE = 1,
    XJFX_PRECOMPUTED_ISOVOLUME = 2,
    XJFX_PRECOMPUTED_CUTSURFACE = 3,
    XJFX_PRECOMPUTED_PARTICLETRACE = 4,
    XJFX_PRECOMPUTED_UNKNOWN = 5
};

XJString XJFxPrecomputedItemTypeName(int type);
int XJFxPrecomputedItemTypeFromName(const XJString& name);

struct XJFxPrecomputedItemPart
{
    int IFSBlockID = -1;
    int NodeBlockID = -1;
    int FringesResultBlockID = -1;
    int FringesResultMapping = 1;
    int ContourLinesResultBlockID = -1;
    int VectorResultBlockID = -1;
};

struct XJFxPrecomputedItemState
{
    int ID = -1;
    // Grid of a cut plane; it exists when GridNodeBlockID is 0 or more.
    int GridNodeBlockID = -1;
    int NumI = -1;
    int NumJ = -1;
    int ComputedResultBlockID = -1;
    int GridScalarResultBlockID = -1;
    int GridVectorResultBlockID = -1;
    // Particle trace.
    int PositionNodeBlockID = -1;
    int TimeResultBlockID = -1;
    int TraceScalarResultBlockID = -1;
    int TraceVectorResultBlockID = -1;
    XJOArray<XJFxPrecomputedItemPart*> Parts;

    XJFxPrecomputedItemState() = default;
    ~XJFxPrecomputedItemState();
    XJFxPrecomputedItemState(const XJFxPrecomputedItemState&) = delete;
    XJFxPrecomputedItemState& operator=(const XJFxPrecomputedItemState&) = delete;
    // Takes the part; false (not taken) when the list cannot grow.
    bool AddPart(XJFxPrecomputedItemPart* part);
};

// A derived display object as computed per state, by references to the
// node, face-set and value blocks that hold it.
class XJFxPrecomputedItemBlock : public XJFxBlock
{
  public:
    XJFxPrecomputedItemBlock(XJFxDatabase* database, int id);
    ~XJFxPrecomputedItemBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    int GetItemType() const { return m_iItemType; }
    void SetItemType(int type) { m_iItemType = type; }
    int GetItemID() const { return m_iItemID; }
    void SetItemID(int id) { m_iItemID = id; }
    int GetCaseID() const { return m_iCaseID; }
    void SetCaseID(int id) { m_iCaseID = id; }
    int GetNumStates() const { return m_states.GetNumItems(); }
    XJFxPrecomputedItemState* GetState(int i) const { return m_states[i]; }
    // A single state of ID -1 answers for every state.
    XJFxPrecomputedItemState* FindState(int stateID) const;
    bool AddState(XJFxPrecomputedItemState* state);

  private:
    int m_iItemType;
    int m_iItemID;
    int m_iCaseID;
    XJOArray<XJFxPrecomputedItemState*> m_states;
};

#endif
