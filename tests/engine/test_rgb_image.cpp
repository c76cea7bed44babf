/*
 * Exercises image buffers of 3 and 4 bytes per pixel: allocation, pixel access, scaling, turning,
 * copying, joining, and file input and output. Most tests build a small image with Numbered, whose
 * pixels carry their own coordinates, run one operation, then compare single pixels, or the whole
 * buffer through Bytes. Failures are checked twice, by the returned bool and by the code ErrorCode
 * reads from the image's error record. That record stays on the image, so tests that go on using
 * the same image call ClearError before expecting another outcome. The change counter is checked
 * as well, since a refused operation must not move it.
 */
#include "XJOImageFiles.h"
#include "XJORGBImage.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_rgb_image
{

namespace RGBImageTest
{
// A folder of its own per test, named with the process id, removed after.
// The test's own folder; File gives a path in it.
class TempFolder : public corvex_test::TempFolder
{
  public:
    TempFolder() : corvex_test::TempFolder("corvex_rgbimage_") {}
    std::string File(const std::string& name) const { return Path(name); }
};

// An image whose pixel (x, y) is (x, y, tag) so every move can be traced.
void Numbered(XJRGBImage& image, int width, int height, uint8_t tag = 7)
{
    // A failed ASSERT in a void helper leaves only the helper, so the calling test would run on
    // with an image that was not filled.
    ASSERT_TRUE(image.Alloc(width, height, true));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, XJColor(uint8_t(x), uint8_t(y), tag));
}

// Gives 0 when the image has no error record, so a test can expect 0 to say that a call failed
// without recording anything.
int ErrorCode(XJRGBImage& image)
{
    return image.GetErrorRecord() ? image.GetErrorRecord()->GetCode() : 0;
}

std::vector<uint8_t> Bytes(const XJRGBImage& image)
{
    // The size_t cast comes first so that the whole product is computed in that width. The buffer
    // is read as rows without padding: 3 x 2 pixels of 3 bytes give 18 bytes.
    const size_t n = size_t(image.GetWidth()) * image.GetHeight() * image.GetBytesPerPixel();
    const uint8_t* p = image.GetDataConst();
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}
} // namespace RGBImageTest

using namespace RGBImageTest;

TEST(RGBImage, NewImages)
{
    XJRGBImage rgb;
    EXPECT_EQ(rgb.GetWidth(), 0);
    EXPECT_EQ(rgb.GetHeight(), 0);
    EXPECT_EQ(rgb.GetDataConst(), nullptr);
    EXPECT_EQ(rgb.GetID(), -1);
    EXPECT_EQ(rgb.GetTypeTag(), 99);
    EXPECT_EQ(rgb.GetChangeCount(), 0);
    EXPECT_EQ(rgb.GetManagerIndex(), -1);
    EXPECT_EQ(rgb.GetBytesPerPixel(), 3);
    EXPECT_EQ(rgb.GetDataSize(), 0);
    EXPECT_STREQ(rgb.GetClassName(), "XJRGBImage");
    XJRGBAImage rgba;
    EXPECT_EQ(rgba.GetBytesPerPixel(), 4);
    EXPECT_STREQ(rgba.GetClassName(), "XJRGBAImage");
    // 4 x 2 pixels take 32 bytes at 4 bytes each and 24 at 3, so changing the pixel width of a
    // filled image must change its data size too.
    ASSERT_TRUE(rgba.Alloc(4, 2, true));
    EXPECT_EQ(rgba.GetDataSize(), 32);
    rgba.SetBytesPerPixel(3);
    EXPECT_EQ(rgba.GetDataSize(), 24);
}

