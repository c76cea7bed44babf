// Averaging element-based and polygon-based results onto the nodes: every
// node gets the mean of the defined values that touch it, or the undefined
// value when none does. One pass over the values with a sum and a counter
// per node.
#include "XJODataPartResults.h"

#include "XJODataFEMElements.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"

#include <new>

namespace XJDataNodeAveragingImpl
{
// Only values above the limit count as missing. A NaN compares false here and so counts as
// defined.
inline bool IsDefined(float v) { return !(v > XJ_FLOAT_UNDEFINED_LIMIT); }
inline bool IsDefined(const XJVector& v) { return !v.IsUndefined(); }

// Sums and counts of one run; node indices outside the part are dropped.
template <class T> struct Accumulator
{
    // Both arrays are borrowed and need numNodes entries. The caller must zero them before the
    // first Add, because Add only adds to what is there.
    T* sums;
    int* counts;
    int numNodes;

    void Add(int node, const T& v)
    {
        // Skipping an undefined value leaves the counter alone too, so it does not pull the mean
        // down: a node touched by 2, 4 and an undefined value ends with sum 6 and count 2, which
        // gives 3.
        if (node < 0 || node >= numNodes || !IsDefined(v))
            return;
        sums[node] += v;
        ++counts[node];
    }
};

// The local nodes one element's per-face-node values belong to, in value
// order: the face table when its node total is the value count, else the
// display polygons (the types whose values follow their polygon nodes).
// Returns how many were written (at most the value count of the type).
int FaceNodeValueLocalNodes(int type, uint8_t* locals, int capacity)
{
    // A type without face node values, or with more than the caller's buffer holds, yields no
    // locals, so nothing is written past the buffer.
    const int count = XJDataResultLayout::GetFaceNodeValueCount(type);
    if (count <= 0 || count > capacity)
        return 0;
    int k = 0;
    // The order matters more than the set of nodes: locals[k] has to name the node of the
    // element's k-th value. The face table is used only when it accounts for exactly count values.
    if (XJElementTypeNumFaces(type) > 0 && XJElementTypeFaceNodeTotal(type) == count)
    {
        const XJElementTypeFace* faces = XJElementTypeFaces(type);
        for (int f = 0; f < XJElementTypeNumFaces(type); ++f)
            for (int j = 0; j < faces[f].numNodes; ++j)
                locals[k++] = faces[f].nodes[j];
        return k;
    }
    const XJElementTypePolygon* polygons = XJElementTypePolygons(type);
    if (!polygons)
        return 0;
    for (int p = 0; p < XJElementTypeNumPolygons(type) && k < count; ++p)
        for (int j = 0; j < polygons[p].numNodes && k < count; ++j)
            locals[k++] = polygons[p].nodes[j];
    // A polygon list that ends before count values are matched is rejected as a whole, so such an
    // element adds nothing.
    return k == count ? k : 0;
}

// Largest per-element face-node value count of the table.
const int kMaxFaceNodeValues = 64;

// Walks the elements once and adds each value to the nodes it belongs to. Contributions are not
// weighted by element size: a node shared by two elements with the values 10 and 20 gets 15.
template <class T>
void AverageElementItems(XJResultMapping mapping, const XJDataFEMElements& elements,
                         const T* values, int numValues, Accumulator<T>& acc)
{
    const int numElements = elements.GetNumElements();
    const int* connectivity = elements.GetConnectivity().GetData();
    int r = 0; // running item position for mappings 4 and 5
    for (int e = 0; e < numElements; ++e)
    {
        const int type = elements.GetElementType(e);
        // An element of an unknown type adds nothing and does not move r. This agrees with
        // GetElementItemCount, which gives such elements no face or face node items.
        if (!XJElementTypeIsValid(type))
            continue;
        // With an invalid connectivity slice nodes stays null and nothing is added, but the switch
        // still runs so that r moves past the element's values.
        const bool sliceValid = elements.IsElementSliceValid(e);
        const int* nodes = sliceValid ? connectivity + elements.GetStartIndex(e) : nullptr;
        const int nc = XJElementTypeNumNodes(type);
        switch (mapping)
        {
        case XJ_RM_PER_ELEMENT:
            if (e >= numValues)
                return;
            if (nodes)
                for (int j = 0; j < nc; ++j)
                    acc.Add(nodes[j], values[e]);
            break;
        case XJ_RM_PER_ELEMENT_NODE:
            if (nodes)
            {
                // Values per element node lie in step with the connectivity, so the element's
                // start index there is also the position of its first value.
                const int start = elements.GetStartIndex(e);
                for (int j = 0; j < nc && start + j < numValues; ++j)
                    acc.Add(nodes[j], values[start + j]);
            }
            break;
        case XJ_RM_PER_ELEMENT_FACE:
        {
            const int fc = XJElementTypeNumFaces(type);
            const XJElementTypeFace* faces = XJElementTypeFaces(type);
            // A face value goes to each node of that face. A corner where three faces of one
            // element meet therefore collects three contributions from that element.
            for (int f = 0; f < fc && nodes && r + f < numValues; ++f)
                for (int k = 0; k < faces[f].numNodes; ++k)
                    acc.Add(nodes[faces[f].nodes[k]], values[r + f]);
            r += fc;
            break;
        }
        case XJ_RM_PER_ELEMENT_FACE_NODE:
        {
            uint8_t locals[kMaxFaceNodeValues];
            const int count = XJDataResultLayout::GetFaceNodeValueCount(type);
            const int known = nodes ? FaceNodeValueLocalNodes(type, locals, kMaxFaceNodeValues) : 0;
            for (int k = 0; k < known && r + k < numValues; ++k)
                acc.Add(nodes[locals[k]], values[r + k]);
            // Advances by the full value count even when no locals were found; otherwise the
            // values of all later elements would be read from the wrong place.
            r += count;
            break;
        }
        default:
            return;
        }
        // Once the running position has used up the values, no later element can have any. The two
        // excluded mappings do not use r, which stays 0 for them, and check their own bounds.
        if (r >= numValues && mapping != XJ_RM_PER_ELEMENT_NODE && mapping != XJ_RM_PER_ELEMENT)
            return;
    }
}

// Per polygon node, value k belongs to entry k of the polygon node list. Per polygon, the one
// value goes to each node of the polygon.
template <class T>
void AveragePolygonItems(XJResultMapping mapping, const XJIFS& ifs, const T* values,
                         int numValues, Accumulator<T>& acc)
{
    const XJIntArray& list = ifs.GetPolygonNodeIndices();
    const int listLength = list.GetNumItems();
    if (mapping == XJ_RM_PER_POLYGON_NODE)
    {
        const int n = listLength < numValues ? listLength : numValues;
        for (int k = 0; k < n; ++k)
            acc.Add(list[k], values[k]);
        return;
    }
    const int numPolygons = ifs.GetNumPolygons() < numValues ? ifs.GetNumPolygons() : numValues;
    for (int p = 0; p < numPolygons; ++p)
    {
        const int start = ifs.GetPolygonStart(p);
        const int count = ifs.GetPolygonNodeCount(p);
        // Comparing with the space left after start, rather than adding start and count, cannot
        // overflow. A polygon that runs past the list is skipped whole.
        if (start < 0 || count > listLength - start)
            continue;
        for (int k = 0; k < count; ++k)
            acc.Add(list[start + k], values[p]);
    }
}

// Sums into sums[0..numNodes) and counts; false when the part lacks what
// the mapping needs (nothing to average).
template <class T>
bool Accumulate(XJResultMapping mapping, const XJDataPartTopology& part, const T* values,
                int numValues, Accumulator<T>& acc)
{
    // Polygon mappings need the display polygons and all others need the elements; a false return
    // means that source is absent, not that an error occurred.
    if (mapping == XJ_RM_PER_POLYGON || mapping == XJ_RM_PER_POLYGON_NODE)
    {
        const XJIFS* ifs = part.ifs ? part.ifs->GetIFS() : nullptr;
        if (!ifs)
            return false;
        AveragePolygonItems(mapping, *ifs, values, numValues, acc);
        return true;
    }
    if (!part.elements)
        return false;
    AverageElementItems(mapping, *part.elements, values, numValues, acc);
    return true;
}
} // namespace XJDataNodeAveragingImpl

