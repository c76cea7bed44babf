// Picking the derived objects of a frame (cut planes, iso-surfaces,
// iso-volumes): the hits carry the object's key and settings version and
// the identity of the model part each piece came from, only the nearest
// stay, and a picked item leads back to its model part.
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <string>

namespace test_pick_derived
{

// A unit square over [x0, x0 + 1] x [0, 1] at height z, of the kind given.
XJPart* MakeSquare(unsigned char kind, float x0, float z)
{
    XJPartIFS* ifs = new XJPartIFS;
    ifs->Allocate(1, 4, true, 0, true, false, false);
    const int corners[4] = {0, 1, 2, 3};
    ifs->AddPolygon(corners, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJNodes* n = new XJNodes(false);
    n->AddNode(XJVector(x0, 0.0f, z));
    n->AddNode(XJVector(x0 + 1.0f, 0.0f, z));
    n->AddNode(XJVector(x0 + 1.0f, 1.0f, z));
    n->AddNode(XJVector(x0, 1.0f, z));
    XJDisplayNodes* nodes = new XJDisplayNodes;
    nodes->SetNodes(n);
    XJPart* part = new XJPart(kind);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(nodes);
    return part;
}

// The identities of the two model parts: "left" over x 0..1, "right" over
// x 2..3, both at z = 0.
const XJIdQuad kLeft(3, -1, 1, 11);
const XJIdQuad kRight(3, -1, 1, 12);

// A frame of the two model parts and, of each derived kind, two objects
// (IDs 7 and 9) of which the second holds the pieces added with Put.
struct Scene
{
    XJRef<XJFrameSet> fs{new XJFrameSet};
    XJFrame* frame = new XJFrame;

    Scene()
    {
        fs->SetNumFrames(1);
        fs->SetFrame(0, frame);
        frame->SetFrameID(40);
        AddModel(MakeSquare(XJPart::kFEMPart, 0.0f, 0.0f), kLeft);
        AddModel(MakeSquare(XJPart::kFEMPart, 2.0f, 0.0f), kRight);
        for (int id : {7, 9})
        {
            fs->GetCutPlaneManager()->Add(id);
            fs->GetIsoSurfaceManager()->Add(id);
            fs->GetIsoVolumeManager()->Add(id);
        }
        // Versions the hits must carry: that of the object's settings copy.
        fs->GetCutPlaneManager()->GetCutPlane(1)->SetModificationCount(21);
        fs->GetIsoSurfaceManager()->GetIsoSurface(1)->SetModificationCount(22);
        fs->GetIsoVolumeManager()->GetIsoVolume(1)->SetModificationCount(23);
        frame->UpdateCutPlanes(fs->GetCutPlaneManager()->GetList(), true, nullptr);
        frame->UpdateIsoSurfaces(fs->GetIsoSurfaceManager()->GetList(), true, nullptr);
        frame->UpdateIsoVolumes(fs->GetIsoVolumeManager()->GetList(), true, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            frame->GetDisplayCutPlane(i)->Clear();
            frame->GetDisplayIsoSurface(i)->Clear();
            frame->GetDisplayIsoVolume(i)->Clear();
        }
    }
    void AddModel(XJPart* part, const XJIdQuad& identity)
    {
        const int i = frame->GetNumParts();
        frame->SetNumParts(i + 1);
        part->SetPartIdentity(identity);
        frame->SetPart(i, part);
        fs->AddPartAttributes(new XJFrameSetPartAttributes);
    }
    XJDisplayDerivedObject* Object(int partType)
    {
        switch (partType)
        {
        case XJ_PICK_PART_CUT_PLANE:
            return frame->GetDisplayCutPlane(1);
        case XJ_PICK_PART_ISO_SURFACE:
            return frame->GetDisplayIsoSurface(1);
        default:
            return frame->GetDisplayIsoVolume(1);
        }
    }
    // A piece of the kind over the model part with that identity, at z;
    // made as the frame makes them: it answers for its model part and
    // carries its object's index.
    void Put(int partType, const XJIdQuad& source, float z)
    {
        const float x0 = source.partID == kLeft.partID ? 0.0f : 2.0f;
        XJPart* piece = MakeSquare(static_cast<unsigned char>(partType), x0, z);
        piece->SetPartIdentity(source);
        piece->SetFrame(frame);
        piece->SetID(1);
        ASSERT_GE(Object(partType)->AddPart(piece), 0);
    }
    // Straight down through (x, y), derived objects and surfaces alike.
    static XJRaySpecification Ray(float x, float y, int mode = 3)
    {
        XJRaySpecification ray;
        ray.rayPoint.Set(x, y, 10.0f);
        ray.rayVect.Set(0.0f, 0.0f, -1.0f);
        ray.iRayMode = mode;
        return ray;
    }
};

struct Kind
{
    int partType;
    int version;
    const char* name;
};
const Kind kKinds[] = {{XJ_PICK_PART_CUT_PLANE, 21, "cut plane"},
                       {XJ_PICK_PART_ISO_SURFACE, 22, "iso-surface"},
                       {XJ_PICK_PART_ISO_VOLUME, 23, "iso-volume"}};

TEST(PickDerived, AHitCarriesTheObjectsKeyVersionAndTheModelPartsIdentity)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        Scene s;
        // Only the right part has a piece, so it is the object's first one.
        s.Put(kind.partType, kRight, 1.0f);
        XJPickResult result;
        ASSERT_TRUE(s.fs->Pick(Scene::Ray(2.5f, 0.5f), 0, &result, false));
        // The piece lies above the model part: it alone is hit.
        ASSERT_EQ(result.GetNumItems(), 1);
        const XJPickItem& item = *result.GetFirstItem();
        EXPECT_EQ(int(item.m_nPartType), kind.partType);
        EXPECT_EQ(item.m_partTypeItem.first, 1);
        EXPECT_EQ(item.m_partTypeItem.second, 9);
        EXPECT_EQ(item.m_iPartItemVersion, kind.version);
        EXPECT_EQ(item.m_part.first, 0);
        EXPECT_EQ(item.m_part.second, kRight.partID);
        EXPECT_EQ(item.m_iGeometryID, kRight.geometryID);
        EXPECT_EQ(item.m_iFEMModelID, kRight.modelID);
        EXPECT_EQ(item.m_frame.first, 0);
        EXPECT_EQ(item.m_frame.second, 40);
        EXPECT_NEAR(item.m_coordinate.z, 1.0f, 1e-5f);
        EXPECT_NEAR(item.m_fDistance, 9.0f, 1e-4f);
        // Back to the model part it was cut from: the right one (slot 1),
        // though the piece is the object's first.
        EXPECT_EQ(item.GetModelPartID(s.fs.Get()), 1);

        // Beside the piece the model part below answers.
        ASSERT_TRUE(s.fs->Pick(Scene::Ray(0.5f, 0.5f), 0, &result, false));
        EXPECT_EQ(int(result.GetFirstItem()->m_nPartType), XJ_PICK_PART_MODEL);
        EXPECT_EQ(result.GetFirstItem()->GetModelPartID(s.fs.Get()), 0);
        // Derived objects only: nothing there.
        EXPECT_FALSE(s.fs->Pick(Scene::Ray(0.5f, 0.5f, 6), 0, &result, false));
    }
}

