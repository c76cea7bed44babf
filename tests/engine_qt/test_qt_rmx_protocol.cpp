// Bodies of the remote data protocol through a packet and back, and bodies
// a peer got wrong: each of those fails with the target as it was.
#include <gtest/gtest.h>

#include "XJQCSDataPacket.h"
#include "XJRMXDataProtocol.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODataValues.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOParticleTrace.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include "../engine/HexBlockFrame.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace test_qt_rmx_protocol
{
namespace P = XJRMXDataProtocol;

// Overwrites four bytes of the body in the machine's byte order. The offset counts from the start
// of the body and must leave four bytes before its end. The copy goes through memcpy because many
// offsets are not multiples of four, such as 10 in a face set.
void PokeInt(XJQCSDataPacket& p, int offset, int value)
{
    std::memcpy(p.GetData().GetData() + offset, &value, 4);
}

// A triangle and a quad over five nodes, with polygon ids and face numbers.
XJPartIFS* MixedFaceSet()
{
    // The polygons use seven node indices in all, with starts 0 and 3, and the highest index is 4.
    // Tests count on these numbers: five nodes are enough, four are not. The caller takes the new
    // object into an XJRef.
    XJPartIFS* f = XJPartIFS::Create();
    const int tri[3] = {0, 1, 2};
    const int quad[4] = {1, 2, 3, 4};
    f->AddGrowPolygon(tri, 3, 70);
    f->AddGrowPolygon(quad, 4, 71);
    return f;
}

// The mixed face set and five nodes along x, which a cut surface needs to
// travel at all.
void GiveFaceSetAndFiveNodes(XJCutSurface& surface)
{
    // The reference held here ends with the function while the surface goes on being used, so the
    // surface has to hold one of its own.
    XJRef<XJPartIFS> face(MixedFaceSet());
    XJNodes* nodes = XJNodes::Create(false, false);
    for (int i = 0; i < 5; ++i)
        nodes->AddNode(XJVector(float(i), 0, 0));
    surface.SetPartIFS(face.Get());
    surface.SetNodes(nodes);
}

// Polygons of different sizes need the start array on the wire; this checks that sizes, indices
// and ids are found again from it.
TEST(QtRmxProtocol, MixedFaceSetRoundTrip)
{
    XJRef<XJPartIFS> face(MixedFaceSet());
    ASSERT_EQ(face->GetNumPolygons(), 2);
    XJQCSDataPacket p;
    ASSERT_TRUE(P::EncodePartIFS(p, *face));
    // The second argument is the node count the indices are checked against: with 5, the indices 0
    // to 4 are accepted.
    XJRef<XJPartIFS> back(P::DecodePartIFS(p, 5));
    ASSERT_TRUE(back.Get());
    // The decoder has taken exactly what the encoder wrote, which matters where a face set is
    // followed by more data.
    EXPECT_EQ(p.GetBytesLeft(), 0);
    ASSERT_EQ(back->GetNumPolygons(), 2);
    EXPECT_EQ(back->GetPolygonNodeCount(0), 3);
    EXPECT_EQ(back->GetPolygonNodeCount(1), 4);
    EXPECT_EQ(back->GetPolygonNodes(1)[3], 4);
    EXPECT_EQ(back->GetPolygonID(1), face->GetPolygonID(1));
    EXPECT_TRUE(back->GetIFS()->IsValid(5));
}

// When all polygons have the same size, the start of polygon i is i times that size and need not
// be sent.
TEST(QtRmxProtocol, UniformTrianglesCarryNoStarts)
{
    XJRef<XJPartIFS> face(XJPartIFS::Create());
    const int a[3] = {0, 1, 2}, b[3] = {2, 1, 3};
    face->AddGrowPolygon(a, 3, -1);
    face->AddGrowPolygon(b, 3, -1);
    // Sets the common size, 3 here, that the encoder writes into the header.
    face->ComputeNumNodesPerPolygon();
    ASSERT_EQ(face->GetNumNodesPerPolygon(), 3);
    XJQCSDataPacket p;
    // The header takes 4 + 4 + 1 + 1 + 4 = 14 bytes, and the index array 4 for its count and 24
    // for six indices, 42 in all. If the face set has an id array, its count and two ids add 12.
    ASSERT_TRUE(P::EncodePartIFS(p, *face));
    // five header values, then only the node-index array
    EXPECT_EQ(p.GetDataSize(), 4 + 4 + 1 + 1 + 4 + 4 + 6 * 4 + (face->GetPolygonIDArray() ? 12 : 0));
    XJRef<XJPartIFS> back(P::DecodePartIFS(p, 4));
    ASSERT_TRUE(back.Get());
    // Computed on this side as 1 x 3, since no start was sent.
    EXPECT_EQ(back->GetPolygonStart(1), 3);
    EXPECT_EQ(back->GetPolygonNodes(1)[2], 3);
}

TEST(QtRmxProtocol, EmptyFaceSetIsItsHeaderOnly)
{
    XJRef<XJPartIFS> face(XJPartIFS::Create());
    XJQCSDataPacket p;
    ASSERT_TRUE(P::EncodePartIFS(p, *face));
    // Just the 14 header bytes: with no polygons not even the array counts follow.
    EXPECT_EQ(p.GetDataSize(), 14);
    XJRef<XJPartIFS> back(P::DecodePartIFS(p));
    ASSERT_TRUE(back.Get());
    EXPECT_EQ(back->GetNumPolygons(), 0);
}

// Each case spoils a copy of one good packet, or passes too small a node count with it, and has to
// end in a null pointer.
TEST(QtRmxProtocol, CorruptFaceSetsFail)
{
    XJRef<XJPartIFS> face(MixedFaceSet());
    XJQCSDataPacket good;
    ASSERT_TRUE(P::EncodePartIFS(good, *face));
    const int indexCount = face->GetNumPolygonNodes();
    // With seven indices this is 14 + 4 + 28 + 4 = 50: the header, the index array with its count,
    // and the count of the starts. The first start is at 50, the second at 54.
    const int startsAt = 14 + 4 + 4 * indexCount + 4;
    struct Case
    {
        const char* name;
        // Changes the packet in place. The case with the node index changes nothing, as its fault
        // lies in numNodes.
        std::function<void(XJQCSDataPacket&)> spoil;
        // Four is one too few for the quad, which uses node 4; the other cases pass the five nodes
        // that fit.
        int numNodes;
    };
    // Offsets 0 and 4 are the polygon and node counts, and 10 is the common polygon size. A common
    // size of 3 for two polygons would mean six indices, but seven are there. Moving the second
    // start from 3 to 7 puts it at the end of the indices.
    const std::vector<Case> cases = {
        {"polygon count past the end", [](XJQCSDataPacket& p) { PokeInt(p, 0, 1 << 28); }, 5},
        {"node count past the end", [](XJQCSDataPacket& p) { PokeInt(p, 4, 1 << 28); }, 5},
        {"node index past the node count", [](XJQCSDataPacket&) {}, 4},
        {"negative start", [startsAt](XJQCSDataPacket& p) { PokeInt(p, startsAt, -1); }, 5},
        {"starts out of order",
         [startsAt](XJQCSDataPacket& p) { PokeInt(p, startsAt + 4, 7); }, 5},
        {"uniform size that does not match",
         [](XJQCSDataPacket& p) { PokeInt(p, 10, 3); }, 5},
        {"cut short", [](XJQCSDataPacket& p) { p.GetData().Resize(p.GetDataSize() - 3, -1, true); },
         5},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case, so that no case sees the damage done by another.
        XJQCSDataPacket bad(good);
        c.spoil(bad);
        bad.ResetReadPosition();
        XJPartIFS* decoded = P::DecodePartIFS(bad, c.numNodes);
        EXPECT_EQ(decoded, nullptr) << c.name;
        // Null when the case passes, and deleting null does nothing; this frees the object only if
        // a decoder wrongly returned one.
        delete decoded;
    }
}

TEST(QtRmxProtocol, NodesRoundTripWithTheirFlags)
{
    // The two flags ask for node ids and for source indices. Both travel, so the receiver can tell
    // an absent list from an empty one.
    XJRef<XJNodes> nodes(XJNodes::Create(true, false));
    nodes->AddNode(XJVector(1, 2, 3), 10);
    nodes->AddNode(XJVector(4, 5, 6), 11);
    XJQCSDataPacket p;
    ASSERT_TRUE(P::EncodeNodes(p, *nodes));
    XJRef<XJNodes> back(P::DecodeNodes(p));
    ASSERT_TRUE(back.Get());
    EXPECT_TRUE(back->HasIDs());
    EXPECT_FALSE(back->HasSourceIndices());
    ASSERT_EQ(back->GetNumNodes(), 2);
    EXPECT_EQ(back->GetCoordinates()[1], XJVector(4, 5, 6));
    EXPECT_EQ(back->GetID(1), 11);

    // An id list shorter than the coordinates is refused.
    XJQCSDataPacket bad(p);
    // Byte 30 is the count of the id list: two flag bytes, the coordinate count and two points of
    // 12 bytes come before it.
    PokeInt(bad, 2 + 4 + 24, 1);
    // Takes away the second id as well, so the packet is complete in itself. What is left to
    // refuse is one id for two nodes.
    bad.GetData().Resize(bad.GetDataSize() - 4, -1, true);
    bad.ResetReadPosition();
    EXPECT_EQ(P::DecodeNodes(bad), nullptr);
}

TEST(QtRmxProtocol, SetKeepsSubIndex255AndRefusesACountPastTheEnd)
{
    XJDataSet set;
    set.SetType(XJDataSet::kElementSet);
    set.SetID(4);
    // The arguments are checked below by name: model 1, state 2, part 4, item 17 and sub-index
    // 255. A sub-index of 255 would turn into -1 if it passed through a signed byte.
    set.Add(XJPartItem(1, 2, 3, 4, 17, 255));
    set.Add(XJPartItem(1, 2, 3, 5, 18, 2));
    XJQCSDataPacket p;
    // The encoder writes the body; the reply type is set by the caller, and the decoder compares
    // it.
    p.SetType(P::kReplySet);
    ASSERT_TRUE(P::EncodeSet(p, &set));
    XJDataSet back;
    ASSERT_TRUE(P::DecodeSet(p, back));
    EXPECT_EQ(back.GetID(), 4);
    EXPECT_EQ(back.GetType(), XJDataSet::kElementSet);
    ASSERT_EQ(back.GetNumItems(), 2);
    EXPECT_EQ(back.GetItem(0)->itemSubIndex, 255);
    EXPECT_EQ(back.GetItem(0)->itemIndex, 17);
    EXPECT_EQ(back.GetItem(1)->partID, 5);
    EXPECT_EQ(back.GetItem(1)->modelID, 1);
    EXPECT_EQ(back.GetItem(1)->stateID, 2);

    XJQCSDataPacket bad(p);
    // The item count is at byte 12.
    PokeInt(bad, 12, 3); // one item more than there is
    XJDataSet untouched;
    // A mark that shows whether the decoder wrote anything into the target before it failed. The
    // ID comes early in the body, so it has been read by the time the count turns out wrong.
    untouched.SetID(99);
    EXPECT_FALSE(P::DecodeSet(bad, untouched));
    EXPECT_EQ(untouched.GetID(), 99);
    EXPECT_EQ(untouched.GetNumItems(), 0);

    // A reply of another type is refused before reading.
    XJQCSDataPacket other(p);
    other.SetType(P::kReplyGeometry);
    EXPECT_FALSE(P::DecodeSet(other, untouched));
    // The read position has not moved, so the packet can still be given to the decoder for its
    // real type.
    EXPECT_EQ(other.GetReadPosition(), 0);
}

TEST(QtRmxProtocol, TransformationsNeedSixteenFloatsEach)
{
    XJDataTransformations t;
    t.SetID(3);
    t.SetNumMatrices(2);
    XJMatrix4 m;
    float raw[16];
    // Sixteen different values, so a float in the wrong place makes the comparison fail.
    for (int k = 0; k < 16; ++k)
        raw[k] = float(k + 1);
    // The cast to void* tells the compiler that writing over the bytes of a class object is
    // intended.
    std::memcpy(static_cast<void*>(&m), raw, sizeof(raw));
    // Matrix 0 is left as SetNumMatrices made it; matrix 1 can come back right only if all of
    // matrix 0 was read before it.
    t.SetMatrix(1, m);
    XJQCSDataPacket p;
    p.SetType(P::kReplyTransformations);
    ASSERT_TRUE(P::EncodeTransformations(p, t));
    XJDataTransformations back;
    ASSERT_TRUE(P::DecodeTransformations(p, back));
    EXPECT_EQ(back.GetID(), 3);
    ASSERT_EQ(back.GetNumMatrices(), 2);
    EXPECT_EQ(std::memcmp(back.GetMatrix(1), raw, sizeof(raw)), 0);

    XJQCSDataPacket bad(p);
    // After the ID and the matrix count, byte 8 is the float count of the first matrix. The floats
    // themselves are all still there, so it is the count alone that has to be refused.
    PokeInt(bad, 8, 15); // first matrix announces 15 floats
    XJDataTransformations untouched;
    EXPECT_FALSE(P::DecodeTransformations(bad, untouched));
    EXPECT_EQ(untouched.GetNumMatrices(), 0);
}

TEST(QtRmxProtocol, NestedGroupsRoundTripAndDeepNestingIsRefused)
{
    XJPropertyGroupAPI top;
    top.SetGroupType(101);
    top.SetTargetID(0, 5);
    top.SetInt(7001, 42, false);
    // The first argument is the group's id and the second its type, as the checks on the decoded
    // group show.
    XJPropertyGroupAPI* child = top.AddCreateGroup(3, 105);
    ASSERT_TRUE(child);
    child->SetString(7002, XJString("deep"), false);
    XJPropertyGroupAPI* grandChild = child->AddCreateGroup(1, 107);
    grandChild->SetFloat(7003, 1.5f, false);

    XJQCSDataPacket p;
    p.SetType(P::kReplyProperties);
    // Writes a presence byte first and the group, with its sub-groups inside it, only when a
    // pointer is given.
    ASSERT_TRUE(P::EncodeOptionalPropertyGroup(p, &top));
    XJPropertyGroupAPI back;
    ASSERT_TRUE(P::DecodeOptionalPropertyGroup(p, back));
    EXPECT_EQ(back.GetGroupType(), 101);
    EXPECT_EQ(back.GetTargetID(0), 5);
    EXPECT_EQ(back.GetInt(7001, -1), 42);
    ASSERT_EQ(back.GetNumSubGroups(), 1);
    const XJPropertyGroup* c = back.GetSubGroup(0);
    EXPECT_EQ(c->GetType(), 105);
    EXPECT_EQ(c->GetId(), 3);
    EXPECT_STREQ(~c->GetString(7002, XJString("")), "deep");
    ASSERT_EQ(c->GetNumSubGroups(), 1);
    EXPECT_EQ(c->GetSubGroup(0)->GetFloat(7003, 0.f), 1.5f);

    // Presence byte 0 decodes to false.
    XJQCSDataPacket absent;
    absent.SetType(P::kReplyProperties);
    ASSERT_TRUE(P::EncodeOptionalPropertyGroup(absent, nullptr));
    EXPECT_EQ(absent.GetDataSize(), 1);
    // The same answer as for a failed decode, so a caller cannot tell an absent group from a
    // broken one by the return value.
    EXPECT_FALSE(P::DecodeOptionalPropertyGroup(absent, back));

    // A chain of groups deeper than the limit, hand-made as a peer would.
    XJQCSDataPacket deep;
    deep.SetType(P::kReplyProperties);
    deep.AddByte(1);
    // Taken from the limit itself, so the chain stays too deep if the limit is changed.
    const int levels = P::kMaxGroupDepth + 5;
    // Four ints per group: type, an empty target list, id and the number of sub-groups. Each group
    // but the last announces one, and its header follows at once inside the parent.
    for (int i = 0; i < levels; ++i)
    {
        deep.AddInt(100);
        deep.AddInt(0);
        deep.AddInt(i);
        deep.AddInt(i + 1 < levels ? 1 : 0);
    }
    // What closes a group comes after its sub-groups, so these ints follow all the headers, one
    // for each level from the innermost outwards.
    for (int i = 0; i < levels; ++i)
        deep.AddInt(0);
    XJPropertyGroupAPI target;
    target.SetGroupType(101);
    EXPECT_FALSE(P::DecodeOptionalPropertyGroup(deep, target));
    // Still 101 and not the 100 from the packet: the target is not written while the chain is
    // being read.
    EXPECT_EQ(target.GetGroupType(), 101);
    EXPECT_EQ(target.GetNumSubGroups(), 0);

    // A sub-group count past the end.
    XJQCSDataPacket bad(p);
    // presence byte, type, target array (count + 1 id), id, sub-group count
    PokeInt(bad, 1 + 4 + 8 + 4, 1000);
    // The count just changed is at byte 17. The target list takes eight bytes because this group
    // has one target id, 5.
    XJPropertyGroupAPI untouched;
    EXPECT_FALSE(P::DecodeOptionalPropertyGroup(bad, untouched));
    EXPECT_EQ(untouched.GetNumSubGroups(), 0);
}

TEST(QtRmxProtocol, CutPlaneWithGrid)
{
    XJDisplayCutPlane sent;
    // GetSettings gives access to the record through its base type; the cast reaches the members
    // of the cut plane itself.
    XJCutPlane& record = static_cast<XJCutPlane&>(sent.GetSettings());
    record.SetID(7);
    record.SetName("plane A");
    record.SetPosition(XJVector(1, 2, 3));
    record.SetNormal(XJVector(0, 1, 0));
    record.SetComputeGrid(true);
    record.SetGridSpacing(0.25f, false);
    // Set so that the default -1 found on the other side below proves that this member does not
    // travel.
    record.SetAttachToPartIndex(4);
    record.SetElementFilter(4, 4);
    // Two by three points with scalars and without vectors; the decoded grid has to have a null
    // vector array and not an empty one.
    XJCutPlaneGrid* grid = new XJCutPlaneGrid(2, 3, true, false);
    for (int k = 0; k < 6; ++k)
    {
        grid->m_pPoints[k] = XJVector(float(k), 0, 0);
        grid->m_pValid[k] = k % 2 == 0;
        // Alternating values show that the valid marks stay with their points.
        grid->m_pScalars[k] = 10.f * k;
    }
    sent.SetGrid(grid);

    XJQCSDataPacket p;
    p.SetType(P::kReplyCutPlane);
    ASSERT_TRUE(P::EncodeCutPlaneReply(p, sent));
    XJDisplayCutPlane got;
    ASSERT_TRUE(P::DecodeCutPlaneReply(p, got));
    const XJCutPlane& r = got.GetCutPlane();
    EXPECT_EQ(r.GetID(), 7);
    EXPECT_EQ(r.GetName(), XJString("plane A"));
    EXPECT_EQ(r.GetPosition(), XJVector(1, 2, 3));
    EXPECT_EQ(r.GetNormal(), XJVector(0, 1, 0));
    EXPECT_TRUE(r.GetComputeGrid());
    EXPECT_EQ(r.GetGridSpacing(), 0.25f);
    EXPECT_FALSE(r.GetGridSpacingIsRelative());
    EXPECT_EQ(r.GetElementFlagMask(), 4);
    // The count is taken over from the sender and not raised by the setters the decoder may use.
    EXPECT_EQ(r.GetModificationCount(), record.GetModificationCount());
    // Not carried: the defaults of this side.
    EXPECT_EQ(r.GetAttachToPartIndex(), -1);
    EXPECT_TRUE(r.GetUsePerNodeScalarResult());
    const XJCutPlaneGrid* g = got.GetGrid();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->m_iNumI, 2);
    EXPECT_EQ(g->m_iNumJ, 3);
    EXPECT_EQ(g->m_pPoints[5], XJVector(5, 0, 0));
    EXPECT_FALSE(g->m_pValid[1]);
    EXPECT_TRUE(g->m_pValid[2]);
    EXPECT_EQ(g->m_pScalars[4], 40.f);
    EXPECT_EQ(g->m_pVectors, nullptr);

    // A grid whose I x J is not what its arrays hold.
    XJQCSDataPacket bad(p);
    // The record contains a name, so its length is not fixed. Decoding it in a second copy leaves
    // that copy's read position right behind the record.
    XJQCSDataPacket probe(p);
    probe.ResetReadPosition();
    XJCutPlane scratch;
    P::DecodeCutPlane(probe, scratch);
    const int gridAt = probe.GetReadPosition() + 4 + 1; // part count, grid byte
    PokeInt(bad, gridAt, 3);
    XJDisplayCutPlane untouched;
    EXPECT_FALSE(P::DecodeCutPlaneReply(bad, untouched));
    // The grid is handed to the target only once all of it has been read.
    EXPECT_EQ(untouched.GetGrid(), nullptr);
    // The record, read before the grid, has come.
    EXPECT_EQ(untouched.GetCutPlane().GetID(), 7);

    // I and J so large that their product overflows any size computed from it.
    XJQCSDataPacket huge(p);
    // 2^30 times 2^30 is 2^60, whose low 32 bits are 0. A size computed in 32 bits would look
    // small and harmless.
    PokeInt(huge, gridAt, 0x40000000);
    PokeInt(huge, gridAt + 4, 0x40000000);
    EXPECT_FALSE(P::DecodeCutPlaneReply(huge, untouched));
    EXPECT_EQ(untouched.GetGrid(), nullptr);

    // Grid byte 0 leaves the grid as it was.
    XJDisplayCutPlane plain;
    XJQCSDataPacket q;
    q.SetType(P::kReplyCutPlane);
    ASSERT_TRUE(P::EncodeCutPlaneReply(q, plain));
    // got still has the grid of the first reply. A reply without a grid does not remove it, so the
    // pointer compared below is the same one.
    ASSERT_TRUE(P::DecodeCutPlaneReply(q, got));
    EXPECT_EQ(got.GetGrid(), g);
}

