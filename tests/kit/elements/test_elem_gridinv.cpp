/*
 * Checks the inverse maps of grid elements: from a point in space back to natural coordinates on
 * solids and surfaces, and from a field value or a nearby point to a position on a line. The round
 * trips build node positions with curved, let the library place a point at known natural
 * coordinates, then ask the inverse map to recover them. Status carries the outcome: 0 for a
 * position found, -1 for a target outside with the result clamped, 1 where the map gives no
 * answer. Presets of 7 for status and -9 for results stand out from these outcomes.
 */
#include "test_elem_subcell_util.h"
#include "vis_gridinv.h"
#include "vis_gridpoint.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace test_elem_gridinv
{
using namespace subcelltest;

/* A mildly curved image of natural space. */
void curved(const P3& p, float* out)
{
    // The bending terms are small beside 2, 1.5 and 1. Over the cube from -1 to 1 the Jacobian
    // determinant stays close to 3, so the map keeps its orientation and does not collapse
    // anywhere.
    out[0] = (float)(2 * p[0] + 0.15 * p[1] * p[1] + 1);
    out[1] = (float)(1.5 * p[1] + 0.1 * p[0] * p[2]);
    out[2] = (float)(p[2] + 0.1 * p[0] * p[0] - 0.05 * p[1]);
}

// Views a flat x, y, z array as rows of three, the form the library calls take. The view owns
// nothing and holds only while v lives and is not resized.
const float (*pts(const std::vector<float>& v))[3]
{
    return reinterpret_cast<const float(*)[3]>(v.data());
}

// Points of a curved grid element map back to their natural coordinates,
// wherever the start cell lies relative to them.
TEST(KitElemGridInv, SolidRoundTrip)
{
    struct Case
    {
        int shape, maxi, maxj, maxk;
        Grid grid;
    };
    const Case cases[] = {
        {SYS_SHAPE_HEXAHEDRON, 7, 7, 7, {SYS_SHAPE_HEXAHEDRON, 7, 7, 7}},
        {SYS_SHAPE_HEXAHEDRON, 5, 6, 8, {SYS_SHAPE_HEXAHEDRON, 5, 6, 8}},
        {SYS_SHAPE_TETRAHEDRON, 6, 6, 6, {SYS_SHAPE_TETRAHEDRON, 6, 0, 0}},
        {SYS_SHAPE_PENTAHEDRON, 5, 5, 6, {SYS_SHAPE_PENTAHEDRON, 5, 0, 6}},
    };
    // One generator serves all cases, so adding a case or a draw moves the sample points of the
    // cases after it.
    Lcg rnd;
    for (const Case& c : cases)
    {
        std::vector<P3> nat = gridNat(c.grid);
        std::vector<float> x(3 * nat.size());
        for (size_t q = 0; q < nat.size(); q++)
            curved(nat[q], &x[3 * q]);
        int ok = 0;
        for (int s = 0; s < 60; s++)
        {
            double r = rnd.next(), u = rnd.next(), w = rnd.next();
            if (c.shape == SYS_SHAPE_HEXAHEDRON)
                r = 2 * r - 1, u = 2 * u - 1, w = 2 * w - 1;
            else if (c.shape == SYS_SHAPE_TETRAHEDRON)
            {
                // Points beyond the slanted face are pulled back to just inside it: (0.9, 0.8,
                // 0.3) sums to 2, is divided by 2.02 and then sums to about 0.99. The sum is taken
                // first so that all three are divided by the same number.
                double sum = r + u + w;
                if (sum > 1)
                    r /= sum * 1.01, u /= sum * 1.01, w /= sum * 1.01;
            }
            else
            {
                // Reflection folds the outer half of the unit square onto the triangle: (0.7, 0.6)
                // becomes (0.3, 0.4). The third coordinate is independent of this and runs from -1
                // to 1.
                if (r + u > 1)
                    r = 1 - r, u = 1 - u;
                w = 2 * w - 1;
            }
            float xi[3] = {(float)r, (float)u, (float)w}, p[3];
            // The point comes from the library's own cell interpolation and not from curved, which
            // it need not match between nodes. That keeps the coarseness of the grid out of the
            // 1e-4 tolerance.
            vis_ElemPointNatf(c.shape, c.maxi, c.maxj, c.maxk, pts(x), xi, p);
            float it[3], res[3] = {-9, -9, -9};
            int status = 7;
            vis_ElemCellInvMap3Df(c.shape, c.maxi, c.maxj, c.maxk, pts(x), p, it, res, &status);
            ASSERT_EQ(status, 0) << c.shape << " (" << r << ", " << u << ", " << w << ")";
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(res[d], xi[d], 1e-4) << c.shape << " (" << r << ", " << u << ", " << w << ")";
            ok++;
        }
        EXPECT_EQ(ok, 60);
    }
}

TEST(KitElemGridInv, FaceRoundTrip)
{
    const Grid cases[] = {{SYS_SHAPE_QUADRILATERAL, 6, 7, 0}, {SYS_SHAPE_TRIANGLE, 7, 0, 0}};
    Lcg rnd;
    for (const Grid& g : cases)
    {
        std::vector<P3> nat = gridNat(g);
        std::vector<float> x(3 * nat.size());
        // The image is bent out of a plane, since z still varies with r and s, so two coordinates
        // have to be recovered from a point with three.
        for (size_t q = 0; q < nat.size(); q++)
            curved(nat[q], &x[3 * q]);
        for (int s = 0; s < 60; s++)
        {
            double r = rnd.next(), u = rnd.next();
            if (g.shape == SYS_SHAPE_QUADRILATERAL)
                r = 2 * r - 1, u = 2 * u - 1;
            else if (r + u > 1)
                r = 1 - r, u = 1 - u;
            float xi[2] = {(float)r, (float)u}, p[3];
            // the full-grid triangle's maxj is its maxi
            const int maxj = g.shape == SYS_SHAPE_TRIANGLE ? g.a : g.b;
            // Forward and inverse calls must get the same sizes. A triangle given 7 with 0 or 3 is
            // no full grid, and the last test expects status 1 for it.
            vis_ElemPointNat2Df(g.shape, g.a, maxj, pts(x), xi, p);
            float it[2], res[2] = {-9, -9};
            int status = 7;
            vis_ElemCellInvMap2Df(g.shape, g.a, maxj, pts(x), p, it, res, &status);
            ASSERT_EQ(status, 0) << g.shape << " (" << r << ", " << u << ")";
            EXPECT_NEAR(res[0], xi[0], 1e-4);
            EXPECT_NEAR(res[1], xi[1], 1e-4);
        }
    }
}

// Just outside (within the 1e-5 widening) is still inside; further out the
// answer is clamped with status -1.
TEST(KitElemGridInv, OutsideIsClamped)
{
    Grid g{SYS_SHAPE_HEXAHEDRON, 6, 6, 6};
    std::vector<P3> nat = gridNat(g);
    std::vector<float> x(3 * nat.size());
    for (size_t q = 0; q < nat.size(); q++)
        for (int d = 0; d < 3; d++)
            x[3 * q + d] = (float)(3 * nat[q][d]);
    // Plain scaling by 3 makes the answers easy to read off: the point (3r, 0.3, -0.6) belongs to
    // (r, 0.1, -0.2).
    struct Case
    {
        float r;
        int status;
        float want;
    };
    // The first r lies 4e-6 past the face, within the widening, and comes back unchanged. For 1.2
    // and -1.5 the result stops at the widened limit of 1.00001 and not at 1.
    const Case cases[] = {{1.000004f, 0, 1.000004f}, {1.2f, -1, 1.00001f}, {-1.5f, -1, -1.00001f}};
    for (const Case& c : cases)
    {
        const float p[3] = {3 * c.r, 0.3f, -0.6f};
        float it[3], res[3];
        int status = 7;
        vis_ElemCellInvMap3Df(SYS_SHAPE_HEXAHEDRON, 6, 6, 6, pts(x), p, it, res, &status);
        EXPECT_EQ(status, c.status) << c.r;
        // A tolerance of 1e-6 still tells 1, 1.000004 and 1.00001 apart. Clamping r must leave the
        // other two coordinates as they were found.
        EXPECT_NEAR(res[0], c.want, 1e-6) << c.r;
        EXPECT_NEAR(res[1], 0.1f, 1e-5);
        EXPECT_NEAR(res[2], -0.2f, 1e-5);
    }
}

TEST(KitElemGridInv, LineValueAndProjection)
{
    // An increasing, unevenly spaced field on 7 nodes.
    const float vals[7] = {0, 0.5f, 2, 2.2f, 4, 7, 7.5f};
    const float targets[] = {0.25f, 1.9f, 3.1f, 7.4f};
    for (float t : targets)
    {
        float r = 5, rc = -9;
        int status = 7;
        vis_LineCellValueInvf(7, vals, &r, &rc, &status, t);
        ASSERT_EQ(status, 0) << t;
        // Seven nodes make six cells over -1 to 1, hence the factor 3. Target 3.1 lies halfway
        // between 2.2 at node 3 and 4 at node 4, so pos is 3.5 and rc about 0.167.
        float pos = (rc + 1) * 3; // grid units
        // At rc = 1, pos is 6 and would name a seventh cell; the limit of 5 keeps vals[cell + 1]
        // inside the array.
        int cell = std::min(5, (int)pos);
        float f = vals[cell] + (pos - cell) * (vals[cell + 1] - vals[cell]);
        EXPECT_NEAR(f, t, 1e-4) << t;
    }
    float r, rc = -9;
    int status = 7;
    vis_LineCellValueInvf(7, vals, &r, &rc, &status, 9.0f); // past the end
    EXPECT_EQ(status, -1);
    // The line clamps to exactly 1, unlike the grid element above with its widened limit.
    EXPECT_EQ(rc, 1.0f);

    // A falling field is refused even though 2.5 lies within its range, and rc keeps its preset.
    const float down[7] = {6, 5, 4, 3, 2, 1, 0};
    rc = -9;
    vis_LineCellValueInvf(7, down, &r, &rc, &status, 2.5f);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(rc, -9.0f);
    // Nodes 2, 3 and 4 share the value 2, so both cells that meet at the middle have no slope to
    // follow. Status 1 is expected although 3.5 occurs in the last cell.
    const float flat[7] = {0, 1, 2, 2, 2, 3, 4}; // flat around the start
    vis_LineCellValueInvf(7, flat, &r, &rc, &status, 3.5f);
    EXPECT_EQ(status, 1);

    // Projection onto a bent 6-node line: offsets normal to the segment keep r.
    const float x[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}, {3, 1.5f, 0}, {4, 1.5f, 0}, {5, 1, 0}};
    // Five segments cover -1 to 1, and each value falls in a different one: (r + 1) * 2.5 gives
    // 0.25, 1.75, 2.75, 3.75 and 4.25.
    const float r0[] = {-0.9f, -0.3f, 0.1f, 0.5f, 0.7f};
    for (float want : r0)
    {
        float p[3];
        vis_LinePointNatf(6, x, p, want);
        // Every node has z = 0, so this offset is perpendicular to all segments and the foot of
        // the projection does not move.
        p[2] += 0.7f; // out of the line's plane
        vis_LineCellProjectf(6, x, p, &r, &rc, &status);
        EXPECT_EQ(status, 0) << want;
        EXPECT_NEAR(rc, want, 1e-5) << want;
    }
    // Nodes 2 and 3 coincide, and r = 0 is grid position 2.5, between them. A segment of zero
    // length has no direction to project on.
    const float dup[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    const float p[3] = {2.0f, 1.0f, 0.0f}; // the start r = 0 lies in the collapsed segment
    vis_LineCellProjectf(6, dup, p, &r, &rc, &status);
    EXPECT_EQ(status, 1);
}
// Forms with fewer nodes than the grid their sizes name (serendipity, apex
// or layered forms) have no full-grid node array: the cell walk would read
// past it, so the maps refuse them; arrays here hold exactly n rows.
TEST(KitElemGridInv, FormsThatAreNoFullGridAreRefused)
{
    struct Case
    {
        int shape, maxi, maxj, maxk;
    };
    const Case cases[] = {
        {SYS_SHAPE_TETRAHEDRON, 6, 0, 0}, {SYS_SHAPE_TETRAHEDRON, 6, 6, 0},
        {SYS_SHAPE_HEXAHEDRON, 5, 0, 0},  {SYS_SHAPE_HEXAHEDRON, 5, 0, 5},
        {SYS_SHAPE_PENTAHEDRON, 5, 0, 5}, {SYS_SHAPE_TRIANGLE, 7, 0, 0},
        {SYS_SHAPE_TRIANGLE, 7, 3, 0},    {SYS_SHAPE_QUADRILATERAL, 6, 0, 0},
    };
    for (const Case& c : cases)
    {
        int n = 0;
        vis_ElemNodeNum(c.shape, c.maxi, c.maxj, c.maxk, &n);
        ASSERT_GT(n, 0);
        std::vector<float> x(3 * (size_t)n);
        // Positions only need to be finite and varied, since the refusal depends on the sizes and
        // not on the geometry.
        for (size_t q = 0; q < x.size(); q++)
            x[q] = (float)(q % 7) * 0.1f + (float)(q % 3);
        const float p[3] = {0.3f, 0.2f, 0.1f};
        float it[3], res[3] = {-9, -9, -9};
        int status = 7;
        if (vis_ShapeDimension(c.shape) == 3)
            vis_ElemCellInvMap3Df(c.shape, c.maxi, c.maxj, c.maxk, pts(x), p, it, res, &status);
        else
            vis_ElemCellInvMap2Df(c.shape, c.maxi, c.maxj, pts(x), p, it, res, &status);
        EXPECT_EQ(status, 1) << c.shape << " (" << c.maxi << ", " << c.maxj << ", " << c.maxk << ")";
        // A refused call leaves the result as the caller set it, so status has to be read before
        // res is used.
        EXPECT_EQ(res[0], -9.0f);
    }
}
} // namespace test_elem_gridinv
