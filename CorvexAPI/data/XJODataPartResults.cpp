/*
 * Holds the values that one part of a model carries in a state, and works out where in a flat
 * value array the items of an element lie. The layout functions turn a mapping and an element
 * index into a start and a count, on which element lookups, insertion and removal rely. Node
 * averages are a second array beside the primary values. Ranges are not kept current by most
 * edits: they are recomputed on request, and UpdateRanges leaves them alone once SetRanges has
 * fixed them. For tensors, ComputePrincipals has to run before the matrices and principal ranges.
 */
#include "XJODataPartResults.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOTensor.h"

#include <cmath>
#include <new>

namespace XJDataPartResultsImpl
{
// Passed with each allocation error. The methods return the result of XJAllocationError directly
// as their failure value, so it has to be false.
const char* const kSourceFile = "XJODataResults";

XJVector UndefinedVector()
{
    XJVector v;
    v.SetUndefined();
    return v;
}

// The test is on the upper limit only, which FLT_MAX, the value of an item without a result,
// exceeds. A NaN compares false and counts as defined.
inline bool IsDefined(float v) { return !(v > XJ_FLOAT_UNDEFINED_LIMIT); }

// The type of element i when it is a table code, else -1.
inline int ValidType(const XJDataFEMElements& elements, int i)
{
    const int type = elements.GetElementType(i);
    return XJElementTypeIsValid(type) ? type : -1;
}

// Mean of the defined values among count items from start; FLT_MAX when
// none is defined or the run leaves the array.
float MeanOfRun(const XJFloatArray& values, int start, int count)
{
    const int n = values.GetNumItems();
    if (start < 0)
        return FLT_MAX;
    double sum = 0.0;
    int used = 0;
    // A run that passes the end is clipped, not rejected: start 8 with count 4 in an array of 10
    // gives the mean of items 8 and 9.
    for (int k = 0; k < count && start + k < n; ++k)
    {
        const float v = values[start + k];
        if (IsDefined(v))
        {
            sum += v;
            ++used;
        }
    }
    return used > 0 ? static_cast<float>(sum / used) : FLT_MAX;
}

// Compares squared lengths, which saves a root per vector, and takes the root of the two extremes
// at the end. The root keeps the order, so the recorded indices stay right: (3,4,0) enters as 25
// and shows as 5.
void ComputeLengthRange(const XJVectorArray* vectors, XJFloatRangeIds& range)
{
    range.SetUndefined();
    if (!vectors)
        return;
    const int n = vectors->GetNumItems();
    const XJVector* v = vectors->GetData();
    for (int i = 0; i < n; ++i)
    {
        if (!v[i].IsUndefined())
            range.Add(v[i].GetLengthSquared(), i);
    }
    // Without any defined vector the range is not valid and must stay undefined rather than go
    // through the root.
    if (range.IsValid() && range.min >= 0.0f)
    {
        range.min = std::sqrt(range.min);
        range.max = std::sqrt(range.max);
    }
}

// A missing array leaves the range undefined, so an old range never outlives the values it came
// from.
void ComputeValueRange(const XJFloatArray* values, XJFloatRangeIds& range)
{
    range.SetUndefined();
    if (!values)
        return;
    const int n = values->GetNumItems();
    const float* v = values->GetData();
    for (int i = 0; i < n; ++i)
        range.Add(v[i], i);
}

// What an item without a value holds: scalars FLT_MAX, vectors the
// undefined vector. Chosen by the array type, so that one template serves
// both.
inline float UndefinedValue(const XJFloatArray*)
{
    return FLT_MAX;
}
inline XJVector UndefinedValue(const XJVectorArray*)
{
    return UndefinedVector();
}

// The range a part result shows: scalars by value, vectors by length.
inline void ComputeRange(const XJFloatArray* values, XJFloatRangeIds& range)
{
    ComputeValueRange(values, range);
}
inline void ComputeRange(const XJVectorArray* vectors, XJFloatRangeIds& range)
{
    ComputeLengthRange(vectors, range);
}

// Inserts count undefined values at position; false for a position outside
// 0..item count.
template <class Array> bool InsertUndefined(Array& values, int position, int count)
{
    if (count <= 0)
        return true;
    // A position equal to the item count is allowed and appends. Inserting 3 items at position 2
    // of 5 moves the old items 2 to 4 to 5 to 7.
    if (position < 0 || position > values.GetNumItems())
        return false;
    Array fill;
    if (!fill.SetSize(count, -1, true))
        return false;
    fill.Fill(UndefinedValue(&fill));
    return values.Insert(position, fill);
}

// Makes an empty array where there is none; false (reported for the
// method) when out of memory.
template <class Array> bool EnsureArray(Array*& array, const char* method, int line)
{
    if (!array)
        array = new (std::nothrow) Array;
    return array || XJAllocationError(method, kSourceFile, line);
}

// The array becomes a copy of the values; false (reported for the method)
// when it could not take them all.
template <class Array>
bool CopyValues(Array& array, const Array& values, const char* method, int line)
{
    // The assignment reports no failure itself, so a differing item count afterwards is taken as
    // the sign of a failed allocation.
    array = values;
    return array.GetNumItems() == values.GetNumItems() ||
           XJAllocationError(method, kSourceFile, line);
}
} // namespace XJDataPartResultsImpl

// ---------------------------------------------------------------------------
int XJDataPartTopology::GetNumNodes() const { return nodes ? nodes->GetNumNodes() : 0; }

// The type is checked first because the table lookup is meant for valid codes only; an unknown
// type has no values.
int XJDataResultLayout::GetFaceNodeValueCount(int type)
{
    return XJElementTypeIsValid(type) ? XJElementTypeNumFaceNodeValues(type) : 0;
}

// Gives the length of element i's run of values. Together with GetElementItemStart it describes
// the slice that MeanOfRun, RemoveItems and InsertItems work on.
int XJDataResultLayout::GetElementItemCount(XJResultMapping mapping,
                                            const XJDataFEMElements& elements, int i)
{
    if (i < 0 || i >= elements.GetNumElements())
        return 0;
    const int type = XJDataPartResultsImpl::ValidType(elements, i);
    // An element of unknown type still holds its one value per element, because that layout goes
    // by element index alone. In the other mappings it takes no room.
    if (type < 0)
        return mapping == XJ_RM_PER_ELEMENT ? 1 : 0;
    switch (mapping)
    {
    case XJ_RM_PER_ELEMENT:
        return 1;
    case XJ_RM_PER_ELEMENT_NODE:
        return XJElementTypeNumNodes(type);
    case XJ_RM_PER_ELEMENT_FACE:
        return XJElementTypeNumFaces(type);
    case XJ_RM_PER_ELEMENT_FACE_NODE:
        return XJElementTypeNumFaceNodeValues(type);
    default:
        return 0;
    }
}

