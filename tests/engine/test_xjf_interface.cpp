// The XJF data interface end to end: small files written with the block
// writers, opened through the data manager, a state loaded and read back.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODataValues.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOVectorArrays.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJORef.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_interface
{

namespace
{
using XJFTestFiles::OneFile;

// The names carry no test or process ID, so two models that exist at the same time need different
// names. Within a loop a name can be reused, because the fixture of one pass removes its file
// before the next pass writes again.
std::string XjfIfTempPath(const char* name)
{
    return ::testing::TempDir() + "xjfif_" + name;
}

// The defaults describe the model from which the expected numbers in the tests are worked out. A
// test changes the fields it is about and relies on the rest, so a new default here shifts
// expectations in many places.
struct ModelOptions
{
    // The tests pair these two flags as a form number: 0 is text, 1 is binary, 2 is binary and
    // compressed.
    bool binary = false;
    bool compressed = false;
    // Must stay above 500, since the face set refers to node 500. The displacement vectors cover
    // the first half, 0 to 499 by default, which makes node 500 the first one without a vector.
    int numNodes = 1000;
    // Node index of the last quad corner; numNodes makes it dangle.
    int lastQuadNode = 5;
    // Step s also creates result block 100 + s, so the steps must keep clear of block numbers 205
    // to 207, 209 and 210. Result 8 points at blocks 102 and 104; when step 2 or 4 is left out
    // here, that block does not exist and result 8 must not be loaded at that step.
    std::vector<int> scalarSteps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    bool withGeometry = true;
    // 0 none, 1 an absolute *CORVEXDISPLACEMENT (ID 9), 2 a per-node vector
    // result (block 9, result ID 12) instead.
    int displacement = 0;
    // Becomes the start of the step names of result 4, as in "Load 3". The name of the first state
    // also decides the analysis type, so a prefix containing "time" changes more than the names.
    const char* stepNamePrefix = "Load";
};

// Returns a heap object. A block takes a step over when AddStep succeeds, as the result steps
// below show by deleting a step only after a refusal.
XJFGeometryStep* MakeGeoStep(int number, std::vector<int> ifs, std::vector<int> elements)
{
    XJFGeometryStep* step = new XJFGeometryStep;
    // Step number and state get the same value, so a test can use one number for both.
    step->m_iStepNumber = number;
    step->m_iState = number;
    // These are block IDs, not part IDs: face set block 1 carries part 10 and element block 2
    // carries part 20.
    for (int id : ifs)
        step->m_ifsBlockIDs.Add(id);
    for (int id : elements)
        step->m_elementBlockIDs.Add(id);
    return step;
}

// Node block 1 (node j at x = j), face set 1 over nodes 7, 3, 500 (part
// 10), element block 2 with two quads (part 20, IDs 100 and 101), geometry
// steps 1 (both parts) and 5 (elements only), scalar result 4 over the
// given steps.
bool WriteModel(const std::string& path, const ModelOptions& o)
{
    // The blocks below keep working through this writer by pointer, so it has to outlive them, and
    // the output file must be created before the first WriteBlock. The inner scopes end the
    // blocks' lives before the file is closed.
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    if (!writer.CreateOutputFile(o.binary, o.compressed))
        return false;
    // Collects the outcome of the whole write. Because of the short circuit in "ok && ...", the
    // first failure stops later blocks from being written while control still runs on to the close
    // at the end.
    bool ok = true;
    {
        // The null third argument of SetNodes leaves the nodes without IDs. Queries then address
        // node j as item j + 1: item 6 reads node 5.
        XJFNodeBlock nodes(&writer, 1);
        // Zero filled, so that only x has to be set, at every third entry. Node j lies at (j, 0,
        // 0), which lets a test tell from a coordinate which source node it came from.
        std::vector<float> xyz(static_cast<size_t>(o.numNodes) * 3, 0.0f);
        for (int j = 0; j < o.numNodes; ++j)
            xyz[static_cast<size_t>(j) * 3] = static_cast<float>(j);
        ok = ok && nodes.SetNodes(xyz.data(), o.numNodes, nullptr) && nodes.WriteBlock();
    }
    {
        XJFIndexedFaceSetBlock ifs(&writer, 1);
        ifs.SetNodeBlockID(1);
        ifs.SetPartID(10);
        // The references below are positions in node block 1 and count from 0.
        // WriteSharedNodesModel covers the other way, references by node ID.
        ifs.SetNodeMapping(XJFIndexedFaceSetBlock::kMapNodeIndices);
        // The references are not in ascending order, which makes renumbering visible. The part
        // keeps nodes 3, 7, 500 in block order, so these references turn into 1, 0, 2.
        const int refs[3] = {7, 3, 500};
        // One polygon, whose references start at entry 0 and run to the end of the list.
        const int starts[1] = {0};
        ok = ok && ifs.SetPolygons(refs, 3, starts, 1) && ifs.WriteBlock();
    }
    {
        XJFElementBlock elements(&writer, 2);
        elements.SetNodeBlockID(1);
        elements.SetPartID(20);
        elements.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
        // Eight corners but six distinct nodes, as nodes 2 and 3 belong to both quads. The writer
        // accepts a last corner outside the node block; the error comes up when the geometry is
        // read.
        const int quads[8] = {0, 1, 2, 3, 2, 3, 4, o.lastQuadNode};
        // Element IDs differ from the element positions 0 and 1, so a lookup that mixes up the two
        // gives a wrong value or none.
        const int ids[2] = {100, 101};
        ok = ok && elements.AddElements(XJET_Quad, quads, 2, ids, -1, -1) && elements.WriteBlock();
    }
    // Without this block the scalar blocks below are still written, but the opened file reports
    // neither states nor scalars.
    if (o.withGeometry)
    {
        XJFCorvexGeometryBlock geo(&writer, 1);
        // A geometry step holds until the next one. State 3 therefore uses step 1 with both parts,
        // and state 6 uses step 5, where the face set part is gone and the element part moves up
        // to index 0.
        ok = ok && geo.AddStep(MakeGeoStep(1, {1}, {2})) && geo.AddStep(MakeGeoStep(5, {}, {2})) &&
             geo.WriteBlock();
    }
    {
        XJFCorvexScalarBlock scalar(&writer, 3);
        // Here the result ID differs from the block number, 4 against 3. The scalar blocks further
        // down set no result ID and are found under their block number.
        scalar.SetResultID(4);
        scalar.SetName("Pressure");
        for (int s : o.scalarSteps)
        {
            XJFResultStep* step = new XJFResultStep;
            step->m_iStepNumber = s;
            step->m_iState = s;
            step->m_sName = XJString::Format("%s %d", o.stepNamePrefix, s);
            // Comes back as the reference value of the state: step 3 has 1.5.
            step->m_fTime = 0.5f * static_cast<float>(s);
            // Refers ahead to a result block that is written further down; the reference is by
            // number, so the block need not exist yet.
            step->m_resultBlockIDs.Add(100 + s);
            // On success the block owns the step. On refusal it stays with this function, which
            // has to delete it.
            if (!scalar.AddStep(step))
            {
                delete step;
                ok = false;
            }
        }
        ok = ok && scalar.WriteBlock();
    }
    // Result 4, step s: node j of node block 1 has s * 1000 + j.
    for (int s : o.scalarSteps)
    {
        // The values name their origin: 3007 can only be step 3, node 7, as long as there are at
        // most 1000 nodes. The values used here are whole numbers below 2^24, so float holds them
        // exactly.
        XJFResultBlock results(&writer, 100 + s);
        results.SetDimension(1);
        results.SetMapping(XJF_MAP_PER_NODE);
        // Maps to the node block, not to a part. Both parts draw on node block 1 and so read the
        // same values, each through the source indices of its own nodes.
        results.SetMapToBlockID(1);
        std::vector<float> values(static_cast<size_t>(o.numNodes));
        for (int j = 0; j < o.numNodes; ++j)
            values[static_cast<size_t>(j)] = static_cast<float>(s * 1000 + j);
        ok = ok && results.SetResults(values.data(), o.numNodes, nullptr) && results.WriteBlock();
    }
    // Results 5 to 7, one step each: per element by element ID, vector
    // lengths, per face with IDs.
    for (int r = 5; r <= 7; ++r)
    {
        XJFCorvexScalarBlock scalar(&writer, r);
        XJFResultStep* step = new XJFResultStep;
        // The single step at 1 stays in effect for later states, which is why the tests can read
        // these results at state 3.
        step->m_iStepNumber = 1;
        step->m_iState = 1;
        // Points to blocks 205, 206 and 207, written near the end of this function. The mapping
        // and dimension of a result come from those blocks, not from the scalar block.
        step->m_resultBlockIDs.Add(200 + r);
        if (!scalar.AddStep(step))
        {
            delete step;
            ok = false;
        }
        ok = ok && scalar.WriteBlock();
    }
    // Result 10: per element node, connectivity position k has 10 * k.
    {
        XJFCorvexScalarBlock perNode(&writer, 10);
        XJFResultStep* step = new XJFResultStep;
        step->m_iStepNumber = 1;
        step->m_iState = 1;
        step->m_resultBlockIDs.Add(210);
        ok = ok && perNode.AddStep(step) && perNode.WriteBlock();
        XJFResultBlock results(&writer, 210);
        results.SetDimension(1);
        results.SetMapping(XJF_MAP_PER_ELEMENT_NODE);
        results.SetMapToBlockID(2);
        // Two quads with four corners each need eight values. A shared node can differ between its
        // elements: node 2 has 20 as third corner of element 100 and 40 as first corner of element
        // 101.
        const float values[8] = {0, 10, 20, 30, 40, 50, 60, 70};
        ok = ok && results.SetResults(values, 8, nullptr) && results.WriteBlock();
    }
    // Result 8 reuses the blocks of result 4 at steps 2 and 4 only.
    {
        XJFCorvexScalarBlock sparse(&writer, 8);
        for (int s : {2, 4})
        {
            XJFResultStep* step = new XJFResultStep;
            step->m_iStepNumber = s;
            step->m_iState = s;
            // Step 2 reads block 102 and step 4 reads block 104, so node 0 has 2000 or 4000
            // depending on the step in effect. These steps carry no name or time; a state known
            // only from here gets default ones.
            step->m_resultBlockIDs.Add(100 + s);
            if (!sparse.AddStep(step))
            {
                delete step;
                ok = false;
            }
        }
        ok = ok && sparse.WriteBlock();
    }
    if (o.displacement != 0)
    {
        // Made once and handed to whichever of the two blocks is written, so exactly one block
        // receives it.
        XJFResultStep* step = new XJFResultStep;
        step->m_iStepNumber = 1;
        step->m_iState = 1;
        step->m_resultBlockIDs.Add(209);
        if (o.displacement == 1)
        {
            XJFCorvexDisplacementBlock disp(&writer, 9);
            // Not relative means that a vector is the new position of its node and not an offset
            // from the old one.
            disp.SetRelative(false);
            ok = ok && disp.AddStep(step) && disp.WriteBlock();
        }
        else
        {
            XJFCorvexVectorBlock vec(&writer, 9);
            // The result ID applies to the block as a vector result. As a displacement it is
            // reported under its block number, 9, so both kinds are requested with the same ID.
            vec.SetResultID(12);
            ok = ok && vec.AddStep(step) && vec.WriteBlock();
        }
        // Vectors for the first half of the nodes only.
        XJFResultBlock moves(&writer, 209);
        moves.SetDimension(3);
        moves.SetMapping(XJF_MAP_PER_NODE);
        moves.SetMapToBlockID(1);
        XJVectorArray vectors;
        // With 1000 nodes this gives vectors to nodes 0 to 499. Reading must cope with a result
        // block that is shorter than its node block.
        for (int j = 0; j < o.numNodes / 2; ++j)
            vectors.SetGrow(j, XJVector(0, static_cast<float>(j), 1));
        ok = ok && moves.SetResults(vectors, nullptr) && moves.WriteBlock();
    }
    {
        XJFResultBlock byID(&writer, 205);
        byID.SetDimension(1);
        byID.SetMapping(XJF_MAP_PER_ELEMENT);
        byID.SetMapToBlockID(2);
        const float values[2] = {1.5f, 2.5f};
        // The IDs run against the order of the elements. Element 100 comes first in its block but
        // takes the second value, 2.5, and element 101 takes 1.5; reading by position would swap
        // them.
        const int ids[2] = {101, 100};
        ok = ok && byID.SetResults(values, 2, ids) && byID.WriteBlock();
    }
    {
        XJFResultBlock lengths(&writer, 206);
        lengths.SetDimension(3);
        lengths.SetMapping(XJF_MAP_PER_ELEMENT);
        lengths.SetMapToBlockID(2);
        XJVectorArray vectors;
        // A scalar result over a block of dimension 3 yields vector lengths. These two come out
        // whole: (3, 4, 0) has length 5 and (0, 6, 8) has length 10.
        vectors.SetGrow(0, XJVector(3, 4, 0));
        vectors.SetGrow(1, XJVector(0, 6, 8));
        ok = ok && lengths.SetResults(vectors, nullptr) && lengths.WriteBlock();
    }
    {
        XJFResultBlock perFace(&writer, 207);
        perFace.SetDimension(1);
        perFace.SetMapping(XJF_MAP_PER_FACE);
        perFace.SetMapToBlockID(1);
        const float values[1] = {9.0f};
        // Giving IDs at all is what matters here: a per-face block with IDs is refused when the
        // scalar is read. Writing it and opening the file still succeed.
        const int ids[1] = {1};
        ok = ok && perFace.SetResults(values, 1, ids) && perFace.WriteBlock();
    }
    // The close stands first so that it runs even after a failed write. With the operands swapped,
    // a failure would skip it.
    return writer.CloseOutputFile() && ok;
}

// Writes a model, opens it through the data manager and removes the file at the end of the scope.
// Tests must check db before use, since it stays null when the write or the open fails.
struct OpenedModel
{
    explicit OpenedModel(const ModelOptions& o, const char* name = "m.xjf")
        : path(XjfIfTempPath(name)), manager(nullptr)
    {
        written = WriteModel(path, o);
        if (written)
            db = manager.OpenDatabase(0, OneFile(path), nullptr);
    }
    // The body runs before the members are destroyed, so the file name is removed while the
    // manager still exists. POSIX systems permit this for an open file.
    ~OpenedModel() { std::remove(path.c_str()); }

    std::string path;
    XJDataManager manager;
    bool written = false;
    // Obtained from the manager and not deleted here; use it only while this object lives.
    XJDatabase* db = nullptr;
};

// Gives an empty string when there is no error, so it can be streamed into any assertion. It
// leaves the error in place: a test can take the text first and the code afterwards.
std::string ErrorText(XJErrorBase& object)
{
    XJError error;
    if (!object.GetError(error))
        return std::string();
    // Building a std::string from a null pointer is undefined, hence the check on the text
    // pointer.
    return std::string(~error.GetText() ? ~error.GetText() : "");
}

} // namespace

// Result 4 has ten steps, more than any other step block, and supplies the names and times. The
// three file forms must produce the same tables and differ only in the description text.
TEST(XjfIfOpen, StateTableFromTheStepBlockWithMostSteps)
{
    for (int form = 0; form < 3; ++form)
    {
        SCOPED_TRACE(form);
        ModelOptions o;
        o.binary = form > 0;
        o.compressed = form == 2;
        OpenedModel m(o);
        ASSERT_TRUE(m.written);
        ASSERT_NE(m.db, nullptr);
        const XJDatabaseMetaData* meta = m.db->GetMetaData();
        // Fatal on a wrong count, because the loop below indexes the array without further checks.
        ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 10);
        for (int i = 0; i < 10; ++i)
        {
            const XJDataStateInfo* info = meta->m_apStateInfo[i];
            EXPECT_EQ(info->m_iID, i + 1);
            EXPECT_EQ(std::string(~info->m_sName), "Load " + std::to_string(i + 1));
            // The time of the step: state 3 at index 2 has 1.5.
            EXPECT_FLOAT_EQ(info->m_fReferenceValue, 0.5f * static_cast<float>(i + 1));
            ASSERT_EQ(info->m_aiGeometryIDs.GetNumItems(), 1);
            // Geometry step 1 holds for states 1-4, step 5 from state 5 on; the
            // steps carry no geometry IDs, so they are numbered 1 and 2.
            EXPECT_EQ(info->m_aiGeometryIDs[0], i < 4 ? 1 : 2);
        }
        ASSERT_EQ(meta->m_apFEMGeometryInfo.GetNumItems(), 2);
        EXPECT_TRUE(meta->m_apFEMGeometryInfo[0]->HasID(1));
        EXPECT_TRUE(meta->m_apFEMGeometryInfo[1]->HasID(2));
        // Face set parts come before element parts, so index 0 is part 10 and index 1 is part 20.
        // Later tests depend on this order when they ask for part results by index.
        ASSERT_EQ(meta->m_apFEMGeometryInfo[0]->m_apPartInfo.GetNumItems(), 2);
        EXPECT_EQ(meta->m_apFEMGeometryInfo[0]->m_apPartInfo[0]->m_iID, 10);
        EXPECT_EQ(meta->m_apFEMGeometryInfo[0]->m_apPartInfo[1]->m_iID, 20);
        // Results 4, 5, 6, 7, 8 and 10. The scalar blocks set no mapping themselves; it is worked
        // out from their result blocks, 1 for per node and 2 for per element.
        ASSERT_EQ(meta->m_apScalarInfo.GetNumItems(), 6);
        EXPECT_EQ(meta->m_apScalarInfo[0]->m_iID, 4);
        EXPECT_EQ(meta->m_apScalarInfo[0]->m_mappingType, 1);
        EXPECT_EQ(meta->m_apScalarInfo[1]->m_mappingType, 2);
        // Per-face blocks alone leave the mapping unset.
        EXPECT_EQ(meta->m_apScalarInfo[3]->m_iID, 7);
        EXPECT_EQ(meta->m_apScalarInfo[3]->m_mappingType, 99);
        EXPECT_EQ(std::string(~meta->m_sAnalysisDescription),
                  form == 0 ? "XJF ASCII file"
                            : (form == 1 ? "XJF Binary file" : "XJF Binary file [Compressed]"));
        // The first state is named "Load 1". Without "time" in that name the analysis counts as
        // other and the heading is "Step".
        EXPECT_EQ(meta->m_analysisType, XJAT_Other);
        EXPECT_EQ(std::string(~meta->m_sOccurrenceHeading), "Step");
    }
}

