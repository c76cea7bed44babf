/*
 * Checks the polygon and node normals that ComputeNormals writes into an XJDisplayNodes, and how
 * the crease angle, given in radians, decides which node normals become undefined. Most tests
 * build a Surface, which ties a polygon set to the nodes it indexes, then compute and read the
 * results back through the display nodes. One test also passes element data, so that triangles cut
 * from one element face can share a normal. The last test covers absent and empty nodes.
 */
#include "XJODataFEMElements.h"
#include "XJOIFS.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs_normals
{

namespace
{
struct Surface
{
    XJIFS ifs;
    XJDisplayNodes* display;

    Surface(const std::vector<XJVector>& points, const std::vector<std::vector<int>>& polygons)
    {
        // The struct takes one reference here and gives it back in the destructor, so the display
        // nodes live as long as the polygons that index them.
        display = new XJDisplayNodes();
        XJRefCountClass::Retain(display);
        XJNodes* nodes = new XJNodes();
        for (const XJVector& p : points)
            nodes->AddNode(p);
        display->SetNodes(nodes);
        for (const std::vector<int>& p : polygons)
            ifs.AddGrowPolygon(p.data(), static_cast<unsigned char>(p.size()), -1);
        ifs.ComputeNumNodesPerPolygon();
    }
    ~Surface() { XJRefCountClass::Release(display); }

    XJVector NodeNormal(int i) const
    {
        XJVector v;
        display->GetNodeNormals()->Get(i, &v);
        return v;
    }
    XJVector PolygonNormal(int i) const
    {
        XJVector v;
        display->GetPolygonNormals()->Get(i, &v);
        return v;
    }
};

// Unit cube, faces wound outward.
Surface* MakeCube()
{
    // The point index is i + 2j + 4k, so its three bits are the x, y and z coordinates. The corner
    // test below derives the expected signs from these bits.
    std::vector<XJVector> points;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                points.push_back(XJVector(float(i), float(j), float(k)));
    // The caller owns the result. The first face lies at z = 0 and points to -z, the last lies at
    // x = 1 and points to +x.
    return new Surface(points, {{0, 2, 3, 1},
                                {4, 5, 7, 6},
                                {0, 1, 5, 4},
                                {2, 6, 7, 3},
                                {0, 4, 6, 2},
                                {1, 3, 7, 5}});
}

// Node normals are stored as signed bytes with 127 for 1.0, a step of about 0.008, and the default
// tolerance leaves room for that rounding. Tests pass 0 where the components are exactly 0 or 1 in
// size.
void ExpectNear(const XJVector& v, float x, float y, float z, float tol = 0.02f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}
} // namespace

TEST(IfsNormals, FlatSquareOfTwoTriangles)
{
    Surface s({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    ASSERT_TRUE(s.ifs.ComputeNormals(s.display, false, nullptr, FLT_MAX));
    ASSERT_EQ(s.display->GetNumNodeNormals(), 4);
    ASSERT_EQ(s.display->GetNumPolygonNormals(), 2);
    for (int i = 0; i < 4; ++i)
    {
        // Each normal takes three bytes, hence the offset 3 * i.
        const signed char* b = s.display->GetNodeNormals()->GetNormals() + 3 * i;
        EXPECT_EQ(int(b[0]), 0);
        EXPECT_EQ(int(b[1]), 0);
        EXPECT_EQ(int(b[2]), 127);
    }
    ExpectNear(s.PolygonNormal(1), 0, 0, 1, 0.0f);
}

TEST(IfsNormals, CubeCornersAtTwoCreaseAngles)
{
    std::unique_ptr<Surface> cube(MakeCube());
    // The default (an undefined angle) and 60 degrees: every corner is a
    // crease, so faces are drawn flat.
    for (float angle : {FLT_MAX, 1.0471976f})
    {
        // Cube faces meet at 90 degrees, which is over both limits.
        ASSERT_TRUE(cube->ifs.ComputeNormals(cube->display, false, nullptr, angle));
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(cube->display->GetNodeNormals()->IsUndefined(i)) << i;
    }
    ExpectNear(cube->PolygonNormal(0), 0, 0, -1, 0.0f);
    ExpectNear(cube->PolygonNormal(5), 1, 0, 0, 0.0f);

    // 1.745 radians is about 100 degrees, above the 90 between cube faces, so no corner is a
    // crease. Each corner then gets the mean direction of its three faces, with components of 1 /
    // sqrt(3) in size.
    ASSERT_TRUE(cube->ifs.ComputeNormals(cube->display, false, nullptr, 1.745f));
    const float c = 1.0f / std::sqrt(3.0f);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FALSE(cube->display->GetNodeNormals()->IsUndefined(i)) << i;
        // Node 5 is binary 101, the corner (1, 0, 1), and so expects (c, -c, c).
        const float x = (i & 1) ? c : -c;
        const float y = (i & 2) ? c : -c;
        const float z = (i & 4) ? c : -c;
        ExpectNear(cube->NodeNormal(i), x, y, z);
    }
}

TEST(IfsNormals, StraightAngleMarksNothing)
{
    // Two triangles folded flat onto each other: opposite normals.
    Surface s({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 0}}, {{0, 1, 2}, {2, 1, 3}});
    // The normals are 180 degrees apart, and a limit of pi cannot be exceeded.
    ASSERT_TRUE(s.ifs.ComputeNormals(s.display, false, nullptr, 3.1415927f));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(s.display->GetNodeNormals()->IsUndefined(i)) << i;
    // 3.0 radians is about 172 degrees, so the nodes on the shared edge, 1 and 2, are now creases.
    // Node 0 belongs to one triangle only and has nothing to differ from.
    ASSERT_TRUE(s.ifs.ComputeNormals(s.display, false, nullptr, 3.0f));
    EXPECT_TRUE(s.display->GetNodeNormals()->IsUndefined(1));
    EXPECT_FALSE(s.display->GetNodeNormals()->IsUndefined(0));
}

TEST(IfsNormals, UnusedNodeGetsZeroNotUndefined)
{
    Surface s({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}});
    ASSERT_TRUE(s.ifs.ComputeNormals(s.display, false, nullptr, FLT_MAX));
    // No polygon adds to node 3, so its normal stays zero. Undefined is kept for creases.
    EXPECT_FALSE(s.display->GetNodeNormals()->IsUndefined(3));
    ExpectNear(s.NodeNormal(3), 0, 0, 0, 0.0f);
}

