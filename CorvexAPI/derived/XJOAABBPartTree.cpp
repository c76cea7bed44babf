// The surface polygon tree: the part tree and its leaves over face sets.
#include "XJOAABBPartTree.h"

#include <climits>
#include <cmath>
#include <new>
#include <utility>

#include "XJOBoundingBox.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOTriangleTests.h"
#include "XJOVectorArrays.h"

namespace XJAABBPartTreeImpl
{
// Corners of polygon index of the face set, with their node indices when
// asked; 3 or 4, or 0 for a polygon the tree does not take: another node
// count (its triangles would read past its nodes) or a node index outside
// the node set.
int ReadPolygon(const XJIFS& faceSet, const XJNodes& nodes, int index, XJVector* corners,
                int* indices)
{
    // Every reader of a leaf comes through here, so an index that no longer fits the face set
    // gives 0 rather than a read past its end.
    if (index < 0 || index >= faceSet.GetNumPolygons())
        return 0;
    const int count = faceSet.GetPolygonNodeCount(index);
    // Callers pass arrays of four corners and four indices, so the upper limit also keeps the
    // writes below inside them.
    if (count < 3 || count > 4)
        return 0;
    const int* p = faceSet.GetPolygonNodes(index);
    const XJVector* c = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    for (int k = 0; k < count; ++k)
    {
        // One bad node index rejects the whole polygon. Corners and indices may by then hold the
        // earlier nodes, so a caller must go by the returned count and not by what was written.
        if (p[k] < 0 || p[k] >= numNodes)
            return 0;
        if (corners)
            corners[k] = c[p[k]];
        if (indices)
            indices[k] = p[k];
    }
    return count;
}

inline bool IsFinite(const XJVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Null and inner nodes both answer false. Callers ask this before they cast a node to a leaf type.
inline bool IsLeaf(const XJAABBTreeNode* node)
{
    return node && node->m_iKind == XJAABBTreeNode::kLeaf;
}
} // namespace XJAABBPartTreeImpl

// ---------------------------------------------------------------------------
// XJAABBPartTree

XJAABBPartTree::XJAABBPartTree(int sourceKind) : m_iSourceKind(sourceKind)
{
    SetClassName("XJAABBPartTree");
    // A leaf names its face set, which a group of indices would lose.
    m_bUseLeafGroups = false;
}

XJAABBPartTree::~XJAABBPartTree()
{
    // Not on the workers: a destructor may run while the program shuts down.
    FreeNodes(false);
}

void XJAABBPartTree::Clear()
{
    FreeNodes();
    m_apParts.SetSize(0);
    m_apIFS.SetSize(0);
    m_apNodes.SetSize(0);
}

// The part, its face set and its nodes go to the same position of three arrays, which CreateLeaves
// later reads with one index.
bool XJAABBPartTree::AddPart(XJPart* part)
{
    if (m_iSourceKind != kParts || !part)
        return false;
    XJPartIFS* partIFS = part->GetPartIFS();
    XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
    XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes());
    if (!faceSet || !nodes)
        return false;
    // Writing at the current length appends. If any of the three writes fails, all the arrays are
    // cut back to n, so they stay equally long and the entries already held are kept.
    const int n = m_apParts.GetNumItems();
    if (m_apParts.SetAt(n, part) && m_apIFS.SetAt(n, faceSet) && m_apNodes.SetAt(n, nodes))
        return true;
    m_apParts.SetSize(n);
    m_apIFS.SetSize(n);
    m_apNodes.SetSize(n);
    return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::AddPart"));
}

// The part array stays empty for this source kind. Only the face set and node arrays have to match
// in length.
bool XJAABBPartTree::AddFaceSet(XJIFS* faceSet, XJNodes* nodes)
{
    if (m_iSourceKind != kFaceSets || !faceSet || !nodes)
        return false;
    const int n = m_apIFS.GetNumItems();
    if (m_apIFS.SetAt(n, faceSet) && m_apNodes.SetAt(n, nodes))
        return true;
    m_apIFS.SetSize(n);
    m_apNodes.SetSize(n);
    return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::AddFaceSet"));
}

