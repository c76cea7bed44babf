/*
 * Turns slot calls into command packets and reply packets into signals, and also holds the
 * server's half of the same protocol, including the walk that flattens a directory tree into a
 * list of strings. A command passes from a slot through its encoder to the shared send method; a
 * reply comes in from the socket, is copied, picked by packet type, decoded and announced. Encoder
 * and decoder of a message must add and take the fields in the same order. The client ID ties a
 * session together: it is -1 until the server assigns one, goes into the commands sent, and
 * returns to -1 on a new connection or on completion.
 */
#include "XJRMXMasterClient.h"

#include "XJQCSDataPacket.h"
#include "XJQSocket.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace XJRMXMasterProtocol
{
namespace
{
// Commands share one type and differ by packet ID, while replies differ by type. The client ID is
// the first field of a command body, so encoders add their own fields after this call.
void StartCommand(XJQCSDataPacket& p, int id, int clientID)
{
    p.Reset();
    p.SetType(kCommandType);
    p.SetID(id);
    p.AddInt(clientID);
}

// Leaves the packet ID to the caller; EncodeError uses it to carry the error code.
void StartReply(XJQCSDataPacket& p, int type)
{
    p.Reset();
    p.SetType(type);
}

// A string read that stayed inside the block.
bool TakeString(XJQCSDataPacket& p, XJString& out)
{
    // The target is overwritten even when the read fails, so decoders pass a local string here and
    // copy it out once the whole body has been read.
    out = p.GetString();
    return !p.HasReadPastEnd();
}

bool TakeInt(XJQCSDataPacket& p, int* out)
{
    // The read itself gives no failure result, so the value is handed on after the past-end check.
    // On failure the caller's variable keeps its old value, which DecodeClientID and
    // DecodeOperationsCompleted rely on.
    const int v = p.GetInt();
    if (p.HasReadPastEnd())
        return false;
    *out = v;
    return true;
}

// A count of items of at least minItemBytes each must fit what is left;
// a peer's count is never trusted to size anything.
bool TakeCount(XJQCSDataPacket& p, int minItemBytes, int* count)
{
    int n = 0;
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // overflowing. With 20 bytes left and 8 per item, 20 / 8 is 2, so a count of 2 passes and 3 is
    // refused.
    if (!TakeInt(p, &n) || n < 0 || n > p.GetBytesLeft() / minItemBytes)
        return false;
    *count = n;
    return true;
}

// Deals strings out in turn to the arrays: with n = 2 and stride = 2, strings 0 and 2 go to
// arrays[0], strings 1 and 3 to arrays[1]. A failure part way leaves the arrays partly filled, so
// callers pass local ones.
bool TakeStrings(XJQCSDataPacket& p, int n, int stride, XJStringArray* arrays[])
{
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < stride; ++k)
        {
            XJString s;
            if (!TakeString(p, s) || !arrays[k]->Add(s))
                return false;
        }
    return true;
}
} // namespace

void EncodeGetRemoteDirectories(XJQCSDataPacket& p, int clientID, const XJString& masks)
{
    StartCommand(p, kGetRemoteDirectories, clientID);
    p.AddString(masks);
}

void EncodeOpenRemoteAnalysisFile(XJQCSDataPacket& p, int clientID, int mode, bool compression,
                                  const XJString& fileName, const XJString& clientText)
{
    StartCommand(p, kOpenRemoteAnalysisFile, clientID);
    // This switches on compression of the command packet itself, whatever the compression argument
    // says; that argument is a request to the server and travels as a byte in the body.
    p.SetCompressed(true);
    p.AddInt(mode);
    p.AddByte(compression ? 1 : 0);
    p.AddString(fileName);
    p.AddString(clientText);
}

void EncodeGetFilePreview(XJQCSDataPacket& p, int clientID, const XJString& fileName)
{
    StartCommand(p, kGetFilePreview, clientID);
    p.AddString(fileName);
}

void EncodeGetFilemasks(XJQCSDataPacket& p, int clientID, const XJString& clientText)
{
    StartCommand(p, kGetFilemasks, clientID);
    p.SetCompressed(true);
    p.AddString(clientText);
}

