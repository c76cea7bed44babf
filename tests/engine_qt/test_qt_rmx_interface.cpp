// The remote data interface against a data server played by the test: a
// thread on 127.0.0.1 that answers each request with the next scripted
// reply. Every wait is bounded by a progress object that cancels after 10 s.
#include "qt_test_app.h"

#include "XJQCSDataPacket.h"
#include "XJQCSMessageProxy.h"
#include "XJQSocket.h"
#include "XJRMXDataProtocol.h"
#include "XJRMXInterface.h"

#include "XJOClock.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOParticleTrace.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJOPropertyGroupAPI.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJOError.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJONumericArrays.h"
#include "XJOValueTypes.h"

#include <QBuffer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace test_qt_rmx_interface
{
namespace P = XJRMXDataProtocol;

// Writes the packet through its own socket code into a memory buffer, so the scripted replies have
// exactly the framing the client expects. The bytes are copied out before the buffer goes out of
// scope.
std::vector<uint8_t> Wire(const XJQCSDataPacket& p)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    p.WriteToSocket(&buffer, nullptr);
    const QByteArray& b = buffer.data();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// One scripted answer, sent after one complete request has been read.
struct Step
{
    std::vector<uint8_t> reply;
    // Send only the first half of the reply, then close.
    bool cutShort = false;
};

// Accepts a single client and answers its requests strictly in script order, whatever they ask
// for. A test therefore has to issue its calls in the order of its steps. The server thread fills
// the two public vectors without a lock.
class ScriptedServer
{
  public:
    // The thread starts last, when the socket is listening and the port is known. A client may
    // connect before the thread reaches accept, because the system queues the connection.
    explicit ScriptedServer(std::vector<Step> script) : m_script(std::move(script))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_listen, 1);
        // The address was zero-initialised, so bind got port 0 and the system chose a free one. It
        // has to be read back before Port() can tell the client where to connect.
        socklen_t n = sizeof(a);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    // The shutdown is there to wake an accept that no client ever reached; without it the join
    // could wait forever. With a client, Run ends only when that connection closes, which is why
    // each test declares its interface after the server and so destroys it first.
    ~ScriptedServer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
    }
    unsigned short Port() const { return m_port; }
    // Type and id of every packet received, in order, and its data block;
    // read after the client is gone.
    std::vector<std::pair<int, int>> received;
    // Runs parallel to received: bodies[k] is the data of received[k], and is empty for a packet
    // without data.
    std::vector<std::vector<uint8_t>> bodies;

  private:
    // A stream socket may hand over fewer bytes than asked for, so this loops until n have
    // arrived. It gives false when the peer closes or an error occurs, and the output is then only
    // partly filled.
    static bool ReadAll(int fd, uint8_t* out, size_t n)
    {
        while (n > 0)
        {
            const ssize_t got = ::recv(fd, out, n, 0);
            if (got <= 0)
                return false;
            out += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }
    // Each round reads a whole request, records it and only then sends the reply. A test that has
    // received a reply can therefore count on finding the matching request in the vectors.
    void Run()
    {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        for (const Step& step : m_script)
        {
            // The header is 32 bytes, read as eight ints in host byte order: word 2 is the type,
            // word 3 the ID and word 7 the size of the data that follows.
            uint8_t header[32];
            if (!ReadAll(fd, header, 32))
                break;
            int words[8];
            std::memcpy(words, header, 32);
            // A negative size counts as zero, since converting it to size_t would ask for an
            // enormous allocation.
            std::vector<uint8_t> body(static_cast<size_t>(words[7] > 0 ? words[7] : 0));
            // A packet without data must skip the read and go straight to its reply.
            if (!body.empty() && !ReadAll(fd, body.data(), body.size()))
                break;
            received.emplace_back(words[2], words[3]);
            bodies.push_back(body);
            const size_t n = step.cutShort ? step.reply.size() / 2 : step.reply.size();
            ::send(fd, step.reply.data(), n, MSG_NOSIGNAL);
            if (step.cutShort)
            {
                ::close(fd);
                // The descriptor is closed already, so this must not fall through to the loop
                // below, which would read from it and close it a second time.
                return;
            }
        }
        // Hold the connection until the client goes.
        uint8_t sink[256];
        // Closing right after the last reply could look like a lost connection to a client that is
        // still working. Whatever arrives after the script has run out is read and dropped without
        // an answer.
        while (::recv(fd, sink, sizeof(sink), 0) > 0)
        {
        }
        ::close(fd);
    }

    std::vector<Step> m_script;
    int m_listen = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
};

