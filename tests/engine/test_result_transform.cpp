/*
 * Checks how result vectors and tensors are expressed in a Cartesian, cylindrical or spherical
 * reference frame, first one value at a time and then over a whole part. Values are changed in
 * place, and FLT_MAX marks a component as undefined. For a part, the mapping picks the walk over
 * nodes or element nodes, the source indices lead to an item in the value block, and the node
 * position gives the local axes. Small fake types supply just the geometry and connectivity for
 * that walk. Refused input returns 0 and must leave the block as it was.
 */
#include "XJOResultTransform.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_result_transform
{

namespace ResTransTest
{
// A quarter turn in radians, rounded to float, so components that should vanish may come out as
// tiny values; the comparisons allow for that.
const float kQuarter = 1.5707964f;

// A part as the walk sees it: node positions and element connectivity.
struct FakeNodes
{
    XJVectorArray coordinates;
    const XJVectorArray* GetCoordinateArray() const { return &coordinates; }
};

struct FakeElements
{
    std::vector<std::vector<int>> connectivity;
    int GetNumElements() const { return int(connectivity.size()); }
    int GetNumElementNodes(int e) const { return int(connectivity[e].size()); }
    const int* GetElementNodes(int e) const { return connectivity[e].data(); }
};

// Serves as the template argument of the transform input, with no shared base class, so method
// names and signatures have to match what the walk calls.
struct FakePart
{
    FakeNodes nodes;
    FakeElements elements;
    // When false, GetElements returns null, which imitates a part that has nodes but no elements.
    bool hasElements = true;
    int GetNumNodes() const { return nodes.coordinates.GetNumItems(); }
    const FakeNodes* GetNodes() const { return &nodes; }
    const FakeElements* GetElements() const { return hasElements ? &elements : nullptr; }
    void AddNode(float x, float y, float z)
    {
        // Writing at the current count appends, so nodes are numbered from 0 in the order they are
        // added.
        nodes.coordinates.SetGrow(nodes.coordinates.GetNumItems(), XJVector(x, y, z));
    }
};

XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Compares as many components as expected holds; actual must point to at least that many floats.
void ExpectValues(const float* actual, const std::vector<float>& expected, const char* label)
{
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // The undefined marker must match exactly, while computed components get a tolerance of
        // 1e-5.
        if (expected[i] == FLT_MAX)
            EXPECT_EQ(actual[i], FLT_MAX) << label << " component " << i;
        else
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << label << " component " << i;
    }
}

// The tables fill this by position, so the field order matters. Types 0, 1 and 2 are Cartesian,
// cylindrical and spherical; rotations are in radians.
struct FrameSetup
{
    int type;
    float xRotation, yRotation;
    XJVector origin, direction;
};

XJResultTransform MakeTransform(const FrameSetup& s)
{
    XJResultTransform t;
    // A reference to the frame inside the transform, so the setters below take effect on the
    // object returned.
    XJReferenceFrame& f = t.GetReferenceFrame();
    f.SetType(s.type);
    f.SetXAxisRotation(s.xRotation);
    f.SetYAxisRotation(s.yRotation);
    f.SetOrigin(s.origin);
    f.SetDirection(s.direction);
    return t;
}

// Also used as a direction in one vector case: an axis of zero length defines no frame, so the
// result is undefined.
const XJVector kZero(0.0f, 0.0f, 0.0f);
const XJVector kAxisZ(0.0f, 0.0f, 1.0f);
} // namespace ResTransTest

using namespace ResTransTest;

TEST(ResTrans, DefaultsAreDisabledCartesianAboutZ)
{
    XJResultTransform t;
    // The transform calls in the other tests work without switching this on, so the flag does not
    // guard them; code that honours it has to test it itself.
    EXPECT_EQ(t.IsEnabled(), 0);
    const XJReferenceFrame& f = t.GetReferenceFrame();
    EXPECT_EQ(f.GetType(), XJReferenceFrame::kCartesian);
    EXPECT_TRUE(f.GetOrigin() == kZero);
    EXPECT_TRUE(f.GetDirection() == kAxisZ);
    EXPECT_EQ(f.GetXAxisRotation(), 0.0f);
    EXPECT_EQ(f.GetYAxisRotation(), 0.0f);
}

