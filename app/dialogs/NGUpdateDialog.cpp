/*
 * Runs an update as a chain of requests, each sent from the reply to the one before: the version
 * file, the digest, then the upgrade file itself. slotDownloadFinished drives the chain and tells
 * the replies apart by the request ids kept in members, where 0 means none is pending. The fetched
 * file is written to a temporary folder, and a timer then looks for it until its size is reached,
 * its SHA-256 digest is compared and it is started. A failing step ends the chain with a status
 * text, and the next check begins with CheckForUpdates.
 */
#include "NGUpdateDialog.h"

#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGUpdateTransport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace ng_update_dialog
{
// The running version, as the update location numbers them.
constexpr int kMajor = 10;
constexpr int kMinor = 3;
constexpr int kBuild = 1;
}

const char* const NGUpdateDialog::kLocationKey = "Update/Location";
const char* const NGUpdateDialog::kDefaultLocation = "https://update.corvexpelta.org/";
const char* const NGUpdateDialog::kVersionFileName = "version.txt";

NGUpdateDialog::NGUpdateDialog(QWidget* parent, const char* name, bool modal,
                               Qt::WindowFlags flags, NGUpdateTransport* transport)
    : NGUpdateDialog_base(parent, name, modal, flags), m_pTransport(transport)
{
    if (!m_pTransport)
    {
        // The default location stands when there are no settings to ask.
        XJString location(kDefaultLocation);
        if (NGSettings* settings = NGGetSettings())
            settings->ReadString(XJString(kLocationKey), location);
        m_pTransport =
            new NGUpdateHttpsTransport(QUrl(QString::fromUtf8(~location)), this);
    }
    else if (!m_pTransport->parent())
    {
        // A transport without a parent is adopted and deleted with the dialog; one that has a
        // parent stays with its owner and is only used here.
        m_pTransport->setParent(this);
    }
    connect(m_pTransport, &NGUpdateTransport::progress, this,
            &NGUpdateDialog::slotSetDownloadProgress);
    connect(m_pTransport, &NGUpdateTransport::finished, this,
            &NGUpdateDialog::slotDownloadFinished);
    connect(m_pBtnClose, &QPushButton::clicked, this, &QWidget::close);
}

NGUpdateDialog::~NGUpdateDialog() = default;

void NGUpdateDialog::show()
{
    // The window comes first, so that the status texts have a place to appear. QWidget::show is
    // not virtual: a call through a QWidget pointer shows the window without starting a check.
    QDialog::show();
    CheckForUpdates();
}

void NGUpdateDialog::SetStatus(const QString& text)
{
    m_pLabelStatusMessage->setText(text);
    // Paints at once instead of on return to the event loop, so a text is visible before longer
    // work in the same call, such as writing the file.
    m_pLabelStatusMessage->repaint();
}

QString NGUpdateDialog::GetStatus() const
{
    return m_pLabelStatusMessage->text();
}

void NGUpdateDialog::CheckForUpdates()
{
    SetStatus(tr("Checking for updates..."));
    // The id is known only after Get returns. A transport that emitted finished from inside Get
    // would have its reply ignored as belonging to no request.
    m_versionRequest = m_pTransport->Get(QString::fromLatin1(kVersionFileName));
}

bool NGUpdateDialog::IsPlainFileName(const QString& name)
{
    // Neither a slash nor a leading dot passes, so "../a" is refused and "update-10.4.run"
    // accepted. The name is used both for the request and as a file name in the download folder.
    // An empty name fails too.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return plain.match(name).hasMatch();
}

QString NGUpdateDialog::ErrorText(int code)
{
    // The error code is the index, so the order of the entries matters: code 6 gives the host text
    // and code 14 the last entry. Anything outside 0 to 14 is an unknown error.
    static const char* const texts[] = {
        "NoError",
        "ErrValid",
        "ErrUnknownProtocol",
        "ErrUnsupported",
        "ErrParse",
        "ErrLoginIncorrect",
        // One text on two lines: the parentheses mark the joined literals as meant.
        ("Host not found.\nThe server may be temporarily unavailable, or there might be a "
         "problem with the connection."),
        "ErrListChildren",
        "ErrMkDir",
        "ErrRemove",
        "ErrRename",
        "ErrGet",
        "ErrPut",
        "ErrFileNotExisting",
        "ErrPermissionDenied"};
    if (code < 0 || code >= static_cast<int>(sizeof(texts) / sizeof(texts[0])))
        return tr("Unknown error");
    return tr(texts[code]);
}

int NGUpdateDialog::ParseVersionReply(const QByteArray& reply, int* major, int* minor, int* build,
                                      QString* fileName)
{
    // Returns 1 for an empty reply, 2 for a first line of the wrong form and 0 on success; the
    // outputs are written only on success.
    if (reply.isEmpty())
        return 1;
    // All of the reply: a zero byte does not end it early.
    const QString text = QString::fromUtf8(reply.constData(), reply.size());
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString version = lines.value(0).trimmed();
    // Nine digits at most per number keep toInt within the range of an int. "10.4-02" followed by
    // the line "update.run" gives 10, 4, 2 and that name. Without a second line the name is empty,
    // and DownloadUpdate refuses it.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,9})\\.([0-9]{1,9})-([0-9]{1,9})"));
    const QRegularExpressionMatch match = form.match(version);
    if (!match.hasMatch())
        return 2;
    *major = match.captured(1).toInt();
    *minor = match.captured(2).toInt();
    *build = match.captured(3).toInt();
    *fileName = lines.value(1).trimmed();
    return 0;
}

