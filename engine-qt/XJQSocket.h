// One TCP connection that carries packets: connects (with an optional
// connect time-out check), sends packets, assembles incoming packets from
// the byte stream as they arrive and hands them out through a signal, and
// offers a blocking receive for request and reply. Texts go to an optional
// message proxy and to signals; errors of the blocking operations are raised
// on the socket's error base. Main thread only.
//
// A peer's header is not trusted: a data block or an announced uncompressed
// size above the maximum packet size is refused before anything is allocated
// for it, as a block that cannot be sized is. A refused header is consumed
// and the next bytes are read as a new header; the connection stays.
#ifndef XJQSOCKET_H
#define XJQSOCKET_H

#include "XJOError.h"
#include "XJOString.h"
#include "XJQCSDataPacket.h"

#include <QElapsedTimer>
#include <QObject>

// The socket's own codes, as its peers and the connection dialogs know them;
// the texts stay where each is raised.
// Qt's socket errors that the peers know by numbers of their own; any other
// keeps Qt's number.
constexpr int kErrSocketRefused = 0;
constexpr int kErrSocketHostNotFound = 1;
constexpr int kErrSocketReadFailed = 2;
constexpr int kErrSocketIllegalHeader = 10002;    // a header this protocol does not know
constexpr int kErrSocketIllegalBlockSize = 10004; // a data block size below zero
constexpr int kErrSocketIllegalCommand = 10005;   // the peer refused the command
constexpr int kErrSocketSend = 10007;             // a packet could not be sent
constexpr int kErrSocketRead = 10008;             // reading failed or the connection was lost
constexpr int kErrSocketNotConnected = 10009;     // no connection to the server
constexpr int kErrSocketTimeout = 10010;          // connecting or waiting took too long

class QTcpSocket;
class XJProgress;
class XJQCSMessageProxy;

class XJQSocket : public QObject, public XJErrorBase
{
    Q_OBJECT
  public:
    enum
    {
        // Largest data block a peer may announce, by default.
        kDefaultMaxPacketSize = 256 * 1024 * 1024
    };

    explicit XJQSocket(XJQCSMessageProxy* proxy, QObject* parent = nullptr);
    // Adopts an already connected socket descriptor; host names are then not
    // resolved by this object.
    XJQSocket(qintptr descriptor, XJQCSMessageProxy* proxy, QObject* parent = nullptr);
    ~XJQSocket() override;

    void ConnectToHost(const XJString& host, int port, int timeoutMs);
    bool Close();
    bool IsConnected() const;
    bool WaitForConnected(XJProgress* progress, unsigned timeoutMs);
    bool WaitForClosed(XJProgress* progress, unsigned timeoutMs);

    bool SendCommand(const XJString& text);
    bool SendCommand(const XJQCSDataPacket& packet);
    bool SendPacket(const XJQCSDataPacket& packet);
    // A time-out of 0 or less waits without limit.
    bool ReceivePacket(XJQCSDataPacket& reply, XJProgress* progress, int timeoutMs);
    bool SendCommandAndReceive(const XJString& text, XJQCSDataPacket& reply, XJProgress* progress);
    bool SendCommandAndReceive(const XJQCSDataPacket& packet, XJQCSDataPacket& reply,
                               XJProgress* progress);
    bool VerifyConnection(XJProgress* progress, int timeoutMs);
    static bool CanConnect(const XJString& host, int port, XJProgress* progress, int timeoutMs);

    XJQCSMessageProxy* GetMessageProxy() const { return m_pProxy; }
    bool GetResolveHostNames() const { return m_bResolveHostNames; }
    void SetResolveHostNames(bool on) { m_bResolveHostNames = on; }
    XJString GetPeerAddress() const;
    bool IsCommandPending() const { return m_bCommandPending; }

    // The setting that bounds what a damaged or hostile header may make this
    // side allocate: data size and uncompressed size alike.
    int GetMaxPacketSize() const { return m_iMaxPacketSize; }
    void SetMaxPacketSize(int bytes) { m_iMaxPacketSize = bytes > 0 ? bytes : 0; }

    // The one socket every connection of this object goes through.
    QTcpSocket* GetSocket() const { return m_pSocket; }

  signals:
    void signalConnected();
    void signalConnectionClosed();
    void signalPacketReceived(XJQSocket* socket, const XJQCSDataPacket* packet);
    void signalError(int code, const XJString& text);
    void signalInfoMsg(const XJString& text);

  private slots:
    void socketReadyRead();
    void slotHostFound();
    void socketConnected();
    void socketConnectionClosed();
    void socketClosed();
    void socketError(int error);
    void slotConnectionTimeoutCheck();

  private:
    void Init();
    void ResetReceiveState();
    bool ReceiveStep();
    // The header errors: reported, the receive state reset to await the
    // next header.
    bool RefuseHeader(int code, const XJString& text);
    void Info(const XJString& text);
    void AsyncError(int code, const XJString& text);
    void ClearReplyTarget();

    QTcpSocket* m_pSocket;
    XJQCSMessageProxy* m_pProxy;
    bool m_bResolveHostNames;
    bool m_bCommandPending;
    XJQCSDataPacket m_receive;
    bool m_bHeaderRead;
    int m_iReceived;
    int m_iDataSize;
    int m_iUncompressedSize;
    QElapsedTimer m_receiveTimer;
    XJQCSDataPacket* m_pReplyTarget;
    bool m_bReplyArrived;
    // A receive step failed while a blocking receive waited.
    bool m_bStepFailed;
    bool m_bInStep;
    int m_iConnectTimeout;
    int m_iMaxPacketSize;
};

#endif
