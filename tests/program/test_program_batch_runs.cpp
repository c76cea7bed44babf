// Batch runs as a user meets them: a command file that goes on past a
// failing line and ends, one that stops and says where, a start without an
// X display, a wrong password that is echoed nowhere, and numbers too big
// for a command refused with its error.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

namespace test_program_batch_runs
{
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

#define BATCH_RUNS_REQUIRE_DISPLAY()                                                               \
    do                                                                                             \
    {                                                                                              \
        if (!HaveDisplay())                                                                        \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no X display under CI";                                                 \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (0)

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

std::string ReadText(const std::string& path)
{
    const std::vector<uint8_t> bytes = corvex_test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The program in the folder (its home, settings and working folder), its
// standard output and error stream read apart.
class BatchProgram
{
  public:
    explicit BatchProgram(const std::string& folder)
        : m_env(QProcessEnvironment::systemEnvironment())
    {
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_env.insert(QStringLiteral("CORVEXPELTA_HOME"), QString::fromStdString(folder));
        m_env.insert(QStringLiteral("HOME"), QString::fromStdString(folder));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder));
        m_process.setWorkingDirectory(QString::fromStdString(folder));
    }
    ~BatchProgram()
    {
        if (m_process.state() != QProcess::NotRunning)
        {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QProcessEnvironment& Environment() { return m_env; }

    bool Start(const QStringList& arguments)
    {
        m_process.setProcessEnvironment(m_env);
        m_process.start(QStringLiteral(CORVEX_PROGRAM_PATH), arguments);
        return m_process.waitForStarted(10000);
    }
    // The exit code, -1000 when it did not end normally within the time.
    int Wait(int ms = 120000)
    {
        const bool finished = m_process.waitForFinished(ms);
        Collect();
        if (!finished)
        {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1000;
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
    }
    // Waits until the error stream holds the text or the program ends.
    bool WaitForError(const std::string& text, int ms = 120000, size_t from = 0)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
        {
            Collect();
            if (m_err.find(text, from) != std::string::npos)
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(200);
        }
        return false;
    }
    bool Running() const { return m_process.state() == QProcess::Running; }
    qint64 Pid() const { return m_process.processId(); }
    const std::string& Out() const { return m_out; }
    const std::string& Err() const { return m_err; }

  private:
    void Collect()
    {
        m_out += m_process.readAllStandardOutput().toStdString();
        m_err += m_process.readAllStandardError().toStdString();
    }

    QProcessEnvironment m_env;
    QProcess m_process;
    std::string m_out;
    std::string m_err;
};

class BatchRuns : public ::testing::Test
{
  protected:
    BatchRuns() : m_folder("batch_runs") {}
    std::string Path(const char* name) const { return m_folder.Path(name); }
    // A command file in the run's folder, with the plate beside it.
    std::string CommandFile(const std::string& text)
    {
        const std::string plate = Path("plate.xjf");
        if (!corvex_test::Exists(plate))
            corvex_test::WriteBytes(plate,
                                    corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
        const std::string path = Path("run.pxc");
        WriteText(path, text);
        return path;
    }

    corvex_test::TempFolder m_folder;
};
} // namespace test_program_batch_runs

using namespace test_program_batch_runs;

TEST_F(BatchRuns, PastAFailingLineTheLaterCommandsRunAndTheRunEnds)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::string file = CommandFile("suppresserrordialog on\n"
                                         "commandfilestoponerror off\n"
                                         "project new\n"
                                         "database add \"missing.xjf\"\n"
                                         "database add \"plate.xjf\"\n"
                                         "log \"after.log\"\n"
                                         "exit\n");
    BatchProgram run(m_folder.Dir());
    ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    EXPECT_NE(run.Err().find("missing.xjf"), std::string::npos) << run.Err();
    // The lines after the failure ran: the plate was added, the log made.
    EXPECT_NE(run.Err().find("Database \"plate.xjf\" added"), std::string::npos) << run.Err();
    EXPECT_TRUE(corvex_test::Exists(Path("after.log")));
    EXPECT_EQ(run.Err().find("stopped at line"), std::string::npos) << run.Err();
}

TEST_F(BatchRuns, AFileThatStopsNamesTheLineOnTheErrorStream)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::string file = CommandFile("# only the boxes are off\n"
                                         "suppresserrordialog on\n"
                                         "project new\n"
                                         "database add \"missing.xjf\"\n"
                                         "database add \"plate.xjf\"\n"
                                         "exit\n");
    BatchProgram run(m_folder.Dir());
    ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
    const std::string expected = "Command file " + file + " stopped at line 4";
    ASSERT_TRUE(run.WaitForError(expected)) << run.Err();
    EXPECT_NE(run.Err().find("database add \"missing.xjf\""), std::string::npos) << run.Err();
    EXPECT_NE(run.Err().find("commandfilestoponerror off"), std::string::npos) << run.Err();
    // Without "exitonerror on" the program stays open, as designed; nothing
    // after line 4 ran.
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(run.Err().find("Database \"plate.xjf\" added"), std::string::npos) << run.Err();
}

TEST_F(BatchRuns, ExitOnErrorEndsWithOneAndTheLine)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::string file = CommandFile("suppresserrordialog on\n"
                                         "exitonerror on\n"
                                         "project new\n"
                                         "bogus command\n"
                                         "exit\n");
    BatchProgram run(m_folder.Dir());
    ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
    EXPECT_EQ(run.Wait(), 1) << run.Err();
    EXPECT_NE(run.Err().find("stopped at line 4"), std::string::npos) << run.Err();
}

