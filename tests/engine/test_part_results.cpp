/*
 * Checks the result objects that hold scalar, vector, tensor, visibility and displacement data for
 * the elements and nodes of a part. Small element sets and value lists are built by helpers,
 * passed through the result under test and compared with numbers worked out by hand. Two things
 * recur: FLT_MAX marks an undefined value that ranges and means must skip, and the mapping decides
 * which run of values belongs to an element or node. Where values are stored per element node or
 * face node, the result needs the element object to find those runs, so that object must match the
 * stored values when items are inserted or removed.
 */
#include "XJODataFEMElements.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_part_results
{

namespace PartResultsTest
{
// Keeps a reference until the end of the scope, so the tests delete no result or element object
// themselves.
template <class T> using Held = XJRef<T>;

// The node list must be as long as the type requires, four for a quad, because SetElementNodes is
// given a pointer without a count.
struct ElementSpec
{
    int type;
    std::vector<int> nodes;
};

// Sums the node counts first, since all storage is allocated in one go, then fills the elements in
// order. For two quads the length is 8 and the starts are 0 and 4. Element i gets the ID 100 + i.
// The caller takes over the returned object.
XJDataFEMElements* MakeElements(const std::vector<ElementSpec>& specs)
{
    int length = 0;
    for (const auto& s : specs)
        length += static_cast<int>(s.nodes.size());
    XJDataFEMElements* elements = new XJDataFEMElements;
    const int n = static_cast<int>(specs.size());
    // EXPECT is used because ASSERT contains a bare return, which does not compile in a function
    // that returns a value.
    EXPECT_TRUE(elements->Allocate(n, length, true, true, true, 0, true));
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        // Type and start index are set before the nodes, because the node call receives neither of
        // them.
        elements->SetElementType(i, specs[i].type);
        elements->SetStartIndex(i, start);
        elements->SetElementNodes(i, specs[i].nodes.data());
        elements->SetElementID(i, 100 + i);
        elements->SetGlobalIndex(i, i);
        start += static_cast<int>(specs[i].nodes.size());
    }
    return elements;
}

XJFloatArray Floats(std::initializer_list<float> values)
{
    XJFloatArray a;
    for (float v : values)
        a.SetGrow(a.GetNumItems(), v);
    return a;
}

// A null array turns into a single -999, so a missing array shows up as a failed comparison and
// not as a crash, and stays distinct from an empty one.
std::vector<float> Items(const XJFloatArray* a)
{
    if (!a)
        return {-999.0f};
    return std::vector<float>(a->GetData(), a->GetData() + a->GetNumItems());
}

XJVector Undefined()
{
    XJVector v;
    v.SetUndefined();
    return v;
}

// Writing U in the tables marks an undefined entry; results are compared with it exactly.
const float U = FLT_MAX;

// Two quads sharing the edge 1-4: (0 1 4 3) and (1 2 5 4).
const std::vector<ElementSpec> kTwoQuads = {{XJET_Quad, {0, 1, 4, 3}}, {XJET_Quad, {1, 2, 5, 4}}};

// Of equal values the first index wins: the 1 at indices 1 and 2 reports 1. With nothing defined,
// the range stays inverted at 1e30 and -1e30 with both indices -1. The last row shows that 3e38,
// though below FLT_MAX, is skipped as undefined too.
TEST(PartRes, RangesSkipUndefinedValuesAndKeepFirstIndex)
{
    const struct
    {
        std::vector<float> values;
        float min, max;
        int minID, maxID;
    } cases[] = {
        {{3, 1, 1, 7}, 1, 7, 1, 3},
        {{U, U}, 1e30f, -1e30f, -1, -1},
        {{}, 1e30f, -1e30f, -1, -1},
        {{U, -2, 3e38f, 5, 5}, -2, 5, 1, 3},
    };
    for (const auto& c : cases)
    {
        Held<XJDataPartScalarResult> r(new XJDataPartScalarResult);
        r->AddValues(c.values.data(), static_cast<int>(c.values.size()));
        r->ComputeRanges();
        const XJFloatRangeIds* range = r->GetRange();
        EXPECT_EQ(range->min, c.min);
        EXPECT_EQ(range->max, c.max);
        EXPECT_EQ(range->minID, c.minID);
        EXPECT_EQ(range->maxID, c.maxID);
    }
}

// The range covers lengths: (3, 4, 0) gives 5 at index 0 and (0, 0, 1) gives 1 at index 1. One
// undefined component, as in (U, 0, 0), is enough to skip the vector.
TEST(PartRes, VectorLengthRanges)
{
    const struct
    {
        std::vector<XJVector> vectors;
        float min, max;
        int minID, maxID;
    } cases[] = {
        {{XJVector(3, 4, 0), XJVector(0, 0, 1)}, 1, 5, 1, 0},
        {{Undefined(), XJVector(0, 2, 0), XJVector(U, 0, 0)}, 2, 2, 1, 1},
        {{Undefined()}, 1e30f, -1e30f, -1, -1},
    };
    for (const auto& c : cases)
    {
        Held<XJDataPartVectorResult> r(new XJDataPartVectorResult);
        for (const XJVector& v : c.vectors)
            r->AddVector(v);
        r->ComputeRanges();
        EXPECT_FLOAT_EQ(r->GetRange()->min, c.min);
        EXPECT_FLOAT_EQ(r->GetRange()->max, c.max);
        EXPECT_EQ(r->GetRange()->minID, c.minID);
        EXPECT_EQ(r->GetRange()->maxID, c.maxID);
    }
}

// A new scalar result has the unset mapping 99, while a vector result starts at 1, per node.
// Reading outside the array, on either side, gives undefined.
TEST(PartRes, NewResultsAndOutOfRangeReads)
{
    Held<XJDataPartScalarResult> s(new XJDataPartScalarResult);
    EXPECT_EQ(s->GetMapping(), 99);
    EXPECT_EQ(s->GetNodeAverageValues(), nullptr);
    EXPECT_EQ(s->GetRange()->minID, -1);
    // The second argument asks for the new entries to be filled with undefined.
    ASSERT_TRUE(s->SetNumResults(3, true));
    EXPECT_EQ(Items(s->GetValues()), (std::vector<float>{U, U, U}));
    EXPECT_EQ(s->GetValue(3), U);
    EXPECT_EQ(s->GetValue(-1), U);
    EXPECT_EQ(s->GetNodeValue(-1), U);
    EXPECT_EQ(s->GetNodeAverageValue(0), U);
    s->SetNodeAverageValue(0, 1.0f); // no array: nothing happens
    EXPECT_EQ(s->GetNodeAverageValue(0), U);

    Held<XJDataPartVectorResult> v(new XJDataPartVectorResult);
    EXPECT_EQ(v->GetMapping(), 1);
    EXPECT_TRUE(v->GetVector(0).IsUndefined());
}

// Storing a value only widens the range and does not rescan: the maximum becomes 10 but its index
// is reset to -1, while the untouched minimum keeps index 0.
TEST(PartRes, SetValueWidensRangeWithoutIndex)
{
    Held<XJDataPartScalarResult> s(new XJDataPartScalarResult);
    s->SetValues(Floats({1, 2}));
    s->ComputeRanges();
    s->SetValue(1, 10.0f);
    EXPECT_EQ(s->GetRange()->max, 10.0f);
    EXPECT_EQ(s->GetRange()->maxID, -1);
    EXPECT_EQ(s->GetRange()->minID, 0);
    // Index 2 is one past the end. The store is ignored, so neither the count nor the minimum
    // changes.
    s->SetValue(2, -5.0f);
    EXPECT_EQ(s->GetNumResults(), 2);
    EXPECT_EQ(s->GetRange()->min, 1.0f);
}

// A result answers for its own mapping, here 2, per element. It also answers for mapping 1, per
// node, once it has node averages; before that, mapping 1 gives null like any mapping it does not
// hold.
TEST(PartRes, ValuesAndRangesForMapping)
{
    Held<XJDataPartScalarResult> s(new XJDataPartScalarResult);
    s->SetMapping(XJ_RM_PER_ELEMENT);
    s->SetValues(Floats({4, 8}));
    EXPECT_EQ(s->GetValuesForMapping(2), s->GetValues());
    EXPECT_EQ(s->GetValuesForMapping(1), nullptr);
    EXPECT_EQ(s->GetValuesForMapping(4), nullptr);
    s->CopyNodeAverageResults(Floats({5, 6, 7}));
    s->ComputeRanges();
    EXPECT_EQ(s->GetValuesForMapping(1), s->GetNodeAverageValues());
    EXPECT_EQ(s->GetRangeForMapping(2).max, 8.0f);
    EXPECT_EQ(s->GetRangeForMapping(1).max, 7.0f);
    // A mapping without values gives the empty, inverted range and not that of another mapping.
    EXPECT_EQ(s->GetRangeForMapping(3).minID, -1);
    EXPECT_EQ(s->GetRangeForMapping(3).min, 1e30f);

    // Given ranges survive an update until they are reset.
    XJFloatRangeIds given;
    // A range of -1 to 1 matches neither the values 4 and 8 nor the averages, so it is plain
    // whether it was kept or computed again.
    given.Set(-1, 1);
    s->SetRanges(given, given);
    s->UpdateRanges();
    EXPECT_EQ(s->GetRange()->max, 1.0f);
    s->ResetRanges();
    EXPECT_EQ(s->GetRange()->max, 8.0f);
}

TEST(PartRes, ElementValueByMapping)
{
    // A Triangle_6 (12 face-node values) ahead of a quad (4): the quad's
    // face-node values start at 12.
    Held<XJDataFEMElements> elements(
        MakeElements({{XJET_Triangle6, {0, 1, 2, 3, 4, 5}}, {XJET_Quad, {1, 6, 7, 2}}}));
    // Twelve values of 2 fill the first element's run. The quad's run then has one undefined
    // entry, so its mean is (4 + 4 + 8) / 3 = 16 / 3.
    std::vector<float> faceNodes(12, 2.0f);
    faceNodes.insert(faceNodes.end(), {4, 4, U, 8});

    // Means count only the defined values found. Element 1 uses nodes 1, 6, 7 and 2, so the
    // per-node row averages three ones and never touches the sevens. Per element node, its run
    // starts at 6, after the triangle's six nodes: (10 + 20 + 30 + 40) / 4 = 25, and with the run
    // cut short (10 + 20) / 2 = 15.
    const struct
    {
        const char* what;
        int mapping;
        std::vector<float> values;
        int element;
        float expected;
    } cases[] = {
        {"per element", 2, {5, 9}, 1, 9},
        {"per element, beyond the values", 2, {5}, 1, U},
        {"per node, one undefined node skipped", 1, {0, U, 1, 7, 7, 7, 1, 1}, 1, 1},
        {"per node, all undefined", 1, {U, U, U, U, U, U, U, U}, 1, U},
        {"per element node", 3, {1, 2, 3, 4, 5, 6, 10, 20, 30, 40}, 1, 25},
        {"per element node, short", 3, {1, 2, 3, 4, 5, 6, 10, 20}, 1, 15},
        {"per face", 4, {3, 6}, 1, 6},
        {"per face node after a Triangle_6", 5, faceNodes, 1, 16.0f / 3.0f},
        {"per face node of the Triangle_6", 5, faceNodes, 0, 2},
        {"per polygon", 6, {1, 2}, 0, U},
        {"unset", 99, {1, 2}, 0, U},
    };
    for (const auto& c : cases)
    {
        Held<XJDataPartScalarResult> s(new XJDataPartScalarResult);
        s->SetMapping(c.mapping);
        s->AddValues(c.values.data(), static_cast<int>(c.values.size()));
        // The flag is false only for mapping 2, where the element has a value of its own. For all
        // other mappings it is set to true, even when the answer is undefined.
        bool average = false;
        EXPECT_FLOAT_EQ(s->GetElementValue(c.element, elements.Get(), &average), c.expected)
            << c.what;
        EXPECT_EQ(average, c.mapping != 2) << c.what;
        // The element set holds two elements, so 2 and -1 are the nearest indices outside it, and
        // they must give undefined for every mapping.
        EXPECT_EQ(s->GetElementValue(2, elements.Get()), U) << c.what;
        EXPECT_EQ(s->GetElementValue(-1, elements.Get()), U) << c.what;
    }
}

// With values per element node, the entry is the element's start plus the local node: 4 + 2 = 6
// holds 30, read directly and not flagged as an average. Local node 4 does not exist in a quad and
// must not run on into other values.
TEST(PartRes, ElementNodeValue)
{
    Held<XJDataFEMElements> elements(MakeElements(kTwoQuads));
    Held<XJDataPartScalarResult> s(new XJDataPartScalarResult);
    s->SetMapping(XJ_RM_PER_ELEMENT_NODE);
    s->SetValues(Floats({1, 2, 3, 4, 10, 20, 30, 40}));
    bool average = true;
    EXPECT_EQ(s->GetElementNodeValue(1, 2, elements.Get(), &average), 30.0f);
    EXPECT_FALSE(average);
    EXPECT_EQ(s->GetElementNodeValue(1, 4, elements.Get()), U);

    // A per-element result has no value at a corner, so the lookup goes through the element's node
    // list to the node averages.
    s->SetMapping(XJ_RM_PER_ELEMENT);
    s->SetValues(Floats({1, 3}));
    s->CopyNodeAverageResults(Floats({0, 10, 20, 30, 40, 50}));
    // Local node 2 of the second quad is node 5.
    EXPECT_EQ(s->GetElementNodeValue(1, 2, elements.Get(), &average), 50.0f);
    EXPECT_TRUE(average);
}

// Each entry is a + t * (b - a): 0 + 0.25 * 10 = 2.5. An entry undefined on either side stays
// undefined. The mapping comes from the first result, as the second one never has its own set.
TEST(PartRes, InterpolationBetweenResults)
{
    Held<XJDataPartScalarResult> a(new XJDataPartScalarResult);
    Held<XJDataPartScalarResult> b(new XJDataPartScalarResult);
    a->SetMapping(XJ_RM_PER_NODE);
    a->SetValues(Floats({0, U, 4}));
    b->SetValues(Floats({10, 1, U}));
    a->CopyNodeAverageResults(Floats({0}));
    Held<XJDataPartScalarResult> r(new XJDataPartScalarResult);
    // Old averages are put in so the test can see that the call removes them when no new ones can
    // be formed.
    r->CopyNodeAverageResults(Floats({7, 7}));
    ASSERT_TRUE(r->CreateInterpolatedResult(*a, *b, 0.25f));
    EXPECT_EQ(Items(r->GetValues()), (std::vector<float>{2.5f, U, U}));
    EXPECT_EQ(r->GetMapping(), 1);
    // b has no averages, so none can be formed.
    EXPECT_EQ(r->GetNodeAverageValues(), nullptr);
    EXPECT_EQ(r->GetRange()->max, 2.5f);

    b->CopyNodeAverageResults(Floats({8}));
    ASSERT_TRUE(r->CreateInterpolatedResult(*a, *b, 0.5f));
    EXPECT_EQ(Items(r->GetNodeAverageValues()), (std::vector<float>{4}));

    Held<XJDataPartVectorResult> va(new XJDataPartVectorResult);
    Held<XJDataPartVectorResult> vb(new XJDataPartVectorResult);
    va->AddVector(XJVector(0, 0, 0));
    va->AddVector(XJVector(1, 1, 1));
    vb->AddVector(XJVector(4, 0, 0));
    // A single undefined component makes the whole interpolated vector undefined.
    vb->AddVector(XJVector(1, U, 1));
    Held<XJDataPartVectorResult> vr(new XJDataPartVectorResult);
    ASSERT_TRUE(vr->CreateInterpolatedResult(*va, *vb, 0.5f));
    EXPECT_EQ(vr->GetVector(0), XJVector(2, 0, 0));
    EXPECT_TRUE(vr->GetVector(1).IsUndefined());
    // The range is already up to date, since creating the interpolated result computes it.
    EXPECT_EQ(vr->GetRange()->max, 2.0f);
}

// The elements are passed in their state after the insertion, because the number of values to add
// is read from the new elements. Two hexes of eight nodes at position 1 turn 8 values into 24,
// with the old ones in front.
TEST(PartRes, InsertingElementsKeepsRunsInStep)
{
    // After insertion the elements hold hex 0 and the two new hexes 1, 2.
    Held<XJDataFEMElements> hexes(MakeElements({{XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}},
                                                {XJET_Hexahedron, {8, 9, 10, 11, 12, 13, 14, 15}},
                                                {XJET_Hexahedron, {1, 2, 3, 4, 5, 6, 7, 8}}}));
    Held<XJDataPartScalarResult> s(new XJDataPartScalarResult);
    s->SetMapping(XJ_RM_PER_ELEMENT_NODE);
    s->SetValues(Floats({1, 2, 3, 4, 5, 6, 7, 8}));
    // Averages no longer fit the changed mesh, so the insertion must drop them.
    s->CopyNodeAverageResults(Floats({1}));
    ASSERT_TRUE(s->InsertItems(false, 1, 2, hexes.Get()));
    ASSERT_EQ(s->GetNumResults(), 24);
    EXPECT_EQ(s->GetValue(7), 8.0f);
    for (int i = 8; i < 24; ++i)
        EXPECT_EQ(s->GetValue(i), U) << i;
    EXPECT_EQ(s->GetNodeAverageValues(), nullptr);

    // Per face node: a Triangle_6 inserted before a quad takes 12 values.
    Held<XJDataFEMElements> mixed(
        MakeElements({{XJET_Triangle6, {0, 1, 2, 3, 4, 5}}, {XJET_Quad, {1, 6, 7, 2}}}));
    Held<XJDataPartScalarResult> f(new XJDataPartScalarResult);
    f->SetMapping(XJ_RM_PER_ELEMENT_FACE_NODE);
    f->SetValues(Floats({1, 2, 3, 4}));
    // Inserting in front moves the quad's values behind twelve undefined ones, so the old first
    // value is found at index 12 of 16.
    ASSERT_TRUE(f->InsertItems(false, 0, 1, mixed.Get()));
    ASSERT_EQ(f->GetNumResults(), 16);
    EXPECT_EQ(f->GetValue(11), U);
    EXPECT_EQ(f->GetValue(12), 1.0f);
    // The mean (1 + 2 + 3 + 4) / 4 = 2.5 shows that the moved run is still found through the
    // element set.
    EXPECT_FLOAT_EQ(f->GetElementValue(1, mixed.Get()), 2.5f);

    // Inserted elements that the element object does not hold are refused.
    EXPECT_FALSE(f->InsertItems(false, 1, 5, mixed.Get()));
    // A refused insertion leaves the count as it was.
    EXPECT_EQ(f->GetNumResults(), 16);
}

