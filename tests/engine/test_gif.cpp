/*
 * Checks the GIF writer and the animated GIF export byte by byte against files written into a
 * temporary folder that each test makes for itself. Still images go through WriteGIF, are read
 * back and are either compared at fixed offsets or unpacked by Decode, whose palette indices are
 * held against ExpectedIndex. The animation tests first write numbered still frames, then have
 * Save join them into anim.gif and cut the expected bytes out of those same frames. The offsets
 * come from the writer's fixed layout: 13 header bytes, a 768-byte colour table up to 781, a
 * 10-byte image descriptor, the code size at 791 and the data sub-blocks from 792.
 */
#include "XJOAnimatedGIF.h"
#include "XJOGIFWriter.h"
#include "XJOInfoHandler.h"
#include "XJORGBImage.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gif
{

namespace GIFTest
{
typedef std::vector<uint8_t> Bytes;

// The test's own folder; File gives a path in it as the engine takes it.
class TempFolder : public corvex_test::TempFolder
{
  public:
    TempFolder() : corvex_test::TempFolder("corvex_gif_") {}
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

// A plain GIF decoder of our own, to read back what the writer made.
struct Decoded
{
    int width = 0, height = 0;
    Bytes palette;
    Bytes indices; // top row first
    // Lengths of the data sub-blocks in file order, without the zero terminator.
    std::vector<int> blockSizes;
    // Counts the clear code that opens the stream too, so a table that was refilled once gives 2.
    int clearCodes = 0;
    // Set only at the very end of Decode. On an early return the other fields may be half filled,
    // so tests assert this before they index into indices.
    bool ok = false;
};

// Accepts just the layout the writer makes: one image, a 256-entry global table, no extension
// blocks and nothing after the trailer. It joins the sub-blocks into one buffer first, because a
// code may straddle two of them, and then runs LZW decoding over that buffer.
Decoded Decode(const Bytes& file)
{
    Decoded d;
    // The size test comes first so that the fixed offsets up to 791 can be read. 0xE7 has the
    // global table bit set and size bits 7, which means 2^(7+1) = 256 entries.
    if (file.size() < 792 || std::memcmp(file.data(), "GIF87a", 6) != 0 || file[10] != 0xE7)
        return d;
    // Sizes are stored low byte first: 157 is 0x9D 0x00.
    d.width = file[6] | file[7] << 8;
    d.height = file[8] | file[9] << 8;
    d.palette.assign(file.begin() + 13, file.begin() + 781);
    if (file[781] != 0x2C || file[790] != 0 || file[791] != 8)
        return d;
    Bytes data;
    size_t pos = 792;
    while (pos < file.size() && file[pos] != 0)
    {
        const size_t n = file[pos];
        d.blockSizes.push_back(int(n));
        data.insert(data.end(), file.begin() + long(pos) + 1, file.begin() + long(pos + 1 + n));
        pos += 1 + n;
    }
    // The loop stops on the zero terminator, so exactly one more byte, the trailer 0x3B, must
    // follow. Running off the end of the file without a terminator fails here as well.
    if (pos + 2 != file.size() || file[pos + 1] != 0x3B)
        return d;

    std::vector<Bytes> table;
    auto reset = [&]
    {
        // Slots 256 and 257 stay empty as placeholders for the clear and end codes, so that the
        // first string added gets code 258. Both codes are handled before the table lookup.
        table.assign(258, Bytes());
        for (int i = 0; i < 256; ++i)
            table[i] = Bytes(1, uint8_t(i));
    };
    reset();
    int width = 9;
    uint32_t acc = 0;
    int bits = 0;
    int prev = -1;
    size_t at = 0;
    for (;;)
    {
        // Codes are packed from the low bit up. At most 11 bits are left over when a byte is
        // added, so acc holds 19 bits at the most.
        while (bits < width && at < data.size())
        {
            acc |= uint32_t(data[at++]) << bits;
            bits += 8;
        }
        // The data ran out before an end code: ok stays false.
        if (bits < width)
            return d;
        const int code = int(acc & ((1u << width) - 1));
        acc >>= width;
        bits -= width;
        if (code == 256)
        {
            ++d.clearCodes;
            reset();
            width = 9;
            // With no previous code, the first code after a clear adds no string to the table.
            prev = -1;
            continue;
        }
        if (code == 257)
            break;
        Bytes entry;
        if (code < int(table.size()))
            entry = table[code];
        else if (code == int(table.size()) && prev >= 0)
        {
            // The code names the string that is only now being added, which must be the previous
            // string plus its own first byte. Three equal pixels of index 0 come as 0, 258: at 258
            // the table has 258 entries, and the entry becomes {0, 0}.
            entry = table[prev];
            entry.push_back(table[prev][0]);
        }
        else
            return d;
        d.indices.insert(d.indices.end(), entry.begin(), entry.end());
        if (prev >= 0 && table.size() < 4096)
        {
            Bytes added = table[prev];
            added.push_back(entry[0]);
            table.push_back(added);
            // Once the table holds 512 entries the next code can need 10 bits. Width stops at 12,
            // and the table stops at 4096 entries, until a clear code comes.
            if (int(table.size()) >= (1 << width) && width < 12)
                ++width;
        }
        prev = code;
    }
    // Reached only through the end code; the pixel count must then match the size in the header
    // exactly.
    d.ok = d.indices.size() == size_t(d.width) * d.height;
    return d;
}

// The palette index the writer should pick, worked out from the rules.
int ExpectedIndex(const uint8_t rgb[3], int x, int y)
{
    static const int thresholds[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    // The 4x4 threshold table is indexed column first, and y counts GIF rows from the top.
    const int t = thresholds[(x % 4) * 4 + (y % 4)];
    auto level = [t](int v, int levels)
    {
        const float ratio = float(v) / 255.0f;
        // Brightens by the power 2/3 before the levels are cut: 128 becomes 161.
        const int g = int(255.0 * std::pow(double(ratio), double(2.0f / 3.0f)) + 0.5);
        // The quotient by 16 is the level and the remainder decides the dither. For 128 and 8
        // levels, 161 * 113 / 255 = 71, so level 4 with remainder 7: thresholds below 7 give 5,
        // the others 4.
        int d = g * (16 * levels - 15) / 255;
        // Full intensity gives 113 for 8 levels, which is level 7 with remainder 1; at threshold 0
        // that would round up to level 8, one too many. Taking it down to 112 leaves 7 everywhere.
        if (d == 16 * levels - 15)
            d = 16 * (levels - 1);
        return d / 16 + (t < d % 16 ? 1 : 0);
    };
    // Red takes the low three bits, green the next three and blue the top two, so blue has only 4
    // levels.
    return level(rgb[0], 8) + 8 * level(rgb[1], 8) + 64 * level(rgb[2], 4);
}

// Takes tightly packed RGB rows, bottom row first. A failed save is reported but does not stop the
// caller, which still gets whatever the file holds.
Bytes WriteGIF(const TempFolder& folder, const Bytes& rgb, int width, int height,
               const std::string& name = "a.gif")
{
    EXPECT_TRUE(XJImageSaveRGBDataToGIF(rgb.data(), XJIntPair(width, height), folder.File(name)));
    return ReadAll(folder.Path(name));
}

// Records the messages in order. Setting cancel before the call makes the export see a cancelled
// run from its first question on.
class Progress : public XJProgress
{
  public:
    void SetMessageImpl(const XJString& text) override { messages.push_back(~text); }
    bool IsCancelledImpl() override { return cancel; }
    std::vector<std::string> messages;
    bool cancel = false;
};
} // namespace GIFTest

using namespace GIFTest;

TEST(GIFWriter, OnePixelFiles)
{
    TempFolder folder;
    struct Case
    {
        // The same value goes into red, green and blue.
        uint8_t value;
        // Sub-block length, then three 9-bit codes: clear (256), the pixel, end (257). For white,
        // 00 FF 05 04 read from the low bit gives 256, 255, 257.
        Bytes code;
    } cases[] = {{0, {0x04, 0x00, 0x01, 0x04, 0x04}}, {255, {0x04, 0x00, 0xFF, 0x05, 0x04}}};
    for (const Case& c : cases)
    {
        const Bytes file = WriteGIF(folder, Bytes(3, c.value), 1, 1);
        ASSERT_EQ(file.size(), 792u + c.code.size() + 2);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 13),
                  Bytes({'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0xE7, 0, 0}));
        EXPECT_EQ(Bytes(file.begin() + 781, file.begin() + 792),
                  Bytes({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8}));
        EXPECT_EQ(Bytes(file.begin() + 792, file.end()),
                  [&]
                  {
                      Bytes tail = c.code;
                      tail.push_back(0);
                      tail.push_back(0x3B);
                      return tail;
                  }());
    }
}

TEST(GIFWriter, FixedPalette)
{
    TempFolder folder;
    const Bytes file = WriteGIF(folder, Bytes(3, 0), 1, 1);
    const uint8_t* palette = file.data() + 13;
    struct Case
    {
        int index;
        // Red and green step by 255/7, blue by 255/3, rounded down. Index 173 = 5 + 8 * 5 + 64 * 2
        // is therefore 182, 182, 170.
        uint8_t r, g, b;
    } cases[] = {{0, 0, 0, 0},   {255, 255, 255, 255}, {1, 36, 0, 0},       {8, 0, 36, 0},
                 {64, 0, 0, 85}, {173, 182, 182, 170}, {100, 145, 145, 85}, {3, 109, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(palette[3 * c.index], c.r) << c.index;
        EXPECT_EQ(palette[3 * c.index + 1], c.g) << c.index;
        EXPECT_EQ(palette[3 * c.index + 2], c.b) << c.index;
    }
}

TEST(GIFWriter, MidGreyIsDithered)
{
    TempFolder folder;
    const Bytes file = WriteGIF(folder, Bytes(4 * 3, 128), 4, 1);
    const Decoded d = Decode(file);
    ASSERT_TRUE(d.ok);
    // At x = 0 the threshold is 0, so all three channels round up: 5 + 8 * 5 + 64 * 2 = 173. At x
    // = 3 it is 15 and none does: 4 + 8 * 4 + 64 = 100.
    EXPECT_EQ(d.indices[0], 173);
    EXPECT_EQ(d.indices[3], 100);
    const uint8_t grey[3] = {128, 128, 128};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(d.indices[x], ExpectedIndex(grey, x, 0)) << x;
}

// Noise fills the string table again and again: clear codes, the return to
// 9-bit codes and the sub-block split all show in what a decoder reads back.
TEST(GIFWriter, NoiseDecodesToTheDitheredIndices)
{
    TempFolder folder;
    // A row is 471 bytes, not a multiple of four, so padding assumed between rows would show as
    // wrong indices.
    const int width = 157;
    const int height = 121;
    Bytes rgb(size_t(width) * height * 3);
    uint32_t seed = 12345;
    for (uint8_t& v : rgb)
    {
        // Unsigned arithmetic wraps, so the noise is the same on every run and platform.
        seed = seed * 1103515245u + 12345u;
        v = uint8_t(seed >> 16);
    }
    const Decoded d = Decode(WriteGIF(folder, rgb, width, height));
    ASSERT_TRUE(d.ok);
    // One clear opens the stream; three or more mean the table was thrown away at least twice.
    EXPECT_GE(d.clearCodes, 3);
    ASSERT_GT(d.blockSizes.size(), 2u);
    for (size_t i = 0; i + 1 < d.blockSizes.size(); ++i)
        ASSERT_EQ(d.blockSizes[i], 254) << i;
    EXPECT_LE(d.blockSizes.back(), 254);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // GIF row y is image row height - 1 - y.
            const uint8_t* p = &rgb[(size_t(height - 1 - y) * width + x) * 3];
            // The pixel is taken from the flipped row, but the dither position is the GIF row y.
            // Mismatches are counted so that a broken writer gives one failure instead of
            // thousands.
            wrong += d.indices[size_t(y) * width + x] != ExpectedIndex(p, x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST(GIFWriter, SaveThroughTheImageAndFailures)
{
    TempFolder folder;
    XJRGBImage image;
    ASSERT_TRUE(image.Alloc(2, 3, true));
    image.SetPixel(0, 0, XJColor(255, 255, 255));
    ASSERT_TRUE(image.Save(XJ_IMAGE_FORMAT_GIF, folder.File("i.gif")));
    const Decoded d = Decode(ReadAll(folder.Path("i.gif")));
    ASSERT_TRUE(d.ok);
    // The bottom-left pixel is the first of the last GIF row.
    EXPECT_EQ(d.indices[4], 255);
    // The top-left pixel was not set and must come out black; a missing flip would put the white
    // one here.
    EXPECT_EQ(d.indices[0], 0);

    const uint8_t pixel[3] = {};
    // The folder "no" does not exist, so the file cannot be opened.
    EXPECT_FALSE(XJImageSaveRGBDataToGIF(pixel, XJIntPair(1, 1), folder.File("no/dir.gif")));
    EXPECT_FALSE(XJImageSaveRGBDataToGIF(pixel, XJIntPair(0, 1), folder.File("z.gif")));
    // A refused size must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("z.gif")));
}

// ---------------------------------------------------------------------------
// Animated GIF

namespace GIFTest
{
// Frames 0 .. n-1 as the animation export writes them.
void WriteFrames(const TempFolder& folder, int n)
{
    for (int i = 0; i < n; ++i)
    {
        Bytes rgb(2 * 2 * 3, uint8_t(60 * i));
        // Makes one pixel differ from the rest, so that a frame is not a single flat colour.
        rgb[0] = 255;
        WriteGIF(folder, rgb, 2, 2, "frame" + std::to_string(i) + ".gif");
    }
}

// Returns the export's error code, 0 for success. The output name is the same for every call, so a
// later call in a test meets the file of an earlier one.
int Save(const TempFolder& folder, int count, bool forever, int loops, bool transparent, int index,
         int delay, XJProgress* progress = nullptr, const std::string& pattern = "frame%d.gif")
{
    return XJSaveAnimatedGIF(XJString(folder.Path(pattern).c_str()), count, forever, loops,
                             transparent, index, delay, folder.File("anim.gif"), progress);
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
} // namespace GIFTest

TEST(AnimatedGIF, TwoFramesLoopingWithDelay)
{
    TempFolder folder;
    WriteFrames(folder, 2);
    Progress progress;
    ASSERT_EQ(Save(folder, 2, true, 0, false, 7, 10, &progress), 0);
    const Bytes f0 = ReadAll(folder.Path("frame0.gif"));
    const Bytes f1 = ReadAll(folder.Path("frame1.gif"));
    const Bytes table(f0.begin() + 13, f0.begin() + 781);
    // Leaves out only the trailer, which an animation carries once, at its very end.
    const Bytes data0(f0.begin() + 791, f0.end() - 1); // code size to terminator
    const Bytes data1(f1.begin() + 791, f1.end() - 1);
    Bytes screen(f0.begin(), f0.begin() + 13);
    // Turns GIF87a into GIF89a, the version that defines the extension blocks that follow.
    screen[4] = '9';
    // The last five bytes are a sub-block of length 3, the id 1, the loop count low byte first and
    // the terminator. A count of 0 means loop forever.
    const Bytes netscape = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                            'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
    // The delay 10 is stored as 0A 00. The index 7 is written although transparency is off; the
    // low flag bit, which would turn it on, is clear.
    const Bytes control = {0x21, 0xF9, 0x04, 0x80, 0x0A, 0x00, 7, 0x00};
    const Bytes comment = Cat({{0x21, 0xFE, 23},
                               Bytes({'G', 'I', 'F', ' ', 'a', 'n', 'i', 'm', ' ', 'f', 'r', 'o',
                                      'm', ' ', 'C', 'o', 'r', 'v', 'e', 'x', 'A', 'P', 'I'}),
                               {0, 0x3B}});
    // Frame 0 relies on the global table, so its flags are 0x07. Frame 1 brings the table of its
    // own file as a local one, flagged by 0x80.
    const Bytes expected = Cat({screen,
                                table,
                                netscape,
                                control,
                                {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x07},
                                data0,
                                control,
                                {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x87},
                                table,
                                data1,
                                comment});
    EXPECT_EQ(ReadAll(folder.Path("anim.gif")), expected);
    EXPECT_EQ(progress.messages,
              std::vector<std::string>(
                  {"Saving animated GIF file...", "Saving animated GIF file... (1 of 2)",
                   "Saving animated GIF file... (2 of 2)", "Done saving animated GIF file."}));
}

TEST(AnimatedGIF, LoopAndControlBlocks)
{
    TempFolder folder;
    WriteFrames(folder, 1);
    struct Case
    {
        bool forever;
        int loops;
        bool transparent;
        int index, delay;
        // No loop block is expected without a loop count, and no control block without a delay or
        // transparency. In flags 0x09 the low bit marks transparency and 0x08 asks for the frame
        // to be cleared to the background; a delay of 300 is 0x012C, stored 2C 01.
        Bytes between; // after the colour table, before the image descriptor
    } cases[] = {
        {false,
         3,
         false,
         0,
         0,
         {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 3, 0, 0}},
        {false, 0, false, 0, 0, {}},
        {false, 0, true, 255, 0, {0x21, 0xF9, 0x04, 0x09, 0x00, 0x00, 0xFF, 0x00}},
        {false, 0, true, 4, 300, {0x21, 0xF9, 0x04, 0x89, 0x2C, 0x01, 0x04, 0x00}},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(Save(folder, 1, c.forever, c.loops, c.transparent, c.index, c.delay), 0);
        const Bytes file = ReadAll(folder.Path("anim.gif"));
        ASSERT_GT(file.size(), 781 + c.between.size());
        EXPECT_EQ(Bytes(file.begin() + 781, file.begin() + 781 + long(c.between.size())),
                  c.between);
        // The descriptor must follow at once, which rules out an extra block after the expected
        // ones.
        EXPECT_EQ(file[781 + c.between.size()], 0x2C);
    }
}

TEST(AnimatedGIF, FailuresAndCancel)
{
    TempFolder folder;
    WriteFrames(folder, 2);
    const Bytes f0 = ReadAll(folder.Path("frame0.gif"));

    // Frame 2 is missing after frames 0 and 1 went out: a cut animation
    // takes no name.
    EXPECT_EQ(Save(folder, 3, true, 0, false, 0, 10), 1104);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("anim.gif")));

    // A whole one stands there: every failure after it leaves it as it was.
    ASSERT_EQ(Save(folder, 2, true, 0, false, 0, 10), 0);
    const Bytes whole = ReadAll(folder.Path("anim.gif"));
    // Guards the comparisons below: they would prove little if the file to be preserved were
    // itself cut short.
    ASSERT_GT(whole.size(), 2 * 781u);
    EXPECT_EQ(Save(folder, 3, true, 0, false, 0, 10), 1104);
    EXPECT_EQ(ReadAll(folder.Path("anim.gif")), whole);

    // Frame 1 is missing after frame 0.
    std::filesystem::copy_file(folder.Path("frame0.gif"), folder.Path("solo0.gif"));
    EXPECT_EQ(Save(folder, 2, true, 0, false, 0, 10, nullptr, "solo%d.gif"), 1104);
    EXPECT_EQ(ReadAll(folder.Path("anim.gif")), whole);

    Progress cancel;
    cancel.cancel = true;
    // Cancelling has a code of its own, and like a failure it must leave the finished file alone.
    EXPECT_EQ(Save(folder, 2, true, 0, false, 0, 10, &cancel), 2001);
    EXPECT_EQ(cancel.messages.back(), "Animated GIF file generation aborted");
    EXPECT_EQ(ReadAll(folder.Path("anim.gif")), whole);

    // No frames is a success with empty output. It replaces the whole animation, so the checks
    // against it have to come before this call.
    EXPECT_EQ(Save(folder, 0, true, 0, false, 0, 10), 0);
    EXPECT_TRUE(ReadAll(folder.Path("anim.gif")).empty());

    EXPECT_EQ(XJSaveAnimatedGIF(XJString(folder.Path("frame%d.gif").c_str()), 1, true, 0, false, 0,
                                0, folder.File("no/dir/anim.gif"), nullptr),
              1102);

    // A frame without an image, and frames whose code stream ends early.
    WriteAll(folder.Path("frame0.gif"), Bytes(f0.begin(), f0.begin() + 781));
    // The frame ends right after its colour table, where the image descriptor should begin.
    EXPECT_EQ(Save(folder, 1, false, 0, false, 0, 0), 1105);
    // The first cut takes the trailer, the terminator and the last data byte, which holds part of
    // the end code. At 795 the sub-block length and two data bytes are left, at 793 the length
    // alone.
    for (size_t cut : {f0.size() - 3, f0.size() - 4, size_t(795), size_t(793)})
    {
        WriteAll(folder.Path("frame0.gif"), Bytes(f0.begin(), f0.begin() + long(cut)));
        EXPECT_EQ(Save(folder, 1, false, 0, false, 0, 0), 1105) << cut;
    }
    // A sub-block terminator before the end code.
    Bytes early(f0.begin(), f0.begin() + 793);
    // Builds a sub-block of a single zero byte, then the terminator and the trailer. Eight bits
    // are too few for even one 9-bit code, though the block structure itself is complete.
    early[792] = 1;
    early.push_back(0);
    early.push_back(0);
    early.push_back(0x3B);
    WriteAll(folder.Path("frame0.gif"), early);
    EXPECT_EQ(Save(folder, 1, false, 0, false, 0, 0), 1105);
}

// The pattern goes to printf: anything but one integer conversion is refused
// before the output exists.
TEST(AnimatedGIF, PatternsThatAreRefused)
{
    TempFolder folder;
    WriteFrames(folder, 1);
    for (const char* pattern :
         {"frame%s.gif", "frame.gif", "frame%d%d.gif", "frame%n.gif", "frame%*d.gif",
          "frame%ld.gif", "frame%1$d.gif", "frame%", "%d%%s%x", "frame%99999d.gif", "frame%#d.gif"})
    {
        // The argument is one plain int, so strings, length modifiers, a width taken from an
        // argument, positional forms and a second conversion are refused, and so are a missing or
        // unfinished conversion and a huge width. In "%d%%s%x" the "%%" is only a literal percent
        // sign; the "%x" is what makes it two.
        EXPECT_EQ(Save(folder, 1, false, 0, false, 0, 0, nullptr, pattern), 1004) << pattern;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("anim.gif"))) << pattern;
    }
    // "%%" prints one percent sign, so "100%%_%04d.gif" with frame 0 names this copy.
    std::filesystem::copy_file(folder.Path("frame0.gif"), folder.Path("100%_0000.gif"));
    EXPECT_EQ(Save(folder, 1, false, 0, false, 0, 0, nullptr, "100%%_%04d.gif"), 0);
    // The pattern is valid, but 0 is padded to two places and gives "frame0 .gif" with a space.
    // The error is thus the missing frame, 1104, and not the refused pattern, 1004.
    EXPECT_EQ(Save(folder, 1, false, 0, false, 0, 0, nullptr, "frame%-2i.gif"), 1104);
    // "%#x" of 0 is "0": the pattern is accepted and names frame0.gif.
    EXPECT_EQ(Save(folder, 1, false, 0, false, 0, 0, nullptr, "frame%#x.gif"), 0);
}

// A frame with a colour table of its own keeps that table and the flags that
// describe it; the global table does not replace it.
TEST(AnimatedGIF, FrameWithItsOwnTable)
{
    TempFolder folder;
    WriteFrames(folder, 2);
    Bytes f1 = ReadAll(folder.Path("frame1.gif"));
    // Size bits 0 mean 2^(0+1) = 2 entries, so six colour bytes go in before the code size, which
    // moves from 791 to 797.
    f1[790] = 0x80; // a local table of two entries
    const Bytes local = {1, 2, 3, 4, 5, 6};
    f1.insert(f1.begin() + 791, local.begin(), local.end());
    WriteAll(folder.Path("frame1.gif"), f1);
    // Without loops, delay or transparency no extension blocks are written, so frame 1's
    // descriptor can be found from the length of frame 0's data alone.
    ASSERT_EQ(Save(folder, 2, false, 0, false, 0, 0), 0);
    const Bytes f0 = ReadAll(folder.Path("frame0.gif"));
    const Bytes file = ReadAll(folder.Path("anim.gif"));
    // Frame 0: descriptor at 781 and its data; then frame 1's descriptor.
    const size_t second = 781 + 10 + (f0.size() - 1 - 791);
    ASSERT_GT(file.size(), second + 17);
    EXPECT_EQ(file[second], 0x2C);
    // The flags stay 0x80; 0x87 would announce 256 entries and make a reader take image data for
    // colours.
    EXPECT_EQ(file[second + 9], 0x80);
    EXPECT_EQ(Bytes(file.begin() + long(second) + 10, file.begin() + long(second) + 16), local);
    // The code size comes directly after the six table bytes, which shows that no second table was
    // slipped in.
    EXPECT_EQ(file[second + 16], 8);
}

} // namespace test_gif