TEST_F(BatchRuns, WithoutAnXDisplayOneLineSaysHowToRun)
{
    const std::string file = CommandFile("exit\n");
    struct Case
    {
        const char* name;
        const char* platform; // null: the default (X)
        const char* display;  // null: unset
        const char* reason;
    };
    const Case cases[] = {
        {"no DISPLAY", nullptr, nullptr, "DISPLAY is not set"},
        {"off-screen platform", "offscreen", nullptr, "\"offscreen\" platform"},
        {"display that is not there", nullptr, ":7919", "\":7919\" cannot be opened"},
    };
    for (const Case& c : cases)
    {
        BatchProgram run(m_folder.Dir());
        if (c.platform)
            run.Environment().insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        else
            run.Environment().remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (c.display)
            run.Environment().insert(QStringLiteral("DISPLAY"), c.display);
        else
            run.Environment().remove(QStringLiteral("DISPLAY"));
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)})) << c.name;
        // Start-up stopped early: -1, which the system reports as 255.
        const int code = run.Wait(60000);
        EXPECT_EQ(code, 255) << c.name << "\n" << run.Err();
        const std::string& err = run.Err();
        EXPECT_NE(err.find("Corvex Pelta needs an X display"), std::string::npos) << c.name << "\n"
                                                                                  << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << "\n" << err;
        EXPECT_NE(err.find("xvfb-run -a"), std::string::npos) << c.name << "\n" << err;
        // Before the toolkit starts, the message is all there is: one line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << c.name << "\n" << err;
    }
}

