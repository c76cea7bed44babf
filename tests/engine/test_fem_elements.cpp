// FEM element sets: storage, editing, face neighbours (serial and parallel),
// face sets of the visible surface and point location.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <climits>
#include <string>
#include <vector>

#include "XJOArray.h"
#include "XJOBeamExpansion.h"
#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJORef.h"
#include "XJOTrace.h"

// Unity batches: this file's helpers stay in its own namespace.
namespace test_fem_elements
{

namespace FemElemTest
{
// Restores the multi-threading switch whatever a test does with it.
class MultiThreadingGuard
{
  public:
    // The initializer reads the old setting before the body changes it. Setting the new value
    // first would make the guard restore its own change.
    explicit MultiThreadingGuard(bool on) : m_old(XJAPIGetMultiThreading())
    {
        XJAPISetMultiThreading(on);
    }
    // An ASSERT that fails returns from the test function, and the destructor still runs then, so
    // a failed test leaves the switch as it found it for the tests that follow.
    ~MultiThreadingGuard() { XJAPISetMultiThreading(m_old); }

  private:
    bool m_old;
};

// Builds a record from a node list and appends it, then checks the whole set, so a broken list
// shows up at the addition that caused it. The result of AddElement is passed on for the caller to
// assert. An ID or global index of -1 means that the element has none.
bool Add(XJDataFEMElements& set, int type, std::vector<int> nodes, int id = -1,
         int globalIndex = -1)
{
    XJElement e;
    e.Set(type, nodes.data(), int(nodes.size()), id, globalIndex);
    const bool added = set.AddElement(e);
    EXPECT_TRUE(set.IsValid());
    return added;
}

// The arguments count cells, not nodes, so a 2x1x1 grid gets 3 * 2 * 2 = 12 nodes. x runs fastest,
// then y, then z; GridNode relies on this order. The nodes come from new, and the callers hand
// them to an XJRef.
XJNodes* NewGridNodes(int nx, int ny, int nz)
{
    XJNodes* nodes = new XJNodes(false, false);
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                nodes->AddNode(XJVector(float(i), float(j), float(k)));
    return nodes;
}

// Gives the index that NewGridNodes assigns to a grid position. In a 2x1x1 grid the position (1,
// 1, 1) gives (1 * 2 + 1) * 3 + 1 = 10. The number of layers isn't needed because z varies
// slowest.
int GridNode(int nx, int ny, int i, int j, int k)
{
    return (k * (ny + 1) + j) * (nx + 1) + i;
}

// An nx x ny x nz grid of unit hexahedra filled the way readers do it:
// allocated once and written directly.
void FillHexGrid(XJDataFEMElements& set, int nx, int ny, int nz)
{
    const int n = nx * ny * nz;
    // The last argument makes the n elements count at once, so no SetNumElements follows. With
    // false, as in AllocateDirectWritesAndSetNumElements, the count stays 0 until it is set.
    ASSERT_TRUE(set.Allocate(n, 8 * n, false, false, false, 0, true));
    // No type buffer was requested, so this one type has to stand for every element of the grid.
    set.SetCommonElementType(XJET_Hexahedron);
    int e = 0;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i, ++e)
            {
                // The four corners of the lower layer come first, going round the cell, then the
                // four above them in the same order. The face numbers that the tests expect depend
                // on this order: +x is face 3 and -x is face 5.
                const int nodes[8] = {GridNode(nx, ny, i, j, k),
                                      GridNode(nx, ny, i + 1, j, k),
                                      GridNode(nx, ny, i + 1, j + 1, k),
                                      GridNode(nx, ny, i, j + 1, k),
                                      GridNode(nx, ny, i, j, k + 1),
                                      GridNode(nx, ny, i + 1, j, k + 1),
                                      GridNode(nx, ny, i + 1, j + 1, k + 1),
                                      GridNode(nx, ny, i, j + 1, k + 1)};
                // SetElementNodes gets neither an offset nor a count, so the slice has to be
                // placed before its nodes are written. With eight nodes per element, element 2
                // starts at entry 16.
                set.SetStartIndex(e, 8 * e);
                set.SetElementNodes(e, nodes);
            }
    // Passing the node count makes the check cover the range of the node indices as well as the
    // structure of the lists.
    EXPECT_TRUE(set.IsValid((nx + 1) * (ny + 1) * (nz + 1)));
}

const int kCube[8] = {0, 1, 3, 2, 4, 5, 7, 6};

// Two unit hexahedra side by side along x: nodes of a 2x1x1 grid.
void TwoHexes(XJDataFEMElements& set)
{
    // The grid has three nodes per row, and the two elements share nodes 1, 4, 7 and 10, the plane
    // x = 1. That plane is face 3 of the first element and face 5 of the second. Several tests
    // below rely on this pair.
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {0, 1, 4, 3, 6, 7, 10, 9}));
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {1, 2, 5, 4, 7, 8, 11, 10}));
}

// Copies one polygon's nodes into a vector, so that a comparison looks at values and a failure
// prints both lists. The length is asked for per polygon, since a face set can mix triangles and
// quadrilaterals.
std::vector<int> PolygonNodes(const XJPartIFS& ifs, int p)
{
    const int* nodes = ifs.GetPolygonNodes(p);
    return std::vector<int>(nodes, nodes + ifs.GetPolygonNodeCount(p));
}
} // namespace FemElemTest

using namespace FemElemTest;

// -----------------------------------------------------------------------------
// Storage and editing.

TEST(FemElemStorage, EmptySetAndClassName)
{
    XJDataFEMElements set;
    // The expected literal is shorter than the C++ class name, and the comparison is exact.
    EXPECT_STREQ(set.GetClassName(), "XJDataFEMElemen");
    EXPECT_EQ(set.GetNumElements(), 0);
    EXPECT_EQ(set.GetCommonElementType(), XJET_NULL);
    EXPECT_EQ(set.GetElementTypes(), nullptr);
    EXPECT_EQ(set.GetElementIDArray(), nullptr);
    EXPECT_EQ(set.GetNumUserProperties(), 0);
    EXPECT_FALSE(set.HasNeighbourInformation());
    EXPECT_FALSE(set.HasElementType(XJET_Hexahedron));
    // With no elements the common type is XJET_NULL, and HasElementType agrees with that.
    EXPECT_TRUE(set.HasElementType(XJET_NULL));
}

TEST(FemElemStorage, UniformTypesKeepNoBufferUntilAnotherTypeArrives)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Quad, {0, 1, 2, 3}));
    ASSERT_TRUE(Add(set, XJET_Quad, {1, 4, 5, 2}));
    EXPECT_EQ(set.GetCommonElementType(), XJET_Quad);
    EXPECT_EQ(set.GetElementTypes(), nullptr);
    EXPECT_EQ(set.GetElementIDArray(), nullptr);

    // This one addition forces two buffers into being: a second type needs a type per element, and
    // the first ID needs an ID per element. The older quads must keep their type in the new
    // buffer, while the common type drops to XJET_NULL because no single type fits any more.
    ASSERT_TRUE(Add(set, XJET_Triangle, {2, 5, 6}, 77));
    ASSERT_NE(set.GetElementTypes(), nullptr);
    EXPECT_EQ(set.GetCommonElementType(), XJET_NULL);
    EXPECT_EQ(set.GetElementType(0), XJET_Quad);
    EXPECT_EQ(set.GetElementType(1), XJET_Quad);
    EXPECT_EQ(set.GetElementType(2), XJET_Triangle);
    EXPECT_TRUE(set.HasElementType(XJET_Triangle));
    EXPECT_FALSE(set.HasElementType(XJET_Hexahedron));
    // The ID array arrives with the first ID, the older elements at -1.
    ASSERT_NE(set.GetElementIDArray(), nullptr);
    EXPECT_EQ(*set.GetElementIDArray(), XJIntArray(-1, -1, 77));
    EXPECT_EQ(set.GetGlobalIndexArray(), nullptr);
    EXPECT_EQ(set.FindElementByID(77), 2);
    EXPECT_EQ(set.FindElementByID(5), -1);
    // Each start is the sum of the node counts before it: 0, 4 and 4 + 4 = 8. With the triangle's
    // three nodes the connectivity holds 11 entries, which is what an element index of -1 asks
    // for.
    EXPECT_EQ(set.GetStartIndices(), XJIntArray(0, 4, 8));
    EXPECT_EQ(set.GetNumElementNodes(-1), 11);
    EXPECT_EQ(set.GetNumElementNodes(2), 3);
}

TEST(FemElemStorage, AddRefusesRecordsThatDoNotFitTheirType)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Quad, {0, 1, 2, 3}));
    XJElement shortQuad;
    const int three[3] = {0, 1, 2};
    shortQuad.Set(XJET_Quad, three, 3, -1, -1);
    EXPECT_FALSE(set.AddElement(shortQuad));
    XJElement badType;
    badType.Set(40, three, 3, -1, -1);
    EXPECT_FALSE(set.AddElement(badType));
    XJElement noConnectivity; // type 22, no nodes: nothing to refuse
    // A null node list with a count of 1 is refused as well.
    EXPECT_FALSE(set.AddElement(nullptr, 1));
    // The refusals must leave nothing behind: one element and its four connectivity entries, with
    // no half-written record after them.
    EXPECT_EQ(set.GetNumElements(), 1);
    EXPECT_EQ(set.GetNumElementNodes(-1), 4);
}

