/*
 * Builds small face sets in memory and compares their polygons, starts, IDs, edge types and node
 * numbers with values worked out by hand. A face set is one flat list of node indices cut into
 * polygons, either by a start array or by one uniform node count, with 255 standing for no usable
 * uniform count. Most tests build through Fill, which numbers its IDs from 100, then edit and read
 * back through PolygonOf or AllPolygons, so a broken structure shows up next to the wrong values.
 * The IfsPart tests work on the part wrapper, which adds a serial number, edge types and a face
 * set that several holders can share.
 */
#include "XJOIFS.h"
#include "XJORef.h"
#include "corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs
{

namespace
{
// Polygons given as lists, added through the growing add.
void Fill(XJIFS& ifs, const std::vector<std::vector<int>>& polygons, bool withIDs = false)
{
    // The ID array goes in before the first add, so that each polygon gets its entry as it
    // arrives: polygon 0 gets 100, polygon 3 gets 103. A list shorter than the polygon count fails
    // IsValid.
    if (withIDs)
        ifs.SetPolygonIDArray(new XJIntArray());
    for (size_t p = 0; p < polygons.size(); ++p)
    {
        const std::vector<int>& nodes = polygons[p];
        ASSERT_TRUE(ifs.AddGrowPolygon(nodes.data(), static_cast<unsigned char>(nodes.size()),
                                       withIDs ? int(100 + p) : -1));
    }
    // Growing adds leave the uniform count at 255 until this runs. The result is not checked here,
    // because callers also pass mixed sizes on purpose.
    ifs.ComputeNumNodesPerPolygon();
    EXPECT_TRUE(ifs.IsValid());
}

// Every read of a polygon first checks that the face set is whole.
std::vector<int> PolygonOf(const XJIFS& ifs, int i)
{
    EXPECT_TRUE(ifs.IsValid());
    const int* p = ifs.GetPolygonNodes(i);
    // The nodes are copied out, so the returned list stays usable after a later edit moves or
    // frees the index array.
    return std::vector<int>(p, p + ifs.GetPolygonNodeCount(i));
}

std::vector<std::vector<int>> AllPolygons(const XJIFS& ifs)
{
    std::vector<std::vector<int>> out;
    for (int i = 0; i < ifs.GetNumPolygons(); ++i)
        out.push_back(PolygonOf(ifs, i));
    return out;
}

std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}
} // namespace

// ---------------------------------------------------------------------------
// Building and queries

TEST(IfsBuild, GrowAddedTrianglesBecomeUniform)
{
    XJIFS ifs;
    for (int p = 0; p < 10; ++p)
    {
        const int tri[3] = {3 * p, 3 * p + 1, 3 * p + 2};
        ASSERT_TRUE(ifs.AddGrowPolygon(tri, 3, -1));
    }
    // Ten triangles were added, yet the count is still 255: adding does not work it out. Until it
    // is computed, the start array gives the position, 4 * 3 = 12.
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 255);
    EXPECT_EQ(ifs.GetPolygonStart(4), 12);
    ASSERT_TRUE(ifs.ComputeNumNodesPerPolygon());
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 3);
    EXPECT_EQ(ifs.GetPolygonStart(4), 12);
    // Without the start array the uniform value gives the same start.
    ifs.SetPolygonStartIndices(nullptr);
    // The polygon count is given again once the start array is gone. Starts then come from the
    // uniform count, so polygon 4 still begins at 4 * 3 = 12.
    ifs.SetNumPolygons(10);
    EXPECT_EQ(ifs.GetPolygonStart(4), 12);
    EXPECT_EQ(PolygonOf(ifs, 4), (std::vector<int>{12, 13, 14}));
}

TEST(IfsBuild, NodesPerPolygonOfMixedAndLargePolygons)
{
    XJIFS mixed;
    Fill(mixed, {{0, 1, 2}, {1, 2, 3, 4}});
    EXPECT_EQ(mixed.GetNumNodesPerPolygon(), 255);
    XJIFS pentagons;
    Fill(pentagons, {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}});
    // Both polygons have five nodes and the answer is still 255, so 255 must not be read as proof
    // of mixed sizes.
    EXPECT_EQ(pentagons.GetNumNodesPerPolygon(), 255);
    XJIFS noStarts;
    noStarts.SetNumPolygons(2);
    // With two polygons and no start array there is nothing to derive sizes from, so the call
    // reports failure and leaves 255.
    EXPECT_FALSE(noStarts.ComputeNumNodesPerPolygon());
    EXPECT_EQ(noStarts.GetNumNodesPerPolygon(), 255);
}

