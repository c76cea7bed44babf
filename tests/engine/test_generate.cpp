// Display-model generation end to end: a database of states on one
// geometry and a remeshed one becomes frames that share face sets, carry
// fringes and contours, regenerate without rebuilding, blend into
// interstate frames and fail with the designed codes.
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayManager.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOError.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJOTrace.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test_generate
{

// What the fake source holds. States 1..3 sit on geometry 10 (a row of four
// hexahedra, part ID 1), state 4 on geometry 20 (the same row remeshed into
// five). Scalar 1 per node is 100 * state + node; displacement 4 lifts every
// node by 0.1 * state in z.
struct Source
{
    // The states the metadata announces. Clients may ask for fewer through the generator's state
    // list.
    std::vector<int> states{1, 2, 3, 4};
    // The state whose scalar read fails; -1 matches no state, so by default every read succeeds.
    int failScalarState = -1;
    bool failSets = false;
    bool failVisibility = false;
    bool secondPart = false;
    bool dataModelFaceSet = false;
    // One value for each element, starting over when the row is longer: the fifth element of
    // geometry 20 gets the first value, 7, again.
    std::vector<int> userValues{7, 3, 7, 9};
    // One byte for each element, enough for the longer row of five; the shorter row uses the first
    // four.
    std::vector<unsigned char> visible{1, 1, 1, 1, 1};
    // Set 7 holds elements 0 and 1, set 8 elements 1 and 2 (of part 1).
    std::vector<std::pair<int, std::vector<int>>> sets{{7, {0, 1}}, {8, {1, 2}}};
    // Counts the calls of GetGeometry, so a test can tell whether a regeneration went back to the
    // source.
    int geometryReads = 0;
};

// State 4 is the one on the remeshed row. The scalar, displacement and visibility reads size their
// arrays through this and HexesOf, so results fit the geometry they belong to.
int GeometryOf(int state)
{
    return state == 4 ? 20 : 10;
}

int HexesOf(int geometryID)
{
    return geometryID == 20 ? 5 : 4;
}

class FakeInterface : public XJDataInterface
{
  public:
    // Keeps a plain pointer to the Source, which must outlive the interface. A test can therefore
    // change the source after the database is open, and the next read sees it.
    explicit FakeInterface(Source* source) : XJDataInterface(1001, nullptr), m_pSource(source) {}

    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Fake", "Fake File", "*.fake");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return true; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override
    {
        // The new instance uses the same Source, so failure switches and the read counter are
        // common to all instances.
        return new FakeInterface(m_pSource);
    }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData* meta, XJProgress*) override
    {
        XJDataFEMModelInfo* model = new XJDataFEMModelInfo;
        model->m_iID = 1;
        model->m_bReadFromInterface = true;
        meta->m_apFEMModelInfo.Add(model);
        for (int s : m_pSource->states)
        {
            // Each state refers to model 1 and to one geometry ID. States 1 to 3 name the same ID,
            // and this is what lets their frames share nodes and face sets.
            XJDataStateInfo* info = new XJDataStateInfo;
            info->m_iID = s;
            info->m_aiModelIDs.Add(1);
            info->m_aiGeometryIDs.Add(GeometryOf(s));
            meta->m_apStateInfo.Add(info);
        }
        XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
        geometry->m_aiIDs.Add(10);
        geometry->m_aiIDs.Add(20);
        meta->m_apFEMGeometryInfo.Add(geometry);
        // The IDs given here are the ones the tests ask for: 1 for fringes and contours, 4 for
        // displacements and 5 for visibility. The name appears in the second line of a legend
        // description.
        AddResult(meta->m_apScalarInfo, 1, "Stress");
        AddResult(meta->m_apDisplacementInfo, 4, "Displacement");
        AddResult(meta->m_apVisibilityResultInfo, 5, "Alive");
        for (const auto& set : m_pSource->sets)
        {
            // The set gets an ID but no name, so a legend has to make up its text from the ID, as
            // in "Set 8".
            XJDataSetInfo* info = new XJDataSetInfo;
            info->m_iID = set.first;
            meta->m_apSetInfo.Add(info);
        }
        return true;
    }
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress*) override
    {
        ++m_pSource->geometryReads;
        geometry->SetID(spec.m_iGeometryID);
        const int hexes = HexesOf(spec.m_iGeometryID);
        XJDataFEMPart* part = new XJDataFEMPart;
        part->SetID(1);
        part->SetNodes(RowNodes(hexes, 0.0f));
        XJDataFEMElements* elements = new XJDataFEMElements;
        for (int x = 0; x < hexes; ++x)
        {
            // Node index of a corner, in the order in which RowNodes adds its nodes: four for each
            // step in x, two for y, one for z. For x = 1, at(1, 1, 1) is 2 * 4 + 2 + 1 = 11.
            auto at = [x](int dx, int y, int z) { return (x + dx) * 4 + y * 2 + z; };
            const int hex[8] = {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0),
                                at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)};
            XJElement e;
            // The element ID is 100 + x and so never equals the element index. The sets below and
            // the polygon IDs of the face set refer to the index.
            e.Set(XJET_Hexahedron, hex, 8, 100 + x, -1);
            elements->AddElement(e);
        }
        XJIntArray values;
        for (int x = 0; x < hexes; ++x)
            values.Add(m_pSource->userValues[size_t(x) % m_pSource->userValues.size()]);
        elements->AddUserPropertyArray(values);
        part->SetElements(elements);
        // With this switch the part brings a face set of its own with two polygons, and generation
        // uses that instead of making faces from the elements.
        if (m_pSource->dataModelFaceSet)
        {
            // Polygon 0 is face 0 of element 0; polygon 1 belongs to no
            // element.
            XJPartIFS* ifs = new XJPartIFS;
            // Two polygons with 4 + 3 = 7 node references.
            ifs->Allocate(2, 7, true, 0, true, false, false);
            // The corners of element 0 written out, the same numbers as at() gives for x = 0.
            const int hex[8] = {0, 4, 6, 2, 1, 5, 7, 3};
            const unsigned char face[4] = {0, 1, 2, 3};
            const int triangle[3] = {0, 4, 6};
            // The four face entries are positions in hex, so the polygon runs through nodes 0, 4,
            // 6 and 2.
            ifs->AddElementPolygon(hex, face, 4, 0, 0);
            ifs->AddPolygon(triangle, 3, -1);
            ifs->ComputeNumNodesPerPolygon();
            part->SetIFS(ifs);
        }
        geometry->AddPart(part);
        // A second part with one quad, away from the row at z = 5. The scalar and displacement
        // reads fill part 0 alone, so this part goes through generation without results.
        if (m_pSource->secondPart)
        {
            XJDataFEMPart* shell = new XJDataFEMPart;
            shell->SetID(2);
            XJNodes* nodes = new XJNodes;
            for (int i = 0; i < 4; ++i)
                nodes->AddNode(XJVector(float(i % 2), float(i / 2), 5.0f));
            shell->SetNodes(nodes);
            XJDataFEMElements* quads = new XJDataFEMElements;
            // The nodes are laid out row by row, so the last two are swapped to go round the quad
            // instead of crossing it.
            const int quad[4] = {0, 1, 3, 2};
            XJElement e;
            e.Set(XJET_Quad, quad, 4, 900, -1);
            quads->AddElement(e);
            shell->SetElements(quads);
            geometry->AddPart(shell);
        }
        return true;
    }
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result, XJProgress*) override
    {
        // The error is recorded on the interface, and its code 1400 is the one the generator
        // reports in the end.
        if (spec.m_iStateID == m_pSource->failScalarState)
            return SetError(XJ_ERROR_LOCATION("FakeInterface::GetScalar"), 1400, "bad block");
        // A row of n hexahedra has n + 1 layers of four nodes: 20 nodes on geometry 10 and 24 on
        // geometry 20.
        const int nodes = (HexesOf(GeometryOf(spec.m_iStateID)) + 1) * 4;
        XJDataPartScalarResult* part = new XJDataPartScalarResult;
        part->SetMapping(XJ_RM_PER_NODE);
        // The size must be set before the values, which are written by index. Node 5 of state 2
        // gets 205.
        part->SetNumResults(nodes, true);
        for (int i = 0; i < nodes; ++i)
            part->SetValue(i, float(100 * spec.m_iStateID + i));
        result->SetPartResult(0, part);
        return true;
    }
    bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                         XJProgress*) override
    {
        XJDataPartDisplacements* part = new XJDataPartDisplacements;
        // The result holds displaced positions, not offsets: the geometry's nodes again, with z
        // raised by 0.1 for each state number. Node 1 at z = 1 is at 1.1 in state 1.
        part->SetNodes(RowNodes(HexesOf(GeometryOf(spec.m_iStateID)),
                                0.1f * float(spec.m_iStateID)));
        result->SetID(spec.m_iResultID);
        result->SetPartDisplacements(0, part);
        return true;
    }
    bool GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                       XJProgress*) override
    {
        // The error code raised here is 1400, but a failed visibility read reaches the caller of
        // generation as 1100.
        if (m_pSource->failVisibility)
            return SetError(XJ_ERROR_LOCATION("FakeInterface::GetVisibility"), 1400, "gone");
        XJDataPartVisibilityResult* part = new XJDataPartVisibilityResult;
        XJUbyteArray* bytes = new XJUbyteArray;
        // One byte for each element of the state's geometry, in element order; 0 hides the
        // element.
        for (int i = 0; i < HexesOf(GeometryOf(spec.m_iStateID)); ++i)
            bytes->Add(m_pSource->visible[size_t(i)]);
        part->SetVisibilityArray(bytes);
        result->SetPartResult(0, part);
        return true;
    }
    bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress*) override
    {
        if (m_pSource->failSets)
            return SetError(XJ_ERROR_LOCATION("FakeInterface::GetSets"), 1400, "no sets");
        set->SetID(spec.m_iSetID);
        set->SetType(4);
        // Each item names geometry 10, part 1 and an element index. An ID that matches no set
        // leaves the set empty and still counts as success.
        for (const auto& s : m_pSource->sets)
            if (s.first == spec.m_iSetID)
                for (int e : s.second)
                    set->Add(XJPartItem(-1, -1, 10, 1, e));
        return true;
    }

  private:
    static XJNodes* RowNodes(int hexes, float lift)
    {
        // The order of the three loops fixes the node numbers that the corner formula in
        // GetGeometry uses: node 5 is x = 1, y = 0, z = 1.
        XJNodes* nodes = new XJNodes;
        for (int x = 0; x <= hexes; ++x)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 2; ++z)
                    nodes->AddNode(XJVector(float(x), float(y), float(z) + lift));
        return nodes;
    }
    static void AddResult(XJDataResultInfoINPArray& list, int id, const char* name)
    {
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = id;
        info->m_sName = name;
        info->m_mappingType = 1;
        list.Add(info);
    }

    Source* m_pSource;
};

XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// A frame set whose part factory fails on the n-th call.
class FailingPartFrameSet : public XJFrameSet
{
  public:
    XJPart* CreatePart() override
    {
        // The count goes up before the comparison, so calls are numbered from 1 and failAt = 2
        // refuses the second part. The default -1 is not reached by a count that starts at 1.
        if (++m_calls == failAt)
            return nullptr;
        return XJFrameSet::CreatePart();
    }
    int failAt = -1;

  private:
    // Parts may be created on several threads at once, and each call still has to get a number of
    // its own.
    std::atomic<int> m_calls{0};
};

// A data manager holding one opened fake database (ID 3) and a frame set
// generating from it; multi-threading as the test sets it, restored after.
struct Model
{
    // Declared before the manager and so destroyed after it: the interface in the manager's
    // database points at this object.
    Source source;
    XJDataManager manager{nullptr};
    XJDatabase* database = nullptr;
    XJFrameSet* fs;
    bool threading;

    // Takes over a frame set given by the test or makes a plain one. With open set to false no
    // database is added, and the test puts in its own under the ID 3 that the generator asks for.
    explicit Model(XJFrameSet* frameSet = nullptr, bool open = true)
        : fs(frameSet ? frameSet : new XJFrameSet), threading(XJAPIGetMultiThreading())
    {
        // The model keeps one reference from here to its destructor, so the raw pointer stays
        // valid for the whole test.
        XJRefCountClass::Retain(fs);
        fs->SetDataManager(&manager);
        gen()->SetDatabaseID(3);
        if (open)
            Open();
    }
    ~Model()
    {
        XJRefCountClass::Release(fs);
        // Puts back the switch as it was when the Model was made. A test must therefore change it
        // after making the Model; a change made before would be taken for the old value and stay.
        XJAPISetMultiThreading(threading);
    }
    // A function of its own because ASSERT_TRUE needs one that returns void, which a constructor
    // is not. The ID, the interface and the file name are set before the database is opened.
    void Open()
    {
        database = new XJDatabase;
        database->SetID(3);
        database->SetInterface(new FakeInterface(&source));
        database->SetFileName(XJString("model.fake"));
        manager.GetDatabases().Add(database);
        ASSERT_TRUE(database->Open(nullptr));
    }
    XJFrameGenerator* gen() const { return fs->GetFrameGenerator(); }
    // Null for a frame that was not made and for an index past the frame's parts, so a test can
    // check for either with one comparison.
    XJPart* Part(int frame, int part = 0) const
    {
        const XJFrame* f = fs->GetFrame(frame);
        return f && part < f->GetNumParts() ? f->GetPart(part) : nullptr;
    }
    // The setup most tests share: model 1, result 1 as both fringe and contour, and displacement
    // 4. Tests that need more set it on the generator afterwards.
    void StandardSettings(std::initializer_list<int> states)
    {
        gen()->SetStateIDs(Ints(states));
        gen()->SetFEMModelIDs(Ints({1}));
        gen()->SetFringeResultID(XJResultID(1, -1));
        gen()->SetContourResultID(XJResultID(1, -1));
        gen()->SetDisplacementResultID(4);
    }
    std::string TopError()
    {
        XJError error;
        gen()->GetError(error);
        return ~error.GetText();
    }
    // Every text of the error chain, top first.
    std::string RootError()
    {
        // Returns an empty text when no error is recorded. Tests search it instead of comparing,
        // since the message they want may stand below others in the chain.
        const XJError* error = gen()->GetErrorRecord();
        return error ? ~error->GetDescription(false, -1) : std::string();
    }
};

// Gives -1 when the part, its scalar result or the data behind it is absent. The source's values
// begin at 100, so a missing value does not pass for a real one.
float ScalarValue(const XJPart* part, int i)
{
    const XJPartScalarResult* r = part ? part->GetScalarResult() : nullptr;
    const XJDataPartScalarResult* d = r ? r->GetDataPartResult() : nullptr;
    return d ? d->GetValue(i) : -1.0f;
}

// ------------------------------------------------------------------ sharing

TEST(Generate, StatesOnOneGeometryShareFaceSetsAndCarryResults)
{
    Model m;
    m.StandardSettings({1, 2, 3, 4});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    ASSERT_EQ(m.fs->GetNumFrames(), 4);
    for (int f = 0; f < 4; ++f)
    {
        const XJFrame* frame = m.fs->GetFrame(f);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetFrameID(), f + 1);
        EXPECT_EQ(frame->GetFrameType(), XJFrame::kStateFrame);
        EXPECT_EQ(XJDataState::GetID(frame->GetDataState()), f + 1);
        ASSERT_EQ(frame->GetNumParts(), 1);
        const XJPart* part = m.Part(f);
        ASSERT_NE(part->GetPartIFS(), nullptr);
        // A row of n hexahedra shows 4n + 2 faces once inner ones are gone.
        EXPECT_EQ(part->GetNumPolygons(), 4 * HexesOf(GeometryOf(f + 1)) + 2) << f;
        // Fringe data, colour indices, contours and displacements are checked on every frame,
        // because sharing the geometry must not cost a state its own results: node 3 is 103 in
        // state 1 and 403 in state 4.
        ASSERT_NE(part->GetScalarResult(), nullptr);
        EXPECT_FLOAT_EQ(ScalarValue(part, 3), float(100 * (f + 1) + 3));
        EXPECT_NE(part->GetScalarResult()->GetResultColorIndices(), nullptr);
        EXPECT_NE(part->GetContourLines(), nullptr);
        ASSERT_NE(part->GetDisplacements(), nullptr);
        EXPECT_EQ(part->GetDisplacements()->GetDisplayNodes()->GetNumNodes(),
                  part->GetDisplayNodes()->GetNumNodes());
    }
    // States 1 to 3 share nodes and face set; the remeshed state has its own.
    EXPECT_EQ(m.Part(1)->GetPartIFS(), m.Part(0)->GetPartIFS());
    EXPECT_EQ(m.Part(2)->GetPartIFS(), m.Part(0)->GetPartIFS());
    EXPECT_EQ(m.Part(1)->GetDisplayNodes(), m.Part(0)->GetDisplayNodes());
    EXPECT_NE(m.Part(3)->GetPartIFS(), m.Part(0)->GetPartIFS());
    EXPECT_NE(m.Part(3)->GetDisplayNodes(), m.Part(0)->GetDisplayNodes());

    // Settings, a fringe legend with its range and the part legend follow.
    XJResultID fringe(1, -1);
    ASSERT_NE(m.fs->GetScalarSettings(fringe), nullptr);
    const XJColorLegend* legend = m.fs->GetColorLegend(XJColorLegend::kResultLegend, fringe);
    ASSERT_NE(legend, nullptr);
    EXPECT_STREQ(~legend->GetDescription(), "Frin [1]\nStress");
    // The range spans all states: 100 is node 0 of state 1 and 423 is node 23 of state 4, the last
    // of its 24 nodes.
    EXPECT_FLOAT_EQ(legend->GetRange().min, 100.0f);
    EXPECT_FLOAT_EQ(legend->GetRange().max, 423.0f);
    const XJColorLegend* parts =
        m.fs->GetColorLegendHandler()->FindLegend(XJColorLegend::kPartLegend, XJResultID());
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->GetNumLevels(), 1);
    EXPECT_EQ(m.fs->GetNumPartAttributes(), 1);
}

