// The values that refer to engine data: dynamic enums with their item
// lists, item specifications resolved on a frame of two parts, and result
// ids resolved in a database.
#include "NGPropInfo.h"
#include "NGPropVal.h"

#include "corvex_two_quad_data.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOGlobals.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test_property_engine_values
{
// Holds one reference to an info object and makes values from it, so the values of a test share
// one info and the flags a test sets on it.
template <class Info> struct HeldInfo
{
    XJRef<Info> info{new Info};
    // The caller names the value class, and nothing checks it against what CreateValue returns for
    // this Info, so a mismatched pair would compile and then misbehave. In these tests a temporary
    // value stands for typed text, and one made with false stands for the value of an object.
    template <class Value> std::unique_ptr<Value> Make(bool temporary)
    {
        return std::unique_ptr<Value>(static_cast<Value*>(info->CreateValue(temporary)));
    }
};

// The two arrays run in parallel: the id at index i belongs to the name at index i. The null third
// argument leaves the items without labels.
void SetNames(NGPropValDynamicEnum& value, const std::vector<std::pair<int, const char*>>& items)
{
    XJIntArray ids;
    XJStringArray names;
    for (const auto& item : items)
    {
        ids.Add(item.first);
        names.Add(item.second);
    }
    value.SetItems(ids, names, nullptr);
}

// Two parts of two quads each (eight nodes, two elements). Part 1 has the
// identity (model 1, state 1, geometry 3, part 10); part 2 (1, 1, 3, 11)
// numbers its nodes 101.. and its elements 7 and 8.
struct TwoPartFrame
{
    XJFrame frame;
    // A reference to each part's data is kept beside the frame, because the parts are only handed
    // the raw pointer.
    XJRef<XJDataFEMPart> data[2];

    TwoPartFrame()
    {
        for (int p = 0; p < 2; ++p)
        {
            // Part 11 gets element ids from 7 on, so "element 7" can only mean its first element.
            // Part 10 gets -1 here, and the cases below address its elements by position.
            data[p] = corvex_test::MakeTwoQuadData(10 + p, p == 1 ? 7 : -1);
            XJPart* part = new XJPart(XJPart::kFEMPart);
            part->SetDataFEMPart(data[p].Get());
            part->SetPartIdentity(XJIdQuad(1, 1, 3, 10 + p));
            XJNodes* nodes = new XJNodes;
            const XJNodes* source = data[p]->GetNodes();
            // Nodes are added in the order of the source data, so a node index means the same node
            // in the display nodes and in the data.
            for (int i = 0; i < source->GetNumNodes(); ++i)
                nodes->AddNode(source->GetCoordinates()[i]);
            // Only the second part carries node ids. Its eight nodes get 101 to 108, so id 105 is
            // index 4, and the same id looked up in part 1 finds nothing.
            if (p == 1)
            {
                XJIntArray ids;
                ids.SetConsecutive(nodes->GetNumNodes(), 101);
                EXPECT_TRUE(nodes->CopyIDArray(ids));
            }
            XJDisplayNodes* display = new XJDisplayNodes;
            display->SetNodes(nodes);
            part->SetDisplayNodes(display);
            frame.AddPart(part);
        }
    }
};
} // namespace test_property_engine_values

using namespace test_property_engine_values;

