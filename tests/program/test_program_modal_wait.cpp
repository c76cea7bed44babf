// A modal window that a command file opens holds the command file until the
// user closes it; the program sleeps meanwhile. Each window is opened by a
// command file, the program's processor time is read from /proc while it
// waits, and closing the window lets the command file run to its end.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

// Xlib after Qt: its macros (KeyPress, None) clash with Qt's names.
#include "program_x11.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace test_program_modal_wait
{
using program_x11::SendKey;
using program_x11::WaitForWindow;

// User and system time the process has used so far, in seconds; -1 when
// /proc does not show it.
double ProcessorSeconds(qint64 pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return -1.0;
    // The name in parentheses may hold blanks: the fields are counted
    // from the last parenthesis on, utime and stime being the 12th and
    // 13th after it.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
    {
        if (i == 12)
            utime = std::stoull(field);
        else if (i == 13)
            stime = std::stoull(field);
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? double(utime + stime) / double(ticks) : -1.0;
}

class ModalWaitProgram : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const char* name = std::getenv("DISPLAY");
        if (!name || !name[0])
        {
            if (std::getenv("CI"))
                FAIL() << "no X display under CI";
            GTEST_SKIP() << "no X display";
        }
        m_folder.reset(new corvex_test::TempFolder("program_modal_wait"));
        m_home = QString::fromStdString(m_folder->Dir());
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        // A box may be gone by the time a key reaches it: such an X error
        // is no failure of the program.
        m_oldHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                                m_home + QStringLiteral("/plate.xjf")));
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning)
        {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        if (m_display)
        {
            XSync(m_display, False);
            XSetErrorHandler(m_oldHandler);
            XCloseDisplay(m_display);
        }
    }

    void Start(const QString& commands)
    {
        QFile file(m_home + QStringLiteral("/batch.pxc"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(commands.toLocal8Bit());
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("CORVEXPELTA_HOME"), m_home);
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home);
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_home);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(QStringLiteral(CORVEX_PROGRAM_PATH),
                        {QStringLiteral("-c"), m_home + QStringLiteral("/batch.pxc")});
        ASSERT_TRUE(m_program.waitForStarted(10000));
    }

    std::string Output() { return QString::fromLocal8Bit(m_program.readAll()).toStdString(); }

    std::unique_ptr<corvex_test::TempFolder> m_folder;
    QString m_home;
    Display* m_display = nullptr;
    XErrorHandler m_oldHandler = nullptr;
    QProcess m_program;
};

TEST_F(ModalWaitProgram, ACommandFileWaitsForItsModalWindowWithoutUsingTheProcessor)
{
    const char* const open = "project new\n"
                             "database add \"plate.xjf\"\n"
                             "case activeselect\n"
                             "case database \"plate.xjf\"\n"
                             "result fringes \"Von Mises stress\"\n";
    const struct
    {
        const char* commands; // what opens the window
        const char* title;
        int count; // windows of that title that come in turn
    } windows[] = {
        {"scalar usecustomlegend on\nscalar customlegenddialog\n", "Custom Legends", 1},
        // A failing command's error box; the lines after it still run.
        {"commandfilestoponerror off\ncase database \"no such file.xjf\"\n",
         "Corvex Pelta Error", 2},
    };
    for (const auto& w : windows)
    {
        SCOPED_TRACE(w.title);
        QFile::remove(m_home + QStringLiteral("/after.png"));
        Start(QString::fromLatin1(open) + QString::fromLatin1(w.commands) +
              QStringLiteral("export image save \"after.png\", png, 160, 120\nexit\n"));
        const Window window = WaitForWindow(m_display, w.title);
        ASSERT_NE(window, Window(0)) << Output();
        // What the window's first pictures cost is not the wait.
        QThread::msleep(1000);
        const double before = ProcessorSeconds(m_program.processId());
        QThread::msleep(4000);
        const double after = ProcessorSeconds(m_program.processId());
        ASSERT_GE(before, 0.0);
        ASSERT_GE(after, before);
        // A wait that polls takes a whole processor, 4 s here; a sleeping
        // one next to none, but on a loaded machine the window's own late
        // pictures still fall into the span: half a processor tells them apart.
        EXPECT_LT(after - before, 2.0) << "processor seconds over 4 s of waiting";
        EXPECT_EQ(m_program.state(), QProcess::Running);
        EXPECT_FALSE(QFile::exists(m_home + QStringLiteral("/after.png")))
            << "the command file went on while the window was open";

        // Every box of that title is closed as it comes (a failing line
        // gets two: the command's error, then the command file's report of
        // the line), until the command file has run to its end.
        SendKey(m_display, window, XK_Escape);
        int closed = 1;
        bool finished = false;
        QElapsedTimer timer;
        timer.start();
        while (!(finished = m_program.waitForFinished(500)) && timer.elapsed() < 60000)
            if (const Window next =
                    program_x11::FindWindow(m_display, DefaultRootWindow(m_display), w.title))
            {
                SendKey(m_display, next, XK_Escape);
                ++closed;
            }
        ASSERT_TRUE(finished) << Output();
        EXPECT_GE(closed, w.count);
        EXPECT_EQ(m_program.exitCode(), 0) << Output();
        EXPECT_TRUE(QFile::exists(m_home + QStringLiteral("/after.png"))) << Output();
    }
}

} // namespace test_program_modal_wait
