// Indexed face sets: one flat list of node indices cut into polygons of 1 to
// 255 nodes (points, lines and faces in one set), with optional per-polygon
// IDs and face numbers and per-element flags (XJIFS); and a display part's
// handle on one (XJPartIFS), which adds a serial number that changes with
// the surface and the cached node and edge types that edge drawing needs.
//
// A uniform face set (every polygon 1, 2, 3 or 4 nodes) carries no
// per-polygon start or count arrays at all; a mixed one carries both.
// Builders size a face set once (Allocate) and then append without any
// capacity test; only the Grow operations grow.
//
// Queries do not test their index arguments.
#ifndef XJOIFS_H
#define XJOIFS_H

#include "XJODisplayNodes.h"
#include "XJORef.h"
#include "XJOTemplateArray.h"

#include <atomic>
#include <cfloat>

class XJColorLegend;
class XJDataFEMElements;
class XJDrawContext;
class XJIFS;

typedef XJOArray<const XJIFS*, const XJIFS*> XJIFSConstPArray;

// The part of a pick ray that face-set picking reads.
struct XJIFSPickRay
{
    XJVector rayPoint;
    XJVector rayVector;
    float rayRadius;               // growth of the pick radius per unit distance
    unsigned char polygonStateMask; // polygons whose state shares a bit are skipped
    float pointRadius;             // base radius for 1-node polygons
    float lineRadius;              // base radius for 2-node polygons
    float minDistance;             // above 2.99e38: none
    float maxDistance;             // above 2.99e38: none

    XJIFSPickRay()
        : rayPoint(0.0f, 0.0f, 0.0f), rayVector(0.0f, 0.0f, 0.0f), rayRadius(0.0f),
          polygonStateMask(0), pointRadius(0.0f), lineRadius(0.0f), minDistance(FLT_MAX),
          maxDistance(FLT_MAX)
    {
    }
};

// One hit of a face-set pick.
struct XJIFSPickHit
{
    int elementIndex; // the polygon ID (for element faces the element index), -1 without IDs
    int nodeIndex;    // the polygon's node nearest to the hit point
    int nodeID;       // its node ID, -1 without IDs
    int polygonIndex;
    int edgePosition; // list position of the first corner of the nearest edge
    XJVector hitPoint;
    float distance;
};

// The nearest hits of one pick: all at the same, smallest distance.
typedef XJOArray<XJIFSPickHit> XJIFSPickHitArray;

// ---------------------------------------------------------------------------
class XJIFS : public XJRefCountClass
{
public:
    enum
    {
        kMixed = 255,
        kNoFace = 255
    };

    XJIFS();
    XJIFS(const XJIFS& other);
    ~XJIFS() override;
    XJIFS& operator=(const XJIFS&) = delete;

    // -- building ------------------------------------------------------------
    bool Allocate(int numPolygons, int numPolygonNodes, bool withIDs, int numItems,
                  bool withFaceNumbers, bool uniform, bool setPolygonCount);
    // No capacity tests: Allocate must have made room.
    bool AddPolygon(const int* nodes, unsigned char count, int id);
    bool AddElementPolygon(const int* elementNodes, const unsigned char* localNodes,
                           unsigned char count, int id, unsigned char faceNumber);
    bool AddCleanPolygon(bool removeRepeated, bool keepCollapsed, const int* nodes,
                         unsigned char count, int id);
    // Repeated ring neighbours (last and first included) dropped; refused
    // when one node is left, or two of more. kept (count bytes, may be
    // null) gets 1 for each position that stays.
    bool AddPolygonCompact(const int* nodes, unsigned char count, int id, unsigned char* kept);
    // Grows every array as needed.
    bool AddGrowPolygon(const int* nodes, unsigned char count, int id);
    bool AddPolygons(const XJPolygon* polygons, int count);
    bool AddPolygon(const XJPolygon& polygon) { return AddPolygons(&polygon, 1); }
    bool ReallocGrow(int numPolygons);
    void Clear();
    bool Copy(const XJIFS& other);