// Cancels after 10 s, so no wait of the socket can hang the test.
class Deadline : public XJProgress
{
  public:
    // The time runs from construction, so all calls that share one object share the same ten
    // seconds.
    Deadline() : m_start(XJGetTimeMs()) {}
    bool IsCancelledImpl() override { return XJGetTimeMs() - m_start > 10000; }

  private:
    int m_start;
};

// A packet with a type and no data. It serves as a complete reply where only the type matters, and
// as the start for the encoders elsewhere.
XJQCSDataPacket Reply(int type)
{
    XJQCSDataPacket p;
    p.SetType(type);
    return p;
}

// Connect makes a request of its own and needs this answer, so it is the first step of each
// script. As a result received[0] belongs to Connect, and the first call of a test is received[1].
Step CheckAnswer() { return Step{Wire(Reply(1))}; }

// Builds one part with three nodes and a single triangle. The argument is the third corner's node
// index: 2 fits the part, 9 lies outside it. The caller takes over the new object.
XJDataFEMGeometry* OneTriangle(int badIndex)
{
    XJDataFEMGeometry* g = new XJDataFEMGeometry;
    g->SetID(1);
    XJDataFEMPart* part = new XJDataFEMPart;
    part->SetID(5);
    XJNodes* nodes = XJNodes::Create(true, false);
    // The bit operations give the corners (0,0), (1,0) and (0,1) for i = 0, 1, 2, with node IDs
    // 100 to 102.
    for (int i = 0; i < 3; ++i)
        nodes->AddNode(XJVector(float(i & 1), float(i >> 1), 0), 100 + i);
    part->SetNodes(nodes);
    XJDataFEMElements* e = new XJDataFEMElements;
    // The arrays are sized here for one element with three corners, so this has to come before the
    // writes into them below.
    e->Allocate(1, 3, false, true, false, 0, true);
    const int connectivity[3] = {0, 1, badIndex};
    std::memcpy(e->GetConnectivity().GetData(), connectivity, sizeof(connectivity));
    e->GetStartIndices()[0] = 0;
    (*e->GetElementIDArray())[0] = 7;
    e->SetCommonElementType(XJET_Triangle);
    part->SetElements(e);
    g->AddPart(part);
    return g;
}

// Encoding succeeds even for an index that does not fit, so it is the receiving side that has to
// catch it. The reference releases the geometry once the bytes are made.
std::vector<uint8_t> GeometryReply(int index)
{
    XJRef<XJDataFEMGeometry> g(OneTriangle(index));
    XJQCSDataPacket p = Reply(P::kReplyGeometry);
    EXPECT_TRUE(P::EncodeGeometry(p, *g));
    return Wire(p);
}

// Returns the text of the outermost error and puts its code into *code. The error it was caused by
// is flattened to its code, a space and its text, as in "10008 Connection got lost."; *cause is
// empty when there is none.
std::string Text(XJRMXInterface& iface, int* code, std::string* cause)
{
    XJError e;
    iface.GetError(e);
    *code = e.GetCode();
    *cause = e.GetEarlier() ? std::to_string(e.GetEarlier()->GetCode()) + " " +
                                  std::string(~e.GetEarlier()->GetText())
                            : std::string();
    return ~e.GetText();
}

