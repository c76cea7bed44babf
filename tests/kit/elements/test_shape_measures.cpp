/*
 * Checks element shape measures (aspect, dihedral angle, warp, skew, characteristic length) and
 * natural-coordinate helpers against values worked out by hand on small elements. The calls write
 * their results through pointers into locals that are reused from one call to the next, so the
 * order of calls within a test matters. The edge tests hold vis_ElemEdgeNatPoint against the
 * positions vis_ElemNatCoords gives for the nodes that vis_ElemEdgeNodes lists.
 */
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapemeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_shape_measures
{
const double tol = 1e-12;

TEST(KitShapeMeasure, TriangleAspect)
{
    double right[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    int edge = -1;
    double v = 0;
    // Longest edge over the height on it: the hypotenuse sqrt(2) is edge 1 and lies 1/sqrt(2) from
    // the right angle, so the value is 2. Passing 1 instead of 0 gives the reciprocal, 0.5.
    vis_TriAspect(right, 0, &edge, &v);
    EXPECT_NEAR(v, 2.0, tol);
    EXPECT_EQ(edge, 1);
    vis_TriAspect(right, 1, &edge, &v);
    EXPECT_NEAR(v, 0.5, tol);
    double eq[3][3] = {{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0}};
    vis_TriAspect(eq, 0, &edge, &v);
    EXPECT_NEAR(v, 2.0 / std::sqrt(3.0), tol);
    EXPECT_EQ(edge, 0) << "first of equal edges";
    // Collinear points leave no height to divide by, so the value is the fixed limit 1e12. The
    // longest edge is still found: the lengths are 1, 2 and 3 times sqrt(3).
    double line[3][3] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}};
    vis_TriAspect(line, 0, &edge, &v);
    EXPECT_EQ(v, 1e12);
    EXPECT_EQ(edge, 2);
}

