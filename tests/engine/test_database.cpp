/*
 * Drives XJDatabase through opening, loading, reloading, freeing and querying against an in-memory
 * data source. A test edits a Source, the FakeInterface turns it into metadata when the database
 * opens, and each later read appends a short tag such as G10 or S1 to Source::calls. Comparing
 * that log shows what the database read, in which order, and what it reused from states already
 * loaded. The Database fixture joins the fake to an engine instance whose handler records debug
 * messages, so tests can check those as well. States can be loaded only after a successful Open,
 * which is why nearly every fixture test starts with it.
 */
#include "XJOBoundingBox.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOInfoHandler.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_database
{

namespace DatabaseTest
{
// What the fake source holds; the test changes it between calls to model a
// file that changes on disk.
struct Source
{
    // modelIDs and geometryIDs run in parallel: entry k of the second is the geometry that model k
    // sits on. With {1, 2} and {30, 10}, model 1 uses geometry 30 and model 2 uses geometry 10.
    struct State
    {
        int id;
        std::string name;
        std::vector<int> modelIDs;
        std::vector<int> geometryIDs;
        bool group = false;
    };
    std::vector<State> states;
    // Makes the next Open of the fake fail with 1104; metadata already handed out is not affected.
    bool gone = false;
    // Goes into the metadata as the read flag of model 2. While it is false the database loads
    // model 1 alone, so a state ends up with one model.
    bool model2Readable = false;
    bool undefinedDisplacement = false;
    // The scalar result that fails to read; -1 matches none of the result IDs in the metadata.
    int failScalarID = -1;
    // Sizes the geometry and the scalar, vector and displacement results alike, so they stay
    // consistent with each other. It must be at least 4, because the quad refers to nodes 0 to 3.
    int numNodes = 4;
    // What the interface was asked for, in order.
    std::vector<std::string> calls;
    std::vector<XJIntRange> geometryRanges;
    // The set IDs each geometry query carried; empty for none.
    std::vector<std::vector<int>> geometrySetIDs;
    int geometryReads = 0;

    // The default file has three states whose models both use geometry 10, so loading a second
    // state can reuse the geometry of the first.
    Source()
    {
        for (int k = 1; k <= 3; ++k)
            states.push_back({k, "State " + std::to_string(k), {1, 2}, {10, 10}});
    }
};

// Answers the database from a borrowed Source, which it neither copies nor deletes. Changes a test
// makes to the Source therefore take effect on the next call. Each read method logs its tag before
// doing anything else, so a failed read still appears in the log.
class FakeInterface : public XJDataInterface
{
  public:
    explicit FakeInterface(Source* source) : XJDataInterface(1001, nullptr), m_pSource(source) {}

    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Fake", "Fake File", "*.fake");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return true; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override
    {
        // The new instance shares the Source, so its reads land in the same log.
        return new FakeInterface(m_pSource);
    }
    bool Open(const XJStringArray&, XJProgress*) override
    {
        if (m_pSource->gone)
            return SetError(XJ_ERROR_LOCATION("FakeInterface::Open"), 1104, "gone");
        return SetOpened();
    }
    // Appends to the lists it is given and clears nothing. The database has to start from empty
    // metadata on each open, otherwise a second Open would show six states instead of three.
    bool GetMetaData(XJDatabaseMetaData* meta, XJProgress*) override
    {
        XJDataFEMModelInfo* m1 = new XJDataFEMModelInfo;
        m1->m_iID = 1;
        m1->m_bReadFromInterface = true;
        meta->m_apFEMModelInfo.Add(m1);
        XJDataFEMModelInfo* m2 = new XJDataFEMModelInfo;
        m2->m_iID = 2;
        m2->m_bReadFromInterface = m_pSource->model2Readable;
        meta->m_apFEMModelInfo.Add(m2);

        for (const Source::State& s : m_pSource->states)
        {
            XJDataStateInfo* info = new XJDataStateInfo;
            info->m_iID = s.id;
            info->m_sName = s.name.c_str();
            info->m_bGroup = s.group;
            for (int m : s.modelIDs)
                info->m_aiModelIDs.Add(m);
            for (int g : s.geometryIDs)
                info->m_aiGeometryIDs.Add(g);
            meta->m_apStateInfo.Add(info);
        }
        XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
        geometry->m_aiIDs.Add(10);
        meta->m_apFEMGeometryInfo.Add(geometry);

        // Stress has no sections, while Strain lists 100 and 101. Section 102 is described below
        // but belongs to no result, which gives the lookup test a section that is known yet not
        // available. The displacement alone has a default scale factor other than 1, so a factor
        // of 2 in a loaded model can only have come from here.
        AddResult(meta->m_apScalarInfo, 1, "Stress", {}, 1.0f);
        AddResult(meta->m_apScalarInfo, 2, "Strain", {100, 101}, 1.0f);
        AddResult(meta->m_apVectorInfo, 3, "Velocity", {}, 1.0f);
        AddResult(meta->m_apDisplacementInfo, 4, "Displacement", {}, 2.0f);
        AddResult(meta->m_apElementResultInfo, 5, "Forces", {}, 1.0f);
        for (int id : {100, 101, 102})
        {
            XJDataResultSectionInfo* section = new XJDataResultSectionInfo;
            section->m_iID = id;
            section->m_sName = id == 100 ? "Top" : (id == 101 ? "Bottom" : "Mid");
            meta->m_apResultSectionInfo.Add(section);
        }
        // Transformation 6 and set 7 get an info. No visibility info is added, yet the tests load
        // visibility 8, so that kind is read without a metadata entry.
        XJDataTransformationInfo* transformation = new XJDataTransformationInfo;
        transformation->m_iID = 6;
        meta->m_apTransformationInfo.Add(transformation);
        XJDataSetInfo* set = new XJDataSetInfo;
        set->m_iID = 7;
        meta->m_apSetInfo.Add(set);
        return true;
    }
    // Builds one part with ID 1 and one quad, whatever geometry ID is asked for. Nodes lie two to
    // a row: node i sits at (i % 2, i / 2, 0) and has ID 100 + i. Four nodes give a unit square
    // and six add a row at y = 2.
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress* progress) override
    {
        m_pSource->calls.push_back("G" + std::to_string(spec.m_iGeometryID));
        // Logs the slice of the progress bar the database set aside for this read; without a
        // progress object a default range keeps the logs aligned entry for entry.
        m_pSource->geometryRanges.push_back(progress ? progress->GetRange() : XJIntRange());
        // The spec gives a null pointer when no set IDs were passed; that is logged as an empty
        // list.
        const XJIntArray* setIDs = spec.GetSetIDs();
        m_pSource->geometrySetIDs.push_back(
            setIDs ? std::vector<int>(setIDs->GetData(), setIDs->GetData() + setIDs->GetNumItems())
                   : std::vector<int>());
        ++m_pSource->geometryReads;
        geometry->SetID(spec.m_iGeometryID);
        XJDataFEMPart* part = new XJDataFEMPart;
        part->SetID(1);
        XJNodes* nodes = new XJNodes(true, false);
        for (int i = 0; i < m_pSource->numNodes; ++i)
            nodes->AddNode(XJVector(float(i % 2), float(i / 2), 0.0f), 100 + i);
        part->SetNodes(nodes);
        XJDataFEMElements* elements = new XJDataFEMElements;
        XJElement quad;
        // Nodes 2 and 3 are swapped so that the corners run round the square: (0,0), (1,0), (1,1),
        // (0,1). In plain index order the outline would cross itself.
        const int connects[4] = {0, 1, 3, 2};
        quad.Set(XJET_Quad, connects, 4, 500, -1);
        elements->AddElement(quad);
        part->SetElements(elements);
        geometry->AddPart(part);
        return true;
    }
    // Each value encodes its state and node as state ID * 100 + node index, so node 1 of state 2
    // holds 201 and a result taken from the wrong state is noticed.
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result, XJProgress*) override
    {
        m_pSource->calls.push_back("S" + std::to_string(spec.m_iResultID));
        if (spec.m_iResultID == m_pSource->failScalarID)
            return SetError(XJ_ERROR_LOCATION("FakeInterface::GetScalar"), 1400, "bad block");
        XJDataPartScalarResult* part = new XJDataPartScalarResult;
        part->SetMapping(XJ_RM_PER_NODE);
        part->SetNumResults(m_pSource->numNodes, true);
        for (int i = 0; i < m_pSource->numNodes; ++i)
            part->SetValue(i, float(spec.m_iStateID * 100 + i));
        result->SetPartResult(0, part);
        return true;
    }
    bool GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result, XJProgress*) override
    {
        m_pSource->calls.push_back("V" + std::to_string(spec.m_iResultID));
        XJDataPartVectorResult* part = new XJDataPartVectorResult;
        part->SetNumVectors(m_pSource->numNodes, false);
        for (int i = 0; i < m_pSource->numNodes; ++i)
            part->SetVector(i, XJVector(1.0f, 0.0f, 0.0f));
        result->SetPartResult(0, part);
        return true;
    }
    // Supplies displaced positions, not offsets: each node has its geometry x and y but z = 1
    // instead of 0. The displacement derived from them is therefore (0, 0, 1) at every node.
    bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                         XJProgress*) override
    {
        m_pSource->calls.push_back("D" + std::to_string(spec.m_iResultID));
        XJDataPartDisplacements* part = new XJDataPartDisplacements;
        XJNodes* nodes = new XJNodes(false, false);
        for (int i = 0; i < m_pSource->numNodes; ++i)
            nodes->AddNode(XJVector(float(i % 2), float(i / 2), 1.0f));
        // A single coordinate of node 1 is set to FLT_MAX, so a check that looks only at the first
        // node would miss it.
        if (m_pSource->undefinedDisplacement)
            nodes->GetCoordinates()[1].y = FLT_MAX;
        part->SetNodes(nodes);
        result->SetID(spec.m_iResultID);
        result->SetPartDisplacements(0, part);
        return true;
    }
    bool GetTransformations(const XJFEMResultSpec& spec, XJDataTransformations* result,
                            XJProgress*) override
    {
        m_pSource->calls.push_back("T" + std::to_string(spec.m_iResultID));
        result->SetNumMatrices(1);
        return true;
    }
    // Holds one byte for the single quad: hidden in state 2 and visible in the other states. The
    // visibility test needs states that disagree.
    bool GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                       XJProgress*) override
    {
        m_pSource->calls.push_back("H" + std::to_string(spec.m_iResultID));
        XJDataPartVisibilityResult* part = new XJDataPartVisibilityResult;
        XJUbyteArray* bytes = new XJUbyteArray;
        bytes->Add(spec.m_iStateID == 2 ? 0 : 1);
        part->SetVisibilityArray(bytes);
        result->SetPartResult(0, part);
        return true;
    }
    // The part result stays empty; the tests only check that an element result with the requested
    // key arrives in the model.
    bool GetElementResult(const XJFEMResultSpec& spec, XJDataElementResult* result,
                          XJProgress*) override
    {
        m_pSource->calls.push_back("E" + std::to_string(spec.m_iResultID));
        result->SetPartResult(0, new XJDataPartElementResult);
        return true;
    }
    // The tag carries the set ID and the number of geometries passed along, so Set7/1 means set 7
    // was read with one loaded geometry. The set gets two items, indices 0 and 2 of part 1 in
    // geometry 10.
    bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress*) override
    {
        m_pSource->calls.push_back("Set" + std::to_string(spec.m_iSetID) + "/" +
                                   std::to_string(spec.GetNumGeometries()));
        set->SetID(spec.m_iSetID);
        set->Add(XJPartItem(-1, -1, 10, 1, 0));
        set->Add(XJPartItem(-1, -1, 10, 1, 2));
        return true;
    }

  private:
    // An empty section list marks a result without section information; asking such a result for a
    // section is an error, as opposed to asking for one that is not in its list.
    static void AddResult(XJDataResultInfoINPArray& list, int id, const char* name,
                          std::vector<int> sections, float scale)
    {
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = id;
        info->m_sName = name;
        for (int s : sections)
            info->m_aiResultSectionIDs.Add(s);
        info->m_fDefaultScaleFactor = scale;
        list.Add(info);
    }

    Source* m_pSource;
};