// For removal the element object is passed as it was before, still holding the elements to be
// removed, because their run lengths are needed to cut the right values.
TEST(PartRes, RemovingItems)
{
    Held<XJDataFEMElements> elements(MakeElements(kTwoQuads));
    Held<XJDataPartScalarResult> perElement(new XJDataPartScalarResult);
    perElement->SetMapping(XJ_RM_PER_ELEMENT);
    perElement->SetValues(Floats({1, 3}));
    perElement->CopyNodeAverageResults(Floats({1, 2, 3, 1, 2, 3}));
    XJIntArray nodes;
    nodes.Add(0);
    nodes.Add(5);
    // Removing nodes leaves per-element values alone but drops the node averages, which are
    // indexed by node.
    ASSERT_TRUE(perElement->RemoveItems(true, nodes, elements.Get()));
    EXPECT_EQ(Items(perElement->GetValues()), (std::vector<float>{1, 3}));
    EXPECT_EQ(perElement->GetNodeAverageValues(), nullptr);

    Held<XJDataPartScalarResult> perNode(new XJDataPartScalarResult);
    perNode->SetMapping(XJ_RM_PER_NODE);
    perNode->SetValues(Floats({0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(perNode->RemoveItems(true, nodes, elements.Get()));
    EXPECT_EQ(Items(perNode->GetValues()), (std::vector<float>{1, 2, 3, 4}));

    Held<XJDataPartScalarResult> perElementNode(new XJDataPartScalarResult);
    perElementNode->SetMapping(XJ_RM_PER_ELEMENT_NODE);
    perElementNode->SetValues(Floats({1, 2, 3, 4, 10, 20, 30, 40}));
    XJIntArray first;
    first.Add(0);
    // The first quad owns the first four values, so the whole run goes and the second quad's run
    // moves to the front.
    ASSERT_TRUE(perElementNode->RemoveItems(false, first, elements.Get()));
    EXPECT_EQ(Items(perElementNode->GetValues()), (std::vector<float>{10, 20, 30, 40}));

    Held<XJDataFEMElements> mixed(
        MakeElements({{XJET_Triangle6, {0, 1, 2, 3, 4, 5}}, {XJET_Quad, {1, 6, 7, 2}}}));
    Held<XJDataPartScalarResult> faceNodes(new XJDataPartScalarResult);
    faceNodes->SetMapping(XJ_RM_PER_ELEMENT_FACE_NODE);
    faceNodes->SetNumResults(16, true);
    // Index 12 is the first value of the quad, after the twelve of the triangle. Once the triangle
    // is removed it must be at index 0, with 16 - 12 = 4 values left.
    faceNodes->SetValue(12, 7.0f);
    ASSERT_TRUE(faceNodes->RemoveItems(false, first, mixed.Get()));
    ASSERT_EQ(faceNodes->GetNumResults(), 4);
    EXPECT_EQ(faceNodes->GetValue(0), 7.0f);
}

// The target keeps its own mapping, so a caller that needs the source's must set it separately.
// Averages are replaced as a whole: two old entries become the source's one.
TEST(PartRes, CopyTakesValuesAndRangesNotMapping)
{
    Held<XJDataPartScalarResult> a(new XJDataPartScalarResult);
    a->SetMapping(XJ_RM_PER_ELEMENT);
    a->SetValues(Floats({2, 6}));
    a->CopyNodeAverageResults(Floats({4}));
    a->ComputeRanges();
    Held<XJDataPartScalarResult> b(new XJDataPartScalarResult);
    b->CopyNodeAverageResults(Floats({9, 9}));
    ASSERT_TRUE(b->Copy(*a));
    EXPECT_EQ(b->GetMapping(), 99);
    EXPECT_EQ(Items(b->GetValues()), (std::vector<float>{2, 6}));
    EXPECT_EQ(Items(b->GetNodeAverageValues()), (std::vector<float>{4}));
    EXPECT_EQ(b->GetRange()->max, 6.0f);

    Held<XJDataPartScalarResult> c(new XJDataPartScalarResult);
    // Averages in the target must disappear when the source has none, or they would belong to
    // other values.
    c->CopyNodeAverageResults(Floats({9}));
    Held<XJDataPartScalarResult> plain(new XJDataPartScalarResult);
    ASSERT_TRUE(c->Copy(*plain));
    EXPECT_EQ(c->GetNodeAverageValues(), nullptr);
}

// Growing keeps the stored vectors and fills the rest with undefined, a negative size is refused,
// and a size of 0 leaves no array at all.
TEST(PartRes, VectorSizing)
{
    Held<XJDataPartVectorResult> v(new XJDataPartVectorResult);
    ASSERT_TRUE(v->SetNumVectors(2, true));
    EXPECT_TRUE(v->GetVector(1).IsUndefined());
    v->SetVector(0, XJVector(1, 2, 3));
    ASSERT_TRUE(v->Realloc(4, true));
    EXPECT_EQ(v->GetVector(0), XJVector(1, 2, 3));
    EXPECT_TRUE(v->GetVector(3).IsUndefined());
    EXPECT_FALSE(v->Realloc(-1, true));
    ASSERT_TRUE(v->SetNumVectors(0, false));
    EXPECT_EQ(v->GetVectors(), nullptr);

    // Storing by node ID grows the array; the gap is undefined.
    XJNodes nodes(true, false);
    nodes.AddNode(XJVector(0, 0, 0), 11);
    nodes.AddNode(XJVector(1, 0, 0), 12);
    nodes.AddNode(XJVector(2, 0, 0), 13);
    // The ID 13 belongs to the node at index 2, so the empty array grows to three entries. An ID
    // that no node has, such as 14, stores nothing and returns false.
    ASSERT_TRUE(v->SetVectorByID(13, XJVector(5, 5, 5), &nodes));
    EXPECT_EQ(v->GetNumVectors(), 3);
    EXPECT_TRUE(v->GetVector(0).IsUndefined());
    EXPECT_EQ(v->GetVector(2), XJVector(5, 5, 5));
    EXPECT_FALSE(v->SetVectorByID(14, XJVector(1, 1, 1), &nodes));

    Held<XJDataFEMElements> elements(MakeElements(kTwoQuads));
    // The element set numbers its elements 100 and 101, so 100 reads entry 0 and 102 is unknown.
    EXPECT_EQ(v->GetVectorByElementID(100, elements.Get()), v->GetVector(0));
    EXPECT_TRUE(v->GetVectorByElementID(102, elements.Get()).IsUndefined());

    // Node insertion and removal keep vectors in step.
    v->SetVector(0, XJVector(1, 0, 0));
    // Two entries inserted at index 1 push the last vector from 2 to 4, and removing 1 and 2
    // brings it back to 2.
    ASSERT_TRUE(v->InsertItems(true, 1, 2));
    EXPECT_EQ(v->GetNumVectors(), 5);
    EXPECT_EQ(v->GetVector(4), XJVector(5, 5, 5));
    XJIntArray remove;
    remove.Add(1);
    remove.Add(2);
    ASSERT_TRUE(v->RemoveItems(true, remove));
    EXPECT_EQ(v->GetNumVectors(), 3);
    EXPECT_EQ(v->GetVector(2), XJVector(5, 5, 5));
    // Position 9 lies beyond the three vectors, so the insertion is refused.
    EXPECT_FALSE(v->InsertItems(true, 9, 1));
}

TEST(PartRes, CopyResultDataGrowsWithUndefinedGap)
{
    Held<XJDataPartVectorResult> source(new XJDataPartVectorResult);
    source->AddVector(XJVector(1, 1, 1));
    source->AddVector(XJVector(2, 2, 2));
    Held<XJDataPartVectorResult> target(new XJDataPartVectorResult);
    // The source's second vector has to land at index 2. The target starts empty, grows to three
    // entries, and entry 0 stays undefined because nothing was copied there.
    ASSERT_TRUE(target->CopyResultData(*source, 1, 2, 1));
    EXPECT_EQ(target->GetNumVectors(), 3);
    EXPECT_TRUE(target->GetVector(0).IsUndefined());
    EXPECT_EQ(target->GetVector(2), XJVector(2, 2, 2));
    EXPECT_FALSE(target->CopyResultData(*source, 1, 0, 2));
}

// Each tensor takes six floats, the three diagonal terms first, so 19 floats make three items. The
// second has an undefined component. The third has the diagonal 1, 1, 3 and a shear of 1 between
// the first two axes, which gives the principal values 0, 2 and 3.
TEST(PartRes, TensorPrincipalsMatricesAndRanges)
{
    Held<XJDataPartTensorResult> t(new XJDataPartTensorResult);
    EXPECT_EQ(t->GetMapping(), 99);
    // The matrices are built from the principal directions, so asking for them before
    // ComputePrincipals fails.
    EXPECT_FALSE(t->ComputeMatrices());
    // The 19th float is no item of its own.
    XJFloatArray* values =
        new XJFloatArray(Floats({2, 0, 0, 0, 0, 0, U, 1, 1, 0, 0, 0, 1, 1, 3, 1, 0, 0, 5}));
    t->SetValueArray(values);
    EXPECT_EQ(t->GetNumTensors(), 3);
    ASSERT_TRUE(t->ComputePrincipals());
    ASSERT_EQ(t->GetPrincipalValues()->GetNumItems(), 3);
    // Sorting makes this check independent of the order in which the principal values are stored;
    // the order itself is tested further down.
    auto sortedValues = [&](int i) {
        const XJVector p = (*t->GetPrincipalValues())[i];
        std::vector<float> v = {p.x, p.y, p.z};
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<float> first = sortedValues(0);
    EXPECT_NEAR(first[0], 0.0f, 1e-6f);
    EXPECT_NEAR(first[1], 0.0f, 1e-6f);
    EXPECT_NEAR(first[2], 2.0f, 1e-6f);
    const std::vector<float> third = sortedValues(2);
    EXPECT_NEAR(third[0], 0.0f, 1e-5f);
    EXPECT_NEAR(third[1], 2.0f, 1e-5f);
    EXPECT_NEAR(third[2], 3.0f, 1e-5f);
    EXPECT_TRUE((*t->GetPrincipalValues())[1].IsUndefined());
    // Directions are numbered from 1 to 3, so 0 has none.
    EXPECT_EQ(t->GetPrincipalDirections(0), nullptr);
    EXPECT_EQ(t->GetPrincipalDirections(3)->GetNumItems(), 3);

    ASSERT_TRUE(t->ComputeMatrices());
    ASSERT_EQ(t->GetMatrices()->GetNumItems(), 3);
    // The undefined item has no orientation.
    EXPECT_TRUE((*t->GetMatrices())[1].IsIdentity());
    // The others carry the x and y axes onto their first two directions,
    // as a rotation.
    for (int i : {0, 2})
    {
        const XJMatrix4& m = (*t->GetMatrices())[i];
        XJVector x(1, 0, 0), y(0, 1, 0);
        x.TransformVector(m);
        y.TransformVector(m);
        const XJVector d1 = (*t->GetPrincipalDirections(1))[i];
        const XJVector d2 = (*t->GetPrincipalDirections(2))[i];
        EXPECT_NEAR((x - d1).GetLength(), 0.0f, 1e-5f) << i;
        EXPECT_NEAR((y - d2).GetLength(), 0.0f, 1e-5f) << i;
        // A determinant of 1 rules out a mirrored set of axes, which the two direction checks
        // alone would let through.
        EXPECT_NEAR(m.GetDeterminant(), 1.0, 1e-5) << i;
    }
    // Component ranges skip single undefined values, not whole items. The second tensor is left
    // out for component 0 but still supplies the maximum 1 of component 1, where it comes before
    // the equal value of the third. Components run from 0 to 5, so 6 gives an empty range.
    t->ComputeComponentRanges();
    EXPECT_EQ(t->GetComponentRange(0).max, 2.0f);
    EXPECT_EQ(t->GetComponentRange(0).maxID, 0);
    EXPECT_EQ(t->GetComponentRange(1).max, 1.0f);
    EXPECT_EQ(t->GetComponentRange(1).maxID, 1);
    EXPECT_EQ(t->GetComponentRange(6).minID, -1);
    EXPECT_EQ(t->GetComponentRange(2).max, 3.0f);
    EXPECT_EQ(t->GetComponentRange(2).maxID, 2);
    // Principal values come largest first; the undefined item is skipped.
    t->ComputePrincipalRanges();
    EXPECT_NEAR(t->GetPrincipalRange(0).min, 2.0f, 1e-5f);
    EXPECT_EQ(t->GetPrincipalRange(0).minID, 0);
    EXPECT_NEAR(t->GetPrincipalRange(0).max, 3.0f, 1e-5f);
    EXPECT_EQ(t->GetPrincipalRange(0).maxID, 2);
    EXPECT_NEAR(t->GetPrincipalRange(1).max, 2.0f, 1e-5f);
    EXPECT_EQ(t->GetPrincipalRange(3).minID, -1);
}

// Only the lowest bit counts: 1 and 3 are visible, while 2 is not although it is nonzero. An index
// past the end counts as not visible.
TEST(PartRes, VisibilityBitZero)
{
    Held<XJDataPartVisibilityResult> v(new XJDataPartVisibilityResult);
    XJUbyteArray* bytes = new XJUbyteArray;
    for (uint8_t b : {1, 0, 2, 3})
        bytes->Add(b);
    v->SetVisibilityArray(bytes);
    EXPECT_TRUE(v->IsVisible(0));
    EXPECT_FALSE(v->IsVisible(1));
    EXPECT_FALSE(v->IsVisible(2));
    EXPECT_TRUE(v->IsVisible(3));
    EXPECT_FALSE(v->IsVisible(4));
    // The static form accepts a null result and answers null. The cast gives the null pointer the
    // type the call expects.
    EXPECT_EQ(XJDataPartVisibilityResult::GetVisibility(static_cast<XJDataPartVisibilityResult*>(nullptr)),
              nullptr);
    // Setting null leaves an empty array and not a null pointer, so the count can be read without
    // a check.
    v->SetVisibilityArray(nullptr);
    EXPECT_EQ(v->GetVisibility()->GetNumItems(), 0);
}

// Two nodes at rest and the same two displaced: node 0 by (0, 1, 0), length 1, and node 1 by (0,
// 0, 3), length 3. The displacement object stores the displaced positions, so its methods are
// given the rest nodes to work out the shifts.
class PartResDisplacements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rest.Reset(new XJNodes);
        rest->AddNode(XJVector(0, 0, 0));
        rest->AddNode(XJVector(1, 0, 0));
        moved = new XJNodes;
        moved->AddNode(XJVector(0, 1, 0));
        moved->AddNode(XJVector(1, 0, 3));
        d.Reset(new XJDataPartDisplacements);
        d->SetNodes(moved);
    }
    XJVector At(int i) const { return d->GetNodes()->GetCoordinates()[i]; }
    XJRef<XJNodes> rest;
    // Borrowed: SetUp gives the nodes to the displacement object, and the fixture does not delete
    // them.
    XJNodes* moved = nullptr;
    XJRef<XJDataPartDisplacements> d;
};

TEST_F(PartResDisplacements, RangeAndRescaling)
{
    d->ComputeRange(rest.Get());
    EXPECT_FLOAT_EQ(d->GetRange()->min, 1.0f);
    EXPECT_FLOAT_EQ(d->GetRange()->max, 3.0f);
    EXPECT_EQ(d->GetRange()->maxID, 1);

    // Without vectors the present shift is scaled by new factor over old. From 1 to 2, node 1 goes
    // from z = 3 to 6. A second call with 2 has the ratio 1 and must change nothing, so the factor
    // does not pile up.
    d->ApplyScaleFactor(rest.Get(), nullptr, 2.0f);
    EXPECT_EQ(d->GetScaleFactor(), 2.0f);
    EXPECT_EQ(At(0), XJVector(0, 2, 0));
    EXPECT_EQ(At(1), XJVector(1, 0, 6));
    d->ApplyScaleFactor(rest.Get(), nullptr, 2.0f);
    EXPECT_EQ(At(1), XJVector(1, 0, 6));
    // The bounding box must follow the moved nodes: y = 2 comes from node 0, z = 6 from node 1.
    XJBoundingBox box;
    ASSERT_NE(d->GetNodes()->GetBoundingBox(&box), nullptr);
    EXPECT_EQ(box.max, XJVector(1, 2, 6));

    // A factor of 0 cannot be rescaled from.
    d->SetScaleFactor(0.0f);
    d->ApplyScaleFactor(rest.Get(), nullptr, 5.0f);
    EXPECT_EQ(d->GetScaleFactor(), 0.0f);
    EXPECT_EQ(At(1), XJVector(1, 0, 6));
}

TEST_F(PartResDisplacements, FromVectorsAndCopy)
{
    Held<XJDataPartVectorResult> v(new XJDataPartVectorResult);
    v->AddVector(XJVector(0, 0, 1));
    v->AddVector(Undefined());
    // Given vectors, the positions are built anew as rest plus factor times vector, whatever was
    // there before: node 0 goes to z = 3 * 1. The undefined vector puts node 1 back at its rest
    // position.
    d->ApplyScaleFactor(rest.Get(), v.Get(), 3.0f);
    EXPECT_EQ(At(0), XJVector(0, 0, 3));
    EXPECT_EQ(At(1), XJVector(1, 0, 0));
    EXPECT_EQ(d->GetScaleFactor(), 3.0f);

    Held<XJDataPartDisplacements> copy(new XJDataPartDisplacements);
    ASSERT_TRUE(copy->Copy(*d));
    // The copy must have nodes of its own, or rescaling one object would move the other.
    ASSERT_NE(copy->GetNodes(), d->GetNodes());
    EXPECT_EQ(copy->GetNodes()->GetCoordinates()[0], XJVector(0, 0, 3));
    EXPECT_EQ(copy->GetScaleFactor(), 3.0f);
    EXPECT_EQ(XJDataPartDisplacements::GetNodes(static_cast<XJDataPartDisplacements*>(nullptr)),
              nullptr);
}
} // namespace PartResultsTest

} // namespace test_part_results
