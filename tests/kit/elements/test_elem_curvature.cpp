/*
 * Checks curvatures computed from node positions together with node normals or tangents, on shapes
 * whose curvature is known: spheres, cylinders, planes and circles. Two conventions meet here.
 * With outward normals on a sphere vis_TriCurvatureForms gives +1/R, while vis_TriCurvature and
 * vis_ElemCurvaturef give -1/R. spherePoints feeds random triangles to the two sphere tests from
 * generators with fixed seeds, so the runs repeat; the other tests write their nodes by hand.
 * Degenerate elements must give exact zeros, not NaN.
 */
#include "vis_curvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_curvature
{

namespace
{
const double pi = 3.141592653589793;

// Three points of a sphere of radius R about c, with outward unit normals.
void spherePoints(std::mt19937& g, double R, const double c[3], double xyz[3][3],
                  double nrm[3][3])
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // The polar angle starts between 0.2 and 0.8, away from the pole, where a step in ph would
    // hardly move the point and the triangle would collapse.
    double th0 = 0.5 + u(g) * 0.3, ph0 = u(g) * pi;
    const double d[3][2] = {{0.0, 0.0}, {0.05, 0.0}, {0.0, 0.05}};
    for (int i = 0; i < 3; i++) {
        // The steps of 0.05 are scaled by 0.7 to 1.3. Point 0 has no step, point 1 moves in th and
        // point 2 in ph, so the three points are not collinear.
        double th = th0 + d[i][0] * (1.0 + 0.3 * u(g)), ph = ph0 + d[i][1] * (1.0 + 0.3 * u(g));
        double n[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
        for (int k = 0; k < 3; k++) {
            nrm[i][k] = n[k];
            // Differences between points are exactly R times the differences between normals. A
            // curvature built from those differences is therefore 1/R whatever the size of the
            // triangle.
            xyz[i][k] = c[k] + R * n[k];
        }
    }
}
} // namespace

TEST(KitElemCurvature, FundamentalFormsOnSpheresAndPlanes)
{
    std::mt19937 g(102);
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    for (double R : {0.01, 1.0, 3.5, 1000.0}) {
        for (int trial = 0; trial < 20; trial++) {
            double c[3] = {u(g), u(g), u(g)}, xyz[3][3], nrm[3][3];
            spherePoints(g, R, c, xyz, nrm);
            const double nat[2] = {0.3, 0.3};
            double normal[3], k[2], dirs[6];
            vis_TriCurvatureForms(xyz, nrm, nat, normal, k, dirs);
            // The product with R makes the tolerance relative, so one bound serves radii from 0.01
            // to 1000.
            EXPECT_NEAR(k[0] * R, 1.0, 1e-6) << "R " << R;
            EXPECT_NEAR(k[1] * R, 1.0, 1e-6) << "R " << R;
            // Each tangent direction of a sphere is principal, so no particular one can be
            // expected; the directions are only checked to be finite and of unit length.
            for (double v : dirs)
                EXPECT_TRUE(std::isfinite(v)) << "R " << R;
            for (int d = 0; d < 2; d++) {
                double l = std::sqrt(dirs[3 * d] * dirs[3 * d] + dirs[3 * d + 1] * dirs[3 * d + 1] +
                                     dirs[3 * d + 2] * dirs[3 * d + 2]);
                EXPECT_NEAR(l, 1.0, 1e-9);
            }
        }
    }
    const double flat[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
    const double up[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const double nat[2] = {0.2, 0.2};
    double normal[3], k[2], dirs[6];
    vis_TriCurvatureForms(flat, up, nat, normal, k, dirs);
    EXPECT_EQ(std::fabs(k[0]), 0.0);
    EXPECT_EQ(std::fabs(k[1]), 0.0);
    EXPECT_EQ(normal[2], 1.0);
    // A cylinder of radius 2 along x: curvatures 0 and 1/2.
    double cyl[3][3], cn[3][3];
    // Each row is a position along the axis and an angle. Points 0 and 1 differ only along the
    // axis and points 0 and 2 only in angle, so two triangle edges follow the principal
    // directions.
    const double at[3][2] = {{0.0, 0.1}, {1.0, 0.1}, {0.0, 0.4}};
    for (int i = 0; i < 3; i++) {
        double a = at[i][1];
        double n[3] = {0.0, std::cos(a), std::sin(a)};
        for (int kk = 0; kk < 3; kk++) {
            cn[i][kk] = n[kk];
            cyl[i][kk] = 2.0 * n[kk];
        }
        // Must come after the inner loop, which has just set this component to 2 * n[0] = 0.
        cyl[i][0] = at[i][0];
    }
    vis_TriCurvatureForms(cyl, cn, nat, normal, k, dirs);
    EXPECT_NEAR(k[0], 0.0, 1e-12);
    EXPECT_NEAR(k[1], 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(dirs[0]), 1.0, 1e-12) << "zero curvature along the axis";
    // Degenerate: collinear points.
    const double line[3][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // The edges are parallel, so their cross product is zero and there is no tangent plane to
    // measure in.
    vis_TriCurvatureForms(line, up, nat, normal, k, dirs);
    EXPECT_EQ(k[0], 0.0);
    EXPECT_EQ(k[1], 0.0);
    for (double v : dirs)
        EXPECT_EQ(v, 0.0);
}

TEST(KitElemCurvature, FundamentalFormsOnAShearedCylinderTriangle)
{
    // Radius 2 about z with X_s along the axis but X_r leaning on it (F != 0):
    // the s direction is principal, the other one runs round the axis.
    const double tt = 0.4;
    const double xyz[3][3] = {{2, 0, 0}, {2 * std::cos(tt), 2 * std::sin(tt), 0.7}, {2, 0, 1}};
    // Only the normals change sign; the points stay the same, so the two rounds differ in the sign
    // of the curvature and nothing else.
    for (double side : {1.0, -1.0}) {
        const double nrm[3][3] = {
            {side, 0, 0}, {side * std::cos(tt), side * std::sin(tt), 0}, {side, 0, 0}};
        const double nat[2] = {0.3, 0.3};
        double normal[3], k[2], dirs[6];
        vis_TriCurvatureForms(xyz, nrm, nat, normal, k, dirs);
        // One curvature is 0 and the other 1/2 in size, so the sum holds whichever of them comes
        // first.
        EXPECT_NEAR(std::fabs(k[0]) + std::fabs(k[1]), 0.5, 1e-2) << side;
        // outward normals give the axis first, inward ones the circumference
        const double* axial = side > 0 ? dirs : dirs + 3;
        const double* round = side > 0 ? dirs + 3 : dirs;
        EXPECT_NEAR(axial[0], 0.0, 1e-12) << side;
        EXPECT_NEAR(axial[1], 0.0, 1e-12) << side;
        EXPECT_NEAR(axial[2], 1.0, 1e-12) << side;
        // the flat triangle's level chord, with the sense of X_r
        const double h = std::hypot(std::cos(tt) - 1, std::sin(tt));
        EXPECT_NEAR(round[0], (std::cos(tt) - 1) / h, 1e-12) << side;
        EXPECT_NEAR(round[1], std::sin(tt) / h, 1e-12) << side;
        EXPECT_NEAR(round[2], 0.0, 1e-12) << side;
    }
}

TEST(KitElemCurvature, NodeNormalGradientOnSpheres)
{
    std::mt19937 g(112);
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    for (double R : {0.5, 2.0, 40.0}) {
        for (int trial = 0; trial < 10; trial++) {
            double c[3] = {u(g), u(g), u(g)}, xyz[3][3], nrm[3][3];
            spherePoints(g, R, c, xyz, nrm);
            const double rs[2] = {0.3, 0.3};
            double normal[3], curv[2], dir[6];
            vis_TriCurvature(&xyz[0][0], &nrm[0][0], rs, normal, curv, dir);
            // A chord triangle spanning 0.05 rad: the estimate is second order.
            EXPECT_NEAR(curv[0] * R, -1.0, 1e-3);
            EXPECT_NEAR(curv[1] * R, -1.0, 1e-3);
            // Here the larger value comes first, the reverse of the order vis_TriCurvatureForms
            // shows on the cylinder. Code that moves from one routine to the other has to swap
            // both the curvatures and the directions.
            EXPECT_GE(curv[0], curv[1]);
            float xf[9], mf[9];
            for (int i = 0; i < 9; i++) {
                xf[i] = (float)((&xyz[0][0])[i] - (&xyz[0][0])[i % 3] * 0.0);
                mf[i] = (float)(&nrm[0][0])[i];
            }
            // Float form, with the sphere moved to the origin for single precision.
            for (int i = 0; i < 3; i++)
                for (int k = 0; k < 3; k++)
                    xf[3 * i + k] = (float)(xyz[i][k] - c[k]);
            const float rsf[2] = {0.3f, 0.3f};
            float nf[3], cf[2], df[6];
            // Shape 2 with both orders 0 is the plain three-node triangle, so the float form is
            // held to the same -1/R as the call above.
            vis_ElemCurvaturef(2, 0, 0, xf, mf, rsf, nf, cf, df);
            EXPECT_NEAR(cf[0] * R, -1.0, 2e-2);
            EXPECT_NEAR(cf[1] * R, -1.0, 2e-2);
        }
    }
}

TEST(KitElemCurvature, NodeNormalGradientCases)
{
    // Normals (a.x_i, 0, 1) on a flat triangle, read at x = 0.
    const double a = 0.7;
    const double x[9] = {-1, 0, 0, 1, -1, 0, 1, 1, 0};
    // The normal tilts by a per unit of x. At x = 0 it is already (0, 0, 1), so scaling it to unit
    // length leaves the slope alone and the curvature along x is exactly -a.
    const double m[9] = {-a, 0, 1, a, 0, 1, a, 0, 1};
    const double rs[2] = {0.0, 0.5}; // (1 - r - s) * -1 + r + s = 0 -> r + s = 0.5
    double normal[3], curv[2], dir[6];
    vis_TriCurvature(x, m, rs, normal, curv, dir);
    EXPECT_NEAR(normal[0], 0.0, 1e-12);
    EXPECT_NEAR(normal[2], 1.0, 1e-12);
    EXPECT_NEAR(curv[0], 0.0, 1e-12);
    EXPECT_NEAR(curv[1], -a, 1e-12);
    // Entries 3 to 5 are the direction that goes with curv[1]. Its sign is free, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(dir[3]), 1.0, 1e-12);
    EXPECT_NEAR(dir[4], 0.0, 1e-12);

    // Flat quadrilateral, one normal everywhere.
    const float q[12] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
    const float up[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const float rsf[2] = {0.1f, -0.4f};
    float nf[3], cf[2], df[6];
    vis_ElemCurvaturef(3, 0, 0, q, up, rsf, nf, cf, df);
    EXPECT_EQ(nf[2], 1.0f);
    EXPECT_EQ(std::fabs(cf[0]), 0.0f);
    EXPECT_EQ(std::fabs(cf[1]), 0.0f);

    // Degenerate points: zero curvatures and directions, no NaN.
    const float zq[12] = {0};
    // The normals are still good ones, so the zeros have to come from the collapsed points.
    vis_ElemCurvaturef(3, 0, 0, zq, up, rsf, nf, cf, df);
    EXPECT_EQ(cf[0], 0.0f);
    EXPECT_EQ(cf[1], 0.0f);
    for (float v : df)
        EXPECT_EQ(v, 0.0f);
    const double line[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    vis_TriCurvature(line, m, rs, normal, curv, dir);
    EXPECT_EQ(curv[0], 0.0);
    EXPECT_EQ(curv[1], 0.0);
    for (double v : dir)
        EXPECT_EQ(v, 0.0);
}

TEST(KitElemCurvature, LinesAndCurves)
{
    const double straight[2][3] = {{0, 0, 0}, {3, 0, 0}};
    const double same[2][3] = {{1, 0, 0}, {1, 0, 0}};
    // The rate starts at -1, so the expected 0 must be written by the call.
    double dir[3], ddir[3], rate = -1.0;
    vis_LineCurvature(0, straight, same, dir, &rate, ddir, 0.2);
    EXPECT_EQ(rate, 0.0);
    EXPECT_EQ(ddir[0], 0.0);
    EXPECT_EQ(dir[0], 1.0);
    // A circle of radius R through three nodes, unit tangents at the nodes.
    const double R = 4.0, h = 0.1;
    double xyz[3][3], tan[3][3];
    // The middle node, at angle 0, comes last here, unlike the line nodes of
    // test_elem_closest.cpp, where it is second.
    const double ang[3] = {-h, h, 0.0};
    for (int i = 0; i < 3; i++) {
        xyz[i][0] = R * std::cos(ang[i]);
        xyz[i][1] = R * std::sin(ang[i]);
        xyz[i][2] = 0.0;
        tan[i][0] = -std::sin(ang[i]);
        tan[i][1] = std::cos(ang[i]);
        tan[i][2] = 0.0;
    }
    // Node order of a three-node line: ends first, then the middle.
    vis_LineCurvature(3, xyz, tan, dir, &rate, ddir, 0.0);
    // At the middle the tangent changes by sin(h) while the position moves by R * sin(h), so the
    // ratio is 1/R = 0.25.
    EXPECT_NEAR(rate, 1.0 / R, 1e-3);
    float xf[3][3], tf[3][3], df[3], ddf[3], ratef = 0.0f;
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++) {
            xf[i][k] = (float)xyz[i][k];
            tf[i][k] = (float)tan[i][k];
        }
    vis_LineCurvaturef(3, xf, tf, df, &ratef, ddf, 0.0f);
    EXPECT_NEAR(ratef, 1.0 / R, 1e-3);
    float nrm[3][3];
    vis_LineNodeNormalsf(3, xf, nrm);
    for (int i = 0; i < 3; i++) {
        // Every normal points the same way: towards the centre or all away.
        double towards = -(nrm[i][0] * xf[i][0] + nrm[i][1] * xf[i][1]) / R;
        double first = -(nrm[0][0] * xf[0][0] + nrm[0][1] * xf[0][1]) / R;
        EXPECT_NEAR(std::fabs(towards), 1.0, 0.05); // the quadratic is near the arc
        // The sign is compared with that of node 0, so either side is accepted as long as the
        // normals don't flip along the line.
        EXPECT_GT(towards * first, 0.0);
    }

    // Both forms read a node count of 0 as two nodes; below 0 gives zeros.
    const float sf[2][3] = {{0, 0, 0}, {2, 0, 0}};
    // The tangent changes by (-1, 1, 0) over a length of 2, a rate of 0.7071. The halfway tangent
    // (0.5, 0.5, 0) is scaled to unit length for df, but its shorter length does not enter the
    // rate.
    const float tf2[2][3] = {{1, 0, 0}, {0, 1, 0}};
    vis_LineCurvaturef(0, sf, tf2, df, &ratef, ddf, 0.0f);
    EXPECT_NEAR(ratef, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(df[0], std::sqrt(0.5), 1e-6);
    const double sd[2][3] = {{0, 0, 0}, {2, 0, 0}};
    const double td[2][3] = {{1, 0, 0}, {0, 1, 0}};
    vis_LineCurvature(0, sd, td, dir, &rate, ddir, 0.0);
    EXPECT_NEAR(rate, ratef, 1e-6);
    // ratef and df still hold 0.7071 from the earlier float call, so the zeros below show that the
    // outputs are cleared and not just left alone.
    vis_LineCurvaturef(-1, sf, tf2, df, &ratef, ddf, 0.0f);
    EXPECT_EQ(ratef, 0.0f);
    EXPECT_EQ(df[0], 0.0f);
    EXPECT_EQ(ddf[1], 0.0f);

    struct RadiusCase
    {
        float d1[3], d2[3];
        int status;
        float radius, nrm[3];
    };
    // The radius is |d1|^3 / |d1 x d2|: the last row gives 8 / 2 = 4, and its normal is d2 without
    // the part along d1. Status 1 marks a zero first derivative, and status 2 a second derivative
    // parallel to the first, where the curve does not bend.
    const RadiusCase rc[] = {
        {{1, 0, 0}, {0, 2, 0}, 0, 0.5f, {0, 1, 0}},
        {{2, 0, 0}, {4, 0, 0}, 2, 0.0f, {0, 0, 0}},
        {{0, 0, 0}, {0, 1, 0}, 1, 0.0f, {0, 0, 0}},
        {{0, 2, 0}, {1, 1, 0}, 0, 4.0f, {1, 0, 0}},
    };
    for (const RadiusCase& c : rc) {
        float n[3], r = -1.0f;
        int st = -1;
        vut_curveRadiusf(c.d1, c.d2, n, &r, &st);
        EXPECT_EQ(st, c.status);
        EXPECT_NEAR(r, c.radius, 1e-6);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(n[k], c.nrm[k], 1e-6);
    }
    const float ab[6] = {1, 0, 0, 0, 1, 0};
    const float I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Read by rows, M takes the binormal (0, 0, 1) to (2, 0, 0). Read by columns it would give
    // zero, so this matrix pins down the storage order.
    const float M[9] = {0, 0, 2, 0, 1, 0, 0, 0, 0};
    float b[3], bm[3];
    int st = -1;
    vut_curveBinormalf(ab, I, b, bm, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(b[2], 1.0f);
    EXPECT_EQ(bm[2], 1.0f);
    vut_curveBinormalf(ab, M, b, bm, &st);
    EXPECT_EQ(bm[0], 2.0f);
    // The second vector is twice the first, so the cross product vanishes. The status is the one
    // vut_curveRadiusf gives for parallel derivatives.
    const float par[6] = {1, 2, 3, 2, 4, 6};
    vut_curveBinormalf(par, I, b, bm, &st);
    EXPECT_EQ(st, 2);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(b[k], 0.0f);
        EXPECT_EQ(bm[k], 0.0f);
    }
}

} // namespace test_elem_curvature
