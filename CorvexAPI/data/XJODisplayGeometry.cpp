/*
 * Holds the nodes, normals, polygons and elements of a mesh in memory, with the rules for who owns
 * each buffer. Polygons and elements carry their nodes either as a list of integers or as an array
 * of node records; setting one form frees the other. A list may start out with node IDs and is
 * turned into indices by a search through an XJNodes. That class keeps coordinates, optional IDs
 * and optional source indices in parallel arrays, where one index means the same node in each. It
 * also caches a bounding box, whose dirty flag asks for a new computation. Allocation failures are
 * reported through return values, not exceptions.
 */
#include "XJODisplayGeometry.h"

#include "XJOElementTypes.h"
#include "XJOTrace.h"

#include <new>

namespace XJDisplayGeometryImpl
{
const char* const kSourceFile = "XJOGeometry";
const float kUndefinedLimit = 2.99e38f;

// A comparison with a limit, so NaN gives false, and so does a large negative value such as -3e38.
bool IsUndefined(float v) { return v > kUndefinedLimit; }

// 0 for a code outside the table rather than a read past it.
int ElementTypeNodeCount(int type)
{
    return XJElementTypeIsValid(type) ? XJElementTypeNumNodes(type) : 0;
}

// A copy that reports whether it got all items: the array assignment
// leaves the target empty when it cannot allocate.
template <class A> bool CopyArray(A& target, const A& source)
{
    target = source;
    return target.GetNumItems() == source.GetNumItems();
}

// Looks up the node index of every ID; on the first miss nothing changes.
bool ConvertList(const XJIntArray* list, const XJNodes& nodes, XJIntArray& indices,
                 const char* function)
{
    // A missing list is an error, an empty one is not: it yields no indices and true. Polygons and
    // elements that hold node records have no list and are turned away here.
    if (!list)
        return XJDebugError(function, kSourceFile, __LINE__, "Element does not have connectivities.");
    const int n = list->GetNumItems();
    // Room for all n entries is made beforehand, so the Add() calls below are not checked one by
    // one.
    if (n > 0 && !indices.SetSize(n, -1, false))
        return XJAllocationError(function, kSourceFile, __LINE__);
    for (int k = 0; k < n; ++k)
    {
        const int id = (*list)[k];
        // Each look-up walks the nodes from the start: 8 IDs against 100000 nodes can take 800000
        // comparisons. The callers pass a temporary array, so a miss leaves their own list as it
        // was.
        const int index = nodes.FindNodeIndex(id);
        if (index < 0)
            return XJDebugError(function, kSourceFile, __LINE__, "ID not found: %d.", id);
        indices.Add(index);
    }
    return true;
}
} // namespace XJDisplayGeometryImpl

namespace XJDG = XJDisplayGeometryImpl;

// ---------------------------------------------------------------------------
// XJNormals

XJNormals::XJNormals() : XJObject("XJNormals"), m_pNormals(nullptr), m_iNumNormals(0) {}

XJNormals::~XJNormals() { delete[] m_pNormals; }

// An unchanged n keeps the buffer and its contents. Any other n drops the old normals, and the new
// ones hold no defined values until they are set. Zero or a negative n just frees the buffer.
bool XJNormals::SetNumNormals(int n)
{
    if (n == m_iNumNormals)
        return true;
    delete[] m_pNormals;
    m_pNormals = nullptr;
    // Reset before the allocation, so that a failure leaves an empty object and not a count
    // without a buffer.
    m_iNumNormals = 0;
    if (n <= 0)
        return true;
    // A normal takes three signed bytes. The cast comes before the multiplication because 3 *
    // 800000000 would not fit in a 32-bit int.
    m_pNormals = new (std::nothrow) signed char[3 * static_cast<size_t>(n)];
    if (!m_pNormals)
        return XJAllocationError("XJNormals::SetNumNormals()", XJDG::kSourceFile, __LINE__);
    m_iNumNormals = n;
    return true;
}

void XJNormals::SetAll(const XJVector& v)
{
    signed char b[3];
    // The vector is encoded once and the three bytes are then copied to each normal.
    Encode(v, b);
    for (int i = 0; i < m_iNumNormals; ++i)
    {
        signed char* p = m_pNormals + 3 * i;
        p[0] = b[0];
        p[1] = b[1];
        p[2] = b[2];
    }
}

// ---------------------------------------------------------------------------
// XJPolygon

XJPolygon::XJPolygon()
    : XJObject("XJPolygon"), m_pNodeList(nullptr), m_pNodes(nullptr), m_nNumNodes(0), m_iID(-1)
{
}

