// The rotation point's mark (View > Show Rotation Point, "view showrotpoint")
// comes back from a workspace as it was shown, on or off. It is no property
// of the view, and the open used to hide it.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_workspace_views.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_workspace_rotation_point
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

std::string Picture(const std::string& name)
{
    return "export image save \"" + name + ".png\", png, 320, 240\n";
}

TEST(ProgramWorkspaceRotationPoint, TheMarkComesBackAsItWasShown)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const bool shown : {true, false})
    {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        corvex_test::TempFolder folder("program-workspace-rotation-point");
        ASSERT_TRUE(
            WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
        ASSERT_TRUE(WriteText(folder.Path("save.pxc"),
                              std::string("suppresserrordialog on\nexitonerror on\nproject new\n"
                                          "database add \"plate.xjf\"\ncase activeselect\n"
                                          "case database \"plate.xjf\"\n") +
                                  Picture("plain") + "view showrotpoint on\n" +
                                  (shown ? "" : "view showrotpoint off\n") + Picture("before") +
                                  "project saveas \"w.pxp\"\nexit\n"));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;
        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              "suppresserrordialog on\nexitonerror on\nproject open \"w.pxp\"\n" +
                                  Picture("opened") + "exit\n"));
        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(open.exitCode, 0) << open.output;
        const QImage before = program_pictures::Load(folder.Path("before.png"));
        ASSERT_FALSE(before.isNull());
        // The mark is to be seen in the picture, or its coming back proves
        // nothing.
        const long marked = program_workspace_views::PixelsApartBeyondNeighbours(
            program_pictures::Load(folder.Path("plain.png")), before);
        if (shown)
            EXPECT_GT(marked, 0);
        else
            EXPECT_EQ(marked, 0);
        EXPECT_EQ(program_workspace_views::PixelsApartBeyondNeighbours(
                      before, program_pictures::Load(folder.Path("opened.png"))),
                  0);
    }
}
} // namespace test_program_workspace_rotation_point
