/*
 * Checks the node numbering of elements against tables of expected counts, corners, edge and face
 * lists, face topologies and node lines. Most cases hold a shape code with its three orders in a
 * Topo, pass it through an elemtest helper or straight to a vis_ call, and compare the result
 * entry by entry, so the order within a list matters. Missing midside nodes are flagged in the
 * upper bits of the second order, and many cases check how the remaining nodes close up. Other
 * tests cover codes out of range, counts near the limit of an int, packed words and agreement
 * between the edge and face tables. The tests share only constants and types, and can run in any
 * order.
 */
#include "elem_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_shape
{

namespace
{
using elemtest::range;
using elemtest::Topo;

// The flag of edge e is F << e, so 2 * F is edge 1, 8 * F is edge 3 and 0xFFF * F covers all
// twelve edges of a hexahedron. The bits below stay free for the second order itself, as in F | 3.
const int F = 1 << 16; // midside flag of edge 0

// Node counts and corner positions of the forms the numbering is built on.
struct CountCase
{
    // One form with its expected node count and, where given, the node numbers of its corners in
    // corner order.
    Topo t;
    int count;
    std::vector<int> corners; // empty: not checked
};

TEST(KitElemShape, CountsAndCorners)
{
    // Three kinds of form appear. With both later orders 0, nodes sit on corners and edges: {7, 3,
    // 0, 0} has 8 + 12 = 20. With all orders set it is a grid: {7, 2, 3, 4} has 24. With only the
    // third set, layers are stacked: {7, 3, 0, 2} has 2 * 8 = 16. A third order of 1 puts a single
    // apex on a tetrahedron or pyramid: {5, 3, 3, 1} has 9 + 1 = 10.
    const CountCase cases[] = {
        {{7, 0, 0, 0}, 8, range(0, 7)},
        {{7, 2, 0, 0}, 8, range(0, 7)},
        {{1, 0, 0, 0}, 2, {0, 1}},
        {{1, 5, 0, 0}, 5, {0, 4}},
        {{0, 0, 0, 0}, 1, {0}},
        {{0, 3, 0, 0}, 3, {0}},
        {{7, 3, 0, 0}, 20, range(0, 7)},
        {{3, 4, 0, 0}, 12, range(0, 3)},
        {{2, 4, 0, 0}, 9, range(0, 2)},
        {{5, 4, 0, 0}, 21, range(0, 4)},
        {{6, 4, 0, 0}, 24, range(0, 5)},
        {{7, 3, 3, 3}, 27, {0, 2, 8, 6, 18, 20, 26, 24}},
        {{5, 3, 3, 3}, 14, {0, 2, 8, 6, 13}},
        {{5, 4, 4, 4}, 30, {0, 3, 15, 12, 29}},
        {{4, 3, 3, 3}, 10, {0, 2, 5, 9}},
        {{4, 4, 4, 4}, 20, {0, 3, 9, 19}},
        {{2, 4, 4, 0}, 10, {0, 3, 9}},
        {{3, 3, 4, 0}, 12, {0, 2, 11, 9}},
        {{6, 3, 3, 4}, 24, {0, 2, 5, 18, 20, 23}},
        {{7, 2, 3, 4}, 24, {0, 1, 5, 4, 18, 19, 23, 22}},
        {{2, 3, 1, 0}, 4, {0, 2, 3}},
        {{4, 3, 0, 1}, 7, {0, 1, 2, 3}},
        {{4, 3, 3, 0}, 7, {0, 2, 5, 6}},
        {{4, 3, 3, 1}, 7, {0, 2, 5, 6}},
        {{5, 3, 0, 1}, 9, range(0, 4)},
        {{5, 3, 3, 1}, 10, {0, 2, 8, 6, 9}},
        {{6, 3, 0, 2}, 12, {0, 1, 2, 6, 7, 8}},
        {{6, 0, 0, 3}, 9, {0, 1, 2, 6, 7, 8}},
        {{7, 3, 0, 2}, 16, {0, 1, 2, 3, 8, 9, 10, 11}},
        // missing midside nodes
        {{3, 3, F, 0}, 7, range(0, 3)},
        {{7, 3, 0xFFF * F, 0}, 8, range(0, 7)},
        {{3, 4, 2 * F, 0}, 10, range(0, 3)},
        {{3, 3, F | 3, 0}, 8, {0, 1, 7, 5}},
        {{1, 3, F, 0}, 2, {0, 1}},
        {{7, 3, F | (1 << 27), 0}, 18, range(0, 7)},
        // a flagged edge loses the interior nodes it has, which differ from
        // n - 2 on apex edges and on grid edges of another length
        {{4, 3, 8 * F, 1}, 7, range(0, 3)},
        {{3, 3, 4 | 2 * F, 0}, 10, {0, 2, 9, 7}},
        {{7, 2, 0x100 * F, 4}, 14, {0, 1, 2, 3, 10, 11, 12, 13}},
        // flag bits beyond the edge count are ignored
        {{2, 3, 0x78 * F, 0}, 6, range(0, 2)},
        {{8, 5, 0x12345, 7}, 5, range(0, 4)},
        {{9, 6, 3 * F, 0}, 6, range(0, 5)},
    };
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(elemtest::name(c.t));
        EXPECT_EQ(elemtest::nodeNum(c.t), c.count);
        // Skips only the corner check; the count above is tested for every case.
        if (!c.corners.empty())
        {
            EXPECT_EQ(elemtest::corners(c.t), c.corners);
        }
    }
}

TEST(KitElemShape, ShapeCountsAndBadCodes)
{
    // The three tables are indexed by shape code.
    const int corners[] = {1, 2, 3, 4, 4, 5, 6, 8};
    const int edges[] = {0, 1, 3, 4, 6, 8, 9, 12};
    const int faces[] = {0, 0, 1, 1, 4, 5, 5, 6};
    for (int s = 0; s < 8; s++)
    {
        int c = -1, e = -1, f = -1;
        // The 99 must not show up in the results: shapes 0 to 7 have fixed counts and ignore the
        // second argument.
        vis_ShapeCornerNum(s, 99, &c);
        vis_ShapeEdgeNum(s, 99, &e);
        vis_ShapeFaceNum(s, 99, &f);
        EXPECT_EQ(c, corners[s]);
        EXPECT_EQ(e, edges[s]);
        EXPECT_EQ(f, faces[s]);
    }
    // For shapes 8 and 9 the counts are not fixed by the code, and the second argument comes back
    // as the answer.
    for (int s = 8; s <= 9; s++)
    {
        int c = -1, e = -1, f = -1;
        vis_ShapeCornerNum(s, 7, &c);
        vis_ShapeEdgeNum(s, 7, &e);
        vis_ShapeFaceNum(s, 7, &f);
        EXPECT_EQ(c, 7);
        EXPECT_EQ(e, 7);
        EXPECT_EQ(f, 7);
    }

    // outside 0..9: a count of 0 from vis_ElemNodeNum, nothing written elsewhere
    for (int s : {-1, 10, INT_MAX})
    {
        // Starts at -1 so that the expected 0 proves a write, in contrast to the calls below,
        // which must leave their outputs alone.
        int num = -1;
        vis_ElemNodeNum(s, 3, 0, 0, &num);
        EXPECT_EQ(num, 0);
        // No valid count or node number is negative, so any write would change a -7.
        int sentinel = -7, list[4] = {-7, -7, -7, -7};
        vis_ShapeCornerNum(s, 3, &sentinel);
        vis_ShapeEdgeNum(s, 3, &sentinel);
        vis_ShapeFaceNum(s, 3, &sentinel);
        vis_ElemCornerNodes(s, 3, 0, 0, list);
        vis_ElemEdgeNodeNum(s, 3, 0, 0, 0, &sentinel);
        vis_ElemEdgeNodes(s, 3, 0, 0, 0, &sentinel, list);
        vis_ElemEdgeCorners(s, 3, 0, 0, 0, list);
        vis_ElemFaceCorners(s, 3, 0, 0, 0, &sentinel, list);
        vis_ElemFaceNodes(s, 3, 0, 0, 0, &sentinel, list);
        vis_ElemMissingNodeMap(s, 3, F, 0, &sentinel, list);
        vis_ElemFaceTopology(s, 3, 0, 0, 0, &list[0], &list[1], &list[2]);
        vis_ShapeEdgeFaces(s, 0, &sentinel, list);
        vis_ShapeFaceEdges(s, 0, &sentinel, list);
        EXPECT_EQ(sentinel, -7);
        for (int v : list)
            EXPECT_EQ(v, -7);
    }
}

TEST(KitElemShape, MissingNodeMap)
{
    struct MapCase
    {
        Topo t;
        std::vector<int> map;
    };
    // Entry p of a map is the one-based place of complete-form node p among the nodes present, or
    // 0 if it is missing. In the first case node 4, the midside of edge 0, is gone, so nodes 5 to
    // 7 move up to places 5 to 7.
    const MapCase cases[] = {
        {{3, 3, F, 0}, {1, 2, 3, 4, 0, 5, 6, 7}},
        {{3, 3, F | 3, 0}, {1, 0, 2, 3, 4, 5, 6, 7, 8}},
        {{1, 4, F, 0}, {1, 0, 0, 2}},
        {{3, 3, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}},
        // an apex edge has no interior to lose
        {{4, 3, 8 * F, 1}, {1, 2, 3, 4, 5, 6, 7}},
        {{7, 3, 0, 2}, range(1, 16)},
    };
    for (const MapCase& c : cases)
    {
        SCOPED_TRACE(elemtest::name(c.t));
        // Filled with -1, which no map entry can be, so an entry left unwritten fails the
        // comparison.
        std::vector<int> map(c.map.size(), -1);
        int n = -1;
        vis_ElemMissingNodeMap(c.t.shape, c.t.maxi, c.t.maxj, c.t.maxk, &n, map.data());
        // The size reported is that of the complete form, not of the nodes present: 8 for the
        // first case although only 7 remain.
        EXPECT_EQ(n, (int)c.map.size());
        EXPECT_EQ(map, c.map);
    }
}

// The missing-node translation is not limited to complete forms of 64 nodes.
TEST(KitElemShape, FlagsOnLargeGrids)
{
    // Each node above 3 moves down by the three missing ones, so the complete corners 4, 24 and
    // 124 become 1, 21 and 121.
    const Topo hex = {7, 5, 5 | F, 5}; // 125 nodes, edge 0 lacks 1, 2, 3
    EXPECT_EQ(elemtest::nodeNum(hex), 122);
    EXPECT_EQ(elemtest::corners(hex), (std::vector<int>{0, 1, 21, 17, 97, 101, 121, 117}));
    EXPECT_EQ(elemtest::edgeNodes(hex, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(elemtest::edgeNodes(hex, 1), (std::vector<int>{1, 6, 11, 16, 21}));
    std::vector<int> map(125, -1);
    int n = 0;
    vis_ElemMissingNodeMap(7, 5, 5 | F, 5, &n, map.data());
    ASSERT_EQ(n, 125);
    // Place 1 for node 0, zeros for the missing 1, 2 and 3, then node 4 continues at place 2.
    EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + 6), (std::vector<int>{1, 0, 0, 0, 2, 3}));
    // One-based, so the last node has place 122 and number 121, the corner seen above.
    EXPECT_EQ(map[124], 122);

    // Edge 2 is the last grid row, nodes 72 to 80. Losing its seven interior nodes leaves 81 - 7 =
    // 74 and moves corner 80 to 73, while corner 72 stays.
    const Topo quad = {3, 9, 9 | 4 * F, 0}; // 81 nodes, edge 2 flagged
    EXPECT_EQ(elemtest::nodeNum(quad), 74);
    EXPECT_EQ(elemtest::corners(quad), (std::vector<int>{0, 8, 73, 72}));
    std::vector<int> f0 = elemtest::faceNodes(quad, 0);
    EXPECT_EQ((int)f0.size(), 74);
    EXPECT_EQ(f0.back(), 73);
}

// Orders straight from a file (the 12-bit maxi of a topology word, or any
// int of an order dataset): the count is exact while an int holds it, and 0
// (no element that can be stored) beyond, never a wrapped product.
TEST(KitElemShape, CountsOfTheLargestOrders)
{
    // Cases come in pairs around the limit where possible. 46340 * 46341 = 2147441940 still fits
    // an int and 46341 * 46341 does not; a triangle with one apex node holds maxi + 1 nodes, so
    // INT_MAX - 1 gives exactly INT_MAX and INT_MAX gives 0. Flags are subtracted from large
    // counts too: 40000 * 40000 - 39998 = 1599960002.
    const struct
    {
        Topo t;
        int count;
    } cases[] = {
        {{5, 1622, 1622, 1622}, 1423746995}, // 1622 * 1623 * 3245 / 6
        {{4, 2000, 2000, 2000}, 1335334000},
        {{4, 4095, 4095, 4095}, 0},
        {{5, 4095, 255, 255}, 0},
        {{7, 4095, 255, 255}, 266277375},
        {{7, 1 << 20, 1 << 10, 1 << 10}, 0},
        {{7, INT_MAX, 1, INT_MAX}, 0},
        {{6, 65535, 1, 1}, 2147450880},
        {{6, 65536, 1, 2}, 0},
        {{7, 3, 0, 300000000}, 0},
        {{6, 3, 0, 300000000}, 1800000000},
        {{7, INT_MAX, 0, 0}, 0},
        {{4, INT_MAX, 0, 1}, 0},
        {{1, INT_MAX, 0, 0}, INT_MAX},
        {{2, INT_MAX, 1, 0}, 0},
        {{2, INT_MAX - 1, 1, 0}, INT_MAX},
        {{3, 46340, 46341, 0}, 2147441940},
        {{3, 46341, 46341, 0}, 0},
        {{3, 40000, 40000 | F, 0}, 1599960002},
        {{7, INT_MAX, 0xFFF0000, 0}, 0},
        {{5, 1622, 1622, 1}, 2630885},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(elemtest::name(k.t));
        EXPECT_EQ(elemtest::nodeNum(k.t), k.count);
    }
}

TEST(KitElemShape, PackedWords)
{
    int word = 0, type = -1, id = -1;
    vut_packTypeId(4, 7, &word);
    // The type takes the top byte and the id the low 24 bits.
    EXPECT_EQ(word, (4 << 24) + 7);
    vut_unpackTypeId(word, &type, &id);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(id, 7);
    // The largest type and a wide id: type 255 sets the sign bit of the word, so unpacking must
    // yield 255 and not a negative number.
    vut_packTypeId(255, 0xABCDEF, &word);
    vut_unpackTypeId(word, &type, &id);
    EXPECT_EQ(type, 255);
    EXPECT_EQ(id, 0xABCDEF);
    vut_unpackTypeId((int)0xFF000001u, &type, &id);
    EXPECT_EQ(type, 255);
    EXPECT_EQ(id, 1);

    // The second row fills the order fields completely, 12 bits for maxi and 8 each for maxj and
    // maxk. Shape 9 also sets the top bit of the word, so it must not come back negative.
    const int tops[][4] = {{7, 3, 3, 3}, {9, 4095, 255, 255}, {0, 0, 0, 0}, {5, 12, 3, 1}};
    for (const auto& t : tops)
    {
        int s = -1, i = -1, j = -1, k = -1;
        // The word only has room for 8 bits of maxj, so the edge flags from bit 16 upward are not
        // part of this round trip.
        vis_ElemPackTopology(t[0], t[1], t[2], t[3], &word);
        vis_ElemUnpackTopology(word, &s, &i, &j, &k);
        EXPECT_EQ(s, t[0]);
        EXPECT_EQ(i, t[1]);
        EXPECT_EQ(j, t[2]);
        EXPECT_EQ(k, t[3]);
    }
    vis_ElemPackTopology(7, 3, 3, 3, &word);
    EXPECT_EQ(word, (7 << 28) + (3 << 16) + (3 << 8) + 3);
    // The unpacked orders go straight into the node count: 3 * 3 * 3 = 27.
    int num = 0, s, i, j, k;
    vis_ElemUnpackTopology(word, &s, &i, &j, &k);
    vis_ElemNodeNum(s, i, j, k, &num);
    EXPECT_EQ(num, 27);
}

// Node lists of edges and faces that the numbering fixes.
struct ListCase
{
    // Selects the elemtest helper in the loop below; anything other than edge or face is taken as
    // face corners.
    const char* what; // "edge", "face", "fcorner"
    Topo t;
    int index;
    std::vector<int> nodes;
};

TEST(KitElemShape, EdgeAndFaceLists)
{
    // Flags edges 0 and 11 of a hexahedron, bits 16 and 27.
    const int F0_11 = F | (1 << 27);
    // Expected lists use the numbers left after missing nodes are removed. The midside of
    // hexahedron edge 1 is node 9 in the complete quadratic form, but with edge 0 flagged node 8
    // disappears and the edge reads {1, 8, 2}. Face 0 likewise loses its last entry and its other
    // midsides drop by one.
    const ListCase cases[] = {
        {"edge", {7, 3, 0, 0}, 0, {0, 8, 1}},
        {"edge", {7, 3, 0, 0}, 11, {3, 19, 7}},
        {"face", {7, 3, 0, 0}, 0, {0, 3, 2, 1, 11, 10, 9, 8}},
        {"face", {7, 3, 0, 0}, 2, {0, 1, 5, 4, 8, 17, 12, 16}},
        {"face", {7, 3, 0, 0}, 3, {3, 7, 6, 2, 19, 14, 18, 10}},
        {"edge", {4, 4, 0, 0}, 2, {2, 8, 9, 0}},
        {"face", {4, 4, 0, 0}, 1, {0, 1, 3, 4, 5, 12, 13, 11, 10}},
        {"edge", {7, 3, 3, 3}, 1, {2, 5, 8}},
        {"face", {7, 3, 3, 3}, 0, {0, 3, 6, 1, 4, 7, 2, 5, 8}},
        {"face", {7, 3, 3, 3}, 1, range(18, 26)},
        {"face", {4, 3, 3, 3}, 0, {0, 3, 5, 1, 4, 2}},
        {"face", {4, 3, 3, 3}, 2, {0, 6, 9, 3, 8, 5}},
        {"edge", {7, 3, 0, 2}, 4, {8, 12, 9}},
        {"edge", {7, 3, 0, 2}, 8, {0, 8}},
        {"face", {7, 3, 0, 2}, 2, {0, 4, 1, 8, 12, 9}},
        {"face", {7, 3, 0, 2}, 1, range(8, 15)},
        {"edge", {2, 3, 1, 0}, 2, {3, 0}},
        {"edge", {2, 3, 1, 0}, 1, {2, 3}},
        {"edge", {2, 3, 1, 0}, 0, {0, 1, 2}},
        {"face", {4, 3, 0, 1}, 1, {0, 4, 1, 3}},
        {"face", {4, 3, 0, 1}, 2, {2, 6, 0, 3}},
        {"face", {4, 3, 0, 1}, 3, {1, 5, 2, 3}},
        {"face", {4, 3, 3, 1}, 0, {0, 3, 5, 1, 4, 2}},
        {"face", {4, 3, 3, 1}, 2, {5, 3, 0, 6}},
        {"face", {5, 3, 0, 1}, 4, {3, 8, 0, 4}},
        {"face", {5, 3, 3, 3}, 0, {2, 1, 0, 5, 4, 3, 8, 7, 6}},
        {"face", {5, 3, 3, 3}, 1, {0, 1, 2, 9, 10, 13}},
        {"face", {5, 3, 3, 3}, 3, {8, 7, 6, 12, 11, 13}},
        {"edge", {5, 3, 3, 3}, 6, {8, 12, 13}},
        {"edge", {7, 3, F0_11, 0}, 0, {0, 1}},
        {"edge", {7, 3, F0_11, 0}, 11, {3, 7}},
        {"edge", {7, 3, F0_11, 0}, 1, {1, 8, 2}},
        {"face", {7, 3, F0_11, 0}, 0, {0, 3, 2, 1, 10, 9, 8}},
        {"fcorner", {3, 3, F | 3, 0}, 0, {0, 1, 7, 5}},
        {"fcorner", {7, 3, 0, 2}, 3, {3, 11, 10, 2}},
        {"face", {3, 3, F, 0}, 0, range(0, 6)},
        {"face", {8, 4, 0, 0}, 0, range(0, 3)},
        {"edge", {8, 4, 0, 0}, 2, {2, 3}},
        {"edge", {1, 0, 0, 0}, 0, {0, 1}},
        {"edge", {1, 4, 0, 0}, 0, {0, 1, 2, 3}},
    };
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.index) + " of " +
                     elemtest::name(c.t));
        std::string what = c.what;
        if (what == "edge")
            EXPECT_EQ(elemtest::edgeNodes(c.t, c.index), c.nodes);
        else if (what == "face")
            EXPECT_EQ(elemtest::faceNodes(c.t, c.index), c.nodes);
        else
            EXPECT_EQ(elemtest::faceCorners(c.t, c.index), c.nodes);
    }

    // An edge has two nodes when its midside is flagged, when the order is 0, and on a polygon
    // whatever its size.
    int num = -1;
    vis_ElemEdgeNodeNum(7, 3, F0_11, 0, 11, &num);
    EXPECT_EQ(num, 2);
    vis_ElemEdgeNodeNum(1, 0, 0, 0, 0, &num);
    EXPECT_EQ(num, 2);
    vis_ElemEdgeNodeNum(7, 0, 0, 0, 0, &num);
    EXPECT_EQ(num, 2);
    vis_ElemEdgeNodeNum(8, 9, 0, 0, 3, &num);
    EXPECT_EQ(num, 2);
    // The four triangular sides of the cubic pyramid have three corners and two nodes on each of
    // three edges, 3 + 6 = 9.
    for (int f = 1; f <= 4; f++)
        EXPECT_EQ(elemtest::faceNodes({5, 4, 0, 0}, f).size(), 9u);
    // Resetting num shows that the 0 for a polyhedron is really written. There are no nodes to
    // list, so the list pointer may be null here.
    num = -1;
    vis_ElemEdgeNodes(9, 6, 0, 0, 0, &num, nullptr);
    EXPECT_EQ(num, 0);
}

