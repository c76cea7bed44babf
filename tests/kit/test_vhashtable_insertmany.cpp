// Many keys entered at once must leave the table exactly as the same keys
// inserted one after another: every slot's key, state and value, so that
// lookups, iteration order and growth cannot tell the two apart.
#include "vsy_vhashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace test_vhashtable_insertmany
{

struct Case
{
    const char* what;
    int size;   /* ints per key */
    int nument; /* the table's layout */
    int before; /* keys inserted and then removed first (removed slots) */
    int kept;   /* keys inserted first and kept */
    int n;      /* keys entered at once */
    int range;  /* keys drawn from 1..range per int: small ranges crowd */
    bool ahead; /* the slots are found ahead (work memory is taken) */
};

const Case kCases[] = {
    {"crowded pairs", 2, 40, 0, 0, 40, 9, true},
    {"crowded triples", 3, 40, 0, 0, 40, 5, true},
    {"wide pairs", 2, 20000, 0, 0, 19000, 100000, true},
    /* slots of several MB, which the batch takes at once before writing */
    {"a table of several MB", 2, 100000, 0, 0, 5000, 1000000, true},
    {"removed slots in the way", 2, 60, 50, 0, 60, 12, true},
    {"a table holding entries", 2, 60, 0, 10, 30, 12, false},
    {"more keys than the table holds", 2, 10, 0, 0, 200, 1000, false},
    {"one key", 3, 5, 0, 0, 1, 3, true},
};

std::vector<int> distinctKeys(const Case& c, int count, std::mt19937& rng,
                              std::set<std::vector<int>>* taken)
{
    std::uniform_int_distribution<int> d(-c.range / 3, c.range);
    std::vector<int> keys;
    while ((int)keys.size() < count * c.size)
    {
        std::vector<int> k((size_t)c.size);
        for (int& v : k)
            v = d(rng);
        if (!taken->insert(k).second)
            continue;
        keys.insert(keys.end(), k.begin(), k.end());
    }
    return keys;
}

/* the table a case starts from, the same for both ways of filling it */
vsy_VHashTable* start(const Case& c, const std::vector<int>& before, const std::vector<int>& kept)
{
    vsy_VHashTable* t = vsy_VHashTableBegin();
    vsy_VHashTableDef(t, c.size, c.nument);
    for (size_t i = 0; i < before.size(); i += (size_t)c.size)
        vsy_VHashTableInsert(t, &before[i], (void*)(intptr_t)(1000000 + i));
    for (size_t i = 0; i < before.size(); i += (size_t)c.size)
        vsy_VHashTableRemove(t, &before[i]);
    for (size_t i = 0; i < kept.size(); i += (size_t)c.size)
        vsy_VHashTableInsert(t, &kept[i], (void*)(intptr_t)(2000000 + i));
    return t;
}

void expectSame(const vsy_VHashTable* a, const vsy_VHashTable* b)
{
    ASSERT_EQ(a->vsize, b->vsize);
    EXPECT_EQ(a->numelt, b->numelt);
    EXPECT_EQ(a->highwater, b->highwater);
    EXPECT_EQ(a->errorcode, b->errorcode);
    for (int i = 0; i < a->vsize; i++)
    {
        /* a slot of a block never made reads as one never used */
        const vsy_VHashTableSlot none = {};
        const vsy_VHashTableSlot* sa = vsy_VHashTableSlotAt(a, i);
        const vsy_VHashTableSlot* sb = vsy_VHashTableSlotAt(b, i);
        const vsy_VHashTableSlot &x = sa ? *sa : none, &y = sb ? *sb : none;
        ASSERT_EQ(x.state, y.state) << "slot " << i;
        ASSERT_EQ(x.value, y.value) << "slot " << i;
        ASSERT_EQ(memcmp(x.key, y.key, sizeof x.key), 0) << "slot " << i;
    }
}

int mallocs = 0;
void* countingMalloc(size_t n)
{
    mallocs++;
    return malloc(n);
}

TEST(KitVHashTableInsertMany, LeavesTheTableAsInsertsOneByOne)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(12345u + (unsigned)c.n);
        std::set<std::vector<int>> taken;
        const std::vector<int> before = distinctKeys(c, c.before, rng, &taken);
        /* removed keys may come again */
        taken.clear();
        const std::vector<int> kept = distinctKeys(c, c.kept, rng, &taken);
        const std::vector<int> keys = distinctKeys(c, c.n, rng, &taken);
        std::vector<void*> values;
        for (int i = 0; i < c.n; i++)
            values.push_back((void*)(intptr_t)(7 * i + 3));

        vsy_VHashTable* one = start(c, before, kept);
        for (int i = 0; i < c.n; i++)
            vsy_VHashTableInsert(one, &keys[(size_t)i * c.size], values[(size_t)i]);
        vsy_VHashTable* many = start(c, before, kept);
        mallocs = 0;
        vut_setMemFunctions(countingMalloc, nullptr, nullptr);
        vsy_VHashTableInsertMany(many, c.n, keys.data(), values.data());
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        /* a table that grows takes memory too */
        if (c.ahead)
        {
            EXPECT_GT(mallocs, 0);
        }
        else if (c.kept)
        {
            EXPECT_EQ(mallocs, 0);
        }

        expectSame(one, many);
        for (int i = 0; i < c.n; i++)
        {
            void* v = nullptr;
            vsy_VHashTableLookup(many, &keys[(size_t)i * c.size], &v);
            ASSERT_EQ(v, values[(size_t)i]) << i;
        }
        vsy_VHashTableEnd(one);
        vsy_VHashTableEnd(many);
    }
}

bool refuse = false;
void* refusingMalloc(size_t n)
{
    /* the table's own slots are larger than the work arrays of these keys */
    return refuse && n < 4096 ? nullptr : malloc(n);
}
void quiet(const char*, int, const char*) {}

// When its work arrays cannot be had the keys still go in, one by one.
TEST(KitVHashTableInsertMany, WithoutWorkMemoryInsertsOneByOne)
{
    const Case c = {"crowded", 2, 200, 0, 0, 150, 30, true};
    std::mt19937 rng(99u);
    std::set<std::vector<int>> taken;
    const std::vector<int> keys = distinctKeys(c, c.n, rng, &taken);
    std::vector<void*> values;
    for (int i = 0; i < c.n; i++)
        values.push_back((void*)(intptr_t)(i + 1));
    vsy_VHashTable* one = start(c, {}, {});
    for (int i = 0; i < c.n; i++)
        vsy_VHashTableInsert(one, &keys[(size_t)i * 2], values[(size_t)i]);
    vsy_VHashTable* many = start(c, {}, {});
    vut_ErrorHandler previousHandler = nullptr;
    vut_getErrorHandler(&previousHandler);
    vut_setErrorHandler(quiet);
    vut_setMemFunctions(refusingMalloc, nullptr, nullptr);
    refuse = true;
    vsy_VHashTableInsertMany(many, c.n, keys.data(), values.data());
    refuse = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    vut_setErrorHandler(previousHandler);
    expectSame(one, many);
    vsy_VHashTableEnd(one);
    vsy_VHashTableEnd(many);
}

} // namespace test_vhashtable_insertmany
