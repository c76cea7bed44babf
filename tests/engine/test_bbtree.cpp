// Bounding-box trees: boxes, tree shapes, queries against brute force,
// serial and on several threads, and the element trees of FEM parts.
#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <atomic>
#include <functional>
#include <memory>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "XJOBBTree.h"
#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOGeometryMath.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include "common/corvex_alloc_probe.h"

#include "AABBBoxTree.h"

namespace test_bbtree
{

// The corners go in as minimum then maximum and are converted by SetFromBoundingBox, so the tests
// state boxes by their corners and never depend on how XJAABBBox stores them.
XJAABBBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    XJBoundingBox b;
    b.Set(x0, y0, z0, x1, y1, z1);
    XJAABBBox a;
    a.SetFromBoundingBox(b);
    return a;
}

using aabb_box_tree::BoxTree;

// A tree whose groups cannot be made.
class NoGroupTree : public BoxTree
{
  public:
    // Answers null for every group asked of it, which is how a failed group looks to the build. A
    // build that asks for no group is not affected, so the same tree can still succeed with groups
    // switched off.
    XJAABBTreeNode* CreateLeafGroup(int, int) override { return nullptr; }
};

// Scope guard for the engine's global multi-threading switch. The switch outlives a test, so the
// old value has to come back even when an ASSERT returns early; the destructor sees to that.
class MultiThreading
{
  public:
    // The initialiser reads the old setting before the body overwrites it. Reading it in the body
    // after the set would save the new value and restore nothing.
    explicit MultiThreading(bool on) : m_was(XJAPIGetMultiThreading())
    {
        XJAPISetMultiThreading(on);
    }
    ~MultiThreading() { XJAPISetMultiThreading(m_was); }

  private:
    bool m_was;
};

// Compares through the corners, with gtest's tolerance of four units in the last place, since
// turning a box back into corners may round.
void ExpectBox(const XJAABBBox& b, float x0, float y0, float z0, float x1, float y1, float z1)
{
    XJBoundingBox out;
    b.GetBoundingBox(out);
    EXPECT_FLOAT_EQ(out.min.x, x0);
    EXPECT_FLOAT_EQ(out.min.y, y0);
    EXPECT_FLOAT_EQ(out.min.z, z0);
    EXPECT_FLOAT_EQ(out.max.x, x1);
    EXPECT_FLOAT_EQ(out.max.y, y1);
    EXPECT_FLOAT_EQ(out.max.z, z1);
}

// Every terminal node (leaf or group) below a node, with the internal nodes
// checked on the way: two children, a box covering both.
void CollectTerminals(const XJAABBTreeNode* node, std::vector<const XJAABBTreeNode*>& out,
                      int& badInternal)
{
    // The node must not be null, as its kind is read at once. Anything that is not internal counts
    // as terminal, so leaves and groups arrive in the same list and IndicesOf tells them apart.
    if (node->m_iKind != XJAABBTreeNode::kInternal)
    {
        out.push_back(node);
        return;
    }
    const auto* in = static_cast<const XJAABBTreeNodeInternal*>(node);
    // A missing child is counted and ends the walk on this branch, because the lines below read
    // both children's boxes.
    if (!in->m_pLeft || !in->m_pRight)
    {
        ++badInternal;
        return;
    }
    // The union is made on a copy of the left child's box, so the tree under test is not changed
    // by the check.
    XJAABBBox u = in->m_pLeft->m_box;
    u.Add(in->m_pRight->m_box);
    XJBoundingBox a, b;
    u.GetBoundingBox(a);
    node->m_box.GetBoundingBox(b);
    // The tolerance grows with the box, since float error does too: a half size of 50 allows 1e-4
    // * 51 = 0.0051, a half size of 0.5 only 0.00015.
    const float tol = 1e-4f * (1.0f + node->m_box.GetMaxHalfSize());
    if (std::fabs(a.min.x - b.min.x) > tol || std::fabs(a.min.y - b.min.y) > tol ||
        std::fabs(a.min.z - b.min.z) > tol || std::fabs(a.max.x - b.max.x) > tol ||
        std::fabs(a.max.y - b.max.y) > tol || std::fabs(a.max.z - b.max.z) > tol)
        ++badInternal;
    // A wrong box does not stop the descent, so one bad node still leaves a full list of
    // terminals. Left goes before right, which gives the terminals in tree order.
    CollectTerminals(in->m_pLeft, out, badInternal);
    CollectTerminals(in->m_pRight, out, badInternal);
}

// Takes terminal nodes only: whatever is not a leaf is cast to a group, so an internal node must
// not be passed. A leaf gives one index, a group gives its indices in stored order, which callers
// compare as they stand.
std::vector<int> IndicesOf(const XJAABBTreeNode* node)
{
    if (node->m_iKind == XJAABBTreeNode::kLeaf)
        return {static_cast<const XJAABBTreeNodeLeaf*>(node)->m_iIndex};
    std::vector<int> out;
    const XJIntArray& a = static_cast<const XJAABBTreeNodeLeafGroup*>(node)->m_aiIndices;
    for (int i = 0; i < a.GetNumItems(); ++i)
        out.push_back(a[i]);
    return out;
}

