// The program's entry: scheduler and toolkit set-up, the argument filter,
// the application with its managers and readers, the main window, the
// event loop, and the tear-down in its fixed order.
#include "NGApplication.h"
#include "NGCommandLineOptions.h"
#include "NGMainWindow.h"
#include "NGMainWindowStartup.h"

#include "XJQ3DMouse.h"

#include "XJOTrace.h"
#include "XJOViewManager.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QTranslator>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace
{
// The toolkit's debug texts and warnings are dropped, as its notes during a
// run mean nothing to a user. A fatal text is the reason the program is
// about to end: it goes to the error stream, led by the warnings the
// toolkit gave while it started (the reason itself, such as "could not
// connect to display", is one of those).
bool s_toolkitStarting = false;
std::string s_startWarnings;

void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg)
    {
        std::fprintf(stderr, "%s%s\n", s_startWarnings.c_str(), text.toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    if (s_toolkitStarting && (type == QtWarningMsg || type == QtCriticalMsg))
        s_startWarnings += text.toLocal8Bit().constData() + std::string("\n");
}

// The views draw with GLX on an X display; without one the toolkit aborts
// and the engine gives up with nothing a user can act on.
const char* const kNeedsXDisplay =
    "Corvex Pelta needs an X display (%s); on a machine without one run it under a virtual "
    "X server: xvfb-run -a -s \"-screen 0 1280x1024x24\" corvexpelta ARGUMENTS\n";

// The platform the toolkit will choose, and whether an X display was named.
bool HasOption(int argc, char** argv, const char* option, std::string* value)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
        {
            if (value)
                *value = argv[i + 1];
            return true;
        }
    return false;
}

// Whether the platform the toolkit will use is X (the views need GLX on an X
// display); the reason for the message when it is not.
bool IsXPlatform(int argc, char** argv, std::string* reason)
{
    std::string platform;
    if (!HasOption(argc, argv, "-platform", &platform))
    {
        const char* variable = std::getenv("QT_QPA_PLATFORM");
        platform = variable ? variable : "";
    }
    // The platform's name, without its options ("xcb:option=value").
    platform = platform.substr(0, platform.find(':'));
    if (platform.empty() || platform == "xcb")
        return true;
    *reason = "the \"" + platform + "\" platform has none";
    return false;
}

// The display connection of the check, or null after the message when the
// program cannot run. The caller keeps it open until the toolkit holds its
// own: an X server with no client left resets, and refuses connections while
// it does.
Display* OpenCheckedDisplay(int argc, char** argv)
{
    std::string reason;
    if (!IsXPlatform(argc, argv, &reason))
    {
        std::fprintf(stderr, kNeedsXDisplay, reason.c_str());
        return nullptr;
    }
    std::string name;
    if (!HasOption(argc, argv, "-display", &name))
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !display[0])
        {
            std::fprintf(stderr, kNeedsXDisplay, "DISPLAY is not set");
            return nullptr;
        }
        name = display;
    }
    Display* connection = XOpenDisplay(name.c_str());
    if (!connection)
    {
        reason = "the display \"" + name + "\" cannot be opened";
        std::fprintf(stderr, kNeedsXDisplay, reason.c_str());
    }
    return connection;
}

void ReportPlatformWithoutDisplay()
{
    const std::string platform = QGuiApplication::platformName().toStdString();
    if (platform == "xcb")
        return;
    const std::string reason = "the \"" + platform + "\" platform has none";
    std::fprintf(stderr, kNeedsXDisplay, reason.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    std::unique_ptr<tbb::global_control> scheduler(new tbb::global_control(
        tbb::global_control::max_allowed_parallelism, size_t(tbb::info::default_concurrency())));
    XJAPISetMultiThreading(true);
    XJStepTimer::SetTimingEnabled(false);
    qInstallMessageHandler(QtMessage);
    {
        QFont font = QApplication::font();
        font.setPointSize(10);
        QApplication::setFont(font);
    }
    if (!NGFilterCommandLine(argc, argv))
        return -1;
    Display* checked = OpenCheckedDisplay(argc, argv);
    if (!checked)
        return -1;
    // The colour specification of the original toolkit is gone in Qt 5:
    // true-colour displays get their colours directly.

    int status = -1;
    {
        s_toolkitStarting = true;
        NGApplication app(argc, argv);
        XCloseDisplay(checked);
        s_toolkitStarting = false;
        s_startWarnings.clear();
        NGCommandLineOptions* options = app.GetCommandLineOptions();
        if (options && options->m_bNoMultiThreading)
            XJAPISetMultiThreading(false);

        const XJString language =
            NGChooseLanguage(options ? options->m_sLanguage : XJString(""), std::getenv("LANG"));
        QTranslator translator;
        const QString translation = QStringLiteral("CrxPelta_") + QString::fromLatin1(~language);
        if (!translator.load(translation, QString::fromLocal8Bit(~app.GetProgramDirectory(false))))
            translator.load(translation, QStringLiteral("."));
        app.SetLanguage(language);
        app.installTranslator(&translator);

        if (!app.CreateManagers())
        {
            ReportPlatformWithoutDisplay();
            return -1;
        }
        NGMainWindow* window =
            new (std::nothrow) NGMainWindow(nullptr, "MainWindow", Qt::Window);
        if (!window)
            return -1;
        window->UpdateCaption();
        app.setMainWidget(window);
        app.InstallAnimationTimer();
        if (XJQ3DConnexion3DMouseHandler* mouse = app.Get3DMouseHandler())
            mouse->SetEnabled(true);
        if (XJViewManager* views = app.GetViewManager())
            views->SetShowCurrentViewBorder(false);
        window->show();
        if (window->centralWidget())
            window->centralWidget()->setFocus();

        status = app.exec();

        if (XJQ3DConnexion3DMouseHandler* mouse = app.Get3DMouseHandler())
            mouse->SetEnabled(false);
        app.setMainWidget(nullptr);
        delete window;
        app.Close();
    }
    scheduler.reset();
    return status;
}
