/*
 * Checks the vis_IdTran id list through its calls and a few of its fields (nument, setent, ids,
 * indexed). Entries count from 1, and 0 stands both for an entry without an id and for an id that
 * is not found. Small helpers turn the calls' output parameters into return values, starting from
 * values that give away a call that wrote nothing. Expected results come from literals, from a
 * simple model kept beside the list, or from a second list built entry by entry. Refusals are read
 * back through ReportCapture, and memory failures are forced by allocation hooks that share one
 * flag.
 */
#include "kit/kit_test_util.h"
#include "vis_idtran.h"
#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_idtran
{

namespace test_idtran
{
using kittest::ReportCapture;

// Shared by both hooks. A test raises it just around the call that must run out of memory and
// lowers it before taking the hooks out, so that setup and cleanup still get memory.
bool failAlloc = false;
void* mallocHook(size_t n)
{
    return failAlloc ? nullptr : std::malloc(n);
}
// Failing without calling realloc leaves the block at p valid and unchanged, which is also what
// the standard promises when realloc itself fails.
void* reallocHook(void* p, size_t n)
{
    return failAlloc ? nullptr : std::realloc(p, n);
}

// The start value -99 comes back if the call writes nothing, so a refused read cannot pass for id
// 0, the normal answer for an entry that has none.
int getId(const vis_IdTran* t, int i)
{
    int id = -99;
    vis_IdTranGetId(t, i, &id);
    return id;
}

// Reverse lookup from id to entry number. 0 means the id is not in the list, while -99 means the
// lookup failed and left its output alone, as NegativeIds expects.
int index(vis_IdTran* t, int id)
{
    int i = -99;
    vis_IdTranIndex(t, id, &i);
    return i;
}

// The modes seen in these tests are 0 for one id throughout or an empty list, 1 for a run of
// consecutive ids, 2 for an array that never descends, and 3 for an array in another order.
int mode(vis_IdTran* t)
{
    int m = -1;
    vis_IdTranType(t, &m);
    return m;
}

// Type 0 counts the entries set, type 1 those whose id is not 0, and type 2 the distinct ids other
// than 0. Another type is refused and would leave -1 here.
int count(vis_IdTran* t, int type)
{
    int n = -1;
    vis_IdTranCount(t, type, &n);
    return n;
}

// An id can occur at most nument times, so the buffer is large enough before the call; the extra
// slot gives an empty list a real buffer too. The result is then cut to the number found. For ids
// held in an array the order is not relied on, so callers sort or search.
std::vector<int> allIndex(vis_IdTran* t, int id)
{
    std::vector<int> v(t->nument + 1);
    int num = 0;
    vis_IdTranAllIndex(t, id, &num, v.data());
    v.resize(num);
    return v;
}

// Runs to nument, the declared size, so entries that were declared but not set appear as 0 at the
// end.
std::vector<int> ids(const vis_IdTran* t)
{
    std::vector<int> v;
    for (int i = 1; i <= t->nument; i++)
        v.push_back(getId(t, i));
    return v;
}

// One row of the mode test: the sets are applied in order after declaring the size, and the
// remaining fields are what the list must then report.
struct ModeCase
{
    const char* name;
    // With 0 the list starts empty and grows with the entries set; a larger value fixes nument
    // beforehand, even if fewer entries are set.
    int def;                               // vis_IdTranDef
    std::vector<std::pair<int, int>> sets; // (index, id)
    int mode;
    bool array;                               // an id array after the queries
    std::vector<std::pair<int, int>> lookups; // (id, index)
    // Expected counts of types 1 and 2. The ids 8, 3, 8, 0 give 3 entries with an id and 2
    // distinct ids.
    int count1, count2;
};

// Storage modes, reverse lookups and counts from short id sequences.
TEST(KitIdTran, ModesLookupsAndCounts)
{
    // An id that occurs more than once has a different lookup result by mode: 4, 4, 4 stored as
    // one id answers entry 1, while 3, 9, 9, 20 in an array answers the last 9, entry 3. In
    // "replaced", putting 7 in the middle of 101 to 103 breaks both the run and the ascending
    // order, hence mode 3. The sum 65536 + 4464 is 70000 again, an id that does not fit in 16
    // bits.
    const ModeCase cases[] = {
        {"fresh", 0, {}, 0, false, {{0, 0}, {5, 0}}, 0, 0},
        {"range",
         0,
         {{1, 101}, {2, 102}, {3, 103}},
         1,
         false,
         {{102, 2}, {104, 0}, {100, 0}},
         3,
         3},
        {"replaced",
         0,
         {{1, 101}, {2, 102}, {3, 103}, {2, 7}},
         3,
         true,
         {{7, 2}, {102, 0}, {103, 3}},
         3,
         3},
        {"uniform", 0, {{1, 4}, {2, 4}, {3, 4}}, 0, false, {{4, 1}, {3, 0}}, 3, 1},
        {"back to range", 0, {{2, 6}, {1, 5}}, 1, false, {{6, 2}, {5, 1}}, 2, 2},
        {"ascending",
         0,
         {{1, 3}, {2, 9}, {3, 9}, {4, 20}},
         2,
         true,
         {{9, 3}, {20, 4}, {4, 0}},
         4,
         3},
        {"duplicates", 0, {{1, 8}, {2, 3}, {3, 8}, {4, 0}}, 3, true, {{8, 3}, {3, 2}}, 3, 2},
        {"declared larger",
         10,
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
         1,
         false,
         {{5, 5}, {6, 0}},
         5,
         5},
        {"declared larger array", 10, {{1, 1}, {2, 5}, {3, 3}}, 3, true, {{5, 2}, {1, 1}}, 3, 3},
        {"big ids",
         0,
         {{1, 70000}, {2, 1 << 30}, {3, 5}},
         3,
         true,
         {{1 << 30, 2}, {70000, 1}, {65536 + 4464, 1}},
         3,
         3},
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReportCapture cap;
        vis_IdTran* t = vis_IdTranBegin();
        vis_IdTranDef(t, c.def);
        // Maps entry to id. Setting an entry again overwrites its old id, as the list must do, so
        // the model holds the final state only.
        std::map<int, int> model;
        for (auto& s : c.sets)
        {
            vis_IdTranSetId(t, s.first, s.second);
            model[s.first] = s.second;
        }
        EXPECT_EQ(mode(t), c.mode);
        EXPECT_EQ(t->ids != nullptr, c.array);
        for (auto& l : c.lookups)
        {
            EXPECT_EQ(index(t, l.first), l.second) << "id " << l.first;
            // Id 0 means no id, and the model knows nothing of entries that were declared but not
            // set, so the number of its entries is not compared.
            if (l.first == 0)
                continue;
            int want = 0, num = -1;
            // Adds 1 for each entry of the model that holds the id. In "replaced" entry 2 ends as
            // 7, so 102 must be found 0 times.
            for (auto& m : model)
                want += m.second == l.first;
            vis_IdTranNumIndex(t, l.first, &num);
            EXPECT_EQ(num, want) << "id " << l.first;
            std::vector<int> all = allIndex(t, l.first);
            EXPECT_EQ((int)all.size(), want);
            if (l.second)
            {
                EXPECT_NE(std::find(all.begin(), all.end(), l.second), all.end());
            }
        }
        EXPECT_EQ(count(t, 1), c.count1);
        EXPECT_EQ(count(t, 2), c.count2);
        // Goes one entry past the end, and up to entry 4 on a fresh list. Such reads must give 0,
        // and the check below shows that they report nothing.
        for (int i = 1; i <= std::max(t->nument, 3) + 1; i++)
            EXPECT_EQ(getId(t, i), model.count(i) ? model[i] : 0) << "index " << i;
        EXPECT_TRUE(cap.reports().empty());
        vis_IdTranEnd(t);
    }
}

// Five of ten declared entries are set to 101 to 105, a run whose entry number is simply the id
// less 100. The set count must limit the answer: 106 would work out as entry 6, which is declared
// but not set, so the result is 0.
TEST(KitIdTran, DeclaredSizeAndIndicesByArithmetic)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, 10);
    for (int i = 1; i <= 5; i++)
        vis_IdTranSetId(t, i, 100 + i);
    EXPECT_EQ(t->nument, 10);
    EXPECT_EQ(count(t, 0), 5);
    const int idx[3] = {7, 2, 5};
    int out[3];
    // Entry 7 lies within the declared size but was not set, so it reads as 0 without a fault.
    vis_IdTranGetIds(t, 3, idx, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{0, 102, 105}));
    const int want[4] = {104, 106, 101, -3};
    int got[4];
    vis_IdTranIndices(t, 4, want, got);
    EXPECT_EQ(std::vector<int>(got, got + 4), (std::vector<int>{4, 0, 1, 0}));
    // Neither the short list nor the lookups by batch may have needed an id array.
    EXPECT_EQ(t->ids, nullptr);
    vis_IdTranEnd(t);
}

