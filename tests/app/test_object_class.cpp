// The object-class base over a small class of part kind: syncing with the
// engine's ids, selection by names, renaming, the manager and the object
// commands.
#include <gtest/gtest.h>

#include "NGCommandItem.h"
#include "NGObjectClass.h"
#include "NGGlobalOCManager.h"
#include "NGObjectClassManager.h"
#include "NGPropertiesObject.h"
#include "XJOAllocation.h"
#include "XJOError.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOObject.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <memory>
#include <string>
#include <vector>

namespace test_object_class
{

// One call of ShowClassMessage. The tests compare the kind as well as the exact text.
struct Message
{
    int kind;
    std::string text;
};

// A properties object with a single number standing in for the engine: ApplyValue writes it and
// ReadValue gives it back. The read counter, the failure switch and the refusal text are reached
// by pointer, so one change in the owning class is seen by each of its objects at once.
class Object : public NGPropertiesObject
{
  public:
    Object(int kind, int* reads, bool* failApply, const std::string* refusal)
        : NGPropertiesObject(kind), m_pReads(reads), m_pFailApply(failApply), m_pRefusal(refusal)
    {
    }
    bool ApplyValue(int index, int*, int*) override
    {
        // The switch is looked at before anything is stored, so a refused value leaves engineScale
        // alone and a later ReadValue restores the old number. An empty refusal gives a bare
        // false, without a reason. The text goes through "%s" so that a percent sign in it stays a
        // character.
        if (*m_pFailApply)
            return m_pRefusal->empty() ? false : Refuse("%s", m_pRefusal->c_str());
        engineScale = GetValue(index)->GetFloat();
        return true;
    }
    bool ReadValue(int index, int* status) override
    {
        // The engine's number replaces whatever the value holds, which is how a refused 7 turns
        // back into 3 in SetValueCodesAndLog. The result is that of SetFloat.
        return GetValue(index)->SetFloat(engineScale, status);
    }
    // Only counts and leaves the values as they are, so a test learns from the total how many
    // objects were asked to read again.
    void ReadValues() override { ++*m_pReads; }
    void UpdateEnabledStates() override { ++enabledRefreshes; }
    ~Object() override
    {
        // Only objects that a test gave a counter are counted. Those made by
        // CreatePropertiesObject keep the null pointer and die unnoticed.
        if (deaths)
            ++*deaths;
    }
    int enabledRefreshes = 0;
    // The counter belongs to the test and has to live until the object is deleted.
    int* deaths = nullptr;
    // A renamed object asks for its class's objects to be read again.
    void ApplyName(int* updateFlags) override { *updateFlags |= 0x10; }
    float engineScale = 0.0f;

  private:
    // These three are not owned. They point at fields of the class object, which must outlive the
    // uses made of them here.
    int* m_pReads;
    bool* m_pFailApply;
    const std::string* m_pRefusal;
};

// The class under test with its surroundings replaced: messages and log entries are collected in
// vectors, and a few public fields make applying or allocating fail on demand. Selection, syncing,
// renaming and setting values are those of NGObjectClass.
class Class : public NGObjectClass
{
  public:
    explicit Class(int kind) : NGObjectClass(kind) {}
    // The order of the appends fixes the entry indices the tests use: 0 is scale with id 500, 1 is
    // the separator, 2 is visible with id 501.
    int BuildPropInfoTable() override
    {
        NGPropInfoFloat* scale = new NGPropInfoFloat;
        scale->m_iPropertyID = 500;
        scale->m_keyword = "scale";
        // This lower bound is what makes -1 a value out of range in the tests.
        scale->m_fMinimum = 0.0f;
        AppendPropInfo(scale);
        // The separator takes up an index of its own but is no property: setting it changes
        // nothing, and it gets no command item.
        GetPropInfoTable().AddSeparator(0, -1);
        NGPropInfoBool* on = new NGPropInfoBool;
        on->m_iPropertyID = 501;
        on->m_keyword = "visible";
        AppendPropInfo(on);
        return 1;
    }
    // Objects named "<noun> <id>" as the engine would name them.
    void Fill(const std::vector<std::string>& names)
    {
        // The ids are the positions 0, 1, 2 and so on, so after Fill an object's id and its index
        // are the same number. Tests that must tell the two apart set other ids afterwards.
        XJIntArray ids;
        for (size_t i = 0; i < names.size(); ++i)
            ids.Add(static_cast<int>(i));
        // The sync has to come before the naming, because it makes the objects that the loop below
        // names.
        SyncWithObjectIDArray(ids);
        for (size_t i = 0; i < names.size(); ++i)
            GetPropertiesObject(static_cast<int>(i))->SetName(XJString(names[i].c_str()));
    }
    std::vector<std::string> Selected() const
    {
        // Names come out in index order, whatever order they were selected in: selecting the ids 2
        // and 0 yields "Hub" before "Spoke".
        std::vector<std::string> out;
        for (int i = 0; i < GetNumPropertiesObjects(); ++i)
            if (IsObjectSelected(i))
                out.push_back(~GetPropertiesObject(i)->GetName());
        return out;
    }
    std::vector<Message> messages;
    std::vector<std::string> logged;
    // The total over all objects of the class. Tests take it before a step and compare the
    // difference after it.
    int reads = 0;
    int made = 0;
    // Seen by the objects through their pointer, so it also works on objects made before it was
    // set.
    bool failApply = false;
    // How many objects can still be made before an allocation fails; -1
    // without limit.
    int createsLeft = -1;
    // What a failing apply says; nothing when empty.
    std::string refusal;