// Copies whichever form the other polygon holds into buffers of its own, so either object can be
// destroyed first. The ID is taken over in the initializer because neither Set() nor CopyNodes()
// touches it.
XJPolygon::XJPolygon(const XJPolygon& other)
    : XJObject("XJPolygon"), m_pNodeList(nullptr), m_pNodes(nullptr), m_nNumNodes(0),
      m_iID(other.m_iID)
{
    if (other.m_pNodeList)
        Set(*other.m_pNodeList);
    else if (other.m_pNodes)
        CopyNodes(other.m_pNodes, other.m_nNumNodes);
}

XJPolygon::~XJPolygon()
{
    FreeNodeList();
    FreeNodes();
}

void XJPolygon::FreeNodeList()
{
    delete m_pNodeList;
    m_pNodeList = nullptr;
}

// The count belongs to the records and is reset with them; GetNumNodes() then goes by the node
// list again.
void XJPolygon::FreeNodes()
{
    delete[] m_pNodes;
    m_pNodes = nullptr;
    m_nNumNodes = 0;
}

// Takes one to six nodes. n0 is added as it is, while negative values among the others are left
// out: Set(4, 7, 9, -1, -1, -1) gives the three nodes 4, 7 and 9.
bool XJPolygon::Set(int n0, int n1, int n2, int n3, int n4, int n5)
{
    FreeNodes();
    if (!m_pNodeList)
    {
        m_pNodeList = new (std::nothrow) XJIntArray();
        if (!m_pNodeList)
            return XJAllocationError("XJPolygon::Set()", XJDG::kSourceFile, __LINE__);
    }
    if (!m_pNodeList->SetSize(6, 6, false))
        return XJAllocationError("XJPolygon::Set()", XJDG::kSourceFile, __LINE__);
    m_pNodeList->Add(n0);
    const int rest[5] = {n1, n2, n3, n4, n5};
    for (int v : rest)
    {
        if (v >= 0)
            m_pNodeList->Add(v);
    }
    return true;
}

bool XJPolygon::Set(const int* nodes, unsigned char count)
{
    FreeNodes();
    if (!m_pNodeList)
    {
        m_pNodeList = new (std::nothrow) XJIntArray();
        if (!m_pNodeList)
            return XJAllocationError("XJPolygon::Set()", XJDG::kSourceFile, __LINE__);
    }
    // Emptied explicitly because SetData() is not called for a count of 0, and the old nodes would
    // otherwise remain.
    m_pNodeList->Remove(0, -1);
    if (count > 0 && !m_pNodeList->SetData(nodes, count, 0))
        return XJAllocationError("XJPolygon::Set()", XJDG::kSourceFile, __LINE__);
    return true;
}

bool XJPolygon::Set(const XJIntArray& nodes)
{
    FreeNodes();
    if (!m_pNodeList)
    {
        m_pNodeList = new (std::nothrow) XJIntArray();
        if (!m_pNodeList)
            return XJAllocationError("XJPolygon::Set()", XJDG::kSourceFile, __LINE__);
    }
    if (!XJDG::CopyArray(*m_pNodeList, nodes))
        return XJAllocationError("XJPolygon::Set()", XJDG::kSourceFile, __LINE__);
    return true;
}

// Takes over the records, which must come from new[] since they are released with delete[].
// Passing the array already held is allowed and only updates the count. With a null pointer the
// count becomes 0, whatever was passed.
bool XJPolygon::SetNodes(XJNode* records, unsigned char count)
{
    FreeNodeList();
    if (records != m_pNodes)
        delete[] m_pNodes;
    m_pNodes = records;
    m_nNumNodes = records ? count : 0;
    return true;
}

bool XJPolygon::CopyNodes(const XJNode* records, unsigned char count)
{
    // Unlike SetNodes(), this refuses a null or empty input and leaves the polygon unchanged.
    if (count == 0 || !records)
        return false;
    FreeNodeList();
    XJNode* copy = new (std::nothrow) XJNode[count];
    if (!copy)
        return XJAllocationError("XJPolygon::CopyNodes()", XJDG::kSourceFile, __LINE__);
    for (int k = 0; k < count; ++k)
        copy[k] = records[k];
    // The old records go only after the copy is filled, because the input may be this polygon's
    // own array. A failed allocation above leaves them in place as well.
    FreeNodes();
    m_pNodes = copy;
    m_nNumNodes = count;
    return true;
}

int XJPolygon::GetNumNodes() const
{
    // Records take precedence; the list is asked only when there are none.
    if (m_pNodes)
        return m_nNumNodes;
    return m_pNodeList ? m_pNodeList->GetNumItems() : 0;
}

// With node IDs {10, 20, 30} a list {30, 10, 20} becomes {2, 0, 1}. Call it once per list: a
// second call would look up the indices as if they were IDs.
bool XJPolygon::ConvertIDsToIndices(const XJNodes& nodes)
{
    XJIntArray indices;
    if (!XJDG::ConvertList(m_pNodeList, nodes, indices, "XJPolygon::ConvertIDsToIndices()"))
        return false;
    return Set(indices);
}

