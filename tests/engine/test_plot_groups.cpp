// Embedded plots as view property groups: an XJF file whose settings name
// a plot and a curve over one of its 2D plot tables opens with that plot
// in the view, curves find their values in the table, a curve without its
// plot is refused, and the written groups give another view the same plots.
#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "engine/test_plot_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_plot_groups
{
using namespace test_plot_files;

// Opens XJF files whose property groups describe an embedded plot and its curve, in an engine that
// has no real display connection. Each test makes an Engine, writes a file with WritePlotFile,
// opens it through XJAPIOpenFile and inspects the view. A group of type 125 makes a plot; one of
// type 126 makes a curve in it, with values from the 2D plot table whose id it names. The last
// test goes the other way as well: it reads the view back into groups and applies them to a second
// view.
_XDisplay* FakeConnection()
{
    // Static storage keeps the address valid for the whole run. The byte behind it is no display,
    // so nothing may read through the pointer as if it were one.
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

// XJAPIOpenFile and XJAPIGetPlotManager take no instance, so each test creates an Engine before
// calling them. Init comes before the view is added to the instance's view manager, and the view
// has to land at index 0. The checks are EXPECT because the ASSERT macros return from the
// function, which a constructor does not allow.
struct Engine
{
    XJCorvexAPIInstance instance{1};
    XJView* view = nullptr; // the manager's
    Engine()
    {
        EXPECT_TRUE(instance.Init(FakeConnection()));
        view = new XJView(0);
        EXPECT_EQ(instance.GetDisplayManager()->GetViewManager()->AddView(view), 0);
    }
};

// Copies the array into a vector, so that one EXPECT_EQ compares length and values and prints both
// sides when they differ.
std::vector<float> Floats(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(PlotGroups, AnXJFFileOpensWithItsPlot)
{
    Engine engine;
    // Curve 1 of plot 3 over table 7, listed ahead of the plot it belongs to.
    const std::string path = WritePlotFile(true, {CurveGroup(3, 1, 7), PlotGroup(3)});
    ASSERT_TRUE(XJAPIOpenFile(XJString(path.c_str())));
    XJView* view = engine.view;
    ASSERT_EQ(view->GetNumPlots(), 1);
    XJPlot* plot = view->FindPlot(3);
    ASSERT_NE(plot, nullptr);
    EXPECT_STREQ(~plot->GetTitle(), "Force history");
    EXPECT_STREQ(~plot->GetXAxis().GetTitle(), "time");
    // The plot group sets no y title, so this is the default one.
    EXPECT_STREQ(~plot->GetYAxis().GetTitle(), "Y Axis");
    EXPECT_EQ(plot->GetBackgroundAlpha(), 255);
    EXPECT_TRUE(plot->GetBackgroundColor() == XJColor(10, 20, 30));
    EXPECT_TRUE(plot->IsRelativePlacement());
    EXPECT_FLOAT_EQ(plot->GetRelativeViewport().x1, 0.0f);
    // The group gives only the left edge; the right one keeps its default of 1.
    EXPECT_FLOAT_EQ(plot->GetRelativeViewport().x2, 1.0f);
    // Registered with the engine's manager as well.
    ASSERT_NE(XJAPIGetPlotManager(), nullptr);
    EXPECT_EQ(XJAPIGetPlotManager()->Find(3), plot);

    ASSERT_EQ(plot->GetNumCurves(), 1);
    const XJPlotCurve* curve = plot->GetCurveConst(0);
    EXPECT_EQ(curve->GetID(), 1);
    EXPECT_STREQ(~curve->GetName(), "force");
    EXPECT_TRUE(curve->GetLineColor() == XJColor(255, 255, 0));
    EXPECT_EQ(curve->GetMarkerType(), 1);
    // Compared exactly: the floats are stored in binary and no arithmetic is done on them along
    // the way.
    EXPECT_EQ(Floats(curve->GetXValues()),
              (std::vector<float>{0.0f, 1.0f, 2.5f, 4.0f, 5.5f, 7.3f}));
    EXPECT_EQ(Floats(curve->GetYValues()),
              (std::vector<float>{-0.35f, -0.1f, 0.0f, 0.2f, 0.42f, 0.3f}));
    // Ranges were left undefined, so both axes scale to the values.
    plot->UpdateAxes();
    EXPECT_TRUE(plot->GetXAxis().GetAutoMin());
    EXPECT_FLOAT_EQ(plot->GetXAxis().GetMax(), 8.0f);
    EXPECT_EQ(plot->GetXAxis().GetTickCount(), 9);
    // -0.35 goes down to -0.4 and 0.42 up to 0.5, nine steps of 0.1 and so ten ticks.
    EXPECT_NEAR(plot->GetYAxis().GetMin(), -0.4f, 1e-6f);
    EXPECT_NEAR(plot->GetYAxis().GetMax(), 0.5f, 1e-6f);
    EXPECT_EQ(plot->GetYAxis().GetTickCount(), 10);
}

TEST(PlotGroups, ACurveWithoutItsPlotIsRefused)
{
    Engine engine;
    // The table has to be in the file even though its curve is not: without plot tables the groups
    // would be ignored and no error would arise.
    const std::string path = WritePlotFile(true, {PlotGroup(3)});
    ASSERT_TRUE(XJAPIOpenFile(XJString(path.c_str())));
    XJView* view = engine.view;
    XJPropertyGroupAPI container;
    container.SetGroupType(100);
    // Names plot 9, while the view holds only plot 3.
    container.AddGroup(CurveGroup(9, 1, 7).Get());
    EXPECT_FALSE(view->ApplyAllPropertyGroups(container));
    EXPECT_EQ(view->GetErrorCode(), 1007);
    XJError error;
    view->GetError(error, false);
    // Matched letter for letter, so a change to the engine's message has to be made here too.
    EXPECT_STREQ(~error.GetText(), "An embedded 2D curve referes a 2D block that is not found");
    // The refused curve is neither put into the plot that exists nor given a new plot 9.
    EXPECT_EQ(view->FindPlot(3)->GetNumCurves(), 0);
    EXPECT_EQ(view->FindPlot(9), nullptr);
}

TEST(PlotGroups, WithoutPlotTablesTheGroupsAreIgnored)
{
    Engine engine;
    const std::string path = WritePlotFile(false, {PlotGroup(3), CurveGroup(3, 1, 7)});
    ASSERT_TRUE(XJAPIOpenFile(XJString(path.c_str())));
    EXPECT_EQ(engine.view->GetNumPlots(), 0);
    // Not even a curve naming a missing plot is an error then.
    XJPropertyGroupAPI container;
    container.AddGroup(CurveGroup(9, 1, 7).Get());
    // The same curve group that fails in the test above, accepted here because the view has no
    // plot tables.
    EXPECT_TRUE(engine.view->ApplyAllPropertyGroups(container));
}

TEST(PlotGroups, AnUnknownBlockLeavesTheCurveEmpty)
{
    Engine engine;
    // Table 7 is the only one in the file. Unlike a missing plot, a missing table is no error: the
    // curve is made with its name and stays without points.
    const std::string path = WritePlotFile(true, {PlotGroup(3), CurveGroup(3, 1, 99)});
    ASSERT_TRUE(XJAPIOpenFile(XJString(path.c_str())));
    XJPlot* plot = engine.view->FindPlot(3);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 1);
    EXPECT_EQ(plot->GetCurveConst(0)->GetNumPoints(), 0);
    EXPECT_STREQ(~plot->GetCurveConst(0)->GetName(), "force");
}

TEST(PlotGroups, WrittenGroupsGiveAnotherViewTheSamePlots)
{
    Engine engine;
    const std::string path = WritePlotFile(true, {PlotGroup(3), CurveGroup(3, 1, 7)});
    ASSERT_TRUE(XJAPIOpenFile(XJString(path.c_str())));
    XJView* a = engine.view;
    XJPlot* plot = a->FindPlot(3);
    ASSERT_NE(plot, nullptr);
    plot->SetShowMarkerLines(false);
    plot->SetGridColor(XJColor(1, 2, 3));
    // Pixel placement replaces the relative placement that came from the file, which the copy has
    // to show further down.
    plot->SetPixelViewport(XJPlotPixelRect{5, 6, 305, 206});
    // Settles the x range at 0 to 8, the ends the copy is expected to receive.
    plot->UpdateAxes();

    XJPropertyGroupAPI all;
    ASSERT_TRUE(a->GetAllPropertyGroups(all));
    int plots = 0, curves = 0;
    // Other kinds of groups may be in the container, so only types 125 and 126 are counted.
    for (int i = 0; i < all.GetNumSubGroups(); ++i)
    {
        // GetSubGroup does not return the API type, hence the cast; a group of another type would
        // give null and end the test.
        auto* g = dynamic_cast<XJPropertyGroupAPI*>(all.GetSubGroup(i));
        ASSERT_NE(g, nullptr);
        if (g->GetGroupType() == 125)
        {
            ++plots;
            EXPECT_EQ(g->GetTargetID(1), 3);
            EXPECT_FLOAT_EQ(g->GetFloat(XJ_PF_EP_POS_RIGHT, 0.0f), 305.0f);
        }
        if (g->GetGroupType() == 126)
        {
            ++curves;
            EXPECT_EQ(g->GetTargetID(2), 1);
            // The values' source is not kept.
            EXPECT_EQ(g->GetInt(XJ_PI_EC_2DPLOT_BLOCK_ID, 0), -1);
        }
    }
    EXPECT_EQ(plots, 1);
    EXPECT_EQ(curves, 1);

    XJView* b = new XJView(1);
    ASSERT_EQ(engine.instance.GetDisplayManager()->GetViewManager()->AddView(b), 1);
    // Groups are ignored where there are no plot tables, so the second view shares the first one's
    // frame set before they are applied.
    ASSERT_GE(b->AddFrameSet(a->GetFrameSet(0)), 0);
    ASSERT_TRUE(b->ApplyAllPropertyGroups(all));
    XJPlot* copy = b->FindPlot(3);
    ASSERT_NE(copy, nullptr);
    // Same id, but an object of its own.
    EXPECT_NE(copy, plot);
    EXPECT_STREQ(~copy->GetTitle(), "Force history");
    EXPECT_FALSE(copy->IsRelativePlacement());
    EXPECT_EQ(copy->GetPixelViewport().right, 305);
    EXPECT_EQ(copy->GetPixelViewport().bottom, 6);
    EXPECT_FALSE(copy->GetShowMarkerLines());
    EXPECT_TRUE(copy->GetGridColor() == XJColor(1, 2, 3));
    EXPECT_TRUE(copy->GetBackgroundColor() == XJColor(10, 20, 30));
    EXPECT_FLOAT_EQ(copy->GetXAxis().GetMin(), 0.0f);
    // The copied curve has no points, so 8 can only come from the written range.
    EXPECT_FLOAT_EQ(copy->GetXAxis().GetMax(), 8.0f);
    // A written range is a fixed one now.
    EXPECT_FALSE(copy->GetXAxis().GetAutoMax());
    ASSERT_EQ(copy->GetNumCurves(), 1);
    const XJPlotCurve* curve = copy->GetCurveConst(0);
    EXPECT_STREQ(~curve->GetName(), "force");
    EXPECT_TRUE(curve->GetLineColor() == XJColor(255, 255, 0));
    EXPECT_EQ(curve->GetMarkerType(), 1);
    // Follows from the block id of -1 in the written group: the curve keeps its look but has no
    // table to read.
    EXPECT_EQ(curve->GetNumPoints(), 0);
}

} // namespace test_plot_groups
