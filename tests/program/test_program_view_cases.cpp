// Views and the cases they show, in the program's main window and in a
// command file: a case superimposed by "view addadditionalcase" is named in
// the view's description, the Results page lists the shown cases in the
// order they were made, and a plot shown in a view without a model is
// drawn there instead of the grey hint.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_exports_support.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "corvex_test_env.h"

#include <QComboBox>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace test_program_view_cases
{
using program_window_fixture::WaitUntil;

class ProgramViewCases : public program_window_fixture::MainWindowTest
{
  protected:
    bool RunAll(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            if (Run(line) >= 512u)
            {
                ADD_FAILURE() << line;
                return false;
            }
        return true;
    }
};

TEST_F(ProgramViewCases, TheDescriptionNamesTheSuperimposedCase)
{
    m_window->resize(900, 700);
    m_window->show();
    ASSERT_TRUE(RunAll(
        {"project new", "database add \"" + corvex_test::ExamplePath("plate.xjf") + "\"",
         "database add \"" + corvex_test::ExamplePath("two_solids.stl") + "\"", "case activeselect",
         "case database \"plate.xjf\"", "case activate \"Case 2\"", "case activeselect",
         "case database \"two_solids.stl\"", "view activate \"View 1\""}));
    auto* view = dynamic_cast<NGView*>(NGGetAppViewManager()->GetViewByID(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(~view->GetDescription()), "Case 1  [plate.xjf]");
    ASSERT_TRUE(RunAll({"view addadditionalcase \"Case 2\""}));
    EXPECT_EQ(std::string(~view->GetDescription()),
              "Case 1  [plate.xjf] - Superimposed: Case 2  [two_solids.stl]");
}

// Case ids are reused: "case new" takes the smallest free one. The combo
// follows the order the cases were made in, not their ids.
TEST_F(ProgramViewCases, TheResultsPageListsTheShownCasesInTheOrderTheyWereMade)
{
    m_window->resize(900, 700);
    m_window->show();
    ASSERT_TRUE(
        RunAll({"project new", "database add \"" + corvex_test::ExamplePath("plate.xjf") + "\"",
                "case activeselect", "case database \"plate.xjf\"", "view viewportcfg 4",
                "view activate \"View 2\"", "case new", "view case \"New Case\"",
                "case delete \"Case 2\"", "case new", "view activate \"View 3\"",
                "view case \"New Case (2)\"", "view activate \"View 4\""}));
    auto* combo = m_window->findChild<QComboBox*>("m_pComboViewCasesResults");
    ASSERT_NE(combo, nullptr);
    const QStringList expected{"Case 1  [plate.xjf]", "Case 4  []", "New Case  []",
                               "New Case (2)  []"};
    QStringList items;
    WaitUntil(
        [&]
        {
            items.clear();
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            return items == expected;
        });
    EXPECT_EQ(items.join(", ").toStdString(), expected.join(", ").toStdString());
}

TEST(ProgramViewCasesRun, APlotInAViewWithoutAModelIsDrawn)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("view-plot-only");
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "view viewportcfg 4\n"
                "view activate \"View 4\"\n"
                "export image save \"empty.png\", png, 320, 240\n"
                "plot new\n"
                "plot showinview View 4\n"
                "view activate \"View 4\"\n"
                "export image save \"plot.png\", png, 320, 240\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Grey pixels of the hint a view without content shows, and pixels of
    // the plot's blue area.
    auto count = [](const QImage& image, QRgb grey)
    {
        int greys = 0, blues = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QRgb p = image.pixel(x, y);
                if ((p & 0xffffff) == (grey & 0xffffff))
                    ++greys;
                else if (qBlue(p) > 100 && qBlue(p) > qRed(p) + 60 && qBlue(p) > qGreen(p) + 60)
                    ++blues;
            }
        return std::make_pair(greys, blues);
    };
    const QImage empty = QImage(QString::fromStdString(folder.Path("empty.png")))
                             .convertToFormat(QImage::Format_RGB32);
    const QImage plot = QImage(QString::fromStdString(folder.Path("plot.png")))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(empty.isNull()) << run.output;
    ASSERT_FALSE(plot.isNull()) << run.output;
    const QRgb grey = qRgb(128, 128, 128);
    const int all = plot.width() * plot.height();
    // Without the plot the view shows nothing: all grey.
    EXPECT_EQ(count(empty, grey).first, all);
    const auto shown = count(plot, grey);
    EXPECT_LT(shown.first, all / 10);
    EXPECT_GT(shown.second, all / 20) << "the plot's area";
}

} // namespace test_program_view_cases