TEST(RGBImage, AllocCountsChangesAndKeepsPixelsOfTheSameSize)
{
    XJRGBImage image;
    Numbered(image, 3, 2);
    const std::vector<uint8_t> before = Bytes(image);
    int changes = image.GetChangeCount();
    // The same size again with false as the last argument must leave the pixels as they are, yet
    // it still counts as one change.
    ASSERT_TRUE(image.Alloc(3, 2, false));
    EXPECT_EQ(image.GetChangeCount(), changes + 1);
    EXPECT_EQ(Bytes(image), before);
    EXPECT_EQ(image.GetDataSize(), 18);

    changes = image.GetChangeCount();
    // Another size counts two changes where the same size counts one; code that compares counters
    // must test for a difference, not for a step of one.
    ASSERT_TRUE(image.Alloc(4, 2, false));
    EXPECT_EQ(image.GetChangeCount(), changes + 2);

    // One side 0: the size is kept, without a buffer.
    ASSERT_TRUE(image.Alloc(5, 0, true));
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetDataConst(), nullptr);
    EXPECT_EQ(image.GetDataSize(), 0);
}

// Header sizes from files reach Alloc unchanged: a product beyond an int
// must be refused, not wrapped into a small buffer.
TEST(RGBImage, AllocRefusesSizesItCannotHold)
{
    // The third case shows the danger best: 46341 * 46341 * 4 is 8589953124, which cut to 32 bits
    // is only 18532. A buffer of that size would be overrun by the first rows written. Its pixel
    // count alone, 2147488281, is already beyond an int.
    struct Case
    {
        int width, height, bpp;
    } cases[] = {{65535, 65535, 3}, {65500, 65500, 3}, {46341, 46341, 1 + 3},
                 {-4, 3, 3},        {3, -1, 3},        {0x7fffffff, 2, 3}};
    for (const Case& c : cases)
    {
        XJRGBImage image;
        if (c.bpp == 4)
            image.SetBytesPerPixel(4);
        // The image starts with a valid 2 x 2 buffer, so the checks below prove that a refused
        // Alloc drops the old pixels and sets both sides to 0, rather than leaving a size that has
        // no matching buffer.
        Numbered(image, 2, 2);
        EXPECT_FALSE(image.Alloc(c.width, c.height, false)) << c.width << "x" << c.height;
        EXPECT_EQ(ErrorCode(image), 1002);
        EXPECT_EQ(image.GetDataConst(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
    }
}

TEST(RGBImage, BytesPerPixelAddsAndDropsAlpha)
{
    XJRGBImage image;
    Numbered(image, 2, 2);
    // Widening has to move each pixel to a new offset and fill in an opaque alpha of 255; the
    // colours must survive the move.
    image.SetBytesPerPixel(4);
    ASSERT_EQ(image.GetBytesPerPixel(), 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            EXPECT_EQ(image.GetAlpha(x, y), 255);
            EXPECT_EQ(image.GetPixel(x, y), XJColor(uint8_t(x), uint8_t(y), 7));
        }
    image.SetAlpha(1, 1, 9);
    EXPECT_EQ(image.GetAlpha(1, 1), 9);
    image.SetBytesPerPixel(3);
    // With 3 bytes per pixel there is no alpha to read, and GetAlpha answers -1, a value no stored
    // byte can have.
    EXPECT_EQ(image.GetAlpha(1, 1), -1);
    EXPECT_EQ(Bytes(image), std::vector<uint8_t>({0, 0, 7, 1, 0, 7, 0, 1, 7, 1, 1, 7}));
}

// Same size, more bytes per pixel: the old buffer is too small to reuse.
TEST(RGBImage, SetFromDataOfAnotherPixelWidth)
{
    XJRGBImage image;
    Numbered(image, 2, 2);
    const uint8_t rgba[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(image.SetFromRGBAData(rgba, 2, 2));
    EXPECT_EQ(Bytes(image), std::vector<uint8_t>(rgba, rgba + 16));
    // Going back to 3 bytes per pixel reads just the first 12 of the 16 bytes, so the colours are
    // now grouped differently from the call before.
    ASSERT_TRUE(image.SetFromRGBData(rgba, 2, 2));
    EXPECT_EQ(Bytes(image), std::vector<uint8_t>(rgba, rgba + 12));
    EXPECT_FALSE(image.SetFromRGBData(nullptr, 2, 2));
}

TEST(RGBImage, FillAndCompare)
{
    XJRGBAImage a;
    // The buffer is not cleared here, so the expected bytes must all come from Fill, including the
    // alpha of 255 that the three-part colour does not name.
    ASSERT_TRUE(a.Alloc(2, 1, false));
    a.Fill(XJColor(10, 20, 30));
    EXPECT_EQ(Bytes(a), std::vector<uint8_t>({10, 20, 30, 255, 10, 20, 30, 255}));
    XJRGBAImage b;
    // Three stages of comparison: b has no pixels, then the same size with other bytes, then equal
    // bytes. Two images without a buffer count as equal.
    EXPECT_FALSE(a == b);
    ASSERT_TRUE(b.Alloc(2, 1, true));
    EXPECT_FALSE(a == b);
    b.Fill(XJColor(10, 20, 30));
    EXPECT_TRUE(a == b);
    XJRGBImage empty1, empty2;
    EXPECT_TRUE(empty1 == empty2);
}

TEST(RGBImage, ScaleUpIsBilinearDownIsMean)
{
    XJRGBImage image;
    const uint8_t corners[12] = {0, 0, 0, 100, 10, 1, 50, 21, 2, 255, 40, 3};
    ASSERT_TRUE(image.SetFromRGBData(corners, 2, 2));
    // Going from 2 to 3 pixels a side puts the old corners exactly on the new ones, and the new
    // centre lies halfway between all four.
    ASSERT_TRUE(image.Scale(3, 3));
    ASSERT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetPixel(0, 0), XJColor(0, 0, 0));
    EXPECT_EQ(image.GetPixel(2, 0), XJColor(100, 10, 1));
    EXPECT_EQ(image.GetPixel(0, 2), XJColor(50, 21, 2));
    EXPECT_EQ(image.GetPixel(2, 2), XJColor(255, 40, 3));
    // Mean of the four, truncated: 405/4, 71/4, 6/4.
    EXPECT_EQ(image.GetPixel(1, 1), XJColor(101, 17, 1));

    XJRGBImage row;
    const uint8_t four[12] = {10, 0, 0, 21, 0, 0, 90, 0, 0, 200, 0, 0};
    ASSERT_TRUE(row.SetFromRGBData(four, 4, 1));
    ASSERT_TRUE(row.Scale(2, 1));
    // (10 + 21) / 2 is 15.5 and is cut to 15, not rounded to 16. The right end is expected to
    // carry the last source pixel, 200, unchanged.
    EXPECT_EQ(row.GetPixel(0, 0), XJColor(15, 0, 0));
    EXPECT_EQ(row.GetPixel(1, 0), XJColor(200, 0, 0));

    XJRGBImage empty;
    EXPECT_FALSE(empty.Scale(2, 2));
    EXPECT_FALSE(image.Scale(-1, 3));
    EXPECT_EQ(ErrorCode(image), 1002);
}

TEST(RGBImage, RotationsAndFlipsMoveWholePixels)
{
    XJRGBImage original;
    Numbered(original, 3, 2);
    struct Case
    {
        // Two pixels of the new row 0 are enough to tell the operations apart. With Rotate90 the
        // old right column becomes row 0: new (0, 0) comes from old (2, 0) and new (1, 0) from old
        // (2, 1). The quarter turns also swap the sides, 3 x 2 becoming 2 x 3.
        const char* name;
        bool (XJRGBImage::*op)();
        int width, height;
        // Old pixel found at new (0, 0) and at new (width - 1, 0).
        int x0, y0, x1, y1;
    } cases[] = {
        {"Rotate90", &XJRGBImage::Rotate90Deg, 2, 3, 2, 0, 2, 1},
        {"Rotate180", &XJRGBImage::Rotate180Deg, 3, 2, 2, 1, 0, 1},
        {"Rotate270", &XJRGBImage::Rotate270Deg, 2, 3, 0, 1, 0, 0},
        {"FlipVertical", &XJRGBImage::FlipVertical, 3, 2, 0, 1, 2, 1},
        {"FlipHorizontal", &XJRGBImage::FlipHorizontal, 3, 2, 2, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Each case works on a fresh copy, so original remains the reference for the pixel lookups
        // below.
        XJRGBImage image(original);
        const int changes = image.GetChangeCount();
        ASSERT_TRUE((image.*c.op)()) << c.name;
        EXPECT_EQ(image.GetChangeCount(), changes + 1) << c.name;
        ASSERT_EQ(image.GetWidth(), c.width) << c.name;
        ASSERT_EQ(image.GetHeight(), c.height) << c.name;
        EXPECT_EQ(image.GetPixel(0, 0), original.GetPixel(c.x0, c.y0)) << c.name;
        EXPECT_EQ(image.GetPixel(c.width - 1, 0), original.GetPixel(c.x1, c.y1)) << c.name;
    }

    XJRGBImage turned(original);
    ASSERT_TRUE(turned.Rotate90Deg());
    ASSERT_TRUE(turned.Rotate270Deg());
    EXPECT_TRUE(turned == original);
    // A half turn equals a vertical and a horizontal flip together, so these three steps cancel
    // out and must restore the original.
    ASSERT_TRUE(turned.Rotate180Deg());
    ASSERT_TRUE(turned.FlipVertical());
    ASSERT_TRUE(turned.FlipHorizontal());
    EXPECT_TRUE(turned == original);
}

TEST(RGBImage, GeometryOfAnEmptyImage)
{
    XJRGBImage image;
    // Flipping nothing succeeds and counts no change, while a quarter turn of an empty image fails
    // with the same code as a refused Alloc.
    EXPECT_TRUE(image.FlipVertical());
    EXPECT_EQ(image.GetChangeCount(), 0);
    EXPECT_FALSE(image.Rotate90Deg());
    EXPECT_EQ(ErrorCode(image), 1002);
    EXPECT_EQ(image.GetWidth(), 0);
}

TEST(RGBImage, SetCopiesAClippedRectangle)
{
    XJRGBImage source;
    Numbered(source, 4, 3);
    XJRGBImage image;
    const XJIntPair position(2, 1);
    // From x = 2 in a source 4 wide only 2 columns are left, so the requested width of 5 is cut to
    // 2. Too large a size is clipped, not refused.
    const XJIntPair size(5, 1);
    ASSERT_TRUE(image.Set(source, &position, &size));
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetHeight(), 1);
    EXPECT_EQ(image.GetPixel(0, 0), source.GetPixel(2, 1));
    EXPECT_EQ(image.GetPixel(1, 0), source.GetPixel(3, 1));

    ASSERT_TRUE(image.Set(source));
    EXPECT_TRUE(image == source);
    // An image cannot be set from itself, and the pixel widths must agree. The second refusal
    // leaves no error record, so callers have to check the returned bool.
    EXPECT_FALSE(image.Set(image));
    XJRGBAImage rgba;
    EXPECT_FALSE(rgba.Set(source));
    EXPECT_EQ(ErrorCode(rgba), 0);
}

// A refused Set used to free the image first; now it keeps it whole.
TEST(RGBImage, RefusedSetKeepsTheImage)
{
    XJRGBImage source;
    Numbered(source, 4, 3);
    XJRGBImage empty;
    struct Case
    {
        // Code 1006 stands for a source without pixels, 1005 for a rectangle that cannot be used.
        // In the 4 x 3 source, x = 4 and y = 3 are the first positions outside. The two flags
        // choose between passing a pointer and passing null, which leaves that limit out.
        const XJRGBImage* from;
        XJIntPair position, size;
        bool withPosition, withSize;
        int code;
    } cases[] = {
        {&empty, {0, 0}, {0, 0}, false, false, 1006}, {&source, {4, 0}, {0, 0}, true, false, 1005},
        {&source, {0, 3}, {0, 0}, true, false, 1005}, {&source, {-1, 0}, {0, 0}, true, false, 1005},
        {&source, {0, 0}, {0, 2}, false, true, 1005}, {&source, {1, 1}, {2, -1}, true, true, 1005},
    };
    for (const Case& c : cases)
    {
        XJRGBImage image;
        // Tag 99 differs from the 7 in the source, so even one pixel copied by mistake would show
        // in the byte comparison.
        Numbered(image, 2, 2, 99);
        const std::vector<uint8_t> before = Bytes(image);
        const int changes = image.GetChangeCount();
        EXPECT_FALSE(image.Set(*c.from, c.withPosition ? &c.position : nullptr,
                               c.withSize ? &c.size : nullptr));
        EXPECT_EQ(ErrorCode(image), c.code);
        EXPECT_EQ(Bytes(image), before);
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(image.GetChangeCount(), changes);
    }
}

TEST(RGBImage, CopyConstruction)
{
    XJRGBImage source;
    Numbered(source, 3, 2);
    source.SetID(5);
    source.SetFileName("logo.rgb");
    XJRGBImage copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.GetID(), 5);
    EXPECT_STREQ(~copy.GetFileName(), "logo.rgb");
    // The copy takes pixels, ID and file name, but starts its own change count at 0 and belongs to
    // no manager slot (-1).
    EXPECT_EQ(copy.GetChangeCount(), 0);
    EXPECT_EQ(copy.GetManagerIndex(), -1);

    XJRGBImage empty;
    XJRGBImage emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetDataConst(), nullptr);
    // A constructor cannot return false, so copying an empty image reports itself through the
    // error record of the new object.
    EXPECT_EQ(ErrorCode(emptyCopy), 1006);
}

