// The display manager and the frame-set manager: ownership, lookups across
// frame sets, the pick callback and the guards of parallel generation.
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOIdArrays.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJOViewManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace test_frame_set_manager
{

// Records which frame sets generation reached instead of generating.
class RecordingManager : public XJFrameSetManager
{
  public:
    explicit RecordingManager(XJDisplayManager* owner) : XJFrameSetManager(owner) {}
    std::vector<int> generated;

  protected:
    // Calls may come from several threads at once, so the lock guards the vector. Returning true
    // reports success without touching any data, which lets the tests look at the guards alone.
    bool GenerateOne(XJFrameSet* frameSet) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        generated.push_back(frameSet->GetID());
        return true;
    }

  private:
    std::mutex m_mutex;
};

// A display manager with a recording frame-set manager and databases 1 and 2, built without an
// engine instance. Members are destroyed in reverse order, so the display goes before the data
// manager its frame sets point to. The display owns the recording manager; the raw pointer here is
// only for access.
struct Display
{
    XJDataManager data{nullptr};
    XJDisplayManager display{nullptr};
    RecordingManager* manager;

    Display()
    {
        manager = new RecordingManager(&display);
        display.SetFrameSetManager(manager);
        for (int id : {1, 2})
        {
            XJDatabase* database = new XJDatabase;
            database->SetID(id);
            data.GetDatabases().Add(database);
        }
    }
    // A frame set held by the manager, on the database (or none for -1).
    XJFrameSet* Add(int id, int databaseID)
    {
        // The list holds the one reference to the new frame set, so the returned pointer is valid
        // only while the frame set stays listed. The data manager is set by hand because this
        // display has no instance through which the frame set could reach one.
        XJFrameSet* fs = new XJFrameSet;
        fs->SetID(id);
        manager->m_apFrameSets.Add(fs);
        fs->SetDataManager(&data);
        if (databaseID >= 0)
            fs->GetFrameGenerator()->SetDatabaseID(databaseID);
        return fs;
    }
};

XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Copies the items in their order, so a comparison also checks the order of the IDs.
std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(DisplayManager, OwnsItsManagersAndTakesReplacements)
{
    // The three managers exist even when the display has no instance behind it.
    XJDisplayManager display(nullptr);
    ASSERT_NE(display.GetViewManager(), nullptr);
    ASSERT_NE(display.GetPlotManager(), nullptr);
    ASSERT_NE(display.GetFrameSetManager(), nullptr);
    EXPECT_EQ(display.GetFrameSetManager()->GetDisplayManager(), &display);
    EXPECT_EQ(display.GetViewManager()->GetDisplayManager(), &display);
    // The display takes over the replacement, so the test must not delete it.
    XJFrameSetManager* replacement = new XJFrameSetManager(&display);
    display.SetFrameSetManager(replacement);
    EXPECT_EQ(display.GetFrameSetManager(), replacement);
}

TEST(DisplayManager, EngineInstanceCreatesARealOne)
{
    XJCorvexAPIInstance instance(3);
    // Only the address matters: Init gets a pointer that is not null but leads to no X connection,
    // so nothing in this test may use it as one.
    static char connection;
    ASSERT_TRUE(instance.Init(reinterpret_cast<_XDisplay*>(&connection)));
    ASSERT_NE(instance.GetDisplayManager(), nullptr);
    XJFrameSetManager* manager = instance.GetDisplayManager()->GetFrameSetManager();
    ASSERT_NE(manager, nullptr);
    XJFrameSet* fs = new XJFrameSet;
    manager->m_apFrameSets.Add(fs);
    EXPECT_EQ(fs->GetOwner(), manager);
    // The frame set reaches the data manager and info handler through it.
    EXPECT_EQ(fs->GetDataManager(), instance.GetDataManager());
    EXPECT_EQ(fs->GetInfoHandler(), instance.GetInfoHandler());
}

