// The solver-reader side of the FEM interface: the plain records a reader
// fills (metadata, geometry, result blocks, sets, query values), the
// requests the interface hands it, and the abstract reader every solver
// format implements. A reader never sees the data model; the FEM interface
// turns these records into it.
//
// Records own their raw buffers. A setter that takes a buffer takes it over
// and frees the one held before (unless it is the same one); an Allocate
// first frees everything. Readers are outside code: the interface checks
// every count and index it reads from these records.
#ifndef XJOFEMREADER_H
#define XJOFEMREADER_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJONumericArrays.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"

#include <cstdint>
#include <map>

class XJDataFEMInterface;
class XJFEMReaderData;
class XJFloatArray;
class XJMatrix4Array;
class XJProgress;
class XJPropertyGroupAPI;

// An owning list of records: entries are deleted with the list.
template <class T> class XJFRList : public XJAEX<T*, XJANRC<T*>, XJADP, XJANP<T*, XJADP>>
{
};

// ---------------------------------------------------------------------------
// Metadata records

class XJFRGroupInfo
{
  public:
    XJFRGroupInfo() : m_iID(-1), m_iGroupByIndex(-1) {}

    int m_iID;
    XJString m_sName;
    XJString m_sDescription;
    // The element property whose values split the group into parts; -1 none.
    int m_iGroupByIndex;
};

class XJFRGeometryInfo
{
  public:
    XJFRGeometryInfo() : m_iID(-1) {}
    XJFRGeometryInfo(const XJFRGeometryInfo&) = delete;
    XJFRGeometryInfo& operator=(const XJFRGeometryInfo&) = delete;

    int m_iID;
    XJString m_sName;
    XJString m_sDescription;
    // One per element record of the geometry, in the same order.
    XJFRList<XJFRGroupInfo> m_apGroupInfo;
};

class XJFRStateInfo
{
  public:
    XJFRStateInfo();
    ~XJFRStateInfo();
    XJFRStateInfo(const XJFRStateInfo&) = delete;
    XJFRStateInfo& operator=(const XJFRStateInfo&) = delete;

    // A copy of the list replaces the one held; null drops it.
    void SetResultIDs(const XJIntArray* ids);
    XJIntArray* GetResultIDs() const { return m_paiResultIDs; }
    void SetGeometries(const XJIntArray* geometryIDs, const XJIntArray* geometryKeys);
    // False when either list is missing.
    bool GetGeometries(XJIntArray* geometryIDs, XJIntArray* geometryKeys) const;
    bool HasGeometry(int geometryID, int geometryKey) const;

    int m_iID;
    int m_iParentID;
    bool m_bGroup;
    XJString m_sName;
    float m_fReferenceValue;
    int m_iReferenceType; // 1 time, 2 frequency, 3 load case, -99 unset
    XJIntArray* m_paiResultIDs;
    XJIntArray* m_paiGeometryIDs;
    XJIntArray* m_paiGeometryKeys;
};

class XJFRResultInfo
{
  public:
    XJFRResultInfo();
    ~XJFRResultInfo();
    XJFRResultInfo(const XJFRResultInfo&) = delete;
    // Keeps the target's third text, load-default and no-components flags
    // and attributes.
    XJFRResultInfo& operator=(const XJFRResultInfo& other);

    void SetSectionIDs(const XJIntArray* ids);
    XJIntArray* GetSectionIDs() const { return m_paiSectionIDs; }
    void SetModelIDs(const XJIntArray* ids);
    XJIntArray* GetModelIDs() const { return m_paiModelIDs; }

    // The first value given for a name stays.
    void SetAttribute(const XJString& name, const XJString& value);
    XJString GetAttribute(const XJString& name) const;
    XJStringArray GetAttributeNames() const;
    void ClearAttributes() { m_attributes.clear(); }

    int m_iID;
    XJString m_sName;
    XJString m_sUnit;
    XJString m_sComment; // not read by the engine
    int m_iParentID;
    bool m_bGroup;
    int m_iNumComponents;
    int m_iKind;            // 1 scalar ... 7 visibility, -99 unset
    int m_iMapping;         // 1..5, -99 unset
    uint8_t m_uLoadDefault; // 255 unset
    bool m_bNoComponents;
    XJIntArray* m_paiSectionIDs;
    XJIntArray* m_paiModelIDs;

