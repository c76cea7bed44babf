// The tree against another tree: the tree's own answer to whether it can
// be walked against another, the walks that find the leaves whose boxes
// meet, and the segments where the leaves themselves meet. They sit with
// the data model's tree, whose table of virtual functions is laid out
// here and must link without the derived objects; the part trees of
// derived answer the leaf tests.
#include "XJOBBTree.h"

#include "XJOVectorArrays.h"

#include <typeinfo>
#include <utility>

namespace XJAABBTreeTraverseImpl
{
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
} // namespace XJAABBTreeTraverseImpl

bool XJAABBTree::CanTraverseWith(const XJAABBTree& other) const
{
    return typeid(*this) == typeid(other) && !m_bHasLeafGroups && !other.m_bHasLeafGroups;
}

bool XJAABBTree::Intersects(const XJAABBTree& other, const XJMatrix4& matrix,
                            const XJMatrix4& otherMatrix)
{
    XJMatrix4 bToA, aToB;
    if (!XJAABBTreeTraverseImpl::MapInto(matrix, otherMatrix, bToA) ||
        !XJAABBTreeTraverseImpl::MapInto(otherMatrix, matrix, aToB))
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
    if (!XJAABBTreeTraverseImpl::MapInto(matrix, otherMatrix, bToA) ||
        !XJAABBTreeTraverseImpl::MapInto(otherMatrix, matrix, aToB))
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
    using XJAABBTreeTraverseImpl::NodePair;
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
                    if (!XJAABBTreeTraverseImpl::AddPair(*leaves, *otherLeaves, a, b))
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
    if (!XJAABBTreeTraverseImpl::MapInto(matrix, otherMatrix, bToA) || !CanTraverseWith(other))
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
                !XJAABBTreeTraverseImpl::AddPair(leaves, otherLeaves, a, b))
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
    if (!XJAABBTreeTraverseImpl::MapInto(matrix, otherMatrix, bToA) ||
        !XJAABBTreeTraverseImpl::IsLeaf(leaf) || !XJAABBTreeTraverseImpl::IsLeaf(otherLeaf))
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
        !XJAABBTreeTraverseImpl::MapInto(matrix, otherMatrix, bToA))
        return false;
    for (int i = 0; i < leaves.GetNumItems(); ++i)
        IntersectLeaves(leaves[i], otherLeaves[i], matrix, otherMatrix, segments);
    return segments.GetNumItems() > 0;
}
