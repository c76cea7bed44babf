/*
 * Turns each read of the data interface into one request and one reply over a socket that the
 * object owns. A typical call builds a request packet, passes it through Exchange and
 * ExecuteCommand, and lets an XJRMXDataProtocol decoder fill the caller's object. The
 * derived-object calls then prepare the received parts for drawing, since frame, edges, boxes and
 * normals belong to this side. Connect has to succeed before the reads can work. Failures are
 * recorded as errors on the interface, mostly under code 1300, while a null target just returns
 * false.
 */
#include "XJRMXInterface.h"

#include "XJOClock.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataQuery.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJONumericArrays.h"
#include "XJOInfoHandler.h"
#include "XJQCSDataPacket.h"
#include "XJQCSMessageProxy.h"
#include "XJQSocket.h"
#include "XJRMXDataProtocol.h"

namespace XJRMXInterfaceImpl
{
// The plain requests (reload, metadata, properties) and every XJRMX_READ exchange start their
// packet here. The derived-object calls do not: they leave the whole packet to their
// Make...Request function.
void StartRequest(XJQCSDataPacket& p, int code)
{
    XJRMXDataProtocol::MakeRequestPacket(p, code);
}

// Sends geometry IDs, not geometries. A null geometry is sent as -1 and not skipped, so the list
// keeps one entry per geometry of the spec: geometries with IDs 7, null, 9 give 7, -1, 9. A failed
// Add returns false, which GetSets reports as an allocation error.
bool MakeSetBody(XJQCSDataPacket& p, const XJFEMSetSpec& spec)
{
    XJIntArray ids;
    for (int i = 0; i < spec.GetNumGeometries(); ++i)
    {
        const XJDataFEMGeometry* g = spec.GetGeometry(i);
        if (!ids.Add(g ? g->GetID() : -1))
            return false;
    }
    return XJRMXDataProtocol::MakeSetRequest(p, spec.m_iSetID, ids);
}

// What every received surface part needs before it can be drawn: its frame,
// edges and boxes brought up to date for this side.
void PrepareSurfacePart(XJPart& part, XJFrame* frame)
{
    // The frame is attached before the update calls below, so they run on a part that already
    // belongs to the caller's frame. A part without a face set skips only the flag and still gets
    // its edge and box updates.
    part.SetFrame(frame);
    if (XJPartIFS* faces = part.GetPartIFS())
        faces->SetFlag(false);
    part.UpdateEdgeTypes();
    part.UpdateBoundingBoxes(true, true, true);
}

// Refreshes only what the part already has: a part without a scalar result or contour lines is
// left alone. Scalars go first, then the contour lines.
void UpdatePartResults(XJPart& part)
{
    if (part.GetScalarResult())
        part.UpdateScalarResult(false);
    if (part.GetContourLines())
        part.UpdateContourLines();
}

// The largest finite float, passed as the crease angle to ComputeNormals. No real angle between
// two faces can exceed it.
const float kDefaultCreaseAngle = 3.4028235e38f;
} // namespace XJRMXInterfaceImpl

// The socket is created here and deleted in the destructor, so it lives exactly as long as the
// interface. The proxy may be null, as it is for objects made by CreateInstance. The reload flag
// stays false until GetMetaData has read a reply that says otherwise.
XJRMXInterface::XJRMXInterface(XJCorvexAPIInstance* instance, XJQCSMessageProxy* proxy)
    : QObject(nullptr), XJDataInterface(kKindID, instance), m_pSocket(new XJQSocket(proxy))
{
    m_bReloadOnSettingsChange = false;
    connect(m_pSocket, &XJQSocket::signalPacketReceived, this,
            &XJRMXInterface::slotAsyncPacketReceived);
}

XJRMXInterface::~XJRMXInterface()
{
    delete m_pSocket;
}

XJDataInterfaceInfo XJRMXInterface::GetInterfaceInfo() const
{
    return XJDataInterfaceInfo(XJString("Sorvane Interface"), XJString(""), XJString(""));
}

