/*
 * Checks a hash table that chains int values per bucket, and the function that uses a hash to pick
 * the distinct values out of an int array. Each test builds its own table with Init, fills it
 * through Add and then reads it back through the bucket calls and the counters. The free-standing
 * allocation-failure flag is state outside the tables, so the test that provokes a failure clears
 * it before and after. Expected results rely on two rules: a bucket lists its latest value first,
 * and entry storage grows in blocks of 10000.
 */
#include "corvex_error_capture.h"
#include "XJOHash.h"

#include "XJOArray.h"
#include "XJOObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_hash
{

namespace
{
// Copies a bucket into a std::vector so that gtest can compare and print it. An empty bucket
// passes the check and gives an empty vector. A bucket outside the table fails the calling test,
// so pass indexes below the bucket count.
std::vector<int> Values(const XJHash& hash, int bucket)
{
    XJIntArray values;
    EXPECT_TRUE(hash.GetBucketValues(bucket, &values));
    return std::vector<int>(values.GetData(), values.GetData() + values.GetNumItems());
}

TEST(Hash, BucketValuesComeBackNewestFirst)
{
    XJHash hash;
    ASSERT_TRUE(hash.Init(10, 5));
    hash.Add(2, 4);
    hash.Add(2, 7);
    hash.Add(1, 100);
    hash.Add(2, 9);
    EXPECT_EQ(Values(hash, 2), (std::vector<int>{9, 7, 4}));
    EXPECT_EQ(Values(hash, 1), (std::vector<int>{100}));
    EXPECT_TRUE(Values(hash, 0).empty());
    EXPECT_EQ(hash.GetCount(), 4);

    // The output array is emptied first.
    XJIntArray values(5, 6);
    EXPECT_TRUE(hash.GetBucketValues(1, &values));
    EXPECT_EQ(values, XJIntArray(100));
    EXPECT_FALSE(hash.GetBucketValues(1, nullptr));
    // Init made 5 buckets, so 4 is the last valid index and 5 the first one outside.
    EXPECT_FALSE(hash.GetBucketValues(5, &values));
    EXPECT_FALSE(hash.GetBucketValues(-1, &values));

    ASSERT_NE(hash.GetBucketHead(2), nullptr);
    EXPECT_EQ(hash.GetBucketHead(2)->value, 9);
    EXPECT_EQ(hash.GetBucketHead(2)->next->value, 7);
    // A null head covers two cases, an empty bucket (0) and one outside the table (5).
    // GetBucketValues tells them apart: true with no values for the first, false for the second.
    EXPECT_EQ(hash.GetBucketHead(0), nullptr);
    EXPECT_EQ(hash.GetBucketHead(5), nullptr);
}

TEST(Hash, InitAllocatesFullBlocksForTheExpectedEntries)
{
    struct Case
    {
        int expected;
        int blocks;
    } cases[] = {{25000, 3}, {20000, 2}, {10000, 1}, {10001, 2}, {1, 1}, {0, 0}, {-5, 0}};
    // The expected count is rounded up to whole blocks of 10000: 25000 needs 2.5 blocks and gets
    // 3, while 10001 gets 2. Zero and negative counts reserve nothing, yet Init still succeeds.
    for (const Case& c : cases)
    {
        XJHash hash;
        ASSERT_TRUE(hash.Init(c.expected, 100)) << c.expected;
        EXPECT_EQ(hash.GetNumBlocks(), c.blocks) << c.expected;
        EXPECT_EQ(hash.GetBucketCount(), 100);
        EXPECT_EQ(hash.GetCount(), 0);
    }
}

// Entries between the expected count and the next block boundary must have
// room; beyond it a further block is appended.
TEST(Hash, AddingPastTheExpectedCountStaysInsideTheBlocks)
{
    XJHash hash;
    // 15000 rounds up to two blocks, which hold 20000 entries. The loop adds 20001, so just the
    // last one needs the third block.
    ASSERT_TRUE(hash.Init(15000, 101));
    for (int i = 0; i < 20001; ++i)
        hash.Add(i % 101, i);
    EXPECT_EQ(hash.GetCount(), 20001);
    EXPECT_EQ(hash.GetNumBlocks(), 3);

    XJIntArray values;
    long long sum = 0;
    int count = 0;
    for (int b = 0; b < 101; ++b)
    {
        ASSERT_TRUE(hash.GetBucketValues(b, &values));
        for (int k = 0; k < values.GetNumItems(); ++k)
        {
            // Value i went into bucket i % 101, so a value itself tells which bucket it must be
            // in.
            EXPECT_EQ(values[k] % 101, b);
            sum += values[k];
        }
        count += values.GetNumItems();
    }
    EXPECT_EQ(count, 20001);
    // The values 0 to 20000 add up to 200010000. With the count matching as well, a lost value
    // made up for by a repeated one would still show here.
    EXPECT_EQ(sum, 20000LL * 20001LL / 2);
}

TEST(Hash, NoExpectedEntriesAllocatesOnFirstAdd)
{
    XJHash hash;
    ASSERT_TRUE(hash.Init(0, 10));
    EXPECT_EQ(hash.GetNumBlocks(), 0);
    hash.Add(3, 42);
    EXPECT_EQ(hash.GetNumBlocks(), 1);
    EXPECT_EQ(Values(hash, 3), (std::vector<int>{42}));
}

// Negative values fold into the table's buckets like any other: none is
// dropped, so the count matches and every distinct value comes back.
TEST(Hash, UniqueIntsKeepsNegativeValues)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. It has no
    // positive counterpart, so a bucket index cannot be had by just flipping the sign. Six values
    // with -3 twice leave five.
    const int values[6] = {-3, 5, -3, 2, -7, -2147483647 - 1};
    int target[6] = {};
    ASSERT_EQ(XJUniqueIntsByHash(values, 6, 3, target), 5);
    std::vector<int> got(target, target + 5);
    // Results come out in bucket order, not by value, so they are sorted before comparing.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{-2147483647 - 1, -7, -3, 2, 5}));
}

TEST(Hash, ZeroBucketsIsAnAllocationFailure)
{
    // Start with the flag down, so that finding it raised below can be put down to the failing
    // Init.
    XJClearAllocationFailed();
    XJHash hash;
    // The table holds an entry first, so the failing Init has something to clear.
    ASSERT_TRUE(hash.Init(100, 10));
    hash.Add(1, 1);
    corvex_test::ErrorLogOn log;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(hash.Init(100, 0));
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("XJHash::Init"), std::string::npos) << trace;
    EXPECT_TRUE(XJCheckAllocationFailed(true));
    // The table is cleared, and adding to it is harmless.
    EXPECT_EQ(hash.GetCount(), 0);
    EXPECT_EQ(hash.GetBucketCount(), 0);
    EXPECT_EQ(hash.GetNumBlocks(), 0);
    hash.Add(0, 5);
    EXPECT_EQ(hash.GetCount(), 0);

    ::testing::internal::CaptureStderr();
    // A negative bucket count fails like zero. Its output is captured and thrown away to keep it
    // out of the test log.
    EXPECT_FALSE(hash.Init(100, -3));
    ::testing::internal::GetCapturedStderr();
    XJClearAllocationFailed();
}