TEST(FemElemStorage, GrowthByAnEighthClampedAndManyElements)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Point, {0}));
    EXPECT_EQ(set.GetElementCapacity(), 1 + 4); // an empty set grows by the minimum of 4
    // the set is checked whole each time it grew and at the end: checking it
    // after every one of the 20,000 additions made the test quadratic
    int capacity = set.GetElementCapacity();
    for (int i = 1; i < 20000; ++i)
    {
        XJElement e;
        // The ID is the index plus 100. Element 0 was added without an ID and stays at -1, while
        // element 19999 ends with 20099.
        e.Set(XJET_Point, &i, 1, i + 100, -1);
        ASSERT_TRUE(set.AddElement(e));
        if (set.GetElementCapacity() != capacity)
        {
            ASSERT_TRUE(set.IsValid()) << i;
            capacity = set.GetElementCapacity();
        }
    }
    ASSERT_TRUE(set.IsValid());
    EXPECT_EQ(set.GetNumElements(), 20000);
    EXPECT_GE(set.GetElementCapacity(), 20000);
    // An eighth of the size passes 1024 once the set holds more than 8192 elements, so for 20,000
    // elements the clamp decides. The spare room may then be at most 1024, plus one for the
    // element being added.
    EXPECT_LE(set.GetElementCapacity(), 20000 + 1024 + 1);
    EXPECT_EQ(set.GetElementID(0), -1);
    EXPECT_EQ(set.GetElementID(19999), 20099);
    EXPECT_EQ(set.GetElementNodes(12345)[0], 12345);
}

TEST(FemElemStorage, SetElementWithAnotherNodeCountShiftsLaterStarts)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Quad, {0, 1, 2, 3}));
    ASSERT_TRUE(Add(set, XJET_Quad, {4, 5, 6, 7}));
    ASSERT_TRUE(Add(set, XJET_Quad, {8, 9, 10, 11}));
    // Computed here so that there is something to lose: the check after the edit shows that
    // SetElement drops the neighbours, which belong to the old faces.
    ASSERT_TRUE(set.ComputeNeighbourInformation());

    XJElement tri6;
    const int six[6] = {20, 21, 22, 23, 24, 25};
    tri6.Set(XJET_Triangle6, six, 6, 500, 7);
    tri6.SetUserProperty(0, 9);
    ASSERT_TRUE(set.SetElement(1, tri6));
    // The second element grows from four nodes to six, so the third one's start moves from 8 to 10
    // and the connectivity from 12 entries to 14. The loop below checks that the quad behind it
    // was moved and not overwritten.
    EXPECT_EQ(set.GetStartIndices(), XJIntArray(0, 4, 10));
    const int expected[14] = {0, 1, 2, 3, 20, 21, 22, 23, 24, 25, 8, 9, 10, 11};
    ASSERT_EQ(set.GetNumElementNodes(-1), 14);
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(set.GetConnectivity()[k], expected[k]) << k;
    EXPECT_EQ(set.GetElementType(0), XJET_Quad);
    EXPECT_EQ(set.GetElementType(1), XJET_Triangle6);
    EXPECT_EQ(set.GetElementType(2), XJET_Quad);
    EXPECT_EQ(set.GetCommonElementType(), XJET_NULL);
    // Both arrays come into being with this record, and the elements that never had a value read
    // -1.
    EXPECT_EQ(*set.GetElementIDArray(), XJIntArray(-1, 500, -1));
    EXPECT_EQ(*set.GetGlobalIndexArray(), XJIntArray(-1, 7, -1));
    EXPECT_FALSE(set.HasNeighbourInformation());

    // And back to fewer nodes.
    XJElement beam;
    const int two[2] = {30, 31};
    beam.Set(XJET_Beam, two, 2, -1, -1);
    ASSERT_TRUE(set.SetElement(1, beam));
    // Now the slice shrinks from six nodes to two, so the third start falls from 10 to 6. Its
    // nodes must move down with it: node 8 is still its first.
    EXPECT_EQ(set.GetStartIndices(), XJIntArray(0, 4, 6));
    EXPECT_EQ(set.GetElementNodes(2)[0], 8);
    EXPECT_EQ(set.GetElementNodes(1)[1], 31);
    EXPECT_EQ(set.GetElementID(1), 500); // a record without ID keeps the old one
    EXPECT_FALSE(set.SetElement(3, beam));
    EXPECT_FALSE(set.SetElement(-1, beam));
}

TEST(FemElemStorage, DeleteElementsCloseTheGaps)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Quad, {0, 1, 2, 3}, 10));
    ASSERT_TRUE(Add(set, XJET_Triangle, {4, 5, 6}, 11));
    ASSERT_TRUE(Add(set, XJET_Beam, {7, 8}, 12));
    ASSERT_TRUE(Add(set, XJET_Quad, {9, 10, 11, 12}, 13));
    // One value per element, in element order. The distinct values show whether a property moves
    // together with its element when the gap closes.
    XJIntArray props(100, 101, 102, 103);
    ASSERT_TRUE(set.AddUserPropertyArray(props));

    // The triangle's three nodes leave the connectivity, so the last quad starts at 6 instead of
    // 9. Types, IDs and properties have to close up in the same step, or element 1 would pair the
    // beam's nodes with the triangle's data.
    ASSERT_TRUE(set.DeleteElement(1));
    EXPECT_EQ(set.GetNumElements(), 3);
    EXPECT_EQ(set.GetStartIndices(), XJIntArray(0, 4, 6));
    EXPECT_EQ(set.GetElementType(1), XJET_Beam);
    EXPECT_EQ(set.GetElementType(2), XJET_Quad);
    EXPECT_EQ(*set.GetElementIDArray(), XJIntArray(10, 12, 13));
    EXPECT_EQ(*set.GetUserPropertyArray(0), XJIntArray(100, 102, 103));
    EXPECT_EQ(set.GetElementNodes(2)[3], 12);

    // Starting at 0, the 2 removes elements 0 and 1 and leaves element 2, whose ID is 13. Its
    // start falls to 0, since it is now first.
    ASSERT_TRUE(set.DeleteElements(0, 2));
    EXPECT_EQ(set.GetNumElements(), 1);
    EXPECT_EQ(set.GetStartIndices(), XJIntArray(0));
    EXPECT_EQ(set.GetElementID(0), 13);
    EXPECT_EQ(set.GetNumElementNodes(-1), 4);
    // One element is left, so index 1 is out of range and the call must refuse it.
    EXPECT_FALSE(set.DeleteElement(1));
}

