/*
 * Tests two binary heaps: one orders ids by a double value, the other orders distinct ints. Each
 * can put the smallest or the largest on top, chosen by the last argument of Def, and random runs
 * in both orders are checked against standard containers. Further tests fix the growth sizes, the
 * order among equal values, the reports for bad ids, and removal where the top value cannot be
 * passed. A shared flag makes the allocation hooks fail, so the test that uses it must clear it
 * and put the default functions back before it allocates again.
 */
#include "kit_test_util.h"
#include "vsy_heap.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_heap
{

namespace kitheap_test
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Growth from no arrays goes through malloc, so both hooks fail together.
bool failAlloc = false;
void* mallocHook(size_t n)
{
    return failAlloc ? nullptr : std::malloc(n);
}
void* reallocHook(void* p, size_t n)
{
    // A null return leaves the old block valid, as realloc does, so the heap can keep its present
    // arrays after a failed growth.
    return failAlloc ? nullptr : std::realloc(p, n);
}

struct Item
{
    int id;
    double value;
};

// Takes the top entry off. On an empty heap the tests expect id 0 and value 0.0, and as 0.0 can
// also be a real value, the id is what tells the two apart.
Item pop(vsy_Heap* h)
{
    Item it;
    vsy_HeapPop(h, &it.id, &it.value);
    return it;
}

int size(const vsy_Heap* h)
{
    int n, mm;
    vsy_HeapInq(h, &n, &mm);
    return n;
}

// Random inserts, value changes, removals and pops against a multimap of
// values and a map of ids, in both orders. Values repeat, so the ids of
// equal values may come in any order; the values may not.
TEST(KitHeap, HeapMatchesMultimapModel)
{
    for (int order = 0; order < 2; order++)
    {
        std::mt19937 rng(100 + order);
        vsy_Heap* h = vsy_HeapBegin();
        vsy_HeapDef(h, 8, order);
        std::map<int, double> byId;
        std::multimap<double, int> byValue;
        // Drops an id from both containers. The id must be present, as byId[id] would otherwise
        // create an entry. The value finds the group of equals, then the id picks the right pair,
        // so other ids with the same value stay.
        auto erase = [&](int id)
        {
            auto range = byValue.equal_range(byId[id]);
            for (auto it = range.first; it != range.second; ++it)
                if (it->second == id)
                {
                    byValue.erase(it);
                    break;
                }
            byId.erase(id);
        };
        // Must not be called while the model is empty, so both uses are guarded by a check of
        // byId.
        auto best = [&]() { return order == 0 ? byValue.begin()->first : byValue.rbegin()->first; };
        ReportCapture cap;
        for (int step = 0; step < 20000; step++)
        {
            int id = 1 + (int)(rng() % 300);
            // Only 50 different values for 300 ids, so ties are common.
            double value = (double)(int)(rng() % 50) - 25.0;
            switch (rng() % 6)
            {
            case 0:
            case 1:
            case 2:
                vsy_HeapInsert(h, id, value);
                // Inserting an id that is present changes its value, so the old pair leaves the
                // model first and the count does not rise.
                if (byId.count(id))
                    erase(id);
                byId[id] = value;
                byValue.emplace(value, id);
                break;
            case 3:
                vsy_HeapRemove(h, id);
                if (byId.count(id))
                    erase(id);
                break;
            case 4:
            {
                Item it = pop(h);
                if (byId.empty())
                {
                    ASSERT_EQ(it.id, 0);
                    ASSERT_EQ(it.value, 0.0);
                    break;
                }
                ASSERT_EQ(it.value, best());
                // With ties the heap may give any id that has the best value, so the test checks
                // that the id is held with this value and does not expect a particular one.
                ASSERT_TRUE(byId.count(it.id));
                ASSERT_EQ(byId[it.id], it.value);
                erase(it.id);
                break;
            }
            default:
            {
                // -99 is outside the value range, so it would show up if Lookup left the output
                // unwritten for an absent id.
                double v = -99;
                vsy_HeapLookup(h, id, &v);
                ASSERT_EQ(v, byId.count(id) ? byId[id] : 0.0);
            }
            }
            ASSERT_EQ(size(h), (int)byId.size());
            if (!byId.empty())
            {
                Item top;
                vsy_HeapTop(h, &top.id, &top.value);
                ASSERT_EQ(top.value, best());
            }
        }
        for (const kittest::Report& r : cap.reports())
        {
            // Only lookups of absent ids may report. Removing an absent positive id and popping an
            // empty heap have to stay silent.
            EXPECT_EQ(r.name, "vsy_HeapLookup");
            EXPECT_EQ(r.code, SYS_ERROR_VALUE);
        }
        // draining gives the values in order
        double last = order == 0 ? -1e300 : 1e300;
        while (size(h) > 0)
        {
            Item it = pop(h);
            if (order == 0)
                ASSERT_GE(it.value, last);
            else
                ASSERT_LE(it.value, last);
            last = it.value;
        }
        vsy_HeapEnd(h);
    }
}

TEST(KitHeap, GrowthTable)
{
    // An id must stay below capacity - 1, otherwise the arrays grow to twice the larger of
    // capacity and id. With capacity 20, id 18 fits and id 19 gives 40; with capacity 5, id 30
    // gives 60.
    struct Case
    {
        int def, id, capacity;
    };
    const Case cases[] = {
        {2, 3, 5},                               // id 3 < capacity - 1
        {2, 4, 10},                              // id 4 = capacity - 1 grows first
        {-3, 4, 10},                             // Def below 5 gives 5
        {20, 18, 20}, {20, 19, 40}, {5, 30, 60}, // 2 x the id when it is beyond the capacity
    };
    for (const Case& c : cases)
    {
        vsy_Heap* h = vsy_HeapBegin();
        vsy_HeapDef(h, c.def, 0);
        vsy_HeapInsert(h, c.id, 1.0);
        EXPECT_EQ(h->maxsize, c.capacity) << c.def << " " << c.id;
        double v;
        vsy_HeapLookup(h, c.id, &v);
        EXPECT_EQ(v, 1.0);
        vsy_HeapEnd(h);
    }
    // Insert without Def grows from nothing
    vsy_Heap* h = vsy_HeapBegin();
    vsy_HeapInsert(h, 1, 2.0);
    vsy_HeapInsert(h, 3, 1.0);
    EXPECT_EQ(pop(h).id, 3);
    EXPECT_EQ(pop(h).id, 1);
    vsy_HeapEnd(h);
}

TEST(KitHeap, MinHeapOrderAndValueChanges)
{
    vsy_Heap* h = vsy_HeapBegin();
    vsy_HeapDef(h, 10, 0);
    vsy_HeapInsert(h, 1, 3.0);
    vsy_HeapInsert(h, 2, 1.0);
    vsy_HeapInsert(h, 3, 2.0);
    // The last row is the pop of the heap once it is empty.
    const Item expect[] = {{2, 1.0}, {3, 2.0}, {1, 3.0}, {0, 0.0}};
    for (const Item& e : expect)
    {
        Item it = pop(h);
        EXPECT_EQ(it.id, e.id);
        EXPECT_EQ(it.value, e.value);
    }
    Item top;
    vsy_HeapTop(h, &top.id, &top.value);
    EXPECT_EQ(top.id, 0);
    EXPECT_EQ(top.value, 0.0);

    vsy_HeapInsert(h, 1, 3.0);
    vsy_HeapInsert(h, 2, 1.0);
    vsy_HeapInsert(h, 3, 2.0);
    vsy_HeapInsert(h, 1, 0.5); // smaller: to the top
    vsy_HeapTop(h, &top.id, &top.value);
    EXPECT_EQ(top.id, 1);
    // Id 1 is on top with 0.5 and gets 9.0, so it must move down and let id 2 with 1.0 come up.
    // The size stays 3, as no entry was added.
    vsy_HeapInsert(h, 1, 9.0); // larger: sinks
    vsy_HeapTop(h, &top.id, &top.value);
    EXPECT_EQ(top.id, 2);
    EXPECT_EQ(size(h), 3);

    // remove from the middle keeps the rest in order
    vsy_HeapInsert(h, 4, 1.5);
    vsy_HeapInsert(h, 5, 2.5);
    vsy_HeapRemove(h, 3);
    vsy_HeapRemove(h, 7); // absent: nothing
    EXPECT_EQ(size(h), 4);
    // After id 3 is gone the values are 1.0, 1.5, 2.5 and 9.0, for ids 2, 4, 5 and 1.
    const int ids[] = {2, 4, 5, 1};
    for (int id : ids)
        EXPECT_EQ(pop(h).id, id);
    vsy_HeapEnd(h);
}

TEST(KitHeap, EqualValuesKeepTheFirstOnTop)
{
    vsy_Heap* h = vsy_HeapBegin();
    vsy_HeapDef(h, 10, 0);
    vsy_HeapInsert(h, 4, 1.0);
    vsy_HeapInsert(h, 2, 1.0);
    vsy_HeapInsert(h, 6, 1.0);
    // A new entry rises only past a strictly worse one, so id 4 stays on top of two later equals.
    EXPECT_EQ(pop(h).id, 4);
    vsy_HeapEnd(h);

    // sinking between two equal children takes the left one
    h = vsy_HeapBegin();
    vsy_HeapDef(h, 10, 0);
    vsy_HeapInsert(h, 1, 0.0);
    vsy_HeapInsert(h, 2, 1.0);
    vsy_HeapInsert(h, 3, 1.0);
    vsy_HeapInsert(h, 4, 5.0);
    // The pop moves the last entry, id 4 with 5.0, to the top. It sinks below ids 2 and 3, both
    // 1.0, and the left child, id 2, takes its place.
    EXPECT_EQ(pop(h).id, 1);
    Item top;
    vsy_HeapTop(h, &top.id, &top.value);
    EXPECT_EQ(top.id, 2);
    vsy_HeapEnd(h);
}

TEST(KitHeap, RemoveAndLookupReports)
{
    vsy_Heap* h = vsy_HeapBegin();
    vsy_HeapDef(h, 10, 1);
    ReportCapture cap;
    vsy_HeapRemove(h, 0); // empty heap: nothing, not even a report
    EXPECT_TRUE(cap.reports().empty());
    vsy_HeapInsert(h, 1, 0.0);
    vsy_HeapInsert(h, 2, -4.0);
    vsy_HeapInsert(h, 3, -1.0);
    // max-heap with top value 0.0: another id is lifted and popped
    vsy_HeapRemove(h, 2);
    EXPECT_EQ(size(h), 2);
    Item top;
    vsy_HeapTop(h, &top.id, &top.value);
    EXPECT_EQ(top.id, 1);
    EXPECT_TRUE(cap.reports().empty());

    vsy_HeapRemove(h, 0);
    vsy_HeapRemove(h, -2);
    double v = 5.0;
    // Id 2 was removed above, so this lookup reports and overwrites v with 0.0. Id 500 lies beyond
    // the capacity and must be refused without reading past the arrays.
    vsy_HeapLookup(h, 2, &v);
    EXPECT_EQ(v, 0.0);
    vsy_HeapLookup(h, 0, &v);
    vsy_HeapLookup(h, 500, &v);
    vsy_HeapInsert(h, 0, 1.0);
    vsy_HeapInsert(h, -1, 1.0);
    const struct
    {
        const char* name;
        const char* text;
    } expect[] = {
        {"vsy_HeapRemove", "index= 0"},   {"vsy_HeapRemove", "index= -2"},
        {"vsy_HeapLookup", "index= 2"},   {"vsy_HeapLookup", "index= 0"},
        {"vsy_HeapLookup", "index= 500"}, {"vsy_HeapInsert", "index= 0"},
        {"vsy_HeapInsert", "index= -1"},
    };
    ASSERT_EQ(cap.reports().size(), 7u);
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(cap.reports()[i].name, expect[i].name);
        EXPECT_EQ(cap.reports()[i].code, SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports()[i].text, expect[i].text);
    }
    EXPECT_EQ(size(h), 2);
    // Slot 0 belongs to no id; the refused calls with index 0 must not have written to it.
    EXPECT_EQ(h->indpos[0], 0);
    EXPECT_EQ(vsy_HeapError(h), SYS_ERROR_VALUE);
    EXPECT_EQ(vsy_HeapError(h), SYS_ERROR_NONE);
    vsy_HeapEnd(h);
}

