// The properties object of a case's displacement over the plate example,
// generated without a view: the modes, the factor the database keeps and
// the factors it refuses.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGOCDisplacement.h"
#include "NGPODisplacement.h"
#include "NGGlobals.h"
#include "NGPropVal.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOPartDisplacements.h"
#include "XJORef.h"
#include "XJOStringArray.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test_po_displacement
{

// Each test types a property value as text into an NGOCDisplacement and then compares two places:
// what the property object shows and what the database keeps as scale factor for the displacement
// result. The first fixture builds its own data manager and frame set; the second works with the
// application's managers and view cases, because it also checks the part matrices after scaling.
// Both generate a model first, then bind the collection to it, let it create its object from the
// result ID and select that object before a value is set. The stored factor belongs to the
// database, so it can reach further than the case the collection is bound to.
class Displacements : public NGOCDisplacement
{
  public:
    std::vector<std::string> errors;

  protected:
    // Only messages of kind kError are kept; every other kind is dropped.
    void ShowClassMessage(int kind, const XJString& text) override
    {
        if (kind == kError)
            errors.push_back(~text);
    }
    // The three command hooks are empty, so setting a value here does not run the base class's
    // command bracket or log.
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// The plate (100 units wide, its first load step moves a corner by 2)
// generated at that step with its displacement.
class DisplacementCase : public ::testing::Test
{
  protected:
    // The order matters: the generator needs the database, the models and the state before it can
    // generate, and the collection is bound only once a frame exists. A failed ASSERT returns from
    // here, and TearDown still runs, so it has to cope with a half-built fixture.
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
        // The first state is used because the expected factors below are worked out from its
        // largest displacement of 2.
        const int state = meta->m_apStateInfo[0]->GetID();
        ASSERT_TRUE(generator->SetStateID(state));
        m_resultID = meta->m_apDisplacementInfo[0]->GetID();
        // Set before the generation, so that the frame is made with this displacement. The same ID
        // later asks the database for its factor.
        generator->SetDisplacementResultID(m_resultID);
        ASSERT_TRUE(generator->GenerateDisplayModel(nullptr, state, true, false));
        ASSERT_GE(m_frames->GetNumFrames(), 1);
        ASSERT_EQ(m_cases.Init(nullptr, m_frames.Get()), 1);
        XJIntArray ids;
        ids.Add(m_resultID);
        ASSERT_TRUE(m_cases.SyncWithObjectIDArray(ids));
        ASSERT_EQ(m_cases.GetNumPropertiesObjects(), 1);
        // The tests set values through the collection without naming an object, so the one object
        // is selected here.
        m_cases.GetPropertiesObject(0)->SetSelected(true);
    }
    // Taken down in reverse order of use: the property objects work on the frame set, and the
    // frame set was handed the data manager as a plain pointer, so the manager goes last.
    void TearDown() override
    {
        m_cases.RemoveAllPropertiesObjects();
        m_frames = XJRef<XJFrameSet>();
        m_data.reset();
    }

    // Index 0 is enough, since SetUp asserts that there is exactly one object.
    NGPropVal* Value(int id) { return m_cases.GetPropertiesObject(0)->FindValue(id); }
    // Asks the database and not the property object, so a test can tell a value that is only shown
    // from one that was applied.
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
    // Only the factor of the current mode is enabled; the other one still shows its value.
    EXPECT_FALSE(Value(NGPODisplacement::kRelative)->IsEnabled());
    EXPECT_TRUE(Value(NGPODisplacement::kAbsolute)->IsEnabled());
}

TEST_F(DisplacementCase, RelativeScalingFollowsTheModelSize)
{
    // The collection answers 256 for a text it accepts; a refused one gives 16, as the zero factor
    // below shows.
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kMode, "relative", 0), 256);
    // 0.1 of 100 units over the largest displacement 2.
    EXPECT_NEAR(Stored(), 5.0f, 1e-4f);
    // In relative mode the absolute entry shows the computed factor, although it cannot be edited.
    EXPECT_NEAR(Value(NGPODisplacement::kAbsolute)->GetFloat(), 5.0f, 1e-4f);
    EXPECT_TRUE(Value(NGPODisplacement::kRelative)->IsEnabled());
    EXPECT_FALSE(Value(NGPODisplacement::kAbsolute)->IsEnabled());
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kRelative, "0.3", 0), 256);
    // 0.3 of 100 units is 30, and 30 over the largest displacement 2 gives 15.
    EXPECT_NEAR(Stored(), 15.0f, 1e-3f);
    // An absolute factor typed meanwhile waits for its mode.
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "2", 0), 256);
    EXPECT_NEAR(Stored(), 15.0f, 1e-3f);
}