// Works in two passes: the first counts the polygons ReadPolygon accepts, the second makes a leaf
// for each of them. Both passes must use the same test, or the leaf array would be too short or
// left with unfilled slots.
bool XJAABBPartTree::CreateLeaves()
{
    m_bUseLeafGroups = false;
    if (m_iSourceKind != kParts && m_iSourceKind != kFaceSets)
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::CreateLeaves"));
    const int numSets = m_apIFS.GetNumItems();
    // The sum runs over all the face sets and may pass the range of int, so it is kept wider and
    // compared with INT_MAX before the cast.
    long long total = 0;
    for (int k = 0; k < numSets; ++k)
    {
        for (int j = 0; j < m_apIFS[k]->GetNumPolygons(); ++j)
        {
            if (XJAABBPartTreeImpl::ReadPolygon(*m_apIFS[k], *m_apNodes[k], j, nullptr, nullptr))
                ++total;
        }
    }
    // No usable polygon is not an error: the tree simply has no leaves.
    if (total <= 0)
        return true;
    if (total > INT_MAX || !AllocateLeafArray(int(total)))
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::CreateLeaves"));
    m_iNumLeaves = int(total);
    int offset = 0;
    for (int k = 0; k < numSets; ++k)
    {
        const XJIFS& faceSet = *m_apIFS[k];
        const XJNodes& nodes = *m_apNodes[k];
        for (int j = 0; j < faceSet.GetNumPolygons(); ++j)
        {
            XJVector corners[4];
            const int count = XJAABBPartTreeImpl::ReadPolygon(faceSet, nodes, j, corners, nullptr);
            if (!count)
                continue;
            XJAABBTreeNodeLeaf* leaf;
            if (m_iSourceKind == kParts)
            {
                auto* partLeaf = new (std::nothrow) XJAABBPartLeaf();
                if (partLeaf)
                    partLeaf->m_pPart = m_apParts[k];
                leaf = partLeaf;
            }
            else
            {
                auto* faceSetLeaf = new (std::nothrow) XJAABBIFSLeaf();
                if (faceSetLeaf)
                {
                    faceSetLeaf->m_pIFS = &faceSet;
                    faceSetLeaf->m_pNodes = &nodes;
                }
                leaf = faceSetLeaf;
            }
            if (!leaf)
                return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::CreateLeaves"));
            // The box is taken in the face set's own coordinates, with no part transformation
            // applied. The matrices given to the leaf tests must therefore start from that frame.
            XJBoundingBox box;
            box.Reset();
            box.IncludePoints(corners, count);
            leaf->m_box.SetFromBoundingBox(box);
            // The index is the polygon's number in its face set, not the leaf's number in the
            // tree. With a triangle, a five-node polygon and a quadrilateral, leaf slots 0 and 1
            // hold the indices 0 and 2.
            leaf->m_iIndex = j;
            m_ppLeaves[offset++] = leaf;
        }
    }
    return true;
}

// TestLeafLeaf resolves the other tree's leaves with this tree's source kind, so trees of
// different kinds would have their leaves cast to the wrong type. The base test must come first,
// as the cast relies on it.
bool XJAABBPartTree::CanTraverseWith(const XJAABBTree& other) const
{
    return XJAABBTree::CanTraverseWith(other) &&
           static_cast<const XJAABBPartTree&>(other).m_iSourceKind == m_iSourceKind;
}

bool XJAABBPartTree::GetLeafSource(const XJAABBTreeNode* leaf, const XJIFS*& faceSet,
                                   const XJNodes*& nodes) const
{
    // Both outputs are cleared before any return, because RemoveDuplicateLeaves uses them without
    // looking at the result.
    faceSet = nullptr;
    nodes = nullptr;
    if (!XJAABBPartTreeImpl::IsLeaf(leaf))
        return false;
    // The leaf itself carries no mark of its type; the tree's source kind alone decides which cast
    // applies.
    if (m_iSourceKind == kParts)
    {
        const XJPart* part = static_cast<const XJAABBPartLeaf*>(leaf)->m_pPart;
        if (!part)
            return false;
        // A part leaf asks its part for the face set and nodes at each call and does not use the
        // pair AddPart stored. If the part has been given others since, those are read, and
        // ReadPolygon checks the stored index against them.
        const XJPartIFS* partIFS = part->GetPartIFS();
        faceSet = partIFS ? partIFS->GetIFS() : nullptr;
        nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes());
    }
    else if (m_iSourceKind == kFaceSets)
    {
        faceSet = static_cast<const XJAABBIFSLeaf*>(leaf)->m_pIFS;
        nodes = static_cast<const XJAABBIFSLeaf*>(leaf)->m_pNodes;
    }
    return faceSet && nodes;
}

