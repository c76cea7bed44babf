// A frame's derived display objects against the managers' records:
// matching by object ID, recomputing only changed records, reading stored
// objects from the data interface, and the frame set's forwarding.
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_frame_derived
{

// Answers the stored-object reads when told to, and notes what it was asked.
class StoredObjects : public XJDataInterface
{
  public:
    StoredObjects() : XJDataInterface(90, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Stored", "Stored objects", "*.stored");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return nullptr; }
    // Nothing is read; the interface only marks itself as open.
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
    bool GetCutPlane(XJFrame*, XJCutPlane* settings, int frameID, int index,
                     XJDisplayCutPlane* display) override
    {
        // The request is noted before the answer is decided, so refused reads are counted too. A
        // missing settings object is noted as ID -1.
        asked.push_back({settings ? settings->GetID() : -1, frameID, index});
        // The single part added here is how a test tells a stored object from a computed one,
        // since the stored-object scenes hold no geometry to cut.
        if (answer && display)
            display->AddPart(new XJPart(XJPart::kCutPlane));
        return answer;
    }
    bool GetIsoVolume(XJFrame*, XJIsoVolume*, int, int, XJDisplayIsoVolume*) override
    {
        // Only the number of reads is kept, and no part is added even when the answer is true.
        ++isoVolumeReads;
        return answer;
    }

    struct Request
    {
        int id;
        int frameID;
        int index;
    };
    std::vector<Request> asked;
    int isoVolumeReads = 0;
    // Set to false to make each read report failure.
    bool answer = true;
};

// Fills the caller's list in the order of the IDs and returns that same list. The planes get their
// IDs explicitly, because frames match objects to records by ID.
XJDerivedObjectList& CutPlanes(std::initializer_list<int> ids, XJDerivedObjectList& list)
{
    for (int id : ids)
    {
        XJCutPlane* plane = new XJCutPlane;
        plane->SetID(id);
        list.Add(plane);
    }
    return list;
}

// Marks a display object so a later recomputation, which clears it, shows.
void Mark(XJDisplayDerivedObject* display)
{
    display->AddPart(new XJPart(XJPart::kCutPlane));
}

// Lists the IDs in the order in which the frame holds its objects, so order and content can be
// checked in one comparison.
std::vector<int> IDs(const XJFrame& frame)
{
    std::vector<int> out;
    for (int i = 0; i < frame.GetNumDisplayCutPlanes(); ++i)
        out.push_back(frame.GetDisplayCutPlane(i)->GetID());
    return out;
}

TEST(FrameDerived, UnchangedRecordsKeepTheirObjectsAndGetTheirNewIndex)
{
    XJFrame frame;
    XJDerivedObjectList three(115, 2);
    CutPlanes({11, 12, 13}, three);
    // UpdateCutPlanes answers whether anything was computed, not whether the list changed. On the
    // first call all three records are new.
    ASSERT_TRUE(frame.UpdateCutPlanes(three, false, nullptr));
    EXPECT_EQ(IDs(frame), std::vector<int>({11, 12, 13}));
    std::vector<XJDisplayCutPlane*> objects;
    for (int i = 0; i < 3; ++i)
    {
        objects.push_back(frame.GetDisplayCutPlane(i));
        Mark(objects.back());
        // The part's ID starts as the object's index, so the renumbering after a removal can be
        // seen.
        objects.back()->GetPart(0)->SetID(i);
    }

    // Nothing changed: nothing is recomputed.
    EXPECT_FALSE(frame.UpdateCutPlanes(three, false, nullptr));
    EXPECT_EQ(frame.GetDisplayCutPlane(0)->GetNumParts(), 1);

    // The manager without its first plane (the others' counts unchanged).
    XJDerivedObjectList two(115, 2);
    CutPlanes({12, 13}, two);
    // Records 12 and 13 move from index 1 and 2 to 0 and 1. The object of record 11 is dropped,
    // but nothing is computed, so the answer is false.
    EXPECT_FALSE(frame.UpdateCutPlanes(two, false, nullptr));
    ASSERT_EQ(IDs(frame), std::vector<int>({12, 13}));
    // The same pointers are expected, which shows that the objects were moved and not rebuilt. The
    // first entry of objects belonged to the dropped record and must not be used from here on.
    EXPECT_EQ(frame.GetDisplayCutPlane(0), objects[1]);
    EXPECT_EQ(frame.GetDisplayCutPlane(1), objects[2]);
    ASSERT_EQ(objects[1]->GetNumParts(), 1);
    // The parts carry the index of their record, so they are renumbered from 1 and 2 to 0 and 1
    // without being recomputed.
    EXPECT_EQ(objects[1]->GetPart(0)->GetID(), 0);
    EXPECT_EQ(objects[2]->GetPart(0)->GetID(), 1);

    // A changed record is computed again (its parts go); so is every
    // record when forced.
    two.GetRecord(1)->SetVisiblePartsOnly(true);
    EXPECT_TRUE(frame.UpdateCutPlanes(two, false, nullptr));
    EXPECT_EQ(objects[1]->GetNumParts(), 1);
    // Recomputing clears the parts, and as this frame has no model parts to cut, none come back.
    EXPECT_EQ(objects[2]->GetNumParts(), 0);
    // The display object has taken over the record's new settings.
    EXPECT_TRUE(objects[2]->GetCutPlane().GetVisiblePartsOnly());
    EXPECT_TRUE(frame.UpdateCutPlanes(two, true, nullptr));
    EXPECT_EQ(objects[1]->GetNumParts(), 0);
}

TEST(FrameDerived, NewAndReorderedRecordsFindTheirObjects)
{
    XJFrame frame;
    XJDerivedObjectList first(115, 2);
    CutPlanes({1, 2}, first);
    frame.UpdateCutPlanes(first, false, nullptr);
    XJDisplayCutPlane* one = frame.GetDisplayCutPlane(0);
    XJDisplayCutPlane* two = frame.GetDisplayCutPlane(1);
    Mark(one);
    Mark(two);

    // A second list stands in for a manager whose records were reordered, with one inserted in the
    // middle.
    XJDerivedObjectList reordered(115, 2);
    CutPlanes({2, 5, 1}, reordered);
    // Only the new record is computed.
    EXPECT_TRUE(frame.UpdateCutPlanes(reordered, false, nullptr));
    // Object 2 moves from index 1 to 0 and object 1 from 0 to 2, while 5 gets a new object at
    // index 1. Matching by index instead of ID would have mixed them up.
    ASSERT_EQ(IDs(frame), std::vector<int>({2, 5, 1}));
    EXPECT_EQ(frame.GetDisplayCutPlane(0), two);
    EXPECT_EQ(frame.GetDisplayCutPlane(2), one);
    // Both marks are still there, so neither object was computed again.
    EXPECT_EQ(one->GetNumParts(), 1);
    EXPECT_EQ(two->GetNumParts(), 1);

    XJDerivedObjectList none(115, 2);
    // Removing all objects computes nothing, so the answer is false although the list has become
    // empty.
    EXPECT_FALSE(frame.UpdateCutPlanes(none, false, nullptr));
    EXPECT_EQ(frame.GetNumDisplayCutPlanes(), 0);
}

struct StoredScene
{
    // Members are destroyed after the destructor body has run, so the manager is still there when
    // the frame set is released.
    XJDataManager manager{nullptr};
    XJDatabase* database;
    StoredObjects* source;
    XJFrameSet* fs;

    StoredScene()
    {
        database = new XJDatabase;
        database->SetID(2);
        manager.GetDatabases().Add(database);
        source = new StoredObjects;
        database->SetInterface(source);
        fs = new XJFrameSet;
        // The frame set is held by a raw pointer, so the scene takes its own reference here and
        // gives it back in the destructor.
        XJRefCountClass::Retain(fs);
        fs->SetDataManager(&manager);
        // The database is already in the manager's list, and the manager already set on the frame
        // set, when the generator is told which database to use. EXPECT is used because the ASSERT
        // macros cannot return from a constructor.
        EXPECT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(2));
        fs->SetNumFrames(2);
        for (int i = 0; i < 2; ++i)
        {
            XJFrame* frame = new XJFrame;
            // The frame IDs are 20 and 21, so a test can tell an ID from an index.
            frame->SetFrameID(20 + i);
            fs->SetFrame(i, frame);
        }
    }
    ~StoredScene() { XJRefCountClass::Release(fs); }
};

TEST(FrameDerived, StoredObjectsAreReadOnlyWhenTheFileHasThem)
{
    const int values[] = {0, 1, 2, 3};
    for (int precomputed : values)
    {
        // A fresh scene for each value keeps objects and requests of the previous round out of the
        // counts.
        StoredScene s;
        s.database->GetMetaData()->m_bPreComputedFeatures = precomputed;
        ASSERT_EQ(s.fs->GetCutPlaneManager()->Add(7), 0);
        // The second member is the frame index, so only frame 1 is updated.
        const XJFramePosition position = {0, 1};
        ASSERT_TRUE(s.fs->UpdateCutPlanes(&position, false, nullptr)) << precomputed;
        XJFrame* shown = s.fs->GetFrame(1);
        ASSERT_EQ(shown->GetNumDisplayCutPlanes(), 1);
        EXPECT_EQ(s.fs->GetFrame(0)->GetNumDisplayCutPlanes(), 0);
        // Of the four values, only 1 and 2 lead to a read from the data interface. With 0 and 3
        // the object is computed and stays empty, because the frame has no parts.
        const bool stored = precomputed == 1 || precomputed == 2;
        ASSERT_EQ(s.source->asked.size(), stored ? 1u : 0u) << precomputed;
        EXPECT_EQ(shown->GetDisplayCutPlane(0)->GetNumParts(), stored ? 1 : 0);
        if (stored)
        {
            EXPECT_EQ(s.source->asked[0].id, 7);
            // The interface is asked with the frame ID, 20 + 1, not with the index 1. The third
            // value is the index of the record, next to its own ID of 7.
            EXPECT_EQ(s.source->asked[0].frameID, 21);
            EXPECT_EQ(s.source->asked[0].index, 0);
        }
    }
}

TEST(FrameDerived, FrameSetForwardsToThePositionOrToEveryFrame)
{
    StoredScene s;
    s.source->answer = false;
    EXPECT_FALSE(s.fs->UpdateIsoVolumes(nullptr, false, nullptr)); // no records
    ASSERT_EQ(s.fs->GetIsoVolumeManager()->Add(3), 0);
    // An index of -1 names no frame, so nothing is updated, although a record is now waiting. A
    // null position, in contrast, means every frame.
    const XJFramePosition none = {0, -1};
    EXPECT_FALSE(s.fs->UpdateIsoVolumes(&none, false, nullptr));
    EXPECT_EQ(s.fs->GetFrame(0)->GetNumDisplayIsoVolumes(), 0);

    s.database->GetMetaData()->m_bPreComputedFeatures = 2;
    // The reads fail, but the objects are still created and the attempt counts as a change.
    EXPECT_TRUE(s.fs->UpdateIsoVolumes(nullptr, false, nullptr));
    EXPECT_EQ(s.fs->GetFrame(0)->GetNumDisplayIsoVolumes(), 1);
    EXPECT_EQ(s.fs->GetFrame(1)->GetNumDisplayIsoVolumes(), 1);
    // One record in each of two frames gives two reads.
    EXPECT_EQ(s.source->isoVolumeReads, 2);
    // A failed read is not tried again while the record stays the same; only forcing repeats it,
    // which brings the total to 4.
    EXPECT_FALSE(s.fs->UpdateIsoVolumes(nullptr, false, nullptr));
    EXPECT_TRUE(s.fs->UpdateIsoVolumes(nullptr, true, nullptr));
    EXPECT_EQ(s.source->isoVolumeReads, 4);

    const XJRef<XJFrameSet> emptyRef(new XJFrameSet);
    XJFrameSet* empty = emptyRef.Get();
    // Without frames there is nothing to update, even when forced.
    EXPECT_FALSE(empty->UpdateCutPlanes(nullptr, true, nullptr));
}

TEST(FrameDerived, PreparingAFrameRecomputesWhatAVisibilityChangeBumped)
{
    StoredScene s;
    s.source->answer = false;
    XJCutPlaneManager* planes = s.fs->GetCutPlaneManager();
    ASSERT_EQ(planes->Add(1), 0);
    ASSERT_EQ(planes->Add(2), 1);
    // Only the second plane depends on which parts are visible, so only it should react to the
    // change below.
    planes->GetCutPlane(1)->SetVisiblePartsOnly(true);
    const XJFramePosition position = {0, 0};
    // The first preparation creates both objects. They are marked afterwards, so that a second
    // computation can be noticed.
    ASSERT_TRUE(s.fs->PrepareFrame(&position));
    XJFrame* frame = s.fs->GetFrame(0);
    ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 2);
    Mark(frame->GetDisplayCutPlane(0));
    Mark(frame->GetDisplayCutPlane(1));

    const int stamp = s.fs->GetModificationStamp();
    ASSERT_TRUE(s.fs->PrepareFrame(&position));
    EXPECT_EQ(s.fs->GetModificationStamp(), stamp); // nothing recomputed

    s.fs->PartAttributesChanged(16001);
    // Read after the attribute change, which may move the stamp itself, so the increase checked
    // below comes from PrepareFrame alone.
    const int changed = s.fs->GetModificationStamp();
    ASSERT_TRUE(s.fs->PrepareFrame(&position));
    EXPECT_GT(s.fs->GetModificationStamp(), changed);
    // The first plane keeps its mark; the second was computed again and lost it.
    EXPECT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 1);
    EXPECT_EQ(frame->GetDisplayCutPlane(1)->GetNumParts(), 0);
    // The other frame was not shown, so it has not caught up yet.
    EXPECT_EQ(s.fs->GetFrame(1)->GetNumDisplayCutPlanes(), 0);
}

