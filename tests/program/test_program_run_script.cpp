// The README's run command, scripts/run.sh, as a user types it from the
// checkout: it builds the help folder with the program, points the program
// at its own folder (where the help folder is), and hands a relative command
// file on as the path the user meant. The script runs in a copy of the
// checkout's layout where the build tools and the program are stand-ins that
// write down what they were given.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace test_program_run_script
{
bool WriteScript(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class RunScript : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_root = QDir(QString::fromStdString(m_folder.Dir())).absolutePath() +
                 QStringLiteral("/checkout");
        const QString source =
            QFileInfo(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")))
                .absoluteDir()
                .absolutePath() +
            QStringLiteral("/../scripts/run.sh");
        ASSERT_TRUE(QFileInfo::exists(source)) << source.toStdString();
        for (const char* dir : {"/scripts", "/examples", "/sub", "/tools", "/build-release/app"})
            ASSERT_TRUE(QDir().mkpath(m_root + QLatin1String(dir)));
        ASSERT_TRUE(QFile::copy(source, m_root + QStringLiteral("/scripts/run.sh")));
        ASSERT_TRUE(WriteScript(m_root + QStringLiteral("/scripts/install-deps.sh"),
                                QStringLiteral("#!/bin/sh\nexit 0\n")));
        // The build tools: cmake does nothing; ninja lists the help target
        // and writes down what it builds.
        ASSERT_TRUE(WriteScript(m_root + QStringLiteral("/tools/cmake"),
                                QStringLiteral("#!/bin/sh\nexit 0\n")));
        ASSERT_TRUE(WriteScript(
            m_root + QStringLiteral("/tools/ninja"),
            QStringLiteral("#!/bin/sh\ncase \"$*\" in *\"-t targets\"*) "
                           "echo 'corvexpelta: phony'; echo 'corvex_help: phony'; exit 0;; esac\n"
                           "echo \"$@\" >> \"%1/ninja.log\"\n")
                .arg(m_root)));
        // The program: its home, working folder and arguments, one a line.
        ASSERT_TRUE(WriteScript(m_root + QStringLiteral("/build-release/app/corvexpelta"),
                                QStringLiteral("#!/bin/sh\n{ echo \"$CORVEXPELTA_HOME\"; pwd; "
                                               "for a in \"$@\"; do echo \"$a\"; done; } > "
                                               "\"%1/program.log\"\n")
                                    .arg(m_root)));
    }

    // The script started from the folder, as bash scripts/run.sh ARGUMENTS;
    // the program's lines, empty when it did not run.
    QStringList Run(const QString& from, const QStringList& arguments,
                    const QString& script = QStringLiteral("scripts/run.sh"))
    {
        QFile::remove(m_root + QStringLiteral("/program.log"));
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"),
                   m_root + QStringLiteral("/tools:") + env.value(QStringLiteral("PATH")));
        // A display is named, so the script starts the program itself.
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        env.insert(QStringLiteral("CORVEXPELTA_HOME"), QStringLiteral("/somewhere/else"));
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(from);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("bash"), QStringList{script} + arguments);
        if (!shell.waitForFinished(600000))
        {
            shell.kill();
            shell.waitForFinished(5000);
        }
        m_output = QString::fromUtf8(shell.readAll()).toStdString();
        const QString log = ReadText(m_root + QStringLiteral("/program.log"));
        return log.isEmpty() ? QStringList() : log.trimmed().split(QLatin1Char('\n'));
    }

    corvex_test::TempFolder m_folder{"run_script"};
    QString m_root;
    std::string m_output;
};
} // namespace test_program_run_script

using namespace test_program_run_script;

TEST_F(RunScript, BuildsTheHelpFolderAndStartsTheProgramFromItsOwnFolder)
{
    const QStringList lines = Run(m_root, {});
    ASSERT_EQ(lines.size(), 3) << m_output;
    // The program's folder, where the help folder is built, whatever the
    // caller had set.
    EXPECT_EQ(lines[0], m_root + QStringLiteral("/build-release/app"));
    EXPECT_EQ(lines[2], m_root + QStringLiteral("/examples/plate.xjf"));
    const QString built = ReadText(m_root + QStringLiteral("/ninja.log"));
    EXPECT_TRUE(built.contains(QStringLiteral("corvexpelta corvex_help"))) << built.toStdString();
}

TEST_F(RunScript, ARelativeCommandFileMeansThePathTheUserTyped)
{
    const QString plate = m_root + QStringLiteral("/examples/plate.xjf");
    const struct
    {
        const char* name;
        QString from;
        QStringList arguments;
        QStringList expected; // the arguments after the example
    } cases[] = {
        {"from the checkout",
         m_root,
         {"-c", "examples/batch.pxc"},
         {"-c", m_root + "/examples/batch.pxc"}},
        {"from a sub-folder",
         m_root + "/sub",
         {"-C", "../run.pxc"},
         {"-C", m_root + "/sub/../run.pxc"}},
        {"an option between",
         m_root,
         {"-c", "-debug", "a.pxc"},
         {"-c", "-debug", m_root + "/a.pxc"}},
        {"against -dir",
         m_root,
         {"-dir", "sub", "-c", "b.pxc"},
         {"-dir", "sub", "-c", m_root + "/sub/b.pxc"}},
        {"absolute as it is", m_root, {"-c", "/tmp/x.pxc"}, {"-c", "/tmp/x.pxc"}},
        {"a file to open stays", m_root, {"model.xjf"}, {"model.xjf"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QStringList lines = Run(c.from, c.arguments,
                                      c.from == m_root ? QStringLiteral("scripts/run.sh")
                                                       : QStringLiteral("../scripts/run.sh"));
        ASSERT_EQ(lines.size(), 3 + c.expected.size()) << m_output;
        EXPECT_EQ(lines[1], c.from);
        EXPECT_EQ(lines[2], plate);
        EXPECT_EQ(lines.mid(3), c.expected);
    }
}
