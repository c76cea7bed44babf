// The File menu's repository requests reach a builder that is connected:
// one that is not is connected first, and nothing is sent when that fails.
#include "NGMainWindow.h"

#include "XJReporterClientInterfaceBase.h"

#include "XJOInfoHandler.h"
#include "XJOString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_repository_actions
{
class FakeBuilder : public XJReporterClientInterfaceBase
{
  public:
    bool connected = false;
    bool connectWorks = true;
    int connects = 0;
    // For each request sent: its code (the header's fourth word) and whether
    // the builder was connected.
    std::vector<std::pair<int, bool>> sent;

    bool Connect(XJProgress*) override
    {
        ++connects;
        connected = connectWorks;
        return connected;
    }
    bool IsConnected() override { return connected; }
    bool SendPacket(XJIntArray& header, XJUbyteArray&, XJProgress*, bool, int) override
    {
        sent.emplace_back(header.GetNumItems() > 3 ? header[3] : -1, connected);
        return connected;
    }
};

TEST(RepositoryActions, ABuilderThatIsNotConnectedIsConnectedBeforeTheRequest)
{
    using Request = bool (*)(XJReporterClientInterfaceBase*, const XJString&, XJProgress*);
    const struct
    {
        Request request;
        int type;
    } requests[] = {
        {&NGMainWindow::RequestNewRepository, XJReporterClientInterfaceBase::kRequestNewRepository},
        {&NGMainWindow::RequestOpenRepository,
         XJReporterClientInterfaceBase::kRequestOpenRepository},
    };
    for (const auto& r : requests)
    {
        SCOPED_TRACE(r.type);
        FakeBuilder builder;
        EXPECT_TRUE(r.request(&builder, XJString("/data/a.op2"), nullptr));
        EXPECT_GE(builder.connects, 1);
        ASSERT_EQ(builder.sent.size(), 1u);
        EXPECT_EQ(builder.sent[0].first, r.type);
        EXPECT_TRUE(builder.sent[0].second);

        EXPECT_TRUE(r.request(&builder, XJString(""), nullptr));
        ASSERT_EQ(builder.sent.size(), 2u);
        EXPECT_TRUE(builder.sent[1].second);

        FakeBuilder absent;
        absent.connectWorks = false;
        EXPECT_FALSE(r.request(&absent, XJString("x"), nullptr));
        EXPECT_TRUE(absent.sent.empty());
        EXPECT_FALSE(r.request(nullptr, XJString("x"), nullptr));
    }
}
} // namespace test_repository_actions

namespace test_repository_actions_messages
{
// The messages a wait shows, in order.
class RecordingProgress : public XJProgress
{
  public:
    std::vector<std::string> messages;
    void SetMessageImpl(const XJString& text) override { messages.push_back(~text); }
};

TEST(RepositoryActions, OpeningSaysWhenItConnectsFirst)
{
    test_repository_actions::FakeBuilder builder;
    RecordingProgress progress;
    EXPECT_TRUE(NGMainWindow::RequestOpenRepository(&builder, XJString("/r/a.repx"), &progress));
    EXPECT_EQ(progress.messages,
              (std::vector<std::string>{"Connecting to reporter...", "Opening repository..."}));
    // Connected already: only the request.
    progress.messages.clear();
    EXPECT_TRUE(NGMainWindow::RequestOpenRepository(&builder, XJString("/r/a.repx"), &progress));
    EXPECT_EQ(progress.messages, (std::vector<std::string>{"Opening repository..."}));
    // A builder that cannot be reached gets no request and says so no more.
    test_repository_actions::FakeBuilder absent;
    absent.connectWorks = false;
    progress.messages.clear();
    EXPECT_FALSE(NGMainWindow::RequestOpenRepository(&absent, XJString("x"), &progress));
    EXPECT_EQ(progress.messages, (std::vector<std::string>{"Connecting to reporter..."}));
}
} // namespace test_repository_actions_messages
