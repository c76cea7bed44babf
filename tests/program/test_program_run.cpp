// The program itself, started as a process on the X display: a batch file
// exporting the opened plate, a batch stopping on an error, the version
// option, and the window that opens a file, shows it like the export
// does, and ends on the window manager's close.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"

#include "XJOString.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_program_run
{

const char* const kTitle = "Corvex Pelta 10.3";

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

#define PROGRAM_TEST_REQUIRE_DISPLAY()                                                             \
    do                                                                                             \
    {                                                                                              \
        if (!HaveDisplay())                                                                        \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no X display under CI";                                                 \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (0)

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

bool Exists(const std::string& path)
{
    return QFile::exists(QString::fromStdString(path));
}

struct Outcome
{
    int exitCode = -1000;
    bool finished = false;
    QString output;
};

class Program
{
  public:
    explicit Program(const std::string& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Memory errors end the program; its leaks are not looked at here:
        // a whole GUI process reports what the system libraries and the
        // unloaded Qt plugins keep. The in-process tests check ours.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("CORVEXPELTA_HOME"), QString::fromStdString(folder));
        // The settings of the run stay in its folder.
        env.insert(QStringLiteral("HOME"), QString::fromStdString(folder));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(QString::fromStdString(folder));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning)
        {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    void SetVariable(const QString& name, const QString& value)
    {
        QProcessEnvironment env = m_process.processEnvironment();
        env.insert(name, value);
        m_process.setProcessEnvironment(env);
    }
    bool Start(const QStringList& arguments)
    {
        m_process.start(QStringLiteral(CORVEX_PROGRAM_PATH), arguments);
        return m_process.waitForStarted(10000);
    }
    Outcome Wait(int ms = 120000)
    {
        Outcome run;
        run.finished = m_process.waitForFinished(ms);
        run.output = QString::fromLocal8Bit(m_process.readAll());
        if (run.finished && m_process.exitStatus() == QProcess::NormalExit)
            run.exitCode = m_process.exitCode();
        return run;
    }
    bool Running() const { return m_process.state() == QProcess::Running; }

  private:
    QProcess m_process;
};

Outcome RunProgram(const std::string& folder, const QStringList& arguments)
{
    Program program(folder);
    if (!program.Start(arguments))
        return Outcome();
    return program.Wait();
}

QString Plate()
{
    return QString::fromStdString(corvex_test::ExamplePath("plate.xjf"));
}

// Pixels of two pictures of one size differing by more than 8 in a channel.
double ShareDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return double(differing) / double(a.width() * a.height());
}

TEST(ProgramRun, BatchExportsTheOpenedFileAndExits)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    WriteFile(folder.Path("batch.pxc"), "export image save \"out.png\", png, 320, 240\n"
                                        "export image saveall \"all.png\", png, 320, 240\n"
                                        "exit\n");
    const Outcome run = RunProgram(folder.Dir(), {Plate(), QStringLiteral("-c"),
                                              QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Active view rendered to a png file: \"out.png\" (320 x 240)")))
        << run.output.toStdString();

    // The file lands beside the command file, which is the working folder
    // of its commands.
    QImage image(QString::fromStdString(folder.Path("out.png")));
    ASSERT_FALSE(image.isNull()) << run.output.toStdString();
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 240);
    // The plate in the middle, the background at the border.
    const QRgb corner = image.pixel(319, 239);
    const QRgb centre = image.pixel(160, 120);
    EXPECT_NE(corner, centre);
    EXPECT_EQ(image.pixel(319, 120), corner);
    EXPECT_EQ(image.pixel(160, 239), corner);
    // The plate is square: its width and height on the picture agree.
    int left = 160, right = 160, top = 120, bottom = 120;
    while (left > 0 && image.pixel(left - 1, 120) == centre)
        --left;
    while (right < 319 && image.pixel(right + 1, 120) == centre)
        ++right;
    while (top > 0 && image.pixel(160, top - 1) == centre)
        --top;
    while (bottom < 239 && image.pixel(160, bottom + 1) == centre)
        ++bottom;
    EXPECT_GT(right - left, 100);
    EXPECT_NEAR(right - left, bottom - top, 6);

    // One view in the layout: the whole layout is that view's picture.
    EXPECT_TRUE(run.output.contains(QStringLiteral("1 view rendered to a png file: \"all.png\" (320 x 240)")))
        << run.output.toStdString();
    QImage all(QString::fromStdString(folder.Path("all.png")));
    ASSERT_EQ(all.size(), image.size());
    EXPECT_LE(ShareDiffering(all.convertToFormat(QImage::Format_RGB32),
                             image.convertToFormat(QImage::Format_RGB32)),
              0.005);
}