  protected:
    NGPropertiesObject* CreatePropertiesObject() override
    {
        // Zero is tested before the countdown, so the counter stops at 0 and never slips to -1,
        // which means no limit. With 1, the first call makes an object and the second returns
        // null.
        if (createsLeft == 0)
            return nullptr;
        if (createsLeft > 0)
            --createsLeft;
        ++made;
        // The objects get the addresses of this class's own fields, not copies of them.
        return new Object(GetTypeID(), &reads, &failApply, &refusal);
    }
    void ShowClassMessage(int kind, const XJString& text) override
    {
        // The text is copied into a std::string, so it stays valid after the caller's string is
        // gone.
        messages.push_back({kind, ~text});
    }
    // The number passed here is dropped, so an entry in logged is the parameter text alone, such
    // as "2" or "3 | all", without the command it belongs to.
    void BeginClassCommand(int) override {}
    void EndClassCommand() override {}
    void LogClassCommand(const XJString& text) override { logged.push_back(~text); }
};

XJStringArray Names(const std::vector<std::string>& names)
{
    XJStringArray out;
    for (const std::string& name : names)
        out.Add(XJString(name.c_str()));
    return out;
}

// Copies into a standard vector, which the test macros can compare and print whole.
std::vector<std::string> Strings(const XJStringArray& names)
{
    std::vector<std::string> out;
    for (int i = 0; i < names.GetNumItems(); ++i)
        out.push_back(~names[i]);
    return out;
}

// What the work writes to the trace, with the trace and the error log on.
template <class Work> std::string Traced(const char* name, Work work)
{
    // The trace settings are global to the process. Everything that is changed below is saved
    // first.
    const XJString previous = XJTraceGetFileName();
    const XJString previousLog = XJTraceGetLogFileName();
    const bool enabled = XJTraceEnabled, toFile = XJTraceLogToFile, echo = XJTraceEcho;
    const bool errorLog = XJErrorLogEnabled();
    const std::string file = ::testing::TempDir() + name;
    // A file left by an earlier run must not mix its text into what is read at the end.
    std::remove(file.c_str());
    // Lines go to the trace file, framed messages to the log file.
    XJTraceSetFileName(XJString(file.c_str()));
    // Both names lead to the same file, so the returned string holds the plain lines and the
    // framed messages together.
    XJTraceSetLogFileName(XJString(file.c_str()));
    XJTraceEnabled = true;
    XJTraceLogToFile = true;
    XJTraceEcho = false;
    XJSetErrorLogEnabled(true);
    work();
    // All settings go back before the file is read, so tests that run later find the trace as it
    // was.
    XJSetErrorLogEnabled(errorLog);
    XJTraceEnabled = enabled;
    XJTraceLogToFile = toFile;
    XJTraceEcho = echo;
    XJTraceSetFileName(previous);
    XJTraceSetLogFileName(previousLog);
    // The file is opened only after the work has finished. If nothing was written there is no
    // file, and the result is an empty string.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine ids in index order, so a comparison checks the order of the objects as well as which
// ones are there.
std::vector<int> Ids(const NGObjectClass& c)
{
    XJIntArray ids;
    c.GetObjectIDs(ids);
    std::vector<int> out;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        out.push_back(ids[i]);
    return out;
}

// A manager that searches sub-classes, holding a part class and a
// cut-plane class.
struct PartsAndCuts
{
    // The members are initialised in the order they are declared, manager first, so the body can
    // use all three. Each class is given its manager by Init and is then handed over with
    // AdoptObjectClass. Nothing here deletes it.
    PartsAndCuts()
    {
        for (Class* c : {parts, cuts})
        {
            c->Init(&manager, nullptr);
            manager.AdoptObjectClass(c);
        }
    }
    // A constructor cannot use the fatal assertions of the test library, so the outcome of both
    // Init calls is left for the test to assert through this method.
    bool Ready() const { return parts->IsInitialised() && cuts->IsInitialised(); }
    NGObjectClassManager manager{true};
    Class* parts = new Class(8);
    Class* cuts = new Class(32);
};

} // namespace test_object_class

using namespace test_object_class;

// The texts and command ids depend on the kind alone: none of these classes has been through Init.
TEST(ObjectClass, KindGivesTheFixedTextsAndIds)
{
    Class view(256);
    EXPECT_STREQ(~view.GetClassKeyword(), "view");
    EXPECT_TRUE(view.IsSingleSelection());
    EXPECT_FALSE(view.CanRename());
    EXPECT_EQ(view.GetSelectCommandID(), 100028);
    // -1 means that the class has no such command. A view can only have one object selected, so
    // there is nothing to add to.
    EXPECT_EQ(view.GetAddSelectCommandID(), -1);
    Class iso(64);
    EXPECT_STREQ(~iso.GetClassKeyword(), "isosurface");
    EXPECT_STREQ(~iso.GetMessageNoun(), "iso");
    EXPECT_TRUE(iso.CanRename());
    bool select = false, add = false;
    // Both flags start as false, so the two true values checked next must have been written by the
    // call. 100125 is the command that selects in addition to the present selection.
    EXPECT_TRUE(iso.IsSelectionCommand(100125, &select, &add));
    EXPECT_TRUE(select);
    EXPECT_TRUE(add);
    // Unselecting is a selection command too, but select must now be written back to false, since
    // it still holds true from the call before.
    EXPECT_TRUE(iso.IsSelectionCommand(100126, &select, &add));
    EXPECT_FALSE(select);
    EXPECT_FALSE(iso.IsSelectionCommand(100127, &select, &add));
    EXPECT_TRUE(iso.IsRenameCommand(100127));
    // The view class has no rename command. Asking with -1, the number for a missing command, must
    // not count as a match.
    EXPECT_FALSE(view.IsRenameCommand(-1));
    // 3 is no kind, so the fallback texts and ids apply.
    Class none(3);
    EXPECT_STREQ(~none.GetClassKeyword(), "UNKNOWN");
    EXPECT_EQ(none.GetSelectCommandID(), -1);
}

TEST(ObjectClass, SyncKeepsObjectsOfKeptIdsAndDeletesTheRest)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    // Fill gives the ids 0 and 1. The sync with 2 and 7 that follows shares none of them, which is
    // why the name is set once more afterwards.
    c.Fill({"Two", "Seven"});
    XJIntArray two;
    two.Add(2);
    two.Add(7);
    ASSERT_TRUE(c.SyncWithObjectIDArray(two));
    c.GetPropertiesObject(0)->SetName("Two");
    c.GetPropertiesObject(0)->SetSelected(true);
    // The pointer, the name and the selection together mark the object of id 2, so the next sync
    // can be checked for keeping that very object.
    NGPropertiesObject* kept = c.GetPropertiesObject(0);
    // Taken after the first sync, so that only the reads of the second one are counted.
    const int readsBefore = c.reads;

    // Of the old ids 2 and 7, 2 stays and moves from index 0 to index 1, 7 goes, and 5 is new at
    // index 0.
    XJIntArray ids;
    ids.Add(5);
    ids.Add(2);
    ASSERT_TRUE(c.SyncWithObjectIDArray(ids));
    EXPECT_EQ(Ids(c), (std::vector<int>{5, 2}));
    EXPECT_EQ(c.GetPropertiesObject(1), kept);
    EXPECT_STREQ(~c.GetPropertiesObject(1)->GetName(), "Two");
    EXPECT_TRUE(c.IsObjectSelected(1));
    EXPECT_FALSE(c.IsObjectSelected(0));
    // Only the new object read its values from the engine.
    EXPECT_EQ(c.reads, readsBefore + 1);
    // The new object has one value for each table entry, the separator included, so entry indices
    // and value indices agree.
    EXPECT_EQ(c.GetPropertiesObject(0)->GetNumValues(), c.GetNumPropInfos());

    // An empty list is a valid one and deletes every object.
    ASSERT_TRUE(c.SyncWithObjectIDArray(XJIntArray()));
    EXPECT_EQ(c.GetNumPropertiesObjects(), 0);
}

TEST(ObjectClass, NextFreeObjectID)
{
    // The answer is the smallest id from 0 up that no object has: {0, 1, 3} gives the gap 2, and
    // {5, 9} gives 0. The last row shows that neither the order of the ids nor a negative one
    // matters.
    const struct
    {
        std::vector<int> ids;
        int next;
    } cases[] = {{{0, 1, 3}, 2}, {{0, 1, 2}, 3}, {{}, 0}, {{5, 9}, 0}, {{2, 0, 1, -1}, 3}};
    for (const auto& row : cases)
    {
        Class c(8);
        XJIntArray ids;
        for (int id : row.ids)
            ids.Add(id);
        ASSERT_TRUE(c.SyncWithObjectIDArray(ids));
        EXPECT_EQ(c.GetNextFreeObjectID(), row.next) << row.ids.size();
    }
}

TEST(ObjectClass, ExactNameFirstKeepsLongerNamesOut)
{
    Class c(8);
    c.Fill({"Wheel", "Front wheel", "wheels"});
    // The first flag adds to the present selection when true; the second lets a name match as a
    // pattern, in any case and within longer names. "Wheel" equals the pattern and comes first, so
    // the other two, which merely contain it, are not taken.
    EXPECT_EQ(c.SelectObjectsByNames(Names({"wheel"}), false, true), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Wheel"}));
    EXPECT_TRUE(c.messages.empty() || c.messages.back().kind == Class::kInfo);
}

TEST(ObjectClass, LongerNameFirstIsAmbiguousAndBothAreSelected)
{
    Class c(8);
    // The same pattern as in the test before, but the longer name stands first. It is taken before
    // the equal one is met, so both count and the warning reports 2 matches.
    c.Fill({"wheels", "Wheel"});
    EXPECT_EQ(c.SelectObjectsByNames(Names({"wheel"}), false, true), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"wheels", "Wheel"}));
    bool warned = false;
    for (const Message& m : c.messages)
        if (m.kind == Class::kWarning)
        {
            warned = true;
            EXPECT_EQ(m.text, "Ambigous name(s) specified:\n  \"wheel\" has multiple (2) matches");
        }
    EXPECT_TRUE(warned);
}

