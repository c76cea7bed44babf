// A plot window as the window system meets it: a window of its own that asks
// to stay above the others, however often it is made.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Xlib after Qt: its macros (KeyPress, None) clash with Qt's names.
#include "program_x11.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_program_plot_window
{
// The names of the atoms in the window's _NET_WM_STATE.
std::vector<std::string> WindowStates(Display* display, Window window)
{
    std::vector<std::string> names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 64 is in 32-bit units, so up to 64 atoms are read. A window without the property
    // still returns Success, but with null data, hence the second condition.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) != Success ||
        !data)
        return names;
    // For format 32 Xlib hands back an array of C longs whatever their size, which is why the data
    // is read as Atom and not as 32-bit integers.
    if (format == 32)
        for (unsigned long i = 0; i < count; ++i)
            if (char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]))
            {
                // The name is copied before XFree releases Xlib's string.
                names.emplace_back(name);
                XFree(name);
            }
    XFree(data);
    return names;
}

TEST(ProgramPlotWindow, APlotWindowAsksToStayAboveTheOthers)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !displayName[0])
    {
        // FAIL returns from the test, so the skip is reached only outside CI.
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_plot_window");
    {
        // Leaving the block flushes the text stream and then closes the file, before the program
        // reads it.
        QFile commands(QString::fromStdString(folder.Dir() + "/plots.pxc"));
        ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
        QTextStream out(&commands);
        // There is no exit command, so the program keeps running and its windows can be examined.
        out << "project new\nplot new First\nplot new Second\n";
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Windows are found by title alone, so one left open by another process would be mistaken for
    // this program's.
    for (const char* title : {"Plt: First", "Plt: Second"})
        ASSERT_EQ(program_x11::FindWindow(display, DefaultRootWindow(display), title), Window(0))
            << "another program window is open";
    QProcess program;
    program_process::Prepare(program, folder.Dir());
    program.start(QStringLiteral(CORVEX_PROGRAM_PATH),
                  QStringList{QStringLiteral("-c"), QStringLiteral("plots.pxc")});
    ASSERT_TRUE(program.waitForStarted(10000));
    for (const char* title : {"Plt: First", "Plt: Second"})
    {
        const Window window = program_x11::WaitForWindow(display, title);
        EXPECT_NE(window, Window(0)) << title;
        // Goes on to the next title, so one missing window does not hide the result for the other.
        if (!window)
            continue;
        std::vector<std::string> states;
        // The state may be set after the window appears, so it is polled for up to five seconds.
        // On a timeout the list stays empty and the expectation below fails.
        program_x11::WaitFor(
            [&]
            {
                states = WindowStates(display, window);
                return !states.empty();
            },
            5000);
        // Each name is followed by a space and the search includes it, so a longer name with the
        // same beginning does not match.
        std::string all;
        for (const std::string& s : states)
            all += s + " ";
        EXPECT_NE(all.find("_NET_WM_STATE_ABOVE "), std::string::npos) << title << ": " << all;
    }
    // The program would not end by itself, so it is killed and then waited for before its QProcess
    // goes out of scope.
    program.kill();
    program.waitForFinished(5000);
    XCloseDisplay(display);
}
} // namespace test_program_plot_window
