/*
 * Checks the small value types for rectangles, ranges, colors, sizes and ids, mostly with tables
 * of literal cases. Each test builds its own objects, and several change one object step by step,
 * so the order of the calls within a test matters. Much of the attention goes to the markers for
 * unset values, which differ between types, and to what a method leaves behind when it refuses its
 * input. Results are compared exactly where the arithmetic allows it and with a tolerance
 * elsewhere.
 */
#include "XJOValueTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_valuetypes
{

namespace
{
// NaN compares false with everything, so it slips through range checks that are written as
// rejections.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The larger left edge and the smaller right edge are both 10, so nothing is left in x. Both x
// bounds are then reset to 0 instead of staying at 10.
TEST(ValRectF, IntersectOfTouchingRectanglesEmptiesThatDirection)
{
    XJRectF a(0, 0, 10, 10);
    EXPECT_FALSE(a.Intersect(XJRectF(10, 2, 20, 8)));
    EXPECT_EQ(a.x1, 0.0f);
    EXPECT_EQ(a.x2, 0.0f);
    // The other direction still overlaps and keeps its bounds.
    EXPECT_EQ(a.y1, 2.0f);
    EXPECT_EQ(a.y2, 8.0f);
}

TEST(ValRectF, IntersectOfOverlappingRectangles)
{
    XJRectF a(0, 0, 10, 10);
    EXPECT_TRUE(a.Intersect(XJRectF(5, -5, 15, 4)));
    EXPECT_EQ(a, XJRectF(5, 0, 10, 4));
}

// The lower bounds belong to the rectangle and the upper ones do not, so a point on an edge shared
// by two adjacent rectangles lies in just one of them.
TEST(ValRectF, ContainsExcludesRightAndUpperEdge)
{
    const XJRectF r(1, 2, 3, 4);
    EXPECT_TRUE(r.Contains(1, 2));
    EXPECT_FALSE(r.Contains(3, 4));
    EXPECT_FALSE(r.Contains(3, 3));
    EXPECT_FALSE(r.Contains(2, 4));
    EXPECT_TRUE(r.Contains(2.999f, 3.999f));
}

TEST(ValRectF, NormalizeInflateTranslateAndUndefined)
{
    XJRectF r(5, 6, 1, 2);
    r.Normalize();
    EXPECT_EQ(r, XJRectF(1, 2, 5, 6));
    // Each edge moves outward by the given amount, so the size grows by twice that: x from 1..5 to
    // 0..6, y from 2..6 to 0..8.
    r.Inflate(1, 2);
    EXPECT_EQ(r, XJRectF(0, 0, 6, 8));
    r.Translate(1, -1);
    EXPECT_EQ(r, XJRectF(1, -1, 7, 7));
    EXPECT_FLOAT_EQ(r.GetSize().x, 6.0f);
    EXPECT_FALSE(r.IsUndefined());
    // The undefined limit lies below FLT_MAX: one coordinate of 3.0e38 is enough. A default
    // rectangle is all zeros and not marked this way.
    r.x2 = 3.0e38f;
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_EQ(XJRectF(), XJRectF(0, 0, 0, 0));
}

// The empty range runs from 1e30 down to -1e30, so the first ordinary value is below the minimum
// and above the maximum and sets both. Add returns whether a bound moved, hence false for a
// repeated 3.
TEST(ValFloatRange, AddIgnoresUndefinedValues)
{
    XJFloatRange r;
    EXPECT_TRUE(r.IsUnset());
    EXPECT_FALSE(r.Add(FLT_MAX));
    EXPECT_EQ(r, XJFloatRange(1e30f, -1e30f));
    EXPECT_TRUE(r.Add(3.0f));
    EXPECT_EQ(r, XJFloatRange(3.0f, 3.0f));
    EXPECT_FALSE(r.Add(3.0f));
    EXPECT_TRUE(r.Add(-1.0f));
    EXPECT_FALSE(r.Add(kNaN));
    EXPECT_EQ(r, XJFloatRange(-1.0f, 3.0f));
    EXPECT_TRUE(r.IsValid());
}

TEST(ValFloatRange, StateTests)
{
    // Unset means that a bound holds a marker value. Undefined is wider and also covers an
    // inverted range such as 2..1, whose bounds are ordinary numbers.
    struct Case
    {
        float min, max;
        bool valid, undefined, unset;
    };
    const Case cases[] = {
        {1e30f, -1e30f, false, true, true},   // empty
        {0.0f, 0.0f, true, false, false},     // a point
        {2.0f, 1.0f, false, true, false},     // inverted
        {0.0f, FLT_MAX, false, true, true},   // undefined bound
        {-5.0f, 5.0f, true, false, false},
    };
    for (const Case& c : cases)
    {
        const XJFloatRange r(c.min, c.max);
        EXPECT_EQ(r.IsValid(), c.valid) << c.min << " " << c.max;
        EXPECT_EQ(r.IsUndefined(), c.undefined) << c.min << " " << c.max;
        EXPECT_EQ(r.IsUnset(), c.unset) << c.min << " " << c.max;
    }
}

TEST(ValFloatRange, ContainsWithToleranceBeyondTheBounds)
{
    // The bounds are widened slightly: 0.009 above the maximum still counts as inside, but 1 above
    // does not.
    const XJFloatRange r(1000.0f, 2000.0f);
    EXPECT_TRUE(r.Contains(1500.0f));
    EXPECT_TRUE(r.Contains(2000.009f)); // equal to the bound within the tolerance
    EXPECT_TRUE(r.Contains(999.995f));
    EXPECT_FALSE(r.Contains(2001.0f));
    EXPECT_FALSE(r.Contains(kNaN));
}

TEST(ValFloatRange, ClampRelativePositionAndExtend)
{
    XJFloatRange r(0.0f, 4.0f);
    float v = 5.0f;
    EXPECT_TRUE(r.Clamp(v));
    EXPECT_EQ(v, 4.0f);
    EXPECT_FALSE(r.Clamp(v));
    EXPECT_FLOAT_EQ(r.GetRelativePosition(1.0f), 0.25f);
    // A range without width would mean dividing by zero, so FLT_MAX is returned as the undefined
    // marker.
    EXPECT_EQ(XJFloatRange(2.0f, 2.0f).GetRelativePosition(2.0f), FLT_MAX);

    // A range with one undefined bound is refused as a whole; its usable minimum of -1 is not
    // taken over either.
    EXPECT_FALSE(r.Extend(XJFloatRange(-1.0f, FLT_MAX)));
    EXPECT_EQ(r, XJFloatRange(0.0f, 4.0f));
    EXPECT_TRUE(r.Extend(XJFloatRange(-1.0f, 2.0f)));
    EXPECT_EQ(r, XJFloatRange(-1.0f, 4.0f));

    float lo = 0, hi = 0;
    EXPECT_TRUE(r.GetRange(&lo, &hi));
    EXPECT_EQ(lo, -1.0f);
    EXPECT_EQ(hi, 4.0f);
    EXPECT_FALSE(XJFloatRange().GetRange(&lo, &hi));
}

TEST(ValFloatRangeIds, FirstItemAtAnExtremeKeepsItsId)
{
    XJFloatRangeIds r;
    EXPECT_EQ(r.minID, -1);
    EXPECT_TRUE(r.Add(5.0f, 7));
    EXPECT_EQ(r.min, 5.0f);
    EXPECT_EQ(r.max, 5.0f);
    EXPECT_EQ(r.minID, 7);
    EXPECT_EQ(r.maxID, 7);
    // A tie does not replace the stored id, so the first item to reach an extreme keeps it.
    EXPECT_FALSE(r.Add(5.0f, 9));
    EXPECT_EQ(r.minID, 7);
    EXPECT_EQ(r.maxID, 7);
    EXPECT_TRUE(r.Add(6.0f, 2));
    EXPECT_EQ(r.maxID, 2);
    EXPECT_EQ(r.minID, 7);

    XJFloatRangeIds other;
    other.Add(-3.0f, 11);
    other.Add(5.5f, 12);
    // Each bound brings its own id along: the minimum -3 arrives with id 11, while 5.5 does not
    // beat 6 and the maximum keeps id 2.
    EXPECT_TRUE(r.Extend(other));
    EXPECT_EQ(r.min, -3.0f);
    EXPECT_EQ(r.minID, 11);
    EXPECT_EQ(r.max, 6.0f);
    EXPECT_EQ(r.maxID, 2);

    r.SetUndefined();
    EXPECT_TRUE(r.IsUnset());
    EXPECT_EQ(r.maxID, -1);
}

TEST(ValIntRange, UndefinedMarkersAndLength)
{
    // The empty markers are almost the full int span apart, and a plain max - min would be
    // -4294967294, which does not fit into an int.
    XJIntRange r;
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_EQ(r.min, INT_MAX);
    EXPECT_EQ(r.max, -2147483647);
    (void)r.GetLength(); // must not overflow
    EXPECT_TRUE(r.Add(4));
    EXPECT_TRUE(r.Add(-2));
    // The length is max - min, 4 - (-2) = 6, not the count of integers in the range, which is 7.
    EXPECT_EQ(r.GetLength(), 6);
    EXPECT_TRUE(r.IsValid());
    EXPECT_TRUE(r.Contains(4));
    EXPECT_FALSE(r.Contains(5));
    int v = 9;
    EXPECT_TRUE(r.Clamp(v));
    EXPECT_EQ(v, 4);
    // Unlike the float range, every value counts.
    EXPECT_TRUE(r.Extend(XJIntRange(INT_MAX - 1, INT_MAX - 1)));
    EXPECT_EQ(r.max, INT_MAX - 1);
}

TEST(ValUintRange, ComparesUnsigned)
{
    XJUintRange r;
    EXPECT_TRUE(r.IsUndefined());
    // 3000000000 does not fit into a signed int. Compared as signed it would be negative, and the
    // 5 added next would wrongly become the maximum.
    EXPECT_TRUE(r.Add(3000000000u));
    EXPECT_TRUE(r.Add(5u));
    EXPECT_EQ(r.min, 5u);
    EXPECT_EQ(r.max, 3000000000u);
    EXPECT_EQ(r.GetLength(), 2999999995u);
    EXPECT_TRUE(r.IsValid());
    EXPECT_FALSE(XJUintRange(0u, 0u).IsValid()); // a maximum of 0 is the marker
}

TEST(ValFreeFunctions, ClampAndRange)
{
    int i = -3;
    // The clamp functions return whether the value was changed, so a second call on the clamped
    // value gives false.
    EXPECT_TRUE(XJClampInt(i, 0, 10));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(XJClampInt(i, 0, 10));
    uint32_t u = 40;
    EXPECT_TRUE(XJClampUint(u, 1, 30));
    EXPECT_EQ(u, 30u);
    float f = 2.5f;
    EXPECT_TRUE(XJClampFloat(f, 0.0f, 1.0f));
    EXPECT_EQ(f, 1.0f);
    // Both ends are inclusive, so a range of a single value contains that value.
    EXPECT_TRUE(XJIsInRange(5, 5, 5));
    EXPECT_FALSE(XJIsInRange(4000000000u, 0u, 3999999999u));
    int* a = &i;
    int* b = nullptr;
    // Only the pointers change places; the integer they refer to is untouched.
    XJSwap(a, b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, &i);
}

// The channel is multiplied by 255 and truncated, not rounded: 0.999 gives 254.745 and thus 254,
// 0.5 gives 127.5 and thus 127. NaN must be caught before the conversion, since casting it to an
// integer is undefined behaviour in C++.
TEST(ValColor, FloatToByteTruncatesAndClamps)
{
    struct Case
    {
        float in;
        int out;
    };
    const Case cases[] = {{1.0f, 255}, {0.999f, 254}, {0.0f, 0}, {0.5f, 127},
                          {1.5f, 255}, {-0.25f, 0},  {kNaN, 0}, {1e30f, 255}};
    for (const Case& c : cases)
    {
        XJColor color;
        color.Set(c.in, 0.0f, 0.0f);
        EXPECT_EQ(color.r, c.out) << c.in;
    }
    XJColor c;
    // The alpha of 0 has no influence; the color channels are neither scaled by it nor dropped.
    c.SetFromFloat(XJColorRGBA(0.2f, 0.4f, 1.0f, 0.0f));
    EXPECT_EQ(c, XJColor(51, 102, 255));
}

TEST(ValColor, ScaleClampsEqualityAndInvert)
{
    XJColor c(100, 200, 10);
    // Channels are limited one by one, so the hue can shift: 200 * 2 stops at 255 while the other
    // two are doubled exactly.
    c.Scale(2.0f);
    EXPECT_EQ(c, XJColor(200, 255, 20));
    c.Scale(-1.0f);
    EXPECT_EQ(c, XJColor(0, 0, 0));
    XJColor a(10, 20, 30);
    // The tolerance applies to each channel separately and includes its limit: differences of 2,
    // -2 and 0 pass, a difference of 3 in red alone fails.
    EXPECT_TRUE(a.IsEqual(XJColor(12, 18, 30), 2));
    EXPECT_FALSE(a.IsEqual(XJColor(13, 20, 30), 2));
    EXPECT_FALSE(a.IsEqual(XJColor(11, 20, 30), 0));
    a.Invert();
    EXPECT_EQ(a, XJColor(245, 235, 225));
}

TEST(ValColorF, LuminanceContrastAndBytes)
{
    XJColorF c;
    c.SetFromBytes(XJColor(255, 0, 51));
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_TRUE(c.IsValid());
    EXPECT_FALSE(XJColorF(1.1f, 0, 0).IsValid());
    XJColorF k;
    // The contrast color is black or white depending on luminance. Pure blue counts as dark
    // although one channel is at its maximum, and so gets white.
    k.SetContrastColor(XJColorF(1, 1, 1));
    EXPECT_EQ(k, XJColorF(0, 0, 0));
    k.SetContrastColor(XJColorF(0, 0, 1)); // luminance 0.0721
    EXPECT_EQ(k, XJColorF(1, 1, 1));
    XJColorRGBA rgba;
    // Bytes carry no alpha, so it is set to 1. Invert includes alpha, which turns the opaque green
    // into a fully transparent magenta.
    rgba.SetFromBytes(XJColor(0, 255, 0));
    EXPECT_EQ(rgba, XJColorRGBA(0, 1, 0, 1));
    rgba.Invert();
    EXPECT_EQ(rgba, XJColorRGBA(1, 0, 1, 0));
}

TEST(ValColorF, FromHSV)
{
    // Hues beyond a full turn wrap, so 720 is red again, and 30 lies halfway between red and
    // yellow with green at 0.5. With saturation 0 the hue is not looked at, which is why -10 is
    // accepted here.
    struct Case
    {
        float h, s, v;
        float r, g, b;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0},        {120, 1, 1, 0, 1, 0},     {240, 1, 1, 0, 0, 1},
        {60, 1, 1, 1, 1, 0},       {300, 1, 0.5f, 0.5f, 0, 0.5f},
        {720, 1, 1, 1, 0, 0},      {30, 1, 1, 1, 0.5f, 0},   {-10, 0, 0.3f, 0.3f, 0.3f, 0.3f},
        {90, 2.0f, 1, 0.5f, 1, 0}, // saturation clamped to 1
    };
    for (const Case& c : cases)
    {
        // The start value of 9 lies outside the results, so a channel that was not written would
        // show up.
        XJColorF color(9, 9, 9);
        EXPECT_TRUE(color.SetFromHSV(c.h, c.s, c.v)) << c.h;
        EXPECT_NEAR(color.r, c.r, 1e-6) << c.h;
        EXPECT_NEAR(color.g, c.g, 1e-6) << c.h;
        EXPECT_NEAR(color.b, c.b, 1e-6) << c.h;
    }
}

// The saturation has to be above 0 here, because grey accepts any hue. A refused call must leave
// the color as it was.
TEST(ValColorF, FromHSVRefusesNegativeAndNonFiniteHue)
{
    for (float h : {-10.0f, kNaN, std::numeric_limits<float>::infinity()})
    {
        XJColorF color(0.1f, 0.2f, 0.3f);
        EXPECT_FALSE(color.SetFromHSV(h, 0.5f, 1.0f)) << h;
        EXPECT_EQ(color, XJColorF(0.1f, 0.2f, 0.3f));
    }
}

TEST(ValColorF, GetHSV)
{
    float h = 0, s = 0, v = 0;
    // Black has no hue and reports -1. SetFromHSV still takes that back, because the saturation is
    // 0 as well.
    XJColorF(0, 0, 0).GetHSV(&h, &s, &v);
    EXPECT_EQ(h, -1.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.0f);
    XJColorF(1, 0, 1).GetHSV(&h, &s, &v);
    EXPECT_FLOAT_EQ(h, 300.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // Outputs that are not wanted may be null. Blue is the largest channel, so the hue starts at
    // 240 and moves by 60 * (0.2 - 0.4) / 0.6 = -20 degrees.
    XJColorF(0.2f, 0.4f, 0.8f).GetHSV(&h, nullptr, nullptr);
    EXPECT_FLOAT_EQ(h, 220.0f);
    // Round trip.
    XJColorF back;
    float s2 = 0, v2 = 0;
    XJColorF(0.2f, 0.4f, 0.8f).GetHSV(&h, &s2, &v2);
    ASSERT_TRUE(back.SetFromHSV(h, s2, v2));
    EXPECT_NEAR(back.r, 0.2f, 1e-6);
    EXPECT_NEAR(back.g, 0.4f, 1e-6);
    EXPECT_NEAR(back.b, 0.8f, 1e-6);
}

TEST(ValColorF, HSL)
{
    XJColorF c;
    ASSERT_TRUE(c.SetFromHSL(0, 1, 0.5f));
    EXPECT_EQ(c, XJColorF(1, 0, 0));
    float h = 0, s = 0, l = 0;
    c.GetHSL(&h, &s, &l);
    EXPECT_EQ(h, 360.0f); // only a hue above 360 is reduced
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(l, 0.5f);

    // Grey reports hue 0 here, not the -1 that GetHSV gives for black.
    XJColorF(0.5f, 0.5f, 0.5f).GetHSL(&h, &s, &l);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(l, 0.5f);

    // With full saturation and lightness 0.25 the channels lie between 0 and 2 * 0.25 = 0.5, so
    // green becomes 0.5.
    ASSERT_TRUE(c.SetFromHSL(120, 1, 0.25f));
    EXPECT_NEAR(c.r, 0.0f, 1e-6);
    EXPECT_NEAR(c.g, 0.5f, 1e-6);
    EXPECT_NEAR(c.b, 0.0f, 1e-6);
    c.GetHSL(&h, &s, &l);
    EXPECT_NEAR(h, 120.0f, 1e-4);
    EXPECT_NEAR(s, 1.0f, 1e-6);
    EXPECT_NEAR(l, 0.25f, 1e-6);

    const XJColorF before = c;
    // Unlike SetFromHSV, hues above 360 are not wrapped but refused, and the color stays
    // unchanged.
    EXPECT_FALSE(c.SetFromHSL(400, 1, 0.5f));
    EXPECT_EQ(c, before);
    EXPECT_TRUE(c.SetFromHSL(400, 0, 0.7f)); // grey ignores the hue
    EXPECT_EQ(c, XJColorF(0.7f, 0.7f, 0.7f));
}

TEST(ValSize2I, FitIntoKeepsAspectRatio)
{
    // The smaller of the two scale factors wins, also when enlarging: for 4x3 in 100x100 these are
    // 25 and 33.3, giving 100x75. An empty target or a height of 0 leaves the size alone, while a
    // width of 0 still scales the height. In the last row 100000 * 90000 is 9 billion, so the
    // products need 64 bits.
    struct Case
    {
        XJSize2I size, into, expected;
    };
    const Case cases[] = {
        {{4, 3}, {100, 100}, {100, 75}},
        {{3, 4}, {100, 100}, {75, 100}},
        {{0, 0}, {100, 100}, {0, 0}},
        {{4, 3}, {0, 0}, {4, 3}},
        {{5, 0}, {100, 100}, {5, 0}},
        {{0, 7}, {100, 100}, {0, 100}},
        {{100000, 100000}, {90000, 60000}, {60000, 60000}}, // products beyond 32 bits
    };
    for (const Case& c : cases)
    {
        XJSize2I s = c.size;
        s.FitInto(c.into);
        EXPECT_EQ(s, c.expected) << c.size.width << "x" << c.size.height;
    }
}

TEST(ValSize2I, PointsSizesAndIntRectangles)
{
    // Default points and sizes are undefined, whereas a default integer rectangle is zero.
    EXPECT_TRUE(XJPoint2I().IsUndefined());
    EXPECT_TRUE(XJPoint2I(0, 0).IsZero());
    EXPECT_TRUE(XJSize2I().IsUndefined());
    XJRectI r(4, 8, 1, 2);
    r.Normalize();
    EXPECT_EQ(r, XJRectI(1, 2, 4, 8));
    EXPECT_EQ(r.GetSize(), XJSize2I(3, 6));
    EXPECT_FALSE(r.IsEmpty());
    // No width is enough to be empty, even though the height is 3.
    EXPECT_TRUE(XJRectI(1, 2, 1, 5).IsEmpty());
    EXPECT_TRUE(XJRectI().IsZero());
    EXPECT_TRUE(XJVector2F().IsUndefined());
    EXPECT_TRUE(XJPoint2F(FLT_MAX, 0).IsUndefined());
}

TEST(ValIds, QuadConstructorOrderDiffersFromMemoryOrder)
{
    const XJIdQuad q(1, 2, 3, 4); // model, state, geometry, part
    EXPECT_EQ(q.geometryID, 3);
    EXPECT_EQ(q.partID, 4);
    EXPECT_EQ(q.modelID, 1);
    EXPECT_EQ(q.stateID, 2);
    // Geometry and part come first in memory although the constructor takes them last. All four
    // are plain integers, so mixing up the two orders would compile without a warning.
    const int32_t* memory = reinterpret_cast<const int32_t*>(&q);
    EXPECT_EQ(memory[0], 3);
    EXPECT_EQ(memory[1], 4);

    const XJPartItem item(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(item.geometryID, 3);
    EXPECT_EQ(item.itemIndex, 5);
    EXPECT_EQ(item.itemSubIndex, 6);
    XJPartItem undefined;
    EXPECT_EQ(undefined.geometryID, -1);
    EXPECT_EQ(undefined.itemIndex, -1);
    // The sub-index uses 255 as its unset value, unlike the -1 of the other ids.
    EXPECT_EQ(undefined.itemSubIndex, 255);
}

// Geometry and part are compared in every case, model and state only on request. With the wildcard
// an unset id matches anything; without it, -1 matches only another -1.
TEST(ValIds, QuadMatchingFollowsTheIdRule)
{
    struct Case
    {
        XJIdQuad a, b;
        bool wildcard, withModel, withState, expected;
    };
    const Case cases[] = {
        {{0, 0, 1, 2}, {0, 0, 1, 2}, false, false, false, true},
        {{0, 0, 1, 2}, {0, 0, 1, 3}, true, false, false, false},
        {{0, 0, 1, -1}, {0, 0, 1, 3}, true, false, false, true},   // unset part id matches
        {{0, 0, 1, -1}, {0, 0, 1, 3}, false, false, false, false}, // only with the wildcard
        {{0, 0, 1, -1}, {0, 0, 1, -1}, false, false, false, true}, // identical unset ids
        {{5, 0, 1, 2}, {6, 0, 1, 2}, false, false, false, true},   // model not asked
        {{5, 0, 1, 2}, {6, 0, 1, 2}, false, true, false, false},
        {{-1, 7, 1, 2}, {6, 8, 1, 2}, true, true, false, true},
        {{-1, 7, 1, 2}, {6, 8, 1, 2}, true, true, true, false},
    };
    for (size_t k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k)
    {
        const Case& c = cases[k];
        // The wildcard comes first in the table but is the last argument here.
        EXPECT_EQ(c.a.MatchesAll(c.b, c.withModel, c.withState, c.wildcard), c.expected) << k;
    }
}

TEST(ValIds, PartItemMatching)
{
    const XJPartItem a(0, 0, 1, 2, 10, 3);
    EXPECT_TRUE(a.Matches(XJPartItem(0, 0, 1, 2, 10, 3), false, false, false));
    EXPECT_FALSE(a.Matches(XJPartItem(0, 0, 1, 2, 10, 4), false, false, false));
    // The wildcard also drops the comparison of sub-indices, even when both are set, but two set
    // item indices must still agree.
    EXPECT_TRUE(a.Matches(XJPartItem(0, 0, 1, 2, 10, 4), false, false, true));
    EXPECT_FALSE(a.Matches(XJPartItem(0, 0, 1, 2, 11, 3), false, false, true));
    // An unset index needs the wildcard, or index and sub-index both equal.
    const XJPartItem unset(0, 0, 1, 2, -1, 255);
    EXPECT_TRUE(unset.Matches(a, false, false, true));
    EXPECT_FALSE(unset.Matches(a, false, false, false));
    // Model and state differ here but are not asked for, so the equal unset index and sub-index
    // decide.
    EXPECT_TRUE(unset.Matches(XJPartItem(9, 9, 1, 2, -1, 255), false, false, false));
    EXPECT_FALSE(unset.Matches(XJPartItem(9, 9, 1, 2, -1, 0), false, false, false));
}

TEST(ValIds, PartItemValidityByPickType)
{
    const XJPartItem full(0, 0, 1, 2, 3, 4);
    const XJPartItem noSub(0, 0, 1, 2, 3, 255);
    const XJPartItem partOnly(0, 0, 1, 2, -1, 255);
    const XJPartItem none;
    // The pick type decides how much must be set: 0 accepts nothing and 11 even an undefined item.
    // Types 1 and 4 need an item index, 6 and 8 a sub-index as well, and 9 is content without
    // either.
    struct Case
    {
        int type;
        bool full, noSub, partOnly, none;
    };
    const Case cases[] = {
        {0, false, false, false, false}, {1, true, true, false, false},
        {4, true, true, false, false},   {6, true, false, false, false},
        {8, true, false, false, false},  {9, true, true, true, false},
        {11, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(full.IsValid(c.type), c.full) << c.type;
        EXPECT_EQ(noSub.IsValid(c.type), c.noSub) << c.type;
        EXPECT_EQ(partOnly.IsValid(c.type), c.partOnly) << c.type;
        EXPECT_EQ(none.IsValid(c.type), c.none) << c.type;
    }
}

TEST(ValIds, PartKeysQuadPartsAndResultIds)
{
    EXPECT_FALSE(XJPartKey().IsValid(false));
    // A geometry without a part is a valid key unless the caller demands the part by passing true.
    EXPECT_TRUE(XJPartKey(0, -1).IsValid(false));
    EXPECT_FALSE(XJPartKey(0, -1).IsValid(true));
    EXPECT_TRUE(XJPartKey(0, 5).IsValid(true));

    XJIdQuad q;
    q.SetPartKey(XJPartKey(4, 5));
    EXPECT_TRUE(q.HasPart());
    EXPECT_TRUE(q.IsValid(false, false));
    // SetPartKey leaves the model unset, so the check fails as soon as a model is required.
    EXPECT_FALSE(q.IsValid(true, false));
    q.ClearPart();
    EXPECT_FALSE(q.HasPart());
    // The key comes first here, followed by model and state, so the same quad is written in a
    // different order than with the constructor below.
    q.Set(XJPartKey(1, 2), 3, 4);
    EXPECT_EQ(q, XJIdQuad(3, 4, 1, 2));

    XJPartItem item;
    item.Set(q, 7, 1);
    EXPECT_EQ(item, XJPartItem(3, 4, 1, 2, 7, 1));
    // Resetting must bring back every default, including the sub-index of 255, for this comparison
    // to hold.
    item.SetUndefined();
    EXPECT_EQ(item, XJPartItem());

    XJResultID id(3, 4);
    id.SetUndefined();
    EXPECT_EQ(id, XJResultID(-1, -1));
    XJIntPair p(1, 2);
    p.SetUndefined();
    EXPECT_EQ(p.first, -1);
    EXPECT_EQ(XJIdPair(1, 2), XJIdPair(1, 2));
}
} // namespace

} // namespace test_valuetypes