TEST(KitHeap, RemoveUnderAnInfiniteTop)
{
    // lifting by "top minus its magnitude" fails for an infinite top; the
    // removed id must still be the one that leaves
    vsy_Heap* h = vsy_HeapBegin();
    vsy_HeapDef(h, 10, 0);
    const double inf = std::numeric_limits<double>::infinity();
    vsy_HeapInsert(h, 1, -inf);
    vsy_HeapInsert(h, 2, 5.0);
    // Ids 1 and 3 tie at minus infinity, and no smaller value exists to lift id 3 above id 1. If
    // the pop simply took the top, id 1 would leave instead.
    vsy_HeapInsert(h, 3, -inf);
    ReportCapture cap;
    vsy_HeapRemove(h, 3);
    EXPECT_TRUE(cap.reports().empty());
    EXPECT_EQ(size(h), 2);
    EXPECT_EQ(pop(h).id, 1);
    EXPECT_EQ(pop(h).id, 2);
    vsy_HeapEnd(h);
}

TEST(KitHeap, PrintAndClear)
{
    ErrorFileCapture out;
    vsy_Heap* h = vsy_HeapBegin();
    vsy_HeapDef(h, 6, 0);
    vsy_HeapInsert(h, 3, 2.0);
    vsy_HeapInsert(h, 1, 1.0);
    vsy_HeapPrint(h);
    vsy_HeapClear(h);
    EXPECT_EQ(size(h), 0);
    // Clear must reset the position of each id it drops; a stale position would make the later
    // insert of id 3 look like a value change. The arrays keep their size.
    EXPECT_EQ(h->indpos[1], 0);
    EXPECT_EQ(h->indpos[3], 0);
    EXPECT_EQ(h->maxsize, 6);
    vsy_HeapInsert(h, 3, 4.0);
    EXPECT_EQ(pop(h).value, 4.0);
    vsy_HeapEnd(h);
    // The heap was printed before Clear, so two entries are listed. They come in heap order: i is
    // the position, index the id, and indpos the position recorded for that id, which has to equal
    // i.
    EXPECT_EQ(out.text(), "\n Heap Object:\n"
                          " ierr  = 0\n"
                          " maxsize = 6\n"
                          " minmax  = 0\n"
                          " currentSize = 2\n"
                          "i= 1, index= 1, value= 1.000000e+00, indpos= 1\n"
                          "i= 2, index= 3, value= 2.000000e+00, indpos= 2\n");
}

