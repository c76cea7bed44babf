// The "*NODES" block: node positions (three floats each) with optional
// integer IDs. Element and face-set blocks name it by its block ID; the XJF
// data interface asks it for positions, IDs and the index of a node ID.
#ifndef XJOXJFNODEBLOCK_H
#define XJOXJFNODEBLOCK_H

#include "XJOArray.h"
#include "XJOVectorArrays.h"
#include "XJOXJFBlocks.h"

#include <memory>

class XJFNodeBlock : public XJFBlock
{
  public:
    XJFNodeBlock(XJFParser* pParser, int id);
    ~XJFNodeBlock() override;

    XJString GetInfoText() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_positions.GetNumItems(); }
    void ClearData() override;

    const XJVectorArray& GetNodes() const { return m_positions; }
    XJVectorArray& GetNodes() { return m_positions; }
    const XJIntArray& GetNodeIDs() const { return m_ids; }
    XJIntArray& GetNodeIDs() { return m_ids; }
    bool HasIDs() const;
    // Index of the node with that ID, or -1; without IDs the ID is the index.
    int GetNodeIndex(int id) const;
    // GetNodeIndex over a whole array, in place: answers the place of the
    // first ID without an index below limit (that one and later ones left
    // as they were), or -1 when every ID has one. With marks, each index
    // found sets marks[index] to 0 on the way.
    int IDsToIndices(int* ids, int count, int limit, int* marks = nullptr) const;
    // The count the parse pass found (data lines or header record).
    int GetNumNodesInFile() const { return m_iNumNodes; }

    bool SetNodes(const float* pXYZ, int count, const int* pIDs);
    bool SetNodes(const XJVectorArray& positions, const XJIntArray* pIDs);
    // Room for numNodes nodes (and IDs) for AddNode, which never grows.
    bool Allocate(int numNodes, bool withIDs);
    bool AddNode(const XJVector& position, int id);

  private:
    bool m_bWithIDs;
    int m_iNumNodes;
    XJVectorArray m_positions;
    XJIntArray m_ids;
    std::unique_ptr<XJIntArrayLookup> m_pIDLookup;
    // Read IDs that run first, first + 1, ...: an ID's index is then found
    // without a search.
    bool m_bConsecutiveIDs;
    int m_iFirstID;
};

#endif
