// Tangents, normals, Jacobians and inverses: degenerate inputs, fallbacks,
// inverses against the matrices they invert, and an affine sweep over the
// element forms (nodes at x = A xi + b give the constant Jacobian A^T).
#include "shapefunc_test_util.h"
#include "vis_jacinv.h"
#include "vis_jacobian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_jacobian
{

namespace test_elem_jacobian
{

namespace
{
using elemtest::Topo;

TEST(KitElemJacTangent, LineTangentCases)
{
    const double line[2][3] = {{0, 0, 0}, {2, 0, 0}};
    const double same[2][3] = {{1, 1, 1}, {1, 1, 1}};
    double t[3];
    // Both ends and a point between: on a straight two-node line the tangent does not depend on x,
    // and the length 2 must be divided out.
    for (double x : {-1.0, 0.3, 1.0})
    {
        vis_LineTangent(2, line, t, x);
        EXPECT_EQ(t[0], 1.0);
        EXPECT_EQ(t[1], 0.0);
        vis_LineTangent(0, line, t, x); // 0 reads two nodes
        EXPECT_EQ(t[0], 1.0);
    }
    // Coincident nodes have no direction; the result is the zero vector, not a division by zero.
    vis_LineTangent(2, same, t, 0.0);
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[2], 0.0);
    // A 3-4-5 direction, so the unit tangent is (0, 3/5, 4/5).
    float lf[2][3] = {{0, 0, 0}, {0, 3, 4}}, tf[3];
    vis_LineTangentf(0, lf, tf, 0.5f);
    EXPECT_FLOAT_EQ(tf[1], 0.6f);
    EXPECT_FLOAT_EQ(tf[2], 0.8f);
    // More nodes than the scratch holds: zero, nothing read past it.
    const double five[5][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // The preset 9 shows that the zero is written. A computed tangent along these nodes would be 1
    // in x, so 0 cannot be mistaken for a real answer.
    t[0] = 9;
    vis_LineTangent(5, five, t, 0.0);
    EXPECT_EQ(t[0], 0.0);
    double p[3] = {9, 9, 9};
    vis_LinePoint(5, five, p, 0.0);
    EXPECT_EQ(p[0], 0.0);
    // Count 0 means two nodes here too. At 0.5 the weights are 0.25 and 0.75, so x = 0.75 * 2 =
    // 1.5.
    vis_LinePoint(0, line, p, 0.5);
    EXPECT_DOUBLE_EQ(p[0], 1.5);
}

// Pins which perpendicular is picked, since infinitely many would do; the normal fallback for
// collinear elements relies on the same choice of sign.
TEST(KitElemJacTangent, PerpendicularTable)
{
    // b only matters when a is zero. In the first row (0, -1, 0) is perpendicular to a but not to
    // b; the third row takes its direction from b, and two zero inputs give the x axis.
    struct Case
    {
        double a[3], b[3], out[3];
    } cases[] = {
        {{0, 0, 5}, {1, 2, 3}, {0, -1, 0}},
        {{2, 0, 0}, {0, 0, 0}, {0, 0, -1}},
        {{0, 0, 0}, {0, 3, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        double o[3];
        vut_perpVector(c.a, c.b, o);
        const float af[3] = {(float)c.a[0], (float)c.a[1], (float)c.a[2]};
        const float bf[3] = {(float)c.b[0], (float)c.b[1], (float)c.b[2]};
        // The float form takes float inputs but writes double, and must match the table exactly as
        // well.
        double of[3];
        vut_perpVectorf(af, bf, of);
        for (int k = 0; k < 3; k++)
        {
            EXPECT_EQ(o[k], c.out[k]) << k;
            EXPECT_EQ(of[k], c.out[k]) << k;
        }
    }
    // Always perpendicular to its input, never zero.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 50; i++)
    {
        const double a[3] = {u(rng), u(rng), u(rng)}, z[3] = {0, 0, 0};
        double o[3];
        vut_perpVector(a, z, o);
        EXPECT_NEAR(o[0] * a[0] + o[1] * a[1] + o[2] * a[2], 0.0, 1e-12);
        // Just a lower bound on the length is required here, so callers should not read unit
        // length out of this check.
        EXPECT_GT(std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]), 0.43);
    }
}

TEST(KitElemJacNormal, DegeneracyTable)
{
    // Last two corners coincide: the cross product vanishes on that edge.
    const double collapsed[4][3] = {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, 1, 0}};
    const float collapsedf[4][3] = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, 1, 0}};
    // The first three points lie on s = 1, the edge shrunk to a point, where the tangent along r
    // is zero. The last one is the element centre, where no fallback is needed.
    const double nats[][2] = {{1, 1}, {-1, 1}, {0.2, 1}, {0, 0}};
    for (const auto& nat : nats)
    {
        double n[3];
        vis_ElemNormal(3, 2, 0, collapsed, nat, n);
        EXPECT_EQ(n[0], 0.0);
        EXPECT_EQ(n[1], 0.0);
        EXPECT_EQ(n[2], 1.0) << nat[0] << " " << nat[1];
        const float natf[2] = {(float)nat[0], (float)nat[1]};
        float nf[3];
        vis_ElemNormalf(3, 2, 0, collapsedf, natf, nf);
        EXPECT_EQ(nf[2], 1.0f);
    }
    // Collinear triangle: the perpendicular fallback on the first edge.
    const double collinear[3][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const double mid[2] = {0.3, 0.3};
    double n[3];
    // The first edge points along +x, and the perpendicular chosen for (2, 0, 0) in the table
    // above is (0, 0, -1): that is where the minus sign comes from, not from any winding.
    vis_ElemNormal(2, 2, 0, collinear, mid, n);
    EXPECT_EQ(n[0], 0.0);
    EXPECT_EQ(n[1], 0.0);
    EXPECT_EQ(n[2], -1.0);
    double nn[3][3];
    vis_ElemNodeNormals(2, 0, 0, collinear, nn);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(nn[k][2], -1.0);
    // Flat elements in z = 0 give exactly (0, 0, +-1) after cleaning, also
    // where rounding leaves crumbs in x and y.
    const double flat[4][3] = {{0.1, 0.7, 0}, {1.3, 0.1, 0}, {1.9, 1.7, 0}, {0.3, 1.1, 0}};
    // The same four corners walked the other way round, so the normals must flip to -z.
    const double rev[4][3] = {{0.1, 0.7, 0}, {0.3, 1.1, 0}, {1.9, 1.7, 0}, {1.3, 0.1, 0}};
    for (int maxi : {0, 2}) // corner diagonals, and the natural-point path
    {
        double fn[4][3], rn[4][3];
        vis_ElemNodeNormals(3, maxi, 0, flat, fn);
        vis_ElemNodeNormals(3, maxi, 0, rev, rn);
        for (int k = 0; k < 4; k++)
        {
            // Exact comparison on purpose: a tolerance would let the rounding crumbs through that
            // the cleaning has to remove.
            EXPECT_EQ(fn[k][0], 0.0);
            EXPECT_EQ(fn[k][1], 0.0);
            EXPECT_EQ(fn[k][2], 1.0);
            EXPECT_EQ(rn[k][2], -1.0);
        }
    }
}

// Elements with more nodes than the shape-function scratch give zeros and
// read nothing past it.
TEST(KitElemJacNormal, PastTheScratchGivesZero)
{
    // A 5 x 5 x 5 lattice with x running fastest, then y, then z. Its first 25 nodes are the plane
    // z = 0 and double as the surface element.
    std::vector<double> grid(3 * 125);
    for (int k = 0; k < 125; k++)
        grid[3 * k] = k % 5, grid[3 * k + 1] = (k / 5) % 5, grid[3 * k + 2] = k / 25;
    const auto* X = (const double(*)[3])grid.data();
    std::vector<float> gf(grid.begin(), grid.end());
    const double rs[3] = {0.1, 0.2, 0.3};
    const float rsf[2] = {0.1f, 0.2f};
    // With these presets an unwritten output shows up as 9. A computed result would show too: the
    // surface normal would be (0, 0, 1) and the solid's point (2.2, 2.4, 2.6).
    double n[3] = {9, 9, 9}, p[3] = {9, 9, 9}, q[3] = {9, 9, 9};
    float nf[3] = {9, 9, 9};
    vis_ElemNormal(3, 5, 5, X, rs, n);
    vis_ElemNormalf(3, 5, 5, (const float(*)[3])gf.data(), rsf, nf);
    vis_ElemPoint2D(3, 5, 5, X, rs, p);
    vis_ElemPoint3D(7, 5, 5, 5, X, rs, q);
    for (int c = 0; c < 3; c++)
    {
        EXPECT_EQ(n[c], 0.0);
        EXPECT_EQ(nf[c], 0.0f);
        EXPECT_EQ(p[c], 0.0);
        EXPECT_EQ(q[c], 0.0);
    }
}

// A bilinear patch z = x y sampled on an n x n grid (n 3 and 5 take the
// shape-function and the sub-cell paths); every node normal is unit and close
// to the analytic normal (-y, -x, 1)/|.|.
TEST(KitElemJacNormal, NodeNormalsOfGridsFollowTheSurface)
{
    for (int n : {3, 5, 6})
    {
        std::vector<double> x(3 * n * n);
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
            {
                // The patch covers 0 to 0.2 in both directions, so it is only gently tilted and
                // the coarse bound for the larger grids is enough.
                double u = 0.2 * i / (n - 1), v = 0.2 * j / (n - 1);
                double* p = &x[3 * (j * n + i)];
                p[0] = u, p[1] = v, p[2] = u * v;
            }
        // -7 cannot be a component of a unit normal, so a node that is skipped fails the
        // comparison.
        std::vector<double> nrm(3 * n * n, -7);
        std::vector<float> xf(x.begin(), x.end()), nf(3 * n * n, -7);
        vis_ElemNodeNormals(3, n, n, (const double(*)[3])x.data(), (double(*)[3])nrm.data());
        vis_ElemNodeNormalsf(3, n, n, (const float(*)[3])xf.data(), (float(*)[3])nf.data());
        for (int k = 0; k < n * n; k++)
        {
            const double* p = &x[3 * k];
            double e[3] = {-p[1], -p[0], 1}, l = std::sqrt(e[0] * e[0] + e[1] * e[1] + 1);
            for (int c = 0; c < 3; c++)
            {
                // Three nodes per side carry quadratic shape functions, which reproduce x * y
                // exactly, hence 1e-12. Normals taken from sub-cells only approximate the surface,
                // hence 0.05.
                EXPECT_NEAR(nrm[3 * k + c], e[c] / l, n == 3 ? 1e-12 : 0.05) << n << " " << k;
                EXPECT_NEAR(nf[3 * k + c], nrm[3 * k + c], 1e-6);
            }
        }
    }
    // Triangle grid of 5 per edge on the plane z = 0: every node (0, 0, 1).
    const int m = 5, tot = m * (m + 1) / 2;
    std::vector<double> x;
    for (int j = 0; j < m; j++)
        for (int i = 0; i < m - j; i++)
            x.insert(x.end(), {double(i), double(j), 0.0});
    std::vector<double> nrm(3 * tot, -7);
    vis_ElemNodeNormals(2, m, m, (const double(*)[3])x.data(), (double(*)[3])nrm.data());
    for (int k = 0; k < tot; k++)
        EXPECT_EQ(nrm[3 * k + 2], 1.0) << k;
}

// Four-node faces, a solid skin's usual face, take their four normals side
// by side in float: each node keeps its own normal (warped faces differ
// node by node), a corner whose edges collapse falls back alone, and tiny
// components are cleared; the double routine, node by node, is the reference.
TEST(KitElemJacNormal, FourNodeFacesInFloatFollowTheDoubleNormalsNodeByNode)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // t % 4 selects the kind of face: 1 has a collapsed edge, 2 is flat, 0 and 3 stay warped, so
    // each special kind gets 100 faces.
    for (int t = 0; t < 400; t++)
    {
        double x[4][3];
        // A shift of at most 0.2 per coordinate cannot turn a corner of the unit square inside out
        // when seen along z. The special cases are applied after the draws, so every trial
        // consumes the same share of the random sequence.
        for (int j = 0; j < 4; j++)
        {
            x[j][0] = square[j][0] + jitter(gen);
            x[j][1] = square[j][1] + jitter(gen);
            x[j][2] = jitter(gen);
        }
        if (t % 4 == 1) // edge 1-2 collapsed: corners 1 and 2 fall back
            for (int c = 0; c < 3; c++)
                x[2][c] = x[1][c];
        if (t % 4 == 2) // flat in z = 0: exact axis normals
            for (int j = 0; j < 4; j++)
                x[j][2] = 0;
        // The float copy is taken after the collapse and flattening above, so both routines see
        // the same face.
        float xf[4][3], nf[4][3];
        double nd[4][3];
        for (int j = 0; j < 4; j++)
            for (int c = 0; c < 3; c++)
                xf[j][c] = (float)x[j][c], nf[j][c] = -7;
        vis_ElemNodeNormals(SYS_SHAPE_QUADRILATERAL, 2, 0, x, nd);
        vis_ElemNodeNormalsf(SYS_SHAPE_QUADRILATERAL, 2, 0, xf, nf);
        for (int k = 0; k < 4; k++)
        {
            for (int c = 0; c < 3; c++)
                // the collapsed corners look just inside, where float tangents
                // are short: a looser bound there
                EXPECT_NEAR(nf[k][c], nd[k][c], t % 4 == 1 ? 1e-3 : 2e-5)
                    << t << " node " << k << " comp " << c;
            if (t % 4 == 2)
            {
                EXPECT_EQ(nf[k][0], 0.0f) << t;
                EXPECT_EQ(nf[k][1], 0.0f) << t;
                // The sign needs no check here, because the comparison with the double normals has
                // already fixed it.
                EXPECT_EQ(std::fabs(nf[k][2]), 1.0f) << t;
            }
        }
    }
    // a corner tilted by less than the clean-up bound reads as the axis
    const float tilt[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-13f}, {0, 1, 0}};
    float n[4][3];
    vis_ElemNodeNormalsf(SYS_SHAPE_QUADRILATERAL, 2, 0, tilt, n);
    for (int k = 0; k < 4; k++)
    {
        EXPECT_EQ(n[k][0], 0.0f) << k;
        EXPECT_EQ(n[k][1], 0.0f) << k;
        EXPECT_EQ(n[k][2], 1.0f) << k;
    }
}