TEST(Generate, FringeFilterGivesEachStateItsOwnHandleOnTheSharedFaceSet)
{
    Model m;
    m.StandardSettings({1, 2});
    // The settings are in place before generation, since the filter decides how the face sets are
    // made and shared.
    XJScalarSettings* settings = new XJScalarSettings;
    settings->SetResultID(XJResultID(1, -1));
    settings->SetFilter(true);
    ASSERT_TRUE(m.fs->AddScalarSettings(settings));
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    ASSERT_EQ(m.fs->GetNumFrames(), 2);
    const XJPartIFS* first = m.Part(0)->GetPartIFS();
    const XJPartIFS* second = m.Part(1)->GetPartIFS();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each state hides other polygons, so each part has its own XJPartIFS. The polygons behind the
    // two are one object, and the nodes are shared as without a filter.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetIFS(), first->GetIFS());
    EXPECT_EQ(m.Part(1)->GetDisplayNodes(), m.Part(0)->GetDisplayNodes());
    // With the filter on, inner faces stay.
    EXPECT_GT(m.Part(0)->GetNumPolygons(), 4 * 4 + 2);
}

// ------------------------------------------------------------ regeneration

TEST(Generate, UnchangedRegenerationKeepsResultsAndNewSetsRebuild)
{
    Model m;
    m.StandardSettings({1, 2});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    XJPart* part = m.Part(1);
    const XJPartIFS* ifs = part->GetPartIFS();
    const XJPartScalarResult* scalar = part->GetScalarResult();
    const XJPartDisplacements* displacements = part->GetDisplacements();
    XJFrame* frame = m.fs->GetFrame(1);
    XJOArray<XJDisplayCutPlane*>& planes = frame->GetDisplayCutPlaneArray();
    ASSERT_TRUE(planes.SetSize(1));
    // Nothing in the settings asks for this plane. It serves as a mark: a frame that is kept still
    // has it, and a rebuilt one has lost it.
    planes[0] = new XJDisplayCutPlane;
    const int reads = m.source.geometryReads;

    // The same settings again. Every pointer taken above must still be the current one, and the
    // source must not be read again.
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(m.fs->GetFrame(1), frame);
    EXPECT_EQ(m.Part(1), part);
    EXPECT_EQ(part->GetPartIFS(), ifs);
    EXPECT_EQ(part->GetScalarResult(), scalar);
    EXPECT_EQ(part->GetDisplacements(), displacements);
    EXPECT_EQ(frame->GetNumDisplayCutPlanes(), 1);
    EXPECT_EQ(m.source.geometryReads, reads);

    // New visible sets: the face sets are built again (only the set
    // elements, set mode 1) and derived objects go.
    m.gen()->SetVisibleSetIDs(Ints({7}));
    m.gen()->SetSetMode(1);
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    EXPECT_NE(m.Part(1)->GetPartIFS(), ifs);
    // Set 7 holds elements 0 and 1, a row of two hexahedra, which shows 4 * 2 + 2 = 10 faces.
    EXPECT_EQ(m.Part(1)->GetNumPolygons(), 4 * 2 + 2);
    EXPECT_EQ(m.fs->GetFrame(1)->GetNumDisplayCutPlanes(), 0);
}

// Polygons of the frame's first cut plane, brought up to date first.
int CutPlanePolygons(XJFrameSet& fs, XJFrame& frame)
{
    // The planes are cut when the frame is updated, not when it is generated, so the count would
    // be out of date without this call.
    frame.UpdateCutPlanes(fs.GetCutPlaneManager()->GetList(), false, nullptr);
    // -1 means that there is no plane at all, as distinct from a plane that cuts nothing and
    // counts 0.
    if (frame.GetNumDisplayCutPlanes() < 1 || !frame.GetDisplayCutPlane(0))
        return -1;
    const XJDisplayCutPlane& plane = *frame.GetDisplayCutPlane(0);
    int polygons = 0;
    for (int i = 0; i < plane.GetNumParts(); ++i)
        polygons += plane.GetPart(i) ? plane.GetPart(i)->GetNumPolygons() : 0;
    return polygons;
}

TEST(Generate, DerivedObjectsMadeBeforeASetModeChangeFollowIt)
{
    Model m;
    m.StandardSettings({1});
    // A plane through the middle of every hexahedron, and one object of
    // each other kind.
    XJCutPlaneManager& planes = *m.fs->GetCutPlaneManager();
    // The managers return the index of the new object. All four must be 0, as the loops below look
    // at record 0 of each list.
    ASSERT_EQ(planes.Add(-1), 0);
    planes.SetPosition(0, XJVector(0.0f, 0.0f, 0.5f));
    planes.SetNormal(0, XJVector(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(m.fs->GetIsoSurfaceManager()->Add(-1), 0);
    ASSERT_EQ(m.fs->GetIsoVolumeManager()->Add(-1), 0);
    ASSERT_EQ(m.fs->GetCutSurfaceManager()->Add(-1), 0);
    const struct
    {
        // The name appears in failure messages. The list is held by reference, so the counts read
        // later are those of the live records.
        const char* kind;
        XJDerivedObjectList& list;
    } kinds[] = {{"cut plane", planes.GetList()},
                 {"iso surface", m.fs->GetIsoSurfaceManager()->GetList()},
                 {"iso volume", m.fs->GetIsoVolumeManager()->GetList()},
                 {"cut surface", m.fs->GetCutSurfaceManager()->GetList()}};
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    // The plane at z = 0.5 cuts each of the four hexahedra once.
    EXPECT_EQ(CutPlanePolygons(*m.fs, *m.fs->GetFrame(0)), 4);

    // Set 7 (elements 0 and 1) alone, then its complement, then the whole
    // model again: each object takes the mode and is made anew.
    m.gen()->SetVisibleSetIDs(Ints({7}));
    // Mode 1 wants bit 4 set, mode 2 wants it clear, and mode 0 has an empty mask and lets
    // everything through. Elements 0 and 1 are in the set and 2 and 3 are not, so the plane cuts
    // two, two and four hexahedra.
    const struct
    {
        int mode;
        unsigned char mask, value;
        int polygons;
    } modes[] = {{1, 4, 4, 2}, {2, 4, 0, 2}, {0, 0, 0, 4}};
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.mode);
        // Taken before the mode changes, so a higher count afterwards shows that the object was
        // changed by this run.
        std::vector<int> counts;
        for (const auto& kind : kinds)
            counts.push_back(kind.list.GetRecord(0)->GetModificationCount());
        // The visible set stays the same through the loop; the mode alone changes, and that must
        // be enough to reach the derived objects.
        m.gen()->SetSetMode(mode.mode);
        ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
        for (size_t k = 0; k < counts.size(); ++k)
        {
            const XJDerivedObjectSettings& record = *kinds[k].list.GetRecord(0);
            EXPECT_EQ(record.GetElementFlagMask(), mode.mask) << kinds[k].kind;
            EXPECT_EQ(record.GetElementFlagValue(), mode.value) << kinds[k].kind;
            EXPECT_GT(record.GetModificationCount(), counts[k]) << kinds[k].kind;
        }
        EXPECT_EQ(CutPlanePolygons(*m.fs, *m.fs->GetFrame(0)), mode.polygons);
    }

    // An unchanged mode leaves the objects as they are.
    const int count = planes.GetCutPlane(0)->GetModificationCount();
    // The mode is still 0 from the last pass of the loop, so this run has nothing to hand on.
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    EXPECT_EQ(planes.GetCutPlane(0)->GetModificationCount(), count);
}