// Keeps the text of each message in order and drops the integer that comes with it.
class RecordingHandler : public XJInfoHandler
{
  public:
    void ShowMessage(int, const XJString& text) override { m_messages.push_back(~text); }
    bool Saw(const std::string& text) const
    {
        return std::find(m_messages.begin(), m_messages.end(), text) != m_messages.end();
    }
    // For messages that end in something that varies from run to run, such as the time an open
    // took. A message shorter than the prefix does not match.
    bool SawPrefix(const std::string& prefix) const
    {
        for (const std::string& m : m_messages)
        {
            if (m.compare(0, prefix.size(), prefix) == 0)
                return true;
        }
        return false;
    }
    std::vector<std::string> m_messages;
};

class RecordingProgress : public XJProgress
{
  public:
    void SetPercentImpl(int percent) override { m_percents.push_back(percent); }
    std::vector<int> m_percents;
};

// Init takes a display connection, and the tests have no X server. The address of a static byte
// serves as a non-null pointer that stays valid for the whole run; it must never be dereferenced
// as a display.
_XDisplay* FakeConnection()
{
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

// A database on the fake source inside an engine instance whose info
// handler records debug messages.
class Database : public testing::Test
{
  protected:
    // The data manager comes from the instance, so Init has to come first. Debug output is
    // switched on because the tests look for debug messages. The fake holds a pointer to m_source,
    // so a test can still change the states before it calls Open.
    void SetUp() override
    {
        ASSERT_TRUE(m_instance.Init(FakeConnection()));
        m_pHandler = new RecordingHandler;
        m_pHandler->SetDebugEnabled(true);
        m_instance.SetInfoHandler(m_pHandler);
        m_db.SetDataManager(m_instance.GetDataManager());
        m_db.SetInterface(new FakeInterface(&m_source));
        m_db.SetFileName(XJString("model.fake"));
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed, but its remaining
    // lines still run.
    void Open() { ASSERT_TRUE(m_db.Open(nullptr)); }

    XJDataFEMModel* Model(int stateID, int modelID = 1) { return m_db.GetModel(stateID, modelID); }

    // Gives an empty string when no error is held, so a missing error shows up as a failed
    // comparison and not as a null access.
    std::string ErrorText()
    {
        const XJError* error = m_db.GetErrorRecord();
        return error ? std::string(~error->GetText()) : std::string();
    }

    // Members are destroyed in reverse order, so m_db goes first, while the instance with its data
    // manager and the source still exist. Keep m_db last.
    XJCorvexAPIInstance m_instance{1};
    RecordingHandler* m_pHandler = nullptr;
    Source m_source;
    XJDatabase m_db;
};

// The load spec stores pointers to its ID arrays. The returned array must therefore go into a
// named variable that lives until the AddState call is over; taking the address of a temporary
// would not do.
XJResultIDArray Keys(std::initializer_list<XJResultID> keys)
{
    XJResultIDArray a;
    for (const XJResultID& k : keys)
        a.Add(k);
    return a;
}

XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}
} // namespace DatabaseTest

