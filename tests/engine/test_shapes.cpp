// Shape meshes: node and polygon counts, node order, facing of the
// polygons against their face normals, and the placed forms.
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOShapes.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_shapes
{

// Takes i as it stands, with no range check, which is why the tests below mostly pin the node
// count with an ASSERT before they index.
const XJVector& Node(const XJNodes& nodes, int i)
{
    return (*nodes.GetCoordinateArray())[i];
}

// Copies the indices into a vector so that one EXPECT_EQ compares length and order together and
// prints both lists when they differ.
std::vector<int> PolygonNodes(const XJIFS& faces, int i)
{
    const int* p = faces.GetPolygonNodes(i);
    return std::vector<int>(p, p + faces.GetPolygonNodeCount(i));
}

// Unit normal of a polygon from its first three corners.
XJVector FaceNormal(const XJIFS& faces, const XJNodes& nodes, int i)
{
    // Reads three corners without looking at the polygon's node count, so this must not be used on
    // the two-node polygons of a circle or a line.
    const int* p = faces.GetPolygonNodes(i);
    const XJVector a = Node(nodes, p[0]), b = Node(nodes, p[1]), c = Node(nodes, p[2]);
    // The order of the factors sets the sign: corners running counter-clockwise as seen by the
    // viewer give a normal towards the viewer. For (0,0,0), (0,1,0), (-1,0,0) the edges are
    // (0,1,0) and (-1,0,0), and their cross product is (0,0,1).
    XJVector n = (b - a).Cross(c - a);
    n.Normalize();
    return n;
}

// Every polygon of a closed solid around the centre faces away from it
// (sign 1) or towards it (sign -1), and has a unit normal.
void ExpectFacing(const XJIFS& faces, const XJNodes& nodes, const XJVector& centre, float sign)
{
    for (int i = 0; i < faces.GetNumPolygons(); ++i)
    {
        // Adds the polygon index to each failure message, which otherwise would not tell which
        // face is wrong.
        SCOPED_TRACE(i);
        const XJVector n = FaceNormal(faces, nodes, i);
        // A polygon whose first three corners lie on one line has a zero cross product, and no
        // scaling brings that to length 1, so collapsed faces fail here.
        EXPECT_NEAR(n.GetLength(), 1.0f, 1e-4f);
        // Averages the corners to get a point on the face. It works for triangles and quads alike
        // because the count is taken from the polygon.
        XJVector mid(0, 0, 0);
        const int count = faces.GetPolygonNodeCount(i);
        for (int k = 0; k < count; ++k)
            mid += Node(nodes, faces.GetPolygonNodes(i)[k]);
        mid *= 1.0f / float(count);
        // The comparison is strict, so the centre must not lie in the plane of a face, where the
        // product would be 0. For the top of the box tested below, the middle is (1,1,4) and the
        // centre (1,1,1), which gives (0,0,3) times (0,0,1) = 3.
        EXPECT_GT(sign * n.Dot(mid - centre), 0.0f);
    }
}

// The tolerance is absolute and applies to each component, which suits the coordinates of a few
// units used here but would be too tight for large ones.
void ExpectNear(const XJVector& a, const XJVector& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Pins exact node positions and index lists, not just counts, so a change of start angle or
// winding shows up here first.
TEST(Shapes, DiscNodesAndWinding)
{
    XJIFS faces;
    XJNodes nodes;
    ASSERT_TRUE(XJCreateDisc(4, false, &faces, nodes, 1.0f));
    ASSERT_EQ(nodes.GetNumNodes(), 5);
    // The centre comes first, then the ring from +y counter-clockwise: 90, 180, 270 and 0 degrees.
    const XJVector expected[5] = {XJVector(0, 0, 0), XJVector(0, 1, 0), XJVector(-1, 0, 0),
                                  XJVector(0, -1, 0), XJVector(1, 0, 0)};
    for (int i = 0; i < 5; ++i)
        ExpectNear(Node(nodes, i), expected[i]);
    ASSERT_EQ(faces.GetNumPolygons(), 4);
    EXPECT_EQ(faces.GetNumNodesPerPolygon(), 3);
    // A fan around node 0 with corners {0, k, k + 1}. The last triangle wraps from node 4 to node
    // 1, not to a fifth ring node.
    const std::vector<std::vector<int>> forward = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(PolygonNodes(faces, i), forward[i]);
        ExpectNear(FaceNormal(faces, nodes, i), XJVector(0, 0, 1));
    }

    XJIFS back;
    XJNodes backNodes;
    ASSERT_TRUE(XJCreateDisc(4, true, &back, backNodes, 1.0f));
    // Reversing changes the order of the triangles as well as the winding: the fan still starts at
    // ring node 1 but walks backwards, 1 to 4, 4 to 3 and so on.
    const std::vector<std::vector<int>> reversed = {{0, 1, 4}, {0, 4, 3}, {0, 3, 2}, {0, 2, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(PolygonNodes(back, i), reversed[i]);
        ExpectNear(FaceNormal(back, backNodes, i), XJVector(0, 0, -1));
    }
    // The index lists were compared with constants only, so this ties them to the number of nodes
    // really created.
    EXPECT_TRUE(back.IsValid(backNodes.GetNumNodes()));
}

TEST(Shapes, SphereTable)
{
    struct Case
    {
        int n, m;
        bool outward;
        // The expected counts follow from n slices and m bands: n * (m - 1) + 2 nodes, 2 * n
        // triangles at the poles and n * (m - 2) quads between them. For 6 and 5 that is 6 * 4 + 2
        // = 26, 12 and 18. With m = 2 the two fans share one ring and no quads are left.
        int nodes, triangles, quads;
    } cases[] = {
        {8, 2, true, 10, 16, 0},
        {8, 2, false, 10, 16, 0},
        {6, 5, true, 26, 12, 18},
        {12, 8, false, 86, 24, 72},
    };
    // Off the origin and different on each axis, so a centre that is ignored or has swapped
    // components fails the radius test.
    const XJVector centre(1, 2, 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << "x" << c.m << (c.outward ? " out" : " in"));
        XJIFS faces;
        XJNodes nodes;
        ASSERT_TRUE(XJCreateSphere(centre, c.n, c.m, c.outward, faces, nodes, 2.0f));
        ASSERT_EQ(nodes.GetNumNodes(), c.nodes);
        ASSERT_EQ(faces.GetNumPolygons(), c.triangles + c.quads);
        EXPECT_TRUE(faces.IsValid(nodes.GetNumNodes()));
        // The total is already fixed, so counting the three-node polygons also fixes how many
        // others there are.
        int triangles = 0;
        for (int i = 0; i < faces.GetNumPolygons(); ++i)
            triangles += faces.GetPolygonNodeCount(i) == 3;
        EXPECT_EQ(triangles, c.triangles);
        for (int i = 0; i < nodes.GetNumNodes(); ++i)
            EXPECT_NEAR((Node(nodes, i) - centre).GetLength(), 2.0f, 1e-5f);
        // The first node is the pole that depends on the facing: for centre (1,2,3) and radius 2
        // it is (1,2,5) outward and (1,2,1) inward. The last node is the opposite pole.
        ExpectNear(Node(nodes, 0), centre + XJVector(0, 0, c.outward ? 2.0f : -2.0f));
        ExpectNear(Node(nodes, c.nodes - 1), centre + XJVector(0, 0, c.outward ? -2.0f : 2.0f));
        ExpectFacing(faces, nodes, centre, c.outward ? 1.0f : -1.0f);
    }
}

TEST(Shapes, TubeTable)
{
    struct Case
    {
        int n, segments;
        bool capBase, capTop;
        // Sides give n * (segments + 1) nodes and n * segments polygons. A cap adds n + 1 nodes,
        // since it brings its own centre and rim instead of sharing the side ring, and n
        // triangles. The third case is 24 + 7 nodes and 18 + 6 polygons.
        int nodes, polygons;
    } cases[] = {
        {8, 1, false, false, 16, 8},
        {8, 1, true, true, 16 + 2 * 9, 24},
        {6, 3, true, false, 24 + 7, 24},
        {10, 2, false, true, 30 + 11, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << " slices, " << c.segments << " segments");
        XJIFS faces;
        XJNodes nodes;
        ASSERT_TRUE(XJCreateTubeZ(c.n, true, c.capBase, c.capTop, faces, nodes, 1.0f, 0.5f, 2.0f,
                                  c.segments));
        ASSERT_EQ(nodes.GetNumNodes(), c.nodes);
        ASSERT_EQ(faces.GetNumPolygons(), c.polygons);
        EXPECT_TRUE(faces.IsValid(nodes.GetNumNodes()));
        // Rings shrink linearly from r0 at z = 0 to r1 at z = 2.
        for (int i = 0; i < c.n * (c.segments + 1); ++i)
        {
            // The loop stops before the cap nodes, which come after all the side rings.
            const XJVector& p = Node(nodes, i);
            // The integer division gives the ring number. With 6 slices and 3 segments, node 13 is
            // on ring 2, so f = 2/3, z = 1.333 and the radius is 0.667.
            const float f = float(i / c.n) / float(c.segments);
            EXPECT_NEAR(p.z, 2.0f * f, 1e-5f);
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0f - 0.5f * f, 1e-5f);
        }
        // With reverse set the sides face outward and the caps away.
        ExpectFacing(faces, nodes, XJVector(0, 0, 1), 1.0f);
    }
    // Without reverse, the sides face the axis. The caps are left out, so this checks the side
    // polygons alone.
    XJIFS inward;
    XJNodes inwardNodes;
    ASSERT_TRUE(XJCreateTubeZ(8, false, false, false, inward, inwardNodes, 1, 1, 2, 1));
    ExpectFacing(inward, inwardNodes, XJVector(0, 0, 1), -1.0f);
}

