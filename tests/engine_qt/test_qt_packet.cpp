// Packets: the bytes of values and headers, the pieces a block goes out in,
// compression both ways; and the packet socket against a real peer on the
// loopback interface, with every wait bounded.
#include "qt_test_app.h"

#include "XJQCSDataPacket.h"
#include "XJQCSMessageProxy.h"
#include "XJQSocket.h"

#include "XJOError.h"
#include "XJOGeometryMath.h"
#include "XJOInfoHandler.h"
#include "XJONumericArrays.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include <QIODevice>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_qt_packet
{

std::vector<uint8_t> Bytes(const XJQCSDataPacket& p)
{
    const XJUbyteArray& d = p.GetData();
    return std::vector<uint8_t>(d.GetData(), d.GetData() + d.GetNumItems());
}

// The int goes in as it lies in memory, so the expected bytes follow the machine's byte order, as
// the packet's own do. The plain string test spells it out as little-endian: 3 becomes 3, 0, 0, 0.
void PutInt(std::vector<uint8_t>& out, int v)
{
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

// Takes what it is given up to a limit per write, and remembers each write.
class RecordingDevice : public QIODevice
{
  public:
    // A negative limit means none. The device opens itself because QIODevice::write refuses to
    // work on a closed one.
    explicit RecordingDevice(qint64 limit = -1) : m_limit(limit) { open(QIODevice::WriteOnly); }
    std::vector<qint64> writes;
    std::vector<uint8_t> bytes;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override
    {
        // writes keeps the size asked for, bytes only what was taken. With a limit of 5000 a write
        // of 8000 is noted as 8000, adds 5000 bytes and returns 5000.
        const qint64 taken = m_limit >= 0 && n > m_limit ? m_limit : n;
        writes.push_back(n);
        bytes.insert(bytes.end(), data, data + taken);
        return taken;
    }

  private:
    qint64 m_limit;
};

class CollectingProxy : public XJQCSMessageProxy
{
  public:
    std::vector<std::string> diagnostics;
    void ProgressMessage(const XJString& text) override { diagnostics.push_back(~text); }
};

TEST(QtPacket, StringTaggedAndPlainGoldenBytes)
{
    XJQCSDataPacket tagged;
    tagged.SetTagged(true);
    ASSERT_TRUE(tagged.AddString(XJString("abc")));
    std::vector<uint8_t> want;
    // Tagged, the text is led by three ints, the last being its length: 12 bytes and 3 characters
    // make 15. Plain has the length alone, 7 bytes in all. Neither form ends in a null byte.
    PutInt(want, 9999004);
    PutInt(want, 9999001);
    PutInt(want, 3);
    want.insert(want.end(), {'a', 'b', 'c'});
    EXPECT_EQ(Bytes(tagged), want);

    XJQCSDataPacket plain;
    ASSERT_TRUE(plain.AddString(XJString("abc")));
    EXPECT_EQ(Bytes(plain), (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c'}));

    // Both read back, each in its own mode.
    EXPECT_STREQ(~tagged.GetString(), "abc");
    EXPECT_STREQ(~plain.GetString(), "abc");
}

TEST(QtPacket, TaggedValuesReadBackInOrder)
{
    XJQCSDataPacket p;
    p.SetTagged(true);
    XJIntArray ints;
    ints.Add(4);
    ints.Add(-9);
    XJVectorArray vectors;
    vectors.SetSize(1, -1, true);
    vectors[0] = XJVector(1.f, 2.f, 3.f);
    ASSERT_TRUE(p.AddByte(7));
    ASSERT_TRUE(p.AddInt(-5));
    ASSERT_TRUE(p.AddFloat(2.5f));
    ASSERT_TRUE(p.AddVector(XJVector(1.f, -1.f, 0.5f)));
    ASSERT_TRUE(p.AddResultID(XJResultID(12, 3)));
    ASSERT_TRUE(p.AddIntArray(ints));
    ASSERT_TRUE(p.AddVectorArray(vectors));
    // A byte takes its six-digit tag and one body byte.
    EXPECT_EQ(p.GetData()[0] | p.GetData()[1] << 8 | p.GetData()[2] << 16, 999003);
    EXPECT_EQ(p.GetData()[4], 7);
    // Each single value costs a 4-byte tag plus its body; the arrays have 8 bytes ahead of a
    // 4-byte count. In sum 5 + 8 + 8 + 16 + 12 + 20 + 24 = 93.
    EXPECT_EQ(p.GetDataSize(), 5 + 8 + 8 + 16 + 12 + (8 + 4 + 8) + (8 + 4 + 12));

    // The block is a stream: the reads must come in the order of the adds, since each moves the
    // position past its value. Zero bytes left at the end shows that all 93 were used.
    EXPECT_EQ(p.GetByte(), 7);
    EXPECT_EQ(p.GetInt(), -5);
    EXPECT_EQ(p.GetFloat(), 2.5f);
    XJVector v;
    p.GetVector(v);
    EXPECT_EQ(v, XJVector(1.f, -1.f, 0.5f));
    XJResultID id;
    p.GetResultID(id);
    EXPECT_EQ(id, XJResultID(12, 3));
    XJIntArray backInts;
    ASSERT_TRUE(p.GetIntArray(backInts));
    ASSERT_EQ(backInts.GetNumItems(), 2);
    EXPECT_EQ(backInts[1], -9);
    XJVectorArray backVectors;
    ASSERT_TRUE(p.GetVectorArray(backVectors));
    ASSERT_EQ(backVectors.GetNumItems(), 1);
    EXPECT_EQ(backVectors[0], XJVector(1.f, 2.f, 3.f));
    EXPECT_EQ(p.GetBytesLeft(), 0);
}

TEST(QtPacket, ReadsStopAtTheEndOfTheBlock)
{
    XJQCSDataPacket p;
    p.AddInt(1000); // a count far beyond the block
    p.AddInt(1);
    XJIntArray values;
    values.Add(5);
    // 1000 ints would need 4000 bytes and only 4 follow. The count is refused, and the value 5
    // held before is gone: a failed read empties the array.
    EXPECT_FALSE(p.GetIntArray(values));
    EXPECT_EQ(values.GetNumItems(), 0);

    p.ResetReadPosition();
    // The same 1000 read as a text length also overruns the block: the result is empty and the
    // position goes to the end, so the next int reads as 0.
    EXPECT_STREQ(~p.GetString(), "");
    EXPECT_EQ(p.GetBytesLeft(), 0);
    EXPECT_EQ(p.GetInt(), 0);

    // A negative or zero length gives an empty string just after the length.
    XJQCSDataPacket q;
    q.AddInt(-4);
    q.AddInt(77);
    EXPECT_STREQ(~q.GetString(), "");
    EXPECT_EQ(q.GetInt(), 77);

    // A caller buffer of another count is left alone.
    XJQCSDataPacket r;
    r.AddIntArray(std::vector<int>{1, 2, 3}.data(), 3);
    int buffer[2] = {-1, -1};
    // The block holds a count of 3 and the buffer has room for 2; nothing is copied, not even the
    // part that would fit.
    EXPECT_FALSE(r.GetIntArray(buffer, 2));
    EXPECT_EQ(buffer[0], -1);
}

TEST(QtPacket, UTF16CharactersOutsideOneByteBecomeQuestionMarks)
{
    XJQCSDataPacket p;
    p.AddInt(2);
    // The count above is in characters, not bytes. In little-endian memory this int is e9 00 3a
    // 26, so the units are 0x00e9, which fits one byte, and 0x263a, which does not and becomes the
    // question mark.
    p.AddRawInt(0x263a00e9);
    EXPECT_STREQ(~p.GetUTF16String(), "\xe9?");
}

TEST(QtPacket, AssignmentKeepsTheTargetsReadPosition)
{
    XJQCSDataPacket a;
    a.SetType(7);
    a.AddInt(1);
    a.AddInt(2);
    XJQCSDataPacket b;
    b.AddInt(9);
    b.AddInt(9);
    b.AddInt(9);
    b.GetInt();
    // b had read one int of its own three, so its position is 4. The assignment brings a's type
    // and 8 bytes but leaves the 4, and the next read gives a's second value. ResetReadPosition is
    // needed to read such a packet from its start.
    b = a;
    EXPECT_EQ(b.GetType(), 7);
    EXPECT_EQ(b.GetReadPosition(), 4);
    EXPECT_EQ(b.GetDataSize(), 8);
    EXPECT_EQ(b.GetInt(), 2);
}

TEST(QtPacket, HeaderAndPiecesOnTheStream)
{
    XJQCSDataPacket p;
    p.SetType(2);
    p.SetID(9001);
    p.SetAux(1);
    std::vector<uint8_t> block(20000);
    // The pattern repeats every 256 bytes and a piece of 8000 is no multiple of that, so swapped
    // or repeated pieces would show in the comparison.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    p.GetData().SetData(block.data(), static_cast<int>(block.size()));
    RecordingDevice device;
    ASSERT_TRUE(p.WriteToSocket(&device, nullptr));
    // A header of 32 bytes goes first in a write of its own, then the block in pieces of at most
    // 8000: 20000 = 8000 + 8000 + 4000.
    EXPECT_EQ(device.writes, (std::vector<qint64>{32, 8000, 8000, 4000}));
    std::vector<uint8_t> header;
    // Eight ints: two fixed words, type, id, flags, aux, the size before compression and the size
    // of the data that follows. The seventh is -1 when the block is not compressed.
    for (int v : {0x14a28dae, 0x2b54012d, 2, 9001, 0, 1, -1, 20000})
        PutInt(header, v);
    EXPECT_EQ(std::vector<uint8_t>(device.bytes.begin(), device.bytes.begin() + 32), header);
    EXPECT_EQ(std::vector<uint8_t>(device.bytes.begin() + 32, device.bytes.end()), block);
}

TEST(QtPacket, APieceTakenInPartFailsTheWrite)
{
    XJQCSDataPacket p;
    p.SetType(2);
    std::vector<uint8_t> block(9000, 1);
    p.GetData().SetData(block.data(), 9000);
    // The header of 32 bytes passes under the limit; of the first piece of 8000 only 5000 are
    // taken. The last 1000 of the block must not follow, as a receiver would take them for the
    // missing bytes.
    RecordingDevice device(5000);
    EXPECT_FALSE(p.WriteToSocket(&device, nullptr));
    // Nothing after the short piece.
    EXPECT_EQ(device.writes, (std::vector<qint64>{32, 8000}));
}

TEST(QtPacket, CompressedBlockAndEmptyCompressedHeader)
{
    XJQCSDataPacket empty;
    empty.SetType(5);
    empty.SetCompressed(true);
    RecordingDevice d0;
    ASSERT_TRUE(empty.WriteToSocket(&d0, nullptr));
    ASSERT_EQ(d0.bytes.size(), 32u);
    int words[8];
    std::memcpy(words, d0.bytes.data(), 32);
    // An empty compressed packet says 0 here, not the -1 of an uncompressed one, and no body
    // follows the header.
    EXPECT_EQ(words[6], 0);
    EXPECT_EQ(words[7], 0);

    XJQCSDataPacket p;
    p.SetType(5);
    p.SetCompressed(true);
    for (int i = 0; i < 5000; ++i)
        p.AddInt(i % 10);
    CollectingProxy proxy;
    RecordingDevice d1;
    ASSERT_TRUE(p.WriteToSocket(&d1, &proxy));
    std::memcpy(words, d1.bytes.data(), 32);
    EXPECT_EQ(words[6], 20000);
    EXPECT_EQ(words[7], static_cast<int>(d1.bytes.size()) - 32);
    EXPECT_LT(words[7], 20000);
    ASSERT_FALSE(proxy.diagnostics.empty());
    EXPECT_EQ(proxy.diagnostics[0].rfind("Compression time: ", 0), 0u);

    XJUbyteArray packed;
    packed.SetData(d1.bytes.data() + 32, words[7]);
    // Announcing more than the limit is refused before anything inflates.
    XJUbyteArray big(packed);
    EXPECT_FALSE(XJQCSDataPacket::Decompress(big, 20000, 10000, nullptr));
    // A block that inflates to another size than announced is refused.
    XJUbyteArray wrong(packed);
    // The limit of 1 MiB allows the size here, so it is the mismatch of one byte, 20000 against
    // 19999, that refuses it.
    EXPECT_FALSE(XJQCSDataPacket::Decompress(wrong, 19999, 1 << 20, nullptr));
    // Inflates in place: packed goes in compressed and comes out with 20000 bytes. That is why the
    // two refused calls above work on copies.
    ASSERT_TRUE(XJQCSDataPacket::Decompress(packed, 20000, 1 << 20, nullptr));
    ASSERT_EQ(packed.GetNumItems(), 20000);
    EXPECT_EQ(std::memcmp(packed.GetData(), p.GetData().GetData(), 20000), 0);
}

// ---------------------------------------------------------------------------
// The socket against a peer on 127.0.0.1

class Peer
{
  public:
    Peer()
    {
        // Port 0 lets the system pick a free port, which Port() then reports, so runs side by side
        // do not collide.
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    }
    int Port() const { return m_server.serverPort(); }
    // Connects the client and accepts it, each within 5 s.
    bool Connect(XJQSocket& client)
    {
        client.ConnectToHost(XJString("127.0.0.1"), Port(), 0);
        // Works in one thread: the system completes the connection while it waits in the listen
        // queue, so the client's wait can end before the server accepts.
        if (!client.GetSocket()->waitForConnected(5000) || !m_server.waitForNewConnection(5000))
            return false;
        m_peer.reset(m_server.nextPendingConnection());
        return m_peer != nullptr;
    }
    bool Send(const std::vector<uint8_t>& bytes)
    {
        m_peer->write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size()));
        // write only fills Qt's buffer. The loop pushes it out without an event loop, at most 5 s
        // per step, so on true the bytes are with the system, though not necessarily with the
        // client yet.
        while (m_peer->bytesToWrite() > 0)
            if (!m_peer->waitForBytesWritten(5000))
                return false;
        return true;
    }
    QTcpSocket* Socket() { return m_peer.get(); }

  private:
    QTcpServer m_server;
    // The socket is a child of m_server as well. Members go in reverse order, so m_peer deletes it
    // first and it leaves the server's children; declared the other way round it would be deleted
    // twice.
    std::unique_ptr<QTcpSocket> m_peer;
};

// Produces what the client would see on the wire by running the real send into an unlimited
// device: header first, then the block, packed if the packet is set so.
std::vector<uint8_t> Wire(const XJQCSDataPacket& p)
{
    RecordingDevice device;
    p.WriteToSocket(&device, nullptr);
    return device.bytes;
}

// Built by hand so that a test can announce sizes that no body backs up. The id is 3 and aux 0
// throughout.
std::vector<uint8_t> Header(int type, int flags, int uncompressed, int dataSize)
{
    std::vector<uint8_t> h;
    for (int v : {0x14a28dae, 0x2b54012d, type, 3, flags, 0, uncompressed, dataSize})
        PutInt(h, v);
    return h;
}

struct Errors
{
    std::vector<std::pair<int, std::string>> seen;
};

TEST(QtPacketSocket, TwoPacketsInOneBurstArriveInOrder)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    std::vector<int> types;
    std::vector<int> values;
    QObject::connect(&client, &XJQSocket::signalPacketReceived,
                     [&](XJQSocket*, const XJQCSDataPacket* p) {
                         types.push_back(p->GetType());
                         XJQCSDataPacket copy(*p);
                         values.push_back(copy.GetInt());
                     });
    XJQCSDataPacket a, b;
    a.SetType(101);
    a.AddInt(11);
    b.SetType(102);
    b.AddInt(22);
    std::vector<uint8_t> burst = Wire(a);
    const std::vector<uint8_t> second = Wire(b);
    // Both packets may come in with one readyRead, so the client has to look for a further packet
    // in what is already buffered.
    burst.insert(burst.end(), second.begin(), second.end());
    ASSERT_TRUE(peer.Send(burst));
    EXPECT_TRUE(qt_test_app::WaitFor([&] { return types.size() >= 2; }, 5000));
    EXPECT_EQ(types, (std::vector<int>{101, 102}));
    EXPECT_EQ(values, (std::vector<int>{11, 22}));
}

TEST(QtPacketSocket, ReceivePacketAndCommandPending)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    ASSERT_TRUE(client.SendCommand(XJString("hello")));
    // A second command before any reply is refused without an error.
    EXPECT_FALSE(client.SendCommand(XJString("again")));
    EXPECT_FALSE(client.HasError());
    ASSERT_TRUE(peer.Socket()->waitForReadyRead(5000));
    const QByteArray got = peer.Socket()->readAll();
    // 32 bytes of header and 5 characters, with neither length nor tag ahead of the text. The
    // refused command added nothing.
    ASSERT_EQ(got.size(), 37);
    EXPECT_EQ(got.mid(32), QByteArray("hello"));

    XJQCSDataPacket reply;
    reply.SetType(5);
    std::vector<uint8_t> body(30000);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i);
    reply.GetData().SetData(body.data(), 30000);
    reply.SetCompressed(true);
    ASSERT_TRUE(peer.Send(Wire(reply)));
    XJQCSDataPacket in;
    // The receive inflates the body, so size and bytes are those before packing. As a reply it
    // also ends the pending state, and the next command is let through.
    ASSERT_TRUE(client.ReceivePacket(in, nullptr, 5000)) << client.GetErrorCode();
    EXPECT_EQ(in.GetType(), 5);
    ASSERT_EQ(in.GetDataSize(), 30000);
    EXPECT_EQ(std::memcmp(in.GetData().GetData(), body.data(), 30000), 0);
    EXPECT_FALSE(client.IsCommandPending());
    EXPECT_TRUE(client.SendCommand(XJString("again")));
}

