// A plot that a view takes from the settings stored with its file has no
// plot window, yet its marker line follows the animation as the windows'
// markers do: four states (times 0.25 to 1) with a stored plot over a 2D
// table, each image of the animation shown from the tool bar's frame
// counter, and the plot's marker read back after the view drew it.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGAnimCurrFrameTBWidget.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGView.h"

#include "XJOAnimation.h"
#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJOView.h"

#include "corvex_test_env.h"
#include "engine/test_plot_files.h"

#include "XJOXJFStateInfoBlock.h"

#include <fstream>
#include <string>

namespace test_view_plot_marker_window
{
using app_test_env::WaitUntil;

const int kPlotID = 3;
const float kTimes[] = {0.25f, 0.5f, 0.75f, 1.0f};

// One quad over four states at the times 0.25 to 1, the 2D table 7 and the
// stored plot 3 showing its marker line, as the engine's writer gives them.
std::string QuadWithStoredPlot()
{
    using namespace test_plot_files;
    XJRef<XJPropertyGroupAPI> plot = PlotGroup(kPlotID);
    plot->SetBool(XJ_PB_EP_SHOW_MARKER_LINES, 1, true);
    const std::vector<XJRef<XJPropertyGroupAPI>> groups = {plot, CurveGroup(kPlotID, 1, 7)};
    Writer w(kBinary);
    EXPECT_TRUE(XJFQuadModel::WriteQuadModel(w.parser));
    XJFCorvexStateInfoBlock states(&w.parser, 1);
    for (int i = 0; i < 4; ++i)
    {
        auto* state = new XJFStateInfoItem;
        state->m_iStateID = i + 1;
        state->m_iStep = 1;
        state->m_sName = XJString::Format("Time %g", double(kTimes[i]));
        state->m_fRefValue = kTimes[i];
        state->m_iRefType = 0;
        EXPECT_TRUE(states.AddState(state));
    }
    EXPECT_TRUE(states.WriteBlock());
    EXPECT_TRUE(WriteTable(w.parser));
    int id = 1;
    for (const XJRef<XJPropertyGroupAPI>& g : groups)
    {
        XJFPropertiesBlock block(&w.parser, id++);
        EXPECT_TRUE(block.WritePropertiesBlock(g.Get()));
    }
    EXPECT_TRUE(w.Close());
    return ReadFile(w.path);
}

class ViewPlotMarkerWindow : public main_window_test::MainWindowTest
{
};

TEST_F(ViewPlotMarkerWindow, AStoredPlotsMarkerFollowsTheAnimation)
{
    corvex_test::TempFolder folder("view-plot-marker");
    const std::string path = folder.Path("plotted.xjf");
    std::ofstream(path, std::ios::binary) << QuadWithStoredPlot();
    ASSERT_TRUE(ShowWindow());
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + path + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plotted"), 256u);

    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible(); }));
    ASSERT_EQ(view->GetNumPlots(), 1);
    XJPlot* plot = view->FindPlot(kPlotID);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(XJAPIGetPlotManager()->Find(kPlotID), plot);
    // The program has no window of it.
    EXPECT_EQ(NGGetProject()->GetPlotManager()->GetNumPlots(), 0);
    EXPECT_TRUE(plot->GetShowMarkerLines());

    ASSERT_EQ(Run("animation setup 1, 4"), 256u);
    XJAnimationControl* control = view->GetAnimationControl();
    ASSERT_EQ(control->GetNumImages(), 4);
    auto* counter =
        m_window->findChild<NGAnimCurrFrameTBWidget*>(QStringLiteral("m_pAnimCurrFrameTBWidget"));
    ASSERT_NE(counter, nullptr);
    for (int image : {2, 0, 3, 1})
    {
        SCOPED_TRACE(image);
        const int drawn = view->GetDrawCount();
        counter->slotSliderIntEditValueChanged(image + 1);
        ASSERT_EQ(control->GetCurrentImage(), image);
        EXPECT_TRUE(WaitUntil([&] {
            return view->GetDrawCount() > drawn && plot->GetMarkerX() == kTimes[image];
        })) << "the marker stays at " << plot->GetMarkerX();
    }
}

} // namespace test_view_plot_marker_window
