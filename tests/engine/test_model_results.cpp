/*
 * Checks how result arrays of a whole model are dealt out to its parts, and how averages, ranges
 * and bounding boxes are then formed from the part entries. The helpers build small parts in
 * memory whose nodes and elements carry model indices, and the tests pass the topologies of these
 * parts to the result classes. CreateParts comes first in most of the tests, since node averages
 * and model ranges work on the entries it makes. Other tests add entries by hand to pin down
 * reference counts, empty slots and indices out of range. Expected values are small enough to
 * trace by hand.
 */
#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataModelResults.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_model_results
{

namespace ModelResultsTest
{
// Stands for an undefined value: CreateParts writes it where an item's source lies beyond the
// global array, and range computations pass over it.
const float U = FLT_MAX;

// Node numbers are local to the part, while modelIndex is the element's place in the model and
// decides which values of a global array it receives.
struct ElementSpec
{
    int type;
    std::vector<int> nodes;
    int modelIndex;
};

// A geometry part built in memory; every node and element knows its index in
// the model. Owns one reference on each piece.
class TestPart
{
public:
    // nodeSources holds the model index of each part node. The index also serves as the x
    // coordinate, so a node with source 9 lies at (9, 0, 0), which the displacement test relies
    // on.
    TestPart(const std::vector<int>& nodeSources, const std::vector<ElementSpec>& specs,
             bool withPolygons = false, bool withNeighbours = false)
    {
        nodes.Reset(new XJNodes(false, true));
        for (int s : nodeSources)
            nodes->AddNode(XJVector(float(s), 0, 0), -1, s);
        if (!specs.empty())
        {
            // The node lists lie end to end in one array, so it needs the sum of their lengths: a
            // triangle and a quad take 3 + 4 = 7 entries, with start indices 0 and 3.
            int length = 0;
            for (const auto& s : specs)
                length += static_cast<int>(s.nodes.size());
            elements.Reset(new XJDataFEMElements);
            const int n = static_cast<int>(specs.size());
            elements->Allocate(n, length, true, false, true, 0, true);
            int start = 0;
            for (int i = 0; i < n; ++i)
            {
                // SetElementNodes is given no count, so the type and the start index are set
                // before it.
                elements->SetElementType(i, specs[i].type);
                elements->SetStartIndex(i, start);
                elements->SetElementNodes(i, specs[i].nodes.data());
                elements->SetGlobalIndex(i, specs[i].modelIndex);
                start += static_cast<int>(specs[i].nodes.size());
            }
            if (withNeighbours)
            {
                // Runs after the loop because it needs the finished connectivity. EXPECT is used
                // since a fatal ASSERT returns from the function, which gtest does not allow in a
                // constructor.
                EXPECT_TRUE(elements->ComputeNeighbourInformation());
            }
        }
        if (withPolygons)
        {
            ifs.Reset(new XJPartIFS);
            // The polygon uses local nodes 0 to 2, so a part built with polygons needs at least
            // three nodes.
            const int tri[3] = {0, 1, 2};
            ifs->AddGrowPolygon(tri, 3, -1);
        }
    }
    TestPart(const TestPart&) = delete;
    TestPart& operator=(const TestPart&) = delete;

    // Passes plain pointers, null for elements or polygons the part was built without. The part
    // has to outlive the use of its topology.
    XJDataPartTopology Topology() const
    {
        return XJDataPartTopology(nodes.Get(), elements.Get(), ifs.Get());
    }

    XJRef<XJNodes> nodes;
    XJRef<XJDataFEMElements> elements;
    XJRef<XJPartIFS> ifs;
};

template <class T> using Held = XJRef<T>;

XJFloatArray Floats(const std::vector<float>& values)
{
    XJFloatArray a;
    // Setting the item one past the end appends it, so the order of the values is kept.
    for (float v : values)
        a.SetGrow(a.GetNumItems(), v);
    return a;
}

std::vector<float> Range(float first, int n)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + float(i));
    return v;
}

// A missing array becomes the single value -999, so that it compares unequal to an empty one. Test
// data must therefore not consist of just that value.
std::vector<float> Items(const XJFloatArray* a)
{
    if (!a)
        return {-999.0f};
    return std::vector<float>(a->GetData(), a->GetData() + a->GetNumItems());
}

