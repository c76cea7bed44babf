/*
 * Tests two integer-keyed hash tables: one maps keys to pointers, the other maps keys to ints and
 * reserves one value to mean absent. A base fixture diverts error reports into a shared vector and
 * can make allocations above a size limit fail; two fixtures derived from it create and end a
 * table around each test. Results are checked against hand-computed sizes, against the slot array
 * itself, or against a std::map driven by the same random operations. Reports pile up in the
 * vector until it is cleared, so several tests clear it just before the step whose reports they
 * count.
 */
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_hashtable
{

namespace kithash_test
{
// One call of the error handler. countCall reuses the type for visited values, with the value in
// code, so a test can read the visiting order from the same vector.
struct Report
{
    std::string name;
    int code;
    std::string text;
};
// Shared at namespace level because captureReport and countCall are plain function pointers with
// no context argument. The base SetUp empties it, so no test sees the reports of an earlier one.
std::vector<Report> reports;

void captureReport(const char* name, int code, const char* text)
{
    // A null name or text becomes an empty string, since building a std::string from a null
    // pointer is undefined.
    reports.push_back({name ? name : "", code, text ? text : ""});
}

/* Allocations of more than failAbove bytes fail while failing is set. */
bool failing = false;
// Largest request in bytes that still succeeds while failing is set. With 64, a request of 64
// bytes passes and one of 65 fails; with 0, every non-empty request fails.
size_t failAbove = 0;
void* limitedMalloc(size_t n)
{
    return failing && n > failAbove ? nullptr : malloc(n);
}

/* The start slot the tables are specified to use, computed independently. */
int startSlot(int key, int vsize)
{
    // The key is widened before it is negated, because -INT_MIN does not fit an int; INT_MIN gives
    // 2147483648. A key and its negative therefore share a start slot.
    uint64_t k = key < 0 ? (uint64_t)(-(int64_t)key) : (uint64_t)key;
    // The product stays below 2^63, so it cannot wrap. For 11 slots the multiplier leaves
    // remainder 10, so key 1 starts at slot 10, key 2 at slot 9 and key 3 at slot 8.
    return (int)(k * 2654435761ull % (uint64_t)vsize);
}

// Makes a distinguishable pointer value out of a number. Such pointers are compared and cast back
// but must not be dereferenced.
void* ptr(intptr_t v)
{
    return (void*)v;
}

void countCall(void* p)
{
    reports.push_back({"forEach", (int)(intptr_t)p, ""});
}

// Swaps in the capturing handler for each test and puts the earlier one back afterwards. The
// handler and the memory functions belong to the process and not to a table, so a derived TearDown
// must call this one or the hooks would reach later tests.
class KitHashBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reports.clear();
        vut_getErrorHandler(&previousHandler);
        vut_setErrorHandler(captureReport);
    }
    void TearDown() override
    {
        failing = false;
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        vut_setErrorHandler(previousHandler);
    }
    // the test main's silent handler, so later tests print nothing
    vut_ErrorHandler previousHandler = nullptr;
    // The limit and the flag are set before the hook is installed. Only requests made after this
    // call are affected, so a test creates its table, and often its slots, first.
    void failAllocationsAbove(size_t n)
    {
        failAbove = n;
        failing = true;
        vut_setMemFunctions(limitedMalloc, nullptr, nullptr);
    }
    void allowAllocations()
    {
        // The hook stays installed and passes requests on to malloc; TearDown takes it out.
        failing = false;
    }
};

class KitHashTable : public KitHashBase
{
protected:
    void SetUp() override
    {
        KitHashBase::SetUp();
        t = vsy_HashTableBegin();
    }
    void TearDown() override
    {
        // The table is ended before the base puts back the memory functions and the handler, the
        // reverse of the order in SetUp.
        vsy_HashTableEnd(t);
        KitHashBase::TearDown();
    }
    // Collects entries from the current iteration position to the end, so InitIter or
    // InitIterOrder has to be called first.
    std::vector<std::pair<int, intptr_t>> iterate()
    {
        std::vector<std::pair<int, intptr_t>> out;
        int key;
        void* value;
        for (;;)
        {
            vsy_HashTableNextIter(t, &key, &value);
            // The end is reported as key 0 with a null value. Key 0 with a non-null value is a
            // real entry, so both parts must be tested; a stored key 0 with a null value would
            // look like the end.
            if (key == 0 && value == nullptr)
                break;
            out.push_back({key, (intptr_t)value});
            // Stops the loop if the end marker never comes, so a broken iterator gives a failed
            // comparison and not a hang.
            if (out.size() > 100000)
                break;
        }
        return out;
    }
    vsy_HashTable* t = nullptr;
};

