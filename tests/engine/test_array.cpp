/*
 * Pins down the exact behaviour of the growing arrays: allocation sizes, growth steps, buffer
 * ownership, item operations and the searches built on them. Make fills an array through Add and
 * Items copies its used part out, so most checks compare plain vectors. Item count and allocated
 * size are separate quantities, and many tests depend on which of the two a call changes. Buffers
 * may be owned or borrowed, and the sharing tests rely on memory checkers to notice a wrong or
 * missing free. CaptureTrace redirects the trace for the tests that read messages.
 */
#include "corvex_error_capture.h"
#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_array
{

namespace
{
// Copies the counted items only, not the allocated room behind them. For an empty array both
// pointers are equal, which gives an empty vector.
std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Adds one value at a time, so the allocation follows the growth steps: five values leave room for
// 8, not 5. Tests that check allocated sizes depend on this.
XJIntArray Make(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Runs f with the trace going to standard error only, and returns what it
// wrote there.
template <class F> std::string CaptureTrace(F f)
{
    // The trace file name is global, so it is put back after the call for the tests that follow.
    const XJString previous = XJTraceGetFileName();
    XJTraceSetFileName(XJString(""));
    ::testing::internal::CaptureStderr();
    f();
    const std::string text = ::testing::internal::GetCapturedStderr();
    XJTraceSetFileName(previous);
    return text;
}

TEST(ArrGrowth, AutomaticStepIsAnEighthClampedTo4And1024)
{
    struct Case
    {
        int allocated, step;
    };
    // Growth is the allocation divided by 8, rounded down: 100 gives 12 and 8191 gives 1023. For
    // 16 the eighth is 2, which is raised to 4, and for 100000 it is cut to 1024.
    const Case cases[] = {{0, 4}, {16, 4}, {40, 5}, {100, 12}, {8191, 1023}, {8192, 1024},
                          {100000, 1024}};
    for (const Case& c : cases)
    {
        XJIntArray a;
        if (c.allocated > 0)
        {
            ASSERT_TRUE(a.SetSize(c.allocated, -1, false));
        }
        EXPECT_EQ(a.GetGrowStep(), c.step) << c.allocated;
    }
    XJIntArray b;
    // An explicit step replaces the automatic one, which would be 12 for this size.
    b.SetSize(100, 7, false);
    EXPECT_EQ(b.GetGrowStep(), 7);
}

TEST(ArrGrowth, SetGrowOnEmptyArray)
{
    XJIntArray a;
    EXPECT_TRUE(a.SetGrow(0, 5));
    EXPECT_EQ(a.GetNumAllocated(), 4);
    EXPECT_EQ(a.GetNumItems(), 1);
    XJIntArray b;
    // Writing at index 10 makes the count 11 and allocates the index plus the step of 4, which is
    // 14.
    EXPECT_TRUE(b.SetGrow(10, 5));
    EXPECT_EQ(b.GetNumAllocated(), 14);
    EXPECT_EQ(b.GetNumItems(), 11);
    EXPECT_EQ(b[10], 5);
}

TEST(ArrGrowth, AddGrowsByTheStepOfTheCurrentAllocation)
{
    XJIntArray a;
    // Records the allocated size each time it changes, so the list shows the growth steps and not
    // the 200 adds.
    std::vector<int> allocations;
    for (int k = 0; k < 200; ++k)
    {
        ASSERT_TRUE(a.Add(k));
        if (allocations.empty() || allocations.back() != a.GetNumAllocated())
            allocations.push_back(a.GetNumAllocated());
    }
    // 4 to 32 in steps of 4; then an eighth: 32 + 4, 36 + 4, 40 + 5, ...
    const std::vector<int> expected = {4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 45, 50, 56,
                                       63, 70, 78, 87, 97, 109, 122, 137, 154, 173, 194, 218};
    EXPECT_EQ(allocations, expected);
    for (int k = 0; k < 200; ++k)
        ASSERT_EQ(a[k], k);

    XJIntArray b;
    // The first five adds fill the buffer exactly; the sixth has to grow it.
    b.SetSize(5, 3, false);
    for (int k = 0; k < 6; ++k)
        b.Add(k);
    EXPECT_EQ(b.GetNumAllocated(), 8); // 5, then 5 + 3
}

TEST(ArrGrowth, ResizeRules)
{
    XJIntArray a = Make({1, 2, 3, 4, 5});
    EXPECT_EQ(a.GetNumAllocated(), 8);
    // A size of -1 trims the allocation to the item count.
    EXPECT_TRUE(a.Resize(-1, -1, false));
    EXPECT_EQ(a.GetNumAllocated(), 5);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(a.Resize(3, -1, false));
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3}));
    // The last argument raises the count to the new size. The old items survive, but the added
    // ones are not given a defined value here, so only a[2] is checked.
    EXPECT_TRUE(a.Resize(6, 2, true));
    EXPECT_EQ(a.GetNumItems(), 6);
    EXPECT_EQ(a.GetGrowStep(), 2);
    EXPECT_EQ(a[2], 3);
    EXPECT_TRUE(a.Resize(0, -1, false));
    EXPECT_EQ(a.GetNumAllocated(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(ArrGrowth, SetSizeRules)
{
    XJIntArray a = Make({1, 2, 3});
    const int* buffer = a.GetData();
    // Asking for the size already allocated resets the count without touching memory, which is why
    // index 1 can still be read although the count is 0.
    ASSERT_TRUE(a.SetSize(a.GetNumAllocated(), -1, false));
    EXPECT_EQ(a.GetNumItems(), 0);
    EXPECT_EQ(a.GetData(), buffer); // same allocation, contents kept
    EXPECT_EQ(a[1], 2);
    EXPECT_TRUE(a.SetSize(10, 3, true));
    EXPECT_EQ(a.GetNumItems(), 10);
    // The false result does not mean that nothing happened: the buffer has been freed and both
    // sizes are 0.
    EXPECT_FALSE(a.SetSize(0, -1, true)); // frees
    EXPECT_EQ(a.GetNumAllocated(), 0);
    EXPECT_EQ(a.GetNumItems(), 0);
    EXPECT_TRUE(a.SetSize(0, -1, true)); // nothing allocated: same size
    EXPECT_FALSE(a.SetSize(-3, -1, true));
}

TEST(ArrGrowth, FailedGrowthKeepsContents)
{
    XJIntArray a = Make({7, 8, 9});
    // Clears the global failure flag, so that the check near the end sees only what this test
    // caused.
    XJClearAllocationFailed();
    // Index INT_MAX - 1 plus a step of 4 does not fit in an int, so the request must be refused
    // before any size is computed from it.
    EXPECT_FALSE(a.SetGrow(INT_MAX - 1, 1));
    EXPECT_FALSE(a.SetGrow(-1, 1));
    EXPECT_EQ(Items(a), (std::vector<int>{7, 8, 9}));

    // A count that cannot grow any further: the report names the operation.
    // The lent buffer claims a count at the limit without the memory behind
    // it; the growth check must refuse before touching any item.
    int lent[4] = {1, 2, 3, 4};
    XJIntArray huge;
    huge.AttachShared(lent, INT_MAX - 1);
    const XJIntArray more = Make({5});
    corvex_test::ErrorLogOn log;
    const std::string text = CaptureTrace([&] {
        // Three more items would pass INT_MAX, and even the single item in the next call is
        // refused. Both must fail before shifting or copying, since only four ints really exist.
        EXPECT_FALSE(huge.AddGrow(Make({1, 2, 3})));
        EXPECT_FALSE(huge.Insert(0, more));
    });
    EXPECT_NE(text.find("XJIntArray::AddGrow()"), std::string::npos) << text;
    EXPECT_NE(text.find("XJIntArray::Insert()"), std::string::npos) << text;
    EXPECT_NE(text.find("XJOArray"), std::string::npos) << text;
    // A refused growth also raises the allocation failure flag, so callers that ignore the result
    // can still find out.
    EXPECT_TRUE(XJCheckAllocationFailed(true));
    EXPECT_EQ(huge.GetData(), lent);
    EXPECT_EQ(lent[0], 1);
    // Leaves the array empty, so nothing later works with the false count.
    huge.Detach();
}

TEST(ArrShared, LentBufferIsNeverFreed)
{
    // The owner is a std::vector: freeing its storage with delete[] would be
    // caught by the address sanitizer.
    std::vector<int> owner = {1, 2, 3, 4};
    {
        XJIntArray a;
        a.AttachShared(owner.data(), 4);
        EXPECT_TRUE(a.IsBorrowed());
        a[1] = 20; // writes go to the lent buffer
        EXPECT_EQ(owner[1], 20);
        // The lent buffer is full with four items, so adding copies them to a new buffer. From
        // here on writes no longer reach the owner.
        EXPECT_TRUE(a.Add(5)); // grows into a buffer of its own
        EXPECT_FALSE(a.IsBorrowed());
        EXPECT_NE(a.GetData(), owner.data());
        EXPECT_EQ(Items(a), (std::vector<int>{1, 20, 3, 4, 5}));
    }
    {
        XJIntArray a;
        a.AttachShared(owner.data(), 4);
        // Any real change of size has to move to an own buffer, even when no item is kept.
        EXPECT_TRUE(a.SetSize(9, -1, false));
        EXPECT_FALSE(a.IsBorrowed());
    }
    {
        XJIntArray a;
        a.AttachShared(owner.data(), 4);
        // Free, Resize and Attach each have to let go of a borrowed buffer without deleting it.
        // The buffer is lent again before each of them.
        a.Free();
        EXPECT_EQ(a.GetData(), nullptr);
        a.AttachShared(owner.data(), 4);
        a.Resize(2, -1, false);
        a.AttachShared(owner.data(), 4);
        a.Attach(new int[3], 3); // the previous, lent, buffer is let go
    }
    {
        XJIntArray a;
        a.AttachShared(owner.data(), 4);
    } // destroyed while holding the lent buffer
    // Only the direct write of 20 shows up; adding, resizing and freeing left the lent values
    // alone.
    EXPECT_EQ(owner, (std::vector<int>{1, 20, 3, 4}));
}

TEST(ArrShared, AttachOwnsAndDetachHandsOver)
{
    // The buffer must come from new[], because the array releases what it owns with delete[].
    // After Detach that duty is back with the caller.
    int* buffer = new int[3]{4, 5, 6};
    XJIntArray a;
    a.Attach(buffer, 3);
    EXPECT_FALSE(a.IsBorrowed());
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 6}));
    int* back = a.Detach();
    EXPECT_EQ(back, buffer);
    EXPECT_EQ(a.GetNumItems(), 0);
    EXPECT_EQ(a.GetNumAllocated(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
    delete[] back;
    a.Attach(new int[2], 2); // freed by the array (the leak check would catch it)
    // The count is 0 but the pointer is real, so releasing the buffer must depend on the pointer
    // and not on the allocated size.
    a.Attach(new int[1], 0); // an empty attach still takes ownership
    EXPECT_EQ(a.GetNumAllocated(), 0);
}

TEST(ArrInt, CopyAndCompare)
{
    XJIntArray a = Make({1, 2, 3});
    a.SetSize(a.GetNumAllocated(), 6, true);
    // Leaves the allocation equal to the item count with an explicit step of 6, so the copy below
    // can be checked for both.
    a.Resize(3, 6, false);
    XJIntArray b;
    b = a;
    EXPECT_TRUE(b == a);
    EXPECT_EQ(b.GetGrowStep(), 6);
    EXPECT_EQ(b.GetNumAllocated(), a.GetNumAllocated());
    b.Resize(10, -1, false);
    EXPECT_TRUE(b == a); // allocation and step are not compared
    b[2] = 4;
    EXPECT_FALSE(b == a);
    XJIntArray c(a);
    EXPECT_TRUE(c == a);
    // Assigning an array to itself must not free the buffer before it has been read.
    c = c;
    EXPECT_EQ(Items(c), (std::vector<int>{1, 2, 3}));
    const XJIntArray empty;
    // Assigning an empty array releases the buffer instead of just setting the count to 0.
    c = empty;
    EXPECT_EQ(c.GetNumAllocated(), 0);
    EXPECT_EQ(c.GetData(), nullptr);
}

TEST(ArrInt, ValueConstructor)
{
    const XJIntArray a(4, 8);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 8}));
    EXPECT_EQ(a.GetNumAllocated(), 10);
    EXPECT_EQ(a.GetGrowStep(), 9);
    // INT_MAX marks an argument as not given, so the second one is skipped and 3 follows 1
    // directly. As the first argument it is stored like any other value, as the next case shows.
    const XJIntArray b(1, INT_MAX, 3);
    EXPECT_EQ(Items(b), (std::vector<int>{1, 3}));
    const XJIntArray c(INT_MAX);
    EXPECT_EQ(Items(c), (std::vector<int>{INT_MAX}));
}

