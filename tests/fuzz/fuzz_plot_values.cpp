// Feeds a plot the values a project, an XJF or XJFx file hands it through
// its property groups (ranges, placement, colours, alpha) and through the
// 2D plot tables its curves read (any float, undefined and not-a-number
// included), with the axis options a caller may set, then fits the axes,
// lays the plot out for text sizes from the input and maps every point the
// way drawing does; the plot is written out as groups by a view and
// placed in a second viewport.
//
// Input, repeated until it runs out: one command byte and its payload.
//   0 curve: count (1 byte), then count pairs of floats (x, y)
//   1 x range, 2 y range: two floats (an undefined range scales the axis)
//   3 relative rectangle, 4 pixel rectangle: four floats
//   5 axis options: axis (1 byte), flags (2 bytes), scale, offset, step
//   6 alpha (int), 7 marker count (int), 8 point step of the last curve (int)
//   9 text sizes: nine bytes
//   10 viewport: four 2-byte ints
#include "XJOError.h"
#include "XJOPlot.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOView.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzPlotValues
{
struct Reader
{
    const uint8_t* p;
    size_t left;
    template <class T> bool Take(T& out)
    {
        if (left < sizeof(T))
            return false;
        std::memcpy(&out, p, sizeof(T));
        p += sizeof(T);
        left -= sizeof(T);
        return true;
    }
};

void SetAxis(XJPlotAxis& axis, const XJFloatRange& range)
{
    const bool automatic = range.IsUndefined();
    axis.SetAutoMin(automatic);
    axis.SetAutoMax(automatic);
    axis.SetChanged(true);
    if (!automatic)
        axis.SetRange(range);
}

void Options(XJPlotAxis& axis, uint16_t flags, float scale, float offset, float step)
{
    axis.GetScale().Set(scale, offset);
    axis.SetStep(step);
    axis.SetAutoStep(flags & 1);
    axis.SetCrossAtZero(flags & 2);
    axis.SetIncludeZero(flags & 4);
    axis.SetCrossAtFirstTick(flags & 8);
    axis.SetSnapFirstTick(flags & 16);
    axis.SetShowEndLabels(flags & 32);
    axis.SetExactRange(flags & 64);
    axis.SetCountLabelsInLayout(flags & 128);
    axis.SetShowTitle(flags & 256);
    axis.SetChanged(true);
}

// What drawing computes, without GL.
void Walk(XJPlot& plot, const XJPlotTextSizes& sizes)
{
    if (plot.GetXAxis().IsChanged() || plot.GetYAxis().IsChanged())
        plot.UpdateAxes();
    plot.LayoutWithSizes(sizes);
    plot.UpdateEffectiveColors();
    plot.GetAxisTitleText(true);
    plot.GetAxisTitleText(false);
    XJIntArray markers;
    for (int c = 0; c < plot.GetNumCurves(); ++c)
    {
        const XJPlotCurve* curve = plot.GetCurveConst(c);
        if (!curve)
            continue;
        XJPlot::GetMarkerIndices(curve->GetNumPoints(), plot.GetMarkerCount(), markers);
        for (int i = 0; i < curve->GetNumPoints(); i += curve->GetDrawStep())
        {
            float x = 0.0f, y = 0.0f, px = 0.0f, py = 0.0f;
            curve->GetPoint(i, &x, &y);
            XJWindowMapping::MapPoint(plot.GetPlotRectMapping(), plot.GetDataAreaMapping(), x, y,
                                      &px, &py);
            XJPlotClampToInt(px);
            XJPlotClampToInt(py);
        }
    }
    const XJPlotAxis& x = plot.GetXAxis();
    for (int i = 0; i < x.GetTickCount(); ++i)
        x.GetTickValue(i);
}
} // namespace FuzzPlotValues

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzPlotValues;
    XJSetErrorLogEnabled(false);
    XJRef<XJPlot> plot(new XJPlot);
    plot->SetID(4);
    plot->SetViewport(0, 0, 640, 480);
    XJPlotTextSizes sizes;
    XJPlotCurve* last = nullptr;
    Reader in{data, size};
    uint8_t command = 0;
    int rounds = 0;
    while (in.Take(command) && ++rounds < 64)
    {
        switch (command % 11)
        {
        case 0:
        {
            uint8_t count = 0;
            if (!in.Take(count))
                break;
            auto* curve = new XJPlotCurve;
            curve->SetID(plot->GetNumCurves());
            for (int i = 0; i < count; ++i)
            {
                float x = 0.0f, y = 0.0f;
                if (!in.Take(x) || !in.Take(y))
                    break;
                curve->AddPoint(x, y);
            }
            if (plot->AddCurve(curve) >= 0)
                last = curve;
            break;
        }
        case 1:
        case 2:
        {
            XJFloatRange range;
            if (!in.Take(range.min) || !in.Take(range.max))
                break;
            SetAxis(command % 11 == 1 ? plot->GetXAxis() : plot->GetYAxis(), range);
            break;
        }
        case 3:
        case 4:
        {
            XJRectF r;
            if (!in.Take(r.x1) || !in.Take(r.y1) || !in.Take(r.x2) || !in.Take(r.y2))
                break;
            if (command % 11 == 3)
                plot->SetRelativeViewport(r);
            else
                plot->SetPixelViewport(
                    XJPlotPixelRect{XJPlotClampToInt(r.x1), XJPlotClampToInt(r.y1),
                                    XJPlotClampToInt(r.x2), XJPlotClampToInt(r.y2)});
            break;
        }
        case 5:
        {
            uint8_t which = 0;
            uint16_t flags = 0;
            float scale = 1.0f, offset = 0.0f, step = 0.0f;
            if (!in.Take(which) || !in.Take(flags) || !in.Take(scale) || !in.Take(offset) ||
                !in.Take(step))
                break;
            Options(which % 2 ? plot->GetYAxis() : plot->GetXAxis(), flags, scale, offset, step);
            break;
        }
        case 6:
        case 7:
        case 8:
        {
            int32_t v = 0;
            if (!in.Take(v))
                break;
            if (command % 11 == 6)
                plot->SetBackgroundAlpha(v);
            else if (command % 11 == 7)
                plot->SetMarkerCount(v);
            else if (last)
                last->SetPointStep(v);
            break;
        }
        case 9:
        {
            uint8_t b[9];
            for (uint8_t& v : b)
                if (!in.Take(v))
                    break;
            sizes.xLabelWidth = b[0];
            sizes.xLabelHeight = b[1];
            sizes.yLabelWidth = b[2];
            sizes.yLabelHeight = b[3];
            sizes.xTitleHeight = b[4];
            sizes.yTitleWidth = b[5];
            sizes.titleHeight = b[6];
            sizes.legendWidth = b[7] * 2;
            sizes.legendHeight = b[8];
            break;
        }
        default:
        {
            int16_t v[4] = {0, 0, 0, 0};
            if (!in.Take(v[0]) || !in.Take(v[1]) || !in.Take(v[2]) || !in.Take(v[3]))
                break;
            plot->SetViewport(v[0], v[1], v[2], v[3]);
            break;
        }
        }
        Walk(*plot, sizes);
    }

    // Written by a view and read back as the groups say.
    XJView* view = new XJView(1);
    view->SetViewport(0, 0, 320, 200);
    view->AddPlot(plot.Get());
    XJRef<XJPropertyGroupAPI> out(new XJPropertyGroupAPI);
    view->GetPlotGroups(*out);
    view->PlotHidesScene();
    delete view;
    out.Reset();
    Walk(*plot, sizes);
    return 0;
}
