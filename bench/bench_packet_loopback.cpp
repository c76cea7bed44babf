// 256 MB in 1 MB packets over the loopback interface: received through the
// packet socket (header checks, blocks read straight into each packet's
// data) against a plain TCP socket reading the same bytes into a buffer.
// A thread of its own sends the same stream to both; each side runs three
// times, the minimum counts, and the ratio is printed. Both sides must
// receive the same bytes (a checksum of the data blocks).
#include "XJQCSDataPacket.h"
#include "XJQSocket.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace BenchPacketLoopback
{
const int kPacketBytes = 1 << 20;
const int kPackets = 256;

// The whole stream: kPackets packets of type 3 with a 1 MB block each.
std::vector<char> MakeStream()
{
    XJQCSDataPacket p;
    p.SetType(3);
    std::vector<unsigned char> block(kPacketBytes);
    for (int i = 0; i < kPacketBytes; ++i)
        block[i] = static_cast<unsigned char>(i * 31 + (i >> 11));
    p.GetData().SetData(block.data(), kPacketBytes);
    unsigned char header[XJQCSDataPacket::kHeaderSize];
    p.MakeHeader(header, -1, kPacketBytes);
    std::vector<char> stream;
    stream.reserve(static_cast<size_t>(kPackets) * (kPacketBytes + 32));
    for (int k = 0; k < kPackets; ++k)
    {
        stream.insert(stream.end(), header, header + 32);
        stream.insert(stream.end(), block.begin(), block.end());
    }
    return stream;
}

// Listens on a free port, hands it out, and sends the stream to the one
// client that connects.
void Serve(const std::vector<char>* stream, std::promise<int>* port)
{
    QTcpServer server;
    server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    port->set_value(server.serverPort());
    if (!server.waitForNewConnection(10000))
        return;
    QTcpSocket* peer = server.nextPendingConnection();
    const size_t piece = 1 << 20;
    for (size_t at = 0; at < stream->size(); at += piece)
    {
        peer->write(stream->data() + at, static_cast<qint64>(std::min(piece, stream->size() - at)));
        while (peer->bytesToWrite() > static_cast<qint64>(4 * piece))
            peer->waitForBytesWritten(1000);
    }
    while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(5000))
    {
    }
    peer->disconnectFromHost();
    if (peer->state() != QAbstractSocket::UnconnectedState)
        peer->waitForDisconnected(5000);
    delete peer;
}

uint64_t Mix(uint64_t sum, const unsigned char* data, int n)
{
    for (int i = 0; i < n; i += 4096)
        sum = sum * 1099511628211ull + data[i] + static_cast<uint64_t>(n);
    return sum;
}

double RunPacketSocket(const std::vector<char>& stream, uint64_t* checksum)
{
    std::promise<int> port;
    std::future<int> portReady = port.get_future();
    std::thread sender(Serve, &stream, &port);
    XJQSocket socket(nullptr);
    socket.SetResolveHostNames(false);
    socket.ConnectToHost(XJString("127.0.0.1"), portReady.get(), 0);
    socket.GetSocket()->waitForConnected(5000);
    const auto start = std::chrono::steady_clock::now();
    uint64_t sum = 0;
    XJQCSDataPacket packet;
    for (int k = 0; k < kPackets; ++k)
    {
        if (!socket.ReceivePacket(packet, nullptr, 10000))
        {
            std::fprintf(stderr, "packet %d not received (%d)\n", k, socket.GetErrorCode());
            break;
        }
        sum = Mix(sum, packet.GetData().GetData(), packet.GetDataSize());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sender.join();
    *checksum = sum;
    return seconds;
}

double RunPlainSocket(const std::vector<char>& stream, uint64_t* checksum)
{
    std::promise<int> port;
    std::future<int> portReady = port.get_future();
    std::thread sender(Serve, &stream, &port);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(portReady.get()));
    socket.waitForConnected(5000);
    const auto start = std::chrono::steady_clock::now();
    // The same framing by hand: a header, then the block into a buffer.
    std::vector<unsigned char> block(kPacketBytes);
    uint64_t sum = 0;
    for (int k = 0; k < kPackets; ++k)
    {
        char header[32];
        qint64 got = 0;
        while (got < 32)
        {
            if (socket.bytesAvailable() <= 0 && !socket.waitForReadyRead(10000))
                break;
            got += socket.read(header + got, 32 - got);
        }
        int size = 0;
        std::memcpy(&size, header + 28, 4);
        got = 0;
        while (got < size)
        {
            if (socket.bytesAvailable() <= 0 && !socket.waitForReadyRead(10000))
                break;
            got += socket.read(reinterpret_cast<char*>(block.data()) + got, size - got);
        }
        sum = Mix(sum, block.data(), size);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sender.join();
    *checksum = sum;
    return seconds;
}
} // namespace BenchPacketLoopback

int main(int argc, char** argv)
{
    using namespace BenchPacketLoopback;
    QCoreApplication app(argc, argv);
    const std::vector<char> stream = MakeStream();
    double packetBest = 1e30, plainBest = 1e30;
    uint64_t packetSum = 0, plainSum = 0;
    for (int run = 0; run < 3; ++run)
    {
        plainBest = std::min(plainBest, RunPlainSocket(stream, &plainSum));
        packetBest = std::min(packetBest, RunPacketSocket(stream, &packetSum));
    }
    if (packetSum != plainSum)
    {
        std::printf("the two sides received different bytes\n");
        return 1;
    }
    const double mb = static_cast<double>(kPackets) * kPacketBytes / (1 << 20);
    std::printf("256 x 1 MB over loopback: plain QTcpSocket %.3f s (%.0f MB/s), XJQSocket %.3f s "
                "(%.0f MB/s), ratio %.2f\n",
                plainBest, mb / plainBest, packetBest, mb / packetBest, packetBest / plainBest);
    return 0;
}
