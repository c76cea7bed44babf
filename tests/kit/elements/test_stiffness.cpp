/*
 * Checks the elastic stiffness, a symmetric 6x6 matrix in packed form: building it from constants,
 * condensing it and rotating it, along with rotations of tensors and vectors. The condensation and
 * rotation calls change their matrix in place, so the tests keep the built one and work on copies,
 * then compare entries with closed formulas. Indices 1 to 3 are the normal components, 4 is the
 * shear xy, 5 is yz and 6 is xz.
 */
#include "vut_stiffness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_stiffness
{

namespace
{
const double pi = 3.141592653589793;

// Position in the lower triangle stored row by row: at(2, 1) = 1, at(4, 1) = 6, at(6, 6) = 20.
// Both indices must be 1 to 6.
int at(int i, int j) // 1-based Voigt indices, either order
{
    if (i < j)
        std::swap(i, j);
    return i * (i - 1) / 2 + j - 1;
}

void expectSame(const double* a, const double* b, double tol, const char* what)
{
    for (int i = 0; i < 21; i++)
        EXPECT_NEAR(a[i], b[i], tol) << what << " entry " << i;
}
} // namespace

TEST(KitMathStiffness, BuildsFromConstants)
{
    double K[21];
    int err = 7;
    // With E = 1 and nu = 0 the normal block is the unit matrix and the shear modulus E / (2 (1 +
    // nu)) is 0.5.
    const double iso[2] = {1.0, 0.0};
    vut_elasticStiffness(0, iso, K, &err);
    EXPECT_EQ(err, 0);
    for (int i = 1; i <= 6; i++)
        for (int j = 1; j <= i; j++)
            EXPECT_DOUBLE_EQ(K[at(i, j)], i == j ? (i <= 3 ? 1.0 : 0.5) : 0.0) << i << j;

    // Orthotropic constants that are isotropic give the isotropic normal block.
    const double E = 210.0, nu = 0.3;
    const double iso2[2] = {E, nu};
    const double ortho[9] = {E, E, E, nu, nu, nu, 1, 2, 3};
    double Ki[21], Ko[21];
    vut_elasticStiffness(0, iso2, Ki, &err);
    vut_elasticStiffness(2, ortho, Ko, &err);
    EXPECT_EQ(err, 0);
    // The first six packed entries are rows 1 to 3, the normal block. The shear moduli are
    // constants of their own here and go straight to the diagonal, so they are checked apart.
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(Ko[i], Ki[i], 1e-10 * E);
    EXPECT_EQ(Ko[at(4, 4)], 1.0);
    EXPECT_EQ(Ko[at(5, 5)], 2.0);
    EXPECT_EQ(Ko[at(6, 6)], 3.0);

    // Plane orthotropic: the inverse of the in-plane compliance.
    const double plane[6] = {100.0, 50.0, 0.25, 7, 8, 9};
    vut_elasticStiffness(1, plane, K, &err);
    EXPECT_EQ(err, 0);
    double S11 = 1 / 100.0, S22 = 1 / 50.0, S12 = -0.25 / 100.0;
    // Stiffness times compliance must be the unit matrix; these are its entries (1,1), (2,1) and
    // (2,2).
    EXPECT_NEAR(K[at(1, 1)] * S11 + K[at(2, 1)] * S12, 1.0, 1e-12);
    EXPECT_NEAR(K[at(2, 1)] * S11 + K[at(2, 2)] * S12, 0.0, 1e-12);
    EXPECT_NEAR(K[at(2, 1)] * S12 + K[at(2, 2)] * S22, 1.0, 1e-12);
    EXPECT_EQ(K[at(3, 3)], 0.0);
    EXPECT_EQ(K[at(6, 6)], 9.0);

    double full[21];
    for (int i = 0; i < 21; i++)
        full[i] = i * 1.5;
    vut_elasticStiffness(3, full, K, &err);
    expectSame(K, full, 0.0, "type 3");
}

TEST(KitMathStiffness, InadmissibleConstantsLeaveKUnchanged)
{
    struct Case
    {
        int type;
        double props[9];
        int wantErr;
    };
    // For type 1 the limit E1/E2 is 2: 1.5 squared is 2.25, and sqrt(2) tries the limit itself.
    // For type 2, three ratios of 0.9 give the compliance the eigenvalue 1 - 2 * 0.9 = -0.8.
    const Case cases[] = {
        {1, {100.0, 50.0, 1.5, 1, 1, 1}, 1},        // nu12^2 >= E1/E2
        {1, {100.0, 50.0, std::sqrt(2.0), 1, 1, 1}, 1},
        {2, {1, 1, 1, 0.9, 0.9, 0.9, 1, 1, 1}, 1},  // compliance not positive
        {9, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},        // unknown type: nothing written
    };
    for (const Case& c : cases) {
        double K[21];
        // A different value in each entry exposes a partial write.
        for (int i = 0; i < 21; i++)
            K[i] = -3.0 - i;
        int err = 5;
        vut_elasticStiffness(c.type, c.props, K, &err);
        EXPECT_EQ(err, c.wantErr) << "type " << c.type;
        for (int i = 0; i < 21; i++)
            EXPECT_EQ(K[i], -3.0 - i) << "type " << c.type;
    }
}

TEST(KitMathStiffness, Condensation)
{
    const double E = 70.0, nu = 0.33;
    const double props[2] = {E, nu};
    double K[21], K0[21];
    int err = 0;
    vut_elasticStiffness(0, props, K, &err);
    for (int i = 0; i < 21; i++)
        K0[i] = K[i];
    const int none[6] = {0, 0, 0, 0, 0, 0};
    vut_condenseStiffness(1, none, K);
    expectSame(K, K0, 0.0, "no flags");
    for (int full : {0, 1}) {
        for (int i = 0; i < 21; i++)
            K[i] = K0[i];
        // Zero stress 33 eliminates row 3: K11 becomes K11 - K31^2 / K33, the plane stress value E
        // / (1 - nu^2). An isotropic matrix has no coupling between normal and shear terms, so
        // both values of full agree.
        const int zz[6] = {0, 0, 1, 0, 0, 0};
        vut_condenseStiffness(full, zz, K);
        EXPECT_NEAR(K[at(1, 1)], E / (1 - nu * nu), 1e-10);
        EXPECT_NEAR(K[at(2, 2)], E / (1 - nu * nu), 1e-10);
        EXPECT_NEAR(K[at(2, 1)], nu * E / (1 - nu * nu), 1e-10);
        for (int j = 1; j <= 6; j++)
            EXPECT_EQ(K[at(3, j)], 0.0);
        EXPECT_EQ(K[at(4, 4)], K0[at(4, 4)]);
    }
    // Shear flags only clear; full 0 leaves shear couplings to normals alone.
    double F[21];
    for (int i = 0; i < 21; i++)
        F[i] = K0[i];
    // K53 lies in a flagged row and is cleared with it; K41 touches no flagged row and stays.
    F[at(4, 1)] = 2.0;
    F[at(5, 3)] = 3.0;
    const int flags[6] = {0, 0, 1, 0, 1, 0};
    vut_condenseStiffness(0, flags, F);
    EXPECT_EQ(F[at(4, 1)], 2.0);
    EXPECT_EQ(F[at(5, 5)], 0.0);
    EXPECT_EQ(F[at(5, 3)], 0.0);
    EXPECT_EQ(F[at(6, 6)], K0[at(6, 6)]);
    // A zero pivot is skipped.
    double Z[21] = {0};
    // K33 is 0, so eliminating row 3 would divide by zero. The row is then not cleared either: K31
    // keeps its 1.
    Z[at(1, 1)] = 4.0;
    Z[at(3, 1)] = 1.0;
    const int f3[6] = {0, 0, 1, 0, 0, 0};
    vut_condenseStiffness(1, f3, Z);
    EXPECT_EQ(Z[at(1, 1)], 4.0);
    EXPECT_EQ(Z[at(3, 1)], 1.0);
}

TEST(KitMathStiffness, RotationAboutZ)
{
    // The fixed seed makes the engine repeat its sequence on each run. The angles reach past pi in
    // both directions, and an isotropic matrix must survive any of them unchanged.
    std::mt19937 g(106);
    std::uniform_real_distribution<double> ang(-4.0, 4.0);
    const double props[2] = {200.0, 0.28};
    double Ki[21];
    int err = 0;
    vut_elasticStiffness(0, props, Ki, &err);
    for (int trial = 0; trial < 10; trial++)
        for (int full : {0, 1}) {
            double K[21];
            for (int i = 0; i < 21; i++)
                K[i] = Ki[i];
            vut_rotStiffnessZ(full, K, ang(g));
            expectSame(K, Ki, 1e-10, "isotropic");
        }

    const double ortho[9] = {150.0, 10.0, 12.0, 0.3, 0.4, 0.25, 5.0, 3.0, 4.0};
    double Ko[21], K[21];
    vut_elasticStiffness(2, ortho, Ko, &err);
    for (int i = 0; i < 21; i++)
        K[i] = Ko[i];
    // A quarter turn swaps x and y, so 11 trades with 22 and yz with xz.
    vut_rotStiffnessZ(0, K, pi / 2);
    EXPECT_NEAR(K[at(1, 1)], Ko[at(2, 2)], 1e-10);
    EXPECT_NEAR(K[at(2, 2)], Ko[at(1, 1)], 1e-10);
    EXPECT_NEAR(K[at(5, 5)], Ko[at(6, 6)], 1e-10);
    EXPECT_NEAR(K[at(6, 6)], Ko[at(5, 5)], 1e-10);
    EXPECT_NEAR(K[at(3, 3)], Ko[at(3, 3)], 1e-10);

    // K'65 is cs(K66 - K55), as T.K.T^T gives with the rows T5 and T6.
    const double th = 0.4, c = std::cos(th), s = std::sin(th);
    for (int i = 0; i < 21; i++)
        K[i] = Ko[i];
    vut_rotStiffnessZ(0, K, th);
    EXPECT_NEAR(K[at(6, 5)], c * s * (Ko[at(6, 6)] - Ko[at(5, 5)]), 1e-12);
    EXPECT_NEAR(K[at(5, 5)], c * c * Ko[at(5, 5)] + s * s * Ko[at(6, 6)], 1e-12);
    double k11 = std::pow(c, 4) * Ko[at(1, 1)] + std::pow(s, 4) * Ko[at(2, 2)] +
                 2 * c * c * s * s * (Ko[at(2, 1)] + 2 * Ko[at(4, 4)]);
    EXPECT_NEAR(K[at(1, 1)], k11, 1e-10);
    // The sign shows the sense of the angle: the material turns by +th within fixed axes. Turning
    // the axes instead, as vut_rotSymTensorZ does, would give cs(K32 - K31).
    EXPECT_NEAR(K[at(4, 3)], c * s * (Ko[at(3, 1)] - Ko[at(3, 2)]), 1e-12);
    // Turning about z mixes 5 and 6 with each other but never with 1 to 4.
    for (int j = 1; j <= 4; j++) {
        EXPECT_NEAR(K[at(5, j)], 0.0, 1e-12);
        EXPECT_NEAR(K[at(6, j)], 0.0, 1e-12);
    }

    // full 0 ignores shear couplings; full 1 uses them.
    double A[21], B[21];
    for (int i = 0; i < 21; i++)
        A[i] = B[i] = Ko[i];
    A[at(4, 1)] = B[at(4, 1)] = 2.0;
    A[at(4, 2)] = B[at(4, 2)] = 1.0;
    vut_rotStiffnessZ(0, A, th);
    vut_rotStiffnessZ(1, B, th);
    EXPECT_NEAR(A[at(1, 1)], k11, 1e-10);
    // K41 and K42 enter K'11 with weights 4c^3s and 4cs^3, negative because of the sense of the
    // angle.
    EXPECT_NEAR(B[at(1, 1)], k11 - 4 * (c * c * c * s * 2.0 + c * s * s * s * 1.0), 1e-10);
}

TEST(KitMathStiffness, TensorAndVectorRotations)
{
    // The result holds the components in axes turned by the angle: a pure shear of 1 seen at 45
    // degrees is a pull of 1 and a push of -1, with no shear.
    double t[6] = {0, 0, 0, 1, 0, 0};
    vut_rotSymTensorZ(t, pi / 4);
    EXPECT_NEAR(t[0], 1.0, 1e-12);
    EXPECT_NEAR(t[1], -1.0, 1e-12);
    EXPECT_NEAR(t[3], 0.0, 1e-12);
    // After a quarter turn x' is y and y' is -x, so 11 and 22 swap and the yz value 5 becomes xz
    // with its sign kept.
    double u[6] = {1, 2, 3, 0, 5, 0};
    vut_rotSymTensorZ(u, pi / 2);
    const double want[6] = {2, 1, 3, 0, 0, 5};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(u[i], want[i], 1e-12) << i;

    // Here too the axes turn and the vector stays, so x lies along -y'.
    double v[2] = {1, 0};
    vut_rotVec2(v, pi / 2);
    EXPECT_NEAR(v[0], 0.0, 1e-12);
    EXPECT_NEAR(v[1], -1.0, 1e-12);

    // This call turns the vector itself, right-handed about a unit axis, so x goes to +y, opposite
    // in sense to vut_rotVec2. A third of a turn about the diagonal also carries x to y.
    const double z[3] = {0, 0, 1};
    double w[3] = {1, 0, 0};
    vut_rotVecAxis(z, w, pi / 2);
    EXPECT_NEAR(w[0], 0.0, 1e-12);
    EXPECT_NEAR(w[1], 1.0, 1e-12);
    EXPECT_NEAR(w[2], 0.0, 1e-12);
    const double d[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
    double e[3] = {1, 0, 0};
    vut_rotVecAxis(d, e, 2 * pi / 3);
    EXPECT_NEAR(e[0], 0.0, 1e-12);
    EXPECT_NEAR(e[1], 1.0, 1e-12);
    EXPECT_NEAR(e[2], 0.0, 1e-12);
}

} // namespace test_stiffness