class KitHashInt : public KitHashBase
{
protected:
    void SetUp() override
    {
        KitHashBase::SetUp();
        h = vsy_IntHashBegin();
    }
    void TearDown() override
    {
        vsy_IntHashEnd(h);
        KitHashBase::TearDown();
    }
    vsy_IntHash* h = nullptr;
};
} // namespace kithash_test

using namespace kithash_test;

/* ---------------------------------------------------------------- HashTable */

TEST_F(KitHashTable, DefSizesSlotsAndHighWater)
{
    // Def raises a request below 5 to 5 and makes 2 * n + 1 slots; the capacity is half the slots,
    // rounded down. For 6 that is 13 slots and capacity 6. All cases run on one table, so Def must
    // also accept a table that already has slots.
    struct Case
    {
        int nument, vsize, capacity;
    } cases[] = {{-3, 11, 5}, {0, 11, 5}, {4, 11, 5}, {5, 11, 5}, {6, 13, 6}, {100, 201, 100}};
    for (const Case& c : cases)
    {
        vsy_HashTableDef(t, c.nument);
        int cap;
        vsy_HashTableCapacity(t, &cap);
        EXPECT_EQ(t->vsize, c.vsize) << c.nument;
        EXPECT_EQ(cap, c.capacity) << c.nument;
    }
    EXPECT_TRUE(reports.empty());
}

// The sixth entry exceeds the capacity of 5 and takes 11 slots to 17. The new capacity is 8, so
// the next growth comes with entry 9. Each listed size is one and a half times the last, rounded
// down and then made odd: 55 gives 82, then 83.
TEST_F(KitHashTable, GrowsByHalfAsSoonAsCountExceedsHighWater)
{
    vsy_HashTableDef(t, 5);
    /* count after which each growth happens, and the slot count it gives */
    std::map<int, int> growth = {{6, 17}, {9, 25}, {13, 37}, {19, 55}, {28, 83}};
    int vsize = 11;
    for (int k = 1; k <= 40; k++)
    {
        vsy_HashTableInsert(t, k * 7, ptr(k));
        if (growth.count(k))
            vsize = growth[k];
        ASSERT_EQ(t->vsize, vsize) << "after " << k << " entries";
        int cap;
        vsy_HashTableCapacity(t, &cap);
        ASSERT_EQ(cap, vsize / 2);
    }
    // Every growth moves entries to new start slots, so all 40 keys are looked up again after five
    // growths.
    for (int k = 1; k <= 40; k++)
    {
        void* v;
        vsy_HashTableLookup(t, k * 7, &v);
        ASSERT_EQ(v, ptr(k));
    }
}

TEST_F(KitHashTable, KeyZeroCountsButNeverTriggersGrowth)
{
    vsy_HashTableDef(t, 5);
    for (int k = 1; k <= 5; k++)
        vsy_HashTableInsert(t, k, ptr(k));
    // This is the sixth entry, yet the table keeps its 11 slots. The next non-zero key is the
    // sixth one held in slots, and that one brings the growth to 17.
    vsy_HashTableInsert(t, 0, ptr(99));
    int n;
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(t->vsize, 11);
    vsy_HashTableInsert(t, 6, ptr(6));
    EXPECT_EQ(t->vsize, 17);
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 7);
    void* v;
    vsy_HashTableLookup(t, 0, &v);
    EXPECT_EQ(v, ptr(99));
}

