// Geometry of the FEM interface: the reader's element records become parts
// (one per group, or one per property value of a split group), each with
// its own compacted nodes and the source entries results map back through.
#include "XJOFEMInterface.h"

#include "XJODataFEMGeometry.h"
#include "XJODataQuery.h"
#include "XJODisplayGeometry.h"
#include "XJODuplicateNodes.h"
#include "XJOElementTypes.h"
#include "XJOFEMInterfaceElements.h"
#include "XJOFEMReader.h"
#include "XJOGeometryMath.h"
#include "XJOInfoHandler.h"
#include "XJOSort.h"
#include "XJOUtils.h"
#include "XJOVectorArrays.h"

#include <memory>
#include <new>
#include <vector>

#ifndef XJ_FEMI_LOCATION
#define XJ_FEMI_LOCATION(method) XJMakeErrorLocation("XJODataInterfaceFEM.cpp", method, __LINE__)
#endif

// CreatePart, AppendUnusedNodes and the duplicate removal cast the reader's float array to
// XJVector pointers. Padding or an extra member in XJVector would shift each position after the
// first.
static_assert(sizeof(XJVector) == 3 * sizeof(float), "reader coordinates are read as vectors");

namespace XJFEMInterfaceGeometry
{
// Element types a part can hold: the table's codes, Unknown (21) included.
bool IsUsableType(int type)
{
    return type >= 0 && type <= XJET_Unknown;
}

// Where the reader's numbering of one element's nodes, faces and face
// nodes advances. Type 21 elements take their spans from the record.
struct ElementCounts
{
    int nodes;
    int faces;
    int faceNodes;
};

// Checks one element record against its node record before anything is
// built from it: every element type in the table, every element slice
// inside the connectivity and every node index it uses inside the node
// record. Returns the first bad element, or -1.
int FindBadElement(const XJFRElements& e, const int* connectivity, int numNodes)
{
    // Without start indices, or with a connectivity length but no array, no slice can be checked,
    // so element 0 is reported as the bad one. The caller therefore asks only when the record has
    // elements.
    if (!e.m_piElementStarts || (e.m_iConnectivityLength > 0 && !connectivity))
        return 0;
    for (int i = 0; i < e.m_iNumElements; ++i)
    {
        const int type = e.GetType(i);
        if (!IsUsableType(type))
            return i;
        const int start = e.m_piElementStarts[i];
        const int n = XJElementTypeNumNodes(type);
        // The length is reduced by n instead of adding n to start, so a huge start cannot
        // overflow. With a connectivity length of 10 and a 4-node type, start 6 passes (entries 6
        // to 9) and start 7 is refused.
        if (start < 0 || start > e.m_iConnectivityLength - n)
            return i;
        for (int j = 0; j < n; ++j)
        {
            const int x = connectivity[start + j];
            if (x < 0 || x >= numNodes)
                return i;
        }
    }
    return -1;
}

// A zero-filled scratch array that frees itself on each return path. Get() is null both for a size
// of zero or less and for a failed allocation, so the caller has to look at the size to tell them
// apart. The zero fill matters to CreatePart, whose marks are negative and must not match an
// untouched entry.
class IntBuffer
{
  public:
    explicit IntBuffer(int n) : m_p(n > 0 ? new (std::nothrow) int[n]() : nullptr) {}
    ~IntBuffer() { delete[] m_p; }
    IntBuffer(const IntBuffer&) = delete;
    IntBuffer& operator=(const IntBuffer&) = delete;
    int* Get() const { return m_p; }