// The first argument selects the work: 0 for inverse and determinant, 1 for the determinant alone.
// Matrices are nine values row by row.
TEST(KitElemJacInverse, ThreeByThree)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double inv[9], det;
    vut_invMat3d(0, I, inv, &det);
    EXPECT_EQ(det, 1.0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(inv[i], I[i]);
    const double A[9] = {2, 1, 0.5, -1, 3, 2, 0.25, 4, -2};
    // Filled with 7 to prove that the inverse is left untouched, both when just the determinant is
    // asked for and when the matrix is singular.
    double keep[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    vut_invMat3d(1, A, keep, &det); // determinant only
    // Expansion along the first row: -28 - 1.5 - 2.375 = -31.875.
    EXPECT_NEAR(det, 2 * (-6 - 8) - 1 * (2 - 0.5) + 0.5 * (-4 - 0.75), 1e-12);
    EXPECT_EQ(keep[0], 7.0);
    // The first two rows are equal. With small integers the terms -3 + 12 - 9 cancel without
    // rounding, so the determinant can be compared with exact 0.
    const double sing[9] = {1, 2, 3, 1, 2, 3, 4, 5, 6};
    vut_invMat3d(0, sing, keep, &det);
    EXPECT_EQ(det, 0.0);
    EXPECT_EQ(keep[4], 7.0);
    float Af[9], invf[9], detf, keepf[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7}, singf[9];
    for (int i = 0; i < 9; i++)
        Af[i] = (float)A[i], singf[i] = (float)sing[i];
    vut_invMat3d(0, A, inv, &det);
    vut_invMat3f(0, Af, invf, &detf);
    EXPECT_NEAR(detf, det, 1e-5 * std::fabs(det));
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
        {
            // Multiplies inverse by matrix and expects the identity; this catches a transposed
            // inverse, which comparing determinants would not.
            double s = 0;
            for (int k = 0; k < 3; k++)
                s += inv[3 * r + k] * A[3 * k + c];
            EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-14);
            EXPECT_NEAR(invf[3 * r + c], inv[3 * r + c], 1e-6);
        }
    vut_invMat3f(0, singf, keepf, &detf);
    EXPECT_EQ(detf, 0.0f);
    EXPECT_EQ(keepf[0], 7.0f);
}

