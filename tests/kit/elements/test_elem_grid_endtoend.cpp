#include "test_elem_subcell_util.h"
#include "vis_gridinv.h"
#include "vis_gridpoint.h"
#include "vis_nodegrad.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_elem_grid_endtoend
{
using namespace subcelltest;

// A curved 7 x 7 x 7 hexahedral grid: a point's position, the centre value
// of the x coordinate, node gradients of x, and the point mapped back.
TEST(KitElemGridEndToEnd, CurvedHexGrid)
{
    Grid g{SYS_SHAPE_HEXAHEDRON, 7, 7, 7};
    std::vector<P3> nat = gridNat(g);
    const int n = (int)nat.size();
    ASSERT_EQ(n, 343);
    std::vector<float> x(3 * n), s(n), gr(3 * n);
    for (int q = 0; q < n; q++)
    {
        const P3& p = nat[q];
        x[3 * q] = (float)(p[0] + 0.1 * p[1] * p[1] + 2);
        x[3 * q + 1] = (float)(1.5 * p[1] + 0.1 * p[2] * p[0]);
        x[3 * q + 2] = (float)(0.8 * p[2] + 0.05 * p[0] * p[0]);
        s[q] = x[3 * q];
    }
    auto xyz = reinterpret_cast<const float(*)[3]>(x.data());

    // Position on a grid node is the node; between nodes, the cell's blend.
    const float onNode[3] = {-1.0f / 3, 2.0f / 3, 0.0f}; // node (2, 5, 3)
    float p[3];
    vis_ElemPointNatf(7, 7, 7, 7, xyz, onNode, p);
    const int node = 2 + 7 * 5 + 49 * 3;
    for (int d = 0; d < 3; d++)
        EXPECT_NEAR(p[d], x[3 * node + d], 1e-6);

    float centre[1], cpos[3];
    const float zero[3] = {0, 0, 0};
    vis_ElemCenterValuesf(7, 7, 7, 7, n, 1, s.data(), centre);
    vis_ElemPointNatf(7, 7, 7, 7, xyz, zero, cpos);
    EXPECT_NEAR(centre[0], cpos[0], 1e-6);
    EXPECT_NEAR(centre[0], 2.0f, 1e-6); // the centre is node (3, 3, 3)

    vis_ElemNodeGrad3Df(7, 7, 7, 7, s.data(), xyz, 0, reinterpret_cast<float(*)[3]>(gr.data()));
    for (int q = 0; q < n; q++)
    {
        EXPECT_NEAR(gr[3 * q], 1.0f, 1e-4) << q;
        EXPECT_NEAR(gr[3 * q + 1], 0.0f, 1e-4) << q;
        EXPECT_NEAR(gr[3 * q + 2], 0.0f, 1e-4) << q;
    }

    const float xi[3] = {0.61f, -0.47f, 0.23f};
    vis_ElemPointNatf(7, 7, 7, 7, xyz, xi, p);
    float it[3], back[3];
    int status = 7;
    vis_ElemCellInvMap3Df(7, 7, 7, 7, xyz, p, it, back, &status);
    EXPECT_EQ(status, 0);
    for (int d = 0; d < 3; d++)
        EXPECT_NEAR(back[d], xi[d], 1e-4);
}
} // namespace test_elem_grid_endtoend