TEST(QtPacketSocket, ConnectionCheckWithAPeerThatAnswers)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    XJQCSDataPacket answer;
    answer.SetType(1);
    // The answer is on its way before the check asks: it waits in the
    // client's buffer.
    ASSERT_TRUE(peer.Send(Wire(answer)));
    EXPECT_TRUE(client.VerifyConnection(nullptr, 5000));
    ASSERT_TRUE(peer.Socket()->waitForReadyRead(5000));
    // The check itself is a bare header; the client sent it even though the answer was already on
    // its way.
    EXPECT_EQ(peer.Socket()->readAll().size(), 32);

    // Any other type answers false without an error.
    XJQCSDataPacket other;
    other.SetType(4);
    ASSERT_TRUE(peer.Send(Wire(other)));
    client.ClearError();
    EXPECT_FALSE(client.VerifyConnection(nullptr, 5000));
    EXPECT_FALSE(client.HasError());
}

TEST(QtPacketSocket, TypeZeroIsRefusedAndTheNextPacketStillArrives)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    Errors errors;
    QObject::connect(&client, &XJQSocket::signalError, [&](int code, const XJString& text) {
        errors.seen.emplace_back(code, ~text);
    });
    XJQCSDataPacket zero, next;
    next.SetType(9);
    std::vector<uint8_t> burst = Wire(zero);
    const std::vector<uint8_t> second = Wire(next);
    burst.insert(burst.end(), second.begin(), second.end());
    ASSERT_TRUE(peer.Send(burst));
    XJQCSDataPacket in;
    EXPECT_FALSE(client.ReceivePacket(in, nullptr, 5000));
    // The failure is told twice: the signal carries the cause, 10005, while the socket's error
    // state ends as 10008.
    EXPECT_EQ(client.GetErrorCode(true), 10008);
    ASSERT_EQ(errors.seen.size(), 1u);
    EXPECT_EQ(errors.seen[0].first, 10005);
    EXPECT_EQ(errors.seen[0].second, "Server Error: Illegal command");
    ASSERT_TRUE(client.ReceivePacket(in, nullptr, 5000));
    EXPECT_EQ(in.GetType(), 9);
}