void EncodeOperationsCompleted(XJQCSDataPacket& p, int clientID)
{
    StartCommand(p, kOperationsCompleted, clientID);
}

bool DecodeRemoteDirectories(XJQCSDataPacket& p, XJStringArray& entries)
{
    p.ResetReadPosition();
    // Collected locally and assigned at the end, so a listing that breaks off in the middle leaves
    // the caller's array alone.
    XJStringArray got;
    // Fewer than four bytes is an empty listing.
    if (p.GetDataSize() >= 4)
    {
        int n = 0;
        XJStringArray* out[] = {&got};
        // Four is the least a string is taken to occupy in the body, so it bounds the count before
        // any string is read.
        if (!TakeCount(p, 4, &n) || !TakeStrings(p, n, 1, out))
            return false;
    }
    entries = got;
    return true;
}

bool DecodeRemoteAnalysisFileOpened(XJQCSDataPacket& p, XJString& host, int* port)
{
    p.ResetReadPosition();
    XJString h;
    int v = 0;
    if (!TakeString(p, h) || !TakeInt(p, &v))
        return false;
    host = h;
    *port = v;
    return true;
}

bool DecodeClientID(XJQCSDataPacket& p, int* clientID)
{
    p.ResetReadPosition();
    return TakeInt(p, clientID);
}

bool DecodeFilePreview(XJQCSDataPacket& p, int* width, int* height, XJUbyteArray& image)
{
    p.ResetReadPosition();
    int w = 0, h = 0;
    XJUbyteArray bytes;
    // The order of the tests is the order of the fields: width, height, then the image bytes.
    if (!TakeInt(p, &w) || !TakeInt(p, &h) || !p.GetByteArray(bytes) || p.HasReadPastEnd())
        return false;
    *width = w;
    *height = h;
    image = bytes;
    return true;
}

bool DecodeFilemasksInfo(XJQCSDataPacket& p, XJStringArray& masks, XJStringArray& labels)
{
    p.ResetReadPosition();
    int n = 0;
    XJStringArray m, l;
    XJStringArray* out[] = {&m, &l};
    // Each item is a mask and its label, two strings of at least four bytes, hence 8 bytes and a
    // stride of 2. The two arrays therefore come out equally long.
    if (!TakeCount(p, 8, &n) || !TakeStrings(p, n, 2, out))
        return false;
    masks = m;
    labels = l;
    return true;
}

bool DecodeOpenRemoteAnalysisFile(XJQCSDataPacket& p, int* clientID, int* mode,
                                  bool* compression, XJString& fileName, XJString& clientText)
{
    p.ResetReadPosition();
    // The ID is compared before the body is read, since another command's fields would be taken
    // for these.
    if (p.GetID() != kOpenRemoteAnalysisFile)
        return false;
    int id = 0, m = 0;
    XJString f, t;
    if (!TakeInt(p, &id) || !TakeInt(p, &m))
        return false;
    // A byte read gives no failure result, so the past-end test has to follow it before the
    // strings are taken. Any value but 0 counts as true.
    const unsigned char c = p.GetByte();
    if (p.HasReadPastEnd() || !TakeString(p, f) || !TakeString(p, t))
        return false;
    *clientID = id;
    *mode = m;
    *compression = c != 0;
    fileName = f;
    clientText = t;
    return true;
}

// Serves three commands with the same body. The text is a mask list, a file name or the client
// text depending on the command, so the caller has to look at the packet ID to know which.
bool DecodeStringCommand(XJQCSDataPacket& p, int* clientID, XJString& text)
{
    p.ResetReadPosition();
    const int id = p.GetID();
    if (id != kGetRemoteDirectories && id != kGetFilePreview && id != kGetFilemasks)
        return false;
    int c = 0;
    XJString s;
    if (!TakeInt(p, &c) || !TakeString(p, s))
        return false;
    *clientID = c;
    text = s;
    return true;
}