bool XJRMXInterface::IsKnownDatabaseType(const XJStringArray&)
{
    return false;
}

// The new object shares nothing with this one: it has its own socket, not yet connected, and no
// message proxy. Only the node-average setting is carried over; the unattended time-out starts
// again at its default of 30000 ms. The caller receives a plain pointer from new and has to
// Connect it before any exchange.
XJDataInterface* XJRMXInterface::CreateInstance(XJCorvexAPIInstance* instance)
{
    XJRMXInterface* other = new XJRMXInterface(instance, nullptr);
    other->SetComputeNodeAverages(GetComputeNodeAverages());
    return other;
}

// The file names are ignored, since the server holds the analysis file; opening means asking it to
// reload that file. This needs an earlier Connect, otherwise it fails with 1300.
bool XJRMXInterface::Open(const XJStringArray&, XJProgress* progress)
{
    return ReloadAnalysisFile(progress);
}

bool XJRMXInterface::Close()
{
    // Only the open flag: the connection stays until the interface goes.
    return XJDataInterface::Close();
}

bool XJRMXInterface::Connect(const XJString& host, unsigned short port, XJProgress* progress)
{
    XJProgress::Message(progress, "Connecting to server \"%s\" on port %d...", ~host,
                        static_cast<int>(port));
    // The connection is made in two steps: the attempt is started here and VerifyConnection then
    // decides whether it holds. With a progress object -1 is passed in place of a time-out;
    // without one the wait is bounded by m_iUnattendedTimeout.
    m_pSocket->ConnectToHost(host, port, 5000);
    if (!m_pSocket->VerifyConnection(progress, progress ? -1 : m_iUnattendedTimeout))
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJRMXInterface::Connect"), *m_pSocket);
    // The interface counts as open from here on, before Open has been called. On a failed
    // connection this line is not reached and the socket's error is taken over.
    SetOpened();
    return true;
}

// Type and ID are set by hand because 998 is not one of the protocol's codes. True means only that
// the packet was sent.
bool XJRMXInterface::SendType998Packet()
{
    if (!m_pSocket)
        return false;
    XJQCSDataPacket packet;
    packet.SetType(998);
    packet.SetID(1);
    return m_pSocket->SendPacket(packet);
}

XJString XJRMXInterface::ReceivePacketStatus()
{
    // The received packet is local and dropped on return, so whatever it held is lost to later
    // calls. Use this only when no reply is being waited for.
    if (!m_pSocket)
        return XJString("No Socket");
    XJQCSDataPacket packet;
    return XJString(m_pSocket->ReceivePacket(packet, nullptr, 0) ? "Packet received!"
                                                                  : "Error receiving packet");
}

// The counterpart of Close: this ends the connection but does not touch the open flag, while Close
// resets the flag and keeps the connection. It reports true in every case.
bool XJRMXInterface::Disconnect()
{
    m_pSocket->Close();
    return true;
}

// The request code travels in the packet ID, not in the type, so the ID is what is compared.
bool XJRMXInterface::IsReloadRequest(const XJQCSDataPacket& packet)
{
    return packet.GetID() == XJRMXDataProtocol::kRequestReload;
}

void XJRMXInterface::slotAsyncPacketReceived(XJQSocket*, const XJQCSDataPacket*)
{
    // Packets the server sends unasked carry nothing this side waits for.
}

// Sends one request and waits for its reply. The slot is disconnected for the duration and
// connected again on success and failure alike, so do not add a return between the two. An extra
// connect without its disconnect would make Qt call the slot twice for each signal.
bool XJRMXInterface::ExecuteCommand(const XJQCSDataPacket& request, XJQCSDataPacket& reply,
                                    XJProgress* progress)
{
    // The awaited reply must not be taken for an unasked packet.
    disconnect(m_pSocket, &XJQSocket::signalPacketReceived, this,
               &XJRMXInterface::slotAsyncPacketReceived);
    const bool ok = m_pSocket->SendCommandAndReceive(request, reply, progress);
    if (!ok)
        SetError(XJ_ERROR_LOCATION("XJRMXInterface::ExecuteCommand"), kInterfaceError,
                 "Error executing command");
    connect(m_pSocket, &XJQSocket::signalPacketReceived, this,
            &XJRMXInterface::slotAsyncPacketReceived);
    // Decoders read from the current position, so the reply is handed over rewound to its start.
    reply.ResetReadPosition();
    return ok;
}