// Covers one id throughout the list, then repeated ids in mixed order. Each vis_IdTranDef with 0
// empties the list, so the same object serves all three parts.
TEST(KitIdTran, SetAllIdAndRepeatedIds)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, 5);
    vis_IdTranSetAllId(t, -1);
    EXPECT_EQ(ids(t), (std::vector<int>(5, -1)));
    int num = 0;
    vis_IdTranNumIndex(t, -1, &num);
    EXPECT_EQ(num, 5);
    EXPECT_EQ(allIndex(t, -1), (std::vector<int>{1, 2, 3, 4, 5}));

    const int v[6] = {4, 9, 4, 1, 9, 4};
    vis_IdTranDef(t, 0);
    for (int k = 0; k < 6; k++)
        vis_IdTranAddId(t, v[k]);
    // Id 4 is held by entries 1, 3 and 6, and the lookup must give the last of them.
    EXPECT_EQ(index(t, 4), 6);
    vis_IdTranNumIndex(t, 4, &num);
    EXPECT_EQ(num, 3);
    std::vector<int> all4 = allIndex(t, 4);
    // The order in which an array's repeated ids are listed is not part of the check, so the
    // entries are sorted first.
    std::sort(all4.begin(), all4.end());
    EXPECT_EQ(all4, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(count(t, 2), 3);

    // -1 is an id like any other among the distinct ids
    vis_IdTranDef(t, 0);
    const int w[3] = {-1, 5, -1};
    for (int k = 0; k < 3; k++)
        vis_IdTranAddId(t, w[k]);
    EXPECT_EQ(count(t, 2), 2);
    // An entry holding -1 counts as having an id; only 0 means none.
    EXPECT_EQ(count(t, 1), 3);
    vis_IdTranEnd(t);
}

