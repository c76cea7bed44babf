/*
 * Checks the conversions between rotation matrices, axis and angle, rotation vectors and angle
 * triples, and the builders that make a triad from points or directions. Matrices are nine numbers
 * stored row by row, and the rows of a triad are its x, y and z axes. Two conventions meet here:
 * the axis forms hold the turned axes as rows, the rotation forms are their transposes and turn
 * column vectors. Fixed cases are compared with matrices written out by hand; random ones use
 * round trips, a second routine for the same rotation, or the orthonormality check. Angle triples
 * are in degrees, the other matrix builders take radians.
 */
#include "vut_rotate.h"

#include "vut_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vut_rotate
{

namespace
{
const double pi = 3.141592653589793;

// Copies a raw array so that one EXPECT_EQ compares all its entries exactly; -0.0 still equals
// 0.0. Pass n = 3 for a vector.
std::vector<double> vec(const double* m, int n = 9)
{
    return std::vector<double>(m, m + n);
}

void expectNear9(const double* got, const double* want, double tol)
{
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(got[i], want[i], tol) << "entry " << i;
}

// Rows orthonormal and right-handed (det +1).
void expectRotation(const double* m, double tol)
{
    double mmt[9];
    vut_mulMat3dBT(m, m, mmt);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(mmt[i], i % 4 == 0 ? 1.0 : 0.0, tol) << "entry " << i;
    // A reflection also has orthonormal rows and passes the loop above; only the determinant, -1
    // instead of +1, tells it apart.
    double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                 m[2] * (m[3] * m[7] - m[4] * m[6]);
    EXPECT_NEAR(det, 1.0, tol);
}

void randomUnit(std::mt19937& rng, double* u)
{
    std::normal_distribution<double> g;
    double l;
    // Three normal deviates favour no direction. A very short draw is repeated, since dividing by
    // a length near 0 would magnify rounding or fail.
    do
    {
        for (int i = 0; i < 3; i++)
            u[i] = g(rng);
        l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    } while (l < 1e-3);
    for (int i = 0; i < 3; i++)
        u[i] /= l;
}

TEST(KitMathRotate, AngleHelpers)
{
    struct Atan
    {
        double y, x, want;
    };
    // Results close to an axis must snap to the exact angle. The rows with -1 for x bracket the
    // limit: y = 9e-12 still gives 180, while y = 2e-11 must keep its offset of about 1.1e-9
    // degrees, far more than EXPECT_DOUBLE_EQ lets pass.
    const Atan atans[] = {{0, 0, 0},        {1, 0, 90},
                          {-1, 1e-12, -90}, {1e-12, -1, 180},
                          {1, 1, 45},       {-1e-12, 1, 0},
                          {-1, -1, -135},   {0, -3, 180},
                          {9e-12, -1, 180}, {2e-11, -1, 180 - 2e-11 * 180 / pi},
                          {1, -1e-12, 90}};
    for (const Atan& a : atans)
        EXPECT_DOUBLE_EQ(vut_atan2Deg(a.y, a.x), a.want) << a.y << "," << a.x;

    struct SinCos
    {
        double s, c, want;
    };
    // The cosine alone sets the size of the angle, clamped to -1..1, and the sign of the sine
    // picks the half turn. For (-1, 0.5), acos(0.5) = pi / 3 and the negative sine gives 2 pi - pi
    // / 3. A cosine of 2 counts as 1 and gives 0.
    const SinCos scs[] = {
        {1, 2, 0}, {-1, 0.5, 2 * pi - pi / 3}, {0, -1, pi}, {-1, -3, pi}, {1, 0, pi / 2}};
    for (const SinCos& sc : scs)
    {
        double angle = -1;
        vut_angleFromSinCos(&angle, sc.s, sc.c);
        EXPECT_DOUBLE_EQ(angle, sc.want) << sc.s << "," << sc.c;
    }

    const double a[3] = {2, 0, 0}, b[3] = {0, 4, 0};
    double out[3];
    // The result points along the bisector with the mean of the two lengths: (2 + 4) / 2 = 3, so
    // both components are 3 / sqrt(2). Opposite vectors have no bisector and give the zero vector.
    vut_bisectVec(a, b, out);
    EXPECT_NEAR(out[0], 3 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(out[1], 3 / std::sqrt(2.0), 1e-15);
    EXPECT_EQ(out[2], 0.0);
    const double c[3] = {-1, 0, 0};
    vut_bisectVec(a, c, out);
    EXPECT_EQ(vec(out, 3), (std::vector<double>{0, 0, 0}));
}

TEST(KitMathRotate, AxisMatrices)
{
    const double ang = 0.3, c = std::cos(ang), s = std::sin(ang);
    double m[9];
    vut_rotMatAxis(m, 3, ang);
    EXPECT_EQ(vec(m), (std::vector<double>{c, s, 0, -s, c, 0, 0, 0, 1}));
    vut_rotMatAxis(m, 1, ang);
    EXPECT_EQ(vec(m), (std::vector<double>{1, 0, 0, 0, c, s, 0, -s, c}));
    vut_rotMatAxis(m, 2, ang);
    EXPECT_EQ(vec(m), (std::vector<double>{c, 0, -s, 0, 1, 0, s, 0, c}));
    // An axis number other than 1, 2 or 3, here 4, yields the identity and no error.
    vut_rotMatAxis(m, 4, ang);
    EXPECT_EQ(vec(m), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    float mf[9];
    vut_rotMatAxisf(mf, 3, 0.3f);
    EXPECT_FLOAT_EQ(mf[1], (float)s);
    EXPECT_FLOAT_EQ(mf[3], (float)-s);

    // Axis form about a direction: the transpose of the rotation form.
    int err = -1;
    const double dz[3] = {0, 0, 2};
    double md[9], mz[9];
    vut_rotMatDir(md, dz, &err, ang);
    vut_rotMatAxis(mz, 3, ang);
    EXPECT_EQ(err, 0);
    expectNear9(md, mz, 1e-15);

    std::mt19937 rng(23);
    std::uniform_real_distribution<double> ua(-7, 7);
    for (int trial = 0; trial < 40; trial++)
    {
        double u[3], r[9], rt[9];
        randomUnit(rng, u);
        if (trial == 0)
            u[0] = 0.95, u[1] = std::sqrt(1 - 0.95 * 0.95), u[2] = 0; // reference Y
        double angle = ua(rng);
        // vut_rotMatDir normalises its direction, so a threefold length must change nothing;
        // vut_rotMatAxisAngle is given the unit vector.
        double scaled[3] = {u[0] * 3, u[1] * 3, u[2] * 3};
        vut_rotMatDir(md, scaled, &err, angle);
        vut_rotMatAxisAngle(r, u, angle);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                rt[3 * i + j] = r[3 * j + i];
        expectNear9(md, rt, 1e-14);
        expectRotation(r, 1e-14);

        float uf[3] = {(float)scaled[0], (float)scaled[1], (float)scaled[2]};
        float mdf[9];
        vut_rotMatDirf(mdf, uf, &err, (float)angle);
        EXPECT_EQ(err, 0);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(mdf[i], rt[i], 2e-6);
    }

    const double zero[3] = {0, 0, 0};
    double keep[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    // The sevens show that a zero direction sets err and leaves the matrix as it was, so a caller
    // has to test err before using the result.
    vut_rotMatDir(keep, zero, &err, 1.0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(keep[4], 7.0);
    const float zerof[3] = {0, 0, 0};
    float keepf[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    vut_rotMatDirf(keepf, zerof, &err, 1.0f);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(keepf[0], 7.0f);
}

TEST(KitMathRotate, RotationVectorToMatrix)
{
    const double v[3] = {0, 0, pi / 2};
    double m[9];
    vut_rotVecToMat(v, m);
    // The comparison is exact, so no residue such as cos(pi / 2) = 6e-17 may remain. The first
    // column (0, 1, 0) is the image of X.
    EXPECT_EQ(vec(m), (std::vector<double>{0, -1, 0, 1, 0, 0, 0, 0, 1}));
    const double zero[3] = {0, 0, 0};
    vut_rotVecToMat(zero, m);
    EXPECT_EQ(vec(m), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));

    // Beyond a full turn: 2 pi + 0.5 is the same rotation as 0.5.
    std::mt19937 rng(29);
    for (int trial = 0; trial < 10; trial++)
    {
        double u[3], a[3], b[3], ma[9], mb[9];
        randomUnit(rng, u);
        // Adding a full turn shifts the half angle by pi, which flips the sign of the quaternion.
        // The matrix must not notice.
        for (int i = 0; i < 3; i++)
            a[i] = u[i] * (2 * pi + 0.5), b[i] = u[i] * 0.5;
        vut_rotVecToMat(a, ma);
        vut_rotVecToMat(b, mb);
        expectNear9(ma, mb, 1e-14);
    }

    // Quaternion form, Rodrigues form and axis-angle form agree at every
    // angle, small, ordinary and beyond pi.
    std::uniform_real_distribution<double> ang(0, 12);
    // The first four trials use these angles: two tiny ones, where dividing by the angle loses
    // accuracy first, the half turn, and one and a half turns. The other trials draw from 0 to 12.
    const double special[] = {1e-13, 5e-5, pi, 3 * pi};
    for (int trial = 0; trial < 60; trial++)
    {
        double u[3], w[3], mq[9], mr[9], ma[9];
        randomUnit(rng, u);
        double t = trial < 4 ? special[trial] : ang(rng);
        for (int i = 0; i < 3; i++)
            w[i] = u[i] * t;
        vut_rotVecToMat(w, mq);
        vut_rotVecToMatRodrigues(w, mr);
        vut_rotMatAxisAngle(ma, u, t);
        expectNear9(mq, ma, 1e-12);
        expectNear9(mr, ma, 1e-12);
        expectRotation(mq, 1e-14);
    }
    // Counter-clockwise seen from the tip: a small turn about z moves X to +Y.
    const double small[3] = {0, 0, 0.1};
    vut_rotVecToMat(small, m);
    EXPECT_GT(m[3], 0.0);
    double mr[9];
    vut_rotVecToMatRodrigues(zero, mr);
    EXPECT_EQ(vec(mr), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(KitMathRotate, MatrixToRotationVector)
{
    const double ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double v[3] = {9, 9, 9};
    vut_rotMatToVec(ident, v);
    EXPECT_EQ(vec(v, 3), (std::vector<double>{0, 0, 0}));

    const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    vut_rotMatToVec(quarter, v);
    EXPECT_NEAR(v[0], 0, 1e-15);
    EXPECT_NEAR(v[1], 0, 1e-15);
    EXPECT_NEAR(v[2], pi / 2, 1e-15);

    // The turn by pi about X has trace -1: the diagonal branch.
    const double halfX[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    // At a half turn the matrix is symmetric, so the differences of opposite entries, which
    // otherwise give the axis, are all 0. Turns by +pi and -pi about X share this matrix; the
    // positive one is expected.
    vut_rotMatToVec(halfX, v);
    EXPECT_NEAR(v[0], pi, 1e-15);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(v[2], 0.0);

    // Round trips through both branches: angles up to pi, then near pi
    // (diagonal branch) along each axis.
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> ang(1e-9, pi - 1e-6);
    for (int trial = 0; trial < 200; trial++)
    {
        double u[3], w[3], m[9], back[3];
        randomUnit(rng, u);
        // Trials 100 to 199 step from pi - 0.001 down to pi - 0.1. The angle stays below pi
        // because at pi a vector and its negative give the same matrix and the round trip would be
        // ambiguous.
        double t = trial < 100 ? ang(rng) : pi - 1e-3 * (trial - 99);
        if (trial >= 100)
            u[trial % 3] += 3.0; // axis close to a coordinate axis
        // Adding 3 to one component has spoiled the unit length, so it is taken afresh before
        // scaling to t.
        double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (int i = 0; i < 3; i++)
            w[i] = u[i] / l * t;
        vut_rotVecToMat(w, m);
        vut_rotMatToVec(m, back);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(back[i], w[i], 1e-9) << "trial " << trial;
    }
}

TEST(KitMathRotate, AnglesBackAndForth)
{
    const double a90[3] = {90, 0, 0};
    double m[9];
    int rotated = -1;
    // The second argument is the number of angles, and rotated reports whether there was a turn at
    // all. The quarter turn must come out with exact zeros.
    vut_rotMatAngles(m, 3, a90, &rotated);
    EXPECT_EQ(rotated, 1);
    EXPECT_EQ(vec(m), (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    const double none[3] = {0, 0, 0};
    vut_rotMatAngles(m, 3, none, &rotated);
    EXPECT_EQ(rotated, 0);
    EXPECT_EQ(vec(m), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));

    // One angle: about z, no snapping.
    const double one[1] = {30};
    vut_rotMatAngles(m, 1, one, &rotated);
    double mz[9];
    vut_rotMatAxis(mz, 3, 30 * pi / 180);
    EXPECT_EQ(rotated, 1);
    EXPECT_EQ(vec(m), vec(mz));
    const double oneZero[1] = {0};
    vut_rotMatAngles(m, 1, oneZero, &rotated);
    EXPECT_EQ(rotated, 0);

    // The turn order: z by a1, new x by a2, new y by a3.
    const double abc[3] = {30, 20, 10};
    double ay[9], ax[9], az[9], t1[9], want[9];
    vut_rotMatAngles(m, 3, abc, &rotated);
    vut_rotMatAxis(ay, 2, 10 * pi / 180);
    vut_rotMatAxis(ax, 1, 20 * pi / 180);
    vut_rotMatAxis(az, 3, 30 * pi / 180);
    // Later turns multiply on the left, because these matrices express a vector in the turned
    // axes: z first, then x, then y gives ay * (ax * az). Another order gives a different matrix
    // once two angles are nonzero.
    vut_mulMat3d(ax, az, t1);
    vut_mulMat3d(ay, t1, want);
    expectNear9(m, want, 1e-15);

    double back[3];
    vut_rotMatToAngles(back, m);
    EXPECT_NEAR(back[0], 30, 1e-12);
    EXPECT_NEAR(back[1], 20, 1e-12);
    EXPECT_NEAR(back[2], 10, 1e-12);

    // With the second angle at 90 or -90 the first and third turns share one axis, and only their
    // combination can be recovered. The inverse puts it all in the first angle and returns 0 for
    // the third, so only inputs with a third angle of 0 come back unchanged.
    const double gimbal[3] = {10, 90, 0};
    vut_rotMatAngles(m, 3, gimbal, &rotated);
    vut_rotMatToAngles(back, m);
    EXPECT_NEAR(back[0], 10, 1e-12);
    EXPECT_EQ(back[1], 90.0);
    EXPECT_EQ(back[2], 0.0);
    const double gimbalDown[3] = {-40, -90, 0};
    vut_rotMatAngles(m, 3, gimbalDown, &rotated);
    vut_rotMatToAngles(back, m);
    EXPECT_NEAR(back[0], -40, 1e-12);
    EXPECT_EQ(back[1], -90.0);

    std::mt19937 rng(37);
    // The ranges keep clear of the jump at 180 degrees and of the shared-axis case at 90, where
    // the first and third angles could not be recovered separately.
    std::uniform_real_distribution<double> a1(-179, 179), a2(-85, 85);
    for (int trial = 0; trial < 100; trial++)
    {
        const double in[3] = {a1(rng), a2(rng), a1(rng)};
        vut_rotMatAngles(m, 3, in, &rotated);
        expectRotation(m, 1e-14);
        vut_rotMatToAngles(back, m);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(back[i], in[i], 1e-9) << "trial " << trial;
        float inf[3] = {(float)in[0], (float)in[1], (float)in[2]};
        float mf[9];
        vut_rotMatAnglesf(mf, 3, inf, &rotated);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(mf[i], m[i], 1e-6);
    }

    // Float form zeroes tiny sines and cosines without forcing the partner.
    float mf[9];
    const float f90[3] = {90, 0, 0};
    vut_rotMatAnglesf(mf, 3, f90, &rotated);
    EXPECT_EQ(rotated, 1);
    EXPECT_EQ(mf[0], 0.0f);
    EXPECT_EQ(mf[1], 1.0f);
    EXPECT_EQ(mf[3], -1.0f);
    const float f1[1] = {90};
    // In float the one-angle form zeroes the tiny cosine as well, unlike the double form, which
    // matched vut_rotMatAxis exactly above.
    vut_rotMatAnglesf(mf, 1, f1, &rotated);
    EXPECT_EQ(mf[0], 0.0f);
    EXPECT_EQ(mf[1], 1.0f);
}

// Every builder on a table of inputs with the triad it must give.
TEST(KitMathRotate, TriadTable)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double o[3] = {0, 0, 0};
    struct Case
    {
        const char* name;
        std::vector<double> want;
        std::vector<double> got;
    };
    std::vector<Case> cases;
    double t[9];
    int err = -1;
    // The lambda copies the current contents of t, so it has to follow its builder before the next
    // one overwrites t. The comparison itself waits for the loop below.
    auto add = [&](const char* name, std::vector<double> want) {
        cases.push_back({name, want, vec(t)});
    };

    const double p1[3] = {2, 0, 0}, p2[3] = {1, 1, 0};
    vut_triadFromPoints(t, 0, o, p1, p2, &err);
    EXPECT_EQ(err, 0);
    add("points kind 0", vec(I));
    // Here x runs to p1 and z is the part of p2 at right angles to it, (0, 1, 0). Then y = z cross
    // x = (0, 0, -1), the second row expected.
    vut_triadFromPoints(t, 1, o, p1, p2, &err); // p2 on the z side of the xz plane
    add("points kind 1", {1, 0, 0, 0, 0, -1, 0, 1, 0});
    const double pz[3] = {0, 0, 3}, px[3] = {1, 0, 1};
    vut_triadFromPoints(t, 2, o, pz, px, &err);
    add("points kind 2", vec(I));
    vut_triadFromPoints(t, 3, o, pz, px, &err);
    add("points kind 3", vec(I));
    // Kind 4 reads x from its second point and the z side from its first, so the swapped points
    // give the same triad as kind 1.
    vut_triadFromPoints(t, 4, o, p2, p1, &err);
    add("points kind 4", {1, 0, 0, 0, 0, -1, 0, 1, 0});

    const double xa[3] = {1, 0, 0};
    vut_triadFromAxis(t, xa);
    add("axis along x", {0, 0, 1, 0, -1, 0, 1, 0, 0});
    const double z2[3] = {0, 0, 2};
    // Only y is normalised. With z = (0, 0, 2), x = y cross z also gets length 2, so a caller that
    // needs an orthonormal triad must pass a unit vector, as the random test does.
    vut_triadFromAxis(t, z2); // z kept unnormalised
    add("axis along z", {2, 0, 0, 0, 1, 0, 0, 0, 2});

    const double zero[3] = {0, 0, 0};
    vut_triadFromXDir(t, zero);
    add("x dir zero", vec(I));
    const double yd[3] = {0, 3, 0};
    vut_triadFromXDir(t, yd); // reference X
    add("x dir along y", {0, 1, 0, 1, 0, 0, 0, 0, -1});
    vut_triadFromXDirY(t, xa);
    add("x dir y", vec(I));
    vut_triadFromXDirY(t, yd); // reference Z near the y axis
    add("x dir y along y", {0, 1, 0, 0, 0, 1, 1, 0, 0});

    const double n5[3] = {0, 0, 5};
    vut_frameFromNormal(t, n5);
    add("normal z", vec(I));
    // A zero normal gives a matrix of zeros, not the identity that vut_triadFromXDir returns for a
    // zero direction. There is no error flag, so the zeros are the only sign.
    vut_frameFromNormal(t, zero);
    add("normal zero", std::vector<double>(9, 0.0));
    const double nx[3] = {4, 0, 0};
    vut_frameFromNormal(t, nx); // reference Y
    add("normal x", {0, 1, 0, 0, 0, 1, 1, 0, 0});
    vut_triadFromZDir(t, n5);
    add("z dir z", vec(I));
    vut_triadFromZDir(t, zero);
    add("z dir zero", std::vector<double>(9, 0.0));

    const double ya[3] = {0, 1, 0};
    // A zero first vector is no error here: x falls back to (1, 0, 0).
    vut_triadFromVectors(t, zero, ya, &err);
    EXPECT_EQ(err, 0);
    add("vectors default x", vec(I));
    const double b2[3] = {5, 7, 0};
    vut_triadFromVectors(t, xa, b2, &err);
    add("vectors x b", vec(I));
    // The third row is the direction of n5 and the first that of b2, whose length is sqrt(25 +
    // 49). Then y = z cross x = (-7, 5, 0) / sqrt(74).
    vut_triadFromVectorsZX(t, n5, b2, &err);
    EXPECT_EQ(err, 0);
    add("vectors zx", {5 / std::sqrt(74.0), 7 / std::sqrt(74.0), 0, -7 / std::sqrt(74.0),
                       5 / std::sqrt(74.0), 0, 0, 0, 1});

    const double square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    vut_triadFromCorners(t, 4, square);
    add("corners quad", vec(I));
    vut_triadFromCorners(t, 3, square);
    add("corners tri", vec(I));
    const double skew[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}; // 2 x 1 rectangle
    vut_triadFromCorners(t, 4, skew);
    add("corners rectangle", vec(I));

    for (const Case& c : cases)
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(c.got[i], c.want[i], 1e-15) << c.name << " entry " << i;

    float tf[9];
    const float n5f[3] = {0, 0, 5}, zf[3] = {0, 0, 0}, nxf[3] = {4, 0, 0};
    vut_frameFromNormalf(tf, n5f);
    EXPECT_EQ(std::vector<float>(tf, tf + 9), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    vut_frameFromNormalf(tf, nxf);
    EXPECT_EQ(std::vector<float>(tf, tf + 9), (std::vector<float>{0, 1, 0, 0, 0, 1, 1, 0, 0}));
    vut_triadFromXDirf(tf, zf);
    EXPECT_EQ(std::vector<float>(tf, tf + 9), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(KitMathRotate, DegenerateTriadsRaiseTheFlag)
{
    const double o[3] = {1, 1, 1}, p1[3] = {3, 1, 1}, onLine[3] = {5, 1, 1};
    double t[9];
    int err;
    // Kinds 0 to 2 must report three ways of leaving the plane undefined: all points on one line,
    // the first point at the origin, and the second point at the origin. Resetting err to -1 makes
    // sure the call itself sets it.
    for (int kind = 0; kind <= 2; kind++)
    {
        err = -1;
        vut_triadFromPoints(t, kind, o, p1, onLine, &err);
        EXPECT_EQ(err, 1) << kind;
        err = -1;
        vut_triadFromPoints(t, kind, o, o, onLine, &err);
        EXPECT_EQ(err, 1) << kind;
        err = -1;
        vut_triadFromPoints(t, kind, o, p1, o, &err);
        EXPECT_EQ(err, 1) << kind;
    }
    // Kinds 3 and 4 have no flag; an unknown kind writes nothing.
    vut_triadFromPoints(t, 3, o, p1, onLine, &err);
    EXPECT_EQ(err, 0);
    double keep[9] = {4, 4, 4, 4, 4, 4, 4, 4, 4};
    err = -1;
    // The matrix keeps its fours, yet err goes from -1 to 0, so a clear flag does not prove that a
    // triad was written.
    vut_triadFromPoints(keep, 7, o, p1, onLine, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(vec(keep), std::vector<double>(9, 4.0));
    vut_triadFromPoints(keep, -1, o, p1, onLine, &err);
    EXPECT_EQ(vec(keep), std::vector<double>(9, 4.0));

    const double xa[3] = {1, 0, 0}, x2[3] = {2, 0, 0}, tinyY[3] = {3, 1e-13, 0},
                 zero[3] = {0, 0, 0};
    vut_triadFromVectors(t, xa, x2, &err);
    EXPECT_EQ(err, 1);
    // Uncleaned, the cross product would be (0, 0, 1e-13), which could still be normalised into a
    // triad built on noise. Setting the tiny y to 0 first makes the vectors parallel and raises
    // the flag.
    vut_triadFromVectors(t, xa, tinyY, &err); // b cleaned before the cross product
    EXPECT_EQ(err, 1);
    vut_triadFromVectorsZX(t, xa, x2, &err);
    EXPECT_EQ(err, 1);
    // Unlike the x axis of vut_triadFromVectors, a zero z axis has no default and is an error.
    vut_triadFromVectorsZX(t, zero, x2, &err);
    EXPECT_EQ(err, 1);
}

// On random input every builder gives a right-handed orthonormal triad with
// the named axis along its direction.
TEST(KitMathRotate, RandomTriadsAreOrthonormal)
{
    std::mt19937 rng(41);
    std::normal_distribution<double> g;
    for (int trial = 0; trial < 100; trial++)
    {
        double a[3], b[3], ua[3], o[3], p1[3], p2[3], t[9];
        for (int i = 0; i < 3; i++)
            a[i] = g(rng) * 3, b[i] = g(rng), o[i] = g(rng);
        double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (int i = 0; i < 3; i++)
            ua[i] = a[i] / la, p1[i] = o[i] + a[i], p2[i] = o[i] + b[i];
        int err;

        // The lambda reads t by reference, so it checks whichever builder ran last. Row 0 is x and
        // row 2 is z, and that row must be the unit vector along a.
        auto checkRow = [&](const char* name, int row)
        {
            SCOPED_TRACE(name);
            expectRotation(t, 1e-13);
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(t[3 * row + i], ua[i], 1e-13);
        };
        vut_triadFromPoints(t, 0, o, p1, p2, &err);
        EXPECT_EQ(err, 0);
        checkRow("points 0", 0);
        vut_triadFromPoints(t, 1, o, p1, p2, &err);
        checkRow("points 1", 0);
        vut_triadFromPoints(t, 2, o, p1, p2, &err);
        checkRow("points 2", 2);
        vut_triadFromPoints(t, 3, o, p1, p2, &err);
        checkRow("points 3", 2);
        vut_triadFromPoints(t, 4, o, p2, p1, &err);
        checkRow("points 4", 0);
        vut_triadFromVectors(t, a, b, &err);
        checkRow("vectors", 0);
        vut_triadFromVectorsZX(t, a, b, &err);
        checkRow("vectors zx", 2);
        vut_triadFromZDir(t, a);
        checkRow("z dir", 2);
        vut_frameFromNormal(t, a);
        checkRow("normal", 2);
        vut_triadFromXDir(t, a);
        checkRow("x dir", 0);
        vut_triadFromXDirY(t, a);
        checkRow("x dir y", 0);
        vut_triadFromAxis(t, ua);
        checkRow("axis", 2);

        // b lies on the named side of the plane that the second point spans.
        double bl[3];
        // The calls above have overwritten t, so it is built again. The loop then gives b in triad
        // coordinates: a positive second component puts b on the +y side, and a zero third one
        // puts it in the xy plane.
        vut_triadFromPoints(t, 0, o, p1, p2, &err);
        for (int i = 0; i < 3; i++)
            bl[i] = t[3 * i] * b[0] + t[3 * i + 1] * b[1] + t[3 * i + 2] * b[2];
        EXPECT_GT(bl[1], 0);
        EXPECT_NEAR(bl[2], 0, 1e-12);
        vut_triadFromVectors(t, a, b, &err);
        for (int i = 0; i < 3; i++)
            bl[i] = t[3 * i] * b[0] + t[3 * i + 1] * b[1] + t[3 * i + 2] * b[2];
        EXPECT_GT(bl[1], 0);
        EXPECT_NEAR(bl[2], 0, 1e-12);

        float af[3] = {(float)a[0], (float)a[1], (float)a[2]}, tf[9];
        vut_frameFromNormalf(tf, af);
        // The float and double forms must pick the same reference axis; a different choice would
        // turn the frame about a and differ by far more than 1e-6.
        vut_frameFromNormal(t, a);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(tf[i], t[i], 1e-6);
        vut_triadFromXDirf(tf, af);
        vut_triadFromXDir(t, a);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(tf[i], t[i], 1e-6);

        double quad[4][3];
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++)
                quad[k][i] = g(rng);
        // Four random points rarely share a plane, yet the result must still be a proper rotation.
        // The call with 3 takes the same array as a triangle.
        vut_triadFromCorners(t, 4, quad);
        expectRotation(t, 1e-13);
        vut_triadFromCorners(t, 3, quad);
        expectRotation(t, 1e-13);
    }
}
} // namespace

} // namespace test_vut_rotate
