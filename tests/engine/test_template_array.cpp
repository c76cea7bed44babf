/*
 * Tests the array templates for values and for pointers: how storage grows, shrinks and is
 * cleared, which arrays delete, retain or merely borrow their elements, and how items are found by
 * ID and by name. The helper classes count their destructor calls in counters shared by the whole
 * file, so a test can tell an element that was deleted from one that was just dropped. Tests that
 * compare these counters call ResetCounters() first, and several close an inner scope before the
 * last check, because the array's own destructor releases what is still in it.
 */
#include "corvex_error_capture.h"
#include "XJOTemplateArray.h"

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_template_array
{

namespace
{
// A DerivedItem counts twice, here and in g_derivedDeleted, since its base destructor runs as
// well.
int g_itemsDeleted = 0;
int g_derivedDeleted = 0;
int g_sharedDeleted = 0;

class Owner;

class Item
{
  public:
    Item(int id, const char* name) : m_id(id), m_name(name), m_pOwner(nullptr) {}
    // Must stay virtual: the arrays hold Item pointers, and deleting a DerivedItem through one
    // would otherwise be undefined behaviour.
    virtual ~Item() { ++g_itemsDeleted; }

    int GetID() const { return m_id; }
    const XJString& GetName() const { return m_name; }
    void SetParent(Owner* owner) { m_pOwner = owner; }
    Owner* GetOwner() const { return m_pOwner; }

  private:
    int m_id;
    XJString m_name;
    Owner* m_pOwner;
};

// Deleted through an Item pointer: the array must reach this destructor.
class DerivedItem : public Item
{
  public:
    DerivedItem(int id) : Item(id, "derived"), m_payload(new int[16]) {}
    ~DerivedItem() override
    {
        delete[] m_payload;
        ++g_derivedDeleted;
    }

  private:
    int* m_payload;
};

// Reference-counted element. A new one starts with a count of 0, so whoever keeps it calls
// Retain() first, and the Release() that brings the count back to 0 deletes it.
class Shared : public XJRefCountClass
{
  public:
    explicit Shared(int id) : XJRefCountClass("Shared"), m_id(id) {}
    ~Shared() override { ++g_sharedDeleted; }
    int GetID() const { return m_id; }

  private:
    int m_id;
};

typedef XJTemplateINPArray_NRP<Item*> OwnedArray;
typedef XJTemplateIPArray_NDP<Item*> BorrowedArray;
typedef XJTemplateIPArray_NP<Shared*, XJARC> SharedArray;
// Owning like OwnedArray; the tests use this one for lookups by ID and OwnedArray for lookups by
// name.
typedef XJTemplateIPArray_NRP<Item*> OwnedIdArray;

class Owner
{
  public:
    // Set before any item can be added, as Add() writes the array's current parent into the item.
    Owner() { m_items.SetParent(this); }
    XJAIP<Item*, XJANRC<Item*>, Owner, XJAP<Item*, Owner>> m_items;
};

void ResetCounters()
{
    g_itemsDeleted = 0;
    g_derivedDeleted = 0;
    g_sharedDeleted = 0;
}

// Forces the next growth to fail: an explicit step that no int count can
// take.
template <class A> void MakeNextGrowthFail(A& array)
{
    // The count stays as it is, so this call needs no new memory and just sets the step. With one
    // item held, the next Add() would need 1 + INT_MAX slots, which overflows an int and has to be
    // refused.
    array.SetSize(array.GetNumItems(), INT_MAX);
}

// ---------------------------------------------------------------------------
// Storage

TEST(TArr, AutomaticGrowthFromOneElement)
{
    BorrowedArray array;
    Item item(0, "x");
    std::vector<int> allocated;
    for (int i = 0; i < 42; ++i)
    {
        ASSERT_EQ(array.Add(&item), i);
        allocated.push_back(array.GetNumAllocated());
    }
    // allocated[i] is the capacity after i + 1 adds. The first add takes exactly one slot; each
    // later growth adds the larger of 4 and an eighth of the count, so the capacities run 1, 5, 9,
    // 13, 17 and so on. At 37 items, 37 / 8 = 4 still gives 41.
    EXPECT_EQ(allocated[0], 1);
    EXPECT_EQ(allocated[1], 5);
    EXPECT_EQ(allocated[4], 5);
    EXPECT_EQ(allocated[5], 9);
    EXPECT_EQ(allocated[9], 13);
    EXPECT_EQ(allocated[13], 17);
    // Growing from a count of 41: 41 / 8 = 5 elements.
    EXPECT_EQ(allocated[40], 41);
    EXPECT_EQ(allocated[41], 46);
    EXPECT_EQ(array.GetNumItems(), 42);
}

TEST(TArr, ExplicitGrowByAndExactFirstAllocation)
{
    XJOArray<int, int> array;
    ASSERT_TRUE(array.SetSize(3, 10));
    EXPECT_EQ(array.GetNumAllocated(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(array[i], 0);
    // Slot 3 is one past the buffer. The first allocation was exact, and only now does the step
    // count: 3 + 10 = 13.
    ASSERT_TRUE(array.SetAt(3, 7));
    EXPECT_EQ(array.GetNumAllocated(), 13);
    EXPECT_EQ(array.GetNumItems(), 4);
    // Asking for more than one step gives exactly what was asked for.
    ASSERT_TRUE(array.SetSize(40));
    EXPECT_EQ(array.GetNumAllocated(), 40);
    EXPECT_EQ(array[3], 7);
    EXPECT_EQ(array[39], 0);
}

// SetAt() past the end enlarges the array to index + 1 and must null the skipped slots, or later
// lookups would follow stray pointers. A negative index is refused.
TEST(TArr, SetAtBeyondTheEndFillsWithNull)
{
    BorrowedArray array;
    Item item(1, "a");
    ASSERT_TRUE(array.SetAt(5, &item));
    EXPECT_EQ(array.GetNumItems(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array[i], nullptr);
    EXPECT_EQ(array[5], &item);
    EXPECT_FALSE(array.SetAt(-1, &item));
}

// Shrinking keeps the buffer, so slots 2 to 4 may still hold 102 to 104 when the count rises to 5
// again; they must read as 0. A size of 0 frees the memory.
TEST(TArr, ShrinkAndRegrowClearsTheReusedSlots)
{
    XJOArray<int, int> array;
    for (int i = 0; i < 8; ++i)
        array.SetAt(i, i + 100);
    const int allocated = array.GetNumAllocated();
    ASSERT_TRUE(array.SetSize(2));
    EXPECT_EQ(array.GetNumAllocated(), allocated);
    ASSERT_TRUE(array.SetSize(5));
    EXPECT_EQ(array[1], 101);
    EXPECT_EQ(array[2], 0);
    EXPECT_EQ(array[4], 0);
    ASSERT_TRUE(array.SetSize(0));
    EXPECT_EQ(array.GetNumAllocated(), 0);
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(TArr, InsertAtMovesTheRest)
{
    XJOArray<int, int> array;
    for (int v : {1, 2, 3})
        array.SetAt(array.GetNumItems(), v);
    // 1 2 3 becomes 1 9 2 3, then 8 1 9 2 3.
    ASSERT_TRUE(array.InsertAt(1, 9));
    ASSERT_TRUE(array.InsertAt(0, 8));
    ASSERT_EQ(array.GetNumItems(), 5);
    const int want[] = {8, 1, 9, 2, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array[i], want[i]);
    // Beyond the end: the gap is cleared.
    ASSERT_TRUE(array.InsertAt(7, 4));
    EXPECT_EQ(array.GetNumItems(), 8);
    EXPECT_EQ(array[5], 0);
    EXPECT_EQ(array[6], 0);
    EXPECT_EQ(array[7], 4);
}

// Elements that own memory: constructed, moved and destroyed properly (the
// leak checker watches).
TEST(TArr, ValueElementsWithConstructors)
{
    XJOArray<XJString> array;
    ASSERT_TRUE(array.SetSize(2));
    EXPECT_TRUE(array[0].IsNull());
    array[0] = "zero";
    array[1] = "one";
    for (int i = 2; i < 20; ++i)
        ASSERT_TRUE(array.SetAt(i, XJString::FromInt(i)));
    // The element passed in lives in the buffer that the insert reallocates.
    while (array.GetNumItems() < array.GetNumAllocated())
        array.SetAt(array.GetNumItems(), XJString("pad"));
    // The buffer is full here, so the insert has to save the value of array[19] before it shifts
    // the elements or frees the old buffer; otherwise the new first element would be read from
    // dead memory.
    ASSERT_TRUE(array.InsertAt(0, array[19]));
    EXPECT_STREQ(~array[0], "19");
    EXPECT_STREQ(~array[1], "zero");
    EXPECT_STREQ(~array[20], "19");
    ASSERT_TRUE(array.SetSize(3));
    EXPECT_STREQ(~array[2], "one");
    ASSERT_TRUE(array.SetSize(4));
    // Slot 3 held "2" before the shrink. It was destroyed then, so the regrown one is a fresh null
    // string.
    EXPECT_TRUE(array[3].IsNull());
}

// ---------------------------------------------------------------------------
// Reference policies

TEST(TArr, OwningPolicyDeletesThroughVirtualDestructor)
{
    ResetCounters();
    {
        OwnedArray array;
        array.Add(new Item(1, "a"));
        array.Add(new DerivedItem(2));
        array.Add(nullptr);
        array.Add(new Item(3, "c"));
        // Deletes item 1 at once. The end of the scope then deletes the DerivedItem and item 3 and
        // passes over the null, which makes 3 in all.
        array.RemoveAt(0, 1, true);
        EXPECT_EQ(g_itemsDeleted, 1);
        EXPECT_EQ(array.GetNumItems(), 3);
        EXPECT_EQ(array[0]->GetID(), 2);
    }
    EXPECT_EQ(g_itemsDeleted, 3);
    EXPECT_EQ(g_derivedDeleted, 1);
}

TEST(TArr, BorrowingPolicyLeavesItemsAlive)
{
    ResetCounters();
    Item a(1, "a");
    Item b(2, "b");
    {
        BorrowedArray array;
        array.Add(&a);
        array.Add(&b);
        EXPECT_TRUE(array.RemoveByID(1));
        array.RemoveFrom(0);
        array.Add(&a);
    }
    // Checked while a and b are still in scope. Both live on the stack, so a delete from
    // RemoveByID(), RemoveFrom() or the destructor would be an error in itself.
    EXPECT_EQ(g_itemsDeleted, 0);
    EXPECT_EQ(a.GetID(), 1);
}

TEST(TArr, SharedPolicyRetainsAndReleases)
{
    ResetCounters();
    Shared* kept = new Shared(1);
    Shared* dropped = new Shared(2);
    XJRefCountClass::Retain(kept);
    {
        SharedArray array;
        EXPECT_EQ(array.Add(kept), 0);
        EXPECT_EQ(array.Add(dropped), 1);
        EXPECT_EQ(XJRefCountClass::GetRefCount(kept), 2);
        EXPECT_EQ(XJRefCountClass::GetRefCount(dropped), 1);
        // Removed without release: the array gives up its reference silently.
        array.RemoveAt(1, 1, false);
        // The array's reference isn't given back, so the count stays 1 and the test now has to
        // account for it.
        EXPECT_EQ(g_sharedDeleted, 0);
        EXPECT_EQ(XJRefCountClass::GetRefCount(dropped), 1);
        array.Add(dropped);
        // Add() raised dropped to 2. This returns the reference left over from the silent removal,
        // and the array's destructor then brings the count to 0.
        XJRefCountClass::Release(dropped);
        EXPECT_EQ(XJRefCountClass::GetRefCount(dropped), 1);
    }
    // The array's release was the last one for dropped, not for kept.
    EXPECT_EQ(g_sharedDeleted, 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(kept), 1);
    XJRefCountClass::Release(kept);
    EXPECT_EQ(g_sharedDeleted, 2);
}

TEST(TArr, FailedGrowthLeavesTheCallersReferenceAlone)
{
    ResetCounters();
    // A flag left set by an earlier test would let the check below pass without a failure here.
    XJClearAllocationFailed();
    Shared* first = new Shared(1);
    Shared* fresh = new Shared(2); // held by the caller with a count of 0
    {
        SharedArray array;
        ASSERT_EQ(array.Add(first), 0);
        MakeNextGrowthFail(array);
        corvex_test::ErrorLogOn log;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(array.Add(fresh), -1);
        const std::string trace = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(trace.find("XJOArray::SetSize()"), std::string::npos) << trace;
        // The unit's name without its extension, as every other report gives it.
        EXPECT_NE(trace.find("\n  File:       XJOTemplateArray\n"), std::string::npos) << trace;
        EXPECT_TRUE(XJCheckAllocationFailed(true));
        EXPECT_EQ(array.GetNumItems(), 1);
        EXPECT_EQ(g_sharedDeleted, 0);
        // If the failed Add() retained and then released the element, the count would go 0, 1, 0
        // and the caller's object would be deleted behind its back.
        EXPECT_EQ(XJRefCountClass::GetRefCount(fresh), 0);
        EXPECT_EQ(fresh->GetID(), 2);
    }
    EXPECT_EQ(g_sharedDeleted, 1);
    delete fresh;
}

TEST(TArr, FailedGrowthOfOwningArrayDoesNotDeleteTheItem)
{
    ResetCounters();
    Item* item = new Item(5, "e");
    {
        OwnedArray array;
        array.Add(new Item(1, "a"));
        MakeNextGrowthFail(array);
        ::testing::internal::CaptureStderr();
        // A return of -1 means ownership was not taken, so the caller still has to delete the
        // item.
        EXPECT_EQ(array.Add(item), -1);
        ::testing::internal::GetCapturedStderr();
        XJClearAllocationFailed();
        EXPECT_EQ(g_itemsDeleted, 0);
    }
    EXPECT_EQ(g_itemsDeleted, 1);
    delete item;
}

TEST(TArr, SetSizeDropsWithoutReleasingRemoveFromReleases)
{
    ResetCounters();
    Item* a = new Item(0, "a");
    Item* b = new Item(1, "b");
    Item* c = new Item(2, "c");
    {
        OwnedArray array;
        array.Add(a);
        array.Add(b);
        array.Add(c);
        const int allocated = array.GetNumAllocated();
        // Drops c without deleting it, so the test itself has to delete c at the end. The buffer
        // keeps its size.
        array.SetSize(2);
        EXPECT_EQ(g_itemsDeleted, 0);
        EXPECT_EQ(array.GetNumAllocated(), allocated);
        EXPECT_TRUE(array.RemoveFrom(1));
        EXPECT_EQ(g_itemsDeleted, 1);
        EXPECT_EQ(array.GetNumItems(), 1);
        // A start beyond the count neither releases nor grows.
        EXPECT_TRUE(array.RemoveFrom(7));
        EXPECT_EQ(array.GetNumItems(), 1);
        EXPECT_TRUE(array.RemoveFrom(0));
        EXPECT_EQ(array.GetNumAllocated(), 0);
        EXPECT_EQ(g_itemsDeleted, 2);
    }
    delete c;
}

TEST(TArr, RemoveAtRangeAndOutOfRange)
{
    ResetCounters();
    OwnedIdArray array;
    for (int i = 0; i < 5; ++i)
        array.Add(new Item(i, "x"));
    array.RemoveAt(1, 2, true);
    ASSERT_EQ(array.GetNumItems(), 3);
    EXPECT_EQ(array[0]->GetID(), 0);
    EXPECT_EQ(array[1]->GetID(), 3);
    EXPECT_EQ(array[2]->GetID(), 4);
    EXPECT_EQ(g_itemsDeleted, 2);
    // Past the end: clipped to the items there are.
    array.RemoveAt(2, 10, true);
    // 10 items are asked for from index 2, but only ID 4 is there, so the deletions rise from 2 to
    // 3.
    EXPECT_EQ(array.GetNumItems(), 2);
    EXPECT_EQ(g_itemsDeleted, 3);
    array.RemoveAt(5, 1, true);
    array.RemoveAt(-1, 1, true);
    EXPECT_EQ(array.GetNumItems(), 2);
}

// ---------------------------------------------------------------------------
// Parent policy

TEST(TArr, ParentIsWrittenIntoAddedItems)
{
    ResetCounters();
    Owner owner;
    Item* item = new Item(1, "a");
    owner.m_items.Add(item);
    EXPECT_EQ(item->GetOwner(), &owner);
    EXPECT_EQ(owner.m_items.GetParent(), &owner);

    // This array was never given a parent. Add() still writes its null parent and so wipes the
    // owner that loose had.
    XJAIP<Item*, XJAND<Item*>, Owner, XJAP<Item*, Owner>> early;
    Item loose(2, "b");
    loose.SetParent(&owner);
    early.Add(&loose);
    EXPECT_EQ(loose.GetOwner(), nullptr);
    early.Add(nullptr);
}

// ---------------------------------------------------------------------------
// Lookups

TEST(TArr, FindByIdWithAndWithoutSubset)
{
    OwnedIdArray array;
    for (int id : {4, 7, 4, 9, 7})
        array.Add(new Item(id, "x"));
    array.SetAt(array.GetNumItems(), nullptr);
    EXPECT_EQ(array.FindIndexByID(7), 1);
    EXPECT_EQ(array.FindIndexByID(5), -1);
    EXPECT_EQ(array.FindByID(9)->GetID(), 9);
    EXPECT_EQ(array.FindByID(5), nullptr);

    // One element with the value 3, not a size of 3. A subset lists the indices to search.
    XJIntArray subset(3);
    EXPECT_EQ(array.FindIndexByID(9, &subset), 3);
    XJIntArray tail(4, 2);
    // The subset holds 4 and 2. ID 7 is also at index 1, but 1 isn't listed, so 4 is the answer.
    EXPECT_EQ(array.FindIndexByID(7, &tail), 4);
    EXPECT_EQ(array.FindIndexByID(4, &tail), 2);
    // Indices that are not in the array (or point at null) are passed over.
    XJIntArray bad(-3, 5, 99, 0);
    EXPECT_EQ(array.FindIndexByID(4, &bad), 0);
}

TEST(TArr, RemoveByIdRemovesTheFirstOnly)
{
    ResetCounters();
    OwnedIdArray array;
    for (int id : {3, 1, 3})
        array.Add(new Item(id, "x"));
    EXPECT_TRUE(array.RemoveByID(3));
    EXPECT_EQ(g_itemsDeleted, 1);
    ASSERT_EQ(array.GetNumItems(), 2);
    EXPECT_EQ(array[0]->GetID(), 1);
    EXPECT_EQ(array[1]->GetID(), 3);
    EXPECT_FALSE(array.RemoveByID(8));
    EXPECT_EQ(array.GetNumItems(), 2);
}

// The next free ID is the smallest one not in use, not the largest plus one: 3 0 1 leaves 2 free.
// Once 2 is taken, 4 follows.
TEST(TArr, NextFreeId)
{
    OwnedIdArray array;
    EXPECT_EQ(array.GetNextFreeID(), 0);
    for (int id : {3, 0, 1})
        array.Add(new Item(id, "x"));
    EXPECT_EQ(array.GetNextFreeID(), 2);
    array.Add(new Item(2, "x"));
    EXPECT_EQ(array.GetNextFreeID(), 4);
}

// Names are compared with case, and a null name differs from an empty one: XJString() finds index
// 1, "" finds index 3. The optional start index skips earlier matches.
TEST(TArr, FindByNameIsExactAndKnowsNull)
{
    OwnedArray array;
    array.Add(new Item(0, "Stress"));
    array.Add(new Item(1, nullptr));
    array.Add(new Item(2, "stress"));
    array.Add(new Item(3, ""));
    array.Add(new Item(4, "Stress"));
    EXPECT_EQ(array.FindIndexByName(XJString("stress")), 2);
    EXPECT_EQ(array.FindIndexByName(XJString("Stress")), 0);
    EXPECT_EQ(array.FindIndexByName(XJString("Stress"), 1), 4);
    EXPECT_EQ(array.FindIndexByName(XJString()), 1);
    EXPECT_EQ(array.FindIndexByName(XJString("")), 3);
    EXPECT_EQ(array.FindIndexByName(XJString("STRESS")), -1);
    EXPECT_EQ(array.FindIndexByName(XJString("Stress"), 10), -1);
}

// Case is ignored here. The best name is the one where the part starts earliest, and the first of
// those on a tie. STRESS starts at 4 in "Max Stress" but at 0 in names 1, 2 and 4, so the answer
// is 1 with three matches, and name 0 drops out.
TEST(TArr, FindByNamePartPrefersTheEarliestPosition)
{
    OwnedArray array;
    const char* names[] = {"Max Stress", "Stress XX", "stress", "Strain", "Stress YY"};
    for (int i = 0; i < 5; ++i)
        array.Add(new Item(i, names[i]));

    int found = -1;
    XJIntArray matches(77);
    EXPECT_EQ(array.FindIndexByNamePart(XJString("STRESS"), &found, &matches, false, nullptr), 1);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(matches, XJIntArray(1, 2, 4));

    // Once the whole name has been seen, longer names at that place no
    // longer count; those before it stay counted.
    EXPECT_EQ(array.FindIndexByNamePart(XJString("stress"), &found, &matches, true, nullptr), 1);
    // With the flag on, name 2 equals the text as a whole. Name 4 comes after it and is left out;
    // name 1 came before, stays counted and is still the index returned.
    EXPECT_EQ(found, 2);
    EXPECT_EQ(matches, XJIntArray(1, 2));

    XJIntArray subset(2, 0);
    EXPECT_EQ(array.FindIndexByNamePart(XJString("Stress"), &found, nullptr, true, &subset), 2);
    EXPECT_EQ(found, 1);

    // No match resets both outputs instead of leaving the old ones.
    EXPECT_EQ(array.FindIndexByNamePart(XJString("xyz"), &found, &matches, false, nullptr), -1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(matches.GetNumItems(), 0);
    EXPECT_EQ(array.FindIndexByNamePart(XJString("ax"), nullptr, nullptr, false, nullptr), 0);
}
} // namespace

} // namespace test_template_array
