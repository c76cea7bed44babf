/*
 * Checks the request objects that say what to load or query: geometry, result, set and query
 * specifications. Copying one gives the copy its own id lists, items and reader data, while a
 * geometry is shared by reference count. The fakes supply the lookups that the templated methods
 * call, such as GetPartIndex and FindNodeIndex, so no real geometry is needed. Their live counts,
 * together with GetRefCount, show who still holds an object.
 */
#include "XJODataQuery.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_data_query
{

namespace DataQueryTest
{
// Tests compare these two with fixed numbers, so each test must release what it made; a leftover
// object would upset the tests that run after it.
int g_liveGeometries = 0;
int g_liveReaderData = 0;

// The geometry as the specifications see it: an id, parts found by part
// id, and per part nodes and elements found by their ids.
struct FakeNodes
{
    std::map<int, int> indexByID;
    int FindNodeIndex(int id) const
    {
        // -1 is the answer for an unknown id, and ResolveItemIndices passes it on as the item
        // index.
        const auto it = indexByID.find(id);
        return it == indexByID.end() ? -1 : it->second;
    }
};

struct FakeElements
{
    std::map<int, int> indexByID;
    int FindElementByID(int id) const
    {
        const auto it = indexByID.find(id);
        return it == indexByID.end() ? -1 : it->second;
    }
};

struct FakePart
{
    int id = -1;
    // Null means the part has no nodes at all. Resolving then keeps the item index, whereas an id
    // missing from existing nodes gives -1.
    std::unique_ptr<FakeNodes> nodes;
    std::unique_ptr<FakeElements> elements;
    const FakeNodes* GetNodes() const { return nodes.get(); }
    const FakeElements* GetElements() const { return elements.get(); }
};

// Starts with no references: the first XJRef or specification that takes it brings the count to 1,
// and dropping the last reference destroys it. A new one must therefore be handed to a holder.
class FakeGeometry : public XJRefCountClass
{
  public:
    explicit FakeGeometry(int id) : XJRefCountClass("FakeGeometry"), m_id(id)
    {
        ++g_liveGeometries;
    }
    ~FakeGeometry() override { --g_liveGeometries; }

    int GetID() const { return m_id; }
    int GetNumParts() const { return int(parts.size()); }
    // There is no range check, so the index must lie within 0 to GetNumParts() - 1.
    const FakePart* GetPart(int i) const { return parts[i].get(); }
    int GetPartIndex(int partID) const
    {
        for (size_t i = 0; i < parts.size(); ++i)
        {
            if (parts[i] && parts[i]->id == partID)
                return int(i);
        }
        return -1;
    }
    // The returned reference stays valid when more parts are added, because the vector holds
    // pointers and the parts themselves do not move.
    FakePart& AddPart(int partID)
    {
        parts.emplace_back(new FakePart);
        parts.back()->id = partID;
        return *parts.back();
    }

    std::vector<std::unique_ptr<FakePart>> parts;

  private:
    int m_id;
};

class CountedReaderData : public XJFEMReaderData
{
  public:
    explicit CountedReaderData(int v) : value(v) { ++g_liveReaderData; }
    ~CountedReaderData() override { --g_liveReaderData; }
    // Goes through the counting constructor, so each copy a specification makes raises the live
    // count.
    XJFEMReaderData* CreateCopy() const override { return new CountedReaderData(value); }
    int value;
};

XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

std::vector<int> Values(const XJIntArray* a)
{
    // Null and empty both come out as an empty vector, so a test that cares about the difference
    // must check the pointer itself.
    return a ? std::vector<int>(a->GetData(), a->GetData() + a->GetNumItems()) : std::vector<int>();
}

// Part 10 with nodes 100, 101 and elements 7, 8; part 20 with elements only.
FakeGeometry* MakeGeometry(int id)
{
    FakeGeometry* g = new FakeGeometry(id);
    FakePart& a = g->AddPart(10);
    a.nodes.reset(new FakeNodes);
    a.nodes->indexByID = {{100, 0}, {101, 1}};
    a.elements.reset(new FakeElements);
    a.elements->indexByID = {{7, 0}, {8, 1}};
    FakePart& b = g->AddPart(20);
    b.elements.reset(new FakeElements);
    b.elements->indexByID = {{9, 0}};
    return g;
}

// Each pair holds an index first and an id second, and -1 marks a half that is not given: Item(-1,
// 10, -1, 8) asks for id 8 in the part with id 10.
XJFEMQueryItem Item(int partIndex, int partID, int itemIndex, int itemID)
{
    XJFEMQueryItem item;
    item.m_part.Set(partIndex, partID);
    item.m_item.Set(itemIndex, itemID);
    return item;
}
} // namespace DataQueryTest

using namespace DataQueryTest;

TEST(DataQuery, GeometrySpecIdListsNullAndEmptyDiffer)
{
    XJFEMGeometrySpec spec;
    EXPECT_EQ(spec.m_iGeometryID, -1);
    EXPECT_EQ(spec.GetOption(), 0);
    EXPECT_EQ(spec.GetPartIDs(), nullptr);

    const XJIntArray ids = Ints({3, 4});
    spec.SetPartIDs(&ids);
    EXPECT_EQ(Values(spec.GetPartIDs()), std::vector<int>({3, 4}));
    // Null removes the list, while the empty array set below is kept as a list of no ids.
    spec.SetPartIDs(nullptr);
    EXPECT_EQ(spec.GetPartIDs(), nullptr);

    const XJIntArray none;
    spec.SetSetIDs(&none);
    ASSERT_NE(spec.GetSetIDs(), nullptr);
    EXPECT_EQ(spec.GetSetIDs()->GetNumItems(), 0);
}

TEST(DataQuery, CopiedGeometrySpecOwnsItsOwnData)
{
    auto original = std::make_unique<XJFEMGeometrySpec>();
    original->m_iGeometryID = 2;
    original->m_iStateID = 3;
    original->m_iFEMModelID = 1;
    original->SetOption(2);
    const XJIntArray parts = Ints({5, 6});
    original->SetPartIDs(&parts);
    CountedReaderData data(77);
    original->SetReaderData(&data);
    // One is the local object and the other the specification's own copy of it.
    EXPECT_EQ(g_liveReaderData, 2);

    XJFEMGeometrySpec copy(*original);
    EXPECT_EQ(g_liveReaderData, 3);
    ASSERT_NE(copy.GetReaderData(), nullptr);
    EXPECT_NE(copy.GetReaderData(), original->GetReaderData());

    const XJIntArray other = Ints({9});
    // The original is changed and then destroyed, so a copy that shared its part list or reader
    // data could not pass the checks below.
    original->SetPartIDs(&other);
    original.reset();
    EXPECT_EQ(g_liveReaderData, 2);

    EXPECT_EQ(copy.m_iGeometryID, 2);
    EXPECT_EQ(copy.m_iStateID, 3);
    EXPECT_EQ(copy.m_iFEMModelID, 1);
    EXPECT_EQ(copy.GetOption(), 2);
    EXPECT_EQ(Values(copy.GetPartIDs()), std::vector<int>({5, 6}));
    EXPECT_EQ(copy.GetSetIDs(), nullptr);
    EXPECT_EQ(static_cast<const CountedReaderData*>(copy.GetReaderData())->value, 77);

    // Setting the held object again keeps one copy of it.
    copy.SetReaderData(copy.GetReaderData());
    // Two remain: the local object and the one in the copy. The object passed in was the one
    // already held, so it must not be deleted before its data is taken over.
    EXPECT_EQ(g_liveReaderData, 2);
    copy.SetReaderData(nullptr);
    EXPECT_EQ(copy.GetReaderData(), nullptr);
    EXPECT_EQ(g_liveReaderData, 1);
}

TEST(DataQuery, ResultSpecHoldsOneReference)
{
    XJRef<FakeGeometry> a(new FakeGeometry(1));
    XJRef<FakeGeometry> b(new FakeGeometry(2));
    {
        XJFEMResultSpec spec;
        EXPECT_EQ(spec.m_iRemoteArgument, 1);
        EXPECT_EQ(spec.m_iResultSectionID, -1);
        EXPECT_EQ(spec.GetGeometry<FakeGeometry>(), nullptr);

        spec.SetGeometry(a.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);
        // Setting the held geometry again must not add a reference, so the count stays at 2: one
        // for the XJRef and one for the specification.
        spec.SetGeometry(a.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);
        spec.SetGeometry(b.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 1);
        EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 2);
        EXPECT_EQ(spec.GetGeometry<FakeGeometry>()->GetID(), 2);

        spec.m_iResultID = 4;
        XJFEMResultSpec copy(spec);
        EXPECT_EQ(copy.m_iResultID, 4);
        // The XJRef, spec and copy hold one reference each; leaving the block drops the last two.
        EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 3);
    }
    EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 1);
    a.Reset();
    b.Reset();
    EXPECT_EQ(g_liveGeometries, 0);
}