TEST(Generate, OneStateOnlyAndUnknownState)
{
    Model m;
    m.StandardSettings({1, 2, 3});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    XJFrame* second = m.fs->GetFrame(1);
    // A state not in the list changes nothing.
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, 9, false, false));
    EXPECT_EQ(m.fs->GetNumFrames(), 3);
    EXPECT_EQ(m.fs->GetFrame(1), second);
    // Clearing frames and generating only the first state makes only its
    // frame; generating state 2 then adds the second and keeps the first.
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, 1, true, false)) << m.RootError();
    // The list of frames still has one place for each of the three listed states. Places whose
    // state was not generated hold null.
    ASSERT_EQ(m.fs->GetNumFrames(), 3);
    ASSERT_NE(m.fs->GetFrame(0), nullptr);
    EXPECT_EQ(m.fs->GetFrame(1), nullptr);
    XJFrame* first = m.fs->GetFrame(0);
    // This run does not clear the frames, so it fills the second place and leaves the first as it
    // is.
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, 2, false, false)) << m.RootError();
    EXPECT_EQ(m.fs->GetFrame(0), first);
    ASSERT_NE(m.fs->GetFrame(1), nullptr);
    EXPECT_EQ(m.fs->GetFrame(1)->GetFrameID(), 2);
    // The face set is found again although the two frames were made by separate calls.
    EXPECT_EQ(m.Part(1)->GetPartIFS(), m.Part(0)->GetPartIFS());
    EXPECT_EQ(m.fs->GetFrame(2), nullptr);
}

// ------------------------------------------------------ synthesised frames

TEST(Generate, InterstateFramesBlendNeighbouringStates)
{
    Model m;
    m.StandardSettings({1, 2, 3});
    m.gen()->SetNumInterstateFrames(2);
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    // Three state frames and two frames in each of the two gaps between them.
    ASSERT_EQ(m.fs->GetNumFrames(), 7);
    // 0 is a state frame and 1 an interstate frame.
    const int types[7] = {0, 1, 1, 0, 1, 1, 0};
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(m.fs->GetFrame(f)->GetFrameType(), types[f]) << f;
    // State frames keep their state's ID, but no longer sit at the index one below it: state 2 is
    // at 3 and state 3 at 6.
    EXPECT_EQ(m.fs->GetFrame(3)->GetFrameID(), 2);
    EXPECT_EQ(m.fs->GetFrame(6)->GetFrameID(), 3);
    // Node 5: 105 in state 1, 205 in state 2, 305 in state 3.
    const float expected[7] = {105.0f, 105.0f + 100.0f / 3.0f, 105.0f + 200.0f / 3.0f, 205.0f,
                               205.0f + 100.0f / 3.0f, 205.0f + 200.0f / 3.0f, 305.0f};
    for (int f = 0; f < 7; ++f)
        EXPECT_NEAR(ScalarValue(m.Part(f), 5), expected[f], 1e-3f) << f;
    // Displaced z of node 1 (z = 1): 1.1, then 1.1 + 0.1 / 3.
    const XJNodes* lifted =
        XJDisplayNodes::GetNodes(m.Part(1)->GetDisplacements()->GetDisplayNodes());
    ASSERT_NE(lifted, nullptr);
    // Frame 1 is one third of the way from 1.1 to 1.2, so positions are blended with the same
    // weights as the scalars.
    EXPECT_NEAR(lifted->GetCoordinates()[1].z, 1.1f + 0.1f / 3.0f, 1e-5f);
    // Interstate clones share the state frame's face set.
    EXPECT_EQ(m.Part(1)->GetPartIFS(), m.Part(0)->GetPartIFS());
}

TEST(Generate, InterstateFramesAcrossARemeshKeepTheEarlierState)
{
    // States 3 and 4 lie on different geometries, so the frame between them has no matching nodes
    // to blend.
    Model m;
    m.StandardSettings({3, 4});
    m.gen()->SetNumInterstateFrames(1);
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    ASSERT_EQ(m.fs->GetNumFrames(), 3);
    // Node counts differ (20 and 24): blending would mix unrelated nodes.
    EXPECT_FLOAT_EQ(ScalarValue(m.Part(1), 5), 305.0f);
    // The middle frame has the 20 nodes of state 3 and its value 305 at node 5, not the average of
    // 305 and 405.
    EXPECT_EQ(m.Part(1)->GetDisplacements()->GetDisplayNodes()->GetNumNodes(), 20);
    EXPECT_EQ(m.fs->GetFrame(1)->GetFrameType(), XJFrame::kInterstateFrame);
}

TEST(Generate, ModeShapeFactors)
{
    // The factor depends on the generator's own settings, so neither a frame set nor a database is
    // needed.
    XJFrameGenerator g;
    g.SetNumModeShapeFrames(4);
    const float pi = 3.1415927f;
    struct Case
    {
        bool bounce;
        bool positive;
        float f1, f2, f3;
    };
    // With four frames, a bounce goes through the full turn and advances by pi / 2 for each frame;
    // without it the step is pi / 4. When only positive factors are wanted the steps are halved to
    // pi / 4 and pi / 8, and a bounce comes back after frame 2.
    const Case cases[] = {
        {true, false, std::cos(pi / 2), -1.0f, std::cos(3 * pi / 2)},
        {false, false, std::cos(pi / 4), std::cos(pi / 2), std::cos(3 * pi / 4)},
        {true, true, std::cos(pi / 4), 0.0f, std::cos(pi / 4)},
        {false, true, std::cos(pi / 8), std::cos(pi / 4), std::cos(3 * pi / 8)},
    };
    for (const Case& c : cases)
    {
        g.SetModeShapeBounce(c.bounce);
        g.SetModeShapeOnlyPositive(c.positive);
        EXPECT_FLOAT_EQ(g.GetModeShapeFactor(0), 1.0f);
        // Numbers below the first frame give the full shape as well, so they do not continue the
        // cosine backwards.
        EXPECT_FLOAT_EQ(g.GetModeShapeFactor(-3), 1.0f);
        EXPECT_NEAR(g.GetModeShapeFactor(1), c.f1, 1e-6f) << c.bounce << c.positive;
        EXPECT_NEAR(g.GetModeShapeFactor(2), c.f2, 1e-6f) << c.bounce << c.positive;
        EXPECT_NEAR(g.GetModeShapeFactor(3), c.f3, 1e-6f) << c.bounce << c.positive;
    }
}

TEST(Generate, ModeShapeFramesScaleTheDisplacement)
{
    Model m;
    m.StandardSettings({2});
    m.gen()->SetNumModeShapeFrames(4);
    m.gen()->SetModeShapeBounce(false);
    // With this setting the scalars are scaled by the same factor as the displacements, which the
    // last check of the loop relies on.
    m.gen()->SetModeShapeScalarInterpolation(1);
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    ASSERT_EQ(m.fs->GetNumFrames(), 4);
    // Frame 0 has factor 1 and shows the state unscaled, so the loop begins at 1.
    for (int f = 1; f < 4; ++f)
    {
        EXPECT_EQ(m.fs->GetFrame(f)->GetFrameType(), XJFrame::kModeShapeFrame);
        // Without bounce the factors of frames 1 to 3 are about 0.707, 0 and -0.707, so node 1
        // stands at about 1.141, 1.0 and 0.859.
        const float factor = m.gen()->GetModeShapeFactor(f);
        const XJNodes* nodes =
            XJDisplayNodes::GetNodes(m.Part(f)->GetDisplacements()->GetDisplayNodes());
        ASSERT_NE(nodes, nullptr);
        // Node 1 sits at z = 1 and state 2 lifts it by 0.2.
        EXPECT_NEAR(nodes->GetCoordinates()[1].z, 1.0f + 0.2f * factor, 1e-5f) << f;
        EXPECT_NEAR(ScalarValue(m.Part(f), 5), 205.0f * factor, 1e-2f) << f;
    }
}


