// The base of every block of an XJFx database: a typed record stored as
// one XML description entry in the database folder plus the data files of
// its arrays. Also the block type table, the factory that makes a block
// object from a type code, and the names under which result types,
// mappings and components travel in block descriptions.
#ifndef XJOXJFXBLOCKS_H
#define XJOXJFXBLOCKS_H

#include "XJOArray.h"
#include "XJONumericArrays.h"
#include "XJOStringArray.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOVectorArrays.h"

class TiXmlElement;
class XJFxDatabase;
class XJFxGeometryBlock_XJFx3;
class XJFxXmlDocument;
class XJDataFEMElements;
class XJIntArrayLookup;
class XJPartIFS;
class XJMatrix4;

// The 19 block types; the code is the row of the table.
enum XJFxBlockTypeCode
{
    XJFX_BLOCK_NODES = 0,
    XJFX_BLOCK_INDEXED_FACE_SET = 1,
    XJFX_BLOCK_ELEMENTS = 2,
    XJFX_BLOCK_GEOMETRY = 3,
    XJFX_BLOCK_RESULT_VALUES = 4,
    XJFX_BLOCK_RESULTS = 5,
    XJFX_BLOCK_TEXTURE = 6,
    XJFX_BLOCK_USER = 7,
    XJFX_BLOCK_CROSS_SECTIONS = 8,
    XJFX_BLOCK_DIRECTIONS = 9,
    XJFX_BLOCK_STATE_INFO = 10,
    XJFX_BLOCK_SET = 11,
    XJFX_BLOCK_PLOT2D = 12,
    XJFX_BLOCK_PER_ELEMENT_PROPERTIES = 13,
    XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES = 14,
    XJFX_BLOCK_TRANSFORMATION_RESULTS = 15,
    XJFX_BLOCK_PRECOMPUTED_ITEM = 16,
    XJFX_BLOCK_POSITION_RESULT_VALUES = 17,
    XJFX_BLOCK_GEOMETRY_INFO = 18,
    XJFX_NUM_BLOCK_TYPES = 19,
    XJFX_BLOCK_NO_TYPE = 999999
};

// "INVALID_BLOCK" outside 0..18.
const char* XJFxBlockTypeName(int type);
// Exact, case-sensitive; 999999 for a null or unknown name.
int XJFxBlockTypeFromName(const char* name);

class XJFxBlock : public XJRefCountClass, public XJErrorBase
{
  public:
    XJFxBlock(XJFxDatabase* database, int id);
    ~XJFxBlock() override;

    // Reads the description and the data files; true at once while loaded.
    virtual bool ReadBlock() = 0;
    // Writes the data files and the description, and lists the block in
    // the database's table of contents.
    virtual bool WriteBlock() = 0;
    // Drops what ReadBlock filled and clears the loaded flag.
    virtual void FreeData() = 0;
    // Reads only what the block must know before loading; the base reads
    // nothing.
    virtual bool ReadMetaData();

    int GetID() const { return m_iID; }
    int GetBlockID() const { return m_iID; }
    int GetBlockType() const { return m_iType; }
    const char* GetTypeName() const { return XJFxBlockTypeName(m_iType); }
    XJFxDatabase* GetDatabase() const { return m_pDatabase; }
    bool IsDataLoaded() const { return m_bDataLoaded; }
    bool IsMetaDataRead() const { return m_bMetaDataRead; }

    // The name of the XML entry inside the database folder.
    void SetFileName(const XJString& name) { m_sFileName = name; }
    void SetXmlFileName(const XJString& name) { m_sFileName = name; }
    const XJString& GetFileName() const { return m_sFileName; }

    // Type folder, separator, type name and the ID in at least four digits:
    // "Nodes\Nodes0007". Data files add suffixes and an extension to it.
    XJString GetDataFileBaseName() const;
    XJString GetFileBaseName() const { return GetDataFileBaseName(); }

    // Reads the description into the document and checks the root's name
    // and ID; null with the error set.
    TiXmlElement* GetRootElement(XJFxXmlDocument* document);
    // The root named by the type, with "xmlns" and "ID".
    TiXmlElement* CreateRootElement(XJFxXmlDocument* document);
    // Stores the finished description and lists the block.
    bool WriteBlockXml(XJFxXmlDocument* document);
    // One WriteBlock into another database; the block's own comes back after.
    bool WriteBlockToDatabase(XJFxDatabase* database);

