// Animation export of the plate example: MPEG and animated GIF files read
// back by outside readers (ffprobe, Pillow), in process through the
// application's exporter (repetition and extra images, a user's frame file
// beside the video, a cancel during the encoding, a folder with a percent
// sign, all viewports) and through the program run with a command file.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"
#include "program_process.h"

#include "NGAnimationExporter.h"
#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJOInfoHandler.h"
#include "XJOString.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace test_program_anim_export
{

// The command goes through the shell, so both builtins such as "command -v ffprobe" and whole
// program calls work; only exit status 0 counts as present, and the output is discarded.
bool HaveTool(const char* command)
{
    return std::system((std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

// FAIL and GTEST_SKIP return from the function they stand in, so this has to be a macro used
// directly in the test body: from a helper function they would end only the helper. With CI set, a
// missing tool is a failure, so the checks cannot drop out there unnoticed; elsewhere the test is
// skipped. The do/while makes the use a single statement that takes a semicolon.
#define ANIM_EXPORT_REQUIRE(check, what)                                                           \
    do                                                                                             \
    {                                                                                              \
        if (!(check))                                                                              \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << what << " is missing (scripts/install-deps.sh installs it)";             \
            GTEST_SKIP() << what << " is missing";                                                 \
        }                                                                                          \
    } while (0)

// The output without its last line end.
std::string Capture(const std::string& command)
{
    return corvex_test::Capture(command, true);
}

// Single quotes keep the folder's own characters (a percent sign) literal.
std::string Quoted(const std::string& path)
{
    // The path itself must hold no single quote, which would end the quoting.
    return "'" + path + "'";
}

// "frames,width,height" as ffprobe counts them.
std::string ProbeVideo(const std::string& file)
{
    // The result reads width, height, frames, whatever order the entries are asked in:
    // "656,480,15" is 15 frames of 656 by 480. The frames are counted by decoding the stream, not
    // taken from a header.
    return Capture("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                   "stream=nb_read_frames,width,height -of csv=p=0 " +
                   Quoted(file));
}

// "frames loop" as Pillow reads an animated GIF.
std::string ProbeGif(const std::string& file)
{
    return Capture("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                   "im = Image.open(sys.argv[1]); print(im.n_frames, im.info.get('loop'))\" " +
                   Quoted(file));
}

// The names in the folder, sorted because readdir promises no order and the tests compare whole
// lists. A folder that cannot be opened gives the same empty list as an empty one.
std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            // Copied, since the entry is only good until the next readdir.
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes unchanged; a file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using program_window_fixture::WaitUntil;

// Cancels once the frames are written, so that the cancel reaches the
// encoder's abort poll.
class CancelWhileEncoding : public XJProgress
{
  public:
    void SetMessageImpl(const XJString& text) override
    {
        // The whole message has to match. With another wording the flag would never be set, the
        // export would run to its end and the cancel test would fail on its result.
        if (std::string(~text) == "Done generating image sequence")
            m_bSequenceDone = true;
    }
    // False through the whole image sequence and, once the flag is set, true for good, so each
    // later poll sees the cancel.
    bool IsCancelledImpl() override { return m_bSequenceDone; }

  private:
    bool m_bSequenceDone = false;
};

// GoogleTest makes a new fixture object for each test, so each has its own m_folder, and that
// member outlives TearDown, where the window is deleted.
class ProgramAnimExport : public program_window_fixture::MainWindowTest
{
  protected:
    // The plate in the first view with its four states as the animation.
    NGView* OpenPlate()
    {
        // Qualified because the method here hides the base's one, which takes the size.
        NGView* view = MainWindowTest::OpenPlate(400, 300);
        // The result is compared with 256 as a whole, so a further bit set beside it also counts
        // as failure and gives null.
        if (!view || Run("animation setup 1, 4, 1, off") != 256u)
            return nullptr;
        return view;
    }

    corvex_test::TempFolder m_folder{"animexport"};
};

TEST_F(ProgramAnimExport, RepetitionAndExtrasGiveFifteenFramesAndTheUsersFileStays)
{
    ANIM_EXPORT_REQUIRE(HaveTool("command -v ffprobe"), "ffprobe");
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetAnimationControl()->GetNumImages(), 4);
    // A file of the user's under a frame's name.
    std::ofstream(m_folder.Path("crx_1.ppm")) << "mine";

    NGAnimationExporter exporter;
    exporter.SetSize(650, 470);
    ASSERT_TRUE(exporter.SetFrameRepetition(3));
    exporter.SetExtraFirstImages(2);
    exporter.SetExtraLastImages(1);
    ASSERT_TRUE(exporter.AttachView(view));
    // Repetition applies to the four states only, not to the extra images: 4 * 3 + 2 + 1 = 15.
    // Were the extras repeated too, it would be (4 + 2 + 1) * 3 = 21.
    EXPECT_EQ(exporter.GetImageCount(view, true), 15);
    XJString error;
    const std::string out = m_folder.Path("plate.mpeg");
    ASSERT_TRUE(exporter.SaveMPEG(XJString(out.c_str()), &error, nullptr)) << ~error;
    exporter.DetachView();
    // Each side is rounded up to a multiple of 16: 650 becomes 41 * 16 = 656 and 470 becomes 30 *
    // 16 = 480.
    EXPECT_EQ(ProbeVideo(out), "656,480,15");
    EXPECT_EQ(ReadFile(m_folder.Path("crx_1.ppm")), "mine");
    // Nothing of the export is left beside the video.
    EXPECT_EQ(ListFolder(m_folder.Dir()), (std::vector<std::string>{"crx_1.ppm", "plate.mpeg"}));
}

TEST_F(ProgramAnimExport, CancelWhileEncodingFailsAndLeavesNoVideo)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    NGAnimationExporter exporter;
    exporter.SetSize(64, 48);
    ASSERT_TRUE(exporter.AttachView(view));
    CancelWhileEncoding progress;
    XJString error;
    const std::string out = m_folder.Path("stopped.mpeg");
    EXPECT_FALSE(exporter.SaveMPEG(XJString(out.c_str()), &error, &progress));
    exporter.DetachView();
    // The error code is read after DetachView, so the exporter has to keep it past the detach.
    EXPECT_EQ(exporter.GetErrorCode(), 2001);
    EXPECT_EQ(std::string(~error), "MPEG generation error:\nMPEG generation aborted by user.");
    // Neither a partial video nor a frame file may remain after the cancel.
    EXPECT_TRUE(ListFolder(m_folder.Dir()).empty());
}

TEST_F(ProgramAnimExport, FolderWithPercentSignExportsBothFormats)
{
    ANIM_EXPORT_REQUIRE(HaveTool("command -v ffprobe"), "ffprobe");
    ANIM_EXPORT_REQUIRE(HaveTool("/usr/bin/python3 -c 'import PIL'"), "python3-pil");
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    // A printf-style pattern for frame names would take the "%d" in this folder's name as a
    // conversion.
    const std::string folder = m_folder.Path("a%d");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string mpeg = folder + "/v.mpeg";
    const std::string gif = folder + "/v.gif";
    ASSERT_EQ(Run("export anim mpeg \"" + mpeg + "\", 100, 80, 1, 6, 3152000, 3"), 256u);
    // Repetition 1 leaves the 4 states as 4 frames; the width 100 is rounded up to 7 * 16 = 112,
    // while 80 is already 5 * 16.
    EXPECT_EQ(ProbeVideo(mpeg), "112,80,4");
    ASSERT_EQ(Run("export anim gif \"" + gif + "\", 100, 80, 2, 3, off, 10"), 256u);
    // Repetition 2 makes 4 * 2 = 8 frames, and the 3 after it comes back as the loop count.
    EXPECT_EQ(ProbeGif(gif), "8 3");
    EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"v.gif", "v.mpeg"}));
}