// ---------------------------------------------------------------------------
// XJElement

XJElement::XJElement()
    : XJObject("XJElement"), m_iType(22), m_iID(-1), m_iSecondID(-1), m_pConnects(nullptr),
      m_pNodes(nullptr)
{
    m_aiUserProperties[0] = m_aiUserProperties[1] = m_aiUserProperties[2] = -1;
}

XJElement::XJElement(const XJElement& other)
    : XJObject("XJElement"), m_iType(22), m_iID(-1), m_iSecondID(-1), m_pConnects(nullptr),
      m_pNodes(nullptr)
{
    // Neither Set() overload touches the user properties, so they are copied here for all three
    // cases below.
    for (int k = 0; k < 3; ++k)
        m_aiUserProperties[k] = other.m_aiUserProperties[k];
    if (other.m_pConnects)
    {
        Set(other.m_iType, *other.m_pConnects, other.m_iID, other.m_iSecondID);
    }
    else if (other.m_pNodes)
    {
        Set(other.m_iType, other.m_pNodes, other.m_iID, other.m_iSecondID);
    }
    else
    {
        // Without nodes in either form Set() has nothing to copy, but type and IDs are still
        // carried over.
        m_iType = other.m_iType;
        m_iID = other.m_iID;
        m_iSecondID = other.m_iSecondID;
    }
}

XJElement::~XJElement()
{
    FreeConnects();
    FreeNodes();
}

void XJElement::FreeConnects()
{
    delete m_pConnects;
    m_pConnects = nullptr;
}

void XJElement::FreeNodes()
{
    delete[] m_pNodes;
    m_pNodes = nullptr;
}

// The count follows from the type and not from the array held. Whoever calls SetConnects() or
// SetNodes() must therefore pass as many nodes as the current type has.
int XJElement::GetNumNodes() const { return XJDG::ElementTypeNodeCount(m_iType); }

bool XJElement::Set(int type, const XJIntArray& nodes, int elementID, int secondID)
{
    // A type outside the table has a count of 0, so only an empty list passes for it. On a
    // mismatch the element is left untouched.
    if (nodes.GetNumItems() != XJDG::ElementTypeNodeCount(type))
        return false;
    return Set(type, nodes.GetData(), nodes.GetNumItems(), elementID, secondID);
}

// Here the count is taken as given and not compared with the type; the overload above does that.
// Type and IDs are written last, so they keep their old values when an allocation fails.
bool XJElement::Set(int type, const int* nodes, int count, int elementID, int secondID)
{
    FreeNodes();
    if (!m_pConnects)
    {
        m_pConnects = new (std::nothrow) XJIntArray();
        if (!m_pConnects)
            return XJAllocationError("XJElement::Set()", XJDG::kSourceFile, __LINE__);
    }
    m_pConnects->Remove(0, -1);
    if (count > 0 && !m_pConnects->SetData(nodes, count, 0))
        return XJAllocationError("XJElement::Set()", XJDG::kSourceFile, __LINE__);
    m_iType = type;
    m_iID = elementID;
    m_iSecondID = secondID;
    return true;
}

bool XJElement::Set(int type, const XJNode* records, int elementID, int secondID)
{
    // Always a fresh array of the type's size: records held before may be
    // shorter than the new type needs.
    const int n = XJDG::ElementTypeNodeCount(type);
    // Unlike the form with a list, this one refuses a type with no nodes, and does so before
    // anything is freed.
    if (n <= 0 || !records)
        return false;
    FreeConnects();
    XJNode* copy = new (std::nothrow) XJNode[n];
    if (!copy)
        return XJAllocationError("XJElement::Set()", XJDG::kSourceFile, __LINE__);
    for (int k = 0; k < n; ++k)
        copy[k] = records[k];
    // Freed only after the copy, since the records passed may be the element's own.
    FreeNodes();
    m_pNodes = copy;
    m_iType = type;
    m_iID = elementID;
    m_iSecondID = secondID;
    return true;
}

bool XJElement::SetConnects(const XJIntArray& nodes)
{
    FreeNodes();
    if (!m_pConnects)
    {
        m_pConnects = new (std::nothrow) XJIntArray();
        if (!m_pConnects)
            return XJAllocationError("XJElement::SetConnects()", XJDG::kSourceFile, __LINE__);
    }
    if (!XJDG::CopyArray(*m_pConnects, nodes))
        return XJAllocationError("XJElement::SetConnects()", XJDG::kSourceFile, __LINE__);
    return true;
}

// Takes over the records, later released with delete[], and drops the list. The array already held
// may be passed again without being deleted.
bool XJElement::SetNodes(XJNode* records)
{
    FreeConnects();
    if (records != m_pNodes)
        delete[] m_pNodes;
    m_pNodes = records;
    return true;
}

