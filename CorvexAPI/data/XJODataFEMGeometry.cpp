// FEM parts, their levels of detail and the geometry that lists them.
#include "XJODataFEMGeometry.h"

#include <cstring>
#include <new>
#include <unordered_set>

#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJOBBTree.h"
#include "XJOElementTypes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOPartitionerPlanes.h"
#include "XJOTrace.h"
#include "XJOVectorArrays.h"

namespace XJDataFEMGeometryImpl
{
// Passed with the function name and line to each error report in this code, so the free helpers
// and the class methods report under one source name.
const char* const kSourceFile = "XJODataFEMGeometry";

// The part's polygon wrapper can exist without an inner polygon set, so both pointers are tested
// before counting. Either one missing counts as zero polygons.
inline int NumPolygons(const XJPartIFS* ifs)
{
    return ifs && ifs->GetIFS() ? ifs->GetNumPolygons() : 0;
}

inline int NumPolygonNodes(const XJPartIFS* ifs)
{
    return ifs && ifs->GetIFS() ? ifs->GetNumPolygonNodes() : 0;
}

// The box of the positions, read only: a stale cache is recomputed into the
// caller's box, never into the node object, since readers may run in
// parallel.
bool NodeBox(const XJNodes& nodes, XJBoundingBox& box)
{
    const int n = nodes.GetNumNodes();
    // Without nodes there is no box. The caller's box is left untouched, so the return value must
    // be checked before the box is used.
    if (n < 1)
        return false;
    if (!nodes.IsBoundingBoxOutOfDate())
    {
        nodes.GetBoundingBox(&box);
        return true;
    }
    box.Reset();
    // Reads coordinates and writes only to the local result, which leaves the node object's own
    // cached box marked stale for the next reader as well.
    box.IncludePoints(nodes.GetCoordinates(), n);
    return true;
}

// Moves the positions in place. Part level matrices are a separate thing: they stay beside the
// nodes and are applied by the reader, as GetBoundingBox of the geometry does.
void TransformCoordinates(XJNodes* nodes, const XJMatrix4& matrix)
{
    XJVector* p = nodes->GetCoordinates();
    const int n = nodes->GetNumNodes();
    for (int i = 0; i < n; ++i)
        p[i].TransformPoint(matrix);
    // The loop writes through the raw coordinate pointer, so the node object can't notice the
    // change. Without this flag NodeBox would go on returning the box from before the move.
    nodes->SetBoundingBoxOutOfDate();
}

// The node indices of element i's face f in face-table order.
inline int FaceNodes(const int* elementNodes, const XJElementTypeFace& face, int* out)
{
    // The face table holds positions within the element, not node indices, so each one goes
    // through the element's own list. With element nodes {12, 15, 9, 20} and face entries {0, 2,
    // 3} the result is {12, 9, 20}. The caller's buffer must hold numNodes entries.
    for (int k = 0; k < face.numNodes; ++k)
        out[k] = elementNodes[face.nodes[k]];
    return face.numNodes;
}

// Gives one part its own copy of the nodes of `shared` it uses; the new
// node object is returned unassigned so that the caller can hand them out
// once no part needs `shared` any more. map holds -1 in all shared-count
// entries on entry and on return.
XJNodes* ExtractPartNodes(XJDataFEMPart* part, const XJNodes& shared, int* map, bool* failed)
{
    *failed = false;
    const int sharedCount = shared.GetNumNodes();
    XJIntArray* list = nullptr;
    if (part->GetElements())
        list = &part->GetElements()->GetConnectivity();
    else if (part->GetIFS() && part->GetIFS()->GetIFS())
        list = &part->GetIFS()->GetPolygonNodeIndices();
    int* indices = list ? list->GetData() : nullptr;
    const int count = list ? list->GetNumItems() : 0;

    // The span low..high limits the later passes to the part of the map this part touched, so many
    // small parts over a large shared object don't each scan all of it. With an empty list low
    // stays above high and those passes do nothing.
    int low = sharedCount;
    int high = -1;
    for (int k = 0; k < count; ++k)
    {
        const int old = indices[k];
        if (old < 0 || old >= sharedCount)
        {
            // Undo the marks so the map stays clean for the next part.
            for (int j = 0; j < k; ++j)
                map[indices[j]] = -1;
            XJDebugError("XJDataFEMGeometry::SplitPartNodes", kSourceFile, __LINE__,
                         "Node index out of range: %d", old);
            *failed = true;
            return nullptr;
        }
        // Any value of 0 or more serves as a mark here; the real new index is assigned only after
        // all marks are set.
        map[old] = 1;
        if (old < low)
            low = old;
        if (old > high)
            high = old;
    }
    int used = 0;
    // Numbers the marked nodes in ascending old order, which keeps their relative order. For
    // indices {7, 4, 7, 2} the span is 2..7 and the map becomes 2->0, 4->1, 7->2, with used = 3;
    // nodes 3, 5 and 6 keep -1.
    for (int old = low; old <= high; ++old)
    {
        if (map[old] >= 0)
            map[old] = used++;
    }
    // Rewrites the part's own index list in place, so {7, 4, 7, 2} becomes {2, 1, 2, 0}. From here
    // on the list fits only the new node object, which is why the callers must give that object to
    // this very part.
    for (int k = 0; k < count; ++k)
        indices[k] = map[indices[k]];

    XJNodes* nodes = XJNodes::Create(shared.HasIDs(), true);
    if (!nodes || !nodes->Resize(used))
    {
        delete nodes;
        for (int old = low; old <= high; ++old)
            map[old] = -1;
        XJAllocationError("XJDataFEMGeometry::SplitPartNodes", kSourceFile, __LINE__);
        *failed = true;
        return nullptr;
    }
    const XJVector* from = shared.GetCoordinates();
    XJVector* to = nodes->GetCoordinates();
    // IDs are optional and follow the shared object: with none there, the new nodes get none
    // either.
    int* ids = nodes->HasIDs() ? nodes->GetIDArray()->GetData() : nullptr;
    int* sources = nodes->GetSourceIndexArray()->GetData();
    for (int old = low; old <= high; ++old)
    {
        const int j = map[old];
        if (j < 0)
            continue;
        to[j] = from[old];
        if (ids)
            ids[j] = shared.GetID(old);
        // Remembers which shared node each copy came from, so a new index can be traced back to
        // the old numbering.
        sources[j] = old;
        // Clearing each entry as soon as it has been used restores the all -1 map during the copy,
        // so the callers fill the map just once for all parts.
        map[old] = -1;
    }
    nodes->SetBoundingBoxOutOfDate();
    return nodes;
}

// One run of equal part IDs in the sorted permutation.
struct PartGroup
{
    int partID;
    int first; // position in the permutation
    int count;
    // Sum of the node counts of the run's elements, used to size the part's connectivity in one
    // allocation.
    int connectivityLength;
    int commonType; // -1 for mixed types
};
} // namespace XJDataFEMGeometryImpl