  protected:
    // The root of a new description; null with the error set.
    TiXmlElement* BeginWrite(XJFxXmlDocument* document, const char* method);
    // Stores it; 1106 over the error beneath on failure.
    bool FinishWrite(XJFxXmlDocument* document, const char* method);
    // The checked root of the description; null with 1256 over the error.
    TiXmlElement* BeginRead(XJFxXmlDocument* document, const char* method);
    // Every entry within the nodes of the database's node block nodeBlockID;
    // 1252 otherwise.
    bool CheckNodeIndices(const XJIntArray& indices, int nodeBlockID, const char* method);
    // An attribute of the stored description's root, without loading.
    int ReadRootAttributeInt(const char* name, int defaultValue);

    void SetBlockType(int type) { m_iType = type; }
    void SetDataLoaded(bool loaded) { m_bDataLoaded = loaded; }
    void SetMetaDataRead(bool read) { m_bMetaDataRead = read; }

    int m_iID;
    int m_iType;
    XJFxDatabase* m_pDatabase;
    XJString m_sFileName;
    bool m_bDataLoaded;
    bool m_bMetaDataRead;
};

// A new block of the class of the type, with no reference taken; null for
// a type without a class (6, 7, 9, 13, outside 0..18) or when memory runs
// out.
XJFxBlock* XJFxCreateBlock(int type, XJFxDatabase* database, int id);

// Block classes make their objects through this table, so that the table
// of contents can create them by code. A null maker restores the class
// built in for the type, if any.
// False for the types that never have a class.
typedef XJFxBlock* (*XJFxBlockMaker)(XJFxDatabase* database, int id);
bool XJFxRegisterBlockMaker(int type, XJFxBlockMaker maker);

// Names of result types, mappings and components in block descriptions.
// Reading upper-cases the text and compares it with each keyword.
int XJFxParseResultType(const XJString& text);      // no match: 0
int XJFxParseResultMapping(const XJString& text);   // no match: 99
int XJFxParseResultComponent(const XJString& text); // no match: 99
XJString XJFxResultTypeText(int type);              // else "Unknown"
XJString XJFxResultMappingText(int mapping);
XJString XJFxResultComponentText(int component);

// ---------------------------------------------------------------------------
// Geometry blocks

// Node coordinates of one part, with optional node IDs.
class XJFxNodeBlock : public XJFxBlock
{
  public:
    XJFxNodeBlock(XJFxDatabase* database, int id);
    ~XJFxNodeBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    // Room for n nodes (and n IDs with the flag), none counted; false
    // without an error for n below 1. Without the flag the IDs go.
    bool Allocate(int n, bool withIDs);
    // count coordinate triples; ids (may be null) one per node.
    bool SetNodes(const float* coordinates, int count, const int* ids);
    bool SetNodes(const XJVectorArray& nodes, const XJIntArray* ids);
    // Into the room Allocate made; the ID too when it is 0 or more.
    bool AddNode(const XJVector& node, int id);
    void TransformNodes(const XJMatrix4& matrix);

    // Loaded: the count held; else the "NumItems" of the description, -1
    // without it, 0 without a "File" or a readable description.
    int GetNumNodes();
    XJVectorArray* GetNodes() { return &m_nodes; }
    XJVectorArray* GetCoordinates() { return &m_nodes; }
    XJIntArray* GetIDs() const { return m_pIDs; }
    XJIntArray* GetNodeIDs() const { return m_pIDs; }
    bool HasIDs() const { return m_pIDs != nullptr; }
    bool HasNodeIDs() const { return m_pIDs != nullptr; }
    // With IDs the position of the ID, else the ID itself while it is a
    // node index; -1 when there is none.
    int GetNodeIndex(int id);

  private:
    void DropIDs();

    XJVectorArray m_nodes;
    XJIntArray* m_pIDs;
    XJIntArrayLookup* m_pIDLookup;
};