// The first lines of a batch that shows the plate in the active case.
std::string PlateBatchStart(const std::string& plate = corvex_test::ExamplePath("plate.xjf"))
{
    return "suppresserrordialog on\nexitonerror on\nproject new\n"
           "database add \"" + plate + "\"\n"
           "case activeselect\ncase database plate\n";
}

// The batch a user writes: a new project, the plate added and given to the
// active case, its stress as fringes, the picture exported.
std::string FringesBatch(const std::string& plate, const std::string& exports)
{
    return PlateBatchStart(plate) + "result fringes \"Von Mises stress\"\n" + exports + "exit\n";
}

// The plate copied into a folder of the run's own, made as deep as asked.
std::string CopyPlate(const corvex_test::TempFolder& folder, const std::string& subfolder)
{
    const std::string dir = folder.Path(subfolder);
    EXPECT_TRUE(QDir().mkpath(QString::fromStdString(dir))) << dir;
    const std::string plate = dir + "/plate.xjf";
    corvex_test::WriteBytes(plate, corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
    return plate;
}

// The reference picture was made by this batch, looked at (plate framed, red
// to blue across it, legend from 0 to 50) and checked in. The plate is read
// from the run's folder, so where the checkout lies plays no part. The
// picture is wider for its height than the view, so its framing follows the
// view's height alone: the docks beside the view, whose width follows the
// texts of their pages, neither move nor scale the plate in it.
TEST(ProgramRun, BatchWithProjectCommandsExportsTheFringesOfTheReference)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    const std::string out = folder.Path("fringes.png");
    const std::string plate = CopyPlate(folder, "model");
    WriteFile(folder.Path("batch.pxc"),
              FringesBatch(plate, "export image save \"" + out + "\", png, 640, 300\n"));
    const Outcome run =
        RunProgram(folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    QImage image(QString::fromStdString(out));
    ASSERT_FALSE(image.isNull()) << run.output.toStdString();
    QImage reference(QString::fromStdString(corvex_test::DataPath("program/plate_fringes.png")));
    ASSERT_FALSE(reference.isNull());
    ASSERT_EQ(image.size(), reference.size());
    EXPECT_LE(ShareDiffering(image.convertToFormat(QImage::Format_RGB32),
                             reference.convertToFormat(QImage::Format_RGB32)),
              0.005);
    // The stress falls across the plate: red at its left edge, blue at its
    // right.
    const QRgb left = image.pixel(220, 60);
    const QRgb right = image.pixel(415, 150);
    EXPECT_GT(qRed(left), 200);
    EXPECT_LT(qBlue(left), 60);
    EXPECT_GT(qBlue(right), 200);
    EXPECT_LT(qRed(right), 60);
}

// A file deep in folders is shown as one near the root: no pane beside the
// view takes the width of its path, so the view keeps its size (the picture
// exported without a size is the view's) and the plate its framing.
TEST(ProgramRun, AFileDeepInFoldersLeavesTheViewItsSizeAndFraming)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    std::string deep = "deep";
    for (int level = 0; level < 4; ++level)
        deep += "/a-folder-of-analysis-results-" + std::to_string(level) +
                "-named-as-long-as-a-project-tree-names-them";
    struct Shown
    {
        QImage view;
        QImage framed;
    };
    std::vector<Shown> shown;
    for (const std::string& subfolder : {std::string("near"), deep})
    {
        SCOPED_TRACE(subfolder);
        const std::string plate = CopyPlate(folder, subfolder);
        const std::string dir = folder.Path(subfolder);
        const std::string batch = dir + "/batch.pxc";
        // Reading runs the event loop: after the reload the panes stand as
        // they show the loaded plate, as a user sees them, before the exports.
        WriteFile(batch, FringesBatch(plate, "database reload plate\n"
                                             "export image save \"" + dir +
                                                 "/framed.png\", png, 320, 240\n"
                                             "export image save \"" + dir + "/view.png\", png\n"));
        const Outcome run = RunProgram(folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(batch)});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("Active view rendered to a png file")))
            << run.output.toStdString();
        Shown pictures{QImage(QString::fromStdString(dir + "/view.png")),
                       QImage(QString::fromStdString(dir + "/framed.png"))};
        ASSERT_FALSE(pictures.view.isNull() || pictures.framed.isNull()) << run.output.toStdString();
        shown.push_back(pictures);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].view.size(), shown[0].view.size());
    ASSERT_EQ(shown[1].framed.size(), shown[0].framed.size());
    EXPECT_LE(ShareDiffering(shown[1].framed.convertToFormat(QImage::Format_RGB32),
                             shown[0].framed.convertToFormat(QImage::Format_RGB32)),
              0.005);
}

