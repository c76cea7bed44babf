// The FEM interface's results, sets and queries: derived components, the
// result transform, the cut of reader blocks into parts, and a model read
// end to end through the data manager.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODataValues.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOFEMInterface.h"
#include "XJOFEMReader.h"
#include "XJOIdArrays.h"
#include "XJOVectorArrays.h"
#include "XJORef.h"

#include "FEMTestReader.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_fem_interface_results
{

namespace
{
using namespace FEMTest;

// The model of the end-to-end test: node record 0 with IDs 30, 10, 20, 40,
// 50, 60; element record 0 two triangles keyed by node IDs (elements 101,
// 102), element record 1 one beam (201). Result 1 "V" is a vector per node,
// result 2 "S" a 2D tensor per element; both scale with the state ID.
// Engine IDs: 0 and 1 the generated groups, V: X 2, Y 3, Z 4, All 5,
// vector 6; S: XX 7, YY 8, XY 9, vonMises 10, principals 11 and 12, their
// vectors 13 and 14, tensor 15.
std::shared_ptr<Script> TwoRecordModel()
{
    auto script = std::make_shared<Script>();
    script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 7, {-1, -1});
        // The numbers after the name are kind, component count and mapping. V is a vector (2) with
        // 3 components per node (1); S is a tensor (4) with 3 components per element (2).
        AddResult(meta, 1, "V", 2, 3, 1);
        AddResult(meta, 2, "S", 4, 3, 2);
        AddState(meta, 1, 0.5f);
        AddState(meta, 2, 1.0f);
        // The set info is made on the heap and handed to the metadata's array; the script keeps no
        // pointer to it.
        auto* set = new XJFRSetInfo();
        set->m_iID = 5;
        set->m_sName = "Picked";
        set->m_iGeometryID = 7;
        set->m_iType = 4;
        set->m_iNumItems = 2;
        meta->m_apSetInfo.Add(set);
    };
    script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        // The IDs are out of order on purpose, so a node's ID, its reader index and its place in a
        // part all differ. Mixing up two of them then gives a wrong number in the checks: ID 30,
        // for one, is reader index 0.
        AddNodes(g, 6, {30, 10, 20, 40, 50, 60});
        // True says that the connectivity holds node IDs. Other tests here pass false and give
        // indices into the node record.
        AddElements(g, 2, 3, {10, 20, 30, 20, 40, 30}, true, 0, {101, 102});
        AddElements(g, 0, 2, {50, 60}, true, 0, {201});
        return true;
    };
    script->results = [](const XJFRResultRequest& request, XJFRResults* results)
    {
        const float s = static_cast<float>(request.m_iStateID);
        if (request.m_iResultID == 1)
        {
            std::vector<float> v;
            for (int i = 0; i < 6; ++i)
            {
                // Node i holds (3, 4, 0) times (i + 1) times the state ID, so its length is always
                // 5 * (i + 1) * s. Node 5 in state 1 has (18, 24, 0) and the length 30.
                v.push_back(3.0f * (i + 1) * s);
                v.push_back(4.0f * (i + 1) * s);
                v.push_back(0.0f);
            }
            AddBlock(results, 3, v);
            return true;
        }
        // One block per element record, in the same order. In state 1 the triangles hold (1, 1, 0)
        // and (2, 0, 0), whose von Mises values are 1 and 2. The beam's pure shear of 1 in the
        // next block gives the square root of 3.
        AddBlock(results, 3, {s, s, 0.0f, 2.0f, 0.0f, 0.0f});
        AddBlock(results, 3, {0.0f, 0.0f, 1.0f});
        return true;
    };
    script->set = [](int, XJFRSet* set)
    {
        set->Allocate(2);
        // The group index picks the element record and the value is an element ID, so 102 is
        // looked up among the triangles and 201 among the beams.
        const int groups[2] = {0, 1}, values[2] = {102, 201};
        for (int i = 0; i < 2; ++i)
        {
            set->GetItem(i).m_iGeometryID = 7;
            set->GetItem(i).m_iGroupIndex = groups[i];
            set->GetItem(i).m_iValue = values[i];
        }
        return true;
    };
    return script;
}

