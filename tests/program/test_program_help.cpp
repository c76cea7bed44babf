// The program's F1 as a user presses it: the program, started from another
// folder, runs the help folder's own viewer there, with the profile and a
// page of the help set as full paths.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace test_program_help
{
const char* const kHelpWindowTitle = "Corvex Pelta 10.3";

bool WaitForIt(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

Window FindViewable(Display* display, Window parent, const char* title)
{
    Window root = 0, up = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (std::string(name) == title && XGetWindowAttributes(display, children[i], &a) &&
                a.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = FindViewable(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

void SendKey(Display* display, Window window, KeySym key)
{
    for (int type : {KeyPress, KeyRelease})
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode(display, key);
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

TEST(ProgramHelp, F1StartsTheHelpFoldersViewerThereWithTheProfileAndAPage)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !displayName[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_help");
    const QString home = QString::fromStdString(folder.Dir());
    const QString doc = QDir(home).absolutePath() + QStringLiteral("/doc/");
    const QString work = home + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(doc));
    ASSERT_TRUE(QDir().mkpath(work));
    for (const char* name :
         {"index.html", "CorvexPelta.adp", "objectclasses.html", "dialogs.html", "commands.html"})
    {
        QFile file(doc + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString log = home + QStringLiteral("/viewer.log");
    {
        QFile script(doc + QStringLiteral("assistant"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        QTextStream out(&script);
        out << "#!/bin/sh\npwd > \"" << log << ".tmp\"\nfor a in \"$@\"; do echo \"$a\" >> \""
            << log << ".tmp\"; done\nmv \"" << log << ".tmp\" \"" << log << "\"\n";
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A viewer of the same name in the working folder must not be the one.
    QFile::copy(doc + QStringLiteral("assistant"), work + QStringLiteral("/assistant"));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(FindViewable(display, DefaultRootWindow(display), kHelpWindowTitle), Window(0))
        << "another program window is open";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(CORVEX_PROGRAM_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    Window window = 0;
    EXPECT_TRUE(WaitForIt(
        [&] {
            return (window = FindViewable(display, DefaultRootWindow(display), kHelpWindowTitle)) !=
                   0;
        },
        60000));
    bool logged = false;
    if (window)
    {
        // F1 until the viewer has run: the first presses may come before
        // the window takes keys.
        logged = WaitForIt(
            [&]
            {
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
                XSync(display, False);
                QThread::msleep(200);
                SendKey(display, window, XK_F1);
                return WaitForIt([&] { return QFile::exists(log); }, 1500);
            },
            60000);
    }
    program.kill();
    program.waitForFinished(5000);
    XCloseDisplay(display);
    ASSERT_TRUE(logged) << QString::fromLocal8Bit(program.readAll()).toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0] + "/", doc);
    EXPECT_EQ(lines[1].toStdString(), "-profile");
    EXPECT_EQ(lines[2], doc + QStringLiteral("CorvexPelta.adp"));
    // The page of whatever pane the pointer is over, or the start page.
    const QStringList pages{QStringLiteral("index.html"), QStringLiteral("viewports_window.html"),
                            QStringLiteral("workspace_window.html"),
                            QStringLiteral("selection_window.html"),
                            QStringLiteral("commands_window.html")};
    EXPECT_TRUE(lines[3].startsWith(doc) && pages.contains(lines[3].mid(doc.size())))
        << lines[3].toStdString();
}
} // namespace test_program_help
