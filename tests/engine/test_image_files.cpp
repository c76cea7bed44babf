/*
 * Checks the SGI, PPM, TIFF, EPS and BMP writers and the SGI loader against bytes worked out by
 * hand. A writer test saves a small pixel array into a temporary folder, reads the file back as
 * raw bytes and compares fields at fixed offsets, so a change of layout fails here. The loader
 * tests go the other way: they build or spoil an SGI file in memory, write it out and look at the
 * loaded pixels or the refusal. Pixel arrays hold R, G, B with the bottom row first; SGI, BMP and
 * EPS keep that order, while PPM and TIFF turn it round.
 */
#include "XJOImageFiles.h"
#include "XJORGBImage.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_image_files
{

namespace ImageFilesTest
{
// The test's own folder; File gives a path in it as the engine takes it.
class TempFolder : public corvex_test::TempFolder
{
  public:
    TempFolder() : corvex_test::TempFolder("corvex_imagefiles_") {}
    XJString File(const std::string& name) const { return XJString(Path(name).c_str()); }
};

typedef std::vector<uint8_t> Bytes;

Bytes ReadAll(const XJString& path)
{
    // operator~ yields the XJString's text as a C string, which the shared helper takes as the
    // path.
    return corvex_test::ReadBytes(~path);
}

void WriteAll(const XJString& path, const Bytes& bytes)
{
    corvex_test::WriteBytes(~path, bytes);
}

uint32_t LE32(const Bytes& b, size_t at)
{
    // at() throws on a file that is too short, so the test fails instead of reading outside the
    // buffer. The casts come before the shifts because a byte is otherwise promoted to int, where
    // a set top bit would be shifted into the sign.
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

unsigned LE16(const Bytes& b, size_t at)
{
    return unsigned(b.at(at)) | unsigned(b.at(at + 1)) << 8;
}

// SGI numbers are big-endian, unlike the TIFF and BMP fields read above: 474, or 0x01DA, is stored
// as 0x01, 0xDA.
void PutBE16(Bytes& b, size_t at, unsigned v)
{
    b.at(at) = uint8_t(v >> 8);
    b.at(at + 1) = uint8_t(v);
}

void PutBE32(Bytes& b, size_t at, uint32_t v)
{
    // Shifts by 24, 16, 8 and 0 bits in turn, so a length of 200 is stored as 0, 0, 0, 200.
    for (int i = 0; i < 4; ++i)
        b.at(at + i) = uint8_t(v >> (24 - 8 * i));
}

// A value per pixel and channel that tells them all apart.
Bytes Pattern(int width, int height)
{
    Bytes data(size_t(width) * height * 3);
    // The sum is cut to a byte: i = 1 gives 7 and i = 5 gives 36. The i / 5 term matters in larger
    // images, because i * 7 alone would repeat after 256 bytes, while with it the values at i and
    // i + 256 differ by 51 or 52.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + i / 5);
    return data;
}

// One IFD entry of a TIFF file: type, count and value.
struct TiffEntry
{
    unsigned tag, type;
    // The value stands here itself if it fits in four bytes; otherwise this is the file offset
    // where it is kept. Three shorts for the bits per sample take six bytes, so that entry holds
    // an offset.
    uint32_t count, value;
};

TiffEntry Entry(const Bytes& file, int index)
{
    // Bytes 4 to 7 of the file give the IFD's offset. The IFD opens with a two-byte entry count,
    // followed by 12 bytes per entry: with the IFD at 308, entry 1 is at 308 + 2 + 12 = 322.
    const size_t at = LE32(file, 4) + 2 + size_t(index) * 12;
    // The value is read as four bytes even for a short, so the two bytes behind a short must be
    // zero for the comparisons to hold.
    return {LE16(file, at), LE16(file, at + 2), LE32(file, at + 4), LE32(file, at + 8)};
}

// A small run-length SGI file of w x h pixels whose rows the tests can then spoil.
Bytes SmallSGI(const TempFolder& folder, int width, int height)
{
    const XJString path = folder.File("small.rgb");
    const Bytes data = Pattern(width, height);
    // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(XJImageSaveRGBDataToSGIRGB(data.data(), XJIntPair(width, height), path));
    return ReadAll(path);
}

// Writes the bytes over the previous load.rgb and loads them. The format is passed explicitly, so
// the outcome does not depend on Load finding it out, which matters for files with a spoilt
// header.
bool LoadSGI(const TempFolder& folder, const Bytes& file, XJRGBImage& image)
{
    const XJString path = folder.File("load.rgb");
    WriteAll(path, file);
    return image.Load(path, XJ_IMAGE_FORMAT_SGI_RGB);
}
} // namespace ImageFilesTest

using namespace ImageFilesTest;

// Compares the complete file of 512 + 24 + 9 = 545 bytes, so the unused part of the header is
// checked to be zero as well.
TEST(ImageFiles, SGIOfOneBlackPixel)
{
    TempFolder folder;
    const uint8_t black[3] = {0, 0, 0};
    ASSERT_TRUE(XJImageSaveRGBDataToSGIRGB(black, XJIntPair(1, 1), folder.File("b.rgb")));
    Bytes expected(512, 0);
    // Magic, run-length storage, one byte per channel, three dimensions, then the sizes 1, 1 and 3
    // and the value range 0 to 255.
    const uint8_t head[] = {0x01, 0xDA, 1, 1, 0, 3, 0, 1, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 255};
    std::memcpy(expected.data(), head, sizeof head);
    std::memcpy(expected.data() + 24, "Image dump, Quarnell ASA", 24);
    // Three row starts, then three row lengths. The first row starts at 2 * 256 + 24 = 536, right
    // behind the tables, and the others follow 3 bytes apart, at 539 and 542.
    const uint8_t tables[] = {0, 0, 2, 24, 0, 0, 2, 27, 0, 0, 2, 30,
                              0, 0, 0, 3,  0, 0, 0, 3,  0, 0, 0, 3};
    expected.insert(expected.end(), tables, tables + sizeof tables);
    // Each channel's row is a run of one zero value, closed by a zero count.
    for (int z = 0; z < 3; ++z)
        expected.insert(expected.end(), {0x01, 0x00, 0x00});
    EXPECT_EQ(ReadAll(folder.File("b.rgb")), expected);
}

// The red channel of a one-row image is the first compressed row of its file.
TEST(ImageFiles, SGIRunLengthRows)
{
    TempFolder folder;
    Bytes ramp(130);
    for (int i = 0; i < 130; ++i)
        ramp[i] = uint8_t(i);
    // 126 literals fill the first piece. Of the four values left, 126 and 127 form a literal
    // stretch and the last two, 128 and 129, become runs of one.
    Bytes rampPacked = {0x80 | 126};
    rampPacked.insert(rampPacked.end(), ramp.begin(), ramp.begin() + 126);
    rampPacked.insert(rampPacked.end(), {0x82, 126, 127, 1, 128, 1, 129, 0});
    // A count byte with the top bit clear repeats the next value; with it set, that many literal
    // values follow; a zero count ends the row. A run needs three equal values: in 5, 5, 1, 2, 2,
    // 2 the fives join the literals as 0x83, 5, 5, 1 and the twos become 0x03, 2. The last two
    // values of a row outside a run are written as runs of one, so 1, 2, 3, 4 ends in 0x01, 3,
    // 0x01, 4.
    struct Case
    {
        Bytes row, packed;
    } cases[] = {
        {{9, 9, 9, 9, 9}, {0x05, 9, 0x00}},
        {{1, 2, 3, 4}, {0x82, 1, 2, 0x01, 3, 0x01, 4, 0x00}},
        {{7}, {0x01, 7, 0x00}},
        {{1, 2}, {0x01, 1, 0x01, 2, 0x00}},
        {{1, 2, 3, 3, 3, 4, 5}, {0x82, 1, 2, 0x03, 3, 0x01, 4, 0x01, 5, 0x00}},
        {{5, 5, 1, 2, 2, 2}, {0x83, 5, 5, 1, 0x03, 2, 0x00}},
        // Pieces of at most 126 values, for runs and for literal stretches.
        {Bytes(300, 4), {126, 4, 126, 4, 48, 4, 0}},
        {ramp, rampPacked},
    };
    for (const Case& c : cases)
    {
        const int width = int(c.row.size());
        // Green and blue stay zero. SGI stores each channel as a row of its own, so they do not
        // disturb the red row under test.
        Bytes rgb(size_t(width) * 3, 0);
        for (int x = 0; x < width; ++x)
            rgb[size_t(x) * 3] = c.row[size_t(x)];
        const XJString path = folder.File("row.rgb");
        ASSERT_TRUE(XJImageSaveRGBDataToSGIRGB(rgb.data(), XJIntPair(width, 1), path));
        const Bytes file = ReadAll(path);
        // One row of three channels: tables of 3 entries each, rows from 536.
        const uint32_t start = uint32_t(file.at(512)) << 24 | uint32_t(file.at(513)) << 16 |
                               uint32_t(file.at(514)) << 8 | file.at(515);
        // The length table follows the three starts of four bytes each: 512 + 12 = 524.
        const uint32_t length = uint32_t(file.at(524)) << 24 | uint32_t(file.at(525)) << 16 |
                                uint32_t(file.at(526)) << 8 | file.at(527);
        EXPECT_EQ(start, 536u);
        // Fatal, so that a wrong length is not used to cut the row out of the file below.
        ASSERT_EQ(length, c.packed.size()) << "row of " << width;
        EXPECT_EQ(Bytes(file.begin() + 536, file.begin() + 536 + long(length)), c.packed)
            << "row of " << width;
    }
}

TEST(ImageFiles, PPMTopRowFirst)
{
    TempFolder folder;
    const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(XJImageSaveRGBDataToPPM(data, XJIntPair(2, 2), folder.File("a.ppm")));
    const std::string header = "P6\n# Image dump, Quarnell ASA\n2 2\n255\n";
    Bytes expected(header.begin(), header.end());
    // The second row of the array is the top of the picture and so comes first in the file.
    expected.insert(expected.end(), {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(ReadAll(folder.File("a.ppm")), expected);
    // A folder that does not exist makes the writer return false; it does not create the path.
    EXPECT_FALSE(XJImageSaveRGBDataToPPM(data, XJIntPair(2, 2), folder.File("no/such/dir.ppm")));
}

// The expected order is an 8-byte header, the pixels, the IFD, the bits per sample, the strip
// tables if there are several strips, and the two resolutions. For 10 x 10 the pixels end at 8 +
// 300 = 308, the IFD takes 2 + 12 * 12 + 4 = 150 bytes up to 458, the bits take 6 up to 464, and
// the resolutions 8 each.
TEST(ImageFiles, TIFFLayouts)
{
    TempFolder folder;
    struct Case
    {
        int width, height;
        // The rows per strip match 8192 divided by the bytes of a row, rounded down but at least
        // one: 8192 / 30 gives 273, 8192 / 3000 gives 2, and 8192 / 9000 gives 0, raised to 1. The
        // other numbers are file offsets, with 0 for strip tables that are not written.
        uint32_t rowsPerStrip, strips, ifd, bits, offsets, counts, xres, yres;
        std::vector<uint32_t> stripOffsets, stripCounts;
    } cases[] = {
        {10, 10, 273, 1, 308, 458, 0, 0, 464, 472, {8}, {300}},
        {1000, 3, 2, 2, 9008, 9158, 9164, 9172, 9180, 9188, {8, 6008}, {6000, 3000}},
        // Odd pixel bytes: one padding byte keeps the IFD even.
        {1, 1, 2730, 1, 12, 162, 0, 0, 168, 176, {8}, {3}},
        // Wider than a strip: one row per strip.
        {3000, 2, 1, 2, 18008, 18158, 18164, 18172, 18180, 18188, {8, 9008}, {9000, 9000}},
    };
    for (const Case& c : cases)
    {
        const Bytes data = Pattern(c.width, c.height);
        const XJString path = folder.File("t.tif");
        ASSERT_TRUE(XJImageSaveRGBDataToTIFF(data.data(), XJIntPair(c.width, c.height), path));
        const Bytes file = ReadAll(path);
        SCOPED_TRACE(c.width);
        // The vertical resolution is the last thing in the file, so its end is the file size.
        ASSERT_EQ(file.size(), c.yres + 8);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), Bytes({'I', 'I', 42, 0}));
        ASSERT_EQ(LE32(file, 4), c.ifd);
        EXPECT_EQ(LE16(file, c.ifd), 12u);
        // The next-IFD offset comes after the count and 12 entries, at 2 + 144 = 146; zero means
        // there is no further picture.
        EXPECT_EQ(LE32(file, c.ifd + 146), 0u);
        // TIFF requires ascending tags. With a single strip its offset and byte count fit in the
        // entries themselves; with several the entries point to tables.
        const TiffEntry expected[12] = {
            {256, 4, 1, uint32_t(c.width)},
            {257, 4, 1, uint32_t(c.height)},
            {258, 3, 3, c.bits},
            {259, 3, 1, 1},
            {262, 3, 1, 2},
            {273, 4, c.strips, c.strips > 1 ? c.offsets : c.stripOffsets[0]},
            {277, 3, 1, 3},
            {278, 4, 1, c.rowsPerStrip},
            {279, 4, c.strips, c.strips > 1 ? c.counts : c.stripCounts[0]},
            {282, 5, 1, c.xres},
            {283, 5, 1, c.yres},
            {296, 3, 1, 1},
        };
        for (int i = 0; i < 12; ++i)
        {
            const TiffEntry e = Entry(file, i);
            EXPECT_EQ(e.tag, expected[i].tag);
            EXPECT_EQ(e.type, expected[i].type);
            EXPECT_EQ(e.count, expected[i].count) << e.tag;
            EXPECT_EQ(e.value, expected[i].value) << e.tag;
        }
        EXPECT_EQ(Bytes(file.begin() + c.bits, file.begin() + c.bits + 6),
                  Bytes({8, 0, 8, 0, 8, 0}));
        // Runs only for several strips, as one strip has no tables and offsets and counts are then
        // 0, which would point into the file header.
        for (uint32_t s = 0; s < c.strips && c.strips > 1; ++s)
        {
            EXPECT_EQ(LE32(file, c.offsets + 4 * s), c.stripOffsets[s]);
            EXPECT_EQ(LE32(file, c.counts + 4 * s), c.stripCounts[s]);
        }
        EXPECT_EQ(LE32(file, c.xres), uint32_t(c.width));
        EXPECT_EQ(LE32(file, c.xres + 4), 1u);
        EXPECT_EQ(LE32(file, c.yres), uint32_t(c.height));
        EXPECT_EQ(LE32(file, c.yres + 4), 1u);
        // The top row of the picture is the first in the file.
        const size_t row = size_t(c.width) * 3;
        // The array is bottom-up, so the top row is its last, at row * (height - 1).
        EXPECT_TRUE(std::equal(file.begin() + 8, file.begin() + 8 + long(row),
                               data.begin() + long(row * (c.height - 1))));
    }
}

// Compares the complete text, so a changed blank line or indent in the PostScript fails too.
TEST(ImageFiles, EPSOfThreePixels)
{
    TempFolder folder;
    const uint8_t data[9] = {0, 1, 0xab, 0x10, 0xff, 2, 3, 4, 5};
    ASSERT_TRUE(XJImageSaveRGBDataToEPS(data, XJIntPair(3, 1), folder.File("a.eps"), 3));
    const Bytes file = ReadAll(folder.File("a.eps"));
    // The buffer string holds one row, 3 pixels of 3 bytes. Both scale terms in the image matrix
    // are positive, so the first row of data lies at the bottom, as in the array. The hex digits
    // are lower case and keep leading zeros: 0, 1, 0xab becomes 0001ab.
    const std::string expected = "%!PS-Adobe-2.0 EPSF-2.0\n"
                                 "%%Title: \n"
                                 "%%Creator: \n"
                                 "%%BoundingBox: 0 0 2 0\n"
                                 "%%Pages: 1\n"
                                 "%%EndProlog\n"
                                 "%%EndComments\n"
                                 "\n"
                                 "%%Page: 1 1\n"
                                 "\n"
                                 "gsave\n"
                                 "\n"
                                 "20 dict begin\n"
                                 "\n"
                                 "/bwproc {\n"
                                 "    rgbproc\n"
                                 "    dup length 3 idiv string 0 3 0\n"
                                 "    5 -1 roll {\n"
                                 "    add 2 1 roll 1 sub dup 0 eq\n"
                                 "    { pop 3 idiv 3 -1 roll dup 4 -1 roll dup\n"
                                 "        3 1 roll 5 -1 roll put 1 add 3 0 }\n"
                                 "    { 2 1 roll } ifelse\n"
                                 "    } forall\n"
                                 "    pop pop pop\n"
                                 "} def\n"
                                 "systemdict /colorimage known not {\n"
                                 "    /colorimage {\n"
                                 "        pop\n"
                                 "        pop\n"
                                 "        /rgbproc exch def\n"
                                 "        { bwproc } image\n"
                                 "    } def\n"
                                 "} if\n"
                                 "\n"
                                 "/picstr 9 string def\n"
                                 "\n"
                                 "3 1 scale\n"
                                 "\n"
                                 "3 1 8\n"
                                 "[3 0 0 1 0 0]\n"
                                 "{currentfile picstr readhexstring pop}\n"
                                 "false 3\n"
                                 "colorimage\n"
                                 "0001ab10ff02030405\n"
                                 "\n"
                                 "showpage\n"
                                 "\n"
                                 "end\n"
                                 "\n"
                                 "grestore\n"
                                 "\n"
                                 "\n";
    EXPECT_EQ(std::string(file.begin(), file.end()), expected);
}

// A pixel row is 33 bytes here while a hex line holds 32, so the breaks do not follow the rows.
TEST(ImageFiles, EPSHexLinesOf32Bytes)
{
    TempFolder folder;
    const Bytes data = Pattern(11, 2); // 66 bytes: 32, 32 and 2
    ASSERT_TRUE(XJImageSaveRGBDataToEPS(data.data(), XJIntPair(11, 2), folder.File("b.eps"), 3));
    const Bytes file = ReadAll(folder.File("b.eps"));
    std::istringstream lines(std::string(file.begin(), file.end()));
    std::string line;
    // Skips to the operator call that precedes the data. The whole line must match, because the
    // prologue also mentions colorimage inside longer lines.
    while (std::getline(lines, line) && line != "colorimage")
    {
    }
    std::vector<size_t> lengths;
    // The blank line after the hex data ends the count. Two digits per byte make 32, 32 and 2
    // bytes into 64, 64 and 4 characters.
    while (std::getline(lines, line) && !line.empty())
        lengths.push_back(line.size());
    EXPECT_EQ(lengths, std::vector<size_t>({64, 64, 4}));
}

TEST(ImageFiles, BMPOfThreeByTwo)
{
    TempFolder folder;
    // Rows bottom-up, R, G, B; the same picture with an alpha byte per pixel.
    const Bytes rgb = Pattern(3, 2);
    Bytes rgba;
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 0x7f});
    ASSERT_TRUE(XJImageSaveRGBDataToBMP(rgb.data(), XJIntPair(3, 2), folder.File("a.bmp")));
    // The last argument is the number of bytes per pixel. The alpha byte must be dropped, so both
    // files have to be identical.
    ASSERT_TRUE(XJImageSaveRGBDataToBMP(rgba.data(), XJIntPair(3, 2), folder.File("b.bmp"), 4));
    const Bytes file = ReadAll(folder.File("a.bmp"));
    EXPECT_EQ(ReadAll(folder.File("b.bmp")), file);

    // Rows of 9 bytes padded to 12.
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // Offset and 32-bit value: the file size is 54 + 24 = 78, the pixels start at 54 behind the
    // 14-byte and 40-byte headers, and 2835 pixels per metre is about 72 per inch. A positive
    // height of 2 marks the rows as bottom-up.
    const std::vector<std::pair<size_t, uint32_t>> fields = {
        {2, 78}, {6, 0},   {10, 54},   {14, 40},   {18, 3}, {22, 2},
        {30, 0}, {34, 24}, {38, 2835}, {42, 2835}, {46, 0}, {50, 0}};
    for (const auto& field : fields)
        EXPECT_EQ(LE32(file, field.first), field.second) << "offset " << field.first;
    EXPECT_EQ(LE16(file, 26), 1u);
    EXPECT_EQ(LE16(file, 28), 24u);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            // Rows are 12 bytes apart in the file but 9 in the array, and the colours are stored
            // B, G, R. Pixel 2 of row 1 is at 54 + 12 + 6 = 72 in the file and (3 + 2) * 3 = 15 in
            // the array.
            const size_t at = 54 + size_t(y) * 12 + size_t(x) * 3;
            const size_t from = (size_t(y) * 3 + x) * 3;
            EXPECT_EQ(file[at], rgb[from + 2]) << x << "," << y;
            EXPECT_EQ(file[at + 1], rgb[from + 1]) << x << "," << y;
            EXPECT_EQ(file[at + 2], rgb[from]) << x << "," << y;
        }
        for (size_t pad = 9; pad < 12; ++pad)
            EXPECT_EQ(file[54 + size_t(y) * 12 + pad], 0) << y;
    }
}

