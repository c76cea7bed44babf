// The master-server client against a master server played by the test on
// 127.0.0.1: ids, masks, listings, previews, opening a file, the error
// kinds, and replies whose counts claim more than they carry. Every wait is
// bounded.
#include "qt_test_app.h"

#include "XJQCSDataPacket.h"
#include "XJQSocket.h"
#include "XJRMXMasterClient.h"

#include "XJOError.h"

#include "corvex_test_env.h"

#include <QDateTime>
#include <QFileInfo>

#include <QTcpServer>
#include <QTcpSocket>

#include <cstring>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace test_qt_rmx_master
{
namespace P = XJRMXMasterProtocol;

// Hands out the accepted descriptor instead of a socket of its own.
class DescriptorServer : public QTcpServer
{
  public:
    // Stays -1 until a client has connected; FakeMaster::Accept reads a negative value as nobody
    // having come.
    qintptr descriptor = -1;

  protected:
    // The base class would wrap the descriptor in a QTcpSocket and queue it as a pending
    // connection. Keeping just the number leaves the connection free for an XJQSocket to be built
    // on it. A further client on the same server would overwrite the number.
    void incomingConnection(qintptr d) override { descriptor = d; }
};

// The server end: accepts one client and speaks packets with it.
class FakeMaster
{
  public:
    // Port 0 lets the system pick a free port, so two servers can listen side by side, as the
    // reconnect test needs. Port() tells which one was picked.
    FakeMaster() { m_server.listen(QHostAddress(QHostAddress::LocalHost), 0); }
    int Port() const { return m_server.serverPort(); }
    // Starts the client's connection first and only then takes it on the server side, both from
    // the calling thread. True means that the client itself reports being connected, not just that
    // the server saw somebody.
    bool Accept(XJRMXMasterClient& client)
    {
        client.slotConnectToMasterServer(XJString("127.0.0.1"), Port());
        // A time-out and a missing descriptor both end here, before m_peer is created. Send needs
        // m_peer, so it may be called only after Accept has returned true.
        if (!m_server.waitForNewConnection(5000) || m_server.descriptor < 0)
            return false;
        m_peer.reset(new XJQSocket(m_server.descriptor, nullptr));
        // The packet is copied into the queue, so nothing in the queue depends on how long the
        // socket keeps the object the signal points to.
        QObject::connect(m_peer.get(), &XJQSocket::signalPacketReceived,
                         [this](XJQSocket*, const XJQCSDataPacket* p) { m_queue.push_back(*p); });
        return qt_test_app::WaitFor([&] { return client.GetSocket()->IsConnected(); }, 5000);
    }
    bool Send(const XJQCSDataPacket& p) { return m_peer->SendPacket(p); }
    // Packets arrive through the event loop, also while the client is
    // being waited for: they are queued as they come.
    bool Receive(XJQCSDataPacket& p)
    {
        // Waits at most five seconds for the queue to fill. On a time-out the caller's packet is
        // left as it was.
        if (!qt_test_app::WaitFor([&] { return !m_queue.empty(); }, 5000))
            return false;
        p = m_queue.front();
        // The queued copy may carry a read position along; the decoders called on it next have to
        // start at the first byte.
        p.ResetReadPosition();
        m_queue.erase(m_queue.begin());
        return true;
    }
    // Tells whether the client has sent something no test step has taken yet. It does not wait, so
    // a zero proves something only after the event loop has had a chance to deliver.
    size_t Queued() const { return m_queue.size(); }
    XJQSocket* Peer() { return m_peer.get(); }

  private:
    DescriptorServer m_server;
    std::unique_ptr<XJQSocket> m_peer;
    std::vector<XJQCSDataPacket> m_queue;
};

// Records what the client signals, one list per signal, in order of arrival. The tests wait on the
// sizes of these lists. The connected lambdas hold this object's address, so it has to stay where
// it was constructed for as long as the client signals.
struct Seen
{
    std::vector<XJRMXMasterClientError> errors;
    std::vector<int> ids;
    std::vector<std::vector<std::string>> listings;
    // masks and labels grow together: entry i of both comes from the same signal.
    std::vector<std::vector<std::string>> masks;
    std::vector<std::vector<std::string>> labels;
    std::vector<std::vector<uint8_t>> previews;
    // Entry i is the width and height that came with previews[i].
    std::vector<std::pair<int, int>> previewSizes;
    std::vector<std::pair<std::string, int>> opened;

    // Copies the items into standard strings, which gtest can compare and print as whole lists.
    static std::vector<std::string> Strings(const XJStringArray& a)
    {
        std::vector<std::string> out;
        for (int i = 0; i < a.GetNumItems(); ++i)
            out.push_back(~a[i]);
        return out;
    }
    explicit Seen(XJRMXMasterClient& c)
    {
        QObject::connect(&c, &XJRMXMasterClient::signalErrorOccured,
                         [this](const XJRMXMasterClientError& e) { errors.push_back(e); });
        QObject::connect(&c, &XJRMXMasterClient::signalRemoteClientIDAssigned,
                         [this](int id) { ids.push_back(id); });
        QObject::connect(&c, &XJRMXMasterClient::signalRemoteDirectoriesReceived,
                         [this](const XJStringArray& a) { listings.push_back(Strings(a)); });
        QObject::connect(&c, &XJRMXMasterClient::signalFilemasksInfoReceived,
                         [this](const XJStringArray& m, const XJStringArray& l) {
                             masks.push_back(Strings(m));
                             labels.push_back(Strings(l));
                         });
        QObject::connect(&c, &XJRMXMasterClient::signalFilePreviewReceived,
                         [this](int w, int h, const XJUbyteArray& b) {
                             previewSizes.emplace_back(w, h);
                             // Copied by length, so zero bytes inside an image are kept.
                             previews.emplace_back(b.GetData(), b.GetData() + b.GetNumItems());
                         });
        QObject::connect(&c, &XJRMXMasterClient::signalRemoteAnalysisFileOpened,
                         [this](const XJString& h, int port) { opened.emplace_back(~h, port); });
    }
};

XJStringArray Array(std::initializer_list<const char*> items)
{
    XJStringArray a;
    for (const char* s : items)
        a.Add(XJString(s));
    return a;
}

// Connects, assigns id 5 and answers the masks request the id triggers.
void Handshake(FakeMaster& server, XJRMXMasterClient& client, Seen& seen)
{
    // An ASSERT leaves only this function. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or the test would go on without a connected client.
    ASSERT_TRUE(server.Accept(client));
    XJQCSDataPacket p;
    P::EncodeClientID(p, 5);
    ASSERT_TRUE(server.Send(p));
    // The client asks for the masks only once it has its id, so the id has to be seen before the
    // request can be expected.
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return !seen.ids.empty(); }, 5000));
    XJQCSDataPacket cmd;
    ASSERT_TRUE(server.Receive(cmd));
    EXPECT_EQ(cmd.GetType(), 2);
    // 10004 is the request for the file masks. It carries the client's id and, as its text, the
    // name the client was constructed with.
    EXPECT_EQ(cmd.GetID(), 10004);
    EXPECT_TRUE(cmd.IsCompressed());
    int id = 0;
    XJString text;
    ASSERT_TRUE(P::DecodeStringCommand(cmd, &id, text));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(std::string(~text), "test client");
    P::EncodeFilemasksInfo(p, Array({"*.xjf", "*.xjfx"}), Array({"XJF files", "XJFx archives"}));
    ASSERT_TRUE(server.Send(p));
    // Waiting here ends the masks exchange. A command sent while this one still awaited its reply
    // would be turned down, and the tests go on to send commands right after the handshake.
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return !seen.masks.empty(); }, 5000));
}