using namespace DatabaseTest;

TEST(DatabaseNoInterface, ReadsNothing)
{
    XJDatabase db;
    EXPECT_FALSE(db.IsOpen());
    // Without an interface, loading a state or a set succeeds and does nothing, and the two file
    // calls return false without raising an error. Only Open reports 1302.
    EXPECT_TRUE(db.AddState(1, XJDataStateLoadSpec(), false, nullptr));
    EXPECT_TRUE(db.AddSets(Ints({1})));
    EXPECT_FALSE(db.OpenFileOnDisk());
    EXPECT_FALSE(db.CloseFileOnDisk());
    EXPECT_TRUE(db.Close());
    EXPECT_TRUE(db.FreeUnusedData());
    EXPECT_EQ(db.GetNumStates(), 0);
    EXPECT_FALSE(db.HasError());

    // No interface and nothing to find one with.
    EXPECT_FALSE(db.Open(nullptr));
    EXPECT_EQ(db.GetErrorCode(), 1302);
}

TEST(DatabaseNoInterface, EmptyFileListWithManagerFails1302)
{
    XJDataManager manager(nullptr);
    XJDatabase db;
    // A manager that could look for an interface does not help while no file name is set; the
    // error is the same as without a manager.
    db.SetDataManager(&manager);
    EXPECT_FALSE(db.Open(nullptr));
    EXPECT_EQ(db.GetErrorCode(), 1302);
}

TEST_F(Database, OpenReadsMetadataAndDefaultScaleFactors)
{
    Open();
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_EQ(m_db.GetMetaData()->m_apStateInfo.GetNumItems(), 3);
    EXPECT_FLOAT_EQ(m_db.GetDisplacementScaleFactor(4), 2.0f);
    // A displacement ID without a stored factor gives FLT_MAX, which callers must tell apart from
    // a real factor.
    EXPECT_EQ(m_db.GetDisplacementScaleFactor(99), FLT_MAX);
    EXPECT_TRUE(m_pHandler->Saw("XJDatabase::Open() called. Database ID: -1"));
    EXPECT_TRUE(m_pHandler->SawPrefix("Database opened. Time used: "));
    // Nothing but metadata is read on opening.
    EXPECT_TRUE(m_source.calls.empty());
    EXPECT_EQ(m_db.GetNumStates(), 0);

    // A second open reads the metadata afresh instead of adding to it.
    Open();
    EXPECT_EQ(m_db.GetMetaData()->m_apStateInfo.GetNumItems(), 3);
}

TEST_F(Database, OpenFailurePassesTheInterfaceError)
{
    m_source.gone = true;
    EXPECT_FALSE(m_db.Open(nullptr));
    // The code is the fake's own 1104; Open does not put another code on top, unlike Reload, which
    // reports 1101.
    EXPECT_EQ(m_db.GetErrorCode(), 1104);
}

TEST_F(Database, UnknownStateFails1505AndAddsNoState)
{
    Open();
    EXPECT_FALSE(m_db.AddState(99, XJDataStateLoadSpec(), false, nullptr));
    EXPECT_EQ(m_db.GetErrorCode(), 1505);
    EXPECT_EQ(m_db.GetNumStates(), 0);
    // The state is looked up in the metadata before anything is read, so a wrong ID costs no
    // access to the source.
    EXPECT_TRUE(m_source.calls.empty());
}

TEST_F(Database, EmptyRequestReadsOnlyGeometryOverTheWholeBar)
{
    Open();
    RecordingProgress progress;
    ASSERT_TRUE(m_db.AddState(1, XJDataStateLoadSpec(), false, &progress));
    EXPECT_EQ(m_source.calls, (std::vector<std::string>{"G10"}));
    ASSERT_EQ(m_source.geometryRanges.size(), 1u);
    // With no results requested, geometry gets the bar from 5 to 100. When results follow, as in
    // the next test, it gets 5 to 50 and they share the rest.
    EXPECT_EQ(m_source.geometryRanges[0], XJIntRange(5, 100));
    ASSERT_FALSE(progress.m_percents.empty());
    EXPECT_EQ(progress.m_percents.front(), 5);
    EXPECT_EQ(progress.m_percents.back(), 100);
    // Ranges narrowed during loading must be undone by the end: the nesting level is back at 0 and
    // the caller's full range is restored.
    EXPECT_EQ(XJProgress::GetLevel(&progress), 0);
    EXPECT_EQ(progress.GetRange(), XJIntRange(0, 100));

    // Model 2 is not read from the interface.
    XJDataState* state = m_db.GetStateByID(1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetNumFEMModels(), 1);
    EXPECT_EQ(state->GetDatabase(), &m_db);
    EXPECT_TRUE(m_pHandler->Saw("Adding a new state with id: 1"));
    EXPECT_TRUE(m_pHandler->Saw("Geometry loaded from current interface. GeoID: 10"));
}

