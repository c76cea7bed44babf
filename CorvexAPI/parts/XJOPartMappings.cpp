// Index lists that polygon-model writers need: which display nodes the
// polygons use, and which element, element face and element node each
// polygon and corner comes from.
#include "XJOPart.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"

namespace XJPartMappingsImpl
{
// Tested in the edge type stored at an edge's first corner. GetUsedNodes() takes both ends of an
// edge that has it set.
const unsigned char kOutlineBit = 2;

// Pass 0 takes polygons of neither 3 nor 4 nodes, pass 1 triangles, pass 2
// quadrilaterals: the order in which polygon models are written.
bool InSizePass(int pass, int count)
{
    switch (pass)
    {
    case 0:
        return count != 3 && count != 4;
    case 1:
        return count == 3;
    // Any pass number other than 0 and 1 lands here, so callers must keep to 0, 1 and 2.
    default:
        return count == 4;
    }
}
} // namespace XJPartMappingsImpl

// A polygon past the end of the flags counts as visible, so an empty flag array hides nothing. The
// polygon number must not be negative, as that is not tested here. Callers fetch the mask once
// from GetHiddenPolygonMask() and pass it in for each polygon of their loop.
bool XJPart::IsPolygonCounted(int polygon, unsigned char mask, bool includeHidden) const
{
    if (includeHidden || polygon >= m_polygonFlags.GetNumItems())
        return true;
    return (m_polygonFlags[polygon] & mask) == 0;
}

// Leaves one entry per display node: 1 for a node in use, -1 for the others. Without a face set or
// nodes it returns true and leaves the array as the caller passed it.
bool XJPart::GetUsedNodes(XJIntArray& nodes, bool outlineOnly, bool includeHidden) const
{
    using XJPartMappingsImpl::kOutlineBit;
    const XJNodes* nodeSet = XJDisplayNodes::GetNodes(m_pDisplayNodes.Get());
    if (!m_pPartIFS || !m_pPartIFS->GetIFS() || !nodeSet)
        return true;
    const int numNodes = nodeSet->GetNumNodes();
    if (!nodes.SetSize(numNodes, -1, true))
        return XJAllocationError("XJPart::GetUsedNodes()", "XJOPart", __LINE__);
    nodes.Fill(-1);

    const XJPartIFS& ifs = *m_pPartIFS;
    const unsigned char mask = GetHiddenPolygonMask();
    const int* indices = ifs.GetPolygonNodeIndices().GetData();
    const int total = ifs.GetNumPolygonNodes();
    // Edge types are read by corner position, so an array shorter than the corner list is treated
    // as missing.
    const unsigned char* edgeTypes =
        ifs.GetNumEdgeTypes() >= total ? ifs.GetEdgeTypes() : nullptr;
    const int numPolygons = ifs.GetNumPolygons();
    // Node indices outside the display nodes are passed over, since they would write outside the
    // result.
    auto use = [&](int position) {
        const int node = indices[position];
        if (node >= 0 && node < numNodes)
            nodes[node] = 1;
    };
    int position = 0;
    for (int i = 0; i < numPolygons; ++i)
    {
        const int count = ifs.GetPolygonNodeCount(i);
        const int start = position;
        // The position moves on before any test, so that skipped polygons still use up their
        // corners. With counts 4 and 3 the second polygon starts at corner 4 even when the first
        // is hidden.
        position += count;
        if (count < 1 || position > total || !IsPolygonCounted(i, mask, includeHidden))
            continue;
        if (!outlineOnly)
        {
            for (int k = start; k < position; ++k)
                use(k);
            continue;
        }
        // Without edge types no edge is known to be an outline.
        if (!edgeTypes)
            continue;
        // A single node has no second end: (0 + 1) % 1 would name the same corner again.
        if (count == 1)
        {
            if (edgeTypes[start] & kOutlineBit)
                use(start);
            continue;
        }
        for (int k = 0; k < count; ++k)
        {
            if (edgeTypes[start + k] & kOutlineBit)
            {
                use(start + k);
                // The modulo closes the polygon. For a quadrilateral starting at corner 4, the
                // edge with k = 3 joins corners 7 and 4.
                use(start + (k + 1) % count);
            }
        }
    }
    return true;
}