TEST_F(DisplacementCase, RelativeFactorWaitsForItsMode)
{
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kRelative, "0.5", 0), 256);
    // The text was accepted but nothing was applied: the database still holds a number close to
    // the top of the float range, not the 1.0 the absolute entry starts with.
    EXPECT_GT(Stored(), 2.99e38f);
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kMode, "relative", 0), 256);
    // The waiting 0.5 is used as soon as the mode changes: 0.5 * 100 / 2 = 25.
    EXPECT_NEAR(Stored(), 25.0f, 1e-3f);
}

TEST_F(DisplacementCase, FactorZeroKeepsTheOldOne)
{
    APP_TEST_REQUIRE_APP();
    NGUILink* link = app_test_env::App()->GetUILink();
    ASSERT_NE(link, nullptr);
    // The link is shared by the whole application, so its setting is remembered and put back
    // below. The checks in between are all EXPECT: a failing ASSERT would return early and leave
    // the link changed for later tests.
    const bool interactive = link->IsInteractive();
    link->SetInteractive(false);
    app_test_env::MessageWindowScope window;
    // A valid factor goes in first, so that the refused zero has something other than the starting
    // value to fall back to.
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "3", 0), 256);
    EXPECT_FLOAT_EQ(Stored(), 3.0f);
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "0", 0), 16);
    EXPECT_FLOAT_EQ(Stored(), 3.0f);
    // The refusal reaches the user's message window.
    EXPECT_NE(window.Text().toStdString().find(
                  "Cannot scale the displacements with factor 0.0 or undefined"),
              std::string::npos)
        << window.Text().toStdString();
    link->SetInteractive(interactive);
    // The value shows what the database kept.
    EXPECT_FLOAT_EQ(Value(NGPODisplacement::kAbsolute)->GetFloat(), 3.0f);
}

TEST(DisplacementObject, WithoutADatabaseNothingApplies)
{
    Displacements cases;
    // Init accepts a missing frame set and still reports 1; the failure shows only when a value is
    // applied or read.
    ASSERT_EQ(cases.Init(nullptr, nullptr), 1);
    auto* lonely = new NGPODisplacement;
    cases.AddPropertiesObject(lonely);
    lonely->CreateValues();
    // The values exist without a database: the mode, the absolute and the relative factor.
    ASSERT_EQ(lonely->GetNumValues(), 3);
    int status = 0;
    int flags = 0;
    EXPECT_FALSE(lonely->ApplyValue(0, &status, &flags));
    EXPECT_FALSE(lonely->ReadValue(0, &status));
}