TEST_F(Database, ResultsAreReadInKindOrder)
{
    Open();
    // Within one kind the order of the request is kept: 2 is listed before 1, so S2 is read before
    // S1. The order between kinds is fixed by the database.
    const XJResultIDArray scalars = Keys({XJResultID(2, 101), XJResultID(1, -1)});
    const XJResultIDArray vectors = Keys({XJResultID(3, -1)});
    const XJResultIDArray elements = Keys({XJResultID(5, -1)});
    const XJIntArray displacements = Ints({4});
    const XJIntArray transformations = Ints({6});
    const XJIntArray visibilities = Ints({8});
    XJDataStateLoadSpec request;
    // Listed last-kind-first: the database decides the order.
    request.m_pElementResultIDs = &elements;
    request.m_pVisibilityIDs = &visibilities;
    request.m_pTransformationIDs = &transformations;
    request.m_pDisplacementIDs = &displacements;
    request.m_pVectorResultIDs = &vectors;
    request.m_pScalarResultIDs = &scalars;
    RecordingProgress progress;
    ASSERT_TRUE(m_db.AddState(1, request, false, &progress));
    EXPECT_EQ(m_source.calls,
              (std::vector<std::string>{"G10", "S2", "S1", "V3", "D4", "T6", "H8", "E5"}));
    EXPECT_EQ(m_source.geometryRanges[0], XJIntRange(5, 50));
    EXPECT_EQ(progress.m_percents.back(), 100);

    XJDataFEMModel* model = Model(1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetNumScalarResults(), 2);
    ASSERT_NE(model->GetScalarResultByID(XJResultID(2, 101)), nullptr);
    // The section is part of the key, so Strain in section 101 is stored as (2, 101) and not under
    // its result ID alone.
    EXPECT_EQ(model->GetScalarResult(0)->GetResultID(), XJResultID(2, 101));
    EXPECT_NE(model->GetVectorResultByID(XJResultID(3, -1)), nullptr);
    ASSERT_NE(model->GetDisplacementsByID(4), nullptr);
    EXPECT_NE(model->GetTransformationsByID(6), nullptr);
    EXPECT_NE(model->GetVisibilityResultByID(8), nullptr);
    EXPECT_NE(model->GetElementResultByID(XJResultID(5, -1)), nullptr);
    // The default scale factor of the displacement reached the model.
    EXPECT_FLOAT_EQ(model->GetDisplacementsByID(4)->GetPartDisplacements(0)->GetScaleFactor(),
                    2.0f);
    EXPECT_TRUE(m_pHandler->Saw("Scalar result loaded from current interface. ID: 2, 101"));
    EXPECT_TRUE(m_pHandler->Saw("Visibility Result loaded from current interface. ID: 8."));
    EXPECT_FALSE(m_db.HasError());
}

TEST_F(Database, StatesShareGeometryAndReloadReadsAgain)
{
    Open();
    const XJResultIDArray scalars = Keys({XJResultID(1, -1)});
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    ASSERT_TRUE(m_db.AddState(1, request, false, nullptr));
    ASSERT_TRUE(m_db.AddState(2, request, false, nullptr));
    EXPECT_EQ(m_source.geometryReads, 1);
    ASSERT_NE(Model(1), nullptr);
    ASSERT_NE(Model(2), nullptr);
    // Both models point to the same geometry object, not to equal copies.
    EXPECT_EQ(Model(1)->GetGeometry(), Model(2)->GetGeometry());
    EXPECT_TRUE(m_pHandler->Saw("Geometry reused from another state. GeoID: 10"));
    // Each state still reads its own results.
    EXPECT_FLOAT_EQ(Model(2)->GetScalarResult(0)->GetPartResult(0)->GetValue(1), 201.0f);

    // The same request again reads nothing.
    m_source.calls.clear();
    ASSERT_TRUE(m_db.AddState(2, request, false, nullptr));
    EXPECT_TRUE(m_source.calls.empty());

    // Reload reads the geometry and every requested result again and
    // replaces what was held.
    const XJDataScalarResult* before = Model(2)->GetScalarResult(0);
    // The third argument asks for a reload. It overrides both the reuse of shared geometry and the
    // check for results already held, while the state itself is kept, so the count stays at 2.
    ASSERT_TRUE(m_db.AddState(2, request, true, nullptr));
    EXPECT_EQ(m_source.calls, (std::vector<std::string>{"G10", "S1"}));
    EXPECT_EQ(Model(2)->GetNumScalarResults(), 1);
    EXPECT_NE(Model(2)->GetScalarResult(0), before);
    EXPECT_EQ(m_db.GetNumStates(), 2);
}

