/*
 * Tests two hash tables keyed by small arrays of ints: one maps to pointers, the other to ints. A
 * fixture makes a fresh table for each test and routes library errors into a shared list, so a
 * test can check both results and reports. Expected slots come from a separate computation of the
 * hash, and expected contents from a std::map given the same operations. Many checks read the
 * tables' own fields (vsize, slots), so a change of layout, growth or probing shows up here even
 * if lookups still work. The list, the visited values and the allocation switches are globals,
 * which the fixtures or tests must reset.
 */
#include "vsy_vhashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vhashtable
{

namespace kitvhash_test
{
// One error report as the handler received it, with the strings copied so they outlive the call.
struct Report
{
    std::string name;
    int code;
    std::string text;
};
// Filled by captureReport and emptied in SetUp; tests that clear it midway count just what
// follows.
std::vector<Report> reports;

void captureReport(const char* name, int code, const char* text)
{
    // Null strings become empty ones, since building a std::string from a null pointer is
    // undefined.
    reports.push_back({name ? name : "", code, text ? text : ""});
}

// Allocation failure is simulated while this is set, for requests larger than failAbove bytes;
// smaller ones still succeed, so a test can refuse a table's storage and let small requests
// through.
bool failing = false;
size_t failAbove = 0;
void* limitedMalloc(size_t n)
{
    return failing && n > failAbove ? nullptr : malloc(n);
}

// slot i as the table holds it: one of a block never made reads as never used
vsy_VHashTableSlot slotAt(const vsy_VHashTable* t, int i)
{
    // The slot is copied out, so the result keeps what was read even if a later call changes the
    // table.
    const vsy_VHashTableSlot* s = vsy_VHashTableSlotAt(t, i);
    vsy_VHashTableSlot none = {};
    return s ? *s : none;
}

/* The specified hash of a key, computed independently for small tables:
   the key's bytes, least significant first, as signed bytes. */
int startSlot(const std::vector<int>& key, int n)
{
    // Each int gives four bytes, low byte first, read as signed: 300 (0x12c) gives 44, 1, 0, 0 and
    // -1 gives four times -1.
    std::vector<int> b;
    for (int v : key)
        for (int j = 0; j < 4; j++)
            b.push_back((signed char)(((uint32_t)v >> (8 * j)) & 0xff));
    // The first four bytes form one 32-bit number with the key's lowest byte on top. The sum can
    // drop below the int range when the top byte is -128 and a later one is negative, hence the
    // wrap through uint32_t.
    int64_t h = (int32_t)(uint32_t)(b[0] * 16777216LL + b[1] * 65536LL + b[2] * 256LL + b[3]);
    h %= n;
    // Remaining bytes are folded in one by one, with the remainder taken each time. For {1, 2} and
    // 11 slots the first int leaves 16777216 % 11 = 5, then the bytes 2, 0, 0, 0 lead to 4, 6, 9
    // and finally slot 8.
    for (size_t i = 4; i < b.size(); i++)
        h = (h * 128 + b[i]) % n;
    // The remainder takes the sign of the dividend, so negative bytes can leave h below zero; its
    // magnitude is below n.
    if (h < 0)
        h = -h;
    // Slot 0 is no start slot: a hash of 0, as the all-zero key gives, moves to slot 1.
    return h == 0 ? 1 : (int)h;
}

// Makes a recognisable pointer value from a number; the tests compare such pointers and do not
// follow them.
void* ptr(intptr_t v)
{
    return (void*)v;
}

// The ForEach callback receives just the value, so what it sees is gathered in this global; clear
// it before each walk.
std::vector<intptr_t> visited;
void visit(void* p)
{
    visited.push_back((intptr_t)p);
}

// Shared setup for both tables: captures error reports during a test and puts back the handler and
// memory functions afterwards.
class KitVHashBase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        reports.clear();
        // The current handler must be saved before it is replaced, or TearDown would reinstall
        // captureReport.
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
};

class KitVHashTable : public KitVHashBase
{
  protected:
    void SetUp() override
    {
        // The base goes first, so that a report raised while the table is created is already
        // captured.
        KitVHashBase::SetUp();
        t = vsy_VHashTableBegin();
    }
    void TearDown() override
    {
        // The table is ended before the base restores the handler and memory functions, so it is
        // released under the settings the test ran with.
        vsy_VHashTableEnd(t);
        KitVHashBase::TearDown();
    }
    // Walks the whole table and returns its entries as a map, for comparison with a model. A null
    // value marks the end of the walk, so tests using this must store non-null values.
    std::map<std::array<int, 3>, intptr_t> iterate()
    {
        std::map<std::array<int, 3>, intptr_t> out;
        std::array<int, 3> key;
        void* v;
        int n = 0;
        vsy_VHashTableInitIter(t);
        for (;;)
        {
            // The key is refilled with 7s before each step, so a key left unwritten can't pass for
            // the previous entry's.
            key = {7, 7, 7};
            vsy_VHashTableNextIter(t, key.data(), &v);
            if (!v)
                break;
            // Two-int keys leave the third element without meaning; zeroing it gives them one form
            // in the map.
            if (t->size == 2)
                key[2] = 0;
            out[key] = (intptr_t)v;
            n++;
        }
        // The map would merge an entry delivered twice, so the number of steps is compared with
        // its size.
        EXPECT_EQ(n, (int)out.size());
        return out;
    }
    vsy_VHashTable* t = nullptr;
};

class KitVHashInt : public KitVHashBase
{
  protected:
    void SetUp() override
    {
        KitVHashBase::SetUp();
        h = vsy_IntVHashBegin();
    }
    void TearDown() override
    {
        vsy_IntVHashEnd(h);
        KitVHashBase::TearDown();
    }
    // Finds the record that holds a key by scanning the storage directly, without using the hash,
    // or returns -1.
    int slotOfKey(const std::vector<int>& key)
    {
        for (int i = 0; i < h->vsize; i++)
        {
            // A record is keylen + 1 ints wide and its key starts at the second int: with keylen
            // 2, record 3 starts at int 9 and its key at int 10.
            const int* r = h->slots + i * (h->keylen + 1);
            if (std::vector<int>(r + 1, r + 1 + h->keylen) == key)
                return i;
        }
        return -1;
    }
    vsy_IntVHash* h = nullptr;
};
} // namespace kitvhash_test

