// Bounding-box trees over leaves, and the element trees of FEM parts.
#include "XJOBBTree.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/partitioner.h>

#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOGeometryMath.h"
#include "XJOTrace.h"

namespace XJBBTreeImpl
{
// Below these leaf counts the parallel paths cost more than they save.
const int kParallelBoxLeaves = 500;
const int kParallelBuildLeaves = 500;
const int kGrain = 100;

} // namespace XJBBTreeImpl

// ---------------------------------------------------------------------------
// XJAABBBox

void XJAABBBox::SetFromBoundingBox(const XJBoundingBox& box)
{
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int a = 0; a < 3; ++a)
    {
        halfSize[a] = (hi[a] - lo[a]) * 0.5f;
        center[a] = lo[a] + halfSize[a];
    }
}

void XJAABBBox::GetBoundingBox(XJBoundingBox& box) const
{
    box.min.x = center[0] - halfSize[0];
    box.min.y = center[1] - halfSize[1];
    box.min.z = center[2] - halfSize[2];
    box.max.x = center[0] + halfSize[0];
    box.max.y = center[1] + halfSize[1];
    box.max.z = center[2] + halfSize[2];
}

bool XJAABBBox::Overlaps(const XJAABBBox& other) const
{
    for (int a = 0; a < 3; ++a)
    {
        if (std::fabs(center[a] - other.center[a]) > halfSize[a] + other.halfSize[a])
            return false;
    }
    return true;
}