// Extends the same contract to the 2 x 2 inverse and to the pseudo-inverses of surface (2 x 3) and
// line (1 x 3) Jacobians: flag 1 gives the measure alone, and a measure of 0 leaves the inverse
// untouched.
TEST(KitElemJacInverse, TwoByTwoAndPseudoInverses)
{
    double inv[4] = {7, 7, 7, 7}, det;
    // S has proportional rows, 1 * 4 - 2 * 2 = 0; A has the determinant 3 * 5 - 1 * (-2) = 17.
    const double I[4] = {1, 0, 0, 1}, S[4] = {1, 2, 2, 4}, A[4] = {3, 1, -2, 5};
    vut_invMat2d(0, S, inv, &det);
    EXPECT_EQ(det, 0.0);
    EXPECT_EQ(inv[0], 7.0);
    vut_invMat2d(1, A, inv, &det);
    EXPECT_EQ(det, 17.0);
    EXPECT_EQ(inv[0], 7.0);
    vut_invMat2d(0, I, inv, &det);
    EXPECT_EQ(inv[0], 1.0);
    EXPECT_EQ(inv[1], 0.0);
    vut_invMat2d(0, A, inv, &det);
    float Af[4] = {3, 1, -2, 5}, invf[4], detf;
    vut_invMat2f(0, Af, invf, &detf);
    EXPECT_EQ(detf, 17.0f);
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 2; c++)
        {
            // r == c serves as the number 1 on the diagonal and 0 elsewhere.
            EXPECT_NEAR(inv[2 * r] * A[c] + inv[2 * r + 1] * A[2 + c], r == c, 1e-15);
            EXPECT_NEAR(invf[2 * r + c], inv[2 * r + c], 1e-7);
        }

    // Two tangents as rows, 2 long along x and 3 long along y. The measure is the area they span,
    // 6, and the result is three rows of two with 1/2 and 1/3 on its diagonal.
    const double J[6] = {2, 0, 0, 0, 3, 0};
    double G[6], area;
    vut_invMat23d(0, J, G, &area);
    EXPECT_EQ(area, 6.0);
    const double expect[6] = {0.5, 0, 0, 1.0 / 3.0, 0, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(G[i], expect[i], 1e-15);
    // The second tangent is twice the first, so they span no area and keep must hold its 7s.
    const double par[6] = {1, 2, 3, 2, 4, 6};
    double keep[6] = {7, 7, 7, 7, 7, 7};
    vut_invMat23d(0, par, keep, &area);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(keep[0], 7.0);
    // A skew surface Jacobian: J.G is the 2x2 identity and G ignores the
    // normal; the float form agrees.
    const double K[6] = {1, 0.5, -0.2, 0.3, 2, 0.7};
    vut_invMat23d(0, K, G, &area);
    // Cross product of the two rows of K; its length is the expected area and its direction serves
    // the check further down.
    const double nrm[3] = {K[1] * K[5] - K[2] * K[4], K[2] * K[3] - K[0] * K[5],
                           K[0] * K[4] - K[1] * K[3]};
    EXPECT_NEAR(area, std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]), 1e-15);
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 2; c++)
            EXPECT_NEAR(K[3 * r] * G[c] + K[3 * r + 1] * G[2 + c] + K[3 * r + 2] * G[4 + c], r == c,
                        1e-14);
    // Both columns of G must lie in the tangent plane. Being a right inverse alone would still
    // allow any multiple of the normal to be added to them.
    for (int c = 0; c < 2; c++)
        EXPECT_NEAR(nrm[0] * G[c] + nrm[1] * G[2 + c] + nrm[2] * G[4 + c], 0.0, 1e-14);
    float Kf[6], Gf[6], areaf;
    for (int i = 0; i < 6; i++)
        Kf[i] = (float)K[i];
    vut_invMat23f(0, Kf, Gf, &areaf);
    EXPECT_NEAR(areaf, area, 1e-6);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(Gf[i], G[i], 1e-6);

    // For a single tangent the pseudo-inverse is t / |t|^2: with t = (0, 2, 0) the length is 2 and
    // the y component 2 / 4 = 0.5.
    const double t[3] = {0, 2, 0}, z[3] = {0, 0, 0};
    double ti[3] = {7, 7, 7}, len;
    vut_invMat13d(0, z, ti, &len);
    EXPECT_EQ(len, 0.0);
    EXPECT_EQ(ti[1], 7.0);
    vut_invMat13d(1, t, ti, &len);
    EXPECT_EQ(len, 2.0);
    EXPECT_EQ(ti[1], 7.0);
    vut_invMat13d(0, t, ti, &len);
    EXPECT_EQ(ti[1], 0.5);
    const float tf[3] = {0, 2, 0};
    float tif[3], lenf;
    vut_invMat13f(0, tf, tif, &lenf);
    EXPECT_EQ(lenf, 2.0f);
    EXPECT_EQ(tif[1], 0.5f);
}

