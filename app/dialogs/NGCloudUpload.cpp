/*
 * Exports the active view to an archive in a temporary folder and uploads it, either through a
 * helper process or with an HTTP POST of its own. Both ways start in Prepare(), which finds the
 * case name and upload id and writes the archive, and then return while the transfer goes on. From
 * there the signals of the process or the reply drive the work: they move the progress display,
 * collect output and finally show a result or report an error. The two ways share the temporary
 * folder, the busy display and EndUpload(), so IsRunning() lets only one transfer run at a time.
 */
#include "NGCloudUpload.h"

#include "EnterUploadIDDialog.h"
#include "NGCMExport.h"
#include "NGCommandHandler.h"
#include "NGCredentialStore.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "TextBrowserWithoutFollowLinks.h"
#include "UploadResultDialog.h"

#include "XJQStatusBar.h"

#include "XJOCommandHandlerBase.h"
#include "XJODatabase.h"
#include "XJOInfoHandler.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

// Stands in the request header and in the body, and the two must agree or the receiver cannot find
// the part. It must not occur inside an archive either.
const char* const NGCloudUpload::kBoundary = "boundary_Corvex89906a4aJn1kvlAG52SFG2AD";

namespace ng_cloud_upload
{
const char* const kCaption = "Upload to BrannicCloud";

// Goes through UTF-8, as FromXJ() does on the way back; the two must keep the same encoding or
// case names outside ASCII would change.
XJString ToXJ(const QString& text)
{
    return XJString(text.toUtf8().constData());
}

QString FromXJ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

bool IsWebLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

// The reason goes into the markup unescaped, so callers pass fixed wording or a number, not text
// received from the service.
QString Failure(const QString& why)
{
    return QStringLiteral("<h1>Upload Failed</h1><p>") + why + QStringLiteral("</p>");
}
} // namespace ng_cloud_upload

namespace ngcu = ng_cloud_upload;