TEST(KitHeap, FailedGrowthInsertsNothing)
{
    vsy_Heap* h = vsy_HeapBegin();
    vsy_HeapDef(h, 5, 0);
    vsy_HeapInsert(h, 2, 1.0);
    // Created before the hooks go in, but without Def, so its first insert has to allocate under
    // failure.
    vsy_HeapInd* hi = vsy_HeapIndBegin();
    vut_setMemFunctions(mallocHook, reallocHook, nullptr);
    failAlloc = true;
    ReportCapture cap;
    // The allocator announces a failed resize on standard output.
    ::testing::internal::CaptureStdout();
    vsy_HeapInsert(h, 9, 0.0);
    vsy_HeapIndInsert(hi, 4);
    // Id 9 needs 2 * 9 = 18 entries, and 18 entries of 8 bytes make 144. The second heap has no
    // arrays yet and fails in malloc, which adds no line here.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Attempt to realloc 144 bytes\n");
    failAlloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    ASSERT_EQ(cap.reports().size(), 4u);
    EXPECT_EQ(cap.reports()[0].name, "vut_reallocMem");
    EXPECT_EQ(cap.reports()[1].name, "vsy_HeapInsert");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[1].text, "maxent= 18");
    EXPECT_EQ(cap.reports()[3].name, "vsy_HeapIndInsert");
    // The size asked for does not follow the inserted value: twice the value 4 would be 8.
    EXPECT_EQ(cap.reports()[3].text, "maxent= 2");
    // The failed insert leaves the old capacity and the one old entry in place, and the heap still
    // pops correctly.
    EXPECT_EQ(h->maxsize, 5);
    EXPECT_EQ(size(h), 1);
    EXPECT_EQ(pop(h).id, 2);
    int n, mm;
    vsy_HeapIndInq(hi, &n, &mm);
    EXPECT_EQ(n, 0);
    // The same heap accepts the value once memory is back, so the failure left it in a usable
    // state.
    vsy_HeapIndInsert(hi, 4);
    int v;
    vsy_HeapIndPop(hi, &v);
    EXPECT_EQ(v, 4);
    vsy_HeapIndEnd(hi);
    vsy_HeapEnd(h);

    cap.clear();
    vsy_HeapInit(nullptr);
    vsy_HeapIndInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "Heap");
    EXPECT_EQ(cap.reports()[1].name, "HeapInd");
    EXPECT_EQ(cap.reports()[1].text, "Creation Failure");
}

