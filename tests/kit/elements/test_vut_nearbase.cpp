/*
 * Checks grid walkers, natural-coordinate converters, projections and face and solid inversion
 * against values worked out by hand on small shapes. The calls return results through output
 * arguments, so the tests preload many of these with out-of-range values to show whether a call
 * wrote them. A node count of 0 means that no cell exists at that grid position, while a flag of 1
 * marks degenerate input or a point outside the element.
 */
#include "vut_nearbase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_vut_nearbase
{
TEST(KitNearBase, GridWalkersAndConverters)
{
    // triangle grid of 4 per side: position (column 1, row 1)
    int num = -1, ix[8];
    // Rows shrink by one node towards the apex, so the four rows start at 0, 4, 7 and 9.
    vut_triGridFacet(4, 1, 1, 0, &num, ix);
    ASSERT_EQ(num, 3);
    EXPECT_EQ(ix[0], 5); // row 1 starts at 4
    EXPECT_EQ(ix[1], 6);
    EXPECT_EQ(ix[2], 8); // row 2 starts at 7
    vut_triGridFacet(4, 1, 1, 1, &num, ix);
    EXPECT_EQ(num, 0); // no downward cell on the diagonal
    vut_triGridFacet(4, 0, 1, 1, &num, ix);
    ASSERT_EQ(num, 3);
    EXPECT_EQ(ix[0], 8); // right angle at (column 1, row 2)

    struct Tri
    {
        int j, i, k;
        float sub[2], nat[2];
    };
    // The downward cell measures sub backwards from its right angle at (column 1, row 2): (1 -
    // 0.5) / 3 and (2 - 0.25) / 3.
    const Tri tris[] = {{1, 0, 0, {0.5f, 0.25f}, {1.5f / 3, 0.25f / 3}},
                        {0, 1, 1, {0.5f, 0.25f}, {0.5f / 3, 1.75f / 3}}};
    for (const Tri& t : tris)
    {
        float sub[2] = {t.sub[0], t.sub[1]}, nat[2];
        vut_triGridNat(0, 4, t.j, t.i, t.k, sub, nat);
        EXPECT_NEAR(nat[0], t.nat[0], 1e-6);
        EXPECT_NEAR(nat[1], t.nat[1], 1e-6);
        float back[2];
        // Mode 1 inverts mode 0 but still needs the same cell, because sub is local to it.
        vut_triGridNat(1, 4, t.j, t.i, t.k, back, nat);
        EXPECT_NEAR(back[0], t.sub[0], 1e-6);
        EXPECT_NEAR(back[1], t.sub[1], 1e-6);
    }

    vut_quadGridFacet(4, 3, 2, 1, &num, ix);
    ASSERT_EQ(num, 4);
    // The lower left node is 1 * 4 + 2 = 6, and the corners run around the cell, not row by row.
    const int quad[4] = {6, 7, 11, 10};
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(ix[c], quad[c]);
    vut_quadGridFacet(4, 3, 3, 1, &num, ix);
    EXPECT_EQ(num, 0);
    float sub[2] = {0.5f, -1}, nat[2];
    vut_quadGridNat(0, 4, 3, 2, 1, sub, nat);
    // Here sub and nat span -1 to 1, so column 2 of 3 gives 5.5 / 3 - 1 = 0.8333.
    EXPECT_NEAR(nat[0], (2 * 2 + 0.5f + 1) / 3 - 1, 1e-6);
    EXPECT_NEAR(nat[1], 0.0f, 1e-6);

    vut_hexGridCell(3, 3, 2, 1, 0, 0, &num, ix);
    ASSERT_EQ(num, 8);
    // A layer holds 3 * 3 = 9 nodes, so the last four indices are the first four plus 9.
    const int hex[8] = {1, 2, 5, 4, 10, 11, 14, 13};
    for (int c = 0; c < 8; c++)
        EXPECT_EQ(ix[c], hex[c]);
    vut_hexGridCell(3, 3, 2, 0, 0, 1, &num, ix);
    EXPECT_EQ(num, 0);

    vut_tetGridCell(3, 0, 0, 0, 2, &num, ix);
    EXPECT_EQ(num, 4);
    vut_tetGridCell(3, 0, 0, 0, 1, &num, ix);
    EXPECT_EQ(num, 0); // the corner cell at c111 lies outside a 3-per-edge grid
    vut_wedGridCell(3, 2, 0, 0, 0, 1, &num, ix);
    EXPECT_EQ(num, 6);
    vut_wedGridCell(3, 2, 1, 0, 0, 1, &num, ix);
    EXPECT_EQ(num, 0);

    float pos = 0;
    float r = 0.5f;
    vut_polylineNatCoord(0, 5, 2, &r, &pos);
    EXPECT_NEAR(pos, (2 * 2 + 0.5f + 1) / 4 - 1, 1e-6);
}

TEST(KitNearBase, Projections)
{
    const double line[6] = {0, 0, 0, 2, 0, 0};
    const double dot[6] = {1, 1, 1, 1, 1, 1};
    double r, foot[3];
    int flag = 9;
    const double p[3] = {3, 1, 0};
    vut_projectLineNat(line, p, &r, foot, &flag);
    EXPECT_EQ(flag, 0);
    // The range -1 to 1 covers x from 0 to 2, so x = 3 maps to 2.
    EXPECT_DOUBLE_EQ(r, 2.0); // not clamped
    EXPECT_DOUBLE_EQ(foot[0], 3.0);
    vut_projectLineNat(dot, p, &r, foot, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(foot[0], 1.0);

    const double curve[9] = {-1, 1, 0, 0, 0, 0, 1, 1, 0};
    const double q[3] = {0, -1, 0};
    vut_projectCurveNat(curve, q, &r, foot, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(r, 0.0, 1e-9);

    const double tri[9] = {0, 0, 0, 2, 0, 0, 0, 2, 0};
    const double t[3] = {0.5, 1, 7};
    double rs[2] = {-5, -5};
    vut_triNatCoordsd(tri, t, rs, foot, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(rs[0], 0.25, 1e-15);
    EXPECT_NEAR(rs[1], 0.5, 1e-15);
    EXPECT_NEAR(foot[2], 0.0, 1e-15);
    const double flat[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    // Resetting to -5 is needed because the previous call overwrote rs.
    rs[0] = rs[1] = -5;
    vut_triNatCoordsd(flat, t, rs, foot, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(rs[0], -5); // nothing else written

    const float corners[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const float n[3] = {0, 0, 1};
    struct In
    {
        int count;
        float q[3];
        int inside;
    };
    // With count 3 the face is only the half below the diagonal y = x, which excludes (0.2, 0.9).
    // The last two cases bracket the edge tolerance: an overshoot of 0.000005 passes, 0.001 does
    // not.
    const In ins[] = {{4, {0.2f, 0.9f, 0}, 1}, {3, {0.2f, 0.9f, 0}, 0}, {3, {0.9f, 0.1f, 0}, 1},
                      {4, {1.000005f, 0.5f, 0}, 1}, {4, {1.001f, 0.5f, 0}, 0}};
    for (const In& c : ins)
    {
        int inside = 9;
        vut_pointInFacef(c.count, corners, n, c.q, &inside);
        EXPECT_EQ(inside, c.inside) << c.count << " " << c.q[0] << " " << c.q[1];
    }
}

TEST(KitNearBase, FaceAndSolidInversion)
{
    const float quad[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    struct Case
    {
        float p[3];
        int flag;
        float nat[2];
    };
    // The face is centred on (1, 1) with half width 1, so nat is p - 1. The point at x = 3 is
    // clamped to the edge, giving 1 rather than 2.
    const Case cases[] = {{{1.5f, 0.5f, 0.3f}, 0, {0.5f, -0.5f}}, {{3, 1, 0}, 1, {1, 0}}};
    for (const Case& c : cases)
    {
        float nat[2], pos[3];
        int flag = 9;
        vis_ElemFaceNatCoordsf(3, 2, 0, 4, quad, c.p, nullptr, nat, pos, &flag);
        EXPECT_EQ(flag, c.flag) << c.p[0];
        EXPECT_NEAR(nat[0], c.nat[0], 1e-5);
        EXPECT_NEAR(nat[1], c.nat[1], 1e-5);
    }
    // On this unit tetrahedron natural and Cartesian coordinates coincide, so the input point
    // serves as the expected value for both nat and pos.
    const double tet[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double in[3] = {0.2, 0.3, 0.1}, out[3] = {1, 1, 1};
    double nat[3], pos[3];
    int flag = 9;
    vis_ElemSolidNatCoords(4, 2, 0, 0, 4, tet, in, nat, pos, &flag);
    EXPECT_EQ(flag, 0);
    for (int c = 0; c < 3; c++)
    {
        EXPECT_NEAR(nat[c], in[c], 1e-12);
        EXPECT_NEAR(pos[c], in[c], 1e-12);
    }
    // The coordinates sum to 3, beyond the slanted face where the sum is 1.
    vis_ElemSolidNatCoords(4, 2, 0, 0, 4, tet, out, nat, pos, &flag);
    EXPECT_EQ(flag, 1);
}
} // namespace test_vut_nearbase