// Uses the average array itself as the sum buffer and divides in place at the end. The average
// range is left undefined, so the ranges have to be computed afterwards.
bool XJDataPartScalarResult::ComputeNodeAverage(const XJDataPartTopology& part)
{
    const XJResultMapping mapping = m_mapping;
    DeleteNodeAverageResults();
    const int numNodes = part.GetNumNodes();
    // Values per node need no average. The old averages are already gone at this point, so success
    // does not imply that an average array exists.
    if (numNodes <= 0 || mapping == XJ_RM_PER_NODE)
        return true;

    XJIntArray counts;
    if (!SetNumNodeAverageResults(numNodes, false) || !counts.SetSize(numNodes, -1, true))
        return XJAllocationError("XJDataPartScalarResult::ComputeNodeAverage()", "XJODataResults",
                                 __LINE__);
    float* sums = m_pNodeAverageValues->GetData();
    int* n = counts.GetData();
    // The array was sized without a fill, and the sums must start from zero.
    m_pNodeAverageValues->SetZero();
    counts.SetZero();

    XJDataNodeAveragingImpl::Accumulator<float> acc = {sums, n, numNodes};
    if (!XJDataNodeAveragingImpl::Accumulate(mapping, part, m_pValues->GetData(),
                                             m_pValues->GetNumItems(), acc))
    {
        // Drops the zeroed sums, which would otherwise read as real averages of 0.
        DeleteNodeAverageResults();
        return true;
    }
    // A counter of 0 means no defined value reached the node; the test also keeps the division
    // away from zero.
    for (int i = 0; i < numNodes; ++i)
        sums[i] = n[i] > 0 ? sums[i] / static_cast<float>(n[i]) : FLT_MAX;
    return true;
}

