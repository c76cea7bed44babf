// The frame set: change notification from part attributes, boxes and their
// caches, settings lists, part-attribute records after generation, and
// clearing.
#include "XJOAnnotations.h"
#include "XJOClipPlanes.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataManager.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_frame_set
{

// A single triangle whose box is easy to predict, used to tell parts and frames apart by their
// extent. The parts made from one BoxPart share its polygons and nodes.
struct BoxPart
{
    XJRef<XJPartIFS> ifs;
    XJRef<XJDisplayNodes> nodes;

    BoxPart(float x0, float x1, float z = 0.0f)
    {
        ifs.Reset(new XJPartIFS);
        const int polygon[3] = {0, 1, 2};
        ifs->Allocate(1, 3, true, 0, true, false, false);
        ifs->AddPolygon(polygon, 3, 0);
        // Runs after the polygon is added, because it works out the node counts from the polygons
        // present.
        ifs->ComputeNumNodesPerPolygon();
        nodes.Reset(new XJDisplayNodes);
        XJNodes* n = new XJNodes;
        // The corners are (x0, 0), (x1, 0) and (x0, 1) at height z, so the box runs from x0 to x1,
        // from 0 to 1 in y, and is flat in z. BoxPart(3, 4, 2) therefore ends at (4, 1, 2).
        n->AddNode(XJVector(x0, 0.0f, z));
        n->AddNode(XJVector(x1, 0.0f, z));
        n->AddNode(XJVector(x0, 1.0f, z));
        nodes->SetNodes(n);
    }
    // Returns a new part on each call. The identity takes the model ID first and the part ID last,
    // the reverse of the parameters here. The boxes are computed at the end, when the nodes they
    // are taken from are in place.
    XJPart* Make(int partID, int modelID) const
    {
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs.Get());
        part->SetDisplayNodes(nodes.Get());
        part->SetPartIdentity(XJIdQuad(modelID, -1, 1, partID));
        part->UpdateBoundingBoxes(true, true, false);
        return part;
    }
};

// A retained frame set released at the end of the test.
struct Held
{
    XJRef<XJFrameSet> held{new XJFrameSet};
    // Declared after held because members are initialised in order of declaration and this one
    // reads held.
    XJFrameSet* fs = held.Get();
    XJFrameSet* operator->() const { return fs; }
};

// Appends an empty frame by growing the list by one and filling the new last slot. Frames already
// in the set stay, so repeated calls build a sequence. The returned pointer is for filling the
// frame and should be dropped once the set is cleared or given a new database.
XJFrame* AddFrame(XJFrameSet* fs)
{
    const int n = fs->GetNumFrames();
    fs->SetNumFrames(n + 1);
    XJFrame* frame = new XJFrame;
    fs->SetFrame(n, frame);
    return frame;
}

// ----------------------------------------------------------- notification