// Escapes the listed ASCII characters of a query value: "a b&c" becomes "a%20b%26c". The percent
// sign is in the list, so "50%" becomes "50%25" and is not taken for the start of an escape.
// Characters outside ASCII stay as they are and are left to QUrl.
QString NGPercentEncode(const QString& text)
{
    static const char kReserved[] = " !#$%&'()*+,/:;<=>?@[]_|";
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar c : text)
    {
        const ushort u = c.unicode();
        // strchr also finds the terminating zero of the list, so a zero character has to be
        // excluded first.
        if (u < 128 && u != 0 && std::strchr(kReserved, static_cast<char>(u)))
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

NGCloudUpload::NGCloudUpload(QWidget* dialogParent)
    : QObject(dialogParent), m_pDialogParent(dialogParent)
{
}

NGCloudUpload::~NGCloudUpload()
{
    // A helper still running is stopped; its archive goes with the folder.
    if (m_pHelper)
    {
        // Disconnecting comes first, because killing the process emits finished and would run
        // slots on an object being destroyed.
        m_pHelper->disconnect(this);
        m_pHelper->kill();
        m_pHelper->waitForFinished(10000);
    }
    if (m_pReply)
    {
        // abort() emits finished as well; while still connected, that would open a result dialog
        // from the destructor.
        m_pReply->disconnect(this);
        m_pReply->abort();
    }
}

QString NGCloudUpload::ApplicationText()
{
    return QStringLiteral("Corvex Pelta (%1.%2.%3)").arg(10).arg(3).arg(1);
}

// Finds the value by searching for quotes, without parsing the JSON. In {"modelKey":"abc"} the
// marker starts at 1 and is 10 long, the next quote is at 12 and the closing one at 16, so mid(13,
// 3) gives "abc". A missing marker or quote gives an empty string, which DirectResultText() treats
// as a failure.
QString NGCloudUpload::ModelKey(const QString& reply)
{
    const QString marker = QStringLiteral("\"modelKey\"");
    const int at = reply.indexOf(marker);
    if (at < 0)
        return QString();
    const int open = reply.indexOf(QLatin1Char('"'), at + marker.size());
    if (open < 0)
        return QString();
    const int close = reply.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return QString();
    return reply.mid(open + 1, close - open - 1);
}

// The flag decides whether the clickable text is the address itself or the word "here"; the
// address is written out below in both cases.
QString NGCloudUpload::SuccessText(const QString& link, bool linkAsText)
{
    // The link comes from outside: only a web address is offered, and it
    // is written as text, so it can neither add markup nor a script.
    if (!ngcu::IsWebLink(link))
        return ngcu::Failure(QStringLiteral("The service gave no valid link to the model."));
    const QString escaped = link.toHtmlEscaped();
    return QStringLiteral("<h1>Upload Successful</h1><p>Click <a href=\"") + escaped +
           QStringLiteral("\">") + (linkAsText ? escaped : QStringLiteral("here")) +
           QStringLiteral("</a> to see your uploaded model.<p>The link to the model is:</p><pre>") +
           escaped + QStringLiteral("</pre>");
}

// The marker is searched for within the first field, so text around it does no harm. Whatever is
// neither success nor failure, "#ERROR" included, reads as a server error.
QString NGCloudUpload::HelperResultText(const QString& marker, const QString& link)
{
    if (marker.contains(QLatin1String("#SUCCESS")))
        return SuccessText(link, true);
    if (marker.contains(QLatin1String("#FAIL")))
        return ngcu::Failure(QStringLiteral("An illegal upload ID was provided."));
    return ngcu::Failure(QStringLiteral("Internal server error."));
}

// Expects the address without a trailing slash, since "/v/" and the key are appended to it.
// Redirects are not followed, so a 302 ends in the default case and is shown with its number.
QString NGCloudUpload::DirectResultText(int status, const QString& address, const QString& key)
{
    switch (status)
    {
    case 200:
        // A success without a key gives no model to look at.
        if (key.isEmpty())
            return ngcu::Failure(QStringLiteral("The service did not name the uploaded model."));
        return SuccessText(address + QStringLiteral("/v/") + key, false);
    case 400:
        return ngcu::Failure(QStringLiteral("An illegal upload ID was provided."));
    case 500:
        return ngcu::Failure(QStringLiteral("Internal server error."));
    default:
        return ngcu::Failure(QStringLiteral("The service answered with status %1.").arg(status));
    }
}

QByteArray NGCloudUpload::MultipartBody(const QByteArray& archive)
{
    QByteArray body;
    // The extra 256 bytes cover the delimiters and part headers, so the archive is not copied
    // again by a growing buffer.
    body.reserve(archive.size() + 256);
    body += "--";
    body += kBoundary;
    body += "\r\nContent-Disposition: form-data; name=\"xjfx\"; filename=\"upload.xjfx\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += archive;
    // The line break before the closing delimiter belongs to the delimiter, not to the archive, so
    // the received file keeps its exact length.
    body += "\r\n--";
    body += kBoundary;
    body += "--\r\n";
    return body;
}

QString NGCloudUpload::GetHelperProgram() const
{
    if (!m_helperProgram.isEmpty())
        return m_helperProgram;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sendToCloud");
}

QString NGCloudUpload::GetServiceAddress() const
{
    return m_address.isEmpty() ? NGGetCloudServiceAddress() : m_address;
}

QString NGCloudUpload::GetTemporaryFile() const
{
    return m_tempFile;
}

// The pointers are the state: each is set when its transfer starts and cleared before EndUpload()
// is called.
bool NGCloudUpload::IsRunning() const
{
    return m_pHelper || m_pReply;
}

void NGCloudUpload::slotBrC_linkClicked(const QString&)
{
    // The browsers only show the links; what opens them is the user's
    // business (copying the address shown below them).
}

QString NGCloudUpload::AskUploadId()
{
    EnterUploadIDDialog dialog(m_pDialogParent);
    dialog.resize(500, 200);
    connect(dialog.m_pLinkBrowser, &TextBrowserWithoutFollowLinks::linkClicked, this,
            &NGCloudUpload::slotBrC_linkClicked);
    // Cancelling gives an empty string, the same as confirming an empty field; GetUploadId() turns
    // both down.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.m_pIdEdit->text();
}

// Prefers the name of the database and falls back to that of the view case if there is none. False
// means that no view is active.
bool NGCloudUpload::GetCaseName(QString& name) const
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!viewCase)
        return false;
    XJDatabase* database = viewCase->GetDatabase();
    name = ngcu::FromXJ(database ? database->GetName() : viewCase->GetName());
    return true;
}

