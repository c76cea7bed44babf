/*
 * Checks XJIFS::Pick, which follows a ray through polygons, lines and points and reports the
 * nearest hits. The small tests fill a Scene, whose helpers feed one polygon set and the nodes it
 * indexes, and take a downward ray from DownRay. Hits are recognised by polygon ID, which they
 * carry as elementIndex. The last test takes a block of elements through the full order: add
 * faces, remove the interior ones, compute normals, update edge types, read edges, then pick.
 */
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs_pick
{

namespace
{
struct Scene
{
    XJIFS ifs;
    XJDisplayNodes* display;

    Scene()
    {
        display = new XJDisplayNodes();
        XJRefCountClass::Retain(display);
        display->SetNodes(new XJNodes(true, false));
        ifs.SetPolygonIDArray(new XJIntArray());
    }
    ~Scene() { XJRefCountClass::Release(display); }

    int Node(float x, float y, float z)
    {
        XJNodes* nodes = display->GetNodes();
        // The node count is read before the node is added, so IDs run 500, 501 and on. Keeping
        // them apart from the indices lets a test notice when one is reported in place of the
        // other.
        return nodes->AddNode(XJVector(x, y, z), 500 + nodes->GetNumNodes());
    }
    // Unit square at height z, polygon ID id.
    void Square(float z, int id)
    {
        // A braced list is evaluated from left to right, so the corners get consecutive indices in
        // winding order: 0 to 3 for the first square, 4 to 7 for the second.
        const int q[4] = {Node(0, 0, z), Node(1, 0, z), Node(1, 1, z), Node(0, 1, z)};
        ifs.AddGrowPolygon(q, 4, id);
    }
    void Polygon(const std::vector<int>& nodes, int id)
    {
        ifs.AddGrowPolygon(nodes.data(), static_cast<unsigned char>(nodes.size()), id);
    }
};

XJIFSPickRay DownRay(float x, float y, float z)
{
    XJIFSPickRay ray;
    ray.rayPoint.Set(x, y, z);
    ray.rayVector.Set(0.0f, 0.0f, -2.0f); // not unit on purpose
    return ray;
}
} // namespace

TEST(IfsPick, NearerOfTwoSquaresWinsInEitherOrder)
{
    for (bool nearFirst : {true, false})
    {
        Scene s;
        // The square at z = 0 has ID 1 in both rounds; only its polygon index changes.
        s.Square(nearFirst ? 0.0f : -5.0f, nearFirst ? 1 : 2);
        s.Square(nearFirst ? -5.0f : 0.0f, nearFirst ? 2 : 1);
        XJIFSPickHitArray hits;
        ASSERT_TRUE(s.ifs.Pick(DownRay(0.8f, 0.3f, 10.0f), s.display, nullptr, hits));
        ASSERT_EQ(hits.GetNumItems(), 1);
        const XJIFSPickHit& hit = hits[0];
        EXPECT_EQ(hit.elementIndex, 1);
        EXPECT_EQ(hit.polygonIndex, nearFirst ? 0 : 1);
        // The ray vector has length 2, yet the distance is 10 and not 5: it is measured in model
        // units, not in multiples of the vector.
        EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
        EXPECT_NEAR(hit.hitPoint.z, 0.0f, 1e-5f);
        // Nearest corner (1, 0) and nearest edge (the one from (1, 0) to (1, 1)).
        const int first = nearFirst ? 0 : 4;
        // From (0.8, 0.3) the corner (1, 0) is about 0.36 away. The edge at x = 1 is 0.2 away and
        // the one at y = 0 is 0.3.
        EXPECT_EQ(hit.nodeIndex, first + 1);
        EXPECT_EQ(hit.nodeID, 500 + first + 1);
        // An edge position counts through the node list of the whole set, so the polygon's start
        // is added to the number of the edge's first node.
        EXPECT_EQ(hit.edgePosition, s.ifs.GetPolygonStart(hit.polygonIndex) + 1);
    }
}

TEST(IfsPick, MaskedPolygonIsNeverReported)
{
    Scene s;
    s.Square(0.0f, 1);
    s.Square(-5.0f, 2);
    const unsigned char states[2] = {0x04, 0x00};
    XJIFSPickRay ray = DownRay(0.5f, 0.5f, 10.0f);
    // 0x04 shares a bit with 0x0D, so the near square is passed over and the ray reaches the one
    // behind it.
    ray.polygonStateMask = 0x0D;
    XJIFSPickHitArray hits;
    ASSERT_TRUE(s.ifs.Pick(ray, s.display, states, hits));
    ASSERT_EQ(hits.GetNumItems(), 1);
    EXPECT_EQ(hits[0].elementIndex, 2);
    // A state outside the mask does not hide it.
    ray.polygonStateMask = 0x02;
    ASSERT_TRUE(s.ifs.Pick(ray, s.display, states, hits));
    EXPECT_EQ(hits[0].elementIndex, 1);
    const unsigned char both[2] = {0x08, 0x01};
    ray.polygonStateMask = 0x0D;
    EXPECT_FALSE(s.ifs.Pick(ray, s.display, both, hits));
    // A pick without a hit also empties the array, which still held the hit of the call before.
    EXPECT_EQ(hits.GetNumItems(), 0);
}

TEST(IfsPick, DistanceLimits)
{
    Scene s;
    s.Square(-2.0f, 1); // 12 below the eye
    XJIFSPickRay ray = DownRay(0.5f, 0.5f, 10.0f);
    XJIFSPickHitArray hits;
    ray.maxDistance = 10.0f;
    EXPECT_FALSE(s.ifs.Pick(ray, s.display, nullptr, hits));
    ray.maxDistance = 12.5f;
    EXPECT_TRUE(s.ifs.Pick(ray, s.display, nullptr, hits));
    // The maximum is still 12.5, so the square at 12 is now refused for being too near.
    ray.minDistance = 12.5f;
    EXPECT_FALSE(s.ifs.Pick(ray, s.display, nullptr, hits));
}

TEST(IfsPick, CoincidentTrianglesBothRemain)
{
    Scene s;
    const int a = s.Node(0, 0, 0), b = s.Node(1, 0, 0), c = s.Node(0, 1, 0);
    // The same three nodes in opposite directions lie at one distance, so neither hides the other.
    // The triangle facing away from the eye counts as well.
    s.Polygon({a, b, c}, 7);
    s.Polygon({c, b, a}, 8);
    XJIFSPickHitArray hits;
    ASSERT_TRUE(s.ifs.Pick(DownRay(0.2f, 0.2f, 3.0f), s.display, nullptr, hits));
    ASSERT_EQ(hits.GetNumItems(), 2);
    EXPECT_EQ(hits[0].elementIndex, 7);
    EXPECT_EQ(hits[1].elementIndex, 8);
}

TEST(IfsPick, PointsAndLinesWithinAGrowingRadius)
{
    Scene s;
    const int p = s.Node(0.3f, 0.0f, 0.0f);
    // One node makes a point and two make a line; each kind is tested against its own radius.
    s.Polygon({p}, 1);
    XJIFSPickRay ray = DownRay(0.0f, 0.0f, 10.0f);
    ray.pointRadius = 0.1f;
    ray.rayRadius = 0.025f; // 0.1 + 0.025 x 10 = 0.35 reaches 0.3
    XJIFSPickHitArray hits;
    ASSERT_TRUE(s.ifs.Pick(ray, s.display, nullptr, hits));
    EXPECT_EQ(hits[0].nodeIndex, p);
    ray.rayRadius = 0.01f; // 0.2 falls short
    EXPECT_FALSE(s.ifs.Pick(ray, s.display, nullptr, hits));

    Scene lines;
    const int a = lines.Node(-1.0f, 0.2f, 0.0f), b = lines.Node(1.0f, 0.2f, 0.0f);
    lines.Polygon({a, b}, 3);
    XJIFSPickRay lineRay = DownRay(0.0f, 0.0f, 10.0f);
    // The line passes 0.2 from the ray, so 0.25 reaches it and 0.15 does not.
    lineRay.lineRadius = 0.25f;
    ASSERT_TRUE(lines.ifs.Pick(lineRay, lines.display, nullptr, hits));
    EXPECT_EQ(hits[0].elementIndex, 3);
    lineRay.lineRadius = 0.15f;
    EXPECT_FALSE(lines.ifs.Pick(lineRay, lines.display, nullptr, hits));
}

TEST(IfsPick, NothingToPick)
{
    Scene s;
    XJIFSPickHitArray hits;
    // Each call has its own reason to fail: no polygons, no display nodes, a ray beside the
    // square, and a ray vector without a direction.
    EXPECT_FALSE(s.ifs.Pick(DownRay(0, 0, 1), s.display, nullptr, hits));
    s.Square(0.0f, 1);
    EXPECT_FALSE(s.ifs.Pick(DownRay(0, 0, 1), nullptr, nullptr, hits));
    EXPECT_FALSE(s.ifs.Pick(DownRay(5, 5, 1), s.display, nullptr, hits));
    XJIFSPickRay still = DownRay(0.5f, 0.5f, 1.0f);
    still.rayVector.Set(0, 0, 0);
    EXPECT_FALSE(s.ifs.Pick(still, s.display, nullptr, hits));
}

// A hexahedral block through the whole chain: faces of all elements, inner
// faces removed, normals, edges, and a pick from outside.
TEST(IfsPick, HexahedralBlockEndToEnd)
{
    const int n = 3, m = n + 1;
    const XJRef<XJDisplayNodes> displayRef(new XJDisplayNodes());
    XJDisplayNodes* display = displayRef.Get();
    XJNodes* nodes = new XJNodes();
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i)
                nodes->AddNode(XJVector(float(i), float(j), float(k)));
    display->SetNodes(nodes);

    const XJRef<XJPartIFS> partRef(new XJPartIFS());
    XJPartIFS* part = partRef.Get();
    const XJElementTypeFace* faces = XJElementTypeFaces(XJET_Hexahedron);
    ASSERT_TRUE(part->Allocate(6 * n * n * n, 24 * n * n * n, true, 0, true, true, false));
    part->SetNumNodesPerPolygon(4);
    int element = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++element)
            {
                const int a = (k * m + j) * m + i;
                const int hex[8] = {a,         a + 1,         a + m + 1,         a + m,
                                    a + m * m, a + m * m + 1, a + m * m + m + 1, a + m * m + m};
                for (int f = 0; f < 6; ++f)
                    part->AddElementPolygon(hex, faces[f].nodes, 4, element,
                                            static_cast<unsigned char>(f));
            }
    // 54 of the 162 faces remain. The normals and edge counts below are those of the outer surface
    // alone, so the removal has to come first.
    ASSERT_TRUE(part->RemoveInteriorPolygons());
    ASSERT_EQ(part->GetNumPolygons(), 6 * n * n);

    ASSERT_TRUE(part->ComputeNormals(display, true, nullptr, FLT_MAX));
    // Block corners are creases, face centres are smooth.
    EXPECT_TRUE(display->GetNodeNormals()->IsUndefined(0));
    const int faceCentre = (0 * m + 1) * m + 1; // (1, 1, 0)
    XJVector normal;
    display->GetNodeNormals()->Get(faceCentre, &normal);
    EXPECT_FALSE(display->GetNodeNormals()->IsUndefined(faceCentre));
    // The square of z accepts either sign, so the check does not depend on which way the faces
    // wind.
    EXPECT_NEAR(normal.z * normal.z, 1.0f, 1e-3f);

    ASSERT_TRUE(part->UpdateEdgeTypes(display, nullptr, 0, FLT_MAX));
    XJIntArray outline;
    ASSERT_TRUE(part->GetEdges(outline, 2));
    // Each edge is a pair of nodes: 12 block edges of 3 segments give 36 pairs, or 72 entries.
    EXPECT_EQ(outline.GetNumItems(), 2 * 12 * n); // the 12 block edges
    XJIntArray mesh;
    ASSERT_TRUE(part->GetEdges(mesh, 1));
    // Kind 1 adds the lines inside the six sides, 2 x 3 x 2 = 12 segments on each. 36 + 72 = 108
    // pairs make 216 entries.
    EXPECT_EQ(mesh.GetNumItems(), 2 * (12 * n + 6 * 2 * n * (n - 1)));

    // From above the block, over element (2, 1, 2).
    XJIFSPickRay ray;
    ray.rayPoint.Set(2.5f, 1.5f, 10.0f);
    ray.rayVector.Set(0.0f, 0.0f, -1.0f);
    XJIFSPickHitArray hits;
    ASSERT_TRUE(part->Pick(ray, display, nullptr, hits));
    ASSERT_EQ(hits.GetNumItems(), 1);
    // Elements are numbered like the nodes, but with n per row: (2 * 3 + 1) * 3 + 2 = 23.
    EXPECT_EQ(hits[0].elementIndex, (2 * n + 1) * n + 2);
    // The top of the block is at z = 3, which is 7 below the eye.
    EXPECT_NEAR(hits[0].distance, 10.0f - float(n), 1e-4f);
    EXPECT_EQ(part->GetFaceNumber(hits[0].polygonIndex), 1);
}

} // namespace test_ifs_pick
