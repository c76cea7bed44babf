// The surface polygon tree: leaves from face sets and display parts, the
// tree-against-tree walks against a brute-force reference, segments in
// world coordinates, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "XJOAABBPartTree.h"
#include "XJOBoundingBox.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOTriangleTests.h"
#include "XJOVectorArrays.h"

#include "common/corvex_alloc_probe.h"

#include "AABBBoxTree.h"

namespace test_aabb_part_tree
{

// A face set with its nodes; polygons of any node count.
struct Surface
{
    XJRef<XJIFS> ifs{new XJIFS()};
    XJRef<XJNodes> nodes{new XJNodes()};
    std::vector<XJVector> points;
    std::vector<std::vector<int>> polygons;

    int Add(const std::vector<XJVector>& corners)
    {
        std::vector<int> p;
        for (const XJVector& c : corners)
        {
            p.push_back(int(points.size()));
            points.push_back(c);
            nodes->AddNode(c);
        }
        return AddPolygon(p);
    }
    int AddPolygon(const std::vector<int>& p)
    {
        polygons.push_back(p);
        ifs->AddGrowPolygon(p.data(), (unsigned char)p.size(), -1);
        return int(polygons.size()) - 1;
    }
};

typedef std::set<std::pair<int, int>> PairSet;

XJMatrix4 Identity()
{
    XJMatrix4 m;
    m.SetIdentity();
    return m;
}

XJMatrix4 Translation(float x, float y, float z)
{
    XJMatrix4 m;
    m.SetIdentity();
    m.Translate(x, y, z);
    return m;
}

int IndexOf(const XJAABBTreeNode* leaf)
{
    return static_cast<const XJAABBTreeNodeLeaf*>(leaf)->m_iIndex;
}

PairSet Pairs(const XJAABBLeafList& a, const XJAABBLeafList& b)
{
    PairSet out;
    for (int i = 0; i < a.GetNumItems(); ++i)
        out.insert({IndexOf(a[i]), IndexOf(b[i])});
    return out;
}

bool Near(const XJVector& a, const XJVector& b, float tol = 1e-5f)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}

// The segment in either direction.
bool SameSegment(const XJVectorArray& s, int i, const XJVector& p, const XJVector& q)
{
    return (Near(s[i], p) && Near(s[i + 1], q)) || (Near(s[i], q) && Near(s[i + 1], p));
}

// A tree over one surface, built.
struct Tree
{
    XJAABBPartTree tree{XJAABBPartTree::kFaceSets};
    explicit Tree(Surface& s)
    {
        EXPECT_TRUE(tree.AddFaceSet(s.ifs.Get(), s.nodes.Get()));
        EXPECT_TRUE(tree.BuildTree());
    }
};

// Whether polygon i of a meets polygon j of b (b's points mapped by m) by
// their triangles 0 1 2 and 0 2 3: by the plain overlap test, or with
// crossing by the crossing test.
bool PolygonsMeet(const Surface& a, size_t i, const Surface& b, size_t j, const XJMatrix4& m,
                  bool crossing)
{
    const auto& pa = a.polygons[i];
    const auto& pb = b.polygons[j];
    std::vector<XJVector> q;
    for (int n : pb)
    {
        XJVector v = b.points[size_t(n)];
        v.TransformPoint(m);
        q.push_back(v);
    }
    const size_t tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int ta = 0; ta < (pa.size() == 4 ? 2 : 1); ++ta)
        for (int tb = 0; tb < (pb.size() == 4 ? 2 : 1); ++tb)
        {
            const XJVector& p1 = a.points[size_t(pa[tris[ta][0]])];
            const XJVector& q1 = a.points[size_t(pa[tris[ta][1]])];
            const XJVector& r1 = a.points[size_t(pa[tris[ta][2]])];
            const XJVector &p2 = q[tris[tb][0]], &q2 = q[tris[tb][1]], &r2 = q[tris[tb][2]];
            XJVector s, e;
            if (crossing ? XJTrianglesIntersect(p1, q1, r1, p2, q2, r2, s, e)
                         : XJTrianglesOverlap(p1, q1, r1, p2, q2, r2))
                return true;
        }
    return false;
}

// The reference: every polygon of a against every polygon of b. Polygons
// that are not triangles or quadrilaterals take no part.
PairSet BruteForce(const Surface& a, const Surface& b, const XJMatrix4& m)
{
    PairSet out;
    for (size_t i = 0; i < a.polygons.size(); ++i)
    {
        if (a.polygons[i].size() < 3 || a.polygons[i].size() > 4)
            continue;
        for (size_t j = 0; j < b.polygons.size(); ++j)
        {
            if (b.polygons[j].size() >= 3 && b.polygons[j].size() <= 4 &&
                PolygonsMeet(a, i, b, j, m, false))
                out.insert({int(i), int(j)});
        }
    }
    return out;
}

