// The Qt image bridge and saving images held in memory.
#include "qt_test_app.h"

#include "XJQImageSave.h"
#include "XJQRGBImage.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_qt_images
{

// Checks the bridge between engine images and Qt in both directions, then saving images to files
// and decoding them from memory. FillFourColours provides the common 2 x 3 picture, and Bytes and
// ReadBytes turn images and files into vectors that can be compared whole. Row order matters
// throughout: the bridge takes row 0 as the bottom row, while XJQSaveImage takes it as the top
// one, so the same pixels end up the other way up. Image failures are read as error codes, those
// of the free functions as texts.
std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + name;
}

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return QFile::exists(QString::fromStdString(path));
}

// 2 x 3 pixels, bottom row first: red green / blue white / black yellow.
void FillFourColours(XJQRGBImage& image)
{
    // Three bytes per pixel in the order red, green, blue, with no padding between rows: 2 * 3 * 3
    // = 18 bytes. If the ASSERT below fails it leaves only this helper, and the calling test goes
    // on.
    const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255, 0};
    ASSERT_TRUE(image.SetFromRGBData(pixels, 2, 3));
}

// Takes the pixels as one block without row padding, so the length is width * height * bytes per
// pixel, 18 for the common picture.
std::vector<uint8_t> Bytes(XJRGBImage& image)
{
    const uint8_t* data = image.GetDataConst();
    return std::vector<uint8_t>(data, data + image.GetWidth() * image.GetHeight() *
                                                 image.GetBytesPerPixel());
}

TEST(QtImageBridge, FourColoursSurviveQImageBothWays)
{
    QT_TEST_REQUIRE_APP();
    XJQRGBImage image;
    FillFourColours(image);
    QImage qimage;
    ASSERT_TRUE(image.ToQImage(qimage));
    ASSERT_EQ(qimage.width(), 2);
    ASSERT_EQ(qimage.height(), 3);
    // Engine row 0 is the bottom: Qt's last row.
    EXPECT_EQ(qimage.pixel(0, 2), qRgb(255, 0, 0));
    EXPECT_EQ(qimage.pixel(1, 2), qRgb(0, 255, 0));
    EXPECT_EQ(qimage.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(qimage.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(qimage.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(qimage.pixel(1, 0), qRgb(255, 255, 0));

    XJQRGBImage back;
    ASSERT_TRUE(back.SetFromQImage(qimage));
    // A picture without alpha comes back with three bytes per pixel. With four, the byte
    // comparison below could not match.
    EXPECT_EQ(back.GetBytesPerPixel(), 3);
    EXPECT_EQ(Bytes(back), Bytes(image));
}

TEST(QtImageBridge, AlphaGivesFourBytesPerPixel)
{
    QT_TEST_REQUIRE_APP();
    // The first pixel is partly transparent. Its colour has to come back as 10, 20, 30 and not
    // multiplied by the alpha of 40, which follows as the fourth byte.
    QImage qimage(2, 1, QImage::Format_ARGB32);
    qimage.setPixel(0, 0, qRgba(10, 20, 30, 40));
    qimage.setPixel(1, 0, qRgba(50, 60, 70, 255));
    XJQRGBImage image;
    ASSERT_TRUE(image.SetFromQImage(qimage));
    ASSERT_EQ(image.GetBytesPerPixel(), 4);
    EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 255}));
}

TEST(QtImageBridge, FormatNamesAreExactUpperCase)
{
    // Names are compared with their case, so "jpeg" and the common short form "JPG" are both
    // unknown. Unknown, empty and null names all give 0.
    const struct
    {
        const char* name;
        int code;
    } cases[] = {{"BMP", 901}, {"JPEG", 902}, {"PNG", 906}, {"GIF", 910},
                 {"jpeg", 0},  {"JPG", 0},    {"", 0},      {nullptr, 0}};
    // A null char pointer can't be streamed, so the message prints a word in its place.
    for (const auto& c : cases)
        EXPECT_EQ(XJQRGBImage::FormatFromName(c.name), c.code) << (c.name ? c.name : "(null)");
    // 900 and 911 lie just outside the named codes, which run from 901 for BMP to 910 for GIF, and
    // give null.
    EXPECT_EQ(XJQRGBImage::GetFormatName(900), nullptr);
    EXPECT_EQ(XJQRGBImage::GetFormatName(911), nullptr);
    EXPECT_STREQ(XJQRGBImage::GetFormatName(907), "PPM");
}

TEST(QtImageBridge, PngSavedThroughQtLoadsBackDetected)
{
    QT_TEST_REQUIRE_APP();
    XJQRGBImage image;
    FillFourColours(image);
    const std::string path = TempPath("bridge.png");
    ASSERT_TRUE(image.Save(906, XJString(path.c_str())));
    XJQRGBImage loaded;
    EXPECT_EQ(loaded.DetectFormat(XJString(path.c_str())), 906);
    // Format 0 lets Load find the format from the file, here the PNG code 906 that DetectFormat
    // gave.
    ASSERT_TRUE(loaded.Load(XJString(path.c_str()), 0, nullptr));
    EXPECT_EQ(loaded.GetBytesPerPixel(), 3);
    EXPECT_EQ(Bytes(loaded), Bytes(image));
}

