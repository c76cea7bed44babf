/*
 * Checks XJDataSet, a sorted collection of part items, and XJDataSetManager, which owns sets,
 * hands out free IDs and counts changes. Many tests fill sets by hand through Item, often under a
 * manager without a database, and compare item indices or the step of the change counter around
 * one call. The test of criteria fills opens an XJDatabase on SetSourceInterface instead, a small
 * generated model whose results can be worked out by hand. There the order counts: interface,
 * open, states with the scalar requested, then sets filled from those results.
 */
#include "XJODataSets.h"

#include "XJOArray.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOIdArrays.h"
#include "XJOValueTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_data_sets
{

namespace
{
// Model and state IDs stay as a new XJPartItem has them, so two items built from the same
// arguments compare equal. The tests of duplicates rely on that.
XJPartItem Item(int geometryID, int partID, int index, uint8_t subIndex = 255)
{
    XJPartItem item;
    item.SetPart(geometryID, partID);
    item.itemIndex = index;
    item.itemSubIndex = subIndex;
    return item;
}

// Reads back the item index alone, which shows order and membership as long as the items share a
// part. Tests with several parts compare whole items instead.
std::vector<int> Indices(const XJDataSet& set)
{
    std::vector<int> out;
    for (int i = 0; i < set.GetNumItems(); ++i)
        out.push_back(set.GetItem(i)->itemIndex);
    return out;
}

// A std::vector lets gtest compare by content and print both sides on failure. An empty array
// gives two equal pointers and so an empty vector.
std::vector<int> Values(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// A set with ID and type, already owned by the manager.
XJDataSet* AddNewSet(XJDataSetManager& manager, int id, int type)
{
    // ID and type are set before the set is handed over, because the manager checks the ID for a
    // clash while adding, and a change of type in an owned set would advance its counter.
    XJDataSet* set = new XJDataSet();
    set->SetID(id);
    set->SetType(type);
    // EXPECT and not ASSERT, since a fatal gtest assertion returns void and can't be used in a
    // function that returns a pointer.
    EXPECT_GE(manager.AddSet(set), 0);
    return set;
}
// A source with one model on geometry 10 in states 1 and 2. Geometry 10 has
// parts 1 and 2, each three nodes in a row joined by two beams whose first
// element property is 7 and 8. Scalar 3 holds per-element values 1, 5 in
// part 1 and 3, 9 in part 2; set info 4 is named.
class SetSourceInterface : public XJDataInterface
{
  public:
    // The scalar is given per element, so a node set can be filled from it only through averages
    // at the nodes. The middle node of part 1 touches both beams and gets (1 + 5) / 2 = 3.
    SetSourceInterface() : XJDataInterface(1001, nullptr) { SetComputeNodeAverages(true); }

    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Sets", "Set source", "*.sets");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return true; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override
    {
        return new SetSourceInterface();
    }
    // The data is generated in memory, so there is no file to read and opening only reports
    // success.
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    // Announces what GetGeometry and GetScalar deliver later, so the IDs here must agree with what
    // the criteria test asks for: model 1, states 1 and 2, geometry 10, scalar 3. The info objects
    // are handed to the lists of meta and not freed here.
    bool GetMetaData(XJDatabaseMetaData* meta, XJProgress*) override
    {
        XJDataFEMModelInfo* model = new XJDataFEMModelInfo;
        model->m_iID = 1;
        model->m_bReadFromInterface = true;
        meta->m_apFEMModelInfo.Add(model);
        // Both states name the same model and geometry, which lets the criteria test check that a
        // node found in two states is added once.
        for (int id : {1, 2})
        {
            XJDataStateInfo* state = new XJDataStateInfo;
            state->m_iID = id;
            state->m_aiModelIDs.Add(1);
            state->m_aiGeometryIDs.Add(10);
            meta->m_apStateInfo.Add(state);
        }
        XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
        geometry->m_aiIDs.Add(10);
        meta->m_apFEMGeometryInfo.Add(geometry);
        XJDataResultInfo* scalar = new XJDataResultInfo;
        scalar->m_iID = 3;
        meta->m_apScalarInfo.Add(scalar);
        XJDataSetInfo* set = new XJDataSetInfo;
        // The ID links this entry to a set: the set with ID 4 in the criteria test gets its name
        // and description from here.
        set->m_iID = 4;
        set->m_sName = "Welds";
        set->m_sDescription = "Spot welds";
        meta->m_apSetInfo.Add(set);
        return true;
    }
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress*) override
    {
        // The ID is taken from the request, and the same two parts are built whatever it is.
        geometry->SetID(spec.m_iGeometryID);
        for (int partID : {1, 2})
        {
            XJDataFEMPart* part = new XJDataFEMPart;
            part->SetID(partID);
            XJNodes* nodes = new XJNodes(false, false);
            for (int i = 0; i < 3; ++i)
                nodes->AddNode(XJVector(float(i), float(partID), 0.0f));
            part->SetNodes(nodes);
            XJDataFEMElements* elements = new XJDataFEMElements;
            // Two beams with two nodes each need 2 * 2 = 4 entries in the node list.
            elements->Allocate(2, 4, false, false, false, 1, true);
            elements->SetCommonElementType(0);
            for (int j = 0; j < 2; ++j)
            {
                const int beam[2] = {j, j + 1};
                // Beam j fills entries 2j and 2j + 1: beam 0 starts at 0 with nodes 0 and 1, beam
                // 1 starts at 2 with nodes 1 and 2. Node 1 is shared, so its average draws on both
                // beams.
                elements->SetStartIndex(j, 2 * j);
                elements->SetElementNodes(j, beam);
                // The value depends on the element and not on the part, so a search for 8 matches
                // element 1 in both parts unless it is limited to one of them.
                elements->SetUserProperty(0, j, 7 + j);
            }
            part->SetElements(elements);
            geometry->AddPart(part);
        }
        return true;
    }
    bool GetScalar(const XJFEMResultSpec&, XJDataScalarResult* result, XJProgress*) override
    {
        // The request is ignored, so both states get the same values. Rows go by part index and
        // columns by element index: row 0 belongs to the part with ID 1.
        const float values[2][2] = {{1.0f, 5.0f}, {3.0f, 9.0f}};
        for (int p = 0; p < 2; ++p)
        {
            XJDataPartScalarResult* part = new XJDataPartScalarResult;
            part->SetMapping(XJ_RM_PER_ELEMENT);
            part->SetNumResults(2, true);
            part->SetValue(0, values[p][0]);
            part->SetValue(1, values[p][1]);
            result->SetPartResult(p, part);
        }
        return true;
    }
};
} // namespace

// Add returns 1 for an item it inserts and 0 for one it already holds. Adding 5 after 3 and 7
// forces an insert in the middle. Find is then tried with a missing index and with a present index
// in the wrong part.
TEST(DataSet, AddKeepsItemOrderAndRefusesEqualItems)
{
    XJDataSet set;
    EXPECT_EQ(set.Add(Item(1, 1, 3)), 1);
    EXPECT_EQ(set.GetItem(0)->itemIndex, 3);
    EXPECT_EQ(set.Add(Item(1, 1, 7)), 1);
    EXPECT_EQ(set.Add(Item(1, 1, 5)), 1);
    EXPECT_EQ(Indices(set), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(set.Find(Item(1, 1, 5)), 1);
    EXPECT_EQ(set.Find(Item(1, 1, 4)), -1);
    EXPECT_EQ(set.Find(Item(1, 2, 5)), -1);

    EXPECT_EQ(set.Add(Item(1, 1, 5)), 0);
    EXPECT_EQ(set.GetNumItems(), 3);
}

// In the geometry and part cases the later fields point the other way, so weighing the fields in
// another order would fail. The signedness cases work alike: read as a signed byte, 255 would be
// -1 and sort before 0, and read as unsigned, an item index of -1 would sort after 0.
TEST(DataSet, ItemOrderTable)
{
    struct Case
    {
        XJPartItem a;
        XJPartItem b;
    };
    // In each case a sorts before b.
    const Case cases[] = {
        {Item(1, 9, 9), Item(2, 0, 0)},         // geometry first, whatever the part
        {Item(1, 1, 9), Item(1, 2, 0)},         // then part
        {Item(1, 1, -1), Item(1, 1, 0)},        // item index as signed
        {Item(1, 1, 4, 0), Item(1, 1, 4, 255)}, // sub-index as unsigned byte
        {Item(-1, 5, 5), Item(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(XJDataSet::IsLess(c.a, c.b));
        EXPECT_FALSE(XJDataSet::IsLess(c.b, c.a));
        // Both insertion orders must end in the same sequence, which shows that the comparison
        // places the items and not the order of the calls.
        for (int order = 0; order < 2; ++order)
        {
            XJDataSet set;
            set.Add(order ? c.b : c.a);
            set.Add(order ? c.a : c.b);
            ASSERT_EQ(set.GetNumItems(), 2);
            EXPECT_TRUE(*set.GetItem(0) == c.a);
            EXPECT_TRUE(*set.GetItem(1) == c.b);
        }
    }
}

// Order and equality disagree for these two items: neither is less than the other, yet they aren't
// equal, so the set keeps both. A lookup therefore can't take the first item of equal rank as its
// match but has to test equality as well.
TEST(DataSet, ModelAndStateTakeNoPartInOrderButInEquality)
{
    XJPartItem a = Item(1, 1, 4);
    XJPartItem b = a;
    b.modelID = 3;
    b.stateID = 8;
    EXPECT_FALSE(XJDataSet::IsLess(a, b));
    EXPECT_FALSE(XJDataSet::IsLess(b, a));
    EXPECT_FALSE(a == b);

    XJDataSet set;
    EXPECT_EQ(set.Add(a), 1);
    EXPECT_EQ(set.Add(b), 1);
    EXPECT_EQ(set.GetNumItems(), 2);
    // Neither is greater, so the later one goes in front.
    EXPECT_EQ(set.Find(b), 0);
    // Find has to step past b, which has the same rank, to reach a.
    EXPECT_EQ(set.Find(a), 1);
}

// SetNumItems and SetItem place items where they are told, without keeping the order, so Sort has
// to run before Find is used. The same items sorted by std::sort with IsLess serve as the
// reference.
TEST(DataSet, BulkFillThenSortMatchesItemOrder)
{
    // A fixed scramble with negative indices, several parts and geometries.
    std::vector<XJPartItem> items;
    unsigned seed = 12345u;
    for (int i = 0; i < 200; ++i)
    {
        // Unsigned arithmetic wraps instead of overflowing, so the sequence is the same in each
        // run.
        seed = seed * 1103515245u + 12345u;
        // Different shifts of the seed give geometry 0 to 2, part 0 to 3, item index -5 to 44 and
        // sub-index 0 or 255.
        const int geometry = static_cast<int>((seed >> 8) % 3);
        const int part = static_cast<int>((seed >> 12) % 4);
        const int index = static_cast<int>((seed >> 16) % 50) - 5;
        XJPartItem item = Item(geometry, part, index, static_cast<uint8_t>((seed >> 4) % 2 * 255));
        // Model and state are the same in all items, so dropping equal ones leaves no ties in
        // rank. With ties, std::sort, which isn't stable, could put them in either order and the
        // comparison by position would break.
        if (std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    }
    XJDataSet set;
    ASSERT_TRUE(set.SetNumItems(static_cast<int>(items.size())));
    for (size_t i = 0; i < items.size(); ++i)
        set.SetItem(static_cast<int>(i), new XJPartItem(items[i]));
    set.Sort();

    std::sort(items.begin(), items.end(), XJDataSet::IsLess);
    ASSERT_EQ(set.GetNumItems(), static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_TRUE(*set.GetItem(static_cast<int>(i)) == items[i]) << i;
        EXPECT_EQ(set.Find(items[i]), static_cast<int>(i));
    }

    // No items and one item are the smallest inputs for Sort, and both must come out unchanged.
    XJDataSet empty;
    empty.Sort();
    EXPECT_EQ(empty.GetNumItems(), 0);
    XJDataSet single;
    single.Add(Item(1, 1, 1));
    single.Sort();
    EXPECT_EQ(Indices(single), std::vector<int>{1});
}

TEST(DataSet, SetItemTakesOverTheHeapItem)
{
    XJDataSet set;
    ASSERT_TRUE(set.SetNumItems(2));
    // A slot can be read before SetItem has filled it, and its item index is then -1.
    EXPECT_EQ(set.GetItem(1)->itemIndex, -1);
    set.SetItem(1, new XJPartItem(Item(1, 1, 9)));
    set.SetItem(5, new XJPartItem(Item(1, 1, 9))); // outside: freed, nothing stored
    EXPECT_EQ(set.GetNumItems(), 2);
    EXPECT_EQ(set.GetItemCopy(1).itemIndex, 9);
}

// AddItems reports ownership through the array: a pointer it took becomes null, a duplicate stays
// in place and a null entry is skipped. The items arrive as 5, 2, null, 0 for a set that holds 2,
// and the set ends as 0, 2, 5.
TEST(DataSet, AddItemsTakesOverWhatItInserts)
{
    XJDataSet set;
    set.Add(Item(1, 1, 2));
    XJPartItemPtrArray items;
    items.SetAt(0, new XJPartItem(Item(1, 1, 5)));
    items.SetAt(1, new XJPartItem(Item(1, 1, 2)));
    items.SetAt(2, nullptr);
    items.SetAt(3, new XJPartItem(Item(1, 1, 0)));
    set.AddItems(items);

    EXPECT_EQ(Indices(set), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(items[0], nullptr);
    ASSERT_NE(items[1], nullptr); // already present: still the caller's
    EXPECT_EQ(items[3], nullptr);
    delete items[1];
}

// An item index stands for an element or a node depending on the type, so the items are dropped
// when the type changes. Setting the type it already has must leave them alone.
TEST(DataSet, SetTypeEmptiesOnlyOnChange)
{
    XJDataSet set;
    set.SetType(XJDataSet::kElementSet);
    set.Add(Item(1, 1, 1));
    set.SetType(XJDataSet::kElementSet);
    EXPECT_EQ(set.GetNumItems(), 1);
    set.SetType(XJDataSet::kNodeSet);
    EXPECT_EQ(set.GetNumItems(), 0);
    EXPECT_EQ(set.GetType(), XJDataSet::kNodeSet);
}

TEST(DataSet, IntersectSubtractAndRemove)
{
    XJDataSet base;
    for (int i : {1, 2, 3, 4, 5})
        base.Add(Item(1, 1, i));
    XJDataSet other;
    for (int i : {2, 4, 6})
        other.Add(Item(1, 1, i));
    const XJDataSet empty;

    // Each operation starts from a fresh copy of base, as it changes the set in place. The 6 in
    // other has no match in base and must have no effect on intersecting or removing.
    XJDataSet set(base);
    set.Intersect(other);
    EXPECT_EQ(Indices(set), (std::vector<int>{2, 4}));
    set = base;
    set.Subtract(other);
    EXPECT_EQ(Indices(set), (std::vector<int>{1, 3, 5}));
    set = base;
    set.Remove(other);
    EXPECT_EQ(Indices(set), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(set.Remove(Item(1, 1, 3)), 1);
    EXPECT_EQ(set.Remove(Item(1, 1, 3)), 0);

    set = base;
    // An empty operand has opposite effects: subtracting it keeps all five items, intersecting
    // with it removes them all.
    set.Subtract(empty);
    EXPECT_EQ(set.GetNumItems(), 5);
    set.Intersect(empty);
    EXPECT_EQ(set.GetNumItems(), 0);

    set = base;
    set.Add(other);
    EXPECT_EQ(Indices(set), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Here the argument is the set being changed, so it shrinks while it is read. The result must
    // still be empty.
    set.Remove(set);
    EXPECT_EQ(set.GetNumItems(), 0);
}

TEST(DataSet, AssignmentTakesIDAndItemsOnly)
{
    XJDataSetManager manager(nullptr);
    XJDataSet* owned = AddNewSet(manager, 3, XJDataSet::kElementSet);
    owned->SetTag(1);

    XJDataSet source;
    source.SetID(9);
    source.SetType(XJDataSet::kNodeSet);
    source.Add(Item(1, 1, 4));
    const int count = manager.GetChangeCount();
    *owned = source;
    // Assignment replaces the items without advancing the counter, so a caller whose readers watch
    // the counter has to report the change, for example with SetModified.
    EXPECT_EQ(manager.GetChangeCount(), count);
    EXPECT_EQ(owned->GetID(), 9);
    EXPECT_EQ(owned->GetType(), XJDataSet::kElementSet);
    EXPECT_EQ(owned->GetTag(), 1);
    EXPECT_EQ(owned->GetSetManager(), &manager);
    // Equality holds although one is an element set and the other a node set, so operator==
    // doesn't compare types.
    EXPECT_TRUE(*owned == source);

    XJDataSet copy(*owned);
    EXPECT_EQ(copy.GetID(), 9);
    // A copy starts with type 0 and without a manager, so later changes to it don't reach the
    // manager of the set it came from.
    EXPECT_EQ(copy.GetType(), 0);
    EXPECT_EQ(copy.GetSetManager(), nullptr);
    EXPECT_TRUE(copy == source);
    copy.Add(Item(1, 1, 5));
    EXPECT_TRUE(copy != source);
}

// The counter lets a reader notice that sets have changed. Calls that leave the set as it was must
// not advance it, with Clear as an exception, and the bulk calls don't advance it although they do
// alter the items.
TEST(DataSet, ChangeCounterFollowsEveryChange)
{
    XJDataSetManager manager(nullptr);
    XJDataSet* set = AddNewSet(manager, -1, XJDataSet::kElementSet);
    XJDataSet other;
    other.Add(Item(1, 1, 1));
    other.Add(Item(1, 1, 8));

    struct Step
    {
        const char* what;
        std::function<void()> run;
        int advance;
    };
    // The steps share one set and depend on their order. "add set" counts 1 because only item 8 is
    // new, "subtract" removes the one item left, and "clear" then counts 1 on a set that is
    // already empty. The two bulk steps count 0, so code that fills a set this way must call
    // SetModified itself.
    const Step steps[] = {
        {"add", [&] { set->Add(Item(1, 1, 1)); }, 1},
        {"add equal", [&] { set->Add(Item(1, 1, 1)); }, 0},
        {"add set", [&] { set->Add(other); }, 1},
        {"remove absent", [&] { set->Remove(Item(1, 1, 5)); }, 0},
        {"remove", [&] { set->Remove(Item(1, 1, 8)); }, 1},
        {"set modified", [&] { set->SetModified(); }, 1},
        {"sort", [&] { set->Sort(); }, 0},
        {"same type", [&] { set->SetType(XJDataSet::kElementSet); }, 0},
        {"subtract", [&] { set->Subtract(other); }, 1},
        {"clear", [&] { set->Clear(); }, 1},
        {"bulk size", [&] { set->SetNumItems(2); }, 0},
        {"bulk item", [&] { set->SetItem(0, new XJPartItem(Item(1, 1, 3))); }, 0},
        {"other type", [&] { set->SetType(XJDataSet::kNodeSet); }, 1},
        {"manager increment", [&] { manager.IncrementChangeCount(); }, 1},
    };
    for (const Step& step : steps)
    {
        // Taking the difference for each step keeps a wrong count in one from failing those after
        // it.
        const int before = manager.GetChangeCount();
        step.run();
        EXPECT_EQ(manager.GetChangeCount() - before, step.advance) << step.what;
    }
    manager.SetChangeCount(40);
    EXPECT_EQ(manager.GetChangeCount(), 40);
}

// Items 1, 3 and 4 go and each one counts, so a single call advances the counter by 3. A reader
// may test the counter for a difference but can't take it as a number of calls.
TEST(DataSet, IntersectCountsEachRemovedItem)
{
    XJDataSetManager manager(nullptr);
    XJDataSet* set = AddNewSet(manager, 1, XJDataSet::kElementSet);
    for (int i : {1, 2, 3, 4})
        set->Add(Item(1, 1, i));
    XJDataSet keep;
    keep.Add(Item(1, 1, 2));
    const int before = manager.GetChangeCount();
    set->Intersect(keep);
    EXPECT_EQ(manager.GetChangeCount() - before, 3);
    EXPECT_EQ(Indices(*set), std::vector<int>{2});
}

// The free ID is the lowest one not in use, counted from 0, whatever the order of the sets: 0, 1,
// 3 gives 2, while 5, 6 gives 0.
TEST(DataSet, FreeSetIDTable)
{
    struct Case
    {
        std::vector<int> ids;
        int expected;
    };
    const Case cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{5, 6}, 0}, {{0, 1, 2}, 3}, {{2, 0}, 1}};
    for (const Case& c : cases)
    {
        XJDataSetManager manager(nullptr);
        for (int id : c.ids)
            AddNewSet(manager, id, XJDataSet::kElementSet);
        EXPECT_EQ(manager.GetFreeSetID(), c.expected);
    }
}

TEST(DataSet, ManagerAddsFindsAndRemovesSets)
{
    XJDataSetManager manager(nullptr);
    AddNewSet(manager, 0, XJDataSet::kElementSet);
    AddNewSet(manager, 1, XJDataSet::kNodeSet);

    // This set has been given no ID, so the manager picks the lowest free one. Index and ID are
    // both 2 only because IDs 0 and 1 sit at indices 0 and 1.
    XJDataSet* fresh = new XJDataSet();
    int before = manager.GetChangeCount();
    EXPECT_EQ(manager.AddSet(fresh), 2);
    EXPECT_EQ(fresh->GetID(), 2);
    EXPECT_EQ(fresh->GetSetManager(), &manager);
    EXPECT_EQ(manager.GetChangeCount(), before + 1);

    // A set on the stack works here because a refused set stays with the caller. An accepted one
    // would belong to the manager and has to come from the heap.
    XJDataSet taken;
    taken.SetID(1);
    before = manager.GetChangeCount();
    EXPECT_EQ(manager.AddSet(&taken), -1);
    EXPECT_EQ(manager.GetChangeCount(), before);
    EXPECT_EQ(taken.GetSetManager(), nullptr);
    EXPECT_EQ(manager.AddSet(nullptr), -1);

    EXPECT_EQ(manager.GetSetIndex(2), 2);
    EXPECT_EQ(manager.GetSetByID(1)->GetType(), XJDataSet::kNodeSet);
    EXPECT_EQ(manager.GetSetByID(7), nullptr);
    // The 99 already in the array shows that GetSetIDs appends and doesn't clear.
    XJIntArray ids(99);
    manager.GetSetIDs(ids);
    EXPECT_EQ(Values(ids), (std::vector<int>{99, 0, 1, 2}));

    before = manager.GetChangeCount();
    EXPECT_EQ(manager.RemoveSetAt(-1), 0);
    // With three sets, index 3 is the first one past the end.
    EXPECT_EQ(manager.RemoveSetAt(3), 0);
    EXPECT_EQ(manager.GetChangeCount(), before);
    EXPECT_EQ(manager.RemoveSet(7), 0);
    // RemoveSet takes an ID and RemoveSetAt an index. Removing ID 1 moves the set with ID 2 from
    // index 2 to index 1, so indices kept from before are no longer valid.
    EXPECT_EQ(manager.RemoveSet(1), 1);
    EXPECT_EQ(manager.GetNumSets(), 2);
    EXPECT_EQ(manager.GetSetIndex(2), 1);
    // Only ID 2 exists, so the unknown 5 is passed over and the result is 1, the number of sets
    // removed.
    XJIntArray some(2, 5);
    EXPECT_EQ(manager.RemoveSets(&some), 1);
    EXPECT_EQ(manager.GetNumSets(), 1);
    // A null list stands for all sets, unlike a list that names some.
    EXPECT_EQ(manager.RemoveSets(nullptr), 1);
    EXPECT_EQ(manager.GetNumSets(), 0);

    before = manager.GetChangeCount();
    // The counter advances even though no set is left to remove.
    manager.RemoveSetsFrom(0);
    EXPECT_EQ(manager.GetChangeCount(), before + 1);
}

TEST(DataSet, SetSetAtReplacesAndAdopts)
{
    XJDataSetManager manager(nullptr);
    AddNewSet(manager, 0, XJDataSet::kElementSet);
    AddNewSet(manager, 1, XJDataSet::kElementSet);

    XJDataSet clash;
    clash.SetID(1);
    int before = manager.GetChangeCount();
    // ID 1 belongs to the set at index 1, so placing another one at index 0 would make the ID
    // ambiguous. The refused set stays with the caller.
    EXPECT_FALSE(manager.SetSetAt(0, &clash));
    EXPECT_EQ(manager.GetChangeCount(), before);
    EXPECT_FALSE(manager.SetSetAt(5, &clash));

    XJDataSet* replacement = new XJDataSet();
    EXPECT_TRUE(manager.SetSetAt(0, replacement));
    EXPECT_EQ(manager.GetSet(0), replacement);
    // The set being replaced still holds ID 0 when the new ID is chosen, so the lowest free one is
    // 2 and not 0.
    EXPECT_EQ(replacement->GetID(), 2);
    EXPECT_EQ(manager.GetChangeCount(), before + 1);
    before = manager.GetChangeCount();
    // The replacement now reports to the manager, so its own changes advance the counter.
    replacement->Add(Item(1, 1, 1));
    EXPECT_EQ(manager.GetChangeCount(), before + 1);
    // Putting a set where it already is must neither count as a change nor free the set.
    EXPECT_TRUE(manager.SetSetAt(0, replacement));
    EXPECT_EQ(manager.GetChangeCount(), before + 1);
}

TEST(DataSet, FindSetWithItemAndTotals)
{
    XJDataSetManager manager(nullptr);
    XJDataSet* a = AddNewSet(manager, 4, XJDataSet::kElementSet);
    XJDataSet* b = AddNewSet(manager, 6, XJDataSet::kNodeSet);
    a->Add(Item(1, 1, 1));
    a->Add(Item(1, 1, 2));
    b->Add(Item(1, 1, 2));

    // The total adds up the sets, so an item held by two of them counts twice: 2 + 1 = 3.
    EXPECT_EQ(manager.GetTotalNumItems(), 3);
    EXPECT_EQ(manager.FindSetWithItem(Item(1, 1, 2), nullptr), 4);
    // The list holds set indices, not IDs, and gives the order of the search: index 1 comes first,
    // so the answer is ID 6. With null the search starts at the first set and finds ID 4.
    XJIntArray slots(1, 0);
    EXPECT_EQ(manager.FindSetWithItem(Item(1, 1, 2), &slots), 6);
    // Neither 7 nor -1 is a valid index, so no set is searched and the result is -1, as for an
    // item that isn't found.
    XJIntArray badSlots(7, -1);
    EXPECT_EQ(manager.FindSetWithItem(Item(1, 1, 2), &badSlots), -1);
    EXPECT_EQ(manager.FindSetWithItem(Item(1, 1, 3), nullptr), -1);
}

TEST(DataSet, PartQueryOverThreePartsAndTwoSets)
{
    XJDataSetManager manager(nullptr);
    XJDataSet* first = AddNewSet(manager, 1, XJDataSet::kElementSet);
    XJDataSet* second = AddNewSet(manager, 2, XJDataSet::kElementSet);
    XJDataSet* nodes = AddNewSet(manager, 3, XJDataSet::kNodeSet);
    XJDataSet* unlisted = AddNewSet(manager, 4, XJDataSet::kElementSet);
    // Set 1 gets 10 to 12, 20 to 22 and 30 to 32. Part 2 lies in the middle, so the query has to
    // find both the start and the end of its run.
    for (int part = 1; part <= 3; ++part)
    {
        for (int e = 0; e < 3; ++e)
            first->Add(Item(7, part, part * 10 + e));
    }
    second->Add(Item(7, 2, 21)); // in both chosen sets
    second->Add(Item(7, 2, 25));
    second->Add(Item(8, 2, 99)); // same part ID, other geometry
    nodes->Add(Item(7, 2, 50));
    unlisted->Add(Item(7, 2, 60));

    XJIntArray out;
    XJIntArray setIDs(3, 2, 1);
    // The sets are listed as 3, 2, 1, yet the output follows their order in the manager: 20, 21,
    // 22 from set 1, then 21, 25 from set 2. Element 21 isn't merged, and node set 3 adds nothing.
    EXPECT_EQ(manager.CollectPartElementsInSets(XJPartKey(7, 2), setIDs, out), 1);
    EXPECT_EQ(Values(out), (std::vector<int>{20, 21, 22, 21, 25}));

    // The output held five values before this call, so it is replaced and not extended.
    EXPECT_EQ(manager.CollectPartElementsInSets(XJPartKey(7, 3), setIDs, out), 1);
    EXPECT_EQ(Values(out), (std::vector<int>{30, 31, 32}));
    // A part that occurs in no set is still a valid question: the result is 1 with an empty
    // output.
    EXPECT_EQ(manager.CollectPartElementsInSets(XJPartKey(7, 9), setIDs, out), 1);
    EXPECT_EQ(out.GetNumItems(), 0);
}

TEST(DataSet, PartQueryWithoutSetsOrLoadedPart)
{
    XJDataSetManager empty(nullptr);
    XJIntArray out(5, 6);
    // Having no sets counts as an answer too, so the old 5 and 6 are cleared.
    EXPECT_EQ(empty.CollectPartElementsInSets(XJPartKey(1, 1), XJIntArray(1), out), 1);
    EXPECT_EQ(out.GetNumItems(), 0);

    // No database, so no loaded geometry: the output stays as it was.
    XJDataSetManager manager(nullptr);
    AddNewSet(manager, 1, XJDataSet::kElementSet)->Add(Item(1, 1, 0));
    XJIntArray kept(5, 6);
    // Unlike CollectPartElementsInSets, this call needs the part to be loaded, so it returns 0
    // even though set 1 holds an item of that part.
    EXPECT_EQ(manager.GetPartElementsInSets(XJPartKey(1, 1), XJIntArray(1), kept), 0);
    EXPECT_EQ(Values(kept), (std::vector<int>{5, 6}));
}

// Names come from the metadata and criteria from loaded results, both reached through the
// database. A set without a manager and one whose manager has no database must both give empty
// names and 0.
TEST(DataSet, NamesAndCriteriaNeedADatabase)
{
    XJDataSet loose;
    loose.SetID(2);
    EXPECT_TRUE(loose.GetName().IsEmpty());
    EXPECT_TRUE(loose.GetDescription().IsEmpty());
    const XJIntArray all(0);
    EXPECT_EQ(loose.AddItemsInScalarRange(XJResultID(1, -1), all, all, -1, XJFloatRange(0, 1)), 0);

    XJDataSetManager manager(nullptr);
    XJDataSet* owned = AddNewSet(manager, 2, XJDataSet::kNodeSet);
    EXPECT_TRUE(owned->GetName().IsEmpty());
    EXPECT_EQ(owned->AddElementsWithPropertyValues(0, all, all, -1, all), 0);
}

TEST(DataSet, CriteriaFillsAndPartQueryThroughTheDatabase)
{
    XJDatabase database;
    database.SetInterface(new SetSourceInterface());
    ASSERT_TRUE(database.Open(nullptr));
    XJResultIDArray scalars;
    scalars.Add(XJResultID(3, -1));
    XJDataStateLoadSpec request;
    // The request holds only a pointer to the list, so scalars has to outlive both AddState calls.
    request.m_pScalarResultIDs = &scalars;
    ASSERT_TRUE(database.AddState(1, request, false, nullptr));
    ASSERT_TRUE(database.AddState(2, request, false, nullptr));
    ASSERT_EQ(database.GetNumStates(), 2);
    // GetState takes an index, so 1 is the second state added, the one with ID 2.
    ASSERT_NE(database.GetState(1)->GetStateInfo(), nullptr);
    EXPECT_EQ(database.GetState(1)->GetStateInfo()->m_iID, 2);

    // The database's own manager is used, since its sets can reach the metadata and the loaded
    // results.
    XJDataSetManager& manager = *database.GetSetManager();
    XJDataSet* elements = AddNewSet(manager, 4, XJDataSet::kElementSet);
    EXPECT_TRUE(elements->GetName() == "Welds");
    EXPECT_TRUE(elements->GetDescription() == "Spot welds");

    const XJIntArray firstState(1);
    const XJIntArray bothStates(1, 2);
    const XJIntArray model(1);
    int before = manager.GetChangeCount();
    // Of the values 1, 5 in part 1 and 3, 9 in part 2, only 5 and 9 lie between 4 and 10, which is
    // element 1 in each part.
    EXPECT_EQ(elements->AddItemsInScalarRange(XJResultID(3, -1), firstState, model, -1,
                                              XJFloatRange(4.0f, 10.0f)),
              1);
    // Two items, and once for the model visited.
    EXPECT_EQ(manager.GetChangeCount() - before, 3);
    ASSERT_EQ(elements->GetNumItems(), 2);
    EXPECT_TRUE(*elements->GetItem(0) == Item(10, 1, 1));
    EXPECT_TRUE(*elements->GetItem(1) == Item(10, 2, 1));

    // Node averages: part 1 nodes 1, 3, 5; part 2 nodes 3, 6, 9. The same
    // geometry in both states adds each node once.
    XJDataSet* nodes = AddNewSet(manager, 5, XJDataSet::kNodeSet);
    // Between 2.5 and 3.5 lies only the average 3, found at node 1 of part 1 and node 0 of part 2.
    EXPECT_EQ(nodes->AddItemsInScalarRange(XJResultID(3, -1), bothStates, model, -1,
                                           XJFloatRange(2.5f, 3.5f)),
              1);
    ASSERT_EQ(nodes->GetNumItems(), 2);
    EXPECT_TRUE(*nodes->GetItem(0) == Item(10, 1, 1));
    EXPECT_TRUE(*nodes->GetItem(1) == Item(10, 2, 0));
    // Properties belong to elements, so a node set refuses the query with 0.
    EXPECT_EQ(nodes->AddElementsWithPropertyValues(0, bothStates, model, -1, XJIntArray(8)), 0);

    XJDataSet* byProperty = AddNewSet(manager, 6, XJDataSet::kElementSet);
    // Element 1 has property 8 in both parts, and the part ID 2 keeps the one in part 1 out.
    EXPECT_EQ(byProperty->AddElementsWithPropertyValues(0, firstState, model, 2, XJIntArray(8)), 1);
    ASSERT_EQ(byProperty->GetNumItems(), 1);
    EXPECT_TRUE(*byProperty->GetItem(0) == Item(10, 2, 1));

    XJIntArray out;
    // Sets 4 and 6 both hold element 1 of part 2, so it appears twice. Set 5 is a node set and is
    // passed over.
    EXPECT_EQ(manager.GetPartElementsInSets(XJPartKey(10, 2), XJIntArray(4, 5, 6), out), 1);
    EXPECT_EQ(Values(out), (std::vector<int>{1, 1}));
    XJIntArray kept(3);
    // Part 7 isn't in geometry 10 and geometry 11 isn't loaded. Both calls return 0 and leave the
    // output as it was.
    EXPECT_EQ(manager.GetPartElementsInSets(XJPartKey(10, 7), XJIntArray(4), kept), 0);
    EXPECT_EQ(manager.GetPartElementsInSets(XJPartKey(11, 1), XJIntArray(4), kept), 0);
    EXPECT_EQ(Values(kept), std::vector<int>{3});
}

} // namespace test_data_sets