// A case of the application with a frozen node on the plate's last state:
// scaling the displacement must keep that node where it was undeformed.
class FrozenNodeCase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        // The macros come before anything that touches the managers, since the rest of SetUp
        // relies on them.
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        NGViewCaseManager* manager = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        ASSERT_NE(manager, nullptr);
        XJStringArray names;
        names.Add(corvex_test::ExamplePath("plate.xjf").c_str());
        XJDatabase* database = NGGetDataManager()->OpenDatabase(0, names, nullptr);
        ASSERT_NE(database, nullptr);
        const XJDatabaseMetaData* meta = database->GetMetaData();
        ASSERT_GE(meta->m_apDisplacementInfo.GetNumItems(), 1);
        // AddCase reads m_database, so it must be set before the call below.
        m_database = database;
        // A fatal failure inside AddCase only leaves AddCase. The macro notices it and stops SetUp
        // too, so m_case is not used while null.
        ASSERT_NO_FATAL_FAILURE(AddCase(1, &m_case));
        // The collection is bound to the first case only. A second case can therefore change only
        // through the factor in the database.
        ASSERT_EQ(m_cases.Init(nullptr, m_case), 1);
        XJIntArray results;
        results.Add(meta->m_apDisplacementInfo[0]->m_iID);
        ASSERT_TRUE(m_cases.SyncWithObjectIDArray(results));
        ASSERT_EQ(m_cases.GetNumPropertiesObjects(), 1);
        m_cases.GetPropertiesObject(0)->SetSelected(true);
    }
    void TearDown() override
    {
        // The property objects refer to a case held by the manager, so they go before the managers
        // do.
        m_cases.RemoveAllPropertiesObjects();
        m_managers.reset();
    }

    // A case of the plate at its last state with its displacement, made.
    void AddCase(int id, NGViewCase** out)
    {
        NGViewCaseManager* manager = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        ASSERT_NE(manager, nullptr);
        const XJDatabaseMetaData* meta = m_database->GetMetaData();
        auto* viewCase = new NGViewCase;
        viewCase->SetID(id);
        // A negative answer means the manager did not take the case, so it is deleted here. Once
        // accepted, it is not deleted by this fixture.
        if (manager->AddViewCase(viewCase) < 0)
        {
            delete viewCase;
            FAIL() << "the manager refused the case";
        }
        viewCase->SetDatabase(m_database->GetID());
        viewCase->GetFrameGenerator()->SetDisplacementResultID(
            meta->m_apDisplacementInfo[0]->m_iID);
        // States are counted from 0, so the last one is at the number of states minus 1.
        viewCase->GetFrameGenerator()->SetStateID(
            meta->m_apStateInfo[meta->GetNumStates() - 1]->m_iID);
        XJIntArray ids;
        ids.Add(viewCase->GetID());
        ASSERT_TRUE(manager->GenerateDisplayModels(ids));
        ASSERT_NE(viewCase->GetFrame(0), nullptr);
        *out = viewCase;
    }

    // The node of the part that moves most, and how far.
    static int FarthestNode(const XJPart* part, float* largest)
    {
        // Stays -1 if no node moves or the part has no displacements; callers must check for that
        // before using it as an index.
        int node = -1;
        *largest = 0.0f;
        float shift[3];
        // The loop has no node count of its own: NodeShift returns false for the first index past
        // the end, or at once when the coordinates are missing.
        for (int i = 0; NodeShift(part, i, shift); ++i)
        {
            const float length =
                std::sqrt(shift[0] * shift[0] + shift[1] * shift[1] + shift[2] * shift[2]);
            // A strict comparison: of nodes that move equally far the first one wins, and a node
            // that does not move is never chosen.
            if (length > *largest)
            {
                *largest = length;
                node = i;
            }
        }
        return node;
    }

    void FreezeAndScale(NGViewCase* holder);

    // Every part of the case is moved back by the node's displacement.
    static void ExpectHeldAt(const NGViewCase* viewCase, const float shift[3])
    {
        const XJFrame* frame = viewCase->GetFrame(0);
        for (int p = 0; p < frame->GetNumParts(); ++p)
        {
            const XJMatrix4* matrix = frame->GetPart(p)->GetTransformationMatrix();
            // With a frozen node each part must have a matrix; without one, a missing matrix is
            // accepted, as the last test shows.
            ASSERT_NE(matrix, nullptr) << p;
            // The translation sits in elements 12 to 14. A node drawn (6, 0, -1) away from its own
            // position needs (-6, 0, 1) there, which brings it back to where it was undeformed.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(matrix->m[12 + k], -shift[k], 1e-4f) << p << " " << k;
        }
    }

    // The node's displacement as drawn (moved minus own position).
    static bool NodeShift(const XJPart* part, int node, float shift[3])
    {
        const XJPartDisplacements* displacements = part->GetDisplacements();
        const XJDisplayNodes* own = part->GetDisplayNodes();
        const XJDisplayNodes* moved = displacements ? displacements->GetDisplayNodes() : nullptr;
        // Both coordinate arrays are checked, as they are read with the same index. Only the upper
        // bound is tested, so the node must not be negative.
        if (!own || !moved || !own->GetCoordinates() || !moved->GetCoordinates() ||
            node >= own->GetNumNodes() || node >= moved->GetNumNodes())
            return false;
        // Coordinates are packed as x, y, z per node: node 2 is read from elements 6, 7 and 8.
        for (int k = 0; k < 3; ++k)
            shift[k] = moved->GetCoordinates()[3 * node + k] - own->GetCoordinates()[3 * node + k];
        return true;
    }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    XJDatabase* m_database = nullptr;
    NGViewCase* m_case = nullptr;
    Displacements m_cases;
};

