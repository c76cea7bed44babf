// The surface polygon tree, and the tree-against-tree walks of XJAABBTree.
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
    if (index < 0 || index >= faceSet.GetNumPolygons())
        return 0;
    const int count = faceSet.GetPolygonNodeCount(index);
    if (count < 3 || count > 4)
        return 0;
    const int* p = faceSet.GetPolygonNodes(index);
    const XJVector* c = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    for (int k = 0; k < count; ++k)
    {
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

inline bool IsLeaf(const XJAABBTreeNode* node)
{
    return node && node->m_iKind == XJAABBTreeNode::kLeaf;
}

// toThis = inverse(matrix) x otherMatrix maps the other tree's frame into
// this one's; false for a singular matrix.
bool MapInto(const XJMatrix4& matrix, const XJMatrix4& otherMatrix, XJMatrix4& toThis)
{
    XJMatrix4 inverse;
    if (!matrix.GetInverse(inverse))
        return false;
    inverse.Multiply(otherMatrix, toThis);
    return true;
}

// Appends one pair to both lists, or neither.
bool AddPair(XJAABBLeafList& leaves, XJAABBLeafList& otherLeaves, const XJAABBTreeNode* a,
             const XJAABBTreeNode* b)
{
    const int n = leaves.GetNumItems();
    if (!leaves.SetAt(n, a))
        return false;
    if (!otherLeaves.SetAt(otherLeaves.GetNumItems(), b))
    {
        leaves.SetSize(n);
        return false;
    }
    return true;
}

typedef std::pair<const XJAABBTreeNode*, const XJAABBTreeNode*> NodePair;
} // namespace XJAABBPartTreeImpl

// ---------------------------------------------------------------------------
// Tree against tree

bool XJAABBTree::Intersects(const XJAABBTree& other, const XJMatrix4& matrix,
                            const XJMatrix4& otherMatrix)
{
    XJMatrix4 bToA, aToB;
    if (!XJAABBPartTreeImpl::MapInto(matrix, otherMatrix, bToA) ||
        !XJAABBPartTreeImpl::MapInto(otherMatrix, matrix, aToB))
        return false;
    if (!m_pRoot || !other.m_pRoot || !CanTraverseWith(other))
        return false;
    return IntersectsNodes(m_pRoot, other.m_pRoot, bToA, aToB);
}

bool XJAABBTree::FindIntersectingLeaves(const XJAABBTree& other, const XJMatrix4& matrix,
                                        const XJMatrix4& otherMatrix, XJAABBLeafList& leaves,
                                        XJAABBLeafList& otherLeaves)
{
    XJMatrix4 bToA, aToB;
    if (!XJAABBPartTreeImpl::MapInto(matrix, otherMatrix, bToA) ||
        !XJAABBPartTreeImpl::MapInto(otherMatrix, matrix, aToB))
        return false;
    if (!m_pRoot || !other.m_pRoot || !CanTraverseWith(other))
        return false;
    return CollectIntersectingNodes(m_pRoot, other.m_pRoot, bToA, aToB, leaves, otherLeaves);
}

// Both walks keep their pending node pairs on a stack of their own rather
// than recursing: a tree's height is not bounded by the logarithm of its
// leaf count. Taking the first child at once and pushing the second visits
// the pairs in the order of the recursive descent.
bool XJAABBTree::IntersectsNodes(const XJAABBTreeNode* a, const XJAABBTreeNode* b,
                                 const XJMatrix4& bToA, const XJMatrix4& aToB)
{
    return WalkNodes(a, b, bToA, aToB, nullptr, nullptr);
}

bool XJAABBTree::CollectIntersectingNodes(const XJAABBTreeNode* a, const XJAABBTreeNode* b,
                                          const XJMatrix4& bToA, const XJMatrix4& aToB,
                                          XJAABBLeafList& leaves, XJAABBLeafList& otherLeaves)
{
    return WalkNodes(a, b, bToA, aToB, &leaves, &otherLeaves);
}