TEST(Shapes, ConeTable)
{
    struct Case
    {
        int n;
        bool capBase, singleApex;
        // The base ring has n nodes. A single apex adds one node, otherwise each side has its own
        // apex node at the same place and the ring adds n more. A cap adds n + 1 nodes and n
        // polygons, so the last case is 6 + 6 + 7 = 19 nodes and 12 polygons.
        int nodes, polygons;
    } cases[] = {
        {8, false, true, 9, 8},
        {8, true, true, 9 + 9, 16},
        {6, false, false, 12, 6},
        {6, true, false, 12 + 7, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << (c.capBase ? " capped" : "")
                                        << (c.singleApex ? " single apex" : ""));
        XJIFS faces;
        XJNodes nodes;
        ASSERT_TRUE(XJCreateCone(c.n, true, c.capBase, c.singleApex, faces, nodes, 0.5f, 3.0f));
        ASSERT_EQ(nodes.GetNumNodes(), c.nodes);
        ASSERT_EQ(faces.GetNumPolygons(), c.polygons);
        EXPECT_TRUE(faces.IsValid(nodes.GetNumNodes()));
        // The tip is on the axis at the height; every side meets it.
        for (int i = 0; i < c.n; ++i)
        {
            // Side polygons come before those of the cap, so the first n are the sides, each with
            // its apex as third corner. Going through all of them also covers the separate apex
            // nodes.
            const int apex = faces.GetPolygonNodes(i)[2];
            ExpectNear(Node(nodes, apex), XJVector(0, 0, 3.0f));
            EXPECT_NEAR(Node(nodes, i).z, 0.0f, 1e-6f);
        }
        // The reference point (0,0,1) is inside the cone, between the base at 0 and the tip at 3.
        // A point on the base would make the product for the cap zero.
        ExpectFacing(faces, nodes, XJVector(0, 0, 1.0f), 1.0f);
    }
}

