// A workspace saved while an animation stands on a frame, opened again in a
// new process: a cut-plane or iso-surface sweep comes back as it was saved
// (the picture on the stored frame, with its frame text, and the exported
// animation frame by frame), and so do state and mode-shape animations. A
// sweep the workspace cannot make again (an iso-surface sweep stored without
// its values, as workspaces were written before they kept them) comes back
// as a plain view of the model, the animation ended, rather than as frames
// the case does not hold.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_project_values.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace test_program_animation_workspace
{
using program_exports_support::WriteText;
using program_pictures::Frames;

QImage Picture(const std::string& path)
{
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

struct Saved
{
    const char* name;
    const char* made; // what the animation is made of
    const char* setup;
    bool comesBack; // else the view is plain afterwards
    // The iso-surface sweep's values taken out of the saved workspace.
    bool withoutSweepValues = false;
};

const Saved kSaved[] = {
    {"cut", "cutplane new\n", "animation cutplane \"Cutting Plane\", 4, 5\n", true},
    {"state", "", "animation setup 1, 3, 1, off\n", true},
    {"mode", "result displacement \"Displacement\"\n", "animation modeshape 6, off, on, on\n",
     true},
    {"iso", "isosurface new\n", "animation isosurface \"Iso-Surface\", 3, 100, 400\n", true},
    {"iso-old", "isosurface new\n", "animation isosurface \"Iso-Surface\", 3, 100, 400\n", false,
     true},
};

// The workspace rewritten without the elements of that name.
bool DropElements(const std::string& path, const char* tag)
{
    return program_project_values::EditProjectXml(
        path,
        "cut = re.sub(r'\\s*<' + sys.argv[2] + r'\\b[^>]*/>', '', text)\n"
        "if cut == text:\n"
        "    sys.exit(1)\n"
        "text = cut\n",
        {QString::fromLatin1(tag)});
}

TEST(ProgramAnimationWorkspace, AnAnimationOnItsLastFrameComesBackAsSaved)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Saved& saved : kSaved)
    {
        SCOPED_TRACE(saved.name);
        corvex_test::TempFolder folder((std::string("program-anim-workspace-") + saved.name).c_str());
        const std::string plate =
            program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"));
        ASSERT_FALSE(plate.empty());
        ASSERT_TRUE(WriteText(folder.Path("plate.xjf"), plate));
        // The export leaves the animation on its last frame.
        ASSERT_TRUE(WriteText(
            folder.Path("save.pxc"),
            std::string("suppresserrordialog on\nexitonerror on\nproject new\n"
                        "database add \"plate.xjf\"\ncase activeselect\n"
                        "case database \"plate.xjf\"\nresult fringes \"Von Mises stress\"\n") +
                saved.made + "export image save \"plain.png\", png, 160, 120\n" + saved.setup +
                "export anim gif \"saved.gif\", 160, 120, 1, 0, off, 10\n"
                "animation stop\n"
                "export image save \"saved.png\", png, 160, 120\n"
                "project saveas \"anim.cpw\"\nexit\n"));
        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              "suppresserrordialog on\ncommandfilestoponerror off\n"
                              "project open \"anim.cpw\"\n"
                              "export image save \"opened.png\", png, 160, 120\n"
                              "export anim gif \"opened.gif\", 160, 120, 1, 0, off, 10\nexit\n"));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;
        if (saved.withoutSweepValues)
        {
            ASSERT_TRUE(DropElements(folder.Path("anim.cpw"), "IsoSurfaceSweep"));
        }
        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(open.exitCode, 0) << open.output;
        const std::vector<QImage> before = Frames(folder.Path("saved.gif"));
        ASSERT_GE(before.size(), 3u);
        const QImage opened = Picture(folder.Path("opened.png"));
        ASSERT_FALSE(opened.isNull()) << open.output;
        if (saved.comesBack)
        {
            // The frame the export left, as it was drawn before the save,
            // frame text and all.
            EXPECT_TRUE(opened == Picture(folder.Path("saved.png")));
            const std::vector<QImage> after = Frames(folder.Path("opened.gif"));
            ASSERT_EQ(after.size(), before.size()) << open.output;
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_TRUE(after[i] == before[i]) << "frame " << i + 1;
        }
        else
        {
            // The model with its iso-surface, no frame text; nothing to
            // export as an animation.
            EXPECT_TRUE(opened == Picture(folder.Path("plain.png")));
            EXPECT_TRUE(Frames(folder.Path("opened.gif")).empty());
            EXPECT_NE(open.output.find("Error exporting animation"), std::string::npos)
                << open.output;
        }
    }
}
} // namespace test_program_animation_workspace