TEST(DataQuery, SpecificationKeepsTheLastReferenceAlive)
{
    XJFEMResultSpec spec;
    // No XJRef is used here: the specification has the single reference, so clearing it destroys
    // the geometry.
    spec.SetGeometry(new FakeGeometry(5));
    EXPECT_EQ(g_liveGeometries, 1);
    spec.SetGeometry(nullptr);
    EXPECT_EQ(g_liveGeometries, 0);
}

TEST(DataQuery, SetSpecFindsGeometriesById)
{
    // This array holds plain pointers without counting them, so the counts below come from the
    // specifications alone.
    XJTemplateIPArray_NDP<FakeGeometry*> loaded;
    loaded.Add(new FakeGeometry(3));
    // A gap in the list: it counts as an entry, and the search for id 8 has to pass over it.
    loaded.Add(nullptr);
    loaded.Add(new FakeGeometry(8));
    {
        XJFEMSetSpec spec;
        EXPECT_EQ(spec.m_iSetID, -1);
        spec.SetGeometries(loaded);
        ASSERT_EQ(spec.GetNumGeometries(), 3);
        EXPECT_EQ(spec.FindGeometry<FakeGeometry>(8), loaded[2]);
        EXPECT_EQ(spec.FindGeometry<FakeGeometry>(4), nullptr);

        XJFEMSetSpec copy(spec);
        XJFEMSetSpec assigned;
        assigned = copy;
        // One reference each from spec, copy and assigned.
        EXPECT_EQ(XJRefCountClass::GetRefCount(loaded[0]), 3);
        EXPECT_EQ(assigned.FindGeometry<FakeGeometry>(3), loaded[0]);

        // Setting again drops the references held before.
        spec.SetGeometries(loaded);
        EXPECT_EQ(XJRefCountClass::GetRefCount(loaded[0]), 3);
    }
    // The specifications held the only references.
    EXPECT_EQ(g_liveGeometries, 0);
}

