#include "XJQReporterClientInterface.h"

#include "XJQApplication.h"
#include "XJQCSDataPacket.h"
#include "XJQCSMessageProxy.h"
#include "XJQSocket.h"

#include "XJOClock.h"
#include "XJOInfoHandler.h"
#include "XJOPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QThread>

#include <random>

namespace xj_qreporter_client
{
// The builder is always on this machine; no name is looked up.
const char* const kHost = "127.0.0.1";
const char* const kProgramName = "CrxReportBuilder";

// The inodes of the sockets listening on the TCP port, from one of the
// kernel's tables ("sl local rem st ... inode"; local as hex address:port).
void ListeningInodes(const char* table, int port, QStringList& inodes)
{
    QFile file(QString::fromLatin1(table));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    file.readLine(); // the column titles
    for (;;)
    {
        const QByteArray line = file.readLine();
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10 || fields[3] != "0A")
            continue;
        const int colon = fields[1].lastIndexOf(':');
        bool ok = false;
        const int localPort = fields[1].mid(colon + 1).toInt(&ok, 16);
        if (colon < 0 || !ok || localPort != port)
            continue;
        inodes.append(QString::fromLatin1(fields[9]));
    }
}
} // namespace xj_qreporter_client

XJQReporterClientInterface::XJQReporterClientInterface(XJQCSMessageProxy* proxy, QObject* parent)
    : QObject(parent), m_pProcess(nullptr), m_pSocket(nullptr), m_pMessageProxy(proxy), m_iPort(0),
      m_iWaits(0), m_pDroppedSocket(nullptr)
{
}

XJQReporterClientInterface::~XJQReporterClientInterface()
{
    if (m_pProcess)
    {
        m_pProcess->disconnect(this);
        m_pProcess->terminate();
        // A builder that does not end on the request is not left behind.
        if (!m_pProcess->waitForFinished(2000))
        {
            m_pProcess->kill();
            m_pProcess->waitForFinished(2000);
        }
        delete m_pProcess;
    }
    delete m_pSocket;
    delete m_pDroppedSocket;
}

void XJQReporterClientInterface::Info(const XJString& text)
{
    if (m_pMessageProxy)
        m_pMessageProxy->InfoMessage(text);
}

void XJQReporterClientInterface::Error(const XJString& text)
{
    if (m_pMessageProxy)
        m_pMessageProxy->ErrorMessage(text);
}

bool XJQReporterClientInterface::EnsureSocket()
{
    if (!m_pSocket)
        m_pSocket = new XJQSocket(m_pMessageProxy);
    return m_pSocket != nullptr;
}

void XJQReporterClientInterface::DropSocket()
{
    if (!m_pSocket)
        return;
    XJQSocket* socket = m_pSocket;
    m_pSocket = nullptr;
    socket->disconnect(this);
    if (m_iWaits > 0)
    {
        // A wait is still reading from it: the wait ends on the closed
        // link and deletes it.
        socket->Close();
        m_pDroppedSocket = socket;
        return;
    }
    // The socket may be the sender of the signal being handled.
    socket->deleteLater();
}

bool XJQReporterClientInterface::IsConnected()
{
    return m_pSocket && m_pSocket->IsConnected();
}

XJString XJQReporterClientInterface::FindReporterProgram(const XJString& programDirectory)
{
    using namespace xj_qreporter_client;
    const XJString directory = XJFileToUnixPath(programDirectory);
    XJString path = XJFileJoinPath(directory, XJString(kProgramName));
    if (XJFileAccess(path, 3))
        return path;
    const QString up = QFileInfo(QString::fromLocal8Bit(~directory) + "/..").absoluteFilePath();
    path = XJString();
    for (const char* folder : {"Corvex Report Builder", "Corvex Report Builder (64 bit)"})
    {
        const QString candidate = QDir(up).filePath(QString::fromLatin1(folder));
        if (QFileInfo(candidate).isDir())
        {
            path = XJFileJoinPath(XJString(candidate.toLocal8Bit().constData()),
                                  XJString(kProgramName));
            break;
        }
    }
    if (!path.IsEmpty() && !XJFileAccess(path, 3))
        path = XJString();
    return path;
}