TEST(FemElemStorage, NodeRefsFacesAndFaceNodeOffsets)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(Add(set, XJET_Beam3, {8, 9, 10}));
    ASSERT_TRUE(Add(set, XJET_Triangle6, {0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(Add(set, XJET_Tetrahedron10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The two arguments are the first and last element, both included. Elements 1 to 2 give 3 + 6
    // = 9 nodes, elements 2 to 3 give 6 + 10 = 16, and -1 for both covers the set: 8 + 3 + 6 + 10
    // = 27.
    EXPECT_EQ(set.GetNumNodeRefs(0, 0), 8);
    EXPECT_EQ(set.GetNumNodeRefs(1, 2), 9);
    EXPECT_EQ(set.GetNumNodeRefs(2, 3), 16); // last element: to the end
    EXPECT_EQ(set.GetNumNodeRefs(-1, -1), 27);
    EXPECT_EQ(set.GetNumElementFaces(-1), 6 + 0 + 1 + 4);
    // These counts don't match the face offsets below. The triangle counts 12 values here but
    // takes 6 places in the offsets, and the beam counts 4 but takes none, so one can't stand in
    // for the other.
    EXPECT_EQ(set.GetNumFaceNodeValues(-1), 24 + 4 + 12 + 24);
    EXPECT_EQ(set.GetNumFaceNodeValues(2), 12);

    // An offset adds up the nodes of the faces before it. Face 3 of the hexahedron follows three
    // faces of four nodes, so 12. The beam adds nothing, so the triangle starts at 24. Face 2 of
    // the tetrahedron follows the triangle's 6 nodes and two faces of 6.
    EXPECT_EQ(set.GetElementFaceNodeOffset(0, 3), 12);
    EXPECT_EQ(set.GetElementFaceNodeOffset(2, 0), 24);
    EXPECT_EQ(set.GetElementFaceNodeOffset(3, 2), 24 + 6 + 12);

    XJIntArray starts;
    ASSERT_TRUE(set.ComputeElementSurfaceNodeStartArray(starts));
    // The array has as many entries as the 64 face node values counted above, while the set has 11
    // faces. The first 11 entries are the starts: steps of 4 for the hexahedron, then 24 for the
    // triangle, then steps of 6 from 30 for the tetrahedron.
    ASSERT_EQ(starts.GetNumItems(), 64);
    const int expected[11] = {0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 48};
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(starts[k], expected[k]) << k;

    XJIntArray surface;
    ASSERT_TRUE(set.GetElementSurface(3, 1, surface));
    // The connectivity is 0 to 9 in order, so the result shows the local node numbers of the face,
    // corners and mid-side nodes taking turns.
    EXPECT_EQ(surface, XJIntArray(0, 4, 1, 8, 3, 7));
    EXPECT_FALSE(set.GetElementSurface(3, 255, surface));
    EXPECT_FALSE(set.GetElementSurface(1, 0, surface));
}

TEST(FemElemStorage, FindElementsUsingNodeAndEdge)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Quad, {0, 1, 2, 3}));
    ASSERT_TRUE(Add(set, XJET_Quad, {1, 4, 4, 2})); // collapsed
    ASSERT_TRUE(Add(set, XJET_Beam, {1, 2}));
    XJIntArray out;
    set.FindElementsUsingNode(4, out);
    // The result has one entry per reference, not per element: the collapsed quad names node 4
    // twice and is listed twice.
    EXPECT_EQ(out, XJIntArray(1, 1));
    set.FindElementsUsingNode(1, out); // appends
    EXPECT_EQ(out, XJIntArray(1, 1, 0, 1, 2));
    XJIntArray edge;
    // The nodes are given as 2, 1 while the first quad runs 1, 2, so the direction of an edge must
    // not matter. In the second quad the pair is the closing side, from its last node back to its
    // first.
    set.FindElementsUsingEdge(2, 1, edge);
    EXPECT_EQ(edge, XJIntArray(0, 1)); // the beam has no faces
    // Emptied between queries, so that each expected list holds the result of one query.
    edge.Free();
    set.FindElementsUsingEdge(3, 0, edge); // the closing side
    EXPECT_EQ(edge, XJIntArray(0));
    edge.Free();
    set.FindElementsUsingEdge(0, 2, edge); // a diagonal
    EXPECT_EQ(edge.GetNumItems(), 0);
}

TEST(FemElemStorage, AllocateDirectWritesAndSetNumElements)
{
    XJDataFEMElements set;
    // Room for three elements and ten connectivity entries, with the per-element arrays and two
    // properties. The setters below work against this capacity although the element count is still
    // 0.
    ASSERT_TRUE(set.Allocate(3, 10, true, true, true, 2, false));
    EXPECT_EQ(set.GetNumElements(), 0);
    EXPECT_EQ(set.GetElementCapacity(), 3);
    EXPECT_EQ(set.GetNumUserProperties(), 2);
    ASSERT_TRUE(set.SetElementType(0, XJET_Quad));
    ASSERT_TRUE(set.SetElementType(1, XJET_Triangle));
    ASSERT_TRUE(set.SetElementType(2, XJET_Triangle));
    const int nodes[10] = {0, 1, 2, 3, 1, 4, 2, 2, 4, 5};
    ASSERT_TRUE(set.SetStartIndex(0, 0));
    // The quad takes entries 0 to 3 and the triangles 4 to 6 and 7 to 9, which fills the ten
    // entries exactly.
    ASSERT_TRUE(set.SetStartIndex(1, 4));
    ASSERT_TRUE(set.SetStartIndex(2, 7));
    for (int e = 0; e < 3; ++e)
        ASSERT_TRUE(set.SetElementNodes(e, nodes + (e == 0 ? 0 : (e == 1 ? 4 : 7))));
    ASSERT_TRUE(set.SetElementID(2, 33));
    ASSERT_TRUE(set.SetNumElements(3));
    EXPECT_EQ(set.GetNumElements(), 3);
    EXPECT_EQ(set.GetNumElementNodes(-1), 10);
    EXPECT_EQ(set.FindElementByID(33), 2);
    EXPECT_EQ(set.GetElementID(0), -1);
    EXPECT_EQ(set.GetUserProperty(1, 2), 0);
    // The arguments are the property and then the element. Property 1 exists and reads its initial
    // 0. Property 2 doesn't exist, and INT_MAX reports that, since 0 would look like a stored
    // value.
    EXPECT_EQ(set.GetUserProperty(2, 2), INT_MAX);
    // Index 3 lies past the capacity of three, so the direct setters refuse it.
    EXPECT_FALSE(set.SetStartIndex(3, 0));
    EXPECT_FALSE(set.SetElementType(3, XJET_Quad));

    // The element count is set directly; 0 frees everything.
    ASSERT_TRUE(set.SetNumElements(2));
    EXPECT_EQ(set.GetNumElements(), 2);
    // Setting the count also cuts the capacity down to it, so a third element can't be written
    // directly any more.
    EXPECT_EQ(set.GetElementCapacity(), 2);
    EXPECT_EQ(set.GetElementType(1), XJET_Triangle);
    ASSERT_TRUE(set.SetNumElements(0));
    EXPECT_EQ(set.GetElementTypes(), nullptr);
    EXPECT_EQ(set.GetNumUserProperties(), 0);

    // Allocating no elements succeeds but creates none of the requested arrays, even though five
    // connectivity entries were asked for.
    EXPECT_TRUE(set.Allocate(0, 5, true, true, true, 3, true));
    EXPECT_EQ(set.GetNumElementNodes(-1), 0);
    EXPECT_EQ(set.GetElementTypes(), nullptr);
}

TEST(FemElemStorage, CloneCopiesEverythingButTheExpansions)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {0, 1, 4, 3, 6, 7, 10, 9}, 5, 50));
    // The wedge holds nodes 1, 4, 7 and 10 of the hexahedron, a whole face, so the neighbour array
    // compared below has a real match in it and not just -1 entries.
    ASSERT_TRUE(Add(set, XJET_Pentahedron, {1, 2, 4, 7, 8, 10}, 6, 60));
    ASSERT_TRUE(set.SetNumUserProperties(1));
    ASSERT_TRUE(set.SetUserProperty(0, 1, 42));
    ASSERT_TRUE(set.ComputeNeighbourInformation());

    // The copy belongs to the caller, which deletes it at the end of the test.
    XJDataFEMElements* copy = set.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetConnectivity(), set.GetConnectivity());
    EXPECT_EQ(copy->GetStartIndices(), set.GetStartIndices());
    EXPECT_EQ(copy->GetElementType(1), XJET_Pentahedron);
    EXPECT_EQ(*copy->GetElementIDArray(), XJIntArray(5, 6));
    EXPECT_EQ(*copy->GetGlobalIndexArray(), XJIntArray(50, 60));
    EXPECT_EQ(copy->GetUserProperty(0, 1), 42);
    ASSERT_TRUE(copy->HasNeighbourInformation());
    EXPECT_EQ(*copy->GetFaceNeighbourArray(), *set.GetFaceNeighbourArray());
    // The copy is independent and can grow.
    ASSERT_TRUE(Add(*copy, XJET_Tetrahedron, {0, 1, 3, 6}));
    EXPECT_EQ(copy->GetElementType(2), XJET_Tetrahedron);
    EXPECT_EQ(set.GetNumElements(), 2);
    delete copy;
}

TEST(FemElemStorage, UserProperties)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Point, {0}, 10));
    ASSERT_TRUE(Add(set, XJET_Point, {1}, 11));
    ASSERT_TRUE(Add(set, XJET_Point, {2}, 12));
    // A property array needs one value per element, so two values for three elements are refused.
    EXPECT_FALSE(set.AddUserPropertyArray(XJIntArray(1, 2)));
    ASSERT_TRUE(set.AddUserPropertyArray(XJIntArray(1, 2, 3)));
    // Raising the count from one to three keeps the first array and fills the new ones with 0.
    ASSERT_TRUE(set.SetNumUserProperties(3));
    EXPECT_EQ(set.GetNumUserProperties(), 3);
    EXPECT_EQ(*set.GetUserPropertyArray(0), XJIntArray(1, 2, 3));
    EXPECT_EQ(*set.GetUserPropertyArray(2), XJIntArray(0, 0, 0));
    // The length is right this time, so the refusal comes from the three arrays that already
    // exist.
    EXPECT_FALSE(set.AddUserPropertyArray(XJIntArray(4, 5, 6)));

    int v = -5;
    // The arguments are the property, the element ID and the value. ID 12 belongs to element 2. ID
    // 13 isn't in the set yet, so reading it fails below.
    ASSERT_TRUE(set.SetUserPropertyByElementID(1, 12, 99));
    ASSERT_TRUE(set.GetUserPropertyByElementID(1, 12, &v));
    EXPECT_EQ(v, 99);
    EXPECT_FALSE(set.GetUserPropertyByElementID(1, 13, &v));
    EXPECT_FALSE(set.SetUserProperty(3, 0, 1));

    // New elements carry their record's values; an element read back has
    // 0 where no property array exists.
    XJElement e;
    const int node = 3;
    e.Set(XJET_Point, &node, 1, 13, -1);
    e.SetUserProperty(0, 7);
    e.SetUserProperty(1, 8);
    e.SetUserProperty(2, 9);
    ASSERT_TRUE(set.AddElement(e));
    // Lowering the count drops arrays 1 and 2 together with the record's 8 and 9. Array 0 keeps
    // the 7 that came with the new element.
    ASSERT_TRUE(set.SetNumUserProperties(1));
    EXPECT_EQ(*set.GetUserPropertyArray(0), XJIntArray(1, 2, 3, 7));
    XJElement back;
    ASSERT_TRUE(set.GetElement(3, back));
    EXPECT_EQ(back.GetType(), XJET_Point);
    EXPECT_EQ(back.GetID(), 13);
    EXPECT_EQ(back.GetSecondID(), -1);
    EXPECT_EQ(*back.GetConnects(), XJIntArray(3));
    EXPECT_EQ(back.GetUserProperty(0), 7);
    // The element was added with 8 here, but its array is gone, so 0 comes back.
    EXPECT_EQ(back.GetUserProperty(1), 0);
}

TEST(FemElemStorage, ExpansionManagerIsOwnedButNeverCopied)
{
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Beam, {0, 1}));
    // The set takes ownership of the manager it is given, so this test doesn't delete the first
    // one itself.
    XJElementExpansionManager* first = new XJElementExpansionManager(3);
    set.SetElementExpansionManager(first);
    // Setting the same pointer again must not delete it first, or the set would be left holding a
    // dead object.
    set.SetElementExpansionManager(first); // the same one again is kept
    EXPECT_EQ(set.GetElementExpansionManager(), first);
    set.SetElementExpansionManager(new XJElementExpansionManager(3)); // deletes the first
    XJElementExpansionManager* second = set.GetElementExpansionManager();
    ASSERT_NE(second, nullptr);

    XJDataFEMElements* copy = set.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetElementExpansionManager(), nullptr);
    delete copy;

    // Free empties the lists but leaves the manager in place, which the pointer comparison
    // confirms.
    set.Free();
    EXPECT_EQ(set.GetElementExpansionManager(), second);
    // Taking the manager ends the set's ownership. It would leak here if it weren't handed back
    // below.
    XJElementExpansionManager* taken = set.TakeElementExpansionManager();
    EXPECT_EQ(taken, second);
    EXPECT_EQ(set.GetElementExpansionManager(), nullptr);
    set.SetElementExpansionManager(taken); // the destructor deletes it
}