TEST(QtRmxMaster, BrowsePreviewAndOpen)
{
    QT_TEST_REQUIRE_APP();
    FakeMaster server;
    XJRMXMasterClient client(XJString("test client"));
    Seen seen(client);
    ASSERT_NO_FATAL_FAILURE(Handshake(server, client, seen));
    // Exactly one signal with the id: a repeated one would make the list longer.
    EXPECT_EQ(seen.ids, std::vector<int>{5});
    EXPECT_EQ(seen.masks[0], (std::vector<std::string>{"*.xjf", "*.xjfx"}));
    EXPECT_EQ(seen.labels[0], (std::vector<std::string>{"XJF files", "XJFx archives"}));

    // The listing.
    client.slotGetRemoteDirectories(XJString("*.xjf *.xjfx"));
    // cmd takes what the client sends, p is what the server answers with.
    XJQCSDataPacket cmd, p;
    ASSERT_TRUE(server.Receive(cmd));
    int id = 0;
    XJString text;
    ASSERT_TRUE(P::DecodeStringCommand(cmd, &id, text));
    EXPECT_EQ(cmd.GetID(), 10001);
    EXPECT_EQ(std::string(~text), "*.xjf *.xjfx");
    // In a listing "|" opens a folder and "?" closes it. The entry after "|" is the folder's path,
    // here with "*" and a display name; a file is its name, size and time, joined by "*".
    const XJStringArray listing =
        Array({"|", "/data*[...]/data", "plate.xjf*5000*2026-12-29T10:00:00", "?"});
    P::EncodeRemoteDirectoryEntries(p, listing);
    ASSERT_TRUE(server.Send(p));
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return !seen.listings.empty(); }, 5000));
    EXPECT_EQ(seen.listings[0], Seen::Strings(listing));

    // A preview; a second one asked for meanwhile is dropped without a word.
    client.slotGetFilePreview(XJString("/data/plate.xjf"));
    client.slotGetFilePreview(XJString("/data/other.xjf"));
    // The dropped request is not reported: asking for a preview while one is on its way raises no
    // error signal.
    EXPECT_TRUE(seen.errors.empty());
    ASSERT_TRUE(server.Receive(cmd));
    ASSERT_TRUE(P::DecodeStringCommand(cmd, &id, text));
    EXPECT_EQ(cmd.GetID(), 10003);
    EXPECT_EQ(std::string(~text), "/data/plate.xjf");
    // The zero at index 4 would cut the image short if it were handled as text; the comparison
    // below expects all six bytes.
    const unsigned char image[] = {0x89, 'P', 'N', 'G', 0, 7};
    P::EncodeFilePreview(p, 64, 48, image, 6);
    ASSERT_TRUE(server.Send(p));
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return !seen.previews.empty(); }, 5000));
    EXPECT_EQ(seen.previewSizes[0], std::make_pair(64, 48));
    EXPECT_EQ(seen.previews[0], std::vector<uint8_t>(image, image + 6));
    // By now the event loop has carried a whole request and its reply, so a second preview request
    // would have been queued. None was.
    EXPECT_EQ(server.Queued(), 0u);

    // Masks already known come back at once, nothing is sent.
    client.slotGetFilemasks();
    // One signal from the handshake and one from this call. There is no wait before the check, so
    // the signal has to come from within the slot.
    EXPECT_EQ(seen.masks.size(), 2u);
    EXPECT_FALSE(client.GetSocket()->IsCommandPending());

    // Opening.
    client.slotOpenRemoteAnalysisFile(XJString("/data/plate.xjf"), 1, true);
    ASSERT_TRUE(server.Receive(cmd));
    EXPECT_TRUE(cmd.IsCompressed());
    // Both start with values that differ from the expected 1 and true, so the checks below pass
    // only if the decoder has written them.
    int mode = -1;
    bool compression = false;
    XJString file, clientText;
    ASSERT_TRUE(P::DecodeOpenRemoteAnalysisFile(cmd, &id, &mode, &compression, file, clientText));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(compression);
    EXPECT_EQ(std::string(~file), "/data/plate.xjf");
    EXPECT_EQ(std::string(~clientText), "test client");
    P::EncodeRemoteAnalysisFileOpened(p, XJString("127.0.0.1"), 4711);
    ASSERT_TRUE(server.Send(p));
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return !seen.opened.empty(); }, 5000));
    EXPECT_EQ(seen.opened[0], std::make_pair(std::string("127.0.0.1"), 4711));

    // The client gives up its id within the call, yet the message it sends still names id 5. The
    // id therefore has to be written into the packet before it is reset to -1.
    client.slotOperationsCompleted();
    EXPECT_EQ(client.GetClientID(), -1);
    ASSERT_TRUE(server.Receive(cmd));
    ASSERT_TRUE(P::DecodeOperationsCompleted(cmd, &id));
    EXPECT_EQ(id, 5);
    EXPECT_TRUE(seen.errors.empty());
}