// Random small triangles and quadrilaterals in the unit cube; now and then a
// point, a line or a pentagon, which stay out of the tree.
Surface RandomSurface(unsigned seed, int count)
{
    Surface s;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(0.0f, 1.0f), off(-0.08f, 0.08f);
    std::uniform_int_distribution<int> kind(0, 19);
    for (int i = 0; i < count; ++i)
    {
        const XJVector c(pos(rng), pos(rng), pos(rng));
        const int k = kind(rng);
        const int n = k == 0 ? 1 : k == 1 ? 2 : k == 2 ? 5 : k < 11 ? 3 : 4;
        std::vector<XJVector> corners;
        for (int j = 0; j < n; ++j)
            corners.push_back(XJVector(c.x + off(rng), c.y + off(rng), c.z + off(rng)));
        s.Add(corners);
    }
    return s;
}

using aabb_box_tree::BoxTree;

const std::vector<XJVector> kFloor = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};

// ---------------------------------------------------------------------------

TEST(AABBPartTree, CrossingTrianglesGiveOnePairAndTwoWorldPoints)
{
    // B is stored 5 higher than A and placed 5 lower, so both meet in the
    // world where A's floor is.
    Surface a, b;
    a.Add(kFloor);
    b.Add({{0.25f, 0.5f, 4}, {1, 0.5f, 6}, {1, 0.5f, 4}});
    Tree ta(a), tb(b);
    const XJMatrix4 ma = Translation(10, 20, 30), mb = Translation(10, 20, 25);
    EXPECT_TRUE(ta.tree.Intersects(tb.tree, ma, mb));
    XJAABBLeafList la, lb;
    EXPECT_TRUE(ta.tree.FindIntersectingLeaves(tb.tree, ma, mb, la, lb));
    ASSERT_EQ(la.GetNumItems(), 1);
    ASSERT_EQ(lb.GetNumItems(), 1);
    EXPECT_EQ(la[0], ta.tree.GetLeaf(0));
    EXPECT_EQ(lb[0], tb.tree.GetLeaf(0));
    XJVectorArray segments;
    EXPECT_TRUE(ta.tree.ComputeIntersectionSegments(la, lb, ma, mb, segments));
    ASSERT_EQ(segments.GetNumItems(), 2);
    EXPECT_TRUE(SameSegment(segments, 0, XJVector(10.625f, 20.5f, 30), XJVector(11, 20.5f, 30)));

    // Points already in the array are in the world already and stay.
    XJVectorArray more;
    more.SetGrow(0, XJVector(1, 2, 3));
    EXPECT_TRUE(ta.tree.IntersectLeaves(la[0], lb[0], ma, mb, more));
    ASSERT_EQ(more.GetNumItems(), 3);
    EXPECT_EQ(more[0], XJVector(1, 2, 3));
    EXPECT_TRUE(SameSegment(more, 1, XJVector(10.625f, 20.5f, 30), XJVector(11, 20.5f, 30)));
}

TEST(AABBPartTree, CoplanarOverlapIsFoundButGivesNoSegment)
{
    Surface a, b;
    a.Add(kFloor);
    b.Add({{0.1f, 0.1f, 0}, {3, 0.1f, 0}, {0.1f, 3, 0}});
    Tree ta(a), tb(b);
    const XJMatrix4 m = Identity();
    XJAABBLeafList la, lb;
    EXPECT_TRUE(ta.tree.FindIntersectingLeaves(tb.tree, m, m, la, lb));
    EXPECT_EQ(la.GetNumItems(), 1);
    XJVectorArray segments;
    EXPECT_FALSE(ta.tree.ComputeIntersectionSegments(la, lb, m, m, segments));
    EXPECT_EQ(segments.GetNumItems(), 0);
}