using namespace kitvhash_test;

/* -------------------------------------------------------------- VHashTable */

TEST_F(KitVHashTable, DefSizesAndBadKeyLength)
{
    struct Case
    {
        int nument, vsize;
    } cases[] = {{0, 11}, {5, 11}, {10, 43}, {100, 223}};
    // The same table is redefined on each pass, so this also checks that Def may be repeated
    // without a report.
    for (const Case& c : cases)
    {
        vsy_VHashTableDef(t, 3, c.nument);
        EXPECT_EQ(t->vsize, c.vsize) << c.nument;
    }
    EXPECT_TRUE(reports.empty());

    vsy_VHashTableDef(t, 2, 5);
    int key[2] = {1, 2};
    vsy_VHashTableInsert(t, key, ptr(1));
    // Key lengths other than 2 and 3 are refused. The table holds an entry by now, so the checks
    // after the loop can show that a refused Def leaves size, highwater and contents alone.
    for (int bad : {4, 1, 0, -2})
    {
        reports.clear();
        vsy_VHashTableDef(t, bad, 50);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, "vsy_VHashTableDef");
        EXPECT_EQ(reports[0].code, SYS_ERROR_VALUE);
        EXPECT_EQ(reports[0].text, "size= " + std::to_string(bad));
    }
    /* nothing changed */
    int size, hw, n;
    vsy_VHashTableInq(t, &size, &hw);
    vsy_VHashTableCount(t, &n);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(hw, 5);
    EXPECT_EQ(n, 1);
    void* v;
    vsy_VHashTableLookup(t, key, &v);
    EXPECT_EQ(v, ptr(1));
    // The error code persists through the successful Inq, Count and Lookup calls above.
    EXPECT_EQ(vsy_VHashTableError(t), SYS_ERROR_VALUE);
}

TEST_F(KitVHashTable, KeysArePlacedByTheSpecifiedHash)
{
    vsy_VHashTableDef(t, 2, 5);
    int k12[2] = {1, 2}, k00[2] = {0, 0};
    vsy_VHashTableInsert(t, k12, ptr(12));
    vsy_VHashTableInsert(t, k00, ptr(100));
    // Slot 8 is the worked-out start of {1, 2} among 11 slots; the all-zero key hashes to 0 and so
    // lands in slot 1.
    EXPECT_EQ(slotAt(t, 8).state, 1);
    EXPECT_EQ(slotAt(t, 8).value, ptr(12));
    EXPECT_EQ(slotAt(t, 1).value, ptr(100));

    vsy_VHashTableDef(t, 3, 100);
    // Negative bytes, the int limits and multi-byte values exercise the sign handling. Keys added
    // here must start at distinct slots, or probing would move one and the check below would fail.
    std::vector<std::vector<int>> keys = {{-1, 5, 9}, {INT_MIN, INT_MAX, 0}, {300, -300, 70000}};
    for (auto& k : keys)
        vsy_VHashTableInsert(t, k.data(), ptr(k[1]));
    for (auto& k : keys)
    {
        int s = startSlot(k, 223);
        EXPECT_EQ(slotAt(t, s).value, ptr(k[1]));
        const vsy_VHashTableSlot at = slotAt(t, s);
        EXPECT_EQ(std::vector<int>(at.key, at.key + 3), k);
    }
}