TEST(ResTrans, VectorTable)
{
    const float U = FLT_MAX;
    struct Case
    {
        const char* label;
        FrameSetup frame;
        // Cylindrical results are ordered radial, tangential, axial. At (0,2,0) the radial
        // direction is +y and the tangential one is -x, so (1,0,0) becomes (0,-1,0). For the
        // spherical case at (1,2,2) the radial unit vector is (1/3,2/3,2/3), and (2,4,4) gives 2/3
        // + 8/3 + 8/3 = 6.
        XJVector position;
        std::vector<float> in, out;
    } cases[] = {
        {"no rotation", {0, 0.0f, 0.0f, kZero, kAxisZ}, {5, 6, 7}, {1, 2, 3}, {1, 2, 3}},
        {"quarter turn about x",
         {0, kQuarter, 0.0f, kZero, kAxisZ},
         {5, 6, 7},
         {0, 1, 0},
         {0, 0, 1}},
        {"quarter turn about y",
         {0, 0.0f, kQuarter, kZero, kAxisZ},
         {5, 6, 7},
         {0, 0, 1},
         {1, 0, 0}},
        // x first, then y: (0,1,0) goes to z, then z to x.
        {"x then y", {0, kQuarter, kQuarter, kZero, kAxisZ}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {"cylindrical at (0,2,0)", {1, 0, 0, kZero, kAxisZ}, {0, 2, 0}, {1, 0, 0}, {0, -1, 0}},
        {"cylindrical radial", {1, 0, 0, kZero, kAxisZ}, {0, 2, 9}, {0, 3, 0}, {3, 0, 0}},
        {"cylindrical shifted origin",
         {1, 0, 0, {1, 1, 0}, kAxisZ},
         {1, 3, 0},
         {1, 0, 0},
         {0, -1, 0}},
        {"cylindrical on the axis", {1, 0, 0, kZero, kAxisZ}, {0, 0, 5}, {1, 2, 3}, {U, U, U}},
        {"cylindrical zero axis", {1, 0, 0, kZero, kZero}, {1, 0, 0}, {1, 2, 3}, {U, U, U}},
        {"spherical radial", {2, 0, 0, kZero, kAxisZ}, {1, 2, 2}, {2, 4, 4}, {6, 0, 0}},
        {"spherical at the origin", {2, 0, 0, kZero, kAxisZ}, {0, 0, 0}, {1, 0, 0}, {U, U, U}},
        {"undefined stays undefined",
         {0, kQuarter, 0, kZero, kAxisZ},
         {0, 0, 0},
         {U, U, U},
         {U, U, U}},
    };
    for (const Case& c : cases)
    {
        const XJResultTransform t = MakeTransform(c.frame);
        float v[3] = {c.in[0], c.in[1], c.in[2]};
        // The call succeeds even where the position has no radial direction, as on the axis; all
        // three components then become undefined, the axial one included.
        EXPECT_TRUE(t.TransformVector(v, c.position)) << c.label;
        ExpectValues(v, c.out, c.label);
    }
}

TEST(ResTrans, TensorTable)
{
    const float U = FLT_MAX;
    struct Case
    {
        const char* label;
        FrameSetup frame;
        // At (0,1,0) the x axis is the tangential direction with its sign reversed. A normal
        // component uses that direction twice, so the sign cancels and xx = 1 arrives as +1 in the
        // second slot.
        XJVector position;
        std::vector<float> in, out; // xx yy zz xy yz zx
    } cases[] = {
        {"no rotation",
         {0, 0, 0, kZero, kAxisZ},
         {1, 1, 1},
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6}},
        {"cylindrical xx at (0,1,0) is tangential",
         {1, 0, 0, kZero, kAxisZ},
         {0, 1, 0},
         {1, 0, 0, 0, 0, 0},
         {0, 1, 0, 0, 0, 0}},
        {"quarter turn about x moves yy to zz",
         {0, kQuarter, 0, kZero, kAxisZ},
         {0, 0, 0},
         {0, 1, 0, 0, 0, 0},
         {0, 0, 1, 0, 0, 0}},
        {"quarter turn about x moves xy to zx",
         {0, kQuarter, 0, kZero, kAxisZ},
         {0, 0, 0},
         {0, 0, 0, 1, 0, 0},
         {0, 0, 0, 0, 0, 1}},
        {"on the axis",
         {1, 0, 0, kZero, kAxisZ},
         {0, 0, -2},
         {1, 2, 3, 4, 5, 6},
         {U, U, U, U, U, U}},
    };
    for (const Case& c : cases)
    {
        const XJResultTransform t = MakeTransform(c.frame);
        float v[6];
        // The transform overwrites its argument, so it works on a copy and the table row stays
        // intact.
        for (int i = 0; i < 6; ++i)
            v[i] = c.in[i];
        EXPECT_TRUE(t.TransformTensor(v, c.position)) << c.label;
        ExpectValues(v, c.out, c.label);
    }
}