TEST(FEMInterfaceEndToEnd, OpenedThroughTheDataManager)
{
    XJDataManager manager(nullptr);
    auto script = TwoRecordModel();
    // The number 1005 ties the steps together: the interface is registered under it and
    // OpenDatabase finds it by the same number.
    ASSERT_TRUE(manager.GetInterfaceDirectory()->AddInterface(MakeInterface(script, 1005)));
    XJStringArray names;
    names.Add("two.fem");
    XJDatabase* db = manager.OpenDatabase(1005, names, nullptr);
    ASSERT_NE(db, nullptr);
    const XJDatabaseMetaData* meta = db->GetMetaData();
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 2);
    // Position and ID agree up to 5, because the first six engine IDs are all scalars. The vector
    // takes ID 6, so later scalars no longer stand at the position of their ID and must be fetched
    // with FindByID.
    EXPECT_STREQ(~meta->m_apScalarInfo[5]->m_sName, "All V");
    EXPECT_STREQ(~meta->m_apScalarInfo.FindByID(10)->m_sName, "vonMises S");

    XJDataStateLoadSpec request;
    XJResultIDArray scalars;
    for (int id : {2, 3, 4, 5, 10})
        scalars.Add(XJResultID(id, -1));
    XJResultIDArray vectors;
    vectors.Add(XJResultID(6, -1));
    // The request only points at the two local arrays, so they have to live until AddState has
    // returned.
    request.m_pScalarResultIDs = &scalars;
    request.m_pVectorResultIDs = &vectors;
    ASSERT_TRUE(db->AddState(1, request, false, nullptr));

    const XJDataFEMModel* model = db->GetStateByID(1)->GetFEMModel(0);
    ASSERT_NE(model, nullptr);
    const XJDataFEMGeometry* geometry = model->GetGeometry();
    // The triangles use nodes 10, 20, 30 and 40 and the beam uses 50 and 60. Each part holds only
    // the nodes its own elements name, which gives 4 and 2.
    ASSERT_EQ(geometry->GetNumParts(), 2);
    EXPECT_EQ(geometry->GetPart(0)->GetID(), 0);
    EXPECT_EQ(geometry->GetPart(1)->GetID(), 1);
    EXPECT_EQ(geometry->GetPart(0)->GetNumNodes(), 4);
    EXPECT_EQ(geometry->GetPart(1)->GetNumNodes(), 2);

    // Part 0's first node is node ID 10, the reader's node 1: (6, 8, 0).
    const float expected[4] = {6.0f, 8.0f, 0.0f, 10.0f};
    for (int c = 0; c < 4; ++c)
    {
        // X, Y, Z and All have the consecutive IDs 2 to 5, so c picks both the result and its
        // expected value. All is the length of (6, 8, 0), which is 10.
        const XJDataScalarResult* component = model->GetScalarResultByID(XJResultID(2 + c, -1));
        ASSERT_NE(component, nullptr);
        EXPECT_FLOAT_EQ(component->GetPartResult(0)->GetValue(0), expected[c]);
    }
    const XJDataScalarResult* all = model->GetScalarResultByID(XJResultID(5, -1));
    EXPECT_FLOAT_EQ(all->GetPartResult(1)->GetValue(1), 30.0f); // node 60, the reader's 5
    const XJDataScalarResult* vonMises = model->GetScalarResultByID(XJResultID(10, -1));
    ASSERT_NE(vonMises, nullptr);
    // Mapping 2 is per element, so the indices below count the elements of a part and not its
    // nodes.
    EXPECT_EQ(vonMises->GetPartResult(0)->GetMapping(), 2);
    EXPECT_FLOAT_EQ(vonMises->GetPartResult(0)->GetValue(0), 1.0f);
    EXPECT_FLOAT_EQ(vonMises->GetPartResult(0)->GetValue(1), 2.0f);
    EXPECT_FLOAT_EQ(vonMises->GetPartResult(1)->GetValue(0), std::sqrt(3.0f));
    const XJDataVectorResult* v = model->GetVectorResultByID(XJResultID(6, -1));
    ASSERT_NE(v, nullptr);
    // A part's nodes stand in the order in which its elements first name them: 10, 20, 30, 40.
    // Local index 2 is therefore node 30.
    EXPECT_FLOAT_EQ(v->GetPartResult(0)->GetVector(2).x, 3.0f); // node 30, the reader's 0

    // A time history of node 30 over both states.
    XJFEMQuerySpec query;
    // SetGeometry takes a pointer that isn't const, while the model hands out its geometry as
    // const.
    query.SetGeometry(const_cast<XJDataFEMGeometry*>(geometry));
    query.m_aiResultIDs.Add(5);
    query.m_aiStateIDs.Add(1);
    // State 2 was never added to the database. The query goes to the interface, so it can cover
    // states that aren't loaded.
    query.m_aiStateIDs.Add(2);
    query.m_iMapping = 1;
    // This is the reader's geometry ID, not the model's position in the state, which is 0.
    query.m_iFEMModelID = 7;
    XJFEMQueryItem item;
    // The pairs are index and ID, with -1 for the half that isn't used. Here the part is found by
    // ID 0 and the node by ID 30.
    item.m_part = XJIntPair(-1, 0);
    item.m_item = XJIntPair(-1, 30);
    query.SetItem(item);
    XJDataValueCollection history;
    ASSERT_TRUE(db->GetInterface()->Query(query, &history, nullptr));
    XJFloatArray values;
    // The state is left open, so the values come back in state order. Node 30 holds (3, 4, 0) in
    // state 1 and twice that in state 2, hence 5 and 10.
    ASSERT_TRUE(history.GetValues(5, -1, 0, 30, 255, &values, nullptr, true));
    ASSERT_EQ(values.GetNumItems(), 2);
    EXPECT_FLOAT_EQ(values[0], 5.0f);
    EXPECT_FLOAT_EQ(values[1], 10.0f);

    XJIntArray sets;
    sets.Add(5);
    ASSERT_TRUE(db->AddSets(sets));
    const XJDataSet* picked = db->GetSetManager()->GetSetByID(5);
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->GetNumItems(), 2);
    // Element IDs have become places within a part: 102 is the second triangle of part 0, so index
    // 1, and 201 is the only beam of part 1, so index 0.
    EXPECT_EQ(picked->GetItem(0)->partID, 0);
    EXPECT_EQ(picked->GetItem(0)->itemIndex, 1);
    EXPECT_EQ(picked->GetItem(1)->partID, 1);
    EXPECT_EQ(picked->GetItem(1)->itemIndex, 0);
}

