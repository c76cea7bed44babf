/*
 * Checks the float, double and unsigned arrays through their public calls: searching, statistics,
 * scaling, interpolation, sorting and storage. Floats and Doubles append literal values to a new
 * array, and Items copies the used part back into a std::vector so that a whole result compares at
 * once. FLT_MAX in float arrays and DBL_MAX in double arrays mark undefined items, so several
 * cases put one among ordinary values to see how an operation treats it.
 */
#include "XJONumericArrays.h"
#include "XJOString.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_numeric_arrays
{

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

XJFloatArray Floats(std::initializer_list<float> values)
{
    XJFloatArray a;
    for (float v : values)
        a.SetGrow(a.GetNumItems(), v);
    return a;
}

XJDoubleArray Doubles(std::initializer_list<double> values)
{
    XJDoubleArray a;
    for (double v : values)
        a.SetGrow(a.GetNumItems(), v);
    return a;
}

template <class A> std::vector<typename A::ItemType> Items(const A& a)
{
    return std::vector<typename A::ItemType>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(ArrFloat, InterpolationPosition)
{
    const XJFloatArray axis = Floats({0, 1, 2, 4});
    struct Case
    {
        float x;
        bool ok;
        int lower, upper;
        float t;
    };
    // An exact hit, at either end too, gives the same index twice with t 0. Between items t is the
    // share of the gap: 3 lies between 2 and 4, so (3 - 2) / (4 - 2) = 0.5. Values off the axis
    // and NaN fail but still write -1, -1 and 0.
    const Case cases[] = {{3, true, 2, 3, 0.5f},   {1, true, 1, 1, 0.0f},   {4, true, 3, 3, 0.0f},
                          {0, true, 0, 0, 0.0f},   {0.5f, true, 0, 1, 0.5f}, {5, false, -1, -1, 0.0f},
                          {-1, false, -1, -1, 0.0f}, {kNaN, false, -1, -1, 0.0f}};
    for (const Case& c : cases)
    {
        // No case expects 99, so an output left unwritten shows up, also when the call fails.
        int lower = 99, upper = 99;
        float t = 99.0f;
        EXPECT_EQ(axis.GetInterpolationPosition(c.x, &lower, &upper, &t), c.ok) << c.x;
        EXPECT_EQ(lower, c.lower) << c.x;
        EXPECT_EQ(upper, c.upper) << c.x;
        EXPECT_FLOAT_EQ(t, c.t) << c.x;
    }
    EXPECT_FALSE(XJFloatArray().GetInterpolationPosition(1, nullptr, nullptr, nullptr));
    EXPECT_TRUE(axis.GetInterpolationPosition(3, nullptr, nullptr, nullptr));
}

TEST(ArrFloat, InterpolationPositionWithRepeatedValues)
{
    // Neighbours here are 0 apart, so dividing by the gap would give 0 / 0; the first item with t
    // 0 is expected instead.
    const XJFloatArray axis = Floats({1, 1, 1});
    int lower = -1, upper = -1;
    float t = -1;
    EXPECT_TRUE(axis.GetInterpolationPosition(1, &lower, &upper, &t));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(t, 0.0f);
}

TEST(ArrFloat, FindSortedExactAndWithNeighbours)
{
    const XJFloatArray a = Floats({1, 2, 3});
    int pos = -1;
    // With false a near value matches. With true it must be exact, and the miss reports position
    // 2, the place between 2 and 3 where the value would go in.
    EXPECT_EQ(a.FindSorted(false, 0, -1, &pos, 2.000001f), 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(a.FindSorted(true, 0, -1, &pos, 2.000001f), -1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(a.FindSorted(false, 0, -1, &pos, 2.5f), -1);
    EXPECT_EQ(a.FindSorted(true, 0, -1, &pos, 3.0f), 2);
    EXPECT_EQ(XJFloatArray().FindSorted(false, 0, -1, &pos, 1.0f), -1);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(a.Find(2.9999999f), 2);
    EXPECT_EQ(a.Find(2.5f), -1);
}

TEST(ArrFloat, StatisticsSkipUndefinedItems)
{
    const XJFloatArray a = Floats({2, FLT_MAX, 4});
    EXPECT_FLOAT_EQ(a.Sum(0, -1), 6.0f);
    EXPECT_FLOAT_EQ(a.Average(0, -1), 2.0f); // the undefined item still counts
    // A count of 0 gives 0 although item 0 holds 2, so the second argument is a count and not a
    // last index; -1 takes all items.
    EXPECT_FLOAT_EQ(a.Average(0, 0), 0.0f);
    float lo = 0, hi = 0;
    EXPECT_TRUE(a.GetMinMax(&lo, &hi, 0, -1));
    EXPECT_EQ(lo, 2.0f);
    EXPECT_EQ(hi, 4.0f);
    EXPECT_FALSE(Floats({FLT_MAX, 3e38f}).GetMinMax(&lo, &hi, 0, -1));
    EXPECT_TRUE(Floats({2e30f, 2e30f}).GetMinMax(&lo, &hi, 0, -1));
    EXPECT_EQ(lo, 1e30f); // the search starts from 1e30
    EXPECT_EQ(hi, 2e30f);
    EXPECT_FALSE(XJFloatArray().GetMinMax(&lo, &hi, 0, -1));
    EXPECT_EQ(XJFloatArray().Sum(0, -1), 0.0f);

    // Of equal extremes the first index is reported: -1 stands at 2 and 5 and gives 2. The FLT_MAX
    // at index 1 is not taken as the maximum.
    const XJFloatRangeIds range = Floats({5, FLT_MAX, -1, 5, 9, -1}).GetRange();
    EXPECT_EQ(range.min, -1.0f);
    EXPECT_EQ(range.minID, 2);
    EXPECT_EQ(range.max, 9.0f);
    EXPECT_EQ(range.maxID, 4);
    EXPECT_TRUE(XJFloatArray().GetRange().IsUnset());
}

TEST(ArrFloat, ScalingLeavesUndefinedItems)
{
    XJFloatArray a = Floats({1, FLT_MAX, -2});
    // FLT_MAX times 3 would overflow to infinity and lose the undefined mark, so such items have
    // to be skipped.
    a.Scale(3);
    EXPECT_EQ(Items(a), (std::vector<float>{3, FLT_MAX, -6}));
    a.AddToAll(1);
    EXPECT_EQ(Items(a), (std::vector<float>{4, FLT_MAX, -5}));
    a.ScaleOffset(2, 0.5f);
    EXPECT_EQ(Items(a), (std::vector<float>{8.5f, FLT_MAX, -9.5f}));
}

TEST(ArrFloat, InterpolateBetweenStates)
{
    XJFloatArray r;
    // The first array sets the count, so 77 is ignored. An undefined end makes the result
    // undefined; the others give 1 + 0.25 * 2 = 1.5 and 0 + 0.25 * 10 = 2.5.
    ASSERT_TRUE(r.Interpolate(Floats({1, 1, 0}), Floats({FLT_MAX, 3, 10, 77}), 0.25f));
    EXPECT_EQ(Items(r), (std::vector<float>{FLT_MAX, 1.5f, 2.5f}));
    XJFloatArray a = Floats({1, 2});
    ASSERT_TRUE(a.Interpolate(a, Floats({3, 4}), 0.5f)); // into one of its inputs
    EXPECT_EQ(Items(a), (std::vector<float>{2, 3}));
    EXPECT_TRUE(r.Interpolate(XJFloatArray(), Floats({1}), 0.5f));
    EXPECT_EQ(r.GetNumItems(), 0);
    EXPECT_EQ(r.GetNumAllocated(), 0);
    // A shorter second array is refused instead of read past its end.
    XJFloatArray keep = Floats({7});
    EXPECT_FALSE(keep.Interpolate(Floats({1, 2}), Floats({1}), 0.5f));
    EXPECT_EQ(Items(keep), (std::vector<float>{7}));
}

TEST(ArrFloat, EqualityUsesTheTolerance)
{
    // 0.009 apart passes at 1000 while 0.0001 apart fails at 1, so the tolerance grows with the
    // values.
    EXPECT_TRUE(Floats({1000.0f, 0}) == Floats({1000.009f, 0}));
    EXPECT_FALSE(Floats({1.0f}) == Floats({1.0001f}));
    EXPECT_FALSE(Floats({1.0f}) == Floats({1.0f, 2.0f}));
    XJFloatArray a = Floats({1, 2, 3});
    a.SetSize(a.GetNumAllocated(), 5, true);
    a.Resize(3, 5, false);
    XJFloatArray b;
    b = a;
    EXPECT_EQ(b.GetGrowStep(), 5); // taken over
}

TEST(ArrFloat, SortedIndicesIntoAnIntArray)
{
    const XJFloatArray a = Floats({3, kNaN, 1, 2});
    XJIntArray out;
    out.SetSize(10, -1, false);
    ASSERT_TRUE(a.GetSortedIndices(out, false));
    EXPECT_EQ(out.GetNumAllocated(), 10); // room enough: only the count is set
    ASSERT_EQ(out.GetNumItems(), 4);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 1); // NaN last

    XJIntArray small;
    ASSERT_TRUE(Floats({1, 2, 3}).GetSortedIndices(small, true));
    EXPECT_EQ(small.GetNumItems(), 3);
    EXPECT_EQ(small[2], 2);
    ASSERT_TRUE(XJFloatArray().GetSortedIndices(small, true));
    EXPECT_EQ(small.GetNumAllocated(), 0);

    // This overload returns an array that the caller owns and frees with delete[].
    int* index = a.GetSortedIndices(true);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index[0], 2);
    delete[] index;

    XJFloatArray s = Floats({2, kNaN, -1, 0});
    // Every comparison with NaN is false, so no neighbouring pair here is a plain descent.
    // IsSorted must rank NaN above the numbers, as Sort does, to see the disorder.
    EXPECT_FALSE(s.IsSorted());
    s.Sort(true);
    EXPECT_EQ(s[0], -1.0f);
    EXPECT_TRUE(std::isnan(s[3]));
    EXPECT_TRUE(s.IsSorted());
}

TEST(ArrFloat, ConversionFromDoubles)
{
    XJFloatArray a;
    // After the source come the count (-1 for all), the first target index and the first source
    // index, so four items written from index 1 need 5 slots.
    ASSERT_TRUE(a.SetData(Doubles({1.5, 1e300, -1e300, 2.25}), -1, 1, 0));
    EXPECT_EQ(a.GetNumAllocated(), 5);
    EXPECT_EQ(a[1], 1.5f);
    EXPECT_EQ(a[2], FLT_MAX); // beyond the float range: clamped, not undefined behaviour
    EXPECT_EQ(a[3], -FLT_MAX);
    EXPECT_EQ(a[4], 2.25f);
    EXPECT_FALSE(a.SetData(Doubles({1}), 3, 0, 0));

    XJDoubleArray d;
    ASSERT_TRUE(d.SetData(Floats({0.5f, 2}), 1, 0, 1));
    EXPECT_EQ(Items(d), (std::vector<double>{2.0}));
}

TEST(ArrFloat, DumpWithFormat)
{
    // The trace file name is shared by the whole process, so it is saved here and put back once
    // the text is captured.
    const XJString previous = XJTraceGetFileName();
    XJTraceSetFileName(XJString(""));
    ::testing::internal::CaptureStderr();
    Floats({1.5f, -2}).Dump(XJString(" | "), XJString("%.2f"));
    const std::string text = ::testing::internal::GetCapturedStderr();
    XJTraceSetFileName(previous);
    EXPECT_EQ(text, "1.50 | -2.00\n");
}

TEST(ArrDouble, MinMaxAndSearch)
{
    int index = 7;
    // The value for an empty array is FLT_MAX widened to double, not DBL_MAX.
    EXPECT_EQ(XJDoubleArray().GetMin(&index), 3.4028234663852886e38);
    EXPECT_EQ(index, -1);
    const XJDoubleArray a = Doubles({3, 1, 1});
    EXPECT_EQ(a.GetMin(&index), 1.0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(a.GetMax(&index), 3.0);
    EXPECT_EQ(index, 0);

    double lo = 0, hi = 0;
    EXPECT_TRUE(Doubles({2e30, 2e30}).GetMinMax(&lo, &hi, 0, -1));
    EXPECT_EQ(lo, 1.0000000150474662e30);
    EXPECT_FALSE(Doubles({DBL_MAX}).GetMinMax(&lo, &hi, 0, -1));
    EXPECT_EQ(Doubles({1, DBL_MAX, 2}).Sum(0, -1), 3.0);

    const XJDoubleArray s = Doubles({1, 2, 3});
    EXPECT_EQ(s.Find(2.0 + 1e-13), 1);
    EXPECT_EQ(s.Find(2.0 + 1e-11), -1);
    int pos = -1;
    // FindSorted is stricter than Find, which accepted 1e-13 above. Doubles near 2 are about
    // 4.4e-16 apart, so 2.0 + 1e-15 is not stored as 2 and does need the tolerance.
    EXPECT_EQ(s.FindSorted(false, 0, -1, &pos, 2.0 + 1e-15), 1);
    EXPECT_EQ(s.FindSorted(false, 0, -1, &pos, 2.0 + 1e-13), -1);
    double t = 0;
    int l = 0, u = 0;
    EXPECT_TRUE(s.GetInterpolationPosition(2.5, &l, &u, &t));
    EXPECT_EQ(l, 1);
    EXPECT_EQ(u, 2);
    EXPECT_DOUBLE_EQ(t, 0.5);
}

TEST(ArrDouble, SortScaleAndCompare)
{
    XJDoubleArray a = Doubles({3, DBL_MAX, -1});
    a.Scale(2);
    EXPECT_EQ(Items(a), (std::vector<double>{6, DBL_MAX, -2}));
    int* index = a.GetSortedIndices();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index[0], 2);
    EXPECT_EQ(index[1], 0);
    EXPECT_EQ(index[2], 1);
    delete[] index;
    a.Sort(true);
    EXPECT_TRUE(a.IsSorted());
    EXPECT_EQ(a[0], -2.0);
    // Equality is looser than Find: 1e-6 apart still counts as equal.
    EXPECT_TRUE(Doubles({1.0}) == Doubles({1.000001}));
    EXPECT_FALSE(Doubles({1.0}) == Doubles({1.1}));
    EXPECT_EQ(*a.GetPtr(1), 6.0);
}

TEST(ArrUnsigned, InterpolateRoundsTheSignedStep)
{
    struct Case
    {
        uint32_t a, b;
        float t;
        uint32_t expected;
    };
    // The results fit a signed step with 0.5 added and then cut toward zero: 10 to 6 at 0.5 gives
    // -2 + 0.5 = -1.5, cut to -1, so 9. The difference of 4000000000 is beyond the range of a
    // 32-bit int, and 100 to 0 at 2.0 would reach -100 and is held at 0.
    const Case cases[] = {{10, 6, 0.5f, 9},  {10, 11, 0.5f, 11}, {11, 10, 0.5f, 11},
                          {0, 4000000000u, 0.25f, 1000000000u},   {5, 5, 0.7f, 5},
                          {0, 100, 0.0f, 0}, {0, 100, 1.0f, 100}, {100, 0, 2.0f, 0}};
    for (const Case& c : cases)
    {
        XJUintArray a, b, r;
        a.SetGrow(0, c.a);
        b.SetGrow(0, c.b);
        ASSERT_TRUE(r.Interpolate(a, b, c.t));
        EXPECT_EQ(r[0], c.expected) << c.a << " " << c.b << " " << c.t;
        if (c.a <= 65535 && c.b <= 65535)
        {
            XJUshortArray sa, sb, sr;
            sa.SetGrow(0, static_cast<uint16_t>(c.a));
            sb.SetGrow(0, static_cast<uint16_t>(c.b));
            ASSERT_TRUE(sr.Interpolate(sa, sb, c.t));
            EXPECT_EQ(sr[0], c.expected) << c.a << " " << c.b << " " << c.t;
        }
    }
    XJUshortArray sa, sb, sr;
    sa.SetGrow(0, 60000);
    sb.SetGrow(0, 65000);
    // 60000 + 3 * 5000 = 75000 exceeds 65535.
    ASSERT_TRUE(sr.Interpolate(sa, sb, 3.0f)); // beyond the type: held at its maximum
    EXPECT_EQ(sr[0], 65535);
    XJUintArray empty, r;
    r.SetGrow(3, 1);
    EXPECT_TRUE(r.Interpolate(empty, empty, 0.5f));
    EXPECT_EQ(r.GetNumAllocated(), 0);
}

TEST(ArrUnsigned, StorageOperations)
{
    XJUshortArray a;
    const uint16_t values[3] = {1, 2, 3};
    ASSERT_TRUE(a.SetData(values, 3, 0));
    ASSERT_TRUE(a.Insert(1, uint16_t(9)));
    EXPECT_EQ(Items(a), (std::vector<uint16_t>{1, 9, 2, 3}));
    a.Remove(0, 2);
    EXPECT_EQ(Items(a), (std::vector<uint16_t>{2, 3}));
    a.SetZero();
    EXPECT_EQ(Items(a), (std::vector<uint16_t>{0, 0}));

    XJUintArray u;
    u.SetSize(3, -1, true);
    u.Fill(4000000000u);
    XJUintArray v(u);
    EXPECT_TRUE(v == u);
    ASSERT_TRUE(v.AddGrow(u));
    EXPECT_EQ(v.GetNumItems(), 6);
    EXPECT_EQ(v[5], 4000000000u);
}
} // namespace

} // namespace test_numeric_arrays