TEST(QtPacketSocket, SilenceTimesOut)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    // The waits inside the receive that end without bytes are no error of
    // the socket: a peer slower than one of them is only waited for.
    Errors errors;
    QObject::connect(&client, &XJQSocket::signalError, [&](int code, const XJString& text) {
        errors.seen.emplace_back(code, ~text);
    });
    XJQCSDataPacket in;
    EXPECT_FALSE(client.ReceivePacket(in, nullptr, 300));
    // The streamed text is evaluated only when the check fails, so seen[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(errors.seen.empty()) << errors.seen.size() << " errors, first: " << errors.seen[0].second;
    XJError error;
    ASSERT_TRUE(client.GetError(error));
    EXPECT_EQ(error.GetCode(), 10010);
    EXPECT_NE(std::string(~error.GetText()).find("Connection time out."), std::string::npos);
}

TEST(QtPacketSocket, PeerClosingMidBodyLosesTheConnection)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    // Announces 100 bytes and sends 40. The 60 missing ones can never come once the peer has
    // closed, so the receive ends with 10008 and not with the time-out code 10010.
    std::vector<uint8_t> part = Header(7, 0, -1, 100);
    part.insert(part.end(), 40, 1);
    ASSERT_TRUE(peer.Send(part));
    peer.Socket()->disconnectFromHost();
    XJQCSDataPacket in;
    EXPECT_FALSE(client.ReceivePacket(in, nullptr, 5000));
    XJError error;
    ASSERT_TRUE(client.GetError(error));
    EXPECT_EQ(error.GetCode(), 10008);
    EXPECT_NE(std::string(~error.GetText()).find("Connection got lost."), std::string::npos);
}

