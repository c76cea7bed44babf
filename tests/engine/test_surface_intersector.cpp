// Surface intersectors: which edges of an element a plane or an iso-surface
// cuts, what lies at the cut, and the cut-edge order table they share.
#include "IntersectionMeshes.h"

#include "XJODerivedObjects.h"
#include "XJOElementTypes.h"
#include "XJONumericArrays.h"
#include "XJOSurfaceIntersector.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <vector>

namespace test_surface_intersector
{
using namespace intersection_meshes;

// The normal is passed on at whatever length it has. Several tests use lengths other than 1 to
// show that cuts do not depend on it.
XJCutPlane Plane(XJVector position, XJVector normal)
{
    XJCutPlane plane;
    plane.SetPosition(position);
    plane.SetNormal(normal);
    return plane;
}

// Finds an edge by its end nodes in either direction, so that expected masks need not rely on the
// order of the edge table. It gives -1 when the type has no such edge, so a result used as a shift
// count must come from a real edge.
int EdgeIndex(int type, int a, int b)
{
    for (int j = 0; j < XJElementTypeNumEdges(type); ++j)
    {
        const XJElementTypeEdge& e = XJElementTypeEdges(type)[j];
        if ((e.nodes[0] == a && e.nodes[1] == b) || (e.nodes[0] == b && e.nodes[1] == a))
            return j;
    }
    return -1;
}

TEST(SurfaceIntersector, HexahedronWithOneCornerAboveHasTheThreeEdgesOfThatCorner)
{
    Mesh mesh = MakeMesh(UnitCube(), {{XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}}});
    // Only the corner (1, 1, 1) is above the plane: its offsets add up to 3 * 0.1 = 0.3, while a
    // neighbour with one coordinate at 0 gives 0.1 + 0.1 - 0.9 = -0.7.
    XJPlaneIntersector plane(Plane({0.9f, 0.9f, 0.9f}, {1, 1, 1}), nullptr, 99, nullptr, nullptr,
                             1, mesh.nodes->GetCoordinateArray(), nullptr);
    int mask = -1;
    EXPECT_EQ(plane.ClassifyElement(*mesh.part->GetElements(), 0, &mask), 3);
    // Bit j of the mask stands for edge j of the element type, and the return value is the number
    // of bits set.
    const int expected = (1 << EdgeIndex(XJET_Hexahedron, 6, 2)) |
                         (1 << EdgeIndex(XJET_Hexahedron, 6, 5)) |
                         (1 << EdgeIndex(XJET_Hexahedron, 6, 7));
    EXPECT_EQ(mask, expected);
    // The mask pointer may be null.
    EXPECT_EQ(plane.ClassifyElement(*mesh.part->GetElements(), 0, nullptr), 3);
}

TEST(SurfaceIntersector, TetrahedronLyingInThePlaneIsNotCut)
{
    Mesh mesh = MakeMesh({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}},
                         {{XJET_Tetrahedron, {0, 1, 2, 3}}});
    // All four corners have distance 0 and so fall on the same side, which leaves no edge with
    // ends on different sides. The plane's position lies away from the element, as only the plane
    // through it counts.
    XJPlaneIntersector plane(Plane({5, 5, 2}, {0, 0, 3}), nullptr, 99, nullptr, nullptr, 1,
                             mesh.nodes->GetCoordinateArray(), nullptr);
    int mask = -1;
    EXPECT_EQ(plane.ClassifyElement(*mesh.part->GetElements(), 0, &mask), 0);
    EXPECT_EQ(mask, 0);
}

TEST(SurfaceIntersector, PointAndUnknownElementsClassifyAsZero)
{
    Mesh mesh = MakeMesh({{0, 0, -1}, {0, 0, 1}}, {{XJET_Point, {1}}, {XJET_Unknown, {}}, {XJET_Beam, {0, 1}}});
    XJPlaneIntersector plane(Plane({0, 0, 0}, {0, 0, 1}), nullptr, 99, nullptr, nullptr, 1,
                             mesh.nodes->GetCoordinateArray(), nullptr);
    int mask = -1;
    EXPECT_EQ(plane.ClassifyElement(*mesh.part->GetElements(), 0, &mask), 0);
    EXPECT_EQ(mask, 0);
    // Set back to -1 because the call before left 0; otherwise a call that never wrote the mask
    // would pass.
    mask = -1;
    EXPECT_EQ(plane.ClassifyElement(*mesh.part->GetElements(), 1, &mask), 0);
    EXPECT_EQ(mask, 0);
    // A beam across the plane is cut on its one edge.
    EXPECT_EQ(plane.ClassifyElement(*mesh.part->GetElements(), 2, &mask), 1);
    EXPECT_EQ(mask, 1);
}