TEST(ResTrans, UnknownFrameTypeChangesNothing)
{
    XJResultTransform t;
    // Type 3 is beyond the three known types; the call reports false and keeps the values.
    t.GetReferenceFrame().SetType(3);
    float v[3] = {1, 2, 3};
    EXPECT_FALSE(t.TransformVector(v, XJVector(0, 2, 0)));
    ExpectValues(v, {1, 2, 3}, "type 3");
}

TEST(ResTrans, NodeValuesFollowTheirSourceIndices)
{
    FakePart part;
    part.AddNode(0, 2, 0); // value at block item 1
    part.AddNode(0, 0, 5); // on the axis; value at block item 0
    // Crossed on purpose: node 0 owns item 1 and node 1 owns item 0. A walk that paired nodes with
    // items by position would put the undefined values in the wrong item.
    XJIntArray source = Ints({1, 0});
    float block[6] = {1, 2, 3, 1, 0, 0};

    XJResultTransform t;
    t.GetReferenceFrame().SetType(XJReferenceFrame::kCylindrical);
    XJResultTransformInputT<FakePart> in;
    in.m_pPart = &part;
    in.m_pSourceIndices = &source;
    // Mapping 1 means one value per node; 3, used further down, means one per element node.
    in.m_iMapping = 1;
    in.m_iStride = 3;
    in.m_pValues = block;
    // Counts floats, not items: two items at stride 3 make 6.
    in.m_iNumValues = 6;
    ASSERT_EQ(t.TransformVectors(in), 1);
    ExpectValues(block, {FLT_MAX, FLT_MAX, FLT_MAX, 0, -1, 0}, "node walk");
}

TEST(ResTrans, ElementNodeValuesTakeThePositionOfTheirNode)
{
    FakePart part;
    part.AddNode(0, 2, 0);
    part.AddNode(2, 0, 0);
    part.AddNode(0, 0, 1);
    // A beam over nodes 1, 0 and a point on node 2 (on the axis).
    part.elements.connectivity = {{1, 0}, {2}};
    // Element nodes are numbered straight through the elements, so the three entries belong to
    // nodes 1, 0 and 2 in that order.
    XJIntArray source = Ints({0, 1, 2});
    // Stride 6 with vectors: only the first three floats of each item turn.
    float block[18];
    for (int i = 0; i < 3; ++i)
    {
        float* item = block + 6 * i;
        item[0] = 1, item[1] = 0, item[2] = 0, item[3] = 7, item[4] = 8, item[5] = 9;
    }

    XJResultTransform t;
    t.GetReferenceFrame().SetType(XJReferenceFrame::kCylindrical);
    XJResultTransformInputT<FakePart> in;
    in.m_pPart = &part;
    in.m_pSourceIndices = &source;
    in.m_iMapping = 3;
    in.m_iStride = 6;
    in.m_pValues = block;
    in.m_iNumValues = 18;
    ASSERT_EQ(t.TransformVectors(in), 1);
    // At (2,0,0) the x axis is itself radial, so this vector keeps its components. The trailing 7,
    // 8, 9 must survive in each item.
    ExpectValues(block, {1, 0, 0, 7, 8, 9}, "element node at (2,0,0)");
    ExpectValues(block + 6, {0, -1, 0, 7, 8, 9}, "element node at (0,2,0)");
    ExpectValues(block + 12, {FLT_MAX, FLT_MAX, FLT_MAX, 7, 8, 9}, "element node on the axis");
}

