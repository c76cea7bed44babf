// Plots drawn into a window: an XJF file with a 2D plot opens and its plot
// covers the view with ticks at the table's values; too small and empty
// plots show their messages; markers sit on the chosen points, and a
// marker count of 0 or a point step of 0 still draws and ends.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOTrace.h"
#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJODrawContext.h"
#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJORef.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "engine/test_plot_files.h"
#include "gl_test_util.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace test_plot_draw
{

using gl_test_util::CountOtherPixels;
using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;
using gl_test_util::RGB;

const int kWidth = 400;
const int kHeight = 300;

// Pixels of the colour (within 8) in the rectangle x0..x1, y0..y1.
int CountColour(int x0, int y0, int x1, int y1, int r, int g, int b)
{
    const int all = (x1 - x0 + 1) * (y1 - y0 + 1);
    return all - CountOtherPixels(x0, y0, x1, y1, r, g, b, 8);
}

// Window pixel of a data point of the plot.
void ToPixel(const XJPlot& plot, float x, float y, int* px, int* py)
{
    const XJWindowMapping& data = plot.GetDataAreaMapping();
    float x0, x1, y0, y1;
    data.GetWindow(&x0, &x1, &y0, &y1);
    *px = data.GetX() + int((x - x0) / (x1 - x0) * float(data.GetWidth()));
    *py = data.GetY() + int((y - y0) / (y1 - y0) * float(data.GetHeight()));
}

class GlPlotEndToEnd : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        ASSERT_EQ(m_instance.GetDisplayManager()->GetViewManager()->AddView(m_view), 0);
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_window.Context()->SetFlag(false);
        m_view->SetRenderContext(m_window.Context());
        m_view->SetViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DetachRenderContext();
        XJAPISetMultiThreading(m_threading);
    }

    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    GLWindow m_window;
    XJView* m_view = nullptr; // the manager's
};

TEST_F(GlPlotEndToEnd, AnXJFPlotDrawsOverTheViewWithTicksAtItsValues)
{
    using namespace test_plot_files;
    // Full view, opaque, background (10, 20, 30), the curve yellow.
    XJRef<XJPropertyGroupAPI> plotGroup = PlotGroup(3);
    plotGroup->SetFloat(XJ_PF_EP_POS_LEFT, -1.0f, true);
    const std::string path = WritePlotFile(true, {plotGroup, CurveGroup(3, 1, 7)});
    ASSERT_TRUE(XJAPIOpenFile(XJString(path.c_str())));
    XJPlot* plot = m_view->FindPlot(3);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(m_view->PlotHidesScene());
    plot->GetXAxis().SetShowGridLines(false);
    plot->GetYAxis().SetShowGridLines(false);
    plot->SetShowMarkers(false);
    plot->SetSmoothLines(false);
    m_view->GetBackground().SetCenterColor(XJColor(200, 0, 0));
    ASSERT_TRUE(m_view->Draw(true, false));

    // The values of the table give the ticks.
    const XJPlotAxis& x = plot->GetXAxis();
    const XJPlotAxis& y = plot->GetYAxis();
    ASSERT_EQ(x.GetTickCount(), 9);
    ASSERT_EQ(y.GetTickCount(), 10);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_NEAR(x.GetTickValue(i), float(i), 1e-5f);
        EXPECT_STREQ(~x.GetTickLabels()[i], std::to_string(i).c_str());
    }
    EXPECT_STREQ(~y.GetTickLabels()[0], "-0.4");
    EXPECT_STREQ(~y.GetTickLabels()[4], "0");
    EXPECT_STREQ(~y.GetTickLabels()[9], "0.5");

    // The plot hides the scene: its own background in the corners, none of
    // the view's red anywhere.
    EXPECT_TRUE(NearColour(ReadPixel(2, 2), 10, 20, 30, 1));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth - 3, kHeight - 3), 10, 20, 30, 1));
    EXPECT_EQ(CountColour(0, 0, kWidth - 1, kHeight - 1, 200, 0, 0), 0);

    ASSERT_TRUE(plot->HasRoomForPlot());
    ASSERT_TRUE(plot->HasRoomForTickLabels());
    const XJWindowMapping& data = plot->GetDataAreaMapping();
    EXPECT_GT(data.GetX(), 15);
    EXPECT_GT(data.GetWidth(), 200);

    // The x axis lies at y = 0, inside the range: white ticks stand one row
    // above it at every x tick and nowhere between them.
    int px = 0, axisY = 0;
    ToPixel(*plot, 0.0f, 0.0f, &px, &axisY);
    for (int i = 1; i <= 8; ++i)
    {
        SCOPED_TRACE(i);
        int tx = 0, ty = 0, mx = 0;
        ToPixel(*plot, float(i), 0.0f, &tx, &ty);
        ToPixel(*plot, float(i) - 0.5f, 0.0f, &mx, &ty);
        EXPECT_GT(CountColour(tx - 1, axisY + 1, tx + 1, axisY + 1, 255, 255, 255), 0);
        EXPECT_EQ(CountColour(mx - 1, axisY + 1, mx + 1, axisY + 1, 255, 255, 255), 0);
    }
    // The y axis at x = 0 carries ticks at -0.4 .. 0.5 to its left.
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        int tx = 0, ty = 0;
        ToPixel(*plot, 0.0f, y.GetTickValue(i), &tx, &ty);
        EXPECT_GT(CountColour(tx - 2, ty - 1, tx - 2, ty + 1, 255, 255, 255), 0);
    }
    // The curve passes its middle point (2.5, 0) in yellow.
    int cx = 0, cy = 0;
    ToPixel(*plot, 2.5f, 0.0f, &cx, &cy);
    EXPECT_GT(CountColour(cx - 2, cy - 2, cx + 2, cy + 2, 255, 255, 0), 0);
    // Tick labels are drawn below the x axis, in the axes' text colour.
    int lx = 0, ly = 0;
    ToPixel(*plot, 8.0f, 0.0f, &lx, &ly);
    EXPECT_GT(CountColour(lx - 6, ly - 20, lx + 6, ly - 4, 255, 255, 255), 0);
    // The view's viewport and projection are back for the next draw.
    int viewport[4] = {0, 0, 0, 0};
    m_view->GetDrawContext()->GetViewport(viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
}