TEST(ProgramRun, AnExportIntoAMissingFolderEndsTheRunWithAnErrorAndNoFile)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    WriteFile(folder.Path("batch.pxc"), "suppresserrordialog on\nexitonerror on\n"
                                        "export image save \"missing/out.png\", png, 320, 240\n"
                                        "export image save \"after.png\", png, 32, 24\n"
                                        "exit\n");
    const Outcome run = RunProgram(folder.Dir(), {Plate(), QStringLiteral("-c"),
                                              QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(Exists(folder.Path("missing/out.png")));
    EXPECT_FALSE(Exists(folder.Path("after.png")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("Error saving image to file")))
        << run.output.toStdString();
}

TEST(ProgramRun, ASizeThatCannotBeDrawnFailsAndWritesNothing)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    // Wider than an off-screen buffer can be: the render fails, and the
    // picture of another size must not be saved in its place.
    WriteFile(folder.Path("batch.pxc"), "suppresserrordialog on\nexitonerror on\n"
                                        "export image save \"wide.png\", png, 40000, 2\n"
                                        "exit\n");
    const Outcome run = RunProgram(folder.Dir(), {Plate(), QStringLiteral("-c"),
                                              QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(Exists(folder.Path("wide.png")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("Couldn't render the image.")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("Active view rendered")))
        << run.output.toStdString();
}

TEST(ProgramRun, ALogStartedInACommandFileHoldsNoneOfItsLines)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    WriteFile(folder.Path("batch.pxc"), "log run.pxc\n"
                                        "export image save \"out.png\", png, 32, 24\n"
                                        "exit\n");
    const Outcome run = RunProgram(folder.Dir(), {Plate(), QStringLiteral("-c"),
                                                  QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(Exists(folder.Path("out.png")));
    QFile log(QString::fromStdString(folder.Path("run.pxc")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << run.output.toStdString();
    const QByteArray text = log.readAll();
    // Only commands typed at the top level are logged, not those a
    // command file runs.
    EXPECT_FALSE(text.contains("export image save")) << text.toStdString();
    EXPECT_FALSE(text.contains("exit")) << text.toStdString();
}

// Commands typed at the top level go to the log as they ran; the log,
// played back by the program, leaves the views as the same commands
// written by hand do.
TEST(ProgramRun, ATopLevelLogPlayedBackDrawsWhatTheCommandsDrew)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("program");
    // The whole set-up as a user types it: a part of the database's name
    // among them, which the log must turn into a name that finds it again.
    const std::vector<std::string> commands = {
        "project new",
        "database add \"" + corvex_test::ExamplePath("plate.xjf") + "\"",
        "case activeselect",
        "case database plate",
        "result fringes \"Von Mises stress\"",
    };
    const std::string logPath = folder.Path("run.pxc");
    {
        app_test_env::ManagersScope managers;
        APP_TEST_REQUIRE_MANAGERS(managers);
        app_test_env::MessageWindowScope messages;
        auto run = [](const std::string& line)
        {
            XJString text(line.c_str());
            return NGGetCommandHandler()->ExecuteCommandLine(text);
        };
        ASSERT_EQ(run("log \"" + logPath + "\""), 256u) << messages.Text().toStdString();
        for (const std::string& line : commands)
            ASSERT_EQ(run(line), 256u) << line << "\n" << messages.Text().toStdString();
        ASSERT_EQ(run("nolog"), 256u);
    }
    QFile log(QString::fromStdString(logPath));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    log.close();
    EXPECT_TRUE(logged.contains("case database \"plate.xjf\"")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("result fringes")) << logged.toStdString();

    const std::string exportLine = ", png, 320, 240\nexit\n";
    std::string byHand = "suppresserrordialog on\nexitonerror on\n";
    for (const std::string& line : commands)
        byHand += line + "\n";
    WriteFile(folder.Path("hand.pxc"), byHand + "export image save \"" + folder.Path("hand.png") + "\"" + exportLine);
    WriteFile(folder.Path("replay.pxc"), "suppresserrordialog on\nexitonerror on\nsource \"" + logPath +
                                             "\"\nexport image save \"" + folder.Path("replay.png") + "\"" +
                                             exportLine);
    for (const char* batch : {"hand.pxc", "replay.pxc"})
    {
        const Outcome run =
            RunProgram(folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path(batch))});
        ASSERT_TRUE(run.finished) << batch;
        EXPECT_FALSE(run.output.contains(QStringLiteral("ERROR"))) << batch << "\n" << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << batch << "\n" << run.output.toStdString();
    }
    QImage hand(QString::fromStdString(folder.Path("hand.png")));
    QImage replay(QString::fromStdString(folder.Path("replay.png")));
    ASSERT_FALSE(hand.isNull());
    ASSERT_EQ(replay.size(), hand.size());
    EXPECT_LE(ShareDiffering(replay.convertToFormat(QImage::Format_RGB32),
                             hand.convertToFormat(QImage::Format_RGB32)),
              0.005)
        << logged.toStdString();
    // The fringes are there, not an empty view: red on the plate's left.
    EXPECT_GT(qRed(replay.pixel(100, 120)), 200);
}

TEST(ProgramRun, VersionOptionPrintsTheVersionAndStops)
{
    corvex_test::TempFolder folder("program");
    for (const char* option : {"-version", "-Version"})
    {
        const Outcome run = RunProgram(folder.Dir(), {Plate(), QString::fromLatin1(option)});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 255) << option;
        EXPECT_EQ(run.output.trimmed(), QStringLiteral("Corvex Pelta version 10.3-1 for None"))
            << option;
    }
}

// -- the window -------------------------------------------------------------------

class XDisplay
{
  public:
    // The program's windows come and go while it lays itself out: one listed
    // by a query may be gone by the next request about it. That X error is
    // no failure (the request reports it and the caller skips the window),
    // where Xlib's own handler would end the test program.
    XDisplay()
        : m_display(XOpenDisplay(nullptr)),
          m_oldHandler(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }))
    {
    }
    ~XDisplay()
    {
        if (m_display)
        {
            XSync(m_display, False);
            XCloseDisplay(m_display);
        }
        XSetErrorHandler(m_oldHandler);
    }
    Display* Get() const { return m_display; }

    // The first viewable window below the root titled so; 0 when none.
    Window FindTitled(const char* title) const
    {
        Window found = 0;
        Search(DefaultRootWindow(m_display), title, found);
        return found;
    }

    // The largest viewable window below the one: the view's GLX window.
    Window LargestChild(Window parent) const
    {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window best = 0;
        long bestArea = 0;
        if (!XQueryTree(m_display, parent, &root, &up, &children, &count))
            return 0;
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes a;
            if (!XGetWindowAttributes(m_display, children[i], &a) || a.map_state != IsViewable)
                continue;
            const Window inner = LargestChild(children[i]);
            XWindowAttributes b;
            if (inner && XGetWindowAttributes(m_display, inner, &b) &&
                long(b.width) * b.height > long(a.width) * a.height / 2)
            {
                if (long(b.width) * b.height > bestArea)
                {
                    bestArea = long(b.width) * b.height;
                    best = inner;
                }
            }
            else if (long(a.width) * a.height > bestArea)
            {
                bestArea = long(a.width) * a.height;
                best = children[i];
            }
        }
        if (children)
            XFree(children);
        return best;
    }

    // What the screen shows where the window is: read from the root, which
    // holds the GL window's pixels whatever its own visual.
    QImage Grab(Window window) const
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display, window, &a) || a.width < 1 || a.height < 1)
            return QImage();
        Window root = DefaultRootWindow(m_display);
        int left = 0, top = 0;
        Window child = 0;
        if (!XTranslateCoordinates(m_display, window, root, 0, 0, &left, &top, &child))
            return QImage();
        XImage* x = XGetImage(m_display, root, left, top, unsigned(a.width), unsigned(a.height),
                              AllPlanes, ZPixmap);
        if (!x)
            return QImage();
        QImage image(a.width, a.height, QImage::Format_RGB32);
        for (int y = 0; y < a.height; ++y)
            for (int px = 0; px < a.width; ++px)
            {
                const unsigned long p = XGetPixel(x, px, y);
                image.setPixel(px, y,
                               qRgb(int((p & x->red_mask) >> 16), int((p & x->green_mask) >> 8),
                                    int(p & x->blue_mask)));
            }
        XDestroyImage(x);
        return image;
    }

    void SendDelete(Window window) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

  private:
    void Search(Window parent, const char* title, Window& found) const
    {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (found || !XQueryTree(m_display, parent, &root, &up, &children, &count))
            return;
        for (unsigned i = 0; i < count && !found; ++i)
        {
            char* name = nullptr;
            XWindowAttributes a;
            if (XFetchName(m_display, children[i], &name) && name)
            {
                if (std::string(name) == title &&
                    XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
            if (!found)
                Search(children[i], title, found);
        }
        if (children)
            XFree(children);
    }

    Display* m_display;
    XErrorHandler m_oldHandler;
};

bool WaitFor(const std::function<bool()>& done, int ms)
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

// The views draw with GLX on an X display, which the off-screen platform
// cannot give them: with a working display beside it, the run is refused at
// start-up in one line, before the toolkit starts, rather than an export
// writing a flat grey picture and the run ending 0.
TEST(ProgramRun, TheOffscreenPlatformBesideADisplayIsRefusedAndWritesNoPicture)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    XDisplay x;
    ASSERT_NE(x.Get(), nullptr);
    ASSERT_EQ(x.FindTitled(kTitle), Window(0)) << "another program window is open";
    WriteFile(folder.Path("batch.pxc"), "suppresserrordialog on\nexitonerror on\n"
                                        "export image save \"out.png\", png, 32, 24\nexit\n");

    Program program(folder.Dir());
    program.SetVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(program.Start({Plate(), QStringLiteral("-c"),
                               QString::fromStdString(folder.Path("batch.pxc"))}));
    // Looked for until the program has ended; a minute at most.
    bool windowSeen = false;
    Outcome run;
    QString output;
    for (int i = 0; i < 600 && !run.finished; ++i)
    {
        windowSeen = windowSeen || x.FindTitled(kTitle) != 0;
        run = program.Wait(100);
        output += run.output;
    }
    const std::string text = output.toStdString();
    ASSERT_TRUE(run.finished) << text;
    EXPECT_EQ(run.exitCode, 255) << text;
    EXPECT_EQ(text, "Corvex Pelta needs an X display (the \"offscreen\" platform has none); on a "
                    "machine without one run it under a virtual X server: xvfb-run -a -s "
                    "\"-screen 0 1280x1024x24\" corvexpelta ARGUMENTS\n");
    EXPECT_FALSE(windowSeen);
    // The command file never ran.
    EXPECT_FALSE(Exists(folder.Path("out.png")));
}

