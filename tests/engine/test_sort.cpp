/*
 * Checks the sorting functions, which either move the values themselves or order an index and
 * leave the keys alone, and the searches and run, unique and insert helpers that work on sorted
 * data. Inputs come from seeded generators, so a failure repeats on the next run. Results are
 * compared with the standard library, with hand-worked lists, or through helpers that test an
 * index for being a permutation and for ascending keys. Multithreading is a process-wide switch,
 * so the tests that set it do so through a scope object that puts it back.
 */
#include "XJOGeometryMath.h"
#include "XJOSort.h"
#include "XJOString.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_sort
{

namespace
{
// Compares unequal to everything, itself included, so the tests look for it with std::isnan and
// not with ==.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Restores the process-wide switch whatever a test does with it.
class MultiThreadingScope
{
public:
    // The old setting is read in the initialiser list, before the body changes it. The other way
    // round, the destructor would restore the new value.
    explicit MultiThreadingScope(bool on) : m_previous(XJAPIGetMultiThreading())
    {
        XJAPISetMultiThreading(on);
    }
    // Also runs when a failed ASSERT returns early from the test, so one failure does not change
    // the threading of the tests after it.
    ~MultiThreadingScope() { XJAPISetMultiThreading(m_previous); }

private:
    bool m_previous;
};

// Sorts a copy and expects entry k to be k, which catches duplicates, gaps and out-of-range
// entries alike: {2, 0, 0} becomes {0, 0, 2} and fails at position 1. An empty index passes.
bool IsPermutation(const std::vector<int>& index)
{
    std::vector<int> sorted(index);
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k)
    {
        if (sorted[k] != static_cast<int>(k))
            return false;
    }
    return true;
}

// Ascending through the index, with NaN keys only at the end.
bool AscendsThroughIndex(const std::vector<float>& keys, const std::vector<int>& index)
{
    bool seenNaN = false;
    for (size_t k = 0; k < index.size(); ++k)
    {
        // Uses the index entries as subscripts without a check, so the index should have passed
        // IsPermutation first.
        const float v = keys[index[k]];
        if (std::isnan(v))
        {
            seenNaN = true;
            continue;
        }
        if (seenNaN)
            return false;
        // Looking at neighbours is enough because the order is transitive. Equal keys pass in
        // either order, and -0 equals +0 here, so this says nothing about stability.
        if (k > 0 && !std::isnan(keys[index[k - 1]]) && keys[index[k - 1]] > v)
            return false;
    }
    return true;
}

// Both ends are included, so range 3 gives the seven values -3 to 3 and, with many draws, plenty
// of ties.
std::vector<int> RandomInts(int n, int range, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> dist(-range, range);
    std::vector<int> v(n);
    for (int& x : v)
        x = dist(gen);
    return v;
}

// The same n and seed give the same vector again within a run. A test below relies on this to show
// that the keys were left unchanged.
std::vector<float> RandomFloats(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
    std::vector<float> v(n);
    for (float& x : v)
        x = dist(gen);
    return v;
}

TEST(SortInPlace, IntsMatchStandardSortAcrossSizes)
{
    // Sizes around the insertion-sort limit, and few distinct values.
    for (int n : {1, 2, 3, 31, 32, 33, 34, 100, 1000, 5000})
    {
        // The small range yields only seven distinct values, which fills the larger arrays with
        // equal elements, while the large range makes ties rare.
        for (int range : {3, 1000000})
        {
            std::vector<int> v = RandomInts(n, range, static_cast<unsigned>(n + range));
            std::vector<int> expected(v);
            std::sort(expected.begin(), expected.end());
            XJSortInt(v.data(), n);
            EXPECT_EQ(v, expected) << n << " " << range;
        }
    }
}

TEST(SortInPlace, IntsAlreadyOrderedAndReversed)
{
    std::vector<int> up(10000), down(10000);
    std::iota(up.begin(), up.end(), 0);
    // Filling through reverse iterators writes 0 into the last element, so the vector runs from
    // 9999 down to 0.
    std::iota(down.rbegin(), down.rend(), 0);
    XJSortInt(down.data(), static_cast<int>(down.size()));
    EXPECT_EQ(down, up);
    // Ordered input is the classic bad case for a quicksort that takes its pivot from one end, so
    // both directions are run at a size where that would tell.
    XJSortInt(up.data(), static_cast<int>(up.size()));
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
}

TEST(SortInPlace, NothingHappensForEmptyOrNegativeCounts)
{
    int v[3] = {3, 2, 1};
    XJSortInt(v, 0);
    XJSortInt(v, -5);
    // A null array with a positive count must return before the first read.
    XJSortFloat(nullptr, 10);
    XJBubbleSortInt(v, 0);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[2], 1);
}