  private:
    int* m_p;
};

// The element lists of GetPartElements, freed as a whole.
struct PartLists
{
    // Entries may be null, either for a value without elements or for a list handed on to another
    // owner. While count is 0 only the outer array is freed, so count has to be set once lists can
    // hold arrays.
    XJIntArray** lists = nullptr;
    int count = 0;
    ~PartLists()
    {
        for (int i = 0; lists && i < count; ++i)
            delete lists[i];
        delete[] lists;
    }
};
// Marks the nodes the record's elements name (checked by FindBadElement), so
// that nodes merged away as duplicates still count as used.
void MarkElementNodes(const XJFRElements& e, const int* connectivity, std::vector<char>* used)
{
    if (!e.m_piElementStarts || !connectivity)
        return;
    for (int i = 0; i < e.m_iNumElements; ++i)
    {
        const int start = e.m_piElementStarts[i];
        const int n = XJElementTypeNumNodes(e.GetType(i));
        // The index is used unchecked, so used must already have one entry per node of the record
        // and the connectivity must have passed FindBadElement. Marks are only set, never cleared,
        // which lets several element records add to the same vector.
        for (int j = 0; j < n; ++j)
            (*used)[connectivity[start + j]] = 1;
    }
}

// A node no element names still holds values a user may ask for: it goes
// after the part's own nodes, with its ID and source index, and no element
// refers to it.
bool AppendUnusedNodes(XJDataFEMPart* part, const XJFRNodes& nodes, const std::vector<char>& used)
{
    XJNodes* target = part ? part->GetNodes() : nullptr;
    int extra = 0;
    for (char u : used)
        extra += u ? 0 : 1;
    // Nothing to append counts as success, and so does a part whose nodes carry no source indices,
    // since an appended node could not be traced back to the record. False is left for a failed
    // Resize.
    if (extra == 0 || !target || !target->HasSourceIndices())
        return true;
    // The old node count is where the appended nodes start. With used = {1, 0, 1, 0} and two nodes
    // in the part, record nodes 1 and 3 become part nodes 2 and 3, and the element connectivity
    // stays valid because the existing nodes keep their places.
    const int first = target->GetNumNodes();
    if (!target->Resize(first + extra))
        return false;
    const XJVector* positions = reinterpret_cast<const XJVector*>(nodes.m_pfCoordinates);
    // These are fetched after Resize, because pointers taken earlier could refer to storage that
    // it replaced.
    XJVector* coordinates = target->GetCoordinates();
    XJIntArray* ids = target->GetIDArray();
    XJIntArray& sources = *target->GetSourceIndexArray();
    int next = first;
    for (int x = 0; x < static_cast<int>(used.size()); ++x)
    {
        if (used[x])
            continue;
        coordinates[next] = positions[x];
        sources[next] = x;
        // The part may have an ID array although this record has no IDs; -1 then fills the entry
        // so that it is not left undefined.
        if (ids)
            (*ids)[next] = nodes.m_piIDs ? nodes.m_piIDs[x] : -1;
        ++next;
    }
    // The positions were written straight through the pointer, so the node object has to be told
    // that its bounding box may have grown.
    target->SetBoundingBoxOutOfDate();
    return true;
}
} // namespace XJFEMInterfaceGeometry

void XJDataFEMInterface::CreateGeometryRequest(const XJFEMGeometrySpec& spec,
                                               XJFRGeometryRequest* request)
{
    request->m_iStateID = spec.m_iStateID;
    request->m_iGeometryID = spec.m_iFEMModelID;
    request->m_iGeometryKey = GetGeometryKey(spec.m_iGeometryID);
    if (spec.GetReaderData())
        request->SetReaderData(spec.GetReaderData());
    const XJIntArray* partIDs = spec.GetPartIDs();
    // Without a part list no group indices are set on the request.
    if (!partIDs)
        return;
    XJIntArray groups;
    // The reader is asked for groups, not parts, so each part ID is translated to the group that
    // contains it. Asking for one part of a split group therefore requests the whole group.
    for (int i = 0; i < partIDs->GetNumItems(); ++i)
        groups.AddSorted(FindGroupIndex(spec.m_iGeometryID, (*partIDs)[i]));
    if (groups.GetNumItems() > 0)
        request->SetGroupIndices(&groups);
}

int XJDataFEMInterface::FindGroupIndex(int geometryID, int partID) const
{
    const XJFRGeometryInfo* geometry = FindReaderGeometryInfo(GetGeometryModelID(geometryID));
    if (!geometry || !m_pReaderMetaData)
        return -1;
    // Part numbers run through the groups in order: an unsplit group takes one number, a split
    // group one for each name of its property. With sizes 1, 3 and 1 the ranges are 0, 1 to 3, and
    // 4, so p = 2 lies in group 1. GetGeometry advances its counter r by the same sizes, and the
    // two must stay in step or IDs would lead to the wrong group.
    const int p = DecodePartID(GetModelIndex(geometry->m_iID), partID);
    const auto& properties = m_pReaderMetaData->m_apElementPropertyInfo;
    int start = 0;
    for (int k = 0; k < geometry->m_apGroupInfo.GetNumItems(); ++k)
    {
        const XJFRGroupInfo* group = geometry->m_apGroupInfo[k];
        const int by = group ? group->m_iGroupByIndex : -1;
        int size = 1;
        // A group split by a property that the metadata lacks gets size 0: it matches no part
        // number and does not move the ranges of the groups after it.
        if (by >= 0)
            size = by < properties.GetNumItems() && properties[by]
                       ? properties[by]->m_apNames.GetNumItems()
                       : 0;
        if (p >= start && p < start + size)
            return k;
        start += size;
    }
    return -1;
}