// ---------------------------------------------------------------------------
TEST(AABBBox, SplitAxisContainsAndUnion)
{
    // Each row holds three half sizes and the axis expected. The later rows fix the ties: z wins
    // whenever it shares the largest size, and x wins over y, so 2 2 1 gives axis 0 while 2 2 2
    // gives axis 2.
    const struct
    {
        float hx, hy, hz;
        int axis;
    } cases[] = {{3, 2, 1, 0}, {1, 3, 2, 1}, {1, 2, 3, 2}, {2, 2, 1, 0},
                 {2, 2, 2, 2}, {2, 1, 2, 2}, {1, 2, 2, 2}, {2, 1, 1, 0}};
    for (const auto& c : cases)
    {
        // The far corner is twice the half size, so a row with hx = 3 makes a box from 0 to 6
        // whose half size reads 3 again.
        XJAABBBox b = Box(0, 0, 0, 2 * c.hx, 2 * c.hy, 2 * c.hz);
        EXPECT_EQ(b.GetSplitAxis(), c.axis) << c.hx << " " << c.hy << " " << c.hz;
        EXPECT_FLOAT_EQ(b.GetMaxHalfSize(), std::max(c.hx, std::max(c.hy, c.hz)));
    }

    // A reset box is exactly the empty box.
    XJBoundingBox reset;
    reset.Reset();
    XJAABBBox fromReset;
    fromReset.SetFromBoundingBox(reset);
    const XJAABBBox empty;
    // Compares bytes, not corners: a reset box must turn into the very representation of a
    // default-made box, not just into some other box that contains nothing.
    EXPECT_EQ(std::memcmp(&fromReset, &empty, sizeof(XJAABBBox)), 0);
    EXPECT_FALSE(fromReset.Contains(XJVector(0, 0, 0)));

    // The box is closed: points lying on its faces or corners, such as (0, 0, 0) and (0.5, 2, 3),
    // are inside, while 1.0001 along x is already out.
    const XJAABBBox unit = Box(0, 0, 0, 1, 2, 3);
    const struct
    {
        XJVector p;
        bool inside;
    } points[] = {{XJVector(1, 1, 1), true},          {XJVector(0, 0, 0), true},
                  {XJVector(0.5f, 2, 3), true},       {XJVector(1.0001f, 1, 1), false},
                  {XJVector(0.5f, -0.01f, 1), false}, {XJVector(0.5f, 1, 3.01f), false}};
    for (const auto& c : points)
        EXPECT_EQ(unit.Contains(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;

    // The empty box must change nothing in a union, whichever side it is on. If it counted as a
    // point or as an extent, each union that starts from an empty box would come out too large.
    XJAABBBox u = unit;
    u.Add(XJAABBBox());
    EXPECT_EQ(std::memcmp(&u, &unit, sizeof(XJAABBBox)), 0);
    XJAABBBox e;
    e.Add(unit);
    EXPECT_EQ(std::memcmp(&e, &unit, sizeof(XJAABBBox)), 0);
    // The two boxes do not touch in y (0..2 and 5..6), so the union must also cover the gap
    // between them and run from 0 to 6.
    u.Add(Box(-1, 5, 1, 0, 6, 2));
    ExpectBox(u, -1, 0, 0, 1, 6, 3);

    // Boxes that share just the corner (1, 2, 3) overlap, in keeping with the closed test for
    // points; a gap of 0.01 along x is enough to part them.
    EXPECT_TRUE(unit.Overlaps(Box(1, 2, 3, 4, 4, 4)));
    EXPECT_FALSE(unit.Overlaps(Box(1.01f, 0, 0, 4, 4, 4)));
}

TEST(AABBBox, OverlapsTransformedTestsFaceAxesOnly)
{
    const XJAABBBox a = Box(-1, -1, -1, 1, 1, 1);
    const XJAABBBox b = Box(-1, -1, -1, 1, 1, 1);
    XJMatrix4 m;
    m.SetIdentity();
    // Elements 12 to 14 hold the translation. Each box reaches 1 from its centre, so the two part
    // along x once the shift exceeds 2: 3.5 is apart, 1.9 is not.
    m.m[12] = 3.5f;
    EXPECT_FALSE(a.OverlapsTransformed(b, m)); // apart along x
    m.m[12] = 1.9f;
    EXPECT_TRUE(a.OverlapsTransformed(b, m));

    // b turned 45 degrees about z, then about x, its centre at
    // (-2.25, -2.5, 0.5): no face axis separates the two, but an axis
    // across an edge of each does.
    const float s = 0.70710678f;
    // Rows of r are written to 4 * j + i, so each column of the rotation lies together in memory.
    // The slots not written here keep their values from SetIdentity.
    const float r[3][3] = {{s, -s, 0}, {0.5f, 0.5f, -s}, {0.5f, 0.5f, s}};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            m.m[4 * j + i] = r[i][j];
    m.m[12] = -2.25f;
    m.m[13] = -2.5f;
    m.m[14] = 0.5f;
    // True therefore means that the boxes may overlap, not that they do. Along y the turned box
    // reaches 0.5 + 0.5 + 0.707 = 1.707 from its centre, which with the other's 1 makes 2.707,
    // more than the 2.5 between the centres.
    EXPECT_TRUE(a.OverlapsTransformed(b, m));
    // Further out along y the face axes separate it.
    m.m[13] = -3.5f;
    // Now the centres are 3.5 apart along y, beyond the reach of 2.707, so a face axis alone
    // settles it.
    EXPECT_FALSE(a.OverlapsTransformed(b, m));
}

// ---------------------------------------------------------------------------
TEST(AABBTree, ShapesOfSmallTrees)
{
    {
        BoxTree t;
        // Building with no leaves is a success that leaves no root, not an error. Callers must
        // therefore check the root as well as the result.
        ASSERT_TRUE(t.BuildTree());
        EXPECT_EQ(t.GetRoot(), nullptr);
        XJBoundingBox out;
        // The box is filled with values the tree could not produce, to show that a failed
        // GetBoundingBox leaves its output alone.
        out.Set(7, 7, 7, 8, 8, 8);
        EXPECT_FALSE(t.GetBoundingBox(out));
        EXPECT_EQ(out.min.x, 7.0f);
        XJOArray<XJAABBTreeNode*> found;
        EXPECT_FALSE(t.FindNodesContaining(XJVector(0, 0, 0), found));
        EXPECT_EQ(t.GetTreeSize(), 0);
        // No root: every depth reads 0.
        EXPECT_STREQ(~t.GetStatistics(), "Tree size: 0\nNum leaves: 0\n"
                                         "Tree height: Min: 0 - Max: 0 - Avg: 0 - Ideal: 0\n"
                                         "Bounding box: 0 0 0 -> 0 0 0");
    }
    {
        BoxTree t;
        t.boxes = {Box(0, 0, 0, 1, 1, 1)};
        ASSERT_TRUE(t.BuildTree());
        // With one box the leaf itself is the root and no internal node is made, so code that
        // casts the root to an internal node needs at least two leaves. The size is that of a
        // single leaf, 40.
        EXPECT_EQ(t.GetRoot(), t.GetLeaf(0));
        EXPECT_EQ(t.GetTreeSize(), 40);
    }
    {
        BoxTree t;
        // Groups are allowed here, yet two leaves still come out as two plain leaves under an
        // internal root.
        t.SetUseLeafGroups(true);
        t.boxes = {Box(0, 0, 0, 1, 1, 1), Box(2, 0, 0, 3, 1, 1)};
        ASSERT_TRUE(t.BuildTree());
        ASSERT_EQ(t.GetRoot()->m_iKind, XJAABBTreeNode::kInternal);
        const auto* root = static_cast<const XJAABBTreeNodeInternal*>(t.GetRoot());
        EXPECT_EQ(root->m_pLeft->m_iKind, XJAABBTreeNode::kLeaf);
        EXPECT_EQ(root->m_pRight->m_iKind, XJAABBTreeNode::kLeaf);
        // One internal node of 56 and two leaves of 40 make 136, the figure the statistics text
        // has to repeat.
        EXPECT_EQ(t.GetTreeSize(), 56 + 2 * 40);
        XJBoundingBox out;
        ASSERT_TRUE(t.GetBoundingBox(out));
        EXPECT_EQ(out.max.x, 3.0f);
        // Heights count nodes from the root down, so leaves directly under the root are at 2,
        // while the ideal for two leaves reads 1.
        EXPECT_STREQ(~t.GetStatistics(), "Tree size: 136\nNum leaves: 2\n"
                                         "Tree height: Min: 2 - Max: 2 - Avg: 2 - Ideal: 1\n"
                                         "Bounding box: 0 0 0 -> 3 1 1");
    }
    {
        // Equal centres: every leaf falls to one side, so the split is the
        // middle of the range.
        BoxTree t;
        // Box i runs from -1 - i to 1 + i in x, so all five have their centre at 0 and differ in
        // size alone. No split value can divide them.
        for (int i = 0; i < 5; ++i)
            t.boxes.push_back(Box(-1.0f - i, -1, -1, 1.0f + i, 1, 1));
        ASSERT_TRUE(t.BuildTree());
        std::vector<const XJAABBTreeNode*> terminals;
        int bad = 0;
        CollectTerminals(t.GetRoot(), terminals, bad);
        EXPECT_EQ(bad, 0);
        // A split that left one side empty would hand the same range down again without end.
        // Cutting the range 0..4 in the middle keeps both sides filled, three leaves and two.
        const auto* root = static_cast<const XJAABBTreeNodeInternal*>(t.GetRoot());
        ASSERT_EQ(root->m_pLeft->m_iKind, XJAABBTreeNode::kInternal);
        // Left 0..2, right 3..4.
        ASSERT_EQ(root->m_pRight->m_iKind, XJAABBTreeNode::kInternal);
        const auto* right = static_cast<const XJAABBTreeNodeInternal*>(root->m_pRight);
        EXPECT_EQ(right->m_pLeft->m_iKind, XJAABBTreeNode::kLeaf);
        EXPECT_EQ(right->m_pRight->m_iKind, XJAABBTreeNode::kLeaf);
    }
}

TEST(AABBTree, TwentyLeavesWithGroups)
{
    BoxTree t;
    t.SetUseLeafGroups(true);
    // Leaves in descending x so that the partition reorders them.
    for (int i = 0; i < 20; ++i)
    {
        // Box i covers 19 - i to 20 - i, so index 0 lies furthest right and the order along x is
        // the reverse of the index order.
        const float x = float(19 - i);
        t.boxes.push_back(Box(x, 0, 0, x + 1, 1, 1));
    }
    ASSERT_TRUE(t.BuildTree());
    EXPECT_EQ(t.GetNumLeaves(), 20);
    // Leaves taken into a group no longer exist on their own: their entries in the leaf array read
    // null, while GetNumLeaves still counts them.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(t.GetLeaf(i), nullptr) << i;
    const auto* root = static_cast<const XJAABBTreeNodeInternal*>(t.GetRoot());
    std::set<int> all;
    int total = 56;
    for (const XJAABBTreeNode* side : {root->m_pLeft, root->m_pRight})
    {
        ASSERT_EQ(side->m_iKind, XJAABBTreeNode::kLeafGroup);
        const std::vector<int> ix = IndicesOf(side);
        // Indices must rise strictly within a group, although the partition has shuffled them.
        // Being strict, the check also rules out a leaf held twice by one group.
        for (size_t k = 1; k < ix.size(); ++k)
            EXPECT_LT(ix[k - 1], ix[k]);
        all.insert(ix.begin(), ix.end());
        // A group counts 72 plus 4 for each index. Here that makes 56 + 2 * 72 + 20 * 4 = 280,
        // however the leaves are shared between the two groups.
        total += 72 + 4 * int(ix.size());
    }
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(t.GetTreeSize(), total);
    // The ideal of 5 fits twenty leaves, as four levels of halving reach only 16 and five reach
    // 32.
    EXPECT_NE(std::string(~t.GetStatistics()).find("Min: 2 - Max: 2 - Avg: 0 - Ideal: 5"),
              std::string::npos)
        << ~t.GetStatistics();
}

TEST(AABBTree, AGroupThatCannotBeMadeFailsTheBuild)
{
    NoGroupTree t;
    t.SetUseLeafGroups(true);
    for (int i = 0; i < 20; ++i)
        t.boxes.push_back(Box(float(i), 0, 0, float(i) + 1, 1, 1));
    // The failure has to travel from the group up to the result. The root stays null, so the query
    // below answers false although box 3 holds its point.
    EXPECT_FALSE(t.BuildTree());
    EXPECT_EQ(t.GetRoot(), nullptr);
    EXPECT_EQ(t.GetErrorCode(), 1002);
    XJOArray<XJAABBTreeNode*> found;
    EXPECT_FALSE(t.FindNodesContaining(XJVector(3.5f, 0.5f, 0.5f), found));
    // Without groups the same leaves build.
    t.SetUseLeafGroups(false);
    // The same object builds again after a failure, so a failed build must leave nothing behind
    // that disturbs the next one.
    EXPECT_TRUE(t.BuildTree());
}

TEST(AABBTree, AnyFailedAllocationInTheBuildLeavesNoTree)
{
    // Serial, so that the allocations come in one order; every one of them
    // failing in turn must give false, 1002 and no root, never a tree with a
    // hole. Past the last allocation the build succeeds.
    MultiThreading serial(false);
    bool succeeded = false;
    // n is the number of the allocation that fails. The bound of 400 only stops a build that never
    // gets through; in that case the loop ends with succeeded still false and the last check
    // reports it.
    for (long n = 1; n < 400 && !succeeded; ++n)
    {
        BoxTree t;
        t.SetUseLeafGroups(true);
        // Groups of at most four from forty boxes give a tree with many groups and internal nodes,
        // and so many different places for an allocation to fail.
        t.SetLeafGroupLimit(4);
        for (int i = 0; i < 40; ++i)
            t.boxes.push_back(Box(float(i), 0, 0, float(i) + 1, 1, 1));
        bool built;
        {
            // The probe lives in a block of its own and starts after the boxes are stored, so that
            // neither the vector's growth nor the allocations of the checks below are counted or
            // made to fail.
            corvex_test::AllocationProbe probe(n);
            // The test's own leaves are made with a throwing new.
            try
            {
                built = t.BuildTree();
            }
            catch (const std::bad_alloc&)
            {
                // The exception came from the test's leaves and not from the tree, so there is no
                // error code to check for this n. Leaving the iteration still destroys the
                // half-built tree.
                continue;
            }
        }
        if (built)
        {
            succeeded = true;
            break;
        }
        EXPECT_EQ(t.GetRoot(), nullptr) << n;
        EXPECT_EQ(t.GetErrorCode(), 1002) << n;
    }
    EXPECT_TRUE(succeeded);
}

TEST(AABBTree, AFailureInsideTheParallelBuildLeavesNoTree)
{
    // Enough leaves for the parallel build, whose bodies then meet groups
    // that cannot be made: the build answers false, whichever tasks failed.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0.0f, 100.0f);
    // With one thread the parallel build is still chosen, but its tasks run one after another;
    // with eight they can fail at the same time. Both must end the same way.
    for (int threads : {1, 8})
    {
        SCOPED_TRACE(threads);
        // Caps the threads TBB may use while the object lives. It is separate from the engine's
        // own switch, which the next line turns on.
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
        MultiThreading parallel(true);
        NoGroupTree t;
        t.SetUseLeafGroups(true);
        for (int i = 0; i < 3000; ++i)
        {
            const float x = pos(rng), y = pos(rng), z = pos(rng);
            t.boxes.push_back(Box(x, y, z, x + 1, y + 1, z + 1));
        }
        EXPECT_FALSE(t.BuildTree());
        EXPECT_EQ(t.GetRoot(), nullptr);
        EXPECT_EQ(t.GetErrorCode(), 1002);
        XJOArray<XJAABBTreeNode*> found;
        EXPECT_FALSE(t.FindNodesContaining(XJVector(50, 50, 50), found));
        // A size of 0 shows that the parts other tasks did complete are not still hanging on the
        // tree.
        EXPECT_EQ(t.GetTreeSize(), 0);
    }
}

// Groups that count themselves, to see a tree free every one it made.
std::atomic<int> g_liveGroups(0);
// The counter is atomic because groups are made and freed on several threads at once. The
// destructor overrides a virtual one, so deleting through a base pointer also counts down.
struct CountedGroup : public XJAABBTreeNodeLeafGroup
{
    CountedGroup() { ++g_liveGroups; }
    ~CountedGroup() override { --g_liveGroups; }
};
class CountedGroupTree : public BoxTree
{
  public:
    // Lets the base class make the group, then moves its contents into a counted one. Null from
    // either allocation ends as a null result, which the build treats as a failed group.
    XJAABBTreeNode* CreateLeafGroup(int first, int last) override
    {
        XJAABBTreeNode* made = XJAABBTree::CreateLeafGroup(first, last);
        auto* group = static_cast<XJAABBTreeNodeLeafGroup*>(made);
        // Nothing is counted when the base class made no group: group is then null too and must
        // not be read.
        CountedGroup* counted = made ? new (std::nothrow) CountedGroup() : nullptr;
        if (counted)
        {
            counted->m_box = group->m_box;
            for (int k = 0; k < group->m_aiIndices.GetNumItems(); ++k)
                counted->m_aiIndices.Add(group->m_aiIndices[k]);
            counted->m_pBoxes = group->m_pBoxes;
            // Whether the group owns its box array has to travel with the pointer. Without the
            // flag the new group could leak the array or free one that belongs elsewhere.
            counted->m_bOwnsBoxes = group->m_bOwnsBoxes;
            // The box array now belongs to the counted group. Clearing the pointer keeps the
            // delete below from freeing it; when no counted group was made, the pointer stays and
            // the array goes with the old group.
            group->m_pBoxes = nullptr;
        }
        delete made;
        return counted;
    }
};

TEST(AABBTree, ABigTreeIsFreedWholeOnTheWorkers)
{
    // Big enough for the workers to free the subtrees below the top levels,
    // and with groups at every depth of those levels' reach.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> pos(0.0f, 1000.0f);
    std::vector<XJAABBBox> boxes;
    // The boxes are made once, outside the loop over thread counts, so both rounds build and free
    // a tree of the same boxes.
    for (int i = 0; i < 40000; ++i)
    {
        const float x = pos(rng), y = pos(rng), z = pos(rng);
        boxes.push_back(Box(x, y, z, x + 1, y + 1, z + 1));
    }
    for (int threads : {1, 6})
    {
        SCOPED_TRACE(threads);
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
        MultiThreading mt(true);
        {
            CountedGroupTree t;
            t.SetUseLeafGroups(true);
            t.boxes = boxes;
            ASSERT_TRUE(t.BuildTree());
            // Built again: the first tree goes first.
            ASSERT_TRUE(t.BuildTree());
            std::vector<const XJAABBTreeNode*> terminals;
            int bad = 0;
            CollectTerminals(t.GetRoot(), terminals, bad);
            EXPECT_EQ(bad, 0);
            int groups = 0;
            // The comparison adds 1 for each group and 0 for each plain leaf.
            for (const XJAABBTreeNode* node : terminals)
                groups += node->m_iKind == XJAABBTreeNode::kLeafGroup;
            // Makes sure that there is a real number of groups to free; otherwise the equality on
            // the next line could hold with hardly anything in the tree.
            EXPECT_GT(groups, 1000);
            // Only the second build's groups may be alive. Had the rebuild kept groups of the
            // first tree, the live count would exceed the number found by the walk.
            EXPECT_EQ(g_liveGroups.load(), groups);
            t.Clear();
            // Read straight after Clear, so the workers must have finished freeing by the time
            // Clear returns.
            EXPECT_EQ(g_liveGroups.load(), 0);
            EXPECT_EQ(t.GetRoot(), nullptr);
            // Built once more so that the destructor, too, has a full tree to free. The check
            // after the block covers it.
            ASSERT_TRUE(t.BuildTree());
        }
        EXPECT_EQ(g_liveGroups.load(), 0);
    }
}

// The parameter is the number of threads TBB may use; the same test runs with one and with eight.
class AABBTreeThreads : public ::testing::TestWithParam<int>
{
};

TEST_P(AABBTreeThreads, RandomBoxesAgainstBruteForce)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, size_t(GetParam()));
    MultiThreading parallel(true);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(0.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.0f, 3.0f);
    for (bool groups : {false, true})
    {
        SCOPED_TRACE(groups);
        BoxTree t;
        t.SetUseLeafGroups(groups);
        for (int i = 0; i < 10000; ++i)
        {
            const float x = pos(rng), y = pos(rng), z = pos(rng);
            // C++ does not fix the order in which the arguments draw their sizes, so the boxes may
            // differ between compilers. That does no harm, as the expected answers are worked out
            // from the stored boxes.
            t.boxes.push_back(Box(x, y, z, x + size(rng), y + size(rng), z + size(rng)));
        }
        ASSERT_TRUE(t.BuildTree());
        std::vector<const XJAABBTreeNode*> terminals;
        int bad = 0;
        CollectTerminals(t.GetRoot(), terminals, bad);
        EXPECT_EQ(bad, 0);
        // Counts how often each index turns up in the terminals. A lost leaf shows as 0 and one
        // placed twice as 2, neither of which the box checks alone would reveal.
        std::vector<int> seen(10000, 0);
        for (const XJAABBTreeNode* node : terminals)
            for (int i : IndicesOf(node))
                ++seen[size_t(i)];
        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ(seen[size_t(i)], 1) << i;

        for (int q = 0; q < 2000; ++q)
        {
            const XJVector p(pos(rng), pos(rng), pos(rng));
            std::set<int> expect;
            // The reference answer: each box is tested directly, without the tree.
            for (int i = 0; i < 10000; ++i)
                if (t.boxes[size_t(i)].Contains(p))
                    expect.insert(i);
            XJOArray<XJAABBTreeNode*> found;
            const bool any = t.FindNodesContaining(p, found);
            EXPECT_EQ(any, found.GetNumItems() > 0);
            std::set<int> got;
            for (int k = 0; k < found.GetNumItems(); ++k)
            {
                ASSERT_TRUE(found[k]->m_box.Contains(p));
                // A group is returned for its common box, so some of its members may not hold the
                // point and are filtered out here. Without groups there is no filter, so a leaf
                // returned wrongly lands in got and fails the comparison.
                for (int i : IndicesOf(found[k]))
                    if (!groups || t.boxes[size_t(i)].Contains(p))
                        got.insert(i);
            }
            ASSERT_EQ(got, expect) << q;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, AABBTreeThreads, ::testing::Values(1, 8));

// ---------------------------------------------------------------------------
int GridNode(int n, int i, int j, int k)
{
    // Numbers the nodes with x running fastest, then y, then z, with n + 1 nodes to a side. For n
    // = 10 the node at (1, 2, 3) is (3 * 11 + 2) * 11 + 1 = 386.
    return (k * (n + 1) + j) * (n + 1) + i;
}

// An n x n x n block of unit cells of one type (hexahedra or quads on the
// cells' bottom faces), in a scrambled element order.
XJDataFEMPart* NewGridPart(int n, int type, float x0 = 0.0f)
{
    XJNodes* nodes = new XJNodes(false, false);
    // The nesting must match GridNode, with x innermost, because the elements below refer to nodes
    // by the number they get from their place in this sequence.
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                nodes->AddNode(XJVector(x0 + float(i), float(j), float(k)));
    XJDataFEMElements* e = new XJDataFEMElements();
    const int cells = n * n * n;
    for (int s = 0; s < cells; ++s)
    {
        // Steps through the cells with a stride of 7919, a prime, which visits each cell once as
        // long as the cell count is not a multiple of it. With n = 10, s = 1 gives cell 919, that
        // is i = 9, j = 1, k = 9. The product is taken in 64 bits so that larger grids do not
        // overflow.
        const int c = int((long long)s * 7919 % cells);
        const int i = c % n, j = (c / n) % n, k = c / (n * n);
        // The four corners of the bottom face in ring order, then the four above them in the same
        // order. A quad takes only as many entries as its type has nodes, so it gets the bottom
        // face.
        const int v[8] = {GridNode(n, i, j, k),
                          GridNode(n, i + 1, j, k),
                          GridNode(n, i + 1, j + 1, k),
                          GridNode(n, i, j + 1, k),
                          GridNode(n, i, j, k + 1),
                          GridNode(n, i + 1, j, k + 1),
                          GridNode(n, i + 1, j + 1, k + 1),
                          GridNode(n, i, j + 1, k + 1)};
        XJElement element;
        element.Set(type, v, XJElementTypeNumNodes(type), -1, -1);
        e->AddElement(element);
    }
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetElements(e);
    part->SetNodes(nodes);
    return part;
}

bool Contains(const XJDataFEMPart& part, int element, const XJVector& p)
{
    // The brute-force search and the checks of the tree's hits both use this one test, so they
    // cannot disagree over what counts as inside.
    return part.GetElements()->IsPointInElement(element, p, *part.GetNodes(), nullptr);
}

int BruteForce(const XJDataFEMPart& part, const XJVector& p)
{
    // Returns the lowest index whose element holds the point, or -1. On shared faces the tree may
    // rightly give another element, so callers compare indices only where a single element can
    // match.
    for (int i = 0; i < part.GetNumElements(); ++i)
        if (Contains(part, i, p))
            return i;
    return -1;
}

TEST(ElementTree, FindElementAgainstBruteForce)
{
    XJRef<XJDataFEMPart> part(NewGridPart(10, XJET_Hexahedron));
    std::mt19937 rng(99);
    // The block spans 0 to 10 and the points -1 to 11, so about (10 / 12)^3 = 58 percent fall
    // inside, some 1740 of 3000. That leaves both hits and misses to test, and plenty of room
    // above the 1000 hits asked for below.
    std::uniform_real_distribution<float> coord(-1.0f, 11.0f);
    std::vector<XJVector> points;
    for (int q = 0; q < 3000; ++q)
        points.push_back(XJVector(coord(rng), coord(rng), coord(rng)));
    // Shared faces, edges and nodes.
    for (float v = 0.0f; v <= 10.0f; v += 0.5f)
        points.push_back(XJVector(v, 5.0f, 5.5f));

    for (bool parallel : {false, true})
    {
        SCOPED_TRACE(parallel);
        MultiThreading mt(parallel);
        XJAABBFEMPartElementsTree tree;
        tree.SetPart(part.Get());
        ASSERT_TRUE(tree.BuildTree());
        EXPECT_EQ(tree.GetNumLeaves(), 1000);
        int hits = 0;
        for (const XJVector& p : points)
        {
            const int expect = BruteForce(*part, p);
            // The starting value is neither a real index nor the usual -1, so a miss that writes
            // to the output is noticed.
            int element = -7;
            const bool found = tree.FindElement(p, &element);
            ASSERT_EQ(found, expect >= 0) << p.x << " " << p.y << " " << p.z;
            if (!found)
            {
                EXPECT_EQ(element, -7);
                continue;
            }
            ++hits;
            // On a shared face any of the elements holding it will do.
            ASSERT_TRUE(Contains(*part, element, p));
            // The output pointer is optional: with null the call just answers whether there is an
            // element.
            EXPECT_TRUE(tree.FindElement(p, nullptr));
        }
        EXPECT_GT(hits, 1000);
    }
}

TEST(ElementTree, QueriesFromEightThreadsAgree)
{
    XJRef<XJDataFEMPart> part(NewGridPart(10, XJET_Hexahedron));
    XJAABBFEMPartElementsTree tree;
    tree.SetPart(part.Get());
    ASSERT_TRUE(tree.BuildTree());
    std::vector<XJVector> points;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(0.0f, 10.0f);
    for (int q = 0; q < 4000; ++q)
        points.push_back(XJVector(coord(rng), coord(rng), coord(rng)));
    // Misses stay at -1, since FindElement leaves its output alone when it finds nothing. The
    // threads start from -1 too, so misses compare equal as well as hits.
    std::vector<int> serial(points.size(), -1);
    for (size_t q = 0; q < points.size(); ++q)
        tree.FindElement(points[q], &serial[q]);
    std::atomic<int> mismatches(0);
    std::vector<std::thread> threads;
    // All eight threads run the full list of queries on one shared tree without a lock, so a query
    // that kept its state in the tree would show up as a mismatch. They hold references to locals,
    // which is why they are joined before the test ends.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]()
            {
                for (size_t q = 0; q < points.size(); ++q)
                {
                    int element = -1;
                    tree.FindElement(points[q], &element);
                    if (element != serial[q])
                        ++mismatches;
                }
            });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(ElementTree, ShellsAndEmptyPartsFindNothing)
{
    // The points lie right on the quads, one in the middle of a cell and one at a shared node, so
    // their boxes do contain them. The element test must still turn them down, as a shell encloses
    // no volume.
    XJRef<XJDataFEMPart> shells(NewGridPart(3, XJET_Quad));
    XJAABBFEMPartElementsTree tree;
    tree.SetPart(shells.Get());
    ASSERT_TRUE(tree.BuildTree());
    int element = -3;
    EXPECT_FALSE(tree.FindElement(XJVector(0.5f, 0.5f, 0.0f), &element));
    EXPECT_FALSE(tree.FindElement(XJVector(1.0f, 1.0f, 0.0f), &element));
    EXPECT_EQ(element, -3);

    XJRef<XJDataFEMPart> empty(new XJDataFEMPart());
    // The tree is reused with another part. The second build has to drop the quads' tree, and with
    // no elements it succeeds without a root.
    tree.SetPart(empty.Get());
    ASSERT_TRUE(tree.BuildTree());
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_FALSE(tree.FindElement(XJVector(0.5f, 0.5f, 0.5f), &element));
}

TEST(ElementTree, AnElementWithoutValidNodesIsNeverFound)
{
    XJRef<XJDataFEMPart> part(NewGridPart(1, XJET_Hexahedron));
    XJElement bad;
    // A single cell has the nodes 0 to 7, so 99 is out of range. The other seven nodes are good,
    // which makes the element almost usable.
    const int far[8] = {0, 1, 2, 3, 4, 5, 6, 99};
    bad.Set(XJET_Hexahedron, far, 8, -1, -1);
    part->GetElements()->AddElement(bad);
    XJAABBFEMPartElementsTree tree;
    tree.SetPart(part.Get());
    ASSERT_TRUE(tree.BuildTree());
    // The bad element still gets its leaf, so leaf indices stay in step with element indices.
    EXPECT_EQ(tree.GetNumLeaves(), 2);
    // The bad element's leaf sits in the group with the empty box: the
    // root box is the good cube's.
    XJBoundingBox box;
    ASSERT_TRUE(tree.GetBoundingBox(box));
    EXPECT_EQ(box.max.x, 1.0f);
    int element = -1;
    EXPECT_TRUE(tree.FindElement(XJVector(0.5f, 0.5f, 0.5f), &element));
    EXPECT_EQ(element, 0);
}

TEST(ElementTree, LeavesThatCannotBeAllocatedFailTheBuild)
{
    // The leaves are made in one block: the first allocation is the leaf
    // array, the second the block, both on the calling thread, so in
    // parallel too.
    XJRef<XJDataFEMPart> part(NewGridPart(4, XJET_Hexahedron));
    // One way for the leaves to fail: which tree builds, which allocation fails, and the function
    // name expected in the error.
    struct Case
    {
        bool multiPart;
        long failAt;
        const char* function;
    };
    const Case cases[] = {
        {false, 1, "XJAABBFEMPartElementsTree::CreateLeaves"},
        {false, 2, "XJAABBFEMPartElementsTree::CreateLeaves"},
        {true, 1, "XJAABBFEMElementsTree::CreateLeaves"},
        {true, 2, "XJAABBFEMElementsTree::CreateLeaves"},
    };
    for (bool parallel : {false, true})
    {
        MultiThreading mt(parallel);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(parallel ? "parallel " : "serial ") + c.function + " " +
                         std::to_string(c.failAt));
            XJAABBFEMPartElementsTree partTree;
            XJAABBFEMElementsTree multiTree;
            partTree.SetPart(part.Get());
            // The parts are attached before the probe starts, so an allocation made by AddPart
            // does not shift the count.
            ASSERT_TRUE(multiTree.AddPart(part.Get()));
            // The cast gives both branches of the conditional the base type. Two different tree
            // classes would have no common type otherwise.
            XJAABBTree& tree = c.multiPart ? static_cast<XJAABBTree&>(multiTree) : partTree;
            bool built;
            {
                corvex_test::AllocationProbe probe(c.failAt);
                built = tree.BuildTree();
            }
            EXPECT_FALSE(built);
            EXPECT_EQ(tree.GetRoot(), nullptr);
            // The leaf count must be back at 0. A count left over with no leaf array behind it
            // would send later code through entries that do not exist.
            EXPECT_EQ(tree.GetNumLeaves(), 0);
            XJError error;
            ASSERT_TRUE(tree.GetError(error));
            EXPECT_EQ(error.GetCode(), 1002);
            EXPECT_STREQ(~error.GetFile(), "XJOBBTree");
            EXPECT_STREQ(~error.GetFunction(), c.function);
            // Nothing half made stays in the way of the next build.
            EXPECT_TRUE(tree.BuildTree());
            // Four cells to a side make 64 elements, so the second build has the full set of
            // leaves again.
            EXPECT_EQ(tree.GetNumLeaves(), 64);
        }
    }
}

