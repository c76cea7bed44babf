// Area selection from a frame through its parts to the data parts: plane
// partitioners, parts drawn with a transformation, the generator's set mode,
// and the frame stopping at a part that cannot select.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartitionerPlanes.h"
#include "XJORef.h"

#include "common/corvex_two_quad_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test_frame_set_select
{

// The half space a x + b y + c z + d >= 0, points on the plane included.
XJPartitionPlane HalfSpace(float a, float b, float c, float d, bool required = false)
{
    XJPartitionPlane plane;
    plane.SetPlane(a, b, c, d);
    plane.SetSideMask(XJPartitionPlane::kPositiveSide | XJPartitionPlane::kOnPlane);
    plane.SetRequired(required);
    return plane;
}

// x >= x0.
std::unique_ptr<XJPartitionerPlanes> RightOf(float x0)
{
    std::unique_ptr<XJPartitionerPlanes> planes(new XJPartitionerPlanes);
    // The plane holds x + d >= 0, so d is -x0: for x0 = 1.5 the point x = 2 gives 0.5 and is
    // taken, while x = 1 gives -0.5 and is not.
    planes->AddPlane(HalfSpace(1.0f, 0.0f, 0.0f, -x0));
    return planes;
}

// Two unit quads, element 0 over x 0..1 and element 1 over x 2..3, in a
// part of frame 0; the part may be drawn moved along x.
struct Scene
{
    // The frame set holds the frame and the frame holds the part, so the raw pointers below are
    // valid only while fs lives.
    XJRef<XJFrameSet> fs;
    XJFrame* frame;
    XJPart* part;
    XJRef<XJDataFEMPart> fem;
    XJFrameSetPartAttributes* attributes;

    Scene()
    {
        fs.Reset(new XJFrameSet);
        attributes = new XJFrameSetPartAttributes;
        // Lets the part be drawn with its own matrix, which the tests that call MoveAlongX rely
        // on.
        attributes->m_draw.m_bTransformations = true;
        fs->AddPartAttributes(attributes);
        fs->SetNumFrames(1);
        frame = new XJFrame;
        fs->SetFrame(0, frame);
        fem = MakeDataPart(7);
        part = MakePart(fem.Get());
        EXPECT_EQ(frame->AddPart(part), 0);
    }
    static XJRef<XJDataFEMPart> MakeDataPart(int id) { return corvex_test::MakeTwoQuadData(id); }

    // Puts together by hand what selection needs: the data part, display nodes and a face set made
    // from the elements. The bounding boxes come last because they are measured from what was set
    // before. The caller passes the part on to a frame.
    static XJPart* MakePart(XJDataFEMPart* data)
    {
        XJPart* p = new XJPart(XJPart::kFEMPart);
        p->SetDataFEMPart(data);
        p->SetPartIdentity(XJIdQuad(1, 1, -1, data->GetID()));
        XJDisplayNodes* display = new XJDisplayNodes;
        XJNodes* nodes = new XJNodes;
        // Nodes are copied in the order of the data part, so the node indices of its elements fit
        // the display nodes too.
        for (int i = 0; i < data->GetNodes()->GetNumNodes(); ++i)
            nodes->AddNode(data->GetNodes()->GetCoordinates()[i]);
        display->SetNodes(nodes);
        p->SetDisplayNodes(display);
        XJPartIFS* ifs = new XJPartIFS;
        p->SetPartIFS(ifs);
        EXPECT_TRUE(data->GetElements()->CreateIFS(ifs, nullptr, 0, 0, nullptr, false, false));
        p->UpdateBoundingBoxes(true, true, false);
        return p;
    }

    // Moves the part by its matrix and leaves the node coordinates alone. The boxes must be
    // updated afterwards, or tests against the drawn box would still use the old place.
    void MoveAlongX(float dx)
    {
        XJMatrix4 matrix;
        matrix.SetIdentity();
        matrix.Translate(dx, 0.0f, 0.0f);
        part->SetTransformationMatrix(&matrix);
        part->UpdateBoundingBoxes(true, true, false);
    }

    // Gives the element indices in the order they were selected. The part ID is dropped, so tests
    // with several parts check it separately.
    static std::vector<int> Indices(const XJDataSet& set)
    {
        std::vector<int> out;
        for (int i = 0; i < set.GetNumItems(); ++i)
            out.push_back(set.GetItem(i)->itemIndex);
        return out;
    }
};

TEST(PartitionerPlanes, PointsPolygonsAndBoxes)
{
    XJPartitionerPlanes planes;
    EXPECT_FALSE(planes.AcceptsPoint(XJVector(0, 0, 0))); // no planes
    planes.AddPlane(HalfSpace(1, 0, 0, 0));               // x >= 0
    planes.AddPlane(HalfSpace(0, 1, 0, 0));               // y >= 0
    EXPECT_TRUE(planes.AcceptsPoint(XJVector(1, 1, 0)));
    EXPECT_TRUE(planes.AcceptsPoint(XJVector(0, 1, 0))); // on a plane
    EXPECT_FALSE(planes.AcceptsPoint(XJVector(-1, 1, 0)));
    // One accepting plane is enough with a minimum of 1, unless a required
    // plane refuses before it.
    planes.SetMinAccepted(1);
    EXPECT_TRUE(planes.AcceptsPoint(XJVector(-1, 1, 0)));
    XJPartitionerPlanes strict;
    strict.AddPlane(HalfSpace(1, 0, 0, 0, true));
    strict.AddPlane(HalfSpace(0, 1, 0, 0));
    strict.SetMinAccepted(1);
    EXPECT_FALSE(strict.AcceptsPoint(XJVector(-1, 1, 0)));

    // A polygon across a plane counts as on it, so side mask 3 takes it.
    const XJVector corners[3] = {XJVector(-1, 1, 0), XJVector(1, 1, 0), XJVector(1, 2, 0)};
    const int indices[3] = {0, 1, 2};
    XJPartitionerPlanes right;
    right.AddPlane(HalfSpace(1, 0, 0, 0));
    // The corners have x = -1, 1 and 1, so the triangle lies on both sides of x = 0. The next
    // check uses corner 0 alone, which is wholly on the refused side.
    EXPECT_TRUE(right.AcceptsPolygon(corners, indices, 3));
    const int left[1] = {0};
    EXPECT_FALSE(right.AcceptsPolygon(corners, left, 1));
    // A polygon without corners is refused, like a point tested without planes.
    EXPECT_FALSE(right.AcceptsPolygon(corners, indices, 0));

    XJBoundingBox box;
    // From x = -3 to -1 the box lies wholly on the refused side. Stretched to 0.5 below, it
    // crosses the plane and is taken.
    box.Set(-3, 0, 0, -1, 1, 1);
    EXPECT_FALSE(right.AcceptsBox(box));
    box.Set(-3, 0, 0, 0.5f, 1, 1);
    EXPECT_TRUE(right.AcceptsBox(box));

    // The caller owns the clone. Refusing (-1, 1, 0) shows that the required flag came along, and
    // taking (1, -1, 0), which only the x plane accepts, shows that the minimum of 1 did too.
    std::unique_ptr<XJPartitioner> copy(strict.Clone());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->AcceptsPoint(XJVector(-1, 1, 0)));
    EXPECT_TRUE(copy->AcceptsPoint(XJVector(1, -1, 0)));
}