TEST(QtImageBridge, BadCodesAndFilesRaiseTheirErrors)
{
    QT_TEST_REQUIRE_APP();
    const std::string text = TempPath("not-an-image.png");
    {
        // The inner block closes the stream, so the text is on disk before an image loads it.
        std::ofstream out(text);
        out << "plain text, no picture\n";
    }
    XJQRGBImage image;
    FillFourColours(image);
    // Kept to show that neither a refused save nor a failed load changes the pixels.
    const std::vector<uint8_t> before = Bytes(image);

    // A code in the bridge's range that names no format: nothing written.
    const std::string unnamed = TempPath("unnamed.img");
    EXPECT_FALSE(image.Save(900, XJString(unnamed.c_str())));
    EXPECT_EQ(image.GetErrorCode(true), 1805);
    EXPECT_FALSE(Exists(unnamed));
    EXPECT_EQ(Bytes(image), before);

    XJQRGBImage empty;
    const std::string emptyPath = TempPath("empty.png");
    // An image without pixels is refused before the file is created, so no empty file stays
    // behind.
    EXPECT_FALSE(empty.Save(906, XJString(emptyPath.c_str())));
    EXPECT_EQ(empty.GetErrorCode(true), 1801);
    EXPECT_FALSE(Exists(emptyPath));

    // The same text file fails at two different points. With format 0 no format is recognised,
    // which gives 1303; with 906 given, reading it as PNG fails, which gives 1105.
    EXPECT_FALSE(image.Load(XJString(text.c_str()), 0, nullptr));
    EXPECT_EQ(image.GetErrorCode(true), 1303);
    EXPECT_FALSE(image.Load(XJString(text.c_str()), 906, nullptr));
    EXPECT_EQ(image.GetErrorCode(true), 1105);
    // A failed load leaves the pixels.
    EXPECT_EQ(Bytes(image), before);

    // The directory doesn't exist, so the format and the pixels are fine and only the writing
    // fails.
    const std::string noDir = TempPath("missing-dir/x.png");
    EXPECT_FALSE(image.Save(906, XJString(noDir.c_str())));
    EXPECT_EQ(image.GetErrorCode(true), 1106);
}

TEST(QtImageBridge, MemoryDecodingRefusesMissingInput)
{
    QT_TEST_REQUIRE_APP();
    XJQRGBImage image;
    XJString error;
    // Null data with a size would be read from address zero.
    EXPECT_FALSE(XJQLoadImageFromMemory(nullptr, 16, &image, &error));
    EXPECT_STREQ(~error, "Destination image data pointer is NULL.");
    const char junk[] = "no image at all";
    // Cleared before each call, so that the text of the call before can't satisfy the check.
    error = "";
    EXPECT_FALSE(XJQLoadImageFromMemory(junk, 0, &image, &error));
    EXPECT_STREQ(~error, "Destination image data pointer is NULL.");
    error = "";
    // A null target gives the same text as null data or a size of zero: the three are refused
    // together, before any decoding.
    EXPECT_FALSE(XJQLoadImageFromMemory(junk, sizeof junk, nullptr, &error));
    EXPECT_STREQ(~error, "Destination image data pointer is NULL.");
    // All the inputs are present now, so decoding is tried and fails with a text of its own; the
    // image stays empty.
    EXPECT_FALSE(XJQLoadImageFromMemory(junk, sizeof junk, &image, &error));
    EXPECT_STREQ(~error, "Could not create QImage from memory buffer.");
    EXPECT_EQ(image.GetWidth(), 0);

    XJQRGBImage source;
    FillFourColours(source);
    const std::string path = TempPath("memory.png");
    ASSERT_TRUE(source.Save(906, XJString(path.c_str())));
    const std::vector<char> bytes = ReadBytes(path);
    // The error pointer may be null.
    ASSERT_TRUE(XJQLoadImageFromMemory(bytes.data(), unsigned(bytes.size()), &image, nullptr));
    EXPECT_EQ(Bytes(image), Bytes(source));
}

TEST(QtImageSaving, TiffWithBlankFormatGetsTheEngineWritersBytes)
{
    QT_TEST_REQUIRE_APP();
    XJQRGBImage image;
    FillFourColours(image);
    const std::string path = TempPath("picture.tiff");
    XJString error;
    // With a blank format the extension of the file name decides, here .tiff.
    ASSERT_TRUE(XJQSaveImage(&image, XJString(path.c_str()), XJString(""), &error)) << ~error;

    // The image is taken as top row first; the engine writer gets it
    // bottom row first.
    XJQRGBImage reference(image);
    ASSERT_TRUE(reference.FlipVertical());
    const std::string refPath = TempPath("reference.tif");
    // Code 3 lies outside the bridge's 900 range and goes to the engine's own writer.
    ASSERT_TRUE(reference.Save(3, XJString(refPath.c_str())));
    const std::vector<char> written = ReadBytes(path);
    // Two files that can't be read would compare as equal, so one is checked for content first.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, ReadBytes(refPath));
}

