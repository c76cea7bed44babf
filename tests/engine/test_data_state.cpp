/*
 * Checks how XJDataState puts its models together: parts are numbered straight through the models
 * in list order, and lookups, result getters, ranges and the bounding box all work over that list.
 * The fixture builds three small models, the middle one without geometry, so that lookups have a
 * gap to step over. The helpers return bare heap objects, which pass to a Held or to the container
 * they are added to. The last tests do without the fixture and look at reference counts and at
 * states without a database.
 */
#include "XJODataState.h"

#include "XJOBoundingBox.h"
#include "XJODataElementResults.h"
#include "XJODataFEMGeometry.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJOIdArrays.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_data_state
{

// Not anonymous: the TEST_F classes derive from the fixture, and in a unity
// batch an anonymous base would give them internal linkage (a warning).
template <class T> using Held = XJRef<T>;

// A part with one node at the given position (none when withNode is false).
XJDataFEMPart* MakePart(int id, const XJVector& position, bool withNode = true)
{
    // Returned without an owner, so the caller has to hand the part on, as MakeGeometry does.
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetID(id);
    if (withNode)
    {
        XJNodes* nodes = new XJNodes(false, false);
        nodes->AddNode(position);
        part->SetNodes(nodes);
    }
    return part;
}

// Parts with IDs firstPartID, firstPartID + 1, ..., one node each at x = ID.
XJDataFEMGeometry* MakeGeometry(int id, int numParts, int firstPartID)
{
    XJDataFEMGeometry* geometry = new XJDataFEMGeometry();
    geometry->SetID(id);
    for (int p = 0; p < numParts; ++p)
    {
        // The ID is also the x position of the node, so a bounding box shows which parts went into
        // it.
        const int partID = firstPartID + p;
        EXPECT_GE(geometry->AddPart(MakePart(partID, XJVector(static_cast<float>(partID), 1, 2))),
                  0);
    }
    return geometry;
}

// The geometry may be null, which gives a model without parts, and several models may share one
// geometry.
XJDataFEMModel* MakeModel(int id, XJDataFEMGeometry* geometry)
{
    XJDataFEMModel* model = new XJDataFEMModel();
    model->SetID(id);
    model->SetGeometry(geometry);
    return model;
}

XJDataScalarResult* MakeScalar(const XJResultID& key, int numParts, float low, float high)
{
    XJDataScalarResult* result = new XJDataScalarResult();
    result->SetResultID(key);
    // Results are stored by part index and not by part ID, so numParts should match the part count
    // of the model's geometry.
    for (int i = 0; i < numParts; ++i)
    {
        XJDataPartScalarResult* part = new XJDataPartScalarResult();
        part->SetMapping(XJ_RM_PER_NODE);
        XJFloatArray values;
        values.SetGrow(0, low);
        values.SetGrow(1, high);
        part->SetValues(values);
        result->SetPartResult(i, part);
    }
    // Runs last, so that the ranges take in the values of each part.
    result->ComputeRanges();
    return result;
}

std::vector<int> Values(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Models 1 (geometry 10, parts 100..102), 2 (no geometry) and 3 (geometry
// 20, parts 200..201), in that order.
class DataStateThreeModels : public ::testing::Test
{
  protected:
    DataStateThreeModels()
        : first(MakeGeometry(10, 3, 100)), second(MakeGeometry(20, 2, 200)),
          state(new XJDataState())
    {
        // The state's ID turns up again in the part identities that the tests compare.
        state->SetID(7);
        state->AddFEMModel(MakeModel(1, first.Get()));
        state->AddFEMModel(MakeModel(2, nullptr));
        state->AddFEMModel(MakeModel(3, second.Get()));
    }

    // The geometries are held here as well as by the models, so tests can compare against their
    // pointers. Members are destroyed in reverse order, so the state goes before them.
    Held<XJDataFEMGeometry> first;
    Held<XJDataFEMGeometry> second;
    Held<XJDataState> state;
};


TEST_F(DataStateThreeModels, FindPartByIndexNumbersPartsThroughTheModels)
{
    struct Case
    {
        int index;
        int modelID;
        int local;
    };
    // Model 2 has no parts and uses up no numbers, so index 3 follows on from the three parts of
    // model 1 and is local index 0 in model 3.
    const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 3, 0}, {4, 3, 1}};
    for (const Case& c : cases)
    {
        int local = -5;
        XJDataFEMModel* model = nullptr;
        ASSERT_TRUE(state->FindPartByIndex(c.index, &local, &model, nullptr)) << c.index;
        EXPECT_EQ(model->GetID(), c.modelID) << c.index;
        EXPECT_EQ(local, c.local) << c.index;
    }
    // With five parts, 5 is the first index past the end. A failed search must leave both outputs
    // untouched, which the preset -5 and null show.
    for (int bad : {5, -1})
    {
        int local = -5;
        XJDataFEMModel* model = nullptr;
        EXPECT_FALSE(state->FindPartByIndex(bad, &local, &model, nullptr));
        EXPECT_EQ(local, -5);
        EXPECT_EQ(model, nullptr);
    }
    EXPECT_EQ(state->GetNumParts(nullptr), 5);
}

TEST_F(DataStateThreeModels, ModelListOrderDecidesTheNumbering)
{
    const XJIntArray order(3, 9, 2, 1); // 9 is missing, 2 has no geometry
    int local = -1;
    XJDataFEMModel* model = nullptr;
    // Model 3 comes first in the list and takes indices 0 and 1, so model 1 starts at 2. The
    // entries 9 and 2 are passed over without shifting the numbers.
    ASSERT_TRUE(state->FindPartByIndex(1, &local, &model, &order));
    EXPECT_EQ(model->GetID(), 3);
    EXPECT_EQ(local, 1);
    ASSERT_TRUE(state->FindPartByIndex(2, &local, &model, &order));
    EXPECT_EQ(model->GetID(), 1);
    EXPECT_EQ(local, 0);
    EXPECT_EQ(state->GetNumParts(&order), 5);
    const XJIntArray onlyFirst(1);
    EXPECT_EQ(state->GetNumParts(&onlyFirst), 3);
    // Model 1 alone has indices 0 to 2, so 3 isn't found although the whole state has a part
    // there.
    EXPECT_FALSE(state->FindPartByIndex(3, &local, &model, &onlyFirst));
}

TEST_F(DataStateThreeModels, PartIdentityAndPartLookups)
{
    // Index 4 is local index 1 in model 3, whose parts start at ID 200, hence part 201.
    const XJIdQuad identity = state->GetPartIdentity(4, nullptr);
    EXPECT_EQ(identity.geometryID, 20);
    EXPECT_EQ(identity.partID, 201);
    EXPECT_EQ(identity.stateID, 7);
    EXPECT_EQ(identity.modelID, 3);

    // For an index out of range all four IDs are -1, the state ID too, so a caller can tell a miss
    // from any of them.
    const XJIdQuad none = state->GetPartIdentity(5, nullptr);
    EXPECT_EQ(none.geometryID, -1);
    EXPECT_EQ(none.partID, -1);
    EXPECT_EQ(none.stateID, -1);
    EXPECT_EQ(none.modelID, -1);

    EXPECT_EQ(state->GetPartByIndex(1, nullptr), first->GetPart(1));
    EXPECT_EQ(state->GetPartByIndex(9, nullptr), nullptr);
    EXPECT_EQ(state->GetFEMModelOfPart(3, nullptr)->GetID(), 3);
    EXPECT_EQ(state->GetFEMModelOfPart(9, nullptr), nullptr);
}

TEST_F(DataStateThreeModels, ModelAndGeometryIDs)
{
    state->AddFEMModel(MakeModel(4, first.Get())); // shares geometry 10

    // The 99 already in the array shows that the IDs are appended.
    XJIntArray models(99);
    state->GetFEMModelIDs(&models);
    EXPECT_EQ(Values(models), (std::vector<int>{99, 1, 2, 3, 4}));

    XJIntArray geometries;
    // Models 1 and 4 share geometry 10, yet its ID is listed once.
    state->GetGeometryIDs(&geometries, nullptr);
    EXPECT_EQ(Values(geometries), (std::vector<int>{10, 20}));
    XJIntArray listed;
    const XJIntArray onlyThree(3);
    state->GetGeometryIDs(&listed, &onlyThree);
    EXPECT_EQ(Values(listed), std::vector<int>{20});

    EXPECT_EQ(state->FindGeometry(20), second.Get());
    EXPECT_EQ(state->FindGeometry(30), nullptr);
    // The result is an index into the model list and not an ID.
    EXPECT_EQ(state->FindFEMModel(3), 2);
    EXPECT_EQ(state->GetFEMModelByID(8), nullptr);
    // A shared geometry counts once for each model that uses it: 3 + 2 + 3 = 8 nodes.
    EXPECT_EQ(state->GetTotalNumNodes(), 8);
    EXPECT_EQ(state->GetTotalNumElements(), 0);
}

TEST_F(DataStateThreeModels, PerPartResultsByIdentity)
{
    XJDataFEMModel* model = state->GetFEMModelByID(3);
    XJDataScalarResult* scalars = MakeScalar(XJResultID(5, -1), 2, 0.0f, 1.0f);
    model->AddScalarResult(scalars);
    XJDataVisibilityResult* visibility = new XJDataVisibilityResult();
    visibility->SetID(6);
    // Index 1 is the part with ID 201. The getters below have to translate the part ID through the
    // model's geometry before they can pick a result.
    visibility->SetPartResult(1, new XJDataPartVisibilityResult());
    model->AddVisibilityResult(visibility);
    XJDataTransformations* transformations = new XJDataTransformations();
    transformations->SetID(8);
    transformations->SetNumMatrices(2);
    model->AddTransformations(transformations);
    XJDataElementResult* elements = new XJDataElementResult();
    elements->SetResultID(XJResultID(9, 1));
    elements->SetPartResult(0, new XJDataPartElementResult());
    model->AddElementResult(elements);

    // Only the model and part IDs are filled in, and these are enough for the getters to find the
    // result.
    XJIdQuad part;
    part.modelID = 3;
    part.partID = 201;
    EXPECT_EQ(state->GetPartScalarResult(part, XJResultID(5, -1)), scalars->GetPartResult(1));
    // Both numbers of a result ID must match, so (5, 0) doesn't find the result stored as (5, -1).
    EXPECT_EQ(state->GetPartScalarResult(part, XJResultID(5, 0)), nullptr);
    EXPECT_EQ(state->GetPartVisibilityResult(part, 6), visibility->GetPartResult(1));
    EXPECT_EQ(state->GetPartTransformation(part, 8), transformations->GetMatrix(1));
    EXPECT_EQ(state->GetPartTransformation(part, 1), nullptr);
    EXPECT_EQ(state->GetPartVectorResult(part, XJResultID(5, -1)), nullptr);
    EXPECT_EQ(state->GetPartDisplacements(part, 1), nullptr);
    // The element result has no entry for part index 1.
    EXPECT_EQ(state->GetPartElementResult(part, XJResultID(9, 1)), nullptr);
    part.partID = 200;
    EXPECT_EQ(state->GetPartElementResult(part, XJResultID(9, 1)), elements->GetPartResult(0));

    // The pointer to const selects the const form of the getter, which must also return null when
    // the part, the model or the geometry is missing.
    const XJDataState* constState = state.Get();
    part.partID = 299; // not in the geometry
    EXPECT_EQ(constState->GetPartScalarResult(part, XJResultID(5, -1)), nullptr);
    part.partID = 200;
    part.modelID = 8; // not in the state
    EXPECT_EQ(constState->GetPartScalarResult(part, XJResultID(5, -1)), nullptr);
    part.modelID = 2; // no geometry
    EXPECT_EQ(constState->GetPartScalarResult(part, XJResultID(5, -1)), nullptr);
}

TEST_F(DataStateThreeModels, RangesMergeOverTheChosenModels)
{
    state->GetFEMModelByID(1)->AddScalarResult(MakeScalar(XJResultID(5, -1), 3, -2.0f, 1.0f));
    state->GetFEMModelByID(3)->AddScalarResult(MakeScalar(XJResultID(5, -1), 2, 0.0f, 4.0f));
    XJFloatRangeIds range;
    // A model ID of -1 takes in all models: the minimum is -2 from model 1 and the maximum 4 from
    // model 3. Model 2 has no result and is passed over.
    ASSERT_TRUE(state->GetScalarRange(-1, XJResultID(5, -1), range, XJ_RM_PER_NODE));
    EXPECT_FLOAT_EQ(range.min, -2.0f);
    EXPECT_FLOAT_EQ(range.max, 4.0f);
    ASSERT_TRUE(state->GetScalarRange(3, XJResultID(5, -1), range, XJ_RM_PER_NODE));
    EXPECT_FLOAT_EQ(range.min, 0.0f);
    // An unknown model gives false, as does a kind of result that no model holds.
    EXPECT_FALSE(state->GetScalarRange(8, XJResultID(5, -1), range, XJ_RM_PER_NODE));
    EXPECT_FALSE(state->GetVectorRange(-1, XJResultID(5, -1), range));
    EXPECT_FALSE(state->GetDisplacementRange(-1, 1, range));

    XJResultIDArray keep;
    // With nothing to keep, the scalar result of each of the two models is freed, hence 2.
    EXPECT_EQ(state->FreeUnusedResults(keep, keep), 2);
}

TEST_F(DataStateThreeModels, BoundingBoxSkipsModelsWithoutGeometry)
{
    XJBoundingBox box;
    ASSERT_TRUE(state->GetBoundingBox(box, -1, -1));
    // Nodes at x = 100..102 and 200..201, y = 1, z = 2; model 2 adds nothing.
    EXPECT_EQ(box.min, XJVector(100, 1, 2));
    EXPECT_EQ(box.max, XJVector(201, 1, 2));

    // A state without models and one whose only model has no geometry both have no box to give, so
    // the call returns false.
    XJDataState empty;
    EXPECT_FALSE(empty.GetBoundingBox(box, -1, -1));
    empty.AddFEMModel(MakeModel(1, nullptr));
    EXPECT_FALSE(empty.GetBoundingBox(box, -1, -1));
}

TEST(DataState, ModelListHoldsReferences)
{
    Held<XJDataFEMModel> model(MakeModel(4, nullptr));
    Held<XJDataFEMModel> other(MakeModel(5, nullptr));
    {
        XJDataState state;
        EXPECT_EQ(state.AddFEMModel(model.Get()), 0);
        // A null model is accepted and takes up slot 1, so code that walks the list must allow for
        // null entries.
        EXPECT_EQ(state.AddFEMModel(nullptr), 1);
        // One reference belongs to the local Held and one to the state.
        EXPECT_EQ(XJRefCountClass::GetRefCount(model.Get()), 2);
        // Removing an empty slot returns 0 and leaves the list at its length.
        EXPECT_EQ(state.RemoveFEMModel(1), 0);
        EXPECT_EQ(state.GetNumFEMModels(), 2);
        state.SetFEMModel(1, other.Get());
        EXPECT_EQ(state.GetFEMModelByID(5), other.Get());
        // Cutting the list to one entry drops slot 1 and releases the state's reference to other.
        state.TruncateFEMModels(1);
        EXPECT_EQ(XJRefCountClass::GetRefCount(other.Get()), 1);
        EXPECT_EQ(state.RemoveFEMModel(0), 1);
        EXPECT_EQ(XJRefCountClass::GetRefCount(model.Get()), 1);
        // Added again so that the end of the block checks the destructor, which has to release the
        // models still in the list.
        state.AddFEMModel(model.Get());
    }
    EXPECT_EQ(XJRefCountClass::GetRefCount(model.Get()), 1);
}

TEST(DataState, NullStateAndStateWithoutDatabase)
{
    // The static GetID accepts a null state and answers -1, the same as for a state that has not
    // been given an ID, so the two can't be told apart by the result.
    EXPECT_EQ(XJDataState::GetID(nullptr), -1);
    XJDataState state;
    EXPECT_EQ(XJDataState::GetID(&state), -1);
    state.SetID(3);
    EXPECT_EQ(XJDataState::GetID(&state), 3);
    EXPECT_EQ(state.GetDatabase(), nullptr);
    // The state info is reached through the database, so without one it is null even though the
    // state has an ID.
    EXPECT_EQ(state.GetStateInfo(), nullptr);
}

} // namespace test_data_state
