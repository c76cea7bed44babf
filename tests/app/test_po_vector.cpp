// The properties object of a vector result over a case's vector settings:
// the scaling modes, the ranges it takes and refuses, and the rules
// between its values.
#include <gtest/gtest.h>

#include "NGOCVector.h"
#include "NGPOVector.h"
#include "NGPropVal.h"

#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOGeometryMath.h"
#include "XJORef.h"

#include <string>

namespace test_po_vector
{

// The last message is kept as a copy in a std::string, so a test can compare it after the command
// has returned. A later message replaces it; the command hooks do nothing.
class Vectors : public NGOCVector
{
  public:
    std::string lastMessage;

  protected:
    void ShowClassMessage(int, const XJString& text) override { lastMessage = ~text; }
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// A case with the settings of the vector result 5, automatically scaled:
// its longest vector 2 on a model 100 long at the ratio 0.1 gives 5.
class VectorCase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_frames = XJRef<XJFrameSet>(new XJFrameSet());
        m_settings = new XJVectorSettings;
        m_settings->SetResultID(XJResultID(5, -1));
        ASSERT_TRUE(m_frames->AddVectorSettings(m_settings));
        m_settings->SetAutoScale(true);
        m_settings->SetMaxVectorModelExtentRatio(0.1f);
        XJBoundingBox box;
        // The model's length is its longest side, 100 along x, and not the diagonal of about
        // 100.5, which would give 5.025 instead of 5.
        box.Set(0.0f, 0.0f, 0.0f, 100.0f, 10.0f, 1.0f);
        m_settings->ComputeAutoScaleFactor(2.0f, box);
        ASSERT_FLOAT_EQ(m_settings->GetAutoScaleFactor(), 5.0f);
        // The absolute factor starts at 1, apart from the automatic 5, so the test of the absolute
        // mode can see which of the two is in use.
        m_settings->SetScaleFactor(1.0f);
        ASSERT_EQ(m_vectors.Init(nullptr, m_frames.Get()), 1);
        XJIntArray ids;
        ids.Add(5);
        ASSERT_TRUE(m_vectors.SyncWithObjectIDArray(ids));
        ASSERT_NE(dynamic_cast<NGPOVector*>(m_vectors.GetPropertiesObject(0)), nullptr);
        // Set() names no object, so the class needs a selected one to apply the text to.
        m_vectors.GetPropertiesObject(0)->SetSelected(true);
    }
    void TearDown() override
    {
        // The objects go before the frame set whose settings they read and write. m_settings must
        // not be used after this.
        m_vectors.RemoveAllPropertiesObjects();
        m_frames = XJRef<XJFrameSet>();
    }

    int Set(int id, const char* text) { return m_vectors.SetPropertyFromText(id, text, 0); }
    NGPropVal* Value(int id) { return m_vectors.GetPropertiesObject(0)->FindValue(id); }

    XJRef<XJFrameSet> m_frames;
    XJVectorSettings* m_settings = nullptr; // the frame set's
    Vectors m_vectors;
};

TEST_F(VectorCase, ReadsTheSettings)
{
    // Automatic scaling reads as mode 1. In this mode the ratio is open for editing and the
    // absolute factor is locked, though both show what the settings hold.
    EXPECT_EQ(Value(NGPOVector::kMode)->GetInt(), 1);
    EXPECT_FLOAT_EQ(Value(NGPOVector::kScaleRelative)->GetFloat(), 0.1f);
    EXPECT_FLOAT_EQ(Value(NGPOVector::kScaleAbsolute)->GetFloat(), 1.0f);
    EXPECT_TRUE(Value(NGPOVector::kScaleRelative)->IsEnabled());
    EXPECT_FALSE(Value(NGPOVector::kScaleAbsolute)->IsEnabled());
}

TEST_F(VectorCase, AbsoluteModeKeepsTheArrowLength)
{
    EXPECT_EQ(Set(NGPOVector::kMode, "absolute"), 256);
    EXPECT_FALSE(m_settings->GetAutoScale());
    // The switch copies the automatic factor 5 over the old absolute 1. Without that the arrows
    // would shrink to a fifth of their length when the mode changes.
    EXPECT_FLOAT_EQ(m_settings->GetScaleFactor(), 5.0f);
    EXPECT_FLOAT_EQ(Value(NGPOVector::kScaleAbsolute)->GetFloat(), 5.0f);
    EXPECT_FALSE(Value(NGPOVector::kScaleRelative)->IsEnabled());
    EXPECT_TRUE(Value(NGPOVector::kScaleAbsolute)->IsEnabled());
    EXPECT_EQ(Set(NGPOVector::kScaleAbsolute, "2.5"), 256);
    EXPECT_FLOAT_EQ(m_settings->GetScaleFactor(), 2.5f);
}

