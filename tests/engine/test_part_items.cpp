// What a part answers about its items: positions through its matrix,
// directions, scalar values and the texts labels and info lines show; and
// the frame and frame-set forwarders of those queries.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartDisplacements.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"
#include "XJOString.h"

#include "OneFEMPartFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_part_items
{

// The largest finite float marks a value as undefined. Scalar values are compared with it exactly,
// while vector components are only checked to lie above 2.99e38.
const float kUndef = 3.4028235e38f;

// Two quads side by side over nodes 0..5 at (x, y) = (0,0) (1,0) (2,0)
// (0,1) (1,1) (2,1); element 0 = {0, 1, 4, 3}, element 1 = {1, 2, 5, 4};
// polygon i shows element i. The frame set translates the part by +10 in x.
struct Model : one_fem_part_frame::OneFEMPartFrame
{
    // Borrowed for reading the undisplaced coordinates; the model never deletes it.
    XJNodes* nodes = nullptr;

    // With nodeIDs set, node i carries the ID 500 + i, so node 4 is 504. Without it, -1 is passed
    // for each node and the texts fall back to a numbered form.
    explicit Model(bool nodeIDs)
    {
        auto* elements = new XJDataFEMElements;
        const int a[4] = {0, 1, 4, 3};
        const int b[4] = {1, 2, 5, 4};
        XJElement ea, eb;
        ea.Set(XJET_Quad, a, 4, 100, -1);
        eb.Set(XJET_Quad, b, 4, 200, -1);
        elements->AddElement(ea);
        elements->AddElement(eb);

        auto* ifs = new XJPartIFS;
        // Two polygons of four corners take 2 * 4 = 8 node entries.
        ifs->Allocate(2, 8, true, 0, true, false, false);
        ifs->AddPolygon(a, 4, 0);
        ifs->AddPolygon(b, 4, 1);
        ifs->ComputeNumNodesPerPolygon();
        nodes = new XJNodes(nodeIDs);
        // Node i reads the pair at 2i and 2i + 1: node 4 takes entries 8 and 9, the point (1, 1).
        const float xy[12] = {0, 0, 1, 0, 2, 0, 0, 1, 1, 1, 2, 1};
        for (int i = 0; i < 6; ++i)
            nodes->AddNode(XJVector(xy[2 * i], xy[2 * i + 1], 0.0f), nodeIDs ? 500 + i : -1);

        Make(elements, ifs, nodes, one_fem_part_frame::kShifted | one_fem_part_frame::kBoxes);
    }
    // A test that gives the frame to a frame set must null the pointer first, or the frame would
    // be deleted twice. Deleting null does nothing.
    ~Model() { delete frame; }

    // Wraps the values in a data result with the given mapping, wraps that in a display result and
    // sets it on the part. Entry i of the list belongs to item i of the mapping, and a second call
    // puts another result in place of the first.
    void SetScalar(XJResultMapping mapping, const std::vector<float>& values)
    {
        auto* data = new XJDataPartScalarResult;
        data->SetMapping(mapping);
        XJFloatArray array;
        for (float v : values)
            array.SetGrow(array.GetNumItems(), v);
        data->SetValues(array);
        auto* result = new XJPartScalarResult;
        result->SetDataPartResult(data);
        part->SetScalarResult(result);
    }
};

// The four leading numbers identify the part for the frame's lookups: with 9 in place of the 2 a
// query finds nothing, and with -1 in place of the 3 the transformed query fails. The sub-index is
// narrowed to a byte, so it has to lie in 0 to 255.
XJPartItem Item(int index, int sub = XJPartItem::kNoSubIndex)
{
    return XJPartItem(3, 4, 1, 2, index, static_cast<uint8_t>(sub));
}

// A std::string makes gtest compare and print the characters; two char pointers would be compared
// by address.
std::string Str(const XJString& s)
{
    return std::string(~s);
}

// Expected points are the model's points plus 10 in x. Polygon 1 has corners at x = 1, 2, 2, 1,
// mean 1.5, hence 11.5. The part's box spans 0 to 2 and 0 to 1, so its centre (1, 0.5) is drawn at
// (11, 0.5).
TEST(PartItems, PositionsTable)
{
    Model model(false);
    // Only x is undefined here, and that is enough for the whole offset to count as absent.
    const XJVector none(kUndef, 0.0f, 0.0f);
    struct Case
    {
        const char* what;
        int type;
        int index;
        int sub;
        XJVector offset;
        bool ok;
        XJVector expected;
    } cases[] = {
        {"node", 1, 4, 255, XJVector(kUndef, kUndef, kUndef), true, XJVector(11, 1, 0)},
        {"node with offset", 1, 4, 255, XJVector(0, 0, 2), true, XJVector(11, 1, 2)},
        {"node, offset x undefined", 1, 4, 255, none, true, XJVector(11, 1, 0)},
        {"polygon ignores the offset", 2, 1, 255, XJVector(0, 0, 2), true, XJVector(11.5f, 0.5f, 0)},
        {"element centre", 4, 0, 255, none, true, XJVector(10.5f, 0.5f, 0)},
        {"element node 2 of element 0 is node 4", 5, 0, 2, none, true, XJVector(11, 1, 0)},
        {"part without offset: box centre", 9, 0, 255, none, true, XJVector(11, 0.5f, 0)},
        {"part with offset: the offset", 9, 0, 255, XJVector(3, 3, 3), true, XJVector(13, 3, 3)},
        {"polygon edge is not answered", 3, 0, 255, none, false, XJVector()},
        {"node beyond the nodes", 1, 6, 255, none, false, XJVector()},
        {"element beyond the elements", 4, 2, 255, none, false, XJVector()},
        {"element node beyond the element", 5, 0, 4, none, false, XJVector()},
        {"polygon beyond the face set", 2, -1, 255, none, false, XJVector()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The odd start value exposes a query that reports success without writing the point.
        XJVector p(-7, -7, -7);
        ASSERT_EQ(c.ok, model.part->GetItemPosition(c.type, Item(c.index, c.sub), c.offset, p));
        if (!c.ok)
            continue;
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        // Asked of the part itself, the transformed query must give exactly the same point, so
        // this comparison has no tolerance.
        XJVector q;
        EXPECT_TRUE(model.part->GetItemPositionTransformed(c.type, Item(c.index, c.sub), c.offset, q));
        EXPECT_EQ(p, q);
    }
    // Without transformations the matrix is left out.
    model.attributes->m_draw.m_bTransformations = false;
    XJVector p;
    ASSERT_TRUE(model.part->GetItemPosition(1, Item(4), none, p));
    EXPECT_EQ(p, XJVector(1, 1, 0));
}

// The part's direction goes through the inverse of the full matrix, translation included, so x =
// 11 comes back as 1. Other item types are refused.
TEST(PartItems, DirectionOnlyForThePart)
{
    Model model(false);
    XJVector d(0, 0, 0);
    // The vector starts at zero, so the huge components checked next prove that a refused query
    // overwrites its output with undefined.
    EXPECT_FALSE(model.part->GetItemDirection(1, Item(4), XJVector(1, 2, 3), d));
    EXPECT_GT(d.x, 2.99e38f);
    EXPECT_GT(d.z, 2.99e38f);
    ASSERT_TRUE(model.part->GetItemDirection(9, Item(0), XJVector(11, 2, 3), d));
    EXPECT_NEAR(d.x, 1.0f, 1e-5f); // taken back through the +10 translation
    EXPECT_NEAR(d.y, 2.0f, 1e-5f);
    EXPECT_NEAR(d.z, 3.0f, 1e-5f);
}

TEST(PartItems, ValuesTable)
{
    Model model(false);
    float v = 0.0f;
    // Starting from true lets the per-element rows show that a value read directly clears the
    // flag.
    bool interpolated = true;
    // No scalar result: undefined.
    EXPECT_FALSE(model.part->GetItemValue(4, Item(0), v, interpolated));
    EXPECT_EQ(v, kUndef);

    model.SetScalar(XJ_RM_PER_ELEMENT, {5.0f, kUndef});
    struct Case
    {
        int type;
        int index;
        bool ok;
        float value;
    } perElement[] = {
        {4, 0, true, 5.0f},   // own value
        {4, 1, false, kUndef}, // undefined stays undefined
        {2, 0, false, kUndef}, // polygons carry no value
        {9, 0, false, kUndef}, // nor does the part
        {4, 9, false, kUndef}, // no such element
    };
    // The value is compared in failing rows too, because a failed query must write undefined and
    // not leave the previous row's number. The flag is checked only on success.
    for (const Case& c : perElement)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.index);
        EXPECT_EQ(c.ok, model.part->GetItemValue(c.type, Item(c.index), v, interpolated));
        EXPECT_EQ(c.value, v);
        if (c.ok)
        {
            EXPECT_FALSE(interpolated);
        }
    }

    // Node i now carries the value i, and a node's own value is not reported as interpolated.
    model.SetScalar(XJ_RM_PER_NODE, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    ASSERT_TRUE(model.part->GetItemValue(1, Item(4), v, interpolated));
    EXPECT_EQ(v, 4.0f);
    EXPECT_FALSE(interpolated);
    // Element 0 = nodes 0, 1, 4, 3: the mean 2, interpolated from its nodes.
    ASSERT_TRUE(model.part->GetItemValue(4, Item(0), v, interpolated));
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_TRUE(interpolated);
}

// Without IDs an item is named by its index plus one: polygon 1 gives "#2" and node 4 gives "#5".
// Passing 4 adds the scalar line, while 0 and 1 leave it out. A polygon carries no value of its
// own, so its scalar line reads N/A.
TEST(PartItems, ScalarValueAndInfoTexts)
{
    Model model(false);
    model.SetScalar(XJ_RM_PER_NODE, {0.0f, 1.0f, 2.0f, 3.0f, 2.5f, 5.0f});
    XJString text;
    model.part->GetPolygonInfoText(1, 4, XJString("Poly "), "%.2f", text);
    EXPECT_EQ(Str(text), "Poly 1:#2\nScl: N/A");
    model.part->GetPolygonInfoText(1, 0, XJString("Poly "), "%.2f", text);
    EXPECT_EQ(Str(text), "Poly 1:#2");
    model.part->GetNodeInfoText(4, XJString("N "), 4, "%.2f", text);
    EXPECT_EQ(Str(text), "N 1:#5\nScl: 2.50");
    // The helper appends, so the text already present must survive. The mean is 6.5 / 4 = 1.625,
    // which "%.1f" prints as 1.6.
    text = "E";
    model.part->AppendScalarValueText(4, Item(0), "%.1f", text);
    EXPECT_EQ(Str(text), "E\nScl: 1.6 (interpolated)"); // mean of 0, 1, 2.5, 3

    Model withIDs(true);
    withIDs.part->GetNodeInfoText(4, XJString("N "), 1, "%g", text);
    EXPECT_EQ(Str(text), "N 504");
}

// The same type number means different things for nodes and elements: type 4 is N/A for a node but
// the first user property for an element.
TEST(PartItems, LabelTextsTable)
{
    Model model(false);
    Model withIDs(true);
    XJDataFEMElements* elements = model.dataPart->GetElements();
    ASSERT_TRUE(elements->SetNumUserProperties(3));
    // Only element 1 gets properties: 10, 20 and 30 for k = 0, 1, 2, which label types 4, 5 and 6
    // read back.
    for (int k = 0; k < 3; ++k)
        elements->SetUserProperty(k, 1, 10 * (k + 1));
    struct Case
    {
        const char* what;
        bool node;
        bool ids;
        int index;
        int face;
        int type;
        const char* text;
    } cases[] = {
        {"node index", true, false, 4, 0, 1, "4"},
        {"node ID without IDs", true, false, 4, 0, 2, "1:#5"},
        {"node ID", true, true, 4, 0, 2, "504"},
        {"node coordinate", true, false, 5, 0, 3, "2 1 0"},
        {"node type 4", true, false, 4, 0, 4, "N/A"},
        {"element index", false, false, 1, 0, 1, "1"},
        {"element ID", false, false, 1, 0, 2, "200"},
        {"element centre", false, false, 1, 255, 3, "1.5 0.5 0"},
        {"user property 1", false, false, 1, 0, 4, "10"},
        {"user property 2", false, false, 1, 0, 5, "20"},
        {"user property 3", false, false, 1, 0, 6, "30"},
        {"user property of a part without them", false, true, 1, 0, 4, "N/A"},
        {"element type 7", false, false, 1, 0, 7, "N/A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The ids column picks the model as well as the ID style. The second model has no user
        // properties, which is what the N/A row for element 1 relies on.
        const XJPart* part = c.ids ? withIDs.part : model.part;
        XJString text;
        if (c.node)
            part->GetNodeLabelText(c.index, c.type, text);
        else
            part->GetElementLabelText(c.index, c.face, c.type, text);
        EXPECT_EQ(Str(text), c.text);
    }
    XJString text;
    // The prefix stands before the angle brackets, and whole numbers print without decimals.
    XJPart::GetCoordinateLabelText(XJVector(1, 2.5f, -3), XJString("P"), text);
    EXPECT_EQ(Str(text), "P<1 2.5 -3>");
}

// Displaced nodes store full positions with the scale already applied. A drawn shift of 10 at
// scale 10 is a true shift of 10 / 10 = 1, so node 2 lies at z = 10 as drawn and z = 1 when
// unscaled. Its x stays 2, not 12, because this query leaves out the frame set's translation.
TEST(PartItems, NodePositionUndoesTheDisplacementScale)
{
    Model model(false);
    model.attributes->m_draw.m_bDisplacements = true;
    // Each position is the original plus (0, 0, 10), in the same node order, since the part pairs
    // the two sets by index.
    auto* moved = new XJNodes;
    for (int i = 0; i < 6; ++i)
        moved->AddNode(model.nodes->GetCoordinates()[i] + XJVector(0, 0, 10));
    auto* displayed = new XJDisplayNodes;
    displayed->SetNodes(moved);
    auto* data = new XJDataPartDisplacements;
    data->SetScaleFactor(10.0f);
    auto* displacements = new XJPartDisplacements;
    displacements->SetDisplayNodes(displayed);
    displacements->SetDataResult(data);
    model.part->SetDisplacements(displacements);

    XJVector p;
    ASSERT_TRUE(model.part->GetNodePosition(p, 2, true));
    EXPECT_EQ(p, XJVector(2, 0, 10));
    ASSERT_TRUE(model.part->GetNodePosition(p, 2, false));
    EXPECT_EQ(p, XJVector(2, 0, 1));
    // A scale of 0 cannot be divided out, so the drawn position is returned even when the true one
    // is asked for.
    data->SetScaleFactor(0.0f);
    ASSERT_TRUE(model.part->GetNodePosition(p, 2, false));
    EXPECT_EQ(p, XJVector(2, 0, 10));
    EXPECT_FALSE(model.part->GetNodePosition(p, 6, true));
    // The element centre with the true displacement, and as drawn.
    data->SetScaleFactor(10.0f);
    model.part->GetElementCenter(p, 0, false);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    model.part->GetElementCenter(p, 0, true);
    EXPECT_NEAR(p.z, 10.0f, 1e-5f);
    // There is no element 5. The call has no return value to check, so an undefined point is the
    // only sign of failure.
    model.part->GetElementCenter(p, 5, true);
    EXPECT_GT(p.x, 2.99e38f);
}

TEST(PartItems, FrameAndFrameSetForwardToThePart)
{
    Model model(false);
    model.frameSet->SetNumFrames(1);
    // From here the frame set owns the frame, which is why the test clears the model's pointer at
    // its end.
    model.frameSet->SetFrame(0, model.frame);
    const XJVector none(kUndef, kUndef, kUndef);
    XJVector p;
    // Node 5 lies at (2, 1, 0) and is drawn at (12, 1, 0); the frame and the frame set must both
    // give the drawn point.
    ASSERT_TRUE(model.frame->GetItemPosition(1, Item(5), none, p));
    EXPECT_EQ(p, XJVector(12, 1, 0));
    ASSERT_TRUE(model.frameSet->GetItemPosition(0, 1, Item(5), none, p));
    EXPECT_EQ(p, XJVector(12, 1, 0));
    ASSERT_TRUE(model.frameSet->GetItemPositionTransformed(0, 1, Item(5), none, p));
    EXPECT_EQ(p, XJVector(12, 1, 0));
    // Frame 0 is the only one, so 1 and -1 lie just outside the range on either side.
    EXPECT_FALSE(model.frameSet->GetItemPosition(1, 1, Item(5), none, p));
    EXPECT_FALSE(model.frameSet->GetItemPosition(-1, 1, Item(5), none, p));
    // An item of another part, or an incomplete one, finds nothing.
    EXPECT_FALSE(model.frame->GetItemPosition(1, XJPartItem(3, 4, 1, 9, 5), none, p));
    EXPECT_FALSE(model.frame->GetItemPosition(1, XJPartItem(3, 4, 1, 2, -1), none, p));
    // The transformed query wants the FEM model ID as well.
    EXPECT_FALSE(model.frame->GetItemPositionTransformed(1, XJPartItem(-1, 4, 1, 2, 5), none, p));

    model.SetScalar(XJ_RM_PER_NODE, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 7.0f});
    float v = 0.0f;
    bool interpolated = true;
    ASSERT_TRUE(model.frame->GetItemValue(1, Item(5), v, interpolated));
    EXPECT_EQ(v, 7.0f);
    EXPECT_FALSE(model.frame->GetItemValue(1, XJPartItem(3, 4, 1, 9, 5), v, interpolated));
    // The 7 read before must be gone: a lookup that matches no part also resets the value to
    // undefined.
    EXPECT_EQ(v, kUndef);
    model.frame = nullptr; // the frame set deletes it
}

// The record takes its ID from the node, 500 + 4, and its coordinates through the matrix, x = 1 +
// 10. Index 6 is one past the last node.
TEST(PartItems, NodeRecordThroughTheMatrix)
{
    Model model(true);
    XJNode node;
    ASSERT_TRUE(model.part->GetNode(4, node, true));
    EXPECT_EQ(node.id, 504);
    EXPECT_FLOAT_EQ(node.x, 11.0f);
    EXPECT_FLOAT_EQ(node.y, 1.0f);
    EXPECT_FALSE(model.part->GetNode(6, node, true));
}

TEST(PartItems, ElementAtAPointOfTheFrame)
{
    // One unit cube, drawn 10 to the right.
    Model model(false);
    auto* hex = new XJDataFEMElements;
    // Corners 0 to 3 go round the bottom face and 4 to 7 lie above them in the same order,
    // matching the coordinate table below.
    const int cube[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    XJElement e;
    e.Set(XJET_Hexahedron, cube, 8, 7, -1);
    hex->AddElement(e);
    model.dataPart->SetElements(hex);
    auto* corners = new XJNodes;
    const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : c)
        corners->AddNode(XJVector(p[0], p[1], p[2]));
    auto* display = new XJDisplayNodes;
    display->SetNodes(corners);
    model.part->SetDisplayNodes(display);
    // The display nodes and the data part share these nodes. The extra reference is held just
    // across SetNodes, so they cannot be freed during that call.
    XJRefCountClass::Retain(corners);
    model.dataPart->SetNodes(corners);
    XJRefCountClass::Release(corners);
    // The pass without the tree has to come first, because the tree built in the second pass stays
    // on the data part.
    for (bool tree : {false, true})
    {
        SCOPED_TRACE(tree);
        if (tree)
        {
            ASSERT_TRUE(model.dataPart->CreateSearchTree(true));
        }
        int element = -5;
        int face = -5;
        float distance = -5.0f;
        // The point is given as the frame shows it: x = 10.5 less the shift of 10 is 0.5, the
        // middle of the cube.
        EXPECT_TRUE(model.part->FindElementAtPoint(XJVector(10.5f, 0.5f, 0.5f), &element, &face,
                                                   &distance, tree, 0.0f));
        EXPECT_EQ(element, 0);
        // The distance is checked only for the tree search, where a point inside the element must
        // give exactly 0.
        if (tree)
        {
            EXPECT_EQ(distance, 0.0f);
        }
        // Inside the cube's model place, but not where the frame shows it.
        EXPECT_FALSE(model.part->FindElementAtPoint(XJVector(0.5f, 0.5f, 0.5f), &element, &face,
                                                    &distance, tree, 0.0f));
    }
}

} // namespace test_part_items