TEST(QtRmxProtocol, MassParticleTraceRequest)
{
    XJParticleTrace trace;
    trace.SetID(12);
    trace.SetDescription(XJString("seed 1"));
    trace.SetStartPosition(XJVector(0.5f, 0, 1));
    trace.SetStartVelocity(XJVector(0, 0, -1));
    trace.SetForward(true);
    trace.SetBackward(false);
    trace.SetMaxNumPoints(333);
    trace.SetTraceVectorID(XJResultID(4, 0));
    trace.SetSpareIndex(5);
    XJMassParticle* mass = new XJMassParticle;
    mass->SetTimeStep(0.01f);
    // The mass is computed from density and radius; the check on GetMass below shows that both
    // sides arrive at the same value.
    mass->SetDensityAndRadius(1000.f, 0.002f);
    mass->SetGravity(XJVector(0, 0, -9.81f));
    mass->SetFluidDensityID(XJResultID(8, 1));
    trace.SetMethod(mass);

    XJQCSDataPacket p;
    // The last argument travels in front of the record and comes back through
    // ReadParticleTraceRequest.
    ASSERT_TRUE(P::MakeParticleTraceRequest(p, trace, 6));
    EXPECT_EQ(p.GetType(), 2);
    EXPECT_EQ(p.GetID(), 9009);
    EXPECT_EQ(p.GetAux(), 1);
    XJParticleTrace back;
    int argument = 0;
    ASSERT_TRUE(P::ReadParticleTraceRequest(p, back, &argument));
    EXPECT_EQ(argument, 6);
    EXPECT_EQ(back.GetID(), 12);
    EXPECT_EQ(back.GetDescription(), XJString("seed 1"));
    EXPECT_EQ(back.GetStartVelocity(), XJVector(0, 0, -1));
    EXPECT_EQ(back.GetMaxNumPoints(), 333);
    EXPECT_EQ(back.GetTraceVectorID(), XJResultID(4, 0));
    EXPECT_EQ(back.GetModificationCount(), trace.GetModificationCount());
    // SetSpareIndex is called above with 5, which is not lost on the way.
    EXPECT_EQ(back.GetSpareIndex(), 5);
    EXPECT_TRUE(back == trace);
    // The method type is sent as a number that tells the reader which class to create; 2 gives the
    // XJMassParticle the cast below expects.
    ASSERT_EQ(back.GetMethodType(), 2);
    const XJMassParticle* m = dynamic_cast<const XJMassParticle*>(back.GetMethod());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetTimeStep(), 0.01f);
    EXPECT_EQ(m->GetRadius(), 0.002f);
    EXPECT_EQ(m->GetMass(), mass->GetMass());
    EXPECT_EQ(m->GetGravity(), XJVector(0, 0, -9.81f));
    EXPECT_EQ(m->GetFluidDensityID(), XJResultID(8, 1));

    // An unknown method type fails and leaves the record's method alone.
    XJQCSDataPacket bad(p);
    XJQCSDataPacket probe(p);
    probe.ResetReadPosition();
    // Steps over the argument in front of the record.
    probe.GetInt();
    XJParticleTrace scratch;
    P::DecodeParticleTrace(probe, scratch);
    // the method type sits just before the method's parameters
    const int typeAt = probe.GetReadPosition() - (4 + 1 + 4 + 4 + 4 + 8 + 8 + 12) - 4;
    // The parameters behind the type are unchanged, so the refusal is due to the type number
    // alone.
    PokeInt(bad, typeAt, 5);
    XJParticleTrace kept;
    const int keptType = kept.GetMethodType();
    EXPECT_FALSE(P::ReadParticleTraceRequest(bad, kept, &argument));
    EXPECT_EQ(kept.GetMethodType(), keptType);
    // The record has its default ID as well: members read before the method type have not been
    // written to it either.
    EXPECT_EQ(kept.GetID(), XJParticleTrace().GetID());
}

