// Axis-aligned bounding-box trees: a binary tree of boxes over leaves that
// each stand for one item (an element, a polygon). The base builds the tree
// over the leaves a subclass makes and answers point queries; the element
// trees below locate points in the solid elements of FEM parts.
#ifndef XJOBBTREE_H
#define XJOBBTREE_H

#include <atomic>
#include <cstdint>

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOGeometryMath.h"

class XJBoundingBox;
class XJDataFEMPart;
class XJMatrix4;
class XJVectorArray;

namespace XJBBTreeImpl
{
class NodeCursor;
struct NodeChunk;

// A stack for tree walks: the first entries live on the caller's stack;
// deeper trees (shapes are not bounded by the item count's logarithm)
// spill into a growable array. Push is false only when memory runs out.
template <class T> class WalkStack
{
  public:
    WalkStack() : m_count(0) {}
    bool Push(const T& v)
    {
        if (m_count < kInline)
            m_inline[m_count] = v;
        else if (!m_spill.SetAt(m_count - kInline, v))
            return false;
        ++m_count;
        return true;
    }
    bool Pop(T& v)
    {
        if (m_count == 0)
            return false;
        --m_count;
        v = m_count < kInline ? m_inline[m_count] : m_spill[m_count - kInline];
        if (m_count >= kInline)
            m_spill.SetSize(m_count - kInline);
        return true;
    }

  private:
    static const int kInline = 64;
    T m_inline[kInline];
    int m_count;
    XJOArray<T> m_spill;
};
} // namespace XJBBTreeImpl

// Centre and half size per axis, in float. A negative half size x marks the
// empty box, which contains nothing and widens no union.
class XJAABBBox
{
  public:
    float center[3];
    float halfSize[3];

    XJAABBBox() { SetEmpty(); }
    void SetEmpty()
    {
        center[0] = center[1] = center[2] = 0.0f;
        halfSize[0] = halfSize[1] = halfSize[2] = -1e30f;
    }
    bool IsEmpty() const { return halfSize[0] < 0.0f; }

    void SetFromBoundingBox(const XJBoundingBox& box);
    // Minimum and maximum only; the box's flag byte stays as it was.
    void GetBoundingBox(XJBoundingBox& box) const;
    // Union; an empty other box changes nothing. Inline: the build adds up
    // every leaf box once per tree level.
    void Add(const XJAABBBox& other)
    {
        if (other.IsEmpty())
            return;
        if (IsEmpty())
        {
            *this = other;
            return;
        }
        for (int a = 0; a < 3; ++a)
        {
            const float lo1 = center[a] - halfSize[a];
            const float lo2 = other.center[a] - other.halfSize[a];
            const float hi1 = center[a] + halfSize[a];
            const float hi2 = other.center[a] + other.halfSize[a];
            const float lo = lo1 < lo2 ? lo1 : lo2;
            const float hi = hi1 > hi2 ? hi1 : hi2;
            halfSize[a] = (hi - lo) * 0.5f;
            center[a] = lo + halfSize[a];
        }
    }
    // Points on a face count as inside; the empty box contains nothing.
    bool Contains(const XJVector& p) const
    {
        return !(center[0] - halfSize[0] > p.x || p.x > center[0] + halfSize[0] ||
                 center[1] - halfSize[1] > p.y || p.y > center[1] + halfSize[1] ||
                 center[2] - halfSize[2] > p.z || p.z > center[2] + halfSize[2]);
    }
    bool Overlaps(const XJAABBBox& other) const;
    // other lives in another frame; m maps that frame into this box's frame.
    // Only the six face axes are tested, so boxes separated only along an
    // edge-edge axis still count as overlapping.
    bool OverlapsTransformed(const XJAABBBox& other, const XJMatrix4& m) const;
    float GetMaxHalfSize() const;
    // 0 x, 1 y, 2 z: the longest side; ties go to z except hx = hy > hz.
    int GetSplitAxis() const;
};

class XJAABBTreeNode
{
  public:
    enum Kind : uint8_t
    {
        kPlain = 0,
        kLeaf = 1,
        kInternal = 2,
        kLeafGroup = 3
    };
    explicit XJAABBTreeNode(uint8_t kind = kPlain) : m_iKind(kind), m_bInChunk(false) {}
    virtual ~XJAABBTreeNode() {}
    XJAABBTreeNode(const XJAABBTreeNode&) = delete;
    XJAABBTreeNode& operator=(const XJAABBTreeNode&) = delete;

    uint8_t m_iKind;
    // Made by the build in the tree's node chunks and freed with them,
    // never deleted on its own.
    bool m_bInChunk;
    XJAABBBox m_box;
};

