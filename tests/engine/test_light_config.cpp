// Lighting records and the light configurations that drive them; no GL is
// needed since the configurations only set the sources of a lighting.
#include "XJOLightConfig.h"
#include "XJOOpenGLLighting.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace test_light_config
{

using ConfigRef = XJRef<XJLightConfigBase>;

// Sources are numbered 0 to 6 and only number 1 starts enabled. A new lighting also starts out
// marked as changed.
TEST(OpenGLLighting, DefaultsLightWithSourceOneOnly)
{
    XJOpenGLLighting lighting;
    EXPECT_EQ(7, lighting.GetNumLightSources());
    EXPECT_TRUE(lighting.IsChanged());
    EXPECT_TRUE(lighting.GetTwoSided());
    EXPECT_FALSE(lighting.GetLocalViewer());
    EXPECT_FLOAT_EQ(0.3f, lighting.GetGlobalAmbient()[0]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i == 1, lighting.IsLightEnabled(i)) << i;
    const XJOpenGLLightSource& s1 = lighting.GetLightSource(1);
    EXPECT_FLOAT_EQ(0.6f, s1.GetDiffuse()[0]);
    EXPECT_FLOAT_EQ(1.0f, s1.GetSpecular()[0]);
    EXPECT_EQ(XJVector(0, 0, -1), s1.GetSpotDirection());
    EXPECT_FLOAT_EQ(0.0f, lighting.GetLightSource(2).GetSpecular()[0]);
    EXPECT_EQ(XJVector(-1, -1, -1), lighting.GetLightSource(6).GetSpotDirection());
    // Index -1 addresses every source at once; other indices outside 0 to 6 are ignored, and
    // reading one gives false.
    lighting.SetLightEnabled(-1, false);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(lighting.IsLightEnabled(i));
    // Out of range changes nothing.
    lighting.SetLightEnabled(7, true);
    lighting.SetLightEnabled(-2, true);
    EXPECT_FALSE(lighting.IsLightEnabled(7));
}

TEST(OpenGLLighting, SourceChangedOnlyByDifferentValuesAndAlwaysByNaN)
{
    XJOpenGLLightSource s;
    // The flag is cleared first so that only the setters below can raise it.
    s.SetChanged(false);
    const float black[4] = {0, 0, 0, 1};
    // Setting what the source already holds must leave the flag down, and the same goes for the
    // enabled and fixed to model values that follow.
    s.SetDiffuse(black);
    EXPECT_FALSE(s.IsChanged());
    s.SetEnabled(true);
    EXPECT_FALSE(s.IsChanged());
    s.SetFixedToModel(false);
    EXPECT_FALSE(s.IsChanged());
    s.SetDiffuseIntensity(0.5f);
    EXPECT_TRUE(s.IsChanged());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN never compares equal, not even to itself. It is stored once, the flag is cleared, and
    // storing it again still counts as a change.
    s.SetSpotExponent(nan);
    s.SetChanged(false);
    s.SetSpotExponent(nan);
    EXPECT_TRUE(s.IsChanged());
    s.SetChanged(false);
    s.SetFixedToModel(true);
    EXPECT_TRUE(s.IsChanged());
}

TEST(LightConfig, CreateByType)
{
    // Types 0 to 2 each create a configuration that reports the same number. It starts without a
    // lighting, and Apply returns false until one is attached.
    for (int type = 0; type < 3; ++type)
    {
        ConfigRef c(XJLightConfigBase::CreateLightConfig(type));
        ASSERT_NE(nullptr, c.Get());
        EXPECT_EQ(type, c->GetType());
        EXPECT_EQ(nullptr, c->GetLighting());
        EXPECT_FALSE(c->Apply());
    }
    // Numbers on either side of the range give null, so the result has to be checked before use.
    EXPECT_EQ(nullptr, XJLightConfigBase::CreateLightConfig(3));
    EXPECT_EQ(nullptr, XJLightConfigBase::CreateLightConfig(-1));
}

TEST(LightConfig, BasicHeadlight)
{
    // The lighting is declared before the configuration and so is destroyed after it. Keep this
    // order, since an attached configuration goes on working on that lighting.
    XJOpenGLLighting lighting;
    ConfigRef c(new XJLightConfigBasicHeadlight);
    // An extra source is switched on beforehand to show that attaching also turns off sources the
    // configuration does not use.
    lighting.SetLightEnabled(4, true);
    // Attaching applies the configuration at once; no separate call to Apply is needed.
    c->AttachLighting(&lighting);
    EXPECT_FLOAT_EQ(0.3f, lighting.GetGlobalAmbient()[0]);
    EXPECT_FLOAT_EQ(1.0f, lighting.GetGlobalAmbient()[3]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i == 1, lighting.IsLightEnabled(i)) << i;
    const XJOpenGLLightSource& s = lighting.GetLightSource(1);
    EXPECT_FLOAT_EQ(0.6f, s.GetDiffuse()[0]);
    EXPECT_FLOAT_EQ(1.0f, s.GetSpecular()[2]);
    EXPECT_FALSE(s.IsFixedToModel());
    EXPECT_EQ(XJVector(0, 0, 1), s.GetPosition());
}

// Source 1 is the primary light, and sources 2 and 3 shine at 0.2475, which is 0.33 times the
// primary 0.75. Angles given in degrees become spot directions, and setters reach the attached
// lighting directly.
TEST(LightConfig, MultiHeadlightIntensitiesAndDirections)
{
    XJOpenGLLighting lighting;
    ConfigRef multi(new XJLightConfigMultiHeadlight);
    multi->AttachLighting(&lighting);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i >= 1 && i <= 3, lighting.IsLightEnabled(i)) << i;
    EXPECT_FLOAT_EQ(0.75f, lighting.GetLightSource(1).GetDiffuse()[0]);
    EXPECT_NEAR(0.2475f, lighting.GetLightSource(2).GetDiffuse()[0], 1e-6f);
    EXPECT_NEAR(0.2475f, lighting.GetLightSource(3).GetSpecular()[0], 1e-6f);
    EXPECT_EQ(XJVector(0, 0, -1), lighting.GetLightSource(3).GetSpotDirection());

    // The angle setters are called through the derived type. The cast is unchecked and relies on
    // the object having been created as this class above.
    auto* m = static_cast<XJLightConfigMultiHeadlight*>(multi.Get());
    // At 90 degrees the light stands overhead and shines straight down, along -y. The tolerance
    // absorbs the rounding of the angle functions.
    m->SetPrimaryElevation(90.0f);
    const XJVector d = lighting.GetLightSource(1).GetSpotDirection();
    EXPECT_NEAR(0.0f, d.x, 1e-6f);
    EXPECT_NEAR(-1.0f, d.y, 1e-6f);
    EXPECT_NEAR(0.0f, d.z, 1e-6f);
    // With both angles zero the light shines along -z.
    const XJVector straight = XJLightConfigMultiHeadlight::DirectionFromAngles(0.0f, 0.0f);
    EXPECT_NEAR(-1.0f, straight.z, 1e-6f);
    // Azimuth to the right: the light stands right, shines left.
    EXPECT_LT(XJLightConfigMultiHeadlight::DirectionFromAngles(0.0f, 30.0f).x, 0.0f);

    // Switching to the basic configuration leaves the fill and head lights off.
    ConfigRef basic(new XJLightConfigBasicHeadlight);
    // The multi configuration is not detached first. Attaching the basic one overwrites the
    // enabled state of the shared lighting, so the last one attached decides.
    basic->AttachLighting(&lighting);
    EXPECT_TRUE(lighting.IsLightEnabled(1));
    EXPECT_FALSE(lighting.IsLightEnabled(2));
    EXPECT_FALSE(lighting.IsLightEnabled(3));
}