QByteArray NGUpdateDialog::ParseDigestReply(const QByteArray& reply)
{
    // Takes the first word only, so a line with the digest, spaces and a file name is accepted as
    // well as a bare digest. The 64 hex digits become 32 bytes; anything else gives an empty
    // array, which the caller takes as failure.
    const QByteArray digest = reply.trimmed().split(' ').value(0).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(QString::fromLatin1(digest.constData(), digest.size())).hasMatch())
        return QByteArray();
    return QByteArray::fromHex(digest);
}

void NGUpdateDialog::DownloadUpdate(const QString& fileName)
{
    // State of an earlier download is reset first; a progress time of 0 lets the first progress
    // report through at once.
    m_bCopyPhase = false;
    m_lastProgressTime = 0;
    m_expectedSize = 0;
    if (!IsPlainFileName(fileName))
    {
        SetStatus(tr("Erroneous version information received from server."));
        return;
    }
    // Replacing the pointer deletes the folder of an earlier download, unless that one was told to
    // stay.
    m_pDownloadDir.reset(new QTemporaryDir());
    if (!m_pDownloadDir->isValid())
    {
        m_pDownloadDir.reset();
        SetStatus(tr("ErrMkDir"));
        return;
    }
    m_fileName = fileName;
    // An old digest must not be left for Verify to compare a new file with.
    m_digest.clear();
    // The digest first: the file is only fetched once there is something to
    // check it against.
    m_digestRequest = m_pTransport->Get(fileName + QStringLiteral(".sha256"));
}

void NGUpdateDialog::slotSetDownloadProgress(int request, qint64 done, qint64 total)
{
    // Only the upgrade file moves the bar; progress of the version and digest requests is dropped.
    if (request != m_fileRequest || request == 0)
        return;
    // Kept before the time check below, so that the size is known to slotCheckDownloadedFile even
    // when the display skips this report.
    m_expectedSize = total;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // At most about one update a second, but the final report, where done equals total, is always
    // shown.
    if (now - m_lastProgressTime <= 1000 && done != total)
        return;
    if (m_bCopyPhase)
        SetStatus(tr("Copying file \"%1\" from temporary storage...").arg(m_fileName));
    else
        SetStatus(tr("Downloading \"%1\"...\n(%2 of %3 bytes)").arg(m_fileName).arg(done).arg(total));
    // The bar counts in ints; a large file is shown in kilobytes.
    const int scale = total > 0x7fffffff ? 1024 : 1;
    // Both values use the same scale, so the proportion holds: a total of 3000000000 bytes becomes
    // a maximum of 2929687.
    m_pProgressBar->setMaximum(static_cast<int>(total / scale));
    m_pProgressBar->setValue(static_cast<int>(done / scale));
    m_lastProgressTime = now;
    // Keeps the window responsive, but may run other slots of this dialog before it returns. It
    // stays last, when the members are up to date and nothing more depends on them.
    QApplication::processEvents();
}

