// A workspace opened in a new process gives back every view as the user saw
// it: a second view of one case, a view made with "view new", views of every
// layout, turned, in parallel projection or with another field of view,
// each drawn as before the save without a "view frame" first, with the same
// camera stored; and that camera stays when the case is drawn again at
// another state, where a view given its case at the open used to fall back
// to the whole model.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_workspace_views.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>
#include <vector>

namespace test_program_workspace_views
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

const char* const kPlate = "plate.xjf";
const char* const kOutput2 = "transient_solid_shell_bar.op2";

struct Layout
{
    const char* name;
    const char* file;
    std::string setup; // after the file is shown in Case 1 of View 1
    std::vector<std::string> views;
};

const char* const kTurned = "view lookat 150 20 100, 50 50 0, 0 0 1, 1.5\n";

const Layout kLayouts[] = {
    {"second view of the case",
     kPlate,
     "view viewportcfg 2h\nview activate \"View 2\"\nview case \"Case 1\"\n",
     {"View 1", "View 2"}},
    {"second view of the output2 case",
     kOutput2,
     "view viewportcfg 2h\nview activate \"View 2\"\nview case \"Case 1\"\n",
     {"View 1", "View 2"}},
    {"view new, turned",
     kPlate,
     std::string("view viewportcfg 2v\nview new \"W\"\nview activate \"W\"\n"
                 "view case \"Case 1\"\n") +
         kTurned,
     {"View 1", "W"}},
    {"four views, one turned with another field of view",
     kPlate,
     std::string("view viewportcfg 4\nview activate \"View 3\"\nview case \"Case 1\"\n"
                 "view activate \"View 4\"\nview case \"Case 1\"\n") +
         kTurned + "view fovy 60\n",
     {"View 1", "View 3", "View 4"}},
    {"three views, one parallel and turned",
     kPlate,
     std::string("view viewportcfg 3v\nview activate \"View 2\"\nview case \"Case 1\"\n"
                 "view perspective off\n") +
         kTurned + "view activate \"View 3\"\nview case \"Case 1\"\n",
     {"View 1", "View 2", "View 3"}},
};

// Each view made active and exported as it stands, under the prefix.
std::string Pictures(const std::vector<std::string>& views, const std::string& prefix)
{
    std::string text;
    for (size_t i = 0; i < views.size(); ++i)
        text += "view activate \"" + views[i] + "\"\nexport image save \"" + prefix +
                std::to_string(i) + ".png\", png, 320, 240\n";
    return text;
}

TEST(ProgramWorkspaceViews, EveryViewComesBackWithItsCameraAndStaysAtTheNextState)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Layout& layout : kLayouts)
    {
        SCOPED_TRACE(layout.name);
        corvex_test::TempFolder folder("program-workspace-views");
        const std::string source =
            layout.file == kPlate
                ? corvex_test::ExamplePath(kPlate)
                : corvex_test::DataPath("nastran/sol_101_elements_transient_solid_shell_bar/"
                                        "transient_solid_shell_bar.op2");
        std::ofstream(folder.Path(layout.file), std::ios::binary) << ReadFile(source);
        // Saved at the last state; the open draws that, then the first state
        // again, which is drawn anew.
        ASSERT_TRUE(WriteText(
            folder.Path("save.pxc"),
            std::string("suppresserrordialog on\nexitonerror on\nproject new\n"
                        "database add \"") +
                layout.file + "\"\ncase activeselect\ncase database \"" + layout.file + "\"\n" +
                layout.setup + Pictures(layout.views, "first") + "result laststate\n" +
                Pictures(layout.views, "last") + "project saveas \"views.pxp\"\nexit\n"));
        ASSERT_TRUE(WriteText(folder.Path("open.pxc"),
                              "suppresserrordialog on\nexitonerror on\n"
                              "project open \"views.pxp\"\n" +
                                  Pictures(layout.views, "opened-last") +
                                  "project saveas \"again.pxp\"\nresult firststate\n" +
                                  Pictures(layout.views, "opened-first") + "exit\n"));
        const program_process::Outcome save =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(save.exitCode, 0) << save.output;
        const program_process::Outcome open =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(open.exitCode, 0) << open.output;

        for (size_t i = 0; i < layout.views.size(); ++i)
        {
            SCOPED_TRACE(layout.views[i]);
            const std::string n = std::to_string(i) + ".png";
            const QImage first = program_pictures::Load(folder.Path("first" + n));
            // The model is drawn, not only the view's texts on its background.
            const QRgb background = first.pixel(first.width() / 2, 2);
            EXPECT_GT(program_pictures::BoxOf(first, [&](QRgb c) { return c != background; }).count,
                      first.width() * first.height() / 10);
            EXPECT_EQ(program_workspace_views::PixelsApartBeyondNeighbours(
                          program_pictures::Load(folder.Path("last" + n)),
                          program_pictures::Load(folder.Path("opened-last" + n))),
                      0);
            EXPECT_EQ(program_workspace_views::PixelsApartBeyondNeighbours(
                          first, program_pictures::Load(folder.Path("opened-first" + n))),
                      0);
        }
        const auto before = program_workspace_views::SavedCameras(folder.Path("views.pxp"));
        const auto after = program_workspace_views::SavedCameras(folder.Path("again.pxp"));
        for (const std::string& view : layout.views)
        {
            ASSERT_EQ(before.count(view), 1u) << view;
            ASSERT_EQ(after.count(view), 1u) << view;
            EXPECT_EQ(program_workspace_views::CameraDifference(before.at(view), after.at(view)),
                      "")
                << view;
        }
    }
}
} // namespace test_program_workspace_views