// Each of these replies ends in an error signal and a stored error, and leaves the client usable
// with the id it had. The three cases run on one connection.
TEST(QtRmxMaster, ServerRepliesThatAreErrors)
{
    QT_TEST_REQUIRE_APP();
    FakeMaster server;
    XJRMXMasterClient client(XJString("test client"));
    Seen seen(client);
    ASSERT_NO_FATAL_FAILURE(Handshake(server, client, seen));

    struct Case
    {
        // Type and id of the packet. For type 999 the id is the server's error code, so {999, 17}
        // becomes "(17)" in the message.
        int type, id;
        int value;
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {203, 0, 7, 3, "Client ID was already assigned, keeping old ID 5. Ignoring new ID 7."},
        {999, 17, 0, 4, "Server reported an error (17): no such file"},
        {1, 4, 0, 2, "Received unknown packet (type 1, ID 4)."},
    };
    // Indexed by the error kind. The first two are blank because no case here produces kind 0 or
    // 1.
    const char* names[] = {"", "", "XJRMXMC_UNKNOWN_PACKET", "XJRMXMC_CLIENT_ID_ERROR",
                           "XJRMXMC_RMXMS_ERROR"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        XJQCSDataPacket p;
        if (c.type == 999)
            P::EncodeError(p, c.id, XJString("no such file"));
        else
        {
            p.SetType(c.type);
            p.SetID(c.id);
            p.AddInt(c.value);
        }
        // Errors pile up in one list over the cases, so the wait is for growth past this count and
        // not for a non-empty list.
        const size_t before = seen.errors.size();
        // Clears the error of the previous case, so that GetError below can only return the one
        // this case raised.
        client.ClearError();
        ASSERT_TRUE(server.Send(p));
        ASSERT_TRUE(qt_test_app::WaitFor([&] { return seen.errors.size() > before; }, 5000));
        const XJRMXMasterClientError& e = seen.errors.back();
        EXPECT_EQ(e.GetKind(), c.kind);
        // The signalled error has no code of its own here, while the stored XJError read below has
        // the code 1001 in all three cases.
        EXPECT_EQ(e.GetCode(), -1);
        EXPECT_EQ(std::string(~e.GetMessage()), c.message);
        EXPECT_EQ(std::string(~e.GetFullText()), std::string(names[c.kind]) + ": " + c.message);
        XJError raised;
        ASSERT_TRUE(client.GetError(raised));
        EXPECT_EQ(raised.GetCode(), 1001);
        EXPECT_EQ(std::string(~raised.GetText()), c.message);
    }
    // The refused id 7 has neither replaced id 5 nor been signalled.
    EXPECT_EQ(client.GetClientID(), 5);
    EXPECT_EQ(seen.ids, std::vector<int>{5});
}

