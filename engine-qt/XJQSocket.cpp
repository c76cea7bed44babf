/*
 * Carries packets of a fixed header and a data block over one TCP socket, and reports progress,
 * errors and arrivals through signals and an optional proxy. Incoming bytes go through
 * ReceiveStep(), a resumable parser that runs either from readyRead or from the blocking loop of
 * ReceivePacket(). m_bInStep keeps those two from working on the shared receive state at the same
 * time. A waiting caller lends its packet through m_pReplyTarget, and the first complete packet is
 * copied there as well as signalled. The blocking waits poll the socket in short steps so that
 * cancelling and time limits take effect.
 */
#include "XJQSocket.h"

#include "XJOClock.h"
#include "XJOInfoHandler.h"
#include "XJQCSMessageProxy.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace XJQSocketImpl
{
// The pause of a connection check made without a progress object.
const int kVerifyPauseMs = 200;

// Reads the header's index-th 4-byte int in this machine's byte order; index 7 covers bytes 28 to
// 31. memcpy is used because the byte buffer need not be aligned for an int.
int HeaderWord(const unsigned char* header, int index)
{
    int v;
    std::memcpy(&v, header + 4 * index, 4);
    return v;
}

// The socket's error numbers as this protocol's clients know them.
int ErrorCode(int error)
{
    switch (error)
    {
    case QAbstractSocket::ConnectionRefusedError:
        return kErrSocketRefused;
    case QAbstractSocket::HostNotFoundError:
        return kErrSocketHostNotFound;
    case QAbstractSocket::NetworkError:
        return kErrSocketReadFailed;
    default:
        return error;
    }
}

// Expects a number already passed through ErrorCode(), not a raw Qt error.
const char* ErrorName(int code)
{
    switch (code)
    {
    case kErrSocketRefused:
        return "Connection Refused";
    case kErrSocketHostNotFound:
        return "Host Not Found";
    case kErrSocketReadFailed:
        return "Socket Read Error";
    default:
        return "Unknown error";
    }
}
// What the socket's last error was, in the words of the asynchronous
// report where it has them; blank when it had none.
XJString CauseText(const QAbstractSocket& socket)
{
    const int error = socket.error();
    // Qt reports this value while no error has occurred yet, so it stands for "none" here.
    if (error == QAbstractSocket::UnknownSocketError)
        return XJString("");
    const int code = ErrorCode(error);
    if (code == kErrSocketRefused || code == kErrSocketHostNotFound || code == kErrSocketReadFailed)
        return XJString(ErrorName(code));
    return XJString(socket.errorString().toLocal8Bit().constData());
}
} // namespace XJQSocketImpl

XJQSocket::XJQSocket(XJQCSMessageProxy* proxy, QObject* parent)
    : QObject(parent), m_pSocket(new QTcpSocket(this)), m_pProxy(proxy),
      m_bResolveHostNames(true)
{
    Init();
}

XJQSocket::XJQSocket(qintptr descriptor, XJQCSMessageProxy* proxy, QObject* parent)
    : QObject(parent), m_pSocket(new QTcpSocket(this)), m_pProxy(proxy),
      m_bResolveHostNames(false)
{
    // Init() comes first so the signals are already connected when the descriptor brings in a live
    // connection.
    Init();
    m_pSocket->setSocketDescriptor(descriptor);
}

XJQSocket::~XJQSocket() = default;

void XJQSocket::Init()
{
    m_bCommandPending = false;
    m_pReplyTarget = nullptr;
    m_bReplyArrived = false;
    m_bStepFailed = false;
    m_bInStep = false;
    m_iConnectTimeout = 0;
    m_iMaxPacketSize = kDefaultMaxPacketSize;
    ResetReceiveState();
    connect(m_pSocket, &QTcpSocket::readyRead, this, &XJQSocket::socketReadyRead);
    connect(m_pSocket, &QTcpSocket::hostFound, this, &XJQSocket::slotHostFound);
    connect(m_pSocket, &QTcpSocket::connected, this, &XJQSocket::socketConnected);
    connect(m_pSocket, &QTcpSocket::disconnected, this, &XJQSocket::socketConnectionClosed);
    connect(m_pSocket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { socketError(static_cast<int>(e)); });
}

// Makes the parser expect a header again. It also clears m_bCommandPending, which is what lets the
// next SendCommand() through, so it runs after each finished or refused packet and before a new
// connection.
void XJQSocket::ResetReceiveState()
{
    m_bHeaderRead = false;
    m_iReceived = 0;
    m_iDataSize = 0;
    m_iUncompressedSize = -1;
    m_bCommandPending = false;
    m_receive.Reset();
}