TEST(FEMInterfaceResults, ComponentValues)
{
    struct Case
    {
        const char* name;
        std::vector<float> item;
        // Component numbers run through the stored components first and go on with the derived
        // ones. For a vector of three, 0 to 2 are stored and 3 is All; for a planar tensor 3 is
        // von Mises and 4 the first principal.
        int component;
        int kind;
        float expected;
    };
    // Each row is one rule. A displacement of six components uses just the first three for All, so
    // the 9s don't count. Kind 5 has no von Mises, so its principals start right after the stored
    // components: 6 is the first and 7 the second. A value that can't be derived is FLT_MAX.
    const std::vector<Case> cases = {
        {"vector component", {3, 4, 0}, 1, 2, 4.0f},
        {"All of a vector", {3, 4, 0}, 3, 2, 5.0f},
        {"All of a 6-component displacement", {3, 4, 0, 9, 9, 9}, 6, 3, 5.0f},
        {"All with an undefined component", {3, FLT_MAX, 0}, 3, 2, FLT_MAX},
        {"All of two components is never read past", {3, 4}, 2, 2, FLT_MAX},
        {"von Mises 2D", {1, 1, 0}, 3, 4, 1.0f},
        {"von Mises 3D", {2, 0, 0, 0, 0, 0}, 6, 4, 2.0f},
        {"1st principal 2D", {3, 1, 0}, 4, 4, 3.0f},
        {"2nd principal 3D without von Mises", {3, 2, 1, 0, 0, 0}, 7, 5, 2.0f},
        {"tensor of 4 components derives nothing", {1, 1, 1, 1}, 4, 4, FLT_MAX},
        {"unknown kind", {1, 2}, 2, 99, FLT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(XJDataFEMInterface::GetComponentValue(
                            c.item.data(), static_cast<int>(c.item.size()), c.component, c.kind),
                        c.expected);
    }
}

// One element record of two triangles over nodes 0..3, one part; results
// per node (block of the node record) from the script.
struct ResultCase
{
    // The interface shares this script, so a test can set its callbacks before Open and read the
    // recorded requests from it afterwards.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<XJDataFEMInterface> fem;
    XJDatabaseMetaData meta{nullptr};
    XJRef<XJDataFEMGeometry> geometry{new XJDataFEMGeometry()};

    // Call it with 1 or 3 records: the metadata lists either one group or three, and the geometry
    // must bring as many element records. It returns void because the ASSERT macros inside need
    // that.
    void Open(std::function<void(XJFRMetaData*)> results, int numRecords = 1)
    {
        script->meta = [results, numRecords](XJFRMetaData* m)
        {
            if (numRecords == 1)
                AddGeometry(m, 1, {-1});
            else
                AddGeometry(m, 1, {-1, -1, -1});
            results(m);
        };
        // A geometry callback set by the test before Open is kept. Tests that need IDs or user
        // properties rely on this and so must assign it first.
        if (!script->geometry)
            script->geometry = [numRecords](const XJFRGeometryRequest&, XJFRGeometry* g)
            {
                // The nodes carry no IDs, and node k lies at x = k, which the displacement test
                // builds on.
                AddNodes(g, 4, {});
                // Every record repeats the same two triangles over one node record, so with three
                // records three parts read the same node block.
                for (int k = 0; k < numRecords; ++k)
                    AddElements(g, 2, 3, {0, 1, 2, 2, 1, 3}, false);
                return true;
            };
        fem.reset(MakeInterface(script));
        XJStringArray names;
        ASSERT_TRUE(fem->Open(names, nullptr));
        // The order matters: the interface has to be open before its metadata is read, and the
        // result getters refuse to work until the metadata is there.
        ASSERT_TRUE(fem->GetMetaData(&meta, 0));
        XJFEMGeometrySpec spec;
        spec.m_iFEMModelID = 1;
        spec.m_iGeometryID = 0;
        ASSERT_TRUE(fem->GetGeometry(spec, geometry.Get(), nullptr));
    }
    // Takes the engine's result ID, not the reader's. The generated groups and the derived
    // components shift the numbers, so a test has to count them out from the results it declares.
    XJFEMResultSpec Spec(int resultID)
    {
        XJFEMResultSpec spec;
        spec.m_iStateID = 1;
        spec.m_iFEMModelID = 1;
        spec.m_iResultID = resultID;
        spec.SetGeometry(geometry.Get());
        return spec;
    }
    // Takes the held error out of the interface, so a second call no longer sees it.
    XJError Error()
    {
        XJError error;
        fem->GetError(error, true);
        return error;
    }
};

TEST(FEMInterfaceResults, ItemsOutsideTheirBlockAreUndefined)
{
    ResultCase c;
    c.script->results = [](const XJFRResultRequest& request, XJFRResults* results)
    {
        // Three of the four nodes; the tensor and the flags likewise short.
        if (request.m_iResultID == 1)
            AddBlock(results, 3, {1, 0, 0, 2, 0, 0, 3, 0, 0});
        else
            AddBlock(results, 6, {1, 2, 3, 4, 5, 6, 3, 2, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0});
        return true;
    };
    c.script->visibility = [](const XJFRResultRequest&, XJFRVisibility* out)
    {
        auto* block = new XJFRVisibilityBlock();
        // The flags are per element and there are two triangles, so one flag leaves the second
        // element without a value.
        block->Allocate(1);
        block->m_puFlags[0] = 0;
        out->m_apBlocks.Add(block);
        return true;
    };
    c.Open(
        [](XJFRMetaData* m)
        {
            AddResult(m, 1, "V", 2, 3, 1);
            AddResult(m, 2, "T", 4, 6, 1);
            AddResult(m, 3, "H", 7, 1, 2);
        });
    // Groups 0 and 1; V: X 2 .. All 5, vector 6; T: XX 7 .. tensor 20; H: 21.
    XJRef<XJDataScalarResult> x(new XJDataScalarResult());
    ASSERT_TRUE(c.fem->GetScalar(c.Spec(2), x.Get(), nullptr));
    const XJDataPartScalarResult* values = x->GetPartResult(0);
    ASSERT_NE(values, nullptr);
    // The size follows the part and not the block: the reader sent three vectors, the part has
    // four nodes, and the fourth entry is filled with FLT_MAX.
    ASSERT_EQ(values->GetNumResults(), 4);
    EXPECT_EQ(values->GetValue(2), 3.0f);
    EXPECT_EQ(values->GetValue(3), FLT_MAX);
    // The values pointer above belongs to this result and must not be used once the reference is
    // dropped.
    x.Reset();

    XJRef<XJDataVectorResult> v(new XJDataVectorResult());
    ASSERT_TRUE(c.fem->GetVector(c.Spec(6), v.Get(), nullptr));
    EXPECT_EQ(v->GetPartResult(0)->GetVector(1).x, 2.0f);
    EXPECT_EQ(v->GetPartResult(0)->GetVector(3).y, FLT_MAX);
    v.Reset();

    XJRef<XJDataTensorResult> t(new XJDataTensorResult());
    ASSERT_TRUE(c.fem->GetTensor(c.Spec(20), t.Get(), nullptr));
    const XJFloatArray* tensors = t->GetPartResult(0)->GetValues();
    // Four nodes times six components make 24. Index 5 is the last component of node 0, and index
    // 23 the last one of node 3, which the reader didn't send.
    ASSERT_EQ(tensors->GetNumItems(), 24);
    EXPECT_EQ((*tensors)[5], 6.0f);
    EXPECT_EQ((*tensors)[23], FLT_MAX);
    t.Reset();

    XJRef<XJDataVisibilityResult> h(new XJDataVisibilityResult());
    ASSERT_TRUE(c.fem->GetVisibility(c.Spec(21), h.Get(), nullptr));
    EXPECT_EQ(h->GetID(), 21);
    // Visibility treats a gap differently from the other results: a stored 0 hides an item, but a
    // missing flag leaves it visible, since there is no undefined state to fall back on.
    EXPECT_FALSE(h->GetPartResult(0)->IsVisible(0));
    EXPECT_TRUE(h->GetPartResult(0)->IsVisible(1)); // beyond the block: visible
    h.Reset();

    // The "2nd Principal" vector of T (component 11) at node 1, whose
    // tensor is diag(3, 2, 1): 2 along y.
    const XJRef<XJDataVectorResult> pRef(new XJDataVectorResult());
    XJDataVectorResult* p = pRef.Get();
    ASSERT_TRUE(c.fem->GetVector(c.Spec(18), p, nullptr));
    // The vector is the principal direction scaled by the principal value. Its sign is arbitrary,
    // so the test compares the length and the size of y but not the direction it points in.
    EXPECT_NEAR(p->GetPartResult(0)->GetVector(1).GetLength(), 2.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(p->GetPartResult(0)->GetVector(1).y), 2.0f, 1e-5f);
    EXPECT_EQ(p->GetPartResult(0)->GetVector(3).x, FLT_MAX);
}

TEST(FEMInterfaceResults, PlanarTensorsFillSixComponents)
{
    ResultCase c;
    c.script->results = [](const XJFRResultRequest&, XJFRResults* results)
    {
        AddBlock(results, 3, {1, 2, 3, 4, 5, 6});
        return true;
    };
    c.Open([](XJFRMetaData* m) { AddResult(m, 1, "T", 4, 3, 2); });
    // Group 0; XX 1 .. 2nd principal 6, two vectors, tensor 9.
    const XJRef<XJDataTensorResult> tRef(new XJDataTensorResult());
    XJDataTensorResult* t = tRef.Get();
    ASSERT_TRUE(c.fem->GetTensor(c.Spec(9), t, nullptr));
    const XJDataPartTensorResult* part = t->GetPartResult(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetMapping(), 2);
    ASSERT_EQ(part->GetNumTensors(), 2);
    // The planar components XX, YY, XY go to places 0, 1 and 3 of the six, and the rest are 0. So
    // (1, 2, 3) becomes (1, 2, 0, 3, 0, 0).
    const float expected[12] = {1, 2, 0, 3, 0, 0, 4, 5, 0, 6, 0, 0};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ((*part->GetValues())[k], expected[k]);
}

TEST(FEMInterfaceResults, SharedNodeBlockIsTransformedOncePerValue)
{
    ResultCase c;
    c.script->results = [](const XJFRResultRequest&, XJFRResults* results)
    {
        // All four nodes hold the same vector (0, 1, 0), so one expected vector serves every node
        // of every part.
        AddBlock(results, 3, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0});
        return true;
    };
    c.Open([](XJFRMetaData* m) { AddResult(m, 1, "V", 2, 3, 1); }, 3);
    // All three parts read the same node block. Transforming that block in place once per part
    // would rotate the later parts' values two or three times.
    ASSERT_EQ(c.geometry->GetNumParts(), 3); // three records over one node record
    XJResultTransform& transform = c.fem->GetResultTransform();
    transform.SetEnabled(1);
    transform.GetReferenceFrame().SetType(XJReferenceFrame::kCartesian);
    transform.GetReferenceFrame().SetXAxisRotation(0.5f);
    // The expected vector comes from one call of the transform itself, so the test needs no sine
    // or cosine of its own. The position given doesn't matter for this Cartesian frame: nodes at
    // different places are compared with the same vector.
    float once[3] = {0, 1, 0};
    ASSERT_TRUE(transform.TransformVector(once, XJVector(0, 0, 0)));

    for (int component = 0; component < 3; ++component)
    {
        SCOPED_TRACE(component);
        const XJRef<XJDataScalarResult> rRef(new XJDataScalarResult());
        XJDataScalarResult* r = rRef.Get();
        // Each component is fetched by a call of its own, so a rotation left behind by the call
        // before would show up here as well.
        ASSERT_TRUE(c.fem->GetScalar(c.Spec(1 + component), r, nullptr));
        for (int part = 0; part < 3; ++part)
            for (int node = 0; node < 4; ++node)
                EXPECT_NEAR(r->GetPartResult(part)->GetValue(node), once[component], 1e-6f);
    }
}

