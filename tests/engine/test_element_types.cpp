// The element-type table and its queries. The consistency test checks the
// lists against each other and against a reference geometry of every type,
// so that a wrong node number anywhere in the table shows up.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "XJOArray.h"
#include "XJOElementTypes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"

// Unity batches: this file's helpers stay in its own namespace.
namespace test_element_types
{

namespace ElemTypeTest
{
// One expected row of the table. Its place in kScalars is the type number, so rows must follow the
// order of the enum. A type added to the enum without a row here leaves a zero-filled row with
// null strings at the end of the array.
struct Scalars
{
    const char* name;
    const char* keyword;
    // The column faceNodeValues counts differently by type: for solids it is the sum of the face
    // ring lengths, for the others the sum of the display polygon lengths. Hexahedron_20 has 6
    // rings of 8 nodes, hence 48; Quad_8 has 6 triangles, hence 18.
    int nodes, corners, polygons, faceNodeValues, faces, edges;
    bool solid;
};

// The scalar columns, typed in a second time on purpose.
const Scalars kScalars[XJET_NumRecords] = {
    {"Beam", "%BEAMS", 2, 2, 1, 2, 0, 1, false},
    {"Beam_3", "%BEAMS_3", 3, 2, 2, 4, 0, 1, false},
    {"Triangle", "%TRIANGLES", 3, 3, 1, 3, 1, 3, false},
    {"Triangle_6", "%TRIANGLES_6", 6, 3, 4, 12, 1, 3, false},
    {"Quad", "%QUADS", 4, 4, 1, 4, 1, 4, false},
    {"Quad_8", "%QUADS_8", 8, 4, 6, 18, 1, 4, false},
    {"Quad_9", "%QUADS_9", 9, 4, 8, 24, 1, 4, false},
    {"Tetrahedron", "%TETRAHEDRONS", 4, 4, 4, 12, 4, 6, true},
    {"Tetrahedron_10", "%TETRAHEDRONS_10", 10, 4, 16, 24, 4, 6, true},
    {"Hexahedron", "%HEXAHEDRONS", 8, 8, 6, 24, 6, 12, true},
    {"Hexahedron_16", "%HEXAHEDRONS_16", 16, 8, 20, 40, 6, 12, true},
    {"Hexahedron_20", "%HEXAHEDRONS_20", 20, 8, 36, 48, 6, 12, true},
    {"Pentahedron", "%PENTAHEDRONS", 6, 6, 5, 18, 5, 9, true},
    {"Pentahedron_15", "%PENTAHEDRONS_15", 15, 6, 26, 36, 5, 9, true},
    {"Brick", "%BRICK", 8, 8, 6, 24, 6, 12, true},
    {"Thick shell", "%THICKSHELL", 8, 8, 6, 24, 6, 12, true},
    {"Shell", "%SHELL", 4, 4, 1, 4, 1, 4, false},
    {"Rigid Shell", "%RIGIDSHELL", 4, 4, 1, 4, 1, 4, false},
    {"Point", "%POINTS", 1, 1, 1, 1, 0, 0, false},
    {"Pyramid", "%PYRAMIDS", 5, 5, 5, 16, 5, 8, true},
    {"Pyramid_13", "%PYRAMIDS_13", 13, 5, 22, 32, 5, 8, true},
    {"Unknown", "%UNKNOWN", 0, 0, 0, 0, 0, 0, false},
    {"NULL", "NULL", 0, 0, 0, 0, 0, 0, false},
};

// A pair of node numbers with a direction. Where direction must not matter, the tests sort the
// pair or look up both orders.
typedef std::pair<int, int> Edge;

// Where the higher-order nodes sit, from the numbering of the mid-edge
// nodes (not from the face lists).
std::map<int, Edge> MidEdgeNodes(int type)
{
    // The key is the mid-edge node and the value its two end corners. Linear types fall to the
    // default and give an empty map, so loops over the result do nothing for them.
    switch (type)
    {
    case XJET_Beam3:
        // Beam_3 is numbered along its length: the middle node is 1 and the ends are 0 and 2. It
        // is the one type here whose corners are not its lowest node numbers.
        return {{1, {0, 2}}};
    case XJET_Triangle6:
        return {{3, {0, 1}}, {4, {1, 2}}, {5, {2, 0}}};
    case XJET_Quad8:
    case XJET_Quad9:
        // Quad_9 shares this list with Quad_8. Its node 8 is the centre of the face and belongs to
        // no edge, so ReferencePositions places it separately.
        return {{4, {0, 1}}, {5, {1, 2}}, {6, {2, 3}}, {7, {3, 0}}};
    case XJET_Tetrahedron10:
        return {{4, {0, 1}}, {5, {1, 2}}, {6, {2, 0}}, {7, {0, 3}}, {8, {1, 3}}, {9, {2, 3}}};
    case XJET_Hexahedron16:
        // Mid nodes exist only on the bottom and top rings; the four upright edges have none. The
        // side faces therefore have 6 nodes while the bottom and top have 8.
        return {{8, {0, 1}},  {9, {1, 2}},  {10, {2, 3}}, {11, {3, 0}},
                {12, {4, 5}}, {13, {5, 6}}, {14, {6, 7}}, {15, {7, 4}}};
    case XJET_Hexahedron20:
        return {{8, {0, 1}},  {9, {1, 2}},  {10, {2, 3}}, {11, {3, 0}}, {12, {4, 5}}, {13, {5, 6}},
                {14, {6, 7}}, {15, {7, 4}}, {16, {0, 4}}, {17, {1, 5}}, {18, {2, 6}}, {19, {3, 7}}};
    case XJET_Pentahedron15:
        return {{6, {0, 1}},  {7, {1, 2}},  {8, {2, 0}},  {9, {3, 4}}, {10, {4, 5}},
                {11, {5, 3}}, {12, {0, 3}}, {13, {1, 4}}, {14, {2, 5}}};
    case XJET_Pyramid13:
        return {{5, {0, 1}}, {6, {1, 2}},  {7, {2, 3}},  {8, {3, 0}},
                {9, {0, 4}}, {10, {1, 4}}, {11, {2, 4}}, {12, {3, 4}}};
    default:
        return {};
    }
}

// A skewing map with a positive determinant, so that nothing lines up by
// accident while orientations are kept.
XJVector Skew(float x, float y, float z)
{
    // The linear part has the determinant 1.041. Because the map is affine, midpoints stay
    // midpoints and flat faces stay flat, which the geometry test relies on. The constant offsets
    // keep the element away from the origin, so code that forgets a subtraction does not pass by
    // luck.
    return XJVector(x + 0.2f * y + 3.0f, 1.3f * y + 0.1f * z - 1.0f, 0.8f * z + 0.05f * x + 2.0f);
}

std::vector<XJVector> CornerPositions(int type)
{
    // Corners only, in the order of the node numbers. For the solids with two rings the bottom
    // ring comes first and runs counter-clockwise seen from +z, then the top ring in the same
    // order. Turning a ring round would reverse the expected face normals.
    switch (type)
    {
    case XJET_Beam:
    case XJET_Beam3:
        return {Skew(0, 0, 0), Skew(2, 1, 0)};
    case XJET_Triangle:
    case XJET_Triangle6:
        return {Skew(0, 0, 0), Skew(1, 0, 0), Skew(0, 1, 0)};
    case XJET_Quad:
    case XJET_Quad8:
    case XJET_Quad9:
    case XJET_Shell:
    case XJET_RigidShell:
        // Flat but not a parallelogram, so opposite sides differ and swapped corners change the
        // result.
        return {Skew(0, 0, 0), Skew(2, 0, 0), Skew(2.5f, 1.5f, 0), Skew(0, 1, 0)};
    case XJET_Tetrahedron:
    case XJET_Tetrahedron10:
        return {Skew(0, 0, 0), Skew(1, 0, 0), Skew(0, 1, 0), Skew(0, 0, 1)};
    case XJET_Pentahedron:
    case XJET_Pentahedron15:
        return {Skew(0, 0, 0), Skew(1, 0, 0), Skew(0, 1, 0),
                Skew(0, 0, 1), Skew(1, 0, 1), Skew(0, 1, 1)};
    case XJET_Pyramid:
    case XJET_Pyramid13:
        return {Skew(-1, -1, 0), Skew(1, -1, 0), Skew(1, 1, 0), Skew(-1, 1, 0), Skew(0, 0, 1)};
    case XJET_Point:
        return {Skew(0, 0, 0)};
    case XJET_Unknown:
    case XJET_NULL:
        return {};
    // A type without a case of its own also lands here and gets eight corners, so a new element
    // type with another shape needs its own case.
    default: // the hexahedron family
        return {Skew(-1, -1, -1), Skew(1, -1, -1), Skew(1, 1, -1), Skew(-1, 1, -1),
                Skew(-1, -1, 1),  Skew(1, -1, 1),  Skew(1, 1, 1),  Skew(-1, 1, 1)};
    }
}

std::vector<XJVector> ReferencePositions(int type)
{
    // The steps depend on each other: corners first, then room for the remaining nodes, then the
    // midpoints calculated from the corners.
    std::vector<XJVector> p = CornerPositions(type);
    // The two corners arrive at 0 and 1, but Beam_3 has its second end at node 2. Inserting a
    // placeholder moves it there; the loop below then overwrites the placeholder with the midpoint
    // of nodes 0 and 2.
    if (type == XJET_Beam3)
        p.insert(p.begin() + 1, XJVector(0, 0, 0));
    // The new places hold zeros only until the midpoints are filled in. For linear types the size
    // is already right and nothing is added.
    p.resize(static_cast<size_t>(XJElementTypeNumNodes(type)), XJVector(0, 0, 0));
    for (const auto& m : MidEdgeNodes(type))
        p[m.first] = (p[m.second.first] + p[m.second.second]) * 0.5f;
    if (type == XJET_Quad9)
        p[8] = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
    return p;
}

// Twice the vector area of a ring: its direction is the right-hand normal.
XJVector RingArea(const std::vector<XJVector>& pos, const uint8_t* nodes, int count)
{
    // Adds the cross products of successive nodes, with the modulo closing the ring. For a closed
    // ring the sum does not depend on the origin: the unit square gives (0, 0, 2) wherever it
    // lies. Nodes in the middle of a straight side contribute nothing extra, so a full ring and
    // its corner ring give the same vector.
    XJVector a(0, 0, 0);
    for (int k = 0; k < count; ++k)
        a += pos[nodes[k]].Cross(pos[nodes[(k + 1) % count]]);
    return a;
}

XJVector Centroid(const std::vector<XJVector>& pos, const uint8_t* nodes, int count)
{
    // The mean of the ring's nodes, not the centre of its area. The count must not be zero; the
    // callers pass faces, which have at least three nodes.
    XJVector c(0, 0, 0);
    for (int k = 0; k < count; ++k)
        c += pos[nodes[k]];
    return c / float(count);
}

void ExpectNear(const XJVector& a, const XJVector& b, float tol, const char* what)
{
    // The tolerance applies to each component by itself, so a failure shows which axis is off.
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
} // namespace ElemTypeTest

using namespace ElemTypeTest;

TEST(ElemTypeTable, ScalarColumnsNamesAndListPresence)
{
    // The loop includes the last two records, Unknown and NULL, whose counts are zero and whose
    // lists must be absent.
    for (int t = 0; t < XJET_NumRecords; ++t)
    {
        SCOPED_TRACE(t);
        const XJElementTypeInfo& info = XJElementTypeGetInfo(t);
        const Scalars& s = kScalars[t];
        // A record is looked up by its position, so the type stored in it must equal that
        // position; a row inserted in the wrong place fails here first.
        EXPECT_EQ(info.type, t);
        EXPECT_STREQ(info.name, s.name);
        EXPECT_STREQ(info.xjfKeyword, s.keyword);
        EXPECT_EQ(info.numNodes, s.nodes);
        EXPECT_EQ(info.numCornerNodes, s.corners);
        EXPECT_EQ(info.numPolygons, s.polygons);
        EXPECT_EQ(info.numFaceNodeValues, s.faceNodeValues);
        EXPECT_EQ(info.numFaces, s.faces);
        EXPECT_EQ(info.numEdges, s.edges);
        EXPECT_EQ(info.solid != 0, s.solid);
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(info.reserved[r], 0);
        // A list pointer is null exactly when its count is zero. The other tests rely on this when
        // they index a list after checking nothing but the count.
        EXPECT_EQ(info.polygons != nullptr, s.polygons > 0);
        EXPECT_EQ(info.faces != nullptr, s.faces > 0);
        EXPECT_EQ(info.cornerFaces != nullptr, s.faces > 0);
        EXPECT_EQ(info.edges != nullptr, s.edges > 0);
        EXPECT_EQ(XJElementTypeName(t), s.name);
        EXPECT_EQ(XJElementTypeXJFKeyword(t), s.keyword);
    }
    // Eight node bytes and a count make 9 bytes for a face, the face index makes 10 for a polygon,
    // and an edge is two node bytes. A wider field or padding would change these sizes.
    EXPECT_EQ(sizeof(XJElementTypePolygon), 10u);
    EXPECT_EQ(sizeof(XJElementTypeFace), 9u);
    EXPECT_EQ(sizeof(XJElementTypeEdge), 2u);
}

// Addresses are compared, not contents, so a list that was duplicated and then changed in one
// place cannot pass.
TEST(ElemTypeTable, SharedListsAreTheSameLists)
{
    const XJElementTypeInfo* T = XJElementTypeTable;
    for (int t : {XJET_Brick, XJET_ThickShell})
    {
        EXPECT_EQ(T[t].faces, T[XJET_Hexahedron].faces);
        EXPECT_EQ(T[t].cornerFaces, T[XJET_Hexahedron].cornerFaces);
        EXPECT_EQ(T[t].polygons, T[XJET_Hexahedron].polygons);
        EXPECT_EQ(T[t].edges, T[XJET_Hexahedron].edges);
    }
    for (int t : {XJET_Shell, XJET_RigidShell})
    {
        EXPECT_EQ(T[t].faces, T[XJET_Quad].faces);
        EXPECT_EQ(T[t].cornerFaces, T[XJET_Quad].cornerFaces);
        EXPECT_EQ(T[t].polygons, T[XJET_Quad].polygons);
        EXPECT_EQ(T[t].edges, T[XJET_Quad].edges);
    }
    // Each pair names the higher-order type first and its linear type second. They share corner
    // faces and edges only; the full faces and display polygons differ because they include the
    // extra nodes.
    const std::pair<int, int> higher[] = {{XJET_Triangle6, XJET_Triangle},
                                          {XJET_Quad8, XJET_Quad},
                                          {XJET_Quad9, XJET_Quad},
                                          {XJET_Tetrahedron10, XJET_Tetrahedron},
                                          {XJET_Hexahedron16, XJET_Hexahedron},
                                          {XJET_Hexahedron20, XJET_Hexahedron},
                                          {XJET_Pentahedron15, XJET_Pentahedron},
                                          {XJET_Pyramid13, XJET_Pyramid}};
    for (const auto& h : higher)
    {
        EXPECT_EQ(T[h.first].cornerFaces, T[h.second].cornerFaces) << h.first;
        EXPECT_EQ(T[h.first].edges, T[h.second].edges) << h.first;
    }
    // The centre node of Quad_9 is not part of the ring, so both types have the same eight-node
    // face.
    EXPECT_EQ(T[XJET_Quad8].faces, T[XJET_Quad9].faces);
    // In a linear type every face node is a corner, so one list serves as both full faces and
    // corner faces.
    for (int t : {XJET_Triangle, XJET_Quad, XJET_Tetrahedron, XJET_Hexahedron, XJET_Pentahedron,
                  XJET_Pyramid})
        EXPECT_EQ(T[t].faces, T[t].cornerFaces) << t;
}

// Lists against each other: lengths, node ranges, unused slots, totals,
// corner faces as the corner subsequence of the faces, edges as the corner
// sides of the faces, closed and consistently oriented solid surfaces.
TEST(ElemTypeTable, ListsAreConsistentWithEachOther)
{
    // The scalar counts used here as limits are checked against kScalars in the test above; this
    // one checks the lists they describe.
    for (int t = 0; t < XJET_NumRecords; ++t)
    {
        SCOPED_TRACE(XJElementTypeName(t).ShortChar());
        const XJElementTypeInfo& info = XJElementTypeGetInfo(t);
        const int nodes = info.numNodes;
        const int corners = info.numCornerNodes;

        int polygonNodes = 0;
        std::set<int> polygonNodeSet;
        for (int p = 0; p < info.numPolygons; ++p)
        {
            const XJElementTypePolygon& poly = info.polygons[p];
            // These are ASSERTs because the count limits the loops over the eight-place node array
            // below.
            ASSERT_GE(poly.numNodes, 1);
            ASSERT_LE(poly.numNodes, 8);
            // Polygons of types without faces carry XJET_NoFace in place of an index. For the
            // others the value is used to index the face list a few lines down, so it must be in
            // range before the test goes on.
            if (info.numFaces == 0)
            {
                EXPECT_EQ(poly.face, XJET_NoFace);
            }
            else
            {
                ASSERT_LT(poly.face, info.numFaces);
            }
            for (int k = 0; k < 8; ++k)
            {
                if (k < poly.numNodes)
                {
                    EXPECT_LT(poly.nodes[k], nodes);
                    polygonNodeSet.insert(poly.nodes[k]);
                }
                else
                {
                    // Places past the count must be zero, so that equal polygons are also equal
                    // byte for byte.
                    EXPECT_EQ(poly.nodes[k], 0);
                }
            }
            if (info.numFaces > 0)
            {
                const XJElementTypeFace& face = info.faces[poly.face];
                for (int k = 0; k < poly.numNodes; ++k)
                {
                    bool onFace = false;
                    for (int j = 0; j < face.numNodes; ++j)
                        onFace = onFace || face.nodes[j] == poly.nodes[k];
                    // Quad_9's centre lies inside its face, not on the ring.
                    const bool centre = t == XJET_Quad9 && poly.nodes[k] == 8;
                    EXPECT_TRUE(onFace || centre)
                        << "polygon " << p << " node " << int(poly.nodes[k]);
                }
            }
            polygonNodes += poly.numNodes;
        }
        // Every number was found to be below the node count, so a set of that size must contain
        // each node once. For Quad_9 this includes the centre node.
        EXPECT_EQ(int(polygonNodeSet.size()), nodes) << "display polygons use every node";

        int faceNodes = 0;
        std::set<int> faceNodeSet;
        // Both maps count directed sides: ringSides those of the full rings with mid nodes,
        // cornerSides those of the corner rings. The first serves the check for a closed surface,
        // the second the comparison with the edge list.
        std::map<Edge, int> ringSides;
        std::map<Edge, int> cornerSides;
        for (int f = 0; f < info.numFaces; ++f)
        {
            const XJElementTypeFace& face = info.faces[f];
            const XJElementTypeFace& cf = info.cornerFaces[f];
            ASSERT_GE(face.numNodes, 3);
            ASSERT_LE(face.numNodes, 8);
            std::vector<int> expectedCorners;
            std::set<int> distinct;
            for (int k = 0; k < 8; ++k)
            {
                if (k < face.numNodes)
                {
                    EXPECT_LT(face.nodes[k], nodes);
                    distinct.insert(face.nodes[k]);
                    faceNodeSet.insert(face.nodes[k]);
                    // Corners are recognised by their number being below the corner count. Beam_3
                    // would break that rule, with its middle node at 1, but it has no faces and
                    // does not get here.
                    if (face.nodes[k] < corners)
                        expectedCorners.push_back(face.nodes[k]);
                    // The modulo joins the last node to the first; without this closing side no
                    // solid would appear closed.
                    ++ringSides[Edge(face.nodes[k], face.nodes[(k + 1) % face.numNodes])];
                }
                else
                {
                    EXPECT_EQ(face.nodes[k], 0);
                }
                if (k >= cf.numNodes)
                {
                    EXPECT_EQ(cf.nodes[k], 0);
                }
            }
            // A node listed twice would make the set smaller than the ring.
            EXPECT_EQ(int(distinct.size()), int(face.numNodes)) << "face " << f;
            ASSERT_EQ(int(cf.numNodes), int(expectedCorners.size())) << "face " << f;
            for (int k = 0; k < cf.numNodes; ++k)
            {
                // Order and starting node count, not just membership. The first ring of
                // Hexahedron_20 is 0, 11, 3, 10, 2, 9, 1, 8; dropping the numbers from 8 up leaves
                // 0, 3, 2, 1, which must be the corner face.
                EXPECT_EQ(cf.nodes[k], expectedCorners[k]) << "face " << f;
                ++cornerSides[Edge(cf.nodes[k], cf.nodes[(k + 1) % cf.numNodes])];
            }
            faceNodes += face.numNodes;
        }
        EXPECT_EQ(XJElementTypeFaceNodeTotal(t), faceNodes);
        // The two sums can differ for a solid: Tetrahedron_10 has 4 rings of 6 nodes, giving 24,
        // while its 16 display triangles add up to 48. The column holds 24.
        EXPECT_EQ(info.numFaceNodeValues, info.solid ? faceNodes : polygonNodes);
        if (info.solid)
        {
            EXPECT_EQ(int(faceNodeSet.size()), nodes) << "every node lies on a face";
            // A closed surface with consistent rings: each side once in each
            // direction.
            for (const auto& side : ringSides)
            {
                EXPECT_EQ(side.second, 1) << side.first.first << "-" << side.first.second;
                // Neighbouring faces run along their common side in opposite directions. If one
                // ring is turned over, its sides lose their counterparts and appear twice in the
                // other direction, so both checks fail.
                EXPECT_EQ(ringSides.count(Edge(side.first.second, side.first.first)), 1u)
                    << side.first.first << "-" << side.first.second;
            }
        }

        // Edges are stored with the lower node first, so 2-0 and 0-2 count as the same edge and a
        // repeated one makes the insertion fail.
        std::set<Edge> edges;
        for (int e = 0; e < info.numEdges; ++e)
        {
            const int a = info.edges[e].nodes[0];
            const int b = info.edges[e].nodes[1];
            EXPECT_LT(a, nodes);
            EXPECT_LT(b, nodes);
            EXPECT_NE(a, b);
            EXPECT_TRUE(edges.insert(Edge(std::min(a, b), std::max(a, b))).second) << "edge " << e;
            // Beams have an edge but no faces, so there is no ring to look for it in. For the
            // others either direction will do, since the edge list does not follow the rings.
            if (info.numFaces > 0)
            {
                EXPECT_TRUE(cornerSides.count(Edge(a, b)) || cornerSides.count(Edge(b, a)))
                    << "edge " << a << "-" << b << " lies on no face";
            }
        }
        // The reverse check: together with the loop above it shows that the edge list and the
        // corner sides of the faces are the same set, with nothing missing on either side.
        for (const auto& side : cornerSides)
            EXPECT_TRUE(edges.count(Edge(std::min(side.first.first, side.first.second),
                                         std::max(side.first.first, side.first.second))))
                << "face side " << side.first.first << "-" << side.first.second << " is no edge";
    }
}

// Geometry: natural coordinates put every node where its numbering says it
// is; face rings and display polygons point outward (solids) or along the
// face (shells), and the display polygons of a face tile it exactly.
TEST(ElemTypeTable, RingsPointOutwardAndPolygonsTileTheirFaces)
{
    for (int t = 0; t < XJET_NumRecords; ++t)
    {
        SCOPED_TRACE(XJElementTypeName(t).ShortChar());
        const XJElementTypeInfo& info = XJElementTypeGetInfo(t);
        const std::vector<XJVector> pos = ReferencePositions(t);
        // The evaluation reads positions through an index list. The identity lets node k read
        // pos[k] directly.
        std::vector<int> identity(pos.size());
        for (size_t k = 0; k < pos.size(); ++k)
            identity[k] = int(k);

        // Pyramids and the point come later in the table and are left out. For a pyramid the round
        // trip cannot hold: node 4 has the natural coordinates (0, 0, 0), and evaluating there
        // gives the position of node 0.
        if (t <= XJET_RigidShell)
        {
            for (int k = 0; k < info.numNodes; ++k)
            {
                XJVector rst, at;
                XJElementTypeGetNodeNaturalCoordinates(t, k, rst);
                ASSERT_TRUE(XJElementTypeGetPositionAtNaturalCoordinates(t, pos.data(),
                                                                         identity.data(), rst, at));
                ExpectNear(at, pos[k], 1e-5f, "natural coordinates of a node");
            }
        }
        // This comes after the node check so that beams still have their natural coordinates
        // tested. Without faces there are no rings to examine.
        if (info.numFaces == 0)
            continue;

        // The mean of all nodes lies inside each of these convex reference solids, so the
        // direction from it to a face's centroid points out of the solid.
        XJVector centre(0, 0, 0);
        for (const XJVector& p : pos)
            centre += p;
        centre = centre / float(pos.size());
        for (int f = 0; f < info.numFaces; ++f)
        {
            const XJElementTypeFace& face = info.faces[f];
            const XJElementTypeFace& cf = info.cornerFaces[f];
            const XJVector area = RingArea(pos, face.nodes, face.numNodes);
            const XJVector cornerArea = RingArea(pos, cf.nodes, cf.numNodes);
            // A ring without area has no direction, and the sign checks that follow would mean
            // nothing.
            ASSERT_GT(area.GetLength(), 1e-3f) << "face " << f;
            // The mid nodes lie on the straight sides between corners, so they must not change the
            // area. A mid node on the wrong edge bends the ring and shows up here.
            ExpectNear(area, cornerArea, 1e-4f, "face and corner face enclose the same area");
            // A shell has no inside. Its rings are compared with the image of the z axis, taken as
            // a difference so that the offsets of Skew cancel out.
            const XJVector outward = info.solid ? Centroid(pos, face.nodes, face.numNodes) - centre
                                                : Skew(0, 0, 1) - Skew(0, 0, 0);
            EXPECT_GT(area.Dot(outward), 0.0f) << "face " << f << " ring points inward";

            XJVector tiled(0, 0, 0);
            for (int p = 0; p < info.numPolygons; ++p)
            {
                const XJElementTypePolygon& poly = info.polygons[p];
                if (poly.face != f)
                    continue;
                const XJVector pa = RingArea(pos, poly.nodes, poly.numNodes);
                // Each polygon is checked for its direction as well as the sum: two overlapping
                // polygons and a third one turned over could otherwise cancel out to the right
                // total.
                EXPECT_GT(pa.Dot(area), 0.0f) << "polygon " << p << " is turned over";
                tiled += pa;
            }
            // On a flat face the vector areas add up to that of the face only if nothing is
            // missing or counted twice, given that all pieces point the same way.
            ExpectNear(tiled, area, 1e-4f, "display polygons tile the face");
        }
    }
}

// Face and edge indices matter to every reader, so their order is checked
// against a second transcription: the corner rings and edges of the linear
// types, and every full ring derived from its corner ring and the mid-edge
// numbering.
TEST(ElemTypeTable, FaceAndEdgeOrderMatchTheNumbering)
{
    // One inner list per face, in face order, each starting at the node where the table's ring
    // must start.
    typedef std::vector<std::vector<int>> Rings;
    const Rings tri = {{0, 1, 2}};
    const Rings quad = {{0, 1, 2, 3}};
    const Rings tet = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    const Rings hex = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                       {1, 2, 6, 5}, {2, 3, 7, 6}, {0, 4, 7, 3}};
    const Rings penta = {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {0, 3, 5, 2}};
    const Rings pyr = {{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {0, 4, 3}};
    const std::vector<Edge> triEdges = {{0, 1}, {1, 2}, {2, 0}};
    const std::vector<Edge> quadEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    // Neither the order of the edges nor the direction of each pair follows from the faces; both
    // are compared exactly below, because results may be stored by edge number.
    const std::vector<Edge> tetEdges = {{0, 3}, {0, 1}, {1, 3}, {1, 2}, {0, 2}, {2, 3}};
    const std::vector<Edge> hexEdges = {{1, 5}, {0, 1}, {0, 4}, {0, 3}, {1, 2}, {2, 6},
                                        {5, 6}, {4, 5}, {4, 7}, {3, 7}, {6, 7}, {2, 3}};
    const std::vector<Edge> pentaEdges = {{1, 4}, {0, 1}, {0, 3}, {0, 2}, {1, 2},
                                          {2, 5}, {4, 5}, {3, 4}, {3, 5}};
    const std::vector<Edge> pyrEdges = {{0, 1}, {1, 2}, {2, 3}, {0, 3},
                                        {0, 4}, {1, 4}, {2, 4}, {3, 4}};
    // Types that share corner rings and edges. Their full rings are derived for each type from its
    // own mid-edge nodes, so one set of corner rings serves linear and higher-order types alike.
    struct Family
    {
        std::vector<int> types;
        // Pointers to the local tables above, which therefore must outlive the families array.
        const Rings* rings;
        const std::vector<Edge>* edges;
    };
    const Family families[] = {
        {{XJET_Triangle, XJET_Triangle6}, &tri, &triEdges},
        {{XJET_Quad, XJET_Quad8, XJET_Quad9, XJET_Shell, XJET_RigidShell}, &quad, &quadEdges},
        {{XJET_Tetrahedron, XJET_Tetrahedron10}, &tet, &tetEdges},
        {{XJET_Hexahedron, XJET_Hexahedron16, XJET_Hexahedron20, XJET_Brick, XJET_ThickShell},
         &hex,
         &hexEdges},
        {{XJET_Pentahedron, XJET_Pentahedron15}, &penta, &pentaEdges},
        {{XJET_Pyramid, XJET_Pyramid13}, &pyr, &pyrEdges},
    };
    for (const Family& family : families)
    {
        for (int t : family.types)
        {
            SCOPED_TRACE(XJElementTypeName(t).ShortChar());
            const XJElementTypeInfo& info = XJElementTypeGetInfo(t);
            // Each mid node is entered under both directions, since a ring may run along an edge
            // against the way MidEdgeNodes writes it: the bottom ring of a hexahedron goes from 3
            // to 2, the list has 2 to 3.
            std::map<Edge, int> mid;
            for (const auto& m : MidEdgeNodes(t))
            {
                mid[m.second] = m.first;
                mid[Edge(m.second.second, m.second.first)] = m.first;
            }
            // An ASSERT, as the face number also indexes the expected rings in the loop.
            ASSERT_EQ(int(info.numFaces), int(family.rings->size()));
            for (int f = 0; f < info.numFaces; ++f)
            {
                const std::vector<int>& ring = (*family.rings)[f];
                // After each corner comes the mid node of the side that starts there, if it has
                // one. Face 2 of Hexahedron_16 has the corners 0, 1, 5, 4 and mid nodes on 0-1 and
                // 5-4 only, giving 0, 8, 1, 5, 12, 4.
                std::vector<int> full;
                for (size_t k = 0; k < ring.size(); ++k)
                {
                    full.push_back(ring[k]);
                    const auto m = mid.find(Edge(ring[k], ring[(k + 1) % ring.size()]));
                    if (m != mid.end())
                        full.push_back(m->second);
                }
                ASSERT_EQ(int(info.cornerFaces[f].numNodes), int(ring.size())) << "face " << f;
                for (size_t k = 0; k < ring.size(); ++k)
                    EXPECT_EQ(info.cornerFaces[f].nodes[k], ring[k]) << "face " << f;
                // The lengths are compared first, so that the loop over the expected ring does not
                // read past the eight places of the table's face.
                ASSERT_EQ(int(info.faces[f].numNodes), int(full.size())) << "face " << f;
                for (size_t k = 0; k < full.size(); ++k)
                    EXPECT_EQ(info.faces[f].nodes[k], full[k]) << "face " << f;
            }
            ASSERT_EQ(int(info.numEdges), int(family.edges->size()));
            for (int e = 0; e < info.numEdges; ++e)
            {
                // Both ends are compared in their stored order, so an edge with its ends swapped
                // fails although it is the same line.
                EXPECT_EQ(info.edges[e].nodes[0], (*family.edges)[e].first) << "edge " << e;
                EXPECT_EQ(info.edges[e].nodes[1], (*family.edges)[e].second) << "edge " << e;
            }
        }
    }
}

TEST(ElemTypeTable, BeamsAndPointHaveDisplayLinesOnly)
{
    const XJElementTypeInfo& b3 = XJElementTypeGetInfo(XJET_Beam3);
    // The edge joins the end nodes 0 and 2 directly, while the display polygons are the two halves
    // 0-1 and 1-2 that meet in the middle node.
    EXPECT_EQ(b3.edges[0].nodes[0], 0);
    EXPECT_EQ(b3.edges[0].nodes[1], 2);
    EXPECT_EQ(b3.polygons[0].nodes[1], 1);
    EXPECT_EQ(b3.polygons[1].nodes[0], 1);
    EXPECT_EQ(XJElementTypeGetInfo(XJET_Point).edges, nullptr);
    // The point is drawn as a polygon of one node; it has no edge at all.
    EXPECT_EQ(XJElementTypeGetInfo(XJET_Point).polygons[0].numNodes, 1);
}

// -----------------------------------------------------------------------------
// Queries.

TEST(ElemTypeQuery, NamesAndKeywordsMapBothWays)
{
    // The two lookups are checked against the same rows, including Unknown and NULL, which have
    // names and keywords of their own.
    for (int t = 0; t < XJET_NumRecords; ++t)
    {
        EXPECT_EQ(XJElementTypeFromName(XJString(kScalars[t].name)), t);
        EXPECT_EQ(XJElementTypeFromXJFKeyword(XJString(kScalars[t].keyword)), t);
    }
    // The expected values are type numbers, where 21 is the Unknown row and 22 the NULL row. A
    // name that is not found gives Unknown, a keyword that is not found gives NULL, so the two
    // lookups fail differently on the same text.
    struct Case
    {
        const char* text;
        int fromName;
        int fromKeyword;
    };
    // Matching is exact: a different case and a trailing blank both count as not found. A name
    // passed as a keyword, or the other way round, is not found either, except for "NULL", which
    // is both.
    const Case cases[] = {
        {"Hexahedron_20", 11, 22}, {"hexahedron_20", 21, 22}, {"NULL", 22, 22},
        {"%TRIANGLES_6", 21, 3},   {"%triangles_6", 21, 22},  {"", 21, 22},
        {"Thick shell", 15, 22},   {"%THICKSHELL", 21, 15},   {"Beam ", 21, 22},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(XJElementTypeFromName(XJString(c.text)), c.fromName) << c.text;
        EXPECT_EQ(XJElementTypeFromXJFKeyword(XJString(c.text)), c.fromKeyword) << c.text;
    }
    EXPECT_EQ(XJElementTypeFromName(XJString()), XJET_Unknown);
    EXPECT_EQ(XJElementTypeFromXJFKeyword(XJString()), XJET_NULL);
    // The largest node count in the table, that of Hexahedron_20, which makes it enough room for
    // the nodes of any type.
    EXPECT_EQ(XJElementTypeMaxNodes(), 20);
}

TEST(ElemTypeQuery, FaceStartsAndTotals)
{
    // The array is used again for each call, so the comparisons also show that old contents are
    // replaced and not added to.
    XJIntArray starts;
    ASSERT_TRUE(XJElementTypeFaceStarts(XJET_Hexahedron, &starts));
    EXPECT_EQ(starts, XJIntArray(0, 4, 8, 12, 16, 20));
    ASSERT_TRUE(XJElementTypeFaceStarts(XJET_Hexahedron20, &starts));
    EXPECT_EQ(starts, XJIntArray(0, 8, 16, 24, 32, 40));
    ASSERT_TRUE(XJElementTypeFaceStarts(XJET_Hexahedron16, &starts));
    // The start of a face is the sum of the lengths before it. Here these are 8, 8, 6, 6, 6, 6,
    // which gives 16 + 6 = 22 for the fourth face. The total of 40 is not part of the list.
    EXPECT_EQ(starts, XJIntArray(0, 8, 16, 22, 28, 34));

    // Two entries, 7 and 8, that a failing call must leave alone. Types without faces return
    // false.
    XJIntArray untouched(7, 8);
    EXPECT_FALSE(XJElementTypeFaceStarts(XJET_Beam, &untouched));
    EXPECT_FALSE(XJElementTypeFaceStarts(XJET_NULL, &untouched));
    EXPECT_EQ(untouched, XJIntArray(7, 8));

    EXPECT_EQ(XJElementTypeFaceNodeTotal(XJET_Tetrahedron10), 24);
    // The total counts ring nodes, not display nodes: the one ring of Triangle_6 has 6, whereas
    // its four display triangles have 12.
    EXPECT_EQ(XJElementTypeFaceNodeTotal(XJET_Triangle6), 6);
    EXPECT_EQ(XJElementTypeFaceNodeTotal(XJET_Beam3), 0);
    // The base has 4 corners and 4 mid nodes; face 4 is a triangle with 3 of each.
    EXPECT_EQ(XJElementTypeFaceNodeCount(XJET_Pyramid13, 0), 8);
    EXPECT_EQ(XJElementTypeFaceNodeCount(XJET_Pyramid13, 4), 6);
}

TEST(ElemTypeQuery, GetFaceCountsPolygonsAndNodes)
{
    // A face of -1 means the whole element. With corners set, the corner rings are counted in
    // place of the display polygons.
    struct Case
    {
        int type, face;
        bool corners;
        int polygons, nodes;
    };
    // The node count is that of the polygons returned, so Tetrahedron_10 gives 48 for its 16
    // triangles and not the 24 of its faceNodeValues column. Types without faces are still
    // counted: Beam_3 gives two half lines, or with corners a single line from end to end.
    const Case cases[] = {
        {XJET_Quad8, 0, false, 6, 18},
        {XJET_Quad8, 0, true, 1, 4},
        {XJET_Quad9, -1, false, 8, 24},
        {XJET_Hexahedron16, 2, false, 2, 8},
        {XJET_Hexahedron16, 0, false, 6, 18},
        {XJET_Hexahedron20, 5, true, 1, 4},
        {XJET_Tetrahedron10, -1, false, 16, 48},
        {XJET_Pyramid, 0, false, 1, 4},
        {XJET_Pyramid, 3, true, 1, 3},
        {XJET_Beam3, -1, false, 2, 4},
        {XJET_Beam3, -1, true, 1, 2},
        {XJET_Point, -1, true, 1, 1},
        {XJET_Unknown, -1, false, 0, 0},
        {XJET_NULL, -1, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The starting value -5 is no possible count, so a result of zero proves that the function
        // wrote it.
        int polygons = -5, nodes = -5;
        XJElementTypeGetFace(c.type, c.face, &polygons, &nodes, c.corners);
        EXPECT_EQ(polygons, c.polygons) << c.type << " face " << c.face << " " << c.corners;
        EXPECT_EQ(nodes, c.nodes) << c.type << " face " << c.face << " " << c.corners;
    }
}

TEST(ElemTypeQuery, GetPolygonsAppendsWhatGetFaceCounts)
{
    // Each local node k has the model number 100 + k. A local number written to the output without
    // going through this list would be noticed at once.
    const int nodes[20] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                           110, 111, 112, 113, 114, 115, 116, 117, 118, 119};
    struct Case
    {
        int type, face;
        bool corners;
        std::vector<std::vector<int>> polygons;
        // The face number expected for each polygon. Types without faces give 255. For Unknown
        // there is no polygon to compare, so its value has no effect.
        int tag;
    };
    const Case cases[] = {
        {XJET_Beam3, -1, true, {{100, 102}}, 255},
        {XJET_Beam3, -1, false, {{100, 101}, {101, 102}}, 255},
        {XJET_Point, -1, true, {{100}}, 255},
        {XJET_Hexahedron20, 2, true, {{100, 101, 105, 104}}, 2},
        {XJET_Hexahedron20,
         2,
         false,
         {{100, 108, 116},
          {108, 117, 116},
          {108, 101, 117},
          {116, 112, 104},
          {116, 117, 112},
          {112, 117, 105}},
         2},
        {XJET_Pyramid, 4, false, {{100, 104, 103}}, 4},
        {XJET_Quad, -1, true, {{100, 101, 102, 103}}, 0},
        {XJET_Unknown, -1, false, {}, 0},
        {XJET_Unknown, -1, true, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        int count = 0, refs = 0;
        // The counts from this call set the size of the set that is filled next, so the test also
        // confirms that the two functions agree on what belongs to a face.
        XJElementTypeGetFace(c.type, c.face, &count, &refs, c.corners);
        XJPartIFS ifs;
        // One more than needed in each count, so that Unknown, with no polygons and no nodes, does
        // not ask for an allocation of size zero.
        ASSERT_TRUE(ifs.Allocate(count + 1, refs + 1, true, 0, true, false, false));
        ASSERT_TRUE(XJElementTypeGetPolygons(c.type, nodes, &ifs, 7, c.face, c.corners));
        ASSERT_EQ(ifs.GetNumPolygons(), int(c.polygons.size()));
        EXPECT_EQ(count, int(c.polygons.size()));
        // Together with the polygon count this shows that exactly the announced number of node
        // references was appended.
        EXPECT_EQ(ifs.GetNumPolygonNodes(), refs);
        for (int p = 0; p < ifs.GetNumPolygons(); ++p)
        {
            const int* got = ifs.GetPolygonNodes(p);
            EXPECT_EQ(std::vector<int>(got, got + ifs.GetPolygonNodeCount(p)), c.polygons[p]);
            // The ID passed in, 7, must be on every polygon produced and not just on the first.
            EXPECT_EQ(ifs.GetPolygonID(p), 7);
            EXPECT_EQ(ifs.GetFaceNumber(p), c.tag);
        }
    }
    // Without a set to append to, the call reports failure.
    EXPECT_FALSE(XJElementTypeGetPolygons(XJET_Quad, nodes, nullptr, 0, -1, false));
}

// -----------------------------------------------------------------------------
// Evaluation.

TEST(ElemTypeEval, NaturalCoordinatesOutsideTheListsAreZero)
{
    // The node limit follows the family, not the type's own node count, so the cases include nodes
    // that a linear type does not have but its quadratic relative does.
    struct Case
    {
        int type, node;
        XJVector expected;
    };
    // Hexahedron has 8 nodes, yet node 19 still gives the middle of edge 3-7, (-1, 1, 0); node 20
    // is past the list and gives zero. For Quad, node 8 is zero because that is the centre, node 9
    // because it is outside the list.
    const Case cases[] = {
        {XJET_Hexahedron, 6, XJVector(1, 1, 1)},
        {XJET_Hexahedron, 19, XJVector(-1, 1, 0)},
        {XJET_Hexahedron, 20, XJVector(0, 0, 0)},
        {XJET_Quad, 8, XJVector(0, 0, 0)},
        {XJET_Quad, 9, XJVector(0, 0, 0)},
        {XJET_Tetrahedron, 3, XJVector(1, 1, 1)},
        {XJET_Pentahedron15, 11, XJVector(-1, 0, 1)},
        {XJET_Beam3, 1, XJVector(0, 0, 0)},
        {XJET_Beam, 1, XJVector(1, 0, 0)},
        {XJET_Pyramid, 4, XJVector(0, 0, 0)},
        {XJET_Point, 0, XJVector(0, 0, 0)},
        {XJET_NULL, 0, XJVector(0, 0, 0)},
        {XJET_Triangle, -1, XJVector(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        // The nines show that the output is written even where the answer is zero.
        XJVector out(9, 9, 9);
        XJElementTypeGetNodeNaturalCoordinates(c.type, c.node, out);
        EXPECT_EQ(out, c.expected) << c.type << " node " << c.node;
    }
}

TEST(ElemTypeEval, PositionAtNaturalCoordinates)
{
    // Only eight positions are needed; the longer index list below serves all types in this test.
    const std::vector<XJVector> hex = ReferencePositions(XJET_Hexahedron);
    const int idx[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    XJVector mean(0, 0, 0), out;
    for (const XJVector& p : hex)
        mean += p;
    // At the origin the eight corners have equal weight, so the position is their plain mean. The
    // positions are those of Hexahedron while the call names Brick, which must be evaluated in the
    // same way.
    mean = mean / 8.0f;
    ASSERT_TRUE(XJElementTypeGetPositionAtNaturalCoordinates(XJET_Brick, hex.data(), idx,
                                                             XJVector(0, 0, 0), out));
    ExpectNear(out, mean, 1e-5f, "hexahedron centre");

    const std::vector<XJVector> pyr = ReferencePositions(XJET_Pyramid);
    // The natural coordinates (0, 0, 0) of a pyramid lead to its first node and not to its centre.
    // The comparison is exact, so no rounding may creep in.
    ASSERT_TRUE(XJElementTypeGetPositionAtNaturalCoordinates(XJET_Pyramid, pyr.data(), idx,
                                                             XJVector(0, 0, 0), out));
    EXPECT_EQ(out, pyr[0]);
    // A point has no extent to interpolate over; the coordinates are added to its position as an
    // offset.
    ASSERT_TRUE(XJElementTypeGetPositionAtNaturalCoordinates(XJET_Point, pyr.data(), idx,
                                                             XJVector(1, 2, 3), out));
    EXPECT_EQ(out, pyr[0] + XJVector(1, 2, 3));

    // Beam_3 is quadratic through its middle node.
    const XJVector beam[3] = {XJVector(0, 0, 0), XJVector(1, 1, 0), XJVector(2, 0, 0)};
    // At r = 0.5 the weights of the three nodes are -0.125, 0.75 and 0.375. That gives x = 0.75 +
    // 2 * 0.375 = 1.5 and y = 0.75; a straight line between the ends would give y = 0.
    ASSERT_TRUE(XJElementTypeGetPositionAtNaturalCoordinates(XJET_Beam3, beam, idx,
                                                             XJVector(0.5f, 0, 0), out));
    ExpectNear(out, XJVector(1.5f, 0.75f, 0), 1e-6f, "Beam_3 at r 0.5");

    // Elements with no nodes have no position.
    out.Set(7, 7, 7);
    EXPECT_FALSE(XJElementTypeGetPositionAtNaturalCoordinates(XJET_Unknown, hex.data(), idx,
                                                              XJVector(0, 0, 0), out));
    EXPECT_FALSE(XJElementTypeGetPositionAtNaturalCoordinates(XJET_NULL, hex.data(), idx,
                                                              XJVector(0, 0, 0), out));
    // The failed calls must leave the caller's position as it was.
    EXPECT_EQ(out, XJVector(7, 7, 7));
}

TEST(ElemTypeEval, ShrinkPullsCornersAndFacesInward)
{
    // The coordinates are first scaled by 1 - factor. If the result still lies almost on the
    // surface of the element, it is pulled in by a further 0.75.
    struct Case
    {
        XJVector in;
        float factor;
        XJVector expected;
    };
    // The second case ends at 0.5, away from the surface, and gets no further pull. The third ends
    // at 0.995 and does, while 0.98 in the last case stays as it is, so the limit lies between
    // those two and applies after the scaling.
    const Case cases[] = {
        {XJVector(1, -1, 0), 0.0f, XJVector(0.75f, -0.75f, 0)},
        {XJVector(1, 0.5f, -1), 0.5f, XJVector(0.5f, 0.25f, -0.5f)},
        {XJVector(1, 1, 1), 0.005f, XJVector(0.995f * 0.75f, 0.995f * 0.75f, 0.995f * 0.75f)},
        {XJVector(0.98f, 0, 0), 0.0f, XJVector(0.98f, 0, 0)},
    };
    for (const Case& c : cases)
    {
        XJVector out;
        XJElementTypeShrinkNaturalCoordinates(c.in, c.factor, out);
        ExpectNear(out, c.expected, 1e-6f, "shrunk coordinates");
    }
}

TEST(ElemTypeEval, PointInsideTetrahedronAndHexahedron)
{
    // The unit tetrahedron, with its slanted face on x + y + z = 1. Membership can be worked out
    // by hand: 0.6 in each direction adds up to 1.8 and is outside.
    const XJVector tet[4] = {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0),
                             XJVector(0, 0, 1)};
    const int idx[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case
    {
        XJVector p;
        bool inside;
        // The face the point lies on, or -1 when it is strictly inside or when it is outside. The
        // returned flag is needed to tell these two apart.
        int face;
    };
    // Face 0 is the base z = 0, face 1 y = 0, face 3 x = 0, face 2 slanted.
    const Case tetCases[] = {
        {XJVector(0.25f, 0.25f, 0.25f), true, -1}, {XJVector(0.2f, 0.2f, 0.0f), true, 0},
        {XJVector(0.2f, 0.0f, 0.2f), true, 1},     {XJVector(0.0f, 0.3f, 0.3f), true, 3},
        {XJVector(0.2f, 0.2f, -0.1f), false, -1},  {XJVector(0.6f, 0.6f, 0.6f), false, -1},
        {XJVector(0.2f, 0.2f, -1e-9f), true, 0},
    };
    // The last case is just below the base, by 1e-9, and still counts as lying on face 0, whereas
    // 0.1 below is outside. Points on a face are reported as inside.
    for (const Case& c : tetCases)
    {
        // The value 99 is no face number, so the check on -1 proves that the function sets it.
        int face = 99;
        EXPECT_EQ(XJElementTypeIsPointInside(c.p, tet, idx, XJET_Tetrahedron, &face), c.inside)
            << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_EQ(face, c.face) << c.p.x << " " << c.p.y << " " << c.p.z;
    }

    // A cube with side 2. Following the ring order of the table, face 1 with nodes 4, 5, 6, 7 is
    // the top at z = 2, and face 3 with nodes 1, 2, 6, 5 is the side at x = 2.
    const std::vector<XJVector> hex = {XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(2, 2, 0),
                                       XJVector(0, 2, 0), XJVector(0, 0, 2), XJVector(2, 0, 2),
                                       XJVector(2, 2, 2), XJVector(0, 2, 2)};
    // A point 0.01 above the top is already outside, so the tolerance that accepts points on a
    // face must be smaller than that.
    const Case hexCases[] = {
        {XJVector(1, 1, 1), true, -1},      {XJVector(1, 1, 2), true, 1},
        {XJVector(2, 1, 1), true, 3},       {XJVector(1, 1, 2.01f), false, -1},
        {XJVector(-0.1f, 1, 1), false, -1},
    };
    for (const Case& c : hexCases)
    {
        int face = 99;
        EXPECT_EQ(XJElementTypeIsPointInside(c.p, hex.data(), idx, XJET_Hexahedron, &face),
                  c.inside);
        EXPECT_EQ(face, c.face);
    }

    int face = 99;
    // A beam encloses no volume. The answer is false even though the point coincides with its
    // first node, and the face is reset to -1.
    EXPECT_FALSE(XJElementTypeIsPointInside(XJVector(0, 0, 0), tet, idx, XJET_Beam, &face));
    EXPECT_EQ(face, -1);
    EXPECT_FALSE(XJElementTypeIsPointInside(XJVector(0, 0, 0), tet, idx, XJET_NULL, &face));
}

} // namespace test_element_types