TEST(ImageFiles, BMPRefusalsLeaveNoFile)
{
    TempFolder folder;
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_FALSE(XJImageSaveRGBDataToBMP(nullptr, XJIntPair(1, 1), folder.File("a.bmp")));
    EXPECT_FALSE(XJImageSaveRGBDataToBMP(data, XJIntPair(0, 1), folder.File("a.bmp")));
    EXPECT_FALSE(XJImageSaveRGBDataToBMP(data, XJIntPair(1, -1), folder.File("a.bmp")));
    EXPECT_FALSE(XJImageSaveRGBDataToBMP(data, XJIntPair(1, 1), folder.File("a.bmp"), 2));
    // The four calls above share one name, so this single check shows that the arguments are
    // refused before a file is created.
    EXPECT_FALSE(std::filesystem::exists(~folder.File("a.bmp")));
    EXPECT_FALSE(XJImageSaveRGBDataToBMP(data, XJIntPair(1, 1), XJString("")));
    EXPECT_FALSE(XJImageSaveRGBDataToBMP(data, XJIntPair(1, 1), folder.File("no/such/a.bmp")));
}

TEST(ImageFiles, SGIRoundTripKeepsTheBottomRowAtTheBottom)
{
    TempFolder folder;
    XJRGBImage image;
    const Bytes data = Pattern(16, 16);
    ASSERT_TRUE(image.SetFromRGBData(data.data(), 16, 16));
    ASSERT_TRUE(image.Save(XJ_IMAGE_FORMAT_SGI_RGB, folder.File("a.rgb")));
    XJRGBImage loaded;
    // Loaded without naming a format, unlike in LoadSGI.
    ASSERT_TRUE(loaded.Load(folder.File("a.rgb")));
    EXPECT_TRUE(loaded == image);
    // Row 0 is the first row of the array, so this ties the orientation to the source data and not
    // just to the saved image.
    EXPECT_EQ(loaded.GetPixel(0, 0), XJColor(data[0], data[1], data[2]));

    // Into an RGBA image: the same colours, opaque.
    XJRGBAImage rgba;
    // The file has no alpha channel, so the loader has to supply 255.
    ASSERT_TRUE(rgba.Load(folder.File("a.rgb")));
    EXPECT_EQ(rgba.GetPixel(5, 9), image.GetPixel(5, 9));
    EXPECT_EQ(rgba.GetAlpha(5, 9), 255);
}

