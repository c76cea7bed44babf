/*
 * Turns engine objects into packets and back: requests that name what is wanted, and replies that
 * carry geometry, results, sets, metadata, properties and derived display objects. A request is
 * told by the packet's ID and a reply by its type, and a reply encoder expects the caller to have
 * set that type beforehand. There are no field names on the wire, so each decoder has to take its
 * values in exactly the order the matching encoder adds them. The single-value reads give no
 * status; running off the end shows later in HasReadPastEnd. For this reason counts are held
 * against the bytes left before memory is sized, and most decoders fill local objects first and
 * touch the caller's only once the body has been read.
 */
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
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOParticleTrace.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"
#include "XJQCSDataPacket.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace XJRMXDataProtocolImpl
{
// Smallest number of bytes one int, byte, vector or result id takes in the
// packet, tags included: what a count of such items must leave room for.
int IntBytes(const XJQCSDataPacket& p)
{
    // A tagged packet spends four bytes more on a value than an untagged one, here and in
    // ByteBytes. A list of 1000 single ints therefore needs 8000 bytes with tags and 4000 without.
    return p.IsTagged() ? 8 : 4;
}

// Used for counts of entries that begin with a flag byte, and for flags added one at a time. A
// byte array added in one call is not measured with this.
int ByteBytes(const XJQCSDataPacket& p)
{
    return p.IsTagged() ? 5 : 1;
}

// Tells whether count items of at least itemBytes each can still be in the packet. A negative
// count is refused and zero passes. The product is made in 64 bits: 600,000,000 items of 8 bytes
// are 4,800,000,000, which would wrap in an int and could look small enough. Readers call it
// before sizing an array, so a wrong count fails here and not in a huge allocation.
bool FitsCount(const XJQCSDataPacket& p, int count, int itemBytes)
{
    return count >= 0 && static_cast<int64_t>(count) * itemBytes <= p.GetBytesLeft();
}

// Only the type is compared, not the ID. Encoders use it as a precondition and neither reset the
// packet nor set its type themselves; decoders use it to refuse a reply of another kind, an error
// reply included.
bool IsReply(const XJQCSDataPacket& p, int type)
{
    return p.GetType() == type;
}

// A face set or nodes object made here and not yet handed on.
template <class T> struct Owned
{
    T* p = nullptr;
    // Frees what is still held, so an early return on a decoding error needs no cleanup of its
    // own. After Release p is null, and deleting null does nothing.
    ~Owned() { delete p; }
    // Hands the object to the caller, who has to free or store it from then on. The pointer is
    // cleared before returning, or the destructor would delete what was just given away.
    T* Release()
    {
        T* out = p;
        p = nullptr;
        return out;
    }
};

// The largest finite float. EncodeDisplayPart sends it as both ends of a range when there is no
// result to take ranges from; the reader asks IsValid before it applies them.
const float kUndefined = 3.4028235e38f;

// Writes four floats: min and max of the first range, then of the second. The IDs held with the
// extremes are left out, so ReadRanges has nothing to restore them from. Both pointers are read
// without a check and must not be null.
bool AddRanges(XJQCSDataPacket& p, const XJFloatRangeIds* a, const XJFloatRangeIds* b)
{
    return p.AddFloat(a->min) && p.AddFloat(a->max) && p.AddFloat(b->min) && p.AddFloat(b->max);
}

// The two ranges as sent; applied only when the first is valid.
void ReadRanges(XJQCSDataPacket& p, XJFloatRangeIds& a, XJFloatRangeIds& b)
{
    // Reads in the order AddRanges writes. All four IDs become 0 because only the values travel.
    // The floats are taken even when the caller then ignores them, since the read position has to
    // move past them.
    a.min = p.GetFloat();
    a.max = p.GetFloat();
    b.min = p.GetFloat();
    b.max = p.GetFloat();
    a.minID = a.maxID = b.minID = b.maxID = 0;
}

bool EncodeGroup(XJQCSDataPacket& packet, const XJPropertyGroup& group, int depth);
bool DecodeGroup(XJQCSDataPacket& packet, XJPropertyGroupAPI& group, int depth);
} // namespace XJRMXDataProtocolImpl

using namespace XJRMXDataProtocolImpl;

namespace XJRMXDataProtocol
{

// ---------------------------------------------------------------------------
// Requests

bool MakeRequestPacket(XJQCSDataPacket& packet, int requestCode)
{
    // The common start of the Make...Request functions. The packet is reset first, so the three
    // header values set after it stand. The type is the same for all requests, which is why the
    // Read...Request functions look at the ID. A failed Reserve makes the request fail before a
    // value is added.
    packet.Reset();
    packet.SetAux(1);
    packet.SetType(2);
    packet.SetID(requestCode);
    return packet.Reserve(1024, 1024);
}

bool MakeMetaDataRequest(XJQCSDataPacket& packet)
{
    return MakeRequestPacket(packet, kRequestMetaData);
}

bool MakePropertiesRequest(XJQCSDataPacket& packet)
{
    return MakeRequestPacket(packet, kRequestProperties);
}

bool MakeReloadRequest(XJQCSDataPacket& packet)
{
    return MakeRequestPacket(packet, kRequestReload);
}

bool MakeSetRequest(XJQCSDataPacket& packet, int setID, const XJIntArray& geometryIDs)
{
    // The IDs go out as a count and single ints, not through AddIntArray. ReadSetRequest reads
    // them the same way and measures each at IntBytes, so the two must change together.
    if (!MakeRequestPacket(packet, kRequestSet) || !packet.AddInt(setID) ||
        !packet.AddInt(geometryIDs.GetNumItems()))
        return false;
    for (int i = 0; i < geometryIDs.GetNumItems(); ++i)
        if (!packet.AddInt(geometryIDs[i]))
            return false;
    return true;
}

// Reads into locals and sets the outputs only after the last ID has been read, so a short or wrong
// request leaves the caller's values as they were. The read position is put back to the start
// first, which lets the same packet be read again. setID may be null.
bool ReadSetRequest(XJQCSDataPacket& packet, int* setID, XJIntArray& geometryIDs)
{
    if (packet.GetID() != kRequestSet)
        return false;
    packet.ResetReadPosition();
    const int id = packet.GetInt();
    const int count = packet.GetInt();
    // With 40 bytes left in an untagged packet a count of 10 passes and 11 fails; with tags the
    // limit is 5.
    if (!FitsCount(packet, count, IntBytes(packet)))
        return false;
    XJIntArray ids;
    if (count > 0 && !ids.SetSize(count, -1, true))
        return false;
    for (int i = 0; i < count; ++i)
        ids[i] = packet.GetInt();
    if (packet.HasReadPastEnd())
        return false;
    if (setID)
        *setID = id;
    geometryIDs = ids;
    return true;
}

// Spec without set IDs sends an empty array, so the packet has the same layout either way. The
// reader cannot tell a null list from an empty one.
bool MakeGeometryRequest(XJQCSDataPacket& packet, const XJFEMGeometrySpec& spec)
{
    XJIntArray none;
    const XJIntArray* sets = spec.GetSetIDs();
    return MakeRequestPacket(packet, kRequestGeometry) && packet.AddInt(spec.m_iGeometryID) &&
           packet.AddInt(spec.m_iStateID) && packet.AddInt(spec.m_iFEMModelID) &&
           packet.AddIntArray(sets ? *sets : none) && packet.AddInt(spec.GetOption());
}

// Takes the values into locals and fills spec only after the past-the-end check.
bool ReadGeometryRequest(XJQCSDataPacket& packet, XJFEMGeometrySpec& spec)
{
    if (packet.GetID() != kRequestGeometry)
        return false;
    packet.ResetReadPosition();
    const int geometryID = packet.GetInt();
    const int stateID = packet.GetInt();
    const int modelID = packet.GetInt();
    XJIntArray sets;
    if (!packet.GetIntArray(sets))
        return false;
    const int option = packet.GetInt();
    if (packet.HasReadPastEnd())
        return false;
    spec.m_iGeometryID = geometryID;
    spec.m_iStateID = stateID;
    spec.m_iFEMModelID = modelID;
    // An empty array stands for no sets, and then the setter is not called: spec keeps the set IDs
    // it had when it was passed in.
    if (sets.GetNumItems() > 0)
        spec.SetSetIDs(&sets);
    spec.SetOption(option);
    return true;
}

// The shared body of the four result requests: six ints, the geometry's ID last. The geometry
// itself does not travel, and a spec without one fails the request. By then MakeRequestPacket has
// already started the packet, so a failed request must not be sent.
bool EncodeResultSpec(XJQCSDataPacket& packet, const XJFEMResultSpec& spec)
{
    const XJDataFEMGeometry* geometry = spec.GetGeometry();
    return geometry && packet.AddInt(spec.m_iStateID) && packet.AddInt(spec.m_iFEMModelID) &&
           packet.AddInt(spec.m_iResultID) && packet.AddInt(spec.m_iResultSectionID) &&
           packet.AddInt(spec.m_iRemoteArgument) && packet.AddInt(geometry->GetID());
}

bool MakeScalarRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec)
{
    return MakeRequestPacket(packet, kRequestScalar) && EncodeResultSpec(packet, spec);
}

bool MakeVectorRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec)
{
    return MakeRequestPacket(packet, kRequestVector) && EncodeResultSpec(packet, spec);
}

bool MakeDisplacementRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec)
{
    return MakeRequestPacket(packet, kRequestDisplacements) && EncodeResultSpec(packet, spec);
}

bool MakeTransformationsRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec)
{
    return MakeRequestPacket(packet, kRequestTransformations) && EncodeResultSpec(packet, spec);
}

// Reads any of the four result requests, since their bodies are alike. The test is a range, so
// their codes have to lie between kRequestScalar and kRequestTransformations with no other request
// among them. The packet's ID still tells the caller which one it is.
bool ReadResultRequest(XJQCSDataPacket& packet, XJFEMResultSpec& spec, int* geometryID)
{
    if (packet.GetID() < kRequestScalar || packet.GetID() > kRequestTransformations)
        return false;
    packet.ResetReadPosition();
    int v[6];
    for (int& x : v)
        x = packet.GetInt();
    if (packet.HasReadPastEnd())
        return false;
    // The positions in v follow the order of EncodeResultSpec. Only the geometry's ID is handed
    // back: spec's geometry pointer is not touched, so finding the geometry for that ID is left to
    // the caller.
    spec.m_iStateID = v[0];
    spec.m_iFEMModelID = v[1];
    spec.m_iResultID = v[2];
    spec.m_iResultSectionID = v[3];
    spec.m_iRemoteArgument = v[4];
    if (geometryID)
        *geometryID = v[5];
    return true;
}

bool MakeQueryRequest(XJQCSDataPacket& packet, const XJFEMQuerySpec& spec)
{
    // Unlike the plain result requests a query may come without a geometry; -1 is sent in its
    // place. The item count follows the fixed values and each item then adds five ints, which is
    // the size ReadQueryRequest reckons with.
    const XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!MakeRequestPacket(packet, kRequestQuery) || !packet.AddIntArray(spec.m_aiResultIDs) ||
        !packet.AddInt(spec.m_iResultSectionID) || !packet.AddIntArray(spec.m_aiStateIDs) ||
        !packet.AddInt(spec.m_iFEMModelID) || !packet.AddInt(spec.m_iDimension) ||
        !packet.AddInt(spec.m_iMapping) || !packet.AddInt(geometry ? geometry->GetID() : -1) ||
        !packet.AddInt(spec.GetNumItems()))
        return false;
    for (int i = 0; i < spec.GetNumItems(); ++i)
    {
        const XJFEMQueryItem& item = spec.GetItem(i);
        if (!packet.AddInt(item.m_part.first) || !packet.AddInt(item.m_part.second) ||
            !packet.AddInt(item.m_item.first) || !packet.AddInt(item.m_item.second) ||
            !packet.AddInt(item.m_iSubIndex))
            return false;
    }
    return true;
}