TEST(RGBImage, InsertClipsAtTheEdges)
{
    XJRGBImage image;
    ASSERT_TRUE(image.Alloc(3, 3, true));
    XJRGBImage stamp;
    Numbered(stamp, 2, 2, 50);
    const XJIntPair corner(2, 2);
    // At (2, 2) in a 3 x 3 target only pixel (0, 0) of the 2 x 2 stamp fits; the rest is cut off
    // and must not spill into neighbouring pixels or rows.
    ASSERT_TRUE(image.Insert(stamp, &corner));
    EXPECT_EQ(image.GetPixel(2, 2), stamp.GetPixel(0, 0));
    EXPECT_EQ(image.GetPixel(1, 2), XJColor(0, 0, 0));
    EXPECT_EQ(image.GetPixel(2, 1), XJColor(0, 0, 0));

    // A start outside the target is refused rather than clipped, both for negative values and for
    // 3, the first index past the edge.
    const XJIntPair bad[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}};
    for (const XJIntPair& p : bad)
    {
        XJRGBImage target;
        ASSERT_TRUE(target.Alloc(3, 3, true));
        EXPECT_FALSE(target.Insert(stamp, &p));
        EXPECT_EQ(ErrorCode(target), 1005);
    }
    XJRGBImage empty;
    EXPECT_FALSE(image.Insert(empty));
    EXPECT_EQ(ErrorCode(image), 1006);
}