TEST_F(BatchRuns, AWrongPasswordIsEchoedNowhere)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::string wrong = "Wrong-Word-913";
    const std::string right = "Right-Word-77";
    const std::string file = CommandFile("log \"commands.log\"\n"
                                         "suppresserrordialog on\n"
                                         "commandfilestoponerror off\n"
                                         "project new\n"
                                         "database add \"plate.xjf\"\n"
                                         "case activeselect\n"
                                         "case database \"plate.xjf\"\n"
                                         "export xjfx \"locked.xjfx\", Locked, off, text, off, " +
                                         right +
                                         "\n"
                                         "project new\n"
                                         "database add \"locked.xjfx\", " +
                                         wrong +
                                         "\n"
                                         "database add \"locked.xjfx\", " +
                                         right + "\nexit\n");
    BatchProgram run(m_folder.Dir());
    ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    // The failing line was echoed, with the placeholder in its place; the
    // right one opened the archive, so the wrong one was really tried.
    EXPECT_NE(run.Err().find("Command: >database add \"locked.xjfx\", ********"), std::string::npos)
        << run.Err();
    EXPECT_NE(run.Err().find("Database \"locked.xjfx\" added"), std::string::npos) << run.Err();
    ASSERT_TRUE(corvex_test::Exists(Path("commands.log")));
    const std::string streams[] = {run.Out(), run.Err(), ReadText(Path("commands.log"))};
    for (const std::string& text : streams)
        EXPECT_EQ(text.find(wrong), std::string::npos) << text;
}

TEST_F(BatchRuns, NumbersPastTheIntRangeAreRefusedWithTheCommandsError)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const char* const lines[] = {"selection elementindex 2147483648",
                                 "selection elementindex -2147483648",
                                 "selection nodeindex 99999999999999999999"};
    for (const char* line : lines)
    {
        const std::string file = CommandFile(std::string("suppresserrordialog on\n"
                                                         "exitonerror on\n"
                                                         "project new\n"
                                                         "database add \"plate.xjf\"\n") +
                                             line + "\nexit\n");
        BatchProgram run(m_folder.Dir());
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
        EXPECT_EQ(run.Wait(), 1) << line << "\n" << run.Err();
        EXPECT_NE(run.Err().find("Parameter out of range"), std::string::npos) << line << "\n"
                                                                               << run.Err();
        EXPECT_NE(run.Err().find("stopped at line 5"), std::string::npos) << run.Err();
        EXPECT_EQ(run.Err().find("runtime error"), std::string::npos) << run.Err();
    }
}

namespace test_program_batch_runs
{
// The program's resident memory in MB, from the system's view of it.
double ResidentMB(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1.0;
}
} // namespace test_program_batch_runs

TEST_F(BatchRuns, ALongRunStaysFlat)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    // Opens and closes, fringe, state and view changes, again and again;
    // "pwd" marks the end of the first thousand commands and of the run.
    const char* const cycle[] = {"project new",
                                 "database add \"plate.xjf\"",
                                 "case activeselect",
                                 "case database \"plate.xjf\"",
                                 "result fringes \"Von Mises stress\"",
                                 "result laststate",
                                 "view viewfrom 1 -1 1",
                                 "view frame",
                                 "result displacement \"Displacement\"",
                                 "result firststate",
                                 "view viewfrom 0 0 1",
                                 "project close"};
    const int total = 3000;
    std::string text = "suppresserrordialog on\nexitonerror on\n";
    for (int n = 0; n < total;)
        for (const char* line : cycle)
        {
            text += std::string(line) + "\n";
            if (++n == 1000 || n == total)
                text += "pwd\n";
        }
    const std::string file = CommandFile(text);
    BatchProgram run(m_folder.Dir());
    // Freed memory is used again at once, so that what stays resident is
    // what the program keeps.
    run.Environment().insert(QStringLiteral("ASAN_OPTIONS"),
                             QStringLiteral("detect_leaks=0:quarantine_size_mb=0"));
    ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
    ASSERT_TRUE(run.WaitForError("Current directory: ", 600000)) << run.Err().substr(0, 4000);
    const double first = ResidentMB(run.Pid());
    const size_t firstEnd = run.Err().size();
    ASSERT_TRUE(run.WaitForError("Current directory: ", 600000, firstEnd))
        << run.Err().substr(run.Err().size() > 4000 ? run.Err().size() - 4000 : 0);
    const double last = ResidentMB(run.Pid());
    ASSERT_GT(first, 0.0);
    // Each open and close kept about half a megabyte, and every line left
    // its posted events queued, before the command file dealt with them.
    EXPECT_LT(last - first, 8.0) << "after 1000: " << first << " MB, at the end: " << last << " MB";
    EXPECT_EQ(run.Err().find("ERROR"), std::string::npos) << run.Err().substr(0, 4000);
}