TEST(AABBPartTree, QuadrilateralsAreHitThroughTheirSecondTriangle)
{
    // The square's first triangle (0 1 2) is below its diagonal x = y, the
    // second (0 2 3) above it; the small upright triangle crosses only the
    // second.
    const std::vector<XJVector> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const std::vector<XJVector> post = {{0.3f, 1.4f, -1}, {0.3f, 1.6f, -1}, {0.3f, 1.5f, 1}};
    // An upright quadrilateral in x = 0.3 whose first triangle stays above
    // z = 0: only the two second triangles meet.
    const std::vector<XJVector> wall = {
        {0.3f, 1.4f, 0.5f}, {0.3f, 1.6f, 0.5f}, {0.3f, 1.6f, 1}, {0.3f, 1.4f, -1}};
    struct Case
    {
        const char* name;
        std::vector<XJVector> a, b;
        int leafLeafTests;
    };
    const Case cases[] = {
        {"quadrilateral first", square, post, 1},
        {"quadrilateral second", post, square, 1},
        {"both quadrilaterals", square, wall, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Surface a, b;
        a.Add(c.a);
        b.Add(c.b);
        Tree ta(a), tb(b);
        const XJMatrix4 m = Identity();
        ta.tree.ResetTestCounters();
        XJAABBLeafList la, lb;
        EXPECT_TRUE(ta.tree.FindIntersectingLeaves(tb.tree, m, m, la, lb));
        EXPECT_EQ(la.GetNumItems(), 1);
        EXPECT_EQ(ta.tree.GetNumLeafLeafTests(), c.leafLeafTests);
        XJVectorArray segments;
        EXPECT_TRUE(ta.tree.ComputeIntersectionSegments(la, lb, m, m, segments));
        EXPECT_EQ(segments.GetNumItems(), 2);
        for (int i = 0; i < segments.GetNumItems(); ++i)
        {
            EXPECT_NEAR(segments[i].x, 0.3f, 1e-6f);
            EXPECT_NEAR(segments[i].z, 0.0f, 1e-6f);
            EXPECT_GE(segments[i].y, 1.4f - 1e-6f);
            EXPECT_LE(segments[i].y, 1.6f + 1e-6f);
        }
    }
}

TEST(AABBPartTree, AFarTreeFailsAfterOneBoxTest)
{
    Surface a = RandomSurface(1, 50), b = RandomSurface(2, 50);
    Tree ta(a), tb(b);
    ta.tree.ResetTestCounters();
    EXPECT_FALSE(ta.tree.Intersects(tb.tree, Identity(), Translation(1000, 0, 0)));
    EXPECT_EQ(ta.tree.GetNumBoxBoxTests(), 1);
    EXPECT_EQ(ta.tree.GetNumBoxLeafTests(), 0);
    EXPECT_EQ(ta.tree.GetNumLeafLeafTests(), 0);
    XJAABBLeafList la, lb;
    EXPECT_FALSE(
        ta.tree.FindIntersectingLeaves(tb.tree, Identity(), Translation(0, 0, -50), la, lb));
    EXPECT_EQ(la.GetNumItems(), 0);
    // Moved together, they meet.
    EXPECT_TRUE(ta.tree.Intersects(tb.tree, Translation(3, 0, 0), Translation(3, 0, 0)));
}

TEST(AABBPartTree, TraversalEqualsBruteForceOnRandomSurfaces)
{
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        SCOPED_TRACE(seed);
        Surface a = RandomSurface(seed, 400), b = RandomSurface(100 + seed, 300);
        Tree ta(a), tb(b);
        // A rotation and a shift for B; A stays put so that the reference
        // maps B's points by exactly the matrix the tree uses.
        XJMatrix4 mb;
        mb.SetIdentity();
        mb.Rotate(1.0f, 2.0f, 0.5f, 0.3f * float(seed));
        mb.Translate(0.1f, -0.05f, 0.2f);
        const PairSet reference = BruteForce(a, b, mb);
        ASSERT_GT(reference.size(), 20u);

        XJAABBLeafList la, lb, ba, bb;
        ta.tree.ResetTestCounters();
        EXPECT_TRUE(ta.tree.FindIntersectingLeaves(tb.tree, Identity(), mb, la, lb));
        const int treeTests = ta.tree.GetNumLeafLeafTests();
        EXPECT_EQ(la.GetNumItems(), int(reference.size())) << "a pair found twice";
        EXPECT_EQ(Pairs(la, lb), reference);
        EXPECT_TRUE(ta.tree.Intersects(tb.tree, Identity(), mb));

        ta.tree.ResetTestCounters();
        EXPECT_TRUE(ta.tree.FindIntersectingLeavesBruteForce(tb.tree, Identity(), mb, ba, bb));
        EXPECT_EQ(Pairs(ba, bb), reference);
        EXPECT_EQ(ta.tree.GetNumLeafLeafTests(), ta.tree.GetNumLeaves() * tb.tree.GetNumLeaves());
        EXPECT_EQ(ta.tree.GetNumBoxBoxTests(), 0);
        // The boxes spare most of the triangle tests.
        EXPECT_LT(treeTests * 5, ta.tree.GetNumLeafLeafTests());

        // Both placed elsewhere together: the same pairs as the brute
        // force under the same matrices.
        XJMatrix4 ma = Translation(-4, 7, 1);
        ma.Rotate(0.0f, 0.0f, 1.0f, 0.7f);
        XJMatrix4 mbw;
        ma.Multiply(mb, mbw);
        XJAABBLeafList wa, wb, wba, wbb;
        ta.tree.FindIntersectingLeaves(tb.tree, ma, mbw, wa, wb);
        ta.tree.FindIntersectingLeavesBruteForce(tb.tree, ma, mbw, wba, wbb);
        EXPECT_EQ(Pairs(wa, wb), Pairs(wba, wbb));
        EXPECT_GT(wa.GetNumItems(), 20);

        // One segment for every pair that the crossing test itself finds
        // crossing, all ends finite.
        XJVectorArray segments;
        ta.tree.ComputeIntersectionSegments(la, lb, Identity(), mb, segments);
        EXPECT_EQ(segments.GetNumItems() % 2, 0);
        int crossing = 0;
        for (const auto& p : reference)
            crossing += PolygonsMeet(a, size_t(p.first), b, size_t(p.second), mb, true) ? 1 : 0;
        EXPECT_EQ(segments.GetNumItems(), 2 * crossing);
        for (int i = 0; i < segments.GetNumItems(); ++i)
            EXPECT_TRUE(std::isfinite(segments[i].x) && std::isfinite(segments[i].y) &&
                        std::isfinite(segments[i].z));
    }
}