void XJQSocket::Info(const XJString& text)
{
    if (m_pProxy)
        m_pProxy->InfoMessage(text);
    emit signalInfoMsg(text);
}

void XJQSocket::AsyncError(int code, const XJString& text)
{
    if (m_pProxy)
        m_pProxy->ErrorMessage(text);
    emit signalError(code, text);
}

void XJQSocket::ConnectToHost(const XJString& host, int port, int timeoutMs)
{
    // An existing connection is kept, even when another host or port is asked for.
    if (IsConnected())
        return;
    // The one socket serves the new connection: a last connection still
    // closing gives up the output it had left, and an attempt still under
    // way gives way to this one.
    if (m_pSocket->state() != QAbstractSocket::UnconnectedState)
        m_pSocket->abort();
    // A packet half received on the last connection must not be completed
    // with the first bytes of this one.
    ResetReceiveState();
    XJString name(host);
    name.TrimLeft();
    name.TrimRight();
    if (m_bResolveHostNames && name.GetLength() > 0 &&
        std::isalpha(static_cast<unsigned char>((~name)[0])))
    {
        // This lookup blocks the calling thread. The first IPv4 address replaces the name; if
        // there is none, the name stays and connectToHost() resolves it itself.
        const QHostInfo info = QHostInfo::fromName(QString::fromLocal8Bit(~name));
        for (const QHostAddress& address : info.addresses())
        {
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
            {
                name = XJString(address.toString().toLatin1().constData());
                break;
            }
        }
    }
    Info(XJString::Format("Trying to connect to the server %s:%d...\n", ~name, port));
    m_pSocket->connectToHost(QString::fromLocal8Bit(~name), static_cast<quint16>(port));
    m_iConnectTimeout = timeoutMs > 0 ? timeoutMs : 0;
    if (timeoutMs > 0)
        QTimer::singleShot(timeoutMs, this, &XJQSocket::slotConnectionTimeoutCheck);
}

// True when the socket is closed on return. False usually means output is still being written;
// socketClosed() then reports the end later.
bool XJQSocket::Close()
{
    m_pSocket->close();
    const QAbstractSocket::SocketState state = m_pSocket->state();
    if (state == QAbstractSocket::ClosingState)
    {
        // The unique connection keeps repeated calls during one closing from reporting it several
        // times.
        connect(m_pSocket, &QTcpSocket::disconnected, this, &XJQSocket::socketClosed,
                Qt::UniqueConnection);
        return false;
    }
    if (state != QAbstractSocket::UnconnectedState)
        return false;
    Info(XJString("Connection closed\n"));
    emit signalConnectionClosed();
    return true;
}

bool XJQSocket::IsConnected() const
{
    return m_pSocket->state() == QAbstractSocket::ConnectedState;
}

// Waits for an attempt that ConnectToHost() has already started; on an idle socket it returns
// false at once. It also refuses to wait without a progress object.
bool XJQSocket::WaitForConnected(XJProgress* progress, unsigned timeoutMs)
{
    if (!progress)
        return false;
    const int start = XJGetTimeMs();
    for (;;)
    {
        const QAbstractSocket::SocketState state = m_pSocket->state();
        if (state == QAbstractSocket::ConnectedState)
            return true;
        if (state != QAbstractSocket::HostLookupState &&
            state != QAbstractSocket::ConnectingState)
            return false;
        if (XJProgress::IsCancelled(progress))
            return false;
        // A limit of 0 gives up almost at once here, whereas ReceivePacket() takes 0 as no limit.
        if (static_cast<unsigned>(XJGetTimeMs() - start) > timeoutMs)
            return false;
        // A progress object that processes no events must not make this
        // spin: the socket advances in its own short waits.
        m_pSocket->waitForConnected(10);
    }
}

// Does not start the closing itself: on an open connection it waits for the peer to close, or
// until it is cancelled or out of time.
bool XJQSocket::WaitForClosed(XJProgress* progress, unsigned timeoutMs)
{
    if (!progress)
        return false;
    const int start = XJGetTimeMs();
    for (;;)
    {
        if (m_pSocket->state() == QAbstractSocket::UnconnectedState)
            return true;
        if (XJProgress::IsCancelled(progress))
            return false;
        if (static_cast<unsigned>(XJGetTimeMs() - start) > timeoutMs)
            return false;
        m_pSocket->waitForDisconnected(10);
    }
}