// Returns the position of element i's first value, or -1 for a bad index or a mapping without
// element items. For faces and face nodes of mixed types this may add up all elements before i, so
// code that needs many starts should use GetElementItemStarts.
int XJDataResultLayout::GetElementItemStart(XJResultMapping mapping,
                                            const XJDataFEMElements& elements, int i)
{
    if (i < 0 || i >= elements.GetNumElements())
        return -1;
    switch (mapping)
    {
    case XJ_RM_PER_ELEMENT:
        return i;
    case XJ_RM_PER_ELEMENT_NODE:
        return elements.GetStartIndex(i);
    case XJ_RM_PER_ELEMENT_FACE:
    case XJ_RM_PER_ELEMENT_FACE_NODE:
        break;
    default:
        return -1;
    }
    // The neighbour table has its own start index per element, which serves as the face start and
    // saves the summing. A negative start falls through to the count below.
    if (mapping == XJ_RM_PER_ELEMENT_FACE && elements.HasNeighbourInformation())
    {
        const int start = elements.GetNeighbourStartIndex(i);
        if (start >= 0)
            return start;
    }
    // Without a type array all elements share one type, so the count of element 0 holds for each:
    // with 6 faces per element, element 3 starts at 18.
    if (!elements.GetElementTypes())
        return i * GetElementItemCount(mapping, elements, 0);
    int start = 0;
    for (int e = 0; e < i; ++e)
        start += GetElementItemCount(mapping, elements, e);
    return start;
}

// Gives the array length that a mapping calls for on this part. A missing source of items, such as
// no elements or no polygons, gives 0.
int XJDataResultLayout::GetNumItems(XJResultMapping mapping, const XJDataPartTopology& part)
{
    const XJDataFEMElements* elements = part.elements;
    const XJIFS* ifs = part.ifs ? part.ifs->GetIFS() : nullptr;
    switch (mapping)
    {
    case XJ_RM_PER_NODE:
        return part.GetNumNodes();
    case XJ_RM_PER_ELEMENT:
        return elements ? elements->GetNumElements() : 0;
    case XJ_RM_PER_ELEMENT_NODE:
        // One value per connectivity entry, so the length comes from the connectivity and not from
        // the types.
        return elements ? elements->GetConnectivity().GetNumItems() : 0;
    case XJ_RM_PER_ELEMENT_FACE:
    case XJ_RM_PER_ELEMENT_FACE_NODE:
    {
        if (!elements)
            return 0;
        const int n = elements->GetNumElements();
        // With a single type for all elements a product replaces the loop over them.
        if (!elements->GetElementTypes())
            return n > 0 ? n * GetElementItemCount(mapping, *elements, 0) : 0;
        int total = 0;
        for (int e = 0; e < n; ++e)
            total += GetElementItemCount(mapping, *elements, e);
        return total;
    }
    case XJ_RM_PER_POLYGON:
        return ifs ? ifs->GetNumPolygons() : 0;
    case XJ_RM_PER_POLYGON_NODE:
        return ifs ? ifs->GetNumPolygonNodes() : 0;
    default:
        return 0;
    }
}

