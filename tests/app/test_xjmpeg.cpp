// The MPEG encoder adapter: its parameter checks and their codes, the texts
// (always terminated), and real videos checked by an outside reader
// (ffprobe and ffmpeg): frame counts, a missing frame stood in for by the
// one before, a missing first frame, aborting through the hook, and frame
// files found under a folder with a percent sign in its name.
#include <gtest/gtest.h>

#include "XJMpeg.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_xjmpeg
{

// The shell's exit status is 0 when the tool is found. The name goes into the command unquoted, so
// it must be a plain word.
bool HaveTool(const char* tool)
{
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in
// and so must expand in the test body itself. With CI set a missing tool fails the test; elsewhere
// the test is skipped.
#define XJMPEG_REQUIRE_TOOL(tool)                                                                  \
    do                                                                                             \
    {                                                                                              \
        if (!HaveTool(tool))                                                                       \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << tool << " is missing (scripts/install-deps.sh installs it)";             \
            GTEST_SKIP() << tool << " is missing";                                                 \
        }                                                                                          \
    } while (0)

using corvex_test::Capture;

// "frames,width,height" of the video's stream as ffprobe counts them.
std::string Probe(const std::string& file)
{
    // With -count_frames the stream is decoded and its frames counted, not read from a header. The
    // values come out as width, height, frames: four frames of 64 by 48 give "64,48,4". The quotes
    // keep the shell from splitting the path.
    std::string s = Capture("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                            "stream=nb_read_frames,width,height -of csv=p=0 '" +
                            file + "'");
    // The trailing line end has to go, since the tests compare the result with a plain string.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// The centre pixel of every decoded frame.
std::vector<std::vector<int>> CentrePixels(const std::string& file, int w, int h)
{
    // The passthrough mode keeps ffmpeg from repeating or dropping frames to even out the timing,
    // which would spoil the frame count. The output is bare pixels, three bytes each, with no
    // header.
    const std::string raw =
        Capture("ffmpeg -v error -i '" + file +
                "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    std::vector<std::vector<int>> pixels;
    const size_t frame = size_t(w) * h * 3;
    // Stepping by whole frames leaves out an incomplete one at the end; empty output gives an
    // empty vector. A frame of 32 by 32 takes 3072 bytes.
    for (size_t at = 0; at + frame <= raw.size(); at += frame)
    {
        // For 32 by 32 this is row 16, column 16: (16 * 32 + 16) * 3 = 1584 bytes into the frame.
        const size_t c = at + (size_t(h / 2) * w + w / 2) * 3;
        // Plain char may be signed, and a value such as 250 would then turn negative without the
        // cast.
        pixels.push_back(
            {(unsigned char)raw[c], (unsigned char)raw[c + 1], (unsigned char)raw[c + 2]});
    }
    return pixels;
}

// Writes a binary PPM with one colour throughout. The optional comment goes between the magic
// number and the size, where a reader has to skip it.
void WritePPM(const std::string& path, int w, int h, int r, int g, int b,
              const char* comment = nullptr)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n";
    if (comment)
        out << "# " << comment << "\n";
    out << w << " " << h << "\n255\n";
    for (int i = 0; i < w * h; ++i)
        out << char(r) << char(g) << char(b);
}

// Fills in values that pass the parameter check, so a test changes only what it is about. Frames
// count from 0: the pattern "f_%d" with two frames stands for f_0.ppm and f_1.ppm, the extension
// not being part of the pattern.
XJMpegParameters Record(const std::string& pattern, const std::string& output, int frames, int w,
                        int h)
{
    XJMpegParameters p;
    p.m_iNumFrames = frames;
    p.m_iFirstFrame = 0;
    p.m_iFramesInGop = 6;
    p.m_iPFrameDistance = 3;
    p.m_iWidth = w;
    p.m_iHeight = h;
    p.m_fBitRate = 3152000.0f;
    // Copied through "%s" so that percent signs in the pattern stay as they are; a text too long
    // for the array is cut and still terminated.
    std::snprintf(p.m_szFramePattern, sizeof p.m_szFramePattern, "%s", pattern.c_str());
    std::snprintf(p.m_szOutputFile, sizeof p.m_szOutputFile, "%s", output.c_str());
    return p;
}

using corvex_test::Exists;

class XJMpegTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(XJMpegInit(), 3); }
    // The hooks are set through free functions and would stay in force for the next test, so both
    // are cleared after each one.
    void TearDown() override
    {
        XJMpegSetProgressCallback(nullptr);
        XJMpegSetAbortCallback(nullptr);
    }
    // Quiet progress, so that the test output stays readable.
    static long Silent(unsigned int, const char*) { return 0; }

    // Each test gets its own fixture object and with it its own folder, so frames left by one test
    // cannot fill a gap in another.
    corvex_test::TempFolder m_folder{"xjmpeg"};
};