bool DecodeOperationsCompleted(XJQCSDataPacket& p, int* clientID)
{
    p.ResetReadPosition();
    // The ID test comes first and short-circuits, so the body of another command is not read and
    // the output stays untouched.
    return p.GetID() == kOperationsCompleted && TakeInt(p, clientID);
}

void EncodeError(XJQCSDataPacket& p, int errorCode, const XJString& text)
{
    StartReply(p, kReplyError);
    // The error code travels in the packet ID and the text is the whole body; the client's error
    // branch reads them back from the same two places.
    p.SetID(errorCode);
    p.SetDataFromString(text);
}

void EncodeRemoteAnalysisFileOpened(XJQCSDataPacket& p, const XJString& host, int port)
{
    StartReply(p, kReplyRemoteAnalysisFileOpened);
    p.AddString(host);
    p.AddInt(port);
}

void EncodeClientID(XJQCSDataPacket& p, int clientID)
{
    StartReply(p, kReplyClientID);
    p.AddInt(clientID);
}

void EncodeFilePreview(XJQCSDataPacket& p, int width, int height, const XJUbyteArray& image)
{
    EncodeFilePreview(p, width, height, image.GetData(), image.GetNumItems());
}

void EncodeFilePreview(XJQCSDataPacket& p, int width, int height, const unsigned char* bytes,
                       int count)
{
    StartReply(p, kReplyFilePreview);
    p.AddInt(width);
    p.AddInt(height);
    // A null pointer is sent as an image of zero bytes, whatever count says.
    p.AddByteArray(bytes, bytes ? count : 0);
}

void EncodeFilemasksInfo(XJQCSDataPacket& p, const XJStringArray& masks,
                         const XJStringArray& labels)
{
    StartReply(p, kReplyFilemasks);
    // The masks set the number of pairs. A mask without a label gets a filler string so that the
    // reader's pairs stay in step, and labels beyond the last mask are dropped.
    const int n = masks.GetNumItems();
    p.AddInt(n);
    for (int i = 0; i < n; ++i)
    {
        p.AddString(masks[i]);
        p.AddString(i < labels.GetNumItems() ? labels[i] : XJString(""));
    }
}

void EncodeRemoteDirectoryEntries(XJQCSDataPacket& p, const XJStringArray& entries)
{
    StartReply(p, kReplyRemoteDirectories);
    p.AddInt(entries.GetNumItems());
    for (int i = 0; i < entries.GetNumItems(); ++i)
        p.AddString(entries[i]);
}
} // namespace XJRMXMasterProtocol