namespace XJGeo = XJDataFEMGeometryImpl;

// ---------------------------------------------------------------------------
// XJDataFEMPartLOD

XJDataFEMPartLOD::XJDataFEMPartLOD()
    : XJObject("XJDataFEMPartLOD"), m_pNodes(nullptr), m_pIFS(nullptr), m_fDistance(3.4028235e38f)
{
}

XJDataFEMPartLOD::~XJDataFEMPartLOD() = default;

void XJDataFEMPartLOD::SetNodes(XJNodes* nodes)
{
    m_pNodes.Reset(nodes);
}

int XJDataFEMPartLOD::GetNumNodes() const
{
    return m_pNodes ? m_pNodes->GetNumNodes() : 0;
}

void XJDataFEMPartLOD::SetIFS(XJPartIFS* ifs)
{
    m_pIFS.Reset(ifs);
}

int XJDataFEMPartLOD::GetNumPolygons() const
{
    return XJGeo::NumPolygons(m_pIFS.Get());
}

// ---------------------------------------------------------------------------
// XJDataFEMPart

XJDataFEMPart::XJDataFEMPart()
    : XJRefCountClass("XJDataFEMPart"), m_iID(-1), m_pGeometry(nullptr), m_pTransformation(nullptr),
      m_pElements(nullptr), m_pNodes(nullptr), m_pIFS(nullptr), m_iElementBlockID(-1),
      m_iPolygonBlockID(-1), m_iNodeBlockID(-1), m_iInterfaceElementKey(-1),
      m_iInterfaceNodeKey(-1), m_iNodeChangeCount(0), m_iElementChangeCount(0),
      m_iIFSChangeCount(0), m_pSearchTree(nullptr), m_iTreeNodeChangeCount(-1),
      m_iTreeElementChangeCount(-1)
{
}

XJDataFEMPart::~XJDataFEMPart()
{
    // The tree reads elements and nodes; it goes first.
    delete m_pSearchTree;
    m_pElements.Reset();
    m_pNodes.Reset();
    m_pIFS.Reset();
    m_apLODs.RemoveFrom(0);
    // The matrix is a plain pointer that SetTransformation allocates, so the part deletes it
    // itself, unlike the members released with Reset.
    delete m_pTransformation;
}

int XJDataFEMPart::GetGeometryID() const
{
    return m_pGeometry ? m_pGeometry->GetID() : -1;
}

void XJDataFEMPart::GetPartKey(XJPartKey* key) const
{
    if (key)
        key->Set(GetGeometryID(), m_iID);
}

// Looks the part up by its ID, which relies on AddPart and SetPart refusing an ID that is already
// listed. A part outside any geometry gets -1.
int XJDataFEMPart::GetIndexInGeometry() const
{
    return m_pGeometry ? m_pGeometry->GetPartIndex(m_iID) : -1;
}

void XJDataFEMPart::SetElements(XJDataFEMElements* elements)
{
    m_pElements.Reset(elements);
    // The counter is how CreateSearchTree learns that its tree is stale. The tree itself isn't
    // deleted here, so it keeps describing the old elements until it is created again or deleted.
    ++m_iElementChangeCount;
}

int XJDataFEMPart::GetNumElements() const
{
    return m_pElements ? m_pElements->GetNumElements() : 0;
}

void XJDataFEMPart::SetNodes(XJNodes* nodes)
{
    m_pNodes.Reset(nodes);
    // Counted even when the same node object is set again, so a following CreateSearchTree call
    // rebuilds.
    ++m_iNodeChangeCount;
}

int XJDataFEMPart::GetNumNodes() const
{
    return m_pNodes ? m_pNodes->GetNumNodes() : 0;
}

void XJDataFEMPart::SetIFS(XJPartIFS* ifs)
{
    m_pIFS.Reset(ifs);
    // Polygon changes have a counter of their own. CreateSearchTree compares only the node and
    // element counters, so a new polygon set doesn't cause a rebuild.
    ++m_iIFSChangeCount;
}

int XJDataFEMPart::GetNumPolygons() const
{
    return XJGeo::NumPolygons(m_pIFS.Get());
}

void XJDataFEMPart::GetBlockIDs(XJPartBlockIDs* ids) const
{
    if (!ids)
        return;
    ids->elementBlockID = m_iElementBlockID;
    ids->polygonBlockID = m_iPolygonBlockID;
    ids->nodeBlockID = m_iNodeBlockID;
    ids->interfaceElementKey = m_iInterfaceElementKey;
    ids->interfaceNodeKey = m_iInterfaceNodeKey;
}

void XJDataFEMPart::SetBlockIDs(const XJPartBlockIDs& ids)
{
    m_iElementBlockID = ids.elementBlockID;
    m_iPolygonBlockID = ids.polygonBlockID;
    m_iNodeBlockID = ids.nodeBlockID;
    m_iInterfaceElementKey = ids.interfaceElementKey;
    m_iInterfaceNodeKey = ids.interfaceNodeKey;
}

