// Picking through a frame set: part picking (visibility, polygon flags,
// transformations, element data), the frame's ray modes by draw style,
// mirror copies, and selecting what was picked.
#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJONumericArrays.h"
#include "XJOClipPlanes.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOMirrorHandler.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_pick_frame
{

// A unit quad over [x0, x0 + 1] x [-0.5, 0.5] at height z; polygon ID 0
// (element 0), node IDs 11..14 when asked.
XJPart* MakeQuad(float x0, float z, bool nodeIDs)
{
    // Room for one polygon of four corners, matching the single AddPolygon call.
    XJPartIFS* ifs = new XJPartIFS;
    ifs->Allocate(1, 4, true, 0, true, false, false);
    // The corners run counterclockwise seen from above, in the order the nodes are added below. A
    // node's index is therefore also its corner number, which the tests on m_node and
    // m_nElementNode rely on.
    const int corners[4] = {0, 1, 2, 3};
    ifs->AddPolygon(corners, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJNodes* n = new XJNodes(nodeIDs);
    // IDs start at 11 so that they cannot be mistaken for the indices 0 to 3; -1 is passed for
    // nodes without an ID.
    n->AddNode(XJVector(x0, -0.5f, z), nodeIDs ? 11 : -1);
    n->AddNode(XJVector(x0 + 1.0f, -0.5f, z), nodeIDs ? 12 : -1);
    n->AddNode(XJVector(x0 + 1.0f, 0.5f, z), nodeIDs ? 13 : -1);
    n->AddNode(XJVector(x0, 0.5f, z), nodeIDs ? 14 : -1);
    XJDisplayNodes* nodes = new XJDisplayNodes;
    nodes->SetNodes(n);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(nodes);
    return part;
}

// A frame set with one frame in slot 0, to which tests add parts. The frame is reached through a
// plain pointer next to the counted reference to the set, so use it while the scene lives.
struct Scene
{
    XJRef<XJFrameSet> fs{new XJFrameSet};
    XJFrame* frame = new XJFrame;

    Scene()
    {
        fs->SetNumFrames(1);
        fs->SetFrame(0, frame);
        // An ID of 40 differs from the frame's index 0, so a test can tell the two halves of
        // m_frame apart.
        frame->SetFrameID(40);
    }
    // Appends a part and its attribute record together. Records belong to parts by index, so the
    // two lists must grow in step; the returned record can be changed later to hide or restyle the
    // part.
    XJFrameSetPartAttributes* Add(XJPart* part, int style)
    {
        const int i = frame->GetNumParts();
        // The slot must exist before the part can be placed in it.
        frame->SetNumParts(i + 1);
        frame->SetPart(i, part);
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        fs->AddPartAttributes(a);
        a->m_draw.m_iDrawStyle = style;
        return a;
    }

    // Straight down through (x, y).
    static XJRaySpecification Ray(float x, float y, int mode)
    {
        // Starts at z = 10 with a direction of length 1, so the distance of a hit is 10 minus its
        // height.
        XJRaySpecification ray;
        ray.rayPoint.Set(x, y, 10.0f);
        ray.rayVect.Set(0.0f, 0.0f, -1.0f);
        ray.iRayMode = mode;
        return ray;
    }
};

TEST(PickFrame, NearestVisiblePartWinsAndCarriesFrameAndPart)
{
    // Two equal quads lie above each other at z = 0 and z = 1. The upper one, part 1, is met first
    // at distance 10 - 1 = 9.
    Scene s;
    s.Add(MakeQuad(-0.5f, 0.0f, true), 0);
    XJFrameSetPartAttributes* upper = s.Add(MakeQuad(-0.5f, 1.0f, true), 0);
    XJPickResult result;
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(0.2f, 0.3f, 3), 0, &result, false));
    ASSERT_EQ(1, result.GetNumItems());
    const XJPickItem* item = result.GetFirstItem();
    EXPECT_EQ(1, item->m_part.first);
    EXPECT_EQ(0, item->m_frame.first);
    EXPECT_EQ(40, item->m_frame.second);
    EXPECT_EQ(0, item->m_iPolygonIndex);
    EXPECT_NEAR(1.0f, item->m_coordinate.z, 1e-5f);
    EXPECT_NEAR(9.0f, item->m_fDistance, 1e-4f);
    EXPECT_EQ(13, item->m_node.second); // corner (0.5, 0.5) is nearest
    // A hidden part is never hit.
    upper->m_draw.m_bVisible = false;
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(0.2f, 0.3f, 3), 0, &result, false));
    // With the upper part hidden the same ray goes on to part 0 beneath it.
    EXPECT_EQ(0, result.GetFirstItem()->m_part.first);
    // Missing everything empties the result.
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(5.0f, 0.0f, 3), 0, &result, false));
    EXPECT_EQ(0, result.GetNumItems());
}