namespace XJRMXMasterListing
{
XJString ToXJ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

// Writes one directory as a bracketed block and calls itself for the subdirectories, so blocks
// nest. A root /data with one subdirectory a and no files gives "|", "/data*[...]/data", "|",
// "/data/a", "?", "?". The visited set is shared by the whole walk.
void List(const QString& path, bool root, const QString& displayName, const QStringList& masks,
          QSet<QString>& visited, XJStringArray& entries)
{
    QString trimmed = path;
    // Trailing separators would give an empty last component and doubled slashes below. The size
    // test keeps a lone "/" from being trimmed to nothing.
    while (trimmed.size() > 1 && (trimmed.endsWith('/') || trimmed.endsWith('\\')))
        trimmed.chop(1);
    QDir dir(trimmed);
    // A link back up the tree would list forever.
    const QString canonical = QFileInfo(trimmed).canonicalFilePath();
    // The canonical path is empty for something that does not exist, such as a dangling link.
    // Returning before the "|" is added means a skipped directory leaves no half-open block.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    // Must come before the recursion; otherwise a link to this directory found further down would
    // not be recognized.
    visited.insert(canonical);
    entries.Add(XJString("|"));
    if (root)
    {
        QString shown = displayName;
        if (shown.isEmpty())
        {
            // The slash is kept as part of the shown name: /data/run gives "[...]/run", and the
            // entry becomes "/data/run*[...]/run".
            const int slash = trimmed.lastIndexOf('/');
            shown = QStringLiteral("[...]") + (slash >= 0 ? trimmed.mid(slash) : trimmed);
        }
        entries.Add(ToXJ(trimmed + QLatin1Char('*') + shown));
    }
    else
        entries.Add(ToXJ(trimmed));
    // For "/" the parent is left empty, so that joining with a slash gives "/usr" and not "//usr".
    const QString parent = trimmed == QLatin1String("/") ? QString() : trimmed;
    // The masks are not applied here, so directories are searched whatever their names and
    // matching files deep in the tree are found.
    const QStringList subdirectories =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subdirectories)
        List(parent + QLatin1Char('/') + name, false, QString(), masks, visited, entries);
    // Files follow the nested blocks, so a reader must track the "|" and "?" pairs to know which
    // directory a file belongs to.
    const QFileInfoList files =
        dir.entryInfoList(masks, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        // The size in full: a file past 2 GB must not show a negative one.
        entries.Add(ToXJ(QStringLiteral("%1*%2*%3")
                             .arg(file.fileName())
                             .arg(file.size())
                             .arg(file.lastModified().toString(Qt::ISODate))));
    entries.Add(XJString("?"));
}

QStringList Masks(const XJString& masks)
{
    // Skipping empty parts keeps doubled blanks from producing empty patterns. "*.a  *.b" gives
    // two masks; a string of blanks gives an empty list.
    return QString::fromLocal8Bit(~masks).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace XJRMXMasterListing

namespace XJRMXMasterProtocol
{
bool ListRemoteDirectory(const XJString& directory, bool root, const XJString& displayName,
                         const XJString& masks, XJStringArray& entries)
{
    const QString path = QString::fromLocal8Bit(~directory);
    // Checked before the walk starts, so a refused directory adds nothing to the entries.
    // Subdirectories do not pass through this test.
    if (path.isEmpty() || !QFileInfo(path).isDir() || !QFileInfo(path).isReadable())
        return false;
    // The set starts empty for each call, so two roots that overlap are each listed in full.
    QSet<QString> visited;
    XJRMXMasterListing::List(path, root, QString::fromLocal8Bit(~displayName),
                             XJRMXMasterListing::Masks(masks), visited, entries);
    return true;
}

void EncodeRemoteDirectories(XJQCSDataPacket& p, const XJStringArray& roots,
                             const XJStringArray& displayNames, const XJString& masks)
{
    XJStringArray entries;
    // The result of each call is ignored on purpose of the format: an unreadable root simply
    // contributes no block. The others append to the same array in order.
    for (int i = 0; i < roots.GetNumItems(); ++i)
        ListRemoteDirectory(roots[i], true,
                            i < displayNames.GetNumItems() ? displayNames[i] : XJString(""), masks,
                            entries);
    EncodeRemoteDirectoryEntries(p, entries);
}
} // namespace XJRMXMasterProtocol

// ---------------------------------------------------------------------------

namespace
{
// Indexed by XJRMXMasterClientError::Kind, so the order here must follow the enum, and the bound
// in KindName must follow the size.
const char* const kMasterClientErrorNames[6] = {
    "XJRMXMC_SOCKET_ERROR",   "XJRMXMC_COMMAND_SEND_ERROR", "XJRMXMC_UNKNOWN_PACKET",
    "XJRMXMC_CLIENT_ID_ERROR", "XJRMXMC_RMXMS_ERROR",       "XJRMXMC_NO_CONNECTION"};
}

const char* XJRMXMasterClientError::KindName(int kind)
{
    return kind >= 0 && kind < 6 ? kMasterClientErrorNames[kind] : "";
}

XJRMXMasterClientError::XJRMXMasterClientError(int kind, const XJString& message, int code)
    : m_iKind(kind), m_iCode(code), m_sMessage(message)
{
    // Kind 0 with the message "x" gives "XJRMXMC_SOCKET_ERROR: x". A kind outside the table leaves
    // the part before the colon empty.
    m_sFullText = XJString(KindName(kind));
    m_sFullText += ": ";
    m_sFullText += message;
}

XJRMXMasterClient::XJRMXMasterClient(const XJString& clientText)
    : QObject(nullptr), m_pSocket(new XJQSocket(nullptr)), m_iClientID(-1),
      m_sClientText(clientText)
{
    // The lambda drops the socket argument, which the slot does not take. Passing this as context
    // ends the connection when the client is destroyed.
    connect(m_pSocket, &XJQSocket::signalPacketReceived, this,
            [this](XJQSocket*, const XJQCSDataPacket* packet) { slotPacketReceived(packet); });
    connect(m_pSocket, &XJQSocket::signalInfoMsg, this, &XJRMXMasterClient::slotShowSocketInfo);
    connect(m_pSocket, &XJQSocket::signalError, this, &XJRMXMasterClient::slotShowSocketError);
}

XJRMXMasterClient::~XJRMXMasterClient()
{
    // Deleted in the destructor body, while the members that the connected slots use still exist.
    delete m_pSocket;
}

void XJRMXMasterClient::ReportError(int kind, const XJString& message, int code)
{
    const XJRMXMasterClientError error(kind, message, code);
    // Directly connected receivers run here, before the error is pushed to the base class.
    emit signalErrorOccured(error);
    // The message goes in as an argument to "%s", so percent signs in server or socket text are
    // not read as format codes.
    PushGeneralError(XJ_ERROR_LOCATION("XJRMXMasterClient::ReportError"), "%s", ~message);
}

void XJRMXMasterClient::RefuseReply(const XJQCSDataPacket& packet)
{
    ReportError(XJRMXMasterClientError::kUnknownPacket,
                XJString::Format("Received malformed packet (type %i, ID %i).", packet.GetType(),
                                 packet.GetID()));
}

bool XJRMXMasterClient::SendCommandToMasterServer(const XJQCSDataPacket& packet)
{
    // Starts as the no-connection case and changes once the socket turns out to be connected but
    // does not take the command. A preview asked for without a connection is therefore still
    // reported.
    int kind = XJRMXMasterClientError::kNoConnection;
    if (m_pSocket->IsConnected())
    {
        if (m_pSocket->SendCommand(packet))
            return true;
        // A preview asked for while another command awaits its reply is
        // simply dropped.
        if (packet.GetID() == XJRMXMasterProtocol::kGetFilePreview)
            return false;
        kind = XJRMXMasterClientError::kCommandSendError;
    }
    ReportError(kind, XJString::Format("Sending command with type %i ID %i failed.",
                                       packet.GetType(), packet.GetID()));
    return false;
}

void XJRMXMasterClient::slotShowSocketInfo(const XJString&)
{
}

void XJRMXMasterClient::slotShowSocketError(int iErr, const XJString& sError)
{
    ReportError(XJRMXMasterClientError::kSocketError,
                XJString::Format("Socket error (%d): %s", iErr, ~sError), iErr);
}

void XJRMXMasterClient::slotPacketReceived(const XJQCSDataPacket* pPacket)
{
    using namespace XJRMXMasterProtocol;
    if (!pPacket)
        return;
    // The socket's packet is reused for the next one: read a copy.
    XJQCSDataPacket p(*pPacket);
    switch (p.GetType())
    {
    case kReplyRemoteDirectories:
    {
        XJStringArray entries;
        if (!DecodeRemoteDirectories(p, entries))
            return RefuseReply(p);
        // Stored before the signal goes out, so a receiver that calls GetRemoteDirectories sees
        // the same list.
        m_asRemoteDirectories = entries;
        emit signalRemoteDirectoriesReceived(m_asRemoteDirectories);
        return;
    }
    case kReplyRemoteAnalysisFileOpened:
    {
        XJString host;
        int port = 0;
        if (!DecodeRemoteAnalysisFileOpened(p, host, &port))
            return RefuseReply(p);
        emit signalRemoteAnalysisFileOpened(host, port);
        return;
    }
    case kReplyClientID:
    {
        int id = 0;
        if (!DecodeClientID(p, &id))
            return RefuseReply(p);
        // The first ID holds until the connection is reset: after 7 was assigned, a reply with 9
        // reports an error and 7 stays.
        if (m_iClientID != -1)
        {
            ReportError(XJRMXMasterClientError::kClientIDError,
                        XJString::Format("Client ID was already assigned, keeping old ID %i. "
                                         "Ignoring new ID %i.",
                                         m_iClientID, id));
            return;
        }
        // The ID must be set before the mask request, which carries it, and before the signal,
        // whose receivers may read it or send commands.
        m_iClientID = id;
        emit signalRemoteClientIDAssigned(id);
        slotGetFilemasks();
        return;
    }
    case kReplyFilePreview:
    {
        int w = 0, h = 0;
        XJUbyteArray image;
        if (!DecodeFilePreview(p, &w, &h, image))
            return RefuseReply(p);
        emit signalFilePreviewReceived(w, h, image);
        return;
    }
    case kReplyFilemasks:
    {
        XJStringArray masks, labels;
        if (!DecodeFilemasksInfo(p, masks, labels))
            return RefuseReply(p);
        m_asFilemasks = masks;
        m_asFilemaskLabels = labels;
        emit signalFilemasksInfoReceived(m_asFilemasks, m_asFilemaskLabels);
        return;
    }
    case kReplyError:
        ReportError(XJRMXMasterClientError::kServerError,
                    XJString::Format("Server reported an error (%d): %s", p.GetID(),
                                     ~p.GetDataAsString()));
        return;
    default:
        ReportError(XJRMXMasterClientError::kUnknownPacket,
                    XJString::Format("Received unknown packet (type %i, ID %i).", p.GetType(),
                                     p.GetID()));
        return;
    }
}

void XJRMXMasterClient::slotConnectToMasterServer(const XJString& sHost, int iPort)
{
    // Close the old session first and clear its ID; with the ID still set, the new server's ID
    // reply would be refused as a second assignment.
    if (m_iClientID != -1 || m_pSocket->IsConnected())
    {
        m_pSocket->Close();
        m_iClientID = -1;
    }
    m_pSocket->ConnectToHost(sHost, iPort, 5000);
}

// Returns before the answer exists: the listing comes later as a signal, and a failed send is
// reported through signalErrorOccured. Before an ID is assigned the packet carries -1.
void XJRMXMasterClient::slotGetRemoteDirectories(const XJString& sFileMasks)
{
    XJQCSDataPacket p;
    XJRMXMasterProtocol::EncodeGetRemoteDirectories(p, m_iClientID, sFileMasks);
    SendCommandToMasterServer(p);
}

void XJRMXMasterClient::slotOpenRemoteAnalysisFile(const XJString& sFileName, int iMode,
                                                   bool bCompression)
{
    XJQCSDataPacket p;
    XJRMXMasterProtocol::EncodeOpenRemoteAnalysisFile(p, m_iClientID, iMode, bCompression,
                                                      sFileName, m_sClientText);
    SendCommandToMasterServer(p);
}

void XJRMXMasterClient::slotGetFilePreview(const XJString& sFileName)
{
    XJQCSDataPacket p;
    XJRMXMasterProtocol::EncodeGetFilePreview(p, m_iClientID, sFileName);
    SendCommandToMasterServer(p);
}

void XJRMXMasterClient::slotGetFilemasks()
{
    // Masks already received are announced at once, within this call and without a packet. An
    // empty list does not count as received, so the server is asked again.
    if (m_asFilemasks.GetNumItems() > 0)
    {
        emit signalFilemasksInfoReceived(m_asFilemasks, m_asFilemaskLabels);
        return;
    }
    XJQCSDataPacket p;
    XJRMXMasterProtocol::EncodeGetFilemasks(p, m_iClientID, m_sClientText);
    SendCommandToMasterServer(p);
}

void XJRMXMasterClient::slotOperationsCompleted()
{
    // Without an ID there is no session to finish; this also makes a second call in a row do
    // nothing.
    if (m_iClientID == -1)
        return;
    XJQCSDataPacket p;
    XJRMXMasterProtocol::EncodeOperationsCompleted(p, m_iClientID);
    SendCommandToMasterServer(p);
    // The socket is closed and the ID dropped even if the send failed, which has been reported by
    // then.
    m_pSocket->Close();
    m_iClientID = -1;
}