// A reply whose counts claim more than its data block holds is refused
// whole: no signal of its kind, nothing kept from it.
TEST(QtRmxMaster, RepliesWhoseCountsPassTheirDataAreRefused)
{
    QT_TEST_REQUIRE_APP();
    FakeMaster server;
    XJRMXMasterClient client(XJString("test client"));
    Seen seen(client);
    ASSERT_NO_FATAL_FAILURE(Handshake(server, client, seen));

    struct Case
    {
        const char* what;
        int type;
        // Written in order as the start of the body. In {64, 48, 100, 0x11223344} these are width,
        // height, the claimed byte count and one int, so four bytes stand where 100 are announced.
        std::vector<int> ints;
        const char* tail;
    };
    // ints first, then the tail string (length-prefixed) when given.
    const Case cases[] = {
        {"listing count 100000, one entry", 201, {100000}, "|"},
        {"listing count -1", 201, {-1}, nullptr},
        {"listing count 2, one entry", 201, {2}, "|"},
        {"mask pairs 3, one mask", 205, {3}, "*.xjf"},
        {"preview of 100 bytes, 4 sent", 204, {64, 48, 100, 0x11223344}, nullptr},
        {"open reply host of 50 bytes", 202, {50, 0x41414141}, nullptr},
        {"client id without an id", 203, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJQCSDataPacket p;
        // The cases use the reply types the client knows, so what is refused is the body and not
        // the type. ID 3 is there to be found again in the message.
        p.SetType(c.type);
        p.SetID(3);
        for (int v : c.ints)
            p.AddInt(v);
        if (c.tail)
            p.AddString(XJString(c.tail));
        // One byte instead of the four an int takes: the block is not empty, yet holds no id.
        if (c.type == 203 && c.ints.empty())
            p.AddByte(1);
        const size_t before = seen.errors.size();
        ASSERT_TRUE(server.Send(p));
        ASSERT_TRUE(qt_test_app::WaitFor([&] { return seen.errors.size() > before; }, 5000));
        const XJRMXMasterClientError& e = seen.errors.back();
        // The same kind as for an unknown packet; only the message tells the two apart.
        EXPECT_EQ(e.GetKind(), 2);
        EXPECT_EQ(std::string(~e.GetMessage()),
                  "Received malformed packet (type " + std::to_string(c.type) + ", ID 3).");
    }
    EXPECT_TRUE(seen.listings.empty());
    EXPECT_TRUE(seen.previews.empty());
    EXPECT_TRUE(seen.opened.empty());
    // The one entry is from the handshake. The case with three announced mask pairs added nothing,
    // and the masks the client holds are still the first ones.
    EXPECT_EQ(seen.masks.size(), 1u);
    EXPECT_EQ(Seen::Strings(client.GetFilemasks()), (std::vector<std::string>{"*.xjf", "*.xjfx"}));
    EXPECT_EQ(client.GetClientID(), 5);

    // A block of fewer than four bytes is an empty listing, not a fault.
    XJQCSDataPacket shortList;
    shortList.SetType(201);
    shortList.AddByte(1);
    shortList.AddByte(2);
    const size_t errorsBefore = seen.errors.size();
    ASSERT_TRUE(server.Send(shortList));
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return !seen.listings.empty(); }, 5000));
    EXPECT_TRUE(seen.listings[0].empty());
    // The listing signal came without an error signal beside it.
    EXPECT_EQ(seen.errors.size(), errorsBefore);
}