TEST(ProgramRun, TheWindowShowsTheFileAsTheExportDrawsItAndClosesWithCodeZero)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    XDisplay x;
    ASSERT_NE(x.Get(), nullptr);
    ASSERT_EQ(x.FindTitled(kTitle), Window(0)) << "another program window is open";

    Program program(folder.Dir());
    ASSERT_TRUE(program.Start({Plate()}));
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = x.FindTitled(kTitle)) != 0; }, 60000))
        << "no window titled " << kTitle;
    // The view's window is made once the layout settles: looked up anew.
    Window viewWindow = 0;
    // Once idle the view holds the plate; a picture twice alike is settled.
    QImage shown;
    const bool settled = WaitFor(
        [&]
        {
            viewWindow = x.LargestChild(window);
            QImage first = x.Grab(viewWindow);
            QThread::msleep(300);
            shown = x.Grab(viewWindow);
            if (shown.isNull())
                return false;
            const QRgb corner = shown.pixel(shown.width() - 1, shown.height() - 1);
            const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
            return !shown.isNull() && first == shown && corner != centre;
        },
        60000);
    ASSERT_TRUE(settled) << "the view never showed the plate";

    x.SendDelete(window);
    const Outcome run = program.Wait(60000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    // The export at the view's size draws what the window showed.
    WriteFile(folder.Path("batch.pxc"), "export image save \"same.png\", png, " +
                                            std::to_string(shown.width()) + ", " +
                                            std::to_string(shown.height()) + "\nexit\n");
    const Outcome batch = RunProgram(folder.Dir(), {Plate(), QStringLiteral("-c"),
                                                QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_EQ(batch.exitCode, 0) << batch.output.toStdString();
    QImage exported(QString::fromStdString(folder.Path("same.png")));
    ASSERT_EQ(exported.size(), shown.size());
    const double share = ShareDiffering(shown, exported.convertToFormat(QImage::Format_RGB32));
    EXPECT_LE(share, 0.005) << "share of differing pixels " << share;
}

// A batch that meets a failing "database add" with exit-on-error set ends
// at once with a failure code, even without "suppresserrordialog": the error
// box would otherwise hold the run until someone clicks it. The lines after
// the failure do not run, also with stop-on-error off.
TEST(ProgramRun, AFailedDatabaseAddWithExitOnErrorEndsTheRunNamingTheFile)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    const std::string missing = folder.Path("no-such-model.op2");
    WriteFile(folder.Path("batch.pxc"), "exitonerror on\ncommandfilestoponerror off\n"
                                        "project new\n"
                                        "database add \"" + missing + "\"\n"
                                        "export image save \"after.png\", png, 32, 24\n"
                                        "exit\n");
    Program program(folder.Dir());
    ASSERT_TRUE(program.Start({QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))}));
    const Outcome run = program.Wait(10000);
    ASSERT_TRUE(run.finished) << "still running after 10 s\n" << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QString::fromStdString("File \"" + missing + "\" does not exist")))
        << run.output.toStdString();
    EXPECT_FALSE(Exists(folder.Path("after.png")));
}

