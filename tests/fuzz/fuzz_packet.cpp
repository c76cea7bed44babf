// Feeds one input to the packet reader and to every body decoder of the
// remote data protocol, the way a peer's reply or request arrives.
//
// Input: byte 0 picks the decoder (and bit 7 makes the packet tagged),
// byte 1 asks for a bzip2 expansion of the rest first (announced size in
// the next two bytes, capped like the socket caps it); the rest is the data
// block. The decoders must stay inside the block and leave objects they
// return consistent.
#include "XJQCSDataPacket.h"
#include "XJRMXDataProtocol.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODataValues.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzPacket
{
namespace P = XJRMXDataProtocol;

// Aborts on a broken rule, so the fuzzer keeps the input that caused it.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Calls the packet's value readers in a fixed order, over and over. The bytes are only tested
// between rounds, so the later readers of the last round also meet a block that is already used
// up. The limit of 64 rounds ends the loop even if failed reads consume nothing.
void ReadValues(XJQCSDataPacket& p)
{
    // Every value kind in turn until the block runs out.
    for (int round = 0; round < 64 && p.GetBytesLeft() > 0; ++round)
    {
        XJIntArray ints;
        XJFloatArray floats;
        XJVectorArray vectors;
        XJUbyteArray bytes;
        XJVector v;
        XJResultID id;
        p.GetInt();
        p.GetString();
        p.GetIntArray(ints);
        p.GetFloatArray(floats);
        p.GetVectorArray(vectors);
        p.GetByteArray(bytes);
        p.GetVector(v);
        p.GetResultID(id);
        p.GetUTF16String();
        // This overload hands over an array that the caller must free. Starting from null keeps
        // the delete[] valid when no array was made.
        int* buffer = nullptr;
        int count = 0;
        p.GetIntArray(&buffer, &count);
        delete[] buffer;
        // A negative count would mean that a reader had moved past the end of the block.
        Check(p.GetBytesLeft() >= 0);
    }
}
} // namespace FuzzPacket

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzPacket;
    if (size < 2)
        return 0;
    // Bit 7 is masked off here and used for tagging below: 0x83 picks decoder 3 with a tagged
    // packet.
    const int pick = data[0] & 0x7f;
    XJQCSDataPacket p;
    p.SetTagged((data[0] & 0x80) != 0);
    data += 2;
    size -= 2;
    // After the step of two bytes, data[-1] is the input's byte 1. Only its lowest bit matters.
    if (data[-1] & 1)
    {
        if (size < 2)
            return 0;
        // The low byte comes first: 0x10 then 0x02 announces 528 bytes. Two bytes reach 65535 at
        // most, just under the limit of 1 << 16 passed to Decompress.
        const int announced = data[0] | data[1] << 8;
        p.GetData().SetData(data + 2, static_cast<int>(size - 2));
        if (!XJQCSDataPacket::Decompress(p.GetData(), announced, 1 << 16, nullptr))
            return 0;
        // An expansion that reports success must give exactly the announced size, neither less nor
        // more.
        Check(p.GetDataSize() == announced);
    }
    else if (size > 0)
    {
        // With nothing after the first two bytes the packet stays empty, and the chosen decoder
        // still runs on it.
        p.GetData().SetData(data, static_cast<int>(size));
    }

    // The remainder folds 0 to 127 onto 21 choices, so 30 gives 9 and 126 gives 0 again.
    switch (pick % 21)
    {
    case 0:
        ReadValues(p);
        break;
    case 1:
    {
        // The decoder gets 64 as the node count, and a face set it returns must be valid for that
        // same count. Null is an accepted outcome for a damaged block. The result belongs to the
        // caller, hence the delete.
        XJPartIFS* f = P::DecodePartIFS(p, 64);
        if (f)
            Check(f->GetIFS() && f->GetIFS()->IsValid(64));
        delete f;
        break;
    }
    case 2:
    {
        XJNodes* nodes = P::DecodeNodes(p);
        // IDs are optional, but when present there must be one for each node.
        if (nodes)
            Check(!nodes->HasIDs() || nodes->GetIDArray()->GetNumItems() == nodes->GetNumNodes());
        delete nodes;
        break;
    }
    case 3:
    {
        XJDataSet set;
        // The input holds only the data block, so the type that goes with the decoder is set by
        // hand. The other reply cases do the same.
        p.SetType(P::kReplySet);
        P::DecodeSet(p, set);
        break;
    }
    case 4:
    {
        XJDataTransformations t;
        p.SetType(P::kReplyTransformations);
        P::DecodeTransformations(p, t);
        break;
    }
    case 5:
    {
        XJPropertyGroupAPI group;
        p.SetType(P::kReplyProperties);
        P::DecodeOptionalPropertyGroup(p, group);
        break;
    }
    case 6:
    {
        XJDisplayCutPlane cutPlane;
        p.SetType(P::kReplyCutPlane);
        // A reply may decode without a grid. If there is one, it must have at least one point in
        // both directions.
        if (P::DecodeCutPlaneReply(p, cutPlane) && cutPlane.GetGrid())
            Check(cutPlane.GetGrid()->m_iNumI > 0 && cutPlane.GetGrid()->m_iNumJ > 0);
        break;
    }
    case 7:
    {
        XJParticleTrace trace;
        // Requests are marked by their ID, where replies are marked by their type.
        p.SetID(P::kRequestParticleTrace);
        int argument = 0;
        // An accepted request must leave the trace with a method; a refused one may leave it
        // without.
        if (P::ReadParticleTraceRequest(p, trace, &argument))
            Check(trace.GetMethod() != nullptr);
        break;
    }
    case 8:
    {
        XJCutPlane record;
        XJUbyteArray flags;
        int frame = 0, part = 0;
        p.SetID(P::kRequestCutPlane);
        P::ReadCutPlaneRequest(p, record, &frame, &part, flags);
        break;
    }
    case 10:
    {
        XJDatabaseMetaData meta(nullptr);
        p.SetType(P::kReplyMetaData);
        P::DecodeMetaData(p, meta);
        break;
    }
    case 11:
    {
        // The XJRef holds the new object, so this case has no delete, unlike the part and node
        // cases above.
        XJRef<XJDataScalarResult> result(new XJDataScalarResult);
        p.SetType(P::kReplyScalar);
        P::DecodeScalarResult(p, *result);
        break;
    }
    case 12:
    {
        XJRef<XJDataVectorResult> result(new XJDataVectorResult);
        p.SetType(P::kReplyVector);
        P::DecodeVectorResult(p, *result);
        break;
    }
    case 13:
    {
        XJRef<XJDataDisplacements> result(new XJDataDisplacements);
        p.SetType(P::kReplyDisplacements);
        P::DecodeDisplacements(p, *result);
        break;
    }
    case 14:
    {
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        p.SetType(P::kReplyGeometry);
        if (P::DecodeGeometry(p, *geometry))
            for (int i = 0; i < geometry->GetNumParts(); ++i)
            {
                // Elements and faces are both optional in a part. Those present are checked
                // against the node count of their own part, since an index that is valid in a
                // larger part could lie outside this one.
                const XJDataFEMPart* part = geometry->GetPart(i);
                if (part->GetElements())
                    Check(part->GetElements()->IsValid(part->GetNumNodes()));
                if (part->GetIFS())
                    Check(part->GetIFS()->GetIFS()->IsValid(part->GetNumNodes()));
            }
        break;
    }
    case 15:
    {
        XJIsoSurface record;
        XJUbyteArray flags;
        int frame = 0, part = 0;
        p.SetID(P::kRequestIsoSurface);
        P::ReadIsoSurfaceRequest(p, record, &frame, &part, flags);
        break;
    }
    case 16:
    {
        XJCutSurface record;
        XJUbyteArray flags;
        int frame = 0, part = 0;
        p.SetID(P::kRequestCutSurface);
        // A face set or nodes that did not decode stay empty; faces kept
        // with nodes name only those nodes.
        if (P::ReadCutSurfaceRequest(p, record, &frame, &part, flags) && record.GetPartIFS() &&
            record.GetNodes())
            Check(record.GetPartIFS()->GetIFS()->IsValid(record.GetNodes()->GetNumNodes()));
        break;
    }
    case 17:
    {
        XJDisplayParticleTrace trace;
        p.SetType(P::kReplyParticleTrace);
        P::DecodeParticleTraceReply(p, trace);
        break;
    }
    case 18:
    {
        XJDataValueCollection values;
        p.SetType(P::kReplyQuery);
        P::DecodeQueryResult(p, values);
        break;
    }
    case 19:
    {
        XJDisplayIsoSurface iso;
        p.SetType(P::kReplyIsoSurface);
        P::DecodeIsoSurfaceReply(p, iso);
        break;
    }
    case 20:
    {
        XJDisplayCutSurface surface;
        p.SetType(P::kReplyCutSurface);
        P::DecodeCutSurfaceReply(p, surface);
        break;
    }
    // Remainder 9 is the only one without a case of its own, so it alone leads here, to the set
    // request.
    default:
    {
        XJIntArray ids;
        int setID = 0;
        p.SetID(P::kRequestSet);
        P::ReadSetRequest(p, &setID, ids);
        break;
    }
    }
    return 0;
}