    // -- queries -------------------------------------------------------------
    int GetNumPolygons() const { return m_iNumPolygons; }
    void SetNumPolygons(int n) { m_iNumPolygons = n; }
    int GetNumPolygonNodes() const { return m_polygonNodeIndices.GetNumItems(); }
    XJIntArray& GetPolygonNodeIndices() { return m_polygonNodeIndices; }
    const XJIntArray& GetPolygonNodeIndices() const { return m_polygonNodeIndices; }
    bool SetPolygonNodeIndices(const XJIntArray& indices);

    XJIntArray* GetPolygonStartIndices() { return m_pStartIndices; }
    const XJIntArray* GetPolygonStartIndices() const { return m_pStartIndices; }
    // Takes ownership; the number of polygons becomes its length.
    void SetPolygonStartIndices(XJIntArray* starts);
    unsigned char* GetPolygonNodeCounts() { return m_pNodeCounts ? m_pNodeCounts->GetData() : nullptr; }
    const unsigned char* GetPolygonNodeCounts() const
    {
        return m_pNodeCounts ? m_pNodeCounts->GetData() : nullptr;
    }
    XJUbyteArray* GetPolygonNodeCountArray() { return m_pNodeCounts; }
    const XJUbyteArray* GetPolygonNodeCountArray() const { return m_pNodeCounts; }

    int GetPolygonStart(int i) const
    {
        if (m_pStartIndices)
            return (*m_pStartIndices)[i];
        return (m_iNumNodesPerPolygon >= 1 && m_iNumNodesPerPolygon <= 4) ? i * m_iNumNodesPerPolygon : 0;
    }
    // Node count of polygon i.
    int GetPolygonNodeCount(int i) const
    {
        return m_pNodeCounts ? int((*m_pNodeCounts)[i]) : m_iNumNodesPerPolygon;
    }
    int* GetPolygonNodes(int i) { return m_polygonNodeIndices.GetData() + GetPolygonStart(i); }
    const int* GetPolygonNodes(int i) const
    {
        return m_polygonNodeIndices.GetData() + GetPolygonStart(i);
    }

    // 1..4 uniform, 255 mixed, 0 not yet determined.
    int GetNumNodesPerPolygon() const { return m_iNumNodesPerPolygon; }
    void SetNumNodesPerPolygon(int n) { m_iNumNodesPerPolygon = n; }
    bool IsUniform() const { return m_iNumNodesPerPolygon >= 1 && m_iNumNodesPerPolygon <= 4; }
    bool ComputeNumNodesPerPolygon();
    bool UpdateNumNodesPerPolygon()
    {
        return m_iNumNodesPerPolygon != 0 || ComputeNumNodesPerPolygon();
    }
    bool ComputeStartIndices();
    bool ComputePolygonNodeCounts();

    XJIntArray* GetPolygonIDArray() { return m_pPolygonIDs; }
    const XJIntArray* GetPolygonIDArray() const { return m_pPolygonIDs; }
    // Takes ownership.
    void SetPolygonIDArray(XJIntArray* ids);
    int GetPolygonID(int i) const { return m_pPolygonIDs ? (*m_pPolygonIDs)[i] : -1; }
    unsigned char* GetFaceNumbers() { return m_pFaceNumbers ? m_pFaceNumbers->GetData() : nullptr; }
    const unsigned char* GetFaceNumbers() const
    {
        return m_pFaceNumbers ? m_pFaceNumbers->GetData() : nullptr;
    }
    // 0..255, -1 without face numbers.
    int GetFaceNumber(int i) const { return m_pFaceNumbers ? int((*m_pFaceNumbers)[i]) : -1; }
    int GetNumItemFlags() const { return m_pItemFlags ? m_pItemFlags->GetNumItems() : 0; }
    unsigned char* GetItemFlags() { return m_pItemFlags ? m_pItemFlags->GetData() : nullptr; }
    const unsigned char* GetItemFlags() const
    {
        return m_pItemFlags ? m_pItemFlags->GetData() : nullptr;
    }
    unsigned char GetItemFlag(int i) const { return (*m_pItemFlags)[i]; }
    // Takes over the buffer (made with new[]).
    bool SetItemFlags(unsigned char* flags, int count);