TEST(RGBImage, AppendBesideAndBelow)
{
    const XJColor background(200, 201, 202);
    XJRGBImage left;
    Numbered(left, 2, 2, 1);
    XJRGBImage dot;
    Numbered(dot, 1, 1, 2);

    XJRGBImage beside(left);
    // The new width is 2 + 1 + 1 = 4 and the height is the larger of the two, 2. The one-pixel
    // image lands in the highest row, y = 1, and the free pixel beneath it and the gap column x =
    // 2 take the background.
    ASSERT_TRUE(beside.Append(dot, true, 1, background));
    ASSERT_EQ(beside.GetWidth(), 4);
    ASSERT_EQ(beside.GetHeight(), 2);
    EXPECT_EQ(beside.GetPixel(3, 1), dot.GetPixel(0, 0));
    EXPECT_EQ(beside.GetPixel(3, 0), background);
    EXPECT_EQ(beside.GetPixel(2, 0), background);
    EXPECT_EQ(beside.GetPixel(2, 1), background);
    EXPECT_EQ(beside.GetPixel(1, 1), left.GetPixel(1, 1));

    XJRGBImage below(left);
    // The appended image takes row 0, and the old rows move up by its height plus the gap, 1 + 1 =
    // 2, so old (0, 0) is found at (0, 2).
    ASSERT_TRUE(below.Append(dot, false, 1, background));
    ASSERT_EQ(below.GetWidth(), 2);
    ASSERT_EQ(below.GetHeight(), 4);
    EXPECT_EQ(below.GetPixel(0, 0), dot.GetPixel(0, 0));
    EXPECT_EQ(below.GetPixel(1, 0), background);
    EXPECT_EQ(below.GetPixel(0, 1), background);
    EXPECT_EQ(below.GetPixel(0, 2), left.GetPixel(0, 0));
    EXPECT_EQ(below.GetPixel(1, 3), left.GetPixel(1, 1));

    XJRGBAImage rgba;
    ASSERT_TRUE(rgba.Alloc(1, 1, true));
    XJRGBImage unchanged(left);
    EXPECT_FALSE(unchanged.Append(rgba, true, 0, background));
    EXPECT_TRUE(unchanged == left);
}