TEST(PickDerived, OnlyTheNearestObjectsHitsStayAndTiesAreAllKept)
{
    Scene s;
    s.Put(XJ_PICK_PART_CUT_PLANE, kRight, 1.0f);
    s.Put(XJ_PICK_PART_ISO_VOLUME, kRight, 2.0f);
    s.Put(XJ_PICK_PART_ISO_SURFACE, kLeft, 3.0f);
    s.Put(XJ_PICK_PART_CUT_PLANE, kLeft, 3.0f);
    XJPickResult result;
    // Over the right part the iso-volume lies above the cut plane.
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(2.5f, 0.5f, 6), 0, &result, false));
    ASSERT_EQ(result.GetNumItems(), 1);
    EXPECT_EQ(int(result.GetFirstItem()->m_nPartType), XJ_PICK_PART_ISO_VOLUME);
    EXPECT_NEAR(result.GetFirstItem()->m_coordinate.z, 2.0f, 1e-5f);
    // Over the left part two objects lie at one height: both answer, the
    // cut plane first (the order the objects are asked in), each with its
    // own piece's index.
    ASSERT_TRUE(s.fs->Pick(Scene::Ray(0.5f, 0.5f, 6), 0, &result, false));
    ASSERT_EQ(result.GetNumItems(), 2);
    EXPECT_EQ(int(result.GetItem(0)->m_nPartType), XJ_PICK_PART_CUT_PLANE);
    EXPECT_EQ(result.GetItem(0)->m_part.first, 1);
    EXPECT_EQ(result.GetItem(0)->m_iPartItemVersion, 21);
    EXPECT_EQ(int(result.GetItem(1)->m_nPartType), XJ_PICK_PART_ISO_SURFACE);
    EXPECT_EQ(result.GetItem(1)->m_part.first, 0);
    EXPECT_EQ(result.GetItem(1)->m_iPartItemVersion, 22);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(result.GetItem(i)->GetModelPartID(s.fs.Get()), 0) << i;
}