// The first list is taken by value, so appending leaves the caller's list alone.
std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What Items returns for a part without values.
const std::vector<float> kNone = {-999.0f};

// For values per element node the runs follow model order: quad 0 of A takes 1 to 4, the triangle
// of B 5 to 7, quad 2 of A 8 to 11 and the last quad of B 12 to 15. With only 9 values, quad 2
// gets 8 and 9 and two undefined values, and the last quad gets four undefined ones.
TEST(ModelRes, CreatePartsWithTwoPartsAlternatingInModelOrder)
{
    // Model elements 0..3 alternate between part A (0, 2) and part B (1, 3);
    // a third part is a surface without elements.
    TestPart a({0, 1, 2, 3, 4, 5}, {{XJET_Quad, {0, 1, 4, 3}, 0}, {XJET_Quad, {1, 2, 5, 4}, 2}});
    TestPart b({6, 7, 8, 9, 10},
               {{XJET_Triangle, {0, 1, 2}, 1}, {XJET_Quad, {1, 3, 4, 2}, 3}});
    // Shares model node 2 with part A, so the value 102 goes to both parts. Having no elements, it
    // gets no entry for the element mappings.
    TestPart surface({2, 11, 12}, {}, true);
    const XJDataPartTopology parts[] = {a.Topology(), b.Topology(), surface.Topology()};

    const struct
    {
        const char* what;
        int mapping;
        std::vector<float> global;
        std::vector<float> a, b, surface;
    } cases[] = {
        {"per node", 1, Range(100, 13), Range(100, 6), Range(106, 5), {102, 111, 112}},
        {"per element", 2, {10, 11, 12, 13}, {10, 12}, {11, 13}, kNone},
        {"per element node", 3, Range(1, 15), Concat(Range(1, 4), Range(8, 4)),
         Concat(Range(5, 3), Range(12, 4)), kNone},
        {"per element node, global too short", 3, Range(1, 9), Concat(Range(1, 4), {8, 9, U, U}),
         {5, 6, 7, U, U, U, U}, kNone},
        {"per element, source beyond the array", 2, {10, 11, 12}, {10, 12}, {11, U}, kNone},
        // Without neighbour information per-face results have no parts.
        {"per face without neighbours", 4, {1, 2, 3, 4}, kNone, kNone, kNone},
        {"per polygon is not distributed", 6, {1, 2, 3}, kNone, kNone, kNone},
    };
    for (const auto& c : cases)
    {
        Held<XJDataScalarResult> r(new XJDataScalarResult);
        const XJFloatArray global = Floats(c.global);
        // Succeeds even when no part receives values; the three slots are still there, but empty.
        ASSERT_TRUE(r->CreateParts(c.mapping, global, parts, 3)) << c.what;
        ASSERT_EQ(r->GetNumParts(), 3) << c.what;
        EXPECT_EQ(Items(r->GetPartValues(0)), c.a) << c.what;
        EXPECT_EQ(Items(r->GetPartValues(1)), c.b) << c.what;
        EXPECT_EQ(Items(r->GetPartValues(2)), c.surface) << c.what;
        // The mapping is compared only if the first part has an entry, as it has none in the
        // per-face and per-polygon cases.
        if (r->GetPartResult(0))
        {
            EXPECT_EQ(r->GetMapping(), c.mapping) << c.what;
        }
    }
}