TEST(RGBImage, SaveAndLoadErrors)
{
    TempFolder folder;
    XJRGBImage empty;
    EXPECT_FALSE(empty.Save(XJ_IMAGE_FORMAT_PPM, XJString(folder.File("a.ppm").c_str())));
    EXPECT_EQ(ErrorCode(empty), 0);

    XJRGBImage image;
    Numbered(image, 2, 2);
    EXPECT_FALSE(image.Save(XJ_IMAGE_FORMAT_PPM, XJString(" ")));
    EXPECT_EQ(ErrorCode(image), 1103);
    // The record of the blank file name would otherwise still be there and spoil the checks for 0
    // in the loop.
    image.ClearError();
    for (int format : {0, 7, 901})
    {
        EXPECT_FALSE(image.Save(format, XJString(folder.File("a.img").c_str()))) << format;
        EXPECT_EQ(ErrorCode(image), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.img")));

    // BMP is written by the engine, with the alpha byte of 4-byte images dropped.
    const std::string bmp = folder.File("a.bmp");
    ASSERT_TRUE(image.Save(XJ_IMAGE_FORMAT_BMP, XJString(bmp.c_str())));
    const std::vector<uint8_t> bmpBytes = corvex_test::ReadBytes(bmp);
    // A BMP has 54 bytes of headers, and its rows are padded to a multiple of 4: 2 pixels take 6
    // bytes, stored as 8.
    ASSERT_EQ(bmpBytes.size(), 54u + 2 * 8);
    EXPECT_EQ(bmpBytes[0], 'B');
    XJRGBImage rgba(image);
    rgba.SetBytesPerPixel(4);
    ASSERT_TRUE(rgba.Save(XJ_IMAGE_FORMAT_BMP, XJString(folder.File("b.bmp").c_str())));
    EXPECT_EQ(corvex_test::ReadBytes(folder.File("b.bmp")), bmpBytes);

    const std::string ppm = folder.File("a.ppm");
    const std::string sgi = folder.File("a.rgb");
    ASSERT_TRUE(image.Save(XJ_IMAGE_FORMAT_PPM, XJString(ppm.c_str())));
    ASSERT_TRUE(image.Save(XJ_IMAGE_FORMAT_SGI_RGB, XJString(sgi.c_str())));
    // 0 means not recognised and is the answer for a PPM file, a missing file and an empty name
    // alike, so it does not tell whether the file exists.
    EXPECT_EQ(image.DetectFormat(XJString(ppm.c_str())), 0);
    EXPECT_EQ(image.DetectFormat(XJString(sgi.c_str())), 2);
    EXPECT_EQ(image.DetectFormat(XJString(folder.File("missing").c_str())), 0);
    EXPECT_EQ(image.DetectFormat(XJString("")), 0);

    XJRGBImage loaded;
    // 42 is a marker: Load must overwrite it with 0 even when it fails.
    int info = 42;
    EXPECT_FALSE(loaded.Load(XJString(ppm.c_str()), XJ_IMAGE_FORMAT_DETECT, &info));
    EXPECT_EQ(ErrorCode(loaded), 1303);
    EXPECT_EQ(info, 0);
    loaded.ClearError();
    EXPECT_FALSE(loaded.Load(XJString(ppm.c_str()), XJ_IMAGE_FORMAT_TIFF));
    EXPECT_EQ(ErrorCode(loaded), 1805);
    loaded.ClearError();
    ASSERT_TRUE(loaded.Load(XJString(sgi.c_str())));
    EXPECT_EQ(loaded.GetTypeTag(), 1);
    EXPECT_TRUE(loaded == image);
}

// Assignment: identity and pixels come over when the pixel widths agree,
// the identity alone when they do not.
TEST(RGBImageAssign, TakesIdentityAndPixelsButKeepsItsManagerIndex)
{
    XJRGBImage source;
    Numbered(source, 3, 2, 7);
    source.SetID(5);
    source.SetFileName("logo.rgb");
    source.SetTypeTag(1);
    source.SetManagerIndex(4);

    XJRGBImage image;
    Numbered(image, 2, 2, 99);
    // 0 differs from both the source's 4 and the initial -1, so the check below shows that
    // assignment left the slot alone.
    image.SetManagerIndex(0);
    image = source;
    EXPECT_TRUE(image == source);
    EXPECT_EQ(Bytes(image), Bytes(source));
    EXPECT_EQ(image.GetID(), 5);
    EXPECT_STREQ(~image.GetFileName(), "logo.rgb");
    EXPECT_EQ(image.GetTypeTag(), 1);
    EXPECT_EQ(image.GetManagerIndex(), 0);
    // The copy is its own buffer.
    EXPECT_NE(image.GetDataConst(), source.GetDataConst());

    // Self-assignment must not release the buffer before copying from it.
    image = image;
    EXPECT_EQ(Bytes(image), Bytes(source));
}

TEST(RGBImageAssign, AnotherPixelWidthBringsTheIdentityOnly)
{
    XJRGBAImage source;
    Numbered(source, 1, 1, 3);
    source.SetID(8);
    XJRGBImage image;
    Numbered(image, 2, 2, 99);
    const std::vector<uint8_t> before = Bytes(image);
    image = source;
    EXPECT_EQ(image.GetID(), 8);
    EXPECT_EQ(image.GetBytesPerPixel(), 3);
    EXPECT_EQ(Bytes(image), before);
}

TEST(RGBImageAssign, AnEmptyImageLeavesItEmpty)
{
    XJRGBImage image;
    Numbered(image, 2, 2, 99);
    const int changes = image.GetChangeCount();
    XJRGBImage empty;
    // Unlike a refused Set, which keeps the old pixels, assigning an empty image drops them, and
    // still records 1006.
    image = empty;
    EXPECT_EQ(image.GetDataConst(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_GT(image.GetChangeCount(), changes);
    EXPECT_EQ(ErrorCode(image), 1006);
}
} // namespace test_rgb_image