TEST(ArrInt, InsertAndRemove)
{
    XJIntArray a;
    EXPECT_TRUE(a.Insert(0, 5)); // as Add
    EXPECT_EQ(a.GetNumAllocated(), 4);
    a.Add(6);
    a.Add(7);
    a.Add(8);
    EXPECT_TRUE(a.Insert(0, 4)); // full: grows by the step first
    EXPECT_EQ(a.GetNumAllocated(), 8);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_TRUE(a.Insert(2, Make({50, 51})));
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 50, 51, 6, 7, 8}));
    // The source moves while the gap is opened, so its seven old values must be read as they were
    // before. The result is the first item, the full old contents, then the old remainder.
    EXPECT_TRUE(a.Insert(1, a)); // itself
    EXPECT_EQ(Items(a), (std::vector<int>{4, 4, 5, 50, 51, 6, 7, 8, 5, 50, 51, 6, 7, 8}));
    // A position outside the array is refused and the items stay as they are.
    EXPECT_FALSE(a.Insert(99, 1));
    EXPECT_FALSE(a.Insert(-1, 1));
    a.Remove(1, 7);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 50, 51, 6, 7, 8}));
    // A count of -1 removes all from the given position to the end, here 7 and 8.
    a.Remove(5, -1);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 50, 51, 6}));
    a.Remove(3, 100); // cut at the end
    a.Remove(7, 1);   // outside: nothing
    a.Remove(-2, 1);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 50}));
    // The buffer may be reallocated while it is also the source, and the old contents must still
    // arrive twice.
    EXPECT_TRUE(a.AddGrow(a));
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 50, 4, 5, 50}));
}