TEST(FrameSetNotification, EachPropertyTouchesWhatDependsOnIt)
{
    struct Case
    {
        int id;
        bool revision;
        bool visibility;
        int bumpedVisibleOnlyPlane; // modification count of a visible-only cut plane
        int bumpedPlane;            // of a plain cut plane
        int bumpedTrace;
        bool boxBStale;
        bool frameBoxDirty;
    };
    // ID 16001 changes which parts are seen, so it reaches only the plane that cuts visible parts.
    // IDs 16003 and 16004 reach both planes and the trace and make the boxes outdated, but 16004
    // leaves the draw revision alone. IDs 16038 and 16005 ask only for a redraw, and 16002 moves
    // nothing but the modification stamp.
    const Case cases[] = {
        {16001, true, true, 1, 0, 0, false, false},
        {16003, true, false, 1, 1, 1, true, true},
        {16004, false, false, 1, 1, 1, true, true},
        {16038, true, false, 0, 0, 0, false, false},
        {16005, true, false, 0, 0, 0, false, false},
        {16002, false, false, 0, 0, 0, false, false},
    };
    for (const Case& c : cases)
    {
        Held fs;
        BoxPart shape(0.0f, 1.0f);
        XJFrame* frame = AddFrame(fs.fs);
        frame->AddPart(shape.Make(0, 1));
        // Both the frame's box and the cached ones are brought up to date first, so a stale box
        // after the notification can only come from the notification.
        frame->UpdateBoundingBox(true);
        fs->RefreshCachedBoundingBoxes(true);
        ASSERT_FALSE(fs->IsCachedBoxBStale());
        XJCutPlaneManager* planes = fs->GetCutPlaneManager();
        ASSERT_EQ(planes->Add(1), 0);
        ASSERT_EQ(planes->Add(2), 1);
        planes->GetCutPlane(0)->SetVisiblePartsOnly(true);
        // The counts are compared as differences from here. They are read after the planes are set
        // up, so that the setup is not counted as an effect of the notification.
        const int base0 = planes->GetCutPlane(0)->GetModificationCount();
        // A new plane's count already holds its naming and its ID.
        const int base1 = planes->GetCutPlane(1)->GetModificationCount();
        ASSERT_EQ(fs->GetParticleTraceManager()->Add(5), 0);
        const int baseTrace =
            fs->GetParticleTraceManager()->GetParticleTrace(0)->GetModificationCount();

        const int revision = fs->GetDrawRevision();
        const int stamp = fs->GetModificationStamp();
        fs->PartAttributesChanged(c.id);

        EXPECT_EQ(fs->GetDrawRevision(), revision + (c.revision ? 1 : 0)) << c.id;
        // The stamp has to move for each ID in the table, even one that changes nothing else. Only
        // growth is checked, because the counter behind it is shared between frame sets.
        EXPECT_GT(fs->GetModificationStamp(), stamp) << c.id;
        EXPECT_EQ(fs->GetVisibilityChangedFlag(), c.visibility) << c.id;
        EXPECT_EQ(planes->GetCutPlane(0)->GetModificationCount() - base0,
                  c.bumpedVisibleOnlyPlane)
            << c.id;
        EXPECT_EQ(planes->GetCutPlane(1)->GetModificationCount() - base1, c.bumpedPlane) << c.id;
        EXPECT_EQ(fs->GetParticleTraceManager()->GetParticleTrace(0)->GetModificationCount() -
                      baseTrace,
                  c.bumpedTrace)
            << c.id;
        EXPECT_EQ(fs->IsCachedBoxBStale(), c.boxBStale) << c.id;
        // Cache A must survive each of these changes. Only cache B depends on them.
        EXPECT_FALSE(fs->IsCachedBoxAStale()) << c.id;
        EXPECT_EQ(frame->IsBoundingBoxDirty(), c.frameBoxDirty) << c.id;
    }
}

TEST(FrameSetNotification, FringeColourSwitchDirtiesFringeVisibilityOnlyWhileFiltering)
{
    Held fs;
    XJFrame* frame = AddFrame(fs.fs);
    fs->GetFrameGenerator()->SetFringeResultID(XJResultID(3, -1));
    XJScalarSettings* settings = new XJScalarSettings;
    settings->SetResultID(XJResultID(3, -1));
    ASSERT_TRUE(fs->AddScalarSettings(settings));
    // The settings exist but do not filter, so the fringe hides nothing and there is no visibility
    // to compute again.
    fs->PartAttributesChanged(16038);
    EXPECT_FALSE(frame->IsFringeVisibilityDirty());
    settings->SetFilter(true);
    fs->PartAttributesChanged(16038);
    EXPECT_TRUE(frame->IsFringeVisibilityDirty());
}

TEST(FrameSetNotification, StampsComeFromOneCounter)
{
    Held a;
    Held b;
    // Touch returns the new stamp. Stamps of different frame sets can be compared by age, and
    // touching one set leaves the other's stamp as it was.
    const int first = a->Touch();
    const int second = b->Touch();
    EXPECT_GT(second, first);
    EXPECT_EQ(a->GetModificationStamp(), first);
}

// ------------------------------------------------------------------ boxes

TEST(FrameSetBoxes, NoFramesAndNoUserBoxLeaveTheOutputAlone)
{
    Held fs;
    XJBoundingBox box;
    // These bounds are a marker: with no box to report the call must answer false and leave them
    // as they are, so a caller may keep a default in the output.
    box.Set(-7, -7, -7, 7, 7, 7);
    EXPECT_FALSE(fs->GetBoundingBox(box, 0, false, true, false));
    EXPECT_EQ(box.min.x, -7.0f);
    EXPECT_EQ(box.max.z, 7.0f);
}