TEST(ObjectClass, IndexNames)
{
    // "##" followed by a number picks an object by its position counted from 1, so "##2" is "B".
    // 0, 99 and a text without a number find nothing and give 17. Blanks before the number and
    // text after it are skipped, so "## 3 rest" is "C".
    const struct
    {
        const char* name;
        int result;
        std::vector<std::string> selected;
    } cases[] = {{"##2", 256, {"B"}}, {"##1", 256, {"A"}}, {"##0", 17, {}},
                 {"##x", 17, {}},     {"##99", 17, {}},    {"## 3 rest", 256, {"C"}}};
    for (const auto& row : cases)
    {
        // Each row starts with a new class, so no selection or message carries over from the row
        // before.
        Class c(8);
        c.Fill({"A", "B", "C"});
        EXPECT_EQ(c.SelectObjectsByNames(Names({row.name}), false, true), row.result) << row.name;
        EXPECT_EQ(c.Selected(), row.selected) << row.name;
        if (row.result == 17)
        {
            ASSERT_FALSE(c.messages.empty());
            EXPECT_EQ(c.messages.back().kind, Class::kError);
            EXPECT_EQ(c.messages.back().text,
                      std::string("No match found for name \"") + row.name + "\"");
        }
    }
}

TEST(ObjectClass, SingleSelectionChoosesTheFirstMatch)
{
    Class views(256);
    views.Fill({"a1", "a2", "b"});
    // "a" matches a1 and a2, and "b" matches b. A view class keeps only one of the three, the
    // first.
    EXPECT_EQ(views.SelectObjectsByNames(Names({"a", "b"}), false, true), 256);
    EXPECT_EQ(views.Selected(), (std::vector<std::string>{"a1"}));
    ASSERT_FALSE(views.messages.empty());
    const std::string suffix = "\nChoosing first match";
    bool found = false;
    for (const Message& m : views.messages)
        if (m.kind == Class::kWarning)
        {
            found = true;
            // The length is asserted first because the subtraction below is unsigned and would
            // wrap round for a text shorter than the suffix.
            ASSERT_GE(m.text.size(), suffix.size());
            EXPECT_EQ(m.text.substr(m.text.size() - suffix.size()), suffix);
        }
    EXPECT_TRUE(found);
    // "all" is a name in a single-selection class.
    EXPECT_EQ(views.SelectObjectsByNames(Names({"all"}), false, true), 17);
}

TEST(ObjectClass, AllUnknownNamesAndUnselect)
{
    Class c(8);
    c.Fill({"x", "y", "z"});
    EXPECT_EQ(c.SelectObjectsByNames(Names({"all"}), false, true), 256);
    // The reserved word is answered with a message of its own, worded with the plural noun of the
    // kind.
    EXPECT_EQ(c.messages.back().text, "All parts selected");
    EXPECT_EQ(c.Selected().size(), 3u);
    // Again: nothing changes.
    EXPECT_EQ(c.SelectObjectsByNames(Names({"ALL"}), false, true), 257);
    // One known name is enough for 256. The unknown "q" only leads to a warning, which is searched
    // for among all messages because it need not be the last.
    EXPECT_EQ(c.UnselectObjectsByNames(Names({"x", "q"}), true), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"y", "z"}));
    bool warned = false;
    for (const Message& m : c.messages)
        warned |= m.kind == Class::kWarning && m.text == "No match found for name(s):\n  \"q\"";
    EXPECT_TRUE(warned);
    // "x" is known but no longer selected, so nothing changes and the result is 257.
    EXPECT_EQ(c.UnselectObjectsByNames(Names({"x"}), true), 257);
    // When no name is known at all, the result is 17.
    EXPECT_EQ(c.UnselectObjectsByNames(Names({"q", "r"}), true), 17);
    EXPECT_EQ(c.messages.back().text, "No parts unselected");
}

TEST(ObjectClass, RenameGivesUniqueNames)
{
    Class c(8);
    c.Fill({"Hub", "Rim", "Spoke"});
    // With both flags false, the names must match exactly and replace the selection.
    c.SelectObjectsByNames(Names({"Hub", "Rim"}), false, false);
    // One text goes to both selected objects. The first already has it and does not clash with
    // itself; the second finds it taken and becomes "Hub (2)".
    EXPECT_EQ(c.RenameObjects("Hub"), 256);
    EXPECT_STREQ(~c.GetPropertiesObject(0)->GetName(), "Hub");
    EXPECT_STREQ(~c.GetPropertiesObject(1)->GetName(), "Hub (2)");
    EXPECT_EQ(c.messages.back().text, "Renamed part to \"Hub (2)\"");

    Class cuts(32);
    cuts.Fill({"Cut", "Cut (2)"});
    // Both "Cut" and "Cut (2)" are taken, so the number goes on to 3.
    EXPECT_STREQ(~cuts.GetUniqueObjectName("Cut"), "Cut (3)");
    // Unlike matching a pattern, the check for a taken name respects case, so "cut" is free.
    EXPECT_STREQ(~cuts.GetUniqueObjectName("cut"), "cut");
    // Nothing is selected in this class. That is not an error: the result is still 256, and the
    // message says that no object was renamed.
    EXPECT_EQ(cuts.RenameObjects("X"), 256);
    EXPECT_EQ(cuts.messages.back().text, "No cutplanes were renamed");
}

TEST(ObjectClass, SelectingClearsTheOtherClassesOfTheManager)
{
    PartsAndCuts held;
    ASSERT_TRUE(held.Ready());
    NGObjectClassManager& manager = held.manager;
    Class* parts = held.parts;
    Class* cuts = held.cuts;
    parts->Fill({"Hub", "Rim"});
    cuts->Fill({"Cut"});
    // No class has a selected object yet, which is reported as null.
    EXPECT_EQ(manager.GetClassWithSelection(), nullptr);
    parts->SelectObjectsByNames(Names({"all"}), false, true);
    EXPECT_EQ(manager.GetClassWithSelection(), parts);
    XJIntArray first;
    first.Add(0);
    // The result combines the kinds whose selection changed: 32 for the cut that was selected and
    // 8 for the parts that lost their selection, since only one class of the manager may hold one.
    EXPECT_EQ(cuts->SelectObjects(first, true, false, false), 8 | 32);
    EXPECT_TRUE(parts->Selected().empty());
    EXPECT_EQ(manager.GetClassWithSelection(), cuts);
    EXPECT_EQ(manager.FindByType(32), cuts);
    EXPECT_EQ(manager.FindByType(2048), nullptr);
    // The two adopted classes have the indices 0 and 1, so 2 is past the end and gives null.
    EXPECT_EQ(manager.GetObjectClass(2), nullptr);
    manager.RemoveAllObjects();
    EXPECT_EQ(parts->GetNumPropertiesObjects(), 0);
}

TEST(ObjectClass, FactoryRefusesValuesThatAreNoKind)
{
    NGObjectClassManager manager(false);
    // For each of these numbers the factory returns null and the manager must add nothing, not
    // even an empty place, as the count after the loop confirms.
    for (int kind : {0, 3, -1, 16384})
    {
        EXPECT_EQ(NGCreateObjectClass(kind, &manager, nullptr), nullptr) << kind;
        EXPECT_FALSE(manager.AddObjectClass(kind)) << kind;
    }
    EXPECT_EQ(manager.GetNumObjectClasses(), 0);
}

TEST(ObjectClass, CommandItemsCarryTheKind)
{
    Class iso(64);
    ASSERT_EQ(iso.Init(nullptr, nullptr), 1);
    XJCommandItemArray items;
    // The array starts with one item in it, so the first call has something to replace.
    ASSERT_TRUE(items.SetSize(1));
    items[0] = new NGCommandItem;
    // Without append the old item goes.
    const int n = iso.CreateCommandItems(items, false);
    // The count returned is that of the items made, 6 here: two for the properties and four for
    // the commands of the kind. The separator adds none.
    ASSERT_EQ(n, items.GetNumItems());
    std::vector<std::string> words;
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        words.push_back(~items[i]->GetToken());
        // The array holds pointers to the base type, so the cast also checks that each item is of
        // the type that knows its object class.
        NGCommandItem* item = dynamic_cast<NGCommandItem*>(items[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetObjectClassType(), 64);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"isosurface scale", "isosurface visible",
                                               "isosurface select", "isosurface unselect",
                                               "isosurface addselect", "isosurface rename"}));
    EXPECT_EQ(dynamic_cast<NGCommandItem*>(items[1])->GetMinParams(), 1);
    // With append they stay.
    EXPECT_EQ(iso.CreateCommandItems(items, true), n);
    EXPECT_EQ(items.GetNumItems(), 2 * n);
    // After the second call the array holds 12 items. The test deletes them itself.
    for (int i = 0; i < items.GetNumItems(); ++i)
        delete items[i];
}