TEST(SurfaceIntersector, PlaneCutInterpolatesAlongTheEdge)
{
    XJVectorArray coords;
    coords.SetSize(2, -1, true);
    coords[0].Set(0, 0, -1);
    coords[1].Set(0, 0, 3);
    XJFloatArray values, contour;
    values.SetSize(2, -1, true);
    values[0] = 10.0f;
    values[1] = 50.0f;
    contour.SetSize(1, -1, true);
    contour[0] = 7.0f;
    XJPlaneIntersector plane(Plane({0, 0, 0}, {0, 0, 2}), &values, 1, nullptr, &contour, 1, &coords,
                             nullptr);
    XJVector point, vector, direction;
    float value = 0, second = 0, t = -1;
    // The distances of the nodes, -1 and 3, put the cut at t = 1 / 4, and the length 2 of the
    // normal cancels out. The scalar is then 10 + 0.25 * 40 = 20.
    plane.ComputeEdgeIntersection(0, 1, 0, 1, 0, 1, &point, &value, &vector, &second, &direction, &t);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FLOAT_EQ(point.z, 0.0f);
    EXPECT_FLOAT_EQ(value, 20.0f);
    // Index 1 lies beyond the contour array; there are no vectors.
    EXPECT_EQ(second, FLT_MAX);
    EXPECT_EQ(vector.x, FLT_MAX);
    // The direction at a plane cut is the plane's normal just as it was set, not scaled to length
    // 1.
    EXPECT_EQ(direction, XJVector(0, 0, 2));
    EXPECT_EQ(plane.GetType(), 2);
    EXPECT_TRUE(plane.OrientPolygons());
}

TEST(SurfaceIntersector, EdgeLyingInThePlaneUsesTheGuardedDivisor)
{
    XJVectorArray coords;
    coords.SetSize(2, -1, true);
    coords[0].Set(0, 0, 1);
    coords[1].Set(1, 0, 1);
    // Both nodes are at distance 1 from the plane z = 0, so the difference that t is divided by is
    // 0.
    XJPlaneIntersector plane(Plane({0, 0, 0}, {0, 0, 1}), nullptr, 99, nullptr, nullptr, 1, &coords,
                             nullptr);
    float t = 0;
    XJVector point;
    // Outputs that are not wanted may be null, and -1 stands in for the indices of fields that are
    // absent.
    plane.ComputeEdgeIntersection(0, 1, -1, -1, -1, -1, &point, nullptr, nullptr, nullptr, nullptr, &t);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_FLOAT_EQ(t, -1e30f);
}

// The two result IDs differ so that GetMappedResultID shows which of them the intersector chose.
XJIsoSurface Iso(float value)
{
    XJIsoSurface iso;
    iso.SetIsoValue(value);
    iso.SetIsoResultID(XJResultID(4, 0));
    iso.SetMappedScalarResultID(XJResultID(8, 0));
    return iso;
}

TEST(SurfaceIntersector, IsoDirectionPointsTowardRisingValues)
{
    XJVectorArray coords;
    coords.SetSize(2, -1, true);
    coords[0].Set(0, 0, 0);
    coords[1].Set(2, 0, 0);
    XJFloatArray rising, falling;
    rising.SetSize(2, -1, true);
    rising[0] = 1.0f;
    rising[1] = 3.0f;
    falling.SetSize(2, -1, true);
    falling[0] = 3.0f;
    falling[1] = 1.0f;
    for (const XJFloatArray* s : {&rising, &falling})
    {
        // The same array serves as iso and mapped scalar. For 1 to 3 the value 1.5 lies at t =
        // 0.25, so x = 0.5; for 3 to 1 it lies at t = 0.75, so x = 1.5.
        XJIsoSurfaceIntersector iso(Iso(1.5f), s, s, 1, nullptr, nullptr, 1, &coords, nullptr);
        XJVector point, direction;
        float value = 0, t = 0;
        iso.ComputeEdgeIntersection(0, 1, 0, 1, -1, -1, &point, &value, nullptr, nullptr, &direction,
                                    &t);
        const bool rises = s == &rising;
        // The direction is the edge vector, turned round when the values fall from the first node
        // to the second.
        EXPECT_EQ(direction, rises ? XJVector(2, 0, 0) : XJVector(-2, 0, 0));
        EXPECT_FLOAT_EQ(point.x, rises ? 0.5f : 1.5f);
        // The mapped scalar is the iso scalar: the value is the iso value.
        EXPECT_EQ(value, 1.5f);
        EXPECT_EQ(iso.GetMappedResultID(), XJResultID(4, 0));
        EXPECT_EQ(iso.GetType(), 1);
        // An iso-surface has no single normal, so the zero vector is returned.
        EXPECT_EQ(iso.GetNormal(), XJVector(0, 0, 0));
    }
}