TEST(FrameSetBoxes, UserBoxAloneAndUnionWithFrames)
{
    Held fs;
    XJBoundingBox user;
    user.Set(-1, -1, -1, 0.5f, 0.5f, 0.5f);
    fs->SetUserBoundingBox(user);
    XJBoundingBox box;
    // A user box is enough for an answer even when there are no frames.
    ASSERT_TRUE(fs->GetBoundingBox(box, 0, false, false, false));
    EXPECT_EQ(box.min.x, -1.0f);
    EXPECT_EQ(box.max.x, 0.5f);

    BoxPart first(0.0f, 2.0f);
    BoxPart second(3.0f, 4.0f, 2.0f);
    AddFrame(fs.fs)->AddPart(first.Make(0, 1));
    AddFrame(fs.fs)->AddPart(second.Make(0, 1));
    // The frames cover 0 to 2 and 3 to 4 in x, the user box -1 to 0.5, so the union is -1 to 4.
    // The upper z of 2 comes from the second frame alone. The box still holds the earlier answer,
    // which must be replaced.
    ASSERT_TRUE(fs->GetBoundingBox(box, 0, false, false, false));
    EXPECT_EQ(box.min.x, -1.0f);
    EXPECT_EQ(box.max.x, 4.0f);
    EXPECT_EQ(box.max.y, 1.0f);
    EXPECT_EQ(box.max.z, 2.0f);
}

TEST(FrameSetBoxes, CachesAAndBAreRefreshedOnlyWhenStale)
{
    Held fs;
    BoxPart shape(0.0f, 2.0f);
    BoxPart wider(0.0f, 9.0f);
    XJFrame* frame = AddFrame(fs.fs);
    frame->AddPart(shape.Make(0, 1));
    frame->UpdateBoundingBox(true);
    fs->RefreshCachedBoundingBoxes(false);
    ASSERT_FALSE(fs->IsCachedBoxAStale());
    ASSERT_FALSE(fs->IsCachedBoxBStale());

    // The caches answer for their own option sets only.
    frame->SetPart(0, wider.Make(0, 1));
    XJBoundingBox box;
    // The part was exchanged without any notification, so the caches still describe the old one, 2
    // wide. That makes it visible which option sets are answered from a cache: this one from A,
    // the next from B.
    ASSERT_TRUE(fs->GetBoundingBox(box, 1, true, false, false));
    EXPECT_EQ(box.max.x, 2.0f);
    ASSERT_TRUE(fs->GetBoundingBox(box, 0, false, true, false));
    EXPECT_EQ(box.max.x, 2.0f);
    // These options belong to neither cache, so the box is computed from the parts and already
    // shows the new width of 9.
    ASSERT_TRUE(fs->GetBoundingBox(box, 1, false, false, false));
    EXPECT_EQ(box.max.x, 9.0f);

    // A transformation change makes only B stale; the refresh renews it.
    fs->PartAttributesChanged(16004);
    EXPECT_TRUE(fs->IsCachedBoxBStale());
    EXPECT_FALSE(fs->IsCachedBoxAStale());
    // Without forcing, only the stale cache is renewed. B now sees the wider part while A still
    // gives the old 2.
    fs->RefreshCachedBoundingBoxes(false);
    ASSERT_TRUE(fs->GetBoundingBox(box, 0, false, true, false));
    EXPECT_EQ(box.max.x, 9.0f);
    ASSERT_TRUE(fs->GetBoundingBox(box, 1, true, false, false));
    EXPECT_EQ(box.max.x, 2.0f);

    // A user box makes both stale.
    XJBoundingBox user;
    user.Set(-3, 0, 0, 0, 0, 0);
    fs->SetUserBoundingBox(user);
    EXPECT_TRUE(fs->IsCachedBoxAStale());
    EXPECT_TRUE(fs->IsCachedBoxBStale());
    // Both caches are computed again, so A takes in two changes at once: the lower bound -3 of the
    // user box and the width 9 of the exchanged part, which it had not seen before.
    fs->RefreshCachedBoundingBoxes(false);
    ASSERT_TRUE(fs->GetBoundingBox(box, 1, true, false, false));
    EXPECT_EQ(box.min.x, -3.0f);
    EXPECT_EQ(box.max.x, 9.0f);
}

// --------------------------------------------------------------- settings