// The data model asks the display what it shows through the one interface
// the display manager registers; a replaced display manager hands it on.
TEST(DisplayManager, TellsTheDataModelWhichResultsItsFrameSetsShow)
{
    XJCorvexAPIInstance instance(4);
    static char connection;
    ASSERT_TRUE(instance.Init(reinterpret_cast<_XDisplay*>(&connection)));
    XJDisplayManager* display = instance.GetDisplayManager();
    EXPECT_EQ(instance.GetDataClient(), display);

    XJFrameSetManager* manager = display->GetFrameSetManager();
    const struct
    {
        int database;
        XJResultID contour;
    } shown[] = {{1, XJResultID(3, -1)}, {2, XJResultID(5, -1)}, {1, XJResultID(7, -1)}};
    for (const auto& s : shown)
    {
        XJFrameSet* fs = new XJFrameSet;
        manager->m_apFrameSets.Add(fs);
        fs->GetFrameGenerator()->SetDatabaseID(s.database);
        fs->GetFrameGenerator()->SetContourResultID(s.contour);
    }
    // Only contour results are set above, so the scalars fill up and the vectors stay empty.
    XJResultIDArray scalars;
    XJResultIDArray vectors;
    instance.GetDataClient()->GetShownResults(1, scalars, vectors);
    ASSERT_EQ(scalars.GetNumItems(), 2);
    EXPECT_EQ(scalars.Get(0), XJResultID(3, -1));
    EXPECT_EQ(scalars.Get(1), XJResultID(7, -1));
    EXPECT_EQ(vectors.GetNumItems(), 0);

    // The instance takes over the replacement, and the pointers to the first display and its
    // manager are not used after this point.
    XJDisplayManager* replacement = new XJDisplayManager(&instance);
    instance.SetDisplayManager(replacement);
    EXPECT_EQ(instance.GetDataClient(), replacement);
    // Taking the display away must also clear the registered client, or the data model would go on
    // asking a display the instance no longer has.
    instance.SetDisplayManager(nullptr);
    EXPECT_EQ(instance.GetDataClient(), nullptr);
}

TEST(DisplayManager, RemoveAllEmptiesTheListAndKeepsFrameSetsHeldElsewhere)
{
    Display d;
    // This second reference raises the count to 2. RemoveAll gives back the list's own, so 1 is
    // left and the frame set survives.
    const XJRef<XJFrameSet> kept(d.Add(1, -1));
    d.Add(2, -1);
    d.display.RemoveAll();
    EXPECT_EQ(d.manager->m_apFrameSets.GetNumItems(), 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(kept.Get()), 1);
    // The survivor loses its link to the manager that listed it, but keeps the data manager that
    // was set on it directly.
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(kept->GetDataManager(), &d.data);
}

TEST(FrameSetManager, ListTakesRepeatedIDsAndFindsTheFirst)
{
    Display d;
    // The list does not refuse a repeated ID. Both frame sets stay in it, and a lookup by ID 4
    // answers with the one added first.
    XJFrameSet* first = d.Add(4, -1);
    d.Add(4, -1);
    EXPECT_EQ(d.manager->m_apFrameSets.GetNumItems(), 2);
    EXPECT_EQ(d.manager->FindFrameSet(4), first);
    EXPECT_EQ(d.manager->FindFrameSet(5), nullptr);
    // The lookup hands out a plain pointer and adds no reference, so the list's own is still the
    // only one.
    EXPECT_EQ(XJRefCountClass::GetRefCount(first), 1);
}

TEST(FrameSetManagerGeneration, DistinctDatabasesAreGeneratedAndViewsNotified)
{
    Display d;
    d.Add(1, 1);
    d.Add(2, 2);
    // No frame set has ID 7. It is skipped and does not make the call fail, and the other two sit
    // on different databases, so both are generated.
    ASSERT_TRUE(d.manager->GenerateDisplayModels(Ints({2, 7, 1})));
    // Parallel generation may reach the frame sets in any order, so the record is sorted before
    // comparing. The IDs given to the views are compared unsorted, because they keep the order of
    // the request: 2, then 1.
    std::sort(d.manager->generated.begin(), d.manager->generated.end());
    EXPECT_EQ(d.manager->generated, (std::vector<int>{1, 2}));
    // Only IDs of held frame sets reach the views.
    EXPECT_EQ(Items(d.display.GetViewManager()->GetValidatedFrameSetIDs()),
              (std::vector<int>{2, 1}));
}

// Generation in parallel needs a database of its own for each requested frame set. One breach
// refuses the whole request: in the last case frame set 1 has database 1 to itself and is still
// not generated, because frame set 2 has none.
TEST(FrameSetManagerGeneration, SharedOrMissingDatabasesGenerateNothing)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> frameSets; // id, database
        std::initializer_list<int> request;
    };
    const Case cases[] = {
        {"two frame sets on one database", {{1, 1}, {2, 1}}, {1, 2}},
        {"one ID listed twice", {{1, 1}}, {1, 1}},
        {"a frame set without database", {{1, 1}, {2, -1}}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        Display d;
        for (const auto& f : c.frameSets)
            d.Add(f.first, f.second);
        // A refusal shows in three places: the call answers false, no frame set is reached and no
        // ID goes to the views.
        EXPECT_FALSE(d.manager->GenerateDisplayModels(Ints(c.request))) << c.name;
        EXPECT_TRUE(d.manager->generated.empty()) << c.name;
        EXPECT_EQ(d.display.GetViewManager()->GetValidatedFrameSetIDs().GetNumItems(), 0)
            << c.name;
        // The extra references taken while collecting are given back.
        EXPECT_EQ(XJRefCountClass::GetRefCount(d.manager->FindFrameSet(1)), 1) << c.name;
    }
}