TEST(AABBPartTree, OnlyTrianglesAndQuadrilateralsWithValidNodesBecomeLeaves)
{
    // Each of the others would be read at nodes 0 to 3 whatever its count:
    // a pentagon as its first triangle, a line past its own nodes.
    Surface a;
    a.Add({{0, 0, 0}});                                             // 0 point
    a.Add({{0, 0, 0}, {1, 0, 0}});                                  // 1 line
    a.Add({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});                       // 2 triangle
    a.Add({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}}); // 3 pentagon
    a.AddPolygon({0, 1, 99});                                       // 4 bad node
    a.AddPolygon({-1, 1, 2});                                       // 5 bad node
    a.Add({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});            // 6 quad
    a.Add({{5, 5, 0}, {6, 5, 0}});                                  // 7 line last
    Tree ta(a);
    ASSERT_EQ(ta.tree.GetNumLeaves(), 2);
    std::set<int> indices;
    for (int i = 0; i < ta.tree.GetNumLeaves(); ++i)
        indices.insert(IndexOf(ta.tree.GetLeaf(i)));
    EXPECT_EQ(indices, (std::set<int>{2, 6}));

    Surface b;
    b.Add({{0.5f, 0.5f, -1}, {0.6f, 0.5f, 1}, {0.5f, 0.6f, 1}});
    Tree tb(b);
    XJAABBLeafList la, lb;
    EXPECT_TRUE(ta.tree.FindIntersectingLeaves(tb.tree, Identity(), Identity(), la, lb));
    EXPECT_EQ(Pairs(la, lb), (PairSet{{2, 0}, {6, 0}}));

    // A surface of nothing but such polygons has no leaves at all.
    Surface c;
    c.Add({{0, 0, 0}, {1, 0, 0}});
    c.Add({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}});
    Tree tc(c);
    EXPECT_EQ(tc.tree.GetNumLeaves(), 0);
    EXPECT_EQ(tc.tree.GetRoot(), nullptr);
}

TEST(AABBPartTree, EmptyTreesFindNothing)
{
    Surface a;
    a.Add(kFloor);
    Tree ta(a);
    XJAABBPartTree empty(XJAABBPartTree::kFaceSets);
    EXPECT_TRUE(empty.BuildTree());
    EXPECT_EQ(empty.GetNumLeaves(), 0);
    Surface none;
    XJAABBPartTree noPolygons(XJAABBPartTree::kFaceSets);
    EXPECT_TRUE(noPolygons.AddFaceSet(none.ifs.Get(), none.nodes.Get()));
    EXPECT_TRUE(noPolygons.BuildTree());
    const XJMatrix4 m = Identity();
    for (XJAABBPartTree* t : {&empty, &noPolygons})
    {
        XJAABBLeafList la, lb;
        EXPECT_FALSE(ta.tree.Intersects(*t, m, m));
        EXPECT_FALSE(t->Intersects(ta.tree, m, m));
        EXPECT_FALSE(ta.tree.FindIntersectingLeaves(*t, m, m, la, lb));
        EXPECT_FALSE(t->FindIntersectingLeavesBruteForce(ta.tree, m, m, la, lb));
        EXPECT_EQ(la.GetNumItems(), 0);
        EXPECT_EQ(lb.GetNumItems(), 0);
    }
    XJAABBLeafList la, lb;
    XJVectorArray segments, positions;
    XJIntArray starts;
    EXPECT_FALSE(ta.tree.ComputeIntersectionSegments(la, lb, m, m, segments));
    EXPECT_TRUE(ta.tree.GetLeafNodes(la, positions));
    EXPECT_TRUE(empty.GetLeafPolygons(nullptr, positions, starts));
    EXPECT_EQ(positions.GetNumItems(), 0);
    EXPECT_EQ(starts.GetNumItems(), 0);
}

