// Animation export end to end on an empty view off screen: which images
// are written under which numbers, cycling, repetition and extra copies,
// progress texts and cancelling, refused file name patterns, the animated
// GIF with its delay and key index, the background of automatic
// transparency, and that only the export's own temporary files go.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOAnimation.h"
#include "XJOAnimationExport.h"
#include "XJOBackground.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJOError.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOGlobals.h"
#include "XJOInfoHandler.h"
#include "XJOOutputFile.h"
#include "XJORGBImage.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "corvex_file_size_limit.h"
#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_gl_animation_export
{

// Opening for reading is the test, so a file that exists but cannot be read counts as missing.
bool Exists(const std::string& path)
{
    std::ifstream in(path);
    return bool(in);
}

// Replaces whatever stood at the path with twelve bytes and no line end. Later tests compare these
// bytes exactly, so the text here and the "not an image" strings there must change together.
void Touch(const std::string& path)
{
    std::ofstream out(path);
    out << "not an image";
}

// Every name in a folder, sorted, without "." and "..".
std::vector<std::string> ListFolder(const std::string& path)
{
    // A folder that cannot be opened gives the same empty list as an empty one.
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting lets callers compare the result with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A missing file gives an empty vector, so callers check the size before they index into the
// result.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// The graphic control blocks of a GIF: (delay, key index) per image.
std::vector<std::pair<int, int>> ControlBlocks(const std::vector<unsigned char>& gif)
{
    // Scans byte by byte instead of parsing the GIF. A control block is eight bytes: 21 F9 04,
    // flags, the delay low byte first, the key index and a closing zero. Bytes 04 00 for the delay
    // give 4 | (0 << 8) = 4, in hundredths of a second. The bound is written i + 7 < size because
    // size - 7 would wrap around for a file shorter than seven bytes.
    std::vector<std::pair<int, int>> blocks;
    for (size_t i = 0; i + 7 < gif.size(); ++i)
        if (gif[i] == 0x21 && gif[i + 1] == 0xF9 && gif[i + 2] == 4)
            blocks.emplace_back(gif[i + 4] | (gif[i + 5] << 8), gif[i + 6]);
    return blocks;
}

// Records what the view shows whenever the exporter announces an image,
// and cancels on request at a given announcement.
class RecordingProgress : public XJProgress
{
  public:
    explicit RecordingProgress(XJView* view) : m_view(view) {}
    void SetMessageImpl(const XJString& text) override
    {
        const std::string s = ~text;
        // A match at position 0 is a prefix test. Other progress texts are dropped, so they
        // neither shift the indices nor count towards cancelAt.
        if (s.rfind("Writing frame", 0) != 0)
            return;
        // Both lists grow together: images[i] is the view's current image at the moment
        // messages[i] was announced.
        messages.push_back(s);
        images.push_back(m_view->GetAnimationControl()->GetCurrentImage());
    }
    // Zero never cancels. With cancelAt = 2 the answer turns true once the second image has been
    // announced, and stays true.
    bool IsCancelledImpl() override { return cancelAt > 0 && int(messages.size()) >= cancelAt; }

    std::vector<std::string> messages;
    std::vector<int> images;
    int cancelAt = 0;

  private:
    // Borrowed: the view must outlive this object.
    XJView* m_view;
};

// Looks at the view while the sequence of a GIF export runs.
class WatchingExporter : public XJAnimationExporter
{
  public:
    // SaveAnimGIF reaches this override for its frames, so the view is sampled after the key
    // colour is set and before it is put back. The base class then does the real work with the
    // same arguments.
    bool SaveSequence(int format, const XJString& pattern, int firstNumber, bool writeEveryCopy,
                      XJProgress* progress) override
    {
        background = GetView()->GetBackground().GetCenterColor();
        XJRGBImage image;
        // The fallback colour equals none of the key colours the test expects, so a failed render
        // shows up as a mismatch.
        rendered = Render(&image) ? image.GetPixel(2, 2) : XJColor(1, 2, 3);
        return XJAnimationExporter::SaveSequence(format, pattern, firstNumber, writeEveryCopy,
                                                 progress);
    }
    XJColor background;
    XJColor rendered;
};

// Each test gets its own instance, one view without frames and a temporary folder. The exporters
// are locals of the tests, so they go before the view and the instance do.
class GlAnimationExport : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // Saved after the display check: when SetUp skips, nothing has been switched yet.
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        ASSERT_EQ(m_instance.GetDisplayManager()->GetViewManager()->AddView(m_view), 0);
    }
    // GoogleTest calls this after a skipped SetUp too; m_threading then still has its initial
    // value, true.
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    // Expects a view that has no frames yet, since the returned indices are compared from 0. A
    // failed ASSERT leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void AddFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(m_view->GetAnimationControl()->AddAnimationFrame(XJAnimationFrame(0, 0)), i);
    }
    void Attach(XJAnimationExporter& exporter)
    {
        // 8 by 8 keeps the files small, yet leaves room for the pixel at (2, 2) that
        // WatchingExporter reads.
        ASSERT_TRUE(exporter.SetImageSize(8, 8));
        ASSERT_TRUE(exporter.AttachView(m_view));
    }
    // Uses the exporter's own formatter, so the tests look for the names it would write:
    // "img_%03d.ppm" with 10 becomes img_010.ppm in the test folder.
    std::string Name(const char* pattern, int i) const
    {
        return ~XJAnimationExporter::FormatSequenceName(XJString(m_folder.Path(pattern).c_str()),
                                                        i);
    }

    // Declared before the instance, so it is destroyed after it: the folder is still there while
    // the instance and its view shut down.
    corvex_test::TempFolder m_folder{"animexport"};
    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    XJView* m_view = nullptr; // the manager's
};

