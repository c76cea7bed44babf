/*
 * Checks the arithmetic, tolerances and transforms of XJVector and its double-precision
 * counterpart XJVectorD with GoogleTest. Static assertions settle the memory layout at compile
 * time. At run time many tests walk a local table of inputs and expected results, copying an input
 * before a call that changes it and streaming it into the failure message. Rounded results are
 * compared within a tolerance, exactly representable ones with EXPECT_EQ. The tests share no
 * mutable state, so they can run in any order.
 */
#include "XJOGeometryMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <type_traits>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vector
{

// Arrays of these are copied as bytes and handed to OpenGL as they are.
static_assert(sizeof(XJVector) == 3 * sizeof(float), "XJVector must be three packed floats");
static_assert(sizeof(XJVectorD) == 3 * sizeof(double), "XJVectorD must be three packed doubles");
// Copying by memcpy is defined behaviour only for trivially copyable types; a user-written copy
// constructor or destructor would break this at compile time.
static_assert(std::is_trivially_copyable<XJVector>::value, "XJVector must be copyable as bytes");
static_assert(std::is_trivially_copyable<XJVectorD>::value, "XJVectorD must be copyable as bytes");

namespace
{
const float kPiF = 3.1415927f;

::testing::AssertionResult Near(const XJVector& v, float x, float y, float z, float tol)
{
    // The tolerance applies to each component separately, not to the distance. A NaN component
    // fails too, because comparisons with NaN are false.
    if (std::fabs(v.x - x) <= tol && std::fabs(v.y - y) <= tol && std::fabs(v.z - z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << x << ", " << y << ", " << z << ")";
}

// Normalize() changes the vector and reports success, GetNormalized() returns the result; both
// must agree, also on failure. Example: {3, 0, 4} has length 5 and gives 0.6, 0, 0.8. Squaring
// 1e20f gives 1e40, beyond the float maximum of about 3.4e38, so a plain float sum of squares
// would become infinite.
TEST(GeoVector, NormalizeTable)
{
    struct
    {
        XJVector in;
        bool ok;
        XJVector out;
    } cases[] = {
        {{0, 0, 0}, false, {0, 0, 0}},
        {{3, 0, 4}, true, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, true, {0, -1, 0}},
        // The squared length underflows in single precision: a zero vector.
        {{1e-25f, 0, 0}, false, {0, 0, 0}},
        // The squared length overflows, the vector itself is fine.
        {{1e20f, 0, 0}, true, {1, 0, 0}},
        {{3e30f, 4e30f, 0}, true, {0.6f, 0.8f, 0}},
    };
    for (const auto& c : cases)
    {
        XJVector v = c.in;
        EXPECT_EQ(v.Normalize(), c.ok) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_TRUE(Near(v, c.out.x, c.out.y, c.out.z, 1e-6f));
        EXPECT_TRUE(Near(c.in.GetNormalized(), c.out.x, c.out.y, c.out.z, 1e-6f));
    }
}

TEST(GeoVector, NormalizeDoubleKeepsPrecisionAndHandlesHugeVectors)
{
    XJVectorD v(1.0, 1.0, 1.0);
    EXPECT_TRUE(v.Normalize());
    EXPECT_NEAR(v.x, 1.0 / std::sqrt(3.0), 1e-15);
    // The squares, near 1e401, exceed the double range as well, so the length cannot come from a
    // direct sum of squares. The 3:4:5 ratio gives 0.6 and 0.8.
    XJVectorD big(0.0, 3e200, 4e200);
    EXPECT_TRUE(big.Normalize());
    EXPECT_NEAR(big.y, 0.6, 1e-15);
    EXPECT_NEAR(big.z, 0.8, 1e-15);
    XJVectorD zero(0.0, 0.0, 0.0);
    EXPECT_FALSE(zero.Normalize());
    // A failed Normalize() must leave exact zeros; the true argument rules out values that are
    // merely tiny.
    EXPECT_TRUE(zero.IsZero(true));
}

// A target length of 0 succeeds for any input, while a nonzero target fails on the zero vector,
// which has no direction to scale. A negative length reverses the vector: {3, 0, 4} has length 5,
// so -5 scales it by -1.
TEST(GeoVector, SetLengthTable)
{
    struct
    {
        XJVector in;
        float length;
        bool ok;
        XJVector out;
    } cases[] = {
        {{1, 2, 3}, 0.0f, true, {0, 0, 0}},    {{0, 0, 0}, 2.0f, false, {0, 0, 0}},
        {{0, 0, 0}, 0.0f, true, {0, 0, 0}},    {{3, 0, 4}, 10.0f, true, {6, 0, 8}},
        {{3, 0, 4}, -5.0f, true, {-3, 0, -4}}, {{1e20f, 0, 0}, 1.0f, true, {1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        XJVector v = c.in;
        EXPECT_EQ(v.SetLength(c.length), c.ok) << c.length;
        EXPECT_TRUE(Near(v, c.out.x, c.out.y, c.out.z, 1e-5f));
    }
    XJVectorD d(0.0, 3.0, 4.0);
    EXPECT_TRUE(d.SetLength(1.0));
    EXPECT_NEAR(d.z, 0.8, 1e-15);
}

// On a tie the lowest index wins: {1, 2, 2} reports index 1. The maximum compares signed values
// and the absolute index compares magnitudes, so {-5, -1, -3} gives -1 at index 1 but absolute
// index 0.
TEST(GeoVector, LargestComponentTies)
{
    struct
    {
        XJVector v;
        float max;
        int index;
        int absIndex;
    } cases[] = {
        {{1, 1, 1}, 1, 0, 0},     {{1, 2, 2}, 2, 1, 1},  {{1, 2, 3}, 3, 2, 2},
        {{-5, -1, -3}, -1, 1, 0}, {{1, -1, 1}, 1, 0, 0}, {{1, 2, -2}, 2, 1, 1},
        {{0, 0, -1}, 0, 0, 2},    {{-1, 0, 0}, 0, 1, 0},
    };
    for (const auto& c : cases)
    {
        // Starts outside the valid range, so a call that does not write the index is noticed.
        int index = -1;
        EXPECT_EQ(c.v.GetMaxComponent(&index), c.max);
        EXPECT_EQ(index, c.index) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_EQ(c.v.GetMaxAbsComponentIndex(), c.absIndex)
            << c.v.x << " " << c.v.y << " " << c.v.z;
        const XJVectorD d(c.v.x, c.v.y, c.v.z);
        EXPECT_EQ(d.GetMaxComponent(&index), double(c.max));
        EXPECT_EQ(index, c.index);
    }
}

// An angle with a zero vector is defined as 0. For the 1e20f rows a float dot product reaches
// infinity, and infinity divided by infinity would be NaN.
TEST(GeoVector, AngleTable)
{
    struct
    {
        XJVector a, b;
        float radians;
    } cases[] = {
        {{1, 2, 3}, {-1, -2, -3}, kPiF},
        {{1, 0, 0}, {0, 1, 0}, kPiF / 2},
        {{1, 0, 0}, {1, 1, 0}, kPiF / 4},
        {{2, 0, 0}, {5, 0, 0}, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 0, 0}, 0.0f},
        // Products overflow single precision; the angle must still be right.
        {{1e20f, 0, 0}, {1e20f, 1e20f, 0}, kPiF / 4},
        {{1e20f, 0, 0}, {-3e25f, 0, 0}, kPiF},
    };
    for (const auto& c : cases)
    {
        const float a = c.a.GetAngle(c.b);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.radians, 1e-6f) << c.a.x << " " << c.b.x;
        // The optional flag selects degrees. The tolerance is wider here because neighbouring
        // floats near 180 are already about 1.5e-5 apart.
        EXPECT_NEAR(c.a.GetAngle(c.b, true), c.radians * 180.0f / kPiF, 1e-4f);
    }
    XJVectorD a(1, 0, 0), b(-1, 0, 0);
    EXPECT_EQ(a.GetAngle(b), 3.141592653589793);
    EXPECT_NEAR(a.GetAngle(b, true), 180.0, 1e-12);
}

// The components of an undefined vector are so large that their squares overflow even in their own
// precision. The angle has no meaning then; the rule is just that it is not NaN.
TEST(GeoVector, AngleOfUndefinedVectorsIsNotNaN)
{
    XJVector u;
    u.SetUndefined();
    EXPECT_FALSE(std::isnan(u.GetAngle(u)));
    XJVectorD ud;
    ud.SetUndefined();
    EXPECT_FALSE(std::isnan(ud.GetAngle(XJVectorD(1, 0, 0))));
}

// Opposite directions count as parallel. The zero vector is handled asymmetrically: as the first
// operand it is parallel to anything in the table, but a nonzero vector is not parallel to a zero
// second operand. Rows with zero components in b catch an implementation that divides component by
// component without a check.
TEST(GeoVector, ParallelTable)
{
    struct
    {
        XJVector a, b;
        bool parallel;
    } cases[] = {
        {{2, 4, 6}, {-1, -2, -3}, true},  {{1, 0, 0}, {0, 1, 0}, false},
        {{0, 0, 0}, {0, 0, 0}, true},     {{0, 2, 0}, {0, 1, 0}, true},
        {{1, 0, 0}, {0, 0, 0}, false},    {{0, 0, 1}, {0, 0, -3}, true},
        {{1, 2, 3.1f}, {1, 2, 3}, false}, {{0, 0, 0}, {1, 2, 3}, true},
        {{1, 1, 0}, {0, 1, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.IsParallel(c.b), c.parallel)
            << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") vs (" << c.b.x << "," << c.b.y
            << "," << c.b.z << ")";
}

TEST(GeoVector, ZeroAndEqualityUseTheirTolerances)
{
    // The float tolerance lies between 1e-31 and 1e-29, the double one between 1e-61 and 1e-59.
    // Passing true asks for exact zeros.
    const XJVector tiny(1e-31f, 0, -1e-31f);
    EXPECT_TRUE(tiny.IsZero());
    EXPECT_FALSE(tiny.IsZero(true));
    EXPECT_FALSE(XJVector(1e-29f, 0, 0).IsZero());
    const XJVectorD tinyD(1e-61, 0, 0);
    EXPECT_TRUE(tinyD.IsZero());
    EXPECT_FALSE(XJVectorD(1e-59, 0, 0).IsZero());

    // IsEqual() accepts a difference of about 5e-6 and rejects 1e-4, whereas == and != are exact.
    const XJVector a(1, 1, 1), b(1.000005f, 1, 1);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a.IsEqual(XJVector(1.0001f, 1, 1)));
}

// The result is not unit length. For {1, 2, 3} y stays 0 and z balances x: 1 * 1 + 3 * (-1/3) = 0.
// With z zero, y does the balancing: 1 * 1 + 2 * (-0.5) = 0. A vector along x, or the zero vector,
// gets the y axis, so the result is nonzero even for zero input.
TEST(GeoVector, AnyPerpendicular)
{
    struct
    {
        XJVector v, expected;
    } cases[] = {
        {{1, 2, 3}, {1, 0, -1.0f / 3.0f}},
        {{1, 2, 0}, {1, -0.5f, 0}},
        {{5, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases)
    {
        const XJVector p = c.v.GetAnyPerpendicular();
        EXPECT_TRUE(Near(p, c.expected.x, c.expected.y, c.expected.z, 1e-6f));
        EXPECT_NEAR(p.Dot(c.v), 0.0f, 1e-6f);
    }
}

// The operands are small integers and halves, which float holds exactly, so exact comparison is
// valid. a and b differ by {3, 4, 0}, hence the squared distance 25 and the distance 5.
TEST(GeoVector, ArithmeticAndDistances)
{
    const XJVector a(1, 2, 3), b(4, 6, 3);
    EXPECT_EQ(a + b, XJVector(5, 8, 6));
    EXPECT_EQ(b - a, XJVector(3, 4, 0));
    EXPECT_EQ(-a, XJVector(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, XJVector(2, 4, 6));
    EXPECT_EQ(2.0f * a, XJVector(2, 4, 6));
    EXPECT_EQ(b / 2.0f, XJVector(2, 3, 1.5f));
    EXPECT_EQ(a.Dot(b), 25.0f);
    EXPECT_EQ(XJVector(1, 0, 0).Cross(XJVector(0, 1, 0)), XJVector(0, 0, 1));
    EXPECT_EQ(XJVector(0, 1, 0).Cross(XJVector(0, 0, 1)), XJVector(1, 0, 0));
    EXPECT_EQ(a.Cross(b), XJVector(2 * 3 - 3 * 6, 3 * 4 - 1 * 3, 1 * 6 - 2 * 4));
    EXPECT_EQ(XJVector::DistanceSquared(a, b), 25.0f);
    EXPECT_EQ(XJVector::Distance(a, b), 5.0f);
    EXPECT_EQ(XJVectorD::Distance(XJVectorD(0, 0, 0), XJVectorD(0, 3, 4)), 5.0);
    EXPECT_EQ(XJVector(3, 0, 4).GetLength(), 5.0f);
}

TEST(GeoVector, RoundAndAverage)
{
    // Halves round away from zero; rounding half to even would give 2 and -2.
    XJVector v(2.5f, -2.5f, 0.4f);
    v.Round();
    EXPECT_EQ(v, XJVector(3, -3, 0));

    const XJVector pts[] = {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}};
    // Starts with nonzero values so that a result left unwritten would show.
    XJVector mean(9, 9, 9);
    mean.SetAverage(pts, 3);
    EXPECT_TRUE(Near(mean, 1, 1, 0, 1e-6f));
    // An empty set must not give 0/0.
    mean.SetAverage(pts, 0);
    EXPECT_EQ(mean, XJVector(0, 0, 0));
    // A null pointer with a positive count also gives zero, so the pointer has to be tested before
    // any item is read.
    mean.SetAverage(nullptr, 5);
    EXPECT_EQ(mean, XJVector(0, 0, 0));
}

TEST(GeoVector, TransformsWorkInPlace)
{
    XJMatrix4 M;
    M.SetIdentity();
    // Matrices are column-major: elements 12 to 14 hold the translation, which moves points but
    // not direction vectors.
    M.m[12] = 1, M.m[13] = 2, M.m[14] = 3;
    XJVector p(5, 6, 7);
    p.TransformPoint(M);
    EXPECT_EQ(p, XJVector(6, 8, 10));
    XJVector d(5, 6, 7);
    d.TransformVector(M);
    EXPECT_EQ(d, XJVector(5, 6, 7));

    // A quarter turn about z reads every input before writing.
    XJMatrix4 R;
    R.SetZero();
    R.m[1] = 1, R.m[4] = -1, R.m[10] = 1, R.m[15] = 1;
    R.m[3] = 99; // the bottom row is ignored, no division by w
    XJVector q(1, 2, 3);
    q.TransformPoint(R);
    // x becomes -y = -2 and y becomes the old x = 1. Had x been overwritten first, y would come
    // out as -2.
    EXPECT_EQ(q, XJVector(-2, 1, 3));
    q.TransformVector(R);
    EXPECT_EQ(q, XJVector(-1, -2, 3));
}

TEST(GeoVector, DoubleTransformsWidenFloatMatrices)
{
    XJMatrix4 M;
    M.SetIdentity();
    M.m[12] = 0.5f;
    // Neighbouring floats near 1e9 are 64 apart, so the added 0.5 survives only if the sum is done
    // in double.
    XJVectorD p(1e9, 0, 0);
    p.TransformPoint(M);
    EXPECT_EQ(p.x, 1e9 + 0.5); // not representable in float arithmetic

    XJMatrix4D MD;
    MD.SetIdentity();
    MD.m[13] = 0.25;
    MD.m[0] = 2;
    XJVectorD q(1, 1, 1);
    q.TransformPoint(MD);
    EXPECT_EQ(q, XJVectorD(2, 1.25, 1));
    // The second call starts from {2, 1.25, 1}: x doubles again to 4, but y gets no further 0.25.
    q.TransformVector(MD);
    EXPECT_EQ(q, XJVectorD(4, 1.25, 1));
    XJVectorD r(1, 1, 1);
    r.TransformVector(M);
    EXPECT_EQ(r, XJVectorD(1, 1, 1));
}

TEST(GeoVector, DoubleIndexAndUndefined)
{
    XJVectorD v(1, 2, 3);
    // An index outside 0 to 2 falls back to x instead of reading past the vector, so 3, -1 and 7
    // yield 1.
    const int idx[] = {0, 1, 2, 3, -1, 7};
    const double expected[] = {1, 2, 3, 1, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[idx[i]], expected[i]) << idx[i];
    v[2] = 9;
    EXPECT_EQ(v.z, 9);

    // One huge component is enough to make a vector undefined. The limit lies between 1e307 and
    // 1.1e308, and the sign matters: -DBL_MAX is an ordinary value.
    struct
    {
        XJVectorD v;
        bool undefined;
    } cases[] = {
        {{DBL_MAX, DBL_MAX, DBL_MAX}, true},
        {{0, 1.1e308, 0}, true},
        {{0, 0, 1e307}, false},
        {{-DBL_MAX, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.IsUndefined(), c.undefined) << c.v.x << " " << c.v.y << " " << c.v.z;
    XJVectorD u(0, 0, 0);
    u.SetUndefined();
    EXPECT_TRUE(u.IsUndefined());
    EXPECT_EQ(u.x, DBL_MAX);

    XJVector f(0, 0, 0);
    f.SetUndefined();
    EXPECT_EQ(f.z, FLT_MAX);
    EXPECT_TRUE(f.IsUndefined());
    // The float limit lies between 2.9e38 and 3e38, so it sits below FLT_MAX itself.
    EXPECT_TRUE(XJVector(0, 3e38f, 0).IsUndefined());
    EXPECT_FALSE(XJVector(0, 2.9e38f, 0).IsUndefined());
}

TEST(GeoVector, ConversionFromDouble)
{
    // Narrowing rounds to the nearest float, the same value the literal 0.1f has, so equality may
    // be exact.
    const XJVector v(XJVectorD(0.1, -2.0, 1e10));
    EXPECT_EQ(v, XJVector(0.1f, -2.0f, 1e10f));
}
} // namespace

} // namespace test_vector
