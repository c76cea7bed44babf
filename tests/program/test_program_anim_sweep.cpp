// The cut-plane and iso-surface sweeps in the program run with a command
// file on a generated block: the sweep's frames, exported as an animated
// GIF while the sweep runs, are the frames Pillow reads back.
#include <gtest/gtest.h>

#include "particle_block.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_anim_sweep
{

#define SWEEP_REQUIRE(check, what)                                                                 \
    do                                                                                             \
    {                                                                                              \
        if (!(check))                                                                              \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << what << " is missing";                                                   \
            GTEST_SKIP() << what << " is missing";                                                 \
        }                                                                                          \
    } while (0)

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// The number of frames and the size of the first.
std::string ProbeGif(const std::string& gif)
{
    return Capture("/usr/bin/python3 -c \"import sys; from PIL import Image\n"
                   "im = Image.open(sys.argv[1]); print(im.n_frames, im.size[0], im.size[1])\" '" +
                   gif + "'");
}

class ProgramAnimSweep : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        SWEEP_REQUIRE(display && display[0], "an X display");
        SWEEP_REQUIRE(std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0,
                      "python3-pil");
        std::ofstream(m_folder.Path("block.xjf")) << particle_block::BlockText(true);
    }
    program_process::Outcome RunBatch(const std::string& commands)
    {
        std::ofstream(m_folder.Path("batch.pxc")) << "suppresserrordialog on\n"
                                                     "exitonerror on\n"
                                                     "project new\n"
                                                     "database add \"block.xjf\"\n"
                                                     "case activeselect\n"
                                                     "case database block\n"
                                                     "result fringes Pressure\n"
                                                  << commands << "exit\n";
        return program_process::Run(
            m_folder.Dir(),
            {QStringLiteral("-c"), QString::fromStdString(m_folder.Path("batch.pxc"))});
    }

    corvex_test::TempFolder m_folder{"program-animsweep"};
};

TEST_F(ProgramAnimSweep, SweepFramesAreTheExportedFrames)
{
    const program_process::Outcome run =
        RunBatch("cutplane new\n"
                 "cutplane normal 1 0 0\n"
                 "animation cutplane \"Cutting Plane\", 4, 1.5\n"
                 "export anim gif \"sweep.gif\", 160, 120, 1, 0, off, 10\n"
                 "isosurface new\n"
                 "animation isosurface \"Iso-Surface\", 3, 1, 9\n"
                 "export anim gif \"iso.gif\", 160, 120, 1, 0, off, 10\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Cutplane animation setup complete"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Isosurface animation setup complete"), std::string::npos)
        << run.output;
    EXPECT_EQ(ProbeGif(m_folder.Path("sweep.gif")), "4 160 120");
    EXPECT_EQ(ProbeGif(m_folder.Path("iso.gif")), "3 160 120");
}

TEST_F(ProgramAnimSweep, AnUnknownNameEndsTheCommandFile)
{
    const program_process::Outcome run =
        RunBatch("animation cutplane \"Cutting Plane\", 4, 1.5\n"
                 "export anim gif \"never.gif\", 160, 120, 1, 0, off, 10\n");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Cutplane \"Cutting Plane\" not found."), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::ifstream(m_folder.Path("never.gif")).good());
}

} // namespace test_program_anim_sweep
