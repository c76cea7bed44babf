// Feeds one input to every decoder of the master-server messages, client
// and server side, the way a peer's packet arrives.
//
// Input: byte 0 picks the decoder, the rest is the data block. A decoder
// that succeeds must have stayed inside the block and return only what the
// block held.
#include "XJQCSDataPacket.h"
#include "XJRMXMasterClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzRmxMaster
{
namespace P = XJRMXMasterProtocol;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every string read costs at least its four count bytes.
void CheckStrings(const XJQCSDataPacket& p, int n)
{
    Check(n >= 0 && 4 * static_cast<int64_t>(n) <= p.GetDataSize());
}
} // namespace FuzzRmxMaster

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzRmxMaster;
    if (size < 1)
        return 0;
    const int pick = data[0];
    XJQCSDataPacket p;
    if (size > 1)
        p.GetData().SetData(data + 1, static_cast<int>(size - 1));
    int a = 0, b = 0, c = 0;
    bool flag = false;
    XJString s, t;
    XJStringArray x, y;
    XJUbyteArray bytes;
    switch (pick % 8)
    {
    case 0:
        if (P::DecodeRemoteDirectories(p, x))
            CheckStrings(p, x.GetNumItems());
        break;
    case 1:
        if (P::DecodeRemoteAnalysisFileOpened(p, s, &a))
            Check(s.GetLength() + 8 <= p.GetDataSize());
        break;
    case 2:
        P::DecodeClientID(p, &a);
        break;
    case 3:
        if (P::DecodeFilePreview(p, &a, &b, bytes))
            Check(bytes.GetNumItems() + 12 <= p.GetDataSize());
        break;
    case 4:
        if (P::DecodeFilemasksInfo(p, x, y))
        {
            Check(x.GetNumItems() == y.GetNumItems());
            CheckStrings(p, 2 * x.GetNumItems());
        }
        break;
    case 5:
        p.SetID(XJRMXMasterProtocol::kOpenRemoteAnalysisFile);
        if (P::DecodeOpenRemoteAnalysisFile(p, &a, &b, &flag, s, t))
            Check(s.GetLength() + t.GetLength() + 17 <= p.GetDataSize());
        break;
    case 6:
        p.SetID(XJRMXMasterProtocol::kGetFilePreview);
        if (P::DecodeStringCommand(p, &a, s))
            Check(s.GetLength() + 8 <= p.GetDataSize());
        break;
    default:
        p.SetID(XJRMXMasterProtocol::kOperationsCompleted);
        P::DecodeOperationsCompleted(p, &c);
        break;
    }
    return 0;
}
