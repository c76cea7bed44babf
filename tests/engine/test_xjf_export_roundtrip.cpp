// Small models that an earlier exporter wrote wrongly: each, written as
// text, binary and compressed binary, opens again as the model it was
// written from; and the files that exporter wrote still open as they did.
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
#include "XJOElementTypes.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFSetBlocks.h"
#include "XJOXJFStepBlocks.h"

#include "XJFRoundTrip.h"
#include "XJFTestFiles.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_export_roundtrip
{

using namespace XJFTestFiles;

// Four nodes and one quad in node block 1; the cases add to it.
const char* const kPlate = R"(*XJF-1.00

*NODES 1
0 0 0
1 0 0
1 1 0
0 1 0

*ELEMENTS 1
%NODES #1
%NAME "Plate"
%PART_ID 1
%QUADS
1 2 3 4
)";

// A second part whose element block has no elements (it ends the file, the
// one place a text file can hold such a block), beside vector and
// displacement results on the first.
const char* const kEmptyPart = R"(
*NODES 2
5 5 5

*CORVEXGEOMETRY 1
%NAME "Empty part"
%STEP 1
%ELEMENTS
1 2

*CORVEXVECTOR 1
%NAME "Velocity"
%STEP 1
11
%STEP 2
12

*RESULTS 11
%DIMENSION 3
%PER_NODE #1
1 0 0
0 1 0
0 0 1
1 1 1

*RESULTS 12
%DIMENSION 3
%PER_NODE #1
2 0 0
0 2 0
0 0 2
2 2 2

*CORVEXDISPLACEMENT 1
%NAME "Shift"
%RELATIVE
%STEP 1
21
%STEP 2
22

*RESULTS 21
%DIMENSION 3
%PER_NODE #1
0.5 0 0
0.5 0 0
0.5 0 0
0.5 0 0

*RESULTS 22
%DIMENSION 3
%PER_NODE #1
0 0.25 0
0 0.25 0
0 0.25 0
0 0.25 0

*ELEMENTS 2
%NODES #2
%NAME "Nothing"
%PART_ID 2
)";

// A vector and a displacement whose only values lie on the part without
// elements, which reads back without nodes: the results hold no values.
const char* const kResultsOnEmptyPart = R"(
*NODES 2
5 5 5

*CORVEXGEOMETRY 1
%STEP 1
%ELEMENTS
1 2

*CORVEXVECTOR 1
%NAME "Only on the empty part"
%STEP 1
11

*RESULTS 11
%DIMENSION 3
%PER_NODE #2
1 0 0

*CORVEXDISPLACEMENT 1
%NAME "Shift"
%RELATIVE
%STEP 1
21

*RESULTS 21
%DIMENSION 3
%PER_NODE #2
0.5 0 0

*ELEMENTS 2
%NODES #2
%PART_ID 2
)";

// Three states; the second has the pressure result without a value.
const char* const kStateWithoutValues = R"(
*CORVEXGEOMETRY 1
%STEP 1
%ELEMENTS
1

*CORVEXSCALAR 1
%NAME "Pressure"
%STEP 1
101
%STEP 2
%STEP 3
103

*RESULTS 101
%DIMENSION 1
%PER_NODE #1
1
2
3
4

*RESULTS 103
%DIMENSION 1
%PER_NODE #1
5
6
7
8
)";

// One state and a set over the quad; the names get a control byte in
// memory, as a binary file can give them.
const char* const kNamed = R"(
*CORVEXGEOMETRY 1
%STEP 1
%STEPNAME "Load"
%ELEMENTS
1

*SET 1
%NAME "Edge"
%SET_ID 4
%TOTAL_NUM_ITEMS 1
%ELEMENT_SET
%MAP_ITEM_INDICES
%BLOCK #1
1
)";

