// The four plane and surface managers: IDs, removal and the current object.
#include "XJODerivedObjects.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIdArrays.h"
#include "XJOPropertyGroupAPI.h"

#include <gtest/gtest.h>

namespace test_derived_managers
{
template <class Manager> class DerivedManagers : public testing::Test
{
  protected:
    Manager manager;
    XJDerivedObjectList& List() { return manager.GetList(); }
    int Add(int id) { return manager.Add(id); }
};

using Managers =
    testing::Types<XJCutPlaneManager, XJCutSurfaceManager, XJIsoSurfaceManager, XJIsoVolumeManager>;
TYPED_TEST_SUITE(DerivedManagers, Managers);

TYPED_TEST(DerivedManagers, FreeIDsAreReusedAtTheEnd)
{
    EXPECT_EQ(this->List().GetCurrentID(), -1);
    EXPECT_EQ(this->List().GetCurrentIndex(), -1);
    EXPECT_EQ(this->Add(-1), 0);
    EXPECT_EQ(this->Add(-1), 1);
    EXPECT_EQ(this->Add(-1), 2);
    EXPECT_EQ(this->List().GetID(2), 2);
    EXPECT_EQ(this->List().GetCurrentID(), 2);
    ASSERT_TRUE(this->List().Remove(1));
    EXPECT_FALSE(this->List().Remove(1));
    EXPECT_EQ(this->Add(-1), 2);
    EXPECT_EQ(this->List().GetID(2), 1);
    // A taken ID adds nothing.
    EXPECT_EQ(this->Add(2), -1);
    EXPECT_EQ(this->List().GetCount(), 3);
    EXPECT_EQ(this->List().GetFreeID(0), 3);
    EXPECT_EQ(this->List().GetFreeID(7), 7);
}

TYPED_TEST(DerivedManagers, CurrentObjectAfterRemovals)
{
    for (int id : {10, 11, 12, 13})
        this->Add(id);
    // Removing the current last one passes to the new last one.
    EXPECT_EQ(this->List().GetCurrentID(), 13);
    this->List().RemoveIndex(3);
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    // A middle one passes to the one that followed it.
    ASSERT_TRUE(this->List().SetCurrent(11));
    this->List().RemoveIndex(1);
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    EXPECT_EQ(this->List().GetCurrentIndex(), 1);
    // The first one likewise.
    this->List().SetCurrentByIndex(0);
    this->List().RemoveIndex(0);
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    // Removing another than the current keeps it; unknown IDs keep it too.
    EXPECT_FALSE(this->List().SetCurrent(99));
    EXPECT_EQ(this->List().GetCurrentID(), 12);
    // The only one: none is current.
    ASSERT_EQ(this->List().GetCount(), 1);
    this->List().RemoveIndex(0);
    EXPECT_EQ(this->List().GetCurrentID(), -1);
    EXPECT_TRUE(this->List().SetCurrent(-1));
}

TYPED_TEST(DerivedManagers, IndexRanges)
{
    int first = 9, last = 9;
    ASSERT_TRUE(this->List().GetIndexRange(-1, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
    this->Add(-1);
    this->Add(-1);
    ASSERT_TRUE(this->List().GetIndexRange(1, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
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
    manager.Add(4);
    manager.Add(-1);
    EXPECT_EQ(manager.GetCurrentCutPlaneID(), 0);
    EXPECT_EQ(manager.GetCurrentCutPlaneIndex(), 1);
    EXPECT_TRUE(manager.SetCurrentCutPlane(4));
    EXPECT_EQ(manager.GetCurrentCutPlaneIndex(), 0);
    manager.SetCurrentCutPlaneByIndex(1);
    EXPECT_EQ(manager.GetCurrentCutPlaneID(), 0);
    EXPECT_TRUE(manager.Remove(0));
    EXPECT_EQ(manager.GetCurrentCutPlaneID(), 4);
}
} // namespace test_derived_managers

namespace test_derived_managers
{
TYPED_TEST(DerivedManagers, PaletteColourWrapsEverySixteen)
{
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(this->Add(-1), i);
    const XJColorF first = this->List().GetPartAttributes(0)->m_material.m_aDiffuse[0];
    const XJColorF second = this->List().GetPartAttributes(1)->m_material.m_aDiffuse[0];
    const XJColorF seventeenth = this->List().GetPartAttributes(16)->m_material.m_aDiffuse[0];
    const XJColorF eighteenth = this->List().GetPartAttributes(17)->m_material.m_aDiffuse[0];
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
    EXPECT_EQ(manager.FindByMapScalarResultID(XJResultID(7, 1)), 1);
    EXPECT_EQ(manager.FindByContourLinesResultID(XJResultID(4, 0)), 1);
    EXPECT_EQ(manager.FindByMapVectorResultID(XJResultID(9, -1)), 2);
    EXPECT_EQ(manager.FindByMapVectorResultID(XJResultID(4, 0)), -1);
    XJResultIDArray ids;
    manager.GetScalarResultIDs(ids);
    // Mapped then contour per cut plane, each once, none undefined.
    ASSERT_EQ(ids.GetNumItems(), 2);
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
    surfaces.GetScalarResultIDs(ids);
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids.Get(0), XJResultID(2, -1));
    EXPECT_EQ(ids.Get(1), XJResultID(5, -1));
    XJIsoVolumeManager volumes;
    volumes.Add(-1);
    volumes.GetIsoVolume(0)->SetIsoResultID(XJResultID(3, -1));
    volumes.GetScalarResultIDs(ids);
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
    a.SetGridSpacing(0.25f, false);
    a.SetGridOffsetJ(0.0f);
    a.SetGridRotation(1.5f);
    a.SetAssociatedClipPlaneID(8);
    a.SetAttachToPartIndex(2);
    a.SetVectorResultAsDisplacement(true);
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

    for (const char* name : {static_cast<const char*>(nullptr), "  "})
    {
        XJPropertyGroupAPI plain;
        plain.SetGroupType(115);
        if (name)
            plain.SetString(13001, XJString(name), true);
        plain.SetFloat(13009, 0.25f, true);
        ASSERT_TRUE(to.ApplyPropertyGroup(0, plain));
        EXPECT_TRUE(b.GetName() == "Cutplane 4") << (name ? "blanks" : "no name");
        EXPECT_EQ(b.GetGridOffsetI(), 0.25f);
        // Fields the group does not carry keep their values.
        EXPECT_EQ(b.GetGridRotation(), 1.5f);
    }
    EXPECT_FALSE(to.ApplyPropertyGroup(3, group));
}
} // namespace test_derived_managers
