// The count callers size shape-function arrays by: the entry points write
// more functions than the element has nodes for the apex forms (and the
// layered solids of maxi 0), which they evaluate as a plain element of maxi.
#include "elem_test_util.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_elem_shapefunc_count
{
using elemtest::Topo;

const int F = 1 << 16; // midside flag of edge 0
const double kUnset = -777.0;
const int kRoom = 256;

// How many values and derivative groups the entry point of the shape's
// dimension writes at the element's centre.
void written(const Topo& t, int* values, int* groups)
{
    std::vector<double> v(kRoom, kUnset), d(3 * kRoom, kUnset);
    const double xi[3] = {0.2, 0.2, 0.2};
    int dim = 3;
    if (t.shape == SYS_SHAPE_TRIANGLE || t.shape == SYS_SHAPE_QUADRILATERAL)
    {
        dim = 2;
        vis_ElemShapeFunc2D(0, t.shape, t.maxi, t.maxj, xi, v.data(), d.data());
    }
    else
        vis_ElemShapeFunc3D(0, t.shape, t.maxi, t.maxj, t.maxk, xi, v.data(), d.data());
    *values = *groups = 0;
    for (int i = 0; i < kRoom; i++)
        if (v[(size_t)i] != kUnset)
            *values = i + 1;
    for (int i = 0; i < dim * kRoom; i++)
        if (d[(size_t)i] != kUnset)
            *groups = i / dim + 1;
}

int funcNum(const Topo& t)
{
    int n = -1;
    vis_ElemShapeFuncNum(t.shape, t.maxi, t.maxj, t.maxk, &n);
    return n;
}

TEST(KitElemShapeFuncCount, FormsThatWriteMoreThanTheirNodes)
{
    const struct
    {
        Topo t;
        int nodes, functions;
    } cases[] = {
        {{2, 3, 1, 0}, 4, 6},      // triangle apex form: the full 6-node triangle
        {{4, 3, 0, 1}, 7, 10},     // tetrahedron serendipity apex form
        {{4, 3, 3, 0}, 7, 10},     // tetrahedron full apex form
        {{5, 3, 0, 1}, 9, 13},     // pyramid serendipity apex form
        {{5, 4, 4, 1}, 17, 30},    // pyramid full apex form
        {{7, 0, 0, 1}, 4, 8},      // one layer of maxi 0: the linear hexahedron
        {{6, 0, 0, 1}, 3, 6},      // and the linear wedge
        {{7, 3, 3, 3}, 27, 27},    // plain forms write their node count
        {{4, 4, 0, 0}, 16, 16},
        {{3, 3, F, 0}, 7, 7},      // flagged: copied out by the node count
        {{9, 12, 0, 0}, 12, 12},   // polyhedron: its list, at least
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(elemtest::name(k.t));
        EXPECT_EQ(elemtest::nodeNum(k.t), k.nodes);
        EXPECT_EQ(funcNum(k.t), k.functions);
        if (k.t.shape != SYS_SHAPE_POLYHEDRON)
        {
            int v = 0, g = 0;
            written(k.t, &v, &g);
            EXPECT_EQ(v, k.functions);
            EXPECT_EQ(g, k.functions);
        }
    }
}

// Over every order combination the entry points choose among (supported or
// not), the count covers what is written, and is exact whenever something
// beyond the node count is written.
TEST(KitElemShapeFuncCount, CoversEveryOrderCombination)
{
    for (int shape = SYS_SHAPE_TRIANGLE; shape <= SYS_SHAPE_HEXAHEDRON; shape++)
        for (int maxi = 0; maxi <= 5; maxi++)
            for (int b = 0; b <= 5; b++)
                for (int c = 0; c <= 5; c++)
                    for (int flags : {0, F, 5 * F})
                    {
                        Topo t = {shape, maxi, b | flags, c};
                        SCOPED_TRACE(elemtest::name(t));
                        int v = 0, g = 0;
                        written(t, &v, &g);
                        const int nodes = elemtest::nodeNum(t), num = funcNum(t);
                        EXPECT_LE(v, num);
                        EXPECT_LE(g, num);
                        EXPECT_GE(num, nodes);
                        if (v > nodes)
                        {
                            EXPECT_EQ(num, v);
                        }
                    }
}
} // namespace test_elem_shapefunc_count
