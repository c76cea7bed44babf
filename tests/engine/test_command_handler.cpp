/*
 * Drives the command handler base through a small test handler and a recorder that collects
 * messages instead of showing them. A line is trimmed, matched against the command table by
 * abbreviated words and either refused with a message or passed to Execute, which opens a nesting
 * scope, sets the current command and logs. Command files send their lines down the same path. The
 * outermost command alone is current and logged; the statuses seen here are 256 for done, 16 for a
 * reported error and 32 for a refused line.
 */
#include "XJOCommandHandlerBase.h"
#include "XJOCommandTableBase.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOError.h"
#include "XJOIdArrays.h"
#include "XJOInfoHandler.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_command_handler
{

namespace CmdHandlerTest
{
// Keeps each message with its type, in order of arrival. The text is copied into a std::string, so
// it stays valid after the caller's string is gone.
class RecordingInfo : public XJInfoHandler
{
  public:
    void ShowMessage(int type, const XJString& text) override
    {
        m_messages.emplace_back(type, ~text);
    }
    std::vector<std::pair<int, std::string>> m_messages;
};

enum TestIds
{
    kViewNew = 100001,
    kViewDelete,
    kRunFile,
    kFail,
    kNested,
    kOld,
    kOff,
    kSecret,
    kEcho,
    kNoArgs
};

// Stands in for the application's handler: every command opens its scope,
// becomes the current command, logs itself and records that it ran.
class TestHandler : public XJCommandHandlerBase
{
  public:
    explicit TestHandler(XJCorvexAPIInstance* instance) : XJCommandHandlerBase(instance)
    {
        m_pCommandTable = new XJCommandTableBase;
        // Set before the items are added, so the disabled command stays in the table and can be
        // refused by name instead of being unknown.
        m_pCommandTable->SetKeepDisabledCommands(true);
        const struct
        {
            int id;
            const char* token;
            // As the tests show, 1 marks an ordinary command, 8 an internal one, 16 a disabled one
            // and 32 an obsolete one.
            int flags;
        } specs[] = {
            {kViewNew, "view new", 1}, {kViewDelete, "view delete", 1}, {kRunFile, "file run", 1},
            {kFail, "fail now", 1},    {kNested, "nested run", 1},      {kOld, "old command", 32},
            {kOff, "off command", 16}, {kSecret, "secret command", 8},  {kEcho, "echo", 1},
            {kNoArgs, "noargs", 1},
        };
        XJCommandItemArray items;
        // Writing at the current count appends, so the array grows by one item per turn.
        for (const auto& s : specs)
            items.SetAt(items.GetNumItems(), new XJCommandItem(s.id, s.token, s.flags));
        m_pCommandTable->AddCommandItems(items);
        m_pCommandTable->Finalize();
    }

    unsigned int Execute(const XJString& line, XJCommandItem* item,
                         const XJString& argumentText) override
    {
        // Raises the nesting level until Execute returns by whichever path. It has to come before
        // SetCurrentCommandID, which takes effect at level 1 and is ignored deeper down.
        XJCommandHandlerCount scope(this);
        SetCurrentCommandID(item->GetID());
        m_runs.push_back(std::string(~item->GetToken()) + "|" + ~argumentText);
        m_lines.push_back(~line);
        // Read back from the handler instead of taken from the item: in a nested call the two
        // differ, because the outer command remains current.
        m_seenIds.push_back(GetCurrentCommandID());
        m_seenLevels.push_back(GetNestingLevel());
        switch (item->GetID())
        {
        case kFail:
            return ReportErrorFormatted("failed: %s", ~argumentText);
        case kRunFile:
        {
            // The lines of the file run while this scope is open, one level deeper, so they stay
            // out of the log. The file command logs itself afterwards.
            const unsigned int status = ExecuteCommandFile(argumentText, 1);
            LogCommand(argumentText);
            return status;
        }
        case kNested:
        {
            // The argument is const, so the nested call gets a string of its own.
            XJString inner(argumentText);
            const unsigned int status = ExecuteCommandLine(inner);
            // Recorded a second time to show that the nested command has not displaced this one.
            // One nested run therefore leaves three ids but two levels.
            m_seenIds.push_back(GetCurrentCommandID());
            LogCommand(argumentText);
            return status;
        }
        case kNoArgs:
            LogCommand(XJString(""));
            // A status other than 256, to show that what Execute returns reaches the caller
            // unchanged.
            return 257;
        default:
            LogCommand(argumentText);
            return 256;
        }
    }

    std::vector<std::string> m_runs;
    std::vector<std::string> m_lines;
    std::vector<int> m_seenIds;
    std::vector<int> m_seenLevels;
};

class CmdHandler : public testing::Test
{
  protected:
    // Members are built in the order of their declaration: the instance first, then the handler
    // that keeps working with it. On destruction the handler goes first.
    CmdHandler() : m_instance(1), m_pInfo(new RecordingInfo), m_handler(&m_instance)
    {
        m_instance.SetInfoHandler(m_pInfo);
    }

    void SetUp() override
    {
        m_folder.reset(new corvex_test::TempFolder("corvex_cmd_"));
        m_dir = m_folder->Dir();
    }

    std::string WriteFile(const char* name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a handler opens it.
        std::ofstream(path) << text;
        return path;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    unsigned int Run(const char* line)
    {
        XJString text(line);
        return m_handler.ExecuteCommandLine(text);
    }
    const std::vector<std::pair<int, std::string>>& Messages() const { return m_pInfo->m_messages; }

    XJCorvexAPIInstance m_instance;
    // A plain pointer for reading the messages back; deleting it here would free it twice.
    RecordingInfo* m_pInfo; // owned by the instance
    TestHandler m_handler;
    std::unique_ptr<corvex_test::TempFolder> m_folder;
    std::string m_dir;
};
} // namespace CmdHandlerTest

using namespace CmdHandlerTest;

TEST_F(CmdHandler, Defaults)
{
    EXPECT_EQ(m_handler.GetCurrentCommandID(), -1);
    EXPECT_EQ(m_handler.GetNestingLevel(), 0);
    EXPECT_TRUE(m_handler.GetStopOnError());
    EXPECT_EQ(m_handler.GetArgumentSeparator(), ' ');
    EXPECT_FALSE(m_handler.IsLogging());
    EXPECT_EQ(std::string(~m_handler.GetLogFileName()), "");
    // Without a current command there is no word to give, and this marker stands in for it. It
    // also turns up in the log, as a later test shows.
    EXPECT_EQ(std::string(~m_handler.GetCurrentCommandWord()), "!ILLEGAL_TOKEN");
    EXPECT_EQ(m_handler.CommandNotAvailable(), 64u);
    EXPECT_EQ(m_handler.GetNumCommands(), 10);
    EXPECT_EQ(std::string(~m_handler.FindCommandItemByID(kEcho)->GetToken()), "echo");
    EXPECT_EQ(m_handler.FindCommandItemByID(7), nullptr);
}

TEST_F(CmdHandler, BlankAndCommentLinesPostNothing)
{
    // Both # and ! open a comment, also after leading blanks. The last line holds a real command
    // behind the # and still must not run. Nothing to do counts as success.
    for (const char* line : {"", "   ", "\t \r\n", "# a comment", "  ! another", "#view new"})
    {
        XJString text(line);
        EXPECT_EQ(m_handler.ExecuteCommandLine(text), 256u) << line;
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(m_handler.m_runs.empty());
}

TEST_F(CmdHandler, RunsMatchedCommandWithTrimmedLineAndArguments)
{
    // Each word may be shortened as long as the match stays unique: \"vi n\" is \"view new\", and
    // a bare \"e\" is enough for \"echo\". Blanks around the argument go, those inside it stay.
    EXPECT_EQ(Run("  vi n   "), 256u);
    EXPECT_EQ(Run("e  hello, world  "), 256u);
    EXPECT_EQ(Run("noargs"), 257u);
    EXPECT_EQ(m_handler.m_runs,
              (std::vector<std::string>{"view new|", "echo|hello, world", "noargs|"}));
    EXPECT_EQ(m_handler.m_lines[0], "vi n");
    EXPECT_EQ(m_handler.GetCurrentCommandID(), -1);
    EXPECT_EQ(m_handler.GetNestingLevel(), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CmdHandler, RefusedCommands)
{
    const struct
    {
        const char* line;
        unsigned int status;
        int type;
        const char* message;
    } rows[] = {
        {"  bogus 100%d %s ", 32, 0, "Unrecognized command: bogus 100%d %s"},
        {"view", 32, 0, "Ambiguous command: view"},
        {"v", 32, 0, "Ambiguous command: v"},
        {"View new", 32, 0, "Unrecognized command: View new"},
        {"off command 50%", 32, 0, "Disabled command: off command 50%"},
        {"old command", 256, 10, "Command is obsolete and not longer in use!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.line);
        m_pInfo->m_messages.clear();
        EXPECT_EQ(Run(row.line), row.status);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].first, row.type);
        EXPECT_EQ(Messages()[0].second, row.message);
    }
    EXPECT_TRUE(m_handler.m_runs.empty());

    // Internal commands run from a line like any other.
    m_pInfo->m_messages.clear();
    EXPECT_EQ(Run("secret command x"), 256u);
    EXPECT_EQ(m_handler.m_runs, std::vector<std::string>{"secret command|x"});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CmdHandler, NestedCommandIsNeitherCurrentNorLogged)
{
    const std::string log = m_dir + "/commands.log";
    ASSERT_TRUE(m_handler.OpenLogFile(XJString(log.c_str())));
    EXPECT_TRUE(m_handler.IsLogging());
    EXPECT_EQ(std::string(~m_handler.GetLogFileName()), log);

    // The argument of the outer command is itself a command line, which the handler runs in a
    // nested call.
    EXPECT_EQ(Run("nested run view delete 3"), 256u);
    EXPECT_EQ(m_handler.m_runs,
              (std::vector<std::string>{"nested run|view delete 3", "view delete|3"}));
    // Outer at level 1 and current; inner at level 2 still sees the outer.
    EXPECT_EQ(m_handler.m_seenLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(m_handler.m_seenIds, (std::vector<int>{kNested, kNested, kNested}));
    EXPECT_EQ(m_handler.GetCurrentCommandID(), -1);
    EXPECT_EQ(m_handler.GetNestingLevel(), 0);

    EXPECT_EQ(Run("noargs"), 257u);
    EXPECT_EQ(Run("echo 5%s"), 256u);
    EXPECT_TRUE(m_handler.CloseLogFile());
    EXPECT_FALSE(m_handler.IsLogging());
    // The inner \"view delete 3\" has no line of its own. A command without arguments keeps the
    // blank that separates word and argument.
    EXPECT_EQ(ReadFile(log), "nested run view delete 3\nnoargs \necho 5%s\n");
}

TEST_F(CmdHandler, LogOutsideCommandsAndIllegalToken)
{
    const std::string log = m_dir + "/outside.log";
    ASSERT_TRUE(m_handler.OpenLogFile(XJString(log.c_str())));
    // No command is open here, at level 0, so this leaves no trace in the log.
    m_handler.LogCommand(XJString("level 0"));
    {
        XJCommandHandlerCount scope(&m_handler);
        m_handler.LogCommand(XJString("no id"));
        {
            XJCommandHandlerCount inner(&m_handler);
            // At level 2 neither call has an effect: the id is not taken over, as the check after
            // this scope shows, and the text is not logged.
            m_handler.SetCurrentCommandID(kEcho);
            m_handler.LogCommand(XJString("level 2"));
        }
        EXPECT_EQ(m_handler.GetCurrentCommandID(), -1);
        // An id missing from the table is accepted as current, but it has no word, so the log
        // shows the marker in its place.
        m_handler.SetCurrentCommandID(424242);
        EXPECT_EQ(std::string(~m_handler.GetCurrentCommandWord()), "!ILLEGAL_TOKEN");
        m_handler.LogCommand(XJString("unknown id"));
    }
    // Leaving the outermost scope clears the current id.
    EXPECT_EQ(m_handler.GetCurrentCommandID(), -1);
    m_handler.CloseLogFile();
    EXPECT_EQ(ReadFile(log), "!ILLEGAL_TOKEN no id\n!ILLEGAL_TOKEN unknown id\n");
}

TEST_F(CmdHandler, ReopeningTheLogStartsANewFile)
{
    const std::string first = m_dir + "/first.log";
    const std::string second = m_dir + "/second.log";
    ASSERT_TRUE(m_handler.OpenLogFile(XJString(first.c_str())));
    Run("echo 1");
    // Opening a second log without closing the first has to finish the first one, which must
    // contain exactly what ran before the switch.
    ASSERT_TRUE(m_handler.OpenLogFile(XJString(second.c_str())));
    Run("echo 2");
    m_handler.CloseLogFile();
    EXPECT_EQ(ReadFile(first), "echo 1\n");
    EXPECT_EQ(ReadFile(second), "echo 2\n");
}

TEST_F(CmdHandler, UnwritableLog)
{
    const std::string log = m_dir + "/missing/dir/commands.log";
    EXPECT_FALSE(m_handler.OpenLogFile(XJString(log.c_str())));
    // Installed all the same; writes fail quietly inside the file object.
    EXPECT_TRUE(m_handler.IsLogging());
    // A log that cannot be written must not stop commands from running or add messages of its own.
    EXPECT_EQ(Run("echo 1"), 256u);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(m_handler.OpenLogFile(XJString("")));
    EXPECT_TRUE(m_handler.CloseLogFile());
    EXPECT_FALSE(m_handler.IsLogging());
}

TEST_F(CmdHandler, CommandFileStopsAtFailingLine)
{
    const std::string file =
        WriteFile("run.pxc", "echo one\n# comment\n\n  vi n  \nfail now 3%d\necho four\n");
    // The status of the failing line becomes that of the file. The blank and comment lines do not
    // run, so three runs are recorded, and \"echo four\" is never reached.
    EXPECT_EQ(m_handler.ExecuteCommandFile(XJString(file.c_str()), 1), 16u);
    EXPECT_EQ(m_handler.m_runs,
              (std::vector<std::string>{"echo|one", "view new|", "fail now|3%d"}));
    // One failure gives three messages: the command's own error, the line it came from, and the
    // place where the file stopped.
    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[0].second, "\nERROR in command: \"fail now\"\nfail now: failed: 3%d");
    EXPECT_EQ(Messages()[1].second,
              "Error executing command file: " + file + "\nCommand: >fail now 3%d");
    // Blank and comment lines count: the failing line is the file's fifth.
    EXPECT_EQ(Messages()[2].second,
              "Command file " + file +
                  " stopped at line 5 because the command failed: fail now 3%d\n"
                  "The lines after it were not run (\"commandfilestoponerror off\" runs on "
                  "past failing lines).");
}

TEST_F(CmdHandler, CommandFileGoesOnWithoutStopOnError)
{
    // The last line has no newline and must run all the same.
    const std::string file = WriteFile("run.pxc", "echo one\necho two\nbogus\necho four");
    m_handler.SetStopOnError(false);
    // With stopping turned off the file counts as done even though a line failed. The failure is
    // still reported, but without the message about stopping.
    EXPECT_EQ(m_handler.ExecuteCommandFile(XJString(file.c_str()), 1), 256u);
    EXPECT_EQ(m_handler.m_runs, (std::vector<std::string>{"echo|one", "echo|two", "echo|four"}));
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].second, "Unrecognized command: bogus");
    EXPECT_EQ(Messages()[1].second, "Error executing command file: " + file + "\nCommand: >bogus");

    // With stop-on-error the same line's status comes back.
    m_handler.SetStopOnError(true);
    // The runs are cleared but the messages are not, so the check below looks at the latest
    // message instead of at a count.
    m_handler.m_runs.clear();
    EXPECT_EQ(m_handler.ExecuteCommandFile(XJString(file.c_str()), 1), 32u);
    EXPECT_EQ(m_handler.m_runs, (std::vector<std::string>{"echo|one", "echo|two"}));
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages().back().second.find("stopped at line 3"), std::string::npos);
}

