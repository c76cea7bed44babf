/*
 * Checks two string-keyed hash tables, vsy_Dictionary with pointer values and vsy_IntDict with int
 * values, through their calls and by reading vsize and slots directly. A fixture installs an error
 * handler that records reports, begins a table before the test body and ends it afterwards.
 * Failure tests also install an allocator that refuses requests above a limit, then compare the
 * recorded reports in order. Reports, visited values and the allocator limit are globals, because
 * the C callbacks receive no context pointer. Expected slots come from a separate hash
 * computation, and random runs are compared with a std::map.
 */
#include "vsy_dictionary.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_dictionary
{

namespace kitdict_test
{
struct Report
{
    std::string name;
    int code;
    std::string text;
};
std::vector<Report> reports;

void captureReport(const char* name, int code, const char* text)
{
    // A null name or text is stored as "", since a std::string must not be built from a null
    // pointer.
    reports.push_back({name ? name : "", code, text ? text : ""});
}

// The limit applies while failing is true; clearing the flag lets limitedMalloc pass everything on
// to malloc without being uninstalled.
bool failing = false;
size_t failAbove = 0;
// Refuses requests strictly larger than failAbove, so a limit of 0 refuses every non-empty request
// and a limit of 5000 still grants 5000 bytes.
void* limitedMalloc(size_t n)
{
    return failing && n > failAbove ? nullptr : malloc(n);
}

/* Start slot of a key as specified, computed independently (small tables
   only, where the sum cannot wrap). */
int startSlot(const std::string& key, int n, bool nocase = false)
{
    int64_t d = 0;
    for (unsigned char c : key)
    {
        // Bytes count as signed, so 0xe9 contributes -23 and not 233. The unsigned loop variable
        // keeps the argument of toupper in its valid range.
        int ch = (signed char)(nocase ? toupper(c) : c);
        d = (d * 128 + ch) % n;
    }
    // The remainder keeps the sign of the sum, hence the final negation. With n = 257, "\xe9t\xe9"
    // runs through -23, then -2828 % 257 = -1, then -151, and gives slot 151.
    return (int)(d < 0 ? -d : d);
}

void* ptr(intptr_t v)
{
    return (void*)v;
}

// Filled by visit; a test clears it before the walk it wants to observe.
std::vector<intptr_t> visited;
void visit(void* p)
{
    visited.push_back((intptr_t)p);
}

// Common base of both fixtures. The previous error handler is fetched before captureReport
// replaces it, because TearDown has to put it back for tests outside this file.
class KitDictBase : public ::testing::Test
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
    // Call this after the allocations that must succeed, since it takes effect at once for later
    // requests above n bytes.
    void failAllocationsAbove(size_t n)
    {
        failAbove = n;
        failing = true;
        vut_setMemFunctions(limitedMalloc, nullptr, nullptr);
    }
};

class KitDictionary : public KitDictBase
{
protected:
    void SetUp() override
    {
        // The base goes first so that anything reported while the table is created already reaches
        // captureReport.
        KitDictBase::SetUp();
        d = vsy_DictionaryBegin();
    }
    void TearDown() override
    {
        // The table ends before the base teardown, while the recording handler and the test's
        // allocator are still installed.
        vsy_DictionaryEnd(d);
        KitDictBase::TearDown();
    }
    // Collects entries from the current iterator position until a null key marks the end. The
    // caller must first start an iteration with vsy_DictionaryInitIter or
    // vsy_DictionaryInitIterOrder, which also decides the order.
    std::vector<std::pair<std::string, intptr_t>> iterate()
    {
        std::vector<std::pair<std::string, intptr_t>> out;
        char* key;
        void* value;
        for (vsy_DictionaryNextIter(d, &key, &value); key; vsy_DictionaryNextIter(d, &key, &value))
            out.push_back({key, (intptr_t)value});
        return out;
    }
    // Reads the slot array without the iterator, which gives the iteration tests an independent
    // expected order. A null key marks a slot without an entry.
    std::vector<std::pair<std::string, intptr_t>> slotOrder()
    {
        std::vector<std::pair<std::string, intptr_t>> out;
        for (int i = 0; i < d->vsize; i++)
            if (d->slots[i].key)
                out.push_back({d->slots[i].key, (intptr_t)d->slots[i].value});
        return out;
    }
    vsy_Dictionary* d = nullptr;
};

class KitDictInt : public KitDictBase
{
protected:
    void SetUp() override
    {
        KitDictBase::SetUp();
        d = vsy_IntDictBegin();
    }
    void TearDown() override
    {
        vsy_IntDictEnd(d);
        KitDictBase::TearDown();
    }
    vsy_IntDict* d = nullptr;
};
} // namespace kitdict_test

