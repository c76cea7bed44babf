/*
 * Tests inverse maps and projections for low-order lines, surfaces and solids, along with a
 * nearest-point search. Most tests are round trips: shape functions or corner weights turn a known
 * natural point into a point in space, sometimes moved off along a normal, and the call must bring
 * the parameters back. Others feed in collapsed shapes and check the status and, where given, the
 * directions still spanned. Solids go through makeSolid and solidForward; the line, triangle and
 * quadrilateral tests set up their own nodes.
 */
#include "vis_invmap.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace test_elem_inverse_linear
{
/* Linear solid of n nodes: natural node points, slightly sheared. */
struct Solid
{
    // n picks the shape and says how many of the 8 rows are in use; makeSolid leaves the rest
    // zero.
    int n, shape;
    float nat[8][3];
    float x[8][3];
};

// Meant for 4, 5, 6 or 8 nodes: any other count falls through to the hexahedron, whose shape would
// then disagree with n.
Solid makeSolid(int n)
{
    Solid s{};
    s.n = n;
    s.shape = n == 4 ? SYS_SHAPE_TETRAHEDRON
              : n == 5 ? SYS_SHAPE_PYRAMID
              : n == 6 ? SYS_SHAPE_PENTAHEDRON
                       : SYS_SHAPE_HEXAHEDRON;
    vis_ElemNatCoordsf(s.shape, 2, 0, 0, s.nat);
    for (int i = 0; i < n; i++)
    {
        const float* q = s.nat[i];
        // An affine map, which linear shape functions reproduce: natural point (1, 1, 1) goes to
        // (3.2, 1.4, 1.4). For an affine map one Newton step is enough, which is why the
        // hexahedron gets a moved corner below to make the solver iterate.
        s.x[i][0] = 2 * q[0] + 0.2f * q[1] + 1;
        s.x[i][1] = 1.5f * q[1] - 0.1f * q[2];
        s.x[i][2] = q[2] + 0.1f * q[0] + 0.3f;
    }
    // a corner moved: the map is no longer affine
    if (n == 8)
        s.x[6][0] += 0.2f;
    return s;
}

void solidForward(const Solid& s, const float* xi, float* X)
{
    float N[8] = {0};
    vis_ElemShapeFuncLinear3Df(1, s.n, xi, N, nullptr);
    for (int c = 0; c < 3; c++)
    {
        X[c] = 0;
        for (int i = 0; i < s.n; i++)
            X[c] += N[i] * s.x[i][c];
    }
}

// Random points inside each linear solid come back to their natural point.
TEST(KitElemInverseLinear, SolidRoundTrip)
{
    std::mt19937 rng(131);
    std::uniform_real_distribution<float> u(0.1f, 1.0f);
    for (int n : {4, 5, 6, 8})
    {
        SCOPED_TRACE(n);
        const Solid s = makeSolid(n);
        const int corners = n;
        for (int trial = 0; trial < 30; trial++)
        {
            // Weights from 0.1 to 1, divided by their sum, put xi strictly inside. For a
            // hexahedron the smallest share is about 0.1 / 7.1 = 0.014.
            float w[8], sum = 0, xi[3] = {0, 0, 0}, X[3];
            for (int k = 0; k < corners; k++)
                sum += (w[k] = u(rng));
            for (int k = 0; k < corners; k++)
                for (int c = 0; c < 3; c++)
                    xi[c] += w[k] / sum * s.nat[k][c];
            solidForward(s, xi, X);
            // The 9s lie outside the natural range, so an untouched rst cannot pass for an answer.
            float rst[3] = {9, 9, 9}, rstc[3], dirs[2][3];
            int ndir = 7, status = 7;
            vis_SolidLinearInvMapf(n, s.x, X, rst, rstc, &ndir, dirs, &status);
            ASSERT_EQ(status, 0);
            // A regular solution reports no spanned directions, so dirs has nothing to read.
            EXPECT_EQ(ndir, 0);
            for (int c = 0; c < 3; c++)
            {
                EXPECT_NEAR(rst[c], xi[c], 1e-4);
                EXPECT_EQ(rstc[c], rst[c]);
            }
        }
    }
}

// Outside points clamp; the pyramid's lower half is inside.
TEST(KitElemInverseLinear, SolidOutsideAndPyramidLowerHalf)
{
    const Solid hex = makeSolid(8);
    // Only r = 1.4 is out of range, so clamping must move that coordinate to 1 and keep s = -0.5.
    const float out[3] = {1.4f, -0.5f, 0.2f};
    float X[3], rst[3], rstc[3], dirs[2][3];
    int ndir, status = 7;
    solidForward(hex, out, X);
    vis_SolidLinearInvMapf(8, hex.x, X, rst, rstc, &ndir, dirs, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(rst[0], 1.4f, 1e-4);
    EXPECT_NEAR(rstc[0], 1.0f, 2e-5);
    EXPECT_NEAR(rstc[1], -0.5f, 1e-4);

    const Solid pyr = makeSolid(5);
    const float low[3] = {0.2f, -0.3f, -0.8f};
    solidForward(pyr, low, X);
    status = 7;
    vis_SolidLinearInvMapf(5, pyr.x, X, rst, rstc, &ndir, dirs, &status);
    EXPECT_EQ(status, 0);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(rstc[c], low[c], 1e-4);
}

// A hexahedron flattened to a square, or to a segment, reports the
// directions it still spans; a count with no linear solid has no answer.
TEST(KitElemInverseLinear, SolidDegenerate)
{
    Solid flat = makeSolid(8);
    for (int i = 0; i < 8; i++)
    {
        // Nodes that differ only in t now fall together, so the t direction has length zero while
        // r and s still run along x and y.
        flat.x[i][0] = flat.nat[i][0];
        flat.x[i][1] = flat.nat[i][1];
        flat.x[i][2] = 0;
    }
    const float p[3] = {0.1f, 0.2f, 0.0f};
    float rst[3], rstc[3], dirs[2][3] = {{0}};
    int ndir = 7, status = 7;
    vis_SolidLinearInvMapf(8, flat.x, p, rst, rstc, &ndir, dirs, &status);
    // The query lies in the flattened square, so status 3 speaks of the element and not of the
    // point. ndir then tells how many rows of dirs are filled, each a vector of length one.
    EXPECT_EQ(status, 3);
    ASSERT_EQ(ndir, 2);
    EXPECT_NEAR(dirs[0][0], 1.0f, 1e-6);
    EXPECT_NEAR(dirs[1][1], 1.0f, 1e-6);

    Solid line = flat;
    for (int i = 0; i < 8; i++)
        line.x[i][1] = 0;
    status = ndir = 7;
    vis_SolidLinearInvMapf(8, line.x, p, rst, rstc, &ndir, dirs, &status);
    EXPECT_EQ(status, 3);
    ASSERT_EQ(ndir, 1);
    EXPECT_NEAR(dirs[0][0], 1.0f, 1e-6);

    status = ndir = 7;
    // The nodes are still the collapsed ones, yet the status is 1 and not 3: an unsupported count
    // is reported as such whatever the nodes look like.
    vis_SolidLinearInvMapf(7, line.x, p, rst, rstc, &ndir, dirs, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ndir, 0);
}

// Triangles take r and s from 0 with r + s up to 1, quadrilaterals take both from -1 to 1, so each
// trial draws its two points differently. After the round trips come a point outside and two
// collapsed triangles, whose status tells parallel edges (2) from a vanished edge (3).
TEST(KitElemInverseLinear, PlaneRoundTripAndDegenerate)
{
    const float tri[3][2] = {{0, 0}, {2, 0.2f}, {0.3f, 1.5f}};
    const float quad[4][2] = {{0, 0}, {2, 0}, {2.4f, 1.8f}, {-0.2f, 1.5f}};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.05f, 0.95f);
    for (int trial = 0; trial < 30; trial++)
    {
        float r = u(rng), s = u(rng);
        // Halving brings a pair back from beyond the hypotenuse: (0.9, 0.8) becomes (0.45, 0.4).
        // Neither value exceeds 0.95, so the halved sum cannot either.
        if (r + s > 0.95f)
        {
            r *= 0.5f;
            s *= 0.5f;
        }
        float p[2];
        // The triangle's shape functions are written out as 1 - r - s, r and s, so this half does
        // not lean on the library's forward map.
        for (int c = 0; c < 2; c++)
            p[c] = (1 - r - s) * tri[0][c] + r * tri[1][c] + s * tri[2][c];
        float rs[2], rsc[2], dirs[1][2];
        int ndir = 7, status = 7;
        vis_PlaneLinearInvMapf(3, tri, p, rs, rsc, &ndir, dirs, &status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(rs[0], r, 1e-4);
        EXPECT_NEAR(rs[1], s, 1e-4);

        // Stretches the draw from 0.05 to 0.95 into -0.9 to 0.9, the quadrilateral's range less a
        // margin.
        const float a = 2 * u(rng) - 1, b = 2 * u(rng) - 1;
        float N[4];
        const float ab[2] = {a, b};
        vis_ElemShapeFuncLinear2Df(1, 4, ab, N, nullptr);
        for (int c = 0; c < 2; c++)
            p[c] = N[0] * quad[0][c] + N[1] * quad[1][c] + N[2] * quad[2][c] + N[3] * quad[3][c];
        status = 7;
        vis_PlaneLinearInvMapf(4, quad, p, rs, rsc, &ndir, dirs, &status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(rs[0], a, 1e-4);
        EXPECT_NEAR(rs[1], b, 1e-4);
    }
    // outside the quadrilateral
    const float far[2] = {1, -1};
    float rs[2], rsc[2], dirs[1][2];
    int ndir, status = 7;
    vis_PlaneLinearInvMapf(4, quad, far, rs, rsc, &ndir, dirs, &status);
    EXPECT_EQ(status, -1);
    // The lower edge is s = -1 and the point lies below it. The quadrilateral is not a
    // parallelogram, so s is no round number (about -2.2) and only its side is checked.
    EXPECT_LT(rs[1], -1.0f);
    EXPECT_NEAR(rsc[1], -1.0f, 2e-5);

    // collinear corners: two dependent directions
    const float seg[3][2] = {{0, 0}, {1, 0}, {2, 0}};
    // Seen from the first corner the edges are (1, 0) and (2, 0). Neither is zero, but they are
    // parallel and enclose no area; this case reports no direction.
    status = ndir = 7;
    vis_PlaneLinearInvMapf(3, seg, far, rs, rsc, &ndir, dirs, &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ndir, 0);
    // a corner on another: one direction left
    const float two[3][2] = {{0, 0}, {1, 0}, {0, 0}};
    // Here the second edge is zero and the first is (1, 0), which is the direction handed back.
    status = ndir = 7;
    vis_PlaneLinearInvMapf(3, two, far, rs, rsc, &ndir, dirs, &status);
    EXPECT_EQ(status, 3);
    ASSERT_EQ(ndir, 1);
    EXPECT_NEAR(dirs[0][0], 1.0f, 1e-6);
}

// Covers the two-node projection and the three-node one, which must find the foot on a curve.
// vis_LineLinearProject does not clamp: for a point past the end at x = 2 it gives r = 2 and the
// foot (3, 0, 0) with flag 0, so a caller that needs the segment has to limit r itself.
TEST(KitElemInverseLinear, LineProjections)
{
    const double x2[2][3] = {{0, 0, 0}, {2, 0, 0}};
    const double p[3] = {3, 1, 0};
    double r, foot[3];
    int flag = 7;
    vis_LineLinearProject(x2, p, &r, foot, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(r, 2.0, 1e-12);
    EXPECT_NEAR(foot[0], 3.0, 1e-12);
    EXPECT_NEAR(foot[1], 0.0, 1e-12);

    const double zero[2][3] = {{1, 2, 3}, {1, 2, 3}};
    // With both ends equal there is no direction to project on, so r is 0 and the foot is the
    // common point.
    vis_LineLinearProject(zero, p, &r, foot, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(foot[1], 2.0);

    // a curved three-node line (end, middle, end): points moved off it along
    // its normal come back to their parameter
    const double x3[3][3] = {{-1, 0, 0}, {0, 0.4, 0}, {1, 0, 0.2}};
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-0.9, 0.9);
    for (int trial = 0; trial < 20; trial++)
    {
        const double r0 = u(rng);
        double N[3], dN[3], X[3], T[3];
        // N must follow the node order of x3, with the middle node second, or the sums below would
        // leave the curve.
        vis_LineShapeFuncOrder(0, 3, N, dN, r0);
        for (int c = 0; c < 3; c++)
        {
            X[c] = N[0] * x3[0][c] + N[1] * x3[1][c] + N[2] * x3[2][c];
            T[c] = dN[0] * x3[0][c] + dN[1] * x3[1][c] + dN[2] * x3[2][c];
        }
        // (-T[1], T[0], 0) is at right angles to T, so X stays the foot. The step is small against
        // the curve's bend, which keeps that foot the nearest one.
        const double q[3] = {X[0] - 0.05 * T[1], X[1] + 0.05 * T[0], X[2]};
        flag = 7;
        vis_LineQuadProject(x3, q, &r, foot, &flag);
        ASSERT_EQ(flag, 0);
        EXPECT_NEAR(r, r0, 1e-7);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(foot[c], X[c], 1e-7);
    }
}

// Flat triangles and tetrahedra have affine maps, so the limits can be as tight as 1e-12. The
// natural coordinates are the weights of the corners after the first, which gets the rest: for the
// tetrahedron 1 - 0.2 - 0.3 - 0.1 = 0.4.
TEST(KitElemInverseLinear, TriangleAndTetrahedron)
{
    const double tri[3][3] = {{1, 0, 0}, {3, 0.5, 0.2}, {1.2, 2, -0.3}};
    const double r = 0.3, s = 0.45;
    double X[3], n[3];
    for (int c = 0; c < 3; c++)
        X[c] = (1 - r - s) * tri[0][c] + r * tri[1][c] + s * tri[2][c];
    // These are tri[1] - tri[0] and tri[2] - tri[0] written out. Change them along with tri, or p
    // is no longer lifted at right angles.
    const double e1[3] = {2, 0.5, 0.2}, e2[3] = {0.2, 2, -0.3};
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
    // n is not scaled to length one but is about 4 long, so h = -2 puts the point some 8 units off
    // the plane. The foot must not depend on that.
    for (double h : {0.0, 0.7, -2.0})
    {
        const double p[3] = {X[0] + h * n[0], X[1] + h * n[1], X[2] + h * n[2]};
        double rs[2], foot[3];
        int flag = 7;
        vis_TriLinearProject(tri, p, rs, foot, &flag);
        EXPECT_EQ(flag, 0);
        EXPECT_NEAR(rs[0], r, 1e-12);
        EXPECT_NEAR(rs[1], s, 1e-12);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(foot[c], X[c], 1e-12);
    }
    const double tri2[3][2] = {{1, 0}, {3, 0.5}, {1.2, 2}};
    const double p2[2] = {(1 - r - s) * 1 + r * 3 + s * 1.2, r * 0.5 + s * 2};
    double rs[2];
    int flag = 7;
    vis_TriLinearInvMapPlane(tri2, p2, rs, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(rs[0], r, 1e-12);
    EXPECT_NEAR(rs[1], s, 1e-12);
    // The edges (1, 1) and (2, 2) are parallel: the determinant is 1 * 2 - 1 * 2 = 0.
    const double line2[3][2] = {{0, 0}, {1, 1}, {2, 2}};
    vis_TriLinearInvMapPlane(line2, p2, rs, &flag);
    EXPECT_EQ(flag, 1);

    const double tet[4][3] = {{0, 0, 0}, {2, 0.1, 0}, {0.2, 1.5, 0.1}, {0.1, 0.3, 1.2}};
    const double w[3] = {0.2, 0.3, 0.1};
    double p[3], rst[3];
    for (int c = 0; c < 3; c++)
        p[c] = (1 - w[0] - w[1] - w[2]) * tet[0][c] + w[0] * tet[1][c] + w[1] * tet[2][c] + w[2] * tet[3][c];
    flag = 7;
    vis_TetLinearInvMap(tet, p, rst, &flag);
    EXPECT_EQ(flag, 0);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(rst[c], w[c], 1e-12);
    // The four corners share z = 0, so the volume is zero. flag still holds 0 from the good call,
    // so the 1 must be newly written.
    const double flatTet[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    vis_TetLinearInvMap(flatTet, p, rst, &flag);
    EXPECT_EQ(flag, 1);
}

// Curved 6-node triangles and warped quadrilaterals: points lifted along
// the normal project back to their natural point.
TEST(KitElemInverseLinear, QuadraticTriangleAndBilinearQuad)
{
    double tri6[6][3];
    double nat[6][3];
    vis_ElemNatCoords(SYS_SHAPE_TRIANGLE, 3, 0, 0, nat);
    for (int i = 0; i < 6; i++)
    {
        // The terms are at most quadratic, so the six-node triangle reproduces this curved surface
        // rather than approximating it.
        tri6[i][0] = 2 * nat[i][0] + 0.1 * nat[i][1] * nat[i][1];
        tri6[i][1] = 1.5 * nat[i][1];
        tri6[i][2] = 0.3 * nat[i][0] * nat[i][1];
    }
    const double quad[4][3] = {{0, 0, 0}, {2, 0, 0.3}, {2.2, 1.6, 0}, {-0.1, 1.5, 0.2}};
    std::mt19937 rng(6);
    std::uniform_real_distribution<double> u(0.05, 0.9);
    for (int trial = 0; trial < 20; trial++)
    {
        double xi[2] = {u(rng), u(rng)};
        if (xi[0] + xi[1] > 0.95)
        {
            xi[0] *= 0.5;
            xi[1] *= 0.5;
        }
        // Form 0 is the six-node triangle and form 1 the four-node quadrilateral; both use the
        // same draw.
        for (int form = 0; form < 2; form++)
        {
            const int nn = form ? 4 : 6;
            const double(*x)[3] = form ? quad : tri6;
            double q[2] = {xi[0], xi[1]};
            if (form)
            {
                // From the triangle's range to the quadrilateral's: 0.05 becomes -0.9.
                q[0] = 2 * xi[0] - 1;
                q[1] = 2 * xi[1] - 1;
            }
            // Sized for the six-node triangle; the quadrilateral fills only four rows. R and S
            // gather the tangents that give the normal.
            double N[6], dN[6][2], X[3] = {0, 0, 0}, R[3] = {0, 0, 0}, S[3] = {0, 0, 0};
            if (form)
                vis_QuadSerendipShapeFunc(0, 2, q, N, &dN[0][0]);
            else
                vis_TriSerendipShapeFunc(0, 3, q, N, &dN[0][0]);
            for (int i = 0; i < nn; i++)
                for (int c = 0; c < 3; c++)
                {
                    X[c] += N[i] * x[i][c];
                    R[c] += dN[i][0] * x[i][c];
                    S[c] += dN[i][1] * x[i][c];
                }
            const double nrm[3] = {R[1] * S[2] - R[2] * S[1], R[2] * S[0] - R[0] * S[2],
                                   R[0] * S[1] - R[1] * S[0]};
            // nrm keeps the length of R x S, so the lift is 0.02 times that and the point stays
            // close to the surface.
            const double p[3] = {X[0] + 0.02 * nrm[0], X[1] + 0.02 * nrm[1], X[2] + 0.02 * nrm[2]};
            double rs[2], foot[3];
            int flag = 7;
            if (form)
                vis_QuadBilinearProject(quad, p, rs, foot, &flag);
            else
                vis_TriQuadProject(tri6, p, rs, foot, &flag);
            ASSERT_EQ(flag, 0) << form;
            EXPECT_NEAR(rs[0], q[0], 1e-6) << form;
            EXPECT_NEAR(rs[1], q[1], 1e-6) << form;
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(foot[c], X[c], 1e-6) << form;
        }
    }
}

// Four points one unit apart on the x axis make the expected results easy to follow. The index
// counts from 1, hence the index - 1 in the comparisons. A miss must leave index, nearest and
// offset at their preset -5.
TEST(KitElemInverseLinear, NearestPoint)
{
    const float pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case
    {
        float p[3], radius;
        int found, index;
    };
    // In the last case the nearest points are sqrt(0.25 + 9), about 3.04, away, well past the
    // radius of 1.
    const Case cases[] = {
        {{-0.1f, 0, 0}, 1, 1, 1},   // the first point
        {{3.2f, 0, 0}, 1, 1, 4},    // the last point
        {{1.5f, 0, 0}, 1, 1, 2},    // a tie keeps the first
        {{1.5f, 0, 0}, 0.5f, 1, 2}, // at the radius counts
        {{1.5f, 3, 0}, 1, 0, -5},   // none within the radius
    };
    for (const Case& c : cases)
    {
        int index = -5, found = 7;
        float nearest[3] = {-5, -5, -5}, offset[3] = {-5, -5, -5};
        vut_nearestPointf(4, pts, c.p, &index, nearest, offset, c.radius, &found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(index, c.index);
        if (c.found)
        {
            for (int k = 0; k < 3; k++)
            {
                EXPECT_EQ(nearest[k], pts[c.index - 1][k]);
                // The offset runs from the found point to the query: for x = 1.5 and point 2 it is
                // 0.5, and for x = -0.1 and point 1 it is negative.
                EXPECT_EQ(offset[k], c.p[k] - pts[c.index - 1][k]);
            }
        }
        else
        {
            EXPECT_EQ(nearest[0], -5.0f);
            EXPECT_EQ(offset[0], -5.0f);
        }
    }
}
} // namespace test_elem_inverse_linear