// Turns the marks of GetUsedNodes() into consecutive numbers in node order, leaving unused nodes
// at -1. Marks 1, -1, 1, 1 become 0, -1, 1, 2. Hidden polygons are left out here, so a node used
// by hidden polygons alone gets no number.
bool XJPart::GetPartNodeToPolygonNodeMapping(XJIntArray& mapping, bool outlineOnly) const
{
    if (!GetUsedNodes(mapping, outlineOnly, false))
        return false;
    int next = 0;
    for (int i = 0; i < mapping.GetNumItems(); ++i)
    {
        if (mapping[i] >= 0)
            mapping[i] = next++;
    }
    return true;
}

// Entries follow the order in which polygons are taken, so an entry's place is not the polygon
// number once one is hidden or the list is sorted. Sorted polygons of 4, 3 and 2 nodes come out as
// polygon 2, then 1, then 0.
bool XJPart::GetPolygonToElementMapping(XJIntArray& mapping, bool sortBySize,
                                        bool includeHidden) const
{
    const int numPolygons = GetNumPolygons();
    if (!m_pDataPart || !m_pDataPart->GetElements() || numPolygons < 1)
        return true;
    if (!mapping.SetSize(numPolygons))
        return XJAllocationError("XJPart::GetPolygonToElementMapping()", "XJOPart", __LINE__);
    const unsigned char mask = GetHiddenPolygonMask();
    // The three size classes do not overlap and leave no count out, so sorting still adds each
    // counted polygon exactly once.
    const int passes = sortBySize ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        for (int i = 0; i < numPolygons; ++i)
        {
            if (!IsPolygonCounted(i, mask, includeHidden) ||
                (sortBySize &&
                 !XJPartMappingsImpl::InSizePass(pass, m_pPartIFS->GetPolygonNodeCount(i))))
                continue;
            mapping.Add(m_pPartIFS->GetPolygonID(i));
        }
    }
    return true;
}

// The faces of all elements are numbered in one run, and a face's number is its element's start
// plus its number within the element. With starts 0, 6, 12, face 2 of element 1 gives 8. Polygons
// without a usable face still add -1, which keeps one entry per counted polygon.
bool XJPart::GetPolygonToElementSurfaceMapping(XJIntArray& mapping, bool includeHidden) const
{
    const int numPolygons = GetNumPolygons();
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    if (!elements || numPolygons < 1)
        return true;
    XJIntArray faceStarts;
    if (!mapping.SetSize(numPolygons) ||
        !XJDataResultLayout::GetElementItemStarts(XJ_RM_PER_ELEMENT_FACE, *elements, faceStarts))
        return XJAllocationError("XJPart::GetPolygonToElementSurfaceMapping()", "XJOPart",
                                 __LINE__);
    const unsigned char mask = GetHiddenPolygonMask();
    for (int i = 0; i < numPolygons; ++i)
    {
        if (!IsPolygonCounted(i, mask, includeHidden))
            continue;
        const int e = m_pPartIFS->GetPolygonID(i);
        const int face = m_pPartIFS->GetFaceNumber(i);
        // A polygon on no face (255) has no element face to name.
        const bool valid = e >= 0 && e < faceStarts.GetNumItems() - 1 && face >= 0 &&
                           face != XJIFS::kNoFace;
        mapping.Add(valid ? faceStarts[e] + face : -1);
    }
    return true;
}

// Takes polygons in the same order as GetPolygonToElementMapping() does for the same two switches,
// and adds the corners of each one in turn. Callers that use both lists together must pass equal
// switches. A polygon with a negative element number adds -1 for each corner, so the corner count
// still holds.
bool XJPart::GetPolygonNodeToElementNodeMapping(XJIntArray& mapping, bool sortBySize,
                                                bool includeHidden) const
{
    const int numPolygons = GetNumPolygons();
    if (!m_pDataPart || !m_pDataPart->GetElements() || numPolygons < 1)
        return true;
    if (!mapping.SetSize(GetNumPolygonNodes()))
        return XJAllocationError("XJPart::GetPolygonNodeToElementNodeMapping()", "XJOPart",
                                 __LINE__);
    const unsigned char mask = GetHiddenPolygonMask();
    const int passes = sortBySize ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        for (int i = 0; i < numPolygons; ++i)
        {
            const int count = m_pPartIFS->GetPolygonNodeCount(i);
            if (!IsPolygonCounted(i, mask, includeHidden) ||
                (sortBySize && !XJPartMappingsImpl::InSizePass(pass, count)))
                continue;
            const int e = m_pPartIFS->GetPolygonID(i);
            const int* nodes = m_pPartIFS->GetPolygonNodes(i);
            for (int k = 0; k < count; ++k)
                mapping.Add(e >= 0 ? FindCornerInElement(e, nodes[k]) : -1);
        }
    }
    return true;
}