TEST(AABBPartTree, TreesWithLeafGroupsOrOfAnotherKindAreRefused)
{
    // Generic trees of boxes walk against each other (the base leaf test
    // passes every pair) until one is built with groups, whose nodes are
    // no internal nodes.
    BoxTree g1, g2;
    for (int i = 0; i < 20; ++i)
    {
        XJBoundingBox box;
        box.Set(float(i), 0, 0, float(i) + 1, 1, 1);
        XJAABBBox b;
        b.SetFromBoundingBox(box);
        g1.boxes.push_back(b);
        g2.boxes.push_back(b);
    }
    const XJMatrix4 m = Identity();
    ASSERT_TRUE(g1.BuildTree());
    ASSERT_TRUE(g2.BuildTree());
    EXPECT_FALSE(g1.HasLeafGroups());
    EXPECT_TRUE(g1.Intersects(g2, m, m));
    g2.SetUseLeafGroups(true);
    ASSERT_TRUE(g2.BuildTree());
    EXPECT_TRUE(g2.HasLeafGroups());
    XJAABBLeafList la, lb;
    EXPECT_FALSE(g1.Intersects(g2, m, m));
    EXPECT_FALSE(g2.Intersects(g1, m, m));
    EXPECT_FALSE(g1.FindIntersectingLeaves(g2, m, m, la, lb));
    EXPECT_FALSE(g2.FindIntersectingLeavesBruteForce(g1, m, m, la, lb));
    EXPECT_EQ(la.GetNumItems(), 0);
    // Switching groups off afterwards does not change the tree.
    g2.SetUseLeafGroups(false);
    EXPECT_FALSE(g1.Intersects(g2, m, m));

    // A part tree and a box tree, and part trees of the two source kinds.
    Surface a;
    a.Add(kFloor);
    Tree ta(a);
    EXPECT_FALSE(ta.tree.Intersects(g1, m, m));
    EXPECT_FALSE(g1.Intersects(ta.tree, m, m));
    EXPECT_FALSE(ta.tree.FindIntersectingLeavesBruteForce(g1, m, m, la, lb));
    XJRef<XJPartIFS> partIFS(new XJPartIFS());
    partIFS->SetIFS(a.ifs.Get());
    XJRef<XJDisplayNodes> display(new XJDisplayNodes());
    display->SetNodes(a.nodes.Get());
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(partIFS.Get());
    part->SetDisplayNodes(display.Get());
    XJAABBPartTree byPart(XJAABBPartTree::kParts);
    EXPECT_TRUE(byPart.AddPart(part));
    EXPECT_TRUE(byPart.BuildTree());
    EXPECT_TRUE(byPart.Intersects(byPart, m, m));
    EXPECT_FALSE(byPart.Intersects(ta.tree, m, m));
    EXPECT_FALSE(ta.tree.FindIntersectingLeaves(byPart, m, m, la, lb));
    EXPECT_EQ(la.GetNumItems(), 0);
    byPart.Clear();
    delete part;
}

