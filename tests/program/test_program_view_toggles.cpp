// The info box and the fixed axis cross switched on and off by commands in
// a command file: the exported pictures show each in its corner when it is
// on and nothing there when it is off, and a project keeps the switches.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_view_toggles
{

const int kWidth = 640;
const int kHeight = 480;

using program_pictures::Load;

// The pixels of the info box's frame and heading colour, and where they lie.
program_pictures::PixelBox InfoBoxFrame(const QImage& image)
{
    return program_pictures::BoxOf(image, [](QRgb p)
                                   { return (p & 0xffffff) == (qRgb(50, 200, 255) & 0xffffff); });
}

// Strongly red, green and blue pixels of the lower left corner, right of
// the parts legend's bar: the fixed cross's three arrows.
struct AxisColours
{
    int red = 0, green = 0, blue = 0;
};

AxisColours AxisCorner(const QImage& image)
{
    AxisColours found;
    for (int y = image.height() - 110; y < image.height(); ++y)
        for (int x = 45; x < 150; ++x)
        {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            found.red += r > 150 && g < 120 && b < 120;
            found.green += g > 150 && r < 120 && b < 120;
            found.blue += b > 120 && r < 100 && g < 100;
        }
    return found;
}

TEST(ProgramViewToggles, InfoBoxAndAxisCrossFollowTheirCommandsAndTheProject)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("toggles");
    // Opening the plate moves the working folder beside it: every path is
    // absolute.
    auto image = [&](const char* name) {
        return "export image save \"" + folder.Path(name) + "\", png, 640, 480\n";
    };
    {
        std::ofstream batch(folder.Path("toggles.pxc"));
        // The navigation cube off: it sits in the corner of the fixed axis
        // cross and draws axes of its own.
        batch << program_commands::Start(program_commands::OnError::Exit) << "view navcube off\n"
              << image("default.png")
              << "view infobox off\n"
                 "view axis on\n"
              << image("axis.png")
              << "view infobox on\n"
                 "view axis off\n"
              << image("info.png") << "view infobox off\n"
              << image("off.png")
              << "view axis on\n"
                 "project saveas \""
              << folder.Path("toggles.pxp")
              << "\"\n"
                 "project new\n"
                 "project open \""
              << folder.Path("toggles.pxp") << "\"\n"
              << image("reopened.png") << "exit\n";
    }
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("toggles.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const QImage shown[] = {Load(folder.Path("default.png")), Load(folder.Path("axis.png")),
                            Load(folder.Path("info.png")), Load(folder.Path("off.png")),
                            Load(folder.Path("reopened.png"))};
    for (const QImage& picture : shown)
    {
        ASSERT_FALSE(picture.isNull()) << run.output;
        ASSERT_EQ(picture.width(), kWidth);
        ASSERT_EQ(picture.height(), kHeight);
    }
    const QImage& byDefault = shown[0];
    const QImage& axisOnly = shown[1];
    const QImage& infoOnly = shown[2];
    const QImage& neither = shown[3];
    const QImage& reopened = shown[4];

    // The info box: on by default and after "on", in the lower right
    // quarter; nowhere after "off".
    for (const QImage* picture : {&byDefault, &infoOnly})
    {
        const program_pictures::PixelBox box = InfoBoxFrame(*picture);
        EXPECT_GT(box.count, 100);
        EXPECT_GT(box.left, kWidth / 2) << box.left;
        EXPECT_GT(box.top, kHeight / 2) << box.top;
        EXPECT_GE(box.right, kWidth - 10) << box.right;
        EXPECT_GE(box.bottom, kHeight - 10) << box.bottom;
    }
    for (const QImage* picture : {&axisOnly, &neither, &reopened})
        EXPECT_EQ(InfoBoxFrame(*picture).count, 0);

    // The fixed axis cross: off by default, drawn in the lower left corner
    // after "on", gone after "off", back with the project that kept it.
    for (const QImage* picture : {&axisOnly, &reopened})
    {
        const AxisColours axis = AxisCorner(*picture);
        EXPECT_GT(axis.red, 20);
        EXPECT_GT(axis.green, 20);
        EXPECT_GT(axis.blue, 5);
    }
    for (const QImage* picture : {&byDefault, &infoOnly, &neither})
    {
        const AxisColours axis = AxisCorner(*picture);
        EXPECT_EQ(axis.red + axis.green + axis.blue, 0);
    }
}

} // namespace test_program_view_toggles