using namespace kitdict_test;

/* --------------------------------------------------------------- Dictionary */

TEST_F(KitDictionary, SlotCountsOfDefAndGrowth)
{
    struct Case
    {
        int nument, vsize;
    } cases[] = {{-1, 257}, {0, 257}, {128, 257}, {200, 401}, {300, 601}, {1000, 2089}};
    // Requests below 128 are raised to 128, and the size search starts at 2 * nument + 1 and goes
    // up by 11 until 2, 3, 5 and 7 all fail to divide. For 1000 it passes 2001, 2012, 2023, 2034,
    // 2045, 2056, 2067 and 2078 and stops at 2089.
    for (const Case& c : cases)
    {
        vsy_DictionaryDef(d, c.nument);
        EXPECT_EQ(d->vsize, c.vsize) << c.nument;
        int cap;
        vsy_DictionaryCapacity(d, &cap);
        // Capacity is half the slots rounded down, 128 for 257: the number of entries held before
        // the table grows.
        EXPECT_EQ(cap, c.vsize / 2);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitDictionary, FreshDictionaryGrowsFrom257To559)
{
    vsy_DictionaryInsert(d, "first", ptr(1));
    EXPECT_EQ(d->vsize, 257);
    char key[32];
    // Together with "first" this makes 128 entries, exactly the capacity of 257 slots, so the size
    // must not change yet.
    for (int i = 2; i <= 128; i++)
    {
        snprintf(key, sizeof(key), "key%d", i);
        vsy_DictionaryInsert(d, key, ptr(i));
    }
    EXPECT_EQ(d->vsize, 257);
    vsy_DictionaryInsert(d, "the129th", ptr(129));
    /* 515, 526, 537 and 548 each have a small factor */
    EXPECT_EQ(d->vsize, 559);
    int n;
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 129);
    // 129 + 300 = 429 entries exceed 559 / 2 = 279, which forces at least one more growth.
    for (int k = 0; k < 300; k++)
    {
        snprintf(key, sizeof(key), "more%d", k);
        vsy_DictionaryInsert(d, key, ptr(1000 + k));
    }
    /* every later size stays odd and free of 3, 5 and 7 */
    EXPECT_GT(d->vsize, 2 * 559);
    // Probe steps lie between 1 and 8 and so have no prime factors beyond 2, 3, 5 and 7. A size
    // free of these shares no factor with the step, and a probe sequence then reaches every slot.
    for (int f : {2, 3, 5, 7})
        EXPECT_NE(d->vsize % f, 0) << d->vsize;
    void* v;
    vsy_DictionaryLookup(d, "first", &v);
    EXPECT_EQ(v, ptr(1));
    vsy_DictionaryLookup(d, "more299", &v);
    EXPECT_EQ(v, ptr(1299));
}

TEST_F(KitDictionary, CaseInsensitiveKeepsFirstSpelling)
{
    // Parameter type 2 is the case switch. It is set while the table is empty, so all keys are
    // hashed under the same rule.
    vsy_DictionarySetParami(d, 2, 1);
    vsy_DictionaryInsert(d, "Node", ptr(7));
    void* v;
    vsy_DictionaryLookup(d, "NODE", &v);
    EXPECT_EQ(v, ptr(7));
    // Inserting an equal key replaces the value and leaves the stored spelling alone: the entry
    // stays "Node" but now holds 8.
    vsy_DictionaryInsert(d, "nOdE", ptr(8));
    int n;
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 1);
    vsy_DictionaryInitIter(d);
    auto all = iterate();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].first, "Node");
    EXPECT_EQ(all[0].second, 8);
    vsy_DictionaryRemove(d, "NODE");
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 0);
}