TEST(QtRmxProtocol, RequestsAndErrorReports)
{
    XJQCSDataPacket p;
    ASSERT_TRUE(P::MakeMetaDataRequest(p));
    EXPECT_EQ(p.GetType(), 2);
    EXPECT_EQ(p.GetID(), 9001);
    EXPECT_EQ(p.GetDataSize(), 0);
    // Room is reserved even for a request without a body.
    EXPECT_GE(p.GetData().GetNumAllocated(), 1024);

    XJIntArray geometries;
    geometries.Add(3);
    geometries.Add(8);
    ASSERT_TRUE(P::MakeSetRequest(p, 21, geometries));
    int setID = 0;
    XJIntArray ids;
    ASSERT_TRUE(P::ReadSetRequest(p, &setID, ids));
    EXPECT_EQ(setID, 21);
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids[1], 8);
    // The id count is at byte 4, after the set ID. It announces 50000 ids where two follow.
    PokeInt(p, 4, 50000);
    EXPECT_FALSE(P::ReadSetRequest(p, &setID, ids));
    // a request of another id is refused
    p.SetID(9012);
    EXPECT_FALSE(P::ReadSetRequest(p, &setID, ids));

    ASSERT_TRUE(P::MakeErrorReply(p, 1101, XJString("x")));
    EXPECT_EQ(p.GetType(), 999);
    EXPECT_EQ(p.GetID(), 1101);
    // The text is the whole body, with neither a length in front nor a zero at the end. The error
    // number is the packet's ID.
    EXPECT_EQ(p.GetDataSize(), 1);
    EXPECT_STREQ(~p.GetDataAsString(), "x");
}

TEST(QtRmxProtocol, PartFlagsAndCutPlaneRequest)
{
    XJUbyteArray flags;
    for (uint8_t b : {1, 1, 0, 0, 1, 0})
        flags.Add(b);
    XJCutPlane record;
    record.SetID(2);
    XJQCSDataPacket p;
    // The flags are given directly here; the next test takes them from a frame.
    ASSERT_TRUE(P::MakeCutPlaneRequest(p, record, 5, 6, flags));
    // frame ID, part ID, then the int 6 and six bytes
    EXPECT_EQ(p.GetData()[8], 6);
    // The twelve bytes in front are frame ID, part ID and flag count. The flags themselves take
    // one byte each.
    EXPECT_EQ(std::memcmp(p.GetData().GetData() + 12, flags.GetData(), 6), 0);
    XJCutPlane back;
    int frame = 0, part = 0;
    XJUbyteArray backFlags;
    ASSERT_TRUE(P::ReadCutPlaneRequest(p, back, &frame, &part, backFlags));
    EXPECT_EQ(frame, 5);
    EXPECT_EQ(part, 6);
    EXPECT_TRUE(backFlags == flags);
    EXPECT_EQ(back.GetID(), 2);
}

// The requests made from a frame carry two bytes per part slot, what the
// frame shows of the part: visible, displaced; 0 and 0 for an empty slot.
TEST(QtRmxProtocol, RequestsMadeFromAFrameCarryItsPartFlags)
{
    XJFrameSet* frameSet = new XJFrameSet;
    // Frame set objects are counted by reference. This call keeps the set alive until the matching
    // Release at the end of the test, and the set is not deleted directly.
    XJRefCountClass::Retain(frameSet);
    XJFrame* frame = new XJFrame;
    ASSERT_TRUE(frameSet->SetNumFrames(1));
    frameSet->SetFrame(0, frame);
    ASSERT_TRUE(frame->SetNumParts(3));
    // One row per part slot, visible then displaced. The loop below leaves slot 1 without a part,
    // so its row stands for the zeros expected there.
    const bool shown[3][2] = {{true, false}, {false, false}, {false, true}};
    for (int i : {0, 2})
    {
        // The attributes belong to the frame set and not to the part. The part finds its own
        // through the index that AddPartAttributes returns.
        auto* attributes = new XJFrameSetPartAttributes;
        attributes->m_draw.m_bVisible = shown[i][0];
        attributes->m_draw.m_bDisplacements = shown[i][1];
        const int index = frameSet->AddPartAttributes(attributes);
        ASSERT_GE(index, 0);
        auto* part = new XJPart(XJPart::kFEMPart);
        frame->SetPart(i, part);
        // The slot gives the part its id; the attributes go by their own.
        part->SetID(index);
    }
    XJUbyteArray expected;
    // Slot 0 is visible, slot 1 is empty, slot 2 is displaced.
    for (uint8_t b : {1, 0, 0, 0, 0, 1})
        expected.Add(b);

    XJUbyteArray flags;
    ASSERT_TRUE(P::PartAttributeFlagsOfFrame(frame, flags));
    EXPECT_TRUE(flags == expected);
    XJQCSDataPacket alone;
    ASSERT_TRUE(P::EncodePartAttributeFlags(alone, frame));
    alone.ResetReadPosition();
    XJUbyteArray decoded;
    ASSERT_TRUE(P::DecodePartAttributeFlags(alone, decoded));
    EXPECT_TRUE(decoded == expected);

    // A cut surface travels only with its face set and nodes.
    XJCutSurface surface;
    GiveFaceSetAndFiveNodes(surface);
    // Each request can be made from a frame or from ready flags. Both functions of an entry pass
    // the same record, frame ID and part ID, so the two packets may differ only through the flags.
    const struct
    {
        const char* kind;
        std::function<bool(XJQCSDataPacket&, const XJFrame*)> fromFrame;
        std::function<bool(XJQCSDataPacket&, const XJUbyteArray&)> fromFlags;
    } makers[] = {
        {"cut plane",
         [](XJQCSDataPacket& p, const XJFrame* f)
         { return P::MakeCutPlaneRequest(p, XJCutPlane(), 4, 9, f); },
         [](XJQCSDataPacket& p, const XJUbyteArray& f)
         { return P::MakeCutPlaneRequest(p, XJCutPlane(), 4, 9, f); }},
        {"iso surface",
         [](XJQCSDataPacket& p, const XJFrame* f)
         { return P::MakeIsoSurfaceRequest(p, XJIsoSurface(), 4, 9, f); },
         [](XJQCSDataPacket& p, const XJUbyteArray& f)
         { return P::MakeIsoSurfaceRequest(p, XJIsoSurface(), 4, 9, f); }},
        {"cut surface",
         [&surface](XJQCSDataPacket& p, const XJFrame* f)
         { return P::MakeCutSurfaceRequest(p, surface, 4, 9, f); },
         [&surface](XJQCSDataPacket& p, const XJUbyteArray& f)
         { return P::MakeCutSurfaceRequest(p, surface, 4, 9, f); }},
    };
    for (const auto& m : makers)
    {
        SCOPED_TRACE(m.kind);
        XJQCSDataPacket made, reference;
        ASSERT_TRUE(m.fromFrame(made, frame));
        ASSERT_TRUE(m.fromFlags(reference, expected));
        EXPECT_EQ(made.GetID(), reference.GetID());
        // An ASSERT, since the byte comparison after it would read past the shorter body if the
        // sizes differed.
        ASSERT_EQ(made.GetDataSize(), reference.GetDataSize());
        EXPECT_EQ(std::memcmp(made.GetData().GetData(), reference.GetData().GetData(),
                              size_t(made.GetDataSize())),
                  0);
        // Without a frame no flags travel.
        XJQCSDataPacket bare;
        // The pointer reaches the request function as a const XJFrame*, which selects the overload
        // for frames even though it is null.
        ASSERT_TRUE(m.fromFrame(bare, nullptr));
        // Six bytes fewer: the flags are gone while their count stays in the body.
        EXPECT_EQ(bare.GetDataSize(), reference.GetDataSize() - 6);
    }
    XJRefCountClass::Release(frameSet);
}