// Stores the matrix beside the nodes without moving them and without counting a node change. The
// matrix object is allocated on the first call and overwritten by later ones.
bool XJDataFEMPart::SetTransformation(const XJMatrix4& matrix)
{
    if (!m_pTransformation)
    {
        m_pTransformation = new (std::nothrow) XJMatrix4();
        if (!m_pTransformation)
            return XJAllocationError("XJDataFEMPart::SetTransformation", XJGeo::kSourceFile,
                                     __LINE__);
    }
    std::memcpy(m_pTransformation->m, matrix.m, sizeof(matrix.m));
    return true;
}

// A part without nodes is reported as an error, while an index out of range or a null target just
// returns false.
bool XJDataFEMPart::GetNode(int i, XJNode* node) const
{
    if (!m_pNodes)
        return XJDebugError("XJDataFEMPart::GetNode", XJGeo::kSourceFile, __LINE__,
                            "No elements or nodes available");
    if (!node || !m_pNodes->IsValidIndex(i))
        return false;
    m_pNodes->GetNode(i, node);
    return true;
}

bool XJDataFEMPart::SetNode(int i, const XJNode& node)
{
    if (!m_pNodes)
        return XJDebugError("XJDataFEMPart::SetNode", XJGeo::kSourceFile, __LINE__,
                            "No nodes available");
    if (!m_pNodes->IsValidIndex(i))
        return false;
    m_pNodes->SetNode(i, node);
    // A single moved node is enough to outdate the search tree, so it counts the same as a whole
    // new node object.
    ++m_iNodeChangeCount;
    return true;
}

namespace XJDataFEMGeometryImpl
{
// Replaces the node list of an element or polygon by node IDs or attaches
// node records. The list must name valid nodes.
template <class Item>
bool ConvertNodeList(Item* item, const XJIntArray& list, const XJNodes& nodes, bool withIDs,
                     bool withRecords, const char* function)
{
    const int n = list.GetNumItems();
    // All indices are checked before anything is replaced, so a list with one bad index leaves the
    // item's list as it was.
    for (int k = 0; k < n; ++k)
    {
        if (!nodes.IsValidIndex(list[k]))
            return false;
    }
    // IDs take precedence: when both flags are set, the item gets node IDs and no records are
    // attached.
    if (withIDs)
    {
        XJIntArray ids;
        if (n > 0 && !ids.SetSize(n, -1, true))
            return XJAllocationError(function, kSourceFile, __LINE__);
        for (int k = 0; k < n; ++k)
            ids[k] = nodes.GetID(list[k]);
        return item->SetNodeIDs(ids);
    }
    if (withRecords)
    {
        XJNode* records = new (std::nothrow) XJNode[n > 0 ? n : 1];
        if (!records)
            return XJAllocationError(function, kSourceFile, __LINE__);
        for (int k = 0; k < n; ++k)
            nodes.GetNode(list[k], &records[k]);
        // The record array is handed over to the item and isn't freed here, so the item's setter
        // has to take care of it.
        return item->SetRecords(records, n);
    }
    return true;
}

// Adapters so one conversion serves elements and polygons.
struct ElementTarget
{
    XJElement* e;
    bool SetNodeIDs(const XJIntArray& ids) { return e->SetConnects(ids); }
    // The count is dropped because the element setter takes only the array; the polygon adapter
    // below has to pass it on.
    bool SetRecords(XJNode* records, int) { return e->SetNodes(records); }
};
struct PolygonTarget
{
    XJPolygon* p;
    bool SetNodeIDs(const XJIntArray& ids) { return p->Set(ids); }
    bool SetRecords(XJNode* records, int n)
    {
        return p->SetNodes(records, static_cast<unsigned char>(n));
    }
};
} // namespace XJDataFEMGeometryImpl

bool XJDataFEMPart::GetElement(int i, XJElement* element, bool withNodeIDs,
                               bool withNodeRecords) const
{
    // Nodes are required even when neither conversion is asked for. Without a conversion the
    // element comes back with indices into this part's node object.
    if (!m_pElements || !m_pNodes)
        return XJDebugError("XJDataFEMPart::GetElement", XJGeo::kSourceFile, __LINE__,
                            "No elements or nodes available");
    if (!element || !m_pElements->GetElement(i, *element))
        return false;
    if (!withNodeIDs && !withNodeRecords)
        return true;
    // Fetched only after the element has been filled, since the list belongs to that element. No
    // list means there is nothing to convert, and the call fails although the element was already
    // written.
    const XJIntArray* list = element->GetConnects();
    if (!list)
        return false;
    // The conversion replaces the list it reads from.
    const XJIntArray copy(*list);
    XJGeo::ElementTarget target{element};
    return XJGeo::ConvertNodeList(&target, copy, *m_pNodes, withNodeIDs, withNodeRecords,
                                  "XJDataFEMPart::GetElement");
}

bool XJDataFEMPart::GetPolygon(int i, XJPolygon* polygon, bool withNodeIDs,
                               bool withNodeRecords) const
{
    if (!m_pIFS || !m_pIFS->GetIFS() || !m_pNodes)
        return XJDebugError("XJDataFEMPart::GetPolygon", XJGeo::kSourceFile, __LINE__,
                            "No IFS or nodes available");
    // Checks the range here before asking the polygon set, whereas GetElement leaves the index
    // check to the element object.
    if (!polygon || i < 0 || i >= m_pIFS->GetNumPolygons() || !m_pIFS->GetPolygon(i, *polygon))
        return false;
    if (!withNodeIDs && !withNodeRecords)
        return true;
    const XJIntArray* list = polygon->GetNodeList();
    if (!list)
        return false;
    // As with elements, setting the new list replaces the one being read, so the conversion works
    // from a copy.
    const XJIntArray copy(*list);
    XJGeo::PolygonTarget target{polygon};
    return XJGeo::ConvertNodeList(&target, copy, *m_pNodes, withNodeIDs, withNodeRecords,
                                  "XJDataFEMPart::GetPolygon");
}

