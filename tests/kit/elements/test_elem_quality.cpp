// Shape measures: the quality table of ideal and distorted elements, corner
// angles with and without an orienting normal, triangle classification and
// quadrilateral split scores.
#include "vis_quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_quality
{

namespace test_elem_quality
{

namespace
{
// The corners run counter-clockwise seen from +z, so up agrees with the winding and down opposes
// it. Expectations that depend on a normal rely on this.
const double unitSquare[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};

TEST(KitElemQualityShape, QualityTable)
{
    const double s3 = std::sqrt(3.0);
    const double rightTri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double equi[9] = {0, 0, 0, 1, 0, 0, 0.5, s3 / 2, 0};
    const double rect[12] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
    // invTet is regTet with nodes 1 and 2 exchanged, which reverses its orientation. Both rows
    // expect 1.0, so the tetrahedron score carries no sign, unlike the hexahedron score checked at
    // the end of this test.
    const double regTet[12] = {1, 1, 1, 1, -1, -1, -1, 1, -1, -1, -1, 1};
    const double invTet[12] = {1, 1, 1, -1, 1, -1, 1, -1, -1, -1, -1, 1};
    const double cube[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                             0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    // Doubling and shifting the cube must leave its score at 1.0: the measure may not depend on
    // size or position.
    double cube2[24];
    for (int i = 0; i < 24; i++)
        cube2[i] = 2 * cube[i] + 1;
    // This height gives the side edges length 1 like the base edges: 0.25 + 0.25 + 0.5 = 1.
    const double h = 1 / std::sqrt(2.0);
    const double pyr[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5, 0.5, h};
    const double wedge[18] = {0, 0, 0, 1, 0, 0, 0.5, s3 / 2, 0, 0, 0, 1, 1, 0, 1, 0.5, s3 / 2, 1};
    struct Case
    {
        int shape;
        const double* n;
        const double* p;
        // Expected score. An opposing normal makes a face score negative, but not always by a
        // plain sign change: the square goes from 1.0000866 to -3.6800866. Nor is 1 an upper
        // limit, as the wedge row expects 2.0.
        double q;
    } cases[] = {
        {2, nullptr, rightTri, 0.8660254},
        {2, down, equi, -1.0},
        {2, nullptr, equi, 1.0},
        {3, nullptr, unitSquare, 1.0000866},
        {3, down, unitSquare, -3.6800866},
        {3, nullptr, rect, 0.8720693},
        {4, nullptr, regTet, 1.0},
        {4, nullptr, invTet, 1.0},
        {7, nullptr, cube, 1.0},
        {7, nullptr, cube2, 1.0},
        {5, nullptr, pyr, 1.0},
        {6, nullptr, wedge, 2.0},
    };
    for (const Case& c : cases)
    {
        double q = -99;
        vis_ElemShapeQuality(c.shape, c.n, c.p, &q);
        // The table holds seven decimals, so the tolerance is half a unit of the last one.
        EXPECT_NEAR(q, c.q, 5e-8) << c.shape;
    }
    for (int shape : {1, 0, 8, 9, -1})
    {
        // The start value reveals whether the call wrote its output; for these shape codes it must
        // not.
        double q = -99;
        vis_ElemShapeQuality(shape, nullptr, cube, &q);
        EXPECT_EQ(q, -99.0) << shape;
    }
    // A hexahedron turned inside out scores below zero; one flattened to a
    // plane scores zero.
    double inv[24], flat[24];
    for (int i = 0; i < 24; i++)
        inv[i] = cube[i], flat[i] = (i % 3 == 2) ? 0.0 : cube[i];
    // Exchanging nodes 1 and 3 in the bottom ring and 5 and 7 in the top ring reverses both
    // windings while the rings keep their places.
    for (int k = 0; k < 3; k++)
        std::swap(inv[3 * 1 + k], inv[3 * 3 + k]), std::swap(inv[3 * 5 + k], inv[3 * 7 + k]);
    double q;
    vis_ElemShapeQuality(7, nullptr, inv, &q);
    EXPECT_LT(q, 0.0);
    vis_ElemShapeQuality(7, nullptr, flat, &q);
    EXPECT_EQ(q, 0.0);
}

TEST(KitElemQualityAngles, CornerAnglesTable)
{
    double len[4], ang[4], mx = -1;
    int imax = -1;
    vis_FaceCornerAngles(3, up, unitSquare, len, ang, &imax, &mx);
    for (int i = 0; i < 4; i++)
    {
        EXPECT_NEAR(ang[i], 90.0, 1e-12);
        EXPECT_EQ(len[i], 1.0);
    }
    // All four corners are 90 up to rounding, so this pins which index is reported when no corner
    // stands out.
    EXPECT_EQ(imax, 1);
    vis_FaceCornerAngles(3, down, unitSquare, len, ang, &imax, &mx);
    // Against the winding each corner is measured the other way round: 360 - 90 = 270.
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(ang[i], 270.0, 1e-12);
    // Reflex corner of a dart oriented by its normal; without the normal it
    // reads as 360 minus that.
    const double dart[12] = {0, 0, 0, 2, 1, 0, 0, 2, 0, 0.5, 1, 0};
    vis_FaceCornerAngles(3, up, dart, len, ang, &imax, &mx);
    EXPECT_EQ(imax, 3);
    EXPECT_GT(mx, 180.0);
    // The interior angles of a simple quadrilateral add up to 360 even with a reflex corner: about
    // 36.87 + 53.13 + 36.87 + 233.13. Corner 3 would read 126.87 if the normal were ignored, and
    // the sum would fall short.
    double sum = ang[0] + ang[1] + ang[2] + ang[3];
    EXPECT_NEAR(sum, 360.0, 1e-10);
    const double reflex = ang[3];
    vis_FaceCornerAngles(3, nullptr, dart, len, ang, &imax, &mx);
    EXPECT_NEAR(ang[3], 360.0 - reflex, 1e-10);
    // A zero-length edge gives 180 at both of its corners.
    const double tri[9] = {0, 0, 0, 0, 0, 0, 1, 1, 0};
    vis_FaceCornerAngles(2, up, tri, len, ang, &imax, &mx);
    EXPECT_NEAR(ang[0], 180.0, 1e-12);
    EXPECT_NEAR(ang[1], 180.0, 1e-12);
    EXPECT_EQ(len[0], 0.0);
    // Projected angles: the unit square lifted at corner 2 still has 90s
    // seen along z; a single corner of an equilateral triangle is 60.
    double lifted[12];
    std::copy(unitSquare, unitSquare + 12, lifted);
    // Index 8 is 3 * 2 + 2, the z of corner 2.
    lifted[8] = 0.7;
    vis_FaceCornerAnglesProj(3, up, lifted, ang, &imax, &mx);
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(ang[i], 90.0, 1e-12);
    const double equi[9] = {0, 0, 0, 1, 0, 0, 0.5, std::sqrt(3.0) / 2, 5};
    double a = -1;
    vis_CornerAngleProj(up, equi, &a);
    EXPECT_NEAR(a, 60.0, 1e-12);
    vis_CornerAngleProj(down, equi, &a);
    EXPECT_NEAR(a, 300.0, 1e-12);
    // The first point lies between the other two, so 180 shows that the angle is taken at the
    // first point; at either of the others it would be 0.
    const double straight[9] = {1, 0, 0, 2, 0, 0, 0, 0, 0};
    vis_CornerAngleProj(up, straight, &a);
    EXPECT_NEAR(a, 180.0, 1e-12);
}

TEST(KitElemQualityAngles, EdgeLengths)
{
    double mn = -1, mx = -1;
    vis_EdgeLengthRange(3, unitSquare, &mn, &mx);
    EXPECT_EQ(mn, 1.0);
    EXPECT_EQ(mx, 1.0);
    const double tri[9] = {0, 0, 0, 3, 0, 0, 0, 4, 0};
    vis_EdgeLengthRange(2, tri, &mn, &mx);
    EXPECT_EQ(mn, 3.0);
    EXPECT_EQ(mx, 5.0);
    // One variable serves both outputs, so a write to either the minimum or the maximum would
    // show.
    double keep = 7;
    vis_EdgeLengthRange(8, tri, &keep, &keep);
    EXPECT_EQ(keep, 7.0);
    double len[3];
    int imax = -1;
    vis_FaceEdgeLengths(2, tri, len, &imax, &mx);
    // Length i runs from corner i to the next, and the last one closes the loop. The edges here
    // are 3, 5 and 4, so the longest has index 1.
    EXPECT_EQ(imax, 1);
    EXPECT_EQ(mx, 5.0);
    EXPECT_EQ(len[2], 4.0);
}

TEST(KitElemQualityTriangle, ClassificationAndHeight)
{
    struct Case
    {
        // A right triangle also counts as not acute, so the first row sets both flags. The longest
        // edge is compared by squares: 25 = 9 + 16 is right, 1 < 0.89 + 0.89 is acute, 16 > 4.25 +
        // 4.25 is obtuse.
        double p[9];
        int imax, notAcute, right;
        double max2;
    } cases[] = {
        {{0, 0, 0, 3, 0, 0, 0, 4, 0}, 1, 1, 1, 25},
        {{0, 0, 0, 1, 0, 0, 0.5, 0.8, 0}, 0, 0, 0, 1.0},
        {{0, 0, 0, 4, 0, 0, 2, 0.5, 0}, 0, 1, 0, 16},
    };
    for (const Case& c : cases)
    {
        int imax = -1, na = -1, r = -1;
        double m2 = -1;
        vis_TriRightObtuse(c.p, &imax, &m2, &na, &r);
        EXPECT_EQ(imax, c.imax);
        EXPECT_NEAR(m2, c.max2, 1e-12);
        EXPECT_EQ(na, c.notAcute);
        EXPECT_EQ(r, c.right);
    }
    double lmax, h;
    vis_TriLongestEdgeHeight(cases[0].p, &lmax, &h);
    EXPECT_DOUBLE_EQ(lmax, 5.0);
    // Twice the area over the longest edge: 3 * 4 / 5 = 2.4.
    EXPECT_DOUBLE_EQ(h, 12.0 / 5.0);
    const double point[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    vis_TriLongestEdgeHeight(point, &lmax, &h);
    // With all corners in one point the height must come out as 0, not as the result of 0 / 0.
    EXPECT_EQ(lmax, 0.0);
    EXPECT_EQ(h, 0.0);
}

TEST(KitElemQualitySplit, SplitScores)
{
    double a1, a2;
    int split = -1;
    vis_QuadSplitAngles(unitSquare, &a1, &a2, &split);
    EXPECT_NEAR(a1, 45.0, 1e-12);
    EXPECT_NEAR(a2, 45.0, 1e-12);
    // Equal scores select split 2; split 1 is expected below where the second score is larger.
    EXPECT_EQ(split, 2);
    // The last corner lies beyond edge 1-2, so the outline crosses itself and both scores turn
    // negative. The larger one, -12.5 against -31.0, still decides.
    const double folded[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 0.5, 0};
    vis_QuadSplitAngles(folded, &a1, &a2, &split);
    EXPECT_NEAR(a1, -30.963757, 5e-7);
    EXPECT_NEAR(a2, -12.528808, 5e-7);
    EXPECT_EQ(split, 1);
    vis_QuadSplitSines2D(unitSquare, &a1, &a2, &split);
    EXPECT_NEAR(a1, M_PI / 4, 1e-15);
    EXPECT_NEAR(a2, M_PI / 4, 1e-15);
    EXPECT_EQ(split, 2);
    // A long thin quadrilateral: the short diagonal 1-3 makes the better
    // triangles in both scores.
    const double kite[12] = {0, 0, 0, 1, -0.2, 0, 2, 0, 0, 1, 0.2, 0};
    vis_QuadSplitAngles(kite, &a1, &a2, &split);
    EXPECT_GT(a2, a1);
    EXPECT_EQ(split, 1);
    vis_QuadSplitSines2D(kite, &a1, &a2, &split);
    EXPECT_GT(a2, a1);
    EXPECT_EQ(split, 1);
}
} // namespace
} // namespace test_elem_quality

} // namespace test_elem_quality