class GlPlot : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kWidth, kHeight);
        // Without a frame set the view still clears to its background.
        m_view.GetBackground().SetCenterColor(XJColor(0, 100, 0));
        m_plot->SetSmoothLines(false);
        m_plot->SetBackgroundAlpha(255);
        m_plot->SetBackgroundColor(XJColor(0, 0, 0));
        m_plot->SetShowLegend(false);
        m_plot->GetXAxis().SetShowGridLines(false);
        m_plot->GetYAxis().SetShowGridLines(false);
    }
    void TearDown() override { m_view.DetachRenderContext(); }

    // Ten points on y = x, blue line, green square markers.
    XJPlotCurve* AddLine()
    {
        auto* curve = new XJPlotCurve;
        for (int i = 0; i < 10; ++i)
            curve->AddPoint(float(i), float(i));
        curve->SetLineColor(XJColor(0, 0, 255));
        curve->SetMarkerType(1);
        curve->SetMarkerSize(5);
        curve->SetMarkerColor(XJColor(0, 255, 0));
        EXPECT_GE(m_plot->AddCurve(curve), 0);
        return curve;
    }
    void Place(int w, int h)
    {
        m_plot->SetPixelViewport(XJPlotPixelRect{0, 0, w, h});
        ASSERT_GE(m_view.AddPlot(m_plot.Get()), 0);
    }

    GLWindow m_window;
    XJView m_view{1};
    XJRef<XJPlot> m_plot{new XJPlot};
};

TEST_F(GlPlot, ATooNarrowPlotShowsItsBackgroundAndAMessage)
{
    AddLine();
    Place(104, 300);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_FALSE(m_plot->HasRoomForPlot());
    // Its rectangle in black with white text in the middle, the view's
    // background beside it, and no blue curve anywhere.
    EXPECT_TRUE(NearColour(ReadPixel(2, 2), 0, 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(200, 150), 0, 100, 0, 0));
    EXPECT_GT(CountColour(0, 130, 103, 170, 255, 255, 255), 0);
    EXPECT_EQ(CountColour(0, 0, 103, 299, 0, 0, 255), 0);
}

