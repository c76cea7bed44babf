/*
 * Drives the command module base class through its public calls: message reporting, command
 * logging, and checks of integer, float and file arguments. The fixture wires an instance, a
 * message recorder and a handler together, so a text that the module sends to the user ends up in
 * a vector the tests read back. Log lines take another route, through the handler's log file,
 * which has to be opened before logging and closed before reading. The argument checks return a
 * bool and leave a message on refusal, and the tests compare both. A last test uses a module
 * without Init, to pin what holds with no handler.
 */
#include "XJOCommandHandlerBase.h"
#include "XJOCommandModuleBase.h"
#include "XJOCommandTableBase.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOError.h"
#include "XJOInfoHandler.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_command_module
{

namespace CmdModuleTest
{
// Records messages instead of showing them, each with its type, so that tests can check order,
// type and text.
class ModuleInfo : public XJInfoHandler
{
  public:
    void ShowMessage(int type, const XJString& text) override
    {
        // The text is stored as a std::string, so the record doesn't depend on how long the
        // XJString lives.
        m_messages.emplace_back(type, ~text);
    }
    std::vector<std::pair<int, std::string>> m_messages;
};

// LogForms makes this ID the current command and expects the token registered under it at the
// start of each log line.
const int kViewportCfg = 100077;

// Stands in for the application's handler; the modules are driven directly.
class ModuleHandler : public XJCommandHandlerBase
{
  public:
    explicit ModuleHandler(XJCorvexAPIInstance* instance) : XJCommandHandlerBase(instance)
    {
        m_pCommandTable = new XJCommandTableBase;
        XJCommandItemArray items;
        // AddCommandItems takes the item over and sets the array slot to null, so the local array
        // no longer holds it when the constructor ends.
        items.SetAt(0, new XJCommandItem(kViewportCfg, "view viewportcfg", 1));
        m_pCommandTable->AddCommandItems(items);
        // Finalize has to follow the adding, since a table that receives items is not finalized
        // until it is called again.
        m_pCommandTable->Finalize();
    }
    // No test sends command text through the handler, so this returns the same status, 256, that
    // PrintInfo and PrintWarning give.
    unsigned int Execute(const XJString&, XJCommandItem*, const XJString&) override { return 256; }
};

// Stands in for one of the application's command modules.
class TestModule : public XJCommandModuleBase
{
};

// Holds the wired objects for one test. GoogleTest builds a new fixture per test, so recorded
// messages don't carry over from one test to the next.
class CmdModule : public testing::Test
{
  protected:
    CmdModule() : m_instance(1), m_pInfo(new ModuleInfo), m_handler(&m_instance)
    {
        m_instance.SetInfoHandler(m_pInfo);
        m_module.Init(&m_instance, &m_handler);
    }

    void SetUp() override
    {
        m_folder.reset(new corvex_test::TempFolder("corvex_cmdmod_"));
        m_dir = m_folder->Dir();
    }

    // The last message, and forgets all.
    std::string TakeMessage()
    {
        std::string last =
            m_pInfo->m_messages.empty() ? "<none>" : m_pInfo->m_messages.back().second;
        m_pInfo->m_messages.clear();
        return last;
    }

    // Declared before m_handler, which receives its address in the constructor. Members are
    // destroyed in reverse order, so the module and the handler go before the instance.
    XJCorvexAPIInstance m_instance;
    ModuleInfo* m_pInfo; // owned by the instance
    ModuleHandler m_handler;
    TestModule m_module;
    std::unique_ptr<corvex_test::TempFolder> m_folder;
    std::string m_dir;
};
} // namespace CmdModuleTest

using namespace CmdModuleTest;

TEST_F(CmdModule, Messages)
{
    EXPECT_EQ(m_module.GetHandler(), &m_handler);
    EXPECT_EQ(m_module.GetAPIInstance(), &m_instance);
    EXPECT_EQ(m_module.PrintInfo("%d items", 3), 256u);
    EXPECT_EQ(m_module.PrintWarning("%s!", "careful"), 256u);
    EXPECT_EQ(m_module.ReportError("bad %s", "value"), 16u);
    // Both texts are taken as they are: "%d" stays in the output, and the details follow on a new
    // line.
    EXPECT_EQ(m_module.ReportErrorArgs(XJString("text %d"), XJString("details")), 16u);
    XJErrorBase holder;
    holder.SetError(XJ_ERROR_LOCATION("Holder::Fail"), 1002);
    // The module's own formatted text comes first, then the error held by the object. Reporting
    // also clears that error, so HasError() is false afterwards.
    EXPECT_EQ(m_module.ReportErrorObject(&holder, "held %d", 1), 16u);
    EXPECT_FALSE(holder.HasError());

    const auto& m = m_pInfo->m_messages;
    // An ASSERT, because the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(m.size(), 5u);
    // The first member is the type given to ShowMessage. A warning has 10, while information and
    // the formatted error both have 0, so the type alone doesn't tell those two apart.
    EXPECT_EQ(m[0], std::make_pair(0, std::string("3 items")));
    EXPECT_EQ(m[1], std::make_pair(10, std::string("careful!")));
    EXPECT_EQ(m[2], std::make_pair(0, std::string("bad value")));
    EXPECT_EQ(m[3].second, "text %d\ndetails");
    // rfind with position 0 tests for a prefix, which leaves open what follows "Allocation
    // failed".
    EXPECT_EQ(m[4].second.rfind("held 1\nAllocation failed", 0), 0u) << m[4].second;
}

TEST_F(CmdModule, LogForms)
{
    const std::string log = m_dir + "/module.log";
    ASSERT_TRUE(m_handler.OpenLogFile(XJString(log.c_str())));
    const struct
    {
        char separator;
        std::function<void(TestModule&)> log;
        // Expected text after the command token. Floats appear in short form: 0.1f as 0.1, -3.0f
        // as -3, 1e-7f as 1e-07. Quoting leaves a text alone if it already begins with a quote,
        // even when the closing one is absent, as with "half. A "%d" inside a string argument is
        // not expanded again.
        const char* line;
    } rows[] = {
        {',', [](TestModule& m) { m.LogCommandInt2(3, 7); }, "3,7"},
        {',', [](TestModule& m) { m.LogCommand(); }, ""},
        {',', [](TestModule& m) { m.LogCommandInt(-4); }, "-4"},
        {',', [](TestModule& m) { m.LogCommandFloat(0.1f); }, "0.1"},
        {',', [](TestModule& m) { m.LogCommandInt3(1, 2, 3); }, "1,2,3"},
        {' ', [](TestModule& m) { m.LogCommandInt3(1, 2, 3); }, "1 2 3"},
        {',', [](TestModule& m) { m.LogCommandInt4(1, 2, 3, 4); }, "1,2,3,4"},
        {',', [](TestModule& m) { m.LogCommandIntIntFloat(1, 2, 2.5f); }, "1,2,2.5"},
        {',', [](TestModule& m) { m.LogCommandIntFloatFloat(1, 1e-7f, 1e20f); }, "1,1e-07,1e+20"},
        {',', [](TestModule& m) { m.LogCommandFloat2(0.25f, -3.0f); }, "0.25,-3"},
        {',', [](TestModule& m) { m.LogCommandFloatFloatInt(1.5f, 2.0f, 9); }, "1.5,2,9"},
        {',', [](TestModule& m) { m.LogCommandFloat3(1.0f, 2.0f, 3.5f); }, "1,2,3.5"},
        {',', [](TestModule& m) { m.LogCommandIntFloatInt3(1, 0.5f, 2, 3, 4); }, "1,0.5,2,3,4"},
        {',', [](TestModule& m) { m.LogCommandFormatted("%s-%d", "a%d", 5); }, "a%d-5"},
        {',', [](TestModule& m) { m.LogCommandQuoted(XJString("a b")); }, "\"a b\""},
        {',', [](TestModule& m) { m.LogCommandQuoted(XJString("\"done\"")); }, "\"done\""},
        {',', [](TestModule& m) { m.LogCommandQuoted(XJString("\"half")); }, "\"half\""},
        {',', [](TestModule& m) { m.LogCommandOnOff(true); }, "on"},
        {',', [](TestModule& m) { m.LogCommandOnOff(false); }, "off"},
    };
    std::string expected;
    for (const auto& row : rows)
    {
        m_handler.SetArgumentSeparator(row.separator);
        // Lives for one row. After the loop no such object remains, which is why the
        // LogCommandInt(99) call below adds no line.
        XJCommandHandlerCount scope(&m_handler);
        m_handler.SetCurrentCommandID(kViewportCfg);
        row.log(m_module);
        // The blank after the token is written even without arguments, so LogCommand() gives "view
        // viewportcfg " with the blank at the end.
        expected += std::string("view viewportcfg ") + row.line + "\n";
    }
    // Outside a command nothing is written.
    m_module.LogCommandInt(99);
    // Closed before the file is read, so that no buffered output is absent from the comparison.
    m_handler.CloseLogFile();
    std::ifstream in(log);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), expected);
}