bool XJDataFEMPart::FindElementsUsingNode(int node, XJIntArray* elements) const
{
    if (!m_pElements || !elements)
        return false;
    return m_pElements->FindElementsUsingNode(node, *elements);
}

// Turns the ID into an index of this part's nodes first, because the connectivity stores indices.
// An unknown ID returns false without touching the result list.
bool XJDataFEMPart::FindElementsUsingNodeID(int nodeID, XJIntArray* elements) const
{
    if (!m_pNodes)
        return false;
    const int node = m_pNodes->FindNodeIndex(nodeID);
    if (node < 0)
        return false;
    return FindElementsUsingNode(node, elements);
}

// Tests nodes only, including nodes that no element uses, and stops at the first hit. It says
// nothing about elements that cross the region with all their nodes outside; IntersectsPartitioner
// covers those separately.
bool XJDataFEMPart::AnyNodeInRegion(const XJRegionTest& region) const
{
    if (!m_pNodes)
        return false;
    const XJVector* p = m_pNodes->GetCoordinates();
    const int n = m_pNodes->GetNumNodes();
    for (int i = 0; i < n; ++i)
    {
        if (region.IsPointInside(p[i]))
            return true;
    }
    return false;
}

// Adds the accepted elements to the set under this part's key. False means that elements, nodes or
// the set are missing; a run that accepts nothing still returns true, so callers who want to know
// whether something was found must look at the set.
bool XJDataFEMPart::AddItemsInRegionToSet(const XJRegionTest& region, XJDataSet* set,
                                          const XJUbyteArray* flags, uint8_t mask,
                                          uint8_t value) const
{
    if (!m_pElements || !m_pNodes || !set)
        return false;
    const XJVector* positions = m_pNodes->GetCoordinates();
    const int numNodes = m_pNodes->GetNumNodes();
    const int n = m_pElements->GetNumElements();
    const int numFlags = flags ? flags->GetNumItems() : 0;
    XJPartItem item;
    // The key is the same for all items of the part, so it is set once and the loop changes only
    // the index.
    item.SetPartKey(XJPartKey(GetGeometryID(), m_iID));
    // Room for the node indices of one face, so a face table entry may list at most 8 nodes.
    int faceNodes[8];
    for (int i = 0; i < n; ++i)
    {
        if (flags)
        {
            // Elements beyond the flags read as flag 0.
            const uint8_t f = i < numFlags ? (*flags)[i] : 0;
            // The masked flag must equal value exactly. With mask 6 and value 2, flag 3 passes
            // because 3 & 6 is 2, and flag 6 is skipped because 6 & 6 is 6. Elements past the end
            // of the flags therefore pass only when value is 0.
            if ((f & mask) != value)
                continue;
        }
        // The region test reads positions through the element's indices, so an element that names
        // a node outside the array is left out instead of being read. The other elements are still
        // tested.
        if (!m_pElements->AreElementNodesValid(i, numNodes))
            continue;
        const int type = m_pElements->GetElementType(i);
        const int* slice = m_pElements->GetElementNodes(i);
        const int numFaces = XJElementTypeNumFaces(type);
        bool accepted = false;
        // Types with no face or a single face are tested as a whole through their full node list.
        // Types with more faces are tested face by face, and one accepted face is enough to take
        // the element.
        if (numFaces < 2)
        {
            accepted = region.AreNodesInside(positions, slice, XJElementTypeNumNodes(type));
        }
        else
        {
            const XJElementTypeFace* faces = XJElementTypeFaces(type);
            // The test of accepted in the loop condition ends the face loop at the first hit, so
            // an element is added once however many of its faces lie in the region.
            for (int f = 0; f < numFaces && !accepted; ++f)
            {
                const int count = XJGeo::FaceNodes(slice, faces[f], faceNodes);
                accepted = region.AreNodesInside(positions, faceNodes, count);
            }
        }
        if (accepted)
        {
            item.itemIndex = i;
            set->Add(item);
        }
    }
    return true;
}

// Keeps an existing tree as long as both counters still match the values stored when it was built.
// Code that changes positions through the node pointer must count the change with TouchNodes,
// otherwise the old tree is taken as current.
bool XJDataFEMPart::CreateSearchTree(bool force)
{
    if (m_pSearchTree && !force && m_iTreeNodeChangeCount == m_iNodeChangeCount &&
        m_iTreeElementChangeCount == m_iElementChangeCount)
        return true;
    // The old tree goes before the new one is built, so after a failure the part has no tree
    // rather than a stale one.
    DeleteSearchTree();
    XJAABBFEMPartElementsTree* tree = new (std::nothrow) XJAABBFEMPartElementsTree();
    if (!tree)
        return XJAllocationError("XJDataFEMPart::CreateSearchTree", XJGeo::kSourceFile, __LINE__);
    // The tree works on this part's elements and nodes, so the part has to be set before
    // BuildTree.
    tree->SetPart(this);
    tree->SetUseLeafGroups(true);
    if (!tree->BuildTree())
    {
        // A tree that found nothing would look valid to the resampling.
        delete tree;
        return XJAllocationError("XJDataFEMPart::CreateSearchTree", XJGeo::kSourceFile, __LINE__);
    }
    m_pSearchTree = tree;
    // Stored only after a successful build, so the counters always belong to the tree that is now
    // in place.
    m_iTreeNodeChangeCount = m_iNodeChangeCount;
    m_iTreeElementChangeCount = m_iElementChangeCount;
    return true;
}

void XJDataFEMPart::DeleteSearchTree()
{
    delete m_pSearchTree;
    m_pSearchTree = nullptr;
    // Change counts start at 0 and go up, so -1 matches no state of the part.
    m_iTreeNodeChangeCount = -1;
    m_iTreeElementChangeCount = -1;
}

int XJDataFEMPart::AddLOD(XJDataFEMPartLOD* level)
{
    return m_apLODs.Add(level);
}