TEST_F(GlPlot, APlotWithoutCurvesSaysSo)
{
    Place(kWidth, kHeight);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(2, 2), 0, 0, 0, 0));
    EXPECT_GT(CountColour(100, 130, 300, 170, 255, 255, 255), 0);
    // No axes: nothing white outside the message's band.
    EXPECT_EQ(CountColour(0, 0, kWidth - 1, 100, 255, 255, 255), 0);
}

TEST_F(GlPlot, MarkersSitOnEveryThirdPointFromTheFirst)
{
    AddLine();
    Place(kWidth, kHeight);
    ASSERT_TRUE(m_view.Draw(true, false));
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        int px = 0, py = 0;
        ToPixel(*m_plot, float(i), float(i), &px, &py);
        const bool marked = i == 1 || i == 4 || i == 7;
        const int green = CountColour(px - 1, py - 1, px + 1, py + 1, 0, 255, 0);
        if (marked)
            EXPECT_GT(green, 4);
        else
            EXPECT_EQ(green, 0);
    }
}

TEST_F(GlPlot, NoMarkerCountAndNoPointStepStillDrawTheCurve)
{
    XJPlotCurve* curve = AddLine();
    m_plot->SetMarkerCount(0);
    curve->SetPointStep(0);
    Place(kWidth, kHeight);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(CountColour(0, 0, kWidth - 1, kHeight - 1, 0, 255, 0), 0);
    // The whole line is there: its two ends and its middle.
    for (float t : {0.5f, 4.5f, 8.5f})
    {
        SCOPED_TRACE(t);
        int px = 0, py = 0;
        ToPixel(*m_plot, t, t, &px, &py);
        EXPECT_GT(CountColour(px - 2, py - 2, px + 2, py + 2, 0, 0, 255), 0);
    }
    curve->SetPointStep(-4);
    m_plot->SetMarkerCount(-1);
    ASSERT_TRUE(m_view.Draw(true, false));
    int px = 0, py = 0;
    ToPixel(*m_plot, 4.5f, 4.5f, &px, &py);
    EXPECT_GT(CountColour(px - 2, py - 2, px + 2, py + 2, 0, 0, 255), 0);
}

TEST_F(GlPlot, ALegendAndTheDrawCallback)
{
    AddLine();
    m_plot->SetShowLegend(true);
    m_plot->SetLegendBackgroundColor(XJColor(100, 100, 255));
    struct Seen
    {
        int calls = 0;
        int argument = 0;
        int dataWidth = 0;
    } seen;
    m_plot->SetDrawCallback(
        [](const XJPlotDrawInfo& info, int argument, void* user)
        {
            auto* s = static_cast<Seen*>(user);
            ++s->calls;
            s->argument = argument;
            s->dataWidth = info.dataArea.GetWidth();
        },
        17, &seen);
    Place(kWidth, kHeight);
    ASSERT_TRUE(m_view.Draw(true, false));
    ASSERT_TRUE(m_plot->HasRoomForLegend());
    int box[4];
    m_plot->GetLegendBox(box);
    EXPECT_GT(box[2], 22);
    EXPECT_TRUE(NearColour(ReadPixel(box[0] + box[2] - 2, box[1] + 2), 100, 100, 255, 1));
    // The sample line of the curve in its colour inside the box.
    EXPECT_GT(CountColour(box[0], box[1], box[0] + box[2], box[1] + box[3], 0, 0, 255), 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.argument, 17);
    EXPECT_EQ(seen.dataWidth, m_plot->GetDataAreaMapping().GetWidth());
    EXPECT_LT(m_plot->GetDataAreaMapping().GetX() + m_plot->GetDataAreaMapping().GetWidth(),
              box[0]);
}

TEST_F(GlPlot, ATranslucentPlotLetsTheViewShowThrough)
{
    AddLine();
    m_plot->SetBackgroundAlpha(128);
    m_plot->SetBackgroundColor(XJColor(0, 0, 200));
    Place(kWidth, kHeight);
    EXPECT_FALSE(m_view.PlotHidesScene());
    ASSERT_TRUE(m_view.Draw(true, false));
    // Half of the view's green under half of the blue.
    EXPECT_TRUE(NearColour(ReadPixel(2, 2), 0, 50, 100, 3));
}

} // namespace test_plot_draw