TEST_F(GlAnimationExport, CyclingWritesForwardAndBack)
{
    ASSERT_NO_FATAL_FAILURE(AddFrames(3));
    m_view->GetAnimationControl()->SetCycle(true);
    XJAnimationExporter exporter;
    ASSERT_NO_FATAL_FAILURE(Attach(exporter));
    // Three frames forward and two back: 0, 1, 2, 1, 0. The last frame is not written twice at the
    // turn.
    EXPECT_EQ(exporter.GetNumImagesToWrite(false), 5);
    RecordingProgress progress(m_view);
    ASSERT_TRUE(exporter.SaveSequence(XJ_IMAGE_FORMAT_PPM,
                                      XJString(m_folder.Path("img_%03d.ppm").c_str()), 10, false,
                                      &progress));
    EXPECT_EQ(progress.images, (std::vector<int>{0, 1, 2, 1, 0}));
    ASSERT_EQ(progress.messages.size(), 5u);
    EXPECT_EQ(progress.messages[0], "Writing frame 1 of 5");
    EXPECT_EQ(progress.messages[4], "Writing frame 5 of 5");
    for (int i = 10; i < 15; ++i)
        EXPECT_TRUE(Exists(Name("img_%03d.ppm", i))) << i;
    // Counting from 10, five images end at number 14.
    EXPECT_FALSE(Exists(Name("img_%03d.ppm", 15)));
    // The export leaves the control on its last image.
    EXPECT_EQ(m_view->GetAnimationControl()->GetCurrentImage(), 0);
    exporter.DetachView();
}

TEST_F(GlAnimationExport, RepetitionWritesFirstCopiesOnly)
{
    ASSERT_NO_FATAL_FAILURE(AddFrames(3));
    XJAnimationExporter exporter;
    ASSERT_NO_FATAL_FAILURE(Attach(exporter));
    ASSERT_TRUE(exporter.SetFrameRepetition(2));
    exporter.SetExtraFirstImages(1);
    // Three frames twice make 6, and one extra copy of the first makes 7. Frame 0 takes numbers 0
    // to 2, frame 1 takes 3 and 4, frame 2 takes 5 and 6.
    EXPECT_EQ(exporter.GetNumImagesToWriteTotal(), 7);
    // Stale files of an earlier export under the copies' numbers go.
    for (int i : {1, 2, 4, 6})
        Touch(Name("seq%d.ppm", i));
    RecordingProgress progress(m_view);
    ASSERT_TRUE(exporter.SaveSequence(
        XJ_IMAGE_FORMAT_PPM, XJString(m_folder.Path("seq%d.ppm").c_str()), 0, false, &progress));
    for (int i : {0, 3, 5})
        EXPECT_TRUE(Exists(Name("seq%d.ppm", i))) << i;
    for (int i : {1, 2, 4, 6})
        EXPECT_FALSE(Exists(Name("seq%d.ppm", i))) << i;
    ASSERT_EQ(progress.messages.size(), 3u);
    // The message counts files written and sequence positions separately: the second file has
    // number 3, which is the fourth of the seven images.
    EXPECT_EQ(progress.messages[1], "Writing frame 2 of 3  (image 4 of 7)");
    exporter.DetachView();
}