// Works as the scalar form does, with sums per vector component and the undefined vector for nodes
// that no defined vector reaches. The range is likewise left undefined.
bool XJDataPartVectorResult::ComputeNodeAverage(const XJDataPartTopology& part)
{
    const XJResultMapping mapping = m_mapping;
    DeleteNodeAverageVectors();
    const int numNodes = part.GetNumNodes();
    if (numNodes <= 0 || mapping == XJ_RM_PER_NODE)
        return true;

    XJIntArray counts;
    m_pNodeAverageVectors = new (std::nothrow) XJVectorArray;
    if (!m_pNodeAverageVectors || !m_pNodeAverageVectors->SetSize(numNodes, -1, true) ||
        !counts.SetSize(numNodes, -1, true))
        return XJAllocationError("XJDataPartVectorResult::ComputeNodeAverage()", "XJODataResults",
                                 __LINE__);
    XJVector* sums = m_pNodeAverageVectors->GetData();
    int* n = counts.GetData();
    m_pNodeAverageVectors->SetZero();
    counts.SetZero();

    XJDataNodeAveragingImpl::Accumulator<XJVector> acc = {sums, n, numNodes};
    const XJVectorArray* vectors = m_pVectors;
    // Without a vector array the length passed is 0, so the null data pointer is never read and
    // each node ends up undefined.
    if (!XJDataNodeAveragingImpl::Accumulate(mapping, part, vectors ? vectors->GetData() : nullptr,
                                             vectors ? vectors->GetNumItems() : 0, acc))
    {
        DeleteNodeAverageVectors();
        return true;
    }
    for (int i = 0; i < numNodes; ++i)
    {
        if (n[i] > 0)
            sums[i] /= static_cast<float>(n[i]);
        else
            sums[i].SetUndefined();
    }
    return true;
}