// Part 7's element block names node block 7, which has no nodes: the part
// reads back empty, and the set names its first element all the same. Only
// a binary file holds a node block without nodes.
void WriteSetOnEmptiedPart(const std::string& path)
{
    XJFParser parser(nullptr, XJString());
    parser.SetOutputFileName(path.c_str());
    ASSERT_TRUE(parser.CreateOutputFile(true, false));
    XJFNodeBlock nodes(&parser, 1);
    ASSERT_TRUE(nodes.Allocate(4, false));
    nodes.AddNode(XJVector(0, 0, 0), -1);
    nodes.AddNode(XJVector(1, 0, 0), -1);
    nodes.AddNode(XJVector(1, 1, 0), -1);
    nodes.AddNode(XJVector(0, 1, 0), -1);
    ASSERT_TRUE(nodes.WriteBlock());
    XJFNodeBlock none(&parser, 7);
    ASSERT_TRUE(none.WriteBlock());
    const int quad[] = {0, 1, 2, 3};
    for (int id : {1, 7})
    {
        XJFElementBlock elements(&parser, id);
        elements.SetName(id == 1 ? "Plate" : "Gone");
        elements.SetNodeBlockID(id);
        elements.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
        elements.SetPartID(id);
        ASSERT_TRUE(elements.AddElements(XJET_Quad, quad, 1, nullptr, -1, -1));
        ASSERT_TRUE(elements.WriteBlock());
    }
    XJFCorvexGeometryBlock geometry(&parser, 1);
    XJFGeometryStep* step = new XJFGeometryStep;
    step->m_iStepNumber = 1;
    step->m_iState = 1;
    step->m_elementBlockIDs.Add(1);
    step->m_elementBlockIDs.Add(7);
    ASSERT_TRUE(geometry.AddStep(step));
    ASSERT_TRUE(geometry.WriteBlock());
    XJFSetBlock set(&parser, 1);
    set.SetSetID(3);
    set.SetName("Across");
    ASSERT_TRUE(set.SetItemType(XJFSetBlock::kElementSet));
    set.SetMapItemIDs(false);
    ASSERT_TRUE(set.AddItem(0, 1));
    ASSERT_TRUE(set.AddItem(0, 7));
    ASSERT_TRUE(set.WriteBlock());
    ASSERT_TRUE(parser.CloseOutputFile());
}

// Two states of a relative displacement on the quad.
const char* const kDisplaced = R"(
*CORVEXGEOMETRY 1
%STEP 1
%ELEMENTS
1

*CORVEXDISPLACEMENT 1
%NAME "Sag"
%RELATIVE
%STEP 1
31
%STEP 2
32

*RESULTS 31
%DIMENSION 3
%PER_NODE #1
0 0 0.5
0 0 0.25
0 0 0.125
0 0 1

*RESULTS 32
%DIMENSION 3
%PER_NODE #1
0 0 -1
0 0 -0.5
0 0 2
0 0 4
)";

// States 1 and 2 show two parts, state 3 only the first: the geometry
// changes at the third state, not the second.
const char* const kGeometryChange = R"(
*NODES 2
0 0 1
1 0 1
1 1 1
0 1 1

*ELEMENTS 2
%NODES #2
%NAME "Lid"
%PART_ID 2
%QUADS
1 2 3 4

*CORVEXGEOMETRY 1
%STEP 1
%ELEMENTS
1 2
%STEP 3
%ELEMENTS
1

*CORVEXSCALAR 1
%NAME "Heat"
%STEP 1
201
%STEP 2
202
%STEP 3
203

*RESULTS 201
%DIMENSION 1
%PER_ELEMENT #1
1

*RESULTS 202
%DIMENSION 1
%PER_ELEMENT #1
2

*RESULTS 203
%DIMENSION 1
%PER_ELEMENT #1
3
)";

// Steps 1, 3 and 5000 from the geometry and the scalar: the last is no
// step of the geometry block, which gives the names, yet it is a state of
// its own, and it stays one when the export numbers the steps 1 to 3.
const char* const kSparseSteps = R"(
*CORVEXGEOMETRY 1
%STEP 1
%ELEMENTS
1
%STEP 3
%ELEMENTS
1

*CORVEXSCALAR 1
%NAME "Heat"
%STEP 1
201
%STEP 5000
202

*RESULTS 201
%DIMENSION 1
%PER_ELEMENT #1
1

*RESULTS 202
%DIMENSION 1
%PER_ELEMENT #1
2
)";

