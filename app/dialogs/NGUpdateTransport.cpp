/*
 * Turns a get of a named file into an asynchronous network request and reports it through the
 * progress and finished signals, tagged with the number that Get returned. The constructor makes
 * sure the location ends as a folder, Get resolves the name against it, and ErrorCode folds Qt's
 * network errors into the transport's few codes. The body arrives in one piece with finished, and
 * only for HTTP status 200.
 */
#include "NGUpdateTransport.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

NGUpdateHttpsTransport::NGUpdateHttpsTransport(const QUrl& location, QObject* parent)
    : NGUpdateTransport(parent), m_location(location),
      m_pManager(new QNetworkAccessManager(this))
{
    // Relative names resolve inside the folder, not beside it.
    QString path = m_location.path();
    // Resolving replaces whatever follows the last slash: against /updates the name a.txt gives
    // /a.txt, against /updates/ it gives /updates/a.txt.
    if (!path.endsWith(QLatin1Char('/')))
        m_location.setPath(path + QLatin1Char('/'));
}

NGUpdateHttpsTransport::~NGUpdateHttpsTransport() = default;

// Refused connections, timeouts and temporary network failures share the code for an unknown host;
// an error not listed here becomes kErrGet.
int NGUpdateHttpsTransport::ErrorCode(int networkError)
{
    switch (static_cast<QNetworkReply::NetworkError>(networkError))
    {
    case QNetworkReply::NoError:
        return kNoError;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return kErrHostNotFound;
    case QNetworkReply::ContentNotFoundError:
        return kErrFileNotExisting;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError:
        return kErrPermissionDenied;
    case QNetworkReply::ProtocolUnknownError:
        return kErrUnsupported;
    default:
        return kErrGet;
    }
}

int NGUpdateHttpsTransport::Get(const QString& fileName)
{
    const int request = m_nextRequest++;
    // A name that is itself an absolute URL replaces the location, so the scheme of the result is
    // tested as well.
    const QUrl url = m_location.resolved(QUrl(fileName));
    if (m_location.scheme() != QLatin1String("https") || url.scheme() != QLatin1String("https"))
    {
        // Answered later, as a reply would be.
        QMetaObject::invokeMethod(
            this, [this, request]() { emit finished(request, kErrUnsupported, QByteArray()); },
            Qt::QueuedConnection);
        return request;
    }
    QNetworkRequest get(url);
    // A redirect could leave https; none is followed.
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_pManager->get(get);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, request](qint64 done, qint64 total) { emit progress(request, done, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, request]() {
        int error = ErrorCode(reply->error());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect that is not followed ends without a network error; only its status, such as
        // 302, shows that the body is not the file.
        if (error == kNoError && status != 200)
            error = status == 404 ? kErrFileNotExisting : kErrGet;
        const QByteArray data = error == kNoError ? reply->readAll() : QByteArray();
        // The reply is still emitting its signal here, so it must not be deleted at once.
        reply->deleteLater();
        emit finished(request, error, data);
    });
    return request;
}
