// The properties object of a case's displacement over the plate example,
// generated without a view: the modes, the factor the database keeps and
// the factors it refuses.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "NGOCDisplacement.h"
#include "NGPODisplacement.h"
#include "NGPropVal.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJORef.h"
#include "XJOStringArray.h"

#include <memory>
#include <string>
#include <vector>

namespace test_po_displacement
{

class Displacements : public NGOCDisplacement
{
  public:
    std::vector<std::string> errors;

  protected:
    void ShowClassMessage(int kind, const XJString& text) override
    {
        if (kind == kError)
            errors.push_back(~text);
    }
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// The plate (100 units wide, its first load step moves a corner by 2)
// generated at that step with its displacement.
class DisplacementCase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_data.reset(new XJDataManager(nullptr));
        XJStringArray names;
        names.Add(corvex_test::ExamplePath("plate.xjf").c_str());
        m_database = m_data->OpenDatabase(0, names, nullptr);
        ASSERT_NE(m_database, nullptr);
        const XJDatabaseMetaData* meta = m_database->GetMetaData();
        ASSERT_GE(meta->m_apStateInfo.GetNumItems(), 1);
        ASSERT_GE(meta->m_apDisplacementInfo.GetNumItems(), 1);
        m_frames = XJRef<XJFrameSet>(new XJFrameSet());
        m_frames->SetDataManager(m_data.get());
        XJFrameGenerator* generator = m_frames->GetFrameGenerator();
        generator->SetDatabaseID(m_database->GetID());
        XJIntArray models;
        meta->GetFEMModelIDs(&models);
        ASSERT_TRUE(generator->SetFEMModelIDs(models));
        const int state = meta->m_apStateInfo[0]->GetID();
        ASSERT_TRUE(generator->SetStateID(state));
        m_resultID = meta->m_apDisplacementInfo[0]->GetID();
        generator->SetDisplacementResultID(m_resultID);
        ASSERT_TRUE(generator->GenerateDisplayModel(nullptr, state, true, false));
        ASSERT_GE(m_frames->GetNumFrames(), 1);
        ASSERT_EQ(m_cases.Init(nullptr, m_frames.Get()), 1);
        XJIntArray ids;
        ids.Add(m_resultID);
        ASSERT_TRUE(m_cases.SyncWithObjectIDArray(ids));
        ASSERT_EQ(m_cases.GetNumPropertiesObjects(), 1);
        m_cases.GetPropertiesObject(0)->SetSelected(true);
    }
    void TearDown() override
    {
        m_cases.RemoveAllPropertiesObjects();
        m_frames = XJRef<XJFrameSet>();
        m_data.reset();
    }

    NGPropVal* Value(int id) { return m_cases.GetPropertiesObject(0)->FindValue(id); }
    float Stored() { return m_database->GetDisplacementScaleFactor(m_resultID); }

    std::unique_ptr<XJDataManager> m_data;
    XJDatabase* m_database = nullptr;
    XJRef<XJFrameSet> m_frames;
    int m_resultID = -1;
    Displacements m_cases;
};

TEST_F(DisplacementCase, StartsAbsoluteWithTheFactorOne)
{
    ASSERT_NE(dynamic_cast<NGPODisplacement*>(m_cases.GetPropertiesObject(0)), nullptr);
    EXPECT_EQ(Value(NGPODisplacement::kMode)->GetInt(), NGPODisplacement::kAbsoluteMode);
    EXPECT_FLOAT_EQ(Value(NGPODisplacement::kAbsolute)->GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(Value(NGPODisplacement::kRelative)->GetFloat(), 0.1f);
    EXPECT_FALSE(Value(NGPODisplacement::kRelative)->IsEnabled());
    EXPECT_TRUE(Value(NGPODisplacement::kAbsolute)->IsEnabled());
}

TEST_F(DisplacementCase, RelativeScalingFollowsTheModelSize)
{
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kMode, "relative", 0), 256);
    // 0.1 of 100 units over the largest displacement 2.
    EXPECT_NEAR(Stored(), 5.0f, 1e-4f);
    EXPECT_NEAR(Value(NGPODisplacement::kAbsolute)->GetFloat(), 5.0f, 1e-4f);
    EXPECT_TRUE(Value(NGPODisplacement::kRelative)->IsEnabled());
    EXPECT_FALSE(Value(NGPODisplacement::kAbsolute)->IsEnabled());
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kRelative, "0.3", 0), 256);
    EXPECT_NEAR(Stored(), 15.0f, 1e-3f);
    // An absolute factor typed meanwhile waits for its mode.
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "2", 0), 256);
    EXPECT_NEAR(Stored(), 15.0f, 1e-3f);
}

TEST_F(DisplacementCase, RelativeFactorWaitsForItsMode)
{
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kRelative, "0.5", 0), 256);
    EXPECT_GT(Stored(), 2.99e38f);
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kMode, "relative", 0), 256);
    EXPECT_NEAR(Stored(), 25.0f, 1e-3f);
}

TEST_F(DisplacementCase, FactorZeroKeepsTheOldOne)
{
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "3", 0), 256);
    EXPECT_FLOAT_EQ(Stored(), 3.0f);
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "0", 0), 16);
    EXPECT_FLOAT_EQ(Stored(), 3.0f);
    // The value shows what the database kept.
    EXPECT_FLOAT_EQ(Value(NGPODisplacement::kAbsolute)->GetFloat(), 3.0f);
}

TEST(DisplacementObject, WithoutADatabaseNothingApplies)
{
    Displacements cases;
    ASSERT_EQ(cases.Init(nullptr, nullptr), 1);
    auto* lonely = new NGPODisplacement;
    cases.AddPropertiesObject(lonely);
    lonely->CreateValues();
    ASSERT_EQ(lonely->GetNumValues(), 3);
    int status = 0;
    int flags = 0;
    EXPECT_FALSE(lonely->ApplyValue(0, &status, &flags));
    EXPECT_FALSE(lonely->ReadValue(0, &status));
}

} // namespace test_po_displacement