bool XJAABBTree::WalkNodes(const XJAABBTreeNode* a, const XJAABBTreeNode* b, const XJMatrix4& bToA,
                           const XJMatrix4& aToB, XJAABBLeafList* leaves,
                           XJAABBLeafList* otherLeaves)
{
    using XJAABBPartTreeImpl::NodePair;
    const int numLeaves = leaves ? leaves->GetNumItems() : 0;
    const int numOtherLeaves = otherLeaves ? otherLeaves->GetNumItems() : 0;
    XJBBTreeImpl::WalkStack<NodePair> pending;
    NodePair pair(a, b);
    bool found = false;
    bool failed = false;
    do
    {
        a = pair.first;
        b = pair.second;
        for (;;)
        {
            ++m_iNumBoxBoxTests;
            if (!a->m_box.OverlapsTransformed(b->m_box, bToA))
                break;
            const bool aLeaf = a->m_iKind == XJAABBTreeNode::kLeaf;
            const bool bLeaf = b->m_iKind == XJAABBTreeNode::kLeaf;
            if (aLeaf && bLeaf)
            {
                ++m_iNumLeafLeafTests;
                if (TestLeafLeaf(a, b, bToA, nullptr))
                {
                    if (!leaves)
                        return true;
                    if (!XJAABBPartTreeImpl::AddPair(*leaves, *otherLeaves, a, b))
                        failed = true;
                    found = true;
                }
                break;
            }
            bool descendB;
            if (aLeaf)
            {
                ++m_iNumBoxLeafTests;
                if (!TestBoxLeaf(b->m_box, a, aToB))
                    break;
                descendB = true;
            }
            else if (bLeaf)
            {
                ++m_iNumBoxLeafTests;
                if (!TestBoxLeaf(a->m_box, b, bToA))
                    break;
                descendB = false;
            }
            else
                descendB = b->m_box.GetMaxHalfSize() > a->m_box.GetMaxHalfSize();
            if (descendB)
            {
                const auto* node = static_cast<const XJAABBTreeNodeInternal*>(b);
                failed = !pending.Push(NodePair(a, node->m_pRight));
                b = node->m_pLeft;
            }
            else
            {
                const auto* node = static_cast<const XJAABBTreeNodeInternal*>(a);
                failed = !pending.Push(NodePair(node->m_pRight, b));
                a = node->m_pLeft;
            }
            if (failed)
                break;
        }
    } while (!failed && pending.Pop(pair));
    if (failed)
    {
        // A partial list would pass for the whole answer.
        if (leaves)
        {
            leaves->SetSize(numLeaves);
            otherLeaves->SetSize(numOtherLeaves);
        }
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBTree::WalkNodes"));
    }
    return found;
}

bool XJAABBTree::FindIntersectingLeavesBruteForce(const XJAABBTree& other, const XJMatrix4& matrix,
                                                  const XJMatrix4& otherMatrix,
                                                  XJAABBLeafList& leaves,
                                                  XJAABBLeafList& otherLeaves)
{
    XJMatrix4 bToA;
    if (!XJAABBPartTreeImpl::MapInto(matrix, otherMatrix, bToA) || !CanTraverseWith(other))
        return false;
    const int numLeaves = leaves.GetNumItems();
    const int numOtherLeaves = otherLeaves.GetNumItems();
    for (int i = 0; i < m_iNumLeaves; ++i)
    {
        const XJAABBTreeNode* a = m_ppLeaves[i];
        if (!a)
            continue;
        for (int j = 0; j < other.m_iNumLeaves; ++j)
        {
            const XJAABBTreeNode* b = other.m_ppLeaves[j];
            if (!b)
                continue;
            ++m_iNumLeafLeafTests;
            if (TestLeafLeaf(a, b, bToA, nullptr) &&
                !XJAABBPartTreeImpl::AddPair(leaves, otherLeaves, a, b))
            {
                leaves.SetSize(numLeaves);
                otherLeaves.SetSize(numOtherLeaves);
                return SetAllocError(
                    XJ_ERROR_LOCATION("XJAABBTree::FindIntersectingLeavesBruteForce"));
            }
        }
    }
    return leaves.GetNumItems() > 0;
}

bool XJAABBTree::IntersectLeaves(const XJAABBTreeNode* leaf, const XJAABBTreeNode* otherLeaf,
                                 const XJMatrix4& matrix, const XJMatrix4& otherMatrix,
                                 XJVectorArray& segments)
{
    XJMatrix4 bToA;
    if (!XJAABBPartTreeImpl::MapInto(matrix, otherMatrix, bToA) ||
        !XJAABBPartTreeImpl::IsLeaf(leaf) || !XJAABBPartTreeImpl::IsLeaf(otherLeaf))
        return false;
    const int first = segments.GetNumItems();
    if (!TestLeafLeaf(leaf, otherLeaf, bToA, &segments))
        return false;
    // Only the points just added: what the caller had is in the world
    // already.
    segments.TransformPoints(matrix, first, segments.GetNumItems() - first);
    return true;
}