  private:
    struct TextLess
    {
        bool operator()(const XJString& a, const XJString& b) const { return a < b; }
    };
    std::map<XJString, XJString, TextLess> m_attributes;
};

class XJFRResultSectionInfo
{
  public:
    XJFRResultSectionInfo() : m_iID(-1) {}
    int m_iID;
    XJString m_sName;
};

class XJFRElementPropertyName
{
  public:
    XJFRElementPropertyName() : m_iID(-1) {}
    int m_iID;
    XJString m_sName;
};

class XJFRElementPropertyInfo
{
  public:
    XJFRElementPropertyInfo() : m_iIndex(-1) {}
    XJFRElementPropertyInfo(const XJFRElementPropertyInfo&) = delete;
    XJFRElementPropertyInfo& operator=(const XJFRElementPropertyInfo&) = delete;

    int m_iIndex; // the user-property array of the element records
    XJString m_sName;
    XJFRList<XJFRElementPropertyName> m_apNames;
};

class XJFRSetInfo
{
  public:
    XJFRSetInfo() : m_iID(-1), m_iGeometryID(-1), m_iGeometryKey(-1), m_iType(0), m_iNumItems(0) {}
    int m_iID;
    XJString m_sName;
    XJString m_sDescription;
    int m_iGeometryID;
    int m_iGeometryKey;
    int m_iType; // 1 node set, 4 element set
    int m_iNumItems;
};

class XJFRMetaData
{
  public:
    XJFRMetaData() : m_iAnalysisType(4) {}
    XJFRMetaData(const XJFRMetaData&) = delete;
    XJFRMetaData& operator=(const XJFRMetaData&) = delete;

    int m_iAnalysisType;
    XJString m_sAnalysisTitle;
    XJString m_sAnalysisDescription;
    XJString m_sLoadCaseHeading;
    XJString m_sOccurrenceHeading;
    XJFRList<XJFRGeometryInfo> m_apGeometryInfo;
    XJFRList<XJFRStateInfo> m_apStateInfo;
    XJFRList<XJFRResultInfo> m_apResultInfo;
    XJFRList<XJFRResultSectionInfo> m_apResultSectionInfo;
    XJFRList<XJFRElementPropertyInfo> m_apElementPropertyInfo;
    XJFRList<XJFRSetInfo> m_apSetInfo;
};

// ---------------------------------------------------------------------------
// Requests

class XJFRGeometryRequest
{
  public:
    XJFRGeometryRequest();
    XJFRGeometryRequest(const XJFRGeometryRequest& other);
    XJFRGeometryRequest& operator=(const XJFRGeometryRequest& other);
    ~XJFRGeometryRequest();

    // Null: every element record.
    void SetGroupIndices(const XJIntArray* indices);
    XJIntArray* GetGroupIndices() const { return m_paiGroupIndices; }
    // Stores a copy of the object; null drops the one held.
    void SetReaderData(const XJFEMReaderData* data);
    const XJFEMReaderData* GetReaderData() const { return m_pReaderData; }

    int m_iStateID;
    int m_iGeometryID;
    int m_iGeometryKey;

  private:
    XJIntArray* m_paiGroupIndices;
    XJFEMReaderData* m_pReaderData;
};

class XJFRResultRequest
{
  public:
    XJFRResultRequest();
    XJFRResultRequest(const XJFRResultRequest& other);
    XJFRResultRequest& operator=(const XJFRResultRequest& other);
    ~XJFRResultRequest();

    void SetSelection(const XJIntArray* selection);
    XJIntArray* GetSelection() const { return m_paiSelection; }

    int m_iStateID;
    int m_iGeometryID;
    int m_iResultID;
    int m_iSectionID;

  private:
    XJIntArray* m_paiSelection;
};

// ---------------------------------------------------------------------------
// Sets and query items

class XJFRSetItem
{
  public:
    XJFRSetItem()
        : m_iGeometryID(-1), m_iGeometryKey(-1), m_iGroupIndex(-1), m_iValue(-1), m_uSubIndex(255)
    {
    }
    int m_iGeometryID;
    int m_iGeometryKey;
    int m_iGroupIndex; // the element record
    int m_iValue;      // node or element ID or index
    uint8_t m_uSubIndex;
};

