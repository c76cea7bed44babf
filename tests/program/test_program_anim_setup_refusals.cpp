// An animation set-up that is refused changes nothing: the animation shown
// before plays on frame by frame as it did, the case is drawn anew at the
// next change of result as any case is, and a workspace saved afterwards
// opens with the model. A mode shape asked of a case animating several
// states used to leave its frame generator asking for it (every later
// generation then failed, the workspace opened grey); a state animation
// refused for its second view's case had already replaced the first case's
// frames and ended its views' animations; one whose states cannot be read
// left the case without frames. The case is drawn again as it was, a sweep
// made again over it.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJOFrameGenerator.h"

#include "corvex_test_env.h"

#include <unistd.h>
#include <fstream>
#include <string>

namespace test_program_anim_setup_refusals
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

struct Refusal
{
    const char* name;
    bool d3plot;         // else the plate
    const char* before;  // the animation shown when the set-up is refused
    const char* refused; // the set-up
    const char* says;    // in the refusal's message
    const char* redraw;  // a change that makes the case generate anew
};

const Refusal kRefusals[] = {
    {"mode shape over three states", true, "animation setup 1, 3, 1, off\n",
     "animation modeshape 6, off, on, on\n",
     "Mode shape animation requires only one state specified.", "result fringes \"Temperature\"\n"},
    {"states for a second view of a case without a database", false,
     "cutplane new CP1\nanimation cutplane \"CP1\", 4, 5\n",
     "animation setup 1, 2, 1, off, \"View 2\"\n",
     "Cannot find any compatible states in the given view case.",
     "result fringes \"Von Mises stress\"\n"},
    {"a sweep of one frame over states", false, "animation setup 1, 3, 1, off\ncutplane new CP1\n",
     "animation cutplane \"CP1\", 1, 5\n", "Illegal number of steps specified",
     "result fringes \"Von Mises stress\"\n"},
};

// The animation stopped and exported, then its first frame (a second stop
// rewinds).
std::string Shown(const std::string& name)
{
    return "animation stop\nexport anim gif \"" + name +
           ".gif\", 64, 64, 1, 0, off, 10\nanimation stop\nexport image save \"" + name +
           ".png\", png, 160, 120\n";
}

TEST(ProgramAnimSetupRefusals, ARefusedSetUpLeavesTheAnimationAndTheCaseAsTheyWere)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Refusal& refusal : kRefusals)
    {
        SCOPED_TRACE(refusal.name);
        corvex_test::TempFolder folder("program-anim-refusals");
        std::string file = "plate.xjf";
        if (refusal.d3plot)
        {
            file = "d3plot";
            for (const char* member : {"d3plot", "d3plot01"})
                std::ofstream(folder.Path(member), std::ios::binary)
                    << ReadFile(corvex_test::DataPath(
                           (std::string("lsdyna/node_temperature/") + member).c_str()));
        }
        else
            std::ofstream(folder.Path(file), std::ios::binary)
                << ReadFile(corvex_test::ExamplePath("plate.xjf"));
        ASSERT_TRUE(WriteText(
            folder.Path("refuse.pxc"),
            "suppresserrordialog on\ncommandfilestoponerror off\nproject new\ndatabase add \"" +
                file + "\"\ncase activeselect\ncase database \"" + file + "\"\n" + refusal.before +
                Shown("before") + refusal.refused + Shown("after") + refusal.redraw +
                "export image save \"redrawn.png\", png, 160, 120\n"
                "project saveas \"refused.pxp\"\nexit\n"));
        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              "suppresserrordialog on\nexitonerror on\n"
                              "project open \"refused.pxp\"\n"
                              "export image save \"opened.png\", png, 160, 120\nexit\n"));
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("refuse.pxc"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Refused, and nothing else went wrong.
        EXPECT_EQ(program_process::CountIn(run.output, refusal.says), 1u) << run.output;
        EXPECT_EQ(program_process::CountIn(run.output, "Error executing command file"), 1u)
            << run.output;

        const std::string before = ReadFile(folder.Path("before.gif"));
        ASSERT_GT(before.size(), 1000u);
        EXPECT_TRUE(ReadFile(folder.Path("after.gif")) == before);
        EXPECT_EQ(program_pictures::PixelsApart(program_pictures::Load(folder.Path("before.png")),
                                                program_pictures::Load(folder.Path("after.png"))),
                  0);

        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(open.exitCode, 0) << open.output;
        const QImage redrawn = program_pictures::Load(folder.Path("redrawn.png"));
        // The model is drawn, in the fringes asked for, not a grey view.
        const QRgb background = redrawn.pixel(redrawn.width() / 2, 2);
        EXPECT_GT(program_pictures::BoxOf(redrawn, [&](QRgb c) { return c != background; }).count,
                  redrawn.width() * redrawn.height() / 20);
        EXPECT_EQ(program_pictures::PixelsApart(redrawn,
                                                program_pictures::Load(folder.Path("opened.png"))),
                  0);
    }
}

class ProgramAnimSetupRefusalsWindow : public program_window_fixture::MainWindowTest
{
  protected:
    corvex_test::TempFolder m_folder{"anim-refusal-window"};
};

TEST_F(ProgramAnimSetupRefusalsWindow, AStateAnimationWhoseStatesCannotBeReadGivesBackTheSweep)
{
    // The plate's file is cut short after the open: the states asked for
    // cannot be read, and the case is drawn again as it was, the sweep made
    // again over it.
    const std::string plate = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::ofstream(m_folder.Path("plate.xjf"), std::ios::binary) << plate;
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + m_folder.Path("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database \"plate.xjf\""), 256u);
    ASSERT_EQ(Run("cutplane new CP1"), 256u);
    ASSERT_EQ(Run("animation cutplane \"CP1\", 4, 5"), 256u);
    NGView* view = NGGetAppViewManager()->GetViewByID(1);
    ASSERT_NE(view, nullptr);
    NGViewCase* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    const XJIntArray states = viewCase->GetFrameGenerator()->GetStateIDs();
    ASSERT_EQ(states.GetNumItems(), 1);
    ASSERT_EQ(view->GetAnimationControl()->GetNumAnimationFrames(), 4);
    ASSERT_EQ(viewCase->GetNumFrames(), 4);

    std::ofstream(m_folder.Path("plate.xjf"), std::ios::binary) << plate.substr(0, 200);
    EXPECT_NE(Run("animation setup 2, 4, 1, off"), 256u);
    EXPECT_TRUE(viewCase->GetFrameGenerator()->GetStateIDs() == states);
    EXPECT_EQ(viewCase->GetNumFrames(), 4);
    EXPECT_EQ(view->GetAnimationControl()->GetNumAnimationFrames(), 4);
    EXPECT_EQ(view->GetSweptKind(), 32);
    // The file whole again, the case is drawn over the state it showed.
    std::ofstream(m_folder.Path("plate.xjf"), std::ios::binary) << plate;
    EXPECT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    EXPECT_TRUE(viewCase->GetFrameGenerator()->GetStateIDs() == states);
}
} // namespace test_program_anim_setup_refusals
