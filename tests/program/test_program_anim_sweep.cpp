// The cut-plane and iso-surface sweeps in the program run with a command
// file on a generated block: the sweep's frames, exported as an animated
// GIF while the sweep runs, are the frames Pillow reads back; and a cut
// plane and an iso-surface draw in the picture on their own.
#include <gtest/gtest.h>

#include "particle_block.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_anim_sweep
{

#define SWEEP_REQUIRE(check, what)                                                                 \
    do                                                                                             \
    {                                                                                              \
        if (!(check))                                                                              \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << what << " is missing";                                                   \
            GTEST_SKIP() << what << " is missing";                                                 \
        }                                                                                          \
    } while (0)

// The output without its last line end.
std::string Capture(const std::string& command)
{
    return corvex_test::Capture(command, true);
}

// The number of frames and the size of the first.
std::string ProbeGif(const std::string& gif)
{
    return Capture("/usr/bin/python3 -c \"import sys; from PIL import Image\n"
                   "im = Image.open(sys.argv[1]); print(im.n_frames, im.size[0], im.size[1])\" '" +
                   gif + "'");
}

class ProgramAnimSweep : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        SWEEP_REQUIRE(display && display[0], "an X display");
        SWEEP_REQUIRE(std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0,
                      "python3-pil");
        std::ofstream(m_folder.Path("block.xjf")) << particle_block::BlockText(true);
    }
    program_process::Outcome RunBatch(const std::string& commands, bool fringes = true)
    {
        std::ofstream(m_folder.Path("batch.pxc"))
            << "suppresserrordialog on\n"
               "exitonerror on\n"
               "project new\n"
               "database add \"block.xjf\"\n"
               "case activeselect\n"
               "case database block\n"
            << (fringes ? "result fringes Pressure\n" : "") << commands << "exit\n";
        return program_process::Run(
            m_folder.Dir(),
            {QStringLiteral("-c"), QString::fromStdString(m_folder.Path("batch.pxc"))});
    }

    corvex_test::TempFolder m_folder{"program-animsweep"};
};

TEST_F(ProgramAnimSweep, SweepFramesAreTheExportedFrames)
{
    const program_process::Outcome run =
        RunBatch("cutplane new\n"
                 "cutplane normal 1 0 0\n"
                 "animation cutplane \"Cutting Plane\", 4, 1.5\n"
                 "export anim gif \"sweep.gif\", 160, 120, 1, 0, off, 10\n"
                 "isosurface new\n"
                 "animation isosurface \"Iso-Surface\", 3, 1, 9\n"
                 "export anim gif \"iso.gif\", 160, 120, 1, 0, off, 10\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Cutplane animation setup complete"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Isosurface animation setup complete"), std::string::npos)
        << run.output;
    EXPECT_EQ(ProbeGif(m_folder.Path("sweep.gif")), "4 160 120");
    EXPECT_EQ(ProbeGif(m_folder.Path("iso.gif")), "3 160 120");
}

TEST_F(ProgramAnimSweep, AnUnknownNameEndsTheCommandFile)
{
    const program_process::Outcome run =
        RunBatch("animation cutplane \"Cutting Plane\", 4, 1.5\n"
                 "export anim gif \"never.gif\", 160, 120, 1, 0, off, 10\n");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Cutplane \"Cutting Plane\" not found."), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::ifstream(m_folder.Path("never.gif")).good());
}

// Pixels of the named image that differ from the reference; -1 when the
// image is missing or of another size.
int Differing(const QImage& reference, const std::string& path)
{
    const QImage image(QString::fromStdString(path));
    if (image.isNull() || image.size() != reference.size())
        return -1;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != reference.pixel(x, y);
    return n;
}