XJIntArray** XJDataFEMInterface::GetPartElements(const XJFRElements& elements,
                                                 const XJFRGroupInfo& group, int* numParts,
                                                 XJIntArray* partNumbers)
{
    const char* const kLoc = "XJDataFEMInterface::GetPartElements()";
    *numParts = 0;
    // Returns one element list per part; the caller owns the outer array and the lists. An unsplit
    // group gives a single null entry, which stands for all elements in record order and saves
    // building an index list. Null as the return value means failure, with the error already set.
    if (group.m_iGroupByIndex < 0)
    {
        XJIntArray** single = new (std::nothrow) XJIntArray*[1];
        if (!single)
        {
            SetAllocError(XJ_FEMI_LOCATION(kLoc));
            return nullptr;
        }
        single[0] = nullptr;
        *numParts = 1;
        return single;
    }
    const auto& properties = m_pReaderMetaData->m_apElementPropertyInfo;
    const int k = group.m_iGroupByIndex;
    const XJFRElementPropertyInfo* property =
        k < properties.GetNumItems() ? properties[k] : nullptr;
    const int p = property ? property->m_apNames.GetNumItems() : 0;
    if (p <= 0)
    {
        SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed,
                 "Error allocating part element array");
        return nullptr;
    }
    // Holds the lists while they are built, so that each early return below frees them.
    XJFEMInterfaceGeometry::PartLists made;
    // The trailing parentheses null the entries. The code below relies on that both to create a
    // list at its first element and to recognise values that received none.
    made.lists = new (std::nothrow) XJIntArray*[p]();
    XJIntIndexArray valueIDs;
    if (!made.lists || !valueIDs.SetSize(p, -1, true) || valueIDs.GetNumItems() != p)
    {
        SetAllocError(XJ_FEMI_LOCATION(kLoc));
        return nullptr;
    }
    made.count = p;
    // The index j must stay the position of the name in the property, because it becomes the part
    // number. A missing name therefore gets a placeholder instead of being skipped.
    for (int j = 0; j < p; ++j)
        valueIDs[j] = property->m_apNames[j] ? property->m_apNames[j]->m_iID : INT_MIN;
    // FindIndex below looks up through this index, so it is built after the last value ID is
    // written.
    if (!valueIDs.BuildIndex())
    {
        SetAllocError(XJ_FEMI_LOCATION(kLoc));
        return nullptr;
    }
    // An element whose value names no part, or that has no value, is left out.
    const XJIntArray* values = elements.GetUserPropertyArray(k);
    // The property array may be shorter than the record; elements past its end have no value and
    // stay in no part.
    const int n = values ? std::min(values->GetNumItems(), elements.m_iNumElements) : 0;
    // Elements are added in rising order, which CreateElements depends on when it walks the
    // record. With value IDs {10, 20, 30} and element values {20, 10, 20}, the lists become {1}
    // for 10 and {0, 2} for 20, while 30 gets none.
    for (int i = 0; i < n; ++i)
    {
        const int j = valueIDs.FindIndex((*values)[i]);
        if (j < 0)
            continue;
        if (!made.lists[j])
            made.lists[j] = new (std::nothrow) XJIntArray();
        if (!made.lists[j] || !made.lists[j]->Add(i))
        {
            SetAllocError(XJ_FEMI_LOCATION(kLoc));
            return nullptr;
        }
    }
    int kept = 0;
    for (int j = 0; j < p; ++j)
        kept += made.lists[j] ? 1 : 0;
    XJIntArray** result = kept > 0 ? new (std::nothrow) XJIntArray*[kept] : nullptr;
    if (!result)
    {
        SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed,
                 "Error allocating part element array");
        return nullptr;
    }
    if (partNumbers)
        partNumbers->SetSize(0);
    int at = 0;
    for (int j = 0; j < p; ++j)
    {
        if (!made.lists[j])
            continue;
        // Ownership moves to the result, and nulling the entry keeps the holder from deleting the
        // list on return.
        result[at++] = made.lists[j];
        made.lists[j] = nullptr;
        // Keeps the position among all names, not among the kept lists. If only the names at 0 and
        // 2 have elements, the result has two lists and the numbers are {0, 2}, so a part keeps
        // its number whether or not its neighbours are empty.
        if (partNumbers)
            partNumbers->Add(j);
    }
    *numParts = kept;
    return result;
}

int XJDataFEMInterface::GetConnectivityLength(const XJFRElements& elements,
                                              const XJIntArray* elementIndices, int count) const
{
    // A null list means the whole record, for which the stored length is returned as it is.
    // CreateElements replaces it by the sum over the element types.
    if (!elementIndices)
        return elements.m_iConnectivityLength;
    // Summed in 64 bits so that the total can be compared with INT_MAX before it is narrowed. A
    // bad element index, an unusable type or a total that does not fit gives -1.
    long long total = 0;
    for (int j = 0; j < count; ++j)
    {
        const int s = (*elementIndices)[j];
        if (s < 0 || s >= elements.m_iNumElements ||
            !XJFEMInterfaceGeometry::IsUsableType(elements.GetType(s)))
            return -1;
        total += XJElementTypeNumNodes(elements.GetType(s));
    }
    return total > INT_MAX ? -1 : static_cast<int>(total);
}

