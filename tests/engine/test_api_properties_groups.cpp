/*
 * Checks how a property group manages its type, its target ids, its own id and its sub-groups.
 * Setting a type sizes the target array from a per-type count and fills it with an unset marker,
 * and the group is complete once no marker is left. Tests hold their top-level groups by
 * reference, while sub-groups are kept alive by their parent. The later tests cover automatic
 * sub-group ids, searching, and the two ways of copying, which differ in whether the target ids
 * come along.
 */
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_api_properties_groups
{

namespace APIGroupTest
{
// The marker for a target without an id, equal to INT_MAX - 1. It is also the answer for an index
// outside the array, so it cannot serve as a real id.
const int kUnset = 2147483646;

// Takes a copy of the ids, so a test can compare length and contents in one step.
std::vector<int> TargetIDs(const XJPropertyGroupAPI& group)
{
    std::vector<int> ids;
    for (int i = 0; i < group.GetNumTargetIDs(); ++i)
        ids.push_back(group.GetTargetID(i));
    return ids;
}

// Holds one reference for the test's lifetime.
struct Held : XJRef<XJPropertyGroupAPI>
{
    Held() : XJRef(new XJPropertyGroupAPI) {}
};

TEST(APIPropertyGroup, NewGroupHasNoTypeIdOrTargets)
{
    Held g;
    EXPECT_EQ(g->GetGroupType(), -1);
    EXPECT_EQ(g->GetId(), -1);
    EXPECT_EQ(g->GetNumTargetIDs(), 0);
    EXPECT_EQ(g->GetNumValues(), 0);
    EXPECT_EQ(g->GetNumSubGroups(), 0);
    EXPECT_STREQ(g->GetClassName(), "XJPropertyGroup");
    EXPECT_FALSE(g->IsComplete());
}

TEST(APIPropertyGroup, TargetCountsPerType)
{
    // Indexed by type minus 100: type 119 reads entry 19 and expects 4 targets. The -1 at entry 6
    // is type 106, which has no count although it lies inside the range.
    const int expected[30] = {1, 1, 1, 1, 2, 1, -1, 1, 3, 3, 4, 5, 2, 2, 1,
                              2, 2, 2, 2, 4, 1, 2,  2, 3, 3, 2, 3, 1, 1, 2};
    for (int type = 100; type <= 129; ++type)
        EXPECT_EQ(XJPropertyGroupAPI::GetTypeTargetCount(type), expected[type - 100]) << type;
    // Values just outside the range and around 500, where the count is unknown as well.
    for (int type : {-1, 0, 99, 130, 499, 500, 501})
        EXPECT_EQ(XJPropertyGroupAPI::GetTypeTargetCount(type), -1) << type;
}

TEST(APIPropertyGroup, PartAttributesCompleteOnlyWhenAllTargetsAreSet)
{
    Held g;
    ASSERT_TRUE(g->SetGroupType(119));
    EXPECT_EQ(g->GetGroupType(), 119);
    EXPECT_EQ(TargetIDs(*g), std::vector<int>(4, kUnset));
    for (int i = 0; i < 4; ++i)
    {
        // Checked before each assignment, so the group is seen as incomplete with zero, one, two
        // and three targets set.
        EXPECT_FALSE(g->IsComplete()) << i;
        // Target 1 gets the id 0 to show that zero counts as set; only the marker holds
        // completeness back.
        g->SetTargetID(i, i == 1 ? 0 : 10 + i);
    }
    EXPECT_TRUE(g->IsComplete());
    EXPECT_EQ(TargetIDs(*g), (std::vector<int>{10, 0, 12, 13}));

    // Setting the type again starts over.
    ASSERT_TRUE(g->SetGroupType(108));
    EXPECT_EQ(TargetIDs(*g), std::vector<int>(3, kUnset));
    EXPECT_FALSE(g->IsComplete());
}

TEST(APIPropertyGroup, TypesWithoutTargets)
{
    struct Case
    {
        int type;
        bool complete;
    };
    // Without targets the type alone decides: 499 can never be complete this way, while 500 and
    // 501 are complete at once.
    const Case cases[] = {{106, false}, {99, false}, {130, false},
                          {499, false}, {500, true}, {501, true}};
    for (const Case& c : cases)
    {
        Held g;
        // Gives the group four targets first, so the checks below show that changing the type
        // drops them.
        ASSERT_TRUE(g->SetGroupType(119));
        ASSERT_TRUE(g->SetGroupType(c.type)) << c.type;
        EXPECT_EQ(g->GetGroupType(), c.type);
        EXPECT_EQ(g->GetNumTargetIDs(), 0) << c.type;
        EXPECT_EQ(g->IsComplete(), c.complete) << c.type;
    }
}

TEST(APIPropertyGroup, ApplicationGroupNeedsItsTargetsSet)
{
    Held g;
    ASSERT_TRUE(g->SetGroupType(600));
    // Types from 500 on have no fixed count, so the caller sets the number. From then on the
    // markers count again, and the group is incomplete until both ids are given.
    ASSERT_TRUE(g->SetNumTargetIDs(2));
    EXPECT_FALSE(g->IsComplete());
    g->SetTargetID(0, 1);
    g->SetTargetID(1, 2);
    EXPECT_TRUE(g->IsComplete());
}

TEST(APIPropertyGroup, ResizedTargetsAreUnsetNotLeftOver)
{
    Held g;
    ASSERT_TRUE(g->SetGroupType(111));
    for (int i = 0; i < 5; ++i)
        g->SetTargetID(i, 7);
    // Reallocated: every entry is the unset marker, never old memory.
    ASSERT_TRUE(g->SetNumTargetIDs(3));
    EXPECT_EQ(TargetIDs(*g), std::vector<int>(3, kUnset));
    ASSERT_TRUE(g->SetNumTargetIDs(8));
    EXPECT_EQ(TargetIDs(*g), std::vector<int>(8, kUnset));

    // Same size: the ids stay.
    g->SetTargetID(2, 42);
    // Asking for the present size must not reallocate, because that would reset the ids to the
    // marker.
    ASSERT_TRUE(g->SetNumTargetIDs(8));
    EXPECT_EQ(g->GetTargetID(2), 42);

    // Zero and negative sizes answer false, yet they still leave the array empty rather than
    // keeping the eight old entries.
    EXPECT_FALSE(g->SetNumTargetIDs(0));
    EXPECT_EQ(g->GetNumTargetIDs(), 0);
    EXPECT_FALSE(g->SetNumTargetIDs(-3));
    EXPECT_EQ(g->GetNumTargetIDs(), 0);
}

TEST(APIPropertyGroup, TargetIndicesOutsideTheArray)
{
    Held g;
    ASSERT_TRUE(g->SetGroupType(112));
    // Type 112 has two targets, so index 2 is the first one outside. Such writes are dropped and
    // such reads give the marker.
    g->SetTargetID(2, 5);
    g->SetTargetID(-1, 5);
    EXPECT_EQ(TargetIDs(*g), std::vector<int>(2, kUnset));
    EXPECT_EQ(g->GetTargetID(2), kUnset);
    EXPECT_EQ(g->GetTargetID(-1), kUnset);
}

TEST(APIPropertyGroup, SubGroupIds)
{
    Held parent;
    std::vector<XJPropertyGroupAPI*> children;
    for (int i = 0; i < 5; ++i)
    {
        XJPropertyGroupAPI* child = new XJPropertyGroupAPI;
        // An id of -1 asks the parent for a number. The fourth child brings its own 7, and the
        // fifth then gets 8, not the free 3.
        child->SetId(i == 3 ? 7 : -1);
        ASSERT_TRUE(parent->AddGroup(child));
        children.push_back(child);
    }
    std::vector<int> ids;
    for (XJPropertyGroupAPI* child : children)
        ids.push_back(child->GetId());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 7, 8}));
    // The parent holds the only reference, so the test must not release the children, and their
    // pointers are good only while the parent lives.
    EXPECT_EQ(XJRefCountClass::GetRefCount(children[0]), 1);

    // An explicit id stays even when another sub-group has it.
    XJPropertyGroupAPI* twin = new XJPropertyGroupAPI;
    twin->SetId(1);
    ASSERT_TRUE(parent->AddGroup(twin));
    EXPECT_EQ(twin->GetId(), 1);
    EXPECT_EQ(parent->GetNumSubGroups(), 6);
    EXPECT_EQ(parent->SubGroupAt(5), twin);
    // The argument is a position, not an id: the group at position 3 has the id 7.
    EXPECT_EQ(parent->GetSubGroup(3), children[3]);

    EXPECT_FALSE(parent->AddGroup(nullptr));
    EXPECT_EQ(parent->GetNumSubGroups(), 6);
}