int XJAABBPartTree::GetLeafCorners(const XJAABBTreeNode* leaf, XJVector corners[4],
                                   int indices[4]) const
{
    const XJIFS* faceSet;
    const XJNodes* nodes;
    if (!GetLeafSource(leaf, faceSet, nodes))
        return 0;
    return XJAABBPartTreeImpl::ReadPolygon(
        *faceSet, *nodes, static_cast<const XJAABBTreeNodeLeaf*>(leaf)->m_iIndex, corners, indices);
}

// Brings the other leaf's corners into this leaf's frame and tries the triangle pairs in turn,
// stopping at the first that meets. Any segment added is therefore in this tree's frame, and a
// pair of leaves adds at most one.
bool XJAABBPartTree::TestLeafLeaf(const XJAABBTreeNode* leaf, const XJAABBTreeNode* other,
                                  const XJMatrix4& otherToThis, XJVectorArray* segments)
{
    XJVector a[4], b[4];
    const int numA = GetLeafCorners(leaf, a);
    const int numB = numA ? GetLeafCorners(other, b) : 0;
    if (!numB)
        return false;
    for (int k = 0; k < numB; ++k)
        b[k].TransformPoint(otherToThis);
    // First triangles first; a quadrilateral's second triangle is 0, 2, 3.
    static const int kCorners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    // The first number picks the triangle of this leaf, the second that of the other. Two
    // triangles use only the first pair; a quadrilateral against a triangle uses the first two.
    const int pairs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& pair : pairs)
    {
        if ((pair[0] == 1 && numA < 4) || (pair[1] == 1 && numB < 4))
            continue;
        const int* ta = kCorners[pair[0]];
        const int* tb = kCorners[pair[1]];
        // Without a segment array only a yes or no is wanted, so the overlap test is enough and no
        // end points are worked out.
        if (!segments)
        {
            if (XJTrianglesOverlap(a[ta[0]], a[ta[1]], a[ta[2]], b[tb[0]], b[tb[1]], b[tb[2]]))
                return true;
            continue;
        }
        XJVector start, end;
        if (!XJTrianglesIntersect(a[ta[0]], a[ta[1]], a[ta[2]], b[tb[0]], b[tb[1]], b[tb[2]], start,
                                  end))
            continue;
        // Planes too close to parallel for float give ends at infinity or
        // NaN: no usable segment, so not a crossing.
        if (!XJAABBPartTreeImpl::IsFinite(start) || !XJAABBPartTreeImpl::IsFinite(end))
            continue;
        // Both ends are added in one call, so the array stays a plain list of start and end pairs.
        const XJVector ends[2] = {start, end};
        if (!segments->AddGrow(ends, 2))
            return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::TestLeafLeaf"));
        return true;
    }
    return false;
}

bool XJAABBPartTree::TestBoxLeaf(const XJAABBBox& box, const XJAABBTreeNode* leaf,
                                 const XJMatrix4& leafToBox)
{
    XJVector v[4];
    const int count = GetLeafCorners(leaf, v);
    if (!count)
        return false;
    // The box stays as it is and the polygon is moved into its frame, so the box can be tested
    // along its own axes.
    for (int k = 0; k < count; ++k)
        v[k].TransformPoint(leafToBox);
    // Only the address of x is handed over for each corner; the test reaches y and z from there,
    // so the three floats must stay adjacent in XJVector.
    if (XJTriangleBoxOverlap(box.center, box.halfSize, &v[0].x, &v[1].x, &v[2].x))
        return true;
    return count == 4 && XJTriangleBoxOverlap(box.center, box.halfSize, &v[0].x, &v[2].x, &v[3].x);
}