bool XJElement::ConvertIDsToIndices(const XJNodes& nodes)
{
    XJIntArray indices;
    if (!XJDG::ConvertList(m_pConnects, nodes, indices, "XJElement::ConvertIDsToIndices()"))
        return false;
    // Type, IDs and user properties stay; only the list is replaced, and only after each ID was
    // found.
    return SetConnects(indices);
}

// ---------------------------------------------------------------------------
// XJNodes

XJNodes::XJNodes(bool withIDs, bool withSourceIndices)
    : XJRefCountClass("XJNodes"), m_pCoordinates(new (std::nothrow) XJVectorArray()),
      m_pIDs(withIDs && m_pCoordinates ? new (std::nothrow) XJIntArray() : nullptr),
      m_pSourceIndices(withSourceIndices && m_pCoordinates ? new (std::nothrow) XJIntArray()
                                                           : nullptr)
{
    // All or nothing: if one requested array is missing, the others go too, and HaveCoordinates()
    // then fails each later change that asks it. The initializers of both optional arrays read
    // m_pCoordinates, so the class must declare it ahead of them.
    if (!m_pCoordinates || (withIDs && !m_pIDs) || (withSourceIndices && !m_pSourceIndices))
    {
        DropArrays();
        XJAllocationError("XJNodes::XJNodes()", XJDG::kSourceFile, __LINE__);
    }
}

// Takes over the arrays it is given. If no coordinate array is passed it makes an empty one, the
// only allocation here that can fail.
XJNodes::XJNodes(XJVectorArray* coordinates, XJIntArray* ids, XJIntArray* sourceIndices)
    : XJRefCountClass("XJNodes"),
      m_pCoordinates(coordinates ? coordinates : new (std::nothrow) XJVectorArray()),
      m_pIDs(m_pCoordinates ? ids : nullptr), m_pSourceIndices(m_pCoordinates ? sourceIndices : nullptr)
{
    // Incomplete, it adopts nothing: the maker still holds its arrays.
    if (!m_pCoordinates)
        XJAllocationError("XJNodes::XJNodes()", XJDG::kSourceFile, __LINE__);
}

// Takes over raw buffers, which must come from new[], as the failure path shows. One count applies
// to all three, so IDs and source indices need as many items as there are coordinates.
XJNodes::XJNodes(XJVector* coordinates, int count, int* ids, int* sourceIndices)
    : XJRefCountClass("XJNodes"), m_pCoordinates(new (std::nothrow) XJVectorArray()), m_pIDs(nullptr),
      m_pSourceIndices(nullptr)
{
    m_pIDs = ids && m_pCoordinates ? new (std::nothrow) XJIntArray() : nullptr;
    m_pSourceIndices = sourceIndices && m_pCoordinates ? new (std::nothrow) XJIntArray() : nullptr;
    if (!m_pCoordinates || (ids && !m_pIDs) || (sourceIndices && !m_pSourceIndices))
    {
        // The buffers were handed over either way.
        DropArrays();
        delete[] coordinates;
        delete[] ids;
        delete[] sourceIndices;
        XJAllocationError("XJNodes::XJNodes()", XJDG::kSourceFile, __LINE__);
        return;
    }
    m_pCoordinates->Attach(coordinates, count);
    if (ids)
        m_pIDs->Attach(ids, count);
    if (sourceIndices)
        m_pSourceIndices->Attach(sourceIndices, count);
}

// The pointers are set to null because the destructor deletes them once more.
void XJNodes::DropArrays()
{
    delete m_pCoordinates;
    m_pCoordinates = nullptr;
    delete m_pIDs;
    m_pIDs = nullptr;
    delete m_pSourceIndices;
    m_pSourceIndices = nullptr;
}

// Returns null if the object or one of its arrays could not be allocated, so callers need only
// test the pointer.
XJNodes* XJNodes::Create(bool withIDs, bool withSourceIndices)
{
    return Completed(new (std::nothrow) XJNodes(withIDs, withSourceIndices));
}

XJNodes* XJNodes::Create(XJVectorArray* coordinates, XJIntArray* ids, XJIntArray* sourceIndices)
{
    return Completed(new (std::nothrow) XJNodes(coordinates, ids, sourceIndices));
}

// Nodes made when memory ran out have no coordinate array: every change
// fails with the allocation error, so the task that made them fails whole.
bool XJNodes::HaveCoordinates(const char* function)
{
    return m_pCoordinates || XJAllocationError(function, XJDG::kSourceFile, __LINE__);
}

XJNodes* XJNodes::Completed(XJNodes* nodes)
{
    // An incomplete one noted the allocation error itself.
    if (!nodes)
        XJAllocationError("XJNodes::Create()", XJDG::kSourceFile, __LINE__);
    else if (!nodes->IsComplete())
    {
        delete nodes;
        nodes = nullptr;
    }
    return nodes;
}