TEST(ArrInt, AppendWithoutGrowth)
{
    XJIntArray a;
    // Makes room for five items with a count of 0, so the two appends fill it exactly and need no
    // growth.
    a.SetSize(5, -1, false);
    const int values[3] = {1, 2, 3};
    a.AppendNoGrow(values, 3);
    a.AppendNoGrow(Make({4, 5}));
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(a.GetNumAllocated(), 5);
    // Without room the append grows instead of writing past the end.
    a.AppendNoGrow(values, 3);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3}));
}

TEST(ArrInt, FillSetDataAndConsecutive)
{
    XJIntArray a;
    // Fill writes to the whole allocation even though the count is still 0. The second SetSize
    // only raises the count and makes the six values visible.
    a.SetSize(6, -1, false);
    a.Fill(7);
    a.SetSize(6, -1, true);
    EXPECT_EQ(Items(a), (std::vector<int>(6, 7))); // every allocated item
    a.FillRange(1, 2, 0);
    a.FillRange(4, -1, 1);
    EXPECT_EQ(Items(a), (std::vector<int>{7, 0, 0, 7, 1, 1}));
    a.SetZero();
    EXPECT_EQ(Items(a), (std::vector<int>(6, 0)));

    const int src[4] = {1, 2, 3, 4};
    XJIntArray b;
    // Places four values from index 2 on, so 2 + 4 = 6 items are needed, and exactly that many are
    // allocated without a growth step.
    EXPECT_TRUE(b.SetData(src, 4, 2));
    EXPECT_EQ(b.GetNumAllocated(), 6); // exactly the need
    EXPECT_EQ(b.GetNumItems(), 6);
    EXPECT_EQ(b[5], 4);
    // Overwrites the first two items; an existing higher count stays.
    EXPECT_TRUE(b.SetData(src, 2, 0)); // does not lower the count
    EXPECT_EQ(b.GetNumItems(), 6);
    EXPECT_FALSE(b.SetData(src, -1, 0));
    EXPECT_FALSE(b.SetData(src, 1, -1));

    XJIntArray c;
    // A count of -1 takes the rest of the source. It is read from index 2 and written from index
    // 1, so 7 and 6 land at 1 and 2 and the count becomes 3.
    EXPECT_TRUE(c.SetData(Make({9, 8, 7, 6}), -1, 1, 2));
    EXPECT_EQ(c.GetNumItems(), 3);
    EXPECT_EQ(c[1], 7);
    EXPECT_EQ(c[2], 6);
    EXPECT_FALSE(c.SetData(Make({9}), 2, 0, 0)); // more than the source holds

    XJIntArray d = Make({5, 5, 5, 5, 5});
    // Only the first three items are numbered; the two behind them keep their values. Asking for
    // nine, as below, grows the array.
    EXPECT_TRUE(d.SetConsecutive(3, 10));
    EXPECT_EQ(Items(d), (std::vector<int>{10, 11, 12, 5, 5}));
    EXPECT_TRUE(d.SetConsecutive(9, 0));
    EXPECT_EQ(d.GetNumItems(), 9);
    EXPECT_EQ(d[8], 8);
}

