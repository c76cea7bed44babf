/*
 * Checks how the slot list and the pointer stack grow, shrink, iterate and refuse bad input. The
 * tests store addresses taken from one static array, and the small wrappers turn the library's
 * output parameters into return values that fit inside an expectation. Two file-level variables
 * carry state between plain callbacks and tests: one switches reallocation failure on, the other
 * gathers visited pointers and has to be cleared before a walk. The last test drives the list with
 * seeded random operations and compares it with a std::map.
 */
#include "kit_test_util.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_list
{

namespace kitlist_test
{
using kittest::ReportCapture;

// Read by the hook below. It is global because the hook has the signature of realloc and so has no
// argument to carry state.
bool failRealloc = false;
// Returning null without touching p mimics a real failed realloc: the old block stays valid, which
// lets a container keep its contents.
void* reallocHook(void* p, size_t n)
{
    return failRealloc ? nullptr : std::realloc(p, n);
}

// Distinct addresses to store; the lists never dereference them.
int cells[400];
// k must lie in 0..399. The random test uses 399 as a filler that cannot be mistaken for one of
// its indices, which stop at 299.
void* ptr(int k)
{
    return &cells[k];
}

int size(const vsy_List* l)
{
    int n;
    vsy_ListSize(l, &n);
    return n;
}

// Gives -1 for a list without entries, so the result plus one is the number of slots needed to
// hold what is there.
int maxIndex(const vsy_List* l)
{
    int n;
    vsy_ListMaxIndex(l, &n);
    return n;
}

// Counts occupied slots, not the slot count: entries at 0..10 and 100 give 12 while the list has
// 160 slots.
int count(const vsy_List* l)
{
    int n;
    vsy_ListCount(l, &n);
    return n;
}

// An empty slot, a negative index and an index past the end give null alike, without an error
// report.
void* lookup(const vsy_List* l, int i)
{
    void* p;
    vsy_ListLookup(l, i, &p);
    return p;
}

// The callback receives just the stored pointer, so results collect here. Entries from an earlier
// walk remain until a test clears them.
std::vector<void*> visited;
void visit(void* p)
{
    visited.push_back(p);
}

// Slot counts come from doubling 10 until the request fits, for the list and the stack alike.
TEST(KitList, GrowthTable)
{
    vsy_List* l = vsy_ListBegin();
    EXPECT_EQ(size(l), 0);
    for (int i = 0; i < 10; i++)
    {
        vsy_ListInsert(l, i, ptr(i));
        EXPECT_EQ(size(l), 10);
    }
    // Index 10 needs 11 slots, one more than the first block holds, so 10 doubles to 20.
    vsy_ListInsert(l, 10, ptr(10));
    EXPECT_EQ(size(l), 20);
    // Index 100 needs 101 slots: 20, 40 and 80 are too few, so the list ends at 160 in a single
    // insert.
    vsy_ListInsert(l, 100, ptr(100));
    EXPECT_EQ(size(l), 160);
    EXPECT_EQ(maxIndex(l), 100);
    EXPECT_EQ(count(l), 12);
    for (int i = 0; i <= 10; i++)
        EXPECT_EQ(lookup(l, i), ptr(i));
    EXPECT_EQ(lookup(l, 50), nullptr);
    EXPECT_EQ(lookup(l, 100), ptr(100));

    struct Case
    {
        int def, slots;
    };
    // Requested size and resulting slots: 25 passes 10 and 20 and stops at 40, while 0 and -4
    // still give the minimum of 10.
    const Case defs[] = {{25, 40}, {0, 10}, {10, 10}, {11, 20}, {-4, 10}};
    for (const Case& c : defs)
    {
        // Redefining a list also empties it, so the entry at index 0 is gone as well as the old
        // size.
        vsy_ListDef(l, c.def);
        EXPECT_EQ(size(l), c.slots) << c.def;
        EXPECT_EQ(maxIndex(l), -1);
        EXPECT_EQ(lookup(l, 0), nullptr);
    }
    vsy_ListEnd(l);

    vsy_Stack* s = vsy_StackBegin();
    for (int k = 0; k < 11; k++)
        vsy_StackPush(s, ptr(k));
    int n;
    vsy_StackSize(s, &n);
    EXPECT_EQ(n, 20);
    vsy_StackDef(s, 25);
    vsy_StackSize(s, &n);
    EXPECT_EQ(n, 40);
    vsy_StackCount(s, &n);
    EXPECT_EQ(n, 0);
    vsy_StackEnd(s);
}

TEST(KitList, InsertLookupRemove)
{
    vsy_List* l = vsy_ListBegin();
    vsy_ListInsert(l, 7, ptr(7));
    EXPECT_EQ(size(l), 10);
    EXPECT_EQ(maxIndex(l), 7);
    EXPECT_EQ(count(l), 1);
    vsy_ListInsert(l, 7, ptr(7)); // same pointer: no change, no error
    EXPECT_EQ(vsy_ListError(l), SYS_ERROR_NONE);
    // Storing null acts as a removal: the count drops to 0 and the highest index falls back to -1.
    vsy_ListInsert(l, 7, nullptr);
    EXPECT_EQ(maxIndex(l), -1);
    EXPECT_EQ(count(l), 0);

    vsy_ListInsert(l, 1, ptr(1));
    vsy_ListInsert(l, 3, ptr(3));
    // below the slot count but above the highest index
    EXPECT_EQ(lookup(l, 5), nullptr);
    EXPECT_EQ(lookup(l, -1), nullptr);
    // Removing an empty slot, a slot above the highest index or a negative index changes nothing
    // and leaves count and highest index alone.
    vsy_ListRemove(l, 2);
    vsy_ListRemove(l, 9);
    vsy_ListRemove(l, -3);
    EXPECT_EQ(count(l), 2);
    EXPECT_EQ(maxIndex(l), 3);
    // The highest index moves down to the next occupied slot, skipping the empty slot 2, so it
    // goes from 3 to 1.
    vsy_ListRemove(l, 3);
    EXPECT_EQ(maxIndex(l), 1);
    // Append stores at the highest index plus one, here 1 + 1 = 2, whatever gaps lie below.
    vsy_ListAppend(l, ptr(2));
    EXPECT_EQ(lookup(l, 2), ptr(2));

    ReportCapture cap;
    vsy_ListInsert(l, -1, ptr(0));
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_ListInsert");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "index= -1");
    EXPECT_EQ(count(l), 2);
    vsy_ListEnd(l);
}

// Add takes the lowest empty slot and reports which one it chose, unlike append, which ignores
// gaps.
TEST(KitList, AddFillsTheFirstGap)
{
    vsy_List* l = vsy_ListBegin();
    vsy_ListInsert(l, 0, ptr(0));
    vsy_ListInsert(l, 2, ptr(2));
    int idx;
    vsy_ListAdd(l, ptr(1), &idx);
    EXPECT_EQ(idx, 1);
    vsy_ListAdd(l, ptr(3), &idx);
    EXPECT_EQ(idx, 3);
    for (int k = 4; k < 10; k++)
        vsy_ListAdd(l, ptr(k), &idx);
    // every slot in use: the slot count is used, which grows the list
    vsy_ListAdd(l, ptr(10), &idx);
    EXPECT_EQ(idx, 10);
    EXPECT_EQ(size(l), 20);
    // Needs room for as many indices as the list has entries, 11 here. They come back in ascending
    // order.
    int got[11];
    vsy_ListGetIndices(l, got);
    for (int k = 0; k <= 10; k++)
        EXPECT_EQ(got[k], k);
    vsy_ListEnd(l);
}

TEST(KitList, IterationAndForEach)
{
    vsy_List* l = vsy_ListBegin();
    // Inserted out of order on purpose: the walk below must follow the index, not the order of
    // insertion.
    vsy_ListInsert(l, 4, ptr(4));
    vsy_ListInsert(l, 1, ptr(1));
    vsy_ListInsert(l, 9, ptr(9));
    vsy_ListInitIter(l);
    int idx;
    void* p;
    const int order[] = {1, 4, 9};
    for (int k : order)
    {
        vsy_ListNextIter(l, &idx, &p);
        EXPECT_EQ(idx, k);
        EXPECT_EQ(p, ptr(k));
    }
    // One step past the last entry gives index 0 and a null pointer. The pointer marks the end,
    // since 0 is also a valid index.
    vsy_ListNextIter(l, &idx, &p);
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(p, nullptr);

    visited.clear();
    vsy_ListForEach(l, visit);
    EXPECT_EQ(visited, (std::vector<void*>{ptr(1), ptr(4), ptr(9)}));

    // Clearing drops the entries but keeps the ten slots, so refilling up to that size needs no
    // new memory.
    vsy_ListClear(l);
    EXPECT_EQ(maxIndex(l), -1);
    EXPECT_EQ(size(l), 10);
    visited.clear();
    vsy_ListForEach(l, visit);
    EXPECT_TRUE(visited.empty());
    vsy_ListEnd(l);
}

// Copies belong to the list's own storage. Removing an entry just empties its slot, so pointers
// taken earlier stay readable until the list is ended.
TEST(KitList, CopiesLiveUntilTerm)
{
    vsy_List* l = vsy_ListBegin();
    const char rec[] = "record-1";
    vsy_ListInsertCopy(l, 0, sizeof(rec), rec);
    vsy_ListInsertCopy(l, 5, sizeof(rec), rec);
    void* a = lookup(l, 0);
    void* b = lookup(l, 5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, (const void*)rec);
    vsy_ListRemove(l, 0);
    vsy_ListRemove(l, 5);
    EXPECT_STREQ((const char*)a, "record-1");
    EXPECT_STREQ((const char*)b, "record-1");

    // a refused copy stores nothing, even with earlier copies in the arena
    vsy_ListInsert(l, 2, ptr(2));
    ReportCapture cap;
    // Sizes 0 and -5 are refused by the copying step, index -1 by the insert. The pointer already
    // at index 2 must survive the first refusal.
    vsy_ListInsertCopy(l, 2, 0, rec);
    vsy_ListInsertCopy(l, 3, -5, rec);
    vsy_ListInsertCopy(l, -1, 4, rec);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_ConcatAdd");
    EXPECT_EQ(cap.reports()[0].text, "nbytes= 0");
    EXPECT_EQ(cap.reports()[1].text, "nbytes= -5");
    EXPECT_EQ(cap.reports()[2].name, "vsy_ListInsert");
    EXPECT_EQ(cap.reports()[2].text, "index= -1");
    EXPECT_EQ(lookup(l, 2), ptr(2));
    EXPECT_EQ(lookup(l, 3), nullptr);
    EXPECT_EQ(vsy_ListError(l), SYS_ERROR_VALUE);
    vsy_ListEnd(l);
}

TEST(KitList, CompactShrinksToTheHighestIndex)
{
    vsy_List* l = vsy_ListBegin();
    vsy_ListInsert(l, 30, ptr(30));
    vsy_ListInsert(l, 2, ptr(2));
    vsy_ListRemove(l, 30);
    // Index 30 had brought the list to 40 slots. With 2 as the highest index left, compaction cuts
    // it to exactly 3.
    vsy_ListCompact(l);
    EXPECT_EQ(size(l), 3);
    EXPECT_EQ(lookup(l, 2), ptr(2));
    // Index 3 does not fit in 3 slots. Growth restarts from the usual table and gives 10, not
    // twice the compacted size.
    vsy_ListAppend(l, ptr(3));
    EXPECT_EQ(size(l), 10);
    EXPECT_EQ(lookup(l, 3), ptr(3));

    // compacting an empty list asks for 0 bytes, which is refused
    vsy_ListClear(l);
    ReportCapture cap;
    vsy_ListCompact(l);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vut_reallocMem");
    EXPECT_EQ(size(l), 10);
    vsy_ListInsert(l, 9, ptr(9));
    EXPECT_EQ(lookup(l, 9), ptr(9));
    vsy_ListEnd(l);
}

TEST(KitList, FailedGrowthKeepsTheSlots)
{
    vsy_List* l = vsy_ListBegin();
    vsy_ListInsert(l, 4, ptr(4));
    vsy_Stack* s = vsy_StackBegin();
    for (int k = 0; k < 10; k++)
        vsy_StackPush(s, ptr(k));
    // Installed once both containers have their ten slots, so the next entry in either one is what
    // forces a resize.
    vut_setMemFunctions(nullptr, reallocHook, nullptr);
    failRealloc = true;
    ReportCapture cap;
    // The allocator announces a failed resize on standard output.
    ::testing::internal::CaptureStdout();
    vsy_ListInsert(l, 10, ptr(10));
    vsy_StackPush(s, ptr(10));
    // Growing from 10 to 20 slots of 8-byte pointers asks for 160 bytes, once for the list and
    // once for the stack.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Attempt to realloc 160 bytes\nAttempt to realloc 160 bytes\n");
    // Flag and hook are process-wide, so they are reset before the first ASSERT, which could leave
    // the test early and pass the failure on to later tests.
    failRealloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    // Three reports per failure, innermost first: positions 1 and 4 come from the expansion, 2 and
    // 5 from the public call.
    ASSERT_EQ(cap.reports().size(), 6u);
    EXPECT_EQ(cap.reports()[1].name, "vsy_List_Expand");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[1].text, "reqlen= 11");
    EXPECT_EQ(cap.reports()[2].name, "vsy_ListInsert");
    EXPECT_EQ(cap.reports()[2].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[2].text, "index= 10");
    EXPECT_EQ(cap.reports()[4].name, "vsy_Stack_Expand");
    EXPECT_EQ(cap.reports()[4].text, "reqlen= 11");
    EXPECT_EQ(cap.reports()[5].name, "vsy_StackPush");
    EXPECT_EQ(cap.reports()[5].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[5].text, "");
    EXPECT_EQ(size(l), 10);
    EXPECT_EQ(lookup(l, 4), ptr(4));
    int n;
    vsy_StackCount(s, &n);
    EXPECT_EQ(n, 10);
    void* top;
    vsy_StackTop(s, &top);
    EXPECT_EQ(top, ptr(9));
    vsy_StackEnd(s);
    vsy_ListEnd(l);
}

TEST(KitList, StackOrder)
{
    vsy_Stack* s = vsy_StackBegin();
    // Starts non-null so that the check below proves the call on an empty stack really writes
    // null.
    void* top = ptr(0);
    // Popping an empty stack must not move the top below -1, or the next push would land on the
    // wrong slot.
    vsy_StackPop(s);
    vsy_StackTop(s, &top);
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(s->top, -1);
    for (int k = 0; k < 11; k++)
        vsy_StackPush(s, ptr(k));
    visited.clear();
    // Visits from the bottom up, the reverse of the order in which the pops below return the
    // entries.
    vsy_StackForEach(s, visit);
    ASSERT_EQ(visited.size(), 11u);
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(visited[k], ptr(k));
    for (int k = 10; k >= 0; k--)
    {
        vsy_StackTop(s, &top);
        EXPECT_EQ(top, ptr(k));
        vsy_StackPop(s);
    }
    vsy_StackTop(s, &top);
    EXPECT_EQ(top, nullptr);

    vsy_StackPush(s, ptr(1));
    vsy_StackPush(s, ptr(2));
    // Two entries leave exactly two slots, so the next push has to grow the stack, back to 10.
    vsy_StackCompact(s);
    int n;
    vsy_StackSize(s, &n);
    EXPECT_EQ(n, 2);
    vsy_StackPush(s, ptr(3));
    vsy_StackSize(s, &n);
    EXPECT_EQ(n, 10);
    vsy_StackTop(s, &top);
    EXPECT_EQ(top, ptr(3));
    vsy_StackClear(s);
    vsy_StackCount(s, &n);
    EXPECT_EQ(n, 0);

    ReportCapture cap;
    vsy_ListInit(nullptr);
    vsy_StackInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "List");
    EXPECT_EQ(cap.reports()[1].name, "Stack");
    EXPECT_EQ(cap.reports()[1].text, "Creation Failure");
    vsy_StackEnd(s);
}