bool XJAABBTree::ComputeIntersectionSegments(const XJAABBLeafList& leaves,
                                             const XJAABBLeafList& otherLeaves,
                                             const XJMatrix4& matrix, const XJMatrix4& otherMatrix,
                                             XJVectorArray& segments)
{
    XJMatrix4 bToA;
    if (leaves.GetNumItems() != otherLeaves.GetNumItems() ||
        !XJAABBPartTreeImpl::MapInto(matrix, otherMatrix, bToA))
        return false;
    for (int i = 0; i < leaves.GetNumItems(); ++i)
        IntersectLeaves(leaves[i], otherLeaves[i], matrix, otherMatrix, segments);
    return segments.GetNumItems() > 0;
}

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

bool XJAABBPartTree::AddPart(XJPart* part)
{
    if (m_iSourceKind != kParts || !part)
        return false;
    XJPartIFS* partIFS = part->GetPartIFS();
    XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
    XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes());
    if (!faceSet || !nodes)
        return false;
    const int n = m_apParts.GetNumItems();
    if (m_apParts.SetAt(n, part) && m_apIFS.SetAt(n, faceSet) && m_apNodes.SetAt(n, nodes))
        return true;
    m_apParts.SetSize(n);
    m_apIFS.SetSize(n);
    m_apNodes.SetSize(n);
    return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::AddPart"));
}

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

bool XJAABBPartTree::CreateLeaves()
{
    m_bUseLeafGroups = false;
    if (m_iSourceKind != kParts && m_iSourceKind != kFaceSets)
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::CreateLeaves"));
    const int numSets = m_apIFS.GetNumItems();
    long long total = 0;
    for (int k = 0; k < numSets; ++k)
    {
        for (int j = 0; j < m_apIFS[k]->GetNumPolygons(); ++j)
        {
            if (XJAABBPartTreeImpl::ReadPolygon(*m_apIFS[k], *m_apNodes[k], j, nullptr, nullptr))
                ++total;
        }
    }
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
            XJBoundingBox box;
            box.Reset();
            box.IncludePoints(corners, count);
            leaf->m_box.SetFromBoundingBox(box);
            leaf->m_iIndex = j;
            m_ppLeaves[offset++] = leaf;
        }
    }
    return true;
}

bool XJAABBPartTree::CanTraverseWith(const XJAABBTree& other) const
{
    return XJAABBTree::CanTraverseWith(other) &&
           static_cast<const XJAABBPartTree&>(other).m_iSourceKind == m_iSourceKind;
}

bool XJAABBPartTree::GetLeafSource(const XJAABBTreeNode* leaf, const XJIFS*& faceSet,
                                   const XJNodes*& nodes) const
{
    faceSet = nullptr;
    nodes = nullptr;
    if (!XJAABBPartTreeImpl::IsLeaf(leaf))
        return false;
    if (m_iSourceKind == kParts)
    {
        const XJPart* part = static_cast<const XJAABBPartLeaf*>(leaf)->m_pPart;
        if (!part)
            return false;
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
    const int pairs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& pair : pairs)
    {
        if ((pair[0] == 1 && numA < 4) || (pair[1] == 1 && numB < 4))
            continue;
        const int* ta = kCorners[pair[0]];
        const int* tb = kCorners[pair[1]];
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
    for (int k = 0; k < count; ++k)
        v[k].TransformPoint(leafToBox);
    if (XJTriangleBoxOverlap(box.center, box.halfSize, &v[0].x, &v[1].x, &v[2].x))
        return true;
    return count == 4 && XJTriangleBoxOverlap(box.center, box.halfSize, &v[0].x, &v[2].x, &v[3].x);
}

void XJAABBPartTree::RemoveDuplicateLeaves(XJAABBLeafList& leaves) const
{
    int kept = 0;
    for (int i = 0; i < leaves.GetNumItems(); ++i)
    {
        const XJAABBTreeNode* leaf = leaves[i];
        const XJIFS* faceSet;
        const XJNodes* nodes;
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
    XJAABBLeafList unique;
    if (leaves)
    {
        if (!unique.SetSize(leaves->GetNumItems()))
            return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::GetLeafPolygons"));
        for (int i = 0; i < leaves->GetNumItems(); ++i)
            unique[i] = (*leaves)[i];
        RemoveDuplicateLeaves(unique);
    }
    const int count = leaves ? unique.GetNumItems() : m_iNumLeaves;
    for (int i = 0; i < count; ++i)
    {
        const XJAABBTreeNode* leaf = leaves ? unique[i] : m_ppLeaves[i];
        XJVector corners[4];
        const int n = GetLeafCorners(leaf, corners);
        if (!n)
            continue;
        if (!starts.Add(positions.GetNumItems()) || !positions.AddGrow(corners, n))
            return SetAllocError(XJ_ERROR_LOCATION("XJAABBPartTree::GetLeafPolygons"));
    }
    return true;
}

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