bool XJRMXInterface::Exchange(const XJQCSDataPacket& request, XJQCSDataPacket& reply,
                              XJProgress* progress, const char* where)
{
    // A true result says only that a reply arrived, not that it is the wanted one. An error reply
    // of type kReplyError also passes here and is turned down later, when the decoder checks the
    // packet type.
    if (ExecuteCommand(request, reply, progress))
        return true;
    // The 1300 stays first; the socket's error becomes its cause.
    SetErrorFromObject(XJ_ERROR_LOCATION(where), *m_pSocket);
    return false;
}

void XJRMXInterface::Timing(const char* prefix, int elapsedMs, const XJQCSDataPacket& reply) const
{
    // Without a proxy there is nowhere to report to and the timing is dropped. The size is divided
    // as an integer, so it rounds down: 5000 bytes show as 4 KB and 1000 bytes as 0 KB.
    if (XJQCSMessageProxy* proxy = m_pSocket->GetMessageProxy())
        proxy->ProgressMessageFormatted("%s: Time used: %d ms . Datasize = %d KB", prefix,
                                        elapsedMs, reply.GetDataSize() / 1024);
}

bool XJRMXInterface::ReloadAnalysisFile(XJProgress* progress)
{
    const char* const where = "XJRMXInterface::ReloadAnalysisFile";
    // Checked first so that the caller gets a message naming the real cause and not a general send
    // failure.
    if (!m_pSocket->IsConnected())
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Reloading remote analysis file failed, not connected to server");
    XJQCSDataPacket request, reply;
    XJRMXInterfaceImpl::StartRequest(request, XJRMXDataProtocol::kRequestReload);
    if (!ExecuteCommand(request, reply, progress))
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Error sending analysis file reload command");
    // The reload has no reply body to decode, so the type alone decides: kReplyError fails with
    // the server's text, which is the whole data block, and any other type counts as success.
    if (reply.GetType() == XJRMXDataProtocol::kReplyError)
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Reloading remote analysis file failed: %s", ~reply.GetDataAsString());
    return true;
}

bool XJRMXInterface::GetMetaData(XJDatabaseMetaData* metaData, XJProgress*)
{
    const char* const where = "XJRMXInterface::GetMetaData";
    if (!metaData)
        return false;
    XJQCSDataPacket request, reply;
    XJRMXInterfaceImpl::StartRequest(request, XJRMXDataProtocol::kRequestMetaData);
    XJProgress::Message(nullptr, "Getting meta data from remote interface...");
    // Null is passed as progress here, even when the caller supplied one; the parameter is unnamed
    // and unused.
    if (!Exchange(request, reply, nullptr, where))
        return false;
    if (!XJRMXDataProtocol::DecodeMetaData(reply, *metaData))
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Error reading meta data from remote interface");
    // Set only after the whole body has been decoded, so a failed read keeps the earlier value. A
    // server that offers pre-computed objects turns on reloading when settings change.
    m_bReloadOnSettingsChange = metaData->m_bPreComputedFeatures == 1;
    return true;
}

// The operations that differ only in request, decoder and texts.
#define XJRMX_READ(Where, Code, MakeBody, Decode, Target, Progress, Text, Timer, ReadError)     \
    const char* const where = Where;                                                        \
    if (!(Target))                                                                          \
        return false;                                                                       \
    XJQCSDataPacket request, reply;                                                         \
    XJRMXInterfaceImpl::StartRequest(request, Code);                                        \
    if (!(MakeBody))                                                                        \
        return SetAllocError(XJ_ERROR_LOCATION(where));                                     \
    XJClockTimer timer;                                                                     \
    XJProgress::Message(Progress, Text);                                                    \
    if (!Exchange(request, reply, Progress, where))                                         \
        return false;                                                                       \
    if (Timer)                                                                              \
        Timing(Timer, timer.GetElapsedMs(), reply);                                         \
    if (!(Decode))                                                                          \
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError, ReadError);              \
    return true