TEST(SortInPlace, FloatsDoublesAndInt64)
{
    std::vector<float> f = RandomFloats(3000, 1);
    std::vector<float> fe(f);
    std::sort(fe.begin(), fe.end());
    XJSortFloat(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(f, fe);

    // Copying the sorted floats backwards hands the double sort a descending input.
    std::vector<double> d(f.rbegin(), f.rend());
    XJSortDouble(d.data(), static_cast<int>(d.size()));
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));

    // The outer values do not fit in 32 bits: cut to an int, 5000000000 would come back as
    // 705032704. The 7 appears twice so that an equal pair is covered too.
    std::vector<int64_t> l = {5000000000LL, -1, 7, -6000000000LL, 7};
    XJSortInt64(l.data(), static_cast<int>(l.size()));
    EXPECT_EQ(l, (std::vector<int64_t>{-6000000000LL, -1, 7, 7, 5000000000LL}));
}

TEST(SortInPlace, FloatsWithNaNPutNaNLast)
{
    std::vector<float> v = RandomFloats(500, 7);
    // Steps through 0, 7, ..., 497, which makes 72 NaN values, the number expected at the end of
    // the sorted array below.
    for (int k = 0; k < 500; k += 7)
        v[k] = kNaN;
    XJSortFloat(v.data(), static_cast<int>(v.size()));
    const auto firstNaN = std::find_if(v.begin(), v.end(), [](float x) { return std::isnan(x); });
    // Only the part before the first NaN can be tested with is_sorted, because NaN breaks the
    // ordering that the algorithm needs.
    EXPECT_TRUE(std::is_sorted(v.begin(), firstNaN));
    EXPECT_TRUE(std::all_of(firstNaN, v.end(), [](float x) { return std::isnan(x); }));
    EXPECT_EQ(v.end() - firstNaN, 72);
}

TEST(SortInPlace, InsertionAndBubbleSorts)
{
    std::vector<int> v = {5, -1, 3, 3, 0};
    // The second sort needs its own copy taken before the first one runs, or it would be given
    // sorted input.
    std::vector<int> w(v);
    XJInsertionSortInt(v.data(), 5);
    XJBubbleSortInt(w.data(), 5);
    const std::vector<int> expected = {-1, 0, 3, 3, 5};
    EXPECT_EQ(v, expected);
    EXPECT_EQ(w, expected);
    std::vector<float> f = {2.5f, kNaN, -1.0f, 0.0f};
    std::vector<float> g(f);
    XJInsertionSortFloat(f.data(), 4);
    XJBubbleSortFloat(g.data(), 4);
    for (const std::vector<float>* r : {&f, &g})
    {
        EXPECT_EQ((*r)[0], -1.0f);
        EXPECT_EQ((*r)[2], 2.5f);
        EXPECT_TRUE(std::isnan((*r)[3]));
    }
}

TEST(SortInPlace, StringsPutEmptyAndNullFirstThenByteOrder)
{
    XJString s[5];
    s[0] = "b";
    s[1] = "";
    s[2] = "a";
    s[3] = "B";
    // s[4] stays null.
    XJSortStrings(s, 5);
    // The empty string and the null one both count as empty. Which of the two comes first is left
    // open, so only emptiness is tested.
    EXPECT_TRUE(s[0].IsEmpty());
    EXPECT_TRUE(s[1].IsEmpty());
    // Byte order puts capitals first: 'B' is 66 and 'a' is 97. A comparison that ignores case
    // would give a, then b and B.
    EXPECT_EQ(s[2], "B");
    EXPECT_EQ(s[3], "a");
    EXPECT_EQ(s[4], "b");

    XJString keys[3];
    keys[0] = "pear";
    keys[1] = "apple";
    keys[2] = "fig";
    int index[3];
    XJSortIndexByString(keys, index, 3);
    // index[k] is the place in keys of the k-th smallest string: apple at 1, fig at 2, pear at 0.
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[1], 2);
    EXPECT_EQ(index[2], 0);
}

