/*
 * Pins the numeric helpers to literal cases: tolerant comparison, guarded division, signed
 * squares, powers of two, rounding and range mapping. Tables serve the rules with many inputs,
 * single expectations the separate edges. EXPECT_EQ marks results that must match exactly, while
 * EXPECT_NEAR leaves room for floating-point error in logarithms and decimal rounding. The tests
 * share no state, so their order does not matter.
 */
#include "XJOTolerance.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_tolerance
{

namespace
{
struct FloatPair
{
    float a, b;
    bool equal;
};

TEST(Tolerance, FloatEqualTable)
{
    // The limit is relative: 0.009 apart is equal at 1000, yet 2e-11 apart is not at 1e-6. Against
    // 0 a tiny absolute bound applies, between 1e-31 and 1e-29. Equal infinities need care, as
    // their difference is NaN.
    const FloatPair cases[] = {
        {1.0f, 1.000005f, true},  {1.0f, 1.0001f, false}, {0.0f, 1e-31f, true},
        {0.0f, 1e-29f, false},    {-1.0f, 1.0f, false},   {1000.0f, 1000.009f, true},
        {1e-6f, 1.00002e-6f, false}, {0.0f, 0.0f, true},  {-5.0f, -5.00001f, true},
        {INFINITY, INFINITY, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(XJFloatEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(XJFloatEqual(c.b, c.a), c.equal) << "symmetric " << c.a << " vs " << c.b;
    }
}

TEST(Tolerance, OrderedComparisonsUseTheTolerance)
{
    EXPECT_FALSE(XJFloatLess(1.0f, 1.000005f));
    EXPECT_TRUE(XJFloatLessOrEqual(1.0f, 1.000005f));
    EXPECT_FALSE(XJFloatGreater(1.000005f, 1.0f));
    EXPECT_TRUE(XJFloatGreaterOrEqual(1.0f, 1.000005f));
    EXPECT_TRUE(XJFloatLess(1.0f, 1.1f));
    EXPECT_TRUE(XJFloatGreater(1.1f, 1.0f));
}

TEST(Tolerance, DoubleEqualTable)
{
    struct
    {
        double a, b;
        bool equal;
    } cases[] = {{0, 0, true},         {0, 1e-61, true},  {0, 1e-59, false},
                 {1.0, 1.000005, true}, {1.0, 1.0001, false}, {-2.0, 2.0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(XJDoubleEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Tolerance, DivisionAndSquares)
{
    EXPECT_EQ(XJSafeDivide(1.0f, 0.0f), FLT_MAX);
    EXPECT_EQ(XJSafeDivide(1.0, 0.0), DBL_MAX);
    EXPECT_EQ(XJSafeDivideToInt(7, 2), 3);
    // Truncates toward zero: -3.5 becomes -3, where a floor would give -4.
    EXPECT_EQ(XJSafeDivideToInt(-7, 2), -3);
    EXPECT_EQ(XJSafeDivideToInt(7, 1e-31f), INT_MAX);
    EXPECT_EQ(XJSignedSquare(-3, true), -9);
    EXPECT_EQ(XJSignedSquare(-3, false), 9);
    // 1e-19 squared is about 1e-38, which a float can still hold as a subnormal, yet the result
    // must be exactly 0.
    EXPECT_EQ(XJSignedSquare(true, 1e-19f), 0.0f);
    EXPECT_EQ(XJSignedSquare(true, -2.0f), -4.0f);
}

TEST(Tolerance, PowersOfTwo)
{
    EXPECT_EQ(XJNextPowerOfTwo(1), 1);
    EXPECT_EQ(XJNextPowerOfTwo(5), 8);
    EXPECT_EQ(XJNextPowerOfTwo(64), 64);
    EXPECT_EQ(XJNextPowerOfTwo(1000), 1024);
    // Around every power an int holds: the power itself, one below, one above.
    for (int k = 0; k <= 30; ++k)
    {
        const unsigned p = 1u << k;
        EXPECT_EQ(XJNextPowerOfTwo(p), int(p)) << "2^" << k;
        // For p = 2, one below is 1, itself a power, so the answer would be 1 and not p.
        if (p > 2)
        {
            EXPECT_EQ(XJNextPowerOfTwo(p - 1), int(p)) << "2^" << k << " - 1";
        }
        if (k < 30)
        {
            EXPECT_EQ(XJNextPowerOfTwo(p + 1), int(p << 1)) << "2^" << k << " + 1";
        }
    }
    EXPECT_EQ(XJNextPowerOfTwo(0), 1);
    // No int holds the answer beyond 2^30.
    EXPECT_EQ(XJNextPowerOfTwo((1u << 30) + 1), 0);
    EXPECT_EQ(XJNextPowerOfTwo(0xFFFFFFFFu), 0);
    EXPECT_FALSE(XJIsPowerOfTwo(0));
    EXPECT_TRUE(XJIsPowerOfTwo(64));
    EXPECT_FALSE(XJIsPowerOfTwo(65));
    EXPECT_TRUE(XJIsPowerOfTwo(1));
    EXPECT_EQ(XJPowerOfTwo(10), 1024);
    EXPECT_NEAR(XJLog2(8.0), 3.0, 1e-12);
}

TEST(Tolerance, Rounding)
{
    // Halves go away from zero; rounding half to even would give 2 and -2.
    EXPECT_EQ(XJRound(2.5f), 3.0f);
    EXPECT_EQ(XJRound(-2.5f), -3.0f);
    EXPECT_EQ(XJSign(0.0f), 1);
    EXPECT_EQ(XJSign(-0.1f), -1);
    EXPECT_NEAR(XJRoundToDecimals(1, 1.25), 1.3, 1e-12);
    EXPECT_NEAR(XJRoundToDecimals(1, -1.25), -1.3, 1e-12);
    EXPECT_NEAR(XJRoundToDecimals(0, -0.5), -1.0, 1e-12);
    EXPECT_NEAR(XJRoundToDecimals(1, 1.25f), 1.3f, 1e-6f);
    EXPECT_NEAR(XJRoundToSignificantDigits(2, 123456.0), 120000.0, 1e-6);
    EXPECT_NEAR(XJRoundToSignificantDigits(3, -0.000123456), -0.000123, 1e-12);
    EXPECT_EQ(XJRoundToSignificantDigits(2, 0.0), 0.0);
}

TEST(Tolerance, MapAndRange)
{
    EXPECT_FLOAT_EQ(XJLinearMap(5, 0, 10, 100, 200), 150.0f);
    EXPECT_EQ(XJLinearMap(5, 3, 3, 100, 200), FLT_MAX);
    // NaN fails every ordered comparison, so the helper must ask whether the value is inside, not
    // whether it is outside.
    EXPECT_FALSE(XJIsInRange(NAN, -FLT_MAX, FLT_MAX));
    EXPECT_FALSE(XJIsInRange(std::nan(""), -DBL_MAX, DBL_MAX));
    EXPECT_TRUE(XJIsInRange(1.0f, 1.0f, 2.0f));
    EXPECT_FALSE(XJIsInRange(2.5, 1.0, 2.0));
}
} // namespace

} // namespace test_tolerance