TEST(PropertyDynamicEnum, NamesResolveExactFirstThenByPrefix)
{
    HeldInfo<NGPropInfoDynamicEnum> held;
    auto value = held.Make<NGPropValDynamicEnum>(false);
    // "Step 1" is also a prefix of "Step 10". If prefixes were tried before exact matches, "step
    // 1" would fit two items and be ambiguous.
    SetNames(*value, {{4, "Step 1"}, {5, "Step 10"}, {9, "Final"}});
    // "step" begins two names and is ambiguous, "x" begins none, and a lone blank counts as no
    // text. Matching ignores case, as "final" and "STEP 10" show.
    struct
    {
        const char* text;
        bool accepted;
        int status;
        int id;
    } cases[] = {{"final", true, 0, 9},
                 {"step 1", true, 0, 4},
                 {"STEP 10", true, 0, 5},
                 {"step", false, NGPropVal::kAmbiguous, -1},
                 {"x", false, NGPropVal::kIllegal, -1},
                 {" ", false, NGPropVal::kMissing, -1}};
    for (const auto& c : cases)
    {
        // One value serves all the cases, so the id is cleared each time. Otherwise a refused text
        // could seem to have chosen the id left by the case before.
        value->SetCurrentID(-1);
        int status = -1;
        EXPECT_EQ(value->SetFromText(c.text, &status), c.accepted) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(value->GetCurrentID(), c.id) << c.text;
    }
    // Labels are tried when no name matches.
    XJIntArray ids;
    ids.Add(1);
    ids.Add(2);
    XJStringArray names;
    names.Add("a");
    names.Add("b");
    XJStringArray labels;
    labels.Add("Alpha");
    labels.Add("Beta");
    value->SetItems(ids, names, &labels);
    // "be" is longer than the name "b" and so no prefix of it, but it begins the label "Beta". The
    // text then reads back as the name, not the label.
    EXPECT_TRUE(value->SetFromText("be", nullptr));
    EXPECT_EQ(value->GetCurrentID(), 2);
    EXPECT_EQ(value->GetText(), "b");
    EXPECT_EQ(value->GetCurrentLabel(), "Beta");
}

TEST(PropertyDynamicEnum, TemporaryNameResolvesInEachObject)
{
    HeldInfo<NGPropInfoDynamicEnum> held;
    auto typed = held.Make<NGPropValDynamicEnum>(true);
    // A temporary value has no items to look in, so it accepts the name as typed and keeps its id
    // at -1 until it is copied.
    EXPECT_TRUE(typed->SetFromText("Final", nullptr));
    EXPECT_EQ(typed->GetCurrentID(), -1);
    EXPECT_EQ(typed->GetText(), "Final");

    auto first = held.Make<NGPropValDynamicEnum>(false);
    SetNames(*first, {{1, "Start"}, {2, "Final"}});
    auto second = held.Make<NGPropValDynamicEnum>(false);
    SetNames(*second, {{7, "Final"}});
    // The copy looks the text up in the target's own items, so the one typed name becomes id 2
    // here and id 7 in the next value.
    EXPECT_TRUE(first->CopyFrom(typed.get(), nullptr));
    EXPECT_TRUE(second->CopyFrom(typed.get(), nullptr));
    EXPECT_EQ(first->GetCurrentID(), 2);
    EXPECT_EQ(second->GetCurrentID(), 7);

    // An object's value without items refuses; an id it lacks is illegal.
    auto empty = held.Make<NGPropValDynamicEnum>(false);
    int status = 0;
    EXPECT_FALSE(empty->SetFromText("Final", &status));
    EXPECT_EQ(status, NGPropVal::kGeneralError);
    // Both values have an item named "Final", yet the copy is refused: between two object values
    // the id counts, and second has 7 but not 2.
    EXPECT_FALSE(second->CopyFrom(first.get(), &status));
    EXPECT_EQ(status, NGPropVal::kIllegal);
    EXPECT_EQ(empty->GetText(), "UNKNOWN");
}