TEST_F(ProgramAnimExport, UnwritableFolderFailsBeforeAnyFrame)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    NGAnimationExporter exporter;
    exporter.SetSize(64, 48);
    ASSERT_TRUE(exporter.AttachView(view));
    XJString error;
    // The folder "none" is never made, so the output file cannot be opened.
    EXPECT_FALSE(exporter.SaveMPEG(XJString(m_folder.Path("none/v.mpeg").c_str()), &error));
    exporter.DetachView();
    EXPECT_EQ(std::string(~error),
              "MPEG generation error:\nProblems writing to specified MPEG output file!");
    // Empty also means that the export did not create "none" itself.
    EXPECT_TRUE(ListFolder(m_folder.Dir()).empty());
}

TEST_F(ProgramAnimExport, AllViewportsDrawsTheLayoutIntoEachFrame)
{
    ANIM_EXPORT_REQUIRE(HaveTool("command -v ffprobe"), "ffprobe");
    NGView* left = OpenPlate();
    ASSERT_NE(left, nullptr);
    NGView* right = NGGetAppViewManager()->GetViewByID(2);
    ASSERT_NE(right, nullptr);
    // The second view gets the first one's case, so that both have the model to show.
    ASSERT_TRUE(right->SetViewCase(left->GetViewCase()));
    m_window->SetViewportLayout(3);
    ASSERT_TRUE(WaitUntil([&] { return left->IsWidgetVisible() && right->IsWidgetVisible(); }));
    // OpenPlate set up the animation without naming a view; here the second view is named by its
    // title and gets the same four states.
    ASSERT_EQ(Run("animation setup 1, 4, 1, off, \"" + std::string(~right->GetTitle()) + "\""),
              256u);
    const std::string out = m_folder.Path("all.mpeg");
    ASSERT_EQ(Run("export anim mpeg \"" + out + "\", 320, 120, 1, 6, 3152000, 3, all"), 256u);
    // The size is that of the whole layout, not of one view: 320 is 20 * 16 and stays, 120 is
    // rounded up to 128.
    EXPECT_EQ(ProbeVideo(out), "320,128,4");
}

