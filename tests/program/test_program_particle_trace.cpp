// The program on the X display running a command file that seeds a box of
// particle traces in a generated block: the traces are drawn, and their
// export holds the eight traces of the box.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "../app/particle_block.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_particle_trace
{

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program run on the command file in the folder: its exit code (-1000
// when it did not end normally) and its output.
int RunBatch(const std::string& folder, const std::string& batch, QString* output)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(CORVEX_PROGRAM_PATH),
                  {QStringLiteral("-c"), QString::fromStdString(batch)});
    if (!process.waitForStarted(10000))
        return -1000;
    const bool finished = process.waitForFinished(120000);
    *output = QString::fromLocal8Bit(process.readAll());
    if (!finished)
    {
        process.kill();
        process.waitForFinished(5000);
        return -1000;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
}

TEST(ProgramParticleTrace, ABoxOfTracesIsDrawnAndExportedAsEightTraces)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-particle");
    std::ofstream(folder.Path("block.xjf")) << particle_block::BlockText(false);
    // The commands work in the command file's folder.
    std::ofstream(folder.Path("batch.pxc")) << "suppresserrordialog on\n"
                                               "exitonerror on\n"
                                               "project new\n"
                                               "database add \"block.xjf\"\n"
                                               "case activeselect\n"
                                               "case database block\n"
                                               "particletrace new T, box\n"
                                               "particletrace exportdata \"traces.txt\"\n"
                                               "export image save \"with.png\", png, 320, 240\n"
                                               "particletrace delete T\n"
                                               "export image save \"without.png\", png, 320, 240\n"
                                               "exit\n";
    QString output;
    const int code = RunBatch(folder.Dir(), folder.Path("batch.pxc"), &output);
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Created new particle trace \"T\"")))
        << output.toStdString();
    EXPECT_TRUE(
        output.contains(QStringLiteral("Particle trace data exported to file \"traces.txt\".")))
        << output.toStdString();

    // The file holds the eight traces of the box, as the command in process
    // writes them.
    const std::string traces = ReadFile(folder.Path("traces.txt"));
    EXPECT_EQ(traces, ReadFile(corvex_test::DataPath("particle/block_box_traces.txt")));

    // The traces are drawn: the picture with them is not the one after
    // they were deleted (the parts stay drawn as outlines in both).
    QImage before(QString::fromStdString(folder.Path("without.png")));
    QImage after(QString::fromStdString(folder.Path("with.png")));
    ASSERT_FALSE(before.isNull()) << output.toStdString();
    ASSERT_EQ(after.size(), before.size());
    before = before.convertToFormat(QImage::Format_RGB32);
    after = after.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++differing;
    EXPECT_GT(differing, 50);
}

} // namespace test_program_particle_trace
