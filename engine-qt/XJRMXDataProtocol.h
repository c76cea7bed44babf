// The bodies of the remote data protocol: requests a client sends to a data
// server and the replies it gets back, each with its encoder and decoder so
// that both sides share one definition.
//
// Decoders read what a peer sent: every count and index is checked against
// the data left in the packet and against the sizes of the object it
// describes, and a body that does not fit fails the decode with the target
// left as it was. The replies of derived objects are the exception: their
// record and the display parts decoded before a failing one stay in the
// display object. Decoders of replies check the packet type, those of
// requests the packet id, before reading anything.
#ifndef XJRMXDATAPROTOCOL_H
#define XJRMXDATAPROTOCOL_H

class XJCutPlane;
class XJDatabaseMetaData;
class XJDataResultInfoINPArray;
class XJFEMGeometrySpec;
class XJFrame;
class XJFEMQuerySpec;
class XJFEMResultSpec;
class XJCutPlaneGrid;
class XJCutSurface;
class XJDataDisplacements;
class XJDataFEMGeometry;
class XJDataScalarResult;
class XJDataSet;
class XJDataValueCollection;
class XJDataVectorResult;
class XJDataTransformations;
class XJDisplayCutPlane;
class XJDisplayCutSurface;
class XJDisplayDerivedObject;
class XJDisplayIsoSurface;
class XJDisplayParticleTrace;
class XJIntArray;
class XJIsoSurface;
class XJNodes;
class XJParticleTrace;
class XJPart;
class XJPartIFS;
class XJPropertyGroupAPI;
class XJQCSDataPacket;
class XJString;
class XJUbyteArray;

namespace XJRMXDataProtocol
{
enum
{
    kRequestMetaData = 9001,
    kRequestGeometry = 9002,
    kRequestScalar = 9003,
    kRequestVector = 9004,
    kRequestDisplacements = 9005,
    kRequestTransformations = 9006,
    kRequestCutPlane = 9007,
    kRequestIsoSurface = 9008,
    kRequestParticleTrace = 9009,
    kRequestCutSurface = 9010,
    kRequestQuery = 9011,
    kRequestProperties = 9012,
    kRequestSet = 9013,
    kRequestReload = 9014,

    kReplyMetaData = 101,
    kReplyGeometry = 102,
    kReplyScalar = 103,
    kReplyVector = 104,
    kReplyDisplacements = 105,
    kReplyTransformations = 106,
    kReplyCutPlane = 107,
    kReplyIsoSurface = 108,
    kReplyParticleTrace = 109,
    kReplyCutSurface = 110,
    kReplyQuery = 111,
    kReplyProperties = 112,
    kReplySet = 113,
    kReplyError = 999,

    // Deepest nesting of property groups a decoder follows.
    kMaxGroupDepth = 32,
    // The code of a failed decode on the error base of the caller.
    kDecodeError = 1300
};

// Requests (client).
bool MakeRequestPacket(XJQCSDataPacket& packet, int requestCode);
bool MakeMetaDataRequest(XJQCSDataPacket& packet);
bool MakePropertiesRequest(XJQCSDataPacket& packet);
bool MakeReloadRequest(XJQCSDataPacket& packet);
bool MakeSetRequest(XJQCSDataPacket& packet, int setID, const XJIntArray& geometryIDs);
bool MakeParticleTraceRequest(XJQCSDataPacket& packet, const XJParticleTrace& record,
                              int argument);
// Cut-plane request: frame ID, part ID, the per-part flags (two bytes per
// part slot: visible, displaced) and the record.
bool MakeCutPlaneRequest(XJQCSDataPacket& packet, const XJCutPlane& record, int frameID,
                         int partID, const XJUbyteArray& partFlags);
// The same with the flags of the frame's parts (none without a frame).
bool MakeCutPlaneRequest(XJQCSDataPacket& packet, const XJCutPlane& record, int frameID, int partID,
                         const XJFrame* frame);

bool MakeGeometryRequest(XJQCSDataPacket& packet, const XJFEMGeometrySpec& spec);
// The four result requests share one body; the result query must name a geometry.
bool EncodeResultSpec(XJQCSDataPacket& packet, const XJFEMResultSpec& spec);
bool MakeScalarRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec);
bool MakeVectorRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec);
bool MakeDisplacementRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec);
bool MakeTransformationsRequest(XJQCSDataPacket& packet, const XJFEMResultSpec& spec);
bool MakeQueryRequest(XJQCSDataPacket& packet, const XJFEMQuerySpec& spec);

