/*
 * Writes one model of nodes, elements, face sets, results and step blocks to an XJF file in text,
 * binary and compressed form, and checks what the parser reads back. MakeFixture builds plain
 * structs, WriteFixture turns them into blocks and a file, and ExpectFixture compares the file
 * with the same structs, so the fixture is both input and expected answer. Later tests feed cut
 * and flipped copies of such files to Exercise, which counts failures that leave no error code in
 * an Outcome that RunDamaged judges. A file is complete for reading once the writer has been
 * closed.
 */
#include "XJODataFEMElements.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJORef.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJFCorruption.h"
#include "XJFTestFiles.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_roundtrip
{

namespace XjfRoundTripTest
{
using namespace XJFTestFiles;

// Deletes the old file first, so the parser opens a new one and not one overwritten in place; the
// result of std::remove is ignored because the first call finds nothing to delete. The stream is
// flushed and closed at the end of the function, before the caller parses the path.
void RewriteFile(const std::string& path, const std::string& bytes)
{
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An empty vector gives a default array without a call to SetData, since data() of an empty vector
// may be null.
XJIntArray ToArray(const std::vector<int>& values)
{
    XJIntArray array;
    if (!values.empty())
        array.SetData(values.data(), static_cast<int>(values.size()), 0);
    return array;
}

// ---------------------------------------------------------------------------
// The model: what is written, and what must come back.

struct NodeSpec
{
    int id;
    // Three floats per node, so the size must be a multiple of 3; WriteFixture divides by 3 to get
    // the node count.
    std::vector<float> xyz;
    std::vector<int> ids;
};

struct GroupSpec
{
    int type;
    // Node references, one element after the other; the length must be a multiple of the node
    // count of the type. Twelve entries of quads are three elements.
    std::vector<int> connectivity;
    std::vector<int> ids;
    int crossSectionID;
    int directionID;
};

struct ElementSpec
{
    int id;
    int nodeBlockID;
    std::string name;
    int partID;
    uint8_t mapping;
    std::vector<GroupSpec> groups;
};

struct FaceSpec
{
    int id;
    int nodeBlockID;
    std::string name;
    int partID;
    uint8_t mapping;
    std::vector<int> refs;
    // Offset of each polygon's first entry in refs. A polygon ends where the next begins, the last
    // one at the end of refs: starts 0, 3, 7 with twelve refs give polygons of 3, 4 and 5 nodes.
    std::vector<int> starts;
    std::vector<int> ids;
};

struct GeometryStepSpec
{
    int number;
    std::string name;
    float time;
    int state;
    int geometryID;
    std::vector<int> faceSets;
    std::vector<int> elements;
};

struct ResultSpec
{
    int id;
    int dimension;
    int mapTo;
    int mapping;
    std::vector<float> values;
    // Empty when no IDs are written. Otherwise they must not repeat, as ExpectFixture looks up
    // each ID and expects the position it has in this list.
    std::vector<int> ids;
};

struct ResultStepSpec
{
    int number;
    std::string name;
    float time;
    int state;
    std::vector<int> results;
};

struct StepBlockSpec
{
    // Picks the block class in WriteFixture and with it the fields that count: sectionID for
    // scalar and vector blocks, relative and scale for displacement blocks.
    int type;
    int id;
    std::string name;
    // A negative value means that no result ID is given; the block then answers its own ID when
    // read back.
    int resultID;
    int sectionID;
    bool relative;
    float scale;
    std::vector<ResultStepSpec> steps;
};

// The vectors are written in the order of the members, except that geometry comes last.
// TextFileReadsTheSameAfterAnotherWrite depends on that order.
struct Fixture
{
    std::vector<NodeSpec> nodes;
    std::vector<ElementSpec> elements;
    std::vector<FaceSpec> faces;
    std::string geometryName;
    std::vector<GeometryStepSpec> geometry;
    std::vector<ResultSpec> results;
    std::vector<StepBlockSpec> stepBlocks;
};

// Values with few significant digits survive the text form's "%g".
float Value(int i, int k)
{
    // The remainder lies between 0 and 96, so the values run from -3 to 21 in steps of 0.25: i =
    // 1, k = 2 gives 13, hence 0.25. Quarters are exact in a float, so the comparisons after
    // reading can be bitwise.
    return 0.25f * static_cast<float>((i * 7 + k * 3) % 97) - 3.0f;
}

// Large counts make compressed sections; small ones keep the damaged-file
// runs quick.
Fixture MakeFixture(int numNodes, int numHexes, int numStatesBlockSteps)
{
    // The fixed node indices below go up to 10, so numNodes must be at least 11. Hexahedron IDs
    // start at 1000 and must stay below the quad IDs at 2001, which holds for up to 1001
    // hexahedrons.
    Fixture f;
    NodeSpec plain{1, {}, {}};
    for (int i = 0; i < numNodes; ++i)
        for (int k = 0; k < 3; ++k)
            plain.xyz.push_back(Value(i, k));
    f.nodes.push_back(plain);
    NodeSpec withIDs{2, {}, {}};
    for (int i = 0; i < 6; ++i)
    {
        for (int k = 0; k < 3; ++k)
            withIDs.xyz.push_back(Value(i + 50, k));
        // IDs 501, 503 up to 511 leave gaps, so an ID cannot pass for an index plus a constant.
        withIDs.ids.push_back(501 + i * 2);
    }
    f.nodes.push_back(withIDs);

    // Element block 1: two groups with IDs, the hexahedrons with a cross
    // section and a direction block.
    ElementSpec solid{1, 1, "Solid", 1, XJFElementBlock::kMapNodeIndices, {}};
    GroupSpec hexes{XJET_Hexahedron, {}, {}, 3, 4};
    for (int e = 0; e < numHexes; ++e)
    {
        // The modulo keeps the indices within the node block. With 12 nodes element 1 gets 3, 8,
        // 1, 6, 11, 4, 9, 2: still eight different nodes after wrapping.
        for (int k = 0; k < 8; ++k)
            hexes.connectivity.push_back((e * 3 + k * 5) % numNodes);
        hexes.ids.push_back(1000 + e);
    }
    GroupSpec quads{XJET_Quad, {0, 1, 2, 3, 3, 2, 4, 5, 5, 4, 6, 7}, {2001, 2003, 2002}, -1, -1};
    solid.groups.push_back(hexes);
    solid.groups.push_back(quads);
    f.elements.push_back(solid);
    // Element block 2: node IDs, no element IDs.
    ElementSpec beams{2, 2, "Frame", 7, XJFElementBlock::kMapNodeIDs, {}};
    // The fixture has no cross-section or direction blocks, so the IDs 3, 4 and 9 lead nowhere;
    // ResolveAllReferences is still expected to succeed.
    beams.groups.push_back({XJET_Beam, {501, 503, 503, 505, 505, 507}, {}, -1, 9});
    f.elements.push_back(beams);

    f.faces.push_back({3,
                       1,
                       "Skin",
                       2,
                       XJFIndexedFaceSetBlock::kMapNodeIndices,
                       {0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                       {0, 3, 7},
                       {31, 32, 33}});
    f.faces.push_back({4,
                       2,
                       "Cover",
                       -1,
                       XJFIndexedFaceSetBlock::kMapNodeIDs,
                       {501, 503, 505, 507, 509, 511},
                       {0, 3},
                       {}});

    f.geometryName = "Model";
    // The step numbers 1 and 3 leave out state 2, so ExpectFixture can ask which step holds in
    // between.
    f.geometry.push_back({1, "initial", 0.0f, 7, 10, {3}, {1}});
    f.geometry.push_back({3, "", 0.25f, 9, 11, {3, 4}, {1, 2}});

    auto scalars = [](int n, int seed)
    {
        std::vector<float> v;
        for (int i = 0; i < n; ++i)
            v.push_back(Value(i, seed));
        return v;
    };
    // Eight nodes for each hexahedron and four for each of the three quads: 300 hexahedrons give
    // 2412, and vector result 105 then has 7236 floats.
    const int numElementNodes = numHexes * 8 + 12;
    // All six mappings, with and without IDs, scalars and vectors.
    f.results.push_back({101, 1, 1, XJF_MAP_PER_NODE, scalars(numNodes, 1), {}});
    f.results.push_back(
        {102, 3, 2, XJF_MAP_PER_NODE, scalars(18, 2), {501, 503, 505, 507, 509, 511}});
    std::vector<int> elementIDs;
    for (int e = 0; e < numHexes; ++e)
        elementIDs.push_back(1000 + e);
    for (int id : {2001, 2003, 2002})
        elementIDs.push_back(id);
    f.results.push_back({103, 1, 1, XJF_MAP_PER_ELEMENT, scalars(numHexes + 3, 3), elementIDs});
    f.results.push_back({104, 1, 3, XJF_MAP_PER_FACE, scalars(3, 4), {}});
    f.results.push_back({105, 3, 1, XJF_MAP_PER_ELEMENT_NODE, scalars(numElementNodes * 3, 5), {}});
    f.results.push_back({106, 1, 1, XJF_MAP_PER_ELEMENT_FACE, scalars(4, 6), {11, 12, 13, 14}});
    f.results.push_back({107, 1, 1, XJF_MAP_PER_ELEMENT_FACE_NODE, scalars(16, 7), {}});
    // The IDs stand in another order than the polygon IDs of face set 3, so the lookup has to go
    // by ID: 31 is at position 1.
    f.results.push_back({108, 3, 3, XJF_MAP_PER_FACE, scalars(9, 8), {33, 31, 32}});

    f.stepBlocks.push_back(
        {XJF_BLOCK_CORVEXSCALAR,
         1,
         "Stress",
         5,
         2,
         false,
         1.0f,
         {{1, "load 1", 0.0f, 7, {101, 103, 104}}, {3, "", 0.25f, 9, {106, 107}}}});
    // Many steps: in compressed form the step records expand well beyond
    // their stored bytes.
    StepBlockSpec many{XJF_BLOCK_CORVEXSCALAR, 4, "Temperature", -1, -1, false, 1.0f, {}};
    for (int s = 0; s < numStatesBlockSteps; ++s)
        many.steps.push_back({s + 1, "", 0.5f * static_cast<float>(s), s + 100, {101}});
    f.stepBlocks.push_back(many);
    // The time is the largest finite float, which a text form with too few digits would turn into
    // another value or infinity.
    f.stepBlocks.push_back({XJF_BLOCK_CORVEXVECTOR,
                            2,
                            "Velocity",
                            6,
                            -1,
                            false,
                            1.0f,
                            {{1, "", 3.4028235e38f, 7, {102, 105, 108}}}});
    f.stepBlocks.push_back({XJF_BLOCK_CORVEXDISPLACEMENT,
                            3,
                            "Displacement",
                            7,
                            -1,
                            true,
                            2.0f,
                            {{1, "", 0.0f, 7, {102}}, {2, "", 0.5f, 8, {102}}}});
    return f;
}

// ---------------------------------------------------------------------------
// Writing

std::string WriteFixture(const Fixture& f, Form form)
{
    // CompressedSectionsAreSmaller keeps two files from this function at once, so it relies on
    // TempPath giving a new path for each call although the name is the same. The caller deletes
    // the file.
    const std::string path = TempPath("model.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    // Text passes false and false, binary true and false, compressed true and true. EXPECT is used
    // here because ASSERT needs a function that returns void.
    EXPECT_TRUE(writer.CreateOutputFile(form != kText, form == kCompressed));
    for (const NodeSpec& n : f.nodes)
    {
        XJFNodeBlock block(&writer, n.id);
        EXPECT_TRUE(block.SetNodes(n.xyz.data(), static_cast<int>(n.xyz.size() / 3),
                                   n.ids.empty() ? nullptr : n.ids.data()));
        EXPECT_TRUE(block.WriteBlock()) << Description(block);
    }
    for (const ElementSpec& e : f.elements)
    {
        XJFElementBlock block(&writer, e.id);
        block.SetName(e.name.c_str());
        block.SetNodeBlockID(e.nodeBlockID);
        block.SetNodeMapping(e.mapping);
        block.SetPartID(e.partID);
        for (const GroupSpec& g : e.groups)
        {
            const int n = static_cast<int>(g.connectivity.size()) / XJElementTypeNumNodes(g.type);
            EXPECT_TRUE(block.AddElements(g.type, g.connectivity.data(), n,
                                          g.ids.empty() ? nullptr : g.ids.data(), g.crossSectionID,
                                          g.directionID))
                << Description(block);
        }
        EXPECT_TRUE(block.WriteBlock()) << Description(block);
    }
    for (const FaceSpec& s : f.faces)
    {
        XJFIndexedFaceSetBlock block(&writer, s.id);
        block.SetName(s.name.c_str());
        block.SetNodeBlockID(s.nodeBlockID);
        block.SetNodeMapping(s.mapping);
        block.SetPartID(s.partID);
        EXPECT_TRUE(block.SetPolygons(s.refs.data(), static_cast<int>(s.refs.size()),
                                      s.starts.data(), static_cast<int>(s.starts.size())));
        block.SetPolygonIDs(ToArray(s.ids));
        EXPECT_TRUE(block.WriteBlock()) << Description(block);
    }
    for (const ResultSpec& r : f.results)
    {
        // The ID goes through SetID here, not through the constructor as for the other blocks.
        // SetDimension comes before SetResults, which gets a bare float pointer and a count of
        // results and so cannot tell scalars from vectors by itself.
        XJFResultBlock block(&writer, -1);
        block.SetID(r.id);
        block.SetDimension(r.dimension);
        block.SetMapping(r.mapping);
        block.SetMapToBlockID(r.mapTo);
        const int count = static_cast<int>(r.values.size()) / (r.dimension == 1 ? 1 : 3);
        EXPECT_TRUE(
            block.SetResults(r.values.data(), count, r.ids.empty() ? nullptr : r.ids.data()));
        EXPECT_TRUE(block.WriteBlock()) << Description(block);
    }
    for (const StepBlockSpec& s : f.stepBlocks)
    {
        // The three objects are built in each pass because pBlock must point to one that lives
        // until WriteBlock; just the one that fits the type is filled and written.
        XJFCorvexResultStepBlock* pBlock = nullptr;
        XJFCorvexScalarBlock scalar(&writer, s.id);
        XJFCorvexVectorBlock vector(&writer, s.id);
        XJFCorvexDisplacementBlock displacement(&writer, s.id);
        if (s.type == XJF_BLOCK_CORVEXSCALAR)
        {
            scalar.SetSectionID(s.sectionID);
            pBlock = &scalar;
        }
        else if (s.type == XJF_BLOCK_CORVEXVECTOR)
        {
            vector.SetSectionID(s.sectionID);
            pBlock = &vector;
        }
        else
        {
            displacement.SetRelative(s.relative);
            displacement.SetScaleFactor(s.scale);
            pBlock = &displacement;
        }
        pBlock->SetName(s.name.c_str());
        pBlock->SetResultID(s.resultID);
        for (const ResultStepSpec& step : s.steps)
        {
            XJFResultStep* pStep = new XJFResultStep();
            // The number is set before AddStep and the other fields afterwards through the same
            // pointer, so AddStep has to keep this very object. Nothing here deletes it.
            pStep->m_iStepNumber = step.number;
            EXPECT_TRUE(pBlock->AddStep(pStep));
            pStep->m_sName = step.name.c_str();
            pStep->m_fTime = step.time;
            pStep->m_iState = step.state;
            pStep->m_resultBlockIDs = ToArray(step.results);
        }
        EXPECT_TRUE(pBlock->WriteBlock()) << Description(*pBlock);
    }
    XJFCorvexGeometryBlock geometry(&writer, 1);
    geometry.SetName(f.geometryName.c_str());
    for (const GeometryStepSpec& s : f.geometry)
    {
        XJFGeometryStep* pStep = new XJFGeometryStep();
        pStep->m_iStepNumber = s.number;
        EXPECT_TRUE(geometry.AddStep(pStep));
        pStep->m_sName = s.name.c_str();
        pStep->m_fTime = s.time;
        pStep->m_iState = s.state;
        pStep->m_iGeometryID = s.geometryID;
        pStep->m_ifsBlockIDs = ToArray(s.faceSets);
        pStep->m_elementBlockIDs = ToArray(s.elements);
    }
    EXPECT_TRUE(geometry.WriteBlock()) << Description(geometry);
    EXPECT_TRUE(writer.CloseOutputFile());
    return path;
}

// ---------------------------------------------------------------------------
// Reading back

template <class T> T* Find(XJFParser& parser, int type, int id)
{
    // A block of another class gives null just as a missing one does. The function returns a value
    // and so cannot use ASSERT; callers check for null themselves before they use the pointer.
    T* pBlock = dynamic_cast<T*>(parser.FindBlock(type, id));
    EXPECT_NE(pBlock, nullptr) << "block type " << type << ", ID " << id;
    return pBlock;
}

// An ASSERT that fails ends this function but not the calling test, which goes on to delete the
// file and try the next form.
void ExpectFixture(const std::string& path, const Fixture& f, Form form)
{
    // The strict parse checks every line and resolves every reference.
    XJFParser reader(nullptr, path.c_str());
    reader.SetQuickScan(false);
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    EXPECT_EQ(reader.IsBinary(), form != kText);
    EXPECT_EQ(reader.IsCompressed(), form == kCompressed);
    for (int i = 0; i < reader.GetTotalNumBlocks(); ++i)
        ASSERT_TRUE(reader.GetBlockByIndex(i)->ReadBlock())
            << Description(*reader.GetBlockByIndex(i));
    ASSERT_TRUE(reader.ResolveAllReferences(nullptr)) << Description(reader);
    const bool binary = form != kText;

    for (const NodeSpec& n : f.nodes)
    {
        SCOPED_TRACE("nodes " + std::to_string(n.id));
        XJFNodeBlock* pBlock = Find<XJFNodeBlock>(reader, XJF_BLOCK_NODES, n.id);
        ASSERT_NE(pBlock, nullptr);
        ASSERT_EQ(pBlock->GetNumItems() * 3, static_cast<int>(n.xyz.size()));
        // The counts were compared first, so memcmp stays within both arrays; 4 is the size of a
        // float.
        EXPECT_EQ(std::memcmp(pBlock->GetNodes().GetData(), n.xyz.data(), n.xyz.size() * 4), 0);
        EXPECT_EQ(Items(pBlock->GetNodeIDs()), n.ids);
    }

    for (const ElementSpec& e : f.elements)
    {
        SCOPED_TRACE("elements " + std::to_string(e.id));
        XJFElementBlock* pBlock = Find<XJFElementBlock>(reader, XJF_BLOCK_ELEMENTS, e.id);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_STREQ(~pBlock->GetName(), e.name.c_str());
        EXPECT_EQ(pBlock->GetNodeBlockID(), e.nodeBlockID);
        EXPECT_EQ(pBlock->GetPartID(), e.partID);
        EXPECT_EQ(pBlock->GetNodeMapping(), e.mapping);
        ASSERT_EQ(pBlock->GetNumGroups(), static_cast<int>(e.groups.size()));
        for (size_t g = 0; g < e.groups.size(); ++g)
        {
            const XJFElementGroup* pGroup = pBlock->GetGroup(static_cast<int>(g));
            const GroupSpec& spec = e.groups[g];
            EXPECT_EQ(pGroup->m_iType, spec.type);
            EXPECT_EQ(Items(pGroup->m_connectivity), spec.connectivity);
            EXPECT_EQ(Items(pGroup->m_ids), spec.ids);
            EXPECT_EQ(pGroup->m_iCrossSectionID, spec.crossSectionID);
            EXPECT_EQ(pGroup->m_iDirectionID, spec.directionID);
        }
        // What the data model gets: the groups one after the other.
        const XJRef<XJDataFEMElements> pElements(pBlock->GetFEMElements());
        ASSERT_NE(pElements.Get(), nullptr) << Description(*pBlock);
        // Runs on across the groups, since the combined object has one numbering: after 300
        // hexahedrons the first quad is element 300.
        int element = 0;
        for (const GroupSpec& spec : e.groups)
        {
            const int nodesPer = XJElementTypeNumNodes(spec.type);
            for (size_t k = 0; k < spec.connectivity.size() / nodesPer; ++k, ++element)
            {
                ASSERT_EQ(pElements->GetElementType(element), spec.type);
                // Block 2 expects its node IDs here unchanged, so GetFEMElements must not turn IDs
                // into indices.
                EXPECT_EQ(std::memcmp(pElements->GetElementNodes(element),
                                      spec.connectivity.data() + k * nodesPer, nodesPer * 4),
                          0);
                EXPECT_EQ(pElements->GetElementID(element), spec.ids.empty() ? -1 : spec.ids[k]);
            }
        }
        EXPECT_EQ(pElements->GetNumElements(), element);
    }

    for (const FaceSpec& s : f.faces)
    {
        SCOPED_TRACE("face set " + std::to_string(s.id));
        XJFIndexedFaceSetBlock* pBlock =
            Find<XJFIndexedFaceSetBlock>(reader, XJF_BLOCK_INDEXEDFACESET, s.id);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_STREQ(~pBlock->GetName(), s.name.c_str());
        EXPECT_EQ(pBlock->GetNodeBlockID(), s.nodeBlockID);
        EXPECT_EQ(pBlock->GetPartID(), s.partID);
        EXPECT_EQ(pBlock->GetNodeMapping(), s.mapping);
        EXPECT_EQ(Items(pBlock->GetNodeIndices()), s.refs);
        EXPECT_EQ(Items(pBlock->GetPolygonStartIndices()), s.starts);
        EXPECT_EQ(Items(pBlock->GetPolygonIDs()), s.ids);
        const XJRef<XJPartIFS> pIFS(pBlock->GetIFS());
        ASSERT_NE(pIFS.Get(), nullptr);
        ASSERT_EQ(pIFS->GetNumPolygons(), static_cast<int>(s.starts.size()));
        EXPECT_EQ(Items(pIFS->GetPolygonNodeIndices()), s.refs);
        // The last polygon has no following start, so its size comes from the end of the
        // references: 12 - 7 = 5 for face set 3.
        const int last = static_cast<int>(s.starts.size()) - 1;
        EXPECT_EQ(pIFS->GetPolygonNodeCount(last),
                  static_cast<int>(s.refs.size()) - s.starts[last]);
    }

    XJFCorvexGeometryBlock* pGeometry =
        Find<XJFCorvexGeometryBlock>(reader, XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_STREQ(~pGeometry->GetName(), f.geometryName.c_str());
    ASSERT_EQ(pGeometry->GetNumSteps(), static_cast<int>(f.geometry.size()));
    for (size_t i = 0; i < f.geometry.size(); ++i)
    {
        const XJFGeometryStep* pStep = pGeometry->GetStep(static_cast<int>(i));
        const GeometryStepSpec& spec = f.geometry[i];
        EXPECT_EQ(pStep->m_iStepNumber, spec.number);
        EXPECT_STREQ(~pStep->m_sName, spec.name.c_str());
        EXPECT_EQ(pStep->m_fTime, spec.time);
        // The text form carries no states: each becomes its step number.
        EXPECT_EQ(pStep->m_iState, binary ? spec.state : spec.number);
        EXPECT_EQ(pStep->m_iGeometryID, spec.geometryID);
        EXPECT_EQ(Items(pStep->m_ifsBlockIDs), spec.faceSets);
        EXPECT_EQ(Items(pStep->m_elementBlockIDs), spec.elements);
    }
    // State 2 (index 1) is still the first step's; from state 3 the second.
    EXPECT_EQ(pGeometry->GetElementBlockID(1, 1), 1);
    // Parts are numbered with the face sets first and the element blocks after them. In step 1
    // face set 3 is part 0 and element block 1 is part 1; in step 3 the face sets take 0 and 1, so
    // part 3 is element block 2. The states asked for go by step number, not by the stored 7 and
    // 9.
    EXPECT_EQ(pGeometry->GetElementBlockID(2, 3), 2);
    EXPECT_STREQ(~pGeometry->GetPartName(1, 0), "Solid");

    for (const ResultSpec& r : f.results)
    {
        SCOPED_TRACE("results " + std::to_string(r.id));
        XJFResultBlock* pBlock = Find<XJFResultBlock>(reader, XJF_BLOCK_RESULTS, r.id);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetDimension(), r.dimension);
        EXPECT_EQ(pBlock->GetMapping(), r.mapping);
        EXPECT_EQ(pBlock->GetMapToBlockID(-1), r.mapTo);
        EXPECT_EQ(pBlock->HasIDs(), !r.ids.empty());
        EXPECT_EQ(Items(pBlock->GetIDs()), r.ids);
        // Scalars and vectors are kept in separate arrays. Comparing vectors as floats relies on
        // XJVector holding x, y and z next to each other without padding.
        const float* pValues =
            r.dimension == 1 ? pBlock->GetValues().GetData() : &pBlock->GetVectors().GetData()->x;
        ASSERT_EQ(pBlock->GetNumResults() * (r.dimension == 1 ? 1 : 3),
                  static_cast<int>(r.values.size()));
        EXPECT_EQ(std::memcmp(pValues, r.values.data(), r.values.size() * 4), 0);
        for (size_t k = 0; k < r.ids.size(); ++k)
            EXPECT_EQ(pBlock->GetResultIndex(r.ids[k]), static_cast<int>(k));
    }

    for (const StepBlockSpec& s : f.stepBlocks)
    {
        SCOPED_TRACE("step block " + std::to_string(s.type) + "/" + std::to_string(s.id));
        XJFCorvexResultStepBlock* pBlock = Find<XJFCorvexResultStepBlock>(reader, s.type, s.id);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_STREQ(~pBlock->GetName(), s.name.c_str());
        // Temperature is written with -1 and must answer 4, its own ID.
        EXPECT_EQ(pBlock->GetResultID(), s.resultID >= 0 ? s.resultID : s.id);
        if (s.type == XJF_BLOCK_CORVEXSCALAR)
        {
            EXPECT_EQ(static_cast<XJFCorvexScalarBlock*>(pBlock)->GetSectionID(), s.sectionID);
        }
        if (s.type == XJF_BLOCK_CORVEXVECTOR)
        {
            EXPECT_EQ(static_cast<XJFCorvexVectorBlock*>(pBlock)->GetSectionID(), s.sectionID);
        }
        if (s.type == XJF_BLOCK_CORVEXDISPLACEMENT)
        {
            auto* pDisplacement = static_cast<XJFCorvexDisplacementBlock*>(pBlock);
            EXPECT_EQ(pDisplacement->IsRelative(), s.relative);
            // Only the binary header carries the default scale.
            EXPECT_EQ(pDisplacement->GetScaleFactor(), binary ? s.scale : 1.0f);
        }
        ASSERT_EQ(pBlock->GetNumSteps(), static_cast<int>(s.steps.size()));
        for (size_t i = 0; i < s.steps.size(); ++i)
        {
            const XJFResultStep* pStep = pBlock->GetStep(static_cast<int>(i));
            const ResultStepSpec& spec = s.steps[i];
            EXPECT_EQ(pStep->m_iStepNumber, spec.number);
            EXPECT_STREQ(~pStep->m_sName, spec.name.c_str());
            EXPECT_EQ(pStep->m_fTime, spec.time);
            EXPECT_EQ(pStep->m_iState, binary ? spec.state : spec.number);
            EXPECT_EQ(Items(pStep->m_resultBlockIDs), spec.results);
        }
    }
    auto* pStress = Find<XJFCorvexScalarBlock>(reader, XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_NE(pStress, nullptr);
    // Stress has steps 1 and 3. State index 1 is state 2 and still belongs to step 1, whose third
    // result is 104. Index 5 lies behind the last step, which stays in force, and its second
    // result is 107.
    EXPECT_EQ(pStress->GetResultBlockID(1, 2), 104);
    EXPECT_EQ(pStress->GetResultBlockID(5, 1), 107);
    EXPECT_TRUE(pStress->HasResultMapping(XJF_MAP_PER_ELEMENT_FACE, -1));
    // The one result with this mapping is 105, which belongs to Velocity and not to a step of
    // Stress.
    EXPECT_FALSE(pStress->HasResultMapping(XJF_MAP_PER_ELEMENT_NODE, -1));
}
} // namespace XjfRoundTripTest

using namespace XjfRoundTripTest;

TEST(XjfModelRoundTrip, EveryFieldInEveryForm)
{
    const Fixture f = MakeFixture(1500, 300, 200);
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(form == kText ? "text" : form == kBinary ? "binary" : "compressed");
        const std::string path = WriteFixture(f, form);
        ExpectFixture(path, f, form);
        std::remove(path.c_str());
    }
}

TEST(XjfModelRoundTrip, CompressedSectionsAreSmaller)
{
    const Fixture f = MakeFixture(1500, 300, 200);
    const std::string plain = WriteFixture(f, kBinary);
    const std::string packed = WriteFixture(f, kCompressed);
    // Asks for less than half the size, since sections left raw by mistake would give about the
    // same size.
    EXPECT_LT(ReadFile(packed).size() * 2, ReadFile(plain).size());
    std::remove(plain.c_str());
    std::remove(packed.c_str());
}

TEST(XjfModelRoundTrip, TextFileReadsTheSameAfterAnotherWrite)
{
    // Writing what was read gives the same file again.
    const Fixture f = MakeFixture(40, 6, 5);
    const std::string first = WriteFixture(f, kText);
    XJFParser reader(nullptr, first.c_str());
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    for (int i = 0; i < reader.GetTotalNumBlocks(); ++i)
        ASSERT_TRUE(reader.GetBlockByIndex(i)->ReadBlock())
            << Description(*reader.GetBlockByIndex(i));
    // The reading parser writes too, so that the blocks find the node
    // blocks they refer to; in the order the fixture was written.
    const std::string second = TempPath("again.xjf");
    reader.SetOutputFileName(second.c_str());
    ASSERT_TRUE(reader.CreateOutputFile(false, false));
    // Must match the order in WriteFixture, otherwise the bytes differ although the content is
    // right. The fixture adds its step blocks in the same order of types, two scalars, a vector
    // and a displacement, so writing type by type restores it.
    const int order[] = {XJF_BLOCK_NODES,
                         XJF_BLOCK_ELEMENTS,
                         XJF_BLOCK_INDEXEDFACESET,
                         XJF_BLOCK_RESULTS,
                         XJF_BLOCK_CORVEXSCALAR,
                         XJF_BLOCK_CORVEXVECTOR,
                         XJF_BLOCK_CORVEXDISPLACEMENT,
                         XJF_BLOCK_CORVEXGEOMETRY};
    for (int type : order)
    {
        for (int k = 0; k < reader.GetNumBlocks(type); ++k)
        {
            XJFBlock* pBlock = reader.GetBlock(type, k);
            ASSERT_TRUE(pBlock->WriteBlock()) << Description(*pBlock);
        }
    }
    ASSERT_TRUE(reader.CloseOutputFile());
    const std::string again = ReadFile(second);
    EXPECT_EQ(again, ReadFile(first));
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// ---------------------------------------------------------------------------
// Damaged files: every parse and read either works or leaves an error, and
// nothing reads or writes out of bounds.

namespace XjfRoundTripTest
{
struct Outcome
{
    int runs = 0;
    // Counts the undamaged seed too, so it is 1 before the damaged copies begin.
    int parsed = 0;
    int silent = 0;
    std::string firstSilent;
};

// Runs one copy through parse, read and the getters. The answers of the getters are ignored,
// because damaged content may give any answer; what counts is that the calls return. Problems are
// collected in outcome rather than reported copy by copy.
void Exercise(const std::string& bytes, const std::string& path, const std::string& label,
              Outcome& outcome)
{
    RewriteFile(path, bytes);
    ++outcome.runs;
    auto silent = [&](const char* what)
    {
        if (outcome.silent++ == 0)
            outcome.firstSilent = label + ": " + what;
    };
    XJFParser parser(nullptr, path.c_str());
    if (!parser.ParseFile(nullptr))
    {
        if (parser.GetErrorCode() == 0)
            silent("parse");
        return;
    }
    ++outcome.parsed;
    for (int i = 0; i < parser.GetTotalNumBlocks(); ++i)
    {
        XJFBlock* pBlock = parser.GetBlockByIndex(i);
        const bool read = pBlock->ReadBlock();
        // Must be asked before ClearError below wipes the code.
        if (!read && pBlock->GetErrorCode() == 0)
            silent("read block");
        pBlock->GetInfoText();
        // A damaged reference may fail to resolve, which is allowed; its error is cleared and not
        // counted as a problem.
        pBlock->ResolveReferences();
        pBlock->ClearError();
        if (!read)
            continue;
        if (auto* pElements = dynamic_cast<XJFElementBlock*>(pBlock))
        {
            // Built for the caller, who drops it at once.
            XJRef<XJDataFEMElements>(pElements->GetFEMElements()).Reset();
            XJIntArray ids;
            pElements->GetCombinedElementIDArray(ids);
            // In the undamaged small model index 5 is the last element of block 1 but lies beyond
            // the three beams of block 2, and 1001 is the ID of the second hexahedron.
            pElements->GetElementID(5);
            pElements->FindElementIndex(1001);
        }
        else if (auto* pFaces = dynamic_cast<XJFIndexedFaceSetBlock*>(pBlock))
        {
            XJRef<XJPartIFS>(pFaces->GetIFS()).Reset();
        }
        else if (auto* pGeometry = dynamic_cast<XJFCorvexGeometryBlock*>(pBlock))
        {
            // Starts below zero and goes past the last step number, so the getters also meet
            // indices out of range.
            for (int state = -1; state < 5; ++state)
            {
                for (int part = -1; part < 4; ++part)
                {
                    pGeometry->GetIFSBlockID(state, part);
                    pGeometry->GetElementBlockID(state, part);
                    pGeometry->GetPartName(part, state);
                    float rgb[3];
                    pGeometry->GetPartColor(rgb, part, state);
                }
            }
        }
        else if (auto* pSteps = dynamic_cast<XJFCorvexResultStepBlock*>(pBlock))
        {
            for (int state = -1; state < 5; ++state)
            {
                pSteps->GetNumResultBlocks(state);
                pSteps->GetResultBlockID(state, 0);
            }
        }
        else if (auto* pResults = dynamic_cast<XJFResultBlock*>(pBlock))
        {
            // Neither 3 nor 502 is among the IDs listed in the fixture's results, so blocks with
            // IDs have to deal with a failed search.
            pResults->GetResultIndex(3);
            pResults->GetResultIndex(502);
        }
    }
}

// The string seed is the intact file, while randomSeed belongs to the damage plan. One path serves
// the intact file and its copies in turn.
void RunDamaged(const std::string& seed, int truncationStep, int flips, unsigned int randomSeed,
                const char* name)
{
    const std::string path = TempPath(std::string(name) + ".xjf");
    Outcome outcome;
    Exercise(seed, path, "seed", outcome);
    // If the seed did not parse, its copies would hardly get past the parse either and the run
    // would test little.
    ASSERT_EQ(outcome.parsed, 1) << name << ": the seed itself must parse";
    XJFCorruption::Plan plan;
    plan.truncationStep = truncationStep;
    plan.flips = flips;
    plan.randomSeed = randomSeed;
    XJFCorruption::ForEachDamagedCopy(seed, plan,
                                      [&](const std::string& bytes, const std::string& label)
                                      { Exercise(bytes, path, label, outcome); });
    std::remove(path.c_str());
    EXPECT_EQ(outcome.silent, 0) << name << ", first: " << outcome.firstSilent;
    // At least one damaged copy must parse besides the seed, or no damaged data would have reached
    // the block readers.
    EXPECT_GT(outcome.parsed, 1) << name;
}

std::string SmallModelBytes(Form form, int numNodes)
{
    // Three hexahedrons and four steps keep the file short, so that many cuts stay quick. numNodes
    // decides how large the node and per-node sections become.
    const Fixture f = MakeFixture(numNodes, 3, 4);
    const std::string path = WriteFixture(f, form);
    const std::string bytes = ReadFile(path);
    std::remove(path.c_str());
    return bytes;
}
} // namespace XjfRoundTripTest

TEST(XjfModelRoundTrip, DamagedBinaryFiles)
{
    RunDamaged(SmallModelBytes(kBinary, 12), 3, 1500, 5u, "binary");
}

TEST(XjfModelRoundTrip, DamagedCompressedFiles)
{
    // The per-node result of 1100 nodes is above the raw limit: a bzip2
    // section among raw ones.
    const std::string seed = SmallModelBytes(kCompressed, 1100);
    // This file is much longer than the binary seed, hence the wider cutting step of 41 and fewer
    // flips.
    RunDamaged(seed, 41, 400, 7u, "compressed");
}

TEST(XjfModelRoundTrip, DamagedTextFiles)
{
    RunDamaged(SmallModelBytes(kText, 12), 2, 1500, 9u, "text");
}

// The committed seeds (tests/data/xjf-seeds) cut at every position and
// flipped: files that stay the same when the writers change.
TEST(XjfModelRoundTrip, DamagedCommittedSeeds)
{
    const struct
    {
        const char* name;
        int flips;
    } seeds[] = {{"nodes-binary.xjf", 500},   {"nodes-compressed.xjf", 200},
                 {"nodes-text.xjf", 500},     {"model-binary.xjf", 500},
                 {"model-text.xjf", 500}};
    for (const auto& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        const std::string bytes =
            ReadFile(corvex_test::DataPath((std::string("xjf-seeds/") + seed.name).c_str()));
        ASSERT_FALSE(bytes.empty());
        RunDamaged(bytes, 1, seed.flips, 17u, seed.name);
    }
}

} // namespace test_xjf_roundtrip