// Two infos under one ID (states a file gave no ID) load into one state: the
// second moves its model to another geometry, and what was read on the first
// must not stay behind, sized and indexed for parts it no longer has.
TEST_F(Database, ResultsOfAnEarlierGeometryDoNotOutliveIt)
{
    // Both infos carry -1 as ID and list model 1, but on different geometries. The first load uses
    // geometry 10 and the second one must end on geometry 20 within the same state.
    m_source.states = {{-1, "A", {1}, {10}}, {-1, "B", {1}, {20}}};
    Open();
    const XJResultIDArray scalars = Keys({XJResultID(1, -1)});
    const XJResultIDArray vectors = Keys({XJResultID(3, -1)});
    const XJIntArray displacements = Ints({4});
    const XJIntArray transformations = Ints({6});
    XJDataStateLoadSpec everything;
    everything.m_pScalarResultIDs = &scalars;
    everything.m_pVectorResultIDs = &vectors;
    everything.m_pDisplacementIDs = &displacements;
    everything.m_pTransformationIDs = &transformations;
    ASSERT_TRUE(m_db.AddState(-1, everything, false, nullptr));
    ASSERT_NE(Model(-1), nullptr);
    ASSERT_NE(Model(-1)->GetTransformationsByID(6), nullptr);

    // Geometry 20 gets six nodes where geometry 10 had four. A result left over from the first
    // load would still have four entries, so the size checks below can tell old from new.
    m_source.numNodes = 6;
    m_source.calls.clear();
    // Vectors and transformations are left out of the second request on purpose: if they are still
    // found afterwards, they are leftovers of geometry 10.
    XJDataStateLoadSpec some;
    some.m_pScalarResultIDs = &scalars;
    some.m_pDisplacementIDs = &displacements;
    ASSERT_TRUE(m_db.AddState(-1, some, false, nullptr));
    ASSERT_EQ(m_db.GetNumStates(), 1);
    XJDataFEMModel* model = Model(-1);
    ASSERT_EQ(model->GetGeometry()->GetID(), 20);
    EXPECT_EQ(m_source.calls, (std::vector<std::string>{"G20", "S1", "D4"}));
    const XJDataDisplacements* moved = model->GetDisplacementsByID(4);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->GetPartDisplacements(0), nullptr);
    EXPECT_EQ(moved->GetPartDisplacements(0)->GetNodes()->GetNumNodes(), 6);
    ASSERT_EQ(model->GetNumScalarResults(), 1);
    EXPECT_EQ(model->GetScalarResult(0)->GetPartResult(0)->GetNumResults(), 6);
    // Not asked for again: gone with the geometry it was read on.
    EXPECT_EQ(model->GetVectorResultByID(XJResultID(3, -1)), nullptr);
    EXPECT_EQ(model->GetTransformationsByID(6), nullptr);
}

TEST_F(Database, DebugMessagesOnlyWhileDebugIsOn)
{
    // Two states are loaded so that both the message for a geometry read and the one for a reused
    // geometry would have had a chance to appear.
    m_pHandler->SetDebugEnabled(false);
    Open();
    ASSERT_TRUE(m_db.AddState(1, XJDataStateLoadSpec(), false, nullptr));
    ASSERT_TRUE(m_db.AddState(2, XJDataStateLoadSpec(), false, nullptr));
    EXPECT_TRUE(m_pHandler->m_messages.empty());
}

TEST_F(Database, ModelsThatAreNotListedOrNotReadAreSkipped)
{
    m_source.model2Readable = true;
    m_source.states[0].modelIDs = {2};
    m_source.states[0].geometryIDs = {10};
    Open();
    // Asks for both models, while state 1 lists only model 2. The one that is not listed is passed
    // over without an error. Model 2 must be made readable first, or the state would have no model
    // at all.
    const XJIntArray models = Ints({1, 2});
    XJDataStateLoadSpec request;
    request.m_pModelIDs = &models;
    ASSERT_TRUE(m_db.AddState(1, request, false, nullptr));
    XJDataState* state = m_db.GetStateByID(1);
    ASSERT_EQ(state->GetNumFEMModels(), 1);
    EXPECT_EQ(state->GetFEMModel(0)->GetID(), 2);
}

TEST_F(Database, GeometryIDMissingFails1501)
{
    // A geometry ID of -1 counts as missing, whereas 0 is a valid ID, as the geometry query test
    // relies on.
    m_source.states[0].geometryIDs = {-1, -1};
    Open();
    EXPECT_FALSE(m_db.AddState(1, XJDataStateLoadSpec(), false, nullptr));
    EXPECT_EQ(m_db.GetErrorCode(), 1501);
}

TEST_F(Database, ResultLookupAndSectionErrors)
{
    // The cases cover a section asked of a result that has none, a known section the result does
    // not list, a section nobody describes, and a result ID not in the metadata. They share a code
    // and differ by text.
    const struct
    {
        XJResultID key;
        int code;
        const char* text;
    } cases[] = {
        {XJResultID(1, 3), 1502,
         "Section 3 specified for results with no section information: \"Stress\""},
        {XJResultID(2, 102), 1502, "Section \"Mid\" not available for result \"Strain\""},
        {XJResultID(2, 55), 1502, "Illegal result section specified: 55"},
        {XJResultID(42, -1), 1502, "Could not find scalar result with ID: 42 in state ID: 1"},
    };
    for (const auto& c : cases)
    {
        // A new database for each case, because a held error is not replaced by a later one and
        // would hide the text of the next case.
        XJDatabase db;
        Source source;
        db.SetInterface(new FakeInterface(&source));
        ASSERT_TRUE(db.Open(nullptr));
        // The first key has result ID -1 and is skipped without an error, even though it names a
        // section; the text checked below belongs to the second key.
        const XJResultIDArray scalars = Keys({XJResultID(-1, 3), c.key});
        XJDataStateLoadSpec request;
        request.m_pScalarResultIDs = &scalars;
        EXPECT_FALSE(db.AddState(1, request, false, nullptr));
        EXPECT_EQ(db.GetErrorCode(), c.code);
        ASSERT_NE(db.GetErrorRecord(), nullptr);
        EXPECT_STREQ(~db.GetErrorRecord()->GetText(), c.text);
        // The geometry read before the failure stays.
        EXPECT_NE(db.GetModel(1, 1), nullptr);
    }
}

TEST_F(Database, InterfaceFailureKeepsItsErrorAsCause)
{
    m_source.failScalarID = 1;
    Open();
    const XJResultIDArray scalars = Keys({XJResultID(1, -1)});
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    EXPECT_FALSE(m_db.AddState(1, request, false, nullptr));
    EXPECT_EQ(m_db.GetErrorCode(), 1400);
    // The database adds its own error with the code of the interface and keeps the original one
    // behind it, reachable through GetEarlier.
    EXPECT_EQ(ErrorText(), "Error getting scalar result");
    ASSERT_NE(m_db.GetErrorRecord()->GetEarlier(), nullptr);
    EXPECT_STREQ(~m_db.GetErrorRecord()->GetEarlier()->GetText(), "bad block");
    // The result object whose read failed must not be left in the model.
    EXPECT_EQ(Model(1)->GetNumScalarResults(), 0);
}

TEST_F(Database, UndefinedDisplacementFails1007AndKeepsTheEarlierOne)
{
    Open();
    const XJIntArray displacements = Ints({4});
    XJDataStateLoadSpec request;
    request.m_pDisplacementIDs = &displacements;
    ASSERT_TRUE(m_db.AddState(1, request, false, nullptr));
    const XJDataDisplacements* earlier = Model(1)->GetDisplacementsByID(4);
    ASSERT_NE(earlier, nullptr);

    m_source.undefinedDisplacement = true;
    // The reload flag forces a new read; without it the displacement already held would satisfy
    // the request. The new data is checked before it replaces the old, so after the failure the
    // model still has the same object as before.
    EXPECT_FALSE(m_db.AddState(1, request, true, nullptr));
    EXPECT_EQ(m_db.GetErrorCode(), 1007);
    EXPECT_EQ(ErrorText(), "Undefined displacement results are not allowed.");
    EXPECT_EQ(Model(1)->GetNumDisplacements(), 1);
    EXPECT_EQ(Model(1)->GetDisplacementsByID(4), earlier);
}