// ---------------------------------------------------------------------------
// XJDataFEMGeometry

XJDataFEMGeometry::XJDataFEMGeometry() : XJRefCountClass("XJDataFEMGeometry"), m_iID(-1) {}

XJDataFEMGeometry::~XJDataFEMGeometry()
{
    // A part may still be referenced elsewhere and outlive the geometry, so its back pointer is
    // cleared before the list lets go of it. The comparison with this leaves alone a part that has
    // since been added to another geometry.
    const int n = m_apParts.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        XJDataFEMPart* part = m_apParts[i];
        if (part && part->m_pGeometry == this)
            part->m_pGeometry = nullptr;
    }
    m_apParts.RemoveFrom(0);
}

// Returns the new index, or -1 if the ID is already listed or the array can't take the part. A
// null part skips the ID test and is passed on as an empty slot, which is why the loops over the
// parts test for null.
int XJDataFEMGeometry::AddPart(XJDataFEMPart* part)
{
    if (part && m_apParts.FindIndexByID(part->GetID()) >= 0)
        return -1;
    const int index = m_apParts.Add(part);
    // The back pointer is set only once the part is really listed, so a refused part doesn't claim
    // to belong here.
    if (index >= 0 && part)
        part->m_pGeometry = this;
    return index;
}

bool XJDataFEMGeometry::SetPart(int i, XJDataFEMPart* part)
{
    if (i < 0 || i >= m_apParts.GetNumItems())
        return false;
    // The ID must not be in use by any listed part, and slot i itself counts too. The check comes
    // before any change, so a refusal leaves both the slot and the old part's back pointer as they
    // were.
    if (part && m_apParts.FindIndexByID(part->GetID()) >= 0)
        return false;
    XJDataFEMPart* old = m_apParts[i];
    // A part released here may live on elsewhere; it must not keep a
    // pointer to a geometry that no longer lists it.
    if (old && old->m_pGeometry == this)
        old->m_pGeometry = nullptr;
    m_apParts.Replace(i, part);
    if (part)
        part->m_pGeometry = this;
    return true;
}

bool XJDataFEMGeometry::DetachPart(int i)
{
    if (i < 0 || i >= m_apParts.GetNumItems() || !m_apParts[i])
        return false;
    XJDataFEMPart* part = m_apParts[i];
    // Once detached, the part reports -1 as its geometry ID and as its index, unless another
    // geometry has taken it over in the meantime.
    if (part->m_pGeometry == this)
        part->m_pGeometry = nullptr;
    m_apParts.RemoveAt(i, 1, false);
    return true;
}

void XJDataFEMGeometry::RemoveParts(int first)
{
    // A negative start means all parts. A start at or beyond the end leaves the loop below with
    // nothing to do.
    if (first < 0)
        first = 0;
    const int n = m_apParts.GetNumItems();
    for (int i = first; i < n; ++i)
    {
        XJDataFEMPart* part = m_apParts[i];
        if (part && part->m_pGeometry == this)
            part->m_pGeometry = nullptr;
    }
    m_apParts.RemoveFrom(first);
}

// Adds up what each part reports, so nodes shared between parts count once per part: two parts on
// one object of 100 nodes give 200. Nodes of the levels of detail aren't included.
int XJDataFEMGeometry::GetNumNodes() const
{
    int sum = 0;
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
        sum += m_apParts[i] ? m_apParts[i]->GetNumNodes() : 0;
    return sum;
}

int XJDataFEMGeometry::GetNumElements() const
{
    int sum = 0;
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
        sum += m_apParts[i] ? m_apParts[i]->GetNumElements() : 0;
    return sum;
}

// Total length of the element node lists over all parts. Parts with polygons only add nothing,
// since their indices are counted by GetNumPolygonNodes.
int XJDataFEMGeometry::GetNumConnectivityEntries() const
{
    int sum = 0;
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
    {
        const XJDataFEMPart* part = m_apParts[i];
        if (part && part->GetElements())
            sum += part->GetElements()->GetConnectivity().GetNumItems();
    }
    return sum;
}

int XJDataFEMGeometry::GetNumPolygons() const
{
    int sum = 0;
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
        sum += m_apParts[i] ? XJGeo::NumPolygons(m_apParts[i]->GetIFS()) : 0;
    return sum;
}

int XJDataFEMGeometry::GetNumPolygonNodes() const
{
    int sum = 0;
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
        sum += m_apParts[i] ? XJGeo::NumPolygonNodes(m_apParts[i]->GetIFS()) : 0;
    return sum;
}

// Searches the parts in list order and stops at the first match, so an ID used in several parts
// resolves to the earliest one. Either output may be null, and both stay unchanged when nothing is
// found.
bool XJDataFEMGeometry::FindNodeByID(int id, int* nodeIndex, int* partIndex) const
{
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
    {
        const XJDataFEMPart* part = m_apParts[i];
        if (!part || !part->GetNodes())
            continue;
        const int node = part->GetNodes()->FindNodeIndex(id);
        if (node >= 0)
        {
            if (nodeIndex)
                *nodeIndex = node;
            if (partIndex)
                *partIndex = i;
            return true;
        }
    }
    return false;
}

bool XJDataFEMGeometry::FindElementByID(int id, int* elementIndex, int* partIndex) const
{
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
    {
        const XJDataFEMPart* part = m_apParts[i];
        if (!part || !part->GetElements())
            continue;
        const int element = part->GetElements()->FindElementByID(id);
        if (element >= 0)
        {
            if (elementIndex)
                *elementIndex = element;
            if (partIndex)
                *partIndex = i;
            return true;
        }
    }
    return false;
}

// False means no part has any nodes; the box has then been reset but holds nothing.
bool XJDataFEMGeometry::GetBoundingBox(XJBoundingBox* box) const
{
    if (!box)
        return false;
    box->Reset();
    bool any = false;
    XJBoundingBox partBox;
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
    {
        const XJDataFEMPart* part = m_apParts[i];
        if (!part || !part->GetNodes() || !XJGeo::NodeBox(*part->GetNodes(), partBox))
            continue;
        // Transforms the part's box and not its nodes, so the result encloses the transformed
        // corners and can be larger than a box taken from the transformed nodes, for example after
        // a rotation.
        if (part->GetTransformation())
            partBox.Transform(*part->GetTransformation());
        box->Include(partBox);
        any = true;
    }
    return any;
}