TEST(Shapes, BoxGridRevolutionCounts)
{
    XJIFS box;
    XJNodes boxNodes;
    // The second vector is the full size, not the half size: the box spans 1 - 1 to 1 + 1 in x, -1
    // to 3 in y and -2 to 4 in z. Nodes 0 and 6 are opposite corners of it.
    ASSERT_TRUE(XJCreateBox(XJVector(1, 1, 1), XJVector(2, 4, 6), box, boxNodes));
    ASSERT_EQ(boxNodes.GetNumNodes(), 8);
    ASSERT_EQ(box.GetNumPolygons(), 6);
    ExpectNear(Node(boxNodes, 0), XJVector(0, -1, 4));
    ExpectNear(Node(boxNodes, 6), XJVector(2, 3, -2));
    ExpectFacing(box, boxNodes, XJVector(1, 1, 1), 1.0f);

    XJIFS grid;
    XJNodes gridNodes;
    // Three by two cells need (3 + 1) * (2 + 1) = 12 nodes, and the last one is the far corner,
    // raised to the given height 0.5.
    ASSERT_TRUE(XJCreateGrid(0.5f, XJVector2F(0, 0), XJVector2F(3, 1), 3, 2, grid, gridNodes));
    ASSERT_EQ(gridNodes.GetNumNodes(), 12);
    ASSERT_EQ(grid.GetNumPolygons(), 6);
    ExpectNear(Node(gridNodes, 11), XJVector(3, 1, 0.5f));
    for (int i = 0; i < 6; ++i)
        ExpectNear(FaceNormal(grid, gridNodes, i), XJVector(0, 0, 1));

    XJFloatArray profile;
    ASSERT_TRUE(XJCreateCircleProfile(3, profile, 0.25f));
    XJIFS closed, open;
    XJNodes closedNodes, openNodes;
    // With -1 as the last argument the sweep closes on itself, so four steps need only four rings
    // of three nodes and the last ring joins the first.
    ASSERT_TRUE(XJCreateRevolution(profile, 4, closed, closedNodes, 1.0f, 0.0f, -1.0f));
    EXPECT_EQ(closedNodes.GetNumNodes(), 4 * 3);
    EXPECT_EQ(closed.GetNumPolygons(), 4 * 3);
    EXPECT_TRUE(closed.IsValid(closedNodes.GetNumNodes()));
    ASSERT_TRUE(XJCreateRevolution(profile, 4, open, openNodes, 1.0f, 0.0f, 3.1415927f));
    // A sweep that stops at pi does not reuse its first ring, so four steps need five rings. The
    // last ring starts at node 4 * 3 = 12, at radius 1 + 0.25.
    EXPECT_EQ(openNodes.GetNumNodes(), 5 * 3);
    EXPECT_EQ(open.GetNumPolygons(), 4 * 3);
    // The last ring of the open sweep lies at the end angle, on -x.
    ExpectNear(Node(openNodes, 12), XJVector(-1.25f, 0, 0));
}

