// Where a part shows an element and an element node to an eye: on the
// centre of the element face nearest the eye among the faces its face set
// draws, and a quarter of the way from the node toward it; the centroid
// for elements without faces. Eyes and answers are in model coordinates,
// through the part's matrix. Annotation anchors on elements stand there.
#include "XJOAnnotations.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJORef.h"

#include "OneFEMPartFrame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace test_part_eye_positions
{

// Element 0: a hexahedron on 0..2 in x, y and z (nodes 0..7; faces 0
// bottom, 1 top, 2 y = 0, 3 x = 2, 4 y = 2, 5 x = 0). Element 1: a beam
// from node 0 to node 1. Element 2: a quad on the top corners 4..7. The
// part stands translated by +10 in x.
struct Model : one_fem_part_frame::OneFEMPartFrame
{
    const int hex[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int beam[2] = {0, 1};
    const int quad[4] = {4, 5, 6, 7};

    // The hexahedron's faces the face set draws; the beam and the quad are
    // always drawn.
    explicit Model(std::initializer_list<int> hexFaces = {0, 1, 2, 3, 4, 5})
    {
        auto* elements = new XJDataFEMElements;
        XJElement e;
        e.Set(XJET_Hexahedron, hex, 8, 1, -1);
        elements->AddElement(e);
        e.Set(XJET_Beam, beam, 2, 2, -1);
        elements->AddElement(e);
        e.Set(XJET_Quad, quad, 4, 3, -1);
        elements->AddElement(e);

        auto* ifs = new XJPartIFS;
        ifs->Allocate(8, 32, true, 0, true, false, false);
        for (int f : hexFaces)
            XJElementTypeGetPolygons(XJET_Hexahedron, hex, ifs, 0, f, false);
        XJElementTypeGetPolygons(XJET_Beam, beam, ifs, 1, -1, false);
        XJElementTypeGetPolygons(XJET_Quad, quad, ifs, 2, -1, false);
        ifs->ComputeNumNodesPerPolygon();

        auto* nodes = new XJNodes(false);
        const float xyz[24] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0,
                               0, 0, 2, 2, 0, 2, 2, 2, 2, 0, 2, 2};
        for (int i = 0; i < 8; ++i)
            nodes->AddNode(XJVector(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]), -1);

        Make(elements, ifs, nodes, one_fem_part_frame::kShifted);
        part->ResetPolygonFlags();
    }
    ~Model() { delete frame; }

    // The polygon that draws face f of the hexahedron, -1 when none.
    int PolygonOfHexFace(int f) const
    {
        const XJPartIFS* ifs = part->GetPartIFS();
        for (int i = 0; i < ifs->GetNumPolygons(); ++i)
            if (ifs->GetPolygonID(i) == 0 && ifs->GetFaceNumber(i) == f)
                return i;
        return -1;
    }
};

void ExpectAt(const XJVector& p, const XJVector& expected)
{
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
}

// Eyes in model coordinates: the part's x runs from 10 to 12 there.
const XJVector kAbove(11, 1, 100);
const XJVector kBelow(11, 1, -100);
const XJVector kLeft(-90, 1, 1);
const XJVector kBehind(11, 100, 1);

