// A data interface whose data lives on a remote data server: every read of
// the data-interface contract is one request and one reply over a packet
// socket. It opens no files and is never offered one.
//
// A reply reaches the caller's object only when the whole body fits: one
// whose counts or indices do not fit fails with 1300 and leaves the caller's
// object as it was, so nothing half-read reaches the data model.
#ifndef XJRMXINTERFACE_H
#define XJRMXINTERFACE_H

#include "XJODataInterface.h"

#include <QObject>

class XJQCSDataPacket;
class XJQCSMessageProxy;
class XJQSocket;

class XJRMXInterface : public QObject, public XJDataInterface
{
    Q_OBJECT
  public:
    enum
    {
        kKindID = 999,
        kInterfaceError = 1300
    };

    XJRMXInterface(XJCorvexAPIInstance* instance, XJQCSMessageProxy* proxy);
    ~XJRMXInterface() override;

    XJDataInterfaceInfo GetInterfaceInfo() const override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override;

    bool Open(const XJStringArray& fileNames, XJProgress* progress) override;
    bool Close() override;
    bool GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress) override;
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress* progress) override;
    bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress) override;
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                   XJProgress* progress) override;
    bool GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                   XJProgress* progress) override;
    bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                         XJProgress* progress) override;
    bool GetTransformations(const XJFEMResultSpec& spec, XJDataTransformations* result,
                            XJProgress* progress) override;
    bool Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
               XJProgress* progress) override;
    bool GetProperties(XJPropertyGroupAPI* properties) override;
    // The derived objects a server offers already computed; the int is the
    // frame's ID (the particle trace's is only passed on).
    bool GetCutPlane(XJFrame* frame, XJCutPlane* settings, int frameID, int partID,
                     XJDisplayCutPlane* cutPlane) override;
    bool GetCutSurface(XJFrame* frame, XJCutSurface* settings, int frameID, int partID,
                       XJDisplayCutSurface* cutSurface) override;
    bool GetIsoSurface(XJFrame* frame, XJIsoSurface* settings, int frameID, int partID,
                       XJDisplayIsoSurface* isoSurface) override;
    bool GetParticleTrace(XJFrame* frame, XJParticleTrace* settings, int argument,
                          XJDisplayParticleTrace* trace) override;

    // Without a progress object nothing could stop the wait for the
    // server's answer: it then gives up after the unattended time-out.
    bool Connect(const XJString& host, unsigned short port, XJProgress* progress);
    void SetUnattendedTimeout(int ms) { m_iUnattendedTimeout = ms > 0 ? ms : kUnattendedTimeout; }
    int GetUnattendedTimeout() const { return m_iUnattendedTimeout; }
    bool ExecuteCommand(const XJQCSDataPacket& request, XJQCSDataPacket& reply,
                        XJProgress* progress);
    bool ReloadAnalysisFile(XJProgress* progress);
    bool Disconnect();
    // A packet of type 998, id 1, no data, sent without awaiting a reply.
    bool SendType998Packet();
    // One packet received without time-out: "Packet received!", "Error
    // receiving packet" or "No Socket".
    XJString ReceivePacketStatus();
    static bool IsReloadRequest(const XJQCSDataPacket& packet);

    XJQSocket* GetSocket() const { return m_pSocket; }

  private slots:
    void slotAsyncPacketReceived(XJQSocket* socket, const XJQCSDataPacket* packet);

  private:
    // Send, and on an exchange failure 1300 with the socket's error as cause.
    bool Exchange(const XJQCSDataPacket& request, XJQCSDataPacket& reply, XJProgress* progress,
                  const char* where);
    void Timing(const char* prefix, int elapsedMs, const XJQCSDataPacket& reply) const;

    XJQSocket* m_pSocket;
    enum
    {
        kUnattendedTimeout = 30000
    };
    int m_iUnattendedTimeout = kUnattendedTimeout;
};

#endif