TEST(IfsBuild, AllocateThenAddElementPolygons)
{
    XJIFS ifs;
    // Room for two polygons and 4 + 3 = 7 node entries. The reservation adds no polygons, but the
    // three item flags exist at once and are zeroed.
    ASSERT_TRUE(ifs.Allocate(2, 7, true, 3, true, false, false));
    EXPECT_EQ(ifs.GetNumPolygons(), 0);
    EXPECT_EQ(ifs.GetNumItemFlags(), 3);
    EXPECT_EQ(ifs.GetItemFlags()[2], 0);
    const int element[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    const unsigned char face0[4] = {0, 3, 2, 1};
    const unsigned char face1[3] = {4, 5, 6};
    // The face lists hold positions within the element, not node numbers: {0, 3, 2, 1} picks 10,
    // 13, 12, 11 from the element's nodes. The last two arguments are the polygon ID and the face
    // number.
    ASSERT_TRUE(ifs.AddElementPolygon(element, face0, 4, 7, 0));
    ASSERT_TRUE(ifs.AddElementPolygon(element, face1, 3, 7, 1));
    ASSERT_TRUE(ifs.ComputeNumNodesPerPolygon());
    EXPECT_EQ(ifs.GetNumPolygons(), 2);
    EXPECT_EQ(PolygonOf(ifs, 0), (std::vector<int>{10, 13, 12, 11}));
    EXPECT_EQ(PolygonOf(ifs, 1), (std::vector<int>{14, 15, 16}));
    EXPECT_EQ(ifs.GetPolygonID(1), 7);
    EXPECT_EQ(ifs.GetFaceNumber(1), 1);
    EXPECT_EQ(ifs.GetPolygonNodeCounts()[0], 4);

    XJPolygon polygon;
    ASSERT_TRUE(ifs.GetPolygon(0, polygon));
    EXPECT_EQ(polygon.GetID(), 7);
    EXPECT_EQ(polygon.GetNumNodes(), 4);
}

TEST(IfsBuild, AddPolygonKeepsIDsAlignedForNegativeIDs)
{
    XJIFS ifs;
    ASSERT_TRUE(ifs.Allocate(3, 9, true, 0, false, true, false));
    // This face set is laid out by a uniform count instead of starts, so the count is set before
    // the first polygon goes in.
    ifs.SetNumNodesPerPolygon(3);
    const int a[3] = {0, 1, 2};
    ifs.AddPolygon(a, 3, 5);
    // A polygon with ID -1 still takes a slot in the ID list. If it were skipped, the 9 of the
    // third polygon would land at index 1 and be read for the wrong polygon.
    ifs.AddPolygon(a, 3, -1);
    ifs.AddPolygon(a, 3, 9);
    EXPECT_EQ(ifs.GetPolygonID(0), 5);
    EXPECT_EQ(ifs.GetPolygonID(1), -1);
    EXPECT_EQ(ifs.GetPolygonID(2), 9);
}

TEST(IfsBuild, AddPolygonBeyondTheReservationGrows)
{
    XJIFS ifs;
    ASSERT_TRUE(ifs.Allocate(1, 3, false, 0, false, false, false));
    const int q[4] = {0, 1, 2, 3};
    // The reservation covers one polygon and three entries, so even the first quad outgrows it.
    // After 50 quads there are 200 entries and the last one starts at 49 * 4 = 196.
    for (int k = 0; k < 50; ++k)
        ASSERT_TRUE(ifs.AddPolygon(q, 4, -1));
    EXPECT_EQ(ifs.GetNumPolygonNodes(), 200);
    EXPECT_EQ(ifs.GetPolygonStart(49), 196);
}

// Repeats are dropped between neighbours and across the closing edge, so {4, 4, 7, 9, 4} becomes
// {4, 7, 9}. A triangle that shrinks to two nodes, as {5, 5, 6} does, is refused unless
// keepCollapsed is set, while {1, 2} was a line from the start and passes. One distinct node is
// refused whatever the switches say. With removal off, {5, 5, 6} is stored as given.
TEST(IfsBuild, AddCleanPolygonTable)
{
    struct Case
    {
        std::vector<int> in;
        bool removeRepeated;
        bool keepCollapsed;
        bool accepted;
        std::vector<int> out;
    } cases[] = {
        {{4, 4, 7, 9, 4}, true, false, true, {4, 7, 9}},
        {{4, 4, 4}, true, false, false, {}},
        {{4, 4, 4}, false, false, false, {}},
        {{5, 5, 6}, true, false, false, {}},
        {{5, 5, 6}, true, true, true, {5, 6}},
        {{5, 5, 6}, false, false, true, {5, 5, 6}},
        {{8}, true, true, false, {}},
        {{1, 2}, true, false, true, {1, 2}},
    };
    for (const Case& c : cases)
    {
        XJIFS ifs;
        ASSERT_TRUE(ifs.Allocate(1, 8, true, 0, false, false, false));
        const bool ok = ifs.AddCleanPolygon(c.removeRepeated, c.keepCollapsed, c.in.data(),
                                            static_cast<unsigned char>(c.in.size()), 3);
        EXPECT_EQ(ok, c.accepted);
        if (c.accepted)
        {
            ASSERT_EQ(ifs.GetNumPolygons(), 1);
            EXPECT_EQ(PolygonOf(ifs, 0), c.out);
            EXPECT_EQ(ifs.GetPolygonID(0), 3);
        }
        else
        {
            // A refused polygon must leave no trace: a few nodes left at the end of the index list
            // would shift the start of the next polygon added.
            EXPECT_EQ(ifs.GetNumPolygons(), 0);
            EXPECT_EQ(ifs.GetNumPolygonNodes(), 0);
        }
    }
}

TEST(IfsBuild, FindPolygonOfPosition)
{
    XJIFS ifs;
    // The starts are 0, 3 and 7 over nine entries, so positions 3 to 6 belong to polygon 1.
    // Position 9 is one past the end and gives -1, just like a negative position.
    Fill(ifs, {{0, 1, 2}, {3, 4, 5, 6}, {7, 8}});
    EXPECT_EQ(ifs.FindPolygonOfPosition(0), 0);
    EXPECT_EQ(ifs.FindPolygonOfPosition(2), 0);
    EXPECT_EQ(ifs.FindPolygonOfPosition(3), 1);
    EXPECT_EQ(ifs.FindPolygonOfPosition(6), 1);
    EXPECT_EQ(ifs.FindPolygonOfPosition(7), 2);
    EXPECT_EQ(ifs.FindPolygonOfPosition(9), -1);
    EXPECT_EQ(ifs.FindPolygonOfPosition(-1), -1);

    XJIFS quads;
    Fill(quads, {{0, 1, 2, 3}, {4, 5, 6, 7}});
    EXPECT_EQ(quads.FindPolygonOfPosition(5), 1);
}

TEST(IfsBuild, AddPolygonsFromRecordsMakesMixed)
{
    XJIFS ifs;
    XJPolygon polygons[2];
    polygons[0].Set(1, 2, 3);
    polygons[0].SetID(4);
    // This record gets no ID. The first one has ID 4, which brings an ID list into being, so the
    // second has to be entered as -1 to keep the list as long as the polygon count.
    polygons[1].Set(4, 5, 6, 7);
    ASSERT_TRUE(ifs.AddPolygons(polygons, 2));
    EXPECT_EQ(ifs.GetNumPolygons(), 2);
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 255);
    EXPECT_EQ(ifs.GetPolygonID(0), 4);
    EXPECT_EQ(ifs.GetPolygonID(1), -1);
    EXPECT_EQ(PolygonOf(ifs, 1), (std::vector<int>{4, 5, 6, 7}));

    // A polygon holding node records cannot join an index list.
    XJPolygon records;
    XJNode n[3];
    records.CopyNodes(n, 3);
    EXPECT_FALSE(ifs.AddPolygon(records));
    EXPECT_EQ(ifs.GetNumPolygons(), 2);
}

