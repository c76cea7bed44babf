// The four plane and surface managers: IDs, removal and the current object.
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIdArrays.h"
#include "XJOPropertyGroupAPI.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>
#include <vector>

namespace test_derived_managers
{
// Googletest builds a new fixture for each test, so every test starts with an empty manager. The
// base class depends on a template parameter, which is why the test bodies must reach these
// members through this->.
template <class Manager> class DerivedManagers : public testing::Test
{
  protected:
    Manager manager;
    XJDerivedObjectList& List() { return manager.GetList(); }
    int Add(int id) { return manager.Add(id); }
};

using Managers =
    testing::Types<XJCutPlaneManager, XJCutSurfaceManager, XJIsoSurfaceManager, XJIsoVolumeManager>;
// Each typed test runs once per manager type, so an expected value written in one must hold for
// all four.
TYPED_TEST_SUITE(DerivedManagers, Managers);

TYPED_TEST(DerivedManagers, FreeIDsAreReusedAtTheEnd)
{
    EXPECT_EQ(this->List().GetCurrentID(), -1);
    EXPECT_EQ(this->List().GetCurrentIndex(), -1);
    // Passing -1 asks for a free ID. The return value is the index of the new object, not its ID;
    // the two agree here only because nothing has been removed yet.
    EXPECT_EQ(this->Add(-1), 0);
    EXPECT_EQ(this->Add(-1), 1);
    EXPECT_EQ(this->Add(-1), 2);
    EXPECT_EQ(this->List().GetID(2), 2);
    EXPECT_EQ(this->List().GetCurrentID(), 2);
    // Remove takes an ID. It closes the gap in the list, so the object with ID 2 moves from index
    // 2 to index 1.
    ASSERT_TRUE(this->List().Remove(1));
    EXPECT_FALSE(this->List().Remove(1));
    // The new object goes to the end, index 2, but takes the freed ID 1. The IDs in list order are
    // now 0, 2, 1.
    EXPECT_EQ(this->Add(-1), 2);
    EXPECT_EQ(this->List().GetID(2), 1);
    // A taken ID adds nothing.
    EXPECT_EQ(this->Add(2), -1);
    EXPECT_EQ(this->List().GetCount(), 3);
    // IDs 0, 1 and 2 are taken, so the search from 0 ends at 3. A start that is free, such as 7,
    // is returned as it is.
    EXPECT_EQ(this->List().GetFreeID(0), 3);
    EXPECT_EQ(this->List().GetFreeID(7), 7);
}

TYPED_TEST(DerivedManagers, FreeIDFillsTheFirstGapFromStart)
{
    // The IDs are added out of order because the list keeps the order of adding, and the search
    // for a gap must not count on sorted IDs.
    for (int id : {4, 0, 2, 1})
        this->Add(id);
    ASSERT_EQ(this->List().GetCount(), 4);
    EXPECT_EQ(this->List().GetFreeID(0), 3);
    // The start itself is taken, and so is 2, which makes 3 the first free ID from there.
    EXPECT_EQ(this->List().GetFreeID(1), 3);
    EXPECT_EQ(this->List().GetFreeID(4), 5);
    // A new object takes the first gap, the next one the end.
    EXPECT_EQ(this->List().GetID(this->Add(-1)), 3);
    // With 3 filled, 0 to 4 are all taken and the next free ID is 5.
    EXPECT_EQ(this->List().GetID(this->Add(-1)), 5);
}

TYPED_TEST(DerivedManagers, FreeIDLooksPastIDsBelowStartAndFarAbove)
{
    // IDs below the start, far above it and at the top of the range are
    // held alongside the ones that fill start on.
    for (int id : {-7, 2, 3, 1000000, 5, INT_MAX, 4, INT_MAX - 1})
        ASSERT_GE(this->Add(id), 0);
    struct Case
    {
        int start;
        int expected;
    };
    // From 2 the search passes 2, 3, 4 and 5, although they were added in another order, and stops
    // at 6. From -7 it needs one step to -6. From 0 it stops at once, since IDs below the start or
    // far above it do not matter.
    for (const Case& c : {Case{-7, -6}, Case{-8, -8}, Case{0, 0}, Case{2, 6}, Case{6, 6},
                          Case{1000000, 1000001}, Case{INT_MAX - 2, INT_MAX - 2}})
        EXPECT_EQ(this->List().GetFreeID(c.start), c.expected) << "from " << c.start;
    // Every ID from the start on is taken: the top of the range comes back.
    EXPECT_EQ(this->List().GetFreeID(INT_MAX - 1), INT_MAX);
    // There is no int above INT_MAX to go on to, so the search ends there even though that ID is
    // held. A result of INT_MAX is therefore no proof that the ID is free.
    EXPECT_EQ(this->List().GetFreeID(INT_MAX), INT_MAX);
}

TYPED_TEST(DerivedManagers, FreeIDAfterADenseRunIsItsEnd)
{
    const int n = 3000;
    // Adding downwards puts ID 2999 at index 0 and ID 0 at index 2999, so no ID in the run sits at
    // the index of the same number.
    for (int i = n - 1; i >= 0; --i)
        ASSERT_GE(this->Add(i), 0);
    EXPECT_EQ(this->List().GetFreeID(0), n);
    // One gap now splits the run. A search from 0 finds it at 1234, while one from 1235 starts
    // behind it and runs on to 3000.
    ASSERT_TRUE(this->List().Remove(1234));
    EXPECT_EQ(this->List().GetFreeID(0), 1234);
    EXPECT_EQ(this->List().GetFreeID(1235), n);
}

TYPED_TEST(DerivedManagers, CurrentObjectAfterRemovals)
{
    for (int id : {10, 11, 12, 13})
        this->Add(id);
    // Removing the current last one passes to the new last one.
    EXPECT_EQ(this->List().GetCurrentID(), 13);
    // The object added last is the current one, so this removes both the current object and the
    // end of the list. The index has to step back from 3 to 2.
    this->List().RemoveIndex(3);
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    // A middle one passes to the one that followed it.
    ASSERT_TRUE(this->List().SetCurrent(11));
    // The list goes from 10, 11, 12 to 10, 12. The current index stays 1 and now stands for ID 12.
    this->List().RemoveIndex(1);
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    EXPECT_EQ(this->List().GetCurrentIndex(), 1);
    // The first one likewise.
    this->List().SetCurrentByIndex(0);
    // ID 10 goes and ID 12 moves down to index 0, so the index again stays while the object under
    // it changes.
    this->List().RemoveIndex(0);
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    // Removing another than the current keeps it; unknown IDs keep it too.
    EXPECT_FALSE(this->List().SetCurrent(99));
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    // The only one: none is current.
    ASSERT_EQ(this->List().GetCount(), 1);
    this->List().RemoveIndex(0);
    EXPECT_EQ(this->List().GetCurrentID(), -1);
    // An ID of -1 means no current object. It is accepted even on an empty list, unlike the
    // unknown ID 99 above.
    EXPECT_TRUE(this->List().SetCurrent(-1));
}

TYPED_TEST(DerivedManagers, IndexRanges)
{
    // The starting value 9 is neither of the expected results, so the checks show that the call
    // writes both variables.
    int first = 9, last = 9;
    // Index -1 stands for all objects. On an empty list that gives 0 to -1, so a loop from first
    // up to and including last does not run at all.
    ASSERT_TRUE(this->List().GetIndexRange(-1, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
    this->Add(-1);
    this->Add(-1);
    ASSERT_TRUE(this->List().GetIndexRange(1, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // Two objects give the indices 0 and 1, so 2 is one past the end. Of the negative numbers
    // tried here, only -1 has a meaning.
    EXPECT_FALSE(this->List().GetIndexRange(2, first, last));
    EXPECT_FALSE(this->List().GetIndexRange(-2, first, last));
    // Out-of-range indices remove nothing; -1 removes all.
    this->List().RemoveIndex(5);
    this->List().RemoveIndex(-2);
    EXPECT_EQ(this->List().GetCount(), 2);
    this->List().RemoveIndex(-1);
    EXPECT_EQ(this->List().GetCount(), 0);
    EXPECT_EQ(this->List().GetCurrentID(), -1);
}

TEST(CutPlaneManager, ForwardsTheCurrentCutPlane)
{
    XJCutPlaneManager manager;
    // The first plane has ID 4 at index 0, and the second takes the free ID 0 at index 1. ID and
    // index differ for both, so a mix-up of the two would show.
    manager.Add(4);
    manager.Add(-1);
    EXPECT_EQ(manager.GetCurrentCutPlaneID(), 0);
    EXPECT_EQ(manager.GetCurrentCutPlaneIndex(), 1);
    EXPECT_TRUE(manager.SetCurrentCutPlane(4));
    EXPECT_EQ(manager.GetCurrentCutPlaneIndex(), 0);
    manager.SetCurrentCutPlaneByIndex(1);
    EXPECT_EQ(manager.GetCurrentCutPlaneID(), 0);
    // The argument is the ID 0, which belongs to the current plane at index 1. As that was the
    // last in the list, the plane before it, ID 4, becomes current.
    EXPECT_TRUE(manager.Remove(0));
    EXPECT_EQ(manager.GetCurrentCutPlaneID(), 4);
}
} // namespace test_derived_managers

namespace test_derived_managers
{
TYPED_TEST(DerivedManagers, PaletteColourWrapsEverySixteen)
{
    // Eighteen objects have the indices 0 to 17, just enough to go round the palette once: index
    // 16 repeats the colour of index 0, and 17 that of index 1.
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(this->Add(-1), i);
    const XJColorF first = this->List().GetPartAttributes(0)->m_material.m_aDiffuse[0];
    const XJColorF second = this->List().GetPartAttributes(1)->m_material.m_aDiffuse[0];
    const XJColorF seventeenth = this->List().GetPartAttributes(16)->m_material.m_aDiffuse[0];
    const XJColorF eighteenth = this->List().GetPartAttributes(17)->m_material.m_aDiffuse[0];
    // Only red, green and blue are compared; alpha is left out.
    auto same = [](const XJColorF& a, const XJColorF& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    EXPECT_TRUE(same(first, seventeenth));
    EXPECT_TRUE(same(second, eighteenth));
    EXPECT_FALSE(same(first, second));
    EXPECT_TRUE(this->List().GetPartAttributes(3)->m_fringes.m_bDrawFringeColors);
    EXPECT_TRUE(this->List().GetPartAttributes(3)->m_vectors.m_bDrawVectors);
}
} // namespace test_derived_managers

namespace test_derived_managers
{
TEST(CutPlaneManager, FindersAndUsedScalarResults)
{
    XJCutPlaneManager manager;
    for (int i = 0; i < 3; ++i)
        manager.Add(-1);
    manager.GetCutPlane(0)->SetMappedScalarResultID(XJResultID(4, 0));
    manager.GetCutPlane(1)->SetContourLinesResultID(XJResultID(4, 0));
    manager.GetCutPlane(1)->SetMappedScalarResultID(XJResultID(7, 1));
    manager.GetCutPlane(2)->SetMappedScalarResultID(XJResultID(7, 1));
    manager.GetCutPlane(2)->SetMappedVectorResultID(XJResultID(9, -1));
    // Planes 1 and 2 both map this result, and the lower index is returned.
    EXPECT_EQ(manager.FindByMapScalarResultID(XJResultID(7, 1)), 1);
    // Plane 0 has the same result ID as its mapped scalar, but this finder looks at contour
    // results only and so goes on to plane 1.
    EXPECT_EQ(manager.FindByContourLinesResultID(XJResultID(4, 0)), 1);
    EXPECT_EQ(manager.FindByMapVectorResultID(XJResultID(9, -1)), 2);
    EXPECT_EQ(manager.FindByMapVectorResultID(XJResultID(4, 0)), -1);
    XJResultIDArray ids;
    manager.GetUsedScalarResultIDs(ids);
    // Mapped then contour per cut plane, each once, none undefined.
    ASSERT_EQ(ids.GetNumItems(), 2);
    // Plane 0 gives (4, 0). Plane 1 gives (7, 1) and then (4, 0) again, and plane 2 gives (7, 1)
    // again, so two entries remain in the order they were first met.
    EXPECT_EQ(ids.Get(0), XJResultID(4, 0));
    EXPECT_EQ(ids.Get(1), XJResultID(7, 1));
}

TEST(IsoManagers, TheIsoScalarIsAmongTheScalarsToLoad)
{
    XJIsoSurfaceManager surfaces;
    surfaces.Add(-1);
    surfaces.GetIsoSurface(0)->SetIsoResultID(XJResultID(2, -1));
    surfaces.GetIsoSurface(0)->SetContourLinesResultID(XJResultID(5, -1));
    XJResultIDArray ids;
    surfaces.GetUsedScalarResultIDs(ids);
    ASSERT_EQ(ids.GetNumItems(), 2);
    // The result that defines the surface comes ahead of the contour result.
    EXPECT_EQ(ids.Get(0), XJResultID(2, -1));
    EXPECT_EQ(ids.Get(1), XJResultID(5, -1));
    XJIsoVolumeManager volumes;
    volumes.Add(-1);
    volumes.GetIsoVolume(0)->SetIsoResultID(XJResultID(3, -1));
    // The array still holds the two entries from the surfaces. A count of 1 afterwards shows that
    // the call empties the array before it fills it.
    volumes.GetUsedScalarResultIDs(ids);
    ASSERT_EQ(ids.GetNumItems(), 1);
    EXPECT_EQ(ids.Get(0), XJResultID(3, -1));
}
} // namespace test_derived_managers

namespace test_derived_managers
{
TEST(CutPlaneManager, PropertyGroupRoundTripAndBlankNames)
{
    XJCutPlaneManager from;
    ASSERT_EQ(from.Add(4), 0);
    XJCutPlane& a = *from.GetCutPlane(0);
    a.SetName("slice");
    a.SetPosition(XJVector(1, 2, 3));
    a.SetNormal(XJVector(0, 1, 0));
    a.SetMappedScalarResultID(XJResultID(2, 1));
    a.SetContourLinesResultID(XJResultID(3, -1));
    a.SetUsePerNodeScalarResult(false);
    // The false makes the spacing absolute, not relative. Numbers such as 0.25 and 1.5 are exact
    // in binary, so the checks below can compare with ==.
    a.SetGridSpacing(0.25f, false);
    a.SetGridOffsetJ(0.0f);
    a.SetGridRotation(1.5f);
    a.SetAssociatedClipPlaneID(8);
    a.SetAttachToPartIndex(2);
    a.SetVectorResultAsDisplacement(true);
    // The grid display flags travel in the same group, from the attributes.
    from.GetCutPlanePartAttributes(0)->m_bShowGridLines = true;
    from.GetCutPlanePartAttributes(0)->m_bShowGridVectors = false;
    from.GetCutPlanePartAttributes(0)->m_bShowGridLabels = true;
    XJPropertyGroupAPI group;
    ASSERT_TRUE(from.GetPropertyGroup(0, group, 11));
    EXPECT_EQ(group.GetGroupType(), 115);
    EXPECT_EQ(group.GetTargetID(0), 11);
    EXPECT_EQ(group.GetTargetID(1), 4);

    XJCutPlaneManager to;
    ASSERT_EQ(to.Add(4), 0);
    ASSERT_TRUE(to.ApplyPropertyGroup(0, group));
    const XJCutPlane& b = *to.GetCutPlane(0);
    EXPECT_TRUE(b.GetName() == "slice");
    EXPECT_EQ(b.GetPosition(), XJVector(1, 2, 3));
    EXPECT_EQ(b.GetNormal(), XJVector(0, 1, 0));
    EXPECT_EQ(b.GetMappedScalarResultID(), XJResultID(2, 1));
    EXPECT_EQ(b.GetContourLinesResultID(), XJResultID(3, -1));
    EXPECT_FALSE(b.GetUsePerNodeScalarResult());
    EXPECT_EQ(b.GetGridSpacing(), 0.25f);
    EXPECT_FALSE(b.GetGridSpacingIsRelative());
    EXPECT_EQ(b.GetGridOffsetJ(), 0.0f);
    EXPECT_EQ(b.GetGridRotation(), 1.5f);
    EXPECT_EQ(b.GetAssociatedClipPlaneID(), 8);
    EXPECT_EQ(b.GetAttachToPartIndex(), 2);
    EXPECT_TRUE(b.GetVectorResultAsDisplacement());
    // Both b and grid refer to what the manager itself holds, so the checks further down see the
    // effect of each later group without fetching them again.
    const XJCutPlanePartAttributes& grid = *to.GetCutPlanePartAttributes(0);
    EXPECT_TRUE(grid.m_bShowGridLines);
    EXPECT_FALSE(grid.m_bShowGridVectors);
    EXPECT_TRUE(grid.m_bShowGridLabels);
    // They are display fields: the plane is not cut again for them.
    const int count = b.GetModificationCount();
    XJPropertyGroupAPI flags;
    flags.SetGroupType(115);
    // The name has to be sent along with the flag, because a group without one would rename the
    // plane to its fallback.
    flags.SetString(13001, XJString("slice"), true);
    flags.SetBool(13030, false, true);
    ASSERT_TRUE(to.ApplyPropertyGroup(0, flags));
    EXPECT_FALSE(grid.m_bShowGridLines);
    // Clearing and restoring the name counts twice, the flag not at all.
    EXPECT_EQ(b.GetModificationCount(), count + 2);

    // The null pass leaves the name out of the group and the other sends blanks. The cast is
    // needed because a braced list in a range-for must have elements of one type, and a bare
    // nullptr has a type of its own.
    for (const char* name : {static_cast<const char*>(nullptr), "  "})
    {
        XJPropertyGroupAPI plain;
        plain.SetGroupType(115);
        if (name)
            plain.SetString(13001, XJString(name), true);
        plain.SetFloat(13009, 0.25f, true);
        ASSERT_TRUE(to.ApplyPropertyGroup(0, plain));
        // The first pass starts from the name "slice" and the second from the fallback, and both
        // must end at the fallback with the plane's ID, 4. The message tells which pass failed.
        EXPECT_TRUE(b.GetName() == "Cutplane 4") << (name ? "blanks" : "no name");
        EXPECT_EQ(b.GetGridOffsetI(), 0.25f);
        // Fields the group does not carry keep their values.
        EXPECT_EQ(b.GetGridRotation(), 1.5f);
    }
    // The manager holds a single plane, so even a complete group cannot be applied at index 3.
    EXPECT_FALSE(to.ApplyPropertyGroup(3, group));
}
} // namespace test_derived_managers

namespace test_derived_managers
{
// Per kind: the template's name, and the record's own setter for the
// result it maps.
template <class Manager> struct Kind;
// The general template is declared but has no body, so adding a manager to the type list without a
// specialization here stops the build instead of passing unnoticed.
template <> struct Kind<XJCutPlaneManager>
{
    static const char* Name() { return "Cutting plane"; }
    // The template record is returned as the base type the four kinds share, so one typed test can
    // read its modification count whatever the kind.
    static const XJDerivedObjectSettings& Default(const XJCutPlaneManager& m)
    {
        return m.GetDefaultCutPlane();
    }
};
template <> struct Kind<XJCutSurfaceManager>
{
    static const char* Name() { return "Cut surface"; }
    static const XJDerivedObjectSettings& Default(const XJCutSurfaceManager& m)
    {
        return m.GetDefaultCutSurface();
    }
};
template <> struct Kind<XJIsoSurfaceManager>
{
    static const char* Name() { return "Iso surface"; }
    static const XJDerivedObjectSettings& Default(const XJIsoSurfaceManager& m)
    {
        return m.GetDefaultIsoSurface();
    }
};
template <> struct Kind<XJIsoVolumeManager>
{
    static const char* Name() { return "Iso volume"; }
    static const XJDerivedObjectSettings& Default(const XJIsoVolumeManager& m)
    {
        return m.GetDefaultIsoVolume();
    }
};

template <class Record> const XJString& NameOf(const XJDerivedObjectSettings* r)
{
    return static_cast<const Record*>(r)->GetName();
}

// The manager's type picks the overload, which lets a typed test write one call although each
// manager has a getter of its own for its records.
const XJString& Name(const XJCutPlaneManager& m, int i) { return m.GetCutPlane(i)->GetName(); }
const XJString& Name(const XJCutSurfaceManager& m, int i) { return m.GetCutSurface(i)->GetName(); }
const XJString& Name(const XJIsoSurfaceManager& m, int i) { return m.GetIsoSurface(i)->GetName(); }
const XJString& Name(const XJIsoVolumeManager& m, int i) { return m.GetIsoVolume(i)->GetName(); }

TYPED_TEST(DerivedManagers, NewObjectsStartAsTheTemplateOrAsTheCurrentOne)
{
    EXPECT_TRUE(Kind<TypeParam>::Default(this->manager).GetModificationCount() > 0);
    // With false as the second argument the object starts from the template, whose name is checked
    // next.
    ASSERT_EQ(this->manager.Add(-1, false), 0);
    EXPECT_TRUE(Name(this->manager, 0) == Kind<TypeParam>::Name());
    // A new object's count differs from a new display object's 0.
    EXPECT_GT(this->List().GetRecord(0)->GetModificationCount(), 0);

    this->List().GetRecord(0)->SetVisiblePartsOnly(true);
    this->List().GetPartAttributes(0)->m_draw.SetLighting(false);
    // Object 0 is current because it was added last, so with true its flag and its lighting are
    // copied. The ID is not: the copy gets the free ID 1.
    ASSERT_EQ(this->manager.Add(-1, true), 1);
    EXPECT_EQ(this->List().GetID(1), 1);
    EXPECT_TRUE(this->List().GetRecord(1)->GetVisiblePartsOnly());
    EXPECT_FALSE(this->List().GetPartAttributes(1)->m_draw.m_bLighting);
    // The copy takes the palette colour of its own index.
    const XJColorF a = this->List().GetPartAttributes(0)->m_material.m_aDiffuse[0];
    const XJColorF b = this->List().GetPartAttributes(1)->m_material.m_aDiffuse[0];
    EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b);
    // The back takes it too.
    const XJColorF back = this->List().GetPartAttributes(1)->m_material.m_aDiffuse[1];
    EXPECT_TRUE(back.r == b.r && back.g == b.g && back.b == b.b);

    // Without a current object the copy flag gives the template.
    ASSERT_TRUE(this->List().SetCurrent(-1));
    // Objects 0 and 1 both show visible parts only, so a flag that is false here can have come
    // from neither of them.
    ASSERT_EQ(this->manager.Add(-1, true), 2);
    EXPECT_FALSE(this->List().GetRecord(2)->GetVisiblePartsOnly());
    // The display attributes follow the same rule as the record: lighting was off in both earlier
    // objects and is on again here.
    EXPECT_TRUE(this->List().GetPartAttributes(2)->m_draw.m_bLighting);
    EXPECT_TRUE(this->List().GetPartAttributes(2)->m_draw.m_bVisible);
}

TYPED_TEST(DerivedManagers, OperationsOverAnIndexOrAll)
{
    // -1 on an empty manager does nothing (and does not fail).
    this->manager.SetMapScalarResultID(-1, XJResultID(2, 0));
    this->manager.Touch(-1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(this->Add(-1), i);
    // The starting counts are kept because a new object does not begin at 0. The checks below
    // compare differences from them.
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i)
        counts.push_back(this->List().GetRecord(i)->GetModificationCount());

    this->manager.SetMapScalarResultID(-1, XJResultID(2, 0));
    this->manager.SetMapVectorResultID(1, XJResultID(5, -1));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(this->List().GetRecord(i)->GetMappedScalarResultID(), XJResultID(2, 0));
        // Each object counts one change for the mapped scalar, and object 1 counts a second for
        // the mapped vector.
        EXPECT_EQ(this->List().GetRecord(i)->GetModificationCount(),
                  counts[size_t(i)] + (i == 1 ? 2 : 1));
    }
    // Bad indices change nothing.
    this->manager.SetMapScalarResultID(3, XJResultID(9, 0));
    this->manager.SetMapScalarResultID(-2, XJResultID(9, 0));
    this->manager.Touch(3);
    EXPECT_EQ(this->manager.FindByMapScalarResultID(XJResultID(9, 0)), -1);
    // Still one more than at the start, so neither the bad indices nor the Touch beyond the end
    // reached this object.
    EXPECT_EQ(this->List().GetRecord(2)->GetModificationCount(), counts[2] + 1);

    this->manager.Touch(2);
    EXPECT_EQ(this->List().GetRecord(2)->GetModificationCount(), counts[2] + 2);
    this->manager.Touch(-1);
    // Object 0 has the mapped scalar and this Touch behind it, which makes two. The Touch before
    // it went to object 2 alone.
    EXPECT_EQ(this->List().GetRecord(0)->GetModificationCount(), counts[0] + 2);

    // The filter counts once per object, and not again for the same bytes.
    this->manager.SetElementFilter(4, 4);
    this->manager.SetElementFilter(4, 4);
    // Two calls with the same filter add one change, from 2 to 3.
    EXPECT_EQ(this->List().GetRecord(0)->GetModificationCount(), counts[0] + 3);
    EXPECT_EQ(this->List().GetRecord(1)->GetElementFlagMask(), 4);

    // Attributes copied into one object only; their colour goes with them.
    XJCutPlanePartAttributes source;
    // Cut plane attributes serve as the source for all four managers, so SetPartAttributes has to
    // accept them whatever kind of object the manager holds.
    source.SetDefaults(5);
    source.m_draw.SetVisible(false);
    this->manager.SetPartAttributes(1, source);
    EXPECT_TRUE(this->List().GetPartAttributes(0)->m_draw.m_bVisible);
    EXPECT_FALSE(this->List().GetPartAttributes(1)->m_draw.m_bVisible);
    EXPECT_TRUE(this->List().GetPartAttributes(2)->m_draw.m_bVisible);
    // Index -1 spreads the same attributes over all objects, so object 0, still visible a moment
    // ago, is now hidden.
    this->manager.SetPartAttributes(-1, source);
    EXPECT_FALSE(this->List().GetPartAttributes(0)->m_draw.m_bVisible);
}

TEST(CutPlaneManager, WholeRecordsAndGridFlagsAreCopiedIn)
{
    XJCutPlaneManager manager;
    manager.Add(3);
    manager.Add(4);
    XJCutPlane record;
    record.SetID(9);
    record.SetGridRotation(0.5f);
    record.SetModificationCount(41);
    // The whole record goes in, with its ID and its count: plane 1 changes from ID 4 to ID 9, and
    // its count becomes 41 instead of going up by one.
    manager.SetCutPlane(1, record);
    EXPECT_EQ(manager.GetCutPlaneID(1), 9);
    EXPECT_EQ(manager.GetCutPlane(1)->GetModificationCount(), 41);
    EXPECT_EQ(manager.GetCutPlane(1)->GetGridRotation(), 0.5f);
    EXPECT_EQ(manager.GetCutPlaneID(0), 3);

    XJCutPlanePartAttributes source;
    source.SetDefaults(0);
    source.m_bShowGridLabels = true;
    source.m_bShowGridVectors = false;
    // The source here has the cut plane's own attribute type, so the grid flags must be copied
    // along with the shared display fields.
    manager.SetPartAttributes(-1, source);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(manager.GetCutPlanePartAttributes(i)->m_bShowGridLabels);
        EXPECT_FALSE(manager.GetCutPlanePartAttributes(i)->m_bShowGridVectors);
    }

    // Position and normal report whether they changed.
    EXPECT_TRUE(manager.SetNormal(0, XJVector(1, 0, 0)));
    // The second call passes the normal already set, so it reports no change.
    EXPECT_FALSE(manager.SetNormal(0, XJVector(1, 0, 0)));
    EXPECT_EQ(manager.GetNormal(0), XJVector(1, 0, 0));
}

// Two records are alike when every field is; each row changes one field of
// a copy, with the modification count put back so that only the field
// tells them apart.
template <class Record> void ExpectRecordEquality(const Record& base,
    const std::vector<std::pair<const char*, std::function<void(Record&)>>>& rows, bool equal)
{
    // Each row starts from a new copy of the base, so a change made by one row cannot reach the
    // next.
    for (const auto& row : rows)
    {
        Record copy;
        copy.CopyFrom(base);
        row.second(copy);
        // The setters raise the modification count, and the count takes part in the comparison.
        // Left as it is, it would make a row unequal even where the changed field still matches.
        copy.SetModificationCount(base.GetModificationCount());
        EXPECT_EQ(copy == base, equal) << row.first;
        // Both operators are checked, since a field left out of just one of them would make the
        // two disagree.
        EXPECT_EQ(copy != base, !equal) << row.first;
    }
}

TEST(DerivedRecords, CutPlanesCompareByPlaneAndFields)
{
    XJCutPlane base;
    base.SetID(2);
    base.SetName("Cut");
    base.SetPosition(XJVector(1, 2, 3));
    base.SetNormal(XJVector(0, 0, 1));
    using Rows = std::vector<std::pair<const char*, std::function<void(XJCutPlane&)>>>;
    // A plane is compared by where it lies, not by its stored numbers. The point (-4, 7, 3) has
    // the same product with the normal (0, 0, 1) as (1, 2, 3), namely 3, so it is on the same
    // plane. The length of the normal and the side it faces do not matter either.
    ExpectRecordEquality<XJCutPlane>(base,
        Rows{{"copy", [](XJCutPlane&) {}},
             {"another point of the plane", [](XJCutPlane& r) { r.SetPosition(XJVector(-4, 7, 3)); }},
             {"a longer normal", [](XJCutPlane& r) { r.SetNormal(XJVector(0, 0, 2.5f)); }},
             {"the normal turned round", [](XJCutPlane& r) { r.SetNormal(XJVector(0, 0, -1)); }},
             {"spacing within the tolerance", [](XJCutPlane& r) { r.SetGridSpacing(0.1000001f, true); }}},
        true);
    // The parallel plane lies at 3.5 instead of 3. The absolute spacing keeps the number 0.1 and
    // changes only the flag, which is enough to differ. The null name must compare as different
    // from "Cut" without being read as text.
    ExpectRecordEquality<XJCutPlane>(base,
        Rows{{"a parallel plane", [](XJCutPlane& r) { r.SetPosition(XJVector(1, 2, 3.5f)); }},
             {"a tilted normal", [](XJCutPlane& r) { r.SetNormal(XJVector(0, 0.1f, 1)); }},
             {"ID", [](XJCutPlane& r) { r.SetID(3); }},
             {"name", [](XJCutPlane& r) { r.SetName("Other"); }},
             {"name without storage", [](XJCutPlane& r) { r.SetName(nullptr); }},
             {"mapped scalar", [](XJCutPlane& r) { r.SetMappedScalarResultID(XJResultID(1, 0)); }},
             {"contour lines", [](XJCutPlane& r) { r.SetContourLinesResultID(XJResultID(1, 0)); }},
             {"mapped vector", [](XJCutPlane& r) { r.SetMappedVectorResultID(XJResultID(0, 1)); }},
             {"element filter", [](XJCutPlane& r) { r.SetElementFilter(4, 4); }},
             {"visible parts", [](XJCutPlane& r) { r.SetVisiblePartsOnly(true); }},
             {"grid spacing", [](XJCutPlane& r) { r.SetGridSpacing(0.2f, true); }},
             {"absolute spacing", [](XJCutPlane& r) { r.SetGridSpacing(0.1f, false); }},
             {"grid rotation", [](XJCutPlane& r) { r.SetGridRotation(0.5f); }},
             {"attached part", [](XJCutPlane& r) { r.SetAttachToPartIndex(0); }},
             {"clip plane", [](XJCutPlane& r) { r.SetAssociatedClipPlaneID(1); }}},
        false);
    XJCutPlane counted;
    counted.CopyFrom(base);
    // The count alone makes two otherwise equal records differ, which is why the helper above puts
    // it back.
    counted.IncrementModificationCount();
    EXPECT_FALSE(counted == base);
}

TEST(DerivedRecords, IsoObjectsAndCutSurfacesCompareFieldByField)
{
    XJIsoSurface iso;
    iso.SetID(1);
    iso.SetIsoValue(100.0f);
    using IsoRows = std::vector<std::pair<const char*, std::function<void(XJIsoSurface&)>>>;
    // The value 100.0005 is off by five parts in a million and still counts as equal, whereas 101
    // in the next table does not.
    ExpectRecordEquality<XJIsoSurface>(iso,
        IsoRows{{"copy", [](XJIsoSurface&) {}},
                {"value within the tolerance", [](XJIsoSurface& r) { r.SetIsoValue(100.0005f); }}},
        true);
    ExpectRecordEquality<XJIsoSurface>(iso,
        IsoRows{{"value", [](XJIsoSurface& r) { r.SetIsoValue(101.0f); }},
                {"iso result", [](XJIsoSurface& r) { r.SetIsoResultID(XJResultID(2, 0)); }},
                {"contour lines", [](XJIsoSurface& r) { r.SetContourLinesResultID(XJResultID(2, 0)); }},
                {"element filter", [](XJIsoSurface& r) { r.SetElementFilter(4, 0); }}},
        false);

    XJIsoVolume volume;
    volume.SetLimits(1.0f, 2.0f);
    using VolumeRows = std::vector<std::pair<const char*, std::function<void(XJIsoVolume&)>>>;
    ExpectRecordEquality<XJIsoVolume>(volume,
        VolumeRows{{"copy", [](XJIsoVolume&) {}},
                   {"limits within the tolerance", [](XJIsoVolume& r) { r.SetLimits(1.000001f, 2.0f); }}},
        true);
    // The range result (0, 0) differs from a volume that has none set, so zeros are a real result
    // ID and do not stand for undefined.
    ExpectRecordEquality<XJIsoVolume>(volume,
        VolumeRows{{"lower limit", [](XJIsoVolume& r) { r.SetLimits(0.5f, 2.0f); }},
                   {"upper limit", [](XJIsoVolume& r) { r.SetLimits(1.0f, 3.0f); }},
                   {"range result", [](XJIsoVolume& r) { r.SetIsoResultID(XJResultID(0, 0)); }}},
        false);

    XJCutSurface surface;
    surface.SetName("Surface");
    XJMatrix4 rounded;
    rounded.SetIdentity();
    // Matrices get no tolerance: 0.0000001 in one element is enough to make two surfaces differ,
    // unlike the iso values and limits above.
    rounded.m[12] = 1e-7f;
    using SurfaceRows = std::vector<std::pair<const char*, std::function<void(XJCutSurface&)>>>;
    ExpectRecordEquality<XJCutSurface>(surface, SurfaceRows{{"copy", [](XJCutSurface&) {}}}, true);
    // The matrix row captures rounded by reference. The rows are used only during this call, while
    // rounded is still alive.
    ExpectRecordEquality<XJCutSurface>(surface,
        SurfaceRows{{"matrix off by rounding", [&](XJCutSurface& r) { r.SetTransformationMatrix(rounded); }},
                    {"name", [](XJCutSurface& r) { r.SetName("Other"); }},
                    {"contour lines", [](XJCutSurface& r) { r.SetContourLinesResultID(XJResultID(0, 0)); }}},
        false);
}

TEST(DerivedArrays, FindByIDFromAStart)
{
    XJDerivedObjectList list(115, 2);
    // The ID 7 goes in twice on purpose. The list takes ready-made records as they come, whereas a
    // manager's Add refuses an ID that is taken.
    for (int id : {7, 8, 7})
    {
        // The test never deletes the plane; after Add the list is the only one to keep it.
        XJCutPlane* plane = new XJCutPlane;
        plane->SetID(id);
        list.Add(plane);
    }
    const XJIdentifiedArray<XJDerivedObjectSettings>& records = list.GetRecords();
    EXPECT_EQ(records.FindByID(7), 0);
    // The second argument is the index to start from. From 1 the search passes the first 7 at
    // index 0 and finds the other at index 2.
    EXPECT_EQ(records.FindByID(7, 1), 2);
    // ID 8 sits at index 1, before the start, and the search does not wrap round to it.
    EXPECT_EQ(records.FindByID(8, 2), -1);
    // A start equal to the number of records, 3, or far beyond it, 30, finds nothing and must not
    // read past the end.
    EXPECT_EQ(records.FindByID(7, 3), -1);
    EXPECT_EQ(records.FindByID(7, 30), -1);
    EXPECT_EQ(records.FindByID(9), -1);
}
} // namespace test_derived_managers
