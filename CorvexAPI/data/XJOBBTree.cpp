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
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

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
const int kParallelBuildLeaves = 2048;
const int kGrain = 100;
// A partition on the workers reads its range three times: worth it only
// for the top levels, while there are fewer subtrees than workers.
const int kParallelSplitLeaves = 1 << 16;
const int kSplitBlock = 8192;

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
// the leaves beside them, and are the only ones without leaf objects.
inline void AddLeafBoxes(Extent& extent, XJAABBTreeNode* const* leaves, const XJAABBBox* boxes,
                         int begin, int end)
{
    if (boxes)
    {
        for (int i = begin; i < end; ++i)
        {
            if (!leaves || leaves[i])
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

namespace XJBBTreeImpl
{
// What the tasks of one build share.
struct BuildShared
{
    std::atomic<bool> failed{false};
    std::atomic<long> grouped{0};
    // Ranges of at least this many leaves are partitioned on the workers.
    int parallelSplitLeaves = INT_MAX;
};

struct NodeChunk
{
    NodeChunk* next;
};
// Keeps the storage after the header aligned for any node.
const size_t kChunkHeader = 16;
const size_t kMaxChunkBytes = 64 * 1024;

// Hands out node storage from chunks of its tree, one cursor per task, so
// that no two threads bump the same pointer. What a cursor leaves unused of
// its last chunk stays with the tree until it is freed.
class NodeCursor
{
  public:
    // leaves: the leaves the cursor's nodes stand over, to size its chunks.
    NodeCursor(XJAABBTree* tree, BuildShared* shared, int leaves)
        : m_pTree(tree), m_pShared(shared),
          m_iChunkBytes(std::min(kMaxChunkBytes, std::max(size_t(1024), size_t(leaves) * 160)))
    {
    }
    ~NodeCursor()
    {
        if (m_iGrouped)
            m_pShared->grouped.fetch_add(m_iGrouped, std::memory_order_relaxed);
    }
    NodeCursor(const NodeCursor&) = delete;
    NodeCursor& operator=(const NodeCursor&) = delete;

    template <class Node> Node* New()
    {
        void* place = Take(sizeof(Node));
        if (!place)
            return nullptr;
        Node* node = new (place) Node();
        node->m_bInChunk = true;
        return node;
    }
    void CountGrouped(int n) { m_iGrouped += n; }
    BuildShared& Shared() const { return *m_pShared; }

  private:
    void* Take(size_t bytes)
    {
        bytes = (bytes + kChunkHeader - 1) & ~(kChunkHeader - 1);
        if (size_t(m_pEnd - m_pNext) < bytes)
        {
            const size_t size = std::max(bytes, m_iChunkBytes);
            m_pNext = static_cast<char*>(m_pTree->NewNodeChunk(size));
            m_pEnd = m_pNext ? m_pNext + size : nullptr;
            if (!m_pNext)
                return nullptr;
        }
        void* place = m_pNext;
        m_pNext += bytes;
        return place;
    }

    XJAABBTree* m_pTree;
    BuildShared* m_pShared;
    size_t m_iChunkBytes;
    char* m_pNext = nullptr;
    char* m_pEnd = nullptr;
    long m_iGrouped = 0;
};

// The partition of SplitNode: slots whose centre lies below s go left. Only
// slots on the wrong side move, in pairs, each box with its item; left and
// right get the union of each side's boxes. Returns the last slot of the
// left side (first - 1 when there is none).
template <class Item>
int PartitionSerial(Item* items, XJAABBBox* boxes, int first, int last, int axis, float s,
                    Extent& left, Extent& right)
{
    int i = first;
    int j = last;
    for (;;)
    {
        while (i <= j && s > boxes[i].center[axis])
            left.Add(boxes[i++]);
        while (i <= j && !(s > boxes[j].center[axis]))
            right.Add(boxes[j--]);
        if (i >= j)
            break;
        std::swap(items[i], items[j]);
        std::swap(boxes[i], boxes[j]);
        left.Add(boxes[i++]);
        right.Add(boxes[j--]);
    }
    return i - 1;
}

// The same partition on the workers, with the same result slot for slot:
// the serial one swaps the k-th right-going slot of what becomes the left
// side, counted from its start, with the k-th left-going slot of the right
// side, counted from its end. So each block of the left side can find its
// partners by counts alone and swap them while the others swap theirs.
// False, with nothing moved, when its block tables cannot be allocated.
template <class Item>
bool PartitionParallel(Item* items, XJAABBBox* boxes, int first, int last, int axis, float s,
                       Extent& left, Extent& right, int& m)
{
    const int count = last - first + 1;
    const int numBlocks = count / kSplitBlock + (count % kSplitBlock != 0);
    struct Block
    {
        int goLeft;    // slots going left
        int misplaced; // slots on the side they leave
        int rank;      // of a left-side block: its first misplaced slot's
        int partner;   // of a left-side block: where that slot's partner is
        Extent left, right;
    };
    std::unique_ptr<Block[]> blocks(new (std::nothrow) Block[size_t(numBlocks)]);
    // rightRank[b]: the misplaced slots of the right side in blocks b on.
    std::unique_ptr<int[]> rightRank(new (std::nothrow) int[size_t(numBlocks) + 1]);
    if (!blocks || !rightRank)
        return false;
    // In 64 bits: the last block's end may lie past INT_MAX.
    auto begin = [first](int b) { return int(first + int64_t(b) * kSplitBlock); };
    auto end = [first, last](int b)
    { return int(std::min(int64_t(last) + 1, first + int64_t(b + 1) * kSplitBlock)); };
    auto goesLeft = [boxes, axis, s](int k) { return s > boxes[k].center[axis]; };

    tbb::parallel_for(0, numBlocks,
                      [&](int b)
                      {
                          Block& block = blocks[size_t(b)];
                          block.left = Extent();
                          block.right = Extent();
                          int n = 0;
                          const int stop = end(b);
                          for (int k = begin(b); k < stop; ++k)
                          {
                              if (goesLeft(k))
                              {
                                  block.left.Add(boxes[k]);
                                  ++n;
                              }
                              else
                                  block.right.Add(boxes[k]);
                          }
                          block.goLeft = n;
                      });
    long numLeft = 0;
    for (int b = 0; b < numBlocks; ++b)
    {
        numLeft += blocks[size_t(b)].goLeft;
        left.Add(blocks[size_t(b)].left);
        right.Add(blocks[size_t(b)].right);
    }
    // All on one side: the serial partition moves nothing either.
    if (numLeft == 0 || numLeft == count)
    {
        m = numLeft == 0 ? first - 1 : last;
        return true;
    }
    const int mid = first + int(numLeft); // the right side's first slot
    for (int b = 0; b < numBlocks; ++b)
    {
        Block& block = blocks[size_t(b)];
        if (end(b) <= mid)
            block.misplaced = (end(b) - begin(b)) - block.goLeft;
        else if (begin(b) >= mid)
            block.misplaced = block.goLeft;
        else
            block.misplaced = 0; // the block holding mid, counted below
    }
    const int split = (mid - first) / kSplitBlock;
    int splitBlockLeftOfMid = 0;
    if (begin(split) < mid)
    {
        for (int k = begin(split); k < mid; ++k)
            splitBlockLeftOfMid += goesLeft(k);
    }
    const int splitWrongLeft = (mid - begin(split)) - splitBlockLeftOfMid;
    const int splitWrongRight = blocks[size_t(split)].goLeft - splitBlockLeftOfMid;
    // Ranks: ascending from first on the left side, descending from last
    // on the right side; the block holding mid has slots on both.
    int rank = 0;
    for (int b = 0; b <= split; ++b)
    {
        blocks[size_t(b)].rank = rank;
        rank += b == split ? splitWrongLeft : blocks[size_t(b)].misplaced;
    }
    rightRank[size_t(numBlocks)] = 0;
    for (int b = numBlocks - 1; b >= split; --b)
        rightRank[size_t(b)] =
            rightRank[size_t(b) + 1] + (b == split ? splitWrongRight : blocks[size_t(b)].misplaced);
    if (rightRank[size_t(split)] != rank)
        return false; // cannot happen; nothing has moved yet
    // Each left-side block's first partner, read only, before anything moves.
    tbb::parallel_for(0, split + 1,
                      [&](int b)
                      {
                          Block& block = blocks[size_t(b)];
                          const int wrong = b == split ? splitWrongLeft : block.misplaced;
                          block.partner = -1;
                          if (wrong == 0)
                              return;
                          // The last block c >= split whose right-side
                          // ranks reach past this block's first rank.
                          int lo = split, hi = numBlocks - 1;
                          while (lo < hi)
                          {
                              const int c = (lo + hi + 1) / 2;
                              if (rightRank[size_t(c)] > block.rank)
                                  lo = c;
                              else
                                  hi = c - 1;
                          }
                          int skip = block.rank - rightRank[size_t(lo) + 1];
                          for (int k = end(lo) - 1; k >= std::max(begin(lo), mid); --k)
                          {
                              if (goesLeft(k) && skip-- == 0)
                              {
                                  block.partner = k;
                                  break;
                              }
                          }
                      });
    tbb::parallel_for(0, split + 1,
                      [&](int b)
                      {
                          int j = blocks[size_t(b)].partner;
                          if (j < 0)
                              return;
                          const int stop = std::min(end(b), mid);
                          for (int i = begin(b); i < stop; ++i)
                          {
                              if (goesLeft(i))
                                  continue;
                              while (!goesLeft(j))
                                  --j;
                              std::swap(items[i], items[j]);
                              std::swap(boxes[i], boxes[j]);
                              --j;
                          }
                      });
    m = mid - 1;
    return true;
}
} // namespace XJBBTreeImpl

// ---------------------------------------------------------------------------
// XJAABBTree

XJAABBTree::XJAABBTree()
    : XJObject("XJAABBTree"), XJErrorBase(false), m_ppLeaves(nullptr), m_pBuildBoxes(nullptr),
      m_piBuildIds(nullptr), m_piGroupIndices(nullptr), m_pGroupBoxes(nullptr),
      m_pLeafBlock(nullptr), m_pfnFreeLeafBlock(nullptr), m_pNodeChunks(nullptr),
      m_bHeapGroups(false), m_iNumLeaves(0), m_pRoot(nullptr), m_bUseLeafGroups(false),
      m_bHasLeafGroups(false), m_iLeafGroupLimit(33), m_iNumLeafLeafTests(0),
      m_iNumBoxBoxTests(0), m_iNumBoxLeafTests(0)
{
}

XJAABBTree::~XJAABBTree()
{
    FreeNodes(false);
}

void XJAABBTree::Clear()
{
    FreeNodes();
}

namespace XJBBTreeImpl
{
// Whether a node is freed on its own: leaves belong to the leaf array,
// nodes in chunks go with the chunks.
inline bool IsFreedAlone(const XJAABBTreeNode* node)
{
    return node->m_iKind != XJAABBTreeNode::kLeaf && !node->m_bInChunk;
}

// Frees the internal nodes and groups below node, node included, that are
// freed on their own. Rotations turn the tree into a right spine as it
// goes, so freeing needs no stack whatever the tree's height.
void FreeSubtree(XJAABBTreeNode* node)
{
    while (node)
    {
        if (node->m_iKind != XJAABBTreeNode::kInternal)
        {
            if (IsFreedAlone(node))
                delete node;
            break;
        }
        auto* internal = static_cast<XJAABBTreeNodeInternal*>(node);
        XJAABBTreeNode* left = internal->m_pLeft;
        if (!left)
        {
            node = internal->m_pRight;
            if (IsFreedAlone(internal))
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
            if (IsFreedAlone(left))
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

void FreeTree(XJAABBTreeNode* root, int numLeaves, bool workers)
{
    if (!root || !workers || !XJAPIGetMultiThreading() || numLeaves < kParallelFreeLeaves)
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
    {
        if (IsFreedAlone(top[k]))
            delete static_cast<XJAABBTreeNodeInternal*>(top[k]);
    }
}
} // namespace XJBBTreeImpl

void XJAABBTree::FreeNodes(bool workers)
{
    // Only groups from CreateLeafGroup need the walk; it reads the internal
    // nodes, so the chunks go after it.
    if (m_bHeapGroups)
        XJBBTreeImpl::FreeTree(m_pRoot, m_iNumLeaves, workers);
    m_bHeapGroups = false;
    m_pRoot = nullptr;
    FreeNodeChunks();
    ::operator delete(m_pBuildBoxes);
    m_pBuildBoxes = nullptr;
    ::operator delete(m_pGroupBoxes);
    m_pGroupBoxes = nullptr;
    delete[] m_piBuildIds;
    m_piBuildIds = nullptr;
    delete[] m_piGroupIndices;
    m_piGroupIndices = nullptr;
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

bool XJAABBTree::AllocateBuildArrays(int n)
{
    // Storage only for the boxes, each made where it is filled in.
    m_pBuildBoxes =
        static_cast<XJAABBBox*>(::operator new(sizeof(XJAABBBox) * size_t(n), std::nothrow));
    m_piBuildIds = m_pBuildBoxes ? new (std::nothrow) int[size_t(n)] : nullptr;
    if (m_piBuildIds)
        return true;
    ::operator delete(m_pBuildBoxes);
    m_pBuildBoxes = nullptr;
    return false;
}

void* XJAABBTree::NewNodeChunk(size_t bytes)
{
    void* memory = ::operator new(XJBBTreeImpl::kChunkHeader + bytes, std::nothrow);
    if (!memory)
        return nullptr;
    auto* chunk = new (memory) XJBBTreeImpl::NodeChunk{m_pNodeChunks.load(std::memory_order_relaxed)};
    while (!m_pNodeChunks.compare_exchange_weak(chunk->next, chunk, std::memory_order_release,
                                                std::memory_order_relaxed))
    {
    }
    return static_cast<char*>(memory) + XJBBTreeImpl::kChunkHeader;
}

void XJAABBTree::FreeNodeChunks()
{
    // The nodes in them hold nothing their destructors would release.
    XJBBTreeImpl::NodeChunk* chunk = m_pNodeChunks.exchange(nullptr);
    while (chunk)
    {
        XJBBTreeImpl::NodeChunk* next = chunk->next;
        ::operator delete(static_cast<void*>(chunk));
        chunk = next;
    }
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
    if (!m_ppLeaves)
        return nullptr;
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
    if ((!m_ppLeaves && !m_pBuildBoxes) || last < first)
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
    // Without leaf objects the leaves are the build arrays CreateLeaves
    // filled.
    const bool indexed = !m_ppLeaves;
    if (indexed && (!m_pBuildBoxes || !m_piBuildIds))
    {
        FreeNodes();
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBTree::BuildTree"));
    }
    const bool workers = XJAPIGetMultiThreading();
    m_bHeapGroups = !indexed && m_bUseLeafGroups;
    if (!indexed && n > 1)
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
        if (workers && n >= XJBBTreeImpl::kParallelBoxLeaves)
            tbb::parallel_for(tbb::blocked_range<int>(0, n, XJBBTreeImpl::kGrain),
                              [&copy](const tbb::blocked_range<int>& r) { copy(r.begin(), r.end()); });
        else
            copy(0, n);
    }
    XJAABBBox global;
    GetLeavesBoundingBox(global, 0, n - 1);
    timer.PrintLapMs("Compute global BB", true);
    XJBBTreeImpl::BuildShared shared;
    if (workers)
    {
        // Partitions on the workers pay while the subtrees are fewer than
        // the threads that could take them.
        const int threads = int(std::min<size_t>(
            size_t(tbb::this_task_arena::max_concurrency()),
            tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
        if (threads > 1)
            shared.parallelSplitLeaves = std::max(XJBBTreeImpl::kParallelSplitLeaves, n / threads);
    }
    bool built = true;
    {
        XJBBTreeImpl::NodeCursor cursor(this, &shared, n);
        if (n == 1)
        {
            XJAABBTreeNodeInternal* none = nullptr;
            built = MakeChild(0, 0, global, cursor, &m_pRoot, &none);
        }
        else
        {
            XJAABBTreeNodeInternal* root = cursor.New<XJAABBTreeNodeInternal>();
            built = root != nullptr;
            if (root)
            {
                root->m_box = global;
                m_pRoot = root;
                built = workers ? BuildNodeParallel(root, 0, n - 1, cursor)
                                : BuildNode(root, 0, n - 1, cursor);
            }
        }
    }
    const long grouped = shared.grouped.load();
    // Groups hold slices of the build boxes, and without leaf objects of
    // the build ids too.
    if (built && grouped > 0)
    {
        m_pGroupBoxes = m_pBuildBoxes;
        m_piGroupIndices = m_piBuildIds;
    }
    else
    {
        ::operator delete(m_pBuildBoxes);
        delete[] m_piBuildIds;
    }
    m_pBuildBoxes = nullptr;
    m_piBuildIds = nullptr;
    if (!built)
    {
        // A node or group could not be made: a tree with a hole would miss
        // items silently, so there is no tree at all.
        FreeNodes();
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBTree::BuildTree"));
    }
    m_bHasLeafGroups = grouped > 0;
    // A group takes the place of its leaves in the leaf array; once groups
    // hold every leaf, the block holds nothing the tree uses.
    if (m_pLeafBlock && grouped == n)
        FreeLeafBlock();
    timer.PrintLapMs("BuildTree:", true);
    timer.PrintMs("Total:");
    if (XJStepTimer::IsTimingEnabled())
        timer.Printf("Tree size: %g MB", double(float(GetTreeSize()) / 1e6f));
    return true;
}

int XJAABBTree::SplitNode(const XJAABBTreeNodeInternal* node, int first, int last,
                          XJAABBBox sides[2], bool parallel)
{
    const int axis = node->m_box.GetSplitAxis();
    const float s = node->m_box.center[axis];
    // The partition reads every box of the range anyway: the sides' unions
    // come with it, cheaper than reading them again.
    XJBBTreeImpl::Extent left, right;
    int m = first - 1;
    bool done = false;
    if (parallel)
    {
        done = m_ppLeaves ? XJBBTreeImpl::PartitionParallel(m_ppLeaves, m_pBuildBoxes, first, last,
                                                            axis, s, left, right, m)
                          : XJBBTreeImpl::PartitionParallel(m_piBuildIds, m_pBuildBoxes, first,
                                                            last, axis, s, left, right, m);
        if (!done)
            left = right = XJBBTreeImpl::Extent();
    }
    if (!done)
        m = m_ppLeaves ? XJBBTreeImpl::PartitionSerial(m_ppLeaves, m_pBuildBoxes, first, last, axis,
                                                       s, left, right)
                       : XJBBTreeImpl::PartitionSerial(m_piBuildIds, m_pBuildBoxes, first, last,
                                                       axis, s, left, right);
    // All on one side (equal centres): the middle of the range.
    if (m < first || m >= last)
    {
        m = (first + last) / 2;
        GetLeavesBoundingBox(sides[0], first, m);
        GetLeavesBoundingBox(sides[1], m + 1, last);
        return m;
    }
    left.GetBox(sides[0]);
    right.GetBox(sides[1]);
    return m;
}

bool XJAABBTree::MakeChild(int first, int last, const XJAABBBox& box,
                           XJBBTreeImpl::NodeCursor& cursor, XJAABBTreeNode** child,
                           XJAABBTreeNodeInternal** internal)
{
    *internal = nullptr;
    if (first == last)
    {
        if (m_ppLeaves)
        {
            *child = m_ppLeaves[first];
            return true;
        }
        XJAABBTreeNodeLeaf* leaf = cursor.New<XJAABBTreeNodeLeaf>();
        if (!leaf)
            return false;
        leaf->m_iIndex = m_piBuildIds[first];
        leaf->m_box = m_pBuildBoxes[first];
        *child = leaf;
        return true;
    }
    if (m_bUseLeafGroups && last - first + 1 < m_iLeafGroupLimit)
    {
        XJAABBTreeNode* group =
            m_ppLeaves ? CreateLeafGroup(first, last) : MakeIndexGroup(first, last, box, cursor);
        if (!group)
            return false;
        cursor.CountGrouped(last - first + 1);
        *child = group;
        return true;
    }
    XJAABBTreeNodeInternal* node = cursor.New<XJAABBTreeNodeInternal>();
    if (!node)
        return false;
    node->m_box = box;
    *child = node;
    *internal = node;
    return true;
}

XJAABBTreeNode* XJAABBTree::MakeIndexGroup(int first, int last, const XJAABBBox& box,
                                           XJBBTreeImpl::NodeCursor& cursor)
{
    XJAABBTreeNodeLeafGroup* group = cursor.New<XJAABBTreeNodeLeafGroup>();
    if (!group)
        return nullptr;
    // The sides' box of the split is the union of exactly these leaves.
    group->m_box = box;
    // Ascending indices, each box going along with its index; the slots
    // become the group's own arrays.
    const int n = last - first + 1;
    const int kOnStack = 64;
    uint64_t keysOnStack[kOnStack];
    XJAABBBox boxesOnStack[kOnStack];
    std::unique_ptr<uint64_t[]> keysOnHeap;
    std::unique_ptr<XJAABBBox[]> boxesOnHeap;
    uint64_t* keys = keysOnStack;
    XJAABBBox* copy = boxesOnStack;
    if (n > kOnStack)
    {
        keysOnHeap.reset(new (std::nothrow) uint64_t[size_t(n)]);
        boxesOnHeap.reset(new (std::nothrow) XJAABBBox[size_t(n)]);
        if (!keysOnHeap || !boxesOnHeap)
            return nullptr;
        keys = keysOnHeap.get();
        copy = boxesOnHeap.get();
    }
    int* ids = m_piBuildIds + first;
    XJAABBBox* boxes = m_pBuildBoxes + first;
    // Item indices are not negative: as unsigned they sort the same.
    for (int k = 0; k < n; ++k)
        keys[k] = (uint64_t(uint32_t(ids[k])) << 32) | uint32_t(k);
    std::sort(keys, keys + n);
    std::copy(boxes, boxes + n, copy);
    for (int k = 0; k < n; ++k)
    {
        ids[k] = int(keys[k] >> 32);
        boxes[k] = copy[keys[k] & 0xffffffffu];
    }
    group->m_pBoxes = boxes;
    group->m_bOwnsBoxes = false;
    group->m_aiIndices.AttachShared(ids, n);
    return group;
}

bool XJAABBTree::BuildNode(XJAABBTreeNodeInternal* node, int first, int last,
                           XJBBTreeImpl::NodeCursor& cursor)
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
        if (!MakeChild(first, m, boxes[0], cursor, &node->m_pLeft, &sides[0]) ||
            !MakeChild(m + 1, last, boxes[1], cursor, &node->m_pRight, &sides[1]))
            return false;
        int big = m - first + 1 >= last - m ? 0 : 1;
        if (!sides[big])
            big = 1 - big;
        const int small = 1 - big;
        if (sides[small] && !BuildNode(sides[small], firsts[small], lasts[small], cursor))
            return false;
        node = sides[big];
        first = firsts[big];
        last = lasts[big];
    }
    return true;
}

bool XJAABBTree::BuildNodeParallel(XJAABBTreeNodeInternal* node, int first, int last,
                                   XJBBTreeImpl::NodeCursor& cursor)
{
    // As BuildNode, the smaller sides going to the workers: the same splits
    // in the same order on every branch, so the same tree on any thread
    // count.
    XJBBTreeImpl::BuildShared& shared = cursor.Shared();
    tbb::task_group tasks;
    while (node && last - first + 1 >= XJBBTreeImpl::kParallelBuildLeaves &&
           !shared.failed.load(std::memory_order_relaxed))
    {
        XJAABBBox boxes[2];
        const int m =
            SplitNode(node, first, last, boxes, last - first + 1 >= shared.parallelSplitLeaves);
        XJAABBTreeNodeInternal* sides[2] = {nullptr, nullptr};
        const int firsts[2] = {first, m + 1};
        const int lasts[2] = {m, last};
        if (!MakeChild(first, m, boxes[0], cursor, &node->m_pLeft, &sides[0]) ||
            !MakeChild(m + 1, last, boxes[1], cursor, &node->m_pRight, &sides[1]))
        {
            shared.failed.store(true);
            node = nullptr;
            break;
        }
        int big = m - first + 1 >= last - m ? 0 : 1;
        if (!sides[big])
            big = 1 - big;
        const int small = 1 - big;
        if (sides[small])
        {
            XJAABBTreeNodeInternal* side = sides[small];
            const int a = firsts[small], b = lasts[small];
            tasks.run(
                [this, side, a, b, &shared]
                {
                    XJBBTreeImpl::NodeCursor own(this, &shared, b - a + 1);
                    if (!BuildNodeParallel(side, a, b, own))
                        shared.failed.store(true);
                });
        }
        node = sides[big];
        first = firsts[big];
        last = lasts[big];
    }
    if (node && !shared.failed.load(std::memory_order_relaxed) &&
        !BuildNode(node, first, last, cursor))
        shared.failed.store(true);
    tasks.wait();
    return !shared.failed.load();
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

// The build slots begin..end-1 of a part's elements: element i's box and
// index in slot i.
void CreateElementSlots(XJAABBBox* boxes, int* ids, int begin, int end,
                        const XJDataFEMElements& elements, const XJNodes* nodes)
{
    XJBoundingBox box;
    for (int i = begin; i < end; ++i)
    {
        XJAABBBox* slot = new (boxes + i) XJAABBBox();
        ids[i] = i;
        box.Reset();
        // An element whose nodes cannot be read keeps the empty box and is
        // never found.
        if (nodes && elements.GetElementBoundingBox(i, *nodes, box))
            slot->SetFromBoundingBox(box);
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
    // No leaf objects: the groups take nearly all leaves, and a leaf each,
    // only to drop them, was 40 bytes an element to fault in and free.
    if (!AllocateBuildArrays(n))
        return SetAllocError(XJ_ERROR_LOCATION("XJAABBFEMPartElementsTree::CreateLeaves"));
    m_iNumLeaves = n;
    XJAABBBox* boxes = m_pBuildBoxes;
    int* ids = m_piBuildIds;
    const XJNodes* nodes = m_pPart->GetNodes();
    if (XJAPIGetMultiThreading())
        tbb::parallel_for(tbb::blocked_range<int>(0, n, XJBBTreeImpl::kGrain),
                          [=](const tbb::blocked_range<int>& r) {
                              XJBBTreeImpl::CreateElementSlots(boxes, ids, r.begin(), r.end(),
                                                               *elements, nodes);
                          },
                          tbb::auto_partitioner());
    else
        XJBBTreeImpl::CreateElementSlots(boxes, ids, 0, n, *elements, nodes);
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
    FreeNodes(false);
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
