// XJF files that are one small change away from a valid one: step numbers
// that are huge or do not fit an int, and result blocks whose values lie
// anywhere in the block. Each must open quickly, with a clear error or with
// the states and values a user would expect.
#include "XJOBoundingBox.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODisplayGeometry.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFStepBlocks.h"

#include "XJFTestFiles.h"
#include "corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_damaged
{

namespace XjfDamagedTest
{
using namespace XJFTestFiles;

// Three nodes, a triangle over them (part 1) and the given geometry block
// body, then whatever else the case needs.
std::string SmallModel(const std::string& geometrySteps, const std::string& rest = "")
{
    return "*XJF-1.00\n\n*NODES 1\n%NO_ID\n0 0 0\n1 0 0\n0 1 0\n\n"
           "*INDEXEDFACESET 1\n%NODES #1\n%PART_ID 1\n%MAP_NODE_INDICES\n1 2 -3\n\n"
           "*CORVEXGEOMETRY 1\n" +
           geometrySteps + "\n" + rest;
}

// The geometry step body that shows face set 1 at step n.
std::string GeoStep(long long n)
{
    return "%STEP " + std::to_string(n) + "\n%INDEXEDFACESET\n1\n";
}

// Steps 32, 48, ... 1584 and then `last`: 99 steps that with step 1 make
// 100 listed steps.
std::string SpreadSteps(int last)
{
    std::string steps;
    for (int s = 2; s < 100; ++s)
        steps += GeoStep(s * 16);
    return steps + GeoStep(last);
}

struct OpenedFile
{
    explicit OpenedFile(const std::string& content) : file(content), xjf(nullptr)
    {
        opened = xjf.Open(OneFile(file.path), nullptr);
    }
    TempFile file;
    XJDataXJFInterface xjf;
    bool opened = false;
};

// ---------------------------------------------------------------------------
// Step numbers

// One state per step number listed, however far the numbers run ahead of
// the steps: a huge number costs one record, never one per number below it.
TEST(XjfDamagedSteps, StepNumbersFarBeyondTheListedStepsMakeOneStateEach)
{
    struct Case
    {
        const char* name;
        std::string content;
        std::vector<int> steps; // of the states, in order
        int last;               // the last state's ID
        int geometry;           // and its geometry: without IDs in the text a
                                // lone geometry step is known by its number,
                                // several by their positions
    };
    const std::string scalar1025 = "*CORVEXSCALAR 3\n%RESULT_ID #4\n%STEP 1025\n\n";
    std::vector<int> spread = {1};
    for (int s = 2; s < 100; ++s)
        spread.push_back(s * 16);
    std::vector<int> spread1600 = spread, spread1601 = spread;
    spread1600.push_back(1600);
    spread1601.push_back(1601);
    const Case cases[] = {
        {"a lone huge geometry step", SmallModel(GeoStep(5000000)), {5000000}, 5000000, 5000000},
        {"the largest int", SmallModel(GeoStep(2147483647)), {2147483647}, 2147483647, 2147483647},
        {"the largest int after step 1", SmallModel(GeoStep(1) + GeoStep(2147483647)),
         {1, 2147483647}, 2147483647, 2},
        // The geometry block stays the source: step 1025 is not one of its own.
        {"a scalar step past the geometry's", SmallModel(GeoStep(1), scalar1025), {1, 1025}, 1025, 1},
        {"sparse numbers", SmallModel(GeoStep(1) + GeoStep(1024)), {1, 1024}, 1024, 2},
        {"spread to 1600", SmallModel(GeoStep(1) + SpreadSteps(1600)), spread1600, 1600, 100},
        {"spread to 1601", SmallModel(GeoStep(1) + SpreadSteps(1601)), spread1601, 1601, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvex_test::AllocationProbe probe;
        OpenedFile f(c.content);
        ASSERT_TRUE(f.opened) << Description(f.xjf);
        XJDatabaseMetaData meta(nullptr);
        ASSERT_TRUE(f.xjf.GetMetaData(&meta, 0)) << Description(f.xjf);
        EXPECT_LT(probe.Largest(), static_cast<size_t>(1) << 20);
        ASSERT_EQ(f.xjf.GetNumStateInfos(), static_cast<int>(c.steps.size()));
        ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), static_cast<int>(c.steps.size()));
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(f.xjf.GetStateInfoItem(static_cast<int>(i)).m_iStep, c.steps[i]) << i;
        const XJDataStateInfo* last = meta.m_apStateInfo[meta.m_apStateInfo.GetNumItems() - 1];
        EXPECT_EQ(last->m_iID, c.last);
        EXPECT_EQ(std::string(~last->m_sName), "Step : " + std::to_string(c.steps.back()));
        // Each geometry step is in force from its step on.
        ASSERT_EQ(last->m_aiGeometryIDs.GetNumItems(), 1);
        EXPECT_EQ(last->m_aiGeometryIDs[0], c.geometry);
        if (c.last < 1)
            continue;
        EXPECT_EQ(f.xjf.GetStepIndexOfState(c.last), c.steps.back() - 1);
        // The far state has its geometry, however few states come before it.
        XJBoundingBox box;
        ASSERT_TRUE(f.xjf.GetGeometryBoundingBox(c.last, &box)) << Description(f.xjf);
        EXPECT_FLOAT_EQ(box.GetMax().x, 1.0f);
        XJFEMGeometrySpec spec;
        spec.m_iStateID = c.last;
        spec.m_iGeometryID = c.geometry;
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        ASSERT_TRUE(f.xjf.GetGeometry(spec, geometry.Get(), nullptr)) << Description(f.xjf);
        EXPECT_EQ(geometry->GetNumParts(), 1);
    }
}

// A state-info record whose step does not fit the step arithmetic: no step
// index and no geometry, while its neighbours keep theirs.
TEST(XjfDamagedSteps, StateInfoStepsAtTheEndsOfTheIntRange)
{
    OpenedFile f(SmallModel(GeoStep(1), "*CORVEXSTATEINFO 1\n"
                                        "%STATE_ID 1\n%STEP -2147483648\n%STATE_NAME \"lowest\"\n"
                                        "%STATE_ID 2\n%STEP 2147483648\n%STATE_NAME \"wrapped\"\n"
                                        "%STATE_ID 3\n%STEP 1\n%STATE_NAME \"first\"\n"
                                        "%STATE_ID 4\n%STEP 0\n%STATE_NAME \"none\"\n\n"));
    ASSERT_TRUE(f.opened) << Description(f.xjf);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(f.xjf.GetMetaData(&meta, 0)) << Description(f.xjf);
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 4);
    const int expectedGeometry[4] = {-1, -1, 1, -1};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const XJDataStateInfo* info = meta.m_apStateInfo[i];
        EXPECT_EQ(info->m_iID, i + 1);
        ASSERT_EQ(info->m_aiGeometryIDs.GetNumItems(), 1);
        EXPECT_EQ(info->m_aiGeometryIDs[0], expectedGeometry[i]);
        EXPECT_EQ(f.xjf.GetStepIndexOfState(i + 1), i == 2 ? 0 : -1);
    }
}