// A plain TEST without the window fixture, since the program runs as a process of its own with its
// own window. It needs a display all the same, and an empty DISPLAY counts as none.
TEST(ProgramAnimExportRun, CommandFileExportsGifAndMpeg)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    ANIM_EXPORT_REQUIRE(HaveTool("command -v ffprobe"), "ffprobe");
    ANIM_EXPORT_REQUIRE(HaveTool("/usr/bin/python3 -c 'import PIL'"), "python3-pil");
    corvex_test::TempFolder folder("program-animexport");
    // The run's working folder is this one, so the command file can name the plate and both
    // outputs without a path. Each of these temporary streams is closed at the end of its
    // statement, so the files are complete before the program starts.
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::ofstream(folder.Path("batch.pxc"))
        << "suppresserrordialog on\n"
           "exitonerror on\n"
           "project new\n"
           "database add \"plate.xjf\"\n"
           "case activeselect\n"
           "case database \"plate.xjf\"\n"
           "animation setup 1, 4, 1, off\n"
           "export anim gif \"p.gif\", 160, 120, 1, 0, off, 10\n"
           "export anim mpeg \"p.mpeg\", 160, 120, 2, 6, "
           "3152000, 3\n"
           "exit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    // Also catches a program that did not start, hung past the limit or crashed, since the exit
    // code then stays -1000.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Animation in active view exported to animated GIF file: p.gif"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Animation in active view exported to animated MPEG file: p.mpeg"),
              std::string::npos)
        << run.output;
    // Loops 0 means forever: the GIF's loop count 0.
    EXPECT_EQ(ProbeGif(folder.Path("p.gif")), "4 0");
    // Repetition 2 gives 4 * 2 = 8 frames; the height 120 is rounded up to 128.
    EXPECT_EQ(ProbeVideo(folder.Path("p.mpeg")), "160,128,8");
}

} // namespace test_program_anim_export