struct XJFxGeometryPart
{
    int PartID = -1;
    int BlockID = -1;
    // XJFX_BLOCK_ELEMENTS or XJFX_BLOCK_INDEXED_FACE_SET.
    int BlockType = XJFX_BLOCK_ELEMENTS;
    XJString PartName;
    int APIGeometryID = -1;
};

struct XJFxGeometryState
{
    int StateID = -1;
    int GeometryID = -1;
    XJIntArray APIGeometryIDs;
    XJOArray<XJFxGeometryPart*> Parts;

    XJFxGeometryState() = default;
    ~XJFxGeometryState();
    XJFxGeometryState(const XJFxGeometryState&) = delete;
    XJFxGeometryState& operator=(const XJFxGeometryState&) = delete;
    // Takes the part; false (the part not taken) when the list cannot grow.
    bool AddPart(XJFxGeometryPart* part);
};

// Which parts each state of a database shows, by element and face-set
// block.
class XJFxGeometryBlock : public XJFxBlock
{
  public:
    XJFxGeometryBlock(XJFxDatabase* database, int id);
    ~XJFxGeometryBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    void SetName(const XJString& name) { m_sName = name; }
    const XJString& GetName() const { return m_sName; }
    // Takes the state; false (the state not taken) when the list cannot grow.
    bool AddState(XJFxGeometryState* state);
    bool SetNumStates(int n);
    int GetNumStates() const { return m_states.GetNumItems(); }
    XJFxGeometryState* GetState(int i) const { return m_states[i]; }
    // A block with one state answers it for any ID.
    XJFxGeometryState* FindState(int stateID) const;
    XJFxGeometryState* FindStateByGeometryIDs(const XJIntArray& ids) const;
    XJFxGeometryState* FindStateWithGeometryID(int id) const;
    int FindGeometryIDOfBlock(int blockType, int blockID) const;
    int FindPartBlock(int apiGeometryID, int partID, int* blockType) const;
    int GetNextGeometryID() const;
    // The reader of a description in the layout with several geometries
    // per state; null until one was read.
    XJFxGeometryBlock_XJFx3* GetXJFx3Block() const { return m_pXJFx3.Get(); }

  private:
    XJString m_sName;
    XJRef<XJFxGeometryBlock_XJFx3> m_pXJFx3;
    XJOArray<XJFxGeometryState*> m_states;
};

// One element type's elements of an element block.
struct XJFxElementGroup
{
    // 22 is "NULL": no type, no nodes.
    int ElementType = 22;
    int NumElements = 0;
    // Node references element after element: indices from 0, or node IDs.
    XJIntArray Connectivity;
    XJIntArray IDs;
    XJIntArray CrossSectionMapping;
    XJVectorArray Directions;
    XJVectorArray Eccentricities;
};

// The elements of one part, in groups of one type each, referring to the
// nodes of one node block.
class XJFxElementBlock : public XJFxBlock
{
  public:
    XJFxElementBlock(XJFxDatabase* database, int id);
    ~XJFxElementBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    // Takes the group; the first one decides whether groups carry IDs.
    // False (the group not taken) with the error set.
    bool AddElementGroup(XJFxElementGroup* group);
    // Appends a copy.
    bool AddProperties(const XJIntArray& values);

    void SetNodeBlockID(int id) { m_iNodeBlockID = id; }
    // Not loaded: "NodeBlock" of the description, -1 when unreadable.
    int GetNodeBlockID();
    void SetMapToNodeIDs(bool map) { m_bMapToNodeIDs = map; }
    bool GetMapToNodeIDs() const { return m_bMapToNodeIDs; }
    void SetCrossSectionsID(int id) { m_iCrossSectionsID = id; }
    int GetCrossSectionsID() const { return m_iCrossSectionsID; }
    void SetNumEccPerElement(int n) { m_iNumEccPerElement = n; }
    int GetNumEccPerElement() const { return m_iNumEccPerElement; }
    bool GetWithID() const { return m_bWithID; }
    int GetNumElementGroups() const { return m_groups.GetNumItems(); }
    XJFxElementGroup* GetElementGroup(int i) const { return m_groups[i]; }
    int GetNumPropertyArrays() const { return m_properties.GetNumItems(); }
    XJIntArray* GetPropertyArray(int i) const { return m_properties[i]; }
    // Without groups and not loaded: the counts of the description.
    int GetNumElements();
    int GetNumNodeReferences() const;
    int GetConnectivitySize() const { return GetNumNodeReferences(); }
    // Position over all groups of the element with that ID; -1 when none.
    int FindElementIndex(int id) const;
    bool GetCombinedElementIDArray(XJIntArray* ids);
    // New elements of the data model (no reference taken) from the loaded
    // groups. Node indices must lie within the database's node block of
    // NodeBlockID; node IDs pass as they are. Null with the error set.
    // With takeData a block of one group hands its connectivity over instead
    // of copying it and counts as unloaded afterwards (the next ReadBlock
    // reads it again): a million-element part is not held twice.
    XJDataFEMElements* GetFEMElements(bool takeData = false);