// An item on the iso-volume's piece of the right part, built as a pick
// makes it.
XJSelectItem OnRightPiece(int partType)
{
    XJSelectItem item;
    item.m_nPartType = static_cast<uint8_t>(partType);
    item.m_partTypeItem = XJIntPair(1, 9);
    item.m_frame = XJIntPair(0, 40);
    item.m_part = XJIntPair(0, kRight.partID);
    return item;
}

TEST(PickDerived, TheModelPartOfAnItemIsFoundThroughItsObject)
{
    Scene s;
    for (const Kind& kind : kKinds)
        s.Put(kind.partType, kRight, 1.0f);
    XJFrameSet* fs = s.fs.Get();
    struct Case
    {
        const char* what;
        XJSelectItem item;
        int expected;
    };
    XJSelectItem model;
    model.m_part = XJIntPair(1, kRight.partID);
    XJSelectItem staleObject = OnRightPiece(XJ_PICK_PART_ISO_VOLUME);
    staleObject.m_partTypeItem.first = 2;
    XJSelectItem emptyObject = OnRightPiece(XJ_PICK_PART_ISO_VOLUME);
    emptyObject.m_partTypeItem.first = 0;
    XJSelectItem stalePiece = OnRightPiece(XJ_PICK_PART_ISO_VOLUME);
    stalePiece.m_part.first = 1;
    XJSelectItem staleFrame = OnRightPiece(XJ_PICK_PART_ISO_VOLUME);
    staleFrame.m_frame.first = 1;
    XJSelectItem trace = OnRightPiece(XJ_PICK_PART_PARTICLE_TRACE);
    const Case cases[] = {
        {"model part: its own index", model, 1},
        {"cut plane", OnRightPiece(XJ_PICK_PART_CUT_PLANE), 1},
        {"iso-surface", OnRightPiece(XJ_PICK_PART_ISO_SURFACE), 1},
        // Not the frame's first part, which is what an undefined identity
        // would name.
        {"iso-volume", OnRightPiece(XJ_PICK_PART_ISO_VOLUME), 1},
        {"object gone", staleObject, -1},
        {"object without pieces", emptyObject, -1},
        {"piece gone", stalePiece, -1},
        {"frame gone", staleFrame, -1},
        // A trace has no model part: any part of the frame stands for it.
        {"particle trace", trace, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item.GetModelPartID(fs), c.expected) << c.what;
    EXPECT_EQ(OnRightPiece(XJ_PICK_PART_ISO_VOLUME).GetModelPartID(nullptr), -1);

    // A piece whose model part has left the frame leads nowhere.
    s.frame->SetPart(1, nullptr);
    EXPECT_EQ(OnRightPiece(XJ_PICK_PART_ISO_VOLUME).GetModelPartID(fs), -1);
}

} // namespace test_pick_derived