// A valid binary file whose geometry step field gets one byte changed:
// step 1 becomes 4915201 (0x004B0001), which opens as one state.
TEST(XjfDamagedSteps, BinaryStepWithAFlippedByteOpensAsOneState)
{
    // The same file written with step 1 and with step 2 differs only in the
    // step field, which finds it without knowing the record layout.
    const auto write = [](int step)
    {
        const std::string path = TempPath("flip.xjf");
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        EXPECT_TRUE(writer.CreateOutputFile(true, false));
        XJFNodeBlock nodes(&writer, 1);
        const float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        EXPECT_TRUE(nodes.SetNodes(xyz, 3, nullptr) && nodes.WriteBlock());
        XJFCorvexGeometryBlock geo(&writer, 1);
        XJFGeometryStep* pStep = new XJFGeometryStep;
        pStep->m_iStepNumber = step;
        pStep->m_iState = 1;
        pStep->m_iGeometryID = 1;
        EXPECT_TRUE(geo.AddStep(pStep));
        EXPECT_TRUE(geo.WriteBlock());
        EXPECT_TRUE(writer.CloseOutputFile());
        const std::string bytes = ReadFile(path);
        std::remove(path.c_str());
        return bytes;
    };
    const std::string one = write(1);
    const std::string two = write(2);
    ASSERT_EQ(one.size(), two.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < one.size(); ++i)
        if (one[i] != two[i])
            differ.push_back(i);
    ASSERT_EQ(differ.size(), 1u);
    int field = 0;
    const size_t at = differ[0] & ~static_cast<size_t>(3);
    std::memcpy(&field, one.data() + at, 4);
    ASSERT_EQ(field, 1);

    {
        OpenedFile valid(one);
        ASSERT_TRUE(valid.opened) << Description(valid.xjf);
    }
    std::string flipped = one;
    flipped[at + 2] = 0x4B;
    corvex_test::AllocationProbe probe;
    OpenedFile f(flipped);
    ASSERT_TRUE(f.opened) << Description(f.xjf);
    // One state, at the step the file now names; nothing sized by it.
    EXPECT_LT(probe.Largest(), static_cast<size_t>(1) << 20);
    ASSERT_EQ(f.xjf.GetNumStateInfos(), 1);
    EXPECT_EQ(f.xjf.GetStateInfoItem(0).m_iStep, 4915201);
}