TEST(QtRmxMaster, SendingFailuresAndSocketErrors)
{
    QT_TEST_REQUIRE_APP();
    XJRMXMasterClient client(XJString("test client"));
    Seen seen(client);
    // Not connected: kind 5; no id: completing sends nothing.
    client.slotOperationsCompleted();
    EXPECT_TRUE(seen.errors.empty());
    client.slotGetRemoteDirectories(XJString("*.xjf"));
    // No wait is needed: without a connection the error is signalled from within the call.
    ASSERT_EQ(seen.errors.size(), 1u);
    EXPECT_EQ(seen.errors[0].GetKind(), 5);
    EXPECT_EQ(std::string(~seen.errors[0].GetMessage()),
              "Sending command with type 2 ID 10001 failed.");
    EXPECT_EQ(std::string(~seen.errors[0].GetFullText()),
              "XJRMXMC_NO_CONNECTION: Sending command with type 2 ID 10001 failed.");

    // The same client and the same Seen go on with a server, so the error counts below continue
    // from the one above.
    FakeMaster server;
    ASSERT_NO_FATAL_FAILURE(Handshake(server, client, seen));
    // A command while another awaits its reply: kind 1 (a preview would be
    // dropped instead).
    client.slotGetRemoteDirectories(XJString("*.xjf"));
    // The listing just asked for is never answered, which keeps the client waiting for a reply
    // while this command is tried.
    client.slotOpenRemoteAnalysisFile(XJString("/data/plate.xjf"), 0, false);
    ASSERT_EQ(seen.errors.size(), 2u);
    EXPECT_EQ(seen.errors[1].GetKind(), 1);
    EXPECT_EQ(std::string(~seen.errors[1].GetMessage()),
              "Sending command with type 2 ID 10002 failed.");

    // A time-out reported by the socket arrives as kind 0 with its code.
    emit client.GetSocket()->signalError(10010, XJString("Connection timeout after 5000 milliseconds.\n"));
    // The test raises the socket's signal itself, so no real time-out has to pass and the error is
    // there at once.
    ASSERT_EQ(seen.errors.size(), 3u);
    EXPECT_EQ(seen.errors[2].GetKind(), 0);
    // Here the code is the socket's own and not the -1 seen with errors made from replies.
    EXPECT_EQ(seen.errors[2].GetCode(), 10010);
    EXPECT_EQ(std::string(~seen.errors[2].GetFullText()),
              "XJRMXMC_SOCKET_ERROR: Socket error (10010): Connection timeout after 5000 "
              "milliseconds.\n");

    // Reconnecting forgets the id and keeps the masks.
    FakeMaster second;
    // A second server is used while the first is still there, so the client has to give up one
    // connection for another.
    ASSERT_TRUE(second.Accept(client));
    EXPECT_EQ(client.GetClientID(), -1);
    XJQCSDataPacket p;
    P::EncodeClientID(p, 9);
    ASSERT_TRUE(second.Send(p));
    // Id 5 from the first server is still in the list, so the wait is for a second entry.
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return seen.ids.size() >= 2; }, 5000));
    EXPECT_EQ(client.GetClientID(), 9);
    // The masks were known: they come back without a request.
    EXPECT_EQ(seen.masks.size(), 2u);
    // Nothing is pending although the listing asked of the first server never got its reply.
    EXPECT_FALSE(client.GetSocket()->IsCommandPending());
}

