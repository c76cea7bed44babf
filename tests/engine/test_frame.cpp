// The frame: parts by slot and identity, frame IDs of mode-shape frames,
// the data state reference, the cached box, copies and the derived-object
// lists.
#include "XJODataMetaData.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJOMirrorHandler.h"
#include "XJOPart.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_frame
{

// A part whose face set spans nodes (x0, 0, 0) .. (x1, 1, 0).
struct BoxPart
{
    // One face set and one node object serve every part that Make returns, so parts of one BoxPart
    // differ only in their identity.
    XJRef<XJPartIFS> ifs;
    XJRef<XJDisplayNodes> nodes;

    // Builds a single triangle with corners (x0, 0, 0), (x1, 0, 0) and (x0, 1, 0). Its box runs
    // from x0 to x1 and from 0 to 1 in y, and it counts as one polygon with three polygon nodes,
    // which the totals in the tests below rely on.
    BoxPart(float x0, float x1)
    {
        ifs.Reset(new XJPartIFS);
        const int polygon[3] = {0, 1, 2};
        ifs->Allocate(1, 3, true, 0, true, false, false);
        ifs->AddPolygon(polygon, 3, 0);
        ifs->ComputeNumNodesPerPolygon();
        nodes.Reset(new XJDisplayNodes);
        XJNodes* n = new XJNodes;
        n->AddNode(XJVector(x0, 0.0f, 0.0f));
        n->AddNode(XJVector(x1, 0.0f, 0.0f));
        n->AddNode(XJVector(x0, 1.0f, 0.0f));
        nodes->SetNodes(n);
    }
    // The caller gets a raw pointer and must hand it to a frame or delete it. The arguments come
    // as geometry, part, model, while XJIdQuad takes model, state, geometry, part; the state is
    // left at -1.
    XJPart* Make(int geometryID, int partID, int modelID) const
    {
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs.Get());
        part->SetDisplayNodes(nodes.Get());
        XJIdQuad identity(modelID, -1, geometryID, partID);
        part->SetPartIdentity(identity);
        // The boxes are computed last, once the faces and nodes they depend on are attached.
        part->UpdateBoundingBoxes(true, true, false);
        return part;
    }
};

XJIdQuad Identity(int geometryID, int partID, int modelID)
{
    // Same reordering as in BoxPart::Make, so a lookup identity lines up with the parts made
    // there.
    return XJIdQuad(modelID, -1, geometryID, partID);
}

std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(Frame, SecondPartOfOneIdentityIsRefused)
{
    BoxPart shape(0.0f, 1.0f);
    XJFrame frame;
    XJPart* first = shape.Make(1, 7, 2);
    // AddPart answers the slot it used, and the part takes that slot as its ID and the frame as
    // its owner.
    ASSERT_EQ(frame.AddPart(first), 0);
    EXPECT_EQ(first->GetID(), 0);
    EXPECT_EQ(first->GetFrame(), &frame);

    // Same geometry and part; a model ID of -1 matches any model.
    for (int model : {2, -1})
    {
        XJPart* twin = shape.Make(1, 7, model);
        // 42 is a marker: a refused part must keep the ID it came with, so a changed value would
        // show that AddPart touched it before refusing.
        twin->SetID(42);
        EXPECT_EQ(frame.AddPart(twin), -1) << model;
        EXPECT_EQ(twin->GetID(), 42) << model;
        EXPECT_EQ(frame.GetNumParts(), 1) << model;
        // A refused part still belongs to the caller, so it is deleted here.
        delete twin;
    }
    XJPart* other = shape.Make(1, 8, 2);
    EXPECT_EQ(frame.AddPart(other), 1);
    // A null part has no identity to clash with, so it is accepted and takes up slot 2.
    EXPECT_EQ(frame.AddPart(nullptr), 2);
    EXPECT_EQ(frame.GetNumParts(), 3);
    // The part was stored with model 2 and is found with model -1, so the wildcard works in
    // lookups as well as in AddPart.
    EXPECT_EQ(frame.FindPart(Identity(1, 8, -1)), other);
    EXPECT_EQ(frame.FindPart(Identity(1, 9, -1)), nullptr);
}