TEST_F(CmdModule, IntRangeTexts)
{
    // INT_MAX leaves a bound open, for the minimum as well as the maximum. With both unset,
    // INT_MIN and INT_MAX themselves pass.
    const int unset = INT_MAX;
    const struct
    {
        // Added to the message as "Parameter: n" when above zero; with 0 or -1 that part is left
        // out.
        int argument;
        int value;
        int minimum;
        int maximum;
        // A square bracket marks a bound that belongs to the range, so 1 and 10 pass in [1, 10]
        // while 11 fails. An open side is printed with an angle bracket.
        const char* message; // null: accepted
    } rows[] = {
        {2, 0, 1, unset, "Invalid integer specified : 0   Valid range [1, inf>. Parameter: 2"},
        {0, 0, 1, unset, "Invalid integer specified : 0   Valid range [1, inf>"},
        {-1, 0, 1, unset, "Invalid integer specified : 0   Valid range [1, inf>"},
        {1, 5, unset, 3, "Invalid integer specified : 5   Valid range <-inf, 3]. Parameter: 1"},
        {3, 11, 1, 10, "Invalid integer specified : 11   Valid range [1, 10]. Parameter: 3"},
        {3, -1, 0, 10, "Invalid integer specified : -1   Valid range [0, 10]. Parameter: 3"},
        {0, 1, 1, 10, nullptr},
        {0, 10, 1, 10, nullptr},
        {0, INT_MIN, unset, unset, nullptr},
        {0, unset, unset, unset, nullptr},
        {0, unset, 0, unset, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(m_module.CheckIntRange(row.argument, row.value, row.minimum, row.maximum),
                  row.message == nullptr);
        // Taking the message in each row also empties the list, so an accepted row can't pick up
        // the text of an earlier refusal.
        EXPECT_EQ(TakeMessage(), row.message ? row.message : "<none>");
    }
}

TEST_F(CmdModule, IntArgumentDefaults)
{
    // INT_MAX in the value means that no argument was given, so the default 4 replaces it. A given
    // value, such as the 7 below, is kept.
    int value = INT_MAX;
    EXPECT_TRUE(m_module.GetIntArgument(1, value, 1, 10, 4));
    EXPECT_EQ(value, 4);
    value = 7;
    EXPECT_TRUE(m_module.GetIntArgument(1, value, 1, 10, 4));
    EXPECT_EQ(value, 7);
    // An out-of-range default is what the text reports.
    value = INT_MAX;
    EXPECT_FALSE(m_module.GetIntArgument(1, value, 1, 10, 20));
    // The default is stored before the range check, so value holds 20 although the call failed.
    EXPECT_EQ(value, 20);
    EXPECT_EQ(TakeMessage(), "Invalid integer specified : 20   Valid range [1, 10]. Parameter: 1");
}

TEST_F(CmdModule, FloatRangeTexts)
{
    const float unset = FLT_MAX;
    const struct
    {
        int argument;
        // The flags decide the bracket and whether the bound itself passes: 0 fails in <0, inf>
        // and passes in [0, inf>. On an open side the flag has no effect on the text, as
        // upperInclusive is true there and it still prints "inf>".
        bool lowerInclusive;
        bool upperInclusive;
        float value;
        float minimum;
        // A bound needn't equal FLT_MAX to be open. 3.0e38f counts as unset too, so -2e38 passes
        // with that as its minimum, and as a maximum it prints as inf.
        float maximum;
        const char* message; // null: accepted
    } rows[] = {
        {0, false, true, 0.0f, 0.0f, unset, "Invalid float specified : 0   Valid range <0, inf>"},
        {0, true, true, 0.0f, 0.0f, unset, nullptr},
        {2, true, false, 1.0f, 0.0f, 1.0f,
         "Invalid float specified : 1   Valid range [0, 1>. Parameter: 2"},
        {0, true, true, 1.0f, 0.0f, 1.0f, nullptr},
        {4, true, false, 5.0f, unset, 5.0f,
         "Invalid float specified : 5   Valid range <-inf, 5>. Parameter: 4"},
        {0, true, true, -0.5f, 0.0f, 1.0f, "Invalid float specified : -0.5   Valid range [0, 1]"},
        // 3.4028235e38 is no bound; 1e38 is one.
        {0, true, true, 2e38f, 0.0f, 3.4028235e38f, nullptr},
        {0, true, true, 2e38f, 0.0f, 1e38f,
         "Invalid float specified : 2e+38   Valid range [0, 1e+38]"},
        {0, true, true, -2e38f, 3.0e38f, 1.0f, nullptr},
        {0, true, true, -2e38f, -1e38f, 3.0e38f,
         "Invalid float specified : -2e+38   Valid range [-1e+38, inf>"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(m_module.CheckFloatRange(row.argument, row.lowerInclusive, row.upperInclusive,
                                           row.value, row.minimum, row.maximum),
                  row.message == nullptr);
        EXPECT_EQ(TakeMessage(), row.message ? row.message : "<none>");
    }
}

TEST_F(CmdModule, FloatArgumentDefaults)
{
    float value = FLT_MAX;
    EXPECT_TRUE(m_module.GetFloatArgument(1, value, true, true, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(value, 0.5f);
    value = 0.25f;
    EXPECT_TRUE(m_module.GetFloatArgument(1, value, true, true, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(value, 0.25f);
    // Large enough to count as not given, so the default 7 replaces it and then fails the range
    // check.
    value = 3.0e38f;
    EXPECT_FALSE(m_module.GetFloatArgument(3, value, true, true, 0.0f, 1.0f, 7.0f));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(TakeMessage(), "Invalid float specified : 7   Valid range [0, 1]. Parameter: 3");
}

TEST_F(CmdModule, FileArguments)
{
    // The percent signs in these names must reach the messages unchanged, which would fail if a
    // path were used as a format string.
    const std::string existing = m_dir + "/there 50%s.txt";
    // The temporary stream is destroyed at the end of the statement, so the file exists and is
    // closed before the checks.
    std::ofstream(existing) << "x";
    const std::string missing = m_dir + "/missing 100%d.txt";
    const std::string noDirectory = m_dir + "/no/such/dir/out%n.txt";

    EXPECT_TRUE(m_module.CheckFileArgument(1, XJString(existing.c_str()), true));
    EXPECT_TRUE(m_module.CheckFileArgument(1, XJString(existing.c_str()), false));
    // With false as last argument the file need not exist; it is enough that it could be written.
    // The path in a directory that doesn't exist fails that test below.
    EXPECT_TRUE(m_module.CheckFileArgument(1, XJString(missing.c_str()), false));
    EXPECT_EQ(TakeMessage(), "<none>");

    EXPECT_FALSE(m_module.CheckFileArgument(2, XJString(missing.c_str()), true));
    EXPECT_EQ(TakeMessage(), "File not found or not accessible: " + missing + ". Parameter: 2");
    EXPECT_FALSE(m_module.CheckFileArgument(0, XJString(noDirectory.c_str()), false));
    EXPECT_EQ(TakeMessage(), "Cannot write to file: " + noDirectory);
    // A name made up of blanks counts as no name, the same as an empty one.
    EXPECT_FALSE(m_module.CheckFileArgument(3, XJString("  "), true));
    EXPECT_EQ(TakeMessage(), "No file name specified. Parameter: 3");
    EXPECT_FALSE(m_module.CheckFileArgument(0, XJString(""), false));
    EXPECT_EQ(TakeMessage(), "No file name specified");

    XJString name(" ");
    // The default replaces the blank name and is then checked itself.
    EXPECT_TRUE(m_module.CheckFileArgumentDefault(1, name, true, XJString(existing.c_str())));
    EXPECT_EQ(std::string(~name), existing);
    name = missing.c_str();
    // A name that was given is kept even if its file isn't there; the default is no fallback for a
    // failed check.
    EXPECT_FALSE(m_module.CheckFileArgumentDefault(1, name, true, XJString(existing.c_str())));
    EXPECT_EQ(std::string(~name), missing);
    EXPECT_EQ(TakeMessage(), "File not found or not accessible: " + missing + ". Parameter: 1");
}

// Init is not called here, so the module has neither handler nor instance. The statuses 256 and 16
// and the refusal of 0 in [1, 2] must not depend on them.
TEST(CmdModuleAlone, WithoutHandlerStatusesStillHold)
{
    TestModule module;
    EXPECT_EQ(module.GetHandler(), nullptr);
    EXPECT_EQ(module.PrintInfo("x"), 256u);
    EXPECT_EQ(module.ReportError("x"), 16u);
    EXPECT_FALSE(module.CheckIntRange(1, 0, 1, 2));
    // There is no result to compare: the call just has to return without a handler.
    module.LogCommandInt2(1, 2);
}

} // namespace test_command_module