TEST(PickFrame, HighlightedPolygonsStayPickableFilteredOnesDoNot)
{
    struct Case
    {
        unsigned char flag;
        int expectedPart;
    };
    // The flag is set on the upper quad: if its polygon is still pickable part 1 answers,
    // otherwise the ray reaches part 0.
    const Case cases[] = {{XJPart::kFlagHighlighted, 1},
                          {XJPart::kFlagFringeFiltered, 0},
                          {XJPart::kFlagElementInvisible, 0},
                          {0, 1}};
    for (const Case& c : cases)
    {
        Scene s;
        s.Add(MakeQuad(-0.5f, 0.0f, false), 0);
        XJPart* upper = MakeQuad(-0.5f, 1.0f, false);
        s.Add(upper, 0);
        // The flag array needs one entry per polygon before it is written.
        ASSERT_TRUE(upper->GetPolygonFlags().SetSize(1, 0, true));
        upper->GetPolygonFlags()[0] = c.flag;
        // Besides the entry itself, the part is told which flags are in use; both are set together
        // here.
        upper->SetPolygonFlagsInUse(c.flag, true);
        XJPickResult result;
        ASSERT_TRUE(s.fs->Pick(Scene::Ray(0.0f, 0.0f, 3), 0, &result, false));
        EXPECT_EQ(c.expectedPart, result.GetFirstItem()->m_part.first) << int(c.flag);
    }
}

TEST(PickFrame, TransformedPartReportsModelCoordinates)
{
    Scene s;
    XJPart* part = MakeQuad(-0.5f, 0.0f, false);
    s.Add(part, 0);
    XJMatrix4 shift;
    shift.SetIdentity();
    // The translation sits in elements 12 to 14 of the matrix. The quad moves from x -0.5..0.5 to
    // 9.5..10.5, so the ray at x = 0 now misses and the one at 10.25 hits.
    shift.m[12] = 10.0f; // x + 10
    shift.m[14] = 2.0f;  // z + 2
    part->SetTransformationMatrix(&shift);
    XJPickResult result;
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(0.0f, 0.0f, 3), 0, &result, false));
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(10.25f, 0.1f, 3), 0, &result, false));
    // The hit is reported where the part is displayed, shift included: x = 10.25 and not the 0.25
    // of the stored nodes.
    EXPECT_NEAR(10.25f, result.GetFirstItem()->m_coordinate.x, 1e-4f);
    EXPECT_NEAR(2.0f, result.GetFirstItem()->m_coordinate.z, 1e-4f);
}

TEST(PickFrame, PickedPartGivesItsDirectionInItsOwnCoordinates)
{
    Scene s;
    XJPart* part = MakeQuad(-0.5f, 0.0f, false);
    s.Add(part, 0);
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.m[12] = 10.0f;
    shift.m[14] = 2.0f;
    part->SetTransformationMatrix(&shift);
    // Brings the boxes up to date after the matrix was set and before the part is picked.
    ASSERT_TRUE(part->UpdateBoundingBoxes(true, true, false));
    XJPickResult result;
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(10.25f, 0.1f, 3), 0, &result, false));
    const XJPickItem& item = *result.GetFirstItem();
    XJPartItem record;
    XJVector direction;
    ASSERT_TRUE(item.GetItemDirection(s.fs.Get(), record, XJ_PICK_PART, direction));
    // The shift is taken out again: 10.25 - 10 = 0.25 in x and 2 - 2 = 0 in z. The quad is centred
    // on its own origin, so measuring from its centre or from the origin gives the same numbers.
    EXPECT_NEAR(0.25f, direction.x, 1e-4f);
    EXPECT_NEAR(0.1f, direction.y, 1e-4f);
    EXPECT_NEAR(0.0f, direction.z, 1e-4f);
    // Only the part has a direction; a frame outside the set has none.
    EXPECT_FALSE(item.GetItemDirection(s.fs.Get(), record, XJ_PICK_POLYGON, direction));
    // The copy keeps the rest of the hit and changes just the frame index, to 3 in a set of one
    // frame.
    XJPickItem elsewhere = item;
    elsewhere.m_frame.first = 3;
    EXPECT_FALSE(elsewhere.GetItemDirection(s.fs.Get(), record, XJ_PICK_PART, direction));
    EXPECT_FALSE(item.GetItemDirection(nullptr, record, XJ_PICK_PART, direction));
}