// Computes all starts in one pass. The extra last entry holds the total, so the count of element e
// is starts[e + 1] - starts[e]: the counts 4, 6 and 0 give 0, 4, 10, 10.
bool XJDataResultLayout::GetElementItemStarts(XJResultMapping mapping,
                                              const XJDataFEMElements& elements, XJIntArray& starts)
{
    const int n = elements.GetNumElements();
    if (!starts.SetSize(n + 1, -1, true))
        return XJAllocationError("XJDataResultLayout::GetElementItemStarts()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    int running = 0;
    for (int e = 0; e < n; ++e)
    {
        starts[e] = running;
        running += GetElementItemCount(mapping, elements, e);
    }
    starts[n] = running;
    return true;
}

// ---------------------------------------------------------------------------
XJDataPartScalarResult::XJDataPartScalarResult()
    : XJRefCountClass("XJDataPartScalarResult"), m_pValues(new XJFloatArray),
      m_mapping(XJ_RM_UNSET), m_bRangesSet(false), m_pNodeAverageValues(nullptr)
{
}

// Both arrays belong to this object, including any handed over through SetValueArray or
// SetNodeAverageArray.
XJDataPartScalarResult::~XJDataPartScalarResult()
{
    delete m_pValues;
    delete m_pNodeAverageValues;
}

bool XJDataPartScalarResult::SetNumResults(int count, bool fill)
{
    // The array is emptied but kept, because the other methods use m_pValues without a null check.
    if (count <= 0)
    {
        m_pValues->Free();
        return true;
    }
    if (!m_pValues->SetSize(count, -1, true))
        return XJAllocationError("XJDataPartScalarResult::SetNumResults()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    // Without the fill the contents are for the caller to set; ComputeNodeAverage's buffer is
    // sized in the same way.
    if (fill)
        m_pValues->Fill(FLT_MAX);
    return true;
}

// Takes ownership of the array and deletes the old one, so pointers obtained earlier become
// invalid. Null empties the current array instead of replacing it, which keeps m_pValues non-null.
// Ranges and node averages are left as they were.
void XJDataPartScalarResult::SetValueArray(XJFloatArray* values)
{
    // Passing the array already held must do nothing; the delete below would otherwise free the
    // array that is being kept.
    if (values == m_pValues)
        return;
    if (!values)
    {
        m_pValues->Free();
        return;
    }
    delete m_pValues;
    m_pValues = values;
}

bool XJDataPartScalarResult::SetValues(const XJFloatArray& values)
{
    return XJDataPartResultsImpl::CopyValues(*m_pValues, values,
                                             "XJDataPartScalarResult::SetValues()", __LINE__);
}

void XJDataPartScalarResult::SetValue(int i, float value)
{
    if (i < 0 || i >= m_pValues->GetNumItems())
        return;
    (*m_pValues)[i] = value;
    // Only widens the range. Overwriting the maximum 9 with 4 leaves the maximum at 9 until the
    // ranges are computed again. No index is recorded, hence the -1.
    m_range.Add(value, -1);
}

// Sets existing averages as well, since the mean of equal values is that same value. The number of
// items does not change.
void XJDataPartScalarResult::SetAllValues(float value)
{
    m_pValues->Fill(value);
    if (m_pNodeAverageValues)
        m_pNodeAverageValues->Fill(value);
    m_range.Set(value, value);
}

bool XJDataPartScalarResult::AddValue(float value)
{
    // Writes at the index one past the end, which lengthens the array by one. The range is not
    // widened, unlike in SetValue.
    if (!m_pValues->SetGrow(m_pValues->GetNumItems(), value))
        return XJAllocationError("XJDataPartScalarResult::AddValue()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    return true;
}

bool XJDataPartScalarResult::AddValues(const float* values, int count)
{
    if (count <= 0)
        return true;
    if (!values)
        return false;
    // The append returns nothing that is used here, so the item count before and after shows
    // whether all values were taken.
    const int before = m_pValues->GetNumItems();
    m_pValues->AppendNoGrow(values, count);
    if (m_pValues->GetNumItems() != before + count)
        return XJAllocationError("XJDataPartScalarResult::AddValues()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    return true;
}

// The result's own mapping is tested first, so per-node results give their primary range and not
// the average one. For another mapping, only the node averages can answer; anything else gets a
// default range.
XJFloatRangeIds XJDataPartScalarResult::GetRangeForMapping(XJResultMapping mapping) const
{
    if (mapping == m_mapping)
        return m_range;
    if (mapping == XJ_RM_PER_NODE)
        return m_nodeAverageRange;
    return XJFloatRangeIds();
}

// Follows the same order as GetRangeForMapping, so that values and range for one mapping belong
// together. The array stays owned by this object, and the per-node answer is null while no
// averages exist.
XJFloatArray* XJDataPartScalarResult::GetValuesForMapping(XJResultMapping mapping)
{
    if (mapping == m_mapping)
        return m_pValues;
    if (mapping == XJ_RM_PER_NODE)
        return m_pNodeAverageValues;
    return nullptr;
}

const XJFloatArray* XJDataPartScalarResult::GetValuesForMapping(XJResultMapping mapping) const
{
    return const_cast<XJDataPartScalarResult*>(this)->GetValuesForMapping(mapping);
}

// Fixes ranges given from outside. UpdateRanges then leaves them alone until ResetRanges clears
// the flag, whereas a direct call of ComputeRanges still overwrites them.
void XJDataPartScalarResult::SetRanges(const XJFloatRangeIds& range,
                                       const XJFloatRangeIds& nodeAverageRange)
{
    m_range = range;
    m_nodeAverageRange = nodeAverageRange;
    m_bRangesSet = true;
}

void XJDataPartScalarResult::ResetRanges()
{
    m_bRangesSet = false;
    ComputeRanges();
}

void XJDataPartScalarResult::UpdateRanges()
{
    if (!m_bRangesSet)
        ComputeRanges();
}

// Does not look at m_bRangesSet; callers that must respect fixed ranges go through UpdateRanges.
void XJDataPartScalarResult::ComputeRanges()
{
    XJDataPartResultsImpl::ComputeRange(m_pValues, m_range);
    XJDataPartResultsImpl::ComputeRange(m_pNodeAverageValues, m_nodeAverageRange);
}

// Takes ownership. Unlike the primary array, this one may be null, which means that there are no
// averages. The average range is not touched.
void XJDataPartScalarResult::SetNodeAverageArray(XJFloatArray* values)
{
    if (values == m_pNodeAverageValues)
        return;
    delete m_pNodeAverageValues;
    m_pNodeAverageValues = values;
}

bool XJDataPartScalarResult::CopyNodeAverageResults(const XJFloatArray& values)
{
    const char* const method = "XJDataPartScalarResult::CopyNodeAverageResults()";
    return XJDataPartResultsImpl::EnsureArray(m_pNodeAverageValues, method, __LINE__) &&
           XJDataPartResultsImpl::CopyValues(*m_pNodeAverageValues, values, method, __LINE__);
}

bool XJDataPartScalarResult::SetNumNodeAverageResults(int count, bool fill)
{
    if (!XJDataPartResultsImpl::EnsureArray(
            m_pNodeAverageValues, "XJDataPartScalarResult::SetNumNodeAverageResults()", __LINE__))
        return false;
    // Leaves an empty array rather than none; DeleteNodeAverageResults is the way back to null.
    if (count <= 0)
    {
        m_pNodeAverageValues->Free();
        return true;
    }
    if (!m_pNodeAverageValues->SetSize(count, -1, true))
        return XJAllocationError("XJDataPartScalarResult::SetNumNodeAverageResults()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    if (fill)
        m_pNodeAverageValues->Fill(FLT_MAX);
    return true;
}

// The range goes with the array, so that no range is shown for averages that no longer exist.
void XJDataPartScalarResult::DeleteNodeAverageResults()
{
    delete m_pNodeAverageValues;
    m_pNodeAverageValues = nullptr;
    m_nodeAverageRange.SetUndefined();
}

void XJDataPartScalarResult::SetNodeAverageValue(int i, float value)
{
    if (m_pNodeAverageValues && i >= 0 && i < m_pNodeAverageValues->GetNumItems())
        (*m_pNodeAverageValues)[i] = value;
}

bool XJDataPartScalarResult::AddNodeAverageValue(float value)
{
    return AddNodeAverageValues(&value, 1);
}

// Creates the array on first use, even when count is 0. The range is not updated.
bool XJDataPartScalarResult::AddNodeAverageValues(const float* values, int count)
{
    if (!XJDataPartResultsImpl::EnsureArray(
            m_pNodeAverageValues, "XJDataPartScalarResult::AddNodeAverageValues()", __LINE__))
        return false;
    if (count <= 0)
        return true;
    if (!values)
        return false;
    const int before = m_pNodeAverageValues->GetNumItems();
    m_pNodeAverageValues->AppendNoGrow(values, count);
    if (m_pNodeAverageValues->GetNumItems() != before + count)
        return XJAllocationError("XJDataPartScalarResult::AddNodeAverageValues()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    return true;
}

// Does not average anything itself: unless the values are per node, it reads the stored averages,
// so ComputeNodeAverage or one of the average setters must have run before.
float XJDataPartScalarResult::GetNodeValue(int node, bool* isAverage) const
{
    if (m_mapping == XJ_RM_PER_NODE)
    {
        if (isAverage)
            *isAverage = false;
        return GetValue(node);
    }
    if (isAverage)
        *isAverage = true;
    return GetNodeAverageValue(node);
}

// Reduces whatever mapping the result has to one value for the element: the value itself, the mean
// over its nodes, or the mean over its run of items. Polygon mappings have no link to elements
// here and give FLT_MAX.
float XJDataPartScalarResult::GetElementValue(int element, const XJDataFEMElements* elements,
                                              bool* isAverage) const
{
    using namespace XJDataPartResultsImpl;
    // Written before any early return, so the flag tells about the mapping even when no value is
    // found.
    if (isAverage)
        *isAverage = m_mapping != XJ_RM_PER_ELEMENT;
    if (m_pValues->GetNumItems() == 0)
        return FLT_MAX;
    if (m_mapping == XJ_RM_PER_ELEMENT)
        return GetValue(element);
    if (!elements || element < 0 || element >= elements->GetNumElements())
        return FLT_MAX;

    switch (m_mapping)
    {
    case XJ_RM_PER_NODE:
    {
        // The node list may only be read once the slice is known to lie inside the connectivity.
        if (!elements->IsElementSliceValid(element))
            return FLT_MAX;
        const int* nodes = elements->GetElementNodes(element);
        const int nc = XJElementTypeNumNodes(elements->GetElementType(element));
        double sum = 0.0;
        int used = 0;
        // Undefined nodes are left out of the divisor as well: the nodal values 2, 4, undefined
        // and 6 give 12 / 3 = 4.
        for (int j = 0; j < nc; ++j)
        {
            const float v = GetValue(nodes[j]);
            if (IsDefined(v))
            {
                sum += v;
                ++used;
            }
        }
        return used > 0 ? static_cast<float>(sum / used) : FLT_MAX;
    }
    case XJ_RM_PER_ELEMENT_NODE:
        if (!elements->IsElementSliceValid(element))
            return FLT_MAX;
        return MeanOfRun(*m_pValues, elements->GetStartIndex(element),
                         XJElementTypeNumNodes(elements->GetElementType(element)));
    case XJ_RM_PER_ELEMENT_FACE:
    case XJ_RM_PER_ELEMENT_FACE_NODE:
        // An element without faces has count 0, for which MeanOfRun returns FLT_MAX.
        return MeanOfRun(*m_pValues,
                         XJDataResultLayout::GetElementItemStart(m_mapping, *elements, element),
                         XJDataResultLayout::GetElementItemCount(m_mapping, *elements, element));
    default:
        return FLT_MAX;
    }
}

// Gives the value at one corner of an element. Only the mapping per element node has a value of
// its own there; any other mapping answers with the value of the node at that corner.
float XJDataPartScalarResult::GetElementNodeValue(int element, int localNode,
                                                  const XJDataFEMElements* elements,
                                                  bool* isAverage) const
{
    if (isAverage)
        *isAverage = m_mapping != XJ_RM_PER_ELEMENT_NODE;
    if (!elements || element < 0 || element >= elements->GetNumElements() ||
        !elements->IsElementSliceValid(element))
        return FLT_MAX;
    if (localNode < 0 || localNode >= XJElementTypeNumNodes(elements->GetElementType(element)))
        return FLT_MAX;
    // The same position serves two purposes: it is the index of the value per element node and the
    // index of the node in the connectivity.
    const int position = elements->GetStartIndex(element) + localNode;
    if (m_mapping == XJ_RM_PER_ELEMENT_NODE)
        return GetValue(position);
    // GetNodeValue sets the flag anew, so a result per node is reported as not averaged although
    // the first assignment above said otherwise.
    return GetNodeValue(elements->GetConnectivity()[position], isAverage);
}

// Removes the values of deleted nodes or elements. The indices must be ascending and the elements
// must still describe the layout before the deletion, since starts and counts are read from them.
bool XJDataPartScalarResult::RemoveItems(bool nodes, const XJIntArray& indices,
                                         const XJDataFEMElements* elements)
{
    // The averages depend on the old nodes and elements, so they are dropped whatever the mapping;
    // the caller has to compute them again.
    DeleteNodeAverageResults();
    const int numIndices = indices.GetNumItems();
    if (nodes || m_mapping == XJ_RM_PER_ELEMENT)
    {
        // Removing nodes changes only arrays with one value per node; element-based values keep
        // their layout.
        if (nodes && m_mapping != XJ_RM_PER_NODE)
            return true;
        // Goes from the last index to the first, because each removal shifts only what follows it.
        // Removing 2 and 5 in ascending order would take the old item 6 instead of 5.
        for (int k = numIndices - 1; k >= 0; --k)
            m_pValues->Remove(indices[k], 1);
        return true;
    }
    if (m_mapping != XJ_RM_PER_ELEMENT_NODE && m_mapping != XJ_RM_PER_ELEMENT_FACE &&
        m_mapping != XJ_RM_PER_ELEMENT_FACE_NODE)
        return true;
    if (!elements)
        return false;

    XJIntArray starts;
    // Starts are collected once, before anything is removed, which avoids adding up the earlier
    // elements for each index. Values per element node use the connectivity start instead, so no
    // list is built for them.
    if (m_mapping != XJ_RM_PER_ELEMENT_NODE &&
        !XJDataResultLayout::GetElementItemStarts(m_mapping, *elements, starts))
        return false;
    // Going backwards keeps the collected starts valid. With the counts 4, 6, 4 the starts are 0,
    // 4, 10; removing elements 0 and 2 takes out items 10 to 13 first and then 0 to 3.
    for (int k = numIndices - 1; k >= 0; --k)
    {
        const int e = indices[k];
        if (e < 0 || e >= elements->GetNumElements())
            continue;
        const int start = m_mapping == XJ_RM_PER_ELEMENT_NODE ? elements->GetStartIndex(e) : starts[e];
        const int count = XJDataResultLayout::GetElementItemCount(m_mapping, *elements, e);
        if (start >= 0 && count > 0)
            m_pValues->Remove(start, count);
    }
    return true;
}

// Makes room for new nodes or elements and fills it with FLT_MAX. In contrast to RemoveItems, the
// elements must already contain the new ones, because their types decide how many values are
// inserted.
bool XJDataPartScalarResult::InsertItems(bool nodes, int start, int count,
                                         const XJDataFEMElements* elements)
{
    DeleteNodeAverageResults();
    if (count <= 0)
        return true;
    if (nodes)
    {
        if (m_mapping != XJ_RM_PER_NODE)
            return true;
        return XJDataPartResultsImpl::InsertUndefined(*m_pValues, start, count);
    }
    switch (m_mapping)
    {
    case XJ_RM_PER_ELEMENT:
        return XJDataPartResultsImpl::InsertUndefined(*m_pValues, start, count);
    case XJ_RM_PER_ELEMENT_NODE:
    case XJ_RM_PER_ELEMENT_FACE:
    case XJ_RM_PER_ELEMENT_FACE_NODE:
        break;
    default:
        return true;
    }
    // The new elements have to lie within the element list. The subtraction avoids an overflow of
    // start + count.
    if (!elements || start < 0 || count > elements->GetNumElements() - start)
        return false;
    int total = 0;
    for (int e = start; e < start + count; ++e)
        total += XJDataResultLayout::GetElementItemCount(m_mapping, *elements, e);
    // The start depends only on the elements before the new ones, so it is the same position in
    // the old value array. With the counts 4 and 6 ahead, the new values go in at 10.
    const int position = XJDataResultLayout::GetElementItemStart(m_mapping, *elements, start);
    return XJDataPartResultsImpl::InsertUndefined(*m_pValues, position, total);
}

bool XJDataPartScalarResult::Copy(const XJDataPartScalarResult& other)
{
    if (this == &other)
        return true;
    DeleteNodeAverageResults();
    if (!SetValues(*other.m_pValues))
        return false;
    if (other.m_pNodeAverageValues && !CopyNodeAverageResults(*other.m_pNodeAverageValues))
        return false;
    m_range = other.m_range;
    m_nodeAverageRange = other.m_nodeAverageRange;
    return true;
}

// Blends two results of the same part. The mapping is taken from the first one and not compared
// with that of the second, so both should share it.
bool XJDataPartScalarResult::CreateInterpolatedResult(const XJDataPartScalarResult& first,
                                                      const XJDataPartScalarResult& second,
                                                      float factor)
{
    // Averages can only be interpolated when both sides carry them.
    if (!first.m_pNodeAverageValues || !second.m_pNodeAverageValues)
        DeleteNodeAverageResults();
    else if (!XJDataPartResultsImpl::EnsureArray(
                 m_pNodeAverageValues, "XJDataPartScalarResult::CreateInterpolatedResult()",
                 __LINE__))
        return false;
    bool ok = m_pValues->Interpolate(*first.m_pValues, *second.m_pValues, factor);
    // A failure here costs only the averages; the interpolated primary values stay, and the caller
    // sees false.
    if (m_pNodeAverageValues &&
        !m_pNodeAverageValues->Interpolate(*first.m_pNodeAverageValues,
                                           *second.m_pNodeAverageValues, factor))
    {
        DeleteNodeAverageResults();
        ok = false;
    }
    m_mapping = first.m_mapping;
    // Ranges fixed by SetRanges are kept, for instance to hold one scale across interpolated
    // states.
    if (!m_bRangesSet)
        ComputeRanges();
    return ok;
}

// ---------------------------------------------------------------------------
XJDataPartVectorResult::XJDataPartVectorResult()
    : XJRefCountClass("XJDataPartVectorResult"), m_pVectors(nullptr), m_mapping(XJ_RM_PER_NODE),
      m_bRangesSet(false), m_pNodeAverageVectors(nullptr)
{
}

XJDataPartVectorResult::~XJDataPartVectorResult()
{
    delete m_pVectors;
    delete m_pNodeAverageVectors;
}

bool XJDataPartVectorResult::SetNumVectors(int count, bool fill)
{
    // Unlike the scalar result, an empty vector result has no array at all, so m_pVectors may be
    // null and has to be checked before use.
    if (count < 1)
    {
        delete m_pVectors;
        m_pVectors = nullptr;
        return true;
    }
    if (!XJDataPartResultsImpl::EnsureArray(m_pVectors, "XJDataPartVectorResult::SetNumVectors()",
                                            __LINE__))
        return false;
    if (!m_pVectors->SetSize(count, -1, true))
        return XJAllocationError("XJDataPartVectorResult::SetNumVectors()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    if (fill)
        m_pVectors->Fill(XJDataPartResultsImpl::UndefinedVector());
    return true;
}

// Changes the number of vectors without starting over: with fill, only the new tail is set to
// undefined. Going from 3 to 5 marks the vectors 3 and 4. An empty result goes through
// SetNumVectors, which fills everything.
bool XJDataPartVectorResult::Realloc(int count, bool fill)
{
    if (count < 0)
        return false;
    if (!m_pVectors || m_pVectors->GetNumItems() == 0 || count == 0)
        return SetNumVectors(count, fill);
    const int before = m_pVectors->GetNumItems();
    if (!m_pVectors->Resize(count, -1, true))
        return XJAllocationError("XJDataPartVectorResult::Realloc()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    if (fill)
    {
        XJVector* v = m_pVectors->GetData();
        for (int i = before; i < count; ++i)
            v[i].SetUndefined();
    }
    return true;
}

// The result's own mapping wins over the averages, as in the scalar result. Null is possible in
// either case, since both arrays are optional.
XJVectorArray* XJDataPartVectorResult::GetVectorsForMapping(XJResultMapping mapping)
{
    if (mapping == m_mapping)
        return m_pVectors;
    if (mapping == XJ_RM_PER_NODE)
        return m_pNodeAverageVectors;
    return nullptr;
}

const XJVectorArray* XJDataPartVectorResult::GetVectorsForMapping(XJResultMapping mapping) const
{
    return const_cast<XJDataPartVectorResult*>(this)->GetVectorsForMapping(mapping);
}

// Takes ownership and deletes the old array. Null is accepted and leaves the result without
// vectors; ranges are not updated.
void XJDataPartVectorResult::SetVectorArray(XJVectorArray* vectors)
{
    if (vectors == m_pVectors)
        return;
    delete m_pVectors;
    m_pVectors = vectors;
}

bool XJDataPartVectorResult::CopyVectors(const XJVectorArray& vectors)
{
    const char* const method = "XJDataPartVectorResult::CopyVectors()";
    return XJDataPartResultsImpl::EnsureArray(m_pVectors, method, __LINE__) &&
           XJDataPartResultsImpl::CopyValues(*m_pVectors, vectors, method, __LINE__);
}

// Returns by value, so that a bad index or a missing array can be answered with the undefined
// vector.
XJVector XJDataPartVectorResult::GetVector(int i) const
{
    if (!m_pVectors || i < 0 || i >= m_pVectors->GetNumItems())
        return XJDataPartResultsImpl::UndefinedVector();
    return (*m_pVectors)[i];
}

void XJDataPartVectorResult::SetVector(int i, const XJVector& v)
{
    if (m_pVectors && i >= 0 && i < m_pVectors->GetNumItems())
        (*m_pVectors)[i] = v;
}

// Creates the array on first use and then writes one past its end. The range is left for
// ComputeRanges.
bool XJDataPartVectorResult::AddVector(const XJVector& v)
{
    if (!XJDataPartResultsImpl::EnsureArray(m_pVectors, "XJDataPartVectorResult::AddVector()",
                                            __LINE__))
        return false;
    if (!m_pVectors->SetGrow(m_pVectors->GetNumItems(), v))
        return XJAllocationError("XJDataPartVectorResult::AddVector()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    return true;
}

XJVector XJDataPartVectorResult::GetVectorByElementID(int elementID,
                                                      const XJDataFEMElements* elements) const
{
    // An unknown ID or missing elements give -1, which GetVector answers with the undefined
    // vector. The element index is used directly as the vector index, so this suits vectors given
    // per element.
    const int i = elements ? elements->FindElementByID(elementID) : -1;
    return GetVector(i);
}

// Finds the node's index and lengthens the array when it is too short. With 5 vectors and node
// index 7, Realloc makes 8, the vectors 5 and 6 stay undefined and 7 receives v.
bool XJDataPartVectorResult::SetVectorByID(int nodeID, const XJVector& v, const XJNodes* nodes)
{
    const int i = nodes ? nodes->FindNodeIndex(nodeID) : -1;
    if (i < 0)
        return false;
    // Vectors between the old end and the new one are not given: undefined.
    if (i >= GetNumVectors() && !Realloc(i + 1, true))
        return false;
    (*m_pVectors)[i] = v;
    return true;
}

// Copies a run of vectors from another result. A source range that does not lie fully inside the
// source is refused instead of being cut short.
bool XJDataPartVectorResult::CopyResultData(const XJDataPartVectorResult& source, int sourceStart,
                                            int destStart, int count)
{
    if (count <= 0)
        return true;
    const int available = source.GetNumVectors();
    if (sourceStart < 0 || destStart < 0 || count > available - sourceStart)
        return false;
    // Copying within one result is refused, because lengthening the destination could move the
    // very data being read.
    if (this == &source)
        return false;
    // A gap before the destination start is filled with undefined vectors: with 3 vectors and
    // destStart 5, the vectors 3 and 4 are created before the copy begins at 5.
    if (destStart > GetNumVectors() && !Realloc(destStart, true))
        return false;
    if (!m_pVectors)
    {
        m_pVectors = new (std::nothrow) XJVectorArray;
        if (!m_pVectors)
            return XJAllocationError("XJDataPartVectorResult::CopyResultData()",
                                     XJDataPartResultsImpl::kSourceFile, __LINE__);
    }
    if (!m_pVectors->SetData(source.m_pVectors->GetData() + sourceStart, count, destStart))
        return XJAllocationError("XJDataPartVectorResult::CopyResultData()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    return true;
}

void XJDataPartVectorResult::DeleteNodeAverageVectors()
{
    delete m_pNodeAverageVectors;
    m_pNodeAverageVectors = nullptr;
    m_nodeAverageRange.SetUndefined();
}

void XJDataPartVectorResult::SetNodeAverageVectorArray(XJVectorArray* vectors)
{
    if (vectors == m_pNodeAverageVectors)
        return;
    delete m_pNodeAverageVectors;
    m_pNodeAverageVectors = vectors;
}

// From here on UpdateRanges keeps these values; ResetRanges returns to ranges computed from the
// vectors.
void XJDataPartVectorResult::SetRanges(const XJFloatRangeIds& range,
                                       const XJFloatRangeIds& nodeAverageRange)
{
    m_range = range;
    m_nodeAverageRange = nodeAverageRange;
    m_bRangesSet = true;
}

void XJDataPartVectorResult::ResetRanges()
{
    m_bRangesSet = false;
    ComputeRanges();
}

void XJDataPartVectorResult::UpdateRanges()
{
    if (!m_bRangesSet)
        ComputeRanges();
}

// Both ranges are over vector lengths, not components, and a missing array gives an undefined
// range.
void XJDataPartVectorResult::ComputeRanges()
{
    XJDataPartResultsImpl::ComputeRange(m_pVectors, m_range);
    XJDataPartResultsImpl::ComputeRange(m_pNodeAverageVectors, m_nodeAverageRange);
}

bool XJDataPartVectorResult::RemoveItems(bool nodes, const XJIntArray& indices)
{
    if (!nodes || !m_pVectors)
        return true;
    for (int k = indices.GetNumItems() - 1; k >= 0; --k)
        m_pVectors->Remove(indices[k], 1);
    return true;
}

bool XJDataPartVectorResult::InsertItems(bool nodes, int start, int count)
{
    if (!nodes || !m_pVectors)
        return true;
    return XJDataPartResultsImpl::InsertUndefined(*m_pVectors, start, count);
}

bool XJDataPartVectorResult::Copy(const XJDataPartVectorResult& other)
{
    if (this == &other)
        return true;
    bool ok = true;
    if (other.m_pVectors)
    {
        // The copy is made before the old array is given up, so a failed allocation leaves the old
        // vectors in place. A shorter copy also counts as a failure.
        XJVectorArray* copy = new (std::nothrow) XJVectorArray(*other.m_pVectors);
        if (!copy || copy->GetNumItems() != other.m_pVectors->GetNumItems())
        {
            delete copy;
            ok = XJAllocationError("XJDataPartVectorResult::Copy()",
                                   XJDataPartResultsImpl::kSourceFile, __LINE__);
        }
        else
            SetVectorArray(copy);
    }
    if (other.m_pNodeAverageVectors)
    {
        XJVectorArray* copy = new (std::nothrow) XJVectorArray(*other.m_pNodeAverageVectors);
        if (!copy || copy->GetNumItems() != other.m_pNodeAverageVectors->GetNumItems())
        {
            delete copy;
            ok = XJAllocationError("XJDataPartVectorResult::Copy()",
                                   XJDataPartResultsImpl::kSourceFile, __LINE__);
        }
        else
            SetNodeAverageVectorArray(copy);
    }
    m_range = other.m_range;
    m_mapping = other.m_mapping;
    m_nodeAverageRange = other.m_nodeAverageRange;
    return ok;
}

bool XJDataPartVectorResult::CreateInterpolatedResult(const XJDataPartVectorResult& first,
                                                      const XJDataPartVectorResult& second,
                                                      float factor)
{
    m_range.SetUndefined();
    if (!first.m_pVectors)
    {
        SetVectorArray(nullptr);
        return true;
    }
    // Interpolates into a new array, so this object may itself be one of the two inputs, and a
    // failure leaves its vectors as they were.
    XJVectorArray* vectors = new (std::nothrow) XJVectorArray;
    if (!vectors)
        return XJAllocationError("XJDataPartVectorResult::CreateInterpolatedResult()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    const XJVectorArray empty;
    if (!vectors->Interpolate(*first.m_pVectors, second.m_pVectors ? *second.m_pVectors : empty,
                              factor))
    {
        delete vectors;
        return false;
    }
    // Deletes the old array, which is why it has to follow the interpolation that may still read
    // it.
    SetVectorArray(vectors);
    if (!m_bRangesSet)
        ComputeRanges();
    return true;
}

// ---------------------------------------------------------------------------
XJDataPartTensorResult::XJDataPartTensorResult()
    : XJRefCountClass("XJDataPartTensorResult"), m_pValues(new XJFloatArray),
      m_mapping(XJ_RM_UNSET)
{
}

XJDataPartTensorResult::~XJDataPartTensorResult() { delete m_pValues; }

// Takes ownership; null only empties the array, because the tensor methods use m_pValues
// unchecked. Principals, matrices and ranges still belong to the old values until their Compute
// methods run again.
void XJDataPartTensorResult::SetValueArray(XJFloatArray* values)
{
    if (values == m_pValues)
        return;
    if (!values)
    {
        m_pValues->Free();
        return;
    }
    delete m_pValues;
    m_pValues = values;
}

// Directions are numbered 1 to 3 here, while the ranges of the principal values are numbered 0 to
// 2. The returned array is empty until ComputePrincipals has run.
XJVectorArray* XJDataPartTensorResult::GetPrincipalDirections(int direction)
{
    return direction >= 1 && direction <= 3 ? &m_principalDirections[direction - 1] : nullptr;
}

const XJVectorArray* XJDataPartTensorResult::GetPrincipalDirections(int direction) const
{
    return direction >= 1 && direction <= 3 ? &m_principalDirections[direction - 1] : nullptr;
}

XJFloatRangeIds XJDataPartTensorResult::GetComponentRange(int component) const
{
    return component >= 0 && component < kNumComponents ? m_componentRanges[component]
                                                         : XJFloatRangeIds();
}

XJFloatRangeIds XJDataPartTensorResult::GetPrincipalRange(int principal) const
{
    return principal >= 0 && principal < 3 ? m_principalRanges[principal] : XJFloatRangeIds();
}

// Solves each tensor for its three principal values and directions. The values go into one vector
// per tensor, x, y and z being the first, second and third; the directions go into three parallel
// arrays.
bool XJDataPartTensorResult::ComputePrincipals()
{
    const int n = GetNumTensors();
    if (n < 1)
    {
        m_principalValues.Free();
        for (int d = 0; d < 3; ++d)
            m_principalDirections[d].Free();
        return true;
    }
    if (!m_principalValues.SetSize(n, -1, true) ||
        !m_principalDirections[0].SetSize(n, -1, true) ||
        !m_principalDirections[1].SetSize(n, -1, true) ||
        !m_principalDirections[2].SetSize(n, -1, true))
        return XJAllocationError("XJDataPartTensorResult::ComputePrincipals()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    const float* values = m_pValues->GetData();
    for (int i = 0; i < n; ++i)
    {
        float principal[3];
        XJVector directions[3];
        // The values lie as kNumComponents consecutive floats per tensor, so tensor i starts at
        // kNumComponents * i.
        XJPrincipalValues(values + kNumComponents * i, kNumComponents, 0, principal, directions);
        m_principalValues[i].Set(principal[0], principal[1], principal[2]);
        for (int d = 0; d < 3; ++d)
            m_principalDirections[d][i] = directions[d];
    }
    return true;
}

// Builds one orientation per tensor, the matrix that takes the x and y axes to the first two
// principal directions. It needs the output of ComputePrincipals and returns false when there is
// none.
bool XJDataPartTensorResult::ComputeMatrices()
{
    const int n = m_principalDirections[0].GetNumItems();
    if (n < 1)
        return false;
    if (m_principalDirections[1].GetNumItems() < n || !m_matrices.SetSize(n, -1, true))
        return XJAllocationError("XJDataPartTensorResult::ComputeMatrices()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    const XJVector xAxis(1.0f, 0.0f, 0.0f), yAxis(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        const XJVector& d1 = m_principalDirections[0][i];
        const XJVector& d2 = m_principalDirections[1][i];
        XJMatrix4& m = m_matrices[i];
        // Undefined or degenerate directions orient nothing.
        if (d1.IsUndefined() || d2.IsUndefined() || !m.SetFromFrames(xAxis, yAxis, d1, d2))
            m.SetIdentity();
    }
    return true;
}

// Reads the interleaved values with a stride, one pass per component. The index recorded in the
// range is that of the tensor, not of the float.
void XJDataPartTensorResult::ComputeComponentRanges()
{
    const int n = GetNumTensors();
    const float* values = m_pValues->GetData();
    for (int c = 0; c < kNumComponents; ++c)
    {
        XJFloatRangeIds& range = m_componentRanges[c];
        range.SetUndefined();
        for (int i = 0; i < n; ++i)
            range.Add(values[kNumComponents * i + c], i);
    }
}

// Uses the stored principal values, so ComputePrincipals has to come first; without them the
// ranges stay undefined.
void XJDataPartTensorResult::ComputePrincipalRanges()
{
    for (int p = 0; p < 3; ++p)
        m_principalRanges[p].SetUndefined();
    const int n = m_principalValues.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const XJVector& v = m_principalValues[i];
        m_principalRanges[0].Add(v.x, i);
        m_principalRanges[1].Add(v.y, i);
        m_principalRanges[2].Add(v.z, i);
    }
}

// ---------------------------------------------------------------------------
XJDataPartVisibilityResult::XJDataPartVisibilityResult()
    : XJRefCountClass("XJDataPartVisibilityResult"), m_pVisibility(new XJUbyteArray)
{
}

XJDataPartVisibilityResult::~XJDataPartVisibilityResult() { delete m_pVisibility; }

// Takes ownership of the array. Null empties the current one instead, so that m_pVisibility always
// points to an array.
void XJDataPartVisibilityResult::SetVisibilityArray(XJUbyteArray* visibility)
{
    if (visibility == m_pVisibility)
        return;
    if (!visibility)
    {
        m_pVisibility->Free();
        return;
    }
    delete m_pVisibility;
    m_pVisibility = visibility;
}

// ---------------------------------------------------------------------------
XJDataPartDisplacements::XJDataPartDisplacements()
    : XJRefCountClass("XJDataPartDisplacements"), m_fScaleFactor(1.0f)
{
}

XJDataPartDisplacements::~XJDataPartDisplacements() = default;

void XJDataPartDisplacements::SetNodes(XJNodes* nodes)
{
    if (nodes == m_nodes.Get())
        return;
    m_nodes.Reset(nodes);
}

// Measures how far each node has moved from its rest position and keeps the smallest and largest
// distance. When either node set is missing, the range stays as it was.
void XJDataPartDisplacements::ComputeRange(const XJNodes* undisplaced)
{
    if (!undisplaced || !m_nodes)
        return;
    m_range.SetUndefined();
    // Nodes are paired by index, so only as many as both sets have can be compared.
    const int n = m_nodes->GetNumNodes() < undisplaced->GetNumNodes() ? m_nodes->GetNumNodes()
                                                                       : undisplaced->GetNumNodes();
    const XJVector* moved = m_nodes->GetCoordinates();
    const XJVector* rest = undisplaced->GetCoordinates();
    for (int i = 0; i < n; ++i)
        m_range.Add(XJVector::DistanceSquared(moved[i], rest[i]), i);
    // Distances were compared squared, so the root is due now: a node moved by (0,3,4) entered as
    // 25 and becomes 5.
    if (m_range.IsValid() && m_range.min >= 0.0f)
    {
        m_range.min = std::sqrt(m_range.min);
        m_range.max = std::sqrt(m_range.max);
    }
    else
    {
        // Without any comparable node the range becomes 0 to 0, where a vector result would leave
        // it undefined.
        m_range.min = 0.0f;
        m_range.max = 0.0f;
    }
}

// Moves the nodes to a new scale. With vectors the positions are built afresh from the rest
// positions; without them the present offsets are stretched by the ratio of the new factor to the
// current one. m_range is not updated.
void XJDataPartDisplacements::ApplyScaleFactor(const XJNodes* undisplaced,
                                               const XJDataPartVectorResult* vectors, float factor)
{
    if (!undisplaced || !m_nodes)
        return;
    int n = m_nodes->GetNumNodes() < undisplaced->GetNumNodes() ? m_nodes->GetNumNodes()
                                                                 : undisplaced->GetNumNodes();
    XJVector* moved = m_nodes->GetCoordinates();
    const XJVector* rest = undisplaced->GetCoordinates();
    if (vectors)
    {
        const XJVectorArray* d = vectors->GetVectors();
        const int numVectors = d ? d->GetNumItems() : 0;
        for (int i = 0; i < n; ++i)
        {
            // A node without a displacement stays where it is.
            if (i < numVectors && !(*d)[i].IsUndefined())
                moved[i] = rest[i] + (*d)[i] * factor;
            else
                moved[i] = rest[i];
        }
    }
    else
    {
        // Offsets scaled to almost nothing cannot be stretched back, and dividing by such a factor
        // would blow up. Once the factor is 0, only the form with vectors restores the
        // displacements. An equal factor needs no work.
        if (std::fabs(m_fScaleFactor) < 1e-30f || XJFloatEqual(factor, m_fScaleFactor))
            return;
        // The stored offsets already contain the old factor: a node at rest at 10 and shown at 12
        // with factor 2 goes, for factor 5, to 10 + 2 * 2.5 = 15.
        const float scale = factor / m_fScaleFactor;
        for (int i = 0; i < n; ++i)
            moved[i] = rest[i] + (moved[i] - rest[i]) * scale;
    }
    m_fScaleFactor = factor;
    // The coordinates were written in place, behind the node object's back, so its box has to be
    // recomputed.
    m_nodes->ComputeBoundingBox();
}

bool XJDataPartDisplacements::Copy(const XJDataPartDisplacements& other)
{
    if (this == &other)
        return true;
    m_fScaleFactor = other.m_fScaleFactor;
    m_range = other.m_range;
    // Clears the old nodes first, so that a source without nodes, or a failed allocation, leaves
    // none behind.
    SetNodes(nullptr);
    if (!other.m_nodes)
        return true;
    // The nodes are duplicated rather than shared, since ApplyScaleFactor changes coordinates in
    // place and would otherwise move the other object's nodes too.
    XJNodes* nodes = XJNodes::Create(false, false);
    if (!nodes)
        return XJAllocationError("XJDataPartDisplacements::Copy()",
                                 XJDataPartResultsImpl::kSourceFile, __LINE__);
    // Handed over before being filled, so this object already holds them if the copy fails.
    SetNodes(nodes);
    return nodes->Copy(*other.m_nodes);
}

// ---------------------------------------------------------------------------
// Forms that take the FEM part and hand on the pieces of it they need.

namespace XJDataPartResultsImpl
{
// A null part becomes an empty topology with no nodes, so callers need no null check of their own.
inline XJDataPartTopology TopologyOf(const XJDataFEMPart* part)
{
    return part ? XJDataPartTopology(part->GetNodes(), part->GetElements(), part->GetIFS())
                : XJDataPartTopology();
}
} // namespace XJDataPartResultsImpl

// Without elements, removal still works for values per node and per element, while the mappings
// with runs per element return false.
bool XJDataPartScalarResult::RemoveItems(bool nodes, const XJIntArray& indices,
                                         const XJDataFEMPart* part)
{
    return RemoveItems(nodes, indices, part ? part->GetElements() : nullptr);
}

// The part must already contain the inserted elements, as the form taking elements requires.
bool XJDataPartScalarResult::InsertItems(bool nodes, int start, int count,
                                         const XJDataFEMPart* part)
{
    return InsertItems(nodes, start, count, part ? part->GetElements() : nullptr);
}

// A null part counts as one without nodes: existing averages are dropped and the call succeeds.
bool XJDataPartScalarResult::ComputeNodeAverage(const XJDataFEMPart* part)
{
    return ComputeNodeAverage(XJDataPartResultsImpl::TopologyOf(part));
}

// A null part gives the undefined vector, the same answer as an unknown ID.
XJVector XJDataPartVectorResult::GetVectorByElementID(int elementID,
                                                      const XJDataFEMPart* part) const
{
    return GetVectorByElementID(elementID, part ? part->GetElements() : nullptr);
}

// Returns false for a null part, since no node index can be found without nodes.
bool XJDataPartVectorResult::SetVectorByID(int nodeID, const XJVector& v, const XJDataFEMPart* part)
{
    return SetVectorByID(nodeID, v, part ? part->GetNodes() : nullptr);
}

// As with scalars, a null part removes the averages and returns true.
bool XJDataPartVectorResult::ComputeNodeAverage(const XJDataFEMPart* part)
{
    return ComputeNodeAverage(XJDataPartResultsImpl::TopologyOf(part));
}
