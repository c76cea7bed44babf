// The grid and element id index of the NASTRAN inputs: reserved for the
// count a table announces, it finds every id with its value whatever the
// ids look like (past the reserved room, far apart, negative), and an id
// given twice keeps its first value.
#include "vdm_nasidindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace test_vdm_nasidindex
{
// Runs the id index beside a std::map through several id layouts and requires both to agree on
// each insertion, lookup, size and key list. A layout is a reserved count and a sequence of ids;
// the value stored for an id is its position in that sequence, counted from 1, so a repeated id
// arrives with a different value and shows which one was kept.
struct Layout
{
    const char* name;
    size_t reserved;
    std::vector<int> ids;
};

// Includes to when the steps land on it, as in run(3, 9, 3) giving 3, 6, 9; step must be positive
// or the loop does not advance.
std::vector<int> run(int from, int to, int step)
{
    std::vector<int> v;
    for (int id = from; id <= to; id += step)
        v.push_back(id);
    return v;
}

std::vector<int> joined(std::vector<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const std::vector<int>& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}
} // namespace test_vdm_nasidindex

TEST(NASIdIndex, FindsEveryIdWhateverTheirLayout)
{
    using namespace test_vdm_nasidindex;
    const int n = 20000;
    // In the far layout id 100000 comes first with value 1, then again inside the long run at
    // position 100013, and must still give 1.
    const std::vector<Layout> layouts = {
        {"one to n", (size_t)n, run(1, n, 1)},
        {"one to twice n", (size_t)n, run(1, 2 * n, 1)},
        {"every third to three n", (size_t)n, run(3, 3 * n, 3)},
        {"descending", (size_t)n, [] {
             std::vector<int> v = run(1, 2 * n, 1);
             std::reverse(v.begin(), v.end());
             return v;
         }()},
        {"far ids first, then the run they join", (size_t)n,
         joined({run(n * 5, n * 5 + 900, 100), {-7, -1, 0}, run(1, 6 * n, 1)})},
        {"none reserved", 0, joined({run(1, n, 1), run(10 * n, 10 * n + 50, 1)})},
        {"repeats keep the first", (size_t)n, joined({run(1, n, 1), run(1, n, 2)})},
    };
    for (const Layout& lay : layouts)
    {
        SCOPED_TRACE(lay.name);
        vdm_NASIdIndex index;
        index.reserve(lay.reserved);
        std::map<int, int> want;
        for (size_t k = 0; k < lay.ids.size(); k++)
        {
            int id = lay.ids[k];
            // The map also refuses a second value for a key, so its answer is the expected one for
            // the index.
            bool fresh = want.emplace(id, (int)k + 1).second;
            auto got = index.emplace(id, (int)k + 1);
            ASSERT_EQ(got.second, fresh) << "id " << id;
            ASSERT_EQ(got.first->second, want[id]) << "id " << id;
        }
        ASSERT_EQ(index.size(), want.size());
        for (const auto& kv : want)
        {
            auto it = index.find(kv.first);
            ASSERT_TRUE(it != index.end()) << "id " << kv.first;
            EXPECT_EQ(it->second, kv.second) << "id " << kv.first;
            EXPECT_EQ(index.valueOr(kv.first, -99), kv.second) << "id " << kv.first;
        }
        // Values start at 1, so -99 can only be the fallback.
        for (int absent : {-3, 6 * n + 1, 123456789})
            if (!want.count(absent))
            {
                EXPECT_TRUE(index.find(absent) == index.end()) << "id " << absent;
                EXPECT_EQ(index.valueOr(absent, -99), -99) << "id " << absent;
            }
        std::vector<int> keys;
        index.keys(keys);
        // The map iterates in ascending order, so sorting makes the comparison independent of the
        // order in which the index lists its keys, while a key listed twice would still fail.
        std::sort(keys.begin(), keys.end());
        std::vector<int> wantkeys;
        for (const auto& kv : want)
            wantkeys.push_back(kv.first);
        EXPECT_EQ(keys, wantkeys);
    }
}