bool XJQSocket::SendCommand(const XJString& text)
{
    XJQCSDataPacket packet;
    packet.SetType(2);
    if (!packet.SetDataFromString(text))
        return SetAllocError(XJ_ERROR_LOCATION("XJQSocket::SendCommand"));
    return SendCommand(packet);
}

bool XJQSocket::SendCommand(const XJQCSDataPacket& packet)
{
    // One command at a time: the next is turned away until the receive state has been reset,
    // normally by a complete packet coming in.
    if (m_bCommandPending)
        return false;
    m_bCommandPending = true;
    if (!packet.WriteToSocket(m_pSocket, m_pProxy))
        return SetError(XJ_ERROR_LOCATION("XJQSocket::SendCommand"), kErrSocketSend,
                        "Error sending packet");
    // Hands the buffered bytes to the system now, as the caller may go on to block without
    // returning to the event loop.
    m_pSocket->flush();
    return true;
}

// Unlike SendCommand(), this neither checks nor sets the pending mark, so it can be used while a
// command awaits its answer.
bool XJQSocket::SendPacket(const XJQCSDataPacket& packet)
{
    if (!packet.WriteToSocket(m_pSocket, m_pProxy))
        return SetError(XJ_ERROR_LOCATION("XJQSocket::SendPacket"), kErrSocketSend,
                        "Error sending packet");
    m_pSocket->flush();
    return true;
}

bool XJQSocket::SendCommandAndReceive(const XJString& text, XJQCSDataPacket& reply,
                                      XJProgress* progress)
{
    // A time limit of 0 means none: the wait ends with a packet, a failure, a lost connection or a
    // cancel.
    return SendCommand(text) && ReceivePacket(reply, progress, 0);
}

bool XJQSocket::SendCommandAndReceive(const XJQCSDataPacket& packet, XJQCSDataPacket& reply,
                                      XJProgress* progress)
{
    return SendCommand(packet) && ReceivePacket(reply, progress, 0);
}

bool XJQSocket::RefuseHeader(int code, const XJString& text)
{
    // The header is consumed; what follows is read as the next header.
    emit signalError(code, text);
    ResetReceiveState();
    return false;
}