TEST(PartSelect, SelectsTheElementsInsideTheRegion)
{
    Scene s;
    XJDataSet set;
    // Element 0 ends at x = 1 and element 1 begins at x = 2, so the region from 1.5 on holds
    // element 1 alone.
    ASSERT_TRUE(s.part->SelectItems(*RightOf(1.5f), &set, false));
    EXPECT_EQ(Scene::Indices(set), std::vector<int>({1}));
    EXPECT_EQ(set.GetItem(0)->partID, 7);
    XJDataSet none;
    // Finding nothing is still a success: the answer is true and the set stays empty.
    ASSERT_TRUE(s.part->SelectItems(*RightOf(5.0f), &none, false));
    EXPECT_EQ(none.GetNumItems(), 0);
}

TEST(PartSelect, DrawnTransformationMovesTheRegionIntoThePart)
{
    struct Case
    {
        float dx;
        float x0;
        std::vector<int> selected;
    };
    // Drawn 2 to the left, element 1 covers x 0..1 and element 0 x -2..-1.
    const Case cases[] = {
        {-2.0f, -0.5f, {1}}, {-2.0f, -2.5f, {0, 1}}, {-2.0f, 1.5f, {}}, {0.0f, -0.5f, {0, 1}}};
    for (const Case& c : cases)
    {
        Scene s;
        if (c.dx != 0.0f)
            s.MoveAlongX(c.dx);
        XJDataSet set;
        ASSERT_TRUE(s.part->SelectItems(*RightOf(c.x0), &set, false));
        EXPECT_EQ(Scene::Indices(set), c.selected) << c.dx << " " << c.x0;
    }
}