TEST(FEMInterfaceResults, GettersRefuseBeforeTheMetadata)
{
    auto script = std::make_shared<Script>();
    std::unique_ptr<XJDataFEMInterface> fem(MakeInterface(script));
    XJStringArray names;
    // The interface is opened, but GetMetaData is left out on purpose. That is the one step the
    // getters below miss.
    ASSERT_TRUE(fem->Open(names, nullptr));
    XJFEMResultSpec spec;
    XJDataScalarResult scalar;
    XJDataVectorResult vector;
    XJDataTensorResult tensor;
    XJDataVisibilityResult visibility;
    XJDataDisplacements displacements;
    XJDataTransformations transformations;
    struct Case
    {
        const char* text;
        std::function<bool()> call;
    };
    const std::vector<Case> cases = {
        {"Cannot get scalar result, interface not initialized",
         [&] { return fem->GetScalar(spec, &scalar, nullptr); }},
        {"Cannot get vector result, interface not initialized",
         [&] { return fem->GetVector(spec, &vector, nullptr); }},
        {"Cannot get tensor result, interface not initialized",
         [&] { return fem->GetTensor(spec, &tensor, nullptr); }},
        {"Cannot get visibility result, interface not initialized",
         [&] { return fem->GetVisibility(spec, &visibility, nullptr); }},
        {"Cannot get displacement result, interface not initialized",
         [&] { return fem->GetDisplacement(spec, &displacements, nullptr); }},
        {"", [&] { return fem->GetTransformations(spec, &transformations, nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The spec is empty as well, so the check for the metadata has to come before any look at
        // the geometry or the result ID.
        EXPECT_FALSE(c.call());
        XJError error;
        fem->GetError(error, true);
        EXPECT_EQ(error.GetCode(), 1400);
        EXPECT_STREQ(~error.GetText(), c.text);
    }
}

TEST(FEMInterfaceResults, ValueArrayThatCannotBeHadFailsTheGetter)
{
    // A part far too large for its tensor array (its node array is lent,
    // so the test itself allocates nothing big).
    auto script = std::make_shared<Script>();
    script->meta = [](XJFRMetaData* m)
    {
        AddGeometry(m, 1, {-1});
        AddResult(m, 1, "T", 4, 6, 1);
    };
    script->results = [](const XJFRResultRequest&, XJFRResults* results)
    {
        AddBlock(results, 6, {1, 1, 1, 0, 0, 0});
        return true;
    };
    std::unique_ptr<XJDataFEMInterface> fem(MakeInterface(script));
    XJStringArray names;
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(fem->Open(names, nullptr));
    ASSERT_TRUE(fem->GetMetaData(&meta, 0));

    // The array attached below keeps pointing at this vector, so it is static and outlives the
    // part and the geometry.
    static XJVector one;
    XJVectorArray* coordinates = new XJVectorArray();
    // The array claims 400 million nodes while only one vector exists, so nothing may read its
    // coordinates. Six floats per node would be 2.4 billion values, more than a signed 32-bit
    // count can hold and over 9 GB of memory.
    coordinates->AttachShared(&one, 400000000);
    const XJRef<XJDataFEMGeometry> geometryRef(new XJDataFEMGeometry());
    XJDataFEMGeometry* geometry = geometryRef.Get();
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetNodes(new XJNodes(coordinates, nullptr, nullptr));
    part->SetInterfaceNodeKey(0);
    geometry->AddPart(part);

    XJFEMResultSpec spec;
    spec.m_iResultID = 14; // the tensor: the group, then 13 derived infos
    spec.SetGeometry(geometry);
    const XJRef<XJDataTensorResult> tensorRef(new XJDataTensorResult());
    XJDataTensorResult* tensor = tensorRef.Get();
    // The getter must report the failure itself. Returning true with a missing or shortened array
    // would let callers index past its end.
    EXPECT_FALSE(fem->GetTensor(spec, tensor, nullptr));
    XJError error;
    fem->GetError(error, true);
    EXPECT_EQ(error.GetCode(), 1002);
}

TEST(FEMInterfaceResults, DisplacementsAndTransformations)
{
    ResultCase c;
    // Counts the reader calls so that each getter call in the loop meets another kind of block: 0
    // is relative, 1 absolute, and 2 a block that was never allocated.
    int call = 0;
    c.script->displacements = [&call](const XJFRResultRequest&, XJFRDisplacements* out)
    {
        auto* block = new XJFRDisplacementBlock();
        if (call < 2)
        {
            block->Allocate(4);
            for (int k = 0; k < 12; ++k)
                block->m_pfVectors[k] = 1.0f;
            block->m_bAbsolute = call == 1;
        }
        ++call;
        out->m_apBlocks.Add(block);
        return true;
    };
    c.script->transformations = [](const XJFRResultRequest&, XJMatrix4Array* out)
    {
        XJMatrix4 m;
        m.SetIdentity();
        m.Scale(2.0f, 2.0f, 2.0f);
        // Only two matrices are sent for three parts, which leaves the last part without one.
        out->SetSize(2, -1, true);
        (*out)[0] = m;
        (*out)[1] = m;
        return true;
    };
    c.Open(
        [](XJFRMetaData* m)
        {
            // Without components D brings no scalars for X, Y, Z and All, so the displacement gets
            // ID 1 and the transformations ID 2.
            AddResult(m, 1, "D", 3, 3, 1)->m_bNoComponents = true;
            AddResult(m, 2, "M", 6, 0, 2);
        },
        3);
    // Node 3 lies at x = 3 and the block says 1. Relative adds the two to 4, absolute replaces the
    // coordinate with 1, and an empty block leaves the node at 3.
    const float expectedX[3] = {4.0f, 1.0f, 3.0f}; // relative, absolute, empty block
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const XJRef<XJDataDisplacements> dRef(new XJDataDisplacements());
        XJDataDisplacements* d = dRef.Get();
        ASSERT_TRUE(c.fem->GetDisplacement(c.Spec(1), d, nullptr));
        EXPECT_EQ(d->GetID(), 1);
        // Part node 3 is the reader's node 3, at x 3.
        const XJNodes* nodes = d->GetPartDisplacements(0)->GetNodes();
        ASSERT_NE(nodes, nullptr);
        EXPECT_EQ(nodes->GetCoordinates()[3].x, expectedX[k]);
    }
    const XJRef<XJDataTransformations> tRef(new XJDataTransformations());
    XJDataTransformations* t = tRef.Get();
    ASSERT_TRUE(c.fem->GetTransformations(c.Spec(2), t, nullptr));
    ASSERT_EQ(t->GetNumMatrices(), 3);
    EXPECT_EQ(t->GetID(), 2);
    XJMatrix4 identity;
    identity.SetIdentity();
    EXPECT_FALSE(*t->GetMatrix(1) == identity);
    // A part without a matrix gets the identity and so stays where it is, while part 1 has the
    // scaling by 2.
    EXPECT_TRUE(*t->GetMatrix(2) == identity);
}

// -- queries ---------------------------------------------------------------------

struct QueryCase : ResultCase
{
    XJFEMQuerySpec Query(std::initializer_list<int> results, std::initializer_list<int> states)
    {
        XJFEMQuerySpec query;
        query.SetGeometry(geometry.Get());
        for (int r : results)
            query.m_aiResultIDs.Add(r);
        for (int s : states)
            query.m_aiStateIDs.Add(s);
        query.m_iMapping = 1;
        query.m_iFEMModelID = 1;
        XJFEMQueryItem item;
        // Part 0 and node 3 are both given by index, with -1 in the place of the ID, because the
        // nodes of this geometry have none.
        item.m_part = XJIntPair(0, -1);
        item.m_item = XJIntPair(3, -1);
        query.SetItem(item);
        return query;
    }
};

void PerNodeStates(ResultCase& c)
{
    c.script->results = [](const XJFRResultRequest& request, XJFRResults* results)
    {
        const float s = static_cast<float>(request.m_iStateID);
        // Just node 3 has values, (s, 2s, 3s) for state s. A query that hits another node gives 0,
        // and each component tells its state: Y is 2 in state 1 and 6 in state 3.
        AddBlock(results, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, s, 2 * s, 3 * s});
        return true;
    };
    c.Open(
        [](XJFRMetaData* m)
        {
            AddResult(m, 1, "V", 2, 3, 1);
            XJIntArray ids = Ints({1}), keys = Ints({-1}), other = Ints({2});
            // State 1 lists geometry 1, the one the tests open. State 2 lists only geometry 2, so
            // geometry 1 is missing there. State 3 has no lists and is open to it.
            AddState(m, 1, 1.0f)->SetGeometries(&ids, &keys);
            AddState(m, 2, 2.0f)->SetGeometries(&other, &keys);
            AddState(m, 3, 3.0f);
        });
}

TEST(FEMInterfaceQuery, StateWithoutTheGeometryStopsAfterTheValuesBeforeIt)
{
    QueryCase c;
    PerNodeStates(c);
    XJDataValueCollection values;
    XJFEMQuerySpec query = c.Query({2}, {1, 2});
    // The call fails as a whole, but the value of state 1 was already added and stays in the
    // collection. A caller that gets false can't assume that the output is empty.
    EXPECT_FALSE(c.fem->Query(query, &values, nullptr));
    XJError error = c.Error();
    EXPECT_EQ(error.GetCode(), 1006);
    EXPECT_STREQ(~error.GetText(),
                 "The item could not be found in at least one of the specified states");
    ASSERT_EQ(values.GetNumValues(), 1);
    EXPECT_EQ(values.GetValue(0)->m_iStateID, 1);
    // A node without an ID is reported by its index plus one, so index 3 becomes 4.
    EXPECT_EQ(values.GetValue(0)->m_iItemID, 4); // index 3, no ID
    EXPECT_EQ(values.GetValue(0)->GetScalar(), 2.0f);
}

TEST(FEMInterfaceQuery, AnErrorHeldFromBeforeDoesNotFailTheQuery)
{
    QueryCase c;
    PerNodeStates(c);
    XJFEMGeometrySpec none;
    // The interface now holds an error that has nothing to do with the query. Query must judge by
    // what happens during its own run and not by whether some error is held.
    EXPECT_FALSE(c.fem->GetLowResGeometry(none, c.geometry.Get(), nullptr)); // holds 2002
    XJDataValueCollection values;
    // Y (2), the vector (5) and the group (0) over states 1 and 3.
    XJFEMQuerySpec query = c.Query({5, 2, 0}, {1, 3});
    EXPECT_TRUE(c.fem->Query(query, &values, nullptr));
    // Per state in reader-ID order: the vector and Y (reader result 1, as
    // asked), then the group (reader ID 2), whose records hold no value.
    ASSERT_EQ(values.GetNumValues(), 6);
    XJVector v;
    ASSERT_TRUE(values.GetValue(0)->GetVector(v));
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(values.GetValue(1)->GetScalar(), 2.0f);
    // The group still gets a record in each state, so the positions stay regular, but that record
    // has no numbers in it.
    EXPECT_EQ(values.GetValue(2)->m_afValues.GetNumItems(), 0);
    EXPECT_EQ(values.GetValue(3)->m_iStateID, 3);
    ASSERT_TRUE(values.GetValue(3)->GetVector(v));
    EXPECT_EQ(v.z, 9.0f);
    // The reader is asked for its own result once per state, never for the
    // group made from it.
    ASSERT_EQ(c.script->resultRequests.size(), 4u);
    for (const XJFRResultRequest& request : c.script->resultRequests)
        EXPECT_EQ(request.m_iResultID, 1);

    c.Error(); // lets go of the 2002
    XJFEMQuerySpec empty = c.Query({}, {1});
    // Unlike a query without matches, a query that names no result at all is refused.
    EXPECT_FALSE(c.fem->Query(empty, &values, nullptr));
    EXPECT_EQ(c.Error().GetCode(), 1002);
}

TEST(FEMInterfaceQuery, ValuesTheSourceLacksAreUndefined)
{
    QueryCase c;
    c.script->results = [](const XJFRResultRequest&, XJFRResults* results)
    {
        AddBlock(results, 3, {1, 2, 3, 4, 5, 6}); // nodes 0 and 1 only
        return true;
    };
    c.Open([](XJFRMetaData* m) { AddResult(m, 1, "V", 2, 3, 1); });
    XJDataValueCollection values;
    XJFEMQuerySpec query = c.Query({4, 5}, {1}); // All and the vector of node 3
    // A node beyond the block isn't an error: the query passes and still delivers both records,
    // filled with FLT_MAX. All must not be worked out from undefined components either, since
    // squaring FLT_MAX would overflow.
    ASSERT_TRUE(c.fem->Query(query, &values, nullptr));
    ASSERT_EQ(values.GetNumValues(), 2);
    EXPECT_EQ(values.GetValue(0)->GetScalar(), FLT_MAX);
    XJVector v;
    ASSERT_TRUE(values.GetValue(1)->GetVector(v));
    EXPECT_EQ(v.x, FLT_MAX);
    EXPECT_EQ(v.z, FLT_MAX);
}

TEST(FEMInterfaceQuery, ReaderAnswersElementNodeValues)
{
    QueryCase c;
    // Both flags are set before Open. They make the test reader announce that it answers queries
    // itself and that it has values per element node.
    c.script->answersQueries = true;
    c.script->elementNodeResults = true;
    c.script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        AddNodes(g, 4, {});
        AddElements(g, 2, 3, {0, 1, 2, 2, 1, 3}, false, 0, {16, 17});
        return true;
    };
    XJFRQueryRequest seen;
    c.script->query = [&seen](const XJFRQueryRequest& request, XJFRDataValueCollection* out)
    {
        // The request is copied so that the checks can look at it after the call has ended.
        seen = request;
        // The reader answers with all three corners of element 17, valued 100, 101 and 102. The
        // interface has to pick the one with the sub-index asked for, so corner 2 gives 102.
        for (uint8_t sub = 0; sub < 3; ++sub)
        {
            XJFRDataValue value;
            value.m_iResultID = 1;
            value.m_iStateID = 4;
            value.m_iBlock = 0;
            value.m_iItem = 17;
            value.m_uSubIndex = sub;
            value.AddValue(100.0f + sub);
            out->AddValue(value);
        }
        return true;
    };
    c.Open([](XJFRMetaData* m) { AddResult(m, 1, "E", 1, 1, 3); });
    XJFEMQuerySpec query;
    query.SetGeometry(c.geometry.Get());
    // A plain scalar takes engine ID 0 itself here, with no generated group in front of it.
    query.m_aiResultIDs.Add(0);
    query.m_aiStateIDs.Add(4);
    // Mapping 3 is per element node: the item names the element, and the sub-index names its
    // corner.
    query.m_iMapping = 3;
    XJFEMQueryItem item;
    item.m_part = XJIntPair(-1, 0);
    item.m_item = XJIntPair(-1, 17);
    item.m_iSubIndex = 2;
    query.SetItem(item);
    XJDataValueCollection values;
    ASSERT_TRUE(c.fem->Query(query, &values, nullptr));
    ASSERT_EQ(values.GetNumValues(), 1);
    EXPECT_EQ(values.GetValue(0)->GetScalar(), 102.0f);
    EXPECT_EQ(values.GetValue(0)->m_iItemID, 17);
    EXPECT_EQ(seen.GetItems().GetNumItems(), 1);
    // The elements have IDs in this geometry, so the reader is asked for ID 17 and not for the
    // element's index, which is 1.
    EXPECT_EQ(seen.GetItems().GetItem(0).m_iValue, 17);
    EXPECT_EQ(seen.GetItems().GetItem(0).m_iGeometryID, 1);
}

