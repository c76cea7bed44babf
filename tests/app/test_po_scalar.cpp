// The properties object of a scalar result over a case's legend and scalar
// settings: steps and levels within their bounds, the modes and the rules
// that enable and disable its values.
#include <gtest/gtest.h>

#include "NGOCScalar.h"
#include "NGPOScalar.h"
#include "NGPropVal.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJORef.h"

namespace test_po_scalar
{

// The four hooks get empty bodies, so a refused text shows no message and a command records
// nothing through them. The tests judge a command by the number it returns: 256 for a value that
// changed, 16 for one that was refused.
class Scalars : public NGOCScalar
{
  protected:
    void ShowClassMessage(int, const XJString&) override {}
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// The scalar result 3 with a legend of ten levels over 0 .. 100.
class ScalarCase : public ::testing::Test
{
  protected:
    // The result id ties everything together: the legend and the settings carry (3, -1), and the
    // id array that makes the properties object holds the same 3. Legend and settings enter the
    // frame set before the class is synchronised, so the object finds both. If an ASSERT fails
    // here, gtest skips the test body but still runs TearDown.
    void SetUp() override
    {
        m_frames = XJRef<XJFrameSet>(new XJFrameSet());
        m_legend = new XJColorLegend;
        m_legend->SetLegendType(XJColorLegend::kResultLegend);
        m_legend->SetResultID(XJResultID(3, -1));
        m_legend->SetRange(XJFloatRange(0.0f, 100.0f), false);
        m_legend->SetNumLevels(10, true);
        ASSERT_GE(m_frames->GetColorLegendHandler()->AddLegend(m_legend), 0);
        m_settings = new XJScalarSettings;
        m_settings->SetResultID(XJResultID(3, -1));
        ASSERT_TRUE(m_frames->AddScalarSettings(m_settings));
        ASSERT_EQ(m_scalars.Init(nullptr, m_frames.Get()), 1);
        XJIntArray ids;
        ids.Add(3);
        ASSERT_TRUE(m_scalars.SyncWithObjectIDArray(ids));
        ASSERT_NE(dynamic_cast<NGPOScalar*>(m_scalars.GetPropertiesObject(0)), nullptr);
        // Set() goes through the class and names no object. The class applies a command to its
        // selected objects, so without this line there would be no target.
        m_scalars.GetPropertiesObject(0)->SetSelected(true);
    }
    void TearDown() override
    {
        // The class got a raw pointer to the frame set in Init. Its objects therefore go first and
        // the frame set after them; m_legend and m_settings must not be used once the reference is
        // dropped.
        m_scalars.RemoveAllPropertiesObjects();
        m_frames = XJRef<XJFrameSet>();
    }

    int Set(int id, const char* text) { return m_scalars.SetPropertyFromText(id, text, 0); }
    NGPropVal* Value(int id) { return m_scalars.GetPropertiesObject(0)->FindValue(id); }