// Takes as much as the socket holds and returns true even if a packet is still incomplete; the
// members keep the position for the next call. False means a read failed or a packet was refused.
// Several packets in the buffer are handled in one call, except that it stops after a reply
// someone waits for, leaving the bytes behind it in the socket.
bool XJQSocket::ReceiveStep()
{
    for (;;)
    {
        qint64 n = m_pSocket->bytesAvailable();
        if (!m_bHeaderRead)
        {
            // Nothing is read until the header is complete, so a partial one stays in the socket's
            // buffer.
            if (n < XJQCSDataPacket::kHeaderSize)
                return true;
            unsigned char header[XJQCSDataPacket::kHeaderSize];
            if (m_pSocket->read(reinterpret_cast<char*>(header), sizeof(header)) !=
                static_cast<qint64>(sizeof(header)))
            {
                AsyncError(kErrSocketRead, XJString("Error reading bytes from socket"));
                return false;
            }
            using XJQSocketImpl::HeaderWord;
            if (HeaderWord(header, 0) != XJQCSDataPacket::kMagic1 ||
                HeaderWord(header, 1) != XJQCSDataPacket::kMagic2)
                return RefuseHeader(kErrSocketIllegalHeader, XJString("Illegal header"));
            m_receive.Reset();
            m_receive.SetType(HeaderWord(header, 2));
            m_receive.SetID(HeaderWord(header, 3));
            m_receive.SetFlags(HeaderWord(header, 4));
            m_receive.SetAux(HeaderWord(header, 5));
            m_iUncompressedSize = HeaderWord(header, 6);
            const int dataSize = HeaderWord(header, 7);
            if (dataSize < 0)
                return RefuseHeader(kErrSocketIllegalBlockSize,
                                    XJString("Illegal data block size (<0)"));
            // A damaged header can announce any size: the peer's sizes are
            // bounded by the setting before anything is allocated for them.
            const int announced = m_receive.IsCompressed() && m_iUncompressedSize > dataSize
                                      ? m_iUncompressedSize
                                      : dataSize;
            // For a compressed packet the larger of the two sizes counts: 1000 bytes that unpack
            // to 5000000 are checked as 5000000. Without compression the uncompressed size is
            // ignored.
            if (announced > m_iMaxPacketSize)
                return RefuseHeader(kErrAllocationFailed,
                                    XJString::Format("Alloc error: a data block of %d bytes is "
                                                     "over the limit of %d bytes",
                                                     announced, m_iMaxPacketSize));
            // A size of 0 is valid: no buffer is needed, and the packet counts as complete right
            // below.
            if (dataSize > 0 && !m_receive.GetData().SetSize(dataSize, -1, true))
                return RefuseHeader(kErrAllocationFailed, XJString("Alloc error"));
            m_iDataSize = dataSize;
            m_iReceived = 0;
            m_receiveTimer.start();
            m_bHeaderRead = true;
            // From here on n counts the data bytes only.
            n -= XJQCSDataPacket::kHeaderSize;
        }
        if (n > 0 && m_iReceived < m_iDataSize)
        {
            // Never reads past this packet: with 500 bytes waiting and 300 missing it takes 300,
            // and the other 200 are left for the next header.
            const qint64 m = std::min<qint64>(n, m_iDataSize - m_iReceived);
            char* at = reinterpret_cast<char*>(m_receive.GetData().GetData()) + m_iReceived;
            if (m_pSocket->read(at, m) != m)
            {
                AsyncError(kErrSocketRead, XJString("Error reading bytes from socket"));
                return false;
            }
            m_iReceived += static_cast<int>(m);
        }
        if (m_iReceived != m_iDataSize)
            return true;

        // Timed from the header to the last byte. 2048 KB in 500 ms gives 4096 KB/s; under 1 ms
        // the speed is given as 0 to avoid dividing by zero.
        const qint64 ms = m_receiveTimer.elapsed();
        const int kb = m_iDataSize / 1024;
        Info(XJString::Format("Packet received (%d). Time %d ms - Size: %d KB - Speed %.2f KB/s",
                              m_receive.GetType(), static_cast<int>(ms), kb,
                              ms >= 1 ? kb / static_cast<double>(ms) * 1000.0 : 0.0));
        if (m_receive.IsCompressed() &&
            !XJQCSDataPacket::Decompress(m_receive.GetData(), m_iUncompressedSize,
                                         m_iMaxPacketSize, m_pProxy))
        {
            if (m_pProxy)
                m_pProxy->ProgressMessageFormatted(
                    "Decompression of packet data failed (input size was %d byte%s)",
                    m_iDataSize, m_iDataSize == 1 ? "" : "s");
            ResetReceiveState();
            return false;
        }
        // Type 0 is taken as the peer's refusal of a command, so it is reported as an error and
        // never handed out as a packet.
        if (m_receive.GetType() == 0)
        {
            AsyncError(kErrSocketIllegalCommand, XJString("Server Error: Illegal command"));
            ResetReceiveState();
            return false;
        }
        // The pointer refers to the shared receive packet, which is reset further down: a receiver
        // must use or copy it during the call and must not be connected through a queue.
        emit signalPacketReceived(this, &m_receive);
        // Only the first packet of a wait is its reply: one right behind it
        // goes to the signal alone instead of replacing the reply.
        const bool awaited = m_pReplyTarget != nullptr && !m_bReplyArrived;
        if (awaited)
        {
            *m_pReplyTarget = m_receive;
            m_bReplyArrived = true;
        }
        // Has to follow the copy into the reply, since it empties m_receive.
        ResetReceiveState();
        if (awaited || m_pSocket->bytesAvailable() <= 0)
            return true;
    }
}

void XJQSocket::socketReadyRead()
{
    // readyRead can come from inside a wait of ReceivePacket, which runs the
    // step itself; the two take turns on the one receive state.
    if (m_bInStep)
        return;
    m_bInStep = true;
    // A failure is noted only while ReceivePacket() waits, so that its loop can return the error;
    // otherwise the signals already sent are the whole report.
    if (!ReceiveStep() && m_pReplyTarget)
        m_bStepFailed = true;
    m_bInStep = false;
}

// Needed before each return of ReceivePacket(): the target is the caller's own packet, and a later
// step would otherwise write into an object that may be gone.
void XJQSocket::ClearReplyTarget()
{
    m_pReplyTarget = nullptr;
    m_bReplyArrived = false;
    m_bStepFailed = false;
}