TEST_F(BatchRuns, OneSettingsStoreHoldsTheWindowAndTheProgramKeys)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::string file = CommandFile("project new\ndatabase add \"plate.xjf\"\nexit\n");
    BatchProgram run(m_folder.Dir());
    ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
    ASSERT_EQ(run.Wait(), 0) << run.Err();
    // The run's home and configuration folder are its own folder.
    std::vector<std::string> stores;
    QDirIterator it(QString::fromStdString(m_folder.Dir()), {"*.conf", "*.ini"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        stores.push_back(it.next().toStdString());
    ASSERT_EQ(stores.size(), 1u) << (stores.empty() ? "none" : stores[0] + " ...");
    EXPECT_NE(stores[0].find("/Corvex Pelta/10/CorvexPelta.ini"), std::string::npos) << stores[0];
    const std::string text = ReadText(stores[0]);
    // The main window's geometry (kept by the toolkit layer) beside the
    // program's own keys.
    EXPECT_NE(text.find("MainWindowWidth="), std::string::npos) << text;
    EXPECT_NE(text.find("LastOpenDir="), std::string::npos) << text;
}

TEST_F(BatchRuns, FilesThatHoldNoModelAreRefusedWithTheReason)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    corvex_test::WriteBytes(Path("empty.dat"), {});
    const std::string printFile = corvex_test::DataPath(
        "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.f06");
    const struct
    {
        std::string file;
        const char* reason;
    } cases[] = {
        {Path("empty.dat"), "The file is empty."},
        {printFile, "It is a NASTRAN print file (.f06): printed output that holds no model."},
    };
    for (const auto& c : cases)
    {
        const std::string file = CommandFile("suppresserrordialog on\nexitonerror on\nproject new\n"
                                             "database add \"" +
                                             c.file + "\"\nexit\n");
        BatchProgram run(m_folder.Dir());
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
        EXPECT_EQ(run.Wait(), 1) << c.file << "\n" << run.Err();
        // The designed message, then the reason on the line below it.
        const std::string expected =
            "Unable to auto-detect interface type of file \"" + c.file + "\"\n" + c.reason;
        EXPECT_NE(run.Err().find(expected), std::string::npos) << run.Err();
    }
}

// An ABAQUS output database is recognised by its signature and refused with
// the real reason: no library for the format is built in (not a shortage of
// memory).
TEST_F(BatchRuns, AnOutputDatabaseIsRefusedForWantOfItsLibrary)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    std::vector<uint8_t> bytes = {'H', 'K', 'S', 'R', 'D', '0'};
    bytes.resize(64, 0);
    corvex_test::WriteBytes(Path("job.odb"), bytes);
    const std::string file = CommandFile("suppresserrordialog on\nexitonerror on\nproject new\n"
                                         "database add \"job.odb\"\nexit\n");
    BatchProgram run(m_folder.Dir());
    ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
    EXPECT_EQ(run.Wait(), 1) << run.Err();
    EXPECT_NE(run.Err().find("No library for ABAQUS output databases is built in"),
              std::string::npos)
        << run.Err();
    EXPECT_EQ(run.Err().find("Allocation failed"), std::string::npos) << run.Err();
}