TEST(PropertyDynamicEnum, SaveTextRoundTripsAndReadsOnlyTheItemsPresent)
{
    HeldInfo<NGPropInfoDynamicEnum> held;
    auto value = held.Make<NGPropValDynamicEnum>(false);
    SetNames(*value, {{1, "A"}, {3, "B"}});
    value->SetCurrentID(3);
    // The current id comes first, then the number of items, then each item as id, colon and quoted
    // name.
    EXPECT_EQ(value->GetSaveText(), "3 2 1:\"A\" 3:\"B\"");

    auto back = held.Make<NGPropValDynamicEnum>(false);
    EXPECT_TRUE(back->SetFromSaveText(value->GetSaveText()));
    EXPECT_EQ(back->GetCurrentID(), 3);
    ASSERT_EQ(back->GetNumItems(), 2);
    EXPECT_EQ(back->GetIDs()[0], 1);
    EXPECT_EQ(back->GetNames()[1], "B");
    EXPECT_TRUE(back->IsEqual(value.get()));

    // Names with blanks stay whole inside their quotes.
    SetNames(*value, {{4, "Step 1 of 2"}});
    EXPECT_TRUE(back->SetFromSaveText(value->GetSaveText()));
    EXPECT_EQ(back->GetNames()[0], "Step 1 of 2");

    // A count that claims far more items than are there reads those there.
    EXPECT_TRUE(back->SetFromSaveText("1 1000000000 1:\"A\" 2:\"B\""));
    // The claimed count is only an upper limit. Reading ends with the text, so a huge number must
    // not decide how much is allocated or looped over.
    ASSERT_EQ(back->GetNumItems(), 2);
    EXPECT_EQ(back->GetIDs()[1], 2);
    EXPECT_EQ(back->GetText(), "A");
    // A count of 0 leaves the items as they are.
    EXPECT_TRUE(back->SetFromSaveText("2 0"));
    // The items are still those of the text read before. Only the current id changes, to 2, which
    // selects "B".
    EXPECT_EQ(back->GetNumItems(), 2);
    EXPECT_EQ(back->GetText(), "B");
    // A token without a colon is an item without id or name.
    EXPECT_TRUE(back->SetFromSaveText("5 1 junk"));
    ASSERT_EQ(back->GetNumItems(), 1);
    EXPECT_EQ(back->GetIDs()[0], -1);
}

// The values here are temporary and no frame is involved, so only the form of the text is judged,
// not whether the item exists.
TEST(PropertyItemSpec, TextsParseAndPrint)
{
    HeldInfo<NGPropInfoItemSpec> held;
    // A part comes before the colon, and # marks a position counted from 1 instead of an id. Part
    // 0 means no part: "0:1234" drops it and prints the id alone, while "0:#3" is refused because
    // a position needs a part to count in. A coordinate takes the first three words, so "1,5 2 3"
    // gives 1 5 2 and ignores the 3.
    struct
    {
        const char* text;
        bool accepted;
        int status;
        const char* back;
    } cases[] = {
        {"node 2:#15", true, 0, "node 2:#15"},
        {"element 7", true, 0, "element 7"},
        {"ELEMENTNODE 1:#3.2", true, 0, "elementnode 1:#3.2"},
        {"coordinate 1 2 -3e1", true, 0, "coordinate 1 2 -30"},
        // Commas separate words, the type word's too.
        {"coordinate 1,2,3", true, 0, "coordinate 1 2 3"},
        {"coordinate 1,5 2 3", true, 0, "coordinate 1 5 2"},
        {"coordinate,1, 2.5 ,-3e1", true, 0, "coordinate 1 2.5 -30"},
        {"node,5", true, 0, "node 5"},
        {"coordinate 1,2", false, NGPropVal::kIllegal, nullptr},
        {"node 0:1234", true, 0, "node 1234"},
        {"element", false, NGPropVal::kIncomplete, nullptr},
        {"", false, NGPropVal::kMissing, nullptr},
        {"edge 3", false, NGPropVal::kIllegal, nullptr},
        {"coordinate 1 2 x", false, NGPropVal::kIllegal, nullptr},
        {"coordinate 1 2 nan", false, NGPropVal::kIllegal, nullptr},
        {"node -4:#3", false, NGPropVal::kIllegal, nullptr},
        {"node 1:#0", false, NGPropVal::kIllegal, nullptr},
        {"node 0:#3", false, NGPropVal::kIllegal, nullptr},
        {"node 1:#x", false, NGPropVal::kIllegal, nullptr},
        {"elementnode 1:#3.300", false, NGPropVal::kIllegal, nullptr},
    };
    for (const auto& c : cases)
    {
        auto value = held.Make<NGPropValItemSpec>(true);
        int status = -1;
        EXPECT_EQ(value->SetFromText(c.text, &status), c.accepted) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        if (c.accepted)
        {
            EXPECT_STREQ(~value->GetText(), c.back) << c.text;
        }
    }
    // The info decides which item types are allowed, so the text accepted in the table above is
    // now illegal.
    held.info->m_bElementAllowed = false;
    auto value = held.Make<NGPropValItemSpec>(true);
    int status = 0;
    EXPECT_FALSE(value->SetFromText("element 7", &status));
    EXPECT_EQ(status, NGPropVal::kIllegal);
}

