// The custom legends dialog as a user meets it in the program: the command
// of a command file opens it modally and waits for it; F1 in it shows its
// page of the help set; a stored legend picked and applied there colours the
// exported picture, and stays on the model through a project save and open.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Xlib after Qt: its macros (KeyPress, None) clash with Qt's names.
#include "program_custom_legends_dialog.h"
#include "program_x11.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace test_program_custom_legends
{
using program_x11::FindWindow;
using program_x11::SendKey;
using program_x11::WaitFor;
using program_x11::WaitForWindow;

class CustomLegendProgram : public ::testing::Test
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
        m_folder.reset(new corvex_test::TempFolder("program_custom_legends"));
        m_home = QString::fromStdString(m_folder->Dir());
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        ASSERT_EQ(FindWindow(m_display, DefaultRootWindow(m_display), "Custom Legends"), Window(0))
            << "another dialog is open";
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
            XCloseDisplay(m_display);
    }

    void Write(const QString& name, const QString& text)
    {
        QFile file(m_home + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLocal8Bit());
    }

    void Start(const QString& commands)
    {
        Write(QStringLiteral("batch.pxc"), commands);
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
    QProcess m_program;
};

const char* const kOpenPlate = "project new\n"
                               "database add \"plate.xjf\"\n"
                               "case activeselect\n"
                               "case database \"plate.xjf\"\n"
                               "result fringes \"Von Mises stress\"\n"
                               "scalar usecustomlegend on\n";

TEST_F(CustomLegendProgram, TheCommandWaitsForTheDialogWhoseF1ShowsItsPage)
{
    // A help folder whose viewer writes what it was started with.
    const QString doc = m_home + QStringLiteral("/doc/");
    ASSERT_TRUE(QDir().mkpath(doc));
    for (const char* name : {"index.html", "CorvexPelta.adp", "objectclasses.html", "dialogs.html",
                             "commands.html", "dialog_NGCustomLegendsDialog.html"})
        Write(QStringLiteral("doc/") + QLatin1String(name), QString());
    const QString log = m_home + QStringLiteral("/viewer.log");
    Write(QStringLiteral("doc/assistant"),
          QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"%1.tmp\"; done\n"
                         "mv \"%1.tmp\" \"%1\"\n")
              .arg(log));
    QFile(doc + QStringLiteral("assistant"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Start(QString::fromLatin1(kOpenPlate) +
          QStringLiteral("scalar customlegenddialog\n"
                         "export image save \"after.png\", png, 160, 120\nexit\n"));
    const Window dialog = WaitForWindow(m_display, "Custom Legends");
    ASSERT_NE(dialog, Window(0)) << Output();
    // Still open and waiting: the command file has not gone on.
    QThread::msleep(500);
    EXPECT_EQ(m_program.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(m_home + QStringLiteral("/after.png")));

    EXPECT_TRUE(WaitFor(
        [&]
        {
            SendKey(m_display, dialog, XK_F1);
            return WaitFor([&] { return QFile::exists(log); }, 1500);
        },
        20000));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).trimmed().split('\n');
    EXPECT_EQ(lines, QStringList({QStringLiteral("-profile"), doc + QStringLiteral("CorvexPelta.adp"),
                                  doc + QStringLiteral("dialog_NGCustomLegendsDialog.html")}));

    // Closing it lets the command file go on to its end.
    SendKey(m_display, dialog, XK_Escape);
    ASSERT_TRUE(m_program.waitForFinished(600000));
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(m_home + QStringLiteral("/after.png")));
}

// Pixels of a clear magenta: no colour of the default legend.
int MagentaPixels(const QString& path)
{
    QImage image(path);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > qGreen(p) + 60 && qBlue(p) > qGreen(p) + 60)
                ++count;
        }
    return count;
}

TEST_F(CustomLegendProgram, AStoredLegendAppliedThereColoursThePictureAndStaysWithTheProject)
{
    // One stored legend: a single magenta level over the stress range of
    // the plate's first time (0 to 50).
    Write(QStringLiteral(".CorvexPeltaCustomLegends.xml"),
          QStringLiteral("<?xml version=\"1.0\" ?>\n<CorvexPeltaCustomLegends>\n"
                         "  <Legend Name=\"Magenta\" Min=\"0\" Max=\"50\">\n"
                         "    <Level Min=\"0\" Max=\"50\" R=\"255\" G=\"0\" B=\"255\"/>\n"
                         "  </Legend>\n</CorvexPeltaCustomLegends>\n"));
    Start(QString::fromLatin1(kOpenPlate) +
          QStringLiteral("export image save \"before.png\", png, 320, 240\n"
                         "scalar customlegenddialog\n"
                         "export image save \"after.png\", png, 320, 240\n"
                         "project saveas \"legend.pxp\"\n"
                         "project new\n"
                         "project open \"legend.pxp\"\n"
                         "export image save \"reopened.png\", png, 320, 240\n"
                         "exit\n"));
    const Window dialog = WaitForWindow(m_display, "Custom Legends");
    ASSERT_NE(dialog, Window(0)) << Output();
    program_custom_legends_dialog::PickFirstStoredLegendAndApply(m_display, dialog, 10000);
    ASSERT_TRUE(m_program.waitForFinished(600000)) << Output();
    const std::string output = Output();
    ASSERT_EQ(m_program.exitCode(), 0) << output;

    EXPECT_EQ(MagentaPixels(m_home + QStringLiteral("/before.png")), 0);
    // The model and the legend's bar: a good share of the picture, the
    // same after the project was saved and opened again.
    const int after = MagentaPixels(m_home + QStringLiteral("/after.png"));
    EXPECT_GT(after, 2000) << output;
    EXPECT_EQ(MagentaPixels(m_home + QStringLiteral("/reopened.png")), after) << output;
}
} // namespace test_program_custom_legends