    // The face set's structure as its readers take it for granted: room in
    // every per-polygon array, each polygon's nodes inside the node list,
    // type ranges that fit, and with numNodes >= 0 every node index below
    // it. Tests and fuzz targets call it after each operation.
    bool IsValid(int numNodes = -1) const;

    bool GetPolygon(int i, XJPolygon& polygon) const;
    int FindPolygonOfPosition(int position) const;
    bool ComputeUsedNodesBoundingBox(const XJNodes& nodes, XJBoundingBox& box) const;
    bool IncludePolygonInBox(int i, const XJNodes& nodes, XJBoundingBox& box) const;

    // -- normals -------------------------------------------------------------
    // creaseAngle in radians; above 2.99e38 means 60 degrees.
    bool ComputeNormals(XJDisplayNodes* nodes, bool elementFaceNormals,
                        const XJDataFEMElements* elements, float creaseAngle) const;

    // -- interior polygons ---------------------------------------------------
    bool RemoveInteriorPolygons();
    int GetPolygonHash(int i, int numBuckets) const;
    bool IsSamePolygon(int i, int j) const;

    // -- picking -------------------------------------------------------------
    // Fills hits with the nearest hits; true when any was found.
    bool Pick(const XJIFSPickRay& ray, const XJDisplayNodes* nodes,
              const unsigned char* polygonStates, XJIFSPickHitArray& hits) const;

    // -- editing -------------------------------------------------------------
    bool ReplacePolygon(int i, const XJPolygon& polygon);
    bool RemovePolygon(int i);
    bool RemovePolygons(int first, int count);
    bool RemoveDegeneratePolygons(bool removeRepeated);
    int CountPolygonsBySize(XJIntArray& histogram) const;

    // -- ordering ------------------------------------------------------------
    // kind 1, 2, 3, 4 or 255 (more than 4 nodes).
    bool HasTypeRanges() const;
    bool GetTypeRange(int kind, int* first, int* count) const;
    void ClearTypeRanges();
    bool FindContiguousTypeRange(int kind, int* first, int* count) const;
    bool ComputeTypeRanges(bool sortWhenNeeded);
    bool SortPolygonsByType();
    bool ReorderPolygons(const XJIntArray& order);
    const XJIntArray* GetTypeRangeStarts() const { return m_pTypeRangeStarts; }
    const XJIntArray* GetTypeRangeCounts() const { return m_pTypeRangeCounts; }

    // -- immediate-mode drawing ------------------------------------------------
    // view: whose byte-normals flag decides how normals are sent; states:
    // one byte per polygon, null for none.
    void Draw(XJDrawContext& dc, const XJDrawContext& view, const XJDisplayNodes& nodes,
              bool skipLines, bool smooth, bool textured, const XJUbyteArray* states) const;
    // mapping: 1 a colour per polygon, 2 per node, 3 per polygon corner.
    void DrawFringes(XJDrawContext& dc, const XJDrawContext& view, XJColorLegend& legend,
                     const XJDisplayNodes& nodes, const unsigned short* colourIndices,
                     int mapping, unsigned char alpha, bool skipLines, bool smooth,
                     const XJUbyteArray* states) const;
    // Lit, with the given texture coordinates (two shorts each): one per
    // polygon, or with perNode one per node. Normals as in smooth drawing.
    void DrawWithTexCoords(XJDrawContext& dc, const XJDisplayNodes& nodes, const short* texCoords,
                           bool perNode) const;