TEST(PartSelect, SetModeHidesElementsFromSelection)
{
    Scene s;
    // One byte for each element. The part's face set takes the array over, so the test does not
    // delete it.
    unsigned char* flags = new unsigned char[2];
    flags[0] = 4; // element 0 lies in a visible set
    flags[1] = 0;
    ASSERT_TRUE(s.part->GetPartIFS()->SetItemFlags(flags, 2));
    // Takes in both elements, so from here on the set mode alone decides what is selected.
    const std::unique_ptr<XJPartitionerPlanes> everything = RightOf(-10.0f);

    XJDataSet all;
    ASSERT_TRUE(s.part->SelectItems(*everything, &all, true));
    EXPECT_EQ(Scene::Indices(all), std::vector<int>({0, 1})); // set mode 0

    // The part finds the mode through its frame and frame set, so no call on the part is needed.
    // Mode 1 keeps the elements whose flag marks a visible set.
    s.fs->GetFrameGenerator()->SetSetMode(1);
    XJDataSet visible;
    ASSERT_TRUE(s.part->SelectItems(*everything, &visible, true));
    EXPECT_EQ(Scene::Indices(visible), std::vector<int>({0}));
    XJDataSet unfiltered;
    // With false as the last argument the set mode is not applied, and element 1 comes back
    // although mode 1 hides it.
    ASSERT_TRUE(s.part->SelectItems(*everything, &unfiltered, false));
    EXPECT_EQ(Scene::Indices(unfiltered), std::vector<int>({0, 1}));

    s.fs->GetFrameGenerator()->SetSetMode(2);
    XJDataSet complement;
    // The frame's call has no such argument and does apply the mode. Mode 2 turns the choice round
    // and leaves element 1.
    ASSERT_TRUE(s.frame->SelectItems(*everything, &complement));
    EXPECT_EQ(Scene::Indices(complement), std::vector<int>({1}));
}

TEST(PartSelect, FrameStopsAtAPartWithoutData)
{
    Scene s;
    ASSERT_TRUE(s.frame->SetNumParts(3));
    // This part has no data and cannot select. It stands between two parts that can, so the result
    // shows where the frame stopped.
    s.frame->SetPart(1, new XJPart(XJPart::kAddedPart));
    XJRef<XJDataFEMPart> other = Scene::MakeDataPart(8);
    s.frame->SetPart(2, Scene::MakePart(other.Get()));

    XJDataSet set;
    // False does not mean that the set is empty. Both elements of data part 7 were added before
    // the failure, and data part 8 was not reached.
    EXPECT_FALSE(s.frame->SelectItems(*RightOf(-10.0f), &set));
    ASSERT_EQ(set.GetNumItems(), 2);
    EXPECT_EQ(set.GetItem(0)->partID, 7);
    EXPECT_EQ(set.GetItem(1)->partID, 7);
}

TEST(PartSelect, IntersectionTestsTheDrawnBoxAndTheDataInPlace)
{
    Scene s;
    EXPECT_TRUE(s.part->IntersectsPartitioner(*RightOf(2.5f)));
    EXPECT_FALSE(s.part->IntersectsPartitioner(*RightOf(3.5f)));
    // A region between the two quads meets the box but no element.
    XJPartitionerPlanes gap;
    // Together the planes hold 1.2 <= x <= 1.8, between the quads. The box from x = 0 to 3 meets
    // this region, so the refusal must come from testing the elements.
    gap.AddPlane(HalfSpace(1, 0, 0, -1.2f));
    gap.AddPlane(HalfSpace(-1, 0, 0, 1.8f));
    EXPECT_FALSE(s.part->IntersectsPartitioner(gap));

    // The quads are now drawn at x -2..-1 and 0..1, so a region from 1.5 misses them and one from
    // 0.5 cuts element 1.
    s.MoveAlongX(-2.0f);
    EXPECT_FALSE(s.part->IntersectsPartitioner(*RightOf(1.5f)));
    EXPECT_TRUE(s.part->IntersectsPartitioner(*RightOf(0.5f)));
}

} // namespace test_frame_set_select