  private:
    bool ReadGroup(TiXmlElement* e, const char* method);
    bool WriteGroup(TiXmlElement* root, int g, const XJString& base, const char* method);

    int m_iNodeBlockID;
    int m_iCrossSectionsID;
    int m_iNumEccPerElement;
    bool m_bWithID;
    bool m_bMapToNodeIDs;
    XJOArray<XJFxElementGroup*> m_groups;
    XJOArray<XJIntArray*> m_properties;
};

// A surface part as polygons over the nodes of one node block.
class XJFxIndexedFaceSetBlock : public XJFxBlock
{
  public:
    XJFxIndexedFaceSetBlock(XJFxDatabase* database, int id);
    ~XJFxIndexedFaceSetBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    void SetNodeBlockID(int id) { m_iNodeBlockID = id; }
    // Not loaded: "NodeBlock" of the description, -1 when unreadable.
    int GetNodeBlockID();
    void SetMapToNodeIDs(bool map) { m_bMapToNodeIDs = map; }
    bool GetMapToNodeIDs() const { return m_bMapToNodeIDs; }
    bool SetPolygonNodes(const int* nodes, int count);
    bool SetPolygonNodes(const XJIntArray& nodes);
    bool SetPolygonStarts(const int* starts, int count);
    bool SetPolygonStarts(const XJIntArray& starts);
    // One ID per polygon.
    bool SetIDs(const XJIntArray& ids);
    // Room for the polygons, their node entries and, with the flag, their
    // IDs; nothing counted.
    bool Allocate(int numPolygons, int numEntries, bool withIDs);
    // Into the room Allocate made; an ID of 0 or more needs the ID array,
    // and -1 is refused while there is one.
    bool AddPolygon(const int* nodes, int count, int id);

    const XJIntArray& GetPolygonNodes() const { return m_nodes; }
    const XJIntArray& GetPolygonStarts() const { return m_starts; }
    int GetNumPolygons() const { return m_starts.GetNumItems(); }
    XJIntArray* GetIDs() const { return m_pIDs; }
    bool HasIDs() const { return m_pIDs != nullptr; }
    // Reads the block when needed and makes a new face set of the data
    // model (no reference taken). Node indices must lie within the
    // database's node block of NodeBlockID. Null with the error set.
    XJPartIFS* GetIFS();

  private:
    int m_iNodeBlockID;
    bool m_bMapToNodeIDs;
    XJIntArray m_nodes;
    XJIntArray m_starts;
    XJIntArray* m_pIDs;
};

// One beam cross section: a shape code and its parameters by name.
struct XJFxCrossSection
{
    // -999: an empty slot or an unknown shape.
    int Type = 0;
    XJFloatArray Values;
    XJStringArray Names;
};

// "UNKNOWN" for codes outside 0..8.
XJString XJFxCrossSectionTypeName(int type);
// Trimmed and upper-cased first; -999 when nothing matches.
int XJFxCrossSectionTypeFromName(const XJString& name);

// The cross sections of one element block; an entry's position is the
// index the elements refer to.
class XJFxCrossSectionsBlock : public XJFxBlock
{
  public:
    XJFxCrossSectionsBlock(XJFxDatabase* database, int id);
    ~XJFxCrossSectionsBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    // Takes the record; its index, or -1 (the record not taken).
    int AddCrossSection(XJFxCrossSection* section);
    int GetNumCrossSections() const { return m_sections.GetNumItems(); }
    XJFxCrossSection* GetCrossSection(int i) const { return m_sections[i]; }