TEST(Shapes, HemisphereTorusCircleLine)
{
    XJIFS dome;
    XJNodes domeNodes;
    // The radius 2 and the height 1 differ on purpose here: the dome is flattened, so mixing up
    // the two arguments moves the top node or the rim.
    ASSERT_TRUE(XJCreateHemisphere(8, 3, true, dome, domeNodes, 2.0f, 1.0f));
    ASSERT_EQ(domeNodes.GetNumNodes(), 1 + 8 * 3);
    ASSERT_EQ(dome.GetNumPolygons(), 8 * 3);
    EXPECT_TRUE(dome.IsValid(domeNodes.GetNumNodes()));
    ExpectNear(Node(domeNodes, 0), XJVector(0, 0, 1));
    // The open rim lies in z = 0 at the full radius.
    for (int i = 1 + 8 * 2; i < 1 + 8 * 3; ++i)
    {
        EXPECT_NEAR(Node(domeNodes, i).z, 0.0f, 1e-6f);
        EXPECT_NEAR(std::hypot(Node(domeNodes, i).x, Node(domeNodes, i).y), 2.0f, 1e-5f);
    }
    // The origin lies in the plane of the rim. That works because the dome has no base polygon,
    // for which the product would be 0.
    ExpectFacing(dome, domeNodes, XJVector(0, 0, 0), 1.0f);

    XJIFS torus;
    XJNodes torusNodes;
    ASSERT_TRUE(XJCreateTorus(6, 4, torus, torusNodes, 2.0f, 0.5f));
    // Both directions close, so there are as many nodes as quads: 6 * 4 of each, with no doubled
    // seam.
    ASSERT_EQ(torusNodes.GetNumNodes(), 24);
    ASSERT_EQ(torus.GetNumPolygons(), 24);
    EXPECT_TRUE(torus.IsValid(torusNodes.GetNumNodes()));
    for (int i = 0; i < 24; ++i)
    {
        const XJVector& p = Node(torusNodes, i);
        // The inner hypot is the distance from the z axis. Taking off 2 gives the offset from the
        // circle in the middle of the tube, and with z that must make the tube radius: (2.5, 0, 0)
        // gives hypot(0.5, 0) = 0.5.
        EXPECT_NEAR(std::hypot(std::hypot(p.x, p.y) - 2.0f, p.z), 0.5f, 1e-5f);
    }

    XJIFS ring;
    XJNodes ringNodes;
    ASSERT_TRUE(XJCreateCircle(XJVector(1, 1, 1), 5, &ring, ringNodes, 1.0f));
    ASSERT_EQ(ring.GetNumPolygons(), 5);
    // Circle polygons are two-node edges, and the last one closes the ring from node 4 back to
    // node 0.
    EXPECT_EQ(PolygonNodes(ring, 4), (std::vector<int>{4, 0}));
    // A second circle adds its ring after the first.
    ASSERT_TRUE(XJCreateCircle(XJVector(0, 0, 0), 3, nullptr, ringNodes, 1.0f));
    // Five nodes from the first circle plus three. The call also shows that the polygon set may be
    // null when only nodes are wanted.
    EXPECT_EQ(ringNodes.GetNumNodes(), 8);

    XJIFS line;
    XJNodes lineNodes;
    ASSERT_TRUE(XJCreateLine(XJVector(0, 0, 0), XJVector(1, 2, 3), line, lineNodes));
    EXPECT_EQ(PolygonNodes(line, 0), (std::vector<int>{0, 1}));
    ExpectNear(Node(lineNodes, 1), XJVector(1, 2, 3));
}