void Rename(XJDatabase& db)
{
    XJDatabaseMetaData* meta = db.GetMetaData();
    meta->m_apStateInfo[0]->m_sName = "Load\x0f"
                                      "case";
    XJDataFEMPartInfo* part =
        meta->FindPartInfo(XJPartKey(db.GetState(0)->GetFEMModel(0)->GetGeometry()->GetID(), 1));
    part->m_sName = "Web\x0fplate \"A\"";
    meta->m_apSetInfo[0]->m_sName = "Edge\x01\n";
}

void ScaleBy(XJDatabase& db, float factor)
{
    db.SetDisplacementScaleFactor(1, XJResultID(), factor);
}

struct Case
{
    const char* name;
    const char* body;
    std::function<void(XJDatabase&)> adjust;
    // Writes the source file instead of the plate and body.
    std::function<void(const std::string&)> write;
};

const Case kCases[] = {
    {"empty_part", kEmptyPart, nullptr, nullptr},
    {"results_on_empty_part", kResultsOnEmptyPart, nullptr, nullptr},
    {"state_without_values", kStateWithoutValues, nullptr, nullptr},
    {"control_byte_names", kNamed, Rename, nullptr},
    {"set_on_emptied_part", "", nullptr, WriteSetOnEmptiedPart},
    {"displacement_scale_2", kDisplaced, [](XJDatabase& db) { ScaleBy(db, 2.0f); }, nullptr},
    {"geometry_change_at_third_state", kGeometryChange, nullptr, nullptr},
    {"parent_not_in_metadata", kStateWithoutValues,
     [](XJDatabase& db) { db.GetMetaData()->m_apStateInfo[1]->m_iParentID = 99; }, nullptr},
    {"displacement_scale_tiny", kDisplaced, [](XJDatabase& db) { ScaleBy(db, 1e-31f); }, nullptr},
};

const Case& CaseNamed(const std::string& name)
{
    for (const Case& c : kCases)
        if (name == c.name)
            return c;
    ADD_FAILURE() << "no case " << name;
    return kCases[0];
}

class XjfExportRoundTrip : public ::testing::Test
{
  protected:
    // The case's model, opened from its text and loaded whole.
    XJDatabase* OpenCase(XJDataManager& manager, const Case& c)
    {
        const std::string path = scratch.Path(std::string(c.name) + "_source.xjf");
        if (c.write)
            c.write(path);
        else
            WriteFile(path, std::string(kPlate) + c.body);
        XJDatabase* db = manager.OpenDatabase(1, OneFile(path), nullptr);
        if (!db)
            return nullptr;
        XJFRoundTrip::LoadEverything(*db);
        if (c.adjust)
            c.adjust(*db);
        return db;
    }

    XJDatabase* Reopen(XJDataManager& manager, const std::string& path)
    {
        XJDatabase* db = manager.OpenDatabase(1, OneFile(path), nullptr);
        if (db)
            XJFRoundTrip::LoadEverything(*db);
        return db;
    }

    std::string Export(XJDatabase* db, const std::string& leaf, const XJFRoundTrip::Form& form)
    {
        XJFExport exporter;
        exporter.settings.fileName = scratch.Path(leaf).c_str();
        exporter.settings.binary = form.binary;
        exporter.settings.compress = form.compress;
        EXPECT_TRUE(exporter.ExportDatabase(db, nullptr)) << Description(exporter);
        return scratch.Path(leaf);
    }

    // Exported in every form and read back as it is.
    void ExpectEveryFormReadsBack(XJDatabase& db, const std::string& name)
    {
        for (int f = 0; f < XJFRoundTrip::kNumForms; ++f)
        {
            const XJFRoundTrip::Form& form = XJFRoundTrip::Forms()[f];
            SCOPED_TRACE(form.name);
            EXPECT_EQ(XJFRoundTrip::ExportAndCompare(
                          db, scratch.Path(name + "_" + form.name + ".xjf"), form),
                      "");
        }
    }

    corvex_test::TempFolder scratch{"xjfroundtrip_"};
};

TEST_F(XjfExportRoundTrip, EveryCaseReadsBackInEveryForm)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenCase(manager, c);
        ASSERT_NE(db, nullptr) << Description(manager);
        ASSERT_GT(db->GetNumStates(), 0);
        ExpectEveryFormReadsBack(*db, c.name);
    }
}