TEST(ImageFiles, SGIVerbatimFile)
{
    TempFolder folder;
    // 2 x 1 pixels, storage 0: channel planes one after another.
    Bytes file(512 + 6, 0);
    // The header by hand: magic, storage 0, one byte per channel, three dimensions, then width 2,
    // height 1 and 3 channels. There are no row tables, so the samples start at 512.
    PutBE16(file, 0, 474);
    file[2] = 0;
    file[3] = 1;
    PutBE16(file, 4, 3);
    PutBE16(file, 6, 2);
    PutBE16(file, 8, 1);
    PutBE16(file, 10, 3);
    // Two reds, two greens, two blues: pixel 0 takes entries 0, 2 and 4, which makes 10, 20, 30.
    const uint8_t planes[6] = {10, 11, 20, 21, 30, 31};
    std::memcpy(&file[512], planes, 6);
    XJRGBImage image;
    ASSERT_TRUE(LoadSGI(folder, file, image));
    EXPECT_EQ(image.GetPixel(0, 0), XJColor(10, 20, 30));
    EXPECT_EQ(image.GetPixel(1, 0), XJColor(11, 21, 31));

    // One byte short of 2 * 1 * 3 samples must be refused rather than filled in.
    file.pop_back();
    EXPECT_FALSE(LoadSGI(folder, file, image));
}

