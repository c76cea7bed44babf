// Many entries put into an IntHash at once against the same entries put in
// one by one: the same values, count and capacity.
#include "vsy_hashtable.h"
#include "vut_err.h"

#include "kit_test_util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace test_hashtable_many
{
// Owns one IntHash from construction to destruction, so a test may leave early through ASSERT. It
// must not be copied, or both copies would end the same table.
struct Table
{
    vsy_IntHash* h = vsy_IntHashBegin();
    ~Table() { vsy_IntHashEnd(h); }
    int count() const
    {
        int n = 0;
        vsy_IntHashCount(h, &n);
        return n;
    }
    int capacity() const
    {
        int n = 0;
        vsy_IntHashCapacity(h, &n);
        return n;
    }
    int at(int key) const
    {
        // Relies on the default absent value 0: a result of 0 means the key is not held, so the
        // tests store non-zero values.
        int v = 0;
        vsy_IntHashLookup(h, key, &v);
        return v;
    }
};

// Gives n keys in arithmetic progression; spread(3, 201, 1) is 201, 202, 203.
std::vector<int> spread(int n, int first, int step)
{
    std::vector<int> keys;
    for (int i = 0; i < n; i++)
        keys.push_back(first + i * step);
    return keys;
}
} // namespace test_hashtable_many

using namespace test_hashtable_many;

TEST(KitHashIntMany, SameEntriesCountAndCapacityAsOneByOne)
{
    std::mt19937 rng(7);
    std::vector<int> scattered;
    for (int i = 0; i < 3000; i++)
        scattered.push_back((int)(rng() % 2000000000u) - 1000000000);
    struct Case
    {
        const char* what;
        std::vector<int> held; /* put in one by one first */
        std::vector<int> keys;
        // True when the keys are known to be distinct and not yet held; only then must the
        // capacities agree.
        bool distinctNew;
    } cases[] = {
        {"into an empty table", {}, spread(50000, 1, 1), true},
        {"a few", {}, spread(3, 10, 1), true},
        {"beside entries held, growing", spread(40, 1, 1), spread(20000, 41, 1), true},
        {"beside entries held, no growth", spread(200, 1, 1), spread(3, 201, 1), true},
        {"labels far apart and negative", {}, scattered, false},
        {"keys given twice and keys held", spread(100, 1, 1), {5, 7, 500, 5, 600, 500, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        Table many, single;
        for (int k : c.held)
        {
            // Held keys get k + 1000, so a kept value differs from a replaced one. In the last
            // case key 6 stays 1006, while key 5 goes from 1005 to 1 and ends at 4, because its
            // later position wins.
            vsy_IntHashInsert(many.h, k, k + 1000);
            vsy_IntHashInsert(single.h, k, k + 1000);
        }
        std::vector<int> values;
        for (size_t i = 0; i < c.keys.size(); i++)
            values.push_back((int)i + 1);
        vsy_IntHashInsertMany(many.h, (int)c.keys.size(), c.keys.data(), values.data());
        for (size_t i = 0; i < c.keys.size(); i++)
            vsy_IntHashInsert(single.h, c.keys[i], values[i]);
        // The last case ends with 103 entries: the 100 held plus 500, 600 and 0, each counted once
        // although 500 and 0 are given twice.
        EXPECT_EQ(many.count(), single.count()) << c.what;
        if (c.distinctNew)
        {
            EXPECT_EQ(many.capacity(), single.capacity()) << c.what;
        }
        for (int k : c.held)
            ASSERT_EQ(many.at(k), single.at(k)) << c.what << " key " << k;
        for (int k : c.keys)
            ASSERT_EQ(many.at(k), single.at(k)) << c.what << " key " << k;
        // An absent key must still end its search in a table filled in bulk.
        EXPECT_EQ(many.at(999999999), 0) << c.what;
    }
}

TEST(KitHashIntMany, AbsentValueRefusedAsASingleInsertRefusesIt)
{
    kittest::ReportCapture capture;
    Table t;
    const int keys[] = {1, 2, 3};
    const int values[] = {10, 0, 30};
    vsy_IntHashInsertMany(t.h, 3, keys, values);
    // The one bad pair is reported under the name of the single insert and skipped; the pairs
    // before and after it are stored.
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].name, "vsy_IntHashInsert");
    EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(capture.reports()[0].text, "key= 2, value= 0");
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.at(1), 10);
    EXPECT_EQ(t.at(2), 0);
    EXPECT_EQ(t.at(3), 30);
}