// Part of a header and then the peer gone: the rest never comes, so the
// wait ends as a lost connection, not at the time-out (nor never, without
// one).
TEST(QtPacketSocket, PeerClosingMidHeaderLosesTheConnection)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    std::vector<uint8_t> part = Header(7, 0, -1, 100);
    // 5 bytes of 32, cut inside the second word, so not even the header can be judged.
    part.resize(5);
    ASSERT_TRUE(peer.Send(part));
    peer.Socket()->disconnectFromHost();
    XJQCSDataPacket in;
    EXPECT_FALSE(client.ReceivePacket(in, nullptr, 5000));
    XJError error;
    ASSERT_TRUE(client.GetError(error));
    EXPECT_EQ(error.GetCode(), 10008);
    EXPECT_NE(std::string(~error.GetText()).find("Connection got lost."), std::string::npos);
}

// A refused header is consumed and reported; the connection stays, and the
// packet that follows it on the stream arrives.
TEST(QtPacketSocket, HugeOrBadHeadersAreRefusedAndTheNextPacketStillArrives)
{
    QT_TEST_REQUIRE_APP();
    struct Case
    {
        std::vector<uint8_t> header;
        int code;
        const char* text;
    };
    std::vector<uint8_t> badMagic = Header(7, 0, -1, 0);
    // Flips the lowest bit of the first byte, 0xae to 0xaf in little-endian order, which is enough
    // to break the first fixed word.
    badMagic[0] ^= 1;
    const std::vector<Case> cases = {
        // over the default limit of 256 MiB, which the text names
        {Header(7, 0, -1, 1 << 30), 1002,
         "Alloc error: a data block of 1073741824 bytes is over the limit of 268435456 bytes"},
        // a small block that claims to inflate to 1 GB
        {Header(7, 2, 1 << 30, 16), 1002,
         "Alloc error: a data block of 1073741824 bytes is over the limit of 268435456 bytes"},
        {Header(7, 0, -1, -5), 10004, "Illegal data block size (<0)"},
        {badMagic, 10002, "Illegal header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        XJQSocket client(nullptr);
        Peer peer;
        ASSERT_TRUE(peer.Connect(client));
        Errors errors;
        QObject::connect(&client, &XJQSocket::signalError, [&](int code, const XJString& text) {
            errors.seen.emplace_back(code, ~text);
        });
        // A command waits for its reply; the refused header ends the wait.
        ASSERT_TRUE(client.SendCommand(XJString("ask")));
        XJQCSDataPacket next;
        next.SetType(9);
        next.AddInt(77);
        // The next packet follows the refused header directly, without the body the header
        // announces. The client must therefore drop just the 32 bytes: skipping the 16 of the
        // second case as well would eat into the next header.
        std::vector<uint8_t> burst = c.header;
        const std::vector<uint8_t> packet = Wire(next);
        burst.insert(burst.end(), packet.begin(), packet.end());
        ASSERT_TRUE(peer.Send(burst));
        XJQCSDataPacket in;
        EXPECT_FALSE(client.ReceivePacket(in, nullptr, 5000));
        EXPECT_EQ(client.GetErrorCode(true), 10008);
        ASSERT_EQ(errors.seen.size(), 1u);
        EXPECT_EQ(errors.seen[0].first, c.code);
        EXPECT_EQ(errors.seen[0].second, c.text);
        EXPECT_EQ(in.GetDataSize(), 0);
        EXPECT_FALSE(client.IsCommandPending());
        EXPECT_TRUE(client.IsConnected());
        ASSERT_TRUE(client.ReceivePacket(in, nullptr, 5000)) << client.GetErrorCode();
        EXPECT_EQ(in.GetType(), 9);
        EXPECT_EQ(in.GetInt(), 77);
    }
}

TEST(QtPacketSocket, TheSizeLimitIsASetting)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    EXPECT_EQ(client.GetMaxPacketSize(), 256 * 1024 * 1024);
    client.SetMaxPacketSize(1000);
    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    Errors errors;
    QObject::connect(&client, &XJQSocket::signalError,
                     [&](int code, const XJString& text)
                     { errors.seen.emplace_back(code, ~text); });
    XJQCSDataPacket p;
    p.SetType(3);
    // One byte over the limit of 1000, to pin the edge; the error names the socket's own limit,
    // not the default.
    std::vector<uint8_t> body(1001, 2);
    p.GetData().SetData(body.data(), 1001);
    ASSERT_TRUE(peer.Send(Wire(p)));
    XJQCSDataPacket in;
    EXPECT_FALSE(client.ReceivePacket(in, nullptr, 5000));
    ASSERT_FALSE(errors.seen.empty());
    EXPECT_EQ(errors.seen[0].first, 1002);
    EXPECT_EQ(errors.seen[0].second,
              "Alloc error: a data block of 1001 bytes is over the limit of 1000 bytes");
    EXPECT_TRUE(client.IsConnected());
}

