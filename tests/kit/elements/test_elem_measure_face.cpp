// Corner-based face normals, fan areas, solid volumes, point-in-face, line
// node tangents, closest points of segments and bounding boxes.
#include "vis_facegeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_measure_face
{

namespace test_elem_measure_face
{

namespace
{
TEST(KitElemMeasureFace, NormalsTable)
{
    const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    float n[3];
    vis_FaceNormalf(3, tri, n);
    EXPECT_EQ(n[0], 0.0f);
    EXPECT_EQ(n[1], 0.0f);
    EXPECT_EQ(n[2], 1.0f);
    // Parallel diagonals: the perpendicular of the first diagonal (x axis).
    const double par[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    double d[3];
    vis_FaceNormal(4, par, d);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], 0.0);
    EXPECT_EQ(d[2], -1.0);
    // A tilted quadrilateral: unit, perpendicular to both diagonals.
    const double q[12] = {0, 0, 0, 2, 0, 1, 2, 1, 1.5, 0, 1, 0.2};
    vis_FaceNormal(4, q, d);
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-15);
    EXPECT_NEAR(d[0] * 2 + d[1] * 1 + d[2] * 1.5, 0.0, 1e-15);
    EXPECT_NEAR(d[0] * -2 + d[1] * 1 + d[2] * -0.8, 0.0, 1e-15);
    // Another count scales what the caller left in n.
    double left[3] = {0, 3, 4};
    vis_FaceNormal(7, q, left);
    EXPECT_DOUBLE_EQ(left[1], 0.6);

    const double seg[6] = {0, 0, 0, 2, 0, 0};
    vis_FaceNormalExt(2, seg, 0, nullptr, d);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], -1.0);
    EXPECT_EQ(d[2], 0.0);
    const float nodal[6] = {1, 0, 0, 0, 1, 0}, opposite[6] = {1, 0, 0, -1, 0, 0};
    vis_FaceNormalExtf(2, nullptr, 1, nodal, n);
    EXPECT_NEAR(n[0], std::sqrt(0.5), 1e-7);
    EXPECT_NEAR(n[1], std::sqrt(0.5), 1e-7);
    EXPECT_EQ(n[2], 0.0f);
    vis_FaceNormalExtf(2, nullptr, 1, opposite, n);
    EXPECT_EQ(n[0], 0.0f);
    EXPECT_EQ(n[1], 0.0f);
    // A pentagon whose first diagonals are parallel takes the next pair.
    const double pent[15] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 1.5, 1, 0};
    vis_FaceNormalExt(5, pent, 0, nullptr, d);
    EXPECT_EQ(d[2], 1.0);
    const double sq[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    vis_FaceNormalExt(4, sq, 0, nullptr, d);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[2], 1.0);
}