// Why a file is refused is said with its name: a folder, an unreadable
// file, a file no reader knows, a deck whose include file is missing.
TEST(ProgramRun, ARefusedFileIsNamedWithTheCause)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    const std::string directory = folder.Path("a-folder");
    QDir().mkpath(QString::fromStdString(directory));
    const std::string unknown = folder.Path("notes.zzq");
    WriteFile(unknown, "no model here\n");
    // The deck without the geometry it includes.
    const std::string deck = folder.Path("transient_solid_shell_bar.bdf");
    QFile::copy(QString::fromStdString(corvex_test::DataPath(
                    "nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.bdf")),
                QString::fromStdString(deck));
    ASSERT_TRUE(Exists(deck));
    // A step whose procedure lacks its data line: the kit says so, then
    // where, in lines of its own.
    const std::string frequency = folder.Path("no_data_line.inp");
    WriteFile(frequency, "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2, ELSET=T\n"
                         "1, 1, 2\n*STEP\n*FREQUENCY\n*END STEP\n");
    // A results file cut inside its element record.
    QFile whole(QString::fromStdString(corvex_test::DataPath("abaqus/hex_C3D8.fil")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const std::string cut = folder.Path("cut.fil");
    WriteFile(cut, whole.read(110).toStdString());
    struct Case
    {
        std::string file;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {directory, {"\"" + directory + "\" is a folder"}},
        {unknown, {"Unable to auto-detect interface type", unknown}},
        {deck, {"Error opening \"" + deck + "\"", "geom.inc"}},
        {frequency,
         {"Error opening \"" + frequency + "\"", "\nData line missing, keyword= FREQUENCY\n",
          "\ncard image:*END STEP"}},
        {cut, {"Error opening \"" + cut + "\"", "\nPremature EOF"}},
    };
    for (const Case& c : cases)
    {
        WriteFile(folder.Path("batch.pxc"), "exitonerror on\nproject new\n"
                                            "database add \"" + c.file + "\"\nexit\n");
        Program program(folder.Dir());
        ASSERT_TRUE(program.Start({QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))}));
        const Outcome run = program.Wait(30000);
        ASSERT_TRUE(run.finished) << c.file;
        EXPECT_EQ(run.exitCode, 1) << c.file << "\n" << run.output.toStdString();
        for (const std::string& text : c.said)
            EXPECT_TRUE(run.output.contains(QString::fromStdString(text)))
                << text << "\n" << run.output.toStdString();
    }
}