TEST(ArrInt, CopyRangeShiftReverseSwapAdd)
{
    const XJIntArray a = Make({1, 2, 3, 4, 5});
    XJIntArray part;
    a.CopyRangeTo(part, 1, 3);
    EXPECT_EQ(Items(part), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(part.GetNumAllocated(), 3);
    // The target is reused, and its three earlier items are replaced rather than extended.
    a.CopyRangeTo(part, 3, -1);
    EXPECT_EQ(Items(part), (std::vector<int>{4, 5}));

    XJIntArray b = a;
    // Drops the first item and puts the new one last, so the count does not change. That is also
    // why an empty array stays empty.
    b.ShiftAppend(6);
    EXPECT_EQ(Items(b), (std::vector<int>{2, 3, 4, 5, 6}));
    b.ReverseRange(1, -1);
    EXPECT_EQ(Items(b), (std::vector<int>{2, 6, 5, 4, 3}));
    b.Reverse();
    EXPECT_EQ(Items(b), (std::vector<int>{3, 4, 5, 6, 2}));
    b.Swap(0, 4);
    b.Swap(1, 1);
    // An index outside the array makes the swap do nothing.
    b.Swap(1, 40);
    EXPECT_EQ(Items(b), (std::vector<int>{2, 4, 5, 6, 3}));
    b.AddToAll(-2);
    EXPECT_EQ(Items(b), (std::vector<int>{0, 2, 3, 4, 1}));
    XJIntArray empty;
    empty.ShiftAppend(1); // nothing to shift
    EXPECT_EQ(empty.GetNumItems(), 0);
}

TEST(ArrInt, FindForwardAndBackward)
{
    const XJIntArray a = Make({5, 1, 5, 2, 5});
    struct Case
    {
        int value, start;
        bool forward;
        int expected;
    };
    // A start of -1 means the last item in either direction, so a forward search from there can
    // only find index 4. Other negative starts, and a start past the end, find nothing.
    const Case cases[] = {{5, 0, true, 0},   {5, 1, true, 2},   {5, 4, true, 4},
                          {5, 5, true, -1},  {5, -1, false, 4}, {5, 3, false, 2},
                          {2, -1, false, 3}, {1, 2, false, 1},  {9, 0, true, -1},
                          {5, -1, true, 4},  {5, -3, true, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(a.Find(c.value, c.start, c.forward), c.expected)
            << c.value << " " << c.start << " " << c.forward;
    EXPECT_EQ(XJIntArray().Find(1, 0, true), -1);
}

TEST(ArrInt, SortedSets)
{
    XJIntArray a;
    bool added = false;
    int pos = -1;
    EXPECT_TRUE(a.AddSorted(30, &added, &pos));
    EXPECT_TRUE(added);
    EXPECT_TRUE(a.AddSorted(10, &added, &pos));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(a.AddSorted(20, &added, &pos));
    EXPECT_EQ(pos, 1);
    pos = -1;
    // The value is already there: the call succeeds, reports that nothing was added and leaves pos
    // alone, so the -1 set before remains.
    EXPECT_TRUE(a.AddSorted(20, &added, &pos));
    EXPECT_FALSE(added);
    EXPECT_EQ(pos, -1);
    // InsertSorted keeps the order but allows duplicates, unlike AddSorted.
    EXPECT_TRUE(a.InsertSorted(20));
    EXPECT_TRUE(a.InsertSorted(5));
    EXPECT_EQ(Items(a), (std::vector<int>{5, 10, 20, 20, 30}));
    int ins = -1;
    // For a missing value the last argument receives the place that keeps the order: 25 belongs
    // before 30, at index 4.
    EXPECT_EQ(a.FindSorted(25, 0, -1, &ins), -1);
    EXPECT_EQ(ins, 4);
    EXPECT_EQ(a.FindSorted(10, 0, -1, &ins), 1);
    // The flag is true if at least one value was new. Here 1 and 40 are added and 10 is not.
    EXPECT_TRUE(a.AddSorted(Make({1, 10, 40}), &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 5, 10, 20, 20, 30, 40}));

    XJIntArray e;
    EXPECT_EQ(e.FindSorted(3, 0, -1, &ins), -1);
    EXPECT_EQ(ins, 0);
}

TEST(ArrInt, UniqueAdds)
{
    XJIntArray a = Make({3, 1});
    bool added = true;
    EXPECT_TRUE(a.AddUnique(3, &added));
    EXPECT_FALSE(added);
    // Duplicates inside the source count too: 1 is present already and the second 4 is dropped.
    // New values keep their order of first appearance.
    EXPECT_TRUE(a.AddUnique(Make({1, 4, 4, 2}), &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(Items(a), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_TRUE(a.AddUnique(XJIntArray(), &added));
    EXPECT_FALSE(added);

    XJIntArray b;
    b.SetSize(2, -1, false);
    // Returns the item's index whether it was added or found, so the flag is the only way to tell
    // the two cases apart.
    EXPECT_EQ(b.AddUniqueNoGrow(7, &added), 0);
    EXPECT_TRUE(added);
    EXPECT_EQ(b.AddUniqueNoGrow(7, &added), 0);
    EXPECT_FALSE(added);
    EXPECT_EQ(b.AddUniqueNoGrow(8), 1);
    EXPECT_EQ(b.AddUniqueNoGrow(9), 2); // no room left: grows
    EXPECT_EQ(Items(b), (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(b.AddUniqueNoGrow(Make({9, 10}), &added));
    EXPECT_TRUE(added);
}

TEST(ArrInt, RemovingValues)
{
    XJIntArray a = Make({1, 2, 1, 3, 1, 4});
    // Removes all occurrences, and the rest keep their order. The result says whether anything was
    // removed.
    EXPECT_TRUE(a.RemoveValue(1));
    EXPECT_EQ(Items(a), (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(a.RemoveValue(9));
    EXPECT_TRUE(a.RemoveValues(Make({4, 7})));
    EXPECT_EQ(Items(a), (std::vector<int>{2, 3}));
    EXPECT_FALSE(a.RemoveValues(XJIntArray()));

    XJIntArray b = Make({5, 6, 7, 8, 5});
    // Values to keep may be missing from the array, like 100. Duplicates of a kept value stay, so
    // both fives survive.
    EXPECT_TRUE(b.RemoveValuesNotIn(Make({8, 5, 100})));
    EXPECT_EQ(Items(b), (std::vector<int>{5, 8, 5}));
    // Nothing to keep means everything goes, including the buffer.
    EXPECT_TRUE(b.RemoveValuesNotIn(XJIntArray()));
    EXPECT_EQ(b.GetNumAllocated(), 0);

    XJIntArray c = Make({3, 1, 3, 2});
    // The original order is lost: the result is sorted, because duplicates are found through a
    // sorted copy that then replaces the contents.
    EXPECT_TRUE(c.RemoveDuplicates(false));
    EXPECT_EQ(Items(c), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c.GetNumAllocated(), 4); // the temporary's allocation
    EXPECT_FALSE(XJIntArray().RemoveDuplicates(false));
}

TEST(ArrInt, SortedUniqueCopy)
{
    const XJIntArray a = Make({4, 1, 4, 9, 1, 0});
    XJIntArray u = Make({77});
    a.GetSortedUnique(u);
    EXPECT_EQ(Items(u), (std::vector<int>{0, 1, 4, 9}));
    EXPECT_EQ(u.GetNumAllocated(), 4);
    XJIntArray self = a;
    // Source and target are the same array here, so the target must not be cleared before the
    // values have been read.
    self.GetSortedUnique(self);
    EXPECT_EQ(Items(self), (std::vector<int>{0, 1, 4, 9}));
}

TEST(ArrInt, Statistics)
{
    const XJIntArray a = Make({4, -2, 9, 1});
    int lo = 0, hi = 0;
    EXPECT_TRUE(a.GetMinMax(&lo, &hi, 0, -1));
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 9);
    // Either result pointer may be null. The count of 100 is cut at the end, so only 9 and 1 are
    // looked at.
    EXPECT_TRUE(a.GetMinMax(&lo, nullptr, 2, 100));
    EXPECT_EQ(lo, 1);
    // A start past the last item leaves nothing to compare, which is reported as false.
    EXPECT_FALSE(a.GetMinMax(&lo, &hi, 4, 1));
    EXPECT_FALSE(XJIntArray().GetMinMax(&lo, &hi, 0, -1));
    EXPECT_EQ(a.Sum(0, -1), 12);
    EXPECT_EQ(a.Sum(1, 2), 7);
    EXPECT_FLOAT_EQ(a.Average(0, -1), 3.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(a.Average(0, 0), 0.0f);
    EXPECT_EQ(XJIntArray().Sum(0, -1), 0);
}

TEST(ArrInt, SortAndSortedIndices)
{
    XJIntArray a = Make({3, 1, 2});
    // Entry k is the position of the k-th smallest value: the smallest, 1, sits at position 1. The
    // array itself keeps its order, and the caller must release the result with delete[].
    int* index = a.GetSortedIndices(true);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(std::vector<int>(index, index + 3), (std::vector<int>{1, 2, 0}));
    delete[] index;
    EXPECT_FALSE(a.IsSorted());
    a.Sort(true);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3}));
    index = a.GetSortedIndices(true);
    EXPECT_EQ(std::vector<int>(index, index + 3), (std::vector<int>{0, 1, 2}));
    delete[] index;
    EXPECT_EQ(XJIntArray().GetSortedIndices(false), nullptr);
}

TEST(ArrInt, CompactIndices)
{
    XJIntArray a = Make({5, 2, 5, 9});
    XJIntArray map;
    int highest = -5;
    // Replaces each value by its rank among the distinct ones: 2 becomes 0, 5 becomes 1 and 9
    // becomes 2. The map is indexed by the old value, so it needs 9 + 1 entries, with -1 for
    // values that do not occur.
    ASSERT_TRUE(a.CompactIndices(-1, map, &highest));
    EXPECT_EQ(Items(a), (std::vector<int>{1, 0, 1, 2}));
    EXPECT_EQ(highest, 2);
    EXPECT_EQ(map.GetNumItems(), 10);
    EXPECT_EQ(Items(map), (std::vector<int>{-1, -1, 0, -1, -1, 1, -1, -1, -1, 2}));

    // Items beyond the given bound have no map entry and stay as they are.
    XJIntArray b = Make({3, 12, 1, -4});
    // A bound of 5 gives a map for 0 to 5. Of the four items only 1 and 3 fall into it and become
    // 0 and 1; the negative one is left alone as well.
    ASSERT_TRUE(b.CompactIndices(5, map, &highest));
    EXPECT_EQ(Items(b), (std::vector<int>{1, 12, 0, -4}));
    EXPECT_EQ(map.GetNumItems(), 6);
    EXPECT_EQ(highest, 1);

    EXPECT_FALSE(XJIntArray().CompactIndices(-1, map, &highest));
}

TEST(ArrInt, NextFreeValue)
{
    const XJIntArray sorted = Make({1, 2, 3, 7});
    const XJIntArray shuffled = Make({7, 3, 1, 2, 3});
    struct Case
    {
        int v, expected;
    };
    // The answer is the start itself if it is free, otherwise the first gap after it: from 2 the
    // values 2 and 3 are taken, so 4 is next.
    const Case cases[] = {{2, 4}, {5, 5}, {7, 8}, {1, 4}, {0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(sorted.GetNextFreeValue(c.v, true), c.expected) << c.v;
        EXPECT_EQ(shuffled.GetNextFreeValue(c.v, false), c.expected) << c.v;
    }
    EXPECT_EQ(XJIntArray().GetNextFreeValue(3, false), 3);
    // There is nothing above INT_MAX, so the search stops there, although the value is taken,
    // instead of overflowing.
    EXPECT_EQ(Make({INT_MAX - 1, INT_MAX}).GetNextFreeValue(INT_MAX - 1, true), INT_MAX);
}

TEST(ArrInt, DumpWritesItemsWithSeparator)
{
    const XJIntArray a = Make({3, -1, 20});
    // The separator stands between items only, and the line ends with a newline.
    EXPECT_EQ(CaptureTrace([&] { a.Dump(XJString(", ")); }), "3, -1, 20\n");
    EXPECT_EQ(CaptureTrace([&] { XJIntArray().Dump(XJString(",")); }), "<empty>\n");
}

TEST(ArrIndex, FindIndexThroughTheSortedIndex)
{
    XJIntIndexArray a;
    a.Add(30);
    a.Add(10);
    a.Add(20);
    // Calls through this reference pick the const search, which can use an existing index but
    // cannot build one. It therefore answers -1 for a value that is present until the other search
    // has run.
    const XJIntIndexArray& constA = a;
    EXPECT_EQ(constA.FindIndex(20), -1); // not built yet
    EXPECT_EQ(a.FindIndex(20), 2);
    EXPECT_EQ(a.FindIndex(15), -1);
    EXPECT_TRUE(a.HasIndex());
    EXPECT_EQ(constA.FindIndex(30), 0);

    XJIntIndexArray copy(a);
    EXPECT_TRUE(copy.HasIndex());
    EXPECT_EQ(static_cast<const XJIntIndexArray&>(copy).FindIndex(10), 1);
    // The copy uses the automatic step, an eighth of the allocation but at least 4.
    EXPECT_EQ(copy.GetGrowStep(), a.GetNumAllocated() / 8 < 4 ? 4 : a.GetNumAllocated() / 8);

    a.Add(5); // count changed: the next search rebuilds
    EXPECT_EQ(a.FindIndex(5), 3);
    // Resizing discards the index even though the values are unchanged; the next search builds it
    // again.
    a.Resize(-1, -1, false);
    EXPECT_FALSE(a.HasIndex());
    EXPECT_EQ(a.FindIndex(10), 1);
    a.Free();
    EXPECT_FALSE(a.HasIndex());
    EXPECT_EQ(a.FindIndex(10), -1);
}

TEST(ArrLookup, OverAnArrayAndOverABorrowedBuffer)
{
    const XJIntArray a = Make({40, 10, 30, 20});
    // The results are positions in the original, unsorted array.
    XJIntArrayLookup lookup(a);
    EXPECT_EQ(lookup.FindIndex(30), 2);
    EXPECT_EQ(lookup.FindIndex(35), -1);

    // A stack buffer: deleting it would be caught by the address sanitizer.
    int raw[5] = {9, 7, 5, 3, 1};
    {
        XJIntArrayLookup overRaw(raw, 5);
        EXPECT_TRUE(overRaw.Build());
        EXPECT_EQ(overRaw.FindIndex(3), 3);
        EXPECT_EQ(overRaw.FindIndex(9), 0);
    }
    // The values descend, so a lookup that sorted the lent buffer in place would have left 1 in
    // front.
    EXPECT_EQ(raw[0], 9);

    const XJIntArray empty;
    XJIntArrayLookup none(empty);
    // There is nothing to index, and the search after the failed build still answers -1 rather
    // than reading a missing index.
    EXPECT_FALSE(none.Build());
    EXPECT_EQ(none.FindIndex(1), -1);
}

TEST(ArrUbyte, MasksOverRanges)
{
    XJUbyteArray a;
    for (int k = 0; k < 4; ++k)
        a.Add(1);
    // Sets the bits of 4 from index 2 to the end, so 1 becomes 5 in the last two items.
    a.OrRange(4, 2, -1);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 1);
    EXPECT_EQ(a[2], 5);
    EXPECT_EQ(a[3], 5);
    EXPECT_EQ(a.GetOrOfRange(0, -1), 5);
    // The last argument is a count, not an end index: only items 0 and 1 are combined, otherwise
    // the result would be 5.
    EXPECT_EQ(a.GetOrOfRange(0, 2), 1);
    // Clears bit 1 in items 1 and 2, turning 1 into 0 and 5 into 4, while item 3 keeps its 5.
    a.AndNotRange(1, 1, 2);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[2], 4);
    EXPECT_EQ(a[3], 5);
    XJUbyteArray empty;
    empty.OrRange(1, 0, -1);
    EXPECT_EQ(empty.GetOrOfRange(0, -1), 0);
}

TEST(ArrUbyte, SetDataGrowsExactly)
{
    XJUbyteArray a;
    const char text[] = "bytes";
    // Five bytes from index 3 need 8 items in all. The length is given explicitly, so the
    // terminating null of the text is not copied.
    EXPECT_TRUE(a.SetData(text, 5, 3));
    EXPECT_EQ(a.GetNumAllocated(), 8);
    EXPECT_EQ(a.GetNumItems(), 8);
    EXPECT_EQ(a[3], 'b');
    EXPECT_EQ(a[7], 's');
    XJUbyteArray b(a);
    EXPECT_TRUE(b == a);
    b.Fill(0);
    EXPECT_FALSE(b == a);
    // The array is full with eight items, so the insert has to grow it before shifting.
    EXPECT_TRUE(b.Insert(0, uint8_t(9)));
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(b.GetNumItems(), 9);
}
} // namespace

TEST(IntArray, FirstFreeValueSkipsTheTakenRun)
{
    struct Case
    {
        std::vector<int> values;
        int start;
        bool sorted;
        int expected;
    };
    // An empty array answers the start itself, even a negative one. With {0, 1, 2, 5}, a start of
    // 1 runs over 1 and 2 and stops at the gap 3, while a start of 5 gives 6.
    const Case cases[] = {
        {{}, 0, true, 0},
        {{}, -4, true, -4},
        {{0, 1, 2, 5}, 0, true, 3},
        {{0, 1, 2, 5}, 3, true, 3},
        {{0, 1, 2, 5}, 5, true, 6},
        {{0, 1, 2, 5}, 1, true, 3},
        // Duplicates count once; negative values never hinder a start of 0.
        {{-3, -1, 0, 0, 1, 1, 1, 2}, 0, true, 3},
        {{-3, -1, 0, 0, 1, 1, 1, 2}, -3, true, -2},
        {{7, 8}, 0, true, 0},
        // The same values unsorted, with the flag saying so.
        {{5, 2, 0, 1}, 0, false, 3},
        {{2, 1, 1, 0, 0, -1, -3}, -3, false, -2},
        // Nothing free up to the largest int.
        {{INT_MAX - 1, INT_MAX}, INT_MAX - 1, true, INT_MAX},
    };
    for (const Case& c : cases)
    {
        XJIntArray a;
        for (int v : c.values)
            ASSERT_TRUE(a.Add(v));
        EXPECT_EQ(a.GetFirstFreeValue(c.start, c.sorted), c.expected)
            << "start " << c.start << " over " << c.values.size() << " values";
        // The array itself stays as it was.
        EXPECT_EQ(Items(a), c.values);
    }
}

} // namespace test_array