// The metadata has one entry in most of its lists, enough to show that each list is read where the
// one before it ends.
TEST(QtRmxProtocol, MetaDataRoundTripAndACountPastTheEnd)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_analysisType = 3;
    meta.m_sAnalysisTitle = "wing";
    XJDataStateInfo* state = new XJDataStateInfo;
    state->m_iID = 10;
    state->m_bGroup = true;
    state->m_sName = "t=1";
    state->m_fReferenceValue = 1.0f;
    XJIntArray scalars;
    scalars.Add(4);
    scalars.Add(5);
    // The vector result ids are not set, so that the decoded state can be checked for a null list
    // there.
    state->SetScalarResultIDs(&scalars);
    state->m_aiGeometryIDs.Add(1);
    meta.m_apStateInfo.Add(state);
    XJDataFEMModelInfo* model = new XJDataFEMModelInfo;
    model->m_iID = 2;
    model->m_sName = "model";
    meta.m_apFEMModelInfo.Add(model);
    XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
    geometry->m_aiIDs.Add(1);
    geometry->m_sName = "geometry";
    XJDataFEMPartInfo* part = new XJDataFEMPartInfo;
    part->m_iID = 7;
    part->m_sName = "skin";
    geometry->m_apPartInfo.Add(part);
    meta.m_apFEMGeometryInfo.Add(geometry);
    XJDataResultInfo* pressure = new XJDataResultInfo;
    pressure->m_iID = 4;
    pressure->m_sName = "pressure";
    pressure->m_sUnit = "Pa";
    pressure->m_bGroup = false;
    meta.m_apScalarInfo.Add(pressure);
    XJDataSetInfo* set = new XJDataSetInfo;
    set->m_iID = 3;
    set->m_type = 4;
    set->m_iNumItems = 12;
    meta.m_apSetInfo.Add(set);

    XJQCSDataPacket p;
    p.SetType(P::kReplyMetaData);
    // The last argument is not a member of meta; it comes back as m_bPreComputedFeatures.
    ASSERT_TRUE(P::EncodeMetaData(p, meta, true));
    XJDatabaseMetaData back(nullptr);
    ASSERT_TRUE(P::DecodeMetaData(p, back));
    EXPECT_EQ(back.m_analysisType, 3);
    EXPECT_EQ(back.m_sAnalysisTitle, XJString("wing"));
    EXPECT_EQ(back.m_bPreComputedFeatures, 1);
    ASSERT_EQ(back.m_apStateInfo.GetNumItems(), 1);
    const XJDataStateInfo* s = back.m_apStateInfo[0];
    EXPECT_EQ(s->m_iID, 10);
    EXPECT_TRUE(s->m_bGroup);
    ASSERT_TRUE(s->GetScalarResultIDs());
    // Two ids, as sent; a list that is present is told apart from one that is not.
    EXPECT_EQ(s->GetScalarResultIDs()->GetNumItems(), 2);
    // absent on the wire, absent here
    EXPECT_EQ(s->GetVectorResultIDs(), nullptr);
    ASSERT_EQ(back.m_apFEMModelInfo.GetNumItems(), 1);
    EXPECT_TRUE(back.m_apFEMModelInfo[0]->m_bReadFromInterface);
    ASSERT_EQ(back.m_apFEMGeometryInfo.GetNumItems(), 1);
    ASSERT_EQ(back.m_apFEMGeometryInfo[0]->m_apPartInfo.GetNumItems(), 1);
    EXPECT_EQ(back.m_apFEMGeometryInfo[0]->m_apPartInfo[0]->m_sName, XJString("skin"));
    ASSERT_EQ(back.m_apScalarInfo.GetNumItems(), 1);
    EXPECT_EQ(back.m_apScalarInfo[0]->m_sUnit, XJString("Pa"));
    ASSERT_EQ(back.m_apSetInfo.GetNumItems(), 1);
    EXPECT_EQ(back.m_apSetInfo[0]->m_iNumItems, 12);

    // The body cut anywhere after the state list fails with nothing added.
    for (int cut : {p.GetDataSize() - 1, p.GetDataSize() / 2, 40})
    {
        XJQCSDataPacket bad(p);
        // Cuts at the last byte, in the middle and at byte 40. The state list is the first to be
        // read, so finding it empty afterwards shows that nothing is added until the whole body
        // has decoded.
        bad.GetData().Resize(cut, -1, true);
        XJDatabaseMetaData untouched(nullptr);
        EXPECT_FALSE(P::DecodeMetaData(bad, untouched)) << cut;
        EXPECT_EQ(untouched.m_apStateInfo.GetNumItems(), 0) << cut;
        EXPECT_EQ(untouched.m_apScalarInfo.GetNumItems(), 0) << cut;
    }
    // One list on its own, read from where it starts.
    XJQCSDataPacket lists;
    // An int in front puts the list somewhere other than at the start of the body, so the decoder
    // has to go on from the current read position.
    lists.AddInt(77);
    ASSERT_TRUE(P::EncodeResultInfoList(lists, meta.m_apScalarInfo));
    EXPECT_EQ(lists.GetInt(), 77);
    XJDataResultInfoINPArray infos;
    ASSERT_TRUE(P::DecodeResultInfoList(lists, infos));
    ASSERT_EQ(infos.GetNumItems(), 1);
    EXPECT_EQ(infos[0]->m_sName, XJString("pressure"));
    EXPECT_EQ(lists.GetBytesLeft(), 0);

    XJQCSDataPacket forged(p);
    // the state count sits after the int, four strings and the byte
    const int at = 4 + (4 + 4) + 4 + 4 + 4 + 1;
    // The offset is 4 + 8 + 4 + 4 + 4 + 1 = 25. The title "wing" takes eight bytes with its
    // length, and the three empty strings take their length only.
    PokeInt(forged, at, 1 << 26);
    XJDatabaseMetaData untouched(nullptr);
    EXPECT_FALSE(P::DecodeMetaData(forged, untouched));
    EXPECT_EQ(untouched.m_apStateInfo.GetNumItems(), 0);
}

TEST(QtRmxProtocol, ScalarResultKeepsNullPartsAndValidRangesOnly)
{
    XJRef<XJDataScalarResult> result(new XJDataScalarResult);
    result->SetResultID(XJResultID(4, 1));
    XJDataPartScalarResult* first = new XJDataPartScalarResult;
    XJFloatArray values;
    const float three[3] = {1.f, 5.f, 3.f};
    values.SetData(three, 3);
    first->SetValues(values);
    XJFloatRangeIds range, average;
    range.min = 1;
    range.max = 5;
    // The node-average range is a second, separate range; it differs from the first here so that a
    // mix-up would show.
    average.min = 0;
    average.max = 2;
    first->SetRanges(range, average);
    result->AddPartResult(first);
    // A part without a result keeps its place as a null entry, since the position in the list is
    // what connects a result to its part.
    result->AddPartResult(nullptr);
    XJDataPartScalarResult* third = new XJDataPartScalarResult;
    third->SetValues(values);
    result->AddPartResult(third); // ranges left undefined

    XJQCSDataPacket p;
    p.SetType(P::kReplyScalar);
    ASSERT_TRUE(P::EncodeScalarResult(p, *result));
    XJRef<XJDataScalarResult> back(new XJDataScalarResult);
    ASSERT_TRUE(P::DecodeScalarResult(p, *back));
    EXPECT_EQ(back->GetResultID(), XJResultID(4, 1));
    ASSERT_EQ(back->GetNumParts(), 3);
    // Still null and still at index 1, so the third result has not moved up.
    EXPECT_EQ(back->GetPartResult(1), nullptr);
    const XJDataPartScalarResult* a = back->GetPartResult(0);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->GetNumResults(), 3);
    EXPECT_EQ((*a->GetValues())[1], 5.f);
    EXPECT_TRUE(a->AreRangesSet());
    EXPECT_EQ(a->GetRange()->max, 5.f);
    EXPECT_EQ(a->GetNodeAverageRange()->min, 0.f);
    ASSERT_TRUE(back->GetPartResult(2));
    // Undefined ranges arrive as unset and not as numbers that could be mistaken for real limits.
    EXPECT_FALSE(back->GetPartResult(2)->AreRangesSet());

    // A value count past the end fails with no part added.
    XJQCSDataPacket bad(p);
    // result id, part count, flag, mapping, four floats, values flag, count
    PokeInt(bad, 8 + 4 + 1 + 4 + 16 + 1, 1 << 24);
    // The count changed above is at byte 4 + 4 + 4 + 1 + 4 + 16 + 1 = 34. It claims 2^24 floats,
    // far more than the body holds.
    XJRef<XJDataScalarResult> untouched(new XJDataScalarResult);
    EXPECT_FALSE(P::DecodeScalarResult(bad, *untouched));
    EXPECT_EQ(untouched->GetNumParts(), 0);
}

