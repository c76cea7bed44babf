/*
 * Checks the node gradients of solids, surfaces, polygons and lines against fields whose gradient
 * is known in closed form. The affine tests take node positions from natOf, push them through
 * solidMap or planeMap and use the resulting x coordinate itself as the field, so the answer is
 * (1, 0, 0) whatever the element. Later tests cover zero results: constant fields, sizes without
 * cells, and forms with fewer nodes than a full grid. Where zeros or untouched output matter, the
 * output starts at -9, so an entry nobody wrote can be told from a computed zero.
 */
#include "test_elem_subcell_util.h"
#include "vis_natcoords.h"
#include "vis_nodegrad.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_elem_grid_nodegrad
{
using namespace subcelltest;

// Shape and sizes go to the library as they stand, while grid only decides where the nodes lie.
// The two can spell one element differently: a tetrahedron of size 6 is 6, 6, 6 for the library
// but 6, 0, 0 as a Grid.
struct Elem
{
    int shape, maxi, maxj, maxk;
    Grid grid; // how the test lays out grid nodes; shape 0 for library order
};

// The order of the returned nodes has to be the one the library reads, because positions and field
// values are stored by this index.
std::vector<P3> natOf(const Elem& e)
{
    if (e.grid.shape != 0)
        return gridNat(e.grid);
    int n = 0;
    vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &n);
    // The extra row keeps data() pointing at real storage even if n comes back as 0.
    std::vector<float> f(3 * n + 3);
    vis_ElemNatCoordsf(e.shape, e.maxi, e.maxj, e.maxk, reinterpret_cast<float(*)[3]>(f.data()));
    std::vector<P3> v(n);
    for (int q = 0; q < n; q++)
        v[q] = {f[3 * q], f[3 * q + 1], f[3 * q + 2]};
    return v;
}

/* Affine solid image: x = 2r - s + 0.5t + 3, y = r + 3s - 1, z = -r + s + 2t. */
void solidMap(const P3& p, float* out)
{
    // The matrix of this map has determinant 16, so the image is not flattened and the inverse
    // that a gradient needs exists everywhere.
    out[0] = (float)(2 * p[0] - p[1] + 0.5 * p[2] + 3);
    out[1] = (float)(p[0] + 3 * p[1] - 1);
    out[2] = (float)(-p[0] + p[1] + 2 * p[2]);
}

/* Affine image in the plane z = 0. */
void planeMap(const P3& p, float* out)
{
    // The determinant in the plane is 7. Holding z at 0 puts the x direction inside the surface,
    // so the surface gradient of x is the full unit vector and not a shortened projection.
    out[0] = (float)(2 * p[0] - p[1] + 3);
    out[1] = (float)(p[0] + 3 * p[1] - 1);
    out[2] = 0.0f;
}