XJNodes::~XJNodes()
{
    delete m_pCoordinates;
    delete m_pIDs;
    delete m_pSourceIndices;
}

bool XJNodes::Copy(const XJNodes& other)
{
    // Copying onto itself has to end here, since the next steps free the very arrays that would be
    // read.
    if (&other == this)
        return true;
    delete m_pIDs;
    m_pIDs = nullptr;
    delete m_pSourceIndices;
    m_pSourceIndices = nullptr;
    if (!HaveCoordinates("XJNodes::Copy()"))
        return false;
    m_pCoordinates->Free();
    // The dirty flag comes along with the box, so a box that was out of date in the source is
    // recomputed for the copy as well.
    m_box = other.m_box;
    if (other.m_pCoordinates && !XJDG::CopyArray(*m_pCoordinates, *other.m_pCoordinates))
        return XJAllocationError("XJNodes::Copy()", XJDG::kSourceFile, __LINE__);
    if (other.m_pIDs)
    {
        m_pIDs = new (std::nothrow) XJIntArray();
        if (!m_pIDs || !XJDG::CopyArray(*m_pIDs, *other.m_pIDs))
            return XJAllocationError("XJNodes::Copy()", XJDG::kSourceFile, __LINE__);
    }
    if (other.m_pSourceIndices)
    {
        m_pSourceIndices = new (std::nothrow) XJIntArray();
        if (!m_pSourceIndices || !XJDG::CopyArray(*m_pSourceIndices, *other.m_pSourceIndices))
            return XJAllocationError("XJNodes::Copy()", XJDG::kSourceFile, __LINE__);
    }
    return true;
}

// Brings all arrays present to one length, so that an index keeps naming the same node in each.
// Zero or a negative n empties them but keeps the array objects: nodes that carry IDs still do so
// for nodes added later.
bool XJNodes::Resize(int n)
{
    if (!HaveCoordinates("XJNodes::Resize()"))
        return false;
    if (n <= 0)
    {
        m_pCoordinates->Free();
        if (m_pIDs)
            m_pIDs->Free();
        if (m_pSourceIndices)
            m_pSourceIndices->Free();
        return true;
    }
    if (!m_pCoordinates->Resize(n, -1, true))
        return XJAllocationError("XJNodes::Resize()", XJDG::kSourceFile, __LINE__);
    if (m_pIDs && !m_pIDs->Resize(n, -1, true))
        return XJAllocationError("XJNodes::Resize()", XJDG::kSourceFile, __LINE__);
    if (m_pSourceIndices && !m_pSourceIndices->Resize(n, -1, true))
        return XJAllocationError("XJNodes::Resize()", XJDG::kSourceFile, __LINE__);
    return true;
}

int XJNodes::AddNode(const XJVector& position, int id, int sourceIndex)
{
    if (!HaveCoordinates("XJNodes::AddNode()"))
        return -1;
    // The index of the new node is the count before it: with 3 nodes present the new one gets
    // index 3, which is also the return value. A failure returns -1.
    const int index = m_pCoordinates->GetNumItems();
    if (!m_pCoordinates->SetGrow(index, position))
        return -1;
    if (m_pIDs && !m_pIDs->Add(id))
        return -1;
    if (m_pSourceIndices && !m_pSourceIndices->Add(sourceIndex))
        return -1;
    m_box.IncludePoints(&position, 1);
    m_box.dirty = 1;
    return index;
}

bool XJNodes::AddNodes(const XJNode* records, int count)
{
    bool ok = true;
    // Stops at the first node that cannot be added; the ones before it stay.
    for (int k = 0; k < count && ok; ++k)
        ok = AddNode(records[k].GetPosition(), records[k].id, records[k].sourceIndex) >= 0;
    m_box.dirty = 1;
    return ok;
}

bool XJNodes::InsertNode(int index, const XJVector& position, int id, int sourceIndex)
{
    // An index equal to the node count is allowed and appends: with 3 nodes, 0 to 3 are accepted.
    if (index < 0 || index > GetNumNodes() || !HaveCoordinates("XJNodes::InsertNode()"))
        return false;
    if (!m_pCoordinates->Insert(index, position))
        return false;
    if (m_pIDs && !m_pIDs->Insert(index, id))
        return false;
    if (m_pSourceIndices && !m_pSourceIndices->Insert(index, sourceIndex))
        return false;
    // One more point can only widen the box, so including it does the work of a pass over all
    // nodes.
    m_box.IncludePoints(&position, 1);
    return true;
}

bool XJNodes::InsertNode(int index, const XJNode& node)
{
    return InsertNode(index, node.GetPosition(), node.id, node.sourceIndex);
}

void XJNodes::RemoveNode(int index) { RemoveNodes(index, 1); }

