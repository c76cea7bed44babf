// The report-builder client: the bytes of its requests, its reading of the
// situation list, and the Qt client against the stand-in builder that the
// test starts on 127.0.0.1 (launch and check, pushed situations, a refused
// acknowledgement, the builder's end, a stranger listening on the port).
// Every wait is bounded.
#include "app_test_env.h"

#include "XJQCSMessageProxy.h"
#include "XJQReporterClientInterface.h"
#include "XJQSocket.h"
#include "XJReporterClientInterfaceBase.h"
#include "XJReporterTables.h"

#include "XJOInfoHandler.h"
#include "XJORGBImage.h"
#include "XJOStringArray.h"
#include "XJOZipArchive.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_report_client
{
using Bytes = std::vector<uint8_t>;

// Copies the array into a plain vector, so that payloads compare with == and stay valid after the
// source array is reused or destroyed.
Bytes Of(const XJUbyteArray& a)
{
    return Bytes(a.GetData(), a.GetData() + a.GetNumItems());
}

// Appends v as four bytes, lowest first, whatever the byte order of the machine. The value goes
// through uint32_t so that the shifts are well defined for negative numbers: -5 becomes FB FF FF
// FF, which the negative text count below relies on.
void PutInt(Bytes& b, int v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// Appends a text in the form the requests use: the number of units, then two bytes per unit with
// the high byte zero. "T" gives 01 00 00 00 54 00, and an empty text is the four count bytes
// alone.
void PutText(Bytes& b, const std::string& s)
{
    PutInt(b, int(s.size()));
    // Read as unsigned char, so a byte such as 0xE9 stays 233 and isn't sign-extended on its way
    // into the vector.
    for (unsigned char c : s)
    {
        b.push_back(c);
        b.push_back(0);
    }
}

// A transport that keeps what it is handed and answers as told.
class RecordingClient : public XJReporterClientInterfaceBase
{
  public:
    // The answer of IsConnected(). Connect() leaves it alone, so a test sets the state of the link
    // and the outcome of a connection attempt independently.
    bool connected = true;
    bool connectResult = true;
    int connectCalls = 0;
    bool sendResult = true;
    // The bytes the next SendPacket() places in the reply buffer of the base class, as if the
    // builder had answered with them.
    Bytes reply;
    std::vector<int> header;
    Bytes payload;
    bool waited = false;
    int timeout = 0;
    // Tells a request that was given up before sending (0) from one that was sent and failed. The
    // recorded header and payload stay empty in the first case.
    int sends = 0;

    bool Connect(XJProgress*) override
    {
        ++connectCalls;
        return connectResult;
    }
    bool IsConnected() override { return connected; }
    bool SendPacket(XJIntArray& h, XJUbyteArray& p, XJProgress*, bool wait, int t) override
    {
        ++sends;
        header.assign(h.GetData(), h.GetData() + h.GetNumItems());
        payload = Of(p);
        waited = wait;
        timeout = t;
        // The reply is rebuilt on each send: cleared first, so that bytes of an earlier answer
        // can't be read as part of this one, then filled from the test's bytes before control
        // returns to the request that will parse it.
        m_reply.SetSize(0);
        for (uint8_t b : reply)
            m_reply.Add(b);
        // The packet has been recorded by now, so a test can still look at the bytes of a request
        // whose sending is reported as failed.
        return sendResult;
    }
};

// Fixes the smallest layout of an image request: three empty texts, an empty macro block, width,
// height, byte count, then the pixels. Before the pixels that is 12 + 8 + 12 = 32 bytes.
TEST(ReportRequests, SituationWithEmptyTextsAndNoMacros)
{
    RecordingClient client;
    XJRGBImage image;
    ASSERT_TRUE(image.Alloc(2, 1, true));
    // Two marked bytes, at the start and further along, show that the pixel data goes out
    // unshifted. Index 5 is the last byte of the two pixels when a pixel takes three bytes.
    image.GetData()[0] = 7;
    image.GetData()[5] = 9;
    XJReporterMacroTable macros;
    ASSERT_TRUE(client.SendSituation(&image, XJString(), XJString(), XJString(), macros, nullptr));
    // Taken from the image and not written as a constant, as the expected size has to follow the
    // pixel format that Alloc() chose.
    const int bytes = 2 * image.GetBytesPerPixel();
    Bytes want;
    PutInt(want, 0);
    PutInt(want, 0);
    PutInt(want, 0);
    PutInt(want, 4); // macro block: its count only
    PutInt(want, 0);
    PutInt(want, 2);
    PutInt(want, 1);
    PutInt(want, bytes);
    want.insert(want.end(), image.GetData(), image.GetData() + bytes);
    EXPECT_EQ(client.payload, want);
    // The fourth number is the id that tells the requests apart, and the last must equal the
    // payload length, so it is computed from the expected bytes.
    EXPECT_EQ(client.header,
              (std::vector<int>{0x14A28DAE, 0x2B54012D, 2, 9001, 0, 1, -1, int(want.size())}));
    EXPECT_TRUE(client.waited);
    EXPECT_EQ(client.timeout, 10000);
}

TEST(ReportRequests, TextsMacrosAndTablesInTheirByteForm)
{
    RecordingClient client;
    XJReporterMacroTable macros;
    // The value is a single byte above 127, which would show a sign extension or a conversion to a
    // multi-byte encoding.
    macros.Add(XJString("AB"), XJString("\xe9"));
    XJReporterTableData table;
    XJStringArray row;
    for (const char* cell : {"x", "", "yz"})
        row.Add(XJString(cell));
    // The same row is added twice, so the expected cells repeat, and the empty middle cell must
    // still take its four count bytes.
    table.AddRow(row);
    table.AddRow(row);
    ASSERT_TRUE(
        client.SendTable(table, XJString("T"), XJString("d"), XJString("n"), macros, nullptr));
    Bytes want;
    PutText(want, "T");
    PutText(want, "d");
    PutText(want, "n");
    // Size of the macro block without this number itself: 4 for the macro count, 8 for the counts
    // of the name and the value, 4 for "AB" and 2 for the one-byte value, 18 in all.
    PutInt(want, 4 + 8 + 2 * 2 + 2 * 1);
    PutInt(want, 1);
    PutText(want, "AB");
    // A byte above 127 is one unit with the byte in the low half.
    PutText(want, "\xe9");
    // Size of the table block, again without this number: 8 for rows and columns, 24 for the
    // counts of six cells, and 12 for the three characters of each of two rows at two bytes each,
    // 44 in all.
    PutInt(want, 8 + 3 * 2 * 4 + 2 * 2 * 3);
    PutInt(want, 2);
    PutInt(want, 3);
    for (int r = 0; r < 2; ++r)
        for (const char* cell : {"x", "", "yz"})
            PutText(want, cell);
    EXPECT_EQ(client.payload, want);
    EXPECT_EQ(client.header[3], 9005);
}

TEST(ReportRequests, WhoConnectsWaitsAndHowTheUpdateAnswerGoes)
{
    RecordingClient client;
    // The link itself still counts as up here; the request must give up on the result of Connect()
    // alone.
    client.connectResult = false;
    XJReporterMacroTable macros;
    // No builder: nothing is sent.
    EXPECT_FALSE(client.SendCommandResult(XJString("x"), nullptr));
    EXPECT_EQ(client.sends, 0);
    client.connectResult = true;
    ASSERT_TRUE(client.SendNewRepositoryFromTemplate(XJString("a.db"), nullptr));
    EXPECT_FALSE(client.waited);
    EXPECT_EQ(client.header[3], 9010);
    // A memory file that nothing was written to. Its model block must still carry a size, 0, so
    // that the payload keeps its form.
    XJZipMemFile file;
    ASSERT_TRUE(client.Send3DUpdate(&file, XJString("S"), macros, nullptr, false));
    EXPECT_FALSE(client.waited);
    Bytes want;
    PutText(want, "S");
    PutInt(want, 4);
    PutInt(want, 0);
    PutInt(want, 0); // an empty model
    EXPECT_EQ(client.payload, want);
    // The negative update answer is sent even when the link is down; the
    // transport then reports the failure.
    client.connected = false;
    // The requests above have already raised the counter, so it starts again at 0 for this one
    // call.
    client.connectCalls = 0;
    client.sendResult = false;
    EXPECT_FALSE(client.SendSituationUpdateResponse(false, nullptr));
    EXPECT_EQ(client.connectCalls, 1);
    // Braces make this a vector of one byte with value 0, the negative answer; Bytes(0) would be
    // an empty vector.
    EXPECT_EQ(client.payload, Bytes{0});
    EXPECT_EQ(client.header[3], 9999);
}

TEST(ReportRequests, SituationListReplies)
{
    struct Case
    {
        const char* what;
        Bytes reply;
        bool ok;
        std::vector<std::string> names;
    };
    // A well-formed list: the number of situations, then a name and a title for each. The second
    // title is empty, which must not end the list.
    Bytes two;
    PutInt(two, 2);
    PutText(two, "S1");
    PutText(two, "Wing");
    PutText(two, "S2");
    PutText(two, "");
    // Announces two situations but holds one. The first could be read completely, and still none
    // may be handed out.
    Bytes past;
    PutInt(past, 2);
    PutText(past, "S1");
    PutText(past, "Wing");
    // The text claims 1000 units while one follows, so the reader has to check the count against
    // the bytes left before it reads or allocates.
    Bytes longText;
    PutInt(longText, 1);
    PutInt(longText, 1000);
    longText.push_back('a');
    longText.push_back(0);
    // A count below zero, which would turn into a huge length if it were taken as unsigned.
    Bytes negative;
    PutInt(negative, 1);
    PutInt(negative, -5);
    Bytes zero;
    PutInt(zero, 0);
    const Case cases[] = {
        {"two entries", two, true, {"S1", "S2"}},
        {"count 0", zero, true, {}},
        {"three bytes", Bytes{1, 0, 0}, false, {}},
        {"count past the payload", past, false, {}},
        {"text past the payload", longText, false, {}},
        {"negative text count", negative, false, {}},
    };
    for (const Case& c : cases)
    {
        // A new client for each case, so that the reply and the counters of one don't reach the
        // next.
        RecordingClient client;
        client.reply = c.reply;
        XJStringArray names, titles;
        EXPECT_EQ(client.RequestSituationList(names, titles, nullptr), c.ok) << c.what;
        std::vector<std::string> got;
        for (int i = 0; i < names.GetNumItems(); ++i)
            got.push_back(~names[i]);
        // The names are compared for failed replies too: they must come back empty, not with the
        // entries read before the error.
        EXPECT_EQ(got, c.names) << c.what;
        EXPECT_EQ(titles.GetNumItems(), names.GetNumItems()) << c.what;
        // Asking for the list doesn't open a connection by itself, even when the request succeeds.
        EXPECT_EQ(client.connectCalls, 0) << c.what;
    }
    // No link: false at once, the builder is not started.
    RecordingClient down;
    down.connected = false;
    XJStringArray names, titles;
    EXPECT_FALSE(down.RequestSituationList(names, titles, nullptr));
    EXPECT_EQ(down.sends, 0);
    EXPECT_EQ(down.connectCalls, 0);
}

// -- Against the stand-in builder ----------------------------------------------

class Proxy : public XJQCSMessageProxy
{
  public:
    // Messages are kept one per line. The closing newline lets a test match the very end of a
    // message, as the one for a missing program does.
    std::string infos, errors;
    void InfoMessage(const XJString& t) override { infos += std::string(~t) + "\n"; }
    void ErrorMessage(const XJString& t) override { errors += std::string(~t) + "\n"; }
};

std::string StubPath()
{
    return QCoreApplication::applicationDirPath().toStdString() + "/CrxReportBuilder";
}

// Runs the event loop until done or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    return app_test_env::WaitUntil(done, ms);
}

// Runs the real Qt client against a builder process started from the test's own folder. The
// client's signals are turned into counters and lists that the tests compare, and the process
// leaves a log of the packets it got.
class StubTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!app_test_env::App())
            GTEST_FAIL() << "no application object";
        // Must be set before a builder is launched, since a process receives its environment when
        // it starts.
        qputenv("CRX_STUB_LOG", QByteArray(m_folder.Dir().c_str()));
        client = std::make_unique<XJQReporterClientInterface>(&proxy);
        QObject::connect(client.get(), &XJQReporterClientInterface::signalReporterLaunched,
                         [this] { ++launched; });
        QObject::connect(client.get(), &XJQReporterClientInterface::signalReporterExited,
                         [this] { ++exited; });
        QObject::connect(client.get(), &XJQReporterClientInterface::signalReporterResponseReceived,
                         [this](bool ok) { responses.push_back(ok); });
        QObject::connect(client.get(), &XJQReporterClientInterface::signalReporterSituationReceived,
                         [this](const XJString& name, const XJUbyteArray& bytes)
                         {
                             situations.push_back(~name);
                             situationBytes = Of(bytes);
                         });
        QObject::connect(client.get(), &XJQReporterClientInterface::signalReporterCommandReceived,
                         [this](const XJString& text) { commands.push_back(~text); });
    }
    void TearDown() override
    {
        // The client goes first: its signal handlers write to the members of this fixture, and
        // they must still exist while it shuts down.
        client.reset();
        qunsetenv("CRX_STUB_LOG");
        qunsetenv("CRX_STUB_ACK");
    }
    // The builder's log: one "<n> <type> <id> <size>" line per packet.
    std::string Log() const
    {
        // A log that was never created reads as an empty text, so a search in it simply finds
        // nothing.
        std::ifstream in(m_folder.Path("log.txt"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    corvex_test::TempFolder m_folder{"report_stub"};
    Proxy proxy;
    XJProgress progress;
    std::unique_ptr<XJQReporterClientInterface> client;
    int launched = 0;
    int exited = 0;
    std::vector<bool> responses;
    std::vector<std::string> situations;
    std::vector<std::string> commands;
    Bytes situationBytes;
};

TEST_F(StubTest, LaunchVerifiesAndRequestsAreAcknowledged)
{
    ASSERT_TRUE(client->LaunchReporter(XJString(StubPath().c_str()), &progress)) << proxy.errors;
    EXPECT_EQ(launched, 1);
    EXPECT_TRUE(client->IsConnected());
    EXPECT_GE(client->GetPort(), 50000);
    EXPECT_LE(client->GetPort(), 65000);
    EXPECT_NE(proxy.infos.find(std::string("Launching Corvex Report Builder [port: ") +
                               std::to_string(client->GetPort()) + "] ..."),
              std::string::npos);
    // The text "hello" makes a payload of 4 + 5 * 2 = 14 bytes, the size expected in the log line
    // of packet 9003 below.
    EXPECT_TRUE(client->SendCommandResult(XJString("hello"), &progress));
    // The connection check came first, then the request.
    EXPECT_NE(Log().find("1 1 -1 0\n2 2 9003 14\n"), std::string::npos) << Log();
}

TEST_F(StubTest, APushedSituationGivesOneSignalWithNameAndBytes)
{
    const std::string package = m_folder.Path("package.bin");
    {
        // The inner scope closes the file, so the builder finds all of its bytes on disk when it
        // is told to push it.
        std::ofstream out(package, std::ios::binary);
        // The zero byte is written as a character of its own, because a string literal would end
        // there. Together with 0xFF it shows that the bytes pass through without being treated as
        // text.
        out << "PK\x03\x04 not really an archive" << '\0' << "\xff";
    }
    ASSERT_TRUE(client->LaunchReporter(XJString(StubPath().c_str()), &progress)) << proxy.errors;
    ASSERT_TRUE(
        client->SendCommandResult(XJString(("push situation S1 " + package).c_str()), &progress));
    ASSERT_TRUE(WaitFor([&] { return !situations.empty(); }, 5000));
    // Waits the whole 200 ms on purpose, to give a second signal the time to arrive before exactly
    // one is expected.
    WaitFor([] { return false; }, 200);
    ASSERT_EQ(situations, std::vector<std::string>{"S1"});
    std::ifstream in(package, std::ios::binary);
    const Bytes want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(situationBytes, want);
    // A command text the builder sends arrives whole.
    ASSERT_TRUE(client->SendCommandResult(XJString("push command view fit 50%"), &progress));
    ASSERT_TRUE(WaitFor([&] { return !commands.empty(); }, 5000));
    EXPECT_EQ(commands, std::vector<std::string>{"view fit 50%"});
}

TEST_F(StubTest, AnAcknowledgementOtherThanOneIsAFailure)
{
    // Set before the launch, so the builder starts with it. The launch itself still succeeds; the
    // refusal shows at the first request.
    qputenv("CRX_STUB_ACK", "0");
    ASSERT_TRUE(client->LaunchReporter(XJString(StubPath().c_str()), &progress)) << proxy.errors;
    EXPECT_FALSE(client->SendCommandResult(XJString("x"), &progress));
    EXPECT_EQ(responses, std::vector<bool>{false});
}

TEST_F(StubTest, TheBuilderEndingIsSignalledOnce)
{
    ASSERT_TRUE(client->LaunchReporter(XJString(StubPath().c_str()), &progress)) << proxy.errors;
    ASSERT_TRUE(client->SendCommandResult(XJString("exit"), &progress));
    ASSERT_TRUE(WaitFor([&] { return exited > 0; }, 8000));
    // Lets the events run on, so that an end reported a second time would be counted.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->GetProcess(), nullptr);
}

TEST_F(StubTest, TheBuilderEndingDuringAWaitFailsTheRequestAndKeepsTheSocket)
{
    ASSERT_TRUE(client->LaunchReporter(XJString(StubPath().c_str()), &progress)) << proxy.errors;
    // The pushed command is handled inside the wait, as the program runs a
    // command: events go on until the builder's end is seen.
    QObject::connect(client.get(), &XJQReporterClientInterface::signalReporterCommandReceived,
                     [this] { WaitFor([this] { return exited > 0; }, 8000); });
    EXPECT_FALSE(client->SendCommandResult(XJString("push ending hello from builder"), &progress));
    // The handler of the fixture was connected before the one above, so the command is recorded
    // before the nested wait begins.
    EXPECT_EQ(commands, std::vector<std::string>{"hello from builder"});
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(client->IsConnected());
    XJError error;
    ASSERT_TRUE(client->GetError(error));
    EXPECT_EQ(error.GetCode(), kErrSocketRead);
    EXPECT_EQ(std::string(~error.GetText()), "Connection got lost.");
    EXPECT_EQ(client->GetSocket(), nullptr);
    // The next request starts a builder again and is acknowledged.
    WaitFor([] { return false; }, 200);
    EXPECT_TRUE(client->SendCommandResult(XJString("x"), &progress)) << proxy.errors;
    EXPECT_EQ(launched, 2);
}

TEST_F(StubTest, AStrangerListeningOnThePortIsRefused)
{
    // The launched program only starts another listener on its port and
    // waits: what answers there is not the process that was started.
    const std::string script = m_folder.Path("stranger.sh");
    {
        std::ofstream out(script);
        // The script takes the port from its third argument by cutting off "-port=". It starts the
        // listener in the background and sleeps, so the launched process is alive while another
        // one owns the port.
        out << "#!/bin/sh\nport=${3#-port=}\n\"" << StubPath()
            << "\" -pelta -loggcmd -port=$port &\nsleep 10\n";
    }
    // Without the right to execute, the script couldn't start at all, and a different failure
    // would be tested.
    QFile::setPermissions(QString::fromStdString(script),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(client->LaunchReporter(XJString(script.c_str()), &progress));
    EXPECT_EQ(launched, 0);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_NE(proxy.errors.find("is not the Corvex Report Builder that was launched"),
              std::string::npos)
        << proxy.errors;
    EXPECT_NE(proxy.infos.find("(Attempt number 2)"), std::string::npos);
    // Nothing was ever checked with the stranger.
    EXPECT_EQ(Log().find(" 1 -1 0"), std::string::npos) << Log();
}

TEST_F(StubTest, AProgramThatCannotStartIsReported)
{
    // The path lies in the test's own folder, where no such file was made, so the start itself
    // fails.
    EXPECT_FALSE(client->LaunchReporter(XJString(m_folder.Path("missing").c_str()), &progress));
    EXPECT_NE(proxy.errors.find("Error launching Corvex Report Builder: \n"), std::string::npos);
    EXPECT_EQ(launched, 0);
}
} // namespace test_report_client