// One beam element along x from -2 to 2 whose line polygon is drawn as a
// cylinder of diameter 0.4.
XJPart* MakeExpandedBeam()
{
    // The beam is a polygon of two corners, a plain line. Its thickness comes from the expansion
    // manager set up below, not from extra geometry.
    XJPartIFS* ifs = new XJPartIFS;
    ifs->Allocate(1, 2, true, 0, true, false, false);
    const int ends[2] = {0, 1};
    ifs->AddPolygon(ends, 2, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJNodes* n = new XJNodes(true);
    n->AddNode(XJVector(-2.0f, 0.0f, 0.0f), 101);
    n->AddNode(XJVector(2.0f, 0.0f, 0.0f), 102);
    XJDisplayNodes* nodes = new XJDisplayNodes;
    nodes->SetNodes(n);
    XJDataFEMElements* elements = new XJDataFEMElements;
    XJElement record;
    record.Set(XJET_Beam, ends, 2, -1, -1);
    elements->AddElement(record);
    XJElementExpansionManager* manager = new XJElementExpansionManager(3);
    manager->SetNumItems(1, true);
    // The orientation points along z, at right angles to the beam's own direction along x.
    manager->SetOrientation(0, XJVector(0.0f, 0.0f, 1.0f));
    XJFloatArray params;
    for (float v : {0.0f, 0.0f, 0.4f, 0.1f})
        params.SetGrow(params.GetNumItems(), v);
    // Add returns the index of the stored section, and element 0 is pointed to it. Without this
    // link the element would have no section to be drawn or picked with.
    manager->SetExpansionIndex(
        0, manager->Add(XJBeamCrossSection::Create(XJBeamCrossSection::kCylinder, params)));
    elements->SetElementExpansionManager(manager);
    XJDataFEMPart* dataPart = new XJDataFEMPart;
    // The section is reached through a chain: part, data part, elements, expansion manager. Each
    // link is set here.
    dataPart->SetElements(elements);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(nodes);
    part->SetDataFEMPart(dataPart);
    return part;
}

TEST(PickFrame, ExpandedBeamsArePickedOnTheirSurface)
{
    Scene s;
    XJFrameSetPartAttributes* a = s.Add(MakeExpandedBeam(), 0);
    XJPickResult result;
    // As a bare line the beam is too thin for a ray 0.1 beside it.
    a->m_draw.m_bExpandElements = false;
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(0.5f, 0.1f, 3), 0, &result, false));
    a->m_draw.m_bExpandElements = true;
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(0.5f, 0.1f, 3), 0, &result, false));
    ASSERT_EQ(1, result.GetNumItems());
    const XJPickItem& item = *result.GetFirstItem();
    EXPECT_EQ(0, item.m_iPolygonIndex);
    EXPECT_EQ(0, item.m_element.first);
    // The hit at x = 0.5 is 1.5 from the end at x = 2 and 2.5 from the one at x = -2.
    EXPECT_EQ(1, item.m_node.first); // x = 2 is the nearer end
    EXPECT_EQ(102, item.m_node.second);
    // Height of the round surface 0.1 beside the axis, with radius 0.2: the root of 0.04 - 0.01,
    // about 0.173. The distance is then about 9.827.
    const float top = std::sqrt(0.2f * 0.2f - 0.1f * 0.1f);
    EXPECT_NEAR(top, item.m_coordinate.z, 1e-4f);
    EXPECT_NEAR(10.0f - top, item.m_fDistance, 1e-4f);
    // Beside the cylinder, past its ends, or with the beam hidden: nothing.
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(0.5f, 0.3f, 3), 0, &result, false));
    // The beam ends at x = 2, so x = 2.5 lies past it although the ray is right above the axis.
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(2.5f, 0.0f, 3), 0, &result, false));
    // A smaller drawn section is a smaller target.
    a->m_draw.m_fExpandScale = 0.25f;
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(0.5f, 0.1f, 3), 0, &result, false));
    a->m_draw.m_fExpandScale = 1.0f;
    XJPart* part = s.frame->GetPart(0);
    // A selected beam can be picked again, as a selected face can.
    part->GetPolygonFlags()[0] = XJPart::kFlagHighlighted;
    part->SetPolygonFlagsInUse(XJPart::kFlagHighlighted, true);
    EXPECT_TRUE(s.fs->Pick(Scene::Ray(0.5f, 0.1f, 3), 0, &result, false));
    // Overwrites the entry, so the highlight from the step before is gone and the element counts
    // as invisible alone.
    part->GetPolygonFlags()[0] = XJPart::kFlagElementInvisible;
    part->SetPolygonFlagsInUse(XJPart::kFlagElementInvisible, true);
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(0.5f, 0.1f, 3), 0, &result, false));
}