// Key 0 lives outside the slots; inserting it again only replaces its value,
// so one removal leaves the table empty and all keys list it once.
TEST_F(KitHashTable, ReinsertingKeyZeroReplacesWithoutCountingTwice)
{
    vsy_HashTableInsert(t, 0, ptr(1));
    vsy_HashTableInsert(t, 0, ptr(2));
    vsy_HashTableInsert(t, 9, ptr(9));
    int n = -1;
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 2);
    // The buffer is longer than the count and filled with -7, which shows that AllKeys writes
    // exactly two keys and leaves the rest alone.
    std::vector<int> keys(4, -7);
    vsy_HashTableAllKeys(t, keys.data());
    EXPECT_EQ(keys, (std::vector<int>{0, 9, -7, -7}));
    void* v = nullptr;
    vsy_HashTableLookup(t, 0, &v);
    EXPECT_EQ(v, ptr(2));
    vsy_HashTableRemove(t, 0);
    vsy_HashTableRemove(t, 9);
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 0);
}

TEST_F(KitHashTable, KeyZeroEntry)
{
    int dummy = 0;
    vsy_HashTableInsert(t, 0, &dummy);
    int n;
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 1);
    void* v = nullptr;
    vsy_HashTableLookup(t, 0, &v);
    EXPECT_EQ(v, &dummy);

    // With key 0 present, the iteration yields it before any slot. The third NextIter returns key
    // 0 again, but with a null value, and that marks the end.
    vsy_HashTableInsert(t, 42, ptr(42));
    vsy_HashTableInitIter(t);
    int key = -1;
    vsy_HashTableNextIter(t, &key, &v);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(v, &dummy);
    vsy_HashTableNextIter(t, &key, &v);
    EXPECT_EQ(key, 42);
    vsy_HashTableNextIter(t, &key, &v);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(v, nullptr);

    vsy_HashTableRemove(t, 0);
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 1);
    vsy_HashTableLookup(t, 0, &v);
    EXPECT_EQ(v, nullptr);
    /* removing it again changes nothing */
    vsy_HashTableRemove(t, 0);
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 1);
}

TEST_F(KitHashTable, RemoveInCollisionChainKeepsFollowersAndReusesSlot)
{
    vsy_HashTableDef(t, 0);
    /* three keys with one start slot */
    std::vector<int> same;
    // Key 1 starts at slot 10 of 11, and so do 12 and 23, so a, b and c are 1, 12 and 23. The
    // second one finds slot 10 taken and wraps round to slot 0, which is why the check below uses
    // a modulus.
    int target = startSlot(1, 11);
    for (int k = 1; same.size() < 3; k++)
        if (startSlot(k, 11) == target)
            same.push_back(k);
    int a = same[0], b = same[1], c = same[2];
    vsy_HashTableInsert(t, a, ptr(1));
    vsy_HashTableInsert(t, b, ptr(2));
    ASSERT_EQ(t->slots[target].key, a);
    ASSERT_EQ(t->slots[(target + 1) % 11].key, b);

    // Slot 10 is now free for reuse, but it must not end a search: a lookup of 12 starts there and
    // has to go on to slot 0.
    vsy_HashTableRemove(t, a);
    void* v;
    vsy_HashTableLookup(t, b, &v);
    EXPECT_EQ(v, ptr(2));
    vsy_HashTableLookup(t, a, &v);
    EXPECT_EQ(v, nullptr);

    vsy_HashTableInsert(t, c, ptr(3));
    EXPECT_EQ(t->slots[target].key, c);
    int n;
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 2);
    /* re-inserting b finds it behind the reused slot instead of adding it twice */
    vsy_HashTableInsert(t, b, ptr(4));
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 2);
    vsy_HashTableLookup(t, b, &v);
    EXPECT_EQ(v, ptr(4));
}

// MaxKey starts from 0, so an empty table and a table with only negative keys both give 0.
TEST_F(KitHashTable, MaxKeyAndAllKeys)
{
    int m = -1;
    vsy_HashTableMaxKey(t, &m);
    EXPECT_EQ(m, 0);
    vsy_HashTableInsert(t, -5, ptr(1));
    vsy_HashTableInsert(t, INT_MIN, ptr(2));
    vsy_HashTableMaxKey(t, &m);
    EXPECT_EQ(m, 0);
    vsy_HashTableInsert(t, 17, ptr(3));
    vsy_HashTableInsert(t, 0, ptr(4));
    vsy_HashTableMaxKey(t, &m);
    EXPECT_EQ(m, 17);

    int n;
    vsy_HashTableCount(t, &n);
    ASSERT_EQ(n, 4);
    std::vector<int> keys(n);
    vsy_HashTableAllKeys(t, keys.data());
    // AllKeys lists key 0 first and then the rest in slot order. The expected list is read
    // straight from the slots, so it does not depend on where the hash puts a key.
    std::vector<int> expect = {0};
    for (int i = 0; i < t->vsize; i++)
        if (t->slots[i].key)
            expect.push_back(t->slots[i].key);
    EXPECT_EQ(keys, expect);
}