// s = x has gradient (1, 0, 0) at every node of affine elements.
TEST(KitElemGridNodeGrad, GradientOfXIsUnitX)
{
    // The first six lay their nodes out as grids. The last five carry a zero grid and take library
    // order, among them the 20-node hexahedron 3, 0, 0.
    const Elem solids[] = {
        {SYS_SHAPE_HEXAHEDRON, 7, 7, 7, {SYS_SHAPE_HEXAHEDRON, 7, 7, 7}},
        {SYS_SHAPE_HEXAHEDRON, 5, 6, 7, {SYS_SHAPE_HEXAHEDRON, 5, 6, 7}},
        {SYS_SHAPE_TETRAHEDRON, 6, 6, 6, {SYS_SHAPE_TETRAHEDRON, 6, 0, 0}},
        {SYS_SHAPE_PENTAHEDRON, 5, 5, 6, {SYS_SHAPE_PENTAHEDRON, 5, 0, 6}},
        {SYS_SHAPE_PYRAMID, 5, 5, 5, {SYS_SHAPE_PYRAMID, 5, 0, 0}},
        {SYS_SHAPE_PYRAMID, 6, 6, 6, {SYS_SHAPE_PYRAMID, 6, 0, 0}},
        {SYS_SHAPE_HEXAHEDRON, 3, 0, 0, {0, 0, 0, 0}},
        {SYS_SHAPE_HEXAHEDRON, 3, 3, 3, {0, 0, 0, 0}},
        {SYS_SHAPE_TETRAHEDRON, 3, 0, 0, {0, 0, 0, 0}},
        {SYS_SHAPE_TETRAHEDRON, 2, 0, 0, {0, 0, 0, 0}},
        {SYS_SHAPE_PENTAHEDRON, 2, 0, 0, {0, 0, 0, 0}},
    };
    for (const Elem& e : solids)
    {
        std::vector<P3> nat = natOf(e);
        int n = 0;
        vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &n);
        // Both sides must agree on the node count before the arrays are sized, since the loop
        // below indexes nat up to n.
        ASSERT_EQ(n, (int)nat.size()) << e.shape << " " << e.maxi;
        // One row beyond the n nodes is kept at -9 to show whether the call writes past its
        // output.
        std::vector<float> x(3 * n), s(n), g(3 * n + 3, -9.0f);
        for (int q = 0; q < n; q++)
        {
            solidMap(nat[q], &x[3 * q]);
            s[q] = x[3 * q];
        }
        vis_ElemNodeGrad3Df(e.shape, e.maxi, e.maxj, e.maxk, s.data(),
                            reinterpret_cast<const float(*)[3]>(x.data()), 0,
                            reinterpret_cast<float(*)[3]>(g.data()));
        for (int q = 0; q < n; q++)
        {
            EXPECT_NEAR(g[3 * q], 1.0f, 1e-5) << e.shape << " " << e.maxi << " node " << q;
            EXPECT_NEAR(g[3 * q + 1], 0.0f, 1e-5) << e.shape << " " << e.maxi << " node " << q;
            EXPECT_NEAR(g[3 * q + 2], 0.0f, 1e-5) << e.shape << " " << e.maxi << " node " << q;
        }
        EXPECT_EQ(g[3 * n], -9.0f);
    }

    // The full-grid triangle passes 7 as both maxi and maxj. Sizes 7, 0 name a smaller form, for
    // which FormsThatAreNoFullGridGiveZeros expects zeros.
    const Elem faces[] = {
        {SYS_SHAPE_TRIANGLE, 7, 7, 0, {SYS_SHAPE_TRIANGLE, 7, 0, 0}},
        {SYS_SHAPE_QUADRILATERAL, 6, 5, 0, {SYS_SHAPE_QUADRILATERAL, 6, 5, 0}},
        {SYS_SHAPE_QUADRILATERAL, 3, 3, 0, {0, 0, 0, 0}},
        {SYS_SHAPE_TRIANGLE, 3, 0, 0, {0, 0, 0, 0}},
    };
    for (const Elem& e : faces)
    {
        std::vector<P3> nat = natOf(e);
        int n = 0;
        vis_ElemNodeNum(e.shape, e.maxi, e.maxj, 0, &n);
        ASSERT_EQ(n, (int)nat.size()) << e.shape << " " << e.maxi;
        std::vector<float> x(3 * n), s(n), g(3 * n, -9.0f);
        for (int q = 0; q < n; q++)
        {
            planeMap(nat[q], &x[3 * q]);
            s[q] = x[3 * q];
        }
        vis_ElemNodeGrad2Df(e.shape, e.maxi, e.maxj, s.data(),
                            reinterpret_cast<const float(*)[3]>(x.data()), 0,
                            reinterpret_cast<float(*)[3]>(g.data()));
        for (int q = 0; q < n; q++)
        {
            EXPECT_NEAR(g[3 * q], 1.0f, 1e-5) << e.shape << " " << e.maxi << " node " << q;
            EXPECT_NEAR(g[3 * q + 1], 0.0f, 1e-5);
            EXPECT_NEAR(g[3 * q + 2], 0.0f, 1e-5);
        }
    }
}

