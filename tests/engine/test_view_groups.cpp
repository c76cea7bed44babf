// A view's settings written as property groups and applied to another view.
#include "XJODropShadow.h"
#include "XJORef.h"
#include "XJOLightConfig.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
#include "XJOView.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace test_view_groups
{

// Two colours count as the same when r, g and b are exactly equal; nothing else a colour may hold
// takes part.
bool Same(const XJColor& a, const XJColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A group may carry one of the two clip distances, but the view judges them together. A far of 20
// alone joins the near of 0.01 the view already has. A near of 30 alone does not fit in front of
// the view's far distance, so the view stays on default clipping. The call answers true both
// times, so its result does not tell whether the pair was taken.
TEST(ViewGroups, ClipDistancesApplyAsAPair)
{
    XJView view(1);
    XJPropertyGroupAPI farOnly;
    farOnly.SetGroupType(101);
    farOnly.SetFloat(1006, 20.0f, true);
    EXPECT_TRUE(view.ApplyPropertyGroup(farOnly));
    float n = 0.0f, f = 0.0f;
    view.GetClipDistances(&n, &f);
    EXPECT_FLOAT_EQ(n, 0.01f);
    EXPECT_FLOAT_EQ(f, 20.0f);

    XJView other(2);
    XJPropertyGroupAPI nearBeyondFar;
    nearBeyondFar.SetGroupType(101);
    nearBeyondFar.SetFloat(1005, 30.0f, true);
    EXPECT_TRUE(other.ApplyPropertyGroup(nearBeyondFar));
    EXPECT_TRUE(other.IsDefaultClipping());
}

TEST(ViewGroups, ApplicationTypesAreRefused)
{
    // The refusal goes by the type of the group, before its properties count: 1002 is one that
    // would switch the title on, and the title must still be off after the call.
    XJView view(1);
    XJPropertyGroupAPI group;
    group.SetType(500);
    group.SetBool(1002, 1, true);
    EXPECT_FALSE(view.ApplyPropertyGroup(group));
    EXPECT_FALSE(view.GetViewSettings().GetShowTitle());
}

// Carries settings from view 3 to view 4 through one container. The ids differ on purpose of the
// check: the groups are not tied to the view that wrote them, and b must take them as its own.
TEST(ViewGroups, WrittenGroupsGiveAnotherViewTheSameSettings)
{
    XJView a(3);
    a.SetTitle(XJString("Front"));
    a.SetDescription(XJString("Seen from the front"));
    a.SetAutoClipping(true);
    // Three different factors, so that a mix-up of the axes shows: b is asked for index 2 and must
    // answer 3, not 1 or 2.
    a.SetModelScaleFactorsXYZ(1.0f, 2.0f, 3.0f);
    a.GetViewSettings().SetShowTitle(true);
    a.GetViewSettings().SetStateInfoType(2);
    a.GetViewSettings().SetMoveAsMode(3);
    a.GetRenderSettings().SetByteNormals(false);
    a.GetDrawSettings().SetMeshFactor(2.5f);
    a.GetDrawSettings().SetTextColor(XJColor(10, 20, 30));
    a.GetViewSettings().GetFog().SetFogMode(2);
    a.GetViewSettings().GetFog().SetFogColor(XJColor(1, 2, 3));
    // No centre colour is set by hand. The 50, 70, 150 expected from b further down is what a
    // radial background has without one.
    a.GetBackground().SetType(XJBackground::kRadial, true);
    // An explicit pair is set although auto clipping is on. The two are separate settings, and b
    // has to read back both.
    a.SetClipDistances(0.5f, 50.0f);
    XJLightConfigBase* sun = XJLightConfigBase::CreateLightConfig(XJLightConfigBase::kSunAndHeadlight);
    a.SetLightConfig(sun);

    XJPropertyGroupAPI all;
    ASSERT_TRUE(a.GetAllPropertyGroups(all));
    // The animation control writes its group (no frames: no frame groups)
    // after the navigation handler.
    ASSERT_EQ(all.GetNumSubGroups(), 6);
    // The position in the container is part of the check: a group that is written earlier, later
    // or in addition fails here, even if b could still read it. Whoever adds a group has to extend
    // this list and the count above.
    EXPECT_EQ(all.GetSubGroup(0)->GetType(), 101);
    EXPECT_EQ(all.GetSubGroup(1)->GetType(), 102);
    EXPECT_EQ(all.GetSubGroup(2)->GetType(), 127);
    EXPECT_EQ(all.GetSubGroup(3)->GetType(), 105);
    EXPECT_EQ(all.GetSubGroup(4)->GetType(), 103);
    EXPECT_EQ(all.GetSubGroup(5)->GetType(), 128);

    XJView b(4);
    ASSERT_TRUE(b.ApplyAllPropertyGroups(all));
    EXPECT_EQ(std::string(~b.GetTitle()), "Front");
    EXPECT_EQ(std::string(~b.GetDescription()), "Seen from the front");
    EXPECT_TRUE(b.IsAutoClipping());
    EXPECT_FLOAT_EQ(b.GetModelScaleFactors()[2], 3.0f);
    EXPECT_TRUE(b.GetViewSettings().GetShowTitle());
    EXPECT_EQ(b.GetViewSettings().GetStateInfoType(), 2);
    EXPECT_EQ(b.GetViewSettings().GetMoveAsMode(), 3);
    EXPECT_FALSE(b.GetRenderSettings().GetByteNormals());
    EXPECT_FLOAT_EQ(b.GetDrawSettings().GetMeshFactor(), 2.5f);
    EXPECT_TRUE(Same(b.GetDrawSettings().GetTextColor(), XJColor(10, 20, 30)));
    EXPECT_EQ(b.GetViewSettings().GetFog().GetFogMode(), 2);
    EXPECT_TRUE(Same(*b.GetViewSettings().GetFog().GetFogColor(), XJColor(1, 2, 3)));
    EXPECT_EQ(b.GetBackground().GetType(), XJBackground::kRadial);
    EXPECT_TRUE(Same(b.GetBackground().GetCenterColor(), XJColor(50, 70, 150)));
    float n = 0.0f, f = 0.0f;
    b.GetClipDistances(&n, &f);
    EXPECT_FLOAT_EQ(n, 0.5f);
    EXPECT_FLOAT_EQ(f, 50.0f);
    ASSERT_NE(b.GetLightConfig(), nullptr);
    EXPECT_EQ(b.GetLightConfig()->GetType(), XJLightConfigBase::kSunAndHeadlight);
    // The group carries a description of the light, not the object: b ends up with the same type
    // but a config of its own, so the two views do not share one.
    EXPECT_NE(b.GetLightConfig(), sun);
}

TEST(ViewGroups, ALogoTakesOnlyAnImage)
{
    XJView view(1);
    // Both refs live to the end of the test, so the addresses compared below belong to objects
    // that still exist.
    XJRef<XJRGBImage> image(new XJRGBImage);
    view.GetViewLogo().SetImage(image.Get());
    XJRef<XJPropertyGroupAPI> other(new XJPropertyGroupAPI);
    XJPropertyGroupAPI group;
    group.SetGroupType(101);
    // A live object of the wrong class. The view has to find out that it is no image and keep the
    // old one; taking the pointer unchecked would make the logo treat a property group as pixels.
    // The rest of the group still counts as applied, hence true.
    group.SetPointer(1402, other.Get(), true);
    ASSERT_TRUE(view.ApplyPropertyGroup(group));
    EXPECT_EQ(view.GetViewLogo().GetImage(), image.Get());
    // Null is not a wrong class but a value with a meaning: it takes the image away.
    group.SetPointer(1402, nullptr, true);
    ASSERT_TRUE(view.ApplyPropertyGroup(group));
    EXPECT_EQ(view.GetViewLogo().GetImage(), nullptr);
}

// Offset and size are pairs whose members have properties of their own. With 1083 set to 50 the
// offset goes to 50, 45, and with 1086 set to 70 the size goes to 90, 70; the 45 and the 90 are
// what the view had before.
TEST(ViewGroups, OneMemberOfTheCrossOffsetKeepsTheOther)
{
    XJView view(1);
    XJPropertyGroupAPI group;
    group.SetGroupType(101);
    group.SetInt(1083, 50, true);
    group.SetInt(1086, 70, true);
    ASSERT_TRUE(view.ApplyPropertyGroup(group));
    EXPECT_EQ(view.GetAxisCross().GetFixedAnchorOffset()[0], 50);
    EXPECT_EQ(view.GetAxisCross().GetFixedAnchorOffset()[1], 45);
    EXPECT_EQ(view.GetAxisCross().GetFixedAnchorSize()[0], 90);
    EXPECT_EQ(view.GetAxisCross().GetFixedAnchorSize()[1], 70);
}

// A container with one type-122 group per item id.
void AddTextGroups(XJPropertyGroupAPI& all, const std::vector<int>& ids)
{
    for (int id : ids)
    {
        // Several groups of the same type sit side by side here, so a fresh sub-group id is
        // fetched for each round of the loop.
        XJPropertyGroupAPI* g = all.AddCreateGroup(all.GetNextFreeSubGroupId(), 122);
        // A failing ASSERT leaves this helper but not the test that called it, which is why the
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->SetGroupType(122));
        // Target 0 stays 1 whichever view the groups are meant for; the view with id 2 below
        // accepts them as well. Target 1 names the text item.
        g->SetTargetID(0, 1);
        g->SetTargetID(1, id);
        g->SetString(19001, XJString::Format("text %d", id), true);
    }
}

TEST(ViewGroups, TextGroupsFindOrMakeTheirItems)
{
    XJView view(1);
    XJPropertyGroupAPI all;
    // Ascending ids from 0 match the ids an empty view gives to new items, so a second pass finds
    // items 0, 1 and 2 by id and changes them.
    ASSERT_NO_FATAL_FAILURE(AddTextGroups(all, {0, 1, 2}));
    ASSERT_TRUE(view.ApplyAllPropertyGroups(all));
    XJViewTextManager& texts = view.GetViewTextManager();
    ASSERT_EQ(texts.GetNumItems(), 3);
    for (int id = 0; id < 3; ++id)
    {
        ASSERT_NE(texts.FindItem(id), nullptr);
        EXPECT_EQ(std::string(~texts.FindItem(id)->GetText()), "text " + std::to_string(id));
    }
    // Applying them again changes the items, it adds none.
    ASSERT_TRUE(view.ApplyAllPropertyGroups(all));
    EXPECT_EQ(texts.GetNumItems(), 3);

    // The id in a group serves to find an item, not to name a new one. Item 4 does not exist in
    // this empty view, so one is made, and it gets the first free id, 0, while its text still says
    // 4.
    XJView other(2);
    XJPropertyGroupAPI one;
    ASSERT_NO_FATAL_FAILURE(AddTextGroups(one, {4}));
    ASSERT_TRUE(other.ApplyAllPropertyGroups(one));
    ASSERT_EQ(other.GetViewTextManager().GetNumItems(), 1);
    EXPECT_EQ(other.GetViewTextManager().GetItem(0)->GetID(), 0);
    EXPECT_EQ(std::string(~other.GetViewTextManager().GetItem(0)->GetText()), "text 4");
}

// The drop-shadow values go through the shadow's setters: what reads back
// is what the shadow stored, and the shadow draws with it.
TEST(ViewGroups, DropShadowValuesAreStoredAsTheShadowStoresThem)
{
    const struct
    {
        // The sign is dropped and the size is not capped: -3 is stored as 3, while FLT_MAX comes
        // back unchanged.
        float given, stored;
    } distances[] = {{-3.0f, 3.0f}, {2.5f, 2.5f}, {-0.0f, 0.0f}, {FLT_MAX, FLT_MAX}};
    for (const auto& c : distances)
    {
        XJView view(1);
        XJPropertyGroupAPI group;
        group.SetGroupType(101);
        group.SetFloat(1504, c.given, true);
        group.SetBool(1501, true, true);
        group.SetInt(1502, 0, true);
        group.SetColor(1503, XJColor(200, 10, 20), true);
        group.SetBool(1505, true, true);
        // One false between two true neighbours, so that 1505, 1506 and 1507 cannot be swapped
        // unnoticed.
        group.SetBool(1506, false, true);
        group.SetBool(1507, true, true);
        ASSERT_TRUE(view.ApplyPropertyGroup(group));
        XJPropertyGroupAPI back;
        ASSERT_TRUE(view.GetPropertyGroup(back));
        EXPECT_EQ(back.GetFloat(1504, 0.0f), c.stored) << c.given;
        // The fallback handed to each of these bool and int getters is the opposite of, or
        // different from, the expected value. A property missing from the written group therefore
        // fails instead of passing by its default.
        EXPECT_TRUE(back.GetBool(1501, false));
        EXPECT_EQ(back.GetInt(1502, -1), 0);
        EXPECT_TRUE(Same(back.GetColor(1503, XJColor()), XJColor(200, 10, 20)));
        EXPECT_TRUE(back.GetBool(1505, false));
        EXPECT_FALSE(back.GetBool(1506, true));
        EXPECT_TRUE(back.GetBool(1507, false));

        XJDropShadow& shadow = view.GetDropShadow();
        EXPECT_EQ(shadow.GetFixedDistance(), c.stored) << c.given;
        EXPECT_TRUE(shadow.IsEnabled());
        EXPECT_EQ(shadow.GetType(), 0);
        EXPECT_TRUE(shadow.GetClipModel());
        EXPECT_FALSE(shadow.GetClipShadowmodel());
        EXPECT_TRUE(shadow.GetOverlayModelOnShadow());
    }
}

// What a caller sets on the shadow itself is the view's value: the group
// reads it back and a group with other values leaves it.
TEST(ViewGroups, TheShadowsOwnSettersAreTheViewsValues)
{
    XJView view(1);
    view.GetDropShadow().SetType(XJDropShadow::kFollowModel);
    view.GetDropShadow().SetEnabled(true);
    XJPropertyGroupAPI colour;
    colour.SetGroupType(101);
    // The colour is the sole property in this group. What a group leaves out means "keep", not
    // "reset to default", so the type and the enabled flag must survive.
    colour.SetColor(1503, XJColor(1, 2, 3), true);
    ASSERT_TRUE(view.ApplyPropertyGroup(colour));

    XJPropertyGroupAPI back;
    ASSERT_TRUE(view.GetPropertyGroup(back));
    EXPECT_TRUE(back.GetBool(1501, false));
    EXPECT_EQ(back.GetInt(1502, -1), int(XJDropShadow::kFollowModel));
    EXPECT_TRUE(Same(back.GetColor(1503, XJColor()), XJColor(1, 2, 3)));
    // Goes through the const overload, which has to reach the same shadow as the one the setters
    // changed.
    const XJView& constView = view;
    EXPECT_TRUE(constView.GetDropShadow().IsEnabled());
    EXPECT_EQ(constView.GetDropShadow().GetType(), int(XJDropShadow::kFollowModel));
}

TEST(ViewGroups, OverlaysTravelWithTheView)
{
    XJView a(3);
    XJInfoBox& box = a.GetInfoBox();
    box.SetShowIDs(true);
    box.SetWidth(200);
    box.SetCustom1(XJString("Run 7"));
    // The empty middle line matters: it must still be there after the text went through the group,
    // not be swallowed as a separator.
    box.SetCustomtext(XJString("one\n\nthree"));
    box.SetUserMode(true);
    XJAxisCross& cross = a.GetAxisCross();
    cross.SetShowOrigin(true);
    cross.SetFixedAnchor(3);
    const int offset[2] = {11, 12};
    cross.SetFixedAnchorOffset(offset);
    cross.SetOrigin(XJVector(1.0f, 2.0f, 3.0f));
    cross.SetZAxisName(XJString("w"));
    cross.SetYAxisColor(XJColor(1, 2, 3));
    cross.SetOriginMaxTicks(5);
    XJViewLogo& logo = a.GetViewLogo();
    XJRef<XJRGBImage> image(new XJRGBImage);
    logo.SetImage(image.Get());
    logo.SetLogoPosition(3);
    logo.SetLogoAlpha(0.25f);
    a.GetDropShadow().SetEnabled(true);
    a.GetDropShadow().SetFixedDistance(4.5f);
    XJNavigationCube& cube = a.GetNavigationCube();
    cube.SetEnabled(true);
    cube.SetAnchor(2);
    cube.SetAnchorOffset(7, 8);
    cube.SetViewportSize(100, 90);
    cube.SetFaceName(5, XJString("Top"));
    cube.SetZFaceColor(XJColor(9, 8, 7));
    cube.SetFontSize(0.3f);
    cube.SetFaceImage(2, image.Get());
    cube.SetShowAxisLabels(true);
    cube.SetYAxisLabel(XJString("north"));
    for (int i = 0; i < 2; ++i)
    {
        // The items get no id here; the manager numbers them 0 and 1 as they are added. They are
        // handed over to it and not deleted by the test.
        XJViewTextItem* item = new XJViewTextItem;
        item->SetText(XJString::Format("label %d", i));
        item->SetPositionBase(i);
        a.GetViewTextManager().AddItem(item);
    }

    XJPropertyGroupAPI all;
    ASSERT_TRUE(a.GetAllPropertyGroups(all));
    XJView b(4);
    ASSERT_TRUE(b.ApplyAllPropertyGroups(all));

    const XJInfoBox& bb = b.GetInfoBox();
    EXPECT_TRUE(bb.GetShowIDs());
    EXPECT_TRUE(bb.GetUserMode());
    EXPECT_EQ(bb.GetWidth(), 200);
    EXPECT_EQ(std::string(~bb.GetCustom1()), "Run 7");
    EXPECT_EQ(std::string(~bb.GetCustomtext()), "one\n\nthree");
    const XJAxisCross& bc = b.GetAxisCross();
    EXPECT_TRUE(bc.GetShowOrigin());
    EXPECT_EQ(bc.GetFixedAnchor(), 3);
    EXPECT_EQ(bc.GetFixedAnchorOffset()[0], 11);
    EXPECT_EQ(bc.GetFixedAnchorOffset()[1], 12);
    EXPECT_FLOAT_EQ(bc.GetOrigin().z, 3.0f);
    EXPECT_EQ(std::string(~bc.GetZAxisName()), "w");
    EXPECT_TRUE(Same(bc.GetYAxisColor(), XJColor(1, 2, 3)));
    EXPECT_EQ(bc.GetOriginMaxTicks(), 5);
    // Unlike the light config, an image travels as a pointer: both views show the same object,
    // here and for the cube's face 2.
    EXPECT_EQ(b.GetViewLogo().GetImage(), image.Get());
    EXPECT_EQ(b.GetViewLogo().GetPosition(), 3);
    EXPECT_FLOAT_EQ(b.GetViewLogo().GetLogoAlpha(), 0.25f);
    EXPECT_TRUE(b.GetDropShadow().IsEnabled());
    EXPECT_FLOAT_EQ(b.GetDropShadow().GetFixedDistance(), 4.5f);
    const XJNavigationCube& bn = b.GetNavigationCube();
    EXPECT_TRUE(bn.IsEnabled());
    EXPECT_EQ(bn.GetAnchor(), 2);
    EXPECT_EQ(bn.GetAnchorOffset()[0], 7);
    EXPECT_EQ(bn.GetAnchorOffset()[1], 8);
    EXPECT_EQ(bn.GetViewportSize()[0], 100);
    EXPECT_EQ(bn.GetViewportSize()[1], 90);
    EXPECT_EQ(std::string(~bn.GetFaceName(5)), "Top");
    EXPECT_TRUE(Same(bn.GetZFaceColor(), XJColor(9, 8, 7)));
    EXPECT_FLOAT_EQ(bn.GetFontSize(), 0.3f);
    EXPECT_EQ(bn.GetFaceImage(2), image.Get());
    EXPECT_TRUE(bn.GetShowAxisLabels());
    EXPECT_EQ(std::string(~bn.GetYAxisLabel()), "north");
    ASSERT_EQ(b.GetViewTextManager().GetNumItems(), 2);
    // View b had no text items, so its groups create them in the order they were written, which
    // gives the same ids as in a.
    for (int i = 0; i < 2; ++i)
    {
        const XJViewTextItem* item = b.GetViewTextManager().GetItemConst(i);
        EXPECT_EQ(item->GetID(), i);
        EXPECT_EQ(std::string(~item->GetText()), "label " + std::to_string(i));
        EXPECT_EQ(item->GetPositionBase(), i);
    }
}

} // namespace test_view_groups