TEST_F(KitHashTable, OrderedIterationThenUnorderedAgain)
{
    vsy_HashTableInsert(t, 30, ptr(3));
    vsy_HashTableInsert(t, 10, ptr(1));
    vsy_HashTableInsert(t, 20, ptr(2));
    vsy_HashTableInitIterOrder(t);
    auto ordered = iterate();
    std::vector<std::pair<int, intptr_t>> expect = {{10, 1}, {20, 2}, {30, 3}};
    EXPECT_EQ(ordered, expect);
    /* the end stays the end until the next InitIter */
    int key = 5;
    void* v = ptr(5);
    vsy_HashTableNextIter(t, &key, &v);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(v, nullptr);

    // InitIter must drop the sorted order left by InitIterOrder; without that, the walk would give
    // 10, 20, 30 again whatever the slot order is.
    vsy_HashTableInitIter(t);
    auto unordered = iterate();
    std::vector<std::pair<int, intptr_t>> slotOrder;
    for (int i = 0; i < t->vsize; i++)
        if (t->slots[i].key)
            slotOrder.push_back({t->slots[i].key, (intptr_t)t->slots[i].value});
    EXPECT_EQ(unordered, slotOrder);
}

TEST_F(KitHashTable, OrderedIterationGivesKeyZeroFirstAndSkipsRemoved)
{
    vsy_HashTableInsert(t, 5, ptr(5));
    vsy_HashTableInsert(t, -7, ptr(-7));
    vsy_HashTableInsert(t, 0, ptr(100));
    vsy_HashTableInsert(t, 2, ptr(2));
    vsy_HashTableInitIterOrder(t);
    // The key is removed after the ordered iteration was set up, so NextIter has to pass over a
    // key that was present at that time. Key 0 still comes before -7, which shows the order is not
    // purely numeric.
    vsy_HashTableRemove(t, 2);
    auto got = iterate();
    std::vector<std::pair<int, intptr_t>> expect = {{0, 100}, {-7, -7}, {5, 5}};
    EXPECT_EQ(got, expect);
}

