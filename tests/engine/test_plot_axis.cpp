// Plot axes: the range a set of curves gives, the tick step, count and
// labels, and where each axis line is placed.
#include "XJOPlot.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace test_plot_axis
{

// Checks how curve values become axis ranges, tick steps, labels and axis line positions. Values
// reach an axis in two ways: through a plot, where adding a curve is enough for the range to
// follow, or through SetMinMax on an axis standing alone. On such an axis the scale, fixed ends or
// step are set first and the range last. On a plot, settings changed after the curve was added are
// followed by UpdateAxes before anything is read.
std::vector<std::string> Labels(const XJPlotAxis& axis)
{
    std::vector<std::string> out;
    for (int i = 0; i < axis.GetTickLabels().GetNumItems(); ++i)
        out.push_back(~axis.GetTickLabels()[i]);
    return out;
}

// A plot holding one curve through the given y values at x = 0, 1, ...
struct OneCurvePlot
{
    // The loop runs over x and indexes y with the same i, so y must hold at least as many values
    // as x.
    explicit OneCurvePlot(const std::vector<float>& x, const std::vector<float>& y)
    {
        auto* curve = new XJPlotCurve;
        for (size_t i = 0; i < x.size(); ++i)
            curve->AddPoint(x[i], y[i]);
        index = plot.AddCurve(curve);
    }
    XJPlot plot;
    // What AddCurve returned, kept because a constructor cannot return it; 0 for the first curve.
    int index;
};

TEST(PlotAxis, TicksFollowTheCurves)
{
    struct Case
    {
        const char* name;
        std::vector<float> values; // given as the curve's x values
        float min, max, step;
        std::vector<std::string> labels;
    };
    // The ends move outward to whole steps: 7.3 goes up to 8 with step 1, and -0.35 goes down to
    // -0.4 with step 0.1. A single value has no width, so 5 gets half a unit on either side, while
    // a single 0 gives 0 to 1.
    const Case cases[] = {
        {"0 to 7.3",
         {0.0f, 2.0f, 7.3f},
         0.0f,
         8.0f,
         1.0f,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {"-0.35 to 0.42",
         {-0.35f, 0.1f, 0.42f},
         -0.4f,
         0.5f,
         0.1f,
         {"-0.4", "-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
        {"a single 5",
         {5.0f},
         4.5f,
         5.5f,
         0.1f,
         {"4.5", "4.6", "4.7", "4.8", "4.9", "5", "5.1", "5.2", "5.3", "5.4", "5.5"}},
        {"a single 0",
         {0.0f},
         0.0f,
         1.0f,
         0.1f,
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All y values are 1, so only the x axis carries the case.
        OneCurvePlot p(c.values, std::vector<float>(c.values.size(), 1.0f));
        ASSERT_EQ(p.index, 0);
        const XJPlotAxis& x = p.plot.GetXAxis();
        EXPECT_NEAR(x.GetMin(), c.min, 1e-5f);
        EXPECT_NEAR(x.GetMax(), c.max, 1e-5f);
        EXPECT_NEAR(x.GetStep(), c.step, 1e-6f);
        // Both ends have a tick: -0.4 to 0.5 is nine steps of 0.1 and ten labels.
        EXPECT_EQ(x.GetTickCount(), int(c.labels.size()));
        EXPECT_EQ(Labels(x), c.labels);
        // Tick values step from the first tick.
        EXPECT_NEAR(x.GetTickValue(0), c.min, 1e-5f);
        EXPECT_NEAR(x.GetTickValue(x.GetTickCount() - 1), c.max, 1e-5f);
        EXPECT_FALSE(x.IsChanged());
    }
}

TEST(PlotAxis, NoCurveGivesZeroToOne)
{
    XJPlot plot;
    plot.UpdateAxes();
    for (const XJPlotAxis* axis : {&plot.GetXAxis(), &plot.GetYAxis()})
    {
        EXPECT_FLOAT_EQ(axis->GetMin(), 0.0f);
        EXPECT_FLOAT_EQ(axis->GetMax(), 1.0f);
        // Steps of 0.1 from 0 to 1, counting both ends.
        EXPECT_EQ(axis->GetTickCount(), 11);
    }
    // The 0 to 1 belongs to the axis alone; the data range must not pretend that there were
    // values.
    EXPECT_TRUE(plot.GetXDataRange().IsUndefined());
}

TEST(PlotAxis, ScaledAxisLabelsDisplayedValues)
{
    XJPlotAxis axis;
    // The step is chosen on displayed values: raw 0.005 shows as 5, and a displayed step of 0.5 is
    // 0.0005 raw.
    ASSERT_TRUE(axis.GetScale().Set(1000.0f, 0.0f));
    axis.SetMinMax(0.0f, 0.005f);
    // Displayed 0..5 in steps of 0.5: raw 0.0025 is the sixth tick.
    ASSERT_EQ(axis.GetTickCount(), 11);
    EXPECT_NEAR(axis.GetTickValue(5), 0.0025f, 1e-7f);
    EXPECT_EQ(Labels(axis)[5], "2.5");
    EXPECT_EQ(Labels(axis)[10], "5");
}

TEST(PlotAxis, AScaleOfZeroIsRefused)
{
    XJAxisScale scale;
    EXPECT_FALSE(scale.Set(0.0f, 3.0f));
    // The product overflows a float to infinity, so a scale that is not finite is refused as well.
    EXPECT_FALSE(scale.Set(FLT_MAX * 10.0f, 0.0f));
    // A refused Set leaves the earlier scale and offset in place.
    EXPECT_FLOAT_EQ(scale.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(scale.GetOffset(), 0.0f);
    ASSERT_TRUE(scale.Set(2.0f, 1.0f));
    // 3 * 2 + 1 = 7, and back (7 - 1) / 2 = 3; the way back divides by the scale, which a zero
    // would not allow.
    EXPECT_FLOAT_EQ(scale.ToDisplay(3.0f), 7.0f);
    EXPECT_FLOAT_EQ(scale.ToRaw(7.0f), 3.0f);
}

TEST(PlotAxis, AFixedRangeKeepsItsEnds)
{
    XJPlotAxis axis;
    // With automatic ends the range would be rounded out to whole steps, so both are switched off
    // before it is set.
    axis.SetAutoMin(false);
    axis.SetAutoMax(false);
    axis.SetMinMax(0.3f, 7.3f);
    EXPECT_FLOAT_EQ(axis.GetMin(), 0.3f);
    EXPECT_FLOAT_EQ(axis.GetMax(), 7.3f);
    // Ticks from 0.3 by 1: the last one, 7.3, lies on the end.
    EXPECT_EQ(axis.GetTickCount(), 8);
    EXPECT_EQ(Labels(axis).back(), "7.3");
    // A range from the curves does not move fixed ends.
    EXPECT_FALSE(axis.IncludeRange(XJFloatRange(-5.0f, 50.0f)));
    EXPECT_FLOAT_EQ(axis.GetMin(), 0.3f);
}

TEST(PlotAxis, ManyTicksDoubleTheStep)
{
    XJPlotAxis axis;
    axis.SetAutoStep(false);
    // 0.001 over a range of 10 would give 10001 ticks. Seven doublings make the step 0.128, which
    // leaves about 79.
    axis.SetStep(0.001f);
    axis.SetMinMax(0.0f, 10.0f);
    EXPECT_LE(axis.GetTickCount(), 100);
    EXPECT_GT(axis.GetTickCount(), 49);
    EXPECT_GT(axis.GetStep(), 0.001f * 100.0f);
}

TEST(PlotAxis, HugeAndUndefinedRangesStayFinite)
{
    XJPlotAxis axis;
    // The width, 4e38, is more than a float can hold, so a plain max - min would be infinite.
    axis.SetMinMax(-2e38f, 2e38f);
    EXPECT_GT(axis.GetTickCount(), 1);
    EXPECT_LE(axis.GetTickCount(), 100);
    EXPECT_LE(axis.GetMin(), -2e38f);
    EXPECT_GE(axis.GetMax(), 2e38f);
    // FLT_MAX * 2 is infinity, so this asks for a finite end.
    EXPECT_LT(axis.GetMax(), FLT_MAX * 2.0f);
    axis.SetMinMax(FLT_MAX, FLT_MAX);
    EXPECT_FLOAT_EQ(axis.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(axis.GetMax(), 1.0f);
}

TEST(PlotAxis, IncludeZeroAndEndLabels)
{
    XJPlotAxis axis;
    axis.SetIncludeZero(true);
    axis.SetShowEndLabels(true);
    axis.SetMinMax(3.2f, 7.3f);
    EXPECT_FLOAT_EQ(axis.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(axis.GetMax(), 8.0f);
    EXPECT_STREQ(~axis.GetMinLabel(), "0");
    EXPECT_STREQ(~axis.GetMaxLabel(), "8");
}

TEST(PlotAxis, ClampPositionKeepsTheLineInside)
{
    XJPlotAxis axis;
    axis.SetPosition(-3.0f);
    EXPECT_FLOAT_EQ(axis.ClampPosition(XJFloatRange(0.0f, 8.0f)), 0.0f);
    axis.SetPosition(9.0f);
    EXPECT_FLOAT_EQ(axis.ClampPosition(XJFloatRange(0.0f, 8.0f)), 8.0f);
    axis.SetPosition(2.5f);
    EXPECT_FLOAT_EQ(axis.ClampPosition(XJFloatRange(0.0f, 8.0f)), 2.5f);
}

TEST(PlotAxis, AxisLinesCrossWhereTheOtherAxisAsks)
{
    OneCurvePlot p({-2.0f, 7.3f}, {3.0f, 9.0f});
    XJPlot& plot = p.plot;
    EXPECT_FLOAT_EQ(plot.GetXAxis().GetPosition(), 0.0f);
    plot.GetYAxis().SetCrossAtFirstTick(true);
    plot.GetXAxis().SetCrossAtZero(true);
    // The x axis now displays raw + 2, so its displayed zero lies at raw -2, which is where the y
    // axis line has to stand.
    plot.GetXAxis().GetScale().Set(1.0f, 2.0f);
    plot.UpdateAxes();
    EXPECT_FLOAT_EQ(plot.GetXAxis().GetPosition(), plot.GetYAxis().GetFirstTick());
    EXPECT_FLOAT_EQ(plot.GetYAxis().GetPosition(), -2.0f);
}

} // namespace test_plot_axis