class XJFRSet
{
  public:
    XJFRSet();
    XJFRSet(const XJFRSet& other);
    XJFRSet& operator=(const XJFRSet& other);
    ~XJFRSet();

    bool Allocate(int count);
    // Takes over a buffer made with new[] for this record's item count.
    void SetItemBuffer(XJFRSetItem* items);
    int GetNumItems() const { return m_iNumItems; }
    XJFRSetItem& GetItem(int i) { return m_pItems[i]; }
    const XJFRSetItem& GetItem(int i) const { return m_pItems[i]; }
    bool GetItems(int geometryID, int geometryKey, int groupIndex, XJIntArray* values,
                  XJUbyteArray* subIndices) const;
    void Dump() const;

    bool m_bIDs; // false: item values are indices

  private:
    XJFRSetItem* m_pItems;
    int m_iNumItems;
};

class XJFRQueryRequest
{
  public:
    XJFRQueryRequest() : m_iSectionID(-1) {}
    void SetItems(const XJFRSet& items) { m_items = items; }
    const XJFRSet& GetItems() const { return m_items; }
    XJFRSet& GetItems() { return m_items; }

    XJIntArray m_aiStateIDs;
    XJIntArray m_aiResultIDs;
    int m_iSectionID;

  private:
    XJFRSet m_items;
};

// ---------------------------------------------------------------------------
// Geometry records

class XJFRNodes
{
  public:
    XJFRNodes();
    ~XJFRNodes();
    XJFRNodes(const XJFRNodes&) = delete;
    XJFRNodes& operator=(const XJFRNodes& other);

    bool Allocate(int count, bool withIDs);
    void SetIDs(int* ids);
    void SetCoordinates(float* coordinates);
    // The caller owns the buffer; the record is left empty.
    float* DetachCoordinates();
    void SetNode(int i, const float* xyz);
    void GetNode(int i, float* xyz) const;
    void SetID(int i, int id) { m_piIDs[i] = id; }
    int GetID(int i) const { return m_piIDs[i]; }
    bool SetConsecutiveIDs(int first);
    bool IsValid() const { return m_iNumNodes > 0 && m_pfCoordinates; }

    int* m_piIDs;
    float* m_pfCoordinates; // x, y, z per node
    int m_iNumNodes;

  private:
    void FreeAll();
};

class XJFRElements
{
  public:
    enum
    {
        kMaxUserProperties = 3
    };
    XJFRElements();
    ~XJFRElements();
    XJFRElements(const XJFRElements&) = delete;
    XJFRElements& operator=(const XJFRElements& other);

    bool Allocate(int numElements, int connectivityLength, int numUserProperties, bool withIDs,
                  bool withTypes);
    void SetIDs(int* ids);
    void SetTypes(int* types);
    void SetConnectivity(int* connectivity);
    void SetElementStarts(int* starts);
    // Face counts of the type-21 elements and node counts of their faces,
    // with the lengths of the buffers so that they can be checked.
    void SetFaceCounts(int* counts, int numCounts);
    void SetFaceNodeCounts(int* counts, int numCounts);
    void SetUserPropertyArray(int k, XJIntArray* values);
    XJIntArray* GetUserPropertyArray(int k) const;

    int GetID(int i) const { return m_piIDs[i]; }
    int GetType(int i) const { return m_piTypes ? m_piTypes[i] : m_iCommonType; }
    int GetElementStart(int i) const { return m_piElementStarts[i]; }
    int GetConnectivityEntry(int i) const { return m_piConnectivity[i]; }
    int GetUserPropertyValue(int k, int i) const;
    void SetElementStart(int i, int start) { m_piElementStarts[i] = start; }
    void SetConnectivityEntry(int i, int value) { m_piConnectivity[i] = value; }
    void SetUserPropertyValue(int k, int i, int value);
    bool SetConsecutiveIDs(int first);
    bool IsValid() const;

    int m_iNodeRecordIndex;
    bool m_bMergeNodes;
    bool m_bConnectivityIDs;
    int* m_piIDs;
    int* m_piTypes;
    int m_iCommonType;
    XJIntArray* m_apUserProperties[kMaxUserProperties];
    int m_iNumUserProperties;
    int* m_piConnectivity;
    int* m_piElementStarts;
    int m_iNumElements;
    int m_iConnectivityLength;
    int* m_piFaceCounts;
    int m_iNumFaceCounts;
    int* m_piFaceNodeCounts;
    int m_iNumFaceNodeCounts;

