/*
 * Checks the float and double 4x4 matrices through small cases worked by hand and random matrices
 * built to be invertible. Storage is column-major: m[4 * column + row], so the translation sits in
 * m[12] to m[14] and the bottom row in m[3], m[7], m[11] and m[15]. Points are columns, so in a
 * product the right factor acts first. The helpers build inputs and measure the largest cell
 * error; exact comparison is kept for results that must match cell for cell, such as calls whose
 * output is also an input.
 */
#include "XJOGeometryMath.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_matrix
{

// The memcmp checks below and the pointer comparisons such as M[1] == M.m + 4 need 16 cells in a
// row with no padding.
static_assert(sizeof(XJMatrix4) == 16 * sizeof(float), "XJMatrix4 must be 16 packed floats");
static_assert(sizeof(XJMatrix4D) == 16 * sizeof(double), "XJMatrix4D must be 16 packed doubles");
static_assert(std::is_trivially_copyable<XJMatrix4>::value, "XJMatrix4 must be copyable as bytes");

namespace
{
template <class M> M Identity()
{
    M I;
    I.SetIdentity();
    return I;
}

// Diagonally dominant, so well conditioned; includes a projective row.
template <class M> M RandomMatrix(std::mt19937& gen)
{
    // Off-diagonal cells stay within 1 in size, so three of them add up to at most 3, while a
    // diagonal cell is at least 5 - 1 = 4. That keeps the matrix invertible whatever the generator
    // yields.
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    M A;
    // Adding 0 turns the reference type of m[0] into a plain value type, so the cast goes to float
    // or double to suit M.
    for (int i = 0; i < 16; ++i)
        A.m[i] = decltype(A.m[0] + 0)(u(gen));
    // Cells 0, 5, 10 and 15 are the diagonal. The random sign lets determinants of either sign
    // occur.
    for (int i = 0; i < 4; ++i)
        A.m[5 * i] += (u(gen) > 0 ? 5 : -5);
    return A;
}

// Largest absolute difference over the 16 cells, taken in double so that float matrices lose
// nothing in the subtraction.
template <class M> double MaxDiff(const M& A, const M& B)
{
    double d = 0;
    for (int i = 0; i < 16; ++i)
        d = std::max(d, std::fabs(double(A.m[i]) - double(B.m[i])));
    return d;
}

// The x axis goes to +y and the y axis to -x, then (1, 2, 3) is added: the point (1, 0, 0) becomes
// (0, 1, 0) and ends at (1, 3, 3).
XJMatrix4 RotZ90WithTranslation()
{
    XJMatrix4 M;
    M.SetZero();
    M.m[1] = 1, M.m[4] = -1, M.m[10] = 1, M.m[15] = 1;
    M.m[12] = 1, M.m[13] = 2, M.m[14] = 3;
    return M;
}

TEST(GeoMatrix, InverseTimesMatrixIsIdentity)
{
    // The fixed seed repeats the same sequence, and the streamed n names the round that failed.
    std::mt19937 gen(7);
    for (int n = 0; n < 50; ++n)
    {
        const XJMatrix4 A = RandomMatrix<XJMatrix4>(gen);
        XJMatrix4 R;
        ASSERT_TRUE(A.GetInverse(R));
        // Both orders are tried because an inverse has to work from either side. The bound leaves
        // room for float rounding; the double case below uses 1e-13.
        EXPECT_LT(MaxDiff(A * R, Identity<XJMatrix4>()), 1e-5) << n;
        EXPECT_LT(MaxDiff(R * A, Identity<XJMatrix4>()), 1e-5) << n;
        // The three ways to invert must agree to the last bit, hence exact equality with no
        // tolerance.
        EXPECT_EQ(A.GetInverse(), R);

        XJMatrix4 B = A;
        ASSERT_TRUE(B.Invert());
        EXPECT_EQ(B, R);

        const XJMatrix4D AD = RandomMatrix<XJMatrix4D>(gen);
        XJMatrix4D RD;
        ASSERT_TRUE(AD.GetInverse(RD));
        EXPECT_LT(MaxDiff(AD * RD, Identity<XJMatrix4D>()), 1e-13) << n;
    }
}

TEST(GeoMatrix, InverseIntoItselfUsesAllInputs)
{
    std::mt19937 gen(3);
    const XJMatrix4D A = RandomMatrix<XJMatrix4D>(gen);
    XJMatrix4D expected;
    ASSERT_TRUE(A.GetInverse(expected));
    XJMatrix4D B = A;
    // Source and result are the same object. If a cell were written before the last read of the
    // old values, later cells would be computed from a mix of old and new, and the exact
    // comparison would fail.
    ASSERT_TRUE(B.GetInverse(B));
    EXPECT_EQ(B, expected);
}

TEST(GeoMatrix, NearlySingularInverseIsRefusedAndOutputUntouched)
{
    XJMatrix4D D;
    D.SetIdentity();
    // With the other diagonal cells at 1 the determinant equals this cell. 1e-61 is refused here
    // and 1e-59 is accepted at the end, so the limit lies between the two.
    D.m[0] = 1e-61;
    EXPECT_NEAR(D.GetDeterminant(), 1e-61, 1e-75);

    XJMatrix4 F;
    F.SetIdentity();
    // Each factor fits a float, but the product is 1e-16 * 1e-15 * 1e-15 * 1e-15 = 1e-61, far
    // below the smallest float. It falls under the same limit as the double case.
    F.m[0] = 1e-16f, F.m[5] = 1e-15f, F.m[10] = 1e-15f, F.m[15] = 1e-15f;
    EXPECT_LT(std::fabs(F.GetDeterminant()), 1e-60);

    XJMatrix4 rank3; // column 2 is the sum of columns 0 and 1
    rank3.SetIdentity();
    rank3.m[8] = 1, rank3.m[9] = 1, rank3.m[10] = 0;
    XJMatrix4 nan;
    nan.SetIdentity();
    // A NaN makes the determinant NaN, for which any ordered comparison is false. The refusal test
    // has to be written so that this case ends up refused too.
    nan.m[5] = NAN;

    const XJMatrix4 singularFloats[] = {F, rank3, nan};
    for (const XJMatrix4& S : singularFloats)
    {
        // The 7s mark the output, so a write made before the refusal would show.
        XJMatrix4 out(7.0f);
        EXPECT_FALSE(S.GetInverse(out));
        EXPECT_EQ(out, XJMatrix4(7.0f));
        XJMatrix4 self = S;
        EXPECT_FALSE(self.Invert());
        // Bytes are compared because NaN is not equal to itself; operator== could not confirm that
        // the NaN matrix is unchanged.
        EXPECT_EQ(std::memcmp(self.m, S.m, sizeof self.m), 0);
        XJMatrix4 zero;
        zero.SetZero();
        // The form that returns the matrix has no success flag, so it signals a refusal with a
        // zero matrix.
        EXPECT_EQ(S.GetInverse(), zero);
    }

    XJMatrix4D out(7.0);
    EXPECT_FALSE(D.GetInverse(out));
    EXPECT_EQ(out, XJMatrix4D(7.0));
    XJMatrix4D zero;
    zero.SetZero();
    EXPECT_EQ(D.GetInverse(), zero);
    XJMatrix4D self = D;
    EXPECT_FALSE(self.Invert());
    EXPECT_EQ(self, D);

    // Just above the limit it is inverted.
    D.m[0] = 1e-59;
    EXPECT_TRUE(D.GetInverse(out));
    // The inverse of 1e-59 is 1e59; the margin of 1e45 is one part in 1e14, close to double
    // precision.
    EXPECT_NEAR(out.m[0], 1e59, 1e45);
}

TEST(GeoMatrix, DeterminantAndAdjoint)
{
    XJMatrix4 D;
    D.SetIdentity();
    D.m[0] = 2, D.m[5] = 3, D.m[10] = 4, D.m[15] = 5;
    // For a diagonal matrix the determinant is the product 2 * 3 * 4 * 5 = 120.
    EXPECT_DOUBLE_EQ(D.GetDeterminant(), 120.0);

    XJMatrix4 P; // exchanges x and y
    P.SetZero();
    P.m[1] = 1, P.m[4] = 1, P.m[10] = 1, P.m[15] = 1;
    EXPECT_DOUBLE_EQ(P.GetDeterminant(), -1.0);

    std::mt19937 gen(11);
    const XJMatrix4D A = RandomMatrix<XJMatrix4D>(gen);
    XJMatrix4D adj;
    A.GetAdjoint(adj);
    XJMatrix4D expected = Identity<XJMatrix4D>();
    expected *= A.GetDeterminant();
    // A matrix times its adjoint is the determinant times the identity. This ties both methods
    // together without dividing, and a transposed adjoint or a wrong cofactor sign would break it.
    EXPECT_LT(MaxDiff(A * adj, expected), 1e-9);
}

TEST(GeoMatrix, ProductWithAliasedResult)
{
    std::mt19937 gen(5);
    for (int n = 0; n < 10; ++n)
    {
        const XJMatrix4 A = RandomMatrix<XJMatrix4>(gen), B = RandomMatrix<XJMatrix4>(gen);
        XJMatrix4 AB;
        A.Multiply(B, AB);

        XJMatrix4 left = A;
        // The result is the left factor, then the right one, then both at once. Each case must
        // equal the product written to a separate matrix, so the inputs have to be read before
        // they are overwritten.
        left.Multiply(B, left);
        EXPECT_EQ(left, AB);

        XJMatrix4 right = B;
        A.Multiply(right, right);
        EXPECT_EQ(right, AB);

        XJMatrix4 both = A, square;
        A.Multiply(A, square);
        both.Multiply(both, both);
        EXPECT_EQ(both, square);

        XJMatrix4 op = A;
        op *= B;
        EXPECT_EQ(op, AB);
        EXPECT_EQ(A * B, AB);
    }
    // The right-hand factor is applied to a point first.
    XJMatrix4 T = Identity<XJMatrix4>(), S = Identity<XJMatrix4>();
    T.m[12] = 1;
    S.m[0] = 2;
    XJVector p(0, 0, 0);
    // T moves the origin to x = 1 and S doubles it to 2. The other order would scale the origin
    // first and end at 1.
    p.TransformPoint(S * T);
    EXPECT_EQ(p, XJVector(2, 0, 0));
}

TEST(GeoMatrix, TranslateAndScaleOrder)
{
    XJMatrix4 M = Identity<XJMatrix4>();
    M.Translate(1, 0, 0);
    XJVector o(0, 0, 0);
    o.TransformPoint(M);
    EXPECT_EQ(o, XJVector(1, 0, 0));

    XJMatrix4 left = M;
    // Scale acts after what M already does: the origin goes to 1, then to 2.
    left.Scale(2, 2, 2);
    o.Set(0, 0, 0);
    o.TransformPoint(left);
    EXPECT_EQ(o, XJVector(2, 0, 0));

    XJMatrix4 right = M;
    // PostScale acts before M: the origin stays 0 and moves to 1, while x = 1 becomes 2 and then
    // 3.
    right.PostScale(2, 2, 2);
    o.Set(0, 0, 0);
    o.TransformPoint(right);
    EXPECT_EQ(o, XJVector(1, 0, 0));
    XJVector x(1, 0, 0);
    x.TransformPoint(right);
    EXPECT_EQ(x, XJVector(3, 0, 0));

    // Translation before versus after a quarter turn about z.
    XJMatrix4 R = RotZ90WithTranslation();
    R.m[12] = R.m[13] = R.m[14] = 0;
    XJMatrix4 pre = R, post = R;
    // PostTranslate moves the point to (1, 0, 0) and the turn carries it to (0, 1, 0). Translate
    // turns the origin first, which changes nothing, then adds (1, 0, 0).
    pre.PostTranslate(1, 0, 0);
    post.Translate(XJVector(1, 0, 0));
    XJVector a(0, 0, 0), b(0, 0, 0);
    a.TransformPoint(pre);
    b.TransformPoint(post);
    EXPECT_EQ(a, XJVector(0, 1, 0));
    EXPECT_EQ(b, XJVector(1, 0, 0));

    // Translate on a projective matrix weighs by the bottom row.
    XJMatrix4 proj;
    proj.SetZero();
    // With m[3] = 2 the bottom row is (2, 0, 0, 0). Translate adds 1, 2 and 3 times that row to
    // the upper rows, giving 2, 4 and 6 in column 0; a shortcut that touched just m[12] to m[14]
    // would miss this.
    proj.m[3] = 2;
    proj.Translate(1, 2, 3);
    EXPECT_EQ(proj.m[0], 2);
    EXPECT_EQ(proj.m[1], 4);
    EXPECT_EQ(proj.m[2], 6);
    XJMatrix4D d = Identity<XJMatrix4D>();
    // PostTranslate adds 1, 2 and 3 times the first three columns to the last one, so m[15]
    // becomes 1 + 1 * 1 = 2.
    d.m[3] = 1;
    d.PostTranslate(1, 2, 3);
    EXPECT_EQ(d.m[15], 2.0);
    EXPECT_EQ(d.m[12], 1.0);
}

TEST(GeoMatrix, RigidInverse)
{
    const XJMatrix4 M = RotZ90WithTranslation();
    XJMatrix4 inv = M;
    // A rotation is undone by its transpose, so the inverse moves by minus the transposed rotation
    // of (1, 2, 3), which is (-2, 1, -3). This holds for rotation plus translation, not for scaled
    // or projective matrices.
    inv.InvertRigid();
    EXPECT_LT(MaxDiff(inv * M, Identity<XJMatrix4>()), 1e-6);
    EXPECT_LT(MaxDiff(M * inv, Identity<XJMatrix4>()), 1e-6);
    XJMatrix4 general;
    ASSERT_TRUE(M.GetInverse(general));
    EXPECT_LT(MaxDiff(inv, general), 1e-6);
    XJMatrix4 other;
    other.SetRigidInverse(M);
    EXPECT_EQ(other, inv);
    XJMatrix4 self = M;
    // The source is the object being written, so its rotation and translation must be read before
    // they are replaced.
    self.SetRigidInverse(self);
    EXPECT_EQ(self, inv);
}

TEST(GeoMatrix, HandednessAndDiagonal)
{
    XJMatrix4 M = Identity<XJMatrix4>();
    EXPECT_TRUE(M.IsRightHanded());
    EXPECT_EQ(M.GetNumNegativeDiagonal(), 0);
    // Mirroring one axis flips the handedness and leaves one negative diagonal cell.
    M.Scale(-1, 1, 1);
    EXPECT_FALSE(M.IsRightHanded());
    EXPECT_EQ(M.GetNumNegativeDiagonal(), 1);
    const XJVector4 d = M.GetDiagonal();
    EXPECT_EQ(d.x, -1);
    EXPECT_EQ(d.w, 1);

    XJMatrix4D axes;
    axes.SetFromAxes(XJVectorD(1, 0, 0), XJVectorD(0, 1, 0), XJVectorD(0, 0, -1));
    EXPECT_FALSE(axes.IsRightHanded());
    // A quarter turn about z has zeros on the diagonal yet is right-handed: x cross y gives (0, 0,
    // 1), which is the z axis. Handedness therefore cannot be read from the diagonal signs.
    axes.SetFromAxes(XJVectorD(0, 1, 0), XJVectorD(-1, 0, 0), XJVectorD(0, 0, 1));
    EXPECT_TRUE(axes.IsRightHanded());
    EXPECT_EQ(axes.GetDiagonal().x, 0.0);
}

TEST(GeoMatrix, AxesRoundTrip)
{
    // Starting from 5s shows that SetFromAxes also writes the bottom row and the translation
    // column.
    XJMatrix4 M(5.0f);
    const XJVector X(1, 2, 3), Y(4, 5, 6), Z(7, 8, 9);
    M.SetFromAxes(X, Y, Z);
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(M.m, expected, sizeof expected), 0);
    XJVector a(0, 0, 0), c(0, 0, 0);
    // A null pointer skips that axis, so callers can ask for just the ones they need.
    M.GetAxes(&a, nullptr, &c);
    EXPECT_EQ(a, X);
    EXPECT_EQ(c, Z);
}

TEST(GeoMatrix, FrameToFrame)
{
    XJMatrix4 M;
    // Frame 2 is frame 1 turned a quarter about z; inputs need not be unit.
    EXPECT_TRUE(M.SetFromFrames(XJVector(2, 0, 0), XJVector(0, 3, 0), XJVector(0, 4, 0),
                                XJVector(-5, 0, 0)));
    XJMatrix4 expected = RotZ90WithTranslation();
    expected.m[12] = expected.m[13] = expected.m[14] = 0;
    EXPECT_LT(MaxDiff(M, expected), 1e-7);

    // A degenerate second frame is reported.
    EXPECT_FALSE(M.SetFromFrames(XJVector(1, 0, 0), XJVector(0, 1, 0), XJVector(1, 0, 0),
                                 XJVector(2, 0, 0)));
    XJMatrix4D D;
    EXPECT_TRUE(D.SetFromFrames(XJVectorD(1, 0, 0), XJVectorD(0, 1, 0), XJVectorD(1, 0, 0),
                                XJVectorD(0, 1, 0)));
    EXPECT_TRUE(D.IsIdentity());
}

TEST(GeoMatrix, Blocks)
{
    XJMatrix4 M;
    M.SetZero();
    const float v[4] = {1, 2, 3, 4};
    // The first index picks the column and the second the row, so (1, 2) is m[4 * 1 + 2] = m[6].
    // Values are taken down one column before the next: 1 and 2 go to m[6] and m[7], 3 and 4 to
    // m[10] and m[11].
    M.SetBlock(1, 2, 2, 2, v);
    EXPECT_EQ(M.m[6], 1);
    EXPECT_EQ(M.m[7], 2);
    EXPECT_EQ(M.m[10], 3);
    EXPECT_EQ(M.m[11], 4);
    float back[4] = {0, 0, 0, 0};
    M.GetBlock(1, 2, 2, 2, back);
    EXPECT_EQ(std::memcmp(back, v, sizeof v), 0);

    // One column by three rows: m[0] to m[2] are filled and m[3] stays 0.
    M.FillBlock(0, 0, 1, 3, 9);
    EXPECT_EQ(M.m[0], 9);
    EXPECT_EQ(M.m[2], 9);
    EXPECT_EQ(M.m[3], 0);

    // Blocks reaching past the matrix only touch the cells inside it.
    XJMatrix4 E;
    E.SetZero();
    // Of the four cells just (3, 3) exists, which is m[15]. Clearing it must give back the zero
    // matrix, which shows nothing else was written.
    E.SetBlock(3, 3, 2, 2, v);
    EXPECT_EQ(E.m[15], 1);
    E.m[15] = 0;
    XJMatrix4 zero;
    zero.SetZero();
    EXPECT_EQ(E, zero);
    // Columns -1 and 0 are asked for, and the part in column 0 is still filled.
    E.FillBlock(-1, 0, 2, 1, 9);
    EXPECT_EQ(E.m[0], 9);
    float out[4] = {-1, -1, -1, -1};
    // Outside cells leave their slots in the caller's buffer alone, so the -1 values survive. The
    // buffer keeps the layout of the full block.
    E.GetBlock(3, 3, 2, 2, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[3], -1);
}

TEST(GeoMatrix, UndefinedAndColumns)
{
    const XJMatrix4 U(FLT_MAX);
    EXPECT_TRUE(U.IsUndefined());
    XJMatrix4 onlyM1 = Identity<XJMatrix4>();
    // A single FLT_MAX in m[1] does not make the matrix undefined.
    onlyM1.m[1] = FLT_MAX;
    EXPECT_FALSE(onlyM1.IsUndefined());
    XJMatrix4 set = Identity<XJMatrix4>();
    set.SetUndefined();
    EXPECT_EQ(set, U);
    XJMatrix4D UD(0.0);
    UD.SetUndefined();
    EXPECT_TRUE(UD.IsUndefined());
    EXPECT_EQ(UD.m[9], DBL_MAX);
    // 1e307 is beyond float range but below DBL_MAX, so the double type must compare with its own
    // limit.
    XJMatrix4D bigButDefined(1e307);
    EXPECT_FALSE(bigButDefined.IsUndefined());

    XJMatrix4 M = Identity<XJMatrix4>();
    EXPECT_EQ(M[7], M.m);
    // An index outside 0 to 3 gives column 0 rather than an address outside the array.
    EXPECT_EQ(M[-1], M.m);
    EXPECT_EQ(M[1], M.m + 4);
    EXPECT_EQ(M[3], M.m + 12);
    M[3][1] = 6;
    EXPECT_EQ(M.m[13], 6);
}

TEST(GeoMatrix, IdentityAndEqualityTolerances)
{
    XJMatrix4 M = Identity<XJMatrix4>();
    // The diagonal may be off by 5e-6 but not by 1e-4. Off-diagonal cells are held far tighter:
    // 1e-31 counts as zero and 1e-20 does not. operator== allows neither.
    M.m[5] = 1.000005f;
    M.m[4] = 1e-31f;
    EXPECT_TRUE(M.IsIdentity());
    EXPECT_FALSE(M == Identity<XJMatrix4>());
    EXPECT_TRUE(M.IsEqual(Identity<XJMatrix4>(), false));
    M.m[4] = 1e-20f;
    EXPECT_FALSE(M.IsIdentity());
    M.m[4] = 0;
    M.m[5] = 1.0001f;
    EXPECT_FALSE(M.IsIdentity());

    XJMatrix4D D = Identity<XJMatrix4D>();
    D.m[1] = 1e-61;
    EXPECT_TRUE(D.IsIdentity());
    D.m[1] = 1e-40; // float zero but not double zero
    EXPECT_FALSE(D.IsIdentity());
}

TEST(GeoMatrix, TransposeConvertAndArithmetic)
{
    XJMatrix4 M;
    // Each cell holds its own index, so a transposed cell tells where it came from: T.m[14] is
    // column 3, row 2, and reads M.m[11].
    for (int i = 0; i < 16; ++i)
        M.m[i] = float(i);
    XJMatrix4 T;
    T.SetTransposed(M);
    EXPECT_EQ(T.m[1], 4);
    EXPECT_EQ(T.m[4], 1);
    EXPECT_EQ(T.m[14], 11);
    XJMatrix4 self = M;
    // In place, both cells of a pair must be read before either is written.
    self.SetTransposed(self);
    EXPECT_EQ(self, T);
    self.Transpose();
    EXPECT_EQ(self, M);

    const XJMatrix4D D(M);
    EXPECT_EQ(D.m[15], 15.0);
    double dbl[16];
    M.GetAsDoubles(dbl);
    EXPECT_EQ(dbl[7], 7.0);
    XJMatrix4D fine;
    fine.SetIdentity();
    fine.m[12] = 0.1;
    float flt[16];
    fine.GetAsFloats(flt);
    EXPECT_EQ(flt[12], 0.1f);
    EXPECT_EQ(XJMatrix4(fine).m[12], 0.1f);
    XJMatrix4 from;
    from.SetFromArray(flt);
    EXPECT_EQ(from, XJMatrix4(fine));

    // Small whole numbers are exact in float, so equality is fair here: m[5] goes 5, 10, back to
    // 5, then 15.
    XJMatrix4 sum = M + M;
    EXPECT_EQ(sum.m[3], 6);
    EXPECT_EQ((sum - M), M);
    EXPECT_EQ((-M).m[2], -2);
    sum /= 2.0f;
    EXPECT_EQ(sum, M);
    sum *= 3.0f;
    EXPECT_EQ(sum.m[5], 15);
    sum -= M;
    sum += M;
    EXPECT_EQ(sum.m[5], 15);
}

TEST(GeoMatrix, PrintWritesFourRows)
{
    // The trace file name is shared state, so it is put back before the text is checked and later
    // tests see the old value.
    const XJString savedTrace = XJTraceGetFileName();
    XJTraceSetFileName(XJString((::testing::TempDir() + "corvex_geo_print.txt").c_str()));
    XJMatrix4 M = Identity<XJMatrix4>();
    M.m[12] = 5;
    M.m[1] = -0.25f;
    ::testing::internal::CaptureStderr();
    M.Print();
    const std::string out = ::testing::internal::GetCapturedStderr();
    XJTraceSetFileName(savedTrace);
    // Rows are printed across the columns: m[12] = 5 ends the first line and m[1] = -0.25 starts
    // the second.
    EXPECT_EQ(out, " 1.000000  0.000000  0.000000  5.000000\n"
                   " -0.250000  1.000000  0.000000  0.000000\n"
                   " 0.000000  0.000000  1.000000  0.000000\n"
                   " 0.000000  0.000000  0.000000  1.000000\n");
}
} // namespace

} // namespace test_matrix
