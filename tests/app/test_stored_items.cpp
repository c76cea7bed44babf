// The one way a stored part, node, element or set is found again in the
// model as it is now: by its ids, by the part's file name where an id now
// names another part, by the index only when no id was kept; and the
// words of the one warning that names what went.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGDataManager.h"
#include "NGGlobals.h"
#include "NGStoredItems.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJORef.h"

#include "corvex_test_env.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_stored_items
{

// A part of a row of nodes with the ids given and one line element per
// two neighbours, numbered from firstElement.
XJRef<XJDataFEMPart> Row(int id, const std::vector<int>& nodeIDs, int firstElement)
{
    // The reference takes hold of the part at once and is what the function returns, so callers
    // can go on changing the part through it, as one test does when it renumbers an element.
    XJRef<XJDataFEMPart> part(new XJDataFEMPart);
    part->SetID(id);
    // The flag makes the nodes carry ids of their own. A part built with false instead, as the
    // plain part further down, has places only, and Keep then gives -1 for the id.
    XJNodes* nodes = new XJNodes(true);
    for (size_t i = 0; i < nodeIDs.size(); ++i)
        nodes->AddNode(XJVector(float(i), 0.0f, 0.0f), nodeIDs[i]);
    part->SetNodes(nodes);
    XJDataFEMElements* elements = new XJDataFEMElements;
    // Written as i + 1 < size rather than i < size - 1, because size is unsigned and would wrap
    // round for an empty list. A row of one node gets no element at all.
    for (size_t i = 0; i + 1 < nodeIDs.size(); ++i)
    {
        // The ends are places in the node list, not node ids. With nodes 10, 20, 30 the first
        // element joins 0 and 1, and the second 1 and 2.
        const int ends[2] = {int(i), int(i + 1)};
        XJElement element;
        // The element id is firstElement plus its place, so Row(4, {10, 20, 30}, 7) holds elements
        // 7 and 8.
        element.Set(XJET_Beam, ends, 2, firstElement + int(i), -1);
        elements->AddElement(element);
    }
    part->SetElements(elements);
    return part;
}

// A model: one geometry of the parts given, with their names in its
// metadata.
struct Model
{
    XJRef<XJDataFEMGeometry> geometry{new XJDataFEMGeometry};
    XJDatabaseMetaData meta{nullptr};
    XJDataFEMGeometryPArray list;

    // Geometry 0 is the one that Node() and the part keys in these tests name, so the stored parts
    // differ from the model's only in part id and name.
    Model() { geometry->SetID(0); }
    void Add(XJRef<XJDataFEMPart> part, const char* name)
    {
        // A part goes to two places: its nodes and elements to the geometry, its name to the
        // metadata. Both entries must carry the same part id, or a name could not be tied to the
        // part it belongs to.
        geometry->AddPart(part.Get());
        // Only the first part makes the geometry's entry. Later parts join entry 0, as the model
        // has a single geometry.
        if (meta.m_apFEMGeometryInfo.GetNumItems() == 0)
            meta.m_apFEMGeometryInfo.Add(new XJDataFEMGeometryInfo);
        auto* info = new XJDataFEMPartInfo;
        info->m_iID = part->GetID();
        info->m_sName = name;
        meta.m_apFEMGeometryInfo[0]->m_apPartInfo.Add(info);
    }
    void AddSet(int id, const char* name)
    {
        // Sets live in the metadata alone here, which is all that NGFindStoredSet is given.
        auto* info = new XJDataSetInfo;
        info->m_iID = id;
        info->m_sName = name;
        meta.m_apSetInfo.Add(info);
    }
    NGStoredItemFinder Finder()
    {
        // Emptied first, so that a second call would not list the same geometry twice and make
        // each of its ids seem to be held by two parts.
        list.SetSize(0);
        list.Add(geometry.Get());
        return NGStoredItemFinder(list, &meta);
    }
};

NGStoredItem Node(int partID, const char* partName, int id, int index)
{
    NGStoredItem item;
    item.type = NGStoredItem::kNode;
    // The order is model, state, geometry, part. Model 1 and state 2 are there to be recognised in
    // the found item, which must carry them over unchanged.
    item.part.Set(1, 2, 0, partID);
    item.partName = partName;
    item.id = id;
    item.index = index;
    return item;
}

// What the workspace kept: node 36 of "Plate" at index 35 (the plate's 36
// nodes). The model now: "Plate" without node 31, and "Beam".
struct Case
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold
    // letters and digits only.
    const char* name;
    NGStoredItem stored;
    NGFound how;
    // The part and the place are compared only where the item is found. The cases that expect a
    // loss give -1 for both as a filler.
    int partID;
    int index;
};