TEST(Generate, ShownOrHiddenPartsRetakeTheVisibleRange)
{
    Model m;
    m.StandardSettings({1, 2});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    XJResultID fringe(1, -1);
    XJScalarSettings* settings = m.fs->GetScalarSettings(fringe);
    ASSERT_NE(settings, nullptr);
    XJColorLegend* legend = m.fs->GetColorLegend(XJColorLegend::kResultLegend, fringe);
    ASSERT_NE(legend, nullptr);
    // A range that does not fit the data, so any new computation of it would show.
    legend->SetRange(XJFloatRange(0.0f, 1.0f), true);
    m.fs->PrepareFrame(nullptr);
    EXPECT_FLOAT_EQ(legend->GetRange().max, 1.0f); // nothing shown or hidden

    settings->SetComputeMinMaxVisItems(true);
    // Reports that a part was shown or hidden. Together with the setting above, this makes the
    // next PrepareFrame take the range from the visible items.
    m.fs->PartAttributesChanged(XJ_PB_PA_VISIBLE);
    m.fs->PrepareFrame(nullptr);
    EXPECT_FLOAT_EQ(legend->GetRange().min, 100.0f);
    // 219 is node 19 of state 2, the highest value of the two states, whose nodes run from 0 to
    // 19.
    EXPECT_FLOAT_EQ(legend->GetRange().max, 219.0f);
    // Preparing the frame uses up the mark, so the range is not taken again until the visibility
    // changes once more.
    EXPECT_FALSE(m.fs->GetVisibilityChangedFlag());
}


TEST(Generate, LegendDescriptionsNameTheirFirstUse)
{
    Model m;
    m.StandardSettings({1});
    m.gen()->SetContourResultID(XJResultID(1, -1));
    const int i = m.fs->GetIsoSurfaceManager()->Add(11);
    ASSERT_GE(i, 0);
    // Result 6 is not in the metadata, so its legend has no name to show and its description is a
    // single line.
    m.fs->GetIsoSurfaceManager()->GetIsoSurface(i)->SetMappedScalarResultID(XJResultID(6, -1));
    // Called directly, without generating a model: the legends follow from the settings and the
    // metadata alone.
    ASSERT_TRUE(m.gen()->UpdateScalarAndItemColorLegends());
    XJColorLegendHandler* handler = m.fs->GetColorLegendHandler();
    const XJColorLegend* fringe = handler->FindLegend(XJColorLegend::kResultLegend, XJResultID(1, -1));
    const XJColorLegend* iso = handler->FindLegend(XJColorLegend::kResultLegend, XJResultID(6, -1));
    ASSERT_NE(fringe, nullptr);
    ASSERT_NE(iso, nullptr);
    // Fringe and contour on one result: the fringe is named first.
    EXPECT_STREQ(~fringe->GetDescription(), "Frin [1]\nStress");
    EXPECT_STREQ(~iso->GetDescription(), "Iso Map [6]");
}

// Each way a derived object uses a result names that result's legend.
TEST(Generate, LegendDescriptionsNameEveryDerivedUse)
{
    Model m;
    m.StandardSettings({1});
    XJFrameSet* fs = m.fs;
    // Add returns the index of the new object, not its ID, and the getter takes that index.
    XJCutPlane* cut = fs->GetCutPlaneManager()->GetCutPlane(fs->GetCutPlaneManager()->Add(1));
    XJCutSurface* surface =
        fs->GetCutSurfaceManager()->GetCutSurface(fs->GetCutSurfaceManager()->Add(2));
    XJIsoSurface* iso =
        fs->GetIsoSurfaceManager()->GetIsoSurface(fs->GetIsoSurfaceManager()->Add(3));
    XJIsoVolume* volume =
        fs->GetIsoVolumeManager()->GetIsoVolume(fs->GetIsoVolumeManager()->Add(4));
    ASSERT_TRUE(cut && surface && iso && volume);
    // Each use gets a result ID of its own, so a legend found by its ID shows the text of exactly
    // one use. None of these IDs is in the metadata, which keeps result names out of the
    // descriptions.
    cut->SetMappedScalarResultID(XJResultID(21, -1));
    cut->SetContourLinesResultID(XJResultID(22, -1));
    surface->SetMappedScalarResultID(XJResultID(23, -1));
    surface->SetContourLinesResultID(XJResultID(24, -1));
    iso->SetIsoResultID(XJResultID(25, -1));
    iso->SetMappedScalarResultID(XJResultID(26, -1));
    iso->SetContourLinesResultID(XJResultID(27, -1));
    volume->SetIsoResultID(XJResultID(28, -1));
    volume->SetMappedScalarResultID(XJResultID(29, -1));
    ASSERT_TRUE(m.gen()->UpdateScalarAndItemColorLegends());
    const struct
    {
        int id;
        const char* description;
    } cases[] = {{21, "Cut [21]"},      {22, "Cut Cont [22]"}, {23, "CSu [23]"},
                 {24, "CSu Cont [24]"}, {25, "Iso [25]"},      {26, "Iso Map [26]"},
                 {27, "Iso Cont [27]"}, {28, "IsoVol [28]"},   {29, "IsoVol Map [29]"}};
    for (const auto& c : cases)
    {
        const XJColorLegend* legend = fs->GetColorLegendHandler()->FindLegend(
            XJColorLegend::kResultLegend, XJResultID(c.id, -1));
        ASSERT_NE(legend, nullptr) << c.id;
        EXPECT_STREQ(~legend->GetDescription(), c.description);
    }
}

// The state's displacement range (what the view's info box shows) is the
// displaced minimum and maximum over the model once its frame is built:
// state k moves its nodes by 0.1 k.
TEST(Generate, TheStatesDisplacementRangeIsComputed)
{
    Model m;
    m.StandardSettings({1, 2});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    for (int f = 0; f < 2; ++f)
    {
        SCOPED_TRACE(f);
        XJFloatRangeIds range;
        ASSERT_TRUE(m.fs->GetFrame(f)->GetDataState()->GetDisplacementRange(-1, 4, range));
        // Every node moves by the same amount in z, so the largest displacement is that amount:
        // 0.1 for state 1 and 0.2 for state 2.
        EXPECT_NEAR(range.max, 0.1f * float(f + 1), 1e-5f);
    }
}