// ---------------------------------------------------------------------------
// Result values anywhere in their block

// 501 nodes; face set 1 over nodes 3, 7 and 500 (0-based); element block 2
// with elements 100 and 101; vectors (3j, 4j, 0) for nodes 0..7 only, read
// as scalar lengths 5j (result 1) and as vectors (result 3); per-element
// vectors listed as IDs 999, 101, 100 (result 2 as lengths, result 4 as
// vectors).
std::string ScatteredModel()
{
    std::string text = "*XJF-1.00\n\n*NODES 1\n%NO_ID\n";
    for (int j = 0; j < 501; ++j)
        text += std::to_string(j) + " 0 0\n";
    text += "\n*INDEXEDFACESET 1\n%NODES #1\n%PART_ID 1\n%MAP_NODE_INDICES\n4 8 -501\n\n"
            "*ELEMENTS 2\n%NODES #1\n%PART_ID 2\n%WITH_ID\n%MAP_NODE_INDICES\n%QUADS\n"
            "100 1 2 3 4\n101 2 3 4 5\n\n"
            "*CORVEXGEOMETRY 1\n%STEP 1\n%INDEXEDFACESET\n1\n%ELEMENTS\n2\n\n"
            "*CORVEXSCALAR 1\n%RESULT_ID #1\n%STEP 1\n10\n\n"
            "*CORVEXSCALAR 2\n%RESULT_ID #2\n%STEP 1\n11\n\n"
            "*CORVEXVECTOR 3\n%RESULT_ID #3\n%STEP 1\n10\n\n"
            "*CORVEXVECTOR 4\n%RESULT_ID #4\n%STEP 1\n11\n\n"
            "*RESULTS 10\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n";
    for (int j = 0; j < 8; ++j)
        text += std::to_string(3 * j) + " " + std::to_string(4 * j) + " 0\n";
    text += "\n*RESULTS 11\n%WITH_ID\n%DIMENSION 3\n%PER_ELEMENT #2\n"
            "999 1 0 0\n101 0 2 0\n100 0 0 3\n\n";
    return text;
}

