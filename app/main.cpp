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
#include <QTranslator>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace
{
// Discards the text of Qt's messages; a fatal one still ends the program after the handler
// returns.
void DropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

int main(int argc, char** argv)
{
    // TinyXML collapses runs of white space by default. The switch is global, so it is set before
    // anything is parsed.
    TiXmlBase::SetCondenseWhiteSpace(false);
    // The limit holds only while this object lives; the pointer lets it be released explicitly,
    // after the application is gone.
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
    // The arguments are filtered before NGApplication sees them; a refusal ends the program with
    // nothing yet to tear down.
    if (!NGFilterCommandLine(argc, argv))
        return -1;
    // The colour specification of the original toolkit is gone in Qt 5:
    // true-colour displays get their colours directly.

    int status = -1;
    {
        NGApplication app(argc, argv);
        NGCommandLineOptions* options = app.GetCommandLineOptions();
        // Threading was switched on above, before the options could be read, so the option only
        // has to turn it off.
        if (options && options->m_bNoMultiThreading)
            XJAPISetMultiThreading(false);

        const XJString language =
            NGChooseLanguage(options ? options->m_sLanguage : XJString(""), std::getenv("LANG"));
        QTranslator translator;
        const QString translation = QStringLiteral("CrxPelta_") + QString::fromLatin1(~language);
        // For a language "de" this looks for CrxPelta_de in the program directory, then in the
        // working directory. If neither loads, the source texts are shown.
        if (!translator.load(translation, QString::fromLocal8Bit(~app.GetProgramDirectory(false))))
            translator.load(translation, QStringLiteral("."));
        app.SetLanguage(language);
        app.installTranslator(&translator);

        if (!app.CreateManagers())
            return -1;
        // The nothrow form gives null when memory runs out, which the test below relies on.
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
        // The application lets go of the window before it is deleted, so it keeps no dangling
        // pointer, and is closed only afterwards.
        app.setMainWidget(nullptr);
        delete window;
        app.Close();
    }
    scheduler.reset();
    return status;
}