// Both trees walked side by side: the same kinds, the same boxes to the
// last bit, the same leaves and groups. Empty when they are the same.
std::string TreeDifference(const XJAABBTreeNode* a, const XJAABBTreeNode* b)
{
    // Uses its own stack instead of recursion, so that an unbalanced tree cannot exhaust the call
    // stack.
    std::vector<std::pair<const XJAABBTreeNode*, const XJAABBTreeNode*>> pending{{a, b}};
    int visited = 0;
    while (!pending.empty())
    {
        // The pair is copied, not bound by reference, because the next line removes it from the
        // vector.
        const auto [x, y] = pending.back();
        pending.pop_back();
        const std::string at = "node " + std::to_string(visited++);
        // Two missing nodes count as equal and end this branch; only a node missing on one side is
        // a difference.
        if (!x || !y)
        {
            if (x != y)
                return at + ": one side missing";
            continue;
        }
        if (x->m_iKind != y->m_iKind)
            return at + ": kinds differ";
        // A comparison by bytes is stricter than one by value: even 0 against -0 counts as
        // different, as does a union whose last bit depends on the order in which it was made.
        if (std::memcmp(&x->m_box, &y->m_box, sizeof(XJAABBBox)) != 0)
            return at + ": boxes differ";
        if (x->m_iKind == XJAABBTreeNode::kInternal)
        {
            const auto* ix = static_cast<const XJAABBTreeNodeInternal*>(x);
            const auto* iy = static_cast<const XJAABBTreeNodeInternal*>(y);
            // The right pair goes on the stack first so that the left one comes off first. The
            // node numbers in the messages therefore count from the root, left before right.
            pending.push_back({ix->m_pRight, iy->m_pRight});
            pending.push_back({ix->m_pLeft, iy->m_pLeft});
        }
        else if (IndicesOf(x) != IndicesOf(y))
            return at + ": leaves differ";
        else if (x->m_iKind == XJAABBTreeNode::kLeafGroup)
        {
            const auto* gx = static_cast<const XJAABBTreeNodeLeafGroup*>(x);
            const auto* gy = static_cast<const XJAABBTreeNodeLeafGroup*>(y);
            // The index lists were found equal just above, so one count serves for both groups'
            // box arrays.
            const size_t n = size_t(gx->m_aiIndices.GetNumItems());
            if (std::memcmp(gx->m_pBoxes, gy->m_pBoxes, n * sizeof(XJAABBBox)) != 0)
                return at + ": group boxes differ";
        }
    }
    return std::string();
}

