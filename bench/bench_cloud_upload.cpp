// The direct cloud upload of a 100 MB archive (the program's own POST:
// reading the exported file, building the multipart body, the verified
// HTTPS request, the reply) to a local HTTPS peer, against a bare
// QNetworkAccessManager POST of the same body to the same peer, in the
// same run. Each figure is the fastest of three; the ratio is printed only
// when the peer received bodies of the same length both ways.
// CORVEX_BENCH_MB sets another archive size. Needs openssl and python3.
#include "NGCloudUpload.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace bench_cloud_upload
{
// Answers the uploader's hooks with fixed values and keeps the result and error texts, which main
// checks once the upload has finished.
class Upload : public NGCloudUpload
{
  public:
    // QByteArray shares its data until one side is changed, so holding the archive here does not
    // duplicate it.
    explicit Upload(const QByteArray& bytes) : NGCloudUpload(nullptr), m_bytes(bytes) {}
    QStringList results;
    QStringList errors;

  protected:
    QString AskUploadId() override { return QStringLiteral("bench-id"); }
    bool GetCaseName(QString& name) const override
    {
        name = QStringLiteral("bench case");
        return true;
    }
    // Writes the archive to the file the uploader names, inside the timed span. A short write
    // counts as a failed export.
    bool ExportView(const QString& file, const QString&) override
    {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(m_bytes) == m_bytes.size();
    }
    void ShowResult(const QString& text, int, int) override { results << text; }
    void ReportError(const QString& text) override { errors << text; }
    void ShowInfo(const QString&) override {}

  private:
    QByteArray m_bytes;
};

// Runs an event loop until the signal or 120 seconds. Both end the same loop, so the elapsed time
// tells them apart. The signal must not have fired before the call, or the wait lasts the full
// time and returns false.
bool Wait(QObject* sender, const char* signal)
{
    QEventLoop loop;
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    QElapsedTimer t;
    t.start();
    loop.exec();
    return t.elapsed() < 120000;
}

// Collects the body lengths from the peer's record, in file order. An unreadable file gives an
// empty list, which main rejects.
QList<int> Lengths(const QString& record)
{
    QList<int> out;
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : file.readAll().split('\n'))
    {
        // The marker is ten characters long, hence at + 10. The number is cut at the next comma:
        // "length": 12, "x": 1 gives 12. Without a comma after it, trailing text would make toInt
        // return 0.
        const int at = line.indexOf("\"length\": ");
        if (at >= 0)
            out << line.mid(at + 10).split(',')[0].toInt();
    }
    return out;
}
} // namespace bench_cloud_upload

int main(int argc, char** argv)
{
    using namespace bench_cloud_upload;
    // Has to be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* mbText = std::getenv("CORVEX_BENCH_MB");
    // Text that is not a positive number falls back to 100.
    const int mb = mbText && std::atoi(mbText) > 0 ? std::atoi(mbText) : 100;
    QTemporaryDir temp;
    const QString cert = temp.filePath("cert.pem");
    const QString key = temp.filePath("key.pem");
    const QString record = temp.filePath("requests.jsonl");
    const QString portFile = temp.filePath("port");
    QProcess openssl;
    // The address is an IP, so the certificate names it in subjectAltName as well; host checking
    // would otherwise reject the peer.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                              "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                              "-keyout", key, "-out", cert});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
    {
        std::fprintf(stderr, "openssl failed\n");
        return 1;
    }
    // Adds the self-signed certificate to the default authorities, so verification stays on and
    // still passes. This must come before any request is made.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(config.caCertificates() + QSslCertificate::fromPath(cert));
    QSslConfiguration::setDefaultConfiguration(config);

    QProcess peer;
    peer.start("/usr/bin/python3",
               {CORVEX_CLOUD_PEER, portFile, cert, key, "200", "{\"modelKey\":\"k1\"}", record});
    QElapsedTimer clock;
    clock.start();
    // The port file signals that the peer is up; it is polled every 20 ms for at most 10 seconds.
    while (!QFile::exists(portFile) && clock.elapsed() < 10000)
        QThread::msleep(20);
    QFile portIn(portFile);
    if (!portIn.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "the peer did not start\n");
        return 1;
    }
    const QString address = QStringLiteral("https://127.0.0.1:%1").arg(portIn.readAll().toInt());

    QByteArray archive(mb * 1024 * 1024, '\0');
    // The fixed seed gives the same bytes in each run.
    std::mt19937 random(7);
    for (char& c : archive)
        c = static_cast<char>(random());

    double ours = 1e30;
    double bare = 1e30;
    bool ok = true;
    for (int run = 0; run < 3 && ok; ++run)
    {
        {
            // The inner scope destroys the uploader before the bare POST is timed.
            Upload upload(archive);
            upload.SetServiceAddress(address);
            QElapsedTimer t;
            t.start();
            // Success takes a single result, no errors, and the key k1 from the peer's reply in
            // the result text.
            ok = upload.SendDirect() && Wait(&upload, SIGNAL(finished())) &&
                 upload.errors.isEmpty() && upload.results.size() == 1 &&
                 upload.results[0].contains("/v/k1");
            ours = std::min(ours, t.elapsed() / 1000.0);
        }
        // A new manager each time means that no connection is reused from an earlier run.
        QNetworkAccessManager network;
        QElapsedTimer t;
        t.start();
        QNetworkRequest request(QUrl(address + "/api/v1/models_force_http?uploadId=bench-id"));
        // The boundary in the header must be the one MultipartBody writes, or the body cannot be
        // split. The body is built inside the timed span, as part of the cost.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("multipart/form-data; boundary=") + NGCloudUpload::kBoundary);
        QNetworkReply* reply = network.post(request, NGCloudUpload::MultipartBody(archive));
        ok = ok && Wait(reply, SIGNAL(finished())) && reply->error() == QNetworkReply::NoError;
        reply->readAll();
        bare = std::min(bare, t.elapsed() / 1000.0);
        delete reply;
    }
    peer.kill();
    peer.waitForFinished(10000);
    const QList<int> lengths = Lengths(record);
    // Three runs, two ways each, make six records, all of one length. The size is tested first, so
    // lengths[0] is never read from an empty list.
    if (!ok || lengths.size() != 6 || std::count(lengths.begin(), lengths.end(), lengths[0]) != 6)
    {
        std::fprintf(stderr, "the two ways did not deliver the same bodies\n");
        return 1;
    }
    std::printf("direct upload of %d MB: %.3f s; bare POST: %.3f s; ratio %.2f (min of 3)\n", mb,
                ours, bare, ours / bare);
    return 0;
}
