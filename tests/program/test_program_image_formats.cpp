// Saving the view in the engine's own image formats: the file read back
// holds the same picture as a PNG of the same view.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>

#include <string>

namespace test_program_image_formats
{
using namespace program_exports_support;

TEST(ProgramImageFormats, ABMPHoldsThePictureOfThePNG)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-image-formats");
    const program_process::Outcome run =
        RunOnPlate(folder, "result fringes \"Von Mises stress\"\n"
                           "view viewfrom 1 -1 1\n"
                           "view frame\n"
                           "export image save \"v.png\", png, 201, 151\n"
                           "export image save \"v.bmp\", bmp, 201, 151\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Error saving image"), std::string::npos) << run.output;

    const std::string bmp = ReadFile(folder.Path("v.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(uint8_t(bmp[28]), 24); // bits per pixel
    // 201 pixels of 3 bytes padded to 604 per row.
    EXPECT_EQ(bmp.size(), 54u + 604u * 151u);

    QImage png(QString::fromStdString(folder.Path("v.png")));
    QImage read(QString::fromStdString(folder.Path("v.bmp")), "BMP");
    ASSERT_FALSE(png.isNull());
    ASSERT_FALSE(read.isNull());
    png = png.convertToFormat(QImage::Format_RGB32);
    read = read.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(read.size(), QSize(201, 151));
    EXPECT_TRUE(read == png);
    // The plate's fringes are there, not an empty view.
    QSet<QRgb> colours;
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x)
            colours.insert(read.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
}
} // namespace test_program_image_formats