  private:
    XJOArray<XJFxCrossSection*> m_sections;
};

class XJDataFEMGeometryInfoINPArray;
class XJDataStateInfoINPArray;

struct XJFxGeometryPart_XJFx3
{
    int PartID = -1;
    int BlockID = -1;
    int BlockType = XJFX_BLOCK_ELEMENTS;
};

// One state of the layout with several geometries per state. Only the
// geometry indices the file names hold lists: the count comes from the
// file and is no measure of what to allocate.
class XJFxGeometryState_XJFx3
{
  public:
    explicit XJFxGeometryState_XJFx3(int stateID) : m_iStateID(stateID) {}
    ~XJFxGeometryState_XJFx3();
    XJFxGeometryState_XJFx3(const XJFxGeometryState_XJFx3&) = delete;
    XJFxGeometryState_XJFx3& operator=(const XJFxGeometryState_XJFx3&) = delete;

    int GetStateID() const { return m_iStateID; }
    int GetNumParts(int geometryIndex) const;
    // Part i of that geometry; the default part when there is none.
    XJFxGeometryPart_XJFx3 GetPart(int geometryIndex, int i) const;
    // The list of that index, made empty when it is new; null when memory
    // runs out.
    XJIntArray* ResetList(int geometryIndex);
    bool AddPart(int geometryIndex, const XJFxGeometryPart_XJFx3& part);

  private:
    const XJIntArray* FindList(int geometryIndex) const;

    int m_iStateID;
    // Geometry index and its parts as (part ID, block ID, block type) triples.
    XJIntArray m_indices;
    XJOArray<XJIntArray*> m_lists;
};

class XJFxGeometryBlock_XJFx3 : public XJFxBlock
{
  public:
    XJFxGeometryBlock_XJFx3(XJFxDatabase* database, int id);
    ~XJFxGeometryBlock_XJFx3() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeData() override;

    // Takes the state; false (the state not taken) when the list cannot grow.
    bool AddState(XJFxGeometryState_XJFx3* state);
    int GetGeometryCountPerState() const { return m_iGeometryCount; }
    void SetGeometryCountPerState(int n) { m_iGeometryCount = n; }
    int GetNumStates() const { return m_states.GetNumItems(); }
    XJFxGeometryState_XJFx3* GetState(int i) const { return m_states[i]; }
    // One state answers for any ID.
    XJFxGeometryState_XJFx3* FindState(int stateID) const;
    bool HasState(int stateID) const;
    // Gives every state info the geometry IDs of its geometries: equal block
    // lists share an ID, counted from 0 in order of first appearance, and
    // each geometry info g learns the IDs of index g. False when the states
    // or the geometry infos do not match the block.
    bool AssignGeometryIDs(XJDataFEMGeometryInfoINPArray* geometryInfos,
                           XJDataStateInfoINPArray* stateInfos);

  private:
    int m_iGeometryCount;
    XJOArray<XJFxGeometryState_XJFx3*> m_states;
    // The distinct block-ID lists; a list's position is its geometry ID.
    XJOArray<XJIntArray*> m_distinct;
};

// The parts of each geometry index, for the metadata. Read, never written.
class XJFxGeometryInfoBlock_XJFx3 : public XJFxBlock
{
  public:
    XJFxGeometryInfoBlock_XJFx3(XJFxDatabase* database, int id);
    ~XJFxGeometryInfoBlock_XJFx3() override;

    bool ReadBlock() override;
    bool WriteBlock() override { return false; }
    void FreeData() override;

    int GetNumGeometries() const { return m_iCount; }
    // Copies of the part IDs and names of geometry i.
    bool GetGeometry(int i, XJIntArray* partIDs, XJStringArray* partNames) const;

  private:
    int m_iCount;
    // Only the indices the file names: index, part IDs and part names.
    XJIntArray m_indices;
    XJOArray<XJIntArray*> m_partIDs;
    XJOArray<XJStringArray*> m_partNames;
};

#endif