class XJAABBTreeNodeLeaf : public XJAABBTreeNode
{
  public:
    XJAABBTreeNodeLeaf() : XJAABBTreeNode(kLeaf), m_iIndex(-1) {}
    // The item's index in its source.
    int m_iIndex;
};

class XJAABBTreeNodeInternal : public XJAABBTreeNode
{
  public:
    XJAABBTreeNodeInternal() : XJAABBTreeNode(kInternal), m_pLeft(nullptr), m_pRight(nullptr) {}
    // Not owned here: the tree frees its nodes.
    XJAABBTreeNode* m_pLeft;
    XJAABBTreeNode* m_pRight;
};

class XJAABBTreeNodeLeafGroup : public XJAABBTreeNode
{
  public:
    XJAABBTreeNodeLeafGroup() : XJAABBTreeNode(kLeafGroup), m_pBoxes(nullptr), m_bOwnsBoxes(true) {}
    ~XJAABBTreeNodeLeafGroup() override
    {
        if (m_bOwnsBoxes)
            delete[] m_pBoxes;
    }
    // Indices of the leaves it replaces, ascending.
    XJIntArray m_aiIndices;
    // The boxes of those leaves, in the same order. A query tests these side
    // by side in memory before it reads an item's own data, which for a big
    // model lies scattered and costs a cache miss per node.
    XJAABBBox* m_pBoxes;
    // False when m_pBoxes lies in the tree's own box array (see
    // XJAABBTree::m_pGroupBoxes), which outlives the group.
    bool m_bOwnsBoxes;
};

class XJAABBFEMElementLeaf : public XJAABBTreeNodeLeaf
{
  public:
    XJAABBFEMElementLeaf() : m_pPart(nullptr) {}
    XJDataFEMPart* m_pPart; // not owned
};

// Leaf-pair lists of the tree-against-tree operations: entry i of one list
// and entry i of the other form a pair. Not owning.
typedef XJOArray<const XJAABBTreeNode*> XJAABBLeafList;

class XJAABBTree : public XJObject, public XJErrorBase
{
  public:
    XJAABBTree();
    ~XJAABBTree() override;
    XJAABBTree(const XJAABBTree&) = delete;
    XJAABBTree& operator=(const XJAABBTree&) = delete;

    virtual void Clear();
    // Allocates the leaf array, one leaf per item with its box and index,
    // and sets the number of leaves; false after raising an error.
    virtual bool CreateLeaves() = 0;
    // Bytes a node accounts for in size reports.
    virtual int GetNodeSize(const XJAABBTreeNode* node) const;
    virtual bool TestLeafLeaf(const XJAABBTreeNode* leaf, const XJAABBTreeNode* other,
                              const XJMatrix4& otherToThis, XJVectorArray* segments);
    virtual bool TestBoxLeaf(const XJAABBBox& box, const XJAABBTreeNode* leaf,
                             const XJMatrix4& leafToBox);
    // Replaces leaves first..last by one group; null when it cannot. Only
    // trees with leaf objects call it: a tree whose leaves are indices makes
    // its groups itself.
    virtual XJAABBTreeNode* CreateLeafGroup(int first, int last);

    bool BuildTree();
    int GetNumLeaves() const { return m_iNumLeaves; }
    const XJAABBTreeNode* GetRoot() const { return m_pRoot; }
    // Null for a grouped leaf, and for every leaf of a tree whose leaves are
    // indices (see AllocateBuildArrays).
    const XJAABBTreeNode* GetLeaf(int i) const { return m_ppLeaves ? m_ppLeaves[i] : nullptr; }
    bool GetUseLeafGroups() const { return m_bUseLeafGroups; }
    void SetUseLeafGroups(bool use) { m_bUseLeafGroups = use; }
    int GetLeafGroupLimit() const { return m_iLeafGroupLimit; }
    void SetLeafGroupLimit(int limit) { m_iLeafGroupLimit = limit; }

    bool GetBoundingBox(XJBoundingBox& box) const;
    void GetLeavesBoundingBox(XJAABBBox& box, int first, int last) const;
    // Appends every leaf and group whose box holds the point, depth first,
    // left before right; the list is not cleared. True when it has entries.
    bool FindNodesContaining(const XJVector& point, XJOArray<XJAABBTreeNode*>& nodes) const;

    int GetTreeSize() const;
    int GetSubtreeSize(const XJAABBTreeNode* node) const;
    XJString GetStatistics() const;

    void ResetTestCounters() { m_iNumLeafLeafTests = m_iNumBoxBoxTests = m_iNumBoxLeafTests = 0; }
    int GetNumLeafLeafTests() const { return m_iNumLeafLeafTests; }
    int GetNumBoxBoxTests() const { return m_iNumBoxBoxTests; }
    int GetNumBoxLeafTests() const { return m_iNumBoxLeafTests; }