TEST(DataQuery, QuerySpecDefaultsAndItems)
{
    XJFEMQuerySpec spec;
    EXPECT_EQ(spec.m_iResultSectionID, -1);
    EXPECT_EQ(spec.m_iDimension, 1);
    EXPECT_EQ(spec.m_iMapping, 99);
    EXPECT_EQ(spec.m_iFEMModelID, -1);
    EXPECT_EQ(spec.GetNumItems(), 0);

    const XJFEMQueryItem fresh;
    EXPECT_EQ(fresh.m_part.first, -1);
    EXPECT_EQ(fresh.m_part.second, -1);
    EXPECT_EQ(fresh.m_item.first, -1);
    EXPECT_EQ(fresh.m_item.second, -1);
    EXPECT_EQ(fresh.m_iSubIndex, 255);

    XJFEMQueryItemArray items;
    items.SetSize(2);
    items[0] = Item(0, -1, 4, -1);
    items[1] = Item(1, -1, 5, -1);
    spec.SetItems(items);
    ASSERT_EQ(spec.GetNumItems(), 2);
    EXPECT_EQ(spec.GetItem(1).m_item.first, 5);

    // The argument refers to an element of the list being replaced, so its value has to survive
    // the replacement.
    spec.SetItem(spec.GetItem(1));
    ASSERT_EQ(spec.GetNumItems(), 1);
    EXPECT_EQ(spec.GetItem(0).m_item.first, 5);

    XJFEMQueryItemArray empty;
    spec.SetItems(empty);
    EXPECT_EQ(spec.GetNumItems(), 0);
}

