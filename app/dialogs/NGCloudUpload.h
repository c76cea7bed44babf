// Publishing the active view to the cloud viewing service: the view is
// written to a private temporary XJFx archive and uploaded under the
// user's upload id, through the helper program beside the program or by a
// POST request of our own over verified HTTPS; the user is shown how it
// ended. The upload id lives in the credential store only: it never goes
// into the settings, a log, a URL unencoded or a command line.
#ifndef NGCLOUDUPLOAD_H
#define NGCLOUDUPLOAD_H

#include "NGCloudUploadSettings.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

class NGCredentialStore;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;
class QWidget;
class XJQBusyOperation;

// The 24 reserved characters as their codes, in one pass.
QString NGPercentEncode(const QString& text);

class NGCloudUpload : public QObject
{
    Q_OBJECT

  public:
    static const char* const kBoundary;

    // Dialogs are made with this parent, which owns the upload.
    explicit NGCloudUpload(QWidget* dialogParent);
    ~NGCloudUpload() override;

    // False when no upload was started (no view, no id, a failed export or
    // helper start, an address that is not https).
    bool SendThroughHelper();
    bool SendDirect();
    // An upload is under way.
    bool IsRunning() const;

    static QString ApplicationText();
    // The key after "modelKey" in a reply; empty when there is none.
    static QString ModelKey(const QString& reply);
    // The result texts. A link that is not http(s) is no success.
    static QString SuccessText(const QString& link, bool linkAsText);
    static QString HelperResultText(const QString& marker, const QString& link);
    static QString DirectResultText(int status, const QString& address, const QString& key);
    // The request body around the archive's bytes.
    static QByteArray MultipartBody(const QByteArray& archive);

    // The service address; the setting's (NGGetCloudServiceAddress) unless
    // one is set here.
    void SetServiceAddress(const QString& address) { m_address = address; }
    QString GetServiceAddress() const;
    // The helper program (beside the program unless set).
    void SetHelperProgram(const QString& path) { m_helperProgram = path; }
    QString GetHelperProgram() const;
    // The archive of the running upload; empty when none is kept.
    QString GetTemporaryFile() const;
    // The percentage last shown.
    double GetProgress() const { return m_progress; }

  signals:
    // The upload ended, whichever way.
    void finished();

  public slots:
    void slotBrC_linkClicked(const QString& link);

  protected:
    // The dialog asking for the id; empty when cancelled.
    virtual QString AskUploadId();
    // "export xjfx" of the active view into the file; false on failure.
    virtual bool ExportView(const QString& file, const QString& caseName);
    // The name the case is uploaded under; false without an active case.
    virtual bool GetCaseName(QString& name) const;
    virtual void ShowResult(const QString& text, int width, int height);
    virtual void ReportError(const QString& text);
    virtual void ShowInfo(const QString& text);

  private slots:
    void slotBrC_readyReadStdout();
    void slotBrC_helperFinished(int exitCode, QProcess::ExitStatus status);
    void slotBrC_readyRead();
    void slotBrC_dataSendProgress(qint64 done, qint64 total);
    void slotBrC_done();

  private:
    // The id and the exported archive; false when the upload stops here.
    bool Prepare(QString& uploadId, QString& caseName);
    QString GetUploadId();
    void HandleHelperLine(const QString& line);
    void SetProgress(double percent);
    void StartBusy(const QString& message);
    void EndBusy();
    void EndUpload();

    QWidget* m_pDialogParent;
    QString m_helperProgram;
    QString m_address;
    std::unique_ptr<QTemporaryDir> m_pTempDir;
    QString m_tempFile;
    QProcess* m_pHelper = nullptr;
    bool m_bHelperResult = false;
    QNetworkAccessManager* m_pNetwork = nullptr;
    QNetworkReply* m_pReply = nullptr;
    std::unique_ptr<XJQBusyOperation> m_pBusy;
    QByteArray m_helperPending;
    QByteArray m_replyText;
    int m_status = 0;
    double m_progress = 0;
};

#endif