TEST(IfsBuild, UsedNodesBoundingBox)
{
    XJNodes nodes;
    for (int i = 0; i < 5; ++i)
        nodes.AddNode(XJVector(float(i), 0.0f, 0.0f));
    XJIFS ifs;
    // Nodes 0 and 4 are in the array but in no polygon, so the box must run from x = 1 to x = 3
    // and not from 0 to 4.
    Fill(ifs, {{1, 2, 3}});
    XJBoundingBox box;
    ASSERT_TRUE(ifs.ComputeUsedNodesBoundingBox(nodes, box));
    EXPECT_FLOAT_EQ(box.min.x, 1.0f);
    EXPECT_FLOAT_EQ(box.max.x, 3.0f);
    EXPECT_FALSE(box.IsDirty());
}

TEST(IfsBuild, CopyKeepsEverything)
{
    XJIFS ifs;
    ASSERT_TRUE(ifs.Allocate(2, 7, true, 2, true, false, false));
    const int element[4] = {0, 1, 2, 3};
    const unsigned char quad[4] = {0, 1, 2, 3};
    const unsigned char tri[3] = {0, 1, 2};
    ifs.AddElementPolygon(element, quad, 4, 0, 2);
    ifs.AddElementPolygon(element, tri, 3, 1, 3);
    ifs.ComputeNumNodesPerPolygon();
    // The quad and the triangle each form one unbroken run, so ranges can be computed without
    // sorting, and the copy has ranges to carry over.
    ifs.ComputeTypeRanges(false);
    XJIFS copy(ifs);
    EXPECT_EQ(AllPolygons(copy), AllPolygons(ifs));
    EXPECT_EQ(copy.GetFaceNumber(1), 3);
    EXPECT_EQ(copy.GetPolygonID(1), 1);
    EXPECT_EQ(copy.GetNumItemFlags(), 2);
    EXPECT_TRUE(copy.HasTypeRanges());
    // Clearing the source shows that the copy holds its own arrays: it still has both polygons
    // afterwards.
    ifs.Clear();
    EXPECT_EQ(ifs.GetNumPolygons(), 0);
    EXPECT_EQ(copy.GetNumPolygons(), 2);
}

// ---------------------------------------------------------------------------
// Part face sets

TEST(IfsPart, SerialNumbersStayUnique)
{
    const XJRef<XJPartIFS> a(new XJPartIFS());
    const XJRef<XJPartIFS> b(new XJPartIFS());
    EXPECT_GT(b->GetSerialNumber(), a->GetSerialNumber());
    const int before = b->GetSerialNumber();
    b->Touch();
    EXPECT_EQ(b->GetSerialNumber(), before + 1);
    const XJRef<XJPartIFS> cRef(new XJPartIFS());
    XJPartIFS* c = cRef.Get();
    // Touch and construction must draw on the same numbering. Say a is 1 and b is 2: Touch moves b
    // to 3, and if construction did not know of that, c would also get 3 and two different face
    // sets would look the same.
    EXPECT_GT(c->GetSerialNumber(), b->GetSerialNumber());
    a->Touch();
    EXPECT_NE(a->GetSerialNumber(), c->GetSerialNumber());
}