TEST(FrameSetSettings, ScalarSettingsPerResultAndTheFringeStandIn)
{
    Held fs;
    fs->GetFrameGenerator()->SetFringeResultID(XJResultID(4, 1));
    XJScalarSettings* fringe = new XJScalarSettings;
    fringe->SetResultID(XJResultID(4, 1));
    ASSERT_TRUE(fs->AddScalarSettings(fringe));
    XJScalarSettings* twin = new XJScalarSettings;
    twin->SetResultID(XJResultID(4, 1));
    // A result has at most one settings object. The refused one is not taken over, so the caller
    // still has to delete it.
    EXPECT_FALSE(fs->AddScalarSettings(twin));
    delete twin;
    EXPECT_EQ(fs->GetNumScalarSettings(), 1);

    XJResultID id;
    // An undefined ID is answered with the settings of the fringe result, and the ID passed in is
    // changed to that result. Callers must therefore not pass an ID they still need as undefined.
    EXPECT_EQ(fs->GetScalarSettings(id), fringe);
    EXPECT_EQ(id, XJResultID(4, 1));

    // Vector settings do not stand in: only settings made for (-1, -1).
    XJVectorSettings* vectors = new XJVectorSettings;
    vectors->SetResultID(XJResultID(4, 1));
    ASSERT_TRUE(fs->AddVectorSettings(vectors));
    EXPECT_EQ(fs->GetVectorSettings(XJResultID()), nullptr);
    EXPECT_TRUE(fs->SetVectorScaleFactor(XJResultID(4, 1), 2.5f));
    EXPECT_FLOAT_EQ(vectors->GetScaleFactor(), 2.5f);
    // The scale factor is stored in the settings of that result, so without settings for (5, 1)
    // there is nowhere to put it and no settings are created.
    EXPECT_FALSE(fs->SetVectorScaleFactor(XJResultID(5, 1), 2.5f));

    // Removing takes the settings out of the list without deleting them. From then on they belong
    // to the caller, which is why the test deletes them at the end.
    EXPECT_TRUE(fs->RemoveScalarSettings(XJResultID(4, 1)));
    EXPECT_FALSE(fs->RemoveScalarSettings(XJResultID(4, 1)));
    delete fringe;
}

TEST(FrameSetSettings, ResultIDListsDropUndefinedAndRepeats)
{
    Held fs;
    fs->GetFrameGenerator()->SetFringeResultID(XJResultID(1, -1));
    fs->GetIsoSurfaceManager()->Add(1);
    fs->GetIsoSurfaceManager()->GetIsoSurface(0)->SetMappedScalarResultID(XJResultID(2, -1));
    fs->GetCutPlaneManager()->Add(1);
    fs->GetCutPlaneManager()->GetCutPlane(0)->SetMappedScalarResultID(XJResultID(1, -1));
    XJResultIDArray ids;
    // With true the fringe result leads the list. The cut plane maps the same result, (1, -1), so
    // it adds nothing and the list ends with two entries.
    fs->GetLegendResultIDs(ids, true);
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids.Get(0), XJResultID(1, -1));
    EXPECT_EQ(ids.Get(1), XJResultID(2, -1));
    // Without the fringe the iso surface comes first, and (1, -1) now enters through the cut
    // plane, so the count is again two but the order is reversed. The list is refilled, not
    // extended, or it would not have two entries.
    fs->GetLegendResultIDs(ids, false);
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids.Get(0), XJResultID(2, -1));
}

// --------------------------------------------------------- part attributes