TEST(QtRmxProtocol, VectorResultsAndDisplacements)
{
    XJRef<XJDataVectorResult> result(new XJDataVectorResult);
    XJDataPartVectorResult* part = new XJDataPartVectorResult;
    XJVectorArray vectors;
    // Sizes the array to two items first, because the lines below assign by index.
    vectors.SetSize(2, -1, true);
    vectors[0] = XJVector(1, 0, 0);
    vectors[1] = XJVector(0, 2, 0);
    part->CopyVectors(vectors);
    result->AddPartResult(part);
    XJQCSDataPacket p;
    p.SetType(P::kReplyVector);
    ASSERT_TRUE(P::EncodeVectorResult(p, *result));
    XJRef<XJDataVectorResult> back(new XJDataVectorResult);
    ASSERT_TRUE(P::DecodeVectorResult(p, *back));
    ASSERT_EQ(back->GetNumParts(), 1);
    ASSERT_EQ(back->GetPartResult(0)->GetNumVectors(), 2);
    EXPECT_EQ((*back->GetPartResult(0)->GetVectors())[1], XJVector(0, 2, 0));

    XJRef<XJDataDisplacements> d(new XJDataDisplacements);
    d->SetID(9);
    // Makes two places, both without displacements; only the second one is filled below.
    d->SetNumParts(2);
    XJDataPartDisplacements* moved = new XJDataPartDisplacements;
    moved->SetScaleFactor(2.f);
    // Without node ids but with source indices, the reverse of what the node test above uses.
    XJNodes* nodes = XJNodes::Create(false, true);
    // The -1 stands where a node id would go, and 4 is the source index looked for at the end.
    nodes->AddNode(XJVector(1, 1, 1), -1, 4);
    moved->SetNodes(nodes);
    d->SetPartDisplacements(1, moved);
    XJQCSDataPacket q;
    q.SetType(P::kReplyDisplacements);
    ASSERT_TRUE(P::EncodeDisplacements(q, *d));
    XJRef<XJDataDisplacements> dBack(new XJDataDisplacements);
    ASSERT_TRUE(P::DecodeDisplacements(q, *dBack));
    EXPECT_EQ(dBack->GetID(), 9);
    ASSERT_EQ(dBack->GetNumParts(), 2);
    EXPECT_EQ(dBack->GetPartDisplacements(0), nullptr);
    const XJDataPartDisplacements* m = dBack->GetPartDisplacements(1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetScaleFactor(), 2.f);
    ASSERT_TRUE(m->GetNodes());
    EXPECT_EQ(m->GetNodes()->GetSourceIndex(0), 4);

    // A part count past the end.
    XJQCSDataPacket bad(q);
    // The part count is at byte 4, behind the ID.
    PokeInt(bad, 4, 1 << 20);
    XJRef<XJDataDisplacements> untouched(new XJDataDisplacements);
    EXPECT_FALSE(P::DecodeDisplacements(bad, *untouched));
    EXPECT_EQ(untouched->GetNumParts(), 0);
}