TEST(DataQuery, CopiedQuerySpecTakesItsOwnReference)
{
    XJRef<FakeGeometry> g(MakeGeometry(1));
    {
        XJFEMQuerySpec spec;
        spec.m_aiResultIDs = Ints({4, 5});
        spec.m_aiStateIDs = Ints({1});
        spec.m_iMapping = 2;
        spec.SetGeometry(g.Get());
        spec.SetItem(Item(-1, 10, -1, 8));
        XJFEMQuerySpec copy(spec);
        EXPECT_EQ(XJRefCountClass::GetRefCount(g.Get()), 3);
        EXPECT_EQ(Values(&copy.m_aiResultIDs), std::vector<int>({4, 5}));
        EXPECT_EQ(copy.m_iMapping, 2);
        ASSERT_EQ(copy.GetNumItems(), 1);
        // Part 10 has element 8 at index 1, so the item index in the copy goes from -1 to 1.
        ASSERT_TRUE(copy.ResolveItemIndices<FakeGeometry>());
        EXPECT_EQ(copy.GetItem(0).m_item.first, 1);
        // The original's items are its own.
        EXPECT_EQ(spec.GetItem(0).m_item.first, -1);
    }
    EXPECT_EQ(XJRefCountClass::GetRefCount(g.Get()), 1);
    g.Reset();
    EXPECT_EQ(g_liveGeometries, 0);
}

TEST(DataQuery, ResolveItemIndicesTable)
{
    struct Case
    {
        const char* label;
        // 1 looks the item id up among the nodes, 2, 3 and 5 among the elements, and 99 leaves the
        // item index as it is.
        int mapping;
        XJFEMQueryItem in;
        // The indices expected after resolving. A part id overrides a given part index, so the
        // unknown part id 99 turns 5 into -1; without a part id the index 7 stays, though the
        // geometry has two parts. Both cases keep the item index of 3, since there is no part to
        // search.
        int partIndex, itemIndex;
    } cases[] = {
        {"node by id", 1, Item(-1, 10, -1, 101), 0, 1},
        {"element by id", 2, Item(-1, 10, -1, 8), 0, 1},
        {"element node by id", 3, Item(-1, 20, -1, 9), 1, 0},
        {"face node by id", 5, Item(-1, 10, -1, 7), 0, 0},
        {"unknown part keeps the item index", 2, Item(5, 99, 3, 8), -1, 3},
        {"unknown node id", 1, Item(-1, 10, 2, 555), 0, -1},
        {"part without nodes keeps the item index", 1, Item(-1, 20, 6, 100), 1, 6},
        {"given part index, item by id", 2, Item(1, -1, -1, 9), 1, 0},
        {"part index outside the geometry", 2, Item(7, -1, 3, 9), 7, 3},
        {"mapping 99 changes only the part", 99, Item(-1, 20, 4, 9), 1, 4},
        {"item index given", 2, Item(-1, 10, 1, -1), 0, 1},
    };
    XJRef<FakeGeometry> g(MakeGeometry(1));
    for (const Case& c : cases)
    {
        XJFEMQuerySpec spec;
        spec.m_iMapping = c.mapping;
        spec.SetGeometry(g.Get());
        spec.SetItem(c.in);
        // Set away from its default of 255, so a resolve that reset it would be noticed.
        spec.GetItem(0).m_iSubIndex = 2;
        ASSERT_TRUE(spec.ResolveItemIndices<FakeGeometry>()) << c.label;
        EXPECT_EQ(spec.GetItem(0).m_part.first, c.partIndex) << c.label;
        EXPECT_EQ(spec.GetItem(0).m_item.first, c.itemIndex) << c.label;
        EXPECT_EQ(spec.GetItem(0).m_iSubIndex, 2) << c.label;
    }
    g.Reset();
    EXPECT_EQ(g_liveGeometries, 0);
}

TEST(DataQuery, ResolveWithoutGeometryChangesNothing)
{
    XJFEMQuerySpec spec;
    spec.m_iMapping = 1;
    spec.SetItem(Item(-1, 10, -1, 100));
    // With no geometry there is nothing to look the ids up in, so the call returns false and both
    // indices stay at -1.
    EXPECT_FALSE(spec.ResolveItemIndices<FakeGeometry>());
    EXPECT_EQ(spec.GetItem(0).m_part.first, -1);
    EXPECT_EQ(spec.GetItem(0).m_item.first, -1);
}

} // namespace test_data_query