// A polygon's fan needs a value at its centroid: with the corners' mean a
// linear field comes out exact, and the closing node repeats the first.
TEST(KitElemGridNodeGrad, PolygonFan)
{
    // Five distinct corners plus the closing copy of the first, which is why the count passed is
    // 6.
    const float x[6][3] = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 2, 0}, {0, 0, 0}};
    float s[6], g[6][3];
    // This field has the gradient (3, -2, 0) everywhere, so all six nodes share one expected
    // answer.
    for (int q = 0; q < 6; q++)
        s[q] = 3 * x[q][0] - 2 * x[q][1] + 1;
    vis_ElemNodeGrad2Df(SYS_SHAPE_POLYGON, 6, 0, s, x, 0, g);
    for (int q = 0; q < 6; q++)
    {
        EXPECT_NEAR(g[q][0], 3.0f, 1e-5) << q;
        EXPECT_NEAR(g[q][1], -2.0f, 1e-5) << q;
        EXPECT_NEAR(g[q][2], 0.0f, 1e-6) << q;
    }
    // With the flag at 1 the gradient comes back at unit length: (3, -2, 0) has length sqrt(13),
    // about 3.606, so its first component becomes about 0.832.
    vis_ElemNodeGrad2Df(SYS_SHAPE_POLYGON, 6, 0, s, x, 1, g);
    EXPECT_NEAR(g[2][0], 3 / std::sqrt(13.0), 1e-6);
}

// A line only knows how its field changes along itself, so the expected gradient is the slope per
// unit length times the unit tangent. From (1, 0, 0) to (3, 2, -1) the length is 3 and s rises by
// 6, which gives slope 2 and the gradient (4/3, 4/3, -2/3).
TEST(KitElemGridNodeGrad, LineGradients)
{
    for (int n : {2, 3, 4, 7})
    {
        std::vector<float> x(3 * n), s(n), g(3 * n);
        for (int q = 0; q < n; q++)
        {
            // Nodes run in order from one end to the other, on short lines too: with n = 3, node 1
            // is the midpoint at r = 0.5.
            double r = (double)q / (n - 1);
            x[3 * q] = (float)(1 + 2 * r);
            x[3 * q + 1] = (float)(2 * r);
            x[3 * q + 2] = (float)(-r);
            s[q] = (float)(6 * r); // arc length 3r along (2, 2, -1)/3, times 2
        }
        vis_LineNodeGradf(n, s.data(), reinterpret_cast<const float(*)[3]>(x.data()), 0,
                          reinterpret_cast<float(*)[3]>(g.data()));
        for (int q = 0; q < n; q++)
        {
            EXPECT_NEAR(g[3 * q], 2 * 2.0 / 3, 1e-5) << n << " " << q;
            EXPECT_NEAR(g[3 * q + 1], 2 * 2.0 / 3, 1e-5);
            EXPECT_NEAR(g[3 * q + 2], -2 * 1.0 / 3, 1e-5);
        }
    }
}