TEST(KitElemMeasureFace, SixNodeTriangleAndSplits)
{
    // Flat: every node (0, 0, 1). Curved onto the sphere of radius 1 by its
    // midsides: node normals tilt outwards.
    double p[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, 0, 0, 0.5, 0.5, 0, 0, 0.5, 0};
    double n[18];
    vis_Tri6NodeNormals(p, n);
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(n[3 * k + 2], 1.0, 1e-15) << k;
    // z = x^2 + y^2 sampled exactly by the quadratic map: normal (-2x, -2y, 1).
    for (int k = 0; k < 6; k++)
        p[3 * k + 2] = p[3 * k] * p[3 * k] + p[3 * k + 1] * p[3 * k + 1];
    vis_Tri6NodeNormals(p, n);
    for (int k = 0; k < 6; k++)
    {
        const double e[3] = {-2 * p[3 * k], -2 * p[3 * k + 1], 1};
        const double l = std::sqrt(e[0] * e[0] + e[1] * e[1] + 1);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(n[3 * k + c], e[c] / l, 1e-12) << k;
    }
    // A quadrilateral folded along diagonal 0-2.
    const double q[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    double na[6], nb[6];
    int ma[4], mb[4];
    vis_QuadSplitNormals(q, na, ma, nb, mb);
    EXPECT_EQ(na[2], 1.0);
    const double third = std::sqrt(1.0 / 3);
    EXPECT_NEAR(na[3], third, 1e-15);
    EXPECT_NEAR(na[4], -third, 1e-15);
    EXPECT_NEAR(na[5], third, 1e-15);
    const int ea[4] = {0, 0, 1, 1}, eb[4] = {0, 1, 1, 0};
    for (int k = 0; k < 4; k++)
    {
        EXPECT_EQ(ma[k], ea[k]);
        EXPECT_EQ(mb[k], eb[k]);
    }
    EXPECT_NEAR(nb[0] * nb[0] + nb[1] * nb[1] + nb[2] * nb[2], 1.0, 1e-15);
}

TEST(KitElemMeasureFace, ContainsPointAtItsTolerance)
{
    const float sq[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const float up[3] = {0, 0, 1};
    struct Case
    {
        float q[3];
        int inside;
    } cases[] = {
        {{0.5f, 0.5f, 7}, 1}, {{1.000004f, 0, 0}, 1},  {{-0.0001f, 0.5f, 0}, 0},
        {{0.9f, 0.9f, 0}, 1}, {{1.0001f, 0.5f, 0}, 0}, {{0.5f, 1.00002f, 0}, 0},
    };
    for (const Case& c : cases)
    {
        int in = -1;
        vis_FaceContainsPointf(4, sq, up, c.q, &in);
        EXPECT_EQ(in, c.inside) << c.q[0] << " " << c.q[1];
    }
    int in = -1;
    const float upper[3] = {0.1f, 0.9f, 0};
    vis_FaceContainsPointf(3, sq, up, upper, &in); // triangle 0-1-2 only
    EXPECT_EQ(in, 0);
    // A face in the yz plane projects on (y, z); a NaN normal finds nothing.
    const float yz[12] = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1};
    const float ex[3] = {-1, 0, 0}, bad[3] = {NAN, 0, 1}, q[3] = {3, 0.5f, 0.5f};
    vis_FaceContainsPointf(4, yz, ex, q, &in);
    EXPECT_EQ(in, 1);
    vis_FaceContainsPointf(4, sq, bad, cases[0].q, &in);
    EXPECT_EQ(in, 0);
}

TEST(KitElemMeasureFace, AreasAndVolumesTable)
{
    const double sq[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, -0.5, 0.5, 0};
    const float sqf[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, -0.5f, 0.5f, 0};
    double a;
    float af;
    vut_triNormal(4, sq, &a);
    EXPECT_DOUBLE_EQ(a, 1.0);
    vut_triNormal(3, sq, &a);
    EXPECT_DOUBLE_EQ(a, 0.5);
    vis_FaceAreaf(4, sqf, &af);
    EXPECT_EQ(af, 1.0f);
    // Five corners, the last outside the square: a fan of three triangles.
    vut_triNormal(5, sq, &a);
    EXPECT_DOUBLE_EQ(a, 1.25);
    const double cw[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    vis_FaceArea2D(4, cw, &a);
    EXPECT_DOUBLE_EQ(a, -1.0);

    const double cube[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                             0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const double tet[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double pyr[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5, 0.5, 1};
    const double wedge[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1};
    struct Case
    {
        int nc;
        const double* p;
        double vol;
    } cases[] = {{8, cube, 1.0}, {4, tet, 1.0 / 6}, {5, pyr, 1.0 / 3}, {6, wedge, 0.5}};
    for (const Case& c : cases)
    {
        std::vector<double> moved(c.p, c.p + 3 * c.nc);
        for (int k = 0; k < c.nc; k++)
            moved[3 * k] += 3, moved[3 * k + 1] -= 2, moved[3 * k + 2] += 7;
        std::vector<float> f(moved.begin(), moved.end());
        double v = -1, vm = -1;
        float vf = -1;
        vis_SolidVolume(c.nc, c.p, &v);
        vis_SolidVolume(c.nc, moved.data(), &vm);
        vis_SolidVolumef(c.nc, f.data(), &vf);
        EXPECT_NEAR(v, c.vol, 1e-15) << c.nc;
        EXPECT_NEAR(vm, c.vol, 1e-13) << c.nc;
        EXPECT_NEAR(vf, c.vol, 1e-5) << c.nc;
    }
    double keep = 7;
    vis_SolidVolume(7, cube, &keep);
    EXPECT_EQ(keep, 7.0);
}

TEST(KitElemMeasureFace, LineNodeTangents)
{
    // A straight polyline of 5 uneven steps and a 3-node line element.
    const double poly[15] = {0, 0, 0, 1, 1, 0, 1.5, 1.5, 0, 3, 3, 0, 3.1, 3.1, 0};
    double t[15];
    vis_LineNodeTangents(5, poly, t);
    for (int k = 0; k < 5; k++)
    {
        EXPECT_NEAR(t[3 * k], std::sqrt(0.5), 1e-15);
        EXPECT_NEAR(t[3 * k + 1], std::sqrt(0.5), 1e-15);
    }
    // A bent 3-node line: x = r(r - 1)/2, y = r(r + 1)/2.
    const double arc[9] = {1, 0, 0, 0, 0, 0, 0, 1, 0};
    const float arcf[9] = {1, 0, 0, 0, 0, 0, 0, 1, 0};
    float tf[9];
    vis_LineNodeTangents(3, arc, t);
    vis_LineNodeTangentsf(3, arcf, tf);
    EXPECT_NEAR(t[3], -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(t[4], std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(t[0], -3 / std::sqrt(10.0), 1e-15);
    EXPECT_NEAR(t[1], -1 / std::sqrt(10.0), 1e-15);
    EXPECT_NEAR(t[6], 1 / std::sqrt(10.0), 1e-15);
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(tf[k], t[k], 1e-6);
    const double two[6] = {0, 0, 0, 0, 0, 3};
    vis_LineNodeTangents(0, two, t);
    EXPECT_EQ(t[2], 1.0);
    EXPECT_EQ(t[5], 1.0);
    double keep[3] = {7, 7, 7};
    vis_LineNodeTangents(-1, two, keep);
    EXPECT_EQ(keep[0], 7.0);
}

TEST(KitElemMeasureFace, SegmentsAndBoxes)
{
    const double a[6] = {0, 0, 0, 1, 0, 0}, b[6] = {0.5, -1, 1, 0.5, 1, 1};
    double q1[3], q2[3];
    int found = -1;
    vut_closestSegments(a, b, q1, q2, &found);
    ASSERT_EQ(found, 1);
    const double e1[3] = {0.5, 0, 0}, e2[3] = {0.5, 0, 1};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_DOUBLE_EQ(q1[k], e1[k]);
        EXPECT_DOUBLE_EQ(q2[k], e2[k]);
    }
    const double par[6] = {0, 1, 0, 1, 1, 0}, past[6] = {2, -1, 1, 2, 1, 1};
    vut_closestSegments(a, par, q1, q2, &found);
    EXPECT_EQ(found, 0);
    vut_closestSegments(a, past, q1, q2, &found);
    EXPECT_EQ(found, 0);

    const double pts[9] = {1, 5, -2, -3, 6, 0, 2, 4, 1};
    double box[6];
    vut_boundingBox(3, pts, box);
    const double e[6] = {-3, 4, -2, 2, 6, 1};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(box[k], e[k]);
    double keep[6] = {7, 7, 7, 7, 7, 7};
    vut_boundingBox(0, nullptr, keep);
    EXPECT_EQ(keep[0], 7.0);
}
} // namespace
} // namespace test_elem_measure_face

} // namespace test_elem_measure_face