TEST(PickFrame, TheCachedBoxGatesThePolygonTest)
{
    Scene s;
    XJPart* part = MakeQuad(-0.5f, 0.0f, false);
    s.Add(part, 0);
    // Stores the box over x -0.5..0.5, which the first pick passes through.
    ASSERT_TRUE(part->UpdateBoundingBoxes(true, true, false));
    XJPickResult result;
    EXPECT_TRUE(s.fs->Pick(Scene::Ray(0.0f, 0.0f, 3), 0, &result, false));
    // Nodes moved without a new box: the ray through their new place
    // misses the box and no polygon is tried.
    XJDisplayNodes::GetNodes(part->GetDisplayNodes())->Translate(XJVector(5.0f, 0.0f, 0.0f));
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(5.0f, 0.0f, 3), 0, &result, false));
    // Once the box follows the nodes to x 4.5..5.5, the same ray hits.
    ASSERT_TRUE(part->UpdateBoundingBoxes(true, true, false));
    EXPECT_TRUE(s.fs->Pick(Scene::Ray(5.0f, 0.0f, 3), 0, &result, false));
}

TEST(PickFrame, ClipPlanesCutTheRayInDistancesAlongIt)
{
    Scene s;
    s.Add(MakeQuad(-0.5f, 0.0f, false), 0);
    s.Add(MakeQuad(-0.5f, 1.0f, false), 0);
    XJClipPlaneManager* clips = s.fs->GetClipPlaneManager();
    clips->CreateClipPlane(-1);
    // The plane keeps points with -z + 0.5 >= 0. The ray enters that half at distance 9.5, so the
    // upper quad at distance 9 is cut away and the lower one at 10 stays.
    clips->GetClipPlane(0)->SetPlane(0.0f, 0.0f, -1.0f, 0.5f); // keeps z <= 0.5
    // A direction that is not a unit one must not stretch the limits.
    XJRaySpecification ray = Scene::Ray(0.0f, 0.0f, 3);
    // With a vector of length 2 the plane is crossed at parameter 4.75 but at distance 9.5. A
    // limit of 4.75 compared with distances would let the upper quad at 9 through, and part 1
    // would answer.
    ray.rayVect.Set(0.0f, 0.0f, -2.0f);
    XJPickResult result;
    ASSERT_TRUE(s.fs->Pick(ray, 0, &result, false));
    EXPECT_EQ(0, result.GetFirstItem()->m_part.first);
    // A disabled plane cuts nothing, so the nearer upper quad is back.
    clips->GetClipPlane(0)->SetEnabled(false);
    ASSERT_TRUE(s.fs->Pick(ray, 0, &result, false));
    EXPECT_EQ(1, result.GetFirstItem()->m_part.first);
}

