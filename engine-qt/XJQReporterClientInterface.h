// The report-builder client as far as the application object holds it: its
// message proxy and the signals the application answers. Starting and
// talking to the report builder are not part of this program yet, so these
// signals are only raised by whoever drives the client.
#ifndef XJQREPORTERCLIENTINTERFACE_H
#define XJQREPORTERCLIENTINTERFACE_H

#include "XJOString.h"

#include <QObject>

class XJQCSMessageProxy;
class XJUbyteArray;

class XJQReporterClientInterface : public QObject
{
    Q_OBJECT
  public:
    // The proxy is not owned.
    explicit XJQReporterClientInterface(XJQCSMessageProxy* proxy, QObject* parent = nullptr);
    ~XJQReporterClientInterface() override;

    XJQCSMessageProxy* GetMessageProxy() const { return m_pMessageProxy; }

  signals:
    void signalReporterCommandReceived(const XJString& command);
    void signalReporterResponseReceived(bool response);
    void signalReporterSituationReceived(const XJString& name, const XJUbyteArray& package);
    void signalReporterSituationReceivedForUpdate(const XJString& name,
                                                  const XJUbyteArray& package);
    void signalReporterLaunched();
    void signalReporterExited();

  private:
    XJQCSMessageProxy* m_pMessageProxy;
};

#endif