TEST(Hash, BucketOutsideTheTableIsDropped)
{
    XJHash hash;
    ASSERT_TRUE(hash.Init(4, 2));
    // Buckets 0 and 1 exist. Adds to 2 and -1 are not counted either, so the count of 1 is the
    // value 8 alone.
    hash.Add(2, 1);
    hash.Add(-1, 1);
    hash.Add(1, 8);
    EXPECT_EQ(hash.GetCount(), 1);
    EXPECT_EQ(Values(hash, 1), (std::vector<int>{8}));
}

TEST(Hash, ReinitStartsAgain)
{
    XJHash hash;
    ASSERT_TRUE(hash.Init(3, 3));
    hash.Add(0, 1);
    hash.Add(0, 2);
    // No Clear is needed between two Init calls. The fourth bucket makes index 3 valid, which it
    // was not before.
    ASSERT_TRUE(hash.Init(3, 4));
    EXPECT_EQ(hash.GetCount(), 0);
    EXPECT_TRUE(Values(hash, 0).empty());
    hash.Add(3, 9);
    EXPECT_EQ(Values(hash, 3), (std::vector<int>{9}));
    hash.Clear();
    EXPECT_EQ(hash.GetBucketCount(), 0);
    EXPECT_EQ(hash.GetExpectedEntries(), 0);
}