TEST(ResTrans, RefusedInputsLeaveTheBlockAlone)
{
    FakePart part;
    part.AddNode(0, 2, 0);
    part.AddNode(0, 3, 0);
    part.elements.connectivity = {{0, 1}};
    XJIntArray source = Ints({0, 1});
    // The first index is valid, so a walk that checked as it went would already have turned item 0
    // before meeting the bad one. An unchanged block shows that the indices are checked before
    // anything is written.
    XJIntArray farSource = Ints({0, 2}); // item 2 lies beyond the block
    // One index for a part with two nodes.
    XJIntArray shortSource = Ints({0});
    XJIntArray negativeSource = Ints({-1, 0});

    struct Case
    {
        const char* label;
        int frameType, mapping, stride;
        const XJIntArray* source;
        // A tensor needs six floats, so at stride 3 neighbouring items would overlap.
        bool tensors;
    } cases[] = {
        {"per element mapping", 1, 2, 3, &source, false},
        {"per face mapping", 1, 4, 3, &source, false},
        {"frame type 5", 5, 1, 3, &source, false},
        {"index beyond block", 1, 1, 3, &farSource, false},
        {"element node beyond block", 1, 3, 3, &farSource, false},
        {"too few source indices", 1, 1, 3, &shortSource, false},
        {"negative source index", 1, 1, 3, &negativeSource, false},
        {"stride below components", 1, 1, 3, &source, true},
    };
    for (const Case& c : cases)
    {
        // Filled afresh for each case. At both node positions a cylindrical transform would turn
        // (1,0,0) into (0,-1,0), so a wrongly accepted input shows up in the values.
        float block[6] = {1, 0, 0, 1, 0, 0};
        XJResultTransform t;
        t.GetReferenceFrame().SetType(c.frameType);
        XJResultTransformInputT<FakePart> in;
        in.m_pPart = &part;
        in.m_pSourceIndices = c.source;
        in.m_iMapping = c.mapping;
        in.m_iStride = c.stride;
        in.m_pValues = block;
        in.m_iNumValues = 6;
        const int result = c.tensors ? t.TransformTensors(in) : t.TransformVectors(in);
        EXPECT_EQ(result, 0) << c.label;
        ExpectValues(block, {1, 0, 0, 1, 0, 0}, c.label);
    }
}

TEST(ResTrans, ConnectivityOutsideThePartIsRefused)
{
    FakePart part;
    part.AddNode(0, 2, 0);
    // Node 0 exists and node 4 does not. Source and block are large enough for both element nodes,
    // which leaves the connectivity as the only reason to refuse.
    part.elements.connectivity = {{0, 4}};
    XJIntArray source = Ints({0, 1});
    float block[6] = {1, 0, 0, 1, 0, 0};
    XJResultTransform t;
    t.GetReferenceFrame().SetType(XJReferenceFrame::kCylindrical);
    XJResultTransformInputT<FakePart> in;
    in.m_pPart = &part;
    in.m_pSourceIndices = &source;
    in.m_iMapping = 3;
    in.m_iStride = 3;
    in.m_pValues = block;
    in.m_iNumValues = 6;
    EXPECT_EQ(t.TransformVectors(in), 0);
    ExpectValues(block, {1, 0, 0, 1, 0, 0}, "node 4 does not exist");
}

TEST(ResTrans, PartWithoutElementsIsLeftAlone)
{
    FakePart part;
    part.AddNode(0, 2, 0);
    part.hasElements = false;
    XJIntArray source = Ints({0});
    float block[3] = {1, 0, 0};
    XJResultTransform t;
    t.GetReferenceFrame().SetType(XJReferenceFrame::kCylindrical);
    XJResultTransformInputT<FakePart> in;
    in.m_pPart = &part;
    in.m_pSourceIndices = &source;
    in.m_iMapping = 3;
    in.m_iStride = 3;
    in.m_pValues = block;
    in.m_iNumValues = 3;
    // With no elements there are no element nodes to visit, which counts as success and not as a
    // refusal.
    EXPECT_EQ(t.TransformVectors(in), 1);
    ExpectValues(block, {1, 0, 0}, "no elements");
}

TEST(ResTrans, CartesianTensorsOfAPartTurnTogether)
{
    FakePart part;
    part.AddNode(0, 0, 0);
    part.AddNode(10, 0, 0);
    XJIntArray source = Ints({0, 1});
    float block[12] = {0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0};
    XJResultTransform t;
    // The frame keeps its default Cartesian type, where the turn does not depend on position. Both
    // nodes move yy to zz alike, and the node at the origin stays defined, unlike in a cylindrical
    // frame.
    t.GetReferenceFrame().SetXAxisRotation(kQuarter);
    XJResultTransformInputT<FakePart> in;
    in.m_pPart = &part;
    in.m_pSourceIndices = &source;
    in.m_iMapping = 1;
    in.m_iStride = 6;
    in.m_pValues = block;
    in.m_iNumValues = 12;
    ASSERT_EQ(t.TransformTensors(in), 1);
    ExpectValues(block, {0, 0, 1, 0, 0, 0}, "first node");
    // The differing inputs 1 and 2 show that each item is turned from its own values.
    ExpectValues(block + 6, {0, 0, 2, 0, 0, 0}, "second node");
}

} // namespace test_result_transform