    // -- Tree against tree (defined in XJOAABBPartTree.cpp) ------------------
    // This tree is A, other is B; each matrix places its tree's coordinates
    // in the world. The tests are A's virtual ones and read the leaves of
    // both trees, and only leaves and internal nodes are walked, so B must be
    // a tree A accepts (CanTraverseWith): otherwise, and with a singular
    // matrix, every operation is false and gives nothing. Tree A's counters
    // count the tests. The lists of IntersectLeaves and
    // ComputeIntersectionSegments must come from such a pair of trees.
    //
    // Accepted: a tree of the same class, neither built with leaf groups.
    virtual bool CanTraverseWith(const XJAABBTree& other) const;
    // True when any leaf pair passes; stops at the first.
    bool Intersects(const XJAABBTree& other, const XJMatrix4& matrix, const XJMatrix4& otherMatrix);
    // Appends every passing pair, in traversal order; true when any passed.
    bool FindIntersectingLeaves(const XJAABBTree& other, const XJMatrix4& matrix,
                                const XJMatrix4& otherMatrix, XJAABBLeafList& leaves,
                                XJAABBLeafList& otherLeaves);
    // The same by testing every leaf of A against every leaf of B, without
    // box tests; true when leaves has entries afterwards.
    bool FindIntersectingLeavesBruteForce(const XJAABBTree& other, const XJMatrix4& matrix,
                                          const XJMatrix4& otherMatrix, XJAABBLeafList& leaves,
                                          XJAABBLeafList& otherLeaves);
    // Appends the pair's segment ends (start, end) in world coordinates;
    // true when it did.
    bool IntersectLeaves(const XJAABBTreeNode* leaf, const XJAABBTreeNode* otherLeaf,
                         const XJMatrix4& matrix, const XJMatrix4& otherMatrix,
                         XJVectorArray& segments);
    // The segments of every listed pair; false without appending when the
    // lists differ in length. True when segments has points afterwards.
    bool ComputeIntersectionSegments(const XJAABBLeafList& leaves,
                                     const XJAABBLeafList& otherLeaves, const XJMatrix4& matrix,
                                     const XJMatrix4& otherMatrix, XJVectorArray& segments);
    // Whether the last build made any leaf group.
    bool HasLeafGroups() const { return m_bHasLeafGroups; }

  protected:
    // a of this tree, b of the other; bToA maps b's frame into a's, aToB
    // the reverse.
    bool IntersectsNodes(const XJAABBTreeNode* a, const XJAABBTreeNode* b, const XJMatrix4& bToA,
                         const XJMatrix4& aToB);
    bool CollectIntersectingNodes(const XJAABBTreeNode* a, const XJAABBTreeNode* b,
                                  const XJMatrix4& bToA, const XJMatrix4& aToB,
                                  XJAABBLeafList& leaves, XJAABBLeafList& otherLeaves);
    // Both of the above: without lists it stops at the first passing pair.
    bool WalkNodes(const XJAABBTreeNode* a, const XJAABBTreeNode* b, const XJMatrix4& bToA,
                   const XJMatrix4& aToB, XJAABBLeafList* leaves, XJAABBLeafList* otherLeaves);

    friend class XJBBTreeImpl::NodeCursor;

    // workers: whether subtrees may be freed on the workers; never from a
    // destructor, which may run while the program shuts down.
    void FreeNodes(bool workers = true);
    // Partitions leaves first..last about the node box's centre on its split
    // axis; returns the last index of the left side. sides[0] and sides[1]
    // get the boxes of the two sides, as GetLeavesBoundingBox makes them.
    // parallel: on the workers, moving every leaf where the serial
    // partition moves it.
    int SplitNode(const XJAABBTreeNodeInternal* node, int first, int last, XJAABBBox sides[2],
                  bool parallel = false);
    // The child for leaves first..last with their box: the leaf, a group,
    // or an internal node (also in *internal) that still has to be built.
    // False when it cannot be made.
    bool MakeChild(int first, int last, const XJAABBBox& box, XJBBTreeImpl::NodeCursor& cursor,
                   XJAABBTreeNode** child, XJAABBTreeNodeInternal** internal);
    bool BuildNode(XJAABBTreeNodeInternal* node, int first, int last,
                   XJBBTreeImpl::NodeCursor& cursor);
    bool BuildNodeParallel(XJAABBTreeNodeInternal* node, int first, int last,
                           XJBBTreeImpl::NodeCursor& cursor);
    // The group of build slots first..last made in the node chunks, for
    // trees whose leaves are indices (see m_piBuildIds).
    XJAABBTreeNode* MakeIndexGroup(int first, int last, const XJAABBBox& box,
                                   XJBBTreeImpl::NodeCursor& cursor);
    int SumLeafDepths(const XJAABBTreeNode* node, int depth, int& minDepth, int& maxDepth) const;
    // Calls visit(node) for every leaf and group holding the point, in
    // FindNodesContaining's order, until visit returns true.
    template <class Visit> bool VisitNodesContaining(const XJVector& point, Visit&& visit) const;
    // Allocates m_ppLeaves with n null entries; false (nothing kept) when
    // it cannot.
    bool AllocateLeafArray(int n);
    // For a CreateLeaves that makes no leaf objects: m_pBuildBoxes (storage
    // only) and m_piBuildIds for n leaves, which it then fills, leaving
    // m_ppLeaves null. False (nothing kept) when they cannot be allocated.
    bool AllocateBuildArrays(int n);
    // A chunk for node storage of at least bytes, kept until FreeNodes;
    // null when it cannot. Safe to call from several threads.
    void* NewNodeChunk(size_t bytes);
    void FreeNodeChunks();
    // n leaves of type Leaf in one allocation, freed with the tree (or as
    // soon as leaf groups have taken all of them) and never one by one;
    // null when it cannot. At most one block a build.
    template <class Leaf> Leaf* AllocateLeafBlock(int n);
    void FreeLeafBlock();