TEST(XjfIfOpen, MissingStepGetsADefaultRecord)
{
    ModelOptions o;
    // The listed steps are 1, 2 and 4 from the scalar, 1 and 5 from the geometry, and 2 and 4 from
    // result 8. Together that makes states 1, 2, 4 and 5.
    o.scalarSteps = {1, 2, 4};
    OpenedModel m(o);
    ASSERT_NE(m.db, nullptr);
    const XJDatabaseMetaData* meta = m.db->GetMetaData();
    // The geometry block reaches step 5 but has fewer steps than the
    // scalar; no block lists step 3, so it makes no state.
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 4);
    EXPECT_EQ(std::string(~meta->m_apStateInfo[2]->m_sName), "Load 4");
    // Known by its step number.
    EXPECT_EQ(meta->m_apStateInfo[3]->m_iID, 5);
    // Step 5 is known from the geometry block alone, which gives no name or time. The state then
    // gets -1 as its value and a name built from the step number.
    EXPECT_FLOAT_EQ(meta->m_apStateInfo[3]->m_fReferenceValue, -1.0f);
    EXPECT_EQ(std::string(~meta->m_apStateInfo[3]->m_sName), "Step : 5");
}

// Step numbers as solvers write them (1, 2, 100, 3000): one state per
// number a block lists, in every form of the file, and the results of the
// far steps read back.
TEST(XjfIfOpen, SparseStepNumbersOpenInEveryForm)
{
    for (int form = 0; form < 3; ++form)
    {
        SCOPED_TRACE(form);
        ModelOptions o;
        o.binary = form > 0;
        o.compressed = form == 2;
        o.scalarSteps = {1, 2, 100, 3000};
        OpenedModel m(o);
        ASSERT_TRUE(m.written);
        ASSERT_NE(m.db, nullptr);
        const XJDatabaseMetaData* meta = m.db->GetMetaData();
        // Geometry steps 1 and 5, result 8 at steps 2 and 4.
        const struct
        {
            int id;
            const char* name;
            int geometry;
        } expected[] = {{1, "Load 1", 1},   {2, "Load 2", 1},     {4, "Step : 4", 1},
                        {5, "Step : 5", 2}, {100, "Load 100", 2}, {3000, "Load 3000", 2}};
        // The union of {1, 2, 100, 3000}, {1, 5} and {2, 4} in ascending order. A state table
        // sized by the highest step number would have 3000 entries instead.
        ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 6);
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            const XJDataStateInfo* info = meta->m_apStateInfo[i];
            EXPECT_EQ(info->m_iID, expected[i].id);
            EXPECT_EQ(std::string(~info->m_sName), expected[i].name);
            ASSERT_EQ(info->m_aiGeometryIDs.GetNumItems(), 1);
            EXPECT_EQ(info->m_aiGeometryIDs[0], expected[i].geometry);
        }
        XJDataStateLoadSpec request;
        XJResultIDArray scalars;
        scalars.Add(XJResultID(4, -1));
        // The request holds a pointer to the local array, so the array has to stay alive until the
        // last AddState call.
        request.m_pScalarResultIDs = &scalars;
        for (int s : {100, 3000})
        {
            SCOPED_TRACE(s);
            // The first argument is a state ID, not an index: 3000 is valid though the table has
            // six entries.
            ASSERT_TRUE(m.db->AddState(s, request, false, nullptr)) << ErrorText(*m.db);
            const XJDataFEMModel* model = m.db->GetStateByID(s)->GetFEMModel(0);
            // Geometry step 5 on: the element part, nodes 0 to 5.
            ASSERT_EQ(model->GetGeometry()->GetID(), 2);
            const XJDataScalarResult* pressure = model->GetScalarResultByID(XJResultID(4, -1));
            ASSERT_NE(pressure, nullptr);
            ASSERT_NE(pressure->GetPartResult(0), nullptr);
            EXPECT_FLOAT_EQ(pressure->GetPartResult(0)->GetValue(5),
                            static_cast<float>(s * 1000 + 5));
        }
    }
}

