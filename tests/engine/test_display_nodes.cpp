/*
 * Exercises packed normals, polygons, elements, node sets and display nodes, with most of the
 * weight on refused input and undefined values. Many of the tests start from a node set with
 * predictable IDs and coordinates, so that each expected number can be worked out from a node's
 * index. Polygons and elements turn node IDs into indices by looking them up in such a set, and
 * the reasons for a failure are read back from stderr. Display nodes come last: they hold a
 * counted reference to a node set and keep normals of their own.
 */
#include "corvex_error_capture.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_display_nodes
{

namespace
{
// Node i lies at (i, 2i, -i) with ID 100 + i and source index 10i, so node 2 is (2, 4, -2) with ID
// 102 and source index 20. The flags decide whether the set keeps the IDs and source indices
// passed to AddNode. The new set is returned as a bare pointer, so the caller has to put it in an
// XJRef or hand it to an object that takes a reference.
XJNodes* MakeNodes(int n, bool withIDs, bool withSources)
{
    XJNodes* nodes = new XJNodes(withIDs, withSources);
    for (int i = 0; i < n; ++i)
        nodes->AddNode(XJVector(float(i), float(2 * i), float(-i)), 100 + i, 10 * i);
    return nodes;
}

// Returns what Dump writes to stderr. GoogleTest allows one stderr capture at a time, so an
// earlier capture must have been read out before this is called.
std::string CaptureDump(const XJNodes& nodes, int start, int count)
{
    testing::internal::CaptureStderr();
    nodes.Dump(start, count);
    return testing::internal::GetCapturedStderr();
}
} // namespace

// ---------------------------------------------------------------------------
// Packed normals

TEST(DNodesNormals, EncodeDecodeTable)
{
    // The rows agree with a scale of 128 held to the range of a signed byte: 0.5 gives 64, 0.3
    // gives 38.4 and so 38, and 1.0 would give 128, which does not fit and becomes 127.
    struct Case
    {
        float c;
        int byte;
    } cases[] = {{1.0f, 127}, {-1.0f, -128}, {0.0f, 0}, {0.5f, 64}, {-0.5f, -64}, {0.3f, 38}};
    for (const Case& k : cases)
    {
        EXPECT_EQ(int(XJNormals::EncodeComponent(k.c)), k.byte) << k.c;
    }
    signed char b[3];
    XJNormals::Encode(XJVector(1.0f, -1.0f, 0.0f), b);
    EXPECT_EQ(int(b[0]), 127);
    EXPECT_EQ(int(b[1]), -128);
    EXPECT_EQ(int(b[2]), 0);
    XJVector v;
    // Both ends must come back at full length although their bytes differ in size: 127 decodes to
    // 1.0 and -128 to -1.0.
    XJNormals::Decode(&v, b);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, -1.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
}

// Two leading bytes of 127 mark a normal as undefined, whatever the third byte holds. A unit
// normal cannot encode to that, since x and y cannot both be close to 1.
TEST(DNodesNormals, UndefinedMarkerLooksAtTwoBytesOnly)
{
    XJNormals normals;
    ASSERT_TRUE(normals.SetNumNormals(3));
    normals.SetAll(XJVector(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(normals.IsUndefined(1));
    normals.SetUndefined(1);
    EXPECT_TRUE(normals.IsUndefined(1));
    EXPECT_FALSE(normals.IsUndefined(0));
    // Three bytes per normal, so normal 2 starts at byte 6. The marker is written by hand with a
    // third byte of 0.
    signed char* p = normals.GetNormals() + 3 * 2;
    p[0] = 127;
    p[1] = 127;
    p[2] = 0;
    EXPECT_TRUE(normals.IsUndefined(2));
    // An undefined vector does not overflow the encoding.
    XJVector undefined;
    // SetUndefined fills the vector with FLT_MAX, far outside the -1 to 1 of a unit normal's
    // components.
    undefined.SetUndefined();
    normals.Set(0, undefined);
    EXPECT_EQ(normals.GetNumNormals(), 3);
}

TEST(DNodesNormals, SetNumNormalsResizes)
{
    XJNormals normals;
    EXPECT_TRUE(normals.SetNumNormals(4));
    EXPECT_EQ(normals.GetNumNormals(), 4);
    EXPECT_NE(normals.GetNormals(), nullptr);
    // Resizing to 0 succeeds and leaves no array, so GetNormals returns null afterwards.
    EXPECT_TRUE(normals.SetNumNormals(0));
    EXPECT_EQ(normals.GetNumNormals(), 0);
    EXPECT_EQ(normals.GetNormals(), nullptr);
}

// ---------------------------------------------------------------------------
// Polygons and elements

TEST(DNodesPolygon, SetSkipsNegativeValuesOneByOne)
{
    XJPolygon p;
    ASSERT_TRUE(p.Set(5, -1, 7));
    ASSERT_EQ(p.GetNumNodes(), 2);
    EXPECT_EQ((*p.GetNodeList())[0], 5);
    EXPECT_EQ((*p.GetNodeList())[1], 7);
    // The form with a single value does not filter: -3 is stored as it is, where the three-value
    // form above dropped its -1.
    ASSERT_TRUE(p.Set(-3));
    ASSERT_EQ(p.GetNumNodes(), 1);
    EXPECT_EQ((*p.GetNodeList())[0], -3);
}

TEST(DNodesPolygon, NodeListAndRecordsExcludeEachOther)
{
    XJPolygon p;
    p.SetID(9);
    const int list[4] = {1, 2, 3, 4};
    ASSERT_TRUE(p.Set(list, 4));
    XJNode records[3] = {XJNode(1, 0, 0, 0, -1), XJNode(2, 1, 0, 0, -1), XJNode(3, 0, 1, 0, -1)};
    // A count of 0 is refused.
    EXPECT_FALSE(p.CopyNodes(records, 0));
    ASSERT_TRUE(p.CopyNodes(records, 3));
    // Copying records drops the node list, and setting a list further down drops the records.
    // GetNumNodes follows whichever is held: 4, then 3, then 4 again.
    EXPECT_EQ(p.GetNodeList(), nullptr);
    EXPECT_EQ(p.GetNumNodes(), 3);
    XJPolygon copy(p);
    EXPECT_EQ(copy.GetID(), 9);
    ASSERT_NE(copy.GetNodes(), nullptr);
    EXPECT_EQ(copy.GetNodes()[2].id, 3);
    ASSERT_TRUE(p.Set(list, 4));
    EXPECT_EQ(p.GetNodes(), nullptr);
    EXPECT_EQ(p.GetNumNodes(), 4);
}

TEST(DNodesPolygon, ConvertIDsToIndices)
{
    // The failures are reported as debug errors, which this test reads.
    corvex_test::ErrorLogOn log;
    const XJRef<XJNodes> nodes(MakeNodes(5, true, false));
    XJPolygon p;
    // IDs start at 100, so 104, 100 and 102 become the indices 4, 0 and 2, in the order they were
    // given.
    p.Set(104, 100, 102);
    ASSERT_TRUE(p.ConvertIDsToIndices(*nodes));
    EXPECT_EQ((*p.GetNodeList())[0], 4);
    EXPECT_EQ((*p.GetNodeList())[1], 0);
    EXPECT_EQ((*p.GetNodeList())[2], 2);

    // A miss keeps the IDs and names the first missing one.
    XJPolygon q;
    q.Set(101, 555, 777);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(q.ConvertIDsToIndices(*nodes));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ID not found: 555."), std::string::npos) << err;
    // ID 101 does exist, at index 1. A conversion written in place up to the miss would have left
    // 1 here and a list of mixed IDs and indices.
    EXPECT_EQ((*q.GetNodeList())[0], 101);

    // A node set without IDs finds nothing.
    const XJRef<XJNodes> plain(MakeNodes(3, false, false));
    XJPolygon r;
    // 1, 2 and 0 would all be valid indices into this set of three nodes, yet they are still
    // treated as IDs and not found.
    r.Set(1, 2, 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(r.ConvertIDsToIndices(*plain));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ID not found: 1."), std::string::npos);

    // A polygon without nodes fails with a message of its own rather than counting as converted.
    XJPolygon empty;
    XJNodes none(true, false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(empty.ConvertIDsToIndices(none));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Element does not have connectivities."),
              std::string::npos);
}

TEST(DNodesElement, SetChecksLengthAgainstType)
{
    XJElement e;
    EXPECT_EQ(e.GetType(), 22);
    EXPECT_EQ(e.GetUserProperty(2), -1);
    XJIntArray three(1, 2, 3);
    // A quad needs four nodes. The refused call changes nothing: the type stays at its initial 22
    // and no connectivity is stored.
    EXPECT_FALSE(e.Set(XJET_Quad, three, 5, 6));
    EXPECT_EQ(e.GetType(), 22);
    EXPECT_EQ(e.GetConnects(), nullptr);
    XJIntArray four(1, 2, 3, 4);
    ASSERT_TRUE(e.Set(XJET_Quad, four, 5, 6));
    EXPECT_EQ(e.GetNumNodes(), 4);
    EXPECT_EQ(e.GetID(), 5);
    EXPECT_EQ(e.GetSecondID(), 6);
    e.SetUserProperty(1, 42);
    XJElement copy(e);
    EXPECT_EQ(copy.GetType(), XJET_Quad);
    EXPECT_EQ(copy.GetUserProperty(1), 42);
    ASSERT_NE(copy.GetConnects(), nullptr);
    EXPECT_TRUE(*copy.GetConnects() == four);
}

TEST(DNodesElement, RecordFormCopiesAsManyRecordsAsTheTypeHas)
{
    XJNode records[8];
    for (int k = 0; k < 8; ++k)
        records[k] = XJNode(k + 1, float(k), 0.0f, 0.0f, k);
    XJElement e;
    const int conn[2] = {0, 1};
    // Starts with two connectivities so that the next call has to change both the form and the
    // size of what is stored.
    ASSERT_TRUE(e.Set(XJET_Beam, conn, 2, 1, -1));
    // A larger type after a smaller one: the records get their own array.
    ASSERT_TRUE(e.Set(XJET_Hexahedron, records, 7, -1));
    EXPECT_EQ(e.GetConnects(), nullptr);
    ASSERT_NE(e.GetNodes(), nullptr);
    EXPECT_EQ(e.GetNodes()[7].id, 8);
    // A refused type leaves the element as it was: the copy made next still has the hexahedron's
    // eight records, the last with source index 7.
    EXPECT_FALSE(e.Set(XJET_Unknown, records, 7, -1));
    XJElement copy(e);
    ASSERT_NE(copy.GetNodes(), nullptr);
    EXPECT_EQ(copy.GetNodes()[7].sourceIndex, 7);
}

TEST(DNodesElement, ConvertIDsToIndices)
{
    // The failures are reported as debug errors, which this test reads.
    corvex_test::ErrorLogOn log;
    const XJRef<XJNodes> nodes(MakeNodes(4, true, false));
    XJElement e;
    // Descending IDs show that each position is converted for itself: 103 to 100 become 3 to 0,
    // not a sorted list.
    XJIntArray ids(103, 102, 101, 100);
    ASSERT_TRUE(e.Set(XJET_Quad, ids, 1, -1));
    ASSERT_TRUE(e.ConvertIDsToIndices(*nodes));
    EXPECT_TRUE(*e.GetConnects() == XJIntArray(3, 2, 1, 0));
    XJElement none;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(none.ConvertIDsToIndices(*nodes));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Element does not have connectivities."),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// Node sets

TEST(DNodesNodes, RemoveNodesKeepsAllArraysInStep)
{
    const XJRef<XJNodes> nodes(MakeNodes(6, true, true));
    // The second argument is a count: nodes 2, 3 and 4 go, and 0, 1 and 5 close up. IDs, source
    // indices and coordinates must all shift alike, or a node would end up with another's ID.
    nodes->RemoveNodes(2, 3);
    ASSERT_EQ(nodes->GetNumNodes(), 3);
    const int expected[3] = {0, 1, 5};
    for (int i = 0; i < 3; ++i)
    {
        XJNode n;
        nodes->GetNode(i, &n);
        EXPECT_EQ(n.id, 100 + expected[i]);
        EXPECT_EQ(n.sourceIndex, 10 * expected[i]);
        EXPECT_FLOAT_EQ(n.y, float(2 * expected[i]));
    }
    // The ID lookup has to follow the removal: 105 moved from index 5 to 2, and 102 is gone.
    EXPECT_EQ(nodes->FindNodeIndex(105), 2);
    EXPECT_EQ(nodes->FindNodeIndex(102), -1);
}

TEST(DNodesNodes, SetNodeAndInsertNode)
{
    const XJRef<XJNodes> nodes(MakeNodes(3, true, false));
    nodes->SetNode(1, XJNode(-1, 7.0f, 8.0f, 9.0f, 55));
    XJNode n;
    nodes->GetNode(1, &n);
    EXPECT_EQ(n.id, 101); // a negative ID does not overwrite
    // The set was made without source indices, so the 55 passed in is not kept and -1 is read.
    EXPECT_EQ(n.sourceIndex, -1);
    EXPECT_FLOAT_EQ(n.z, 9.0f);
    ASSERT_TRUE(nodes->InsertNode(0, XJNode(200, 1.0f, 1.0f, 1.0f, -1)));
    EXPECT_EQ(nodes->GetNumNodes(), 4);
    EXPECT_EQ(nodes->FindNodeIndex(200), 0);
    // Inserting at the front shifts the rest by one, so ID 101 moves from index 1 to 2. Index 9 in
    // a set of four is refused below.
    EXPECT_EQ(nodes->FindNodeIndex(101), 2);
    EXPECT_FALSE(nodes->InsertNode(9, XJVector(0, 0, 0)));
}

TEST(DNodesNodes, BoundingBoxFollowsChanges)
{
    XJNodes empty;
    // Without nodes there is no box, and the result is null rather than an empty box.
    EXPECT_EQ(empty.GetBoundingBox(nullptr), nullptr);

    const XJRef<XJNodes> nodes(MakeNodes(3, false, false));
    XJBoundingBox box;
    ASSERT_NE(nodes->GetBoundingBox(&box), nullptr);
    EXPECT_FLOAT_EQ(box.max.y, 4.0f);
    EXPECT_FLOAT_EQ(box.min.z, -2.0f);
    EXPECT_FALSE(nodes->IsBoundingBoxOutOfDate());

    XJBoundingBox fixed;
    fixed.Set(-5, -5, -5, 5, 5, 5);
    // A box set from outside replaces the computed one and counts as up to date, although it is
    // larger than the nodes' extent.
    nodes->SetBoundingBox(fixed);
    const XJBoundingBox* got = nodes->GetBoundingBox(nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(*got == fixed);
    EXPECT_FALSE(got->IsDirty());

    // Moving the nodes makes the set box out of date. The next read computes it from the
    // coordinates, so x runs from 1 to 3 and the -5 to 5 is forgotten.
    nodes->Translate(XJVector(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(nodes->IsBoundingBoxOutOfDate());
    got = nodes->GetBoundingBox(nullptr);
    EXPECT_FLOAT_EQ(got->min.x, 1.0f);
    EXPECT_FLOAT_EQ(got->max.x, 3.0f);
}

TEST(DNodesNodes, TranslateAndScaleLeaveUndefinedCoordinates)
{
    XJNodes nodes;
    nodes.AddNode(XJVector(1.0f, 2.0f, 3.0f));
    XJVector undefined;
    undefined.SetUndefined();
    nodes.AddNode(undefined);
    // Node 0 goes from (1, 2, 3) to (2, 4, 6), then (3, 5, 7), then (3, 10, 21). The undefined
    // node must be skipped: doubling FLT_MAX would overflow, and the node would no longer be
    // recognized as undefined.
    nodes.Scale(2.0f);
    nodes.Translate(XJVector(1.0f, 1.0f, 1.0f));
    nodes.Scale(1.0f, 2.0f, 3.0f);
    const XJVector* c = nodes.GetCoordinates();
    EXPECT_FLOAT_EQ(c[0].x, 3.0f);
    EXPECT_FLOAT_EQ(c[0].y, 10.0f);
    EXPECT_FLOAT_EQ(c[0].z, 21.0f);
    EXPECT_EQ(c[1].x, FLT_MAX);
    EXPECT_EQ(c[1].z, FLT_MAX);
}

TEST(DNodesNodes, CopyCoordinatesKeepsLongerTail)
{
    const XJRef<XJNodes> nodes(MakeNodes(4, false, false));
    XJVectorArray two;
    two.SetGrow(0, XJVector(9, 9, 9));
    two.SetGrow(1, XJVector(8, 8, 8));
    // Two positions copied into four nodes overwrite the first two and do not shorten the set;
    // node 3 keeps its x of 3.
    ASSERT_TRUE(nodes->CopyCoordinates(two));
    ASSERT_EQ(nodes->GetNumNodes(), 4);
    EXPECT_FLOAT_EQ(nodes->GetCoordinates()[1].x, 8.0f);
    EXPECT_FLOAT_EQ(nodes->GetCoordinates()[3].x, 3.0f);

    XJNodes copy(true, true);
    ASSERT_TRUE(copy.Copy(*nodes));
    // Copy takes over the layout of its source: the target was made with IDs but has none
    // afterwards.
    EXPECT_FALSE(copy.HasIDs());
    EXPECT_EQ(copy.GetNumNodes(), 4);
}

TEST(DNodesNodes, CreateInterpolatedNodes)
{
    const XJRef<XJNodes> a(MakeNodes(3, true, true));
    const XJRef<XJNodes> b(MakeNodes(3, false, false));
    b->Translate(XJVector(10.0f, 0.0f, 0.0f));
    XJVector undefined;
    undefined.SetUndefined();
    b->GetCoordinates()[2] = undefined;

    XJNodes out;
    ASSERT_TRUE(out.CreateInterpolatedNodes(*a, *b, true, 0.25f));
    ASSERT_EQ(out.GetNumNodes(), 3);
    // Node 1 has x = 1 in a and 11 in b, so a quarter of the way is 1 + 0.25 * 10 = 3.5.
    EXPECT_FLOAT_EQ(out.GetCoordinates()[1].x, 1.0f + 2.5f);
    EXPECT_FLOAT_EQ(out.GetCoordinates()[1].y, 2.0f);
    // A partner that exists but is undefined makes the result undefined, while the node still gets
    // its ID from a.
    EXPECT_TRUE(out.GetCoordinates()[2].IsUndefined());
    ASSERT_TRUE(out.HasIDs());
    EXPECT_EQ(out.GetID(2), 102);
    EXPECT_EQ(out.GetSourceIndex(1), 10);
    EXPECT_FALSE(out.IsBoundingBoxOutOfDate());

    XJNodes noIDs(true, false);
    ASSERT_TRUE(noIDs.CreateInterpolatedNodes(*a, *b, false, 1.0f));
    // With the flag false no IDs are carried over, even though a has them and this set was made to
    // hold them. The factor 1.0 gives b's positions.
    EXPECT_FALSE(noIDs.HasIDs());
    EXPECT_FLOAT_EQ(noIDs.GetCoordinates()[0].x, 10.0f);

    // A shorter b: its missing partners leave a's positions.
    const XJRef<XJNodes> shortB(MakeNodes(1, false, false));
    XJNodes partial;
    ASSERT_TRUE(partial.CreateInterpolatedNodes(*a, *shortB, false, 0.5f));
    // Unlike an undefined partner, an absent one leaves the node defined, at a's x of 2.
    EXPECT_FLOAT_EQ(partial.GetCoordinates()[2].x, 2.0f);
}

TEST(DNodesNodes, DumpRanges)
{
    const XJRef<XJNodes> nodes(MakeNodes(3, true, false));
    testing::internal::CaptureStderr();
    nodes->Dump();
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find(">>>>XJNodes   total num nodes = 3"), std::string::npos) << text;
    EXPECT_NE(text.find(">>>>dumping range 0 to 2 (num nodes 3)"), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_NE(text.find("1: id=101   coord=1.000000  2.000000  -1.000000  \n"), std::string::npos)
        << text;

    // A start past the end is reported and moved to the last node, so the dump still prints node
    // 2.
    text = CaptureDump(*nodes, 5, 1);
    EXPECT_NE(text.find(">>>>ERROR in requested range (iStartIdx)"), std::string::npos) << text;
    EXPECT_NE(text.find(">>>>dumping range 2 to 2 (num nodes 1)"), std::string::npos) << text;
    EXPECT_NE(text.find("2: id=102"), std::string::npos);
    EXPECT_EQ(text.find("1: id=101"), std::string::npos);

    // From node 1 two nodes remain, so the count of 5 is reported and cut to 2.
    text = CaptureDump(*nodes, 1, 5);
    EXPECT_NE(text.find("(iNumNodes)"), std::string::npos) << text;
    EXPECT_NE(text.find(">>>>dumping range 1 to 2 (num nodes 2)"), std::string::npos) << text;

    XJVector undefined;
    undefined.SetUndefined();
    nodes->GetCoordinates()[0] = undefined;
    text = CaptureDump(*nodes, 0, 1);
    EXPECT_NE(text.find("coord=UNDEF  UNDEF  UNDEF  "), std::string::npos) << text;
}

// ---------------------------------------------------------------------------
// Display nodes

TEST(DNodesDisplayNodes, SharesNodesAndOwnsNormals)
{
    XJNodes* nodes = MakeNodes(4, false, false);
    const XJRef<XJDisplayNodes> displayRef(new XJDisplayNodes());
    XJDisplayNodes* display = displayRef.Get();
    display->SetNodes(nodes);
    // The display nodes hold the one reference, which keeps the bare pointer valid here. Setting
    // the same set again must leave the count at 1; releasing it before taking the new reference
    // would destroy the set.
    EXPECT_EQ(XJRefCountClass::GetRefCount(nodes), 1);
    display->SetNodes(nodes);
    EXPECT_EQ(XJRefCountClass::GetRefCount(nodes), 1);
    EXPECT_EQ(display->GetNumNodes(), 4);
    // Coordinates are read as a flat array of three floats per node, so entry 7 is the y of node
    // 2.
    EXPECT_FLOAT_EQ(display->GetCoordinates()[3 * 2 + 1], 4.0f);
    EXPECT_EQ(XJDisplayNodes::GetNodes(static_cast<XJDisplayNodes*>(nullptr)), nullptr);

    // The number of node normals comes from the four nodes, while the number of polygon normals is
    // the argument.
    ASSERT_TRUE(display->SetConstantNormals(XJVector(0.0f, 0.0f, -1.0f), 6));
    EXPECT_EQ(display->GetNumNodeNormals(), 4);
    EXPECT_EQ(display->GetNumPolygonNormals(), 6);
    XJVector v;
    display->GetPolygonNormals()->Get(5, &v);
    EXPECT_FLOAT_EQ(v.z, -1.0f);

    // A polygon count of 0 succeeds but removes both sets of normals, those of the nodes too.
    ASSERT_TRUE(display->SetConstantNormals(XJVector(0.0f, 0.0f, 1.0f), 0));
    EXPECT_EQ(display->GetNodeNormals(), nullptr);
    EXPECT_EQ(display->GetPolygonNormals(), nullptr);
}

} // namespace test_display_nodes
