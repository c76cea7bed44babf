// The report-builder client over Qt: finds and starts the builder program
// on a free local port, connects to it over a packet socket, sends the
// request packets of the base and waits for their acknowledgements, and
// turns what the builder sends on its own (commands, situations,
// acknowledgements) into signals.
//
// Only a builder that this client started is trusted: the link is made to
// 127.0.0.1, and the listening socket on the port must belong to the
// launched process; anything else listening there is refused.
#ifndef XJQREPORTERCLIENTINTERFACE_H
#define XJQREPORTERCLIENTINTERFACE_H

#include "XJOString.h"
#include "XJReporterClientInterfaceBase.h"

#include <QObject>

class QProcess;
class XJQCSDataPacket;
class XJQCSMessageProxy;
class XJQSocket;
class XJUbyteArray;

class XJQReporterClientInterface : public QObject, public XJReporterClientInterfaceBase
{
    Q_OBJECT
  public:
    enum
    {
        kTypeCheck = 1,
        kTypeRequest = 2,
        kTypeResponse = 1234,
        kTypeCommand = 1235,
        kTypeSituation = 1236,
        kTypeSituationForUpdate = 1237,
        kFirstPort = 50000,
        kPortRange = 15000,
        kAttempts = 4
    };

    // The proxy is not owned.
    explicit XJQReporterClientInterface(XJQCSMessageProxy* proxy, QObject* parent = nullptr);
    ~XJQReporterClientInterface() override;

    XJQCSMessageProxy* GetMessageProxy() const { return m_pMessageProxy; }

    bool Connect(XJProgress* progress) override;
    bool IsConnected() override;
    bool SendPacket(XJIntArray& header, XJUbyteArray& payload, XJProgress* progress,
                    bool waitForAcknowledgement, int timeoutMs) override;
    bool LaunchReporter(const XJString& programPath, XJProgress* progress);

    // The builder program next to this program (or in its folder one level
    // up); empty when there is none.
    static XJString FindReporterProgram(const XJString& programDirectory);
    // Whether the process with the id holds the socket listening on the
    // local TCP port (read from /proc).
    static bool IsListenerOwnedBy(qint64 pid, int port);

    QProcess* GetProcess() const { return m_pProcess; }
    XJQSocket* GetSocket() const { return m_pSocket; }
    int GetPort() const { return m_iPort; }

  signals:
    void signalReporterCommandReceived(const XJString& command);
    void signalReporterResponseReceived(bool response);
    void signalReporterSituationReceived(const XJString& name, const XJUbyteArray& package);
    void signalReporterSituationReceivedForUpdate(const XJString& name,
                                                  const XJUbyteArray& package);
    void signalReporterLaunched();
    void signalReporterExited();

  public slots:
    void slotPacketReceived(XJQSocket* socket, const XJQCSDataPacket* packet);
    void slotReporterExited();

  private:
    bool EnsureSocket();
    void DropSocket();
    void Info(const XJString& text);
    void Error(const XJString& text);

    QProcess* m_pProcess;
    XJQSocket* m_pSocket;
    XJQCSMessageProxy* m_pMessageProxy;
    int m_iPort;
    // Acknowledgement waits under way, and the socket dropped during one:
    // it is deleted when the last wait has left it.
    int m_iWaits;
    XJQSocket* m_pDroppedSocket;
};

#endif