// A command file that ends with "exit" ends the program with code 0 even
// when an earlier command failed and the file went on past it.
TEST(ProgramRun, AFileEndingInExitEndsWithZeroAfterAToleratedError)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    WriteFile(folder.Path("batch.pxc"), "suppresserrordialog on\ncommandfilestoponerror off\n"
                                        "case activate \"no such case\"\nexit\n");
    Program program(folder.Dir());
    ASSERT_TRUE(program.Start({Plate(), QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))}));
    const Outcome run = program.Wait(30000);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("ERROR"))) << run.output.toStdString();
}

// The batch script the README shows, as shipped, run where it lies: a
// copy of the examples folder, so its relative names work as they would.
TEST(ProgramRun, TheShippedBatchScriptWritesItsPictureAndEndsWithZero)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    for (const char* name : {"batch.pxc", "plate.xjf"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath(name)),
                                QString::fromStdString(folder.Path(name))))
            << name;
    const Outcome run =
        RunProgram(folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("ERROR"))) << run.output.toStdString();
    QImage image(QString::fromStdString(folder.Path("plate-fringes.png")));
    ASSERT_FALSE(image.isNull()) << run.output.toStdString();
    EXPECT_EQ(image.size(), QSize(800, 600));
    // Fringes: red at the top of the scale and blue at its bottom are both
    // on the plate.
    bool red = false, blue = false;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 100; x < image.width(); x += 2)
        {
            const QColor c = image.pixelColor(x, y);
            red = red || (c.red() > 60 && c.red() > 4 * (c.green() + c.blue()));
            blue = blue || (c.blue() > 60 && c.blue() > 4 * (c.red() + c.green()));
        }
    EXPECT_TRUE(red && blue);

    // Above the legend's bar, four separate lines of white text: the view's
    // title, its case line, the legend's result name and its usage. A case
    // line drawn over the legend's name leaves three.
    int barTop = -1;
    for (int y = 0; y < image.height() && barTop < 0; ++y)
    {
        const QColor c = image.pixelColor(20, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            barTop = y;
    }
    ASSERT_GT(barTop, 0);
    int bands = 0;
    std::string bandRows;
    bool inText = false;
    for (int y = 0; y + 2 < barTop; ++y) // not the bar's outline
    {
        bool text = false;
        for (int x = 10; x < 45 && !text; ++x)
        {
            const QColor c = image.pixelColor(x, y);
            text = c.red() > 150 && c.green() > 150 && c.blue() > 150;
        }
        bands += text && !inText ? 1 : 0;
        if (text && !inText)
            bandRows += std::to_string(y) + " ";
        inText = text;
    }
    EXPECT_EQ(bands, 4) << "bar top at " << barTop << " " << bandRows;
}