TEST_F(Database, MissingDisplacementOrTransformationInfoIsKeptButLoadingGoesOn)
{
    Open();
    // Each kind has one ID without an info, and transformations have a valid one after it. An
    // unknown ID of these kinds is recorded as an error but does not stop the load, so AddState
    // returns true and the caller has to look at the error to notice.
    const XJIntArray transformations = Ints({66, 6});
    const XJIntArray displacements = Ints({77});
    XJDataStateLoadSpec request;
    request.m_pTransformationIDs = &transformations;
    request.m_pDisplacementIDs = &displacements;
    EXPECT_TRUE(m_db.AddState(1, request, false, nullptr));
    // The first of the two errors stays held.
    EXPECT_EQ(m_db.GetErrorCode(), 1504);
    EXPECT_EQ(ErrorText(), "Could not find displacement result with ID: 77 in state ID: 1");
    EXPECT_NE(Model(1)->GetTransformationsByID(6), nullptr);

    m_db.ClearError();
    EXPECT_TRUE(m_db.AddState(2, request, false, nullptr));
    EXPECT_EQ(m_db.GetErrorCode(), 1504);
}

TEST_F(Database, TransformationWithoutInfoRaises1006)
{
    Open();
    const XJIntArray transformations = Ints({66});
    XJDataStateLoadSpec request;
    request.m_pTransformationIDs = &transformations;
    // With no displacement in the request, the transformation error is no longer covered by an
    // earlier one and 1006 becomes visible.
    EXPECT_TRUE(m_db.AddState(1, request, false, nullptr));
    EXPECT_EQ(m_db.GetErrorCode(), 1006);
    EXPECT_EQ(Model(1)->GetNumTransformations(), 0);
}

TEST_F(Database, AddStatesStopsAtTheFirstFailure)
{
    Open();
    // State 1 is loaded and kept, 99 fails, and 2 is never tried, which leaves one state.
    EXPECT_FALSE(m_db.AddStates(Ints({1, 99, 2}), XJDataStateLoadSpec(), false, nullptr));
    EXPECT_EQ(m_db.GetNumStates(), 1);
    EXPECT_EQ(m_db.GetErrorCode(), 1505);
}

TEST_F(Database, AddFirstStateSkipsGroups)
{
    // The group comes first in the metadata, so taking simply the first entry would pick 50
    // instead of state 1.
    m_source.states.insert(m_source.states.begin(), {50, "Group", {}, {}, true});
    Open();
    ASSERT_TRUE(m_db.AddFirstState());
    ASSERT_EQ(m_db.GetNumStates(), 1);
    EXPECT_EQ(m_db.GetState(0)->GetID(), 1);

    XJDatabase empty;
    Source none;
    none.states.clear();
    empty.SetInterface(new FakeInterface(&none));
    ASSERT_TRUE(empty.Open(nullptr));
    // With no states in the file there is nothing to add, and the call returns false.
    EXPECT_FALSE(empty.AddFirstState());
}

TEST_F(Database, FreeUnusedDataKeepsHeldStates)
{
    Open();
    const XJResultIDArray scalars = Keys({XJResultID(1, -1)});
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    ASSERT_TRUE(m_db.AddStates(Ints({1, 2, 3}), request, false, nullptr));
    // This reference is what marks state 2 as used. States 1 and 3 are held by the database alone
    // and are freed.
    XJRef<XJDataState> held(m_db.GetStateByID(2));

    ASSERT_TRUE(m_db.FreeUnusedData());
    ASSERT_EQ(m_db.GetNumStates(), 1);
    EXPECT_EQ(m_db.GetState(0), held.Get());
    // The indices in the messages fit a walk from the back. ID 3 is reported at index 2 and ID 1
    // at index 0; had index 0 been removed first, ID 3 would have moved to index 1.
    EXPECT_TRUE(m_pHandler->Saw("State 2, ID: 3  deleted"));
    EXPECT_TRUE(m_pHandler->Saw("State 0, ID: 1  deleted"));
    // No frame set uses the scalar result, so the held state lost it.
    EXPECT_EQ(held->GetFEMModelByID(1)->GetNumScalarResults(), 0);
    EXPECT_TRUE(m_pHandler->Saw("State 1, ID 2:  1 results deleted"));
    // The shared geometry lives on in the held state.
    EXPECT_NE(held->GetFEMModelByID(1)->GetGeometry(), nullptr);

    // With both options off nothing goes.
    m_instance.GetDataManager()->SetFreeUnusedStates(false);
    m_instance.GetDataManager()->SetFreeUnusedResults(false);
    // Dropping the last outside reference makes state 2 a candidate for freeing, so its survival
    // is due to the options being off.
    held.Reset();
    ASSERT_TRUE(m_db.FreeUnusedData());
    EXPECT_EQ(m_db.GetNumStates(), 1);
}

TEST_F(Database, ReloadRenamesAndDropsStates)
{
    Open();
    ASSERT_TRUE(m_db.AddStates(Ints({1, 2, 3}), XJDataStateLoadSpec(), false, nullptr));
    const int reads = m_source.geometryReads;

    // On disk now: "State 2" is gone, the others have new IDs and model 1
    // sits on geometry 30.
    m_source.states = {{11, "State 1", {1, 2}, {30, 10}}, {13, "State 3", {1, 2}, {30, 10}}};
    ASSERT_TRUE(m_db.Reload(nullptr));
    ASSERT_EQ(m_db.GetNumStates(), 2);
    EXPECT_EQ(m_db.GetState(0)->GetID(), 11);
    EXPECT_EQ(m_db.GetState(1)->GetID(), 13);
    EXPECT_EQ(m_db.GetStateByID(2), nullptr);
    ASSERT_NE(Model(11), nullptr);
    EXPECT_EQ(Model(11)->GetGeometry()->GetID(), 30);
    // Nothing was read again.
    EXPECT_EQ(m_source.geometryReads, reads);

    // A model the new state info no longer lists is dropped.
    m_source.states = {{11, "State 1", {2}, {10}}};
    ASSERT_TRUE(m_db.Reload(nullptr));
    // State 3 has disappeared from the source as well. State 11 remains but has no model: model 1
    // is no longer listed, and model 2 was never loaded because the fake marks it as not readable.
    ASSERT_EQ(m_db.GetNumStates(), 1);
    EXPECT_EQ(m_db.GetState(0)->GetNumFEMModels(), 0);
}

