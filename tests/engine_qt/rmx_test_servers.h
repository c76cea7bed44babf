// Servers of the remote analysis, played by tests and benchmarks on
// 127.0.0.1 (port 0, so each gets a free port):
// - RmxDataServer: a data server in a thread of its own that serves one XJF
//   file through the server-side readers and encoders of the data protocol,
//   over a local XJF interface that only that thread uses;
// - RmxMasterServer: a master server on the Qt main thread that gives the
//   client id 5, offers "*.xjf", lists one folder with the served file,
//   sends a preview and names the data server when the file is opened.
#pragma once

#include "XJQCSDataPacket.h"
#include "XJQSocket.h"
#include "XJRMXDataProtocol.h"
#include "XJRMXMasterClient.h"

#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataValues.h"
#include "XJOStringArray.h"
#include "XJOXJFInterface.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace rmx_test_servers
{
namespace DP = XJRMXDataProtocol;

inline bool ReadAll(int fd, void* out, size_t n)
{
    auto* at = static_cast<uint8_t*>(out);
    while (n > 0)
    {
        const ssize_t got = ::recv(fd, at, n, 0);
        if (got <= 0)
            return false;
        at += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

inline bool WriteAll(int fd, const char* data, size_t n)
{
    while (n > 0)
    {
        const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}

class RmxDataServer
{
  public:
    explicit RmxDataServer(const std::string& xjfPath) : m_path(xjfPath)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_listen, 4);
        socklen_t n = sizeof(a);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~RmxDataServer()
    {
        // Ends the accepting, which cuts off the clients still connected.
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        for (int fd : m_clients)
            ::close(fd);
        ::close(m_listen);
    }
    RmxDataServer(const RmxDataServer&) = delete;
    RmxDataServer& operator=(const RmxDataServer&) = delete;

    unsigned short Port() const { return m_port; }

  private:
    // Each client is served in a thread of its own, as a real server would:
    // a program opening the analysis again connects before it lets go of
    // the connection it had.
    void Run()
    {
        // Every client reads the same file, opened once here and read by
        // one request at a time.
        XJDataXJFInterface local(nullptr);
        XJStringArray files;
        files.Add(XJString(m_path.c_str()));
        const bool opened = local.Open(files, nullptr);
        for (;;)
        {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                break;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_clients.push_back(fd);
            m_serving.emplace_back(
                [this, fd, &local, opened] { Serve(fd, opened ? &local : nullptr); });
        }
        // The local interface goes with this frame: the clients end first.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int fd : m_clients)
            ::shutdown(fd, SHUT_RDWR);
        for (std::thread& t : m_serving)
            t.join();
        m_serving.clear();
    }

    void Serve(int fd, XJDataXJFInterface* local)
    {
        std::map<int, XJRef<XJDataFEMGeometry>> geometries;
        for (;;)
        {
            int words[8];
            if (!ReadAll(fd, words, sizeof(words)))
                return;
            XJQCSDataPacket request;
            request.SetType(words[2]);
            request.SetID(words[3]);
            if (words[7] > 0)
            {
                request.GetData().SetSize(words[7], -1, true);
                if (!ReadAll(fd, request.GetData().GetData(), size_t(words[7])))
                    return;
            }
            XJQCSDataPacket reply;
            {
                std::lock_guard<std::mutex> lock(m_answering);
                Answer(local, request, reply, geometries);
            }
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            reply.WriteToSocket(&buffer, nullptr);
            if (!WriteAll(fd, buffer.data().constData(), size_t(buffer.data().size())))
                return;
        }
    }

    static void Fail(XJQCSDataPacket& reply, const char* text)
    {
        DP::MakeErrorReply(reply, 1, XJString(text));
    }

    static void Answer(XJDataXJFInterface* local, XJQCSDataPacket& request,
                       XJQCSDataPacket& reply, std::map<int, XJRef<XJDataFEMGeometry>>& geometries)
    {
        reply.SetType(1);
        if (request.GetType() != 2)
            return; // the connection check
        if (!local)
            return Fail(reply, "The analysis file could not be read");
        const int id = request.GetID();
        if (id == DP::kRequestReload)
            return;
        if (id == DP::kRequestMetaData)
        {
            XJDatabaseMetaData meta(nullptr);
            reply.SetType(DP::kReplyMetaData);
            if (!local->GetMetaData(&meta, 0) || !DP::EncodeMetaData(reply, meta, false))
                Fail(reply, "No meta data");
            return;
        }
        if (id == DP::kRequestGeometry)
        {
            XJFEMGeometrySpec spec;
            XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
            reply.SetType(DP::kReplyGeometry);
            if (!DP::ReadGeometryRequest(request, spec) ||
                !local->GetGeometry(spec, geometry.Get(), nullptr) ||
                !DP::EncodeGeometry(reply, *geometry))
                return Fail(reply, "No geometry");
            geometries[geometry->GetID()] = geometry;
            return;
        }
        if (id >= DP::kRequestScalar && id <= DP::kRequestTransformations)
        {
            XJFEMResultSpec spec;
            int geometryID = -1;
            if (!DP::ReadResultRequest(request, spec, &geometryID) ||
                geometries.find(geometryID) == geometries.end())
                return Fail(reply, "No such geometry");
            spec.SetGeometry(geometries[geometryID].Get());
            bool ok = false;
            if (id == DP::kRequestScalar)
            {
                XJRef<XJDataScalarResult> r(new XJDataScalarResult);
                reply.SetType(DP::kReplyScalar);
                ok = local->GetScalar(spec, r.Get(), nullptr) && DP::EncodeScalarResult(reply, *r);
            }
            else if (id == DP::kRequestVector)
            {
                XJRef<XJDataVectorResult> r(new XJDataVectorResult);
                reply.SetType(DP::kReplyVector);
                ok = local->GetVector(spec, r.Get(), nullptr) && DP::EncodeVectorResult(reply, *r);
            }
            else if (id == DP::kRequestDisplacements)
            {
                XJRef<XJDataDisplacements> r(new XJDataDisplacements);
                reply.SetType(DP::kReplyDisplacements);
                ok = local->GetDisplacement(spec, r.Get(), nullptr) &&
                     DP::EncodeDisplacements(reply, *r);
            }
            else
            {
                XJRef<XJDataTransformations> r(new XJDataTransformations);
                reply.SetType(DP::kReplyTransformations);
                ok = local->GetTransformations(spec, r.Get(), nullptr) &&
                     DP::EncodeTransformations(reply, *r);
            }
            if (!ok)
                Fail(reply, "No result");
            return;
        }
        if (id == DP::kRequestProperties)
        {
            reply.SetType(DP::kReplyProperties);
            DP::EncodeOptionalPropertyGroup(reply, nullptr);
            return;
        }
        Fail(reply, "Request not served");
    }

    std::string m_path;
    int m_listen = -1;
    unsigned short m_port = 0;
    std::mutex m_mutex;
    std::mutex m_answering;
    std::vector<int> m_clients;
    std::vector<std::thread> m_serving;
    std::thread m_thread;
};

// Hands out the accepted descriptor instead of a socket of its own.
class RmxDescriptorServer : public QTcpServer
{
  public:
    std::vector<qintptr> accepted;

  protected:
    void incomingConnection(qintptr d) override { accepted.push_back(d); }
};

class RmxMasterServer
{
  public:
    // The file offered in the folder "/models", with its size in bytes;
    // the data server named when it is opened.
    RmxMasterServer(const std::string& fileName, int sizeBytes, unsigned short dataPort)
        : m_fileName(fileName), m_size(sizeBytes), m_dataPort(dataPort)
    {
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        // Each client is greeted with its id as soon as it connects.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { Accept(); });
    }
    int Port() const { return m_server.serverPort(); }
    bool Connected() const { return m_peer != nullptr; }

  private:
    bool Accept()
    {
        if (m_server.accepted.empty())
            return false;
        m_peer.reset(new XJQSocket(m_server.accepted.back(), nullptr));
        QObject::connect(m_peer.get(), &XJQSocket::signalPacketReceived,
                         [this](XJQSocket*, const XJQCSDataPacket* p) { Answer(*p); });
        // Greeted from the event loop, not from inside the accepting
        // notification: a packet written there is lost with the connection.
        QTimer::singleShot(0, [this] {
            XJQCSDataPacket id;
            XJRMXMasterProtocol::EncodeClientID(id, 5);
            m_peer->SendPacket(id);
        });
        return true;
    }

  public:
    // The commands received, by id, in order.
    std::vector<int> commands;
    std::string lastMasks;
    std::string openedFile;
    // The preview sent: width 0 sends none.
    int previewWidth = 0;
    std::vector<unsigned char> previewImage;

  private:
    void Answer(const XJQCSDataPacket& received)
    {
        namespace MP = XJRMXMasterProtocol;
        XJQCSDataPacket command(received);
        commands.push_back(command.GetID());
        XJQCSDataPacket reply;
        int client = 0;
        XJString text;
        switch (command.GetID())
        {
        case MP::kGetFilemasks:
        {
            XJStringArray masks, labels;
            masks.Add(XJString("*.xjf"));
            labels.Add(XJString("XJF files"));
            MP::EncodeFilemasksInfo(reply, masks, labels);
            break;
        }
        case MP::kGetRemoteDirectories:
        {
            MP::DecodeStringCommand(command, &client, text);
            lastMasks = ~text;
            XJStringArray entries;
            for (const std::string& e :
                 {std::string("|"), std::string("/models*Models"), std::string("|"),
                  std::string("/models/empty"), std::string("?"),
                  m_fileName + "*" + std::to_string(m_size) + "*2026-12-01T10:20:30",
                  std::string("?")})
                entries.Add(XJString(e.c_str()));
            MP::EncodeRemoteDirectoryEntries(reply, entries);
            break;
        }
        case MP::kGetFilePreview:
            MP::EncodeFilePreview(reply, previewWidth, previewWidth ? 1 : 0, previewImage.data(),
                                  int(previewImage.size()));
            break;
        case MP::kOpenRemoteAnalysisFile:
        {
            int mode = 0;
            bool compression = false;
            XJString file, clientText;
            MP::DecodeOpenRemoteAnalysisFile(command, &client, &mode, &compression, file,
                                             clientText);
            openedFile = ~file;
            MP::EncodeRemoteAnalysisFileOpened(reply, XJString("127.0.0.1"), m_dataPort);
            break;
        }
        default:
            return; // 10005 ends the session: no reply
        }
        m_peer->SendPacket(reply);
    }

    RmxDescriptorServer m_server;
    std::unique_ptr<XJQSocket> m_peer;
    std::string m_fileName;
    int m_size;
    unsigned short m_dataPort;
};
} // namespace rmx_test_servers
