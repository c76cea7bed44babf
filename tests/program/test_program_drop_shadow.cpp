// The view's drop shadow as the program exports it: seen from above at a
// slant, the plate throws its grey shadow onto the plane under it once the
// view's "dropshadow" is on, and not before.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_drop_shadow
{
// Grey pixels of the shadow colour's range (the shadow is 64, 64, 64 and
// may be blurred towards the black background) under the plate.
int ShadowPixels(const QImage& image)
{
    int n = 0;
    for (int y = image.height() / 2; y < image.height(); ++y)
        for (int x = image.width() / 3; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r == g && g == b && r >= 20 && r <= 100)
                ++n;
        }
    return n;
}

TEST(ProgramDropShadow, TheViewShowsTheShadowOnlyWhenSwitchedOn)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_drop_shadow");
    {
        const std::vector<uint8_t> plate =
            corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf"));
        corvex_test::WriteBytes(folder.Path("plate.xjf"), plate);
    }
    std::ofstream(folder.Path("batch.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"plate.xjf\"\n"
           "case activeselect\ncase database \"plate.xjf\"\nview infobox off\n"
           "view viewfrom 1 -1 1\n"
           "export image save \"plain.png\", png, 320, 240\n"
           "view dropshadow on\n"
           "export image save \"shadow.png\", png, 320, 240\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const QImage plain(QString::fromStdString(folder.Path("plain.png")));
    const QImage shadow(QString::fromStdString(folder.Path("shadow.png")));
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(shadow.isNull());
    EXPECT_EQ(ShadowPixels(plain), 0);
    EXPECT_GT(ShadowPixels(shadow), 500);
}
} // namespace test_program_drop_shadow
