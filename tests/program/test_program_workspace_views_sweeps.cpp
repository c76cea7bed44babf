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
#include <vector>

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

// Each of the two views exported as an animation under the prefix.
std::string BothAnimations(const std::string& prefix)
{
    std::string text;
    for (const char* view : {"View 1", "View 2"})
        text += std::string("view activate \"") + view + "\"\nexport anim gif \"" + prefix +
                view[5] + ".gif\", 64, 64, 1, 0, off, 10\n";
    return text;
}

TEST(ProgramWorkspaceViewsSweeps, AViewShowingAnotherViewsSweepFollowsItAndOutlivesItsOwnPlane)
{
    // View 2 sweeps K2 over Case 1, then View 1 sweeps K1 over the same case:
    // both now show K1 moving, so deleting K2 ends neither, and the
    // workspace gives both back as they were.
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-workspace-shared-sweep");
    ASSERT_TRUE(
        WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
    ASSERT_TRUE(WriteText(folder.Path("sweep.pxc"),
                          "suppresserrordialog on\nexitonerror on\nproject new\n"
                          "database add \"plate.xjf\"\ncase activeselect\n"
                          "case database \"plate.xjf\"\nresult fringes \"Von Mises stress\"\n"
                          "cutplane new K1\ncutplane normal 0 1 0\n"
                          "cutplane new K2\ncutplane normal 1 0 0\n"
                          "view viewportcfg 2h\nview activate \"View 2\"\nview case \"Case 1\"\n"
                          "animation cutplane \"K2\", 5, 8\nanimation start\n"
                          "view activate \"View 1\"\nanimation cutplane \"K1\", 5, 8\n"
                          "animation start\ncutplane delete \"K2\"\n" +
                              BothAnimations("deleted") + "project saveas \"shared.pxp\"\nexit\n"));
    ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                          "suppresserrordialog on\nexitonerror on\nproject open \"shared.pxp\"\n" +
                              BothAnimations("opened") + "exit\n"));
    const program_process::Outcome sweep =
        program_process::RunCommandFile(folder.Dir(), folder.Path("sweep.pxc"));
    ASSERT_EQ(sweep.exitCode, 0) << sweep.output;
    EXPECT_EQ(sweep.output.find("ended"), std::string::npos) << sweep.output;
    const program_process::Outcome open =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(open.exitCode, 0) << open.output;
    EXPECT_EQ(open.output.find("WARNING"), std::string::npos) << open.output;
    for (const char* view : {"1", "2"})
    {
        SCOPED_TRACE(view);
        const std::vector<QImage> frames =
            program_pictures::Frames(folder.Path(std::string("deleted") + view + ".gif"));
        ASSERT_EQ(frames.size(), 5u);
        // K1 moves from frame to frame.
        EXPECT_GT(program_pictures::PixelsApart(frames.front(), frames.back()), 0);
        EXPECT_TRUE(ReadFile(folder.Path(std::string("opened") + view + ".gif")) ==
                    ReadFile(folder.Path(std::string("deleted") + view + ".gif")));
    }
}
} // namespace test_program_workspace_views_sweeps
