// Quadrilateral overlap and frame rotation helpers kept beside the writers.
#include "vut_quad.h"
#include "vut_rotframe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace test_kit_writers_geom
{
using Quad = std::array<float, 8>;

// Corners run counter-clockwise from (x0, y0). The clockwise form swaps the second and fourth
// corner, so Box(0, 0, 3, 3, true) is (0, 0), (0, 3), (3, 3), (3, 0): same area, other winding.
Quad Box(float x0, float y0, float x1, float y1, bool clockwise = false)
{
    if (clockwise)
        return {x0, y0, x0, y1, x1, y1, x1, y0};
    return {x0, y0, x1, y0, x1, y1, x0, y1};
}

int InQuad(const Quad& a, const Quad& b)
{
    // None of the expected results is -1, so a status the call leaves unwritten fails the
    // comparison.
    int s = -1;
    vut_quadInQuadf(a.data(), b.data(), &s);
    return s;
}

int Overlap(const Quad& a, const Quad& b)
{
    int s = -1;
    vut_quadOverlapf(a.data(), b.data(), &s);
    return s;
}

TEST(KitQuadHelpers, InsideAndOverlap)
{
    struct Case
    {
        const char* what;
        Quad a, b;
        int inAB, inBA, overlap;
    };
    // The value 2 goes with corners on the other box's edge lines: the boxes side by side share
    // the lines y = 0 and y = 1, and count as overlapping although x = 1 to 2 is free between
    // them. The plus sign has no corner of one box inside the other, so overlap cannot be derived
    // from the two containment results.
    const Case cases[] = {
        {"inside, counter-clockwise", Box(1, 1, 2, 2), Box(0, 0, 3, 3), 1, 0, 1},
        {"inside, clockwise", Box(1, 1, 2, 2), Box(0, 0, 3, 3, true), 1, 0, 1},
        {"across one edge line", Box(2, 1, 4, 2), Box(0, 0, 3, 3), 0, 0, 1},
        {"side by side on one row", Box(0, 0, 1, 1), Box(2, 0, 3, 1), 2, 2, 1},
        {"plus sign", Box(-2, -0.5f, 2, 0.5f), Box(-0.5f, -2, 0.5f, 2), 0, 0, 1},
        {"apart", Box(0, 0, 1, 1), Box(2.5f, 5.25f, 3.5f, 6.5f), 0, 0, 0},
        {"identical", Box(0, 0, 1, 1), Box(0, 0, 1, 1), 2, 2, 1},
        {"one shared corner", Box(0, 0, 1, 1), Box(1, 1, 2, 2), 2, 2, 1},
        // beyond one edge line and on the inner side of the other three
        {"outside one edge", Box(4, 1, 5, 2), Box(0, 0, 3, 3), 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InQuad(c.a, c.b), c.inAB);
        EXPECT_EQ(InQuad(c.b, c.a), c.inBA);
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap);
    }
    // a point-sized b makes every line value zero
    EXPECT_EQ(InQuad(Box(0, 0, 1, 1), Box(5, 5, 5, 5)), 2);
}

void ExpectVec(const double* got, std::array<double, 3> want)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(got[i], want[size_t(i)], 1e-12) << "component " << i;
}

const double kQuarterZ[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};

TEST(KitFrameRotation, QuarterTurnFoundOnTheCommonLine)
{
    // The planes y = 2 and x = 1 meet in a line through o1. A quarter turn about it takes p1 - o1
    // = (3, 0, 3) to (0, 3, 3), which added to o1 is p2. The image of o1 is not o2, so status 0
    // asks for point and normal to match, not the origins.
    const double o1[3] = {1, 2, 0}, p1[3] = {4, 2, 3}, n1[3] = {0, 1, 0};
    const double o2[3] = {1, 5, 7}, p2[3] = {1, 5, 3}, n2[3] = {-1, 0, 0};
    double c[3], m[9];
    int st = -1;
    vut_rotFrameToFrame(o1, p1, n1, o2, p2, n2, 1e-9, c, m, &st);
    EXPECT_EQ(st, 0);
    ExpectVec(c, {1, 2, 0});
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], kQuarterZ[i], 1e-12) << i;
}

TEST(KitFrameRotation, SecondCentreOnTheBisector)
{
    // A turn about the common line x = 0, y = 3 would take p1 to (0, 7, 3), not to p2. The centre
    // (1, 2, 3) is equally far from both points, and p1 - c = (3, 1, 0) turns to (-1, 3, 0), which
    // lands on p2.
    const double o1[3] = {0, 3, 0}, p1[3] = {4, 3, 3}, n1[3] = {0, 1, 0};
    const double o2[3] = {0, 1, 0}, p2[3] = {0, 5, 3}, n2[3] = {-1, 0, 0};
    double c[3], m[9];
    int st = -1;
    vut_rotFrameToFrame(o1, p1, n1, o2, p2, n2, 1e-9, c, m, &st);
    EXPECT_EQ(st, 0);
    ExpectVec(c, {1, 2, 3});
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], kQuarterZ[i], 1e-12) << i;
    // the found rotation carries p1 onto p2
    double r[3] = {p1[0] - c[0], p1[1] - c[1], p1[2] - c[2]};
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(c[i] + m[3 * i] * r[0] + m[3 * i + 1] * r[1] + m[3 * i + 2] * r[2], p2[i],
                    1e-12);
}

TEST(KitFrameRotation, EqualOppositeAndStuckFrames)
{
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1}, nn[3] = {0, 0, -1};
    // The sevens show that status 1 from the first call leaves centre and matrix as they were.
    double c[3] = {7, 7, 7}, m[9];
    for (double& v : m)
        v = 7;
    int st = -1;
    const double p1[3] = {1, 0, 0}, p2[3] = {3, 0, 0};
    vut_rotFrameToFrame(o, p1, n, o, p2, n, 1e-9, c, m, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(c[0], 7.0);
    EXPECT_EQ(m[4], 7.0);

    // opposite normals: a half turn about y through the midpoint (2, 0, 0)
    vut_rotFrameToFrame(o, p1, n, o, p2, nn, 1e-9, c, m, &st);
    EXPECT_EQ(st, 0);
    ExpectVec(c, {2, 0, 0});
    const double halfY[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], halfY[i], 1e-12) << i;
    // p1 equal to p2: no axis, the identity
    vut_rotFrameToFrame(o, p1, n, o, p1, nn, 1e-9, c, m, &st);
    EXPECT_EQ(st, 0);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12) << i;

    // p1 equal to p2 while the first check fails: status 1, the first
    // attempt's centre and matrix stay written
    const double o1[3] = {0, 3, 0}, q[3] = {4, 3, 3}, n1[3] = {0, 1, 0};
    const double o2[3] = {0, 1, 0}, n2[3] = {-1, 0, 0};
    vut_rotFrameToFrame(o1, q, n1, o2, q, n2, 1e-9, c, m, &st);
    EXPECT_EQ(st, 1);
    ExpectVec(c, {0, 3, 0});
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], kQuarterZ[i], 1e-12) << i;
}

TEST(KitFrameRotation, VecToVec)
{
    const double u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    double axis[3], m[9];
    vut_rotVecToVec(u, v, axis, m);
    ExpectVec(axis, {0, 0, 1});
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], kQuarterZ[i], 1e-12) << i;
    // parallel: zero axis, matrix untouched
    m[0] = 5;
    vut_rotVecToVec(u, u, axis, m);
    ExpectVec(axis, {0, 0, 0});
    EXPECT_EQ(m[0], 5.0);
}
} // namespace test_kit_writers_geom