// Runs events while it reports, as the status bar does; before that it can
// have the peer write.
class EventsProgress : public XJProgress
{
  public:
    std::function<void()> beforeEvents;
    // Must be set before use: SetPercentImpl calls it unchecked, and an empty std::function
    // throws. beforeEvents may stay empty.
    std::function<bool()> done;
    void SetPercentImpl(int) override
    {
        if (beforeEvents)
            beforeEvents();
        // Gives up after 2 s and ignores the result, so an event that never comes fails in the
        // test's own checks and not here.
        qt_test_app::WaitFor([&] { return done(); }, 2000);
    }
};

TEST(QtPacketSocket, APacketRightBehindTheReplyGoesToTheSignalOnly)
{
    QT_TEST_REQUIRE_APP();
    // Behind the reply in the same burst, or written while the progress
    // of the finished wait runs events: never in place of the reply.
    for (const bool sameBurst : {true, false})
    {
        SCOPED_TRACE(sameBurst ? "same burst" : "written during the progress");
        XJQSocket client(nullptr);
        Peer peer;
        ASSERT_TRUE(peer.Connect(client));
        std::vector<int> signalled;
        QObject::connect(&client, &XJQSocket::signalPacketReceived,
                         [&](XJQSocket*, const XJQCSDataPacket* p) {
                             signalled.push_back(p->GetType());
                         });
        XJQCSDataPacket ack, pushed;
        ack.SetType(1234);
        ack.AddInt(1);
        pushed.SetType(1235);
        pushed.AddInt(2);
        std::vector<uint8_t> first = Wire(ack);
        const std::vector<uint8_t> second = Wire(pushed);
        if (sameBurst)
            first.insert(first.end(), second.begin(), second.end());
        ASSERT_TRUE(peer.Send(first));
        EventsProgress progress;
        // The peer writes the second packet only when the progress is told, after the wait for the
        // reply has finished, so it arrives while ReceivePacket still has the reply in hand.
        if (!sameBurst)
            progress.beforeEvents = [&] { peer.Send(second); };
        // For one burst there is nothing to wait for. Otherwise events run until both packets are
        // signalled, which brings the second one in before ReceivePacket returns.
        progress.done = [&] { return sameBurst || signalled.size() >= 2; };
        XJQCSDataPacket in;
        ASSERT_TRUE(client.ReceivePacket(in, &progress, 5000)) << client.GetErrorCode();
        EXPECT_EQ(in.GetType(), 1234);
        EXPECT_EQ(in.GetInt(), 1);
        // In the other case the second packet has already been read and signalled during the
        // progress, so a further receive would find nothing.
        if (sameBurst)
        {
            // Read with the reply, it waits in the socket for the next wait.
            XJQCSDataPacket next;
            ASSERT_TRUE(client.ReceivePacket(next, nullptr, 5000)) << client.GetErrorCode();
            EXPECT_EQ(next.GetType(), 1235);
        }
        EXPECT_TRUE(qt_test_app::WaitFor([&] { return signalled.size() >= 2; }, 5000));
        // Each packet is signalled once and in order, including those that ReceivePacket handed
        // out.
        EXPECT_EQ(signalled, (std::vector<int>{1234, 1235}));
    }
}