TEST(PickFrame, RayModesChooseByDrawStyle)
{
    // A LINES part below an OUTLINE part, both under the ray.
    struct Case
    {
        int mode;
        bool linesVisible;
        int expectedPart; // -1: nothing
    };
    // Part 0 is the LINES part at z = 0 and part 1 the OUTLINE part at z = 2, which is nearer to
    // the ray's start. A result of 0 therefore means that the outline part was passed over, not
    // that it was farther away.
    const Case cases[] = {
        {0, true, 1},  // every part: the nearer outline part
        {1, true, 0},  // no surface part: not-outline parts
        {2, true, 1},  // no surface part: not-outline and outline
        {3, true, -1}, // surfaces only: outline never
        {4, true, 0},
        {5, true, 0},  // outline only when nothing else is hit
        {5, false, 1},
        {6, true, -1}, // derived objects only
        {9, true, -1},
    };
    for (const Case& c : cases)
    {
        Scene s;
        XJFrameSetPartAttributes* lines = s.Add(MakeQuad(-0.5f, 0.0f, false), 1);
        s.Add(MakeQuad(-0.5f, 2.0f, false), 3);
        // Hiding the lines part leaves the outline part as the last candidate, which is how the
        // fallback of mode 5 is reached.
        lines->m_draw.m_bVisible = c.linesVisible;
        XJPickResult result;
        const bool hit = s.fs->Pick(Scene::Ray(0.0f, 0.0f, c.mode), 0, &result, false);
        EXPECT_EQ(c.expectedPart >= 0, hit) << c.mode;
        // A miss leaves no first item to look at, so the part is checked after a hit alone.
        if (hit)
        {
            EXPECT_EQ(c.expectedPart, result.GetFirstItem()->m_part.first) << c.mode;
        }
    }
}

TEST(PickFrame, MirrorCopyHitsComeBackAtTheDisplayedPosition)
{
    Scene s;
    s.Add(MakeQuad(0.5f, 0.0f, false), 0); // x in [0.5, 1.5]
    XJMirrorHandler* mirror = s.fs->GetMirrorHandler();
    XJPickResult result;
    // Without mirroring nothing lies at x = -1: the quad covers 0.5 to 1.5.
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(-1.0f, 0.2f, 3), 0, &result, false));
    mirror->SetEnabled(true);
    mirror->SetNumPasses(1);
    mirror->SetPlane(1, 1.0f, 0.0f, 0.0f, 0.0f); // x = 0
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(-1.0f, 0.2f, 3), 0, &result, false));
    // The copy covers x from -1.5 to -0.5. The hit keeps the place where the ray met it, -1, and
    // is not carried back to +1 on the original.
    EXPECT_NEAR(-1.0f, result.GetFirstItem()->m_coordinate.x, 1e-4f);
    EXPECT_NEAR(0.2f, result.GetFirstItem()->m_coordinate.y, 1e-4f);
    // Through the master plane z = 0 a copy sits below; the ray from above
    // still meets the upper one first.
    mirror->SetMasterPlane(0.0f, 0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(1.0f, 0.2f, 3), 0, &result, false));
    EXPECT_NEAR(0.0f, result.GetFirstItem()->m_coordinate.z, 1e-4f);
}

TEST(PickFrame, ElementDataOfTheHit)
{
    Scene s;
    XJPart* part = MakeQuad(-0.5f, 0.0f, true);
    // The test holds its own reference to the data part, besides the one given to the part.
    const XJRef<XJDataFEMPart> dataPartRef(new XJDataFEMPart);
    XJDataFEMPart* dataPart = dataPartRef.Get();
    XJDataFEMElements* elements = new XJDataFEMElements;
    // The element lists its nodes in the same order as the polygon's corners, so the node index
    // and the position within the element are both 3 below.
    const int quad[4] = {0, 1, 2, 3};
    XJElement element;
    // The value 100 is the ID expected back in m_element.second, distinct from the element's index
    // 0.
    element.Set(XJET_Quad, quad, 4, 100, -1);
    elements->AddElement(element);
    dataPart->SetElements(elements);
    part->SetDataFEMPart(dataPart);
    s.Add(part, 0);
    XJPickResult result;
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(-0.4f, 0.4f, 3), 0, &result, false));
    const XJPickItem* item = result.GetFirstItem();
    EXPECT_EQ(0, item->m_element.first);
    EXPECT_EQ(100, item->m_element.second);
    // The hit at (-0.4, 0.4) is nearest to the corner (-0.5, 0.5), the fourth node added, whose ID
    // is 14.
    EXPECT_EQ(3, item->m_node.first);
    EXPECT_EQ(14, item->m_node.second);
    EXPECT_EQ(3, item->m_nElementNode);
}