TEST(ModelRes, FaceNodeRunsStayInStepAcrossParts)
{
    // Model order: Triangle_6 (A, 12 values), quad (B, 4), quad (A, 4).
    TestPart a({0, 1, 2, 3, 4, 5, 6, 7},
               {{XJET_Triangle6, {0, 1, 2, 3, 4, 5}, 0}, {XJET_Quad, {1, 6, 7, 2}, 2}}, false, true);
    TestPart b({8, 9, 10, 11}, {{XJET_Quad, {0, 1, 2, 3}, 1}}, false, true);
    TestPart bWithoutNeighbours({8, 9, 10, 11}, {{XJET_Quad, {0, 1, 2, 3}, 1}});
    // Runs of 12 + 4 + 4 values: the first element of A reads 0 to 11, the quad of B 12 to 15 and
    // the second quad of A 16 to 19.
    const XJFloatArray global = Floats(Range(0, 20));

    const XJDataPartTopology parts[] = {a.Topology(), b.Topology()};
    Held<XJDataScalarResult> r(new XJDataScalarResult);
    ASSERT_TRUE(r->CreateParts(XJ_RM_PER_ELEMENT_FACE_NODE, global, parts, 2));
    EXPECT_EQ(Items(r->GetPartValues(0)), Concat(Range(0, 12), Range(16, 4)));
    EXPECT_EQ(Items(r->GetPartValues(1)), Range(12, 4));
    // The element value is the mean of its run: (16 + 17 + 18 + 19) / 4 = 17.5.
    EXPECT_FLOAT_EQ(r->GetPartResult(0)->GetElementValue(1, a.elements.Get()), 17.5f);

    // A part that takes no values still uses up its elements' runs.
    const XJDataPartTopology mixed[] = {a.Topology(), bWithoutNeighbours.Topology()};
    // The values 12 to 15 are skipped although B gets no entry. Without that, the second quad of A
    // would start at 12 instead of 16.
    ASSERT_TRUE(r->CreateParts(XJ_RM_PER_ELEMENT_FACE_NODE, global, mixed, 2));
    EXPECT_EQ(Items(r->GetPartValues(0)), Concat(Range(0, 12), Range(16, 4)));
    EXPECT_EQ(r->GetPartResult(1), nullptr);

    // Here an element takes a single value, even the Triangle_6 that took 12 per face node, so
    // three values serve the three elements.
    ASSERT_TRUE(r->CreateParts(XJ_RM_PER_ELEMENT_FACE, Floats({7, 8, 9}), parts, 2));
    EXPECT_EQ(Items(r->GetPartValues(0)), (std::vector<float>{7, 9}));
    EXPECT_EQ(Items(r->GetPartValues(1)), (std::vector<float>{8}));
}

TEST(ModelRes, CreatePartsEdgeCases)
{
    TestPart a({0, 1, 2, 3}, {{XJET_Quad, {0, 1, 2, 3}, 0}});
    XJNodes* plain = new XJNodes; // no source indices
    plain->AddNode(XJVector(0, 0, 0));
    Held<XJNodes> heldPlain(plain);
    // The second part has no nodes at all and the third has nodes that do not know their model
    // index. Neither can look up a value, yet both keep a slot so that part indices stay aligned.
    const XJDataPartTopology parts[] = {a.Topology(), XJDataPartTopology(),
                                        XJDataPartTopology(plain, nullptr, nullptr)};

    Held<XJDataScalarResult> r(new XJDataScalarResult);
    ASSERT_TRUE(r->CreateParts(XJ_RM_PER_NODE, Floats({1, 2, 3, 4}), parts, 3));
    EXPECT_EQ(r->GetNumParts(), 3);
    EXPECT_EQ(r->GetPartResult(1), nullptr);
    EXPECT_EQ(r->GetPartResult(2), nullptr);

    // An empty global array leaves no parts.
    ASSERT_TRUE(r->CreateParts(XJ_RM_PER_NODE, XJFloatArray(), parts, 3));
    // The three slots of the call before are gone as well, and without entries the mapping reads
    // 99. Vector results behave differently, see VectorResultsPerNode.
    EXPECT_EQ(r->GetNumParts(), 0);
    EXPECT_EQ(r->GetMapping(), 99);
    ASSERT_TRUE(r->CreateParts(XJ_RM_PER_NODE, Floats({1}), nullptr, 0));
    EXPECT_EQ(r->GetNumParts(), 0);
}