TEST(KitShapeMeasure, TetrahedronAspectAndSign)
{
    double t[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int edge = -1;
    double v = 0;
    // Longest edge sqrt(2) over the smallest height 1/sqrt(3), from the origin to the slanted
    // face, gives sqrt(6). Three edges have length sqrt(2); edge 1 is the first of them.
    vis_TetAspect(t, 0, &edge, &v);
    EXPECT_NEAR(v, std::sqrt(6.0), tol);
    EXPECT_EQ(edge, 1);
    // Swapping two nodes reverses the orientation, so the aspect turns negative while its size
    // stays the same.
    std::swap(t[1], t[2]);
    vis_TetAspect(t, 0, &edge, &v);
    EXPECT_NEAR(v, -std::sqrt(6.0), tol);
    vis_TetAspect(t, 1, &edge, &v);
    EXPECT_NEAR(v, -1.0 / std::sqrt(6.0), tol);
    // Coplanar points have no volume and so no orientation: the limit comes back positive.
    double flat[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    vis_TetAspect(flat, 0, &edge, &v);
    EXPECT_EQ(v, 1e12);
}

TEST(KitShapeMeasure, TetrahedronDihedral)
{
    double t[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double s[6];
    int edge = -1;
    double smallest = 0;
    vis_TetDihedral(t, 0, s, &edge, &smallest);
    // Sines of the angles, edge by edge. Edges 0, 2 and 3 meet at the origin, where the faces are
    // at right angles. Along the other three the slanted face meets a coordinate plane with cosine
    // 1/sqrt(3), hence sine sqrt(2/3).
    const double r = std::sqrt(2.0 / 3.0);
    const double want[6] = {1, r, 1, 1, r, r};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(s[k], want[k], tol) << k;
    EXPECT_EQ(edge, 1);
    EXPECT_NEAR(smallest, r, tol);
    // With 1 the same angles come back in radians instead of as sines.
    vis_TetDihedral(t, 1, s, &edge, &smallest);
    EXPECT_NEAR(s[0], M_PI / 2, 1e-9);
    EXPECT_NEAR(s[1], std::asin(r), tol);
    std::swap(t[1], t[2]);
    vis_TetDihedral(t, 0, s, &edge, &smallest);
    for (int k = 0; k < 6; k++)
        EXPECT_LT(s[k], 0.0) << k;
    double keep[6] = {7, 7, 7, 7, 7, 7};
    vis_TetDihedral(t, 2, keep, &edge, &smallest);
    EXPECT_EQ(keep[3], 7.0);
}

TEST(KitShapeMeasure, QuadWarpAndSkew)
{
    double sq[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    double a02, a13, w, skew;
    vis_QuadWarp(sq, &a02, &a13, &w);
    EXPECT_NEAR(w, 0.0, 1e-6);
    vis_ElemSkew(SYS_SHAPE_QUADRILATERAL, sq, &skew);
    EXPECT_NEAR(skew, 0.0, tol);
    // Lifting corner 3 bends the quadrilateral. Split along diagonal 0-2, the triangle normals are
    // (0, 0, 1) and (0.2, -0.2, 1), cosine 1/sqrt(1.08), or 15.79 degrees; along 1-3 they are (0,
    // -0.2, 1) and (0.2, 0, 1), cosine 1/1.04, or 15.94. The warp is the larger of the two.
    sq[3][2] = 0.2;
    vis_QuadWarp(sq, &a02, &a13, &w);
    EXPECT_NEAR(a02, 15.79, 0.005);
    EXPECT_NEAR(a13, 15.94, 0.005);
    EXPECT_EQ(w, a13);
    double rhomb[4][3] = {{0, 0, 0}, {1, 0, 0}, {1.5, 1, 0}, {0.5, 1, 0}};
    vis_ElemSkew(SYS_SHAPE_QUADRILATERAL, rhomb, &skew);
    // midpoint lines M2-M0 = (0.5, 1) and M3-M1 = (-1, 0): |cos| = 1/sqrt(5)
    EXPECT_NEAR(skew, 90.0 - std::acos(1.0 / std::sqrt(5.0)) * 180 / M_PI, 1e-9);
    double eq[3][3] = {{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0}};
    vis_ElemSkew(SYS_SHAPE_TRIANGLE, eq, &skew);
    EXPECT_NEAR(skew, 0.0, 1e-9);
    double rt[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    vis_ElemSkew(SYS_SHAPE_TRIANGLE, rt, &skew);
    // corners 1 and 2: median (-1, 0.5) against (0, 0.5), |cos| = 1/sqrt(5);
    // corner 0 is at right angles
    EXPECT_NEAR(skew, 90.0 - std::acos(1.0 / std::sqrt(5.0)) * 180 / M_PI, 1e-9);
    // A solid gets exactly 0, and it has to be written: skew still holds about 26.57 from the
    // right triangle.
    double tet[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vis_ElemSkew(SYS_SHAPE_TETRAHEDRON, tet, &skew);
    EXPECT_EQ(skew, 0.0);
}

TEST(KitShapeMeasure, CharacteristicLength)
{
    struct Row
    {
        int shape;
        double size, want;
    };
    const Row rows[] = {
        {SYS_SHAPE_LINE, 2.5, 2.5},
        {SYS_SHAPE_TRIANGLE, std::sqrt(3.0) / 4, 1},
        {SYS_SHAPE_QUADRILATERAL, 4, 2},
        {SYS_SHAPE_TETRAHEDRON, std::sqrt(2.0) / 12, 1},
        {SYS_SHAPE_PYRAMID, std::sqrt(2.0) / 6, 1},
        {SYS_SHAPE_PENTAHEDRON, std::sqrt(3.0) / 4, 1},
        {SYS_SHAPE_HEXAHEDRON, 8, 0},
        {SYS_SHAPE_POINT, 8, 0},
    };
    for (const Row& r : rows)
    {
        // Starting from -1 shows that an expected 0 was really written.
        double len = -1;
        vis_ElemCharLength(r.shape, &len, r.size);
        EXPECT_NEAR(len, r.want, tol) << r.shape;
    }
}

TEST(KitShapeMeasure, SmallestThreeAndTriNatCheck)
{
    // Of four ids the largest, 9, is dropped and the rest come out ascending. Negative ids sort by
    // their signed value.
    int ids4[4] = {9, 4, 7, 1}, out[3];
    vut_smallestThree(4, ids4, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 7);
    int ids3[3] = {5, -2, 3};
    vut_smallestThree(3, ids3, out);
    EXPECT_EQ(out[0], -2);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 5);

    struct Row
    {
        double r, s;
        int edge;
    };
    // Edge 1 is s = 0, edge 2 is 1 - r - s = 0, edge 3 is r = 0, and 0 means on none of them. A
    // coordinate of 0.005 counts as on the edge, 0.01 no longer does. In the fifth row both r and
    // s are low, and edge 3 is reported.
    const Row rows[] = {{0.3, 0.3, 0}, {0.005, 0.5, 3}, {0.5, 0.001, 1}, {0.6, 0.395, 2},
                        {-0.1, 0.0, 3}, {0.01, 0.5, 0}};
    for (const Row& row : rows)
    {
        double rst[3] = {row.r, row.s, 99};
        int e = -1, a = -1, b = -1;
        vis_TriNatCheck(rst, &e, &a, &b);
        EXPECT_DOUBLE_EQ(rst[2], 1 - row.r - row.s);
        EXPECT_EQ(e, row.edge) << row.r << " " << row.s;
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
    }
}

TEST(KitShapeMeasure, EdgeNaturalPointOfQuadraticQuadrilateral)
{
    const int maxi = 3;
    int n = 0;
    vis_ElemNodeNum(SYS_SHAPE_QUADRILATERAL, maxi, 0, 0, &n);
    // Must hold before nat is filled, as nat has room for 8 nodes.
    ASSERT_EQ(n, 8);
    double nat[8][3];
    vis_ElemNatCoords(SYS_SHAPE_QUADRILATERAL, maxi, 0, 0, nat);
    for (int edge = 0; edge < 4; edge++)
    {
        int num = 0, ix[3];
        vis_ElemEdgeNodes(SYS_SHAPE_QUADRILATERAL, maxi, 0, 0, edge, &num, ix);
        ASSERT_EQ(num, 3);
        const double ts[3] = {-1, 0, 1};
        for (int k = 0; k < 3; k++)
        {
            double rs[2];
            vis_ElemEdgeNatPoint(SYS_SHAPE_QUADRILATERAL, maxi, 0, edge, rs, ts[k]);
            EXPECT_NEAR(rs[0], nat[ix[k]][0], tol) << edge << " " << k;
            EXPECT_NEAR(rs[1], nat[ix[k]][1], tol) << edge << " " << k;
        }
        double rs[2];
        // Between nodes the point moves linearly: t = 0.5 is halfway from the midside node to the
        // end node.
        vis_ElemEdgeNatPoint(SYS_SHAPE_QUADRILATERAL, maxi, 0, edge, rs, 0.5);
        EXPECT_NEAR(rs[0], 0.5 * (nat[ix[1]][0] + nat[ix[2]][0]), tol);
        EXPECT_NEAR(rs[1], 0.5 * (nat[ix[1]][1] + nat[ix[2]][1]), tol);
    }
    // a linear triangle's edge runs between its corners
    double rs[2];
    vis_ElemEdgeNatPoint(SYS_SHAPE_TRIANGLE, 2, 0, 1, rs, 0.0);
    double tri[3][3];
    vis_ElemNatCoords(SYS_SHAPE_TRIANGLE, 2, 0, 0, tri);
    int num, ix[3];
    vis_ElemEdgeNodes(SYS_SHAPE_TRIANGLE, 2, 0, 0, 1, &num, ix);
    EXPECT_NEAR(rs[0], 0.5 * (tri[ix[0]][0] + tri[ix[1]][0]), tol);
    EXPECT_NEAR(rs[1], 0.5 * (tri[ix[0]][1] + tri[ix[1]][1]), tol);
}

TEST(KitShapeMeasure, EdgeNaturalPointFollowsTheEdgeOwnNodes)
{
    // edges whose node count differs from maxi: a quad edge without its
    // midside node, the short sides of a 3x2 grid, a triangle edge flagged
    struct Case
    {
        int shape, maxi, maxj, edge;
        // t spans the edge from -1 to 1 whatever its node count. On triangle edge 1, from (1, 0)
        // to (0, 1), t = -0.5 is a quarter of the way, so (0.75, 0.25).
        double t, r, s;
    } cases[] = {
        {SYS_SHAPE_QUADRILATERAL, 3, 1 << 16, 0, 1.0, 1.0, -1.0},
        {SYS_SHAPE_QUADRILATERAL, 3, 1 << 16, 0, -0.5, -0.5, -1.0},
        {SYS_SHAPE_QUADRILATERAL, 3, 1 << 16, 1, 0.5, 1.0, 0.5},
        {SYS_SHAPE_QUADRILATERAL, 3, 2, 0, 0.5, 0.5, -1.0},
        {SYS_SHAPE_QUADRILATERAL, 3, 2, 1, 1.0, 1.0, 1.0},
        {SYS_SHAPE_QUADRILATERAL, 3, 2, 1, -0.5, 1.0, -0.5},
        {SYS_SHAPE_QUADRILATERAL, 3, 2, 3, 1.0, -1.0, -1.0},
        {SYS_SHAPE_TRIANGLE, 3, 1 << 17, 1, 1.0, 0.0, 1.0},
        {SYS_SHAPE_TRIANGLE, 3, 1 << 17, 1, -0.5, 0.75, 0.25},
        {SYS_SHAPE_TRIANGLE, 3, 1 << 17, 0, 0.5, 0.75, 0.0},
    };
    for (const Case& c : cases)
    {
        double rs[2] = {9, 9};
        vis_ElemEdgeNatPoint(c.shape, c.maxi, c.maxj, c.edge, rs, c.t);
        EXPECT_NEAR(rs[0], c.r, tol) << c.shape << " " << c.maxj << " edge " << c.edge << " t " << c.t;
        EXPECT_NEAR(rs[1], c.s, tol) << c.shape << " " << c.maxj << " edge " << c.edge << " t " << c.t;
    }
}

} // namespace test_shape_measures