TEST_F(GlAnimationExport, RefusedPatternsAndMissingParts)
{
    XJAnimationExporter detached;
    EXPECT_FALSE(detached.SaveSequence(XJ_IMAGE_FORMAT_PPM, XJString("a%d.ppm"), 0, true, nullptr));
    // A missing view and, further down, missing frames and bad patterns share this code; only the
    // text tells them apart.
    EXPECT_EQ(detached.GetErrorCode(), 1806);

    XJAnimationExporter exporter;
    ASSERT_NO_FATAL_FAILURE(Attach(exporter));
    XJError error;
    EXPECT_FALSE(exporter.SaveSequence(
        XJ_IMAGE_FORMAT_PPM, XJString(m_folder.Path("a%d.ppm").c_str()), 0, true, nullptr));
    ASSERT_TRUE(exporter.GetError(error, true));
    EXPECT_EQ(error.GetCode(), 1806);
    EXPECT_NE(std::string(~error.GetText()).find("No frames present in view"), std::string::npos);

    // With frames present, the pattern is the only thing left to refuse in the loop below.
    ASSERT_NO_FATAL_FAILURE(AddFrames(2));
    // The pattern is given a single int, so other conversions, a second number, length modifiers,
    // flags such as "-", a precision, a lone percent sign and a huge width must all be turned
    // down.
    const char* refused[] = {"%s.png",  "%n.png",   "a%d%d.png", "%5.2d.png", "%x.png",
                             "%ld.png", "%-3d.png", "%d%",       "%999d.png"};
    for (const char* pattern : refused)
    {
        SCOPED_TRACE(pattern);
        EXPECT_FALSE(exporter.SaveSequence(
            XJ_IMAGE_FORMAT_PPM, XJString(m_folder.Path(pattern).c_str()), 0, true, nullptr));
        EXPECT_EQ(exporter.GetErrorCode(true), 1806);
    }
    ASSERT_TRUE(exporter.SaveSequence(
        XJ_IMAGE_FORMAT_PPM, XJString(m_folder.Path("100%%_%04d.ppm").c_str()), 0, true, nullptr));
    // Two frames counted from 0 end at 0001, and "%%" comes out as one percent sign.
    EXPECT_TRUE(Exists(m_folder.Path("100%_0001.ppm")));
    exporter.DetachView();
}

TEST_F(GlAnimationExport, GifKeepsOtherFilesAndRemovesItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(AddFrames(3));
    // Names the temporary pattern would match but this export never writes.
    // A user's file named like the first temporary frame keeps its bytes.
    Touch(m_folder.Path("crx_00000.gif"));
    Touch(m_folder.Path("crx_00042.gif"));
    Touch(m_folder.Path("crx_mine.gif"));
    XJAnimationExporter exporter;
    ASSERT_NO_FATAL_FAILURE(Attach(exporter));
    exporter.GetGIFSettings().SetLoopForever(true);
    const std::string out = m_folder.Path("anim.gif");
    ASSERT_TRUE(exporter.SaveAnimGIF(XJString(out.c_str()), nullptr));
    // Comparing the whole listing also catches a temporary left under an unexpected name.
    EXPECT_EQ(ListFolder(m_folder.Dir()),
              (std::vector<std::string>{"anim.gif", "crx_00000.gif", "crx_00042.gif",
                                        "crx_mine.gif"}));
    // The listing proves only that the name survived; the bytes show that the file was not
    // overwritten and put back.
    const std::vector<unsigned char> user = ReadBytes(m_folder.Path("crx_00000.gif"));
    EXPECT_EQ(std::string(user.begin(), user.end()), "not an image");

    const std::vector<unsigned char> gif = ReadBytes(out);
    ASSERT_GT(gif.size(), 6u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    const auto blocks = ControlBlocks(gif);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].first, 4); // 25 images a second
    exporter.DetachView();
}