TEST(ModelRes, TwoQuadModelEndToEnd)
{
    // One part of two quads sharing the edge 1-4; a per-element array for
    // the whole model goes to the part, is averaged to the nodes, and the
    // model ranges follow.
    TestPart part({0, 1, 2, 3, 4, 5}, {{XJET_Quad, {0, 1, 4, 3}, 0}, {XJET_Quad, {1, 2, 5, 4}, 1}});
    const XJDataPartTopology parts[] = {part.Topology()};
    Held<XJDataScalarResult> r(new XJDataScalarResult);
    r->SetResultID(XJResultID(5, -1));
    ASSERT_TRUE(r->CreateParts(XJ_RM_PER_ELEMENT, Floats({1, 3}), parts, 1));
    ASSERT_TRUE(r->ComputeNodeAverage(parts, 1));
    // Nodes 0 and 3 touch only the first quad and get 1, nodes 2 and 5 only the second and get 3.
    // Nodes 1 and 4 lie on the shared edge and get (1 + 3) / 2 = 2.
    EXPECT_EQ(Items(r->GetPartNodeAverageValues(0)), (std::vector<float>{1, 2, 3, 1, 2, 3}));
    r->ComputeRanges();

    EXPECT_EQ(r->GetMapping(), 2);
    EXPECT_EQ(r->GetRange()->min, 1.0f);
    EXPECT_EQ(r->GetRange()->max, 3.0f);
    EXPECT_EQ(r->GetRange()->maxID, 1);
    EXPECT_EQ(r->GetNodeAverageRange()->max, 3.0f);
    // Nodes 2 and 5 both hold the maximum 3; the first one found is reported.
    EXPECT_EQ(r->GetNodeAverageRange()->maxID, 2);
    EXPECT_EQ(r->GetRangeForMapping(2).min, 1.0f);
    // Mapping 1 is answered from the node averages, as the values themselves are per element.
    // Mapping 3 has no data, so its range keeps the 1e30 minimum of an unset range.
    EXPECT_EQ(r->GetRangeForMapping(1).maxID, 2);
    EXPECT_EQ(r->GetRangeForMapping(3).min, 1e30f);
    EXPECT_EQ(r->GetResultID(), XJResultID(5, -1));
}

TEST(ModelRes, ModelRangesSpanTheParts)
{
    Held<XJDataScalarResult> r(new XJDataScalarResult);
    XJDataPartScalarResult* first = new XJDataPartScalarResult;
    XJDataPartScalarResult* second = new XJDataPartScalarResult;
    first->SetMapping(2);
    second->SetMapping(2);
    const float a[] = {5, 9};
    const float b[] = {U, -4};
    first->AddValues(a, 2);
    second->AddValues(b, 2);
    EXPECT_EQ(r->AddPartResult(first), 0);
    EXPECT_EQ(r->AddPartResult(nullptr), 1);
    EXPECT_EQ(r->AddPartResult(second), 2);
    // Given ranges of an entry are taken as they are.
    XJFloatRangeIds given;
    // The values of this entry end at 9, so a model maximum of 100 with ID 7 can only come from
    // the given range.
    given.Set(0, 100);
    given.maxID = 7;
    first->SetRanges(given, XJFloatRangeIds());
    r->ComputeRanges();
    EXPECT_EQ(r->GetRange()->min, -4.0f);
    // The ID is the index inside the part that holds the extreme: -4 is item 1 of the second
    // entry. The undefined item before it does not count.
    EXPECT_EQ(r->GetRange()->minID, 1);
    EXPECT_EQ(r->GetRange()->max, 100.0f);
    EXPECT_EQ(r->GetRange()->maxID, 7);
    EXPECT_EQ(r->GetNodeAverageRange()->minID, -1);
}

TEST(ModelRes, EntriesAreSharedByReference)
{
    // Another holder, such as a display part.
    XJRef<XJDataPartScalarResult> entry(new XJDataPartScalarResult);
    {
        Held<XJDataScalarResult> r(new XJDataScalarResult);
        // Setting slot 2 of an empty result grows it to three slots, with the first two empty.
        ASSERT_TRUE(r->SetPartResult(2, entry.Get()));
        EXPECT_EQ(r->GetNumParts(), 3);
        EXPECT_EQ(XJRefCountClass::GetRefCount(entry.Get()), 2);
        // Setting the same entry again must leave the count balanced, at one reference for the
        // local holder and one for the result.
        ASSERT_TRUE(r->SetPartResult(2, entry.Get()));
        EXPECT_EQ(XJRefCountClass::GetRefCount(entry.Get()), 2);
        EXPECT_EQ(r->GetPartResult(5), nullptr);
        EXPECT_EQ(r->GetPartValues(0), nullptr);
    }
    EXPECT_EQ(XJRefCountClass::GetRefCount(entry.Get()), 1);
    EXPECT_EQ(entry->GetMapping(), 99);

    Held<XJDataScalarResult> r(new XJDataScalarResult);
    r->SetPartResult(0, entry.Get());
    // Null empties the slot and gives back its reference.
    r->SetPartResult(0, nullptr);
    EXPECT_EQ(XJRefCountClass::GetRefCount(entry.Get()), 1);
    entry.Reset();

    Held<XJDataVisibilityResult> v(new XJDataVisibilityResult);
    ASSERT_TRUE(v->SetNumParts(2));
    v->SetPartResult(1, new XJDataPartVisibilityResult);
    ASSERT_TRUE(v->SetNumParts(1));
    EXPECT_EQ(v->GetNumParts(), 1);
    EXPECT_EQ(XJDataVisibilityResult::GetID(nullptr), -1);
    EXPECT_EQ(v->GetID(), -1);
}