// BoxTree's boxes as a tree without leaf objects, whose leaves are the
// build slots, as the part element tree's are.
class SlotBoxTree : public XJAABBTree
{
  public:
    std::vector<XJAABBBox> boxes;
    // Fills the build slots with a box and an index each, and makes no leaf objects. The base
    // class allocates the slots; with no boxes it is a success without arrays.
    bool CreateLeaves() override
    {
        const int n = int(boxes.size());
        if (n == 0)
            return true;
        if (!AllocateBuildArrays(n))
            return SetAllocError(XJ_ERROR_LOCATION("SlotBoxTree::CreateLeaves"));
        // Set only once the arrays exist, so a failed allocation does not leave a count without
        // slots behind it.
        m_iNumLeaves = n;
        for (int i = 0; i < n; ++i)
        {
            // Constructs the box in its slot by placement new, so the slot need not hold a live
            // object beforehand.
            new (m_pBuildBoxes + i) XJAABBBox(boxes[size_t(i)]);
            m_piBuildIds[i] = i;
        }
        return true;
    }
};

// The leaf array after a build, as indices (-1 for a grouped leaf).
std::vector<int> LeafOrder(const XJAABBTree& t)
{
    // The position in the result is the slot and the value the leaf's own index, so two builds
    // give equal lists only if the partition moved each leaf to the same slot.
    std::vector<int> order;
    for (int i = 0; i < t.GetNumLeaves(); ++i)
    {
        const XJAABBTreeNode* leaf = t.GetLeaf(i);
        order.push_back(leaf ? static_cast<const XJAABBTreeNodeLeaf*>(leaf)->m_iIndex : -1);
    }
    return order;
}

