// The help folder the build puts beside the program, as a user's F1 meets
// it: every page its profile names is there and in the viewer's help
// collection, and the folder's viewer hands the program's requests to Qt 5's
// Assistant as the collection's pages.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdlib>
#include <string>

// Xlib after Qt: its macros (KeyPress, None) clash with Qt's names.
#include "program_x11.h"

namespace test_program_help_folder
{
// The folder "doc" beside the built program.
QString HelpFolder()
{
    return QFileInfo(QStringLiteral(CORVEX_PROGRAM_PATH)).absolutePath() + QStringLiteral("/doc/");
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Every page the profile refers to (contents, keywords, start and about
// pages, pictures), without anchors.
QSet<QString> ProfilePages(const QString& profile, QString* error)
{
    QFile file(profile);
    QSet<QString> pages;
    if (!file.open(QIODevice::ReadOnly))
    {
        *error = QStringLiteral("cannot open ") + profile;
        return pages;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const char* name : {"ref", "icon"})
            if (xml.attributes().hasAttribute(QLatin1String(name)))
                pages.insert(
                    xml.attributes().value(QLatin1String(name)).toString().section('#', 0, 0));
        const QString property = xml.attributes().value(QStringLiteral("name")).toString();
        if (xml.name() == QLatin1String("property") &&
            (property == QLatin1String("startpage") || property == QLatin1String("abouturl") ||
             property == QLatin1String("applicationicon")))
            pages.insert(xml.readElementText().trimmed());
    }
    if (xml.hasError())
        *error = xml.errorString();
    return pages;
}

TEST(ProgramHelpFolder, EveryPageTheProfileNamesIsThereAndInTheCollection)
{
    const QString doc = HelpFolder();
    // The files the main window requires before it starts the viewer.
    for (const char* name : {"assistant", "index.html", "CorvexPelta.adp", "objectclasses.html",
                             "dialogs.html", "commands.html"})
        EXPECT_TRUE(QFileInfo::exists(doc + QLatin1String(name))) << name;
    EXPECT_TRUE(QFileInfo(doc + QStringLiteral("assistant")).isExecutable());

    QString error;
    const QSet<QString> pages = ProfilePages(doc + QStringLiteral("CorvexPelta.adp"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The hand-written chapters and the panes' F1 pages are among them.
    for (const char* page :
         {"index.html", "about_help.html", "supported_formats.html", "troubleshooting.html",
          "graphics.html", "viewports_window.html", "workspace_window.html",
          "selection_window.html", "commands_window.html", "properties_window.html",
          "dialog_NGCustomLegendsDialog.html", "images/help.png", "images/handbook.png"})
        EXPECT_TRUE(pages.contains(QLatin1String(page))) << page;

    // Each page is there, and so is every picture and page it shows or
    // links to.
    QSet<QString> needed = pages;
    const QRegularExpression link(QStringLiteral("(?:src|href)=\"([^\"#:]+)[\"#]"));
    for (const QString& page : pages)
    {
        if (!page.endsWith(QLatin1String(".html")))
            continue;
        auto it = link.globalMatch(ReadText(doc + page));
        while (it.hasNext())
            needed.insert(it.next().captured(1));
    }
    for (const QString& file : needed)
        EXPECT_TRUE(QFileInfo(doc + file).isFile()) << file.toStdString();

    // The viewer's collection registers the set, which holds the same files.
    const std::string listing = corvex_test::Capture(
        "/usr/bin/python3 -c \"import sqlite3,sys\n"
        "c=sqlite3.connect(sys.argv[1])\n"
        "print('\\n'.join(r[0] for r in c.execute('select FilePath from NamespaceTable')))\n"
        "c=sqlite3.connect(sys.argv[2])\n"
        "print('\\n'.join(r[0] for r in c.execute('select Name from FileNameTable')))\" '" +
        (doc + QStringLiteral("CorvexPelta.qhc")).toStdString() + "' '" +
        (doc + QStringLiteral("CorvexPelta.qch")).toStdString() + "'");
    const QStringList files = QString::fromStdString(listing).split('\n');
    ASSERT_FALSE(files.isEmpty());
    EXPECT_TRUE(files.first().endsWith(QLatin1String("CorvexPelta.qch"))) << listing;
    for (const QString& file : needed)
        EXPECT_TRUE(files.contains(file)) << file.toStdString();
}

// The folder's viewer with Qt's Assistant swapped for a fake that writes
// what it was given: its arguments, one per line, then what reached its
// standard input.
TEST(ProgramHelpFolder, TheViewerShowsTheRequestedPagesOfTheCollection)
{
    corvex_test::TempFolder folder("program_help_folder");
    const QString home = QString::fromStdString(folder.Dir());
    const QString doc = home + QStringLiteral("/doc/");
    ASSERT_TRUE(QDir().mkpath(doc));
    QString script = ReadText(HelpFolder() + QStringLiteral("assistant"));
    const QRegularExpression viewer(QStringLiteral("exec \"([^\"]+)\""));
    const QRegularExpressionMatch found = viewer.match(script);
    ASSERT_TRUE(found.hasMatch()) << script.toStdString();
    EXPECT_TRUE(QFileInfo(found.captured(1)).isExecutable()) << found.captured(1).toStdString();
    const QString log = home + QStringLiteral("/viewer.log");
    const QString fake = home + QStringLiteral("/fake-viewer");
    {
        QFile file(fake);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << log
                           << "'; done\necho -- >> '" << log << "'\ncat >> '" << log << "'\n";
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    script.replace(found.capturedStart(1), found.capturedLength(1), fake);
    {
        QFile file(doc + QStringLiteral("assistant"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toLocal8Bit());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // As the program starts it: the profile, then a page as a full path;
    // later pages on standard input. A ";" would start a second command of
    // the viewer's remote control.
    QProcess run;
    run.setWorkingDirectory(doc);
    run.start(doc + QStringLiteral("assistant"),
              {QStringLiteral("-profile"), doc + QStringLiteral("CorvexPelta.adp"),
               doc + QStringLiteral("dialog_NGPrintDialog.html")});
    ASSERT_TRUE(run.waitForStarted(5000));
    run.write((doc + QStringLiteral("graphics.html#gl\n")).toLocal8Bit());
    run.write((doc + QStringLiteral("index.html;quit\n")).toLocal8Bit());
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);

    const QString url = QStringLiteral("qthelp://org.corvexpelta.help/doc/");
    const QStringList expected{QStringLiteral("-collectionFile"),
                               doc + QStringLiteral("CorvexPelta.qhc"),
                               QStringLiteral("-showUrl"),
                               url + QStringLiteral("dialog_NGPrintDialog.html"),
                               QStringLiteral("-enableRemoteControl"),
                               QStringLiteral("--"),
                               QStringLiteral("setSource ") + url +
                                   QStringLiteral("graphics.html#gl"),
                               QStringLiteral("setSource ") + url + QStringLiteral("index.htmlquit")};
    EXPECT_EQ(ReadText(log).trimmed().split('\n'), expected) << ReadText(log).toStdString();
}
// The folder's viewer as it is: Qt 5's Assistant opens its window on the
// collection, and goes when the process the program started is stopped.
TEST(ProgramHelpFolder, TheViewerOpensTheCollectionInQtAssistant)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !name[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_help_viewer");
    const QString home = QString::fromStdString(folder.Dir());
    const QString doc = HelpFolder();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const char* title = "Corvex Pelta Help";
    ASSERT_EQ(program_x11::FindWindow(display, DefaultRootWindow(display), title), Window(0))
        << "another help viewer is open";

    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The viewer keeps its cache of the collection under the user's folders.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QLatin1String(variable), home);
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(doc);
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    viewer.start(doc + QStringLiteral("assistant"),
                 {QStringLiteral("-profile"), doc + QStringLiteral("CorvexPelta.adp"),
                  doc + QStringLiteral("graphics.html")});
    ASSERT_TRUE(viewer.waitForStarted(10000));
    const Window window = program_x11::WaitForWindow(display, title, 30000);
    const bool running = viewer.state() == QProcess::Running;
    viewer.kill();
    const bool ended = viewer.waitForFinished(10000);
    const std::string output = viewer.readAll().toStdString();
    EXPECT_TRUE(program_x11::WaitFor(
        [&] { return program_x11::FindWindow(display, DefaultRootWindow(display), title) == 0; },
        10000));
    XCloseDisplay(display);
    EXPECT_NE(window, Window(0)) << output;
    EXPECT_TRUE(running) << output;
    EXPECT_TRUE(ended);
}
} // namespace test_program_help_folder