TEST(IfsPart, CopySharesOrDuplicates)
{
    XJRef<XJPartIFS> a(new XJPartIFS());
    const int tri[3] = {0, 1, 2};
    a->AddGrowPolygon(tri, 3, -1);
    a->SetEdgeTypesOutOfDate(false);
    const XJRef<XJPartIFS> sharedRef(new XJPartIFS());
    XJPartIFS* shared = sharedRef.Get();
    // With true, both parts point at one face set. The edge types do not come along: they are
    // marked out of date in the new part although they were current in the source.
    ASSERT_TRUE(shared->Copy(*a, true));
    EXPECT_EQ(shared->GetIFS(), a->GetIFS());
    EXPECT_TRUE(shared->AreEdgeTypesOutOfDate());
    // The copy constructor takes the other path and duplicates the face set, so edits to one part
    // do not reach the other.
    XJPartIFS own(*a);
    EXPECT_NE(own.GetIFS(), a->GetIFS());
    EXPECT_EQ(own.GetNumPolygons(), 1);
    a.Reset();
    // The shared face set outlives the first holder.
    EXPECT_EQ(shared->GetNumPolygons(), 1);
}

// Each allocation refused in turn: the face set, or its copy, is made whole
// or not at all, with the failure noted and nothing thrown.
TEST(IfsPart, CreateAnswersARefusedAllocationWithNull)
{
    XJPartIFS source;
    const int quad[4] = {0, 1, 2, 3};
    const int tri[3] = {3, 2, 4};
    ASSERT_TRUE(source.AddGrowPolygon(quad, 4, -1));
    ASSERT_TRUE(source.AddGrowPolygon(tri, 3, -1));
    source.ComputeNumNodesPerPolygon();
    long total = 0;
    {
        // The first pass refuses nothing and counts the allocations of one full copy. That total
        // bounds the loop below, which refuses each of them once.
        corvex_test::AllocationProbe probe;
        std::unique_ptr<XJPartIFS> copy(XJPartIFS::Create(source));
        ASSERT_TRUE(copy);
        total = probe.Count();
    }
    ASSERT_GE(total, 2);
    int refused = 0;
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n));
        // The failure note outlasts the call that set it, so it is cleared each round. Otherwise
        // the note from allocation 1 would satisfy the check for allocation 2.
        XJClearAllocationFailed();
        std::unique_ptr<XJPartIFS> copy;
        bool threw = false;
        {
            // The probe lives in its own block, so it is gone before the checks on the copy run
            // and the test framework's own allocations are not refused.
            corvex_test::AllocationProbe probe(n);
            try
            {
                copy.reset(XJPartIFS::Create(source));
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            // Confirms that allocation n was really reached and refused; without this, a round in
            // which nothing failed would pass as a success.
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        if (!copy)
        {
            ++refused;
            EXPECT_TRUE(XJCheckAllocationFailed(true));
            continue;
        }
        // A refusal need not end in null, but a copy that is returned must be complete: its own
        // face set, two polygons and 4 + 3 = 7 nodes.
        ASSERT_NE(copy->GetIFS(), nullptr);
        EXPECT_NE(copy->GetIFS(), source.GetIFS());
        EXPECT_EQ(copy->GetNumPolygons(), 2);
        EXPECT_EQ(copy->GetNumPolygonNodes(), 7);
    }
    // At least one round must have given null, or the loop would pass without ever testing the
    // failure path.
    EXPECT_GT(refused, 0);
    // The empty form alone: its object and its face set.
    for (long n = 1; n <= 2; ++n)
    {
        XJClearAllocationFailed();
        {
            corvex_test::AllocationProbe probe(n);
            EXPECT_EQ(XJPartIFS::Create(), nullptr) << "allocation " << n;
        }
        EXPECT_TRUE(XJCheckAllocationFailed(true));
    }
}

TEST(IfsPart, EditingKeepsEdgeTypesInStep)
{
    XJPartIFS part;
    const int tri[3] = {0, 1, 2};
    const int quad[4] = {2, 3, 4, 5};
    part.AddGrowPolygon(tri, 3, -1);
    part.AddGrowPolygon(quad, 4, -1);
    part.ComputeNumNodesPerPolygon();
    XJNodes* nodes = new XJNodes();
    // Six nodes in two rows of three: i / 3 is an integer division, so node 4 lies at (1, 1).
    for (int i = 0; i < 6; ++i)
        nodes->AddNode(XJVector(float(i % 3), float(i / 3), 0.0f));
    XJDisplayNodes display;
    display.SetNodes(nodes);
    // Edges are classified by the angle between polygon normals, so the normals have to exist
    // before the edge types are updated.
    part.ComputeNormals(&display, false, nullptr, FLT_MAX);
    ASSERT_TRUE(part.UpdateEdgeTypes(&display, nullptr, 0, FLT_MAX));
    ASSERT_NE(part.GetEdgeTypes(), nullptr);
    // Overwrite with a known pattern and remove the triangle.
    const unsigned char pattern[7] = {3, 1, 3, 0, 1, 3, 3};
    for (int k = 0; k < 7; ++k)
        part.GetEdgeTypes()[k] = pattern[k];
    // There is one edge type per node entry, 3 + 4 = 7 here. Removing the triangle must cut the
    // first three, leaving the quad's 0, 1, 3, 3 at the front.
    ASSERT_TRUE(part.RemovePolygon(0));
    ASSERT_EQ(part.GetNumEdgeTypes(), 4);
    EXPECT_EQ(part.GetEdgeTypes()[0], 0);
    EXPECT_EQ(part.GetEdgeTypes()[1], 1);
    EXPECT_EQ(part.GetEdgeTypes()[2], 3);
    EXPECT_EQ(part.GetEdgeTypes()[3], 3);

    XJPolygon tri2;
    tri2.Set(7, 8, 9);
    // Quad to triangle shrinks the edge types from four to three, and the add below brings them to
    // six. These edits keep the array in step with the node list, so it is not flagged as out of
    // date.
    ASSERT_TRUE(part.ReplacePolygon(0, tri2));
    ASSERT_EQ(part.GetNumEdgeTypes(), 3);
    EXPECT_EQ(part.GetEdgeTypes()[0], 0);
    ASSERT_TRUE(part.AddPolygon(tri2));
    EXPECT_EQ(part.GetNumEdgeTypes(), 6);
    EXPECT_FALSE(part.AreEdgeTypesOutOfDate());
}