// The sun is source 2 and fixed to the model; the head light is source 1 and is not.
TEST(LightConfig, SunIsFixedToModelAndKeepsItsDirection)
{
    XJOpenGLLighting lighting;
    ConfigRef c(new XJLightConfigSunAndHeadlight);
    auto* sun = static_cast<XJLightConfigSunAndHeadlight*>(c.Get());
    c->AttachLighting(&lighting);
    EXPECT_FLOAT_EQ(0.1f, lighting.GetGlobalAmbient()[0]);
    EXPECT_TRUE(lighting.GetLightSource(2).IsFixedToModel());
    EXPECT_FALSE(lighting.GetLightSource(1).IsFixedToModel());
    EXPECT_FLOAT_EQ(0.5f, lighting.GetLightSource(1).GetDiffuse()[0]);
    EXPECT_FLOAT_EQ(0.3f, lighting.GetLightSource(2).GetSpecular()[0]);
    // The direction is passed on as given, without normalising: length 3 stays 3, and the zero
    // vector below is taken over too.
    sun->SetSunDirection(XJVector(0, 3, 0));
    EXPECT_EQ(XJVector(0, 3, 0), lighting.GetLightSource(2).GetSpotDirection());
    sun->SetSunDirection(XJVector(0, 0, 0));
    EXPECT_EQ(XJVector(0, 0, 0), lighting.GetLightSource(2).GetSpotDirection());
}