// States need geometry to refer to. A file with results alone opens without error but reports no
// states, and its scalars are left out as well.
TEST(XjfIfOpen, FileWithoutGeometryOpensWithoutStates)
{
    ModelOptions o;
    o.withGeometry = false;
    OpenedModel m(o);
    ASSERT_NE(m.db, nullptr);
    EXPECT_EQ(m.db->GetMetaData()->m_apStateInfo.GetNumItems(), 0);
    EXPECT_EQ(m.db->GetMetaData()->m_apScalarInfo.GetNumItems(), 0);
}

TEST(XjfIfOpen, UnknownFileAndNoStepsAreErrors)
{
    const std::string path = XjfIfTempPath("plain.xjf");
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not an xjf file\n", f);
    std::fclose(f);
    XJDataXJFInterface xjf(nullptr);
    EXPECT_FALSE(xjf.IsKnownDatabaseType(OneFile(path)));
    // Open has to make its own check of the file type; it must fail cleanly even when the caller
    // did not ask IsKnownDatabaseType first.
    EXPECT_FALSE(xjf.Open(OneFile(path), nullptr));
    EXPECT_EQ(xjf.GetErrorCode(true), 1109);

    // No step numbered 1 or more: the open fails and says so.
    {
        XJFParser writer;
        // Overwrites the plain text with a well-formed file whose one step is numbered 0, so this
        // time the failure comes from the content and not from the format.
        writer.SetOutputFileName(path.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(false, false));
        XJFCorvexGeometryBlock geo(&writer, 1);
        ASSERT_TRUE(geo.AddStep(MakeGeoStep(0, {}, {})));
        ASSERT_TRUE(geo.WriteBlock());
        ASSERT_TRUE(writer.CloseOutputFile());
    }
    XJDataXJFInterface empty(nullptr);
    EXPECT_FALSE(empty.Open(OneFile(path), nullptr));
    EXPECT_EQ(empty.GetErrorCode(), 1200);
    // A failed open must leave the interface closed, although the file itself was recognised.
    EXPECT_FALSE(empty.IsOpen());
    std::remove(path.c_str());
}