TEST(ImageFiles, SGIEveryTruncationIsRefused)
{
    TempFolder folder;
    const Bytes file = SmallSGI(folder, 5, 4);
    XJRGBImage good;
    // The uncut file has to load first; otherwise the refusals below would prove nothing about the
    // cuts.
    ASSERT_TRUE(LoadSGI(folder, file, good));
    // Starts with the empty file and ends one byte short, so cuts fall in the header, in both
    // tables and in the rows.
    for (size_t n = 0; n < file.size(); ++n)
    {
        XJRGBImage image;
        EXPECT_FALSE(LoadSGI(folder, Bytes(file.begin(), file.begin() + long(n)), image))
            << n << " of " << file.size();
    }
}

// Offsets, lengths and runs are the file's word; none may lead outside a buffer.
TEST(ImageFiles, SGIBadTablesAndRunsAreRefused)
{
    TempFolder folder;
    const Bytes file = SmallSGI(folder, 5, 4);
    // 4 rows of 3 channels give 12 entries per table: the starts lie at 512, the lengths at 512 +
    // 48 = 560 and the first compressed row at 608.
    const size_t lengths = 512 + 4 * 12;
    const uint32_t firstRow = 512 + 8 * 12;
    // A word case writes four big-endian bytes into a table; the others change a single byte,
    // except the two-byte magic. Added to the start 608 in 32 bits, the huge length would wrap
    // round to 607 and seem to lie inside the file. The counts 0x06 and 0x86 ask for six values in
    // a row of five.
    struct Case
    {
        const char* name;
        size_t at;
        uint32_t value;
        bool word;
    } cases[] = {
        {"length past the row buffer", lengths, 5 * 256 + 1, true},
        {"length past the file", lengths, 200, true},
        {"huge length", lengths, 0xffffffffu, true},
        {"start past the file", 512, 0xfffffff0u, true},
        {"run past the x size", firstRow, 0x06, false},
        {"literal past the x size", firstRow, 0x86, false},
        {"magic", 0, 0x01DB, false},
        {"one channel", 11, 1, false},
        {"two bytes per channel", 3, 2, false},
        {"unknown storage", 2, 2, false},
        {"no rows", 9, 0, false},
    };
    for (const Case& c : cases)
    {
        Bytes spoilt = file;
        if (c.word)
            PutBE32(spoilt, c.at, c.value);
        else if (c.at == 0)
            PutBE16(spoilt, 0, c.value);
        else
            spoilt[c.at] = uint8_t(c.value);
        XJRGBImage image;
        EXPECT_FALSE(LoadSGI(folder, spoilt, image)) << c.name;
    }

    // A literal count that runs past the compressed length.
    Bytes spoilt = file;
    // Three literals would fit the row of five, but a length of 2 leaves just one byte after the
    // count. This tests the compressed end apart from the x size.
    PutBE32(spoilt, lengths, 2);
    spoilt[firstRow] = 0x83;
    XJRGBImage image;
    EXPECT_FALSE(LoadSGI(folder, spoilt, image));
}

