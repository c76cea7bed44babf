// The properties object of a set over a frame set with a database of its
// own: the shown sets, their colours, the metadata names and the sets the
// commands make, clear and delete.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "NGOCSet.h"
#include "NGPOSet.h"
#include "NGPropVal.h"
#include "NGSetEntries.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJORef.h"

#include <memory>

namespace test_po_set
{

// Counts the redraws a set asks for.
class CountingSet : public NGPOSet
{
  public:
    // The object keeps the address of a counter it does not own, so the counter has to outlive it.
    explicit CountingSet(int* redraws) : m_pRedraws(redraws) {}

  protected:
    // The base method is not called: the redraw is counted and no view is needed.
    void RedrawCase() override { ++*m_pRedraws; }

  private:
    int* m_pRedraws;
};

// The factory method hands out counting sets, so the objects made by SyncWithObjectIDArray report
// their redraws to this class. The counter is public because the tests read it and pass its
// address to objects they make themselves. The message and command hooks do nothing.
class Sets : public NGOCSet
{
  public:
    int redraws = 0;

  protected:
    NGPropertiesObject* CreatePropertiesObject() override { return new CountingSet(&redraws); }
    void ShowClassMessage(int, const XJString&) override {}
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// A database (made, not opened) whose metadata knows the sets 1 ("Left") and 2 ("Right"),
// bound to a frame set that shows set 1.
class SetCase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_data.reset(new XJDataManager(nullptr));
        // The plate's file tells the database kind; its sets are made here.
        const std::string plate = corvex_test::ExamplePath("plate.xjf");
        m_database = m_data->AddCreateDatabase(XJString(plate.c_str()), -1, 0);
        ASSERT_NE(m_database, nullptr);
        XJDatabaseMetaData* meta = m_database->GetMetaData();
        ASSERT_NE(meta, nullptr);
        const char* names[] = {"Left", "Right"};
        // A set needs two entries with the same id and type: its description in the metadata and
        // the set in the set manager. Id 1 takes names[0], so the metadata holds id 1 at position
        // 0 and id 2 at position 1; the rename test relies on that order.
        for (int id = 1; id <= 2; ++id)
        {
            auto* info = new XJDataSetInfo;
            info->m_iID = id;
            info->m_sName = names[id - 1];
            info->m_type = XJDataSet::kElementSet;
            ASSERT_GE(meta->m_apSetInfo.Add(info), 0);
            auto* set = new XJDataSet;
            set->SetID(id);
            set->SetType(XJDataSet::kElementSet);
            ASSERT_GE(m_database->GetSetManager()->AddSet(set), 0);
        }
        m_frames = XJRef<XJFrameSet>(new XJFrameSet());
        // The frame set finds its database by id through the data manager, so it needs both the
        // manager and the id before GetDatabase() can answer.
        m_frames->SetDataManager(m_data.get());
        m_frames->GetFrameGenerator()->SetDatabaseID(m_database->GetID());
        ASSERT_EQ(m_frames->GetDatabase(), m_database);
        // The attributes of the database's sets are brought up to date first; the lookup of set 2
        // and its colour depend on it.
        ASSERT_TRUE(m_frames->UpdateSetAttributes());
        ASSERT_NE(m_frames->FindSetAttributes(2), nullptr);
        // An unusual colour, so that a value that merely shows a default cannot pass for one read
        // from the case.
        m_frames->FindSetAttributes(2)->SetColor(XJColor(10, 20, 30));
        ASSERT_TRUE(m_frames->GetFrameGenerator()->AddVisibleSetID(1));
        ASSERT_EQ(m_sets.Init(nullptr, m_frames.Get()), 1);
        XJIntArray ids;
        ids.Add(1);
        ids.Add(2);
        ASSERT_TRUE(m_sets.SyncWithObjectIDArray(ids));
    }
    // Taken down from the user to the used: the objects work on the frame set, and the frame set
    // holds a raw pointer to the data manager.
    void TearDown() override
    {
        m_sets.RemoveAllPropertiesObjects();
        m_frames = XJRef<XJFrameSet>();
        m_data.reset();
    }

