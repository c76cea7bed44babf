// The client of a remote-visualization master server: it is given a client
// id, learns the file masks the server offers, lists the remote directories,
// fetches previews and asks the server to open a file, whose data server it
// then names. Slot calls become command packets, reply packets become
// signals, and every failure is one XJRMXMasterClientError. Main thread only.
//
// Replies are read with their counts checked against the bytes they came
// with: a reply that claims more than it carries is refused as a whole.
#ifndef XJRMXMASTERCLIENT_H
#define XJRMXMASTERCLIENT_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <QObject>

class XJQCSDataPacket;
class XJQSocket;

// The messages of the master server, both directions. Decoders reset the
// read position first and fail, leaving their outputs as they were, on a
// body that does not fit the packet.
namespace XJRMXMasterProtocol
{
enum
{
    kCommandType = 2,
    kGetRemoteDirectories = 10001,
    kOpenRemoteAnalysisFile = 10002,
    kGetFilePreview = 10003,
    kGetFilemasks = 10004,
    kOperationsCompleted = 10005,

    kReplyRemoteDirectories = 201,
    kReplyRemoteAnalysisFileOpened = 202,
    kReplyClientID = 203,
    kReplyFilePreview = 204,
    kReplyFilemasks = 205,
    kReplyError = 999
};

// Client side.
void EncodeGetRemoteDirectories(XJQCSDataPacket& p, int clientID, const XJString& masks);
void EncodeOpenRemoteAnalysisFile(XJQCSDataPacket& p, int clientID, int mode, bool compression,
                                  const XJString& fileName, const XJString& clientText);
void EncodeGetFilePreview(XJQCSDataPacket& p, int clientID, const XJString& fileName);
void EncodeGetFilemasks(XJQCSDataPacket& p, int clientID, const XJString& clientText);
void EncodeOperationsCompleted(XJQCSDataPacket& p, int clientID);
bool DecodeRemoteDirectories(XJQCSDataPacket& p, XJStringArray& entries);
bool DecodeRemoteAnalysisFileOpened(XJQCSDataPacket& p, XJString& host, int* port);
bool DecodeClientID(XJQCSDataPacket& p, int* clientID);
bool DecodeFilePreview(XJQCSDataPacket& p, int* width, int* height, XJUbyteArray& image);
bool DecodeFilemasksInfo(XJQCSDataPacket& p, XJStringArray& masks, XJStringArray& labels);

// Server side.
bool DecodeOpenRemoteAnalysisFile(XJQCSDataPacket& p, int* clientID, int* mode,
                                  bool* compression, XJString& fileName, XJString& clientText);
// 10001, 10003 and 10004: the client id and one string.
bool DecodeStringCommand(XJQCSDataPacket& p, int* clientID, XJString& text);
bool DecodeOperationsCompleted(XJQCSDataPacket& p, int* clientID);
void EncodeError(XJQCSDataPacket& p, int errorCode, const XJString& text);
void EncodeRemoteAnalysisFileOpened(XJQCSDataPacket& p, const XJString& host, int port);
void EncodeClientID(XJQCSDataPacket& p, int clientID);
void EncodeFilePreview(XJQCSDataPacket& p, int width, int height, const XJUbyteArray& image);
void EncodeFilePreview(XJQCSDataPacket& p, int width, int height, const unsigned char* bytes,
                       int count);
void EncodeFilemasksInfo(XJQCSDataPacket& p, const XJStringArray& masks,
                         const XJStringArray& labels);
// The listing entries as they are, one string each.
void EncodeRemoteDirectoryEntries(XJQCSDataPacket& p, const XJStringArray& entries);
// Appends the listing of one directory tree: "|", the directory's entry,
// its subdirectories' listings, its files matching the masks (wildcards
// separated by blanks; none matches every file), "?". A root's entry
// carries its display name, or "[...]" and its last path component when
// that is empty. A directory met again through a link is listed once.
// False when the directory cannot be read.
bool ListRemoteDirectory(const XJString& directory, bool root, const XJString& displayName,
                         const XJString& masks, XJStringArray& entries);
// Reply 201 with the listings of the root directories (display names by
// position; a missing one counts as empty). Roots that cannot be read are
// left out.
void EncodeRemoteDirectories(XJQCSDataPacket& p, const XJStringArray& roots,
                             const XJStringArray& displayNames, const XJString& masks);
} // namespace XJRMXMasterProtocol

class XJRMXMasterClientError
{
  public:
    enum Kind
    {
        kSocketError = 0,
        kCommandSendError = 1,
        kUnknownPacket = 2,
        kClientIDError = 3,
        kServerError = 4,
        kNoConnection = 5
    };
    XJRMXMasterClientError() : m_iKind(-1), m_iCode(-1) {}
    XJRMXMasterClientError(int kind, const XJString& message, int code = -1);

    int GetKind() const { return m_iKind; }
    int GetCode() const { return m_iCode; }
    const XJString& GetMessage() const { return m_sMessage; }
    const XJString& GetFullText() const { return m_sFullText; }
    // "XJRMXMC_..." for a kind, "" outside the table.
    static const char* KindName(int kind);

  private:
    int m_iKind;
    int m_iCode;
    XJString m_sMessage;
    XJString m_sFullText;
};

class XJRMXMasterClient : public QObject, public XJErrorBase
{
    Q_OBJECT
  public:
    explicit XJRMXMasterClient(const XJString& clientText);
    ~XJRMXMasterClient() override;

    bool SendCommandToMasterServer(const XJQCSDataPacket& packet);

    int GetClientID() const { return m_iClientID; }
    const XJStringArray& GetRemoteDirectories() const { return m_asRemoteDirectories; }
    const XJStringArray& GetFilemasks() const { return m_asFilemasks; }
    const XJStringArray& GetFilemaskLabels() const { return m_asFilemaskLabels; }
    XJQSocket* GetSocket() const { return m_pSocket; }

  signals:
    void signalRemoteAnalysisFileOpened(const XJString& sHost, int iPort);
    void signalRemoteDirectoriesReceived(const XJStringArray& asRemoteDirectories);
    void signalFilemasksInfoReceived(const XJStringArray& asFilemasks,
                                     const XJStringArray& asFilemaskLabels);
    void signalFilePreviewReceived(int iW, int iH, const XJUbyteArray& auPreviewImage);
    void signalRemoteClientIDAssigned(int iClientID);
    void signalErrorOccured(const XJRMXMasterClientError& errorID);

  private slots:
    void slotShowSocketInfo(const XJString& sText);
    void slotShowSocketError(int iErr, const XJString& sError);
    void slotPacketReceived(const XJQCSDataPacket* pPacket);

  public slots:
    void slotConnectToMasterServer(const XJString& sHost, int iPort);
    void slotGetRemoteDirectories(const XJString& sFileMasks);
    void slotOpenRemoteAnalysisFile(const XJString& sFileName, int iMode, bool bCompression);
    void slotGetFilePreview(const XJString& sFileName);
    void slotGetFilemasks();
    void slotOperationsCompleted();

  private:
    void ReportError(int kind, const XJString& message, int code = -1);
    void RefuseReply(const XJQCSDataPacket& packet);

    XJQSocket* m_pSocket;
    int m_iClientID;
    XJStringArray m_asRemoteDirectories;
    XJStringArray m_asFilemasks;
    XJStringArray m_asFilemaskLabels;
    XJString m_sClientText;
};

#endif