TEST(Shapes, PlacedBetweenPoints)
{
    XJIFS along, between;
    XJNodes alongNodes, betweenNodes;
    // The end points of the placed tube lie 2 apart along +z, so placing it must amount to a shift
    // by (1,0,0). Comparing node by node also catches a roll about the axis, which the facing and
    // count checks would miss.
    ASSERT_TRUE(XJCreateTubeZ(8, true, true, true, along, alongNodes, 0.5f, 0.5f, 2.0f, 1));
    ASSERT_TRUE(XJCreateTubeBetween(XJVector(1, 0, 0), XJVector(1, 0, 2), 8, true, true, true, 0.5f,
                                    0.5f, between, betweenNodes, 1));
    ASSERT_EQ(betweenNodes.GetNumNodes(), alongNodes.GetNumNodes());
    for (int i = 0; i < alongNodes.GetNumNodes(); ++i)
        ExpectNear(Node(betweenNodes, i), Node(alongNodes, i) + XJVector(1, 0, 0));

    // A cone from (1, 1, 1) towards -x: the tip lands on the end point.
    XJIFS cone;
    XJNodes coneNodes;
    ASSERT_TRUE(XJCreateConeBetween(XJVector(1, 1, 1), XJVector(-2, 1, 1), 6, true, false, true,
                                    0.5f, cone, coneNodes));
    // Six base nodes take the indices 0 to 5, so the single apex is node 6. The base ring must
    // then lie in the plane x = 1, square to the axis.
    ExpectNear(Node(coneNodes, 6), XJVector(-2, 1, 1));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(Node(coneNodes, i).x, 1.0f, 1e-5f);
}

TEST(Shapes, RotationFromZ)
{
    // Includes +z, where nothing has to turn, and -z, where the cross product with z is zero and
    // gives no rotation axis. Several directions are not unit length, so the result must not
    // depend on length.
    const XJVector directions[] = {XJVector(0, 0, 1),  XJVector(0, 0, -3), XJVector(1, 0, 0),
                                   XJVector(0, -2, 0), XJVector(1, 2, 3),  XJVector(-1, 0.5f, -2)};
    for (const XJVector& d : directions)
    {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        XJMatrix4 m;
        XJRotationFromZ(d, m);
        XJVector z(0, 0, 1);
        z.TransformVector(m);
        ExpectNear(z, d.GetNormalized());
        // A rotation: the axes stay unit and at right angles.
        XJVector x(1, 0, 0), y(0, 1, 0);
        x.TransformVector(m);
        y.TransformVector(m);
        EXPECT_NEAR(x.GetLength(), 1.0f, 1e-5f);
        EXPECT_NEAR(x.Dot(y), 0.0f, 1e-5f);
        // This rules out a mirrored matrix, which would pass the length and angle tests. It also
        // fixes the length of y, since x is unit and at right angles to it.
        ExpectNear(x.Cross(y), z);
    }
    XJMatrix4 m;
    // A zero vector has no direction, and the agreed result is no rotation rather than NaN
    // entries.
    XJRotationFromZ(XJVector(0, 0, 0), m);
    EXPECT_TRUE(m.IsIdentity());
}

} // namespace test_shapes