TEST_F(GlAnimationExport, GifDelayFollowsFrameRate)
{
    XJAnimGIFSettings settings;
    EXPECT_EQ(settings.GetDelay(), 4);
    ASSERT_TRUE(settings.SetFramesPerSecond(30.0f));
    // 100 / 30 is 3.33 hundredths of a second, stored as a whole 3.
    EXPECT_EQ(settings.GetDelay(), 3);
    EXPECT_FALSE(settings.SetFramesPerSecond(0.0f));
    EXPECT_FALSE(settings.SetFramesPerSecond(-5.0f));
    EXPECT_FALSE(settings.SetTransparencyMode(4));
    // The refused rates above leave the last accepted one in place.
    EXPECT_EQ(settings.GetFramesPerSecond(), 30.0f);
    XJAnimationExporter exporter;
    EXPECT_FALSE(exporter.SetFrameRepetition(0));
    EXPECT_EQ(exporter.GetFrameRepetition(), 1);

    // The same rate again, this time through the exporter's own settings and into the written
    // file.
    ASSERT_NO_FATAL_FAILURE(AddFrames(2));
    ASSERT_NO_FATAL_FAILURE(Attach(exporter));
    ASSERT_TRUE(exporter.GetGIFSettings().SetFramesPerSecond(30.0f));
    const std::string out = m_folder.Path("thirty.gif");
    ASSERT_TRUE(exporter.SaveAnimGIF(XJString(out.c_str()), nullptr));
    const auto blocks = ControlBlocks(ReadBytes(out));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].first, 3);
    exporter.DetachView();
}

TEST_F(GlAnimationExport, AutomaticTransparencyKeysTheBackground)
{
    struct Case
    {
        XJColor background;
        XJColor keyColour;
        int keyIndex;
    } cases[] = {
        {XJColor(255, 255, 255), XJColor(218, 255, 255), 254},
        {XJColor(20, 30, 40), XJColor(255, 0, 255), 199},
    };
    // The background shows only behind a frame set; an empty one will do.
    XJFrameSet* frameSet = new XJFrameSet;
    frameSet->SetID(0);
    // The frame set is entered in the manager's list as well as in the view.
    m_instance.GetDisplayManager()->GetFrameSetManager()->m_apFrameSets.Add(frameSet);
    ASSERT_EQ(m_view->AddFrameSet(frameSet), 0);
    m_view->SetDrawEmptyFrameSet(true);
    ASSERT_NO_FATAL_FAILURE(AddFrames(2));
    ASSERT_TRUE(m_view->GetAnimationControl()->SetCurrentImage(0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.keyIndex));
        m_view->GetBackground().SetType(0, false);
        m_view->GetBackground().SetColor(c.background);
        WatchingExporter exporter;
        ASSERT_NO_FATAL_FAILURE(Attach(exporter));
        ASSERT_TRUE(exporter.GetGIFSettings().SetTransparencyMode(1));
        const std::string out = m_folder.Path("keyed.gif");
        ASSERT_TRUE(exporter.SaveAnimGIF(XJString(out.c_str()), nullptr));
        EXPECT_EQ(exporter.background, c.keyColour);
        // The rendered pixel shows that the key colour is really drawn, not just set on the view.
        EXPECT_EQ(exporter.rendered, c.keyColour);
        // The user's colour is back once the export returns.
        EXPECT_EQ(m_view->GetBackground().GetCenterColor(), c.background);
        const auto blocks = ControlBlocks(ReadBytes(out));
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].second, c.keyIndex);
        exporter.DetachView();
    }
}