// Follows one state from the file to the loaded model: which geometry step applies, how the nodes
// of a part are cut down to those it uses, and how a per-node result finds its values afterwards.
TEST(XjfIfGeometry, State3TakesGeometryStep1WithCompactedNodes)
{
    for (int form = 0; form < 3; ++form)
    {
        SCOPED_TRACE(form);
        ModelOptions o;
        o.binary = form > 0;
        o.compressed = form == 2;
        OpenedModel m(o);
        ASSERT_NE(m.db, nullptr);
        XJDataStateLoadSpec request;
        XJResultIDArray scalars;
        scalars.Add(XJResultID(4, -1));
        request.m_pScalarResultIDs = &scalars;
        ASSERT_TRUE(m.db->AddState(3, request, false, nullptr)) << ErrorText(*m.db);
        XJDataState* state = m.db->GetStateByID(3);
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->GetNumFEMModels(), 1);
        const XJDataFEMGeometry* geometry = state->GetFEMModel(0)->GetGeometry();
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(geometry->GetID(), 1);
        ASSERT_EQ(geometry->GetNumParts(), 2);

        const XJDataFEMPart* surface = geometry->GetPart(0);
        EXPECT_EQ(surface->GetID(), 10);
        EXPECT_EQ(surface->GetPolygonBlockID(), 1);
        EXPECT_EQ(surface->GetNodeBlockID(), 1);
        // A part built from a face set has no element block, which is reported as -1.
        EXPECT_EQ(surface->GetElementBlockID(), -1);
        const XJNodes* nodes = surface->GetNodes();
        ASSERT_NE(nodes, nullptr);
        // Three of the 1000 nodes remain, in ascending block order and not in the order in which
        // the polygon names them.
        ASSERT_EQ(nodes->GetNumNodes(), 3);
        const int sources[3] = {3, 7, 500};
        for (int j = 0; j < 3; ++j)
        {
            // The source index leads from a node of the part back to its position in the node
            // block. Results depend on it, since their values are stored for the whole block.
            EXPECT_EQ(nodes->GetSourceIndex(j), sources[j]);
            EXPECT_FLOAT_EQ(nodes->GetCoordinates()[j].x, static_cast<float>(sources[j]));
        }
        const XJIntArray& refs = surface->GetIFS()->GetPolygonNodeIndices();
        ASSERT_EQ(refs.GetNumItems(), 3);
        // The old references 7, 3, 500 expressed in the new numbering: 7 is now node 1, 3 is node
        // 0 and 500 is node 2.
        EXPECT_EQ(refs[0], 1);
        EXPECT_EQ(refs[1], 0);
        EXPECT_EQ(refs[2], 2);

        const XJDataFEMPart* solid = geometry->GetPart(1);
        EXPECT_EQ(solid->GetID(), 20);
        EXPECT_EQ(solid->GetElementBlockID(), 2);
        ASSERT_EQ(solid->GetNumElements(), 2);
        EXPECT_EQ(solid->GetElements()->GetElementID(1), 101);
        // The connectivity has eight entries, but nodes 2 and 3 are counted once.
        ASSERT_EQ(solid->GetNumNodes(), 6);
        EXPECT_EQ(solid->GetNodes()->GetSourceIndex(5), 5);

        // Scalar step 3, per node through the source indices.
        const XJDataScalarResult* pressure =
            state->GetFEMModel(0)->GetScalarResultByID(XJResultID(4, -1));
        ASSERT_NE(pressure, nullptr);
        const XJDataPartScalarResult* onSurface = pressure->GetPartResult(0);
        ASSERT_NE(onSurface, nullptr);
        ASSERT_EQ(onSurface->GetNumResults(), 3);
        // Expects 3003, 3007 and 3500. Using the part's own node numbers instead of the source
        // indices would give 3000, 3001 and 3002.
        for (int j = 0; j < 3; ++j)
            EXPECT_FLOAT_EQ(onSurface->GetValue(j), static_cast<float>(3000 + sources[j]));
        ASSERT_NE(pressure->GetPartResult(1), nullptr);
        EXPECT_FLOAT_EQ(pressure->GetPartResult(1)->GetValue(5), 3005.0f);

        // State 6 lies after geometry step 5, which has the element part only.
        ASSERT_TRUE(m.db->AddState(6, request, false, nullptr)) << ErrorText(*m.db);
        const XJDataFEMGeometry* later = m.db->GetStateByID(6)->GetFEMModel(0)->GetGeometry();
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->GetID(), 2);
        ASSERT_EQ(later->GetNumParts(), 1);
        EXPECT_EQ(later->GetPart(0)->GetID(), 20);
    }
}