// Random inserts and removals checked against a map.
TEST(KitList, RandomOperationsMatchModel)
{
    // A fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 rng(3);
    vsy_List* l = vsy_ListBegin();
    std::map<int, void*> model;
    for (int step = 0; step < 5000; step++)
    {
        int i = (int)(rng() % 300);
        switch (rng() % 4)
        {
        case 0:
        case 1:
            vsy_ListInsert(l, i, ptr(i));
            model[i] = ptr(i);
            break;
        case 2:
            vsy_ListRemove(l, i);
            model.erase(i);
            break;
        default:
        {
            int idx;
            vsy_ListAdd(l, ptr(399), &idx);
            // Add must pick the lowest free index, which the model finds by counting up from 0.
            // With 0, 1 and 3 taken it expects 2.
            int expect = 0;
            while (model.count(expect))
                expect++;
            ASSERT_EQ(idx, expect);
            model[idx] = ptr(399);
        }
        }
        ASSERT_EQ(maxIndex(l), model.empty() ? -1 : model.rbegin()->first);
    }
    ASSERT_EQ(count(l), (int)model.size());
    // The range runs from negative indices to well past the highest entry, where lookup must give
    // null just as for a gap.
    for (int i = -2; i < 700; i++)
    {
        auto it = model.find(i);
        ASSERT_EQ(lookup(l, i), it == model.end() ? nullptr : it->second) << i;
    }
    vsy_ListEnd(l);
}
} // namespace kitlist_test

} // namespace test_list
