#include "vis_elementity.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test_vis_elementity
{
std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace test_vis_elementity

TEST(ElemEntity, SideNumbersNameFacesAndEdges)
{
    struct
    {
        int featype, shape, side, entity, kind;
    } cases[] = {
        {4, SYS_SHAPE_LINE, 5, 1, VIS_ENTITY_EDGE},
        {1, SYS_SHAPE_QUADRILATERAL, 3, 3, VIS_ENTITY_EDGE},
        {1, SYS_SHAPE_TRIANGLE, 4, 0, 0}, // a triangle has three edges
        {2, SYS_SHAPE_QUADRILATERAL, 1, 1, VIS_ENTITY_FACE},
        {2, SYS_SHAPE_QUADRILATERAL, 5, 4, VIS_ENTITY_EDGE},
        {2, SYS_SHAPE_QUADRILATERAL, 6, 0, 0},
        {2, SYS_SHAPE_TRIANGLE, 4, 3, VIS_ENTITY_EDGE},
        {1, SYS_SHAPE_HEXAHEDRON, 7, 0, 0},
        {1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0},
        {1, SYS_SHAPE_POINT, 1, 0, 0},
    };
    for (const auto& k : cases)
    {
        int entity = 0, kind = 0;
        vis_ElemSideEntity(k.featype, k.shape, k.side, &entity, &kind);
        EXPECT_EQ(entity, k.entity) << k.shape << " side " << k.side;
        EXPECT_EQ(kind, k.kind) << k.shape << " side " << k.side;
    }
}

// The solver numbers the sides of its solids by their corner grids; each
// side must come out as the kit face on exactly those corners.
TEST(ElemEntity, SolidSidesAreTheFacesOnTheSolverCorners)
{
    using test_vis_elementity::sorted;
    struct
    {
        int shape;
        std::vector<std::vector<int>> sides; // corners from 1
    } solids[] = {
        {SYS_SHAPE_TETRAHEDRON, {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}},
        {SYS_SHAPE_PYRAMID, {{1, 4, 3, 2}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}},
        {SYS_SHAPE_PENTAHEDRON, {{1, 3, 2}, {1, 2, 5, 4}, {2, 3, 6, 5}, {3, 1, 4, 6}, {4, 5, 6}}},
        {SYS_SHAPE_HEXAHEDRON,
         {{1, 4, 3, 2}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}}},
    };
    for (const auto& s : solids)
        for (size_t k = 0; k < s.sides.size(); k++)
        {
            SCOPED_TRACE(::testing::Message() << "shape " << s.shape << " side " << k + 1);
            int entity = 0, kind = 0;
            vis_ElemSideEntity(1, s.shape, (int)k + 1, &entity, &kind);
            ASSERT_EQ(kind, VIS_ENTITY_FACE);
            int n = 0, ix[32], es = 0, ea = 0, eb = 0;
            vis_ElemEntityNodes(s.shape, 2, 0, kind, entity, &n, ix, &es, &ea, &eb);
            std::vector<int> got;
            for (int q = 0; q < n; q++)
                got.push_back(ix[q] + 1);
            EXPECT_EQ(sorted(got), sorted(s.sides[k]));
            EXPECT_EQ(es, n == 3 ? SYS_SHAPE_TRIANGLE : SYS_SHAPE_QUADRILATERAL);
        }
}

TEST(ElemEntity, EntityNodesOfQuadraticAndIncompleteElements)
{
    // a 20-node hexahedron's face carries its eight nodes
    int n = 0, ix[32], es = 0, ea = 0, eb = 0;
    vis_ElemEntityNodes(SYS_SHAPE_HEXAHEDRON, 3, 0, VIS_ENTITY_FACE, 1, &n, ix, &es, &ea, &eb);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(es, SYS_SHAPE_QUADRILATERAL);
    EXPECT_EQ(ea, 3);
    // an edge of an eight-node quadrilateral runs end, middle, end
    vis_ElemEntityNodes(SYS_SHAPE_QUADRILATERAL, 3, 0, VIS_ENTITY_EDGE, 1, &n, ix, &es, &ea, &eb);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(ix[0], 0);
    EXPECT_EQ(ix[1], 4);
    EXPECT_EQ(ix[2], 1);
    EXPECT_EQ(es, SYS_SHAPE_LINE);
    EXPECT_EQ(ea, 3);
    // without its first midside node that edge has two, the face says so
    vis_ElemEntityNodes(SYS_SHAPE_QUADRILATERAL, 3, 1 << 16, VIS_ENTITY_EDGE, 1, &n, ix, &es, &ea,
                        &eb);
    EXPECT_EQ(n, 2);
    vis_ElemEntityNodes(SYS_SHAPE_HEXAHEDRON, 3, 1 << 17, VIS_ENTITY_FACE, 1, &n, ix, &es, &ea,
                        &eb);
    EXPECT_EQ(n, 7);
    EXPECT_GE(eb, 65536);
    // entities the element does not have
    vis_ElemEntityNodes(SYS_SHAPE_TETRAHEDRON, 2, 0, VIS_ENTITY_FACE, 5, &n, ix, &es, &ea, &eb);
    EXPECT_EQ(n, 0);
    vis_ElemEntityNodes(SYS_SHAPE_TRIANGLE, 2, 0, VIS_ENTITY_EDGE, 4, &n, ix, &es, &ea, &eb);
    EXPECT_EQ(n, 0);
}
