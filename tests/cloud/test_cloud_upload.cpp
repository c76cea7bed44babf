// The cloud upload: the encoding of what goes into the request, the result
// texts, the helper way against the scripted stand-in helper and the direct
// way against an HTTPS peer on 127.0.0.1 that the test starts with a
// certificate made for it. Every wait is bounded (10 s).
#include "app_test_env.h"

#include "EnterUploadIDDialog.h"
#include "NGCloudUpload.h"
#include "NGCredentialStore.h"
#include "NGSettings.h"
#include "TextBrowserWithoutFollowLinks.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <string>
#include <vector>

namespace test_cloud_upload
{
// The entry name of the id, used by the tests both for the credential store and for the settings.
// It has to match the name the upload itself uses, or stored ids would not be found.
const char* const kIdEntry = "BrannicCloud/UploadId";

// An upload whose dialogs, export and messages the test sees.
class RecordingUpload : public NGCloudUpload
{
  public:
    // The overrides below answer from the fields and note each call, so no dialog opens and no
    // view is needed. A test sets the fields before it sends and reads the lists afterwards.
    RecordingUpload() : NGCloudUpload(nullptr) {}

    // Left unset, it answers the question for the id with an empty text.
    QString typedId;
    int askCount = 0;
    // The blanks and the # make a difference between the two ways: the direct one has to encode
    // them, the helper one has to pass them on unchanged.
    QString caseName = QStringLiteral("My case #1");
    QByteArray archive = QByteArray("PK-archive-bytes");
    // Stays empty until an export is asked for, so a test can tell an upload refused beforehand
    // from one whose export failed.
    QString exportedTo;
    bool exportWorks = true;
    QStringList results;
    QStringList errors;
    QStringList infos;

  protected:
    QString AskUploadId() override
    {
        ++askCount;
        return typedId;
    }
    bool GetCaseName(QString& name) const override
    {
        name = caseName;
        return true;
    }
    bool ExportView(const QString& file, const QString&) override
    {
        // Noted before the possible failure, so a test can check that nothing is left at this path
        // after a failed export too.
        exportedTo = file;
        if (!exportWorks)
            return false;
        QFile out(file);
        // True only if every byte was accepted. The file is closed when the function returns, so
        // the caller finds the archive complete.
        return out.open(QIODevice::WriteOnly) && out.write(archive) == archive.size();
    }
    void ShowResult(const QString& text, int, int) override { results << text; }
    void ReportError(const QString& text) override { errors << text; }
    void ShowInfo(const QString& text) override { infos << text; }
};

// Runs the event loop until the upload ends; false after 10 s.
bool WaitForEnd(NGCloudUpload& upload)
{
    // Waiting for an upload that has already ended would miss its finished signal and sit in the
    // loop until the timer fires.
    if (!upload.IsRunning())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&upload, &NGCloudUpload::finished, &loop, &QEventLoop::quit);
    timer.start(10000);
    loop.exec();
    // Both the timer and the signal end the loop, so the answer comes from the upload's state:
    // still running means that the time ran out.
    return !upload.IsRunning();
}

// An empty id removes the entry, which the tests use to clean up. A failed write ends only this
// function, though the test is still marked as failed.
void SetStoredId(const QString& id)
{
    NGCredentialStore store = NGGetCloudCredentialStore();
    if (id.isEmpty())
        store.Remove(QString::fromLatin1(kIdEntry));
    else
        ASSERT_TRUE(store.Write(QString::fromLatin1(kIdEntry), id));
}

// The settings belong to the application and outlive a single test, so a test that sets an address
// puts back an empty one at its end.
void SetAddress(const QString& address)
{
    NGSettings* settings = app_test_env::App()->GetSettings();
    settings->WriteString(XJString("BrannicCloud/URL"), XJString(address.toUtf8().constData()));
}

// Gives an empty text for a file that cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