TEST(KitHeap, HeapIndMatchesSetModel)
{
    for (int order = 0; order < 2; order++)
    {
        std::mt19937 rng(7 + order);
        vsy_HeapInd* h = vsy_HeapIndBegin();
        vsy_HeapIndDef(h, 3, order);
        std::set<int> model;
        ReportCapture cap;
        size_t expectReports = 0;
        for (int step = 0; step < 5000; step++)
        {
            int v = (int)(rng() % 200) - 100;
            switch (rng() % 4)
            {
            case 0:
            case 1:
                vsy_HeapIndInsert(h, v);
                // The set ignores a value it already holds, which is what the heap must do with
                // duplicates.
                model.insert(v);
                break;
            case 2:
                vsy_HeapIndRemove(h, v);
                // A report is due only when the heap has entries but not this value; removing from
                // an empty heap stays silent.
                if (!model.empty() && !model.count(v))
                    expectReports++;
                model.erase(v);
                ASSERT_EQ(cap.reports().size(), expectReports);
                break;
            default:
            {
                // Starts outside the value range of -100 to 99. An empty heap must write 0, which
                // is also a possible value, so the count is compared after every step.
                int got = 12345;
                vsy_HeapIndPop(h, &got);
                if (model.empty())
                    ASSERT_EQ(got, 0);
                else
                {
                    int want = order == 0 ? *model.begin() : *model.rbegin();
                    ASSERT_EQ(got, want);
                    model.erase(want);
                }
            }
            }
            int n, mm;
            vsy_HeapIndInq(h, &n, &mm);
            ASSERT_EQ(n, (int)model.size());
            ASSERT_EQ(mm, order);
        }
        for (const kittest::Report& r : cap.reports())
        {
            EXPECT_EQ(r.name, "vsy_HeapIndRemove");
            EXPECT_EQ(r.code, SYS_ERROR_VALUE);
        }
        vsy_HeapIndEnd(h);
    }
}

