// The program on the X display running a command file that seeds a box of
// particle traces in a generated block: the traces are drawn, their export
// holds the eight traces of the box, and a clip plane cuts them; a still
// picture shows a trace whole.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "../app/particle_block.h"
#include "program_exports_support.h"
#include "program_process.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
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

// The program run on a command file beside the generated block (with the
// pressure result when asked), opened into the active case: the commands
// work in the command file's folder, then the program ends.
program_process::Outcome RunOnBlock(corvex_test::TempFolder& folder, bool pressure,
                                    const std::string& commands)
{
    std::ofstream(folder.Path("block.xjf")) << particle_block::BlockText(pressure);
    return program_exports_support::RunOpened(folder, "block.xjf", "", commands);
}

// Pixels of rows [y0, y1) that differ between two pictures of one size.
int Differing(const QImage& a, const QImage& b, int y0, int y1)
{
    const QImage p = a.convertToFormat(QImage::Format_RGB32);
    const QImage q = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < p.width(); ++x)
            count += p.pixel(x, y) != q.pixel(x, y) ? 1 : 0;
    return count;
}

TEST(ProgramParticleTrace, ABoxOfTracesIsDrawnAndExportedAsEightTraces)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-particle");
    const program_process::Outcome run =
        RunOnBlock(folder, false,
                   "particletrace new T, box\n"
                   "particletrace exportdata \"traces.txt\"\n"
                   "export image save \"with.png\", png, 320, 240\n"
                   "particletrace delete T\n"
                   "export image save \"without.png\", png, 320, 240\n");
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
    EXPECT_GT(Differing(before, after, 0, before.height()), 50);
}

// A cut plane at z = 5 that clips, seen from the front: the upper traces
// of the box (z = 7.5) stay drawn, the lower ones (z = 2.5) are cut away
// with the lower half of the block, as lines and as comets.
TEST(ProgramParticleTrace, AClipPlaneCutsTheTracesBelowIt)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-particle-clip");
    const program_process::Outcome run =
        RunOnBlock(folder, false,
                   "view viewfrom 0 -1 0\n"
                   "view frame\n"
                   "particletrace new T, box\n"
                   "cutplane new \"C\"\n"
                   "cutplane point 5 5 5\n"
                   "cutplane normal 0 0 1\n"
                   "cutplane show plane off\n"
                   "cutplane clip on\n"
                   "export image save \"lines.png\", png, 400, 300\n"
                   "particletrace drawstyle comets\n"
                   "export image save \"comets.png\", png, 400, 300\n"
                   "particletrace delete T\n"
                   "export image save \"none.png\", png, 400, 300\n");
    const std::string& output = run.output;
    ASSERT_EQ(run.exitCode, 0) << output;
    QImage none(QString::fromStdString(folder.Path("none.png")));
    ASSERT_FALSE(none.isNull()) << output;
    // The plane passes the middle of the block, which fills the middle of
    // the picture.
    const int middle = none.height() / 2;
    for (const char* name : {"lines.png", "comets.png"})
    {
        SCOPED_TRACE(name);
        const QImage traces(QString::fromStdString(folder.Path(name)));
        ASSERT_EQ(traces.size(), none.size());
        EXPECT_GT(Differing(traces, none, 0, middle), 10);
        EXPECT_EQ(Differing(traces, none, middle, none.height()), 0);
    }
}

// A still picture has no trace time: a trace shown with the default
// incremental attribute stands whole, as with the attribute off, also a
// transient one. The trace seeded at x = 1 at the state's time 1 runs back
// to x = 0 and on to x = 10; it was cut at the state's time, one tenth of it
// drawn.
TEST(ProgramParticleTrace, AStillPictureShowsAnIncrementalTraceWhole)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const char* transient : {"off", "on"})
    {
        SCOPED_TRACE(std::string("transient ") + transient);
        corvex_test::TempFolder folder("program-particle-still");
        const program_process::Outcome run =
            RunOnBlock(folder, false,
                       std::string("view viewfrom 0 0 1\n"
                                   "view frame\n"
                                   "particletrace new T, basic\n"
                                   "particletrace singlepos 1 5 5\n"
                                   "particletrace vector \"Velocity\"\n"
                                   "particletrace linewidth 4\n"
                                   "particletrace transient ") +
                           transient +
                           "\n"
                           "export image save \"incremental.png\", png, 320, 240\n"
                           "particletrace incremental off\n"
                           "export image save \"whole.png\", png, 320, 240\n"
                           "particletrace delete T\n"
                           "export image save \"none.png\", png, 320, 240\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const QImage incremental(QString::fromStdString(folder.Path("incremental.png")));
        const QImage whole(QString::fromStdString(folder.Path("whole.png")));
        const QImage none(QString::fromStdString(folder.Path("none.png")));
        ASSERT_FALSE(none.isNull()) << run.output;
        ASSERT_EQ(incremental.size(), none.size());
        ASSERT_EQ(whole.size(), none.size());
        // The whole trace is there to be seen, and the incremental one is it.
        EXPECT_GT(Differing(whole, none, 0, none.height()), 300);
        EXPECT_EQ(Differing(incremental, whole, 0, none.height()), 0);
    }
}