TEST(PropertyItemSpec, ResolvesOnAFrameOfTwoParts)
{
    TwoPartFrame scene;
    HeldInfo<NGPropInfoItemSpec> held;
    // Positions count from 1 and indices from 0, so #8 is index 7. The part before the colon is
    // also a position, so part 2 is the one with id 11. The node of an element is not shifted:
    // "#2.3" gives index 1 and sub-index 3. A sub-index of 255 means there is none.
    struct
    {
        const char* text;
        bool resolves;
        int partID;
        int index;
        int sub;
    } cases[] = {
        {"node 2:#8", true, 11, 7, 255},
        {"node 1:#1", true, 10, 0, 255},
        {"node 105", true, 11, 4, 255},
        {"node 2:105", true, 11, 4, 255},
        {"element 7", true, 11, 0, 255},
        {"element 2:8", true, 11, 1, 255},
        {"elementnode 1:#2.3", true, 10, 1, 3},
        // Past the part's eight nodes and two elements.
        {"node 2:#9", false, 0, 0, 0},
        {"element 1:#3", false, 0, 0, 0},
        {"node 3:#1", false, 0, 0, 0},
        {"element 9", false, 0, 0, 0},
        {"node 1:105", false, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        auto value = held.Make<NGPropValItemSpec>(false);
        // Setting the text succeeds even for items that are not there. Only resolving it on a
        // frame can tell.
        ASSERT_TRUE(value->SetFromText(c.text, nullptr)) << c.text;
        XJPartItem item;
        EXPECT_EQ(value->ResolvePartItem(&scene.frame, &item), c.resolves) << c.text;
        if (!c.resolves)
            continue;
        EXPECT_EQ(item.partID, c.partID) << c.text;
        EXPECT_EQ(item.geometryID, 3) << c.text;
        EXPECT_EQ(item.itemIndex, c.index) << c.text;
        EXPECT_EQ(item.itemSubIndex, c.sub) << c.text;
    }

    // Part and item indices read from a project file pass the same checks.
    auto saved = held.Make<NGPropValItemSpec>(false);
    // The words are the item type, part index, item index and a by-id flag. With the flag at 0 the
    // third word is a position, so 8 is the first index past the eight nodes 0 to 7. The others
    // have a negative part, a negative item and a part index beyond the two parts.
    for (const char* text : {"1 -4 2 0", "1 0 8 0", "1 0 -1 0", "4 5 0 0"})
    {
        ASSERT_TRUE(saved->SetFromSaveText(text));
        EXPECT_FALSE(saved->ResolvePartItem(&scene.frame, nullptr)) << text;
    }
    // So does a stored part item that lies outside its part.
    ASSERT_TRUE(saved->SetFromSaveText("1 0 0 0 3 10 1 1 99 255"));
    EXPECT_FALSE(saved->ResolvePartItem(&scene.frame, nullptr));
    ASSERT_TRUE(saved->SetFromSaveText("1 0 0 0 3 10 1 1 5 255"));
    XJPartItem item;
    EXPECT_TRUE(saved->ResolvePartItem(&scene.frame, &item));
    // The 5 is from the stored part item. The part and item indices at the front of the text are
    // both 0, so a stored part item takes precedence over them.
    EXPECT_EQ(item.itemIndex, 5);
}

TEST(PropertyItemSpec, SaveTextRoundTrips)
{
    HeldInfo<NGPropInfoItemSpec> held;
    auto value = held.Make<NGPropValItemSpec>(false);
    ASSERT_TRUE(value->SetFromText("elementnode 1:#3.2", nullptr));
    const XJString saved = value->GetSaveText();
    // Element 3 is saved as index 2, while the final 2 is the sub-index as typed. The five -1
    // words show that no part item is stored.
    EXPECT_STREQ(~saved, "5 0 2 0 -1 -1 -1 -1 -1 2");
    auto back = held.Make<NGPropValItemSpec>(false);
    ASSERT_TRUE(back->SetFromSaveText(saved));
    EXPECT_TRUE(back->IsEqual(value.get()));
    EXPECT_EQ(back->GetText(), "elementnode 1:#3.2");

    ASSERT_TRUE(value->SetFromText("coordinate 1 2 3", nullptr));
    ASSERT_TRUE(back->SetFromSaveText(value->GetSaveText()));
    EXPECT_EQ(back->GetItemType(), NGPropValItemSpec::kCoordinate);
    EXPECT_EQ(back->GetCoordinate().z, 3.0f);
    // Indices from a file print whatever their size.
    ASSERT_TRUE(back->SetFromSaveText("1 2147483647 2147483647 0 -1 -1 -1 -1 -1 255"));
    // Printing adds 1 to each index, and 2147483647 + 1 does not fit a 32-bit int, so the sum has
    // to be formed in a wider type.
    EXPECT_EQ(back->GetText(), "node 2147483648:#2147483648");
    // Missing words take their defaults: by id, no sub-index 0 ... .
    ASSERT_TRUE(back->SetFromSaveText("4"));
    // The part index 0 prints as 1, but an id and a sub-index print unshifted, hence the two
    // zeros.
    EXPECT_EQ(back->GetText(), "element 1:0.0");
}

TEST(PropertyResultID, NamesResolveInTheValuesDatabase)
{
    // Declared first so that it is destroyed last, after the values below that look up its
    // database.
    XJCorvexAPIInstance instance(1);
    instance.SetDataManager(new XJDataManager(&instance));
    // The values are given a database id but no manager, so the global accessor has to lead to
    // this instance before names can resolve.
    ASSERT_EQ(XJAPIGetDataManager(), instance.GetDataManager());
    XJDatabase* database = new XJDatabase;
    database->SetID(4);
    instance.GetDataManager()->GetDatabases().Add(database);
    XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_NE(meta, nullptr);
    const char* sectionNames[] = {"Top", "Bottom", "Mid"};
    for (int i = 0; i < 3; ++i)
    {
        XJDataResultSectionInfo* section = new XJDataResultSectionInfo;
        section->m_iID = i + 1;
        section->m_sName = sectionNames[i];
        meta->m_apResultSectionInfo.Add(section);
    }
    const char* resultNames[] = {"Stress", "Strain"};
    for (int i = 0; i < 2; ++i)
    {
        XJDataResultInfo* result = new XJDataResultInfo;
        result->m_iID = 5 + i;
        result->m_sName = resultNames[i];
        if (i == 0)
        {
            // Stress (id 5) has the sections Top and Bottom, and Strain (id 6) has none. Mid
            // exists in the database but belongs to neither result.
            result->m_aiResultSectionIDs.Add(1);
            result->m_aiResultSectionIDs.Add(2);
        }
        meta->m_apScalarInfo.Add(result);
    }

    HeldInfo<NGPropInfoResultID> held;
    held.info->m_bWithSection = true;
    // Stress without a section takes its first one, Top. "st" begins both results and still gives
    // Stress, where a dynamic enum would call it ambiguous. Sections also match inside the name:
    // "o" occurs in Top and Bottom and is ambiguous, while Mid is illegal because Stress does not
    // have it.
    struct
    {
        const char* text;
        bool accepted;
        int status;
        int result;
        int section;
        const char* shown;
    } cases[] = {
        {"Stress", true, 0, 5, 1, "\"Stress\" \"Top\""},
        {"\"Stress\" \"Bottom\"", true, 0, 5, 2, "\"Stress\" \"Bottom\""},
        {"Strain", true, 0, 6, -1, "\"Strain\""},
        {"st", true, 0, 5, 1, "\"Stress\" \"Top\""},
        {"NONE", true, 0, -1, -1, "\"None\""},
        {"Stress Mid", false, NGPropVal::kIllegal, 5, 1, nullptr},
        {"Stress o", false, NGPropVal::kAmbiguous, 5, 1, nullptr},
        // A refused name leaves the value's result as it was.
        {"Pressure", false, NGPropVal::kIllegal, 5, 1, "\"Stress\" \"Top\""},
    };
    for (const auto& c : cases)
    {
        auto target = held.Make<NGPropValResultID>(false);
        // Each target starts at Stress and Top in database 4, so the refused cases can show that
        // both ids survive.
        target->SetResultID(XJResultID(5, 1), 4);
        auto typed = held.Make<NGPropValResultID>(true);
        // The temporary value accepts any of the names, even "Pressure", because they are looked
        // up only when copied into a value that has a database.
        ASSERT_TRUE(typed->SetFromText(c.text, nullptr));
        int status = -1;
        EXPECT_EQ(target->CopyFrom(typed.get(), &status), c.accepted) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(target->GetResultID().resultID, c.result) << c.text;
        EXPECT_EQ(target->GetResultID().secondID, c.section) << c.text;
        if (c.shown)
        {
            EXPECT_STREQ(~target->GetText(), c.shown) << c.text;
        }
    }

    // Without sections on the info, naming one is illegal.
    HeldInfo<NGPropInfoResultID> plain;
    auto target = plain.Make<NGPropValResultID>(false);
    target->SetResultID(XJResultID(-1, -1), 4);
    auto typed = plain.Make<NGPropValResultID>(true);
    typed->SetFromText("Stress Top", nullptr);
    int status = 0;
    EXPECT_FALSE(target->CopyFrom(typed.get(), &status));
    EXPECT_EQ(status, NGPropVal::kIllegal);
    // An object's value takes no text at all.
    EXPECT_FALSE(target->SetFromText("Stress", &status));
    EXPECT_EQ(status, NGPropVal::kGeneralError);

    // The words are the database id, the mapping filter, the result and the section. The last two
    // are still -1, so the refused copy changed nothing.
    EXPECT_STREQ(~target->GetSaveText(), "4 99 -1 -1");
    auto back = plain.Make<NGPropValResultID>(false);
    EXPECT_TRUE(back->SetFromSaveText("4 2 6 -1"));
    EXPECT_EQ(back->GetDatabaseID(), 4);
    EXPECT_EQ(back->GetMappingFilter(), 2);
    EXPECT_STREQ(~back->GetText(), "\"Strain\"");
    EXPECT_TRUE(back->SetFromSaveText(""));
    EXPECT_EQ(back->GetMappingFilter(), 0);
    EXPECT_STREQ(~back->GetText(), "\"DB not found!\"");
    // A value that cannot find its database refuses the copy, status
    // untouched.
    status = 77;
    EXPECT_FALSE(back->CopyFrom(typed.get(), &status));
    EXPECT_EQ(status, 77);
}

TEST(PropertyItemSpec, PicksNeedTheFrameSetsDatabase)
{
    HeldInfo<NGPropInfoItemSpec> held;
    auto value = held.Make<NGPropValItemSpec>(false);
    XJRef<XJFrameSet> frameSet(new XJFrameSet);
    // Model 1, state 1, geometry 3, part 10 and the node or element at index 2.
    const XJPartItem picked(1, 1, 3, 10, 2);
    // A pick identifies an item of a part, so it cannot supply a coordinate.
    EXPECT_FALSE(value->SetFromPartItem(frameSet.Get(), NGPropValItemSpec::kCoordinate, picked));
    // Without a database the pick cannot be named, but its type is kept.
    EXPECT_FALSE(value->SetFromPartItem(frameSet.Get(), NGPropValItemSpec::kNode, picked));
    EXPECT_EQ(value->GetItemType(), NGPropValItemSpec::kNode);
    EXPECT_FALSE(value->SetFromPartItem(nullptr, NGPropValItemSpec::kNode, picked));
    // The frame set is released first, so what follows shows that the value works without it.
    frameSet.Reset();

    // The arguments are part index 1 and item index 4, by position, with no stored part item. The
    // type is still the node kept from the refused pick, and both indices print one higher, as
    // "node 2:#5".
    value->SetItem(1, 4, false, XJPartItem());
    EXPECT_EQ(value->GetText(), "node 2:#5");
    EXPECT_EQ(value->GetCoordinate().x, 0.0f);
}