bool XJAABBBox::OverlapsTransformed(const XJAABBBox& other, const XJMatrix4& m) const
{
    XJVector c(other.center[0], other.center[1], other.center[2]);
    c.TransformPoint(m);
    const float t[3] = {c.x - center[0], c.y - center[1], c.z - center[2]};
    // r[j][i]: row i of column j, the other box's axis j in this frame.
    float r[3][3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            r[j][i] = m.m[4 * j + i];
    for (int i = 0; i < 3; ++i)
    {
        double reach = 0.0;
        for (int j = 0; j < 3; ++j)
            reach += std::fabs(r[j][i] * other.halfSize[j]);
        if (std::fabs(double(t[i])) > std::fabs(double(halfSize[i])) + reach)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        const float projected = r[j][0] * t[0] + r[j][1] * t[1] + r[j][2] * t[2];
        double reach = 0.0;
        for (int i = 0; i < 3; ++i)
            reach += std::fabs(r[j][i] * halfSize[i]);
        if (std::fabs(double(projected)) > reach + std::fabs(double(other.halfSize[j])))
            return false;
    }
    return true;
}

float XJAABBBox::GetMaxHalfSize() const
{
    float h = halfSize[0];
    if (halfSize[1] > h)
        h = halfSize[1];
    if (halfSize[2] > h)
        h = halfSize[2];
    return h;
}

int XJAABBBox::GetSplitAxis() const
{
    const float hx = halfSize[0], hy = halfSize[1], hz = halfSize[2];
    if (hx > hy && hx > hz)
        return 0;
    if (hy > hx && hy > hz)
        return 1;
    if (hx > hz)
        return 0;
    return 2;
}

// ---------------------------------------------------------------------------
// Parallel pieces

namespace XJBBTreeImpl
{
// The lowest and highest coordinate of a union of boxes, per axis. Minima
// and maxima come out the same in whatever order the boxes are added, so a
// union made by the workers, or while partitioning, equals the serial one
// bit for bit, and the tree built from it is the same on any thread count.
struct Extent
{
    float lo[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
    float hi[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};

    // Empty boxes widen nothing.
    void Add(const XJAABBBox& b)
    {
        if (b.IsEmpty())
            return;
        for (int a = 0; a < 3; ++a)
        {
            const float l = b.center[a] - b.halfSize[a];
            const float h = b.center[a] + b.halfSize[a];
            lo[a] = l < lo[a] ? l : lo[a];
            hi[a] = h > hi[a] ? h : hi[a];
        }
    }
    void Add(const Extent& e)
    {
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = e.lo[a] < lo[a] ? e.lo[a] : lo[a];
            hi[a] = e.hi[a] > hi[a] ? e.hi[a] : hi[a];
        }
    }
    // As XJAABBBox::SetFromBoundingBox turns a minimum and maximum into a
    // box; nothing added gives the empty box.
    void GetBox(XJAABBBox& box) const
    {
        if (!(lo[0] <= hi[0]))
        {
            box.SetEmpty();
            return;
        }
        for (int a = 0; a < 3; ++a)
        {
            box.halfSize[a] = (hi[a] - lo[a]) * 0.5f;
            box.center[a] = lo[a] + box.halfSize[a];
        }
    }
};

// The union of the leaves' boxes; boxes, when given, hold the same boxes as
// the leaves beside them.
inline void AddLeafBoxes(Extent& extent, XJAABBTreeNode* const* leaves, const XJAABBBox* boxes,
                         int begin, int end)
{
    if (boxes)
    {
        for (int i = begin; i < end; ++i)
        {
            if (leaves[i])
                extent.Add(boxes[i]);
        }
        return;
    }
    for (int i = begin; i < end; ++i)
    {
        if (leaves[i])
            extent.Add(leaves[i]->m_box);
    }
}
} // namespace XJBBTreeImpl

class XJTBBGetLeavesBoundingBox
{
  public:
    XJTBBGetLeavesBoundingBox(XJAABBTreeNode* const* leaves, const XJAABBBox* boxes)
        : m_ppLeaves(leaves), m_pBoxes(boxes)
    {
    }
    XJTBBGetLeavesBoundingBox(XJTBBGetLeavesBoundingBox& other, tbb::split)
        : m_ppLeaves(other.m_ppLeaves), m_pBoxes(other.m_pBoxes)
    {
    }
    void operator()(const tbb::blocked_range<int>& r)
    {
        XJBBTreeImpl::AddLeafBoxes(m_extent, m_ppLeaves, m_pBoxes, r.begin(), r.end());
    }
    void join(const XJTBBGetLeavesBoundingBox& other) { m_extent.Add(other.m_extent); }

    XJAABBTreeNode* const* m_ppLeaves;
    const XJAABBBox* m_pBoxes;
    XJBBTreeImpl::Extent m_extent;
};

class XJTBBBuildAABBTreeRange
{
  public:
    XJTBBBuildAABBTreeRange(XJAABBTree* tree, XJAABBTreeNode** leaves, XJAABBTreeNodeInternal* node,
                            int first, int count, std::atomic<bool>* failed)
        : m_pTree(tree), m_ppLeaves(leaves), m_pNode(node), m_iFirst(first), m_iCount(count),
          m_pFailed(failed)
    {
    }
    XJTBBBuildAABBTreeRange(const XJTBBBuildAABBTreeRange&) = default;

    // This range keeps the left side, the new one takes the right side.
    XJTBBBuildAABBTreeRange(XJTBBBuildAABBTreeRange& r, tbb::split)
        : m_pTree(r.m_pTree), m_ppLeaves(r.m_ppLeaves), m_pNode(nullptr), m_iFirst(0), m_iCount(0),
          m_pFailed(r.m_pFailed)
    {
        const int first = r.m_iFirst;
        const int last = r.m_iFirst + r.m_iCount - 1;
        XJAABBBox boxes[2];
        const int m = r.m_pTree->SplitNode(r.m_pNode, first, last, boxes);
        XJAABBTreeNodeInternal* parent = r.m_pNode;
        r.m_pNode = Side(first, m, boxes[0], &parent->m_pLeft);
        r.m_iCount = r.m_pNode ? m - first + 1 : 0;
        m_pNode = Side(m + 1, last, boxes[1], &parent->m_pRight);
        m_iFirst = m + 1;
        m_iCount = m_pNode ? last - m : 0;
    }

    bool empty() const { return m_iCount <= 0; }
    bool is_divisible() const { return m_iCount >= XJBBTreeImpl::kParallelBuildLeaves; }

    XJAABBTree* m_pTree;
    XJAABBTreeNode** m_ppLeaves;
    XJAABBTreeNodeInternal* m_pNode;
    int m_iFirst;
    int m_iCount;
    std::atomic<bool>* m_pFailed;

  private:
    // One leaf is attached directly (no range left to build); more get an
    // internal node that the range goes on with.
    XJAABBTreeNodeInternal* Side(int first, int last, const XJAABBBox& box, XJAABBTreeNode** child)
    {
        if (first == last)
        {
            *child = m_ppLeaves[first];
            return nullptr;
        }
        XJAABBTreeNodeInternal* node = new (std::nothrow) XJAABBTreeNodeInternal();
        if (!node)
        {
            m_pFailed->store(true);
            return nullptr;
        }
        node->m_box = box;
        *child = node;
        return node;
    }
};

class XJTBBBuildAABBTree
{
  public:
    void operator()(const XJTBBBuildAABBTreeRange& r) const
    {
        if (r.m_iCount < 2 || !r.m_pNode)
            return;
        if (!r.m_pTree->BuildNode(r.m_pNode, r.m_iFirst, r.m_iFirst + r.m_iCount - 1))
            r.m_pFailed->store(true);
    }
};

// ---------------------------------------------------------------------------
// XJAABBTree

XJAABBTree::XJAABBTree()
    : XJObject("XJAABBTree"), XJErrorBase(false), m_ppLeaves(nullptr), m_pBuildBoxes(nullptr), m_pGroupBoxes(nullptr),
      m_pLeafBlock(nullptr), m_pfnFreeLeafBlock(nullptr), m_iNumLeaves(0), m_pRoot(nullptr), m_bUseLeafGroups(false), m_bHasLeafGroups(false), m_iLeafGroupLimit(33),
      m_iNumLeafLeafTests(0), m_iNumBoxBoxTests(0), m_iNumBoxLeafTests(0)
{
}

XJAABBTree::~XJAABBTree()
{
    FreeNodes();
}

void XJAABBTree::Clear()
{
    FreeNodes();
}

namespace XJBBTreeImpl
{
// Frees the internal nodes and groups below node, node included; leaves
// belong to the leaf array. Rotations turn the tree into a right spine as
// it goes, so freeing needs no stack whatever the tree's height.
void FreeSubtree(XJAABBTreeNode* node)
{
    while (node)
    {
        if (node->m_iKind != XJAABBTreeNode::kInternal)
        {
            if (node->m_iKind != XJAABBTreeNode::kLeaf)
                delete node;
            break;
        }
        auto* internal = static_cast<XJAABBTreeNodeInternal*>(node);
        XJAABBTreeNode* left = internal->m_pLeft;
        if (!left)
        {
            node = internal->m_pRight;
            delete internal;
        }
        else if (left->m_iKind == XJAABBTreeNode::kInternal)
        {
            auto* l = static_cast<XJAABBTreeNodeInternal*>(left);
            internal->m_pLeft = l->m_pRight;
            l->m_pRight = internal;
            node = l;
        }
        else
        {
            if (left->m_iKind != XJAABBTreeNode::kLeaf)
                delete left;
            internal->m_pLeft = nullptr;
        }
    }
}

// A big tree is freed as the subtrees below its top levels, side by side on
// the workers: tens of thousands of nodes and groups, each a free or three,
// took a quarter of a threaded build's time.
const int kParallelFreeLeaves = 20000;
const int kFreeDepth = 6;

void FreeTree(XJAABBTreeNode* root, int numLeaves)
{
    if (!root || !XJAPIGetMultiThreading() || numLeaves < kParallelFreeLeaves)
    {
        FreeSubtree(root);
        return;
    }
    // The top: at most 2^kFreeDepth - 1 internal nodes above at most
    // 2^kFreeDepth subtrees, on the stack, as freeing must not fail.
    XJAABBTreeNode* top[(1 << kFreeDepth) - 1];
    XJAABBTreeNode* subtrees[1 << kFreeDepth];
    int numTop = 0, numSubtrees = 0;
    XJAABBTreeNode* level[1 << kFreeDepth];
    XJAABBTreeNode* next[1 << kFreeDepth];
    int numLevel = 1;
    level[0] = root;
    for (int depth = 0; depth < kFreeDepth && numLevel > 0; ++depth)
    {
        int numNext = 0;
        for (int k = 0; k < numLevel; ++k)
        {
            XJAABBTreeNode* node = level[k];
            if (node->m_iKind != XJAABBTreeNode::kInternal)
            {
                subtrees[numSubtrees++] = node;
                continue;
            }
            top[numTop++] = node;
            auto* internal = static_cast<XJAABBTreeNodeInternal*>(node);
            for (XJAABBTreeNode* child : {internal->m_pLeft, internal->m_pRight})
            {
                if (child)
                    next[numNext++] = child;
            }
        }
        std::copy(next, next + numNext, level);
        numLevel = numNext;
    }
    for (int k = 0; k < numLevel; ++k)
        subtrees[numSubtrees++] = level[k];
    // A subtree's slot is cleared once it is freed; should the scheduler
    // fail, the rest are freed here.
    try
    {
        tbb::parallel_for(0, numSubtrees,
                          [&subtrees](int k)
                          {
                              FreeSubtree(subtrees[k]);
                              subtrees[k] = nullptr;
                          });
    }
    catch (...)
    {
    }
    for (int k = 0; k < numSubtrees; ++k)
        FreeSubtree(subtrees[k]);
    for (int k = 0; k < numTop; ++k)
        delete static_cast<XJAABBTreeNodeInternal*>(top[k]);
}
} // namespace XJBBTreeImpl

void XJAABBTree::FreeNodes()
{
    XJBBTreeImpl::FreeTree(m_pRoot, m_iNumLeaves);
    m_pRoot = nullptr;
    ::operator delete(m_pBuildBoxes);
    m_pBuildBoxes = nullptr;
    ::operator delete(m_pGroupBoxes);
    m_pGroupBoxes = nullptr;
    if (m_ppLeaves)
    {
        if (!m_pLeafBlock)
        {
            for (int i = 0; i < m_iNumLeaves; ++i)
                delete m_ppLeaves[i];
        }
        delete[] m_ppLeaves;
        m_ppLeaves = nullptr;
    }
    FreeLeafBlock();
    m_iNumLeaves = 0;
    m_bHasLeafGroups = false;
}

bool XJAABBTree::AllocateLeafArray(int n)
{
    m_ppLeaves = new (std::nothrow) XJAABBTreeNode*[static_cast<size_t>(n)]();
    return m_ppLeaves != nullptr;
}

template <class Leaf> Leaf* XJAABBTree::AllocateLeafBlock(int n)
{
    FreeLeafBlock();
    // Storage only: the leaves are constructed where they are filled in, on
    // the workers, which also take the first touch of its pages. A leaf
    // holds nothing its destructor would release, so the block goes without
    // running them.
    void* block = ::operator new(sizeof(Leaf) * static_cast<size_t>(n), std::nothrow);
    if (!block)
        return nullptr;
    m_pLeafBlock = static_cast<Leaf*>(block);
    m_pfnFreeLeafBlock = [](XJAABBTreeNode* leaves) { ::operator delete(static_cast<void*>(static_cast<Leaf*>(leaves))); };
    return static_cast<Leaf*>(block);
}

void XJAABBTree::FreeLeafBlock()
{
    if (m_pLeafBlock)
        m_pfnFreeLeafBlock(m_pLeafBlock);
    m_pLeafBlock = nullptr;
    m_pfnFreeLeafBlock = nullptr;
}

int XJAABBTree::GetNodeSize(const XJAABBTreeNode* node) const
{
    if (!node)
        return 0;
    switch (node->m_iKind)
    {
    case XJAABBTreeNode::kLeaf:
        return 40;
    case XJAABBTreeNode::kInternal:
        return 56;
    case XJAABBTreeNode::kLeafGroup:
        return 72 +
               4 * static_cast<const XJAABBTreeNodeLeafGroup*>(node)->m_aiIndices.GetNumItems();
    default:
        return 0;
    }
}

bool XJAABBTree::TestLeafLeaf(const XJAABBTreeNode*, const XJAABBTreeNode*, const XJMatrix4&,
                              XJVectorArray*)
{
    return true;
}

bool XJAABBTree::TestBoxLeaf(const XJAABBBox& box, const XJAABBTreeNode* leaf,
                             const XJMatrix4& leafToBox)
{
    ++m_iNumBoxBoxTests;
    return box.OverlapsTransformed(leaf->m_box, leafToBox);
}

XJAABBTreeNode* XJAABBTree::CreateLeafGroup(int first, int last)
{
    XJAABBTreeNodeLeafGroup* group = new (std::nothrow) XJAABBTreeNodeLeafGroup();
    if (!group)
        return nullptr;
    GetLeavesBoundingBox(group->m_box, first, last);
    const int n = last - first + 1;
    // During a build the group's boxes stay where they are, in the build
    // boxes, which the tree then keeps: no array of its own to allocate.
    if (m_pBuildBoxes)
    {
        group->m_pBoxes = m_pBuildBoxes + first;
        group->m_bOwnsBoxes = false;
    }
    else
        group->m_pBoxes = new (std::nothrow) XJAABBBox[size_t(n)];
    if (!group->m_pBoxes || !group->m_aiIndices.SetSize(n, -1, false))
    {
        delete group;
        return nullptr;
    }
    // Ascending indices, each box going along with its index: the leaves
    // arrive in partition order, so sort them by index first. Groups are
    // small (below the group limit), and the sort reads each leaf once.
    const int kOnStack = 64;
    std::pair<int, int> onStack[kOnStack];
    std::unique_ptr<std::pair<int, int>[]> onHeap;
    std::pair<int, int>* order = onStack;
    if (n > kOnStack)
    {
        onHeap.reset(new (std::nothrow) std::pair<int, int>[size_t(n)]);
        if (!onHeap)
        {
            delete group;
            return nullptr;
        }
        order = onHeap.get();
    }
    for (int i = first; i <= last; ++i)
        order[i - first] = std::make_pair(static_cast<const XJAABBTreeNodeLeaf*>(m_ppLeaves[i])->m_iIndex, i);
    std::sort(order, order + n);
    // The boxes in index order, through a copy when they are sorted in place.
    XJAABBBox boxesOnStack[kOnStack];
    std::unique_ptr<XJAABBBox[]> boxesOnHeap;
    const XJAABBBox* from = m_pBuildBoxes;
    if (m_pBuildBoxes)
    {
        XJAABBBox* copy = boxesOnStack;
        if (n > kOnStack)
        {
            boxesOnHeap.reset(new (std::nothrow) XJAABBBox[size_t(n)]);
            if (!boxesOnHeap)
            {
                delete group;
                return nullptr;
            }
            copy = boxesOnHeap.get();
        }
        std::copy(m_pBuildBoxes + first, m_pBuildBoxes + last + 1, copy);
        from = copy - first;
    }
    for (int k = 0; k < n; ++k)
    {
        const int i = order[k].second;
        group->m_pBoxes[k] = from ? from[i] : m_ppLeaves[i]->m_box;
        group->m_aiIndices.Add(order[k].first);
    }
    // Leaves of a block go with the block.
    for (int i = first; i <= last; ++i)
    {
        if (!m_pLeafBlock)
            delete m_ppLeaves[i];
        m_ppLeaves[i] = nullptr;
    }
    return group;
}

void XJAABBTree::GetLeavesBoundingBox(XJAABBBox& box, int first, int last) const
{
    box.SetEmpty();
    if (!m_ppLeaves || last < first)
        return;
    if (XJAPIGetMultiThreading() && last - first >= XJBBTreeImpl::kParallelBoxLeaves)
    {
        XJTBBGetLeavesBoundingBox body(m_ppLeaves, m_pBuildBoxes);
        tbb::parallel_reduce(tbb::blocked_range<int>(first, last + 1, XJBBTreeImpl::kGrain), body,
                             tbb::auto_partitioner());
        body.m_extent.GetBox(box);
        return;
    }
    XJBBTreeImpl::Extent extent;
    XJBBTreeImpl::AddLeafBoxes(extent, m_ppLeaves, m_pBuildBoxes, first, last + 1);
    extent.GetBox(box);
}

bool XJAABBTree::GetBoundingBox(XJBoundingBox& box) const
{
    if (!m_pRoot)
        return false;
    m_pRoot->m_box.GetBoundingBox(box);
    return true;
}

bool XJAABBTree::BuildTree()
{
    XJStepTimer timer("XJAABBTree::BuildTree()");
    FreeNodes();
    if (!CreateLeaves())
    {
        // Leaves made before the failure go now; nothing half-built stays.
        FreeNodes();
        return false;
    }
    timer.PrintLapMs("Create leaves", true);
    const int n = m_iNumLeaves;
    if (n <= 0)
        return true;
    if (n > 1)
    {
        // Storage only, each box made by the copy below (on the workers).
        m_pBuildBoxes =
            static_cast<XJAABBBox*>(::operator new(sizeof(XJAABBBox) * size_t(n), std::nothrow));
        if (!m_pBuildBoxes)
        {
            FreeNodes();
            return SetAllocError(XJ_ERROR_LOCATION("XJAABBTree::BuildTree"));
        }
        XJAABBTreeNode* const* leaves = m_ppLeaves;
        XJAABBBox* boxes = m_pBuildBoxes;
        auto copy = [leaves, boxes](int begin, int end)
        {
            for (int i = begin; i < end; ++i)
            {
                XJAABBBox* box = new (boxes + i) XJAABBBox();
                if (leaves[i])
                    *box = leaves[i]->m_box;
            }
        };
        if (XJAPIGetMultiThreading() && n >= XJBBTreeImpl::kParallelBoxLeaves)
            tbb::parallel_for(tbb::blocked_range<int>(0, n, XJBBTreeImpl::kGrain),
                              [&copy](const tbb::blocked_range<int>& r) { copy(r.begin(), r.end()); });
        else
            copy(0, n);
    }
    XJAABBBox global;
    GetLeavesBoundingBox(global, 0, n - 1);
    timer.PrintLapMs("Compute global BB", true);
    if (n == 1)
    {
        m_pRoot = m_ppLeaves[0];
        return true;
    }
    XJAABBTreeNodeInternal* root = new (std::nothrow) XJAABBTreeNodeInternal();
    if (!root)
    {
        FreeNodes();
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBTree::BuildTree"));
    }
    root->m_box = global;
    m_pRoot = root;
    const bool built =
        XJAPIGetMultiThreading() ? BuildNodeParallel(root, 0, n - 1) : BuildNode(root, 0, n - 1);
    // Groups hold slices of the build boxes.
    if (built && m_bUseLeafGroups)
        m_pGroupBoxes = m_pBuildBoxes;
    else
        ::operator delete(m_pBuildBoxes);
    m_pBuildBoxes = nullptr;
    if (!built)
    {
        // A node or group could not be made: a tree with a hole would miss
        // items silently, so there is no tree at all.
        FreeNodes();
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBTree::BuildTree"));
    }
    // A group takes the place of its leaves in the leaf array.
    if (m_bUseLeafGroups)
    {
        const long grouped = std::count(m_ppLeaves, m_ppLeaves + n, nullptr);
        m_bHasLeafGroups = grouped > 0;
        if (!m_bHasLeafGroups)
        {
            ::operator delete(m_pGroupBoxes);
            m_pGroupBoxes = nullptr;
        }
        // Once groups hold every leaf, the block holds nothing the tree uses.
        if (m_pLeafBlock && grouped == n)
            FreeLeafBlock();
    }
    timer.PrintLapMs("BuildTree:", true);
    timer.PrintMs("Total:");
    if (XJStepTimer::IsTimingEnabled())
        timer.Printf("Tree size: %g MB", double(float(GetTreeSize()) / 1e6f));
    return true;
}

int XJAABBTree::SplitNode(XJAABBTreeNodeInternal* node, int first, int last, XJAABBBox* sides)
{
    const int axis = node->m_box.GetSplitAxis();
    const float s = node->m_box.center[axis];
    // Left: centres below s. Only leaves on the wrong side move, in pairs,
    // each box with its leaf.
    XJAABBBox* boxes = m_pBuildBoxes;
    auto centre = [this, boxes, axis](int k)
    { return boxes ? boxes[k].center[axis] : m_ppLeaves[k]->m_box.center[axis]; };
    // The partition reads every box of the range anyway: the sides' unions
    // come with it, cheaper than reading them again on the workers.
    const bool together = sides && boxes;
    XJBBTreeImpl::Extent left, right;
    int i = first;
    int j = last;
    for (;;)
    {
        while (i <= j && s > centre(i))
        {
            if (together)
                left.Add(boxes[i]);
            ++i;
        }
        while (i <= j && !(s > centre(j)))
        {
            if (together)
                right.Add(boxes[j]);
            --j;
        }
        if (i >= j)
            break;
        std::swap(m_ppLeaves[i], m_ppLeaves[j]);
        if (boxes)
            std::swap(boxes[i], boxes[j]);
        if (together)
        {
            left.Add(boxes[i]);
            right.Add(boxes[j]);
        }
        ++i;
        --j;
    }
    int m = i - 1;
    // All on one side (equal centres): the middle of the range.
    const bool halved = m < first || m >= last;
    if (halved)
        m = (first + last) / 2;
    if (!sides)
        return m;
    if (together && !halved)
    {
        left.GetBox(sides[0]);
        right.GetBox(sides[1]);
    }
    else
    {
        GetLeavesBoundingBox(sides[0], first, m);
        GetLeavesBoundingBox(sides[1], m + 1, last);
    }
    return m;
}

bool XJAABBTree::BuildNode(XJAABBTreeNodeInternal* node, int first, int last)
{
    // Carries on with the larger side and recurses into the smaller, so the
    // call depth stays logarithmic however lopsided the splits are. The
    // tree is the same as building left then right.
    while (node)
    {
        XJAABBBox boxes[2];
        const int m = SplitNode(node, first, last, boxes);
        XJAABBTreeNodeInternal* sides[2] = {nullptr, nullptr};
        const int firsts[2] = {first, m + 1};
        const int lasts[2] = {m, last};
        XJAABBTreeNode** children[2] = {&node->m_pLeft, &node->m_pRight};
        for (int k = 0; k < 2; ++k)
        {
            const int a = firsts[k], b = lasts[k];
            if (a == b)
                *children[k] = m_ppLeaves[a];
            else if (m_bUseLeafGroups && b - a + 1 < m_iLeafGroupLimit)
            {
                XJAABBTreeNode* group = CreateLeafGroup(a, b);
                if (!group)
                    return false;
                *children[k] = group;
            }
            else
            {
                XJAABBTreeNodeInternal* child = new (std::nothrow) XJAABBTreeNodeInternal();
                if (!child)
                    return false;
                child->m_box = boxes[k];
                *children[k] = child;
                sides[k] = child;
            }
        }
        const int sizeLeft = m - first + 1;
        const int sizeRight = last - m;
        int big = sizeLeft >= sizeRight ? 0 : 1;
        if (!sides[big])
            big = 1 - big;
        const int small = 1 - big;
        if (sides[small] && !BuildNode(sides[small], firsts[small], lasts[small]))
            return false;
        node = sides[big];
        first = firsts[big];
        last = lasts[big];
    }
    return true;
}

bool XJAABBTree::BuildNodeParallel(XJAABBTreeNodeInternal* node, int first, int last)
{
    if (last - first + 1 < XJBBTreeImpl::kParallelBuildLeaves)
        return BuildNode(node, first, last);
    std::atomic<bool> failed(false);
    XJTBBBuildAABBTreeRange range(this, m_ppLeaves, node, first, last - first + 1, &failed);
    tbb::parallel_for(range, XJTBBBuildAABBTree(), tbb::auto_partitioner());
    return !failed.load();
}

template <class Visit>
bool XJAABBTree::VisitNodesContaining(const XJVector& point, Visit&& visit) const
{
    if (!m_pRoot || !m_pRoot->m_box.Contains(point))
        return false;
    XJBBTreeImpl::WalkStack<const XJAABBTreeNode*> pending;
    const XJAABBTreeNode* node = m_pRoot;
    for (;;)
    {
        while (node && node->m_iKind == XJAABBTreeNode::kInternal)
        {
            const auto* internal = static_cast<const XJAABBTreeNodeInternal*>(node);
            const bool inLeft = internal->m_pLeft && internal->m_pLeft->m_box.Contains(point);
            const bool inRight = internal->m_pRight && internal->m_pRight->m_box.Contains(point);
            if (inLeft && inRight && !pending.Push(internal->m_pRight))
                return false;
            node = inLeft ? internal->m_pLeft : (inRight ? internal->m_pRight : nullptr);
        }
        if (node && visit(node))
            return true;
        if (!pending.Pop(node))
            return false;
    }
}

bool XJAABBTree::FindNodesContaining(const XJVector& point, XJOArray<XJAABBTreeNode*>& nodes) const
{
    VisitNodesContaining(point,
                         [&nodes](const XJAABBTreeNode* node)
                         {
                             nodes.SetAt(nodes.GetNumItems(), const_cast<XJAABBTreeNode*>(node));
                             return false;
                         });
    return nodes.GetNumItems() > 0;
}

int XJAABBTree::GetTreeSize() const
{
    return m_pRoot ? GetSubtreeSize(m_pRoot) : 0;
}

int XJAABBTree::GetSubtreeSize(const XJAABBTreeNode* node) const
{
    int size = 0;
    XJBBTreeImpl::WalkStack<const XJAABBTreeNode*> pending;
    while (node)
    {
        size += GetNodeSize(node);
        if (node->m_iKind == XJAABBTreeNode::kInternal)
        {
            const auto* internal = static_cast<const XJAABBTreeNodeInternal*>(node);
            if (internal->m_pRight)
                pending.Push(internal->m_pRight);
            if (internal->m_pLeft)
                pending.Push(internal->m_pLeft);
        }
        if (!pending.Pop(node))
            break;
    }
    return size;
}

int XJAABBTree::SumLeafDepths(const XJAABBTreeNode* node, int depth, int& minDepth,
                              int& maxDepth) const
{
    int sum = 0;
    XJBBTreeImpl::WalkStack<std::pair<const XJAABBTreeNode*, int>> pending;
    std::pair<const XJAABBTreeNode*, int> item(node, depth);
    while (item.first)
    {
        if (item.first->m_iKind == XJAABBTreeNode::kInternal)
        {
            const auto* internal = static_cast<const XJAABBTreeNodeInternal*>(item.first);
            if (internal->m_pRight)
                pending.Push(std::make_pair(internal->m_pRight, item.second + 1));
            if (internal->m_pLeft)
                pending.Push(std::make_pair(internal->m_pLeft, item.second + 1));
        }
        else
        {
            sum += item.second;
            if (item.second < minDepth)
                minDepth = item.second;
            if (item.second > maxDepth)
                maxDepth = item.second;
        }
        if (!pending.Pop(item))
            break;
    }
    return sum;
}

XJString XJAABBTree::GetStatistics() const
{
    XJString text;
    text += XJString::Format("Tree size: %d\n", GetTreeSize());
    text += XJString::Format("Num leaves: %d\n", m_iNumLeaves);
    // Without a root there are no depths to measure: all of them read 0.
    int minDepth = 0, maxDepth = 0, sum = 0;
    if (m_pRoot)
    {
        minDepth = INT_MAX;
        maxDepth = -1;
        sum = SumLeafDepths(m_pRoot, 1, minDepth, maxDepth);
    }
    const int average = m_iNumLeaves > 0 ? sum / m_iNumLeaves : 0;
    const int ideal =
        m_iNumLeaves > 0 ? int(std::ceil(std::log(double(m_iNumLeaves)) / std::log(2.0))) : 0;
    text += XJString::Format("Tree height: Min: %d - Max: %d - Avg: %d - Ideal: %d\n", minDepth,
                             maxDepth, average, ideal);
    XJBoundingBox box;
    if (m_pRoot)
        m_pRoot->m_box.GetBoundingBox(box);
    text += XJString::Format("Bounding box: %g %g %g -> %g %g %g", double(box.min.x),
                             double(box.min.y), double(box.min.z), double(box.max.x),
                             double(box.max.y), double(box.max.z));
    return text;
}

// ---------------------------------------------------------------------------
// Element leaves

namespace XJBBTreeImpl
{
// Leaves begin..end-1 of one part's elements at entries offset + i of the
// leaf array, made in entries offset + i of the tree's leaf block.
template <class Leaf>
void CreateElementLeaves(XJAABBTreeNode** leaves, Leaf* block, int offset, int begin, int end,
                         const XJDataFEMElements& elements, const XJNodes* nodes,
                         XJDataFEMPart* part)
{
    XJBoundingBox box;
    for (int i = begin; i < end; ++i)
    {
        Leaf* leaf = new (block + offset + i) Leaf();
        leaf->m_iIndex = i;
        if constexpr (std::is_same<Leaf, XJAABBFEMElementLeaf>::value)
            leaf->m_pPart = part;
        box.Reset();
        // An element whose nodes cannot be read keeps the empty box and is
        // never found.
        if (nodes && elements.GetElementBoundingBox(i, *nodes, box))
            leaf->m_box.SetFromBoundingBox(box);
        leaves[offset + i] = leaf;
    }
}

// Whether element i holds the point, as XJDataFEMElements::IsPointInElement
// answers it. That test first makes the element's bounding box; a point
// farther inside the leaf's box than the box's rounding reach lies inside
// that bounding box anyway, so it goes straight to the element's own test.
// Near a face of the leaf box, and without one, the full test decides.
inline bool IsPointInLeafElement(const XJDataFEMElements& elements, const XJNodes& nodes, int i,
                                 const XJAABBBox* leafBox, const XJVector& point)
{
    if (leafBox)
    {
        const double p[3] = {point.x, point.y, point.z};
        bool deep = true;
        for (int a = 0; a < 3 && deep; ++a)
        {
            // Centre and half size are rounded from the minimum and maximum
            // once each: four float steps cover both.
            const double c = leafBox->center[a];
            const double h = leafBox->halfSize[a];
            const double reach = 4.0 * double(FLT_EPSILON) * (std::fabs(c) + std::fabs(h));
            deep = std::fabs(p[a] - c) <= h - reach;
        }
        if (deep)
        {
            if (!elements.AreElementNodesValid(i, nodes.GetNumNodes()))
                return false;
            const int type = elements.GetElementType(i);
            return XJElementTypeNumNodes(type) > 2 && XJElementTypeIsSolid(type) &&
                   XJElementTypeIsPointInside(point, nodes.GetCoordinates(),
                                              elements.GetElementNodes(i), type, nullptr);
        }
    }
    return elements.IsPointInElement(i, point, nodes, nullptr);
}

// part: the part the leaves name, when they name one.
template <class Leaf>
void CreateElementLeavesOnWorkers(XJAABBTreeNode** leaves, Leaf* block, int offset,
                                  const XJDataFEMElements& elements, const XJNodes* nodes,
                                  XJDataFEMPart* part)
{
    const int n = elements.GetNumElements();
    if (XJAPIGetMultiThreading())
        tbb::parallel_for(tbb::blocked_range<int>(0, n, kGrain),
                          [=, &elements](const tbb::blocked_range<int>& r) {
                              CreateElementLeaves(leaves, block, offset, r.begin(), r.end(),
                                                  elements, nodes, part);
                          },
                          tbb::auto_partitioner());
    else
        CreateElementLeaves(leaves, block, offset, 0, n, elements, nodes, part);
}
} // namespace XJBBTreeImpl

// ---------------------------------------------------------------------------
// XJAABBFEMPartElementsTree

XJAABBFEMPartElementsTree::XJAABBFEMPartElementsTree() : m_pPart(nullptr)
{
    SetClassName("XJAABBFEMPartElementsTree");
    m_bUseLeafGroups = true;
}

XJAABBFEMPartElementsTree::~XJAABBFEMPartElementsTree() {}

bool XJAABBFEMPartElementsTree::CreateLeaves()
{
    const XJDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    const int n = elements ? elements->GetNumElements() : 0;
    if (n <= 0)
        return true;
    if (!AllocateLeafArray(n))
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBFEMPartElementsTree::CreateLeaves"));
    m_iNumLeaves = n;
    // One block, not a leaf each: the groups take nearly all of them, and a
    // million small allocations and frees cost a fifth of the build.
    XJAABBTreeNodeLeaf* block = AllocateLeafBlock<XJAABBTreeNodeLeaf>(n);
    if (!block)
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBFEMPartElementsTree::CreateLeaves"));
    XJBBTreeImpl::CreateElementLeavesOnWorkers(m_ppLeaves, block, 0, *elements, m_pPart->GetNodes(),
                                               nullptr);
    return true;
}

bool XJAABBFEMPartElementsTree::FindElement(const XJVector& point, int* element) const
{
    const XJDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    const XJNodes* nodes = m_pPart ? m_pPart->GetNodes() : nullptr;
    if (!elements || !nodes)
        return false;
    // The part may have lost elements since the build.
    const int count = elements->GetNumElements();
    int found = -1;
    auto test = [&](int i, const XJAABBBox* box)
    {
        if (i < 0 || i >= count ||
            !XJBBTreeImpl::IsPointInLeafElement(*elements, *nodes, i, box, point))
            return false;
        found = i;
        return true;
    };
    const bool hit = VisitNodesContaining(
        point,
        [&](const XJAABBTreeNode* node)
        {
            if (node->m_iKind == XJAABBTreeNode::kLeaf)
                return test(static_cast<const XJAABBTreeNodeLeaf*>(node)->m_iIndex, &node->m_box);
            if (node->m_iKind == XJAABBTreeNode::kLeafGroup)
            {
                const auto* group = static_cast<const XJAABBTreeNodeLeafGroup*>(node);
                const XJIntArray& indices = group->m_aiIndices;
                for (int k = 0; k < indices.GetNumItems(); ++k)
                {
                    const XJAABBBox* box = group->m_pBoxes ? group->m_pBoxes + k : nullptr;
                    if ((!box || box->Contains(point)) && test(indices[k], box))
                        return true;
                }
            }
            return false;
        });
    if (hit && element)
        *element = found;
    return hit;
}

// ---------------------------------------------------------------------------
// XJAABBFEMElementsTree

XJAABBFEMElementsTree::XJAABBFEMElementsTree()
{
    SetClassName("XJAABBFEMElementsTree");
}

XJAABBFEMElementsTree::~XJAABBFEMElementsTree()
{
    FreeNodes();
}

void XJAABBFEMElementsTree::Clear()
{
    FreeNodes();
    m_apParts.SetSize(0);
}

bool XJAABBFEMElementsTree::AddPart(XJDataFEMPart* part)
{
    return m_apParts.SetAt(m_apParts.GetNumItems(), part);
}

int XJAABBFEMElementsTree::GetNodeSize(const XJAABBTreeNode* node) const
{
    if (node && node->m_iKind == XJAABBTreeNode::kLeaf)
        return 48;
    return XJAABBTree::GetNodeSize(node);
}

bool XJAABBFEMElementsTree::CreateLeaves()
{
    // Groups keep indices only, and a query here needs each leaf's part.
    m_bUseLeafGroups = false;
    long long total = 0;
    for (int p = 0; p < m_apParts.GetNumItems(); ++p)
    {
        const XJDataFEMElements* elements = m_apParts[p] ? m_apParts[p]->GetElements() : nullptr;
        if (elements)
            total += elements->GetNumElements();
    }
    if (total <= 0)
        return true;
    if (total > INT_MAX || !AllocateLeafArray(int(total)))
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBFEMElementsTree::CreateLeaves"));
    m_iNumLeaves = int(total);
    XJAABBFEMElementLeaf* block = AllocateLeafBlock<XJAABBFEMElementLeaf>(m_iNumLeaves);
    if (!block)
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBFEMElementsTree::CreateLeaves"));
    int offset = 0;
    for (int p = 0; p < m_apParts.GetNumItems(); ++p)
    {
        XJDataFEMPart* part = m_apParts[p];
        const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
        if (!elements || elements->GetNumElements() <= 0)
            continue;
        XJBBTreeImpl::CreateElementLeavesOnWorkers(m_ppLeaves, block, offset, *elements,
                                                   part->GetNodes(), part);
        offset += elements->GetNumElements();
    }
    return true;
}

bool XJAABBFEMElementsTree::FindElement(const XJVector& point, int* element,
                                        XJDataFEMPart** part) const
{
    const XJAABBFEMElementLeaf* found = nullptr;
    VisitNodesContaining(
        point,
        [&](const XJAABBTreeNode* node)
        {
            if (node->m_iKind != XJAABBTreeNode::kLeaf)
                return false;
            const auto* leaf = static_cast<const XJAABBFEMElementLeaf*>(node);
            const XJDataFEMPart* p = leaf->m_pPart;
            const XJDataFEMElements* elements = p ? p->GetElements() : nullptr;
            const XJNodes* nodes = p ? p->GetNodes() : nullptr;
            if (!elements || !nodes || leaf->m_iIndex < 0 ||
                leaf->m_iIndex >= elements->GetNumElements() ||
                !XJBBTreeImpl::IsPointInLeafElement(*elements, *nodes, leaf->m_iIndex, &leaf->m_box,
                                                    point))
                return false;
            found = leaf;
            return true;
        });
    if (!found)
        return false;
    if (element)
        *element = found->m_iIndex;
    if (part)
        *part = found->m_pPart;
    return true;
}