TEST(APIPropertyGroup, AddCreateGroupMakesNoTargets)
{
    Held parent;
    // Unlike SetGroupType, this sets the type without creating the three targets that type 108
    // calls for.
    XJPropertyGroupAPI* made = parent->AddCreateGroup(4, 108);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), 4);
    EXPECT_EQ(made->GetGroupType(), 108);
    EXPECT_EQ(made->GetNumTargetIDs(), 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(made), 1);

    XJPropertyGroupAPI* numbered = parent->AddCreateGroup(-1, 119);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->GetId(), 5);

    EXPECT_EQ(parent->FindSubGroup(4, 108), made);
    // In a search, -1 for the id or for the type matches anything; otherwise both must agree.
    EXPECT_EQ(parent->FindSubGroup(-1, 119), numbered);
    EXPECT_EQ(parent->FindSubGroup(4, -1), made);
    EXPECT_EQ(parent->FindSubGroup(4, 119), nullptr);
}

TEST(APIPropertyGroup, CopyFromKeepsTargetsCopyWithTargetIDsTakesThem)
{
    Held source;
    ASSERT_TRUE(source->SetGroupType(110));
    for (int i = 0; i < 4; ++i)
        source->SetTargetID(i, 100 + i);
    source->SetId(3);
    ASSERT_TRUE(source->SetInt(9001, 12, false));
    ASSERT_NE(source->AddCreateGroup(2, 111), nullptr);

    Held plain;
    ASSERT_TRUE(plain->SetGroupType(113));
    plain->SetTargetID(0, 1);
    plain->SetTargetID(1, 2);
    // The call goes through the base class, which copies type, id, values and sub-groups but not
    // target ids. The two old ids stay, although type 110 normally has four.
    XJPropertyGroup& asBase = *plain;
    ASSERT_TRUE(asBase.CopyFrom(*source));
    EXPECT_EQ(plain->GetGroupType(), 110);
    EXPECT_EQ(plain->GetId(), 3);
    EXPECT_EQ(plain->GetInt(9001, -1), 12);
    EXPECT_EQ(plain->GetNumSubGroups(), 1);
    EXPECT_EQ(TargetIDs(*plain), (std::vector<int>{1, 2}));

    Held full;
    ASSERT_TRUE(full->SetGroupType(113));
    ASSERT_TRUE(full->CopyWithTargetIDs(*source));
    EXPECT_EQ(full->GetGroupType(), 110);
    EXPECT_EQ(full->GetInt(9001, -1), 12);
    EXPECT_EQ(TargetIDs(*full), (std::vector<int>{100, 101, 102, 103}));
    EXPECT_TRUE(full->IsComplete());

    // Onto itself nothing is lost.
    ASSERT_TRUE(full->CopyWithTargetIDs(*full));
    // Copying onto itself must not clear the ids or values before they have been read.
    EXPECT_EQ(TargetIDs(*full), (std::vector<int>{100, 101, 102, 103}));
    EXPECT_EQ(full->GetInt(9001, -1), 12);

    // The array holds the two values 5 and 6. The target count follows the array given, not the
    // group's type, so four targets become two.
    XJIntArray ids(5, 6);
    full->CopyTargetIDs(ids);
    EXPECT_EQ(TargetIDs(*full), (std::vector<int>{5, 6}));
}
} // namespace APIGroupTest

} // namespace test_api_properties_groups
