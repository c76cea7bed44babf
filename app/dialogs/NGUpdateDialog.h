// Checks the update location for a newer version, offers it, downloads the
// upgrade file into a private temporary folder, checks it against the
// SHA-256 digest the location publishes beside it and only then starts it.
// The upgrade file's name comes from the server: only a plain file name is
// taken, never a path.
#ifndef NGUPDATEDIALOG_H
#define NGUPDATEDIALOG_H

#include "NGUpdateDialog_base.h"

#include <QByteArray>
#include <QString>

#include <memory>

class NGUpdateTransport;
class QTemporaryDir;

class NGUpdateDialog : public NGUpdateDialog_base
{
    Q_OBJECT
  public:
    // What the user chose when an update was offered.
    enum Offer
    {
        kOfferYes,
        kOfferNo,
        kOfferWebsite
    };

    // Without a transport the dialog makes the HTTPS one on the location of
    // the setting "Update/Location".
    NGUpdateDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                   Qt::WindowFlags flags = Qt::WindowFlags(),
                   NGUpdateTransport* transport = nullptr);
    ~NGUpdateDialog() override;

    static const char* const kLocationKey;
    static const char* const kDefaultLocation;
    static const char* const kVersionFileName;

    void SetStatus(const QString& text);
    QString GetStatus() const;
    void CheckForUpdates();
    void DownloadUpdate(const QString& fileName);
    void StartLaunch(const QString& path, int interval, int maximumTries);
    // Tests look less long for the file.
    void SetLaunchTiming(int interval, int maximumTries);

    // A name the server may give: letters, digits, '.', '_' and '-', not
    // starting with a dot.
    static bool IsPlainFileName(const QString& name);
    // The version file: "major.minor-build" on the first line, the upgrade
    // file's name on the second. 0 when read, 1 for an empty reply, 2 when
    // the first line holds no version.
    static int ParseVersionReply(const QByteArray& reply, int* major, int* minor, int* build,
                                 QString* fileName);
    // The digest file: 64 hex digits first, optionally a name after them.
    // The 32 bytes, or empty when the reply holds no digest.
    static QByteArray ParseDigestReply(const QByteArray& reply);
    // The text of an error code of the transport.
    static QString ErrorText(int code);

  public slots:
    void show();

  protected slots:
    void slotSetDownloadProgress(int request, qint64 done, qint64 total);
    void slotDownloadFinished(int request, int error, const QByteArray& data);
    void slotCheckDownloadedFile();

  protected:
    // The offer's message box; tests answer it themselves.
    virtual Offer AskToDownload(const QString& text);
    // Starts the verified file; false when it could not be started.
    virtual bool Launch(const QString& path);

  private:
    bool Verify(const QString& path) const;

    NGUpdateTransport* m_pTransport;
    int m_versionRequest = 0;
    int m_digestRequest = 0;
    int m_fileRequest = 0;
    QString m_fileName;
    QByteArray m_digest;
    bool m_bCopyPhase = false;
    qint64 m_lastProgressTime = 0;
    qint64 m_expectedSize = 0;
    QString m_downloadedPath;
    int m_tries = 0;
    int m_maximumTries = 0;
    int m_checkInterval = 0;
    int m_launchInterval = 200;
    int m_launchTries = 100;
    std::unique_ptr<QTemporaryDir> m_pDownloadDir;
};

#endif