XJDataFEMInterfaceElements* XJDataFEMInterface::CreateElements(const XJFRElements& e,
                                                               const int* connectivity,
                                                               const XJIntArray* elementIndices,
                                                               int count)
{
    // Sized to the nodes the elements' types have: a record's connectivity
    // may hold more (spans of type-21 elements, gaps), and entries no element
    // fills would count as used nodes of the part.
    int length = GetConnectivityLength(e, elementIndices, count);
    if (!elementIndices)
    {
        long long typed = 0;
        for (int j = 0; j < count && length >= 0; ++j)
        {
            const int type = e.GetType(j);
            if (!XJFEMInterfaceGeometry::IsUsableType(type))
                length = -1;
            else
                typed += XJElementTypeNumNodes(type);
        }
        if (length >= 0)
            length = typed > INT_MAX ? -1 : static_cast<int>(typed);
    }
    if (length < 0)
        return nullptr;
    XJDataFEMInterfaceElements* elements = new (std::nothrow) XJDataFEMInterfaceElements();
    if (!elements)
        return nullptr;
    // The record's count is limited to the range from 0 to the number of properties a record can
    // hold, so the copy loop below asks for no property beyond that.
    const int numUser = std::min(std::max(e.m_iNumUserProperties, 0),
                                 static_cast<int>(XJFRElements::kMaxUserProperties));
    // Type and ID arrays are requested only if the record has them; the loop below fills them
    // under the same conditions.
    if (!elements->Allocate(count, length, e.m_piTypes != nullptr, e.m_piIDs != nullptr, true,
                            numUser, true))
    {
        delete elements;
        return nullptr;
    }
    // Without a type array the one common type stands for each element, and it has to be set
    // before the types are read back for the face counts.
    if (!e.m_piTypes)
        elements->SetCommonElementType(e.m_iCommonType);
    int total = 0;
    for (int j = 0; j < count; ++j)
    {
        const int s = elementIndices ? (*elementIndices)[j] : j;
        const int type = e.GetType(s);
        if (e.m_piTypes)
            elements->SetElementType(j, type);
        // The part's connectivity is packed without gaps, so the start is the running sum of node
        // counts and not the record's own start. For elements of 4, 3 and 4 nodes the starts are
        // 0, 4 and 7. The nodes copied here are still record indices; CreatePart renumbers them.
        elements->SetStartIndex(j, total);
        const int n = XJElementTypeNumNodes(type);
        if (n > 0 && total + n <= length)
            elements->SetElementNodes(j, connectivity + e.m_piElementStarts[s]);
        if (e.m_piIDs)
            elements->SetElementID(j, e.m_piIDs[s]);
        for (int p = 0; p < numUser; ++p)
            elements->SetUserProperty(p, j, e.GetUserPropertyValue(p, s));
        // Keeps the element's position in the reader's record, which differs from j when the part
        // holds only some of the elements.
        elements->SetGlobalIndex(j, s);
        total += n;
    }
    elements->SetNumElements(count);

    // Where each element node, face and face node lies in the reader's
    // numbering of the whole record; built only for mappings the metadata
    // announced.
    std::unique_ptr<XJIntArray> nodeSources, faceSources, faceNodeSources;
    if (m_bElementNodeResults && length >= 1)
        nodeSources.reset(new (std::nothrow) XJIntArray());
    const int numFaces = elements->GetNumElementFaces(-1);
    if (m_bElementFaceResults && numFaces >= 1)
        faceSources.reset(new (std::nothrow) XJIntArray());
    // The number of nodes can differ from face to face of one type, so the total is summed face by
    // face.
    int numFaceNodes = 0;
    for (int j = 0; j < count; ++j)
    {
        const int type = elements->GetElementType(j);
        for (int f = 0; f < XJElementTypeNumFaces(type); ++f)
            numFaceNodes += XJElementTypeFaceNodeCount(type, f);
    }
    if (m_bElementFaceNodeResults && numFaceNodes >= 1)
        faceNodeSources.reset(new (std::nothrow) XJIntArray());
    // Room is made before the walk, while a failure can still discard the elements and return
    // null; the Add calls below are not checked.
    if ((m_bElementNodeResults && length >= 1 && (!nodeSources || !nodeSources->SetSize(length))) ||
        (m_bElementFaceResults && numFaces >= 1 &&
         (!faceSources || !faceSources->SetSize(numFaces))) ||
        (m_bElementFaceNodeResults && numFaceNodes >= 1 &&
         (!faceNodeSources || !faceNodeSources->SetSize(numFaceNodes))))
    {
        delete elements;
        return nullptr;
    }
    // With no mapping to fill, the walk over the record is skipped and the three arrays stay null.
    if (!nodeSources && !faceSources && !faceNodeSources)
        return elements;

    // The walk covers the record's elements up to the last listed one, not just the listed ones,
    // because skipped elements also use up entries of the reader's numbering. Elements after the
    // last listed one cannot affect it.
    const int last = count > 0 ? (elementIndices ? (*elementIndices)[count - 1] : count - 1) : -1;
    int next = 0;
    int nodeOffset = 0, faceOffset = 0, faceNodeOffset = 0;
    int unknownIndex = 0; // position among the record's type-21 elements
    int faceCountIndex = 0;
    for (int i = 0; i <= last; ++i)
    {
        const int type = e.GetType(i);
        XJFEMInterfaceGeometry::ElementCounts counts{0, 0, 0};
        // A single cursor is compared with the record position, so the list must be in rising
        // order without repeats. An index out of order would never match, and the entries after it
        // would be lost.
        const bool listed = next < count && (elementIndices ? (*elementIndices)[next] : next) == i;
        if (type == XJET_Unknown)
        {
            // The node count of such an element is its span in the connectivity, up to the next
            // start or the end of the array. Starts of 8 and 13 give 5 nodes. Even when listed it
            // adds no source entries, but its spans still move the offsets for the elements after
            // it.
            const int start = e.m_piElementStarts[i];
            const int end =
                i + 1 < e.m_iNumElements ? e.m_piElementStarts[i + 1] : e.m_iConnectivityLength;
            counts.nodes = end > start ? end - start : 0;
            counts.faces = e.m_piFaceCounts && unknownIndex < e.m_iNumFaceCounts
                               ? std::max(e.m_piFaceCounts[unknownIndex], 0)
                               : 0;
            // The face node counts lie one after another for all type-21 elements, so
            // faceCountIndex runs on across elements and is not reset here.
            for (int f = 0; f < counts.faces; ++f, ++faceCountIndex)
            {
                if (e.m_piFaceNodeCounts && faceCountIndex < e.m_iNumFaceNodeCounts)
                    counts.faceNodes += std::max(e.m_piFaceNodeCounts[faceCountIndex], 0);
            }
            ++unknownIndex;
        }
        else if (XJFEMInterfaceGeometry::IsUsableType(type))
        {
            counts.nodes = XJElementTypeNumNodes(type);
            counts.faces = XJElementTypeNumFaces(type);
            if (listed)
            {
                // Positions count from the start of the record. For elements of 4, 3 and 4 nodes
                // and a part listing 0 and 2, the node sources are 0 to 3 and 7 to 10; element 1
                // adds nothing but moves the offset from 4 to 7.
                if (nodeSources)
                    for (int l = 0; l < counts.nodes; ++l)
                        nodeSources->Add(nodeOffset + l);
                if (faceSources)
                    for (int f = 0; f < counts.faces; ++f)
                        faceSources->Add(faceOffset + f);
            }
            // Counts the face nodes of this element whether it is listed or not, since the sum
            // also advances the record offset.
            int within = 0;
            for (int f = 0; f < counts.faces; ++f)
            {
                const int m = XJElementTypeFaceNodeCount(type, f);
                if (listed && faceNodeSources)
                    for (int l = 0; l < m; ++l)
                        faceNodeSources->Add(faceNodeOffset + within + l);
                within += m;
            }
            counts.faceNodes = within;
        }
        if (listed)
            ++next;
        // The offsets move only after the element's own entries are written, so they point at its
        // first node, face and face node while it is handled.
        nodeOffset += counts.nodes;
        faceOffset += counts.faces;
        faceNodeOffset += counts.faceNodes;
    }
    // Ownership passes to the elements; a mapping that was not built passes null.
    elements->SetElementNodeSourceIndices(nodeSources.release());
    elements->SetElementFaceSourceIndices(faceSources.release());
    elements->SetElementFaceNodeSourceIndices(faceNodeSources.release());
    return elements;
}

