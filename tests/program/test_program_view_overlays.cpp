// What the view draws over the plate in a picture the program renders: the
// surface path of a length curve through two selected corner nodes, in the
// curve's line colour, its start marked white over the way points; and a
// logo in the corner the command names.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_view_overlays
{

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// The pixels of one exact colour, and the box around them.
struct Pixels
{
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

Pixels Find(const QImage& image, QRgb colour)
{
    Pixels found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
            {
                ++found.count;
                found.minX = std::min(found.minX, x);
                found.maxX = std::max(found.maxX, x);
                found.minY = std::min(found.minY, y);
                found.maxY = std::max(found.maxY, y);
            }
    return found;
}

TEST(ProgramViewOverlays, ALengthCurveDrawsItsSurfacePathOverTheModel)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("overlays");
    {
        // Nodes 1 and 36 are opposite corners of the plate; the path runs
        // straight across it. Green is in neither the plate's colours nor
        // the selection's.
        std::ofstream batch(folder.Path("path.pxc"));
        batch << "suppresserrordialog on\n"
                 "exitonerror on\n"
                 // The navigation cube off: it covers the path's start at
                 // the plate's lower left corner.
                 "view navcube off\n"
                 "selection mode node\n"
                 "selection multiselect on\n"
                 "selection nodeindex 1\n"
                 "selection nodeindex 36\n"
                 "export image save \"before.png\", png, 320, 240\n"
                 "plot new\n"
                 "curve new L, length\n"
                 "curve linecolor 0 255 0\n"
                 "curve getfromselection\n"
                 "view select 1\n"
                 "export image save \"path.png\", png, 320, 240\n"
                 "exit\n";
    }
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("path.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Added new curve \"L\""), std::string::npos) << run.output;

    const QImage before = QImage(QString::fromStdString(folder.Path("before.png")))
                              .convertToFormat(QImage::Format_RGB32);
    const QImage path = QImage(QString::fromStdString(folder.Path("path.png")))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull()) << run.output;
    ASSERT_FALSE(path.isNull()) << run.output;

    const QRgb green = qRgb(0, 255, 0);
    EXPECT_EQ(Find(before, green).count, 0) << "no path without the curve";
    const Pixels line = Find(path, green);
    // A line corner to corner: over most of the plate's 140 pixels in both
    // directions, about a pixel thick, plus the way points of 5 by 5.
    EXPECT_GT(line.maxX - line.minX, 120) << line.minX << " " << line.maxX;
    EXPECT_GT(line.maxY - line.minY, 120) << line.minY << " " << line.maxY;
    EXPECT_GT(line.count, 120);
    EXPECT_LT(line.count, 600);
    // Rising to the right: the top end is the right one.
    const int midX = (line.minX + line.maxX) / 2;
    const int midY = (line.minY + line.maxY) / 2;
    int nearMiddle = 0;
    for (int y = midY - 3; y <= midY + 3; ++y)
        for (int x = midX - 3; x <= midX + 3; ++x)
            if ((path.pixel(x, y) & 0xffffff) == (green & 0xffffff))
                ++nearMiddle;
    EXPECT_GT(nearMiddle, 0) << "the line passes the plate's centre";
    EXPECT_EQ(path.pixel(line.maxX, line.minY) & 0xffffff, green & 0xffffff)
        << "the far way point at the top right";

    // The start, node 1 at the bottom left, is white over its way point.
    const QRgb white = qRgb(255, 255, 255);
    int whiteAtStart = 0, whiteBefore = 0;
    for (int y = line.maxY - 6; y <= line.maxY + 6; ++y)
        for (int x = line.minX - 6; x <= line.minX + 6; ++x)
        {
            whiteAtStart += (path.pixel(x, y) & 0xffffff) == (white & 0xffffff);
            whiteBefore += (before.pixel(x, y) & 0xffffff) == (white & 0xffffff);
        }
    EXPECT_GE(whiteAtStart, 16) << "a white start point";
    EXPECT_EQ(whiteBefore, 0);
}

} // namespace test_program_view_overlays

namespace test_program_view_overlays
{

// A logo of one plain colour, drawn by command in the corner it names at
// its scale and offsets, and gone after "view logo remove".
TEST(ProgramViewOverlays, ALogoDrawsItsImageInItsCorner)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("logo");
    const std::string logo = folder.Path("logo.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    ASSERT_TRUE(image.save(QString::fromStdString(logo)));
    {
        std::ofstream batch(folder.Path("logo.pxc"));
        batch << "suppresserrordialog on\n"
                 "exitonerror on\n"
                 "view navcube off\n"
                 "view logo draw \""
              << logo
              << "\"\n"
                 "export image save \""
              << folder.Path("tr.png")
              << "\", png, 400, 300\n"
                 "view logo draw \""
              << logo
              << "\", bl, 2, 2, 10, 50\n"
                 "export image save \""
              << folder.Path("bl.png")
              << "\", png, 400, 300\n"
                 "view logo remove\n"
                 "export image save \""
              << folder.Path("none.png")
              << "\", png, 400, 300\n"
                 "exit\n";
    }
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("logo.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const QRgb magenta = qRgb(255, 0, 255);
    const struct
    {
        const char* file;
        int count, minX, minY, maxX, maxY;
    } cases[] = {
        // Top right, five pixels in from both sides, at its own size.
        {"tr.png", 40 * 20, 355, 5, 394, 24},
        // Bottom left, 10 and 50 pixels in, twice as large.
        {"bl.png", 80 * 40, 10, 210, 89, 249},
        {"none.png", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        const QImage picture = QImage(QString::fromStdString(folder.Path(c.file)))
                                   .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << c.file << run.output;
        const Pixels found = Find(picture, magenta);
        EXPECT_EQ(found.count, c.count) << c.file;
        if (c.count == 0)
            continue;
        EXPECT_EQ(found.minX, c.minX) << c.file;
        EXPECT_EQ(found.minY, c.minY) << c.file;
        EXPECT_EQ(found.maxX, c.maxX) << c.file;
        EXPECT_EQ(found.maxY, c.maxY) << c.file;
    }
}

} // namespace test_program_view_overlays