// Hue sixths (0 red, 1 yellow, 2 green, 3 cyan, 4 blue, 5 magenta) of the
// saturated pixels between x0 and x1, with at least 20 pixels each.
std::set<int> HueSixths(const QImage& image, int x0, int x1)
{
    std::map<int, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
        {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            if (c.hsvSaturation() > 150 && c.value() > 100)
                ++counts[((c.hsvHue() + 30) / 60) % 6];
        }
    std::set<int> out;
    for (const auto& kv : counts)
        if (kv.second >= 20)
            out.insert(kv.first);
    return out;
}

// A trace mapped with a pressure that runs from 1 to 10 along it takes the
// legend's bands: as lines each vertex has the legend texture's coordinate
// (the lines were one colour, the last point's), and the tubes look up
// the texture with their coordinates (they were grey-white). Seen from
// above, the only other saturated pixels are the red outline of the block.
TEST(ProgramParticleTrace, AMappedTraceShowsTheLegendsBandsAsLinesAndAsTubes)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-particle-bands");
    const program_process::Outcome run =
        RunOnBlock(folder, true,
                   "view viewfrom 0 0 1\n"
                   "view frame\n"
                   "particletrace new T, basic\n"
                   "particletrace singlepos 1 5 5\n"
                   "particletrace backward off\n"
                   "particletrace incremental off\n"
                   "particletrace map scalar \"Pressure\"\n"
                   "particletrace linewidth 5\n"
                   "export image save \"lines.png\", png, 800, 600\n"
                   "particletrace draw3d on\n"
                   "export image save \"tubes.png\", png, 800, 600\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"lines.png", "tubes.png"})
    {
        SCOPED_TRACE(name);
        const QImage picture(QString::fromStdString(folder.Path(name)));
        ASSERT_FALSE(picture.isNull()) << run.output;
        // Between the parts' bar on the left and the legend on the right.
        const std::set<int> hues = HueSixths(picture, 100, 700);
        EXPECT_TRUE(hues.count(1) && hues.count(2) && hues.count(3))
            << "hue sixths " << ::testing::PrintToString(hues);
    }
}

// The mapped value at the seed in a trace export, NaN when no row is there.
double SeedValue(const std::string& text, const std::string& seed)
{
    const size_t at = text.find(seed);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(text.c_str() + at + seed.size(), nullptr);
}

// Switching the interpolation norm recomputes the trace at once: the
// seed (1, 5, 5) of the block with pressure = x maps the inverse-distance
// value of norm 1, 10·51/(51 + 131), and after the switch the one of norm
// 2, 10·51²/(51² + 131²) (the old value stayed until another setting
// changed).
TEST(ProgramParticleTrace, SwitchingTheNormRecomputesTheTraceAtOnce)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-particle-norm");
    const program_process::Outcome run = RunOnBlock(folder, true,
                                                    "particletrace new T, basic\n"
                                                    "particletrace singlepos 1 5 5\n"
                                                    "particletrace map scalar \"Pressure\"\n"
                                                    "particletrace exportdata \"norm1.txt\"\n"
                                                    "particletrace norm squareeuclidean\n"
                                                    "particletrace exportdata \"norm2.txt\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string norm1 = ReadFile(folder.Path("norm1.txt"));
    const std::string norm2 = ReadFile(folder.Path("norm2.txt"));
    EXPECT_NEAR(SeedValue(norm1, "<1 5 5>"), 510.0 / 182.0, 1e-4) << norm1;
    EXPECT_NEAR(SeedValue(norm2, "<1 5 5>"), 26010.0 / 19762.0, 1e-4) << norm2;
}

} // namespace test_program_particle_trace
