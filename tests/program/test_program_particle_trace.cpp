// The program on the X display running a command file that seeds a box of
// particle traces in a generated block: the traces are drawn, and their
// export holds the eight traces of the box.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "../app/particle_block.h"
#include "program_process.h"

#include <QImage>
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
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    const std::string& output = run.output;
    ASSERT_EQ(run.exitCode, 0) << output;
    EXPECT_NE(output.find("Created new particle trace \"T\""), std::string::npos) << output;
    EXPECT_NE(output.find("Particle trace data exported to file \"traces.txt\"."),
              std::string::npos)
        << output;

    // The file holds the eight traces of the box, as the command in process
    // writes them.
    const std::string traces = ReadFile(folder.Path("traces.txt"));
    EXPECT_EQ(traces, ReadFile(corvex_test::DataPath("particle/block_box_traces.txt")));

    // The traces are drawn: the picture with them is not the one after
    // they were deleted (the parts stay drawn as outlines in both).
    QImage before(QString::fromStdString(folder.Path("without.png")));
    QImage after(QString::fromStdString(folder.Path("with.png")));
    ASSERT_FALSE(before.isNull()) << output;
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
