// File > "Capture To Report Builder..." as a user presses its F4 over a
// model: the capture dialog opens (the quick capture, F5, is the one that
// sends at once).
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

// Xlib after Qt: its macros (KeyPress, None) clash with Qt's names.
#include "program_x11.h"

namespace test_program_capture_dialog
{
const char* const kDialogTitle = "Capture Situation to Corvex Report Builder";

TEST(ProgramCaptureDialog, F4OverAModelOpensTheCaptureDialog)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !name[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_capture_dialog");
    const QString home = QString::fromStdString(folder.Dir());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                            home + QStringLiteral("/plate.xjf")));
    {
        QFile batch(home + QStringLiteral("/batch.pxc"));
        ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
        batch.write("project new\ndatabase add \"plate.xjf\"\ncase activeselect\n"
                    "case database \"plate.xjf\"\n");
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(program_x11::FindWindow(display, DefaultRootWindow(display), kDialogTitle), Window(0))
        << "another capture dialog is open";

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(CORVEX_PROGRAM_PATH),
                  {QStringLiteral("-c"), home + QStringLiteral("/batch.pxc")});
    ASSERT_TRUE(program.waitForStarted(10000));

    const Window window = program_x11::WaitForWindow(display, "Corvex Pelta 10.3");
    Window dialog = 0;
    std::string output;
    if (window)
    {
        // F4 until the window takes keys and the model is in the view.
        program_x11::WaitFor(
            [&]
            {
                program_x11::SendKey(display, window, XK_F4);
                dialog = program_x11::WaitForWindow(display, kDialogTitle, 1500);
                return dialog != 0;
            },
            30000);
    }
    output = program.readAll().toStdString();
    program.kill();
    program.waitForFinished(5000);
    XCloseDisplay(display);
    ASSERT_NE(window, Window(0)) << output;
    EXPECT_NE(dialog, Window(0)) << output;
}
} // namespace test_program_capture_dialog