TEST(IfsPart, AppendFaceSetMarksAndTouches)
{
    XJPartIFS a;
    XJPartIFS b;
    const int tri[3] = {0, 1, 2};
    a.AddGrowPolygon(tri, 3, -1);
    b.AddGrowPolygon(tri, 3, -1);
    a.SetEdgeTypesOutOfDate(false);
    const int serial = a.GetSerialNumber();
    XJPartIFS empty;
    // Appending an empty face set succeeds but changes nothing, so the serial number must stay.
    // The real append below raises it by one and marks the edge types.
    ASSERT_TRUE(a.AppendFaceSet(empty, 0));
    EXPECT_EQ(a.GetSerialNumber(), serial);
    ASSERT_TRUE(a.AppendFaceSet(b, 100));
    EXPECT_TRUE(a.AreEdgeTypesOutOfDate());
    EXPECT_EQ(a.GetSerialNumber(), serial + 1);
    EXPECT_EQ(PolygonOf(*a.GetIFS(), 1), (std::vector<int>{100, 101, 102}));
}

// ---------------------------------------------------------------------------
// Editing, ordering and merging

TEST(IfsEdit, ReplaceAndRemovePolygons)
{
    XJIFS ifs;
    Fill(ifs, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}}, true);
    ASSERT_EQ(ifs.GetNumNodesPerPolygon(), 3);
    XJPolygon quad;
    quad.Set(20, 21, 22, 23);
    quad.SetID(77);
    // The quad is one entry longer than the triangle it replaces, so the later starts move up:
    // polygon 3 goes from 9 to 3 + 4 + 3 = 10.
    ASSERT_TRUE(ifs.ReplacePolygon(1, quad));
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 255);
    EXPECT_EQ(PolygonOf(ifs, 1), (std::vector<int>{20, 21, 22, 23}));
    EXPECT_EQ(PolygonOf(ifs, 2), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(ifs.GetPolygonStart(3), 10);
    EXPECT_EQ(ifs.GetPolygonID(1), 77);

    // The arguments are the first polygon and a count. Polygons 0 and 3 remain, and ID 103 has to
    // move to index 1 along with its nodes.
    ASSERT_TRUE(ifs.RemovePolygons(1, 2));
    EXPECT_EQ(AllPolygons(ifs), (std::vector<std::vector<int>>{{0, 1, 2}, {9, 10, 11}}));
    EXPECT_EQ(ifs.GetPolygonID(1), 103);
    ASSERT_TRUE(ifs.RemovePolygon(0));
    // Starts are rebased when the front polygon goes: the survivor begins at 0 again, not at 3.
    EXPECT_EQ(ifs.GetPolygonStart(0), 0);
    EXPECT_EQ(PolygonOf(ifs, 0), (std::vector<int>{9, 10, 11}));
    // One polygon is left, so a range of two runs past the end and is refused.
    EXPECT_FALSE(ifs.RemovePolygons(0, 2));
}

TEST(IfsEdit, ReplaceInUniformFaceSetWithoutStarts)
{
    XJIFS ifs;
    ASSERT_TRUE(ifs.Allocate(2, 6, false, 0, false, true, false));
    ifs.SetNumNodesPerPolygon(3);
    const int a[3] = {0, 1, 2};
    const int b[3] = {3, 4, 5};
    ifs.AddPolygon(a, 3, -1);
    ifs.AddPolygon(b, 3, -1);
    XJPolygon quad;
    quad.Set(6, 7, 8, 9);
    // With no start array, polygon 1 is found at 1 * 3 = 3. Once a quad sits in front it begins at
    // 4, so the replacement has to create starts; reading from 3 would give 9, 3, 4.
    ASSERT_TRUE(ifs.ReplacePolygon(0, quad));
    EXPECT_EQ(AllPolygons(ifs), (std::vector<std::vector<int>>{{6, 7, 8, 9}, {3, 4, 5}}));
}

