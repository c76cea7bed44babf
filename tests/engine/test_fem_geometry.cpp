// FEM parts and geometries: splitting a model into parts, shared and own
// nodes, change counters and the lazily rebuilt search tree, part lists,
// sums, boxes and node transformations, item access and region selection.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "XJOArray.h"
#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJOBBTree.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJORef.h"

// Unity batches: this file's helpers stay in its own namespace.
namespace test_fem_geometry
{

namespace FemGeoTest
{
// Holds one reference for the test's lifetime.
template <class T> using Ref = XJRef<T>;

// The node list is taken by value so callers can pass a brace list while Set still gets a plain
// data pointer. An id or global index of -1 stands for "none given"; CreateParts then falls back
// to the element's position in the source.
bool Add(XJDataFEMElements& set, int type, std::vector<int> nodes, int id = -1, int global = -1)
{
    XJElement e;
    e.Set(type, nodes.data(), int(nodes.size()), id, global);
    return set.AddElement(e);
}

// Flattens the node indices of the whole element set into one list, element after element. A quad
// followed by a triangle gives seven entries, with the triangle starting at entry 4.
std::vector<int> Connectivity(const XJDataFEMElements& e)
{
    const XJIntArray& c = e.GetConnectivity();
    return std::vector<int>(c.GetData(), c.GetData() + c.GetNumItems());
}

// A null array comes back as an empty vector, so a missing array and an empty one compare equal
// here. A test that cares about the difference has to check the pointer itself.
std::vector<int> Ints(const XJIntArray* a)
{
    if (!a)
        return {};
    return std::vector<int>(a->GetData(), a->GetData() + a->GetNumItems());
}

// For nodes made by a split, entry j is the index in the source nodes that own node j was copied
// from.
std::vector<int> SourceIndices(const XJNodes& n)
{
    return Ints(n.GetSourceIndexArray());
}

// Nodes of a 2 x 5 strip: node i at (i % 5, i / 5, 0), with IDs 100 + i.
XJNodes* NewStripNodes(bool withIDs)
{
    // The returned object has no holder yet: the first Ref or SetNodes call takes the first
    // reference. Without withIDs the IDs passed below are not kept, and HasIDs reports false on
    // nodes split from this object.
    XJNodes* nodes = new XJNodes(withIDs, false);
    for (int i = 0; i < 10; ++i)
        nodes->AddNode(XJVector(float(i % 5), float(i / 5), 0.0f), 100 + i);
    return nodes;
}

// Four quads along the strip, element IDs 10..13.
XJDataFEMElements* NewStripQuads()
{
    XJDataFEMElements* e = new XJDataFEMElements();
    // Quad i runs along the lower row and back along the upper one, so quad 2 is (2, 3, 8, 7).
    // Neighbouring quads share two nodes, which is what makes the renumbering per part worth
    // checking.
    for (int i = 0; i < 4; ++i)
        Add(*e, XJET_Quad, {i, i + 1, i + 6, i + 5}, 10 + i);
    return e;
}

XJNodes* NewCubeNodes(float x0)
{
    XJNodes* nodes = new XJNodes(true, false);
    // Corners go round the z = 0 face and then round the z = 1 face in the same order, so corner k
    // + 4 lies above corner k. Node IDs are index + 1, which keeps an index from being mistaken
    // for an ID in the checks.
    const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i)
        nodes->AddNode(XJVector(x0 + c[i][0], c[i][1], c[i][2]), 1 + i);
    return nodes;
}

// The part owns both its element set and its nodes. Element IDs differ between parts (part 2 has
// element 52), but the node IDs 1 to 8 repeat in each such part, so a node ID alone does not tell
// which part is meant.
XJDataFEMPart* NewHexPart(int id, float x0)
{
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetID(id);
    XJDataFEMElements* e = new XJDataFEMElements();
    Add(*e, XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}, 50 + id);
    part->SetElements(e);
    part->SetNodes(NewCubeNodes(x0));
    return part;
}

// Region made from a box. AreNodesInside demands that each listed node lies in the box; one node
// outside is enough to reject the element or face being tested.
class BoxRegion : public XJRegionTest
{
  public:
    explicit BoxRegion(const XJBoundingBox& box) : m_box(box) {}
    bool IsPointInside(const XJVector& p) const override { return m_box.IsPointInside(p); }
    bool AreNodesInside(const XJVector* positions, const int* indices, int count) const override
    {
        for (int k = 0; k < count; ++k)
        {
            if (!m_box.IsPointInside(positions[indices[k]]))
                return false;
        }
        // An empty node list passes the loop untouched, so it is turned down here; otherwise an
        // item without nodes would count as lying inside.
        return count > 0;
    }

  private:
    // Held as a copy, so a test can set its own box to new limits without changing a region it has
    // already built.
    XJBoundingBox m_box;
};