TEST(XjfIfGeometry, DanglingNodeReferenceNamesTheNode)
{
    ModelOptions o;
    // Valid positions are 0 to 999, so this is the first one past the end.
    o.lastQuadNode = 1000;
    const std::string path = XjfIfTempPath("dangling.xjf");
    ASSERT_TRUE(WriteModel(path, o));
    XJDataXJFInterface xjf(nullptr);
    // Opening succeeds because node references are checked when the geometry is built, not when
    // the file is scanned.
    ASSERT_TRUE(xjf.Open(OneFile(path), nullptr));
    XJFEMGeometrySpec spec;
    spec.m_iStateID = 3;
    spec.m_iGeometryID = 1;
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    EXPECT_FALSE(xjf.GetGeometry(spec, geometry.Get(), nullptr));
    EXPECT_EQ(xjf.GetErrorCode(), 1200);
    // The message must name the element block, the node block and the node, so that the place in
    // the file can be found.
    EXPECT_NE(ErrorText(xjf).find("Element block 2 with Node block 1 has a reference to node 1000 "
                                  "which does not exist."),
              std::string::npos)
        << ErrorText(xjf);
    geometry.Reset();
    std::remove(path.c_str());
}

namespace
{
// Node block 1: nine nodes, IDs 50..58, x = j. Node block 2: four nodes
// with IDs 7, 3, 11, 5 and x = 100 + j. Element blocks (by node IDs): 10
// and 11 both use every node of block 1, 12 every node of block 2, 13 one
// quad of block 1. Geometry step 1 holds 10, 11, 12; step 2 holds 13, 10.
bool WriteSharedNodesModel(const std::string& path, bool binary)
{
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    if (!writer.CreateOutputFile(binary, false))
        return false;
    bool ok = true;
    {
        XJFNodeBlock nodes(&writer, 1);
        std::vector<float> xyz(27, 0.0f);
        std::vector<int> ids(9);
        for (int j = 0; j < 9; ++j)
        {
            xyz[static_cast<size_t>(j) * 3] = static_cast<float>(j);
            // IDs 50 to 58 overlap none of the positions 0 to 8, so an ID taken for a position
            // cannot pass unnoticed.
            ids[static_cast<size_t>(j)] = 50 + j;
        }
        ok = ok && nodes.SetNodes(xyz.data(), 9, ids.data()) && nodes.WriteBlock();
    }
    {
        XJFNodeBlock nodes(&writer, 2);
        const float xyz[12] = {100, 0, 0, 101, 0, 0, 102, 0, 0, 103, 0, 0};
        // Neither ascending nor consecutive, so a position cannot be had by subtracting the first
        // ID; it takes a real lookup.
        const int ids[4] = {7, 3, 11, 5};
        ok = ok && nodes.SetNodes(xyz, 4, ids) && nodes.WriteBlock();
    }
    // The nodes are numbered like a grid of three by three, and the four quads share its middle
    // node 54. The coordinates do not form a grid; they lie on a line.
    const std::vector<int> grid = {50, 51, 54, 53, 51, 52, 55, 54, 53, 54, 57, 56, 54, 55, 58, 57};
    // The same four quads in another order, with other first corners and in part the other
    // direction. It reaches the same nine nodes but meets them in a different sequence.
    const std::vector<int> turned = {58, 57, 54, 55, 50, 53, 54, 51,
                                     57, 56, 53, 54, 55, 54, 51, 52};
    struct Block
    {
        int id, nodeBlock;
        std::vector<int> refs;
    } blocks[] = {
        {10, 1, grid}, {11, 1, turned}, {12, 2, {5, 11, 3, 7}}, {13, 1, {54, 55, 58, 57}}};
    for (const Block& b : blocks)
    {
        XJFElementBlock elements(&writer, b.id);
        elements.SetNodeBlockID(b.nodeBlock);
        elements.SetPartID(b.id);
        // The references are node IDs here and have to be translated into positions in the node
        // block when the part is built.
        elements.SetNodeMapping(XJFElementBlock::kMapNodeIDs);
        const int count = static_cast<int>(b.refs.size()) / 4;
        ok = ok && elements.AddElements(XJET_Quad, b.refs.data(), count, nullptr, -1, -1) &&
             elements.WriteBlock();
    }
    {
        // In step 1, blocks 10 and 11 both need the whole of node block 1, so 10 must not use up
        // what 11 still reads. In step 2, block 13 needs four of the nodes and comes before block
        // 10, which needs all nine. Parts follow the order of these lists, not the block numbers.
        XJFCorvexGeometryBlock geo(&writer, 1);
        ok = ok && geo.AddStep(MakeGeoStep(1, {}, {10, 11, 12})) &&
             geo.AddStep(MakeGeoStep(2, {}, {13, 10})) && geo.WriteBlock();
    }
    {
        XJFCorvexScalarBlock scalar(&writer, 3);
        scalar.SetResultID(4);
        for (int s : {1, 2})
        {
            XJFResultStep* step = new XJFResultStep;
            step->m_iStepNumber = s;
            step->m_iState = s;
            step->m_resultBlockIDs.Add(100 + s);
            if (!scalar.AddStep(step))
            {
                delete step;
                ok = false;
            }
        }
        ok = ok && scalar.WriteBlock();
        for (int s : {1, 2})
        {
            XJFResultBlock results(&writer, 100 + s);
            results.SetDimension(1);
            results.SetMapping(XJF_MAP_PER_NODE);
            results.SetMapToBlockID(1);
            // One constant per step. The tests of this model look at geometry and do not read
            // these values.
            std::vector<float> values(9, static_cast<float>(s));
            ok = ok && results.SetResults(values.data(), 9, nullptr) && results.WriteBlock();
        }
    }
    return writer.CloseOutputFile() && ok;
}

// What a part's nodes and connectivity say, as the source positions, IDs
// and x of each node that the connectivity reaches, in its order.
struct PartNodes
{
    std::vector<int> sources, ids;
    std::vector<float> x;
};

// Resolves the nodes through the connectivity, so the outcome does not depend on how a part
// numbers its nodes. A part that kept all nodes and one that was renumbered can be compared with
// the same expected list.
PartNodes NodesOf(const XJDataFEMPart& part)
{
    PartNodes out;
    const XJNodes* nodes = part.GetNodes();
    // Returns empty lists when nodes or elements are missing. The comparison in the test then
    // fails with a message instead of a crash.
    if (!nodes || !part.GetElements())
        return out;
    const XJIntArray& refs = part.GetElements()->GetConnectivity();
    for (int k = 0; k < refs.GetNumItems(); ++k)
    {
        const int n = refs[k];
        out.sources.push_back(nodes->GetSourceIndex(n));
        out.ids.push_back(nodes->GetID(n));
        out.x.push_back(nodes->GetCoordinates()[n].x);
    }
    return out;
}
} // namespace