TEST(FEMInterfaceQuery, ReaderIsAskedOnlyForItsOwnResults)
{
    QueryCase c;
    c.script->answersQueries = true;
    XJFRQueryRequest seen;
    c.script->query = [&seen](const XJFRQueryRequest& request, XJFRDataValueCollection* out)
    {
        seen = request;
        XJFRDataValue value;
        value.m_iResultID = 1;
        value.m_iStateID = 1;
        value.m_iBlock = 0;
        value.m_iItem = 3; // the node's source index
        // The reader sends its whole vector although only Y was asked for. The interface takes the
        // component out of it, which gives 8.
        value.SetVector(7, 8, 9);
        out->AddValue(value);
        return true;
    };
    c.Open([](XJFRMetaData* m) { AddResult(m, 1, "V", 2, 3, 1); });
    XJDataValueCollection values;
    XJFEMQuerySpec query = c.Query({0, 2}, {1}); // the group and Y of node index 3
    ASSERT_TRUE(c.fem->Query(query, &values, nullptr));
    // Engine ID 2 is translated to the reader's result 1. The group, ID 0, is left out, because
    // the reader knows nothing of it.
    EXPECT_EQ(seen.m_aiResultIDs, Ints({1}));
    ASSERT_EQ(seen.GetItems().GetNumItems(), 1);
    EXPECT_EQ(seen.GetItems().GetItem(0).m_iValue, 3);
    EXPECT_EQ(seen.GetItems().GetItem(0).m_iGroupIndex, 0);
    // The group keeps its place in the answer as a record without values, so Y comes second, as in
    // the query.
    ASSERT_EQ(values.GetNumValues(), 2);
    EXPECT_EQ(values.GetValue(0)->m_afValues.GetNumItems(), 0);
    // The collection is asked for the item's ID, -1 here: a wildcard.
    EXPECT_EQ(values.GetValue(1)->GetScalar(), 8.0f);
}