TEST(SurfaceIntersector, IsoWithEqualValuesUsesTheGuardedDivisorAndCountsAtTheValueAsBelow)
{
    XJVectorArray coords;
    coords.SetSize(2, -1, true);
    coords[0].Set(0, 0, 0);
    coords[1].Set(1, 0, 0);
    XJFloatArray s, other;
    s.SetSize(2, -1, true);
    s[0] = s[1] = 2.0f;
    other.SetSize(1, -1, true);
    other[0] = 9.0f;
    XJIsoSurfaceIntersector iso(Iso(2.0f), &s, &other, 1, nullptr, nullptr, 1, &coords, nullptr);
    float t = 0, value = 0;
    iso.ComputeEdgeIntersection(0, 1, 0, 1, -1, -1, nullptr, &value, nullptr, nullptr, nullptr, &t);
    EXPECT_TRUE(std::isfinite(t));
    // Another mapped scalar: its ID is the mapped one, and index 1 lies beyond it.
    EXPECT_EQ(value, FLT_MAX);
    EXPECT_EQ(iso.GetMappedResultID(), XJResultID(8, 0));
    float v = 0;
    EXPECT_FALSE(iso.ClassifyNode(0, 0, -1, &v));
    EXPECT_FALSE(iso.ClassifyNode(0, 5, -1, &v));
    // The coordinates and the iso scalar do have an index 1, but the mapped array holds one item,
    // and an index must fit both scalars.
    EXPECT_FALSE(iso.IsValidIndex(1, 1, -1));
    EXPECT_TRUE(iso.IsValidIndex(0, 0, -1));
}

TEST(SurfaceIntersector, BoundingBoxFromNodesOrGivenOrNone)
{
    XJPlaneIntersector none(Plane({0, 0, 0}, {0, 0, 1}), nullptr, 99, nullptr, nullptr, 1, nullptr,
                            nullptr);
    XJBoundingBox box;
    EXPECT_FALSE(none.GetBoundingBox(box));
    EXPECT_EQ(none.GetNumNodes(), 0);
    XJVectorArray coords;
    coords.SetSize(2, -1, true);
    coords[0].Set(-1, 2, 0);
    coords[1].Set(3, -4, 5);
    XJPlaneIntersector fromNodes(Plane({0, 0, 0}, {0, 0, 1}), nullptr, 99, nullptr, nullptr, 1,
                                 &coords, nullptr);
    ASSERT_TRUE(fromNodes.GetBoundingBox(box));
    // Taken per axis over all nodes: neither corner of the box is itself a node.
    EXPECT_EQ(box.min, XJVector(-1, -4, 0));
    EXPECT_EQ(box.max, XJVector(3, 2, 5));
    XJBoundingBox given;
    given.Set(0, 0, 0, 10, 10, 10);
    XJPlaneIntersector withBox(Plane({0, 0, 0}, {0, 0, 1}), nullptr, 99, nullptr, nullptr, 1,
                               &coords, &given);
    // A box that is passed in wins over the nodes, whose own maximum would be (3, 2, 5).
    ASSERT_TRUE(withBox.GetBoundingBox(box));
    EXPECT_EQ(box.max, XJVector(10, 10, 10));
}

// ------------------------------------------------------------- order table