TEST(AABBTree, PartitionsOnTheWorkersMoveEveryLeafAsTheSerialOne)
{
    // Enough leaves for the top levels to be partitioned on the workers,
    // which must leave every leaf in the slot the serial partition leaves
    // it: the shape below a split with all centres on one side, and which
    // leaves a group holds, hang on that order. Centres on a lattice of 0..8
    // meet the split value (4 first) exactly; equal centres put every leaf
    // on one side.
    const int n = 150000;
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> cell(0, 8);
    std::uniform_real_distribution<float> pos(0.0f, 1000.0f);
    std::uniform_real_distribution<float> size(0.0f, 2.0f);
    struct Case
    {
        const char* name;
        std::function<XJAABBBox()> next;
    };
    const Case cases[] = {
        {"random", [&] { const float x = pos(rng), y = pos(rng), z = pos(rng), h = size(rng);
                         return Box(x, y, z, x + h, y + h, z + h); }},
        {"lattice", [&] { const float x = float(cell(rng)), y = float(cell(rng)), z = float(cell(rng));
                          // The corners lie 1 to either side of whole numbers, so the centres are
                          // exact in float and many leaves share one. That is what makes a centre
                          // equal to the split value common.
                          return Box(x - 1, y - 1, z - 1, x + 1, y + 1, z + 1); }},
        {"one centre", [&] { const float h = size(rng) + 0.1f;
                             // Adding 0.1 keeps the boxes from shrinking to a point. They share
                             // the centre 5 and differ in size.
                             return Box(5 - h, 5 - h, 5 - h, 5 + h, 5 + h, 5 + h); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drawn once for each case and then copied into the trees, so the serial and the parallel
        // build start from identical input. Drawing again would advance the generator and give
        // other boxes.
        std::vector<XJAABBBox> boxes;
        for (int i = 0; i < n; ++i)
            boxes.push_back(c.next());
        for (int kind = 0; kind < 3; ++kind)
        {
            SCOPED_TRACE(kind == 0 ? "leaves" : (kind == 1 ? "leaves, groups" : "slots, groups"));
            // The return type is spelled out because the two returns give pointers to different
            // classes, which the lambda could not deduce as one type.
            auto make = [&]() -> std::unique_ptr<XJAABBTree>
            {
                if (kind == 2)
                {
                    auto t = std::make_unique<SlotBoxTree>();
                    t->boxes = boxes;
                    t->SetUseLeafGroups(true);
                    return t;
                }
                auto t = std::make_unique<BoxTree>();
                t->boxes = boxes;
                t->SetUseLeafGroups(kind == 1);
                return t;
            };
            std::unique_ptr<XJAABBTree> serial = make();
            {
                // The serial setting is confined to this block, so that it is undone before the
                // parallel one is put in place.
                MultiThreading mt(false);
                ASSERT_TRUE(serial->BuildTree());
            }
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 6);
            MultiThreading mt(true);
            // Run twice, since the workers may share out the tasks differently each time and the
            // result must not depend on that.
            for (int run = 0; run < 2; ++run)
            {
                SCOPED_TRACE(run);
                std::unique_ptr<XJAABBTree> parallel = make();
                ASSERT_TRUE(parallel->BuildTree());
                EXPECT_EQ(TreeDifference(serial->GetRoot(), parallel->GetRoot()), "");
                // Compares the slots as well as the trees, which catches leaves left in another
                // order even where the finished tree looks the same.
                EXPECT_EQ(LeafOrder(*serial), LeafOrder(*parallel));
                // Confirms that the two cases with groups did make some, so that the comparison
                // above really covered them.
                EXPECT_EQ(serial->HasLeafGroups(), kind != 0);
            }
        }
    }
}

TEST(AABBTree, AnyFailedAllocationInABuildWithoutLeafObjectsLeavesNoTree)
{
    // As for a tree with leaf objects: the build arrays, the node chunks and
    // a big group's sort space failing in turn. A group limit above the
    // sort's room on the stack, and few leaves a chunk, so each is met.
    MultiThreading serial(false);
    // The limit of 4 splits 150 leaves into many small nodes. The limit of 100 still needs a split
    // at the root, but then allows groups far larger than the first limit does.
    for (int limit : {4, 100})
    {
        SCOPED_TRACE(limit);
        bool succeeded = false;
        int failures = 0;
        for (long n = 1; n < 400 && !succeeded; ++n)
        {
            SlotBoxTree t;
            t.SetUseLeafGroups(true);
            t.SetLeafGroupLimit(limit);
            for (int i = 0; i < 150; ++i)
                t.boxes.push_back(Box(float(i), 0, 0, float(i) + 1, 1, 1));
            bool built;
            {
                corvex_test::AllocationProbe probe(n);
                // There is no try here, unlike in the test with leaf objects: this tree makes its
                // leaves without a throwing new, so an exception escaping from the build would
                // itself fail the test.
                built = t.BuildTree();
            }
            if (built)
            {
                succeeded = true;
                // The tree is whole: every leaf in exactly one group or leaf.
                std::vector<const XJAABBTreeNode*> terminals;
                int bad = 0;
                CollectTerminals(t.GetRoot(), terminals, bad);
                EXPECT_EQ(bad, 0);
                std::set<int> all;
                for (const XJAABBTreeNode* node : terminals)
                {
                    const std::vector<int> ix = IndicesOf(node);
                    all.insert(ix.begin(), ix.end());
                }
                EXPECT_EQ(all.size(), size_t(150));
                break;
            }
            // Each n up to the first success is one allocation that was met and reported, so this
            // count is also the number of allocations the build makes.
            ++failures;
            EXPECT_EQ(t.GetRoot(), nullptr) << n;
            EXPECT_EQ(t.GetErrorCode(), 1002) << n;
        }
        EXPECT_TRUE(succeeded);
        // The two build arrays and at least one chunk.
        EXPECT_GE(failures, 3);
    }
}

TEST(ElementTree, OneThreadAndSixBuildTheSameTreeAndFindTheSameElements)
{
    // Nodes moved off the grid, so that box corners and centres take
    // arbitrary values whose last bits a union made in another order would
    // change; enough elements for the workers to split the build.
    const int n = 16;
    XJRef<XJDataFEMPart> part(NewGridPart(n, XJET_Hexahedron));
    std::mt19937 rng(4711);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    // Writes straight into the part's coordinates. This has to happen before any tree is built,
    // because the leaf boxes are taken from the nodes at build time.
    XJVector* xyz = part->GetNodes()->GetCoordinates();
    // A shift of at most 0.3 each way leaves neighbours, which start 1 apart, at least 0.4 apart
    // along their edge, so the cells do not turn inside out along it.
    for (int i = 0; i < part->GetNodes()->GetNumNodes(); ++i)
        xyz[i] = XJVector(xyz[i].x + jitter(rng), xyz[i].y + jitter(rng), xyz[i].z + jitter(rng));

    // Random points, then every node and every edge middle: corners and
    // edges shared by up to eight elements, where the tree's order picks one.
    std::vector<XJVector> points;
    std::uniform_real_distribution<float> coord(-1.0f, float(n) + 1.0f);
    const int randomPoints = 1500;
    for (int q = 0; q < randomPoints; ++q)
        points.push_back(XJVector(coord(rng), coord(rng), coord(rng)));
    // These points use the moved coordinates, so they lie on the real corners and edges. With 4096
    // elements and three points each, plus the 1500 random ones, there are 13788 queries.
    const XJDataFEMElements* elements = part->GetElements();
    for (int e = 0; e < elements->GetNumElements(); ++e)
    {
        const int* v = elements->GetElementNodes(e);
        points.push_back(xyz[v[0]]);
        // Corner 1 is the neighbour along x and corner 3 the one along y, so these are the middles
        // of two of the element's bottom edges.
        points.push_back((xyz[v[0]] + xyz[v[1]]) * 0.5f);
        points.push_back((xyz[v[0]] + xyz[v[3]]) * 0.5f);
    }

    auto find = [&](const XJAABBFEMPartElementsTree& tree)
    {
        std::vector<int> found(points.size(), -1);
        for (size_t q = 0; q < points.size(); ++q)
            tree.FindElement(points[q], &found[q]);
        return found;
    };
    XJAABBFEMPartElementsTree serial;
    serial.SetPart(part.Get());
    {
        MultiThreading mt(false);
        ASSERT_TRUE(serial.BuildTree());
    }
    const std::vector<int> expected = find(serial);
    int hits = 0;
    // The serial answers are checked on their own before they serve as the reference. A hit must
    // hold its point; a miss is checked by brute force only for the random points, which come
    // first in the list.
    for (size_t q = 0; q < points.size(); ++q)
    {
        if (expected[q] >= 0)
        {
            ++hits;
            ASSERT_TRUE(Contains(*part, expected[q], points[q])) << q;
        }
        else if (q < size_t(randomPoints))
        {
            ASSERT_EQ(BruteForce(*part, points[q]), -1) << q;
        }
    }
    EXPECT_GT(hits, int(points.size()) / 2);

    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 6);
    MultiThreading mt(true);
    // The workers share the build out differently from run to run.
    for (int run = 0; run < 4; ++run)
    {
        SCOPED_TRACE(run);
        XJAABBFEMPartElementsTree parallel;
        parallel.SetPart(part.Get());
        ASSERT_TRUE(parallel.BuildTree());
        // Identical trees should give identical answers. The queries are still compared, and by
        // index, so a shared corner must yield the same element and not just one that touches it.
        EXPECT_EQ(TreeDifference(serial.GetRoot(), parallel.GetRoot()), "");
        const std::vector<int> found = find(parallel);
        int differ = 0;
        for (size_t q = 0; q < points.size(); ++q)
            differ += found[q] != expected[q];
        EXPECT_EQ(differ, 0);
    }
}