// Blocks until one packet is complete and copies it to reply. Whatever its type, the first packet
// to arrive counts as the reply; the caller checks the type. A timeoutMs of 0 or less sets no
// limit.
bool XJQSocket::ReceivePacket(XJQCSDataPacket& reply, XJProgress* progress, int timeoutMs)
{
    const char* const where = "XJQSocket::ReceivePacket";
    m_pReplyTarget = &reply;
    m_bReplyArrived = false;
    m_bStepFailed = false;
    const int start = XJGetTimeMs();
    qint64 counter = 0;
    for (;;)
    {
        if (m_bReplyArrived)
        {
            // The progress can run events and with them the next packet's
            // step: the reply is out of its reach first.
            ClearReplyTarget();
            XJProgress::SetPercent(progress, 100);
            return true;
        }
        if (m_bStepFailed)
        {
            ClearReplyTarget();
            return SetError(XJ_ERROR_LOCATION(where), kErrSocketRead, "Error reading socket data");
        }
        if (XJProgress::IsCancelled(progress))
        {
            ClearReplyTarget();
            return SetError(XJ_ERROR_LOCATION(where), kErrAbortedByUser);
        }
        if (m_pSocket->bytesAvailable() <= 0)
        {
            // waitForReadyRead() can emit readyRead; with the mark set, socketReadyRead() leaves
            // the bytes for the step further down.
            m_bInStep = true;
            m_pSocket->waitForReadyRead(50);
            m_bInStep = false;
        }
        const qint64 available = m_pSocket->bytesAvailable();
        if (available > 0)
        {
            m_bInStep = true;
            const bool ok = ReceiveStep();
            m_bInStep = false;
            if (!ok)
            {
                ClearReplyTarget();
                return SetError(XJ_ERROR_LOCATION(where), kErrSocketRead, "Error reading socket data");
            }
            counter += available;
            // Limits progress updates to one per 2 percent or so: for 100000 bytes, more than 2000
            // must be counted first. After a finished packet m_iDataSize is 0, so no update
            // follows.
            if (m_iDataSize > 0 && counter > m_iDataSize / 50)
            {
                XJProgress::SetStep(progress, m_iReceived, m_iDataSize);
                counter = 0;
            }
            // Part of a header waits for the rest: nothing was taken. A
            // peer gone meanwhile never sends it, and a live one is waited
            // for rather than polled.
            if (!m_bReplyArrived && !m_bStepFailed && m_pSocket->bytesAvailable() == available)
            {
                if (m_pSocket->state() == QAbstractSocket::UnconnectedState)
                {
                    ClearReplyTarget();
                    return SetError(XJ_ERROR_LOCATION(where), kErrSocketRead, "Connection got lost.");
                }
                m_bInStep = true;
                m_pSocket->waitForReadyRead(50);
                m_bInStep = false;
            }
        }
        else if (m_pSocket->state() == QAbstractSocket::UnconnectedState && !m_bReplyArrived)
        {
            // The loss is judged only once no bytes are left, so a reply sent just before the peer
            // closed is still read.
            ClearReplyTarget();
            return SetError(XJ_ERROR_LOCATION(where), kErrSocketRead, "Connection got lost.");
        }
        m_pSocket->flush();
        // The limit covers the whole wait, not the silence between bytes: start is not renewed, so
        // a long transfer can run out of time while data is still flowing.
        if (!m_bReplyArrived && timeoutMs > 0 && XJGetTimeMs() - start > timeoutMs)
        {
            ClearReplyTarget();
            return SetError(XJ_ERROR_LOCATION(where), kErrSocketTimeout, "Connection time out.");
        }
    }
}