class StoredItemFinder : public ::testing::TestWithParam<Case>
{
};

// Both ends are included, and a skip outside the range, such as -1, leaves nothing out. Numbers(1,
// 36, 31) gives 35 ids: 30 stays at place 29, 32 comes to place 30 and 36 to place 34.
std::vector<int> Numbers(int from, int to, int skip)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        if (i != skip)
            out.push_back(i);
    return out;
}

TEST_P(StoredItemFinder, FindsTheItemAsTheModelIsNow)
{
    const Case& c = GetParam();
    Model model;
    model.Add(Row(1, Numbers(1, 36, 31), 1), "Plate");
    // Node ids 101 to 104 do not overlap the plate's, so a node id alone tells which part holds
    // it. The cases whose stored part went rely on that.
    model.Add(Row(2, Numbers(101, 104, -1), 201), "Beam");
    NGStoredItemFinder finder = model.Finder();
    XJPartItem found;
    EXPECT_EQ(finder.FindItem(c.stored, &found), c.how);
    // When nothing is found, only the answer is checked; the contents of found are left open.
    if (NGIsFound(c.how))
    {
        EXPECT_EQ(found.partID, c.partID);
        EXPECT_EQ(found.itemIndex, c.index);
        // Model and state stay as stored.
        EXPECT_EQ(found.modelID, 1);
        EXPECT_EQ(found.stateID, 2);
    }
}