TEST(IfsEdit, RemoveDegeneratePolygons)
{
    XJIFS ifs;
    Fill(ifs, {{1, 1, 2, 3}, {5, 5, 5}, {6, 7, 8}}, true);
    // The first polygon loses its repeated 1, the second has a single distinct node and is
    // dropped, and IDs 100 and 102 remain. What is left is all triangles, so the uniform count
    // becomes 3 without a separate call.
    ASSERT_TRUE(ifs.RemoveDegeneratePolygons(true));
    EXPECT_EQ(AllPolygons(ifs), (std::vector<std::vector<int>>{{1, 2, 3}, {6, 7, 8}}));
    EXPECT_EQ(ifs.GetNumNodesPerPolygon(), 3);
    EXPECT_EQ(ifs.GetPolygonID(1), 102);
    EXPECT_EQ(ifs.GetNumPolygonNodes(), 6);

    XJIFS clean;
    Fill(clean, {{1, 2, 3}, {4, 5, 6, 7}});
    ASSERT_TRUE(clean.RemoveDegeneratePolygons(true));
    EXPECT_EQ(clean.GetNumPolygons(), 2);
    EXPECT_EQ(clean.GetNumNodesPerPolygon(), 255);
}

TEST(IfsEdit, CountPolygonsBySize)
{
    XJIFS ifs;
    Fill(ifs, {{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2, 3}, {4, 5, 6}});
    XJIntArray histogram;
    EXPECT_EQ(ifs.CountPolygonsBySize(histogram), 5);
    // The index is the polygon size: three triangles at 3 and two quads at 4. The list ends at the
    // largest size found.
    EXPECT_EQ(Items(histogram), (std::vector<int>{0, 0, 0, 3, 2}));
    XJIFS empty;
    // The filled histogram is passed in again to show that old counts are discarded; an empty face
    // set leaves a single zero.
    EXPECT_EQ(empty.CountPolygonsBySize(histogram), 0);
    EXPECT_EQ(Items(histogram), (std::vector<int>{0}));
}

TEST(IfsOrder, ComputeTypeRangesSortsWhenAsked)
{
    XJIFS ifs;
    Fill(ifs, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}, {11, 12, 13, 14}}, true);
    // The triangle at index 2 splits the quads into two runs. Without permission to sort the call
    // fails, and it must leave the order and the ranges untouched.
    EXPECT_FALSE(ifs.ComputeTypeRanges(false));
    EXPECT_FALSE(ifs.HasTypeRanges());
    EXPECT_EQ(PolygonOf(ifs, 0), (std::vector<int>{0, 1, 2, 3}));

    // The sort is stable: the triangle moves to the front and the quads keep their order. IDs move
    // with their polygons, so the triangle's 102 ends up at index 0.
    ASSERT_TRUE(ifs.ComputeTypeRanges(true));
    EXPECT_EQ(AllPolygons(ifs), (std::vector<std::vector<int>>{
                                    {8, 9, 10}, {0, 1, 2, 3}, {4, 5, 6, 7}, {11, 12, 13, 14}}));
    // Entry k describes polygons of k + 1 nodes, so triangles are in entry 2 and quads in entry 3.
    // A size that does not occur has start -1 and count 0.
    EXPECT_EQ(Items(*ifs.GetTypeRangeStarts()), (std::vector<int>{-1, -1, 0, 1, -1}));
    EXPECT_EQ(Items(*ifs.GetTypeRangeCounts()), (std::vector<int>{0, 0, 1, 3, 0}));
    EXPECT_EQ(ifs.GetPolygonID(0), 102);
    // The -9 is a value the call would not produce, which makes its writes visible. For a size
    // with no polygons it returns false and still sets first, to 0 and not to the stored -1.
    int first = -9, count = -9;
    ASSERT_TRUE(ifs.GetTypeRange(4, &first, &count));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(ifs.GetTypeRange(1, &first, &count));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(ifs.GetTypeRange(7, &first, &count));
    // Already contiguous: ranges without reordering.
    ASSERT_TRUE(ifs.ComputeTypeRanges(false));
    ifs.ClearTypeRanges();
    EXPECT_FALSE(ifs.HasTypeRanges());
}

TEST(IfsOrder, UniformFaceSetRanges)
{
    XJIFS ifs;
    Fill(ifs, {{0, 1, 2, 3}, {4, 5, 6, 7}});
    int first, count;
    EXPECT_FALSE(ifs.GetTypeRange(3, &first, &count));
    // No ranges were computed beforehand: with a uniform count, the whole face set is the one
    // range, from 0 with both quads.
    ASSERT_TRUE(ifs.GetTypeRange(4, &first, &count));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(ifs.HasTypeRanges());
    EXPECT_TRUE(ifs.ComputeTypeRanges(false));
}