TEST(ObjectClass, SetValueCodesAndLog)
{
    // The result codes met in this test are 256 for a value that was set, 257 for nothing to
    // change, 16 for a value that was not taken, and 17 for a property that does not exist.
    Class c(4);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"d1", "d2"});
    c.SelectObjectsByNames(Names({"d1"}), false, true);

    // The last argument is 0 for the selected objects and 1 for all of them. Only d1 is selected,
    // so d2 keeps its 0.
    EXPECT_EQ(c.SetPropertyFromText(500, "2", 0), 256);
    EXPECT_FLOAT_EQ(c.GetPropertiesObject(0)->GetValue(0)->GetFloat(), 2.0f);
    EXPECT_FLOAT_EQ(c.GetPropertiesObject(1)->GetValue(0)->GetFloat(), 0.0f);
    EXPECT_EQ(c.messages.back().text, "displacement scale - Set to 2 for the selected object(s)");
    // The same value again: nothing changes but the command is logged.
    EXPECT_EQ(c.SetPropertyFromText(500, "2", 0), 257);
    // The selection by names above leaves no entry in the log, so the list holds just the two
    // settings of the same value.
    EXPECT_EQ(c.logged, (std::vector<std::string>{"2", "2"}));
    // On all objects.
    EXPECT_EQ(c.SetPropertyFromText(500, "3", 1), 256);
    EXPECT_EQ(c.logged.back(), "3 | all");
    EXPECT_FLOAT_EQ(c.GetPropertiesObject(1)->GetValue(0)->GetFloat(), 3.0f);

    // The engine refuses: the object shows the engine's value again, and
    // the message names the object that refused and why, in its own words
    // or, where it gave none, with the value it did not take.
    c.failApply = true;
    c.refusal = "The view case was not found";
    EXPECT_EQ(c.SetPropertyFromText(500, "7", 0), 16);
    EXPECT_FLOAT_EQ(c.GetPropertiesObject(0)->GetValue(0)->GetFloat(), 3.0f);
    EXPECT_EQ(c.messages.back().text,
              "displacement scale - Error applying the command for object \"d1\"\n"
              "The view case was not found");
    EXPECT_EQ(c.messages.back().kind, Class::kError);
    // A reason kept from an earlier refusal is not given again.
    c.refusal.clear();
    // With an empty refusal the object returns a bare false, so the message is completed with the
    // value that was tried.
    EXPECT_EQ(c.SetPropertyFromText(500, "8", 0), 16);
    EXPECT_EQ(c.messages.back().text,
              "displacement scale - Error applying the command for object \"d1\"\n"
              "The object did not take the value 8");
    c.failApply = false;

    // A text that is no value.
    EXPECT_EQ(c.SetPropertyFromText(500, "abc", 0), 16);
    EXPECT_EQ(c.messages.back().kind, Class::kError);
    // Only the start of the text is checked: rfind with position 0 gives 0 exactly when the text
    // begins with the prefix.
    EXPECT_EQ(c.messages.back().text.rfind("displacement scale - ", 0), 0u);
    // Below the entry's minimum.
    EXPECT_EQ(c.SetPropertyFromText(500, "-1", 0), 16);
    EXPECT_EQ(c.messages.back().text, "displacement scale - Parameter value is out of range: -1");
    // The range check stops the value before it reaches the object, so the 3 is still there.
    EXPECT_FLOAT_EQ(c.GetPropertiesObject(0)->GetValue(0)->GetFloat(), 3.0f);
    // A separator and an unknown id.
    EXPECT_EQ(c.SetPropertyValueAt(1, c.GetPropertiesObject(0)->GetValue(0), 0), 257);
    EXPECT_EQ(c.SetPropertyFromText(999, "1", 0), 17);
    // No table entry was found, so the message has only the keyword of the class in front and no
    // property name.
    EXPECT_EQ(c.messages.back().text, "displacement - No property with the id 999");
}

// A value set for no object is refused: nothing would take it, and "Set to"
// would report a change that never happened.
TEST(ObjectClass, AValueForNoObjectIsRefused)
{
    struct Case
    {
        std::vector<std::string> objects;
        // Passed on as the last argument of SetPropertyFromText: 0 for the selected objects, 1 for
        // all.
        int flags;
        const char* message;
    } cases[] = {
        {{}, 0, "part scale - No parts to apply the command to"},
        {{}, 1, "part scale - No parts to apply the command to"},
        {{"Hub", "Rim"}, 0, "part scale - No parts selected"},
    };
    for (const Case& k : cases)
    {
        Class c(8);
        ASSERT_EQ(c.Init(nullptr, nullptr), 1);
        c.Fill(k.objects);
        // A class without objects and one without a selection both give 17, but the message tells
        // the two apart.
        EXPECT_EQ(c.SetPropertyFromText(500, "4", k.flags), 17) << k.message;
        ASSERT_FALSE(c.messages.empty());
        EXPECT_EQ(c.messages.back().kind, Class::kError);
        EXPECT_EQ(c.messages.back().text, k.message);
        for (const Message& m : c.messages)
            EXPECT_EQ(m.text.find("Set to"), std::string::npos) << m.text;
        // A refused command must leave no log entry, or replaying the log would run it again.
        EXPECT_TRUE(c.logged.empty());
    }
    // The command line with nothing selected means every object.
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub"});
    // The same text is refused by SetPropertyFromText with 0 when nothing is selected. The command
    // widens the target to every object instead.
    EXPECT_EQ(c.ExecuteClassCommand(500, "4", false), 256);
    EXPECT_FLOAT_EQ(c.GetPropertiesObject(0)->GetValue(0)->GetFloat(), 4.0f);
    // And with no object at all it is refused.
    Class none(8);
    ASSERT_EQ(none.Init(nullptr, nullptr), 1);
    EXPECT_EQ(none.ExecuteClassCommand(500, "4", false), 17);
    EXPECT_EQ(none.messages.back().text, "part scale - No parts to apply the command to");
}