TEST_F(Database, ReloadAfterTheFileIsGoneFails1101)
{
    Open();
    ASSERT_TRUE(m_db.AddStates(Ints({1, 2}), XJDataStateLoadSpec(), false, nullptr));
    // A set is loaded too, so that the check at the end proves it was thrown away and not just
    // absent from the start.
    ASSERT_TRUE(m_db.AddSets(Ints({7})));
    m_source.gone = true;
    EXPECT_FALSE(m_db.Reload(nullptr));
    // A reload that cannot open the source leaves the database empty: states, metadata and sets
    // are gone. The 1104 of the interface is kept behind the 1101 as its cause.
    EXPECT_EQ(m_db.GetErrorCode(), 1101);
    EXPECT_EQ(ErrorText(), "Error reloading database, file not found.");
    ASSERT_NE(m_db.GetErrorRecord()->GetEarlier(), nullptr);
    EXPECT_EQ(m_db.GetErrorRecord()->GetEarlier()->GetCode(), 1104);
    EXPECT_EQ(m_db.GetNumStates(), 0);
    EXPECT_EQ(m_db.GetMetaData()->m_apStateInfo.GetNumItems(), 0);
    EXPECT_EQ(m_db.GetSetManager()->GetNumSets(), 0);
}

TEST_F(Database, AddSets)
{
    Open();
    ASSERT_TRUE(m_db.AddState(1, XJDataStateLoadSpec(), false, nullptr));
    m_source.calls.clear();
    // Negative IDs are skipped and a set already loaded is not read again, so the three entries
    // lead to one read.
    ASSERT_TRUE(m_db.AddSets(Ints({-3, 7, 7})));
    // Read once, with the one loaded geometry.
    EXPECT_EQ(m_source.calls, (std::vector<std::string>{"Set7/1"}));
    const XJDataSet* set = m_db.GetSetManager()->GetSetByID(7);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetNumItems(), 2);
    // The item count is not known from the metadata; it is filled in once the set has been read.
    EXPECT_EQ(m_db.GetMetaData()->m_apSetInfo.FindByID(7)->m_iNumItems, 2);
    EXPECT_TRUE(m_pHandler->Saw("Set loaded from current interface. ID: 7"));

    EXPECT_FALSE(m_db.AddSets(Ints({8})));
    EXPECT_EQ(m_db.GetErrorCode(), 1007);
    EXPECT_EQ(ErrorText(), "Illegal set ID specified");
    // The failed call leaves set 7 in place.
    EXPECT_EQ(m_db.GetSetManager()->GetNumSets(), 1);
}

// A request's set IDs belong to the geometry query; sets themselves are
// loaded only by AddSets.
TEST_F(Database, RequestSetIDsGoWithTheGeometryQueryOnly)
{
    Open();
    // The set ID has to reach the geometry query, as {7} in the log, without a separate set read
    // or an entry in the set manager.
    const XJIntArray setIDs = Ints({7});
    XJDataStateLoadSpec request;
    request.m_pSetIDs = &setIDs;
    ASSERT_TRUE(m_db.AddState(1, request, false, nullptr));
    EXPECT_EQ(m_source.calls, (std::vector<std::string>{"G10"}));
    EXPECT_EQ(m_source.geometrySetIDs, (std::vector<std::vector<int>>{{7}}));
    EXPECT_EQ(m_db.GetSetManager()->GetNumSets(), 0);
}

TEST_F(Database, CreateVectorResultFromDisplacements)
{
    Open();
    const XJIntArray displacements = Ints({4});
    XJDataStateLoadSpec request;
    request.m_pDisplacementIDs = &displacements;
    ASSERT_TRUE(m_db.AddStates(Ints({1, 2}), request, false, nullptr));

    // Converts displacement 4 into a vector result with the same ID in both loaded states. The
    // displacement and its metadata entry are removed, and the entry reappears in the vector list
    // under the same name.
    ASSERT_TRUE(m_db.CreateVectorResult(4, false, false));
    for (int stateID : {1, 2})
    {
        XJDataFEMModel* model = Model(stateID);
        EXPECT_EQ(model->GetDisplacementsByID(4), nullptr);
        const XJDataVectorResult* vectors = model->GetVectorResultByID(XJResultID(4, -1));
        ASSERT_NE(vectors, nullptr);
        // Displaced by 1 along z, scaled by the default factor 2.
        const XJVector v = vectors->GetPartResult(0)->GetVector(3);
        // The displaced node is 1 above its geometry node, and the default factor of 2 is included
        // in the vector: 1 * 2 = 2.
        EXPECT_NEAR(v.z, 2.0f, 1e-5f);
    }
    const XJDataResultInfo* info = m_db.GetMetaData()->m_apVectorInfo.FindByID(4);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_resultType, 1);
    EXPECT_STREQ(~info->m_sName, "Displacement");
    EXPECT_EQ(m_db.GetMetaData()->m_apDisplacementInfo.FindByID(4), nullptr);

    // The displacement is gone now, so the models cannot make it again.
    EXPECT_FALSE(m_db.CreateVectorResult(4, false, true));
    EXPECT_EQ(m_db.GetErrorCode(), 1002);
}