// A part that uses every node of a block no later part names takes the
// block's arrays; parts before it, parts that use some nodes and later
// geometries that read the block again must see the same nodes.
TEST(XjfIfGeometry, PartsSharingANodeBlockKeepTheirNodes)
{
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary);
        const std::string path = XjfIfTempPath(binary ? "shared.bin.xjf" : "shared.xjf");
        ASSERT_TRUE(WriteSharedNodesModel(path, binary));
        XJDataXJFInterface xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(path), nullptr)) << ErrorText(xjf);
        // Node j of block 1 has ID 50 + j and x = j.
        const auto inBlock1 = [](std::vector<int> ids)
        {
            PartNodes p;
            for (int id : ids)
            {
                p.sources.push_back(id - 50);
                p.ids.push_back(id);
                p.x.push_back(static_cast<float>(id - 50));
            }
            return p;
        };
        const std::vector<int> grid = {50, 51, 54, 53, 51, 52, 55, 54,
                                       53, 54, 57, 56, 54, 55, 58, 57};
        const std::vector<int> turned = {58, 57, 54, 55, 50, 53, 54, 51,
                                         57, 56, 53, 54, 55, 54, 51, 52};
        // The second round loads geometry 1 again after geometry 2 from the same open interface.
        // If a part of the first round had emptied a node block that is kept for reuse, the nodes
        // would be missing here.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            XJFEMGeometrySpec spec;
            spec.m_iStateID = 1;
            spec.m_iGeometryID = 1;
            XJRef<XJDataFEMGeometry> first(new XJDataFEMGeometry);
            ASSERT_TRUE(xjf.GetGeometry(spec, first.Get(), nullptr)) << ErrorText(xjf);
            ASSERT_EQ(first->GetNumParts(), 3);
            for (int p = 0; p < 2; ++p)
            {
                const PartNodes got = NodesOf(*first->GetPart(p));
                const PartNodes want = inBlock1(p == 0 ? grid : turned);
                // Sixteen corners, nine distinct nodes.
                EXPECT_EQ(first->GetPart(p)->GetNumNodes(), 9);
                EXPECT_EQ(got.sources, want.sources) << p;
                EXPECT_EQ(got.ids, want.ids) << p;
                EXPECT_EQ(got.x, want.x) << p;
            }
            // Block 2's IDs do not run on: 5, 11, 3, 7 are positions 3, 2, 1, 0.
            const PartNodes other = NodesOf(*first->GetPart(2));
            EXPECT_EQ(other.sources, (std::vector<int>{3, 2, 1, 0}));
            EXPECT_EQ(other.ids, (std::vector<int>{5, 11, 3, 7}));
            EXPECT_EQ(other.x, (std::vector<float>{103, 102, 101, 100}));

            spec.m_iStateID = 2;
            spec.m_iGeometryID = 2;
            XJRef<XJDataFEMGeometry> second(new XJDataFEMGeometry);
            ASSERT_TRUE(xjf.GetGeometry(spec, second.Get(), nullptr)) << ErrorText(xjf);
            ASSERT_EQ(second->GetNumParts(), 2);
            // The single quad keeps only its four nodes, renumbered.
            const XJDataFEMPart* quad = second->GetPart(0);
            ASSERT_EQ(quad->GetNumNodes(), 4);
            const PartNodes got = NodesOf(*quad);
            EXPECT_EQ(got.ids, (std::vector<int>{54, 55, 58, 57}));
            EXPECT_EQ(got.x, (std::vector<float>{4, 5, 8, 7}));
            // The kept nodes stand in block order 54, 55, 57, 58. The corners 54, 55, 58, 57 thus
            // become 0, 1, 3, 2, and the third one is 3.
            EXPECT_EQ(quad->GetElements()->GetConnectivity()[2], 3);
            const PartNodes all = NodesOf(*second->GetPart(1));
            EXPECT_EQ(all.ids, inBlock1(grid).ids);
            EXPECT_EQ(all.x, inBlock1(grid).x);
            EXPECT_EQ(all.sources, inBlock1(grid).sources);
        }
        std::remove(path.c_str());
    }
}

TEST(XjfIfGeometry, UnknownStateAndPartBlockLookup)
{
    const std::string path = XjfIfTempPath("lookup.xjf");
    ASSERT_TRUE(WriteModel(path, ModelOptions()));
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(path), nullptr));
    XJFEMGeometrySpec spec;
    // The state is looked up before anything is built. The file has states 1 to 10, so 42 must be
    // refused by name.
    spec.m_iStateID = 42;
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    EXPECT_FALSE(xjf.GetGeometry(spec, geometry.Get(), nullptr));
    EXPECT_EQ(ErrorText(xjf), "State 42 does not exist");
    geometry.Reset();

    // The first argument is the part index and the last the state ID. With 0 in the middle the
    // block of the part itself is returned, with 1 its node block: part 1 in state 2 gives 2 and
    // then 1.
    EXPECT_EQ(xjf.GetPartBlockID(0, 0, 2), 1);
    EXPECT_EQ(xjf.GetPartBlockID(1, 0, 2), 2);
    EXPECT_EQ(xjf.GetPartBlockID(1, 1, 2), 1);
    // In state 7 the element part has moved to index 0 and there is no part 1. An index or a state
    // without a match gives -1.
    EXPECT_EQ(xjf.GetPartBlockID(0, 0, 7), 2);
    EXPECT_EQ(xjf.GetPartBlockID(1, 0, 7), -1);
    EXPECT_EQ(xjf.GetPartBlockID(0, 0, 99), -1);
    std::remove(path.c_str());
}

TEST(XjfIfMapping, CodesAndTheirInverse)
{
    // Indexed by the code in the file. The two numberings are not simply shifted: file code 2 is 6
    // in the engine, while 3 is 3 in both.
    const int engine[] = {1, 2, 6, 3, 4, 5};
    for (int code = 0; code < 6; ++code)
    {
        EXPECT_EQ(XJFMappingToResultMapping(code), engine[code]);
        EXPECT_EQ(XJResultMappingToXJFMapping(engine[code]), code);
    }
    // Codes outside 0 to 5 on either side of the range map to 99, which is also the engine value
    // for an unset mapping. The way back answers -1 for values without a file code.
    EXPECT_EQ(XJFMappingToResultMapping(6), 99);
    EXPECT_EQ(XJFMappingToResultMapping(-1), 99);
    EXPECT_EQ(XJResultMappingToXJFMapping(99), -1);
    EXPECT_EQ(XJResultMappingToXJFMapping(0), -1);
}