TEST(QtRmxInterface, GeometryArrivesAndAReplyOfAnotherTypeIsAReadError)
{
    QT_TEST_REQUIRE_APP();
    // The third step answers the second geometry request with type 101 and no data, so the type
    // alone has to be enough to refuse it.
    ScriptedServer server({CheckAnswer(), Step{GeometryReply(2)}, Step{Wire(Reply(101))}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    EXPECT_TRUE(iface.IsOpen());

    XJFEMGeometrySpec spec;
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    ASSERT_TRUE(iface.GetGeometry(spec, geometry.Get(), &deadline));
    ASSERT_EQ(geometry->GetNumParts(), 1);
    EXPECT_EQ(geometry->GetPart(0)->GetNumNodes(), 3);
    // Element ID 7 is the one given in OneTriangle, so the IDs travel along with the connectivity.
    EXPECT_EQ(geometry->GetPart(0)->GetElements()->GetElementID(0), 7);

    // A new object, because the parts from the first call would hide whether the failed one added
    // anything.
    XJRef<XJDataFEMGeometry> second(new XJDataFEMGeometry);
    EXPECT_FALSE(iface.GetGeometry(spec, second.Get(), &deadline));
    int code = 0;
    std::string cause;
    EXPECT_EQ(Text(iface, &code, &cause), "Error reading geometry from remote interface");
    EXPECT_EQ(code, 1300);
    EXPECT_EQ(second->GetNumParts(), 0);
}

// Connectivity naming node 9 of a three-node part: the reply is refused and
// the caller's geometry gets nothing of it.
TEST(QtRmxInterface, AGeometryWhoseIndicesDoNotFitNeverReachesTheCaller)
{
    QT_TEST_REQUIRE_APP();
    // Indices 0 to 2 are valid for this part. The packet itself is well formed and of the right
    // type, so only a check of the connectivity against the node count can refuse it.
    ScriptedServer server({CheckAnswer(), Step{GeometryReply(9)}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    XJFEMGeometrySpec spec;
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    EXPECT_FALSE(iface.GetGeometry(spec, geometry.Get(), &deadline));
    int code = 0;
    std::string cause;
    EXPECT_EQ(Text(iface, &code, &cause), "Error reading geometry from remote interface");
    EXPECT_EQ(code, 1300);
    EXPECT_EQ(geometry->GetNumParts(), 0);
}

TEST(QtRmxInterface, ReloadAnsweredWithAnErrorReport)
{
    QT_TEST_REQUIRE_APP();
    XJQCSDataPacket error;
    ASSERT_TRUE(P::MakeErrorReply(error, 3, XJString("/data/plate.xjf: No such file")));
    // The first reload is answered with an empty metadata packet, the second with the error
    // report.
    ScriptedServer server({CheckAnswer(), Step{Wire(Reply(P::kReplyMetaData))}, Step{Wire(error)}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    // Any reply but an error report is a reload done.
    EXPECT_TRUE(iface.Open(XJStringArray(), &deadline));
    // The server's own text is appended to the client's message, while the code stays the client's
    // 1300 and not the 3 from the report.
    EXPECT_FALSE(iface.Open(XJStringArray(), &deadline));
    int code = 0;
    std::string cause;
    EXPECT_EQ(Text(iface, &code, &cause),
              "Reloading remote analysis file failed: /data/plate.xjf: No such file");
    EXPECT_EQ(code, 1300);
    EXPECT_TRUE(iface.Close());
    EXPECT_FALSE(iface.IsOpen());
}

TEST(QtRmxInterface, ServerClosingMidReplyIsAnExecutionErrorCausedByTheLostConnection)
{
    QT_TEST_REQUIRE_APP();
    // This reply would decode correctly if it arrived whole, so the failure can only come from the
    // connection closing halfway.
    Step cut{GeometryReply(2)};
    cut.cutShort = true;
    ScriptedServer server({CheckAnswer(), cut});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    XJFEMGeometrySpec spec;
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    EXPECT_FALSE(iface.GetGeometry(spec, geometry.Get(), &deadline));
    int code = 0;
    std::string cause;
    EXPECT_EQ(Text(iface, &code, &cause), "Error executing command");
    EXPECT_EQ(code, 1300);
    // The outer error says which step failed and the inner one why. Both are checked, since a
    // caller that looks only at the outer text cannot tell a lost connection from other failures.
    EXPECT_EQ(cause, "10008 Connection got lost.");
    EXPECT_EQ(geometry->GetNumParts(), 0);
    // Shows that the client noticed the closed connection itself and did not just wait until the
    // deadline cancelled it.
    EXPECT_FALSE(deadline.IsCancelledImpl());
}

// Keeps the progress messages in the order they come, so that a test can look for the timing lines
// the interface reports.
class CollectingProxy : public XJQCSMessageProxy
{
  public:
    std::vector<std::string> lines;
    void ProgressMessage(const XJString& text) override { lines.push_back(~text); }
};

TEST(QtRmxInterface, SetArrivesAndReportsItsTimingAsGeometry)
{
    QT_TEST_REQUIRE_APP();
    XJDataSet set;
    set.SetType(XJDataSet::kElementSet);
    set.SetID(4);
    set.Add(XJPartItem(1, 2, 3, 4, 17, 255));
    XJQCSDataPacket reply = Reply(P::kReplySet);
    ASSERT_TRUE(P::EncodeSet(reply, &set));
    // The same set claiming two items.
    XJQCSDataPacket overclaim(reply);
    int two = 2;
    // Only the count is changed, from one to two; the data still ends after the first item, so
    // decoding the second runs out of bytes.
    std::memcpy(overclaim.GetData().GetData() + 12, &two, 4);
    ScriptedServer server({CheckAnswer(), Step{Wire(reply)}, Step{Wire(overclaim)}});
    CollectingProxy proxy;
    XJRMXInterface iface(nullptr, &proxy);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    XJFEMSetSpec spec;
    spec.m_iSetID = 4;
    XJDataSet back;
    ASSERT_TRUE(iface.GetSets(spec, &back, &deadline));
    EXPECT_EQ(back.GetID(), 4);
    ASSERT_EQ(back.GetNumItems(), 1);
    EXPECT_EQ(back.GetItem(0)->itemIndex, 17);
    bool timing = false;
    // The measured time differs from run to run, so only the start of the line is compared; rfind
    // with position 0 matches nowhere but at the beginning. The prefix is the one for geometry
    // although a set was requested.
    for (const std::string& line : proxy.lines)
        timing = timing || line.rfind("GetGeo: Time used: ", 0) == 0;
    EXPECT_TRUE(timing);

    XJDataSet untouched;
    // A preset ID reveals a decoder that writes into the caller's set before it knows that the
    // whole reply is good.
    untouched.SetID(99);
    EXPECT_FALSE(iface.GetSets(spec, &untouched, &deadline));
    int code = 0;
    std::string cause;
    EXPECT_EQ(Text(iface, &code, &cause), "Error reading set from remote interface");
    EXPECT_EQ(untouched.GetID(), 99);
    EXPECT_EQ(untouched.GetNumItems(), 0);
}

TEST(QtRmxInterface, MetaDataSetsThePreComputedFlagAndAnAbsentGroupIsNoError)
{
    QT_TEST_REQUIRE_APP();
    XJDatabaseMetaData served(nullptr);
    served.m_sAnalysisTitle = "wing";
    XJQCSDataPacket meta = Reply(P::kReplyMetaData);
    // The last argument travels with the metadata. It comes back as m_bPreComputedFeatures and
    // also switches GetReloadOnSettingsChange from false to true, so that answer is reliable only
    // after the metadata has been fetched.
    ASSERT_TRUE(P::EncodeMetaData(meta, served, true));
    XJQCSDataPacket noGroup = Reply(P::kReplyProperties);
    // A single zero byte is the whole reply when the server has no property group.
    noGroup.AddByte(0);
    ScriptedServer server({CheckAnswer(), Step{Wire(meta)}, Step{Wire(noGroup)}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    EXPECT_FALSE(iface.GetReloadOnSettingsChange());
    XJDatabaseMetaData got(nullptr);
    ASSERT_TRUE(iface.GetMetaData(&got, 0));
    EXPECT_EQ(std::string(~got.m_sAnalysisTitle), "wing");
    EXPECT_EQ(got.m_bPreComputedFeatures, 1);
    EXPECT_TRUE(iface.GetReloadOnSettingsChange());

    XJPropertyGroupAPI group;
    // False without an error means that there is no group. A caller has to ask HasError as well to
    // tell this from a failed request.
    EXPECT_FALSE(iface.GetProperties(&group));
    EXPECT_FALSE(iface.HasError());
}

TEST(QtRmxInterface, NotConnectedNeverAFileReader)
{
    QT_TEST_REQUIRE_APP();
    XJRMXInterface iface(nullptr, nullptr);
    XJStringArray files;
    files.Add(XJString("plate.xjf"));
    // The interface talks to a server and claims no file type, so a search for a reader by file
    // name passes over it.
    EXPECT_FALSE(iface.IsKnownDatabaseType(files));
    EXPECT_EQ(std::string(~iface.GetInterfaceInfo().m_sKindName), "Sorvane Interface");
    EXPECT_EQ(iface.GetKindID(), 999);
    // Set before CreateInstance, because the new instance is expected to take over this setting
    // from the one it is created from.
    iface.SetComputeNodeAverages(false);
    XJDataInterface* other = iface.CreateInstance(nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->GetComputeNodeAverages());
    // Without a connection Open fails at once with an error of its own, so no deadline is passed.
    EXPECT_FALSE(other->Open(files, nullptr));
    XJError e;
    other->GetError(e);
    EXPECT_EQ(e.GetCode(), 1300);
    EXPECT_EQ(std::string(~e.GetText()),
              "Reloading remote analysis file failed, not connected to server");
    // The instance belongs to the caller, who has to delete it.
    delete other;
}

// A part of the shape a server computes: a triangle over three nodes whose
// normals point anywhere, with per-node scalars.
XJPart* ServedTriangle(int id)
{
    XJPart* part = new XJPart(XJPart::kCutPlane);
    part->SetID(id);
    XJNodes* nodes = XJNodes::Create(false, true);
    for (int i = 0; i < 3; ++i)
        nodes->AddNode(XJVector(float(i & 1), float(i >> 1), 0.f), -1, i);
    XJDisplayNodes* display = new XJDisplayNodes;
    display->SetNodes(nodes);
    // The triangle lies in the plane z = 0, so a normal along x is plainly not its own. A test
    // that finds z near 1 afterwards knows that the client replaced what the server sent.
    display->SetConstantNormals(XJVector(1.f, 0.f, 0.f), 1);
    part->SetDisplayNodes(display);
    XJPartIFS* face = XJPartIFS::Create();
    const int tri[3] = {0, 1, 2};
    face->AddGrowPolygon(tri, 3, -1);
    part->SetPartIFS(face);
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    XJFloatArray values;
    // One value for each node: 2, 3 and 4.
    for (int i = 0; i < 3; ++i)
        values.SetGrow(i, 2.f + i);
    data->SetValues(values);
    data->SetMapping(1);
    XJPartScalarResult* scalar = new XJPartScalarResult;
    scalar->SetResultID(XJResultID(4, 0));
    scalar->SetDataPartResult(data);
    part->SetScalarResult(scalar);
    return part;
}

// Unpacks the normals into plain vectors. A null pointer gives an empty result, so a missing set
// of normals shows up as a failed size check and not as a crash.
std::vector<XJVector> Normals(const XJNormals* normals)
{
    std::vector<XJVector> out;
    for (int i = 0; normals && i < normals->GetNumNormals(); ++i)
    {
        XJVector v;
        normals->Get(i, &v);
        out.push_back(v);
    }
    return out;
}

// Rebuilds the k-th request from its recorded type, ID and data, so that the protocol's own
// readers can decode what the client sent. The index is not checked; callers first assert that
// enough packets were received.
XJQCSDataPacket Received(const ScriptedServer& server, size_t k)
{
    XJQCSDataPacket p;
    p.SetType(server.received[k].first);
    p.SetID(server.received[k].second);
    const std::vector<uint8_t>& body = server.bodies[k];
    if (!body.empty())
        p.GetData().SetData(body.data(), int(body.size()));
    return p;
}

// The server's normals are replaced by the requested plane's, on every
// node and polygon; the request names the frame and part; a reply that does
// not decode replaces the error held before.
TEST(QtRmxInterface, CutPlanePartsTakeTheRequestedPlanesNormal)
{
    QT_TEST_REQUIRE_APP();
    XJDisplayCutPlane served;
    // Two parts, because the plane's normal has to reach each part of the reply and not just the
    // first.
    served.AddPart(ServedTriangle(3));
    served.AddPart(ServedTriangle(4));
    XJQCSDataPacket reply = Reply(P::kReplyCutPlane);
    ASSERT_TRUE(P::EncodeCutPlaneReply(reply, served));
    XJQCSDataPacket cut(reply);
    // The type and the beginning are intact, but the last six bytes are missing, so the decoder
    // starts well and then runs out of data.
    cut.GetData().SetSize(cut.GetDataSize() - 6);
    ScriptedServer server({CheckAnswer(), Step{Wire(reply)}, Step{Wire(cut)}});
    CollectingProxy proxy;
    XJRMXInterface iface(nullptr, &proxy);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));

    XJCutPlane settings;
    settings.SetID(7);
    // The length of 2 is deliberate input for the checks below: they expect z near 1, so the
    // normal has to be normalised before it is applied.
    settings.SetNormal(XJVector(0.f, 0.f, 2.f));
    XJDisplayCutPlane display;
    // 12 is the frame ID and 5 the part ID; both are read back from the recorded request at the
    // end of the test.
    ASSERT_TRUE(iface.GetCutPlane(nullptr, &settings, 12, 5, &display));
    ASSERT_EQ(display.GetNumParts(), 2);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const XJDisplayNodes* nodes = display.GetPart(i)->GetDisplayNodes();
        ASSERT_NE(nodes, nullptr);
        const std::vector<XJVector> atNodes = Normals(nodes->GetNodeNormals());
        const std::vector<XJVector> atPolygons = Normals(nodes->GetPolygonNormals());
        ASSERT_EQ(atNodes.size(), 3u);
        ASSERT_EQ(atPolygons.size(), 1u);
        for (const XJVector& v : atNodes)
        {
            EXPECT_NEAR(v.x, 0.f, 0.02f);
            EXPECT_NEAR(v.z, 1.f, 0.02f);
        }
        EXPECT_NEAR(atPolygons[0].z, 1.f, 0.02f);
        EXPECT_NEAR(atPolygons[0].x, 0.f, 0.02f);
    }
    bool timing = false;
    for (const std::string& line : proxy.lines)
        timing = timing || line.rfind("GetCut: Time used: ", 0) == 0;
    EXPECT_TRUE(timing);

    // Puts an older error in place first. If the failing call kept it, Text would return "held
    // before" and not the message about the cut plane.
    iface.SetError(XJ_ERROR_LOCATION("test"), 1001, "held before");
    XJDisplayCutPlane untouched;
    EXPECT_FALSE(iface.GetCutPlane(nullptr, &settings, 12, 5, &untouched));
    int code = 0;
    std::string cause;
    EXPECT_EQ(Text(iface, &code, &cause), "Error reading cutplane from remote interface");
    EXPECT_EQ(untouched.GetNumParts(), 0);

    // The client is still connected, but it has had an answer to each scripted request. The server
    // thread has finished recording and is only waiting for the connection to close, so the
    // vectors no longer change.
    ASSERT_GE(server.received.size(), 2u);
    XJQCSDataPacket request = Received(server, 1);
    EXPECT_EQ(request.GetID(), 9007);
    XJCutPlane sent;
    int frameID = 0, partID = 0;
    XJUbyteArray flags;
    // Decoding the request with the reader from the protocol checks that the client's encoding and
    // the server's reading agree on the order of the fields.
    ASSERT_TRUE(P::ReadCutPlaneRequest(request, sent, &frameID, &partID, flags));
    EXPECT_EQ(frameID, 12);
    EXPECT_EQ(partID, 5);
    EXPECT_EQ(sent.GetID(), 7);
}

// Only the first part of a cut surface is the surface: it alone gets the
// part ID and normals. A reply without parts is an error of its own.
TEST(QtRmxInterface, CutSurfaceNeedsAPartAndOnlyTheFirstIsMadeReady)
{
    QT_TEST_REQUIRE_APP();
    XJDisplayCutSurface three;
    XJCutSurface record;
    XJRef<XJPartIFS> faces(XJPartIFS::Create());
    const int tri[3] = {0, 1, 2};
    faces->AddGrowPolygon(tri, 3, -1);
    XJNodes* corners = XJNodes::Create(false, false);
    // These three corners lie on one line, so the record's own triangle has no usable normal. The
    // one checked below has to come from the served part.
    for (int i = 0; i < 3; ++i)
        corners->AddNode(XJVector(float(i), 0.f, 0.f));
    record.SetPartIFS(faces.Get());
    record.SetNodes(corners);
    three.SetCutSurface(record);
    for (int i = 0; i < 3; ++i)
        three.AddPart(ServedTriangle(20 + i));
    XJQCSDataPacket reply = Reply(P::kReplyCutSurface);
    ASSERT_TRUE(P::EncodeCutSurfaceReply(reply, three));
    // Has the surface record but no parts, so it decodes without trouble and fails only on the
    // later check for a part.
    XJDisplayCutSurface none;
    none.SetCutSurface(record);
    XJQCSDataPacket empty = Reply(P::kReplyCutSurface);
    ASSERT_TRUE(P::EncodeCutSurfaceReply(empty, none));
    ScriptedServer server({CheckAnswer(), Step{Wire(reply)}, Step{Wire(empty)}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));

    // The request carries the same record that the served surfaces were built from.
    XJCutSurface& settings = record;
    XJDisplayCutSurface display;
    ASSERT_TRUE(iface.GetCutSurface(nullptr, &settings, 2, 9, &display));
    ASSERT_EQ(display.GetNumParts(), 3);
    // The served IDs are 20, 21 and 22. The first is replaced by the requested part ID 9, the
    // other two must not be.
    EXPECT_EQ(display.GetPart(0)->GetID(), 9);
    EXPECT_NE(display.GetPart(1)->GetID(), 9);
    EXPECT_NE(display.GetPart(2)->GetID(), 9);
    // The flat triangle's own normal, not the one it was sent with.
    const std::vector<XJVector> first = Normals(display.GetPart(0)->GetDisplayNodes()->GetNodeNormals());
    ASSERT_EQ(first.size(), 3u);
    // Only the direction of the line is checked, not its sign. The normal sent by the server was
    // (1, 0, 0), which would give 0 here.
    EXPECT_NEAR(std::fabs(first[0].z), 1.f, 0.02f);

    XJDisplayCutSurface nothing;
    EXPECT_FALSE(iface.GetCutSurface(nullptr, &settings, 2, 9, &nothing));
    int code = 0;
    std::string cause;
    // This text differs from that of a read error, so an empty cut can be told from a damaged
    // reply.
    EXPECT_EQ(Text(iface, &code, &cause), "No cut surface part received from the remote interface");
    EXPECT_EQ(code, 1300);
}

// Iso surfaces get normals from their faces; a reply of another kind is the
// iso surface's read error and leaves the object as it was.
TEST(QtRmxInterface, IsoSurfaceComputesItsNormalsAndRefusesAnotherReply)
{
    QT_TEST_REQUIRE_APP();
    XJDisplayIsoSurface served;
    served.AddPart(ServedTriangle(1));
    XJQCSDataPacket reply = Reply(P::kReplyIsoSurface);
    ASSERT_TRUE(P::EncodeIsoSurfaceReply(reply, served));
    XJQCSDataPacket wrong = Reply(P::kReplyCutPlane);
    // A complete cut plane reply without parts. It is valid in itself, so the client has to
    // compare the type with the one it asked for.
    ASSERT_TRUE(P::EncodeCutPlaneReply(wrong, XJDisplayCutPlane()));
    ScriptedServer server({CheckAnswer(), Step{Wire(reply)}, Step{Wire(wrong)}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    XJIsoSurface settings;
    XJDisplayIsoSurface display;
    ASSERT_TRUE(iface.GetIsoSurface(nullptr, &settings, 1, 1, &display));
    ASSERT_EQ(display.GetNumParts(), 1);
    const std::vector<XJVector> normals =
        Normals(display.GetPart(0)->GetDisplayNodes()->GetNodeNormals());
    ASSERT_EQ(normals.size(), 3u);
    // The settings name no plane to take a normal from, so it must come from the triangle: z is 1
    // or -1 and x is 0, where the server had sent x = 1.
    EXPECT_NEAR(std::fabs(normals[1].z), 1.f, 0.02f);
    EXPECT_NEAR(normals[1].x, 0.f, 0.02f);

    XJDisplayIsoSurface untouched;
    EXPECT_FALSE(iface.GetIsoSurface(nullptr, &settings, 1, 1, &untouched));
    int code = 0;
    std::string cause;
    EXPECT_EQ(Text(iface, &code, &cause), "Error reading iso surface from remote interface");
    EXPECT_EQ(untouched.GetNumParts(), 0);
}

// The trace's integer goes out with its record and its points come back;
// an unasked 998 goes out without a reply awaited, and the one packet the
// server then sends is received.
TEST(QtRmxInterface, ParticleTraceAndTheUnawaitedPackets)
{
    QT_TEST_REQUIRE_APP();
    XJDisplayParticleTrace served;
    ASSERT_TRUE(served.Configure(false, false, false, false, 2));
    served.AddPoint(XJVector(1.f, 2.f, 3.f));
    served.AddPoint(XJVector(4.f, 5.f, 6.f));
    XJQCSDataPacket reply = Reply(P::kReplyParticleTrace);
    ASSERT_TRUE(P::EncodeParticleTraceReply(reply, served));
    // The 32 ints make the data long enough that half of the packet still holds the whole header,
    // so the break falls inside the data.
    XJQCSDataPacket unasked = Reply(78);
    for (int i = 0; i < 32; ++i)
        unasked.AddInt(i);
    // The server sends only in answer to something received. The last two steps are therefore set
    // off by the two 998 packets, even though the client does not wait for a reply when it sends
    // them.
    ScriptedServer server(
        {CheckAnswer(), Step{Wire(reply)}, Step{Wire(Reply(77))}, Step{Wire(unasked), true}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    XJParticleTrace settings;
    XJDisplayParticleTrace trace;
    ASSERT_TRUE(iface.GetParticleTrace(nullptr, &settings, 31, &trace));
    ASSERT_EQ(trace.GetNumPoints(), 2);
    EXPECT_EQ(trace.GetPoint(1), XJVector(4.f, 5.f, 6.f));

    // Returns once the packet is sent, and the scripted reply stays in the connection until
    // ReceivePacketStatus fetches it. Calling them the other way round would wait for a packet
    // that the server has no reason to send.
    ASSERT_TRUE(iface.SendType998Packet());
    EXPECT_EQ(std::string(~iface.ReceivePacketStatus()), "Packet received!");
    ASSERT_TRUE(iface.SendType998Packet());
    // Half a packet, then the server is gone.
    EXPECT_EQ(std::string(~iface.ReceivePacketStatus()), "Error receiving packet");

    // Four packets by now: the one from Connect, the trace request and the two of type 998.
    ASSERT_GE(server.received.size(), 4u);
    XJQCSDataPacket request = Received(server, 1);
    XJParticleTrace sent;
    int argument = 0;
    ASSERT_TRUE(P::ReadParticleTraceRequest(request, sent, &argument));
    // The 31 given to GetParticleTrace has to arrive unchanged next to the settings record.
    EXPECT_EQ(argument, 31);
    // The packet goes out with ID 1 and carries no data at all.
    EXPECT_EQ(server.received[2], std::make_pair(998, 1));
    EXPECT_TRUE(server.bodies[2].empty());
}
} // namespace test_qt_rmx_interface