// A replaced id no longer finds its old entry through a kept lookup.
TEST(KitIdTran, ReplacedIdLeavesTheLookup)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranAddId(t, 30);
    vis_IdTranAddId(t, 10);
    vis_IdTranAddId(t, 20);
    // This lookup has to come before the replacement, so that the list already keeps a lookup when
    // entry 2 changes. Without it the test would only see a lookup made afterwards.
    EXPECT_EQ(index(t, 10), 2);
    vis_IdTranSetId(t, 2, 40);
    EXPECT_EQ(index(t, 10), 0);
    EXPECT_EQ(index(t, 40), 2);
    // Id 10 left entry 2 and now returns as entry 4, so the lookup must accept an id it has
    // dropped before.
    vis_IdTranAddId(t, 10);
    EXPECT_EQ(index(t, 10), 4);
    EXPECT_EQ(t->indexed, 1);
    vis_IdTranEnd(t);
}

// A negative id meets a lookup in two orders. Once the list has been looked up, setting one is
// refused and the list stays as it was. Set before a lookup, it is stored and can be read back,
// but a later search for another id fails.
TEST(KitIdTran, NegativeIds)
{
    ReportCapture cap;
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranAddId(t, 5);
    vis_IdTranAddId(t, 2);
    EXPECT_EQ(index(t, 2), 2);
    vis_IdTranSetId(t, 3, -4);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "id= -4");
    EXPECT_EQ(vis_IdTranError(t), SYS_ERROR_VALUE);
    // The refused set must not advance the count of set entries to 3.
    EXPECT_EQ(t->setent, 2);

    vis_IdTranDef(t, 0);
    vis_IdTranAddId(t, 5);
    vis_IdTranAddId(t, -4);
    EXPECT_EQ(getId(t, 2), -4);
    EXPECT_EQ(index(t, -4), 0);
    int i = -99;
    vis_IdTranIndex(t, 5, &i);
    // A failed lookup leaves its output untouched, which differs from writing 0 for an id that is
    // not there.
    EXPECT_EQ(i, -99);
    // The two lookups together add a single report, and its text names the negative id held by the
    // list, not the 5 being sought.
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[1].name, "vis_IdTranIndex");
    EXPECT_EQ(cap.reports()[1].text, "id= -4");
    vis_IdTranEnd(t);
}

// In the input, -1 reads as "thru" and -2 as "by". So 1, -1, 9, -2, 4 gives 1, 5, 9, then 20
// stands alone, and 30, -1, 32 gives 30, 31, 32.
TEST(KitIdTran, ThruBy)
{
    ReportCapture cap;
    vis_IdTran* t = vis_IdTranBegin();
    const int a[] = {1, -1, 9, -2, 4, 20, 30, -1, 32};
    vis_IdTranAddThruByIds(t, 9, a);
    EXPECT_EQ(ids(t), (std::vector<int>{1, 5, 9, 20, 30, 31, 32}));
    // In turn: a range going down, a range without an end, id 0, a step without a range, a step of
    // 0, and a 0 after a good range. The last must stay last, because the check after the loop
    // reads the ids it left behind.
    const std::vector<std::vector<int>> bad = {{5, -1, 3}, {5, -1},           {0},
                                               {4, -2, 3}, {2, -1, 6, -2, 0}, {2, -1, 6, 0}};
    for (auto& b : bad)
    {
        vis_IdTranDef(t, 0);
        vis_IdTranAddId(t, 77);
        vis_IdTranAddThruByIds(t, (int)b.size(), b.data());
        EXPECT_EQ(cap.reports().back().text, "Improper ThruBy");
        // Malformed input is reported, yet it does not put the list itself into an error state.
        EXPECT_EQ(vis_IdTranError(t), 0);
    }
    EXPECT_EQ(cap.reports().size(), bad.size());
    // ids appended before the fault stay
    EXPECT_EQ(ids(t), (std::vector<int>{77, 2, 3, 4, 5, 6}));
    vis_IdTranEnd(t);
}

// Joining 4 with 2 and 3 with 4 makes one class of 2, 3 and 4, while 1 and 5 stay alone. After
// resolving, numbering replaces the ids by class numbers from 1 in order of first entry, giving 1,
// 2, 2, 2, 3 and a count of 3.
TEST(KitIdTran, EquivalenceClasses)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, 5);
    vis_IdTranEquId(t, 4, 2);
    vis_IdTranEquId(t, 3, 4);
    vis_IdTranEquResolve(t);
    int k = 0;
    vis_IdTranEquNumber(t, &k);
    EXPECT_EQ(k, 3);
    EXPECT_EQ(ids(t), (std::vector<int>{1, 2, 2, 2, 3}));
    vis_IdTranEnd(t);
}