// Not among the cases above: no earlier file of it exists, as it did not
// open before.
TEST_F(XjfExportRoundTrip, SparseStepsReadBackInEveryForm)
{
    const Case c{"sparse_steps", kSparseSteps, nullptr, nullptr};
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenCase(manager, c);
    ASSERT_NE(db, nullptr) << Description(manager);
    ASSERT_EQ(db->GetNumStates(), 3);
    ExpectEveryFormReadsBack(*db, c.name);
}

// The comparison is only as good as what it notices: each fault, as the
// earlier exporter made it, is a difference it reports.
TEST_F(XjfExportRoundTrip, ComparisonReportsWhatTheEarlierFilesLost)
{
    struct Seen
    {
        const char* caseName;
        const char* form;
        const char* difference;
    };
    const Seen kSeen[] = {
        {"empty_part", "text", "the written file does not open"},
        {"state_without_values", "binary", "values gained"},
        {"results_on_empty_part", "binary", "vector result 1 lost"},
        {"control_byte_names", "text", "the written file does not open"},
        {"displacement_scale_2", "text", "displacement 1, part 0: node"},
        {"geometry_change_at_third_state", "binary", "state 2: 2 parts read back as 1"},
        {"parent_not_in_metadata", "binary", "3 states read back as 4"},
    };
    for (const Seen& seen : kSeen)
    {
        SCOPED_TRACE(seen.caseName);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenCase(manager, CaseNamed(seen.caseName));
        ASSERT_NE(db, nullptr);
        XJDataManager second(nullptr);
        const std::string old = corvex_test::DataPath(
            (std::string("xjf/before_") + seen.caseName + "_" + seen.form + ".xjf").c_str());
        XJDatabase* copy = second.OpenDatabase(1, OneFile(old), nullptr);
        std::string difference;
        if (!copy)
            difference = "the written file does not open";
        else
        {
            XJFRoundTrip::LoadEverything(*copy);
            const XJFRoundTrip::Form form{seen.form, std::string(seen.form) != "text", false};
            difference = XJFRoundTrip::Compare(*db, *copy, form);
        }
        EXPECT_TRUE(Contains(difference, seen.difference)) << difference;
    }
}

// What each fault looks like once mended, read back from the files.
TEST_F(XjfExportRoundTrip, MendedFilesShowWhatTheModelShows)
{
    for (int f = 0; f < XJFRoundTrip::kNumForms; ++f)
    {
        const XJFRoundTrip::Form& form = XJFRoundTrip::Forms()[f];
        SCOPED_TRACE(form.name);
        {
            // The empty part stays a part, with the results on the other.
            XJDataManager manager(nullptr);
            XJDatabase* db = OpenCase(manager, CaseNamed("empty_part"));
            ASSERT_NE(db, nullptr);
            XJDataManager second(nullptr);
            XJDatabase* copy = Reopen(second, Export(db, std::string("a_") + form.name, form));
            ASSERT_NE(copy, nullptr) << Description(second);
            const XJDataFEMGeometry* g = copy->GetState(1)->GetFEMModel(0)->GetGeometry();
            ASSERT_EQ(g->GetNumParts(), 2);
            EXPECT_EQ(g->GetPart(1)->GetID(), 2);
            EXPECT_EQ(g->GetPart(1)->GetNumElements(), 0);
            EXPECT_EQ(copy->GetMetaData()->m_apVectorInfo.GetNumItems(), 1);
            EXPECT_EQ(copy->GetMetaData()->m_apDisplacementInfo.GetNumItems(), 1);
            const XJDataVectorResult* v = copy->GetState(1)->GetFEMModel(0)->GetVectorResult(0);
            ASSERT_NE(v, nullptr);
            EXPECT_FLOAT_EQ((*v->GetPartResult(0)->GetVectors())[3].y, 2.0f);
        }
        {
            // The state without values reads back without values.
            XJDataManager manager(nullptr);
            XJDatabase* db = OpenCase(manager, CaseNamed("state_without_values"));
            ASSERT_NE(db, nullptr);
            XJDataManager second(nullptr);
            XJDatabase* copy = Reopen(second, Export(db, std::string("b_") + form.name, form));
            ASSERT_NE(copy, nullptr) << Description(second);
            ASSERT_EQ(copy->GetNumStates(), 3);
            const XJDataScalarResult* second_state =
                copy->GetState(1)->GetFEMModel(0)->GetScalarResult(0);
            ASSERT_NE(second_state, nullptr);
            EXPECT_EQ(second_state->GetPartResult(0), nullptr);
            const XJDataScalarResult* third = copy->GetState(2)->GetFEMModel(0)->GetScalarResult(0);
            ASSERT_NE(third, nullptr);
            ASSERT_NE(third->GetPartResult(0), nullptr);
            EXPECT_FLOAT_EQ(third->GetPartResult(0)->GetValue(3), 8.0f);
        }
        {
            // Displacements shown at scale 2 are shown at scale 2 again.
            XJDataManager manager(nullptr);
            XJDatabase* db = OpenCase(manager, CaseNamed("displacement_scale_2"));
            ASSERT_NE(db, nullptr);
            XJDataManager second(nullptr);
            XJDatabase* copy = Reopen(second, Export(db, std::string("d_") + form.name, form));
            ASSERT_NE(copy, nullptr) << Description(second);
            const XJDataDisplacements* d = copy->GetState(1)->GetFEMModel(0)->GetDisplacements(0);
            ASSERT_NE(d, nullptr);
            const XJVector* moved = d->GetPartDisplacements(0)->GetNodes()->GetCoordinates();
            EXPECT_NEAR(moved[3].z, 8.0f, 1e-5f);
            EXPECT_NEAR(moved[2].z, 4.0f, 1e-5f);
        }
    }
}

