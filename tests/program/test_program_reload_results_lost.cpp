// A reload of a file that lost the result the case showed as fringes or
// contour lines draws the model as a fresh open of the file draws it, its
// parts in their colours: the parts used to keep drawing fringes of no
// result, which painted the whole model white and hid the part legend. A
// result whose id the file now gives a result of another name went too.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_reload_case.h"
#include "program_window_fixture.h"
#include "program_workspace_support.h"

#include "NGGlobals.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_reload_results_lost
{
struct Shown
{
    const char* what;
    const char* command; // shows the result the file then loses
};

const Shown kShown[] = {
    {"fringes", "result fringes \"Von Mises stress\""},
    {"contour lines", "result contourlines \"Von Mises stress\""},
};

class ProgramReloadResultsLost : public program_reload_case::CaseTest
{
};

TEST_F(ProgramReloadResultsLost, TheModelIsDrawnAsAFreshOpenOfTheFileDrawsIt)
{
    m_window->resize(800, 600);
    m_window->show();
    for (const Shown& shown : kShown)
    {
        SCOPED_TRACE(shown.what);
        corvex_test::TempFolder folder("reload-results-lost");
        const std::string path = folder.Path("plate.xjf");
        ASSERT_TRUE(program_exports_support::WriteText(
            path, program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"))));
        ASSERT_TRUE(OpenCase(path));
        ASSERT_EQ(Run(shown.command) & 16u, 0u);
        Picture(folder.Path("before.png"));

        program_workspace_support::WritePlate(path, {}, true);
        testing::internal::CaptureStderr();
        const unsigned reloaded = Run("database reload \"plate.xjf\"");
        Picture(folder.Path("reloaded.png"));
        const std::string out = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded & 16u, 0u) << out;
        EXPECT_EQ(program_process::CountIn(out, "\"Von Mises stress\" is not in \"plate.xjf\""), 1u)
            << out;

        ASSERT_TRUE(OpenCase(path));
        Picture(folder.Path("fresh.png"));
        const QImage fresh = program_pictures::Load(folder.Path("fresh.png"));
        ASSERT_FALSE(fresh.isNull());
        EXPECT_GT(
            program_pictures::PixelsApart(program_pictures::Load(folder.Path("before.png")), fresh),
            0);
        EXPECT_EQ(program_pictures::PixelsApart(program_pictures::Load(folder.Path("reloaded.png")),
                                                fresh),
                  0)
            << out;
        Run("project close");
    }
}
// The file gives the shown result's id to a result of another name: that
// is not the result the case showed (a file written anew numbers its
// results as it likes), so it is named as gone and the model drawn without
// it, as a fresh open of the file draws it; it used to show the other
// result under the old id with no word.
TEST_F(ProgramReloadResultsLost, AResultWhoseIdTheFileGivesAnotherNameIsNamedAsGone)
{
    m_window->resize(800, 600);
    m_window->show();
    corvex_test::TempFolder folder("reload-results-renamed");
    const std::string path = folder.Path("plate.xjf");
    std::string plate = program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_TRUE(program_exports_support::WriteText(path, plate));
    ASSERT_TRUE(OpenCase(path));
    ASSERT_EQ(Run("result fringes \"Von Mises stress\"") & 16u, 0u);
    Picture(folder.Path("before.png"));

    const std::string name = "%NAME \"Von Mises stress\"";
    plate.replace(plate.find(name), name.size(), "%NAME \"Tresca\"");
    ASSERT_TRUE(program_exports_support::WriteText(path, plate));
    testing::internal::CaptureStderr();
    const unsigned reloaded = Run("database reload \"plate.xjf\"");
    Picture(folder.Path("reloaded.png"));
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_EQ(reloaded & 16u, 0u) << out;
    EXPECT_EQ(program_process::CountIn(
                  out, "WARNING: Case \"Case 1\": fringe result \"Von Mises stress\" is not in "
                       "\"plate.xjf\"; the model is shown without it\n"),
              1u)
        << out;

    ASSERT_TRUE(OpenCase(path));
    Picture(folder.Path("fresh.png"));
    const QImage fresh = program_pictures::Load(folder.Path("fresh.png"));
    ASSERT_FALSE(fresh.isNull());
    EXPECT_GT(
        program_pictures::PixelsApart(program_pictures::Load(folder.Path("before.png")), fresh), 0);
    EXPECT_EQ(
        program_pictures::PixelsApart(program_pictures::Load(folder.Path("reloaded.png")), fresh),
        0)
        << out;
    Run("project close");
}
} // namespace test_program_reload_results_lost
