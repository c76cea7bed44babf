/*
 * Builds polygon sets in which some polygons use the same nodes, runs RemoveInteriorPolygons on
 * them and checks which polygons remain. Small sets are written out node by node, while hexahedron
 * faces come from the element type tables. Removal is run with the engine's multithreading switch
 * off and on, because both modes must keep the same polygons in the same order. Polygon IDs serve
 * as markers: they are read back after the removal to tell which input polygons survived.
 */
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs_interior
{

namespace
{
// Sets the engine-wide switch for one scope and puts the old value back.
class ThreadingScope
{
public:
    // The old value is read in the initialiser, before the body overwrites it, so the destructor
    // restores it even when a fatal assertion leaves the test early.
    explicit ThreadingScope(bool on) : m_saved(XJAPIGetMultiThreading()) { XJAPISetMultiThreading(on); }
    ~ThreadingScope() { XJAPISetMultiThreading(m_saved); }

private:
    bool m_saved;
};

void Fill(XJIFS& ifs, const std::vector<std::vector<int>>& polygons)
{
    ifs.SetPolygonIDArray(new XJIntArray());
    // The ID is the input index, so a kept list of {1} names the second polygon given.
    for (size_t p = 0; p < polygons.size(); ++p)
        ifs.AddGrowPolygon(polygons[p].data(), static_cast<unsigned char>(polygons[p].size()),
                           int(p));
    ifs.ComputeNumNodesPerPolygon();
}

// The faces of every hexahedron of an n x n x n grid, as the element-face
// builder lays them out (polygon ID = element, face number = local face).
void HexGridFaces(XJIFS& ifs, int n)
{
    const XJElementTypeFace* faces = XJElementTypeFaces(XJET_Hexahedron);
    const int numFaces = XJElementTypeNumFaces(XJET_Hexahedron);
    const int numElements = n * n * n;
    // Sized for the unreduced set: n = 12 gives 1728 elements, 10368 faces and 41472 node entries.
    ifs.Allocate(numElements * numFaces, numElements * numFaces * 4, true, 0, true, true, false);
    ifs.SetNumNodesPerPolygon(4);
    const int m = n + 1;
    int element = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++element)
            {
                // Nodes are numbered along x, then y, then z, so a + 1, a + m and a + m * m are
                // the next nodes along each axis. Neighbouring elements therefore arrive at the
                // same numbers for their common corners, which is what makes the shared face a
                // twin.
                const int a = (k * m + j) * m + i;
                const int hex[8] = {a,         a + 1,         a + m + 1,         a + m,
                                    a + m * m, a + m * m + 1, a + m * m + m + 1, a + m * m + m};
                for (int f = 0; f < numFaces; ++f)
                    ifs.AddElementPolygon(hex, faces[f].nodes, faces[f].numNodes, element,
                                          static_cast<unsigned char>(f));
            }
}

std::vector<int> Ids(const XJIFS& ifs)
{
    std::vector<int> out;
    for (int i = 0; i < ifs.GetNumPolygons(); ++i)
        out.push_back(ifs.GetPolygonID(i));
    return out;
}
} // namespace

TEST(IfsInterior, TwoHexahedraSharingAFaceLeaveTen)
{
    for (bool parallel : {false, true})
    {
        ThreadingScope threading(parallel);
        XJIFS ifs;
        // Two elements side by side along x: a 2 x 1 x 1 block.
        const XJElementTypeFace* faces = XJElementTypeFaces(XJET_Hexahedron);
        ifs.Allocate(12, 48, true, 0, true, true, false);
        ifs.SetNumNodesPerPolygon(4);
        // The block has 3 x 2 x 2 nodes, and the upper layer is the lower one plus 6. Both lists
        // contain 1, 4, 7 and 10, the plane between the elements.
        const int hexA[8] = {0, 1, 4, 3, 6, 7, 10, 9};
        const int hexB[8] = {1, 2, 5, 4, 7, 8, 11, 10};
        for (int f = 0; f < 6; ++f)
            ifs.AddElementPolygon(hexA, faces[f].nodes, 4, 0, static_cast<unsigned char>(f));
        for (int f = 0; f < 6; ++f)
            ifs.AddElementPolygon(hexB, faces[f].nodes, 4, 1, static_cast<unsigned char>(f));
        ASSERT_TRUE(ifs.RemoveInteriorPolygons());
        // Both copies of the shared face go: 12 - 2 = 10 faces, with 4 nodes each.
        EXPECT_EQ(ifs.GetNumPolygons(), 10);
        EXPECT_EQ(ifs.GetNumPolygonNodes(), 40);
        EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 4);
        // No remaining face holds the shared nodes 1, 4, 7, 10 alone.
        for (int p = 0; p < ifs.GetNumPolygons(); ++p)
        {
            const int* nodes = ifs.GetPolygonNodes(p);
            int shared = 0;
            for (int k = 0; k < 4; ++k)
                shared += (nodes[k] == 1 || nodes[k] == 4 || nodes[k] == 7 || nodes[k] == 10);
            EXPECT_LT(shared, 4) << p;
        }
        std::vector<int> ids = Ids(ifs);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 5);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), 5);
    }
}