// -- sets ------------------------------------------------------------------------

// Set 8: nodes 12 and 11 of a face set whose two triangles are cut into
// two parts, so both nodes lie in each part; set 9 is of another type.
void OpenSharedNodeSet(ResultCase& c)
{
    c.script->set = [](int id, XJFRSet* set)
    {
        // Set 9 is answered with success but without items, which leaves it empty and not failed.
        if (id == 9)
            return true;
        // The tests that refuse memory depend on this check: without it the loop below would write
        // to items that were never allocated.
        if (!set->Allocate(2))
            return false;
        for (int i = 0; i < 2; ++i)
        {
            set->GetItem(i).m_iGeometryID = 1;
            set->GetItem(i).m_iGroupIndex = 0;
            // Node 12 comes before node 11, against the order of the nodes, so the checks can tell
            // whether the engine sorts the items. The sub-index keeps each item's original place:
            // 0 for node 12 and 1 for node 11.
            set->GetItem(i).m_iValue = i == 0 ? 12 : 11;
            set->GetItem(i).m_uSubIndex = static_cast<uint8_t>(i);
        }
        return true;
    };
    c.script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        AddNodes(g, 4, {10, 11, 12, 13});
        XJFRElements* e = AddElements(g, 2, 3, {0, 1, 2, 2, 1, 3}, false, 0, {}, 1);
        // The one user property is 1 for the first triangle and 2 for the second. Grouping by it
        // cuts the single element record into two parts.
        e->SetUserPropertyValue(0, 0, 1);
        e->SetUserPropertyValue(0, 1, 2);
        return true;
    };
    c.Open(
        [](XJFRMetaData* m)
        {
            // Index 0 names the user property the record is cut by, and the property added next
            // lists the values 1 and 2 that occur.
            m->m_apGeometryInfo[0]->m_apGroupInfo[0]->m_iGroupByIndex = 0;
            AddProperty(m, 0, {1, 2});
            for (int id : {8, 9})
            {
                auto* set = new XJFRSetInfo();
                set->m_iID = id;
                set->m_iGeometryID = 1;
                set->m_iType = id == 8 ? 1 : 3;
                m->m_apSetInfo.Add(set);
            }
        });
}