struct ScatteredGeometry
{
    ScatteredGeometry() : f(ScatteredModel())
    {
        geometry.Reset(new XJDataFEMGeometry);
        if (!f.opened)
            return;
        XJFEMGeometrySpec spec;
        spec.m_iStateID = 1;
        spec.m_iGeometryID = 1;
        loaded = f.xjf.GetGeometry(spec, geometry.Get(), nullptr);
    }
    XJFEMResultSpec Spec(int resultID) const
    {
        XJFEMResultSpec spec;
        spec.m_iStateID = 1;
        spec.m_iResultID = resultID;
        spec.m_iResultSectionID = -1;
        spec.SetGeometry(geometry.Get());
        return spec;
    }
    OpenedFile f;
    XJRef<XJDataFEMGeometry> geometry;
    bool loaded = false;
};

TEST(XjfDamagedResults, VectorLengthsAreLookedUpInTheWholeBlock)
{
    ScatteredGeometry g;
    ASSERT_TRUE(g.loaded) << Description(g.f.xjf);
    ASSERT_EQ(g.geometry->GetNumParts(), 2);
    XJRef<XJDataScalarResult> result(new XJDataScalarResult);
    ASSERT_TRUE(g.f.xjf.GetScalar(g.Spec(1), result.Get(), nullptr)) << Description(g.f.xjf);
    const XJDataPartScalarResult* surface = result->GetPartResult(0);
    ASSERT_NE(surface, nullptr);
    const XJNodes* nodes = g.geometry->GetPart(0)->GetNodes();
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(surface->GetNumResults(), 3);
    for (int j = 0; j < 3; ++j)
    {
        const int source = nodes->GetSourceIndex(j);
        EXPECT_FLOAT_EQ(surface->GetValue(j), source < 8 ? 5.0f * source : FLT_MAX)
            << "node " << source;
    }

    // Per element by ID: element 100 is the third value of the block.
    result.Reset(new XJDataScalarResult);
    ASSERT_TRUE(g.f.xjf.GetScalar(g.Spec(2), result.Get(), nullptr)) << Description(g.f.xjf);
    const XJDataPartScalarResult* solid = result->GetPartResult(1);
    ASSERT_NE(solid, nullptr);
    ASSERT_EQ(solid->GetNumResults(), 2);
    EXPECT_FLOAT_EQ(solid->GetValue(0), 3.0f);
    EXPECT_FLOAT_EQ(solid->GetValue(1), 2.0f);
}

TEST(XjfDamagedResults, VectorsFollowTheSameLookup)
{
    ScatteredGeometry g;
    ASSERT_TRUE(g.loaded) << Description(g.f.xjf);
    XJRef<XJDataVectorResult> result(new XJDataVectorResult);
    ASSERT_TRUE(g.f.xjf.GetVector(g.Spec(3), result.Get(), nullptr)) << Description(g.f.xjf);
    const XJDataPartVectorResult* surface = result->GetPartResult(0);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->GetVectors(), nullptr);
    ASSERT_EQ(surface->GetVectors()->GetNumItems(), 3);
    const XJNodes* nodes = g.geometry->GetPart(0)->GetNodes();
    for (int j = 0; j < 3; ++j)
    {
        const int source = nodes->GetSourceIndex(j);
        const XJVector v = (*surface->GetVectors())[j];
        EXPECT_FLOAT_EQ(v.x, source < 8 ? 3.0f * source : FLT_MAX) << "node " << source;
        EXPECT_FLOAT_EQ(v.y, source < 8 ? 4.0f * source : FLT_MAX) << "node " << source;
    }

    result.Reset(new XJDataVectorResult);
    ASSERT_TRUE(g.f.xjf.GetVector(g.Spec(4), result.Get(), nullptr)) << Description(g.f.xjf);
    const XJDataPartVectorResult* solid = result->GetPartResult(1);
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(solid->GetVectors(), nullptr);
    ASSERT_EQ(solid->GetVectors()->GetNumItems(), 2);
    EXPECT_FLOAT_EQ((*solid->GetVectors())[0].z, 3.0f);
    EXPECT_FLOAT_EQ((*solid->GetVectors())[1].y, 2.0f);
}
} // namespace XjfDamagedTest

} // namespace test_xjf_damaged