// Random unions against a simple labelling.
TEST(KitIdTran, EquivalenceMatchesUnionFind)
{
    // The fixed seed makes the same unions on each run, so a failure can be repeated.
    std::mt19937 rng(56);
    const int n = 300;
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, n);
    std::vector<int> label(n + 1);
    for (int i = 1; i <= n; i++)
        label[i] = i;
    for (int s = 0; s < 200; s++)
    {
        int a = 1 + (int)(rng() % n), b = 1 + (int)(rng() % n);
        vis_IdTranEquId(t, a, b);
        // Both labels are copied before relabelling, because the loop changes label[b] itself.
        // Comparing with label[b] directly would stop matching part of the way through the class.
        int la = label[a], lb = label[b];
        for (int i = 1; i <= n; i++)
            if (label[i] == lb)
                label[i] = la;
    }
    vis_IdTranEquResolve(t);
    int k = 0;
    vis_IdTranEquNumber(t, &k);
    EXPECT_EQ(vis_IdTranError(t), 0);
    // Slot 0 of label belongs to no entry and is skipped; counting it would add a class.
    EXPECT_EQ((size_t)k, std::set<int>(label.begin() + 1, label.end()).size());
    // Compares whether two entries share a class, not the class numbers, since the two sides
    // number differently. Stepping j by 7 checks 6536 of the 44850 pairs.
    for (int i = 1; i <= n; i++)
        for (int j = i + 1; j <= n; j += 7)
            ASSERT_EQ(getId(t, i) == getId(t, j), label[i] == label[j]) << i << " " << j;
    vis_IdTranEnd(t);
}

// Random ids set, replaced and looked up against maps, then made unique.
TEST(KitIdTran, MatchesModelOnRandomOperations)
{
    std::mt19937 rng(5656);
    vis_IdTran* t = vis_IdTranBegin();
    // The two maps are kept as exact inverses of each other, so each id has just one right entry
    // to be found at.
    std::map<int, int> byIndex, byId;
    for (int s = 0; s < 30000; s++)
    {
        int i = 1 + (int)(rng() % 3000);
        int id = (int)(rng() % 2000000);
        // An id already in use is skipped. A repeat would give two valid entries for one id, and
        // byId can hold only one.
        if (byId.count(id))
            continue;
        // The old id must leave byId while byIndex still knows it; once byIndex[i] is overwritten,
        // byId would go on expecting the replaced id.
        if (byIndex.count(i))
            byId.erase(byIndex[i]);
        vis_IdTranSetId(t, i, id);
        byIndex[i] = id;
        byId[id] = i;
        // The first pass already looks up, so the later sets work on a list that has been searched
        // before. The neighbour id + 1 mostly tests for an id that is not there.
        if (s % 997 == 0)
        {
            ASSERT_EQ(index(t, id), i);
            ASSERT_EQ(index(t, id + 1), byId.count(id + 1) ? byId[id + 1] : 0);
        }
    }
    ASSERT_EQ(vis_IdTranError(t), 0);
    for (auto& e : byId)
        ASSERT_EQ(index(t, e.first), e.second);
    for (auto& e : byIndex)
        ASSERT_EQ(getId(t, e.first), e.second);
    int num = 0;
    vis_IdTranNumIndex(t, byIndex.begin()->second, &num);
    EXPECT_EQ(num, 1);

    // Collected before vis_IdTranOrder rewrites the list in place. The set iterates in ascending
    // order without repeats, which is the result expected from both Unique and Order.
    std::set<int> distinct;
    for (int i = 1; i <= t->nument; i++)
        distinct.insert(getId(t, i));
    vis_IdTran* u = vis_IdTranBegin();
    vis_IdTranUnique(u, t);
    EXPECT_EQ(ids(u), std::vector<int>(distinct.begin(), distinct.end()));
    vis_IdTranOrder(t);
    EXPECT_EQ(ids(t), std::vector<int>(distinct.begin(), distinct.end()));
    // Ordering moves ids to other entries, so a lookup kept from before would give wrong entries
    // and must be dropped.
    EXPECT_EQ(t->indexed, 0);
    vis_IdTranEnd(u);
    vis_IdTranEnd(t);
}

// Ids and entity numbers set far past the end leave every entry between
// them 0, through many steps of growth, whichever array grew.
TEST(KitIdTran, EntriesLeftBetweenGrowthsAreZero)
{
    vis_IdTran* t = vis_IdTranBegin();
    // Each step leaves a gap. Entry 9000 gets id 63000 and entity 1, entry 10001 follows, and 9001
    // to 10000 must read as 0 in both arrays.
    const int at[] = {3, 9000, 10001, 61000, 150000, 151000, 400000};
    for (int i : at)
    {
        vis_IdTranSetId(t, i, 7 * i);
        // The id goes first, because an entity number on an entry without an id is refused. Adding
        // 1 keeps the number from 1 to 6, so a set entry cannot look like an untouched one.
        vis_IdTranSetEnt(t, i, i % 6 + 1);
    }
    ASSERT_EQ(vis_IdTranError(t), 0);
    int n = 0;
    vis_IdTranInq(t, &n);
    ASSERT_EQ(n, 400000);
    int wrong = 0;
    // Stops after three wrong entries, since one bad growth could otherwise print many thousands
    // of failures.
    for (int i = 1; i <= n && wrong < 3; i++)
    {
        const bool set = std::find(std::begin(at), std::end(at), i) != std::end(at);
        int id = -1, no = -1;
        vis_IdTranGetId(t, i, &id);
        vis_IdTranGetEnt(t, i, &no);
        // The comma expression counts the failure and streams an empty string, so the counter does
        // not show up in the message.
        if (id != (set ? 7 * i : 0) || no != (set ? i % 6 + 1 : 0))
            ADD_FAILURE() << "entry " << i << ": id " << id << " entity " << no << (wrong++, "");
    }
    vis_IdTranEnd(t);
}