  private:
    void FreeAll();
    void ReleaseShared(const XJFRElements& other);
};

class XJFRGeometry
{
  public:
    XJFRGeometry() {}
    XJFRGeometry(const XJFRGeometry&) = delete;
    XJFRGeometry& operator=(const XJFRGeometry&) = delete;

    XJFRList<XJFRElements> m_apElements;
    XJFRList<XJFRNodes> m_apNodes;
};

// ---------------------------------------------------------------------------
// Result records: one block per element record (per node record for node
// results and displacements).

class XJFRResultBlock
{
  public:
    XJFRResultBlock() : m_iNumItems(0), m_iNumComponents(0), m_pfValues(nullptr) {}
    ~XJFRResultBlock() { delete[] m_pfValues; }
    XJFRResultBlock(const XJFRResultBlock&) = delete;
    XJFRResultBlock& operator=(const XJFRResultBlock&) = delete;

    bool Allocate(int numItems, int numComponents, bool fillUndefined);
    void SetValues(float* values);

    int m_iNumItems;
    int m_iNumComponents;
    float* m_pfValues;
};

class XJFRResults
{
  public:
    XJFRList<XJFRResultBlock> m_apBlocks;
};

class XJFRDisplacementBlock
{
  public:
    XJFRDisplacementBlock() : m_iNumItems(0), m_bAbsolute(false), m_pfVectors(nullptr) {}
    ~XJFRDisplacementBlock() { delete[] m_pfVectors; }
    XJFRDisplacementBlock(const XJFRDisplacementBlock&) = delete;
    XJFRDisplacementBlock& operator=(const XJFRDisplacementBlock&) = delete;

    bool Allocate(int numItems);
    void SetVectors(float* vectors);

    int m_iNumItems;
    bool m_bAbsolute; // the vectors are positions
    float* m_pfVectors;
};

class XJFRDisplacements
{
  public:
    XJFRList<XJFRDisplacementBlock> m_apBlocks;
};

class XJFRVisibilityBlock
{
  public:
    XJFRVisibilityBlock() : m_iNumItems(0), m_puFlags(nullptr) {}
    ~XJFRVisibilityBlock() { delete[] m_puFlags; }
    XJFRVisibilityBlock(const XJFRVisibilityBlock&) = delete;
    XJFRVisibilityBlock& operator=(const XJFRVisibilityBlock&) = delete;

    bool Allocate(int numItems);
    void SetFlags(uint8_t* flags);

    int m_iNumItems;
    uint8_t* m_puFlags;
};

class XJFRVisibility
{
  public:
    XJFRList<XJFRVisibilityBlock> m_apBlocks;
};

// ---------------------------------------------------------------------------
// Query answers of a reader.

class XJFRDataValue
{
  public:
    XJFRDataValue();
    void AddValue(float value) { m_afValues.SetGrow(m_afValues.GetNumItems(), value); }
    // Exactly three values.
    void SetVector(float x, float y, float z);
    // The first value, FLT_MAX without one.
    float GetScalar() const;
    // False with fewer than three values.
    bool GetVector(float* xyz) const;

    int m_iStateID;
    int m_iResultID;
    int m_iUnused1;
    int m_iUnused2;
    int m_iBlock;
    int m_iItem; // ID or index
    uint8_t m_uSubIndex;
    XJFloatArray m_afValues;
};

class XJFRDataValueCollection : public XJErrorBase
{
  public:
    enum
    {
        kKeyResultID = 0,
        kKeyStateID = 1,
        kKeyBlock = 2,
        kKeyItem = 3
    };
    XJFRDataValueCollection() {}
    XJFRDataValueCollection(const XJFRDataValueCollection&) = delete;
    XJFRDataValueCollection& operator=(const XJFRDataValueCollection&) = delete;

    // Appends a copy; its position or -1.
    int AddValue(const XJFRDataValue& value);
    void Clear() { m_apValues.RemoveFrom(0); }
    int GetNumValues() const { return m_apValues.GetNumItems(); }
    const XJFRDataValue* GetValue(int i) const { return m_apValues[i]; }
    bool SortValues(int keyKind);
    // -1 is a wildcard in at most one of the four keys (the matches then
    // come sorted by it); sub-index 255 matches every record.
    bool GetValues(int resultID, int stateID, int block, int item, uint8_t subIndex,
                   XJFloatArray* values, XJIntArray* keys = nullptr);

