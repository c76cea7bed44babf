/*
 * Checks three containers that keep related values in parallel lists: ids with names, result ids
 * with second ids, and quads of ids. The overloaded Make and Read helpers turn the first two into
 * plain vectors of pairs and back, so a test can compare whole contents at once. The rule running
 * through the tests is that the lists stay equally long and in step through adding, sorting,
 * removing and copying. The last two tests refuse chosen allocations with a probe, to check that a
 * failed add does not leave part of an entry behind.
 */
#include "XJOIdArrays.h"

#include "XJOValueTypes.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_id_arrays
{

namespace
{
typedef std::vector<std::pair<int, std::string>> Entries;

// Checks that both lists are equally long before reading them side by side. A null name becomes
// "<null>", which keeps it apart from an empty one and avoids building a std::string from a null
// pointer.
Entries Read(const XJIdNameArray& a)
{
    Entries out;
    EXPECT_EQ(a.GetIds().GetNumItems(), a.GetNames().GetNumItems());
    for (int i = 0; i < a.GetNumItems(); ++i)
    {
        int id = 0;
        XJString name;
        a.Get(i, &id, &name);
        out.push_back({id, name.IsNull() ? std::string("<null>") : std::string(~name)});
    }
    return out;
}

// EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. A refused add is reported, and the array comes back shorter.
XJIdNameArray Make(const Entries& entries)
{
    XJIdNameArray a;
    for (const auto& e : entries)
        EXPECT_TRUE(a.Add(e.first, XJString(e.second.c_str())));
    return a;
}

// Being a type of its own, it lets Read and Make be overloaded. Callers write Pairs{...} to pick
// the result id version.
typedef std::vector<std::pair<int, int>> Pairs;

Pairs Read(const XJResultIDArray& a)
{
    Pairs out;
    EXPECT_EQ(a.GetIds().GetNumItems(), a.GetSecondIds().GetNumItems());
    for (int i = 0; i < a.GetNumItems(); ++i)
        out.push_back({a.Get(i).resultID, a.Get(i).secondID});
    return out;
}

XJResultIDArray Make(const Pairs& pairs)
{
    XJResultIDArray a;
    for (const auto& p : pairs)
        EXPECT_TRUE(a.Add(XJResultID(p.first, p.second)));
    return a;
}

// ---------------------------------------------------------------------------
// XJIdNameArray

TEST(IdArr, SortByNameReordersBothArrays)
{
    XJIdNameArray a = Make({{2, "b"}, {1, "a"}});
    EXPECT_TRUE(a.SortByName(true));
    EXPECT_EQ(Read(a), (Entries{{1, "a"}, {2, "b"}}));

    // Ascending ids do not make the names sorted.
    XJIdNameArray b = Make({{1, "b"}, {2, "a"}});
    EXPECT_TRUE(b.SortByName(true));
    EXPECT_EQ(Read(b), (Entries{{2, "a"}, {1, "b"}}));

    XJIdNameArray empty;
    EXPECT_TRUE(empty.SortByName(false));
}

// Spare capacity holds leftover names; they must not be sorted in.
TEST(IdArr, SortByNameWithSpareCapacity)
{
    XJIdNameArray a;
    // Reserves 8 slots while the count stays 0, so the adds below start at the first slot.
    ASSERT_TRUE(a.SetSize(8, -1, false));
    // An empty name sorts ahead of "a". If the sort ran over all 8 slots instead of the 3 in use,
    // the fillers with id -5 would come out first.
    a.FillNames(XJString(""));
    a.FillIds(-5);
    a.Add(3, XJString("c"));
    a.Add(1, XJString("a"));
    a.Add(2, XJString("b"));
    ASSERT_TRUE(a.SortByName(false));
    EXPECT_EQ(Read(a), (Entries{{1, "a"}, {2, "b"}, {3, "c"}}));
    EXPECT_EQ(a.GetNumAllocated(), 8);
}

TEST(IdArr, SortById)
{
    XJIdNameArray a = Make({{7, "seven"}, {3, "three"}, {5, "five"}, {3, "drei"}});
    EXPECT_TRUE(a.SortById(true));
    const Entries got = Read(a);
    ASSERT_EQ(got.size(), 4u);
    // Two entries have id 3, and the test leaves open which of their names comes first. The names
    // are checked just for the ids that occur once.
    EXPECT_EQ(got[0].first, 3);
    EXPECT_EQ(got[1].first, 3);
    EXPECT_EQ(got[2], (std::pair<int, std::string>{5, "five"}));
    EXPECT_EQ(got[3], (std::pair<int, std::string>{7, "seven"}));
    EXPECT_TRUE(a.IsSortedById());
}

TEST(IdArr, AddSortedKeepsIdsAndNamesTogether)
{
    XJIdNameArray a = Make({{1, "one"}, {7, "seven"}});
    EXPECT_TRUE(a.AddSorted(5, XJString("x")));
    EXPECT_EQ(Read(a), (Entries{{1, "one"}, {5, "x"}, {7, "seven"}}));
    // An id already there is refused, and its stored name stays "x".
    EXPECT_FALSE(a.AddSorted(5, XJString("y")));
    EXPECT_EQ(Read(a), (Entries{{1, "one"}, {5, "x"}, {7, "seven"}}));
    EXPECT_TRUE(a.AddSorted(9, XJString("nine")));
    EXPECT_TRUE(a.AddSorted(0, XJString("zero")));
    // Putting 0 at the front moved the rest up: the ids are now 0, 1, 5, 7, 9, so 9 sits at index
    // 4.
    EXPECT_EQ(a.FindSortedId(9), 4);
    EXPECT_STREQ(~*a.GetName(0), "zero");
}

TEST(IdArr, RemoveIdKeepsOrder)
{
    XJIdNameArray a = Make({{3, "a"}, {1, "b"}, {3, "c"}, {2, "d"}});
    // Both entries with id 3 go, not just the first. A second call finds none and returns false.
    EXPECT_TRUE(a.RemoveId(3));
    EXPECT_EQ(Read(a), (Entries{{1, "b"}, {2, "d"}}));
    EXPECT_FALSE(a.RemoveId(3));

    XJIdNameArray b = Make({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
    // The ids to remove need no order, and the unknown 9 is skipped. One removed entry is enough
    // for true, while a list of unknown ids gives false.
    EXPECT_TRUE(b.RemoveIds(XJIntArray(4, 9, 1)));
    EXPECT_EQ(Read(b), (Entries{{2, "b"}, {3, "c"}}));
    EXPECT_FALSE(b.RemoveIds(XJIntArray(9)));
}

TEST(IdArr, InsertRemoveShiftAndFind)
{
    XJIdNameArray a = Make({{1, "a"}, {2, "b"}});
    EXPECT_TRUE(a.Insert(1, 9, XJString("nine")));
    EXPECT_EQ(Read(a), (Entries{{1, "a"}, {9, "nine"}, {2, "b"}}));
    // Drops the first entry and appends the new one, so the count stays at 3.
    a.ShiftAppend(4, XJString("d"));
    EXPECT_EQ(Read(a), (Entries{{9, "nine"}, {2, "b"}, {4, "d"}}));
    EXPECT_EQ(a.FindId(4), 2);
    // The last argument makes the comparison case-sensitive: "B" finds "b" at index 1 without it
    // and nothing with it.
    EXPECT_EQ(a.FindName(XJString("B"), 0, false), 1);
    EXPECT_EQ(a.FindName(XJString("B"), 0, true), -1);
    int pos = -1;
    // The return value is the entry's index and pos the offset inside its name: "ine" starts at
    // character 1 of "nine".
    EXPECT_EQ(a.FindNameContaining(XJString("ine"), 0, true, &pos), 0);
    EXPECT_EQ(pos, 1);
    a.Remove(0, 2);
    EXPECT_EQ(Read(a), (Entries{{4, "d"}}));
    // A count of -1 removes everything from the start index on.
    a.Remove(0, -1);
    EXPECT_EQ(a.GetNumItems(), 0);

    XJIdNameArray s = Make({{1, "aa"}, {2, "ab"}, {3, "abc"}, {4, "b"}});
    int k = 0;
    // Compares the first 2 characters, which relies on the names being in order. "ab" and "abc"
    // match, so the range starts at index 1 and k becomes 2.
    EXPECT_EQ(s.FindSortedNameRange(XJString("ab"), 2, 0, -1, &k), 1);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(s.FindSortedName(XJString("b")), 3);
    // The search goes up from the given id: 2, 3 and 4 are taken, so 5 is next. 0 is not in use
    // and comes back as it is.
    EXPECT_EQ(s.GetNextFreeId(2, true), 5);
    EXPECT_EQ(s.GetNextFreeId(0, true), 0);
}

TEST(IdArr, AddGrowNeedsMatchingCounts)
{
    XJIdNameArray a = Make({{1, "a"}});
    XJStringArray names;
    names.Add(XJString("x"));
    // Two ids with one name are refused as a whole, and the array keeps its single entry. Once the
    // second name is there, the same ids go in.
    EXPECT_FALSE(a.AddGrow(XJIntArray(5, 6), names));
    EXPECT_EQ(a.GetNumItems(), 1);
    names.Add(XJString("y"));
    EXPECT_TRUE(a.AddGrow(XJIntArray(5, 6), names));
    EXPECT_TRUE(a.AddGrow(XJIntArray(), XJStringArray()));
    EXPECT_TRUE(a.AddGrow(Make({{8, "h"}})));
    EXPECT_EQ(Read(a), (Entries{{1, "a"}, {5, "x"}, {6, "y"}, {8, "h"}}));
}

TEST(IdArr, CopiesAndReservation)
{
    XJIdNameArray a = Make({{1, "a"}, {2, "b"}});
    XJIdNameArray b(a);
    // Changing the source after the copy must not show in b, so the copy has lists of its own.
    a.SetName(0, XJString("changed"));
    a.SetId(1, 20);
    EXPECT_EQ(Read(b), (Entries{{1, "a"}, {2, "b"}}));
    b = a;
    EXPECT_EQ(Read(b), (Entries{{1, "changed"}, {20, "b"}}));

    XJIntArray ids(99);
    a.GetIds(&ids);
    EXPECT_EQ(ids, XJIntArray(1, 20));
    XJIdNameArray none;
    none.GetIds(&ids);
    // Fetching the ids of an empty array also gives up the target's storage, where a plain reset
    // of the count would leave it allocated.
    EXPECT_EQ(ids.GetNumAllocated(), 0);

    XJIdNameArray r;
    // AddNoGrow works within reserved room, so space must be set aside first. Two of the three
    // slots are used and the capacity stays at 3.
    ASSERT_TRUE(r.SetSize(3, -1, false));
    r.AddNoGrow(4, XJString("d"));
    r.AddNoGrow(5, XJString("e"));
    EXPECT_EQ(Read(r), (Entries{{4, "d"}, {5, "e"}}));
    EXPECT_EQ(r.GetNumAllocated(), 3);

    // Filled through Set, then counted.
    XJIdNameArray f;
    ASSERT_TRUE(f.SetSize(2, -1, false));
    // Set can write to reserved slots beyond the count. The entries start to count with SetCount,
    // which must therefore come after them.
    f.Set(0, 10, XJString("x"));
    f.Set(1, 11, XJString("y"));
    f.SetCount(2);
    EXPECT_EQ(Read(f), (Entries{{10, "x"}, {11, "y"}}));
    // A count beyond the two reserved slots does not take effect, so reading up to the count stays
    // within the storage.
    f.SetCount(50);
    EXPECT_EQ(f.GetNumItems(), 2);
}

TEST(IdArr, ReorderRejectsOrdersOutsideTheEntries)
{
    XJIdNameArray a = Make({{1, "a"}, {2, "b"}, {3, "c"}});
    // Each element names the old index of the entry that moves to that place: 2, 0, 1 turns a, b,
    // c into c, a, b.
    const int good[] = {2, 0, 1};
    EXPECT_TRUE(a.Reorder(good));
    EXPECT_EQ(Read(a), (Entries{{3, "c"}, {1, "a"}, {2, "b"}}));
    const int bad[] = {0, 7, 1};
    // Index 7 does not exist. The valid 0 ahead of it must not have moved anything, so the
    // contents are compared again.
    EXPECT_FALSE(a.Reorder(bad));
    EXPECT_EQ(Read(a), (Entries{{3, "c"}, {1, "a"}, {2, "b"}}));
    EXPECT_FALSE(XJIdNameArray().Reorder(good));
}

// ---------------------------------------------------------------------------
// XJResultIDArray

TEST(IdArr, ResultIdSort)
{
    XJResultIDArray a = Make(Pairs{{2, 1}, {1, 5}, {1, 2}});
    EXPECT_FALSE(a.IsSorted());
    a.Sort(false);
    // Ordered by result id first, and by second id where those are equal: {1, 2} comes before {1,
    // 5}, and both before {2, 1}.
    EXPECT_EQ(Read(a), (Pairs{{1, 2}, {1, 5}, {2, 1}}));
    EXPECT_TRUE(a.IsSorted());

    XJResultIDArray b = Make(Pairs{{4, 9}, {3, 3}, {4, 1}, {3, 1}, {4, 5}, {3, 2}, {0, 0}});
    b.Sort(true);
    EXPECT_EQ(Read(b), (Pairs{{0, 0}, {3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 5}, {4, 9}}));

    XJResultIDArray one = Make(Pairs{{5, 5}});
    one.Sort(false);
    EXPECT_EQ(Read(one), (Pairs{{5, 5}}));
    XJResultIDArray none;
    none.Sort(false);
    EXPECT_EQ(none.GetNumItems(), 0);
}

TEST(IdArr, ResultIdRemoveInvalid)
{
    XJResultIDArray a = Make(Pairs{{0, 0}, {-1, 3}, {4, -1}, {-2, 0}});
    // A negative result id makes a pair invalid. The second id does not matter, so {4, -1} stays,
    // and {0, 0} is valid as well.
    a.RemoveInvalid();
    EXPECT_EQ(Read(a), (Pairs{{0, 0}, {4, -1}}));
}

TEST(IdArr, ResultIdUnique)
{
    XJResultIDArray a = Make(Pairs{{1, 1}});
    // Starts as true so that the call has to write false. The return value reports success, which
    // includes finding the pair already there, and added tells whether it was stored.
    bool added = true;
    EXPECT_TRUE(a.AddUnique(XJResultID(1, 1), &added));
    EXPECT_FALSE(added);
    EXPECT_TRUE(a.AddUnique(XJResultID(1, 2), &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(a.Find(XJResultID(1, 2)), 1);
    // The search starts at index 2, past the match at index 1.
    EXPECT_EQ(a.Find(XJResultID(1, 2), 2), -1);
    EXPECT_EQ(a.Find(XJResultID(2, 1)), -1);

    // {1, 1} is known and {3, 0} comes twice, so one pair is appended. The flag is true as soon as
    // one pair of the batch was new.
    EXPECT_TRUE(a.AddUnique(Make(Pairs{{1, 1}, {3, 0}, {3, 0}}), &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(Read(a), (Pairs{{1, 1}, {1, 2}, {3, 0}}));
    // The array serves as its own source here. All its pairs are known, so it must neither grow
    // nor report an addition.
    EXPECT_TRUE(a.AddUnique(a, &added));
    EXPECT_FALSE(added);
    EXPECT_EQ(a.GetNumItems(), 3);

    XJResultIDArray r;
    ASSERT_TRUE(r.SetSize(4, -1, false));
    // The single-pair form returns the pair's index, whether new or found. Index 0 comes back for
    // both calls with {7, 0}, so just the flag tells them apart.
    EXPECT_EQ(r.AddUniqueNoGrow(XJResultID(7, 0), &added), 0);
    EXPECT_TRUE(added);
    EXPECT_EQ(r.AddUniqueNoGrow(XJResultID(8, 0), &added), 1);
    EXPECT_EQ(r.AddUniqueNoGrow(XJResultID(7, 0), &added), 0);
    EXPECT_FALSE(added);
    // {8, 0} is known, so one slot is needed, and three of the four reserved are used in the end.
    EXPECT_TRUE(r.AddUniqueNoGrow(Make(Pairs{{8, 0}, {9, 1}}), &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(Read(r), (Pairs{{7, 0}, {8, 0}, {9, 1}}));
    EXPECT_EQ(r.GetNumAllocated(), 4);
}

TEST(IdArr, ResultIdEqualityAndCopy)
{
    XJResultIDArray a = Make(Pairs{{1, 2}, {3, 4}});
    XJResultIDArray b(a);
    EXPECT_TRUE(a == b);
    b.Set(1, XJResultID(3, 5));
    EXPECT_FALSE(a == b);
    EXPECT_EQ(b.GetSecondIds(), XJIntArray(2, 5));
    b = a;
    EXPECT_TRUE(a == b);
    b.Remove(0, 1);
    EXPECT_EQ(Read(b), (Pairs{{3, 4}}));
    EXPECT_EQ(b.GetIds(), XJIntArray(3));
}

// ---------------------------------------------------------------------------
// XJIdQuadArray

TEST(IdArr, QuadFindWithWildcards)
{
    XJIdQuadArray a;
    // Model, state, geometry, part.
    ASSERT_TRUE(a.Add(XJIdQuad(1, 2, 5, 7)));
    ASSERT_TRUE(a.Add(XJIdQuad(1, 3, -1, 8)));
    ASSERT_TRUE(a.Add(XJIdQuad(1, 4, 6, 8)));
    EXPECT_EQ(a.GetNumItems(), 3);

    // The first two flags say whether model and state must match. With both off, the 9s in the key
    // are ignored and geometry 5 with part 7 finds entry 0. Turning on the model flag makes the
    // same key fail.
    EXPECT_EQ(a.Find(XJIdQuad(9, 9, 5, 7), false, false, false), 0);
    EXPECT_EQ(a.Find(XJIdQuad(9, 9, 5, 7), true, false, false), -1);
    EXPECT_EQ(a.Find(XJIdQuad(1, 2, 5, 7), true, true, false), 0);

    // A negative geometry id in the key matches any geometry with the
    // wildcard, and only the same negative id without it.
    EXPECT_EQ(a.Find(XJIdQuad(1, 4, -1, 8), false, false, true), 1);
    // Entries 1 and 2 both have part 8 and pass the wildcard. Without the state check the first of
    // them wins; with it, state 4 leads to entry 2.
    EXPECT_EQ(a.Find(XJIdQuad(1, 4, -1, 8), false, true, true), 2);
    EXPECT_EQ(a.Find(XJIdQuad(1, 4, -1, 8), false, true, false), -1);
    EXPECT_EQ(a.Find(XJIdQuad(1, 3, -1, 8), false, true, false), 1);
    // The negative id stored in the array matches with the wildcard too.
    EXPECT_EQ(a.Find(XJIdQuad(0, 3, 42, 8), false, false, true), 1);
    EXPECT_EQ(a.Find(XJIdQuad(0, 3, 42, 8), false, false, false), -1);

    XJIdQuadArray b(a);
    a.Free();
    EXPECT_EQ(a.GetNumItems(), 0);
    EXPECT_EQ(b.Find(XJIdQuad(1, 4, 6, 8), true, true, false), 2);
}
} // namespace

// A pair whose second half cannot be stored is not added at all: the two
// lists keep one length, so every pair the array counts can be read.
TEST(IdArr, ResultIdAddRefusedHalfwayLeavesNoHalfPair)
{
    // A trial run counts the allocations of one successful add, so the loop below can refuse each
    // of them in turn without a fixed number here.
    long allocations = 0;
    {
        // The first pair grows both lists from nothing.
        XJResultIDArray counted;
        corvex_test::AllocationProbe count;
        ASSERT_TRUE(counted.Add(XJResultID(2, 6)));
        allocations = count.Count();
    }
    // With fewer than two allocations, the loop could not cover a refusal for each of the two
    // lists.
    ASSERT_GE(allocations, 2);
    // Whichever allocation is refused, the first list's among them, no half
    // pair is left behind.
    for (long failAt = 1; failAt <= allocations; ++failAt)
    {
        SCOPED_TRACE(failAt);
        XJResultIDArray ids;
        bool added = false;
        {
            // The probe refuses the allocation with this number. Its scope ends before the checks,
            // so that the add further down can allocate again.
            corvex_test::AllocationProbe probe(failAt);
            added = ids.Add(XJResultID(2, 6));
            // Makes sure a refusal did take place; otherwise the round would prove nothing.
            EXPECT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(added);
        EXPECT_EQ(ids.GetNumItems(), 0);
        EXPECT_EQ(ids.GetIds().GetNumItems(), ids.GetSecondIds().GetNumItems());
        // The refused add must leave the array usable: the new pair takes index 0 with both halves
        // its own.
        ASSERT_TRUE(ids.Add(XJResultID(3, 7)));
        ASSERT_EQ(ids.GetNumItems(), 1);
        EXPECT_EQ(ids.Get(0).resultID, 3);
        EXPECT_EQ(ids.Get(0).secondID, 7);
    }
}

// The paired lists are read side by side: whichever of them cannot grow,
// an add leaves all of them as they were.
TEST(IdArraysOutOfMemory, RefusedAddLeavesThePairedListsEven)
{
    // The range is fixed, so an add may need fewer allocations than failAt and succeed. The checks
    // therefore follow the returned flags instead of expecting a failure each round.
    for (long failAt = 1; failAt <= 4; ++failAt)
    {
        SCOPED_TRACE(failAt);
        XJResultIDArray results;
        XJIdNameArray names;
        XJIdQuadArray quads;
        bool addedResult = false;
        bool addedName = false;
        bool addedQuad = false;
        {
            corvex_test::AllocationProbe probe(failAt);
            addedResult = results.Add(XJResultID(3, 4));
        }
        {
            corvex_test::AllocationProbe probe(failAt);
            // The name is built while the probe is active, so any allocation it makes is counted
            // too. The refusal may then hit the string rather than one of the lists.
            addedName = names.Add(7, XJString("seven"));
        }
        {
            corvex_test::AllocationProbe probe(failAt);
            addedQuad = quads.Add(XJIdQuad(1, 2, 3, 4));
        }
        EXPECT_EQ(results.GetNumItems(), addedResult ? 1 : 0);
        if (addedResult)
        {
            EXPECT_EQ(results.Get(0), XJResultID(3, 4));
        }
        EXPECT_EQ(names.GetIds().GetNumItems(), names.GetNames().GetNumItems());
        EXPECT_EQ(names.GetNumItems(), addedName ? 1 : 0);
        EXPECT_EQ(quads.GetNumItems(), addedQuad ? 1 : 0);
        // Looks for the quad itself besides counting, so a refused add must not leave one that can
        // be found.
        EXPECT_EQ(quads.Find(XJIdQuad(1, 2, 3, 4), true, true, false), addedQuad ? 0 : -1);
        // Room again: the next add takes the first place.
        ASSERT_TRUE(results.Add(XJResultID(5, 6)));
        // The new pair is last: at index 1 if the earlier add went through, at 0 if it was
        // refused.
        EXPECT_EQ(results.Get(results.GetNumItems() - 1), XJResultID(5, 6));
        ASSERT_TRUE(quads.Add(XJIdQuad(5, 6, 7, 8)));
        EXPECT_EQ(quads.Find(XJIdQuad(5, 6, 7, 8), true, true, false), quads.GetNumItems() - 1);
    }
}

} // namespace test_id_arrays