TEST(Generate, DroppingTheDisplacementResultRemovesDisplacements)
{
    Model m;
    m.StandardSettings({1});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    XJPart* part = m.Part(0);
    ASSERT_NE(part->GetDisplacements(), nullptr);
    bool changed = false;
    // The last argument reports whether something drawn has changed. Attaching what is already
    // there must leave it false, so that callers can skip work that depends on it.
    ASSERT_TRUE(m.gen()->UpdatePartResults(part, m.fs->GetFrame(0)->GetDataState(), false,
                                           changed));
    EXPECT_FALSE(changed); // the same displaced nodes again
    // -1 selects no displacement result. The update then has to take away what an earlier run
    // attached, and not just attach nothing new.
    m.gen()->SetDisplacementResultID(-1);
    ASSERT_TRUE(m.gen()->UpdatePartResults(part, m.fs->GetFrame(0)->GetDataState(), false,
                                           changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(part->GetDisplacements(), nullptr);
}


TEST(Generate, ReleasingPartDataKeepsWhatIsDrawn)
{
    Model m;
    m.StandardSettings({1});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    XJPart* part = m.Part(0);
    const XJPartIFS* ifs = part->GetPartIFS();
    // The address is kept as well as the content, so the last check shows that the colours were
    // left in place and not made again.
    const uint16_t* colors = part->GetScalarResult()->GetResultColorIndices();
    ASSERT_NE(colors, nullptr);
    ASSERT_TRUE(m.fs->GetFrame(0)->ReleasePartData());
    // The links into the data model are gone, while the face set and the colour indices that
    // drawing uses remain.
    EXPECT_EQ(part->GetDataFEMPart(), nullptr);
    EXPECT_EQ(part->GetScalarResult()->GetDataPartResult(), nullptr);
    EXPECT_EQ(part->GetContourLines()->GetDataPartResult(), nullptr);
    EXPECT_EQ(part->GetDisplacements()->GetDataResult(), nullptr);
    EXPECT_EQ(part->GetPartIFS(), ifs);
    EXPECT_EQ(part->GetScalarResult()->GetResultColorIndices(), colors);
}


TEST(Generate, ResultsAFrameSetShowsOutliveFreeingUnusedData)
{
    XJCorvexAPIInstance instance(3);
    // Its address alone is what Init gets as the connection.
    static char connection;
    ASSERT_TRUE(instance.Init(reinterpret_cast<_XDisplay*>(&connection)));
    Source source;
    XJDatabase* database = new XJDatabase;
    database->SetID(3);
    database->SetInterface(new FakeInterface(&source));
    database->SetFileName(XJString("model.fake"));
    instance.GetDataManager()->GetDatabases().Add(database);
    ASSERT_TRUE(database->Open(nullptr));
    XJFrameSet* fs = new XJFrameSet;
    // The frame set is put into the instance's own manager, where the freeing of unused data can
    // find it and see which results it shows.
    instance.GetDisplayManager()->GetFrameSetManager()->m_apFrameSets.Add(fs);
    XJFrameGenerator* gen = fs->GetFrameGenerator();
    gen->SetDatabaseID(3);
    gen->SetStateIDs(Ints({1}));
    gen->SetFEMModelIDs(Ints({1}));
    gen->SetFringeResultID(XJResultID(1, -1));
    ASSERT_TRUE(gen->GenerateDisplayModel(nullptr, -1, false, false));
    // Generation ends by freeing unused data; the shown result stays in the
    // state, where the frame's data queries find it.
    const XJDataFEMModel* model = database->GetModel(1, 1);
    ASSERT_NE(model, nullptr);
    // An index, so 0 already means that the result was found.
    EXPECT_GE(model->FindScalarResult(XJResultID(1, -1)), 0);
    EXPECT_NE(fs->GetFrame(0)->GetDataPartScalarResult(fs->GetFrame(0)->GetPart(0)->GetPartIdentity(),
                                                         XJResultID(1, -1)),
              nullptr);
}

// ---------------------------------------------------------------- failures

TEST(Generate, FailuresRaiseTheirCodesAndLeaveTheDesignedFrames)
{
    // Each case names the settings and failures of a second run and what must be left after it.
    // Members with defaults can be left at them; code and root always have to be given.
    struct Case
    {
        const char* name;
        std::vector<int> states;
        int modeShape = 0;
        int interstate = 0;
        int failScalarState = -1;
        bool failSets = false;
        bool visibility = false;
        bool failVisibility = false;
        bool noDatabase = false;
        int code;
        const char* root;
        int framesLeft; // -1: unchanged (the two frames made before); a read error keeps
                        // the first frame, which the earlier run made
        std::vector<int> statesLeft;
    };
    const Case cases[] = {
        {"no database", {1, 2}, 0, 0, -1, false, false, false, true, 1500,
         "Database not found: ID: 3", -1, {1, 2}},
        {"mode shapes of two states", {1, 2}, 4, 0, -1, false, false, false, false, 1004,
         "Mode shape animation requires only one state specified.", -1, {1, 2}},
        {"mode shapes and interstate", {1}, 4, 2, -1, false, false, false, false, 1004,
         "Interstate frames is not possible when doing mode shape animation", -1, {1}},
        {"second state unreadable", {1, 2, 3}, 0, 0, 2, false, false, false, false, 1400,
         "Error reading state ID=2 from DataModel.", 1, {1}},
        {"first state unreadable", {1, 2}, 0, 0, 1, false, false, false, false, 1400,
         "Error reading state ID=1 from DataModel.", 1, {1}},
        {"sets unreadable", {1, 2}, 0, 0, -1, true, false, false, false, 1100,
         "Error reading sets.", 1, {1}},
        {"visibility unreadable", {1, 2}, 0, 0, -1, false, true, true, false, 1100,
         "Error reading states for visibility.", 1, {1}},
    };
    for (const Case& c : cases)
    {
        Model m;
        m.StandardSettings({1, 2});
        // Every case starts from a good run on states 1 and 2, so there are two frames that a
        // failure can keep or drop.
        ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << c.name;
        if (c.noDatabase)
            m.manager.RemoveAllDatabases();
        // The failures are switched on after the first run; the open database sees them because
        // its interface points at this same source.
        m.source.failScalarState = c.failScalarState;
        m.source.failSets = c.failSets;
        m.source.failVisibility = c.failVisibility;
        XJIntArray states;
        for (int s : c.states)
            states.Add(s);
        m.gen()->SetStateIDs(states);
        m.gen()->SetNumModeShapeFrames(c.modeShape);
        m.gen()->SetNumInterstateFrames(c.interstate);
        // A visible set makes generation read the sets, so the failure has a chance to occur.
        if (c.failSets)
            m.gen()->SetVisibleSetIDs(Ints({7}));
        if (c.visibility)
            m.gen()->SetVisibilityResultID(5);
        // Force the reads: the states are held from the first run.
        EXPECT_FALSE(m.gen()->GenerateDisplayModel(nullptr, -1, false, true)) << c.name;
        EXPECT_EQ(m.gen()->GetErrorCode(), c.code) << c.name;
        EXPECT_NE(m.RootError().find(c.root), std::string::npos) << c.name << ": " << m.RootError();
        // Codes 1500 and 1004 are raised while the settings are checked, before frames are
        // touched: both frames stay, and the general message is not put on top. Later failures get
        // that message and cut the frames back.
        const bool afterStep3 = c.code != 1500 && c.code != 1004;
        EXPECT_EQ(m.TopError() == "Error creating display model", afterStep3) << c.name;
        // -1 in the table stands for the two frames of the first run.
        EXPECT_EQ(m.fs->GetNumFrames(), c.framesLeft < 0 ? 2 : c.framesLeft) << c.name;
        std::vector<int> left(m.gen()->GetStateIDs().GetData(),
                              m.gen()->GetStateIDs().GetData() +
                                  m.gen()->GetStateIDs().GetNumItems());
        // The generator's state list is cut back together with the frames after a read error.
        // After a rejected setting it stays as the test set it.
        EXPECT_EQ(left, c.statesLeft) << c.name;
    }
}

// Answers every load with success and loads nothing.
class SilentDatabase : public XJDatabase
{
  public:
    // The success it returns is all a caller learns, so the generator has to look for the state
    // itself.
    bool AddState(int, const XJDataStateLoadSpec&, bool, XJProgress*) override { return true; }
};

TEST(Generate, AStateReportedLoadedButNotHeldIsAReadError)
{
    // Made without the fake database, so the silent one takes its place under ID 3.
    Model m(nullptr, false);
    SilentDatabase* database = new SilentDatabase;
    database->SetID(3);
    m.manager.GetDatabases().Add(database);
    m.StandardSettings({1, 2});
    EXPECT_FALSE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(m.fs->GetNumFrames(), 0);
    EXPECT_EQ(m.TopError(), "Error creating display model");
    // The message names state 1, the first one asked for: the missing state is noticed at once and
    // not when its frame is built.
    EXPECT_NE(m.RootError().find("Error reading state ID=1 from DataModel."), std::string::npos);
}

TEST(Generate, AFailingPartFailsTheFrameSerialAndParallel)
{
    for (bool threads : {false, true})
    {
        FailingPartFrameSet* fs = new FailingPartFrameSet;
        // With a second part in the geometry the frame needs two parts, and the second one is
        // refused.
        fs->failAt = 2;
        Model m(fs);
        m.source.secondPart = true;
        m.StandardSettings({1});
        // Set after the Model is made, so that its destructor puts the earlier value back.
        XJAPISetMultiThreading(threads);
        EXPECT_FALSE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << threads;
        // The part that could be made does not leave a half-built frame behind, whether parts are
        // built one after the other or side by side.
        EXPECT_EQ(m.fs->GetNumFrames(), 0) << threads;
        EXPECT_EQ(m.TopError(), "Error creating display model") << threads;
    }
}


TEST(Generate, APartWhoseResultsCannotBeAttachedFails)
{
    Model m;
    m.StandardSettings({1});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    XJFrame* frame = m.fs->GetFrame(0);
    XJDataState* state = frame->GetDataState();
    ASSERT_NE(state, nullptr);
    bool geometry = false, rebuilt = false, results = false;
    // The same call first passes with the database present, so the failure below comes from its
    // removal and not from the arguments.
    EXPECT_TRUE(m.gen()->UpdatePart(frame, state, 0, 0, false, 1.0f, true, false, geometry,
                                    rebuilt, results));
    // Without its database the part's results cannot be attached: the part
    // reports it instead of passing for built.
    m.manager.RemoveAllDatabases();
    EXPECT_FALSE(m.gen()->UpdatePart(frame, state, 0, 0, false, 1.0f, true, false, geometry,
                                     rebuilt, results));
}

// Cancels whenever asked; generation first asks at the second state.
class CancellingProgress : public XJProgress
{
  public:
    // The counter is raised before it is compared, so the first question is already answered with
    // yes.
    bool IsCancelledImpl() override { return ++m_asked >= 1; }

  private:
    int m_asked = 0;
};

TEST(Generate, CancelKeepsTheFirstState)
{
    Model m;
    m.StandardSettings({1, 2, 3});
    CancellingProgress progress;
    // A cancelled run still counts as success: what was made before the cancel is a valid, shorter
    // model.
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(&progress, -1, false, false));
    ASSERT_EQ(m.fs->GetNumFrames(), 1);
    EXPECT_EQ(m.fs->GetFrame(0)->GetFrameID(), 1);
    // The state list is cut to the states that have frames, so the two stay in step.
    ASSERT_EQ(m.gen()->GetStateIDs().GetNumItems(), 1);
    EXPECT_EQ(m.gen()->GetStateIDs()[0], 1);
}

// ----------------------------------------------------------- item colours

TEST(Generate, ItemColoursFromUserPropertiesAndSets)
{
    Model m;
    m.StandardSettings({1});
    // Source 1 colours the elements by a user property, and the ID below picks the first property
    // array.
    m.gen()->SetItemColorSource(1);
    m.gen()->SetItemColorSourceID(0);
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    XJColorLegendHandler* handler = m.fs->GetColorLegendHandler();
    XJColorLegend* items = handler->FindLegend(XJColorLegend::kItemLegend, XJResultID());
    ASSERT_NE(items, nullptr);
    // The four elements have the values 7, 3, 7 and 9. Equal values share one level, and the
    // levels are sorted by value.
    ASSERT_EQ(items->GetNumLevels(), 3);
    EXPECT_EQ(items->GetLevel(0).levelID, 3);
    EXPECT_EQ(items->GetLevel(1).levelID, 7);
    EXPECT_EQ(items->GetLevel(2).levelID, 9);
    const XJPartItemColors* colors = m.Part(0)->GetItemColors();
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->GetNumElementColorIndices(), 4);
    // The colour index is the level's position plus 3: value 7 is level 1 and gets 4.
    const uint16_t byValue[4] = {4, 3, 4, 5}; // 7, 3, 7, 9 -> levels 1, 0, 1, 2
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(colors->GetElementColorIndices()[e], byValue[e]) << e;
    const XJPartIFS* ifs = m.Part(0)->GetPartIFS();
    ASSERT_EQ(colors->GetNumPolygonColorIndices(), ifs->GetNumPolygons());
    // Each polygon takes the colour of its element, which it names through its polygon ID.
    for (int p = 0; p < ifs->GetNumPolygons(); ++p)
        EXPECT_EQ(colors->GetPolygonColorIndices()[p], byValue[ifs->GetPolygonID(p)]) << p;

    // Sets: element 1 lies in sets 7 and 8; the first set (7) wins.
    Model s;
    s.StandardSettings({1});
    // Source 0 colours by the sets in the metadata. No visible sets are chosen here, so they are
    // read for the colours alone.
    s.gen()->SetItemColorSource(0);
    ASSERT_TRUE(s.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << s.RootError();
    XJColorLegend* sets =
        s.fs->GetColorLegendHandler()->FindLegend(XJColorLegend::kItemLegend, XJResultID());
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->GetNumLevels(), 2);
    EXPECT_EQ(sets->GetLevel(0).levelID, 7);
    EXPECT_STREQ(~sets->GetLevel(1).name, "Set 8");
    const XJPartItemColors* bySet = s.Part(0)->GetItemColors();
    ASSERT_NE(bySet, nullptr);
    // Elements 0 and 1 take level 0 (set 7) and so index 3, element 2 takes level 1 (set 8) and so
    // 4, and element 3 lies in neither set and gets 0.
    const uint16_t expected[4] = {3, 3, 4, 0};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(bySet->GetElementColorIndices()[e], expected[e]) << e;

    // Source 2 drops them again and makes no item legend of its own.
    Model none;
    // The item colour source is not set here, so this also checks that a new generator starts
    // without item colours.
    none.StandardSettings({1});
    ASSERT_TRUE(none.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(none.Part(0)->GetItemColors(), nullptr);
    EXPECT_EQ(none.fs->GetColorLegendHandler()->FindLegend(XJColorLegend::kItemLegend,
                                                          XJResultID()),
              nullptr);
}

// ------------------------------------------------------------- visibility

TEST(Generate, VisibilityHidesPolygonsOfHiddenElementsAndSkipsThoseWithout)
{
    Model m;
    m.source.dataModelFaceSet = true;
    // Element 0 is hidden, the one element that has a polygon in the face set the part brings
    // along.
    m.source.visible = {0, 1, 1, 1, 1};
    m.StandardSettings({1});
    m.gen()->SetVisibilityResultID(5);
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false)) << m.RootError();
    const XJPart* part = m.Part(0);
    // Two polygons and not 18: the part's own face set was used, so the polygon without an element
    // is there to be tested.
    ASSERT_EQ(part->GetNumPolygons(), 2);
    ASSERT_EQ(part->GetPolygonFlags().GetNumItems(), 2);
    EXPECT_EQ(part->GetPolygonFlags()[0] & XJPart::kFlagElementInvisible,
              XJPart::kFlagElementInvisible);
    // The polygon of no element keeps its flag.
    EXPECT_EQ(part->GetPolygonFlags()[1], 0);
    // The part's mask has to name the bit too, as it is kept apart from the flags of the single
    // polygons.
    EXPECT_EQ(part->GetPolygonFlagsInUse() & XJPart::kFlagElementInvisible,
              XJPart::kFlagElementInvisible);
}