// Zero sums stay zero when normalising; grid nodes that no cell reaches stay
// zero rather than being divided by a zero count; elements past the work
// arrays are left alone.
TEST(KitElemGridNodeGrad, ZeroAndUnreachedNodes)
{
    Grid hex{SYS_SHAPE_HEXAHEDRON, 6, 6, 6};
    std::vector<P3> nat = gridNat(hex);
    int n = (int)nat.size();
    std::vector<float> x(3 * n), s(n, 2.5f), g(3 * n, -9.0f);
    for (int q = 0; q < n; q++)
        solidMap(nat[q], &x[3 * q]);
    // The second pass asks for unit vectors. Dividing a zero vector by its own length would give
    // NaN, which fails the comparison with 0.
    for (int norm = 0; norm < 2; norm++)
    {
        vis_ElemNodeGrad3Df(7, 6, 6, 6, s.data(), reinterpret_cast<const float(*)[3]>(x.data()),
                            norm, reinterpret_cast<float(*)[3]>(g.data()));
        for (float v : g)
            EXPECT_EQ(v, 0.0f);
    }
    // One layer only: the hexahedron sweep has no cells.
    int n1 = 0;
    // The arrays made for 6 x 6 x 6 are reused here, so the count of the smaller form is first
    // checked to fit in them.
    vis_ElemNodeNum(7, 6, 6, 1, &n1);
    ASSERT_GT(n1, 0);
    ASSERT_LE(n1, n);
    // The calls above left zeros behind. Refilling with -9 makes the zeros checked below the work
    // of the next call.
    std::fill(g.begin(), g.end(), -9.0f);
    vis_ElemNodeGrad3Df(7, 6, 6, 1, s.data(), reinterpret_cast<const float(*)[3]>(x.data()), 0,
                        reinterpret_cast<float(*)[3]>(g.data()));
    for (int q = 0; q < 3 * n1; q++)
        EXPECT_EQ(g[q], 0.0f);

    // A size that is too large differs from one without cells: the output is not even zeroed, so
    // it still holds whatever the caller had in it.
    int big = 0;
    vis_ElemNodeNum(7, 17, 17, 17, &big);
    std::vector<float> bx(3 * big, 1.0f), bs(big, 1.0f), bg(3 * big, -9.0f);
    vis_ElemNodeGrad3Df(7, 17, 17, 17, bs.data(), reinterpret_cast<const float(*)[3]>(bx.data()), 0,
                        reinterpret_cast<float(*)[3]>(bg.data()));
    for (float v : bg)
        ASSERT_EQ(v, -9.0f);
}
// Forms with fewer nodes than the grid their sizes name give the zeroed
// output instead of sweeping a grid their arrays do not hold: inputs hold
// exactly n rows, the output one guard row more.
TEST(KitElemGridNodeGrad, FormsThatAreNoFullGridGiveZeros)
{
    // The grid member stays zero and is not read here, because positions are made up from the node
    // index.
    const Elem cases[] = {
        {SYS_SHAPE_TETRAHEDRON, 6, 0, 0, {0, 0, 0, 0}},  {SYS_SHAPE_PENTAHEDRON, 5, 0, 5, {0, 0, 0, 0}},
        {SYS_SHAPE_HEXAHEDRON, 6, 0, 6, {0, 0, 0, 0}},   {SYS_SHAPE_PYRAMID, 5, 0, 0, {0, 0, 0, 0}},
        {SYS_SHAPE_TETRAHEDRON, 6, 6, 0, {0, 0, 0, 0}},  {SYS_SHAPE_TRIANGLE, 7, 0, 0, {0, 0, 0, 0}},
        {SYS_SHAPE_TRIANGLE, 7, 3, 0, {0, 0, 0, 0}},     {SYS_SHAPE_QUADRILATERAL, 6, 0, 0, {0, 0, 0, 0}},
    };
    for (const Elem& e : cases)
    {
        int n = 0;
        vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &n);
        ASSERT_GT(n, 0);
        std::vector<float> x(3 * (size_t)n), s(n), g(3 * (size_t)n + 3, -9.0f);
        for (int q = 0; q < n; q++)
        {
            // Taking q times 2, 3 and 4 modulo 7 scatters the nodes: node 4 gets (0.3, 2.5, 2.6).
            // The field follows x and varies too, so zeros in the output cannot be explained by a
            // constant field.
            for (int d = 0; d < 3; d++)
                x[3 * q + d] = (float)((q * (d + 2)) % 7) * 0.3f + (float)d;
            s[q] = x[3 * q];
        }
        if (vis_ShapeDimension(e.shape) == 3)
            vis_ElemNodeGrad3Df(e.shape, e.maxi, e.maxj, e.maxk, s.data(),
                                reinterpret_cast<const float(*)[3]>(x.data()), 0,
                                reinterpret_cast<float(*)[3]>(g.data()));
        else
            vis_ElemNodeGrad2Df(e.shape, e.maxi, e.maxj, s.data(),
                                reinterpret_cast<const float(*)[3]>(x.data()), 0,
                                reinterpret_cast<float(*)[3]>(g.data()));
        for (int q = 0; q < 3 * n; q++)
            ASSERT_EQ(g[q], 0.0f) << e.shape << " (" << e.maxi << ", " << e.maxj << ", " << e.maxk
                                  << ") value " << q;
        // These three values belong to no node, so they must keep -9 although the call zeroes the
        // rows before them.
        for (int q = 3 * n; q < 3 * n + 3; q++)
            EXPECT_EQ(g[q], -9.0f) << e.shape << " (" << e.maxi << ", " << e.maxj << ", " << e.maxk
                                   << ") guard";
    }
}
} // namespace test_elem_grid_nodegrad