// A header may declare any size; the image refuses what it cannot hold.
TEST(ImageFiles, SGIOfSixtyFiveThousandSquaredIsRefused)
{
    TempFolder folder;
    // One row per line and channel makes 196605 table entries, so the file stays near 1.5 MB while
    // its header declares 65535 * 65535 * 3 bytes, about 12.9 billion and more than 32 bits can
    // count.
    const uint32_t rows = 65535 * 3;
    Bytes file(512 + size_t(rows) * 8 + 4, 0);
    PutBE16(file, 0, 474);
    file[2] = 1;
    file[3] = 1;
    PutBE16(file, 4, 3);
    PutBE16(file, 6, 65535);
    PutBE16(file, 8, 65535);
    PutBE16(file, 10, 3);
    // Every row shares one short compressed row at the end.
    const uint32_t shared = uint32_t(file.size() - 4);
    // Starts first, then lengths. They are in range on purpose, so the tables give no reason for a
    // refusal.
    for (uint32_t i = 0; i < rows; ++i)
    {
        PutBE32(file, 512 + 4 * i, shared);
        PutBE32(file, 512 + 4 * (rows + i), 4);
    }
    const uint8_t row[4] = {0x7e, 1, 0, 0};
    std::memcpy(&file[shared], row, 4);
    XJRGBImage image;
    EXPECT_FALSE(LoadSGI(folder, file, image));
    // The refusal must leave an error record on the image and no pixel buffer behind.
    ASSERT_NE(image.GetErrorRecord(), nullptr);
    EXPECT_EQ(image.GetErrorRecord()->GetCode(), 1002);
    EXPECT_EQ(image.GetDataConst(), nullptr);
}

TEST(ImageFiles, WritersRefuseWhatTheyCannotWrite)
{
    TempFolder folder;
    const uint8_t data[3] = {};
    EXPECT_FALSE(XJImageSaveRGBDataToSGIRGB(nullptr, XJIntPair(1, 1), folder.File("a")));
    EXPECT_FALSE(XJImageSaveRGBDataToTIFF(data, XJIntPair(0, 1), folder.File("a")));
    EXPECT_FALSE(XJImageSaveRGBDataToPPM(data, XJIntPair(1, -1), folder.File("a")));
    EXPECT_FALSE(XJImageSaveRGBDataToEPS(data, XJIntPair(1, 1), folder.File("a"), 0));
    // The array is large enough for the width, so the refusal is about the header, whose 16-bit
    // size field ends at 65535.
    Bytes wide(size_t(65536) * 3);
    EXPECT_FALSE(XJImageSaveRGBDataToSGIRGB(wide.data(), XJIntPair(65536, 1), folder.File("a")));
    EXPECT_FALSE(XJImageSaveRGBDataToSGIRGB(data, XJIntPair(1, 1), XJString("")));
}

} // namespace test_image_files