// A missing command handler counts as a failed export, so Prepare() reports both in the same way.
bool NGCloudUpload::ExportView(const QString& file, const QString& caseName)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return false;
    const unsigned int status = handler->GetExportModule().Xjfx(
        ngcu::ToXJ(file), ngcu::ToXJ(caseName), false, XJString("SendToCloud from Corvex Pelta"),
        true, XJString(""), 1, 1, true, true, true, true, 640, 480, false, false, false);
    return status == XJCommandHandlerBase::kStatusSuccess;
}

// Modal: exec() runs an event loop of its own, so process and network slots can be called before
// this returns. Callers must have their state in order beforehand.
void NGCloudUpload::ShowResult(const QString& text, int width, int height)
{
    UploadResultDialog dialog(m_pDialogParent, text, tr(ngcu::kCaption));
    dialog.resize(width, height);
    connect(dialog.m_pLinkBrowser, &TextBrowserWithoutFollowLinks::linkClicked, this,
            &NGCloudUpload::slotBrC_linkClicked);
    dialog.exec();
}

void NGCloudUpload::ReportError(const QString& text)
{
    // Without a user interface link the message is dropped.
    if (NGUILink* link = NGGetUILink())
        link->ReportErrorText(ngcu::ToXJ(text));
}

void NGCloudUpload::ShowInfo(const QString& text)
{
    if (NGUILink* link = NGGetUILink())
        link->ShowInfo(ngcu::ToXJ(text));
}

// Takes the stored id if there is one and otherwise asks, storing the answer so that the next
// upload does not ask again.
QString NGCloudUpload::GetUploadId()
{
    NGCredentialStore store = NGGetCloudCredentialStore();
    QString id = store.Value(QString::fromLatin1(kNGCloudUploadIdEntry)).trimmed();
    if (!id.isEmpty())
        return id;
    const QString typed = AskUploadId().trimmed();
    // Fewer than two characters after trimming is no id; this also catches a cancelled dialog.
    if (typed.size() < 2)
        return QString();
    store.Write(QString::fromLatin1(kNGCloudUploadIdEntry), typed);
    return typed;
}

// Name and id are settled before anything is written, so a missing view or a cancelled question
// leaves no folder behind. On success the archive lies at m_tempFile and the busy display is up.
bool NGCloudUpload::Prepare(QString& uploadId, QString& caseName)
{
    if (!GetCaseName(caseName))
        return false;
    uploadId = GetUploadId();
    if (uploadId.isEmpty())
        return false;
    EndBusy();
    // A private folder of our own: no file of the user's is overwritten,
    // and nobody else can read or swap the archive before it is sent.
    m_pTempDir = std::make_unique<QTemporaryDir>();
    if (!m_pTempDir->isValid())
    {
        m_pTempDir.reset();
        ReportError(QStringLiteral("Error exporting the active view to a XJFx file."));
        return false;
    }
    m_tempFile = m_pTempDir->filePath(QStringLiteral("temp.xjfx"));
    if (!ExportView(m_tempFile, caseName))
    {
        ReportError(QStringLiteral("Error exporting the active view to a XJFx file."));
        EndUpload();
        return false;
    }
    StartBusy(tr("Preparing model for upload to BrannicCloud..."));
    return true;
}

bool NGCloudUpload::SendThroughHelper()
{
    if (IsRunning())
        return false;
    QString uploadId;
    QString caseName;
    if (!Prepare(uploadId, caseName))
        return false;
    const QString program = GetHelperProgram();
    const QString folder = QCoreApplication::applicationDirPath();
    m_pHelper = new QProcess(this);
    // Reset for each run, before the process can deliver output; a flag left from the last upload
    // would make HandleHelperLine() ignore every line.
    m_bHelperResult = false;
    m_helperPending.clear();
    m_pHelper->setWorkingDirectory(folder);
    connect(m_pHelper, &QProcess::readyReadStandardOutput, this,
            &NGCloudUpload::slotBrC_readyReadStdout);
    connect(m_pHelper, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &NGCloudUpload::slotBrC_helperFinished);
    // The id is the user's credential: on the command line every user of
    // the machine could read it, so "-" has the helper read it from its
    // standard input.
    const QStringList arguments = {QStringLiteral("-url"),
                                   GetServiceAddress(),
                                   QStringLiteral("-uploadId"),
                                   QStringLiteral("-"),
                                   QStringLiteral("-uploadApp"),
                                   ApplicationText(),
                                   QStringLiteral("-caseName"),
                                   caseName,
                                   m_tempFile};
    m_pHelper->start(program, arguments);
    if (!m_pHelper->waitForStarted(10000))
    {
        ReportError(QStringLiteral("Error launching SendToCloud Helper Application.\nApp: %1\n"
                                   "Working dir: %2")
                        .arg(program, folder));
        m_pHelper->deleteLater();
        m_pHelper = nullptr;
        EndUpload();
        return false;
    }
    // The line feed ends the id, and closing the channel gives the helper an end of input once the
    // bytes are written.
    m_pHelper->write(uploadId.toUtf8() + '\n');
    m_pHelper->closeWriteChannel();
    return true;
}