// Packs the list in place: the first kept entries are the unique ones so far, and each entry is
// compared with those only. For polygons A5, A5, B5, A7 the list becomes A5, B5, A7. The time
// grows with the square of the list length.
void XJAABBPartTree::RemoveDuplicateLeaves(XJAABBLeafList& leaves) const
{
    int kept = 0;
    for (int i = 0; i < leaves.GetNumItems(); ++i)
    {
        const XJAABBTreeNode* leaf = leaves[i];
        const XJIFS* faceSet;
        const XJNodes* nodes;
        // An entry that is not a leaf yields a null face set and index -1. Such entries all
        // compare equal, so the first one stays and later ones go.
        GetLeafSource(leaf, faceSet, nodes);
        const int index = XJAABBPartTreeImpl::IsLeaf(leaf)
                              ? static_cast<const XJAABBTreeNodeLeaf*>(leaf)->m_iIndex
                              : -1;
        bool seen = false;
        for (int k = 0; k < kept && !seen; ++k)
        {
            const XJIFS* keptFaceSet;
            GetLeafSource(leaves[k], keptFaceSet, nodes);
            const int keptIndex = XJAABBPartTreeImpl::IsLeaf(leaves[k])
                                      ? static_cast<const XJAABBTreeNodeLeaf*>(leaves[k])->m_iIndex
                                      : -1;
            // Polygons are compared, not leaf pointers, so two leaves made from a face set that
            // was listed twice count as one.
            seen = keptFaceSet == faceSet && keptIndex == index;
        }
        if (!seen)
            leaves[kept++] = leaf;
    }
    leaves.SetSize(kept);
}

bool XJAABBPartTree::GetLeafPolygons(const XJAABBLeafList* leaves, XJVectorArray& positions,
                                     XJIntArray& starts)
{
    // The caller's list is const, so duplicates are removed from a copy.
    XJAABBLeafList unique;
    if (leaves)
    {
        if (!unique.SetSize(leaves->GetNumItems()))
            return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::GetLeafPolygons"));
        for (int i = 0; i < leaves->GetNumItems(); ++i)
            unique[i] = (*leaves)[i];
        RemoveDuplicateLeaves(unique);
    }
    // A null list means the whole tree, while an empty list gives no polygons at all.
    const int count = leaves ? unique.GetNumItems() : m_iNumLeaves;
    for (int i = 0; i < count; ++i)
    {
        const XJAABBTreeNode* leaf = leaves ? unique[i] : m_ppLeaves[i];
        XJVector corners[4];
        // A leaf that cannot be read gets no entry in starts, so entry i of starts need not belong
        // to leaf i of the list.
        const int n = GetLeafCorners(leaf, corners);
        if (!n)
            continue;
        // The start is taken before the corners are added, and both arrays are appended to. A
        // triangle followed by a quadrilateral, put into empty arrays, gives starts 0 and 3 with 7
        // positions; the last polygon ends at the end of positions.
        if (!starts.Add(positions.GetNumItems()) || !positions.AddGrow(corners, n))
            return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::GetLeafPolygons"));
    }
    return true;
}

// Two quadrilaterals of one node set that share an edge give 6 positions, not 8.
bool XJAABBPartTree::GetLeafNodes(const XJAABBLeafList& leaves, XJVectorArray& positions)
{
    // Node sets and indices emitted so far, searched linearly: the lists
    // here are the few leaves along an intersection.
    XJOArray<std::pair<const XJNodes*, int>> emitted;
    for (int i = 0; i < leaves.GetNumItems(); ++i)
    {
        const XJIFS* faceSet;
        const XJNodes* nodes;
        XJVector corners[4];
        int indices[4];
        const int n = GetLeafSource(leaves[i], faceSet, nodes)
                          ? GetLeafCorners(leaves[i], corners, indices)
                          : 0;
        for (int k = 0; k < n; ++k)
        {
            // The node set is part of the key, since the same index in another node set is another
            // point.
            const std::pair<const XJNodes*, int> key(nodes, indices[k]);
            bool seen = false;
            for (int e = 0; e < emitted.GetNumItems() && !seen; ++e)
                seen = emitted[e] == key;
            if (seen)
                continue;
            if (!emitted.SetAt(emitted.GetNumItems(), key) || !positions.AddGrow(&corners[k], 1))
                return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::GetLeafNodes"));
        }
    }
    return true;
}