void XJNodes::RemoveNodes(int first, int count)
{
    if (m_pCoordinates)
        m_pCoordinates->Remove(first, count);
    if (m_pIDs)
        m_pIDs->Remove(first, count);
    if (m_pSourceIndices)
        m_pSourceIndices->Remove(first, count);
    // Without the removed points the box may be smaller, which only a pass over the remaining ones
    // can tell, so that is put off until the box is asked for.
    m_box.dirty = 1;
}

void XJNodes::GetNode(int index, XJNode* out) const
{
    // Neither the index nor the presence of the coordinate array is checked here; the caller must
    // pass an index from 0 to GetNumNodes() - 1.
    const XJVector& v = (*m_pCoordinates)[index];
    out->x = v.x;
    out->y = v.y;
    out->z = v.z;
    out->id = m_pIDs ? (*m_pIDs)[index] : -1;
    out->sourceIndex = m_pSourceIndices ? (*m_pSourceIndices)[index] : -1;
}

void XJNodes::SetNode(int index, const XJNode& node)
{
    (*m_pCoordinates)[index] = node.GetPosition();
    // A negative ID or source index means that the stored one stays. The -1 that GetNode() fills
    // in for a missing array therefore changes nothing when the record is written back.
    if (node.id >= 0 && m_pIDs)
        (*m_pIDs)[index] = node.id;
    if (node.sourceIndex >= 0 && m_pSourceIndices)
        (*m_pSourceIndices)[index] = node.sourceIndex;
    m_box.dirty = 1;
}

bool XJNodes::SetCoordinates(XJVector* buffer, int count)
{
    if (!HaveCoordinates("XJNodes::SetCoordinates()"))
    {
        // The buffer was handed over either way.
        delete[] buffer;
        return false;
    }
    // Only the coordinates are replaced. IDs and source indices keep their length, so the caller
    // has to set them again if the count changes.
    m_pCoordinates->Attach(buffer, count);
    m_box.dirty = 1;
    return true;
}

bool XJNodes::SetCoordinatesShared(XJVector* buffer, int count)
{
    // The buffer remains the caller's, so it is not deleted on failure as it is in
    // SetCoordinates().
    if (!HaveCoordinates("XJNodes::SetCoordinatesShared()"))
        return false;
    m_pCoordinates->AttachShared(buffer, count);
    return true;
}

bool XJNodes::SetCoordinateArray(XJVectorArray* coordinates)
{
    // The array held may be passed again and must not be deleted then; such a call only marks the
    // box, which is useful after the coordinates were changed in place.
    if (coordinates != m_pCoordinates)
    {
        delete m_pCoordinates;
        // The coordinate array is always present.
        m_pCoordinates = coordinates ? coordinates : new (std::nothrow) XJVectorArray();
        if (!m_pCoordinates)
            return XJAllocationError("XJNodes::SetCoordinateArray()", XJDG::kSourceFile, __LINE__);
    }
    m_box.dirty = 1;
    return true;
}

bool XJNodes::CopyCoordinates(const XJVectorArray& coordinates)
{
    // Marked ahead of the early return, because the values of the own array may have been changed
    // from outside.
    m_box.dirty = 1;
    if (&coordinates == m_pCoordinates)
        return true;
    if (!HaveCoordinates("XJNodes::CopyCoordinates()"))
        return false;
    if (coordinates.GetNumItems() > 0 &&
        !m_pCoordinates->SetData(coordinates.GetData(), coordinates.GetNumItems(), 0))
        return XJAllocationError("XJNodes::CopyCoordinates()", XJDG::kSourceFile, __LINE__);
    return true;
}

namespace XJDisplayGeometryImpl
{
// The first parameter is a reference to the member pointer, so an array made here stays with the
// nodes. A shared buffer still belongs to the caller and must live as long as it is in use;
// otherwise the array takes it over.
bool TakeBuffer(XJIntArray*& array, int* buffer, int count, bool shared, const char* function)
{
    if (!array)
    {
        array = new (std::nothrow) XJIntArray();
        if (!array)
            return XJAllocationError(function, kSourceFile, __LINE__);
    }
    if (shared)
        array->AttachShared(buffer, count);
    else
        array->Attach(buffer, count);
    return true;
}

bool CopyIntArray(XJIntArray*& array, const XJIntArray& source, const char* function)
{
    // The array may be given to itself; there is nothing to copy then.
    if (array == &source)
        return true;
    if (!array)
    {
        array = new (std::nothrow) XJIntArray();
        if (!array)
            return XJAllocationError(function, kSourceFile, __LINE__);
    }
    if (!CopyArray(*array, source))
        return XJAllocationError(function, kSourceFile, __LINE__);
    return true;
}

// Takes over the new array and deletes the old one unless they are the same. Null removes the
// array altogether.
void ReplaceArray(XJIntArray*& array, XJIntArray* other)
{
    if (array != other)
        delete array;
    array = other;
}
} // namespace XJDisplayGeometryImpl