TEST(FrameSetManager, SharedPartsComeFromOtherGeneratorsWithTheSameModels)
{
    Display d;
    XJFrameSet* a = d.Add(1, -1);
    XJFrameSet* b = d.Add(2, -1);
    XJFrameSet* c = d.Add(3, -1);
    // Frame sets a and b share model 1 while c has model 9, so only b can lend parts to a.
    for (XJFrameSet* fs : {a, b, c})
        fs->GetFrameGenerator()->AddFEMModelID(fs == c ? 9 : 1);
    b->SetNumFrames(1);
    XJFrame* frame = new XJFrame;
    // The lookup goes by this frame ID, 5, and not by the frame's index, which is 0.
    frame->SetFrameID(5);
    b->SetFrame(0, frame);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    frame->AddPart(part);
    c->SetNumFrames(1);
    // The frame ID and the kind of part match those in b, so the model ID is what rules c out as a
    // source.
    XJFrame* other = new XJFrame;
    other->SetFrameID(5);
    c->SetFrame(0, other);
    other->AddPart(new XJPart(XJPart::kFEMPart));

    // Parts without a data part carry data part ID -1.
    EXPECT_EQ(d.manager->FindSharedPart(a->GetFrameGenerator(), 5, -1), part);
    EXPECT_EQ(d.manager->FindSharedPart(a->GetFrameGenerator(), 6, -1), nullptr);
    // A generator is not offered its own part: b holds the only match for its models, a has no
    // frames and c has another model.
    EXPECT_EQ(d.manager->FindSharedPart(b->GetFrameGenerator(), 5, -1), nullptr);
}

TEST(FrameSetManager, DisplacementUpdatesReachOnlyFrameSetsOfThatResult)
{
    Display d;
    XJFrameSet* a = d.Add(1, -1);
    XJFrameSet* b = d.Add(2, -1);
    a->GetFrameGenerator()->SetDisplacementResultID(3);
    b->GetFrameGenerator()->SetDisplacementResultID(4);
    // The draw revision shows whether an update reached a frame set.
    const int revisionA = a->GetDrawRevision();
    const int revisionB = b->GetDrawRevision();
    // Neither frame set has displacement result -1, so this must not count as an update of all of
    // them.
    d.manager->UpdateDisplacements(-1);
    EXPECT_EQ(a->GetDrawRevision(), revisionA);
    // Result 3 belongs to a alone: its revision goes up by exactly one, and b with result 4 keeps
    // its own.
    d.manager->UpdateDisplacements(3);
    EXPECT_EQ(a->GetDrawRevision(), revisionA + 1);
    EXPECT_EQ(b->GetDrawRevision(), revisionB);
}

namespace
{
struct PickLog
{
    int calls = 0;
    int argument = 0;
    intptr_t user = 0;
};
// The user value carries the address of the log, so the log must live as long as the callback can
// be called. Setting the answer shows that the callback works on the caller's record and not on a
// copy.
void OnPick(XJFrameSetPickRecord* record, int argument, intptr_t user, XJFrameSetPickRecord*)
{
    PickLog* log = reinterpret_cast<PickLog*>(user);
    ++log->calls;
    log->argument = argument;
    record->answer = true;
}
} // namespace

TEST(FrameSetManager, PickCallbackGetsItsArguments)
{
    XJFrameSetManager manager(nullptr);
    XJFrameSetPickRecord record;
    XJFrameSetManager::InitPickRecord(record);
    EXPECT_EQ(record.frameIndex, -1);
    // With no callback set the call leaves the record's answer at false.
    manager.CallPickCallback(&record);
    EXPECT_FALSE(record.answer);
    PickLog log;
    manager.SetPickCallback(OnPick, 12, reinterpret_cast<intptr_t>(&log));
    manager.CallPickCallback(&record);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.argument, 12);
    EXPECT_TRUE(record.answer);
}

} // namespace test_frame_set_manager