TEST_F(XJMpegTest, CheckParametersTable)
{
    struct Case
    {
        int w, h, n, m;
        float rate;
        int expected;
    };
    // Sizes from 16 to 4096 are accepted, both ends included. M 3 and 1 pass while 0 and 4 do not,
    // and N 7 fails because it is no multiple of M 3. The highest bit rate is 104000000; 104000008
    // is the very next value a float can hold.
    const Case cases[] = {
        {16, 16, 6, 3, 3152000.0f, 1},
        {4096, 4096, 6, 3, 3152000.0f, 1},
        {15, 100, 6, 3, 3152000.0f, -21},
        {4097, 100, 6, 3, 3152000.0f, -21},
        {100, 15, 6, 3, 3152000.0f, -21},
        {100, 4097, 6, 3, 3152000.0f, -21},
        // M is looked at before N: N 0 with a bad M still gives -23.
        {100, 100, 0, 0, 3152000.0f, -23},
        {100, 100, 6, 4, 3152000.0f, -23},
        {100, 100, 7, 3, 3152000.0f, -22},
        {100, 100, 0, 1, 3152000.0f, -22},
        {100, 100, 6, 3, 104000000.0f, 1},
        {100, 100, 6, 3, 104000008.0f, -24},
        {100, 100, 6, 3, 0.0f, -24},
        {100, 100, 6, 3, -5.0f, -24},
    };
    for (const Case& c : cases)
    {
        XJMpegParameters p = Record(m_folder.Path("f_%d"), m_folder.Path("out.mpg"), 1, c.w, c.h);
        p.m_iFramesInGop = c.n;
        p.m_iPFrameDistance = c.m;
        p.m_fBitRate = c.rate;
        // The first flag is false, so the frame files, which do not exist here, play no part in
        // the result.
        EXPECT_EQ(XJMpegCheckParameters(p, false, true), c.expected)
            << c.w << "x" << c.h << " N " << c.n << " M " << c.m << " rate " << c.rate;
    }
}

