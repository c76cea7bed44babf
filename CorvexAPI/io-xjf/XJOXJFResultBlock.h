// The "*RESULTS" block: one scalar or one vector per item of the block it is
// mapped to (nodes, elements, element nodes, element faces, element face
// nodes or polygons), optionally with item IDs. Step blocks name result
// blocks step by step; a result block itself knows no step.
#ifndef XJOXJFRESULTBLOCK_H
#define XJOXJFRESULTBLOCK_H

#include "XJOArray.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"
#include "XJOXJFBlocks.h"

#include <memory>

// Mapping codes of a result block.
enum
{
    XJF_MAP_PER_NODE = 0,
    XJF_MAP_PER_ELEMENT = 1,
    XJF_MAP_PER_FACE = 2,
    XJF_MAP_PER_ELEMENT_NODE = 3,
    XJF_MAP_PER_ELEMENT_FACE = 4,
    XJF_MAP_PER_ELEMENT_FACE_NODE = 5
};

// Mapping code -> the data model's result mapping (99: none), and the data
// model's mapping -> mapping code (-1 for one without a directive).
int XJFResultMappingFromCode(int code);
int XJFResultCodeFromMapping(int mapping);

class XJFResultBlock : public XJFBlock
{
  public:
    XJFResultBlock(XJFParser* pParser, int id);
    ~XJFResultBlock() override;

    XJString GetInfoText() override;
    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return GetNumResults(); }
    void ClearData() override;
    int GetNumResults() const
    {
        return m_iDimension == 1 ? m_values.GetNumItems() : m_vectors.GetNumItems();
    }

    int GetDimension() const { return m_iDimension; }
    int GetMapping() const { return m_iMapping; }
    // The map-to block ID when mapping is -1 or the block's own code, else -1.
    int GetMapToBlockID(int mapping) const
    {
        return mapping == -1 || mapping == m_iMapping ? m_iMapToBlockID : -1;
    }
    bool HasIDs() const;
    // Position of the item's value, or -1. Without IDs, items count from 1.
    int GetResultIndex(int id);
    const XJFloatArray& GetValues() const { return m_values; }
    const XJVectorArray& GetVectors() const { return m_vectors; }
    const XJIntArray& GetIDs() const { return m_ids; }
    // The count the parse pass found.
    int GetNumResultsInFile() const { return m_iNumResults; }

    void SetDimension(int dimension) { m_iDimension = dimension; }
    void SetMapping(int mapping) { m_iMapping = mapping; }
    void SetMapToBlockID(int id) { m_iMapToBlockID = id; }
    bool SetResults(const XJFloatArray& values, const XJIntArray* pIDs);
    bool SetResults(const XJVectorArray& vectors, const XJIntArray* pIDs);
    bool SetResults(const float* pValues, int count, const int* pIDs);
    bool Allocate(int count, bool withIDs, bool setCount);
    bool SetResult(int index, int id, float value);
    bool SetResult(int index, const XJVector& vector, int id);
    bool AddResult(int id, float value);
    bool AddResult(const XJVector& vector, int id);

  private:
    bool ParseText();
    bool ParseBinary();
    void FreeData();

    XJIntArray m_ids;
    XJFloatArray m_values;
    XJVectorArray m_vectors;
    bool m_bWithIDs;
    int m_iNumResults;
    int m_iDimension;
    int m_iMapToBlockID;
    int m_iMapping;
    std::unique_ptr<XJIntArrayLookup> m_pIDLookup;
};

#endif