bool MakeIsoSurfaceRequest(XJQCSDataPacket& packet, const XJIsoSurface& record, int frameID,
                           int partID, const XJUbyteArray& partFlags);
bool MakeCutSurfaceRequest(XJQCSDataPacket& packet, const XJCutSurface& record, int frameID,
                           int partID, const XJUbyteArray& partFlags);
bool MakeIsoSurfaceRequest(XJQCSDataPacket& packet, const XJIsoSurface& record, int frameID,
                           int partID, const XJFrame* frame);
bool MakeCutSurfaceRequest(XJQCSDataPacket& packet, const XJCutSurface& record, int frameID,
                           int partID, const XJFrame* frame);

// Requests (server).
bool ReadIsoSurfaceRequest(XJQCSDataPacket& packet, XJIsoSurface& record, int* frameID,
                           int* partID, XJUbyteArray& partFlags);
bool ReadCutSurfaceRequest(XJQCSDataPacket& packet, XJCutSurface& record, int* frameID,
                           int* partID, XJUbyteArray& partFlags);
bool ReadGeometryRequest(XJQCSDataPacket& packet, XJFEMGeometrySpec& spec);
// Any of the four result requests; the geometry ID comes back separately.
bool ReadResultRequest(XJQCSDataPacket& packet, XJFEMResultSpec& spec, int* geometryID);
// The query's geometry reference is cleared; its items are those read.
bool ReadQueryRequest(XJQCSDataPacket& packet, XJFEMQuerySpec& spec, int* geometryID);
bool ReadSetRequest(XJQCSDataPacket& packet, int* setID, XJIntArray& geometryIDs);
bool ReadParticleTraceRequest(XJQCSDataPacket& packet, XJParticleTrace& record, int* argument);
bool ReadCutPlaneRequest(XJQCSDataPacket& packet, XJCutPlane& record, int* frameID, int* partID,
                         XJUbyteArray& partFlags);

// Error report: the text's bytes as the whole data block.
bool MakeErrorReply(XJQCSDataPacket& packet, int errorCode, const XJString& text);

// Shared parts of the bodies.
bool EncodeNodes(XJQCSDataPacket& packet, const XJNodes& nodes);
// A new object (reference count 0) or null.
XJNodes* DecodeNodes(XJQCSDataPacket& packet);
bool EncodePartIFS(XJQCSDataPacket& packet, const XJPartIFS& faceSet);
// A new face set (reference count 0) or null; with numNodes >= 0 every
// node index must lie below it.
XJPartIFS* DecodePartIFS(XJQCSDataPacket& packet, int numNodes = -1);
// A computed part: only the nodes its face set references, its results at
// those nodes (the scalar with the ranges of its frame's result for the
// part), its transformation.
bool EncodeDisplayPart(XJQCSDataPacket& packet, const XJPart& part);
bool DecodeDisplayPart(XJQCSDataPacket& packet, XJPart& part);
bool EncodePartAttributeFlags(XJQCSDataPacket& packet, const XJUbyteArray& flags);
// Two bytes per part slot of the frame, visible and displaced (0 and 0 for
// an empty slot), so the server computes over what the frame shows.
bool PartAttributeFlagsOfFrame(const XJFrame* frame, XJUbyteArray& flags);
bool EncodePartAttributeFlags(XJQCSDataPacket& packet, const XJFrame* frame);
bool DecodePartAttributeFlags(XJQCSDataPacket& packet, XJUbyteArray& flags);