// -----------------------------------------------------------------------------
// Face neighbours.

TEST(FemElemNeighbours, TwoHexahedraSharingAFace)
{
    XJDataFEMElements set;
    TwoHexes(set);
    ASSERT_TRUE(set.ComputeNeighbourInformation());
    ASSERT_TRUE(set.HasNeighbourInformation());
    // Each hexahedron owns six consecutive entries in the neighbour array, so face f of element e
    // is found at start[e] + f.
    EXPECT_EQ(*set.GetNeighbourStartArray(), XJIntArray(0, 6));
    const XJIntArray& nb = *set.GetFaceNeighbourArray();
    ASSERT_EQ(nb.GetNumItems(), 12);
    for (int k = 0; k < 12; ++k)
    {
        // Face 3 (+x) of the first meets face 5 (-x) of the second.
        const int expected = k == 3 ? 1 : (k == 6 + 5 ? 0 : -1);
        EXPECT_EQ(nb[k], expected) << k;
    }
    // The outputs begin at -5, a value that no call returns, so a -1 read later was written by the
    // call and isn't a leftover.
    int other = -5, otherFace = -5;
    ASSERT_TRUE(set.GetFaceNeighbour(0, 3, &other, &otherFace));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(otherFace, 5);
    ASSERT_TRUE(set.GetFaceNeighbour(1, 5, &other, &otherFace));
    EXPECT_EQ(other, 0);
    EXPECT_EQ(otherFace, 3);
    // An outer face is a valid question with the answer -1, so the call succeeds. It fails for a
    // face number the element doesn't have, such as 6 below.
    ASSERT_TRUE(set.GetFaceNeighbour(1, 0, &other, &otherFace));
    EXPECT_EQ(other, -1);
    EXPECT_EQ(otherFace, -1);
    EXPECT_FALSE(set.GetFaceNeighbour(1, 6, &other, &otherFace));

    set.DeleteNeighbourInformation();
    EXPECT_FALSE(set.GetFaceNeighbour(0, 3, &other, &otherFace));
    // Without neighbour data the call fails but still resets the output, so the caller doesn't
    // read the answer of an earlier call.
    EXPECT_EQ(other, -1);
}

TEST(FemElemNeighbours, DifferentNodeCountsAndShellsNeverMatch)
{
    // A Hexahedron_20 beside an 8-node hexahedron on the same four corners.
    XJDataFEMElements mixed;
    ASSERT_TRUE(Add(mixed, XJET_Hexahedron, {0, 1, 4, 3, 6, 7, 10, 9}));
    // The four corners at x = 1 are shared, but the face of the 20-node element has eight nodes
    // and the other has four. Equal corners aren't enough for a match.
    std::vector<int> h20 = {1, 2, 5, 4, 7, 8, 11, 10};
    for (int k = 0; k < 12; ++k)
        h20.push_back(100 + k);
    ASSERT_TRUE(Add(mixed, XJET_Hexahedron20, h20));
    ASSERT_TRUE(mixed.ComputeNeighbourInformation());
    for (int k = 0; k < mixed.GetFaceNeighbourArray()->GetNumItems(); ++k)
        EXPECT_EQ((*mixed.GetFaceNeighbourArray())[k], -1) << k;

    // Two Hexahedron_20 sharing all eight face nodes do meet.
    XJDataFEMElements quadratic;
    // The shared face consists of the corners 1, 4, 7 and 10 and the mid-side nodes 101, 109, 110
    // and 207. The other mid-side nodes differ, so the elements have no second face in common.
    std::vector<int> a = {0,   1,   4,   3,   6,   7,   10,  9,   200, 101,
                          201, 202, 203, 109, 204, 205, 206, 207, 110, 208};
    std::vector<int> b = {1,   2,   5,   4,   7,   8,   11,  10,  300, 301,
                          302, 101, 303, 304, 305, 109, 207, 306, 307, 110};
    ASSERT_TRUE(Add(quadratic, XJET_Hexahedron20, a));
    ASSERT_TRUE(Add(quadratic, XJET_Hexahedron20, b));
    ASSERT_TRUE(quadratic.ComputeNeighbourInformation());
    int other = -5, otherFace = -5;
    ASSERT_TRUE(quadratic.GetFaceNeighbour(0, 3, &other, &otherFace));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(otherFace, 5);

    // A quadrilateral shell mesh: shells are never hashed.
    XJDataFEMElements shells;
    ASSERT_TRUE(Add(shells, XJET_Quad, {0, 1, 4, 3}));
    ASSERT_TRUE(Add(shells, XJET_Shell, {1, 2, 5, 4}));
    ASSERT_TRUE(Add(shells, XJET_Quad, {0, 1, 4, 3})); // even a coincident one
    ASSERT_TRUE(Add(shells, XJET_Beam, {0, 1}));
    ASSERT_TRUE(shells.ComputeNeighbourInformation());
    // Each shell has one entry although it can't be matched. The beam has no faces, so it adds no
    // entry and its start is -1.
    EXPECT_EQ(*shells.GetFaceNeighbourArray(), XJIntArray(-1, -1, -1));
    EXPECT_EQ(*shells.GetNeighbourStartArray(), XJIntArray(0, 1, 2, -1));
}

TEST(FemElemNeighbours, ThreeCoincidentFaces)
{
    // Two different hexahedra stand on the top face of the first one.
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {4, 5, 6, 7, 8, 9, 10, 11}));
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {4, 5, 6, 7, 12, 13, 14, 15}));
    ASSERT_TRUE(set.ComputeNeighbourInformation());
    int other = -5;
    // The bucket lists the later faces first: the last element's face names
    // the first element, the other two name the last element.
    ASSERT_TRUE(set.GetFaceNeighbour(2, 0, &other, nullptr));
    EXPECT_EQ(other, 0);
    ASSERT_TRUE(set.GetFaceNeighbour(1, 0, &other, nullptr));
    EXPECT_EQ(other, 2);
    ASSERT_TRUE(set.GetFaceNeighbour(0, 1, &other, nullptr));
    EXPECT_EQ(other, 2);
}

TEST(FemElemNeighbours, SerialAndParallelAgreeOnAGrid)
{
    // This gives 64,000 elements and 384,000 face entries to compare between the two runs.
    const int n = 40;
    XJDataFEMElements serial;
    FillHexGrid(serial, n, n, n);
    XJDataFEMElements parallel;
    FillHexGrid(parallel, n, n, n);
    {
        // The inner block ends the guard's life before the parallel run, so each run starts from
        // the setting found on entry.
        MultiThreadingGuard guard(false);
        ASSERT_TRUE(serial.ComputeNeighbourInformation());
    }
    {
        MultiThreadingGuard guard(true);
        ASSERT_TRUE(parallel.ComputeNeighbourInformation());
    }
    const XJIntArray& a = *serial.GetFaceNeighbourArray();
    const XJIntArray& b = *parallel.GetFaceNeighbourArray();
    ASSERT_EQ(a.GetNumItems(), 6 * n * n * n);
    EXPECT_TRUE(a == b);

    int matched = 0;
    for (int k = 0; k < a.GetNumItems(); ++k)
        matched += a[k] >= 0 ? 1 : 0;
    // Along each axis n - 1 inner planes of n * n faces lie between cells, and each such face is
    // counted from both sides: 2 * 3 * 1600 * 39 = 374,400.
    EXPECT_EQ(matched, 2 * 3 * n * n * (n - 1));
    // Element (i, j, k): +x is face 3, +y face 4, +z face 1.
    const int e = (7 * n + 5) * n + 3;
    int other = -5, otherFace = -5;
    ASSERT_TRUE(serial.GetFaceNeighbour(e, 3, &other, &otherFace));
    EXPECT_EQ(other, e + 1);
    EXPECT_EQ(otherFace, 5);
    ASSERT_TRUE(serial.GetFaceNeighbour(e, 4, &other, &otherFace));
    EXPECT_EQ(other, e + n);
    EXPECT_EQ(otherFace, 2);
    ASSERT_TRUE(serial.GetFaceNeighbour(e, 1, &other, &otherFace));
    EXPECT_EQ(other, e + n * n);
    EXPECT_EQ(otherFace, 0);
}