TEST(ElementTree, PartTreeThroughThePart)
{
    XJRef<XJDataFEMPart> part(NewGridPart(4, XJET_Hexahedron));
    ASSERT_TRUE(part->CreateSearchTree(false));
    // The part keeps the tree and hands out a pointer to it, so the test does not delete it and
    // uses it only while the part is alive.
    const XJAABBFEMPartElementsTree* tree = part->GetSearchTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->GetUseLeafGroups());
    // The class-name tag keeps 15 characters.
    EXPECT_STREQ(tree->GetClassName(), "XJAABBFEMPartEl");
    int element = -1;
    ASSERT_TRUE(tree->FindElement(XJVector(2.5f, 1.5f, 3.5f), &element));
    // The point is the middle of a cell, where one element alone can match, so the indices may be
    // compared directly. The grid's element order is scrambled, so the index is looked up and not
    // written down.
    EXPECT_EQ(element, BruteForce(*part, XJVector(2.5f, 1.5f, 3.5f)));
}

// count hexahedra in a row along x from x0.
XJDataFEMPart* NewRowPart(int count, float x0)
{
    XJNodes* nodes = new XJNodes(false, false);
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= count; ++i)
                nodes->AddNode(XJVector(x0 + float(i), float(j), float(k)));
    XJDataFEMElements* e = new XJDataFEMElements();
    // The nodes form four lines along x of w nodes each, starting at 0, w, 2w and 3w. With count =
    // 3, w is 4 and element 1 takes the nodes 1, 2, 6, 5, 9, 10, 14, 13. Element i spans x0 + i to
    // x0 + i + 1, in plain order.
    const int w = count + 1;
    for (int i = 0; i < count; ++i)
    {
        const int v[8] = {i,         i + 1,         w + i + 1,     w + i,
                          2 * w + i, 2 * w + i + 1, 3 * w + i + 1, 3 * w + i};
        XJElement element;
        element.Set(XJET_Hexahedron, v, 8, -1, -1);
        e->AddElement(element);
    }
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetElements(e);
    part->SetNodes(nodes);
    return part;
}