TEST(QtImageSaving, SavingTwiceGivesTheSamePictureAndKeepsTheImage)
{
    QT_TEST_REQUIRE_APP();
    XJQRGBImage image;
    FillFourColours(image);
    const std::vector<uint8_t> before = Bytes(image);
    const std::string first = TempPath("first");
    const std::string second = TempPath("second");
    // The name has no extension, so the format adds it: first becomes first.png.
    ASSERT_TRUE(XJQSaveImage(&image, XJString(first.c_str()), XJString("png"), nullptr));
    // Checked between the two saves: rows left turned over by the first would put the second
    // picture upside down.
    EXPECT_EQ(Bytes(image), before);
    ASSERT_TRUE(XJQSaveImage(&image, XJString(second.c_str()), XJString("png"), nullptr));
    QImage a(QString::fromStdString(first + ".png"));
    QImage b(QString::fromStdString(second + ".png"));
    // Two null images are equal, so the comparison needs this check before it.
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, b);
    // Top row first: the image's row 0 is the file's top row.
    EXPECT_EQ(a.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(a.pixel(1, 2), qRgb(255, 255, 0));
}

TEST(QtImageSaving, FailuresReportAndWriteNothing)
{
    QT_TEST_REQUIRE_APP();
    XJQRGBImage image;
    FillFourColours(image);
    const std::vector<uint8_t> before = Bytes(image);
    const std::string bare = TempPath("bare");
    XJString error;
    // No extension and no format: a trailing dot and no format for Qt.
    EXPECT_FALSE(XJQSaveImage(&image, XJString(bare.c_str()), XJString(""), &error));
    // One dot was added to the name for the missing extension, the other ends the sentence.
    EXPECT_EQ(std::string(~error), "Error saving image to file " + bare + "..");
    EXPECT_EQ(Bytes(image), before);

    // Type 7 is refused without a text, so the caller's string has to keep what it held.
    error = "untouched";
    const std::string typed = TempPath("typed.x");
    EXPECT_FALSE(XJQSaveImageByType(&image, XJString(typed.c_str()), 7, &error));
    EXPECT_STREQ(~error, "untouched");
    EXPECT_FALSE(Exists(typed));
    EXPECT_FALSE(XJQSaveImage(nullptr, XJString(typed.c_str()), XJString("png"), &error));

    const std::string ppm = TempPath("typed");
    // Type 1 writes PPM and adds the extension itself.
    EXPECT_TRUE(XJQSaveImageByType(&image, XJString(ppm.c_str()), 1, &error));
    EXPECT_TRUE(Exists(ppm + ".ppm"));
}

TEST(QtImageSaving, FormatListsAndFilters)
{
    QT_TEST_REQUIRE_APP();
    const XJStringArray list = XJQImageFormatList();
    for (const char* name : {"EPS", "GIF", "PPM", "RGB", "TIF", "JPEG", "PNG"})
    {
        const int at = list.Find(XJString(name));
        EXPECT_GE(at, 0) << name;
        // Searching again from the place after the first find shows that each name is listed once.
        EXPECT_LT(list.Find(XJString(name), at + 1), 0) << name << " listed twice";
    }
    EXPECT_TRUE(list.IsSorted());

    const std::string filter = ~XJQImageSaveFilter(XJString("PNG"));
    // rfind from position 0 finds the text only at the very start, so this tests for a prefix: the
    // wanted format leads, the others follow.
    EXPECT_EQ(filter.rfind("PNG Files (*.png);;", 0), 0u) << filter;
    EXPECT_NE(filter.find("JPEG Files (*.jpg);;"), std::string::npos) << filter;
    EXPECT_EQ(filter.substr(filter.size() - 2), ";;");
    // Without a wanted format the first entry of the sorted list leads.
    const std::string plain = ~XJQImageSaveFilter(XJString(""));
    EXPECT_EQ(plain.rfind(std::string(~list[0]) + " Files", 0), 0u) << plain;

    const std::string files = ~XJQImageFileFilter();
    EXPECT_EQ(files.rfind("All image files (*.", 0), 0u) << files;
    const size_t close = files.find(");;");
    // An ASSERT, because this position is where the last search begins. Behind the joint entry for
    // all images come the entries for single formats.
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(files.find("  "), std::string::npos);
    EXPECT_NE(files.find("RGB Files (*.rgb);;", close), std::string::npos) << files;
}

} // namespace test_qt_images