TEST(KitElemJacJacobian, UnitCubeHexahedronIsHalfIdentity)
{
    const Topo hex{7, 2, 0, 0};
    auto nat = elemtest::natCoords(hex);
    double x[8][3];
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 3; c++)
            x[k][c] = (1 + nat[k][c]) / 2;
    const double xi[3] = {0.3, -0.7, 0.1};
    double d[8][3], J[9];
    vis_ElemShapeFunc3D(2, 7, 2, 0, 0, xi, nullptr, &d[0][0]);
    vis_ElemJacobian(8, d, x, J);
    // i % 4 == 0 picks the entries 0, 4 and 8, the diagonal of a 3 x 3 matrix stored by rows.
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(J[i], i % 4 == 0 ? 0.5 : 0.0, 1e-15);
}

// Random affine map x = A xi + b.
struct Affine
{
    double A[3][3], b[3];
    std::vector<double> nodes(const Topo& t) const
    {
        auto nat = elemtest::natCoords(t);
        std::vector<double> x;
        for (auto& p : nat)
            for (int c = 0; c < 3; c++)
                x.push_back(A[c][0] * p[0] + A[c][1] * p[1] + A[c][2] * p[2] + b[c]);
        return x;
    }
};

Affine randomAffine(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-0.4, 0.4);
    Affine a;
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
            a.A[r][c] = (r == c ? 1.5 : 0.0) + u(rng);
        a.b[r] = 3 * u(rng);
    }
    return a;
}

