// The update dialog over a transport the test answers: what each version
// reply leads to, which upgrade names are refused, and that only a file
// matching its published digest is ever started.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGUpdateDialog.h"
#include "NGUpdateTransport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace test_update_dialog
{
class FakeTransport : public NGUpdateTransport
{
  public:
    int Get(const QString& fileName) override
    {
        names.push_back(fileName);
        return static_cast<int>(names.size());
    }
    // Answers the latest get.
    void Answer(int error, const QByteArray& data)
    {
        emit finished(static_cast<int>(names.size()), error, data);
    }
    void Progress(qint64 done, qint64 total)
    {
        emit progress(static_cast<int>(names.size()), done, total);
    }
    std::vector<QString> names;
};

class Dialog : public NGUpdateDialog
{
  public:
    explicit Dialog(FakeTransport* transport)
        : NGUpdateDialog(nullptr, nullptr, false, Qt::WindowFlags(), transport)
    {
        SetLaunchTiming(0, 3);
    }
    Offer answer = kOfferYes;
    int offers = 0;
    QString offerText;
    std::vector<QString> launched;
    QByteArray launchedBytes;

  protected:
    Offer AskToDownload(const QString& text) override
    {
        ++offers;
        offerText = text;
        return answer;
    }
    bool Launch(const QString& path) override
    {
        launched.push_back(path);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            launchedBytes = file.readAll();
        return true;
    }
};

// Runs the dialog's timers until it has started the file or shown an end text.
void WaitForEnd(Dialog& dialog)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && dialog.launched.empty() &&
           dialog.GetStatus().startsWith("Launching"))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QByteArray DigestLine(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  upgrade.run\n";
}

const char* const kUpgrade = "#!/bin/sh\necho upgrade\n";

// Checks, takes the offer of upgrade.run and answers its digest request.
void AcceptOfferWithDigest(Dialog& dialog, FakeTransport* transport, const QByteArray& bytes)
{
    dialog.CheckForUpdates();
    transport->Answer(0, "10.4-0\nupgrade.run\n");
    transport->Answer(0, DigestLine(bytes));
}

TEST(UpdateDialog, VersionRepliesLeadToTheirTexts)
{
    APP_TEST_REQUIRE_APP();
    struct Case
    {
        int error;
        const char* reply;
        bool offered;
        const char* status;
    } cases[] = {
        {0, "10.3-1\nupgrade.run\n", false, "The current version is up to date."},
        {0, "9.9-9\nupgrade.run", false, "The current version is up to date."},
        {0, "10.2-7\nupgrade.run", false, "The current version is up to date."},
        {0, " 10.4-0 \r\nupgrade.run", true, ""},
        {0, "11.0-0\nupgrade.run", true, ""},
        {0, "10.3-2\nupgrade.run", true, ""},
        {0, "10.3\nupgrade.run", false, "Erroneous version information received from server."},
        {0, "version\n", false, "Erroneous version information received from server."},
        {0, "", false, "Error checking for version info."},
        {6, "", false,
         "Host not found.\nThe server may be temporarily unavailable, or there might be a problem "
         "with the connection."},
        {13, "", false, "ErrFileNotExisting"},
        {42, "", false, "Unknown error"},
    };
    for (const Case& c : cases)
    {
        FakeTransport* transport = new FakeTransport;
        Dialog dialog(transport);
        dialog.answer = NGUpdateDialog::kOfferWebsite;
        dialog.CheckForUpdates();
        EXPECT_EQ(dialog.GetStatus(), "Checking for updates...");
        ASSERT_EQ(transport->names.size(), 1u);
        EXPECT_EQ(transport->names[0], NGUpdateDialog::kVersionFileName);
        transport->Answer(c.error, c.reply);
        EXPECT_EQ(dialog.offers, c.offered ? 1 : 0) << c.reply;
        if (!c.offered)
        {
            EXPECT_EQ(dialog.GetStatus(), c.status) << c.reply;
        }
        // Nothing further is fetched without a yes.
        EXPECT_EQ(transport->names.size(), 1u) << c.reply;
    }
}

TEST(UpdateDialog, OfferNamesBothVersionsWithTwoDigitBuilds)
{
    APP_TEST_REQUIRE_APP();
    FakeTransport* transport = new FakeTransport;
    Dialog dialog(transport);
    dialog.answer = NGUpdateDialog::kOfferWebsite;
    dialog.CheckForUpdates();
    transport->Answer(0, "10.4-0\nupgrade.run\n");
    EXPECT_EQ(dialog.offerText,
              "You are currently running version 10.3-01.\nVersion 10.4-00 is available for "
              "download.\nWould you like to download and install the update?\n\nThe new version "
              "can also be downloaded from Brannic's website.");
}

