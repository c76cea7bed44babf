// How the update dialog reaches the update location: a get of one file,
// named relative to the location, answered with its bytes or one of the
// dialog's error codes. The network form speaks HTTPS only and leaves Qt's
// certificate checks on; tests give the dialog a transport of their own.
#ifndef NGUPDATETRANSPORT_H
#define NGUPDATETRANSPORT_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class NGUpdateTransport : public QObject
{
    Q_OBJECT
  public:
    // The error codes the dialog knows texts for.
    enum Error
    {
        kNoError = 0,
        kErrUnsupported = 3,
        kErrHostNotFound = 6,
        kErrGet = 11,
        kErrFileNotExisting = 13,
        kErrPermissionDenied = 14
    };

    explicit NGUpdateTransport(QObject* parent = nullptr) : QObject(parent) {}
    ~NGUpdateTransport() override = default;

    // Starts the get; the number names it in the signals. Never answers
    // before it has returned.
    virtual int Get(const QString& fileName) = 0;

  signals:
    void progress(int request, qint64 done, qint64 total);
    void finished(int request, int error, const QByteArray& data);
};

class NGUpdateHttpsTransport : public NGUpdateTransport
{
    Q_OBJECT
  public:
    // The location is a folder; a location that is not https:// fails
    // every get with kErrUnsupported.
    NGUpdateHttpsTransport(const QUrl& location, QObject* parent = nullptr);
    ~NGUpdateHttpsTransport() override;

    int Get(const QString& fileName) override;

    // The code of a finished reply.
    static int ErrorCode(int networkError);

  private:
    QUrl m_location;
    QNetworkAccessManager* m_pManager;
    int m_nextRequest = 1;
};

#endif