// The neighbour rule written out plainly: faces of solids hashed on the sum
// of their nodes into F / 2 buckets, each bucket listing its faces latest
// first; an unmatched face (read once) meets every later unmatched face of
// another element whose node count is equal and which holds all its nodes.
std::vector<int> ReferenceNeighbours(const XJDataFEMElements& set)
{
    const int faceCount = set.GetTotalNumFaces();
    std::vector<int> value(size_t(faceCount), -1);
    std::vector<int> elementOf(size_t(faceCount), -1);
    std::vector<int> faceOf(size_t(faceCount), -1);
    // At least one bucket, because the sum is divided by this number below and a set with no faces
    // or one would give 0.
    const int buckets = faceCount > 1 ? faceCount / 2 : 1;
    std::vector<std::vector<int>> lists(static_cast<size_t>(buckets));
    int position = 0;
    for (int i = 0; i < set.GetNumElements(); ++i)
    {
        const int type = set.GetElementType(i);
        // The position advances for shell faces too, even though they enter no bucket, so the
        // result lines up entry by entry with the set's own neighbour array.
        for (int f = 0; f < XJElementTypeNumFaces(type); ++f, ++position)
        {
            elementOf[size_t(position)] = i;
            faceOf[size_t(position)] = f;
            // An unmatched face stores its own element as -i - 2: element 0 as -2, element 1 as
            // -3. Matched faces hold values from 0 up, so one number tells the state and the
            // owner, and -v - 2 gives the element back.
            value[size_t(position)] = -i - 2;
            if (!XJElementTypeIsSolid(type))
                continue;
            const XJElementTypeFace& face = XJElementTypeFaces(type)[f];
            // The sum needs 64 bits: four nodes near 2,000,000,000 add up to about 8,000,000,000,
            // far past the range of int.
            long long sum = 0;
            for (int k = 0; k < face.numNodes; ++k)
                sum += set.GetElementNodes(i)[face.nodes[k]];
            auto& list = lists[size_t(sum % buckets)];
            // Inserting at the front gives the latest-first order. With three or more coincident
            // faces this order decides which neighbour is kept.
            list.insert(list.begin(), position);
        }
    }
    // Tests one direction: whether each node of face a occurs in face b. With a repeated node the
    // answer can depend on the order: 7 7 8 9 is held by 6 7 8 9, but not the other way round.
    // Swapping the arguments would change the results for collapsed elements.
    auto holds = [&](int a, int b)
    {
        const XJElementTypeFace& fa =
            XJElementTypeFaces(set.GetElementType(elementOf[size_t(a)]))[faceOf[size_t(a)]];
        const XJElementTypeFace& fb =
            XJElementTypeFaces(set.GetElementType(elementOf[size_t(b)]))[faceOf[size_t(b)]];
        if (fa.numNodes != fb.numNodes)
            return false;
        const int* na = set.GetElementNodes(elementOf[size_t(a)]);
        const int* nb = set.GetElementNodes(elementOf[size_t(b)]);
        for (int i = 0; i < fa.numNodes; ++i)
        {
            bool found = false;
            for (int j = 0; j < fb.numNodes; ++j)
                found = found || nb[fb.nodes[j]] == na[fa.nodes[i]];
            if (!found)
                return false;
        }
        return true;
    };
    for (const std::vector<int>& list : lists)
        for (size_t x = 0; x < list.size(); ++x)
        {
            // Read once before the inner loop. The face keeps looking for partners under its own
            // identity even after its entry has been overwritten by a match, so the last partner
            // found stays.
            const int va = value[size_t(list[x])];
            if (va >= 0)
                continue;
            for (size_t y = x + 1; y < list.size(); ++y)
            {
                // Equal negative values mean two faces of the same element, which must not become
                // neighbours of each other. A value from 0 up means that the face is already
                // matched.
                const int vb = value[size_t(list[y])];
                if (vb >= 0 || vb == va || !holds(list[x], list[y]))
                    continue;
                // Each side receives the other's element: a vb of -3 stores 1 for face x.
                value[size_t(list[x])] = -vb - 2;
                value[size_t(list[y])] = -va - 2;
            }
        }
    // Entries that are still negative name their own element, not a neighbour, so they become the
    // -1 that the set reports for an outer face.
    for (int& v : value)
        v = v < 0 ? -1 : v;
    return value;
}

TEST(FemElemNeighbours, AgreeWithThePlainRuleOnShuffledMixedMeshes)
{
    // A hexahedral grid with its node numbers shuffled, a wedge and a
    // tetrahedron layer on top, coincident copies of some hexahedra, shells
    // on some faces, and (in the second pass) one collapsed hexahedron,
    // whose repeated node lets a face match a face of another node list.
    const int n = 6;
    // One node layer more than the hexahedra need: the wedge and the tetrahedron on top reach up
    // to k = n + 1. With n = 6 that is 7 * 7 * 8 = 392 nodes.
    std::vector<int> shuffled((n + 1) * (n + 1) * (n + 2));
    for (size_t k = 0; k < shuffled.size(); ++k)
        shuffled[k] = int(k);
    // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same shuffle on
    // every run, so a failure can be repeated.
    unsigned seed = 12345;
    // The test reads k before the decrement, so the body sees 391 down to 1 and swaps each entry
    // with one at or below it. The result is a permutation, with each number used once.
    for (size_t k = shuffled.size(); k-- > 1;)
    {
        seed = seed * 1103515245u + 12345u;
        std::swap(shuffled[k], shuffled[(seed >> 8) % (k + 1)]);
    }
    // With the first node 0 the faces are listed per node: the quadratic
    // solids' 8- and 6-node faces take hashed keys, checked node by node.
    // From 2^21 up the numbers are too sparse for lists, and the search
    // falls back to buckets.
    int offset = 0;
    // Both lambdas capture by reference, so they follow the offset set at the start of each pass.
    // The shuffle itself stays the same.
    auto node = [&](int i, int j, int k)
    { return offset + shuffled[size_t((k * (n + 1) + j) * (n + 1) + i)]; };
    // Numbers above those of the grid, so the quadratic elements share nodes with each other where
    // the test says so, and with the grid nowhere.
    auto fresh = [&](int k) { return offset + int(shuffled.size()) + k; };
    for (bool collapsed : {false, true})
        for (bool threads : {false, true})
            for (int base : {0, 1 << 21})
            {
                offset = base;
                SCOPED_TRACE(std::string(collapsed ? "collapsed" : "plain") +
                             (threads ? ", threads" : ", serial") + ", first node " +
                             std::to_string(base));
                XJDataFEMElements set;
                for (int k = 0; k < n; ++k)
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < n; ++i)
                        {
                            const std::vector<int> hex = {node(i, j, k),
                                                          node(i + 1, j, k),
                                                          node(i + 1, j + 1, k),
                                                          node(i, j + 1, k),
                                                          node(i, j, k + 1),
                                                          node(i + 1, j, k + 1),
                                                          node(i + 1, j + 1, k + 1),
                                                          node(i, j + 1, k + 1)};
                            ASSERT_TRUE(Add(set, XJET_Hexahedron, hex));
                            // The copies put three or four coincident faces in one place where
                            // they border on other cells, so the outcome depends on the order in
                            // which faces are paired.
                            if ((i + j + k) % 7 == 0)
                            {
                                ASSERT_TRUE(Add(set, XJET_Hexahedron, hex));
                            }
                            if (i == 0 && k % 2 == 0)
                            {
                                // This shell lies exactly on the cell's face at x = 0. It takes an
                                // entry in the neighbour array but must stay unmatched.
                                ASSERT_TRUE(Add(set, XJET_Quad, {hex[0], hex[3], hex[7], hex[4]}));
                            }
                        }
                // The wedge and the tetrahedron rest on the grid with three nodes of a four-node
                // face, so the node counts differ and they must not match the cells below.
                ASSERT_TRUE(Add(set, XJET_Pentahedron,
                                {node(0, 0, n), node(1, 0, n), node(0, 1, n), node(0, 0, n + 1),
                                 node(1, 0, n + 1), node(0, 1, n + 1)}));
                ASSERT_TRUE(Add(set, XJET_Tetrahedron,
                                {node(2, 2, n), node(3, 2, n), node(2, 3, n), node(2, 2, n + 1)}));
                // Two 20-node hexahedra stacked on one 8-node face, one lying
                // beside them on 7 of its nodes, and two 10-node tetrahedra
                // on one 6-node face.
                std::vector<int> lower(20), upper(20), near(20);
                for (int k = 0; k < 20; ++k)
                {
                    lower[size_t(k)] = fresh(k);
                    upper[size_t(k)] = fresh(20 + k);
                }
                // The upper element's bottom corners are the lower one's top corners. The next
                // loop does the same for the mid-side nodes, so that all eight nodes of the face
                // agree.
                for (int k : {0, 1, 2, 3})
                    upper[size_t(k)] = lower[size_t(k + 4)];
                for (int k : {8, 9, 10, 11})
                    upper[size_t(k)] = lower[size_t(k + 4)];
                near = lower;
                // Changing one mid-side node of the top leaves seven of the eight in common there,
                // so that face must not join the stacked pair, although the corners agree.
                near[12] = fresh(40);
                // The five quadratic elements follow in a fixed order from here: lower, upper,
                // near, tetA and tetB at +0 to +4. The checks at the end use these distances.
                const int lowerIndex = set.GetNumElements();
                ASSERT_TRUE(Add(set, XJET_Hexahedron20, lower));
                ASSERT_TRUE(Add(set, XJET_Hexahedron20, upper));
                ASSERT_TRUE(Add(set, XJET_Hexahedron20, near));
                std::vector<int> tetA(10), tetB(10);
                for (int k = 0; k < 10; ++k)
                {
                    tetA[size_t(k)] = fresh(50 + k);
                    tetB[size_t(k)] = fresh(60 + k);
                }
                // tetA's face {0 6 2 5 1 4} is tetB's face {0 4 1 8 3 7}.
                tetB[0] = tetA[0];
                tetB[4] = tetA[6];
                tetB[1] = tetA[2];
                tetB[8] = tetA[5];
                tetB[3] = tetA[1];
                tetB[7] = tetA[4];
                ASSERT_TRUE(Add(set, XJET_Tetrahedron10, tetA));
                ASSERT_TRUE(Add(set, XJET_Tetrahedron10, tetB));
                if (collapsed)
                {
                    // Corners 2 and 3 coincide, and so do 6 and 7. The bottom face has three
                    // distinct nodes, which the top face of the cell at (3, 3, n - 1) holds. The
                    // reference compares the two only if their node sums fall into the same
                    // bucket.
                    ASSERT_TRUE(Add(set, XJET_Hexahedron,
                                    {node(3, 3, n), node(4, 3, n), node(4, 4, n), node(4, 4, n),
                                     node(3, 3, n + 1), node(4, 3, n + 1), node(4, 4, n + 1),
                                     node(4, 4, n + 1)}));
                }
                MultiThreadingGuard guard(threads);
                ASSERT_TRUE(set.ComputeNeighbourInformation());
                const XJIntArray& got = *set.GetFaceNeighbourArray();
                const std::vector<int> expected = ReferenceNeighbours(set);
                ASSERT_EQ(size_t(got.GetNumItems()), expected.size());
                int matched = 0;
                for (size_t k = 0; k < expected.size(); ++k)
                {
                    EXPECT_EQ(got[int(k)], expected[k]) << "face " << k;
                    matched += expected[k] >= 0;
                }
                // Two results without any match would agree as well. With 216 cells more than 648
                // matched faces are required, and the inner faces of the grid alone give 2 * 3 *
                // 36 * 5 = 1080.
                EXPECT_GT(matched, 6 * n * n * n / 2);
                int other = -5, otherFace = -5;
                ASSERT_TRUE(set.GetFaceNeighbour(lowerIndex, 1, &other, &otherFace));
                EXPECT_EQ(other, lowerIndex + 1);
                EXPECT_EQ(otherFace, 0);
                ASSERT_TRUE(set.GetFaceNeighbour(lowerIndex + 3, 0, &other, &otherFace));
                EXPECT_EQ(other, lowerIndex + 4);
                EXPECT_EQ(otherFace, 1);
            }
}