TEST(AABBPartTree, NonFiniteSegmentEndsAreDropped)
{
    // Plane distances whose products underflow: the triangles overlap, and
    // the crossing test answers with ends from a division by zero. The
    // boxes are apart by 1e-25, so only the brute force finds the pair.
    Surface a, b;
    a.Add({{0, 0, 1e-25f}, {1, 0, 1e-25f}, {0, 1, 1e-25f}});
    b.Add({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Tree ta(a), tb(b);
    const XJMatrix4 m = Identity();
    XJAABBLeafList la, lb;
    EXPECT_TRUE(ta.tree.FindIntersectingLeavesBruteForce(tb.tree, m, m, la, lb));
    ASSERT_EQ(la.GetNumItems(), 1);
    XJVectorArray segments;
    EXPECT_FALSE(ta.tree.ComputeIntersectionSegments(la, lb, m, m, segments));
    EXPECT_EQ(segments.GetNumItems(), 0);
    EXPECT_FALSE(ta.tree.IntersectLeaves(la[0], lb[0], m, m, segments));
    EXPECT_EQ(segments.GetNumItems(), 0);

    // A quadrilateral whose first triangle is that pair still gives the
    // segment of its second.
    Surface q;
    q.Add({{0, 0, 1e-25f}, {1, 0, 1e-25f}, {0, 1, 1e-25f}, {-1, 0.5f, 1}});
    Tree tq(q);
    XJVectorArray more;
    EXPECT_TRUE(tq.tree.IntersectLeaves(tq.tree.GetLeaf(0), tb.tree.GetLeaf(0), m, m, more));
    ASSERT_EQ(more.GetNumItems(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::isfinite(more[i].x) && std::isfinite(more[i].y) &&
                    std::isfinite(more[i].z));
}

TEST(AABBPartTree, NaNAndZeroAreaTrianglesRunThrough)
{
    const float nan = std::nanf("");
    Surface a, b;
    a.Add(kFloor);
    a.Add({{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    a.Add({{0.2f, 0.2f, 0}, {0.4f, 0.4f, 0}, {0.8f, 0.8f, 0}}); // collinear
    b.Add({{0.25f, 0.5f, -1}, {1, 0.5f, 1}, {1, 0.5f, -1}});
    b.Add({{0.3f, 0.3f, -1}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 1}}); // collinear
    Tree ta(a), tb(b);
    const XJMatrix4 m = Identity();
    XJAABBLeafList la, lb;
    ta.tree.FindIntersectingLeaves(tb.tree, m, m, la, lb);
    EXPECT_EQ(Pairs(la, lb).count({0, 0}), 1u);
    XJVectorArray segments;
    ta.tree.ComputeIntersectionSegments(la, lb, m, m, segments);
    EXPECT_GE(segments.GetNumItems(), 2);
    for (int i = 0; i < segments.GetNumItems(); ++i)
        EXPECT_TRUE(std::isfinite(segments[i].x) && std::isfinite(segments[i].y) &&
                    std::isfinite(segments[i].z));
}

TEST(AABBPartTree, BadInputIsRefused)
{
    Surface a, b;
    a.Add(kFloor);
    b.Add({{0.25f, 0.5f, -1}, {1, 0.5f, 1}, {1, 0.5f, -1}});
    Tree ta(a), tb(b);
    XJMatrix4 singular;
    singular.SetIdentity();
    singular.Scale(1, 0, 1);
    const XJMatrix4 m = Identity();
    XJAABBLeafList la, lb;
    EXPECT_TRUE(ta.tree.FindIntersectingLeaves(tb.tree, m, m, la, lb));
    ASSERT_EQ(la.GetNumItems(), 1);
    for (int which = 0; which < 2; ++which)
    {
        const XJMatrix4& ma = which == 0 ? singular : m;
        const XJMatrix4& mb = which == 0 ? m : singular;
        XJAABBLeafList fa, fb;
        EXPECT_FALSE(ta.tree.Intersects(tb.tree, ma, mb));
        EXPECT_FALSE(ta.tree.FindIntersectingLeaves(tb.tree, ma, mb, fa, fb));
        EXPECT_EQ(fa.GetNumItems(), 0);
        EXPECT_EQ(fb.GetNumItems(), 0);
        if (which == 0)
        {
            // Only A's matrix is inverted by these.
            EXPECT_FALSE(ta.tree.FindIntersectingLeavesBruteForce(tb.tree, ma, mb, fa, fb));
            EXPECT_EQ(fa.GetNumItems(), 0);
            XJVectorArray segments;
            segments.SetGrow(0, XJVector(1, 2, 3));
            EXPECT_FALSE(ta.tree.ComputeIntersectionSegments(la, lb, ma, mb, segments));
            EXPECT_FALSE(ta.tree.IntersectLeaves(la[0], lb[0], ma, mb, segments));
            EXPECT_EQ(segments.GetNumItems(), 1);
        }
    }
    // Lists of unequal length.
    XJAABBLeafList longer;
    longer.SetAt(0, la[0]);
    longer.SetAt(1, la[0]);
    XJVectorArray segments;
    EXPECT_FALSE(ta.tree.ComputeIntersectionSegments(longer, lb, m, m, segments));
    EXPECT_EQ(segments.GetNumItems(), 0);
    // Not leaves.
    EXPECT_FALSE(ta.tree.IntersectLeaves(nullptr, lb[0], m, m, segments));

    // Source kinds.
    XJPart* part = new XJPart(XJPart::kFEMPart);
    XJAABBPartTree byFaceSet(XJAABBPartTree::kFaceSets), byPart(XJAABBPartTree::kParts), other(3);
    EXPECT_FALSE(byFaceSet.AddPart(part));
    EXPECT_FALSE(byPart.AddFaceSet(a.ifs.Get(), a.nodes.Get()));
    EXPECT_FALSE(other.AddFaceSet(a.ifs.Get(), a.nodes.Get()));
    EXPECT_FALSE(other.AddPart(part));
    EXPECT_FALSE(byFaceSet.AddFaceSet(nullptr, a.nodes.Get()));
    EXPECT_FALSE(byFaceSet.AddFaceSet(a.ifs.Get(), nullptr));
    // A part without a face set or nodes.
    EXPECT_FALSE(byPart.AddPart(part));
    EXPECT_FALSE(byPart.AddPart(nullptr));
    EXPECT_EQ(byFaceSet.GetNumFaceSets(), 0);
    EXPECT_EQ(byPart.GetNumFaceSets(), 0);
    EXPECT_FALSE(other.BuildTree());
    EXPECT_EQ(other.GetErrorCode(), 1002);
    delete part;
}

TEST(AABBPartTree, PartsGiveTheirFaceSetsAndNodes)
{
    // Two display parts, one of triangles and one of a quadrilateral, in
    // one tree against a crossing triangle.
    Surface s1, s2, b;
    s1.Add(kFloor);
    s1.Add({{5, 5, 0}, {6, 5, 0}, {5, 6, 0}});
    s2.Add({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}});
    b.Add({{0.5f, 0.4f, -1}, {0.5f, 0.6f, -1}, {0.5f, 0.5f, 2}});
    std::vector<XJPart*> parts;
    std::vector<XJRef<XJPartIFS>> keepIFS;
    std::vector<XJRef<XJDisplayNodes>> keepNodes;
    XJAABBPartTree ta(XJAABBPartTree::kParts), tb(XJAABBPartTree::kParts);
    for (Surface* s : {&s1, &s2, &b})
    {
        keepIFS.emplace_back(new XJPartIFS());
        keepIFS.back()->SetIFS(s->ifs.Get());
        keepNodes.emplace_back(new XJDisplayNodes());
        keepNodes.back()->SetNodes(s->nodes.Get());
        parts.push_back(new XJPart(XJPart::kFEMPart));
        parts.back()->SetPartIFS(keepIFS.back().Get());
        parts.back()->SetDisplayNodes(keepNodes.back().Get());
        EXPECT_TRUE((s == &b ? tb : ta).AddPart(parts.back()));
    }
    EXPECT_FALSE(ta.AddFaceSet(s1.ifs.Get(), s1.nodes.Get()));
    ASSERT_TRUE(ta.BuildTree());
    ASSERT_TRUE(tb.BuildTree());
    ASSERT_EQ(ta.GetNumLeaves(), 3);
    const XJMatrix4 m = Identity();
    XJAABBLeafList la, lb;
    EXPECT_TRUE(ta.FindIntersectingLeaves(tb, m, m, la, lb));
    ASSERT_EQ(la.GetNumItems(), 2);
    std::set<std::pair<const XJPart*, int>> found;
    for (int i = 0; i < 2; ++i)
        found.insert({static_cast<const XJAABBPartLeaf*>(la[i])->m_pPart, IndexOf(la[i])});
    EXPECT_EQ(found, (std::set<std::pair<const XJPart*, int>>{{parts[0], 0}, {parts[1], 0}}));
    XJVectorArray segments;
    EXPECT_TRUE(ta.ComputeIntersectionSegments(la, lb, m, m, segments));
    ASSERT_EQ(segments.GetNumItems(), 4);
    std::set<float> heights;
    for (int i = 0; i < 4; ++i)
        heights.insert(segments[i].z);
    EXPECT_EQ(heights, (std::set<float>{0.0f, 1.0f}));

    // Polygons of the found leaves, duplicates once, in the parts' frame.
    XJAABBLeafList twice;
    for (int i : {0, 1, 0, 1, 0})
        twice.SetAt(twice.GetNumItems(), la[i]);
    XJVectorArray positions;
    XJIntArray starts;
    EXPECT_TRUE(ta.GetLeafPolygons(&twice, positions, starts));
    ASSERT_EQ(starts.GetNumItems(), 2);
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(positions.GetNumItems(), 7);
    // The first leaf's polygon: the triangle of part 0 or the square.
    const bool triangleFirst = static_cast<const XJAABBPartLeaf*>(la[0])->m_pPart == parts[0];
    EXPECT_EQ(starts[1], triangleFirst ? 3 : 4);
    twice.SetSize(0);
    XJVectorArray all;
    starts.SetSize(0);
    EXPECT_TRUE(ta.GetLeafPolygons(nullptr, all, starts));
    EXPECT_EQ(starts.GetNumItems(), 3);
    EXPECT_EQ(all.GetNumItems(), 10);

    ta.Clear();
    tb.Clear();
    EXPECT_EQ(ta.GetNumFaceSets(), 0);
    EXPECT_TRUE(ta.BuildTree());
    EXPECT_EQ(ta.GetNumLeaves(), 0);
    for (XJPart* p : parts)
        delete p;
}

TEST(AABBPartTree, LeafNodesAndPolygons)
{
    // Two triangles sharing the edge 1-2 of one node set, and a third
    // polygon of another node set at the same place.
    Surface s;
    for (const XJVector& v : std::vector<XJVector>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})
    {
        s.points.push_back(v);
        s.nodes->AddNode(v);
    }
    s.AddPolygon({0, 1, 2});
    s.AddPolygon({1, 3, 2});
    Surface t;
    t.Add({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    XJAABBPartTree tree(XJAABBPartTree::kFaceSets);
    ASSERT_TRUE(tree.AddFaceSet(s.ifs.Get(), s.nodes.Get()));
    ASSERT_TRUE(tree.AddFaceSet(t.ifs.Get(), t.nodes.Get()));
    ASSERT_TRUE(tree.BuildTree());
    ASSERT_EQ(tree.GetNumLeaves(), 3);
    // The leaf array is in partition order after the build: find them.
    const XJAABBTreeNode *first = nullptr, *second = nullptr, *third = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        const auto* leaf = static_cast<const XJAABBIFSLeaf*>(tree.GetLeaf(i));
        if (leaf->m_pIFS == t.ifs.Get())
            third = leaf;
        else if (leaf->m_iIndex == 0)
            first = leaf;
        else
            second = leaf;
    }
    ASSERT_TRUE(first && second && third);
    XJAABBLeafList list;
    for (const XJAABBTreeNode* leaf : {first, second, second, third})
        list.SetAt(list.GetNumItems(), leaf);
    XJVectorArray positions;
    EXPECT_TRUE(tree.GetLeafNodes(list, positions));
    const std::vector<XJVector> expected = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                            {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(positions.GetNumItems(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(positions[int(i)], expected[i]) << i;

    // Duplicates: the same polygon of the same face set, through another
    // leaf object too.
    tree.RemoveDuplicateLeaves(list);
    ASSERT_EQ(list.GetNumItems(), 3);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], second);
    EXPECT_EQ(list[2], third);
    XJAABBPartTree twin(XJAABBPartTree::kFaceSets);
    ASSERT_TRUE(twin.AddFaceSet(s.ifs.Get(), s.nodes.Get()));
    ASSERT_TRUE(twin.BuildTree());
    XJAABBLeafList mixed;
    mixed.SetAt(0, first);
    for (int i = 0; i < 2; ++i)
        mixed.SetAt(mixed.GetNumItems(), twin.GetLeaf(i));
    tree.RemoveDuplicateLeaves(mixed);
    ASSERT_EQ(mixed.GetNumItems(), 2);
    EXPECT_EQ(mixed[0], first);
    EXPECT_EQ(IndexOf(mixed[1]), 1);

    XJIntArray starts;
    XJVectorArray corners;
    EXPECT_TRUE(tree.GetLeafPolygons(&list, corners, starts));
    ASSERT_EQ(starts.GetNumItems(), 3);
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(starts[1], 3);
    EXPECT_EQ(starts[2], 6);
    ASSERT_EQ(corners.GetNumItems(), 9);
    EXPECT_EQ(corners[3], XJVector(1, 0, 0));
    EXPECT_EQ(corners[4], XJVector(1, 1, 0));
    EXPECT_EQ(corners[5], XJVector(0, 1, 0));
}

TEST(AABBPartTree, RefusedAllocationsLeaveNoHalfResults)
{
    Surface a = RandomSurface(7, 150), b = RandomSurface(8, 150);
    const XJMatrix4 m = Identity();
    PairSet reference;
    {
        Tree ta(a), tb(b);
        XJAABBLeafList la, lb;
        ta.tree.FindIntersectingLeaves(tb.tree, m, m, la, lb);
        reference = Pairs(la, lb);
        ASSERT_GT(reference.size(), 3u);
    }
    // The build: every allocation failing in turn gives false, 1002 and no
    // tree; past the last one it builds.
    const bool wasParallel = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(false);
    bool built = false;
    for (long n = 1; n < 1000 && !built; ++n)
    {
        XJAABBPartTree t(XJAABBPartTree::kFaceSets);
        ASSERT_TRUE(t.AddFaceSet(a.ifs.Get(), a.nodes.Get()));
        {
            corvex_test::AllocationProbe probe(n);
            built = t.BuildTree();
        }
        if (!built)
        {
            EXPECT_EQ(t.GetRoot(), nullptr) << n;
            EXPECT_EQ(t.GetNumLeaves(), 0) << n;
            EXPECT_EQ(t.GetErrorCode(), 1002) << n;
        }
    }
    EXPECT_TRUE(built);
    XJAPISetMultiThreading(wasParallel);

    // The walks: a list that cannot grow leaves both lists as they were.
    Tree ta(a), tb(b);
    bool found = false;
    for (long n = 1; n < 200 && !found; ++n)
    {
        XJAABBLeafList la, lb;
        la.SetAt(0, nullptr);
        lb.SetAt(0, nullptr);
        bool result, brute;
        XJAABBLeafList ba, bb;
        {
            corvex_test::AllocationProbe probe(n);
            result = ta.tree.FindIntersectingLeaves(tb.tree, m, m, la, lb);
        }
        {
            corvex_test::AllocationProbe probe(n);
            brute = ta.tree.FindIntersectingLeavesBruteForce(tb.tree, m, m, ba, bb);
        }
        if (!brute)
        {
            EXPECT_EQ(ba.GetNumItems(), 0) << n;
            EXPECT_EQ(bb.GetNumItems(), 0) << n;
        }
        if (result)
        {
            found = true;
            ASSERT_EQ(la.GetNumItems(), int(reference.size()) + 1);
            XJAABBLeafList ra, rb;
            for (int i = 1; i < la.GetNumItems(); ++i)
            {
                ra.SetAt(i - 1, la[i]);
                rb.SetAt(i - 1, lb[i]);
            }
            EXPECT_EQ(Pairs(ra, rb), reference);
            continue;
        }
        EXPECT_EQ(la.GetNumItems(), 1) << n;
        EXPECT_EQ(lb.GetNumItems(), 1) << n;
        EXPECT_EQ(ta.tree.GetErrorCode(), 1002) << n;
    }
    EXPECT_TRUE(found);
}

} // namespace test_aabb_part_tree
