// The navigation cube as the program exports it: a new view shows it in the
// lower left corner, its front face the +Z face in its blue with the green
// model of the face's picture in the middle; "view navcube off" takes it away.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_navigation_cube
{
struct CornerPixels
{
    int blue = 0;  // the face's own colour
    int green = 0; // the picture's green model, darkened by the blue face
};

// Pixels of a 104 by 104 square at the given corner of the picture.
CornerPixels Count(const QImage& image, bool left, bool bottom)
{
    CornerPixels n;
    const int x0 = left ? 0 : image.width() - 104;
    const int y0 = bottom ? image.height() - 104 : 0;
    for (int y = y0; y < y0 + 104; ++y)
        for (int x = x0; x < x0 + 104; ++x)
        {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (b > 150 && b > r + 60 && b > g + 40)
                ++n.blue;
            else if (r < 40 && g >= 60 && g <= 110 && b >= 40 && b < g)
                ++n.green;
        }
    return n;
}

TEST(ProgramNavigationCube, ANewViewShowsTheCubeInItsLowerLeftCorner)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_navigation_cube");
    {
        const std::vector<uint8_t> plate =
            corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf"));
        corvex_test::WriteBytes(folder.Path("plate.xjf"), plate);
    }
    // The plate's parts legend is red, the info box off: nothing else in
    // the corners is blue or green.
    std::ofstream(folder.Path("batch.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"plate.xjf\"\n"
           "case activeselect\ncase database \"plate.xjf\"\nview infobox off\n"
           "export image save \"cube.png\", png, 320, 240\n"
           "view navcube off\n"
           "export image save \"nocube.png\", png, 320, 240\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const QImage cube(QString::fromStdString(folder.Path("cube.png")));
    const QImage none(QString::fromStdString(folder.Path("nocube.png")));
    ASSERT_FALSE(cube.isNull());
    ASSERT_FALSE(none.isNull());
    const CornerPixels lowerLeft = Count(cube, true, true);
    EXPECT_GT(lowerLeft.blue, 1000) << "the face's colour";
    EXPECT_GT(lowerLeft.green, 300) << "the face's picture";
    for (const bool left : {true, false})
        for (const bool bottom : {true, false})
        {
            if (left && bottom)
                continue;
            const CornerPixels other = Count(cube, left, bottom);
            EXPECT_EQ(other.blue + other.green, 0) << left << " " << bottom;
        }
    const CornerPixels gone = Count(none, true, true);
    EXPECT_EQ(gone.blue, 0);
    EXPECT_EQ(gone.green, 0);
}
} // namespace test_program_navigation_cube