bool XJRMXInterface::GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                                 XJProgress* progress)
{
    // The macro declares request and reply itself, and the expressions given here are pasted in
    // and run in its order: null check, request body, exchange, timing, decode. That is why they
    // can name both packets and why *geometry is dereferenced only after the null check. The macro
    // ends in a return, so nothing can follow it.
    XJRMX_READ("XJRMXInterface::GetGeometry", XJRMXDataProtocol::kRequestGeometry,
               XJRMXDataProtocol::MakeGeometryRequest(request, spec),
               XJRMXDataProtocol::DecodeGeometry(reply, *geometry), geometry, progress,
               "Getting geometry from remote interface...", "GetGeo",
               "Error reading geometry from remote interface");
}

bool XJRMXInterface::GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress)
{
    // The set exchange reports its timing under the geometry's prefix.
    XJRMX_READ("XJRMXInterface::GetSets", XJRMXDataProtocol::kRequestSet,
               XJRMXInterfaceImpl::MakeSetBody(request, spec),
               XJRMXDataProtocol::DecodeSet(reply, *set), set, progress,
               "Getting set from remote interface...", "GetGeo",
               "Error reading set from remote interface");
}

bool XJRMXInterface::GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                               XJProgress* progress)
{
    // The scalar, vector, displacement and transformation reads send the same kind of body built
    // from the spec; the request code is what tells the server which result is wanted.
    XJRMX_READ("XJRMXInterface::GetScalar", XJRMXDataProtocol::kRequestScalar,
               XJRMXDataProtocol::MakeScalarRequest(request, spec),
               XJRMXDataProtocol::DecodeScalarResult(reply, *result), result, progress,
               "Getting scalar results from remote interface...", "GetScl",
               "Error reading scalar from remote interface");
}

bool XJRMXInterface::GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                               XJProgress* progress)
{
    XJRMX_READ("XJRMXInterface::GetVector", XJRMXDataProtocol::kRequestVector,
               XJRMXDataProtocol::MakeVectorRequest(request, spec),
               XJRMXDataProtocol::DecodeVectorResult(reply, *result), result, progress,
               "Getting vector results from remote interface...", "GetVec",
               "Error reading vector from remote interface");
}

bool XJRMXInterface::GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                                     XJProgress* progress)
{
    // A null timer prefix means the macro skips the Timing report for this exchange. The
    // transformations and the query do the same.
    XJRMX_READ("XJRMXInterface::GetDisplacement", XJRMXDataProtocol::kRequestDisplacements,
               XJRMXDataProtocol::MakeDisplacementRequest(request, spec),
               XJRMXDataProtocol::DecodeDisplacements(reply, *result), result, progress,
               "Getting dispacements from remote interface...", nullptr,
               "Error reading displacements from remote interface");
}

bool XJRMXInterface::GetTransformations(const XJFEMResultSpec& spec,
                                        XJDataTransformations* result, XJProgress* progress)
{
    XJRMX_READ("XJRMXInterface::GetTransformations", XJRMXDataProtocol::kRequestTransformations,
               XJRMXDataProtocol::MakeTransformationsRequest(request, spec),
               XJRMXDataProtocol::DecodeTransformations(reply, *result), result, progress,
               "Getting rigid body transformations from remote interface...", nullptr,
               "Error reading rigid body transformations from remote interface");
}

bool XJRMXInterface::Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
                           XJProgress* progress)
{
    XJRMX_READ("XJRMXInterface::Query", XJRMXDataProtocol::kRequestQuery,
               XJRMXDataProtocol::MakeQueryRequest(request, spec),
               XJRMXDataProtocol::DecodeQueryResult(reply, *values), values, progress,
               "Getting query from remote interface...", nullptr,
               "Error reading query from remote interface");
}