TEST(ElementTree, MultiPartTree)
{
    // The rows cover x from 0 to 3 and from 10 to 15, leaving a gap between them for the query
    // that must miss.
    XJRef<XJDataFEMPart> first(NewRowPart(3, 0.0f));
    XJRef<XJDataFEMPart> second(NewRowPart(5, 10.0f));
    for (bool parallel : {false, true})
    {
        SCOPED_TRACE(parallel);
        MultiThreading mt(parallel);
        XJAABBFEMElementsTree tree;
        ASSERT_TRUE(tree.AddPart(first.Get()));
        ASSERT_TRUE(tree.AddPart(second.Get()));
        tree.SetUseLeafGroups(true); // refused by this tree
        ASSERT_TRUE(tree.BuildTree());
        ASSERT_EQ(tree.GetNumLeaves(), 8);
        // The partition reorders the leaf array: find the second part's
        // leaves by their part.
        std::set<int> secondIndices;
        int leaves = 0;
        std::vector<const XJAABBTreeNode*> terminals;
        int bad = 0;
        CollectTerminals(tree.GetRoot(), terminals, bad);
        for (const XJAABBTreeNode* node : terminals)
        {
            ASSERT_EQ(node->m_iKind, XJAABBTreeNode::kLeaf);
            // An element index is unique only within its part, so this tree's leaves also carry
            // the part. The cast relies on the terminals being plain leaves, which the line above
            // asserts.
            const auto* leaf = static_cast<const XJAABBFEMElementLeaf*>(node);
            ++leaves;
            if (leaf->m_pPart == second.Get())
                secondIndices.insert(leaf->m_iIndex);
        }
        EXPECT_EQ(leaves, 8);
        EXPECT_EQ(secondIndices, (std::set<int>{0, 1, 2, 3, 4}));
        // Eight leaves need seven internal nodes, so 384 + 392 = 776. A leaf counts 48 here
        // instead of 40.
        EXPECT_EQ(tree.GetTreeSize(), 8 * 48 + 7 * 56);

        int element = -1;
        XJDataFEMPart* where = nullptr;
        // 12.5 lies in the third cell of the row that starts at 10, hence element 2 of the second
        // part.
        ASSERT_TRUE(tree.FindElement(XJVector(12.5f, 0.5f, 0.5f), &element, &where));
        EXPECT_EQ(element, 2);
        EXPECT_EQ(where, second.Get());
        ASSERT_TRUE(tree.FindElement(XJVector(1.5f, 0.5f, 0.5f), &element, nullptr));
        EXPECT_EQ(element, 1);
        EXPECT_TRUE(tree.FindElement(XJVector(14.5f, 0.5f, 0.5f), nullptr, nullptr));
        element = -9;
        // A miss must leave both outputs alone. The part pointer still holds the answer of the
        // first query, as the calls in between were given null for it.
        EXPECT_FALSE(tree.FindElement(XJVector(7.0f, 0.5f, 0.5f), &element, &where));
        EXPECT_EQ(element, -9);
        EXPECT_EQ(where, second.Get());

        tree.Clear();
        // Clear forgets the parts as well as the nodes, so parts must be added again before
        // another build.
        EXPECT_EQ(tree.GetNumParts(), 0);
        EXPECT_EQ(tree.GetRoot(), nullptr);
    }
}