TEST(SortIndex, LeavesKeysAndGivesPermutation)
{
    const int keys[3] = {3, 1, 2};
    // The -7 entries show that the function fills the index itself. The caller need not set it to
    // 0, 1, 2 first.
    int index[3] = {-7, -7, -7};
    XJSortIndexByInt(keys, index, 3);
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[1], 2);
    EXPECT_EQ(index[2], 0);
    EXPECT_EQ(keys[0], 3);

    // A single key needs no comparison, yet the index entry must still be written, here from 99 to
    // 0.
    int one = 99;
    const float key = 5.0f;
    XJSortIndexByFloat(&key, &one, 1);
    EXPECT_EQ(one, 0);

    const double dkeys[4] = {0.5, -2.0, 0.25, 9.0};
    int dindex[4];
    XJSortIndexByDouble(dkeys, dindex, 4);
    EXPECT_EQ(std::vector<int>(dindex, dindex + 4), (std::vector<int>{1, 2, 0, 3}));
}

TEST(SortIndex, LargeIntKeys)
{
    // Only 101 different values for 20000 keys, so each occurs about 200 times.
    const std::vector<int> keys = RandomInts(20000, 50, 3);
    std::vector<int> index(keys.size());
    XJSortIndexByInt(keys.data(), index.data(), static_cast<int>(keys.size()));
    // An ASSERT, because the loop after it uses the entries as subscripts.
    ASSERT_TRUE(IsPermutation(index));
    for (size_t k = 1; k < index.size(); ++k)
        ASSERT_LE(keys[index[k - 1]], keys[index[k]]);
}

TEST(SortIndex, IntCoord2DWithEitherComponentFirst)
{
    const XJIntCoord2D keys[3] = {{1, 5}, {0, 9}, {1, 2}};
    int index[3];
    XJSortIndexByIntCoord2D(keys, index, 3, true);
    // Comparing the first component first gives {0,9}, then the pair with first component 1 in the
    // order of the second: {1,2} before {1,5}. With false, the second components 2, 5, 9 decide.
    EXPECT_EQ(std::vector<int>(index, index + 3), (std::vector<int>{1, 2, 0}));
    XJSortIndexByIntCoord2D(keys, index, 3, false);
    EXPECT_EQ(std::vector<int>(index, index + 3), (std::vector<int>{2, 0, 1}));
}

TEST(SortIndex, VectorsInTheGivenComponentOrder)
{
    const XJVector keys[4] = {{1, 2, 3}, {1, 1, 9}, {0, 5, 5}, {1, 1, 4}};
    int index[4];
    XJSortIndexByVector(keys, index, 4, nullptr); // x, y, z
    // Two keys share x = 1 and y = 1, so z has to decide between entries 3 and 1. With z first,
    // the values 3, 4, 5 and 9 all differ and the later components do not come into play.
    EXPECT_EQ(std::vector<int>(index, index + 4), (std::vector<int>{2, 3, 1, 0}));
    const int zFirst[3] = {2, 1, 0};
    XJSortIndexByVector(keys, index, 4, zFirst);
    EXPECT_EQ(std::vector<int>(index, index + 4), (std::vector<int>{0, 3, 2, 1}));
}

TEST(SortIndex, SorterBaseQuickSortMatchesTheFreeFunction)
{
    // The member path goes through the virtual comparisons.
    const std::vector<float> keys = RandomFloats(2000, 11);
    std::vector<int> viaBase(keys.size()), viaFree(keys.size());
    // QuickSort on the sorter rearranges the index it is given, so unlike the free function it
    // needs the identity filled in first.
    std::iota(viaBase.begin(), viaBase.end(), 0);
    XJSorterFloat sorter(keys.data(), viaBase.data());
    XJSorterTemplate<float>& base = sorter;
    // Both bounds are inclusive, hence the size minus one.
    base.QuickSort(0, static_cast<int>(keys.size()) - 1);
    // Takes the free function down its path without threads. The two results are compared entry
    // for entry, not only through their keys.
    MultiThreadingScope off(false);
    XJSortIndexByFloat(keys.data(), viaFree.data(), static_cast<int>(keys.size()));
    EXPECT_EQ(viaBase, viaFree);
}

