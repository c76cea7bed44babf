// Plots without drawing: curves and their ranges, the curve list, the
// manager's ids and titles, placement, the layout from given text sizes,
// contrast colours and which points carry markers.
#include "XJOPlot.h"
#include "XJORef.h"
#include "XJOView.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace test_plot
{

// Copies into a standard vector, which the test macros can compare and print.
std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// The returned reference is the plot's one count. Tests that read the reference count build on
// this: 2 means that a manager or a view holds the plot as well.
XJRef<XJPlot> NewPlot(int id, const char* title)
{
    XJRef<XJPlot> plot(new XJPlot);
    plot->SetID(id);
    plot->SetTitle(XJString(title));
    return plot;
}

TEST(PlotCurve, RangesFollowThePoints)
{
    XJPlotCurve curve;
    EXPECT_STREQ(~curve.GetName(), "Curve name");
    EXPECT_STREQ(~curve.GetLegendName(), "Curve");
    ASSERT_TRUE(curve.AddPoint(1.0f, 5.0f));
    ASSERT_TRUE(curve.AddPoint(3.0f, -2.0f, XJString("low")));
    ASSERT_TRUE(curve.AddPoint(2.0f, 4.0f));
    EXPECT_EQ(curve.GetNumPoints(), 3);
    EXPECT_FLOAT_EQ(curve.GetXRange().max, 3.0f);
    EXPECT_FLOAT_EQ(curve.GetYRange().min, -2.0f);
    // Replacing the extreme shrinks the range.
    ASSERT_TRUE(curve.SetPoint(1, 2.5f, 0.0f));
    // Point 1 was (3, -2) and held both extremes. The ranges must be worked out anew from the
    // remaining points, as merely widening them would keep 3 and -2.
    EXPECT_FLOAT_EQ(curve.GetXRange().max, 2.5f);
    EXPECT_FLOAT_EQ(curve.GetYRange().min, 0.0f);
    // Index 3 equals the number of points; SetPoint replaces existing points and does not append.
    EXPECT_FALSE(curve.SetPoint(3, 0.0f, 0.0f));
    EXPECT_FALSE(curve.SetPoint(-1, 0.0f, 0.0f));
    // An undefined value does not widen the range.
    ASSERT_TRUE(curve.AddPoint(FLT_MAX, 100.0f));
    // Each axis judges its own value: the undefined x is passed over while the y of the same point
    // still raises the maximum to 100.
    EXPECT_FLOAT_EQ(curve.GetXRange().max, 2.5f);
    EXPECT_FLOAT_EQ(curve.GetYRange().max, 100.0f);

    // Keeps the first two points, (1, 5) and (2.5, 0), so the y maximum drops from 100 to 5.
    curve.SetNumPoints(2, false);
    EXPECT_EQ(curve.GetNumPoints(), 2);
    EXPECT_FLOAT_EQ(curve.GetYRange().max, 5.0f);
    curve.Clear();
    EXPECT_EQ(curve.GetNumPoints(), 0);
    // Without points the range is undefined rather than 0 to 0, and reading point 0 fails.
    EXPECT_TRUE(curve.GetXRange().IsUndefined());
    float x = 0, y = 0;
    EXPECT_FALSE(curve.GetPoint(0, &x, &y));
}

TEST(PlotCurve, CopiesLeaveLabelColourStepAndShowLabelsAlone)
{
    XJPlotCurve a;
    a.SetID(4);
    a.SetName(XJString("force"));
    a.AddPoint(1.0f, 2.0f);
    a.SetLineColor(XJColor(1, 2, 3));
    a.SetMarkerType(3);
    a.SetPointStep(5);
    a.SetShowPointLabels(false);
    a.SetPointLabelColor(XJColor(9, 9, 9));
    XJPlotCurve b(a);
    EXPECT_EQ(b.GetID(), 4);
    EXPECT_STREQ(~b.GetName(), "force");
    EXPECT_EQ(b.GetNumPoints(), 1);
    EXPECT_TRUE(b.GetLineColor() == XJColor(1, 2, 3));
    EXPECT_EQ(b.GetMarkerType(), 3);
    // The step, the label switch and the label colour do not follow the source, which had 5, false
    // and (9, 9, 9). Code that copies a curve has to set these three itself if it wants them.
    EXPECT_EQ(b.GetPointStep(), 1);
    EXPECT_TRUE(b.GetShowPointLabels());
    EXPECT_TRUE(b.GetPointLabelColor() == XJColor(255, 255, 255));
}

TEST(PlotCurve, AStepBelowOneWalksEveryPoint)
{
    XJPlotCurve curve;
    // An advance of 0 would never get past the first point, so values below 1 are raised to 1 for
    // drawing.
    for (int step : {0, -3, 1})
    {
        curve.SetPointStep(step);
        EXPECT_EQ(curve.GetDrawStep(), 1) << step;
    }
    curve.SetPointStep(4);
    EXPECT_EQ(curve.GetDrawStep(), 4);
}

TEST(Plot, CurveListKeepsIdsAndFindsByName)
{
    XJRef<XJPlot> plot = NewPlot(0, "p");
    for (int id : {7, 8, 9})
    {
        // Handed to the plot as a plain pointer; the test keeps no reference and does not delete
        // it.
        auto* c = new XJPlotCurve;
        c->SetID(id);
        c->SetName(XJString(id == 8 ? "" : "named"));
        c->AddPoint(float(id), 1.0f);
        EXPECT_EQ(plot->AddCurve(c), id - 7);
    }
    EXPECT_EQ(plot->IndexOfCurveID(9), 2);
    EXPECT_EQ(plot->IndexOfCurveID(10), -1);
    // The second argument counts the matches from 0. Curves 0 and 2 are called "named", so match 1
    // is index 2.
    EXPECT_EQ(plot->FindCurveByName(XJString("named"), 1), 2);
    EXPECT_EQ(plot->FindCurveByName(XJString(""), 0), 1);
    // The x range follows the curves.
    EXPECT_FLOAT_EQ(plot->GetXDataRange().max, 9.0f);
    // A hidden curve stays in the list and keeps its index; just the visible count drops.
    plot->GetCurve(1)->SetVisible(false);
    EXPECT_EQ(plot->GetNumVisibleCurves(), 2);

    EXPECT_FALSE(plot->RemoveCurveByID(42));
    EXPECT_EQ(plot->GetNumCurves(), 3);
    EXPECT_TRUE(plot->RemoveCurveByID(8));
    EXPECT_EQ(plot->GetNumCurves(), 2);
    // Removing ID 8 moves the later curve from index 2 to 1. IDs stay valid after a removal,
    // stored indices do not.
    EXPECT_EQ(plot->IndexOfCurveID(9), 1);
    // A replaced curve updates the axes at once.
    auto* wide = new XJPlotCurve;
    wide->AddPoint(-50.0f, 1.0f);
    EXPECT_TRUE(plot->SetCurveAt(0, wide));
    EXPECT_FLOAT_EQ(plot->GetXDataRange().min, -50.0f);
    // Removes the curve at this index and those after it, so one is left.
    plot->RemoveCurvesFrom(1);
    EXPECT_EQ(plot->GetNumCurves(), 1);
    plot->RemoveAllCurves();
    EXPECT_EQ(plot->GetNumCurves(), 0);
}

TEST(PlotManager, FreeIdsAndUniqueTitles)
{
    XJPlotManager manager;
    // The temporary reference from NewPlot ends with the statement, so the manager needs a count
    // of its own to keep the plot alive.
    for (int id : {0, 1, 3})
        EXPECT_GE(manager.AddPlot(NewPlot(id, "B").Get()), 0);
    // An ID of -1 asks the manager for one. 0, 1 and 3 are taken, so the plot gets the gap, 2, and
    // the next free ID is 4. AddPlot returns the position in the list, which here is 3 and not the
    // ID.
    XJRef<XJPlot> fresh = NewPlot(-1, "x");
    EXPECT_EQ(manager.AddPlot(fresh.Get()), 3);
    EXPECT_EQ(fresh->GetID(), 2);
    EXPECT_EQ(manager.GetFreeID(), 4);
    EXPECT_EQ(XJRefCountClass::GetRefCount(fresh.Get()), 2);

    EXPECT_FALSE(manager.RemoveByID(17));
    EXPECT_EQ(manager.GetNumPlots(), 4);
    EXPECT_TRUE(manager.Remove(fresh.Get()));
    // The manager gives back its count on removal, and the plot lives on through the test's own
    // reference.
    EXPECT_EQ(XJRefCountClass::GetRefCount(fresh.Get()), 1);
    EXPECT_EQ(manager.IndexOfID(3), 2);

    manager.GetPlot(1)->SetTitle(XJString("B 2"));
    // Unnumbered titles are tried plain first and then from 2 on: "B" and "B 2" are taken, so "B
    // 3" comes out. Numbered ones start at 1. "B (2)" is free because the held "B 2" is a
    // different text.
    struct Case
    {
        bool numbered, parenthesised;
        const char* expected;
    };
    // Titles held: B, B 2, B.
    for (const Case& c : {Case{false, false, "B 3"}, Case{true, false, "B 1"},
                          Case{true, true, "B (1)"}, Case{false, true, "B (2)"}})
        EXPECT_STREQ(~manager.MakeUniqueTitle(XJString("B"), c.numbered, c.parenthesised),
                     c.expected);
    // A title that is not in use comes back unchanged.
    EXPECT_STREQ(~manager.MakeUniqueTitle(XJString("C"), false, false), "C");
    EXPECT_EQ(manager.FindByTitle(XJString("B"), 1), 2);

    manager.RemoveFrom(0);
    EXPECT_EQ(manager.GetNumPlots(), 0);
}

TEST(Plot, RelativeAndPixelPlacement)
{
    XJPlot plot;
    plot.SetViewport(10, 20, 400, 300);
    // Relative coordinates run from -1 to 1 across the viewport. x from -1 to 0 is half of 400
    // pixels, y from -1 to 0.5 is three quarters of 300, or 225.
    plot.SetRelativeViewport(XJRectF(-1.0f, -1.0f, 0.0f, 0.5f));
    // Held by reference, so the checks after SetPixelViewport read the new values through the same
    // name.
    const XJWindowMapping& rect = plot.GetPlotRectMapping();
    EXPECT_EQ(rect.GetX(), 10);
    EXPECT_EQ(rect.GetY(), 20);
    EXPECT_EQ(rect.GetWidth(), 200);
    EXPECT_EQ(rect.GetHeight(), 225);
    EXPECT_TRUE(plot.NeedsLayout());
    // The pixel rectangle holds two corners, not a corner and a size: 105 - 5 = 100 wide and 56 -
    // 6 = 50 high. Setting it also ends relative placement.
    plot.SetPixelViewport(XJPlotPixelRect{5, 6, 105, 56});
    EXPECT_FALSE(plot.IsRelativePlacement());
    EXPECT_EQ(rect.GetX(), 5);
    EXPECT_EQ(rect.GetWidth(), 100);
    EXPECT_EQ(rect.GetHeight(), 50);
    float x0, x1, y0, y1;
    rect.GetWindow(&x0, &x1, &y0, &y1);
    // The window spans the size in pixels, so one unit of the plot's world is one pixel.
    EXPECT_FLOAT_EQ(x1, 100.0f);
    EXPECT_FLOAT_EQ(y1, 50.0f);
}

TEST(WindowMapping, MapsBetweenWorlds)
{
    XJWindowMapping plot, data;
    plot.SetOrigin(100, 50);
    plot.SetSize(200, 100);
    plot.SetWindow(0.0f, 200.0f, 0.0f, 100.0f);
    data.SetOrigin(130, 70);
    data.SetSize(160, 80);
    data.SetWindow(0.0f, 8.0f, -1.0f, 1.0f);
    float x, y;
    // Takes a point from the data world to the plot world by way of pixels. x = 4 is half of 0 to
    // 8, so 80 of 160 pixels, plus the 30 between the two origins. y = 0 is the middle of -1 to 1,
    // so 40 of 80, plus 20.
    XJWindowMapping::MapPoint(plot, data, 4.0f, 0.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 30.0f + 80.0f);
    EXPECT_FLOAT_EQ(y, 20.0f + 40.0f);
    XJWindowMapping empty;
    // A mapping that was given no size or window cannot be divided by; the answer is (0, 0).
    XJWindowMapping::MapPoint(plot, empty, 4.0f, 2.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

// A plot with one curve placed at (0, 0) in the given pixel size.
XJRef<XJPlot> SizedPlot(int w, int h)
{
    XJRef<XJPlot> plot = NewPlot(0, "t");
    auto* curve = new XJPlotCurve;
    curve->AddPoint(0.0f, 0.0f);
    curve->AddPoint(7.3f, 1.0f);
    plot->AddCurve(curve);
    plot->SetPixelViewport(XJPlotPixelRect{0, 0, w, h});
    return plot;
}

TEST(PlotLayout, TooSmallLeavesNoRoom)
{
    // 104 pixels less a margin of 15 on each side leave 74 for the data, which is too little even
    // without any texts.
    XJRef<XJPlot> plot = SizedPlot(104, 300);
    plot->LayoutWithSizes(XJPlotTextSizes());
    EXPECT_FALSE(plot->HasRoomForPlot());
    EXPECT_FALSE(plot->HasRoomForTickLabels());
    EXPECT_EQ(plot->GetDataAreaMapping().GetWidth(), 0);
    EXPECT_EQ(plot->GetDataAreaMapping().GetHeight(), 0);
    // A layout that found no room still counts as done; the plot does not ask for another until
    // something changes.
    EXPECT_FALSE(plot->NeedsLayout());
}

TEST(PlotLayout, LabelsAndTitlesFitInto200Pixels)
{
    XJRef<XJPlot> plot = SizedPlot(200, 200);
    // Without a legend the right side needs its margin of 15 only.
    plot->SetShowLegend(false);
    XJPlotTextSizes sizes;
    sizes.yLabelWidth = 40;
    sizes.xLabelHeight = 12;
    sizes.yTitleWidth = 20;
    sizes.xTitleHeight = 12;
    sizes.titleHeight = 14;
    plot->LayoutWithSizes(sizes);
    EXPECT_TRUE(plot->HasRoomForPlot());
    EXPECT_TRUE(plot->HasRoomForTickLabels());
    EXPECT_TRUE(plot->HasRoomForAxisTitles());
    EXPECT_TRUE(plot->HasRoomForTitle());
    EXPECT_FALSE(plot->HasRoomForLegend());
    const XJWindowMapping& data = plot->GetDataAreaMapping();
    // left 40 + 15 + 20, bottom 12 + 15 + 12, top 14 + 15, right 15.
    EXPECT_EQ(data.GetX(), 75);
    EXPECT_EQ(data.GetY(), 39);
    EXPECT_EQ(data.GetWidth(), 200 - 75 - 15);
    EXPECT_EQ(data.GetHeight(), 200 - 39 - 29);
    float x0, x1, y0, y1;
    data.GetWindow(&x0, &x1, &y0, &y1);
    EXPECT_FLOAT_EQ(x0, 0.0f);
    // The curve ends at x = 7.3; the axis is extended to 8.
    EXPECT_FLOAT_EQ(x1, 8.0f);
    // Covers the same area as the data mapping, but its window counts pixels instead of data
    // units.
    plot->GetDataPixelsMapping().GetWindow(&x0, &x1, &y0, &y1);
    EXPECT_FLOAT_EQ(x1, float(200 - 75 - 15));

    // Titles one pixel too wide no longer fit; the tick labels still do.
    sizes.yTitleWidth = 56;
    // The left side would now take 40 + 15 + 56 = 111, which with 15 on the right leaves 74 of the
    // 200 pixels. The axis titles and the main title are dropped together, and the left side
    // shrinks to 40 + 15 = 55.
    plot->LayoutWithSizes(sizes);
    EXPECT_TRUE(plot->HasRoomForTickLabels());
    EXPECT_FALSE(plot->HasRoomForAxisTitles());
    EXPECT_FALSE(plot->HasRoomForTitle());
    EXPECT_EQ(plot->GetDataAreaMapping().GetX(), 55);
}

TEST(PlotLayout, ALegendWiderThanTheRoomIsLeftOut)
{
    XJRef<XJPlot> plot = SizedPlot(300, 200);
    XJPlotTextSizes sizes;
    sizes.legendWidth = 300 - 90 - 15; // exactly the space: not below it
    sizes.legendHeight = 40;
    plot->LayoutWithSizes(sizes);
    EXPECT_FALSE(plot->HasRoomForLegend());
    // A legend that is left out takes no width, so just the two margins are subtracted.
    EXPECT_EQ(plot->GetDataAreaMapping().GetWidth(), 300 - 15 - 15);

    sizes.legendWidth = 60;
    plot->LayoutWithSizes(sizes);
    ASSERT_TRUE(plot->HasRoomForLegend());
    // The box is x, y, width and height, with y counted from the bottom. The legend ends 7 pixels
    // from the right edge and 15 below the top.
    int box[4];
    plot->GetLegendBox(box);
    EXPECT_EQ(box[0], 300 - 60 - 7);
    EXPECT_EQ(box[1], 200 - 15 - 40);
    EXPECT_EQ(box[2], 60);
    EXPECT_EQ(box[3], 40);
    // A legend that fits takes its 60 pixels and the margin of 15 from the right side of the data
    // area.
    EXPECT_EQ(plot->GetDataAreaMapping().GetWidth(), 300 - 15 - 75);
}

TEST(PlotColors, ContrastInvertsColoursNearTheBackground)
{
    // The channels differ from the background by 1, 3 and 5, which counts as too close, and each
    // is turned into 255 minus its value. One channel differing by 6, as in the next case, is
    // enough to keep the colour.
    EXPECT_TRUE(XJPlot::ContrastColor(XJColor(254, 252, 250), XJColor(255, 255, 255)) ==
                XJColor(1, 3, 5));
    EXPECT_TRUE(XJPlot::ContrastColor(XJColor(254, 252, 249), XJColor(255, 255, 255)) ==
                XJColor(254, 252, 249));
    XJPlot plot;
    plot.SetBackgroundColor(XJColor(0, 0, 200));
    plot.SetAxesColor(XJColor(3, 0, 196));
    plot.SetLegendBackgroundColor(XJColor(255, 255, 255));
    plot.UpdateEffectiveColors();
    // (3, 0, 196) is within 5 of the background (0, 0, 200) in each channel, so it is inverted.
    // The legend text is judged against the legend's own background, which is why it can differ
    // from the plot's text colour.
    EXPECT_TRUE(plot.GetEffectiveAxesColor() == XJColor(252, 255, 59));
    EXPECT_TRUE(plot.GetEffectiveTextColor() == XJColor(255, 255, 255));
    EXPECT_TRUE(plot.GetEffectiveLegendTextColor() == XJColor(0, 0, 0));
}

TEST(PlotMarkers, WhichPointsCarryMarkers)
{
    struct Case
    {
        int points, count;
        std::vector<int> expected;
    };
    // The spacing is points / count in whole numbers and the first marker sits half a spacing in:
    // 10 / 3 = 3 and 3 / 2 = 1 give 1, 4, 7, while 20 / 2 = 10 gives 5, 15. A negative count works
    // like 0.
    const Case cases[] = {
        {10, 3, {1, 4, 7}}, {2, 3, {0, 1}}, // fewer points than markers: every point
        {10, 0, {}},                        // no markers asked for
        {10, -2, {}},       {0, 3, {}},     {20, 2, {5, 15}},
    };
    // One array serves all cases, so each call has to discard the entries of the call before.
    XJIntArray out;
    for (const Case& c : cases)
    {
        XJPlot::GetMarkerIndices(c.points, c.count, out);
        EXPECT_EQ(Items(out), c.expected) << c.points << " / " << c.count;
    }
}

TEST(PlotView, TheViewPlacesHoldsAndReleasesItsPlots)
{
    XJView view(1);
    view.SetViewport(0, 0, 400, 300);
    XJRef<XJPlot> a = NewPlot(5, "a");
    XJRef<XJPlot> b = NewPlot(6, "b");
    a->SetRelativeViewport(XJRectF(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(view.AddPlot(a.Get()), 0);
    EXPECT_EQ(view.AddPlot(b.Get()), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);
    // The plot was placed relatively before it had a view. Adding it applies the view's 400 by 300
    // viewport, so the quarter from 0 to 1 starts at x = 200 and is 150 high.
    EXPECT_EQ(a->GetPlotRectMapping().GetX(), 200);
    EXPECT_EQ(a->GetPlotRectMapping().GetHeight(), 150);
    // A new viewport reaches every plot.
    view.SetViewport(0, 0, 800, 600);
    EXPECT_EQ(a->GetPlotRectMapping().GetX(), 400);
    // The lookup goes by ID and returns the list position; an unknown ID gives a null plot, and
    // removing one fails.
    EXPECT_EQ(view.FindPlotIndex(6), 1);
    EXPECT_EQ(view.FindPlot(7), nullptr);
    EXPECT_FALSE(view.RemovePlot(7));
    EXPECT_TRUE(view.RemovePlotObject(a.Get()));
    EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 1);
    EXPECT_EQ(view.GetNumPlots(), 1);
    view.RemovePlotsFrom(0);
    EXPECT_EQ(view.GetNumPlots(), 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 1);
}

TEST(PlotView, OnlyAnOpaquePlotOverTheWholeViewHidesTheScene)
{
    struct Case
    {
        const char* name;
        int alpha;
        bool visible;
        bool relative;
        XJRectF rect;
        bool hides;
    };
    // Each row that must not hide the scene departs from a hiding row in one respect: the alpha,
    // the visibility or the area covered. An alpha of 254 or one missing column of pixels is
    // enough.
    const Case cases[] = {
        {"relative, whole view", 255, true, true, XJRectF(-1, -1, 1, 1), true},
        {"relative, alpha 254", 254, true, true, XJRectF(-1, -1, 1, 1), false},
        {"relative, half", 255, true, true, XJRectF(-1, -1, 0, 1), false},
        {"hidden", 255, false, true, XJRectF(-1, -1, 1, 1), false},
        {"pixels, the viewport", 255, true, false, XJRectF(0, 0, 400, 300), true},
        {"pixels, one short", 255, true, false, XJRectF(0, 0, 399, 300), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJView view(1);
        view.SetViewport(0, 0, 400, 300);
        XJRef<XJPlot> plot = NewPlot(0, "p");
        plot->SetBackgroundAlpha(c.alpha);
        plot->SetVisible(c.visible);
        // The same rectangle type serves both kinds of placement: as -1 to 1 coordinates, or cut
        // to whole pixels as two corners.
        if (c.relative)
            plot->SetRelativeViewport(c.rect);
        else
            plot->SetPixelViewport(
                XJPlotPixelRect{int(c.rect.x1), int(c.rect.y1), int(c.rect.x2), int(c.rect.y2)});
        view.AddPlot(plot.Get());
        EXPECT_EQ(view.PlotHidesScene(), c.hides);
    }
}

} // namespace test_plot