// One part: four nodes, two triangles as elements and as a face set.
XJDataFEMGeometry* TwoTriangles()
{
    // The caller takes the geometry into an XJRef. Its part, nodes, elements and face set are
    // handed on to it one inside the other.
    XJDataFEMGeometry* g = new XJDataFEMGeometry;
    g->SetID(1);
    XJDataFEMPart* part = new XJDataFEMPart;
    part->SetID(5);
    XJNodes* nodes = XJNodes::Create(true, false);
    // The bits of i give the corners of a unit square: (0,0), (1,0), (0,1) and (1,1). The node ids
    // are 100 to 103.
    for (int i = 0; i < 4; ++i)
        nodes->AddNode(XJVector(float(i & 1), float(i >> 1), 0), 100 + i);
    part->SetNodes(nodes);
    XJDataFEMElements* e = new XJDataFEMElements;
    // Two elements with six connectivity entries together; the starts and ids written below rely
    // on the arrays this call makes.
    e->Allocate(2, 6, false, true, false, 0, true);
    const int connectivity[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(e->GetConnectivity().GetData(), connectivity, sizeof(connectivity));
    e->GetStartIndices()[0] = 0;
    e->GetStartIndices()[1] = 3;
    (*e->GetElementIDArray())[0] = 7;
    (*e->GetElementIDArray())[1] = 8;
    // One type for all elements, so GetElementType has to give it for each index without a list of
    // types.
    e->SetCommonElementType(XJET_Triangle);
    part->SetElements(e);
    XJPartIFS* ifs = XJPartIFS::Create();
    // The polygon ids 7 and 8 repeat the element ids, and both use the same six node indices.
    ifs->AddGrowPolygon(connectivity, 3, 7);
    ifs->AddGrowPolygon(connectivity + 3, 3, 8);
    part->SetIFS(ifs);
    g->AddPart(part);
    return g;
}

TEST(QtRmxProtocol, GeometryRoundTripAndConnectivityOutsideThePart)
{
    XJRef<XJDataFEMGeometry> g(TwoTriangles());
    // Makes sure that the elements are sound before they are sent, so that a refusal later comes
    // from the changed bytes.
    ASSERT_TRUE(g->GetPart(0)->GetElements()->IsValid(4));
    XJQCSDataPacket p;
    p.SetType(P::kReplyGeometry);
    ASSERT_TRUE(P::EncodeGeometry(p, *g));
    XJRef<XJDataFEMGeometry> back(new XJDataFEMGeometry);
    ASSERT_TRUE(P::DecodeGeometry(p, *back));
    EXPECT_EQ(back->GetID(), 1);
    ASSERT_EQ(back->GetNumParts(), 1);
    const XJDataFEMPart* part = back->GetPart(0);
    EXPECT_EQ(part->GetID(), 5);
    ASSERT_EQ(part->GetNumNodes(), 4);
    EXPECT_EQ(part->GetNodes()->GetID(3), 103);
    ASSERT_TRUE(part->GetElements());
    EXPECT_EQ(part->GetElements()->GetNumElements(), 2);
    EXPECT_EQ(part->GetElements()->GetElementType(1), XJET_Triangle);
    // The last index of the second triangle, found through its start at 3.
    EXPECT_EQ(part->GetElements()->GetElementNodes(1)[2], 3);
    EXPECT_EQ(part->GetElements()->GetElementID(1), 8);
    ASSERT_TRUE(part->GetIFS());
    EXPECT_EQ(part->GetIFS()->GetNumPolygons(), 2);

    // Connectivity naming node 9 of a part of 4 nodes.
    XJQCSDataPacket bad(p);
    // geometry id, part count, part id, node flags, coordinates (count + 4 x 12), ids (count + 4 x 4)
    const int elementsAt = 4 + 4 + 4 + 2 + (4 + 48) + (4 + 16) + 1;
    // element count, length, three flags, connectivity count, then the first index
    PokeInt(bad, elementsAt + 4 + 4 + 3 + 4 + 4 * 5, 9);
    // The elements begin at byte 87, so the poke above hit byte 122, the sixth index, and turned
    // node 3 into node 9. The part is checked against its own four nodes before it is added.
    XJRef<XJDataFEMGeometry> untouched(new XJDataFEMGeometry);
    EXPECT_FALSE(P::DecodeGeometry(bad, *untouched));
    EXPECT_EQ(untouched->GetNumParts(), 0);
    // A negative start.
    XJQCSDataPacket negative(p);
    // Byte 134 is the second start: the index array takes 28 bytes with its count, and the count
    // and first start of the next array take 8.
    PokeInt(negative, elementsAt + 4 + 4 + 3 + (4 + 24) + 4 + 4, -1);
    EXPECT_FALSE(P::DecodeGeometry(negative, *untouched));
    EXPECT_EQ(untouched->GetNumParts(), 0);
    // An element type that does not exist.
    XJQCSDataPacket type(p);
    // Byte 150, after the starts and the element ids at 12 bytes each, is the common element type.
    PokeInt(type, elementsAt + 4 + 4 + 3 + (4 + 24) + (4 + 8) + (4 + 8), 12345);
    EXPECT_FALSE(P::DecodeGeometry(type, *untouched));
    EXPECT_EQ(untouched->GetNumParts(), 0);
}

TEST(QtRmxProtocol, GeometryResultAndQueryRequests)
{
    XJFEMGeometrySpec geometrySpec;
    geometrySpec.m_iGeometryID = 1;
    geometrySpec.m_iStateID = 2;
    XJIntArray sets;
    sets.Add(6);
    // The set ids are optional: the reader gives a pointer that has to be checked before use.
    geometrySpec.SetSetIDs(&sets);
    XJQCSDataPacket p;
    ASSERT_TRUE(P::MakeGeometryRequest(p, geometrySpec));
    EXPECT_EQ(p.GetID(), 9002);
    XJFEMGeometrySpec readGeometry;
    ASSERT_TRUE(P::ReadGeometryRequest(p, readGeometry));
    EXPECT_EQ(readGeometry.m_iStateID, 2);
    ASSERT_TRUE(readGeometry.GetSetIDs());
    EXPECT_EQ((*readGeometry.GetSetIDs())[0], 6);

    XJRef<XJDataFEMGeometry> geometry(TwoTriangles());
    XJFEMResultSpec resultSpec;
    resultSpec.m_iResultID = 4;
    // The geometry is left unset for now, so that the first attempt below can show the refusal.
    resultSpec.m_iResultSectionID = 0;
    // Without a geometry there is nothing to ask for.
    EXPECT_FALSE(P::MakeVectorRequest(p, resultSpec));
    resultSpec.SetGeometry(geometry.Get());
    ASSERT_TRUE(P::MakeVectorRequest(p, resultSpec));
    EXPECT_EQ(p.GetID(), 9004);
    XJFEMResultSpec readResult;
    int geometryID = -1;
    // The geometry itself is not sent. Its ID comes out through the last argument, and the
    // receiver has to find the geometry by it.
    ASSERT_TRUE(P::ReadResultRequest(p, readResult, &geometryID));
    EXPECT_EQ(readResult.m_iResultID, 4);
    EXPECT_EQ(geometryID, 1);
    // A result request is recognised by the packet ID. The body is the one that was just read
    // successfully.
    p.SetID(9011);
    EXPECT_FALSE(P::ReadResultRequest(p, readResult, &geometryID));

    XJFEMQuerySpec query;
    query.m_aiResultIDs.Add(4);
    query.m_aiStateIDs.Add(2);
    query.SetGeometry(geometry.Get());
    XJFEMQueryItem item;
    item.m_part.Set(1, 5);
    item.m_item.Set(0, 3);
    // The highest value of a byte; it has to come back as 255.
    item.m_iSubIndex = 255;
    query.SetItem(item);
    ASSERT_TRUE(P::MakeQueryRequest(p, query));
    XJFEMQuerySpec readQuery;
    // Given a geometry beforehand to show that reading clears it: the request names a geometry by
    // ID only, and an old pointer might not belong to that ID.
    readQuery.SetGeometry(geometry.Get());
    ASSERT_TRUE(P::ReadQueryRequest(p, readQuery, &geometryID));
    EXPECT_EQ(geometryID, 1);
    EXPECT_EQ(readQuery.GetGeometry(), nullptr);
    EXPECT_EQ(readQuery.m_iMapping, 99);
    ASSERT_EQ(readQuery.GetNumItems(), 1);
    EXPECT_EQ(readQuery.GetItem(0).m_part.second, 5);
    EXPECT_EQ(readQuery.GetItem(0).m_item.second, 3);
    EXPECT_EQ(readQuery.GetItem(0).m_iSubIndex, 255);
    // An item count past the end.
    XJQCSDataPacket bad(p);
    // The single item is the last thing in the body and takes five ints: two for the part, two for
    // the item and one for the sub-index. Its count is in front of them, 20 + 4 = 24 bytes from
    // the end.
    PokeInt(bad, bad.GetDataSize() - 24, 1000);
    XJFEMQuerySpec untouched;
    EXPECT_FALSE(P::ReadQueryRequest(bad, untouched, &geometryID));
    EXPECT_EQ(untouched.GetNumItems(), 0);
}

TEST(QtRmxProtocol, IsoAndCutSurfaceRequests)
{
    XJIsoSurface iso;
    iso.SetID(3);
    iso.SetName("p=0");
    iso.SetIsoValue(0.25f);
    iso.SetIsoResultID(XJResultID(4, 0));
    XJUbyteArray flags;
    flags.Add(1);
    flags.Add(0);
    XJQCSDataPacket p;
    // Frame ID 2 and part ID -1; the flags are the same as those of the cut-plane request.
    ASSERT_TRUE(P::MakeIsoSurfaceRequest(p, iso, 2, -1, flags));
    EXPECT_EQ(p.GetID(), 9008);
    XJIsoSurface readIso;
    int frame = 0, part = 0;
    XJUbyteArray readFlags;
    ASSERT_TRUE(P::ReadIsoSurfaceRequest(p, readIso, &frame, &part, readFlags));
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(readIso.GetIsoValue(), 0.25f);
    EXPECT_EQ(readIso.GetName(), XJString("p=0"));
    EXPECT_EQ(readIso.GetIsoResultID(), XJResultID(4, 0));
    // Keeps the sender's count, so the two sides can tell whether they have the same version of
    // the record.
    EXPECT_EQ(readIso.GetModificationCount(), iso.GetModificationCount());

    XJCutSurface surface;
    // Not without its face set and nodes.
    EXPECT_FALSE(P::MakeCutSurfaceRequest(p, surface, 2, -1, flags));
    GiveFaceSetAndFiveNodes(surface);
    surface.SetName("skin cut");
    ASSERT_TRUE(P::MakeCutSurfaceRequest(p, surface, 2, 7, flags));
    XJCutSurface readSurface;
    // frame, part and readFlags are used again and overwritten by each successful read.
    ASSERT_TRUE(P::ReadCutSurfaceRequest(p, readSurface, &frame, &part, readFlags));
    EXPECT_EQ(part, 7);
    ASSERT_TRUE(readSurface.GetNodes());
    EXPECT_EQ(readSurface.GetNodes()->GetNumNodes(), 5);
    ASSERT_TRUE(readSurface.GetPartIFS());
    EXPECT_EQ(readSurface.GetPartIFS()->GetNumPolygons(), 2);

    // A face set naming node 4 sent with four nodes: the record is read
    // with its nodes and without that face set.
    XJCutSurface shortSurface;
    XJNodes* four = XJNodes::Create(false, false);
    for (int i = 0; i < 4; ++i)
        four->AddNode(XJVector(float(i), 0, 0));
    // The same face set as in the first surface, whose quad needs a fifth node.
    shortSurface.SetPartIFS(surface.GetPartIFS());
    shortSurface.SetNodes(four);
    shortSurface.SetName("short cut");
    // The encoder does not compare the face set with the nodes; the mismatch is noticed when the
    // record is read.
    ASSERT_TRUE(P::MakeCutSurfaceRequest(p, shortSurface, 2, 7, flags));
    XJCutSurface withoutFaces;
    ASSERT_TRUE(P::ReadCutSurfaceRequest(p, withoutFaces, &frame, &part, readFlags));
    EXPECT_EQ(withoutFaces.GetPartIFS(), nullptr);
    ASSERT_TRUE(withoutFaces.GetNodes());
    EXPECT_EQ(withoutFaces.GetNodes()->GetNumNodes(), 4);
    // The name is there too, so dropping the face set has not disturbed the rest of the record.
    EXPECT_EQ(withoutFaces.GetName(), XJString("short cut"));
}

TEST(QtRmxProtocol, ParticleTraceReplyLeavesMismatchedScalarsUnset)
{
    // The reply is put together by hand, since the encoder works from a trace object and this body
    // has arrays that do not fit together.
    XJQCSDataPacket p;
    p.SetType(P::kReplyParticleTrace);
    XJParticleTrace record;
    record.SetID(4);
    record.SetMethod(new XJBasicParticle);
    ASSERT_TRUE(P::EncodeParticleTrace(p, record));
    XJVectorArray points;
    points.SetSize(3, -1, true);
    for (int i = 0; i < 3; ++i)
        points[i] = XJVector(float(i), 0, 0);
    p.AddVectorArray(points);
    const float times[3] = {0.f, 0.5f, 1.f};
    // Each optional array has a byte in front that tells whether it follows.
    p.AddByte(1);
    p.AddFloatArray(times, 3);
    p.AddByte(1);
    // The array is whole and can be read to its end; it just has two values for three points. That
    // is why the reading can go on behind it.
    p.AddFloatArray(times, 2); // one scalar short
    p.AddByte(0);
    p.AddFloat(2.f);
    XJDisplayParticleTrace trace;
    // The decode succeeds: points and times are of use without the scalars.
    ASSERT_TRUE(P::DecodeParticleTraceReply(p, trace));
    EXPECT_EQ(trace.GetParticleTrace().GetID(), 4);
    ASSERT_EQ(trace.GetNumPoints(), 3);
    EXPECT_TRUE(trace.HasTimes());
    EXPECT_FALSE(trace.HasScalars());
    // This float is the last value in the body, so it also shows that the unfitting array was
    // stepped over correctly.
    EXPECT_EQ(trace.GetVectorScale(), 2.f);

    XJQCSDataPacket again;
    again.SetType(P::kReplyParticleTrace);
    // Sends on what was decoded, this time through the encoder, to show that a trace without
    // scalars survives another trip.
    ASSERT_TRUE(P::EncodeParticleTraceReply(again, trace));
    XJDisplayParticleTrace back;
    ASSERT_TRUE(P::DecodeParticleTraceReply(again, back));
    ASSERT_EQ(back.GetNumPoints(), 3);
    EXPECT_EQ(back.GetPointTime(2), 1.f);
    EXPECT_EQ(back.GetPoint(1), XJVector(1, 0, 0));
}

TEST(QtRmxProtocol, QueryResultCarriesTheSecondIDTwice)
{
    XJDataValueCollection values;
    XJDataValue v;
    v.m_iModelID = 1;
    v.m_iResultID = 7;
    // Set to 9 so that the -1 found on the other side shows that this member is not taken from the
    // sender.
    v.m_iUnused = 9;
    v.m_iStateID = 3;
    v.m_iPartID = 5;
    v.m_iItemID = 11;
    // Again the highest byte value, which must not come back negative.
    v.m_iSubIndex = 255;
    v.AddValue(2.5f);
    values.AddValue(v);
    XJQCSDataPacket p;
    p.SetType(P::kReplyQuery);
    ASSERT_TRUE(P::EncodeQueryResult(p, values));
    XJDataValueCollection back;
    ASSERT_TRUE(P::DecodeQueryResult(p, back));
    ASSERT_EQ(back.GetNumValues(), 1);
    const XJDataValue* b = back.GetValue(0);
    EXPECT_EQ(b->m_iResultID, 7);
    EXPECT_EQ(b->m_iUnused, -1);
    EXPECT_EQ(b->m_iStateID, 3);
    EXPECT_EQ(b->m_iItemID, 11);
    EXPECT_EQ(b->m_iSubIndex, 255);
    EXPECT_EQ(b->GetScalar(), 2.5f);

    XJQCSDataPacket bad(p);
    // The record count opens the body. The first record could still be read, yet the target stays
    // empty, since values are added only when all have come.
    PokeInt(bad, 0, 2); // one record more than sent
    XJDataValueCollection untouched;
    EXPECT_FALSE(P::DecodeQueryResult(bad, untouched));
    EXPECT_EQ(untouched.GetNumValues(), 0);
}

// Ten per-node values, base + step * node index.
XJDataPartScalarResult* TenNodeValues(float base, float step)
{
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    XJFloatArray values;
    // With base 0 and step 10 node 7 gets 70; with base 100 and step 1 it gets 107. A value
    // received can thus be traced back to its node.
    for (int i = 0; i < 10; ++i)
        values.SetGrow(i, base + step * i);
    data->SetValues(values);
    // Marks the values as per-node, matching the one value for each of the ten nodes.
    data->SetMapping(1);
    return data;
}

// Reads a cut-plane reply from its start up to the first part's scalar:
// the record, the part count and ID, the nodes and the face set.
void SkipToFirstPartsScalar(XJQCSDataPacket& probe)
{
    // The calls below are made for their effect on the read position; what they decode is thrown
    // away. On return the position is at the byte that tells whether a scalar follows.
    probe.ResetReadPosition();
    XJCutPlane scratch;
    P::DecodeCutPlane(probe, scratch);
    probe.GetInt(); // part count
    probe.GetInt(); // part ID
    // The decoder returns a new object; the XJRef releases it at the end of the function.
    XJRef<XJNodes> n(P::DecodeNodes(probe));
    XJRef<XJPartIFS> f(P::DecodePartIFS(probe));
}

// A cut-plane part over 10 nodes whose one triangle uses nodes 5, 9 and 7,
// with a per-node scalar of ten times the node index.
XJPart* PartUsingThreeNodes()
{
    XJPart* part = new XJPart(2);
    part->SetID(3);
    XJNodes* nodes = XJNodes::Create(false, false);
    // Node i lies at x = i, so a coordinate received tells which node it came from.
    for (int i = 0; i < 10; ++i)
        nodes->AddNode(XJVector(float(i), 0, 0));
    XJDisplayNodes* display = new XJDisplayNodes;
    display->SetNodes(nodes);
    part->SetDisplayNodes(display);
    XJPartIFS* face = XJPartIFS::Create();
    // Not in ascending order, so that the order of the corners and the order of the nodes sent can
    // be told apart.
    const int tri[3] = {5, 9, 7};
    face->AddGrowPolygon(tri, 3, -1);
    part->SetPartIFS(face);
    XJPartScalarResult* scalar = new XJPartScalarResult;
    scalar->SetResultID(XJResultID(4, 0));
    scalar->SetDataPartResult(TenNodeValues(0.f, 10.f));
    part->SetScalarResult(scalar);
    return part;
}

// The sender drops unused nodes and renumbers the rest, and the same selection has to be applied
// to the coordinates, the face indices and the node values.
TEST(QtRmxProtocol, DisplayPartCarriesOnlyTheNodesItsFacesUse)
{
    XJDisplayCutPlane sent;
    sent.AddPart(PartUsingThreeNodes());
    XJQCSDataPacket p;
    p.SetType(P::kReplyCutPlane);
    ASSERT_TRUE(P::EncodeCutPlaneReply(p, sent));
    XJDisplayCutPlane got;
    ASSERT_TRUE(P::DecodeCutPlaneReply(p, got));
    ASSERT_EQ(got.GetNumParts(), 1);
    const XJPart* part = got.GetPart(0);
    EXPECT_EQ(part->GetID(), 3);
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes());
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->GetNumNodes(), 3);
    // The nodes go out in ascending source order, so 5, 7 and 9 become 0, 1 and 2. The triangle 5,
    // 9, 7 therefore reads 0, 2, 1 on this side.
    EXPECT_EQ(nodes->GetSourceIndex(0), 5);
    EXPECT_EQ(nodes->GetSourceIndex(1), 7);
    EXPECT_EQ(nodes->GetSourceIndex(2), 9);
    EXPECT_EQ(nodes->GetCoordinates()[2], XJVector(9, 0, 0));
    const XJPartIFS* face = part->GetPartIFS();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GetPolygonNodes(0)[0], 0);
    EXPECT_EQ(face->GetPolygonNodes(0)[1], 2);
    EXPECT_EQ(face->GetPolygonNodes(0)[2], 1);
    ASSERT_TRUE(part->GetScalarResult());
    const XJDataPartScalarResult* data = part->GetScalarResult()->GetDataPartResult();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetNumResults(), 3);
    // Node 1 of those sent was node 7, whose value was 70.
    EXPECT_EQ((*data->GetValues())[1], 70.f);
    // Sent without ranges: left for the engine to compute.
    EXPECT_FALSE(data->AreRangesSet());

    // A scalar array that does not have one value per node sent.
    XJQCSDataPacket bad(p);
    XJQCSDataPacket probe(p);
    SkipToFirstPartsScalar(probe);
    // One byte tells that a scalar follows and eight bytes are its result id; then comes the value
    // count.
    const int valuesAt = probe.GetReadPosition() + 1 + 8;
    // Two values for three nodes. Since values are matched to nodes by position, the counts have
    // to agree.
    PokeInt(bad, valuesAt, 2);
    XJDisplayCutPlane untouched;
    EXPECT_FALSE(P::DecodeCutPlaneReply(bad, untouched));
    EXPECT_EQ(untouched.GetNumParts(), 0);
}