TEST(ModelRes, VectorResultsPerNode)
{
    // The sources are out of order on purpose of the lookup: local node 0 reads global vector 2
    // and local node 1 reads vector 0. Node 7 of the other part lies beyond the three vectors and
    // becomes undefined.
    TestPart a({2, 0}, {{XJET_Beam, {0, 1}, 0}});
    TestPart b({1, 7}, {{XJET_Beam, {0, 1}, 1}});
    const XJDataPartTopology parts[] = {a.Topology(), b.Topology(), XJDataPartTopology()};
    XJVectorArray global;
    global.SetGrow(0, XJVector(3, 4, 0));
    global.SetGrow(1, XJVector(0, 0, 1));
    global.SetGrow(2, XJVector(0, 2, 0));

    Held<XJDataVectorResult> r(new XJDataVectorResult);
    ASSERT_TRUE(r->CreateParts(global, parts, 3));
    ASSERT_EQ(r->GetNumParts(), 3);
    EXPECT_EQ((*r->GetPartVectors(0))[0], XJVector(0, 2, 0));
    EXPECT_EQ((*r->GetPartVectors(0))[1], XJVector(3, 4, 0));
    EXPECT_EQ((*r->GetPartVectors(1))[0], XJVector(0, 0, 1));
    EXPECT_TRUE((*r->GetPartVectors(1))[1].IsUndefined());
    EXPECT_EQ(r->GetPartResult(2), nullptr);
    EXPECT_EQ(r->GetMapping(), 1);
    // The range is over vector lengths and is already filled by CreateParts: (0, 0, 1) gives 1 and
    // (3, 4, 0) gives 5.
    EXPECT_FLOAT_EQ(r->GetRange()->min, 1.0f);
    EXPECT_FLOAT_EQ(r->GetRange()->max, 5.0f);

    // An empty global array leaves the parts as they were.
    ASSERT_TRUE(r->CreateParts(XJVectorArray(), parts, 3));
    EXPECT_EQ(r->GetNumParts(), 3);

    // Turns the first part into a per-element result with one vector, which both beam nodes then
    // take as their average. The second part stays per node and gets no averages, but the call
    // still succeeds.
    r->GetPartResult(0)->SetMapping(XJ_RM_PER_ELEMENT);
    r->GetPartResult(0)->SetNumVectors(1, false);
    r->GetPartResult(0)->SetVector(0, XJVector(2, 0, 0));
    ASSERT_TRUE(r->ComputeNodeAverage(parts, 3));
    EXPECT_EQ((*r->GetPartNodeAverageVectors(0))[1], XJVector(2, 0, 0));
    EXPECT_EQ(r->GetPartNodeAverageVectors(1), nullptr);
}