// ------------------------------------------------------------------ threads

struct Snapshot
{
    // One entry for each part, frame by frame, so equal positions in two snapshots mean the same
    // part.
    std::vector<int> polygons;
    std::vector<int> nodes;
    std::vector<uint16_t> colors;
    // Whether the part uses the face set of the same part in frame 0. Entries of frame 0 itself
    // are false.
    std::vector<bool> shared;
};

Snapshot Generate(bool threads)
{
    Model m;
    m.source.secondPart = true;
    m.StandardSettings({1, 2, 3, 4});
    // Set after the Model is made; its destructor then restores the earlier value when this
    // function returns.
    XJAPISetMultiThreading(threads);
    Snapshot s;
    // A failed run gives an empty snapshot, which the caller notices by its size.
    if (!m.gen()->GenerateDisplayModel(nullptr, -1, false, false))
        return s;
    for (int f = 0; f < m.fs->GetNumFrames(); ++f)
        for (int j = 0; j < m.fs->GetFrame(f)->GetNumParts(); ++j)
        {
            const XJPart* part = m.Part(f, j);
            s.polygons.push_back(part->GetNumPolygons());
            s.nodes.push_back(part->GetNumNodes());
            const XJPartScalarResult* r = part->GetScalarResult();
            // The second part has no scalar result, so r is null there and the loop does not
            // start.
            for (int i = 0; r && i < r->GetNumResultColorIndices(); ++i)
                s.colors.push_back(r->GetResultColorIndices()[i]);
            s.shared.push_back(f > 0 && part->GetPartIFS() == m.Part(0, j)->GetPartIFS());
        }
    return s;
}

TEST(Generate, ParallelEqualsSerial)
{
    const Snapshot serial = Generate(false);
    const Snapshot parallel = Generate(true);
    // Four states with two parts each. Without this check two failed runs would compare as equal.
    ASSERT_EQ(serial.polygons.size(), 8u);
    EXPECT_EQ(parallel.polygons, serial.polygons);
    EXPECT_EQ(parallel.nodes, serial.nodes);
    EXPECT_EQ(parallel.colors, serial.colors);
    EXPECT_EQ(parallel.shared, serial.shared);
    // Makes sure that the comparison of the colours was not one of two empty lists.
    EXPECT_FALSE(serial.colors.empty());
}

TEST(Generate, FrameSetManagerGeneratesItsFrameSets)
{
    Model m;
    m.StandardSettings({1, 2});
    // A manager outside the model. It is declared after the model and so destroyed first, while
    // the model still holds its reference to the frame set.
    XJFrameSetManager manager(nullptr);
    // The manager is asked for frame sets by ID, so the ID has to match the list passed below.
    m.fs->SetID(4);
    ASSERT_GE(manager.m_apFrameSets.Add(m.fs), 0);
    ASSERT_TRUE(manager.GenerateDisplayModels(Ints({4})));
    EXPECT_EQ(m.fs->GetNumFrames(), 2);
    EXPECT_NE(m.Part(1), nullptr);
}