// ---------------------------------------------------------------------------
TEST(FemGeoCreateParts, SplitsByAscendingPartIDWithOwnNodes)
{
    Ref<XJNodes> nodes(NewStripNodes(true));
    Ref<XJDataFEMElements> quads(NewStripQuads());
    // One part ID per element, in element order: elements 0 and 2 go to part 5, elements 1 and 3
    // to part 3. Parts are created by ascending ID, so part 3 becomes index 0 although ID 5 comes
    // first in the list.
    XJIntArray partIDs(5, 3, 5, 3);
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());

    ASSERT_TRUE(g->CreateParts(*quads.Get(), *nodes.Get(), partIDs));
    ASSERT_EQ(g->GetNumParts(), 2);

    struct Expect
    {
        int id;
        // The globals are element positions in the source model, the sources are node positions
        // there, and the connectivity counts in the part's own nodes. For part 3, model nodes 1,
        // 2, 7, 6 are entries 0, 1, 5, 4 of its sources, which gives the first four connectivity
        // values.
        std::vector<int> globals, elementIDs, connectivity, sources;
    } expect[2] = {
        // Part 3: quads 1 (1,2,7,6) and 3 (3,4,9,8); used nodes 1,2,3,4,6,7,8,9.
        {3, {1, 3}, {11, 13}, {0, 1, 5, 4, 2, 3, 7, 6}, {1, 2, 3, 4, 6, 7, 8, 9}},
        // Part 5: quads 0 (0,1,6,5) and 2 (2,3,8,7); used nodes 0,1,2,3,5,6,7,8.
        {5, {0, 2}, {10, 12}, {0, 1, 5, 4, 2, 3, 7, 6}, {0, 1, 2, 3, 5, 6, 7, 8}},
    };
    for (int p = 0; p < 2; ++p)
    {
        SCOPED_TRACE(p);
        const XJDataFEMPart* part = g->GetPart(p);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetID(), expect[p].id);
        EXPECT_EQ(part->GetGeometry(), g.Get());
        const XJDataFEMElements* e = part->GetElements();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetNumElements(), 2);
        // With a single element type there is no type buffer; the common type answers for the set,
        // and element k starts at 4 * k in the connectivity.
        EXPECT_EQ(e->GetElementTypes(), nullptr);
        EXPECT_EQ(e->GetCommonElementType(), XJET_Quad);
        EXPECT_EQ(Ints(e->GetGlobalIndexArray()), expect[p].globals);
        EXPECT_EQ(Ints(e->GetElementIDArray()), expect[p].elementIDs);
        EXPECT_EQ(Connectivity(*e), expect[p].connectivity);
        EXPECT_EQ(e->GetStartIndex(1), 4);

        const XJNodes* own = part->GetNodes();
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, nodes.Get());
        EXPECT_EQ(SourceIndices(*own), expect[p].sources);
        ASSERT_EQ(own->GetNumNodes(), 8);
        for (int j = 0; j < 8; ++j)
        {
            // Own node j has to carry the ID and position of the model node it came from, so both
            // are compared through the source index and not at position j of the source.
            const int source = expect[p].sources[size_t(j)];
            EXPECT_EQ(own->GetID(j), 100 + source);
            EXPECT_EQ(own->GetCoordinates()[j], nodes->GetCoordinates()[source]);
        }
    }
    // The source model is left as it was.
    EXPECT_EQ(Connectivity(*quads.Get()),
              (std::vector<int>{0, 1, 6, 5, 1, 2, 7, 6, 2, 3, 8, 7, 3, 4, 9, 8}));
}

TEST(FemGeoCreateParts, SinglePartKeepsOnlyUsedNodesRenumbered)
{
    // Node 0 is used by nothing; one quad and one triangle, IDs given.
    Ref<XJNodes> nodes(NewStripNodes(false));
    Ref<XJDataFEMElements> source(new XJDataFEMElements());
    // The nodes are listed out of order on purpose. Own nodes are numbered by ascending source
    // index, not by first use: 1, 2, 3, 7, 8 become 0 to 4, so (7, 8, 3, 2) turns into (3, 4, 2,
    // 1) and (2, 3, 1) into (1, 2, 0).
    Add(*source.Get(), XJET_Quad, {7, 8, 3, 2});
    Add(*source.Get(), XJET_Triangle, {2, 3, 1});
    XJIntArray partIDs(9, 9);
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());

    ASSERT_TRUE(g->CreateParts(*source.Get(), *nodes.Get(), partIDs));
    ASSERT_EQ(g->GetNumParts(), 1);
    const XJDataFEMPart* part = g->GetPart(0);
    const XJNodes* own = part->GetNodes();
    EXPECT_EQ(SourceIndices(*own), (std::vector<int>{1, 2, 3, 7, 8}));
    EXPECT_FALSE(own->HasIDs());
    const XJDataFEMElements* e = part->GetElements();
    EXPECT_EQ(Connectivity(*e), (std::vector<int>{3, 4, 2, 1, 1, 2, 0}));
    // Mixed types get a type buffer; no source ID array, no IDs.
    ASSERT_NE(e->GetElementTypes(), nullptr);
    EXPECT_EQ(e->GetElementType(0), XJET_Quad);
    EXPECT_EQ(e->GetElementType(1), XJET_Triangle);
    EXPECT_EQ(e->GetElementIDArray(), nullptr);
    // The elements were added without a global index, so their positions in the source, 0 and 1,
    // are recorded instead.
    EXPECT_EQ(Ints(e->GetGlobalIndexArray()), (std::vector<int>{0, 1}));
}

TEST(FemGeoCreateParts, SourceGlobalIndicesAndPropertiesCarryOver)
{
    Ref<XJNodes> nodes(NewStripNodes(false));
    Ref<XJDataFEMElements> source(new XJDataFEMElements());
    // The global indices 40 to 42 differ from the positions 0 to 2, so the checks can tell whether
    // an index given by the source is kept or replaced by the position.
    Add(*source.Get(), XJET_Quad, {0, 1, 6, 5}, 1, 40);
    Add(*source.Get(), XJET_Triangle, {1, 2, 6}, 2, 41);
    Add(*source.Get(), XJET_Quad, {2, 3, 8, 7}, 3, 42);
    XJIntArray props(7, 8, 9);
    ASSERT_TRUE(source->AddUserPropertyArray(props));
    XJIntArray partIDs(2, 1, 2);
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());

    ASSERT_TRUE(g->CreateParts(*source.Get(), *nodes.Get(), partIDs));
    ASSERT_EQ(g->GetNumParts(), 2);
    const XJDataFEMElements* one = g->GetPart(0)->GetElements();
    const XJDataFEMElements* two = g->GetPart(1)->GetElements();
    EXPECT_EQ(Ints(one->GetGlobalIndexArray()), (std::vector<int>{41}));
    EXPECT_EQ(Ints(two->GetGlobalIndexArray()), (std::vector<int>{40, 42}));
    EXPECT_EQ(one->GetCommonElementType(), XJET_Triangle);
    // The first argument picks the property array, the second the element within the part. The
    // values have to move with their elements: part 2 holds source elements 0 and 2 and so reads 7
    // and 9.
    EXPECT_EQ(one->GetUserProperty(0, 0), 8);
    EXPECT_EQ(two->GetUserProperty(0, 0), 7);
    EXPECT_EQ(two->GetUserProperty(0, 1), 9);
}