// In a case, Node() takes the part id, part name, node id and stored index, followed by the
// expected answer, part and place. For "IdBeforeAnIndexInRange", node 32 was kept at index 31,
// where node 33 stands now; the id leads to place 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredItemFinder,
    ::testing::Values(
        // The id, not the stored index, which now holds node 35 ... or
        // nothing.
        Case{"IdBeforeIndex", Node(1, "Plate", 36, 35), NGFound::kByID, 1, 34},
        Case{"IdBeforeAnIndexInRange", Node(1, "Plate", 32, 31), NGFound::kByID, 1, 30},
        Case{"IdGoneFromItsPart", Node(1, "Plate", 31, 30), NGFound::kItemGone, -1, -1},
        // No id kept: the index is all there is.
        Case{"IndexWithoutId", Node(1, "Plate", -1, 30), NGFound::kByIndex, 1, 30},
        Case{"IndexPastThePart", Node(1, "Plate", -1, 35), NGFound::kItemGone, -1, -1},
        // No stored name: the part of the id.
        Case{"PartWithoutName", Node(2, "", 103, 0), NGFound::kByID, 2, 2},
        // The id names a part of another name now: the part of the stored
        // name, wherever it is.
        Case{"PartMovedToAnotherId", Node(7, "Beam", 102, 1), NGFound::kByName, 2, 1},
        Case{"IdNamesAnotherPart", Node(1, "Beam", 104, 3), NGFound::kByName, 2, 3},
        // The stored part went: the one part that holds the id.
        Case{"PartGoneIdElsewhere", Node(9, "Gone", 104, 0), NGFound::kByID, 2, 3},
        Case{"PartGoneIdNowhere", Node(9, "Gone", 999, 0), NGFound::kPartGone, -1, -1},
        Case{"PartGoneWithoutId", Node(9, "Gone", -1, 0), NGFound::kPartGone, -1, -1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Looking for an id outside its own part works only while exactly one part holds it. Node 3 is the
// last node of "A" and the first of "B", so the search must give up rather than take the first
// match.
TEST(StoredItems, AnIdThatTwoPartsHoldIsNotGuessedAt)
{
    Model model;
    model.Add(Row(1, {1, 2, 3}, 1), "A");
    model.Add(Row(2, {3, 4, 5}, 11), "B");
    NGStoredItemFinder finder = model.Finder();
    // Its part gone, node 3 could be either part's.
    EXPECT_EQ(finder.FindItem(Node(5, "C", 3, 0), nullptr), NGFound::kPartGone);
    // In its own part it is that part's.
    XJPartItem found;
    // The stored index 2 would be node 5 of "B". The id leads to place 0.
    EXPECT_EQ(finder.FindItem(Node(2, "B", 3, 2), &found), NGFound::kByID);
    EXPECT_EQ(found.partID, 2);
    EXPECT_EQ(found.itemIndex, 0);
}

// A name can replace a part id that is gone only when one part bears it. With two parts called
// "Shell", part 3 stays lost.
TEST(StoredItems, TwoPartsOfTheStoredNameTellNothing)
{
    Model model;
    model.Add(Row(1, {1, 2}, 1), "Shell");
    model.Add(Row(2, {3, 4}, 11), "Shell");
    NGStoredItemFinder finder = model.Finder();
    NGStoredItem part;
    part.type = NGStoredItem::kPart;
    part.part.SetPart(0, 3);
    part.partName = "Shell";
    EXPECT_EQ(finder.FindItem(part, nullptr), NGFound::kPartGone);
    // Part 2 exists and bears the stored name, so the id settles it and the second "Shell" does
    // not matter.
    part.part.SetPart(0, 2);
    XJIdQuad found;
    EXPECT_EQ(finder.FindPart(part.part, part.partName, &found), NGFound::kByID);
    EXPECT_EQ(found.partID, 2);
}

TEST(StoredItems, ElementsAndElementNodesAreFoundByTheElementId)
{
    Model model;
    // Elements 1 .. 4; then the same part with element 2 numbered 9.
    model.Add(Row(1, {1, 2, 3, 4, 6}, 1), "Plate");
    NGStoredItem element;
    // An element node is looked up by the id of its element; subIndex then says which of the
    // element's nodes is meant and is handed on as it is.
    element.type = NGStoredItem::kElementNode;
    element.part.SetPart(0, 1);
    element.partName = "Plate";
    element.id = 3;
    element.index = 2;
    element.subIndex = 1;
    {
        // The block keeps this finder and its result apart from those of the second model, which
        // reuse the names.
        NGStoredItemFinder finder = model.Finder();
        XJPartItem found;
        ASSERT_EQ(finder.FindItem(element, &found), NGFound::kByID);
        EXPECT_EQ(found.itemIndex, 2);
        EXPECT_EQ(found.itemSubIndex, 1);
    }
    Model fewer;
    XJRef<XJDataFEMPart> part = Row(1, {1, 2, 3, 4, 6}, 1);
    // SetElementID takes a place and then an id: place 1 held element 2, so the ids become 1, 9,
    // 3, 4. Element 3 keeps place 2, while id 2 is held by nothing although place 1 is still
    // filled.
    part->GetElements()->SetElementID(1, 9);
    fewer.Add(part, "Plate");
    NGStoredItemFinder finder = fewer.Finder();
    XJPartItem found;
    ASSERT_EQ(finder.FindItem(element, &found), NGFound::kByID);
    EXPECT_EQ(found.itemIndex, 2);
    element.id = 2;
    EXPECT_EQ(finder.FindItem(element, &found), NGFound::kItemGone);
}

// Keep is the other half of FindItem: it turns a place in the loaded model into ids and a name
// that can be looked up later. It answers false when there is nothing at that place.
TEST(StoredItems, KeepStoresTheIdsAndTheFileNameOfTheItemThere)
{
    Model model;
    model.Add(Row(4, {10, 20, 30}, 7), "PSHELL PID_4");
    NGStoredItemFinder finder = model.Finder();
    NGStoredItem kept;
    ASSERT_TRUE(finder.Keep(XJPartItem(1, 2, 0, 4, 2), NGStoredItem::kNode, &kept));
    EXPECT_EQ(kept.id, 30);
    EXPECT_EQ(kept.index, 2);
    EXPECT_STREQ(~kept.partName, "PSHELL PID_4");
    // The same kept item is filled again, now from the elements: place 1 of a row numbered from 7
    // is element 8.
    ASSERT_TRUE(finder.Keep(XJPartItem(1, 2, 0, 4, 1), NGStoredItem::kElement, &kept));
    EXPECT_EQ(kept.id, 8);
    // Places 0 to 2 are filled, so 3 is the first past the end. The next line asks for a part the
    // model does not have.
    EXPECT_FALSE(finder.Keep(XJPartItem(1, 2, 0, 4, 3), NGStoredItem::kNode, &kept));
    EXPECT_FALSE(finder.Keep(XJPartItem(1, 2, 0, 5, 0), NGStoredItem::kNode, &kept));
    // A part without ids keeps the index alone.
    Model plain;
    XJRef<XJDataFEMPart> part(new XJDataFEMPart);
    part->SetID(1);
    XJNodes* nodes = new XJNodes(false);
    nodes->AddNode(XJVector(0, 0, 0));
    part->SetNodes(nodes);
    plain.Add(part, "P");
    NGStoredItemFinder other = plain.Finder();
    ASSERT_TRUE(other.Keep(XJPartItem(1, 2, 0, 1, 0), NGStoredItem::kNode, &kept));
    EXPECT_EQ(kept.id, -1);
    XJPartItem found;
    // With id -1 the finder has only the place to go by, and it says so by answering kByIndex
    // rather than kByID.
    EXPECT_EQ(other.FindItem(kept, &found), NGFound::kByIndex);
}

TEST(StoredItems, NothingLoadedFindsNothing)
{
    XJDataFEMGeometryPArray none;
    NGStoredItemFinder finder(none, nullptr);
    EXPECT_FALSE(finder.HasModel());
    // Having no model is an answer of its own, so that it is not mistaken for a model from which
    // the node went.
    EXPECT_EQ(finder.FindItem(Node(1, "Plate", 36, 35), nullptr), NGFound::kNoModel);
}

TEST(StoredItems, WhatWentNamesTheIdsInOneWarning)
{
    Model model;
    model.Add(Row(1, Numbers(1, 36, 31), 1), "Plate");
    NGStoredItemFinder finder = model.Finder();
    NGWhatWent went;
    XJPartItem found;
    // This form of FindItem answers true or false and notes each loss in went. One list can thus
    // be passed through many lookups and end in a single warning.
    EXPECT_TRUE(finder.FindItem(Node(1, "Plate", 36, 35), &found, went));
    EXPECT_TRUE(went.IsEmpty());
    EXPECT_TRUE(NGWhatWentWarning("Annotation", "N", "Case 1", "plate.xjf", went, "x").IsEmpty());
    EXPECT_FALSE(finder.FindItem(Node(1, "Plate", 31, 30), &found, went));
    // One loss takes "is", several take "are". The last argument is what follows from the loss and
    // comes after a semicolon.
    EXPECT_STREQ(
        ~NGWhatWentWarning("Annotation", "A1", "Case 1", "plate.xjf", went, "it is not drawn"),
        "Annotation \"A1\" of case \"Case 1\": node 31 is not in \"plate.xjf\"; it is "
        "not drawn");
    NGStoredItem element = Node(1, "Plate", 21, 20);
    element.type = NGStoredItem::kElement;
    went.AddItem(element);
    // Added after the element, yet named with the other nodes: the text groups by kind, not by the
    // order of the calls.
    went.AddItem(Node(1, "Plate", 40, 0));
    // The same id once.
    went.AddItem(Node(1, "Plate", 31, 30));
    went.AddPart(4, "Shell4");
    EXPECT_STREQ(~went.Describe(), "nodes 31, 40, element 21 and part \"Shell4\"");
    // An empty case name drops the words "of case", and an empty consequence drops the semicolon
    // with it.
    EXPECT_STREQ(~NGWhatWentWarning("Set", "S1", "", "plate.xjf", went, ""),
                 "Set \"S1\": nodes 31, 40, element 21 and part \"Shell4\" are not in "
                 "\"plate.xjf\"");
    // Without an id the place names it; without that, the part.
    NGWhatWent places;
    // Places are shown counted from 1, so index 40 reads "#41". The "#" keeps a place from being
    // read as an id.
    places.Add(NGFound::kItemGone, Node(1, "Plate", -1, 40));
    places.Add(NGFound::kPartGone, Node(3, "Beam", -1, 0));
    // This one was found, so it is only counted and does not appear in the text.
    places.Add(NGFound::kByIndex, Node(1, "Plate", -1, 2));
    EXPECT_STREQ(~places.Describe(), "node #41 and part \"Beam\"");
    EXPECT_EQ(places.GetNumFoundByIndex(), 1);
    NGWhatWent many;
    // Ten ids are written out and the rest counted: 14 nodes give 1 to 10 and "4 more". Free text
    // is added after the items.
    for (int id = 1; id <= 14; ++id)
        many.AddItem(Node(1, "Plate", id, 0));
    many.AddText("result \"Von Mises stress\"");
    EXPECT_STREQ(~many.Describe(),
                 "nodes 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 4 more and result \"Von Mises stress\"");
}

TEST(StoredItems, SetsAreFoundByIdAndTheirFileName)
{
    Model model;
    model.AddSet(1, "Clamped edge");
    model.AddSet(3, "Loaded edge");
    int id = -1;
    // An id is believed when the stored name agrees with it or no name was kept, as the next call
    // shows for set 3.
    EXPECT_EQ(NGFindStoredSet(&model.meta, 1, "Clamped edge", &id), NGFound::kByID);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(NGFindStoredSet(&model.meta, 3, "", &id), NGFound::kByID);
    // Set 1 of the file is another set now; "Loaded edge" moved to 3.
    EXPECT_EQ(NGFindStoredSet(&model.meta, 1, "Loaded edge", &id), NGFound::kByName);
    EXPECT_EQ(id, 3);
    // Set 1 exists but bears another name, and no set is called "Free edge". The id alone must not
    // win here, or the wrong set would be used without a word.
    EXPECT_EQ(NGFindStoredSet(&model.meta, 1, "Free edge", &id), NGFound::kPartGone);
    EXPECT_EQ(NGFindStoredSet(&model.meta, 2, "", &id), NGFound::kPartGone);
    EXPECT_EQ(NGFindStoredSet(nullptr, 2, "", &id), NGFound::kNoModel);
}

TEST(StoredItems, PartsAreFoundInTheMetadataAloneByTheSameRule)
{
    // As a deck whose part ids are their places: PID 4 went, the parts
    // after it moved up.
    Model model;
    model.Add(Row(1, {1}, 1), "PSOLID PID_1");
    model.Add(Row(2, {2}, 2), "PCOMP PID_7");
    model.Add(Row(3, {3}, 3), "PBAR PID_9");
    XJPartKey found;
    EXPECT_EQ(NGFindStoredPart(&model.meta, XJPartKey(0, 1), "PSOLID PID_1", &found),
              NGFound::kByID);
    EXPECT_EQ(found, XJPartKey(0, 1));
    // Part 3 is "PBAR PID_9" now, so the id is not believed, and the name leads to part 2.
    EXPECT_EQ(NGFindStoredPart(&model.meta, XJPartKey(0, 3), "PCOMP PID_7", &found),
              NGFound::kByName);
    EXPECT_EQ(found, XJPartKey(0, 2));
    // Part 2 is there, but as "PCOMP PID_7". The stored name is found nowhere, so the part counts
    // as gone instead of being swapped for its successor.
    EXPECT_EQ(NGFindStoredPart(&model.meta, XJPartKey(0, 2), "PSHELL PID_4", &found),
              NGFound::kPartGone);
    EXPECT_EQ(NGFindStoredPart(&model.meta, XJPartKey(0, 4), "", &found), NGFound::kPartGone);
    EXPECT_EQ(NGFindStoredPart(&model.meta, XJPartKey(0, 3), "", &found), NGFound::kByID);
    EXPECT_EQ(NGFindStoredPart(nullptr, XJPartKey(0, 3), "", &found), NGFound::kNoModel);
}

// The plate on disk, written again without node 31 and element 21.
class StoredItemsInADatabase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A failure here ends SetUp and the test body is not run. TearDown still is, and resetting
        // the empty pointer does no harm.
        if (!app_test_env::App())
            GTEST_FAIL() << "no application object";
        m_managers = std::make_unique<app_test_env::ManagersScope>();
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        // Asked for only after the managers exist; the ASSERT stops the test before Open could use
        // a null pointer.
        data = NGGetDataManager();
        ASSERT_NE(data, nullptr);
        root = std::filesystem::path(::testing::TempDir()) / "stored_items";
        // Clears what an earlier run may have left, so that the files read are the ones written
        // below.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::ifstream in(corvex_test::ExamplePath("plate.xjf"));
        // Both streams close at the end of SetUp, which writes out their buffers before a test
        // opens the files.
        std::ofstream whole(root / "plate.xjf");
        std::ofstream fewer(root / "fewer.xjf");
        std::string line;
        while (std::getline(in, line))
        {
            whole << line << "\n";
            // The node line must match as a whole, the element line by its beginning. They go
            // together, because the element line itself names 31.
            if (line != "31 0 100 0" && line.rfind("21 25 26 32 31", 0) != 0)
                fewer << line << "\n";
        }
    }
    void TearDown() override { m_managers.reset(); }

    // Gives the database only when it was added, opened and given its first state, tried in that
    // order; a failure at any step gives null, which the tests assert on.
    XJDatabase* Open(const char* name)
    {
        XJDatabase* database = data->AddCreateDatabase(XJString((root / name).c_str()), -1, 0);
        if (!database || !database->Open(nullptr) || !database->AddFirstState())
            return nullptr;
        return database;
    }

    XJDataManager* data = nullptr;
    std::filesystem::path root;

  private:
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};