// "part mesh on" in a batch right after the file is opened (nothing is
// selected) draws the mesh lines of the plate: white lines across the red
// plate, none without the command.
TEST(ProgramRun, PartMeshOnInABatchDrawsTheMeshLines)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    auto whiteOnPlate = [&](const std::string& extra, const std::string& name) -> int
    {
        WriteFile(folder.Path("batch.pxc"),
                  PlateBatchStart() + extra + "export image save \"" + folder.Path(name) +
                      "\", png, 400, 300\nexit\n");
        const Outcome run = RunProgram(folder.Dir(), {QStringLiteral("-c"),
                                                      QString::fromStdString(folder.Path("batch.pxc"))});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        QImage image(QString::fromStdString(folder.Path(name)));
        if (image.isNull())
            return -1;
        int white = 0;
        // The middle of the view, clear of the legend and the texts.
        for (int y = 100; y < 250; ++y)
            for (int x = 150; x < 330; ++x)
            {
                const QColor c = image.pixelColor(x, y);
                white += c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
            }
        return white;
    };
    EXPECT_EQ(whiteOnPlate("", "plain.png"), 0);
    EXPECT_GT(whiteOnPlate("part mesh on\n", "mesh.png"), 200);
}

// A workspace saved with fringes and opened again shows the fringe legend
// as before: its bar runs from red to blue at the left edge.
TEST(ProgramRun, AReopenedWorkspaceShowsItsFringeLegend)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    const std::string project = folder.Path("fringes.pxp");
    WriteFile(folder.Path("batch.pxc"),
              PlateBatchStart() + "result fringes \"Von Mises stress\"\n"
              "export image save \"" + folder.Path("before.png") + "\", png, 400, 300\n"
              "project saveas \"" + project + "\"\n"
              "project open \"" + project + "\"\n"
              "export image save \"" + folder.Path("after.png") + "\", png, 400, 300\nexit\n");
    const Outcome run =
        RunProgram(folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const char* name : {"before.png", "after.png"})
    {
        QImage image(QString::fromStdString(folder.Path(name)));
        ASSERT_FALSE(image.isNull()) << name;
        bool red = false, blue = false;
        for (int y = 0; y < image.height(); ++y)
        {
            const QColor c = image.pixelColor(20, y);
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
        }
        EXPECT_TRUE(red && blue) << name;
    }
}

// A picture narrower than the window keeps the width the window shows: the
// plate, framed in the wide window, is not cut at the picture's sides.
TEST(ProgramRun, ANarrowPictureKeepsTheModelInside)
{
    PROGRAM_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program");
    WriteFile(folder.Path("batch.pxc"), "suppresserrordialog on\nexitonerror on\nview frame\n"
                                        "export image save \"narrow.png\", png, 150, 300\nexit\n");
    const Outcome run = RunProgram(folder.Dir(), {Plate(), QStringLiteral("-c"),
                                                  QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    QImage image(QString::fromStdString(folder.Path("narrow.png")));
    ASSERT_EQ(image.size(), QSize(150, 300)) << run.output.toStdString();
    const QRgb background = image.pixel(149, 299);
    int plateRows = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        EXPECT_EQ(image.pixel(149, y), background) << "right edge, row " << y;
        plateRows += image.pixel(75, y) != background ? 1 : 0;
    }
    EXPECT_GT(plateRows, 20); // the plate is there, in the middle
}

} // namespace test_program_run