#undef XJRMX_READ

// False has three causes: a null target, a failed exchange and a reply without a group. Only the
// failed exchange records an error, so callers who need to know must look at the error state and
// not just the result.
bool XJRMXInterface::GetProperties(XJPropertyGroupAPI* properties)
{
    if (!properties)
        return false;
    XJQCSDataPacket request, reply;
    XJRMXInterfaceImpl::StartRequest(request, XJRMXDataProtocol::kRequestProperties);
    if (!Exchange(request, reply, nullptr, "XJRMXInterface::GetProperties"))
        return false;
    // No group in the reply is a plain "no", not an error.
    return XJRMXDataProtocol::DecodeOptionalPropertyGroup(reply, *properties);
}

// The derived-object exchanges: request, reply into the caller's display
// object, then the parts it received made ready for drawing. A reply whose
// body does not fit leaves the display object as it was.
bool XJRMXInterface::GetCutPlane(XJFrame* frame, XJCutPlane* settings, int frameID, int partID,
                                 XJDisplayCutPlane* cutPlane)
{
    using namespace XJRMXInterfaceImpl;
    const char* const where = "XJRMXInterface::GetCutPlane";
    if (!settings || !cutPlane)
        return false;
    XJQCSDataPacket request, reply;
    // The frame serves here to derive the per-part visible and displaced flags, and further down
    // as the frame of the received parts. The frame ID sent is the separate argument.
    if (!XJRMXDataProtocol::MakeCutPlaneRequest(request, *settings, frameID, partID, frame))
        return SetAllocError(XJ_ERROR_LOCATION(where));
    XJClockTimer timer;
    XJProgress::Message(nullptr, "Getting cutplane from remote interface...");
    if (!Exchange(request, reply, nullptr, where))
        return false;
    Timing("GetCut", timer.GetElapsedMs(), reply);
    // Remembers how many parts the display object held before the decode, so that only newly
    // received ones are prepared. With 2 parts before and 5 after, the loop handles indices 2, 3
    // and 4.
    const int first = cutPlane->GetNumParts();
    if (!XJRMXDataProtocol::DecodeCutPlaneReply(reply, *cutPlane))
    {
        // Its read error replaces whatever was held before.
        ClearError();
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Error reading cutplane from remote interface");
    }
    // A local copy is normalized, which leaves the caller's settings unchanged. It is computed
    // once because every part of the plane shares it.
    XJVector normal = settings->GetNormal();
    normal.Normalize();
    for (int i = first; i < cutPlane->GetNumParts(); ++i)
    {
        XJPart* part = cutPlane->GetPart(i);
        if (!part)
            continue;
        // Preparation comes first, then the constant normal for the part's polygons (a count of 0
        // without a face set), then the results. If setting the normals fails, the function
        // returns at once: earlier parts are finished, later ones stay unprepared, and all of them
        // remain in the display object.
        PrepareSurfacePart(*part, frame);
        // A plane's polygons all face one way, whatever the server computed.
        if (XJDisplayNodes* nodes = part->GetDisplayNodes())
            if (!nodes->SetConstantNormals(
                    normal, part->GetPartIFS() ? part->GetPartIFS()->GetNumPolygons() : 0))
                return SetAllocError(XJ_ERROR_LOCATION(where));
        UpdatePartResults(*part);
    }
    return true;
}