TEST(FrameDerived, ALegendChangeRecoloursTheDerivedPartsShowingTheResult)
{
    const XJRef<XJFrameSet> fsRef(new XJFrameSet);
    XJFrameSet* fs = fsRef.Get();
    const XJResultID shown(5, -1);
    XJColorLegend* legend = new XJColorLegend;
    legend->SetLegendType(XJColorLegend::kResultLegend);
    legend->SetResultID(shown);
    fs->GetColorLegendHandler()->AddLegend(legend);
    fs->SetNumFrames(1);
    XJFrame* frame = new XJFrame;
    fs->SetFrame(0, frame);

    XJDerivedObjectList planes(115, 2);
    CutPlanes({1, 2}, planes);
    // The first record maps the result of the legend, the second a different one.
    planes.GetRecord(0)->SetMappedScalarResultID(shown);
    planes.GetRecord(1)->SetMappedScalarResultID(XJResultID(6, -1));
    frame->UpdateCutPlanes(planes, false, nullptr);
    XJPartScalarResult* results[2];
    for (int i = 0; i < 2; ++i)
    {
        XJPart* part = new XJPart(XJPart::kCutPlane);
        part->SetFrame(frame);
        part->SetPartIFS(new XJPartIFS);
        results[i] = new XJPartScalarResult;
        // Both parts carry the legend's result, so the part alone cannot explain a difference
        // between them. What decides is the result mapped by the record they were derived from.
        results[i]->SetResultID(shown);
        part->SetScalarResult(results[i]);
        frame->GetDisplayCutPlane(i)->AddPart(part);
        // The flag starts out false, so it can only be set by the update below.
        ASSERT_FALSE(results[i]->GetFlag());
    }
    // Recolours in place: the parts and their result objects stay the same, so the pointers kept
    // in results can still be checked.
    frame->UpdateFringesAndContours(shown, false);
    EXPECT_TRUE(results[0]->GetFlag());
    EXPECT_FALSE(results[1]->GetFlag());
}

} // namespace test_frame_derived