TEST(KitHeap, HeapIndEdges)
{
    vsy_HeapInd* h = vsy_HeapIndBegin();
    vsy_HeapIndDef(h, 2, 0);
    EXPECT_EQ(h->maxsize, 5);
    vsy_HeapIndInsert(h, 7);
    vsy_HeapIndInsert(h, 7);
    int n, mm;
    vsy_HeapIndInq(h, &n, &mm);
    EXPECT_EQ(n, 1);
    // The second 7 is ignored altogether: it uses up no counter number either.
    EXPECT_EQ(h->counter, 1);
    vsy_HeapIndInsert(h, 3);
    int top;
    vsy_HeapIndTop(h, &top);
    EXPECT_EQ(top, 3);
    vsy_HeapIndClear(h);
    vsy_HeapIndTop(h, &top);
    EXPECT_EQ(top, 0);
    vsy_HeapIndInsert(h, 9);
    EXPECT_EQ(h->counter, 3); // continues after Clear
    // The numbers 1 and 2 went to 7 and 3 before Clear, so 9 gets 3. It is the sole entry and sits
    // at position 1, the top.
    EXPECT_EQ(h->keys[1], 3);

    ReportCapture cap;
    vsy_HeapIndRemove(h, 4);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_HeapIndRemove");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "value= 4");

    // removing under the smallest int top, where top - 1 does not exist
    vsy_HeapIndInsert(h, INT_MIN);
    vsy_HeapIndInsert(h, 5);
    // The value 5 cannot be lifted above INT_MIN, as INT_MIN - 1 overflows an int. The pops below
    // show that 5 left while INT_MIN and 9 stayed.
    vsy_HeapIndRemove(h, 5);
    vsy_HeapIndInq(h, &n, &mm);
    EXPECT_EQ(n, 2);
    int v;
    vsy_HeapIndPop(h, &v);
    EXPECT_EQ(v, INT_MIN);
    vsy_HeapIndPop(h, &v);
    EXPECT_EQ(v, 9);
    vsy_HeapIndPop(h, &v);
    EXPECT_EQ(v, 0);
    // The one report is still that for value 4: neither the removal of 5 nor the pop of the empty
    // heap added another.
    EXPECT_EQ(cap.reports().size(), 1u);
    vsy_HeapIndEnd(h);
}
} // namespace kitheap_test

} // namespace test_heap
