// The program's F1 as a user presses it: the program, started from another
// folder, runs the help folder's own viewer there, with the profile and a
// page of the help set as full paths: the page of the pane under the
// pointer.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Xlib after Qt: its macros (KeyPress, None) clash with Qt's names.
#include "program_x11.h"

#include <cstdlib>
#include <string>

namespace test_program_help
{
const char* const kHelpWindowTitle = "Corvex Pelta 10.3";

using program_x11::FindWindow;
using program_x11::SendKey;
using program_x11::WaitFor;

// The window a view draws in: a window of the program's own, the only child
// of the view widget's window and as large as it. The largest such one
// below the top window, 0 for none.
Window FindViewDrawingWindow(Display* display, Window parent, int depth = 0)
{
    Window root = 0, up = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    XWindowAttributes outer{};
    XGetWindowAttributes(display, parent, &outer);
    long foundArea = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
            continue;
        Window* inner = nullptr;
        unsigned innerCount = 0;
        Window innerRoot = 0, innerUp = 0;
        XQueryTree(display, children[i], &innerRoot, &innerUp, &inner, &innerCount);
        if (inner)
            XFree(inner);
        Window candidate = 0;
        if (innerCount == 0 && count == 1 && depth >= 1 && a.x == 0 && a.y == 0 &&
            a.width == outer.width && a.height == outer.height)
            candidate = children[i];
        else
            candidate = FindViewDrawingWindow(display, children[i], depth + 1);
        XWindowAttributes c{};
        if (candidate && XGetWindowAttributes(display, candidate, &c) &&
            long(c.width) * c.height > foundArea)
        {
            found = candidate;
            foundArea = long(c.width) * c.height;
        }
    }
    if (children)
        XFree(children);
    return found;
}

TEST(ProgramHelp, F1StartsTheHelpFoldersViewerThereWithTheProfileAndThePageUnderThePointer)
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
    // A model in the view, which draws it in an X window of its own.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                            work + QStringLiteral("/plate.xjf")));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(FindWindow(display, DefaultRootWindow(display), kHelpWindowTitle), Window(0))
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
    program.start(QStringLiteral(CORVEX_PROGRAM_PATH), QStringList{QStringLiteral("plate.xjf")});
    ASSERT_TRUE(program.waitForStarted(10000));
    Window window = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            return (window = FindWindow(display, DefaultRootWindow(display), kHelpWindowTitle)) !=
                   0;
        },
        60000));
    Window drawing = 0;
    if (window)
    {
        EXPECT_TRUE(
            WaitFor([&] { return (drawing = FindViewDrawingWindow(display, window)) != 0; }, 60000));
    }
    bool logged = false;
    if (window && drawing)
    {
        // The pointer over the model in the view.
        XWindowAttributes a{};
        XGetWindowAttributes(display, drawing, &a);
        XWarpPointer(display, 0, drawing, 0, 0, 0, 0, a.width / 2, a.height / 2);
        XSync(display, False);
        // F1 until the viewer has run: the first presses may come before
        // the window takes keys.
        logged = WaitFor(
            [&]
            {
                SendKey(display, window, XK_F1);
                return WaitFor([&] { return QFile::exists(log); }, 1500);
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
    // The page of the viewports, which the pointer is over.
    EXPECT_EQ(lines[3].toStdString(), (doc + QStringLiteral("viewports_window.html")).toStdString());
}

// The program as the README's run command starts it: its home is its own
// folder, where the build writes the help folder. F1 brings up Qt 5's
// assistant on the help set, not the box of a missing folder.
TEST(ProgramHelp, F1FromTheProgramsOwnFolderOpensTheHelpViewer)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !displayName[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    const QString programFolder = QFileInfo(QStringLiteral(CORVEX_PROGRAM_PATH)).absolutePath();
    ASSERT_TRUE(QFileInfo::exists(programFolder + QStringLiteral("/doc/CorvexPelta.qhc")))
        << "the help folder is built with the program (target corvex_help)";
    corvex_test::TempFolder folder("program_help_run");
    const QString home = QString::fromStdString(folder.Dir());
    const char* helpTitle = "Corvex Pelta Help";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(FindWindow(display, DefaultRootWindow(display), kHelpWindowTitle), Window(0))
        << "another program window is open";
    ASSERT_EQ(FindWindow(display, DefaultRootWindow(display), helpTitle), Window(0))
        << "another help viewer is open";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), programFolder);
    // The program's settings and the viewer's cache of the collection.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QLatin1String(variable), home);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(CORVEX_PROGRAM_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    Window window = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            return (window = FindWindow(display, DefaultRootWindow(display), kHelpWindowTitle)) !=
                   0;
        },
        60000));
    Window viewer = 0;
    if (window)
        WaitFor(
            [&]
            {
                SendKey(display, window, XK_F1);
                return WaitFor(
                    [&] {
                        return (viewer = FindWindow(display, DefaultRootWindow(display),
                                                    helpTitle)) != 0;
                    },
                    5000);
            },
            60000);
    // The viewer is a client of its own: ended with its X connection.
    if (viewer)
    {
        XKillClient(display, viewer);
        XSync(display, False);
        WaitFor([&] { return FindWindow(display, DefaultRootWindow(display), helpTitle) == 0; },
                10000);
    }
    program.kill();
    program.waitForFinished(5000);
    XCloseDisplay(display);
    EXPECT_NE(viewer, Window(0)) << QString::fromLocal8Bit(program.readAll()).toStdString();
}
} // namespace test_program_help