// Replies: the encoders write into a packet of their reply type (server),
// the decoders read one (client).
// preComputed: the server offers pre-computed derived objects. The decoder
// appends to the metadata's lists only when the whole body reads.
bool EncodeMetaData(XJQCSDataPacket& packet, const XJDatabaseMetaData& meta, bool preComputed);
bool DecodeMetaData(XJQCSDataPacket& packet, XJDatabaseMetaData& meta);
// One result-info list of the metadata, at the read position.
bool EncodeResultInfoList(XJQCSDataPacket& packet, const XJDataResultInfoINPArray& list);
bool DecodeResultInfoList(XJQCSDataPacket& packet, XJDataResultInfoINPArray& list);
// Geometry: its parts with nodes, elements and face sets. Element
// connectivity and face-set node indices must name nodes of their part.
bool EncodeGeometry(XJQCSDataPacket& packet, const XJDataFEMGeometry& geometry);
bool DecodeGeometry(XJQCSDataPacket& packet, XJDataFEMGeometry& geometry);
// Results: one entry per part of the geometry, null where a part has none.
bool EncodeScalarResult(XJQCSDataPacket& packet, const XJDataScalarResult& result);
bool DecodeScalarResult(XJQCSDataPacket& packet, XJDataScalarResult& result);
bool EncodeVectorResult(XJQCSDataPacket& packet, const XJDataVectorResult& result);
bool DecodeVectorResult(XJQCSDataPacket& packet, XJDataVectorResult& result);
bool EncodeDisplacements(XJQCSDataPacket& packet, const XJDataDisplacements& displacements);
bool DecodeDisplacements(XJQCSDataPacket& packet, XJDataDisplacements& displacements);
// Query result: value records appended to the collection.
bool EncodeQueryResult(XJQCSDataPacket& packet, const XJDataValueCollection& values);
bool DecodeQueryResult(XJQCSDataPacket& packet, XJDataValueCollection& values);
bool EncodeSet(XJQCSDataPacket& packet, const XJDataSet* set);
bool DecodeSet(XJQCSDataPacket& packet, XJDataSet& set);
bool EncodeTransformations(XJQCSDataPacket& packet, const XJDataTransformations& t);
bool DecodeTransformations(XJQCSDataPacket& packet, XJDataTransformations& t);
bool EncodePropertyGroup(XJQCSDataPacket& packet, const XJPropertyGroupAPI& group);
bool DecodePropertyGroup(XJQCSDataPacket& packet, XJPropertyGroupAPI& group);
bool EncodeOptionalPropertyGroup(XJQCSDataPacket& packet, const XJPropertyGroupAPI* group);
bool DecodeOptionalPropertyGroup(XJQCSDataPacket& packet, XJPropertyGroupAPI& group);

// Derived-object records.
bool EncodeCutPlane(XJQCSDataPacket& packet, const XJCutPlane& record);
bool DecodeCutPlane(XJQCSDataPacket& packet, XJCutPlane& record);
bool EncodeParticleTrace(XJQCSDataPacket& packet, const XJParticleTrace& record);
bool DecodeParticleTrace(XJQCSDataPacket& packet, XJParticleTrace& record);
bool EncodeIsoSurface(XJQCSDataPacket& packet, const XJIsoSurface& record);
bool DecodeIsoSurface(XJQCSDataPacket& packet, XJIsoSurface& record);
// A cut surface travels only with its face set and nodes; a face set or
// nodes that do not decode are left empty in the record.
bool EncodeCutSurface(XJQCSDataPacket& packet, const XJCutSurface& record);
bool DecodeCutSurface(XJQCSDataPacket& packet, XJCutSurface& record);
// Particle-trace reply: record, points, optional times, mapped scalars and
// vectors (kept only when they have one value per point), vector scale.
bool EncodeParticleTraceReply(XJQCSDataPacket& packet, const XJDisplayParticleTrace& trace);
bool DecodeParticleTraceReply(XJQCSDataPacket& packet, XJDisplayParticleTrace& trace);
// Iso-surface and cut-surface replies: record and display parts.
bool EncodeIsoSurfaceReply(XJQCSDataPacket& packet, const XJDisplayIsoSurface& iso);
bool DecodeIsoSurfaceReply(XJQCSDataPacket& packet, XJDisplayIsoSurface& iso);
bool EncodeCutSurfaceReply(XJQCSDataPacket& packet, const XJDisplayCutSurface& surface);
bool DecodeCutSurfaceReply(XJQCSDataPacket& packet, XJDisplayCutSurface& surface);
// Cut-plane reply: record, display parts, optional regular grid.
bool EncodeCutPlaneReply(XJQCSDataPacket& packet, const XJDisplayCutPlane& cutPlane);
bool DecodeCutPlaneReply(XJQCSDataPacket& packet, XJDisplayCutPlane& cutPlane);
} // namespace XJRMXDataProtocol

#endif