// Results without values keep their place in every form.
TEST_F(XjfExportRoundTrip, ResultsWithoutValuesKeepTheirInformation)
{
    for (int f = 0; f < XJFRoundTrip::kNumForms; ++f)
    {
        const XJFRoundTrip::Form& form = XJFRoundTrip::Forms()[f];
        SCOPED_TRACE(form.name);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenCase(manager, CaseNamed("results_on_empty_part"));
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->GetMetaData()->m_apVectorInfo.GetNumItems(), 1);
        XJDataManager second(nullptr);
        XJDatabase* copy = Reopen(second, Export(db, std::string("e_") + form.name, form));
        ASSERT_NE(copy, nullptr) << Description(second);
        ASSERT_EQ(copy->GetMetaData()->m_apVectorInfo.GetNumItems(), 1);
        EXPECT_STREQ(~copy->GetMetaData()->m_apVectorInfo[0]->m_sName, "Only on the empty part");
        ASSERT_EQ(copy->GetMetaData()->m_apDisplacementInfo.GetNumItems(), 1);
        EXPECT_STREQ(~copy->GetMetaData()->m_apDisplacementInfo[0]->m_sName, "Shift");
    }
}

// A text file keeps to text whatever bytes the names hold.
TEST_F(XjfExportRoundTrip, NamesWithControlBytesKeepATextFileText)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenCase(manager, CaseNamed("control_byte_names"));
    ASSERT_NE(db, nullptr);
    const std::string path = Export(db, "names.xjf", XJFRoundTrip::Forms()[0]);
    const std::string bytes = ReadFile(path);
    for (unsigned char c : bytes)
        EXPECT_TRUE(c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 254)) << int(c);
    EXPECT_TRUE(Contains(bytes, "%NAME \"Web?plate 'A'\""));
    XJDataManager second(nullptr);
    XJDatabase* copy = Reopen(second, path);
    ASSERT_NE(copy, nullptr) << Description(second);
    EXPECT_STREQ(~copy->GetMetaData()->m_apStateInfo[0]->m_sName, "Load?case");
    ASSERT_EQ(copy->GetSetManager()->GetNumSets(), 1);
    EXPECT_STREQ(~copy->GetSetManager()->GetSet(0)->GetName(), "Edge??");
}

// A set item on an element its part does not have is refused with 1007
// when the set loads, whatever the element block held.
TEST_F(XjfExportRoundTrip, SetItemBeyondThePartIsRefused)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenCase(manager, CaseNamed("set_on_emptied_part"));
    ASSERT_NE(db, nullptr);
    const XJDataFEMGeometry* g = db->GetState(0)->GetFEMModel(0)->GetGeometry();
    ASSERT_EQ(g->GetNumParts(), 2);
    EXPECT_EQ(g->GetPart(1)->GetNumElements(), 0);
    EXPECT_EQ(db->GetSetManager()->GetNumSets(), 0);
    XJIntArray one;
    one.Add(3);
    EXPECT_FALSE(db->AddSets(one));
    EXPECT_EQ(db->GetErrorCode(), 1007);
}