    // Takes a position, not a set id: Set(0) is the set with id 1. It gives null if the object is
    // of another type.
    NGPOSet* Set(int index) { return dynamic_cast<NGPOSet*>(m_sets.GetPropertiesObject(index)); }
    // Commands act on the selected objects, so this decides which set a following command changes.
    void SelectOnly(int index)
    {
        for (int i = 0; i < m_sets.GetNumPropertiesObjects(); ++i)
            m_sets.GetPropertiesObject(i)->SetSelected(i == index);
    }
    // A reference to the generator's own list, so a call after a command sees the change.
    const XJIntArray& Shown() { return m_frames->GetFrameGenerator()->GetVisibleSetIDs(); }

    std::unique_ptr<XJDataManager> m_data;
    XJDatabase* m_database = nullptr;
    XJRef<XJFrameSet> m_frames;
    Sets m_sets;
};

TEST_F(SetCase, ValuesComeFromTheCase)
{
    ASSERT_NE(Set(0), nullptr);
    EXPECT_TRUE(Set(0)->FindValue(NGPOSet::kVisible)->GetBool());
    EXPECT_FALSE(Set(1)->FindValue(NGPOSet::kVisible)->GetBool());
    const XJColor color = Set(1)->FindValue(NGPOSet::kColor)->GetColor();
    EXPECT_EQ(color, XJColor(10, 20, 30));
}

TEST_F(SetCase, ShowingAShownSetChangesNothing)
{
    SelectOnly(1);
    EXPECT_EQ(m_sets.SetPropertyFromText(NGPOSet::kVisible, "on", 0), 256);
    EXPECT_GE(Shown().Find(2), 0);
    EXPECT_EQ(m_sets.redraws, 1);
    // The set is shown already: the answer is 257 instead of 256, the list gets no second entry
    // for id 2 and no further redraw is asked for.
    EXPECT_EQ(m_sets.SetPropertyFromText(NGPOSet::kVisible, "on", 0), 257);
    EXPECT_EQ(Shown().GetNumItems(), 2);
    EXPECT_EQ(m_sets.redraws, 1);
    EXPECT_EQ(m_sets.SetPropertyFromText(NGPOSet::kVisible, "off", 0), 256);
    EXPECT_EQ(Shown().Find(2), -1);
    EXPECT_GE(Shown().Find(1), 0);
}

TEST_F(SetCase, ColourReachesTheSetAttributes)
{
    SelectOnly(0);
    EXPECT_EQ(m_sets.SetPropertyFromText(NGPOSet::kColor, "200 100 50", 0), 256);
    EXPECT_EQ(m_frames->FindSetAttributes(1)->GetColor(), XJColor(200, 100, 50));
    // The set that was not selected keeps the colour from the set-up.
    EXPECT_EQ(m_frames->FindSetAttributes(2)->GetColor(), XJColor(10, 20, 30));
}

TEST_F(SetCase, RenameReachesTheMetadata)
{
    SelectOnly(1);
    EXPECT_EQ(m_sets.RenameObjects("Wheel"), 256);
    const XJDatabaseMetaData* meta = m_database->GetMetaData();
    EXPECT_STREQ(~meta->m_apSetInfo[1]->m_sName, "Wheel");
    EXPECT_STREQ(~meta->m_apSetInfo[0]->m_sName, "Left");
}