TEST(FemElemNeighbours, ManyFacesOnOneNodeAgreeWithThePlainRule)
{
    // Forty hexahedra in a ring around the edge of nodes 0 and 1: node 0 is
    // the smallest node of 120 faces, and copies of two hexahedra make faces
    // met three and four times in that one list.
    const int ring = 40;
    // Nodes 0 and 1 are the common edge, 2 to 81 the lower rim and 82 to 161 the upper one, with
    // two rim nodes per element on each side.
    const int top = 2 + 2 * ring;
    auto hex = [&](int i)
    {
        // The last hexahedron wraps round to the rim nodes of the first, which closes the ring: i
        // = 39 uses j = 0.
        const int j = (i + 1) % ring;
        return std::vector<int>{0,       2 + 2 * i,       3 + 2 * i,       2 + 2 * j,
                                1,       top + 2 * i,     top + 2 * i + 1, top + 2 * j};
    };
    for (const bool copies : {false, true})
        for (const bool threads : {false, true})
        {
            SCOPED_TRACE(std::string(copies ? "with copies" : "plain") +
                         (threads ? ", threads" : ", one thread"));
            XJDataFEMElements set;
            for (int i = 0; i < ring; ++i)
            {
                ASSERT_TRUE(Add(set, XJET_Hexahedron, hex(i)));
                // One copy of element 5 and two of element 17. Their side faces are then met by
                // two or three equal elements plus the ring neighbour, which makes three and four.
                const int extra = !copies ? 0 : i == 5 ? 1 : i == 17 ? 2 : 0;
                for (int k = 0; k < extra; ++k)
                {
                    ASSERT_TRUE(Add(set, XJET_Hexahedron, hex(i)));
                }
            }
            MultiThreadingGuard guard(threads);
            ASSERT_TRUE(set.ComputeNeighbourInformation());
            const XJIntArray& got = *set.GetFaceNeighbourArray();
            const std::vector<int> expected = ReferenceNeighbours(set);
            ASSERT_EQ(size_t(got.GetNumItems()), expected.size());
            for (size_t k = 0; k < expected.size(); ++k)
                EXPECT_EQ(got[int(k)], expected[k]) << "face " << k;
            // Only without copies is the element index the same as the place in the ring. The
            // copies shift the later elements, so this check would name the wrong ones.
            if (!copies)
            {
                // The ring closes: every side face meets the next hexahedron.
                for (int i = 0; i < ring; ++i)
                {
                    int other = -5, otherFace = -5;
                    ASSERT_TRUE(set.GetFaceNeighbour(i, 5, &other, &otherFace));
                    // Face 5 lies on the common edge and the rim nodes of the next hexahedron,
                    // which names them first and so has them on its face 2. For i = 39 the
                    // expected neighbour is 0.
                    EXPECT_EQ(other, (i + 1) % ring) << i;
                    EXPECT_EQ(otherFace, 2) << i;
                }
            }
        }
}

TEST(FemElemNeighbours, FarNodeNumbersStillMeet)
{
    // Two hexahedra on node numbers near the top of the int range.
    const int big = 2000000000;
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Hexahedron,
                    {big, big + 1, big + 4, big + 3, big + 6, big + 7, big + 10, big + 9}));
    ASSERT_TRUE(Add(set, XJET_Hexahedron,
                    {big + 1, big + 2, big + 5, big + 4, big + 7, big + 8, big + 11, big + 10}));
    ASSERT_TRUE(set.ComputeNeighbourInformation());
    int other = -5, otherFace = -5;
    ASSERT_TRUE(set.GetFaceNeighbour(0, 3, &other, &otherFace));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(otherFace, 5);
    EXPECT_EQ(std::vector<int>(ReferenceNeighbours(set)),
              std::vector<int>(set.GetFaceNeighbourArray()->GetData(),
                               set.GetFaceNeighbourArray()->GetData() + 12));
}

TEST(FemElemNeighbours, TheLargestNodeNumberStillMeets)
{
    // The last node number an int holds: one past it has no int count.
    const int top = INT_MAX;
    // The layout is that of TwoHexes, whose highest node is 11, so starting eleven below the limit
    // puts that node exactly on INT_MAX. It is written as top in the second element.
    const int b = top - 11;
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {b, b + 1, b + 4, b + 3, b + 6, b + 7, b + 10, b + 9}));
    ASSERT_TRUE(
        Add(set, XJET_Hexahedron, {b + 1, b + 2, b + 5, b + 4, b + 7, b + 8, top, b + 10}));
    ASSERT_TRUE(set.ComputeNeighbourInformation());
    int other = -5, otherFace = -5;
    ASSERT_TRUE(set.GetFaceNeighbour(0, 3, &other, &otherFace));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(otherFace, 5);
    EXPECT_EQ(std::vector<int>(ReferenceNeighbours(set)),
              std::vector<int>(set.GetFaceNeighbourArray()->GetData(),
                               set.GetFaceNeighbourArray()->GetData() + 12));
}

TEST(FemElemNeighbours, SlicesOutsideTheConnectivityAreRefused)
{
    XJDataFEMElements set;
    TwoHexes(set);
    ASSERT_TRUE(set.SetStartIndex(1, 9)); // 9 + 8 > 16 entries
    EXPECT_FALSE(set.ComputeNeighbourInformation());
    // The failure must leave no partly filled neighbour data behind.
    EXPECT_FALSE(set.HasNeighbourInformation());
    XJPartIFS ifs;
    // Building a face set from the same lists is refused too, and the target stays empty.
    EXPECT_FALSE(set.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 0);

    // A corrupt type code counts as no type at all.
    XJDataFEMElements typed;
    TwoHexes(typed);
    // Two hexahedra share one common type and have no type buffer. The quad brings the buffer into
    // being, so that the next line can change the type of element 1 alone.
    ASSERT_TRUE(Add(typed, XJET_Quad, {0, 1, 2, 3}));
    ASSERT_TRUE(typed.SetElementType(1, 99));
    // The bad type contributes no faces: 6 + 0 + 1 = 7. As with a beam, its neighbour start below
    // is -1.
    EXPECT_EQ(typed.GetNumElementFaces(-1), 7);
    ASSERT_TRUE(typed.ComputeNeighbourInformation());
    EXPECT_EQ(typed.GetNeighbourStartIndex(1), -1);
}

// -----------------------------------------------------------------------------
// Face sets.

TEST(FemElemIFS, ExposedFacesOfHexahedraAndTetrahedron)
{
    XJDataFEMElements one;
    ASSERT_TRUE(Add(one, XJET_Hexahedron, {0, 1, 4, 3, 6, 7, 10, 9}));
    XJPartIFS ifs;
    ASSERT_TRUE(one.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 6);
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 4);
    // The nodes go round so that the face points outward. For the bottom, 0, 3, 4, 1 runs along y
    // and then along x, which gives a normal towards -z.
    EXPECT_EQ(PolygonNodes(ifs, 0), std::vector<int>({0, 3, 4, 1}));
    EXPECT_EQ(PolygonNodes(ifs, 5), std::vector<int>({0, 6, 9, 3}));

    XJDataFEMElements two;
    TwoHexes(two);
    // The face set is reused, and its earlier six polygons must be gone: the two elements have 12
    // faces, of which the shared one is dropped on both sides, leaving 10.
    ASSERT_TRUE(two.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    ASSERT_EQ(ifs.GetNumPolygons(), 10);
    // Face 3 of the first and face 5 of the second are inside.
    const int faces[10] = {0, 1, 2, 4, 5, 0, 1, 2, 3, 4};
    const int owner[10] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    for (int p = 0; p < 10; ++p)
    {
        // The polygon ID is the index of the element that the polygon came from, and the face
        // number is counted within that element.
        EXPECT_EQ(ifs.GetPolygonID(p), owner[p]) << p;
        EXPECT_EQ(ifs.GetFaceNumber(p), faces[p]) << p;
    }
    // There is one item flag per element, not per polygon.
    EXPECT_EQ(ifs.GetNumItemFlags(), 2);
    EXPECT_EQ(ifs.GetItemFlag(0), 0);
    EXPECT_EQ(ifs.GetItemFlag(1), 0);

    // Without the exposed-only flag every face is drawn.
    ASSERT_TRUE(two.CreateIFS(&ifs, nullptr, 0, 0, nullptr, false, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 12);

    XJDataFEMElements tet;
    ASSERT_TRUE(Add(tet, XJET_Tetrahedron, {0, 1, 2, 3}));
    ASSERT_TRUE(tet.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 4);
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 3);
    EXPECT_EQ(PolygonNodes(ifs, 3), std::vector<int>({0, 3, 2}));
}

