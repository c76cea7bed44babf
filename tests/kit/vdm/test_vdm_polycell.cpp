/*
 * Feeds faces to a cell one at a time, classifies it, and checks the shape code and count read
 * back. Stores and records start at zero and are shared by the cells of one test, with the cell
 * number picking the place. Faces must be in before the classification, and the result is read
 * from the records alone. A last test checks the order in which a node list meets three given
 * nodes.
 */
#include "vdm_polycell.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_vdm_polycell
{
typedef std::vector<std::vector<int>> Faces;

// One cell (number 1) built from the faces, classified; shape and count.
std::pair<int, int> build(const Faces& faces)
{
    std::vector<int> stores(VDM_POLYCELL_STORE * 2, 0);
    std::vector<unsigned char> records(VDM_POLYCELL_RECORD * 2, 0);
    for (const std::vector<int>& f : faces)
        vdm_PolyCellAddFace(stores.data(), records.data(), 1, (int)f.size(), f.data());
    vdm_PolyCellClassify(stores.data(), records.data(), 1);
    // Starting at -1 keeps an output that was never written from passing for the expected count of
    // 0.
    int shape = -1, count = -1;
    vdm_PolyCellInq(records.data(), 1, &shape, &count);
    return {shape, count};
}

TEST(VdmPolyCell, Classification)
{
    struct Case
    {
        const char* what;
        Faces faces;
        int shape, count;
    };
    // For shape 9 the expected count is the nodes of each face plus one per face: triangles
    // sharing a node give 4 + 4 + 5 + 5 + 5 = 23. The five-edge case expects 6, one more than its
    // five nodes, where a sum over its edges would give 15.
    const Case cases[] = {
        {"tetrahedron", {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {1, 3, 4}}, 4, 0},
        {"repeated node", {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {1, 1, 4}}, 9, 16},
        {"pentahedron", {{1, 2, 3}, {4, 5, 6}, {1, 2, 5, 4}, {2, 3, 6, 5}, {1, 3, 6, 4}}, 6, 0},
        {"triangles sharing a node",
         {{1, 2, 3}, {3, 4, 5}, {1, 2, 4, 5}, {1, 3, 4, 6}, {2, 3, 5, 6}},
         9,
         23},
        {"pyramid", {{1, 2, 3, 4}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}, 5, 0},
        {"hexahedron",
         {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}},
         7,
         0},
        {"five-node face",
         {{1, 2, 3}, {1, 2, 3, 4, 5}, {1, 2, 6}, {2, 3, 6, 7}},
         9,
         4 + 6 + 4 + 5},
        {"three edges", {{1, 2}, {2, 3}, {3, 1}}, 2, 0},
        {"four edges", {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 3, 0},
        {"five edges", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}, 8, 6},
        {"two faces with three common nodes", {{1, 2, 3, 4}, {1, 2, 3}}, 9, 9},
        {"seventh face", {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7},
                          {4, 1, 5, 8}, {1, 2, 9}},
         9,
         34},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::pair<int, int> r = build(c.faces);
        EXPECT_EQ(r.first, c.shape);
        EXPECT_EQ(r.second, c.count);
    }
}

TEST(VdmPolyCell, CellsAreIndependent)
{
    std::vector<int> stores(VDM_POLYCELL_STORE * 3, 0);
    std::vector<unsigned char> records(VDM_POLYCELL_RECORD * 3, 0);
    const int tet[4][3] = {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {1, 3, 4}};
    for (const int* f : tet)
    {
        vdm_PolyCellAddFace(stores.data(), records.data(), 1, 3, f);
        vdm_PolyCellAddFace(stores.data(), records.data(), 2, 3, f);
    }
    const int extra[3] = {7, 8, 9};
    vdm_PolyCellAddFace(stores.data(), records.data(), 2, 3, extra);
    // One call with 2 settles both cells. Cell 2 holds a fifth triangle, so its count is 5 * (3 +
    // 1) = 20, while cell 1 must stay a tetrahedron.
    vdm_PolyCellClassify(stores.data(), records.data(), 2);
    int shape, count;
    vdm_PolyCellInq(records.data(), 1, &shape, &count);
    EXPECT_EQ(shape, 4);
    vdm_PolyCellInq(records.data(), 2, &shape, &count);
    EXPECT_EQ(shape, 9);
    EXPECT_EQ(count, 20);
}

TEST(VdmPolyCell, TriOrderReversed)
{
    const int list[4] = {1, 2, 3, 4};
    EXPECT_TRUE(vdm_TriOrderReversed(4, list, 3, 2, 5));
    EXPECT_FALSE(vdm_TriOrderReversed(4, list, 2, 3, 5));
    // The list meets 1, the third node given, before 4, the second; 9 is not in the list at all.
    EXPECT_TRUE(vdm_TriOrderReversed(4, list, 9, 4, 1));  // a then c
    EXPECT_FALSE(vdm_TriOrderReversed(4, list, 7, 8, 4)); // only one met
    // node id 0 is an id like any other, not "nothing met yet"
    const int zeroFirst[2] = {0, 2};
    EXPECT_TRUE(vdm_TriOrderReversed(2, zeroFirst, 2, 0, 7)); // b then a
    const int zeroMiddle[3] = {5, 0, 6};
    EXPECT_TRUE(vdm_TriOrderReversed(3, zeroMiddle, 6, 0, 9));  // b then a
    EXPECT_FALSE(vdm_TriOrderReversed(3, zeroMiddle, 0, 6, 9)); // a then b
}
} // namespace test_vdm_polycell