// Output arrives in arbitrary pieces. With "#PROGRESS;10\n#PRO" pending, the last line end is at
// 12, so 13 bytes are handled and "#PRO" waits. Cutting at a line end also keeps UTF-8 characters
// whole, as those two bytes never occur inside a longer sequence.
void NGCloudUpload::slotBrC_readyReadStdout()
{
    if (!m_pHelper)
        return;
    m_helperPending += m_pHelper->readAllStandardOutput();
    // A line the helper has not finished yet waits for its end.
    const int end = std::max(m_helperPending.lastIndexOf('\n'), m_helperPending.lastIndexOf('\r'));
    if (end < 0)
        return;
    const QString text = QString::fromUtf8(m_helperPending.left(end + 1));
    m_helperPending.remove(0, end + 1);
    // A CR LF pair yields an empty piece between the two, which is skipped.
    const QStringList lines =
        text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        HandleHelperLine(line);
}

// Fields are separated by semicolons and the first holds the marker. "#PROGRESS;42.5" sets the
// progress to 42.5, and an unreadable number leaves it unchanged. Once a final marker has been
// seen, later lines are ignored.
void NGCloudUpload::HandleHelperLine(const QString& line)
{
    if (m_bHelperResult)
        return;
    const QStringList fields = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (fields.isEmpty())
        return;
    const QString& first = fields[0];
    if (first.contains(QLatin1String("#PROGRESS")))
    {
        bool ok = false;
        const double percent = fields.size() > 1 ? fields[1].toDouble(&ok) : 0;
        if (ok)
            SetProgress(percent);
        return;
    }
    if (first.contains(QLatin1String("#INFO")))
    {
        ShowInfo(line);
        return;
    }
    if (!first.contains(QLatin1String("#SUCCESS")) && !first.contains(QLatin1String("#FAIL")) &&
        !first.contains(QLatin1String("#ERROR")))
        return;
    ShowInfo(line);
    // Set before the dialog opens, because its event loop may deliver more output or the end of
    // the process, and that must neither show a second result nor report a missing one.
    m_bHelperResult = true;
    EndBusy();
    ShowResult(HelperResultText(first, fields.size() > 1 ? fields[1] : QString()), 500, 180);
}

void NGCloudUpload::slotBrC_helperFinished(int exitCode, QProcess::ExitStatus)
{
    if (!m_pHelper)
        return;
    // What it wrote last may have come without a line end.
    m_helperPending += m_pHelper->readAllStandardOutput();
    const QStringList lines =
        QString::fromUtf8(m_helperPending)
            .split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    m_helperPending.clear();
    for (const QString& line : lines)
        HandleHelperLine(line);
    // Checked after the remaining output, so a result in the very last line still counts.
    if (!m_bHelperResult)
        ReportError(QStringLiteral("The SendToCloud Helper Application ended without a result "
                                   "(exit code %1).")
                        .arg(exitCode));
    m_pHelper->deleteLater();
    m_pHelper = nullptr;
    EndUpload();
}