TEST_F(KitDictionary, CaseSensitiveByDefault)
{
    vsy_DictionaryInsert(d, "Node", ptr(1));
    vsy_DictionaryInsert(d, "NODE", ptr(2));
    int n;
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 2);
    void* v;
    // A third spelling finds nothing, and the lookup reports that by writing a null value.
    vsy_DictionaryLookup(d, "node", &v);
    EXPECT_EQ(v, nullptr);
    vsy_DictionaryLookup(d, "NODE", &v);
    EXPECT_EQ(v, ptr(2));
}

TEST_F(KitDictionary, HashPlacesKeysAtSpecifiedSlots)
{
    const char* keys[] = {"a", "Zz", "element", "", "\xe9t\xe9"};
    for (const char* k : keys)
    {
        // The table is defined anew for each key so that an earlier key cannot occupy its start
        // slot and push it along the probe sequence. The expected slots are 97 for "a", 77 for
        // "Zz", 0 for "" and 151 for the last key.
        vsy_DictionaryDef(d, 0);
        vsy_DictionaryInsert(d, k, ptr(1));
        int slot = startSlot(k, 257);
        ASSERT_NE(d->slots[slot].key, nullptr) << k;
        EXPECT_STREQ(d->slots[slot].key, k);
    }
}

TEST_F(KitDictionary, RemoveInProbeChainKeepsFollowersAndReusesSlot)
{
    vsy_DictionaryDef(d, 0);
    /* three keys sharing a start slot, hence one probe sequence */
    int target = startSlot("ab", 257);
    std::vector<std::string> same = {"ab"};
    // Colliding keys are searched for instead of being hard-coded; about one candidate in 257
    // matches, so the bound is far more than needed.
    for (int i = 0; i < 1000000 && same.size() < 3; i++)
    {
        std::string k = "n" + std::to_string(i);
        if (startSlot(k, 257) == target)
            same.push_back(k);
    }
    ASSERT_EQ(same.size(), 3u);
    // The step depends on the start slot and is never 0. "ab" starts at 12514 % 257 = 178, 178 & 7
    // is 2, so the step is 6 and the second key lands in slot 184.
    int step = 8 - (target & 7);
    vsy_DictionaryInsert(d, same[0].c_str(), ptr(1));
    vsy_DictionaryInsert(d, same[1].c_str(), ptr(2));
    ASSERT_STREQ(d->slots[target].key, same[0].c_str());
    ASSERT_STREQ(d->slots[(target + step) % 257].key, same[1].c_str());

    // The first key of the chain goes away while the second sits behind it. A lookup that took the
    // removed slot for the end of the chain would lose the second key.
    vsy_DictionaryRemove(d, same[0].c_str());
    void* v;
    vsy_DictionaryLookup(d, same[1].c_str(), &v);
    EXPECT_EQ(v, ptr(2));
    // The third key starts at the same slot and must take the freed place, not one behind the
    // second key.
    vsy_DictionaryInsert(d, same[2].c_str(), ptr(3));
    ASSERT_NE(d->slots[target].key, nullptr);
    EXPECT_STREQ(d->slots[target].key, same[2].c_str());
    /* a missing key is no error */
    vsy_DictionaryRemove(d, "absent");
    int n;
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitDictionary, OrderedIterationInByteOrderThenSlotOrder)
{
    vsy_DictionaryInsert(d, "b", ptr(2));
    vsy_DictionaryInsert(d, "a", ptr(1));
    vsy_DictionaryInsert(d, "C", ptr(3));
    vsy_DictionaryInitIterOrder(d);
    auto ordered = iterate();
    // Uppercase sorts before lowercase because bytes are compared: 'C' is 67 and 'a' is 97.
    std::vector<std::pair<std::string, intptr_t>> expect = {{"C", 3}, {"a", 1}, {"b", 2}};
    EXPECT_EQ(ordered, expect);
    /* no entry comes back after the end */
    char* key = (char*)"x";
    void* v;
    vsy_DictionaryNextIter(d, &key, &v);
    EXPECT_EQ(key, nullptr);

    vsy_DictionaryInitIter(d);
    EXPECT_EQ(iterate(), slotOrder());
}