TEST_F(XJMpegTest, CheckOutputAndFrames)
{
    // A read-only existing output fails before anything is written to it.
    const std::string locked = m_folder.Path("locked.mpg");
    {
        // The unnamed stream closes at the end of the statement, so the byte is on disk before the
        // mode changes.
        std::ofstream(locked) << "x";
    }
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    XJMpegParameters p = Record(m_folder.Path("f_%d"), locked, 2, 32, 32);
    if (access(locked.c_str(), W_OK) != 0) // root writes anything
    {
        EXPECT_EQ(XJMpegCheckParameters(p, false, true), -33);
    }
    std::ifstream in(locked);
    // Checked for root as well: even where the file can be written, the check must not empty it.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "x");

    // A folder that does not exist; the check writes no file.
    p = Record(m_folder.Path("f_%d"), m_folder.Path("nowhere/out.mpg"), 2, 32, 32);
    EXPECT_EQ(XJMpegCheckParameters(p, false, true), -33);
    EXPECT_FALSE(Exists(m_folder.Path("nowhere")));

    // Missing frames are noticed only when both flags ask for it.
    p = Record(m_folder.Path("f_%d"), m_folder.Path("out.mpg"), 2, 32, 32);
    EXPECT_EQ(XJMpegCheckParameters(p, true, true), 1);
    p.m_bRequireAllFrames = true;
    EXPECT_EQ(XJMpegCheckParameters(p, true, true), -31);
    EXPECT_EQ(XJMpegCheckParameters(p, false, true), 1);
    WritePPM(m_folder.Path("f_0.ppm"), 32, 32, 1, 2, 3);
    WritePPM(m_folder.Path("f_1.ppm"), 32, 32, 1, 2, 3);
    EXPECT_EQ(XJMpegCheckParameters(p, true, true), 1);
    EXPECT_FALSE(Exists(m_folder.Path("out.mpg")));

    // Without a folder in the path, the current one is checked.
    p = Record(m_folder.Path("f_%d"), "plain.mpg", 2, 32, 32);
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // The current folder belongs to the whole process. The checks before the way back are EXPECTs,
    // which do not leave the test, so the old folder is restored even when one fails.
    ASSERT_EQ(chdir(m_folder.Dir().c_str()), 0);
    EXPECT_EQ(XJMpegCheckParameters(p, false, true), 1);
    EXPECT_FALSE(Exists("plain.mpg"));
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(XJMpegTest, ErrorTextsAreAlwaysTerminated)
{
    char buffer[64];
    EXPECT_TRUE(XJMpegGetErrorText(-33, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Problems writing to specified MPEG output file!");
    EXPECT_TRUE(XJMpegGetErrorText(1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Done writing MPEG sequence!");
    // An unknown code returns false but still fills the buffer, so a caller may print it either
    // way.
    EXPECT_FALSE(XJMpegGetErrorText(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Unrecognized error!!!");
    // A buffer shorter than the text gets the text cut and terminated.
    char small[12];
    std::memset(small, 'Z', sizeof small);
    // Size 8 leaves room for seven characters and the terminator. The Z at index 8 shows that
    // nothing was written past the stated size.
    EXPECT_TRUE(XJMpegGetErrorText(-24, small, 8));
    EXPECT_STREQ(small, "Illegal");
    EXPECT_EQ(small[8], 'Z');
    // Exactly the text's length still leaves room for the terminator.
    const int length = int(std::strlen("Not enough memory!"));
    char exact[32];
    std::memset(exact, 'Z', sizeof exact);
    // The text has 18 characters; a buffer of 18 holds 17 of them and the terminator.
    EXPECT_TRUE(XJMpegGetErrorText(-11, exact, length));
    EXPECT_EQ(std::strlen(exact), size_t(length - 1));
}

TEST_F(XJMpegTest, EncodesEveryFrame)
{
    XJMPEG_REQUIRE_TOOL("ffprobe");
    XJMpegSetProgressCallback(&Silent);
    // The frames differ in their red value, 0 to 180, and only frame 1 carries a comment line, so
    // both header forms go through the encoder.
    for (int i = 0; i < 4; ++i)
        WritePPM(m_folder.Path("crx_" + std::to_string(i) + ".ppm"), 64, 48, 60 * i, 0, 0,
                 i == 1 ? "written by the test" : nullptr);
    const std::string out = m_folder.Path("four.mpg");
    const XJMpegParameters p = Record(m_folder.Path("crx_%d"), out, 4, 64, 48);
    ASSERT_EQ(XJMpegCheckParameters(p, false, true), 1);
    ASSERT_EQ(XJMpegEncode(p), 1);
    EXPECT_EQ(Probe(out), "64,48,4");
}

TEST_F(XJMpegTest, MissingFrameTakesTheOneBefore)
{
    XJMPEG_REQUIRE_TOOL("ffmpeg");
    XJMpegSetProgressCallback(&Silent);
    WritePPM(m_folder.Path("f_0.ppm"), 32, 32, 250, 10, 10);
    WritePPM(m_folder.Path("f_1.ppm"), 32, 32, 10, 250, 10);
    WritePPM(m_folder.Path("f_3.ppm"), 32, 32, 10, 10, 250);
    const std::string out = m_folder.Path("gap.mpg");
    XJMpegParameters p = Record(m_folder.Path("f_%d"), out, 4, 32, 32);
    ASSERT_EQ(XJMpegEncode(p), 1);
    // The frames are almost pure red, green and blue, so the dominant channel tells which one was
    // used. The limits 200 and 60 leave room for the loss in the compression.
    const auto pixels = CentrePixels(out, 32, 32);
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_GT(pixels[1][1], 200);
    EXPECT_GT(pixels[2][1], 200) << "frame 2 should be frame 1 again";
    EXPECT_LT(pixels[2][0], 60);
    EXPECT_GT(pixels[3][2], 200);
    // Requiring every frame turns the gap into a failure.
    p.m_bRequireAllFrames = true;
    EXPECT_EQ(XJMpegEncode(p), -31);
}

TEST_F(XJMpegTest, MissingFirstFrameAndWrongSize)
{
    XJMpegSetProgressCallback(&Silent);
    WritePPM(m_folder.Path("f_1.ppm"), 32, 32, 1, 2, 3);
    XJMpegParameters p = Record(m_folder.Path("f_%d"), m_folder.Path("a.mpg"), 2, 32, 32);
    // Frame 0 has no earlier frame to stand in for it, so this fails although m_bRequireAllFrames
    // was not set.
    EXPECT_EQ(XJMpegEncode(p), -31);
    // A frame of another size is no frame of this video.
    WritePPM(m_folder.Path("f_0.ppm"), 48, 32, 1, 2, 3);
    EXPECT_EQ(XJMpegEncode(p), -31);
}

// The hooks are plain function pointers with no argument for user data, so the count and the limit
// they share are globals.
int g_abortAfter = 0;
int g_progressCalls = 0;
long CountProgress(unsigned int, const char*)
{
    ++g_progressCalls;
    return 0;
}
// Asks for the abort once the progress count has reached the limit, so the stopping point depends
// on progress and not on time.
long AbortLater()
{
    return g_progressCalls >= g_abortAfter ? 1 : 0;
}

TEST_F(XJMpegTest, AbortHookStopsTheEncoding)
{
    for (int i = 0; i < 5; ++i)
        WritePPM(m_folder.Path("f_" + std::to_string(i) + ".ppm"), 32, 32, 1, 2, 3);
    // Globals keep their values between runs, so the count is reset before the hooks are
    // installed.
    g_progressCalls = 0;
    g_abortAfter = 3;
    XJMpegSetProgressCallback(&CountProgress);
    XJMpegSetAbortCallback(&AbortLater);
    const XJMpegParameters p = Record(m_folder.Path("f_%d"), m_folder.Path("a.mpg"), 5, 32, 32);
    EXPECT_EQ(XJMpegEncode(p), -1);
    // With the limit at 3 the abort takes effect after the third progress call, and no further
    // progress is reported.
    EXPECT_EQ(g_progressCalls, 3);
    char text[64];
    EXPECT_TRUE(XJMpegGetErrorText(-1, text, sizeof text));
    EXPECT_STREQ(text, "MPEG generation aborted by user.");
    // Only the lowest byte counts.
    XJMpegSetAbortCallback([]() -> long { return 0x100; });
    // 0x100 is not zero, but its lowest byte is, so the encoding runs to its end.
    EXPECT_EQ(XJMpegEncode(p), 1);
}

TEST_F(XJMpegTest, PercentInFolderNameIsLiteral)
{
    XJMPEG_REQUIRE_TOOL("ffprobe");
    XJMpegSetProgressCallback(&Silent);
    const std::string folder = m_folder.Path("a%d");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (int i = 0; i < 3; ++i)
        WritePPM(folder + "/crx_" + std::to_string(i) + ".ppm", 16, 16, 5, 5, 5);
    // The folder's percent sign goes to the encoder escaped.
    const XJMpegParameters p = Record(m_folder.Path("a%%d/crx_%d"), folder + "/v.mpg", 3, 16, 16);
    // In the pattern "a%%d/crx_%d" the doubled sign becomes a single one, giving "a%d/crx_0" for
    // frame 0. The output path is no pattern and carries the folder name unescaped.
    ASSERT_EQ(XJMpegEncode(p), 1);
    EXPECT_EQ(Probe(folder + "/v.mpg"), "16,16,3");
    // A pattern with two numbers names no frames.
    const XJMpegParameters bad = Record(m_folder.Path("a%d/crx_%d"), folder + "/w.mpg", 3, 16, 16);
    // The pattern is refused before the output file is created.
    EXPECT_EQ(XJMpegEncode(bad), -20);
    EXPECT_FALSE(Exists(folder + "/w.mpg"));
}

TEST_F(XJMpegTest, PpmReaderRefusesShortAndOddFiles)
{
    unsigned char rgb[3 * 4];
    const std::string good = "P6\n# c\n2 2\n255\n" + std::string(12, '\x7f');
    EXPECT_TRUE(XJMpegParsePPM((const unsigned char*)good.data(), long(good.size()), 2, 2, rgb));
    EXPECT_EQ(rgb[11], 0x7f);
    // Two by two pixels need 12 bytes, and one is missing here.
    const std::string shortData = "P6\n2 2\n255\n" + std::string(11, '\x7f');
    EXPECT_FALSE(
        XJMpegParsePPM((const unsigned char*)shortData.data(), long(shortData.size()), 2, 2, rgb));
    // A maximum above 255 means two bytes per sample. The 24 bytes are the right amount for that,
    // so the refusal is due to the depth and not to the length.
    const std::string wide = "P6\n2 2\n65535\n" + std::string(24, '\x7f');
    EXPECT_FALSE(XJMpegParsePPM((const unsigned char*)wide.data(), long(wide.size()), 2, 2, rgb));
    const std::string ascii = "P3\n2 2\n255\n1 2 3";
    EXPECT_FALSE(XJMpegParsePPM((const unsigned char*)ascii.data(), long(ascii.size()), 2, 2, rgb));
    // Samples are scaled to the full range: 15 of at most 15 becomes 255.
    const std::string half = "P6\n1 2\n15\n" + std::string(6, '\x0f');
    unsigned char two[6];
    EXPECT_TRUE(XJMpegParsePPM((const unsigned char*)half.data(), long(half.size()), 1, 2, two));
    EXPECT_EQ(two[0], 255);
}

} // namespace test_xjmpeg