namespace
{
// An open interface with the geometry of state 3 loaded.
struct LoadedGeometry
{
    explicit LoadedGeometry(const ModelOptions& o) : path(XjfIfTempPath("r.xjf")), xjf(nullptr)
    {
        geometry.Reset(new XJDataFEMGeometry);
        if (!WriteModel(path, o) || !xjf.Open(OneFile(path), nullptr))
            return;
        XJFEMGeometrySpec spec;
        // State 3 falls under geometry step 1, so both parts are present: index 0 is the surface
        // and index 1 the elements.
        spec.m_iStateID = 3;
        spec.m_iGeometryID = 1;
        loaded = xjf.GetGeometry(spec, geometry.Get(), nullptr);
    }
    ~LoadedGeometry() { std::remove(path.c_str()); }

    std::string path;
    XJDataXJFInterface xjf;
    XJRef<XJDataFEMGeometry> geometry;
    bool loaded = false;
};
} // namespace

TEST(XjfIfResults, ScalarByIDAndFromVectorLengths)
{
    LoadedGeometry g{ModelOptions()};
    ASSERT_TRUE(g.loaded);
    struct Case
    {
        int resultID;
        float element0;
        float element1;
    } cases[] = {{5, 2.5f, 1.5f}, {6, 5.0f, 10.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.resultID);
        XJFEMResultSpec spec;
        spec.m_iStateID = 3;
        spec.m_iResultID = c.resultID;
        spec.m_iResultSectionID = -1;
        // The result is laid out by the parts of this geometry, so it must be the one that belongs
        // to the requested state.
        spec.SetGeometry(g.geometry.Get());
        // The reference keeps the result alive for the test, and GetScalar fills it through the
        // plain pointer.
        const XJRef<XJDataScalarResult> resultRef(new XJDataScalarResult);
        XJDataScalarResult* result = resultRef.Get();
        ASSERT_TRUE(g.xjf.GetScalar(spec, result, nullptr));
        // Only the element part has per-element values.
        EXPECT_EQ(result->GetPartResult(0), nullptr);
        const XJDataPartScalarResult* part = result->GetPartResult(1);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetMapping(), 2);
        ASSERT_EQ(part->GetNumResults(), 2);
        EXPECT_FLOAT_EQ(part->GetValue(0), c.element0);
        EXPECT_FLOAT_EQ(part->GetValue(1), c.element1);
    }
}

TEST(XjfIfResults, ErrorsLeaveTheResultWithTheCaller)
{
    LoadedGeometry g{ModelOptions()};
    ASSERT_TRUE(g.loaded);
    XJFEMResultSpec spec;
    spec.m_iStateID = 3;
    spec.m_iResultSectionID = -1;
    spec.SetGeometry(g.geometry.Get());
    const XJRef<XJDataScalarResult> resultRef(new XJDataScalarResult);
    XJDataScalarResult* result = resultRef.Get();

    spec.m_iResultID = 7;
    EXPECT_FALSE(g.xjf.GetScalar(spec, result, nullptr));
    XJError error;
    ASSERT_TRUE(g.xjf.GetError(error, true));
    // The outer record says the apply failed; the earlier one why.
    EXPECT_EQ(error.GetCode(), 1200);
    ASSERT_NE(error.GetEarlier(), nullptr);
    EXPECT_EQ(error.GetEarlier()->GetCode(), 1007);
    EXPECT_EQ(std::string(~error.GetEarlier()->GetText()),
              "ID mapped results not supported for PER_FACE mapping (*RESULTS block 1)");

    // An unknown result ID has its own code, distinct from the failure to apply a result that does
    // exist.
    spec.m_iResultID = 99;
    EXPECT_FALSE(g.xjf.GetScalar(spec, result, nullptr));
    EXPECT_EQ(g.xjf.GetErrorCode(true), 1210);
    // Still ours to use and release.
    EXPECT_GE(result->GetNumParts(), 0);
}

// Result 8 has steps 2 and 4. State 3 falls back to step 2, state 4 uses its own step, and state 1
// comes before the first step. That last case is no error: the call succeeds and the part has no
// values.
TEST(XjfIfResults, StepInEffectAndStatesBeforeTheFirstStep)
{
    LoadedGeometry g{ModelOptions()};
    ASSERT_TRUE(g.loaded);
    const struct
    {
        int state;
        float node0; // FLT_MAX: no values
    } cases[] = {{3, 2000.0f}, {4, 4000.0f}, {1, FLT_MAX}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        XJFEMResultSpec spec;
        spec.m_iStateID = c.state;
        spec.m_iResultID = 8;
        spec.m_iResultSectionID = -1;
        spec.SetGeometry(g.geometry.Get());
        const XJRef<XJDataScalarResult> resultRef(new XJDataScalarResult);
        XJDataScalarResult* result = resultRef.Get();
        ASSERT_TRUE(g.xjf.GetScalar(spec, result, nullptr));
        // The element part, because its first node is node 0 of the block. The first node of the
        // surface part would be node 3.
        const XJDataPartScalarResult* part = result->GetPartResult(1);
        if (c.node0 == FLT_MAX)
            EXPECT_EQ(part, nullptr);
        else
        {
            ASSERT_NE(part, nullptr);
            EXPECT_FLOAT_EQ(part->GetValue(0), c.node0);
        }
    }
}

TEST(XjfIfDisplacements, AbsoluteBlockAndVectorFallback)
{
    for (int kind : {1, 2})
    {
        SCOPED_TRACE(kind);
        ModelOptions o;
        o.displacement = kind;
        LoadedGeometry g{o};
        ASSERT_TRUE(g.loaded);
        XJDatabaseMetaData meta(nullptr);
        ASSERT_TRUE(g.xjf.GetMetaData(&meta, 0));
        // One entry for both kinds. When the file has no displacement block, the vector result is
        // offered in its place.
        ASSERT_EQ(meta.m_apDisplacementInfo.GetNumItems(), 1);
        EXPECT_EQ(meta.m_apDisplacementInfo[0]->m_iID, 9);

        XJFEMResultSpec spec;
        spec.m_iStateID = 3;
        spec.m_iResultID = 9;
        spec.m_iResultSectionID = -1;
        spec.SetGeometry(g.geometry.Get());
        const XJRef<XJDataDisplacements> dispRef(new XJDataDisplacements);
        XJDataDisplacements* disp = dispRef.Get();
        ASSERT_TRUE(g.xjf.GetDisplacement(spec, disp, nullptr)) << ErrorText(g.xjf);
        EXPECT_EQ(disp->GetID(), 9);
        ASSERT_EQ(disp->GetNumParts(), 2);
        // Surface nodes 3, 7 and 500: the first two have vectors.
        const XJNodes* moved = XJDataPartDisplacements::GetNodes(disp->GetPartDisplacements(0));
        ASSERT_NE(moved, nullptr);
        ASSERT_EQ(moved->GetNumNodes(), 3);
        const XJVector* c = moved->GetCoordinates();
        // Node 3 starts at (3, 0, 0) and its vector is (0, 3, 1). As a position that gives (0, 3,
        // 1), as an offset (3, 3, 1), so x tells the two readings apart.
        if (kind == 1)
        {
            // Absolute: the vector is the new position.
            EXPECT_FLOAT_EQ(c[0].x, 0.0f);
            EXPECT_FLOAT_EQ(c[0].y, 3.0f);
            EXPECT_FLOAT_EQ(c[1].y, 7.0f);
        }
        else
        {
            // From a vector result: position plus vector.
            EXPECT_FLOAT_EQ(c[0].x, 3.0f);
            EXPECT_FLOAT_EQ(c[0].y, 3.0f);
            EXPECT_FLOAT_EQ(c[0].z, 1.0f);
        }
        // Node 500 has no vector and stays where it was.
        EXPECT_FLOAT_EQ(c[2].x, 500.0f);
        EXPECT_FLOAT_EQ(c[2].y, 0.0f);
    }
}