// Everything is read into locals, the items included, and moved into spec at the end, so a query
// that breaks off half-way changes nothing there.
bool ReadQueryRequest(XJQCSDataPacket& packet, XJFEMQuerySpec& spec, int* geometryID)
{
    if (packet.GetID() != kRequestQuery)
        return false;
    packet.ResetReadPosition();
    XJIntArray results, states;
    if (!packet.GetIntArray(results))
        return false;
    const int section = packet.GetInt();
    if (!packet.GetIntArray(states))
        return false;
    const int model = packet.GetInt();
    const int dimension = packet.GetInt();
    const int mapping = packet.GetInt();
    const int geometry = packet.GetInt();
    const int count = packet.GetInt();
    // An item is five ints: 20 bytes untagged, 40 with tags. The past-the-end check comes first
    // because a count read beyond the data means nothing.
    if (packet.HasReadPastEnd() || !FitsCount(packet, count, 5 * IntBytes(packet)))
        return false;
    XJFEMQueryItemArray items;
    if (count > 0 && !items.SetSize(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        XJFEMQueryItem item;
        item.m_part.first = packet.GetInt();
        item.m_part.second = packet.GetInt();
        item.m_item.first = packet.GetInt();
        item.m_item.second = packet.GetInt();
        // The sub-index is kept in one byte, so only the low eight bits of the int that was sent
        // are used: 300 would come out as 44.
        item.m_iSubIndex = static_cast<uint8_t>(packet.GetInt() & 0xff);
        items[i] = item;
    }
    if (packet.HasReadPastEnd())
        return false;
    spec.m_aiResultIDs = results;
    spec.m_iResultSectionID = section;
    spec.m_aiStateIDs = states;
    spec.m_iFEMModelID = model;
    spec.m_iDimension = dimension;
    spec.m_iMapping = mapping;
    // Only the geometry's ID has come over. The pointer is cleared so that spec does not go on
    // naming the geometry of an earlier query; the ID goes out through geometryID, -1 when the
    // request named none.
    spec.SetGeometry(nullptr);
    spec.SetItems(items);
    if (geometryID)
        *geometryID = geometry;
    return true;
}

bool MakeErrorReply(XJQCSDataPacket& packet, int errorCode, const XJString& text)
{
    // The error code travels in the packet's ID and the text is its whole data, set as a string
    // and not added as a value. A decoder for another reply refuses such a packet by its type
    // before it reads any of that text.
    packet.Reset();
    packet.SetType(kReplyError);
    packet.SetID(errorCode);
    return packet.SetDataFromString(text);
}

// ---------------------------------------------------------------------------
// Nodes and face sets

bool EncodeNodes(XJQCSDataPacket& packet, const XJNodes& nodes)
{
    // Nodes without a coordinate array are sent as an empty one. Two flag bytes lead, telling the
    // reader whether IDs and source indices follow the coordinates. The length check runs before
    // the first byte is added, so nodes that do not pair up fail without leaving half a record in
    // the packet.
    const XJVectorArray* coordinates = nodes.GetCoordinateArray();
    XJVectorArray none;
    const int n = nodes.GetNumNodes();
    // The per-node arrays must match the coordinates, or the peer would get
    // a list it cannot pair up.
    if ((nodes.HasIDs() && nodes.GetIDArray()->GetNumItems() != n) ||
        (nodes.HasSourceIndices() && nodes.GetSourceIndexArray()->GetNumItems() != n))
        return false;
    return packet.AddByte(nodes.HasIDs() ? 1 : 0) &&
           packet.AddByte(nodes.HasSourceIndices() ? 1 : 0) &&
           packet.AddVectorArray(coordinates ? *coordinates : none) &&
           (!nodes.HasIDs() || packet.AddIntArray(*nodes.GetIDArray())) &&
           (!nodes.HasSourceIndices() || packet.AddIntArray(*nodes.GetSourceIndexArray()));
}

// Returns a new object that the caller has to store or free, or null when the body does not read
// or the arrays differ in length. Null is never the answer for an empty list: no nodes still gives
// an object. Callers use its node count to check the face sets and elements that follow.
XJNodes* DecodeNodes(XJQCSDataPacket& packet)
{
    const bool withIDs = packet.GetByte() != 0;
    const bool withSources = packet.GetByte() != 0;
    if (packet.HasReadPastEnd())
        return nullptr;
    std::unique_ptr<XJVectorArray> coordinates(new (std::nothrow) XJVectorArray);
    std::unique_ptr<XJIntArray> ids(withIDs ? new (std::nothrow) XJIntArray : nullptr);
    std::unique_ptr<XJIntArray> sources(withSources ? new (std::nothrow) XJIntArray : nullptr);
    if (!coordinates || (withIDs && !ids) || (withSources && !sources))
        return nullptr;
    if (!packet.GetVectorArray(*coordinates))
        return nullptr;
    // The coordinate count rules. With 8 coordinates an ID array of 7 or 9 entries fails the
    // decode, because GetID and its like would otherwise pair nodes wrongly or reach outside the
    // array.
    const int n = coordinates->GetNumItems();
    if ((ids && (!packet.GetIntArray(*ids) || ids->GetNumItems() != n)) ||
        (sources && (!packet.GetIntArray(*sources) || sources->GetNumItems() != n)))
        return nullptr;
    // Until Create succeeds the three arrays belong to the unique_ptrs, which free them on every
    // return above and when Create gives null. After success the nodes object has them, so the
    // pointers must be released or the arrays would be freed twice.
    XJNodes* nodes = XJNodes::Create(coordinates.get(), ids.get(), sources.get());
    if (!nodes)
        return nullptr;
    coordinates.release();
    ids.release();
    sources.release();
    return nodes;
}

bool EncodePartIFS(XJQCSDataPacket& packet, const XJPartIFS& faceSet)
{
    // Writes a five-value header (polygon count, index count, two flags, nodes per polygon) and
    // then the arrays those values announce. A face set without its inner IFS cannot be sent.
    if (!faceSet.GetIFS())
        return false;
    const int numPolygons = faceSet.GetNumPolygons();
    const XJIntArray& indices = faceSet.GetPolygonNodeIndices();
    const XJIntArray* ids = faceSet.GetPolygonIDArray();
    const unsigned char* faces = faceSet.GetFaceNumbers();
    int perPolygon = faceSet.GetNumNodesPerPolygon();
    // Only 1 to 4 nodes per polygon count as uniform on the wire. Anything else is sent as 0,
    // which means the sizes may differ and the start indices come along.
    if (perPolygon < 1 || perPolygon > 4)
        perPolygon = 0;
    if (!packet.AddInt(numPolygons) || !packet.AddInt(indices.GetNumItems()) ||
        !packet.AddByte(ids ? 1 : 0) || !packet.AddByte(faces ? 1 : 0) ||
        !packet.AddInt(perPolygon))
        return false;
    // For an empty face set the header is all there is. DecodePartIFS stops at the same point, so
    // adding even an empty array here would put the reader out of step.
    if (numPolygons <= 0)
        return true;
    if (!packet.AddIntArray(indices))
        return false;
    if (perPolygon == 0)
    {
        // Only the first numPolygons starts are sent; the source array may be longer. The end of
        // the last polygon is not needed, as the reader takes it from the index count.
        const XJIntArray* starts = faceSet.GetPolygonStartIndices();
        if (!starts || starts->GetNumItems() < numPolygons ||
            !packet.AddIntArray(starts->GetData(), numPolygons))
            return false;
    }
    if (ids && (ids->GetNumItems() < numPolygons || !packet.AddIntArray(ids->GetData(), numPolygons)))
        return false;
    if (faces && !packet.AddByteArray(faces, numPolygons))
        return false;
    return true;
}

// Builds a face set from the peer's header and arrays, or gives null. numNodes is the length of
// the node list the indices point into; a negative value leaves out the index check in the loop
// below. The result is held in an Owned, so each failing return frees it, and the caller owns what
// is returned.
XJPartIFS* DecodePartIFS(XJQCSDataPacket& packet, int numNodes)
{
    const int numPolygons = packet.GetInt();
    const int numIndices = packet.GetInt();
    const bool withIDs = packet.GetByte() != 0;
    const bool withFaces = packet.GetByte() != 0;
    const int perPolygon = packet.GetInt();
    if (packet.HasReadPastEnd())
        return nullptr;
    Owned<XJPartIFS> faceSet;
    faceSet.p = XJPartIFS::Create();
    if (!faceSet.p)
        return nullptr;
    // No polygons is a valid, empty face set and not an error. Nothing follows its header, so
    // nothing more may be read.
    if (numPolygons < 1)
        return faceSet.Release();
    // 0 and 255 both mean that the polygon sizes differ. In a uniform set the counts must agree
    // exactly: 100 polygons of 4 nodes need 400 indices, and 399 fails. Array entries are reckoned
    // at four bytes whatever the tags. A mixed set needs 8 bytes a polygon because at least one
    // index and one start belong to each.
    const bool uniform = perPolygon != 0 && perPolygon != 255;
    // The counts are the peer's word: they must fit the data that follows
    // and agree with each other before anything is sized from them.
    if (numIndices < numPolygons || (uniform && (perPolygon < 1 || perPolygon > 4)) ||
        (uniform && static_cast<int64_t>(numPolygons) * perPolygon != numIndices) ||
        !FitsCount(packet, numIndices, 4) ||
        !FitsCount(packet, numPolygons, uniform ? 4 : 8))
        return nullptr;
    if (!faceSet.p->Allocate(numPolygons, numIndices, withIDs, 0, withFaces, uniform, true))
        return nullptr;
    faceSet.p->SetNumNodesPerPolygon(uniform ? perPolygon : 0);
    // The indices are read straight into the face set. The array brings its own count, which must
    // repeat the one in the header, since the other arrays were allocated from that.
    XJIntArray& indices = faceSet.p->GetPolygonNodeIndices();
    if (!packet.GetIntArray(indices) || indices.GetNumItems() != numIndices)
        return nullptr;
    // Each index is checked against the nodes already decoded, so later code can look up
    // coordinates by it without a test of its own.
    if (numNodes >= 0)
        for (int k = 0; k < numIndices; ++k)
            if (indices[k] < 0 || indices[k] >= numNodes)
                return nullptr;
    if (!uniform)
    {
        XJIntArray* starts = faceSet.p->GetPolygonStartIndices();
        if (!starts || !packet.GetIntArray(*starts) || starts->GetNumItems() != numPolygons)
            return nullptr;
        // Each polygon from its start to the next one's: ascending, inside
        // the node list, and at most 255 nodes (its count is a byte).
        for (int i = 0; i < numPolygons; ++i)
        {
            // With starts 0, 3, 7 and 11 indices the polygons have 3, 4 and 4 nodes. Starts 0, 3,
            // 3 fail at the second polygon, whose end would equal its begin.
            const int begin = (*starts)[i];
            const int end = i + 1 < numPolygons ? (*starts)[i + 1] : numIndices;
            if (begin < 0 || end > numIndices || end <= begin || end - begin > 255)
                return nullptr;
        }
    }
    else if (!faceSet.p->ComputeStartIndices())
        return nullptr;
    // Node counts do not travel. They are made here, once the starts are there on both paths: read
    // and checked for a mixed set, or computed for a uniform one.
    if (!faceSet.p->ComputePolygonNodeCounts())
        return nullptr;
    if (withIDs)
    {
        XJIntArray* ids = faceSet.p->GetPolygonIDArray();
        if (!ids || !packet.GetIntArray(*ids) || ids->GetNumItems() != numPolygons)
            return nullptr;
    }
    if (withFaces)
    {
        // The face numbers are reached only as a bare pointer, so they are read into an array
        // first. Its length is compared with numPolygons before the copy, or the memcpy could read
        // past a shorter array.
        XJUbyteArray faces;
        if (!packet.GetByteArray(faces) || faces.GetNumItems() != numPolygons ||
            !faceSet.p->GetFaceNumbers())
            return nullptr;
        std::memcpy(faceSet.p->GetFaceNumbers(), faces.GetData(), static_cast<size_t>(numPolygons));
    }
    // A last check of the finished set as a whole, after starts, counts and optional arrays are in
    // place.
    if (!faceSet.p->GetIFS() || !faceSet.p->GetIFS()->IsValid(numNodes))
        return nullptr;
    return faceSet.Release();
}

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
// The values of the referenced nodes, at their new indices.
template <class A> bool Remap(const A& values, const XJIntArray& mapping, int count, A& out)
{
    // mapping holds the new index for each old one, or a negative number for a node that is
    // dropped. Values 5, 6, 7, 8 with mapping -1, 0, 1, -1 and count 2 give 6, 7. The non-negative
    // entries must run from 0 to count - 1: one that is larger would write outside out, and a gap
    // would leave an element unset. SetSize is asked for at least one element before Resize brings
    // the array to count.
    if (values.GetNumItems() != mapping.GetNumItems() || !out.SetSize(count > 0 ? count : 1, -1, true))
        return false;
    out.Resize(count, -1, true);
    for (int i = 0; i < mapping.GetNumItems(); ++i)
        if (mapping[i] >= 0)
            out[mapping[i]] = values[i];
    return true;
}

// The overloads are defined further down, but AddDisplayValues calls one from a template, so they
// have to be declared ahead of it.
bool AddArray(XJQCSDataPacket& p, const XJFloatArray& a);
bool AddArray(XJQCSDataPacket& p, const XJVectorArray& a);

// One display result: its flag, then (when there are nodes and values) its
// id and the values of the nodes sent, in their new order.
template <class A>
bool AddDisplayValues(XJQCSDataPacket& p, const A* values, const XJResultID& id,
                      const XJIntArray& mapping, int m, bool& sent)
{
    // With no nodes or no values only the flag 0 goes out, and that is a success. sent tells the
    // caller whether anything of its own may follow: the scalar result adds its ranges only then,
    // as the reader looks for them only behind a flag of 1.
    sent = m > 0 && values;
    if (!p.AddByte(sent ? 1 : 0))
        return false;
    if (!sent)
        return true;
    A out;
    return Remap(*values, mapping, m, out) && p.AddResultID(id) && AddArray(p, out);
}

// A display result's id and its values, one a node sent; empty when the
// count does not match.
XJRef<XJDataPartScalarResult> ReadDisplayNodeValues(XJQCSDataPacket& p, int m, XJResultID& rid)
{
    // rid is filled before the values are checked, so it means something only when the returned
    // reference is not empty. Having fewer or more values than nodes is treated as a decoding
    // error, not as a result to be skipped.
    p.GetResultID(rid);
    XJFloatArray values;
    if (!p.GetFloatArray(values) || values.GetNumItems() != m)
        return {};
    XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
    if (!data || !data->SetValues(values))
        return {};
    data->SetMapping(1);
    return data;
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

// Sends only the nodes that the part's polygons use. A part with nodes 0 to 4 and one triangle on
// 1, 3 and 4 could have the mapping -1, 0, -1, 1, 2: three nodes are sent and the triangle becomes
// 0, 1, 2. The same mapping then reorders the node values of the three results. The record is ID,
// nodes, face set, scalar, contour lines, vector and matrix.
bool EncodeDisplayPart(XJQCSDataPacket& p, const XJPart& part)
{
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part.GetDisplayNodes());
    const XJPartIFS* faceSet = part.GetPartIFS();
    XJIntArray mapping;
    if (!nodes || !faceSet || !part.GetPartNodeToPolygonNodeMapping(mapping, false) ||
        mapping.GetNumItems() != nodes->GetNumNodes())
        return false;
    // The non-negative entries are counted because this number sizes the node list and every value
    // array below. It may be 0, and then no result values are sent at all.
    int m = 0;
    for (int i = 0; i < mapping.GetNumItems(); ++i)
        if (mapping[i] >= 0)
            ++m;
    // The referenced nodes in their new order; each keeps where it came from.
    XJRef<XJNodes> used(XJNodes::Create(nodes->HasIDs(), true));
    if (!used.Get() || (m > 0 && !used->Resize(m)))
        return false;
    for (int i = 0; i < mapping.GetNumItems(); ++i)
    {
        const int k = mapping[i];
        if (k < 0)
            continue;
        // The loop runs over old indices and writes at new ones. A source index already held is
        // passed on as it is, so it goes on naming the first origin; only nodes without one get
        // their position in this list.
        used->GetCoordinates()[k] = nodes->GetCoordinates()[i];
        if (nodes->HasIDs())
            (*used->GetIDArray())[k] = nodes->GetID(i);
        (*used->GetSourceIndexArray())[k] = nodes->HasSourceIndices() ? nodes->GetSourceIndex(i) : i;
    }
    XJRef<XJPartIFS> copy(XJPartIFS::Create(*faceSet));
    if (!copy.Get())
        return false;
    // The polygons must name nodes by their new index, or they would point into a list that no
    // longer exists on the other side. An index outside the mapping, or one the mapping marks as
    // unused, fails the encode before anything has been added.
    XJIntArray& indices = copy->GetPolygonNodeIndices();
    for (int k = 0; k < indices.GetNumItems(); ++k)
    {
        const int i = indices[k];
        if (i < 0 || i >= mapping.GetNumItems() || mapping[i] < 0)
            return false;
        indices[k] = mapping[i];
    }
    // The nodes go first because the decoder checks the face set's indices against their number.
    if (!p.AddInt(part.GetID()) || !EncodeNodes(p, *used) || !EncodePartIFS(p, *copy))
        return false;

    const XJPartScalarResult* scalar = part.GetScalarResult();
    const XJDataPartScalarResult* scalarData = scalar ? scalar->GetDataPartResult() : nullptr;
    bool withScalar = false;
    if (!AddDisplayValues(p, scalarData ? scalarData->GetValues() : nullptr,
                          scalar ? scalar->GetResultID() : XJResultID(), mapping, m, withScalar))
        return false;
    if (withScalar)
    {
        // The ranges of the result over the whole source part in its frame,
        // not over the few values of the surface, so that the client colours
        // the surface on the model's scale; undefined without them.
        const XJFrame* frame = part.GetFrame();
        const XJDataPartScalarResult* model =
            frame ? frame->GetDataPartScalarResult(part.GetPartIdentity(), scalar->GetResultID())
                  : nullptr;
        // Stands in for both ranges when the frame has no result for this part. Four floats are
        // sent in either case, so the reader can take them without another flag.
        XJFloatRangeIds undefined;
        undefined.min = undefined.max = kUndefined;
        if (!AddRanges(p, model ? model->GetRange() : &undefined,
                       model ? model->GetNodeAverageRange() : &undefined))
            return false;
    }
    // Contour lines are sent without ranges; the decoder computes those from the values it gets.
    const XJPartContourLines* lines = part.GetContourLines();
    const XJDataPartScalarResult* lineData = lines ? lines->GetDataPartResult() : nullptr;
    bool withLines = false;
    if (!AddDisplayValues(p, lineData ? lineData->GetValues() : nullptr,
                          lines ? lines->GetResultID() : XJResultID(), mapping, m, withLines))
        return false;
    // Only the first vector result travels. A part with more of them loses the others on the way.
    const XJPartVectorResult* vector = part.GetNumVectorResults() > 0 ? part.GetVectorResult(0) : nullptr;
    const XJDataPartVectorResult* vectorData = vector ? vector->GetDataPartResult() : nullptr;
    bool withVector = false;
    if (!AddDisplayValues(p, vectorData ? vectorData->GetVectors() : nullptr,
                          vector ? vector->GetResultID() : XJResultID(), mapping, m, withVector))
        return false;
    XJMatrix4 matrix;
    // The effective matrix is asked for, and a part for which there is none sends just the flag 0.
    // The 16 floats go out singly, in the order of matrix.m.
    const bool withMatrix = part.GetEffectiveTransformationMatrix(matrix);
    if (!p.AddByte(withMatrix ? 1 : 0))
        return false;
    for (int k = 0; withMatrix && k < 16; ++k)
        if (!p.AddFloat(matrix.m[k]))
            return false;
    return true;
}

// Takes the record that EncodeDisplayPart writes. New objects are built and held by references,
// and part is not touched until the last float has been read; a body that ends early therefore
// just drops them.
bool DecodeDisplayPart(XJQCSDataPacket& p, XJPart& part)
{
    const int id = p.GetInt();
    XJRef<XJNodes> nodes(DecodeNodes(p));
    if (!nodes.Get())
        return false;
    // The number of nodes received is the measure for all that follows: face indices must be below
    // it and each value array must have exactly this length.
    const int m = nodes->GetNumNodes();
    XJRef<XJPartIFS> faceSet(DecodePartIFS(p, m));
    if (!faceSet.Get())
        return false;
    // Per-node values must be one per node sent.
    XJRef<XJPartScalarResult> scalar;
    if (p.GetByte() != 0)
    {
        XJResultID rid;
        XJRef<XJDataPartScalarResult> data = ReadDisplayNodeValues(p, m, rid);
        if (!data)
            return false;
        XJFloatRangeIds a, b;
        ReadRanges(p, a, b);
        scalar.Reset(new (std::nothrow) XJPartScalarResult);
        if (!scalar)
            return false;
        // The ranges that came are those of the model, not of these few values. When they are not
        // valid none are set here, and the values are not searched for a substitute as is done for
        // the contour lines.
        if (a.IsValid())
            data->SetRanges(a, b);
        scalar->SetResultID(rid);
        scalar->SetDataPartResult(data.Get());
    }
    XJRef<XJPartContourLines> lines;
    if (p.GetByte() != 0)
    {
        XJResultID rid;
        XJRef<XJDataPartScalarResult> data = ReadDisplayNodeValues(p, m, rid);
        if (!data)
            return false;
        lines.Reset(new (std::nothrow) XJPartContourLines);
        if (!lines)
            return false;
        // No ranges came with the lines, so they are found from the surface values, unless the
        // result already has some.
        if (!data->AreRangesSet())
            data->ComputeRanges();
        lines->SetResultID(rid);
        lines->SetDataPartResult(data.Get());
    }
    XJRef<XJPartVectorResult> vector;
    if (p.GetByte() != 0)
    {
        XJResultID rid;
        p.GetResultID(rid);
        XJVectorArray vectors;
        if (!p.GetVectorArray(vectors) || vectors.GetNumItems() != m)
            return false;
        XJRef<XJDataPartVectorResult> data(new (std::nothrow) XJDataPartVectorResult);
        vector.Reset(new (std::nothrow) XJPartVectorResult);
        if (!data.Get() || !vector.Get() || !data->CopyVectors(vectors))
            return false;
        // Vectors are sent without ranges too, so these come from the nodes of the surface alone.
        data->SetMapping(1);
        data->ComputeRanges();
        vector->SetResultID(rid);
        vector->SetDataPartResult(data.Get());
    }
    const bool withMatrix = p.GetByte() != 0;
    XJMatrix4 matrix;
    // The flag is part of the loop condition: without a matrix no float is read, just as none was
    // written.
    for (int k = 0; withMatrix && k < 16; ++k)
        matrix.m[k] = p.GetFloat();
    if (p.HasReadPastEnd())
        return false;
    XJRef<XJDisplayNodes> display(new (std::nothrow) XJDisplayNodes);
    if (!display.Get())
        return false;
    display->SetNodes(nodes.Get());
    // From here on the caller's part changes. The two last steps can still fail and would leave it
    // partly filled; DecodeParts drops a part for which this returns false.
    part.SetID(id);
    part.SetDisplayNodes(display.Get());
    part.SetPartIFS(faceSet.Get());
    if (scalar.Get())
        part.SetScalarResult(scalar.Get());
    if (lines.Get())
        part.SetContourLines(lines.Get());
    if (vector.Get() && part.AddVectorResult(vector.Get()) < 0)
        return false;
    if (withMatrix && !part.SetTransformationMatrix(&matrix))
        return false;
    return true;
}

// Each flag is a value of its own and is brought to 0 or 1 on the way out. In a tagged packet that
// takes five bytes a flag, which is what the decoder's ByteBytes check allows for.
bool EncodePartAttributeFlags(XJQCSDataPacket& packet, const XJUbyteArray& flags)
{
    if (!packet.AddInt(flags.GetNumItems()))
        return false;
    for (int i = 0; i < flags.GetNumItems(); ++i)
        if (!packet.AddByte(flags[i] ? 1 : 0))
            return false;
    return true;
}

bool PartAttributeFlagsOfFrame(const XJFrame* frame, XJUbyteArray& flags)
{
    // Two flags a part, in the frame's part order: visible at 2 * i, displacements at 2 * i + 1. A
    // first part shown without displacements and a second with both give 1, 0, 1, 1. A null frame
    // gives an empty array and success. A part without attributes gets 0, 0 and keeps its place,
    // as the reader knows parts only by position.
    const int n = frame ? frame->GetNumParts() : 0;
    XJUbyteArray made;
    if (n > 0 && !made.SetSize(2 * n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const XJPart* part = frame->GetPart(i);
        const XJFrameSetPartAttributes* a = part ? part->GetPartAttributes() : nullptr;
        made[2 * i] = a && a->m_draw.m_bVisible ? 1 : 0;
        made[2 * i + 1] = a && a->m_draw.m_bDisplacements ? 1 : 0;
    }
    flags = made;
    return true;
}

bool EncodePartAttributeFlags(XJQCSDataPacket& packet, const XJFrame* frame)
{
    // The flags are made before the packet is touched. This overload only joins the two steps; the
    // wire form is that of the one taking an array.
    XJUbyteArray flags;
    return PartAttributeFlagsOfFrame(frame, flags) && EncodePartAttributeFlags(packet, flags);
}

bool DecodePartAttributeFlags(XJQCSDataPacket& packet, XJUbyteArray& flags)
{
    // A count of zero or less empties the caller's flags and counts as read, which covers a
    // request made for a null frame. For a larger count flags is changed only when all of them
    // were there.
    const int count = packet.GetInt();
    if (count < 1)
    {
        flags.Free();
        return true;
    }
    if (!FitsCount(packet, count, ByteBytes(packet)))
        return false;
    XJUbyteArray read;
    if (!read.SetSize(count, -1, true))
        return false;
    for (int i = 0; i < count; ++i)
        read[i] = packet.GetByte();
    if (packet.HasReadPastEnd())
        return false;
    flags = read;
    return true;
}

// ---------------------------------------------------------------------------
// Geometry

bool EncodeGeometry(XJQCSDataPacket& p, const XJDataFEMGeometry& geometry)
{
    // Writes the geometry ID and the part count, then for each part its ID, nodes, elements and
    // face set. Elements and face set have a flag in front; nodes have none, so a part without
    // nodes sends an empty list.
    if (!IsReply(p, kReplyGeometry))
        return false;
    if (!p.AddInt(geometry.GetID()) || !p.AddInt(geometry.GetNumParts()))
        return false;
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const XJDataFEMPart* part = geometry.GetPart(i);
        const XJNodes* nodes = part->GetNodes();
        XJNodes none;
        if (!p.AddInt(part->GetID()) || !EncodeNodes(p, nodes ? *nodes : none))
            return false;
        const XJDataFEMElements* e = part->GetElements();
        if (!p.AddByte(e ? 1 : 0))
            return false;
        if (e)
        {
            // The element header gives both counts and three flags, so the reader can allocate
            // before it reads an array. Connectivity and start indices go out whole, while IDs and
            // global indices are cut to the n elements.
            const int n = e->GetNumElements();
            const XJIntArray* ids = e->GetElementIDArray();
            const XJIntArray* second = e->GetGlobalIndexArray();
            const int* types = e->GetElementTypes();
            if (!(p.AddInt(n) && p.AddInt(e->GetConnectivity().GetNumItems()) &&
                  p.AddByte(types ? 1 : 0) && p.AddByte(ids ? 1 : 0) &&
                  p.AddByte(second ? 1 : 0) && p.AddIntArray(e->GetConnectivity()) &&
                  p.AddIntArray(e->GetStartIndices()) &&
                  (!ids || p.AddIntArray(ids->GetData(), n)) &&
                  (!second || p.AddIntArray(second->GetData(), n))))
                return false;
            // Either a type for each element or one type for them all. The flag sent above says
            // which, and ReadElements chooses its last read by it, so flag and branch must come
            // from the same test of types.
            if (types ? !p.AddIntArray(types, n) : !p.AddInt(e->GetCommonElementType()))
                return false;
        }
        const XJPartIFS* ifs = part->GetIFS();
        if (!p.AddByte(ifs ? 1 : 0) || (ifs && !EncodePartIFS(p, *ifs)))
            return false;
    }
    return true;
}

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
// One part's elements, checked against its node count; empty when the body
// does not describe valid elements.
XJRef<XJDataFEMElements> ReadElements(XJQCSDataPacket& p, int numNodes)
{
    // Element count and connectivity length are checked apart, at four bytes an entry, because
    // both size arrays in Allocate. The arrays are then read in place, and each must bring exactly
    // the length the header promised.
    const int n = p.GetInt();
    const int length = p.GetInt();
    const bool withTypes = p.GetByte() != 0;
    const bool withIDs = p.GetByte() != 0;
    const bool withSecond = p.GetByte() != 0;
    if (p.HasReadPastEnd() || !FitsCount(p, n, 4) || !FitsCount(p, length, 4))
        return {};
    XJRef<XJDataFEMElements> e(new (std::nothrow) XJDataFEMElements);
    if (!e.Get() || !e->Allocate(n, length, withTypes, withIDs, withSecond, 0, true))
        return {};
    if (!p.GetIntArray(e->GetConnectivity()) || e->GetConnectivity().GetNumItems() != length ||
        !p.GetIntArray(e->GetStartIndices()) || e->GetStartIndices().GetNumItems() != n)
        return {};
    if (withIDs && (!e->GetElementIDArray() || !p.GetIntArray(*e->GetElementIDArray()) ||
                    e->GetElementIDArray()->GetNumItems() != n))
        return {};
    if (withSecond && (!e->GetGlobalIndexArray() || !p.GetIntArray(*e->GetGlobalIndexArray()) ||
                       e->GetGlobalIndexArray()->GetNumItems() != n))
        return {};
    if (withTypes)
    {
        // Types are read into a separate array, as the elements give only a bare pointer for them,
        // and all are checked before the copy. With no elements that pointer may be null, so both
        // the test for it and the copy are limited to n > 0.
        XJIntArray types;
        if (!p.GetIntArray(types) || types.GetNumItems() != n || (n > 0 && !e->GetElementTypes()))
            return {};
        for (int i = 0; i < n; ++i)
            if (!XJElementTypeIsValid(types[i]))
                return {};
        if (n > 0)
            std::memcpy(e->GetElementTypes(), types.GetData(), sizeof(int) * static_cast<size_t>(n));
    }
    else
    {
        // The common type is read even for an empty element list, because it was sent; only its
        // validity is then of no concern.
        const int common = p.GetInt();
        if (n > 0 && !XJElementTypeIsValid(common))
            return {};
        e->SetCommonElementType(common);
    }
    // Every element's slice inside the connectivity, every node index below
    // the part's node count.
    if (p.HasReadPastEnd() || !e->IsValid(numNodes))
        return {};
    return e;
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

// Decodes all parts into a list of its own, checks their IDs and only then adds them, so geometry
// is unchanged by a body that does not read. Parts already in geometry stay: the new ones are
// appended and the ID is replaced.
bool DecodeGeometry(XJQCSDataPacket& p, XJDataFEMGeometry& geometry)
{
    if (!IsReply(p, kReplyGeometry))
        return false;
    p.ResetReadPosition();
    const int id = p.GetInt();
    int count = 0;
    // A part takes at least its ID, the node flags and arrays and two flags.
    count = p.GetInt();
    if (p.HasReadPastEnd() || !FitsCount(p, count, 2 * IntBytes(p)))
        return false;
    std::vector<XJRef<XJDataFEMPart>> parts;
    for (int i = 0; i < count; ++i)
    {
        XJRef<XJDataFEMPart> part(new (std::nothrow) XJDataFEMPart);
        if (!part.Get())
            return false;
        // The part takes each object as soon as it is decoded, so a failure further on frees it
        // with the part. The node count is needed twice afterwards, to check the elements and the
        // face set of this same part.
        part->SetID(p.GetInt());
        XJNodes* nodes = DecodeNodes(p);
        if (!nodes)
            return false;
        part->SetNodes(nodes);
        const int numNodes = nodes->GetNumNodes();
        if (p.GetByte() != 0)
        {
            XJRef<XJDataFEMElements> e = ReadElements(p, numNodes);
            if (!e)
                return false;
            part->SetElements(e.Get());
        }
        if (p.GetByte() != 0)
        {
            XJPartIFS* ifs = DecodePartIFS(p, numNodes);
            if (!ifs)
                return false;
            part->SetIFS(ifs);
        }
        if (p.HasReadPastEnd())
            return false;
        parts.push_back(part);
    }
    // Part IDs are unique in a geometry: a repeated one would stop the
    // appending half-way.
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // New IDs are compared with the parts geometry already has and with each other. If it
        // holds parts 1 and 2 and the packet brings 3 and 2, the decode fails and 3 is not added
        // either. The second loop compares each pair once, so its cost grows with the square of
        // the part count.
        if (geometry.GetPartIndex(parts[i]->GetID()) >= 0)
            return false;
        for (size_t k = 0; k < i; ++k)
            if (parts[k]->GetID() == parts[i]->GetID())
                return false;
    }
    geometry.SetID(id);
    for (XJRef<XJDataFEMPart>& part : parts)
        if (geometry.AddPart(part.Get()) < 0)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Results

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
// Counts of a list of flagged entries: at least the flag byte each.
bool EntryCount(XJQCSDataPacket& p, int& count)
{
    // Used where an entry can be as short as its flag, for a part that has no result. Testing for
    // more than that byte would refuse a reply made up of such parts.
    count = p.GetInt();
    return !p.HasReadPastEnd() && FitsCount(p, count, ByteBytes(p));
}

XJRef<XJDataPartScalarResult> ReadPartScalar(XJQCSDataPacket& p)
{
    XJRef<XJDataPartScalarResult> part(new (std::nothrow) XJDataPartScalarResult);
    if (!part.Get())
        return {};
    // Reads mapping, both ranges, then values and node averages, each of the latter behind a flag,
    // as EncodeModelResult writes them. An empty reference means failure.
    part->SetMapping(p.GetInt());
    XJFloatRangeIds range, average;
    ReadRanges(p, range, average);
    XJFloatArray values;
    if (p.GetByte() != 0 && (!p.GetFloatArray(values) || !part->SetValues(values)))
        return {};
    if (p.GetByte() != 0)
    {
        XJFloatArray averages;
        // An averages array that was sent but is empty passes without being added; values are
        // handed to the part whatever their number.
        if (!p.GetFloatArray(averages) ||
            (averages.GetNumItems() > 0 &&
             !part->AddNodeAverageValues(averages.GetData(), averages.GetNumItems())))
            return {};
    }
    if (p.HasReadPastEnd())
        return {};
    // The ranges are taken from the packet and not computed. If the first one is not valid,
    // neither is set.
    if (range.IsValid())
        part->SetRanges(range, average);
    return part;
}

XJRef<XJDataPartVectorResult> ReadPartVector(XJQCSDataPacket& p)
{
    XJRef<XJDataPartVectorResult> part(new (std::nothrow) XJDataPartVectorResult);
    if (!part.Get())
        return {};
    part->SetMapping(p.GetInt());
    XJFloatRangeIds range, average;
    ReadRanges(p, range, average);
    XJVectorArray vectors;
    if (p.GetByte() != 0 && (!p.GetVectorArray(vectors) || !part->CopyVectors(vectors)))
        return {};
    if (p.GetByte() != 0)
    {
        // The part takes over the array given to SetNodeAverageVectorArray, so it is made on the
        // heap and deleted here only when it was not handed on.
        XJVectorArray* averages = new (std::nothrow) XJVectorArray;
        if (!averages || !p.GetVectorArray(*averages))
        {
            delete averages;
            return {};
        }
        part->SetNodeAverageVectorArray(averages);
    }
    if (p.HasReadPastEnd())
        return {};
    if (range.IsValid())
        part->SetRanges(range, average);
    return part;
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
// Scalar and vector results share one body; these pick the part arrays.
const XJFloatArray* Items(const XJDataPartScalarResult& r)
{
    // The overloads of Items, Averages, AddArray and ReadPart hide the differing names of the
    // scalar and the vector classes. The compiler picks by argument type, which lets the two
    // templates below serve both.
    return r.GetValues();
}
const XJFloatArray* Averages(const XJDataPartScalarResult& r)
{
    return r.GetNodeAverageValues();
}
const XJVectorArray* Items(const XJDataPartVectorResult& r)
{
    return r.GetVectors();
}
const XJVectorArray* Averages(const XJDataPartVectorResult& r)
{
    return r.GetNodeAverageVectors();
}
bool AddArray(XJQCSDataPacket& p, const XJFloatArray& a)
{
    return p.AddFloatArray(a);
}
bool AddArray(XJQCSDataPacket& p, const XJVectorArray& a)
{
    return p.AddVectorArray(a);
}
// The unnamed pointer only selects the overload and is not read. DecodeModelResult passes the
// address of its result for it, and gets the type of the part result from the same call.
XJRef<XJDataPartScalarResult> ReadPart(XJQCSDataPacket& p, const XJDataScalarResult*)
{
    return ReadPartScalar(p);
}
XJRef<XJDataPartVectorResult> ReadPart(XJQCSDataPacket& p, const XJDataVectorResult*)
{
    return ReadPartVector(p);
}

// Writes result ID and part count, then a flag for each part and its body. A part without a result
// sends the flag 0 and is not left out, since the other side matches results to parts by position.
template <class R> bool EncodeModelResult(XJQCSDataPacket& p, int type, const R& result)
{
    if (!IsReply(p, type))
        return false;
    const int parts = result.GetNumParts();
    if (!p.AddResultID(result.GetResultID()) || !p.AddInt(parts))
        return false;
    for (int i = 0; i < parts; ++i)
    {
        const auto* part = result.GetPartResult(i);
        if (!p.AddByte(part ? 1 : 0))
            return false;
        if (!part)
            continue;
        const auto* items = Items(*part);
        const auto* averages = Averages(*part);
        // Both ranges are sent ahead of the arrays. The order mapping, ranges, values, averages is
        // the one ReadPartScalar and ReadPartVector rely on.
        if (!p.AddInt(part->GetMapping()) ||
            !AddRanges(p, part->GetRange(), part->GetNodeAverageRange()) ||
            !p.AddByte(items ? 1 : 0) || (items && !AddArray(p, *items)) ||
            !p.AddByte(averages ? 1 : 0) || (averages && !AddArray(p, *averages)))
            return false;
    }
    return true;
}

// Parts are collected in a result of the same class first, so the caller's one is changed only
// after the body has been read to its end.
template <class R> bool DecodeModelResult(XJQCSDataPacket& p, int type, R& result)
{
    if (!IsReply(p, type))
        return false;
    p.ResetReadPosition();
    XJResultID id;
    p.GetResultID(id);
    int parts = 0;
    if (!EntryCount(p, parts))
        return false;
    XJRef<R> read(new (std::nothrow) R);
    if (!read.Get())
        return false;
    for (int i = 0; i < parts; ++i)
    {
        // The part type follows from the ReadPart overload. A flag of 0 leaves the reference empty
        // and null is then added, which keeps the later parts at their index; an empty reference
        // after a flag of 1 is a failure.
        decltype(ReadPart(p, &result)) part;
        if (p.GetByte() != 0 && !(part = ReadPart(p, &result)))
            return false;
        read->AddPartResult(part.Get());
    }
    if (p.HasReadPastEnd())
        return false;
    result.SetResultID(id);
    // Parts are appended, not replaced. Index i matches the sender's only if result had no parts
    // before.
    for (int i = 0; i < parts; ++i)
        result.AddPartResult(read->GetPartResult(i));
    return true;
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

bool EncodeScalarResult(XJQCSDataPacket& p, const XJDataScalarResult& result)
{
    return EncodeModelResult(p, kReplyScalar, result);
}

bool DecodeScalarResult(XJQCSDataPacket& p, XJDataScalarResult& result)
{
    return DecodeModelResult(p, kReplyScalar, result);
}

bool EncodeVectorResult(XJQCSDataPacket& p, const XJDataVectorResult& result)
{
    return EncodeModelResult(p, kReplyVector, result);
}

bool DecodeVectorResult(XJQCSDataPacket& p, XJDataVectorResult& result)
{
    return DecodeModelResult(p, kReplyVector, result);
}

bool EncodeDisplacements(XJQCSDataPacket& p, const XJDataDisplacements& d)
{
    // Each part sends a flag, then its scale factor and, behind a second flag, its nodes. So there
    // are two ways to be empty: no displacements for the part, or displacements without nodes.
    if (!IsReply(p, kReplyDisplacements))
        return false;
    const int parts = d.GetNumParts();
    if (!p.AddInt(d.GetID()) || !p.AddInt(parts))
        return false;
    for (int i = 0; i < parts; ++i)
    {
        const XJDataPartDisplacements* part = d.GetPartDisplacements(i);
        if (!p.AddByte(part ? 1 : 0))
            return false;
        if (!part)
            continue;
        const XJNodes* nodes = part->GetNodes();
        if (!p.AddFloat(part->GetScaleFactor()) || !p.AddByte(nodes ? 1 : 0) ||
            (nodes && !EncodeNodes(p, *nodes)))
            return false;
    }
    return true;
}

bool DecodeDisplacements(XJQCSDataPacket& p, XJDataDisplacements& d)
{
    if (!IsReply(p, kReplyDisplacements))
        return false;
    p.ResetReadPosition();
    const int id = p.GetInt();
    int parts = 0;
    if (!EntryCount(p, parts))
        return false;
    // The list starts with empty references. A part whose flag is 0 is skipped and its entry stays
    // empty, so positions are kept.
    std::vector<XJRef<XJDataPartDisplacements>> read(static_cast<size_t>(parts));
    for (int i = 0; i < parts; ++i)
    {
        if (p.GetByte() == 0)
            continue;
        XJDataPartDisplacements* part = new (std::nothrow) XJDataPartDisplacements;
        if (!part)
            return false;
        read[static_cast<size_t>(i)].Reset(part);
        part->SetScaleFactor(p.GetFloat());
        if (p.GetByte() != 0)
        {
            XJNodes* nodes = DecodeNodes(p);
            if (!nodes)
                return false;
            part->SetNodes(nodes);
        }
    }
    // The caller's object is resized only when all has been read. The parts are then set by index,
    // with null for those that sent nothing.
    if (p.HasReadPastEnd() || !d.SetNumParts(parts))
        return false;
    d.SetID(id);
    for (int i = 0; i < parts; ++i)
        d.SetPartDisplacements(i, read[static_cast<size_t>(i)].Get());
    return true;
}

// ---------------------------------------------------------------------------
// Query results

bool EncodeQueryResult(XJQCSDataPacket& p, const XJDataValueCollection& values)
{
    // Each value is a record of seven ints and an array of numbers, whose own count tells how many
    // components it has.
    if (!IsReply(p, kReplyQuery) || !p.AddInt(values.GetNumValues()))
        return false;
    for (int i = 0; i < values.GetNumValues(); ++i)
    {
        const XJDataValue* v = values.GetValue(i);
        XJFloatArray numbers;
        v->GetValues(numbers);
        // The result ID is added twice on purpose: the reader takes two ints at this place.
        // Dropping one would shift all values behind it.
        if (!(p.AddInt(v->m_iStateID) && p.AddInt(v->m_iModelID) && p.AddInt(v->m_iResultID) &&
              p.AddInt(v->m_iResultID) && p.AddInt(v->m_iPartID) && p.AddInt(v->m_iItemID) &&
              p.AddInt(v->m_iSubIndex) && p.AddFloatArray(numbers)))
            return false;
    }
    return true;
}

bool DecodeQueryResult(XJQCSDataPacket& p, XJDataValueCollection& values)
{
    if (!IsReply(p, kReplyQuery))
        return false;
    p.ResetReadPosition();
    const int count = p.GetInt();
    // A record is at least seven ints and the count of its numbers: 32 bytes untagged, 64 with
    // tags. This also bounds the vector made from the count just below.
    if (p.HasReadPastEnd() || !FitsCount(p, count, 8 * IntBytes(p)))
        return false;
    std::vector<XJDataValue> read(static_cast<size_t>(count));
    for (XJDataValue& v : read)
    {
        v.m_iStateID = p.GetInt();
        v.m_iModelID = p.GetInt();
        // The record's third ID does not travel; the wire carries the
        // second one twice.
        v.m_iResultID = p.GetInt();
        // The second copy overwrites the first. The read is still needed, as it moves the position
        // on to the part ID.
        v.m_iResultID = p.GetInt();
        v.m_iUnused = -1;
        v.m_iPartID = p.GetInt();
        v.m_iItemID = p.GetInt();
        v.m_iSubIndex = static_cast<uint8_t>(p.GetInt() & 0xff);
        XJFloatArray numbers;
        if (!p.GetFloatArray(numbers))
            return false;
        v.SetValues(numbers);
    }
    if (p.HasReadPastEnd())
        return false;
    // Values are appended to those the collection already has, and only after all records were
    // read. If one is refused at this stage, those before it stay.
    for (const XJDataValue& v : read)
        if (values.AddValue(v) < 0)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Sets and transformations

bool EncodeSet(XJQCSDataPacket& packet, const XJDataSet* set)
{
    // A null set is sent as ID -1 with type, tag and count 0, so the reply is complete and decodes
    // to an empty set.
    if (!IsReply(packet, kReplySet))
        return false;
    const int count = set ? set->GetNumItems() : 0;
    // Six ints an item and four in front, at four bytes each: ten items reserve 256 bytes. The
    // tags are not reckoned in.
    if (!packet.Reserve(24 * count + 16))
        return false;
    if (!packet.AddInt(set ? set->GetID() : -1) || !packet.AddInt(set ? set->GetType() : 0) ||
        !packet.AddInt(set ? set->GetTag() : 0) || !packet.AddInt(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        // The order of the six ints is the order of the reads in DecodeSet; all are ints, so
        // swapped ones would go unnoticed.
        const XJPartItem* item = set->GetItem(i);
        if (!packet.AddInt(item->itemIndex) || !packet.AddInt(item->itemSubIndex) ||
            !packet.AddInt(item->modelID) || !packet.AddInt(item->stateID) ||
            !packet.AddInt(item->geometryID) || !packet.AddInt(item->partID))
            return false;
    }
    return true;
}

// Fills a set of its own and assigns it at the end. Until then the caller's set is as it was.
bool DecodeSet(XJQCSDataPacket& packet, XJDataSet& set)
{
    if (!IsReply(packet, kReplySet))
        return false;
    packet.ResetReadPosition();
    const int id = packet.GetInt();
    const int type = packet.GetInt();
    const int tag = packet.GetInt();
    const int count = packet.GetInt();
    if (!FitsCount(packet, count, 6 * IntBytes(packet)))
        return false;
    XJDataSet read;
    read.SetType(type);
    if (count > 0 && !read.SetNumItems(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        XJPartItem item;
        item.itemIndex = packet.GetInt();
        item.itemSubIndex = static_cast<uint8_t>(packet.GetInt() & 0xff);
        item.modelID = packet.GetInt();
        item.stateID = packet.GetInt();
        item.geometryID = packet.GetInt();
        item.partID = packet.GetInt();
        *read.GetItem(i) = item;
    }
    if (packet.HasReadPastEnd())
        return false;
    set.SetType(type);
    // ID and tag are set after the assignment, because read was given neither and the assignment
    // could put its own over them.
    set = read;
    set.SetID(id);
    set.SetTag(tag);
    return true;
}

bool EncodeTransformations(XJQCSDataPacket& packet, const XJDataTransformations& t)
{
    if (!IsReply(packet, kReplyTransformations))
        return false;
    const int count = t.GetNumMatrices();
    // A matrix is 64 bytes of floats with the count of its array; 80 leaves room for that and some
    // more. Two matrices reserve 176 bytes.
    if (!packet.Reserve(80 * count + 16) || !packet.AddInt(t.GetID()) || !packet.AddInt(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        // The matrix is copied as raw memory, so it must consist of the 16 floats and nothing
        // else. The build stops here if the type ever gets another member or padding.
        static_assert(sizeof(XJMatrix4) == 16 * sizeof(float), "a matrix is 16 floats");
        float m[16];
        std::memcpy(m, t.GetMatrix(i), sizeof(m));
        if (!packet.AddFloatArray(m, 16))
            return false;
    }
    return true;
}

bool DecodeTransformations(XJQCSDataPacket& packet, XJDataTransformations& t)
{
    if (!IsReply(packet, kReplyTransformations))
        return false;
    packet.ResetReadPosition();
    const int id = packet.GetInt();
    const int count = packet.GetInt();
    // Each matrix is a count and 16 floats.
    if (!FitsCount(packet, count, IntBytes(packet) + 64))
        return false;
    XJDataTransformations read;
    if (count > 0 && !read.SetNumMatrices(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        float m[16];
        XJFloatArray values;
        // Each matrix is an array with its own count. Any other length than 16 is refused, or the
        // memcpy below would read outside it or leave elements unset.
        if (!packet.GetFloatArray(values) || values.GetNumItems() != 16)
            return false;
        std::memcpy(m, values.GetData(), sizeof(m));
        XJMatrix4 matrix;
        std::memcpy(static_cast<void*>(&matrix), m, sizeof(m));
        read.SetMatrix(i, matrix);
    }
    // All matrices have been read by now, so a short packet does not cost the caller the ones it
    // had. The number is set to the count received, 0 included.
    if (!t.SetNumMatrices(count))
        return false;
    for (int i = 0; i < count; ++i)
        t.SetMatrix(i, *read.GetMatrix(i));
    t.SetID(id);
    return true;
}

// ---------------------------------------------------------------------------
// Metadata

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
// A flag keeps a null list apart from an empty one: null sends 0 alone, an empty list sends 1 and
// an array without entries. ReadOptionalIDs leaves the list alone in the first case and sets it in
// the second.
bool AddOptionalIDs(XJQCSDataPacket& p, const XJIntArray* ids)
{
    return p.AddByte(ids ? 1 : 0) && (!ids || p.AddIntArray(*ids));
}

// Writes the count and then eleven fields an entry. The scalar, vector and displacement lists
// share it, and ReadResultInfos is its counterpart: a field added here must be read there at the
// same place.
bool AddResultInfos(XJQCSDataPacket& p, const XJDataResultInfoINPArray& list)
{
    if (!p.AddInt(list.GetNumItems()))
        return false;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        const XJDataResultInfo* r = list[i];
        if (!(p.AddInt(r->m_iID) && p.AddInt(r->m_iParentID) && p.AddByte(r->m_bGroup ? 1 : 0) &&
              p.AddString(r->m_sName) && p.AddInt(r->m_resultType) && p.AddInt(r->m_mappingType) &&
              p.AddIntArray(r->m_aiResultSectionIDs) && p.AddIntArray(r->m_aiModelIDs) &&
              p.AddFloat(r->m_fDefaultScaleFactor) && p.AddString(r->m_sUnit) &&
              p.AddByte(r->m_bLoadDefault ? 1 : 0)))
            return false;
    }
    return true;
}

// A list count: at least one int of each entry must still be there.
bool ListCount(XJQCSDataPacket& p, int& count)
{
    // An entry is really longer than one int; this is only the bound that stops a wild count
    // before the loop starts to make entries.
    count = p.GetInt();
    return !p.HasReadPastEnd() && FitsCount(p, count, IntBytes(p));
}

template <class T> T* NewInfo()
{
    return new (std::nothrow) T;
}

bool ReadOptionalIDs(XJQCSDataPacket& p, XJDataStateInfo& s, int which)
{
    // which counts the four optional lists of a state in the order EncodeMetaData adds them:
    // scalar, vector, displacement, tensor. The lists bear no mark on the wire, so that order is
    // all that tells them apart.
    if (p.GetByte() == 0)
        return true;
    XJIntArray ids;
    if (!p.GetIntArray(ids))
        return false;
    switch (which)
    {
    case 0:
        return s.SetScalarResultIDs(&ids);
    case 1:
        return s.SetVectorResultIDs(&ids);
    case 2:
        return s.SetDisplacementResultIDs(&ids);
    default:
        return s.SetTensorResultIDs(&ids);
    }
}

// A counted list of entries: each one made, handed to the list (which owns
// it from then on) and filled by the caller's step; false as soon as one
// cannot be made or read.
template <class T, class List, class Fill> bool ReadInfoList(XJQCSDataPacket& p, List& list, Fill fill)
{
    // The entry is in the list before it is filled, so when fill fails the list keeps a partly
    // read one. That is why the public decoders run the read on scratch lists before they let it
    // near the caller's.
    int count = 0;
    if (!ListCount(p, count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        T* item = NewInfo<T>();
        if (!item)
            return false;
        list.Add(item);
        if (!fill(*item))
            return false;
    }
    return true;
}

bool ReadResultInfos(XJQCSDataPacket& p, XJDataResultInfoINPArray& list)
{
    return ReadInfoList<XJDataResultInfo>(p, list, [&p](XJDataResultInfo& r) {
        r.m_iID = p.GetInt();
        r.m_iParentID = p.GetInt();
        r.m_bGroup = p.GetByte() != 0;
        r.m_sName = p.GetString();
        r.m_resultType = p.GetInt();
        r.m_mappingType = p.GetInt();
        if (!p.GetIntArray(r.m_aiResultSectionIDs) || !p.GetIntArray(r.m_aiModelIDs))
            return false;
        r.m_fDefaultScaleFactor = p.GetFloat();
        r.m_sUnit = p.GetString();
        r.m_bLoadDefault = p.GetByte() != 0;
        // Asked after each entry, so a body that breaks off ends the loop there and does not go on
        // making entries from nothing.
        return !p.HasReadPastEnd();
    });
}

// Mirrors the state block of EncodeMetaData.
bool ReadStateInfo(XJQCSDataPacket& p, XJDataStateInfo& s)
{
    s.m_iID = p.GetInt();
    s.m_iParentID = p.GetInt();
    // The group flag of a state travels as an int, while that of a result info is a byte. The two
    // differ in size, so a change to one side alone would misalign the rest.
    s.m_bGroup = p.GetInt() != 0;
    s.m_sName = p.GetString();
    s.m_fReferenceValue = p.GetFloat();
    s.m_refType = p.GetInt();
    for (int which = 0; which < 4; ++which)
        if (!ReadOptionalIDs(p, s, which))
            return false;
    return p.GetIntArray(s.m_aiModelIDs) && p.GetIntArray(s.m_aiGeometryIDs) && !p.HasReadPastEnd();
}

bool ReadGeometryInfo(XJQCSDataPacket& p, XJDataFEMGeometryInfo& g)
{
    // The IDs come first, then the texts and a nested list of parts. The step for a part does not
    // look for the end of the data itself; ReadMetaBody does so once all lists are through.
    if (!p.GetIntArray(g.m_aiIDs))
        return false;
    g.m_sName = p.GetString();
    g.m_sDescription = p.GetString();
    return ReadInfoList<XJDataFEMPartInfo>(p, g.m_apPartInfo, [&p](XJDataFEMPartInfo& part) {
        part.m_iID = p.GetInt();
        part.m_sName = p.GetString();
        part.m_sDescription = p.GetString();
        return true;
    });
}

bool ReadMetaBody(XJQCSDataPacket& p, XJDatabaseMetaData& m)
{
    // Reads the whole body from the current position: the texts, then the lists of states, models,
    // geometries, three kinds of results, transformations, result sections and sets. It adds to m
    // as it goes and can stop part-way, so DecodeMetaData calls it on scratch metadata first.
    m.m_analysisType = p.GetInt();
    m.m_sAnalysisTitle = p.GetString();
    m.m_sAnalysisDescription = p.GetString();
    m.m_sLoadCaseHeading = p.GetString();
    m.m_sOccurrenceHeading = p.GetString();
    m.m_bPreComputedFeatures = p.GetByte() != 0 ? 1 : 0;
    if (!ReadInfoList<XJDataStateInfo>(p, m.m_apStateInfo,
                                       [&p](XJDataStateInfo& s) { return ReadStateInfo(p, s); }))
        return false;
    if (!ReadInfoList<XJDataFEMModelInfo>(p, m.m_apFEMModelInfo, [&p](XJDataFEMModelInfo& f) {
            f.m_iID = p.GetInt();
            f.m_sName = p.GetString();
            // Not a value from the packet: it marks each model that arrives this way.
            f.m_bReadFromInterface = true;
            return true;
        }))
        return false;
    if (!ReadInfoList<XJDataFEMGeometryInfo>(p, m.m_apFEMGeometryInfo, [&p](XJDataFEMGeometryInfo& g) {
            return ReadGeometryInfo(p, g);
        }))
        return false;
    if (!ReadResultInfos(p, m.m_apScalarInfo) || !ReadResultInfos(p, m.m_apVectorInfo) ||
        !ReadResultInfos(p, m.m_apDisplacementInfo))
        return false;
    if (!ReadInfoList<XJDataTransformationInfo>(p, m.m_apTransformationInfo,
                                                [&p](XJDataTransformationInfo& t) {
                                                    t.m_iID = p.GetInt();
                                                    t.m_sName = p.GetString();
                                                    if (!p.GetIntArray(t.m_aiModelIDs))
                                                        return false;
                                                    t.m_bLoadDefault = p.GetByte() != 0;
                                                    return true;
                                                }))
        return false;
    if (!ReadInfoList<XJDataResultSectionInfo>(p, m.m_apResultSectionInfo,
                                               [&p](XJDataResultSectionInfo& r) {
                                                   r.m_iID = p.GetInt();
                                                   r.m_sName = p.GetString();
                                                   return true;
                                               }))
        return false;
    if (!ReadInfoList<XJDataSetInfo>(p, m.m_apSetInfo, [&p](XJDataSetInfo& s) {
            s.m_iID = p.GetInt();
            s.m_sName = p.GetString();
            s.m_sDescription = p.GetString();
            s.m_type = p.GetInt();
            s.m_iNumItems = p.GetInt();
            return true;
        }))
        return false;
    // The one check for all the lists whose steps return true without looking. Reads beyond the
    // end of any of them show up here.
    return !p.HasReadPastEnd();
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

bool EncodeMetaData(XJQCSDataPacket& p, const XJDatabaseMetaData& m, bool preComputed)
{
    // The counterpart of ReadMetaBody, list by list in the same order, each with its count in
    // front.
    if (!IsReply(p, kReplyMetaData))
        return false;
    // The byte for pre-computed features comes from the argument, not from the member of m, so the
    // caller decides what the client is told.
    if (!(p.AddInt(m.m_analysisType) && p.AddString(m.m_sAnalysisTitle) &&
          p.AddString(m.m_sAnalysisDescription) && p.AddString(m.m_sLoadCaseHeading) &&
          p.AddString(m.m_sOccurrenceHeading) && p.AddByte(preComputed ? 1 : 0) &&
          p.AddInt(m.m_apStateInfo.GetNumItems())))
        return false;
    for (int i = 0; i < m.m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* s = m.m_apStateInfo[i];
        // The four optional lists must stay in this order, as the reader numbers them by position.
        if (!(p.AddInt(s->m_iID) && p.AddInt(s->m_iParentID) && p.AddInt(s->m_bGroup ? 1 : 0) &&
              p.AddString(s->m_sName) && p.AddFloat(s->m_fReferenceValue) &&
              p.AddInt(s->m_refType) && AddOptionalIDs(p, s->m_paiScalarResultIDs) &&
              AddOptionalIDs(p, s->m_paiVectorResultIDs) &&
              AddOptionalIDs(p, s->m_paiDisplacementResultIDs) &&
              AddOptionalIDs(p, s->m_paiTensorResultIDs) && p.AddIntArray(s->m_aiModelIDs) &&
              p.AddIntArray(s->m_aiGeometryIDs)))
            return false;
    }
    if (!p.AddInt(m.m_apFEMModelInfo.GetNumItems()))
        return false;
    for (int i = 0; i < m.m_apFEMModelInfo.GetNumItems(); ++i)
        if (!p.AddInt(m.m_apFEMModelInfo[i]->m_iID) || !p.AddString(m.m_apFEMModelInfo[i]->m_sName))
            return false;
    if (!p.AddInt(m.m_apFEMGeometryInfo.GetNumItems()))
        return false;
    for (int i = 0; i < m.m_apFEMGeometryInfo.GetNumItems(); ++i)
    {
        const XJDataFEMGeometryInfo* g = m.m_apFEMGeometryInfo[i];
        if (!(p.AddIntArray(g->m_aiIDs) && p.AddString(g->m_sName) &&
              p.AddString(g->m_sDescription) && p.AddInt(g->m_apPartInfo.GetNumItems())))
            return false;
        for (int k = 0; k < g->m_apPartInfo.GetNumItems(); ++k)
        {
            const XJDataFEMPartInfo* part = g->m_apPartInfo[k];
            if (!p.AddInt(part->m_iID) || !p.AddString(part->m_sName) ||
                !p.AddString(part->m_sDescription))
                return false;
        }
    }
    if (!AddResultInfos(p, m.m_apScalarInfo) || !AddResultInfos(p, m.m_apVectorInfo) ||
        !AddResultInfos(p, m.m_apDisplacementInfo) ||
        !p.AddInt(m.m_apTransformationInfo.GetNumItems()))
        return false;
    for (int i = 0; i < m.m_apTransformationInfo.GetNumItems(); ++i)
    {
        const XJDataTransformationInfo* t = m.m_apTransformationInfo[i];
        if (!p.AddInt(t->m_iID) || !p.AddString(t->m_sName) || !p.AddIntArray(t->m_aiModelIDs) ||
            !p.AddByte(t->m_bLoadDefault ? 1 : 0))
            return false;
    }
    if (!p.AddInt(m.m_apResultSectionInfo.GetNumItems()))
        return false;
    for (int i = 0; i < m.m_apResultSectionInfo.GetNumItems(); ++i)
        if (!p.AddInt(m.m_apResultSectionInfo[i]->m_iID) ||
            !p.AddString(m.m_apResultSectionInfo[i]->m_sName))
            return false;
    if (!p.AddInt(m.m_apSetInfo.GetNumItems()))
        return false;
    for (int i = 0; i < m.m_apSetInfo.GetNumItems(); ++i)
    {
        const XJDataSetInfo* s = m.m_apSetInfo[i];
        if (!p.AddInt(s->m_iID) || !p.AddString(s->m_sName) || !p.AddString(s->m_sDescription) ||
            !p.AddInt(s->m_type) || !p.AddInt(s->m_iNumItems))
            return false;
    }
    return true;
}

bool EncodeResultInfoList(XJQCSDataPacket& packet, const XJDataResultInfoINPArray& list)
{
    // Adds just the list, at the packet's current end and without a look at its type, so it can be
    // one piece of a larger body.
    return AddResultInfos(packet, list);
}

bool DecodeResultInfoList(XJQCSDataPacket& packet, XJDataResultInfoINPArray& list)
{
    // The list is read from wherever the packet stands, not from its start. The position is kept
    // so that the same bytes can be read twice: once into scratch to see that they are whole, once
    // for the caller. If the trial fails the position stays where that read ended.
    const int start = packet.GetReadPosition();
    {
        XJDataResultInfoINPArray scratch;
        if (!ReadResultInfos(packet, scratch))
            return false;
    }
    // Back to the start for the read that fills the caller's list.
    packet.SetReadPosition(start);
    return ReadResultInfos(packet, list);
}

bool DecodeMetaData(XJQCSDataPacket& packet, XJDatabaseMetaData& meta)
{
    if (!IsReply(packet, kReplyMetaData))
        return false;
    // A trial read into scratch metadata first: the caller's lists grow
    // only from a body that reads whole.
    {
        XJDatabaseMetaData scratch(nullptr);
        packet.ResetReadPosition();
        if (!ReadMetaBody(packet, scratch))
            return false;
    }
    // The second read goes over the bytes that have just passed. Its entries are added to the
    // lists in meta; what these held before is not removed.
    packet.ResetReadPosition();
    return ReadMetaBody(packet, meta);
}

// ---------------------------------------------------------------------------
// Property groups

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
// Writes a group and, by calling itself, all groups below it: type, target IDs, ID, the sub-groups
// with their count, then the values with theirs. The depth starts at 0 and may reach
// kMaxGroupDepth; a deeper tree fails, as DecodeGroup would refuse it.
bool EncodeGroup(XJQCSDataPacket& packet, const XJPropertyGroup& group, int depth)
{
    if (depth > XJRMXDataProtocol::kMaxGroupDepth)
        return false;
    // Target IDs exist only in the API class. A sub-group of the plain class sends an empty array,
    // so the layout is the same for both.
    const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(&group);
    XJIntArray none;
    if (!packet.AddInt(group.GetType()) ||
        !packet.AddIntArray(api ? api->GetTargetIDs() : none) || !packet.AddInt(group.GetId()) ||
        !packet.AddInt(group.GetNumSubGroups()))
        return false;
    for (int i = 0; i < group.GetNumSubGroups(); ++i)
        if (!EncodeGroup(packet, *group.GetSubGroup(i), depth + 1))
            return false;
    if (!packet.AddInt(group.GetNumValues()))
        return false;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        int size = 0;
        // A value goes out as its raw bytes with its type beside it. Without bytes the size is
        // taken as 0, whatever GetRaw put there.
        const uint8_t* raw = value->GetRaw(&size);
        if (!packet.AddInt(value->GetId()) || !packet.AddInt(value->GetType()) ||
            !packet.AddByteArray(raw, raw ? size : 0))
            return false;
    }
    return true;
}

// Fills group while it reads, so after a failure it holds part of the tree. DecodePropertyGroup
// therefore passes a group of its own. The depth limit bounds the recursion, which would otherwise
// be as deep as the packet says.
bool DecodeGroup(XJQCSDataPacket& packet, XJPropertyGroupAPI& group, int depth)
{
    if (depth > XJRMXDataProtocol::kMaxGroupDepth)
        return false;
    const int type = packet.GetInt();
    XJIntArray targets;
    if (!packet.GetIntArray(targets))
        return false;
    const int id = packet.GetInt();
    if (!group.SetGroupType(type))
        return false;
    group.CopyTargetIDs(targets);
    group.SetId(id);
    const int subCount = packet.GetInt();
    // A sub-group takes at least its type, target count, id and two counts.
    if (!FitsCount(packet, subCount, 5 * IntBytes(packet)))
        return false;
    for (int i = 0; i < subCount; ++i)
    {
        XJPropertyGroupAPI* sub = new (std::nothrow) XJPropertyGroupAPI;
        if (!sub)
            return false;
        // Once added, the sub-group belongs to its parent, and a failure below it is cleaned up
        // with the whole tree. Only when the parent refuses it must it be deleted here.
        if (!group.AddGroup(sub))
        {
            delete sub;
            return false;
        }
        if (!DecodeGroup(packet, *sub, depth + 1))
            return false;
    }
    const int valueCount = packet.GetInt();
    // A value is at least its ID, its type and the count of its bytes, so three ints.
    if (!FitsCount(packet, valueCount, 3 * IntBytes(packet)))
        return false;
    for (int i = 0; i < valueCount; ++i)
    {
        const int propertyID = packet.GetInt();
        const int kind = packet.GetInt();
        XJUbyteArray bytes;
        if (!packet.GetByteArray(bytes))
            return false;
        XJPropertyValue* value = group.AddValue(propertyID, true);
        if (!value || !value->SetRaw(bytes.GetData(), bytes.GetNumItems(), kind))
            return false;
    }
    return !packet.HasReadPastEnd();
}

// Moves what a decode filled into the caller's group.
void TakeGroup(XJPropertyGroupAPI& target, XJPropertyGroupAPI& read)
{
    // What target had is removed first, so it ends up with just the decoded group and no mixture.
    // Sub-groups are passed on as the same objects, values are made anew in target and assigned.
    target.RemoveAllSubGroups();
    target.RemoveAllValues();
    target.SetGroupType(read.GetGroupType());
    target.CopyTargetIDs(read.GetTargetIDs());
    target.SetId(read.GetId());
    for (int i = 0; i < read.GetNumSubGroups(); ++i)
        target.AddSubGroup(read.GetSubGroup(i));
    for (int i = 0; i < read.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = read.GetValue(i);
        XJPropertyValue* copy = target.AddValue(value->GetId(), false);
        if (copy)
            *copy = *value;
    }
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

bool EncodePropertyGroup(XJQCSDataPacket& packet, const XJPropertyGroupAPI& group)
{
    return EncodeGroup(packet, group, 0);
}

bool DecodePropertyGroup(XJQCSDataPacket& packet, XJPropertyGroupAPI& group)
{
    // The group is decoded into an object of its own and taken over only on success; a failed
    // decode leaves the caller's group unchanged.
    XJRef<XJPropertyGroupAPI> read(new (std::nothrow) XJPropertyGroupAPI);
    if (!read)
        return false;
    const bool ok = DecodeGroup(packet, *read, 0);
    if (ok)
        TakeGroup(group, *read);
    // read lets go of its sub-groups whether the decode went well or not. On success TakeGroup has
    // added them to the caller's group by now, so this must not come before it.
    read->RemoveAllSubGroups();
    return ok;
}

bool EncodeOptionalPropertyGroup(XJQCSDataPacket& packet, const XJPropertyGroupAPI* group)
{
    if (!IsReply(packet, kReplyProperties))
        return false;
    // A group with type -1 and no target IDs counts as absent, like a null pointer, even if it
    // holds values. Only the flag 0 is sent for it.
    const bool present = group && (group->GetGroupType() != -1 || group->GetNumTargetIDs() > 0);
    if (!packet.AddByte(present ? 1 : 0))
        return false;
    return !present || EncodePropertyGroup(packet, *group);
}

// False means either that the sender had no group or that the body did not read; group is
// unchanged in both cases.
bool DecodeOptionalPropertyGroup(XJQCSDataPacket& packet, XJPropertyGroupAPI& group)
{
    if (!IsReply(packet, kReplyProperties))
        return false;
    packet.ResetReadPosition();
    if (packet.GetByte() == 0)
        return false;
    return DecodePropertyGroup(packet, group);
}

// ---------------------------------------------------------------------------
// Derived-object records

bool EncodeCutPlane(XJQCSDataPacket& packet, const XJCutPlane& r)
{
    // A bare record without a type check: it is part of both the cut-plane request and the reply.
    // Grid spacing and its relative flag go out side by side, as the decoder sets them in one
    // call.
    return packet.AddInt(r.GetID()) && packet.AddString(r.GetName()) &&
           packet.AddVector(r.GetPosition()) && packet.AddVector(r.GetNormal()) &&
           packet.AddResultID(r.GetMappedScalarResultID()) &&
           packet.AddResultID(r.GetContourLinesResultID()) &&
           packet.AddResultID(r.GetMappedVectorResultID()) &&
           packet.AddByte(r.GetComputeGrid() ? 1 : 0) && packet.AddFloat(r.GetGridSpacing()) &&
           packet.AddByte(r.GetGridSpacingIsRelative() ? 1 : 0) &&
           packet.AddFloat(r.GetGridOffsetI()) && packet.AddFloat(r.GetGridOffsetJ()) &&
           packet.AddFloat(r.GetGridRotation()) && packet.AddByte(r.GetVisiblePartsOnly() ? 1 : 0) &&
           packet.AddInt(r.GetElementFlagMask()) && packet.AddInt(r.GetElementFlagValue()) &&
           packet.AddInt(r.GetModificationCount());
}

bool DecodeCutPlane(XJQCSDataPacket& packet, XJCutPlane& r)
{
    // Writes into r while reading, so r is half changed if the data ends early. Both callers here
    // pass a local record and use it only when this returns true.
    r.SetID(packet.GetInt());
    const XJString name = packet.GetString();
    if (name != r.GetName())
        r.SetName(~name);
    XJVector v;
    packet.GetVector(v);
    r.SetPosition(v);
    packet.GetVector(v);
    r.SetNormal(v);
    XJResultID id;
    packet.GetResultID(id);
    r.SetMappedScalarResultID(id);
    packet.GetResultID(id);
    r.SetContourLinesResultID(id);
    packet.GetResultID(id);
    r.SetMappedVectorResultID(id);
    r.SetComputeGrid(packet.GetByte() != 0);
    // Read into a local ahead of the call. The order in which C++ evaluates arguments is not
    // fixed, so two reads in one argument list could take the byte before the float.
    const float spacing = packet.GetFloat();
    r.SetGridSpacing(spacing, packet.GetByte() != 0);
    r.SetGridOffsetI(packet.GetFloat());
    r.SetGridOffsetJ(packet.GetFloat());
    r.SetGridRotation(packet.GetFloat());
    r.SetVisiblePartsOnly(packet.GetByte() != 0);
    const int mask = packet.GetInt();
    const int value = packet.GetInt();
    // Mask and value were sent as ints but are used as bytes; the upper bits are cut off.
    r.SetElementFilter(static_cast<unsigned char>(mask & 0xff),
                       static_cast<unsigned char>(value & 0xff));
    const int count = packet.GetInt();
    // Set last, so that r ends with the sender's count whatever the setters above did to it.
    r.SetModificationCount(count);
    return !packet.HasReadPastEnd();
}

bool EncodeParticleTrace(XJQCSDataPacket& packet, const XJParticleTrace& r)
{
    const XJParticleTraceMethod* method = r.GetMethod();
    // A trace without a method is sent as type 0. Types above 2 have no wire form, and the test
    // comes first so that nothing is added for them.
    const int type = method ? method->GetType() : 0;
    if (type < 0 || type > 2)
        return false;
    if (!(packet.AddInt(r.GetID()) && packet.AddString(r.GetDescription()) &&
          packet.AddInt(r.GetSpareIndex()) && packet.AddVector(r.GetStartPosition()) &&
          packet.AddVector(r.GetStartVelocity()) && packet.AddByte(r.GetForward() ? 1 : 0) &&
          packet.AddByte(r.GetBackward() ? 1 : 0) && packet.AddInt(r.GetMaxNumPoints()) &&
          packet.AddFloat(r.GetMaxTime()) && packet.AddFloat(r.GetPointOnSurfaceThreshold()) &&
          packet.AddByte(r.GetExtrapolate() ? 1 : 0) &&
          packet.AddInt(r.GetExtrapolateNumIterations()) &&
          packet.AddFloat(r.GetExtrapolateRatio()) && packet.AddResultID(r.GetTraceVectorID()) &&
          packet.AddResultID(r.GetMapScalarID()) && packet.AddResultID(r.GetMapVectorID()) &&
          packet.AddByte(r.GetTransient() ? 1 : 0) && packet.AddInt(r.GetModificationCount()) &&
          packet.AddInt(type)))
        return false;
    // All three types send the basic values. When there is no method, or it is not derived from
    // XJBasicParticle, those of a newly made one are sent, so the reader finds the two fields in
    // any case.
    const XJBasicParticle* basic = dynamic_cast<const XJBasicParticle*>(method);
    const XJBasicParticle fallback;
    if (!basic)
        basic = &fallback;
    if (!packet.AddInt(basic->GetInterpolationNorm()) ||
        !packet.AddByte(basic->GetSurfaceOnly() ? 1 : 0))
        return false;
    if (type == 1)
    {
        // The type number and the actual class must agree. A method that reports type 1 or 2 but
        // is of another class fails the encode, because its extra fields could not be filled in.
        const XJElementStepParticle* step = dynamic_cast<const XJElementStepParticle*>(method);
        return step && packet.AddInt(step->GetStepsPerElement());
    }
    if (type == 2)
    {
        const XJMassParticle* mass = dynamic_cast<const XJMassParticle*>(method);
        return mass && packet.AddFloat(mass->GetTimeStep()) && packet.AddFloat(mass->GetDensity()) &&
               packet.AddFloat(mass->GetRadius()) && packet.AddResultID(mass->GetFluidDensityID()) &&
               packet.AddResultID(mass->GetFluidViscosityID()) &&
               packet.AddVector(mass->GetGravity());
    }
    return true;
}

// Reads the common fields into locals, builds the method, and changes r only when all is there. A
// caller can therefore pass its own record directly.
bool DecodeParticleTrace(XJQCSDataPacket& packet, XJParticleTrace& r)
{
    const int id = packet.GetInt();
    const XJString description = packet.GetString();
    const int spare = packet.GetInt();
    XJVector start, velocity;
    packet.GetVector(start);
    packet.GetVector(velocity);
    const bool forward = packet.GetByte() != 0;
    const bool backward = packet.GetByte() != 0;
    const int maxPoints = packet.GetInt();
    const float maxTime = packet.GetFloat();
    const float threshold = packet.GetFloat();
    const bool extrapolate = packet.GetByte() != 0;
    const int iterations = packet.GetInt();
    const float ratio = packet.GetFloat();
    XJResultID traceID, scalarID, vectorID;
    packet.GetResultID(traceID);
    packet.GetResultID(scalarID);
    packet.GetResultID(vectorID);
    const bool transient = packet.GetByte() != 0;
    const int modifications = packet.GetInt();
    const int type = packet.GetInt();
    // The method first: an unknown type fails the decode before the record
    // is touched, so it never stays without a method.
    XJRef<XJParticleTraceMethod> method;
    // The three classes are handled through their common base, so the shared fields are read once.
    // The casts further down hold because type alone decided which class was made.
    XJBasicParticle* basic = nullptr;
    switch (type)
    {
    case 0:
        basic = new (std::nothrow) XJBasicParticle;
        break;
    case 1:
        basic = new (std::nothrow) XJElementStepParticle;
        break;
    case 2:
        basic = new (std::nothrow) XJMassParticle;
        break;
    default:
        return false;
    }
    if (!basic)
        return false;
    // The reference owns the method from here on, so a packet that ends in the middle of its
    // fields frees it.
    method.Reset(basic);
    basic->SetInterpolationNorm(packet.GetInt());
    basic->SetSurfaceOnly(packet.GetByte() != 0);
    if (type == 1)
        static_cast<XJElementStepParticle*>(basic)->SetStepsPerElement(packet.GetInt());
    if (type == 2)
    {
        XJMassParticle* mass = static_cast<XJMassParticle*>(basic);
        mass->SetTimeStep(packet.GetFloat());
        // Density and radius go into one call and are read beforehand, to keep density first.
        const float density = packet.GetFloat();
        const float radius = packet.GetFloat();
        mass->SetDensityAndRadius(density, radius);
        XJResultID rid;
        packet.GetResultID(rid);
        mass->SetFluidDensityID(rid);
        packet.GetResultID(rid);
        mass->SetFluidViscosityID(rid);
        XJVector g;
        packet.GetVector(g);
        mass->SetGravity(g);
    }
    if (packet.HasReadPastEnd())
        return false;
    r.SetID(id);
    if (description != r.GetDescription())
        r.SetDescription(description);
    r.SetSpareIndex(spare);
    r.SetStartPosition(start);
    r.SetStartVelocity(velocity);
    r.SetForward(forward);
    r.SetBackward(backward);
    r.SetMaxNumPoints(maxPoints);
    r.SetMaxTime(maxTime);
    r.SetPointOnSurfaceThreshold(threshold);
    r.SetExtrapolate(extrapolate);
    r.SetExtrapolateNumIterations(iterations);
    r.SetExtrapolateRatio(ratio);
    r.SetTraceVectorID(traceID);
    r.SetMapScalarID(scalarID);
    r.SetMapVectorID(vectorID);
    r.SetTransient(transient);
    r.SetMethod(method.Get());
    // Comes after the other setters, so the record keeps the sender's count even if they change
    // it.
    r.SetModificationCount(modifications);
    return true;
}

bool MakeParticleTraceRequest(XJQCSDataPacket& packet, const XJParticleTrace& record,
                              int argument)
{
    // The argument is placed ahead of the record, whose length depends on the method. It is read
    // from there before the record is decoded.
    return MakeRequestPacket(packet, kRequestParticleTrace) && packet.AddInt(argument) &&
           EncodeParticleTrace(packet, record);
}

bool ReadParticleTraceRequest(XJQCSDataPacket& packet, XJParticleTrace& record, int* argument)
{
    // argument is set last and may be null. DecodeParticleTrace leaves record alone on failure, so
    // a request that does not read changes neither.
    if (packet.GetID() != kRequestParticleTrace)
        return false;
    packet.ResetReadPosition();
    const int value = packet.GetInt();
    if (!DecodeParticleTrace(packet, record))
        return false;
    if (argument)
        *argument = value;
    return true;
}

bool MakeCutPlaneRequest(XJQCSDataPacket& packet, const XJCutPlane& record, int frameID,
                         int partID, const XJUbyteArray& partFlags)
{
    // Frame ID, part ID and flags go before the record. The iso-surface and cut-surface requests
    // start in the same way, and ReadRequestFrame reads that part for them.
    return MakeRequestPacket(packet, kRequestCutPlane) && packet.AddInt(frameID) &&
           packet.AddInt(partID) && EncodePartAttributeFlags(packet, partFlags) &&
           EncodeCutPlane(packet, record);
}

bool MakeCutPlaneRequest(XJQCSDataPacket& packet, const XJCutPlane& record, int frameID, int partID,
                         const XJFrame* frame)
{
    // The flags are collected from the frame before the packet is started, so a failure there
    // leaves the packet as it was.
    XJUbyteArray flags;
    return PartAttributeFlagsOfFrame(frame, flags) &&
           MakeCutPlaneRequest(packet, record, frameID, partID, flags);
}

bool ReadCutPlaneRequest(XJQCSDataPacket& packet, XJCutPlane& record, int* frameID, int* partID,
                         XJUbyteArray& partFlags)
{
    // All outputs are set at the end, once flags and record have both been read.
    if (packet.GetID() != kRequestCutPlane)
        return false;
    packet.ResetReadPosition();
    const int frame = packet.GetInt();
    const int part = packet.GetInt();
    XJUbyteArray flags;
    XJCutPlane read;
    // DecodeCutPlane writes as it reads and sets only what travels. Starting from a copy of the
    // caller's record keeps the other fields, such as the part index it is attached to, and keeps
    // a failed read away from record.
    read.CopyFrom(record);
    if (!DecodePartAttributeFlags(packet, flags) || !DecodeCutPlane(packet, read))
        return false;
    record.CopyFrom(read);
    partFlags = flags;
    if (frameID)
        *frameID = frame;
    if (partID)
        *partID = part;
    return true;
}

bool EncodeIsoSurface(XJQCSDataPacket& p, const XJIsoSurface& r)
{
    // Result IDs go out as iso, mapped scalar, contour lines, mapped vector. EncodeCutSurface has
    // the last two the other way round, so the code of one record cannot be reused for the other.
    return p.AddInt(r.GetID()) && p.AddString(r.GetName()) && p.AddFloat(r.GetIsoValue()) &&
           p.AddResultID(r.GetIsoResultID()) && p.AddResultID(r.GetMappedScalarResultID()) &&
           p.AddResultID(r.GetContourLinesResultID()) &&
           p.AddResultID(r.GetMappedVectorResultID()) && p.AddByte(r.GetVisiblePartsOnly() ? 1 : 0) &&
           p.AddInt(r.GetElementFlagMask()) && p.AddInt(r.GetElementFlagValue()) &&
           p.AddInt(r.GetModificationCount());
}

bool DecodeIsoSurface(XJQCSDataPacket& p, XJIsoSurface& r)
{
    // Works on a copy for two reasons: fields that are not sent keep the values of r, and r is
    // changed only after the whole record has been read.
    XJIsoSurface read;
    read.CopyFrom(r);
    read.SetID(p.GetInt());
    const XJString name = p.GetString();
    if (name != read.GetName())
        read.SetName(~name);
    read.SetIsoValue(p.GetFloat());
    XJResultID id;
    p.GetResultID(id);
    read.SetIsoResultID(id);
    p.GetResultID(id);
    read.SetMappedScalarResultID(id);
    p.GetResultID(id);
    read.SetContourLinesResultID(id);
    p.GetResultID(id);
    read.SetMappedVectorResultID(id);
    read.SetVisiblePartsOnly(p.GetByte() != 0);
    const int mask = p.GetInt();
    const int value = p.GetInt();
    read.SetElementFilter(static_cast<unsigned char>(mask & 0xff),
                          static_cast<unsigned char>(value & 0xff));
    read.SetModificationCount(p.GetInt());
    if (p.HasReadPastEnd())
        return false;
    r.CopyFrom(read);
    // Set again after the copy, so that r has the sender's count even if CopyFrom treats that
    // field differently.
    r.SetModificationCount(read.GetModificationCount());
    return true;
}

bool EncodeCutSurface(XJQCSDataPacket& p, const XJCutSurface& r)
{
    // A cut surface without face set or nodes cannot be sent. That is tested before the first
    // value is added, and the nodes follow the face set, unlike in a display part.
    const XJPartIFS* faceSet = r.GetPartIFS();
    const XJNodes* nodes = r.GetNodes();
    if (!faceSet || !nodes || !p.AddInt(r.GetID()) || !p.AddString(r.GetName()))
        return false;
    for (int k = 0; k < 16; ++k)
        if (!p.AddFloat(r.GetTransformationMatrix().m[k]))
            return false;
    return EncodePartIFS(p, *faceSet) && EncodeNodes(p, *nodes) &&
           p.AddResultID(r.GetMappedScalarResultID()) &&
           p.AddResultID(r.GetMappedVectorResultID()) &&
           p.AddResultID(r.GetContourLinesResultID()) && p.AddInt(r.GetModificationCount());
}

bool DecodeCutSurface(XJQCSDataPacket& p, XJCutSurface& r)
{
    // ID, name and matrix are read and checked first; r itself is changed only at the end.
    const int id = p.GetInt();
    const XJString name = p.GetString();
    XJMatrix4 matrix;
    for (int k = 0; k < 16; ++k)
        matrix.m[k] = p.GetFloat();
    if (p.HasReadPastEnd())
        return false;
    // A face set or nodes that do not decode leave that reference empty and
    // the rest of the record is read on. The face set comes before the
    // nodes it names: one naming nodes that did not come is left out too.
    XJRef<XJPartIFS> faceSet(DecodePartIFS(p));
    XJRef<XJNodes> nodes(DecodeNodes(p));
    // The face set was read before the number of nodes was known, so its indices are compared with
    // that number only now. Both objects may be empty by this point, hence the tests in front.
    if (faceSet && nodes && !faceSet->GetIFS()->IsValid(nodes->GetNumNodes()))
        faceSet.Reset();
    // Scalar, vector, contour lines: the vector comes second here, while the other two surface
    // records have it last.
    XJResultID scalar, vector, contours;
    p.GetResultID(scalar);
    p.GetResultID(vector);
    p.GetResultID(contours);
    const int modifications = p.GetInt();
    if (p.HasReadPastEnd())
        return false;
    r.SetID(id);
    if (name != r.GetName())
        r.SetName(~name);
    r.SetTransformationMatrix(matrix);
    r.SetPartIFS(faceSet.Get());
    r.SetNodes(nodes.Get());
    r.SetMappedScalarResultID(scalar);
    r.SetMappedVectorResultID(vector);
    r.SetContourLinesResultID(contours);
    r.SetModificationCount(modifications);
    return true;
}

bool MakeIsoSurfaceRequest(XJQCSDataPacket& packet, const XJIsoSurface& record, int frameID,
                           int partID, const XJUbyteArray& partFlags)
{
    return MakeRequestPacket(packet, kRequestIsoSurface) && packet.AddInt(frameID) &&
           packet.AddInt(partID) && EncodePartAttributeFlags(packet, partFlags) &&
           EncodeIsoSurface(packet, record);
}

bool MakeCutSurfaceRequest(XJQCSDataPacket& packet, const XJCutSurface& record, int frameID,
                           int partID, const XJUbyteArray& partFlags)
{
    return MakeRequestPacket(packet, kRequestCutSurface) && packet.AddInt(frameID) &&
           packet.AddInt(partID) && EncodePartAttributeFlags(packet, partFlags) &&
           EncodeCutSurface(packet, record);
}

bool MakeIsoSurfaceRequest(XJQCSDataPacket& packet, const XJIsoSurface& record, int frameID,
                           int partID, const XJFrame* frame)
{
    // As for the cut plane, the flags are made first and the request is then the one with an
    // array.
    XJUbyteArray flags;
    return PartAttributeFlagsOfFrame(frame, flags) &&
           MakeIsoSurfaceRequest(packet, record, frameID, partID, flags);
}

bool MakeCutSurfaceRequest(XJQCSDataPacket& packet, const XJCutSurface& record, int frameID,
                           int partID, const XJFrame* frame)
{
    XJUbyteArray flags;
    return PartAttributeFlagsOfFrame(frame, flags) &&
           MakeCutSurfaceRequest(packet, record, frameID, partID, flags);
}

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
// The frame, part and flags that lead every derived-object request.
bool ReadRequestFrame(XJQCSDataPacket& p, int code, int* frameID, int* partID,
                      XJUbyteArray& flags)
{
    // flags is filled even if the record behind it fails later, so ReadRecordRequest passes a
    // local array and hands it on at the end. On success the read position stands at the record.
    if (p.GetID() != code)
        return false;
    p.ResetReadPosition();
    const int frame = p.GetInt();
    const int part = p.GetInt();
    if (!XJRMXDataProtocol::DecodePartAttributeFlags(p, flags))
        return false;
    if (frameID)
        *frameID = frame;
    if (partID)
        *partID = part;
    return true;
}

// A request for one derived object: frame, part and flags, then its record;
// the caller's values are set only when the whole request reads.
template <class R, class Decode>
bool ReadRecordRequest(XJQCSDataPacket& packet, int code, R& record, Decode decode, int* frameID,
                       int* partID, XJUbyteArray& partFlags)
{
    int frame = 0, part = 0;
    XJUbyteArray flags;
    // decode gets the caller's record itself. That works because the two decoders used with it,
    // for iso and cut surfaces, change the record only once they have read it whole; one that
    // writes while reading would need a copy.
    if (!ReadRequestFrame(packet, code, &frame, &part, flags) || !decode(packet, record))
        return false;
    if (frameID)
        *frameID = frame;
    if (partID)
        *partID = part;
    partFlags = flags;
    return true;
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

bool ReadIsoSurfaceRequest(XJQCSDataPacket& packet, XJIsoSurface& record, int* frameID, int* partID,
                           XJUbyteArray& partFlags)
{
    return ReadRecordRequest(
        packet, kRequestIsoSurface, record,
        [](XJQCSDataPacket& p, XJIsoSurface& r) { return DecodeIsoSurface(p, r); }, frameID, partID,
        partFlags);
}

bool ReadCutSurfaceRequest(XJQCSDataPacket& packet, XJCutSurface& record, int* frameID,
                           int* partID, XJUbyteArray& partFlags)
{
    return ReadRecordRequest(
        packet, kRequestCutSurface, record,
        [](XJQCSDataPacket& p, XJCutSurface& r) { return DecodeCutSurface(p, r); }, frameID, partID,
        partFlags);
}

bool EncodeParticleTraceReply(XJQCSDataPacket& p, const XJDisplayParticleTrace& trace)
{
    if (!IsReply(p, kReplyParticleTrace) || !EncodeParticleTrace(p, trace.GetParticleTrace()))
        return false;
    // A trace without points sends an empty array. The record goes first, so the other side has it
    // before any point.
    const int n = trace.GetNumPoints();
    XJVectorArray points;
    if (n > 0 && !points.SetData(trace.GetPoints(), n))
        return false;
    if (!p.AddVectorArray(points))
        return false;
    const bool withTimes = trace.HasTimes();
    const bool withScalars = trace.HasScalars();
    const bool withVectors = trace.HasVectors();
    XJFloatArray times, scalars;
    XJVectorArray vectors;
    // Times, scalars and vectors are asked for point by point and gathered into arrays, each only
    // if the trace has them. As i rises from 0, each array ends with exactly n entries, which is
    // what the reader compares.
    for (int i = 0; i < n; ++i)
    {
        if ((withTimes && !times.SetGrow(i, trace.GetPointTime(i))) ||
            (withScalars && !scalars.SetGrow(i, trace.GetPointScalar(i))) ||
            (withVectors && !vectors.SetGrow(i, trace.GetPointVector(i))))
            return false;
    }
    return p.AddByte(withTimes ? 1 : 0) && (!withTimes || p.AddFloatArray(times)) &&
           p.AddByte(withScalars ? 1 : 0) && (!withScalars || p.AddFloatArray(scalars)) &&
           p.AddByte(withVectors ? 1 : 0) && (!withVectors || p.AddVectorArray(vectors)) &&
           p.AddFloat(trace.GetVectorScale());
}

// A trace whose extra values do not match is still shown with its points; only a body that cannot
// be read fails. trace is changed after the last read.
bool DecodeParticleTraceReply(XJQCSDataPacket& p, XJDisplayParticleTrace& trace)
{
    if (!IsReply(p, kReplyParticleTrace))
        return false;
    p.ResetReadPosition();
    XJParticleTrace record;
    if (!DecodeParticleTrace(p, record))
        return false;
    XJVectorArray points;
    XJFloatArray times, scalars;
    XJVectorArray vectors;
    if (!p.GetVectorArray(points))
        return false;
    const bool withTimes = p.GetByte() != 0;
    if (withTimes && !p.GetFloatArray(times))
        return false;
    const bool withScalars = p.GetByte() != 0;
    if (withScalars && !p.GetFloatArray(scalars))
        return false;
    const bool withVectors = p.GetByte() != 0;
    if (withVectors && !p.GetVectorArray(vectors))
        return false;
    const float scale = p.GetFloat();
    if (p.HasReadPastEnd())
        return false;
    const int n = points.GetNumItems();
    // Mapped values that do not pair up with the points are left unset.
    const bool scalarsFit = withScalars && scalars.GetNumItems() == n;
    // Vectors also depend on the scalars: if those were sent and do not fit, the vectors are left
    // out too. With 10 points, 8 scalars, 10 vectors and 10 times, only the times are set.
    const bool vectorsFit =
        withVectors && vectors.GetNumItems() == n && (!withScalars || scalarsFit);
    const bool timesFit = withTimes && times.GetNumItems() == n;
    trace.SetParticleTrace(record);
    if (!trace.Set(points, timesFit ? &times : nullptr, scalarsFit ? &scalars : nullptr,
                   vectorsFit ? &vectors : nullptr))
        return false;
    trace.SetVectorScale(scale);
    return true;
}

} // namespace XJRMXDataProtocol

namespace XJRMXDataProtocolImpl
{
bool EncodeParts(XJQCSDataPacket& p, const XJDisplayDerivedObject& object)
{
    // A null part fails the whole encode. It could not be skipped, since the count has already
    // been sent.
    if (!p.AddInt(object.GetNumParts()))
        return false;
    for (int i = 0; i < object.GetNumParts(); ++i)
        if (!object.GetPart(i) || !XJRMXDataProtocol::EncodeDisplayPart(p, *object.GetPart(i)))
            return false;
    return true;
}

// Each part is appended as soon as it is decoded: a part that fails stops
// the decoding, and those before it stay in the object. A surface matrix
// other than null is given to every part.
bool DecodeParts(XJQCSDataPacket& p, unsigned char kind, XJDisplayDerivedObject& object,
                 const XJMatrix4* matrix = nullptr)
{
    // The count check asks for 28 bytes a part without tags and 56 with them. Each part then reads
    // its own counts and checks them in turn.
    const int count = p.GetInt();
    // A part takes at least its ID, two node flags, an array count and the
    // five face-set header values.
    if (p.HasReadPastEnd() || !FitsCount(p, count, 7 * IntBytes(p)))
        return false;
    for (int i = 0; i < count; ++i)
    {
        // kind goes to the constructor of each part and comes from the calling reply: 1 for iso
        // surfaces, 2 for cut planes, 3 for cut surfaces. The unique_ptr frees a part that does
        // not decode.
        std::unique_ptr<XJPart> part(new (std::nothrow) XJPart(kind));
        if (!part || !XJRMXDataProtocol::DecodeDisplayPart(p, *part))
            return false;
        // Set after the part has been decoded, so it takes the place of a matrix that came with
        // the part.
        if (matrix && !part->SetTransformationMatrix(matrix))
            return false;
        // The object takes the part, and drops it when it cannot hold it.
        if (object.AddPart(part.release()) < 0)
            return false;
    }
    return true;
}
} // namespace XJRMXDataProtocolImpl

namespace XJRMXDataProtocol
{

bool EncodeIsoSurfaceReply(XJQCSDataPacket& p, const XJDisplayIsoSurface& iso)
{
    // The caller sets the reply type; then come the record and the parts. The cut-surface reply is
    // built the same way.
    return IsReply(p, kReplyIsoSurface) && EncodeIsoSurface(p, iso.GetIsoSurface()) &&
           EncodeParts(p, iso);
}

bool DecodeIsoSurfaceReply(XJQCSDataPacket& p, XJDisplayIsoSurface& iso)
{
    if (!IsReply(p, kReplyIsoSurface))
        return false;
    p.ResetReadPosition();
    XJIsoSurface record;
    if (!DecodeIsoSurface(p, record))
        return false;
    // The record is stored before the parts are read. If a part fails the function returns false,
    // but iso has the new record and the parts decoded so far.
    iso.SetIsoSurface(record);
    return DecodeParts(p, 1, iso);
}

bool EncodeCutSurfaceReply(XJQCSDataPacket& p, const XJDisplayCutSurface& surface)
{
    return IsReply(p, kReplyCutSurface) && EncodeCutSurface(p, surface.GetCutSurface()) &&
           EncodeParts(p, surface);
}

bool DecodeCutSurfaceReply(XJQCSDataPacket& p, XJDisplayCutSurface& surface)
{
    if (!IsReply(p, kReplyCutSurface))
        return false;
    p.ResetReadPosition();
    XJCutSurface record;
    if (!DecodeCutSurface(p, record))
        return false;
    surface.SetCutSurface(record);
    const XJMatrix4& matrix = record.GetTransformationMatrix();
    // An identity matrix is passed as null, so the parts keep the matrix they brought. Any other
    // one replaces theirs.
    return DecodeParts(p, 3, surface, matrix.IsIdentity() ? nullptr : &matrix);
}

// ---------------------------------------------------------------------------
// Cut-plane reply

bool EncodeCutPlaneReply(XJQCSDataPacket& packet, const XJDisplayCutPlane& cutPlane)
{
    if (!IsReply(packet, kReplyCutPlane) || !EncodeCutPlane(packet, cutPlane.GetCutPlane()))
        return false;
    if (!EncodeParts(packet, cutPlane))
        return false;
    const XJCutPlaneGrid* grid = cutPlane.GetGrid();
    // A grid that is absent, incomplete or without points is sent as the flag 0, and the reply is
    // still a success.
    if (!grid || !grid->IsComplete() || grid->m_iNumI < 1 || grid->m_iNumJ < 1)
        return packet.AddByte(0);
    // The product is made in 64 bits: 50,000 by 50,000 points are 2,500,000,000, more than an int
    // holds. The limit of INT_MAX / 12 keeps the size in bytes of the points, at 12 bytes each,
    // within an int as well.
    const int64_t n64 = static_cast<int64_t>(grid->m_iNumI) * grid->m_iNumJ;
    if (n64 > INT_MAX / 12)
        return false;
    const int n = static_cast<int>(n64);
    XJVectorArray points;
    XJUbyteArray flags;
    if (!points.SetData(grid->m_pPoints, n) || !flags.SetSize(n, -1, true))
        return false;
    // Validity goes out as one byte a point, 0 or 1, in the order of the points.
    for (int k = 0; k < n; ++k)
        flags[k] = grid->m_pValid[k] ? 1 : 0;
    if (!packet.AddByte(1) || !packet.AddInt(grid->m_iNumI) || !packet.AddInt(grid->m_iNumJ) ||
        !packet.AddByte(grid->m_pScalars ? 1 : 0) || !packet.AddByte(grid->m_pVectors ? 1 : 0) ||
        !packet.AddVectorArray(points) || !packet.AddByteArray(flags))
        return false;
    if (grid->m_pScalars && !packet.AddFloatArray(grid->m_pScalars, n))
        return false;
    if (grid->m_pVectors)
    {
        XJVectorArray vectors;
        if (!vectors.SetData(grid->m_pVectors, n) || !packet.AddVectorArray(vectors))
            return false;
    }
    return true;
}

bool DecodeCutPlaneReply(XJQCSDataPacket& packet, XJDisplayCutPlane& cutPlane)
{
    if (!IsReply(packet, kReplyCutPlane))
        return false;
    // Record and parts go into cutPlane as they are read, so a failure in the parts or the grid
    // leaves those already stored. The grid is held back until it is complete.
    packet.ResetReadPosition();
    XJCutPlane record;
    if (!DecodeCutPlane(packet, record))
        return false;
    // What does not travel takes its defaults on this side.
    record.SetAttachToPartIndex(-1);
    record.SetUsePerNodeScalarResult(true);
    // Copies through the base class: the settings are an XJCutPlane with more to it, and only that
    // part comes from the packet.
    static_cast<XJCutPlane&>(cutPlane.GetSettings()).CopyFrom(record);
    if (!DecodeParts(packet, 2, cutPlane))
        return false;
    std::unique_ptr<XJCutPlaneGrid> grid;
    if (packet.GetByte() != 0)
    {
        const int numI = packet.GetInt();
        const int numJ = packet.GetInt();
        const bool withScalars = packet.GetByte() != 0;
        const bool withVectors = packet.GetByte() != 0;
        if (packet.HasReadPastEnd())
            return false;
        // I x J must be what the arrays hold, and fit the data left, before
        // a grid of that size is made.
        const int64_t n64 = static_cast<int64_t>(numI) * numJ;
        // A point needs at least 13 bytes, 12 for its position and 1 for its validity. A grid of
        // 10 by 20 has 200 points and is refused when fewer than 2600 bytes are left. Sizes below
        // 1 are refused as well; the sender does not send such a grid.
        if (numI < 1 || numJ < 1 || n64 > packet.GetBytesLeft() / 13)
            return false;
        const int n = static_cast<int>(n64);
        XJVectorArray points;
        XJUbyteArray flags;
        XJFloatArray scalars;
        XJVectorArray vectors;
        // Each array must have exactly n entries. The copies below take n elements from it without
        // another test.
        if (!packet.GetVectorArray(points) || points.GetNumItems() != n ||
            !packet.GetByteArray(flags) || flags.GetNumItems() != n)
            return false;
        if (withScalars && (!packet.GetFloatArray(scalars) || scalars.GetNumItems() != n))
            return false;
        if (withVectors && (!packet.GetVectorArray(vectors) || vectors.GetNumItems() != n))
            return false;
        // The grid is made only now that all arrays have been read. Scalars and vectors get memory
        // only if they were sent, so the copies below follow the same flags.
        grid.reset(new (std::nothrow) XJCutPlaneGrid(numI, numJ, withScalars, withVectors));
        if (!grid || !grid->IsComplete())
            return false;
        std::memcpy(static_cast<void*>(grid->m_pPoints), points.GetData(), sizeof(XJVector) * n);
        for (int k = 0; k < n; ++k)
            grid->m_pValid[k] = flags[k] != 0;
        if (withScalars)
            std::memcpy(grid->m_pScalars, scalars.GetData(), sizeof(float) * n);
        if (withVectors)
            std::memcpy(static_cast<void*>(grid->m_pVectors), vectors.GetData(),
                        sizeof(XJVector) * n);
    }
    // cutPlane takes the grid over, hence the release. A reply without a grid does not call this,
    // and a grid cutPlane already had is left in place.
    if (grid)
        cutPlane.SetGrid(grid.release());
    return true;
}

} // namespace XJRMXDataProtocol