// The keys of the vector sort tests: each form that has sent a partition
// down another path (ties, runs, order already there or reversed).
std::vector<XJVector> VectorKeys(const std::string& form, int n)
{
    std::mt19937 rng(31);
    std::vector<XJVector> keys(static_cast<size_t>(n));
    if (form == "distinct")
    {
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (XJVector& v : keys)
            v = XJVector(u(rng), u(rng), u(rng));
    }
    else if (form == "sorted" || form == "reversed")
    {
        // Writes i in base 8 with an open-ended first digit: 75 becomes (1, 1, 3). The keys
        // therefore strictly ascend in x, y, z order without repeats, but are not in order when z
        // or y is compared first.
        for (int i = 0; i < n; ++i)
            keys[size_t(i)] = XJVector(float(i / 64), float((i / 8) % 8), float(i % 8));
        if (form == "reversed")
            std::reverse(keys.begin(), keys.end());
    }
    else if (form == "equal")
    {
        // With all keys alike the order depends on nothing but how the sort treats ties.
        std::fill(keys.begin(), keys.end(), XJVector(1.5f, -2.0f, 0.25f));
    }
    else // ties: few values, both zeros and a NaN with a payload among them
    {
        float payload;
        const uint32_t payloadBits = 0x7FC01234u;
        // Copying the bits sets the payload exactly, which no arithmetic on floats would
        // guarantee.
        std::memcpy(&payload, &payloadBits, sizeof payload);
        // Eight values make 512 possible vectors, so 20000 keys repeat often. 1.0000001f is the
        // next float after 1.0f, so a key that loses its lowest bit would merge the two.
        const float values[] = {-2.5f, -0.0f, 0.0f, 1.0f, 1.0000001f, 3.0e30f, -1.0e-30f, payload};
        // The upper bound of the distribution is inclusive, so it is the last subscript and not
        // the count.
        std::uniform_int_distribution<int> pick(0, int(sizeof(values) / sizeof(values[0])) - 1);
        for (XJVector& v : keys)
            v = XJVector(values[pick(rng)], values[pick(rng)], values[pick(rng)]);
    }
    return keys;
}