// The mask compares just the low 16 bits of maxj, so a form with something in the upper bits still
// counts as maxj 0.
bool inSweep(const Topo& t)
{
    // The pyramid's collapsed map is no affine image of its natural cube; a
    // single layer of a layered solid is flat.
    return t.shape != 5 && !(t.shape == 1 && t.maxi == 1) &&
           !(t.shape >= 6 && (t.maxj & 0xffff) == 0 && t.maxk == 1);
}

TEST(KitElemJacJacobian, AffineSweepGivesConstantJacobians)
{
    std::mt19937 rng(42);
    for (const Topo& t : sftest::sweepForms(false))
    {
        // Shape 1 is skipped as well, because the two branches below handle only solid and surface
        // Jacobians.
        if (!inSweep(t) || t.shape == 1)
            continue;
        const Affine a = randomAffine(rng);
        const std::vector<double> x = a.nodes(t);
        std::vector<float> xf(x.begin(), x.end());
        const int n = elemtest::nodeNum(t), dim = sftest::dimOf(t.shape);
        const auto* X = (const double(*)[3])x.data();
        const auto* Xf = (const float(*)[3])xf.data();
        for (int trial = 0; trial < 3; trial++)
        {
            const sftest::Point p = sftest::randomPoint(t.shape, rng);
            // The derivatives come back as one flat array, three per node for solids and two for
            // surfaces; the casts below must use the width that fits dim.
            auto e = sftest::eval<double>(t, p);
            auto ef = sftest::eval<float>(t, p);
            double pos[3];
            if (dim == 3)
            {
                double J[9], Jfd[9], inv[9], det, prod;
                float Jf[9];
                vis_ElemJacobian(n, (const double(*)[3])e.d.data(), X, J);
                // The fd form mixes double derivatives with float nodes. Its error is that of the
                // rounded nodes, so its bound lies between those of the pure double and pure float
                // forms.
                vis_ElemJacobianfd(n, (const double(*)[3])e.d.data(), Xf, Jfd);
                vis_ElemJacobianf(n, (const float(*)[3])ef.d.data(), Xf, Jf);
                for (int i = 0; i < 3; i++)
                    for (int c = 0; c < 3; c++)
                    {
                        // Rows of J belong to natural directions and columns to x, y, z, so J is
                        // compared with A transposed.
                        EXPECT_NEAR(J[3 * i + c], a.A[c][i], 1e-12) << elemtest::name(t);
                        EXPECT_NEAR(Jfd[3 * i + c], a.A[c][i], 1e-5);
                        EXPECT_NEAR(Jf[3 * i + c], a.A[c][i], 1e-4);
                    }
                vut_invMat3d(0, J, inv, &det);
                for (int r = 0; r < 3; r++)
                    for (int c = 0; c < 3; c++)
                    {
                        prod = 0;
                        for (int k = 0; k < 3; k++)
                            prod += inv[3 * r + k] * J[3 * k + c];
                        EXPECT_NEAR(prod, r == c, 1e-12);
                    }
                const double xi[3] = {p[0], p[1], p[2]};
                vis_ElemPoint3D(t.shape, t.maxi, t.maxj, t.maxk, X, xi, pos);
            }
            else
            {
                double T[6], Tfd[6], G[6], area;
                float Tf[6];
                vis_ElemJacobianSurf(n, (const double(*)[2])e.d.data(), X, T);
                vis_ElemJacobianSurffd(n, (const double(*)[2])e.d.data(), Xf, Tfd);
                vis_ElemJacobianSurff(n, (const float(*)[2])ef.d.data(), Xf, Tf);
                for (int i = 0; i < 2; i++)
                    for (int c = 0; c < 3; c++)
                    {
                        EXPECT_NEAR(T[3 * i + c], a.A[c][i], 1e-12) << elemtest::name(t);
                        EXPECT_NEAR(Tfd[3 * i + c], a.A[c][i], 1e-5);
                        EXPECT_NEAR(Tf[3 * i + c], a.A[c][i], 1e-4);
                    }
                vut_invMat23d(0, T, G, &area);
                // Cross product of the first two columns of A, which are the surface's tangents.
                // Its length is the expected area, and scaled to unit length it is the expected
                // normal.
                const double nrm[3] = {a.A[1][0] * a.A[2][1] - a.A[2][0] * a.A[1][1],
                                       a.A[2][0] * a.A[0][1] - a.A[0][0] * a.A[2][1],
                                       a.A[0][0] * a.A[1][1] - a.A[1][0] * a.A[0][1]};
                const double l = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
                EXPECT_NEAR(area, l, 1e-12);
                const double xi[2] = {p[0], p[1]};
                double un[3];
                vis_ElemNormal(t.shape, t.maxi, t.maxj, X, xi, un);
                const float xif[2] = {(float)p[0], (float)p[1]};
                float unf[3];
                vis_ElemNormalf(t.shape, t.maxi, t.maxj, Xf, xif, unf);
                for (int c = 0; c < 3; c++)
                {
                    EXPECT_NEAR(un[c], nrm[c] / l, 1e-12) << elemtest::name(t);
                    EXPECT_NEAR(unf[c], nrm[c] / l, 1e-5);
                }
                vis_ElemPoint2D(t.shape, t.maxi, t.maxj, X, xi, pos);
            }
            // Shared by both branches. A surface call receives just p[0] and p[1], so the match
            // also needs p[2] to equal the third natural coordinate of the surface's nodes.
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(pos[c], a.A[c][0] * p[0] + a.A[c][1] * p[1] + a.A[c][2] * p[2] + a.b[c],
                            1e-12)
                    << elemtest::name(t);
        }
    }
}

