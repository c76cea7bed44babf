// A sweep set up over a case that was animated before (its states, its mode
// shape) comes back from the workspace as it was saved: the picture on its
// frame with the frame text, and the exported animation byte for byte. The
// sweep is made again from the case's first frame, as at its set-up, even
// where the case holds other frames beside it, and a sweep of as many
// frames as the animation before it is not taken for those frames.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_workspace_views_sweeps
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

struct Sweep
{
    const char* name;
    const char* before; // the animation set up first, and what the sweep moves
    const char* setup;
};

const Sweep kSweeps[] = {
    {"cut plane after two states", "animation setup 1, 2, 1, off\ncutplane new CP1\n",
     "animation cutplane \"CP1\", 4, 5\n"},
    {"iso-surface after all states", "animation setup 1, 4, 1, off\nisosurface new\n",
     "animation isosurface \"Iso-Surface\", 3, 100, 400\n"},
    {"cut plane of two frames after two states", "animation setup 2, 3, 1, off\ncutplane new CP1\n",
     "animation cutplane \"CP1\", 2, 20\n"},
    {"cut plane after a mode shape",
     "result displacement \"Displacement\"\nanimation modeshape 6, off, on, on\ncutplane new CP1\n",
     "animation cutplane \"CP1\", 3, 10\n"},
};

TEST(ProgramWorkspaceViewsSweeps, ASweepAfterAnotherAnimationComesBackAsSaved)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Sweep& sweep : kSweeps)
    {
        SCOPED_TRACE(sweep.name);
        corvex_test::TempFolder folder("program-workspace-sweeps");
        ASSERT_TRUE(
            WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
        ASSERT_TRUE(WriteText(folder.Path("save.pxc"),
                              std::string("suppresserrordialog on\nexitonerror on\nproject new\n"
                                          "database add \"plate.xjf\"\ncase activeselect\n"
                                          "case database \"plate.xjf\"\n"
                                          "result fringes \"Von Mises stress\"\n") +
                                  sweep.before + sweep.setup +
                                  // The picture is of the frame the export
                                  // leaves, where the save finds the sweep.
                                  "export anim gif \"saved.gif\", 64, 64, 1, 0, off, 10\n"
                                  "animation stop\n"
                                  "export image save \"saved.png\", png, 160, 120\n"
                                  "project saveas \"sweep.pxp\"\nexit\n"));
        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              "suppresserrordialog on\nexitonerror on\n"
                              "project open \"sweep.pxp\"\n"
                              "export image save \"opened.png\", png, 160, 120\n"
                              "export anim gif \"opened.gif\", 64, 64, 1, 0, off, 10\nexit\n"));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;
        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        EXPECT_EQ(open.exitCode, 0) << open.output;
        EXPECT_EQ(open.output.find("WARNING"), std::string::npos) << open.output;

        const std::string saved = ReadFile(folder.Path("saved.gif"));
        ASSERT_GT(saved.size(), 1000u);
        EXPECT_TRUE(ReadFile(folder.Path("opened.gif")) == saved);
        EXPECT_EQ(program_pictures::PixelsApart(program_pictures::Load(folder.Path("saved.png")),
                                                program_pictures::Load(folder.Path("opened.png"))),
                  0);
    }
}
} // namespace test_program_workspace_views_sweeps