TEST(KitElemShape, FaceTopologies)
{
    struct TopoCase
    {
        // The element, the face asked for, and that face described as a surface element with its
        // own shape, maxi and maxj.
        Topo t;
        int face;
        elemtest::FaceTopo ft;
    };
    // Orders follow the face's own directions, not the element's. The grid {7, 2, 3, 4} gives 3 by
    // 2 on face 0, 4 by 2 on face 3 and 3 by 4 on face 5. Flags are renumbered to the face's sides
    // in the same way: hexahedron edge 0 becomes 1 << 19 on face 0, where it is side 3.
    const TopoCase cases[] = {
        {{7, 3, 0, 0}, 0, {3, 3, 0}},
        {{7, 3, 0, 2}, 2, {3, 3, 2}},
        {{7, 3, 0, 2}, 3, {3, 2, 3}},
        {{7, 3, 0, 2}, 4, {3, 2, 3}},
        {{7, 3, 0, 2}, 5, {3, 3, 2}},
        {{7, 3, 0, 2}, 1, {3, 3, 0}},
        {{7, 2, 3, 4}, 0, {3, 3, 2}},
        {{7, 2, 3, 4}, 3, {3, 4, 2}},
        {{7, 2, 3, 4}, 4, {3, 4, 3}},
        {{7, 2, 3, 4}, 5, {3, 3, 4}},
        {{6, 3, 0, 2}, 3, {3, 2, 3}},
        {{6, 3, 0, 0}, 3, {3, 3, 0}},
        {{4, 3, 0, 1}, 0, {2, 3, 0}},
        {{4, 3, 0, 1}, 2, {2, 3, 1}},
        {{4, 3, 3, 2}, 1, {2, 0, 0}},
        {{5, 3, 3, 1}, 0, {3, 3, 3}},
        {{5, 3, 3, 1}, 3, {2, 3, 1}},
        {{8, 5, 0x30005, 0}, 0, {8, 5, 0x30005}},
        {{9, 5, 0, 0}, 3, {8, 0, 0}},
        {{1, 3, 0, 0}, 0, {0, 0, 0}},
        {{0, 3, 0, 0}, 0, {0, 0, 0}},
        {{3, 3, F | 3, 0}, 0, {3, 3, F | 3}},
        // flagged sides: hexahedron edge 0 is side 3 of face 0 and side 0 of face 2
        {{7, 3, F | (1 << 27), 0}, 0, {3, 3, 1 << 19}},
        {{7, 3, F | (1 << 27), 0}, 2, {3, 3, 1 << 16}},
        {{7, 3, F | (1 << 27), 0}, 3, {3, 3, 1 << 16}},
        {{7, 3, F | (1 << 27), 0}, 5, {3, 3, 0}},
        // the flags number the face's own sides where its list starts at
        // another corner: tetrahedron apex face 2 starts with edge 2, the
        // full pyramid's base with edge 0
        {{4, 3, F, 1}, 2, {2, 3, 1}},
        {{4, 3, 4 * F, 1}, 2, {2, 3, 1 | F}},
        {{4, 3, 3 | 4 * F, 1}, 2, {2, 3, 1 | F}},
        {{4, 3, 3 | 4 * F, 1}, 0, {2, 3, 3 | F}},
        {{5, 3, 3 | F, 3}, 0, {3, 3, 3 | F}},
        {{5, 3, 3 | 2 * F, 3}, 0, {3, 3, 3 | 8 * F}},
        // maxi 0 is linear in the grid faces of layered and apex forms too
        {{6, 0, 0, 3}, 2, {3, 2, 3}},
        {{6, 0, 0, 3}, 3, {3, 3, 2}},
        {{7, 0, 0, 2}, 5, {3, 2, 2}},
        {{4, 0, 0, 1}, 1, {2, 2, 1}},
        {{5, 0, 0, 1}, 0, {3, 0, 0}},
    };
    for (const TopoCase& c : cases)
    {
        SCOPED_TRACE(elemtest::name(c.t) + " face " + std::to_string(c.face));
        elemtest::FaceTopo ft = elemtest::faceTopo(c.t, c.face);
        EXPECT_EQ(ft.shape, c.ft.shape);
        EXPECT_EQ(ft.maxi, c.ft.maxi);
        EXPECT_EQ(ft.maxj, c.ft.maxj);
    }
    // Face 2 of this tetrahedron runs along edge 2, from corner 2 to corner 0, and ends at the
    // apex 3. Flagging edge 0 only renumbers its midside from 6 to 5; flagging edge 2 removes that
    // node altogether.
    EXPECT_EQ(elemtest::faceNodes({4, 0, 0, 1}, 2), (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(elemtest::faceNodes({4, 3, F, 1}, 2), (std::vector<int>{2, 5, 0, 3}));
    EXPECT_EQ(elemtest::faceNodes({4, 3, 4 * F, 1}, 2), (std::vector<int>{2, 0, 3}));
    // Linear triangles in three layers of three nodes, so corners 0 and 2 repeat at steps of 3
    // from layer to layer.
    EXPECT_EQ(elemtest::faceNodes({6, 0, 0, 3}, 3), (std::vector<int>{0, 3, 6, 2, 5, 8}));
}

TEST(KitElemShape, EdgeCornersOfPolygons)
{
    int ix[2] = {-1, -1};
    vis_ElemEdgeCorners(8, 5, 0, 0, 3, ix);
    EXPECT_EQ(ix[0], 3);
    EXPECT_EQ(ix[1], 4);
    // Here maxi is 6 but maxj gives five corners, so edge 4 must wrap to corner 0 rather than run
    // on to entry 5.
    vis_ElemEdgeCorners(8, 6, 5, 0, 4, ix);
    EXPECT_EQ(ix[0], 4);
    EXPECT_EQ(ix[1], 0);
    // The flag on edge 0 has no effect on corner numbers in this form, where the corners come
    // before all midside nodes.
    vis_ElemEdgeCorners(7, 3, F, 0, 9, ix);
    EXPECT_EQ(ix[0], 1);
    EXPECT_EQ(ix[1], 5);
    vis_ElemEdgeCorners(1, 3, F, 0, 0, ix);
    EXPECT_EQ(ix[0], 0);
    EXPECT_EQ(ix[1], 1);
    // Cleared again because neither a polyhedron nor a point has edges here, and ix must stay
    // untouched.
    ix[0] = ix[1] = -1;
    vis_ElemEdgeCorners(9, 5, 0, 0, 0, ix);
    vis_ElemEdgeCorners(0, 5, 0, 0, 0, ix);
    EXPECT_EQ(ix[0], -1);
    EXPECT_EQ(ix[1], -1);
}

TEST(KitElemShape, EdgeFaceTables)
{
    int num = -1, two[2] = {-1, -1}, four[4] = {-1, -1, -1, -1};
    // Edge 9 joins corners 1 and 5 and belongs to faces 5 and 2. The pair is stored in that order,
    // not sorted.
    vis_ShapeEdgeFaces(7, 9, &num, two);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(two[0], 5);
    EXPECT_EQ(two[1], 2);
    vis_ShapeFaceEdges(5, 0, &num, four);
    EXPECT_EQ(num, 4);
    EXPECT_EQ(std::vector<int>(four, four + 4), (std::vector<int>{3, 2, 1, 0}));
    // An edge of a surface shape has just its one face, so only the first entry counts.
    vis_ShapeEdgeFaces(2, 2, &num, two);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(two[0], 0);
    vis_ShapeFaceEdges(1, 0, &num, four);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(four[0], 0);
    vis_ShapeFaceEdges(0, 0, &num, four);
    EXPECT_EQ(num, 0);
    vis_ShapeEdgeFaces(8, 0, &num, two);
    EXPECT_EQ(num, 0);

    // the edge-face table agrees with the face-edge table for every solid
    for (int s = 4; s <= 7; s++)
    {
        int ne = 0, nf = 0;
        vis_ShapeEdgeNum(s, 0, &ne);
        vis_ShapeFaceNum(s, 0, &nf);
        for (int e = 0; e < ne; e++)
        {
            vis_ShapeEdgeFaces(s, e, &num, two);
            // Fatal on purpose: both entries of two are read below.
            ASSERT_EQ(num, 2);
            // Collects the faces that list edge e. As f rises, the result is ascending, which is
            // why the table's pair is sorted before the comparison. An edge listed by one face or
            // by three would fail as well.
            std::vector<int> found;
            for (int f = 0; f < nf; f++)
            {
                int ns = 0, sides[4];
                vis_ShapeFaceEdges(s, f, &ns, sides);
                for (int k = 0; k < ns; k++)
                    if (sides[k] == e)
                        found.push_back(f);
            }
            std::vector<int> listed = {std::min(two[0], two[1]), std::max(two[0], two[1])};
            EXPECT_EQ(found, listed) << "shape " << s << " edge " << e;
        }
    }
}

TEST(KitElemShape, NodeLines)
{
    int num = -1;
    int rows3[32][3];
    vis_ElemNodeLines3(7, 3, 3, 3, &num, rows3);
    // Twelve edges, one diagonal on each of six faces and one body diagonal make 19 rows, in that
    // order.
    ASSERT_EQ(num, 19);
    EXPECT_EQ(std::vector<int>(rows3[0], rows3[0] + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(std::vector<int>(rows3[12], rows3[12] + 3), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(std::vector<int>(rows3[18], rows3[18] + 3), (std::vector<int>{0, 13, 26}));
    vis_ElemNodeLines3(3, 3, 0, 0, &num, rows3);
    // Without a centre node the quadrilateral has only its four edges; the full grid below adds
    // the diagonal through node 4.
    EXPECT_EQ(num, 4);
    vis_ElemNodeLines3(3, 3, 3, 0, &num, rows3);
    EXPECT_EQ(num, 5);
    EXPECT_EQ(std::vector<int>(rows3[4], rows3[4] + 3), (std::vector<int>{0, 4, 8}));
    vis_ElemNodeLines3(7, 4, 0, 0, &num, rows3);
    // Rows of three need maxi 3; a cubic element yields none.
    EXPECT_EQ(num, 0);
    // the body diagonal belongs to the full 27-node grid only: a layered
    // hexahedron of three layers has 24 nodes
    vis_ElemNodeLines3(7, 3, 0, 3, &num, rows3);
    EXPECT_EQ(num, 12);
    // The layered form has 3 * 8 = 24 nodes, so a row holding 24 or more would read past the
    // element's data.
    for (int r = 0; r < num; r++)
        for (int k = 0; k < 3; k++)
            EXPECT_LT(rows3[r][k], 24);

    int rows4[40][4];
    vis_ElemNodeLines4(7, 4, 4, 4, &num, rows4);
    // Cubic grids have two diagonals on each face and four through the body, since no centre node
    // is shared between them.
    ASSERT_EQ(num, 12 + 12 + 4);
    // The last body diagonal starts at corner 12 and advances by 1 - 4 + 16 = 13 per node.
    EXPECT_EQ(std::vector<int>(rows4[27], rows4[27] + 4), (std::vector<int>{12, 25, 38, 51}));
    vis_ElemNodeLines4(3, 4, 0, 0, &num, rows4);
    EXPECT_EQ(num, 4);
    EXPECT_EQ(std::vector<int>(rows4[0], rows4[0] + 4), (std::vector<int>{0, 4, 5, 1}));
    vis_ElemNodeLines4(3, 4, 4, 0, &num, rows4);
    EXPECT_EQ(num, 6);
    EXPECT_EQ(std::vector<int>(rows4[5], rows4[5] + 4), (std::vector<int>{3, 6, 9, 12}));
}

// Every row lies on one straight line in natural coordinates, evenly spaced
// (the pyramid's collapsed coordinates bend its edges to the apex).
TEST(KitElemShape, NodeLinesAreStraight)
{
    // The forms have maxi 3 or 4 only, because the branch below picks rows of three or rows of
    // four from it.
    const Topo forms[] = {{7, 3, 3, 3}, {7, 3, 0, 0}, {4, 3, 3, 3}, {6, 3, 3, 3}, {7, 4, 4, 4},
                          {3, 4, 4, 0}, {6, 4, 4, 4}, {2, 4, 0, 0}, {7, 3, 0, 3}};
    for (const Topo& t : forms)
    {
        SCOPED_TRACE(elemtest::name(t));
        auto nat = elemtest::natCoords(t);
        int num = 0;
        if (t.maxi == 3)
        {
            int rows[40][3];
            vis_ElemNodeLines3(t.shape, t.maxi, t.maxj, t.maxk, &num, rows);
            // The middle node must be the mean of the two ends in every coordinate, which tests
            // straightness and spacing together.
            for (int r = 0; r < num; r++)
                for (int d = 0; d < 3; d++)
                    EXPECT_NEAR(nat[rows[r][1]][d], (nat[rows[r][0]][d] + nat[rows[r][2]][d]) / 2,
                                1e-12);
        }
        else
        {
            int rows[40][4];
            vis_ElemNodeLines4(t.shape, t.maxi, t.maxj, t.maxk, &num, rows);
            for (int r = 0; r < num; r++)
                for (int d = 0; d < 3; d++)
                {
                    // The inner nodes must lie at one third and two thirds from the first end, so
                    // swapping them within a row would fail too.
                    double a = nat[rows[r][0]][d], b = nat[rows[r][3]][d];
                    EXPECT_NEAR(nat[rows[r][1]][d], a + (b - a) / 3, 1e-12);
                    EXPECT_NEAR(nat[rows[r][2]][d], a + 2 * (b - a) / 3, 1e-12);
                }
        }
        // Without this, a form that returned no rows would pass, as the loops above would check
        // nothing.
        EXPECT_GT(num, 0);
    }
}
} // namespace

} // namespace test_elem_shape