namespace XJDataFEMGeometryImpl
{
// Calls f once for every distinct node object of the parts and their
// levels of detail, then counts a node change on each part: parts that
// still share one node object must not be moved twice.
template <class F> void ForEachNodeObject(XJDataFEMPartIPArray& parts, F f)
{
    // Remembers node objects by address. With three parts on one object, a translation by 5 then
    // moves each node by 5 and not by 15.
    std::unordered_set<const XJNodes*> done;
    auto visit = [&](XJNodes* nodes)
    {
        if (nodes && done.insert(nodes).second)
            f(nodes);
    };
    for (int i = 0; i < parts.GetNumItems(); ++i)
    {
        XJDataFEMPart* part = parts[i];
        if (!part)
            continue;
        visit(part->GetNodes());
        for (int k = 0; k < part->GetNumLODs(); ++k)
        {
            if (part->GetLOD(k))
                visit(part->GetLOD(k)->GetNodes());
        }
        // Done for each part, even if its nodes were already handled through another part: the
        // counters belong to the parts, and each part's search tree has to notice the move.
        part->TouchNodes();
    }
}
} // namespace XJDataFEMGeometryImpl

// Changes the stored coordinates themselves, including those of the levels of detail. The matrices
// of the parts are neither applied nor changed.
void XJDataFEMGeometry::TransformNodes(const XJMatrix4& matrix)
{
    XJGeo::ForEachNodeObject(m_apParts,
                             [&](XJNodes* nodes) { XJGeo::TransformCoordinates(nodes, matrix); });
}

void XJDataFEMGeometry::ScaleNodes(float factor)
{
    XJGeo::ForEachNodeObject(m_apParts, [&](XJNodes* nodes) { nodes->Scale(factor); });
}

void XJDataFEMGeometry::TranslateNodes(float x, float y, float z)
{
    const XJVector d(x, y, z);
    XJGeo::ForEachNodeObject(m_apParts, [&](XJNodes* nodes) { nodes->Translate(d); });
}

// Builds the way back from a global element index to a part and a position in it. With globals {0,
// 2} in part 0 and {1} in part 1, partIndices becomes {0, 1, 0} and localIndices {0, 0, 1}.
bool XJDataFEMGeometry::GetGlobalToLocalElementMapping(XJIntArray* partIndices,
                                                       XJIntArray* localIndices) const
{
    if (!partIndices || !localIndices)
        return false;
    const int total = GetNumElements();
    if (total < 1)
    {
        partIndices->Free();
        localIndices->Free();
        return true;
    }
    if (!partIndices->SetSize(total, -1, true) || !localIndices->SetSize(total, -1, true))
        return XJAllocationError("XJDataFEMGeometry::GetGlobalToLocalElementMapping",
                                 XJGeo::kSourceFile, __LINE__);
    // Whatever no part claims keeps -1 in both arrays, so readers must test for it. This covers
    // parts without global indices as well as gaps in the numbering.
    partIndices->Fill(-1);
    localIndices->Fill(-1);
    int* parts = partIndices->GetData();
    int* locals = localIndices->GetData();
    for (int p = 0; p < m_apParts.GetNumItems(); ++p)
    {
        const XJDataFEMPart* part = m_apParts[p];
        const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
        const XJIntArray* globals = elements ? elements->GetGlobalIndexArray() : nullptr;
        if (!globals)
            continue;
        // Takes the shorter of the two lengths, so neither the elements nor the index array is
        // read past its end if they differ.
        const int n = elements->GetNumElements() < globals->GetNumItems()
                          ? elements->GetNumElements()
                          : globals->GetNumItems();
        for (int j = 0; j < n; ++j)
        {
            const int g = (*globals)[j];
            // A global index from a reader is not trusted to fit.
            if (g < 0 || g >= total)
                continue;
            // If two elements carry the same global index, the later one in part order overwrites
            // the earlier.
            parts[g] = p;
            locals[g] = j;
        }
    }
    return true;
}