    XJRef<XJFrameSet> m_frames;
    XJColorLegend* m_legend = nullptr;      // the frame set's
    XJScalarSettings* m_settings = nullptr; // the frame set's
    Scalars m_scalars;
};

TEST_F(ScalarCase, FirstReadTakesTheRangeMinimumAsAutoDatum)
{
    // The cast is needed for IsAuto(), which is asked of the float value here. The datum 0 is the
    // lower end of the legend's range 0 .. 100.
    auto* datum = dynamic_cast<NGPropValFloat*>(Value(NGPOScalar::kDatum));
    ASSERT_NE(datum, nullptr);
    EXPECT_FLOAT_EQ(datum->GetFloat(), 0.0f);
    EXPECT_TRUE(datum->IsAuto());
    EXPECT_EQ(Value(NGPOScalar::kLevels)->GetInt(), 10);
    EXPECT_EQ(Value(NGPOScalar::kMode)->GetInt(), NGPOScalar::kLevelsMode);
    // Step size and level count describe the same division of the range, so just the one that
    // belongs to the current mode is open for editing.
    EXPECT_FALSE(Value(NGPOScalar::kStepSize)->IsEnabled());
}

TEST_F(ScalarCase, StepsWithinAHundred)
{
    // The logarithmic scale is set on the legend itself, so that the check after the mode change
    // sees a real switch from on to off.
    m_legend->SetLogarithmicMode(true, false);
    EXPECT_EQ(Set(NGPOScalar::kMode, "steps"), 256);
    // Steps turn the logarithmic scale off.
    EXPECT_FALSE(m_legend->IsLogarithmic());
    EXPECT_TRUE(Value(NGPOScalar::kStepSize)->IsEnabled());
    EXPECT_FALSE(Value(NGPOScalar::kLevels)->IsEnabled());
    // The range is 100 wide and may hold at most a hundred levels. A step of 1 gives exactly 100
    // and passes, while 0.99 would need more than 101. A step as wide as the range, zero and a
    // negative step are refused too. The row with 20 must stay last, because the checks after the
    // loop read the legend it leaves: 100 / 20 = 5 levels.
    const struct
    {
        const char* step;
        int result;
    } cases[] = {{"1", 256}, {"0.99", 16}, {"100", 16}, {"0", 16}, {"-2", 16}, {"20", 256}};
    for (const auto& row : cases)
        EXPECT_EQ(Set(NGPOScalar::kStepSize, row.step), row.result) << row.step;
    EXPECT_EQ(m_legend->GetNumLevels(), 5);
    EXPECT_FLOAT_EQ(m_legend->GetUniformLevelSize(), 20.0f);
    EXPECT_FLOAT_EQ(Value(NGPOScalar::kStepSize)->GetFloat(), 20.0f);
}

// Logarithmic scaling lays the levels out again over the range at once;
// steps, even in the values, lay them out evenly again.
TEST_F(ScalarCase, LogarithmicScalingLaysTheLevelsOutAtOnce)
{
    // A typed range needs the automatic one off first. It starts at 1 and not 0, since a logarithm
    // has no value at 0.
    ASSERT_EQ(Set(NGPOScalar::kAutoRange, "off"), 256);
    ASSERT_EQ(Set(NGPOScalar::kRange, "1 100"), 256);
    ASSERT_EQ(Set(NGPOScalar::kLevels, "2"), 256);
    // Two even levels over 1 .. 100 meet in the middle: (1 + 100) / 2 = 50.5.
    EXPECT_FLOAT_EQ(m_legend->GetLevel(0).range.max, 50.5f);
    EXPECT_EQ(Set(NGPOScalar::kLogScaling, "on"), 256);
    ASSERT_EQ(m_legend->GetNumLevels(), 2);
    // On the logarithmic scale the same two levels meet at the square root of 1 * 100, which is
    // 10. The tolerance allows for rounding in the logarithm and its inverse.
    EXPECT_NEAR(m_legend->GetLevel(0).range.max, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_legend->GetRange().min, 1.0f);
    EXPECT_FLOAT_EQ(m_legend->GetRange().max, 100.0f);
    EXPECT_EQ(Set(NGPOScalar::kMode, "steps"), 256);
    EXPECT_FALSE(m_legend->IsLogarithmic());
    EXPECT_FLOAT_EQ(m_legend->GetLevel(0).range.max, 50.5f);
    // The step is derived from the range and the count kept from before: (100 - 1) / 2 = 49.5.
    EXPECT_FLOAT_EQ(Value(NGPOScalar::kStepSize)->GetFloat(), 49.5f);
}

// All values applied again, as a project opens: the levels and the
// continuous legend stay; only a custom legend given up brings the case's
// default legend back.
TEST_F(ScalarCase, ApplyingAllValuesKeepsTheLegendThatWasSetUp)
{
    NGPropertiesObject* scalar = m_scalars.GetPropertiesObject(0);
    ASSERT_EQ(Set(NGPOScalar::kContinuous, "off"), 256);
    // Four differs from the ten levels of the set-up, so a legend that was rebuilt behind the
    // test's back would show in the count.
    ASSERT_EQ(Set(NGPOScalar::kLevels, "4"), 256);
    // This applies the custom legend value as well, which is off. An off that was off before must
    // not count as giving a custom legend up, or the four levels would be lost here.
    scalar->ApplyValues();
    EXPECT_EQ(m_legend->GetNumLevels(), 4);
    EXPECT_EQ(m_legend->GetLegendMode(), 0);
    ASSERT_EQ(Set(NGPOScalar::kContinuous, "on"), 256);
    scalar->ApplyValues();
    EXPECT_EQ(m_legend->GetLegendMode(), 1);

    ASSERT_EQ(Set(NGPOScalar::kContinuous, "off"), 256);
    ASSERT_EQ(Set(NGPOScalar::kCustomLegend, "on"), 256);
    EXPECT_EQ(m_legend->GetNumLevels(), 4);
    ASSERT_EQ(Set(NGPOScalar::kCustomLegend, "off"), 256);
    // The test pins no count for the default legend, just that the four levels are gone.
    EXPECT_NE(m_legend->GetNumLevels(), 4);
}

TEST_F(ScalarCase, LevelsWithinAHundred)
{
    EXPECT_EQ(Set(NGPOScalar::kLevels, "100"), 256);
    EXPECT_EQ(m_legend->GetNumLevels(), 100);
    // The count goes to the legend; the settings' own contour level number stays as it was.
    EXPECT_EQ(m_settings->GetNumContourLevels(), -1);
    // 100 is the last count accepted. After a refusal both the legend and the shown value must
    // still say 100, so the typed 101 may not linger in the value.
    EXPECT_EQ(Set(NGPOScalar::kLevels, "101"), 16);
    EXPECT_EQ(m_legend->GetNumLevels(), 100);
    EXPECT_EQ(Value(NGPOScalar::kLevels)->GetInt(), 100);
    EXPECT_EQ(Set(NGPOScalar::kLevels, "12"), 256);
    EXPECT_EQ(m_legend->GetNumLevels(), 12);
}

TEST_F(ScalarCase, CustomLegendLeavesThreeEntries)
{
    EXPECT_EQ(Set(NGPOScalar::kCustomLegend, "on"), 256);
    const NGPropertiesObject* scalar = m_scalars.GetPropertiesObject(0);
    // Counting the values proves that the loop looked at something. Whoever adds a value to the
    // object or removes one has to adjust the 17 below.
    int checked = 0;
    for (int i = 0; i < scalar->GetNumValues(); ++i)
    {
        // Separators hold no value.
        if (!scalar->GetValue(i))
            continue;
        ++checked;
        const int id = scalar->GetValue(i)->GetPropertyID();
        const bool kept = id == NGPOScalar::kUserScaling || id == NGPOScalar::kCustomLegend ||
                          id == NGPOScalar::kCustomLegendDialog;
        EXPECT_EQ(scalar->GetValue(i)->IsEnabled(), kept) << id;
    }
    EXPECT_EQ(checked, 17);
    // Off again: the rules of the mode and the range decide.
    EXPECT_EQ(Set(NGPOScalar::kCustomLegend, "off"), 256);
    // Leaving the custom legend does not simply enable everything. The mode is still levels, so
    // the step size stays locked, and the dialog stays locked without a custom legend.
    EXPECT_TRUE(Value(NGPOScalar::kLevels)->IsEnabled());
    EXPECT_FALSE(Value(NGPOScalar::kStepSize)->IsEnabled());
    EXPECT_FALSE(Value(NGPOScalar::kCustomLegendDialog)->IsEnabled());
}

TEST_F(ScalarCase, FilteringAndColouring)
{
    EXPECT_EQ(Set(NGPOScalar::kFiltering, "on"), 256);
    // An empty filter range takes the legend's.
    EXPECT_FLOAT_EQ(m_settings->GetVisibleRange().max, 100.0f);
    EXPECT_FLOAT_EQ(Value(NGPOScalar::kFilterRange)->GetRange().max, 100.0f);
    EXPECT_TRUE(Value(NGPOScalar::kFilterRange)->IsEnabled());
    // Equal ends leave a filter no width, so the range is refused; the next one, 5 .. 50, is
    // taken.
    EXPECT_EQ(Set(NGPOScalar::kFilterRange, "5 5"), 16);
    EXPECT_EQ(Set(NGPOScalar::kFilterRange, "5 50"), 256);
    EXPECT_FLOAT_EQ(m_settings->GetVisibleRange().min, 5.0f);
    EXPECT_EQ(Set(NGPOScalar::kLegendColoring, "blurtored"), 256);
    EXPECT_EQ(m_legend->GetColorScheme(), 4);
    EXPECT_EQ(Set(NGPOScalar::kUserScaling, "2"), 256);
    EXPECT_FLOAT_EQ(m_settings->GetUserScaling(), 2.0f);
    // The factor has to reach the settings and the legend alike: the legend turns 3 into 3 * 2 =
    // 6.
    EXPECT_FLOAT_EQ(m_legend->ScaleValue(3.0f), 6.0f);
}

TEST(ScalarObject, WithoutALegendNothingIsRead)
{
    XJRef<XJFrameSet> frames(new XJFrameSet());
    Scalars scalars;
    ASSERT_EQ(scalars.Init(nullptr, frames.Get()), 1);
    auto* lonely = new NGPOScalar;
    lonely->SetID(3);
    scalars.AddPropertiesObject(lonely);
    // The values are made by hand so that index 0 names an existing value. Both calls then fail
    // for want of a legend and settings, not for want of a value.
    lonely->CreateValues();
    int status = 0;
    int flags = 0;
    EXPECT_FALSE(lonely->ReadValue(0, &status));
    EXPECT_FALSE(lonely->ApplyValue(0, &status, &flags));
}

} // namespace test_po_scalar