XJDataFEMPart* XJDataFEMInterface::CreatePart(const XJFRNodes& nodes, const XJFRElements& e,
                                              int* connectivity, const XJIntArray* elementIndices,
                                              int count, int* usedNodes, int partPosition)
{
    // A part without elements is a valid result with empty elements and nodes, while null is kept
    // for failure.
    if (count == 0)
    {
        XJDataFEMPart* part = new (std::nothrow) XJDataFEMPart();
        XJDataFEMElements* none = new (std::nothrow) XJDataFEMElements();
        XJNodes* noNodes = XJNodes::Create(false, false);
        if (!part || !none || !noNodes)
        {
            delete part;
            delete none;
            delete noNodes;
            return nullptr;
        }
        part->SetElements(none);
        part->SetNodes(noNodes);
        return part;
    }
    XJDataFEMInterfaceElements* elements = CreateElements(e, connectivity, elementIndices, count);
    if (!elements)
        return nullptr;
    // A reference to the part's own array, which is rewritten below from record node indices to
    // part node indices.
    XJIntArray& local = elements->GetConnectivity();
    // The scratch array is shared by the parts of a group and not cleared between them. Earlier
    // parts leave local node numbers in it, which are zero or more, while the marks are negative
    // and differ per part: position 0 gives -1, position 1 gives -2. A leftover entry therefore
    // cannot pass for a mark of this part.
    const int mark = ~partPosition;
    int used = 0;
    // The first pass marks and counts the distinct nodes, so that the arrays can be allocated at
    // their exact size.
    for (int k = 0; k < local.GetNumItems(); ++k)
    {
        const int x = local[k];
        if (usedNodes[x] != mark)
        {
            usedNodes[x] = mark;
            ++used;
        }
    }
    std::unique_ptr<XJVectorArray> coordinates(new (std::nothrow) XJVectorArray());
    std::unique_ptr<XJIntArray> ids(nodes.m_piIDs ? new (std::nothrow) XJIntArray() : nullptr);
    std::unique_ptr<XJIntArray> sources(new (std::nothrow) XJIntArray());
    if (!coordinates || !sources || (nodes.m_piIDs && !ids) ||
        (used > 0 && (!coordinates->SetSize(used, -1, true) || !sources->SetSize(used, -1, true) ||
                      (ids && !ids->SetSize(used, -1, true)))))
    {
        delete elements;
        return nullptr;
    }
    const XJVector* positions = reinterpret_cast<const XJVector*>(nodes.m_pfCoordinates);
    int next = 0;
    // The second pass numbers nodes in order of first use. At the first visit the mark is replaced
    // by the new number and the node is copied; later visits just read that number. Connectivity
    // {7, 3, 7, 5} becomes {0, 1, 0, 2} with sources {7, 3, 5}.
    for (int k = 0; k < local.GetNumItems(); ++k)
    {
        const int x = local[k];
        if (usedNodes[x] == mark)
        {
            usedNodes[x] = next;
            (*coordinates)[next] = positions[x];
            (*sources)[next] = x;
            if (ids)
                (*ids)[next] = nodes.m_piIDs[x];
            ++next;
        }
        local[k] = usedNodes[x];
    }
    XJNodes* partNodes = XJNodes::Create(coordinates.get(), ids.get(), sources.get());
    XJDataFEMPart* part = partNodes ? new (std::nothrow) XJDataFEMPart() : nullptr;
    if (!part)
    {
        delete partNodes;
        delete elements;
        return nullptr;
    }
    // From here the node object holds the arrays; without the release they would also be deleted
    // when this method returns.
    coordinates.release();
    ids.release();
    sources.release();
    part->SetElements(elements);
    part->SetNodes(partNodes);
    return part;
}