bool XJNodes::SetIDs(int* buffer, int count)
{
    return XJDG::TakeBuffer(m_pIDs, buffer, count, false, "XJNodes::SetIDs()");
}

bool XJNodes::SetIDsShared(int* buffer, int count)
{
    return XJDG::TakeBuffer(m_pIDs, buffer, count, true, "XJNodes::SetIDsShared()");
}

// After a null array the nodes have no IDs, and FindNodeIndex() returns -1 for whatever it is
// asked.
bool XJNodes::SetIDArray(XJIntArray* ids)
{
    XJDG::ReplaceArray(m_pIDs, ids);
    return true;
}

bool XJNodes::CopyIDArray(const XJIntArray& ids)
{
    return XJDG::CopyIntArray(m_pIDs, ids, "XJNodes::CopyIDArray()");
}

// The setters for IDs and source indices leave the box alone, since it depends on the coordinates
// only.
bool XJNodes::SetSourceIndices(int* buffer, int count)
{
    return XJDG::TakeBuffer(m_pSourceIndices, buffer, count, false, "XJNodes::SetSourceIndices()");
}

bool XJNodes::SetSourceIndicesShared(int* buffer, int count)
{
    return XJDG::TakeBuffer(m_pSourceIndices, buffer, count, true, "XJNodes::SetSourceIndicesShared()");
}

bool XJNodes::SetSourceIndexArray(XJIntArray* sourceIndices)
{
    XJDG::ReplaceArray(m_pSourceIndices, sourceIndices);
    return true;
}

bool XJNodes::CopySourceIndexArray(const XJIntArray& sourceIndices)
{
    return XJDG::CopyIntArray(m_pSourceIndices, sourceIndices, "XJNodes::CopySourceIndexArray()");
}

// The first match wins: with IDs {10, 20, 20} a search for 20 returns 1. The result is -1 if the
// ID is unknown or the nodes carry no IDs.
int XJNodes::FindNodeIndex(int id) const
{
    if (!m_pIDs)
        return -1;
    // IDs beyond the node count (a longer ID array) are not nodes.
    int n = GetNumNodes();
    // The ID array may also be the shorter one, for instance after the coordinates alone were
    // replaced: with 5 nodes and 3 IDs, three entries are searched.
    if (n > m_pIDs->GetNumItems())
        n = m_pIDs->GetNumItems();
    const int* ids = m_pIDs->GetData();
    for (int i = 0; i < n; ++i)
    {
        if (ids[i] == id)
            return i;
    }
    return -1;
}

void XJNodes::ComputeBoundingBox()
{
    // Reset first, because including points only widens the box and old extents would otherwise
    // remain.
    m_box.Reset();
    const int n = GetNumNodes();
    if (n > 0)
        m_box.IncludePoints(m_pCoordinates->GetData(), n);
    m_box.dirty = 0;
}

// Recomputes only if something marked the box, so repeated calls between changes are cheap. The
// returned pointer leads to the member and shows later changes, while out receives a copy. Without
// nodes the result is null and out is left alone.
const XJBoundingBox* XJNodes::GetBoundingBox(XJBoundingBox* out)
{
    if (GetNumNodes() < 1)
        return nullptr;
    if (m_box.dirty)
        ComputeBoundingBox();
    if (out)
        *out = m_box;
    return &m_box;
}

// A const object cannot recompute, so the box is given as it stands, and its dirty flag tells
// whether it still fits the nodes.
const XJBoundingBox* XJNodes::GetBoundingBox(XJBoundingBox* out) const
{
    if (GetNumNodes() < 1)
        return nullptr;
    if (out)
        *out = m_box;
    return &m_box;
}

void XJNodes::SetBoundingBox(const XJBoundingBox& box)
{
    m_box = box;
    // The given box is taken as current whatever its own flag says, and is returned until the next
    // change marks it.
    m_box.dirty = 0;
}

void XJNodes::Translate(const XJVector& d)
{
    if (m_pCoordinates)
        m_pCoordinates->AddToAll(d.x, d.y, d.z);
    // The box is not moved along but recomputed from the nodes when next asked for; the Scale()
    // methods do likewise.
    m_box.dirty = 1;
}

void XJNodes::Scale(float s)
{
    if (m_pCoordinates)
        m_pCoordinates->Scale(s);
    m_box.dirty = 1;
}

void XJNodes::Scale(float sx, float sy, float sz)
{
    if (m_pCoordinates)
        m_pCoordinates->ScaleComponents(sx, sy, sz);
    m_box.dirty = 1;
}