TEST(Frame, SetPartReplacesAndDetachKeeps)
{
    BoxPart shape(0.0f, 1.0f);
    XJFrame frame;
    ASSERT_TRUE(frame.SetNumParts(3));
    // The part's own ID plays no role in where it goes: SetPart puts it in slot 2 and the ID
    // follows the slot.
    XJPart* part = shape.Make(1, 1, 1);
    frame.SetPart(2, part);
    EXPECT_EQ(part->GetID(), 2);
    EXPECT_EQ(part->GetFrame(), &frame);
    // Detaching empties the slot but keeps the part alive, and ownership passes to the caller,
    // hence the delete below.
    XJPart* detached = frame.DetachPart(2);
    EXPECT_EQ(detached, part);
    EXPECT_EQ(frame.GetPart(2), nullptr);
    delete detached;
    EXPECT_TRUE(frame.SetNumParts(1));
    EXPECT_EQ(frame.GetNumParts(), 1);
}

TEST(Frame, ModeShapeFrameIDsCountTheirPosition)
{
    const XJRef<XJFrameSet> frameSetRef(new XJFrameSet);
    XJFrameSet* frameSet = frameSetRef.Get();
    ASSERT_TRUE(frameSet->SetNumFrames(5));
    std::vector<XJFrame*> frames;
    for (int i = 0; i < 5; ++i)
    {
        // All five frames store the same ID, so any difference read back later comes from the
        // frame type and position.
        XJFrame* frame = new XJFrame;
        frame->SetFrameID(10);
        frameSet->SetFrame(i, frame);
        frames.push_back(frame);
    }
    // The type is set after the frame is in the set. The stored 10 is not rewritten; reading it at
    // position 3 gives 10 + 3 = 13.
    frames[3]->SetFrameType(XJFrame::kModeShapeFrame);
    frames[2]->SetFrameType(XJFrame::kInterstateFrame);
    EXPECT_EQ(frames[3]->GetFrameID(), 13);
    EXPECT_EQ(frames[2]->GetFrameID(), 10);
    EXPECT_EQ(frames[3]->GetIndexInFrameSet(), 3);
    EXPECT_EQ(frameSet->FindFrameIndex(13), 3);
    // Frames 0, 1, 2 and 4 all answer 10, and the search returns the first of them.
    EXPECT_EQ(frameSet->FindFrameIndex(10), 0);

    // Not held by its frame set: the stored ID.
    XJFrame loose;
    // Pointing a frame at a set does not put it into one of the set's slots, so there is no
    // position to add to the stored 10.
    loose.SetFrameSet(frameSet);
    loose.SetFrameType(XJFrame::kModeShapeFrame);
    loose.SetFrameID(10);
    EXPECT_EQ(loose.GetFrameID(), 10);
}