TEST(QtRmxProtocol, CutSurfaceReplyGivesPartsTheMatrixUnlessIdentity)
{
    XJDisplayCutSurface sent;
    XJCutSurface record;
    GiveFaceSetAndFiveNodes(record);
    // The record keeps its initial matrix here, and the part then comes back with no matrix at all
    // instead of one that changes nothing.
    sent.SetCutSurface(record);
    sent.SetPart(PartUsingThreeNodes());
    XJQCSDataPacket p;
    p.SetType(P::kReplyCutSurface);
    ASSERT_TRUE(P::EncodeCutSurfaceReply(p, sent));
    XJDisplayCutSurface got;
    ASSERT_TRUE(P::DecodeCutSurfaceReply(p, got));
    ASSERT_EQ(got.GetNumParts(), 1);
    EXPECT_EQ(got.GetPart(0)->GetTransformationMatrix(), nullptr);

    XJMatrix4 shifted;
    // Element 12 is the shift along x.
    shifted.m[12] = 5.f;
    record.SetTransformationMatrix(shifted);
    // The record is set again after the change, so that the display object has the new matrix when
    // it is encoded.
    sent.SetCutSurface(record);
    XJQCSDataPacket q;
    q.SetType(P::kReplyCutSurface);
    ASSERT_TRUE(P::EncodeCutSurfaceReply(q, sent));
    XJDisplayCutSurface moved;
    ASSERT_TRUE(P::DecodeCutSurfaceReply(q, moved));
    ASSERT_EQ(moved.GetNumParts(), 1);
    ASSERT_TRUE(moved.GetPart(0)->GetTransformationMatrix());
    EXPECT_EQ(moved.GetPart(0)->GetTransformationMatrix()->m[12], 5.f);
}

// The four range floats that follow the scalar values of the first part of
// a cut-plane reply, as they are on the wire.
std::vector<float> SentScalarRanges(const XJQCSDataPacket& reply)
{
    // Works on a copy, so the reply's own read position is not moved and the test can decode it
    // afterwards.
    XJQCSDataPacket probe(reply);
    SkipToFirstPartsScalar(probe);
    std::vector<float> ranges;
    // No scalar was sent for the part, so there are no ranges to read either.
    if (probe.GetByte() == 0)
        return ranges;
    XJResultID rid;
    probe.GetResultID(rid);
    XJFloatArray values;
    probe.GetFloatArray(values);
    for (int k = 0; k < 4; ++k)
        ranges.push_back(probe.GetFloat());
    // An empty list if the body ended early, so that made-up numbers are not compared as ranges.
    return probe.HasReadPastEnd() ? std::vector<float>() : ranges;
}

// Contour values and vectors arrive one a node sent, under their own result
// ids; contour ranges are computed from them. The scalar's ranges are those
// of the frame's result for the part, not the part's own: none without a
// frame, and the client then leaves them unset.
TEST(QtRmxProtocol, DisplayPartCarriesContourValuesVectorsAndTheFramesScalarRanges)
{
    hex_block_frame::HexBlockFrame hex;
    ASSERT_TRUE(hex.Make(1, 1));
    const XJResultID scalarID(0, -1);
    // This is the result held by the frame's state for the hex part. The display part below finds
    // it by carrying the same part identity.
    XJDataPartScalarResult* model =
        hex.state->GetPartScalarResult(hex.part->GetPartIdentity(), scalarID);
    ASSERT_TRUE(model);
    XJFloatRangeIds modelRange, modelAverage;
    modelRange.min = 10.f;
    modelRange.max = 20.f;
    modelAverage.min = 12.f;
    modelAverage.max = 18.f;
    // These four numbers appear nowhere else in the test, so finding them on the wire shows where
    // they were taken from.
    model->SetRanges(modelRange, modelAverage);
    // The largest finite float stands for a range that is not set.
    const float kUndefined = 3.4028235e38f;

    for (const bool inFrame : {false, true})
    {
        SCOPED_TRACE(inFrame ? "in the frame" : "without a frame");
        XJPart* sentPart = PartUsingThreeNodes();
        // The scalar needs the same result id as the frame's result; the id given by
        // PartUsingThreeNodes is another one.
        sentPart->GetScalarResult()->SetResultID(scalarID);
        // The part's own ranges, which are not what travels.
        XJFloatRangeIds range, average;
        range.min = -1.f;
        range.max = 4.f;
        average.min = 0.f;
        average.max = 2.f;
        sentPart->GetScalarResult()->GetDataPartResult()->SetRanges(range, average);
        if (inFrame)
        {
            // Frame and part identity are both set: the first leads to the state, the second picks
            // the part in it.
            sentPart->SetFrame(hex.frame);
            sentPart->SetPartIdentity(hex.part->GetPartIdentity());
        }
        XJPartContourLines* lines = new XJPartContourLines;
        lines->SetResultID(XJResultID(6, 0));
        lines->SetDataPartResult(TenNodeValues(100.f, 1.f));
        sentPart->SetContourLines(lines);
        XJVectorArray vectors;
        // Node i gets (i, -i, 1), so a vector shows both its source node and a swap of its
        // components.
        for (int i = 0; i < 10; ++i)
            vectors.SetGrow(i, XJVector(float(i), -float(i), 1.f));
        XJDataPartVectorResult* vectorData = new XJDataPartVectorResult;
        ASSERT_TRUE(vectorData->CopyVectors(vectors));
        vectorData->SetMapping(1);
        XJPartVectorResult* vector = new XJPartVectorResult;
        vector->SetResultID(XJResultID(8, 2));
        vector->SetDataPartResult(vectorData);
        // Vector results are added to a list, unlike the single scalar and contour results.
        ASSERT_GE(sentPart->AddVectorResult(vector), 0);
        XJDisplayCutPlane sent;
        sent.AddPart(sentPart);
        XJQCSDataPacket p;
        p.SetType(P::kReplyCutPlane);
        ASSERT_TRUE(P::EncodeCutPlaneReply(p, sent));
        const std::vector<float> wire = SentScalarRanges(p);
        // The four floats are sent in both cases; without a frame each of them is the undefined
        // value.
        const std::vector<float> expected = inFrame ? std::vector<float>{10.f, 20.f, 12.f, 18.f}
                                                    : std::vector<float>(4, kUndefined);
        EXPECT_EQ(wire, expected);

        XJDisplayCutPlane got;
        ASSERT_TRUE(P::DecodeCutPlaneReply(p, got));
        ASSERT_EQ(got.GetNumParts(), 1);
        const XJPart* part = got.GetPart(0);

        ASSERT_TRUE(part->GetScalarResult());
        const XJDataPartScalarResult* scalar = part->GetScalarResult()->GetDataPartResult();
        ASSERT_TRUE(scalar);
        // Ranges that arrive undefined are not stored, so the flag follows the presence of the
        // frame.
        EXPECT_EQ(scalar->AreRangesSet(), inFrame);
        if (inFrame)
        {
            EXPECT_EQ(scalar->GetRange()->min, 10.f);
            EXPECT_EQ(scalar->GetRange()->max, 20.f);
            EXPECT_EQ(scalar->GetNodeAverageRange()->min, 12.f);
            EXPECT_EQ(scalar->GetNodeAverageRange()->max, 18.f);
        }

        ASSERT_TRUE(part->GetContourLines());
        EXPECT_EQ(part->GetContourLines()->GetResultID(), XJResultID(6, 0));
        const XJDataPartScalarResult* contour = part->GetContourLines()->GetDataPartResult();
        ASSERT_TRUE(contour);
        // One value for each node sent, not for each of the ten nodes of the source.
        ASSERT_EQ(contour->GetNumResults(), 3);
        // The three nodes the face uses, sources 5, 7 and 9.
        EXPECT_EQ((*contour->GetValues())[0], 105.f);
        EXPECT_EQ((*contour->GetValues())[1], 107.f);
        EXPECT_EQ((*contour->GetValues())[2], 109.f);
        // Not sent: computed from the values that came.
        EXPECT_EQ(contour->GetRange()->min, 105.f);
        EXPECT_EQ(contour->GetRange()->max, 109.f);

        ASSERT_EQ(part->GetNumVectorResults(), 1);
        EXPECT_EQ(part->GetVectorResult(0)->GetResultID(), XJResultID(8, 2));
        const XJDataPartVectorResult* back = part->GetVectorResult(0)->GetDataPartResult();
        ASSERT_TRUE(back && back->GetVectors());
        ASSERT_EQ(back->GetVectors()->GetNumItems(), 3);
        EXPECT_EQ((*back->GetVectors())[0], XJVector(5, -5, 1));
        // The second node sent is source node 7.
        EXPECT_EQ((*back->GetVectors())[1], XJVector(7, -7, 1));
        EXPECT_EQ((*back->GetVectors())[2], XJVector(9, -9, 1));
    }
}