// == would not do here: it takes -0 and +0 as equal and a NaN as different from itself.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SortIndex, VectorSortsMatchTheIndexSortTiesIncluded)
{
    // The vectors sort as packed integer keys with their indices (the index
    // sort past 4,096 keys, the sort that hands back the vectors always):
    // the order, of equal vectors too, must be that of the plain index sort,
    // in any component order, on one thread and on the workers; the vectors
    // handed back are the keys bit for bit, -0 and NaN payloads included.
    const int zFirst[3] = {2, 0, 1};
    const int twice[3] = {1, 1, 0}; // not a permutation: y, y, x
    for (const char* form : {"distinct", "sorted", "reversed", "equal", "ties"})
        for (int n : {1, 255, 300, 4095, 20000})
        {
            const std::vector<XJVector> keys = VectorKeys(form, n);
            for (const int* order : {static_cast<const int*>(nullptr), zFirst, twice})
            {
                const char* orderName = !order ? "x y z" : (order == zFirst ? "z x y" : "y y x");
                // The reference order is worked out once per key set and component order, outside
                // the thread loop, so both thread settings are held to the same result.
                std::vector<int> expected(static_cast<size_t>(n));
                std::iota(expected.begin(), expected.end(), 0);
                XJSorterVector sorter(keys.data(), expected.data());
                // The component order has to be set before QuickSort, since the comparisons depend
                // on it.
                sorter.SetComponentOrder(order);
                XJSorterTemplate<XJVector>& base = sorter;
                base.QuickSort(0, n - 1);
                for (bool threads : {false, true})
                {
                    SCOPED_TRACE(std::string(form) + " n=" + std::to_string(n) + " " + orderName +
                                 (threads ? " workers" : " one thread"));
                    // Made anew for each pass, so the switch is back at its old value before the
                    // next setting is applied.
                    MultiThreadingScope scope(threads);
                    std::vector<int> index(static_cast<size_t>(n), -1);
                    XJSortIndexByVector(keys.data(), index.data(), n, order);
                    EXPECT_EQ(index, expected);

                    // The index -1 is not a valid entry, so any element left unwritten counts as
                    // wrong.
                    std::vector<XJSortedVector> sorted(static_cast<size_t>(n), XJSortedVector{0, 0, 0, -1});
                    XJSortVectors(keys.data(), n, order, sorted.data());
                    // Differences are counted and tested once, which keeps a failure with 20000
                    // keys from printing a message for each of them.
                    int wrong = 0;
                    for (int i = 0; i < n; ++i)
                    {
                        const XJSortedVector& s = sorted[size_t(i)];
                        const XJVector& k = keys[size_t(expected[size_t(i)])];
                        wrong += s.index != expected[size_t(i)] || !SameBits(s.x, k.x) ||
                                 !SameBits(s.y, k.y) || !SameBits(s.z, k.z);
                    }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
}

// The parameter is the multithreading switch: each TEST_P below runs once with it off and once
// with it on.
class SortParallel : public ::testing::TestWithParam<bool>
{
};

TEST_P(SortParallel, RandomKeysGiveAscendingIndex)
{
    MultiThreadingScope mt(GetParam());
    const std::vector<float> keys = RandomFloats(100000, 5);
    std::vector<int> index(keys.size(), -1);
    XJSortIndexByFloat(keys.data(), index.data(), static_cast<int>(keys.size()));
    ASSERT_TRUE(IsPermutation(index));
    EXPECT_TRUE(AscendsThroughIndex(keys, index));
    EXPECT_EQ(keys, RandomFloats(100000, 5)); // keys untouched
}

TEST_P(SortParallel, EqualKeysGiveValidIndex)
{
    MultiThreadingScope mt(GetParam());
    // With one value throughout, a partition may split badly or drop entries. Only a valid
    // permutation is asked for, not any order among the equal keys.
    const std::vector<float> keys(100000, 3.25f);
    std::vector<int> index(keys.size(), -1);
    XJSortIndexByFloat(keys.data(), index.data(), static_cast<int>(keys.size()));
    EXPECT_TRUE(IsPermutation(index));
}

TEST_P(SortParallel, NaNKeysSortLast)
{
    MultiThreadingScope mt(GetParam());
    std::vector<float> keys = RandomFloats(20000, 9);
    // Puts NaN at 0, 5, 10 and so on, 4000 in all. The special values below go to places 1 to 4,
    // which this step leaves free.
    for (size_t k = 0; k < keys.size(); k += 5)
        keys[k] = kNaN;
    keys[1] = -0.0f;
    keys[2] = 0.0f;
    keys[3] = -std::numeric_limits<float>::infinity();
    keys[4] = std::numeric_limits<float>::infinity();
    std::vector<int> index(keys.size());
    XJSortIndexByFloat(keys.data(), index.data(), static_cast<int>(keys.size()));
    ASSERT_TRUE(IsPermutation(index));
    EXPECT_TRUE(AscendsThroughIndex(keys, index));
    // Negative infinity occurs once and is below every other key, so its place is certain. At the
    // other end, positive infinity must still come before the NaN keys.
    EXPECT_EQ(keys[index[0]], -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(keys[index.back()]));
}

TEST_P(SortParallel, SmallAndBoundaryCounts)
{
    MultiThreadingScope mt(GetParam());
    for (int n : {0, 1, 2, 499, 500, 501})
    {
        const std::vector<float> keys = RandomFloats(n, static_cast<unsigned>(n));
        // One entry more than the count serves as a guard. With n = 0 it is the only entry and
        // must stay -5.
        std::vector<int> index(n + 1, -5);
        XJSortIndexByFloat(keys.data(), index.data(), n);
        EXPECT_EQ(index[n], -5) << n; // nothing written past the count
        // The guard has to go before the helpers run, because -5 is neither part of a permutation
        // nor a valid subscript.
        index.resize(n);
        EXPECT_TRUE(IsPermutation(index)) << n;
        EXPECT_TRUE(AscendsThroughIndex(keys, index)) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(MultiThreading, SortParallel, ::testing::Values(false, true));

TEST(SortParallelIndex, SortsAnIndexTheCallerFilled)
{
    // The keys are reached through whatever the index holds, here a subset
    // in reverse order.
    const std::vector<float> keys = RandomFloats(30000, 21);
    std::vector<int> index;
    // Gives 29999, 29996, ..., 2, which is 10000 of the 30000 keys.
    for (int k = 29999; k >= 0; k -= 3)
        index.push_back(k);
    // The count comes before the index here, the other way round from XJSortIndexByFloat, and it
    // is the length of the index, not the number of keys.
    XJParallelSortIndexByFloat(keys.data(), static_cast<int>(index.size()), index.data());
    for (size_t k = 1; k < index.size(); ++k)
        ASSERT_LE(keys[index[k - 1]], keys[index[k]]);
    std::vector<int> expected;
    for (int k = 29999; k >= 0; k -= 3)
        expected.push_back(k);
    // Sorting both lists compares them as sets: the call may rearrange the caller's entries but
    // must not replace, repeat or lose one.
    std::sort(index.begin(), index.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(index, expected);
}

TEST(SortParallelIndex, EqualKeysKeepTheirOrderInParallel)
{
    // Equal keys are ordered by index, so a filled identity stays stable.
    std::vector<float> keys(5000);
    // The keys repeat 0, 1, 2, so the result must begin 0, 3, 6 and so on. Each of the three
    // groups has over 1600 entries.
    for (size_t k = 0; k < keys.size(); ++k)
        keys[k] = static_cast<float>(k % 3);
    std::vector<int> index(keys.size());
    std::iota(index.begin(), index.end(), 0);
    XJParallelSortIndexByFloat(keys.data(), static_cast<int>(index.size()), index.data());
    for (size_t k = 1; k < index.size(); ++k)
    {
        if (keys[index[k - 1]] == keys[index[k]])
        {
            // Strictly less, so a repeated index entry fails as well as a swapped one.
            ASSERT_LT(index[k - 1], index[k]);
        }
    }
}

// -0 and +0 are one key to the serial comparison, and the parallel sort
// must treat them so too: one group of equal keys, kept in index order as
// every group is, holding the same entries as the serial sort's group.
TEST(SortParallelIndex, SignedZerosAreOneKeyAsInTheSerialSort)
{
    // Every third key is 1 and the other 2000 are zeros whose sign follows the parity of k: -0 at
    // 1, +0 at 2 and 4, -0 at 5. A sort that goes by the sign bit would move all the -0 keys to
    // the front.
    std::vector<float> keys(3000);
    for (size_t k = 0; k < keys.size(); ++k)
        keys[k] = (k % 3 == 0) ? 1.0f : ((k % 2) ? -0.0f : 0.0f);
    const int n = static_cast<int>(keys.size());
    const int zeros = 2000;
    std::vector<int> serial(keys.size());
    {
        // The inner block ends the scope before the parallel call, so that call runs with the
        // switch as it was found.
        MultiThreadingScope off(false);
        XJSortIndexByFloat(keys.data(), serial.data(), n);
    }
    std::vector<int> parallel(keys.size());
    std::iota(parallel.begin(), parallel.end(), 0);
    XJParallelSortIndexByFloat(keys.data(), n, parallel.data());

    // The test with == takes in both zeros, which gives 1, 2, 4, 5, 7 and so on in index order.
    std::vector<int> expected;
    for (int k = 0; k < n; ++k)
        if (keys[k] == 0.0f)
            expected.push_back(k);
    ASSERT_EQ(static_cast<int>(expected.size()), zeros);
    EXPECT_EQ(std::vector<int>(parallel.begin(), parallel.begin() + zeros), expected);
    std::vector<int> serialZeros(serial.begin(), serial.begin() + zeros);
    // The serial result is sorted before comparing, so it is held only to the same members, while
    // the parallel one must match in order too.
    std::sort(serialZeros.begin(), serialZeros.end());
    EXPECT_EQ(serialZeros, expected);
}

TEST(SortSearch, FindSortedIntGivesIndexOrInsertionPosition)
{
    const int v[4] = {10, 20, 30, 40};
    struct Case
    {
        int value, found, position;
    };
    // A value that is not there gives -1 and the place where it would go: 25 fits before entry 2,
    // and 45 goes to 4, one past the last. For a value that is found, both numbers agree.
    const Case cases[] = {{25, -1, 2}, {5, -1, 0}, {45, -1, 4}, {30, 2, 2}, {10, 0, 0}};
    const int index[4] = {3, 1, 0, 2};
    const int shuffled[4] = {30, 20, 40, 10}; // shuffled[index[k]] == v[k]
    for (const Case& c : cases)
    {
        int pos = -9;
        EXPECT_EQ(XJFindSortedInt(v, c.value, 0, 3, &pos), c.found) << c.value;
        EXPECT_EQ(pos, c.position) << c.value;
        int ipos = -9;
        // The result is a place in index, not in shuffled: 30 gives 2, because index[2] is 0 and
        // shuffled[0] is 30.
        EXPECT_EQ(XJFindSortedIntIndexed(shuffled, index, c.value, 0, 3, &ipos), c.found);
        EXPECT_EQ(ipos, c.position) << c.value;
    }
    int pos = -9;
    // The two functions differ on null: without values the position is set to 0, but without an
    // index the caller's position stays as it was.
    EXPECT_EQ(XJFindSortedInt(nullptr, 1, 0, 3, &pos), -1);
    EXPECT_EQ(pos, 0);
    pos = -9;
    EXPECT_EQ(XJFindSortedIntIndexed(v, nullptr, 1, 0, 3, &pos), -1);
    EXPECT_EQ(pos, -9);
}

TEST(SortSearch, FindSortedFloatAndDouble)
{
    const float f[4] = {-1.0f, 0.5f, 0.5f, 7.0f};
    int pos = -1;
    const int found = XJFindSortedFloat(f, 0, 3, &pos, 0.5f);
    // With two equal entries either one is a valid hit, so callers must not count on getting the
    // first.
    EXPECT_TRUE(found == 1 || found == 2);
    EXPECT_EQ(pos, found);
    EXPECT_EQ(XJFindSortedFloat(f, 0, 3, &pos, 0.50001f), -1);
    // The insertion place comes after both equal entries, since 0.50001 is larger than 0.5 and
    // smaller than 7.
    EXPECT_EQ(pos, 3);
    const double d[3] = {1.0, 2.0, 3.0};
    EXPECT_EQ(XJFindSortedDouble(d, 0, 2, &pos, 0.0), -1);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(XJFindSortedDouble(d, 0, 2, &pos, 3.0), 2);
    EXPECT_EQ(XJFindSortedDouble(nullptr, 0, 2, &pos, 3.0), -1);
    EXPECT_EQ(pos, 0);
}

TEST(SortSorted, IsSortedCountsDescents)
{
    const int v[5] = {1, 3, 2, 4, 0};
    int count = -1;
    EXPECT_FALSE(XJIsSortedInt(v, 5, &count));
    // Counts the steps down between neighbours, here 3 to 2 and 4 to 0, not the number of
    // misplaced values.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(XJIsSortedInt(v, 5, nullptr));
    // Looks at the first two values only, so the descent from 3 to 2 lies outside the count. The
    // counter is reset to 0 and does not add up over calls.
    EXPECT_TRUE(XJIsSortedInt(v, 2, &count));
    EXPECT_EQ(count, 0);
    // Read through this index the values are 0, 1, 2, 3, 4.
    const int index[5] = {4, 0, 2, 1, 3};
    EXPECT_TRUE(XJIsSortedIntIndexed(v, index, 5, &count));
    EXPECT_EQ(count, 0);
}

TEST(SortSorted, RunsOfEqualValues)
{
    const int v[6] = {1, 1, 2, 5, 5, 5};
    // One slot per value is the worst case, reached when no two neighbours are equal.
    XJValueRun runs[6];
    ASSERT_EQ(XJFindRuns(v, 6, runs), 3);
    EXPECT_EQ(runs[0].value, 1);
    EXPECT_EQ(runs[0].first, 0);
    // last is inclusive, so a run of one value has first equal to last, as with the single 2
    // below.
    EXPECT_EQ(runs[0].last, 1);
    EXPECT_EQ(runs[1].value, 2);
    EXPECT_EQ(runs[1].first, 2);
    EXPECT_EQ(runs[1].last, 2);
    EXPECT_EQ(runs[2].value, 5);
    EXPECT_EQ(runs[2].first, 3);
    EXPECT_EQ(runs[2].last, 5);
    EXPECT_EQ(XJFindRuns(v, 0, runs), 0);

    const int shuffled[4] = {7, 3, 7, 3};
    const int index[4] = {1, 3, 0, 2};
    ASSERT_EQ(XJFindRunsIndexed(shuffled, index, 4, runs), 2);
    EXPECT_EQ(runs[0].value, 3);
    // For the indexed form, first and last are places in index: the 7s are index[2] and index[3],
    // though they sit at 0 and 2 in the array.
    EXPECT_EQ(runs[1].first, 2);
    EXPECT_EQ(runs[1].last, 3);
}

TEST(SortSorted, UniqueCopies)
{
    const int v[7] = {1, 1, 2, 2, 2, 3, 9};
    int target[7];
    EXPECT_EQ(XJCopyUniqueSorted(v, 7, target), 4);
    EXPECT_EQ(std::vector<int>(target, target + 4), (std::vector<int>{1, 2, 3, 9}));
    // A null target gives the count without a copy, so a caller can size the array first.
    EXPECT_EQ(XJCopyUniqueSorted(v, 7, nullptr), 4);
    EXPECT_EQ(XJCopyUniqueSorted(v, 1, target), 1);
    EXPECT_EQ(XJCopyUniqueSorted(v, 0, target), 0); // reads nothing
    EXPECT_EQ(XJUniqueSortedInts(v, 0, target), 0);
    const int values[4] = {9, 1, 9, 1};
    const int index[4] = {1, 3, 0, 2};
    // The index puts the values in the order 1, 1, 9, 9, and the values themselves are copied out,
    // not their places.
    EXPECT_EQ(XJUniqueSortedIntsIndexed(values, index, 4, target), 2);
    EXPECT_EQ(target[0], 1);
    EXPECT_EQ(target[1], 9);
}

TEST(SortSorted, SortedUniqueIntsBeyondOneWorkBlock)
{
    // More than 200 distinct values makes the working array grow.
    std::vector<int> v = RandomInts(3000, 400, 17);
    std::vector<int> target(v.size());
    const int n = XJSortedUniqueInts(v.data(), static_cast<int>(v.size()), target.data());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    ASSERT_EQ(n, static_cast<int>(v.size()));
    // Guards the test itself: with fewer distinct values it would pass without reaching the case
    // it is meant for.
    ASSERT_GT(n, 200);
    target.resize(n);
    EXPECT_EQ(target, v);
    // By now v is sorted and free of repeats, so this also covers input in which there is nothing
    // to drop.
    EXPECT_EQ(XJSortedUniqueInts(v.data(), static_cast<int>(v.size()), nullptr), n);
}

TEST(SortSorted, InsertSortedInt)
{
    int a[5] = {10, 20, 30};
    // The numbers after the value are the entries in use and the capacity. With the last argument
    // true a value already present is refused, and false is returned with the array unchanged.
    EXPECT_FALSE(XJInsertSortedInt(a, 20, 3, 5, true));
    EXPECT_TRUE(XJInsertSortedInt(a, 20, 3, 5, false));
    EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{10, 20, 20, 30}));
    // The caller keeps the count: it is 4 now because the insertion before succeeded. Inserting 5
    // moves all four entries up and fills the array.
    EXPECT_TRUE(XJInsertSortedInt(a, 5, 4, 5, true));
    EXPECT_EQ(a[0], 5);
    EXPECT_FALSE(XJInsertSortedInt(a, 40, 5, 5, false)); // full
    EXPECT_FALSE(XJInsertSortedInt(a, 40, -1, 5, false));
    int b[1];
    // With a count of 0 nothing in b is looked at, so it may be left unset.
    EXPECT_TRUE(XJInsertSortedInt(b, 8, 0, 1, true));
    EXPECT_EQ(b[0], 8);
}

TEST(SortSorted, NthOccurrenceAndEdgesInLoops)
{
    const int v[6] = {4, 2, 4, 4, 1, 4};
    EXPECT_EQ(XJFindNthInt(v, 6, 4, 1), 0);
    // Occurrences are counted from 1 but places from 0: the 4s are at 0, 2, 3 and 5, so the third
    // is at 3. An occurrence of 0, or one beyond the fourth, gives -1.
    EXPECT_EQ(XJFindNthInt(v, 6, 4, 3), 3);
    EXPECT_EQ(XJFindNthInt(v, 6, 4, 5), -1);
    EXPECT_EQ(XJFindNthInt(v, 6, 4, 0), -1);
    EXPECT_EQ(XJFindNthChar("a,b,c", 5, ',', 2), 3);
    EXPECT_EQ(XJFindNthChar("a,b,c", 5, ';', 1), -1);

    const int loop[3] = {4, 9, 7};
    // Edge k runs from loop[k] to the next node, and the last edge wraps round: 7 to 4 is edge 2.
    // The direction does not matter, so 9 to 4 finds edge 0, stored as 4 to 9.
    EXPECT_EQ(XJFindEdgeInLoop(7, 4, loop, 3), 2);
    EXPECT_EQ(XJFindEdgeInLoop(9, 4, loop, 3), 0);
    EXPECT_EQ(XJFindEdgeInLoop(9, 5, loop, 3), -1);
    EXPECT_EQ(XJFindEdgeInLoop(9, 4, nullptr, 3), -1);
}
} // namespace

} // namespace test_sort