TEST(ModelRes, DisplacementsFromDisplacedModelNodes)
{
    TestPart a({0, 1}, {{XJET_Beam, {0, 1}, 0}});
    TestPart b({2, 9}, {{XJET_Beam, {0, 1}, 1}});
    const XJDataPartTopology parts[] = {a.Topology(), b.Topology()};
    // Undisplaced node k lies at (k, 0, 0); the model moves each up by k.
    XJNodes global;
    for (int k = 0; k < 3; ++k)
        global.AddNode(XJVector(float(k), float(k), 0));

    Held<XJDataDisplacements> d(new XJDataDisplacements);
    XJBoundingBox box;
    EXPECT_FALSE(d->GetBoundingBox(box));
    ASSERT_TRUE(d->CreateParts(global, parts, 2));
    ASSERT_EQ(d->GetNumParts(), 2);
    const XJNodes* bNodes = d->GetPartDisplacements(1)->GetNodes();
    EXPECT_EQ(bNodes->GetCoordinates()[0], XJVector(2, 2, 0));
    // Node 9 is beyond the model nodes: it stays where the part has it.
    EXPECT_EQ(bNodes->GetCoordinates()[1], XJVector(9, 0, 0));
    // Lengths of the node movements: 0 and 1 in the first part, 2 and 0 in the second.
    EXPECT_FLOAT_EQ(d->GetRange()->min, 0.0f);
    EXPECT_FLOAT_EQ(d->GetRange()->max, 2.0f);

    ASSERT_TRUE(d->GetBoundingBox(box));
    EXPECT_EQ(box.min, XJVector(0, 0, 0));
    // The box encloses displaced positions: x = 9 comes from the node that stayed, y = 2 from
    // model node 2.
    EXPECT_EQ(box.max, XJVector(9, 2, 0));

    d->SetScaleFactor(parts, 2, nullptr, 3.0f);
    // Scaling starts from the undisplaced position: (2, 0, 0) plus 3 x (0, 2, 0). The pointer
    // fetched earlier sees the change, so the nodes are updated in place.
    EXPECT_EQ(bNodes->GetCoordinates()[0], XJVector(2, 6, 0));
    d->ComputeRange(parts, 2, true);
    EXPECT_FLOAT_EQ(d->GetRange()->max, 6.0f);
    // Index 0 is the node's place in its part; its model index is 2.
    EXPECT_EQ(d->GetRange()->maxID, 0);
    EXPECT_EQ(XJDataDisplacements::GetID(nullptr), -1);
}

TEST(ModelRes, TensorRangesOverParts)
{
    Held<XJDataTensorResult> t(new XJDataTensorResult);
    XJDataPartTensorResult* first = new XJDataPartTensorResult;
    XJDataPartTensorResult* second = new XJDataPartTensorResult;
    first->SetMapping(2);
    first->SetValueArray(new XJFloatArray(Floats({1, 2, 3, 4, 5, 6})));
    // An item has six components, so this entry holds two tensors. The second begins with an
    // undefined value, which must not become the maximum of component 0.
    second->SetValueArray(new XJFloatArray(Floats({-1, 0, 0, 0, 0, 9, U, 0, 0, 0, 0, 0})));
    t->AddPartResult(first);
    t->AddPartResult(nullptr);
    t->AddPartResult(second);
    EXPECT_EQ(t->GetMapping(), 2);
    // The principal values have to exist before ComputePrincipalRanges can use them. The null
    // entry in the middle is passed over and does not make the call fail.
    ASSERT_TRUE(t->ComputePrincipals());
    ASSERT_TRUE(t->ComputeMatrices());
    t->ComputeComponentRanges();
    t->ComputePrincipalRanges();
    EXPECT_EQ(t->GetComponentRange(0).min, -1.0f);
    EXPECT_EQ(t->GetComponentRange(0).max, 1.0f);
    EXPECT_EQ(t->GetComponentRange(5).max, 9.0f);
    EXPECT_EQ(t->GetComponentRange(5).maxID, 0);
    EXPECT_TRUE(t->GetPrincipalRange(0).IsValid());
    EXPECT_EQ(t->GetPrincipalRange(3).minID, -1);

    // An entry that cannot orient its items stops the loop.
    Held<XJDataTensorResult> empty(new XJDataTensorResult);
    empty->AddPartResult(new XJDataPartTensorResult);
    EXPECT_FALSE(empty->ComputeMatrices());
}

TEST(ModelRes, TransformationMatricesPerPart)
{
    Held<XJDataTransformations> t(new XJDataTransformations);
    ASSERT_TRUE(t->SetNumMatrices(2));
    ASSERT_NE(t->GetMatrix(1), nullptr);
    EXPECT_TRUE(t->GetMatrix(1)->IsIdentity());
    EXPECT_EQ(t->GetMatrix(2), nullptr);
    XJMatrix4 m;
    m.SetIdentity();
    m.m[12] = 5.0f;
    t->SetMatrix(0, m);
    // Index 4 is out of range with two matrices, so the call has no effect; the matrix added by
    // the later growth is still the identity.
    t->SetMatrix(4, m);
    // Growing keeps the matrices already set and starts the new one as the identity.
    ASSERT_TRUE(t->SetNumMatrices(3));
    EXPECT_EQ(t->GetMatrix(0)->m[12], 5.0f);
    EXPECT_TRUE(t->GetMatrix(2)->IsIdentity());
    EXPECT_EQ(XJDataTransformations::GetID(nullptr), -1);
}
} // namespace ModelResultsTest

} // namespace test_model_results