// ---------------------------------------------------------------------------
// Files the earlier exporter wrote, each with what it opened as then.

// What a reader sees of a file: whether it opens, and the parts, values,
// displacements and sets of every state.
std::string Summary(const std::string& path)
{
    std::ostringstream out;
    XJDataManager manager(nullptr);
    XJDatabase* db = manager.OpenDatabase(1, OneFile(path), nullptr);
    if (!db)
    {
        out << "does not open: " << manager.GetErrorCode() << "\n";
        return out.str();
    }
    XJFRoundTrip::LoadEverything(*db);
    for (int s = 0; s < db->GetNumStates(); ++s)
    {
        const XJDataState* state = db->GetState(s);
        out << "state " << state->GetID() << "\n";
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* model = state->GetFEMModel(m);
            const XJDataFEMGeometry* g = model->GetGeometry();
            for (int p = 0; g && p < g->GetNumParts(); ++p)
                if (const XJDataFEMPart* part = g->GetPart(p))
                    out << " part " << part->GetID() << " nodes " << part->GetNumNodes()
                        << " elements " << part->GetNumElements() << "\n";
            for (int r = 0; r < model->GetNumScalarResults(); ++r)
                for (int p = 0; p < model->GetScalarResult(r)->GetNumParts(); ++p)
                    if (const XJDataPartScalarResult* v =
                            model->GetScalarResult(r)->GetPartResult(p))
                        for (int i = 0; v->GetValues() && i < v->GetValues()->GetNumItems(); ++i)
                            out << " scalar " << p << " " << (*v->GetValues())[i] << "\n";
            for (int r = 0; r < model->GetNumVectorResults(); ++r)
                for (int p = 0; p < model->GetVectorResult(r)->GetNumParts(); ++p)
                    if (const XJDataPartVectorResult* v =
                            model->GetVectorResult(r)->GetPartResult(p))
                        for (int i = 0; i < v->GetNumVectors(); ++i)
                            out << " vector " << p << " " << (*v->GetVectors())[i].x << " "
                                << (*v->GetVectors())[i].y << " " << (*v->GetVectors())[i].z
                                << "\n";
            for (int d = 0; d < model->GetNumDisplacements(); ++d)
                for (int p = 0; p < model->GetDisplacements(d)->GetNumParts(); ++p)
                {
                    const XJDataPartDisplacements* pd =
                        model->GetDisplacements(d)->GetPartDisplacements(p);
                    const XJNodes* n = pd ? pd->GetNodes() : nullptr;
                    for (int i = 0; n && i < n->GetNumNodes(); ++i)
                        out << " moved " << p << " " << n->GetCoordinates()[i].x << " "
                            << n->GetCoordinates()[i].y << " " << n->GetCoordinates()[i].z << "\n";
                }
        }
    }
    const XJDataSetManager* sets = db->GetSetManager();
    for (int i = 0; i < sets->GetNumSets(); ++i)
    {
        out << "set " << sets->GetSet(i)->GetID() << " \"" << ~sets->GetSet(i)->GetName() << "\"";
        for (int k = 0; k < sets->GetSet(i)->GetNumItems(); ++k)
            out << " " << sets->GetSet(i)->GetItem(k)->partID << ":"
                << sets->GetSet(i)->GetItem(k)->itemIndex;
        out << "\n";
    }
    return out.str();
}

TEST_F(XjfExportRoundTrip, FilesWrittenBeforeOpenAsTheyDid)
{
    for (const Case& c : kCases)
        for (int f = 0; f < XJFRoundTrip::kNumForms; ++f)
        {
            const std::string stem =
                std::string("xjf/before_") + c.name + "_" + XJFRoundTrip::Forms()[f].name;
            SCOPED_TRACE(stem);
            const std::string expected = ReadFile(corvex_test::DataPath((stem + ".txt").c_str()));
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(Summary(corvex_test::DataPath((stem + ".xjf").c_str())), expected);
        }
}

} // namespace test_xjf_export_roundtrip