TEST(ObjectClass, ClassCommandsByID)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub", "Rim", "Spoke"});
    // For parts, 100087 selects, 100088 adds to the selection, 100089 unselects and 100090
    // renames. A select without any name is refused.
    EXPECT_EQ(c.ExecuteClassCommand(100087, "", false), 17);
    EXPECT_EQ(c.messages.back().text, "Not enough parameters.");
    EXPECT_EQ(c.ExecuteClassCommand(100087, "Hub, \"Rim\"", false), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Hub", "Rim"}));
    // "Rim" leaves the selection of "Hub" and "Rim", then "Spoke" joins it, which leaves the first
    // and third objects selected for the rename below.
    EXPECT_EQ(c.ExecuteClassCommand(100089, "Rim", false), 256);
    EXPECT_EQ(c.ExecuteClassCommand(100088, "Spoke", false), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Hub", "Spoke"}));
    // Blanks around the text are cut off and the one inside stays. Both selected objects get the
    // name, so the second one is numbered.
    EXPECT_EQ(c.ExecuteClassCommand(100090, "  Front hub ", false), 256);
    EXPECT_STREQ(~c.GetPropertiesObject(0)->GetName(), "Front hub");
    EXPECT_STREQ(~c.GetPropertiesObject(2)->GetName(), "Front hub (2)");
    // The last argument set to true means all objects. The object with index 1 is not selected and
    // still gets the 4.
    EXPECT_EQ(c.ExecuteClassCommand(500, "4", true), 256);
    EXPECT_FLOAT_EQ(c.GetPropertiesObject(1)->GetValue(0)->GetFloat(), 4.0f);
    EXPECT_EQ(c.logged.back(), "4 | all");
}

// A select command's text is a list of names separated by commas; a name
// keeps its blanks, loses its quotes and, quoted, may hold a comma. The
// selections the trees log ("Part 3", "New Case (2)") select the same again.
TEST(ObjectClass, SelectCommandsTakeCommaSeparatedNamesWithBlanks)
{
    struct Case
    {
        int command;
        const char* text;
        std::vector<std::string> selected; // after selecting "Hub" first
    };
    // The rows cover quoted and plain names, a comma inside quotes, and an empty place between two
    // commas, which is skipped. The expected names are in index order, so "Trace A,Part 3" still
    // lists "Part 3" first.
    const Case cases[] = {
        {100087, "\"Part 3\"", {"Part 3"}},
        {100087, "Part 3", {"Part 3"}},
        {100087, "\"New Case (2)\"", {"New Case (2)"}},
        {100087, "\"Part 3\", \"Trace A\"", {"Part 3", "Trace A"}},
        {100087, "Trace A,Part 3", {"Part 3", "Trace A"}},
        {100087, "\"Left, front\"", {"Left, front"}},
        {100087, "Part 3, , Trace A", {"Part 3", "Trace A"}},
        {100088, "\"Trace A\"", {"Hub", "Trace A"}},
        {100089, "\"Hub\"", {}},
    };
    for (const Case& k : cases)
    {
        Class c(8);
        ASSERT_EQ(c.Init(nullptr, nullptr), 1);
        // Some names contain others or share a first word. Text split at its blanks would match
        // several of them, which would show as a wrong selection or as a warning.
        c.Fill({"Hub", "Part 3", "Part 33", "New Case", "New Case (2)", "Trace A", "Trace B",
                "Left, front"});
        // "Hub" is selected beforehand to tell the commands apart: a select drops it, an addselect
        // keeps it, and unselecting it leaves nothing.
        ASSERT_EQ(c.SelectObjectsByNames(Names({"Hub"}), false, false), 256);
        EXPECT_EQ(c.ExecuteClassCommand(k.command, k.text, false), 256) << k.text;
        EXPECT_EQ(c.Selected(), k.selected) << k.text;
        for (const Message& m : c.messages)
            EXPECT_NE(m.kind, Class::kWarning) << k.text << ": " << m.text;
    }
    // Only separators name nothing.
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub"});
    // Once the empty places are skipped no name is left, so this is answered like an empty text.
    EXPECT_EQ(c.ExecuteClassCommand(100087, " , ", false), 17);
    EXPECT_EQ(c.messages.back().text, "Not enough parameters.");
}

// A rename's text is one name: typed in double quotes it is the text
// between the outer pair. The form a rename in place logs renames to the
// same name again, whatever blanks and quotes the name holds.
TEST(ObjectClass, RenamesTakeTheTextBetweenQuotesAndTheirLoggedFormReplays)
{
    // Only one outer pair of quotes is taken off, and blanks inside it stay. A text that merely
    // ends with a quote keeps it, and so does a lone quote, which has no partner.
    struct Case
    {
        const char* typed;
        const char* name;
    } cases[] = {
        {"\"Cap\"", "Cap"},
        {"Cap", "Cap"},
        {"  \"Cap Top\"  ", "Cap Top"},
        {"Cap Top", "Cap Top"},
        {"\" Lid \"", " Lid "},
        {"\"\"Cap\"\"", "\"Cap\""},
        {"\"A \"B\" C\"", "A \"B\" C"},
        {"A \"B\"", "A \"B\""},
        {"\"", "\""},
    };
    for (const Case& k : cases)
    {
        Class c(8);
        ASSERT_EQ(c.Init(nullptr, nullptr), 1);
        c.Fill({"Hub", "Rim"});
        // Only the first object is selected, and the second is called "Rim", so no typed name
        // clashes and none gets a number.
        ASSERT_EQ(c.SelectObjectsByNames(Names({"Hub"}), false, false), 256);
        EXPECT_EQ(c.ExecuteClassCommand(100090, k.typed, false), 256) << k.typed;
        EXPECT_EQ(std::string(~c.GetPropertiesObject(0)->GetName()), k.name) << k.typed;
        EXPECT_EQ(c.messages.back().text, std::string("Renamed part to \"") + k.name + "\"");

        // Renamed in place (the tree hands over the text as typed), logged,
        // and the log line run as a command.
        ASSERT_EQ(c.RenameObjects("Other"), 256);
        ASSERT_EQ(c.RenameObjects(k.name), 256);
        // Copied at once, because the next rename adds an entry of its own.
        const std::string logged = c.logged.back();
        ASSERT_EQ(c.RenameObjects("Other"), 256);
        EXPECT_EQ(c.ExecuteClassCommand(100090, logged.c_str(), false), 256) << logged;
        EXPECT_EQ(std::string(~c.GetPropertiesObject(0)->GetName()), k.name) << logged;
    }
}

TEST(ObjectClass, SelectionByEngineIDsIsLoggedWithTheNames)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub", "Rim", "Spoke"});
    // The ids are given as 2, 0 on purpose: the selection is read in index order, while the logged
    // names follow the order of the list.
    XJIntArray ids;
    ids.Add(2);
    ids.Add(0);
    EXPECT_EQ(c.SelectObjectsByID(&ids, false), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Hub", "Spoke"}));
    EXPECT_EQ(c.logged.back(), "\"Spoke\", \"Hub\"");
    EXPECT_EQ(c.SelectObjectsByID(&ids, false), 257);
    // An id no object has selects nothing and keeps the selection.
    const size_t logs = c.logged.size();
    // The unknown id gives 257 and no log entry, so a replay is not asked for an object that does
    // not exist.
    EXPECT_EQ(c.SelectObjectByID(9, false), 257);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Hub", "Spoke"}));
    EXPECT_EQ(c.logged.size(), logs);
    // This method returns the kinds whose selection changed: 0 for an id that no object has, 8
    // once a part was selected.
    EXPECT_EQ(c.SetSelectionByObjectID(9, true, false, false), 0);
    EXPECT_EQ(c.SetSelectionByObjectID(1, true, true, false), 8);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Hub", "Rim", "Spoke"}));
    // A null list stands for all objects, and the log then holds the word "all" instead of names.
    EXPECT_EQ(c.UnselectObjectsByID(nullptr), 256);
    EXPECT_TRUE(c.Selected().empty());
    EXPECT_EQ(c.logged.back(), "all");
    // As an id, -1 likewise stands for all objects.
    EXPECT_EQ(c.SelectObjectByID(-1, false), 256);
    EXPECT_EQ(c.Selected().size(), 3u);
}

TEST(ObjectClass, SetSelectedObjectIDsMakesExactlyThoseSelected)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub", "Rim", "Spoke"});
    // Wraps a plain list into the array type that the method takes, so the steps below read as a
    // sequence of wanted selections.
    const auto Set = [&c](std::vector<int> list)
    {
        XJIntArray ids;
        for (int id : list)
            ids.Add(id);
        return c.SetSelectedObjectIDs(ids);
    };
    EXPECT_EQ(Set({}), 257);
    EXPECT_EQ(Set({0, 2}), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Hub", "Spoke"}));
    // The same ids in another order are the same selection, so nothing changes.
    EXPECT_EQ(Set({2, 0}), 257);
    EXPECT_EQ(Set({1, 2}), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Rim", "Spoke"}));
    // Going from {0, 2} to {1, 2} ends with an entry for "Rim" alone. "Spoke" was selected before
    // and after and is not named in it.
    EXPECT_EQ(c.logged.back(), "\"Rim\"");
    EXPECT_EQ(Set({1}), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Rim"}));
    EXPECT_EQ(Set({1}), 257);
    EXPECT_EQ(Set({}), 256);
    EXPECT_TRUE(c.Selected().empty());
    // This entry comes from taking "Rim" out of the selection, the only change that step made.
    EXPECT_EQ(c.logged.back(), "\"Rim\"");

    // A single-selection class takes only the first id.
    Class views(256);
    ASSERT_EQ(views.Init(nullptr, nullptr), 1);
    views.Fill({"A", "B", "C"});
    XJIntArray ids;
    ids.Add(2);
    ids.Add(0);
    // Two ids are given but only the first one, 2, is used, both for the selection and for the
    // log.
    EXPECT_EQ(views.SetSelectedObjectIDs(ids), 256);
    EXPECT_EQ(views.Selected(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(views.logged, (std::vector<std::string>{"\"C\""}));
    // Views have no addselect command: adding selects the first alone, as
    // a select; they have no rename command to log a rename under.
    views.SetSelection(-1, false, false, false);
    EXPECT_EQ(views.SelectObjectsByID(&ids, true), 256);
    EXPECT_EQ(views.Selected(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(views.RenameObjects("D"), 256);
    // The second entry belongs to the selection. The rename succeeded but added none.
    EXPECT_EQ(views.logged, (std::vector<std::string>{"\"C\"", "\"C\""}));
}

TEST(ObjectClass, RenameUpdatesTheViewAndLogsTheName)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub", "Rim", "Spoke"});
    c.SelectObjectsByNames(Names({"Rim"}), false, false);
    // The baseline for all the counts below. Each re-read of the class adds 3, one for each
    // object.
    const int before = c.reads;
    EXPECT_EQ(c.RenameObjects("Hub"), 256);
    EXPECT_STREQ(~c.GetPropertiesObject(1)->GetName(), "Hub (2)");
    // The renamed object asked for a re-read: every object reads again.
    EXPECT_EQ(c.reads, before + 3);
    EXPECT_EQ(c.logged.back(), "\"Hub\"");
    // Nothing renamed: no re-read, still logged.
    c.SetSelection(-1, false, false, false);
    EXPECT_EQ(c.RenameObjects("X"), 256);
    EXPECT_EQ(c.reads, before + 3);
    EXPECT_EQ(c.logged.back(), "\"X\"");
    // Without a flag the update reads nothing; with 0x10 it reads the three objects again, which
    // makes 6 in all.
    EXPECT_TRUE(c.UpdateView(0));
    EXPECT_EQ(c.reads, before + 3);
    EXPECT_TRUE(c.UpdateView(0x10));
    EXPECT_EQ(c.reads, before + 6);
}

TEST(ObjectClass, CommonValueOverTheSelection)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub", "Rim", "Spoke"});
    int status = 0;
    // All three values are made equal, so a difference can only come from the changes made later
    // in the test.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c.GetPropertiesObject(i)->GetValue(0)->SetFloat(1.0f, &status));
    // Both flags start as true, so the false values expected next must have been written by the
    // call, even though it returns null for an empty selection.
    bool allEqual = true;
    bool someDisabled = true;
    EXPECT_EQ(c.GetCommonValue(0, &allEqual, &someDisabled), nullptr);
    EXPECT_FALSE(allEqual);
    EXPECT_FALSE(someDisabled);
    c.SelectObjectsByNames(Names({"Rim"}), false, false);
    // The pointer returned is the value of the first selected object itself, not a copy.
    EXPECT_EQ(c.GetCommonValue(0, &allEqual, &someDisabled), c.GetPropertiesObject(1)->GetValue(0));
    EXPECT_TRUE(allEqual);
    EXPECT_FALSE(someDisabled);
    c.SelectObjectsByNames(Names({"Spoke"}), true, false);
    // A disabled value still takes part in the comparison: the two values are equal, and
    // someDisabled reports the state separately.
    c.GetPropertiesObject(2)->GetValue(0)->SetEnabled(false);
    c.GetCommonValue(0, &allEqual, &someDisabled);
    EXPECT_TRUE(allEqual);
    EXPECT_TRUE(someDisabled);
    ASSERT_TRUE(c.GetPropertiesObject(2)->GetValue(0)->SetFloat(2.0f, &status));
    // Where the values differ, the first selected one is still returned. Callers have to look at
    // allEqual before they show it as common.
    EXPECT_EQ(c.GetCommonValue(0, &allEqual, &someDisabled), c.GetPropertiesObject(1)->GetValue(0));
    EXPECT_FALSE(allEqual);
    // The table has the entries 0 to 2, so 7 and -1 are both outside it and give null.
    EXPECT_EQ(c.GetCommonValue(7, &allEqual, &someDisabled), nullptr);
    EXPECT_EQ(c.GetCommonValue(-1, &allEqual, &someDisabled), nullptr);
}

TEST(ObjectClass, DisplayOrderByNameWhenSorted)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    XJIntArray order;
    // A marker: a class without objects reports success and leaves the array as it was.
    order.Add(42);
    EXPECT_TRUE(c.GetDisplayOrder(order));
    ASSERT_EQ(order.GetNumItems(), 1);
    EXPECT_EQ(order[0], 42);
    c.Fill({"Spoke", "Hub", "Rim"});
    // With objects present the old content is replaced, not added to, so the 42 is gone.
    EXPECT_TRUE(c.GetDisplayOrder(order));
    ASSERT_EQ(order.GetNumItems(), 3);
    EXPECT_EQ((std::vector<int>{order[0], order[1], order[2]}), (std::vector<int>{0, 1, 2}));
    c.SetSortedDisplay(true);
    EXPECT_TRUE(c.GetDisplayOrder(order));
    ASSERT_EQ(order.GetNumItems(), 3);
    // By name the order is Hub, Rim, Spoke, which stand at the indices 1, 2 and 0.
    EXPECT_EQ((std::vector<int>{order[0], order[1], order[2]}), (std::vector<int>{1, 2, 0}));
}

TEST(ObjectClass, DumpWritesKindAndCount)
{
    Class c(4);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Displacement"});
    const XJString previous = XJTraceGetFileName();
    const std::string file = ::testing::TempDir() + "object_class_dump.txt";
    std::remove(file.c_str());
    XJTraceSetFileName(XJString(file.c_str()));
    c.Dump();
    // The name is put back before the file is read, so nothing later writes to it.
    XJTraceSetFileName(previous);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The text is searched for and need not be the whole file. The words in brackets come from the
    // kind, not from the object's name.
    EXPECT_NE(text.str().find(">>>>NGObjectClass\n  m_classTypeID: 4 (Current Displacement)\n"
                              "  #objects:      1\n"),
              std::string::npos)
        << text.str();
}

TEST(ObjectClass, GlobalManagerNamesViewObjectsAfterTheirViews)
{
    XJViewManager views(nullptr);
    XJFrameSetManager frameSets(nullptr);
    // The ids are neither sorted nor consecutive, so the names expected below hold only if the
    // objects follow the order of the views.
    for (int id : {4, 1, 7})
    {
        auto* view = new XJView(id);
        view->SetTitle(XJString::Format("Side %d", id));
        ASSERT_GE(views.AddView(view), 0);
    }
    NGGlobalOCManager manager;
    // The managers have to be known before the classes are created and synced, since the sync
    // takes views and cases from them.
    manager.SetManagers(&views, &frameSets);
    ASSERT_TRUE(manager.CreateObjectClasses());
    ASSERT_TRUE(manager.SyncViewsAndViewCases(true));
    NGObjectClass* viewClass = manager.FindByType(NGGlobalOCManager::kViewClass);
    ASSERT_NE(viewClass, nullptr);
    XJStringArray names;
    viewClass->GetObjectNames(names);
    ASSERT_EQ(names.GetNumItems(), 3);
    EXPECT_STREQ(~names[0], "Side 4");
    EXPECT_STREQ(~names[1], "Side 1");
    EXPECT_STREQ(~names[2], "Side 7");
    // After a view is gone and another renamed, the names still follow.
    ASSERT_TRUE(views.DeleteView(views.GetView(1)));
    views.GetView(1)->SetTitle(XJString("Top"));
    ASSERT_TRUE(manager.SyncViewsAndViewCases(true));
    viewClass->GetObjectNames(names);
    ASSERT_EQ(names.GetNumItems(), 2);
    EXPECT_STREQ(~names[0], "Side 4");
    EXPECT_STREQ(~names[1], "Top");
    XJStringArray pick;
    pick.Add(XJString("Top"));
    // The selection must find the new title, which shows that the sync renamed the object as well
    // as dropping the deleted one.
    EXPECT_EQ(viewClass->SelectObjectsByNames(pick, false, true), 256);
    EXPECT_TRUE(viewClass->IsObjectSelected(1));
}

// A view class that cannot make its objects: every sync of it fails.
class RefusingViewClass : public NGObjectClass
{
  public:
    // It takes the view kind, so the global manager finds it where it looks for its view class.
    // With no object to be had, syncing it with one view already fails.
    RefusingViewClass() : NGObjectClass(NGGlobalOCManager::kViewClass) {}
    int BuildPropInfoTable() override { return 1; }
    NGPropertiesObject* CreatePropertiesObject() override { return nullptr; }
};

TEST(ObjectClass, GlobalManagerFollowsTheCasesWhenTheViewsCannotBeFollowed)
{
    XJViewManager views(nullptr);
    XJFrameSetManager frameSets(nullptr);
    auto* view = new XJView(3);
    view->SetTitle(XJString("Side"));
    ASSERT_GE(views.AddView(view), 0);
    // Two cases with distinct ids let the checks below tell a case object that was really synced
    // from one that was merely created.
    for (int id : {5, 9})
    {
        XJRef<XJFrameSet> frameSet(new XJFrameSet);
        frameSet->SetID(id);
        ASSERT_GE(frameSets.m_apFrameSets.Add(frameSet.Get()), 0);
    }
    NGGlobalOCManager manager;
    manager.SetManagers(&views, &frameSets);
    // The class is adopted before CreateObjectClasses runs, so the manager already has a class of
    // the view kind, and the sync below goes through this one.
    ASSERT_TRUE(manager.AdoptObjectClass(new RefusingViewClass));
    ASSERT_TRUE(manager.CreateObjectClasses());
    // The failure is reported, and the case class still holds one object
    // per case: none left over for a case that is gone, none missing.
    EXPECT_FALSE(manager.SyncViewsAndViewCases(true));
    // The failure is also noted as a failed allocation, apart from the false result.
    EXPECT_TRUE(XJCheckAllocationFailed(true));
    NGObjectClass* cases = manager.FindByType(NGGlobalOCManager::kViewCaseClass);
    ASSERT_NE(cases, nullptr);
    ASSERT_EQ(cases->GetNumPropertiesObjects(), 2);
    EXPECT_EQ(cases->GetPropertiesObject(0)->GetID(), 5);
    EXPECT_EQ(cases->GetPropertiesObject(1)->GetID(), 9);
    // The view class stays empty. Its failure must not keep the cases, which are handled in the
    // same call, from being followed.
    EXPECT_EQ(manager.FindByType(NGGlobalOCManager::kViewClass)->GetNumPropertiesObjects(), 0);
}

TEST(ObjectClass, NamesByIndicesAndByIDs)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Hub", "Rim", "Spoke"});
    // The ids 10 to 12 lie outside the range of the indices, so a number taken for the wrong one
    // of the two finds nothing.
    c.GetPropertiesObject(0)->SetID(10);
    c.GetPropertiesObject(1)->SetID(11);
    c.GetPropertiesObject(2)->SetID(12);
    struct Case
    {
        // Each list is used twice, first as indices and then as ids. Indices give the names in the
        // order of the list, so {2, 0} is Spoke, Hub. Ids give them in object order, so {12, 10}
        // is Hub, Spoke. Numbers that fit no object are skipped.
        std::vector<int> indices;
        std::vector<std::string> byIndex;
        std::vector<std::string> byID;
    } cases[] = {
        {{2, 0}, {"Spoke", "Hub"}, {}},   {{1, 7, -1}, {"Rim"}, {}}, {{}, {}, {}},
        {{12, 10}, {}, {"Hub", "Spoke"}}, {{11, 99}, {}, {"Rim"}},
    };
    XJStringArray names;
    // Both methods must clear the array first, or this name would turn up in the first comparison.
    names.Add(XJString("left over"));
    for (const Case& t : cases)
    {
        XJIntArray list;
        for (int i : t.indices)
            list.Add(i);
        c.GetObjectNames(names, &list);
        EXPECT_EQ(Strings(names), t.byIndex);
        c.GetObjectNamesOfIDs(names, list);
        EXPECT_EQ(Strings(names), t.byID);
    }
    // Without a list the names of all objects are given.
    c.GetObjectNames(names);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"Hub", "Rim", "Spoke"}));
}