TEST(QtRmxMaster, ErrorNames)
{
    // The position in this array is the numeric kind, 0 to 5.
    const char* want[] = {"XJRMXMC_SOCKET_ERROR",   "XJRMXMC_COMMAND_SEND_ERROR",
                          "XJRMXMC_UNKNOWN_PACKET", "XJRMXMC_CLIENT_ID_ERROR",
                          "XJRMXMC_RMXMS_ERROR",    "XJRMXMC_NO_CONNECTION"};
    for (int k = 0; k < 6; ++k)
        EXPECT_STREQ(XJRMXMasterClientError::KindName(k), want[k]);
    // Past the last kind the name is an empty string and not a null pointer, so it can be put into
    // a text without a check.
    EXPECT_STREQ(XJRMXMasterClientError::KindName(6), "");
}
// The server's listing of a folder tree: subfolders first and each listed
// whole, then the matching files, both by name whatever the case; a root's
// display name or its "[...]" form; a link back up the tree listed once.
TEST(QtRmxMaster, ListingOfAFolderTree)
{
    QT_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("rmxlisting");
    const std::string root = folder.Path("runs");
    // The names mix upper and lower case on purpose: by plain byte order "Alpha" and "A.xjf" would
    // come first anyway, but the listing is meant to compare without regard to case.
    ASSERT_EQ(system(("mkdir -p '" + root + "/zeta/deep' '" + root + "/Alpha'").c_str()), 0);
    // The text lengths are the file sizes expected in the listing. Each stream is a temporary that
    // closes at the end of its statement, so the size on disk is final before the folder is read.
    std::ofstream(root + "/b.xjf") << "12345";
    std::ofstream(root + "/A.xjf") << "1";
    std::ofstream(root + "/notes.txt") << "not listed";
    std::ofstream(root + "/zeta/deep/c.xjfx") << "123";
    // The link leads from zeta back to the root. Followed without a check it would list the tree
    // inside itself without end; the expected list has no entry for it.
    ASSERT_EQ(symlink("..", (root + "/zeta/up").c_str()), 0);
    // Builds the expected entry from the file on disk, since its time of change is not known
    // beforehand.
    auto file = [](const std::string& path)
    {
        const QFileInfo info(QString::fromStdString(path));
        return info.fileName().toStdString() + "*" + std::to_string(info.size()) + "*" +
               info.lastModified().toString(Qt::ISODate).toStdString();
    };
    // clang-format off
    const std::vector<std::string> tree = {
        "|", root + "/Alpha", "?",
        "|", root + "/zeta",
            "|", root + "/zeta/deep", file(root + "/zeta/deep/c.xjfx"), "?",
        "?",
        file(root + "/A.xjf"), file(root + "/b.xjf"), "?"};
    // clang-format on
    std::vector<std::string> named = {"|", root + "*Runs"};
    // The last "?" in tree closes the root folder that the two entries above open.
    named.insert(named.end(), tree.begin(), tree.end());
    XJStringArray entries;
    // The path is given with a trailing slash and the masks with two spaces between them; neither
    // shows in the result.
    ASSERT_TRUE(P::ListRemoteDirectory(XJString((root + "/").c_str()), true, XJString("Runs"),
                                       XJString("*.xjf  *.xjfx"), entries));
    EXPECT_EQ(Seen::Strings(entries), named);

    // Without a display name, and as reply 201 beside a root that is not
    // there (left out).
    XJQCSDataPacket p;
    P::EncodeRemoteDirectories(p, Array({root.c_str(), folder.Path("missing").c_str()}),
                               Array({""}), XJString("*.xjf *.xjfx"));
    EXPECT_EQ(p.GetType(), 201);
    XJStringArray decoded;
    ASSERT_TRUE(P::DecodeRemoteDirectories(p, decoded));
    // The one name given is empty, so the root gets "[...]/" and its last path component, "runs".
    std::vector<std::string> unnamed = {"|", root + "*[...]/runs"};
    unnamed.insert(unnamed.end(), tree.begin(), tree.end());
    EXPECT_EQ(Seen::Strings(decoded), unnamed);

    XJStringArray none;
    EXPECT_FALSE(P::ListRemoteDirectory(XJString(folder.Path("missing").c_str()), true,
                                        XJString(""), XJString("*"), none));
    // A folder that is not there adds no opening "|" either, which would leave the list with a
    // folder never closed.
    EXPECT_EQ(none.GetNumItems(), 0);
}

