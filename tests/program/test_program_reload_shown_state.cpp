// A reload of a file that lost the state the case showed shows the state
// nearest to it, with one warning naming both, as a workspace open over the
// same file does: it used to show the file's first state without a word.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_window_fixture.h"
#include "program_workspace_views.h"

#include "NGGlobals.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_reload_shown_state
{
struct Shown
{
    const char* what;
    const char* command; // the state shown before the reload
    const char* warning; // said once by the reload, or empty
};

const Shown kShown[] = {
    {"the last state, which went", "result laststate",
     "WARNING: State \"Time 1\" of case \"Case 1\" is not in \"plate.xjf\"; the case shows "
     "\"Time 0.5\" instead\n"},
    {"the first state, which stays", "result firststate", ""},
};

class ProgramReloadShownState : public program_window_fixture::MainWindowTest
{
  protected:
    // What the case shows: its picture after a fit and the part's
    // information (its bounding box is that of the state's displacements).
    std::string Shows(const std::string& picture)
    {
        Run("view frame");
        Run("export image save \"" + picture + "\", png, 400, 300");
        testing::internal::CaptureStderr();
        Run("part select \"Plate\"");
        Run("part info");
        Run("part unselect \"Plate\"");
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(ProgramReloadShownState, TheNearestStateIsShownAsAWorkspaceOpenShowsIt)
{
    m_window->resize(800, 600);
    m_window->show();
    const std::string plate =
        program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(plate.empty());
    for (const Shown& shown : kShown)
    {
        SCOPED_TRACE(shown.what);
        corvex_test::TempFolder folder("reload-shown-state");
        const std::string path = folder.Path("plate.xjf");
        ASSERT_TRUE(program_exports_support::WriteText(path, plate));
        ASSERT_EQ(Run("project new") & 16u, 0u);
        ASSERT_EQ(Run("database add \"" + path + "\"") & 16u, 0u);
        Run("case activeselect");
        ASSERT_EQ(Run("case database \"plate.xjf\"") & 16u, 0u);
        XJView* view = NGGetActiveView();
        ASSERT_TRUE(view && program_window_fixture::WaitUntil(
                                [&] { return view->GetCurrentFrame() != nullptr; }));
        ASSERT_EQ(Run("result fringes \"Von Mises stress\"") & 16u, 0u);
        ASSERT_EQ(Run(shown.command) & 16u, 0u);
        const std::string saved = folder.Path("saved.pxp");
        ASSERT_EQ(Run("project saveas \"" + saved + "\"") & 16u, 0u);

        ASSERT_TRUE(program_exports_support::WriteText(
            path, program_workspace_views::PlateWithStates(plate, 2)));
        testing::internal::CaptureStderr();
        const unsigned reloaded = Run("database reload \"plate.xjf\"");
        const std::string out = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded & 16u, 0u) << out;
        if (*shown.warning)
        {
            EXPECT_EQ(program_process::CountIn(out, shown.warning), 1u) << out;
        }
        EXPECT_EQ(program_process::CountIn(out, "WARNING"), *shown.warning ? 1u : 0u) << out;
        const std::string afterReload = Shows(folder.Path("reloaded.png"));

        ASSERT_EQ(Run("project open \"" + saved + "\"") & 16u, 0u);
        const std::string afterOpen = Shows(folder.Path("opened.png"));
        EXPECT_NE(afterOpen.find("Bounding box min"), std::string::npos) << afterOpen;
        EXPECT_EQ(afterReload, afterOpen);
        const QImage opened = program_pictures::Load(folder.Path("opened.png"));
        ASSERT_FALSE(opened.isNull());
        EXPECT_EQ(program_pictures::PixelsApart(program_pictures::Load(folder.Path("reloaded.png")),
                                                opened),
                  0);
        Run("project close");
    }
}
} // namespace test_program_reload_shown_state