TEST(Frame, PartIdentitiesOfARange)
{
    BoxPart shape(0.0f, 1.0f);
    XJFrame frame;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(frame.AddPart(i == 3 ? nullptr : shape.Make(1, 10 + i, 2)), i);
    XJIntArray states, models, geometries, parts;
    // The order is states, models, geometries, parts, the same as the arrays declared above.
    XJFramePartIdentities out = {&states, &models, &geometries, &parts};
    // The second argument is the last slot, and -1 means up to the end: slots 2, 3 and 4 are read.
    // The empty slot 3 still yields an entry of -1 in each array, so entry i always belongs to
    // slot 2 + i.
    ASSERT_TRUE(frame.GetPartIdentities(2, -1, out));
    EXPECT_EQ(Items(parts), (std::vector<int>{12, -1, 14}));
    EXPECT_EQ(Items(models), (std::vector<int>{2, -1, 2}));
    EXPECT_EQ(Items(geometries), (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(Items(states), (std::vector<int>{-1, -1, -1}));
    // Slot 5 is one past the last. The call fails and also empties the arrays, so values of the
    // earlier call do not linger.
    EXPECT_FALSE(frame.GetPartIdentities(5, -1, out));
    EXPECT_EQ(parts.GetNumItems(), 0);
    // A range that ends before it starts is refused. Read as a count, (3, 1) would have been
    // valid.
    EXPECT_FALSE(frame.GetPartIdentities(3, 1, out));
}

TEST(Frame, EmptyFrameAnswersNoBoxAndStaysDirty)
{
    XJFrame frame;
    XJBoundingBox box;
    // The box is given known values first, to show that a failed call leaves the caller's box as
    // it was.
    box.Set(-5, -5, -5, 5, 5, 5);
    EXPECT_FALSE(frame.GetBoundingBox(box, 0, false, false, false));
    EXPECT_EQ(box.min.x, -5.0f);
    EXPECT_EQ(box.max.x, 5.0f);
    // Without parts there is no box to cache, so the dirty flag stays set and a later query will
    // not trust an empty cache.
    frame.UpdateBoundingBox(true);
    EXPECT_TRUE(frame.IsBoundingBoxDirty());
    EXPECT_EQ(frame.GetNumPolygons(), 0);
    EXPECT_EQ(frame.GetNumNodes(), 0);
    EXPECT_EQ(frame.GetNumPolygonNodes(), 0);
    EXPECT_EQ(frame.GetNumElements(), 0);
    // The frame has no data state to look results up in, so both lookups answer null.
    EXPECT_EQ(frame.GetDataPartScalarResult(Identity(1, 1, 1), XJResultID(1, -1)), nullptr);
    EXPECT_EQ(frame.GetDataPartVectorResult(Identity(1, 1, 1), XJResultID(1, -1)), nullptr);
}

TEST(Frame, BoxIsTheUnionOfPartsAndIsCached)
{
    BoxPart left(0.0f, 1.0f);
    BoxPart right(4.0f, 6.0f);
    XJFrame frame;
    frame.AddPart(left.Make(1, 1, 1));
    frame.AddPart(nullptr);
    frame.AddPart(right.Make(1, 2, 1));
    XJBoundingBox box;
    // The union of 0..1 and 4..6 is 0..6 in x; the null slot between the two parts is skipped.
    ASSERT_TRUE(frame.GetBoundingBox(box, 0, false, false, false));
    EXPECT_EQ(box.min.x, 0.0f);
    EXPECT_EQ(box.max.x, 6.0f);
    EXPECT_EQ(box.max.y, 1.0f);
    EXPECT_EQ(frame.GetNumPolygons(), 2);
    // Two triangles with three nodes each.
    EXPECT_EQ(frame.GetNumPolygonNodes(), 6);

    // Fills the cache and clears the dirty flag.
    frame.UpdateBoundingBox(false);
    ASSERT_FALSE(frame.IsBoundingBoxDirty());
    // The cache answers until it is marked dirty, even when parts change.
    delete frame.DetachPart(2);
    // The fourth argument lets the cached box answer. The part reaching to x = 6 is already gone,
    // yet 6 is still returned, because detaching does not mark the box dirty. Code that changes
    // parts must call SetBoundingBoxDirty itself.
    ASSERT_TRUE(frame.GetBoundingBox(box, 0, false, true, false));
    EXPECT_EQ(box.max.x, 6.0f);
    frame.SetBoundingBoxDirty();
    ASSERT_TRUE(frame.GetBoundingBox(box, 0, false, true, false));
    // Only the left part remains, so the recomputed box ends at 1.
    EXPECT_EQ(box.max.x, 1.0f);
}

TEST(Frame, MirrorCopiesWidenTheBox)
{
    const XJRef<XJFrameSet> frameSetRef(new XJFrameSet);
    XJFrameSet* frameSet = frameSetRef.Get();
    BoxPart shape(1.0f, 2.0f);
    XJFrame frame;
    frame.SetFrameSet(frameSet);
    frame.AddPart(shape.Make(1, 1, 1));
    XJBoundingBox box;
    // The last argument asks for mirror copies to be included; while mirroring is off, the plain
    // box comes back.
    ASSERT_TRUE(frame.GetBoundingBox(box, 0, false, false, true));
    EXPECT_EQ(box.min.x, 1.0f);
    // One pass through the plane x = 0 adds the copy from -2 to -1.
    frameSet->GetMirrorHandler()->SetEnabled(true);
    frameSet->GetMirrorHandler()->SetNumPasses(1);
    ASSERT_TRUE(frame.GetBoundingBox(box, 0, false, false, true));
    // The part spans 1..2 and its copy -2..-1, so the union runs from -2 to 2, including the gap
    // between them.
    EXPECT_FLOAT_EQ(box.min.x, -2.0f);
    EXPECT_FLOAT_EQ(box.max.x, 2.0f);
}

TEST(Frame, CloneCopiesPartsAndStateButNoDerivedObjects)
{
    BoxPart shape(0.0f, 1.0f);
    XJFrame frame;
    frame.SetFrameID(4);
    frame.SetFrameType(XJFrame::kInterstateFrame);
    frame.AddPart(shape.Make(1, 1, 1));
    frame.AddPart(nullptr);
    XJDataState* state = new XJDataState;
    frame.SetDataState(state);
    // The frame's reference is the only one, which gives the baseline for the counts after cloning
    // and after deleting the clone.
    EXPECT_EQ(XJRefCountClass::GetRefCount(state), 1);
    frame.GetDisplayCutPlaneArray().SetSize(1);
    frame.GetDisplayCutPlaneArray()[0] = new XJDisplayCutPlane;
    frame.GetDisplayCutPlane(0)->SetID(9);
    // The search is by object ID and answers the index in the list, or -1 when no object has that
    // ID.
    EXPECT_EQ(frame.FindDisplayCutPlane(9), 0);
    EXPECT_EQ(frame.FindDisplayCutPlane(8), -1);

    XJFrame* copy = frame.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFrameID(), 4);
    EXPECT_EQ(copy->GetFrameType(), XJFrame::kInterstateFrame);
    // The data state is shared by reference, not copied, so its count rises to 2, while each part
    // is a new object tied to the copy.
    EXPECT_EQ(copy->GetDataState(), state);
    EXPECT_EQ(XJRefCountClass::GetRefCount(state), 2);
    ASSERT_EQ(copy->GetNumParts(), 2);
    ASSERT_NE(copy->GetPart(0), nullptr);
    EXPECT_NE(copy->GetPart(0), frame.GetPart(0));
    EXPECT_EQ(copy->GetPart(0)->GetFrame(), copy);
    // Empty slots are kept, so part indices mean the same in the copy as in the original.
    EXPECT_EQ(copy->GetPart(1), nullptr);
    EXPECT_EQ(copy->GetNumDisplayCutPlanes(), 0);
    delete copy;
    EXPECT_EQ(XJRefCountClass::GetRefCount(state), 1);
    frame.ClearDisplayCutPlanes();
    EXPECT_EQ(frame.GetNumDisplayCutPlanes(), 0);
}

TEST(Frame, TimeOnlyForTimeStates)
{
    XJDatabase database;
    XJDatabaseMetaData* meta = database.GetMetaData();
    ASSERT_NE(meta, nullptr);
    // The time is stored in the database's metadata, not in the state. The state reaches it
    // through its parent database and its ID, so both must agree with this record.
    XJDataStateInfo* info = new XJDataStateInfo;
    info->m_iID = 5;
    info->m_fReferenceValue = 0.25f;
    info->m_refType = 0;
    meta->m_apStateInfo.Add(info);

    XJFrame frame;
    // The largest float stands for "no time". A frame without a data state answers it, and so does
    // one whose state is not a time state.
    EXPECT_EQ(frame.GetTime(), 3.4028235e38f);
    XJDataState* state = new XJDataState;
    state->SetID(5);
    state->SetParent(&database);
    frame.SetDataState(state);
    EXPECT_FLOAT_EQ(frame.GetTime(), 0.25f);
    // Only the reference type changes; the value 0.25 is still there but no longer counts as a
    // time.
    info->m_refType = 1;
    EXPECT_EQ(frame.GetTime(), 3.4028235e38f);
    frame.SetDataState(nullptr);
}

} // namespace test_frame