TEST_F(KitDictionary, OrderedIterationPassesOverRemovedEntries)
{
    vsy_DictionarySetParami(d, 2, 1);
    for (const char* k : {"delta", "Alpha", "charlie", "bravo"})
        vsy_DictionaryInsert(d, k, ptr(strlen(k)));
    vsy_DictionaryInitIterOrder(d);
    // The removal comes after the ordered iteration was set up, so an order fixed at that moment
    // must cope with an entry that is gone. The key is also spelled differently from the stored
    // "bravo".
    vsy_DictionaryRemove(d, "BRAVO");
    auto got = iterate();
    std::vector<std::pair<std::string, intptr_t>> expect = {{"Alpha", 5}, {"charlie", 7}, {"delta", 5}};
    EXPECT_EQ(got, expect);
}

TEST_F(KitDictionary, EmptyKeyIsAnOrdinaryKey)
{
    // The empty key hashes to slot 0 and must be told apart from a slot without a key.
    vsy_DictionaryInsert(d, "", ptr(5));
    void* v;
    vsy_DictionaryLookup(d, "", &v);
    EXPECT_EQ(v, ptr(5));
    int n;
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 1);
    vsy_DictionaryRemove(d, "");
    vsy_DictionaryLookup(d, "", &v);
    EXPECT_EQ(v, nullptr);
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 0);
}

TEST_F(KitDictionary, KeysAreCopied)
{
    char key[] = "volatile";
    vsy_DictionaryInsert(d, key, ptr(1));
    // Changing the caller's buffer after the insertion must neither rename the entry nor make the
    // new spelling findable.
    key[0] = 'V';
    void* v;
    vsy_DictionaryLookup(d, "volatile", &v);
    EXPECT_EQ(v, ptr(1));
    vsy_DictionaryLookup(d, key, &v);
    EXPECT_EQ(v, nullptr);
}