// The slot of a key in tables of many sizes, against the hash folded with a
// plain remainder in 32-bit arithmetic: keys over the whole range of ints,
// one live at a time so that each lands on its own start slot.
TEST_F(KitVHashTable, EveryKeyStartsAtTheSlotOfAPlainRemainderFold)
{
    // The same hash as startSlot, but in wrapping 32-bit steps instead of 64-bit ones. The
    // remainder starts with the fourth byte, once the first int is complete.
    auto fold = [](const std::vector<int>& key, int n)
    {
        int32_t h = 0;
        for (size_t i = 0; i < 4 * key.size(); i++)
        {
            int32_t b = (signed char)(((uint32_t)key[i / 4] >> (8 * (i % 4))) & 0xff);
            if (i < 4)
                h = (int32_t)((uint32_t)h + (uint32_t)b * (1u << (8 * (3 - i))));
            else
                h = (int32_t)((uint32_t)h * 128u + (uint32_t)b);
            if (i >= 3)
                h %= n;
        }
        if (h < 0)
            h = -h;
        return h == 0 ? 1 : (int)h;
    };
    std::mt19937 rng(7);
    const std::vector<int> extremes = {0, 1, -1, INT_MIN, INT_MAX, INT_MIN + 1, 255, -256, 1 << 24};
    for (int nument : {5, 10, 100, 1000, 65536, 300000})
        for (int size : {2, 3})
        {
            vsy_VHashTableDef(t, size, nument);
            const int n = t->vsize;
            for (int r = 0; r < 300; r++)
            {
                std::vector<int> key(size);
                // The pointer difference is the element's index, so a key takes neighbouring
                // entries of extremes: r = 8 with two ints gives 1 << 24 and 0. From r = 81 on,
                // keys are random.
                for (int& v : key)
                    v = r < 81 ? extremes[(size_t)(r + &v - key.data()) % extremes.size()]
                               : (int)rng();
                vsy_VHashTableInsert(t, key.data(), ptr(r + 1));
                const int s = fold(key, n);
                ASSERT_EQ(slotAt(t, s).value, ptr(r + 1)) << "slots " << n << " key " << key[0];
                // Removing the key before the next one leaves no live entry to collide with. The
                // slot it frees can be taken again, so a later key with the same start still lands
                // there.
                vsy_VHashTableRemove(t, key.data());
            }
        }
}

TEST_F(KitVHashTable, KeyOrderMatters)
{
    vsy_VHashTableDef(t, 2, 0);
    int a[2] = {1, 2}, b[2] = {2, 1};
    vsy_VHashTableInsert(t, a, ptr(1));
    vsy_VHashTableInsert(t, b, ptr(2));
    int n;
    vsy_VHashTableCount(t, &n);
    EXPECT_EQ(n, 2);
    void* v;
    vsy_VHashTableLookup(t, b, &v);
    EXPECT_EQ(v, ptr(2));
}

// Growth comes with the insert that would exceed the highwater mark, here 5 of 11 slots. The size
// goes to 2 * 11 + 1 = 23 with a mark of 11, so the twelfth key brings 2 * 23 + 1 = 47.
TEST_F(KitVHashTable, GrowsToAboutTwiceOnTheSixthInsert)
{
    vsy_VHashTableDef(t, 2, 5);
    for (int i = 1; i <= 5; i++)
    {
        int k[2] = {i, -i};
        vsy_VHashTableInsert(t, k, ptr(i));
    }
    EXPECT_EQ(t->vsize, 11);
    int k6[2] = {6, -6};
    vsy_VHashTableInsert(t, k6, ptr(6));
    EXPECT_EQ(t->vsize, 23);
    int size, hw;
    vsy_VHashTableInq(t, &size, &hw);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(hw, 11);
    for (int i = 7; i <= 12; i++)
    {
        int k[2] = {i, -i};
        vsy_VHashTableInsert(t, k, ptr(i));
    }
    EXPECT_EQ(t->vsize, 47); /* 23 -> 47 */
    // Growing changes the slot count and with it the start slots, so every key is looked up again.
    for (int i = 1; i <= 12; i++)
    {
        int k[2] = {i, -i};
        void* v;
        vsy_VHashTableLookup(t, k, &v);
        EXPECT_EQ(v, ptr(i));
    }
}