    // -- merging -------------------------------------------------------------
    bool AppendFaceSet(const XJIFS& other, int nodeOffset);
    bool AppendFaceSets(const XJIFSConstPArray& faceSets, const XJIntArray& nodeOffsets);
    // in and out may be the same object.
    bool RemoveUnusedNodes(const XJNodes& in, XJNodes& out);

private:
    void DeleteArrays();
    // Creates start indices and node counts (with entries for the polygons
    // held) when the face set has neither, or the one that is missing.
    bool MakeMixed(int reserve, const char* function);
    // Per-polygon arrays cut to the number of polygons.
    void CutPolygonArrays();
    void AppendPolygonsOf(const XJIFS& other, int nodeOffset);
    bool AppendPolygon(const int* nodes, unsigned char count, int id, unsigned char face);

    int m_iNumPolygons;
    XJIntArray m_polygonNodeIndices;
    int m_iNumNodesPerPolygon;
    XJIntArray* m_pStartIndices;
    XJUbyteArray* m_pNodeCounts;
    XJIntArray* m_pTypeRangeStarts;
    XJIntArray* m_pTypeRangeCounts;
    XJIntArray* m_pPolygonIDs;
    XJUbyteArray* m_pFaceNumbers;
    XJUbyteArray* m_pItemFlags;
};

// ---------------------------------------------------------------------------
// A display part's handle on a (possibly shared) face set. The reference
// count flag is the edge-type mark: cleared means out of date.
class XJPartIFS : public XJRefCountClass
{
public:
    // Null, with the allocation failure noted, when memory runs short. Engine code makes
    // its face sets here: the constructors cannot answer a failure, and
    // leave GetIFS() null instead.
    static XJPartIFS* Create();
    // A copy with a face set of its own, or null as above.
    static XJPartIFS* Create(const XJPartIFS& other);

    XJPartIFS();
    // Copies the other's face set into one of its own.
    XJPartIFS(const XJPartIFS& other);
    ~XJPartIFS() override;
    XJPartIFS& operator=(const XJPartIFS&) = delete;

    void VirtualHook() override
    {
        if (m_pIFS)
            m_pIFS->VirtualHook();
    }

    XJIFS* GetIFS() { return m_pIFS.Get(); }
    const XJIFS* GetIFS() const { return m_pIFS.Get(); }
    void SetIFS(XJIFS* ifs);
    bool Copy(const XJPartIFS& other, bool share);
    bool Allocate(int numPolygons, int numPolygonNodes, bool withIDs, int numItems,
                  bool withFaceNumbers, bool uniform, bool setPolygonCount);
    void Clear();

    int GetSerialNumber() const { return m_iSerialNumber; }
    void Touch();

    void SetEdgeTypesOutOfDate(bool outOfDate) { SetFlag(!outOfDate); }
    bool AreEdgeTypesOutOfDate() const { return !GetFlag(); }
    unsigned char* GetNodeTypes() { return m_pNodeTypes ? m_pNodeTypes->GetData() : nullptr; }
    const unsigned char* GetNodeTypes() const
    {
        return m_pNodeTypes ? m_pNodeTypes->GetData() : nullptr;
    }
    unsigned char* GetEdgeTypes() { return m_pEdgeTypes ? m_pEdgeTypes->GetData() : nullptr; }
    const unsigned char* GetEdgeTypes() const
    {
        return m_pEdgeTypes ? m_pEdgeTypes->GetData() : nullptr;
    }
    int GetNumNodeTypes() const { return m_pNodeTypes ? m_pNodeTypes->GetNumItems() : 0; }
    int GetNumEdgeTypes() const { return m_pEdgeTypes ? m_pEdgeTypes->GetNumItems() : 0; }

    // -- edge and node classification ------------------------------------------
    bool UpdateEdgeTypes(XJDisplayNodes* nodes, const XJUbyteArray* polygonFlags,
                         unsigned char mask, float creaseAngle);
    bool UpdateEdgeTypesQuadElementsOnly(XJDisplayNodes* nodes, float creaseAngle);
    bool ComputeNodeTypes(XJDisplayNodes* nodes);
    bool ComputeEdgeTypes(const XJNormals* polygonNormals, const XJUbyteArray* polygonFlags,
                          unsigned char mask, float creaseAngle);
    bool ComputeEdgeTypesQuadElementsOnly(const XJNormals* polygonNormals, float creaseAngle);
    bool GetEdges(XJIntArray& out, unsigned char mask) const;