TEST_F(BatchRuns, ACutXjfFileOpensWithAWarningOfWhatIsMissing)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::vector<uint8_t> whole =
        corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_GT(whole.size(), 1000u);
    for (int percent : {10, 50, 75, 99, 100})
    {
        size_t size = whole.size() * static_cast<size_t>(percent) / 100;
        // Right after the first value of a line of several (a node, an
        // element, a result): that line is short of its values. A cut just
        // behind a line end, or one that leaves a line a whole file could
        // end with too (an ID list, a directive), is a whole file of fewer
        // blocks, which nothing in the text can tell.
        while (percent < 100 && size > 0)
        {
            size_t start = size;
            while (start > 0 && whole[start - 1] != '\n')
                --start;
            size_t end = start;
            while (end < whole.size() && whole[end] != '\n')
                ++end;
            const std::string line(whole.begin() + start, whole.begin() + end);
            const size_t gap = line.find(' ');
            if (!line.empty() &&
                (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-') &&
                gap != std::string::npos && line.find_first_not_of(' ', gap) != std::string::npos)
            {
                size = start + gap;
                break;
            }
            size = start > 0 ? start - 1 : 0;
        }
        const std::string name = "cut" + std::to_string(percent) + ".xjf";
        corvex_test::WriteBytes(Path(name.c_str()),
                                std::vector<uint8_t>(whole.begin(), whole.begin() + size));
        const std::string file = CommandFile("suppresserrordialog on\nexitonerror on\nproject new\n"
                                             "database add \"" +
                                             name + "\"\nexit\n");
        BatchProgram run(m_folder.Dir());
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
        const int code = run.Wait();
        const bool warned = run.Err().find("the file is incomplete, and what it held after that "
                                           "line is missing") != std::string::npos;
        if (percent == 100)
        {
            EXPECT_EQ(code, 0) << run.Err();
            EXPECT_FALSE(warned) << run.Err();
            continue;
        }
        // What is whole is read, and the user is told the rest is missing;
        // a cut in the head may also be refused outright.
        EXPECT_TRUE(warned || code == 1) << percent << "%\n" << run.Err();
        if (warned)
        {
            EXPECT_NE(run.Err().find(Path(name.c_str())), std::string::npos) << run.Err();
        }
    }
}

// The binary form of the same file, written by the program itself and cut:
// each cut is refused with a reason or opens warning of what is missing,
// and the whole file opens as before.
TEST_F(BatchRuns, ACutBinaryXjfFileIsNotOpenedInSilence)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    const std::string written =
        CommandFile("suppresserrordialog on\nexitonerror on\nproject new\n"
                    "database add \"" +
                    plate + "\"\nexport xjf \"" + Path("whole.xjf") + "\"\nexit\n");
    {
        BatchProgram run(m_folder.Dir());
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(written)}));
        ASSERT_EQ(run.Wait(), 0) << run.Err();
    }
    const std::vector<uint8_t> whole = corvex_test::ReadBytes(Path("whole.xjf"));
    ASSERT_GT(whole.size(), 1000u);
    ASSERT_NE(std::find(whole.begin(), whole.end(), 0), whole.end()) << "not binary";
    for (int percent : {10, 50, 75, 99, 100})
    {
        const size_t size = whole.size() * static_cast<size_t>(percent) / 100;
        const std::string name = "bincut" + std::to_string(percent) + ".xjf";
        corvex_test::WriteBytes(Path(name.c_str()),
                                std::vector<uint8_t>(whole.begin(), whole.begin() + size));
        const std::string file = CommandFile("suppresserrordialog on\nexitonerror on\nproject new\n"
                                             "database add \"" +
                                             name + "\"\nexit\n");
        BatchProgram run(m_folder.Dir());
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
        const int code = run.Wait();
        if (percent == 100)
        {
            EXPECT_EQ(code, 0) << run.Err();
            continue;
        }
        const bool warned = run.Err().find("Warning") != std::string::npos &&
                            run.Err().find(Path(name.c_str())) != std::string::npos;
        EXPECT_TRUE(warned || code == 1) << percent << "%\n" << run.Err();
        // a refusal names the file and why, past the error's kind
        if (code == 1)
        {
            EXPECT_NE(run.Err().find("Error opening \"" + Path(name.c_str()) +
                                     "\": XJF error\nError parsing XJF file\n"),
                      std::string::npos)
                << percent << "%\n"
                << run.Err();
        }
    }
}