TEST_F(StoredItemsInADatabase, NodeAndElementKeptInOneFileAreFoundInTheOtherByTheirIds)
{
    XJDatabase* whole = Open("plate.xjf");
    XJDatabase* fewer = Open("fewer.xjf");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(fewer, nullptr);
    NGStoredItemFinder before(whole);
    ASSERT_TRUE(before.HasModel());
    XJDataFEMGeometryPArray loaded;
    whole->GetLoadedGeometries(loaded, nullptr, nullptr);
    ASSERT_GT(loaded.GetNumItems(), 0);
    // The geometry and part ids come from the loaded model, so the test does not depend on how the
    // reader numbers them.
    const XJDataFEMPart* plate = loaded[0]->GetPart(0);
    ASSERT_NE(plate, nullptr);
    NGStoredItem node36;
    NGStoredItem element25;
    // Place 35 is node 36 in the whole file. Model and state are -1, as this test is about the
    // part and the item in it only.
    ASSERT_TRUE(before.Keep(XJPartItem(-1, -1, plate->GetGeometryID(), plate->GetID(), 35),
                            NGStoredItem::kNode, &node36));
    ASSERT_TRUE(before.Keep(XJPartItem(-1, -1, plate->GetGeometryID(), plate->GetID(), 24),
                            NGStoredItem::kElement, &element25));
    EXPECT_EQ(node36.id, 36);
    EXPECT_EQ(element25.id, 25);
    EXPECT_STREQ(~node36.partName, "Plate");

    NGStoredItemFinder after(fewer);
    XJPartItem found;
    // Node 31 stood before node 36, so its place falls from 35 to 34. Element 25 likewise falls
    // from 24 to 23 with element 21 gone.
    ASSERT_EQ(after.FindItem(node36, &found), NGFound::kByID);
    EXPECT_EQ(found.itemIndex, 34);
    ASSERT_EQ(after.FindItem(element25, &found), NGFound::kByID);
    EXPECT_EQ(found.itemIndex, 23);
    NGStoredItem node31 = node36;
    node31.id = 31;
    node31.index = 30;
    NGWhatWent went;
    EXPECT_FALSE(after.FindItem(node31, &found, went));
    EXPECT_STREQ(~went.Describe(), "node 31");
}

