/*
 * Checks how messages and progress values get from the static entry points of XJInfoHandler and
 * XJProgress to the virtual methods that show them. Two recording subclasses stand in for a real
 * display and keep what arrives, so a test compares the whole sequence, including what was held
 * back. The base handler's own output is checked by capturing stderr. Progress tests also cover
 * ranges that nest, where the caller keeps the previous range and hands it back when popping. A
 * null handler or reporter is accepted throughout and has its own expectations.
 */
#include "XJOInfoHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_info_handler
{

namespace InfoTest
{
// Sees every message that reaches the virtual entry.
class RecordingHandler : public XJInfoHandler
{
  public:
    void ShowMessage(int type, const XJString& text) override
    {
        // Stored as a std::string, so the record does not depend on the lifetime of text.
        m_messages.emplace_back(type, ~text);
    }
    std::vector<std::pair<int, std::string>> m_messages;
};

// Records what reaches the Impl hooks, which is the percent after mapping into the current range,
// not the number the caller passed.
class RecordingProgress : public XJProgress
{
  public:
    void SetPercentImpl(int percent) override { m_percents.push_back(percent); }
    bool IsCancelledImpl() override { return m_bCancel; }
    void SetMessageImpl(const XJString& text) override { m_messages.push_back(~text); }

    std::vector<int> m_percents;
    std::vector<std::string> m_messages;
    bool m_bCancel = false;
};

// Returns what the handler wrote to stderr for one message. The capture must begin before the call
// and be fetched after it, since GoogleTest allows one stderr capture at a time.
std::string Shown(XJInfoHandler& handler, int type, const char* text)
{
    testing::internal::CaptureStderr();
    handler.ShowMessage(type, XJString(text));
    return testing::internal::GetCapturedStderr();
}
} // namespace InfoTest

using namespace InfoTest;

TEST(Info, NewHandlerIsSilent)
{
    XJInfoHandler handler;
    EXPECT_FALSE(handler.IsEnabled());
    EXPECT_FALSE(handler.IsDebugEnabled());
    EXPECT_STREQ(handler.GetClassName(), "XJInfoHandler");
    EXPECT_EQ(Shown(handler, 0, "hello"), "");
}

// Type 1 prints here although debug was not switched on: the debug check is made before
// ShowMessage, not inside it. Type 5 has no prefix of its own, and the trailing % shows that the
// text is not used as a format.
TEST(Info, PrefixesByType)
{
    XJInfoHandler handler;
    handler.SetEnabled(true);
    const struct
    {
        int type;
        const char* expected;
    } cases[] = {
        {0, "INFO: text 100%\n"},
        {1, "INFO_D: text 100%\n"},
        {10, "WARNING: text 100%\n"},
        {5, "text 100%\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(handler, c.type, "text 100%"), c.expected) << "type " << c.type;
}

TEST(Info, FormattedEntriesReachTheVirtualEntry)
{
    // SetEnabled is not called, yet all five messages arrive, so the entries do not test that flag
    // before calling the virtual method.
    RecordingHandler handler;
    XJInfoHandler::Info(&handler, "a %d", 1);
    XJInfoHandler::Warning(&handler, "w %s", "x");
    XJInfoHandler::InfoText(&handler, XJString("%d raw"));
    XJInfoHandler::WarningText(&handler, XJString("raw warn"));
    XJInfoHandler::Post(&handler, 7, XJString("seven"));
    // An ASSERT, because the indexing below would run past the end if a message were missing.
    ASSERT_EQ(handler.m_messages.size(), 5u);
    EXPECT_EQ(handler.m_messages[0], std::make_pair(0, std::string("a 1")));
    EXPECT_EQ(handler.m_messages[1], std::make_pair(10, std::string("w x")));
    EXPECT_EQ(handler.m_messages[2], std::make_pair(0, std::string("%d raw")));
    EXPECT_EQ(handler.m_messages[3], std::make_pair(10, std::string("raw warn")));
    EXPECT_EQ(handler.m_messages[4], std::make_pair(7, std::string("seven")));
}

TEST(Info, PostEntriesTakeTextOrFormat)
{
    RecordingHandler handler;
    XJInfoHandler::PostInfo(&handler, "p %d", 2);
    XJInfoHandler::PostInfo(&handler, XJString("50%"));
    XJInfoHandler::PostWarning(&handler, "w %s", "y");
    XJInfoHandler::PostDebugInfo(&handler, "hidden %d", 1);
    handler.SetDebugEnabled(true);
    XJInfoHandler::PostDebugInfo(&handler, XJString("shown"));
    // Five posts, four records: the one made before debug was switched on is gone.
    ASSERT_EQ(handler.m_messages.size(), 4u);
    EXPECT_EQ(handler.m_messages[0], std::make_pair(0, std::string("p 2")));
    EXPECT_EQ(handler.m_messages[1], std::make_pair(0, std::string("50%")));
    EXPECT_EQ(handler.m_messages[2], std::make_pair(10, std::string("w y")));
    EXPECT_EQ(handler.m_messages[3], std::make_pair(1, std::string("shown")));
}

TEST(Info, DebugMessagesPassOnlyWhileDebugIsOn)
{
    RecordingHandler handler;
    XJInfoHandler::DebugInfo(&handler, "d %d", 1);
    XJInfoHandler::DebugInfoText(&handler, XJString("d2"));
    // Type 1 counts as debug even through the general Post, so this is dropped too.
    XJInfoHandler::Post(&handler, 1, XJString("d3"));
    EXPECT_TRUE(handler.m_messages.empty());

    handler.SetDebugEnabled(true);
    XJInfoHandler::DebugInfo(&handler, "d %d", 1);
    XJInfoHandler::Post(&handler, 1, XJString("d3"));
    // Two, not five: messages refused earlier are not kept and delivered later.
    ASSERT_EQ(handler.m_messages.size(), 2u);
    EXPECT_EQ(handler.m_messages[0], std::make_pair(1, std::string("d 1")));
    EXPECT_EQ(handler.m_messages[1], std::make_pair(1, std::string("d3")));
}

TEST(Info, NullHandlerIsIgnored)
{
    testing::internal::CaptureStderr();
    XJInfoHandler::Info(nullptr, "x");
    XJInfoHandler::DebugInfo(nullptr, "x");
    XJInfoHandler::Warning(nullptr, "x");
    XJInfoHandler::Post(nullptr, 0, XJString("x"));
    XJInfoHandler::PostInfo(nullptr, XJString("x"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A count of 0 and a negative step both report 100, and 1 of 3 gives 33. For the large pair,
// 30000000 x 100 is 3000000000, beyond a 32-bit int, yet the result must be 50.
TEST(Info, ProgressStepAndPercent)
{
    RecordingProgress progress;
    XJProgress::SetStep(&progress, 3, 0);
    XJProgress::SetStep(&progress, 1, 3);
    XJProgress::SetStep(&progress, -1, 3);
    // Large counts must not overflow.
    XJProgress::SetStep(&progress, 30000000, 60000000);
    XJProgress::SetPercent(&progress, 42);
    EXPECT_EQ(progress.m_percents, (std::vector<int>{100, 33, 100, 50, 42}));
}

TEST(Info, MapPercentUnchangedOnWholeScale)
{
    RecordingProgress progress;
    // On the 0 to 100 scale, values outside it pass through without clamping.
    for (int p : {-20, 0, 57, 100, 250})
        EXPECT_EQ(XJProgress::MapPercent(&progress, p), p);
    EXPECT_EQ(XJProgress::MapPercent(nullptr, 77), 77);
}

TEST(Info, NestedRangesCompose)
{
    RecordingProgress progress;
    const XJIntRange outer = XJProgress::PushRange(&progress, 50, 100);
    EXPECT_EQ(outer, XJIntRange(0, 100));
    EXPECT_EQ(XJProgress::GetLevel(&progress), 1);
    // The new range is given relative to the current one: 0 to 50 percent of 50..100 is 50..75.
    // The return value is the range to restore.
    const XJIntRange inner = XJProgress::PushRange(&progress, XJIntRange(0, 50));
    EXPECT_EQ(inner, XJIntRange(50, 100));
    EXPECT_EQ(progress.GetRange(), XJIntRange(50, 75));
    EXPECT_EQ(XJProgress::GetLevel(&progress), 2);

    XJProgress::SetPercent(&progress, 50);
    XJProgress::SetPercent(&progress, 100);
    // In 50..75, 50 percent falls on 62.5 and is reported as 63; 100 percent is the upper end, 75.
    EXPECT_EQ(progress.m_percents, (std::vector<int>{63, 75}));

    // Ranges are popped in reverse order, each with the value its own push returned. After this
    // one, 0 percent maps to 50 again.
    XJProgress::PopRange(&progress, inner);
    XJProgress::SetPercent(&progress, 0);
    XJProgress::PopRange(&progress, outer);
    XJProgress::SetPercent(&progress, 10);
    EXPECT_EQ(progress.m_percents, (std::vector<int>{63, 75, 50, 10}));
    EXPECT_EQ(XJProgress::GetLevel(&progress), 0);
}

TEST(Info, CancelShowsNothing)
{
    RecordingProgress progress;
    EXPECT_FALSE(XJProgress::SetPercentCheckCancel(&progress, 20));
    progress.m_bCancel = true;
    EXPECT_TRUE(XJProgress::IsCancelled(&progress));
    EXPECT_TRUE(XJProgress::SetPercentCheckCancel(&progress, 30));
    // The 30 is missing: once cancelled, the call returns true without reporting the percent.
    EXPECT_EQ(progress.m_percents, (std::vector<int>{20}));
    EXPECT_FALSE(XJProgress::SetPercentCheckCancel(nullptr, 30));
    EXPECT_FALSE(XJProgress::IsCancelled(nullptr));
}

TEST(Info, MessagesAndNullReporter)
{
    RecordingProgress progress;
    XJProgress::Message(&progress, "Reading %d of %d", 2, 5);
    XJProgress::MessageText(&progress, XJString("50% done"));
    EXPECT_EQ(progress.m_messages, (std::vector<std::string>{"Reading 2 of 5", "50% done"}));

    // With no reporter the push still returns the whole scale, so callers can pop without a null
    // check.
    EXPECT_EQ(XJProgress::PushRange(nullptr, 10, 20), XJIntRange(0, 100));
    XJProgress::PopRange(nullptr, XJIntRange(5, 6));
    XJProgress::SetStep(nullptr, 1, 2);
    XJProgress::Message(nullptr, "x");
    EXPECT_EQ(XJProgress::GetLevel(nullptr), 0);
}

} // namespace test_info_handler
