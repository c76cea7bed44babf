// The frame generator's settings: ID lists, frame counts, set modes, its
// property group, the database link and the check against the metadata.
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_frame_generator
{

// Copies an array into a std::vector, which googletest can compare and print as a whole. The copy
// is independent of the array, and an empty array gives an empty vector.
std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Builds an array from a literal list by appending, so order and repeated values are kept. Tests
// below rely on both.
XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Keeps a reference to a new frame set for the length of a test. The generator from gen() is
// reached through that frame set, so its pointer must not be used once the Held object is gone.
struct Held : XJRef<XJFrameSet>
{
    Held() : XJRef(new XJFrameSet) {}
    XJFrameGenerator* gen() const { return Get()->GetFrameGenerator(); }
};

TEST(FrameGenerator, NumberOfFrames)
{
    struct Case
    {
        std::vector<int> states;
        int interstate;
        int modeShape;
        int expected;
    };
    // With n states and k frames between neighbours the count is n + (n - 1) * k: three states and
    // k = 2 give 3 + 2 * 2 = 7, and one state gives 1 whatever k is. A mode shape count of 4
    // replaces the number of states, even with no states. Without states, k = 3 must give 0 and
    // not the -3 of the bare formula.
    const Case cases[] = {
        {{1, 2, 3}, 2, 0, 7}, {{1, 2, 3}, 0, 0, 3}, {{1, 2, 3, 4, 5}, 0, 4, 4},
        {{}, 0, 4, 4},        {{}, 3, 0, 0},        {{}, 0, 0, 0},
        {{9}, 5, 0, 1},
    };
    for (const Case& c : cases)
    {
        XJFrameGenerator g;
        for (int s : c.states)
            g.AddStateID(s);
        g.SetNumInterstateFrames(c.interstate);
        g.SetNumModeShapeFrames(c.modeShape);
        EXPECT_EQ(g.GetNumFrames(), c.expected) << c.states.size() << " " << c.interstate;
    }
}

TEST(FrameGenerator, SingleNegativeIDEmptiesAList)
{
    XJFrameGenerator g;
    ASSERT_TRUE(g.SetStateIDs(Ints({4, 5})));
    // Setting a single ID replaces the whole list, so 4 and 5 are gone and only 7 is left.
    ASSERT_TRUE(g.SetStateID(7));
    EXPECT_EQ(Items(g.GetStateIDs()), (std::vector<int>{7}));
    ASSERT_TRUE(g.SetStateID(-1));
    EXPECT_EQ(g.GetStateIDs().GetNumItems(), 0);

    ASSERT_TRUE(g.AddVectorResultID(XJResultID(2, 1)));
    // The first number of the pair alone decides: it is negative, so the list is emptied although
    // the second number is 5.
    ASSERT_TRUE(g.SetVectorResultID(XJResultID(-1, 5)));
    EXPECT_EQ(g.GetVectorResultIDs().GetNumItems(), 0);
    ASSERT_TRUE(g.SetElementResultID(XJResultID(3, 0)));
    ASSERT_EQ(g.GetElementResultIDs().GetNumItems(), 1);
    EXPECT_EQ(g.GetElementResultIDs().Get(0), XJResultID(3, 0));
}

TEST(FrameGenerator, AddAndRemove)
{
    XJFrameGenerator g;
    bool added = false;
    // The return value and the added flag answer different questions. Adding an ID that is already
    // there still succeeds, but the flag turns false and the list does not grow.
    ASSERT_TRUE(g.AddFEMModelID(3, &added));
    EXPECT_TRUE(added);
    ASSERT_TRUE(g.AddFEMModelID(3, &added));
    EXPECT_FALSE(added);
    EXPECT_EQ(g.GetFEMModelIDs().GetNumItems(), 1);
    // Removal reports whether the ID was found, so a false answer here means nothing was changed.
    EXPECT_FALSE(g.RemoveFEMModelID(4));
    EXPECT_TRUE(g.RemoveFEMModelID(3));
    // Setting a whole list copies it as it is.
    ASSERT_TRUE(g.SetVisibleSetIDs(Ints({2, 2, 1})));
    EXPECT_EQ(Items(g.GetVisibleSetIDs()), (std::vector<int>{2, 2, 1}));
    // Both entries of 2 go in one call. Lists set as a whole may hold repeats, so stopping at the
    // first match would leave {2, 1}.
    EXPECT_TRUE(g.RemoveVisibleSetID(2));
    EXPECT_EQ(Items(g.GetVisibleSetIDs()), (std::vector<int>{1}));
    ASSERT_TRUE(g.AddElementResultID(XJResultID(1, 2)));
    ASSERT_TRUE(g.AddElementResultID(XJResultID(1, 3)));
    // Result IDs match only when both numbers agree: (1, 4) finds neither (1, 2) nor (1, 3).
    EXPECT_FALSE(g.RemoveElementResultID(XJResultID(1, 4)));
    EXPECT_TRUE(g.RemoveElementResultID(XJResultID(1, 2)));
    EXPECT_EQ(g.GetElementResultIDs().Get(0), XJResultID(1, 3));
}

TEST(FrameGenerator, SetModesOutsideTheThreeAreIgnored)
{
    XJFrameGenerator g;
    // One generator runs through the rows in order, so an ignored mode shows the mode of the row
    // before: 3 leaves 1 in place and -1 leaves 2. Reordering the rows would change the expected
    // values. Modes 1 and 2 share the mask 4 and differ in the value, 4 against 0, while mode 0
    // has an empty mask.
    const struct
    {
        int mode;
        int expected;
        int mask;
        int value;
    } cases[] = {{1, 1, 4, 4}, {3, 1, 4, 4}, {2, 2, 4, 0}, {-1, 2, 4, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases)
    {
        g.SetSetMode(c.mode);
        EXPECT_EQ(g.GetSetMode(), c.expected) << c.mode;
        EXPECT_EQ(g.GetSetModeMask(), c.mask) << c.mode;
        EXPECT_EQ(g.GetSetModeValue(), c.value) << c.mode;
    }
}

TEST(FrameGenerator, GroupRoundTrip)
{
    Held source;
    // The frame set's ID is what the group later reports as its target, so it is set before the
    // group is filled.
    source->SetID(6);
    XJFrameGenerator* g = source.gen();
    g->SetStateIDs(Ints({3, 1, 2}));
    g->SetFEMModelIDs(Ints({7}));
    g->SetVisibleSetIDs(Ints({11, 12}));
    g->SetItemColorSource(0);
    g->SetItemColorSourceID(4);
    // The result IDs given to the different settings from here on do not repeat between settings,
    // so a value stored under the wrong property would show up in the copy.
    g->SetFringeResultID(XJResultID(5, 1));
    g->SetContourResultID(XJResultID(6, -1));
    g->SetDisplacementResultID(8);
    g->AddVectorResultID(XJResultID(9, 0));
    g->AddVectorResultID(XJResultID(9, 1));
    g->AddElementResultID(XJResultID(10, -1));
    g->SetVisibilityResultID(13);
    g->SetTransformationResultIDs(Ints({14, 15}));
    g->SetNumModeShapeFrames(6);
    g->SetNumInterstateFrames(2);
    g->SetSetMode(2);
    g->SetRemoveInnerSurfaces(false);
    g->SetSameNormalPerFace(true);
    g->SetModeShapeBounce(false);
    g->SetModeShapeOnlyPositive(true);
    g->SetModeShapeScalarInterpolation(2);

    const XJRef<XJPropertyGroupAPI> groupRef(new XJPropertyGroupAPI);
    XJPropertyGroupAPI* group = groupRef.Get();
    ASSERT_TRUE(g->GetPropertyGroup(*group));
    EXPECT_EQ(group->GetGroupType(), 114);
    EXPECT_EQ(group->GetTargetID(0), 6);
    EXPECT_EQ(group->CountValues(XJ_PI_FG_STATE_IDS), 3);
    EXPECT_EQ(group->GetInt(XJ_PI_FG_SET_MODE, -5), 2);

    XJFrameGenerator copy;
    // The copy starts with a state of its own, which shows that applying a group replaces the
    // list: appending would give 99, 3, 1, 2.
    copy.SetStateIDs(Ints({99}));
    ASSERT_TRUE(copy.ApplyPropertyGroup(*group));
    EXPECT_EQ(Items(copy.GetStateIDs()), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Items(copy.GetFEMModelIDs()), (std::vector<int>{7}));
    EXPECT_EQ(Items(copy.GetVisibleSetIDs()), (std::vector<int>{11, 12}));
    EXPECT_EQ(copy.GetItemColorSource(), 0);
    EXPECT_EQ(copy.GetItemColorSourceID(), 4);
    EXPECT_EQ(copy.GetFringeResultID(), XJResultID(5, 1));
    EXPECT_EQ(copy.GetContourResultID(), XJResultID(6, -1));
    EXPECT_EQ(copy.GetDisplacementResultID(), 8);
    ASSERT_EQ(copy.GetVectorResultIDs().GetNumItems(), 2);
    EXPECT_EQ(copy.GetVectorResultIDs().Get(1), XJResultID(9, 1));
    ASSERT_EQ(copy.GetElementResultIDs().GetNumItems(), 1);
    EXPECT_EQ(copy.GetVisibilityResultID(), 13);
    EXPECT_EQ(Items(copy.GetTransformationResultIDs()), (std::vector<int>{14, 15}));
    EXPECT_EQ(copy.GetNumModeShapeFrames(), 6);
    EXPECT_EQ(copy.GetNumInterstateFrames(), 2);
    EXPECT_EQ(copy.GetSetMode(), 2);
    EXPECT_FALSE(copy.GetRemoveInnerSurfaces());
    EXPECT_TRUE(copy.GetSameNormalPerFace());
    EXPECT_FALSE(copy.GetModeShapeBounce());
    EXPECT_TRUE(copy.GetModeShapeOnlyPositive());
    EXPECT_EQ(copy.GetModeShapeScalarInterpolation(), 2);

    // A group without state IDs leaves the list as it was; a set mode of 7
    // is ignored.
    const XJRef<XJPropertyGroupAPI> partialRef(new XJPropertyGroupAPI);
    XJPropertyGroupAPI* partial = partialRef.Get();
    partial->SetGroupType(114);
    // The mode 7 is skipped on its own. The group is still accepted, and the displacement ID
    // beside it is applied.
    partial->SetInt(XJ_PI_FG_SET_MODE, 7, false);
    partial->SetInt(XJ_PI_FG_DISPLACEMENT_RESULT_ID, 2, false);
    ASSERT_TRUE(copy.ApplyPropertyGroup(*partial));
    EXPECT_EQ(Items(copy.GetStateIDs()), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(copy.GetSetMode(), 2);
    EXPECT_EQ(copy.GetDisplacementResultID(), 2);
}

TEST(FrameGenerator, NewDatabaseResetsAndClearsTheFrameSet)
{
    Held held;
    XJFrameGenerator* g = held.gen();
    // The database is chosen before the state IDs are set, because a change of database empties
    // that list.
    ASSERT_TRUE(g->SetDatabaseID(2));
    g->SetStateIDs(Ints({1, 2}));
    held->SetNumFrames(1);
    held->SetFrame(0, new XJFrame);

    // The ID that is already set answers false and leaves states and frames alone. False here
    // means no change, not a failed lookup.
    EXPECT_FALSE(g->SetDatabaseID(2));
    EXPECT_EQ(g->GetStateIDs().GetNumItems(), 2);
    EXPECT_EQ(held->GetNumFrames(), 1);

    // A different ID drops the state list and the frames of the owning frame set, since both were
    // made for the earlier database.
    ASSERT_TRUE(g->SetDatabaseID(3));
    EXPECT_EQ(g->GetDatabaseID(), 3);
    EXPECT_EQ(g->GetStateIDs().GetNumItems(), 0);
    EXPECT_EQ(held->GetNumFrames(), 0);
}

TEST(FrameGenerator, ScalarResultIDsNeverHoldNegativeIDs)
{
    Held held;
    XJResultIDArray ids;
    // Nothing has been chosen yet, so the fringe and contour IDs are still undefined and must not
    // turn up in the list as entries.
    held.gen()->GetAllScalarResultIDs(ids, true, true, true);
    EXPECT_EQ(ids.GetNumItems(), 0);
    held.gen()->SetContourResultID(XJResultID(3, -1));
    held.gen()->GetAllScalarResultIDs(ids, true, true, true);
    ASSERT_EQ(ids.GetNumItems(), 1);
    // The -1 in second place does not make a result undefined. Only a negative first number keeps
    // an ID out of the list.
    EXPECT_EQ(ids.Get(0), XJResultID(3, -1));
}

TEST(FrameGenerator, VectorResultIDsOfEveryDerivedObjectAreLoaded)
{
    Held held;
    // This is the generator's own vector result. It leads the expected list, ahead of those the
    // derived objects map.
    held.gen()->AddVectorResultID(XJResultID(5, -1));
    // One of each kind, each mapping a vector result of its own.
    held->GetIsoSurfaceManager()->Add(1);
    held->GetIsoSurfaceManager()->SetMapVectorResultID(0, XJResultID(11, -1));
    held->GetIsoVolumeManager()->Add(1);
    held->GetIsoVolumeManager()->SetMapVectorResultID(0, XJResultID(12, -1));
    held->GetCutPlaneManager()->Add(1);
    held->GetCutPlaneManager()->SetMapVectorResultID(0, XJResultID(13, -1));
    held->GetCutSurfaceManager()->Add(1);
    held->GetCutSurfaceManager()->SetMapVectorResultID(0, XJResultID(14, -1));
    XJResultIDArray ids;
    held.gen()->GetAllVectorResultIDs(ids, true, true);
    std::vector<int> got;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        got.push_back(ids.Get(i).resultID);
    // The order is checked too: the generator's result, then iso surfaces, iso volumes, cut planes
    // and cut surfaces. A kind left out of the collection would leave a gap in the run from 11 to
    // 14.
    EXPECT_EQ(got, (std::vector<int>{5, 11, 12, 13, 14}));
}

TEST(FrameGenerator, FringeFilterFollowsTheFringeSettings)
{
    Held held;
    held.gen()->SetFringeResultID(XJResultID(2, -1));
    // The fringe result has no scalar settings yet, which must count as no filter.
    EXPECT_FALSE(held.gen()->IsFringeFilterEnabled());
    XJScalarSettings* settings = new XJScalarSettings;
    settings->SetResultID(XJResultID(2, -1));
    held->AddScalarSettings(settings);
    EXPECT_FALSE(held.gen()->IsFringeFilterEnabled());
    // The frame set keeps the settings object it was given, so a change through this pointer is
    // seen by the next query without adding the settings again.
    settings->SetFilter(true);
    EXPECT_TRUE(held.gen()->IsFringeFilterEnabled());
}

// ------------------------------------------------------------- ValidateIDs

struct Model
{
    // Members are destroyed in reverse order of declaration, so the frame set's reference is
    // released before the manager it points to goes away.
    XJDataManager manager{nullptr};
    XJDatabase* database;
    Held held;

    Model()
    {
        database = new XJDatabase;
        database->SetID(5);
        manager.GetDatabases().Add(database);
        held->SetDataManager(&manager);
        // The generator finds its database by this ID through the frame set's data manager, so the
        // ID must equal the one given to the database above.
        held.gen()->SetDatabaseID(5);
        XJDatabaseMetaData* meta = database->GetMetaData();
        for (int id : {10, 20, 30})
        {
            XJDataStateInfo* state = new XJDataStateInfo;
            state->m_iID = id;
            meta->m_apStateInfo.Add(state);
        }
        // The group entry is in the same list as the real states but must not pass as one, so
        // validation drops 40 although the metadata lists it.
        XJDataStateInfo* folder = new XJDataStateInfo;
        folder->m_iID = 40;
        folder->m_bGroup = true;
        meta->m_apStateInfo.Add(folder);
        for (int id : {1, 2})
        {
            XJDataFEMModelInfo* model = new XJDataFEMModelInfo;
            model->m_iID = id;
            meta->m_apFEMModelInfo.Add(model);
        }
        AddResult(meta->m_apScalarInfo, 100);
        AddResult(meta->m_apVectorInfo, 200);
        AddResult(meta->m_apDisplacementInfo, 300);
        AddResult(meta->m_apVisibilityResultInfo, 400);
        XJDataTransformationInfo* t = new XJDataTransformationInfo;
        t->m_iID = 500;
        meta->m_apTransformationInfo.Add(t);
    }
    static void AddResult(XJDataResultInfoINPArray& list, int id)
    {
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = id;
        list.Add(info);
    }
};

TEST(FrameGeneratorValidate, KeepsOnlyWhatTheMetadataKnows)
{
    // The first fields after the name are the input. Those ending in 2 are what should be left
    // after validation.
    struct Case
    {
        const char* name;
        std::vector<int> states;
        std::vector<int> models;
        XJResultID fringe;
        int displacement;
        int visibility;
        std::vector<int> transformations;
        std::vector<int> vectors;
        // expected
        std::vector<int> states2;
        std::vector<int> models2;
        XJResultID fringe2;
        int displacement2;
        int visibility2;
        std::vector<int> transformations2;
        std::vector<int> vectors2;
    };
    // In the second row 99 is unknown and 40 is a group, so {99, 20, 40, 10} becomes {20, 10} with
    // its order kept, and the unknown single IDs turn into -1. An empty list is filled differently
    // by kind: states get just the first known one, 10, models get both, and vectors and
    // transformations stay empty. The last row shows that a list emptied by validation is filled
    // in the same way.
    const Case cases[] = {
        {"all known", {30, 10}, {2}, {100, 1}, 300, 400, {500}, {200},
         {30, 10}, {2}, {100, 1}, 300, 400, {500}, {200}},
        {"unknown dropped in order", {99, 20, 40, 10}, {3, 1}, {101, -1}, 301, 401, {7, 500},
         {201, 200, 202},
         {20, 10}, {1}, {-1, -1}, -1, -1, {500}, {200}},
        {"empty lists filled", {}, {}, {-1, -1}, -1, -1, {}, {},
         {10}, {1, 2}, {-1, -1}, -1, -1, {}, {}},
        {"no known state left", {77}, {9}, {100, -1}, -1, -1, {}, {},
         {10}, {1, 2}, {100, -1}, -1, -1, {}, {}},
    };
    for (const Case& c : cases)
    {
        // A new model for each row keeps one row's lists and results from reaching the next.
        Model m;
        XJFrameGenerator* g = m.held.gen();
        g->SetStateIDs(Ints({}));
        for (int s : c.states)
            g->AddStateID(s);
        for (int s : c.models)
            g->AddFEMModelID(s);
        g->SetFringeResultID(c.fringe);
        g->SetDisplacementResultID(c.displacement);
        g->SetVisibilityResultID(c.visibility);
        for (int t : c.transformations)
            g->AddTransformationResultID(t);
        for (int v : c.vectors)
            g->AddVectorResultID(XJResultID(v, 0));
        // The metadata has no result 999, so this entry would vanish if element results were
        // checked like the others.
        g->AddElementResultID(XJResultID(999, -1));

        // The answer is true even when IDs were dropped. It tells that there was a database to
        // check against, not that the settings were valid before.
        ASSERT_TRUE(g->ValidateIDs()) << c.name;
        EXPECT_EQ(Items(g->GetStateIDs()), c.states2) << c.name;
        EXPECT_EQ(Items(g->GetFEMModelIDs()), c.models2) << c.name;
        EXPECT_EQ(g->GetFringeResultID(), c.fringe2) << c.name;
        EXPECT_EQ(g->GetDisplacementResultID(), c.displacement2) << c.name;
        EXPECT_EQ(g->GetVisibilityResultID(), c.visibility2) << c.name;
        EXPECT_EQ(Items(g->GetTransformationResultIDs()), c.transformations2) << c.name;
        // Only the first number of each result is compared. The second was 0 for each vector added
        // above.
        std::vector<int> vectors;
        for (int i = 0; i < g->GetVectorResultIDs().GetNumItems(); ++i)
            vectors.push_back(g->GetVectorResultIDs().Get(i).resultID);
        EXPECT_EQ(vectors, c.vectors2) << c.name;
        // Element results are left alone.
        EXPECT_EQ(g->GetElementResultIDs().GetNumItems(), 1) << c.name;
    }
}

TEST(FrameGeneratorValidate, NoDatabaseAnswersFalse)
{
    Held held;
    held.gen()->SetStateIDs(Ints({1}));
    // Without a database there is nothing to check against, so the lists must be left as they are
    // instead of being emptied.
    EXPECT_FALSE(held.gen()->ValidateIDs());
    EXPECT_EQ(held.gen()->GetStateIDs().GetNumItems(), 1);
    Model m;
    EXPECT_EQ(m.held.gen()->GetDatabase(), m.database);
    // The manager holds only database 5, so the ID 6 is accepted but leads to no database, and
    // validation answers false as it does without a manager.
    m.held.gen()->SetDatabaseID(6);
    EXPECT_EQ(m.held.gen()->GetDatabase(), nullptr);
    EXPECT_FALSE(m.held.gen()->ValidateIDs());
}

} // namespace test_frame_generator

namespace test_frame_generator
{

// Stands in for a database and notes which sets it was asked to load. Its answer is false by
// default, so a false from the generator can be traced to the call reaching the database, while
// the cases that skip the database answer true.
class SetRecordingDatabase : public XJDatabase
{
  public:
    bool AddSets(const XJIntArray& setIDs) override
    {
        requested = Items(setIDs);
        return answer;
    }
    std::vector<int> requested;
    bool answer = false;
};

TEST(FrameGenerator, VisibleSetsLoadOnlyForKnownStates)
{
    SetRecordingDatabase database;
    XJDataStateInfo* state = new XJDataStateInfo;
    state->m_iID = 4;
    database.GetMetaData()->m_apStateInfo.Add(state);
    XJFrameGenerator g;
    g.SetVisibleSetIDs(Ints({2, 9}));
    // The metadata does not list state 5, so there is nothing to load. That counts as success, and
    // the database is not asked.
    EXPECT_TRUE(g.LoadVisibleSets(&database, 5));
    EXPECT_TRUE(database.requested.empty());
    // State 4 is known, so the set IDs are passed on in order and the database's own answer,
    // false, comes back to the caller.
    EXPECT_FALSE(g.LoadVisibleSets(&database, 4));
    EXPECT_EQ(database.requested, (std::vector<int>{2, 9}));
    // No database is treated like an unknown state: nothing to load, and no failure.
    EXPECT_TRUE(g.LoadVisibleSets(nullptr, 4));
}

TEST(FrameGenerator, SetVisibilityNeedsAPartWithElements)
{
    Held held;
    XJUbyteArray bytes;
    // The part is null, so there are no elements to give a visibility for. The output must stay
    // empty as well as the answer being false.
    EXPECT_FALSE(held.gen()->ComputeSetVisibility(bytes, XJIdQuad(1, -1, 1, 1), nullptr));
    EXPECT_EQ(bytes.GetNumItems(), 0);
}

} // namespace test_frame_generator