// The same listing reaches the client through a fake master server on
// 127.0.0.1, which lists its folder for the masks the client sent.
TEST(QtRmxMaster, AServersFolderListingReachesTheClient)
{
    QT_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("rmxlisted");
    // Five characters, hence the "*5*" in the expected entry; plate.txt is there to be left out.
    std::ofstream(folder.Path("plate.xjf")) << "plate";
    std::ofstream(folder.Path("plate.txt")) << "text";
    FakeMaster server;
    XJRMXMasterClient client(XJString("test client"));
    Seen seen(client);
    ASSERT_NO_FATAL_FAILURE(Handshake(server, client, seen));
    client.slotGetRemoteDirectories(XJString("*.xjf"));
    XJQCSDataPacket cmd, p;
    ASSERT_TRUE(server.Receive(cmd));
    int id = 0;
    XJString masks;
    ASSERT_TRUE(P::DecodeStringCommand(cmd, &id, masks));
    // The masks come from the client's request, so the listing depends on them having travelled
    // intact.
    P::EncodeRemoteDirectories(p, Array({folder.Dir().c_str()}), Array({"Models"}), masks);
    ASSERT_TRUE(server.Send(p));
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return !seen.listings.empty(); }, 5000));
    const QFileInfo plate(QString::fromStdString(folder.Path("plate.xjf")));
    EXPECT_EQ(seen.listings[0],
              (std::vector<std::string>{
                  "|", folder.Dir() + "*Models",
                  "plate.xjf*5*" + plate.lastModified().toString(Qt::ISODate).toStdString(), "?"}));
    EXPECT_TRUE(seen.errors.empty());
}

} // namespace test_qt_rmx_master