TEST(PickFrame, PickAndSelectMarksThePartAnEmptySlotPicksNothing)
{
    Scene s;
    XJPart* part = MakeQuad(-0.5f, 0.0f, false);
    s.Add(part, 0);
    XJSelectionManager* selection = s.fs->GetSelectionManager();
    // Set before the pick, so that the selected item names the polygon and the mark goes on that
    // polygon's flag.
    selection->SetItemType(XJ_PICK_POLYGON);
    // No result object is passed: the hit goes to the selection, and the return value still tells
    // whether there was one.
    EXPECT_TRUE(s.fs->Pick(Scene::Ray(0.0f, 0.0f, 3), 0, nullptr, true));
    ASSERT_EQ(1, selection->GetNumItems());
    EXPECT_EQ(0, selection->GetItem(0)->m_iPolygonIndex);
    ASSERT_TRUE(part->HasHighlightItems());
    EXPECT_EQ(XJPart::kFlagHighlighted, part->GetPolygonFlags()[0]);
    // A miss with single selection clears it and the marks.
    EXPECT_FALSE(s.fs->Pick(Scene::Ray(5.0f, 0.0f, 3), 0, nullptr, true));
    EXPECT_EQ(0, selection->GetNumItems());
    EXPECT_FALSE(part->HasHighlightItems());
    EXPECT_EQ(0, part->GetPolygonFlags()[0]);

    XJPickResult result;
    // Puts an item into the result first, so the count of 0 below proves that PickFrame empties it
    // even when the slot holds no frame.
    result.Add(XJPickItem());
    s.fs->SetNumFrames(2);
    EXPECT_FALSE(s.fs->PickFrame(Scene::Ray(0.0f, 0.0f, 3), 1, result));
    EXPECT_EQ(0, result.GetNumItems());
    // Index 7 lies past the two slots and is answered with false, like the empty slot.
    EXPECT_FALSE(s.fs->PickFrame(Scene::Ray(0.0f, 0.0f, 3), 7, result));
}

TEST(PickFrame, CollectPartsBySlotIdentityOrAll)
{
    Scene s;
    XJPart* a = MakeQuad(0.0f, 0.0f, false);
    XJPart* b = MakeQuad(0.0f, 1.0f, false);
    s.Add(a, 0);
    s.Add(b, 0);
    // The last number is the part's ID. The part b in frame 0 and c in frame 1 share ID 8 while
    // sitting in different slots, which separates a search by identity from one by slot.
    a->SetPartIdentity(XJIdQuad(1, 0, -1, 7));
    b->SetPartIdentity(XJIdQuad(1, 0, -1, 8));
    XJFrame* second = new XJFrame;
    s.fs->SetNumFrames(2);
    s.fs->SetFrame(1, second);
    second->SetNumParts(1);
    XJPart* c = MakeQuad(0.0f, 0.0f, false);
    c->SetPartIdentity(XJIdQuad(1, 1, -1, 8));
    second->SetPart(0, c);
    XJOArray<XJPart*> parts;
    // An index with a default identity takes that slot from each frame: a from the first and c
    // from the second.
    EXPECT_EQ(2, s.fs->CollectParts(0, XJIdQuad(), parts));
    EXPECT_EQ(a, parts[0]);
    EXPECT_EQ(c, parts[1]);
    XJIdQuad byID;
    byID.partID = 8;
    // With -1 for the slot the identity decides, and its fields left at their defaults match
    // anything. The first entry is now b, so the array is refilled by the call and not appended
    // to.
    EXPECT_EQ(2, s.fs->CollectParts(-1, byID, parts));
    EXPECT_EQ(b, parts[0]);
    // Neither slot nor identity restricts the search, so a, b and c are counted; the second frame
    // adds one part, as it has a single slot.
    EXPECT_EQ(3, s.fs->CollectParts(-1, XJIdQuad(), parts));
    // Past the attribute records nothing; a geometry that no data part
    // has drops every part.
    EXPECT_EQ(0, s.fs->CollectParts(2, XJIdQuad(), parts));
    XJIdQuad geometry;
    geometry.geometryID = 5;
    EXPECT_EQ(0, s.fs->CollectParts(-1, geometry, parts));
}

} // namespace test_pick_frame
