// The Results page of a reopened project, in the main window on the X
// display: its Section box and occurrence read what the case showed when
// the project was saved, with or without a cut plane in the case.
#include "main_window_test.h"

#include "NGProjectWorkspace.h"
#include "NGWSPageResults.h"
#include "NGWidgetStack.h"

#include "corvex_test_env.h"

#include <QComboBox>

#include <filesystem>
#include <string>

namespace test_workspace_section_reopen
{
using app_test_env::WaitUntil;

class WorkspaceSectionReopen : public main_window_test::MainWindowTest
{
  protected:
    // The base class creates the window in its own set-up, so the working folder is recorded
    // before that call, and the window is shown only if one exists.
    void SetUp() override
    {
        // Adding a database moves the working folder beside it.
        m_cwd = std::filesystem::current_path();
        MainWindowTest::SetUp();
        if (m_window)
            m_window->show();
    }
    void TearDown() override
    {
        // The window is torn down first and the folder restored after it. The error_code overload
        // keeps a failed restore from throwing out of the teardown.
        MainWindowTest::TearDown();
        std::error_code ignored;
        std::filesystem::current_path(m_cwd, ignored);
    }
    // The page on top of the Results stack, once it lists the sections.
    NGWSPageResults* ShownPage()
    {
        NGProjectWorkspace* workspace = m_window->GetProjectWorkspace();
        NGWSPageResults* page = nullptr;
        // The workspace's top widget is looked up again on each poll, since it can change while
        // the window updates. A missing workspace or a widget of another type gives null, which
        // the callers assert against.
        WaitUntil(
            [&]
            {
                page = workspace ? dynamic_cast<NGWSPageResults*>(
                                       workspace->m_pWidgetStackResults->currentWidget())
                                 : nullptr;
                return page && page->m_pResultSectionCombo->count() > 1;
            });
        return page;
    }

    std::filesystem::path m_cwd;
};

TEST_F(WorkspaceSectionReopen, TheSectionBoxAndOccurrenceReadWhatWasSaved)
{
    const struct
    {
        const char* name;
        // A null entry skips the extra command, so the first case saves the model alone.
        const char* objects; // commands run after the section is chosen
    } cases[] = {{"model only", nullptr}, {"with a cut plane", "cutplane new"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvex_test::TempFolder folder("workspace-section-reopen");
        const std::string model = folder.Path("mode_solid_shell_bar.op2");
        corvex_test::WriteBytes(
            model, corvex_test::ReadBytes(corvex_test::DataPath(
                       "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2")));
        const std::string project = folder.Path("section.pxp");

        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run("database add \"" + model + "\""), 256u);
        ASSERT_LT(Run("case activeselect"), 512u);
        ASSERT_EQ(Run("case database \"mode_solid_shell_bar.op2\""), 256u);
        ASSERT_EQ(Run("result fringes \"1st Principal Strain\""), 256u);
        ASSERT_EQ(Run("result laststate"), 256u);
        ASSERT_EQ(Run("result section \"Layer 2 Shell Top\""), 256u);
        if (c.objects)
        {
            ASSERT_EQ(Run(c.objects), 256u);
        }

        NGWSPageResults* page = ShownPage();
        ASSERT_NE(page, nullptr) << "no results page for the active case";
        ASSERT_TRUE(WaitUntil(
            [&] { return page->m_pResultSectionCombo->currentText() == "Layer 2 Shell Top"; }))
            << page->m_pResultSectionCombo->currentText().toStdString();
        // The count is kept for comparison after reopening. It must exceed one, or the check on
        // the last index would prove nothing: with a single entry the last index is 0, the same as
        // the first, while with three entries the box must stand at 2.
        const int occurrences = page->m_pL2Combo->count();
        ASSERT_GT(occurrences, 1);
        // Waiting here makes sure the box shows the last occurrence before the project is saved.
        ASSERT_TRUE(WaitUntil([&] { return page->m_pL2Combo->currentIndex() == occurrences - 1; }));

        ASSERT_EQ(Run("project saveas \"" + project + "\""), 256u);
        ASSERT_EQ(Run("project close"), 256u);
        ASSERT_EQ(Run("project open \"" + project + "\""), 256u);

        // The page is fetched afresh because the earlier pointer belongs to the project that was
        // just closed.
        page = ShownPage();
        ASSERT_NE(page, nullptr) << "no results page after opening";
        // These checks are EXPECTs, so a wrong section still lets the occurrence be reported and
        // the project be closed before the next case begins.
        EXPECT_TRUE(WaitUntil(
            [&] { return page->m_pResultSectionCombo->currentText() == "Layer 2 Shell Top"; }))
            << page->m_pResultSectionCombo->currentText().toStdString();
        EXPECT_EQ(page->m_pL2Combo->count(), occurrences);
        EXPECT_EQ(page->m_pL2Combo->currentIndex(), occurrences - 1);
        ASSERT_EQ(Run("project close"), 256u);
    }
}

} // namespace test_workspace_section_reopen
