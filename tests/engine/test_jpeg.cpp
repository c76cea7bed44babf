/*
 * Tests JPEG saving and loading through files, memory buffers and the growable memory stream
 * behind the stream-based writer. Small synthetic images are encoded with the engine, decoded
 * again and compared within a tolerance, because JPEG is lossy. Bad input is built by hand: a grey
 * JPEG from libjpeg itself, a truncated stream, and a header patched to a huge size. The last
 * tests drive the memory stream directly and pin its growth, seek and whole-item rules. Each test
 * builds its own images and streams, so none depends on another having run.
 */
#include "XJOJPEG.h"
#include "XJORGBImage.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_jpeg
{

namespace JPEGTest
{
typedef std::vector<uint8_t> Bytes;

// The test's own folder; File gives a path in it as the engine takes it.
class TempFolder : public corvex_test::TempFolder
{
  public:
    TempFolder() : corvex_test::TempFolder("corvex_jpeg_") {}
    XJString File(const std::string& name) const { return XJString(Path(name).c_str()); }
};

Bytes ReadAll(const std::string& path)
{
    return corvex_test::ReadBytes(path);
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    corvex_test::WriteBytes(path, bytes);
}

// Red at the bottom half, blue at the top: a flip would show at once.
void TwoColours(XJRGBImage& image, int size = 16)
{
    ASSERT_TRUE(image.Alloc(size, size, true));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.SetPixel(x, y, y < size / 2 ? XJColor(250, 10, 10) : XJColor(10, 10, 250));
}

// A tolerance of 6 per channel absorbs the loss of the codec while still telling the two test
// colours apart: their red and blue values differ by 240.
bool Near(const XJColor& a, const XJColor& b)
{
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

void ExpectTwoColours(const XJRGBImage& image)
{
    // The size checks come first and leave this helper on a mismatch, so the pixel reads below
    // stay inside the image. They end only the helper, not the test that called it.
    ASSERT_EQ(image.GetWidth(), 16);
    ASSERT_EQ(image.GetHeight(), 16);
    EXPECT_TRUE(Near(image.GetPixel(0, 0), XJColor(250, 10, 10)));
    EXPECT_TRUE(Near(image.GetPixel(15, 3), XJColor(250, 10, 10)));
    EXPECT_TRUE(Near(image.GetPixel(3, 15), XJColor(10, 10, 250)));
}

// Takes ownership of the array the encoder returns and copies it into a vector. A failed encode
// gives an empty vector, which callers test for with empty() or a size check.
Bytes Encode(const XJRGBImage& image)
{
    size_t length = 0;
    std::unique_ptr<uint8_t[]> bytes(XJImageSaveJPEGToMemory(&image, length));
    return bytes ? Bytes(bytes.get(), bytes.get() + length) : Bytes();
}

// A one-component JPEG made with the library directly.
Bytes GreyJPEG()
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be set before the create call, since libjpeg reports through it
    // even while creating the object.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer with size 0 makes jpeg_mem_dest allocate its own memory with malloc. The
    // caller owns the result, hence the std::free below once the bytes are copied out.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the input colour space, so that field must be filled in before this
    // call.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char row[8] = {0, 30, 60, 90, 120, 150, 180, 210};
    JSAMPROW rows[1] = {row};
    // jpeg_write_scanlines advances next_scanline, so the loop ends after 8 rows, all with the
    // same grey ramp.
    while (cinfo.next_scanline < 8)
        jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Index of the baseline frame header's height field.
size_t FrameSizeAt(const Bytes& jpeg)
{
    // After the two marker bytes come a two-byte length and one precision byte, so the height
    // starts at i + 5 and the width at i + 7. The bound i + 8 keeps all four bytes in range. A
    // result of 0 means not found, as a real match gives at least 5.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i + 5;
    return 0;
}
} // namespace JPEGTest

using namespace JPEGTest;

TEST(JPEG, RoundTripsKeepTheBottomRowAtTheBottom)
{
    TempFolder folder;
    XJRGBImage image;
    TwoColours(image);

    ASSERT_TRUE(XJImageSaveJPEG(&image, folder.File("a.jpg")));
    XJRGBImage fromFile;
    ASSERT_TRUE(XJImageLoadJPEG(&fromFile, folder.File("a.jpg")));
    ExpectTwoColours(fromFile);

    const Bytes bytes = Encode(image);
    ASSERT_FALSE(bytes.empty());
    // Saving to a file and to memory must give identical bytes, not just similar pictures.
    EXPECT_EQ(bytes, ReadAll(folder.Path("a.jpg")));
    XJRGBImage fromMemory;
    ASSERT_TRUE(XJImageLoadJPEGFromMemory(&fromMemory, bytes.data(), bytes.size()));
    ExpectTwoColours(fromMemory);
    EXPECT_TRUE(fromMemory == fromFile);

    // An RGBA image goes out as RGB and comes back opaque.
    XJRGBAImage rgba;
    ASSERT_TRUE(rgba.SetFromRGBData(image.GetDataConst(), 16, 16));
    rgba.SetBytesPerPixel(4);
    const Bytes fromRGBA = Encode(rgba);
    // Byte equality shows that the alpha channel has no influence on the coded data.
    EXPECT_EQ(fromRGBA, bytes);
    XJRGBAImage back;
    ASSERT_TRUE(XJImageLoadJPEGFromMemory(&back, fromRGBA.data(), fromRGBA.size()));
    EXPECT_TRUE(Near(back.GetPixel(0, 0), XJColor(250, 10, 10)));
    EXPECT_EQ(back.GetAlpha(0, 0), 255);
}

TEST(JPEG, CutFileStillDecodes)
{
    // Noise, so that the coded data is most of the file and the cut lands in it.
    XJRGBImage image;
    ASSERT_TRUE(image.Alloc(64, 64, false));
    uint32_t seed = 99;
    for (int i = 0; i < 64 * 64 * 3; ++i)
    {
        // Unsigned arithmetic wraps, so the sequence is the same on every run. The byte is taken
        // from bit 16 up because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        image.GetData()[i] = uint8_t(seed >> 16);
    }
    const Bytes bytes = Encode(image);
    ASSERT_GT(bytes.size(), 8000u);
    const Bytes cut(bytes.begin(), bytes.begin() + long(bytes.size() * 2 / 3));
    XJRGBImage decoded;
    ASSERT_TRUE(XJImageLoadJPEGFromMemory(&decoded, cut.data(), cut.size()));
    EXPECT_EQ(decoded.GetWidth(), 64);
    EXPECT_EQ(decoded.GetHeight(), 64);
}

TEST(JPEG, RefusedInputLeavesTheImage)
{
    TempFolder folder;
    WriteAll(folder.Path("empty.jpg"), Bytes());
    const Bytes grey = GreyJPEG();
    ASSERT_FALSE(grey.empty());
    // The first two bytes are a valid JPEG start marker, so the data fails only at what follows
    // it.
    const Bytes garbage = {0xFF, 0xD8, 0x12, 0x34, 0x56};

    XJRGBImage image;
    TwoColours(image);
    const XJRGBImage before(image);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(XJImageLoadJPEG(&image, folder.File("empty.jpg")));
    EXPECT_FALSE(XJImageLoadJPEG(&image, folder.File("missing.jpg")));
    EXPECT_FALSE(XJImageLoadJPEGFromMemory(&image, grey.data(), grey.size()));
    EXPECT_FALSE(XJImageLoadJPEGFromMemory(&image, garbage.data(), garbage.size()));
    EXPECT_FALSE(XJImageLoadJPEGFromMemory(&image, nullptr, 0));
    // Five loads are refused but just two messages are expected, so the other refusals must be
    // silent.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not open input file!\nInput JPEG image is not 24 bit.\n");
    EXPECT_TRUE(image == before);
    EXPECT_FALSE(XJImageLoadJPEGFromMemory(nullptr, grey.data(), grey.size()));
}

// The header's size is refused before anything is allocated for it.
TEST(JPEG, HugeHeaderIsRefused)
{
    XJRGBImage image;
    TwoColours(image);
    Bytes bytes = Encode(image);
    const size_t at = FrameSizeAt(bytes);
    ASSERT_NE(at, 0u);
    // 0xFFDC is 255 * 256 + 220 = 65500, written high byte first. At three bytes a pixel that
    // would need about 12.9 billion bytes.
    bytes[at] = 0xFF; // 65500 x 65500
    bytes[at + 1] = 0xDC;
    bytes[at + 2] = 0xFF;
    bytes[at + 3] = 0xDC;
    XJRGBImage huge;
    EXPECT_FALSE(XJImageLoadJPEGFromMemory(&huge, bytes.data(), bytes.size()));
    ASSERT_NE(huge.GetErrorRecord(), nullptr);
    EXPECT_EQ(huge.GetErrorRecord()->GetCode(), 1002);
    EXPECT_EQ(huge.GetDataConst(), nullptr);
}

TEST(JPEG, WritingFailures)
{
    TempFolder folder;
    XJRGBImage empty;
    // Starts at a non-zero value so that the 0 checked below must have been written by the failed
    // call.
    size_t length = 99;
    EXPECT_EQ(XJImageSaveJPEGToMemory(&empty, length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(XJImageSaveJPEGToMemory(nullptr, length), nullptr);
    EXPECT_FALSE(XJImageSaveJPEG(&empty, folder.File("e.jpg")));

    XJRGBImage image;
    TwoColours(image);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(XJImageSaveJPEG(&image, folder.File("no/dir/a.jpg")));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Could not open output file!\n");

    // A stream that takes nothing: the short write ends the codec.
    XJJpegStreamOps refusing = XJJpegMemStream::Ops;
    refusing.write = [](const void*, size_t, size_t, void*) -> size_t { return 0; };
    XJJpegMemStream stream;
    EXPECT_FALSE(XJImageWriteJPEG(refusing, &image, &stream));
    EXPECT_FALSE(XJImageWriteJPEG(XJJpegMemStream::Ops, &image, nullptr));

    // A reading stream cannot be written.
    const uint8_t data[4] = {1, 2, 3, 4};
    XJJpegMemStream reading(data, 4);
    EXPECT_FALSE(XJImageWriteJPEG(XJJpegMemStream::Ops, &image, &reading));
}

TEST(JPEG, MemoryStreamGrowsByDoubling)
{
    XJJpegMemStream stream;
    EXPECT_EQ(stream.GetMode(), 1);
    EXPECT_EQ(stream.GetCapacity(), 0u);
    Bytes block(4096, 7);
    EXPECT_EQ(stream.Write(block.data(), 4096, 1), 1u);
    EXPECT_EQ(stream.GetCapacity(), 8192u);
    EXPECT_EQ(stream.GetSize(), 4096u);
    // Arguments are item size, then count, and the result counts items. The stream now holds 8191
    // bytes, one short of capacity, so the next two-byte item forces the doubling to 16384.
    EXPECT_EQ(stream.Write(block.data(), 1, 4095), 4095u);
    EXPECT_EQ(stream.GetCapacity(), 8192u);
    EXPECT_EQ(stream.Write(block.data(), 2, 1), 1u);
    EXPECT_EQ(stream.GetCapacity(), 16384u);
    EXPECT_EQ(stream.GetSize(), 8193u);

    // Back and overwrite: the size stays the furthest point reached.
    EXPECT_EQ(stream.Seek(-10, SEEK_END), 0);
    EXPECT_EQ(stream.Tell(), 8183);
    const uint8_t x[2] = {1, 2};
    EXPECT_EQ(stream.Write(x, 2, 1), 1u);
    EXPECT_EQ(stream.GetSize(), 8193u);
    EXPECT_EQ(stream.GetBuffer()[8183], 1);
    EXPECT_EQ(stream.Seek(-1, SEEK_SET), -1);
    // The refused seek leaves the position where the overwrite ended: 8183 + 2.
    EXPECT_EQ(stream.Tell(), 8185);

    // A gap left by a seek past the end reads as zeros.
    EXPECT_EQ(stream.Seek(10, SEEK_END), 0);
    EXPECT_EQ(stream.Write(x, 1, 1), 1u);
    // The seek went to 8193 + 10 = 8203, and one byte written there makes 8204.
    EXPECT_EQ(stream.GetSize(), 8204u);
    for (size_t i = 8193; i < 8203; ++i)
        ASSERT_EQ(stream.GetBuffer()[i], 0) << i;
    // Lengths whose product would wrap are refused.
    EXPECT_EQ(stream.Write(x, size_t(1) << 40, size_t(1) << 40), 0u);
}

TEST(JPEG, MemoryStreamReadsWholeItems)
{
    const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    XJJpegMemStream stream(data, 10);
    EXPECT_EQ(stream.GetMode(), 0);
    uint8_t out[12] = {};
    EXPECT_EQ(stream.Read(out, 4, 2), 2u);
    EXPECT_EQ(out[7], 7);
    EXPECT_EQ(stream.Tell(), 8);
    // One whole item of 4 no longer fits: nothing copied, position at the end.
    EXPECT_EQ(stream.Read(out, 4, 1), 0u);
    EXPECT_EQ(stream.Tell(), 10);
    EXPECT_EQ(stream.Seek(3, SEEK_SET), 0);
    EXPECT_EQ(stream.Seek(2, SEEK_CUR), 0);
    // Seeking to 3 and then 2 further gives position 5, so only 5 of the 12 one-byte items remain.
    EXPECT_EQ(stream.Read(out, 1, 12), 5u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(stream.Tell(), 10);
    EXPECT_EQ(stream.Write(data, 1, 1), 0u);
}

} // namespace test_jpeg