bool XJDataFEMInterface::GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                                     XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetGeometry()";
    if (!IsInitialized())
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                        "Cannot get geometry, interface not initialized");
    if (!geometry)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface);

    // Reading takes the first 30 percent of the progress and the conversion the other 70. The
    // previous range has to be restored on each way out of a pushed section, which is why the
    // error returns below pop it first.
    XJIntRange saved = XJProgress::PushRange(progress, 0, 30);
    XJFRGeometryRequest request;
    CreateGeometryRequest(spec, &request);
    XJFRGeometry record;
    if (!m_pReader->GetGeometry(request, &record, progress))
    {
        XJProgress::PopRange(progress, saved);
        return TakeReaderError(XJ_FEMI_LOCATION(kLoc), "Error getting geometry from FEM reader");
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 30);
    const XJFRGeometryInfo* info = FindReaderGeometryInfo(request.m_iGeometryID);
    if (!info)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface, "No geometry meta data present");
    const int modelIndex = GetModelIndex(info->m_iID);
    const auto& properties = m_pReaderMetaData->m_apElementPropertyInfo;

    const int n = record.m_apElements.GetNumItems();
    // Each element record gets an equal share of the 70 percent. With two records step is 35, so
    // they cover 30 to 65 and 65 to 100.
    const float step = n > 0 ? 70.0f / n : 70.0f;
    // Part number at which the current group starts, counted over all groups before it.
    int r = 0;
    // The sorted IDs of one node record, kept while records use the same one.
    std::unique_ptr<int[]> sortedIDs;
    int sortedRecord = -1;
    // Per node record: the last element record on it, and the nodes its
    // element records name so far; the last one takes the nodes none names.
    const int numNodeRecords = record.m_apNodes.GetNumItems();
    // If element records 0 and 1 use node record 0 and record 2 uses node record 1, lastUse
    // becomes {1, 2}. It has to be known before the main loop, since a record cannot tell by
    // itself whether a later one shares its nodes.
    std::vector<int> lastUse(static_cast<size_t>(std::max(numNodeRecords, 0)), -1);
    for (int k = 0; k < n; ++k)
    {
        const XJFRElements* e = record.m_apElements[k];
        if (e && e->m_iNodeRecordIndex >= 0 && e->m_iNodeRecordIndex < numNodeRecords)
            lastUse[e->m_iNodeRecordIndex] = k;
    }
    std::vector<std::vector<char>> namedNodes(lastUse.size());
    for (int k = 0; k < n; ++k)
    {
        const XJFRElements* e = record.m_apElements[k];
        // Element records and groups are matched by position: record k is described by group k.
        const XJFRGroupInfo* group =
            k < info->m_apGroupInfo.GetNumItems() ? info->m_apGroupInfo[k] : nullptr;
        if (!e || !group)
            return SetError(XJ_FEMI_LOCATION(kLoc), kErrInconsistentData,
                            "Element group at index %d does not exist", k);
        const int nodeIndex = e->m_iNodeRecordIndex;
        const XJFRNodes* nodes = nodeIndex >= 0 && nodeIndex < record.m_apNodes.GetNumItems()
                                     ? record.m_apNodes[nodeIndex]
                                     : nullptr;
        if (!nodes)
            return SetError(XJ_FEMI_LOCATION(kLoc), kErrInconsistentData,
                            "Node group at index %d does not exist", nodeIndex);
        // Without coordinates the record counts as having no nodes, so FindBadElement refuses any
        // element that names one.
        const int numNodes = nodes->m_pfCoordinates ? std::max(nodes->m_iNumNodes, 0) : 0;
        if (e->m_iNumElements < 0 || e->m_iConnectivityLength < 0)
            return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                            "Invalid element data in group %d: element %d", k, 0);

        // Node indices: as given, or converted from node IDs into a copy.
        std::unique_ptr<int[]> converted;
        int* connectivity = e->m_piConnectivity;
        if (e->m_bConnectivityIDs && e->m_iConnectivityLength > 0)
        {
            if (!nodes->m_piIDs || numNodes == 0 || !e->m_piConnectivity)
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                                "Unable to convert node IDs to indices");
            // The sorted order belongs to one node record and is dropped when another comes up.
            // Element records on the same nodes in a row then share one sort.
            if (sortedRecord != nodeIndex)
            {
                sortedIDs.reset();
                sortedRecord = -1;
            }
            if (!sortedIDs)
            {
                sortedIDs.reset(new (std::nothrow) int[numNodes]);
                if (!sortedIDs)
                    return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed,
                                    "Unable to allocate %d ints for sorted node indices", numNodes);
                XJSortIndexByInt(nodes->m_piIDs, sortedIDs.get(), numNodes);
                sortedRecord = nodeIndex;
            }
            converted.reset(new (std::nothrow) int[e->m_iConnectivityLength]);
            if (!converted)
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed,
                                "Unable to allocate %d ints for element node indices",
                                e->m_iConnectivityLength);
            // The IDs are converted in a copy, so the record's own connectivity stays as the
            // reader delivered it.
            std::copy(e->m_piConnectivity, e->m_piConnectivity + e->m_iConnectivityLength,
                      converted.get());
            if (!XJConvertIDsToIndices(nodes->m_piIDs, sortedIDs.get(), numNodes, converted.get(),
                                       e->m_iConnectivityLength))
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                                "Unable to convert node IDs to indices");
            connectivity = converted.get();
        }
        // Has to follow the conversion, because it tests node indices and not IDs. The marking,
        // merging and part building after it use the indices without checking them again.
        const int bad = e->m_iNumElements > 0
                            ? XJFEMInterfaceGeometry::FindBadElement(*e, connectivity, numNodes)
                            : -1;
        if (bad >= 0)
            return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                            "Invalid element data in group %d: element %d", k, bad);
        std::vector<char>& named = namedNodes[nodeIndex];
        // Keeps the marks set by earlier element records on the same nodes; only the first call
        // for a node record fills the vector with zeros.
        named.resize(numNodes, 0);
        if (e->m_iNumElements > 0)
            XJFEMInterfaceGeometry::MarkElementNodes(*e, connectivity, &named);
        // Rewrites the connectivity in place, so it runs after the named nodes are marked.
        // Otherwise a node merged into its duplicate would look unused and be appended to a part
        // as an extra node.
        if (e->m_bMergeNodes && connectivity && numNodes > 0)
            XJRemoveDuplicatedNodes(connectivity, e->m_iConnectivityLength,
                                    reinterpret_cast<const XJVector*>(nodes->m_pfCoordinates),
                                    numNodes);

        // Stays empty for an unsplit group, so it may be read only when split is true.
        XJIntArray partNumbers;
        XJFEMInterfaceGeometry::PartLists lists;
        lists.lists = GetPartElements(*e, *group, &lists.count, &partNumbers);
        if (!lists.lists)
            return PushGeneralError(XJ_FEMI_LOCATION(kLoc),
                                    "Error creating elements to parts arrays");
        // One scratch buffer serves all parts of this record. It is null for a record without
        // nodes, which is no error: no element that names a node gets this far.
        XJFEMInterfaceGeometry::IntBuffer usedNodes(numNodes);
        if (numNodes > 0 && !usedNodes.Get())
            return PushGeneralError(XJ_FEMI_LOCATION(kLoc),
                                    "Error allocating used nodes buffer array");

        saved = XJProgress::PushRange(progress, static_cast<int>(30 + k * step),
                                      static_cast<int>(30 + k * step + step));
        const bool split = group->m_iGroupByIndex >= 0;
        for (int i = 0; i < lists.count; ++i)
        {
            XJProgress::Message(progress, "Processing part %d (of %d) in group %d (of %d)", i + 1,
                                lists.count, k + 1, n);
            const XJIntArray* list = lists.lists[i];
            // A null list is an error only in a split group; in an unsplit one it means that the
            // part takes all elements of the record.
            if (!list && split)
            {
                XJProgress::PopRange(progress, saved);
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                                "Not able to compute part elements from group by property. "
                                "GeoID: %d, GroupID: %d. GroupByIdx: %d",
                                info->m_iID, group->m_iID, group->m_iGroupByIndex);
            }
            const int count = list ? list->GetNumItems() : e->m_iNumElements;
            XJDataFEMPart* part =
                CreatePart(*nodes, *e, connectivity, list, count, usedNodes.Get(), i);
            if (!part)
            {
                XJProgress::PopRange(progress, saved);
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                                "Error creating part %d in group %d", i, k);
            }
            // Nodes that no element names go to one part only: the last part of the last element
            // record using that node record. By then the marks of all element records on it have
            // been collected.
            if (i + 1 == lists.count && lastUse[nodeIndex] == k &&
                !XJFEMInterfaceGeometry::AppendUnusedNodes(part, *nodes, named))
            {
                delete part;
                XJProgress::PopRange(progress, saved);
                return SetAllocError(XJ_FEMI_LOCATION(kLoc));
            }
            // With r = 1 and elements only for the names at 0 and 2, the parts get numbers 1 and
            // 3. The gap is kept so that FindGroupIndex can find the group again from a part ID.
            const int number = split ? r + partNumbers[i] : r + i;
            part->SetID(EncodePartID(modelIndex, number));
            XJPartBlockIDs ids;
            // Records which element record and which node record the part was built from.
            ids.interfaceElementKey = k;
            ids.interfaceNodeKey = nodeIndex;
            part->SetBlockIDs(ids);
            // A negative result means that the geometry did not take the part, so it is still
            // deleted here. Its ID is read first because the message needs it.
            if (geometry->AddPart(part) < 0)
            {
                const int id = part->GetID();
                delete part;
                XJProgress::PopRange(progress, saved);
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                                "Error adding part. There are two parts within one geometry with "
                                "the same ID: %d. GeoID: %d",
                                id, info->m_iID);
            }
            XJProgress::SetStep(progress, i + 1, lists.count);
        }
        XJProgress::SetPercent(progress, 100);
        XJProgress::PopRange(progress, saved);
        // Moves on by all the numbers the group reserves, including those of values without
        // elements, just as FindGroupIndex does. Using the count of parts made would shift the IDs
        // of the groups after it.
        if (!split)
            r += 1;
        else
            r += group->m_iGroupByIndex < properties.GetNumItems() &&
                         properties[group->m_iGroupByIndex]
                     ? properties[group->m_iGroupByIndex]->m_apNames.GetNumItems()
                     : 0;
    }
    // The ID is set only after all groups have been converted. A failure before this leaves the
    // parts added so far in the geometry, so the caller has to go by the return value.
    geometry->SetID(spec.m_iGeometryID);
    XJProgress::MessageText(progress, "Geometry conversion complete");
    XJProgress::SetPercent(progress, 100);
    return true;
}