TEST_F(KitHashTable, ForEachKeyZeroFirstThenSlotOrderSkippingNull)
{
    vsy_HashTableInsert(t, 3, ptr(3));
    vsy_HashTableInsert(t, 8, nullptr);
    vsy_HashTableInsert(t, 0, ptr(50));
    vsy_HashTableInsert(t, 9, ptr(9));
    // Key 8 holds a null value, so the callback is not called for it: four entries give three
    // calls.
    vsy_HashTableForEach(t, countCall);
    std::vector<int> calls;
    for (const Report& r : reports)
        calls.push_back(r.code);
    std::vector<int> expect = {50};
    for (int i = 0; i < t->vsize; i++)
        if (t->slots[i].key && t->slots[i].value)
            expect.push_back((int)(intptr_t)t->slots[i].value);
    EXPECT_EQ(calls, expect);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(KitHashTable, MatchesMapUnderRandomOperations)
{
    std::mt19937 rng(1234);
    std::map<int, intptr_t> model;
    // Key 0 and the ends of the int range are put in by hand, as they are the likeliest to break
    // hashing or ordering. The small pool makes replacements and removals of present keys
    // frequent.
    std::vector<int> pool = {0, INT_MIN, INT_MAX, -1, 1};
    for (int i = 0; i < 300; i++)
        pool.push_back((int)(rng() % 2000) - 1000);
    for (int step = 0; step < 20000; step++)
    {
        int key = pool[rng() % pool.size()];
        int op = rng() % 10;
        if (op < 5)
        {
            // Stored values start at 1, so a null lookup result can only mean that the key is
            // absent.
            intptr_t v = step + 1;
            vsy_HashTableInsert(t, key, ptr(v));
            model[key] = v;
        }
        else if (op < 8)
        {
            vsy_HashTableRemove(t, key);
            model.erase(key);
        }
        else if (op == 8)
        {
            vsy_HashTableClear(t);
            model.clear();
            step += 500; /* keep clears rare */
        }
        void* v;
        vsy_HashTableLookup(t, key, &v);
        auto it = model.find(key);
        ASSERT_EQ((intptr_t)v, it == model.end() ? 0 : it->second) << "step " << step;
        int n;
        vsy_HashTableCount(t, &n);
        ASSERT_EQ(n, (int)model.size());
    }
    /* ordered iteration: key 0 first, then ascending */
    vsy_HashTableInitIterOrder(t);
    auto got = iterate();
    std::vector<std::pair<int, intptr_t>> expect;
    if (model.count(0))
        expect.push_back({0, model[0]});
    for (auto& kv : model)
        if (kv.first != 0)
            expect.push_back(kv);
    EXPECT_EQ(got, expect);
    /* unordered iteration holds the same entries */
    vsy_HashTableInitIter(t);
    auto all = iterate();
    std::map<int, intptr_t> seen(all.begin(), all.end());
    EXPECT_EQ(seen, model);
    // The map would hide an entry delivered twice, so the raw number of entries is compared as
    // well.
    EXPECT_EQ(all.size(), model.size());
    // This bound holds while growth succeeds. After failed growth a table can hold more, as with
    // the 11 entries over a capacity of 5 in FailedGrowthKeepsTableUsableUntilSlotsRunOut.
    EXPECT_LE(t->numelt, t->highwater);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitHashTable, InitOfNullReportsCreationFailure)
{
    vsy_HashTableInit(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "HashTable");
    EXPECT_EQ(reports[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(reports[0].text, "Creation Failure");
}

TEST_F(KitHashTable, DefFailureLeavesNoSlotsAndInsertTriesAgain)
{
    // The table itself already exists from SetUp, so a limit of 0 hits the slot array.
    failAllocationsAbove(0);
    vsy_HashTableDef(t, 2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].name, "vut_mallocMem");
    EXPECT_EQ(reports[1].name, "vsy_HashTableDef");
    EXPECT_EQ(reports[1].code, SYS_ERROR_MEMORY);
    // The report carries the size after it was raised to the minimum, 5, and not the 2 that was
    // passed.
    EXPECT_EQ(reports[1].text, "nument= 5");
    vsy_HashTableDef(t, 1000);
    EXPECT_EQ(reports.back().text, "nument= 1000");
    EXPECT_EQ(vsy_HashTableError(t), SYS_ERROR_MEMORY);
    // Reading the error also resets it, so the second call finds none.
    EXPECT_EQ(vsy_HashTableError(t), SYS_ERROR_NONE);

    reports.clear();
    vsy_HashTableInsert(t, 4, ptr(4));
    vsy_HashTableRemove(t, 4);
    // Insert and Remove both try to make the missing slots, and the failures add up to four
    // reports.
    EXPECT_EQ(reports.size(), 4u);
    void* v = ptr(1);
    vsy_HashTableLookup(t, 4, &v);
    EXPECT_EQ(v, nullptr);

    allowAllocations();
    vsy_HashTableInsert(t, 4, ptr(4));
    vsy_HashTableLookup(t, 4, &v);
    EXPECT_EQ(v, ptr(4));
    // The insert makes the default 11 slots; the 1000 asked for in the failed Def is not
    // remembered.
    EXPECT_EQ(t->vsize, 11);
}

TEST_F(KitHashTable, FailedGrowthKeepsTableUsableUntilSlotsRunOut)
{
    vsy_HashTableDef(t, 0);
    // Set after Def, so the 11 slots exist. The next array, with 17 slots, needs more than 64
    // bytes and is refused.
    failAllocationsAbove(64);
    for (int k = 1; k <= 11; k++)
        vsy_HashTableInsert(t, k, ptr(k));
    /* inserts 6 to 11 each tried to grow */
    int expands = 0;
    for (const Report& r : reports)
        if (r.name == "vsy_HashTable_Expand")
        {
            expands++;
            EXPECT_EQ(r.code, SYS_ERROR_MEMORY);
            EXPECT_EQ(r.text, "");
        }
    // Other reports, such as the allocator's own, are mixed in, so the expansions are picked out
    // by name. Inserts 6 to 11 make six attempts.
    EXPECT_EQ(expands, 6);
    EXPECT_EQ(t->vsize, 11);
    reports.clear();
    // All 11 slots are taken, so the search for a place fails before any growth is tried: one
    // report, and none from the expansion.
    vsy_HashTableInsert(t, 12, ptr(12));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_HashTableInsert");
    EXPECT_EQ(reports[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(reports[0].text, "Slot search, key= 12");
    EXPECT_EQ(vsy_HashTableError(t), SYS_ERROR_OPERATION);
    /* replacing a present key still works in a full table */
    vsy_HashTableInsert(t, 3, ptr(33));
    for (int k = 1; k <= 11; k++)
    {
        void* v;
        vsy_HashTableLookup(t, k, &v);
        EXPECT_EQ(v, ptr(k == 3 ? 33 : k));
    }
    void* v;
    // With no empty slot to stop it, a search for an absent key must end after one trip round the
    // table.
    vsy_HashTableLookup(t, 12, &v);
    EXPECT_EQ(v, nullptr);

    /* once memory is back the next new key grows the table */
    allowAllocations();
    reports.clear();
    vsy_HashTableRemove(t, 5);
    vsy_HashTableInsert(t, 12, ptr(12));
    EXPECT_TRUE(reports.empty());
    // The remove leaves 10 entries and the insert makes 11. The table grows by one step, to 17
    // slots, although its capacity of 8 is still below 11.
    EXPECT_EQ(t->vsize, 17);
    int n;
    vsy_HashTableCount(t, &n);
    EXPECT_EQ(n, 11);
}

/* ------------------------------------------------------------------ IntHash */

TEST_F(KitHashInt, GrowthFollowsDefAndNewSize)
{
    struct Case
    {
        int nument, vsize;
    } cases[] = {{0, 11}, {4, 11}, {5, 11}, {7, 15}, {50, 101}};
    for (const Case& c : cases)
    {
        vsy_IntHashDef(h, c.nument);
        EXPECT_EQ(h->vsize, c.vsize);
    }
    vsy_IntHashDef(h, 0);
    std::map<int, int> growth = {{6, 17}, {9, 25}, {13, 37}, {19, 55}};
    int vsize = 11;
    for (int k = 1; k <= 20; k++)
    {
        // The keys run from -4 to 15, so key 0 arrives fifth with value 5. It takes a slot and
        // counts towards growth, unlike in the pointer table, so growth still comes at the sixth
        // insert.
        vsy_IntHashInsert(h, k - 5, k);
        if (growth.count(k))
            vsize = growth[k];
        ASSERT_EQ(h->vsize, vsize) << k;
        int cap;
        vsy_IntHashCapacity(h, &cap);
        ASSERT_EQ(cap, vsize / 2);
    }
    /* key 0 is an ordinary slot key here */
    int v;
    vsy_IntHashLookup(h, 0, &v);
    EXPECT_EQ(v, 5);
}

TEST_F(KitHashInt, AbsentValueCannotBeStored)
{
    vsy_IntHashInsert(h, 5, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_IntHashInsert");
    EXPECT_EQ(reports[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(reports[0].text, "key= 5, value= 0");
    EXPECT_EQ(vsy_IntHashError(h), SYS_ERROR_VALUE);
    int n;
    vsy_IntHashCount(h, &n);
    EXPECT_EQ(n, 0);
    /* the refusal touched nothing: no slot array was made */
    EXPECT_EQ(h->slots, nullptr);
}

TEST_F(KitHashInt, AbsentValueSetBeforeDef)
{
    // Type 1 sets the value that stands for absent, here -1 in place of the default 0. Value 0 can
    // then be stored, and -1 is refused instead.
    vsy_IntHashSetParami(h, 1, -1);
    vsy_IntHashDef(h, 0);
    vsy_IntHashInsert(h, 5, 0);
    EXPECT_TRUE(reports.empty());
    int v = 7;
    vsy_IntHashLookup(h, 5, &v);
    EXPECT_EQ(v, 0);
    vsy_IntHashLookup(h, 6, &v);
    EXPECT_EQ(v, -1);
    vsy_IntHashInsert(h, 6, -1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "key= 6, value= -1");
    int key;
    vsy_IntHashInitIter(h);
    vsy_IntHashNextIter(h, &key, &v);
    EXPECT_EQ(key, 5);
    EXPECT_EQ(v, 0);
    vsy_IntHashNextIter(h, &key, &v);
    // The end is key 0 with the absent value. As key 0 can be a real entry here, the value is what
    // tells the end apart.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(v, -1);
}

TEST_F(KitHashInt, SetParamiRejectsOtherTypes)
{
    vsy_IntHashSetParami(h, 2, 4);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_IntHashSetParami");
    EXPECT_EQ(reports[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(reports[0].text, "type= 2");
    EXPECT_EQ(h->absent, 0);
}

TEST_F(KitHashInt, FreeKeyCountsUpFromHint)
{
    int k;
    vsy_IntHashFreeKey(h, &k);
    EXPECT_EQ(k, 1);
    vsy_IntHashInsert(h, 1, 10);
    vsy_IntHashInsert(h, 2, 20);
    vsy_IntHashInsert(h, 4, 40);
    // The search starts at the hint and passes over 1 and 2 to reach 3. Asking does not reserve
    // the key: until it is inserted, the same number comes back, as the last two calls show with
    // 5.
    vsy_IntHashFreeKey(h, &k);
    EXPECT_EQ(k, 3);
    EXPECT_EQ(h->freekey, 3);
    vsy_IntHashInsert(h, k, 30);
    vsy_IntHashFreeKey(h, &k);
    EXPECT_EQ(k, 5);
    /* the hint never goes back */
    vsy_IntHashFreeKey(h, &k);
    EXPECT_EQ(k, 5);
}

TEST_F(KitHashInt, NameIsCutTo80Characters)
{
    // Room for 80 characters and the terminator. The initial "x" shows that GetName writes an
    // empty string when no name was set.
    char name[81] = "x";
    vsy_IntHashGetName(h, name);
    EXPECT_STREQ(name, "");
    vsy_IntHashSetName(h, "nodes");
    vsy_IntHashGetName(h, name);
    EXPECT_STREQ(name, "nodes");
    std::string longName(100, 'a');
    vsy_IntHashSetName(h, longName.c_str());
    vsy_IntHashGetName(h, name);
    EXPECT_EQ(std::string(name), std::string(80, 'a'));
}

TEST_F(KitHashInt, PrintFormat)
{
    vsy_IntHashDef(h, 0);
    testing::internal::CaptureStdout();
    vsy_IntHashPrint(h);
    std::string empty = testing::internal::GetCapturedStdout();
    EXPECT_EQ(empty, "\n IntHash Object:\n numelt    = 0\n highwater = 5\n vsize     = 11\n");

    vsy_IntHashInsert(h, 3, 30);
    vsy_IntHashInsert(h, -2, 7);
    std::string expect = empty;
    // The count line is 13 characters long and is the one header line that changes; highwater
    // stays 5 with two entries.
    expect.replace(expect.find("numelt    = 0"), 13, "numelt    = 2");
    int s3 = startSlot(3, 11), s2 = startSlot(-2, 11);
    // Key 3 starts at slot 8 and key -2 at slot 9. If they shared a slot, one would be moved on
    // and its expected line would be wrong.
    ASSERT_NE(s3, s2);
    char line[64];
    std::vector<std::pair<int, std::string>> lines;
    snprintf(line, sizeof(line), "i= %d, key= 3, val= 30\n", s3);
    lines.push_back({s3, line});
    snprintf(line, sizeof(line), "i= %d, key= -2, val= 7\n", s2);
    lines.push_back({s2, line});
    std::sort(lines.begin(), lines.end());
    for (auto& l : lines)
        expect += l.second;
    testing::internal::CaptureStdout();
    vsy_IntHashPrint(h);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expect);
}

TEST_F(KitHashInt, MatchesMapUnderRandomOperations)
{
    std::mt19937 rng(99);
    std::map<int, int> model;
    for (int step = 0; step < 20000; step++)
    {
        int key = (int)(rng() % 3000) - 1500;
        // Every 97th step uses an extreme key: 0 on even steps, INT_MIN on odd ones, such as step
        // 97. The ordinary range of -1500 to 1499 would never give INT_MIN.
        if (step % 97 == 0)
            key = step % 2 ? INT_MIN : 0;
        // Values run from 1 to 1000, so they never equal the absent value 0, which also ends the
        // loops below.
        int value = (int)(rng() % 1000) + 1;
        if (rng() % 3)
        {
            vsy_IntHashInsert(h, key, value);
            model[key] = value;
        }
        int v;
        vsy_IntHashLookup(h, key, &v);
        auto it = model.find(key);
        ASSERT_EQ(v, it == model.end() ? 0 : it->second);
    }
    int n;
    vsy_IntHashCount(h, &n);
    EXPECT_EQ(n, (int)model.size());
    ASSERT_TRUE(model.count(0));

    /* unordered: every entry, key 0 included; the end is the absent value */
    std::map<int, int> seen;
    int key, v;
    vsy_IntHashInitIter(h);
    for (vsy_IntHashNextIter(h, &key, &v); v != 0; vsy_IntHashNextIter(h, &key, &v))
        seen[key] = v;
    EXPECT_EQ(seen, model);

    /* ordered, MaxKey and AllKeys pass over key 0 */
    std::vector<std::pair<int, int>> ordered, expect;
    vsy_IntHashInitIterOrder(h);
    for (vsy_IntHashNextIter(h, &key, &v); v != 0; vsy_IntHashNextIter(h, &key, &v))
        ordered.push_back({key, v});
    for (auto& kv : model)
        if (kv.first != 0)
            expect.push_back(kv);
    EXPECT_EQ(ordered, expect);
    int m;
    vsy_IntHashMaxKey(h, &m);
    EXPECT_EQ(m, model.rbegin()->first);
    /* key 0 is in the model, so AllKeys writes n-1 keys */
    std::vector<int> keys(n + 1, 12345);
    vsy_IntHashAllKeys(h, keys.data());
    EXPECT_EQ(keys[n - 1], 12345);
    std::vector<int> sortedKeys(keys.begin(), keys.begin() + n - 1);
    std::sort(sortedKeys.begin(), sortedKeys.end());
    std::vector<int> modelKeys;
    for (auto& kv : model)
        if (kv.first)
            modelKeys.push_back(kv.first);
    EXPECT_EQ(sortedKeys, modelKeys);

    vsy_IntHashClear(h);
    vsy_IntHashCount(h, &n);
    EXPECT_EQ(n, 0);
    vsy_IntHashLookup(h, 0, &v);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitHashInt, FullTableWithoutGrowthReportsCompute)
{
    vsy_IntHashDef(h, 0);
    failAllocationsAbove(64);
    for (int k = 1; k <= 11; k++)
        vsy_IntHashInsert(h, k, k);
    reports.clear();
    vsy_IntHashInsert(h, 12, 12);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_IntHashInsert");
    EXPECT_EQ(reports[0].code, SYS_ERROR_COMPUTE);
    EXPECT_EQ(reports[0].text, "key= 12");
    int v;
    vsy_IntHashLookup(h, 12, &v);
    EXPECT_EQ(v, 0);
    for (int k = 1; k <= 11; k++)
    {
        // The refused insert of key 12 must not have displaced any of the 11 entries that fill the
        // table.
        vsy_IntHashLookup(h, k, &v);
        EXPECT_EQ(v, k);
    }
    allowAllocations();
    vsy_IntHashInsert(h, 11, 110);
    EXPECT_EQ(h->vsize, 11); /* a replacement does not grow */
}

TEST_F(KitHashInt, InitOfNullReportsCreationFailure)
{
    vsy_IntHashInit(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "IntHash");
    EXPECT_EQ(reports[0].text, "Creation Failure");
}

} // namespace test_hashtable