// A property group carries the settings from one configuration to another of the same kind. The
// type is written into the group, but applying the group never changes the type of the target.
TEST(LightConfig, PropertyGroupRoundTripIgnoresTheType)
{
    XJOpenGLLighting lighting;
    ConfigRef source(new XJLightConfigMultiHeadlight);
    auto* m = static_cast<XJLightConfigMultiHeadlight*>(source.Get());
    // The source has no lighting attached; its settings can be changed and exported all the same.
    m->SetPrimaryIntensity(0.5f);
    m->SetFillAzimuth(-20.0f);
    m->SetAmbientIntensity(0.25f);
    XJPropertyGroupAPI group;
    // The second argument ends up as the target ID of the group.
    ASSERT_TRUE(source->GetPropertyGroup(group, 7));
    EXPECT_EQ(128, group.GetGroupType());
    EXPECT_EQ(7, group.GetTargetID(0));
    ASSERT_EQ(9, group.GetNumValues());
    // The order is checked as well as the content, because values are fetched by position. Ids
    // 5001 and 5002 lead here and in the sun's group below; the rest differ by kind.
    const int ids[9] = {5001, 5002, 5301, 5302, 5303, 5304, 5305, 5306, 5307};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ids[i], group.GetValue(i)->GetId()) << i;
    // The fallback -1 is no valid type, so reading 2 proves that the value is present.
    EXPECT_EQ(2, group.GetInt(5001, -1));

    ConfigRef target(new XJLightConfigMultiHeadlight);
    // With the lighting attached before the group is applied, the new values must show up both in
    // the getters and in the lighting itself.
    target->AttachLighting(&lighting);
    ASSERT_TRUE(target->ApplyPropertyGroup(group));
    auto* t = static_cast<XJLightConfigMultiHeadlight*>(target.Get());
    EXPECT_FLOAT_EQ(0.5f, t->GetPrimaryIntensity());
    EXPECT_FLOAT_EQ(-20.0f, t->GetFillAzimuth());
    EXPECT_FLOAT_EQ(0.25f, t->GetAmbientIntensity());
    EXPECT_FLOAT_EQ(0.5f, lighting.GetLightSource(1).GetDiffuse()[0]);
    EXPECT_FLOAT_EQ(0.25f, lighting.GetGlobalAmbient()[0]);

    // A type value is no switch: a basic head light stays one.
    ConfigRef basic(new XJLightConfigBasicHeadlight);
    XJPropertyGroup only;
    only.SetInt(5001, 2, true);
    // Id 5301 is one of the multi head light's values. The basic one ignores it and keeps 0.6, yet
    // still reports success.
    only.SetFloat(5301, 0.9f, true);
    EXPECT_TRUE(basic->ApplyPropertyGroup(only));
    EXPECT_EQ(0, basic->GetType());
    EXPECT_FLOAT_EQ(0.6f,
                    static_cast<XJLightConfigBasicHeadlight*>(basic.Get())->GetDiffuseIntensity());

    ConfigRef sun(new XJLightConfigSunAndHeadlight);
    XJPropertyGroupAPI sunGroup;
    ASSERT_TRUE(sun->GetPropertyGroup(sunGroup, 1));
    const int sunIds[7] = {5001, 5002, 5201, 5202, 5203, 5204, 5205};
    ASSERT_EQ(7, sunGroup.GetNumValues());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sunIds[i], sunGroup.GetValue(i)->GetId()) << i;
    // The fallback differs from the expected direction, so a missing value would fail the check.
    EXPECT_EQ(XJVector(0, 0, -1), sunGroup.GetVector(5203, XJVector(1, 1, 1)));
}

} // namespace test_light_config