TEST(FemGeoCreateParts, RefusesBadInput)
{
    Ref<XJNodes> nodes(NewStripNodes(false));
    Ref<XJDataFEMElements> quads(NewStripQuads());
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());

    // An empty ID list is an error; it does not mean that the whole model goes into one part.
    XJIntArray none;
    EXPECT_FALSE(g->CreateParts(*quads.Get(), *nodes.Get(), none));
    // One ID short: reading past the list would be out of bounds.
    XJIntArray shortList(1, 1, 1);
    EXPECT_FALSE(g->CreateParts(*quads.Get(), *nodes.Get(), shortList));
    // Both refusals come before the first part is added, so the geometry is still empty.
    EXPECT_EQ(g->GetNumParts(), 0);

    // A part ID already present stops the split; parts added before stay.
    XJDataFEMPart* existing = new XJDataFEMPart();
    existing->SetID(5);
    ASSERT_EQ(g->AddPart(existing), 0);
    // Part 3 is handled first and appended at index 1, then part 5 clashes with the existing one.
    // A false result therefore does not mean that the geometry is unchanged.
    XJIntArray ids(3, 5, 3, 5);
    EXPECT_FALSE(g->CreateParts(*quads.Get(), *nodes.Get(), ids));
    ASSERT_EQ(g->GetNumParts(), 2);
    EXPECT_EQ(g->GetPart(0), existing);
    EXPECT_EQ(g->GetPart(1)->GetID(), 3);
}

TEST(FemGeoCreateParts, ElementNodesOutsideTheNodesFail)
{
    Ref<XJNodes> nodes(NewStripNodes(false));
    Ref<XJDataFEMElements> source(new XJDataFEMElements());
    Add(*source.Get(), XJET_Quad, {0, 1, 6, 5});
    // The strip has only nodes 0 to 9, so index 60 points past them. The good quad has the lower
    // part ID and is split first.
    Add(*source.Get(), XJET_Quad, {1, 2, 7, 60});
    XJIntArray ids(1, 2);
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    EXPECT_FALSE(g->CreateParts(*source.Get(), *nodes.Get(), ids));
    // The good part got its own nodes before the bad one was met.
    ASSERT_GE(g->GetNumParts(), 1);
    EXPECT_EQ(SourceIndices(*g->GetPart(0)->GetNodes()), (std::vector<int>{0, 1, 5, 6}));
}

// ---------------------------------------------------------------------------
TEST(FemGeoSplitNodes, SharedNodesBecomeOwnForElementsAndSurfaces)
{
    Ref<XJNodes> shared(NewStripNodes(true));
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());

    XJDataFEMPart* a = new XJDataFEMPart();
    a->SetID(1);
    XJDataFEMElements* e = new XJDataFEMElements();
    Add(*e, XJET_Quad, {3, 4, 9, 8});
    a->SetElements(e);
    a->SetNodes(shared.Get());

    XJDataFEMPart* b = new XJDataFEMPart();
    b->SetID(2);
    // This part has a surface and no elements, so the nodes it uses must be gathered from its
    // polygons. The triangle (5, 0, 6) uses 0, 5, 6 in ascending order and is rewritten to (1, 0,
    // 2).
    XJPartIFS* ifs = new XJPartIFS();
    const int tri[3] = {5, 0, 6};
    ASSERT_TRUE(ifs->AddGrowPolygon(tri, 3, -1));
    b->SetIFS(ifs);
    b->SetNodes(shared.Get());

    ASSERT_EQ(g->AddPart(a), 0);
    ASSERT_EQ(g->AddPart(b), 1);
    // Read after the setup calls, because SetNodes has already counted once. The split must add
    // exactly one more change, which is what tells a search tree that it is out of date.
    const int countA = a->GetNodeChangeCount();

    ASSERT_TRUE(g->SplitSharedNodes());
    EXPECT_EQ(a->GetNodeChangeCount(), countA + 1);
    EXPECT_EQ(SourceIndices(*a->GetNodes()), (std::vector<int>{3, 4, 8, 9}));
    // Used nodes 3, 4, 8, 9 become 0, 1, 2, 3, so the quad (3, 4, 9, 8) reads (0, 1, 3, 2). Own
    // node 3 is model node 9 and keeps its ID 109.
    EXPECT_EQ(Connectivity(*a->GetElements()), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(a->GetNodes()->GetID(3), 109);
    EXPECT_EQ(SourceIndices(*b->GetNodes()), (std::vector<int>{0, 5, 6}));
    EXPECT_EQ(Ints(&b->GetIFS()->GetPolygonNodeIndices()), (std::vector<int>{1, 0, 2}));
    // Only the test holds the shared object now.
    EXPECT_EQ(XJRefCountClass::GetRefCount(shared.Get()), 1);

    // Now the parts have different node objects: nothing to do.
    const XJNodes* ownA = a->GetNodes();
    // Having nothing to split counts as success, and the unchanged pointer shows that the nodes
    // were not copied a second time.
    EXPECT_TRUE(g->SplitSharedNodes());
    EXPECT_EQ(a->GetNodes(), ownA);
}

TEST(FemGeoSplitNodes, SplitWhenTheSharedObjectBelongsOnlyToTheParts)
{
    // The parts hold the last references to the shared object: it must
    // stay alive until every part has been copied.
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    // A plain pointer on purpose: the test takes no reference of its own. Once the parts have
    // swapped to their own nodes nobody holds this object, so the pointer must not be used after
    // the split.
    XJNodes* shared = NewStripNodes(false);
    for (int p = 0; p < 3; ++p)
    {
        XJDataFEMPart* part = new XJDataFEMPart();
        part->SetID(p);
        XJDataFEMElements* e = new XJDataFEMElements();
        Add(*e, XJET_Quad, {p, p + 1, p + 6, p + 5});
        part->SetElements(e);
        part->SetNodes(shared);
        g->AddPart(part);
    }
    ASSERT_TRUE(g->SplitSharedNodes());
    for (int p = 0; p < 3; ++p)
    {
        EXPECT_EQ(SourceIndices(*g->GetPart(p)->GetNodes()),
                  (std::vector<int>{p, p + 1, p + 5, p + 6}));
        // Own node 3 is the highest used index, p + 6, which lies in the upper row at x = p + 1.
        // For p = 2 that is model node 8 at (3, 1, 0).
        EXPECT_EQ(g->GetPart(p)->GetNodes()->GetCoordinates()[3],
                  XJVector(float(p + 1), 1.0f, 0.0f));
    }
}