// One kind of reply that carries display parts: its record's ID, how a
// reply with three parts (IDs 1, 2, 3) after that record is encoded, and
// how one is decoded into a fresh object: the result, the parts kept (checked
// to be 1, 2 ... in order, each shifted by the given x of its matrix, 0 for
// none) and the record's ID kept.
struct PartsReplyCase
{
    const char* kind;
    int recordID;
    // Returns what the encoder returned; the packet type is set before the call.
    std::function<bool(XJQCSDataPacket&)> encode;
    // The two ints receive the number of parts kept and the record's ID, and both are filled in
    // even when the decode returns false.
    std::function<bool(XJQCSDataPacket&, int&, int&)> decode;
};

// Only Object has to be named in a call. With it fixed, a lambda converts to
// std::function<void(Object&)>, and the other types are deduced from the arguments.
template <class Object, class Encode, class Decode, class RecordID>
PartsReplyCase PartsReply(const char* kind, int recordID, int type,
                          std::function<void(Object&)> setRecord, Encode encode, Decode decode,
                          RecordID recordIDOf, float shift)
{
    // Both lambdas capture by value: they run long after this function has returned and its
    // arguments are gone.
    return {kind, recordID,
            [=](XJQCSDataPacket& p)
            {
                Object sent;
                setRecord(sent);
                for (int id = 1; id <= 3; ++id)
                {
                    XJPart* part = PartUsingThreeNodes();
                    // Replaces the ID 3 from PartUsingThreeNodes, so that the order of the parts
                    // can be checked.
                    part->SetID(id);
                    sent.AddPart(part);
                }
                p.SetType(type);
                return encode(p, sent);
            },
            [=](XJQCSDataPacket& p, int& parts, int& id)
            {
                Object got;
                // The result is kept and not asserted, because what is left in the object after a
                // failure is what the test is about.
                const bool ok = decode(p, got);
                parts = got.GetNumParts();
                id = recordIDOf(got);
                for (int i = 0; i < parts; ++i)
                {
                    EXPECT_EQ(got.GetPart(i)->GetID(), i + 1);
                    const XJMatrix4* matrix = got.GetPart(i)->GetTransformationMatrix();
                    // A part without a matrix counts as a shift of 0, so cases with and without
                    // one share this check.
                    EXPECT_EQ(matrix ? matrix->m[12] : 0.f, shift) << "part " << i;
                }
                return ok;
            }};
}

// A reply whose third display part does not decode: false, and the record
// and the two parts before it are in the display object, for each kind of
// reply that carries parts.
TEST(QtRmxProtocol, APartThatFailsKeepsThePartsDecodedBeforeIt)
{
    // The three kinds differ in how the record is set and read and in the expected shift; the
    // steps of the test are the same for all.
    const std::vector<PartsReplyCase> cases = {
        PartsReply<XJDisplayCutPlane>(
            "cut plane", 41, P::kReplyCutPlane,
            [](XJDisplayCutPlane& sent) { static_cast<XJCutPlane&>(sent.GetSettings()).SetID(41); },
            P::EncodeCutPlaneReply, P::DecodeCutPlaneReply,
            [](const XJDisplayCutPlane& o) { return o.GetCutPlane().GetID(); }, 0.f),
        PartsReply<XJDisplayIsoSurface>(
            "iso surface", 42, P::kReplyIsoSurface,
            [](XJDisplayIsoSurface& sent)
            {
                XJIsoSurface record;
                record.SetID(42);
                sent.SetIsoSurface(record);
            },
            P::EncodeIsoSurfaceReply, P::DecodeIsoSurfaceReply,
            [](const XJDisplayIsoSurface& o) { return o.GetIsoSurface().GetID(); }, 0.f),
        // The kept parts have the surface's matrix as well.
        PartsReply<XJDisplayCutSurface>(
            "cut surface", 43, P::kReplyCutSurface,
            [](XJDisplayCutSurface& sent)
            {
                XJCutSurface record;
                record.SetID(43);
                GiveFaceSetAndFiveNodes(record);
                XJMatrix4 shifted;
                shifted.m[12] = 5.f;
                record.SetTransformationMatrix(shifted);
                sent.SetCutSurface(record);
            },
            P::EncodeCutSurfaceReply, P::DecodeCutSurfaceReply,
            [](const XJDisplayCutSurface& o) { return o.GetCutSurface().GetID(); }, 5.f),
    };
    for (const PartsReplyCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        XJQCSDataPacket p;
        ASSERT_TRUE(c.encode(p));
        int parts = -1, id = -1;
        // First the whole reply, to show that the shortened one fails because of the missing
        // bytes.
        ASSERT_TRUE(c.decode(p, parts, id));
        EXPECT_EQ(parts, 3);

        // Cut the last eight bytes: they lie in the third part's scalar
        // ranges and flag bytes (and the cut plane's grid byte).
        XJQCSDataPacket cut(p);
        cut.GetData().Resize(p.GetDataSize() - 8, -1, true);
        EXPECT_FALSE(c.decode(cut, parts, id));
        // Two parts kept, and the checks inside decode have confirmed that they are 1 and 2 and
        // already have their matrix.
        EXPECT_EQ(parts, 2);
        EXPECT_EQ(id, c.recordID) << "the record came before the parts";
    }
}

// A part count that the reply cannot hold, or one below 0, is refused
// before any part is read: no part is taken from what follows.
TEST(QtRmxProtocol, APartCountTheReplyCannotHoldIsRefused)
{
    XJDisplayIsoSurface sent;
    XJIsoSurface record;
    record.SetID(42);
    sent.SetIsoSurface(record);
    // A reply without parts: whatever count is written into it, no part data follows.
    XJQCSDataPacket empty;
    empty.SetType(P::kReplyIsoSurface);
    ASSERT_TRUE(P::EncodeIsoSurfaceReply(empty, sent));
    // With no parts the count is the reply's last word.
    const int countAt = empty.GetDataSize() - 4;
    // Below zero, slightly too large, and large enough that reserving room for it would be costly.
    // Two is small but still cannot be held by a reply that ends right there.
    for (int count : {-1, 2, 1 << 28})
    {
        SCOPED_TRACE(count);
        XJQCSDataPacket p(empty);
        PokeInt(p, countAt, count);
        XJDisplayIsoSurface got;
        EXPECT_FALSE(P::DecodeIsoSurfaceReply(p, got));
        EXPECT_EQ(got.GetNumParts(), 0);
    }
    XJDisplayIsoSurface none;
    // The unchanged packet with count 0 decodes, so the refusals come from the count and not from
    // the empty list.
    EXPECT_TRUE(P::DecodeIsoSurfaceReply(empty, none));
    EXPECT_EQ(none.GetNumParts(), 0);
}

// A cut-surface record whose face set or nodes do not decode is read with
// that reference empty; the members after them still arrive.
TEST(QtRmxProtocol, CutSurfaceRecordAcceptsAFaceSetOrNodesThatDoNotDecode)
{
    // A record written field by field: a face set is its header (a
    // polygon count above 0 with a node count that cannot hold it is
    // refused before any array is read), nodes are two flags and arrays.
    auto record = [](bool goodFaces, bool goodNodes)
    {
        XJQCSDataPacket p;
        p.AddInt(12);
        p.AddString(XJString("skin"));
        // The positions 0, 5, 10 and 15 get 1, which makes the identity matrix.
        for (int k = 0; k < 16; ++k)
            p.AddFloat(k % 5 == 0 ? 1.f : 0.f);
        if (goodFaces)
        {
            XJRef<XJPartIFS> face(MixedFaceSet());
            P::EncodePartIFS(p, *face);
        }
        else
        {
            // One polygon of three nodes would need three indices, but two are announced. No
            // arrays are written, so the decoder has to stop right after these 14 bytes for the
            // nodes to be found behind them.
            for (int v : {1, 2})
                p.AddInt(v); // one polygon of two nodes, said to be triangles
            p.AddByte(0);
            p.AddByte(0);
            p.AddInt(3);
        }
        XJRef<XJNodes> nodes(XJNodes::Create(false, false));
        for (int i = 0; i < 5; ++i)
            nodes->AddNode(XJVector(float(i), 0, 0));
        if (goodNodes)
            P::EncodeNodes(p, *nodes);
        else
        {
            // IDs announced for five nodes, but only two sent.
            p.AddByte(1);
            // The second flag says that no source indices follow.
            p.AddByte(0);
            XJVectorArray coordinates;
            for (int i = 0; i < 5; ++i)
                coordinates.SetGrow(i, XJVector(float(i), 0, 0));
            p.AddVectorArray(coordinates);
            XJIntArray ids;
            ids.SetGrow(0, 7);
            ids.SetGrow(1, 8);
            // The list is complete in itself, so the decoder reads it to its end before finding
            // two ids for five nodes. The read position is then where the result ids start.
            p.AddIntArray(ids);
        }
        p.AddResultID(XJResultID(3, 1));
        p.AddResultID(XJResultID(4, 2));
        p.AddResultID(XJResultID(5, 3));
        p.AddInt(9);
        return p;
    };
    struct Case
    {
        bool goodFaces, goodNodes;
    };
    // A record with both references broken is not among the cases; each is tried with the other
    // one good.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}})
    {
        SCOPED_TRACE(std::string(c.goodFaces ? "faces" : "no faces") +
                     (c.goodNodes ? ", nodes" : ", no nodes"));
        XJQCSDataPacket p = record(c.goodFaces, c.goodNodes);
        // The record is decoded by itself and not as part of a reply, so reading has to be put at
        // the start here.
        p.ResetReadPosition();
        XJCutSurface r;
        ASSERT_TRUE(P::DecodeCutSurface(p, r));
        EXPECT_EQ(r.GetID(), 12);
        EXPECT_EQ(r.GetName(), XJString("skin"));
        // Checked both ways: present when it was good, and empty when it was not, with no
        // half-filled object left behind.
        EXPECT_EQ(r.GetPartIFS() != nullptr, c.goodFaces);
        EXPECT_EQ(r.GetNodes() != nullptr, c.goodNodes);
        if (c.goodFaces)
        {
            EXPECT_EQ(r.GetPartIFS()->GetNumPolygons(), 2);
        }
        if (c.goodNodes)
        {
            EXPECT_EQ(r.GetNodes()->GetNumNodes(), 5);
        }
        // These members come after the face set and the nodes. Their values can be right only if
        // the read position was right after the refused data.
        EXPECT_EQ(r.GetMappedScalarResultID(), XJResultID(3, 1));
        EXPECT_EQ(r.GetMappedVectorResultID(), XJResultID(4, 2));
        EXPECT_EQ(r.GetContourLinesResultID(), XJResultID(5, 3));
        EXPECT_EQ(r.GetModificationCount(), 9);
    }
}

} // namespace test_qt_rmx_protocol