class CancellingProgress : public XJProgress
{
  public:
    bool IsCancelledImpl() override { return true; }
};

class CountingProgress : public XJProgress
{
  public:
    int asked = 0;
    bool IsCancelledImpl() override
    {
        ++asked;
        return false;
    }
};

// A connection check on a socket that never connected: with a progress
// object the state is looked at and the check refused as no connection;
// without one it is not awaited, and the check packet finds no one to go
// to.
TEST(QtPacketSocket, AConnectionCheckWithoutProgressDoesNotAwaitTheSocket)
{
    QT_TEST_REQUIRE_APP();
    struct Case
    {
        bool withProgress;
        int code;
        const char* text;
    };
    const Case cases[] = {{true, 10009, "No connection to the server."},
                          {false, 10007, "Error sending packet"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.withProgress ? "with progress" : "without progress");
        XJQSocket client(nullptr);
        CountingProgress progress;
        EXPECT_FALSE(client.VerifyConnection(c.withProgress ? &progress : nullptr, 1000));
        XJError error;
        ASSERT_TRUE(client.GetError(error));
        EXPECT_EQ(error.GetCode(), c.code);
        EXPECT_EQ(std::string(~error.GetText()), c.text);
    }
}

TEST(QtPacketSocket, CancelAndUnsentWrites)
{
    QT_TEST_REQUIRE_APP();
    XJQSocket client(nullptr);
    // Nothing is connected: the header is not taken, the send fails.
    EXPECT_FALSE(client.SendPacket(XJQCSDataPacket()));
    XJError error;
    ASSERT_TRUE(client.GetError(error, true));
    EXPECT_EQ(error.GetCode(), 10007);
    EXPECT_EQ(std::string(~error.GetText()), "Error sending packet");

    Peer peer;
    ASSERT_TRUE(peer.Connect(client));
    CancellingProgress cancel;
    XJQCSDataPacket in;
    EXPECT_FALSE(client.ReceivePacket(in, &cancel, 5000));
    // The peer sends nothing, so without the cancel the receive would run its 5 s and end with
    // 10010.
    EXPECT_EQ(client.GetErrorCode(true), 2001);
}

} // namespace test_qt_packet