  private:
    XJFRList<XJFRDataValue> m_apValues;
};

// ---------------------------------------------------------------------------
// The abstract reader

class XJFEMReaderInfo
{
  public:
    XJFEMReaderInfo()
        : m_bFlag1(false), m_bFlag2(false), m_bFlag3(false), m_bAnswersQueries(false),
          m_bFlag5(false), m_bFlag6(false), m_bElementNodeResults(false),
          m_bElementFaceResults(false), m_bElementFaceNodeResults(false), m_iNumber1(0),
          m_iNumber2(0)
    {
    }

    XJString m_sName;
    XJString m_sShortName;
    XJString m_sDescription;
    XJString m_sFileFilter;
    bool m_bFlag1;
    bool m_bFlag2;
    bool m_bFlag3;
    bool m_bAnswersQueries;
    bool m_bFlag5;
    bool m_bFlag6;
    bool m_bElementNodeResults;
    bool m_bElementFaceResults;
    bool m_bElementFaceNodeResults;
    int m_iNumber1;
    int m_iNumber2;
};

class XJFEMReader : public XJErrorBase
{
  public:
    XJFEMReader();
    ~XJFEMReader() override;
    XJFEMReader(const XJFEMReader&) = delete;
    XJFEMReader& operator=(const XJFEMReader&) = delete;

    // A new, unopened reader of the same class, owned by the caller.
    virtual XJFEMReader* CreateInstance() = 0;
    virtual bool IsKnownDatabaseType(const XJStringArray& fileNames);
    virtual bool GetReaderInfo(XJFEMReaderInfo* info);
    virtual bool Init(const XJStringArray& fileNames, XJProgress* progress);
    virtual bool InitWithFileType(const XJStringArray& fileNames, int fileType,
                                  XJProgress* progress);
    // Must succeed on a reader that is not open.
    virtual bool Close();
    virtual bool GetMetaData(XJFRMetaData* metaData, XJProgress* progress);
    virtual bool GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                             XJProgress* progress);
    virtual bool GetResults(const XJFRResultRequest& request, XJFRResults* results,
                            XJProgress* progress);
    virtual bool GetDisplacements(const XJFRResultRequest& request,
                                  XJFRDisplacements* displacements, XJProgress* progress);
    virtual bool GetVisibility(const XJFRResultRequest& request, XJFRVisibility* visibility,
                               XJProgress* progress);
    virtual bool GetTransformations(const XJFRResultRequest& request, XJMatrix4Array* matrices,
                                    XJProgress* progress);
    virtual bool GetSet(int setID, XJFRSet* set, XJProgress* progress);
    virtual bool QueryResult(const XJFRQueryRequest& request, XJFRDataValueCollection* values,
                             XJProgress* progress);
    virtual bool GetProperties(XJPropertyGroupAPI* properties);
    virtual void PostInfoMessage(const XJString& text);
    virtual void PostDebugMessage(const XJString& text);
    virtual int GetReaderLevel() { return 1; }
    // After the operations above, so that it moves none of their slots.
    virtual void PostWarningMessage(const XJString& text);
    // Appends every file the open reader reads, or will read when a state
    // is loaded: the files it was opened with, the members of a family, the
    // files a deck includes, the files a run lists. False, appending
    // nothing, from a reader that cannot tell; its database's file names
    // then stand for what it reads.
    virtual bool GetReadFileNames(XJStringArray* fileNames) const;
    // Whether the open reader would take a file of that name (a path) as a
    // member of its family the next time it is opened, whether or not the
    // file is there now: a numbered family reads the next number, a folder
    // of files the next file. False from a reader without a family.
    virtual bool IsFamilyMemberName(const XJString& fileName) const;

    void SetInterface(XJDataFEMInterface* dataInterface) { m_pInterface = dataInterface; }
    XJDataFEMInterface* GetInterface() const { return m_pInterface; }
    void SetDebug(bool on) { m_bDebug = on; }
    bool GetDebug() const { return m_bDebug; }

  private:
    XJDataFEMInterface* m_pInterface; // not owned
    bool m_bDebug;
};

#endif
