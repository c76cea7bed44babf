/*
 * Checks closest-point routines for segments, curved lines and surfaces against answers worked out
 * by hand, and for pairs of three-node lines against a dense sampling. Coordinates go in as flat
 * x, y, z triples; points, parameters and a status come back. In these cases status 0 goes with an
 * answer inside both partners, -1 with one held at an end or an edge, and 1 with a line of five
 * nodes. The status is set to 7 before the calls, a value no case expects, so a routine that fails
 * to write it is caught. The tests share no state.
 */
#include "vis_closest.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace test_elem_closest
{
double dist(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(KitElemClosest, SegmentProject)
{
    const double seg[6] = {1, 1, 0, 3, 1, 0};
    struct Case
    {
        double p[3], t, foot[3];
    };
    // t is 0 at the first point and 1 at the second, and it is not clamped. For the origin, (p -
    // start) . (end - start) = -2 over a squared length of 4 gives t = -0.5, and the foot lands
    // before the start at (0, 1, 0).
    const Case cases[] = {{{2, 5, 1}, 0.5, {2, 1, 0}}, {{0, 0, 0}, -0.5, {0, 1, 0}}, {{4, 1, 0}, 1.5, {4, 1, 0}}};
    for (const Case& c : cases)
    {
        double t, foot[3];
        vut_segmentProject(seg, c.p, &t, foot);
        EXPECT_NEAR(t, c.t, 1e-15);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(foot[k], c.foot[k], 1e-15);
    }
    // zero length: the start point, t 0
    const double dot[6] = {1, 2, 3, 1, 2, 3};
    const double p[3] = {5, 5, 5};
    // The 9 makes sure that the expected 0 is really written; dividing by the zero squared length
    // would give NaN instead.
    double t = 9, foot[3];
    vut_segmentProject(dot, p, &t, foot);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(foot[0], 1.0);
    EXPECT_EQ(foot[2], 3.0);
}

TEST(KitElemClosest, SegmentRayParam)
{
    const double seg[6] = {0, 0, 0, 2, 0, 0};
    // One step of d from p reaches (1.5, 0, 0), which is 0.75 of the way along the segment of
    // length 2.
    const double p[3] = {1, 1, 0}, d[3] = {0.5, -1, 0};
    double t = 9, q[3];
    int flag = 7;
    vut_segmentRayParam(seg, p, d, &t, q, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(t, 0.75, 1e-12);
    EXPECT_NEAR(q[0], 1.5, 1e-12);
    EXPECT_NEAR(q[1], 0.0, 1e-12);

    // parallel to the segment: nothing written
    const double par[3] = {-3, 0, 0};
    // The 9s are markers: they must survive the call, as no crossing exists to report.
    t = 9;
    q[0] = 9;
    vut_segmentRayParam(seg, p, par, &t, q, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(t, 9.0);
    EXPECT_EQ(q[0], 9.0);
    // zero-length segment
    const double dot[6] = {1, 1, 1, 1, 1, 1};
    vut_segmentRayParam(dot, p, d, &t, q, &flag);
    EXPECT_EQ(flag, 0);
}

// One pair of lines with the expected answer. Nodes are listed in order along the line, so the
// middle node of a three-node line comes second. Pa lies on a, and Pb on b.
struct LineCase
{
    const char* name;
    std::vector<double> a, b;
    int status;
    double Pa[3], Pb[3];
};

TEST(KitElemClosest, LineLineTable)
{
    // In the skew case the endless lines would be closest at (3, 0, 0) and (3, 0, 1); a ends at x
    // = 1, so Pa stops there and the status is -1. Status 0 does not mean contact: the curved pair
    // stays 0.15 apart in z.
    const LineCase cases[] = {
        {"crossing", {-1, 0, 0, 1, 0, 0}, {0, -1, 0, 0, 1, 0}, 0, {0, 0, 0}, {0, 0, 0}},
        {"skew beyond the end of a", {-1, 0, 0, 1, 0, 0}, {3, -1, 1, 3, 1, 1}, -1, {1, 0, 0}, {3, 0, 1}},
        {"parallel", {0, 0, 0, 2, 0, 0}, {3, 1, 0, 5, 1, 0}, -1, {2, 0, 0}, {3, 1, 0}},
        {"curved crossing", {-1, 0, 0, 0, 0.2, 0, 1, 0, 0}, {0, -1, 0.15, 0, 1, 0.15}, 0, {0, 0.2, 0}, {0, 0.2, 0.15}},
    };
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int na = (int)c.a.size() / 3, nb = (int)c.b.size() / 3;
        double ra, rac, rb, rbc, Pa[3], Pb[3];
        int status = 7;
        vis_LineLineClosest(na, c.a.data(), nb, c.b.data(), &ra, &rac, &rb, &rbc, Pa, Pb, &status);
        EXPECT_EQ(status, c.status);
        for (int k = 0; k < 3; k++)
        {
            EXPECT_NEAR(Pa[k], c.Pa[k], 1e-7);
            EXPECT_NEAR(Pb[k], c.Pb[k], 1e-7);
        }
        // The same table goes through the float form, with a tolerance wide enough for coordinates
        // such as 0.2 that float rounds.
        std::vector<float> af(c.a.begin(), c.a.end()), bf(c.b.begin(), c.b.end());
        float raf, racf, rbf, rbcf, Paf[3], Pbf[3];
        status = 7;
        vis_LineLineClosestf(na, af.data(), nb, bf.data(), &raf, &racf, &rbf, &rbcf, Paf, Pbf, &status);
        EXPECT_EQ(status, c.status);
        for (int k = 0; k < 3; k++)
        {
            EXPECT_NEAR(Paf[k], c.Pa[k], 1e-5);
            EXPECT_NEAR(Pbf[k], c.Pb[k], 1e-5);
        }
    }
    const double five[15] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
    double ra, rac, rb, rbc, Pa[3], Pb[3];
    int status = 7;
    // The second line reads just the first two nodes of the same array, so it is the count of five
    // on the first line that is refused.
    vis_LineLineClosest(5, five, 2, five, &ra, &rac, &rb, &rbc, Pa, Pb, &status);
    EXPECT_EQ(status, 1);
}

/* Brute force over a fine sampling of two curved lines. */
TEST(KitElemClosest, LineLineAgainstBruteForce)
{
    std::mt19937 rng(111);
    std::uniform_real_distribution<double> u(-1, 1);
    int compared = 0;
    for (int trial = 0; trial < 30; trial++)
    {
        double a[9], b[9];
        for (int k = 0; k < 9; k++)
        {
            a[k] = u(rng);
            b[k] = u(rng);
        }
        // keep both lines gently curved: middle node near the chord middle
        for (int c = 0; c < 3; c++)
        {
            // The right side still holds the random value, so it must be read before it is
            // replaced. With ends -0.4 and 0.8 and a random 0.5, the middle becomes 0.2 + 0.05 =
            // 0.25.
            a[3 + c] = 0.5 * (a[c] + a[6 + c]) + 0.1 * a[3 + c];
            b[3 + c] = 0.5 * (b[c] + b[6 + c]) + 0.1 * b[3 + c];
        }
        double ra, rac, rb, rbc, Pa[3], Pb[3];
        int status = 7;
        vis_LineLineClosest(3, a, 3, b, &ra, &rac, &rb, &rbc, Pa, Pb, &status);
        // Answers held at an end are left out of the comparison. The count after the loop keeps
        // the test from passing with hardly any trial compared.
        if (status != 0)
            continue;
        compared++;
        double best = 1e30;
        // 401 samples on each line cover -1 to 1 in steps of 0.005, both ends included.
        for (int i = 0; i <= 400; i++)
            for (int j = 0; j <= 400; j++)
            {
                double Na[3], Nb[3], X[3], Y[3];
                vis_LineShapeFunc(1, 3, Na, nullptr, -1 + i / 200.0);
                vis_LineShapeFunc(1, 3, Nb, nullptr, -1 + j / 200.0);
                for (int c = 0; c < 3; c++)
                {
                    X[c] = Na[0] * a[c] + Na[1] * a[3 + c] + Na[2] * a[6 + c];
                    Y[c] = Nb[0] * b[c] + Nb[1] * b[3 + c] + Nb[2] * b[6 + c];
                }
                best = std::min(best, dist(X, Y));
            }
        // A sampled pair can't be closer than the true minimum, so the answer may exceed the best
        // sample by rounding alone. The looser lower bound leaves room for the grid missing the
        // exact spot.
        EXPECT_LE(dist(Pa, Pb), best + 1e-9);
        EXPECT_GE(dist(Pa, Pb), best - 1e-3);
    }
    EXPECT_GT(compared, 3);
}

// A line piercing a flat square meets it; moved past an edge, the answer is
// the closest approach of that edge and the line.
TEST(KitElemClosest, SurfLine)
{
    // The corners sit at x, y = -1 and 1, so the natural coordinates equal x and y. The line
    // crosses z = 0 halfway, at (0.3, 0.2, 0), where its own parameter, running from -1 to 1, is
    // 0.
    const double quad[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const double pierce[6] = {0.2, 0.3, -1, 0.4, 0.1, 1};
    double rs[2], rsb[2], t, tb, Ps[3], Pl[3];
    int status = 7;
    vis_SurfLineClosest(SYS_SHAPE_QUADRILATERAL, 2, 0, 4, quad, 2, pierce, rs, rsb, &t, &tb, Ps, Pl, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(Ps[0], 0.3, 1e-9);
    EXPECT_NEAR(Ps[1], 0.2, 1e-9);
    EXPECT_NEAR(Ps[2], 0.0, 1e-9);
    EXPECT_NEAR(dist(Ps, Pl), 0.0, 1e-9);
    EXPECT_NEAR(rs[0], 0.3, 1e-9);
    EXPECT_NEAR(t, 0.0, 1e-9);

    // past the edge x = 1, skew to it
    const double past[6] = {2, 0, -1, 2, 0.5, 1};
    status = 7;
    vis_SurfLineClosest(SYS_SHAPE_QUADRILATERAL, 2, 0, 4, quad, 2, past, rs, rsb, &t, &tb, Ps, Pl, &status);
    EXPECT_EQ(status, -1);
    // At its middle the line is at (2, 0.25, 0). The step from there to (1, 0.25, 0) is at right
    // angles to both the edge and the line, which makes it the shortest.
    EXPECT_NEAR(Ps[0], 1.0, 1e-9);
    EXPECT_NEAR(Ps[1], 0.25, 1e-9);
    EXPECT_NEAR(Ps[2], 0.0, 1e-9);
    EXPECT_NEAR(Pl[0], 2.0, 1e-9);
    EXPECT_NEAR(Pl[1], 0.25, 1e-9);
    EXPECT_NEAR(Pl[2], 0.0, 1e-9);

    // float twin, and nl 0 read as a two-node line
    std::vector<float> qf(quad, quad + 12), lf(pierce, pierce + 6);
    float rsf[2], rsbf[2], tf, tbf, Psf[3], Plf[3];
    status = 7;
    vis_SurfLineClosestf(SYS_SHAPE_QUADRILATERAL, 2, 0, 4, qf.data(), 0, lf.data(), rsf, rsbf, &tf, &tbf, Psf,
                         Plf, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(Psf[0], 0.3f, 1e-5);
    EXPECT_NEAR(Psf[1], 0.2f, 1e-5);

    // triangle pierced, then missed past its hypotenuse
    const double tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double in[6] = {0.2, 0.2, -1, 0.2, 0.2, 1};
    status = 7;
    vis_SurfLineClosest(SYS_SHAPE_TRIANGLE, 2, 0, 3, tri, 2, in, rs, rsb, &t, &tb, Ps, Pl, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(rs[0], 0.2, 1e-9);
    EXPECT_NEAR(rs[1], 0.2, 1e-9);
    const double out[6] = {0.8, 0.8, -1, 0.8, 0.8, 1};
    status = 7;
    vis_SurfLineClosest(SYS_SHAPE_TRIANGLE, 2, 0, 3, tri, 2, out, rs, rsb, &t, &tb, Ps, Pl, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(Ps[0], 0.5, 1e-7);
    EXPECT_NEAR(Ps[1], 0.5, 1e-7);
    // From (0.8, 0.8) the nearest point of the hypotenuse is (0.5, 0.5), so the squared distance
    // is 0.09 + 0.09 = 0.18.
    EXPECT_NEAR(dist(Ps, Pl), std::sqrt(0.18), 1e-7);
    // the natural coordinates stay those of the converged interior answer
    EXPECT_NEAR(rs[0], 0.8, 1e-9);
}
} // namespace test_elem_closest