TEST(FrameSetPartAttributes, UpdateKeepsRecordsOfPartsStillPresent)
{
    Held fs;
    BoxPart shape(0.0f, 1.0f);
    XJFrame* frame = AddFrame(fs.fs);
    frame->AddPart(shape.Make(10, 1));
    frame->AddPart(shape.Make(20, 1));
    ASSERT_TRUE(fs->UpdatePartAttributes());
    ASSERT_EQ(fs->GetNumPartAttributes(), 2);
    // New records are visible, so this hidden one can be recognised later, both by its flag and by
    // its address.
    fs->GetPartAttributes(1)->m_draw.m_bVisible = false;
    XJFrameSetPartAttributes* kept = fs->GetPartAttributes(1);

    // Unchanged identities: the very same records.
    ASSERT_TRUE(fs->UpdatePartAttributes());
    // The addresses are compared, not the contents. Pointers to records stay good over an update
    // that finds the same parts.
    EXPECT_EQ(fs->GetPartAttributes(1), kept);

    // A new order reuses the record of part 20 and makes one for part 30.
    frame->SetNumParts(0);
    frame->AddPart(shape.Make(20, 1));
    frame->AddPart(shape.Make(30, 1));
    ASSERT_TRUE(fs->UpdatePartAttributes());
    ASSERT_EQ(fs->GetNumPartAttributes(), 2);
    int part = -1;
    int model = -1;
    fs->GetPartAttributes(0)->GetPartIDs(&part, &model);
    EXPECT_EQ(part, 20);
    // The hidden flag has moved from index 1 to index 0 together with part 20, so records are
    // matched by part identity and not by position.
    EXPECT_FALSE(fs->GetPartAttributes(0)->m_draw.m_bVisible);
    fs->GetPartAttributes(1)->GetPartIDs(&part, &model);
    EXPECT_EQ(part, 30);
    // Part 30 sits where the hidden record used to be but gets a record of its own with the
    // default visibility.
    EXPECT_TRUE(fs->GetPartAttributes(1)->m_draw.m_bVisible);
    EXPECT_EQ(fs->GetPartAttributes(1)->GetFrameSet(), fs.fs);

    XJIntArray parts;
    XJIntArray models;
    ASSERT_TRUE(fs->GetPartIDs(-1, -1, parts, &models));
    ASSERT_EQ(parts.GetNumItems(), 2);
    EXPECT_EQ(parts[1], 30);
    EXPECT_EQ(models[1], 1);
    EXPECT_FALSE(fs->GetPartIDs(2, -1, parts, nullptr));

    fs->SetNumFrames(0);
    // Having no frames is not an error: the update succeeds and drops the records.
    ASSERT_TRUE(fs->UpdatePartAttributes());
    EXPECT_EQ(fs->GetNumPartAttributes(), 0);
}

TEST(FrameSetPartAttributes, RangePropertiesAgreeOrAnswerFalse)
{
    Held fs;
    // Recording is switched on before the first change, as the count at the end depends on that
    // change being noted.
    fs->SetRecordChangedPartAttributeIDs(true);
    ASSERT_TRUE(fs->SetNumPartAttributes(3));
    bool visible = false;
    // A last index of -1 leaves the range open, so the query covers the records from the first one
    // on. It succeeds because their values agree.
    ASSERT_TRUE(fs->GetPartAttributeBool(16001, visible, 0, -1));
    EXPECT_TRUE(visible);
    EXPECT_TRUE(fs->SetPartAttributeBool(16001, false, 1, 1));
    // Record 1 now differs from record 0, so there is no single value to report and the range
    // answers false. The same holds for records 1 and 2 below, while record 1 alone gives a clear
    // answer.
    EXPECT_FALSE(fs->GetPartAttributeBool(16001, visible, 0, -1));
    ASSERT_TRUE(fs->GetPartAttributeBool(16001, visible, 1, 2) == false);
    ASSERT_TRUE(fs->GetPartAttributeBool(16001, visible, 1, 1));
    EXPECT_FALSE(visible);
    // A range whose end lies before its start is refused and changes nothing, so the list of
    // changed IDs still holds the single entry of the earlier call.
    EXPECT_FALSE(fs->SetPartAttributeBool(16001, true, 2, 1));
    EXPECT_EQ(fs->GetChangedPartAttributeIDs().GetNumItems(), 1);
}

// --------------------------------------------------------------- clearing

TEST(FrameSetClear, EmptiesTheModelButKeepsSetsAndUserBoxBounds)
{
    Held fs;
    BoxPart shape(0.0f, 1.0f);
    AddFrame(fs.fs)->AddPart(shape.Make(1, 1));
    fs->SetNumPartAttributes(1);
    // Set attributes are given here because, unlike the part attributes, they have to outlast the
    // clearing.
    fs->SetNumSetAttributes(2);
    XJScalarSettings* s = new XJScalarSettings;
    fs->AddScalarSettings(s);
    fs->GetCutPlaneManager()->Add(1);
    fs->GetParticleTraceManager()->Add(1);
    fs->GetClipPlaneManager()->AddClipPlane(new XJClipPlane(3));
    XJColorLegend* legend = new XJColorLegend;
    fs->GetColorLegendHandler()->AddLegend(legend);
    XJBoundingBox user;
    user.Set(0, 0, 0, 1, 1, 1);
    fs->SetUserBoundingBox(user);

    fs->Clear();
    EXPECT_EQ(fs->GetNumFrames(), 0);
    EXPECT_EQ(fs->GetNumPartAttributes(), 0);
    EXPECT_EQ(fs->GetNumScalarSettings(), 0);
    EXPECT_EQ(fs->GetCutPlaneManager()->GetNumCutPlanes(), 0);
    EXPECT_EQ(fs->GetParticleTraceManager()->GetNumParticleTraces(), 0);
    EXPECT_EQ(fs->GetClipPlaneManager()->GetNumClipPlanes(), 0);
    EXPECT_EQ(fs->GetColorLegendHandler()->GetNumLegends(), 0);
    EXPECT_EQ(fs->GetNumSetAttributes(), 2);
    // The user box keeps its bounds, but the cached boxes were built with frames that are gone, so
    // they have to be marked for renewal.
    EXPECT_TRUE(fs->IsCachedBoxAStale());
    EXPECT_EQ(fs->GetUserBoundingBox().max.x, 1.0f);
}

