// Curves whose case and analysis file go: the curve is emptied in its
// window, says why once, and the plot window's caption no longer names the
// file that went.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include <qwt_plot_curve.h>

#include <QDockWidget>

#include <string>

namespace test_plot_curve_sources
{
// Its helpers accept a null at each step of the way to the window, so a missing object shows up as
// a failed expectation and not as a crash.
class PlotCurveSources : public app_test_env::CommandTest
{
  protected:
    static NGPOPlot* Active()
    {
        NGPlotManager* plots = NGGetProject() ? NGGetProject()->GetPlotManager() : nullptr;
        return plots ? plots->GetActivePlot() : nullptr;
    }
    static int Shown(NGPOCurve* curve)
    {
        NGPlot* window = curve ? curve->GetPlotWindow() : nullptr;
        QwtPlotCurve* line = window ? window->GetCurve(curve->GetCurveKey()) : nullptr;
        // -1 means there is no line in a window, 0 a line without points. Expecting 0 therefore
        // also proves that the emptied curve is still in its window.
        return line ? int(line->dataSize()) : -1;
    }
    static std::string Caption(NGPOPlot* plot)
    {
        NGPlot* window = plot ? plot->GetPlotWindow() : nullptr;
        QDockWidget* dock = window ? window->GetDockWindow() : nullptr;
        // This text does not hold the file name either, so the checks that the name is present
        // fail when the window is missing.
        return dock ? dock->windowTitle().toStdString() : std::string("(no window)");
    }
};
} // namespace test_plot_curve_sources

using namespace test_plot_curve_sources;

TEST_F(PlotCurveSources, CurvesOfADeletedCaseAndRemovedFileAreEmptiedAndTheCaptionFollows)
{
    corvex_test::TempFolder folder("curve_sources");
    // The test opens a copy in its own folder, so the example itself is not the file that gets
    // opened and deleted from the project.
    corvex_test::WriteBytes(folder.Path("plate.xjf"),
                            corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
    ASSERT_NE(OpenFile(folder.Path("plate.xjf"), "plate.xjf"), nullptr) << Messages();
    ASSERT_EQ(Run("plot new H"), 256u);
    ASSERT_EQ(Run("curve new A, historyall"), 256u) << Messages();
    ASSERT_EQ(Run("curve itemspec node 31"), 256u) << Messages();
    ASSERT_EQ(Run("curve yvalues \"Von Mises stress\""), 256u) << Messages();
    NGPOPlot* history = Active();
    ASSERT_NE(history, nullptr);
    // This pointer and the one to the length curve are used to the end of the test. That works
    // because the curves are emptied, not deleted, when their sources go.
    NGPOCurve* a = history->GetCurve(0);
    ASSERT_NE(a, nullptr);
    ASSERT_GT(a->GetYValues().GetNumItems(), 1) << Messages();
    EXPECT_EQ(Shown(a), a->GetYValues().GetNumItems());
    EXPECT_NE(Caption(history).find("plate.xjf"), std::string::npos) << Caption(history);

    // The length curve takes its items from the selection, so the nodes must be chosen before
    // "curve getfromselection". Multiselect comes first so that nodes 1 and 3 can both be
    // selected.
    ASSERT_EQ(Run("selection mode node"), 256u) << Messages();
    ASSERT_EQ(Run("selection multiselect on"), 256u) << Messages();
    ASSERT_EQ(Run("selection node 1"), 256u) << Messages();
    ASSERT_EQ(Run("selection node 3"), 256u) << Messages();
    ASSERT_EQ(Run("plot new Lengths"), 256u);
    ASSERT_EQ(Run("curve new L, length"), 256u) << Messages();
    ASSERT_EQ(Run("curve getfromselection"), 256u) << Messages();
    ASSERT_EQ(Run("curve yvalues \"Von Mises stress\""), 256u) << Messages();
    NGPOPlot* lengths = Active();
    ASSERT_NE(lengths, nullptr);
    NGPOCurve* l = lengths->GetCurve(0);
    ASSERT_NE(l, nullptr);
    ASSERT_GT(l->GetYValues().GetNumItems(), 1) << Messages();
    EXPECT_NE(Caption(lengths).find("plate.xjf"), std::string::npos) << Caption(lengths);

    // The case goes: the length curve, made in it, is emptied at once.
    ClearMessages();
    // Made before the deletion, so that a case remains when "Case 1" goes.
    ASSERT_EQ(Run("case new Two"), 256u) << Messages();
    ASSERT_EQ(Run("case delete \"Case 1\""), 256u) << Messages();
    EXPECT_EQ(l->GetYValues().GetNumItems(), 0);
    EXPECT_EQ(Shown(l), 0);
    EXPECT_TRUE(Said("The case of curve \"L\" no longer exists; the curve is empty.")) << Messages();
    // The history curve hangs on the file and not on the case, so it keeps its values until the
    // database is deleted below.
    EXPECT_GT(a->GetYValues().GetNumItems(), 1);

    // Then the file: the history curve too, and no caption names the file.
    ASSERT_EQ(Run("database delete \"plate.xjf\""), 256u) << Messages();
    EXPECT_EQ(a->GetYValues().GetNumItems(), 0);
    EXPECT_EQ(Shown(a), 0);
    EXPECT_TRUE(Said("The analysis file of curve \"A\" is no longer open; the curve is empty."))
        << Messages();
    EXPECT_EQ(Caption(history).find("plate.xjf"), std::string::npos) << Caption(history);
    EXPECT_EQ(Caption(lengths).find("plate.xjf"), std::string::npos) << Caption(lengths);

    // Said once: computing the curves again says nothing more.
    ClearMessages();
    ASSERT_EQ(Run("plot reload"), 256u) << Messages();
    // Both messages expected above contain "no longer", so this one check covers both curves. It
    // depends on the messages having been cleared just before the reload.
    EXPECT_FALSE(Said("no longer")) << Messages();
    EXPECT_EQ(Shown(a), 0);
    EXPECT_EQ(Shown(l), 0);
}