TEST(ObjectClass, PlacingAndCountingPropertiesObjects)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    int deaths = 0;
    // A null object is refused with -1. Otherwise the result is the index of the new place, as the
    // loop below checks.
    EXPECT_EQ(c.AddPropertiesObject(nullptr), -1);
    for (int i = 0; i < 2; ++i)
    {
        auto* object = new Object(8, &c.reads, &c.failApply, &c.refusal);
        object->deaths = &deaths;
        object->SetID(i);
        EXPECT_EQ(c.AddPropertiesObject(object), i);
        EXPECT_EQ(object->GetObjectClass(), &c);
    }

    // Filled up to four with objects of no engine object and no values.
    EXPECT_TRUE(c.SetNumPropertiesObjects(4, true));
    ASSERT_EQ(c.GetNumPropertiesObjects(), 4);
    EXPECT_EQ(Ids(c), (std::vector<int>{0, 1, INT_MAX, INT_MAX}));
    EXPECT_EQ(c.GetPropertiesObject(3)->GetNumValues(), 0);
    EXPECT_EQ(c.GetPropertiesObject(3)->GetObjectClass(), &c);
    // No empty places: growing without making the objects is refused.
    EXPECT_FALSE(c.SetNumPropertiesObjects(6, false));
    EXPECT_EQ(c.GetNumPropertiesObjects(), 4);

    // Replacing deletes the object that was there; the same one stays.
    auto* replacement = new Object(8, &c.reads, &c.failApply, &c.refusal);
    replacement->deaths = &deaths;
    replacement->SetID(5);
    // The object with the id 1 is deleted when the new one takes its place, which is the first
    // death.
    EXPECT_TRUE(c.SetPropertiesObject(1, replacement));
    EXPECT_EQ(deaths, 1);
    // Putting the same object in its own place again must not delete it, or the class would be
    // left with a dead pointer.
    EXPECT_TRUE(c.SetPropertiesObject(1, replacement));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Ids(c), (std::vector<int>{0, 5, INT_MAX, INT_MAX}));
    // A refused call leaves the object with the caller, so the unique_ptr is what deletes it.
    auto stray = std::make_unique<Object>(8, &c.reads, &c.failApply, &c.refusal);
    EXPECT_FALSE(c.SetPropertiesObject(4, stray.get()));
    EXPECT_FALSE(c.SetPropertiesObject(-1, stray.get()));
    EXPECT_FALSE(c.SetPropertiesObject(0, nullptr));

    // Cutting deletes the objects beyond.
    EXPECT_TRUE(c.SetNumPropertiesObjects(1, false));
    EXPECT_EQ(Ids(c), (std::vector<int>{0}));
    EXPECT_EQ(deaths, 2);

    c.RefreshEnabledStates();
    EXPECT_EQ(static_cast<Object*>(c.GetPropertiesObject(0))->enabledRefreshes, 1);
    // This deletes the last counted object while the counter still exists: deaths is declared
    // after the class and is gone before the class is destroyed.
    EXPECT_EQ(c.SetNumPropertiesObjects(0, false), true);
    EXPECT_EQ(deaths, 3);
}