TEST(PartEyePositions, AnElementStandsOnItsFaceNearestTheEye)
{
    Model model;
    struct Case
    {
        const char* what;
        int element;
        XJVector eye;
        XJVector expected; // model coordinates
    } cases[] = {
        {"hexahedron from above: the top", 0, kAbove, XJVector(11, 1, 2)},
        {"hexahedron from below: the bottom", 0, kBelow, XJVector(11, 1, 0)},
        {"hexahedron from -x: the face x = 0", 0, kLeft, XJVector(10, 1, 1)},
        {"hexahedron from +y: the face y = 2", 0, kBehind, XJVector(11, 2, 1)},
        // Nearer to the top's centre than to the side x = 2's, though above
        // that side.
        {"hexahedron from above its edge x = 2", 0, XJVector(12, 1, 100), XJVector(11, 1, 2)},
        {"beam: its centroid", 1, kAbove, XJVector(11, 0, 0)},
        {"beam seen from below as well", 1, kBelow, XJVector(11, 0, 0)},
        {"quad: its one face", 2, kBelow, XJVector(11, 1, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJVector p(-7, -7, -7);
        ASSERT_TRUE(model.part->GetElementPositionToEye(c.element, c.eye, p, true));
        ExpectAt(p, c.expected);
        // Without the matrix: the same face, in the part's own frame.
        ASSERT_TRUE(model.part->GetElementPositionToEye(c.element, c.eye, p, false));
        ExpectAt(p, c.expected - XJVector(10, 0, 0));
    }
}

TEST(PartEyePositions, AnElementNodeMovesAQuarterTowardThatFace)
{
    Model model;
    struct Case
    {
        const char* what;
        int element;
        int node;
        XJVector eye;
        XJVector expected; // model coordinates
    } cases[] = {
        {"top corner from above stays on the top", 0, 6, kAbove, XJVector(11.75f, 1.75f, 2)},
        {"bottom corner from above moves toward the top", 0, 0, kAbove,
         XJVector(10.25f, 0.25f, 0.5f)},
        {"bottom corner from below stays on the bottom", 0, 0, kBelow,
         XJVector(10.25f, 0.25f, 0)},
        {"corner from -x moves on the face x = 0", 0, 7, kLeft, XJVector(10, 1.75f, 1.75f)},
        {"beam end: toward the centroid", 1, 1, kAbove, XJVector(11.75f, 0, 0)},
        {"quad corner: toward its centre", 2, 0, kBelow, XJVector(10.25f, 0.25f, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJVector p(-7, -7, -7);
        ASSERT_TRUE(model.part->GetElementNodePositionToEye(c.element, c.node, c.eye, p));
        ExpectAt(p, c.expected);
    }
}

TEST(PartEyePositions, OnlyTheFacesTheFaceSetDrawsCount)
{
    // The top not in the face set: seen from just beside the edge x = 2,
    // the side x = 2 is the nearest face drawn.
    const XJVector eye(12, 0.2f, 100);
    {
        Model model({0, 2, 3, 4, 5});
        XJVector p;
        ASSERT_TRUE(model.part->GetElementPositionToEye(0, eye, p, true));
        ExpectAt(p, XJVector(12, 1, 1));
        ASSERT_TRUE(model.part->GetElementNodePositionToEye(0, 6, eye, p));
        ExpectAt(p, XJVector(12, 1.75f, 1.75f));
    }
    {
        // The top drawn but hidden: the element is not shown there.
        Model model;
        ASSERT_GE(model.PolygonOfHexFace(1), 0);
        XJVector p;
        ASSERT_TRUE(model.part->GetElementPositionToEye(0, eye, p, true));
        ExpectAt(p, XJVector(11, 1, 2));
        model.part->GetPolygonFlags()[model.PolygonOfHexFace(1)] = XJPart::kFlagElementInvisible;
        ASSERT_TRUE(model.part->GetElementPositionToEye(0, eye, p, true));
        ExpectAt(p, XJVector(12, 1, 1));
    }
    {
        // No face of the element drawn (an element inside a block): every
        // face counts.
        Model model(std::initializer_list<int>{});
        XJVector p;
        ASSERT_TRUE(model.part->GetElementPositionToEye(0, kAbove, p, true));
        ExpectAt(p, XJVector(11, 1, 2));
    }
}

TEST(PartEyePositions, RefusedWithoutTheElementOrItsData)
{
    Model model;
    XJVector p;
    EXPECT_FALSE(model.part->GetElementPositionToEye(3, kAbove, p, true));
    EXPECT_TRUE(p.IsUndefined());
    EXPECT_FALSE(model.part->GetElementPositionToEye(-1, kAbove, p, true));
    EXPECT_FALSE(model.part->GetElementNodePositionToEye(0, 8, kAbove, p));
    EXPECT_TRUE(p.IsUndefined());
    EXPECT_FALSE(model.part->GetElementNodePositionToEye(1, 2, kAbove, p));
    EXPECT_FALSE(model.part->GetElementNodePositionToEye(0, -1, kAbove, p));
    EXPECT_FALSE(model.part->GetElementNodePositionToEye(3, 0, kAbove, p));

    XJPart bare(XJPart::kFEMPart);
    EXPECT_FALSE(bare.GetElementPositionToEye(0, kAbove, p, true));
    EXPECT_FALSE(bare.GetElementNodePositionToEye(0, 0, kAbove, p));
    // Elements but no nodes to place them with.
    bare.SetDataFEMPart(model.dataPart.Get());
    EXPECT_FALSE(bare.GetElementPositionToEye(0, kAbove, p, true));
    EXPECT_FALSE(bare.GetElementNodePositionToEye(0, 0, kAbove, p));
    EXPECT_TRUE(p.IsUndefined());
}

XJAnnotationAnchor ElementAnchor(int type, int element, int node = XJPartItem::kNoSubIndex)
{
    XJAnnotationAnchor a;
    a.SetType(type);
    a.SetItem(XJPartItem(3, 4, 1, 2, element, static_cast<uint8_t>(node)));
    return a;
}

TEST(PartEyePositions, AnchorsOnElementsFollowTheEye)
{
    Model model;
    XJAnnotationDistance d;
    d.SetStartAnchor(ElementAnchor(4, 0));
    d.SetEndAnchor(ElementAnchor(5, 0, 0));
    struct Case
    {
        const char* what;
        XJVector eye;
        XJVector start, end;
        const char* text;
    } cases[] = {
        {"from above", kAbove, XJVector(11, 1, 2), XJVector(10.25f, 0.25f, 0.5f),
         "1.83712 <x: 0.75, y: 0.75, z: 1.5>"},
        {"from below", kBelow, XJVector(11, 1, 0), XJVector(10.25f, 0.25f, 0),
         "1.06066 <x: 0.75, y: 0.75, z: 0>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJVector start, end;
        d.GetPoints(c.eye, model.frame, start, end, nullptr);
        ExpectAt(start, c.start);
        ExpectAt(end, c.end);
        EXPECT_EQ(std::string(~d.GetDistanceText(model.frame, start, end)), c.text);
        ExpectAt(d.GetStartAnchor().GetPosition(model.frame, c.eye), c.start);
    }
    // Without the eye the anchors keep the centroid and the node itself.
    ExpectAt(d.GetStartAnchor().GetPlainPosition(model.frame), XJVector(11, 1, 1));
    ExpectAt(d.GetEndAnchor().GetPlainPosition(model.frame), XJVector(10, 0, 0));
    // An element the part does not hold, and a part the frame does not hold.
    EXPECT_TRUE(ElementAnchor(4, 5).GetPosition(model.frame, kAbove).IsUndefined());
    XJAnnotationAnchor elsewhere = ElementAnchor(4, 0);
    elsewhere.SetItem(XJPartItem(3, 4, 1, 9, 0));
    EXPECT_TRUE(elsewhere.GetPosition(model.frame, kAbove).IsUndefined());
    EXPECT_TRUE(ElementAnchor(4, 0).GetPosition(nullptr, kAbove).IsUndefined());
}

} // namespace test_part_eye_positions
