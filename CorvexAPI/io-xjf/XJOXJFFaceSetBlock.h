// The "*INDEXEDFACESET" block: a surface part as polygons over the nodes of
// a node block, each polygon a list of node references with an optional
// polygon ID. A file marks the last reference of every polygon by writing it
// negated; in memory all references are plain, zero-based node indices or
// node IDs as the node mapping says.
#ifndef XJOXJFFACESETBLOCK_H
#define XJOXJFFACESETBLOCK_H

#include "XJOArray.h"
#include "XJOXJFBlocks.h"

#include <cstdint>

class XJCorvexAPIInstance;
class XJIFS;
class XJPartIFS;
class XJVectorArray;

class XJFIndexedFaceSetBlock : public XJFBlock
{
  public:
    enum
    {
        kMapNodeIndices = 0,
        kMapNodeIDs = 1,
        kMapAutomatic = 255
    };

    XJFIndexedFaceSetBlock(XJFParser* pParser, int id);
    ~XJFIndexedFaceSetBlock() override;

    XJString GetInfoText() override;
    // The node block is checked when the data are read.
    bool ResolveReferences() override { return true; }
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_polygonStart.GetNumItems(); }
    void ClearData() override;

    // A new face set owned by the caller (reads the block first), or null.
    XJPartIFS* GetIFS();

    bool SetPolygons(const int* pNodeRefs, int numNodeRefs, const int* pStarts, int numPolygons);
    void SetNodeIndices(const XJIntArray& refs) { m_nodeIndices = refs; }
    void SetPolygonStartIndices(const XJIntArray& starts) { m_polygonStart = starts; }
    void SetPolygonIDs(const XJIntArray& ids) { m_polygonIDs = ids; }
    const XJIntArray& GetNodeIndices() const { return m_nodeIndices; }
    const XJIntArray& GetPolygonStartIndices() const { return m_polygonStart; }
    const XJIntArray& GetPolygonIDs() const { return m_polygonIDs; }
    int GetNumPolygons() const { return m_polygonStart.GetNumItems(); }
    int GetNumNodeRefs() const { return m_nodeIndices.GetNumItems(); }
    // The counts the parse pass found.
    int GetNumPolygonsInFile() const { return m_iNumPolygons; }
    int GetNumNodeRefsInFile() const { return m_iNumNodeRefs; }
    bool HasIDs() const { return m_bWithIDs; }

    // Room for AddPolygon, which never grows the arrays.
    bool Allocate(int numPolygons, int numNodeRefs, bool withIDs);
    bool AddPolygon(const int* pNodeRefs, int count, int polygonID);

    void SetName(const XJString& name) { m_sName = name; }
    // The name, or the description while the name is empty.
    XJString GetName() const { return m_sName.IsEmpty() ? m_sDescription : m_sName; }
    const XJString& GetDescription() const { return m_sDescription; }
    void SetNodeBlockID(int id) { m_iNodeBlockID = id; }
    int GetNodeBlockID() const { return m_iNodeBlockID; }
    void SetPartID(int id) { m_iPartID = id; }
    int GetPartID() const { return m_iPartID; }
    void SetNodeMapping(uint8_t mapping) { m_uNodeMapping = mapping; }
    uint8_t GetNodeMapping() const { return m_uNodeMapping; }
    void SetColor(float red, float green, float blue);
    const float* GetColor() const { return m_bHasColor ? m_color : nullptr; }

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    // Whether the references are one-based indices in a file.
    bool ReferencesAreIndices() const;
    void FreeData();

    XJString m_sName;
    XJString m_sDescription;
    int m_iPartID;
    int m_iNodeBlockID;
    float m_color[3];
    bool m_bHasColor;
    XJIntArray m_nodeIndices;
    XJIntArray m_polygonStart;
    XJIntArray m_polygonIDs;
    bool m_bWithIDs;
    int m_iNumPolygons;
    int m_iNumNodeRefs;
    uint8_t m_uNodeMapping;
};

// Writes a face set and its node positions as an XJF file for inspection:
// node block 1, face-set block 1 over it and a geometry block with one step.
// A file that cannot be written completely is deleted.
bool XJIFSExportXJF(const XJIFS& ifs, XJCorvexAPIInstance* pInstance, const XJString& fileName,
                    const XJVectorArray* pCoordinates, bool binary);

#endif