// With the block's own part hidden, a cut plane or an iso-surface shown for
// hidden parts too is all that can change the picture: each must draw, and
// what the user hides in its attributes must vanish. Pressure equals x, so
// both the slice through x = 5 and the iso-surface of 5 face an eye on the
// x axis.
TEST_F(ProgramAnimSweep, ACutPlaneAndAnIsoSurfaceDrawOnTheirOwn)
{
    const program_process::Outcome run =
        RunBatch("part hideall\n"
                 "view viewfrom 1 0 0\n"
                 "export image save \"empty.png\", png, 160, 120\n"
                 "cutplane new\n"
                 "cutplane normal 1 0 0\n"
                 "cutplane show plane off\n"
                 "export image save \"cut.png\", png, 160, 120\n"
                 "cutplane visible off\n"
                 "export image save \"cutoff.png\", png, 160, 120\n"
                 "cutplane delete \"Cutting Plane\"\n"
                 "export image save \"again.png\", png, 160, 120\n"
                 "isosurface new\n"
                 "isosurface showsurface off\n"
                 "export image save \"iso.png\", png, 160, 120\n"
                 "isosurface visible off\n"
                 "export image save \"isooff.png\", png, 160, 120\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage empty(QString::fromStdString(m_folder.Path("empty.png")));
    ASSERT_FALSE(empty.isNull());
    EXPECT_GT(Differing(empty, m_folder.Path("cut.png")), 300);
    EXPECT_EQ(Differing(empty, m_folder.Path("cutoff.png")), 0);
    EXPECT_EQ(Differing(empty, m_folder.Path("again.png")), 0);
    EXPECT_GT(Differing(empty, m_folder.Path("iso.png")), 300);
    EXPECT_EQ(Differing(empty, m_folder.Path("isooff.png")), 0);
}

// With the block drawn as lines, the slice through z = 5 seen from z shows
// the pressure (x) fringes: blue at x = 0 running to red at x = 10 along a
// row where the block alone leaves the background.
TEST_F(ProgramAnimSweep, TheSliceOfAVisibleBlockCarriesItsFringeColours)
{
    const program_process::Outcome run =
        RunBatch("part drawstyle lines | all\n"
                 "view viewfrom 0 0 1\n"
                 "export image save \"lines.png\", png, 160, 120\n"
                 "cutplane new\n"
                 "cutplane normal 0 0 1\n"
                 "export image save \"slice.png\", png, 160, 120\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage lines(QString::fromStdString(m_folder.Path("lines.png")));
    const QImage slice(QString::fromStdString(m_folder.Path("slice.png")));
    ASSERT_FALSE(lines.isNull());
    ASSERT_EQ(slice.size(), lines.size());
    const int y = lines.height() / 2;
    const QRgb background = lines.pixel(0, y);
    // The selected cut plane's slice is outlined in white: its fringes are
    // the other pixels it covers.
    const QRgb outline = qRgb(255, 255, 255);
    std::vector<QRgb> row;
    for (int x = 0; x < lines.width(); ++x)
        if (lines.pixel(x, y) == background && slice.pixel(x, y) != background &&
            slice.pixel(x, y) != outline)
            row.push_back(slice.pixel(x, y));
    ASSERT_GT(row.size(), size_t(20)) << "the slice fills the block's inside";
    EXPECT_GT(qBlue(row.front()), qRed(row.front()) + 100);
    EXPECT_GT(qRed(row.back()), qBlue(row.back()) + 100);
    std::vector<QRgb> colours(row);
    std::sort(colours.begin(), colours.end());
    EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 5);
}

// The colour and the draw style the user gives a cut plane are those its
// slice is drawn with (no fringes, no lighting: the colour is exact).
TEST_F(ProgramAnimSweep, ACutPlanesColourAndDrawStyleReachItsSlice)
{
    const program_process::Outcome run =
        RunBatch("part hideall\n"
                 "view viewfrom 0 0 1\n"
                 "cutplane new\n"
                 "cutplane normal 0 0 1\n"
                 "cutplane show plane off\n"
                 "cutplane shading off\n"
                 "cutplane color 0 255 0\n"
                 "export image save \"green.png\", png, 160, 120\n"
                 "cutplane drawstyle lines\n"
                 "export image save \"lines.png\", png, 160, 120\n",
                 false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage green(QString::fromStdString(m_folder.Path("green.png")));
    const QImage lines(QString::fromStdString(m_folder.Path("lines.png")));
    ASSERT_FALSE(green.isNull());
    ASSERT_EQ(lines.size(), green.size());
    const QRgb background = green.pixel(0, green.height() - 1);
    EXPECT_EQ(green.pixel(green.width() / 2, green.height() / 2), qRgb(0, 255, 0));
    int filled = 0;
    int outlined = 0;
    for (int y = 0; y < green.height(); ++y)
        for (int x = 0; x < green.width(); ++x)
        {
            filled += green.pixel(x, y) == qRgb(0, 255, 0);
            outlined += lines.pixel(x, y) != background;
        }
    EXPECT_GT(filled, 1000);
    // Lines leave the slice's inside to the background.
    EXPECT_EQ(lines.pixel(lines.width() / 2, lines.height() / 2), background);
    EXPECT_GT(outlined, 0);
}

} // namespace test_program_anim_sweep