    // -- forwarders to the face set (serial number and mark unchanged) ---------
    int GetNumPolygons() const { return m_pIFS->GetNumPolygons(); }
    void SetNumPolygons(int n) { m_pIFS->SetNumPolygons(n); }
    int GetNumPolygonNodes() const { return m_pIFS->GetNumPolygonNodes(); }
    XJIntArray& GetPolygonNodeIndices() { return m_pIFS->GetPolygonNodeIndices(); }
    const XJIntArray& GetPolygonNodeIndices() const { return m_pIFS->GetPolygonNodeIndices(); }
    bool SetPolygonNodeIndices(const XJIntArray& indices) { return m_pIFS->SetPolygonNodeIndices(indices); }
    XJIntArray* GetPolygonStartIndices() { return m_pIFS->GetPolygonStartIndices(); }
    const XJIntArray* GetPolygonStartIndices() const { return m_pIFS->GetPolygonStartIndices(); }
    void SetPolygonStartIndices(XJIntArray* starts) { m_pIFS->SetPolygonStartIndices(starts); }
    int GetPolygonStart(int i) const { return m_pIFS->GetPolygonStart(i); }
    int GetPolygonNodeCount(int i) const { return m_pIFS->GetPolygonNodeCount(i); }
    int* GetPolygonNodes(int i) { return m_pIFS->GetPolygonNodes(i); }
    const int* GetPolygonNodes(int i) const { return m_pIFS->GetPolygonNodes(i); }
    unsigned char* GetPolygonNodeCounts() { return m_pIFS->GetPolygonNodeCounts(); }
    const unsigned char* GetPolygonNodeCounts() const { return m_pIFS->GetPolygonNodeCounts(); }
    XJIntArray* GetPolygonIDArray() { return m_pIFS->GetPolygonIDArray(); }
    const XJIntArray* GetPolygonIDArray() const { return m_pIFS->GetPolygonIDArray(); }
    void SetPolygonIDArray(XJIntArray* ids) { m_pIFS->SetPolygonIDArray(ids); }
    int GetPolygonID(int i) const { return m_pIFS->GetPolygonID(i); }
    unsigned char* GetFaceNumbers() { return m_pIFS->GetFaceNumbers(); }
    const unsigned char* GetFaceNumbers() const { return m_pIFS->GetFaceNumbers(); }
    int GetFaceNumber(int i) const { return m_pIFS->GetFaceNumber(i); }
    int GetNumItemFlags() const { return m_pIFS->GetNumItemFlags(); }
    unsigned char* GetItemFlags() { return m_pIFS->GetItemFlags(); }
    const unsigned char* GetItemFlags() const { return m_pIFS->GetItemFlags(); }
    unsigned char GetItemFlag(int i) const { return m_pIFS->GetItemFlag(i); }
    bool SetItemFlags(unsigned char* flags, int count) { return m_pIFS->SetItemFlags(flags, count); }
    int GetNumNodesPerPolygon() const { return m_pIFS->GetNumNodesPerPolygon(); }
    void SetNumNodesPerPolygon(int n) { m_pIFS->SetNumNodesPerPolygon(n); }
    bool ComputeNumNodesPerPolygon() { return m_pIFS->ComputeNumNodesPerPolygon(); }
    bool ComputeStartIndices() { return m_pIFS->ComputeStartIndices(); }
    bool ComputePolygonNodeCounts() { return m_pIFS->ComputePolygonNodeCounts(); }
    bool ComputeUsedNodesBoundingBox(const XJNodes& nodes, XJBoundingBox& box) const
    {
        return m_pIFS->ComputeUsedNodesBoundingBox(nodes, box);
    }
    bool GetPolygon(int i, XJPolygon& polygon) const { return m_pIFS->GetPolygon(i, polygon); }
    int FindPolygonOfPosition(int position) const { return m_pIFS->FindPolygonOfPosition(position); }
    bool AddPolygon(const int* nodes, unsigned char count, int id)
    {
        return m_pIFS->AddPolygon(nodes, count, id);
    }
    bool AddElementPolygon(const int* elementNodes, const unsigned char* localNodes,
                           unsigned char count, int id, unsigned char faceNumber)
    {
        return m_pIFS->AddElementPolygon(elementNodes, localNodes, count, id, faceNumber);
    }
    bool AddCleanPolygon(bool removeRepeated, bool keepCollapsed, const int* nodes,
                         unsigned char count, int id)
    {
        return m_pIFS->AddCleanPolygon(removeRepeated, keepCollapsed, nodes, count, id);
    }
    bool AddGrowPolygon(const int* nodes, unsigned char count, int id)
    {
        return m_pIFS->AddGrowPolygon(nodes, count, id);
    }
    bool ComputeNormals(XJDisplayNodes* nodes, bool elementFaceNormals,
                        const XJDataFEMElements* elements, float creaseAngle) const
    {
        return m_pIFS->ComputeNormals(nodes, elementFaceNormals, elements, creaseAngle);
    }
    bool RemoveInteriorPolygons() { return m_pIFS->RemoveInteriorPolygons(); }
    bool Pick(const XJIFSPickRay& ray, const XJDisplayNodes* nodes,
              const unsigned char* polygonStates, XJIFSPickHitArray& hits) const
    {
        return m_pIFS->Pick(ray, nodes, polygonStates, hits);
    }
    bool RemoveDegeneratePolygons(bool removeRepeated)
    {
        return m_pIFS->RemoveDegeneratePolygons(removeRepeated);
    }
    bool HasTypeRanges() const { return m_pIFS->HasTypeRanges(); }
    bool GetTypeRange(int kind, int* first, int* count) const
    {
        return m_pIFS->GetTypeRange(kind, first, count);
    }
    bool ComputeTypeRanges(bool sortWhenNeeded) { return m_pIFS->ComputeTypeRanges(sortWhenNeeded); }
    bool SortPolygonsByType() { return m_pIFS->SortPolygonsByType(); }
    bool RemoveUnusedNodes(const XJNodes& in, XJNodes& out)
    {
        return m_pIFS->RemoveUnusedNodes(in, out);
    }