TEST(FemGeoSplitNodes, FirstPartWithoutNodesFails)
{
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    XJDataFEMPart* a = new XJDataFEMPart();
    a->SetID(1);
    XJDataFEMPart* b = new XJDataFEMPart();
    b->SetID(2);
    g->AddPart(a);
    g->AddPart(b);
    // Neither part has nodes. Two missing node objects must not be taken for "already separate",
    // which would report success.
    EXPECT_FALSE(g->SplitSharedNodes());
}

// ---------------------------------------------------------------------------
TEST(FemGeoPart, SettersCountEveryChangeEvenOfTheSameObject)
{
    Ref<XJDataFEMPart> part(new XJDataFEMPart());
    EXPECT_EQ(part->GetID(), -1);
    EXPECT_EQ(part->GetNodeChangeCount(), 0);
    XJNodes* nodes = NewCubeNodes(0.0f);
    part->SetNodes(nodes);
    // The part holds the only reference. Setting the same object must not let the count drop to
    // zero on the way, or the nodes would be deleted while being set; the count ends at 1 and the
    // change is still counted.
    part->SetNodes(nodes);
    EXPECT_EQ(part->GetNodeChangeCount(), 2);
    EXPECT_EQ(XJRefCountClass::GetRefCount(nodes), 1);
    XJDataFEMElements* e = new XJDataFEMElements();
    part->SetElements(e);
    part->SetElements(e);
    // Counts a change without replacing the element set, for code that has edited the elements in
    // place. Two sets and one touch give 3.
    part->TouchElements();
    EXPECT_EQ(part->GetElementChangeCount(), 3);
    XJPartIFS* ifs = new XJPartIFS();
    part->SetIFS(ifs);
    // Clearing the surface is a change like setting one, so the counter goes to 2.
    part->SetIFS(nullptr);
    EXPECT_EQ(part->GetIFSChangeCount(), 2);
    EXPECT_EQ(part->GetIFS(), nullptr);
}

TEST(FemGeoPart, SearchTreeRebuildsOnlyWhenACounterChanged)
{
    Ref<XJDataFEMPart> part(NewHexPart(1, 0.0f));
    // Outside the cube at x 0..1, inside it once the cube has moved to x 2..3. Whether the probe
    // is found thus shows which node positions the tree was built from.
    const XJVector probe(2.5f, 0.5f, 0.5f);
    ASSERT_TRUE(part->CreateSearchTree(false));
    ASSERT_NE(part->GetSearchTree(), nullptr);
    int element = -1;
    EXPECT_FALSE(part->GetSearchTree()->FindElement(probe, &element));

    // Move the cube to x 2..3 behind the part's back: the counters do not
    // change, so the tree keeps its old boxes.
    XJVector* p = part->GetNodes()->GetCoordinates();
    for (int i = 0; i < 8; ++i)
        p[i].x += 2.0f;
    // True means only that a tree exists afterwards, not that it was rebuilt. Code that writes
    // coordinates directly has to count the change itself or force the rebuild.
    ASSERT_TRUE(part->CreateSearchTree(false));
    EXPECT_FALSE(part->GetSearchTree()->FindElement(probe, &element));

    // Setting the same node object again counts a change: rebuilt.
    part->SetNodes(part->GetNodes());
    ASSERT_TRUE(part->CreateSearchTree(false));
    EXPECT_TRUE(part->GetSearchTree()->FindElement(probe, &element));
    EXPECT_EQ(element, 0);

    // Forced rebuild and deletion.
    for (int i = 0; i < 8; ++i)
        p[i].x -= 2.0f;
    // The counters have not moved since the last build, so only the forced flag brings in the
    // restored positions. A tree left as it was would still find the probe.
    ASSERT_TRUE(part->CreateSearchTree(true));
    EXPECT_FALSE(part->GetSearchTree()->FindElement(probe, &element));
    part->DeleteSearchTree();
    EXPECT_EQ(part->GetSearchTree(), nullptr);
}

TEST(FemGeoPart, SearchTreeOfPartWithoutElementsFindsNothing)
{
    Ref<XJDataFEMPart> part(new XJDataFEMPart());
    part->SetNodes(NewCubeNodes(0.0f));
    // A part with nodes and no elements still gets a tree, so callers can search without checking
    // for an empty part first.
    ASSERT_TRUE(part->CreateSearchTree(false));
    int element = 7;
    EXPECT_FALSE(part->GetSearchTree()->FindElement(XJVector(0.5f, 0.5f, 0.5f), &element));
    // A failed search leaves the output as it was, so the return value has to be tested before the
    // index is used.
    EXPECT_EQ(element, 7);
}

TEST(FemGeoPart, ItemAccessNeedsItsMembers)
{
    Ref<XJDataFEMPart> part(new XJDataFEMPart());
    XJNode node;
    XJElement element;
    XJPolygon polygon;
    // With no nodes, elements or surface set, each accessor reports false instead of reaching
    // through a null member.
    EXPECT_FALSE(part->GetNode(0, &node));
    EXPECT_FALSE(part->SetNode(0, node));
    EXPECT_FALSE(part->GetElement(0, &element, false, false));
    EXPECT_FALSE(part->GetPolygon(0, &polygon, false, false));
    XJIntArray list;
    EXPECT_FALSE(part->FindElementsUsingNodeID(1, &list));
}

