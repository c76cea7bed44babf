// The bundled sample model opens as a database and reads back the values it
// was written with.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOIdArrays.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_examples
{

namespace
{
// The database opens from a list of names, so the single path is wrapped in an array. The list is
// returned by value and, used as a temporary in the call, lives until OpenDatabase returns.
XJStringArray ExamplePlate()
{
    XJStringArray names;
    names.Add(XJString(corvex_test::ExamplePath("plate.xjf").c_str()));
    return names;
}
} // namespace

// The steps depend on each other: metadata can be read as soon as the database is open, while
// results are read after AddState has loaded them for state 3, and the set after AddSets. A failed
// step ends the test through ASSERT, before a later line uses a null pointer.
TEST(ExamplePlate, OpensWithItsStatesResultsAndSet)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = manager.OpenDatabase(0, ExamplePlate(), nullptr);
    ASSERT_NE(db, nullptr);

    const XJDatabaseMetaData* meta = db->GetMetaData();
    ASSERT_NE(meta, nullptr);
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 4);
    EXPECT_STREQ(~meta->m_apStateInfo[2]->GetName(), "Time 0.75");
    // State names carry the time, so the analysis reads as transient.
    EXPECT_EQ(meta->m_analysisType, 1);

    // The request keeps pointers to the two local arrays, not their contents, so both must stay
    // alive until AddState has run.
    XJDataStateLoadSpec request;
    XJResultIDArray scalars;
    scalars.Add(XJResultID(1, -1));
    XJIntArray displacements;
    displacements.Add(2);
    request.m_pScalarResultIDs = &scalars;
    request.m_pDisplacementIDs = &displacements;
    ASSERT_TRUE(db->AddState(3, request, false, nullptr));

    const XJDataFEMModel* model = db->GetStateByID(3)->GetFEMModel(0);
    const XJDataFEMGeometry* geometry = model->GetGeometry();
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumParts(), 1);
    const XJDataFEMPart* plate = geometry->GetPart(0);
    EXPECT_EQ(plate->GetID(), 1);
    ASSERT_EQ(plate->GetNumElements(), 25);
    ASSERT_EQ(plate->GetNumNodes(), 36);

    // Node 1 sits at the clamped corner (x 0, y 0), node 6 at the free one.
    const XJDataScalarResult* stress = model->GetScalarResultByID(XJResultID(1, -1));
    ASSERT_NE(stress, nullptr);
    ASSERT_NE(stress->GetPartResult(0), nullptr);
    EXPECT_FLOAT_EQ(stress->GetPartResult(0)->GetValue(0), 90.0f);
    // Values are indexed from 0, so node 1 is value 0 and node 6 is value 5. The displaced
    // coordinates below use the same positions.
    EXPECT_FLOAT_EQ(stress->GetPartResult(0)->GetValue(5), 0.0f);

    const int d = model->FindDisplacements(2);
    ASSERT_GE(d, 0);
    const XJDataPartDisplacements* moved = model->GetDisplacements(d)->GetPartDisplacements(0);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->GetNodes(), nullptr);
    EXPECT_FLOAT_EQ(moved->GetNodes()->GetCoordinates()[5].x, 100.0f);
    EXPECT_FLOAT_EQ(moved->GetNodes()->GetCoordinates()[5].z, -6.0f);
    EXPECT_FLOAT_EQ(moved->GetNodes()->GetCoordinates()[0].z, 0.0f);

    XJIntArray sets;
    sets.Add(1);
    ASSERT_TRUE(db->AddSets(sets));
    const XJDataSet* edge = db->GetSetManager()->GetSetByID(1);
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(edge->GetNumItems(), 5);
    // These are item indices from 0, not element IDs. A step of five through the plate's 25
    // elements picks one element from each group of five.
    const int expected[5] = {0, 5, 10, 15, 20};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(edge->GetItem(i)->partID, 1);
        EXPECT_EQ(edge->GetItem(i)->itemIndex, expected[i]);
    }
}

} // namespace test_examples
