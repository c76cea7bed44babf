// A logo the user drew on a view ("view logo draw") comes back from a
// workspace, from the file where it was when drawn, though the open moves
// the working folder. The open used to give every view the preferences'
// logo only, and the drawn one went without a word. A logo file that is
// gone by the open is named in one warning and the view is drawn without it.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_workspace_views.h"

#include "corvex_test_env.h"

#include <QDir>

#include <cstdio>
#include <string>

namespace test_program_workspace_logo
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

std::string Picture(const std::string& name)
{
    return "export image save \"" + name + ".png\", png, 320, 240\n";
}

TEST(ProgramWorkspaceLogo, ADrawnLogoComesBackOrIsNamed)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const bool fileKept : {true, false})
    {
        SCOPED_TRACE(fileKept ? "logo file kept" : "logo file gone");
        corvex_test::TempFolder folder("program-workspace-logo");
        ASSERT_TRUE(
            WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
        // The logo is a small picture of the view itself, saved in a folder
        // of its own: the workspace lies elsewhere.
        ASSERT_TRUE(WriteText(
            folder.Path("save.pxc"),
            std::string("suppresserrordialog on\nexitonerror on\nproject new\n"
                        "database add \"plate.xjf\"\ncase activeselect\n"
                        "case database \"plate.xjf\"\n") +
                Picture("plain") + "export image save \"" + folder.Path("mark.png") +
                "\", png, 64, 48\nview logo draw \"mark.png\", TR, 1, 1, 0, 0\n" +
                Picture("before") + "project saveas \"" + folder.Path("ws/w.pxp") + "\"\nexit\n"));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.Path("ws"))));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;
        if (!fileKept)
        {
            ASSERT_EQ(std::remove(folder.Path("mark.png").c_str()), 0);
        }
        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              "suppresserrordialog on\nexitonerror on\nproject open \"" +
                                  folder.Path("ws/w.pxp") + "\"\nexport image save \"" +
                                  folder.Path("opened.png") + "\", png, 320, 240\nexit\n"));
        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(open.exitCode, 0) << open.output;
        const QImage plain = program_pictures::Load(folder.Path("plain.png"));
        const QImage before = program_pictures::Load(folder.Path("before.png"));
        ASSERT_FALSE(before.isNull());
        // The logo is to be seen, or its coming back proves nothing.
        EXPECT_GT(program_workspace_views::PixelsApartBeyondNeighbours(plain, before), 100);
        const QImage opened = program_pictures::Load(folder.Path("opened.png"));
        EXPECT_EQ(
            program_workspace_views::PixelsApartBeyondNeighbours(fileKept ? before : plain, opened),
            0);
        const std::string warning = "WARNING: View \"View 1\" of case \"Case 1\": logo file "
                                    "\"mark.png\" is not in \"" +
                                    folder.Dir() + "\"; the view is drawn without a logo\n";
        EXPECT_EQ(program_process::CountIn(open.output, warning), fileKept ? 0u : 1u)
            << open.output;
        EXPECT_EQ(program_process::CountIn(open.output, "WARNING"), fileKept ? 0u : 1u)
            << open.output;
    }
}
} // namespace test_program_workspace_logo