TEST(FrameSetSetAttributes, UpdateFollowsTheMetadataSetsByID)
{
    XJDataManager manager(nullptr);
    XJDatabase* database = new XJDatabase;
    database->SetID(3);
    manager.GetDatabases().Add(database);
    for (int id : {7, 8})
    {
        XJDataSetInfo* info = new XJDataSetInfo;
        info->m_iID = id;
        database->GetMetaData()->m_apSetInfo.Add(info);
    }
    Held fs;
    fs->SetDataManager(&manager);
    // The database is chosen after the manager is in place, since the update reaches the set infos
    // through both.
    ASSERT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(3));
    ASSERT_TRUE(fs->UpdateSetAttributes());
    ASSERT_EQ(fs->GetNumSetAttributes(), 2);
    EXPECT_EQ(fs->GetSetAttributes(1)->GetSetID(), 8);
    const XJColor custom(1, 2, 3);
    fs->GetSetAttributes(1)->SetColor(custom);

    // Set 7 goes, set 9 comes: set 8 keeps its colour at its new place.
    database->GetMetaData()->m_apSetInfo[0]->m_iID = 9;
    // The two entries change places, so the list now reads 8, 9 instead of 7, 8. Only pointers are
    // moved, and each info stays in the list exactly once.
    XJDataSetInfo* moved = database->GetMetaData()->m_apSetInfo[0];
    database->GetMetaData()->m_apSetInfo[0] = database->GetMetaData()->m_apSetInfo[1];
    database->GetMetaData()->m_apSetInfo[1] = moved;
    ASSERT_TRUE(fs->UpdateSetAttributes());
    ASSERT_EQ(fs->GetNumSetAttributes(), 2);
    EXPECT_EQ(fs->GetSetAttributes(0)->GetSetID(), 8);
    // The colour was given at index 1 and is now found at index 0. Matching by position would have
    // given it to set 9.
    EXPECT_EQ(fs->GetSetAttributes(0)->GetColor(), custom);
    EXPECT_EQ(fs->GetSetAttributes(1)->GetSetID(), 9);
}

// Without set infos in the file, the database's own sets have records.
TEST(FrameSetSetAttributes, WithoutSetInfosTheDatabasesSetsCount)
{
    XJDataManager manager(nullptr);
    XJDatabase* database = new XJDatabase;
    database->SetID(3);
    manager.GetDatabases().Add(database);
    ASSERT_NE(database->GetSetManager(), nullptr);
    for (int id : {4, 6})
    {
        XJDataSet* set = new XJDataSet;
        set->SetID(id);
        // AddSet answers with a negative number on failure, so any index from 0 up is accepted
        // here.
        ASSERT_GE(database->GetSetManager()->AddSet(set), 0);
    }
    Held fs;
    fs->SetDataManager(&manager);
    ASSERT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(3));
    ASSERT_TRUE(fs->UpdateSetAttributes());
    ASSERT_EQ(fs->GetNumSetAttributes(), 2);
    EXPECT_EQ(fs->GetSetAttributes(0)->GetSetID(), 4);
    EXPECT_EQ(fs->GetSetAttributes(1)->GetSetID(), 6);
    // A record on its own gives the expected colour. The second set is coloured by its position,
    // 1, and not by its ID, 6.
    XJFrameSetSetAttributes second;
    second.SetColorByIndex(1);
    EXPECT_EQ(fs->GetSetAttributes(1)->GetColor(), second.GetColor());
}

} // namespace test_frame_set