// Waits for a connection under way, then sends a packet of type 1 and expects one of type 1 back.
// The time limit applies to each of the two phases separately, so with 3000 ms and a progress
// object the call can take about 6 seconds.
bool XJQSocket::VerifyConnection(XJProgress* progress, int timeoutMs)
{
    const char* const where = "XJQSocket::VerifyConnection";
    // Without a progress object no one could cancel a wait: one short pause
    // lets a connection under way come up, and the exchange then tells (a
    // socket still idle fails the send, a silent peer the receive's
    // time-out).
    if (!progress)
        m_pSocket->waitForConnected(XJQSocketImpl::kVerifyPauseMs);
    const int start = XJGetTimeMs();
    while (progress && !IsConnected())
    {
        const QAbstractSocket::SocketState state = m_pSocket->state();
        if (state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState)
        {
            // The socket's own error is the cause the user can act on (a
            // server refusing, a host not found).
            const XJString cause = XJQSocketImpl::CauseText(*m_pSocket);
            if (cause.IsBlank())
                return SetError(XJ_ERROR_LOCATION(where), kErrSocketNotConnected,
                                "No connection to the server.");
            return SetError(XJ_ERROR_LOCATION(where), kErrSocketNotConnected,
                            "No connection to the server.\n%s", ~cause);
        }
        if (XJProgress::IsCancelled(progress))
            return SetError(XJ_ERROR_LOCATION(where), kErrAbortedByUser);
        // Bounded even when the progress object processes no events.
        if (timeoutMs > 0 && XJGetTimeMs() - start > timeoutMs)
            return SetError(XJ_ERROR_LOCATION(where), kErrSocketNotConnected, "No connection to the server.");
        m_pSocket->waitForConnected(10);
    }
    XJQCSDataPacket check;
    check.SetType(1);
    if (!check.WriteToSocket(m_pSocket, m_pProxy))
        return SetError(XJ_ERROR_LOCATION(where), kErrSocketSend, "Error sending packet");
    m_pSocket->flush();
    XJQCSDataPacket reply;
    // A packet of another type that arrives first is taken as the reply and makes the check fail.
    return ReceivePacket(reply, progress, timeoutMs) && reply.GetType() == 1;
}

// Tells whether something accepts a connection at the address; no packet is exchanged, so it says
// nothing about who answers. The probe has no proxy and no listeners, so its messages go nowhere.
bool XJQSocket::CanConnect(const XJString& host, int port, XJProgress* progress, int timeoutMs)
{
    const int start = XJGetTimeMs();
    XJQSocket probe(nullptr);
    // Passes no time limit, as the loop below keeps its own. The clock is already running, so a
    // slow name lookup counts against it.
    probe.ConnectToHost(host, port, 0);
    bool ok = false;
    for (;;)
    {
        const QAbstractSocket::SocketState state = probe.m_pSocket->state();
        if (state == QAbstractSocket::ConnectedState)
        {
            ok = true;
            break;
        }
        if (state != QAbstractSocket::HostLookupState &&
            state != QAbstractSocket::ConnectingState)
            break;
        if (XJProgress::IsCancelled(progress))
            break;
        if (timeoutMs > 0 && XJGetTimeMs() - start > timeoutMs)
            break;
        probe.m_pSocket->waitForConnected(10);
    }
    // Drops the connection at once instead of waiting for an orderly close.
    probe.m_pSocket->abort();
    return ok;
}

XJString XJQSocket::GetPeerAddress() const
{
    // Empty when there is no connection, since Qt then has no peer address.
    return XJString(m_pSocket->peerAddress().toString().toLatin1().constData());
}

void XJQSocket::slotHostFound()
{
    Info(XJString("Host found"));
}

void XJQSocket::socketConnected()
{
    Info(XJString("Connected to server\n"));
    emit signalConnected();
}

void XJQSocket::socketConnectionClosed()
{
    Info(XJString("Connection closed by the server\n"));
    emit signalConnectionClosed();
}

void XJQSocket::socketClosed()
{
    // Undoes the connection made in Close(), so that the end of a later connection on the same
    // socket is not reported here.
    disconnect(m_pSocket, &QTcpSocket::disconnected, this, &XJQSocket::socketClosed);
    Info(XJString("Connection closed\n"));
}

void XJQSocket::socketError(int error)
{
    // The peer closing is reported by the closed signal, not as an error;
    // a wait for bytes that ended without any is the socket's way of
    // saying so, while the receive keeps its own time limit.
    if (error == QAbstractSocket::RemoteHostClosedError ||
        error == QAbstractSocket::SocketTimeoutError)
        return;
    // The number sent out is the translated one where a translation exists, otherwise Qt's own.
    const int code = XJQSocketImpl::ErrorCode(error);
    AsyncError(code, XJString::Format("Error: %s (number %d)\n", XJQSocketImpl::ErrorName(code),
                                      code));
}

// Only reports; the attempt itself goes on and may still succeed. A later ConnectToHost() without
// a limit sets m_iConnectTimeout to 0, which silences a timer still running from before.
void XJQSocket::slotConnectionTimeoutCheck()
{
    if (m_iConnectTimeout > 0 && m_pSocket->state() == QAbstractSocket::ConnectingState)
        AsyncError(kErrSocketTimeout, XJString::Format("Connection timeout after %d milliseconds.\n",
                                           m_iConnectTimeout));
}