TEST(IfsOrder, SortAndReorder)
{
    XJIFS ifs;
    Fill(ifs, {{0, 1, 2, 3, 4}, {5, 6}, {7}, {8, 9, 10}, {11, 12}});
    // Lines {5, 6} and {11, 12} have the same size and keep their order, while the five-node
    // polygon goes last.
    ASSERT_TRUE(ifs.SortPolygonsByType());
    EXPECT_EQ(AllPolygons(ifs), (std::vector<std::vector<int>>{
                                    {7}, {5, 6}, {11, 12}, {8, 9, 10}, {0, 1, 2, 3, 4}}));
    EXPECT_EQ(ifs.GetPolygonNodeCounts()[4], 5);

    XJIntArray shortOrder(0, 1);
    // An order must name each polygon exactly once. Too few items, a repeated index and an index
    // past the end are all refused before anything moves, as the unchanged first polygon shows.
    EXPECT_FALSE(ifs.ReorderPolygons(shortOrder));
    XJIntArray repeated(0, 0, 1, 2, 3);
    EXPECT_FALSE(ifs.ReorderPolygons(repeated));
    XJIntArray outside(0, 1, 2, 3, 9);
    EXPECT_FALSE(ifs.ReorderPolygons(outside));
    EXPECT_EQ(PolygonOf(ifs, 0), (std::vector<int>{7}));
    XJIntArray reverse(4, 3, 2, 1, 0);
    ASSERT_TRUE(ifs.ReorderPolygons(reverse));
    EXPECT_EQ(PolygonOf(ifs, 0), (std::vector<int>{0, 1, 2, 3, 4}));
    // Reversed, the sizes are 5, 3, 2, 2, 1, so the last polygon starts at 5 + 3 + 2 + 2 = 12.
    EXPECT_EQ(ifs.GetPolygonStart(4), 12);
}

TEST(IfsMerge, AppendFaceSetShiftsIndices)
{
    XJIFS a;
    Fill(a, {{0, 1, 2}}, true);
    XJIFS b;
    ASSERT_TRUE(b.Allocate(2, 7, false, 0, false, false, false));
    const int tri[3] = {0, 1, 2};
    const int quad[4] = {3, 4, 5, 6};
    b.AddPolygon(tri, 3, -1);
    b.AddPolygon(quad, 4, -1);
    ASSERT_TRUE(a.AppendFaceSet(b, 100));
    EXPECT_EQ(AllPolygons(a), (std::vector<std::vector<int>>{
                                  {0, 1, 2}, {100, 101, 102}, {103, 104, 105, 106}}));
    EXPECT_EQ(a.GetPolygonID(0), 100);
    // The appended face set has no IDs while the receiver does, so its polygons are entered as -1
    // to keep the ID list complete.
    EXPECT_EQ(a.GetPolygonID(2), -1);
    EXPECT_EQ(a.GetNumNodesPerPolygon(), 255);
}

TEST(IfsMerge, AppendToUniformFaceSetKeepsItsPolygons)
{
    XJIFS a;
    ASSERT_TRUE(a.Allocate(2, 6, false, 0, false, true, false));
    a.SetNumNodesPerPolygon(3);
    const int t0[3] = {0, 1, 2};
    const int t1[3] = {3, 4, 5};
    a.AddPolygon(t0, 3, -1);
    a.AddPolygon(t1, 3, -1);
    XJIFS b;
    Fill(b, {{0, 1, 2, 3}});
    // The receiver has no start array, and adding a quad ends its uniform count. Its two triangles
    // need starts 0 and 3 of their own, or they could no longer be located.
    ASSERT_TRUE(a.AppendFaceSet(b, 6));
    EXPECT_EQ(AllPolygons(a), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4, 5}, {6, 7, 8, 9}}));
}

TEST(IfsMerge, AppendFaceSets)
{
    XJIFS a, b, c;
    Fill(b, {{0, 1, 2}});
    Fill(c, {{0, 1}});
    XJIFSConstPArray sets;
    sets.SetAt(0, &b);
    sets.SetAt(1, nullptr);
    sets.SetAt(2, &c);
    XJIntArray offsets(10, 20, 30);
    // The null entry is skipped but still uses up its offset: the third set is shifted by 30, not
    // by 20.
    ASSERT_TRUE(a.AppendFaceSets(sets, offsets));
    EXPECT_EQ(AllPolygons(a), (std::vector<std::vector<int>>{{10, 11, 12}, {30, 31}}));
    XJIntArray two(1, 2);
    // Offsets are paired with sets by position, so two offsets for three sets are refused.
    EXPECT_FALSE(a.AppendFaceSets(sets, two));
}