TEST_F(Database, GeometryQueries)
{
    // States 1 and 2 share geometry 0, and state 3 has geometry 1. Using 0 makes sure it is
    // treated as a normal ID and not as unset.
    m_source.states[0].geometryIDs = {0, 0};
    m_source.states[1].geometryIDs = {0, 0};
    m_source.states[2].geometryIDs = {1, 1};
    Open();
    ASSERT_TRUE(m_db.AddStates(Ints({1, 2, 3}), XJDataStateLoadSpec(), false, nullptr));
    EXPECT_EQ(m_source.geometryReads, 2);
    EXPECT_TRUE(m_db.HasUniqueGeometryIDs());
    // Geometry IDs 0 and 1 are taken, so 2 is the lowest free one.
    EXPECT_EQ(m_db.GetFirstFreeGeometryID(), 2);
    ASSERT_NE(m_db.FindLoadedGeometry(1), nullptr);
    EXPECT_EQ(m_db.FindLoadedGeometry(2), nullptr);

    XJDataFEMGeometryPArray geometries;
    // Both listed states use geometry 0, which must be returned once and not once per state.
    const XJIntArray firstTwo = Ints({2, 1});
    m_db.GetLoadedGeometries(geometries, &firstTwo, nullptr);
    ASSERT_EQ(geometries.GetNumItems(), 1);
    EXPECT_EQ(geometries[0]->GetID(), 0);

    XJDataFEMModelPArray models;
    // The first argument filters by geometry ID: geometry 0 carries model 1 of states 1 and 2,
    // hence two models. A null ID list means no restriction, while an empty list, as in the next
    // call, selects nothing.
    m_db.GetLoadedModels(0, models, nullptr, nullptr);
    EXPECT_EQ(models.GetNumItems(), 2);
    models.RemoveFrom(0);
    const XJIntArray none;
    m_db.GetLoadedModels(-1, models, nullptr, &none);
    EXPECT_EQ(models.GetNumItems(), 0);

    // Node and element IDs of the loaded parts.
    EXPECT_EQ(m_db.GetItemUserID(1, XJPartItem(-1, -1, 0, 1, 2)), 102);
    // The first argument chooses the kind of ID: 1 gives node IDs, so index 2 is 102, and 4 gives
    // element IDs, so index 0 is 500. The lookups after this return -1 for an index past the four
    // nodes, another kind, and a geometry that is not loaded.
    EXPECT_EQ(m_db.GetItemUserID(4, XJPartItem(-1, -1, 1, 1, 0)), 500);
    EXPECT_EQ(m_db.GetItemUserID(1, XJPartItem(-1, -1, 0, 1, 9)), -1);
    EXPECT_EQ(m_db.GetItemUserID(2, XJPartItem(-1, -1, 0, 1, 0)), -1);
    EXPECT_EQ(m_db.GetItemUserID(1, XJPartItem(-1, -1, 99, 1, 0)), -1);

    // Two geometries under one ID are no longer unique.
    m_db.FindLoadedGeometry(1)->SetID(0);
    EXPECT_FALSE(m_db.HasUniqueGeometryIDs());
    // Both geometries now have ID 0, which frees 1 again.
    EXPECT_EQ(m_db.GetFirstFreeGeometryID(), 1);

    XJDataState* largest = nullptr;
    // Each state has one part, so there is a tie and the first state wins.
    EXPECT_EQ(m_db.GetStateWithMostParts(nullptr, nullptr, &largest), 1);
    EXPECT_EQ(largest, m_db.GetState(0));
    XJIdQuad identity;
    m_db.GetPartIdentifierOfLargestState(identity, 0, nullptr, nullptr);
    EXPECT_EQ(identity.partID, 1);
    EXPECT_EQ(identity.stateID, 1);
    m_db.GetPartIdentifierOfLargestState(identity, 0, &none, nullptr);
    // An empty list leaves no state to choose from, and the part ID is reset to -1 instead of
    // keeping the 1 from the previous call.
    EXPECT_EQ(identity.partID, -1);

    XJBoundingBox box;
    ASSERT_TRUE(m_db.GetBoundingBox(box, -1, -1));
    // The upper corner is that of the unit square formed by the four nodes.
    EXPECT_FLOAT_EQ(box.max.x, 1.0f);
    EXPECT_FLOAT_EQ(box.max.y, 1.0f);
}

TEST_F(Database, CommonElementVisibility)
{
    Open();
    const XJIntArray visibilities = Ints({8});
    XJDataStateLoadSpec request;
    request.m_pVisibilityIDs = &visibilities;
    ASSERT_TRUE(m_db.AddStates(Ints({1, 2}), request, false, nullptr));

    XJUbyteArray visible;
    const XJIntArray first = Ints({1});
    // The list limits the question to state 1, where the element is visible. The next query passes
    // null and so takes in state 2 as well; an element counts as visible only if no contributing
    // state hides it. The fourth argument is a part index, so 0 is the part whose ID is 1.
    ASSERT_TRUE(m_db.GetCommonElementVisibility(8, &first, 10, 0, visible));
    ASSERT_EQ(visible.GetNumItems(), 1);
    EXPECT_EQ(visible[0], 1);
    // State 2 hides the element.
    ASSERT_TRUE(m_db.GetCommonElementVisibility(8, nullptr, 10, 0, visible));
    EXPECT_EQ(visible[0], 0);
    // Nothing contributes: the output is left alone.
    XJUbyteArray untouched;
    // There is no part at index 5, and the call still returns true. Callers must therefore check
    // the size of the output before they read from it.
    ASSERT_TRUE(m_db.GetCommonElementVisibility(8, nullptr, 10, 5, untouched));
    EXPECT_EQ(untouched.GetNumItems(), 0);
}

TEST_F(Database, DisplacementScaleFactorsReachLoadedStates)
{
    Open();
    const XJIntArray displacements = Ints({4});
    XJDataStateLoadSpec request;
    request.m_pDisplacementIDs = &displacements;
    ASSERT_TRUE(m_db.AddState(1, request, false, nullptr));
    // Sets the factor the database keeps for the ID and also passes it on to the part
    // displacements already loaded, replacing the default of 2.
    m_db.SetDisplacementScaleFactor(4, XJResultID(), 3.0f);
    EXPECT_FLOAT_EQ(m_db.GetDisplacementScaleFactor(4), 3.0f);
    EXPECT_FLOAT_EQ(Model(1)->GetDisplacementsByID(4)->GetPartDisplacements(0)->GetScaleFactor(),
                    3.0f);
    // Clearing also removes the factor that came from the metadata, so the lookup gives FLT_MAX
    // and not 2.
    m_db.ClearDisplacementScaleFactors();
    EXPECT_EQ(m_db.GetDisplacementScaleFactor(4), FLT_MAX);
}

TEST_F(Database, StateOutlivingItsDatabaseForgetsIt)
{
    // Declared outside the inner block so that the state is still referenced when the database is
    // destroyed at the end of it.
    XJRef<XJDataState> kept;
    {
        XJDatabase db;
        Source source;
        db.SetInterface(new FakeInterface(&source));
        ASSERT_TRUE(db.Open(nullptr));
        ASSERT_TRUE(db.AddState(1, XJDataStateLoadSpec(), false, nullptr));
        kept.Reset(db.GetStateByID(1));
    }
    // The destroyed database must clear the back pointer in states that others still hold, or it
    // would dangle. The state info is looked for in the database's metadata and is therefore null
    // too.
    EXPECT_EQ(kept->GetDatabase(), nullptr);
    EXPECT_EQ(kept->GetStateInfo(), nullptr);
}

} // namespace test_database
