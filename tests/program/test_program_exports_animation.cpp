// Animations exported by the program run with a command file, read back by
// ffprobe and Pillow: those of every view have every frame at the size
// asked, the way up the single view's export has, with one and with four
// viewports, and the frames made on the way are gone afterwards; a particle
// trace animation shows the trace's steps one after another and numbers
// them.
#include <gtest/gtest.h>

#include "particle_block.h"
#include "program_exports_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_exports_animation
{
using namespace program_exports_support;

bool HaveTool(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// "width,height,frames" as ffprobe decodes the file.
std::string Probe(const std::string& file)
{
    return corvex_test::Capture("ffprobe -v error -count_frames -select_streams v:0 "
                                "-show_entries stream=width,height,nb_read_frames -of csv=p=0 " +
                                    Quoted(file),
                                true);
}

// "width height frames" as Pillow reads an animated GIF.
std::string PillowFrames(const std::string& file)
{
    return corvex_test::Capture("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                "i = Image.open(sys.argv[1]); "
                                "print(i.size[0], i.size[1], i.n_frames)\" " +
                                    Quoted(file),
                                true);
}

// The number of pixels that differ between the first frames of two GIFs.
std::string FirstFramesDiffer(const std::string& a, const std::string& b)
{
    return corvex_test::Capture(
        "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops; "
        "x = Image.open(sys.argv[1]).convert('RGB'); y = Image.open(sys.argv[2]).convert('RGB'); "
        "d = ImageChops.difference(x, y).convert('L'); "
        "print(sum(1 for p in d.getdata() if p))\" " +
            Quoted(a) + " " + Quoted(b),
        true);
}

TEST(ProgramExportsAnimation, EveryViewIsWrittenUprightAtItsSizeWithOneAndFourViewports)
{
    EXPORTS_REQUIRE_DISPLAY();
    EXPORTS_REQUIRE(HaveTool("command -v ffprobe"), "ffprobe");
    EXPORTS_REQUIRE(HaveTool("/usr/bin/python3 -c 'import PIL'"), "python3-pil");
    corvex_test::TempFolder folder("exports-animation");
    const auto run = [&](const std::string& exports)
    { return RunOnPlate(folder, "animation setup 1, 4, 1, off\n" + exports); };
    const program_process::Outcome one =
        run("export anim gif \"single.gif\", 320, 240, 1, 0, off, 10\n"
            "export anim gif \"all.gif\", 320, 240, 1, 0, off, 10, all\n"
            "export anim mpeg \"all.mpg\", 320, 240, 1, 6, 3152000, 3, all\n");
    EXPECT_EQ(one.exitCode, 0) << one.output;
    // 320 x 240 over the four viewports of the window rounds to tiles
    // that a join of rows made 4 pixels too high.
    const program_process::Outcome four =
        run("view viewportcfg 4\n"
            "export anim gif \"four.gif\", 320, 240, 1, 0, off, 10, all\n"
            "export anim mpeg \"four.mpg\", 320, 240, 1, 6, 3152000, 3, all\n");
    EXPECT_EQ(four.exitCode, 0) << four.output;

    for (const char* video : {"all.mpg", "four.mpg"})
        EXPECT_EQ(Probe(folder.Path(video)), "320,240,4") << video;
    for (const char* gif : {"single.gif", "all.gif", "four.gif"})
    {
        EXPECT_EQ(PillowFrames(folder.Path(gif)), "320 240 4") << gif;
        EXPECT_EQ(Probe(folder.Path(gif)), "320,240,4") << gif;
    }
    // One viewport: every view is the active one, drawn the same way up.
    EXPECT_EQ(FirstFramesDiffer(folder.Path("single.gif"), folder.Path("all.gif")), "0");

    // Only what the commands named is left in the folder: no frame folder.
    for (const std::string& name : FolderEntries(folder.Dir()))
        EXPECT_EQ(name.find("crx_"), std::string::npos) << name;
}
// The frames of an animated GIF that differ from the one before it.
std::string ChangedFrames(const std::string& file)
{
    return corvex_test::Capture(
        "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops; "
        "i = Image.open(sys.argv[1]); f = []\n"
        "for k in range(i.n_frames):\n    i.seek(k); f.append(i.convert('RGB').copy())\n"
        "print(sum(1 for k in range(1, len(f)) if ImageChops.difference(f[k - 1], f[k]).getbbox()))"
        "\" " +
            Quoted(file),
        true);
}

// For each frame of two animated GIFs of one size, the pixels that differ
// in the lower half (where the frame number stands, beside the navigation
// cube), as "k:count" words.
std::string LowerHalfDifferences(const std::string& a, const std::string& b)
{
    return corvex_test::Capture(
        "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops; "
        "x = Image.open(sys.argv[1]); y = Image.open(sys.argv[2]); w, h = x.size; out = []\n"
        "for k in range(min(x.n_frames, y.n_frames)):\n"
        "    x.seek(k); y.seek(k)\n"
        "    box = (0, h // 2, w, h)\n"
        "    d = ImageChops.difference(x.convert('RGB').crop(box), y.convert('RGB').crop(box))\n"
        "    out.append('%d:%d' % (k, sum(1 for p in d.convert('L').getdata() if p)))\n"
        "print(' '.join(out))\" " +
            Quoted(a) + " " + Quoted(b),
        true);
}

TEST(ProgramExportsAnimation, AParticleTraceAnimationShowsEachStepInTurn)
{
    EXPORTS_REQUIRE_DISPLAY();
    EXPORTS_REQUIRE(HaveTool("command -v ffprobe"), "ffprobe");
    EXPORTS_REQUIRE(HaveTool("/usr/bin/python3 -c 'import PIL'"), "python3-pil");
    corvex_test::TempFolder folder("exports-trace-animation");
    // One state: the trace's own steps are all that moves.
    std::ofstream(folder.Path("block.xjf")) << particle_block::BlockText(true);
    const program_process::Outcome run =
        RunOpened(folder, "block.xjf", "",
                  "particletrace new T, box\n"
                  "animation particletrace 5\n"
                  "view framenumber off\n"
                  "export anim gif \"trace.gif\", 160, 120, 1, 0, off, 10\n"
                  "export anim mpeg \"trace.mpg\", 160, 120, 1, 6, 3152000, 3\n"
                  "view framenumber on\n"
                  "export anim gif \"numbered.gif\", 160, 120, 1, 0, off, 10\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PillowFrames(folder.Path("trace.gif")), "160 120 5");
    EXPECT_EQ(Probe(folder.Path("trace.mpg")).substr(0, 4), "160,") << run.output;
    EXPECT_NE(Probe(folder.Path("trace.mpg")).find(",5"), std::string::npos);
    // The traces grow from their start points: most steps change the picture.
    const std::string changed = ChangedFrames(folder.Path("trace.gif"));
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(std::atoi(changed.c_str()), 3) << changed;

    // Each step is an image of its own: every one carries the frame number.
    const std::string counts =
        LowerHalfDifferences(folder.Path("trace.gif"), folder.Path("numbered.gif"));
    std::istringstream words(counts);
    int frames = 0;
    for (std::string word; words >> word; ++frames)
        EXPECT_GT(std::atoi(word.substr(word.find(':') + 1).c_str()), 20) << counts;
    EXPECT_EQ(frames, 5) << counts;
}
} // namespace test_program_exports_animation