XJFEMSetSpec SharedNodeSetSpec(ResultCase& c, XJDataFEMGeometryPArray& geometries)
{
    XJFEMSetSpec spec;
    spec.m_iSetID = 8;
    // The set names its items by geometry and part, so the geometry needs an ID before it goes
    // into the list.
    c.geometry->SetID(0);
    // The caller supplies the array, so it lives at least as long as the spec that is returned.
    geometries.Add(c.geometry.Get());
    spec.SetGeometries(geometries);
    return spec;
}

TEST(FEMInterfaceSets, NodeSharedByTwoPartsBecomesTwoItems)
{
    ResultCase c;
    OpenSharedNodeSet(c);
    ASSERT_EQ(c.geometry->GetNumParts(), 2);
    XJFEMSetSpec spec;
    spec.m_iSetID = 8;
    XJDataFEMGeometryPArray geometries;
    c.geometry->SetID(0);
    geometries.Add(c.geometry.Get());
    spec.SetGeometries(geometries);
    XJDataSet set;
    ASSERT_TRUE(c.fem->GetSets(spec, &set, nullptr));
    EXPECT_EQ(set.GetType(), 1);
    // Node 12 in part 0 (local 2) and part 1 (local 0), node 11 in both.
    ASSERT_EQ(set.GetNumItems(), 4);
    // Items come out by part and then by local index, not in the reader's order. Part 0 has the
    // nodes 10, 11, 12, so node 11 (index 1) comes before node 12 (index 2), each with its own
    // sub-index.
    EXPECT_EQ(set.GetItem(0)->partID, 0);
    EXPECT_EQ(set.GetItem(0)->itemIndex, 1);
    EXPECT_EQ(set.GetItem(0)->itemSubIndex, 1);
    EXPECT_EQ(set.GetItem(1)->itemIndex, 2);
    EXPECT_EQ(set.GetItem(1)->itemSubIndex, 0);
    EXPECT_EQ(set.GetItem(2)->partID, 1);
    // Part 1's triangle names its nodes as 12, 11, 13, so node 12 is local node 0 here while it is
    // local node 2 in part 0.
    EXPECT_EQ(set.GetItem(2)->itemIndex, 0);

    XJDataSet other;
    spec.m_iSetID = 9;
    // An empty set still passes, with its ID and type filled in.
    ASSERT_TRUE(c.fem->GetSets(spec, &other, nullptr));
    EXPECT_EQ(other.GetID(), 9);
    EXPECT_EQ(other.GetType(), 3);
    EXPECT_EQ(other.GetNumItems(), 0);
}
// Refused memory while a set is matched or a reader query is asked: the
// call either gives everything or fails with the allocation error, never a
// set short of items or values the reader was not asked for.
// run(n) makes its case and calls with allocation n refused (0: none),
// returning whether the call passed and how many allocations it made.
template <class Run> void RefuseEachAllocation(Run run)
{
    long total = 0;
    // The first round refuses nothing and just counts. Its count sets how many rounds follow: if
    // it made 5 allocations, rounds 1 to 5 refuse one of them each.
    for (long n = 0; n == 0 || n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        long made = 0;
        const bool ok = run(n, made);
        if (n == 0)
        {
            // The count is of use only if the undisturbed call passes, so a failure here ends the
            // whole run.
            ASSERT_TRUE(ok);
            total = made;
        }
    }
    // With a count of 0 the loop would stop after the first round and the test would pass without
    // having refused anything.
    EXPECT_GT(total, 0);
}