bool NGCloudUpload::SendDirect()
{
    if (IsRunning())
        return false;
    // The address is checked before Prepare(), so an unusable one costs neither a question for the
    // id nor an export.
    const QString address = GetServiceAddress();
    const QUrl base(address);
    // The id is a credential: it goes only to a peer whose certificate was
    // verified.
    if (base.scheme().toLower() != QLatin1String("https") || base.host().isEmpty())
    {
        ReportError(QStringLiteral("Error uploading file to BrannicCloud\n\nThe service address "
                                   "must be an https address: %1")
                        .arg(address));
        return false;
    }
    QString uploadId;
    QString caseName;
    if (!Prepare(uploadId, caseName))
        return false;
    QFile file(m_tempFile);
    if (!file.open(QIODevice::ReadOnly))
    {
        ReportError(QStringLiteral("Error uploading file to BrannicCloud\n\nThe exported file "
                                   "cannot be read: %1")
                        .arg(file.errorString()));
        EndBusy();
        EndUpload();
        return false;
    }
    // The whole body is held in memory, so the archive can be deleted before the transfer starts.
    // The file is closed first, since Windows does not remove an open one.
    const QByteArray body = MultipartBody(file.readAll());
    file.close();
    m_pTempDir.reset();
    m_tempFile.clear();

    QString root = address;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QString target = root + QStringLiteral("/api/v1/models_force_http?uploadId=") +
                           NGPercentEncode(uploadId) + QStringLiteral("&uploadApp=") +
                           NGPercentEncode(ApplicationText()) + QStringLiteral("&name=") +
                           NGPercentEncode(caseName);
    QNetworkRequest request(QUrl(target, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=") + kBoundary);
    // The query carries the upload id, so the request is not repeated at whatever address a
    // redirect names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (!m_pNetwork)
        m_pNetwork = new QNetworkAccessManager(this);
    // The slots add to the text and keep the last status, so both must start empty for each
    // request.
    m_replyText.clear();
    m_status = 0;
    m_pReply = m_pNetwork->post(request, body);
    connect(m_pReply, &QNetworkReply::readyRead, this, &NGCloudUpload::slotBrC_readyRead);
    connect(m_pReply, &QNetworkReply::uploadProgress, this,
            &NGCloudUpload::slotBrC_dataSendProgress);
    connect(m_pReply, &QNetworkReply::finished, this, &NGCloudUpload::slotBrC_done);
    if (m_pBusy)
        XJProgress::MessageText(m_pBusy->GetProgress(),
                                ngcu::ToXJ(tr("Uploading file to BrannicCloud...")));
    SetProgress(0);
    return true;
}

void NGCloudUpload::slotBrC_readyRead()
{
    if (!m_pReply)
        return;
    m_replyText += m_pReply->readAll();
    // The attribute is valid only once the response headers have arrived; until then the status
    // stays 0.
    const QVariant status = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        m_status = status.toInt();
}

void NGCloudUpload::slotBrC_dataSendProgress(qint64 done, qint64 total)
{
    // A total of zero or less, which Qt gives for an empty or unknown size, shows as 100 and
    // avoids a division by zero.
    if (m_pBusy)
        SetProgress(total > 0 ? done * 100.0 / total : 100.0);
}

void NGCloudUpload::slotBrC_done()
{
    QNetworkReply* reply = m_pReply;
    if (!reply)
        return;
    // Cleared first, so the object no longer counts as running. The local pointer stays usable, as
    // deleteLater() does not delete at once.
    m_pReply = nullptr;
    reply->deleteLater();
    m_replyText += reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        m_status = status.toInt();
    EndBusy();
    // An HTTP status is an answer of the service; anything else (no
    // connection, a certificate that does not verify) is a transport error.
    if (reply->error() != QNetworkReply::NoError && m_status == 0)
        ReportError(QStringLiteral("Error uploading file to BrannicCloud\n\n") +
                    reply->errorString());
    else
        ShowResult(
            DirectResultText(m_status,
                             GetServiceAddress().remove(QRegularExpression(QStringLiteral("/+$"))),
                             ModelKey(QString::fromUtf8(m_replyText))),
            450, 180);
    m_replyText.clear();
    m_status = 0;
    EndUpload();
}

void NGCloudUpload::SetProgress(double percent)
{
    // The exact value is kept even without a busy display, while the display gets whole percents
    // with the fraction cut off: 99.9 shows as 99.
    m_progress = percent;
    if (m_pBusy)
        XJProgress::SetPercent(m_pBusy->GetProgress(), static_cast<int>(percent));
}

void NGCloudUpload::StartBusy(const QString& message)
{
    // Ends an old display before the new one is constructed; the assignment below would construct
    // the new one first.
    EndBusy();
    m_pBusy = std::make_unique<XJQBusyOperation>(true, false, true, true);
    XJProgress::MessageText(m_pBusy->GetProgress(), ngcu::ToXJ(message));
    SetProgress(0);
}

void NGCloudUpload::EndBusy()
{
    m_pBusy.reset();
}

// Also reached when the export, the helper start or the reading of the archive fails, so
// finished() can be emitted before the sending method returns false. The folder is gone and
// IsRunning() is false by the time receivers are called.
void NGCloudUpload::EndUpload()
{
    m_pTempDir.reset();
    m_tempFile.clear();
    emit finished();
}