    XJAABBTreeNode** m_ppLeaves;
    // During a build only: leaf i's box beside m_ppLeaves[i], moved along
    // with it, so the partitions and unions read one array in order instead
    // of a leaf scattered in memory each. Null outside a build.
    XJAABBBox* m_pBuildBoxes;
    // During a build of a tree without leaf objects (m_ppLeaves null): the
    // item index of each build slot, moved along with its box. Null
    // otherwise.
    int* m_piBuildIds;
    // After such a build with groups: the build ids, kept, as the groups'
    // indices are slices of it, like their boxes of m_pGroupBoxes.
    int* m_piGroupIndices;
    // After a build with groups: the build boxes, kept, as the groups' boxes
    // are slices of it (a group's leaves lie side by side in it); freed
    // after the groups. Null otherwise.
    XJAABBBox* m_pGroupBoxes;
    // The leaves of AllocateLeafBlock, and how to free them; null when the
    // leaves were allocated one by one.
    XJAABBTreeNode* m_pLeafBlock;
    void (*m_pfnFreeLeafBlock)(XJAABBTreeNode*);
    // The chunks internal nodes (and a leafless tree's leaves and groups)
    // are made in: a build makes tens of thousands of nodes, and allocating
    // and freeing each cost about a tenth of it.
    std::atomic<XJBBTreeImpl::NodeChunk*> m_pNodeChunks;
    // Whether the tree may hold nodes made by CreateLeafGroup, which are
    // freed one by one.
    bool m_bHeapGroups;
    int m_iNumLeaves;
    XJAABBTreeNode* m_pRoot;
    bool m_bUseLeafGroups;
    bool m_bHasLeafGroups;
    int m_iLeafGroupLimit;
    int m_iNumLeafLeafTests;
    int m_iNumBoxBoxTests;
    int m_iNumBoxLeafTests;
};

// The elements of one FEM part; leaf groups on. Its leaves are element
// indices without leaf objects: the groups take nearly all of them, and a
// leaf that stands alone is made in the node chunks.
class XJAABBFEMPartElementsTree : public XJAABBTree
{
  public:
    XJAABBFEMPartElementsTree();
    ~XJAABBFEMPartElementsTree() override;

    // Not owned; build afterwards.
    void SetPart(const XJDataFEMPart* part) { m_pPart = part; }
    const XJDataFEMPart* GetPart() const { return m_pPart; }

    bool CreateLeaves() override;
    // True when a solid element of the part contains the point; the index
    // is written only then (when the pointer is not null). Of several, the
    // first in traversal order, within a group the smallest index.
    bool FindElement(const XJVector& point, int* element) const;

  private:
    const XJDataFEMPart* m_pPart;
};

// The elements of a list of FEM parts. Every leaf names its part, so this
// tree is always built without groups.
class XJAABBFEMElementsTree : public XJAABBTree
{
  public:
    XJAABBFEMElementsTree();
    ~XJAABBFEMElementsTree() override;

    void Clear() override;
    bool CreateLeaves() override;
    int GetNodeSize(const XJAABBTreeNode* node) const override;

    bool AddPart(XJDataFEMPart* part);
    int GetNumParts() const { return m_apParts.GetNumItems(); }
    bool FindElement(const XJVector& point, int* element, XJDataFEMPart** part) const;

  private:
    XJOArray<XJDataFEMPart*> m_apParts; // not owning
};

#endif