// An object that cannot be made is the engine's allocation error, under
// the operation's name, not a message to the user.
TEST(ObjectClass, AllocationFailuresAreTheEnginesAllocationError)
{
    // The class holds "Hub" with the id 0; the second object to be made
    // cannot be.
    struct Case
    {
        const char* location;
        // A plain function pointer is enough, since the lambdas in the rows capture nothing.
        bool (*run)(Class&);
        std::vector<int> idsAfter;
    } cases[] = {
        {"NGObjectClass::SyncWithObjectIDArray",
         [](Class& c)
         {
             // Id 0 belongs to "Hub" and needs no new object, 5 uses up the one that can still be
             // made, and 6 fails. The sync keeps what it had reached, {0, 5}, while the row after
             // this one falls back to {0}.
             XJIntArray ids;
             for (int id : {0, 5, 6})
                 ids.Add(id);
             return c.SyncWithObjectIDArray(ids);
         },
         {0, 5}},
        // What it held before.
        {"NGObjectClass::SetNumPropertiesObjects",
         [](Class& c) { return c.SetNumPropertiesObjects(3, true); },
         {0}},
    };
    for (const Case& t : cases)
    {
        Class c(8);
        ASSERT_EQ(c.Init(nullptr, nullptr), 1);
        c.Fill({"Hub"});
        // The limit is set only after Fill, which has to make an object itself.
        c.createsLeft = 1;
        // The counter covers the whole process, so only its growth says anything about this row.
        const unsigned long before = XJGetAllocationFailures();
        bool result = true;
        const std::string trace = Traced("object_class_alloc.txt", [&] { result = t.run(c); });
        EXPECT_FALSE(result) << t.location;
        EXPECT_GT(XJGetAllocationFailures(), before) << t.location;
        EXPECT_NE(trace.find("ALLOC ERROR"), std::string::npos) << trace;
        EXPECT_NE(trace.find(std::string("Function:   ") + t.location), std::string::npos) << trace;
        // The failure goes to the trace under the name of the operation, and the user gets no
        // message about it.
        EXPECT_TRUE(c.messages.empty()) << t.location;
        EXPECT_EQ(Ids(c), t.idsAfter) << t.location;
        // The failure flag is global as well. It is cleared so that the next row and later tests
        // start without it.
        XJClearAllocationFailed();
    }
}