TEST(IfsNormals, DegeneratePolygonsGetTheDefaultNormal)
{
    // Three points on a line and a polygon of two nodes span no plane, so both fall back to +z.
    Surface s({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}, {0, 1}});
    ASSERT_TRUE(s.ifs.ComputeNormals(s.display, false, nullptr, FLT_MAX));
    ExpectNear(s.PolygonNormal(0), 0, 0, 1, 0.0f);
    ExpectNear(s.PolygonNormal(1), 0, 0, 1, 0.0f);
}

TEST(IfsNormals, SplitElementFaceSharesOneNormal)
{
    const XJRef<XJDataFEMElements> elementsRef(new XJDataFEMElements());
    XJDataFEMElements* elements = elementsRef.Get();
    XJElement quad;
    ASSERT_TRUE(quad.Set(XJET_Quad, XJIntArray(0, 1, 2, 3), 1, -1));
    ASSERT_TRUE(elements->AddElement(quad));
    ASSERT_TRUE(elements->ComputeNeighbourInformation());
    ASSERT_EQ(elements->GetNeighbourStartIndex(0), 0);

    const XJRef<XJDisplayNodes> displayRef(new XJDisplayNodes());
    XJDisplayNodes* display = displayRef.Get();
    XJNodes* nodes = new XJNodes();
    nodes->AddNode(XJVector(0, 0, 0));
    nodes->AddNode(XJVector(1, 0, 0));
    // The raised corner bends the quad: before normalising, its triangles have the normals (0,
    // -0.5, 1) and (-0.5, 0, 1).
    nodes->AddNode(XJVector(1, 1, 0.5f));
    nodes->AddNode(XJVector(0, 1, 0));
    display->SetNodes(nodes);
    XJIFS ifs;
    ASSERT_TRUE(ifs.Allocate(2, 6, true, 0, true, true, false));
    ifs.SetNumNodesPerPolygon(3);
    const int conn[4] = {0, 1, 2, 3};
    const unsigned char t0[3] = {0, 1, 2};
    const unsigned char t1[3] = {0, 2, 3};
    // Both triangles carry element 0 and face 0, which marks them as pieces of one face.
    ifs.AddElementPolygon(conn, t0, 3, 0, 0);
    ifs.AddElementPolygon(conn, t1, 3, 0, 0);

    ASSERT_TRUE(ifs.ComputeNormals(display, false, elements, FLT_MAX));
    XJVector a, b;
    display->GetPolygonNormals()->Get(0, &a);
    display->GetPolygonNormals()->Get(1, &b);
    // With the second argument false each triangle keeps its own normal, and the sum is about
    // 0.89.
    EXPECT_GT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 0.3f);

    ASSERT_TRUE(ifs.ComputeNormals(display, true, elements, FLT_MAX));
    display->GetPolygonNormals()->Get(0, &a);
    display->GetPolygonNormals()->Get(1, &b);
    EXPECT_TRUE(a == b);
    // With the argument true both get the sum of the two triangle normals, brought to unit length.
    XJVector expected(-0.5f, -0.5f, 2.0f);
    expected.Normalize();
    ExpectNear(a, expected.x, expected.y, expected.z);
}

TEST(IfsNormals, MissingNodes)
{
    XJIFS ifs;
    const int tri[3] = {0, 1, 2};
    ifs.AddGrowPolygon(tri, 3, -1);
    EXPECT_FALSE(ifs.ComputeNormals(nullptr, false, nullptr, FLT_MAX));

    XJDisplayNodes display;
    ASSERT_TRUE(display.SetConstantNormals(XJVector(0, 0, 1), 1)); // no nodes: deleted
    display.AllocatePolygonNormals(1);
    EXPECT_FALSE(ifs.ComputeNormals(&display, false, nullptr, FLT_MAX));
    // The failed call also drops the polygon normals allocated just before it.
    EXPECT_EQ(display.GetPolygonNormals(), nullptr);

    display.SetNodes(new XJNodes());
    display.AllocateNodeNormals(3);
    // Nodes that are present but empty are not an error, unlike absent ones; the node normals
    // allocated above are removed all the same.
    EXPECT_TRUE(ifs.ComputeNormals(&display, false, nullptr, FLT_MAX));
    EXPECT_EQ(display.GetNodeNormals(), nullptr);
}

} // namespace test_ifs_normals