bool XJQReporterClientInterface::IsListenerOwnedBy(qint64 pid, int port)
{
    using namespace xj_qreporter_client;
    if (pid <= 0)
        return false;
    QStringList inodes;
    ListeningInodes("/proc/net/tcp", port, inodes);
    ListeningInodes("/proc/net/tcp6", port, inodes);
    if (inodes.isEmpty())
        return false;
    QDir fds(QString("/proc/%1/fd").arg(pid));
    const QStringList entries =
        fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    for (const QString& entry : entries)
    {
        const QString target = QFile::symLinkTarget(fds.filePath(entry));
        const QString link = QFileInfo(fds.filePath(entry)).symLinkTarget();
        for (const QString& inode : inodes)
        {
            const QString want = QString("socket:[%1]").arg(inode);
            if (target.endsWith(want) || link.endsWith(want))
                return true;
        }
    }
    return false;
}

bool XJQReporterClientInterface::Connect(XJProgress* progress)
{
    if (!EnsureSocket())
        return false;
    if (m_pSocket->IsConnected())
        return true;
    XJString directory;
    if (XJQApplication* app = qobject_cast<XJQApplication*>(QCoreApplication::instance()))
        directory = app->GetApplicationDirPath();
    if (directory.IsBlank())
        directory = XJString(QCoreApplication::applicationDirPath().toLocal8Bit().constData());
    if (!LaunchReporter(FindReporterProgram(directory), progress))
        return false;
    Info(XJString("Connection verified."));
    return true;
}

bool XJQReporterClientInterface::LaunchReporter(const XJString& programPath, XJProgress* progress)
{
    using namespace xj_qreporter_client;
    std::minstd_rand random(static_cast<unsigned>(XJGetTimeMs()) | 1u);
    for (int attempt = 0;;)
    {
        int port = 0;
        for (;;)
        {
            const float r = float(random() % 2147483648u);
            port = uint16_t(int(kFirstPort + float(kPortRange) * r / 2147483648.0f));
            // Something answers there already: choose again.
            if (!XJQSocket::CanConnect(XJString(kHost), port, progress, 20000))
                break;
        }
        m_iPort = port;
        QProcess* process = new QProcess(this);
        if (!EnsureSocket())
        {
            delete process;
            return false;
        }
        QStringList arguments;
        arguments << "-pelta"
                  << "-loggcmd" << QString("-port=%1").arg(port);
        XJString launching;
        launching = XJString::Format("Launching Corvex Report Builder [port: %d] ...", port);
        if (attempt > 0)
        {
            XJString number;
            number = XJString::Format("(Attempt number %d)", attempt + 1);
            launching += number;
        }
        Info(launching);
        process->start(QString::fromLocal8Bit(~programPath), arguments);
        if (programPath.IsBlank() || !process->waitForStarted(10000))
        {
            XJString text;
            text = XJString::Format("Error launching Corvex Report Builder: \n%s", ~programPath);
            Error(text);
            delete process;
            return false;
        }
        process->closeWriteChannel();
        connect(m_pSocket, &XJQSocket::signalPacketReceived, this,
                &XJQReporterClientInterface::slotPacketReceived, Qt::UniqueConnection);
        m_pSocket->ConnectToHost(XJString(kHost), port, 0);
        XJProgress::IsCancelled(progress);
        for (int pass = 0; pass < kAttempts; ++pass)
        {
            // Without a progress object the socket's own wait gives up at
            // once: the pass's pause is spent waiting for the connection.
            if (!progress)
                m_pSocket->GetSocket()->waitForConnected(1000);
            if (m_pSocket->IsConnected() || m_pSocket->WaitForConnected(progress, 5000))
                break;
            m_pSocket->ClearError();
            m_pSocket->Close();
            m_pSocket->WaitForClosed(progress, 5000);
            // A builder that has ended will not come to listen.
            if (process->state() == QProcess::NotRunning)
                break;
            QThread::msleep(1000);
            m_pSocket->ConnectToHost(XJString(kHost), port, 0);
            XJProgress::IsCancelled(progress);
        }
        // Whatever listens on the port must be the builder just started:
        // a stranger's pushed commands would run here.
        if (!m_pSocket->IsConnected())
            m_pSocket->GetSocket()->waitForConnected(progress ? 20 : 1000);
        const bool owned =
            m_pSocket->IsConnected() && IsListenerOwnedBy(process->processId(), port);
        if (m_pSocket->IsConnected() && !owned)
            Error(XJString::Format("The program listening on port %d is not the Corvex Report "
                                   "Builder that was launched; connection refused.",
                                   port));
        if (owned && m_pSocket->VerifyConnection(progress, 6000))
        {
            if (m_pProcess && m_pProcess != process)
            {
                // A builder whose link was lost is not trusted again.
                m_pProcess->disconnect(this);
                m_pProcess->kill();
                m_pProcess->waitForFinished(2000);
                m_pProcess->deleteLater();
            }
            m_pProcess = process;
            connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                    &XJQReporterClientInterface::slotReporterExited);
            emit signalReporterLaunched();
            return true;
        }
        m_pSocket->ClearError();
        process->kill();
        process->waitForFinished(2000);
        delete process;
        m_pSocket->Close();
        m_pSocket->WaitForClosed(progress, 5000);
        ++attempt;
        if (attempt >= kAttempts)
        {
            Info(XJString("Socket connection to Report Builder could not be established ..."));
            DropSocket();
            return false;
        }
    }
}