TEST_F(GlAnimationExport, CancelledGifLeavesNoTemporaries)
{
    ASSERT_NO_FATAL_FAILURE(AddFrames(3));
    XJAnimationExporter exporter;
    ASSERT_NO_FATAL_FAILURE(Attach(exporter));
    RecordingProgress progress(m_view);
    // The first image passes and the second is cancelled, so the export stops partway through its
    // frames.
    progress.cancelAt = 2;
    const std::string out = m_folder.Path("cancelled.gif");
    EXPECT_FALSE(exporter.SaveAnimGIF(XJString(out.c_str()), &progress));
    EXPECT_EQ(exporter.GetErrorCode(), 2001);
    EXPECT_FALSE(Exists(out));
    // The test puts nothing in the folder itself, so any name found here would be a leftover.
    EXPECT_EQ(ListFolder(m_folder.Dir()), std::vector<std::string>{});
    exporter.DetachView();
}

// The guard is a plain function that gets only the file name, so the name to refuse reaches it
// through this global.
std::string g_refused;

XJString RefuseOne(const XJString& fileName)
{
    // Compares the full path, so g_refused must be spelled as the exporter spells it; Name() does
    // that. The text returned for a match becomes the exporter's error text.
    return std::string(~fileName) == g_refused ? XJString("The file is in use") : XJString("");
}

// The guard is asked for every numbered name before an image is drawn, and
// a sequence that cannot be written whole leaves every file that stood at
// its numbers as it was; so does an animated GIF whose name is refused.
TEST_F(GlAnimationExport, ARefusedNumberOrAFullDiskLeavesEveryFileOfTheSequence)
{
    ASSERT_NO_FATAL_FAILURE(AddFrames(3));
    XJAnimationExporter exporter;
    ASSERT_NO_FATAL_FAILURE(Attach(exporter));
    // An earlier export's files stand at every number, a stale copy's too.
    ASSERT_TRUE(exporter.SetFrameRepetition(2));
    // Three frames twice take numbers 0 to 5: images would be written at 0, 2 and 4, and the stale
    // copies at 1, 3 and 5 removed.
    for (int i = 0; i < 6; ++i)
        Touch(Name("seq%d.ppm", i));
    const std::vector<std::string> before = ListFolder(m_folder.Dir());
    const XJString pattern(m_folder.Path("seq%d.ppm").c_str());
    const std::string touched = "not an image";
    const std::vector<unsigned char> old(touched.begin(), touched.end());
    auto unchanged = [&]()
    {
        // EXPECT instead of ASSERT, so one run reports every damaged file. The listing then
        // catches added or missing names.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ReadBytes(Name("seq%d.ppm", i)), old) << i;
        EXPECT_EQ(ListFolder(m_folder.Dir()), before);
    };
    // The last image's name, and a stale copy's that would be removed.
    for (int refused : {4, 5})
    {
        SCOPED_TRACE(refused);
        g_refused = Name("seq%d.ppm", refused);
        XJSetOutputGuard(&RefuseOne);
        RecordingProgress progress(m_view);
        EXPECT_FALSE(exporter.SaveSequence(XJ_IMAGE_FORMAT_PPM, pattern, 0, false, &progress));
        // The guard is global and must be cleared before the ASSERT below, which could otherwise
        // leave the test with it still set and affect later ones.
        XJSetOutputGuard(nullptr);
        // No announcement at all means the refusal came before the first image, even though the
        // refused number is among the last.
        EXPECT_TRUE(progress.messages.empty());
        XJError error;
        ASSERT_TRUE(exporter.GetError(error, true));
        EXPECT_EQ(std::string(~error.GetText()), "The file is in use");
        unchanged();
    }
    {
        bool saved = true;
        {
            // An 8 by 8 image holds 192 colour values and cannot fit. The inner block lifts the
            // limit again before the checks run.
            corvex_test::FileSizeLimit limit(100);
            saved = exporter.SaveSequence(XJ_IMAGE_FORMAT_PPM, pattern, 0, false, nullptr);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(exporter.GetErrorCode(true), 1807);
        unchanged();
    }
    // The GIF is aimed at a file that already stands there, so its old bytes must survive the
    // refusal, with no temporary frames beside it.
    const std::string out = m_folder.Path("seq0.ppm");
    g_refused = out;
    XJSetOutputGuard(&RefuseOne);
    EXPECT_FALSE(exporter.SaveAnimGIF(XJString(out.c_str()), nullptr));
    XJSetOutputGuard(nullptr);
    unchanged();
    exporter.DetachView();
}

} // namespace test_gl_animation_export