TEST(FemElemIFS, QuadraticFacesCornerFacesAndBeams)
{
    XJPartIFS ifs;
    XJDataFEMElements h20;
    std::vector<int> nodes;
    for (int k = 0; k < 20; ++k)
        nodes.push_back(100 + k);
    ASSERT_TRUE(Add(h20, XJET_Hexahedron20, nodes));
    ASSERT_TRUE(h20.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    // Each eight-node face is split into six triangles, so six faces give 36 polygons with 36 * 3
    // = 108 nodes. The last polygon therefore still belongs to face 5.
    EXPECT_EQ(ifs.GetNumPolygons(), 36);
    EXPECT_EQ(ifs.GetNumPolygonNodes(), 108);
    EXPECT_EQ(PolygonNodes(ifs, 35), std::vector<int>({115, 116, 104}));
    EXPECT_EQ(ifs.GetFaceNumber(35), 5);
    // The last argument asks for the corners alone. The mid-side nodes drop out, and each face is
    // one quadrilateral again.
    ASSERT_TRUE(h20.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, true));
    EXPECT_EQ(ifs.GetNumPolygons(), 6);
    EXPECT_EQ(PolygonNodes(ifs, 2), std::vector<int>({100, 101, 105, 104}));

    XJDataFEMElements h16;
    nodes.resize(16);
    ASSERT_TRUE(Add(h16, XJET_Hexahedron16, nodes));
    ASSERT_TRUE(h16.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 20);
    // This element yields triangles as well as quadrilaterals. No common node count exists then,
    // which 255 reports, and the count has to be asked for per polygon.
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 255);
    EXPECT_EQ(ifs.GetPolygonNodeCount(0), 3);
    EXPECT_EQ(ifs.GetPolygonNodeCount(19), 4);

    XJDataFEMElements quad8;
    ASSERT_TRUE(Add(quad8, XJET_Quad8, {0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(Add(quad8, XJET_Quad8, {1, 8, 9, 2, 10, 11, 12, 5}));
    ASSERT_TRUE(quad8.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, true));
    ASSERT_EQ(ifs.GetNumPolygons(), 2);
    EXPECT_EQ(PolygonNodes(ifs, 1), std::vector<int>({1, 8, 9, 2}));
    ASSERT_TRUE(quad8.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    // As with the solid, each eight-node face gives six triangles, so the two shells give 12.
    EXPECT_EQ(ifs.GetNumPolygons(), 12);

    XJDataFEMElements beams;
    ASSERT_TRUE(Add(beams, XJET_Beam3, {10, 11, 12}));
    ASSERT_TRUE(Add(beams, XJET_Point, {13}));
    ASSERT_TRUE(beams.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, true));
    ASSERT_EQ(ifs.GetNumPolygons(), 2);
    // The middle node of the beam is the second in its list, so the corner form joins 10 and 12.
    // The full form below draws the segments 10 to 11 and 11 to 12 instead.
    EXPECT_EQ(PolygonNodes(ifs, 0), std::vector<int>({10, 12}));
    // Beams have no faces, and 255 stands in for the face number.
    EXPECT_EQ(ifs.GetFaceNumber(0), 255);
    EXPECT_EQ(PolygonNodes(ifs, 1), std::vector<int>({13}));
    ASSERT_TRUE(beams.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
    // Two segments of the beam and one polygon with a single node for the point.
    ASSERT_EQ(ifs.GetNumPolygons(), 3);
    EXPECT_EQ(PolygonNodes(ifs, 0), std::vector<int>({10, 11}));
    EXPECT_EQ(PolygonNodes(ifs, 1), std::vector<int>({11, 12}));
}

TEST(FemElemIFS, FlagsShownBytesAndItemFlags)
{
    XJDataFEMElements set;
    TwoHexes(set);
    ASSERT_TRUE(Add(set, XJET_Unknown, {}));
    XJPartIFS ifs;

    // The second element fails the set test: the shared face shows on the
    // first, and the second adds nothing.
    XJUbyteArray flags;
    // The call below tests bit 0x01: 0x05 passes and 0x04 fails.
    flags.Add(0x05);
    flags.Add(0x04);
    flags.Add(0x05);
    ASSERT_TRUE(set.CreateIFS(&ifs, &flags, 0x01, 0x01, nullptr, true, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 6);
    // A drawn element keeps its byte, and one that adds no polygons gets 0x01 on top: 0x04 becomes
    // 0x05. The other two bytes already contain that bit, so all three read the same here.
    EXPECT_EQ(ifs.GetItemFlag(0), 0x05);
    EXPECT_EQ(ifs.GetItemFlag(1), 0x01 | 0x04);
    EXPECT_EQ(ifs.GetItemFlag(2), 0x01 | 0x05); // the unknown element draws nothing

    // A hidden neighbour exposes the shared face as well.
    XJUbyteArray shown;
    shown.Add(1);
    shown.Add(0);
    shown.Add(3);
    ASSERT_TRUE(set.CreateIFS(&ifs, nullptr, 0, 0, &shown, true, false));
    // One of the two hexahedra draws the shared face and the other doesn't: 6 + 5 = 11, against 10
    // when the face is inside.
    EXPECT_EQ(ifs.GetNumPolygons(), 11);
    // A byte other than 0 in the array sets bit 0x02 of the item flag, and 0 leaves it clear. The
    // unknown element has 0x01 as well because it draws nothing.
    EXPECT_EQ(ifs.GetItemFlag(0), 2);
    EXPECT_EQ(ifs.GetItemFlag(1), 0);
    EXPECT_EQ(ifs.GetItemFlag(2), 1 | 2);

    // Byte arrays shorter than the element set are refused.
    XJUbyteArray shortFlags;
    shortFlags.Add(1);
    EXPECT_FALSE(set.CreateIFS(&ifs, &shortFlags, 1, 1, nullptr, true, false));

    // Nothing to draw leaves the face set as it was.
    XJUbyteArray none;
    none.Add(0);
    none.Add(0);
    none.Add(0);
    // The call returns true although no element passes the flag test, and the 11 polygons of the
    // earlier call remain. A true result therefore doesn't mean that new polygons were written.
    ASSERT_TRUE(set.CreateIFS(&ifs, &none, 1, 1, nullptr, true, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 11);

    XJDataFEMElements empty;
    EXPECT_TRUE(empty.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false));
}

// -----------------------------------------------------------------------------
// Geometry.

TEST(FemElemGeometry, CentresBoxesAndNaturalCoordinates)
{
    // TwoHexes numbers its nodes for a 2x1x1 grid, so the grid must have exactly these dimensions
    // for the expected positions to hold.
    const XJRef<XJNodes> nodes(NewGridNodes(2, 1, 1));
    XJDataFEMElements set;
    TwoHexes(set);
    XJVector c;
    ASSERT_TRUE(set.GetElementCenter(1, *nodes, c));
    EXPECT_EQ(c, XJVector(1.5f, 0.5f, 0.5f));
    // The result is the number of nodes on the face, so 4 here and 0 on failure.
    ASSERT_EQ(set.GetElementFaceCenter(1, 3, *nodes, c), 4);
    EXPECT_EQ(c, XJVector(2.0f, 0.5f, 0.5f));
    // The factor moves the point from the face centre towards the element's centre: halfway
    // between x = 2.0 and x = 1.5 is 1.75.
    const float half = 0.5f;
    ASSERT_EQ(set.GetElementFaceCenter(1, 3, *nodes, c, &half), 4);
    EXPECT_EQ(c, XJVector(1.75f, 0.5f, 0.5f));
    // Face number 255 stands for the whole element: all eight nodes are averaged, and the result
    // equals the element centre.
    ASSERT_EQ(set.GetElementFaceCenter(1, 255, *nodes, c), 8);
    EXPECT_EQ(c, XJVector(1.5f, 0.5f, 0.5f));

    XJBoundingBox box;
    ASSERT_TRUE(set.GetElementBoundingBox(-1, *nodes, box));
    EXPECT_EQ(box.min, XJVector(0, 0, 0));
    EXPECT_EQ(box.max, XJVector(2, 1, 1));
    ASSERT_TRUE(set.GetElementBoundingBox(0, *nodes, box));
    EXPECT_EQ(box.max, XJVector(1, 1, 1));

    // Natural coordinates run from -1 to 1 across the element. Element 1 spans x from 1 to 2, so
    // 1, -1, 0 lands on x = 2, y = 0 and z = 0.5.
    ASSERT_TRUE(set.GetPositionAtNaturalCoordinates(1, XJVector(1, -1, 0), *nodes, c));
    EXPECT_EQ(c, XJVector(2.0f, 0.0f, 0.5f));
    ASSERT_TRUE(set.GetShrunkPosition(1, XJVector(1, -1, 0), *nodes, c, 0.0f));
    // The same point is drawn towards the centre until three quarters of its distance remain: 1.5
    // + 0.75 * 0.5 = 1.875 in x and 0.5 - 0.75 * 0.5 = 0.125 in y.
    EXPECT_NEAR(c.x, 1.875f, 1e-6f);
    EXPECT_NEAR(c.y, 0.125f, 1e-6f);
    EXPECT_NEAR(c.z, 0.5f, 1e-6f);
    set.GetNodeNaturalCoordinates(0, 6, c);
    EXPECT_EQ(c, XJVector(1, 1, 1));
}

TEST(FemElemGeometry, NodeIndicesOutsideTheNodeSetAreRefused)
{
    const XJRef<XJNodes> nodes(NewGridNodes(1, 1, 1)); // 8 nodes
    XJDataFEMElements set;
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {0, 1, 3, 2, 4, 5, 7, 6}));
    // One index lies past the eight nodes and one in the next element is negative, so both ends of
    // the range are covered. The set's own check passes, since it isn't given a node count for the
    // upper bound.
    ASSERT_TRUE(Add(set, XJET_Hexahedron, {0, 1, 3, 2, 4, 5, 7, 800}));
    ASSERT_TRUE(Add(set, XJET_Tetrahedron, {0, 1, 2, -4}));
    XJVector c(9, 9, 9);
    EXPECT_TRUE(set.GetElementCenter(0, *nodes, c));
    for (int e : {1, 2})
    {
        EXPECT_FALSE(set.GetElementCenter(e, *nodes, c));
        // Face 0 doesn't use the bad node in either element, and the call still fails: the nodes
        // of the whole element are checked, not just those of the face.
        EXPECT_EQ(set.GetElementFaceCenter(e, 0, *nodes, c), 0);
        EXPECT_FALSE(set.GetPositionAtNaturalCoordinates(e, XJVector(0, 0, 0), *nodes, c));
        XJBoundingBox box;
        EXPECT_FALSE(set.GetElementBoundingBox(e, *nodes, box));
        int face = 5;
        EXPECT_FALSE(set.IsPointInElement(e, XJVector(0.5f, 0.5f, 0.5f), *nodes, &face));
        EXPECT_EQ(face, -1);
    }
    XJBoundingBox box;
    // A single bad element is enough to refuse the box of the whole set.
    EXPECT_FALSE(set.GetElementBoundingBox(-1, *nodes, box));
    int element = -5, face = -5;
    float distance = 0;
    // The point search, in contrast, still finds element 0 with two bad elements in the set.
    ASSERT_TRUE(set.FindElementContainingPoint(XJVector(0.5f, 0.5f, 0.5f), *nodes, &element, &face,
                                               &distance, 0.01f));
    EXPECT_EQ(element, 0);
}

TEST(FemElemGeometry, PointLocation)
{
    // Two tetrahedra sharing the face 1 2 3.
    const XJRef<XJNodes> nodes(new XJNodes(false, false));
    nodes->AddNode(XJVector(0, 0, 0));
    nodes->AddNode(XJVector(1, 0, 0));
    nodes->AddNode(XJVector(0, 1, 0));
    nodes->AddNode(XJVector(0, 0, 1));
    nodes->AddNode(XJVector(1, 1, 1));
    XJDataFEMElements set;
    // The beam takes index 0, so the tetrahedra are elements 1 and 2. It runs from the origin to
    // (1, 1, 1), straight through three of the points below, but has no volume and must not be
    // reported.
    ASSERT_TRUE(Add(set, XJET_Beam, {0, 4}));
    ASSERT_TRUE(Add(set, XJET_Tetrahedron, {0, 1, 2, 3}));
    ASSERT_TRUE(Add(set, XJET_Tetrahedron, {1, 4, 2, 3}));

    // One point with the outputs expected for it. Face -1 on a hit means that the point lies
    // inside and on no face. A miss gives -1 for both indices and FLT_MAX as the distance.
    struct Case
    {
        XJVector p;
        bool found;
        int element, face;
        float distance;
    };
    const float third = 1.0f / 3.0f;
    // The shared face is the plane x + y + z = 1. The first point has a sum of 0.3 and lies in
    // element 1, the third has 1.5 and lies in element 2, and the second is on the plane itself.
    const Case cases[] = {
        {XJVector(0.1f, 0.1f, 0.1f), true, 1, -1, 0.0f},
        {XJVector(third, third, third), true, 1, 2, 0.0f}, // the shared face: first in order
        {XJVector(0.5f, 0.5f, 0.5f), true, 2, -1, 0.0f},
        {XJVector(0.2f, 0.2f, -0.1f), false, -1, -1, FLT_MAX}, // in no box
        {XJVector(3, 3, 3), false, -1, -1, FLT_MAX},
    };
    for (const Case& c : cases)
    {
        // The presets differ from every expected value, so the misses also check that the call
        // writes its outputs.
        int element = -5, face = -5;
        float distance = -1;
        EXPECT_EQ(set.FindElementContainingPoint(c.p, *nodes, &element, &face, &distance, 0.01f),
                  c.found)
            << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_EQ(element, c.element);
        EXPECT_EQ(face, c.face);
        EXPECT_NEAR(distance, c.distance, 1e-6f);
    }

    // Outside the only tetrahedron but inside its box: the nearest face
    // plane within the tolerance.
    XJDataFEMElements single;
    ASSERT_TRUE(Add(single, XJET_Tetrahedron, {0, 1, 2, 3}));
    int element = -5, face = -5;
    float distance = -1;
    // The coordinates add up to 1.005, so the point is 0.005 / sqrt(3), about 0.0029, beyond the
    // sloping face and within the tolerance of 0.01. The distance is measured at right angles to
    // the face.
    ASSERT_TRUE(single.FindElementContainingPoint(XJVector(0.4f, 0.4f, 0.205f), *nodes, &element,
                                                  &face, &distance, 0.01f));
    EXPECT_EQ(element, 0);
    EXPECT_EQ(face, 2);
    EXPECT_NEAR(distance, 0.005f / std::sqrt(3.0f), 1e-5f);
    // With a sum of 1.1 the point is about 0.058 away, past the tolerance though still inside the
    // box. The outputs must be reset from the hit before.
    EXPECT_FALSE(single.FindElementContainingPoint(XJVector(0.4f, 0.4f, 0.3f), *nodes, &element,
                                                   &face, &distance, 0.01f));
    EXPECT_EQ(element, -1);
    EXPECT_EQ(distance, FLT_MAX);

    EXPECT_TRUE(set.IsPointInElement(1, XJVector(0.1f, 0.1f, 0.1f), *nodes, &face));
    EXPECT_FALSE(set.IsPointInElement(2, XJVector(0.1f, 0.1f, 0.1f), *nodes, &face));
    EXPECT_FALSE(set.IsPointInElement(0, XJVector(0.5f, 0.5f, 0.5f), *nodes, &face));
    const int two[2] = {0, 1};
    // This form works on plain arrays without a set, so it has to check the count itself: two
    // nodes can't make a tetrahedron, and the face comes back as -1.
    EXPECT_FALSE(XJDataFEMElements::IsPointInElementNodes(
        XJVector(0.1f, 0.1f, 0.1f), nodes->GetCoordinates(), two, 2, XJET_Tetrahedron, &face));
    EXPECT_EQ(face, -1);
    const int four[4] = {0, 1, 2, 3};
    EXPECT_TRUE(XJDataFEMElements::IsPointInElementNodes(
        XJVector(0.1f, 0.1f, 0.1f), nodes->GetCoordinates(), four, 4, XJET_Tetrahedron, &face));
}

// The structural check sees each way a list can be broken behind its
// setters' backs.
TEST(FemElemStorage, IsValidFindsBrokenLists)
{
    using namespace FemElemTest;
    const struct
    {
        const char* name;
        // The getters return writable lists, so each function can plant a bad value that the
        // setters might refuse. A lambda without captures converts to this plain function pointer.
        void (*breakIt)(XJDataFEMElements&);
        // The node count given to the check. The two hexahedra use nodes 0 to 11, so 12 is the
        // smallest count that fits, and 11 fails without any change to the lists. With -1 the
        // structure alone has to give the fault away.
        int numNodes;
    } cases[] = {
        {"whole", [](XJDataFEMElements&) {}, 12},
        {"node past the node count", [](XJDataFEMElements&) {}, 11},
        {"negative node", [](XJDataFEMElements& s) { s.GetConnectivity()[3] = -5; }, 12},
        {"slice past the connectivity",
         [](XJDataFEMElements& s) { s.GetStartIndices()[1] = 1000; }, -1},
        {"negative start", [](XJDataFEMElements& s) { s.GetStartIndices()[0] = -1; }, -1},
        {"unknown type",
         [](XJDataFEMElements& s) { s.GetElementTypes()[1] = 99; }, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A second type gives the list its type buffer.
        XJDataFEMElements set;
        // Each case starts from a new set, so the damage of one doesn't carry over to the next.
        TwoHexes(set);
        ASSERT_TRUE(Add(set, XJET_Tetrahedron, {0, 1, 3, 6}));
        // The set must be valid before it is broken, or a failure below would prove nothing about
        // the change.
        ASSERT_TRUE(set.IsValid(12));
        // The last case writes straight into the type buffer and would go through a null pointer
        // without it.
        ASSERT_NE(set.GetElementTypes(), nullptr);
        c.breakIt(set);
        // The conversion to std::string compares the text, not the pointers. Of the cases listed,
        // "whole" is the one expected to stay valid.
        EXPECT_EQ(set.IsValid(c.numNodes), c.name == std::string("whole"));
    }
}

} // namespace test_fem_elements