bool ShareFace(int type, int e1, int e2)
{
    // Two edges share a face when all their end nodes are among the corners of one face. This is
    // what lets a cut polygon run from one edge to the next across that face.
    const XJElementTypeEdge& a = XJElementTypeEdges(type)[e1];
    const XJElementTypeEdge& b = XJElementTypeEdges(type)[e2];
    for (int f = 0; f < XJElementTypeNumFaces(type); ++f)
    {
        const XJElementTypeFace& face = XJElementTypeCornerFaces(type)[f];
        std::set<int> ring(face.nodes, face.nodes + face.numNodes);
        if (ring.count(a.nodes[0]) && ring.count(a.nodes[1]) && ring.count(b.nodes[0]) &&
            ring.count(b.nodes[1]))
            return true;
    }
    return false;
}

// Tests the half-open range [first, end) of the row. The final check ties the last edge back to
// the first, without which an open chain would pass.
bool ClosedLoop(int type, const std::vector<int>& row, size_t first, size_t end)
{
    // Fewer than three cut edges cannot bound a polygon. The subtraction is unsigned, so end must
    // not be less than first.
    if (end - first < 3)
        return false;
    for (size_t k = first + 1; k < end; ++k)
        if (!ShareFace(type, row[k - 1], row[k]))
            return false;
    return ShareFace(type, row[end - 1], row[first]);
}

bool SplitsIntoLoops(int type, const std::vector<int>& row)
{
    // splits[i]: row[i..] splits into closed loops.
    std::vector<bool> splits(row.size() + 1, false);
    // The empty rest counts as split, which anchors the search from the back. In a row of six,
    // splits[3] needs a loop of 3 to 5; splits[0] then needs either a loop of 0 to 2 with
    // splits[3], or one loop of all six.
    splits[row.size()] = true;
    for (size_t i = row.size(); i-- > 0;)
        for (size_t end = i + 3; end <= row.size() && !splits[i]; ++end)
            splits[i] = splits[end] && ClosedLoop(type, row, i, end);
    return splits[0];
}

TEST(CutEdgeOrder, EveryClassificationOfTheSolidsListsItsCutEdgesAroundTheCut)
{
    for (int type : {XJET_Tetrahedron, XJET_Pentahedron, XJET_Pyramid, XJET_Hexahedron})
    {
        const int corners = XJElementTypeNumCornerNodes(type);
        // Each value tells which corners lie above. Leaving out 0 and the value with all bits set
        // skips the cases without a cut; a hexahedron runs from 1 to 254.
        for (int bits = 1; bits < (1 << corners) - 1; ++bits)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " corners above " << bits);
            std::set<int> cut;
            int mask = 0;
            for (int j = 0; j < XJElementTypeNumEdges(type); ++j)
            {
                const XJElementTypeEdge& e = XJElementTypeEdges(type)[j];
                if (((bits >> e.nodes[0]) & 1) != ((bits >> e.nodes[1]) & 1))
                {
                    cut.insert(j);
                    // Built with the same bit per edge as the mask of ClassifyElement. The order
                    // table is looked up by this mask alone, without the element type, so a row
                    // has to suit every type that can produce its mask.
                    mask |= 1 << j;
                }
            }
            std::vector<int> row;
            // Twelve is the number of edges of a hexahedron, the most a row has to hold.
            for (int i = 0; i < 12; ++i)
            {
                if (i < int(cut.size()))
                    row.push_back(XJCutEdgeOrder(mask, i));
                else
                    EXPECT_EQ(XJCutEdgeOrder(mask, i), -1) << "padding after the edges";
            }
            ASSERT_EQ(std::set<int>(row.begin(), row.end()), cut);
            // The set comparison above would hide an edge listed twice in place of a padding
            // entry; comparing the sizes as well rules that out.
            ASSERT_EQ(row.size(), cut.size());
            // The row runs loop by loop: it splits into closed loops of three
            // or more edges in which consecutive edges share a face.
            EXPECT_TRUE(SplitsIntoLoops(type, row)) << "row of mask " << mask;
        }
    }
}

TEST(CutEdgeOrder, RowZeroIsEmptyAndSimpleRowsAscend)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(XJCutEdgeOrder(0, i), -1);
    EXPECT_EQ(XJCutEdgeOrder(1, 0), 0);
    EXPECT_EQ(XJCutEdgeOrder(3, 1), 1);
    // 3840 is 0xF00, the bits 8 to 11, so the row begins with edge 8 and its fourth entry is edge
    // 11.
    EXPECT_EQ(XJCutEdgeOrder(3840, 0), 8);
    EXPECT_EQ(XJCutEdgeOrder(3840, 3), 11);
}
} // namespace test_surface_intersector