TEST_F(SetCase, MadeClearedAndDeletedSets)
{
    auto* made = new CountingSet(&m_sets.redraws);
    // Id 7 leaves a gap after 1 and 2, so id and position differ: the new metadata entry stands at
    // position 2. Code that mixed up the two would fail here.
    made->SetID(7);
    made->SetName("Picked");
    m_sets.AddPropertiesObject(made);
    ASSERT_TRUE(made->CreateDataSet());
    const XJDatabaseMetaData* meta = m_database->GetMetaData();
    ASSERT_EQ(meta->m_apSetInfo.GetNumItems(), 3);
    EXPECT_STREQ(~meta->m_apSetInfo[2]->m_sName, "Picked");
    EXPECT_EQ(meta->m_apSetInfo[2]->m_iNumItems, -1);
    ASSERT_NE(made->GetDataSet(), nullptr);
    EXPECT_EQ(made->GetDataSet()->GetNumItems(), 0);
    // A set the user made is saved with the project.
    EXPECT_TRUE(NGIsSetUserModified(*made->GetDataSet()));
    // Making the set also shows it and gives it attributes. Deleting it further down has to undo
    // all of this.
    EXPECT_GE(Shown().Find(7), 0);
    EXPECT_NE(m_frames->FindSetAttributes(7), nullptr);
    // A set of that id exists now: a second one is refused and the
    // metadata keeps one entry.
    EXPECT_FALSE(made->CreateDataSet());
    EXPECT_EQ(meta->m_apSetInfo.GetNumItems(), 3);

    XJPartItem item(0, 0, 0, 0, 3);
    // The item gives the clearing something to remove.
    ASSERT_EQ(made->GetDataSet()->Add(item), 1);
    // Clearing empties the set but keeps it: it stays shown and its metadata entry remains.
    made->ClearDataSet();
    ASSERT_NE(made->GetDataSet(), nullptr);
    EXPECT_EQ(made->GetDataSet()->GetNumItems(), 0);
    EXPECT_GE(Shown().Find(7), 0);
    EXPECT_EQ(meta->m_apSetInfo.GetNumItems(), 3);

    made->DeleteDataSet();
    // The properties object itself lives on in the class; what is gone is its data set, the
    // metadata entry, the place among the shown sets and the attributes.
    EXPECT_EQ(made->GetDataSet(), nullptr);
    EXPECT_EQ(meta->m_apSetInfo.GetNumItems(), 2);
    EXPECT_EQ(Shown().Find(7), -1);
    EXPECT_EQ(m_frames->FindSetAttributes(7), nullptr);
    EXPECT_NE(m_frames->FindSetAttributes(2), nullptr);
}

TEST_F(SetCase, ClearingAFileSetMarksItModified)
{
    XJDataSet* left = Set(0)->GetDataSet();
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->Add(XJPartItem(0, 0, 0, 0, 3)), 1);
    // Adding an item directly leaves no mark, so the mark found later comes from ClearDataSet().
    ASSERT_FALSE(NGIsSetUserModified(*left));
    // The right set is left alone.
    XJDataSet* right = Set(1)->GetDataSet();
    ASSERT_NE(right, nullptr);
    Set(0)->ClearDataSet();
    EXPECT_EQ(left->GetNumItems(), 0);
    EXPECT_TRUE(NGIsSetUserModified(*left));
    EXPECT_FALSE(NGIsSetUserModified(*right));
    // The tag's other bits survive the mark.
    right->SetTag(4);
    Set(1)->ClearDataSet();
    EXPECT_EQ(right->GetTag(), 4 | kNGSetUserModified);
}

TEST(SetObject, WithoutACaseNothingIsMade)
{
    // The object is added to no class, so it has no way to a case. Deleting and clearing must then
    // simply return.
    NGPOSet lonely;
    lonely.SetID(3);
    EXPECT_EQ(lonely.GetDataSet(), nullptr);
    EXPECT_FALSE(lonely.CreateDataSet());
    lonely.DeleteDataSet();
    lonely.ClearDataSet();
    // A start value other than 0 shows that ApplyName() leaves the flags untouched.
    int flags = 5;
    lonely.ApplyName(&flags);
    EXPECT_EQ(flags, 5);
}

} // namespace test_po_set