TEST(IfsInterior, TwinTable)
{
    // Every copy of a repeated polygon goes, whatever its starting node or direction, so "three
    // copies" leaves only index 1. If nothing would be left, the call returns false and the
    // polygons stay, as in "only twins".
    struct Case
    {
        const char* name;
        std::vector<std::vector<int>> in;
        bool result;
        std::vector<int> keptIDs;
    } cases[] = {
        {"three copies", {{1, 2, 3}, {4, 5, 6}, {2, 3, 1}, {3, 1, 2}}, true, {1}},
        {"reversed", {{1, 2, 3}, {3, 2, 1}, {7, 8, 9}}, true, {2}},
        {"triangle and quad", {{1, 2, 3}, {1, 2, 3, 4}}, true, {0, 1}},
        {"only twins", {{1, 2, 3}, {1, 2, 3}}, false, {0, 1}},
        {"one polygon", {{4, 5, 6}}, true, {0}},
        {"lines", {{1, 2}, {2, 1}, {2, 3}}, true, {2}},
    };
    for (const Case& c : cases)
    {
        for (bool parallel : {false, true})
        {
            SCOPED_TRACE(c.name);
            ThreadingScope threading(parallel);
            XJIFS ifs;
            Fill(ifs, c.in);
            EXPECT_EQ(ifs.RemoveInteriorPolygons(), c.result);
            EXPECT_EQ(Ids(ifs), c.keptIDs);
        }
    }
    // Having no polygons at all counts as success, unlike a set made up only of twins.
    XJIFS empty;
    EXPECT_TRUE(empty.RemoveInteriorPolygons());
}

TEST(IfsInterior, HashAndTwinTest)
{
    XJIFS ifs;
    Fill(ifs, {{1, 2, 3}, {3, 2, 1}, {1, 2, 3, 4}, {}});
    // Polygons 0 and 2 share the hash 2 and still differ, so equal hashes alone do not make twins.
    // The expected values agree with the node sum modulo 4: 6 and 10 both give 2.
    EXPECT_EQ(ifs.GetPolygonHash(0, 4), 2);
    EXPECT_EQ(ifs.GetPolygonHash(2, 4), 2);
    EXPECT_EQ(ifs.GetPolygonHash(3, 4), 0);
    EXPECT_TRUE(ifs.IsSamePolygon(0, 1));
    EXPECT_FALSE(ifs.IsSamePolygon(0, 2));
}

TEST(IfsInterior, HexGridKeepsTheOuterSurfaceInBothModes)
{
    const int n = 12;
    XJIFS serial, parallel;
    HexGridFaces(serial, n);
    HexGridFaces(parallel, n);
    {
        ThreadingScope threading(false);
        ASSERT_TRUE(serial.RemoveInteriorPolygons());
    }
    {
        ThreadingScope threading(true);
        ASSERT_TRUE(parallel.RemoveInteriorPolygons());
    }
    // Each of the six sides shows n x n faces, 864 in total for n = 12.
    EXPECT_EQ(serial.GetNumPolygons(), 6 * n * n);
    EXPECT_TRUE(serial.GetPolygonNodeIndices() == parallel.GetPolygonNodeIndices());
    EXPECT_EQ(Ids(serial), Ids(parallel));
    // Face numbers travel with their polygons.
    for (int p = 0; p < serial.GetNumPolygons(); ++p)
        ASSERT_EQ(serial.GetFaceNumber(p), parallel.GetFaceNumber(p));
}

} // namespace test_ifs_interior