TEST(Generate, FrameSetManagerGenerationKeepsTheFrames)
{
    Model m;
    m.StandardSettings({1, 2});
    ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
    // A display cut plane marks the frame: a kept frame still holds it (an
    // unchanged regeneration keeps frames and their derived objects, and
    // the selection made on them).
    XJOArray<XJDisplayCutPlane*>& planes = m.fs->GetFrame(1)->GetDisplayCutPlaneArray();
    ASSERT_TRUE(planes.SetSize(1));
    planes[0] = new XJDisplayCutPlane;

    XJFrameSetManager manager(nullptr);
    m.fs->SetID(4);
    ASSERT_GE(manager.m_apFrameSets.Add(m.fs), 0);
    // Going through the manager must behave like a plain second run of the generator and not clear
    // the frames first.
    ASSERT_TRUE(manager.GenerateDisplayModels(Ints({4})));
    ASSERT_EQ(m.fs->GetNumFrames(), 2);
    EXPECT_EQ(m.fs->GetFrame(1)->GetNumDisplayCutPlanes(), 1);
    EXPECT_NE(m.Part(1), nullptr);
}

// ------------------------------------------------------ loading check

TEST(Generate, VerifyingTheReferencedDataLoadsEveryStateOrSaysWhyNot)
{
    {
        Model m;
        m.StandardSettings({1, 2});
        // Reads what the settings refer to, without a call of GenerateDisplayModel.
        ASSERT_TRUE(m.gen()->VerifyLoadReferencedData()) << m.RootError();
        for (int id : {1, 2})
        {
            const XJDataState* state = m.database->GetStateByID(id);
            ASSERT_NE(state, nullptr) << id;
            XJResultID fringe(1, -1);
            // The state must hold the result itself; a state that merely exists would not be
            // enough for a later generation.
            EXPECT_NE(state->GetFEMModelByID(1)->GetScalarResultByID(fringe), nullptr) << id;
        }
        XJResultID fringe(1, -1);
        // Settings and legend for the fringe result are made by the check as well.
        EXPECT_NE(m.fs->GetScalarSettings(fringe), nullptr);
        EXPECT_NE(m.fs->GetColorLegend(XJColorLegend::kResultLegend, fringe), nullptr);
    }
    struct Case
    {
        const char* name;
        bool silent;
        int failScalarState;
        int model;
        int code;
        const char* text;
    };
    // Three ways to fall short: the read fails, the read succeeds but the state is missing, or the
    // state is there without model 9. The last two share the code 1006 and differ in the text.
    const Case cases[] = {
        {"unreadable state", false, 2, 1, 1400, "Error reading state ID=2 from DataModel"},
        {"loaded yet not held", true, -1, 1, 1006, "Couldn't find state ID=1 in DataModel."},
        {"model not in the state", false, -1, 9, 1006,
         "Couldn't find any of the referenced FEM models in state ID=1 in DataModel."},
    };
    for (const Case& c : cases)
    {
        // The silent cases leave out the fake database and add one that reports success without
        // loading.
        Model m(nullptr, !c.silent);
        if (c.silent)
        {
            SilentDatabase* database = new SilentDatabase;
            database->SetID(3);
            m.manager.GetDatabases().Add(database);
        }
        m.source.failScalarState = c.failScalarState;
        m.StandardSettings({1, 2});
        m.gen()->SetFEMModelIDs(Ints({c.model}));
        EXPECT_FALSE(m.gen()->VerifyLoadReferencedData()) << c.name;
        EXPECT_EQ(m.gen()->GetErrorCode(), c.code) << c.name;
        // Compared as a whole: the check puts no general message on top of the one that names the
        // cause.
        EXPECT_EQ(m.TopError(), c.text) << c.name;
    }
}

// Legends and settings made after the state loop: every allocation they
// cannot have is told as the allocation error, never as a bare false (and
// nothing refused is leaked, which the leak check at exit sees).
TEST(Generate, LegendsAndSettingsThatCannotBeMadeRaise1002)
{
    // A step is one generator call, given as a function pointer so that the loops below can run
    // all of them in the same way.
    struct Step
    {
        const char* name;
        int itemColors;
        bool (*run)(XJFrameGenerator*);
    };
    const Step steps[] = {
        {"legends, set colours", XJPartItemColors::kSourceSets,
         [](XJFrameGenerator* g) { return g->UpdateScalarAndItemColorLegends(); }},
        {"legends, user colours", XJPartItemColors::kSourceUserProperty,
         [](XJFrameGenerator* g) { return g->UpdateScalarAndItemColorLegends(); }},
        {"settings", XJPartItemColors::kSourceNone,
         [](XJFrameGenerator* g) { return g->UpdateScalarAndVectorSettings(); }},
    };
    for (const Step& step : steps)
    {
        long total = 0;
        // Pass 0 counts the allocations of the step, and each later pass n concerns the n-th of
        // them. The first condition lets pass 0 start while the total is still 0.
        for (long n = 0; n == 0 || n <= total; ++n)
        {
            // A new model for every pass, so nothing left by one refused allocation affects the
            // next.
            Model m;
            m.StandardSettings({1});
            m.gen()->SetItemColorSource(step.itemColors);
            ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
            // A fresh frame set's worth of legends and settings to make.
            m.fs->GetColorLegendHandler()->DeleteAllLegends();
            XJResultID fringe(1, -1);
            // Removing settings hands them back to the caller.
            std::unique_ptr<XJScalarSettings> old(m.fs->GetScalarSettings(fringe));
            // Takes the settings out of the frame set, so the step has to make new ones. The
            // pointer above owns them from here on and deletes them at the end of the pass.
            m.fs->RemoveScalarSettings(fringe);
            // Clears the record, so the code checked below can come from this step alone.
            m.gen()->ClearError();
            bool ok = false;
            {
                // The probe lives in this block, so the checks afterwards, which may allocate for
                // their messages, are not under it.
                corvex_test::AllocationProbe probe(n);
                ok = step.run(m.gen());
                // Has to be read before the probe goes out of scope.
                if (n == 0)
                    total = probe.Count();
            }
            if (n == 0)
            {
                ASSERT_TRUE(ok) << step.name;
                ASSERT_GT(total, 0) << step.name;
                continue;
            }
            // A step may get by without the refused allocation, and then there is nothing to
            // check. If it fails, the code must be 1002.
            if (!ok)
            {
                EXPECT_EQ(m.gen()->GetErrorCode(), 1002) << step.name << " allocation " << n;
            }
        }
    }
}

// A level of detail the part cannot have fails the part with the
// allocation error; a part that passes holds every level its data has.
TEST(Generate, ALevelOfDetailThatCannotBeMadeFailsThePart)
{
    long total = 0;
    // The same scheme as above: pass 0 counts the allocations, and the later passes take them one
    // at a time.
    for (long n = 0; n == 0 || n <= total; ++n)
    {
        Model m;
        m.StandardSettings({1});
        ASSERT_TRUE(m.gen()->GenerateDisplayModel(nullptr, -1, false, false));
        XJFrame* frame = m.fs->GetFrame(0);
        XJPart* part = m.Part(0);
        ASSERT_NE(part, nullptr);
        XJDataFEMPart* fem = part->GetDataFEMPart();
        ASSERT_NE(fem, nullptr);
        // Two levels, for distances 10 and 20, added to the data after the part was built. They
        // use the nodes the data part already has.
        for (int k = 0; k < 2; ++k)
        {
            XJDataFEMPartLOD* lod = new XJDataFEMPartLOD;
            lod->SetNodes(fem->GetNodes());
            lod->SetDistance(10.0f * float(k + 1));
            ASSERT_GE(fem->AddLOD(lod), 0);
        }
        // Without its levels the part has to make them again in the call below, and those are the
        // allocations under test.
        part->RemoveLODs();
        m.gen()->ClearError();
        bool geometry = false, rebuilt = false, results = false;
        bool ok = false;
        {
            corvex_test::AllocationProbe probe(n);
            ok = m.gen()->UpdatePart(frame, frame->GetDataState(), 0, 0, false, 1.0f, true, false,
                                     geometry, rebuilt, results);
            if (n == 0)
                total = probe.Count();
        }
        // Made after the probe has ended, because building the text allocates too.
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        if (n == 0)
        {
            ASSERT_TRUE(ok);
        }
        if (ok)
        {
            // Both levels have to be there whenever the call reports success; a part that quietly
            // came out with fewer would fail here.
            EXPECT_EQ(part->GetNumLODs(), 2);
        }
        else
        {
            EXPECT_EQ(m.gen()->GetErrorCode(), 1002);
        }
    }
    // A total of 0 would have ended the loop after the counting pass, with no refused allocation
    // tried.
    EXPECT_GT(total, 0);
}

} // namespace test_generate