TEST_F(KitVHashTable, RemoveInChainKeepsFollowersAndIterationSkipsIt)
{
    vsy_VHashTableDef(t, 2, 0);
    std::vector<std::vector<int>> same;
    int target = startSlot({1, 1}, 11);
    // Collects three keys with one start slot, so that they form a chain. The first is {1, 1}
    // itself, as the search begins there.
    for (int i = 1; same.size() < 3 && i < 1000; i++)
        if (startSlot({i, 1}, 11) == target)
            same.push_back({i, 1});
    ASSERT_EQ(same.size(), 3u);
    vsy_VHashTableInsert(t, same[0].data(), ptr(1));
    vsy_VHashTableInsert(t, same[1].data(), ptr(2));
    vsy_VHashTableRemove(t, same[0].data());
    void* v;
    // The second key sits past the slot just emptied. Lookup must pass over a removed slot rather
    // than stop at it as it would at an unused one.
    vsy_VHashTableLookup(t, same[1].data(), &v);
    EXPECT_EQ(v, ptr(2));
    vsy_VHashTableLookup(t, same[0].data(), &v);
    EXPECT_EQ(v, nullptr);
    auto all = iterate();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.begin()->second, 2);
    vsy_VHashTableInsert(t, same[2].data(), ptr(3));
    // The third key takes the removed slot at the head of the chain instead of a new one at its
    // end.
    EXPECT_EQ(slotAt(t, target).value, ptr(3));
    int n;
    vsy_VHashTableCount(t, &n);
    EXPECT_EQ(n, 2);
}

