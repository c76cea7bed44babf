// The FEM geometry of one model: an ordered list of parts, each with its
// nodes, elements, optional ready face set, optional transformation, a lazily
// built element search tree and reduced versions for distant viewing.
//
// Parts are shared by reference count; the geometry keeps a plain
// back-pointer in each part it holds and clears it when it goes, so a part
// that outlives its geometry has none. Consumers decide whether to rebuild
// what they derived from a part by comparing the part's change counters
// with the values they noted; the counters only grow.
//
// These classes have no error record: failures go to the trace as
// allocation or debug errors and the operation returns false (or -1).
#ifndef XJODATAFEMGEOMETRY_H
#define XJODATAFEMGEOMETRY_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJAABBFEMPartElementsTree;
class XJCutPlane;
class XJFloatArray;
class XJIntArray;
class XJIsoSurface;
class XJIsoVolume;
class XJPart;
class XJSurfaceIntersector;
class XJUbyteArray;
class XJBoundingBox;
class XJDataFEMElements;
class XJDataFEMGeometry;
class XJDataPartScalarResult;
class XJDataPartVectorResult;
class XJDataSet;
class XJElement;
class XJMatrix4;
class XJNode;
class XJNodes;
class XJPartIFS;
class XJPartitioner;
class XJPolygon;
class XJVector;
class XJVectorArray;

// ---------------------------------------------------------------------------
// What region selection asks of a region: whether a point, or a group of
// node positions (an element or one face of it), counts as inside.
class XJRegionTest
{
  public:
    virtual ~XJRegionTest() {}
    virtual bool IsPointInside(const XJVector& point) const = 0;
    // positions[nodeIndices[k]] for k < count; the caller vouches for them.
    virtual bool AreNodesInside(const XJVector* positions, const int* nodeIndices,
                                int count) const = 0;
};

// ---------------------------------------------------------------------------
// The XJF block numbers and interface keys a reader collects before it
// creates a part.
class XJPartBlockIDs
{
  public:
    int elementBlockID;
    int polygonBlockID;
    int nodeBlockID;
    int interfaceElementKey;
    int interfaceNodeKey;

    XJPartBlockIDs() { SetUndefined(); }
    void SetUndefined()
    {
        elementBlockID = polygonBlockID = nodeBlockID = -1;
        interfaceElementKey = interfaceNodeKey = -1;
    }
};

// ---------------------------------------------------------------------------
// One item of one part, as the data interfaces and the XJFx code name it.
class XJPartItemRef
{
  public:
    XJPartKey partKey;
    XJIntPair itemKey;
    uint8_t subIndex;

    XJPartItemRef() : subIndex(255) {}
    void SetUndefined()
    {
        partKey.SetUndefined();
        itemKey.SetUndefined();
        subIndex = 255;
    }
    void Set(const XJPartKey& key, const XJIntPair& item, uint8_t sub)
    {
        partKey = key;
        itemKey = item;
        subIndex = sub;
    }
};

// ---------------------------------------------------------------------------
// A reduced version of a part; owned by its part.
class XJDataFEMPartLOD : public XJObject
{
  public:
    XJDataFEMPartLOD();
    ~XJDataFEMPartLOD() override;
    XJDataFEMPartLOD(const XJDataFEMPartLOD&) = delete;
    XJDataFEMPartLOD& operator=(const XJDataFEMPartLOD&) = delete;

    XJNodes* GetNodes() { return m_pNodes.Get(); }
    const XJNodes* GetNodes() const { return m_pNodes.Get(); }
    void SetNodes(XJNodes* nodes);
    int GetNumNodes() const;
    XJPartIFS* GetIFS() { return m_pIFS.Get(); }
    const XJPartIFS* GetIFS() const { return m_pIFS.Get(); }
    void SetIFS(XJPartIFS* ifs);
    int GetNumPolygons() const;
    float GetDistance() const { return m_fDistance; }
    void SetDistance(float distance) { m_fDistance = distance; }

  private:
    XJRef<XJNodes> m_pNodes;
    XJRef<XJPartIFS> m_pIFS;
    float m_fDistance;
};

class XJDataFEMPartLODArray : public XJAEX<XJDataFEMPartLOD*, XJANRC<XJDataFEMPartLOD*>, XJADP,
                                           XJANP<XJDataFEMPartLOD*, XJADP>>
{
};