void NGUpdateDialog::slotDownloadFinished(int request, int error, const QByteArray& data)
{
    // An id of 0 is refused on its own, since the members of finished requests are 0 too and would
    // match it.
    if (request == 0 || (request != m_versionRequest && request != m_digestRequest &&
                         request != m_fileRequest))
        return;
    if (error != 0)
    {
        // Clearing all three ids makes late replies of this chain count as unknown.
        m_versionRequest = m_digestRequest = m_fileRequest = 0;
        SetStatus(ErrorText(error));
        return;
    }
    if (request == m_versionRequest)
    {
        m_versionRequest = 0;
        int major = 0, minor = 0, build = 0;
        QString fileName;
        const int read = ParseVersionReply(data, &major, &minor, &build, &fileName);
        if (read == 1)
        {
            SetStatus(tr("Error checking for version info."));
            return;
        }
        if (read != 0)
        {
            SetStatus(tr("Erroneous version information received from server."));
            return;
        }
        using namespace ng_update_dialog;
        // The first number that differs decides. Against the running 10.3-1, 11.0-0 and 10.3-2 are
        // newer, while 9.9-9 and 10.3-1 itself are not.
        const bool newer =
            major != kMajor ? major > kMajor : minor != kMinor ? minor > kMinor : build > kBuild;
        if (!newer)
        {
            SetStatus(tr("The current version is up to date."));
            return;
        }
        const QString offer =
            tr("You are currently running version %1.%2-%3.")
                .arg(kMajor)
                .arg(kMinor)
                .arg(kBuild, 2, 10, QLatin1Char('0')) +
            tr("\nVersion %1.%2-%3 is available for download.")
                .arg(major)
                .arg(minor)
                .arg(build, 2, 10, QLatin1Char('0')) +
            tr("\nWould you like to download and install the update?") +
            tr("\n\nThe new version can also be downloaded from Brannic's website.");
        // Waits for the user's answer. Yes sends the next request, and its reply comes back to
        // this same slot.
        switch (AskToDownload(offer))
        {
        case kOfferYes:
            DownloadUpdate(fileName);
            break;
        case kOfferWebsite:
            break;
        case kOfferNo:
            close();
            break;
        }
        return;
    }
    if (request == m_digestRequest)
    {
        m_digestRequest = 0;
        m_digest = ParseDigestReply(data);
        if (m_digest.isEmpty())
        {
            SetStatus(tr("Error! Can't launch update file (%1)").arg(m_fileName));
            return;
        }
        // Reached only with a well-formed digest in hand. From here on slotSetDownloadProgress
        // accepts reports for this id.
        m_fileRequest = m_pTransport->Get(m_fileName);
        return;
    }
    // The upgrade file has been fetched: written into the private folder.
    m_fileRequest = 0;
    m_bCopyPhase = true;
    const QString path = m_pDownloadDir->filePath(m_fileName);
    SetStatus(tr("Copying file \"%1\" from temporary storage...").arg(m_fileName));
    QFile file(path);
    // The flush belongs to the test: buffered data may fail to reach the disk only then, for
    // instance when it is full.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(data) != data.size() || !file.flush())
    {
        SetStatus(tr("ErrPut"));
        return;
    }
    file.close();
    // A new file is normally not executable on Unix systems, and Launch runs it directly as a
    // program.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Without a usable total from the progress reports, the size of the data received is what the
    // file must reach.
    if (m_expectedSize <= 0)
        m_expectedSize = data.size();
    StartLaunch(path, m_launchInterval, m_launchTries);
}

void NGUpdateDialog::SetLaunchTiming(int interval, int maximumTries)
{
    // Takes effect when the file has arrived and StartLaunch copies both values; a launch already
    // under way keeps its own. The interval is in milliseconds.
    m_launchInterval = interval;
    m_launchTries = maximumTries;
}

void NGUpdateDialog::StartLaunch(const QString& path, int interval, int maximumTries)
{
    m_tries = 0;
    m_downloadedPath = path;
    m_checkInterval = interval;
    m_maximumTries = maximumTries;
    SetStatus(tr("Launching downloaded upgrade file..."));
    // The first look comes after one interval, not at once. With the dialog as context, no timer
    // fires into it after its destruction.
    QTimer::singleShot(m_checkInterval, this, &NGUpdateDialog::slotCheckDownloadedFile);
}

bool NGUpdateDialog::Verify(const QString& path) const
{
    // SHA-256 gives 32 bytes, so a missing digest fails before the file is opened. What is hashed
    // is the file on disk, the one Launch will run, and not the data in memory.
    if (m_digest.size() != 32)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return hash.result() == m_digest;
}

void NGUpdateDialog::slotCheckDownloadedFile()
{
    // With a maximum of 3 the file is looked for three times, and the fourth call reports the
    // error.
    if (m_tries >= m_maximumTries)
    {
        SetStatus(tr("Error! Can't find downloaded file.\n(%1)").arg(m_downloadedPath));
        return;
    }
    const QFileInfo info(m_downloadedPath);
    if (info.isFile() && info.size() >= m_expectedSize)
    {
        bool started = false;
        // A digest that does not match and a program that does not start end alike: the same text,
        // and the dialog closes as it does after a successful start.
        if (Verify(m_downloadedPath))
        {
            started = Launch(m_downloadedPath);
            // The running upgrade keeps its file.
            if (started && m_pDownloadDir)
                m_pDownloadDir->setAutoRemove(false);
        }
        if (!started)
            SetStatus(tr("Error! Can't launch update file (%1)").arg(m_downloadedPath));
        close();
        return;
    }
    ++m_tries;
    QTimer::singleShot(m_checkInterval, this, &NGUpdateDialog::slotCheckDownloadedFile);
}

NGUpdateDialog::Offer NGUpdateDialog::AskToDownload(const QString& text)
{
    QMessageBox box(QMessageBox::Information, tr("Update Available"), text, QMessageBox::NoButton,
                    this);
    QPushButton* yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
    box.addButton(tr("&No"), QMessageBox::NoRole);
    QPushButton* website = box.addButton(tr("Go To &Website"), QMessageBox::ActionRole);
    // Enter therefore does not start a download.
    box.setDefaultButton(website);
    box.exec();
    if (box.clickedButton() == yes)
        return kOfferYes;
    if (box.clickedButton() == website)
        return kOfferWebsite;
    // Closing the box with Escape or its window button counts as No as well.
    return kOfferNo;
}

bool NGUpdateDialog::Launch(const QString& path)
{
    // Detached, so the upgrade goes on after this program ends. True says only that it was
    // started, not that it succeeded.
    return QProcess::startDetached(path, QStringList());
}
