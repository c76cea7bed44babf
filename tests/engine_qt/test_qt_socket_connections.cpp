// Connections of the packet socket with peers on 127.0.0.1: a server side
// that greets from its new-connection handler, a connection check without
// a progress object against a peer that never answers, and a reconnect
// made while the last connection still closes, on the same socket.
#include <gtest/gtest.h>

#include "qt_test_app.h"

#include "XJQCSDataPacket.h"
#include "XJQSocket.h"
#include "XJRMXInterface.h"
#include "XJRMXMasterClient.h"

#include "XJOClock.h"
#include "XJOString.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <cstring>
#include <memory>
#include <vector>

namespace test_qt_socket_connections
{
// Adopts each connection into a packet socket in the new-connection handler
// itself and greets it there at once.
class GreetingServer : public QTcpServer
{
  public:
    explicit GreetingServer(int greetings) : m_greetings(greetings)
    {
        listen(QHostAddress(QHostAddress::LocalHost), 0);
    }
    std::vector<std::unique_ptr<XJQSocket>> peers;

  protected:
    void incomingConnection(qintptr descriptor) override
    {
        peers.emplace_back(new XJQSocket(descriptor, nullptr));
        for (int i = 0; i < m_greetings; ++i)
        {
            XJQCSDataPacket hello;
            hello.SetType(203);
            hello.AddInt(40 + i);
            peers.back()->SendPacket(hello);
        }
    }

  private:
    int m_greetings;
};

TEST(QtSocketConnections, APacketSentFromTheNewConnectionHandlerArrives)
{
    QT_TEST_REQUIRE_APP();
    GreetingServer server(2);
    ASSERT_TRUE(server.isListening());
    XJQSocket client(nullptr);
    client.ConnectToHost(XJString("127.0.0.1"), server.serverPort(), 0);
    ASSERT_TRUE(client.GetSocket()->waitForConnected(5000));
    for (int i = 0; i < 2; ++i)
    {
        XJQCSDataPacket got;
        // The server side writes from inside the event loop's accept; let
        // it run while the client waits.
        bool received = false;
        const int start = XJGetTimeMs();
        while (!received && XJGetTimeMs() - start < 5000)
        {
            QCoreApplication::processEvents();
            received = client.ReceivePacket(got, nullptr, 100);
        }
        ASSERT_TRUE(received) << "greeting " << i;
        EXPECT_EQ(got.GetType(), 203);
        EXPECT_EQ(got.GetInt(), 40 + i);
    }
}

// The master server's greeting, the client id, sent from a handler of the
// server's new-connection signal, the socket adopted there from the
// descriptor kept as it came in, reaches the master client.
class SignalIdServer : public QTcpServer
{
  public:
    SignalIdServer()
    {
        listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(this, &QTcpServer::newConnection,
                         [this]
                         {
                             if (m_descriptors.empty())
                                 return;
                             peers.emplace_back(new XJQSocket(m_descriptors.back(), nullptr));
                             m_descriptors.pop_back();
                             XJQCSDataPacket id;
                             XJRMXMasterProtocol::EncodeClientID(id, 78);
                             peers.back()->SendPacket(id);
                         });
    }
    std::vector<std::unique_ptr<XJQSocket>> peers;

  protected:
    void incomingConnection(qintptr descriptor) override { m_descriptors.push_back(descriptor); }

  private:
    std::vector<qintptr> m_descriptors;
};

TEST(QtSocketConnections, AnIdSentFromTheNewConnectionSignalArrives)
{
    QT_TEST_REQUIRE_APP();
    SignalIdServer server;
    XJRMXMasterClient client(XJString("test client"));
    std::vector<int> ids;
    QObject::connect(&client, &XJRMXMasterClient::signalRemoteClientIDAssigned,
                     [&ids](int id) { ids.push_back(id); });
    client.slotConnectToMasterServer(XJString("127.0.0.1"), server.serverPort());
    EXPECT_TRUE(qt_test_app::WaitFor([&] { return !ids.empty(); }, 5000));
    EXPECT_EQ(ids, std::vector<int>{78});
}

// Accepts and then says nothing.
class SilentServer : public QTcpServer
{
  public:
    SilentServer() { listen(QHostAddress(QHostAddress::LocalHost), 0); }
};

TEST(QtSocketConnections, AConnectionCheckWithoutProgressGivesUp)
{
    QT_TEST_REQUIRE_APP();
    SilentServer server;
    ASSERT_TRUE(server.isListening());
    XJRMXInterface remote(nullptr, nullptr);
    remote.SetUnattendedTimeout(300);
    const int start = XJGetTimeMs();
    EXPECT_FALSE(remote.Connect(XJString("127.0.0.1"), server.serverPort(), nullptr));
    const int took = XJGetTimeMs() - start;
    EXPECT_LT(took, 20000) << "the check must end without a progress object to stop it";
    EXPECT_TRUE(remote.HasError());
}

// Reads everything its one client sends, counting the bytes.
class CountingServer : public QTcpServer
{
  public:
    CountingServer() { listen(QHostAddress(QHostAddress::LocalHost), 0); }
    qint64 received = 0;

  protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket] { received += socket->readAll().size(); });
    }
};

// The one socket is reused: a reconnect while the last connection still
// closes gives up what that connection had left to write and connects the
// same socket, which then carries the new connection's packets.
TEST(QtSocketConnections, AReconnectWhileTheLastConnectionClosesReusesTheSocket)
{
    QT_TEST_REQUIRE_APP();
    CountingServer first;
    CountingServer second;
    XJQSocket client(nullptr);
    QTcpSocket* const socket = client.GetSocket();
    client.ConnectToHost(XJString("127.0.0.1"), first.serverPort(), 0);
    ASSERT_TRUE(client.GetSocket()->waitForConnected(5000));
    // More than the loopback's send and receive buffers together hold, so
    // that the close finds bytes still to write.
    XJQCSDataPacket big;
    big.SetType(7);
    std::vector<unsigned char> body(64 * 1024 * 1024, 0x5a);
    big.GetData().SetData(body.data(), int(body.size()));
    ASSERT_TRUE(client.SendPacket(big));
    EXPECT_FALSE(client.Close()) << "the close waits for its output";
    client.ConnectToHost(XJString("127.0.0.1"), second.serverPort(), 0);
    EXPECT_EQ(client.GetSocket(), socket);
    const int start = XJGetTimeMs();
    while (!client.IsConnected() && XJGetTimeMs() - start < 5000)
    {
        QCoreApplication::processEvents();
        client.GetSocket()->waitForConnected(10);
    }
    ASSERT_TRUE(client.IsConnected()) << "the new connection is made";
    XJQCSDataPacket small;
    small.SetType(8);
    small.AddInt(5);
    ASSERT_TRUE(client.SendPacket(small));
    const qint64 expected = qint64(XJQCSDataPacket::kHeaderSize) + 4;
    EXPECT_TRUE(qt_test_app::WaitFor([&] { return second.received >= expected; }, 10000));
    EXPECT_EQ(second.received, expected) << "the new connection carries only its own packet";
}

} // namespace test_qt_socket_connections