TEST_F(VectorCase, RangesAndRatiosTheSettingsRefuse)
{
    // One clamp length is a range; a filter needs two.
    EXPECT_EQ(Set(NGPOVector::kClampRange, "2 2"), 256);
    EXPECT_FLOAT_EQ(m_settings->GetClampRange().min, 2.0f);
    EXPECT_FLOAT_EQ(m_settings->GetClampRange().max, 2.0f);
    EXPECT_EQ(Set(NGPOVector::kFilterRange, "1 4"), 256);
    // The refused range must leave the earlier 1 .. 4 in the settings and also in the value, which
    // would otherwise show a range that is not in use.
    EXPECT_EQ(Set(NGPOVector::kFilterRange, "3 3"), 16);
    EXPECT_FLOAT_EQ(m_settings->GetVisibleRange().min, 1.0f);
    EXPECT_FLOAT_EQ(m_settings->GetVisibleRange().max, 4.0f);
    EXPECT_FLOAT_EQ(Value(NGPOVector::kFilterRange)->GetRange().min, 1.0f);
    // A negative ratio is no setting.
    EXPECT_EQ(Set(NGPOVector::kScaleRelative, "-0.5"), 16);
    // The ratio is checked in both places as well: the settings keep 0.1 and the value returns to
    // it.
    EXPECT_FLOAT_EQ(m_settings->GetMaxVectorModelExtentRatio(), 0.1f);
    EXPECT_FLOAT_EQ(Value(NGPOVector::kScaleRelative)->GetFloat(), 0.1f);
    EXPECT_EQ(Set(NGPOVector::kScaleRelative, "0.2"), 256);
    EXPECT_FLOAT_EQ(m_settings->GetMaxVectorModelExtentRatio(), 0.2f);
}

TEST_F(VectorCase, SettingsFollowTheValues)
{
    EXPECT_EQ(Set(NGPOVector::kInteriorVectors, "on"), 256);
    // The value and the setting have opposite senses: interior vectors on means that not just the
    // reference nodes are shown.
    EXPECT_FALSE(m_settings->GetShowOnlyRefNodes());
    EXPECT_EQ(Set(NGPOVector::kArrowType, "symmetricbarred"), 256);
    // The text is a name for a number; the settings store the number.
    EXPECT_EQ(m_settings->GetVectorType(), 105);
    EXPECT_EQ(Set(NGPOVector::kLineWidth, "3"), 256);
    EXPECT_EQ(m_settings->GetLineWidth(), 3);
    EXPECT_EQ(Set(NGPOVector::kDisplayOffset, "1 2 3"), 256);
    EXPECT_FLOAT_EQ(m_settings->GetDisplayOffset().y, 2.0f);
    // The same offset again is no change and returns 257. Filtering off does so too, because it
    // was off from the start.
    EXPECT_EQ(Set(NGPOVector::kDisplayOffset, "1 2 3"), 257);
    EXPECT_EQ(Set(NGPOVector::kFiltering, "off"), 257);
    EXPECT_FALSE(Value(NGPOVector::kFilterRange)->IsEnabled());
    EXPECT_EQ(Set(NGPOVector::kClamping, "on"), 256);
    EXPECT_TRUE(m_settings->GetClamp());
    EXPECT_TRUE(Value(NGPOVector::kClampRange)->IsEnabled());
}

TEST(VectorObject, WithoutSettingsNothingIsRead)
{
    XJRef<XJFrameSet> frames(new XJFrameSet());
    Vectors vectors;
    ASSERT_EQ(vectors.Init(nullptr, frames.Get()), 1);
    auto* lonely = new NGPOVector;
    // The frame set holds no settings for result 9, and the object is added by hand with its
    // values made, so index 0 exists and the failure comes from the missing settings.
    lonely->SetID(9);
    vectors.AddPropertiesObject(lonely);
    lonely->CreateValues();
    int status = 0;
    int flags = 0;
    EXPECT_FALSE(lonely->ReadValue(0, &status));
    EXPECT_FALSE(lonely->ApplyValue(0, &status, &flags));
    // The command's refusal says what is missing.
    EXPECT_EQ(vectors.SetPropertyFromText(NGPOVector::kLineWidth, "4", 1), 16);
    EXPECT_EQ(vectors.lastMessage,
              "vector linewidth - Error applying the command for object \"\"\n"
              "The view case holds no vector settings for the result (it is not shown as "
              "vectors)");
}

} // namespace test_po_vector