TEST(FEMInterfaceSets, EveryRefusedAllocationFailsTheSetWhole)
{
    RefuseEachAllocation([](long n, long& made) {
        // Each round builds a new case, so nothing that a failed call left behind can affect the
        // next one.
        ResultCase c;
        OpenSharedNodeSet(c);
        XJDataFEMGeometryPArray geometries;
        const XJFEMSetSpec spec = SharedNodeSetSpec(c, geometries);
        XJDataSet set;
        bool ok = false;
        {
            // The probe covers the one call under test. The setup before it must not be counted,
            // and the checks after the block need memory of their own. The count is read inside
            // the block, while the probe still exists.
            corvex_test::AllocationProbe probe(n);
            ok = c.fem->GetSets(spec, &set, nullptr);
            made = probe.Count();
        }
        if (ok)
        {
            // A call may survive a refused allocation, but then the set must be complete: two
            // nodes in each of two parts, so four items.
            EXPECT_EQ(set.GetNumItems(), 4);
        }
        else
        {
            // The test reader tells its own shortage as a reader error.
            const int code = c.Error().GetCode();
            EXPECT_TRUE(code == 1002 || code == 1400) << code;
        }
        return ok;
    });
}

TEST(FEMInterfaceQuery, EveryRefusedAllocationFailsTheReaderQueryWhole)
{
    RefuseEachAllocation([](long n, long& made) {
        QueryCase c;
        c.script->answersQueries = true;
        // Answers what it is asked for, item by item, as a reader does.
        c.script->query = [](const XJFRQueryRequest& request, XJFRDataValueCollection* out)
        {
            for (int i = 0; i < request.GetItems().GetNumItems(); ++i)
            {
                XJFRDataValue value;
                value.m_iResultID = 1;
                value.m_iStateID = 1;
                // The answer repeats the block and the item of the request. A request cut short by
                // lack of memory thus leads to a missing value, which the count below would
                // reveal.
                value.m_iBlock = request.GetItems().GetItem(i).m_iGroupIndex;
                value.m_iItem = request.GetItems().GetItem(i).m_iValue;
                value.SetVector(7, 8, 9);
                out->AddValue(value);
            }
            return true;
        };
        c.Open([](XJFRMetaData* m) { AddResult(m, 1, "V", 2, 3, 1); });
        XJDataValueCollection values;
        XJFEMQuerySpec query = c.Query({2}, {1}); // Y of node index 3
        bool ok = false;
        {
            corvex_test::AllocationProbe probe(n);
            ok = c.fem->Query(query, &values, nullptr);
            made = probe.Count();
        }
        if (ok)
        {
            EXPECT_EQ(values.GetNumValues(), 1);
            // The lambda returns a bool, so ASSERT can't be used in it. The EXPECT above doesn't
            // stop the run, and the condition keeps an empty collection from being indexed.
            EXPECT_EQ(values.GetNumValues() > 0 ? values.GetValue(0)->GetScalar() : 0.0f, 8.0f);
        }
        else
        {
            // The lack of memory has to arrive as its own error code and not as an item or a value
            // that wasn't found.
            EXPECT_EQ(c.Error().GetCode(), 1002);
        }
        return ok;
    });
}
} // namespace

} // namespace test_fem_interface_results