// A universal file cut in its node records and a deck with a zeroed run in
// its node list: each is refused saying the line, never opened smaller.
TEST_F(BatchRuns, DamagedTextModelsAreRefusedSayingTheLine)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::vector<uint8_t> unv =
        corvex_test::ReadBytes(corvex_test::DataPath("unv/gmsh-lbracket.unv"));
    std::vector<uint8_t> deck =
        corvex_test::ReadBytes(corvex_test::DataPath("abaqus/gmsh-lbracket.inp"));
    ASSERT_GT(unv.size(), 1000u);
    ASSERT_GT(deck.size(), 1000u);
    const std::string unvText(unv.begin(), unv.end()), deckText(deck.begin(), deck.end());
    // the cut lies in line 4, the second record of the first node
    const size_t cut = unvText.find("\n", unvText.find("\n", unvText.find("\n  2411\n") + 1) + 1) + 30;
    const size_t zeroAt = deckText.find("\n20,") + 1;
    std::fill(deck.begin() + (long)zeroAt, deck.begin() + (long)zeroAt + 8, 0);
    const int zeroLine = 1 + (int)std::count(deckText.begin(), deckText.begin() + (long)zeroAt, '\n');
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"cut.unv", std::vector<uint8_t>(unv.begin(), unv.begin() + (long)cut),
         "Read dataset 2411, line= 4: its records are damaged or cut short"},
        {"zeroed.inp", deck, "NUL bytes in line " + std::to_string(zeroLine) + " of "},
    };
    for (const Case& c : cases)
    {
        corvex_test::WriteBytes(Path(c.name), c.bytes);
        const std::string file = CommandFile(std::string("suppresserrordialog on\nexitonerror on\n"
                                                         "project new\ndatabase add \"") +
                                             c.name + "\"\nexit\n");
        BatchProgram run(m_folder.Dir());
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
        EXPECT_EQ(run.Wait(), 1) << c.name << "\n" << run.Err();
        EXPECT_NE(run.Err().find(c.reason), std::string::npos) << c.name << "\n" << run.Err();
    }
}

TEST_F(BatchRuns, ADamagedOutput2FileIsRefusedSayingWhatIsWrong)
{
    BATCH_RUNS_REQUIRE_DISPLAY();
    const std::vector<uint8_t> whole =
        corvex_test::ReadBytes(corvex_test::DataPath("nastran/unit_pload4_chexa/chexa.op2"));
    ASSERT_GT(whole.size(), 10000u);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> zeroed = whole;
    std::fill(zeroed.begin() + zeroed.size() / 3, zeroed.begin() + zeroed.size() / 3 + 4000, 0);
    // (cut inside the case control, before any grid: nothing to open; a
    // cut in the results opens what came before it, ProgramCutResults)
    const Case cases[] = {
        {"cut50.op2", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2),
         "the file ends inside a record (byte 54676 of 55106): it is cut short"},
        {"zeroed.op2", zeroed, "does not fit its length marks: the file is damaged or cut short"},
    };
    for (const Case& c : cases)
    {
        corvex_test::WriteBytes(Path(c.name), c.bytes);
        const std::string file = CommandFile(std::string("suppresserrordialog on\nexitonerror on\n"
                                                         "project new\ndatabase add \"") +
                                             c.name + "\"\nexit\n");
        BatchProgram run(m_folder.Dir());
        ASSERT_TRUE(run.Start({QStringLiteral("-c"), QString::fromStdString(file)}));
        EXPECT_EQ(run.Wait(), 1) << c.name << "\n" << run.Err();
        EXPECT_NE(run.Err().find(Path(c.name)), std::string::npos) << run.Err();
        // The kit's texts reach the user as the kit wrote them.
        EXPECT_NE(run.Err().find(c.reason), std::string::npos) << c.name << "\n" << run.Err();
    }
}