TEST_F(StoredItemsInADatabase, TheFileNamesNotedStandAfterTheUserNamedThePart)
{
    XJDatabase* whole = Open("plate.xjf");
    ASSERT_NE(whole, nullptr);
    // Must come before the names are changed below: it notes what the metadata says at the time,
    // and after the change the file's own names would no longer be there to note.
    NGNoteFileNames(*whole);
    XJDatabaseMetaData* meta = whole->GetMetaData();
    ASSERT_EQ(meta->m_apFEMGeometryInfo.GetNumItems(), 1);
    ASSERT_GT(meta->m_apFEMGeometryInfo[0]->m_apPartInfo.GetNumItems(), 0);
    XJDataFEMPartInfo* info = meta->m_apFEMGeometryInfo[0]->m_apPartInfo[0];
    ASSERT_GT(meta->m_apSetInfo.GetNumItems(), 0);
    XJDataSetInfo* set = meta->m_apSetInfo[0];
    // A copy, since the set's name is overwritten just below and the old one is needed for the
    // comparison.
    const XJString setName = set->m_sName;
    // The user's names go to the metadata.
    info->m_sName = "Top plate";
    set->m_sName = "Mine";
    XJDataFEMGeometryPArray loaded;
    whole->GetLoadedGeometries(loaded, nullptr, nullptr);
    const XJPartKey loadedKey(loaded[0]->GetID(), info->m_iID);
    EXPECT_STREQ(~NGPartFileName(whole, loadedKey), "Plate");
    EXPECT_STREQ(~NGSetFileName(whole, set->m_iID), ~setName);
    // A stored part of the file's name is the part still.
    NGStoredItemFinder finder(whole);
    XJIdQuad found;
    EXPECT_EQ(
        finder.FindPart(XJIdQuad(-1, -1, loadedKey.geometryID, loadedKey.partID), "Plate", &found),
        NGFound::kByID);
    // Read from the file again, the note is taken again.
    ASSERT_TRUE(whole->UpdateMetaData(0));
    // By now info and set may point to entries that the update replaced, so from here on only
    // loadedKey, which holds plain ids, is used.
    NGNoteFileNames(*whole);
    EXPECT_STREQ(~NGPartFileName(whole, loadedKey), "Plate");
}

} // namespace test_stored_items
