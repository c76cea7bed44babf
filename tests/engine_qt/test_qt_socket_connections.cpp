// Connections of the packet socket with peers on 127.0.0.1: a server side
// that greets from its new-connection handler, a connection check without
// a progress object against a peer that never answers, and a reconnect
// made while the last connection still closes.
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

TEST(QtSocketConnections, AReconnectWhileTheLastConnectionClosesGoesThroughAndLosesNothing)
{
    QT_TEST_REQUIRE_APP();
    CountingServer first;
    CountingServer second;
    XJQSocket client(nullptr);
    client.ConnectToHost(XJString("127.0.0.1"), first.serverPort(), 0);
    ASSERT_TRUE(client.GetSocket()->waitForConnected(5000));
    // Enough that the close finds bytes still to write.
    XJQCSDataPacket big;
    big.SetType(7);
    std::vector<unsigned char> body(8 * 1024 * 1024, 0x5a);
    big.GetData().SetData(body.data(), int(body.size()));
    ASSERT_TRUE(client.SendPacket(big));
    client.Close();
    client.ConnectToHost(XJString("127.0.0.1"), second.serverPort(), 0);
    const int start = XJGetTimeMs();
    while (!client.IsConnected() && XJGetTimeMs() - start < 5000)
    {
        QCoreApplication::processEvents();
        client.GetSocket()->waitForConnected(10);
    }
    EXPECT_TRUE(client.IsConnected()) << "the new connection is made";
    const qint64 expected = qint64(XJQCSDataPacket::kHeaderSize) + qint64(body.size());
    EXPECT_TRUE(qt_test_app::WaitFor([&] { return first.received >= expected; }, 10000));
    EXPECT_EQ(first.received, expected) << "the old connection's bytes all arrived";
}

} // namespace test_qt_socket_connections