// A percent sign in the input is data like any other character: in "%20" the % becomes %25 and the
// digits stay, giving "%2520". Decoding that once yields the input again.
TEST(CloudUpload, PercentEncodingCodesTheReservedCharactersOnce)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"My case #1", "My%20case%20%231"},
        {"100%", "100%25"},
        {"%20", "%2520"},
        {"a&b=c?d", "a%26b%3Dc%3Fd"},
        {"!#$%&'()*+,/:;<=>?@[]_|",
         "%21%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5D%5F%7C"},
        {"plain-text.~", "plain-text.~"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NGPercentEncode(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

// Blanks around the colon are allowed, and the key ends at the next quote, so "abc-9" does not run
// on into the x entry. A missing name, a number as value or a missing closing quote gives an empty
// key, which DirectResultText turns into a failure.
TEST(CloudUpload, TheModelKeyIsTheQuotedTextAfterItsName)
{
    const struct
    {
        const char* reply;
        const char* key;
    } cases[] = {
        {"{\"modelKey\":\"k1\"}", "k1"},
        {"{\"id\":3, \"modelKey\" : \"abc-9\", \"x\":\"y\"}", "abc-9"},
        {"{\"modelKey\":\"\"}", ""},
        {"{\"modelKey\":\"k1", ""},
        {"{\"modelKey\":17}", ""},
        {"{\"key\":\"k1\"}", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NGCloudUpload::ModelKey(QString::fromUtf8(c.reply)).toStdString(), c.key)
            << c.reply;
}

TEST(CloudUpload, ResultTextsCloseTheLinkEscapeItAndOfferWebLinksOnly)
{
    const QString ok = NGCloudUpload::HelperResultText(QStringLiteral("#SUCCESS"),
                                                       QStringLiteral("https://h/v/k1"));
    EXPECT_EQ(ok, QStringLiteral("<h1>Upload Successful</h1><p>Click <a href=\"https://h/v/k1\">"
                                 "https://h/v/k1</a> to see your uploaded model.<p>The link to "
                                 "the model is:</p><pre>https://h/v/k1</pre>"));
    // Markup in the link stays text.
    const QString hostile = NGCloudUpload::HelperResultText(
        QStringLiteral("#SUCCESS"), QStringLiteral("https://h/v/k\"><img src=x>"));
    // Copied unescaped, the quote in the link would end the href value and <img would open an
    // element of its own.
    EXPECT_FALSE(hostile.contains(QStringLiteral("<img")));
    // In the attribute the & is written as &amp;, which a browser reads back as the plain & of the
    // link.
    EXPECT_TRUE(NGCloudUpload::HelperResultText(QStringLiteral("#SUCCESS"),
                                                QStringLiteral("https://h/v/k?a=1&b=2"))
                    .contains(QStringLiteral("href=\"https://h/v/k?a=1&amp;b=2\"")));
    // None of these begins with a web scheme: a script, a local file, nothing at all and a bare
    // path. The success marker alone is not enough to report a success.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "", "h/v/k1"})
        EXPECT_TRUE(
            NGCloudUpload::HelperResultText(QStringLiteral("#SUCCESS"), QString::fromUtf8(link))
                .startsWith(QStringLiteral("<h1>Upload Failed</h1>")))
            << link;

    const QString address = QStringLiteral("https://svc");
    // Status 200 stands here twice because the key decides as well: with "k1" the link is the
    // address, "/v/" and the key, and without a key the upload counts as failed. 400 and 500 have
    // texts of their own, while 404 gets the general one with its number.
    const struct
    {
        int status;
        const char* key;
        const char* text;
    } statuses[] = {
        {200, "k1",
         "<h1>Upload Successful</h1><p>Click <a href=\"https://svc/v/k1\">here</a> to see your "
         "uploaded model.<p>The link to the model is:</p><pre>https://svc/v/k1</pre>"},
        {400, "", "<h1>Upload Failed</h1><p>An illegal upload ID was provided.</p>"},
        {500, "", "<h1>Upload Failed</h1><p>Internal server error.</p>"},
        {404, "", "<h1>Upload Failed</h1><p>The service answered with status 404.</p>"},
        {200, "", "<h1>Upload Failed</h1><p>The service did not name the uploaded model.</p>"},
    };
    for (const auto& s : statuses)
        EXPECT_EQ(NGCloudUpload::DirectResultText(s.status, address, QString::fromUtf8(s.key))
                      .toStdString(),
                  s.text)
            << s.status;
}

TEST(CloudUpload, TheBodyHoldsTheArchiveBetweenTheBoundaries)
{
    // The length has to be given, because the data starts with a zero byte and would otherwise be
    // taken as empty. The five bytes are 0, 1, x, y and z; the second escape ends at x, which is
    // no hexadecimal digit.
    const QByteArray body = NGCloudUpload::MultipartBody(QByteArray("\x00\x01xyz", 5));
    // Compared byte for byte: the blank line ends the part's headers, the line break after the
    // archive belongs to the boundary and not to the data, and the closing boundary carries two
    // more hyphens at its end.
    EXPECT_EQ(body, QByteArray("--boundary_Corvex89906a4aJn1kvlAG52SFG2AD\r\n"
                               "Content-Disposition: form-data; name=\"xjfx\"; "
                               "filename=\"upload.xjfx\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n") +
                        QByteArray("\x00\x01xyz", 5) +
                        QByteArray("\r\n--boundary_Corvex89906a4aJn1kvlAG52SFG2AD--\r\n"));
}

TEST(CloudUploadDialogs, TheProfileLinkHasOneSlashBeforeProfile)
{
    APP_TEST_REQUIRE_APP();
    for (const char* address : {"https://svc.example", "https://svc.example/"})
    {
        // Set before the dialog is built, since its links are read right after the construction.
        SetAddress(QString::fromUtf8(address));
        EnterUploadIDDialog dialog(nullptr);
        // This is the HTML that Qt writes out again from the document, not the text it was given,
        // so only single links are looked for in it.
        const QString html = dialog.m_pLinkBrowser->toHtml();
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://svc.example/profile\"")))
            << address;
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://svc.example/signup\"")));
        EXPECT_FALSE(html.contains(QStringLiteral("example//")));
    }
    SetAddress(QString());
}

TEST(CloudUploadDialogs, AClickedLinkIsReportedAndTheTextStays)
{
    APP_TEST_REQUIRE_APP();
    SetAddress(QStringLiteral("https://svc.example"));
    // The dialog shows the stored id as soon as it is built, so the id has to be in the store
    // first.
    SetStoredId(QStringLiteral("stored-id"));
    EnterUploadIDDialog dialog(nullptr);
    EXPECT_EQ(dialog.m_pIdEdit->text(), QStringLiteral("stored-id"));
    const QString before = dialog.m_pLinkBrowser->toPlainText();
    QString clicked;
    QObject::connect(dialog.m_pLinkBrowser, &TextBrowserWithoutFollowLinks::linkClicked,
                     [&](const QString& link) { clicked = link; });
    // Stands in for a mouse click, on which QTextBrowser emits this signal and then calls
    // setSource. The second step is made by hand below, as the plain browser would load the page
    // there and replace the text.
    emit dialog.m_pLinkBrowser->anchorClicked(QUrl(QStringLiteral("https://svc.example/profile")));
    dialog.m_pLinkBrowser->setSource(QUrl(QStringLiteral("https://svc.example/profile")));
    EXPECT_EQ(clicked, QStringLiteral("https://svc.example/profile"));
    EXPECT_EQ(dialog.m_pLinkBrowser->toPlainText(), before);
    SetStoredId(QString());
    SetAddress(QString());
}

// -- the helper way --------------------------------------------------------------

class HelperWay : public ::testing::Test
{
  protected:
    // The stub helper learns its two files from the environment it inherits from this process. A
    // test then writes the script, sends, waits for the end and reads in the record what the
    // helper was given.
    void SetUp() override
    {
        if (!app_test_env::App())
            GTEST_SKIP() << "no application object";
        record = QString::fromStdString(temp.Path("record.txt"));
        script = QString::fromStdString(temp.Path("script.txt"));
        qputenv("STUB_RECORD", record.toUtf8());
        qputenv("STUB_SCRIPT", script.toUtf8());
        upload.SetHelperProgram(QString::fromLatin1(CORVEX_CLOUD_STUB));
    }
    void TearDown() override
    {
        qunsetenv("STUB_RECORD");
        qunsetenv("STUB_SCRIPT");
        SetStoredId(QString());
    }
    // Has to be called before sending. Opening for writing empties the file, so a later script
    // replaces the earlier one, and the file is closed on return, before the helper reads it.
    void Script(const char* text)
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Declared before upload, so it is destroyed after it: the folder is still there while the
    // upload goes away.
    corvex_test::TempFolder temp{"cloud_helper"};
    QString record;
    QString script;
    RecordingUpload upload;
};

TEST_F(HelperWay, ASuccessLineShowsTheLinkAfterProgressAndInfoInOneChunk)
{
    SetStoredId(QStringLiteral("id-77"));
    // The first two lines end in a carriage return and a line feed, and the stub passes the return
    // on, so the reader has to drop it. The blank line and the one without a marker have to leave
    // no trace in the lists.
    Script("#PROGRESS;55.5\r\n#INFO;uploading\n\nno marker here\n#SUCCESS;https://h/v/k1\n");
    ASSERT_TRUE(upload.SendThroughHelper());
    ASSERT_TRUE(WaitForEnd(upload));
    EXPECT_DOUBLE_EQ(upload.GetProgress(), 55.5);
    ASSERT_EQ(upload.results.size(), 1);
    EXPECT_TRUE(upload.results[0].contains(
        QStringLiteral("<a href=\"https://h/v/k1\">https://h/v/k1</a> to see")));
    // The success line is shown as information as well, while the progress line is not.
    EXPECT_EQ(upload.infos, QStringList({QStringLiteral("#INFO;uploading"),
                                         QStringLiteral("#SUCCESS;https://h/v/k1")}));
    EXPECT_TRUE(upload.errors.isEmpty()) << upload.errors.join("\n").toStdString();
    // The stub writes one argument a line, so "-uploadId" followed by "-" means that the hyphen
    // stood in place of the id.
    const std::string got = ReadAll(record);
    // The id arrived on standard input, the case name as it is.
    EXPECT_NE(got.find("-uploadId\n-\n"), std::string::npos) << got;
    EXPECT_NE(got.find("id=id-77\n"), std::string::npos) << got;
    EXPECT_NE(got.find("-caseName\nMy case #1\n"), std::string::npos) << got;
    EXPECT_NE(got.find("-uploadApp\nCorvex Pelta (10.3.1)\n"), std::string::npos) << got;
    // The archive is the last argument, and it has to be there while the helper runs.
    EXPECT_NE(got.find("file_exists=1"), std::string::npos) << got;
}

TEST_F(HelperWay, TheFirstMarkerDecidesAndALineSplitAcrossWritesIsKeptWhole)
{
    // The first line holds two markers, and the text for #FAIL has to win over the one for #ERROR.
    // In the third, the stub drops the backslash, writes "#SUCC", pauses 100 ms and writes the
    // rest, so the reader has to hold a line back until its end arrives.
    const struct
    {
        const char* script;
        const char* text;
    } cases[] = {
        {"#FAIL#ERROR;x\n", "An illegal upload ID was provided."},
        {"#ERROR;timeout\n", "Internal server error."},
        {"#SUCC\\\nESS;https://h/v/k2\n", "https://h/v/k2</a>"},
        {"#SUCCESS;javascript:alert(1)\n", "no valid link"},
    };
    SetStoredId(QStringLiteral("id-1"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        // One upload object serves all the rounds, so the old result has to go for the check on
        // exactly one to count this round alone.
        upload.results.clear();
        Script(c.script);
        ASSERT_TRUE(upload.SendThroughHelper());
        ASSERT_TRUE(WaitForEnd(upload));
        ASSERT_EQ(upload.results.size(), 1);
        EXPECT_TRUE(upload.results[0].contains(QString::fromUtf8(c.text)))
            << upload.results[0].toStdString();
    }
}

TEST_F(HelperWay, TheIdIsNotOnTheCommandLineAndTheArchiveIsPrivateAndRemoved)
{
    // A file of the user's under the name the archive once had.
    const QString cwdFile = QDir::currentPath() + QStringLiteral("/temp.xjfx");
    // Remembers whose file it is: only one made by this test is compared and removed at the end,
    // while one that was already there is left alone.
    const bool hadOwn = QFile::exists(cwdFile);
    if (!hadOwn)
    {
        QFile own(cwdFile);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("user's own file");
    }
    // Nothing is stored at this point, so the upload has to ask, exactly once.
    upload.typedId = QStringLiteral("secret-id-42");
    // The @wait line holds the helper for up to 10 s, which gives the checks below a running
    // process and an archive that still exists.
    Script("@wait\n#SUCCESS;https://h/v/k1\n");
    ASSERT_TRUE(upload.SendThroughHelper());
    EXPECT_EQ(upload.askCount, 1);
    // The typed id was kept in the store.
    EXPECT_EQ(NGGetCloudCredentialStore().Value(QString::fromLatin1(kIdEntry)),
              QStringLiteral("secret-id-42"));
    const QString archive = upload.GetTemporaryFile();
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_NE(QFileInfo(archive).absolutePath(), QDir::currentPath());
    // The mask takes the read and write bits of group and others on the archive's folder, and none
    // may be set.
    EXPECT_EQ(QFile::permissions(QFileInfo(archive).absolutePath()) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              0);
    // The upload is the parent of its process object, so it can be found without an accessor.
    auto* helper = upload.findChild<QProcess*>();
    ASSERT_NE(helper, nullptr);
    // What ps shows of the running helper. The start is reported once the
    // program is being loaded, a moment before the kernel has its arguments
    // in place (the line reads empty, or the test's own, until then).
    const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(helper->processId());
    const QByteArray program = QFileInfo(QString::fromLatin1(CORVEX_CLOUD_STUB)).fileName().toUtf8();
    QByteArray shown;
    QElapsedTimer waited;
    waited.start();
    // Polls until the line names the stub. Without that proof, the check that the id is absent
    // would also pass on an empty line.
    do
    {
        // The kernel separates the arguments with zero bytes. They survive the conversion, and
        // contains searches past them, so the whole line is covered.
        shown = QByteArray::fromStdString(ReadAll(cmdline));
        if (shown.contains(program))
            break;
        QThread::msleep(2);
    } while (waited.elapsed() < 10000);
    ASSERT_TRUE(shown.contains(program)) << shown.constData();
    EXPECT_TRUE(shown.contains("-uploadId")) << shown.constData();
    EXPECT_FALSE(shown.contains("secret-id-42"));
    // Opening for writing creates the file, and its existence is all the stub looks for, every 10
    // ms.
    QFile go(record + QStringLiteral(".go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(WaitForEnd(upload));
    EXPECT_EQ(upload.results.size(), 1);
    // The upload removes the archive and also the folder made for it, once the helper has ended.
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(archive).absolutePath()));
    EXPECT_NE(ReadAll(record).find("id=secret-id-42"), std::string::npos);
    if (!hadOwn)
    {
        EXPECT_EQ(ReadAll(cwdFile), "user's own file");
        QFile::remove(cwdFile);
    }
}

TEST_F(HelperWay, NoIdAShortIdOrAFailedExportStartsNothing)
{
    // " y " has three characters but only one without its blanks, so the length has to be judged
    // after trimming. Each of these is refused before the export, without an error message and
    // without a stored id.
    for (const char* typed : {"", "x", " y "})
    {
        upload.typedId = QString::fromUtf8(typed);
        EXPECT_FALSE(upload.SendThroughHelper()) << typed;
        EXPECT_TRUE(upload.exportedTo.isEmpty());
    }
    EXPECT_TRUE(upload.errors.isEmpty());
    EXPECT_TRUE(NGGetCloudCredentialStore().Value(QString::fromLatin1(kIdEntry)).isEmpty());

    SetStoredId(QStringLiteral("id-1"));
    // With a stored id the upload gets as far as the export, which notes its path and then fails.
    // The missing record shows that the helper was not started.
    upload.exportWorks = false;
    EXPECT_FALSE(upload.SendThroughHelper());
    EXPECT_EQ(upload.errors,
              QStringList({QStringLiteral("Error exporting the active view to a XJFx file.")}));
    EXPECT_FALSE(QFile::exists(upload.exportedTo));
    EXPECT_FALSE(QFile::exists(record));

    upload.exportWorks = true;
    // Cleared so that the count below covers the launch error alone.
    upload.errors.clear();
    upload.SetHelperProgram(QString::fromStdString(temp.Path("no-such-helper")));
    EXPECT_FALSE(upload.SendThroughHelper());
    ASSERT_EQ(upload.errors.size(), 1);
    EXPECT_TRUE(upload.errors[0].startsWith(
        QStringLiteral("Error launching SendToCloud Helper Application.\nApp: ")));
    // This time the export worked, so the archive existed and has to be removed although no helper
    // ever ran.
    EXPECT_FALSE(QFile::exists(upload.exportedTo));
}

TEST_F(HelperWay, AnIdLeftInTheSettingsIsUsedAndMovedOut)
{
    NGSettings* settings = app_test_env::App()->GetSettings();
    settings->setValue(QString::fromLatin1(kIdEntry), QStringLiteral("old-id"));
    // Writes the old id to disk first; otherwise its absence from the file at the end would prove
    // nothing.
    settings->sync();
    Script("#SUCCESS;https://h/v/k1\n");
    ASSERT_TRUE(upload.SendThroughHelper());
    ASSERT_TRUE(WaitForEnd(upload));
    EXPECT_EQ(upload.askCount, 0);
    EXPECT_NE(ReadAll(record).find("id=old-id"), std::string::npos);
    EXPECT_FALSE(settings->contains(QString::fromLatin1(kIdEntry)));
    // Looks at the file itself, since contains could answer from memory before the removal has
    // reached the disk.
    EXPECT_EQ(ReadAll(settings->fileName()).find("old-id"), std::string::npos);
}

// -- the direct way --------------------------------------------------------------

// The HTTPS peer with a certificate for 127.0.0.1 that only this test
// trusts; started per test, killed at its end.
class DirectWay : public ::testing::Test
{
  protected:
    // Makes only the key and the certificate. A test then calls StartPeer with the answer it wants
    // and Trust if the connection is to succeed, both before SendDirect, and reads what arrived
    // through Requests.
    void SetUp() override
    {
        if (!app_test_env::App())
            GTEST_SKIP() << "no application object";
        cert = QString::fromStdString(temp.Path("cert.pem"));
        key = QString::fromStdString(temp.Path("key.pem"));
        record = QString::fromStdString(temp.Path("requests.jsonl"));
        QProcess openssl;
        // The alternative name has to match the host in the address that StartPeer sets, or the
        // check of the host name would fail even with a trusted certificate. The -nodes option
        // leaves the key without a passphrase, so the peer can load it unattended.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                       "-out", cert});
        ASSERT_TRUE(openssl.waitForFinished(10000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();
        // Kept because Trust changes the default for the whole process, which TearDown has to put
        // back for later tests.
        original = QSslConfiguration::defaultConfiguration();
    }
    void TearDown() override
    {
        if (peer.state() != QProcess::NotRunning)
        {
            // Waiting after the kill makes sure the process is gone before the QProcess object is
            // destroyed.
            peer.kill();
            peer.waitForFinished(10000);
        }
        QSslConfiguration::setDefaultConfiguration(original);
        SetStoredId(QString());
        SetAddress(QString());
    }
    // Starts the peer answering with the status and body; false when it
    // did not listen within 10 s.
    bool StartPeer(int status, const char* body)
    {
        const QString portFile = QString::fromStdString(temp.Path("port"));
        // The appearance of this file is the sign that the peer listens. One left by an earlier
        // start would end the wait at once and give the old port.
        QFile::remove(portFile);
        peer.start(QStringLiteral("/usr/bin/python3"),
                   {QString::fromLatin1(CORVEX_CLOUD_PEER), portFile, cert, key,
                    QString::number(status), QString::fromUtf8(body), record});
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(portFile) && clock.elapsed() < 10000)
        {
            if (peer.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        // toInt gives 0 for an empty or unreadable text, which the last line reports as a failed
        // start.
        port = QString::fromStdString(ReadAll(portFile)).toInt();
        // The port is known only once the peer has written it, so the address cannot be set
        // earlier.
        SetAddress(QStringLiteral("https://127.0.0.1:%1").arg(port));
        return port > 0;
    }
    void Trust()
    {
        // Starts from the saved configuration and not from the current default, so calling it
        // again does not pile up certificates from earlier rounds.
        QSslConfiguration config = original;
        config.setCaCertificates(config.caCertificates() + QSslCertificate::fromPath(cert));
        QSslConfiguration::setDefaultConfiguration(config);
    }
    std::vector<QJsonObject> Requests()
    {
        std::vector<QJsonObject> out;
        // The record holds one JSON object a line; the empty piece after the last line break is
        // skipped. With no record file the result is empty, which means that no request arrived.
        for (const QByteArray& line : QByteArray(ReadAll(record).c_str()).split('\n'))
            if (!line.isEmpty())
                out.push_back(QJsonDocument::fromJson(line).object());
        return out;
    }

    corvex_test::TempFolder temp{"cloud_direct"};
    QString cert;
    QString key;
    QString record;
    QProcess peer;
    int port = 0;
    QSslConfiguration original;
    RecordingUpload upload;
};

TEST_F(DirectWay, TheIdArrivesEncodedAndTheKeyGivesTheLink)
{
    ASSERT_TRUE(StartPeer(200, "{\"status\":\"ok\",\"modelKey\":\"k1\"}"));
    Trust();
    // Sent as it is, the & would end the value and start another parameter; the peer has to see a
    // single uploadId holding "a&b".
    SetStoredId(QStringLiteral("a&b"));
    ASSERT_TRUE(upload.SendDirect());
    // The archive was read into the request and is gone already.
    EXPECT_FALSE(QFile::exists(upload.exportedTo));
    ASSERT_TRUE(WaitForEnd(upload));
    EXPECT_TRUE(upload.errors.isEmpty()) << upload.errors.join("\n").toStdString();
    const std::vector<QJsonObject> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject& r = requests[0];
    EXPECT_EQ(r["path"].toString(), QStringLiteral("/api/v1/models_force_http"));
    const QJsonObject query = r["query"].toObject();
    EXPECT_EQ(query["uploadId"].toArray().toVariantList(), QVariantList({"a&b"}));
    EXPECT_EQ(query["name"].toArray().toVariantList(), QVariantList({"My case #1"}));
    EXPECT_EQ(query["uploadApp"].toArray().toVariantList(),
              QVariantList({"Corvex Pelta (10.3.1)"}));
    // The decoded name alone would not show how the blank was written, as a plus sign can decode
    // to the same text; the raw query shows %20 and %23.
    EXPECT_TRUE(r["raw_query"].toString().contains(QStringLiteral("name=My%20case%20%231")))
        << r["raw_query"].toString().toStdString();
    EXPECT_EQ(
        r["content_type"].toString(),
        QStringLiteral("multipart/form-data; boundary=boundary_Corvex89906a4aJn1kvlAG52SFG2AD"));
    // The length has to equal that of the body built from the same archive, so nothing was cut off
    // or added on the way.
    EXPECT_EQ(r["length"].toInt(), NGCloudUpload::MultipartBody(upload.archive).size());
    EXPECT_TRUE(r["tail"].toString().endsWith(QStringLiteral("PK-archive-bytes\r\n--"
                                                             "boundary_Corvex89906a4aJn1kvlAG52SF"
                                                             "G2AD--\r\n")));
    ASSERT_EQ(upload.results.size(), 1);
    // The port in the link shows that it is built from the address in the settings.
    EXPECT_TRUE(upload.results[0].contains(
        QStringLiteral("href=\"https://127.0.0.1:%1/v/k1\">here</a>").arg(port)))
        << upload.results[0].toStdString();
}

// Trust is not called, so the connection fails during the TLS handshake, before any HTTP request.
// SendDirect still returns true because the upload did start; the failure comes later through
// ReportError, and the peer has recorded nothing.
TEST_F(DirectWay, AnUntrustedCertificateFailsBeforeTheIdIsSent)
{
    ASSERT_TRUE(StartPeer(200, "{\"modelKey\":\"k1\"}"));
    SetStoredId(QStringLiteral("secret"));
    ASSERT_TRUE(upload.SendDirect());
    ASSERT_TRUE(WaitForEnd(upload));
    ASSERT_EQ(upload.errors.size(), 1);
    EXPECT_TRUE(
        upload.errors[0].startsWith(QStringLiteral("Error uploading file to BrannicCloud\n\n")));
    EXPECT_TRUE(upload.results.isEmpty());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(DirectWay, StatusesOtherThanSuccessShowAFailure)
{
    const struct
    {
        int status;
        const char* body;
        const char* text;
    } cases[] = {
        {403, "{}", "status 403"},
        {400, "{}", "An illegal upload ID was provided."},
        {200, "{\"modelKey\":\"\"}", "did not name the uploaded model"},
    };
    SetStoredId(QStringLiteral("id-1"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        // A QProcess runs one program at a time, so the peer of the previous round has to end
        // before the next can start.
        if (peer.state() != QProcess::NotRunning)
        {
            peer.kill();
            peer.waitForFinished(10000);
        }
        ASSERT_TRUE(StartPeer(c.status, c.body));
        Trust();
        upload.results.clear();
        ASSERT_TRUE(upload.SendDirect());
        ASSERT_TRUE(WaitForEnd(upload));
        // An answer from the service, even a refusal, is shown as a result, while a broken
        // connection lands in errors; hence the errors are printed if no result came.
        ASSERT_EQ(upload.results.size(), 1) << upload.errors.join("\n").toStdString();
        EXPECT_TRUE(upload.results[0].startsWith(QStringLiteral("<h1>Upload Failed</h1>")));
        EXPECT_TRUE(upload.results[0].contains(QString::fromUtf8(c.text)))
            << upload.results[0].toStdString();
    }
}

// No peer is started, since the scheme alone has to decide: SendDirect returns false at once, with
// one error and before any export.
TEST_F(DirectWay, AnAddressThatIsNotHttpsIsRefusedBeforeAnything)
{
    SetAddress(QStringLiteral("http://127.0.0.1:1"));
    SetStoredId(QStringLiteral("id-1"));
    EXPECT_FALSE(upload.SendDirect());
    EXPECT_TRUE(upload.exportedTo.isEmpty());
    ASSERT_EQ(upload.errors.size(), 1);
}
} // namespace test_cloud_upload
