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
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace test_qt_rmx_interface
{
namespace P = XJRMXDataProtocol;

std::vector<uint8_t> Wire(const XJQCSDataPacket& p)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    p.WriteToSocket(&buffer, nullptr);
    const QByteArray& b = buffer.data();
    return std::vector<uint8_t>(b.begin(), b.end());
}

struct Step
{
    std::vector<uint8_t> reply;
    // Send only the first half of the reply, then close.
    bool cutShort = false;
};

class ScriptedServer
{
  public:
    explicit ScriptedServer(std::vector<Step> script) : m_script(std::move(script))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_listen, 1);
        socklen_t n = sizeof(a);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedServer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
    }
    unsigned short Port() const { return m_port; }
    // Type and id of every packet received, in order; read after the client
    // is gone.
    std::vector<std::pair<int, int>> received;

  private:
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
    void Run()
    {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        for (const Step& step : m_script)
        {
            uint8_t header[32];
            if (!ReadAll(fd, header, 32))
                break;
            int words[8];
            std::memcpy(words, header, 32);
            std::vector<uint8_t> body(static_cast<size_t>(words[7] > 0 ? words[7] : 0));
            if (!body.empty() && !ReadAll(fd, body.data(), body.size()))
                break;
            received.emplace_back(words[2], words[3]);
            const size_t n = step.cutShort ? step.reply.size() / 2 : step.reply.size();
            ::send(fd, step.reply.data(), n, MSG_NOSIGNAL);
            if (step.cutShort)
            {
                ::close(fd);
                return;
            }
        }
        // Hold the connection until the client goes.
        uint8_t sink[256];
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
    Deadline() : m_start(XJGetTimeMs()) {}
    bool IsCancelledImpl() override { return XJGetTimeMs() - m_start > 10000; }

  private:
    int m_start;
};

XJQCSDataPacket Reply(int type)
{
    XJQCSDataPacket p;
    p.SetType(type);
    return p;
}

Step CheckAnswer() { return Step{Wire(Reply(1))}; }

XJDataFEMGeometry* OneTriangle(int badIndex)
{
    XJDataFEMGeometry* g = new XJDataFEMGeometry;
    g->SetID(1);
    XJDataFEMPart* part = new XJDataFEMPart;
    part->SetID(5);
    XJNodes* nodes = XJNodes::Create(true, false);
    for (int i = 0; i < 3; ++i)
        nodes->AddNode(XJVector(float(i & 1), float(i >> 1), 0), 100 + i);
    part->SetNodes(nodes);
    XJDataFEMElements* e = new XJDataFEMElements;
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

std::vector<uint8_t> GeometryReply(int index)
{
    XJRef<XJDataFEMGeometry> g(OneTriangle(index));
    XJQCSDataPacket p = Reply(P::kReplyGeometry);
    EXPECT_TRUE(P::EncodeGeometry(p, *g));
    return Wire(p);
}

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
    EXPECT_EQ(geometry->GetPart(0)->GetElements()->GetElementID(0), 7);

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
    ScriptedServer server({CheckAnswer(), Step{Wire(Reply(P::kReplyMetaData))}, Step{Wire(error)}});
    XJRMXInterface iface(nullptr, nullptr);
    Deadline deadline;
    ASSERT_TRUE(iface.Connect(XJString("127.0.0.1"), server.Port(), &deadline));
    // Any reply but an error report is a reload done.
    EXPECT_TRUE(iface.Open(XJStringArray(), &deadline));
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
    EXPECT_EQ(cause, "10008 Connection got lost.");
    EXPECT_EQ(geometry->GetNumParts(), 0);
    EXPECT_FALSE(deadline.IsCancelledImpl());
}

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
    for (const std::string& line : proxy.lines)
        timing = timing || line.rfind("GetGeo: Time used: ", 0) == 0;
    EXPECT_TRUE(timing);

    XJDataSet untouched;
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
    ASSERT_TRUE(P::EncodeMetaData(meta, served, true));
    XJQCSDataPacket noGroup = Reply(P::kReplyProperties);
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
    EXPECT_FALSE(iface.GetProperties(&group));
    EXPECT_FALSE(iface.HasError());
}

TEST(QtRmxInterface, NotConnectedNeverAFileReader)
{
    QT_TEST_REQUIRE_APP();
    XJRMXInterface iface(nullptr, nullptr);
    XJStringArray files;
    files.Add(XJString("plate.xjf"));
    EXPECT_FALSE(iface.IsKnownDatabaseType(files));
    EXPECT_EQ(std::string(~iface.GetInterfaceInfo().m_sKindName), "Sorvane Interface");
    EXPECT_EQ(iface.GetKindID(), 999);
    iface.SetComputeNodeAverages(false);
    XJDataInterface* other = iface.CreateInstance(nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->GetComputeNodeAverages());
    EXPECT_FALSE(other->Open(files, nullptr));
    XJError e;
    other->GetError(e);
    EXPECT_EQ(e.GetCode(), 1300);
    EXPECT_EQ(std::string(~e.GetText()),
              "Reloading remote analysis file failed, not connected to server");
    delete other;
}
} // namespace test_qt_rmx_interface