TEST_F(CmdHandler, PassCounts)
{
    const struct
    {
        const char* text;
        int passes;
        std::vector<std::string> runs;
    } rows[] = {
        {"echo a\necho b\n", 2, {"echo|a", "echo|b", "echo|a", "echo|b"}},
        {"echo a\necho b", 2, {"echo|a", "echo|b", "echo|a", "echo|b"}},
        {"echo a\necho b\n", 1, {"echo|a", "echo|b"}},
        {"echo a\n", 0, {}},
        {"echo a\n", -3, {}},
        {"", 3, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " x" + std::to_string(row.passes));
        m_handler.m_runs.clear();
        const std::string file = WriteFile("passes.pxc", row.text);
        EXPECT_EQ(m_handler.ExecuteCommandFile(XJString(file.c_str()), row.passes), 256u);
        EXPECT_EQ(m_handler.m_runs, row.runs);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CmdHandler, MissingCommandFile)
{
    // The percent sign in the file name must reach the message as it is.
    const std::string file = m_dir + "/no 100%s.pxc";
    EXPECT_EQ(m_handler.ExecuteCommandFile(XJString(file.c_str()), 1), 16u);
    ASSERT_EQ(Messages().size(), 1u);
    const std::string& text = Messages()[0].second;
    // Finding the text at position 0, with the search limited to that position, tests that the
    // message begins with it.
    EXPECT_EQ(text.rfind("Could not find file " + file + "\n", 0), 0u) << text;
    // The file's own error follows.
    EXPECT_NE(text.find("Error opening file " + file + " for reading"), std::string::npos) << text;
}

TEST_F(CmdHandler, UnreadableCommandFileIsAnError)
{
    // A directory opens as a stream but gives no lines.
    EXPECT_EQ(m_handler.ExecuteCommandFile(XJString(m_dir.c_str()), 1), 16u);
    ASSERT_EQ(Messages().size(), 1u);
    const std::string& text = Messages()[0].second;
    EXPECT_EQ(text.rfind("Could not find file " + m_dir + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("File read error"), std::string::npos) << text;
}

TEST_F(CmdHandler, CommandFileRunFromACommandIsNested)
{
    const std::string log = m_dir + "/commands.log";
    const std::string file = WriteFile("inner.pxc", "echo inner\nview delete 2\n");
    ASSERT_TRUE(m_handler.OpenLogFile(XJString(log.c_str())));
    const std::string line = "file run " + file;
    EXPECT_EQ(Run(line.c_str()), 256u);
    // Each line of the file runs at level 2, one below the command that started it, and all of
    // them see that command as the current one.
    EXPECT_EQ(m_handler.m_seenLevels, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(m_handler.m_seenIds, (std::vector<int>{kRunFile, kRunFile, kRunFile}));
    m_handler.CloseLogFile();
    EXPECT_EQ(ReadFile(log), line + "\n");
}

TEST_F(CmdHandler, ErrorReports)
{
    XJErrorBase holder;
    holder.SetError(XJ_ERROR_LOCATION("Holder::Fail"), 1002, "extra %s", "text");

    EXPECT_EQ(m_handler.ReportErrorArgs(XJString("plain"), XJString("the details")), 16u);
    // Details made up of blanks alone are dropped, along with the line break that would precede
    // them.
    EXPECT_EQ(m_handler.ReportErrorArgs(XJString("blank details"), XJString("  \t")), 16u);
    EXPECT_EQ(m_handler.ReportErrorObject(&holder, XJString("with error")), 16u);
    // Reporting takes the error out of its holder, so the same error is not shown twice: the next
    // report with this holder has its own text and nothing more.
    EXPECT_FALSE(holder.HasError());
    EXPECT_EQ(m_handler.ReportErrorObject(&holder, XJString("no error left")), 16u);
    EXPECT_EQ(m_handler.ReportErrorObject(nullptr, XJString("no holder")), 16u);
    // The formatted call turns %% into a single sign, while the plain one below passes %s through
    // untouched.
    EXPECT_EQ(m_handler.PrintInfoFormatted("%d%%", 5), 256u);
    EXPECT_EQ(m_handler.PrintWarning(XJString("%s raw")), 256u);
    {
        // Inside a command the report gains a heading with the command's word, which reports made
        // outside a command do not have.
        XJCommandHandlerCount scope(&m_handler);
        m_handler.SetCurrentCommandID(kViewNew);
        EXPECT_EQ(m_handler.ReportError(XJString("50% done")), 16u);
    }

    ASSERT_EQ(Messages().size(), 8u);
    EXPECT_EQ(Messages()[0], std::make_pair(0, std::string("plain\nthe details")));
    EXPECT_EQ(Messages()[1].second, "blank details");
    const std::string& withError = Messages()[2].second;
    EXPECT_EQ(withError.rfind("with error\nAllocation failed", 0), 0u) << withError;
    EXPECT_NE(withError.find("extra text"), std::string::npos) << withError;
    EXPECT_NE(withError.find("Holder::Fail"), std::string::npos) << withError;
    EXPECT_EQ(Messages()[3].second, "no error left");
    EXPECT_EQ(Messages()[4].second, "no holder");
    EXPECT_EQ(Messages()[5], std::make_pair(0, std::string("5%")));
    EXPECT_EQ(Messages()[6], std::make_pair(10, std::string("%s raw")));
    EXPECT_EQ(Messages()[7], std::make_pair(0, std::string("\nERROR in command: \"view new\"\n"
                                                           "view new: 50% done")));
}

TEST_F(CmdHandler, LookupsCheckAvailability)
{
    XJString word;
    XJString argument;
    // \"o\" would fit \"old command\" and \"off command\", but neither is available, so the result
    // is no match (-1) instead of an ambiguous one, and the word comes back empty.
    EXPECT_EQ(m_handler.ParseCommand(XJString("o"), word, &argument), -1);
    EXPECT_EQ(std::string(~word), "");
    const int index = m_handler.ParseCommand(XJString("v d 7"), word, &argument);
    EXPECT_EQ(m_handler.GetCommandItem(index)->GetID(), kViewDelete);
    EXPECT_EQ(std::string(~argument), "7");

    XJIdNameArray list;
    // A leftover entry shows that the lookup empties the list even when it finds nothing.
    list.Add(1, XJString("stale"));
    EXPECT_EQ(m_handler.GetMatchingCommandIDs(XJString("o"), list), -1);
    EXPECT_EQ(list.GetNumItems(), 0);
    list.Add(1, XJString("stale"));
    EXPECT_EQ(m_handler.FindCommandsByWord(XJString("o"), list), -1);
    EXPECT_EQ(list.GetNumItems(), 0);
    // -2 stands for more than one match, and the list then holds the candidates.
    EXPECT_EQ(m_handler.FindCommandsByWord(XJString("view"), list), -2);
    EXPECT_EQ(list.GetNumItems(), 2);
}

namespace CmdHandlerTest
{
// An item that exists only in another platform's version, as an item
// subclass of the application may mark it.
class PlatformItem : public XJCommandItem
{
  public:
    PlatformItem(int id, const char* token, int reason)
        : XJCommandItem(id, token, 0), m_reason(reason)
    {
    }
    // Refuses at all times and hands out the reason it was built with. The pointer is optional, so
    // it is checked before the write.
    bool IsAvailable(int* reason, bool) const override
    {
        if (reason)
            *reason = m_reason;
        return false;
    }
    int m_reason;
};
} // namespace CmdHandlerTest

TEST_F(CmdHandler, RefusalReasonsOfItemSubclasses)
{
    XJCommandItemArray items;
    items.SetAt(0, new PlatformItem(200, "winonly", 4));
    items.SetAt(1, new PlatformItem(201, "unixonly", 2));
    items.SetAt(2, new PlatformItem(202, "strange", 99));
    ASSERT_TRUE(m_handler.GetCommandTable()->AddCommandItems(items));
    // The table was already finalized by the handler's constructor; items added later need it done
    // again before lines are matched against them.
    ASSERT_TRUE(m_handler.GetCommandTable()->Finalize());

    const struct
    {
        const char* line;
        unsigned int status;
        int type;
        const char* message;
    } rows[] = {
        {"winonly", 256, 10, "Command not available in WINDOWS version!"},
        {"unixonly 1", 256, 10, "Command not available in UNIX version!"},
        {"strange %d", 32, 0, "Command not available: strange %d"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.line);
        m_pInfo->m_messages.clear();
        EXPECT_EQ(Run(row.line), row.status);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], std::make_pair(row.type, std::string(row.message)));
    }
    EXPECT_TRUE(m_handler.m_runs.empty());
}

TEST(CmdHandlerNoInfo, MessagesWithoutInfoHandlerAreDropped)
{
    // No instance at all: nothing to post to, statuses unchanged.
    TestHandler handler(nullptr);
    XJString line("bogus");
    EXPECT_EQ(handler.ExecuteCommandLine(line), 32u);
    EXPECT_EQ(handler.PrintInfo(XJString("x")), 256u);
    EXPECT_EQ(handler.ReportError(XJString("x")), 16u);
}

} // namespace test_command_handler
