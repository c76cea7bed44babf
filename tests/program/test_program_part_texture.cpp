// A part texture set from a command file: an image loaded by "import image"
// is taken by "part textureimage" under the file name it was loaded with,
// and the exported picture shows its squares on the plate.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

namespace test_program_part_texture
{

// Pixels of the picture in which green clearly leads, and in which red and
// blue both clearly lead over green: the two colours of the checker.
void CountCheckerColours(const QImage& image, int* green, int* magenta)
{
    *green = 0;
    *magenta = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c(image.pixel(x, y));
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                ++*green;
            if (c.red() > c.green() + 60 && c.blue() > c.green() + 60)
                ++*magenta;
        }
}

TEST(ProgramPartTexture, AnImportedImageTexturesThePartsByItsFileName)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("part-texture");
    // Squares of 8 pixels, green and magenta.
    QImage checker(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(0, 255, 0) : qRgb(255, 0, 255));
    const std::string image = folder.Path("checker.png");
    ASSERT_TRUE(checker.save(QString::fromStdString(image)));

    const std::string commands = "view viewfrom 0 0 1\nview frame\n"
                                 "export image save \"" +
                                 folder.Path("plain.png") +
                                 "\", png, 400, 300\n"
                                 "import image \"" +
                                 image +
                                 "\"\n"
                                 "part textureenable on\n"
                                 "part textureimage \"" +
                                 image +
                                 "\"\n"
                                 "export image save \"" +
                                 folder.Path("textured.png") + "\", png, 400, 300\n";
    const program_process::Outcome run = program_exports_support::RunOnPlate(folder, commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;

    const QImage plain(QString::fromStdString(folder.Path("plain.png")));
    const QImage textured(QString::fromStdString(folder.Path("textured.png")));
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(textured.isNull());
    int green = 0, magenta = 0;
    CountCheckerColours(plain, &green, &magenta);
    EXPECT_LT(green + magenta, 100) << green << " " << magenta;
    // Both colours of the squares over a good part of the plate.
    CountCheckerColours(textured, &green, &magenta);
    EXPECT_GT(green, 2000);
    EXPECT_GT(magenta, 2000);
}

} // namespace test_program_part_texture