// Writes positions between a and b into this object, with as many nodes as a. Both a and this
// object may be the same one, in which case the IDs are already in place and are only dropped if
// not wanted.
bool XJNodes::CreateInterpolatedNodes(const XJNodes& a, const XJNodes& b, bool withIDs, float t)
{
    m_box.dirty = 1;
    if (&a != this)
    {
        if (withIDs && a.m_pIDs)
        {
            if (!m_pIDs && !(m_pIDs = new (std::nothrow) XJIntArray()))
                return XJAllocationError("XJNodes::CreateInterpolatedNodes()", XJDG::kSourceFile, __LINE__);
        }
        else
        {
            delete m_pIDs;
            m_pIDs = nullptr;
        }
        // The withIDs flag governs the source indices as well. If a has none, those held here are
        // deleted, so nothing is left over from an earlier use.
        if (withIDs && a.m_pSourceIndices)
        {
            if (!m_pSourceIndices && !(m_pSourceIndices = new (std::nothrow) XJIntArray()))
                return XJAllocationError("XJNodes::CreateInterpolatedNodes()", XJDG::kSourceFile, __LINE__);
        }
        else
        {
            delete m_pSourceIndices;
            m_pSourceIndices = nullptr;
        }
    }
    else if (!withIDs)
    {
        delete m_pIDs;
        m_pIDs = nullptr;
        delete m_pSourceIndices;
        m_pSourceIndices = nullptr;
    }

    const int n = a.GetNumNodes();
    if (!Resize(n))
        return false;
    if (n == 0)
        return true;

    // Fetched after Resize(), which may move the storage if one of the sources is this object.
    const XJVector* pa = a.GetCoordinates();
    const XJVector* pb = b.GetCoordinates();
    // Nodes that b does not have keep the positions of a.
    const int nb = b.GetNumNodes() < n ? b.GetNumNodes() : n;
    XJVector* out = GetCoordinates();
    for (int i = 0; i < n; ++i)
    {
        // Taken by value, since out and pa are the same memory when a is this object.
        const XJVector va = pa[i];
        if (i >= nb)
        {
            out[i] = va;
            continue;
        }
        const XJVector vb = pb[i];
        if (va.IsUndefined() || vb.IsUndefined())
        {
            // One undefined end is enough to make the result undefined; blending it would give a
            // huge but ordinary-looking number.
            out[i].SetUndefined();
            continue;
        }
        // With x going from 2 to 6, t = 0.25 gives 3. The factor is not limited to 0 to 1, so t =
        // 1.5 goes on to 8.
        out[i].Set(va.x + (vb.x - va.x) * t, va.y + (vb.y - va.y) * t, va.z + (vb.z - va.z) * t);
    }
    // The arrays here exist only if a has them too, as arranged above. Because n values are read
    // from each, they must be as long as a's node count.
    if (withIDs && &a != this)
    {
        if (m_pIDs)
            m_pIDs->SetData(a.m_pIDs->GetData(), n, 0);
        if (m_pSourceIndices)
            m_pSourceIndices->SetData(a.m_pSourceIndices->GetData(), n, 0);
    }
    // Computed at once, so that the const GetBoundingBox() gives a current box as well.
    ComputeBoundingBox();
    return true;
}

// Traces a range of nodes after fitting it to what exists: a negative start becomes 0, one past
// the end becomes the last node, and a negative count means up to the end.
void XJNodes::Dump(int start, int count) const
{
    const int n = GetNumNodes();
    XJTracePrintf(">>>>XJNodes   total num nodes = %d", n);
    if (start < 0)
        start = 0;
    if (start >= n)
    {
        XJTracePrintf(">>>>ERROR in requested range (iStartIdx)");
        start = n > 0 ? n - 1 : 0;
    }
    if (count < 0)
        count = n - start;
    // With 10 nodes, start 8 and count 5, the last index would be 12, so the count is cut to 2.
    // Without nodes it becomes 0 and the loop below reads nothing.
    if (start + count - 1 >= n)
    {
        XJTracePrintf(">>>>ERROR in requested range (iNumNodes)");
        count = n - start;
    }
    if (count < 0)
        count = 0;
    XJTracePrintf(">>>>dumping range %d to %d (num nodes %d)", start, start + count - 1, count);
    XJTracePrintf(">>>>-----------------------------------------------");
    const XJVector* c = GetCoordinates();
    for (int i = start; i < start + count; ++i)
    {
        XJTracePrintfNoBreak("%d: ", i);
        if (m_pIDs)
            XJTracePrintfNoBreak("id=%d  ", (*m_pIDs)[i]);
        if (m_pSourceIndices)
            XJTracePrintfNoBreak("src=%d  ", (*m_pSourceIndices)[i]);
        XJTracePrintfNoBreak(" coord=");
        // The components are tested one by one, so a node with a single undefined value still
        // shows the other two.
        const float xyz[3] = {c[i].x, c[i].y, c[i].z};
        for (float v : xyz)
        {
            if (XJDG::IsUndefined(v))
                XJTracePrintfNoBreak("UNDEF  ");
            else
                XJTracePrintfNoBreak("%f  ", double(v));
        }
        XJTracePrintfNoBreak("\n");
    }
}