bool XJRMXInterface::GetIsoSurface(XJFrame* frame, XJIsoSurface* settings, int frameID,
                                   int partID, XJDisplayIsoSurface* isoSurface)
{
    using namespace XJRMXInterfaceImpl;
    const char* const where = "XJRMXInterface::GetIsoSurface";
    if (!settings || !isoSurface)
        return false;
    XJQCSDataPacket request, reply;
    if (!XJRMXDataProtocol::MakeIsoSurfaceRequest(request, *settings, frameID, partID, frame))
        return SetAllocError(XJ_ERROR_LOCATION(where));
    XJProgress::Message(nullptr, "Getting iso surface from remote interface...");
    if (!Exchange(request, reply, nullptr, where))
        return false;
    // As for the cut plane, parts that were there before the decode are not prepared again.
    const int first = isoSurface->GetNumParts();
    if (!XJRMXDataProtocol::DecodeIsoSurfaceReply(reply, *isoSurface))
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Error reading iso surface from remote interface");
    for (int i = first; i < isoSurface->GetNumParts(); ++i)
    {
        XJPart* part = isoSurface->GetPart(i);
        if (!part)
            continue;
        PrepareSurfacePart(*part, frame);
        // An iso surface can curve, so its normals are computed from its faces and nodes and not
        // set to one direction. Both are needed; a part lacking either keeps the normals it came
        // with.
        if (part->GetDisplayNodes() && part->GetPartIFS())
            part->GetPartIFS()->ComputeNormals(part->GetDisplayNodes(), false, nullptr,
                                               kDefaultCreaseAngle);
        UpdatePartResults(*part);
    }
    return true;
}

bool XJRMXInterface::GetCutSurface(XJFrame* frame, XJCutSurface* settings, int frameID,
                                   int partID, XJDisplayCutSurface* cutSurface)
{
    using namespace XJRMXInterfaceImpl;
    const char* const where = "XJRMXInterface::GetCutSurface";
    if (!settings || !cutSurface)
        return false;
    XJQCSDataPacket request, reply;
    if (!XJRMXDataProtocol::MakeCutSurfaceRequest(request, *settings, frameID, partID, frame))
        return SetAllocError(XJ_ERROR_LOCATION(where));
    XJProgress::Message(nullptr, "Getting cutsurface from remote interface...");
    if (!Exchange(request, reply, nullptr, where))
        return false;
    const int first = cutSurface->GetNumParts();
    if (!XJRMXDataProtocol::DecodeCutSurfaceReply(reply, *cutSurface))
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Error reading cutsurface from remote interface");
    // Here a part is required, unlike in the other surface calls, where an empty reply succeeds.
    // If the object held 1 part and still holds 1 after the decode, index 1 does not exist and the
    // call fails with 1300; a null entry at that index fails too.
    XJPart* part = first < cutSurface->GetNumParts() ? cutSurface->GetPart(first) : nullptr;
    if (!part)
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "No cut surface part received from the remote interface");
    // Only the first part is the surface; any further ones stay as sent.
    part->SetFrame(frame);
    if (part->GetDisplayNodes() && part->GetPartIFS())
        part->GetPartIFS()->ComputeNormals(part->GetDisplayNodes(), false, nullptr,
                                           kDefaultCreaseAngle);
    if (part->GetScalarResult())
        part->UpdateScalarResult(false);
    // The part takes the ID the caller asked for, replacing any it had. The cut-plane and
    // iso-surface calls leave part IDs alone.
    part->SetID(partID);
    PrepareSurfacePart(*part, frame);
    return true;
}

// The frame is not used and the argument goes to the server unchanged. The decoder fills the trace
// completely, with no parts to prepare afterwards, so a successful decode ends the work.
bool XJRMXInterface::GetParticleTrace(XJFrame*, XJParticleTrace* settings, int argument,
                                      XJDisplayParticleTrace* trace)
{
    const char* const where = "XJRMXInterface::GetParticleTrace";
    if (!settings || !trace)
        return false;
    XJQCSDataPacket request, reply;
    if (!XJRMXDataProtocol::MakeParticleTraceRequest(request, *settings, argument))
        return SetAllocError(XJ_ERROR_LOCATION(where));
    XJProgress::Message(nullptr, "Getting particle traces from remote interface...");
    if (!Exchange(request, reply, nullptr, where))
        return false;
    if (!XJRMXDataProtocol::DecodeParticleTraceReply(reply, *trace))
        return SetError(XJ_ERROR_LOCATION(where), kInterfaceError,
                        "Error reading particle trace from remote interface");
    return true;
}
