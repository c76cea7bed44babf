// XJF files that are one small change away from a valid one: step numbers
// that are huge or do not fit an int, and result blocks whose values lie
// anywhere in the block. Each must open quickly with a clear error or read
// the values a user would expect.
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

TEST(XjfDamagedSteps, StepNumbersFarBeyondTheListedStepsAreRefused)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool opens;
        int states;          // when it opens
        const char* message; // when it does not
    };
    const std::string scalar1025 = "*CORVEXSCALAR 3\n%RESULT_ID #4\n%STEP 1025\n\n";
    const Case cases[] = {
        {"a lone huge geometry step", SmallModel(GeoStep(5000000)), false, 0,
         "Step number 5000000 in *CORVEXGEOMETRY block with ID #1 is out of range: the file "
         "lists 1 steps, which allows step numbers up to 1024."},
        {"the largest int", SmallModel(GeoStep(2147483647)), false, 0,
         "Step number 2147483647 in *CORVEXGEOMETRY block with ID #1"},
        {"a scalar step past the bound", SmallModel(GeoStep(1), scalar1025), false, 0,
         "Step number 1025 in *CORVEXSCALAR block with ID #3 is out of range: the file lists "
         "2 steps"},
        {"sparse numbers within the bound", SmallModel(GeoStep(1) + GeoStep(1024)), true, 1024, ""},
        {"sixteen states per listed step", SmallModel(GeoStep(1) + SpreadSteps(1600)), true, 1600,
         ""},
        {"one past sixteen per step", SmallModel(GeoStep(1) + SpreadSteps(1601)), false, 0,
         "Step number 1601 in *CORVEXGEOMETRY block with ID #1 is out of range: the file lists "
         "100 steps, which allows step numbers up to 1600."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenedFile f(c.content);
        EXPECT_EQ(f.opened, c.opens) << Description(f.xjf);
        if (c.opens)
        {
            XJDatabaseMetaData meta(nullptr);
            ASSERT_TRUE(f.xjf.GetMetaData(&meta, 0)) << Description(f.xjf);
            EXPECT_EQ(meta.m_apStateInfo.GetNumItems(), c.states);
            continue;
        }
        EXPECT_EQ(f.xjf.GetErrorCode(), 1200);
        EXPECT_TRUE(Contains(Description(f.xjf), c.message)) << Description(f.xjf);
        EXPECT_FALSE(f.xjf.IsOpen());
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
// step 1 becomes 4915201 (0x004B0001).
TEST(XjfDamagedSteps, BinaryStepWithAFlippedByteFailsFast)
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
    OpenedFile f(flipped);
    EXPECT_FALSE(f.opened);
    EXPECT_EQ(f.xjf.GetErrorCode(), 1200);
    EXPECT_TRUE(Contains(Description(f.xjf),
                         "Step number 4915201 in *CORVEXGEOMETRY block with ID #1 is out of range"))
        << Description(f.xjf);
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