// Splits one element list into parts by part ID. It sorts the elements by ID, collects runs of
// equal IDs, copies each run into a new part with the source's node indices, and finally gives
// each new part its own renumbered nodes. Parts already in the geometry stay.
bool XJDataFEMGeometry::CreateParts(const XJDataFEMElements& source, const XJNodes& nodes,
                                    const XJIntArray& partIDs)
{
    const int n = partIDs.GetNumItems();
    if (n < 1)
        return false;
    if (n != source.GetNumElements())
        return XJDebugError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile, __LINE__,
                            "Part ID count %d does not match element count %d", n,
                            source.GetNumElements());
    // Done before anything is allocated, because the copying below reads each element's nodes by
    // its type's node count without checking again.
    for (int k = 0; k < n; ++k)
    {
        if (!source.IsElementSliceValid(k))
            return XJDebugError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile, __LINE__,
                                "Invalid element: %d", k);
    }
    // The permutation brings equal IDs together without moving the source elements. It is released
    // with delete[] on each way out below.
    int* order = partIDs.GetSortedIndices(true);
    if (!order)
        return XJAllocationError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile, __LINE__);

    XJOArray<XJGeo::PartGroup> groups;
    const int* ids = partIDs.GetData();
    for (int pos = 0; pos < n; ++pos)
    {
        const int k = order[pos];
        const int type = source.GetElementType(k);
        const int count = XJElementTypeNumNodes(type);
        const int last = groups.GetNumItems() - 1;
        // Comparing with the last group alone is enough because equal IDs are neighbours in the
        // order. For part IDs {5, 3, 5} and order {1, 0, 2} the groups are ID 3 with first 0 and
        // count 1, then ID 5 with first 1 and count 2.
        if (last >= 0 && groups[last].partID == ids[k])
        {
            XJGeo::PartGroup& g = groups[last];
            ++g.count;
            g.connectivityLength += count;
            // One differing type makes the run mixed, and it stays mixed since no later element
            // type restores the old value. An element of 3 nodes and one of 4 give a connectivity
            // length of 7 and a common type of -1.
            if (g.commonType != type)
                g.commonType = -1;
            continue;
        }
        // last + 2 is the current size plus one, also for the first group, where last is -1 and
        // the size becomes 1.
        if (!groups.SetSize(last + 2))
        {
            delete[] order;
            return XJAllocationError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile,
                                     __LINE__);
        }
        groups[last + 1] = XJGeo::PartGroup{ids[k], pos, 1, count, type};
    }

    const XJIntArray* sourceIDs = source.GetElementIDArray();
    const XJIntArray* sourceGlobals = source.GetGlobalIndexArray();
    const int numProperties = source.GetNumUserProperties();
    // Marks where the new parts begin, so that the node step at the end leaves the older parts and
    // their indices alone.
    const int firstNew = m_apParts.GetNumItems();
    bool ok = true;
    for (int gi = 0; ok && gi < groups.GetNumItems(); ++gi)
    {
        const XJGeo::PartGroup& g = groups[gi];
        XJDataFEMPart* part = new (std::nothrow) XJDataFEMPart();
        XJDataFEMElements* elements = new (std::nothrow) XJDataFEMElements();
        // An empty node object serves as a placeholder until the last loop replaces it with the
        // nodes the part really uses.
        XJNodes* partNodes = XJNodes::Create(false, false);
        if (!part || !elements || !partNodes ||
            !elements->Allocate(g.count, g.connectivityLength, g.commonType < 0,
                                sourceIDs != nullptr, true, numProperties, true))
        {
            // The three objects aren't connected yet, so each has to be deleted on its own.
            // Whichever failed to allocate is null, and deleting null does nothing.
            delete part;
            delete elements;
            delete partNodes;
            ok = XJAllocationError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile, __LINE__);
            break;
        }
        if (g.commonType >= 0)
            elements->SetCommonElementType(g.commonType);
        int* types = elements->GetElementTypes();
        int* starts = elements->GetStartIndices().GetData();
        int* connectivity = elements->GetConnectivity().GetData();
        int* elementIDs = sourceIDs ? elements->GetElementIDArray()->GetData() : nullptr;
        int* globals = elements->GetGlobalIndexArray()->GetData();
        int start = 0;
        for (int j = 0; j < g.count; ++j)
        {
            const int k = order[g.first + j];
            const int type = source.GetElementType(k);
            const int count = XJElementTypeNumNodes(type);
            // Types are written one by one only if the element object keeps a type array.
            // Otherwise the common type set above stands for all elements.
            if (types)
                types[j] = type;
            // Starts are running sums of the node counts: elements with 4, 3 and 4 nodes start at
            // 0, 4 and 7.
            starts[j] = start;
            // The copied values are still indices into the caller's nodes. They fit the part's own
            // nodes only after ExtractPartNodes has rewritten them.
            std::memcpy(connectivity + start, source.GetElementNodes(k),
                        static_cast<size_t>(count) * sizeof(int));
            start += count;
            if (elementIDs)
                elementIDs[j] = (*sourceIDs)[k];
            // Goes through all property slots and copies those that both sides have, so unused
            // slots in between do no harm.
            for (int p = 0; p < XJDataFEMElements::kMaxUserProperties; ++p)
            {
                const int* from = source.GetUserPropertyValues(p);
                int* to = elements->GetUserPropertyValues(p);
                if (from && to)
                    to[j] = from[k];
            }
            // Without global indices in the source, the position in the source list becomes the
            // global index, which lets GetGlobalToLocalElementMapping find the element again.
            globals[j] = sourceGlobals ? (*sourceGlobals)[k] : k;
        }
        // The ID must be set before AddPart, which uses it to look for duplicates.
        part->SetID(g.partID);
        part->SetElements(elements);
        part->SetNodes(partNodes);
        // Holds a reference across AddPart. If the geometry refuses the part, this reference is
        // the last one and frees the part with its elements and nodes at the end of the iteration.
        const XJRef<XJDataFEMPart> held(part);
        if (AddPart(part) < 0)
            ok = XJAllocationError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile, __LINE__);
    }
    delete[] order;
    if (!ok)
        return false;

    // Every new part gets its own nodes, even when it is the only one.
    const int sharedCount = nodes.GetNumNodes();
    // One map serves all new parts in turn. With no nodes it stays null, which works because any
    // index is then out of range and is rejected before the map is used.
    int* map = sharedCount > 0 ? new (std::nothrow) int[sharedCount] : nullptr;
    if (sharedCount > 0 && !map)
        return XJAllocationError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile, __LINE__);
    for (int i = 0; i < sharedCount; ++i)
        map[i] = -1;
    for (int i = firstNew; i < m_apParts.GetNumItems(); ++i)
    {
        bool failed = false;
        XJNodes* own = XJGeo::ExtractPartNodes(m_apParts[i], nodes, map, &failed);
        if (failed)
        {
            ok = XJAllocationError("XJDataFEMGeometry::CreateParts", XJGeo::kSourceFile, __LINE__);
            break;
        }
        m_apParts[i]->SetNodes(own);
    }
    delete[] map;
    return ok;
}