TEST(UpdateDialog, OnlyAPlainUpgradeNameIsFetched)
{
    APP_TEST_REQUIRE_APP();
    struct Case
    {
        const char* name;
        bool plain;
    } cases[] = {{"upgrade-10.4_0.run", true}, {"Setup.EXE", true},  {".bashrc", false},
                 {"../x", false},              {"a/b", false},       {"/tmp/x", false},
                 {"", false},                  {"x y", false},       {"..", false},
                 {"~x", false},                {"x\\y", false},      {"%2e%2e", false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(NGUpdateDialog::IsPlainFileName(c.name), c.plain) << c.name;
        FakeTransport* transport = new FakeTransport;
        Dialog dialog(transport);
        dialog.CheckForUpdates();
        transport->Answer(0, QByteArray("10.4-0\n") + c.name + "\n");
        ASSERT_EQ(dialog.offers, 1);
        if (c.plain)
        {
            ASSERT_EQ(transport->names.size(), 2u);
            EXPECT_EQ(transport->names[1], QString(c.name) + ".sha256");
        }
        else
        {
            EXPECT_EQ(transport->names.size(), 1u) << c.name;
            EXPECT_EQ(dialog.GetStatus(), "Erroneous version information received from server.")
                << c.name;
        }
    }
}

TEST(UpdateDialog, AVerifiedDownloadStartsFromAPrivateFolder)
{
    APP_TEST_REQUIRE_APP();
    FakeTransport* transport = new FakeTransport;
    Dialog dialog(transport);
    const QByteArray bytes = kUpgrade;
    AcceptOfferWithDigest(dialog, transport, bytes);
    ASSERT_EQ(transport->names.size(), 3u);
    EXPECT_EQ(transport->names[2], "upgrade.run");
    transport->Progress(bytes.size(), bytes.size());
    EXPECT_EQ(dialog.GetStatus(), QString("Downloading \"upgrade.run\"...\n(%1 of %1 bytes)")
                                      .arg(bytes.size()));
    transport->Answer(0, bytes);
    EXPECT_EQ(dialog.GetStatus(), "Launching downloaded upgrade file...");
    EXPECT_TRUE(dialog.launched.empty());
    WaitForEnd(dialog);
    ASSERT_EQ(dialog.launched.size(), 1u);
    EXPECT_EQ(dialog.launchedBytes, bytes);
    const QFileInfo file(dialog.launched[0]);
    EXPECT_EQ(file.fileName(), "upgrade.run");
    EXPECT_NE(file.absolutePath(), QFileInfo(QDir::homePath()).absoluteFilePath());
    // Only the user reaches the folder.
    const QFileInfo folder(file.absolutePath());
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                      QFileDevice::WriteGroup | QFileDevice::WriteOther |
                                      QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    QFile::remove(dialog.launched[0]);
    QDir().rmdir(file.absolutePath());
}

TEST(UpdateDialog, AFileFailingItsDigestNeverStarts)
{
    APP_TEST_REQUIRE_APP();
    const QByteArray bytes("#!/bin/sh\necho upgrade\n");
    struct Case
    {
        QByteArray digest;
        QByteArray file;
    } cases[] = {{DigestLine(bytes), QByteArray("#!/bin/sh\necho other\n")},
                 {"not a digest\n", bytes},
                 {DigestLine(bytes).left(40), bytes}};
    for (const Case& c : cases)
    {
        FakeTransport* transport = new FakeTransport;
        Dialog dialog(transport);
        dialog.CheckForUpdates();
        transport->Answer(0, "10.4-0\nupgrade.run\n");
        transport->Answer(0, c.digest);
        if (transport->names.size() == 3u)
        {
            transport->Answer(0, c.file);
            WaitForEnd(dialog);
        }
        EXPECT_TRUE(dialog.launched.empty()) << c.digest.constData();
        EXPECT_TRUE(dialog.GetStatus().startsWith("Error! Can't launch update file ("))
            << dialog.GetStatus().toStdString();
    }
}

TEST(UpdateDialog, AShortDownloadIsLookedForAndReportedMissing)
{
    APP_TEST_REQUIRE_APP();
    FakeTransport* transport = new FakeTransport;
    Dialog dialog(transport);
    const QByteArray bytes = kUpgrade;
    AcceptOfferWithDigest(dialog, transport, bytes);
    transport->Progress(5, 1000);
    transport->Answer(0, bytes);
    WaitForEnd(dialog);
    EXPECT_TRUE(dialog.launched.empty());
    EXPECT_TRUE(dialog.GetStatus().startsWith("Error! Can't find downloaded file.\n("))
        << dialog.GetStatus().toStdString();
}

TEST(UpdateDialog, ANetworkLocationThatIsNotHttpsFetchesNothing)
{
    APP_TEST_REQUIRE_APP();
    NGUpdateHttpsTransport transport(QUrl("http://127.0.0.1:1/updates"));
    int answered = -1;
    QObject::connect(&transport, &NGUpdateTransport::finished,
                     [&](int, int error, const QByteArray&) { answered = error; });
    transport.Get("version.txt");
    EXPECT_EQ(answered, -1);
    QElapsedTimer clock;
    clock.start();
    while (answered < 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(answered, static_cast<int>(NGUpdateTransport::kErrUnsupported));
}
} // namespace test_update_dialog

namespace test_update_dialog
{
TEST(UpdateDialog, ZeroBytesDoNotCutARepliesShort)
{
    int major = 0, minor = 0, build = 0;
    QString name;
    // Not empty: bytes came, but no version.
    EXPECT_EQ(NGUpdateDialog::ParseVersionReply(QByteArray("\0\n", 2), &major, &minor, &build,
                                                &name),
              2);
    EXPECT_EQ(NGUpdateDialog::ParseVersionReply(QByteArray("10.4-0\nup\0../x", 15), &major,
                                                &minor, &build, &name),
              0);
    EXPECT_FALSE(NGUpdateDialog::IsPlainFileName(name));
    const QByteArray hex(64, 'a');
    EXPECT_EQ(NGUpdateDialog::ParseDigestReply(hex).size(), 32);
    EXPECT_TRUE(NGUpdateDialog::ParseDigestReply(hex + QByteArray("\0\0009a", 4)).isEmpty());
    EXPECT_TRUE(NGUpdateDialog::ParseDigestReply(hex.left(63) + "g").isEmpty());
}
} // namespace test_update_dialog
