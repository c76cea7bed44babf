// A workspace whose animation names frames its view's case does not hold
// (frames of a case the view no longer shows, frames past the case's own)
// ends that animation at the open and says so, in the words a reload uses
// for an animation whose frames went. It used to end without a word.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_project_values.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_workspace_animation_gone
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

const char* const kStart = "suppresserrordialog on\ncommandfilestoponerror off\n";

struct Gone
{
    const char* what;
    const char* edit; // Python lines that change `text`, the saved Project.xml
};

const Gone kGone[] = {
    // As an animation over a superimposed case's frames would be stored:
    // the second frame set of the view, of case 2, which the view does not
    // show.
    {"frames of a case the view does not show",
     "text = text.replace('\"XJ_PI_AF_FRAME_SET_INDEX\" Value=\"0\"', "
     "'\"XJ_PI_AF_FRAME_SET_INDEX\" Value=\"1\"')\n"
     "text = text.replace('\"XJ_PI_AF_FRAME_SET_ID\" Value=\"1\"', "
     "'\"XJ_PI_AF_FRAME_SET_ID\" Value=\"2\"')\n"},
    // The last two frames past the case's four states.
    {"frames past the case's own",
     "text = re.sub(r'\"XJ_PI_AF_FRAME_INDEX\" Value=\"([23])\"', "
     "lambda m: '\"XJ_PI_AF_FRAME_INDEX\" Value=\"%d\"' % (int(m.group(1)) + 4), text)\n"},
};

TEST(ProgramWorkspaceAnimationGone, AnAnimationWhoseFramesAreGoneEndsWithAWord)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Gone& gone : kGone)
    {
        SCOPED_TRACE(gone.what);
        corvex_test::TempFolder folder("program-workspace-animation-gone");
        ASSERT_TRUE(
            WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
        ASSERT_TRUE(WriteText(folder.Path("save.pxc"),
                              std::string(kStart) +
                                  "project new\ndatabase add \"plate.xjf\"\ncase activeselect\n"
                                  "case database \"plate.xjf\"\n"
                                  "result fringes \"Von Mises stress\"\n"
                                  "animation setup 1, 4, 1, off\n"
                                  "project saveas \"w.pxp\"\nexit\n"));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;
        ASSERT_TRUE(program_project_values::EditProjectXml(folder.Path("w.pxp"), gone.edit));

        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              std::string(kStart) + "project open \"w.pxp\"\n"
                                                    "export anim gif \"o.gif\", 64, 64, 1, 0, "
                                                    "off, 10\nexit\n"));
        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(open.exitCode, 0) << open.output;
        EXPECT_NE(open.output.find("Project opened successfully"), std::string::npos)
            << open.output;
        EXPECT_EQ(program_process::CountIn(
                      open.output,
                      "WARNING: Animation in \"View 1\" ended: the frames it showed are gone\n"),
                  1u)
            << open.output;
        // The open says nothing else (the export's refusal comes after it).
        const std::string opening =
            open.output.substr(0, open.output.find("Project opened successfully"));
        EXPECT_EQ(program_process::CountIn(opening, "WARNING"), 1u) << open.output;
        // Ended, not left with frames that show nothing.
        EXPECT_NE(open.output.find("No frames present in view"), std::string::npos) << open.output;
    }
}
} // namespace test_program_workspace_animation_gone
