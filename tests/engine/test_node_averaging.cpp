/*
 * Averages results stored per element, face, polygon or their nodes onto the nodes of small
 * hand-made parts, and compares them with means worked out by hand. TestPart builds the nodes,
 * elements and polygons and hands them over as a topology; the result object gets a mapping and
 * values, and ComputeNodeAverage joins the two. The values must be laid out in the order the
 * mapping asks for, since they carry no node numbers of their own. Undefined or missing input is
 * left out of the mean, and a node that receives nothing stays undefined.
 */
#include "XJODataFEMElements.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_node_averaging
{

namespace NodeAveragingTest
{
// Stands for an undefined value in the tables. FLT_MAX is an ordinary number that equals itself,
// so expected arrays containing it can be compared directly.
const float U = FLT_MAX;

struct ElementSpec
{
    int type;
    std::vector<int> nodes;
};

// Owns one reference on each piece of a test part.
class TestPart
{
public:
    // Builds only the pieces asked for: no elements without specs, and one polygon per element
    // only with withPolygons. Polygon i then has the nodes of element i, so values per polygon and
    // per element share their expected averages.
    TestPart(int numNodes, const std::vector<ElementSpec>& specs, bool withPolygons)
    {
        nodes.Reset(new XJNodes);
        // The nodes simply lie on a line, because the expected averages are plain means that
        // depend on which elements share a node and not on shape or size.
        for (int i = 0; i < numNodes; ++i)
            nodes->AddNode(XJVector(float(i), 0, 0));
        if (!specs.empty())
        {
            // Allocate needs the total number of element nodes before the first element is filled
            // in.
            int length = 0;
            for (const auto& s : specs)
                length += static_cast<int>(s.nodes.size());
            elements.Reset(new XJDataFEMElements);
            const int n = static_cast<int>(specs.size());
            elements->Allocate(n, length, true, false, false, 0, true);
            int start = 0;
            for (int i = 0; i < n; ++i)
            {
                // Type and start index are set before the nodes, as SetElementNodes is given
                // neither a count nor a position for them.
                elements->SetElementType(i, specs[i].type);
                elements->SetStartIndex(i, start);
                elements->SetElementNodes(i, specs[i].nodes.data());
                start += static_cast<int>(specs[i].nodes.size());
            }
            if (withPolygons)
            {
                ifs.Reset(new XJPartIFS);
                for (const auto& s : specs)
                    ifs->AddGrowPolygon(s.nodes.data(), static_cast<unsigned char>(s.nodes.size()), -1);
            }
        }
    }
    TestPart(const TestPart&) = delete;
    TestPart& operator=(const TestPart&) = delete;

    // Pieces that were not built are passed on as missing, which is how the tests get incomplete
    // topologies.
    XJDataPartTopology Topology() const
    {
        return XJDataPartTopology(nodes.Get(), elements.Get(), ifs.Get());
    }

    XJRef<XJNodes> nodes;
    XJRef<XJDataFEMElements> elements;
    XJRef<XJPartIFS> ifs;
};

std::vector<float> Items(const XJFloatArray* a)
{
    // A missing array looks like an empty one here, so tests that care about the difference check
    // the pointer itself.
    if (!a)
        return {};
    return std::vector<float>(a->GetData(), a->GetData() + a->GetNumItems());
}

// Two quads sharing the edge 1-4: (0 1 4 3) and (1 2 5 4).
const std::vector<ElementSpec> kTwoQuads = {{XJET_Quad, {0, 1, 4, 3}}, {XJET_Quad, {1, 2, 5, 4}}};

TEST(NodeAvg, ScalarTableOverMappings)
{
    TestPart part(6, kTwoQuads, true);
    const struct
    {
        const char* what;
        int mapping;
        // Per element, the values 1 and 3 meet at the shared nodes 1 and 4, giving 2 there. Per
        // element node, the second quad's 10, 20, 30, 40 go to nodes 1, 2, 5, 4, so node 1 gets (2
        // + 10) / 2 = 6 and node 4 gets (3 + 40) / 2 = 21.5.
        std::vector<float> values;
        std::vector<float> expected; // empty: no node-average array
    } cases[] = {
        {"per node keeps no averages", 1, {0, 1, 2, 3, 4, 5}, {}},
        {"per element", 2, {1, 3}, {1, 2, 3, 1, 2, 3}},
        {"per element, one undefined", 2, {1, U}, {1, 1, U, 1, 1, U}},
        {"per element, short array", 2, {1}, {1, 1, U, 1, 1, U}},
        {"per element node", 3, {1, 2, 3, 4, 10, 20, 30, 40}, {1, 6, 20, 4, 21.5f, 30}},
        // Entries beyond the array end touch nothing.
        {"per element node, short", 3, {1, 2, 3, 4, 10, 20}, {1, 6, 20, 4, 3, U}},
        {"per element node, undefined", 3, {1, 2, U, 4, 10, 20, 30, 40}, {1, 6, 20, 4, 40, 30}},
        {"per element face", 4, {1, 3}, {1, 2, 3, 1, 2, 3}},
        {"per element face node", 5, {1, 2, 3, 4, 10, 20, 30, 40}, {1, 6, 20, 4, 21.5f, 30}},
        {"per polygon", 6, {1, 3}, {1, 2, 3, 1, 2, 3}},
        // An undefined polygon value is not averaged in.
        {"per polygon, undefined", 6, {U, 3}, {U, 3, 3, U, 3, 3}},
        {"per polygon node", 7, {1, 2, 3, 4, 10, 20, 30, 40}, {1, 6, 20, 4, 21.5f, 30}},
        {"unset mapping", 99, {1, 3}, {U, U, U, U, U, U}},
    };
    for (const auto& c : cases)
    {
        const XJRef<XJDataPartScalarResult> rRef(new XJDataPartScalarResult);
        XJDataPartScalarResult* r = rRef.Get();
        r->SetMapping(c.mapping);
        r->AddValues(c.values.data(), static_cast<int>(c.values.size()));
        r->CopyNodeAverageResults(XJFloatArray()); // stale averages must go
        // Returns true even where no averages come out, so the array has to be looked at as well.
        EXPECT_TRUE(r->ComputeNodeAverage(part.Topology())) << c.what;
        if (c.expected.empty())
        {
            EXPECT_EQ(r->GetNodeAverageValues(), nullptr) << c.what;
        }
        else
        {
            EXPECT_EQ(Items(r->GetNodeAverageValues()), c.expected) << c.what;
        }
        // The result keeps its own values and mapping.
        EXPECT_EQ(r->GetMapping(), c.mapping);
        EXPECT_EQ(r->GetNumResults(), static_cast<int>(c.values.size()));
    }
}

TEST(NodeAvg, AveragesServeNodeQueriesAndRanges)
{
    TestPart part(6, kTwoQuads, false);
    const XJRef<XJDataPartScalarResult> rRef(new XJDataPartScalarResult);
    XJDataPartScalarResult* r = rRef.Get();
    r->SetMapping(XJ_RM_PER_ELEMENT);
    const float values[] = {1, 3};
    r->AddValues(values, 2);
    ASSERT_TRUE(r->ComputeNodeAverage(part.Topology()));
    bool average = false;
    // The result holds no values per node, so the query falls back on the average (1 + 3) / 2 = 2
    // and says so through the flag.
    EXPECT_EQ(r->GetNodeValue(4, &average), 2.0f);
    EXPECT_TRUE(average);
    // Compares pointers: asking for values per node yields the average array itself.
    EXPECT_EQ(r->GetValuesForMapping(1), r->GetNodeAverageValues());
    // The range follows on the next update, not from the averaging itself.
    EXPECT_EQ(r->GetNodeAverageRange()->maxID, -1);
    r->UpdateRanges();
    EXPECT_EQ(r->GetNodeAverageRange()->min, 1.0f);
    EXPECT_EQ(r->GetNodeAverageRange()->max, 3.0f);
    // Nodes 2 and 5 both hold the maximum of 3, and the first of them is reported.
    EXPECT_EQ(r->GetNodeAverageRange()->maxID, 2);
}

TEST(NodeAvg, MissingTopologyLeavesNoAverages)
{
    TestPart surface(6, {}, false);
    TestPart noPolygons(6, kTwoQuads, false);
    const struct
    {
        const char* what;
        const TestPart* part;
        int mapping;
    } cases[] = {
        {"no elements, per element", &surface, 2},
        {"no face set, per polygon", &noPolygons, 6},
        {"no face set, per polygon node", &noPolygons, 7},
    };
    for (const auto& c : cases)
    {
        const XJRef<XJDataPartScalarResult> rRef(new XJDataPartScalarResult);
        XJDataPartScalarResult* r = rRef.Get();
        r->SetMapping(c.mapping);
        // One value is present, so it is the missing topology and not missing input that prevents
        // the averages.
        r->AddValue(1.0f);
        EXPECT_TRUE(r->ComputeNodeAverage(c.part->Topology())) << c.what;
        EXPECT_EQ(r->GetNodeAverageValues(), nullptr) << c.what;
    }
    // No nodes at all: nothing to average onto.
    const XJRef<XJDataPartScalarResult> rRef(new XJDataPartScalarResult);
    XJDataPartScalarResult* r = rRef.Get();
    r->SetMapping(XJ_RM_PER_ELEMENT);
    r->AddValue(1.0f);
    EXPECT_TRUE(r->ComputeNodeAverage(XJDataPartTopology()));
    EXPECT_EQ(r->GetNodeAverageValues(), nullptr);
}

TEST(NodeAvg, FaceNodeValuesFollowTheValueCountOfEachType)
{
    // A Triangle_6 carries 12 values, one per node of its four display
    // triangles ({0 3 5} {3 1 4} {4 2 5} {3 4 5}); the quad's 4 start after
    // them.
    TestPart part(8, {{XJET_Triangle6, {0, 1, 2, 3, 4, 5}}, {XJET_Quad, {1, 6, 7, 2}}}, false);
    XJRef<XJDataPartScalarResult> r(new XJDataPartScalarResult);
    r->SetMapping(XJ_RM_PER_ELEMENT_FACE_NODE);
    std::vector<float> values(12, 2.0f);
    values.insert(values.end(), {4, 4, 4, 4});
    r->AddValues(values.data(), static_cast<int>(values.size()));
    ASSERT_TRUE(r->ComputeNodeAverage(part.Topology()));
    // Nodes 1 and 2 are corners of the triangle and occur once in its display triangles, so each
    // averages one 2 and one 4 to 3. Had the quad's values been read from a wrong offset, nodes 6
    // and 7 would not both be 4.
    EXPECT_EQ(Items(r->GetNodeAverageValues()), (std::vector<float>{2, 3, 3, 2, 2, 2, 4, 4}));

    // Beams carry values per node of their line segments.
    TestPart beams(3, {{XJET_Beam3, {0, 1, 2}}}, false);
    r.Reset(new XJDataPartScalarResult);
    r->SetMapping(XJ_RM_PER_ELEMENT_FACE_NODE);
    // Two segments with two nodes each make four values. The middle node receives 3 and 5, which
    // gives 4.
    const float beamValues[] = {1, 3, 5, 7};
    r->AddValues(beamValues, 4);
    ASSERT_TRUE(r->ComputeNodeAverage(beams.Topology()));
    EXPECT_EQ(Items(r->GetNodeAverageValues()), (std::vector<float>{1, 4, 7}));
}

TEST(NodeAvg, HexahedronFaceNodesWalkTheFaceTable)
{
    // Every face-node value of face f is f + 1: a corner touches three
    // faces, so its average is the mean of those faces' numbers.
    TestPart part(8, {{XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}}}, false);
    const XJRef<XJDataPartScalarResult> rRef(new XJDataPartScalarResult);
    XJDataPartScalarResult* r = rRef.Get();
    r->SetMapping(XJ_RM_PER_ELEMENT_FACE_NODE);
    // The expected sums are built from the same face table that gives the order of the values, so
    // the test does not depend on how the faces are numbered.
    const XJElementTypeFace* faces = XJElementTypeFaces(XJET_Hexahedron);
    std::vector<float> expectedSum(8, 0.0f), expectedCount(8, 0.0f);
    for (int f = 0; f < XJElementTypeNumFaces(XJET_Hexahedron); ++f)
        for (int k = 0; k < faces[f].numNodes; ++k)
        {
            r->AddValue(float(f + 1));
            expectedSum[faces[f].nodes[k]] += float(f + 1);
            expectedCount[faces[f].nodes[k]] += 1.0f;
        }
    // Six faces with four nodes each.
    ASSERT_EQ(r->GetNumResults(), 24);
    ASSERT_TRUE(r->ComputeNodeAverage(part.Topology()));
    for (int n = 0; n < 8; ++n)
        EXPECT_FLOAT_EQ(r->GetNodeAverageValue(n), expectedSum[n] / expectedCount[n]) << n;
}

TEST(NodeAvg, VectorAveragesSkipUndefinedVectors)
{
    TestPart part(6, kTwoQuads, true);
    XJVector undefined;
    undefined.SetUndefined();
    const struct
    {
        const char* what;
        int mapping;
        std::vector<XJVector> vectors;
        // One undefined component makes the whole vector undefined: (3, U, 0) adds nothing to node
        // 1, which keeps (1, 0, 0), and node 2 belongs to no other element and stays undefined.
        XJVector shared, onlyFirst, onlySecond; // nodes 1, 0, 2
    } cases[] = {
        {"per element", 2, {XJVector(1, 0, 0), XJVector(3, 0, 6)}, XJVector(2, 0, 3),
         XJVector(1, 0, 0), XJVector(3, 0, 6)},
        {"per element, undefined", 2, {XJVector(1, 0, 0), XJVector(3, U, 0)}, XJVector(1, 0, 0),
         XJVector(1, 0, 0), undefined},
        {"per polygon, undefined", 6, {undefined, XJVector(3, 3, 3)}, XJVector(3, 3, 3), undefined,
         XJVector(3, 3, 3)},
    };
    for (const auto& c : cases)
    {
        const XJRef<XJDataPartVectorResult> rRef(new XJDataPartVectorResult);
        XJDataPartVectorResult* r = rRef.Get();
        r->SetMapping(c.mapping);
        for (const XJVector& v : c.vectors)
            r->AddVector(v);
        ASSERT_TRUE(r->ComputeNodeAverage(part.Topology())) << c.what;
        // Nodes without a defined vector still have their entry, so the array can be indexed by
        // node.
        ASSERT_EQ(r->GetNumNodeAverageVectors(), 6) << c.what;
        const XJVectorArray& avg = *r->GetNodeAverageVectors();
        EXPECT_EQ(avg[1], c.shared) << c.what;
        EXPECT_EQ(avg[0], c.onlyFirst) << c.what;
        EXPECT_EQ(avg[2], c.onlySecond) << c.what;
    }

    const XJRef<XJDataPartVectorResult> perNodeRef(new XJDataPartVectorResult);
    XJDataPartVectorResult* perNode = perNodeRef.Get();
    // No mapping is set, and a new vector result behaves as one per node, which keeps no averages.
    perNode->AddVector(XJVector(1, 1, 1));
    EXPECT_TRUE(perNode->ComputeNodeAverage(part.Topology()));
    EXPECT_EQ(perNode->GetNodeAverageVectors(), nullptr);
}

TEST(NodeAvg, ElementNodesOutsideThePartAreIgnored)
{
    // The second quad names node 9 of a six-node part.
    TestPart part(6, {{XJET_Quad, {0, 1, 4, 3}}, {XJET_Quad, {1, 2, 9, 4}}}, false);
    const XJRef<XJDataPartScalarResult> rRef(new XJDataPartScalarResult);
    XJDataPartScalarResult* r = rRef.Get();
    r->SetMapping(XJ_RM_PER_ELEMENT);
    const float values[] = {1, 3};
    r->AddValues(values, 2);
    ASSERT_TRUE(r->ComputeNodeAverage(part.Topology()));
    // Only the entry for node 9 is dropped; the second quad still gives its 3 to nodes 1, 2 and 4.
    // Node 5 belongs to no element and stays undefined.
    EXPECT_EQ(Items(r->GetNodeAverageValues()), (std::vector<float>{1, 2, 3, 1, 2, U}));
}
} // namespace NodeAveragingTest

} // namespace test_node_averaging