    // -- editing that keeps the cached edge types in step ----------------------
    bool ReplacePolygon(int i, const XJPolygon& polygon);
    bool RemovePolygon(int i);
    // Removed from the last polygon of the run to the first.
    bool RemovePolygons(int first, int count);
    int CountPolygonsBySize(XJIntArray& histogram) const
    {
        return m_pIFS->CountPolygonsBySize(histogram);
    }
    bool AddPolygons(const XJPolygon* polygons, int count);
    bool AddPolygon(const XJPolygon& polygon) { return AddPolygons(&polygon, 1); }
    // Marks the edge types out of date and advances the serial number.
    bool AppendFaceSet(const XJPartIFS& other, int nodeOffset);
    // The mesh (or with outlineOnly the outline) lines of the edge types,
    // lifted toward the eye.
    void DrawEdges(XJDrawContext& dc, const XJNodes& nodes, bool outlineOnly) const;
    // The face set lit with given texture coordinates (XJIFS::DrawWithTexCoords).
    void DrawWithTexCoords(XJDrawContext& dc, const XJDisplayNodes& nodes, const short* texCoords,
                           bool perNode) const;

private:
    void DeleteTypes();
    static int NextSerialNumber();

    XJRef<XJIFS> m_pIFS;
    XJUbyteArray* m_pNodeTypes;
    XJUbyteArray* m_pEdgeTypes;
    int m_iSerialNumber;

    static std::atomic<int> s_serialCounter;
};

#endif