// Gives each part a private copy of the nodes it uses from shared and rewrites its indices to
// match. With fewer than two parts there is nobody to share with, so nothing is changed.
bool XJDataFEMGeometry::SplitPartNodes(const XJNodes& shared)
{
    const int numParts = m_apParts.GetNumItems();
    if (numParts < 2)
        return true;
    const int sharedCount = shared.GetNumNodes();
    int* map = sharedCount > 0 ? new (std::nothrow) int[sharedCount] : nullptr;
    // Holds the copies until all parts are done. Setting them at once could release shared while
    // later parts still have to be copied from it.
    XJNodes** made = new (std::nothrow) XJNodes*[numParts];
    if ((sharedCount > 0 && !map) || !made)
    {
        delete[] map;
        delete[] made;
        return XJAllocationError("XJDataFEMGeometry::SplitPartNodes", XJGeo::kSourceFile, __LINE__);
    }
    for (int i = 0; i < sharedCount; ++i)
        map[i] = -1;
    // The shared object may belong to the parts themselves; none of them
    // takes its new nodes before the last one has been copied.
    int done = 0;
    bool ok = true;
    for (; done < numParts; ++done)
    {
        made[done] = nullptr;
        XJDataFEMPart* part = m_apParts[done];
        if (!part)
            continue;
        bool failed = false;
        made[done] = XJGeo::ExtractPartNodes(part, shared, map, &failed);
        if (failed)
        {
            ok = false;
            break;
        }
    }
    // Parts whose indices were rewritten must get the matching nodes, even
    // after a failure further on.
    for (int i = 0; i < done; ++i)
    {
        if (made[i])
            m_apParts[i]->SetNodes(made[i]);
    }
    delete[] made;
    delete[] map;
    if (!ok)
        return XJAllocationError("XJDataFEMGeometry::SplitPartNodes", XJGeo::kSourceFile, __LINE__);
    return true;
}

// Splits only if all parts present use the node object of the first one. A single part with other
// nodes counts as not shared and returns true with nothing changed. A first part that is missing
// or has no nodes returns false.
bool XJDataFEMGeometry::SplitSharedNodes()
{
    const int numParts = m_apParts.GetNumItems();
    if (numParts < 2)
        return true;
    const XJDataFEMPart* first = m_apParts[0];
    if (!first || !first->GetNodes())
        return false;
    const XJNodes* shared = first->GetNodes();
    for (int i = 1; i < numParts; ++i)
    {
        if (m_apParts[i] && m_apParts[i]->GetNodes() != shared)
            return true;
    }
    return SplitPartNodes(*shared);
}

// Records the common node object when all parts use the same one. It is stricter than
// SplitSharedNodes: an empty slot is enough for nothing to be recorded.
void XJDataFEMGeometry::FinishParts()
{
    // Cleared first so that each early return below leaves no node object from an earlier state of
    // the parts.
    m_pSharedNodes.Reset();
    const int numParts = m_apParts.GetNumItems();
    if (numParts < 2)
        return;
    XJNodes* shared = m_apParts[0] ? m_apParts[0]->GetNodes() : nullptr;
    if (!shared)
        return;
    for (int i = 1; i < numParts; ++i)
    {
        if (!m_apParts[i] || m_apParts[i]->GetNodes() != shared)
            return;
    }
    m_pSharedNodes.Reset(shared);
}

bool XJDataFEMGeometry::AddItemsInRegionToSet(const XJRegionTest& region, XJDataSet* set) const
{
    // Stops at the first part that returns false; items that earlier parts have added stay in the
    // set. No flags are passed, so each element is tested whatever its state.
    for (int i = 0; i < m_apParts.GetNumItems(); ++i)
    {
        const XJDataFEMPart* part = m_apParts[i];
        if (part && !part->AddItemsInRegionToSet(region, set, nullptr, 0, 0))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Area selection: the part's items inside a partitioner, in the part's own
// coordinates.

namespace XJDataFEMPartSelectImpl
{
// Lets the region tests of the part run against a partitioner by forwarding points and node lists
// to it. It keeps only a reference, so it must not outlive the partitioner; the methods below
// create it on the stack for a single call.
class PartitionerRegion : public XJRegionTest
{
  public:
    explicit PartitionerRegion(const XJPartitioner& partitioner) : m_partitioner(partitioner) {}
    bool IsPointInside(const XJVector& point) const override
    {
        return m_partitioner.AcceptsPoint(point);
    }
    bool AreNodesInside(const XJVector* positions, const int* nodeIndices, int count) const override
    {
        return m_partitioner.AcceptsPolygon(positions, nodeIndices, count);
    }

  private:
    const XJPartitioner& m_partitioner;
};
} // namespace XJDataFEMPartSelectImpl

// The partitioner has to be in the part's own coordinates, since the part's matrix isn't applied
// to the positions.
bool XJDataFEMPart::SelectItems(const XJPartitioner& partitioner, XJDataSet* set,
                                const unsigned char* elementFlags, int numElementFlags,
                                const uint8_t* setModeFlags) const
{
    const XJDataFEMPartSelectImpl::PartitionerRegion region(partitioner);
    // Without mode flags the element flags are ignored and all elements are candidates.
    if (!setModeFlags)
        return AddItemsInRegionToSet(region, set, nullptr, 0, 0);
    XJUbyteArray flags;
    // If there are no element flags the array stays empty, and each element then reads as flag 0.
    if (elementFlags && numElementFlags > 0 && !flags.SetData(elementFlags, numElementFlags))
        return false;
    // The first mode entry is the mask and the second the value to match, so the caller's array
    // needs at least two entries. With {4, 0} only elements whose flag has bit 4 clear are
    // considered.
    return AddItemsInRegionToSet(region, set, &flags, setModeFlags[0], setModeFlags[1]);
}

bool XJDataFEMPart::IntersectsPartitioner(const XJPartitioner& partitioner) const
{
    const XJDataFEMPartSelectImpl::PartitionerRegion region(partitioner);
    // The node test comes first because it can stop at one node, while the element test below goes
    // through all elements and fills a set.
    if (AnyNodeInRegion(region))
        return true;
    // An element may straddle the region without a node inside it.
    XJDataSet found;
    // The set is temporary and only its count matters. A part without elements makes the call
    // return false, so such a part intersects only through its nodes.
    return AddItemsInRegionToSet(region, &found, nullptr, 0, 0) && found.GetNumItems() > 0;
}