TEST_F(KitDictionary, SetParamiRejectsOtherTypes)
{
    vsy_DictionarySetParami(d, 1, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_DictionarySetParami");
    EXPECT_EQ(reports[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(reports[0].text, "type= 1");
    EXPECT_EQ(d->nocase, 0);
    // Reading the error also resets it, hence SYS_ERROR_NONE from the second call.
    EXPECT_EQ(vsy_DictionaryError(d), SYS_ERROR_ENUM);
    EXPECT_EQ(vsy_DictionaryError(d), SYS_ERROR_NONE);
}

TEST_F(KitDictionary, ForEachVisitsNonNullValuesInSlotOrder)
{
    vsy_DictionaryInsert(d, "one", ptr(1));
    // An entry may hold a null value; it has a key and occupies a slot, but the callback is not
    // called for it.
    vsy_DictionaryInsert(d, "none", nullptr);
    vsy_DictionaryInsert(d, "two", ptr(2));
    visited.clear();
    vsy_DictionaryForEach(d, visit);
    std::vector<intptr_t> expect;
    for (auto& e : slotOrder())
        if (e.second)
            expect.push_back(e.second);
    EXPECT_EQ(visited, expect);
    EXPECT_EQ(visited.size(), 2u);
}

TEST_F(KitDictionary, PrintFormat)
{
    vsy_DictionaryInsert(d, "a", ptr(0x10));
    char expect[256];
    // The pointer goes through the same %p conversion, as its text form differs between C
    // libraries. The high-water mark is 257 / 2 = 128, and "a" is in slot 97.
    snprintf(expect, sizeof(expect),
             "\n Dictionary Object:\n numelt    = 1\n highwater = 128\n vsize     = 257\ni= %d, name= a, p= %p\n",
             startSlot("a", 257), ptr(0x10));
    testing::internal::CaptureStdout();
    vsy_DictionaryPrint(d);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expect);
}

TEST_F(KitDictionary, MatchesMapUnderRandomOperations)
{
    // A fixed seed makes the sequence of operations repeat, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::map<std::string, intptr_t> model;
    std::vector<std::string> pool = {"", "a", "A"};
    for (int i = 0; i < 600; i++)
    {
        std::string k;
        int len = 1 + rng() % 6;
        // Characters run from '0' to 'z', which includes both letter cases. Duplicate keys in the
        // pool do no harm, since the model treats them as one key too.
        for (int j = 0; j < len; j++)
            k += (char)('0' + rng() % 75);
        pool.push_back(k);
    }
    for (int step = 0; step < 20000; step++)
    {
        const std::string& key = pool[rng() % pool.size()];
        // Of ten values, six insert, three remove and one does neither and just looks the key up.
        int op = rng() % 10;
        if (op < 6)
        {
            // The value is step + 1 and never 0, because a null result has to mean that the key is
            // absent.
            vsy_DictionaryInsert(d, key.c_str(), ptr(step + 1));
            model[key] = step + 1;
        }
        else if (op < 9)
        {
            vsy_DictionaryRemove(d, key.c_str());
            model.erase(key);
        }
        void* v;
        vsy_DictionaryLookup(d, key.c_str(), &v);
        auto it = model.find(key);
        ASSERT_EQ((intptr_t)v, it == model.end() ? 0 : it->second);
        int n;
        vsy_DictionaryCount(d, &n);
        ASSERT_EQ(n, (int)model.size());
    }
    vsy_DictionaryInitIterOrder(d);
    auto got = iterate();
    // std::map orders std::string keys by unsigned byte values, the same order the ordered
    // iteration has to deliver.
    std::vector<std::pair<std::string, intptr_t>> expect(model.begin(), model.end());
    EXPECT_EQ(got, expect);
    vsy_DictionaryInitIter(d);
    auto all = iterate();
    std::map<std::string, intptr_t> seen(all.begin(), all.end());
    EXPECT_EQ(seen, model);
    // The map built from the entries would hide a key delivered twice; comparing the counts
    // reveals it.
    EXPECT_EQ(all.size(), model.size());
    EXPECT_TRUE(reports.empty());

    vsy_DictionaryClear(d);
    int n;
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 0);
    vsy_DictionaryInitIter(d);
    EXPECT_TRUE(iterate().empty());
}

TEST_F(KitDictionary, DefFailureReportsThreeTimesInOrder)
{
    failAllocationsAbove(0);
    vsy_DictionaryDef(d, 10);
    // One failed allocation is reported at three levels, from the allocator outwards to the public
    // call.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].name, "vut_mallocMem");
    EXPECT_EQ(reports[1].name, "vsy_Dictionary_Alloc");
    EXPECT_EQ(reports[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(reports[1].text, "");
    EXPECT_EQ(reports[2].name, "vsy_DictionaryDef");
    EXPECT_EQ(reports[2].code, SYS_ERROR_MEMORY);
    // The request of 10 shows up as 128, so the minimum is applied before the allocation is tried.
    EXPECT_EQ(reports[2].text, "nument= 128");
    EXPECT_EQ(d->slots, nullptr);
    void* v = ptr(1);
    vsy_DictionaryLookup(d, "x", &v);
    EXPECT_EQ(v, nullptr);

    reports.clear();
    failing = false;
    // After the failed definition there is no slot array. Lookup treats that as empty, and the
    // next insertion allocates an array by itself once memory is available.
    vsy_DictionaryInsert(d, "x", ptr(2));
    EXPECT_TRUE(reports.empty());
    vsy_DictionaryLookup(d, "x", &v);
    EXPECT_EQ(v, ptr(2));
}

TEST_F(KitDictionary, FailedGrowthKeepsOldArrayUntilFull)
{
    vsy_DictionaryDef(d, 0);
    // With a key and a value pointer per slot, 559 slots need at least 8944 bytes on a 64-bit
    // platform, well above the limit.
    failAllocationsAbove(5000); /* key copies pass, a 559-slot array does not */
    char key[32];
    for (int i = 0; i < 257; i++)
    {
        snprintf(key, sizeof(key), "k%d", i);
        vsy_DictionaryInsert(d, key, ptr(i + 1));
    }
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports[0].name, "vut_mallocMem");
    EXPECT_EQ(reports[1].name, "vsy_Dictionary_Alloc");
    EXPECT_EQ(reports[2].name, "vsy_Dictionary_Expand");
    EXPECT_EQ(reports[2].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(reports[2].text, "");
    /* every insertion beyond the high-water mark tried again */
    EXPECT_EQ(reports.size(), 3u * (257 - 128));
    EXPECT_EQ(d->vsize, 257);

    reports.clear();
    vsy_DictionaryInsert(d, "k257", ptr(999));
    // A single report shows that the slot search gives up in the full table before growth is
    // tried; a failed growth would have added three more.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_DictionaryInsert");
    EXPECT_EQ(reports[0].code, SYS_ERROR_SEVERE);
    EXPECT_EQ(reports[0].text, "Slot search, name= k257");
    for (int i = 0; i < 257; i++)
    {
        snprintf(key, sizeof(key), "k%d", i);
        void* v;
        vsy_DictionaryLookup(d, key, &v);
        ASSERT_EQ(v, ptr(i + 1)) << key;
    }

    failing = false;
    reports.clear();
    // The removal frees one slot for the new key. Its insertion makes 257 entries again, beyond
    // the mark of 128, and growth now succeeds.
    vsy_DictionaryRemove(d, "k3");
    vsy_DictionaryInsert(d, "k257", ptr(999));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(d->vsize, 559);
    void* v;
    vsy_DictionaryLookup(d, "k257", &v);
    EXPECT_EQ(v, ptr(999));
}

TEST_F(KitDictionary, KeyCopyFailureLeavesSlotFree)
{
    vsy_DictionaryDef(d, 0);
    failAllocationsAbove(5000);
    // The copy needs 6001 bytes with its terminator and is refused, while the slot array already
    // exists. The name in the report is cut so that the text stays within 1023 characters.
    std::string longKey(6000, 'q');
    vsy_DictionaryInsert(d, longKey.c_str(), ptr(1));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].name, "vsy_DictionaryInsert");
    EXPECT_EQ(reports[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(reports[1].text.substr(0, 9), "name= qqq");
    EXPECT_LE(reports[1].text.size(), 1023u);
    int n;
    vsy_DictionaryCount(d, &n);
    EXPECT_EQ(n, 0);
    void* v;
    vsy_DictionaryLookup(d, longKey.c_str(), &v);
    EXPECT_EQ(v, nullptr);
}

TEST_F(KitDictionary, InitOfNullReportsCreationFailure)
{
    // A null object is reported under the type's name and must not be dereferenced.
    vsy_DictionaryInit(nullptr);
    vsy_IntDictInit(nullptr);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].name, "Dictionary");
    EXPECT_EQ(reports[0].text, "Creation Failure");
    EXPECT_EQ(reports[1].name, "IntDict");
    EXPECT_EQ(reports[1].code, SYS_ERROR_MEMORY);
}

/* ------------------------------------------------------------------ IntDict */

TEST_F(KitDictInt, AbsentValueRefusedAndReturnedForMissingKeys)
{
    int v = 5;
    vsy_IntDictLookup(d, "missing", &v);
    EXPECT_EQ(v, 0);
    // 0 stands for "absent" in this table, so it cannot be stored: the insertion is refused with
    // an error and the count stays 0.
    vsy_IntDictInsert(d, "zero", 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_IntDictInsert");
    EXPECT_EQ(reports[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(reports[0].text, "name= zero, value= 0");
    EXPECT_EQ(vsy_IntDictError(d), SYS_ERROR_VALUE);
    int n;
    vsy_IntDictCount(d, &n);
    EXPECT_EQ(n, 0);
}

TEST_F(KitDictInt, CaseSensitiveGrowthAndOrder)
{
    vsy_IntDictInsert(d, "b", 2);
    vsy_IntDictInsert(d, "B", 20);
    vsy_IntDictInsert(d, "a", 1);
    EXPECT_EQ(d->vsize, 257);
    int v;
    vsy_IntDictLookup(d, "B", &v);
    EXPECT_EQ(v, 20);
    std::vector<std::pair<std::string, int>> got;
    char* key;
    vsy_IntDictInitIterOrder(d);
    for (vsy_IntDictNextIter(d, &key, &v); key; vsy_IntDictNextIter(d, &key, &v))
        got.push_back({key, v});
    std::vector<std::pair<std::string, int>> expect = {{"B", 20}, {"a", 1}, {"b", 2}};
    EXPECT_EQ(got, expect);
    // The call that ends the iteration writes the absent value 0 along with the null key.
    EXPECT_EQ(v, 0);

    char name[16];
    // 3 + 130 = 133 entries pass the mark of 128 and cause one growth to 559. The entries from
    // before it must still be found, which the last lookup of "a" confirms.
    for (int i = 0; i < 130; i++)
    {
        snprintf(name, sizeof(name), "n%d", i);
        vsy_IntDictInsert(d, name, i + 1);
    }
    EXPECT_EQ(d->vsize, 559);
    for (int i = 0; i < 130; i++)
    {
        snprintf(name, sizeof(name), "n%d", i);
        vsy_IntDictLookup(d, name, &v);
        ASSERT_EQ(v, i + 1);
    }
    vsy_IntDictLookup(d, "a", &v);
    EXPECT_EQ(v, 1);
}

TEST_F(KitDictInt, MatchesMapAndClears)
{
    std::mt19937 rng(3);
    std::map<std::string, int> model;
    for (int step = 0; step < 5000; step++)
    {
        std::string k = std::to_string(rng() % 1500);
        // Values run from 1 to 100, keeping clear of the refused 0. With 5000 steps over 1500
        // possible keys, many insertions replace an earlier value.
        int value = (int)(rng() % 100) + 1;
        vsy_IntDictInsert(d, k.c_str(), value);
        model[k] = value;
    }
    int n;
    vsy_IntDictCount(d, &n);
    EXPECT_EQ(n, (int)model.size());
    std::map<std::string, int> seen;
    char* key;
    int v;
    vsy_IntDictInitIter(d);
    for (vsy_IntDictNextIter(d, &key, &v); key; vsy_IntDictNextIter(d, &key, &v))
        seen[key] = v;
    EXPECT_EQ(seen, model);

    vsy_IntDictClear(d);
    vsy_IntDictCount(d, &n);
    EXPECT_EQ(n, 0);
    vsy_IntDictLookup(d, "1", &v);
    EXPECT_EQ(v, 0);
    // A cleared table must accept entries again without a new definition.
    vsy_IntDictInsert(d, "1", 11);
    vsy_IntDictLookup(d, "1", &v);
    EXPECT_EQ(v, 11);
}

TEST_F(KitDictInt, PrintFormat)
{
    vsy_IntDictInsert(d, "a", 42);
    char expect[256];
    snprintf(expect, sizeof(expect),
             "\n IntDict Object:\n numelt    = 1\n highwater = 128\n vsize     = 257\ni= %d, name= a, v= 42\n",
             startSlot("a", 257));
    testing::internal::CaptureStdout();
    vsy_IntDictPrint(d);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expect);
}

TEST_F(KitDictInt, DefFailureReportsUnderIntDictNames)
{
    failAllocationsAbove(0);
    vsy_IntDictDef(d, 300);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].name, "vsy_IntDict_Alloc");
    EXPECT_EQ(reports[2].name, "vsy_IntDictDef");
    // 300 lies above the minimum of 128 and is reported unchanged.
    EXPECT_EQ(reports[2].text, "nument= 300");
}

} // namespace test_dictionary