TEST(ObjectClass, SelectObjectByName)
{
    Class c(8);
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"Front wheel", "Rear wheel", "Hub"});
    // As a pattern, "rear" is found inside "Rear wheel" although the case differs.
    EXPECT_EQ(c.SelectObjectByName("rear", false, true), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Rear wheel"}));
    // The first flag is true here, so "Rear wheel" stays selected beside "Hub".
    EXPECT_EQ(c.SelectObjectByName("Hub", true, false), 256);
    EXPECT_EQ(c.Selected(), (std::vector<std::string>{"Rear wheel", "Hub"}));
    // Exact names only without the pattern.
    EXPECT_EQ(c.SelectObjectByName("hub", false, false), 17);
    EXPECT_EQ(c.messages.back().text, "No match found for name \"hub\"");
    // The word "all" is understood for a single name as it is for a list of names.
    EXPECT_EQ(c.SelectObjectByName("all", false, true), 256);
    EXPECT_EQ(c.Selected().size(), 3u);
}

namespace test_object_class
{
// The table with an entry of every kind the typed setters take.
class TypedClass : public Class
{
  public:
    TypedClass() : Class(4) {}
    int BuildPropInfoTable() override
    {
        // The entries of the base come first and keep the indices 0 to 2, so the three added here
        // get 3, 4 and 5.
        Class::BuildPropInfoTable();
        NGPropInfoInt* count = new NGPropInfoInt;
        count->m_iPropertyID = 502;
        count->m_keyword = "count";
        // Both ends are set so that the setter for whole numbers can be tested with 4 inside the
        // range and 11 above it.
        count->m_iMinimum = 1;
        count->m_iMaximum = 10;
        AppendPropInfo(count);
        NGPropInfoVector* direction = new NGPropInfoVector;
        direction->m_iPropertyID = 503;
        direction->m_keyword = "direction";
        AppendPropInfo(direction);
        NGPropInfoResultID* result = new NGPropInfoResultID;
        result->m_iPropertyID = 504;
        result->m_keyword = "result";
        AppendPropInfo(result);
        return 1;
    }
};
} // namespace test_object_class

TEST(ObjectClass, TypedSettersSetTheSelectedObjects)
{
    TypedClass c;
    ASSERT_EQ(c.Init(nullptr, nullptr), 1);
    c.Fill({"d1", "d2"});
    // Selecting the second object makes sure that the setters follow the selection and do not
    // simply take index 0.
    c.SelectObjectByName("d2", false, true);
    // Takes the object by index and the property by id, so the checks do not depend on where an
    // entry stands in the table.
    auto value = [&c](int object, int id)
    { return c.GetPropertiesObject(object)->GetValue(c.FindPropInfoIndex(id)); };

    EXPECT_EQ(c.SetPropertyFloat(500, 2.5f, 0), 256);
    EXPECT_FLOAT_EQ(value(1, 500)->GetFloat(), 2.5f);
    EXPECT_FLOAT_EQ(value(0, 500)->GetFloat(), 0.0f);
    EXPECT_EQ(c.messages.back().text, "displacement scale - Set to 2.5 for the selected object(s)");
    EXPECT_EQ(c.SetPropertyFloat(500, 2.5f, 0), 257);
    EXPECT_EQ(c.SetPropertyFloat(500, -1.0f, 0), 16);
    EXPECT_EQ(c.messages.back().text, "displacement scale - Parameter value is out of range: -1");

    // The flag 1 reaches both objects although only d2 is selected, and the log marks this with
    // "all" after the value, which is written as "on".
    EXPECT_EQ(c.SetPropertyBool(501, true, 1), 256);
    EXPECT_TRUE(value(0, 501)->GetBool());
    EXPECT_TRUE(value(1, 501)->GetBool());
    EXPECT_EQ(c.logged.back(), "on | all");

    EXPECT_EQ(c.SetPropertyInt(502, 4, 0), 256);
    EXPECT_EQ(value(1, 502)->GetInt(), 4);
    EXPECT_EQ(c.SetPropertyInt(502, 11, 0), 16);
    EXPECT_EQ(c.messages.back().text, "displacement count - Parameter value is out of range: 11");
    // The refused 11 leaves the earlier 4 in place.
    EXPECT_EQ(value(1, 502)->GetInt(), 4);

    EXPECT_EQ(c.SetPropertyVector(503, XJVector(1.0f, 0.0f, -2.0f), 0), 256);
    const XJVector v = value(1, 503)->GetVector();
    EXPECT_EQ((std::vector<float>{v.x, v.y, v.z}), (std::vector<float>{1.0f, 0.0f, -2.0f}));

    XJResultID id;
    // The result id itself is left undefined, so the database id 3 is the part whose arrival can
    // be checked.
    id.SetUndefined();
    EXPECT_EQ(c.SetPropertyResultID(504, id, 3, 0), 256);
    EXPECT_EQ(static_cast<const NGPropValResultID*>(value(1, 504))->GetDatabaseID(), 3);

    // The entry index given is the one used; an unknown id is refused.
    EXPECT_EQ(c.SetPropertyInt(0, 6, 0, c.FindPropInfoIndex(502)), 256);
    EXPECT_EQ(value(1, 502)->GetInt(), 6);
    EXPECT_EQ(c.SetPropertyBool(999, true, 0), 17);
    EXPECT_EQ(c.messages.back().text, "displacement - No property with the id 999");
}

TEST(ObjectClass, ManagerDumpCountsThenDumpsEveryClass)
{
    PartsAndCuts held;
    ASSERT_TRUE(held.Ready());
    held.parts->Fill({"Hub", "Rim"});
    // Only the dump runs while the trace is redirected. The classes were filled before, so nothing
    // that Fill does can get into the text.
    const std::string trace = Traced("object_class_manager_dump.txt", [&] { held.manager.Dump(); });
    // The expected text is one piece, so the count has to come first, and the classes must follow
    // in the order of adoption with no line between them. The class without objects is dumped too,
    // with a count of 0.
    EXPECT_NE(trace.find(">>>>NGObjectClassManager\n>>>>------------------------------------\n"
                         "Dumping m_apObjectClasses (#classes 2)\n"
                         ">>>>NGObjectClass\n  m_classTypeID: 8 (Parts)\n  #objects:      2\n"
                         ">>>>NGObjectClass\n  m_classTypeID: 32 (Cutting Planes)\n"
                         "  #objects:      0\n"),
              std::string::npos)
        << trace;
}
