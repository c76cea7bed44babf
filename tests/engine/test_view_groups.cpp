// A view's settings written as property groups and applied to another view.
#include "XJOLightConfig.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOView.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace test_view_groups
{

bool Same(const XJColor& a, const XJColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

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
    XJView view(1);
    XJPropertyGroupAPI group;
    group.SetType(500);
    group.SetBool(1002, 1, true);
    EXPECT_FALSE(view.ApplyPropertyGroup(group));
    EXPECT_FALSE(view.GetViewSettings().GetShowTitle());
}

TEST(ViewGroups, WrittenGroupsGiveAnotherViewTheSameSettings)
{
    XJView a(3);
    a.SetTitle(XJString("Front"));
    a.SetDescription(XJString("Seen from the front"));
    a.SetAutoClipping(true);
    a.SetModelScaleFactorsXYZ(1.0f, 2.0f, 3.0f);
    a.GetViewSettings().SetShowTitle(true);
    a.GetViewSettings().SetStateInfoType(2);
    a.GetViewSettings().SetMoveAsMode(3);
    a.GetRenderSettings().SetByteNormals(false);
    a.GetDrawSettings().SetMeshFactor(2.5f);
    a.GetDrawSettings().SetTextColor(XJColor(10, 20, 30));
    a.GetViewSettings().GetFog().SetFogMode(2);
    a.GetViewSettings().GetFog().SetFogColor(XJColor(1, 2, 3));
    a.GetBackground().SetType(XJBackground::kRadial, true);
    a.SetClipDistances(0.5f, 50.0f);
    XJLightConfigBase* sun = XJLightConfigBase::CreateLightConfig(XJLightConfigBase::kSunAndHeadlight);
    a.SetLightConfig(sun);

    XJPropertyGroupAPI all;
    ASSERT_TRUE(a.GetAllPropertyGroups(all));
    ASSERT_EQ(all.GetNumSubGroups(), 4);
    EXPECT_EQ(all.GetSubGroup(0)->GetType(), 101);
    EXPECT_EQ(all.GetSubGroup(1)->GetType(), 102);
    EXPECT_EQ(all.GetSubGroup(2)->GetType(), 105);
    EXPECT_EQ(all.GetSubGroup(3)->GetType(), 128);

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
    EXPECT_NE(b.GetLightConfig(), sun);
}

} // namespace test_view_groups