TEST(Hash, FillRate)
{
    XJHash hash;
    ASSERT_TRUE(hash.Init(4, 3));
    hash.Add(1, 10);
    hash.Add(1, 11);
    hash.Add(2, 20);
    hash.Add(2, 21);
    // Old contents that must be replaced. In the result, the index is the number of entries and
    // the value the number of buckets holding that many: bucket 0 is empty, no bucket has one
    // entry, and buckets 1 and 2 have two each, giving 1, 0, 2.
    XJIntArray histogram(9, 9, 9, 9, 9);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hash.DumpFillRate(&histogram, true), 4);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(histogram, XJIntArray(1, 0, 2));
    EXPECT_NE(trace.find("Dumping bucket fill rate, total number of elements=4\n"
                         "      1 buckets with 0 elements\n"
                         "      0 buckets with 1 elements\n"
                         "      2 buckets with 2 elements\n"),
              std::string::npos)
        << trace;

    ::testing::internal::CaptureStderr();
    // The histogram is optional, and false keeps the dump quiet while the total is still returned.
    EXPECT_EQ(hash.DumpFillRate(nullptr, false), 4);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    XJHash empty;
    EXPECT_EQ(empty.DumpFillRate(&histogram, false), 0);
    EXPECT_EQ(histogram, XJIntArray(0));
}

TEST(Hash, UniqueIntsByHash)
{
    const int values[] = {3, 1, 3, 2};
    // The -1 marks slots that were not written: three distinct values must leave the fourth slot
    // alone.
    int target[4] = {-1, -1, -1, -1};
    EXPECT_EQ(XJUniqueIntsByHash(values, 4, 0, target), 3);
    EXPECT_EQ(std::vector<int>(target, target + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(target[3], -1);

    std::fill(target, target + 4, -1);
    // With two buckets, bucket 0 gives 2 and bucket 1 gives 1 before 3, as 1 was added later.
    EXPECT_EQ(XJUniqueIntsByHash(values, 4, 2, target), 3);
    EXPECT_EQ(std::vector<int>(target, target + 3), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(target[3], -1);

    // Counting only, and buckets that stay empty add nothing.
    const int sparse[] = {8, 8, 8, 0, 16};
    // 8, 0 and 16 are all multiples of 4, so they share bucket 0 and the other three stay empty. A
    // null target still gets the count.
    EXPECT_EQ(XJUniqueIntsByHash(sparse, 5, 4, nullptr), 3);
    EXPECT_EQ(XJUniqueIntsByHash(values, 0, 0, target), 0);
    EXPECT_EQ(XJUniqueIntsByHash(nullptr, 4, 0, target), 0);
}

TEST(Hash, UniqueIntsByHashLargeInput)
{
    // 30000 values, 7000 distinct, more than one block of entries.
    std::vector<int> values;
    // 7919 and 7000 share no factor, so each run of 7000 steps hits every remainder once, and
    // 30000 steps cover them all. The largest product is about 237.6 million, which fits an int.
    for (int i = 0; i < 30000; ++i)
        values.push_back((i * 7919) % 7000);
    std::vector<int> target(values.size(), -1);
    EXPECT_EQ(XJUniqueIntsByHash(values.data(), static_cast<int>(values.size()), 0, target.data()),
              7000);
    for (int i = 0; i < 7000; ++i)
        ASSERT_EQ(target[i], i);
}
} // namespace

} // namespace test_hash