bool XJQReporterClientInterface::SendPacket(XJIntArray& header, XJUbyteArray& payload,
                                            XJProgress* progress, bool waitForAcknowledgement,
                                            int timeoutMs)
{
    if (!IsConnected() || header.GetNumItems() < 4)
        return false;
    XJQCSDataPacket packet;
    packet.SetType(header[2]);
    packet.SetID(header[3]);
    packet.GetData() = payload;
    Info(XJString::Format(">>> Sending packet: %d", header[3]));
    if (!m_pSocket->SendCommand(packet))
        return false;
    if (!waitForAcknowledgement)
        return true;
    // The builder may end while waiting (a pushed command handled inside
    // the wait sees it): the socket is dropped but lives until the wait
    // has left it, and the request fails.
    XJQSocket* socket = m_pSocket;
    XJQCSDataPacket reply;
    const int start = XJGetTimeMs();
    bool received = false;
    ++m_iWaits;
    for (;;)
    {
        int left = 0;
        if (timeoutMs > 0)
        {
            left = timeoutMs - (XJGetTimeMs() - start);
            if (left <= 0)
                break;
        }
        if (!socket->ReceivePacket(reply, progress, left) || socket == m_pDroppedSocket)
            break;
        if (reply.GetType() == kTypeResponse)
        {
            received = true;
            break;
        }
    }
    --m_iWaits;
    if (socket == m_pDroppedSocket)
    {
        SetError(XJ_ERROR_LOCATION("XJQReporterClientInterface::SendPacket"), kErrSocketRead,
                 "Connection got lost.");
        if (m_iWaits == 0)
        {
            m_pDroppedSocket = nullptr;
            socket->deleteLater();
        }
        return false;
    }
    if (!received)
        return false;
    Info(XJString::Format(">>> Command Sent and acknowledgment received (ID: %d, Type: %d)",
                          reply.GetID(), reply.GetType()));
    m_reply = reply.GetData();
    // What the builder sent right behind its acknowledgement (a pushed
    // command or situation) is already read from the network and would
    // wait for the next bytes to arrive: it is handed on from the event
    // loop.
    if (socket->GetSocket() && socket->GetSocket()->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, "socketReadyRead", Qt::QueuedConnection);
    return reply.GetID() == 1;
}

void XJQReporterClientInterface::slotPacketReceived(XJQSocket*, const XJQCSDataPacket* packet)
{
    if (!packet)
        return;
    Info(XJString::Format(">>> Packet received, type: %d  ID: %d", packet->GetType(),
                          packet->GetID()));
    switch (packet->GetType())
    {
    case kTypeCommand:
        emit signalReporterCommandReceived(packet->GetDataAsUTF16String());
        break;
    case kTypeSituation:
    case kTypeSituationForUpdate:
    {
        XJQCSDataPacket copy(*packet);
        copy.ResetReadPosition();
        const XJString name = copy.GetUTF16String();
        XJUbyteArray bytes;
        copy.GetByteArray(bytes);
        Info(XJString::Format("Situation received from Report Builder: %s", ~name));
        if (packet->GetType() == kTypeSituation)
            emit signalReporterSituationReceived(name, bytes);
        else
            emit signalReporterSituationReceivedForUpdate(name, bytes);
        break;
    }
    case kTypeResponse:
        Info(XJString("Reporter response received"));
        emit signalReporterResponseReceived(packet->GetID() == 1);
        break;
    default:
        break;
    }
}

void XJQReporterClientInterface::slotReporterExited()
{
    if (m_pProcess)
    {
        m_pProcess->disconnect(this);
        // Deleting a process inside its own signal is not safe.
        m_pProcess->deleteLater();
        m_pProcess = nullptr;
    }
    DropSocket();
    emit signalReporterExited();
}