namespace test_frame_set
{

TEST(FrameSetDisplacements, RescaleRefreshesOnlyTheDisplacedBox)
{
    Held fs;
    BoxPart shape(0.0f, 2.0f);
    BoxPart moved(0.0f, 5.0f);
    XJFrame* frame = AddFrame(fs.fs);
    frame->AddPart(shape.Make(0, 1));
    frame->UpdateBoundingBox(true);
    fs->RefreshCachedBoundingBoxes(true);
    // The iso volume stands for the derived objects that depend on displaced geometry. Its count
    // is read after it is added, so adding is not taken for an effect of the rescaling.
    fs->GetIsoVolumeManager()->Add(3);
    const int count = fs->GetIsoVolumeManager()->GetIsoVolume(0)->GetModificationCount();
    const int revision = fs->GetDrawRevision();

    frame->SetPart(0, moved.Make(0, 1));
    // The exchanged part plays the role of rescaled displacements. With true only cache B is
    // renewed and widens to 5, while A keeps 2, because a change of scale does not touch what A
    // describes. The draw revision and the iso volume's count each go up by exactly one.
    fs->UpdateDisplacements(true);
    XJBoundingBox box;
    ASSERT_TRUE(fs->GetBoundingBox(box, 0, false, true, false));
    EXPECT_EQ(box.max.x, 5.0f);
    ASSERT_TRUE(fs->GetBoundingBox(box, 1, true, false, false));
    EXPECT_EQ(box.max.x, 2.0f);
    EXPECT_EQ(fs->GetDrawRevision(), revision + 1);
    EXPECT_EQ(fs->GetIsoVolumeManager()->GetIsoVolume(0)->GetModificationCount(), count + 1);

    // With false cache A is renewed too, so it now sees the part it was left without after the
    // first call.
    fs->UpdateDisplacements(false);
    ASSERT_TRUE(fs->GetBoundingBox(box, 1, true, false, false));
    EXPECT_EQ(box.max.x, 5.0f);
}

TEST(FrameSetPartAttributes, PartNamesComeFromTheMetadata)
{
    XJDataManager manager(nullptr);
    XJDatabase* database = new XJDatabase;
    database->SetID(2);
    manager.GetDatabases().Add(database);
    XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
    // Part infos hang below a geometry, which lists the models that use it. Model 1 is entered
    // here so that part 6 of model 1 can be found.
    geometry->m_aiIDs.Add(1);
    XJDataFEMPartInfo* info = new XJDataFEMPartInfo;
    info->m_iID = 6;
    info->m_sName = "Bracket";
    geometry->m_apPartInfo.Add(info);
    database->GetMetaData()->m_apFEMGeometryInfo.Add(geometry);

    Held fs;
    fs->SetDataManager(&manager);
    EXPECT_STREQ(~fs->GetPartName(0), "");
    BoxPart shape(0.0f, 1.0f);
    XJFrame* frame = AddFrame(fs.fs);
    frame->AddPart(shape.Make(6, 1));
    frame->AddPart(shape.Make(7, 1));
    // The frame has the part, but no database has been chosen yet, so there is no metadata to take
    // a name from and the answer is empty.
    EXPECT_STREQ(~fs->GetPartName(0), "");
    fs->GetFrameGenerator()->SetDatabaseID(2);
    // Choosing the database has just cleared the frame set's frames, so the old pointer must not
    // be used again and the parts are added to a new frame.
    frame = AddFrame(fs.fs);
    frame->AddPart(shape.Make(6, 1));
    frame->AddPart(shape.Make(7, 1));
    // The name is looked up from the part index: index 0 leads to part 6 and its info. Part 7 has
    // no info and index 2 has no part, and both give an empty string instead of failing.
    EXPECT_STREQ(~fs->GetPartName(0), "Bracket");
    EXPECT_STREQ(~fs->GetPartName(1), "");
    EXPECT_STREQ(~fs->GetPartName(2), "");
}

// Frames by index: null outside the list, as the other accessors answer.
TEST(FrameSetFrames, IndexOutsideTheListHasNoFrame)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    ASSERT_TRUE(fs->SetNumFrames(2));
    XJFrame* last = new XJFrame;
    fs->SetFrame(1, last);
    EXPECT_EQ(fs->GetFrame(1), last);
    // Growing the list creates empty slots, so a valid index can also answer null. Callers have to
    // check for it even inside the range.
    EXPECT_EQ(fs->GetFrame(0), nullptr);
    // Tries one index below the list, the first one past its end, which is 2 for two slots, and
    // one far outside.
    for (int i : {-1, 2, 1000})
        EXPECT_EQ(fs->GetFrame(i), nullptr) << i;
}

} // namespace test_frame_set