TEST(IfsMerge, RemoveUnusedNodes)
{
    const XJRef<XJNodes> inRef(new XJNodes(true, false));
    XJNodes* in = inRef.Get();
    for (int i = 0; i < 10; ++i)
        in->AddNode(XJVector(float(i), 0.0f, 0.0f), 1000 + i);
    XJIFS ifs;
    Fill(ifs, {{7, 2, 5}, {5, 7}});
    XJNodes out(true, false);
    // New numbers follow the old node order, not the order of first use: nodes 2, 5 and 7 become
    // 0, 1 and 2, so {7, 2, 5} turns into {2, 0, 1}.
    ASSERT_TRUE(ifs.RemoveUnusedNodes(*in, out));
    ASSERT_EQ(out.GetNumNodes(), 3);
    EXPECT_EQ(AllPolygons(ifs), (std::vector<std::vector<int>>{{2, 0, 1}, {1, 2}}));
    EXPECT_FLOAT_EQ(out.GetCoordinates()[1].x, 5.0f);
    EXPECT_EQ(out.GetID(2), 1007);
    EXPECT_TRUE(out.IsBoundingBoxOutOfDate());

    // In place.
    XJIFS again;
    Fill(again, {{9, 3}});
    // The earlier call wrote to a separate output, so the input still has its ten nodes here. Now
    // input and output are one object, and nodes 3 and 9 must slide down to 0 and 1 with their
    // IDs.
    ASSERT_TRUE(again.RemoveUnusedNodes(*in, *in));
    ASSERT_EQ(in->GetNumNodes(), 2);
    EXPECT_EQ(in->GetID(0), 1003);
    EXPECT_EQ(in->GetID(1), 1009);
    EXPECT_EQ(PolygonOf(again, 0), (std::vector<int>{1, 0}));
    EXPECT_TRUE(in->IsBoundingBoxOutOfDate());

    // In place with source indices: all three arrays follow the renumbering.
    XJNodes both(true, true);
    for (int i = 0; i < 6; ++i)
        both.AddNode(XJVector(float(i), float(-i), 1.0f), 2000 + i, 500 + i);
    XJBoundingBox box;
    // Asking for the box brings it up to date, so the out-of-date mark checked later can come from
    // the removal alone.
    both.GetBoundingBox(&box);
    ASSERT_FALSE(both.IsBoundingBoxOutOfDate());
    XJIFS third;
    Fill(third, {{4, 1, 4, 0}});
    ASSERT_TRUE(third.RemoveUnusedNodes(both, both));
    ASSERT_EQ(both.GetNumNodes(), 3);
    ASSERT_EQ(both.GetIDArray()->GetNumItems(), 3);
    ASSERT_EQ(both.GetSourceIndexArray()->GetNumItems(), 3);
    EXPECT_EQ(PolygonOf(third, 0), (std::vector<int>{2, 1, 2, 0}));
    const int kept[3] = {0, 1, 4};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(both.GetCoordinates()[k], XJVector(float(kept[k]), float(-kept[k]), 1.0f)) << k;
        EXPECT_EQ(both.GetID(k), 2000 + kept[k]) << k;
        EXPECT_EQ(both.GetSourceIndex(k), 500 + kept[k]) << k;
    }
    EXPECT_TRUE(both.IsBoundingBoxOutOfDate());

    // A lent index list keeps its numbers; the face set takes renumbered
    // ones of its own. An index past the nodes is left as it is.
    int lent[5] = {4, 1, 4, 0, 9};
    XJIFS borrowing;
    Fill(borrowing, {{0, 1, 2, 3, 4}});
    // The face set now reads the five lent numbers in place of those from Fill. Nodes 0, 1 and 4
    // become 0, 1 and 2, and the 9 lies past the six nodes, so it is neither renumbered nor kept
    // as a node.
    borrowing.GetPolygonNodeIndices().AttachShared(lent, 5);
    XJNodes six(false, false);
    for (int i = 0; i < 6; ++i)
        six.AddNode(XJVector(float(i), 0.0f, 0.0f));
    XJNodes compact(false, false);
    ASSERT_TRUE(borrowing.RemoveUnusedNodes(six, compact));
    EXPECT_EQ(std::vector<int>(lent, lent + 5), (std::vector<int>{4, 1, 4, 0, 9}));
    EXPECT_FALSE(borrowing.GetPolygonNodeIndices().IsBorrowed());
    EXPECT_EQ(PolygonOf(borrowing, 0), (std::vector<int>{2, 1, 2, 0, 9}));
    ASSERT_EQ(compact.GetNumNodes(), 3);
    EXPECT_FLOAT_EQ(compact.GetCoordinates()[2].x, 4.0f);
}

// The structural check sees each way a face set can be broken behind its
// setters' backs.
TEST(IfsBuild, IsValidFindsBrokenFaceSets)
{
    // Seven nodes are enough because the highest index used is 6; with six, the same untouched
    // face set must fail. The cases that break something other than a node index pass -1 in place
    // of a node count.
    const struct
    {
        const char* name;
        void (*breakIt)(XJIFS&);
        int numNodes;
        bool valid;
    } cases[] = {
        {"whole", [](XJIFS&) {}, 7, true},
        {"node past the node count", [](XJIFS&) {}, 6, false},
        {"negative node", [](XJIFS& f) { f.GetPolygonNodeIndices()[2] = -1; }, 7, false},
        {"start past the node list", [](XJIFS& f) { (*f.GetPolygonStartIndices())[1] = 40; }, -1,
         false},
        {"more polygons than starts", [](XJIFS& f) { f.SetNumPolygons(3); }, -1, false},
        {"mixed without starts",
         [](XJIFS& f) {
             f.SetPolygonStartIndices(nullptr);
             f.SetNumPolygons(2);
         },
         -1, false},
        {"short ID list", [](XJIFS& f) { f.GetPolygonIDArray()->Remove(1, 1); }, -1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJIFS ifs;
        Fill(ifs, {{0, 1, 2}, {3, 4, 5, 6}}, true);
        // The damage is done after Fill, which itself expects a valid face set. IDs are requested
        // so that the short ID list case has a list to cut.
        c.breakIt(ifs);
        EXPECT_EQ(ifs.IsValid(c.numNodes), c.valid);
    }
}

} // namespace test_ifs