// ---------------------------------------------------------------------------
class XJDataFEMPart : public XJRefCountClass
{
  public:
    XJDataFEMPart();
    ~XJDataFEMPart() override;
    XJDataFEMPart(const XJDataFEMPart&) = delete;
    XJDataFEMPart& operator=(const XJDataFEMPart&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    XJDataFEMGeometry* GetGeometry() const { return m_pGeometry; }
    void SetGeometry(XJDataFEMGeometry* geometry) { m_pGeometry = geometry; }
    // -1 without a geometry.
    int GetGeometryID() const;
    void GetPartKey(XJPartKey* key) const;
    int GetIndexInGeometry() const;

    // -- members; every set counts a change, even of the same object --------
    XJDataFEMElements* GetElements() { return m_pElements.Get(); }
    const XJDataFEMElements* GetElements() const { return m_pElements.Get(); }
    void SetElements(XJDataFEMElements* elements);
    int GetNumElements() const;
    XJNodes* GetNodes() { return m_pNodes.Get(); }
    const XJNodes* GetNodes() const { return m_pNodes.Get(); }
    void SetNodes(XJNodes* nodes);
    int GetNumNodes() const;
    XJPartIFS* GetIFS() { return m_pIFS.Get(); }
    const XJPartIFS* GetIFS() const { return m_pIFS.Get(); }
    void SetIFS(XJPartIFS* ifs);
    int GetNumPolygons() const;

    int GetNodeChangeCount() const { return m_iNodeChangeCount; }
    void SetNodeChangeCount(int count) { m_iNodeChangeCount = count; }
    void TouchNodes() { ++m_iNodeChangeCount; }
    int GetElementChangeCount() const { return m_iElementChangeCount; }
    void SetElementChangeCount(int count) { m_iElementChangeCount = count; }
    void TouchElements() { ++m_iElementChangeCount; }
    int GetIFSChangeCount() const { return m_iIFSChangeCount; }
    void SetIFSChangeCount(int count) { m_iIFSChangeCount = count; }
    void TouchIFS() { ++m_iIFSChangeCount; }

    // -- block IDs of the source ---------------------------------------------
    int GetElementBlockID() const { return m_iElementBlockID; }
    void SetElementBlockID(int id) { m_iElementBlockID = id; }
    int GetPolygonBlockID() const { return m_iPolygonBlockID; }
    void SetPolygonBlockID(int id) { m_iPolygonBlockID = id; }
    int GetNodeBlockID() const { return m_iNodeBlockID; }
    void SetNodeBlockID(int id) { m_iNodeBlockID = id; }
    int GetInterfaceElementKey() const { return m_iInterfaceElementKey; }
    void SetInterfaceElementKey(int key) { m_iInterfaceElementKey = key; }
    int GetInterfaceNodeKey() const { return m_iInterfaceNodeKey; }
    void SetInterfaceNodeKey(int key) { m_iInterfaceNodeKey = key; }
    void GetBlockIDs(XJPartBlockIDs* ids) const;
    void SetBlockIDs(const XJPartBlockIDs& ids);

    // -- transformation ------------------------------------------------------
    const XJMatrix4* GetTransformation() const { return m_pTransformation; }
    XJMatrix4* GetTransformation() { return m_pTransformation; }
    bool SetTransformation(const XJMatrix4& matrix);

    // -- items -------------------------------------------------------------------
    bool GetNode(int i, XJNode* node) const;
    bool SetNode(int i, const XJNode& node);
    bool GetElement(int i, XJElement* element, bool withNodeIDs, bool withNodeRecords) const;
    bool GetPolygon(int i, XJPolygon* polygon, bool withNodeIDs, bool withNodeRecords) const;
    bool FindElementsUsingNode(int node, XJIntArray* elements) const;
    bool FindElementsUsingNodeID(int nodeID, XJIntArray* elements) const;

    // -- regions -------------------------------------------------------------------
    bool AnyNodeInRegion(const XJRegionTest& region) const;
    // flags (optional, one byte per element) with mask and value filter the
    // elements: (flags & mask) == value.
    bool AddItemsInRegionToSet(const XJRegionTest& region, XJDataSet* set,
                               const XJUbyteArray* flags, uint8_t mask, uint8_t value) const;
    // Area selection through a partitioner: the elements it accepts (whole,
    // or by one face for volume elements). setModeFlags, when given, holds
    // the mask and value the per-element flags must match; elements past
    // the flags read as flag 0.
    bool SelectItems(const XJPartitioner& partitioner, XJDataSet* set,
                     const unsigned char* elementFlags, int numElementFlags,
                     const uint8_t* setModeFlags) const;
    bool IntersectsPartitioner(const XJPartitioner& partitioner) const;

    // -- search tree ---------------------------------------------------------------
    bool CreateSearchTree(bool force);
    void DeleteSearchTree();
    XJAABBFEMPartElementsTree* GetSearchTree() { return m_pSearchTree; }
    const XJAABBFEMPartElementsTree* GetSearchTree() const { return m_pSearchTree; }

    // -- levels of detail (owned) ----------------------------------------------
    // The index, -1 when the list cannot grow (the level is then not taken).
    int AddLOD(XJDataFEMPartLOD* level);
    int GetNumLODs() const { return m_apLODs.GetNumItems(); }
    XJDataFEMPartLOD* GetLOD(int i) { return m_apLODs[i]; }
    const XJDataFEMPartLOD* GetLOD(int i) const { return m_apLODs[i]; }

    // -- result resampling -------------------------------------------------------
    // Values of this part's results at the display nodes of another part,
    // given here by its pieces: its node positions (mapped by the
    // transformation when given) and its data results, which are sized to
    // the node count when they differ. Nodes outside every element keep
    // their values. locateIn: the nodes the elements are evaluated on
    // (default this part's own). Element flags (one byte per element, may
    // be null) leave out the elements whose flag AND mask differs from the
    // value: a node in none of the others keeps its value.
    bool ResampleResults(const XJNodes& targetNodes, const XJMatrix4* transformation,
                         const XJDataPartScalarResult* scalar, XJDataPartScalarResult* targetScalar,
                         const XJDataPartScalarResult* contour,
                         XJDataPartScalarResult* targetContour, const XJVectorArray* vectors,
                         XJDataPartVectorResult* targetVectors, const XJNodes* locateIn,
                         const unsigned char* elementFlags = nullptr, int numElementFlags = 0,
                         unsigned char mask = 0, unsigned char value = 0) const;
    // values[i] receives the value at points[i]; unlocated points leave
    // their entries alone. values must hold as many entries as points.
    bool ResampleScalarAtPoints(const XJVectorArray& points, const XJDataPartScalarResult& scalar,
                                XJFloatArray* values) const;

    // -- cut planes, iso-surfaces, iso-volumes (XJOIntersectionSurface.cpp) ---
    // Element flags (one byte per element, may be null) filter by
    // (flags & mask) == value. nodes: the drawn positions the elements index.
    // False without a polygon (no report) or on allocation failure.
    bool ComputeIntersectionSurface(XJPart* target, const XJSurfaceIntersector& intersector,
                                    const unsigned char* elementFlags, int numElementFlags, unsigned char mask,
                                    unsigned char value);
    XJPart* ComputeCutPlane(const XJCutPlane& plane, int mapping, const XJNodes* nodes,
                            const unsigned char* elementFlags, int numElementFlags, const XJFloatArray* values,
                            const XJVectorArray* vectors, int secondMapping,
                            const XJFloatArray* secondValues);
    XJPart* ComputeIsoSurface(const XJIsoSurface& settings, int mapping, const XJNodes* nodes,
                              const XJFloatArray* isoValues, const unsigned char* elementFlags, int numElementFlags,
                              const XJFloatArray* mappedValues, const XJVectorArray* vectors,
                              int secondMapping, const XJFloatArray* secondValues);
    // mode 1: iso-surfaces at both limits and the clipped outer faces; mode
    // 2: whole element faces. mapping (1 node, 2 element) of both scalars.
    XJPart* ComputeIsoVolume(const XJIsoVolume& settings, int mode, int mapping,
                             const XJNodes* nodes, const XJFloatArray* rangeValues,
                             const unsigned char* elementFlags, int numElementFlags, const XJFloatArray* mappedValues,
                             const XJVectorArray* vectors);
    // Independent triangles on the element faces; true when any was made.
    // Elements the flags filter out take no part (a face towards one is an
    // outer face).
    bool ComputeIsoVolumeBoundary(const XJNodes& nodes, int mode, int mapping,
                                  const XJFloatArray& range, const XJFloatArray* mapped,
                                  float lower, float upper, const XJVectorArray* vectors,
                                  XJVectorArray& points, XJFloatArray* values,
                                  XJVectorArray* outVectors, XJIntArray& elementIndices,
                                  const unsigned char* elementFlags = nullptr,
                                  int numElementFlags = 0, unsigned char mask = 0,
                                  unsigned char value = 0);

  private:
    friend class XJDataFEMGeometry;

    // The tree may answer for these nodes: it was built for the part's
    // present node and element objects.
    bool IsSearchTreeCurrent(const XJNodes* nodes) const
    {
        return m_pSearchTree && nodes == m_pNodes.Get() && m_iTreeNodeChangeCount == m_iNodeChangeCount &&
               m_iTreeElementChangeCount == m_iElementChangeCount;
    }

    int m_iID;
    XJDataFEMGeometry* m_pGeometry;
    XJMatrix4* m_pTransformation;
    XJRef<XJDataFEMElements> m_pElements;
    XJRef<XJNodes> m_pNodes;
    XJRef<XJPartIFS> m_pIFS;
    int m_iElementBlockID;
    int m_iPolygonBlockID;
    int m_iNodeBlockID;
    int m_iInterfaceElementKey;
    int m_iInterfaceNodeKey;
    int m_iNodeChangeCount;
    int m_iElementChangeCount;
    int m_iIFSChangeCount;
    XJAABBFEMPartElementsTree* m_pSearchTree;
    int m_iTreeNodeChangeCount;
    int m_iTreeElementChangeCount;
    XJDataFEMPartLODArray m_apLODs;
};

class XJDataFEMPartIPArray : public XJTemplateIPArray_NP<XJDataFEMPart*, XJARC>
{
};

// ---------------------------------------------------------------------------
class XJDataFEMGeometry : public XJRefCountClass
{
  public:
    XJDataFEMGeometry();
    ~XJDataFEMGeometry() override;
    XJDataFEMGeometry(const XJDataFEMGeometry&) = delete;
    XJDataFEMGeometry& operator=(const XJDataFEMGeometry&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    int GetNumParts() const { return m_apParts.GetNumItems(); }
    XJDataFEMPart* GetPart(int i) { return m_apParts[i]; }
    const XJDataFEMPart* GetPart(int i) const { return m_apParts[i]; }
    XJDataFEMPart* FindPart(int id) { return m_apParts.FindByID(id); }
    const XJDataFEMPart* FindPart(int id) const { return m_apParts.FindByID(id); }
    int GetPartIndex(int id) const { return m_apParts.FindIndexByID(id); }

    // -1 for a part whose ID is already present or when the list cannot
    // grow; a null part takes an empty slot.
    int AddPart(XJDataFEMPart* part);
    bool SetPart(int i, XJDataFEMPart* part);
    // Hands the part back unreleased; the later parts move down.
    bool DetachPart(int i);
    void RemoveParts(int first);

    int GetNumNodes() const;
    int GetNumElements() const;
    int GetNumConnectivityEntries() const;
    int GetNumPolygons() const;
    int GetNumPolygonNodes() const;

    bool FindNodeByID(int id, int* nodeIndex, int* partIndex) const;
    bool FindElementByID(int id, int* elementIndex, int* partIndex) const;
    bool GetBoundingBox(XJBoundingBox* box) const;

    void TransformNodes(const XJMatrix4& matrix);
    void ScaleNodes(float factor);
    void TranslateNodes(float x, float y, float z);

    bool GetGlobalToLocalElementMapping(XJIntArray* partIndices, XJIntArray* localIndices) const;

    // Splits a model's elements into parts by part ID (ascending), each with
    // its own renumbered nodes. partIDs holds one ID per element.
    bool CreateParts(const XJDataFEMElements& elements, const XJNodes& nodes,
                     const XJIntArray& partIDs);
    // Gives every part its own copy of the nodes it uses from the shared
    // node object, renumbering its element (or polygon) node indices.
    bool SplitPartNodes(const XJNodes& shared);
    bool SplitSharedNodes();

    // Called once a reader has added its last part: two or more parts that
    // all use one node block leave that block as the geometry's shared
    // nodes; anything else leaves none.
    void FinishParts();
    XJNodes* GetSharedNodes() const { return m_pSharedNodes.Get(); }

    bool AddItemsInRegionToSet(const XJRegionTest& region, XJDataSet* set) const;

  private:
    int m_iID;
    XJDataFEMPartIPArray m_apParts;
    XJRef<XJNodes> m_pSharedNodes;
};

// The element containing each point: -999 outside the nodes' box, -1 in no
// element; the first element in order wins. Points are mapped by the
// transformation when one is given. With element flags, only the elements
// whose flag AND mask equals the value hold points.
bool XJLocatePointsInElements(const XJDataFEMElements& elements, const XJVectorArray& points,
                              const XJMatrix4* transformation, const XJNodes& nodes,
                              XJIntArray* out, const unsigned char* elementFlags = nullptr,
                              int numElementFlags = 0, unsigned char mask = 0,
                              unsigned char value = 0);

#endif