TEST(FemGeoPart, ElementsAndPolygonsWithNodeIDsOrRecords)
{
    Ref<XJDataFEMPart> part(NewHexPart(4, 10.0f));
    XJElement plain, ids, records;
    ASSERT_TRUE(part->GetElement(0, &plain, false, false));
    EXPECT_EQ(Ints(plain.GetConnects()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(plain.GetID(), 54);
    // The third argument swaps node indices for node IDs, here index + 1, which is why this list
    // is 1 to 8 where the plain one is 0 to 7.
    ASSERT_TRUE(part->GetElement(0, &ids, true, false));
    EXPECT_EQ(Ints(ids.GetConnects()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The fourth argument attaches full node records. Record 6 is corner (1, 1, 1) moved by x0 =
    // 10, so its x is 11 and its ID 7.
    ASSERT_TRUE(part->GetElement(0, &records, false, true));
    ASSERT_NE(records.GetNodes(), nullptr);
    EXPECT_EQ(records.GetNodes()[6].id, 7);
    EXPECT_FLOAT_EQ(records.GetNodes()[6].x, 11.0f);
    EXPECT_FALSE(part->GetElement(1, &plain, false, false));

    XJNode node;
    ASSERT_TRUE(part->GetNode(2, &node));
    EXPECT_EQ(node.id, 3);
    EXPECT_FALSE(part->GetNode(8, &node));
    const int before = part->GetNodeChangeCount();
    node.x = 99.0f;
    ASSERT_TRUE(part->SetNode(2, node));
    // Writing through SetNode counts as a node change, unlike writing to the coordinate array
    // directly, so the next CreateSearchTree call rebuilds without being forced.
    EXPECT_EQ(part->GetNodeChangeCount(), before + 1);
    EXPECT_FLOAT_EQ(part->GetNodes()->GetCoordinates()[2].x, 99.0f);

    XJIntArray users;
    // The search goes from node ID to node index to elements: ID 6 is node 5, used by element 0.
    // An ID that no node has gives false.
    ASSERT_TRUE(part->FindElementsUsingNodeID(6, &users));
    EXPECT_EQ(Ints(&users), (std::vector<int>{0}));
    EXPECT_FALSE(part->FindElementsUsingNodeID(60, &users));

    XJPartIFS* ifs = new XJPartIFS();
    const int quad[4] = {4, 5, 6, 7};
    ASSERT_TRUE(ifs->AddGrowPolygon(quad, 4, 3));
    part->SetIFS(ifs);
    XJPolygon polygon;
    ASSERT_TRUE(part->GetPolygon(0, &polygon, true, false));
    EXPECT_EQ(Ints(polygon.GetNodeList()), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_FALSE(part->GetPolygon(1, &polygon, false, false));
}

TEST(FemGeoPart, TransformationAndKeys)
{
    Ref<XJDataFEMPart> part(new XJDataFEMPart());
    // A part starts without a transformation; null means none was set, not an identity matrix.
    EXPECT_EQ(part->GetTransformation(), nullptr);
    XJMatrix4 m;
    // Each entry gets a different value, so a swapped or transposed copy would show.
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i);
    ASSERT_TRUE(part->SetTransformation(m));
    ASSERT_NE(part->GetTransformation(), nullptr);
    EXPECT_EQ(part->GetTransformation()->m[13], 13.0f);

    part->SetID(8);
    XJPartKey key;
    part->GetPartKey(&key);
    // The key pairs the geometry's ID with the part's ID. Outside a geometry the first half is -1,
    // as is the index in the geometry.
    EXPECT_EQ(key, XJPartKey(-1, 8));
    EXPECT_EQ(part->GetIndexInGeometry(), -1);
    XJPartBlockIDs blocks;
    part->GetBlockIDs(&blocks);
    EXPECT_EQ(blocks.nodeBlockID, -1);
    // The block IDs are read, changed in one field and written back as a whole, so the other
    // fields keep their values.
    blocks.nodeBlockID = 4;
    part->SetBlockIDs(blocks);
    EXPECT_EQ(part->GetNodeBlockID(), 4);
}

TEST(FemGeoPart, RegionSelectionByWholeElementOrFace)
{
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    g->SetID(2);
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetID(6);
    // The strip gives nodes 0 to 9 at z = 0 and the loop below adds 10 to 19 at z = 1, so node i +
    // 10 lies above node i.
    XJNodes* nodes = NewStripNodes(false);
    // Two hexes over the strip (z 0..1) and one quad.
    for (int i = 0; i < 10; ++i)
        nodes->AddNode(XJVector(float(i % 5), float(i / 5), 1.0f));
    XJDataFEMElements* e = new XJDataFEMElements();
    // Element 0 spans x 0..1 and element 1 spans x 3..4. The quad after them covers x 1..2 at z =
    // 0, between the two.
    Add(*e, XJET_Hexahedron, {0, 1, 6, 5, 10, 11, 16, 15});
    Add(*e, XJET_Hexahedron, {3, 4, 9, 8, 13, 14, 19, 18});
    Add(*e, XJET_Quad, {1, 2, 7, 6});
    part->SetElements(e);
    part->SetNodes(nodes);
    g->AddPart(part);

    // The region holds the plane x = 1 only: no element lies wholly in it,
    // but the first hex has a face there.
    XJBoundingBox box;
    box.Set(0.9f, -1.0f, -1.0f, 1.1f, 2.0f, 2.0f);
    const BoxRegion region(box);
    XJDataSet set;
    // Hex 0 is taken through its face of nodes 1, 6, 11 and 16 at x = 1. The quad also has an edge
    // there, but its nodes 2 and 7 at x = 2 lie outside and it has no faces to fall back on.
    ASSERT_TRUE(g->AddItemsInRegionToSet(region, &set));
    ASSERT_EQ(set.GetNumItems(), 1);
    EXPECT_EQ(set.GetItem(0)->geometryID, 2);
    EXPECT_EQ(set.GetItem(0)->partID, 6);
    EXPECT_EQ(set.GetItem(0)->itemIndex, 0);

    // The quad is tested as a whole; the flags filter out element 0.
    box.Set(0.9f, -1.0f, -1.0f, 2.1f, 2.0f, 2.0f);
    const BoxRegion wider(box);
    XJUbyteArray flags;
    const uint8_t f[3] = {0, 1, 1};
    flags.SetData(f, 3);
    XJDataSet filtered;
    // The last argument is the flag value that lets an element through. Hex 0 touches the region
    // but has flag 0, hex 1 passes the flags but lies at x 3..4, which leaves the quad.
    ASSERT_TRUE(part->AddItemsInRegionToSet(wider, &filtered, &flags, 1, 1));
    ASSERT_EQ(filtered.GetNumItems(), 1);
    EXPECT_EQ(filtered.GetItem(0)->itemIndex, 2);

    // A flag array shorter than the part: the elements past it read as flag
    // 0 (and are never read from beyond the array).
    XJUbyteArray shortFlags;
    const uint8_t one[1] = {1};
    shortFlags.SetData(one, 1);
    XJDataSet unflagged;
    // Now flag 0 is wanted. Element 0 is flagged 1 and drops out, elements 1 and 2 read as 0, and
    // of those only the quad lies in the region.
    ASSERT_TRUE(part->AddItemsInRegionToSet(wider, &unflagged, &shortFlags, 1, 0));
    ASSERT_EQ(unflagged.GetNumItems(), 1);
    EXPECT_EQ(unflagged.GetItem(0)->itemIndex, 2);

    EXPECT_TRUE(part->AnyNodeInRegion(region));
    box.Set(7.0f, 7.0f, 7.0f, 8.0f, 8.0f, 8.0f);
    EXPECT_FALSE(part->AnyNodeInRegion(BoxRegion(box)));
    Ref<XJDataFEMPart> empty(new XJDataFEMPart());
    // A part without nodes or elements reports failure, which callers can tell apart from a valid
    // search that found nothing.
    EXPECT_FALSE(empty->AddItemsInRegionToSet(region, &set, nullptr, 0, 0));
}

// ---------------------------------------------------------------------------
TEST(FemGeoGeometry, PartListRefusesDuplicatesAndKeepsBackPointers)
{
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    g->SetID(3);
    Ref<XJDataFEMPart> a(new XJDataFEMPart());
    a->SetID(1);
    Ref<XJDataFEMPart> b(new XJDataFEMPart());
    b->SetID(2);
    Ref<XJDataFEMPart> dup(new XJDataFEMPart());
    dup->SetID(1);

    EXPECT_EQ(g->AddPart(a.Get()), 0);
    // The refused part gets neither a slot nor a back pointer, so its holder can still add it
    // elsewhere.
    EXPECT_EQ(g->AddPart(dup.Get()), -1);
    EXPECT_EQ(dup->GetGeometry(), nullptr);
    // A null part is accepted and takes up slot 1. It counts in GetNumParts and shifts later
    // indices, so code that walks the parts has to expect empty slots.
    EXPECT_EQ(g->AddPart(nullptr), 1);
    EXPECT_EQ(g->AddPart(b.Get()), 2);
    EXPECT_EQ(g->GetNumParts(), 3);
    EXPECT_EQ(g->FindPart(2), b.Get());
    EXPECT_EQ(g->GetPartIndex(2), 2);
    EXPECT_EQ(g->GetPartIndex(9), -1);
    EXPECT_EQ(b->GetGeometryID(), 3);
    EXPECT_EQ(b->GetIndexInGeometry(), 2);
    // One reference belongs to the test and one to the geometry.
    EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);

    // The target slot is empty, but ID 1 is in use in slot 0; the duplicate check covers the whole
    // list.
    EXPECT_FALSE(g->SetPart(1, dup.Get()));
    EXPECT_FALSE(g->DetachPart(1));
    // Detaching closes the gap: the empty slot moves to index 0 and part 2 to index 1. Part
    // indices held from before are out of date after this call.
    EXPECT_TRUE(g->DetachPart(0));
    EXPECT_EQ(g->GetNumParts(), 2);
    EXPECT_EQ(g->GetPart(1), b.Get());
    // The detached reference is the caller's now.
    EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);
    // DetachPart hands over the geometry's reference without releasing it, so it has to be
    // released by hand here. Leaving this out would leak the part.
    XJRefCountClass::Release(a.Get());
    EXPECT_EQ(a->GetGeometry(), nullptr);

    EXPECT_TRUE(g->SetPart(0, a.Get()));
    EXPECT_EQ(a->GetGeometry(), g.Get());
    // The part in the slot has the same ID as the new one, and that too counts as a duplicate: a
    // part cannot be replaced directly by another with its own ID.
    EXPECT_TRUE(g->SetPart(0, dup.Get()) == false);
    // Unlike DetachPart, removal releases the geometry's reference as well as clearing the back
    // pointer, so part 2 is left with the test's reference alone.
    g->RemoveParts(1);
    EXPECT_EQ(g->GetNumParts(), 1);
    EXPECT_EQ(b->GetGeometry(), nullptr);
    EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 1);
}

// A part replaced in its slot lives on with its other holder; it must not
// point at the geometry, which no longer lists it and may go first.
TEST(FemGeoGeometry, ReplacedPartForgetsTheGeometry)
{
    Ref<XJDataFEMPart> first(new XJDataFEMPart());
    first->SetID(1);
    Ref<XJDataFEMPart> second(new XJDataFEMPart());
    second->SetID(2);
    {
        // The geometry lives only inside this block, while both parts are held outside it and
        // outlast it.
        Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
        g->SetID(7);
        ASSERT_EQ(g->AddPart(first.Get()), 0);
        ASSERT_TRUE(g->SetPart(0, second.Get()));
        EXPECT_EQ(first->GetGeometry(), nullptr);
        EXPECT_EQ(first->GetGeometryID(), -1);
        EXPECT_EQ(second->GetGeometryID(), 7);
    }
    // The geometry is gone by now, so a back pointer left in the part would be followed into freed
    // memory here.
    EXPECT_EQ(first->GetGeometryID(), -1);
    EXPECT_EQ(first->GetIndexInGeometry(), -1);
}

TEST(FemGeoGeometry, DestructionClearsBackPointers)
{
    // Declared before the block so that it outlives the geometry. The part is still listed when
    // the geometry goes, so the destructor has to clear the pointer.
    Ref<XJDataFEMPart> part(new XJDataFEMPart());
    {
        Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
        g->AddPart(part.Get());
        EXPECT_EQ(part->GetGeometry(), g.Get());
    }
    EXPECT_EQ(part->GetGeometry(), nullptr);
    EXPECT_EQ(part->GetGeometryID(), -1);
}

TEST(FemGeoGeometry, SumsLookupsAndBox)
{
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    XJDataFEMPart* a = NewHexPart(1, 0.0f);
    XJDataFEMPart* b = NewHexPart(2, 5.0f);
    XJPartIFS* ifs = new XJPartIFS();
    const int quad[4] = {0, 1, 2, 3};
    ifs->AddGrowPolygon(quad, 4, -1);
    b->SetIFS(ifs);
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.m[13] = 10.0f; // y + 10
    b->SetTransformation(shift);
    g->AddPart(a);
    // The empty slot sits between the real parts, so each sum and lookup below has to step over
    // it, and part 2 ends up at index 2.
    g->AddPart(nullptr);
    g->AddPart(b);

    EXPECT_EQ(g->GetNumNodes(), 16);
    EXPECT_EQ(g->GetNumElements(), 2);
    EXPECT_EQ(g->GetNumConnectivityEntries(), 16);
    EXPECT_EQ(g->GetNumPolygons(), 1);
    EXPECT_EQ(g->GetNumPolygonNodes(), 4);

    int index = -1, partIndex = -1;
    // Both parts have a node with ID 4. The search goes by part order, so the first part's node 3
    // is reported.
    ASSERT_TRUE(g->FindNodeByID(4, &index, &partIndex));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(partIndex, 0);
    ASSERT_TRUE(g->FindElementByID(52, &index, &partIndex));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(partIndex, 2);
    EXPECT_FALSE(g->FindElementByID(53, &index, &partIndex));

    XJBoundingBox box;
    // The box takes in each part's transformation: part 2 spans x 5..6 and y 0..1, and its shift
    // moves y to 10..11. Joined with the cube at 0..1 this gives a maximum of (6, 11, 1).
    ASSERT_TRUE(g->GetBoundingBox(&box));
    EXPECT_EQ(box.min, XJVector(0, 0, 0));
    EXPECT_EQ(box.max, XJVector(6, 11, 1));

    Ref<XJDataFEMGeometry> empty(new XJDataFEMGeometry());
    EXPECT_FALSE(empty->GetBoundingBox(&box));
}

TEST(FemGeoGeometry, NodeOperationsMoveSharedNodesOnce)
{
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    XJNodes* shared = NewCubeNodes(0.0f);
    XJDataFEMPart* a = NewHexPart(1, 0.0f);
    XJDataFEMPart* b = NewHexPart(2, 0.0f);
    // Replaces the nodes that NewHexPart gave each part, so both parts now refer to one object,
    // while the LOD keeps nodes of its own.
    a->SetNodes(shared);
    b->SetNodes(shared);
    XJDataFEMPartLOD* lod = new XJDataFEMPartLOD();
    EXPECT_EQ(lod->GetDistance(), 3.4028235e38f);
    lod->SetNodes(NewCubeNodes(0.0f));
    EXPECT_EQ(a->AddLOD(lod), 0);
    g->AddPart(a);
    g->AddPart(b);
    const int before = b->GetNodeChangeCount();

    // Corner 6 starts at (1, 1, 1) and must end at (2, 3, 4). Moving the shared object once per
    // part would give (3, 5, 7).
    g->TranslateNodes(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(shared->GetCoordinates()[6], XJVector(2, 3, 4));
    EXPECT_EQ(a->GetLOD(0)->GetNodes()->GetCoordinates()[6], XJVector(2, 3, 4));
    // The nodes move once, but each part using them has to count the change, or the second part's
    // search tree would go stale unnoticed.
    EXPECT_EQ(b->GetNodeChangeCount(), before + 1);

    g->ScaleNodes(2.0f);
    EXPECT_EQ(shared->GetCoordinates()[6], XJVector(4, 6, 8));

    XJMatrix4 m;
    m.SetIdentity();
    m.m[12] = -4.0f;
    g->TransformNodes(m);
    EXPECT_EQ(shared->GetCoordinates()[6], XJVector(0, 6, 8));
    // LOD nodes follow the same steps: corner 0 goes from (0, 0, 0) to (1, 2, 3), is doubled to
    // (2, 4, 6) and shifted to (-2, 4, 6).
    EXPECT_EQ(a->GetLOD(0)->GetNodes()->GetCoordinates()[0], XJVector(-2, 4, 6));
    XJBoundingBox box;
    ASSERT_TRUE(g->GetBoundingBox(&box));
    EXPECT_EQ(box.min, XJVector(-2, 4, 6));
}

TEST(FemGeoGeometry, GlobalToLocalElementMapping)
{
    Ref<XJNodes> nodes(NewStripNodes(false));
    Ref<XJDataFEMElements> quads(NewStripQuads());
    XJIntArray partIDs(5, 3, 5, 3);
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    ASSERT_TRUE(g->CreateParts(*quads.Get(), *nodes.Get(), partIDs));
    XJIntArray parts, locals;
    ASSERT_TRUE(g->GetGlobalToLocalElementMapping(&parts, &locals));
    // The two arrays are read in pairs by global element index. Model element 3 maps to part index
    // 0 and local element 1; the first array holds part indices, not part IDs.
    EXPECT_EQ(Ints(&parts), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(Ints(&locals), (std::vector<int>{0, 0, 1, 1}));

    // A global index outside the model is skipped, not written: the first
    // index past the end included.
    for (const int outside : {4, 99, -1})
    {
        // This overwrites the global index of model element 3, so nothing maps to entry 3 any more
        // and it must read -1. The arrays keep four entries, one for each element in the parts.
        g->GetPart(0)->GetElements()->SetGlobalIndex(1, outside);
        // The output arrays still hold the previous mapping, so the -1 in entry 3 also shows that
        // they are filled afresh on each call.
        ASSERT_TRUE(g->GetGlobalToLocalElementMapping(&parts, &locals));
        EXPECT_EQ(Ints(&parts), (std::vector<int>{1, 0, 1, -1})) << outside;
        EXPECT_EQ(Ints(&locals), (std::vector<int>{0, 0, 1, -1})) << outside;
    }
}

// ---------------------------------------------------------------------------
TEST(FemGeoResults, ModelArraysFollowTheSplit)
{
    Ref<XJNodes> nodes(NewStripNodes(true));
    Ref<XJDataFEMElements> quads(NewStripQuads());
    XJIntArray partIDs(5, 3, 5, 3);
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    ASSERT_TRUE(g->CreateParts(*quads.Get(), *nodes.Get(), partIDs));

    // One value per model element and per model node.
    XJFloatArray perElement;
    for (int i = 0; i < 4; ++i)
        perElement.SetGrow(i, float(10 * i));
    Ref<XJDataScalarResult> elementResult(new XJDataScalarResult());
    // Values are handed out through the global indices of each part's elements, in the geometry's
    // part order. Part 3 holds model elements 1 and 3 and gets 10 and 30; part 5 gets 0 and 20.
    ASSERT_TRUE(elementResult->CreateParts(XJ_RM_PER_ELEMENT, perElement, g.Get()));
    ASSERT_EQ(elementResult->GetNumParts(), 2);
    EXPECT_EQ(elementResult->GetPartResult(0)->GetValue(0), 10.0f);
    EXPECT_EQ(elementResult->GetPartResult(0)->GetValue(1), 30.0f);
    EXPECT_EQ(elementResult->GetPartResult(1)->GetValue(1), 20.0f);

    XJVectorArray perNode;
    for (int i = 0; i < 10; ++i)
        perNode.SetGrow(i, XJVector(float(i), 0.0f, 0.0f));
    Ref<XJDataVectorResult> vectors(new XJDataVectorResult());
    ASSERT_TRUE(vectors->CreateParts(perNode, g.Get()));
    const XJDataFEMPart* part3 = g->GetPart(0);
    const XJDataPartVectorResult* v3 = vectors->GetPartResult(0);
    ASSERT_EQ(v3->GetNumVectors(), 8);
    EXPECT_EQ(v3->GetVector(4).x, 6.0f); // own node 4 is model node 6
    // Element ID 13 is the part's local element 1, and that position is used directly as the index
    // into the vectors, even though these vectors were given per node.
    EXPECT_EQ(v3->GetVectorByElementID(13, part3), v3->GetVector(1));
    XJDataPartVectorResult* writable = vectors->GetPartResult(0);
    ASSERT_TRUE(writable->SetVectorByID(109, XJVector(0, 0, 9), part3));
    EXPECT_EQ(writable->GetVector(7), XJVector(0, 0, 9));
    // Node ID 100 belongs to model node 0, which part 3 does not use, so there is nothing to write
    // to and the call fails.
    EXPECT_FALSE(writable->SetVectorByID(100, XJVector(0, 0, 9), part3));

    // Node averages through the part and through the geometry agree.
    ASSERT_TRUE(elementResult->ComputeNodeAverage(g.Get()));
    XJDataPartScalarResult* first = elementResult->GetPartResult(0);
    ASSERT_EQ(first->GetNumNodeAverageResults(), 8);
    const float shared = first->GetNodeAverageValue(2); // model node 3: quad 3 only
    // Averaging stays within the part. Model node 3 also belongs to quad 2 in part 5 with value
    // 20, and counting that one would give 25.
    EXPECT_EQ(shared, 30.0f);
    ASSERT_TRUE(first->ComputeNodeAverage(part3));
    EXPECT_EQ(first->GetNodeAverageValue(2), shared);

    // Removing the part's first element takes its value along.
    XJIntArray gone(0);
    ASSERT_TRUE(first->RemoveItems(false, gone, part3));
    // The remaining value moves down to index 0. The part is passed as const and keeps both
    // elements, so its element indices no longer match this result.
    EXPECT_EQ(first->GetNumResults(), 1);
    EXPECT_EQ(first->GetValue(0), 30.0f);
}

} // namespace FemGeoTest

// A query given part and element ids resolves them against a real geometry.
TEST(FemGeoQuery, ResolvesPartAndElementIDs)
{
    using namespace FemGeoTest;
    Ref<XJNodes> nodes(NewStripNodes(true));
    Ref<XJDataFEMElements> quads(NewStripQuads());
    XJIntArray partIDs(5, 3, 5, 3);
    Ref<XJDataFEMGeometry> g(new XJDataFEMGeometry());
    ASSERT_TRUE(g->CreateParts(*quads.Get(), *nodes.Get(), partIDs));

    XJFEMQuerySpec spec;
    spec.m_iMapping = 2;
    spec.SetGeometry(g.Get());
    XJFEMQueryItem item;
    // Each pair holds an index first and an ID second. The -1 marks an index still to be found;
    // ResolveItemIndices fills it in from the ID.
    item.m_part.Set(-1, 3);
    item.m_item.Set(-1, 13);
    XJFEMQueryItemArray items;
    items.SetAt(0, item);
    item.m_part.Set(-1, 5);
    // No element has ID 99. The part of this item can still be resolved, so its part index is
    // filled in while the element index stays at -1.
    item.m_item.Set(-1, 99);
    items.SetAt(1, item);
    spec.SetItems(items);
    // True does not mean that each item was found, so a caller has to check the indices for -1
    // item by item.
    ASSERT_TRUE(spec.ResolveItemIndices());
    EXPECT_EQ(spec.GetItem(0).m_part.first, 0);
    EXPECT_EQ(spec.GetItem(0).m_item.first, 1);
    EXPECT_EQ(spec.GetItem(1).m_part.first, 1);
    EXPECT_EQ(spec.GetItem(1).m_item.first, -1);
}

} // namespace test_fem_geometry
