// The program's start on an X server of its own, as a batch run meets it: a
// server that resets when its last client leaves (as xvfb-run's does), the
// machine busy on the same core, and a server that takes one client more
// than the start-up check and no more, so that the toolkit's own connection
// is refused.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sched.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Xlib after Qt: its macros (None, Bool) clash with Qt's names.
#include <X11/Xlib.h>

namespace test_program_startup
{
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// The virtual server is started here as the outer one is; without a display
// the run has no X at all, and under CI that is a failure.
#define STARTUP_REQUIRE_DISPLAY()                                                                  \
    do                                                                                             \
    {                                                                                              \
        if (!HaveDisplay())                                                                        \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no X display under CI";                                                 \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (0)

// The first processor this process may run on: the busy loop, the server
// and the program all share it.
int OneCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                return cpu;
    return 0;
}

// A virtual X server of the test's own. It chooses a free display number
// itself (-displayfd), so runs beside other servers cannot collide, and it
// resets whenever its last client leaves, as the server of "xvfb-run -a"
// does (no -noreset).
class OwnServer
{
  public:
    explicit OwnServer(const QStringList& extra = {}, int core = -1)
    {
        QStringList arguments = {QStringLiteral("-displayfd"),  QStringLiteral("1"),
                                 QStringLiteral("-nolisten"),   QStringLiteral("tcp"),
                                 QStringLiteral("-screen"),     QStringLiteral("0"),
                                 QStringLiteral("1280x1024x24")};
        arguments += extra;
        if (core >= 0)
        {
            arguments.prepend(QStringLiteral("Xvfb"));
            arguments.prepend(QString::number(core));
            arguments.prepend(QStringLiteral("-c"));
            m_server.start(QStringLiteral("taskset"), arguments);
        }
        else
            m_server.start(QStringLiteral("Xvfb"), arguments);
        if (!m_server.waitForStarted(10000))
            return;
        // The display number is written once the server listens.
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(30000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        m_display = ":" + number.trimmed().toStdString();
    }
    ~OwnServer()
    {
        if (m_server.state() != QProcess::NotRunning)
        {
            m_server.terminate();
            if (!m_server.waitForFinished(10000))
            {
                m_server.kill();
                m_server.waitForFinished(5000);
            }
        }
    }
    const std::string& Display() const { return m_display; }

  private:
    QProcess m_server;
    std::string m_display;
};

struct StartOutcome
{
    int exitCode = -1000; // -1000: did not end normally
    std::string err;
};

StartOutcome StartProgram(const std::string& folder, const std::string& display, int core = -1)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder));
    const QString commands = QString::fromStdString(folder + "/exit.pxc");
    if (core >= 0)
        process.start(QStringLiteral("taskset"),
                      {QStringLiteral("-c"), QString::number(core),
                       QStringLiteral(CORVEX_PROGRAM_PATH), QStringLiteral("-c"), commands});
    else
        process.start(QStringLiteral(CORVEX_PROGRAM_PATH), {QStringLiteral("-c"), commands});
    StartOutcome run;
    if (!process.waitForStarted(10000))
        return run;
    const bool finished = process.waitForFinished(600000);
    run.err = process.readAllStandardError().toStdString();
    if (!finished)
    {
        process.kill();
        process.waitForFinished(5000);
    }
    else if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

void WriteExitFile(const std::string& folder)
{
    std::ofstream out(folder + "/exit.pxc");
    out << "exit\n";
}
} // namespace test_program_startup

using namespace test_program_startup;

// The start-up's display check once opened and closed the only client of the
// server: the server reset, and the toolkit's connection a moment later was
// refused now and then, the run ending 134 with "Aborted" alone.
TEST(ProgramStartsOnX, TwentyStartsOnAServerThatResetsBesideABusyLoopAllEndZero)
{
    STARTUP_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("startup");
    WriteExitFile(folder.Dir());
    const int core = OneCore();
    OwnServer server({}, core);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

    QProcess busy;
    busy.start(QStringLiteral("taskset"),
               {QStringLiteral("-c"), QString::number(core), QStringLiteral("sh"),
                QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    ASSERT_TRUE(busy.waitForStarted(10000));
    std::vector<std::string> failures;
    for (int i = 0; i < 20; ++i)
    {
        const StartOutcome run = StartProgram(folder.Dir(), server.Display(), core);
        if (run.exitCode != 0)
            failures.push_back("start " + std::to_string(i + 1) + " ended " +
                               std::to_string(run.exitCode) + ":\n" + run.err);
    }
    busy.kill();
    busy.waitForFinished(5000);
    EXPECT_TRUE(failures.empty()) << failures.size() << " of 20 starts failed; the first:\n"
                                  << failures.front();
}

// The check's connection is the last the server takes: the toolkit's is
// refused, and its own texts say so on the error stream.
TEST(ProgramStartsOnX, AToolkitThatCannotConnectSaysWhy)
{
    STARTUP_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("startup");
    WriteExitFile(folder.Dir());
    OwnServer server({QStringLiteral("-maxclients"), QStringLiteral("64")});
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

    // Every client the server takes, then one given back for the check.
    std::vector<::Display*> clients;
    while (clients.size() < 1000)
    {
        ::Display* client = XOpenDisplay(server.Display().c_str());
        if (!client)
            break;
        clients.push_back(client);
    }
    ASSERT_GT(clients.size(), 1u);
    ASSERT_LT(clients.size(), 1000u) << "the server took every client";
    XCloseDisplay(clients.back());
    clients.pop_back();

    const StartOutcome run = StartProgram(folder.Dir(), server.Display());
    for (::Display* client : clients)
        XCloseDisplay(client);

    EXPECT_NE(run.exitCode, 0) << run.err;
    // The check itself got its connection: this is the toolkit's failure.
    EXPECT_EQ(run.err.find("needs an X display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("could not connect to display " + server.Display()), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("no Qt platform plugin could be initialized"), std::string::npos)
        << run.err;
}