namespace
{
// Part and item are pairs, and only the second half, the ID, is filled in. The sub index picks a
// corner within an element, counted from 0; cases without a corner pass 255, the highest value the
// field can hold.
XJFEMQueryItem QueryItem(int partID, int itemID, int subIndex = 255)
{
    XJFEMQueryItem item;
    item.m_part.second = partID;
    item.m_item.second = itemID;
    item.m_iSubIndex = static_cast<uint8_t>(subIndex);
    return item;
}
} // namespace

TEST(XjfIfQuery, ValuesByPartAndItemIDs)
{
    const std::string path = XjfIfTempPath("q.xjf");
    ASSERT_TRUE(WriteModel(path, ModelOptions()));
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(path), nullptr));
    const struct
    {
        const char* name;
        int resultID;
        int mapping;
        XJFEMQueryItem item;
        int numValues;
        // Nodes without IDs are asked for by position + 1. At state 3 item 6 is node 5 with 3005,
        // and item 501 is node 500 with 3500.
        float value;
    } cases[] = {
        // Part 20 is the second part: part IDs are looked up, not counted.
        {"per node, element part", 4, 1, QueryItem(20, 6), 1, 3005.0f},
        {"per node, surface part", 4, 1, QueryItem(10, 501), 1, 3500.0f},
        // Element 101 starts at connectivity position 4; its third node is 6.
        {"per element node", 10, 3, QueryItem(20, 101, 2), 1, 60.0f},
        {"per-element block, per-node query", 5, 1, QueryItem(20, 1), 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJFEMQuerySpec spec;
        spec.m_iFEMModelID = 1;
        spec.m_iDimension = 1;
        spec.m_iMapping = c.mapping;
        spec.m_iResultSectionID = -1;
        spec.m_aiStateIDs.Add(3);
        spec.m_aiResultIDs.Add(c.resultID);
        spec.SetItem(c.item);
        XJDataValueCollection values;
        // A mapping that the result does not offer is no error. The query succeeds and the
        // collection stays empty, as in the last case.
        ASSERT_TRUE(xjf.Query(spec, &values, nullptr)) << ErrorText(xjf);
        ASSERT_EQ(values.GetNumValues(), c.numValues);
        if (c.numValues == 1)
        {
            const XJDataValue* v = values.GetValue(0);
            EXPECT_FLOAT_EQ(v->GetScalar(), c.value);
            EXPECT_EQ(v->m_iStateID, 3);
            EXPECT_EQ(v->m_iResultID, c.resultID);
            EXPECT_EQ(v->m_iPartID, c.item.m_part.second);
            EXPECT_EQ(v->m_iItemID, c.item.m_item.second);
        }
    }
    std::remove(path.c_str());
}

// Neither states nor results are filled in, because both refusals have to come before those lists
// matter.
TEST(XjfIfQuery, RefusesOtherModelsAndMissingMapping)
{
    const std::string path = XjfIfTempPath("q2.xjf");
    ASSERT_TRUE(WriteModel(path, ModelOptions()));
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(path), nullptr));
    XJFEMQuerySpec spec;
    spec.m_iFEMModelID = 2;
    spec.m_iDimension = 1;
    spec.m_iMapping = 1;
    XJDataValueCollection values;
    EXPECT_FALSE(xjf.Query(spec, &values, nullptr));
    EXPECT_EQ(ErrorText(xjf), "Only model 1 is available from the XJF interface");
    EXPECT_EQ(xjf.GetErrorCode(true), 1007);
    spec.m_iFEMModelID = 1;
    // 99 is the value for an unset mapping. The model ID is valid by now, so this check is the one
    // that answers.
    spec.m_iMapping = 99;
    EXPECT_FALSE(xjf.Query(spec, &values, nullptr));
    EXPECT_EQ(ErrorText(xjf), "No mapping specified");
    EXPECT_EQ(xjf.GetErrorCode(true), 1004);
    std::remove(path.c_str());
}

// The word is found in upper, lower or mixed case and also when it is not at the start of the
// name, as in "at time 1". It changes both the analysis type and the heading.
TEST(XjfIfOpen, TimeInTheFirstStateNameMakesATransientAnalysis)
{
    for (const char* prefix : {"TIME", "Time", "at time"})
    {
        SCOPED_TRACE(prefix);
        ModelOptions o;
        o.stepNamePrefix = prefix;
        OpenedModel m(o);
        ASSERT_NE(m.db, nullptr);
        EXPECT_EQ(m.db->GetMetaData()->m_analysisType, XJAT_Transient);
        EXPECT_EQ(std::string(~m.db->GetMetaData()->m_sOccurrenceHeading), "Time");
    }
}

TEST(XjfIfOpen, ReopenReadsTheSameFileAgain)
{
    const std::string path = XjfIfTempPath("reopen.xjf");
    ASSERT_TRUE(WriteModel(path, ModelOptions()));
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(path), nullptr));
    EXPECT_EQ(xjf.GetNumStateInfos(), 10);
    // Takes no file argument: the interface uses the files it was opened with. The state table
    // must be rebuilt and not appended to, so the count stays at 10.
    ASSERT_TRUE(xjf.Reopen()) << ErrorText(xjf);
    EXPECT_TRUE(xjf.IsOpen());
    EXPECT_EQ(xjf.GetNumStateInfos(), 10);
    // Turns a state ID into an index that counts from 0. With steps 1 to 10, state 7 is at index
    // 6.
    EXPECT_EQ(xjf.GetStepIndexOfState(7), 6);
    // Closing forgets the file, so there is nothing left to open again.
    EXPECT_TRUE(xjf.Close());
    EXPECT_FALSE(xjf.IsOpen());
    EXPECT_EQ(xjf.GetNumStateInfos(), 0);
    EXPECT_FALSE(xjf.Reopen());
    EXPECT_EQ(xjf.GetErrorCode(true), 1109);
    std::remove(path.c_str());
}

} // namespace test_xjf_interface