TEST(KitElemJacJacobian, WeightedSumsAndPlaneJacobian)
{
    // The weights add up to 1.5, not 1, so a routine that normalised them would fail.
    const double w[3] = {0.5, -1, 2}, pts[3][3] = {{1, 2, 3}, {4, 5, 6}, {-1, 0, 1}};
    const float wf[3] = {0.5f, -1, 2}, ptsf[3][3] = {{1, 2, 3}, {4, 5, 6}, {-1, 0, 1}};
    double p[3], pfd[3];
    float pf[3];
    vut_interpPoint(3, w, pts, p);
    vut_interpPointfd(3, w, ptsf, pfd);
    vut_sumPointsf(3, wf, ptsf, pf);
    // Gives (-5.5, -4, -2.5). All terms are exact in binary, which permits exact comparison in
    // float too.
    const double e[3] = {0.5 - 4 - 2, 1 - 5, 1.5 - 6 + 2};
    for (int c = 0; c < 3; c++)
    {
        EXPECT_EQ(p[c], e[c]);
        EXPECT_EQ(pfd[c], e[c]);
        EXPECT_EQ(pf[c], (float)e[c]);
    }
    // Plane quadrilateral x = (2r + s, 3s): J = ((2, 0), (1, 3)).
    const double xy[4][2] = {{-3, -3}, {1, -3}, {3, 3}, {-1, 3}};
    const float xyf[4][2] = {{-3, -3}, {1, -3}, {3, 3}, {-1, 3}};
    const double xi[2] = {0.25, -0.5};
    double d[4][2], J[4];
    float df[4][2], Jf[4];
    vis_ElemShapeFunc2D(2, 3, 2, 0, xi, nullptr, &d[0][0]);
    for (int k = 0; k < 4; k++)
        df[k][0] = (float)d[k][0], df[k][1] = (float)d[k][1];
    vis_ElemJacobian2D(4, d, xy, J);
    vis_ElemJacobian2Df(4, df, xyf, Jf);
    const double eJ[4] = {2, 0, 1, 3};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_DOUBLE_EQ(J[i], eJ[i]);
        EXPECT_FLOAT_EQ(Jf[i], (float)eJ[i]);
    }
}
} // namespace
} // namespace test_elem_jacobian

} // namespace test_elem_jacobian