TEST_F(KitVHashTable, InsertBeforeDefTouchesNoSlot)
{
    int k[3] = {1, 2, 3};
    vsy_VHashTableInsert(t, k, ptr(1));
    ASSERT_EQ(reports.size(), 1u);
    // The report carries Def's name and a size of 0, although the call that raised it was Insert.
    EXPECT_EQ(reports[0].name, "vsy_VHashTableDef");
    EXPECT_EQ(reports[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(reports[0].text, "size= 0");
    EXPECT_EQ(t->slots.blocks, nullptr);
    vsy_VHashTableRemove(t, k);
    EXPECT_EQ(reports.size(), 2u);
    // Preset to non-null, so that the null checked below must have been written by Lookup.
    void* v = ptr(5);
    vsy_VHashTableLookup(t, k, &v);
    EXPECT_EQ(v, nullptr);
    int n;
    vsy_VHashTableCount(t, &n);
    EXPECT_EQ(n, 0);
    int key[3] = {9, 9, 9};
    vsy_VHashTableInitIter(t);
    vsy_VHashTableNextIter(t, key, &v);
    EXPECT_EQ(v, nullptr);
}

TEST_F(KitVHashTable, ValuesLookingLikeSlotMarksAreKept)
{
    vsy_VHashTableDef(t, 2, 0);
    int a[2] = {1, 1}, b[2] = {2, 2};
    // All bits set and the low 32 bits set are ordinary values here, because a slot records its
    // state in a field apart from the value.
    vsy_VHashTableInsert(t, a, ptr(-1));
    vsy_VHashTableInsert(t, b, ptr((intptr_t)0xffffffff));
    void* v;
    vsy_VHashTableLookup(t, a, &v);
    EXPECT_EQ(v, ptr(-1));
    vsy_VHashTableLookup(t, b, &v);
    EXPECT_EQ(v, ptr((intptr_t)0xffffffff));
    EXPECT_EQ(iterate().size(), 2u);
}

TEST_F(KitVHashTable, PrintFormat)
{
    vsy_VHashTableDef(t, 2, 5);
    testing::internal::CaptureStdout();
    vsy_VHashTablePrint(t);
    std::string empty = testing::internal::GetCapturedStdout();
    EXPECT_EQ(empty, "\n VHashTable Object:\n numelt    = 0\n highwater = 5\n vsize     = 11\n");

    int k[2] = {1, 2};
    vsy_VHashTableInsert(t, k, ptr(0x40));
    char expect[256];
    // The text of %p differs between platforms, so the expected pointer is formatted the same way.
    // The entry is listed as i= 8, its slot number.
    snprintf(expect, sizeof(expect),
             "\n VHashTable Object:\n numelt    = 1\n highwater = 5\n vsize     = 11\ni= 8, key=  "
             "1 2\np= %p\n",
             ptr(0x40));
    testing::internal::CaptureStdout();
    vsy_VHashTablePrint(t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expect);
}

TEST_F(KitVHashTable, MatchesMapUnderRandomOperations)
{
    vsy_VHashTableDef(t, 3, 0);
    std::mt19937 rng(5);
    std::map<std::array<int, 3>, intptr_t> model;
    for (int step = 0; step < 20000; step++)
    {
        // Just 12 * 12 * 5 = 720 different keys over 20000 steps, so replacing, removing and
        // reinserting the same key happen often.
        std::array<int, 3> key = {(int)(rng() % 12) - 6, (int)(rng() % 12) - 6,
                                  (int)(rng() % 5) - 2};
        // Forces the all-zero key regularly, since its hash of 0 is the special case moved to slot
        // 1.
        if (step % 101 == 0)
            key = {0, 0, 0};
        // Six in ten steps insert, three remove and one just looks up; step + 1 keeps stored
        // values non-null, as null means absent.
        int op = rng() % 10;
        if (op < 6)
        {
            vsy_VHashTableInsert(t, key.data(), ptr(step + 1));
            model[key] = step + 1;
        }
        else if (op < 9)
        {
            vsy_VHashTableRemove(t, key.data());
            model.erase(key);
        }
        void* v;
        vsy_VHashTableLookup(t, key.data(), &v);
        auto it = model.find(key);
        ASSERT_EQ((intptr_t)v, it == model.end() ? 0 : it->second) << step;
        int n;
        vsy_VHashTableCount(t, &n);
        ASSERT_EQ(n, (int)model.size());
    }
    EXPECT_EQ(iterate(), model);
    visited.clear();
    vsy_VHashTableForEach(t, visit);
    EXPECT_EQ(visited.size(), model.size());
    vsy_VHashTableClear(t);
    int n;
    vsy_VHashTableCount(t, &n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(iterate().empty());
    EXPECT_TRUE(reports.empty());
}

// A table laid out for a million entities and given a few thousand keys
// takes room for the blocks of four slots they land in, not for every slot;
// placement, iteration in slot order, Clear and a block that cannot be had
// behave as over one array of slots.
TEST_F(KitVHashTable, ALargeTableTakesRoomOnlyWhereItsKeysLand)
{
    vsy_VHashTableDef(t, 2, 1000000);
    vsy_VHashTable* many = vsy_VHashTableBegin();
    vsy_VHashTableDef(many, 2, 1000000);
    std::mt19937 rng(3);
    std::set<std::pair<int, int>> seen;
    std::vector<int> keys;
    std::vector<void*> values;
    while (seen.size() < 3000)
    {
        const int a = (int)(rng() % 1000000) + 1, b = (int)(rng() % 6) + 1;
        if (!seen.insert({a, b}).second)
            continue;
        keys.insert(keys.end(), {a, b});
        values.push_back(ptr((intptr_t)seen.size()));
        // The key pointer is good for this call alone: keys may reallocate when the next pair is
        // added.
        vsy_VHashTableInsert(t, &keys[keys.size() - 2], values.back());
    }
    vsy_VHashTableInsertMany(many, 3000, keys.data(), values.data());
    for (vsy_VHashTable* h : {t, many})
    {
        // 3000 keys can touch at most 3000 blocks, fewer if some share one. The room kept for
        // blocks must also stay below 1 MiB.
        EXPECT_LE(h->slots.nmade, 3000u);
        EXPECT_LT((size_t)h->slots.room * 4 * sizeof(vsy_VHashTableSlot), (size_t)1 << 20);
        int last = -1, count = 0;
        for (int i = 0; i < h->vsize; i++)
        {
            const vsy_VHashTableSlot s = slotAt(h, i);
            if (s.state != 1)
                continue;
            last = i;
            count++;
        }
        EXPECT_EQ(count, 3000);
        // An entry in the upper half shows that keys spread over the full slot range, not just
        // over the part with storage.
        EXPECT_GT(last, h->vsize / 2);
    }
    for (size_t i = 0; i < values.size(); i++)
    {
        void *v = nullptr, *w = nullptr;
        vsy_VHashTableLookup(t, &keys[2 * i], &v);
        vsy_VHashTableLookup(many, &keys[2 * i], &w);
        ASSERT_EQ(v, values[i]) << i;
        ASSERT_EQ(w, values[i]) << i;
    }
    /* both walk their entries in slot order, where one-by-one and at-once
       put the same keys */
    vsy_VHashTableInitIter(t);
    vsy_VHashTableInitIter(many);
    // Takes one step more than there are entries, so the last one must give null from both tables.
    for (int n = 0; n <= 3000; n++)
    {
        int ka[2], kb[2];
        void *va, *vb;
        vsy_VHashTableNextIter(t, ka, &va);
        vsy_VHashTableNextIter(many, kb, &vb);
        ASSERT_EQ(va, vb) << n;
        ASSERT_EQ(ka[0], kb[0]) << n;
        ASSERT_EQ(ka[1], kb[1]) << n;
        ASSERT_EQ(va == nullptr, n == 3000) << n;
    }
    vsy_VHashTableEnd(many);

    vsy_VHashTableClear(t);
    EXPECT_EQ(t->slots.nmade, 0u);
    EXPECT_TRUE(iterate().empty());
    void* v = ptr(1);
    vsy_VHashTableLookup(t, &keys[0], &v);
    EXPECT_EQ(v, nullptr);
    vsy_VHashTableInsert(t, &keys[2], ptr(77));
    vsy_VHashTableLookup(t, &keys[2], &v);
    EXPECT_EQ(v, ptr(77));
    EXPECT_TRUE(reports.empty());

    /* a fresh table whose first block cannot be had: the key is refused
       with a report, the table stays empty and usable */
    vsy_VHashTableDef(t, 2, 1000);
    vut_setMemFunctions(limitedMalloc, nullptr, nullptr);
    failing = true;
    // A block request is larger than this, so the insert fails. The replaced allocator stays
    // installed, but acts as plain malloc once failing is off.
    failAbove = 256;
    vsy_VHashTableInsert(t, &keys[0], ptr(5));
    failing = false;
    /* the allocator's own report, then the table's */
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].name, "vut_mallocMem");
    EXPECT_EQ(reports[1].name, "vsy_VHashTableInsert");
    EXPECT_EQ(reports[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(vsy_VHashTableError(t), SYS_ERROR_MEMORY);
    int n = -1;
    vsy_VHashTableCount(t, &n);
    // Def dropped the entry stored before it and the refused insert added none, so the count is 0.
    EXPECT_EQ(n, 0);
    vsy_VHashTableInsert(t, &keys[0], ptr(5));
    vsy_VHashTableLookup(t, &keys[0], &v);
    EXPECT_EQ(v, ptr(5));
}

TEST_F(KitVHashTable, InitOfNullReportsCreationFailure)
{
    vsy_VHashTableInit(nullptr);
    vsy_IntVHashInit(nullptr);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].name, "VHashTable");
    EXPECT_EQ(reports[0].text, "Creation Failure");
    EXPECT_EQ(reports[1].name, "HashTable");
    EXPECT_EQ(reports[1].code, SYS_ERROR_MEMORY);
}

/* ----------------------------------------------------------------- IntVHash */

TEST_F(KitVHashInt, DefSizesAndGrowth)
{
    // A key length of 0 is taken as 1 here, where the pointer table reports an error. Seven
    // entries get 2 * 7 + 1 = 15 slots.
    vsy_IntVHashDef(h, 0, 7);
    int keylen, hw;
    vsy_IntVHashInq(h, &keylen, &hw);
    EXPECT_EQ(keylen, 1);
    EXPECT_EQ(h->vsize, 15);
    EXPECT_EQ(hw, 7);

    vsy_IntVHashDef(h, 2, 3);
    EXPECT_EQ(h->vsize, 11);
    // Maps the insert that triggers growth to the new slot count. Each comes one past half the
    // slots: 11 / 2 + 1 = 6, 17 / 2 + 1 = 9 and 25 / 2 + 1 = 13.
    std::map<int, int> growth = {{6, 17}, {9, 25}, {13, 37}};
    int vsize = 11;
    for (int i = 1; i <= 15; i++)
    {
        int k[2] = {i, i * 3};
        vsy_IntVHashInsert(h, k, i);
        if (growth.count(i))
            vsize = growth[i];
        ASSERT_EQ(h->vsize, vsize) << i;
    }
    for (int i = 1; i <= 15; i++)
    {
        int k[2] = {i, i * 3}, v;
        vsy_IntVHashLookup(h, k, &v);
        EXPECT_EQ(v, i);
    }
}

TEST_F(KitVHashInt, ZeroKeyLivesApartAndComesFirst)
{
    vsy_IntVHashDef(h, 3, 0);
    int k1[3] = {4, 5, 6}, k0[3] = {0, 0, 0};
    vsy_IntVHashInsert(h, k1, 7);
    vsy_IntVHashInsert(h, k0, 9);
    int n, v;
    vsy_IntVHashCount(h, &n);
    EXPECT_EQ(n, 2);
    vsy_IntVHashLookup(h, k0, &v);
    EXPECT_EQ(v, 9);
    int used = 0;
    // A record is 4 ints wide for 3-int keys. Two entries are stored but just one record shows a
    // non-zero first int, so the zero key is kept outside the slots.
    for (int i = 0; i < h->vsize; i++)
        used += h->slots[i * 4] != 0;
    EXPECT_EQ(used, 1);

    int key[3] = {1, 1, 1};
    vsy_IntVHashInitIter(h);
    vsy_IntVHashNextIter(h, key, &v);
    EXPECT_EQ(std::vector<int>(key, key + 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(v, 9);
    vsy_IntVHashNextIter(h, key, &v);
    EXPECT_EQ(std::vector<int>(key, key + 3), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(v, 7);
    // The end of the walk is an all-zero key with value 0. A stored zero key comes first, so it
    // isn't mistaken for the end.
    vsy_IntVHashNextIter(h, key, &v);
    EXPECT_EQ(std::vector<int>(key, key + 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(v, 0);

    vsy_IntVHashRemove(h, k0);
    vsy_IntVHashCount(h, &n);
    EXPECT_EQ(n, 1);
    vsy_IntVHashLookup(h, k0, &v);
    EXPECT_EQ(v, 0);
}

TEST_F(KitVHashInt, SlotZeroIsNeverUsed)
{
    vsy_IntVHashDef(h, 1, 0);
    std::vector<int> at10;
    // Finds two keys that both start at slot 10, the last of 11, so the second has to wrap around.
    for (int i = 1; at10.size() < 2 && i < 100000; i++)
        if (startSlot({i}, 11) == 10)
            at10.push_back(i);
    ASSERT_EQ(at10.size(), 2u);
    vsy_IntVHashInsert(h, &at10[0], 1);
    vsy_IntVHashInsert(h, &at10[1], 2);
    EXPECT_EQ(slotOfKey({at10[0]}), 10);
    // Probing wraps from slot 10 to slot 1 and leaves out slot 0.
    EXPECT_EQ(slotOfKey({at10[1]}), 1);
    int v;
    vsy_IntVHashLookup(h, &at10[1], &v);
    EXPECT_EQ(v, 2);
}

TEST_F(KitVHashInt, EntriesHoldingZeroDoNotCutChains)
{
    vsy_IntVHashDef(h, 2, 0);
    std::vector<std::vector<int>> same;
    int target = startSlot({1, 7}, 11);
    for (int i = 1; same.size() < 3 && i < 1000; i++)
        if (startSlot({i, 7}, 11) == target)
            same.push_back({i, 7});
    ASSERT_EQ(same.size(), 3u);
    // The head of the chain holds the value 0, which must not make its slot look unused to a
    // search for the second key.
    vsy_IntVHashInsert(h, same[0].data(), 0);
    vsy_IntVHashInsert(h, same[1].data(), 5);
    int v = -9;
    vsy_IntVHashLookup(h, same[1].data(), &v);
    EXPECT_EQ(v, 5);
    vsy_IntVHashLookup(h, same[0].data(), &v);
    // Lookup also gives 0 for an absent key, so the count is what tells a stored 0 from a missing
    // entry.
    EXPECT_EQ(v, 0);

    /* a removed slot is passed over and then reused */
    vsy_IntVHashRemove(h, same[0].data());
    vsy_IntVHashLookup(h, same[1].data(), &v);
    EXPECT_EQ(v, 5);
    vsy_IntVHashInsert(h, same[2].data(), 8);
    EXPECT_EQ(slotOfKey(same[2]), target);
    int n;
    vsy_IntVHashCount(h, &n);
    EXPECT_EQ(n, 2);
}

// Unlike the pointer table, this one sets itself up on first insert, with one-int keys and a
// highwater mark of 5, and reports nothing.
TEST_F(KitVHashInt, InsertWithoutDefUsesKeyLengthOne)
{
    int k = 12;
    vsy_IntVHashInsert(h, &k, 3);
    int keylen, hw, v;
    vsy_IntVHashInq(h, &keylen, &hw);
    EXPECT_EQ(keylen, 1);
    EXPECT_EQ(hw, 5);
    vsy_IntVHashLookup(h, &k, &v);
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitVHashInt, PrintFormatStopsAtFirstZeroValue)
{
    vsy_IntVHashDef(h, 2, 0);
    int k0[2] = {0, 0}, k1[2] = {1, 2};
    vsy_IntVHashInsert(h, k0, 4);
    vsy_IntVHashInsert(h, k1, 5);
    testing::internal::CaptureStdout();
    vsy_IntVHashPrint(h);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "key= 0 0 , value= 4\nkey= 1 2 , value= 5\n");
    // Replacing the zero key's value 4 with 0 puts a zero value at the front, so the listing ends
    // before printing anything, even {1, 2}.
    vsy_IntVHashInsert(h, k0, 0);
    testing::internal::CaptureStdout();
    vsy_IntVHashPrint(h);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(KitVHashInt, MatchesMapUnderRandomOperations)
{
    vsy_IntVHashDef(h, 2, 0);
    std::mt19937 rng(11);
    std::map<std::vector<int>, int> model;
    for (int step = 0; step < 20000; step++)
    {
        // 40 * 7 = 280 possible keys, the all-zero one among them, so keys are reused often.
        std::vector<int> key = {(int)(rng() % 40) - 20, (int)(rng() % 7) - 3};
        int value = (int)(rng() % 50) - 10; /* zeros and negatives included */
        int op = rng() % 10;
        if (op < 6)
        {
            vsy_IntVHashInsert(h, key.data(), value);
            model[key] = value;
        }
        else if (op < 9)
        {
            vsy_IntVHashRemove(h, key.data());
            model.erase(key);
        }
        int v;
        vsy_IntVHashLookup(h, key.data(), &v);
        auto it = model.find(key);
        ASSERT_EQ(v, it == model.end() ? 0 : it->second) << step;
        int n;
        vsy_IntVHashCount(h, &n);
        ASSERT_EQ(n, (int)model.size());
    }
    /* every entry once; an entry may hold 0, so walk to the all-zero end */
    std::map<std::vector<int>, int> seen;
    int key[2], v, n;
    vsy_IntVHashCount(h, &n);
    vsy_IntVHashInitIter(h);
    // The count bounds the walk, because a value of 0 can belong to a real entry and so can't
    // signal the end.
    for (int i = 0; i < n; i++)
    {
        vsy_IntVHashNextIter(h, key, &v);
        seen[{key[0], key[1]}] = v;
    }
    EXPECT_EQ(seen, model);
    vsy_IntVHashNextIter(h, key, &v);
    EXPECT_EQ(key[0], 0);
    EXPECT_EQ(key[1], 0);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitVHashInt, FullTableWithoutGrowthReportsNoSlot)
{
    // Def must come before failures are switched on, since the table's own 11 slots need more than
    // the 100 bytes allowed below.
    vsy_IntVHashDef(h, 2, 0);
    failAbove = 100;
    failing = true;
    vut_setMemFunctions(limitedMalloc, nullptr, nullptr);
    for (int i = 1; i <= 10; i++)
    {
        int k[2] = {i, i};
        vsy_IntVHashInsert(h, k, i);
    }
    int expands = 0;
    // Other reports may be in the list, so they are counted by name. Inserts 6 to 10 are each past
    // the mark of 5 and each try to grow in vain, yet still find a slot.
    for (const Report& r : reports)
        expands += r.name == "vsy_IntVHash_Expand";
    EXPECT_EQ(expands, 5);
    reports.clear();
    // With slot 0 left out, ten keys fill all 11 slots, so the eleventh is refused with a single
    // report and no further attempt to grow.
    int k[2] = {11, 11};
    vsy_IntVHashInsert(h, k, 11);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_IntVHashInsert");
    EXPECT_EQ(reports[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(reports[0].text, "No slot available");
    // The failed growth attempts and the refused insert must leave the ten stored entries
    // readable.
    for (int i = 1; i <= 10; i++)
    {
        int kk[2] = {i, i}, v;
        vsy_IntVHashLookup(h, kk, &v);
        EXPECT_EQ(v, i);
    }
}

} // namespace test_vhashtable