// Entries are ordered by id and then by entity number. Entries with equal ids but different entity
// numbers are not repeats, so all six must remain.
TEST(KitIdTran, OrderWithSubEntities)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranSetEntType(t, 4, 3);
    const int pairs[][2] = {{9, 2}, {4, 3}, {9, 1}, {4, 1}, {7, 6}, {4, 2}};
    for (auto& p : pairs)
    {
        vis_IdTranAddId(t, p[0]);
        // After an add, setent is the number of the entry just appended, so the entity number
        // lands on that entry.
        vis_IdTranSetEnt(t, t->setent, p[1]);
    }
    vis_IdTranOrder(t);
    std::vector<std::pair<int, int>> got;
    for (int i = 1; i <= t->nument; i++)
    {
        int no = 0;
        vis_IdTranGetEnt(t, i, &no);
        got.push_back({getId(t, i), no});
    }
    EXPECT_EQ(got,
              (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {4, 3}, {7, 6}, {9, 1}, {9, 2}}));
    vis_IdTranEnd(t);
}

TEST(KitIdTran, CopyAppendEqualChecksumSortPair)
{
    vis_IdTran* a = vis_IdTranBegin();
    vis_IdTranSetEntType(a, 4, 2);
    vis_IdTranSetName(a, std::string(100, 'q').c_str());
    for (int i = 1; i <= 5; i++)
    {
        vis_IdTranAddId(a, 10 - i);
        vis_IdTranSetEnt(a, i, i % 3);
    }
    vis_IdTran* b = vis_IdTranBegin();
    vis_IdTranCopy(b, a);
    int eq = 0, s1 = 0, s2 = 0;
    vis_IdTranEqual(a, b, &eq);
    EXPECT_EQ(eq, 1);
    vis_IdTranCheckSum(a, &s1);
    vis_IdTranCheckSum(b, &s2);
    // The checksum adds ids and entity numbers: 35 from the ids 9 to 5 and 6 from 1, 2, 0, 1, 2,
    // which makes 41.
    EXPECT_EQ(s1, 9 + 8 + 7 + 6 + 5 + 1 + 2 + 0 + 1 + 2);
    EXPECT_EQ(s1, s2);
    // Room for 80 characters and the terminator. The name set above has 100, so it must come back
    // cut to 80.
    char name[81];
    vis_IdTranGetName(b, name);
    EXPECT_EQ(std::string(name), std::string(80, 'q'));
    // Only an entity number of the copy changes, which shows that the comparison covers more than
    // ids.
    vis_IdTranSetEnt(b, 3, 9);
    vis_IdTranEqual(a, b, &eq);
    EXPECT_EQ(eq, 0);

    vis_IdTranAppend(b, a);
    EXPECT_EQ(b->nument, 10);
    EXPECT_EQ(getId(b, 6), 9);
    int no = 0;
    // Entries 6 to 10 of b are entries 1 to 5 of a, so entry 7 must carry the entity number 2 of
    // a's second entry.
    vis_IdTranGetEnt(b, 7, &no);
    EXPECT_EQ(no, 2);

    vis_IdTran* c = vis_IdTranBegin();
    for (int i = 1; i <= 5; i++)
        vis_IdTranAddId(c, 100 * i);
    // Sorts the first list and moves the second along with it: 5 stood beside 500, so 500 comes
    // first afterwards.
    vis_IdTranSortPair(a, c);
    EXPECT_EQ(ids(a), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(ids(c), (std::vector<int>{500, 400, 300, 200, 100}));
    vis_IdTranEnd(a);
    vis_IdTranEnd(b);
    vis_IdTranEnd(c);
}

// Copies of lists in their compact forms (one id for all, a run of
// consecutive ids) are the lists an entry-by-entry copy makes: the same ids,
// form, look-ups and behaviour when changed afterwards.
TEST(KitIdTran, CompactListsCopyAsEntryByEntry)
{
    const struct
    {
        const char* what;
        std::function<void(vis_IdTran*)> fill;
    } cases[] = {
        {"one id for all", [](vis_IdTran* t) { vis_IdTranDef(t, 6); vis_IdTranSetAllId(t, 7); }},
        {"one id, entry by entry",
         [](vis_IdTran* t) { for (int i = 0; i < 5; i++) vis_IdTranAddId(t, 4); }},
        {"all zero", [](vis_IdTran* t) { vis_IdTranDef(t, 4); vis_IdTranSetAllId(t, 0); }},
        {"a run", [](vis_IdTran* t) { vis_IdTranAddIdRange(t, 11, 9); }},
        {"a run through zero", [](vis_IdTran* t) { vis_IdTranAddIdRange(t, -3, 7); }},
        {"a single id", [](vis_IdTran* t) { vis_IdTranAddId(t, 42); }},
        {"fewer set than defined",
         [](vis_IdTran* t) { vis_IdTranDef(t, 6); for (int i = 1; i <= 3; i++) vis_IdTranSetId(t, i, 5); }},
        {"a run then a gap", [](vis_IdTran* t) { vis_IdTranAddIdRange(t, 1, 4); vis_IdTranAddId(t, 9); }},
        {"nothing", [](vis_IdTran* t) { vis_IdTranDef(t, 0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        vis_IdTran* src = vis_IdTranBegin();
        c.fill(src);
        vis_IdTran* want = vis_IdTranBegin();
        // Declares the full size of the source, so entries the source never set are written here
        // as plain 0.
        vis_IdTranDef(want, src->nument);
        for (int i = 1; i <= src->nument; i++)
            vis_IdTranSetId(want, i, getId(src, i));
        vis_IdTran* got = vis_IdTranBegin();
        vis_IdTranCopy(got, src);
        EXPECT_EQ(vis_IdTranError(got), 0);
        EXPECT_EQ(ids(got), ids(want));
        EXPECT_EQ(mode(got), mode(want));
        int eq = 0;
        vis_IdTranEqual(got, want, &eq);
        EXPECT_EQ(eq, 1);
        // Taken before the copy is changed; comparing with it at the end shows that the copy
        // shares no storage with its source.
        const std::vector<int> before = ids(src);
        // The values hit ids held by the cases, such as both ends of the run 11 to 19 and the
        // start of the one from -3, while 1000 is in none of them.
        for (int id : {7, 4, 0, 11, 19, -3, 42, 5, 9, 1000})
            EXPECT_EQ(index(got, id), index(want, id)) << id;
        // Changed afterwards, the copy changes alone, as the other would.
        if (!before.empty())
        {
            // Changing an entry inside the list breaks up the longer compact forms. Nine entries
            // give 5 and one gives 1; an empty list would give entry 0, which is refused, hence
            // the condition above.
            const int middle = (int)(before.size() + 1) / 2;
            for (vis_IdTran* t : {got, want})
            {
                vis_IdTranSetId(t, middle, 99);
                vis_IdTranAddId(t, 123);
            }
            EXPECT_EQ(ids(got), ids(want));
            EXPECT_EQ(index(got, 99), index(want, 99));
            EXPECT_EQ(index(got, 123), index(want, 123));
            EXPECT_EQ(ids(src), before);
        }
        for (vis_IdTran* t : {got, want, src})
            vis_IdTranEnd(t);
    }
}

// Seven calls are refused one after the other, and each must leave a single report, in call order,
// and change nothing.
TEST(KitIdTran, RefusedArguments)
{
    ReportCapture cap;
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, 3);
    vis_IdTranSetEnt(t, 2, 4); // entry 2 has no id
    int n = 7;
    vis_IdTranCount(t, 3, &n);
    vis_IdTranDef(t, -2);
    vis_IdTranSetId(t, 0, 5);
    vis_IdTranSetEntType(t, 2, 0);
    vis_IdTranSetEntType(t, 1, 3);
    // The first number is valid and only the second is not. As out[0] must stay 7, the batch has
    // to be checked before a result is written; the report gives the position from 0.
    const int bad[2] = {1, -4};
    int out[2] = {7, 7};
    vis_IdTranGetIds(t, 2, bad, out);
    const std::vector<std::pair<int, std::string>> want = {
        {SYS_ERROR_OPERATION, "index= 2, id= 0"}, {SYS_ERROR_ENUM, "type= 3"},
        {SYS_ERROR_VALUE, "nument= -2"},          {SYS_ERROR_VALUE, "index= 0"},
        {SYS_ERROR_ENUM, "parenttype= 2"},        {SYS_ERROR_ENUM, "childtype= 3"},
        {SYS_ERROR_VALUE, "indices[1]= -4"}};
    // Stops the test if the number differs, because the loop below indexes the reports by the
    // expected list.
    ASSERT_EQ(cap.reports().size(), want.size());
    for (size_t k = 0; k < want.size(); k++)
    {
        EXPECT_EQ(cap.reports()[k].code, want[k].first);
        EXPECT_EQ(cap.reports()[k].text, want[k].second);
    }
    EXPECT_EQ(n, 7);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(t->nument, 3);
    vis_IdTranEnd(t);
}

// The ids 1 to 4 form a run that needs no array. Putting 99 in entry 2 ends the run and asks for
// one, and when that allocation fails the list must keep its ids and its mode.
TEST(KitIdTran, FailedArrayKeepsTheList)
{
    ReportCapture cap;
    vis_IdTran* t = vis_IdTranBegin();
    for (int i = 1; i <= 4; i++)
        vis_IdTranAddId(t, i);
    vut_setMemFunctions(mallocHook, reallocHook, nullptr);
    failAlloc = true;
    vis_IdTranSetId(t, 2, 99);
    failAlloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(vis_IdTranError(t), SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports().back().text, "Malloc ids");
    EXPECT_EQ(ids(t), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(mode(t), 1);
    vis_IdTranEnd(t);
}

// The pointer gives the ids as a plain array counted from 0, so p[0] is entry 1. For the attached
// property object, ending it through the list must also clear the list's pointer to it.
TEST(KitIdTran, PtrIdsAndUProp)
{
    vis_IdTran* t = vis_IdTranBegin();
    for (int i = 1; i <= 4; i++)
        vis_IdTranAddId(t, 5 - i);
    int n = 0;
    int* p = nullptr;
    vis_IdTranPtrIds(t, &n, &p);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{4, 3, 2, 1}));
    vis_UProp* u = vis_UPropBegin();
    vis_IdTranSetUProp(t, u);
    vis_UProp* back = nullptr;
    vis_IdTranGetUProp(t, &back);
    EXPECT_EQ(back, u);
    vis_IdTranEndUProp(t);
    vis_IdTranGetUProp(t, &back);
    EXPECT_EQ(back, nullptr);
    vis_IdTranEnd(t);
}

// The capture must be in place before printing. Only two pieces of the text are searched for, so
// the lines between them are left open.
TEST(KitIdTran, Print)
{
    kittest::ErrorFileCapture out;
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranAddId(t, 8);
    vis_IdTranAddId(t, 3);
    vis_IdTranPrint(t);
    std::string s = out.text();
    EXPECT_NE(s.find("\n IdTran Object:\n nument   = 2\n"), std::string::npos);
    EXPECT_NE(s.find(" name     = NULL\nindex = 1,  id= 8\nindex = 2,  id= 3\n"),
              std::string::npos);
    vis_IdTranEnd(t);
}
} // namespace test_idtran

namespace test_idtran
{
// Negative ids and lists declared longer than they are set still give the
// ids they hold: -1 is a distinct id like any other, and the ascending order
// of an array is that of its entries, not of the unused entry 0.
TEST(KitIdTran, NegativeAndPartialLists)
{
    vis_IdTran* t = vis_IdTranBegin();
    const int v[3] = {-5, -5, 3};
    for (int k = 0; k < 3; k++)
        vis_IdTranAddId(t, v[k]);
    // Ids -5, -5, 3 never descend, so the mode is 2. Had the unused entry 0 been compared too, the
    // step from 0 to -5 would have looked like a descent.
    EXPECT_EQ(mode(t), 2);
    std::vector<int> all5 = allIndex(t, -5);
    std::sort(all5.begin(), all5.end());
    EXPECT_EQ(all5, (std::vector<int>{1, 2}));
    EXPECT_EQ(allIndex(t, 3), (std::vector<int>{3}));
    vis_IdTranDef(t, 0);
    const int w[4] = {-1, -1, 3, 3};
    for (int k = 0; k < 4; k++)
        vis_IdTranAddId(t, w[k]);
    vis_IdTranOrder(t);
    // Without entity numbers, entries with the same id are repeats, and ordering keeps one of
    // each.
    EXPECT_EQ(ids(t), (std::vector<int>{-1, 3}));

    vis_IdTranDef(t, 10);
    for (int i = 1; i <= 5; i++)
        vis_IdTranSetId(t, i, 100 + i);
    vis_IdTran* u = vis_IdTranBegin();
    vis_IdTranUnique(u, t);
    // The five entries declared but not set must not add an id 0 to the distinct ids.
    EXPECT_EQ(ids(u), (std::vector<int>{101, 102, 103, 104, 105}));
    vis_IdTranEnd(u);
    vis_IdTranEnd(t);
}
// a whole list set at once reads, sorts, looks up and sums as the same
// list set entry by entry
TEST(KitIdTran, WholeListAtOnceMatchesEntryByEntry)
{
    struct Case
    {
        const char* what;
        // Ids and entity numbers, counted from 0. Empty nos means that the list has no entity
        // numbers, and null is passed for them.
        std::vector<int> ids, nos;
    };
    const std::vector<Case> cases = {
        {"ascending", {3, 4, 7, 20}, {1, 2, 3, 4}},
        {"unsorted with a repeat", {9, 2, 9, 5, 1}, {6, 5, 4, 3, 2}},
        {"one", {42}, {3}},
        {"without sub-entities", {8, 6, 7}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vis_IdTran* each = vis_IdTranBegin();
        vis_IdTran* whole = vis_IdTranBegin();
        // what the list held before is replaced
        for (int i = 1; i <= 7; i++)
            vis_IdTranSetId(whole, i, 100 + i);
        // The earlier content is longer than each new list and has an entity number, so leftovers
        // would show up in the comparisons.
        vis_IdTranSetEnt(whole, 2, 5);
        int n = (int)c.ids.size();
        vis_IdTranDef(each, n);
        for (int i = 1; i <= n; i++)
        {
            vis_IdTranSetId(each, i, c.ids[(size_t)i - 1]);
            if (!c.nos.empty())
                vis_IdTranSetEnt(each, i, c.nos[(size_t)i - 1]);
        }
        // These arrays start at 0, so their first element becomes entry 1, and the list keeps its
        // own copy.
        vis_IdTranSetIdEnts(whole, n, c.ids.data(), c.nos.empty() ? nullptr : c.nos.data());
        /* the same list handed its tables instead of a copy: they may hold a
           slot more than asked, and slot 0 is the list's to set */
        vis_IdTran* taken = vis_IdTranBegin();
        vis_IdTranAddId(taken, 51);
        // Allocated with vut_mallocMem because the list takes the tables over. They hold slot 0,
        // the n entries and one spare, and unlike the arrays above the first id sits in slot 1.
        int* idt = (int*)vut_mallocMem(((uint64_t)n + 2) * sizeof(int));
        int* nost = c.nos.empty() ? nullptr : (int*)vut_mallocMem(((uint64_t)n + 2) * sizeof(int));
        idt[0] = -5;
        for (int i = 1; i <= n; i++)
        {
            idt[i] = c.ids[(size_t)i - 1];
            if (nost)
                nost[i] = c.nos[(size_t)i - 1];
        }
        // Like the -5 in slot 0, this value is no entry of the list and must not affect its size,
        // sum or lookups.
        idt[n + 1] = 77;
        // The tables belong to the list from here on, so the test neither uses nor frees them
        // again.
        vis_IdTranTakeIdEnts(taken, n, idt, nost);
        for (vis_IdTran* other : {whole, taken})
        {
            SCOPED_TRACE(other == whole ? "copied" : "taken over");
            EXPECT_EQ(vis_IdTranError(other), 0);
            int nw = -1;
            vis_IdTranInq(other, &nw);
            EXPECT_EQ(nw, n);
            EXPECT_EQ(ids(other), c.ids);
            for (int i = 1; i <= n + 1; i++)
            {
                int a = -1, b = -1;
                vis_IdTranGetEnt(each, i, &a);
                vis_IdTranGetEnt(other, i, &b);
                EXPECT_EQ(a, b) << "entry " << i;
            }
            // The two sums start from different values, so calls that write nothing cannot pass as
            // a match.
            int s1 = -1, s2 = -2, eq = 0;
            vis_IdTranCheckSum(each, &s1);
            vis_IdTranCheckSum(other, &s2);
            EXPECT_EQ(s1, s2);
            vis_IdTranEqual(each, other, &eq);
            EXPECT_EQ(eq, 1);
            for (int id : c.ids)
            {
                int a = -1, b = -2;
                vis_IdTranIndex(each, id, &a);
                vis_IdTranIndex(other, id, &b);
                EXPECT_EQ(a, b) << "id " << id;
            }
            int a = -1, b = -2;
            // Id 103 was in the prefilled list but is in none of the cases, so a lookup surviving
            // the replacement would be noticed.
            vis_IdTranIndex(other, 100 + 3, &b);
            vis_IdTranIndex(each, 100 + 3, &a);
            EXPECT_EQ(a, b);
        }
        /* a list taken over still grows */
        vis_IdTranAddId(whole, 1000);
        vis_IdTranAddId(taken, 1000);
        EXPECT_EQ(ids(taken), ids(whole));
        vis_IdTranEnd(taken);
        vis_IdTranEnd(each);
        vis_IdTranEnd(whole);
    }
}

// A negative count and a failed allocation must both leave 1 to 4 in place, so new storage has to
// be obtained before the old list is given up. A count of 0 is valid and empties the list.
TEST(KitIdTran, WholeListAtOnceRefusedOrFailedKeepsTheList)
{
    ReportCapture cap;
    vis_IdTran* t = vis_IdTranBegin();
    for (int i = 1; i <= 4; i++)
        vis_IdTranAddId(t, i);
    const int v[2] = {7, 8}, e[2] = {1, 2};
    vis_IdTranSetIdEnts(t, -1, v, e);
    EXPECT_EQ(vis_IdTranError(t), SYS_ERROR_VALUE);
    vut_setMemFunctions(mallocHook, reallocHook, nullptr);
    failAlloc = true;
    vis_IdTranSetIdEnts(t, 2, v, e);
    failAlloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(vis_IdTranError(t), SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports().back().text, "Malloc ids");
    EXPECT_EQ(ids(t), (std::vector<int>{1, 2, 3, 4}));
    vis_IdTranSetIdEnts(t, 0, v, e);
    int n = -1;
    vis_IdTranInq(t, &n);
    EXPECT_EQ(n, 0);
    /* tables handed over with a count below zero are refused and freed */
    vis_IdTranAddId(t, 4);
    vis_IdTranTakeIdEnts(t, -1, (int*)vut_mallocMem(4 * sizeof(int)), nullptr);
    EXPECT_EQ(vis_IdTranError(t), SYS_ERROR_VALUE);
    // The list was empty before 4 was added, and the refused tables must not disturb that one
    // entry.
    EXPECT_EQ(ids(t), (std::vector<int>{4}));
    /* and with none, the list is emptied */
    vis_IdTranTakeIdEnts(t, 0, (int*)vut_mallocMem(sizeof(int)), (int*)vut_mallocMem(sizeof(int)));
    vis_IdTranInq(t, &n);
    EXPECT_EQ(n, 0);
    vis_IdTranEnd(t);
}

} // namespace test_idtran

} // namespace test_idtran