// Freezes the node of the holder's first part that moves most, so that a
// stale translation shows, scales by 3 through the first case's
// displacement object, and checks that the node stays the holder's
// reference and every part of the holder is moved back by its new
// displacement.
void FrozenNodeCase::FreezeAndScale(NGViewCase* holder)
{
    // The pointer is kept across the scaling and read again afterwards, so the test counts on the
    // new factor changing this part in place.
    XJPart* part = holder->GetFrame(0)->GetPart(0);
    ASSERT_NE(part, nullptr);
    float largest = 0.0f;
    const int node = FarthestNode(part, &largest);
    ASSERT_GE(node, 0);
    // The node must move clearly. A shift of 0.1 grows to 0.3, so a translation left at the old
    // value is off by 0.2, far more than the tolerance of 1e-4.
    ASSERT_GT(largest, 0.1f);
    const XJIdQuad identity = part->GetPartIdentity();
    // Frozen before the scaling, so the translation is first made for the old displacement and has
    // to be renewed by the new factor.
    ASSERT_TRUE(holder->SetReferenceItem(identity, node));

    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "3", 0), 256);
    float shift[3];
    ASSERT_TRUE(NodeShift(part, node, shift));
    // Confirms that the scaling reached the drawn nodes: a largest shift of 2 must become 6,
    // within 0.002. Otherwise the check of the matrices could pass on unchanged data.
    EXPECT_NEAR(std::sqrt(shift[0] * shift[0] + shift[1] * shift[1] + shift[2] * shift[2]),
                3.0f * largest, 1e-3f * largest);
    ASSERT_TRUE(holder->HasReferenceItem());
    EXPECT_TRUE(holder->IsFrozenNode(identity, node));
    ExpectHeldAt(holder, shift);
}

TEST_F(FrozenNodeCase, ScalingKeepsTheFrozenNodeInPlace)
{
    FreezeAndScale(m_case);
}

// The factor belongs to the database: another case showing the same
// displacement moves as well, and its frozen node stays in place too.
TEST_F(FrozenNodeCase, ScalingKeepsTheFrozenNodeOfEveryCaseShowingTheDisplacement)
{
    NGViewCase* other = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddCase(2, &other));
    FreezeAndScale(other);
    // The reference item belongs to one case: freezing a node in the second case leaves the first
    // without one.
    EXPECT_FALSE(m_case->HasReferenceItem());
}

TEST_F(FrozenNodeCase, WithoutAFrozenNodePartsStayUnmoved)
{
    EXPECT_EQ(m_cases.SetPropertyFromText(NGPODisplacement::kAbsolute, "3", 0), 256);
    EXPECT_FALSE(m_case->HasReferenceItem());
    const XJFrame* frame = m_case->GetFrame(0);
    for (int p = 0; p < frame->GetNumParts(); ++p)
    {
        const XJMatrix4* matrix = frame->GetPart(p)->GetTransformationMatrix();
        // No matrix and an identity matrix both mean that the part is not moved.
        if (matrix)
        {
            EXPECT_TRUE(matrix->IsIdentity()) << p;
        }
    }
}

} // namespace test_po_displacement