TEST(ElementTree, MultiPartLeafArrayBeforeTheBuildPartitions)
{
    // The leaf array as the leaves are made: the parts in list order, each
    // part's elements in order.
    class Peek : public XJAABBFEMElementsTree
    {
      public:
        // Opens the leaf array to the test, where the leaves can be read by slot.
        const XJAABBTreeNode* Entry(int i) const { return m_ppLeaves[i]; }
    };
    XJRef<XJDataFEMPart> a(NewRowPart(3, 0.0f));
    XJRef<XJDataFEMPart> b(NewRowPart(5, 10.0f));
    Peek tree;
    tree.AddPart(a.Get());
    tree.AddPart(b.Get());
    // Called directly and not through BuildTree, so that no partition has moved the leaves yet.
    ASSERT_TRUE(tree.CreateLeaves());
    ASSERT_EQ(tree.GetNumLeaves(), 8);
    for (int i = 0; i < 8; ++i)
    {
        const auto* leaf = static_cast<const XJAABBFEMElementLeaf*>(tree.Entry(i));
        EXPECT_EQ(leaf->m_pPart, i < 3 ? a.Get() : b.Get()) << i;
        // The first three slots belong to the first part. The index starts again at 0 for the
        // second, so slot 5 is its element 5 - 3 = 2.
        EXPECT_EQ(leaf->m_iIndex, i < 3 ? i : i - 3) << i;
    }
    // Element 2 of the second part spans x 12..13.
    XJBoundingBox box;
    tree.Entry(5)->m_box.GetBoundingBox(box);
    EXPECT_EQ(box.min.x, 12.0f);
    EXPECT_EQ(box.max.x, 13.0f);
}

} // namespace test_bbtree
