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
void DropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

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

bool ReportMissingDisplay(int argc, char** argv)
{
    std::string platform;
    if (!HasOption(argc, argv, "-platform", &platform))
    {
        const char* variable = std::getenv("QT_QPA_PLATFORM");
        platform = variable ? variable : "";
    }
    // Another platform starts; the engine then finds no X connection and
    // start-up stops (ReportPlatformWithoutDisplay).
    if (!platform.empty() && platform.compare(0, 3, "xcb") != 0)
        return false;
    std::string name;
    if (!HasOption(argc, argv, "-display", &name))
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !display[0])
        {
            std::fprintf(stderr, kNeedsXDisplay, "DISPLAY is not set");
            return true;
        }
        name = display;
    }
    Display* connection = XOpenDisplay(name.c_str());
    if (!connection)
    {
        const std::string reason = "the display \"" + name + "\" cannot be opened";
        std::fprintf(stderr, kNeedsXDisplay, reason.c_str());
        return true;
    }
    XCloseDisplay(connection);
    return false;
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
    qInstallMessageHandler(DropQtMessage);
    {
        QFont font = QApplication::font();
        font.setPointSize(10);
        QApplication::setFont(font);
    }
    if (!NGFilterCommandLine(argc, argv))
        return -1;
    if (ReportMissingDisplay(argc, argv))
        return -1;
    // The colour specification of the original toolkit is gone in Qt 5:
    // true-colour displays get their colours directly.

    int status = -1;
    {
        NGApplication app(argc, argv);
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
